#pragma once
// TGridCombo: the grid's combo editor of edComboEdit (an editable combo, csDropDown) and
// edComboList (a pick-only list, csDropDownList). It decides per key whether the key belongs to
// the open list, to the edit field or to the grid, completes typed text from its items and the
// grid's lookup list, lets the caret walk out of the field into the neighbouring cell, steps the
// item with the mouse wheel and sizes its list to its items. The grid fills, shows and reads it.
#include "lib/grid/editing/NeoGridEditorWrappers.h"
#include "lib/grid/editing/NsgCombo.h"

class TGridCombo : public TGridEditorControl<TNsgComboBox> {
  ZELK_CLASS(TGridCombo, TNsgComboBox)
  // The begin step of its kinds runs the combo's change step and its change events.
  friend class TComboEditorSteps;

public:
  // AOwner must be a TNeoStringGrid (EInvalidCast otherwise); nil binds no grid. Button width 16.
  explicit TGridCombo(TComponent* AOwner);

  // The drop-down list widened to the items as the grid's font draws them (never narrower than
  // the combo).
  void SizeDropDownWidth();
  // Lookup completion: the text up to the caret completed from the items, then from the grid's
  // LookupItems (only while WorkMode and the grid's Lookup).
  void DoChange();

  // No behaviour of its own: a plain value for the application.
  const String& GetEditText() const { return FEditText; }
  void SetEditText(const String& Value) { FEditText = Value; }
  // Cleared at every key-down.
  bool GetForced() const { return Forced; }
  // False after Backspace or Delete went down, True after any other key: deleting never completes.
  bool GetWorkMode() const { return WorkMode; }
  // The index the last completion matched (items or lookup list) and whether one matched.
  Integer GetItemIdx() const { return ItemIdx; }
  bool GetItemChange() const { return ItemChange; }
  // A key-down ended the edit.
  bool GetAdvance() const { return FAdvance; }

  // Enter, fired from KeyPress with the combo as Sender.
  TNotifyEvent OnReturnKey;

  void Dispatch(TMessage& Message) override;

protected:
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;
  // A typed text remembered (LookupHistory), then hidden through the grid.
  void DoExit() override;
  void Change() override;

private:
  // The style is csDropDownList or the list is dropped down: the keys pick items.
  bool ListMode() const;
  // KeyDown's steps after the navigation test: true when the key is done with.
  bool EscapeKey(Word& Key);
  bool ValidateKey(Word& Key);
  bool TabKey(Word& Key, TShiftState Shift);
  bool ListModeKey(Word& Key, TShiftState Shift);
  // Up or Down with ComboGetUpDown off and the list closed: the grid takes the key and moves.
  void HandUpDownToGrid(Word& Key, TShiftState Shift);
  // The caret walks out of the edit field into the neighbouring cell (KeyUp).
  void CaretWalk(Word& Key);
  // The text written into the current cell (real column) the way the end of an edit writes.
  void WriteNewCellText();
  // The selected item stepped by the wheel, then its change events.
  void WheelStep(TMessage& Message);
  // OnComboChange and OnComboObjectChange (each with a handler) for item Index, real column.
  void FireComboChange(Integer Index, const String& Selection);
  // The caret after the focus came: at the end, or under the mouse of the click that started the
  // edit.
  void FocusCaret();
  void EditWindowProc(TMessage& Message);
  // Leaving the combo: with the grid's LookupHistory a typed text not among the items is added.
  void FocusLeft(HWND Window);
  void RememberText();

  bool Forced = false;
  bool WorkMode = true;
  Integer ItemIdx = -1;
  bool FAdvance = false;
  bool ItemChange = false;
  String FEditText;
  // The edit field's own window procedure, run before the focus caret is placed.
  std::function<void(TMessage&)> FEditWndProc;
};
