// Zooming with Ctrl+wheel, headless through the message queue, scales every cell's content as it
// scales the text of a plain cell: a level bar's percentage, a rich-text cell, a turned text, and
// the text of a row left out of a selection of rows apart. The check reads the screen: a content's
// ink is its pixels unlike the cell's most frequent colour.
#include <algorithm>
#include <map>
#include <string>

#include "lib/grid/cells/NeoGridProgressAppearance.h"
#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "platform/win/WinUser.h"

namespace zoom_paint_test {

class NeoStringGridZoomPaint : public TGridTest<> {
protected:
  enum TKind { kPlain = 1, kRich, kLevel, kTurned, kOtherRow };

  void Make() {
    MakeGrid({.FormWidth = 620, .FormHeight = 300, .Bounds = {0, 0, 600, 280}, .ColCount = 6, .RowCount = 4,
              .ColWidth = 110, .RowHeight = 30});
    G->SetBorderStyle(bsNone);
    G->SetColWidths(0, 20);
    // Each content shows "0%", so that their heights compare.
    G->SetCells(kPlain, 1, u"0%");
    G->SetCells(kRich, 1, u"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Tahoma;}}\\f0\\fs16 0%}");
    G->AddNeoProgress(kLevel, 1, 0, 100);
    G->SetCells(kLevel, 1, u"0");
    G->GetProgressAppearance()->SetShowGradient(false);
    G->AddRotated(kTurned, 1, 20, u"turned");
    G->SetCells(kOtherRow, 1, u"Hg 0%");
    G->SetCells(kOtherRow, 2, u"Hg 0%");
    ShowGrid(true);
  }
  // Ctrl and N notches of the wheel over the grid (N < 0: towards the user).
  void CtrlWheel(Integer Notches) {
    const TPoint p = ScreenPoint(G, G->GetClientWidth() / 2, G->GetClientHeight() / 2);
    Headless::KeyDown(VK_CONTROL);
    for (Integer i = 0; i < std::abs(Notches); ++i) {
      Headless::Wheel(p.x, p.y, Notches < 0 ? -1 : 1);
      Pump();
    }
    Headless::KeyUp(VK_CONTROL);
    Pump();
  }
  // The box of the pixels of cell (ACol, ARow) unlike the cell's most frequent colour, inside its
  // grid lines; Edge tells whether the ink reaches the cell's edge.
  TRect Ink(Integer ACol, Integer ARow, bool* Edge = nullptr) {
    const TRect r = G->CellRect(ACol, ARow);
    const TRect in{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    std::map<COLORREF, Integer> counts;
    for (Integer y = in.top; y < in.bottom; ++y)
      for (Integer x = in.left; x < in.right; ++x) ++counts[Headless::ClientPixel(G->GetHandle(), x, y)];
    COLORREF fill = counts.begin()->first;
    for (const auto& [colour, n] : counts)
      if (n > counts[fill]) fill = colour;
    TRect box{in.right, in.bottom, in.left, in.top};
    for (Integer y = in.top; y < in.bottom; ++y)
      for (Integer x = in.left; x < in.right; ++x)
        if (Headless::ClientPixel(G->GetHandle(), x, y) != fill)
          box = TRect{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
    if (Edge) *Edge = box.right > box.left && (box.top <= in.top || box.bottom >= in.bottom);
    return box;
  }
  static Integer Height(const TRect& R) { return std::max(0, R.bottom - R.top); }
};

// Two notches zoom in by 6 points: each content's text grows as the plain text grows (within two
// pixels of its height), and zooming back out restores every height.
TEST_F(NeoStringGridZoomPaint, EveryContentScalesAsPlainText) {
  Make();
  struct TCase {
    const char* Name;
    Integer Col;
  };
  const TCase cases[] = {{"rich text", kRich}, {"level percentage", kLevel}};
  const Integer plainBefore = Height(Ink(kPlain, 1));
  std::map<Integer, Integer> before;
  for (const TCase& c : cases) before[c.Col] = Height(Ink(c.Col, 1));
  CtrlWheel(2);
  ASSERT_EQ(G->GetZoomFactor(), 6);
  const Integer plainAfter = Height(Ink(kPlain, 1));
  ASSERT_GE(plainAfter, plainBefore + 4);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const Integer h = Height(Ink(c.Col, 1));
    EXPECT_GE(h, before[c.Col] + 4);
    EXPECT_NEAR(h - before[c.Col], plainAfter - plainBefore, 2);
  }
  CtrlWheel(-2);
  ASSERT_EQ(G->GetZoomFactor(), 0);
  for (const TCase& c : cases) EXPECT_EQ(Height(Ink(c.Col, 1)), before[c.Col]) << c.Name;
}

// A turned text stays whole inside its cell after zooming in: its ink ends inside the cell.
TEST_F(NeoStringGridZoomPaint, TurnedTextIsNotCutAtTheCellsEdge) {
  Make();
  bool edge = true;
  ASSERT_GT(Height(Ink(kTurned, 1, &edge)), 0);
  EXPECT_FALSE(edge) << "unzoomed";
  for (Integer notches : {1, 2}) {
    CtrlWheel(1);
    const TRect ink = Ink(kTurned, 1, &edge);
    EXPECT_GT(Height(ink), 0) << notches;
    EXPECT_FALSE(edge) << notches << " notches";
  }
}

// In a grid that selects rows apart, a row left out of the selection shows its text zoomed once,
// as large as a selected row's.
TEST_F(NeoStringGridZoomPaint, UnselectedRowOfARowSelectionIsZoomedOnce) {
  Make();
  G->GetMouseActions()->SetDisjunctRowSelect(true);
  G->SetRowSelect(1, true);
  G->FocusCell(kPlain, 3);
  Pump();
  const Integer selected = Height(Ink(kOtherRow, 1)), other = Height(Ink(kOtherRow, 2));
  ASSERT_EQ(other, selected);
  CtrlWheel(2);
  EXPECT_GE(Height(Ink(kOtherRow, 1)), selected + 4);
  EXPECT_EQ(Height(Ink(kOtherRow, 2)), Height(Ink(kOtherRow, 1)));
}

}  // namespace zoom_paint_test
