#pragma once
// The grid's edit-with-button editors: TGridEditBtn for edEditBtn, edNumericEditBtn,
// edFloatEditBtn and edMaskEditBtn, TGridUnitEditBtn for edUnitEditBtn, edNumericUnitEditBtn and
// edFloatUnitEditBtn. Both route their button to the grid's OnEllipsClick and filter typed
// characters by the grid's editor kind at the keystroke; TGridEditBtn also pastes straight into
// the cell, completes from the grid's lookup list, walks the caret into the neighbouring cells,
// shows the grid's focus frame and relays double clicks.
#include "lib/grid/editing/NeoGridEditorWrappers.h"
#include "lib/grid/editing/NsgEditBtn.h"

// What the character filter of the edit-button kinds does with a typed character.
enum class TEditBtnChar { Pass, Drop, Beep };

// The verdict for C typed into an editor of Kind holding Text with the caret (selection start) at
// SelStart and Selected selected; CtrlDown lets a float kind's failed character through.
// Free-text kinds pass everything; kinds that are not edit-button kinds drop everything.
TEditBtnChar EditBtnCharVerdict(TEditorType Kind, Char C, const String& Text, Integer SelStart, const String& Selected,
                                bool CtrlDown);

class TGridEditBtn : public TGridEditorControl<TNsgEditBtn> {
  ZELK_CLASS(TGridEditBtn, TNsgEditBtn)
public:
  // AOwner must be a TNeoStringGrid (EInvalidCast otherwise); nil binds no grid.
  explicit TGridEditBtn(TComponent* AOwner);
  // The button click ends the edit at once: the value the grid's OnEllipsClick answers lands in
  // the cell.
  bool GetStopEditAfterClick() const { return FStopEditAfterClick; }
  void SetStopEditAfterClick(bool Value) { FStopEditAfterClick = Value; }
  // False after Backspace or Delete went down: deleting never completes.
  bool GetWorkMode() const { return WorkMode; }

  void Dispatch(TMessage& Message) override;

protected:
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void Change() override;

private:
  void ButtonClick();
  // The step of Tab, Enter, Up and Down; true when the key is done with.
  bool ValidateKey(Word& Key, TEditorType Kind);
  bool TabKey(Word& Key);
  void CaretWalk(Word& Key, TShiftState Shift);
  // Completion of the text up to the caret from the grid's LookupItems.
  void LookupCompletion();
  void Paste();
  void CharFilter(TMessage& Message);

  bool WorkMode = true;
  // The caret position when the last key went down.
  Integer FSelKeyDown = 0;
  bool FStopEditAfterClick = false;
};

class TGridUnitEditBtn : public TGridEditorControl<TNsgUnitEditBtn> {
  ZELK_CLASS(TGridUnitEditBtn, TNsgUnitEditBtn)
public:
  // AOwner must be a TNeoStringGrid (EInvalidCast otherwise); nil binds no grid.
  explicit TGridUnitEditBtn(TComponent* AOwner);

  void Dispatch(TMessage& Message) override;

protected:
  void KeyDown(Word& Key, TShiftState Shift) override;
  // With a grid, Enter, Esc, and Tab with goTabs.
  bool ClaimsSpecialKey(WPARAM Key) override { return GetGrid() && FProtocol.ClaimsSpecialKey(Key, true); }

private:
  void ButtonClick();
};
