// TNeoStringGrid: the incremental search by typing on the grid.
#include "lib/grid/core/NeoSortSettings.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/rtl/UpperCaseSearch.h"

Integer TNeoStringGrid::Search(const String& S) {
  if (GetRowCount() < 2) return -1;
  // The column the typing searches: the sorted one when sorting shows.
  TSortSettings* sort = GetSortSettings();
  Integer col = GetFixedCols();
  if (sort->GetShow()) {
    if (!sort->GetIndexShow())
      col = sort->GetColumn();
    else if (St().FSortIndexes->GetCount() > 0)
      col = St().FSortIndexes->GetSortColumns(0);
  }
  if (col == -1) return -1;
  const std::size_t length = S.size();
  for (Integer r = GetFixedRows(); r < GetRowCount(); ++r) {
    const String text = GetStrippedCell(col, r);
    if (UpperCaseEquals(StringView(text).substr(0, length), S)) return r;
  }
  return -1;
}
