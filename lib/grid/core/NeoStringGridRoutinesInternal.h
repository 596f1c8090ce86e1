#pragma once
// Whether a grid's class keeps routines of the grid's own. A path that passes over some virtual
// routines of TNeoStringGrid (it reads the store where they would give a cell's text, or calls
// none of them between two rows) gives the same results as the general path only where none of
// them is overridden: a program's class that overrides other routines (the sizes it follows, say)
// still takes it. Each caller names the routines its path passes over.
//
// Only GCC names the routine a virtual call runs (its bound member functions); elsewhere the
// answer is false and the caller takes its general path.
#include <initializer_list>

#include "lib/grid/core/NeoStringGrid.h"

// A virtual routine of the grid's: the routine a call through Grid runs, and the grid's own one
// (none where the compiler cannot tell).
struct TGridRoutine {
  void* (*Runs)(TNeoStringGrid& Grid) = nullptr;
  void* (*Own)() = nullptr;
};

// Whether the compiler names the routine a virtual call runs: otherwise no class is seen to keep
// a routine.
#if defined(__GNUC__) && !defined(__clang__)
inline constexpr bool GridRoutinesKnown = true;
#else
inline constexpr bool GridRoutinesKnown = false;
#endif

// Whether Grid's class keeps each of Routines (gridroutine::) as the grid's own.
inline bool KeepsOwnRoutines(TNeoStringGrid& Grid, std::initializer_list<TGridRoutine> Routines) {
  if (!GridRoutinesKnown) return false;
  for (const TGridRoutine& r : Routines)
    if (!r.Runs || r.Runs(Grid) != r.Own()) return false;
  return true;
}

// The routines the grid's paths pass over; a path that passes over another one adds it here.
namespace gridroutine {

// The grid's members as a program's class reaches them (never made).
struct TGridMembers : TNeoStringGrid {
  using TNeoStringGrid::MatchFilter;
};

#if defined(__GNUC__) && !defined(__clang__)   // GridRoutinesKnown
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
// A member bound to a grid is the routine the grid's class runs; unbound and written out as a
// constant (a template argument keeps it one), the member's own routine.
template <auto Member>
void* OwnRoutine() {
  return reinterpret_cast<void*>(Member);
}
#define NEO_GRID_ROUTINE(Name, Member)                                                       \
  inline constexpr TGridRoutine Name{                                                        \
      [](TNeoStringGrid& Grid) { return reinterpret_cast<void*>(Grid.*(Member)); }, OwnRoutine<Member>};
#else
#define NEO_GRID_ROUTINE(Name, Member) inline constexpr TGridRoutine Name{};
#endif

// The cell texts (the display hook, DoGetDisplText, is final).
NEO_GRID_ROUTINE(ExportCell, &TNeoStringGrid::ExportCell)
NEO_GRID_ROUTINE(GetFormattedCell, &TNeoStringGrid::GetFormattedCell)
NEO_GRID_ROUTINE(GetDisplayCellText, &TNeoStringGrid::GetDisplayCellText)
NEO_GRID_ROUTINE(SaveCell, &TNeoStringGrid::SaveCell)
NEO_GRID_ROUTINE(GetCellType, &TNeoStringGrid::GetCellType)
NEO_GRID_ROUTINE(ExportNotification, &TNeoStringGrid::ExportNotification)
// The looks of cells.
NEO_GRID_ROUTINE(GetVisualProperties, &TNeoStringGrid::GetVisualProperties)
NEO_GRID_ROUTINE(GetCellBaseFont, &TNeoStringGrid::GetCellBaseFont)
NEO_GRID_ROUTINE(DoGetCellColor, &TNeoStringGrid::DoGetCellColor)
NEO_GRID_ROUTINE(DoGetCellPrintColor, &TNeoStringGrid::DoGetCellPrintColor)
NEO_GRID_ROUTINE(DoGetAlignment, &TNeoStringGrid::DoGetAlignment)
NEO_GRID_ROUTINE(DoGetWordWrap, &TNeoStringGrid::DoGetWordWrap)
NEO_GRID_ROUTINE(DoHasFilterEdit, &TNeoStringGrid::DoHasFilterEdit)
NEO_GRID_ROUTINE(IsFixed, &TNeoStringGrid::IsFixed)
NEO_GRID_ROUTINE(DoIsFixedCell, &TNeoStringGrid::DoIsFixedCell)
NEO_GRID_ROUTINE(TotalColCount, &TNeoStringGrid::TotalColCount)
NEO_GRID_ROUTINE(IsSelectionShown, &TNeoStringGrid::IsSelectionShown)
NEO_GRID_ROUTINE(GetCellGraphic, &TNeoStringGrid::GetCellGraphic)
// The rows a filter tests.
NEO_GRID_ROUTINE(MatchFilter, &TGridMembers::MatchFilter)
NEO_GRID_ROUTINE(IsNode, &TNeoStringGrid::IsNode)
NEO_GRID_ROUTINE(IsSummary, &TNeoStringGrid::IsSummary)
// The changes of rows, columns and cells.
NEO_GRID_ROUTINE(InsertRows, &TNeoStringGrid::InsertRows)
NEO_GRID_ROUTINE(DeleteRowRange, &TNeoStringGrid::DeleteRowRange)
NEO_GRID_ROUTINE(InsertCols, &TNeoStringGrid::InsertCols)
NEO_GRID_ROUTINE(RemoveCols, &TNeoStringGrid::RemoveCols)
NEO_GRID_ROUTINE(ClearRect, static_cast<void (TNeoStringGrid::*)(Integer, Integer, Integer, Integer)>(
                                &TNeoStringGrid::ClearRect))
NEO_GRID_ROUTINE(MergeCells, &TNeoStringGrid::MergeCells)
NEO_GRID_ROUTINE(SplitCells, &TNeoStringGrid::SplitCells)
NEO_GRID_ROUTINE(DoCellsChanged, &TNeoStringGrid::DoCellsChanged)

#undef NEO_GRID_ROUTINE
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

}  // namespace gridroutine
