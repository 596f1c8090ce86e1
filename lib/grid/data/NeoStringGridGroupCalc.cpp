// TNeoStringGrid: the group calculations, an aggregate of a column over each group's rows written
// into the group's summary or header row.
#include <algorithm>

#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"

// Walks the rows in view from the first one below the fixed rows and, at each node whose state is
// not set, writes one aggregate of column ACol over the rows under that node. The public Group
// methods each pass their own Method number here, and a number outside 1 to 8 changes nothing. A
// node inside another node's span gets no result when the outer one was calculated, as the walk
// jumps the whole span.
void TNeoStringGrid::GroupCalc(Integer ACol, Integer Method) {
  if (Method < 1 || Method > 8) return;
  const bool summary = GetGrouping()->GetSummary();
  Integer r = GetFixedRows();
  while (r < GetRowCount()) {
    if (!IsNode(r) || GetNodeState(r)) {
      ++r;
      continue;
    }
    const Integer span = GetNodeSpan(r);
    // The span counts the node's own row: a node at row 5 with span 4 covers rows 6 to 8, and its
    // result goes to row 9 with summaries on, else to row 5.
    const Integer from = r + 1, to = r + span - 1, target = summary ? r + span : r;
    // With summaries on, a group ending at the last row has its target past the grid, so nothing
    // is written.
    if (target < GetRowCount()) {
      switch (Method) {
        case 1: SetFloats(ACol, target, ColumnSum(ACol, from, to)); break;
        case 2: SetFloats(ACol, target, ColumnAvg(ACol, from, to)); break;
        case 3: SetFloats(ACol, target, ColumnMin(ACol, from, to)); break;
        case 4: SetFloats(ACol, target, ColumnMax(ACol, from, to)); break;
        // Less the node's own row: span 4 counts 3.
        case 5: SetInts(ACol, target, span - 1); break;
        case 6: SetFloats(ACol, target, St().DoGroupCalc(ACol, from, to)); break;
        case 7: SetFloats(ACol, target, ColumnDistinct(ACol, from, to)); break;
        case 8: SetFloats(ACol, target, ColumnStdDev(ACol, from, to)); break;
      }
    }
    // At least one row on, since a span of 0 would keep the loop here forever.
    r += std::max<Integer>(span, 1);
  }
}

namespace {

// GroupCalc with Method, and the visible floating footer's calculation of the column set to Calc.
void GroupCalcWithFooter(TNeoStringGrid& Grid, Integer ACol, Integer Method, TColumnCalcType Calc) {
  Grid.GroupCalc(ACol, Method);
  if (Grid.GetFloatingFooter()->GetVisible()) Grid.GetFloatingFooter()->SetColumnCalc(ACol, Calc);
}

}  // namespace

void TNeoStringGrid::GroupSum(Integer Colindex) { GroupCalcWithFooter(*this, Colindex, 1, acSUM); }
void TNeoStringGrid::GroupAvg(Integer Colindex) { GroupCalcWithFooter(*this, Colindex, 2, acAVG); }
void TNeoStringGrid::GroupMin(Integer Colindex) { GroupCalcWithFooter(*this, Colindex, 3, acMIN); }
void TNeoStringGrid::GroupMax(Integer Colindex) { GroupCalcWithFooter(*this, Colindex, 4, acMAX); }
void TNeoStringGrid::GroupCount(Integer ColIndex) { GroupCalcWithFooter(*this, ColIndex, 5, acCOUNT); }
// This and the two below leave the floating footer's calculation of the column as it was.
void TNeoStringGrid::GroupCustomCalc(Integer Colindex) { GroupCalc(Colindex, 6); }
void TNeoStringGrid::GroupDistinct(Integer ColIndex) { GroupCalc(ColIndex, 7); }
void TNeoStringGrid::GroupStdDev(Integer ColIndex) { GroupCalc(ColIndex, 8); }
