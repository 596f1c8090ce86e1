// TNoActiveForm, TScrollControl, THeaderDragButton, TNeoGridPopup.
#include "lib/grid/core/NeoGridCompanions.h"

#include <algorithm>

#include "lib/base/NeoSetter.h"
#include "lib/render/NeoHTMLEngine.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/ScopeGuard.h"

// ---------------------------------------------------------------------------------------------
// TNoActiveForm
// ---------------------------------------------------------------------------------------------
void TNoActiveForm::CreateParams(TCreateParams& Params) {
  // The inherited call runs first to fill Params. The style is then replaced outright rather than
  // extended, so no caption or sizing bits of an ordinary form survive.
  TForm::CreateParams(Params);
  Params.Style = FEnabled ? WS_POPUP : WS_POPUP | WS_DISABLED | WS_BORDER;
  Params.WindowClassStyle |= CS_SAVEBITS;
  // Naming the owner's window here makes Windows keep the popup above it and destroy the popup
  // along with it. An owner without a window leaves the inherited value.
  if (auto* owner = dynamic_cast<TWinControl*>(GetOwner())) Params.WndParent = owner->GetHandle();
}

void TNoActiveForm::SetVisible(bool Value) {
  // Only the step from hidden to shown on a form without a parent takes the path below. Hiding, a
  // repeated show and a parented form use the inherited code.
  if (GetParent() || !Value || GetVisible()) {
    TForm::SetVisible(Value);
    return;
  }
  // The flag is set before DoShow so that the test after it can tell whether the form was hidden
  // again meanwhile, in which case the window is never brought up.
  FVisible = true;
  HandleNeeded();
  DoShow();
  if (!FVisible) return;
  // The zero position and size are ignored because of SWP_NOMOVE and SWP_NOSIZE. SWP_NOACTIVATE is
  // what leaves the focus where it was.
  SetWindowPos(GetHandle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void TNoActiveForm::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_ACTIVATE:
      TForm::Dispatch(Message);
      Message.Result = 1;
      return;
    case WM_MOUSEACTIVATE:
      TForm::Dispatch(Message);
      // Set after the inherited handler, which may write a result of its own. MA_NOACTIVATE
      // refuses the activation but still lets the click reach the form.
      Message.Result = MA_NOACTIVATE;
      return;
    default:
      TForm::Dispatch(Message);
  }
}

// ---------------------------------------------------------------------------------------------
// TScrollControl
// ---------------------------------------------------------------------------------------------
TScrollControl::TScrollControl(TComponent* AOwner) : TCustomControl(AOwner) { TControl::SetColor(0xC0C0C0); }

// Looked up on each call instead of being stored, so a change of parent needs no bookkeeping.
// Callers must test for nullptr.
TNeoStringGrid* TScrollControl::Grid() const { return dynamic_cast<TNeoStringGrid*>(GetParent()); }

// Takes a snapshot under direction-neutral names, so painting, paging and dragging share one
// arithmetic. A snapshot taken before SetFirst does not follow the scroll.
TScrollControl::TAxis TScrollControl::Axis(TNeoStringGrid* G) const {
  TAxis a;
  if (FDirection == sdVertical) {
    a = TAxis{G->GetRowCount(), G->GetFixedRows(), G->GetVisibleRowCount(), G->GetTopRowEx(), GetHeight()};
  } else {
    a = TAxis{G->GetColCount(), G->GetFixedCols(), G->GetVisibleColCount(), G->GetLeftCol(), GetWidth()};
  }
  return a;
}

void TScrollControl::SetFirst(TNeoStringGrid* G, Integer Value) {
  if (FDirection == sdVertical) G->SetTopRowEx(Value);
  else G->SetLeftCol(Value);
}

// Example: extent 300, 100 rows, one fixed row of 20 pixels, no footers, 14 rows visible, first
// row 34. The track is 280, the position 20 + Round(280 * 33 / 99) = 113 and the length Round(280
// * 0.14) = 39.
bool TScrollControl::ThumbGeometry(Integer& Position, Integer& Length) const {
  TNeoStringGrid* g = Grid();
  if (!g) return false;
  const TAxis a = Axis(g);
  const bool vert = FDirection == sdVertical;
  auto size = [&](Integer I) { return vert ? g->GetRowHeights(I) : g->GetColWidths(I); };
  Integer fixedSize = 0, endSize = 0;
  for (Integer i = 0; i < a.Fixed; ++i) fixedSize += size(i);
  const Integer endCount = vert ? g->GetFixedFooters() : g->GetFixedRightCols();
  // The lower bound of 0 keeps the loop off negative indexes when the grid has fewer rows or
  // columns than its footer or right-hand fixed count.
  for (Integer i = std::max(0, a.Count - endCount); i < a.Count; ++i) endSize += size(i);
  const Double track = a.Extent - fixedSize - endSize;
  // The divisors are at least 1, so an empty grid or one made up of fixed rows alone does not
  // divide by zero.
  const Double ratioLen = static_cast<Double>(a.Visible) / std::max(1, a.Count);
  const Double ratioPos = static_cast<Double>(a.First - a.Fixed) / std::max(1, a.Count - a.Fixed);
  Position = fixedSize + static_cast<Integer>(Round(track * ratioPos));
  Length = std::max<Integer>(20, static_cast<Integer>(Round(track * ratioLen)));
  // The minimum length of 20 can push the thumb over the end: with extent 300 and position 290 it
  // moves back to 280.
  if (Position + Length > a.Extent) Position = a.Extent - Length;
  return true;
}

bool TScrollControl::ThumbShown() const {
  TNeoStringGrid* g = Grid();
  if (!g) return false;
  const TAxis a = Axis(g);
  // With 100 rows of which one is fixed, 98 visible rows still show a thumb and 99 do not.
  return a.Visible < a.Count - a.Fixed;
}

void TScrollControl::Paint() {
  Integer pos = 0, len = 0;
  if (!ThumbShown() || !ThumbGeometry(pos, len)) return;
  TCanvas* c = GetCanvas();
  // Pen and brush share one colour, so the rectangle shows no separate outline.
  c->GetPen()->SetColor(GetColor());
  c->GetBrush()->SetColor(GetColor());
  if (FDirection == sdVertical) c->Rectangle(0, pos, FScrollWidth, pos + len);
  else c->Rectangle(pos, 0, pos + len, FScrollWidth);
}

void TScrollControl::PaintParentInto(HDC DC) {
  TWinControl* parent = GetParent();
  auto* form = dynamic_cast<TCustomForm*>(parent);
  // Double buffering of a parent form is switched off for the length of the paint. The guard turns
  // it on again and restores the DC even when painting throws.
  const bool buffered = form && form->GetDoubleBuffered();
  if (buffered) form->SetDoubleBuffered(false);
  const int saved = SaveDC(DC);
  const auto restore = ScopeExit([&] {
    RestoreDC(DC, saved);
    if (buffered) form->SetDoubleBuffered(true);
  });
  // Shifts the origin so that the parent's pixel at the control's left and top lands on 0, 0. For
  // a control at left 280, the parent's x 283 arrives at 3.
  OffsetViewportOrgEx(DC, -GetLeft(), -GetTop(), nullptr);
  parent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0);
  parent->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
}

void TScrollControl::WMPaint(TMessage& Message) {
  HDC given = reinterpret_cast<HDC>(Message.WParam);
  // A buffered paint takes two passes. This one makes a bitmap, erases it and calls WMPaint again
  // with the bitmap's DC in WParam; the nested call therefore skips this branch and does the
  // drawing.
  if (!given && GetDoubleBuffered()) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(GetHandle(), &ps);
    const Integer w = std::max(GetClientWidth(), 1), h = std::max(GetClientHeight(), 1);
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bmp = CreateCompatibleBitmap(dc, w, h);
    HGDIOBJ old = SelectObject(mem, bmp);
    const auto release = ScopeExit([&] {
      // The bitmap has to be selected out of the DC before it can be deleted. EndPaint waits for
      // the guard too, because the BitBlt still needs the DC from BeginPaint.
      SelectObject(mem, old);
      DeleteObject(bmp);
      DeleteDC(mem);
      EndPaint(GetHandle(), &ps);
    });
    Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(mem), reinterpret_cast<LPARAM>(mem));
    TMessage inner{WM_PAINT, reinterpret_cast<WPARAM>(mem), 0, 0};
    WMPaint(inner);
    BitBlt(dc, 0, 0, w, h, mem, 0, 0, SRCCOPY);
    return;
  }
  // The parent's pixels go in first and the inherited handling draws the thumb over them; the
  // reverse order would cover the thumb.
  if (given && GetParent()) PaintParentInto(given);
  TCustomControl::Dispatch(Message);
}

void TScrollControl::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_PAINT) {
    WMPaint(Message);
    return;
  }
  TCustomControl::Dispatch(Message);
}

void TScrollControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  TNeoStringGrid* g = Grid();
  Integer pos = 0, len = 0;
  if (!g || !ThumbGeometry(pos, len)) return;
  const TAxis a = Axis(g);
  const Integer at = FDirection == sdVertical ? Y : X;
  // A page is the visible count. From first row 34 with 14 visible, a press before the thumb goes
  // to 20, never below the fixed rows; one after it goes to 48, at most Count - Visible.
  if (at < pos) {
    SetFirst(g, std::max(a.Fixed, a.First - a.Visible));
  } else if (at >= pos + len) {
    SetFirst(g, std::min(a.First + a.Visible, a.Count - a.Visible));
  } else {
    // Remembers where the drag began. MouseMove measures from this point and row, not from the
    // previous move, so rounding errors do not add up.
    FDownOnScroller = true;
    FDownPos = at;
    FDownRow = a.First;
    return;
  }
  Invalidate();
}

void TScrollControl::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  TNeoStringGrid* g = Grid();
  if (!FDownOnScroller || !g) return;
  const TAxis a = Axis(g);
  const bool vert = FDirection == sdVertical;
  // Moving the thumb by the control's extent past the first row or column scrolls the whole count.
  const Integer divisor = a.Extent - (vert ? g->GetRowHeights(0) : g->GetColWidths(0));
  // A control no longer than the first row or column leaves nothing to scale by, so the drag is
  // ignored.
  if (divisor <= 0) return;
  const Integer moved = (vert ? Y : X) - FDownPos;
  // With extent 300, a first row of 20 and 100 rows, a move of 28 pixels gives 28 / 280 * 100 = 10
  // rows.
  const Integer delta = static_cast<Integer>(Round(static_cast<Double>(moved) / divisor * a.Count));
  // The lower limit is applied last, so the fixed count wins when Count - Visible falls below it.
  SetFirst(g, std::max(a.Fixed, std::min(FDownRow + delta, a.Count - a.Visible)));
  Invalidate();
}

void TScrollControl::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  FDownOnScroller = false;
}

// ---------------------------------------------------------------------------------------------
// THeaderDragButton
// ---------------------------------------------------------------------------------------------
THeaderDragButton::THeaderDragButton(TComponent* AOwner) : TCustomControl(AOwner) { TControl::SetColor(clBtnFace); }

void THeaderDragButton::SetCaption(const String& Value) {
  if (AssignChanged(FCaption, Value)) Invalidate();
}

void THeaderDragButton::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  // Paint tests FGrid before each use, so after this the button can still draw its caption,
  // without the header face and images.
  if (Operation == opRemove && AComponent == FGrid) FGrid = nullptr;
}

void THeaderDragButton::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  // Assigning the style drops the child bit, which makes this a top-level window that is not
  // clipped to a parent's area.
  Params.Style = WS_POPUP | WS_BORDER;
  Params.WindowClassStyle |= CS_SAVEBITS;
}

void THeaderDragButton::Paint() {
  TCanvas* c = GetCanvas();
  TRect r = GetClientRect();
  // The grid paints its own cell 0, 0 in the fixed state as the background, whichever column is
  // being dragged. It must come before the caption.
  if (FGrid) FGrid->PaintCellExt(c, 0, 0, r, TGridDrawState{gdFixed});
  SetBkMode(c->GetHandle(), TRANSPARENT);
  // Only a closing tag selects the markup drawing: "a < b" or a lone opening tag is drawn as plain
  // text.
  if (FCaption.find(u"</") != String::npos) {
    THtmlDrawParams p;
    p.ACanvas = c;
    p.AText = FCaption;
    p.ARect = r;
    p.AImages = FGrid ? FGrid->GetGridImages() : nullptr;
    p.AURLColor = static_cast<TColor>(0xFF0000);
    p.AHoverColor = clNone;
    p.AHoverFontColor = clNone;
    p.AShadowColor = static_cast<TColor>(0x808080);
    p.AWinHandle = GetHandle();
    DrawHtmlText(p);
    return;
  }
  // DrawTextEx takes a writable buffer and rectangle, so it gets copies and FCaption stays
  // untouched.
  String text = FCaption;
  RECT tr = r;
  DrawTextEx(c->GetHandle(), text.data(), static_cast<int>(text.size()), &tr,
             DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER | DT_CENTER, nullptr);
}

// ---------------------------------------------------------------------------------------------
// TNeoGridPopup
// ---------------------------------------------------------------------------------------------
void TNeoGridPopup::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FGrid) FGrid = nullptr;
}
