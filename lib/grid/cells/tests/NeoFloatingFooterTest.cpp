// The floating footer's settings: the rows it takes at run time and at design time, assignment,
// the panel's height at each scale and the footer columns' calculation types.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "lib/grid/cells/NeoFooterPanel.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"

namespace floating_footer_test {

class TFooterProbeGrid : public TNeoStringGrid {
public:
  using TNeoStringGrid::TNeoStringGrid;
  using TNeoStringGrid::SetDesigning;
  void FloatingFooterHook() override { ++Hooks; }
  Integer Hooks = 0;
};

class FloatingFooter : public TGridTest<TFooterProbeGrid> {
protected:
  void Make(bool Designing = false) {
    MakeGrid({.ColCount = 5, .RowCount = 10});
    if (Designing) G->SetDesigning(true, false);
    G->SetFixedRows(1);
    ShowGrid();
  }
  TFloatingFooter* Footer() { return G->GetFloatingFooter(); }
};

// One step of a show, hide or style switch, and the grid's state after it.
struct TFooterStep {
  const char* What;
  std::function<void(TFloatingFooter*)> Step;
  Integer RowCount;
  Integer FixedFooters;
  bool HideLastRow;
  bool DidInc;
};

void CheckSteps(TNeoStringGrid* G, const std::vector<TFooterStep>& Steps) {
  for (const TFooterStep& s : Steps) {
    s.Step(G->GetFloatingFooter());
    EXPECT_EQ(G->GetRowCount(), s.RowCount) << s.What;
    EXPECT_EQ(G->GetFixedFooters(), s.FixedFooters) << s.What;
    EXPECT_EQ(G->GetHideLastRow(), s.HideLastRow) << s.What;
    EXPECT_EQ(G->GetFloatingFooter()->GetDidInc(), s.DidInc) << s.What;
  }
}

auto Show(bool V) {
  return [V](TFloatingFooter* F) { F->SetVisible(V); };
}
auto Style(TFooterStyle S) {
  return [S](TFloatingFooter* F) { F->SetFooterStyle(S); };
}

// The preview styles take one row more at run time and give it back when hidden or switched to
// fsFixedLastRow; the style switch leaves FixedFooters and sets HideLastRow to Visible.
TEST_F(FloatingFooter, RowsAtRunTime) {
  Make();
  CheckSteps(G, {
                    {"show the last row", Show(true), 10, 1, true, false},
                    {"switch to a column preview", Style(fsColumnPreview), 11, 1, true, true},
                    {"hide", Show(false), 10, 0, false, false},
                    {"hidden switch to a template", Style(fsCustomPreview), 10, 0, false, false},
                    {"show the template", Show(true), 11, 0, false, true},
                    {"show again changes nothing", Show(true), 11, 0, false, true},
                    {"switch to custom paint", Style(fsCustomPaint), 11, 0, true, true},
                    {"switch to the last row", Style(fsFixedLastRow), 10, 0, true, false},
                    {"hide", Show(false), 10, 0, false, false},
                    {"show a column preview", [](TFloatingFooter* F) {
                       F->SetFooterStyle(fsColumnPreview);
                       F->SetVisible(true);
                     }, 11, 0, false, true},
                    {"hide it", Show(false), 10, 0, false, false},
                });
  EXPECT_TRUE(G->GetFixedRowAlways());
  EXPECT_EQ(G->Hooks, 6);
}

TEST_F(FloatingFooter, RowsAtDesignTime) {
  Make(true);
  CheckSteps(G, {
                    {"show the last row", Show(true), 10, 1, true, false},
                    {"switch to a column preview", Style(fsColumnPreview), 10, 1, true, false},
                    {"hide", Show(false), 10, 0, false, false},
                    {"show the preview", Show(true), 10, 0, false, false},
                    {"switch to the last row", Style(fsFixedLastRow), 10, 0, true, false},
                });
  EXPECT_FALSE(G->GetFixedRowAlways());
}

TEST_F(FloatingFooter, AssignCopiesAndShowsThroughTheSetter) {
  Make();
  TFooterProbeGrid* other = AddGrid({.ColCount = 5, .RowCount = 10});
  TFloatingFooter* source = other->GetFloatingFooter();
  source->SetFooterStyle(fsColumnPreview);
  source->SetColumn(3);
  source->SetCustomTemplate(u"Sum <#2>");
  source->SetColor(0x00FFFF);
  source->SetShowHint(true);
  source->SetCalculateHiddenRows(false);
  source->SetBorderColor(0x0000FF);
  source->SetVisible(true);

  Footer()->Assign(source);
  EXPECT_TRUE(Footer()->GetVisible());
  EXPECT_EQ(Footer()->GetFooterStyle(), fsColumnPreview);
  EXPECT_EQ(Footer()->GetColumn(), 3);
  EXPECT_EQ(Footer()->GetCustomTemplate(), u"Sum <#2>");
  EXPECT_EQ(Footer()->GetColor(), TColor(0x00FFFF));
  EXPECT_TRUE(Footer()->GetShowHint());
  EXPECT_FALSE(Footer()->GetCalculateHiddenRows());
  EXPECT_EQ(Footer()->GetBorderColor(), clNone);   // not copied
  // Visible went through the setter: the preview row was added and the panel shows.
  EXPECT_EQ(G->GetRowCount(), 11);
  EXPECT_TRUE(Footer()->GetDidInc());
  EXPECT_TRUE(G->GetFooterPanel()->GetVisible());
  EXPECT_EQ(G->GetFixedFooters(), 0);
}

// The height counts 96-dpi pixels plus one; the panel scales it and is 0 high while hidden.
TEST_F(FloatingFooter, PanelHeightAtEachScale) {
  struct TCase {
    Integer Dpi;
    Integer Height;
  };
  for (const TCase c : {TCase{96, 24}, TCase{120, 30}, TCase{144, 36}}) {
    Make();
    Headless::SetDpi(c.Dpi);
    if (c.Dpi != 96) G->ChangeScale(c.Dpi, 96);
    Headless::SetDpi(96);
    ASSERT_EQ(G->GetDPIScale(), c.Dpi / 96.0);
    Footer()->SetHeight(25);
    Footer()->SetVisible(true);
    Pump();
    EXPECT_EQ(G->GetFooterPanel()->GetHeight(), c.Height) << c.Dpi;
    Footer()->SetVisible(false);
    EXPECT_EQ(G->GetFooterPanel()->GetHeight(), 0) << c.Dpi;
    delete Form;
    Form = nullptr;
  }
}

// The grid's default row height is the footer's height; the window of a visible footer is made
// at its height and says so.
TEST_F(FloatingFooter, HeightFollowsTheRowHeightAndTheWindow) {
  MakeGrid({.ColCount = 5, .RowCount = 10, .RowHeight = 31});
  EXPECT_EQ(Footer()->GetHeight(), 31);
  Integer created = 0;
  G->OnCreatedFloatingFooter = [&](TObject* Sender) {
    EXPECT_EQ(Sender, G);
    ++created;
  };
  Footer()->SetVisible(true);
  ShowGrid();
  EXPECT_EQ(G->GetFooterPanel()->GetHeight(), 30);
  EXPECT_EQ(created, 1);
  // The panel sits at the grid's bottom across its client width.
  EXPECT_EQ(G->GetFooterPanel()->GetTop() + 30, G->GetClientHeight());
  EXPECT_EQ(G->GetFooterPanel()->GetWidth(), G->GetClientWidth());
}

TEST_F(FloatingFooter, ColumnCalculationLivesInTheLastRowsCell) {
  Make();
  Footer()->SetVisible(true);
  EXPECT_EQ(Footer()->GetColumnCalc(2), acNONE);
  EXPECT_FALSE(G->HasCellProperties(2, 9));   // asking makes no cell properties
  // Setting a type recalculates that column alone.
  Footer()->SetColumnCalc(2, acCOUNT);
  EXPECT_EQ(Footer()->GetColumnCalc(2), acCOUNT);
  EXPECT_EQ(G->GetCellProperties(2, 9)->GetCalcType(), acCOUNT);
  EXPECT_EQ(G->GetCells(2, 9), u"8");
  std::vector<Integer> asked;
  Footer()->OnCalcFooter = [&](TObject*, Integer ACol, Integer, String& Value) {
    asked.push_back(ACol);
    Value = u"custom";
  };
  Footer()->SetColumnCalc(3, acCUSTOM);
  EXPECT_EQ(G->GetCells(3, 9), u"custom");
  EXPECT_EQ(asked, std::vector<Integer>{3});
}

// Rows inserted at the footer's row or past it open before the footer: the rows above keep their
// cell objects, the new rows are empty, and the footer keeps its cells (freed at the end: the
// suite's leak check).
TEST_F(FloatingFooter, RowsInsertedAtOrPastTheFooterOpenBeforeIt) {
  Make();
  Footer()->SetVisible(true);
  const Integer n = G->GetRowCount();
  for (Integer r = n - 3; r < n; ++r) G->AddRotated(1, r, 45, u"x");
  G->SetCells(2, n - 1, u"footer");
  const struct {
    Integer At, Count;
  } inserts[] = {{n - 1, 1}, {n + 1, 2}, {n + 9, 2}};
  Integer count = n;
  for (const auto& i : inserts) {
    G->InsertRows(i.At, i.Count);
    count += i.Count;
    ASSERT_EQ(G->GetRowCount(), count) << i.At;
    EXPECT_NE(G->GetCellGraphic(1, n - 3), nullptr) << i.At;
    EXPECT_NE(G->GetCellGraphic(1, n - 2), nullptr) << i.At;
    for (Integer r = n - 1; r < count - 1; ++r) {
      EXPECT_EQ(G->GetCellGraphic(1, r), nullptr) << i.At << " row " << r;
      EXPECT_EQ(G->GetCells(2, r), u"") << i.At << " row " << r;
    }
    EXPECT_NE(G->GetCellGraphic(1, count - 1), nullptr) << i.At;
  }
}

}  // namespace floating_footer_test
