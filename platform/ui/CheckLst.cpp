// TCheckListBox: item states that follow the items, the boxes, and toggling by key and mouse.
#include "platform/ui/CheckLst.h"

#include <algorithm>

#include "platform/rtl/Math.h"

namespace {

// Side of the box at TFont::DefaultPixelsPerInch; CheckSize scales it, so a font of twice that
// resolution gives a box of 26 pixels.
constexpr Integer BaseCheckSize = 13;
// Space between the box and the item's edges and text.
constexpr Integer CheckMargin = 2;

}  // namespace

TCheckListBox::TCheckListBox(TComponent* AOwner) : TListBox(AOwner) {
  // The callback updates FStates before ItemsChanged runs, so code reached from ItemsChanged
  // already reads the states at the items' new indexes.
  FItems = std::make_unique<TControlItems>([this](Integer Kind, Integer Index) {
    StatesChanged(Kind, Index);
    ItemsChanged(Kind, Index);
  });
  FStyle = lbOwnerDrawFixed;
  UpdateItemHeight();
}

TCheckBoxState TCheckListBox::GetState(Integer Index) const {
  return Index >= 0 && Index < static_cast<Integer>(FStates.size()) ? FStates[static_cast<std::size_t>(Index)]
                                                                     : cbUnchecked;
}

void TCheckListBox::SetState(Integer Index, TCheckBoxState Value) {
  // An equal value returns early and saves a repaint. Setting a state here does not call
  // ClickCheck; that is left to ToggleItem, so a program's own change fires no OnClickCheck.
  if (Index < 0 || Index >= static_cast<Integer>(FStates.size()) || FStates[static_cast<std::size_t>(Index)] == Value)
    return;
  FStates[static_cast<std::size_t>(Index)] = Value;
  Invalidate();
}

Integer TCheckListBox::CheckSize() const {
  return MulDiv(BaseCheckSize, GetFont()->GetPixelsPerInch(), TFont::DefaultPixelsPerInch);
}

void TCheckListBox::ClickCheck() {
  if (OnClickCheck) OnClickCheck(this);
}

void TCheckListBox::StatesChanged(Integer Kind, Integer Index) {
  switch (Kind) {
    case TControlItems::icInserted:
      // The clamp keeps the insertion point inside the vector. Inserting at 1 into checked, grayed
      // gives checked, unchecked, grayed, so later states move along with their items.
      FStates.insert(FStates.begin() + std::clamp<Integer>(Index, 0, static_cast<Integer>(FStates.size())), cbUnchecked);
      break;
    case TControlItems::icDeleted:
      if (Index >= 0 && Index < static_cast<Integer>(FStates.size())) FStates.erase(FStates.begin() + Index);
      break;
    case TControlItems::icCleared: FStates.clear(); break;
    default:
      // A reordering or an assignment: states of items that remain keep their places.
      FStates.resize(static_cast<std::size_t>(FItems->GetCount()), cbUnchecked);
      break;
  }
}

void TCheckListBox::UpdateItemHeight() {
  // The screen's DC is enough for measuring and needs no window, which matters because the
  // constructor calls this.
  HDC dc = GetDC(nullptr);
  TEXTMETRICW tm;
  {
    // The inner block ends the font selection before the DC is released.
    ControlPaint::TSelectFont sel(dc, GetFont());
    GetTextMetrics(dc, &tm);
  }
  ReleaseDC(nullptr, dc);
  // The taller of text and box decides: with a 13 pixel box the row is at least 15 high, and a 16
  // pixel font makes it 16.
  SetItemHeight(std::max<Integer>(tm.tmHeight, CheckSize() + CheckMargin));
}

void TCheckListBox::DrawItem(Integer Index, TRect Rect, TOwnerDrawState State) {
  TCanvas* c = GetCanvas();
  const Integer box = CheckSize();
  // The box stands on the list's colour; the selection colour starts at the text.
  TRect boxArea{Rect.left, Rect.top, Rect.left + box + 2 * CheckMargin, Rect.bottom};
  ControlPaint::FillColor(c->GetHandle(), boxArea, GetColor());
  // Centres the box in the row: a 13 pixel box in a 20 pixel row starts 3 pixels down.
  const Integer top = Rect.top + (Rect.bottom - Rect.top - box) / 2;
  TRect r{Rect.left + CheckMargin, top, Rect.left + CheckMargin + box, top + box};
  const TCheckBoxState s = GetState(Index);
  // A grayed box needs both the three-state style and the checked flag.
  const UINT flags = (s == cbGrayed ? DFCS_BUTTON3STATE : DFCS_BUTTONCHECK) | (s != cbUnchecked ? DFCS_CHECKED : 0) |
                     (GetEnabled() ? 0 : DFCS_INACTIVE);
  DrawFrameControl(c->GetHandle(), &r, DFC_BUTTON, flags);
  TRect text{boxArea.right, Rect.top, Rect.right, Rect.bottom};
  // A handler draws just the part right of the box; the box is already painted by then.
  if (OnDrawItem) {
    OnDrawItem(this, Index, text, State);
    return;
  }
  c->FillRect(text);
  const String s2 = FItems->GetStrings(Index);
  text.left += CheckMargin;
  HDC dc = c->GetHandle();
  SetBkMode(dc, TRANSPARENT);
  DrawText(dc, s2.c_str(), static_cast<int>(s2.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void TCheckListBox::ToggleItem(Integer Index) {
  if (Index < 0 || Index >= GetCount() || !GetEnabled()) return;
  const TCheckBoxState s = GetState(Index);
  SetState(Index, s == cbUnchecked ? cbChecked : s == cbChecked && FAllowGrayed ? cbGrayed : cbUnchecked);
  // Called after the new state is stored, so a handler reads the result of the toggle.
  ClickCheck();
}

bool TCheckListBox::OnCheckBox(TPoint P) {
  const Integer i = ItemAtPos(P, true);
  if (i < 0) return false;
  const TRect r = ItemRect(i);
  // The hit area is as wide as boxArea in DrawItem, margins included: 17 pixels for a 13 pixel
  // box, over the full height of the row.
  return P.x >= r.left && P.x < r.left + CheckSize() + 2 * CheckMargin;
}

void TCheckListBox::Dispatch(TMessage& Message) {
  if (Message.Msg == CM_FONTCHANGED) {
    // The base class handles the new font first; the row height is then measured again from it.
    inherited::Dispatch(Message);
    UpdateItemHeight();
    return;
  }
  inherited::Dispatch(Message);
}

void TCheckListBox::DefaultHandler(TMessage& Message) {
  switch (Message.Msg) {
    case WM_KEYDOWN:
      if (Message.WParam == VK_SPACE && GetItemIndex() >= 0) {
        ToggleItem(GetItemIndex());
        return;
      }
      break;
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: {
      const TPoint p = MessagePos(Message);
      // The box is tested before the base class handles the press, and the toggle follows it. A
      // double click's second press toggles too, so two quick clicks bring a two-state item back
      // to where it was.
      const bool onBox = OnCheckBox(p);
      inherited::DefaultHandler(Message);
      if (onBox) ToggleItem(ItemAtPos(p, true));
      return;
    }
    default: break;
  }
  inherited::DefaultHandler(Message);
}
