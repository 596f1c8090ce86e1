// The text of a selected row stays readable on the fill the row is painted with, in every style
// preset and every look, whichever way the row was selected: a click (the pointer then hovers the
// row), the arrow keys (the pointer elsewhere) or a Ctrl+click. The grid is set up as the grid
// demo's: editing with range selection, rows selected apart, the Windows 7 selection, hover row
// and active row. The check reads the screen: the cell's fill is its most frequent colour, its
// text the pixel that stands out most from that fill.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "platform/win/WinUser.h"

namespace selected_row_contrast_test {

enum TSelectWay { swClick, swKeys, swCtrlClick };
const char* const WayNames[] = {"click", "keys", "ctrl+click"};

// The relative luminance of a screen colour (sRGB).
double Luminance(COLORREF C) {
  auto channel = [](int V) {
    const double c = V / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(GetRValue(C)) + 0.7152 * channel(GetGValue(C)) + 0.0722 * channel(GetBValue(C));
}

double Contrast(COLORREF A, COLORREF B) {
  const double la = Luminance(A), lb = Luminance(B);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct TCellInk {
  COLORREF Fill = 0, Text = 0;
  double Ratio = 1;
};

class NeoStringGridSelectedRowContrast : public TGridTest<> {
protected:
  static constexpr Integer Row = 4, Col = 2;

  void Make() {
    MakeGrid({.FormWidth = 520, .FormHeight = 260, .Bounds = {0, 0, 500, 240}, .ColCount = 5, .RowCount = 9,
              .ColWidth = 90, .RowHeight = 22});
    SetGridOptions({goEditing, goRangeSelect});
    G->GetMouseActions()->SetDisjunctRowSelect(true);
    G->GetMouseActions()->SetColSelect(true);
    G->GetMouseActions()->SetRangeSelectAndEdit(true);
    G->SetSelectionStyle(ssWin7);
    G->SetHoverRow(true);
    G->SetActiveRowShow(true);
    for (Integer r = 1; r < G->GetRowCount(); ++r)
      for (Integer c = 1; c < G->GetColCount(); ++c) G->SetCells(c, r, u"WWWWMMMM");
  }

  void Select(TSelectWay Way) {
    const TRect cell = G->CellRect(Col, Row);
    switch (Way) {
      case swClick: ClickAt(G, cell.left + 20, (cell.top + cell.bottom) / 2); break;
      case swKeys: {
        // From the first row, the pointer away from the grid.
        const TPoint away = Form->ClientToScreen(TPoint{510, 250});
        Headless::MouseMove(away.x, away.y);
        G->FocusCell(Col, G->GetFixedRows());
        Pump();
        for (Integer r = G->GetFixedRows(); r < Row; ++r) Press(VK_DOWN);
        break;
      }
      case swCtrlClick:
        Headless::KeyDown(VK_CONTROL);
        ClickAt(G, cell.left + 20, (cell.top + cell.bottom) / 2);
        Headless::KeyUp(VK_CONTROL);
        break;
    }
    G->Invalidate();
    Pump();
  }

  // The fill and the text of the part of cell (ACol, Row) inside its borders.
  TCellInk Ink(Integer ACol) {
    const TRect r = G->CellRect(ACol, Row);
    std::map<COLORREF, int> counts;
    for (Integer y = r.top + 3; y < r.bottom - 3; ++y)
      for (Integer x = r.left + 3; x < r.right - 3; ++x) ++counts[Headless::ClientPixel(G->GetHandle(), x, y)];
    TCellInk ink;
    int most = 0;
    for (const auto& [colour, n] : counts)
      if (n > most) most = n, ink.Fill = colour;
    ink.Text = ink.Fill;
    for (const auto& [colour, n] : counts)
      if (Contrast(colour, ink.Fill) > ink.Ratio) ink.Ratio = Contrast(colour, ink.Fill), ink.Text = colour;
    return ink;
  }

  // The selected row's current cell and a cell beside it, after the row was selected each way.
  void ExpectReadable(const std::string& Setting, const std::function<void()>& Apply) {
    for (TSelectWay way : {swClick, swKeys, swCtrlClick}) {
      SCOPED_TRACE(Setting + ", selected by " + WayNames[way]);
      UiTest::TearDown();
      UiTest::SetUp();
      Form = nullptr;
      Make();
      Apply();
      ShowGrid(true);
      Select(way);
      ASSERT_TRUE(way == swKeys ? G->GetRow() == Row : G->GetRowSelect(Row)) << "the row is selected";
      for (Integer col : {Col, Col + 1}) {
        const TCellInk ink = Ink(col);
        EXPECT_GE(ink.Ratio, MinContrast) << "column " << col << ": text " << std::hex << ink.Text << " on fill "
                                          << ink.Fill;
      }
    }
  }

  // Far above the 1.05 of near-white text on the pale hover yellow; black text on the default
  // highlight blue reaches about 5.
  static constexpr double MinContrast = 3.0;
};

TEST_F(NeoStringGridSelectedRowContrast, EveryPresetKeepsTheSelectedRowReadable) {
  for (int style = 0; style <= tsOffice2019Black; ++style)
    ExpectReadable("preset " + std::to_string(style),
                   [this, style] { G->SetComponentStyleAndAppColor(static_cast<TNeoStyle>(style), clNone); });
}

TEST_F(NeoStringGridSelectedRowContrast, EveryLookKeepsTheSelectedRowReadable) {
  for (int look = glStandard; look <= glOffice2007; ++look)
    ExpectReadable("look " + std::to_string(look), [this, look] { G->SetLook(static_cast<TGridLook>(look)); });
}

}  // namespace selected_row_contrast_test
