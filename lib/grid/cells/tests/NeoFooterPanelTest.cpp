// The footer panel: its template, the footer cell under a point, clicks, hints, balloons, and what
// each footer style paints (golden pictures).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "lib/grid/cells/NeoFooterPanel.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/testsupport/ControlMouse.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "platform/win/Headless.h"
#include "platform/win/Surface.h"
#include "platform/win/ToolTips.h"

namespace footer_panel_test {

// Eight columns of 50 (the fixed one 40), the last row the footer's.
class FooterPanel : public TGridTest<> {
protected:
  void Make(TFooterStyle Style = fsFixedLastRow, bool Balloon = false) {
    MakeGrid({.Bounds = {0, 0, 400, 250}, .ColCount = 8, .RowCount = 10, .ColWidth = 50, .RowHeight = 24});
    G->SetFixedRows(1);
    G->SetFixedCols(1);
    G->SetColWidths(0, 40);
    G->GetBalloon()->SetEnable(Balloon);
    G->GetFloatingFooter()->SetFooterStyle(Style);
    G->GetFloatingFooter()->SetVisible(true);
    ShowGrid();
  }
  TFooterPanel* Panel() { return dynamic_cast<TFooterPanel*>(G->GetFooterPanel()); }
  Integer Last() { return G->GetRowCount() - 1; }
  void Golden(const std::string& Name) {
    Panel()->Invalidate();
    ExpectWindowMatchesGolden(Panel()->GetHandle(), std::string(ZELK_TEST_DATA) + "/" + Name, Name.c_str());
  }
};

TEST_F(FooterPanel, ExpandTemplateFillsTagsFromTheCurrentRow) {
  Make(fsCustomPreview);
  G->SetCells(3, 5, u"three");
  G->SetCells(4, 5, u"four");
  G->SetRow(5);
  struct TCase {
    String Template;
    String Expanded;
  };
  const TCase cases[] = {
      {u"", u""},
      {u"No tags", u"No tags"},
      {u"Total: <#3>", u"Total: three"},
      {u"<#3><#4>", u"threefour"},
      {u"<#x>!", u"!"},
      {u"<#>|", u"|"},
      {u"<#-1>|<#99>|", u"||"},
      {u"a <#", u"a <#"},
      {u"a <#3", u"a <#3"},
      {u"<#3> then <#4", u"three then <#4"},
      {u"<<#3>>", u"<three>"},
  };
  for (const TCase& c : cases) EXPECT_EQ(Panel()->ExpandTemplate(c.Template), c.Expanded) << UTF8Encode(c.Template);
}

// Fixed column 0 (40), then from LeftCol 2: 2, 3, 4 (50 each), 5 (0 wide), 6, 7.
TEST_F(FooterPanel, MouseToCellWalksFixedThenScrolledColumns) {
  Make();
  G->SetColWidths(5, 0);
  G->SetLeftCol(2);
  ASSERT_EQ(G->GetLeftCol(), 2);
  EXPECT_EQ(Panel()->GetColumnsWidth(), 40 + 5 * 50);
  struct TCase {
    Integer X;
    Integer Col;
    Integer HintCol;
  };
  const TCase cases[] = {{0, 0, 0},     {39, 0, 0},   {40, 0, 0},    {41, 2, 2},   {90, 2, 2},
                         {91, 3, 3},    {190, 4, 4},  {191, 6, 6},   {289, 7, 7},  {290, 7, -1},
                         {500, 7, -1}};
  for (const TCase& c : cases) {
    Integer col = -5, row = -5;
    Panel()->MouseToCell(c.X, 7, col, row);
    EXPECT_EQ(col, c.Col) << c.X;
    EXPECT_EQ(row, 9) << c.X;
    EXPECT_EQ(Panel()->ColumnAt(c.X), c.HintCol) << c.X;
  }
}

TEST_F(FooterPanel, AClickFiresOnClickAndTheCellClick) {
  Make();
  std::vector<std::string> seen;
  G->OnClick = [&](TObject* Sender) { seen.push_back(Sender == G ? "click" : "click from elsewhere"); };
  G->OnClickCell = [&](TObject*, Integer ARow, Integer ACol) {
    seen.push_back("cell " + std::to_string(ARow) + "," + std::to_string(ACol));
  };
  const Integer y = Panel()->GetClientHeight() / 2;
  ControlMouse::Down(Panel(), 100, y);
  ControlMouse::Up(Panel(), 100, y);
  EXPECT_EQ(seen, (std::vector<std::string>{"click", "cell 9,2"}));
}

TEST_F(FooterPanel, HintsAskTheGridForTheColumnUnderTheMouse) {
  Make();
  std::vector<TPoint> asked;
  G->OnGridHint = [&](TObject*, Integer ARow, Integer ACol, String& Value) {
    asked.push_back(TPoint{ACol, ARow});
    Value = u"Sum of " + IntToStr(ACol);
  };
  auto show = [&](Integer X, String& Hint) {
    THintInfo info;
    info.HintControl = Panel();
    info.CursorPos = TPoint{X, 5};
    const LRESULT result = Panel()->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
    Hint = info.HintStr;
    return result;
  };
  String hint;
  // Without ShowHint the handler is still asked, but the hint stays away.
  EXPECT_NE(show(100, hint), 0);
  EXPECT_EQ(Panel()->GetLastHintX(), -1);
  G->GetFloatingFooter()->SetShowHint(true);
  EXPECT_TRUE(Panel()->GetShowHint());
  EXPECT_EQ(show(100, hint), 0);
  EXPECT_EQ(hint, u"Sum of 2");
  EXPECT_EQ(Panel()->GetLastHintX(), 2);
  // Beyond the last column: no column, no question.
  show(1000, hint);
  EXPECT_EQ(Panel()->GetLastHintX(), -1);
  EXPECT_EQ(asked, (std::vector<TPoint>{{2, 9}, {2, 9}}));
  show(10, hint);
  EXPECT_EQ(Panel()->GetLastHintX(), 0);
  Panel()->Perform(CM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(Panel()->GetLastHintX(), -1);

  // Through the application: the pointer rests on the panel, then leaves it for the grid.
  asked.clear();
  ControlMouse::MoveTo(G, 100, 40);
  ControlMouse::MoveTo(Panel(), 100, 5);
  Headless::AdvanceClock(1000);
  Pump();
  EXPECT_EQ(asked, (std::vector<TPoint>{{2, 9}}));
  EXPECT_EQ(Panel()->GetLastHintX(), 2);
  ControlMouse::MoveTo(G, 60, 40);
  EXPECT_EQ(Panel()->GetLastHintX(), -1);
}

TEST_F(FooterPanel, BalloonTextOfTheFooterCellUnderTheMouse) {
  Make(fsFixedLastRow, true);
  const HWND tip = Panel()->GetToolTip();
  ASSERT_NE(tip, nullptr);
  // The tool is the panel itself, titled as the grid's.
  EXPECT_EQ(SendMessage(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
  G->SetCells(2, Last(), u"\r\n<b>Total</b>\t12");
  G->SetCells(3, Last(), String(3000, u'x'));
  const Integer y = Panel()->GetClientHeight() / 2;
  auto ask = [&](Integer X) {
    ControlMouse::MoveTo(Panel(), X, y);
    NMTTDISPINFOW info;
    info.hdr.hwndFrom = tip;
    info.hdr.code = TTN_NEEDTEXTW;
    SendMessage(Panel()->GetHandle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    return info.lpszText ? String(info.lpszText) : String(u"<none>");
  };
  EXPECT_EQ(ask(110), u"Total 12");
  EXPECT_EQ(Panel()->GetLastBalloonPos(), (TPoint{2, 9}));
  EXPECT_EQ(SendMessage(tip, TTM_GETMAXTIPWIDTH, 0, 0), 300);
  EXPECT_EQ(ask(160), String(2045, u'x') + u"...");
  // The application has the last word, with the real column.
  G->OnCellBalloon = [](TObject*, Integer ACol, Integer ARow, String& ATitle, String& AText, TBalloonIcon&) {
    ATitle = u"Footer";
    AText = IntToStr(ACol) + u"/" + IntToStr(ARow);
  };
  EXPECT_EQ(ask(110), u"2/9");
  // Moving to another cell pops the balloon and forgets its cell.
  ControlMouse::MoveTo(Panel(), 210, y);
  EXPECT_EQ(Panel()->GetLastBalloonPos(), (TPoint{-1, -1}));
  // Switched off, requests get no text.
  G->GetBalloon()->SetEnable(false);
  EXPECT_EQ(ask(110), u"<none>");
}

// ---------------------------------------------------------------------------------------------
// Painting
// ---------------------------------------------------------------------------------------------
class FooterPaint : public FooterPanel {
protected:
  // Last-row cells with totals, a merged block over columns 3 and 4, column 5 coloured by the
  // application and column 6 by its own colour.
  void FillLastRow() {
    G->GetFloatingFooter()->SetColor(0xE0E0E0);
    for (Integer c = 1; c < 8; ++c) G->SetCells(c, Last(), u"S" + IntToStr(c));
    G->SetCells(0, Last(), u"Sum");
    G->MergeCells(3, Last(), 2, 1);
    G->SetCells(3, Last(), u"Merged over two");
    G->SetColors(6, Last(), 0xC0FFC0);
    G->OnGetCellColor = [](TObject*, Integer, Integer ACol, TGridDrawState, TBrush* ABrush, TFont*) {
      if (ACol == 5) ABrush->SetColor(0x80FFFF);
    };
  }
};

TEST_F(FooterPaint, LastRowMergedColouredAndApplicationCells) {
  Make();
  FillLastRow();
  // The application paints each base cell once: the merged block once over both widths.
  std::vector<std::pair<Integer, TRect>> painted;
  G->OnFooterPaint = [&](TObject* Sender, Integer AColumn, TCanvas*, TRect ARect) {
    EXPECT_EQ(Sender, Panel());
    painted.emplace_back(AColumn, ARect);
  };
  Panel()->Repaint();
  Pump();
  ASSERT_EQ(painted.size(), 6u);
  EXPECT_EQ(painted[2].first, 3);
  EXPECT_EQ(painted[3].first, 5);
  EXPECT_GT(painted[2].second.right - painted[2].second.left, 90);
  EXPECT_GE(painted[3].second.left, painted[2].second.right);
  // The coloured cells: OnGetCellColor without an own colour, and the own colour.
  const Integer y = Panel()->GetClientHeight() - 3;
  EXPECT_EQ(Headless::ClientPixel(Panel()->GetHandle(), painted[3].second.left + 3, y), COLORREF(0x80FFFF));
  EXPECT_EQ(Headless::ClientPixel(Panel()->GetHandle(), painted[4].second.left + 3, y), COLORREF(0xC0FFC0));
  G->OnFooterPaint = nullptr;
  Golden("footer-last-row.png");
}

TEST_F(FooterPaint, LastRowScrolledAndRightToLeft) {
  Make();
  FillLastRow();
  G->GetFloatingFooter()->SetBorderColor(0x0000C0);
  G->SetLeftCol(3);
  Golden("footer-last-row-scrolled.png");
  G->SetBiDiMode(bdRightToLeft);
  // Turning the direction moves the vertical bar's room to the client area's left: a frame change
  // the grid takes as a resize, which brings back columns that all fit. Scroll them again.
  G->SetLeftCol(3);
  ASSERT_EQ(G->GetLeftCol(), 3);
  Golden("footer-last-row-rtl.png");
  // Painting mirrored by the panel leaves the grid's own mirroring on afterwards.
  EXPECT_FALSE(G->GetNoRTLOrientation());
}

TEST_F(FooterPaint, ColumnPreviewOfTheCurrentRow) {
  Make(fsColumnPreview);
  G->SetSelectionTextColor(clWhite);
  G->GetFloatingFooter()->SetColumn(2);
  G->SetCells(2, 4, u"Preview of row four");
  G->SetRow(4);
  Golden("footer-column-preview.png");
  EXPECT_EQ(G->GetSelectionTextColor(), clWhite);
}

TEST_F(FooterPaint, CustomPreviewTemplateAsMarkup) {
  Make(fsCustomPreview);
  G->SetCells(1, 3, u"Anna");
  G->SetCells(2, 3, u"42");
  G->GetFloatingFooter()->SetCustomTemplate(u"<b>Name:</b> <#1> <font color=\"clRed\">Age: <#2></font>");
  G->SetRow(3);
  Golden("footer-custom-preview.png");
}

TEST_F(FooterPaint, CustomPaintByTheApplication) {
  Make(fsCustomPaint);
  G->OnFooterPaint = [](TObject*, Integer, TCanvas* Canvas, TRect ARect) {
    Canvas->GetBrush()->SetColor(0xFFE0C0);
    Canvas->FillRect(ARect);
    Canvas->GetBrush()->SetColor(0x2020C0);
    Canvas->FillRect(TRect{ARect.left + 10, ARect.top + 4, ARect.left + 60, ARect.bottom - 4});
  };
  Golden("footer-custom-paint.png");
}

// The rows scroll under the footer by wheel and by key; after each step the grid's pixels are
// those of a full repaint at the same place: the footer stays where it is and none of its pixels
// are moved into the rows.
TEST_F(FooterPanel, ScrollingLeavesTheFooterInPlaceAndOutOfTheRows) {
  Make();
  G->SetRowCount(200);
  G->GetFloatingFooter()->SetColor(clYellow);
  for (Integer r = 1; r < G->GetRowCount() - 1; ++r) G->SetCells(1, r, IntToStr(r));
  G->SetCells(1, Last(), u"Sum");
  G->GetMouseActions()->SetWheelAction(waScroll);
  G->SetFocus();
  Pump();
  const TPoint origin = ScreenPoint(G, 0, 0);
  const Integer width = G->GetClientWidth(), height = G->GetClientHeight();
  const auto grab = [&] {
    TSurface s;
    Headless::ScreenPixels(s);
    std::vector<std::uint32_t> pixels;
    for (Integer y = 0; y < height; ++y)
      for (Integer x = 0; x < width; ++x) pixels.push_back(s.Pixel(origin.x + x, origin.y + y) & 0xFFFFFF);
    return pixels;
  };
  const TPoint wheelAt = ScreenPoint(G, 100, 60);
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"wheel down 5", [&] { Headless::Wheel(wheelAt.x, wheelAt.y, -5); }},
      {"wheel down 3", [&] { Headless::Wheel(wheelAt.x, wheelAt.y, -3); }},
      {"page down", [] { Headless::KeyPress(VK_NEXT); }},
      {"wheel up 2", [&] { Headless::Wheel(wheelAt.x, wheelAt.y, 2); }},
  };
  for (const auto& [what, step] : steps) {
    const Integer top = G->GetTopRow();
    step();
    Pump();
    ASSERT_NE(G->GetTopRow(), top) << what;
    const std::vector<std::uint32_t> scrolled = grab();
    G->Invalidate();
    Pump();
    const std::vector<std::uint32_t> repainted = grab();
    Integer differing = 0, firstY = -1;
    for (std::size_t i = 0; i < scrolled.size(); ++i)
      if (scrolled[i] != repainted[i] && differing++ == 0) firstY = static_cast<Integer>(i) / width;
    EXPECT_EQ(differing, 0) << what << ": first differing pixel on line " << firstY;
    // The footer's colour lies only in the panel.
    const Integer panelTop = Panel()->GetTop();
    Integer yellowAbove = 0;
    for (Integer y = 0; y < panelTop; ++y)
      for (Integer x = 0; x < width; ++x) yellowAbove += scrolled[y * width + x] == 0x00FFFF00u;
    EXPECT_EQ(yellowAbove, 0) << what;
  }
}

}  // namespace footer_panel_test
