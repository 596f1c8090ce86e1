// TCanvas: pen, brush and font selected into a DC on demand, and the drawing operations over it.
#include "platform/ui/Graphics.h"
#include "platform/win/WinGdi.h"

namespace {

// Each drawing method names the parts of the device context it needs, and RequiredState supplies
// just those that FState does not yet mark as valid. Paint wraps an operation in that step and in
// the change notifications, while queries call RequiredState alone. When the font, pen or brush
// changes, its handler clears the matching bit and selects a stock object, so the next drawing
// call selects the new one. SetHandle attaches and detaches the DC and carries the pen position
// across.
const TCanvasState PenBrush{csHandleValid, csPenValid, csBrushValid};
// Text needs the brush too, because SelectBrush sets the background colour and mode that text is
// drawn with.
const TCanvasState FontBrush{csHandleValid, csFontValid, csBrushValid};
const TCanvasState AllValid{csHandleValid, csFontValid, csPenValid, csBrushValid};

}  // namespace

UINT TextFormatToDrawTextFlags(TTextFormat Format) {
  // Indexed by the TTextFormats value, so the entries must stay in the order of that enum.
  static constexpr UINT flags[] = {
      DT_BOTTOM,       DT_CALCRECT,   DT_CENTER,     DT_EDITCONTROL,       DT_END_ELLIPSIS,
      DT_PATH_ELLIPSIS, DT_EXPANDTABS, DT_EXTERNALLEADING, DT_LEFT,        DT_MODIFYSTRING,
      DT_NOCLIP,       DT_NOPREFIX,   DT_RIGHT,      DT_RTLREADING,        DT_SINGLELINE,
      DT_TOP,          DT_VCENTER,    DT_WORDBREAK,  DT_HIDEPREFIX,        DT_NOFULLWIDTHCHARBREAK,
      DT_PREFIXONLY,   DT_TABSTOP,    DT_WORD_ELLIPSIS, 0 /* tfComposited: no DrawText flag */};
  // Catches a missing or extra entry at compile time, but not two entries in the wrong order.
  static_assert(sizeof flags / sizeof flags[0] == tfComposited + 1);
  UINT result = 0;
  for (TTextFormats f : Format) result |= flags[f];
  return result;
}

TCanvas::TCanvas()
    : FFont(std::make_unique<TFont>()), FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>()) {
  // Changes made directly on the font, pen or brush object reach the canvas through these
  // callbacks; without them the DC would keep the old object.
  FFont->OnChange = [this](TObject* Sender) { FontChanged(Sender); };
  FPen->OnChange = [this](TObject* Sender) { PenChanged(Sender); };
  FBrush->OnChange = [this](TObject* Sender) { BrushChanged(Sender); };
}

TCanvas::~TCanvas() {
  // Runs first, while font, pen and brush still exist, so that none of them is destroyed while
  // selected in the DC.
  SetHandle(nullptr);
  FFont->OnChange = nullptr;
  FPen->OnChange = nullptr;
  FBrush->OnChange = nullptr;
}

HDC TCanvas::GetHandle() {
  // The caller may draw with the returned DC, so the change is announced beforehand. Objects the
  // caller selects into it are not recorded in FState.
  Changing();
  RequiredState(AllValid);
  return FHandle;
}

void TCanvas::SetHandle(HDC Value) {
  if (FHandle == Value) return;
  if (FHandle) {
    // Must come before FHandle is cleared, since DeselectHandles does nothing without a handle.
    DeselectHandles();
    GetCurrentPositionEx(FHandle, &FPenPos);
    FHandle = nullptr;
    FState.Exclude(csHandleValid);
  }
  if (Value) {
    FState.Include(csHandleValid);
    FHandle = Value;
    // Restores the position saved from the previous DC, so a sequence of LineTo calls can go on
    // after the handle is replaced.
    MoveToEx(FHandle, FPenPos.x, FPenPos.y, nullptr);
  }
}

void TCanvas::RequiredState(TCanvasState ReqState) {
  Accessing();
  // Set difference: if handle and pen are valid and PenBrush is asked for, only the brush is left
  // to select.
  const TCanvasState needed = ReqState - FState;
  if (needed.Empty()) return;
  if (needed.Contains(csHandleValid)) {
    // The handle has to come first, because the selections below write into it.
    CreateHandle();
    if (!FHandle) throw EInvalidOperation(u"Canvas does not allow drawing");
  }
  if (needed.Contains(csFontValid)) SelectFont();
  if (needed.Contains(csPenValid)) SelectPen();
  if (needed.Contains(csBrushValid)) SelectBrush();
  // The bits are set only after the selections have run, so an exception on the way leaves them
  // unset and the next call tries again.
  FState += needed;
}

void TCanvas::SelectFont() {
  SelectObject(FHandle, FFont->GetHandle());
  // The text colour is a setting of the DC, not of the GDI font, so it has to be applied along
  // with it.
  SetTextColor(FHandle, ColorToRGB(FFont->GetColor()));
}

void TCanvas::SelectPen() {
  SelectObject(FHandle, FPen->GetHandle());
  SetROP2(FHandle, PenModeToRop2(FPen->GetMode()));
}

void TCanvas::SelectBrush() {
  SelectObject(FHandle, FBrush->GetHandle());
  const COLORREF color = ColorToRGB(FBrush->GetColor());
  // A solid brush makes text backgrounds and the gaps of styled lines opaque in its colour.
  // Otherwise the inverted colour is set, masked to three bytes: 0x0000FF becomes 0xFFFF00.
  if (FBrush->GetStyle() == bsSolid) {
    SetBkColor(FHandle, color);
    SetBkMode(FHandle, OPAQUE);
  } else {
    // Hatches and clear brushes leave the background alone.
    SetBkColor(FHandle, ~color & 0xFFFFFF);
    SetBkMode(FHandle, TRANSPARENT);
  }
}

void TCanvas::DeselectHandles() {
  if (!FHandle) return;
  // csHandleValid is left out: the canvas keeps its DC and gives up only the selected objects.
  const TCanvasState objects{csPenValid, csBrushValid, csFontValid};
  if ((FState * objects).Empty()) return;
  // GDI objects must not be deleted while selected, so stock objects take their places.
  SelectObject(FHandle, GetStockObject(BLACK_PEN));
  SelectObject(FHandle, GetStockObject(HOLLOW_BRUSH));
  SelectObject(FHandle, GetStockObject(SYSTEM_FONT));
  FState -= objects;
}

void TCanvas::FontChanged(TObject*) {
  // If the font is not selected there is nothing to undo; the next RequiredState picks up the new
  // one anyway.
  if (!FState.Contains(csFontValid)) return;
  FState.Exclude(csFontValid);
  SelectObject(FHandle, GetStockObject(SYSTEM_FONT));
}

void TCanvas::PenChanged(TObject*) {
  if (!FState.Contains(csPenValid)) return;
  FState.Exclude(csPenValid);
  SelectObject(FHandle, GetStockObject(BLACK_PEN));
}

void TCanvas::BrushChanged(TObject*) {
  if (!FState.Contains(csBrushValid)) return;
  FState.Exclude(csBrushValid);
  SelectObject(FHandle, GetStockObject(HOLLOW_BRUSH));
}

// Forces the next drawing call to select everything it needs again, which helps after other code
// has altered the DC.
void TCanvas::Refresh() { DeselectHandles(); }

void TCanvas::Changing() {
  if (OnChanging) OnChanging(this);
}

void TCanvas::Changed() {
  if (OnChange) OnChange(this);
}

template <class F> void TCanvas::Paint(TCanvasState Req, F&& Op) {
  Changing();
  // If this throws, neither the operation nor Changed runs, although Changing has already been
  // called.
  RequiredState(Req);
  Op();
  Changed();
}

// ---- Properties ----

TPoint TCanvas::GetPenPos() {
  RequiredState({csHandleValid});
  TPoint p;
  GetCurrentPositionEx(FHandle, &p);
  return p;
}

void TCanvas::SetPenPos(TPoint Value) { MoveTo(Value.x, Value.y); }

TRect TCanvas::GetClipRect() {
  RequiredState({csHandleValid});
  TRect r;
  GetClipBox(FHandle, &r);
  return r;
}

TColor TCanvas::GetPixels(Integer X, Integer Y) {
  RequiredState({csHandleValid});
  // Outside the clipping region GetPixel returns CLR_INVALID, which is passed on as a colour
  // value.
  return static_cast<TColor>(GetPixel(FHandle, X, Y));
}

void TCanvas::SetPixels(Integer X, Integer Y, TColor Value) {
  Paint({csHandleValid, csPenValid}, [&] { SetPixel(FHandle, X, Y, ColorToRGB(Value)); });
}

TCanvasOrientation TCanvas::GetCanvasOrientation() {
  // Without the reading flag the answer is known, and no handle has to be created for it.
  if (!(FTextFlags & ETO_RTLREADING)) return coLeftToRight;
  RequiredState({csHandleValid});
  POINT org;
  GetWindowOrgEx(FHandle, &org);
  // A shifted horizontal window origin is taken as the mark of a right-to-left canvas.
  return org.x != 0 ? coRightToLeft : coLeftToRight;
}

// ---- Lines and shapes ----

void TCanvas::MoveTo(Integer X, Integer Y) {
  RequiredState({csHandleValid});
  MoveToEx(FHandle, X, Y, nullptr);
}

void TCanvas::LineTo(Integer X, Integer Y) {
  // The brush is required as well, because the gaps of a dashed pen use the background settings
  // made by SelectBrush. The leading :: selects the GDI function instead of this method.
  Paint(PenBrush, [&] { ::LineTo(FHandle, X, Y); });
}

void TCanvas::Rectangle(Integer X1, Integer Y1, Integer X2, Integer Y2) {
  Paint(PenBrush, [&] { ::Rectangle(FHandle, X1, Y1, X2, Y2); });
}

void TCanvas::FillRect(const TRect& Rect) {
  Paint({csHandleValid, csBrushValid}, [&] { ::FillRect(FHandle, &Rect, FBrush->GetHandle()); });
}

void TCanvas::FillRectColor(const TRect& Rect, TColor Color) {
  Paint({csHandleValid}, [&] {
    // Colours the stock DC brush for one fill and then puts its old colour back, so no brush is
    // created and FBrush stays as it is.
    const COLORREF before = SetDCBrushColor(FHandle, ColorToRGB(Color));
    ::FillRect(FHandle, &Rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    SetDCBrushColor(FHandle, before);
  });
}

void TCanvas::FrameRect(const TRect& Rect) {
  Paint({csHandleValid, csBrushValid}, [&] { ::FrameRect(FHandle, &Rect, FBrush->GetHandle()); });
}

void TCanvas::RoundRect(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3) {
  Paint(PenBrush, [&] { ::RoundRect(FHandle, X1, Y1, X2, Y2, X3, Y3); });
}

void TCanvas::Ellipse(Integer X1, Integer Y1, Integer X2, Integer Y2) {
  Paint(PenBrush, [&] { ::Ellipse(FHandle, X1, Y1, X2, Y2); });
}

void TCanvas::Polygon(const std::vector<TPoint>& Points) {
  Paint(PenBrush, [&] { ::Polygon(FHandle, Points.data(), static_cast<int>(Points.size())); });
}

void TCanvas::Polyline(const std::vector<TPoint>& Points) {
  Paint(PenBrush, [&] { ::Polyline(FHandle, Points.data(), static_cast<int>(Points.size())); });
}

void TCanvas::PolyBezier(const std::vector<TPoint>& Points) {
  // GDI expects one start point plus three points for each curve, so 4, 7 or 10 points.
  Paint(PenBrush, [&] { ::PolyBezier(FHandle, Points.data(), static_cast<DWORD>(Points.size())); });
}

void TCanvas::Arc(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4, Integer Y4) {
  Paint(PenBrush, [&] { ::Arc(FHandle, X1, Y1, X2, Y2, X3, Y3, X4, Y4); });
}

void TCanvas::Pie(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4, Integer Y4) {
  Paint(PenBrush, [&] { ::Pie(FHandle, X1, Y1, X2, Y2, X3, Y3, X4, Y4); });
}

void TCanvas::Chord(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4, Integer Y4) {
  Paint(PenBrush, [&] { ::Chord(FHandle, X1, Y1, X2, Y2, X3, Y3, X4, Y4); });
}

void TCanvas::FloodFill(Integer X, Integer Y, TColor Color, TFillStyle FillStyle) {
  Paint({csHandleValid, csBrushValid}, [&] {
    // fsSurface fills the connected area that has Color; the other style fills outwards until it
    // meets Color as a border.
    ExtFloodFill(FHandle, X, Y, ColorToRGB(Color), FillStyle == fsSurface ? FLOODFILLSURFACE : FLOODFILLBORDER);
  });
}

void TCanvas::DrawFocusRect(const TRect& Rect) {
  // Drawn by XOR, so a second call with the same rectangle removes it.
  Paint({csHandleValid, csBrushValid}, [&] { ::DrawFocusRect(FHandle, &Rect); });
}

// ---- Text ----

void TCanvas::TextOut(Integer X, Integer Y, const String& Text) {
  Paint(FontBrush, [&] {
    const Integer width = TextWidth(Text);
    // In right-to-left mode the anchor moves to the far side of the text: X = 10 with a width of
    // 40 becomes 51.
    if (GetCanvasOrientation() == coRightToLeft) X += width + 1;
    ExtTextOut(FHandle, X, Y, static_cast<UINT>(FTextFlags), nullptr, Text.data(), static_cast<UINT>(Text.size()),
               nullptr);
    // Moves the pen position past the text: left to right, X = 10 with a width of 40 ends at 50,
    // where further text can continue.
    MoveToEx(FHandle, X + width, Y, nullptr);
  });
}

void TCanvas::TextRect(const TRect& Rect, Integer X, Integer Y, const String& Text) {
  Paint(FontBrush, [&] {
    UINT options = ETO_CLIPPED | static_cast<UINT>(FTextFlags);
    // Fills the whole rectangle with the background colour, unless the brush is clear and the old
    // content should show through.
    if (FBrush->GetStyle() != bsClear) options |= ETO_OPAQUE;
    if ((FTextFlags & ETO_RTLREADING) && GetCanvasOrientation() == coRightToLeft) X += TextWidth(Text) + 1;
    ExtTextOut(FHandle, X, Y, options, &Rect, Text.data(), static_cast<UINT>(Text.size()), nullptr);
  });
}

void TCanvas::TextRect(TRect& Rect, String& Text, TTextFormat TextFormat) {
  Paint(FontBrush, [&] {
    const UINT flags = TextFormatToDrawTextFlags(TextFormat);
    if (!TextFormat.Contains(tfModifyString)) {
      DrawText(FHandle, Text.data(), static_cast<int>(Text.size()), &Rect, flags);
      // Leaves only the lambda, so Paint still calls Changed. Text is untouched, but Rect may have
      // been updated by a calculating format.
      return;
    }
    // The shortened text may take up to four more characters than the original.
    String buffer = Text;
    // Room for those four characters and the terminator: 10 characters get a buffer of 15.
    buffer.resize(Text.size() + 5, 0);
    DrawTextEx(FHandle, buffer.data(), static_cast<int>(Text.size()), &Rect, flags, nullptr);
    // Stops at the first null, which drops the unused tail of the buffer.
    Text.assign(buffer.c_str());
  });
}

void TCanvas::TextRect(TRect& Rect, const String& Text, TTextFormat TextFormat) {
  // With tfModifyString the shortened text ends up in this copy and is dropped; changes to Rect
  // still reach the caller.
  String copy = Text;
  TextRect(Rect, copy, TextFormat);
}

TSize TCanvas::TextExtent(const String& Text) {
  // Measuring needs the font but draws nothing, so no change notification is sent.
  RequiredState({csHandleValid, csFontValid});
  TSize size;
  GetTextExtentPoint32(FHandle, Text.data(), static_cast<int>(Text.size()), &size);
  return size;
}

// ---- Pictures and blits ----

void TCanvas::DrawGraphic(const TRect& Rect, TGraphic* Graphic, int Opacity) {
  if (!Graphic || Graphic->GetEmpty()) return;
  Paint({csHandleValid}, [&] {
    // GDI uses these two colours when it converts a monochrome image to colour, so they are set
    // before any graphic is drawn.
    SetBkColor(FHandle, ColorToRGB(FBrush->GetColor()));
    SetTextColor(FHandle, ColorToRGB(FFont->GetColor()));
    // 255 means fully opaque and takes the plain path; a value such as 128 goes through blending
    // at about half strength.
    if (Opacity >= 255) Graphic->Draw(this, Rect);
    else Graphic->DrawTransparent(this, Rect, static_cast<Byte>(Opacity));
  });
}

void TCanvas::Draw(Integer X, Integer Y, TGraphic* Graphic) {
  // Checked here as well as in DrawGraphic, because the width and height are read before that
  // call.
  if (!Graphic) return;
  DrawGraphic(TRect{X, Y, X + Graphic->GetWidth(), Y + Graphic->GetHeight()}, Graphic, 255);
}

void TCanvas::Draw(Integer X, Integer Y, TGraphic* Graphic, Byte Opacity) {
  if (!Graphic) return;
  DrawGraphic(TRect{X, Y, X + Graphic->GetWidth(), Y + Graphic->GetHeight()}, Graphic, Opacity);
}

void TCanvas::StretchDraw(const TRect& Rect, TGraphic* Graphic) { DrawGraphic(Rect, Graphic, 255); }

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
  if (!Canvas) return;
  // Fetched before Paint starts, as it may create the source's handle and fires that canvas's own
  // Changing.
  HDC src = Canvas->GetHandle();
  // The font and brush states bring the text and background colours for monochrome sources, and
  // the brush for copy modes that combine with it.
  Paint(FontBrush, [&] {
    StretchBlt(FHandle, Dest.left, Dest.top, Dest.right - Dest.left, Dest.bottom - Dest.top, src, Source.left,
               Source.top, Source.right - Source.left, Source.bottom - Source.top, static_cast<DWORD>(FCopyMode));
  });
}

void TCanvas::BrushCopy(const TRect& Dest, TBitmap* Bitmap, const TRect& Source, TColor Color) {
  if (!Bitmap || Bitmap->GetEmpty()) return;
  const Integer w = Source.right - Source.left, h = Source.bottom - Source.top;
  // An empty or reversed source rectangle draws nothing, so the scratch bitmap always has a
  // positive size.
  if (w <= 0 || h <= 0) return;
  // The brush first, then the bitmap over it without the pixels of Color.
  TBitmap scratch(w, h);
  TCanvas* sc = scratch.GetCanvas();
  sc->SetBrush(FBrush.get());
  sc->FillRect(TRect{0, 0, w, h});
  // Copied at the original size, so Color is compared with unstretched pixels; any stretching is
  // left to the CopyRect below.
  TransparentBlt(sc->GetHandle(), 0, 0, w, h, Bitmap->GetCanvas()->GetHandle(), Source.left, Source.top, w, h,
                 ColorToRGB(Color));
  CopyRect(Dest, sc, TRect{0, 0, w, h});
}

// ---- Locking ----

void TCanvas::Lock() {
  FLock.lock();
  // Changed only while the lock is held, which is why Unlock decrements before it releases.
  ++FLockCount;
}

void TCanvas::Unlock() {
  --FLockCount;
  FLock.unlock();
}

bool TCanvas::TryLock() {
  // On failure the count is untouched, and the caller must not call Unlock.
  if (!FLock.try_lock()) return false;
  ++FLockCount;
  return true;
}
