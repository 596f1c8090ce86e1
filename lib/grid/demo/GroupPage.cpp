// The grouping page (--group): --rows N rows (Item, Region, Amount; 100 rows a region) grouped on
// Region: merged, coloured header rows, a summary row with the group's sum after each group, every
// group contracted. --report prints RowCount, GroupColumn, the contracted nodes' count and the
// first group's sum.
#include <cstdio>

#include "lib/grid/demo/DemoActions.h"
#include "lib/grid/demo/DemoPage.h"
#include "lib/grid/demo/GroupPageGrid.h"

namespace {

class TGroupDemoForm : public TDemoPageForm {
  ZELK_CLASS(TGroupDemoForm, TDemoPageForm)
public:
  explicit TGroupDemoForm(TComponent* AOwner)
      : TDemoPageForm(AOwner, {.Caption = u"NeoGrid - Grouping",
                               .Width = 520,
                               .Buttons = {u"Group", u"Ungroup", u"Contract all", u"Expand all"}}) {
    const Integer rows = PageRun().Rows;
    Grid->SetDefaultRowHeight(22);
    SetColumns({{u"", 40}, {u"Item", 150}, {u"Region", 150}, {u"Amount", 150}}, rows);
    BuildGroupPageRows(*Grid, rows);
  }

  void Report() override {
    TNeoStringGrid* g = Grid;
    Integer contracted = 0;
    for (Integer r = g->GetFixedRows(); r < g->GetRowCount(); ++r)
      contracted += g->IsNode(r) && g->GetNodeState(r);
    const Integer firstSummary = g->GetFixedRows() + g->GetNodeSpan(g->GetFixedRows());
    std::printf("RowCount=%d GroupColumn=%d Contracted=%d FirstSum=%s\n", g->GetRowCount(),
                g->GetGroupColumn(), contracted, UTF8Encode(g->GetCells(2, firstSummary)).c_str());
    std::fflush(stdout);
  }
};

}  // namespace

int RunGroupPage(const TDemoRun& ARun) { return RunPage<TGroupDemoForm>(ARun); }
TDemoPageForm* StartGroupPage() { return StartPage<TGroupDemoForm>(); }
