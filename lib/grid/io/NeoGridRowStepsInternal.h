#pragma once
// Whole rows that the grid's undo steps take out and put back (a drop inserted them, a drag moved
// them out): the rows kept as the grid's cell stream (cells, properties, merges, heights), held by
// the undo list as a text (lib/grid/io/NeoStringGridRowSteps.cpp).
#include <functional>

#include "lib/grid/core/NeoStringGrid.h"

namespace gridrows {

// Rows ARow .. ARow + ACount - 1, every column shown, as the text the undo list keeps of them.
String RowsText(TNeoStringGrid& Grid, Integer ARow, Integer ACount);
// The rows a text of RowsText holds inserted at ARow.
void PutRowsIn(TNeoStringGrid& Grid, Integer ARow, const String& Rows);
// ACount rows from ARow removed (DeleteRowRange); the count of rows that went (none where a
// handler refused).
Integer TakeRowsOut(TNeoStringGrid& Grid, Integer ARow, Integer ACount);
// The same as one undo step that puts the rows back.
Integer TakeRowsOutUndoably(TNeoStringGrid& Grid, Integer ARow, Integer ACount);
// The rows selected apart that a drag moved out, removed as one undo step.
void TakeRowsSelectedApartOutUndoably(TNeoStringGrid& Grid);
// The runs of rows selected apart, from the bottom up, each removed by Remove(first row, count).
void ForRunsSelectedApart(TNeoStringGrid& Grid, const std::function<void(Integer, Integer)>& Remove);
// The heights of rows from ARow on, a comma list as a cell stream keeps them (entries that are no
// height of 0 .. 65535 are passed over).
void SetStreamedRowHeights(TNeoStringGrid& Grid, Integer ARow, const String& Heights);

}  // namespace gridrows
