// TCustomComboBox: the edit child (csDropDown) or the shown item (csDropDownList), the button,
// and the list dropping down in a popup window that takes neither the focus nor activation.
#include <algorithm>

#include "platform/ui/Forms.h"
#include "platform/ui/PopupPlacementInternal.h"
#include "platform/ui/StdCtrls.h"
#include "platform/win/ComboBoxInfo.h"

// The edit part of a csDropDown combo box: its keys reach the combo box first.
class TComboEdit : public TCustomEdit {
  ZELK_CLASS(TComboEdit, TCustomEdit)
public:
  TComboEdit(TCustomComboBox* ACombo) : TCustomEdit(ACombo), FCombo(ACombo) {
    FBorderStyle = bsNone;
    FTabStop = false;
    FAutoSelect = true;
  }

protected:
  void KeyDown(Word& Key, TShiftState Shift) override {
    // The combo box's KeyDown sees the key first and may set it to 0, which ends the handling.
    // What is left goes to ComboKeyDown, and a key used there is cleared so that the edit does not
    // also move its caret.
    FCombo->KeyDown(Key, Shift);
    if (Key == 0) return;
    bool handled = false;
    FCombo->ComboKeyDown(Key, Shift, handled);
    if (handled) Key = 0;
  }
  void KeyPress(Char& Key) override {
    FCombo->KeyPress(Key);
    // Enter and Esc of a dropped list close it; the edit types neither.
    if (Key == u'\r' || Key == 0x1B) Key = 0;
  }
  void KeyUp(Word& Key, TShiftState Shift) override { FCombo->KeyUp(Key, Shift); }
  void Change() override { FCombo->EditTextChanged(); }
  void DoEnter() override {
    // Focused() of the combo box counts the edit's focus as its own, so the combo box is repainted
    // when the edit is entered.
    TCustomEdit::DoEnter();
    FCombo->Invalidate();
  }
  void DefaultHandler(TMessage& Message) override {
    // The base class runs first because it sets the Result to which the flag is added.
    TCustomEdit::DefaultHandler(Message);
    // While the list is down, Enter and Esc belong to the combo box, not the form's buttons.
    if (Message.Msg == WM_GETDLGCODE && FCombo->FDropped) Message.Result |= DLGC_WANTALLKEYS;
    // Leaving the edit closes the list without taking the highlighted item. Clicking the list does
    // not lead here, since its window refuses activation.
    if (Message.Msg == WM_KILLFOCUS) FCombo->CloseList(false);
  }

private:
  TCustomComboBox* FCombo;
};

// The dropped-down list: a top-most popup; the mouse chooses, the keys stay with the combo box.
class TComboListWindow : public TCustomListBox {
  ZELK_CLASS(TComboListWindow, TCustomListBox)
public:
  TComboListWindow(TCustomComboBox* ACombo) : TCustomListBox(ACombo), FCombo(ACombo) {
    FVisible = false;
    FTabStop = false;
    FBorderStyle = bsNone;
  }

protected:
  void CreateParams(TCreateParams& Params) override {
    TCustomListBox::CreateParams(Params);
    // The style is replaced rather than extended: a popup without a parent is not clipped to the
    // form, so the list can reach beyond its edges.
    Params.Style = WS_POPUP | WS_BORDER | WS_CLIPSIBLINGS;
    Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    Params.WndParent = nullptr;
  }
  void DefaultHandler(TMessage& Message) override {
    TPoint p = MessagePos(Message);
    TRect client = GetClientRect();
    bool inside = PtInRect(&client, p) != 0;
    switch (Message.Msg) {
      // Keeps the focus and the active window where they are when the list is clicked, so the keys
      // still go to the combo box.
      case WM_MOUSEACTIVATE: Message.Result = MA_NOACTIVATE; return;
      case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK:
        // SetDroppedDown gives this window the mouse capture, so presses elsewhere in the
        // program's windows arrive here too, with a point outside the client area.
        if (!inside) {
          // A press outside the list closes it; on the combo's button it does not open it again.
          POINT sp = p;
          ::ClientToScreen(FHandle, &sp);
          FCombo->CloseList(false);
          FCombo->FButtonDown = false;
          TRect button = FCombo->ButtonRect();
          // ButtonRect is in the combo box's client coordinates, so the point goes from the list's
          // client area to the screen and from there to the combo box.
          POINT cp = sp;
          ::ScreenToClient(FCombo->GetHandle(), &cp);
          FCombo->FIgnoreNextPress = PtInRect(&button, cp) != 0;
          return;
        }
        UpdateScrollBar();
        // The item area is narrower than the client area when a scroll bar stands beside it; just
        // then can a press belong to the bar.
        if (ListRect().right < client.right && FScrollBar.MouseDown(FHandle, p)) {
          Invalidate();
          return;
        }
        // Marks that the press began in the list. Without it, releasing the button after the click
        // that dropped the list could choose an item under the mouse.
        FPressedInList = true;
        return;
      case WM_MOUSEMOVE:
        if (FScrollBar.Tracking()) {
          FScrollBar.MouseMove(p);
          Invalidate();
          return;
        }
        if (inside) {
          Integer i = ItemAtPos(p, true);
          // The highlight follows the mouse in the list alone; the combo box's own FItemIndex
          // stays as it is until CloseList accepts the choice.
          if (i >= 0 && i != FItemIndex) SetItemIndex(i);
        }
        return;
      case WM_LBUTTONUP:
        if (FScrollBar.Tracking()) {
          FScrollBar.MouseUp(p);
          // The list needs the capture for as long as it is down, to notice presses outside, so it
          // takes it again after a scroll bar drag.
          SetCapture(FHandle);
          Invalidate();
          return;
        }
        if (inside && FPressedInList && ItemAtPos(p, true) >= 0) {
          FPressedInList = false;
          // Sets the index under the mouse before closing, because CloseList reads the chosen item
          // from the list.
          SetItemIndex(ItemAtPos(p, true));
          FCombo->CloseList(true);
          return;
        }
        FPressedInList = false;
        return;
      // CloseList's own ReleaseCapture also leads here, so a change of capture is not taken as a
      // reason to close.
      case WM_CAPTURECHANGED:
        return;
      case WM_CANCELMODE:
        FCombo->CloseList(false);
        return;
      default: break;
    }
    TCustomListBox::DefaultHandler(Message);
  }

public:
  bool FPressedInList = false;

private:
  TCustomComboBox* FCombo;
};

// ---------------------------------------------------------------------------------------------

TCustomComboBox::TCustomComboBox(TComponent* AOwner)
    : TCustomControl(AOwner), FItems(std::make_unique<TControlItems>([this](Integer Kind, Integer Index) { ItemsChanged(Kind, Index); })) {
  FControlStyle = TControlStyle{csCaptureMouse, csSetCaption, csDoubleClicks, csFixedHeight};
  FWidth = 145;
  FHeight = 21;
  FTabStop = true;
  FColor = clWindow;
  FBrush->SetColor(FColor);
  // The edit and the list exist for every style, and SetStyle merely shows or hides the edit. Code
  // that uses FEdit therefore checks the style and not the pointer. Both get this combo box as
  // their owner; the destructor deletes neither itself.
  FEdit = new TComboEdit(this);
  FEdit->SetParent(this);
  FList = new TComboListWindow(this);
  PlaceEdit();
}

TCustomComboBox::~TCustomComboBox() = default;

void TCustomComboBox::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomComboBox::CreateWnd() {
  TCustomControl::CreateWnd();
  // The sunken edge makes the client area smaller than the control, so the edit is placed again
  // once the window exists.
  PlaceEdit();
}

TCustomEdit* TCustomComboBox::GetEditControl() const { return FStyle == csDropDown ? FEdit : nullptr; }
TWinControl* TCustomComboBox::GetListWindow() const { return FList; }

void TCustomComboBox::SetStyle(TComboBoxStyle Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  FEdit->SetVisible(Value == csDropDown || Value == csSimple);
  PlaceEdit();
  Invalidate();
}

TRect TCustomComboBox::ButtonRect() {
  TRect r = GetClientRect();
  // The button is as wide as a vertical scroll bar. In a client area narrower than that its left
  // side stops at 0, and the button takes the whole width.
  return TRect{std::max<LONG>(0, r.right - GetSystemMetrics(SM_CXVSCROLL)), 0, r.right, r.bottom};
}

void TCustomComboBox::PlaceEdit() {
  if (!FEdit) return;
  FEdit->SetVisible(FStyle == csDropDown || FStyle == csSimple);
  TRect r = GetClientRect();
  TRect b = ButtonRect();
  // Leaves one pixel free around the edit: with a client area of 141 by 17 and a button 17 wide,
  // the button starts at 124 and the edit gets 122 by 15 at 1, 1.
  FEdit->SetBounds(1, 1, std::max<LONG>(0, b.left - 2), std::max<LONG>(0, r.bottom - 2));
}

void TCustomComboBox::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  // The base class sets the new size first, since PlaceEdit reads the client area.
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  PlaceEdit();
}

void TCustomComboBox::SetItemHeight(Integer Value) {
  if (Value > 0) FItemHeight = Value;
}

// Index -1 is the selection field: the box takes its height plus the frame around it. Any other
// index is the height of the list's items. Heights of 1 .. 255 pixels are taken.
void TCustomComboBox::SetItemHeightMessage(TMessage& Message) {
  auto index = static_cast<Integer>(Message.WParam);
  auto height = static_cast<Integer>(Message.LParam);
  if (index < -1 || height < 1 || height > 255) {
    Message.Result = CB_ERR;
    return;
  }
  if (index == -1)
    SetHeight(height + SelectionFieldFrame);
  else
    SetItemHeight(height);
  Message.Result = 0;
}

void TCustomComboBox::SetMaxLength(Integer Value) {
  FMaxLength = std::max(0, Value);
  FEdit->SetMaxLength(FMaxLength);
}

// The selection belongs to the edit, so the styles that do not use it for their text read 0 here
// and ignore what is set.
Integer TCustomComboBox::GetSelStart() { return FStyle == csDropDown ? FEdit->GetSelStart() : 0; }
void TCustomComboBox::SetSelStart(Integer Value) {
  if (FStyle == csDropDown) FEdit->SetSelStart(Value);
}
Integer TCustomComboBox::GetSelLength() { return FStyle == csDropDown ? FEdit->GetSelLength() : 0; }
void TCustomComboBox::SetSelLength(Integer Value) {
  if (FStyle == csDropDown) FEdit->SetSelLength(Value);
}
void TCustomComboBox::SelectAll() {
  if (FStyle == csDropDown) FEdit->SelectAll();
}

void TCustomComboBox::Clear() {
  // Emptying the items resets FItemIndex through ItemsChanged; the text is kept separately and has
  // to be cleared as well.
  FItems->Clear();
  SetDisplayText(String());
}

bool TCustomComboBox::Focused() {
  HWND f = GetFocus();
  // The focus may be on the combo box or on its edit. The checks before each comparison keep a
  // missing window from being compared or asked for its handle.
  return f && ((FHandle && f == FHandle) || (FEdit->HandleAllocated() && f == FEdit->GetHandle()));
}

void TCustomComboBox::SetFocus() {
  if (FStyle == csDropDown && FEdit->GetVisible()) {
    FEdit->SetFocus();
    return;
  }
  TCustomControl::SetFocus();
}

// ---- items and text

void TCustomComboBox::ItemsChanged(Integer Kind, Integer Index) {
  switch (Kind) {
    case TControlItems::icInserted:
      // Keeps the index on the same item. With item 2 selected, an insertion at 2 or before moves
      // it to 3, a deletion before it moves it to 1, and deleting item 2 itself leaves nothing
      // selected.
      if (FItemIndex >= Index) ++FItemIndex;
      break;
    case TControlItems::icDeleted:
      if (FItemIndex == Index) FItemIndex = -1;
      else if (FItemIndex > Index) --FItemIndex;
      break;
    case TControlItems::icCleared: FItemIndex = -1; break;
    default: break;
  }
  // Catches the other kinds of change, such as an assignment that leaves fewer items than the
  // index needs.
  if (FItemIndex >= FItems->GetCount()) FItemIndex = -1;
  Invalidate();
}

void TCustomComboBox::SetDisplayText(const String& Value) {
  FText = Value;
  if (FStyle == csDropDown) {
    // Keeps EditTextChanged from treating this as typing. It would send CBN_EDITCHANGE and look
    // the index up by text, which for two equal items could replace the index just set by that of
    // the other one.
    FSettingText = true;
    FEdit->SetText(Value);
    FSettingText = false;
    if (FEdit->Focused()) FEdit->SelectAll();
  }
  Invalidate();
}

void TCustomComboBox::SetItemIndex(Integer Value) {
  // An index out of range means no selection and an empty text. No notification is sent from here;
  // UserSelect adds it for choices made by the user.
  if (Value < -1 || Value >= FItems->GetCount()) Value = -1;
  FItemIndex = Value;
  SetDisplayText(Value >= 0 ? FItems->GetStrings(Value) : String());
}

void TCustomComboBox::EditTextChanged() {
  if (FSettingText) return;
  FText = FEdit->GetText();
  // Typed text that equals an item selects it; other text leaves the index at -1 while FText keeps
  // what was typed.
  FItemIndex = FItems->IndexOf(FText);
  SendNotify(CBN_EDITCHANGE);
  // With a window, the notification comes back from the parent as CN_COMMAND and CNCommand calls
  // Change. Without one there is no such round trip, so Change is called directly.
  if (!FHandle) Change();
}

void TCustomComboBox::UserSelect(Integer Index) {
  // Must come before the clamp, whose upper bound would be -1 for an empty list.
  if (FItems->GetCount() == 0) return;
  // Lets the key handling pass indexes beyond either end: with 5 items, 3 + 7 becomes 4 and 0 - 1
  // becomes 0.
  Index = std::clamp(Index, 0, FItems->GetCount() - 1);
  // Choosing what is already shown sends no notification, for instance when Up is pressed on the
  // first item.
  if (Index == FItemIndex && GetText() == FItems->GetStrings(Index)) return;
  SetItemIndex(Index);
  // CNCommand answers the reflected CBN_SELCHANGE with the same Click and Select that are called
  // directly when there is no window.
  if (FHandle) SendNotify(CBN_SELCHANGE);
  else {
    Click();
    Select();
  }
}

void TCustomComboBox::Change() {
  if (OnChange) OnChange(this);
}

void TCustomComboBox::Select() {
  // OnChange stands in when OnSelect has no handler; Select does not fire both.
  if (OnSelect) OnSelect(this);
  else Change();
}

void TCustomComboBox::DropDown() {
  if (OnDropDown) OnDropDown(this);
}

void TCustomComboBox::CloseUp() {
  if (OnCloseUp) OnCloseUp(this);
}

void TCustomComboBox::CNCommand(TMessage& Message) {
  switch (HIWORD(Message.WParam)) {
    case CBN_SELCHANGE:
      Click();
      Select();
      break;
    case CBN_EDITCHANGE: Change(); break;
    case CBN_DROPDOWN: DropDown(); break;
    case CBN_CLOSEUP: CloseUp(); break;
  }
}

// ---- the list

bool TCustomComboBox::GetDroppedDown() const { return FDropped; }

void TCustomComboBox::SetDroppedDown(bool Value) {
  if (Value == FDropped) return;
  if (!Value) {
    CloseList(false);
    return;
  }
  if (!GetShowing()) return;
  // The notification goes out before the items are copied and counted, so that a handler can still
  // fill them for this drop.
  if (FHandle) SendNotify(CBN_DROPDOWN);
  else DropDown();
  FList->GetItems()->Assign(FItems.get());
  FList->GetFont()->Assign(GetFont());
  FList->SetItemIndex(FItemIndex);
  Integer h = FList->GetItemHeight();
  // An empty list still shows one row, and FDropDownCount limits a long one. With 30 items, a
  // limit of 8 and rows of 16 pixels, the rows take 128 pixels, to which the upper and lower
  // border are added.
  Integer rows = std::clamp(FItems->GetCount(), 1, std::max(1, FDropDownCount));
  Integer height = rows * h + 2 * GetSystemMetrics(SM_CYBORDER);
  TRect bounds;
  GetWindowRect(GetHandle(), &bounds);
  // The list is never narrower than the combo box: at 145 pixels, an FDroppedWidth of 200 widens
  // it and one of 100 has no effect.
  Integer width = std::max<Integer>(bounds.right - bounds.left, FDroppedWidth);
  const TRect place = PopupPlacement(bounds, width, height, false);
  FList->SetBounds(place.left, place.top, width, height);
  FList->HandleNeeded();
  SetWindowPos(FList->GetHandle(), HWND_TOPMOST, place.left, place.top, width, height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  FList->SetVisible(true);
  FList->SetItemIndex(FItemIndex);
  FDropped = true;
  FList->FPressedInList = false;
  // From here on the list gets the mouse, also outside its window, which is how a press elsewhere
  // closes it.
  SetCapture(FList->GetHandle());
  Invalidate();
}

void TCustomComboBox::CloseList(bool Accept) {
  if (!FDropped) return;
  // Cleared before anything else, because releasing the capture, hiding the window or a handler
  // can lead back to CloseList, which then returns at once.
  FDropped = false;
  // Read before the notifications below, whose handlers may change the items or the list.
  Integer chosen = FList->GetItemIndex();
  if (FList->HandleAllocated()) {
    if (GetCapture() == FList->GetHandle()) ReleaseCapture();
    ShowWindow(FList->GetHandle(), SW_HIDE);
  }
  FList->SetVisible(false);
  Invalidate();
  // The choice is made before the list's closing is reported, so a handler of OnCloseUp already
  // finds the new item. A list closed without accepting leaves the combo box's index alone.
  if (Accept && chosen >= 0) UserSelect(chosen);
  if (FHandle) SendNotify(CBN_CLOSEUP);
  else CloseUp();
}

// ---- keys and mouse

void TCustomComboBox::ComboKeyDown(UINT Key, TShiftState Shift, bool& Handled) {
  // Assumes that the key is used; the paths that leave it to the caller set this back to false.
  Handled = true;
  bool alt = Shift.Contains(ssAlt);
  if (Key == VK_F4 || (alt && (Key == VK_DOWN || Key == VK_UP))) {
    SetDroppedDown(!FDropped);
    return;
  }
  Integer count = FItems->GetCount();
  // A page is one row less than the list shows, so one row stays in view: 7 for a drop-down count
  // of 8.
  Integer page = std::max(1, FDropDownCount - 1);
  if (FDropped) {
    // While the list is down, the arrow and page keys move its highlight and send no selection
    // notice. Enter then takes the highlighted item, and Esc leaves the old one.
    Integer cur = FList->GetItemIndex();
    switch (Key) {
      case VK_UP: FList->SetItemIndex(std::max(0, cur - 1)); return;
      case VK_DOWN: FList->SetItemIndex(std::min(count - 1, cur + 1)); return;
      case VK_PRIOR: FList->SetItemIndex(std::max(0, cur - page)); return;
      case VK_NEXT: FList->SetItemIndex(std::min(count - 1, cur + page)); return;
      // With an edit, Home and End belong to the caret, so they move through the items just for
      // csDropDownList.
      case VK_HOME: if (FStyle == csDropDownList) { FList->SetItemIndex(0); return; } break;
      case VK_END: if (FStyle == csDropDownList) { FList->SetItemIndex(count - 1); return; } break;
      case VK_RETURN: CloseList(true); return;
      case VK_ESCAPE: CloseList(false); return;
      default: break;
    }
    Handled = false;
    return;
  }
  if (count == 0) {
    Handled = false;
    return;
  }
  switch (Key) {
    // With nothing selected, both Up and Down choose the first item; at either end UserSelect's
    // clamp holds the index.
    case VK_UP: UserSelect(FItemIndex < 0 ? 0 : FItemIndex - 1); return;
    case VK_DOWN: UserSelect(FItemIndex + 1); return;
    case VK_PRIOR: UserSelect(FItemIndex - page); return;
    case VK_NEXT: UserSelect(FItemIndex + page); return;
    case VK_HOME: if (FStyle == csDropDownList) { UserSelect(0); return; } break;
    case VK_END: if (FStyle == csDropDownList) { UserSelect(count - 1); return; } break;
    default: break;
  }
  Handled = false;
}

void TCustomComboBox::ComboChar(Char Key) {
  // Control characters and the space do not search, and with an edit the characters are text to be
  // typed.
  if (FStyle != csDropDownList || Key <= u' ') return;
  Integer n = FItems->GetCount();
  Integer cur = FDropped ? FList->GetItemIndex() : FItemIndex;
  for (Integer k = 1; k <= n; ++k) {
    // The search starts after the current item and wraps round to end on it: with 5 items and item
    // 3 current, it looks at 4, 0, 1, 2, 3. Typing a letter again thus steps through the items
    // that begin with it, in either case.
    Integer i = (std::max(cur, -1) + k) % n;
    String s = FItems->GetStrings(i);
    if (!s.empty() && CharUpper(s[0]) == CharUpper(Key)) {
      if (FDropped) FList->SetItemIndex(i);
      else UserSelect(i);
      return;
    }
  }
}

void TCustomComboBox::ComboMouse(TMessage& Message) {
  if (Message.Msg != WM_LBUTTONDOWN && Message.Msg != WM_LBUTTONDBLCLK) return;
  if (FIgnoreNextPress) {
    FIgnoreNextPress = false;
    return;
  }
  // The focus is taken before the list drops, because on the way to the edit it leaves the combo
  // box again, and WM_KILLFOCUS closes a list that is down.
  if (CanFocus() && !Focused()) SetFocus();
  TRect button = ButtonRect();
  // A csDropDownList opens from a press anywhere on it; with an edit just the button does so.
  if (FStyle == csDropDownList || PtInRect(&button, MessagePos(Message))) SetDroppedDown(!FDropped);
}

void TCustomComboBox::Paint() {
  HDC dc = GetCanvas()->GetHandle();
  TRect r = GetClientRect();
  TRect button = ButtonRect();
  ControlPaint::FillColor(dc, TRect{0, 0, button.left, r.bottom}, GetEnabled() ? GetColor() : clBtnFace);
  DrawFrameControl(dc, &button, DFC_SCROLL,
                   DFCS_SCROLLCOMBOBOX | (FDropped ? DFCS_PUSHED | DFCS_FLAT : 0) | (GetEnabled() ? 0 : DFCS_INACTIVE));
  // The other styles leave the text to the edit child, so the background and the button are
  // enough.
  if (FStyle != csDropDownList) return;
  TRect text{1, 1, button.left - 1, r.bottom - 1};
  // While the list is down the highlight is shown there, and the field is drawn without it.
  bool focused = Focused() && !FDropped;
  if (focused) ControlPaint::FillColor(dc, text, clHighlight);
  String shown = FItemIndex >= 0 ? FItems->GetStrings(FItemIndex) : FText;
  if (OnDrawItem && FStyle == csOwnerDrawFixed && FItemIndex >= 0) {
    TOwnerDrawState state{odComboBoxEdit};
    if (focused) state += TOwnerDrawState{odSelected, odFocused};
    OnDrawItem(this, FItemIndex, text, state);
  } else {
    TRect tr{text.left + 2, text.top, text.right, text.bottom};
    ControlPaint::TSelectFont sel(dc, GetFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, !GetEnabled() ? GetSysColor(COLOR_GRAYTEXT) : focused ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                                                            : ColorToRGB(GetFont()->GetColor()));
    DrawText(dc, shown.c_str(), static_cast<int>(shown.size()), &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  if (focused) DrawFocusRect(dc, &text);
}

namespace {

// CB_GETCOMBOBOXINFO: the combo box and its edit field (csDropDown only).
LRESULT FillComboBoxInfo(TCustomComboBox* Combo, COMBOBOXINFO* Info) {
  // The size is checked before a field is written, as it tells whether the caller passed a
  // structure of the expected layout.
  if (!Info || !IsComboBoxInfoSize(Info->cbSize)) return FALSE;
  Info->hwndCombo = Combo->GetHandle();
  TCustomEdit* edit = Combo->GetEditControl();
  Info->hwndItem = edit ? edit->GetHandle() : nullptr;
  if (edit) Info->rcItem = edit->GetBoundsRect();
  return TRUE;
}

}  // namespace

void TCustomComboBox::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CN_COMMAND: CNCommand(Message); return;
    case CM_CANCELMODE: case WM_CANCELMODE:
      // A press on the combo box itself or in its list is its own business.
      if (auto* sender = reinterpret_cast<TControl*>(Message.LParam);
          Message.Msg == WM_CANCELMODE || (sender != this && sender != FList && sender != FEdit))
        CloseList(false);
      inherited::Dispatch(Message);
      return;
    case CM_ENABLEDCHANGED:
      FEdit->SetEnabled(GetEnabled());
      inherited::Dispatch(Message);
      return;
    case CM_COLORCHANGED:
      // The edit part shows the combo box's colour, as the combo box paints its edit.
      FEdit->SetColor(GetColor());
      inherited::Dispatch(Message);
      return;
    case WM_SIZE:
      inherited::Dispatch(Message);
      PlaceEdit();
      return;
    case CB_GETCOMBOBOXINFO: Message.Result = FillComboBoxInfo(this, reinterpret_cast<COMBOBOXINFO*>(Message.LParam)); return;
    default: inherited::Dispatch(Message); return;
  }
}

void TCustomComboBox::DefaultHandler(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE:
      // Arrows and characters are wanted at all times; with the list down the combo box also
      // claims Enter and Esc, which the form's buttons would otherwise take.
      Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | (FDropped ? DLGC_WANTALLKEYS : 0);
      return;
    case WM_GETTEXT: case WM_GETTEXTLENGTH:
      if (FStyle == csDropDown) {
        // With an edit the text is read from the edit itself, so the caller gets what it shows.
        Message.Result = FEdit->Perform(Message.Msg, Message.WParam, Message.LParam);
        return;
      }
      TControl::DefaultHandler(Message);
      return;
    case WM_SETTEXT: {
      auto* s = reinterpret_cast<const Char*>(Message.LParam);
      String text = s ? String(s) : String();
      // A csDropDownList can show just the text of an item; text that matches none clears both the
      // index and the shown text.
      if (FStyle == csDropDownList) {
        Integer i = FItems->IndexOf(text);
        FItemIndex = i;
        FText = i >= 0 ? FItems->GetStrings(i) : String();
      } else {
        FItemIndex = FItems->IndexOf(text);
        SetDisplayText(text);
      }
      Invalidate();
      Message.Result = TRUE;
      return;
    }
    case WM_KEYDOWN: {
      bool handled = false;
      ComboKeyDown(static_cast<UINT>(Message.WParam), KeyDataToShiftState(Message.LParam), handled);
      return;
    }
    case WM_SYSKEYDOWN: {
      bool handled = false;
      ComboKeyDown(static_cast<UINT>(Message.WParam), KeyDataToShiftState(Message.LParam) + ssAlt, handled);
      // A combination that ComboKeyDown does not use goes on to the base class, whereas WM_KEYDOWN
      // ends here in either case.
      if (!handled) inherited::DefaultHandler(Message);
      return;
    }
    case WM_CHAR: ComboChar(static_cast<Char>(Message.WParam)); return;
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: ComboMouse(Message); return;
    case WM_SETFOCUS:
      // Focus that arrives at the combo box's own window is passed on to the edit, where typing
      // takes place.
      if (FStyle == csDropDown && FEdit->GetVisible() && FEdit->HandleAllocated()) ::SetFocus(FEdit->GetHandle());
      Invalidate();
      return;
    case WM_KILLFOCUS:
      CloseList(false);
      Invalidate();
      return;
    case CB_GETCOUNT: Message.Result = FItems->GetCount(); return;
    case CB_GETCURSEL: Message.Result = FItemIndex; return;
    case CB_SETCURSEL:
      SetItemIndex(static_cast<Integer>(Message.WParam));
      // An invalid index has become -1 by now, which is also the value of CB_ERR, so the caller
      // sees the failure.
      Message.Result = FItemIndex;
      return;
    case CB_SHOWDROPDOWN: SetDroppedDown(Message.WParam != 0); Message.Result = TRUE; return;
    case CB_GETDROPPEDSTATE: Message.Result = FDropped ? 1 : 0; return;
    case CB_GETLBTEXTLEN: case CB_GETLBTEXT: {
      auto i = static_cast<Integer>(Message.WParam);
      if (i < 0 || i >= FItems->GetCount()) {
        Message.Result = CB_ERR;
        return;
      }
      String s = FItems->GetStrings(i);
      // The message carries no buffer size, so the caller must provide room for the terminator as
      // well. CB_GETLBTEXTLEN does not count it: an item of 5 characters needs a buffer of 6.
      if (Message.Msg == CB_GETLBTEXT && Message.LParam)
        std::copy(s.c_str(), s.c_str() + s.size() + 1, reinterpret_cast<Char*>(Message.LParam));
      Message.Result = static_cast<LRESULT>(s.size());
      return;
    }
    case CB_SETITEMHEIGHT: SetItemHeightMessage(Message); return;
    case CB_GETITEMHEIGHT:
      // Undoes the addition in SetItemHeightMessage, so a height set for index -1 is read back
      // unchanged.
      Message.Result = static_cast<Integer>(Message.WParam) == -1 ? GetHeight() - SelectionFieldFrame
                                                                 : FList->GetItemHeight();
      return;
    case CB_SETDROPPEDWIDTH: case CB_GETDROPPEDWIDTH:
      if (Message.Msg == CB_SETDROPPEDWIDTH) FDroppedWidth = std::max(0, static_cast<Integer>(Message.WParam));
      // Both messages answer with the width in effect, which is the larger of the control's width
      // and the one that was set.
      Message.Result = std::max(GetWidth(), FDroppedWidth);
      return;
    case CB_GETEDITSEL:
      Message.Result = FStyle == csDropDown ? FEdit->Perform(EM_GETSEL, Message.WParam, Message.LParam) : 0;
      return;
    case CB_SETEDITSEL:
      // The start is in the low word and the end in the high word. Both are read as signed 16-bit
      // numbers, so 0xFFFF becomes -1; a start of 0 with an end of -1 selects the whole text.
      if (FStyle == csDropDown)
        FEdit->Perform(EM_SETSEL, static_cast<WPARAM>(static_cast<SHORT>(LOWORD(Message.LParam))),
                       static_cast<SHORT>(HIWORD(Message.LParam)));
      Message.Result = TRUE;
      return;
    case CB_LIMITTEXT: SetMaxLength(static_cast<Integer>(Message.WParam)); Message.Result = TRUE; return;
    default: break;
  }
  inherited::DefaultHandler(Message);
}
