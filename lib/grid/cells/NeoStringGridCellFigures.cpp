// TNeoStringGrid: cells that show a figure drawn from values: progress bars (plain, formatted,
// level and pie), range indicators, shapes and ratings.
#include "lib/grid/cells/NeoCellGraphic.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"

// Common start of AddProgress and AddProgressFormatted. The graphic has no fields of its own for a
// range, so the lower bound travels in CellErrFrom and the upper bound in CellErrLen, with the bar
// colour in the bitmap colour and the background in the icon colour. Callers must check the
// result: it is null for an address outside the grid.
TCellGraphic* TNeoStringGrid::TState::StartProgress(Integer ACol, Integer ARow, TColor FGColor, TColor BKColor, Integer Min,
                                            Integer Max) {
  // The new graphic takes the place of the one the cell held, which is freed, so a pointer to the
  // earlier graphic must not be used after this.
  TCellGraphic* g = Grid->CreateCellGraphic(ACol, ARow);
  if (!g) return nullptr;
  g->SetCellType(ctProgress);
  g->SetCellHAlign(haLeft);
  g->SetCellVAlign(vaTop);
  g->SetCellBitmapColor(FGColor);
  g->SetCellIconColor(BKColor);
  g->SetCellErrFrom(Min);
  g->SetCellErrLen(Max);
  g->SetCellText(String());
  // The alignment belongs to the cell's properties, not to the graphic, so RemoveProgress does not
  // put it back.
  if (FAutoNumAlign) Grid->SetAlignments(ACol, ARow, taRightJustify);
  ShowCellGraphic(ACol, ARow);
  return g;
}

void TNeoStringGrid::AddProgress(Integer ACol, Integer ARow, TColor FGColor, TColor BKColor) {
  // False marks the plain bar, for which no text colours, format or scale are stored;
  // AddProgressFormatted sets the same flag to true.
  if (TCellGraphic* g = St().StartProgress(ACol, ARow, FGColor, BKColor, 0, 100)) g->SetCellBoolean(false);
}

void TNeoStringGrid::AddProgressEx(Integer ACol, Integer ARow, TColor FGColor, TColor FGTextColor, TColor BKColor,
                                   TColor BKTextColor) {
  // Takes the formatted path with an empty format and a scale of 0, so the cell differs from an
  // AddProgress cell by its flag and its two text colours, while the range is the same 0 to 100.
  AddProgressFormatted(ACol, ARow, FGColor, FGTextColor, BKColor, BKTextColor, String(), 0, 100, 0);
}

void TNeoStringGrid::AddProgressFormatted(Integer ACol, Integer ARow, TColor FGColor, TColor FGTextColor,
                                          TColor BKColor, TColor BKTextColor, const String& Fmt, Integer Min,
                                          Integer Max, Double Scale) {
  TCellGraphic* g = St().StartProgress(ACol, ARow, FGColor, BKColor, Min, Max);
  if (!g) return;
  // The two text colours are kept in the integer fields that other kinds use for an index and an
  // angle. Whatever reads them must check for ctProgress first, since the same fields mean
  // something else in a shape or a rating.
  g->SetCellIndex(FGTextColor);
  g->SetCellAngle(BKTextColor);
  g->SetCellBoolean(true);
  g->SetCellText(Fmt);
  g->SetCellValue(Scale);
}

// The question goes to the base cell of a merged block, so any cell of the block answers for it.
// RemoveProgress looks at the very cell it is given.
bool TNeoStringGrid::HasProgress(Integer ACol, Integer ARow) { return HasCellTypeIn(ACol, ARow, {ctProgress}); }

// A graphic of another kind stays. In column 0 under HotmailRowSelect the cell counts as a row
// check box, so nothing is removed there.
void TNeoStringGrid::RemoveProgress(Integer ACol, Integer ARow) { RemoveCellGraphicOfType(ACol, ARow, ctProgress); }

// This bar is a kind of its own, ctXPProgress, so HasProgress and RemoveProgress do not see it. It
// takes no colours, only the range, stored in the same two fields as StartProgress uses.
void TNeoStringGrid::AddNeoProgress(Integer ACol, Integer ARow, Integer Min, Integer Max) {
  TCellGraphic* g = CreateCellGraphic(ACol, ARow);
  if (!g) return;
  g->SetCellType(ctXPProgress);
  g->SetCellHAlign(haLeft);
  g->SetCellVAlign(vaTop);
  g->SetCellBoolean(false);
  g->SetCellText(String());
  g->SetCellErrFrom(Min);
  g->SetCellErrLen(Max);
  St().ShowCellGraphic(ACol, ARow);
}

void TNeoStringGrid::RemoveNeoProgress(Integer ACol, Integer ARow) {
  RemoveCellGraphicOfType(ACol, ARow, ctXPProgress);
}

// The pie keeps its colour in CellErrFrom and its value in CellAngle. SetProgressPie relies on
// this layout.
void TNeoStringGrid::AddProgressPie(Integer ACol, Integer ARow, TColor Color, Integer Value) {
  TCellGraphic* g = CreateCellGraphic(ACol, ARow);
  if (!g) return;
  g->SetCellType(ctProgressPie);
  g->SetCellHAlign(haBeforeText);
  g->SetCellVAlign(vaTop);
  g->SetCellErrFrom(static_cast<Integer>(Color));
  g->SetCellAngle(Value);
  St().ShowCellGraphic(ACol, ARow);
}

// Changes the value in place, so the colour given to AddProgressPie stays. A cell that holds no
// pie is left alone.
void TNeoStringGrid::SetProgressPie(Integer ACol, Integer ARow, Integer Value) {
  TCellGraphic* g = St().CellGraphicOfType(ACol, ARow, ctProgressPie);
  if (!g) return;
  g->SetCellAngle(Value);
  St().ShowCellGraphic(ACol, ARow);
}

void TNeoStringGrid::RemoveProgressPie(Integer ACol, Integer ARow) {
  RemoveCellGraphicOfType(ACol, ARow, ctProgressPie);
}

void TNeoStringGrid::AddRangeIndicator(Integer ACol, Integer ARow, Integer Range, TColor NegColor, TColor PosColor,
                                       bool ShowValue) {
  TCellGraphic* g = CreateCellGraphic(ACol, ARow);
  if (!g) return;
  g->SetCellType(ctRangeIndicator);
  g->SetCellHAlign(haLeft);
  g->SetCellVAlign(vaTop);
  g->SetCellBitmapColor(NegColor);
  g->SetCellIconColor(PosColor);
  // The range goes in the index field, and the colours for the negative and positive side in the
  // bitmap and icon colours.
  g->SetCellIndex(Range);
  g->SetCellBoolean(ShowValue);
  St().ShowCellGraphic(ACol, ARow);
}

void TNeoStringGrid::RemoveRangeIndicator(Integer ACol, Integer ARow) {
  RemoveCellGraphicOfType(ACol, ARow, ctRangeIndicator);
}

void TNeoStringGrid::AddShape(Integer ACol, Integer ARow, TCellShape Shape, TColor FillColor, TColor LineColor,
                              TCellHAlign hal, TCellVAlign val) {
  TCellGraphic* g = CreateCellGraphic(ACol, ARow);
  if (!g) return;
  g->SetCellType(ctShape);
  g->SetCellHAlign(hal);
  g->SetCellVAlign(val);
  g->SetCellBitmapColor(LineColor);
  // The fill colour sits in the index field, where SetShapeColor and GetShapeColor look for it;
  // the bitmap colour holds the line colour and the angle field the shape.
  g->SetCellIndex(static_cast<Integer>(FillColor));
  g->SetCellAngle(Shape);
  St().ShowCellGraphic(ACol, ARow);
}

bool TNeoStringGrid::HasShape(Integer ACol, Integer ARow) { return HasCellTypeIn(ACol, ARow, {ctShape}); }

void TNeoStringGrid::SetShapeColor(Integer ACol, Integer ARow, TColor FillColor) {
  // A cell whose type is ctShape has a graphic of its own, so the result of GetCellGraphic needs
  // no null check here or in GetShapeColor.
  if (GetCellType(ACol, ARow) == ctShape) GetCellGraphic(ACol, ARow)->SetCellIndex(static_cast<Integer>(FillColor));
}

TColor TNeoStringGrid::GetShapeColor(Integer ACol, Integer ARow) {
  // A shape filled with clNone gives the same answer as a cell without a shape; HasShape tells the
  // two apart.
  if (GetCellType(ACol, ARow) != ctShape) return clNone;
  return static_cast<TColor>(GetCellGraphic(ACol, ARow)->GetCellIndex());
}

void TNeoStringGrid::RemoveShape(Integer ACol, Integer ARow) { RemoveCellGraphicOfType(ACol, ARow, ctShape); }

void TNeoStringGrid::AddRating(Integer ACol, Integer ARow, Integer Scale, TColor FillColor, TColor EmptyColor) {
  TCellGraphic* g = CreateCellGraphic(ACol, ARow);
  if (!g) return;
  g->SetCellType(ctRating);
  g->SetCellHAlign(haFull);
  // The scale takes the angle field and the fill colour the index field, as the fill of a shape
  // does, with the colour for the empty part in the bitmap colour.
  g->SetCellAngle(Scale);
  g->SetCellIndex(static_cast<Integer>(FillColor));
  g->SetCellBitmapColor(EmptyColor);
  St().ShowCellGraphic(ACol, ARow);
}

bool TNeoStringGrid::HasRating(Integer ACol, Integer ARow) { return HasCellTypeIn(ACol, ARow, {ctRating}); }

void TNeoStringGrid::RemoveRating(Integer ACol, Integer ARow) { RemoveCellGraphicOfType(ACol, ARow, ctRating); }
