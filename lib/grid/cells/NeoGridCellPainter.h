#pragma once
// The cell-painter registry: one painter per family of cell kinds (TCellType), registered by kind.
// The grid's paint path draws a cell's graphic with the painter registered for the cell's kind
// (nothing when none is); a press asks the painter whether it hit the cell's graphic.
//
// A painter is registered for the program's life by the unit that builds its kinds, or for a
// scope through TNeoGridCellPainterRegistration, which restores what was registered before.
#include <memory>
#include <utility>

#include "lib/grid/core/NeoStringGrid.h"

class TNeoGridCellPainter {
public:
  virtual ~TNeoGridCellPainter() = default;
  // Paints the content of the cell (ACol a display column) into ARect, its content rectangle.
  virtual void Paint(TNeoStringGrid* Grid, TCanvas* Canvas, Integer ACol, Integer ARow, const TRect& ARect,
                     TGridDrawState AState) = 0;
  // Whether P (client coordinates) falls on the cell's graphic, ARect being the cell's rectangle.
  virtual bool HitTest(TNeoStringGrid* Grid, Integer ACol, Integer ARow, const TRect& ARect, TPoint P) = 0;
  // The size the cell's content takes on screen and, at a printer's resolution, on paper.
  virtual TSize ScreenSize(TNeoStringGrid* Grid, TCanvas* Canvas, Integer ACol, Integer ARow) = 0;
  virtual TSize PaperSize(TNeoStringGrid* Grid, TCanvas* Canvas, Integer ACol, Integer ARow) = 0;
};

namespace NeoGridCellPainters {

// The painter for Kind; nullptr when none is registered.
TNeoGridCellPainter* Find(TCellType Kind);
// Registers Painter for Kind (nullptr: none) and returns the one registered before.
std::shared_ptr<TNeoGridCellPainter> Register(TCellType Kind, std::shared_ptr<TNeoGridCellPainter> Painter);
// Whether any painter is registered: the paint path asks no cell for its kind while none is.
bool Any();

}  // namespace NeoGridCellPainters

// Registers a painter for one kind while it lives; the one registered before comes back after.
class TNeoGridCellPainterRegistration {
public:
  TNeoGridCellPainterRegistration(TCellType Kind, std::shared_ptr<TNeoGridCellPainter> Painter)
      : FKind(Kind), FPrevious(NeoGridCellPainters::Register(Kind, std::move(Painter))) {}
  ~TNeoGridCellPainterRegistration() { NeoGridCellPainters::Register(FKind, std::move(FPrevious)); }
  TNeoGridCellPainterRegistration(const TNeoGridCellPainterRegistration&) = delete;
  TNeoGridCellPainterRegistration& operator=(const TNeoGridCellPainterRegistration&) = delete;

private:
  TCellType FKind;
  std::shared_ptr<TNeoGridCellPainter> FPrevious;
};
