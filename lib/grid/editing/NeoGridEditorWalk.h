#pragma once
// What the combo and edit-with-button editors share beyond the editor protocol: the caret of
// their text field walking out of the field into the neighbouring cell, the completion of typed
// text from a list, and the grid's key events (the default editor has its own).
#include "lib/grid/core/NeoStringGrid.h"

class TGridEditorWalk {
public:
  // The neighbour Step display columns away (negative: to the left) when the current column leaves
  // room for it (right: below ColCount - 1 - FixedRightCols; left: above FixedCols) and it is a
  // control cell: Text validated and, when valid, the editor hidden and the column moved. Answers
  // whether the neighbour was such a cell (whatever the validation said).
  static bool StepOntoControlCell(TNeoStringGrid* Grid, const String& Text, Integer Step);

  // The grid focused and advanced from the current cell (forced, reopening, activating) with its
  // advance direction adLeftRight for the call, kept as it is when it is adLeftRight or (with
  // KeepInRow) adLeftRightInRow; then, with CursorWalkAlwaysEdit, the grid's editor opened.
  static void AdvanceFromEditor(TNeoStringGrid* Grid, bool Forward, bool KeepInRow);

  // The grid's OnKeyDown and OnKeyUp with the grid as Sender (each with a handler).
  static void FireGridKeyDown(TNeoStringGrid* Grid, Word& Key, TShiftState Shift);
  static void FireGridKeyUp(TNeoStringGrid* Grid, Word& Key, TShiftState Shift);

  // The first candidate of List that starts with Prefix, both upper-cased unless CaseSensitive;
  // -1 when there is none (an empty Prefix or List matches nothing).
  static Integer FirstStartingWith(TStrings* List, const String& Prefix, bool CaseSensitive);
  // Prefix as typed, followed by the candidate's characters after it (at most 255 of them).
  static String Completed(const String& Prefix, const String& Candidate);
};
