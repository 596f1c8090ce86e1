#pragma once
// What one cell paint shares between DrawGridCell and its painters (text, content, borders): made
// on the stack for each cell, read and updated in turn, valid for that one call.
#include "lib/grid/core/NeoStringGrid.h"

struct TCellPaintContext {
  TCanvas* Canvas = nullptr;
  Integer DisplayCol = 0;
  Integer RealCol = 0;
  Integer Row = 0;
  TGridDrawState State;
  // The row that row-selection tests read (the real row with persistent disjunct row selection).
  Integer SelectionRow = 0;
  // The rectangle being painted; steps move its edges and put them back.
  TRect CellRect{};
  bool HasFilterGlyph = false;
  // How far the text moves up for the cell's scroll bar.
  Integer ScrollPosition = 0;
  TCellGradientDirection GradientDirection = GradientVertical;
  bool WordWrap = false;
  TVAlignment VAlign = vtaTop;
  TAlignment HAlign = taLeftJustify;
  TColor ColorTo = clNone;
  TColor MirrorColor = clNone;
  TColor MirrorColorTo = clNone;
  TCellGraphic* Graphic = nullptr;
  Integer GraphicWidth = 0;
  Integer GraphicHeight = 0;
  TCellHAlign GraphicHAlign = haLeft;
  TCellVAlign GraphicVAlign = vaTop;
  // False when the graphic takes the place of the text.
  bool DrawTextToo = true;
  bool IsFixedCell = false;
  bool StyledBackground = false;
  TColor SavedBrushColor = clNone;
  TColor SavedFontColor = clNone;
  // Set by the text painter: the drawn text's width plus 2 (0 without text), the height of "hg".
  Integer TextWidth = 0;
  Integer TextHeight = 0;
};
