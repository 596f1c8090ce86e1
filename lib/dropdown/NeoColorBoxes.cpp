// The grid of colour boxes: layout by rows with gaps after stand-alone rows, borders by position in
// a run of shades, the hot and selected boxes, and key navigation.
#include <algorithm>

#include "lib/base/NeoSetter.h"
#include "lib/dropdown/NeoColorSelector.h"

namespace {

struct TDefaultRow {
  TItemPos Pos;
  TColor Colors[10];
};

constexpr TDefaultRow DefaultRows[] = {
    {ipStandAlone, {0xFFFFFF, 0x000000, 0xE1ECEE, 0x7D491F, 0xBD814F, 0x4D50C0, 0x59BB9B, 0xA26480, 0xC6AC4B, 0x4696F7}},
    {ipTop, {0xF2F2F2, 0x7F7F7F, 0xC3D9DD, 0xDACEC2, 0xF1E5DB, 0xDBDCF2, 0xDDF1EB, 0xECE0E5, 0xF3EEDB, 0xDAEAFD}},
    {ipMiddle, {0xD8D8D8, 0x595959, 0x97BDC4, 0xE2B38D, 0xE4CCB8, 0xB7B9E5, 0xBCE3D7, 0xD9C1CC, 0xE8DDB7, 0xB5D5FB}},
    {ipMiddle, {0xBFBFBF, 0x3F3F3F, 0x538993, 0xD48D54, 0xD7B395, 0x9496D9, 0x9BD6C3, 0xC7A2B2, 0xDCCD92, 0x8FC0FA}},
    {ipMiddle, {0xA5A5A5, 0x262626, 0x294449, 0x5D3617, 0x926036, 0x343795, 0x3C9276, 0x7A495F, 0x9B8531, 0x096CE3}},
    {ipBottom, {0x7F7F7F, 0x0C0C0C, 0x101B1D, 0x3E240F, 0x614024, 0x232463, 0x28614F, 0x51313F, 0x675820, 0x064897}},
};


}  // namespace

// ---------------------------------------------------------------------------------------------
// Appearance and items

void TColorBoxAppearance::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TColorBoxAppearance*>(Source);
  if (!s) {
    TPersistent::Assign(Source);
    return;
  }
  FBorderColor = s->FBorderColor;
  FOuterBorderColorHot = s->FOuterBorderColorHot;
  FInnerBorderColorHot = s->FInnerBorderColorHot;
  FOuterBorderColorSelected = s->FOuterBorderColorSelected;
  FInnerBorderColorSelected = s->FInnerBorderColorSelected;
}

void TColorBoxItem::SetColor(TColor Value) {
  // Telling the collection is limited to a real change of colour. An item outside a TColorBoxItems
  // collection makes the cast yield null and changes silently.
  if (!AssignChanged(FColor, Value)) return;
  if (auto* items = dynamic_cast<TColorBoxItems*>(GetCollection())) items->DoChange();
}

void TColorBoxItem::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TColorBoxItem*>(Source);
  if (!s) {
    TCollectionItem::Assign(Source);
    return;
  }
  // The colour goes through its setter so that the collection hears of a change; the enabled flag
  // is copied directly and reports nothing.
  SetColor(s->FColor);
  FEnabled = s->FEnabled;
}

// ---------------------------------------------------------------------------------------------
// The selector

TCustomColorSelector::TCustomColorSelector(TComponent* AOwner)
    : TNeoCustomColorSelectorPanel(AOwner),
      FColorBoxAppearance(std::make_unique<TColorBoxAppearance>()),
      FItems(std::make_unique<TColorBoxItems>(this)) {
  // Has to follow the initialiser list, because SetItemColorStyle writes through
  // FColorBoxAppearance.
  SetItemColorStyle(scOffice2007);
  SetParentColor(true);
}

TCustomColorSelector::~TCustomColorSelector() = default;

void TCustomColorSelector::SetItemColorStyle(TSelectionColorStyle Value) {
  if (!AssignChanged(FItemColorStyle, Value)) return;
  // scCustom keeps whatever colours the appearance holds. The other styles share the one set
  // below, in which a selected box has a red outer ring (0x0000FF, red being the low byte) and a
  // hot one an orange outer ring.
  if (Value == scCustom) return;
  TColorBoxAppearance* a = FColorBoxAppearance.get();
  a->SetOuterBorderColorSelected(0x0000FF);
  a->SetInnerBorderColorSelected(0x94E2FF);
  a->SetOuterBorderColorHot(0x3694F2);
  a->SetInnerBorderColorHot(0x94E2FF);
  a->SetBorderColor(0xC5C5C5);
}

// Shared by the layout properties: Field refers to the member being set, and the boxes are laid
// out again only when its value changes.
void TCustomColorSelector::SetLayoutValue(Integer& Field, Integer Value) {
  if (AssignChanged(Field, Value)) ArrangeItems();
}

void TCustomColorSelector::InitDefaultColorBoxes() {
  // Fills in reading order, row by row, since ArrangeItems places boxes by index alone. The rows
  // of the table line up on screen only when FColumns is 10. No rectangles are set here, so
  // ArrangeItems has to follow, as it does in CreateColorSelector.
  FItems->Clear();
  for (const TDefaultRow& row : DefaultRows)
    for (TColor color : row.Colors) {
      TColorBoxItem* item = FItems->Add();
      item->SetColor(color);
      item->SetColorBoxPos(row.Pos);
    }
}

TRect TCustomColorSelector::GetContentRect() {
  TRect r = GetClientRect();
  const Integer x = Scaled(FOffSetX), y = Scaled(FOffSetY);
  return TRect{r.left + x, r.top + y, r.right - x, r.bottom - y};
}

TSize TCustomColorSelector::GetColorBoxSize() { return TSize{Scaled(FColorBoxWidth), Scaled(FColorBoxHeight)}; }

void TCustomColorSelector::ArrangeItems() {
  TakeDisplayScale();
  const Integer count = FItems->GetCount();
  // With no boxes the panel still gets a visible size instead of shrinking to its margins.
  if (count == 0) {
    SetWidth(Scaled(100));
    SetHeight(Scaled(50));
    return;
  }
  const Integer gap = Scaled(FColumnGap);
  // The boxes are about to move, so the old hot index may no longer be the box under the pointer.
  FItemHot = -1;
  const TSize size = GetColorBoxSize();
  const TRect content = GetContentRect();
  const Integer x0 = content.left, y0 = content.top;
  // Example with 10 columns, 12 by 12 boxes, gap 4, margins 5 and the 60 default boxes: x runs
  // from 5 to 149. The stand-alone first row is followed by a gap, so row two starts at y = 5 + 4
  // + 12 = 21. The later rows touch, and the last is at y = 69. The panel becomes 149 + 12 + 5 + 1
  // = 167 wide and 69 + 12 + 5 = 86 high.
  Integer x = x0, y = y0, column = 0, widest = 0;
  bool gapPending = false;
  for (Integer i = 0; i < count; ++i) {
    TColorBoxItem* item = FItems->GetItems(i);
    item->SetRect(TRect{x, y, x + size.cx, y + size.cy});
    ++column;
    // Leaving here keeps x and y on the last box, which the size computed after the loop relies
    // on.
    if (i == count - 1) break;
    // One stand-alone box anywhere in a row is enough to open a gap below the whole row; the flag
    // waits until that row ends.
    if (item->GetColorBoxPos() == ipStandAlone) gapPending = true;
    // As column is at least 1 here, an FColumns of 1 or less puts one box on each row.
    if (column < FColumns) {
      x += size.cx + gap;
      continue;
    }
    if (gapPending) {
      y += gap;
      gapPending = false;
    }
    y += size.cy;
    widest = std::max(widest, x);
    x = x0;
    column = 0;
  }
  SetHeight(y + size.cy + y0);
  // The last row never reaches the update of widest, so its x is compared here. This also covers a
  // single, partly filled row.
  SetWidth(std::max(x, widest) + size.cx + x0 + 1);
}

// The right and bottom edges are exclusive, so boxes that touch never both claim a point. Points
// in the gaps and margins give -1.
Integer TCustomColorSelector::ItemAtPoint(Integer X, Integer Y) const {
  for (Integer i = 0; i < FItems->GetCount(); ++i) {
    const TRect& r = FItems->GetItems(i)->GetRect();
    if (X >= r.left && X < r.right && Y >= r.top && Y < r.bottom) return i;
  }
  return -1;
}

void TCustomColorSelector::DrawItem(Integer Index, TCanvas* ACanvas) {
  if (!ACanvas || Index < 0 || Index >= FItems->GetCount()) return;
  TColorBoxItem* item = FItems->GetItems(Index);
  TRect r = item->GetRect();
  if (r.left < 0 && r.right < 0) return;
  // A box without a colour keeps the panel's background but still gets its border or frame.
  if (item->GetColor() != clNone) {
    // Rectangle outlines with the pen, so the pen takes the fill colour too; otherwise the
    // previous pen colour would show around the box.
    ACanvas->GetPen()->SetColor(item->GetColor());
    ACanvas->GetBrush()->SetStyle(bsSolid);
    ACanvas->GetBrush()->SetColor(item->GetColor());
    ACanvas->Rectangle(r);
  }
  const TColorBoxAppearance* a = FColorBoxAppearance.get();
  const bool hot = Index == FItemHot, selected = Index == FItemIndex;
  // The selected look wins when a box is both hot and selected. The two rings replace the normal
  // border, hence the early return; clNone leaves a ring out.
  if (hot || selected) {
    const TColor outer = selected ? a->GetOuterBorderColorSelected() : a->GetOuterBorderColorHot();
    const TColor inner = selected ? a->GetInnerBorderColorSelected() : a->GetInnerBorderColorHot();
    ACanvas->GetBrush()->SetStyle(bsClear);
    if (outer != clNone) {
      ACanvas->GetPen()->SetColor(outer);
      ACanvas->Rectangle(r);
    }
    r = TRect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    if (inner != clNone) {
      ACanvas->GetPen()->SetColor(inner);
      ACanvas->Rectangle(r);
    }
    return;
  }
  ACanvas->GetPen()->SetColor(a->GetBorderColor());
  // GDI excludes the right and bottom edge of a rectangle and the end point of a line, so the last
  // pixel column of the box is r.right - 1.
  const Integer right = r.right - 1, bottom = r.bottom - 1;
  // Boxes in a run leave out the edges they share: the top one has no bottom line, the middle ones
  // have sides only, and the bottom one has no top line. A column of shades therefore looks like
  // one framed strip.
  switch (item->GetColorBoxPos()) {
    case ipStandAlone:
      ACanvas->GetBrush()->SetStyle(bsClear);
      ACanvas->Rectangle(r);
      break;
    case ipTop:
      ACanvas->MoveTo(r.left, r.bottom);
      ACanvas->LineTo(r.left, r.top);
      ACanvas->LineTo(right, r.top);
      ACanvas->LineTo(right, r.bottom);
      break;
    case ipMiddle:
      ACanvas->MoveTo(r.left, r.top);
      ACanvas->LineTo(r.left, r.bottom);
      ACanvas->MoveTo(right, r.top);
      ACanvas->LineTo(right, r.bottom);
      break;
    case ipBottom:
      ACanvas->MoveTo(r.left, r.top);
      ACanvas->LineTo(r.left, bottom);
      ACanvas->LineTo(right, bottom);
      ACanvas->LineTo(right, r.top - 1);
      break;
  }
}

void TCustomColorSelector::Paint() {
  TNeoCustomColorSelectorPanel::Paint();
  for (Integer i = 0; i < FItems->GetCount(); ++i) DrawItem(i, GetCanvas());
}

void TCustomColorSelector::InvalidateItem(Integer Index) {
  // An index of -1 is accepted, so callers can pass "no previous box" without checking.
  if (Index < 0 || Index >= FItems->GetCount() || !HandleAllocated()) return;
  RECT r = FItems->GetItems(Index)->GetRect();
  InvalidateRect(GetHandle(), &r, TRUE);
}

// Moves the selection and reports it. The old box is only invalidated and loses its frame at the
// next paint, while the new one is drawn at once. Choosing the box that is already selected
// reports again, so a click on the current colour also reaches the owner.
void TCustomColorSelector::SetItemIndex(Integer Index) {
  if (Index >= 0 && !ItemEnabled(Index)) return;
  if (FItemIndex >= 0 && FItemIndex != Index) {
    const Integer old = FItemIndex;
    FItemIndex = -1;
    InvalidateItem(old);
  }
  FItemIndex = Index;
  // Clearing the selection is silent and leaves FSelectedColor alone, which SetSelectedColor needs
  // for a colour that has no box.
  if (Index < 0) return;
  // Stored before the event, because the handler in the drop-down reads GetSelectedColor.
  FSelectedColor = FItems->GetItems(Index)->GetColor();
  DrawItem(Index, GetCanvas());
  if (OnItemSelect) OnItemSelect(this);
}

// Works like SetItemIndex but raises no event and does nothing for the box that is already hot.
void TCustomColorSelector::SetItemHot(Integer Index) {
  if (Index == FItemHot) return;
  if (Index >= 0 && !ItemEnabled(Index)) return;
  const Integer old = FItemHot;
  FItemHot = Index;
  InvalidateItem(old);
  if (Index < 0) return;
  DrawItem(Index, GetCanvas());
}

void TCustomColorSelector::SetSelectedColor(TColor Value) {
  if (!AssignChanged(FSelectedColor, Value)) return;
  // The first box with exactly this value is taken. A match goes through SetItemIndex and so
  // raises OnItemSelect; clNone or an unknown colour clears the selection without an event.
  Integer match = -1;
  if (Value != clNone)
    for (Integer i = 0; i < FItems->GetCount() && match < 0; ++i)
      if (FItems->GetItems(i)->GetColor() == Value) match = i;
  SetItemIndex(match);
}

void TCustomColorSelector::SelectFirst() {
  if (FItems->GetCount() > 0) SetItemIndex(0);
}

void TCustomColorSelector::SelectLast() {
  if (FItems->GetCount() > 0) SetItemIndex(FItems->GetCount() - 1);
}

void TCustomColorSelector::SelectNext() {
  // With nothing selected (-1) this selects box 0, while SelectPrevious does nothing. A disabled
  // neighbour is refused by SetItemIndex, so the selection stays where it is.
  if (FItemIndex + 1 < FItems->GetCount()) SetItemIndex(FItemIndex + 1);
}

void TCustomColorSelector::SelectPrevious() {
  if (FItemIndex - 1 >= 0) SetItemIndex(FItemIndex - 1);
}

void TCustomColorSelector::HotNext() {
  if (FItemHot + 1 < FItems->GetCount()) SetItemHot(FItemHot + 1);
}

void TCustomColorSelector::HotPrevious() {
  if (FItemHot - 1 >= 0) SetItemHot(FItemHot - 1);
}

void TCustomColorSelector::HandleKey(WORD Key, bool EditorEnabled, bool DroppedDown) {
  // The virtual key codes from VK_PRIOR to VK_DOWN are contiguous: Page Up, Page Down, End, Home
  // and the four arrows.
  if (!GetEnabled() || Key < VK_PRIOR || Key > VK_DOWN) return;
  // While text can be edited and the popup is closed, Left and Right belong to the caret.
  const bool editing = EditorEnabled && !DroppedDown;
  // Up and Down in the open popup move a whole row (from box 0 when none is selected).
  auto rowStep = [&](Integer Step) {
    // With 10 columns, Down from box 3 goes to 13. From box 55 of 60 it would reach 65, which is
    // out of range, so the selection stays.
    const Integer target = FItemIndex < 0 ? 0 : FItemIndex + Step;
    if (target >= 0 && target < FItems->GetCount()) SetItemIndex(target);
  };
  switch (Key) {
    case VK_PRIOR:
    case VK_HOME: SelectFirst(); break;
    case VK_NEXT:
    case VK_END: SelectLast(); break;
    case VK_LEFT:
      if (!editing) SelectPrevious();
      break;
    case VK_RIGHT:
      if (!editing) SelectNext();
      break;
    case VK_UP:
      if (DroppedDown) rowStep(-FColumns);
      else SelectPrevious();
      break;
    case VK_DOWN:
      if (DroppedDown) rowStep(FColumns);
      else SelectNext();
      break;
    default: break;
  }
}

void TCustomColorSelector::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TNeoCustomColorSelectorPanel::MouseMove(Shift, X, Y);
  const Integer item = ItemAtPoint(X, Y);
  // Over a gap or a disabled box the hot frame is removed.
  SetItemHot(item >= 0 && ItemEnabled(item) ? item : -1);
}

void TCustomColorSelector::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TNeoCustomColorSelectorPanel::MouseUp(Button, Shift, X, Y);
  const Integer item = ItemAtPoint(X, Y);
  // The choice is made on release, at the box then under the pointer, wherever the button went
  // down.
  if (item >= 0 && ItemEnabled(item)) SetItemIndex(item);
}

void TCustomColorSelector::Dispatch(TMessage& Message) {
  // Arrows and the other keys reach the boxes (and the picker they are forwarded to) rather than
  // moving the focus in a dialog.
  if (Message.Msg == WM_GETDLGCODE) {
    Message.Result = DLGC_WANTARROWS | DLGC_WANTALLKEYS;
    return;
  }
  if (Message.Msg == CM_MOUSELEAVE) {
    TNeoCustomColorSelectorPanel::Dispatch(Message);
    // No further mouse move arrives once the pointer has left, so the hot frame has to be cleared
    // here.
    SetItemHot(-1);
    return;
  }
  TNeoCustomColorSelectorPanel::Dispatch(Message);
}
