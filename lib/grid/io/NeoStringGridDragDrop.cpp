// TNeoStringGrid: dragging cell text, cells and columns out of the grid.
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/io/NeoGridDragDrop.h"

namespace {

// Runs one drag with a drop source of its own, released when the drag is over.
template <class TStart>
Integer DragWithSource(TStart Start) {
  wincore::TComRef<TNSGDropSource> source;
  source.Reset(new TNSGDropSource(), true);
  DWORD effect = DROPEFFECT_NONE;
  return Start(source.Get(), effect);
}

}  // namespace

Integer TNeoStringGrid::DragCellText(const String& Text, const String& RichText, TMemoryStream* Cells, DWORD Effects) {
  return DragWithSource([&](TNSGDropSource* Source, DWORD& Effect) {
    return ::DragCellText(Source, Text, RichText, Effect, Effects, Cells);
  });
}

Integer TNeoStringGrid::DragGridColumn(Integer Column, DWORD Effects) {
  return DragWithSource([&](TNSGDropSource* Source, DWORD& Effect) {
    return ::DragGridColumn(Source, Column, Effects, Effect);
  });
}
