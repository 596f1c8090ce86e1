// The items of list controls and TCustomListBox: a list drawn by the class library with its own
// vertical scroll bar, single or extended multiple selection, keys, mouse and wheel.
#include <algorithm>

#include "platform/rtl/ScopeGuard.h"
#include "platform/ui/StdCtrls.h"

// ---------------------------------------------------------------------------------------------
// TControlItems

namespace {

// Runs Change with Flag set, then puts the flag back as it was.
template <class TChange>
void WithFlagSet(bool& Flag, TChange Change) {
  // The old value is kept, not assumed false: if the list's own method calls another wrapped one,
  // the outer call still finds its flag set afterwards. The guard also restores it when Change
  // throws.
  const bool outer = Flag;
  Flag = true;
  TScopeGuard restore([&] { Flag = outer; });
  Change();
}

}  // namespace

// An insertion, deletion or clearing tells the control what it was once the list holds it; the
// list's own change notice on the way (FStructural) is not passed on, since the control would take
// it for a reordering of items that stay where they are and cut its per-item state at the end.
void TControlItems::InsertItem(Integer Index, const String& S, TObject* AObject) {
  WithFlagSet(FStructural, [&] { TStringList::InsertItem(Index, S, AObject); });
  if (FSink) FSink(icInserted, Index);
}

void TControlItems::Delete(Integer Index) {
  WithFlagSet(FStructural, [&] { TStringList::Delete(Index); });
  if (FSink) FSink(icDeleted, Index);
}

void TControlItems::Clear() {
  WithFlagSet(FStructural, [&] { TStringList::Clear(); });
  if (FSink) FSink(icCleared, 0);
}

void TControlItems::Changed() {
  TStringList::Changed();
  if (FSink && !FStructural) FSink(icChanged, -1);
}

// ---------------------------------------------------------------------------------------------
// TCustomListBox

namespace {

// Measures on the screen DC, so the control needs no window of its own yet. The inner block ends
// the life of sel before the DC is released.
Integer LineHeightOf(TFont* Font) {
  HDC dc = GetDC(nullptr);
  TEXTMETRICW tm;
  {
    ControlPaint::TSelectFont sel(dc, Font);
    GetTextMetrics(dc, &tm);
  }
  ReleaseDC(nullptr, dc);
  return tm.tmHeight;
}

}  // namespace

TCustomListBox::TCustomListBox(TComponent* AOwner)
    : TCustomControl(AOwner), FItems(std::make_unique<TControlItems>([this](Integer Kind, Integer Index) { ItemsChanged(Kind, Index); })) {
  FControlStyle = TControlStyle{csSetCaption, csDoubleClicks, csOpaque};
  FWidth = 121;
  FHeight = 97;
  FTabStop = true;
  FColor = clWindow;
  FBrush->SetColor(FColor);
  FScrollBar.Vertical = true;
  // A page is the number of full rows; the thumb codes carry the new top index in Pos. All of them
  // end in SetTopIndex, which clamps.
  FScrollBar.OnScroll = [this](WORD Code, int Pos) {
    switch (Code) {
      case SB_LINEUP: ScrollBy(-1); break;
      case SB_LINEDOWN: ScrollBy(1); break;
      case SB_PAGEUP: ScrollBy(-std::max(1, VisibleCount())); break;
      case SB_PAGEDOWN: ScrollBy(std::max(1, VisibleCount())); break;
      case SB_THUMBTRACK: case SB_THUMBPOSITION: SetTopIndex(Pos); break;
      default: break;
    }
  };
}

TCustomListBox::~TCustomListBox() = default;

void TCustomListBox::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  if (FBorderStyle == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomListBox::SetBorderStyle(TBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  // The border is a window style set in CreateParams, so the window has to be made anew.
  RecreateWnd();
}

// lbStandard takes the row height from the font and ignores FItemHeight; the other styles use the
// set value.
Integer TCustomListBox::GetItemHeight() const {
  return FStyle == lbStandard ? LineHeightOf(GetFont()) : FItemHeight;
}

void TCustomListBox::SetItemHeight(Integer Value) {
  if (Value <= 0 || FItemHeight == Value) return;
  FItemHeight = Value;
  Invalidate();
}

void TCustomListBox::SetStyle(TListBoxStyle Value) {
  FStyle = Value;
  Invalidate();
}

void TCustomListBox::SetSorted(bool Value) { FItems->SetSorted(Value); }

void TCustomListBox::SetMultiSelect(bool Value) {
  if (FMultiSelect == Value) return;
  FMultiSelect = Value;
  // FMultiSelect is already new here: switched on, ClearSelection keeps FItemIndex and the next
  // line selects that item again; switched off, it resets FItemIndex to -1 and nothing stays
  // selected.
  ClearSelection();
  if (FItemIndex >= 0) FSelection[static_cast<std::size_t>(FItemIndex)] = true;
}

// Keeps FSelection at one entry per item, which other methods rely on when they index it by item
// number without a check. After an insertion or deletion FItemIndex follows its item. By the time
// of the call FItems already has its new content.
void TCustomListBox::ItemsChanged(Integer Kind, Integer Index) {
  std::size_t count = static_cast<std::size_t>(FItems->GetCount());
  switch (Kind) {
    case TControlItems::icInserted:
      FSelection.insert(FSelection.begin() + std::min<std::ptrdiff_t>(Index, static_cast<std::ptrdiff_t>(FSelection.size())), false);
      // An insertion at or before the current item pushes it down: with item 2 current, an
      // insertion at 0 makes it 3.
      if (FItemIndex >= Index) ++FItemIndex;
      break;
    case TControlItems::icDeleted:
      if (Index < static_cast<Integer>(FSelection.size())) FSelection.erase(FSelection.begin() + Index);
      if (FItemIndex == Index) FItemIndex = -1;
      else if (FItemIndex > Index) --FItemIndex;
      break;
    case TControlItems::icCleared:
      FSelection.clear();
      FItemIndex = -1;
      FTopIndex = 0;
      break;
    default:
      break;
  }
  // Covers icChanged, where the count may differ by any amount; new entries start unselected.
  FSelection.resize(count, false);
  if (FItemIndex >= static_cast<Integer>(count)) FItemIndex = -1;
  // In single selection the flags only mirror FItemIndex, so they are rebuilt from it.
  if (!FMultiSelect) {
    std::fill(FSelection.begin(), FSelection.end(), false);
    if (FItemIndex >= 0) FSelection[static_cast<std::size_t>(FItemIndex)] = true;
  }
  // A shorter list may no longer reach the old top; SetTopIndex clamps it again.
  SetTopIndex(FTopIndex);
  Invalidate();
}

bool TCustomListBox::GetSelected(Integer Index) const {
  if (Index < 0 || Index >= static_cast<Integer>(FSelection.size())) throw EListError(u"List index out of bounds (%d)", {Index});
  return FSelection[static_cast<std::size_t>(Index)];
}

void TCustomListBox::SetSelected(Integer Index, bool Value) {
  if (Index < 0 || Index >= static_cast<Integer>(FSelection.size())) throw EListError(u"List index out of bounds (%d)", {Index});
  if (!FMultiSelect) {
    // With single selection this moves the current item: clearing it leaves nothing selected,
    // while clearing another item keeps the selection as it is.
    SetItemIndex(Value ? Index : (FItemIndex == Index ? -1 : FItemIndex));
    return;
  }
  FSelection[static_cast<std::size_t>(Index)] = Value;
  Invalidate();
}

Integer TCustomListBox::GetSelCount() const {
  // -1 equals LB_ERR, which LB_GETSELCOUNT answers for a single-selection list.
  if (!FMultiSelect) return -1;
  return static_cast<Integer>(std::count(FSelection.begin(), FSelection.end(), true));
}

void TCustomListBox::ClearSelection() {
  std::fill(FSelection.begin(), FSelection.end(), false);
  // In multiple selection FItemIndex is the item with the focus, which may be unselected, so it
  // stays.
  if (!FMultiSelect) FItemIndex = -1;
  Invalidate();
}

void TCustomListBox::SelectAll() {
  if (!FMultiSelect) return;
  std::fill(FSelection.begin(), FSelection.end(), true);
  Invalidate();
}

void TCustomListBox::SetItemIndex(Integer Value) {
  if (Value < -1 || Value >= GetCount()) Value = -1;
  FItemIndex = Value;
  // In multiple selection the item is added to those already selected. No notification is sent
  // from here; UserSelect does that.
  if (!FMultiSelect) std::fill(FSelection.begin(), FSelection.end(), false);
  if (Value >= 0) {
    FSelection[static_cast<std::size_t>(Value)] = true;
    FAnchorIndex = Value;
    MakeVisible(Value);
  }
  Invalidate();
}

TRect TCustomListBox::ListRect() {
  TRect r = GetClientRect();
  Integer h = GetItemHeight();
  // The bar takes room only when the items do not all fit: with a 93-pixel client and 16-pixel
  // rows, 5 items need 80 and 6 need 96, so the sixth brings the bar.
  bool bar = h > 0 && GetCount() * h > r.bottom;
  if (bar) r.right = std::max<LONG>(r.left, r.right - GetSystemMetrics(SM_CXVSCROLL));
  return r;
}

Integer TCustomListBox::VisibleCount() {
  Integer h = GetItemHeight();
  // Counts full rows only, 93 / 16 = 5, and gives at least 1 even in a window lower than one row.
  return h > 0 ? std::max<Integer>(1, ListRect().bottom / h) : 1;
}

void TCustomListBox::SetTopIndex(Integer Value) {
  // Stops where the last page is full: 20 items with 5 visible give a largest top of 15. The inner
  // max keeps the upper limit from falling below 0 in a short list.
  Integer top = std::clamp(Value, 0, std::max(0, GetCount() - VisibleCount()));
  if (top == FTopIndex) return;
  FTopIndex = top;
  Invalidate();
}

void TCustomListBox::ScrollBy(Integer Lines) { SetTopIndex(FTopIndex + Lines); }

// Scrolls by the least amount: with top 2 and 5 visible rows, item 9 moves the top to 5 and
// becomes the last full row.
void TCustomListBox::MakeVisible(Integer Index) {
  if (Index < FTopIndex) SetTopIndex(Index);
  else if (Index >= FTopIndex + VisibleCount()) SetTopIndex(Index - VisibleCount() + 1);
}

TRect TCustomListBox::ItemRect(Integer Index) {
  TRect r = ListRect();
  Integer h = GetItemHeight();
  Integer top = (Index - FTopIndex) * h;
  return TRect{r.left, top, r.right, top + h};
}

Integer TCustomListBox::ItemAtPos(TPoint Pos, bool Existing) {
  TRect r = ListRect();
  Integer h = GetItemHeight();
  if (h <= 0 || Pos.x < r.left || Pos.x >= r.right || Pos.y < 0) return Existing ? -1 : GetCount();
  Integer i = FTopIndex + Pos.y / h;
  if (i < GetCount()) return i;
  return Existing ? -1 : GetCount();
}

// Brings the bar in line with the list. It has to run before the bar is painted, clicked or
// ticked, since the methods that change items or the top only invalidate.
void TCustomListBox::UpdateScrollBar() {
  TRect client = GetClientRect();
  TRect list = ListRect();
  FScrollBar.Bounds = TRect{list.right, 0, client.right, client.bottom};
  FScrollBar.Min = 0;
  FScrollBar.Max = std::max(0, GetCount() - 1);
  FScrollBar.Page = VisibleCount();
  FScrollBar.Position = FTopIndex;
  FScrollBar.Enabled = GetEnabled();
}

void TCustomListBox::DrawItem(Integer Index, TRect Rect, TOwnerDrawState State) {
  TCanvas* c = GetCanvas();
  // An owner-drawn style without a handler falls through to the standard drawing.
  if (FStyle != lbStandard && OnDrawItem) {
    OnDrawItem(this, Index, Rect, State);
    return;
  }
  c->FillRect(Rect);
  String text = FItems->GetStrings(Index);
  TRect tr{Rect.left + 2, Rect.top, Rect.right, Rect.bottom};
  HDC dc = c->GetHandle();
  SetBkMode(dc, TRANSPARENT);
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void TCustomListBox::Paint() {
  TCanvas* c = GetCanvas();
  TRect client = GetClientRect();
  c->GetBrush()->SetColor(GetColor());
  c->FillRect(client);
  Integer h = GetItemHeight();
  bool focused = Focused();
  // The last row may be cut off at the bottom; the loop stops at the first row that lies entirely
  // below the client area.
  for (Integer i = FTopIndex; h > 0 && i < GetCount(); ++i) {
    TRect r = ItemRect(i);
    if (r.top >= client.bottom) break;
    TOwnerDrawState state;
    bool selected = FSelection[static_cast<std::size_t>(i)];
    if (selected) state.Include(odSelected);
    if (!GetEnabled()) state.Include(odDisabled);
    if (focused && i == FItemIndex) state.Include(odFocused);
    c->GetBrush()->SetColor(selected ? clHighlight : GetColor());
    c->GetFont()->SetColor(!GetEnabled() ? clGrayText : selected ? clHighlightText : GetFont()->GetColor());
    DrawItem(i, r, state);
    // Drawn after the item, so that neither its background nor an OnDrawItem handler covers it.
    if (state.Contains(odFocused)) c->DrawFocusRect(r);
  }
  if (focused && GetCount() == 0) {
    TRect r{0, 0, ListRect().right, h};
    c->DrawFocusRect(r);
  }
  TRect list = ListRect();
  if (list.right < client.right) {
    UpdateScrollBar();
    FScrollBar.Paint(c->GetHandle());
  }
}

// Applies a choice made by key or mouse. Index is clamped, so callers may pass -1 or a row past
// the end, as the arrow and page keys do. In multiple selection Shift selects from the anchor,
// Ctrl toggles one item, and without them just that item is selected. LBN_SELCHANGE goes out only
// if something changed.
void TCustomListBox::UserSelect(Integer Index, TShiftState Shift, bool Notify) {
  if (GetCount() == 0) return;
  Index = std::clamp(Index, 0, GetCount() - 1);
  bool changed = false;
  if (!FMultiSelect) {
    changed = Index != FItemIndex;
    SetItemIndex(Index);
  } else {
    std::vector<bool> before = FSelection;
    if (Shift.Contains(ssShift) && FAnchorIndex >= 0) {
      // Ctrl with Shift adds the range to the selection. The anchor stays: from anchor 2, item 5
      // selects 2 to 5, and then item 1 selects 1 to 2.
      if (!Shift.Contains(ssCtrl)) std::fill(FSelection.begin(), FSelection.end(), false);
      for (Integer i = std::min(FAnchorIndex, Index); i <= std::max(FAnchorIndex, Index); ++i)
        FSelection[static_cast<std::size_t>(i)] = true;
    } else if (Shift.Contains(ssCtrl)) {
      FSelection[static_cast<std::size_t>(Index)] = !FSelection[static_cast<std::size_t>(Index)];
      FAnchorIndex = Index;
    } else {
      std::fill(FSelection.begin(), FSelection.end(), false);
      FSelection[static_cast<std::size_t>(Index)] = true;
      FAnchorIndex = Index;
    }
    changed = before != FSelection || Index != FItemIndex;
    FItemIndex = Index;
    MakeVisible(Index);
    Invalidate();
  }
  if (changed && Notify) SendNotify(LBN_SELCHANGE);
}

void TCustomListBox::ListKeyDown(UINT Key) {
  TShiftState shift = KeyboardStateToShiftState();
  Integer cur = FItemIndex < 0 ? -1 : FItemIndex;
  // A page step keeps one row in view: with 5 visible rows it moves by 4.
  Integer page = std::max(1, VisibleCount() - 1);
  Integer target;
  switch (Key) {
    case VK_UP: target = cur < 0 ? 0 : cur - 1; break;
    case VK_DOWN: target = cur + 1; break;
    case VK_PRIOR: target = cur - page; break;
    case VK_NEXT: target = cur + page; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = GetCount() - 1; break;
    case VK_SPACE:
      // Passed as Ctrl to toggle the current item without touching the others.
      if (FMultiSelect && cur >= 0) UserSelect(cur, TShiftState{ssCtrl}, true);
      return;
    default: return;
  }
  if (FMultiSelect && !shift.Contains(ssShift)) shift = TShiftState();
  // Only Shift goes on, so Ctrl with an arrow key does not toggle items.
  UserSelect(target, shift * TShiftState{ssShift}, true);
}

void TCustomListBox::ListMouse(TMessage& Message) {
  TPoint p = MessagePos(Message);
  TShiftState shift = KeysToShiftState(static_cast<WORD>(Message.WParam));
  switch (Message.Msg) {
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: {
      if (CanFocus() && FHandle && GetFocus() != FHandle) SetFocus();
      // The bar needs its present bounds before it is asked whether the click is on it.
      UpdateScrollBar();
      if (ListRect().right < GetClientRect().right && FScrollBar.MouseDown(FHandle, p)) {
        Invalidate();
        return;
      }
      Integer i = ItemAtPos(p, true);
      if (i >= 0) {
        UserSelect(i, shift, true);
        if (Message.Msg == WM_LBUTTONDBLCLK) SendNotify(LBN_DBLCLK);
      }
      // Set even for a click below the last item, so that a drag from there can still select in
      // single selection.
      FMouseSelecting = true;
      SetCapture(FHandle);
      break;
    }
    case WM_MOUSEMOVE:
      if (FScrollBar.Tracking()) {
        FScrollBar.MouseMove(p);
        Invalidate();
      } else if (FMouseSelecting && !FMultiSelect) {
        // Above or below the list each mouse move scrolls one row, and the clamped point then
        // picks the row at the edge.
        if (p.y < 0) ScrollBy(-1);
        else if (p.y >= ListRect().bottom) ScrollBy(1);
        Integer i = ItemAtPos(TPoint{std::max<LONG>(p.x, 0), std::clamp<LONG>(p.y, 0, ListRect().bottom - 1)}, true);
        if (i >= 0) UserSelect(i, TShiftState(), true);
      }
      break;
    case WM_LBUTTONUP:
      if (FScrollBar.Tracking()) {
        FScrollBar.MouseUp(p);
        Invalidate();
      }
      if (FMouseSelecting) {
        FMouseSelecting = false;
        if (GetCapture() == FHandle) ReleaseCapture();
      }
      break;
  }
}

void TCustomListBox::CNCommand(TMessage& Message) {
  switch (HIWORD(Message.WParam)) {
    case LBN_SELCHANGE: Click(); break;
    case LBN_DBLCLK: DblClick(); break;
  }
}

void TCustomListBox::Dispatch(TMessage& Message) {
  if (Message.Msg == CN_COMMAND) {
    CNCommand(Message);
    return;
  }
  inherited::Dispatch(Message);
}

// Answers the list-box messages from the control's own state, since it draws and keeps the list
// itself. Cases that break instead of returning also reach the inherited handler.
void TCustomListBox::DefaultHandler(TMessage& Message) {
  switch (Message.Msg) {
    // Keeps a dialog from using the arrows and characters for itself.
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; return;
    case WM_KEYDOWN: ListKeyDown(static_cast<UINT>(Message.WParam)); return;
    case WM_CHAR: {
      // A letter selects the next item that starts with it.
      auto ch = static_cast<Char>(Message.WParam);
      if (ch <= u' ' || GetCount() == 0) return;
      Integer n = GetCount();
      for (Integer k = 1; k <= n; ++k) {
        // Starts after the current item and comes to it last: with 5 items and item 3 current, the
        // order is 4, 0, 1, 2, 3.
        Integer i = (std::max(FItemIndex, -1) + k) % n;
        String s = FItems->GetStrings(i);
        if (!s.empty() && CharUpper(s[0]) == CharUpper(ch)) {
          UserSelect(i, TShiftState(), true);
          break;
        }
      }
      return;
    }
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_MOUSEMOVE: case WM_LBUTTONUP:
      ListMouse(Message);
      return;
    case WM_TIMER:
      if (Message.WParam == TScrollBarParts::RepeatTimerId) {
        UpdateScrollBar();
        FScrollBar.TimerTick();
        Invalidate();
        return;
      }
      break;
    case WM_MOUSEWHEEL: {
      auto delta = static_cast<SHORT>(HIWORD(Message.WParam));
      UINT lines = 3;
      SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
      ScrollBy(-delta * static_cast<Integer>(lines) / WHEEL_DELTA);
      Message.Result = 1;
      return;
    }
    case WM_SETFOCUS: case WM_KILLFOCUS: Invalidate(); break;
    // A taller window shows more rows, so the top may have to go back to keep the last page full.
    case WM_SIZE: SetTopIndex(FTopIndex); break;
    case LB_GETCOUNT: Message.Result = GetCount(); return;
    case LB_GETCURSEL: Message.Result = FItemIndex; return;
    case LB_SETCURSEL:
      SetItemIndex(static_cast<Integer>(Message.WParam));
      Message.Result = FItemIndex;
      return;
    case LB_GETTOPINDEX: Message.Result = FTopIndex; return;
    case LB_SETTOPINDEX: SetTopIndex(static_cast<Integer>(Message.WParam)); return;
    case LB_GETITEMHEIGHT: Message.Result = GetItemHeight(); return;
    case LB_SETITEMHEIGHT: SetItemHeight(static_cast<Integer>(Message.LParam)); return;
    case LB_GETSELCOUNT: Message.Result = GetSelCount(); return;
    case LB_GETSEL: {
      auto i = static_cast<Integer>(Message.WParam);
      Message.Result = i >= 0 && i < GetCount() ? (FSelection[static_cast<std::size_t>(i)] ? 1 : 0) : LB_ERR;
      return;
    }
    case LB_SETSEL: {
      // This message carries the index in LParam and the wanted state in WParam; index -1 means
      // all items.
      auto i = static_cast<Integer>(Message.LParam);
      if (i == -1) {
        if (Message.WParam) SelectAll();
        else ClearSelection();
      } else if (i >= 0 && i < GetCount()) {
        SetSelected(i, Message.WParam != 0);
      }
      return;
    }
    case LB_GETTEXTLEN: {
      auto i = static_cast<Integer>(Message.WParam);
      Message.Result = i >= 0 && i < GetCount() ? static_cast<LRESULT>(FItems->GetStrings(i).size()) : LB_ERR;
      return;
    }
    case LB_GETTEXT: {
      auto i = static_cast<Integer>(Message.WParam);
      if (i < 0 || i >= GetCount()) {
        Message.Result = LB_ERR;
        return;
      }
      String s = FItems->GetStrings(i);
      auto* buf = reinterpret_cast<Char*>(Message.LParam);
      // Copies the terminating null too, so the caller's buffer needs room for LB_GETTEXTLEN plus
      // one characters; the result leaves it out.
      if (buf) std::copy(s.c_str(), s.c_str() + s.size() + 1, buf);
      Message.Result = static_cast<LRESULT>(s.size());
      return;
    }
    case LB_ADDSTRING:
      Message.Result = FItems->Add(reinterpret_cast<const Char*>(Message.LParam));
      return;
    case LB_DELETESTRING: {
      auto i = static_cast<Integer>(Message.WParam);
      if (i < 0 || i >= GetCount()) {
        Message.Result = LB_ERR;
        return;
      }
      FItems->Delete(i);
      Message.Result = GetCount();
      return;
    }
    case LB_RESETCONTENT: FItems->Clear(); return;
    case LB_GETITEMRECT:
      if (Message.LParam) *reinterpret_cast<RECT*>(Message.LParam) = ItemRect(static_cast<Integer>(Message.WParam));
      Message.Result = 1;
      return;
    case LB_ITEMFROMPOINT: {
      Integer i = ItemAtPos(TPoint{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)}, true);
      // The high word is 1 when the point is on no item, and the low word then names the last
      // item, or 0 in an empty list.
      Message.Result = i < 0 ? MAKELPARAM(static_cast<WORD>(std::max(0, GetCount() - 1)), 1) : MAKELPARAM(static_cast<WORD>(i), 0);
      return;
    }
    default: break;
  }
  inherited::DefaultHandler(Message);
}
