// TNeoStringGrid: the grid's width spread over its columns in proportion to their widths, and the
// client area sized to the columns and rows.
#include <algorithm>

#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/win/WinUser.h"

// Scales the columns from first to last by one common factor so that they fill the grid's width
// less scroll bar and border, then settles the rounding difference. Three columns of 30 with 200
// available and no bar, border or lines: the factor 2.22 makes each 67, together 201, and the rest
// of -1 leaves 66, 67, 67.
void TNeoStringGrid::AutoFitColumns(bool DoFixedCells) {
  // The scroll bar counts when it is always shown, or when the style allows it and the rows do not
  // all fit.
  const Integer colCount = GetColCount();
  if (colCount <= 0) return;
  const bool vertBar = (St().FScrollBarAlways == saVert) ||
                       ((GetScrollBars() == ssVertical || GetScrollBars() == ssBoth) &&
                        GetVisibleRowCount() + GetFixedRows() < GetRowCount());
  const Integer a = vertBar ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  const Integer b = GetBorderStyle() == bsSingle ? (GetCtl3D() ? 4 : 2) : 0;

  Integer first = 0, last = colCount - 1, available = GetWidth();
  // Fixed columns on both sides keep their widths, which come off the space to share.
  if (!DoFixedCells) {
    first = GetFixedCols();
    last = colCount - GetFixedRightCols() - 1;
    for (Integer c = 0; c < first; ++c) available -= GetColWidths(c);
    for (Integer c = last + 1; c < colCount; ++c) available -= GetColWidths(c);
  }
  const Integer count = last - first + 1;
  if (count <= 0) return;
  Integer lines = 0;
  if (GetOptions().Contains(goVertLine)) lines = GetGridLineWidth() * (colCount - GetFixedCols() - GetFixedRightCols());
  if (GetOptions().Contains(goFixedVertLine) && DoFixedCells) lines += GetFixedCols() + GetFixedRightCols();

  auto rangeSum = [&] {
    Integer sum = 0;
    for (Integer c = first; c <= last; ++c) sum += GetColWidths(c);
    return sum;
  };
  if (colCount < 2) {
    // The 5 is provisional, as the rest below is added too: with no fixed column and a border of
    // 2, the rest is 3 and the column ends at the grid's width less bar and border.
    SetColWidths(0, GetWidth() - a - 5);
  } else {
    const Integer sum = rangeSum();
    // A zero sum would be divided by below. Columns that already fit are left alone.
    if (sum == 0 || sum == available - a - b) return;
    const Double e = static_cast<Double>(available - a - b - lines) / sum;
    Int64 total = 0;
    // The total is complete before the first width changes, since it and sum both rest on the old
    // widths.
    for (Integer c = first; c <= last; ++c) total += Round(e * GetColWidths(c));
    for (Integer c = first; c <= last; ++c)
      SetColWidths(c, static_cast<Integer>(Round(static_cast<Double>(GetColWidths(c)) * total / sum)));
  }

  // The rounding rest: spread evenly when there is enough of it, the remainder to the widest.
  Integer rest = available - (a + b + rangeSum());
  // A rest of 10 over 3 columns gives each 3 and leaves 1.
  if (count > 1 && count < rest) {
    for (Integer c = first; c <= last; ++c) SetColWidths(c, GetColWidths(c) + rest / count);
    rest %= count;
  }
  // Among equal widths the first column wins. A negative rest makes it narrower.
  Integer widest = first;
  for (Integer c = first; c <= last; ++c)
    if (GetColWidths(c) > GetColWidths(widest)) widest = c;
  SetColWidths(widest, GetColWidths(widest) + rest);
  InitOrigColSizes();
}

void TNeoStringGrid::SizeToCols() {
  Integer width = 0;
  for (Integer c = 0; c < GetColCount(); ++c) width += GetColWidths(c);
  SetClientWidth(width);
}

void TNeoStringGrid::SizeToRows() {
  Integer height = 0;
  for (Integer r = 0; r < GetRowCount(); ++r) height += GetRowHeights(r);
  SetClientHeight(height);
}

void TNeoStringGrid::SizeToCells() {
  const TScrollStyle bars = GetScrollBars();
  // Without scroll bars, none takes part of the client area while it is sized. The guard puts the
  // old style back on every way out, an exception included.
  SetScrollBars(ssNone);
  const auto restore = ScopeExit([this, bars] { SetScrollBars(bars); });
  SizeToCols();
  SizeToRows();
}
