// Cell texts other than plain ones on screen: markup with its anchors (hovered, selected), rich
// text with its own colours (focused, selected, kept), the search's highlight in matching-text
// and full-cell modes, the filter edit row's type image and hint, and rich text rendered onto
// other canvases (a 300-dpi bitmap, a DC with a viewport origin).
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "lib/base/NeoXPVS.h"
#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/core/testsupport/ControlMouse.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/data/NeoFilter.h"
#include "lib/grid/data/NeoFilterDropDown.h"
#include "lib/grid/data/NeoSearchPanel.h"
#include "platform/rtl/Classes.h"
#include "platform/win/Surface.h"

namespace grid_text_kinds_test {

// The filter edit row, scripted (it comes with its panel).
class TKindsProbeGrid : public TNeoStringGrid {
public:
  using TNeoStringGrid::TNeoStringGrid;
  bool DoHasFilterEdit(Integer, Integer ARow) override { return ARow == FilterRow; }

  Integer FilterRow = -1;
};

constexpr TColor Red = TColor(0x0000FF), LinkGreen = TColor(0x00A000);
const String RichRed = u"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
                       u"\\f0 plain \\b\\cf1 RED\\b0\\cf0  word\\par}";

class NeoStringGridTextKinds : public TGridTest<TKindsProbeGrid> {
protected:
  // The pictures show unthemed panels, as in a program that never loaded the theme API; a test run
  // earlier in the same process may have loaded it.
  void SetUp() override {
    NeoXPVS::FreeThemeApi();
    TGridTest::SetUp();
  }
  // Three columns of 130 x 30 and four rows (one fixed) in a 400 x 130 grid.
  void Make() {
    MakeGrid({.Bounds = {0, 0, 400, 130}, .ColCount = 3, .RowCount = 4, .ColWidth = 130, .RowHeight = 30});
    G->SetBorderStyle(bsNone);
    G->SetFixedCols(0);
    G->SetColor(clWhite);
    G->GetFont()->SetColor(clBlack);
  }
  COLORREF Px(Integer X, Integer Y) { return Headless::ClientPixel(G->GetHandle(), X, Y); }
  TRect Inner(Integer ACol, Integer ARow) {
    TRect r = G->CellRect(ACol, ARow);
    InflateRect(&r, -1, -1);
    return r;
  }
  Integer Count(const TRect& R, COLORREF C) {
    Integer n = 0;
    for (Integer y = R.top; y < R.bottom; ++y)
      for (Integer x = R.left; x < R.right; ++x) n += Px(x, y) == C;
    return n;
  }
  // The box of R's pixels unlike the one at R's top-left.
  TRect Ink(const TRect& R) {
    const COLORREF fill = Px(R.left, R.top);
    TRect box{R.right, R.bottom, R.left, R.top};
    for (Integer y = R.top; y < R.bottom; ++y)
      for (Integer x = R.left; x < R.right; ++x)
        if (Px(x, y) != fill) box = TRect{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                                          std::max(box.bottom, y + 1)};
    return box;
  }
  // Pixels whose channels pass Test: anti-aliased ink counts.
  template <class TTest> Integer CountIf(const TRect& R, TTest Test) {
    Integer n = 0;
    for (Integer y = R.top; y < R.bottom; ++y)
      for (Integer x = R.left; x < R.right; ++x) {
        const COLORREF c = Px(x, y);
        n += Test(GetRValue(c), GetGValue(c), GetBValue(c));
      }
    return n;
  }
  Integer Greenish(const TRect& R) {
    return CountIf(R, [](int Red, int Green, int Blue) { return Green > Red + 50 && Green > Blue + 50; });
  }
  // Reddish pixels: anti-aliased red ink counts.
  Integer Reddish(const TRect& R) {
    Integer n = 0;
    for (Integer y = R.top; y < R.bottom; ++y)
      for (Integer x = R.left; x < R.right; ++x) {
        const COLORREF c = Px(x, y);
        n += GetRValue(c) > 160 && GetGValue(c) < 90 && GetBValue(c) < 90;
      }
    return n;
  }
  void Golden(const char* Name) { ExpectWindowMatchesGolden(G->GetHandle(), std::string(ZELK_TEST_DATA) + "/" + Name, Name); }
};

// Markup: bold, a coloured run and an anchor in URLColor; hovering the anchor with
// URLUnderlineOnHover underlines it (only in the hovered cell); selected, the anchor takes the
// selection's text colour.
TEST_F(NeoStringGridTextKinds, MarkupWithAnchorsHoveredAndSelected) {
  Make();
  const String markup = u"<b>Bold</b> <font color=\"clRed\">red</font> <a href=\"go\">link</a>";
  G->SetCells(0, 1, markup);
  G->SetCells(0, 2, markup);
  G->SetURLColor(LinkGreen);
  G->SetURLUnderlineOnHover(true);
  ShowGrid(true);
  G->SetRow(3);
  Pump();
  EXPECT_GT(Reddish(Inner(0, 1)), 0);
  const Integer green = Greenish(Inner(0, 1));
  EXPECT_GT(green, 0);
  // Hovering the link of row 1 underlines it there, not in row 2.
  const TRect linkBox = Ink(TRect{Inner(0, 1).left + 60, Inner(0, 1).top, Inner(0, 1).right, Inner(0, 1).bottom});
  ControlMouse::MoveTo(G, (linkBox.left + linkBox.right) / 2, (linkBox.top + linkBox.bottom) / 2);
  G->Invalidate();
  Golden("markup-hovered.png");
  EXPECT_GT(Greenish(Inner(0, 1)), green) << "underline adds anchor-coloured pixels";
  EXPECT_EQ(Greenish(Inner(0, 2)), green);
  ControlMouse::MoveTo(G, 390, 125);
  G->SetRow(1);
  Pump();
  EXPECT_EQ(Greenish(Inner(0, 1)), 0) << "selected: the anchor in the selection's colour";
  Golden("markup-selected.png");
}

// Rich text shows its runs: a bold red word (red ink, wider than the same text plain); selected,
// the whole text takes the selection's text colour unless SelectionRTFKeep.
TEST_F(NeoStringGridTextKinds, RichTextShowsItsRunsAndTheSelection) {
  Make();
  G->SetCells(0, 1, RichRed);
  G->SetCells(1, 1, u"plain RED word");
  G->SetCells(0, 2, RichRed);
  G->SetSelectionTextColor(clWhite);
  G->GetFont()->SetName(u"Arial");
  ShowGrid(true);
  G->SetRow(3);
  Pump();
  const TRect rich = Ink(Inner(0, 1)), plain = Ink(Inner(1, 1));
  EXPECT_GT(Reddish(Inner(0, 1)), 10);
  EXPECT_GT(rich.right - rich.left, plain.right - plain.left) << "the bold run is wider";
  Golden("rich-focused.png");
  SetGridOptions({goRangeSelect});
  G->SetSelection(TGridRect{0, 1, 0, 2});
  Pump();
  // Row 1 is selected; row 2 is the focused current cell and keeps its colours.
  EXPECT_EQ(Reddish(Inner(0, 1)), 0) << "selected: one colour";
  EXPECT_GT(Reddish(Inner(0, 2)), 10) << "the current cell";
  Golden("rich-selected.png");
  G->SetSelectionRTFKeep(true);
  Pump();
  EXPECT_GT(Reddish(Inner(0, 1)), 10) << "kept";
  Golden("rich-selected-kept.png");
}

// Broken texts are drawn as far as they can be read and nothing escapes the paint.
TEST_F(NeoStringGridTextKinds, MalformedRichTextAndUnbalancedMarkupPaint) {
  Make();
  G->SetCells(0, 1, u"{\\rtf1\\ansi{\\colortbl;\\red255 broken \\b text");
  G->SetCells(1, 1, u"<b>open <i>never <font color=\"clRed\">closed</b>");
  G->SetCells(2, 1, u"{\\");
  ASSERT_NO_THROW(ShowGrid());
  EXPECT_LT(Ink(Inner(1, 1)).left, Ink(Inner(1, 1)).right);
  EXPECT_GT(Reddish(Inner(1, 1)), 0);
}

// The search's highlight: matching parts in matching-text mode, whole cells that match in
// full-cell mode; case by the match-case box; only normal rows and the search column.
TEST_F(NeoStringGridTextKinds, SearchHighlightByModeCaseAndPlace) {
  Make();
  G->SetCells(0, 0, u"pie header");
  G->SetCells(0, 1, u"apple pie");
  G->SetCells(1, 1, u"pie");
  G->SetCells(2, 1, u"pie");
  G->SetCells(0, 2, u"Pie");
  // The panel holds the text without searching for it, so the current cell stays where it is.
  G->GetSearchFooter()->SetAutoSearch(false);
  G->GetSearchFooter()->SetVisible(true);
  ShowGrid();
  TSearchPanel* panel = G->GetSearchPanelControl();
  ASSERT_TRUE(panel && panel->IsInitialised());
  panel->GetEdit()->SetText(u"pie");
  EXPECT_EQ(G->SearchPanelText(), u"pie");
  // The cells read the footer's settings; its panel would cover them.
  panel->SetVisible(false);
  G->Invalidate();
  Pump();
  const COLORREF hi = ColorToRGB(clHighlight);
  EXPECT_EQ(Count(Inner(0, 1), hi), 0) << "button up, not always";
  panel->GetHiliteButton()->SetDown(true);
  G->Invalidate();
  Pump();
  EXPECT_GT(Count(Inner(0, 1), hi), 0);
  EXPECT_GT(Count(Inner(0, 2), hi), 0) << "case ignored";
  EXPECT_EQ(Count(Inner(0, 0), hi), 0) << "fixed row";
  Golden("search-matching.png");
  struct TCase {
    const char* Name;
    bool MatchCase;
    TSearchHighLight Mode;
    Integer Column;
    bool ApplePie, Pie, PieElsewhere, CapitalPie;
  } cases[] = {
      {"matching, any case", false, hMatchingText, -1, true, true, true, true},
      {"matching, case", true, hMatchingText, -1, true, true, true, false},
      {"full cell", false, hFullCell, -1, false, true, true, true},
      {"column 1 only", false, hMatchingText, 1, false, true, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    panel->GetMatchCase()->SetChecked(c.MatchCase);
    G->GetSearchFooter()->SetHighLight(c.Mode);
    G->GetSearchFooter()->SetSearchColumn(c.Column);
    G->Invalidate();
    Pump();
    EXPECT_EQ(Count(Inner(0, 1), hi) > 0, c.ApplePie);
    EXPECT_EQ(Count(Inner(1, 1), hi) > 0, c.Pie);
    EXPECT_EQ(Count(Inner(2, 1), hi) > 0, c.PieElsewhere);
    EXPECT_EQ(Count(Inner(0, 2), hi) > 0, c.CapitalPie);
  }
  G->GetSearchFooter()->SetSearchColumn(-1);
  G->GetSearchFooter()->SetHighLight(hFullCell);
  panel->GetMatchCase()->SetChecked(false);
  G->Invalidate();
  Pump();
  Golden("search-fullcell.png");
}

// The filter edit row: the column's filter-type image at the text's corner, then the type's name
// in grey italics while the cell is empty; a typed value in black without the hint.
TEST_F(NeoStringGridTextKinds, FilterEditRowShowsTypeImageAndHint) {
  Make();
  G->FilterRow = 1;
  TStrings* names = G->GetFilterEdit()->GetTypeNames();
  names->Clear();
  for (const Char* n : {u"Starts with", u"Ends with", u"Contains", u"Not contains", u"Equal"}) names->Add(n);
  TFilterData* equal = G->GetFilter()->Add();
  equal->SetColumn(2);
  equal->SetFilterType(ftEqual);
  G->SetCells(1, 1, u"typed");
  ShowGrid();
  const TRect empty = Inner(0, 1), typed = Inner(1, 1), other = Inner(2, 1);
  const TRect text0{empty.left + 2 + 18, empty.top, empty.right, empty.bottom};
  const TRect hint = Ink(text0);
  ASSERT_LT(hint.left, hint.right) << "the hint is drawn";
  EXPECT_GE(hint.left, text0.left);
  const Integer grey = CountIf(hint, [](int R, int G, int B) {
    return std::abs(R - G) < 10 && std::abs(G - B) < 10 && R >= 0x60 && R < 0xD0;
  });
  EXPECT_GT(grey, 5);
  EXPECT_NE(Ink(TRect{empty.left, empty.top, empty.left + 20, empty.bottom}).left, empty.left + 20) << "type image";
  // The typed value: dark ink.
  EXPECT_GT(CountIf(TRect{typed.left + 20, typed.top, typed.right, typed.bottom},
                    [](int R, int G, int B) { return R < 0x50 && G < 0x50 && B < 0x50; }),
            5);
  // Column 2's filter is of the type Equal: its own image and name.
  EXPECT_LT(Ink(TRect{other.left + 20, other.top, other.right, other.bottom}).left, other.right);
  Golden("filter-row.png");
}

// The rich text rendered onto a 300-dpi bitmap is the 96-dpi layout scaled, and onto a DC with a
// viewport origin it moves by that origin.
TEST_F(NeoStringGridTextKinds, RichTextRendersOnAnyCanvas) {
  Make();
  G->SetCells(0, 1, RichRed);
  ShowGrid();
  auto inkOf = [](TBitmap& B) {
    TRect box{B.GetWidth(), B.GetHeight(), 0, 0};
    for (Integer y = 0; y < B.GetHeight(); ++y)
      for (Integer x = 0; x < B.GetWidth(); ++x)
        if (ColorToRGB(B.GetCanvas()->GetPixels(x, y)) != ColorToRGB(clWhite))
          box = TRect{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
    return box;
  };
  auto render = [&](Integer Dpi, TPoint Origin) {
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(pf24bit);
    const Integer w = 200 * Dpi / 96, h = 40 * Dpi / 96;
    b->SetSize(w + 60, h + 30);
    b->GetCanvas()->GetBrush()->SetColor(clWhite);
    b->GetCanvas()->FillRect(TRect{0, 0, w + 60, h + 30});
    SetDCResolution(b->GetCanvas()->GetHandle(), Dpi, Dpi);
    SetViewportOrgEx(b->GetCanvas()->GetHandle(), Origin.x, Origin.y, nullptr);
    G->DrawRichTextCell(0, 1, b->GetCanvas(), TRect{0, 0, w, h});
    SetViewportOrgEx(b->GetCanvas()->GetHandle(), 0, 0, nullptr);
    return b;
  };
  auto at96 = render(96, {0, 0});
  auto at300 = render(300, {0, 0});
  const TRect small = inkOf(*at96), large = inkOf(*at300);
  ASSERT_LT(small.left, small.right);
  const double k = 300.0 / 96;
  EXPECT_NEAR(large.left, small.left * k, 2 + k);
  EXPECT_NEAR(large.top, small.top * k, 2 + k);
  EXPECT_NEAR(large.right, small.right * k, 2 + 2 * k);
  EXPECT_NEAR(large.bottom, small.bottom * k, 2 + 2 * k);
  auto moved = render(96, {40, 20});
  const TRect shifted = inkOf(*moved);
  EXPECT_EQ(shifted.left, small.left + 40);
  EXPECT_EQ(shifted.top, small.top + 20);
  EXPECT_EQ(shifted.right - shifted.left, small.right - small.left);
}

}  // namespace grid_text_kinds_test
