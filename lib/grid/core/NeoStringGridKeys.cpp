// TNeoStringGrid: the keyboard. The dialog code; typed characters (editing started, keys of
// form-control cells and clipboard keys swallowed, the keypad's decimal key, the incremental goto
// search); key release (the editor reopened, selection notifications, the disjunct cell
// selection); the key-down handler's commands and special navigation around the platform grid's
// own; the grid's override of the platform navigation; appending rows.
//
// Shift states: the key-down handler reads Ctrl, Shift and the left Alt key from the keyboard
// itself, as the events it fires report them; the overrides take the state they are given.
#include <algorithm>
#include <vector>

#include "lib/grid/cells/NeoCellColorSettings.h"
#include "lib/grid/core/NeoFlagScopeInternal.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/gridutil/NeoGridUtilText.h"
#include "lib/render/NeoHTMLControls.h"
#include "lib/render/NeoHTMLEngine.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/WinUser.h"

namespace {

// Turns key messages into moves, edits, searches, selections and row or clipboard commands. A
// press enters WMKeyDown, which runs a chain of steps over one TKeyDownState. Several steps can
// end the chain; otherwise PassKeyDownOn gives the message to the platform, whose handling calls
// KeyDown for the grid's own move rules, and the commands and the selection notice follow.
// Characters arrive through WMChar and KeyPress, releases through WMKeyUp and KeyUp.
// FMoveSelection and FKeyDownSelection, recorded at the press, are what the later steps and the
// release compare with.
bool KeyHeld(int Vk) { return GetKeyState(Vk) < 0; }

// GetKeyState sets the high bit of its signed result while a key is down, hence KeyHeld's test for
// a negative value. VK_LMENU leaves the right Alt key out, so tests for "no Alt" still pass while
// that key is held.
TShiftState KeyboardShift() {
  TShiftState s;
  if (KeyHeld(VK_SHIFT)) s.Include(ssShift);
  if (KeyHeld(VK_CONTROL)) s.Include(ssCtrl);
  if (KeyHeld(VK_LMENU)) s.Include(ssAlt);
  return s;
}

// A selection extended up or to the left can have its corners swapped, and loops from Left to
// Right would then do nothing. Left 5, Top 7, Right 2, Bottom 3 becomes 2, 3, 5, 7.
TGridRect Normalised(const TGridRect& R) {
  return TGridRect{std::min(R.Left, R.Right), std::min(R.Top, R.Bottom), std::max(R.Left, R.Right),
                   std::max(R.Top, R.Bottom)};
}

// The four arrow codes are consecutive, in the order Left, Up, Right, Down.
bool IsArrowKey(Word Key) { return Key >= VK_LEFT && Key <= VK_DOWN; }

// PageUp, PageDown, End, Home and the arrows.
bool IsNavigationKey(Word Key) { return Key >= VK_PRIOR && Key <= VK_DOWN; }

// The text is upper-cased first, so the tag is found in whatever case it was written.
bool HasControlTags(const String& Text) { return AnsiUpperCase(Text).find(u"<CONTROL") != String::npos; }

bool IsButtonCell(TCellType Kind) { return Kind == ctButton || Kind == ctBitButton || Kind == ctVirtButton; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Insert permission, the cell cache and the cells navigation skips
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::DoCanInsertRow(Integer ARow, bool& CanInsert) {
  // Without a handler CanInsert keeps the value the caller gave it.
  if (OnCanInsertRow) OnCanInsertRow(this, ARow, CanInsert);
}

void TNeoStringGrid::RestoreCellFromCache() {
  Integer rc = DisplToRealCol(GetCol()), row = GetRow();
  SetCellEx(rc, row, St().FCellCache);
  SetCellEx(rc, row, GetCells(GetCol(), row));
}

// The two settings work independently. A fixed cell is skipped under SkipFixedCells without asking
// CanEditCell; under SkipReadOnly a cell is skipped when CanEditCell turns the initial true into
// false.
bool TNeoStringGrid::MustSkip(Integer ACol, Integer ARow) {
  if (St().FNavigation->GetSkipFixedCells() && IsFixed(ACol, ARow)) return true;
  if (!St().FNavigation->GetSkipReadOnly()) return false;
  bool can = true;
  CanEditCell(ACol, ARow, can);
  return !can;
}

// ---------------------------------------------------------------------------------------------
// Rows appended by the keyboard and the editors
// ---------------------------------------------------------------------------------------------
bool TNeoStringGrid::IsLastDataRow() {
  // Rows count from 0: with 10 rows and 2 fixed footers the last data row is 10 - 2 - 1 = 7. With
  // a floating footer shown, the row just above the last row passes as well, here row 8.
  return GetRow() == GetRowCount() - St().FFixedFooters - 1 || (GetFloatingFooter()->GetVisible() && GetRowCount() == GetRow() + 2);
}

void TNeoStringGrid::AutoAppendRow() {
  bool can = true;
  DoCanAddRow(can);
  if (!can) return;
  Integer cols = TotalColCount();
  auto emptyRow = [&](Integer ARow) {
    for (Integer c = 0; c < cols; ++c) {
      SetGridCell(c, ARow, String());
      SetGridObject(c, ARow, nullptr);
    }
  };
  bool footer = GetFloatingFooter()->GetVisible();
  if (footer) {
    // The footer stays the last row: its texts move down into the new row.
    Integer last = GetRowCount() - 1;
    std::vector<String> kept;
    kept.reserve(static_cast<std::size_t>(cols));
    // The texts are copied out before the grid grows and the row is emptied. With 10 rows, row 9
    // is saved, the count becomes 11, row 9 is cleared for the new data and row 10 receives the
    // saved texts.
    for (Integer c = 0; c < cols; ++c) kept.push_back(GetGridCell(c, last));
    GrowRowCount();
    emptyRow(last);
    for (Integer c = 0; c < cols; ++c) SetGridCell(c, last + 1, kept[static_cast<std::size_t>(c)]);
  } else {
    GrowRowCount();
    emptyRow(GetRowCount() - 1);
  }
  // The current cell steps down one row, towards the appended row.
  if (footer || St().FFixedFooters > 0) SetRowEx(GetRow() + 1);
  if (footer) CalcFooter(-1);
  if (OnAutoAddRow) OnAutoAddRow(this, GetRowCount() - St().FFixedFooters - 1);
}

// ---------------------------------------------------------------------------------------------
// Dialog code and characters
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::TState::WMGetDlgCode(TMessage& Message) {
  // The base class sets the result first; the lines below add or remove single bits of its answer.
  Grid->TBaseGrid::WndProc(Message);
  TGridOptions opts = Grid->GetOptions();
  // Typed characters are asked for when the grid is not in editing mode or when they drive the
  // goto search.
  if (FNavigation->GetAutoGotoWhenSorted() || !opts.Contains(goEditing)) Message.Result |= DLGC_WANTCHARS;
  // With Ctrl held the grid gives up its claim on Tab, so Ctrl+Tab is left to the dialog's own
  // navigation even though goTabs makes plain Tab move between cells.
  if (opts.Contains(goTabs) && KeyHeld(VK_CONTROL)) Message.Result &= ~static_cast<LRESULT>(DLGC_WANTTAB);
}

// Decides whether a typed character is swallowed, opens the editor or goes to the base class. The
// order of the tests matters: cells with form controls and clipboard keys leave before any test
// that could start editing.
void TNeoStringGrid::WMChar(TMessage& Message) {
  if (PassLowSurrogateToEditor(Message)) return;
  auto c = static_cast<Char>(Message.WParam);
  Integer row = GetRow(), rc = DisplToRealCol(GetCol());
  String text = GetCells(rc, row);
  // The keys of a cell with form controls belong to its controls.
  if (St().FEnableHTML && DetectCellTextKind(text, true) == ctkHtml && HasControlTags(text)) {
    Message.Result = 1;
    return;
  }
  if (St().FMouseActions->GetEditOnDblClickOnly()) {
    bool can = true;
    CanEditCell(GetCol(), row, can);
    // Turning goEditing on here lets the same character pass the goEditing test further down and
    // open the editor.
    if (can) SetOptions(GetOptions() + goEditing);
  }
  bool ctrl = KeyHeld(VK_CONTROL);
  // The key-down handler did the clipboard work.
  if (St().FNavigation->GetAllowClipboardShortCuts() && ctrl && (c == 3 || c == 22 || c == 24)) {
    Message.WParam = 0;
    return;
  }
  // Tab (9), Escape (27) and characters typed with Ctrl do not start an edit on this path.
  if (St().FMouseActions->GetRangeSelectAndEdit() && !IsControlCell(rc, row) && IsEditable(rc, row) && c != 9 && c != 27 &&
      !ctrl) {
    if (OnKeyPress) {
      Char k = c;
      OnKeyPress(this, k);
    }
    St().FStartEditChar = c;
    SetOptions(GetOptions() + goEditing);
    Integer col = GetCol();
    if (col < GetLeftCol() || col > GetLeftCol() + GetVisibleColCount() || row < GetTopRow() ||
        row > GetTopRow() + GetVisibleRowCount())
      ScrollInView(col, row, spMiddle);
    // Enter opens no editor through a simulated click; it goes straight to the base class below.
    if (c != 13) {
      TRect r = CellRect(GetCol(), GetRow());
      // A left press two pixels inside the cell stands in for the user's click.
      MouseDown(mbLeft, TShiftState{}, r.left + 2, r.top + 2);
      // The click on the current cell may have opened the editor already: the character goes on
      // to it, as to one the character opens.
      TInplaceEdit* editor = GetInplaceEditor();
      if (GetEditorMode() && editor && editor->HandleAllocated() && editor->GetVisible()) {
        // The character is posted, not sent, so the editor receives it from the queue after this
        // handler has returned. Returning here keeps the base class from handling it a second
        // time.
        PostMessage(editor->GetHandle(), WM_CHAR, c, Message.LParam);
        return;
      }
    }
    TBaseGrid::WndProc(Message);
    return;
  }
  // The numeric keypad's decimal key carries scan code $53, whose bit $40 is bit 22 of the key data.
  if (c == u'.' && St().FExcelStyleDecimalSeparator && (Message.LParam & (LPARAM{1} << 22)) != 0) {
    c = FormatSettings.DecimalSeparator;
    // The message has to change along with c, because the base class reads the character from
    // WParam.
    Message.WParam = c;
  }
  bool handled = false;
  if (IsControlCell(rc, row) && c == 13 && St().FNavigation->GetAdvanceOnEnter()) {
    // Marks that the base class has already had this Enter, so the last branch does not pass the
    // same message on again.
    handled = true;
    TBaseGrid::WndProc(Message);
  }
  // Backspace and the characters 32 to 255 start an edit. Others, such as Enter or a character of
  // 256 and above, take the branch below and go to the base class if the grid itself has the
  // focus.
  if (GetOptions().Contains(goEditing) && c != 9 && (c == 8 || (c >= 32 && c < 256))) {
    Char k = c;
    if (OnKeyPress) {
      OnKeyPress(this, k);
      // The handler may replace the character, and its choice is what gets stored and posted. If
      // it sets 0, the editor still opens but receives no character.
      c = k;
    }
    St().FStartEditChar = c;
    // A control cell gets the event, but no editor is opened on it.
    if (IsControlCell(rc, row)) return;
    SetEditorMode(true);
    TInplaceEdit* editor = GetInplaceEditor();
    // The editor and its window may not exist until SetEditorMode has run, so both are fetched and
    // tested after it.
    if (c != 0 && GetEditorMode() && editor && editor->HandleAllocated())
      PostMessage(editor->GetHandle(), WM_CHAR, c, Message.LParam);
  } else if (!handled && HandleAllocated() && GetFocus() == GetHandle()) {
    TBaseGrid::WndProc(Message);
  }
}

void TNeoStringGrid::KeyPress(Char& Key) {
  auto fire = [&] {
    if (OnKeyPress) OnKeyPress(this, Key);
  };
  TGridOptions opts = GetOptions();
  if (Key == 27) {
    // Escape restores the cached text only during an edit. In either case the event fires and the
    // base class does not see the key.
    if (opts.Contains(goEditing) && St().FEditing) RestoreCellFromCache();
    fire();
    return;
  }
  if (Key == 13 && St().EnterKeyPress(Key)) return;
  // The goto search needs editing to be off, since the same keys would otherwise be cell input.
  // The key still goes on to the base class.
  if (!opts.Contains(goEditing) && St().FNavigation->GetAutoGotoWhenSorted()) St().IncrementalSearch(Key);
  TBaseGrid::KeyPress(Key);
}

// Returns true when Enter is finished here and KeyPress must stop, false when the base class is to
// go on with it. The branches that set Key to 0 also hide the key from the caller.
bool TNeoStringGrid::TState::EnterKeyPress(Char& Key) {
  auto fire = [&] {
    if (Grid->OnKeyPress) Grid->OnKeyPress(Grid, Key);
  };
  Integer rc = Grid->DisplToRealCol(Grid->GetCol());
  bool advance = FNavigation->GetAdvanceOnEnter();
  // There is no editor to close, no advance to make and nothing to edit, so the key is reported
  // and ended.
  if (!EditorOpen() && !advance && !Grid->IsEditable(rc, Grid->GetRow())) {
    fire();
    Key = 0;
    return true;
  }
  // A grid of fixed rows only.
  if (Grid->GetRowCount() == FFixedRowsMin && advance) {
    fire();
    // With AdvanceInsert a first data row is added and cleared; without it Enter does nothing more
    // in such a grid.
    if (FNavigation->GetAdvanceInsert()) {
      Grid->SetRowCount(Grid->GetRowCount() + 1);
      Grid->ClearRows(Grid->GetRowCount() - 1, 1);
    }
    return true;
  }
  // Enter can arrive while another window, such as the editor, has the focus. If the grid itself
  // has it and the cell is no control cell, the base class takes the key.
  bool otherFocus = !Grid->HandleAllocated() || GetFocus() != Grid->GetHandle();
  if (!otherFocus && !Grid->IsControlCell(rc, Grid->GetRow())) return false;
  if (otherFocus && Grid->CanFocus()) Grid->SetFocus();
  Integer oldCol = Grid->GetCol();
  bool wasOpen = EditorOpen();
  Grid->AdvanceOnEnterKey(Grid->GetCol(), Grid->GetRow(), false, false, !KeyHeld(VK_SHIFT), false, wasOpen);
  // An advance that stays in the same column ends the key here just when looping is on. With
  // AdvanceAutoEdit this branch is not taken.
  if (advance && !FNavigation->GetAdvanceAutoEdit() && (FNavigation->GetAdvanceOnEnterLoop() || Grid->GetCol() != oldCol)) {
    fire();
    Key = 0;
    return true;
  }
  if (Grid->IsControlCell(rc, Grid->GetRow())) {
    fire();
    if (advance) Grid->ShowInplaceEdit();
    return true;
  }
  return false;
}

void TNeoStringGrid::TState::IncrementalSearch(Char Key) {
  // In incremental mode the keys build up one text: "a" then "b" searches for "AB", and Backspace
  // goes back to "A". Otherwise each key starts a new text of one character.
  if (FNavigation->GetAutoGotoIncremental()) {
    if (Key == 8) {
      // Backspace on an empty text must not call pop_back, which is undefined on an empty string.
      if (!FSearchInc.empty()) FSearchInc.pop_back();
    } else {
      FSearchInc += Key;
    }
    FSearchTics = 0;
  } else {
    FSearchInc = String(1, Key);
  }
  Integer r = Grid->Search(AnsiUpperCase(FSearchInc));
  // Without a match the text is dropped, so the next character begins a new search and the current
  // row stays.
  if (r == -1)
    FSearchInc.clear();
  else
    Grid->SetRowEx(r);
}

// ---------------------------------------------------------------------------------------------
// Key release
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::KeyUp(Word& Key, TShiftState Shift) {
  // Key is passed by reference and may be changed by the base class or a handler; the tests below
  // need the key that was really released.
  Word key = Key;
  if ((key >= VK_PRIOR && key <= VK_END) || IsArrowKey(key) || key == VK_INSERT || key == VK_DELETE) St().FSearchInc.clear();
  TGridRect old = Normalised(GetSelection());
  TBaseGrid::KeyUp(Key, Shift);
  bool editing = GetOptions().Contains(goEditing);
  bool tab = key == VK_TAB;
  Integer row = GetRow(), rc = DisplToRealCol(GetCol());
  if (St().FNavigation->GetAlwaysEdit()) {
    bool can = true;
    CanEditCell(rc, row, can);
    // With AlwaysEdit the editor is reopened once the key has moved to another cell. Control cells
    // and cells that CanEditCell refuses are left closed.
    if ((IsArrowKey(key) || (tab && GetOptions().Contains(goTabs))) && !IsControlCell(rc, row) && can)
      ShowInplaceEdit();
  }
  TGridRect sel = GetSelection();
  // Key down stores each selection it has dealt with in FMoveSelection, so a difference here is a
  // change that has not been reported yet.
  if (!(sel == St().FMoveSelection) && (tab || IsArrowKey(key))) SelectionChanged(sel.Left, sel.Top, sel.Right, sel.Bottom);
  if (!St().FMouseActions->GetDisjunctCellSelect() || editing) return;
  if (Shift.Contains(ssShift)) {
    // The keyboard extended the selection: the disjunct cells follow the new rectangle. The
    // selection has moved before the key comes up, so the rectangle from before the key goes too.
    for (const TGridRect& r : {old, Normalised(St().FKeyDownSelection)})
      for (Integer c = r.Left; c <= r.Right; ++c)
        for (Integer row = r.Top; row <= r.Bottom; ++row) SetSelectedCells(c, row, false);
    St().AddSelectionToCells(TGridCoord{GetCol(), GetRow()});
  }
  if (key == VK_SPACE) St().ToggleDisjunctCell(Shift.Contains(ssCtrl));
}

// Every cell of the normalised selection except Skip joins the disjunct cells.
void TNeoStringGrid::TState::AddSelectionToCells(TGridCoord Skip) {
  TGridRect s = Normalised(Grid->GetSelection());
  for (Integer c = s.Left; c <= s.Right; ++c)
    for (Integer r = s.Top; r <= s.Bottom; ++r)
      if (!(TGridCoord{c, r} == Skip)) Grid->SetSelectedCells(c, r, true);
}

void TNeoStringGrid::TState::ToggleDisjunctCell(bool Ctrl) {
  // In a merged block the key acts on the block's base cell. The column is turned into a real one
  // for the lookup and back into a displayed one for the selection.
  TPoint base = Grid->BaseCell(Grid->DisplToRealCol(Grid->GetCol()), Grid->GetRow());
  Integer bc = Grid->RealToDisplCol(base.x), br = base.y;
  if (Grid->IsFixed(bc, br)) return;
  bool can = true;
  if (Grid->OnSelectCell) Grid->OnSelectCell(Grid, bc, br, can);
  if (!can) return;
  // Ctrl flips this one cell and keeps the rest; without Ctrl the cell replaces the whole set.
  if (Ctrl) {
    Grid->SetSelectedCells(bc, br, !FSelectedCells.Has(bc, br));
  } else {
    // The old cells are repainted before the set is cleared, because their coordinates are lost
    // afterwards.
    for (Integer i = 0; i < FSelectedCells.Count(); ++i) Grid->RepaintCell(FSelectedCells.Item(i).X, FSelectedCells.Item(i).Y);
    FSelectedCells.Clear();
    Grid->SetSelectedCells(bc, br, true);
  }
  TGridRect s = Normalised(Grid->GetSelection());
  if (s.Left != s.Right || s.Top != s.Bottom) {
    // The base cell is left out, so a cell that Ctrl has just switched off is not switched on
    // again by the selection around it.
    AddSelectionToCells(TGridCoord{bc, br});
    for (Integer i = 0; i < FSelectedCells.Count(); ++i) Grid->RepaintCell(FSelectedCells.Item(i).X, FSelectedCells.Item(i).Y);
  }
  Grid->RepaintCell(Grid->GetCol(), Grid->GetRow());
}

void TNeoStringGrid::WMKeyUp(TMessage& Message) {
  auto key = static_cast<Word>(Message.WParam);
  TBaseGrid::WndProc(Message);
  // When goEditing is already on, Enter and F2 are not handled on release. Here the option is off,
  // and the release turns it on and opens the editor.
  if (!St().FMouseActions->GetRangeSelectAndEdit() || GetOptions().Contains(goEditing)) return;
  if ((key == VK_RETURN || key == VK_F2) && IsEditable(DisplToRealCol(GetCol()), GetRow())) {
    SetOptions(GetOptions() + goEditing);
    ShowInplaceEdit();
  }
}

// ---------------------------------------------------------------------------------------------
// Key down: the window procedure's handler
// ---------------------------------------------------------------------------------------------
// The state of one key-down message while its steps run.
struct TNeoStringGrid::TState::TKeyDownState {
  TMessage& Message;
  // Starts as a copy of the message's WParam. A step that swallows the key has to clear both,
  // because the platform and KeyCommands read the message.
  Word Key;
  TShiftState Shift;
  // The position is taken before any step moves the cell. TabWrap and the Shift selection of
  // RowChangeByKey work from these old values.
  Integer OldCol;
  Integer OldRow;
  Integer OldRealCol;
  Integer OldLeft;
  bool KeepLeft;
  // Tab advanced as after an edit: the platform does not move again.
  bool Advanced = false;
  // Fires OnKeyDown, then the key becomes 0 and the message's result 1.
  void Handled(TNeoStringGrid* Grid) {
    // The event fires before the key is cleared, so the handler still sees which key it was.
    // Whatever it writes into Key is discarded.
    Grid->St().FireKeyDown(Key, Shift);
    Key = 0;
    Message.WParam = 0;
    Message.Result = 1;
  }
};

// Key goes by reference, so a handler can change it; TabOrSkipKey uses this to find out whether
// its move was refused.
void TNeoStringGrid::TState::FireKeyDown(Word& Key, TShiftState Shift) {
  if (Grid->OnKeyDown) Grid->OnKeyDown(Grid, Key, Shift);
}

void TNeoStringGrid::TState::NotifyKeySelection() {
  TGridRect s = Grid->GetSelection();
  if (s == FMoveSelection) return;
  // With disjunct row selection no notice is given here, since DisjunctNavigation fires the event
  // itself. The selection is recorded in both cases, so the key's release does not report it
  // again.
  if (!FMouseActions->GetDisjunctRowSelect()) Grid->SelectionChanged(s.Left, s.Top, s.Right, s.Bottom);
  FMoveSelection = s;
}

// Runs the steps of a key press in a fixed order: steps that may replace the key's normal action
// come first, then the platform's handling, then the commands. ControlCellKey and TabOrSkipKey do
// not end the chain, so their keys still travel on.
void TNeoStringGrid::WMKeyDown(TMessage& Message) {
  TGridOptions opts = GetOptions();
  TState::TKeyDownState k{Message, static_cast<Word>(Message.WParam), KeyboardShift(), GetCol(), GetRow(),
                  DisplToRealCol(GetCol()), GetLeftCol(), false, false};
  // Two copies are kept because FMoveSelection moves on as changes are dealt with, while
  // FKeyDownSelection stays as it was at the press for KeyUp to clear the old disjunct cells.
  St().FMoveSelection = GetSelection();
  St().FKeyDownSelection = St().FMoveSelection;
  bool verticalKey = k.Key == VK_PRIOR || k.Key == VK_NEXT || k.Key == VK_UP || k.Key == VK_DOWN;
  // Row selection can scroll the view sideways when the row changes. The old left column is
  // restored later if the grid was scrolled and KeepHorizScroll is set.
  k.KeepLeft = verticalKey && opts.Contains(goRowSelect) && GetLeftCol() != FirstNormalCol() &&
               St().FNavigation->GetKeepHorizScroll();
  if (St().FNavigation->GetMoveScrollOnly() && St().ScrollOnlyKey(k.Key)) {
    Message.Result = 1;
    return;
  }
  if (St().EnterOrF2Rules(k)) return;
  St().ControlCellKey(k);
  if (St().HomeEndMove(k)) return;
  if (St().NodeRowKey(k) || St().RowSelectScrollKey(k)) return;
  St().TabOrSkipKey(k);
  // The row is appended before the platform sees the Down key, so the move that follows has a row
  // to go to.
  if (k.Key == VK_DOWN && St().FNavigation->GetAppendOnArrowDown() && IsLastDataRow()) AutoAppendRow();
  if (St().FSelectionRectangle) {
    TGridRect s = GetSelection();
    if (!(s == St().FMoveSelection)) {
      // Both the old and the new rectangle are repainted, so the frame is removed from one and
      // drawn on the other.
      RepaintRect(TRect{St().FMoveSelection.Left, St().FMoveSelection.Top, St().FMoveSelection.Right, St().FMoveSelection.Bottom});
      RepaintRect(TRect{s.Left, s.Top, s.Right, s.Bottom});
      St().FMoveSelection = s;
    }
  }
  if (!St().PassKeyDownOn(k)) return;
  St().KeyCommands(k);
  St().NotifyKeySelection();
}

// MoveScrollOnly: the view moves, the current cell stays.
bool TNeoStringGrid::TState::ScrollOnlyKey(Word Key) {
  Integer top = Grid->GetTopRow(), rows = Grid->GetVisibleRowCount(), fixed = Grid->GetFixedRows(), count = Grid->GetRowCount();
  switch (Key) {
    // With 10 visible rows and 1 fixed row, PageUp from top row 25 gives 15. From top row 8 a full
    // page does not fit, so the view stops at row 1.
    case VK_PRIOR: Grid->SetTopRow(top > rows + fixed ? top - rows : fixed); break;
    case VK_NEXT:
      // The last page limits the step: with 50 rows, 10 of them visible, PageDown from top row 35
      // gives 40 and not 45.
      if (top + rows < count) Grid->SetTopRow(std::min(top + rows, std::max(fixed, count - rows)));
      break;
    case VK_END: Grid->SetTopRow(std::max(fixed, count - rows)); break;
    case VK_HOME: Grid->SetTopRow(fixed); break;
    case VK_UP:
      if (top > fixed) Grid->SetTopRow(top - 1);
      break;
    case VK_DOWN:
      if (top + rows < count) Grid->SetTopRow(top + 1);
      break;
    default: return false;
  }
  return true;
}

// Steps of Enter and F2 before any move; true ends the handler.
bool TNeoStringGrid::TState::EnterOrF2Rules(TKeyDownState& K) {
  bool enterOrF2 = K.Key == VK_RETURN || K.Key == VK_F2;
  Integer row = K.OldRow, rc = K.OldRealCol;
  if (enterOrF2 && FMouseActions->GetEditOnDblClickOnly() && !Grid->GetOptions().Contains(goEditing)) {
    // Judged as with RangeSelectAndEdit on.
    bool range = FMouseActions->GetRangeSelectAndEdit();
    // IsEditable is asked with RangeSelectAndEdit switched on for the moment. The user's setting
    // is put back before the answer is used.
    FMouseActions->SetRangeSelectAndEdit(true);
    bool editable = Grid->IsEditable(rc, row);
    FMouseActions->SetRangeSelectAndEdit(range);
    if (editable) Grid->SetOptions(Grid->GetOptions() + goEditing);
  }
  bool editing = Grid->GetOptions().Contains(goEditing);
  // A cell that cannot be edited ends the key here, so the platform does not see Enter or F2.
  if (enterOrF2 && FMouseActions->GetRangeSelectAndEdit() && !editing && !Grid->IsEditable(rc, row)) {
    K.Handled(Grid);
    return true;
  }
  // Ctrl+F moves the focus to the search edit but does not end the handler; the key goes through
  // the remaining steps.
  if (K.Key == 'F' && K.Shift.Contains(ssCtrl) && FSearchFooter->GetVisible()) FocusSearchEdit();
  if (enterOrF2 && editing) {
    if (!Grid->IsEditable(rc, row)) {
      K.Handled(Grid);
      return true;
    }
    if (HasControlTags(Grid->GetCells(rc, row))) {
      K.Message.Result = 1;
      return true;
    }
  }
  if (K.Key == VK_RETURN && !Grid->IsEditable(rc, row)) {
    TCustomForm* form = GetParentForm(Grid);
    // If the parent form previews keys, the message goes on by the normal route, so the form's own
    // key handling still sees Enter. Otherwise the key is reported and ended.
    if (form && form->GetKeyPreview())
      Grid->TBaseGrid::WndProc(K.Message);
    else
      K.Handled(Grid);
    return true;
  }
  return false;
}

void TNeoStringGrid::TState::FocusSearchEdit() {
  if (!FSearchPanel) return;
  for (Integer i = 0; i < FSearchPanel->GetControlCount(); ++i) {
    auto* edit = dynamic_cast<TCustomEdit*>(FSearchPanel->GetControls(i));
    // The first edit in the panel that can take the focus wins; edits that are disabled or hidden
    // are passed over.
    if (edit && edit->CanFocus()) {
      edit->SetFocus();
      return;
    }
  }
}

// Moves the current cell as a key does (the cell-selection query asked, the cell scrolled into
// view); nothing for a cell outside the grid.
void TNeoStringGrid::TState::MoveByKey(Integer ACol, Integer ARow) {
  if (ACol < 0 || ARow < 0 || ACol >= Grid->GetColCount() || ARow >= Grid->GetRowCount()) return;
  // The qualified name calls TCustomGrid's version directly, without going through overrides in
  // the classes below it.
  Grid->TCustomGrid::FocusCell(ACol, ARow, true);
}

// Enter or Space on a check box, radio group, radio button or button cell.
void TNeoStringGrid::TState::ControlCellKey(TKeyDownState& K) {
  Integer row = Grid->GetRow(), rc = Grid->DisplToRealCol(Grid->GetCol());
  if ((K.Key != VK_RETURN && K.Key != VK_SPACE) || !Grid->IsControlCell(rc, row)) return;
  // The permission starts from the grid's editing mode, and CanEditCell can then change it for
  // this cell.
  bool can = Grid->GetOptions().Contains(goEditing) || FMouseActions->GetRangeSelectAndEdit();
  Grid->CanEditCell(rc, row, can);
  bool space = K.Key == VK_SPACE;
  Integer realRow = Grid->DisplToRealRow(row);
  // CheckAlwaysActive lets Space toggle a check box even where editing is refused. The radio
  // branches below have the same exception through RadioAlwaysActive.
  if (space && Grid->CellHasCheckBox(rc, row) && (can || Grid->GetControlLook()->GetCheckAlwaysActive())) {
    Grid->ToggleCellCheck(rc, row, true);
    if (Grid->GetShowModified()->GetEnabled()) {
      Grid->SetRowModified(realRow, true);
      Grid->RepaintCell(0, row);
    }
    bool state = false;
    // The state is read back after the toggle, so the click event reports the new one.
    Grid->GetCheckBoxState(rc, realRow, state);
    Grid->DoCheckBoxClick(rc, row, state);
  } else if (space && Grid->IsRadio(rc, row) && (can || Grid->GetControlLook()->GetRadioAlwaysActive())) {
    Grid->CycleRadioGroup(rc, row, true);
    TStrings* items = nullptr;
    bool horizontal = false;
    Integer idx = -1;
    GetRadioGroup(rc, row, items, horizontal, idx);
    if (Grid->OnRadioClick) Grid->OnRadioClick(Grid, rc, row, idx);
  } else if (space && Grid->GetCellType(rc, row) == ctRadioButton && (can || Grid->GetControlLook()->GetRadioAlwaysActive())) {
    // A radio button grouped by row selects a column within its row; otherwise the group runs down
    // the column and a row is selected.
    if (Grid->HasRadioButtonGroup(rc, row, rgRow))
      Grid->SetRadioButtonRowIndex(row, rc);
    else
      Grid->SetRadioButtonColumnIndex(rc, row);
    if (Grid->OnRadioButtonClick) Grid->OnRadioButtonClick(Grid, rc, row);
  } else if (IsButtonCell(Grid->GetCellType(rc, row)) && can) {
    Grid->DoButtonClick(rc, row);
  }
  Grid->RepaintCell(Grid->GetCol(), row);
}

// Home and End by Navigation.HomeEndKey; true when the key was dealt with.
bool TNeoStringGrid::TState::HomeEndMove(TKeyDownState& K) {
  // The combinations of action, Ctrl, Shift and row selection that have no branch below return
  // false, which leaves the key to the later steps and the platform.
  if (K.Key != VK_HOME && K.Key != VK_END) return false;
  THomeEndAction how = FNavigation->GetHomeEndKey();
  bool ctrl = K.Shift.Contains(ssCtrl), shift = K.Shift.Contains(ssShift);
  bool rowSelect = Grid->GetOptions().Contains(goRowSelect);
  Integer col = Grid->GetCol(), row = Grid->GetRow();
  // With FixedRowAlways and a single row the platform moves the row.
  auto rowMove = [&](Integer ARow) {
    if (FFixedRowAlways && Grid->GetRowCount() == 1) {
      Grid->TBaseGrid::WndProc(K.Message);
      return;
    }
    RowChangeByKey(K, ARow);
  };
  if (K.Key == VK_HOME) {
    if (how == heFirstLastCell && !ctrl) {
      MoveByKey(Grid->GetFixedCols(), Grid->GetFixedRows());
    } else if (how == heFirstLastRow && !ctrl) {
      rowMove(Grid->GetFixedRows());
    } else if (how == heFirstLastColumn && ctrl) {
      Integer r = Grid->GetFixedRows();
      // The first cell found in the row may lie inside the fixed columns, so the target is raised
      // to at least the first column after them.
      MoveByKey(std::max(Grid->FirstCellInRow(r), Grid->GetFixedCols()), r);
      Grid->SetLeftCol(Grid->FirstNormalCol());
    } else if (how == heFirstLastColumn && !rowSelect) {
      if (shift) {
        // Shift selects from the first normal column up to the current one without moving the
        // view.
        Grid->SetSelection(TGridRect{Grid->FirstNormalCol(), row, col, row});
      } else {
        MoveByKey(std::max(Grid->FirstCellInRow(row), Grid->GetFixedCols()), row);
        Grid->SetLeftCol(Grid->FirstNormalCol());
      }
    } else {
      return false;
    }
  } else {
    if (how == heFirstLastCell && !ctrl && !shift) {
      MoveByKey(Grid->GetColCount() - 1, Grid->GetRowCount() - 1);
    } else if ((how == heFirstLastRow || rowSelect || FMouseActions->GetDisjunctRowSelect()) && !ctrl) {
      rowMove(Grid->GotoLastVisibleRow());
      if ((FFixedFooters > 0 && !Grid->GetFloatingFooter()->GetVisible()) || Grid->GetFloatingFooter()->GetVisible())
        Grid->SetTopRow(Grid->GetRowCount() - Grid->GetVisibleRowCount());
    } else if (how == heFirstLastColumn && !ctrl && !rowSelect) {
      if (shift) {
        // The fixed right columns stay out: with 10 columns and 2 fixed on the right the selection
        // ends at column 7.
        Grid->SetSelection(TGridRect{col, row, Grid->GetColCount() - FFixedRightCols - 1, row});
      } else {
        MoveByKey(Grid->GotoLastVisibleCol(), row);
        Grid->SetLeftCol(Grid->GetColCount() - Grid->GetVisibleColCount());
      }
    } else {
      return false;
    }
  }
  // The move may have landed inside a merged block, and the position is corrected before the event
  // and the selection notice.
  Grid->MoveToBaseCell();
  // The platform does not get this key after a return of true, so the event is fired here.
  FireKeyDown(K.Key, K.Shift);
  K.Message.Result = 0;
  if (K.KeepLeft) Grid->SetLeftCol(K.OldLeft);
  NotifyKeySelection();
  return true;
}

// The row change of Home and End, with the disjunct row selection following.
void TNeoStringGrid::TState::RowChangeByKey(TKeyDownState& K, Integer ARow) {
  MoveByKey(Grid->GetCol(), ARow);
  Grid->MoveToBaseCell();
  bool disjunct = FMouseActions->GetDisjunctRowSelect();
  // Shift spans whole rows between the old row and the new one. From row 8 to row 1 the selection
  // is rows 1 to 8, whichever direction the key went.
  if (K.Shift.Contains(ssShift))
    Grid->SetSelection(TGridRect{0, std::min(K.OldRow, Grid->GetRow()), Grid->GetColCount() - 1, std::max(K.OldRow, Grid->GetRow())});
  else if (disjunct)
    Grid->ResetRowSelect();
  if (!disjunct) return;
  FDisSelection.Top = -1;   // copy even when the top row did not change
  Grid->SelectionToRowSelect(false);
}

// Right expands, Left contracts a node row spanning all normal columns; right to left, where the
// rows read from the right, Left expands and Right contracts.
bool TNeoStringGrid::TState::NodeRowKey(TKeyDownState& K) {
  if (K.Key != VK_LEFT && K.Key != VK_RIGHT) return false;
  Integer row = Grid->GetRow(), rc = Grid->DisplToRealCol(Grid->GetCol());
  // CellSpan counts the cells beyond the first, so 1 is added. With 6 columns and the first normal
  // one at 1, the node has to cover 5 columns, that is a span of at least 4.
  if (!Grid->IsNode(row) || Grid->CellSpan(rc, row).x + 1 < Grid->GetColCount() - Grid->FirstNormalCol()) return false;
  // The comparison swaps the two keys for right-to-left grids: Right expands when the alignment is
  // left to right, Left when it is not.
  if ((K.Key == VK_RIGHT) != Grid->UseRightToLeftAlignment()) {
    FireKeyDown(K.Key, K.Shift);
    Grid->ExpandNode(Grid->DisplToRealRow(row));
  } else {
    Grid->ContractNode(Grid->DisplToRealRow(row));
  }
  K.Message.Result = 0;
  return true;
}

// Left and Right in row-select mode scroll the columns.
bool TNeoStringGrid::TState::RowSelectScrollKey(TKeyDownState& K) {
  if ((K.Key != VK_LEFT && K.Key != VK_RIGHT) || !Grid->GetOptions().Contains(goRowSelect) || Grid->IsNode(Grid->GetRow())) return false;
  // If the columns beyond the fixed ones already fit in the view there is nothing to scroll, and
  // the key keeps its normal meaning.
  if (Grid->GetVisibleColCount() >= Grid->GetColCount() - Grid->GetFixedCols()) return false;
  auto scroll = [&] {
    if (K.Key == VK_LEFT) {
      if (Grid->GetLeftCol() > Grid->GetFixedCols()) Grid->SetLeftCol(Grid->GetLeftCol() - 1);
    } else if (Grid->GetLeftCol() + Grid->GetVisibleColCount() < Grid->GetColCount()) {
      Grid->SetLeftCol(Grid->GetLeftCol() + 1);
    }
  };
  // With LeftRightRowSelect on, only Ctrl scrolls, and the key goes on to the later steps in any
  // case. With it off, the scroll is the key's whole effect.
  if (FNavigation->GetLeftRightRowSelect()) {
    if (K.Shift.Contains(ssCtrl)) scroll();
    return false;
  }
  scroll();
  FireKeyDown(K.Key, K.Shift);
  K.Message.Result = 0;
  return true;
}

// Tab with goTabs advances as after an edit; arrows step over the cells navigation skips.
void TNeoStringGrid::TState::TabOrSkipKey(TKeyDownState& K) {
  if (K.Key == VK_TAB && !K.Shift.Contains(ssCtrl) && Grid->GetOptions().Contains(goTabs)) {
    TGridRect before = Grid->GetSelection();
    Grid->AdvanceAfterEdit(K.Shift.Contains(ssShift));
    TGridRect s = Grid->GetSelection();
    if (!(s == before)) Grid->SelectionChanged(s.Left, s.Top, s.Right, s.Bottom);
    // The flag stops PassKeyDownOn from moving again, but the key still reaches KeyCommands, where
    // TabWrap may correct the target.
    K.Advanced = true;
    return;
  }
  // Without one of the two skip settings the arrows are left to the platform unchanged.
  if (!(FNavigation->GetSkipFixedCells() || FNavigation->GetSkipReadOnly()) || !IsArrowKey(K.Key)) return;
  bool mirrored = Grid->UseRightToLeftAlignment();
  Integer dc = 0, dr = 0;
  switch (K.Key) {
    case VK_LEFT: dc = mirrored ? 1 : -1; break;
    case VK_RIGHT: dc = mirrored ? -1 : 1; break;
    case VK_UP: dr = -1; break;
    default: dr = 1; break;
  }
  // These are the cells an arrow may reach: with 10 columns, 1 fixed on the left and 2 on the
  // right, columns 1 to 7.
  Integer firstCol = Grid->GetFixedCols(), lastCol = Grid->GetColCount() - FFixedRightCols - 1;
  Integer firstRow = Grid->GetFixedRows(), lastRow = Grid->GetRowCount() - FFixedFooters - 1;
  auto inside = [&](Integer c, Integer r) { return c >= firstCol && c <= lastCol && r >= firstRow && r <= lastRow; };
  Integer c = Grid->GetCol() + dc, r = Grid->GetRow() + dr;
  // If the neighbouring cell may be entered, the platform makes the normal one-cell step.
  if (!inside(c, r) || !Grid->MustSkip(c, r)) return;
  Word key = K.Key;
  FireKeyDown(key, K.Shift);
  // The event gets a copy of the key, and the move is made just when the handler left it
  // unchanged.
  if (key == K.Key) {
    while (inside(c, r) && Grid->MustSkip(c, r)) {
      c += dc;
      r += dr;
    }
    // A walk that leaves the range has found no cell to enter, so the current cell stays.
    if (inside(c, r)) MoveByKey(c, r);
  }
  // The key is cleared even when nothing moved; otherwise the platform would step onto the cell
  // that is to be skipped.
  K.Key = 0;
  K.Message.WParam = 0;
}

// The platform's key handling (which calls KeyDown), inside the updates that keep the view of
// the search footer and KeepHorizScroll; false when the handler ends before it.
bool TNeoStringGrid::TState::PassKeyDownOn(TKeyDownState& K) {
  // The search footer matters here once the view has been scrolled to its last page.
  bool search = FSearchFooter->GetVisible() && Grid->GetTopRow() >= Grid->GetRowCount() - Grid->GetVisibleRowCount();
  bool lastRow = Grid->GetRow() == Grid->GetRowCount() - 1;
  auto onLastRowKey = [](Word Key) {
    return Key == VK_NEXT || Key == VK_END || Key == VK_LEFT || Key == VK_RIGHT || Key == VK_DOWN;
  };
  bool update = false, restoreTop = false;
  Integer top = Grid->GetTopRow();
  if (search && lastRow) {
    if (K.Key == VK_DOWN || (K.Key == VK_RIGHT && Grid->GetCol() == Grid->GetColCount() - 1) ||
        (K.Key == VK_LEFT && Grid->GetCol() == Grid->FirstNormalCol())) {
      // On the last row these keys have nowhere to go, so they are reported and ended before the
      // platform can scroll. The commands and the selection notice do not run either.
      FireKeyDown(K.Key, K.Shift);
      K.Message.Result = 1;
      return false;
    }
    update = onLastRowKey(K.Key);
  }
  if (search && !update && !IsNavigationKey(K.Key) && K.Key != VK_SHIFT && K.Key != VK_MENU) {
    // Keys that do not navigate should leave the view alone, so the top row is put back after the
    // platform's handling. Shift and Alt alone are left out.
    update = true;
    restoreTop = true;
  }
  if (update) Grid->BeginUpdate();
  // KeepLeft opens an update of its own, separate from the one above. Each has its matching
  // EndUpdate below under the same condition, and the pairs have to stay balanced.
  if (K.KeepLeft) Grid->BeginUpdate();
  if (!K.Advanced) Grid->TBaseGrid::WndProc(K.Message);
  if (update) {
    if (restoreTop) Grid->SetTopRow(top);
    Grid->EndUpdate();
  }
  if (FSearchFooter->GetVisible() && Grid->GetRow() == Grid->GetRowCount() - 1 && onLastRowKey(K.Key)) {
    // Scroll until the current cell clears the search panel.
    Integer bottom = Grid->GetClientRect().bottom;
    for (;;) {
      TRect r = Grid->CellRect(Grid->GetCol(), Grid->GetRow());
      Integer before = Grid->GetTopRow();
      if (r.bottom <= bottom) break;
      Grid->SetTopRow(before + 1);
      // If the top row no longer moves, the grid is at its scroll limit; without this test the
      // loop would never end for a cell that cannot clear the bottom.
      if (Grid->GetTopRow() == before) break;
    }
  }
  if (K.KeepLeft) {
    Grid->SetLeftCol(K.OldLeft);
    Grid->EndUpdate();
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Key down: the commands
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::TState::KeyCommands(TKeyDownState& K) {
  // The key is read from the message and not from K.Key, so a step that cleared WParam also
  // switches off the commands.
  auto key = static_cast<Word>(K.Message.WParam);
  bool ctrl = K.Shift.Contains(ssCtrl), shift = K.Shift.Contains(ssShift), alt = K.Shift.Contains(ssAlt);
  TGridOptions opts = Grid->GetOptions();
  if (FNavigation->GetAllowClipboardShortCuts()) {
    if ((ctrl && key == 'X') || (shift && key == VK_DELETE)) ClipboardKey(Grid->OnClipboardCut, &TNeoStringGrid::CutSelectionToClipboard, &Grid->OnClipboardCutDone);
    if ((ctrl && key == 'V') || (shift && key == VK_INSERT)) ClipboardKey(Grid->OnClipboardPaste, &TNeoStringGrid::PasteSelectionFromClipboard, nullptr);
    if (ctrl && (key == 'C' || key == VK_INSERT)) ClipboardKey(Grid->OnClipboardCopy, &TNeoStringGrid::CopySelectionToClipboard, &Grid->OnClipboardCopyDone);
  }
  // Insert inserts a row only without modifiers, because Shift+Insert pastes and Ctrl+Insert
  // copies.
  if (key == VK_INSERT && FNavigation->GetAllowInsertRow() && !ctrl && !shift && !alt) InsertRowByKey();
  if (ctrl && key == 'A' && (opts.Contains(goRowSelect) || opts.Contains(goRangeSelect))) SelectAllByKey();
  bool disjunctRows = FMouseActions->GetDisjunctRowSelect(), disjunctCols = FMouseActions->GetDisjunctColSelect();
  if (IsNavigationKey(key) && (disjunctRows || disjunctCols)) DisjunctNavigation(shift, ctrl);
  if (key == VK_SPACE) {
    if (disjunctRows) {
      Integer index = KeyRowIndex();
      Grid->SetRowSelect(index, !Grid->GetRowSelect(index));
    }
    if (disjunctCols) Grid->SetColSelect(Grid->GetCol(), !Grid->GetColSelect(Grid->GetCol()));
  }
  if (key == VK_DELETE && !alt && FNavigation->GetAllowDeleteCells()) {
    TGridRect s = Normalised(Grid->GetSelection());
    Grid->ClearRect(s.Left, s.Top, s.Right, s.Bottom);
  }
  // The count has to exceed the fixed rows plus the footers, so there is at least one data row to
  // delete.
  if (key == VK_DELETE && !alt && FNavigation->GetAllowDeleteRow() && Grid->GetRowCount() > Grid->GetFixedRows() + FFixedFooters)
    DeleteRowByKey();
  if (key == VK_TAB && opts.Contains(goTabs) && FFixedRightCols > 0 && !shift) TabWrap(K);
  if (key == VK_RETURN || key == VK_F2) {
    // The value is remembered here so that the edit these keys may begin has an original to
    // compare with or return to.
    Grid->StoreOldCellValue(Grid->GetCol(), Grid->GetRow());
    Integer rc = Grid->DisplToRealCol(Grid->GetCol());
    if (HasHtmlControls(Grid->GetCells(rc, Grid->GetRow()))) FocusNextFormControl(rc, Grid->GetRow(), String());
    if (key == VK_F2) Grid->EmptyFooterHook();
  }
}

// Persistent row selection is stored by real row, so it stays with the row when the displayed
// order changes; otherwise the displayed index is used.
Integer TNeoStringGrid::TState::KeyRowIndex() {
  bool real = FMouseActions->GetDisjunctRowSelect() && FMouseActions->GetRowSelectPersistent();
  return real ? Grid->DisplToRealRow(Grid->GetRow()) : Grid->GetRow();
}

// Runs one clipboard command between its two events. Ask receives the current cell's text and can
// refuse the command, and Done fires just after a command that was allowed. Paste passes no Done
// event.
void TNeoStringGrid::TState::ClipboardKey(const TClipboardEvent& Ask, void (TNeoStringGrid::*Action)(),
                                  const TCellRectEvent* Done) {
  bool allow = true;
  if (Ask) Ask(Grid, Grid->GetCells(Grid->DisplToRealCol(Grid->GetCol()), Grid->GetRow()), allow);
  if (!allow) return;
  (Grid->*Action)();
  if (Done && *Done) (*Done)(Grid, Grid->GetSelection());
}

void TNeoStringGrid::TState::InsertRowByKey() {
  bool can = true;
  Grid->DoCanInsertRow(Grid->GetRow(), can);
  if (!can) return;
  // The row opens at the caret's place in the rows shown; rows hidden by a filter, a contracted
  // node or by code stay among the rows they were hidden among. The insertion and its event name
  // the real index the new row takes.
  Integer display = Grid->GetRow(), select = Grid->GetRow();
  if (FNavigation->GetInsertPosition() == pInsertAfter) {
    if (FFixedRowAlways && Grid->GetRowCount() == Grid->GetFixedRows()) {
      select = 1;
    } else {
      ++display;
      if (select + 1 < Grid->GetRowCount()) ++select;
    }
  }
  const Integer at = Grid->DisplToRealRow(display);
  Grid->DoAutoInsertRow(at);
  if (Grid->OnAutoInsertRow) Grid->OnAutoInsertRow(Grid, at);
  FModified = true;
  // The count may differ after the insertion and its event, so the row is limited to the last
  // existing one.
  Grid->SetRowEx(std::min(select, Grid->GetRowCount() - 1));
  Grid->CalcFooter(-1);
}

void TNeoStringGrid::TState::DeleteRowByKey() {
  // The question, the clearing and the deletion use the real row, so hidden rows above the current
  // one do not shift the target.
  Integer realRow = Grid->DisplToRealRow(Grid->GetRow());
  bool can = true;
  if (Grid->OnCanDeleteRow) Grid->OnCanDeleteRow(Grid, realRow, can);
  if (!can) return;
  Grid->ClearRows(realRow, 1);
  Grid->DoAutoDeleteRow(realRow);
  // Deleting the last data row can leave the current cell on the floating footer; it goes up one
  // row.
  if (Grid->GetFloatingFooter()->GetVisible() && Grid->GetRow() == Grid->GetRowCount() - 1) Grid->SetRowEx(Grid->GetRowCount() - 2);
  // Another row now stands at the current position, so its text replaces the deleted one as the
  // remembered value.
  Grid->StoreOldCellValue(Grid->GetCol(), Grid->GetRow());
  FModified = true;
  Grid->CalcFooter(-1);
}

void TNeoStringGrid::TState::SelectAllByKey() {
  // With 20 rows, 1 fixed row and 1 footer the range is rows 1 to 18. Fixed right columns are left
  // out in the same way.
  TGridRect r{Grid->FirstNormalCol(), Grid->GetFixedRows(), Grid->GetColCount() - FFixedRightCols - 1, Grid->GetRowCount() - FFixedFooters - 1};
  if (FMouseActions->GetDisjunctRowSelect()) {
    PickRows(r.Top, r.Bottom, false);
  } else if (FMouseActions->GetDisjunctCellSelect()) {
    for (Integer c = r.Left; c <= r.Right; ++c)
      for (Integer row = r.Top; row <= r.Bottom; ++row) Grid->SetSelectedCells(c, row, true);
  } else {
    // The steps below change the selection several times. The flag is raised for this block, and
    // the one notice is given after it.
    TFlagScope block(FBlockSelChange, true);
    Grid->SelectAllKeyHook(r);
    Grid->SetSelection(r);
    Grid->TCustomGrid::FocusCell(r.Right, r.Bottom, false);
    if (!FIsDBVersion) {
      Grid->SimulateCellClick(r.Right, r.Bottom, true);
      Grid->TCustomGrid::FocusCell(r.Right, r.Bottom, false);
      // The simulated click and the focus move can change the selection, so the full range is set
      // once more as the last step.
      Grid->SetSelection(r);
    }
  }
  TGridRect s = Grid->GetSelection();
  Grid->SelectionChanged(s.Left, s.Top, s.Right, s.Bottom);
}

void TNeoStringGrid::TState::DisjunctNavigation(bool Shift, bool Ctrl) {
  // The platform has already moved the cell when this runs, so the selection read here is the new
  // one.
  TGridRect s = Normalised(Grid->GetSelection());
  if (FMouseActions->GetDisjunctRowSelect()) {
    TFlagScope block(FBlockSelChange, true);
    bool persistent = FMouseActions->GetRowSelectPersistent();
    if (!Shift && !Ctrl) {
      Grid->ResetRowSelect();
    } else if (Shift) {
      Grid->ResetRowSelect();
      // Shift rebuilds the set from the whole range, so rows that left the range while it shrank
      // are dropped. Ctrl below adds the current row to what is there, and a plain key just clears
      // the set.
      for (Integer r = s.Top; r <= s.Bottom; ++r) Grid->SetRowSelect(persistent ? Grid->DisplToRealRow(r) : r, true);
    } else {
      Grid->SetRowSelect(KeyRowIndex(), true);
    }
    if (Grid->OnSelectionChanged) Grid->OnSelectionChanged(Grid, s.Left, s.Top, s.Right, s.Bottom);
  }
  if (FMouseActions->GetDisjunctColSelect()) {
    if (!Shift && !Ctrl)
      Grid->ClearColSelect();
    else if (Shift)
      Grid->SelectionToColSelect(true);
    else
      Grid->SetColSelect(Grid->GetCol(), true);
  }
}

// Tab at the last column before the fixed right columns goes on at the first normal column of
// the next row (the first data row after the last).
void TNeoStringGrid::TState::TabWrap(TKeyDownState& K) {
  // The old column is tested because Tab has already moved the current cell by now.
  if (K.OldRealCol != Grid->TotalColCount() - FFixedRightCols - 1) return;
  Integer lastData = Grid->GetRowCount() - FFixedFooters - 1;
  // With 10 rows and 1 footer the last data row is 8: from row 3 Tab goes to row 4, from row 8 to
  // the first row after the fixed ones.
  Integer row = K.OldRow == lastData ? Grid->GetFixedRows() : std::min(K.OldRow + 1, Grid->GetRowCount() - 1);
  MoveByKey(Grid->FirstNormalCol(), row);
}

// ---------------------------------------------------------------------------------------------
// The override of the platform's navigation
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::KeyDown(Word& Key, TShiftState Shift) {
  // The base class may change Key, and the rules after it need the original key.
  Word key = Key;
  bool plain = !Shift.Contains(ssShift) && !Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt);
  bool rowSelect = GetOptions().Contains(goRowSelect);
  THomeEndAction how = St().FNavigation->GetHomeEndKey();
  // The cell the key goes to where this grid decides it (-1: as the platform moves).
  Integer targetCol = -1, targetRow = -1;
  // Targets are worked out before the base class moves, because they are relative to the cell the
  // key started from. With Shift, Ctrl or Alt held the platform's own move stands.
  if (plain) {
    bool forward = !UseRightToLeftAlignment();
    switch (key) {
      case VK_END:
      case VK_HOME: {
        bool end = key == VK_END;
        if (how == heFirstLastRow) {
          targetRow = end ? GotoLastVisibleRow() : GotoFirstVisibleRow();
          targetCol = GetCol();
        } else if (how == heFirstLastColumn) {
          targetRow = GetRow();
          targetCol = end ? GotoLastVisibleCol() : GotoFirstVisibleCol();
        }
        break;
      }
      case VK_LEFT: targetCol = NextVisibleCol(GetCol() + (forward ? -1 : 1)); break;
      case VK_RIGHT: targetCol = NextVisibleCol(GetCol() + (forward ? 1 : -1)); break;
      case VK_UP:
      case VK_DOWN: {
        Integer r = NextVisibleRow(GetRow() + (key == VK_DOWN ? 1 : -1));
        // A negative result means there is no further row to show, so the target is the current
        // row.
        targetRow = r < 0 ? GetRow() : r;
        break;
      }
      default: break;
    }
  }
  // The starting cell is recorded before the move. CursorAdvanceByKey needs it to tell whether the
  // key was pressed at an edge, and the disabled-row rule to see whether the row changed.
  St().FLastKeyCell = TGridCoord{GetCol(), GetRow()};
  if (St().FSearchFooter->GetVisible() && GetRow() == GetRowCount() - 1 &&
      (key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU)) {
    Key = 0;
    return;
  }
  TBaseGrid::KeyDown(Key, Shift);
  // Columns of zero width, rows of zero height and merged blocks are stepped over (in row-select
  // mode the current column stays, as the platform keeps it).
  if (plain && !rowSelect && targetCol >= 0 && targetCol != GetCol()) SetCol(targetCol);
  // With 10 rows, targets 1 to 8 are applied here; for row 0 and row 9 the platform's own move
  // stands.
  if (plain && targetRow >= 1 && targetRow != GetRow() && targetRow <= GetRowCount() - 2) SetRowEx(targetRow);
  if (St().FNavigation->GetCursorMoveRows() && Shift.Contains(ssCtrl)) St().MoveRowsByKey(key);
  if (plain && St().FNavigation->GetCursorAdvance() != caDefault) St().CursorAdvanceByKey(key);
  // An unchanged row means the platform's move did not get through, so the next enabled row is
  // searched for in the key's direction.
  if (St().FNavigation->GetSkipDisabledRows() && St().FUseEnabledRows && (key == VK_UP || key == VK_DOWN) &&
      GetRow() == St().FLastKeyCell.Y)
    St().SkipDisabledRow(key == VK_DOWN);
  // The partner is synchronised last, after every correction above, so it gets the final position.
  St().SyncPartner(true);
  St().SyncPartner(false);
}

// Ctrl+Down and Ctrl+Up move the selected row or block of rows by one.
void TNeoStringGrid::TState::MoveRowsByKey(Word Key) {
  TGridRect s = Normalised(Grid->GetSelection());
  Integer count = s.Bottom - s.Top + 1;
  Integer step;
  // The block has to have room: Down needs a row below it, and Up must not enter the fixed rows.
  // Otherwise nothing happens.
  if (Key == VK_DOWN && s.Bottom < Grid->GetRowCount() - 1)
    step = 1;
  else if (Key == VK_UP && s.Top > Grid->GetFixedRows())
    step = -1;
  else
    return;
  if (count == 1) {
    Grid->MoveRow(s.Top, s.Top + step);
    Grid->SetRowEx(s.Top + step);
  } else {
    Grid->MoveRows(s.Top, s.Top + step, count);
    // The selection moves with the block, so the key can be repeated: rows 3 to 5 moved down
    // become rows 4 to 6.
    Grid->SetSelection(TGridRect{Grid->GetFixedCols(), s.Top + step, Grid->GetColCount() - 1, s.Bottom + step});
  }
}

// caSnake and caLoop: an arrow at an edge of the normal cells goes on at the opposite edge.
void TNeoStringGrid::TState::CursorAdvanceByKey(Word Key) {
  bool snake = FNavigation->GetCursorAdvance() == caSnake;
  // The cell from before the platform's move is used. Judged by the current cell, an arrow that
  // has just arrived at the edge would wrap at once.
  Integer c = FLastKeyCell.X, r = FLastKeyCell.Y;
  Integer firstCol = Grid->GetFixedCols(), lastCol = Grid->GetColCount() - FFixedRightCols - 1;
  Integer firstRow = Grid->GetFixedRows(), lastRow = Grid->GetRowCount() - FFixedFooters - 1;
  switch (Key) {
    case VK_LEFT:
      if (c != firstCol) return;
      c = lastCol;
      if (snake) r = std::max(r - 1, firstRow);
      break;
    case VK_UP:
      if (r != firstRow) return;
      r = lastRow;
      if (snake) c = std::max(c - 1, firstCol);
      break;
    case VK_RIGHT:
      if (c != lastCol) return;
      // With columns 1 to 7, Right at column 7 of row 3 goes to column 1 of row 4 for caSnake and
      // to column 1 of row 3 for caLoop. At the last row caSnake stays on that row.
      c = firstCol;
      if (snake) r = std::min(r + 1, lastRow);
      break;
    case VK_DOWN:
      if (r != lastRow) return;
      r = firstRow;
      if (snake) c = std::min(c + 1, lastCol);
      break;
    default: return;
  }
  MoveByKey(c, r);
}

void TNeoStringGrid::TState::SkipDisabledRow(bool Down) {
  // The search stops at the first enabled row. If none is found before the end of the grid, or
  // above it before the fixed rows, the current row stays.
  if (Down) {
    for (Integer r = Grid->GetRow() + 1; r < Grid->GetRowCount(); ++r)
      if (Grid->GetRowEnabled(r)) {
        Grid->SetRowEx(r);
        return;
      }
  } else {
    for (Integer r = Grid->GetRow() - 1; r >= Grid->GetFixedRows(); --r)
      if (Grid->GetRowEnabled(r)) {
        Grid->SetRowEx(r);
        return;
      }
  }
}

// ---------------------------------------------------------------------------------------------
// Form controls of markup cells
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::TState::FocusNextFormControl(Integer ACol, Integer ARow, const String& CurrentID) {
  String text = Grid->GetCells(ACol, ARow), next;
  NextHtmlEditControlId(text, CurrentID, next);
  if (next.empty()) {
    // No further control follows in this cell, so the grid takes the focus back.
    if (Grid->CanFocus()) Grid->SetFocus();
    return;
  }
  // Cell texts are read by real column, but CellRect works with the displayed one, so the column
  // is converted.
  Integer col = Grid->RealToDisplCol(ACol);
  TRect r = Grid->CellRect(col, ARow);
  r.left += FXYOffset.x + 1;
  r.top += FXYOffset.y + 1;
  // The markup starts to the right of the cell's check box, so the box's width, scaled for the
  // screen, is added; otherwise the control edit would sit too far left.
  if (Grid->CellHasCheckBox(ACol, ARow)) r.left += static_cast<Integer>(Round(Grid->GetControlLook()->GetCheckSize() * FDPIScale));
  // Laid out without drawing, the engine reports where control Next lies.
  TCanvas* canvas = Grid->GetCanvas();
  canvas->GetFont()->Assign(Grid->GetCellFont(ACol, ARow));
  THtmlDrawParams hp;
  hp.ACanvas = canvas;
  hp.AText = text;
  hp.ARect = r;
  hp.AImages = FGridImages;
  hp.ACheckHotSpot = true;
  // Naming the control here makes the layout fill AControlRect, AControlType and AControlValue,
  // which are read after the call to place the edit or combo.
  hp.AControlID = next;
  hp.AResFactor = FDPIScale;
  hp.AURLColor = FURLColor;
  hp.AWinHandle = Grid->GetHandle();
  hp.APictureContainer = FPictureContainer;
  hp.APictureCache = GetImageCache();
  DrawHtmlText(hp);
  StartCellControlEdit(text, hp.AControlType, ARow, ACol, col, hp.AControlRect, hp.AControlValue, next);
}
