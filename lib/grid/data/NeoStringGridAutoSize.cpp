// TNeoStringGrid: column widths and row heights fitted to the cell contents, each within the
// grid's limits (MinColWidth/MaxColWidth, MinRowHeight/MaxRowHeight), measured with the same
// routines the painter lays its texts and graphics out with.
#include <algorithm>

#include "lib/grid/cells/NeoCellGraphic.h"
#include "lib/grid/core/NeoFlagScopeInternal.h"
#include "lib/grid/core/NeoGridEditors.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoSortSettings.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/data/NeoCellNode.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/gridutil/NeoGridUtilNumbers.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/win/WinGdi.h"

namespace {

// Graphics drawn as a control beside their text: the cell needs the larger of the two heights.
bool IsControlGraphic(TCellType Type) {
  switch (Type) {
    case ctCheckBox: case ctDataCheckBox: case ctButton: case ctBitButton: case ctVirtCheckBox: case ctRadioButton:
      return true;
    default:
      return false;
  }
}

// Unbounded, a text without line breaks or tabs lays out on one line: its single-line width is the
// wrapped measure's width, at a fraction of the cost.
bool NeedsWrapMeasure(StringView Text) {
  // A text starting with an equals sign takes the wrapped measure even without a break or tab.
  if (!Text.empty() && Text[0] == u'=') return true;
  return Text.find_first_of(u"\r\n\t") != StringView::npos;
}

}  // namespace

Integer TNeoStringGrid::TState::LimitColWidth(Integer Value) const { return ApplyLimits(Value, FMinColWidth, FMaxColWidth); }

Integer TNeoStringGrid::TState::LimitRowHeight(Integer Value) const { return ApplyLimits(Value, FMinRowHeight, FMaxRowHeight); }

// Prepares the grid canvas for measuring one cell, given by display column and row. Font and brush
// stay changed afterwards, so a caller must run this again for each cell before measuring it.
void TNeoStringGrid::TState::SetMeasureFont(Integer ACol, Integer ARow) {
  TCanvas* canvas = Grid->GetCanvas();
  TFont* font = canvas->GetFont();
  Grid->GetCellBaseFont(font, ARow < Grid->GetFixedRows() || ACol < Grid->GetFixedCols(), false);
  // The cell's own colours and font are laid over the base font, so this has to follow it, and the
  // zoom has to follow both.
  Grid->DoGetCellColor(Grid->DisplToRealCol(ACol), ARow, TGridDrawState(), canvas->GetBrush(), font);
  // The size never drops below 1: a font of 8 with a zoom of -10 gives 1.
  if (FZoomFactor != 0) font->SetSize(std::max(1, font->GetSize() + FZoomFactor));
}

// ---------------------------------------------------------------------------------------------
// Columns
// ---------------------------------------------------------------------------------------------
// The rows each ColumnSize.Rows setting names, and no further: the normal rows end before the
// fixed footers, the fixed rows before the first normal row, and the visible ones with the last
// row on screen (a partly shown one included).
void TNeoStringGrid::TState::ColumnSizeRowRange(Integer& FromRow, Integer& ToRow) {
  const Integer last = Grid->GetRowCount() - 1;
  FromRow = 0;
  ToRow = last;
  switch (FColumnSize->GetRows()) {
    case arAll: break;
    case arNormal:
      FromRow = Grid->GetFixedRows();
      ToRow = last - Grid->GetFixedFooters();
      break;
    // Without fixed rows this is -1, an empty range that the caller's loop skips.
    case arFixed: ToRow = Grid->GetFixedRows() - 1; break;
    case arVisible:
      FromRow = Grid->GetTopRow();
      // With top row 5 and 10 visible rows the range is 5 to 15, where 15 is the partly shown row;
      // the minimum keeps it inside the grid.
      ToRow = std::min(last, Grid->GetTopRow() + Grid->GetVisibleRowCount());
      break;
  }
}

// The pixels a cell needs beside its text and graphic. The parts add up: a node row in column 0
// that also shows a sort mark gets 16 + 10 = 26. Column and row are display indexes and are mapped
// to the real column where a setting is kept by it.
Integer TNeoStringGrid::TState::ColumnContentExtra(Integer ACol, Integer ARow) {
  Integer extra = 0;
  if (ACol == 0 && Grid->IsNode(ARow)) extra += 16;
  if (Grid->GetControlLook()->GetDropDownAlwaysVisible() && Grid->DoHasComboBox(ACol, ARow, edNone))
    extra += static_cast<Integer>(Round(Grid->GetControlLook()->GetDropDownButtonWidth() * FDPIScale));
  if (FFilterDropDownAuto && ARow == FFilterDropDownRow && Grid->BuildFilterList(Grid->DisplToRealCol(ACol), true, false))
    extra += 16;
  if (Grid->IsSortIndicatorCell(ACol, ARow)) {
    // A sort mark needs room only in the main sort column or in one listed in the sort indexes.
    const Integer rcol = Grid->DisplToRealCol(ACol);
    if (rcol == Grid->GetSortSettings()->GetColumn() || FSortIndexes->FindIndex(rcol) >= 0) extra += 10;
  }
  return extra;
}

// Texts are measured at their natural width, wrapped only at their line breaks: the width a
// column needs does not depend on the width it has.
void TNeoStringGrid::AutoSizeColumnToContent(Integer ACol, bool GrowOnly) {
  if (ACol < 0 || ACol >= GetColCount()) return;
  const Integer rcol = DisplToRealCol(ACol);
  const Integer line = GetGridLineWidth();
  // The preset range is empty. If it stays empty, widest is 0 and the column gets only the offsets
  // and lines.
  Integer fromRow = 0, toRow = -1;
  St().ColumnSizeRowRange(fromRow, toRow);
  Integer widest = 0;
  for (Integer r = std::max(0, fromRow); r <= toRow; ++r) {
    // The text of a cell merged across columns has more than this column's width, so it must not
    // widen the column.
    if (IsXMergedCell(ACol, r)) continue;
    const TPoint graphic = GetCellGraphicSize(rcol, r);
    TCellGraphic* g = graphic.x > 0 ? GetCellGraphic(rcol, r) : nullptr;
    Integer need = 0;
    if (g && g->GetCellHAlign() == haFull) {
      need = graphic.x - 2 * line - St().FXYOffset.x - 2;
    } else {
      TPoint text{0, 0};
      MeasureCellText(ACol, rcol, r, true, GetWordWrap() && NeedsWrapMeasure(GetFormattedCell(rcol, r)), false, text);
      need = graphic.x + text.x + St().ColumnContentExtra(ACol, r);
    }
    widest = std::max(widest, need);
  }
  Integer width = widest + GetTotalXOffset() + 2 * line + 2;
  if (GrowOnly && width <= GetColWidths(ACol)) return;
  // The limits are applied last, after this call has had the measured width.
  DoUpdateColumnSize(ACol, width);
  SetColWidths(ACol, St().LimitColWidth(width));
}

// The width that the deepest node row needs: level times indent plus an amount that depends on the
// node style. In cn3D style, level 2 with an indent of 10 gives 2 * 10 + 6 = 26. All rows are
// searched, whatever ColumnSize.Rows says, and without node rows the result is 0.
Integer TNeoStringGrid::TState::NodeIndentWidth() {
  TCellNode* node = Grid->GetCellNode();
  Integer constant = 4;
  switch (node->GetNodeType()) {
    case cn3D: constant = 6; break;
    // Half the glyph's width is used, or nothing when no glyph is loaded.
    case cnGlyph: constant = node->GetExpandGlyph()->GetEmpty() ? 0 : node->GetExpandGlyph()->GetWidth() / 2; break;
    case cnLeaf: constant = 8; break;
    case cnFlat: case cnXP: constant = 4; break;
  }
  Integer widest = 0;
  for (Integer r = 0; r < Grid->GetRowCount(); ++r)
    if (Grid->IsNode(r)) widest = std::max(widest, Grid->GetNodeLevel(r) * node->GetNodeIndent() + constant);
  return widest;
}

void TNeoStringGrid::AutoSizeCol(Integer ACol, Integer Padding) {
  if (ACol < 0 || ACol >= GetColCount()) return;
  // When sizing only grows, this width is the floor that the content is compared with; otherwise
  // the content's width replaces it.
  if (ACol == 0 && HasNodes()) SetColWidths(0, St().NodeIndentWidth());
  AutoSizeColumnToContent(ACol, St().FSizeGrowOnly);
  // The padding goes on top of a width that is already limited, so the sum is limited again.
  if (Padding != 0) SetColWidths(ACol, St().LimitColWidth(GetColWidths(ACol) + Padding));
}

void TNeoStringGrid::AutoGrowCol(Integer ACol, Integer Padding) {
  // AutoSizeCol reads this flag and hands it on as GrowOnly, so the measured width is set only
  // where it is larger than the present one.
  TFlagScope grow(St().FSizeGrowOnly, true);
  AutoSizeCol(ACol, Padding);
}

void TNeoStringGrid::AutoSizeColumns(bool DoFixedCols, Integer Padding) {
  const Integer first = DoFixedCols ? 0 : GetFixedCols();
  const Integer last = DoFixedCols ? GetColCount() - 1 : GetColCount() - GetFixedRightCols() - 1;
  for (Integer c = first; c <= last; ++c) {
    // The padding is held back here and added in the next step, so it goes in once.
    AutoSizeCol(c, 0);
    if (Padding != 0) SetColWidths(c, St().LimitColWidth(GetColWidths(c) + Padding));
  }
}

void TNeoStringGrid::AutoGrowColumns(bool DoFixedCols, Integer Padding) {
  TFlagScope grow(St().FSizeGrowOnly, true);
  AutoSizeColumns(DoFixedCols, Padding);
}

// ---------------------------------------------------------------------------------------------
// Rows
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::AutoSizeRowToContent(Integer ARow, bool GrowOnly, Integer Padding) {
  if (ARow < 0 || ARow >= GetRowCount()) return;
  // Taken before the height changes; the end of the method compares it with the state afterwards.
  const bool allShown = GetVisibleRowCount() + GetFixedRows() >= GetRowCount();
  Integer highest = 0;
  for (Integer c = 0; c < GetColCount(); ++c) {
    const Integer rcol = DisplToRealCol(c);
    // A cell merged over several rows has more height than this row, and ignored columns have no
    // say in it.
    if (IsYMergedCell(c, ARow) || IsIgnoredColumn(rcol)) continue;
    // Each cell can have its own font, and the measuring below depends on the one set here.
    St().SetMeasureFont(c, ARow);
    TPoint text{0, 0};
    MeasureCellText(c, rcol, ARow, false, GetWordWrap(), false, text);
    Integer textHeight = text.y;
    Integer graphicHeight = MeasureCellGraphic(rcol, ARow, Padding).y;
    // Only a cell with properties can have a graphic here; for the others the lookup is skipped.
    TCellGraphic* g = HasCellProperties(rcol, ARow) ? GetCellGraphic(rcol, ARow) : nullptr;
    const bool hasText = !CellView(rcol, ARow).empty();
    if (g) {
      // A graphic that fills the cell's height has no height of its own to ask for: beside a text
      // it counts as 0, alone as the default row height.
      if (g->GetCellVAlign() == vaFull) graphicHeight = hasText ? 0 : GetDefaultRowHeight();
      // For these two types the cell's text does not count towards the height; the box alone does.
      if ((g->GetCellType() == ctDataCheckBox || g->GetCellType() == ctVirtCheckBox) && graphicHeight > 0)
        textHeight = 0;
    }
    // Text and graphic count as stacked unless the graphic is a control beside its text: with a
    // text of 16 and a graphic of 20 the need is 36, or 20 for a check box.
    Integer need = textHeight + graphicHeight;
    if (IsMergedNonBaseCell(c, ARow))
      need = 0;
    else if (g && hasText && IsControlGraphic(g->GetCellType()))
      need = std::max(textHeight, graphicHeight);
    highest = std::max(highest, need);
  }
  Integer height = highest + GetTotalYOffset() + 2 * GetGridLineWidth();
  if (St().FXYOffsetTopLeftOnly) height += 2;
  if (!GrowOnly || GetRowHeights(ARow) < height) SetRowHeights(ARow, St().LimitRowHeight(height));
  // The editor of a row that now pushes rows off the screen is placed again.
  if (allShown && GetEditMode() && St().EditorOpen() && GetSizeWhileTyping()->GetHeight() &&
      GetVisibleRowCount() + GetFixedRows() < GetRowCount()) {
    ShowInplaceEdit();
    // The caret goes to the end of the text so that typing can go on there.
    if (TInplaceEdit* editor = GetInplaceEditor()) editor->SetSelStart(static_cast<Integer>(editor->GetText().size()));
  }
}

void TNeoStringGrid::AutoSizeRow(Integer ARow, Integer Padding) {
  if (ARow < 0 || ARow >= GetRowCount()) return;
  AutoSizeRowToContent(ARow, St().FSizeGrowOnly, Padding);
  if (Padding != 0) SetRowHeights(ARow, St().LimitRowHeight(GetRowHeights(ARow) + Padding));
}

// "gh" measured as one line with the flags of the painter's single-line text, so that Lines lines
// of the font fit.
void TNeoStringGrid::SizeRowToLines(Integer ARow, Integer Lines, Integer Extra) {
  if (ARow < 0 || ARow >= GetRowCount()) return;
  TCanvas* canvas = GetCanvas();
  TFont* font = canvas->GetFont();
  // The font starts from the grid's own and then takes the row's look, read at the first column
  // that is not fixed.
  font->Assign(GetFont());
  DoGetCellColor(DisplToRealCol(GetFixedCols()), ARow, TGridDrawState(), canvas->GetBrush(), font);
  RECT r{0, 0, 4096, 20};
  // DT_CALCRECT draws nothing; it only writes the measured size into r.
  DrawText(canvas->GetHandle(), u"gh", -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  // Each line gets 2 pixels of spacing: 3 lines of 16 with an Extra of 4 make 4 + 3 * 18 = 58
  // before the limits.
  const Integer height = St().LimitRowHeight(Extra + Lines * ((r.bottom - r.top) + 2));
  SetRowHeights(ARow, height + St().FXYOffset.y);
}

void TNeoStringGrid::AutoSizeRows(bool DoFixedRows, Integer Padding) {
  if (GetRowCount() == 0) return;
  const Integer first = DoFixedRows ? 0 : GetFixedRows();
  // The export notifications serve as progress reports here: one at the start, one for each row
  // and one at the end. A grid without rows sends none.
  ExportNotification(esExportStart, first);
  for (Integer r = first; r < GetRowCount(); ++r) {
    ExportNotification(esExportNextRow, r);
    // A row of height 0 stays at 0 instead of coming back into view, though its progress step is
    // still reported.
    if (GetRowHeights(r) == 0) continue;
    // With word wrap a row's height depends on how its texts break, so every cell is measured.
    // Without it, the line count times the font's line height is enough.
    if (GetWordWrap()) {
      AutoSizeRow(r, 0);
      if (Padding != 0) SetRowHeights(r, St().LimitRowHeight(GetRowHeights(r) + Padding));
    } else {
      SizeRowToLines(r, MaxLinesInRow(r), Padding);
    }
  }
  // Once for all rows, after the last height is set.
  UpdateScrollBars(false);
  ExportNotification(esExportDone, -1);
}

// ---------------------------------------------------------------------------------------------
// Cell by cell
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::AutoSizeCells(bool DoFixedCells, Integer PaddingX, Integer PaddingY) {
  BeginUpdate();
  // The guard ends the update on every way out, so an exception cannot leave the grid locked.
  const auto bracket = ScopeExit([this] { EndUpdate(); });
  const Integer firstCol = DoFixedCells ? 0 : GetFixedCols();
  const Integer firstRow = DoFixedCells ? 0 : GetFixedRows();
  for (Integer c = firstCol; c < GetColCount(); ++c) {
    const Integer rcol = DisplToRealCol(c);
    // Starting from 0 lets a column become narrower than it was: the first cell needing more than
    // 0 sets the width and later ones only raise it. In grow-only mode the present width is the
    // starting point.
    Integer reached = St().FSizeGrowOnly ? GetColWidths(c) : 0;
    for (Integer r = firstRow; r < GetRowCount(); ++r) {
      St().SetMeasureFont(c, r);
      const TSize text = GetCellTextSize(rcol, r, false, false);
      const TPoint graphic = GetCellGraphicSize(rcol, r);
      // Each need is limited before it is compared, so the widths and heights set below are
      // already within the limits.
      const Integer needX = St().LimitColWidth(text.cx + graphic.x + PaddingX + St().FXYOffset.x);
      const Integer needY = St().LimitRowHeight(text.cy + graphic.y + PaddingY + St().FXYOffset.y);
      if (!IsXMergedCell(c, r) && needX > reached) {
        reached = needX;
        SetColWidths(c, reached);
      }
      // Rows are compared with their present height in either mode, so this method makes them
      // higher but never lower.
      if (!IsYMergedCell(c, r) && needY > GetRowHeights(r)) SetRowHeights(r, needY);
    }
  }
}
