// Rows that undo steps take out and put back: whole rows kept as the grid's cell stream (cells,
// properties, merges, heights), held by the undo list as a text.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "lib/grid/core/NeoGridUndoRedo.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/grid/io/NeoGridRowStepsInternal.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/StringLists.h"
#include "platform/rtl/SysUtils.h"

namespace {

// Bytes as a text the undo list keeps: a first character that tells whether the count is odd, then
// the bytes two to a character.
String BytesAsText(const std::string& Bytes) {
  String text(1 + (Bytes.size() + 1) / 2, Char(0));
  text[0] = static_cast<Char>(Bytes.size() % 2);
  if (!Bytes.empty()) std::memcpy(text.data() + 1, Bytes.data(), Bytes.size());
  return text;
}

std::string TextAsBytes(const String& Text) {
  if (Text.empty()) return std::string();
  const std::size_t count = (Text.size() - 1) * 2 - (Text[0] ? 1 : 0);
  return std::string(reinterpret_cast<const char*>(Text.data() + 1), count);
}

}  // namespace

namespace gridrows {

String RowsText(TNeoStringGrid& Grid, Integer ARow, Integer ACount) {
  TMemoryStream stream;
  Grid.St().WriteBinStreamRect(TRect{0, ARow, Grid.GetColCount() - 1, ARow + ACount - 1}, &stream, false, true);
  return BytesAsText(std::string(static_cast<const char*>(stream.GetMemory()), static_cast<std::size_t>(stream.GetSize())));
}

void PutRowsIn(TNeoStringGrid& Grid, Integer ARow, const String& Rows) {
  const std::string bytes = TextAsBytes(Rows);
  TMemoryStream stream;
  stream.WriteBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
  // The block is checked whole before the rows come: a damaged one changes nothing.
  const TNeoStringGrid::TState::TCellStreamBlock block = Grid.St().ReadCellStreamBlock(&stream, TPoint{0, ARow});
  Grid.InsertRows(ARow, block.Rows);
  Grid.St().LoadBinStreamAt(TPoint{0, ARow}, &stream, &block, {});
  SetStreamedRowHeights(Grid, ARow, block.RowHeights);
}

Integer TakeRowsOut(TNeoStringGrid& Grid, Integer ARow, Integer ACount) {
  const Integer before = Grid.GetRowCount();
  Grid.DeleteRowRange(ARow, ACount);
  return before - Grid.GetRowCount();
}

Integer TakeRowsOutUndoably(TNeoStringGrid& Grid, Integer ARow, Integer ACount) {
  TNeoGridUndoRedo* undo = Grid.GetUndoRedo();
  const String rows = undo && ACount > 0 ? RowsText(Grid, ARow, ACount) : String();
  const Integer gone = TakeRowsOut(Grid, ARow, ACount);
  if (!undo || gone == 0) return gone;
  // Rows around a contracted node may go with them: the step could not put back what went, and
  // the steps before it no longer name their cells, so they go too.
  if (gone == ACount) undo->RegisterRowsWent(ARow, ACount, rows);
  else undo->Reset();
  return gone;
}

void TakeRowsSelectedApartOutUndoably(TNeoStringGrid& Grid) {
  Grid.BeginUpdate();
  const auto endUpdate = ScopeExit([&] { Grid.EndUpdate(); });
  {
    TNeoGridUndoRedo* undo = Grid.GetUndoRedo();
    if (undo) undo->StartSequence();
    const auto stop = ScopeExit([&] {
      if (undo && Grid.GetUndoRedo() == undo) undo->StopSequence();
    });
    ForRunsSelectedApart(Grid, [&Grid](Integer At, Integer N) { TakeRowsOutUndoably(Grid, At, N); });
  }
  Grid.ResetRowSelect();
}

void ForRunsSelectedApart(TNeoStringGrid& Grid, const std::function<void(Integer, Integer)>& Remove) {
  const Integer first = Grid.GetFixedRows();
  const std::vector<bool> selected = Grid.St().NormalRowFlags();
  // From the bottom up, one removal per run of selected rows.
  Integer runEnd = -1;
  for (Integer r = first + static_cast<Integer>(selected.size()) - 1; r >= first; --r) {
    if (selected[static_cast<std::size_t>(r - first)]) {
      if (runEnd < 0) runEnd = r;
    } else if (runEnd >= 0) {
      Remove(r + 1, runEnd - r);
      runEnd = -1;
    }
  }
  if (runEnd >= 0) Remove(first, runEnd - first + 1);
}

void SetStreamedRowHeights(TNeoStringGrid& Grid, Integer ARow, const String& Heights) {
  TStringList list;
  list.SetCommaText(Heights);
  Integer r = ARow;
  for (Integer i = 0; i < list.GetCount() && r < Grid.GetRowCount(); ++i) {
    Integer h = 0;
    if (TryStrToInt(Trim(list.GetStrings(i)), h) && h >= 0 && h <= 65535) Grid.SetRowHeights(r++, h);
  }
}

}  // namespace gridrows
