// TGridDropTarget: a drag hovering over the grid scrolls it and shows where the drop lands; a drop
// puts text, cells, a column, rich text, an address or a file into the grid.
#include <algorithm>

#include "lib/grid/core/NeoArrowWindow.h"
#include "lib/grid/core/NeoGridUndoRedo.h"
#include "lib/grid/core/NeoStringGridMoveInternal.h"
#include "lib/grid/io/NeoGridBinStream.h"
#include "lib/grid/io/NeoGridOleDrop.h"
#include "lib/grid/io/NeoGridRowStepsInternal.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/BinaryFiler.h"
#include "platform/ui/StdCtrls.h"

using NeoGridMove::ArwD;
using NeoGridMove::ArwL;
using NeoGridMove::ArwU;

namespace {

// Pixels from the top edge of a grid without fixed rows that scroll a hovering drag up.
constexpr Integer TopScrollMargin = 8;

// A drop that inserts rows (Inserting) is one undo step: the rows came holding what the drop wrote
// into them, and Undo takes them out again. Meanwhile the grid keeps no steps of its own (the cells
// a paste notes). A drop that ends before its rows are written leaves steps that no longer name
// their cells: they go. A drop into rows that were there keeps the steps of its writes.
class TRowsCameStep {
public:
  // When rows are to be inserted, the grid's undo object is held here and the grid has none until
  // Done or the destructor gives it back. Otherwise FUndo is null and the other methods have no
  // effect on undo.
  TRowsCameStep(TNeoStringGrid& AGrid, bool Inserting)
      : FGrid(AGrid), FUndo(Inserting ? AGrid.GetUndoRedo() : nullptr) {
    if (FUndo) FGrid.SetUndoRedo(nullptr);
  }
  TRowsCameStep(const TRowsCameStep&) = delete;
  TRowsCameStep& operator=(const TRowsCameStep&) = delete;
  // Does its work when Done has not run, as when an exception leaves the drop. The grid gets its
  // undo object back, and if rows had already come, its older steps are dropped because their row
  // numbers have shifted.
  ~TRowsCameStep() {
    if (!FUndo) return;
    FGrid.SetUndoRedo(FUndo);
    if (FCount > 0) FUndo->Reset();
  }
  // ACount rows came at ARow.
  void Came(Integer ARow, Integer ACount) {
    FRow = ARow;
    FCount = ACount;
  }
  // The drop has written the rows.
  void Done() {
    if (!FUndo) return;
    FGrid.SetUndoRedo(FUndo);
    // The text is read now, after the writes, so that the step holds what the rows contain.
    if (FCount > 0) FUndo->RegisterRowsCame(FRow, FCount, gridrows::RowsText(FGrid, FRow, FCount));
    // Tells the destructor that the step is complete.
    FUndo = nullptr;
  }

private:
  TNeoStringGrid& FGrid;
  TNeoGridUndoRedo* FUndo;
  Integer FRow = 0, FCount = 0;
};

}  // namespace

// Goes by the extension alone, in any case of letters. The path is cut off first, so a dot in a
// folder does not count: for C:\a.b\list the name is list, which has no dot, and the kind is
// dfkOther.
TDroppedFileKind DroppedFileKind(const String& FileName) {
  std::size_t slash = FileName.find_last_of(u"/\\");
  String name = slash == String::npos ? FileName : FileName.substr(slash + 1);
  // The last dot decides: old.csv.xlsx is a spreadsheet.
  std::size_t dot = name.rfind(u'.');
  if (dot == String::npos) return dfkOther;
  String ext = UpperCase(name.substr(dot));
  if (ext == u".CSV") return dfkCSV;
  if (ext == u".XLS" || ext == u".XLSX") return dfkSpreadsheet;
  return dfkOther;
}

TDragDropSettings* TGridDropTarget::Settings() const { return FGrid->GetDragDropSettings(); }

// Turns a screen point into a display column and row, -1 where there is no cell. With whole rows
// and appending on, a point below the last row becomes that row with Append set: in a grid of 10
// rows, row 9 and Append.
TGridDropTarget::TDropCell TGridDropTarget::CellAt(TPoint Pt, bool AColumnDrag) const {
  TPoint p = FGrid->ScreenToClient(Pt);
  TDropCell c;
  FGrid->MouseToCell(p.x, p.y, c.Col, c.Row);
  TDragDropSettings* s = Settings();
  if (c.Row == -1 && !AColumnDrag && s->GetOleEntireRows() && s->GetOleAppendRows() && FGrid->GetRowCount() > 0) {
    TRect last = FGrid->CellRect(FGrid->GetFixedCols(), FGrid->GetRowCount() - 1);
    // An empty rectangle means the last row is out of view; the space under the point is then not
    // the end of the rows.
    bool lastShown = last.bottom > last.top;
    if (lastShown && p.y >= last.bottom) {
      c.Col = FGrid->GetFixedCols();
      c.Row = FGrid->GetRowCount() - 1;
      c.Append = true;
    }
  }
  return c;
}

// ---------------------------------------------------------------------------------------------
// Hovering
// ---------------------------------------------------------------------------------------------

namespace {

HRESULT TakeNothing(DWORD* Effect) {
  if (Effect) *Effect = DROPEFFECT_NONE;
  return S_OK;
}

}  // namespace

// The target is reference-counted and can outlive the settings that detached it, so the four drag
// calls from OLE test FGrid before they do anything.
HRESULT TGridDropTarget::DragEnter(IDataObject* DataObj, DWORD KeyState, POINTL Pt, DWORD* Effect) {
  if (!FGrid) return TakeNothing(Effect);
  HRESULT result = TNSGDropTarget::DragEnter(DataObj, KeyState, Pt, Effect);
  FHovering = true;
  // Point and formats are kept so that HoverTick can repeat the move before the first DragOver
  // arrives.
  FLastPt = TPoint{Pt.x, Pt.y};
  FLastFormats = DropFormats;
  return result;
}

HRESULT TGridDropTarget::DragOver(DWORD KeyState, POINTL Pt, DWORD* Effect) {
  if (!FGrid) return TakeNothing(Effect);
  return TNSGDropTarget::DragOver(KeyState, Pt, Effect);
}

HRESULT TGridDropTarget::DragLeave() {
  if (!FGrid) return S_OK;
  return TNSGDropTarget::DragLeave();
}

HRESULT TGridDropTarget::Drop(IDataObject* DataObj, DWORD KeyState, POINTL Pt, DWORD* Effect) {
  // Cleared ahead of the drop, so that a timer tick while the drop's events run does not scroll
  // the grid or show arrows again.
  FHovering = false;
  if (!FGrid) return TakeNothing(Effect);
  return TNSGDropTarget::Drop(DataObj, KeyState, Pt, Effect);
}

void TGridDropTarget::DragMouseEnter() {}

void TGridDropTarget::DragMouseLeave() {
  FHovering = false;
  HideArrows({ArwU, ArwD, ArwL});
}

// Repeats the last mouse move, which lets a drag held still go on scrolling. The resulting allow
// is not passed on; the effect shown by OLE changes with the next DragOver.
void TGridDropTarget::HoverTick() {
  bool allow = FOk;
  DragMouseMove(FLastPt, allow, FLastFormats);
}

// Finds the cell under the drag, scrolls if it is at an edge, decides whether a drop is possible
// there, lets the grid's event change that, and shows the arrows to match.
void TGridDropTarget::DragMouseMove(TPoint Pt, bool& Allow, TDropFormats ADropFormats) {
  FHovering = true;
  FLastPt = Pt;
  FLastFormats = ADropFormats;
  const bool columnDrag = ADropFormats.Contains(dfCol);
  TDropCell c = CellAt(Pt, columnDrag);
  Allow = c.Col >= 0 && c.Row >= 0;
  // Scrolling comes before the fixed rows are refused below, because hovering over row 0 is the
  // way to scroll up. The cell in c is the one from before the scroll.
  if (Allow && !columnDrag) AutoScroll(c, FGrid->ScreenToClient(Pt));

  const bool validCell = c.Col >= 0 && c.Row >= 0;
  if (!columnDrag) {
    // Fixed rows take no drop, except when the grid has nothing but a row that is fixed at all
    // times; DropText then puts the text into row 1.
    if (c.Row >= 0 && c.Row < FGrid->GetFixedRows() && !(FGrid->GetRowCount() == 1 && FGrid->GetFixedRowAlways()))
      Allow = false;
  } else if (!validCell) {
    Allow = true;
    // A column dragged beside the cells is meant for the end: the column count stands for the
    // place after the last column.
    c.Col = FGrid->GetColCount();
    c.Row = 0;
  } else {
    // Over the cells a column can be dropped on the fixed rows, and not on the fixed columns.
    Allow = c.Row < FGrid->GetFixedRows() && c.Col >= FGrid->GetFixedCols();
  }
  const bool cellOk = c.Col >= 0 && c.Row >= 0;
  const bool file = ADropFormats.Contains(dfFile);
  const bool urls = (ADropFormats.Contains(dfURL) || ADropFormats.Contains(dfURI)) && Settings()->GetOleAcceptURLs();
  // Files need no cell, as they can load the whole grid. Grid cells need one but may be over a
  // fixed row. An accepted address is allowed anywhere.
  Allow = ((Allow || file || ADropFormats.Contains(dfGridCells)) && (cellOk || file)) || urls;
  // The handler sees the decision made so far and may change it; the arrows follow its answer.
  if (FGrid->OnOleDragOver) FGrid->OnOleDragOver(FGrid, c.Row, c.Col, Allow);
  ShowArrows(c, columnDrag, Allow);
}

// Moves the view by one row at most in a call. With top row 5 and 10 visible rows, hovering over
// row 15 sets the top to 6, provided the grid has more than 15 rows.
void TGridDropTarget::AutoScroll(const TDropCell& C, TPoint Client) {
  TNeoStringGrid* g = FGrid;
  const Integer top = g->GetTopRow();
  if ((C.Row == 0 && top > g->GetFixedRows()) || (g->GetFixedRows() == 0 && Client.y < TopScrollMargin && top > 0))
    g->SetTopRow(top - 1);
  else if (C.Row == top + g->GetVisibleRowCount() && top + g->GetVisibleRowCount() < g->GetRowCount())
    g->SetTopRow(top + 1);
  // Sideways at most once per tick of the grid timer: a step on an even count makes it odd.
  if (g->St().FTimerTicks % 2 != 0) return;
  // This leaves the count odd, so further calls stop at the test above until the count is even
  // again.
  ++g->St().FTimerTicks;
  const Integer left = g->GetLeftCol();
  // Column 0 plays the part of row 0: hovering over it brings back columns scrolled out on the
  // left.
  if (C.Col == 0 && left > g->GetFixedCols())
    g->SetLeftCol(left - 1);
  else if (C.Col == left + g->GetVisibleColCount() && left + g->GetVisibleColCount() < g->GetColCount())
    g->SetLeftCol(left + 1);
}

void TGridDropTarget::ShowArrows(const TDropCell& C, bool AColumnDrag, bool Allow) {
  TNeoStringGrid* g = FGrid;
  if (Allow && AColumnDrag) {
    // A place after the last column has no rectangle of its own, so the right edge of the last
    // column is used. With 5 columns, C.Col 5 puts the arrows at the right of column 4.
    TRect r = C.Col < g->GetColCount() ? g->CellRect(C.Col, C.Row) : g->CellRect(g->GetColCount() - 1, C.Row);
    Integer x = C.Col < g->GetColCount() ? r.left : r.right;
    // One arrow sits above the header cell and the other below it, both at the edge where the
    // column will go.
    TPoint down = g->ClientToScreen(TPoint{x, r.top - 8}), up = g->ClientToScreen(TPoint{x, r.bottom});
    NeoGridMove::PlaceAt(g->St().ArrowWindow(ArwD), down.x, down.y);
    NeoGridMove::PlaceAt(g->St().ArrowWindow(ArwU), up.x, up.y);
    for (Integer i : {ArwU, ArwD}) NeoGridMove::ShowTopmostNoActivate(g->St().ArrowWindow(i));
    HideArrows({ArwL});
    return;
  }
  if (Allow && C.Col >= 0 && C.Row >= 0) {
    Integer row = C.Row;
    bool append = C.Append;
    // Content cannot go above a row that is fixed at all times, so the arrow points at row 1.
    if (row == 0 && g->GetFixedRowAlways()) {
      row = 1;
      append = false;
    }
    Integer col = Settings()->GetOleEntireRows() ? g->GetFixedCols() : C.Col;
    // The limits matter where row was just set to 1 in a grid of one row: row 0 is measured
    // instead.
    TRect r = g->CellRect(std::min(col, g->GetColCount() - 1), std::min(row, g->GetRowCount() - 1));
    // The arrow is at the top edge of the row the content goes to, or at the bottom edge of the
    // last row when it is appended.
    TPoint p = g->ClientToScreen(TPoint{r.left - 10, (append ? r.bottom : r.top) - 5});
    NeoGridMove::PlaceAt(g->St().ArrowWindow(ArwL), p.x, p.y);
    NeoGridMove::ShowTopmostNoActivate(g->St().ArrowWindow(ArwL));
    HideArrows({ArwU, ArwD});
    return;
  }
  HideArrows({ArwU, ArwD, ArwL});
}

// Arrow windows that do not exist are passed over.
void TGridDropTarget::HideArrows(std::initializer_list<Integer> Which) {
  for (Integer i : Which)
    if (FGrid->St().Arrows[i]) FGrid->St().Arrows[i]->SetVisible(false);
}

// ---------------------------------------------------------------------------------------------
// Drops
// ---------------------------------------------------------------------------------------------

Integer TGridDropTarget::InsertDropRows(TDropCell C, Integer Count) {
  TNeoStringGrid* g = FGrid;
  TDragDropSettings* s = Settings();
  // Returns the row the content is to be written to. Without inserting, that is the row of the
  // drop, whose cells are overwritten.
  if (!s->GetOleInsertRows() || Count <= 0) return C.Row;
  // Read before the rows change, so that the view can be put back below.
  const Integer top = g->GetTopRow();
  if (C.Append) {
    g->SetRowCount(g->GetRowCount() + Count);
    // C.Row was the last row, so the next one is the first of the new rows: with 10 rows and 3
    // added, row 10 of 13.
    ++C.Row;
  } else {
    g->InsertRows(C.Row, Count);
    // Rows inserted at or above the rows being dragged out of this grid push them down: the
    // source's clean-up after the drag acts that much lower.
    if (C.Row <= s->GetSourceY()) {
      // With the source at row 5 and 3 rows inserted at row 2, the dragged row is now row 8, so
      // the delta grows by 3. It adds up over calls.
      s->SetDeltaY(s->GetDeltaY() + Count);
      // The selection flags are kept by row index. Unselected entries for the new rows keep each
      // flag with its own row; a shorter list has nothing to shift.
      if (g->St().FMouseActions->GetDisjunctRowSelect() && C.Row < static_cast<Integer>(g->St().FRowSelect.size()))
        g->St().FRowSelect.insert(g->St().FRowSelect.begin() + C.Row, static_cast<std::size_t>(Count), Byte{0});
    }
  }
  // A grid that was scrolled comes back one row further down, with top 6 becoming 7, and one that
  // was not stays at its top. The limits keep the result between the fixed rows and the last row.
  Integer back = top > g->GetFixedRows() ? top + 1 : top;
  g->SetTopRow(std::min(back, std::max(g->GetFixedRows(), g->GetRowCount() - 1)));
  return C.Row;
}

// Asks OnOleDrop, makes room for the lines, pastes them and selects the result. With whole rows,
// the text starts at the first column that is not fixed, wherever the mouse was.
void TGridDropTarget::DropText(TPoint Pt, const String& S) {
  TNeoStringGrid* g = FGrid;
  TDragDropSettings* s = Settings();
  TDropCell c = CellAt(Pt, false);
  if (s->GetOleEntireRows()) c.Col = 0;
  // Columns and lines of the block (the clipboard's measure counts one line less).
  TPoint size = g->MeasureClipboardText(S);
  const Integer cols = size.x, lines = size.y + 1;
  const bool rowSelect = g->GetOptions().Contains(goRowSelect);
  if (rowSelect) c.Col = s->GetOleEntireRows() ? 0 : g->GetFixedCols();
  bool allow = true;
  // The event comes before any change to the grid, so a refusal leaves rows and cells as they
  // were. It is also raised for a point outside the cells, with -1.
  if (g->OnOleDrop) g->OnOleDrop(g, c.Row, c.Col, S, allow);
  if (allow && c.Col >= 0 && c.Row >= 0) {
    // The one row there is the fixed one; the text goes below it.
    if (c.Row == 0 && g->GetFixedRowAlways() && g->GetRowCount() == 1) c.Row = 1;
    TRowsCameStep step(*g, s->GetOleInsertRows());
    const Integer row = InsertDropRows(c, lines);
    // Must precede the paste: if that throws, the step knows that rows came and drops the steps
    // that no longer fit.
    step.Came(row, lines);
    // Column 0, set above for whole rows, becomes the first column that is not fixed.
    const Integer col = std::max(c.Col, g->GetFixedCols());
    Integer pastedCols = 0, pastedRows = 0;
    g->PasteText(col, row, S, pastedCols, pastedRows);
    step.Done();
    const Integer right = rowSelect ? col + cols - g->GetFixedCols() : col + cols - 1;
    TGridRect sel;
    // Left and top are limited first, since std::clamp needs its lower bound not above its upper
    // one. With 10 rows, 4 lines at row 8 reach to row 11, and the selection ends at row 9.
    sel.Left = std::min(col, g->GetColCount() - 1);
    sel.Top = std::min(row, g->GetRowCount() - 1);
    sel.Right = std::clamp(right, sel.Left, g->GetColCount() - 1);
    sel.Bottom = std::clamp(row + lines - 1, sel.Top, g->GetRowCount() - 1);
    g->SetSelection(sel);
  }
  HideArrows({ArwL, ArwD});
  if (g->St().MoveButton) g->St().MoveButton->SetVisible(false);
  // Raised after a refused drop as well, with the selection as it stands.
  if (g->OnOleDropped) g->OnOleDropped(g, g->GetSelection());
}

// Works like DropText for cells in the grid's own format, but without OnOleDrop and without
// setting the selection.
void TGridDropTarget::DropStream(TPoint Pt, TMemoryStream* Stream) {
  TNeoStringGrid* g = FGrid;
  TDragDropSettings* s = Settings();
  TDropCell c = CellAt(Pt, false);
  if (s->GetOleEntireRows()) c.Col = 0;
  if (c.Col >= 0 && c.Row >= 0) {
    // The dropped cells are a block at the drop point, as a paste's: a whole grid's stream does not
    // clear this grid, and counts the stream cannot back are refused before anything changes.
    const TNeoStringGrid::TState::TCellStreamBlock block =
        g->St().ReadCellStreamBlock(Stream, TPoint{c.Col, c.Row});
    // Made after the block has been read, so a refused stream leaves the undo steps alone.
    TRowsCameStep came(*g, s->GetOleInsertRows());
    const Integer row = InsertDropRows(c, block.Rows);
    came.Came(row, block.Rows);
    {
      // Into rows that were there, as a paste of the block: the cells it writes are one undo step.
      TBlockUndoStep step(*g);
      g->St().LoadBinStreamAt(TPoint{c.Col, row}, Stream, &block,
                              [&step](Integer C, Integer R) { return step.Note(C, R); });
    }
    // The dragged rows' heights.
    if (s->GetOleInsertRows()) gridrows::SetStreamedRowHeights(*g, row, block.RowHeights);
    // Comes after the cells and the heights, so the step is registered with the rows complete.
    came.Done();
  }
  HideArrows({ArwL, ArwD});
  if (g->St().MoveButton) g->St().MoveButton->SetVisible(false);
  if (g->OnOleDropped) g->OnOleDropped(g, g->GetSelection());
}

// Col is a real column index, while the drop point gives a display column. A column that came from
// a list is shown again and moved into place; one dragged within the grid is moved if reordering
// is on.
void TGridDropTarget::DropCol(TPoint Pt, Integer Col) {
  TNeoStringGrid* g = FGrid;
  TDropCell c = CellAt(Pt, true);
  if (c.Col < 0 || c.Row < 0) c.Col = g->GetColCount();
  HideArrows({ArwD, ArwU});
  if (g->St().MoveButton) g->St().MoveButton->SetVisible(false);
  // Moves display column From to To with the enhanced moving on for the move.
  auto move = [g](Integer From, Integer To) {
    // The setting belongs to the grid's user, so it is kept and put back after the move.
    bool enhanced = g->GetEnhRowColMove();
    g->SetEnhRowColMove(true);
    g->MoveColumn(From, To);
    g->SetEnhRowColMove(enhanced);
  };
  if (g->St().FOleDragCol >= 0) {
    // The index was noted when the drag began, so it is checked against the list as it is now.
    if (g->St().FOleDragList && g->St().FOleDragIndex >= 0 && g->St().FOleDragIndex < g->St().FOleDragList->GetItems()->GetCount())
      g->St().FOleDragList->GetItems()->Delete(g->St().FOleDragIndex);
    Integer position = g->ColumnPosition(g->St().FOleDragCol);
    g->UnHideColumn(g->St().FOleDragCol);
    // Taken after the column is shown again. If that raises the count from 5 to 6, a drop past the
    // end, at 5, gives 5, the new last column.
    Integer to = std::min(c.Col, g->GetColCount() - 1);
    if (position >= 0 && position < g->GetColCount() && to >= 0 && position != to) move(position, to);
    // Without this the next column drop would be taken for one from the list.
    g->St().FOleDragCol = -1;
    g->St().FOleDragIndex = -1;
    g->St().FOleDragList = nullptr;
  } else if (Settings()->GetOleColumnReorder()) {
    Integer to = std::min(c.Col, g->GetColCount() - 1);
    // Translated because MoveColumn is given display columns here; a result outside the visible
    // columns moves nothing.
    Integer from = g->RealToDisplCol(Col);
    if (from >= 0 && from < g->GetColCount() && to >= 0 && from != to) move(from, to);
  }
  // Raised whether or not a column moved. c.Col may equal the column count, for a drop past the
  // end.
  if (g->OnOleDropCol) g->OnOleDropCol(g, c.Row, c.Col, Col);
}

// Writes S into the one cell at the point, without inserting rows. An empty Event means that
// nobody is asked and the drop is allowed.
void TGridDropTarget::DropIntoCell(TPoint Pt, const String& S,
                                   const std::function<void(Integer ARow, Integer ACol, bool& Allow)>& Event) {
  TDropCell c = CellAt(Pt, false);
  bool allow = true;
  if (Event) Event(c.Row, c.Col, allow);
  // A point below the last row has no cell to write to, so Append is refused here. SetCells takes
  // the real column, which differs from the display one when columns are hidden.
  if (allow && c.Col >= 0 && c.Row >= 0 && !c.Append) FGrid->SetCells(FGrid->DisplToRealCol(c.Col), c.Row, S);
  HideArrows({ArwL, ArwD});
}

void TGridDropTarget::DropRTF(TPoint Pt, const String& S) {
  TNeoStringGrid* g = FGrid;
  // The lambda holds S by reference, which is enough because DropIntoCell calls it before
  // returning. With no handler an empty function is passed.
  DropIntoCell(Pt, S, g->OnOleDrop ? [g, &S](Integer ARow, Integer ACol, bool& Allow) {
    g->OnOleDrop(g, ARow, ACol, S, Allow);
  } : std::function<void(Integer, Integer, bool&)>());
}

void TGridDropTarget::DropURL(TPoint Pt, const String& S) {
  TNeoStringGrid* g = FGrid;
  DropIntoCell(Pt, S, g->OnOleDropURL ? [g, &S](Integer ARow, Integer ACol, bool& Allow) {
    g->OnOleDropURL(g, ARow, ACol, S, Allow);
  } : std::function<void(Integer, Integer, bool&)>());
}

// Several files are left to the OnOleDropFiles handler, and the grid loads none of them. A single
// CSV or spreadsheet file is loaded into the grid unless an event refuses it.
void TGridDropTarget::DropFiles(TPoint Pt, TStrings* Files) {
  TNeoStringGrid* g = FGrid;
  HideArrows({ArwL, ArwD});
  if (Files->GetCount() > 1) {
    TDropCell c = CellAt(Pt, false);
    if (g->OnOleDropFiles) g->OnOleDropFiles(g, c.Row, c.Col, Files);
    return;
  }
  if (Files->GetCount() != 1) return;
  const String name = Files->GetStrings(0);
  bool allow = true;
  if (g->OnOleDropFile) {
    TDropCell c = CellAt(Pt, false);
    g->OnOleDropFile(g, c.Row, c.Col, name, allow);
  }
  const TDroppedFileKind kind = DroppedFileKind(name);
  // Other kinds of file end here, after OnOleDropFile has had its chance to use them.
  if (!allow || kind == dfkOther) return;
  // A second chance to refuse, through the event for dropped text: row and column are -1 and the
  // text is the file name.
  if (g->OnOleDrop) g->OnOleDrop(g, -1, -1, name, allow);
  if (!allow) return;
  if (kind == dfkCSV)
    g->LoadFromCSV(name);
  else
    g->LoadFromXLS(name);
}
