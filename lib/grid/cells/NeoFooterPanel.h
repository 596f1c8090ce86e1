#pragma once
// TFooterPanel: the floating footer's strip, docked at the grid's bottom while the rows scroll. It
// paints in the style of the grid's FloatingFooter (the last row, a preview of one column or of a
// template for the current row, or the application's painting), and answers clicks, hints and
// balloon tooltips for the footer cell under the mouse.
#include <algorithm>

#include "lib/grid/core/NeoStringGrid.h"
#include "platform/ui/ExtCtrls.h"

class TFooterPanel : public TPanel {
  ZELK_CLASS(TFooterPanel, TPanel)
public:
  explicit TFooterPanel(TNeoStringGrid* AGrid);
  ~TFooterPanel() override;
  TNeoStringGrid* GetGrid() const { return FGrid; }

  // The footer cell under a panel point: R is always the grid's last row (Y is not used); C is the
  // fixed column under X, else the scrolled column (from LeftCol) under X, the last one beyond
  // them all.
  void MouseToCell(Integer X, Integer Y, Integer& C, Integer& R);
  // The column under X, -1 beyond the last column.
  Integer ColumnAt(Integer X);
  // The template with each "<#N>" replaced by the text of cell (N, current row); a tag whose text
  // is not an integer gives nothing, and a "<#" left open is kept as it stands.
  String ExpandTemplate(const String& Template);
  // The widths of the fixed columns and of the columns from LeftCol to the last.
  Integer GetColumnsWidth();
  // R mirrored within the client width when the grid is right-to-left.
  TRect MirrorRect(const TRect& R);

  HWND GetToolTip() const { return FToolTip; }
  TPoint GetLastBalloonPos() const { return FLastBalloonPos; }
  Integer GetLastHintX() const { return FLastHintX; }
  void Dispatch(TMessage& Message) override;

protected:
  // The balloon's tooltip window, once, when the grid's balloons are on.
  void CreateHandle() override;
  // The height of a visible footer (0 for a hidden one), then OnCreatedFloatingFooter.
  void CreateWnd() override;
  void Paint() override;
  // OnClick of the grid, then its cell-click relay for the footer cell.
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  // Pops the balloon on a new base cell and cancels the hint on a new column.
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;

  // The four styles; each answers the width it painted.
  Integer PaintFixedLastRow();
  Integer PaintColumnPreview();
  Integer PaintCustomPreview();
  Integer PaintCustom();

private:
  // Calls Visit(column) for the fixed columns and then for the columns from LeftCol, in display
  // order, until it answers false.
  template <class F> void ForFooterColumns(F Visit) {
    const Integer fixed = FGrid->GetFixedCols(), count = FGrid->GetColCount();
    for (Integer c = 0; c < fixed && c < count; ++c)
      if (!Visit(c)) return;
    for (Integer c = std::max(FGrid->GetLeftCol(), fixed); c < count; ++c)
      if (!Visit(c)) return;
  }
  // The strip of the columns (0 .. W, mirrored) in Color, the rest of the client area in Rest.
  void FillStrip(Integer W, TColor Rest);
  // The strip with a three-dimensional edge, the rest in the footer's Color; answers the strip.
  TRect PreviewStrip(Integer W);
  // The separators of the columns of fsFixedLastRow.
  void PaintSeparators();
  // One footer cell of fsFixedLastRow: display column ACol in R (not yet mirrored).
  void PaintLastRowCell(Integer ACol, const TRect& R, bool Fixed);
  // The base cell of the footer cell under the mouse in the grid's real columns, (-1, -1) for none.
  TPoint BalloonCellAt(TPoint ClientPos);
  void CMHintShow(TMessage& Message);
  void WMNotify(TMessage& Message);
  // The looks whose fixed lines get a white highlight (glSoft, glNeo, glXP, glVista) without Flat.
  bool HighlightedLook() const;

  TNeoStringGrid* FGrid;   // not owned
  String FTipText;         // the text handed to the balloon
  Integer FLastHintX = -1;
  HWND FToolTip = nullptr;
  bool FBalloonInit = false;
  TPoint FLastBalloonPos{-1, -1};
};
