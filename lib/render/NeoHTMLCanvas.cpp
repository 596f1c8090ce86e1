// The canvas drawing target of the markup engine and DrawHtmlText with its helpers.
#include <cmath>
#include <cstdint>
#include <vector>

#include "lib/base/NeoXPVS.h"
#include "lib/render/NeoHTMLEngine.h"
#include "lib/render/NeoHTMLLayout.h"
#include "lib/render/PictureContainer.h"
#include "platform/rtl/SysInfo.h"
#include "platform/ui/CanvasScope.h"
#include "platform/ui/ImgList.h"
#include "platform/win/ShellApi.h"
#include "platform/win/WinGdi.h"

namespace {

// Draws on a TCanvas with integer device coordinates; fonts go through the canvas font.
class TCanvasHtmlTarget {
public:
  using Coord = Integer;

  // The print flag, scale and picture sources are copied out of AParams here, so a later change to
  // them there does not reach this target.
  TCanvasHtmlTarget(TCanvas* ACanvas, TCustomImageList* AImages, HWND AWindow, const THtmlDrawParams& AParams,
                    TColor ACallBrush)
      : FCanvas(ACanvas), FImages(AImages), FWindow(AWindow), FContainer(AParams.APictureContainer),
        FCache(AParams.APictureCache), FCallBrush(ACallBrush), FPrint(AParams.APrint), FResFactor(AParams.AResFactor) {}

  // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
  static Coord Scaled(Double AValue) { return static_cast<Integer>(std::lround(AValue)); }
  static Coord Half(Coord AValue) { return AValue / 2; }
  TColor NoColor() const { return clNone; }

  // DT_CALCRECT makes DrawText work out the rectangle without drawing. The ellipsis flag is taken
  // out so that the size is that of the whole text, not of a shortened one.
  void MeasureRun(const THtmlFont& AFont, StringView AText, UINT AFlags, Coord& W, Coord& H) {
    SelectFont(AFont);
    FCanvas->GetBrush()->SetStyle(bsClear);
    TRect r{0, 0, 0, 0};
    DrawText(FCanvas->GetHandle(), AText.data(), static_cast<int>(AText.size()), &r,
             (AFlags | DT_CALCRECT) & ~UINT(DT_END_ELLIPSIS));
    W = r.right - r.left;
    H = r.bottom - r.top;
  }

  // The box matters in full for upright text; a rotated run uses L and B alone and ignores AFlags.
  // The font is selected first, because the text calls draw with whatever the canvas holds.
  void DrawRun(const THtmlFont& AFont, TColor ABrush, StringView AText, Coord L, Coord T, Coord R, Coord B,
               UINT AFlags) {
    SelectFont(AFont);
    TBrush* brush = FCanvas->GetBrush();
    if (ABrush == clNone) brush->SetStyle(bsClear);
    else brush->SetColor(ABrush);
    if (AFont.Angle != 0) {
      // A rotated run starts at the run's bottom left and turns about it.
      FCanvas->TextOut(L, B, String(AText));
    } else {
      DrawTextIn(TRect{L, T, R, B}, AText, AFlags);
    }
    // Leaves the brush clear, so that the background of this run does not carry over to text drawn
    // next.
    brush->SetStyle(bsClear);
  }

  void FillRect(Coord L, Coord T, Coord R, Coord B, TColor AColor) {
    if (AColor == clNone) return;
    TBrush* brush = FCanvas->GetBrush();
    brush->SetColor(AColor);
    FCanvas->FillRect(TRect{L, T, R, B});
    brush->SetStyle(bsClear);
  }

  // GDI leaves out the end point: a line from 0 to 10 colours the pixels 0 to 9.
  void Line(Coord X1, Coord Y1, Coord X2, Coord Y2, TColor AColor) {
    FCanvas->GetPen()->SetColor(AColor);
    FCanvas->GetPen()->SetWidth(1);
    FCanvas->MoveTo(X1, Y1);
    FCanvas->LineTo(X2, Y2);
  }

  // Pen and brush take the same colour, so the shape is one solid disc without a visible outline.
  void Ellipse(Coord L, Coord T, Coord R, Coord B, TColor AColor) {
    FCanvas->GetPen()->SetColor(AColor);
    FCanvas->GetBrush()->SetColor(AColor);
    FCanvas->Ellipse(L, T, R, B);
    FCanvas->GetBrush()->SetStyle(bsClear);
  }

  void FocusRect(Coord L, Coord T, Coord R, Coord B) { FCanvas->DrawFocusRect(TRect{L, T, R, B}); }

  Coord Emoji(Coord X, Coord Y, bool AMeasureOnly, StringView AChars, Integer AFontSize) {
    return DrawEmojiText(FCanvas, X, Y, AMeasureOnly, AChars, AFontSize);
  }

  // W and H stay untouched when there is no list or the index is out of range. DrawImage does not
  // test either, so an index has to pass here first.
  bool ImageSize(Integer AIndex, Coord& W, Coord& H) {
    if (!FImages || AIndex < 0 || AIndex >= FImages->GetCount()) return false;
    W = FImages->GetWidth();
    H = FImages->GetHeight();
    return true;
  }

  // On screen at its own size, enabled; printed (or sized by the markup) through a bitmap of the
  // picture on white, stretched into the box.
  void DrawImage(Integer AIndex, Coord L, Coord T, Coord R, Coord B, bool APrint) {
    const Integer w = FImages->GetWidth(), h = FImages->GetHeight();
    // With a list of 16 by 16 pictures, a 16 by 16 box on screen is drawn directly; a 24 by 24
    // box, or printing, takes the bitmap way below.
    if (!APrint && R - L == w && B - T == h) {
      FImages->Draw(FCanvas, L, T, AIndex, true);
      return;
    }
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(w, h);
    bitmap.GetCanvas()->GetBrush()->SetColor(clWhite);
    bitmap.GetCanvas()->FillRect(TRect{0, 0, w, h});
    FImages->Draw(bitmap.GetCanvas(), 0, 0, AIndex, true);
    StretchBitmapToCanvas(FCanvas, TRect{L, T, R, B}, &bitmap);
  }

  // Shell icons ("SSYS:" small, "LSYS:" large), container pictures by name, cache pictures by URL.
  bool PictureSize(StringView ASource, Coord& W, Coord& H) {
    bool large = false;
    if (IsShellIconSource(ASource, large)) {
      // The icon is only measured here (the draw argument is false), and its width serves as its
      // height too. The prefix is five characters long, so "SSYS:3" passes on "3".
      const bool found = DrawShellIcon(FCanvas, 0, 0, W, FResFactor, FPrint, false, large, String(ASource.substr(5)));
      H = W;
      return found;
    }
    return MarkupPictureSize(FindMarkupPicture(ASource, FContainer, FCache), W, H);
  }
  void DrawPicture(StringView ASource, Coord L, Coord T, Coord R, Coord B) {
    bool large = false;
    Integer size = 0;
    // A shell icon is placed by L and T alone; R and B do not size it. Its size comes from the
    // system list, scaled by FResFactor when printing.
    if (IsShellIconSource(ASource, large)) DrawShellIcon(FCanvas, L, T, size, FResFactor, FPrint, true, large, String(ASource.substr(5)));
    else DrawMarkupPicture(FCanvas, FindMarkupPicture(ASource, FContainer, FCache), TRect{L, T, R, B}, FCallBrush);
  }

  // Rows and columns of the picture at its own size from the box's top left, clipped to the box.
  void TileBackground(StringView ASource, Coord L, Coord T, Coord R, Coord B) {
    TGraphic* picture = FindMarkupPicture(ASource, FContainer, FCache);
    Integer w = 0, h = 0;
    if (!MarkupPictureSize(picture, w, h) || R <= L || B <= T) return;
    HDC dc = FCanvas->GetHandle();
    const int saved = SaveDC(dc);
    // The clip cuts the last row and column: in a box 100 wide, a picture 40 wide is drawn at 0,
    // 40 and 80, and only 20 pixels of the third show. RestoreDC then brings back the former clip
    // region.
    IntersectClipRect(dc, L, T, R, B);
    for (Integer y = T; y < B; y += h)
      for (Integer x = L; x < R; x += w) picture->Draw(FCanvas, TRect{x, y, x + w, y + h});
    RestoreDC(dc, saved);
  }

  // The order of the steps matters for an edit or combo box: the white rectangle comes first, as
  // it would cover the text, and the combo's button goes on last. A check box or radio button gets
  // a face but no caption here.
  void DrawControl(const THtmlControlFace& AFace) {
    TPen* pen = FCanvas->GetPen();
    TBrush* brush = FCanvas->GetBrush();
    switch (AFace.Kind) {
      case hcEdit:
      case hcCombo:
        pen->SetColor(AFace.FrameColor);
        brush->SetColor(clWhite);
        FCanvas->Rectangle(AFace.Box);
        brush->SetStyle(bsClear);
        DrawCaption(AFace, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        if (AFace.Kind == hcCombo) DrawFace(AFace, AFace.ButtonBox);
        break;
      case hcCheck:
      case hcRadio:
        DrawFace(AFace, AFace.Box);
        break;
      case hcButton:
        DrawFace(AFace, AFace.Box);
        DrawCaption(AFace, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        break;
    }
  }

private:
  // The face of a combo box's button, a check box, a radio button or a push button: through the
  // visual styles when themed and the theme opens, else the classic frame control.
  void DrawFace(const THtmlControlFace& AFace, const TRect& ABox) {
    // DrawFrameControl takes a pointer to a rectangle it may change, so it works on a copy.
    RECT box = ABox;
    if (AFace.Themed && DrawThemedFace(AFace, box)) return;
    HDC dc = FCanvas->GetHandle();
    switch (AFace.Kind) {
      case hcCombo:
        // The classic combo button has a hot look but no pressed one; the classic push button
        // below has it the other way round.
        DrawFrameControl(dc, &box, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | (AFace.State == hsHot ? DFCS_HOT : 0));
        break;
      case hcCheck:
      case hcRadio: {
        const UINT kind = AFace.Kind == hcCheck ? DFCS_BUTTONCHECK : DFCS_BUTTONRADIO;
        DrawFrameControl(dc, &box, DFC_BUTTON, kind | DFCS_FLAT | (AFace.Checked ? DFCS_CHECKED : 0));
        break;
      }
      case hcButton:
        DrawFrameControl(dc, &box, DFC_BUTTON, DFCS_BUTTONPUSH | (AFace.State == hsPressed ? DFCS_PUSHED : 0));
        break;
      case hcEdit: break;
    }
  }

  // Returns false when nothing was drawn, which sends DrawFace on to the classic frame control.
  bool DrawThemedFace(const THtmlControlFace& AFace, const RECT& ABox) {
    // The theme functions are pointers that can be null, so they are tested before the first call.
    if (!NeoXPVS::OpenThemeData || !NeoXPVS::DrawThemeBackground || !NeoXPVS::CloseThemeData) return false;
    int part = 0, state = 0;
    switch (AFace.Kind) {
      case hcCombo:
        part = CP_DROPDOWNBUTTON;
        state = AFace.State == hsHot ? CBXS_HOT : CBXS_NORMAL;
        break;
      case hcCheck:
        part = BP_CHECKBOX;
        state = AFace.Checked ? CBS_CHECKEDNORMAL : CBS_UNCHECKEDNORMAL;
        break;
      case hcRadio:
        part = BP_RADIOBUTTON;
        state = AFace.Checked ? RBS_CHECKEDNORMAL : RBS_UNCHECKEDNORMAL;
        break;
      case hcButton:
        part = BP_PUSHBUTTON;
        state = AFace.State == hsPressed ? PBS_PRESSED : AFace.State == hsHot ? PBS_HOT : PBS_NORMAL;
        break;
      case hcEdit: return false;
    }
    // Part numbers have a meaning only within their theme class: CP_DROPDOWNBUTTON belongs to
    // "combobox", the BP_ parts to "button". The handle is opened and closed for this one face.
    HTHEME theme = NeoXPVS::OpenThemeData(FWindow, AFace.Kind == hcCombo ? u"combobox" : u"button");
    if (!theme) return false;
    NeoXPVS::DrawThemeBackground(theme, FCanvas->GetHandle(), part, state, &ABox, nullptr);
    NeoXPVS::CloseThemeData(theme);
    return true;
  }

  void DrawCaption(const THtmlControlFace& AFace, UINT AFlags) {
    THtmlFont f = AFace.Font;
    SelectFont(f);
    FCanvas->GetBrush()->SetStyle(bsClear);
    DrawTextIn(AFace.TextBox, AFace.Text, AFlags);
  }

  // DrawText with the canvas's font and brush realised in its DC.
  void DrawTextIn(TRect ARect, StringView AText, UINT AFlags) {
    DrawText(FCanvas->GetHandle(), AText.data(), static_cast<int>(AText.size()), &ARect, AFlags);
  }

  // Sets only what differs, so that a run in the same font as the last one leaves the canvas font
  // unchanged. Callers do this before they fetch the canvas handle for drawing, so that the DC
  // gets the new font.
  void SelectFont(const THtmlFont& AFont) {
    TFont* font = FCanvas->GetFont();
    if (font->GetName() != AFont.Name) font->SetName(AFont.Name);
    if (font->GetSize() != AFont.Size) font->SetSize(AFont.Size);
    if (font->GetStyle() != AFont.Style) font->SetStyle(AFont.Style);
    if (font->GetColor() != AFont.Color) font->SetColor(AFont.Color);
    // Angle is in degrees, the font's orientation in tenths of a degree: 45 becomes 450.
    if (font->GetOrientation() != AFont.Angle * 10) font->SetOrientation(AFont.Angle * 10);
  }


  TCanvas* FCanvas;
  TCustomImageList* FImages;
  // Passed to OpenThemeData for the themed faces.
  HWND FWindow;
  TPictureContainer* FContainer;
  THTMLPictureCache* FCache;
  TColor FCallBrush;   // an animated picture's box is filled with it first
  bool FPrint;
  // Applied to shell icons when FPrint is set; on screen they keep their own size.
  Double FResFactor;
};

}  // namespace

UINT AdjustDrawTextBiDi(UINT AFlags, TBiDiMode AMode) {
  // Without Middle East support in the system locale the flags come back as they were, whatever
  // the mode.
  if (!SysLocale.MiddleEast) return AFlags;
  if (AMode == bdRightToLeft) AFlags &= ~UINT(DT_RIGHT);
  else if (!(AFlags & DT_CENTER)) AFlags |= DT_RIGHT;
  if (AMode != bdLeftToRight) AFlags |= DT_RTLREADING;
  return AFlags;
}

// One star for each UTF-16 unit, so "abc" gives "***", a character stored as a surrogate pair
// gives two stars, and an empty text stays empty.
String MaskPasswordText(StringView AText) { return String(AText.size(), u'*'); }

namespace {
// This pair is shared by SelectRotatedFont and RestoreRotatedFont and holds one rotation at a
// time. Each selection must be restored, on the same canvas, before the next, or the first font's
// handle is lost.
HFONT RememberedFont = nullptr;
HFONT RotatedFont = nullptr;
}  // namespace

void SelectRotatedFont(TCanvas* ACanvas, Integer ADegrees) {
  LOGFONTW log{};
  ACanvas->GetFont()->GetLogFont(log);
  // Windows counts these angles in tenths of a degree, so 90 degrees becomes 900. Escapement turns
  // the line of text and orientation the characters; both get the same angle.
  log.lfEscapement = ADegrees * 10;
  log.lfOrientation = ADegrees * 10;
  RotatedFont = CreateFontIndirect(&log);
  RememberedFont = static_cast<HFONT>(SelectObject(ACanvas->GetHandle(), RotatedFont));
}

void RestoreRotatedFont(TCanvas* ACanvas) {
  // Without a rotated font there is nothing to undo, so a second call in a row is harmless.
  if (!RotatedFont) return;
  // The old font goes back into the DC before the deletion, since a GDI font must not be deleted
  // while it is selected.
  SelectObject(ACanvas->GetHandle(), RememberedFont);
  DeleteObject(RotatedFont);
  RotatedFont = RememberedFont = nullptr;
}

// Returns the horizontal advance, taken as the height of "gh" in the font the canvas has on entry.
// It is measured before the emoji font is set, so measuring and drawing give the same value.
Integer DrawEmojiText(TCanvas* ACanvas, Integer AX, Integer AY, bool AMeasureOnly, StringView AChars,
                      Integer AFontSize) {
  const Integer advance = ACanvas->TextHeight(u"gh");
  if (AMeasureOnly || AChars.empty()) return advance;
  TFont saved;
  saved.Assign(ACanvas->GetFont());
  TFont* font = ACanvas->GetFont();
  font->SetName(u"Segoe UI Emoji");
  // Points to pixels at 96 per inch: size 12 gives -16. A negative height asks for the character
  // height, without the internal leading.
  font->SetHeight(-AFontSize * 96 / 72);
  font->SetStyle(TFontStyles{});
  font->SetColor(clBlack);
  ACanvas->GetBrush()->SetStyle(bsClear);
  // DrawText clips to this box, which starts two pixels above AY and leaves 100 pixels to the
  // right and below for the glyph.
  RECT r{AX, AY - 2, AX + 100, AY + 100};
  DrawText(ACanvas->GetHandle(), AChars.data(), static_cast<int>(AChars.size()), &r, DT_NOPREFIX | DT_SINGLELINE);
  // Puts the caller's font back, as the canvas font itself was changed above.
  font->Assign(&saved);
  return advance;
}

// AName is either an index into the system image list or a file name. ASize is set once the icon
// is found, even when it is not drawn, and keeps its old value when the result is false because no
// icon was found.
bool DrawShellIcon(TCanvas* ACanvas, Integer X, Integer Y, Integer& ASize, Double AScale, bool APrint, bool ADraw,
                   bool ALarge, const String& AName) {
  const UINT sizeFlag = ALarge ? SHGFI_LARGEICON : SHGFI_SMALLICON;
  Integer index = 0;
  SHFILEINFOW info;
  HIMAGELIST list = nullptr;
  if (TryStrToInt(AName, index)) {
    // Any name gives the list; the index is the one asked for.
    list = reinterpret_cast<HIMAGELIST>(SHGetFileInfo(u"file", FILE_ATTRIBUTE_NORMAL, &info, sizeof(info),
                                                      SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES | sizeFlag));
  } else {
    // The file itself is asked first, which gives its own icon. If that fails, the second call
    // goes by name and attributes without touching the disk, so "report.txt" gets the icon of its
    // type even when no such file exists.
    list = reinterpret_cast<HIMAGELIST>(SHGetFileInfo(AName.c_str(), 0, &info, sizeof(info), SHGFI_SYSICONINDEX | sizeFlag));
    if (!list)
      list = reinterpret_cast<HIMAGELIST>(SHGetFileInfo(AName.c_str(), FILE_ATTRIBUTE_NORMAL, &info, sizeof(info),
                                                        SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES | sizeFlag));
    index = info.iIcon;
  }
  int w = 0, h = 0;
  // An index typed into the markup can be any number, so it is checked against the list before
  // use.
  if (!list || !ImageList_GetIconSize(list, &w, &h) || index < 0 || index >= ImageList_GetImageCount(list)) return false;
  ASize = w;
  if (!ADraw) return true;
  if (!APrint) return ImageList_Draw(list, index, ACanvas->GetHandle(), X, Y, ILD_TRANSPARENT) != FALSE;
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(w, h);
  bitmap.GetCanvas()->GetBrush()->SetColor(clWhite);
  bitmap.GetCanvas()->FillRect(TRect{0, 0, w, h});
  ImageList_Draw(list, index, bitmap.GetCanvas()->GetHandle(), 0, 0, ILD_TRANSPARENT);
  // Halves go to the even number in the default rounding mode. A 16 pixel icon at a scale of 1.1
  // gives 17.6 and so 18, while ASize still reports 16.
  const auto scaled = [&](Integer v) { return static_cast<Integer>(std::nearbyint(v * AScale)); };
  StretchBitmapToCanvas(ACanvas, TRect{X, Y, X + scaled(w), Y + scaled(h)}, &bitmap);
  return true;
}

// The pixels are read into memory as a 32-bit image and stretched from there, so the bitmap need
// not match the format of the target, such as a printer. A null or empty bitmap draws nothing.
void StretchBitmapToCanvas(TCanvas* ACanvas, const TRect& ARect, TBitmap* ABitmap, DWORD ARasterOp) {
  if (!ABitmap || ABitmap->GetEmpty()) return;
  const Integer w = ABitmap->GetWidth(), h = ABitmap->GetHeight();
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;   // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  // Rows of 32-bit pixels need no padding, so width times height values are enough: 256 for a 16
  // by 16 bitmap.
  std::vector<std::uint32_t> bits(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  HDC dc = ACanvas->GetHandle();
  // Zero means that no rows were read; the canvas is then left as it was.
  if (GetDIBits(dc, ABitmap->GetHandle(), 0, static_cast<UINT>(h), bits.data(), &info, DIB_RGB_COLORS) == 0) return;
  // COLORONCOLOR drops surplus rows and columns when shrinking, without blending them. The DC's
  // former mode is put back after the stretch.
  const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
  StretchDIBits(dc, ARect.left, ARect.top, ARect.right - ARect.left, ARect.bottom - ARect.top, 0, 0, w, h, bits.data(),
                &info, DIB_RGB_COLORS, ARasterOp);
  SetStretchBltMode(dc, oldMode);
}

// Version 5.0 gives false, 5.1 and 6.0 give true. The system is asked on the first call and the
// answer kept; a failed query counts as false.
bool IsWindowsXPOrLater() {
  static const bool later = [] {
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    if (!GetVersionExW(&info)) return false;
    return info.dwMajorVersion > 5 || (info.dwMajorVersion == 5 && info.dwMinorVersion > 0);
  }();
  return later;
}

bool DrawHtmlText(THtmlDrawParams& P) {
  TCanvas* canvas = P.ACanvas;
  // Taken before the first change to the canvas and held until the function returns, because the
  // drawing target changes pen, brush and font as it goes.
  TCanvasStateScope guard(canvas, TCanvasStateScope::PenBrushAndFont);
  // Read before the brush is changed below; the target uses this colour behind animated pictures.
  const TColor callBrush = canvas->GetBrush()->GetColor();
  THtmlLayoutInput in;
  // 96 dots per inch give a scale of 1.0, 144 give 1.5.
  in.Scale = static_cast<Single>(GetDeviceCaps(canvas->GetHandle(), LOGPIXELSY)) / 96.0f;
  // The function pointer is tested before it is called, as the theme functions may be absent.
  in.Themed = IsWindowsXPOrLater() && NeoXPVS::IsThemeActive && NeoXPVS::IsThemeActive();
  canvas->GetBrush()->SetStyle(bsClear);
  // The results are cleared first, so that a parameter block used again does not carry over those
  // of the last call.
  P.AControlRect = TRect{};
  P.AControlValue.clear();
  P.AControlType.clear();
  P.AStripped.clear();
  P.AFocusAnchor.clear();
  P.ATitle.clear();
  // With ACheckHotSpot set, the caller's control ID is kept and reaches the layout as input.
  if (!P.ACheckHotSpot) P.AControlID.clear();
  P.AXSize = P.AYSize = P.AHyperLinks = 0;
  P.AMouseLink = -1;
  // A factor of 0.5 becomes 1.0, in the caller's block too. This has to come before the target is
  // built, since its constructor copies the value.
  if (P.AResFactor < 1.0) P.AResFactor = 1.0;
  SetBkMode(canvas->GetHandle(), TRANSPARENT);
  in.Flags = AdjustDrawTextBiDi(DT_BOTTOM | DT_SINGLELINE | DT_EXPANDTABS | DT_EXTERNALLEADING, P.ARightToLeft);
  // The ellipsis is for text that does not wrap; MeasureRun takes the flag out again when it
  // measures.
  if (!P.AWordWrap) in.Flags |= DT_END_ELLIPSIS;
  const String text = PrepareHtmlText(P.AText);
  TFont* f = canvas->GetFont();
  THtmlFont base{f->GetName(), f->GetSize(), f->GetStyle(), f->GetColor(), 0};
  TCanvasHtmlTarget target(canvas, P.AImages, P.AWinHandle, P, callBrush);
  THtmlLayout<TCanvasHtmlTarget> layout(target, P, in, base);
  layout.FCallBrush = callBrush;
  return layout.Run(text);
}

// Packs the separate arguments into a THtmlDrawParams and runs the overload above. AAnchor,
// AHoverRect and AControlID go in as well as out; the other reference arguments are results alone,
// and their values on entry are ignored.
bool DrawHtmlText(TCanvas* ACanvas, const String& AText, const TRect& ARect, TCustomImageList* AImages,
                  Integer AX, Integer AY, Integer AFocusLink, Integer AHoverLink, Integer AShadowOffset,
                  bool ACheckHotSpot, bool ACheckHeight, bool APrint, bool AFixedColors, bool ABlink,
                  bool AHoverOnly, bool AWordWrap, bool ADown, const String& ADownID, Double AResFactor,
                  TColor AURLColor, TColor AHoverColor, TColor AHoverFontColor, TColor AShadowColor,
                  String& AAnchor, String& AStripped, String& AFocusAnchor, String& ATitle, Integer& AXSize,
                  Integer& AYSize, Integer& AHyperLinks, Integer& AMouseLink, TRect& AHoverRect,
                  TRect& AControlRect, String& AControlID, String& AControlValue, String& AControlType,
                  THTMLPictureCache* APictureCache, TPictureContainer* APictureContainer, HWND AWinHandle,
                  TBiDiMode ARightToLeft) {
  THtmlDrawParams p;
  p.ACanvas = ACanvas;
  p.AText = AText;
  p.ARect = ARect;
  p.AImages = AImages;
  p.AX = AX;
  p.AY = AY;
  p.AFocusLink = AFocusLink;
  p.AHoverLink = AHoverLink;
  p.AShadowOffset = AShadowOffset;
  p.ACheckHotSpot = ACheckHotSpot;
  p.ACheckHeight = ACheckHeight;
  p.APrint = APrint;
  p.AFixedColors = AFixedColors;
  p.ABlink = ABlink;
  p.AHoverOnly = AHoverOnly;
  p.AWordWrap = AWordWrap;
  p.ADown = ADown;
  p.ADownID = ADownID;
  p.AResFactor = AResFactor;
  p.AURLColor = AURLColor;
  p.AHoverColor = AHoverColor;
  p.AHoverFontColor = AHoverFontColor;
  p.AShadowColor = AShadowColor;
  p.AAnchor = AAnchor;
  p.AHoverRect = AHoverRect;
  p.AControlID = AControlID;
  p.APictureCache = APictureCache;
  p.APictureContainer = APictureContainer;
  p.AWinHandle = AWinHandle;
  p.ARightToLeft = ARightToLeft;
  const bool result = DrawHtmlText(p);
  // Results are copied back whatever the return value is, so the caller's variables are
  // overwritten even when it is false.
  AAnchor = p.AAnchor;
  AStripped = p.AStripped;
  AFocusAnchor = p.AFocusAnchor;
  ATitle = p.ATitle;
  AXSize = p.AXSize;
  AYSize = p.AYSize;
  AHyperLinks = p.AHyperLinks;
  AMouseLink = p.AMouseLink;
  AHoverRect = p.AHoverRect;
  AControlRect = p.AControlRect;
  AControlID = p.AControlID;
  AControlValue = p.AControlValue;
  AControlType = p.AControlType;
  return result;
}
