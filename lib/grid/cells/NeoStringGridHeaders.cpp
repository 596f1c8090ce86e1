// TNeoStringGrid: header texts from the ColumnHeaders and RowHeaders lists, fills of the cells,
// and the small properties beside them (lookup items, fixed font, version, print column metrics,
// text insets).
#include <random>

#include "lib/grid/cells/NeoStringGridCellsInternal.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/gridutil/NeoGridUtilText.h"

// ---------------------------------------------------------------------------------------------
// Headers
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::ShowColumnHeaders() {
  // Without fixed rows, row 0 is an ordinary data row, and writing headers would overwrite its
  // cells.
  if (GetFixedRows() <= 0) return;
  // The shorter of the two counts wins: surplus texts are ignored, and surplus columns keep the
  // text they have.
  const Integer count = std::min(St().FColumnHeaders->GetCount(), TotalColCount());
  for (Integer i = 0; i < count; ++i) SetCells(i, 0, BackslashNToCR(St().FColumnHeaders->GetStrings(i)));
}

void TNeoStringGrid::ShowRowHeaders() {
  // Column 0 holds data when there are no fixed columns, so it is left alone then.
  if (GetFixedCols() <= 0) return;
  const Integer count = std::min(St().FRowHeaders->GetCount(), GetRowCount());
  for (Integer i = 0; i < count; ++i) SetCells(0, i, BackslashNToCR(St().FRowHeaders->GetStrings(i)));
}

void TNeoStringGrid::ClearColumnHeaders() {
  // There is no test for fixed rows here, so a caller must make it, as SetColumnHeaders does, or
  // row 0 loses its data.
  for (Integer i = 0; i < GetColCount(); ++i) SetCells(i, 0, String());
}

void TNeoStringGrid::ClearRowHeaders() {
  for (Integer i = 0; i < GetRowCount(); ++i) SetCells(0, i, String());
}

void TNeoStringGrid::SetColumnHeaders(TStrings* Value) {
  St().FColumnHeaders->Assign(Value);
  // Emptying the row first removes old texts that a shorter list would leave behind: with 5
  // columns and 3 new texts, columns 3 and 4 end up empty.
  if (GetFixedRows() > 0) ClearColumnHeaders();
  ShowColumnHeaders();
}

void TNeoStringGrid::SetRowHeaders(TStrings* Value) {
  St().FRowHeaders->Assign(Value);
  // Old row headers are emptied only at design time. At run time, rows beyond the end of the new
  // list keep their text.
  if (GetComponentState().Contains(csDesigning) && GetFixedCols() > 0) ClearRowHeaders();
  ShowRowHeaders();
}

void TNeoStringGrid::TState::ColumnHeadersChanged(TObject* Sender) {
  (void)Sender;
  // The hook runs before the texts are written, so it still finds the old header cells.
  Grid->ColumnHeadersChangedHook();
  Grid->ShowColumnHeaders();
}

void TNeoStringGrid::TState::RowHeadersChanged(TObject* Sender) {
  (void)Sender;
  Grid->ShowRowHeaders();
}

void TNeoStringGrid::SetLookupItems(TStrings* Value) {
  // A null list leaves the current items unchanged.
  if (Value) St().FLookupItems->Assign(Value);
}

void TNeoStringGrid::SetFixedFont(TFont* Value) {
  St().FFixedFont->Assign(Value);
  Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Fills
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::TextFill(bool DoFixed, const String& Txt) {
  // Without DoFixed the range leaves out the fixed rows and columns, the footer rows and the fixed
  // right columns. Hidden columns are not filled in either case. The footers are updated once,
  // after all cells are written.
  ForEachCell(St().GridRange(DoFixed, false), [&](Integer c, Integer r) { SetCells(c, r, Txt); });
  UpdateFooterAll();
}

void TNeoStringGrid::FormatFill(bool DoFixed, const String& Fmt) {
  // The format receives the column first, then the row.
  ForEachCell(St().GridRange(DoFixed, false), [&](Integer c, Integer r) { SetCells(c, r, Format(Fmt, {c, r})); });
  UpdateFooterAll();
}

void TNeoStringGrid::RandomFill(bool DoFixed, Integer Rnd) {
  // The distribution below runs from 0 to Rnd - 1, and its upper bound must not lie under its
  // lower one. A Rnd of 1 is valid and fills with zeros.
  if (Rnd <= 0) throw ENeoGridError(u"RandomFill needs a range above 0, not " + IntToStr(Rnd));
  // Seeded anew on each call, so a fill cannot be repeated.
  std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<Integer> values(0, Rnd - 1);
  ForEachCell(St().GridRange(DoFixed, false), [&](Integer c, Integer r) { SetInts(c, r, values(generator)); });
  UpdateFooterAll();
}

void TNeoStringGrid::LinearFill(bool DoFixed) {
  ForEachCell(St().GridRange(DoFixed, false), [&](Integer c, Integer r) { SetCells(c, r, IntToStr(c) + u":" + IntToStr(r)); });
  UpdateFooterAll();
}

// ---------------------------------------------------------------------------------------------
// Version, print column metrics, text insets
// ---------------------------------------------------------------------------------------------
String TNeoStringGrid::GetVersion() {
  // The number packs four parts of one byte each: 0x01020304 reads as 1.2.3.4. The unsigned type
  // keeps the shift of the top byte free of sign bits.
  const auto nr = static_cast<Cardinal>(GetVersionNr());
  return IntToStr(static_cast<Integer>(nr >> 24)) + u"." + IntToStr(static_cast<Integer>((nr >> 16) & 0xFF)) + u"." +
         IntToStr(static_cast<Integer>((nr >> 8) & 0xFF)) + u"." + IntToStr(static_cast<Integer>(nr & 0xFF));
}

namespace {
Integer PrintMetricOf(const std::vector<Integer>& Metrics, Integer ACol, Integer AllColCount) {
  // The range is checked against all columns of the grid, not against the stored metrics. A valid
  // column without a stored metric yields 0.
  if (ACol < 0 || ACol >= AllColCount) throw ENeoGridError(u"Columns is not in valid range");
  return ACol < static_cast<Integer>(Metrics.size()) ? Metrics[static_cast<std::size_t>(ACol)] : 0;
}
}  // namespace

Integer TNeoStringGrid::GetPrintColWidth(Integer ACol) { return PrintMetricOf(St().FPrintColWidths, ACol, GetAllColCount()); }

Integer TNeoStringGrid::GetPrintColOffset(Integer ACol) {
  return PrintMetricOf(St().FPrintColOffsets, ACol, GetAllColCount());
}

// The inset counts on both sides unless it applies to the top left only: an offset of 2 totals 4,
// or 2 with that setting.
Integer TNeoStringGrid::GetTotalXOffset() { return St().FXYOffsetTopLeftOnly ? St().FXYOffset.x : 2 * St().FXYOffset.x; }

Integer TNeoStringGrid::GetTotalYOffset() { return St().FXYOffsetTopLeftOnly ? St().FXYOffset.y : 2 * St().FXYOffset.y; }
