#pragma once
// The editor registry: for every editor kind the object that owns its steps. The grid's generic
// dispatch (ShowSpecialEditor, HideSpecialEditor, UpdateCellEditor) asks it for the kind of the
// edit in progress and runs the object's step; the grid itself knows no kind. A new editor kind is
// its steps object beside its editor, a line below and an entry in NeoGridEditorRegistry.cpp.
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"

// The steps of an editor kind. The objects are stateless and live for the process: the editor
// itself is the grid's (its state), found or made by the steps.
class TGridEditorSteps {
public:
  // The cell rectangle, real column and row, editor size and cell look the begin step is given.
  using TFrame = TNeoStringGrid::TState::TSpecialEditorFrame;

  // The begin step: the kind's editor placed over the frame's cell, loaded with the cell's value,
  // shown and focused; EditCtrl := the editor where the kind makes it the edit control.
  virtual void Begin(TNeoStringGrid& Grid, const TFrame& Frame) const = 0;
  // The end step: the editor's value read back and written into the cell (ACol a real column),
  // the editor put away.
  virtual void End(TNeoStringGrid& Grid, Integer ACol, Integer ARow) const = 0;
  // The place step: the open editor laid over the frame's cell in the cell's font (the begin step
  // and every later change of the cell take it). By default PlaceInCell.
  virtual void Place(TNeoStringGrid& Grid, TControl* AEditor, const TFrame& Frame) const;
  // The out-of-view step: the open editor shrunk to nothing where it stands while its cell is out
  // of the grid's view (a zoom or a scroll took it away). It stays open, its value and its focus
  // kept: hidden, it would hand the focus on and its exit would end the edit. The place step lays
  // it over its cell again. By default the editor's width and height 0.
  virtual void PlaceOutOfView(TNeoStringGrid& Grid, TControl* AEditor) const;
  // The editor the kind shows without making it the edit control (its place follows the cell all
  // the same); nullptr by default.
  virtual TWinControl* ShownEditor(TNeoStringGrid& Grid) const;

protected:
  constexpr TGridEditorSteps() = default;
  ~TGridEditorSteps() = default;

  // The grid's editing state and the grid's protected steps that the kinds use (the grid lets this
  // class reach them).
  static TNeoStringGrid::TState& St(TNeoStringGrid& Grid);
  // The cell's edit text as the typed editors load it: the edit-text query of the frame's cell
  // read with GetEditTextAlign set.
  static String EditText(TNeoStringGrid& Grid, const TFrame& Frame);
  // The grid's edit mask of a cell (real column) and its edit length limit.
  static String EditMask(TNeoStringGrid& Grid, Integer ACol, Integer ARow);
  static Integer EditLimit(TNeoStringGrid& Grid);
  // The character that started the edit, posted as WM_CHAR to the editor (nothing when none).
  static void PostStartEditChar(TNeoStringGrid& Grid, TWinControl* AEditor);
  // The cell's font (left on the grid canvas by CellEditorLook) and the frame's top, left, width
  // and height.
  static void PlaceInCell(TNeoStringGrid& Grid, TControl* AEditor, const TFrame& Frame);
  // A typed editor hidden and disabled.
  static void PutAway(TWinControl* AEditor);
};

// Whether display cell (ACol, ARow) shows any of itself in the grid's view. The platform grid's own
// rectangle of a cell is empty out of view, where the grid's CellRect keeps the cell's size at the
// client's top-left corner.
bool CellInGridView(TNeoStringGrid& Grid, Integer ACol, Integer ARow);

// The steps of Kind: nullptr for the kinds that show no editor of their own and write nothing
// back (the text kinds other than edPassword, edDataCheckBox, edNone) and outside the enumeration.
const TGridEditorSteps* GridEditorSteps(TEditorType Kind);

// Each kind's steps, defined beside its editor.
// editing/NeoStringGridTypedEditors.cpp: the four spin kinds, edCheckBox, edButton.
const TGridEditorSteps& SpinEditorSteps();
const TGridEditorSteps& CheckEditorSteps();
const TGridEditorSteps& ButtonEditorSteps();
// editing/NeoGridComboEditor.cpp: edComboEdit and edComboList.
const TGridEditorSteps& ComboEditorSteps();
// editing/NeoGridEditBtnEditor.cpp: the edit-button kinds and the unit kinds.
const TGridEditorSteps& EditBtnEditorSteps();
const TGridEditorSteps& UnitEditBtnEditorSteps();
// editing/NeoStringGridDateEditors.cpp: edDateEdit and edDateEditUpDown, edTimeEdit, edDateTimeEdit.
const TGridEditorSteps& DateEditorSteps();
const TGridEditorSteps& TimeEditorSteps();
const TGridEditorSteps& DateTimeEditorSteps();
// editing/NeoGridDropDownEditors.cpp: the ten drop-down kinds.
const TGridEditorSteps& DropDownEditorSteps();
// editing/NeoEditLink.cpp: edCustom.
const TGridEditorSteps& CustomEditorSteps();
// editing/NeoStringGridEditStart.cpp: edRichEdit; editing/NeoStringGridEditEnd.cpp: edPassword.
const TGridEditorSteps& RichEditorSteps();
const TGridEditorSteps& PasswordEditorSteps();
