// TNeoStringGrid: starting an edit. The gate every edit passes (CanEditShow), the public starters,
// the frame that shows a typed editor over its cell by its kind's steps, and the steps of edRichEdit.
#include <algorithm>

#include "lib/grid/core/NeoGridEditors.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/editing/NeoEditorKinds.h"
#include "lib/grid/editing/NeoGridDateEditors.h"
#include "lib/grid/editing/NeoGridEditorRegistry.h"
#include "lib/grid/editing/NeoGridEditorWrappers.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/grid/core/NeoStringGridUnitInternal.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/win/WinUser.h"

// ---------------------------------------------------------------------------------------------
// The gate
// ---------------------------------------------------------------------------------------------
bool TNeoStringGrid::CanEditShow() {
  // While a validation is running no editor may open, and the platform grid is not even asked.
  if (St().FValidating) return false;
  bool result = TBaseGrid::CanEditShow();
  if (St().FDesignTime) return result;
  // The current column is a displayed one; it is mapped to a real column and then to the base
  // cell, so every question below is about the cell that owns a merged block.
  const TPoint base = BaseCell(RealColIndex(GetCol()), GetRow());
  if (result && !St().FEditMode && (IsControlCell(base.x, base.y) || HasHTMLForm(base.x, base.y))) result = false;
  // Runs once per edit. With FEditMode already set, a repeated call neither asks for the editor
  // type nor calls DoBeforeEdit again, and FCellCache keeps the text from before the edit.
  if (result && !St().FEditMode) {
    St().FNoEditChange = true;
    St().FCellCache = GetCurrentCell();
    St().FEditControl = St().FDefaultEditor;
    DoGetEditorType(base.x, base.y, St().FEditControl);
    // The order matters: a cell whose type comes back as edNone is turned away before DoBeforeEdit
    // is called.
    if (St().FEditControl == edNone || !DoBeforeEdit(base.x, base.y)) return false;
    St().FEditMode = true;
    if (IsTextKind(St().FEditControl)) {
      St().FShowEditProcess = true;
    } else {
      // A typed editor is shown right here, so the false returned below does not mean the edit was
      // refused: it keeps the platform grid from opening its plain editor as well.
      ShowSpecialEditor(RealToDisplCol(base.x), base.y);
      St().FEntered = true;
      if (St().FFocusHelper->GetEnabled()) St().ShowFocusWindow(CellRect(GetCol(), GetRow()));
      return false;
    }
  }
  if (result) {
    St().FEntered = true;
    if (GetOptions().Contains(goAlwaysShowEditor)) {
      St().FOldCol = GetCol();
      St().FOldRow = GetRow();
    }
    St().FEditing = true;
    if (St().FFocusHelper->GetEnabled()) St().ShowFocusWindow(CellRect(GetCol(), GetRow()));
  }
  return result;
}

// ---------------------------------------------------------------------------------------------
// The public starters
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::ShowInplaceEdit() {
  // Only a cell above the top row or left of the first scrolled column is scrolled to here. The
  // edit text is loaded before ShowEditor, and by real column, while the scrolling works with
  // displayed ones.
  const Integer col = GetCol(), row = GetRow(), realCol = DisplToRealCol(col);
  if (IsControlCell(realCol, row)) return;
  if (row < GetTopRow()) SetTopRow(row);
  if (col < GetLeftCol()) SetLeftCol(col);
  if (!GetOptions().Contains(goEditing) && St().FMouseActions->GetRangeSelectAndEdit()) SetOptions(GetOptions() + goEditing);
  St().FEditText = GetCellEx(realCol, row);
  ShowEditor();
}

// Takes the same path as the user's F2 key. SendMessage is synchronous, so the key has been
// handled when this returns.
void TNeoStringGrid::ShowCellEdit() {
  if (!GetOptions().Contains(goEditing) && St().FMouseActions->GetRangeSelectAndEdit()) SetOptions(GetOptions() + goEditing);
  SendMessage(GetHandle(), WM_KEYDOWN, VK_F2, 0);
}

// The focus moves at once, but the edit opens only when the posted message is handled, after the
// code now running has returned to the message loop.
void TNeoStringGrid::LaunchEdit(Integer ACol, Integer ARow) {
  FocusCell(ACol, ARow);
  PostMessage(GetHandle(), NeoGridShared().EditShow, 0, 0);
}

void TNeoStringGrid::DoGetEditorProp(Integer ACol, Integer ARow, TEditLink* AEditLink) {
  if (OnGetEditorProp) OnGetEditorProp(this, ACol, ARow, AEditLink);
  if (OnGetEditorPropInt) OnGetEditorPropInt(this, ACol, ARow);
}

// ---------------------------------------------------------------------------------------------
// Typed editors: the common frame
// ---------------------------------------------------------------------------------------------
TNeoStringGrid::TState::TSpecialEditorFrame TNeoStringGrid::TState::SpecialEditorFrame(Integer ACol, Integer ARow) {
  // ACol is a displayed column, RealCol the one for reading data. The right-to-left shift must
  // come before W is taken: a cell 64 wide gives W = 63, or 62 when shifted.
  TSpecialEditorFrame frame;
  frame.R = Grid->CellRect(ACol, ARow);
  if (Grid->UseRightToLeftAlignment()) frame.R.left += 1;
  frame.RealCol = Grid->DisplToRealCol(ACol);
  frame.Row = ARow;
  frame.W = frame.R.right - frame.R.left - 1;
  frame.H = frame.R.bottom - frame.R.top - 1;
  CellEditorLook(ACol, ARow, frame);
  return frame;
}

// Expects a displayed column. The flags are set and FEditCtrl is cleared before Begin, because
// Begin itself records the new control there; a kind that records none leaves it null.
void TNeoStringGrid::ShowSpecialEditor(Integer ACol, Integer ARow) {
  St().FEditing = St().FSpecialEditor = St().FEditActive = true;
  const TState::TSpecialEditorFrame frame = St().SpecialEditorFrame(ACol, ARow);

  SetGridState(gsNormal);
  St().FEditCtrl = nullptr;
  if (St().FEditControl != edCustom) St().FLastValidation = true;
  // Text kinds, edDataCheckBox and edNone show nothing here.
  if (const TGridEditorSteps* steps = GridEditorSteps(St().FEditControl)) steps->Begin(*this, frame);
  // Cleared only after Begin, whose steps may still pass the typed character on to the editor.
  St().FStartEditChar = 0;
}

// Works on the grid's own canvas: its font and brush are overwritten, and UpdateCellEditor reads
// the finished font from there afterwards. With a font of size 10 and a zoom factor of -12 the sum
// is -2, so size 1 is used.
void TNeoStringGrid::TState::CellEditorLook(Integer ACol, Integer ARow, TSpecialEditorFrame& Frame) {
  TGridDrawState state;
  TColor colorTo = clNone, mirror = clNone, mirrorTo = clNone;
  TAlignment hAlign = Grid->GetDefaultAlignment();
  TVAlignment vAlign = vtaTop;
  bool wordWrap = Grid->GetWordWrap();
  TCellGradientDirection direction = GradientVertical;
  TCanvas* canvas = Grid->GetCanvas();
  canvas->GetFont()->Assign(Grid->GetFont());
  // The variables passed in start from the grid's defaults. Of the results only the brush colour,
  // font colour and horizontal alignment go into the frame; the font stays on the canvas.
  Grid->GetVisualProperties(ACol, ARow, state, false, true, true, canvas->GetBrush(), colorTo, mirror, mirrorTo,
                      canvas->GetFont(), hAlign, vAlign, wordWrap, direction);
  // The editor's text as large as the cell's: zoom never takes a font below size 1.
  if (FZoomFactor != 0) canvas->GetFont()->SetSize(std::max(1, canvas->GetFont()->GetSize() + FZoomFactor));
  Frame.Color = canvas->GetBrush()->GetColor();
  Frame.FontColor = canvas->GetFont()->GetColor();
  Frame.HAlign = hAlign;
}

// The plain editor takes the cell's font and goes through the platform grid's UpdateEdit (its
// place step shrinks it to nothing while its cell is out of view); a typed editor goes through its
// kind's place step, or its out-of-view step while the cell is out of view; a cell of no size ends
// the edit.
void TNeoStringGrid::TState::UpdateCellEditor() {
  if (!EditorOpen() || BeingDestroyed()) return;
  // The check box and the date-and-time picker are shown without being the edit control.
  const TGridEditorSteps* shown = GridEditorSteps(FEditControl);
  TWinControl* typed = FEditCtrl ? FEditCtrl : shown ? shown->ShownEditor(*Grid) : nullptr;
  if (!FSpecialEditor || !typed) {
    TInplaceEdit* editor = Grid->GetInplaceEditor();
    if (!editor || !Grid->GetEditorMode()) return;
    // The frame is thrown away; the call is made for the font it leaves on the canvas, which must
    // be copied before anything else draws.
    TSpecialEditorFrame look;
    CellEditorLook(Grid->GetCol(), Grid->GetRow(), look);
    editor->GetFont()->Assign(Grid->GetCanvas()->GetFont());
    Grid->UpdateEdit();
    return;
  }
  // The base cell is found by real column, but SpecialEditorFrame wants a displayed one, hence the
  // mapping back.
  const TPoint base = Grid->BaseCell(Grid->RealColIndex(Grid->GetCol()), Grid->GetRow());
  const TSpecialEditorFrame frame = SpecialEditorFrame(Grid->RealToDisplCol(base.x), base.y);
  // W and H are one less than the cell's size, so a column one pixel wide already counts as having
  // no size.
  if (frame.W <= 0 || frame.H <= 0) {
    Grid->HideInplaceEdit();
    return;
  }
  const TGridEditorSteps* steps = GridEditorSteps(FEditControl);
  if (!steps) return;
  if (CellInGridView(*Grid, Grid->GetCol(), Grid->GetRow()))
    steps->Place(*Grid, typed, frame);
  else
    steps->PlaceOutOfView(*Grid, typed);
}

// ---------------------------------------------------------------------------------------------
// The steps of edRichEdit
// ---------------------------------------------------------------------------------------------
class TRichEditorSteps final : public TGridEditorSteps {
public:
  void Begin(TNeoStringGrid& Grid, const TFrame& Frame) const override;
  void End(TNeoStringGrid& Grid, Integer ACol, Integer ARow) const override;
  void Place(TNeoStringGrid& Grid, TControl* AEditor, const TFrame& Frame) const override;
};

// The rich text keeps its own fonts (a zoom enlarges them as the cell paints them): only the place.
void TRichEditorSteps::Place(TNeoStringGrid&, TControl* AEditor, const TFrame& Frame) const {
  // The bounds are set even without a window handle; the formatting rectangle needs one, as it is
  // set by a message.
  AEditor->SetBounds(Frame.R.left, Frame.R.top, Frame.W, Frame.H);
  auto* editor = dynamic_cast<TWinControl*>(AEditor);
  if (!editor || !editor->HandleAllocated()) return;
  // In the control's own coordinates, two pixels in from the cell's edges: a cell of 100 by 20
  // gives {2, 2, 98, 18}.
  RECT format{2, 2, Frame.R.right - Frame.R.left - 2, Frame.R.bottom - Frame.R.top - 2};
  SendMessage(editor->GetHandle(), EM_SETRECT, 0, reinterpret_cast<LPARAM>(&format));
}

void TRichEditorSteps::Begin(TNeoStringGrid& Grid, const TFrame& Frame) const {
  TNeoRichEdit* editor = Grid.GetInplaceRichEdit();
  editor->ReCreate();
  editor->SetParent(&Grid);
  editor->SetBorderStyle(bsNone);
  editor->SetHideSelection(false);
  Place(Grid, editor, Frame);
  editor->SetColor(Frame.Color);
  // Called after the colour is set and before the text is loaded, so a handler can override the
  // colour.
  Grid.DoGetEditorProp(Frame.RealCol, Frame.Row, St(Grid).FEditLink);
  // The guard unlocks the editor on every way out, an exception included, and after the remaining
  // steps have run.
  editor->Lock();
  const auto unlock = ScopeExit([editor] { editor->Unlock(); });
  Grid.CellToRich(Frame.RealCol, Frame.Row, editor);
  // Has to follow CellToRich, since there is no text to select before it.
  if (St(Grid).FNavigation->GetEditSelectAll()) editor->SelectAll();
  editor->SetVisible(true);
  editor->SetEnabled(true);
  // The first call may have come before the window existed and then set only the bounds; this one
  // sends the formatting rectangle to the filled, visible editor.
  Place(Grid, editor, Frame);
  editor->SetFocus();
  PostStartEditChar(Grid, editor);
  // From here on GetCellEditor returns this control and UpdateCellEditor moves it with its cell.
  St(Grid).FEditCtrl = editor;
}

// The text is read before the editor is put away. Clearing FEditMode lets the next CanEditShow
// choose an editor type afresh.
void TRichEditorSteps::End(TNeoStringGrid& Grid, Integer ACol, Integer ARow) const {
  TNeoRichEdit* editor = Grid.GetInplaceRichEdit();
  Grid.SetEditCellText(ACol, ARow, Grid.RichToString(editor));
  PutAway(editor);
  St(Grid).FEditMode = false;
}

// One instance, built on first use, serves every grid; it holds no state, and whatever belongs to
// an edit is reached through the Grid argument.
const TGridEditorSteps& RichEditorSteps() {
  static const TRichEditorSteps Steps;
  return Steps;
}
