// TBaseGrid: merged blocks across a moved column or row.
//
// A block's cells keep their offsets to the base cell, and the base its spans, in the cells'
// properties, which travel with the cells when the store moves a column or row. A block wholly
// inside the range the move shifts by one moves as a whole and keeps its offsets right; a move
// that takes a column out of a block or puts one into it leaves offsets pointing at foreign cells.
// Such a block holds the moved column (row) or lies across an end of the range, so it meets the
// range's first or last column (row): the blocks met there are split before the store moves, and
// merged again afterwards where their columns (rows) still stand side by side in their order; a
// block that the move tore apart stays split into plain cells, its text in what was its base cell.
// A move costs the cells of those two lines, not those of the whole range.
#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "lib/grid/core/NeoBaseGrid.h"
#include "platform/ui/GridIndexMove.h"

namespace {

struct TMovedBlock {
  TPoint Base;   // store coordinates before the move
  TPoint Span;   // cells beyond the base, across and down
};

}  // namespace

void TBaseGrid::ColumnMoved(Integer FromIndex, Integer ToIndex) {
  // Each row keeps the node level and node state of its cell in RowLevelCol beside the cells, where
  // the store's column move leaves them: a move that takes that column elsewhere gives them to its
  // cells first (the cell moved into it brings its own in its properties).
  struct TKept {
    Integer Row, Level;
    grids::TCellStore::TRowTag Node;
  };
  std::vector<TKept> kept;
  const bool takesLevelCol = FromIndex != ToIndex && std::min(FromIndex, ToIndex) == RowLevelCol;
  for (Integer r = 0; takesLevelCol && r < GetRowCount(); ++r)
    if (const TCellSlot slot = GetCellSlot(RowLevelCol, r); slot.Level != 0 || slot.Node != grids::TCellStore::TRowTag{}) {
      kept.push_back({r, slot.Level, slot.Node});
      SetStoredRowLevel(r, 0);
      SetStoredRowTag(r, {});
    }
  MoveWithMergedBlocks(true, FromIndex, ToIndex, [&] { TObjStringGrid::ColumnMoved(FromIndex, ToIndex); });
  const Integer to = IndexAfterMove(RowLevelCol, FromIndex, ToIndex);
  for (const TKept& k : kept) {
    if (k.Level != 0) SetCellNodeLevel(to, k.Row, k.Level);
    if (k.Node != grids::TCellStore::TRowTag{}) SetCellNodeFields(to, k.Row, NodeFieldsOfTag(k.Node));
  }
}

void TBaseGrid::RowMoved(Integer FromIndex, Integer ToIndex) {
  MoveWithMergedBlocks(false, FromIndex, ToIndex, [&] { TObjStringGrid::RowMoved(FromIndex, ToIndex); });
}

void TBaseGrid::MoveWithMergedBlocks(bool Columns, Integer FromIndex, Integer ToIndex, const std::function<void()>& Move) {
  if (FMergeCount <= 0 || FromIndex == ToIndex) {
    Move();
    return;
  }
  const Integer lo = std::min(FromIndex, ToIndex), hi = std::max(FromIndex, ToIndex);
  const Integer across = Columns ? GetRowCount() : TotalColCount();
  std::set<std::pair<Integer, Integer>> seen;
  std::vector<TMovedBlock> blocks;
  for (const Integer k : {lo, hi}) {
    for (Integer other = 0; other < across; ++other) {
      const Integer col = Columns ? k : other, row = Columns ? other : k;
      TCellProperties* p = PropsOrNull(col, row);
      if (!p || !p->InMerge()) continue;
      TPoint base = p->BaseOf(col, row);
      if (!seen.insert({base.x, base.y}).second) continue;
      TCellProperties* bp = PropsOrNull(base.x, base.y);
      if (!bp) continue;
      blocks.push_back(TMovedBlock{base, TPoint{std::max(bp->GetCellSpanX(), 0), std::max(bp->GetCellSpanY(), 0)}});
    }
  }
  for (const TMovedBlock& b : blocks) SplitCells(b.Base.x, b.Base.y);
  Move();
  for (const TMovedBlock& b : blocks) {
    const Integer first = Columns ? b.Base.x : b.Base.y, span = Columns ? b.Span.x : b.Span.y;
    const Integer start = IndexAfterMove(first, FromIndex, ToIndex);
    bool whole = true;
    for (Integer t = 1; t <= span && whole; ++t) whole = IndexAfterMove(first + t, FromIndex, ToIndex) == start + t;
    if (!whole) continue;
    if (Columns)
      MergeCells(start, b.Base.y, b.Span.x + 1, b.Span.y + 1);
    else
      MergeCells(b.Base.x, start, b.Span.x + 1, b.Span.y + 1);
  }
  Invalidate();
}
