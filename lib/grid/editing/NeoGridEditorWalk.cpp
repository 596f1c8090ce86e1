// The caret walk of the combo and edit-with-button editors into the neighbouring cell.
#include "lib/grid/editing/NeoGridEditorWalk.h"

#include "platform/rtl/ScopeGuard.h"

// With 6 columns, 1 fixed on the right and Step 1, room needs col < 4: column 3 may step to 4,
// while column 4 may not enter the fixed one.
bool TGridEditorWalk::StepOntoControlCell(TNeoStringGrid* Grid, const String& Text, Integer Step) {
  const Integer col = Grid->GetCol(), row = Grid->GetRow();
  const bool room = Step > 0 ? col < Grid->GetColCount() - 1 - Grid->GetFixedRightCols() : col > Grid->GetFixedCols();
  const Integer neighbour = col + Step;
  // Room looks only at the current column, so a Step beyond one could still leave the grid; the
  // bounds are tested before the column is converted.
  if (!room || neighbour < 0 || neighbour >= Grid->GetColCount()) return false;
  if (!Grid->IsControlCell(Grid->DisplToRealCol(neighbour), row)) return false;
  // No editor opens on a control cell: the grid only moves there.
  if (Grid->ValidateCell(Text)) {
    // Hiding writes the value back, so it comes before the move, while the edited cell is still
    // the current one.
    Grid->HideInplaceEdit();
    Grid->SetCol(neighbour);
  }
  return true;
}

void TGridEditorWalk::AdvanceFromEditor(TNeoStringGrid* Grid, bool Forward, bool KeepInRow) {
  // Focusing the grid first makes a TGridEditorControl editor run its exit, which hides it and
  // writes its value before the grid advances.
  if (Grid->CanFocus()) Grid->SetFocus();
  TNavigation* nav = Grid->GetNavigation();
  const TAdvanceDirection direction = nav->GetAdvanceDirection();
  {
    const bool keep = direction == adLeftRight || (KeepInRow && direction == adLeftRightInRow);
    if (!keep) nav->SetAdvanceDirection(adLeftRight);
    // The inner block ends before ShowEditor, so the editor opens with the grid's own direction
    // back in place, and an exception restores it too.
    const auto restore = ScopeExit([&] {
      if (nav->GetAdvanceDirection() != direction) nav->SetAdvanceDirection(direction);
    });
    Grid->AdvanceOnEnterKey(Grid->GetCol(), Grid->GetRow(), true, true, Forward, false, true);
  }
  if (nav->GetCursorWalkAlwaysEdit()) Grid->ShowEditor();
}

void TGridEditorWalk::FireGridKeyDown(TNeoStringGrid* Grid, Word& Key, TShiftState Shift) {
  if (Grid->OnKeyDown) Grid->OnKeyDown(Grid, Key, Shift);
}

void TGridEditorWalk::FireGridKeyUp(TNeoStringGrid* Grid, Word& Key, TShiftState Shift) {
  if (Grid->OnKeyUp) Grid->OnKeyUp(Grid, Key, Shift);
}

Integer TGridEditorWalk::FirstStartingWith(TStrings* List, const String& Prefix, bool CaseSensitive) {
  if (!List || Prefix.empty()) return -1;
  const String key = CaseSensitive ? Prefix : UpperCase(Prefix);
  for (Integer i = 0; i < List->GetCount(); ++i) {
    const String candidate = CaseSensitive ? List->GetStrings(i) : UpperCase(List->GetStrings(i));
    // A candidate equal to the prefix also matches; the size test rules out shorter ones.
    if (candidate.size() >= key.size() && candidate.compare(0, key.size(), key) == 0) return i;
  }
  return -1;
}

String TGridEditorWalk::Completed(const String& Prefix, const String& Candidate) {
  constexpr std::size_t MaxCompletion = 255;
  // The typed letters keep their case: "ber" with "Berlin" gives "berlin". That Candidate starts
  // with Prefix is not checked here.
  return Candidate.size() <= Prefix.size() ? Prefix : Prefix + Candidate.substr(Prefix.size(), MaxCompletion);
}
