#pragma once
// The grid's date editors.
//
// TGridDatePicker edits edDateEdit, edDateEditUpDown and edTimeEdit cells on the inplace date
// picker. Besides the editor protocol it moves the caret to the next field as soon as a typed digit
// has changed the field (the value is compared before the digit and once the native control has
// taken it, through the posted "DTPShiftFocus"), and it paints the two outer pixel rings of its
// window in the window colour, so that no 3-D edge shows inside the cell.
//
// TGridDateTimePicker edits edDateTimeEdit cells on the date-and-time picker: Tab moves from the
// date part to the time part before it leaves the cell, Shift+Tab back.
#include "lib/grid/editing/NeoDateTimePicker.h"
#include "lib/grid/editing/NeoGridEditorWrappers.h"
#include "lib/grid/editing/NsgDateTimePicker.h"

class TGridDatePicker : public TGridEditorControl<TNsgDateTimePicker> {
  ZELK_CLASS(TGridDatePicker, TNsgDateTimePicker)
public:
  // AOwner must be a TNeoStringGrid (EInvalidCast otherwise; nil binds no grid).
  explicit TGridDatePicker(TComponent* AOwner);

  // The calendar's week-number column, today line and today circle when it drops down.
  bool GetWeeknumbers() const { return FWeekNumbers; }
  void SetWeeknumbers(bool Value) { FWeekNumbers = Value; }
  bool GetShowToday() const { return FShowToday; }
  void SetShowToday(bool Value) { FShowToday = Value; }
  bool GetShowTodayCircle() const { return FShowTodayCircle; }
  void SetShowTodayCircle(bool Value) { FShowTodayCircle = Value; }
  // The calendar is down (from the picker's drop-down and close-up notifications).
  bool GetOldDropped() const { return FOldDropped; }
  // Esc ended the edit: the cell keeps the text it had when the edit began. Cleared when the grid
  // loads the editor.
  bool GetEscaped() const { return FEscaped; }
  void SetEscaped(bool Value) { FEscaped = Value; }

  void WndProc(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;

protected:
  // After a typed digit: moves on to the next field when the digit changed its field.
  virtual void ShiftFocus();
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;

private:
  // Esc: the cell's text back into the picker (now when it does not convert).
  void LoadCurrentCell();
  // The validation step with the picker's text; a refusal shows FNewCellText and consumes Key.
  bool CommitText(Word& Key);
  // The two outermost pixel rings of the window in clWindow.
  void PaintGridFrame();

  Word Fy = 0, Fm = 0, Fd = 0;
  Word Fth = 0, Ftm = 0, Fts = 0, Ftms = 0;
  bool FOldDropped = false;
  bool FWeekNumbers = false;
  bool FShowToday = true;
  bool FShowTodayCircle = true;
  bool FEscaped = false;
};

class TGridDateTimePicker : public TGridEditorControl<TNeoDateTimePicker> {
  ZELK_CLASS(TGridDateTimePicker, TNeoDateTimePicker)
public:
  // The owner is taken as the grid when it is one (any other owner binds no grid); Tab is the
  // grid's (GridTabhandling).
  explicit TGridDateTimePicker(TComponent* AOwner);
  // The least width the grid gives the editor (-1: the cell's width).
  Integer GetMinimumWidth() const { return FMinimumWidth; }
  void SetMinimumWidth(Integer Value) { FMinimumWidth = Value; }

protected:
  void KeyDown(Word& Key, TShiftState Shift) override;
  // Nothing: the picker's own dialog code (GridTabhandling) decides which keys it gets.
  bool ClaimsSpecialKey(WPARAM) override { return false; }
  // Not while the focus moves on to the time part.
  bool ExitHidesEditor() override { return !TimePartFocused(); }

private:
  bool TimePartFocused();
  // Tab from the time part, or Shift with Tab, PgUp, PgDn or End from the date part.
  bool LeavesCell(Word Key, TShiftState Shift);

  Integer FMinimumWidth = -1;
};

void RegisterNeoGridDateEditorsRtti();
