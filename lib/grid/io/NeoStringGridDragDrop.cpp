// TNeoStringGrid: dragging cell text, cells and columns out of the grid with its drop source.
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/io/NeoGridOleDrop.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"

namespace {

// Runs one drag with a drop source of the grid's own, released when the drag is over; the last
// effect the source saw is kept in LastEffect, none when the drop took nothing in the end (the
// source then keeps its cells).
template <class TStart>
Integer DragWithSource(TNeoStringGrid* Grid, Integer& LastEffect, TStart Start) {
  wincore::TComRef<TGridDropSource> source;
  source.Reset(new TGridDropSource(Grid), true);
  DWORD effect = DROPEFFECT_NONE;
  Integer result = Start(source.Get(), effect);
  LastEffect = effect == DROPEFFECT_NONE ? 0 : static_cast<Integer>(source->GetLastEffect());
  return result;
}

}  // namespace

Integer TNeoStringGrid::DragCellText(const String& Text, const String& RichText, TMemoryStream* Cells, DWORD Effects) {
  return DragWithSource(this, St().FLastDragEffect, [&](TNSGDropSource* Source, DWORD& Effect) {
    return ::DragCellText(Source, Text, RichText, Effect, Effects, Cells);
  });
}

Integer TNeoStringGrid::DragGridColumn(Integer Column, DWORD Effects) {
  return DragWithSource(this, St().FLastDragEffect, [&](TNSGDropSource* Source, DWORD& Effect) {
    return ::DragGridColumn(Source, Column, Effects, Effect);
  });
}

TNeoStringGrid::TState::TMoveDragSettings TNeoStringGrid::TState::MoveDragSettings() {
  const TDragDropSettings& d = *FDragDropSettings;
  TMoveDragSettings s;
  s.OleDropSource = Grid->GetDragDropSettings()->GetOleDropSource();
  s.OleColumnsOnly = d.GetOleColumnsOnly();
  s.OleColumnDragDrop = d.GetOleColumnDragDrop();
  s.OleColumnPicker = d.GetOleColumnPicker();
  s.OleEntireRows = d.GetOleEntireRows();
  s.OleCopyAlways = d.GetOleCopyAlways();
  s.OleRemoveRows = d.GetOleRemoveRows();
  s.ShowCells = d.GetShowCells();
  return s;
}

void TNeoStringGrid::SetDragDropSettings(TDragDropSettings* Value) { St().FDragDropSettings->Assign(Value); }
