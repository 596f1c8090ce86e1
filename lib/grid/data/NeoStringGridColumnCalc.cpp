// TNeoStringGrid: numeric aggregates over one column and a row range (sum, average, minimum,
// maximum, population standard deviation, distinct texts, count, custom), over one row and a column
// range, and over a cell rectangle or the selection. The floating footer's calculated row and the
// group calculations go through them.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <unordered_set>

#include "lib/grid/core/NeoGridLists.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/rtl/ScopeGuard.h"

namespace {

// The rows of one column calculation and how each is read.
//
// A range of -1 at either end means every normal row. A range reaching past the grid's shown rows
// (past the row above a visible footer, past the last row otherwise) while rows are hidden, as the
// footer asks when it counts hidden rows, is in real-row mode: rows are real rows, hidden ones
// included, read through the hidden-aware accessors, and the node and summary tests look at the
// row's display index.
// The range is clipped to the rows that exist, so a too-large ToRow reads no row twice or past the
// end; a column outside the grid or FromRow > ToRow leaves the range empty.
class TColumnCalcRange {
 public:
  TColumnCalcRange(TNeoStringGrid& Grid, Integer ACol, Integer FromRow, Integer ToRow) : FGrid(Grid), FCol(ACol) {
    if (FromRow == -1 || ToRow == -1) {
      FromRow = Grid.GetFixedRows();
      ToRow = Grid.GetRowCount() - Grid.GetFixedFooters() - 1;
    }
    // The last shown row above a visible footer's row. The footer asks for hidden rows by ToRow =
    // that row + the number of hidden rows, so a single hidden row already switches the mode (and
    // the footer row itself is never read); without hidden rows both modes visit the same rows.
    const Integer shownLast = Grid.GetRowCount() - 1 - (Grid.GetFloatingFooter()->GetVisible() ? 1 : 0);
    FRealRows = ToRow > shownLast && Grid.NumHiddenRows() > 0;
    const Integer lastRow = (FRealRows ? Grid.GetAllRowCount() : Grid.GetRowCount()) - 1;
    FFrom = std::max<Integer>(FromRow, 0);
    FTo = std::min(ToRow, lastRow);
    if (ACol < 0 || ACol >= Grid.GetAllColCount()) FTo = FFrom - 1;
    FGrouped = Grid.GetGroupColumn() != -1;
  }

  Integer From() const { return FFrom; }
  Integer To() const { return FTo; }

  // The row takes part: not a node or summary row of a grouped grid, and its cell is the base cell
  // of a merge or not merged. A hidden row (real-row mode) always takes part.
  bool Takes(Integer ARow) {
    if (FRealRows && IsHidden(ARow)) return true;
    const Integer shown = FRealRows ? FGrid.DisplRowIndex(ARow) : ARow;
    if (FGrouped && (FGrid.IsNode(shown) || FGrid.IsSummary(shown))) return false;
    return FGrid.IsBaseCell(FCol, shown);
  }

  // The row's number; raises ENeoGridError for a text that is no number.
  Double Read(Integer ARow) { return FRealRows ? FGrid.GetAllFloats(FCol, ARow) : FGrid.GetFloats(FCol, ARow); }

  // The row's text as shown, a merged cell's being its base cell's.
  String Text(Integer ARow) { return FRealRows ? FGrid.GetCellsEx(FCol, ARow) : FGrid.GetCellEx(FCol, ARow); }

 private:
  bool IsHidden(Integer ARow) {
    TIntList* list = FHidden.get();
    const bool result = FGrid.IsHiddenRow(ARow, list);
    if (!FHidden) FHidden.reset(list);
    return result;
  }

  TNeoStringGrid& FGrid;
  Integer FCol;
  Integer FFrom = 0, FTo = -1;
  bool FRealRows = false, FGrouped = false;
  std::unique_ptr<TIntList> FHidden;  // every hidden real row, made at the first test
};

// The start and done notifications around one calculation, done also when a read raises.
[[nodiscard]] auto NotifyCalculation(TNeoStringGrid& Grid, Integer FromRow) {
  Grid.ExportNotification(TNeoStringGrid::esExportStart, FromRow);
  return ScopeExit([G = &Grid] { G->ExportNotification(TNeoStringGrid::esExportDone, -1); });
}

// A value that is no comparable number (NaN) on either side replaces the minimum.
bool LessOrNaN(Double Value, Double Current) { return Value < Current || std::isnan(Value) || std::isnan(Current); }
bool Greater(Double Value, Double Current) { return Value > Current; }

// The number of Read() or nothing when its text is no number.
template <class F>
std::optional<Double> TryRead(F Read) {
  try {
    return Read();
  } catch (const ENeoGridError&) {
    return std::nullopt;
  }
}

// Visits each row that takes part, after its next-row notification.
template <class F>
void ForEachTakingPart(TNeoStringGrid& Grid, TColumnCalcRange& Range, F Visit) {
  for (Integer row = Range.From(); row <= Range.To(); ++row) {
    if (!Range.Takes(row)) continue;
    Grid.ExportNotification(TNeoStringGrid::esExportNextRow, row);
    Visit(row);
  }
}

struct TColumnTotal {
  Double Sum = 0;
  Integer Count = 0;  // rows taking part, also those whose text is no number
};

// The sum of the numbers of the rows taking part; a text that is no number adds nothing.
TColumnTotal Total(TNeoStringGrid& Grid, Integer ACol, Integer FromRow, Integer ToRow) {
  TColumnCalcRange range(Grid, ACol, FromRow, ToRow);
  const auto notify = NotifyCalculation(Grid, range.From());
  TColumnTotal total;
  ForEachTakingPart(Grid, range, [&](Integer ARow) {
    ++total.Count;
    total.Sum += TryRead([&] { return range.Read(ARow); }).value_or(0);
  });
  return total;
}

// The extreme by Better(value, current): the first row taking part starts it (a text that is no
// number there raises), later ones that are no number are skipped; 0 when no row takes part.
template <class F>
Double Extreme(TNeoStringGrid& Grid, Integer ACol, Integer FromRow, Integer ToRow, F Better) {
  TColumnCalcRange range(Grid, ACol, FromRow, ToRow);
  const auto notify = NotifyCalculation(Grid, range.From());
  Double result = 0;
  bool started = false;
  ForEachTakingPart(Grid, range, [&](Integer ARow) {
    if (!started) {
      result = range.Read(ARow);
      started = true;
      return;
    }
    const std::optional<Double> value = TryRead([&] { return range.Read(ARow); });
    if (value && Better(*value, result)) result = *value;
  });
  return result;
}

// The numbers of the base cells of columns FromCol .. ToCol of row ARow, each handed to Visit; a
// text that is no number is skipped.
template <class F>
void ForEachRowNumber(TNeoStringGrid& Grid, Integer ARow, Integer FromCol, Integer ToCol, F Visit) {
  for (Integer col = FromCol; col <= ToCol; ++col) {
    if (!Grid.IsBaseCell(col, ARow)) continue;
    if (const std::optional<Double> value = TryRead([&] { return Grid.GetFloats(col, ARow); })) Visit(*value);
  }
}

// The row extreme: cell (FromCol, ARow) starts it (a text that is no number there raises), and is
// the result of an empty range.
template <class F>
Double RowExtreme(TNeoStringGrid& Grid, Integer ARow, Integer FromCol, Integer ToCol, F Better) {
  Double result = Grid.GetFloats(FromCol, ARow);
  ForEachRowNumber(Grid, ARow, FromCol, ToCol, [&](Double Value) {
    if (Better(Value, result)) result = Value;
  });
  return result;
}

}  // namespace

Double TNeoStringGrid::ColumnSum(Integer ACol, Integer FromRow, Integer ToRow) {
  return Total(*this, ACol, FromRow, ToRow).Sum;
}

// Over the rows taking part (an empty cell counts as 0); 0 when none does.
Double TNeoStringGrid::ColumnAvg(Integer ACol, Integer FromRow, Integer ToRow) {
  const TColumnTotal total = Total(*this, ACol, FromRow, ToRow);
  return total.Count > 0 ? total.Sum / total.Count : 0;
}

Double TNeoStringGrid::ColumnMin(Integer ACol, Integer FromRow, Integer ToRow) {
  return Extreme(*this, ACol, FromRow, ToRow, LessOrNaN);
}

Double TNeoStringGrid::ColumnMax(Integer ACol, Integer FromRow, Integer ToRow) {
  return Extreme(*this, ACol, FromRow, ToRow, Greater);
}

// The population standard deviation over the rows taking part; every one of them must hold a
// number (else ENeoGridError). 0 when no row takes part.
Double TNeoStringGrid::ColumnStdDev(Integer ACol, Integer FromRow, Integer ToRow) {
  const Double avg = ColumnAvg(ACol, FromRow, ToRow);
  TColumnCalcRange range(*this, ACol, FromRow, ToRow);
  const auto notify = NotifyCalculation(*this, range.From());
  Double squares = 0;
  Integer count = 0;
  ForEachTakingPart(*this, range, [&](Integer ARow) {
    const Double delta = range.Read(ARow) - avg;
    squares += delta * delta;
    ++count;
  });
  return count > 0 ? std::sqrt(squares / count) : 0;
}

// The number of different texts of every row of the range, case ignored; an empty text is one.
Integer TNeoStringGrid::ColumnDistinct(Integer ACol, Integer FromRow, Integer ToRow) {
  TColumnCalcRange range(*this, ACol, FromRow, ToRow);
  const auto notify = NotifyCalculation(*this, range.From());
  std::unordered_set<String> texts;
  for (Integer row = range.From(); row <= range.To(); ++row) {
    ExportNotification(esExportNextRow, row);
    texts.insert(AnsiUpperCase(range.Text(row)));
  }
  return static_cast<Integer>(texts.size());
}

Integer TNeoStringGrid::ColumnCount(Integer ACol, Integer FromRow, Integer ToRow) {
  (void)ACol;
  if (FromRow == -1 || ToRow == -1) return GetRowCount() - GetFixedRows() - GetFixedFooters();
  return ToRow - FromRow + 1;
}

Double TNeoStringGrid::ColumnCustomCalc(Integer ACol, Integer FromRow, Integer ToRow) {
  Double result = 0;
  if (OnColumnCalc) OnColumnCalc(this, ACol, FromRow, ToRow, result);
  return result;
}

Double TNeoStringGrid::TState::DoGroupCalc(Integer ACol, Integer FromRow, Integer ToRow) {
  Double result = 0;
  if (Grid->OnGroupCalc) Grid->OnGroupCalc(Grid, ACol, FromRow, ToRow, result);
  return result;
}

// ---------------------------------------------------------------------------------------------
// One row over a column range
// ---------------------------------------------------------------------------------------------
Double TNeoStringGrid::RowSum(Integer ARow, Integer FromCol, Integer ToCol) {
  Double sum = 0;
  ForEachRowNumber(*this, ARow, FromCol, ToCol, [&](Double Value) { sum += Value; });
  return sum;
}

// Every column of the range counts, also merged and unreadable ones; 0 for an empty range.
Double TNeoStringGrid::RowAvg(Integer ARow, Integer FromCol, Integer ToCol) {
  const Integer count = ToCol - FromCol + 1;
  return count > 0 ? RowSum(ARow, FromCol, ToCol) / count : 0;
}

Double TNeoStringGrid::RowMin(Integer ARow, Integer FromCol, Integer ToCol) {
  return RowExtreme(*this, ARow, FromCol, ToCol, LessOrNaN);
}

Double TNeoStringGrid::RowMax(Integer ARow, Integer FromCol, Integer ToCol) {
  return RowExtreme(*this, ARow, FromCol, ToCol, Greater);
}

// ---------------------------------------------------------------------------------------------
// A cell rectangle
// ---------------------------------------------------------------------------------------------
Double TNeoStringGrid::RectCalc(TGridRect GR, TCalcType CalcType) {
  if (GR.Left > GR.Right) std::swap(GR.Left, GR.Right);
  if (GR.Top > GR.Bottom) std::swap(GR.Top, GR.Bottom);
  const bool extreme = CalcType == ctMin || CalcType == ctMax;
  Double result = extreme ? GetAllFloats(GR.Left, GR.Top) : 0;
  Integer count = 0;
  for (Integer col = GR.Left; col <= GR.Right; ++col)
    for (Integer row = GR.Top; row <= GR.Bottom; ++row) {
      const Double value = GetAllFloats(col, row);
      ++count;
      if (!extreme) result += value;
      else if (CalcType == ctMin ? LessOrNaN(value, result) : Greater(value, result)) result = value;
    }
  return CalcType == ctAvg && count > 0 ? result / count : result;
}
