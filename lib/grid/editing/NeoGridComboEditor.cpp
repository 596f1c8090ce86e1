// TGridCombo, the grid's combo editor, and the grid's side of it: making EditCombo, the steps of
// edComboEdit and edComboList (editing/NeoGridEditorRegistry.h) that load and show it and write
// its value back, and the combo item operations.
#include "lib/grid/editing/NeoGridComboEditor.h"

#include <algorithm>
#include <cstdint>

#include "lib/grid/core/NeoGridEditors.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/editing/NeoGridEditorRegistry.h"
#include "lib/grid/editing/NeoGridEditorWalk.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/grid/core/NeoStringGridUnitInternal.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/win/WinUser.h"

namespace {

// The four arrow codes are consecutive (VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN), so one range covers
// them. Home and End lie between the page keys and the arrows and are left out on purpose of the
// test.
bool IsArrowOrPageKey(Word Key) {
  return Key == VK_PRIOR || Key == VK_NEXT || (Key >= VK_LEFT && Key <= VK_DOWN);
}

// The keys whose grid OnKeyDown the combo does not fire.
bool IsGridNavigationKey(Word Key) {
  // Home and End are not in this set, so the grid's OnKeyDown still fires for them.
  return Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE || IsArrowOrPageKey(Key);
}

// The looks that show the combo flat and etched.
bool FlatLook(TGridLook Look) {
  switch (Look) {
    case glSoft: case glNeo: case glXP: case glListView: case glVista: case glWin7: case glOffice2007: return true;
    default: return false;
  }
}

// The edit field of a combo as high as a cell of height H leaves it.
void ComboFieldHeight(TWinControl* Combo, Integer H) {
  // An item index of -1 addresses the selection field instead of the list items. The 6 pixels
  // taken off leave room for the frame around it: a cell 22 high gives a field of 16.
  SendMessage(Combo->GetHandle(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), H - 6);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TGridCombo
// ---------------------------------------------------------------------------------------------
TGridCombo::TGridCombo(TComponent* AOwner) : TGridEditorControl(AOwner) {
  SetButtonWidth(16);
  // The edit field is a control of its own here: its focus and its special keys are the combo's.
  if (TCustomEdit* edit = GetEditControl()) {
    // The old procedure is kept because EditWindowProc passes on to it whatever it does not answer
    // itself. The lambda holds this, so it may run only while the combo lives.
    FEditWndProc = edit->WindowProc;
    edit->WindowProc = [this](TMessage& Message) { EditWindowProc(Message); };
  }
}

// An edComboEdit combo counts as a list while its list is open, so the answer can change in the
// middle of a key once the list is closed. Callers that need the earlier answer keep it in a
// local.
bool TGridCombo::ListMode() const { return GetStyle() == csDropDownList || GetDroppedDown(); }

void TGridCombo::SizeDropDownWidth() {
  if (TNeoStringGrid* grid = GetGrid()) SizeComboDropDownWidth(this, grid->GetCanvas());
}

void TGridCombo::EditWindowProc(TMessage& Message) {
  switch (Message.Msg) {
    case CM_WANTSPECIALKEY:
      // The edit field asks the combo which special keys it wants; a nonzero answer is final,
      // otherwise the field decides for itself.
      Message.Result = Perform(CM_WANTSPECIALKEY, Message.WParam, Message.LParam);
      if (Message.Result) return;
      break;
    case WM_CHAR: {
      // The index is compared around the field's own handling, so the change events carry the text
      // with the new character in it, and a character that leaves the item as it was fires none.
      const Integer before = GetItemIndex();
      FEditWndProc(Message);
      if (GetItemIndex() != before) FireComboChange(GetItemIndex(), GetText());
      return;
    }
    case WM_SETFOCUS:
      // The field handles the focus first, since its own handling may set a selection that
      // FocusCaret then has to replace.
      FEditWndProc(Message);
      FocusCaret();
      return;
    case WM_KILLFOCUS:
      FEditWndProc(Message);
      // WParam of WM_KILLFOCUS is the window that receives the focus, or null when there is none,
      // which FocusLeft counts as outside.
      FocusLeft(reinterpret_cast<HWND>(Message.WParam));
      return;
    default: break;
  }
  FEditWndProc(Message);
}

// The focus went to Window: when that is outside the combo, the typed text is remembered (the
// window of a hidden combo loses the focus without the combo being exited).
void TGridCombo::FocusLeft(HWND Window) {
  TCustomEdit* edit = GetEditControl();
  // HandleAllocated is asked before GetHandle so that a mere comparison does not create a window.
  // Focus moving between the combo and its own edit field is not a departure.
  const bool inside = Window && ((HandleAllocated() && Window == GetHandle()) ||
                                 (edit && edit->HandleAllocated() && Window == edit->GetHandle()));
  if (!inside) RememberText();
}

// Works only with the grid's LookupHistory on. An empty text or one already among the items adds
// nothing, so the calls from FocusLeft and DoExit for the same departure leave a single entry.
void TGridCombo::RememberText() {
  TNeoStringGrid* grid = GetGrid();
  if (!grid || !grid->GetLookupHistory()) return;
  const String text = GetText();
  if (!text.empty() && GetItems()->IndexOf(text) < 0) GetItems()->Add(text);
}

void TGridCombo::Dispatch(TMessage& Message) {
  // Without a grid the combo behaves as a plain control; the branches below may therefore rely on
  // one.
  TNeoStringGrid* grid = GetGrid();
  if (!grid) {
    TGridEditorControl::Dispatch(Message);
    return;
  }
  switch (Message.Msg) {
    case WM_MOUSEWHEEL: WheelStep(Message); return;
    case WM_CHAR: {
      // The item a typed character picks in the list style: its change events.
      const Integer before = GetItemIndex();
      inherited::Dispatch(Message);
      if (GetItemIndex() != before) FireComboChange(GetItemIndex(), GetText());
      return;
    }
    case WM_SETFOCUS:
      inherited::Dispatch(Message);
      FocusCaret();
      return;
    case WM_KILLFOCUS:
      inherited::Dispatch(Message);
      FocusLeft(reinterpret_cast<HWND>(Message.WParam));
      return;
    default: TGridEditorControl::Dispatch(Message); return;
  }
}

// Places the caret in two steps: without EditSelectAll it goes to the end of the text, and after a
// mouse click that opened the edit it then moves to the character under the pointer.
void TGridCombo::FocusCaret() {
  TNeoStringGrid* grid = GetGrid();
  TCustomEdit* edit = GetEditControl();
  if (!grid || !edit) return;
  if (!grid->GetNavigation()->GetEditSelectAll()) {
    SetSelStart(static_cast<Integer>(GetText().size()));
    SetSelLength(1);
  }
  // The flag is cleared only after the caret has been set from the pointer; each early return from
  // here on leaves it as it was.
  if (!grid->GetLButFlg() || !HandleAllocated() || !edit->HandleAllocated()) return;
  POINT p{0, 0};
  GetCursorPos(&p);
  POINT inCombo = p;
  ::ScreenToClient(GetHandle(), &inCombo);
  // The pointer may have left the combo by the time the focus arrives; the caret then stays where
  // the first step put it.
  if (inCombo.x < 0 || inCombo.x > GetWidth() || inCombo.y < 0 || inCombo.y > GetHeight()) return;
  POINT inEdit = p;
  ::ScreenToClient(edit->GetHandle(), &inEdit);
  // The answer packs the character index in the low word and the line in the high word, hence
  // LOWORD below; -1 means no character was found.
  const LRESULT at = SendMessage(edit->GetHandle(), EM_CHARFROMPOS, 0, MAKELPARAM(inEdit.x, inEdit.y));
  if (at == -1) return;
  SetSelStart(LOWORD(at));
  SetSelLength(0);
  grid->SetLButFlg(false);
}

// ---- keys

void TGridCombo::KeyDown(Word& Key, TShiftState Shift) {
  // Decides whether a key belongs to the combo or ends the edit. Keys of the combo go to the
  // inherited handler; the others pass through the chain of EscapeKey, ValidateKey, TabKey and
  // ListModeKey, and what none of them finishes ends in the grid's DoneInplaceEdit.
  TNeoStringGrid* grid = GetGrid();
  if (!grid) {
    inherited::KeyDown(Key, Shift);
    return;
  }
  if (!IsGridNavigationKey(Key)) TGridEditorWalk::FireGridKeyDown(grid, Key, Shift);
  Forced = false;
  const bool list = ListMode();
  // In list mode Up, Down, Page Up, Page Down and End stay with the list and Left and Right leave
  // the cell. In edit mode it is the reverse, because Left and Right move the caret there.
  bool navigation = list ? (Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_LEFT || Key == VK_RIGHT)
                         : (Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_PRIOR ||
                            Key == VK_NEXT || Key == VK_END || Key == VK_UP || Key == VK_DOWN);
  // DoChange completes the text only with WorkMode set. Without this exception Backspace and
  // Delete would have the removed tail filled in again on the key's release.
  WorkMode = Key != VK_BACK && Key != VK_DELETE;
  // This test precedes the one for Alt+Down, so Alt+Down reaches the combo only with
  // ComboGetUpDown on or the list already open.
  if ((Key == VK_UP || Key == VK_DOWN) && !grid->GetNavigation()->GetComboGetUpDown() && !GetDroppedDown()) {
    HandUpDownToGrid(Key, Shift);
    return;
  }
  // Alt+Down is the usual key to open or close the list and so must not end the edit.
  if (Key == VK_DOWN && Shift.Contains(ssAlt)) navigation = false;
  if (!navigation) {
    inherited::KeyDown(Key, Shift);
    return;
  }
  // The open list shows its highlighted item as the choice, as a native list selects while it is
  // open: the key decides about that item.
  if (Key != VK_ESCAPE && GetDroppedDown())
    if (auto* shown = dynamic_cast<TCustomListBox*>(GetListWindow()); shown && shown->GetItemIndex() >= 0)
      SetItemIndex(shown->GetItemIndex());
  // Set before the chain runs, because its handlers work with the grid's new cell text, both to
  // refill the combo after a refusal and to write the cell.
  grid->St().FNewCellText = GetText();
  // The order matters: Esc comes first so that an abandoned text is never validated, and Enter, Up
  // and Down are validated before anything is hidden. True means the key is finished. False can
  // still follow real work: an accepted Enter has been committed by ValidateKey, and in list mode
  // ListModeKey has hidden the editor as well.
  if (EscapeKey(Key) || ValidateKey(Key) || TabKey(Key, Shift) || ListModeKey(Key, Shift)) return;
  FAdvance = true;
  grid->DoneInplaceEdit(Key, Shift);
  // The grid has dealt with the key, so the inherited handler below must not act on it a second
  // time.
  Key = 0;
  // Posted rather than sent, so the next cell's editor opens only after this key has been
  // processed completely.
  if (grid->GetNavigation()->GetAdvanceOnEnter() && grid->GetNavigation()->GetAdvanceAutoEdit() &&
      grid->HandleAllocated())
    PostMessage(grid->GetHandle(), NeoGridShared().EditShow, 0, 0);
  inherited::KeyDown(Key, Shift);
}

// The grid moves for the key; the combo's text went into the cell it left, and neither the new
// cell nor a second move takes anything from this key.
void TGridCombo::HandUpDownToGrid(Word& Key, TShiftState Shift) {
  TNeoStringGrid* grid = GetGrid();
  // Hidden before the move, while the grid's current cell is still the one the text belongs to.
  grid->HideInplaceEdit();
  {
    TNavigation* nav = grid->GetNavigation();
    // AlwaysEdit is off only while the grid takes the focus. The end of the block restores it,
    // also after an exception, so the move in EditorKeyDown runs under the grid's real setting.
    const bool alwaysEdit = nav->GetAlwaysEdit();
    nav->SetAlwaysEdit(false);
    const auto restore = ScopeExit([&] { nav->SetAlwaysEdit(alwaysEdit); });
    if (grid->CanFocus()) grid->SetFocus();
  }
  grid->St().EditorKeyDown(Key, Shift);
  Key = 0;
}

bool TGridCombo::EscapeKey(Word& Key) {
  if (Key != VK_ESCAPE) return false;
  // Copied before the focus goes back, since the grid caches the cell's text anew when it is
  // entered. The combo gets the old text before it is hidden, so anything read from it from then
  // on is the old value.
  const String cached = GetGrid()->St().GetCellCache();
  SetText(cached);
  if (GetItems()->IndexOf(cached) >= 0) SelectItem(cached);
  FProtocol.HideAndFocusGrid();
  return true;
}

// Commits the text for Enter, Up and Down. True is returned only for a refused value, with the
// combo refilled and still open for editing; an accepted value returns false so that KeyDown goes
// on to end the edit.
bool TGridCombo::ValidateKey(Word& Key) {
  if (Key != VK_RETURN && Key != VK_UP && Key != VK_DOWN) return false;
  TNeoStringGrid* grid = GetGrid();
  if (!FProtocol.Commit(GetText())) {
    SetText(grid->St().GetNewCellText());
    // A csDropDownList combo has no edit field whose text could be selected.
    if (GetStyle() != csDropDownList) SelectAll();
    Invalidate();
    FProtocol.Refuse(Key);
    return true;
  }
  // The cell is read back because it may hold something other than the typed text after the
  // commit. Without this, TComboEditorSteps::End, which writes the combo's text, would overwrite
  // it.
  const String value = grid->GetCurrentCell();
  if (GetStyle() == csDropDownList) SelectItem(value);
  else SetText(value);
  return false;
}

// Handles Tab once the protocol claims it. A refused value consumes the key and keeps the edit; an
// accepted one ends the edit here when goTabs is set, and otherwise leaves that to the rest of
// KeyDown.
bool TGridCombo::TabKey(Word& Key, TShiftState Shift) {
  (void)Shift;
  if (Key != VK_TAB || !FProtocol.WantsTab(false)) return false;
  TNeoStringGrid* grid = GetGrid();
  // Closing the list first takes a csDropDown combo out of list mode, so ListMode below answers
  // for the style alone.
  if (GetDroppedDown()) Perform(CB_SHOWDROPDOWN, 0, 0);
  if (!FProtocol.Commit(GetText())) {
    SetText(grid->St().GetNewCellText());
    SetSelStart(static_cast<Integer>(GetText().size()));
    Invalidate();
    Key = 0;
    return true;
  }
  // Without goTabs the Tab is queued for the grid, which receives it only after the false returned
  // here has let KeyDown finish the edit.
  if (!grid->GetOptions().Contains(goTabs)) {
    if (grid->HandleAllocated()) PostMessage(grid->GetHandle(), WM_KEYDOWN, VK_TAB, 0);
    return false;
  }
  // With no item chosen in the list style, the hide and the write are skipped, so the cell does
  // not take an empty text; the grid still advances.
  if (!(GetStyle() == csDropDownList && GetItemIndex() == -1)) {
    const bool list = ListMode();
    grid->HideInplaceEdit();
    // Written after the hide, so that the committed text has the last word over what hiding the
    // editor stored.
    if (list) WriteNewCellText();
    if (grid->CanFocus()) grid->SetFocus();
  }
  Key = 0;
  grid->AdvanceAfterEdit(TGridEditorProtocol::ShiftDown());
  return true;
}

// Outside list mode End goes to the control after all, although KeyDown counts it as navigation,
// and the other keys pass through untouched. In list mode the edit is hidden and written here, and
// false is returned so that KeyDown still calls DoneInplaceEdit.
bool TGridCombo::ListModeKey(Word& Key, TShiftState Shift) {
  TNeoStringGrid* grid = GetGrid();
  if (!ListMode()) {
    if (Key == VK_END || (Key == VK_DOWN && Shift.Contains(ssAlt))) {
      inherited::KeyDown(Key, Shift);
      return true;
    }
    return false;
  }
  {
    TMouseActions* mouse = grid->GetMouseActions();
    // DirectComboClose is off while the editor is hidden and its value written, and is restored at
    // the end of the block, before the grid moves.
    const bool directClose = mouse->GetDirectComboClose();
    mouse->SetDirectComboClose(false);
    const auto restore = ScopeExit([&] { mouse->SetDirectComboClose(directClose); });
    grid->HideInplaceEdit();
    WriteNewCellText();
  }
  if (Key == VK_LEFT || Key == VK_RIGHT) {
    // GetCol and GetRow are read before any move, so the step starts at the edited cell. With
    // SkipReadOnly the grid's advance picks the target, Shift reversing a flag of the call;
    // otherwise the key is handled as if pressed on the grid.
    if (grid->GetNavigation()->GetSkipReadOnly())
      grid->AdvanceOnEnterKey(grid->GetCol(), grid->GetRow(), true, true, !Shift.Contains(ssShift), false, true);
    else
      grid->St().EditorKeyDown(Key, Shift);
  }
  // Right, for example, has moved the grid already; passed on as 0 it cannot move it again in
  // DoneInplaceEdit.
  if (IsArrowOrPageKey(Key)) Key = 0;
  return false;
}

// Uses the grid's current cell, so it must run before the grid moves. GetCol counts displayed
// columns, while the write takes the real one.
void TGridCombo::WriteNewCellText() {
  TNeoStringGrid* grid = GetGrid();
  grid->SetEditCellText(grid->RealColIndex(grid->GetCol()), grid->GetRow(), grid->St().GetNewCellText());
}

void TGridCombo::KeyUp(Word& Key, TShiftState Shift) {
  TNeoStringGrid* grid = GetGrid();
  if (!grid) {
    inherited::KeyUp(Key, Shift);
    return;
  }
  // Left and Right are not excluded here, so their release reaches the grid's OnKeyUp although
  // their press did not reach OnKeyDown.
  if (Key != VK_TAB && Key != VK_RETURN && Key != VK_ESCAPE && Key != VK_PRIOR && Key != VK_NEXT && Key != VK_UP &&
      Key != VK_DOWN)
    TGridEditorWalk::FireGridKeyUp(grid, Key, Shift);
  // Only a combo with an edit field has a caret to walk with, and Shift with an arrow is extending
  // a selection. CaretWalk sets Key to 0 when it leaves the cell.
  if (GetStyle() != csDropDownList && grid->GetNavigation()->GetCursorWalkEditor() && !Shift.Contains(ssShift))
    CaretWalk(Key);
  grid->St().SetNoAutoAdvance(false);
  if (Key != VK_RETURN) inherited::KeyUp(Key, Shift);
  // Completion waits for the release because the typed character and the caret are in place by
  // then.
  DoChange();
}

// Leaves the cell when the caret stands at the edge of the text and nothing is selected. It runs
// on the key's release, so the caret is read after the press has had its effect.
void TGridCombo::CaretWalk(Word& Key) {
  TNeoStringGrid* grid = GetGrid();
  if (GetSelLength() != 0) return;
  const Integer caret = GetSelStart();
  if (Key == VK_LEFT && caret == 0) {
    Key = 0;
    if (!TGridEditorWalk::StepOntoControlCell(grid, GetText(), -1))
      TGridEditorWalk::AdvanceFromEditor(grid, false, false);
  } else if (Key == VK_RIGHT && caret == static_cast<Integer>(GetText().size())) {
    Key = 0;
    // The step is counted from the current column past the end of a merged block: at column 2 with
    // the block's last shown column 4 it is 4 + 1 - 2 = 3, and with 2 it is 1.
    const Integer step = grid->St().BlockLastShownCol(grid->GetCol(), grid->GetRow()) + 1 - grid->GetCol();
    if (!TGridEditorWalk::StepOntoControlCell(grid, GetText(), step))
      TGridEditorWalk::AdvanceFromEditor(grid, true, true);
  }
}

// Completes the text before the caret from the combo's items or, failing those, from the grid's
// lookup items. The added tail is left selected, so the next typed character replaces it.
void TGridCombo::DoChange() {
  TNeoStringGrid* grid = GetGrid();
  if (!grid || !WorkMode || !grid->GetLookup()) return;
  const String text = GetText();
  // Only the part up to the caret counts as typed; what follows may be the tail of the last
  // completion. The clamp keeps the length within the text.
  const String prefix = text.substr(0, static_cast<std::size_t>(std::clamp<Integer>(GetSelStart(), 0, static_cast<Integer>(text.size()))));
  const bool caseSensitive = grid->GetLookupCaseSensitive();
  Integer index = TGridEditorWalk::FirstStartingWith(GetItems(), prefix, caseSensitive);
  const bool inItems = index >= 0;
  TStrings* lookup = grid->GetLookupItems();
  if (!inItems) index = TGridEditorWalk::FirstStartingWith(lookup, prefix, caseSensitive);
  if (index < 0) return;
  const String candidate = inItems ? GetItems()->GetStrings(index) : lookup->GetStrings(index);
  const String completed = TGridEditorWalk::Completed(prefix, candidate);
  // Comes before SetText, because selecting an item brings in the item's own text, which would
  // replace the completed one. A match from the lookup items has no place in the combo's list and
  // selects nothing.
  if (inItems) SetItemIndex(index);
  SetText(completed);
  // The low word is the start and the high word the end: two characters completed to six select 2
  // to 6.
  SendMessage(GetHandle(), CB_SETEDITSEL, 0, MAKELPARAM(prefix.size(), completed.size()));
  // The index refers to whichever list matched, so it is not necessarily one of the combo's items.
  ItemIdx = index;
  ItemChange = true;
}

void TGridCombo::KeyPress(Char& Key) {
  TNeoStringGrid* grid = GetGrid();
  if (!grid) {
    inherited::KeyPress(Key);
    return;
  }
  // The key-press event goes first, so its handler sees Esc, Enter and Tab before they become 0.
  // OnReturnKey likewise has to be tested before Enter is cleared.
  FProtocol.FireKeyPress(this, Key);
  if (Key == VK_ESCAPE) Key = 0;
  if (Key == VK_RETURN && OnReturnKey) OnReturnKey(this);
  if (Key == VK_RETURN || Key == VK_TAB) Key = 0;
  // The change events of an item the key picks follow in WM_CHAR, once the key has been typed.
  inherited::KeyPress(Key);
}

// Tells both grid events about the chosen item, with the real column. An index outside the items,
// such as -1 for none, gives a null object instead of a failing access.
void TGridCombo::FireComboChange(Integer Index, const String& Selection) {
  TNeoStringGrid* grid = GetGrid();
  if (!grid) return;
  const Integer col = grid->RealColIndex(grid->GetCol()), row = grid->GetRow();
  String selection = Selection;
  if (grid->OnComboChange) grid->OnComboChange(grid, col, row, Index, selection);
  if (grid->OnComboObjectChange) {
    TObject* object = Index >= 0 && Index < GetItems()->GetCount() ? GetItems()->GetObjects(Index) : nullptr;
    grid->OnComboObjectChange(grid, col, row, Index, selection, object);
  }
}

// Moves one item per message, whatever the size of the delta, and stops at either end. The events
// fire even when nothing moved: with five items and index 4, 4 < 4 fails, the index stays and the
// handlers are still called. An empty list reports -1 and an empty text.
void TGridCombo::WheelStep(TMessage& Message) {
  TNeoStringGrid* grid = GetGrid();
  const Integer index = GetItemIndex(), count = GetItems()->GetCount();
  // Towards the user (a negative delta in the high word) is the next item.
  const bool towardsUser = static_cast<std::int32_t>(static_cast<std::uint32_t>(Message.WParam)) < 0;
  if (towardsUser) {
    if (index < count - 1) SetItemIndex(index + 1);
  } else if (index > 0) {
    SetItemIndex(index - 1);
  }
  const Integer now = GetItemIndex();
  String text = now >= 0 ? GetItems()->GetStrings(now) : String();
  if (grid->OnEditChange) grid->OnEditChange(grid, grid->RealColIndex(grid->GetCol()), grid->GetRow(), text);
  FireComboChange(now, text);
  Message.Result = 0;
}

// The text is remembered here for a regular exit; FocusLeft covers the case where the window loses
// the focus without one.
void TGridCombo::DoExit() {
  RememberText();
  TGridEditorControl::DoExit();
}

void TGridCombo::Change() {
  inherited::Change();
  FProtocol.FireEditChange(GetText());
}

// ---------------------------------------------------------------------------------------------
// The grid's combo editor
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::TState::CreateComboEditor() {
  FEditCombo = new TGridCombo(Grid);
  // Hidden and disabled before it gets its parent, so the new combo neither appears in the grid
  // nor takes input until Begin shows it.
  FEditCombo->SetVisible(false);
  FEditCombo->SetEnabled(false);
  FEditCombo->SetParent(Grid);
  FEditCombo->SetIsWinXP(FIsWinXP);
  FEditCombo->SetIsVista(FIsWinVista);
}

TCustomComboBox* TNeoStringGrid::GetEditCombo() { return St().FEditCombo; }

// ---------------------------------------------------------------------------------------------
// The steps of edComboEdit and edComboList
// ---------------------------------------------------------------------------------------------
class TComboEditorSteps final : public TGridEditorSteps {
public:
  void Begin(TNeoStringGrid& Grid, const TFrame& Frame) const override;
  void End(TNeoStringGrid& Grid, Integer ACol, Integer ARow) const override;
  // The combo its field as high as the frame.
  void Place(TNeoStringGrid& Grid, TControl* AEditor, const TFrame& Frame) const override;
};

void TComboEditorSteps::Place(TNeoStringGrid& Grid, TControl* AEditor, const TFrame& Frame) const {
  PlaceInCell(Grid, AEditor, Frame);
  auto* combo = dynamic_cast<TGridCombo*>(AEditor);
  if (!combo) return;
  if (St(Grid).FEditControl != edComboList) ComboFieldHeight(combo, Frame.H);
  // The height of a combo includes its open list: item height 16, 8 rows and a frame of 22 give 16
  // * 9 + 22 = 166.
  combo->SetHeight(combo->GetItemHeight() * (combo->GetDropDownCount() + 1) + Frame.H);
  // Shown and closed, the combo is as high as its field (the show step sets it once it is shown).
  if (combo->GetVisible() && !combo->GetDroppedDown()) ComboFieldHeight(combo, Frame.H);
}

// Starts the edit in a fixed order: the application fills the items, the value is chosen, and the
// combo is placed, shown, focused and only then dropped down. The list style chooses its item
// before placing; the edit style loads its text afterwards.
void TComboEditorSteps::Begin(TNeoStringGrid& Grid, const TFrame& Frame) const {
  TGridCombo* combo = St(Grid).FEditCombo;
  if (!combo) return;
  const bool list = St(Grid).FEditControl == edComboList;
  const String text = EditText(Grid, Frame);
  bool autoSelected = false;
  if (list) {
    // Cleared before DoGetEditorProp, so only a SetComboSelection made while that call runs can
    // override the item matching the cell.
    St(Grid).FForceComboSel = false;
    combo->SetDropDownCount(Grid.GetControlLook()->GetDropDownCount());
    combo->SetBounds(Frame.R.left, Frame.R.top, 0, 0);
    combo->SetDroppedDown(false);
    combo->SetEnabled(true);
    combo->SetStyle(csDropDownList);
    Grid.DoGetEditorProp(Frame.RealCol, Frame.Row, St(Grid).FEditLink);
    // The stored text among the items, case-sensitively.
    TStringList exact;
    // Searching a copy leaves the case setting of the combo's own items alone.
    exact.Assign(combo->GetItems());
    exact.SetCaseSensitive(true);
    combo->SetItemIndex(exact.IndexOf(Grid.GetCellEx(Frame.RealCol, Frame.Row)));
    // Three outcomes: with no match and no preferred index, the edit text is searched and then,
    // with AutoComboSelect, the first item taken; with no match but a preferred index, that index
    // is used; a match stands unless the preference was forced.
    if (St(Grid).FComboIdx == -1 && combo->GetItemIndex() == -1) {
      combo->SetItemIndex(combo->GetItems()->IndexOf(text));
      if (combo->GetItemIndex() == -1 && St(Grid).FNavigation->GetAutoComboSelect()) combo->SetItemIndex(0);
      combo->Change();
      // Only noted here; the change events fire further down, once the combo is shown and focused.
      autoSelected = St(Grid).FNavigation->GetAutoComboSelect();
    } else if (combo->GetItemIndex() == -1 || St(Grid).FForceComboSel) {
      combo->SetItemIndex(St(Grid).FComboIdx);
    }
  } else {
    combo->SetDropDownCount(Grid.GetControlLook()->GetDropDownCount());
    Grid.DoGetEditorProp(Frame.RealCol, Frame.Row, St(Grid).FEditLink);
    combo->SetBounds(Frame.R.left, Frame.R.top, 0, 0);
    combo->SetEnabled(true);
    combo->SetDroppedDown(false);
    combo->SetStyle(csDropDown);
  }
  Place(Grid, combo, Frame);
  if (!list) {
    // The text is set before the preferred index is tried, so an item that matches it can make
    // GetItemIndex answer and keep the preference out.
    combo->SetText(text);
    // A preferred index outside the items selects nothing: it would clear the cell's text.
    if (St(Grid).FComboIdx >= 0 && St(Grid).FComboIdx < combo->GetItems()->GetCount() && combo->GetItemIndex() == -1)
      combo->SetItemIndex(St(Grid).FComboIdx);
    combo->SetMaxLength(St(Grid).FMaxComboLength);
  }
  // The combo must be visible and enabled before SetFocus below can give it the focus.
  combo->SetVisible(true);
  const bool flat = FlatLook(St(Grid).FLook);
  combo->SetFlat(flat);
  combo->SetEtched(flat);
  combo->SetColor(Frame.Color);
  combo->GetFont()->SetColor(Frame.FontColor);
  if (St(Grid).FNavigation->GetAutoComboDropSize()) combo->SizeDropDownWidth();
  else if (combo->GetDropWidth() > 0) combo->SetDropWidth(combo->GetDropWidth());
  combo->SetFocus();
  combo->SetDroppedDown(St(Grid).FMouseActions->GetDirectComboDrop() ||
                        Grid.GetControlLook()->GetDropDownAlwaysVisible());
  if (St(Grid).FMouseActions->GetDirectEdit() && St(Grid).FMouseActions->GetDirectComboDrop()) {
    const TGridRect sel = Grid.GetSelection();
    Grid.SelectionChanged(sel.Left, sel.Top, sel.Right, sel.Bottom);
  }
  if (autoSelected && combo->GetItems()->GetCount() > 0 && combo->GetItemIndex() >= 0)
    combo->FireComboChange(combo->GetItemIndex(), combo->GetItems()->GetStrings(combo->GetItemIndex()));
  PostStartEditChar(Grid, combo);
  if (!combo->GetDroppedDown()) ComboFieldHeight(combo, Frame.H);
  St(Grid).FEditCtrl = combo;
}

void TComboEditorSteps::End(TNeoStringGrid& Grid, Integer ACol, Integer ARow) const {
  if (!St(Grid).FEditMode || !St(Grid).FEditCombo) return;
  // Cleared before the write, so that a handler leading back here finds the edit over and the text
  // is written once.
  St(Grid).FEditMode = false;
  Grid.SetEditCellText(ACol, ARow, St(Grid).FEditCombo->GetText());
  PutAway(St(Grid).FEditCombo);
}

// One instance serves all grids: the steps hold no state, and everything that changes lives in the
// grid passed in.
const TGridEditorSteps& ComboEditorSteps() {
  static const TComboEditorSteps Steps;
  return Steps;
}

// ---------------------------------------------------------------------------------------------
// The combo item operations
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::ClearComboString() {
  if (St().FEditCombo) St().FEditCombo->GetItems()->Clear();
}

void TNeoStringGrid::AddComboString(const String& S) {
  if (St().FEditCombo) St().FEditCombo->GetItems()->Add(S);
}

void TNeoStringGrid::AddComboStringObject(const String& S, TObject* AObject) {
  if (St().FEditCombo) St().FEditCombo->GetItems()->AddObject(S, AObject);
}

// Removes the first match only; false means there is no combo or no such item.
bool TNeoStringGrid::RemoveComboString(const String& S) {
  if (!St().FEditCombo) return false;
  const Integer index = St().FEditCombo->GetItems()->IndexOf(S);
  if (index < 0) return false;
  St().FEditCombo->GetItems()->Delete(index);
  return true;
}

// Records a preference for the next edit and leaves the combo itself alone. Unlike
// SetComboSelection it does not force it, so in list mode an item matching the cell's text still
// wins. When S is not found, the earlier preference stays.
bool TNeoStringGrid::SetComboSelectionString(const String& S) {
  if (!St().FEditCombo) return false;
  const Integer index = St().FEditCombo->GetItems()->IndexOf(S);
  if (index < 0) return false;
  St().FComboIdx = index;
  return true;
}

// The index is not checked here. The force flag matters to the list style alone, and Begin clears
// it before DoGetEditorProp, so the call has to come from there to override a matching item.
void TNeoStringGrid::SetComboSelection(Integer Idx) {
  St().FComboIdx = Idx;
  St().FForceComboSel = true;
}

Integer TNeoStringGrid::GetComboCount() { return St().FEditCombo ? St().FEditCombo->GetItems()->GetCount() : 0; }

void TNeoStringGrid::SetComboIndex(Integer ACol, Integer ARow, Integer Value) {
  // The items are shared by all cells, so the grid first asks for those of this cell; this may
  // refill the combo.
  DoGetEditorProp(ACol, ARow, nullptr);
  if (!St().FEditCombo) return;
  // Read first: an index outside the items raises before the cell is touched.
  const String item = St().FEditCombo->GetItems()->GetStrings(Value);
  SetCellEx(ACol, ARow, item);
}

// Returns -1 both without a combo and for a text that is not among the items. Like SetComboIndex
// it may refill the shared items, so it is not a pure query.
Integer TNeoStringGrid::GetComboIndex(Integer ACol, Integer ARow) {
  DoGetEditorProp(ACol, ARow, nullptr);
  return St().FEditCombo ? St().FEditCombo->GetItems()->IndexOf(GetCellEx(ACol, ARow)) : -1;
}
