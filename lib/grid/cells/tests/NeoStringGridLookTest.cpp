// The grid's Look setter: each of the ten looks at run time, at design time and while the grid is
// loaded, from a custom look with colours set by hand; the same look twice; ControlLook's fixed
// gradient colours and check size.
#include <string>

#include <gtest/gtest.h>

#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoSortSettings.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"

namespace grid_look_test {

// Drives a grid's look setter and compares the properties it leaves behind with a table of
// expected values. Check builds a new grid with hand-set colours, optionally switches it to design
// time or loading, sets the look and reads the properties back. The probe subclass exists to reach
// the protected state flags those two phases need. The remaining tests use the grid made in SetUp
// and cover what the table leaves out: glCustom, a repeated look, the repaint and the control
// look.
class TLookProbe : public TNeoStringGrid {
public:
  using TNeoStringGrid::TNeoStringGrid;
  void BeginLoading() { FComponentState.Include(csLoading); }
  // Only removes the flag and runs no end-of-loading step, so values held back during loading stay
  // held back when Check reads them.
  void EndLoading() { FComponentState.Exclude(csLoading); }
  void Design() { SetDesigning(true); }
};

// N is a real expected value, clNone. K is a marker that equals no colour in the table, so "must
// be cleared" and "must stay as set by hand" remain distinct.
constexpr TColor N = clNone, K = -100, BF = clBtnFace;

// The order matters: Check uses the value as an index into its array of phase names.
enum TWhen { RunTime, DesignTime, Loading };

struct TLookRow {
  // The rows are filled by position, so a new field needs a value at the same place in each row.
  TGridLook Look;
  TColor FixedColor, From, To, MirrorTo, Active, Selection, SelectionText, GridLine, Footer, FooterTo, HoverFrom;
  // UIStyle holds a style value in a TColor so that K fits in it too. K means tsCustom is expected
  // and also marks a plain look for the loading rule in Check.
  TColor UIStyle, SelectionStyle, SortHeader;
};

// At run time and design time. K: the hand colour stays.
const TLookRow Rows[] = {
    {glStandard, BF, BF, N, N, 0x808080, clHighlight, clHighlightText, 0xC0C0C0, BF, BF, K, K, ssDefault, N},
    {glSoft, BF, BF, N, N, 0x808080, clHighlight, clHighlightText, 0xC0C0C0, BF, BF, K, K, ssDefault, N},
    {glClassic, BF, BF, N, N, 0x808080, clHighlight, clHighlightText, 0xC0C0C0, BF, BF, K, K, ssDefault, N},
    {glNeo, K, 0xFFFFFF, 0xC0C0C0, N, 0xEACAB6, 0xEACAB6, clBlack, 0xC0C0C0, 0xFFFFFF, BF, 0xCFD0D1, K, ssDefault, N},
    {glXP, K, 0xFFFFFF, BF, N, 0xEACAB6, 0xEACAB6, clBlack, 0xC0C0C0, 0xFFFFFF, BF, 0xCFD0D1, K, ssDefault, N},
    {glListView, K, 0xFFFFFF, BF, N, 0x808080, clHighlight, clHighlightText, 0xC0C0C0, BF, BF, K, K, ssDefault, N},
    {glVista, K, 0xFFFFFF, 0xFFFFFF, 0xF4F2F1, 0xFDF8F1, 0xEACAB6, clBlack, 0xECECF0, 0xFFFFFF, 0xF4F2F1, 0xFFF7E3,
     tsWindowsVista, ssVista, 0xFCF9F2},
    {glWin7, K, 0xFDFCFA, 0xFAF0E6, 0xF7E9DD, 0xFCEBDC, 0xEACAB6, clBlack, 0xECECF0, 0xFDFCFA, 0xF7E9DD, 0xFEFBF8,
     tsWindows7, ssWin7, 0xFCF9F2},
    {glOffice2007, K, 0xFBF9F6, 0xE8DBD2, N, 0x9DD8F9, 0x5EC1F1, clBlack, 0xF1EDEB, 0xFBF9F6, N, 0xE4E2DF,
     tsOffice2007Luna, ssOffice2007, N},
};

class GridLook : public TGridTest<TLookProbe> {
protected:
  void SetUp() override {
    TGridTest<TLookProbe>::SetUp();
    MakeGrid({.ColCount = 5, .RowCount = 6});
  }
  // A fresh grid on the custom look with colours of its own.
  void FreshCustomGrid() {
    // A new grid for each case keeps one row's result from leaking into the next.
    G = AddGrid({});
    // Starting from glCustom makes each row a real change of look, because setting the current
    // look again does nothing.
    G->SetLook(glCustom);
    // Scroll type and border colour start away from the ssNormal and 0xB99D7F that Check expects,
    // so the reset is visible.
    G->SetScrollType(ssFlat);
    G->SetBorderColor(0x102030);
    G->SetFixedColor(0x203040);
    G->SetNeoGradientFrom(0x010101);
    G->SetNeoGradientTo(0x020202);
    G->SetNeoGradientMirrorTo(0x040404);
    G->GetControlLook()->SetFixedGradientHoverFrom(0x050505);
    // The hand colours differ from one another, so a property that took its neighbour's value
    // would fail.
    G->SetActiveCellColor(0x0B0B0B);
    G->SetSelectionColor(0x0C0C0C);
    G->SetSelectionTextColor(0x0D0D0D);
    G->SetGridLineColor(0x0E0E0E);
    G->GetSearchFooter()->SetColor(0x0F0F0F);
    G->GetSearchFooter()->SetColorTo(0x111111);
    G->GetSortSettings()->SetHeaderColor(0x121212);
  }
  void Check(const TLookRow& R, TWhen When) {
    FreshCustomGrid();
    if (When == DesignTime) G->Design();
    if (When == Loading) G->BeginLoading();
    G->SetLook(R.Look);
    // Called in all three phases; excluding a flag that is not set changes nothing.
    G->EndLoading();
    // While loading, the own colours of the plain looks wait; the delegated looks apply theirs.
    bool waits = When == Loading && R.UIStyle == K;
    // For glSoft the fixed colour is clBtnFace at run time, but 0x203040 while loading, because
    // waits picks the hand colour.
    auto want = [&](TColor Value, TColor Hand) { return waits || Value == K ? Hand : Value; };
    const char* when[] = {"run time", "design time", "loading"};
    SCOPED_TRACE(std::string(when[When]) + " look " + std::to_string(R.Look));
    EXPECT_EQ(G->GetLook(), R.Look);
    EXPECT_EQ(G->GetFixedColor(), want(R.FixedColor, 0x203040));
    // The gradient does not wait like the other colours: a plain look clears it while loading.
    // glNeo gives 0xFFFFFF at run time and clNone while loading, never the hand colour 0x010101.
    EXPECT_EQ(G->GetNeoGradientFrom(), waits ? N : R.From);
    EXPECT_EQ(G->GetNeoGradientTo(), waits ? N : R.To);
    EXPECT_EQ(G->GetNeoGradientMirrorTo(), R.MirrorTo);
    EXPECT_EQ(G->GetActiveCellColor(), want(R.Active, 0x0B0B0B));
    EXPECT_EQ(G->GetSelectionColor(), want(R.Selection, 0x0C0C0C));
    EXPECT_EQ(G->GetSelectionTextColor(), want(R.SelectionText, 0x0D0D0D));
    EXPECT_EQ(G->GetGridLineColor(), want(R.GridLine, 0x0E0E0E));
    EXPECT_EQ(G->GetSearchFooter()->GetColor(), want(R.Footer, 0x0F0F0F));
    EXPECT_EQ(G->GetSearchFooter()->GetColorTo(), want(R.FooterTo, 0x111111));
    EXPECT_EQ(G->GetControlLook()->GetFixedGradientHoverFrom(), want(R.HoverFrom, 0x050505));
    EXPECT_EQ(G->GetUIStyle(), R.UIStyle == K ? tsCustom : R.UIStyle);
    // No loading case from here on: selection style, sort header colour, scroll type and border
    // colour change in all phases.
    EXPECT_EQ(G->GetSelectionStyle(), R.SelectionStyle);
    EXPECT_EQ(G->GetSortSettings()->GetHeaderColor(), R.SortHeader);
    EXPECT_EQ(G->GetScrollType(), ssNormal);
    EXPECT_EQ(G->GetBorderColor(), 0xB99D7F);
  }
};

TEST_F(GridLook, EveryLookAtRunTimeDesignTimeAndWhileLoading) {
  // Three phases times nine rows; glCustom, the tenth look, has its own test below.
  for (TWhen when : {RunTime, DesignTime, Loading})
    for (const TLookRow& r : Rows) Check(r, when);
}

TEST_F(GridLook, CustomLookKeepsEveryColour) {
  G->SetScrollType(ssFlat);
  G->SetBorderColor(0x102030);
  G->GetControlLook()->SetFixedGradientFrom(0x060606);
  // The grid's gradient is set after the control look's, and the two then hold different colours,
  // 0x010101 and 0x060606. Both must survive.
  G->SetNeoGradientFrom(0x010101);
  G->SetNeoGradientHoverFrom(0x050505);
  G->SetLook(glCustom);
  EXPECT_EQ(G->GetNeoGradientFrom(), 0x010101);
  EXPECT_EQ(G->GetNeoGradientHoverFrom(), 0x050505);
  EXPECT_EQ(G->GetControlLook()->GetFixedGradientFrom(), 0x060606);
  EXPECT_EQ(G->GetBorderColor(), 0x102030);
  // The exception: even glCustom puts the scroll type back to ssNormal.
  EXPECT_EQ(G->GetScrollType(), ssNormal);
}

TEST_F(GridLook, TheCurrentLookChangesNothingEvenAfterHandColours) {
  G->SetLook(glStandard);
  G->SetFixedColor(0x203040);
  G->SetSelectionColor(0x0C0C0C);
  G->SetBorderColor(0x102030);
  G->SetNeoGradientFrom(0x010101);
  // If this call applied the look again, the fixed colour would turn into clBtnFace, the border
  // into 0xB99D7F and the gradient into clNone, as the table's glStandard row and Check show.
  G->SetLook(glStandard);
  EXPECT_EQ(G->GetFixedColor(), 0x203040);
  EXPECT_EQ(G->GetSelectionColor(), 0x0C0C0C);
  EXPECT_EQ(G->GetBorderColor(), 0x102030);
  EXPECT_EQ(G->GetNeoGradientFrom(), 0x010101);
}

TEST_F(GridLook, LookRepaintsItsWindow) {
  ShowGrid();
  // Clears the update region left from showing the grid, so that what is found below comes from
  // SetLook. Pumping messages in between would paint the grid and empty the region again.
  ValidateRect(G->GetHandle(), nullptr);
  G->SetLook(glSoft);
  RECT r;
  EXPECT_NE(GetUpdateRect(G->GetHandle(), &r, FALSE), 0);
}

TEST_F(GridLook, ControlLookGradientWritesThroughUnlessNone) {
  TControlLook* look = G->GetControlLook();
  G->SetNeoGradientFrom(0x010101);
  // clNone must not reach the grid's gradient, which keeps 0x010101.
  look->SetFixedGradientFrom(clNone);
  EXPECT_EQ(G->GetNeoGradientFrom(), 0x010101);
  look->SetFixedGradientMirrorFrom(clNone);
  EXPECT_EQ(G->GetNeoGradientMirrorFrom(), clNone);
  // The size of 20 is not lost under csNeo, which reports 16; it is back as soon as the style is
  // csFlat.
  look->SetCheckSize(20);
  look->SetControlStyle(csNeo);
  EXPECT_EQ(look->GetCheckSize(), 16);
  look->SetControlStyle(csFlat);
  EXPECT_EQ(look->GetCheckSize(), 20);
}

}  // namespace grid_look_test
