// TGridEditBtn and TGridUnitEditBtn, the grid's edit-with-button editors, and the grid's side of
// them: making EditBtn and UnitEditBtn, and the steps of their kinds (editing/NeoGridEditorRegistry.h)
// that load and show them and write their values back.
#include "lib/grid/editing/NeoGridEditBtnEditor.h"

#include <algorithm>
#include <functional>

#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/editing/NeoGridEditorRegistry.h"
#include "lib/grid/editing/NeoGridEditorWalk.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/gridutil/NeoGridUtilNumbers.h"
#include "platform/win/WinUser.h"

namespace {

// The keys that can end the edit. KeyDown of both editors sends them down the path that commits or
// leaves, and hands the others to the edit control, so Left, Right, Home and End keep moving the
// caret inside the text.
bool IsNavigationKey(Word Key) {
  switch (Key) {
    case VK_TAB: case VK_RETURN: case VK_ESCAPE: case VK_PRIOR: case VK_NEXT: case VK_UP: case VK_DOWN: return true;
    default: return false;
  }
}

bool Contains(const String& Text, Char C) { return Text.find(C) != String::npos; }

bool ModifierDown(TShiftState Shift) {
  return Shift.Contains(ssShift) || Shift.Contains(ssCtrl) || Shift.Contains(ssAlt);
}

// A minus passes only as the first character of a text that has none: with "5" and the caret at 0
// it gives "-5", with the caret at 1 it beeps. Backspace, Tab, Enter and Esc arrive as characters
// too and have to be let through beside the digits.
TEditBtnChar IntegerVerdict(Char C, const String& Text, Integer SelStart) {
  if (C == u'-') return !Contains(Text, u'-') && SelStart == 0 ? TEditBtnChar::Pass : TEditBtnChar::Beep;
  const bool allowed = C == VK_BACK || C == VK_TAB || C == VK_RETURN || C == VK_ESCAPE || (C >= u'0' && C <= u'9');
  return allowed ? TEditBtnChar::Pass : TEditBtnChar::Beep;
}

// The order of the tests matters. Characters that are not numeric edit keys go first, and pass
// only with Ctrl down, so that shortcuts such as Ctrl+C, which also arrive as characters, still
// work. A second decimal separator is dropped unless the selection it replaces holds the first: in
// "1.5" with ".5" selected it passes. A minus likewise passes when the selected text contains one.
TEditBtnChar FloatVerdict(Char C, const String& Text, Integer SelStart, const String& Selected, bool CtrlDown) {
  if (!IsNumericEditKey(C)) return CtrlDown ? TEditBtnChar::Pass : TEditBtnChar::Drop;
  if (C == FormatSettings.DecimalSeparator && Contains(Text, C) && !Contains(Selected, C)) return TEditBtnChar::Drop;
  if (C == FormatSettings.ThousandSeparator) return TEditBtnChar::Drop;
  if (C == u'-' && (SelStart != 0 || Contains(Text, u'-')) && !Contains(Selected, u'-')) return TEditBtnChar::Beep;
  return TEditBtnChar::Pass;
}

// The filter's verdict carried out: passed to Inherited, dropped, or refused with the beep.
void ApplyVerdict(TEditBtnChar Verdict, TMessage& Message, const std::function<void()>& Inherited) {
  switch (Verdict) {
    case TEditBtnChar::Pass: Inherited(); return;
    case TEditBtnChar::Beep: MessageBeep(0); break;
    case TEditBtnChar::Drop: break;
  }
  // Reached only for a refused character. Pass returns earlier, so the result the inherited
  // handling set is kept.
  Message.Result = 0;
}

// The kind is read from the grid for each character, because one edit control serves several
// kinds. GetKeyState returns a negative value while the key is down.
TEditBtnChar VerdictFor(TNeoStringGrid* Grid, TCustomEdit* Edit, Char C) {
  return EditBtnCharVerdict(Grid->GetCurrentEditor(), C, Edit->GetText(), Edit->GetSelStart(), Edit->GetSelText(),
                            GetKeyState(VK_CONTROL) < 0);
}

}  // namespace

// The plain, mask and unit kinds take every character here. The numeric kinds share their rules
// with their unit variants, and a kind that is none of these gets no character at all.
TEditBtnChar EditBtnCharVerdict(TEditorType Kind, Char C, const String& Text, Integer SelStart, const String& Selected,
                                bool CtrlDown) {
  switch (Kind) {
    case edEditBtn: case edMaskEditBtn: case edUnitEditBtn: return TEditBtnChar::Pass;
    case edNumericEditBtn: case edNumericUnitEditBtn: return IntegerVerdict(C, Text, SelStart);
    case edFloatEditBtn: case edFloatUnitEditBtn: return FloatVerdict(C, Text, SelStart, Selected, CtrlDown);
    default: return TEditBtnChar::Drop;
  }
}

// ---------------------------------------------------------------------------------------------
// TGridEditBtn
// ---------------------------------------------------------------------------------------------
TGridEditBtn::TGridEditBtn(TComponent* AOwner) : TGridEditorControl(AOwner) {
  OnClickBtn = [this](TObject*) { ButtonClick(); };
}

// The edit's text goes to the grid's ellipsis handling and is replaced by what comes back. Ending
// the edit has to stay the last step, so that the new text is already in the control when the edit
// closes.
void TGridEditBtn::ButtonClick() {
  TNeoStringGrid* grid = GetGrid();
  if (!grid) return;
  SetText(grid->DoEllipsClick(GetText()));
  SelectAll();
  Invalidate();
  if (FStopEditAfterClick) FProtocol.HideAndFocusGrid();
}

void TGridEditBtn::Dispatch(TMessage& Message) {
  TNeoStringGrid* grid = GetGrid();
  if (!grid) {
    TGridEditorControl::Dispatch(Message);
    return;
  }
  switch (Message.Msg) {
    case WM_SETFOCUS:
      inherited::Dispatch(Message);
      // Done after the inherited focus handling, so that this caret position is the one that
      // stays. Without select-all the caret goes behind the last character.
      if (!grid->GetNavigation()->GetEditSelectAll()) {
        SetSelStart(static_cast<Integer>(GetText().size()));
        SetSelLength(1);
      }
      if (grid->St().FFocusHelper->GetEnabled()) grid->St().ShowFocusWindow(grid->CellRect(grid->GetCol(), grid->GetRow()));
      return;
    case WM_KILLFOCUS:
      inherited::Dispatch(Message);
      if (grid->St().FFocusHelper->GetEnabled()) grid->St().HideFocusWindow();
      return;
    case WM_CHAR: CharFilter(Message); return;
    // The message is not passed on: Paste does the whole insertion itself, and an inherited call
    // would insert the text a second time.
    case WM_PASTE: Paste(); return;
    case WM_LBUTTONDBLCLK:
      inherited::Dispatch(Message);
      // This event takes the row before the column, the other way round from
      // OnClipboardBeforePasteCell.
      if (grid->OnDblClickCell) grid->OnDblClickCell(grid, grid->GetRow(), grid->GetCol());
      return;
    default: TGridEditorControl::Dispatch(Message); return;
  }
}

// Enter and Tab are swallowed as characters because KeyDown has already acted on the keys, and a
// single-line edit would answer them with a beep. The rest is judged by the kind's filter.
void TGridEditBtn::CharFilter(TMessage& Message) {
  const auto c = static_cast<Char>(Message.WParam);
  if (c == VK_RETURN || c == VK_TAB) {
    Message.Result = 1;
    return;
  }
  ApplyVerdict(VerdictFor(GetGrid(), this, c), Message, [&] { inherited::Dispatch(Message); });
}

// Rebuilds the edit's text with the clipboard text in place of the selection. The second event is
// asked only if the first left the paste allowed, and a refusal leaves both edit and cell as they
// were. Windows offers CF_TEXT for Unicode text as well, so the format test lets that through.
void TGridEditBtn::Paste() {
  TNeoStringGrid* grid = GetGrid();
  if (!IsClipboardFormatAvailable(CF_TEXT)) return;
  String text = ClipboardText();
  bool allow = true;
  if (grid->OnClipboardPaste) grid->OnClipboardPaste(this, text, allow);
  if (allow && grid->OnClipboardBeforePasteCell)
    grid->OnClipboardBeforePasteCell(this, grid->GetCol(), grid->GetRow(), text, allow);
  if (!allow) return;
  // A single line keeps no trailing line break; more lines are pasted whole.
  if (const std::size_t br = text.find(u"\r\n"); br != String::npos && br + 2 == text.size()) text.resize(br);
  String now = GetText();
  // Start and length are forced into the text's bounds, since replace throws when the start lies
  // beyond the end.
  const auto start = static_cast<std::size_t>(std::clamp<Integer>(GetSelStart(), 0, static_cast<Integer>(now.size())));
  const auto length = std::min(static_cast<std::size_t>(std::max(0, GetSelLength())), now.size() - start);
  now.replace(start, length, text);
  SetText(now);
  // The cell takes the pasted text whole, also the lines a single-line edit does not show.
  grid->SetCurrentCellText(now);
  // A replaced selection leaves the pasted text selected; a plain insertion puts the caret behind
  // it. "XY" over "cde" in "abcdef" gives "abXYf" with 2 characters selected from 2; inserted at 2
  // without a selection it gives "abXYcdef" with the caret at 4.
  SetSelStart(static_cast<Integer>(start + (length > 0 ? 0 : text.size())));
  SetSelLength(length > 0 ? static_cast<Integer>(text.size()) : 0);
}

// Other keys, and navigation keys with Ctrl, end in the inherited handling. A plain navigation key
// is validated first, then Tab gets its special treatment, and only a key that neither step has
// finished reaches EndEdit.
void TGridEditBtn::KeyDown(Word& Key, TShiftState Shift) {
  TNeoStringGrid* grid = GetGrid();
  if (!grid) {
    inherited::KeyDown(Key, Shift);
    return;
  }
  const bool navigation = IsNavigationKey(Key);
  if (!navigation) TGridEditorWalk::FireGridKeyDown(grid, Key, Shift);
  // Read by LookupCompletion on key-up: without it, a character just deleted would be completed
  // straight back in.
  WorkMode = Key != VK_BACK && Key != VK_DELETE;
  // The caret before the key moves it. CaretWalk needs it on key-up to tell whether Left was
  // pressed at the very start.
  FSelKeyDown = GetSelStart();
  if (Shift.Contains(ssCtrl) || !navigation) {
    inherited::KeyDown(Key, Shift);
    return;
  }
  // Fired by hand, because this path does not go through the inherited KeyDown.
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
  // Taken before the validation, which can change the grid's current editor kind when a value is
  // refused.
  const TEditorType kind = grid->GetCurrentEditor();
  if (ValidateKey(Key, kind) || TabKey(Key)) return;
  // Esc is not among the keys ValidateKey and TabKey act on, so the typed text is never committed.
  // The cached text has to be in the edit before EndEdit, because the write-back takes whatever
  // the edit holds.
  if (Key == VK_ESCAPE) SetText(grid->St().GetCellCache());
  FProtocol.EndEdit(Key, Shift);
}

// True means the value was refused and the key is finished. False covers both an accepted value
// and a key that is not validated, such as Esc or PgUp, so the caller goes on.
bool TGridEditBtn::ValidateKey(Word& Key, TEditorType Kind) {
  if (Key != VK_TAB && Key != VK_RETURN && Key != VK_UP && Key != VK_DOWN) return false;
  TNeoStringGrid* grid = GetGrid();
  const bool valid = FProtocol.Commit(GetText());
  // Loaded on both outcomes, so the edit shows the text as the validation left it and not as it
  // was typed.
  SetText(grid->St().GetNewCellText());
  if (valid) return false;
  SelectAll();
  Invalidate();
  FProtocol.Refuse(Key);
  // The way back to the refused value opened the cell's editor anew: the kind is this edit's.
  grid->St().FEditControl = Kind;
  return true;
}

// True means Tab is dealt with and KeyDown must stop; false lets it go on to EndEdit. A refused
// value stays in the edit with the caret at its end, and Key is zeroed so that nothing else acts
// on the Tab.
bool TGridEditBtn::TabKey(Word& Key) {
  if (Key != VK_TAB || !FProtocol.WantsTab(false)) return false;
  TNeoStringGrid* grid = GetGrid();
  if (!FProtocol.Commit(GetText())) {
    SetText(grid->St().GetNewCellText());
    SetSelStart(static_cast<Integer>(GetText().size()));
    Invalidate();
    Key = 0;
    return true;
  }
  if (grid->GetOptions().Contains(goTabs)) {
    Key = 0;
    FProtocol.TabToNextCell();
    return true;
  }
  // Posted, not sent: the grid gets its Tab only after this key-down has returned and EndEdit has
  // run.
  if (grid->HandleAllocated()) PostMessage(grid->GetHandle(), WM_KEYDOWN, VK_TAB, 0);
  return false;
}

// The grid's event comes first and Key is tested afterwards, so the edit sees the key as the event
// left it.
void TGridEditBtn::KeyPress(Char& Key) {
  FProtocol.FireKeyPress(GetGrid(), Key);
  if (Key != VK_TAB) inherited::KeyPress(Key);
}

// CaretWalk runs before the inherited call because it zeroes a key it has used. Completion comes
// last, when the key's effect on text and caret is in place.
void TGridEditBtn::KeyUp(Word& Key, TShiftState Shift) {
  TNeoStringGrid* grid = GetGrid();
  if (!grid) {
    inherited::KeyUp(Key, Shift);
    return;
  }
  TGridEditorWalk::FireGridKeyUp(grid, Key, Shift);
  CaretWalk(Key, Shift);
  if (Key != VK_RETURN) inherited::KeyUp(Key, Shift);
  LookupCompletion();
}

// Lets Left and Right walk out of the cell at the ends of the text, when nothing is selected and
// no modifier is down. Right looks at the caret as it stands on release; Left looks at the
// position saved on key-down, so the press that brings the caret to 0 stays in the cell and the
// next one leaves it.
void TGridEditBtn::CaretWalk(Word& Key, TShiftState Shift) {
  TNeoStringGrid* grid = GetGrid();
  if (!grid->GetNavigation()->GetCursorWalkEditor() || GetSelLength() != 0 || ModifierDown(Shift)) return;
  if (Key == VK_RIGHT && GetSelStart() == static_cast<Integer>(GetText().size())) {
    Key = 0;
    // Steps over a merged block: from column 2 with the block's last shown column at 4 the step is
    // 4 + 1 - 2 = 3. With the last shown column at 2 it is 1.
    const Integer step = grid->St().BlockLastShownCol(grid->GetCol(), grid->GetRow()) + 1 - grid->GetCol();
    if (TGridEditorWalk::StepOntoControlCell(grid, GetText(), step)) return;
    if (grid->ValidateCell(GetText())) TGridEditorWalk::AdvanceFromEditor(grid, true, true);
  } else if (Key == VK_LEFT && FSelKeyDown == 0) {
    Key = 0;
    if (!TGridEditorWalk::StepOntoControlCell(grid, GetText(), -1))
      TGridEditorWalk::AdvanceFromEditor(grid, false, true);
  }
}

// Completes the text before the caret from the first lookup item that starts with it. An existing
// selection stops it, so releasing a further key does not complete an already completed text
// again.
void TGridEditBtn::LookupCompletion() {
  TNeoStringGrid* grid = GetGrid();
  if (!WorkMode || !grid->GetLookup() || GetSelLength() != 0 || !HandleAllocated()) return;
  const String text = GetText();
  const String prefix = text.substr(0, static_cast<std::size_t>(std::clamp<Integer>(GetSelStart(), 0, static_cast<Integer>(text.size()))));
  TStrings* lookup = grid->GetLookupItems();
  const Integer index = TGridEditorWalk::FirstStartingWith(lookup, prefix, grid->GetLookupCaseSensitive());
  if (index < 0) return;
  const String completed = TGridEditorWalk::Completed(prefix, lookup->GetStrings(index));
  SetText(completed);
  // Selects only the added part, so that the next typed character replaces it: "Ber" completed to
  // "Berlin" has 3 to 6 selected.
  SendMessage(GetHandle(), EM_SETSEL, prefix.size(), static_cast<LPARAM>(completed.size()));
}

void TGridEditBtn::Change() {
  inherited::Change();
  FProtocol.FireEditChange(GetText());
}

// ---------------------------------------------------------------------------------------------
// TGridUnitEditBtn
// ---------------------------------------------------------------------------------------------
TGridUnitEditBtn::TGridUnitEditBtn(TComponent* AOwner) : TGridEditorControl(AOwner) {
  OnClickBtn = [this](TObject*) { ButtonClick(); };
}

// Only the value part is handed over and replaced; the unit stays as it is, and the edit stays
// open.
void TGridUnitEditBtn::ButtonClick() {
  TNeoStringGrid* grid = GetGrid();
  if (!grid) return;
  SetText(grid->DoEllipsClick(GetText()));
  SelectAll();
  Invalidate();
}

void TGridUnitEditBtn::Dispatch(TMessage& Message) {
  TNeoStringGrid* grid = GetGrid();
  if (!grid) {
    TGridEditorControl::Dispatch(Message);
    return;
  }
  switch (Message.Msg) {
    case WM_CHAR: {
      const auto c = static_cast<Char>(Message.WParam);
      if (c == VK_RETURN) {
        Message.Result = 0;
        return;
      }
      ApplyVerdict(VerdictFor(grid, this, c), Message, [&] { inherited::Dispatch(Message); });
      return;
    }
    default: TGridEditorControl::Dispatch(Message); return;
  }
}

// Tab, Enter, Up and Down commit value and unit together before anything moves. An accepted value
// is split again from the cell, so that the edit shows what the cell really took. PgUp, PgDn and
// Esc skip the commit.
void TGridUnitEditBtn::KeyDown(Word& Key, TShiftState Shift) {
  TNeoStringGrid* grid = GetGrid();
  if (!grid || !IsNavigationKey(Key)) {
    inherited::KeyDown(Key, Shift);
    return;
  }
  if (Key == VK_TAB || Key == VK_RETURN || Key == VK_UP || Key == VK_DOWN) {
    if (!FProtocol.Commit(GetTextAndUnit())) {
      SetText(grid->GetCurrentCell());
      FProtocol.Refuse(Key);
      return;
    }
    SetTextAndUnit(grid->GetCurrentCell());
  }
  if (Key == VK_RETURN && grid->GetNavigation()->GetAdvanceOnEnter()) {
    // The editor is put away before the grid advances, and Key is zeroed so that the same Enter is
    // not handled twice.
    FProtocol.HideAndFocusGrid();
    Key = 0;
    grid->AdvanceOnEnterKey(grid->GetCol(), grid->GetRow(), false, true, !Shift.Contains(ssShift), false, true);
    return;
  }
  if (Key == VK_TAB && grid->GetOptions().Contains(goTabs)) {
    Key = 0;
    FProtocol.TabToNextCell();
    return;
  }
  if (Key == VK_ESCAPE) {
    // The unit has to be emptied because the whole cell text goes into the value part and End
    // appends the unit. For a cell "12kg" a unit left at "kg" would write back "12kgkg".
    SetUnitID(String());
    SetText(grid->GetCurrentCell());
  }
  grid->DoneInplaceEdit(Key, Shift);
}

// ---------------------------------------------------------------------------------------------
// The grid's edit-with-button editors
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::TState::CreateEditBtnEditors() {
  // Both editors are created once with the grid as owner and parent, so the grid frees them. They
  // stay hidden and disabled until a Begin step shows them.
  FEditBtn = new TGridEditBtn(Grid);
  FUnitEditBtn = new TGridUnitEditBtn(Grid);
  FUnitEditBtn->OnUnitChanged = [this](TObject* Sender, const String& NewUnit) { DoUnitChanged(Sender, NewUnit); };
  // The casts give both pointers their common base type, which the braced list needs to be
  // deduced.
  for (TNsgEditBtn* editor : {static_cast<TNsgEditBtn*>(FEditBtn), static_cast<TNsgEditBtn*>(FUnitEditBtn)}) {
    editor->SetVisible(false);
    editor->SetEnabled(false);
    editor->SetParent(Grid);
    editor->SetBorderStyle(bsNone);
    editor->SetButtonCaption(u"...");
  }
}

// ---------------------------------------------------------------------------------------------
// The steps of the edit-button kinds and of the unit kinds
// ---------------------------------------------------------------------------------------------
class TEditBtnEditorSteps final : public TGridEditorSteps {
public:
  void Begin(TNeoStringGrid& Grid, const TFrame& Frame) const override;
  void End(TNeoStringGrid& Grid, Integer ACol, Integer ARow) const override;
};

// Differs from the plain steps in that the cell's text is split into value and unit on loading and
// joined again on writing back.
class TUnitEditBtnEditorSteps final : public TGridEditorSteps {
public:
  void Begin(TNeoStringGrid& Grid, const TFrame& Frame) const override;
  void End(TNeoStringGrid& Grid, Integer ACol, Integer ARow) const override;
};

// The control is reused for each edit, so everything that depends on the cell is set anew. It must
// be visible and enabled before SetFocus, as Windows gives a hidden or disabled window no focus.
// DoGetEditorProp runs after colour, width and alignment are set, so that changes it makes to them
// last.
void TEditBtnEditorSteps::Begin(TNeoStringGrid& Grid, const TFrame& Frame) const {
  TGridEditBtn* edit = St(Grid).FEditBtn;
  if (!edit) return;
  edit->ReCreate();
  PlaceInCell(Grid, edit, Frame);
  edit->SetText(EditText(Grid, Frame));
  edit->SetMaxLength(EditLimit(Grid));
  edit->SetVisible(true);
  edit->SetEnabled(true);
  edit->SetColor(Frame.Color);
  edit->SetButtonWidth(Grid.GetControlLook()->GetDropDownButtonWidth() + 2);
  edit->SetAlignment(Frame.HAlign);
  Grid.DoGetEditorProp(Frame.RealCol, Frame.Row, St(Grid).FEditLink);
  edit->SetFocus();
  edit->SetHeight(Frame.H);
  // Cleared for the other kinds, since the same control may still carry the mask of an earlier
  // edit.
  edit->SetEditMask(St(Grid).FEditControl == edMaskEditBtn ? EditMask(Grid, Frame.RealCol, Frame.Row) : String());
  PostStartEditChar(Grid, edit);
  St(Grid).FEditCtrl = edit;
}

void TUnitEditBtnEditorSteps::Begin(TNeoStringGrid& Grid, const TFrame& Frame) const {
  TGridUnitEditBtn* edit = St(Grid).FUnitEditBtn;
  if (!edit) return;
  edit->ReCreate();
  PlaceInCell(Grid, edit, Frame);
  edit->SetMaxLength(EditLimit(Grid));
  // Both parts are emptied first: if they are still empty after SetTextAndUnit, the text was not
  // split, which the test below relies on.
  edit->SetUnitID(String());
  edit->SetText(String());
  const String text = EditText(Grid, Frame);
  edit->SetTextAndUnit(text);
  // A text whose unit is not in the list is not split: it stays whole in the edit, so that the
  // write-back does not empty the cell.
  if (edit->GetText().empty() && edit->GetUnitID().empty()) edit->SetText(text);
  Grid.DoGetEditorProp(Frame.RealCol, Frame.Row, St(Grid).FEditLink);
  edit->SetVisible(true);
  edit->SetEnabled(true);
  edit->SetColor(Frame.Color);
  edit->SetFocus();
  edit->SetHeight(Frame.H);
  PostStartEditChar(Grid, edit);
  St(Grid).FEditCtrl = edit;
}

// The edit-mode flag is cleared before the cell is written, so a second End, also one triggered by
// the write itself, returns without writing again.
void TEditBtnEditorSteps::End(TNeoStringGrid& Grid, Integer ACol, Integer ARow) const {
  if (!St(Grid).FEditMode || !St(Grid).FEditBtn) return;
  St(Grid).FEditMode = false;
  Grid.SetEditCellText(ACol, ARow, St(Grid).FEditBtn->GetText());
  PutAway(St(Grid).FEditBtn);
}

void TUnitEditBtnEditorSteps::End(TNeoStringGrid& Grid, Integer ACol, Integer ARow) const {
  if (St(Grid).FUnitEditBtn) {
    // The unit follows the value without a separator: "12" and "kg" become "12kg".
    Grid.SetEditCellText(ACol, ARow, St(Grid).FUnitEditBtn->GetText() + St(Grid).FUnitEditBtn->GetUnitID());
    PutAway(St(Grid).FUnitEditBtn);
  }
  St(Grid).FEditMode = false;
}

// One instance serves every grid, as the steps hold no state of their own and get the grid with
// each call. It is built on the first call and lives until the program ends.
const TGridEditorSteps& EditBtnEditorSteps() {
  static const TEditBtnEditorSteps Steps;
  return Steps;
}

const TGridEditorSteps& UnitEditBtnEditorSteps() {
  static const TUnitEditBtnEditorSteps Steps;
  return Steps;
}
