// The cell-painter registry and the grid's hit-test path through it (the paint path is
// PaintCellContent).
#include "lib/grid/cells/NeoGridCellPainter.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"

#include <array>

namespace NeoGridCellPainters {
namespace {

// Relies on ctVirtButton being the last cell kind. A kind beyond it has no slot: Find answers
// nullptr for it and Register hands the painter straight back.
constexpr std::size_t KindCount = static_cast<std::size_t>(ctVirtButton) + 1;

struct TRegistry {
  std::array<std::shared_ptr<TNeoGridCellPainter>, KindCount> Painters;
  std::size_t Count = 0;
};

// Built on first use, so units may register painters during static initialization in whatever
// order they start.
TRegistry& Registry() {
  static TRegistry registry;
  return registry;
}

}  // namespace

TNeoGridCellPainter* Find(TCellType Kind) {
  auto index = static_cast<std::size_t>(Kind);
  return index < KindCount ? Registry().Painters[index].get() : nullptr;
}

std::shared_ptr<TNeoGridCellPainter> Register(TCellType Kind, std::shared_ptr<TNeoGridCellPainter> Painter) {
  auto index = static_cast<std::size_t>(Kind);
  if (index >= KindCount) return Painter;
  TRegistry& registry = Registry();
  std::shared_ptr<TNeoGridCellPainter> previous = std::move(registry.Painters[index]);
  // Counted before Painter is moved from, which would leave it empty. Replacing a painter adds 1 -
  // 1 = 0, removing one adds -1.
  registry.Count += (Painter ? 1 : 0) - (previous ? 1 : 0);
  registry.Painters[index] = std::move(Painter);
  return previous;
}

bool Any() { return Registry().Count > 0; }

}  // namespace NeoGridCellPainters

// ACol is a display column; the cell type is looked up by its real column.
TNeoGridCellPainter* TNeoStringGrid::TState::CellPainterAt(Integer ACol, Integer ARow) {
  if (!NeoGridCellPainters::Any()) return nullptr;
  return NeoGridCellPainters::Find(Grid->GetCellType(Grid->DisplToRealCol(ACol), ARow));
}

bool TNeoStringGrid::TState::HitCellGraphic(Integer ACol, Integer ARow, TPoint P) {
  TNeoGridCellPainter* painter = CellPainterAt(ACol, ARow);
  return painter && painter->HitTest(Grid, ACol, ARow, Grid->CellRect(ACol, ARow), P);
}
