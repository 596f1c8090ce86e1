// The nodes page (--nodes): 200 rows in 10 groups of 20 (the group's row and three subgroups of 6,
// 6 and 7 rows), each group contracted. A node row's caption spans the normal columns, so that a
// click on a node's glyph or Right / Left on a node row expands or contracts it; a row is dragged
// by its fixed cell to another place. The page saves every row, those of contracted nodes too,
// and so does a user's file opened on it. --report prints RowCount and the display rows of the
// contracted nodes.
#include <cstdio>

#include "lib/grid/demo/DemoActions.h"
#include "lib/grid/demo/DemoData.h"
#include "lib/grid/demo/DemoPage.h"

namespace {

class TNodesDemoForm : public TDemoPageForm {
  ZELK_CLASS(TNodesDemoForm, TDemoPageForm)
public:
  explicit TNodesDemoForm(TComponent* AOwner)
      : TDemoPageForm(
            AOwner, {.Caption = u"NeoGrid - Nodes",
                     .Width = 520,
                     .Buttons = {u"Contract all", u"Expand all", u"Insert row", u"Remove rows"}}) {
    Grid->SetDefaultRowHeight(22);
    // A row, a contracted node with its rows, is dragged by its fixed cell to another place. A node
    // grid takes a press there as a click on the cell unless rows can be sized (or selected) there.
    Grid->SetOptions(Grid->GetOptions() + goRowMoving + goRowSizing);
    // A file saved with groups closed holds the rows out of view too.
    Grid->SetSaveHiddenCells(true);
    SetColumns({{u"", 60}, {u"Item", 140}, {u"Amount", 140}, {u"Place", 140}}, 200);
    for (Integer r = 1; r <= 200; ++r) {
      Grid->SetCells(1, r, u"Item " + IntToStr(r));
      Grid->SetCells(2, r, IntToStr(r * 37 % 1000));
      Grid->SetCells(3, r, Cities[r % std::size(Cities)]);
    }
    for (Integer group = 0; group < 10; ++group) {
      const Integer top = 1 + group * 20;
      AddNodeRow(top, 20, u"Group " + IntToStr(group + 1));
      const Integer spans[] = {6, 6, 7};
      Integer at = top + 1;
      for (Integer sub = 0; sub < 3; ++sub) {
        AddNodeRow(at, spans[sub], u"Subgroup " + IntToStr(group + 1) + u"." + IntToStr(sub + 1));
        at += spans[sub];
      }
    }
    for (Integer group = 9; group >= 0; --group) Grid->ContractNode(1 + group * 20);
  }

  void Report() override {
    std::printf("RowCount=%d Row=%d Contracted=", Grid->GetRowCount(), Grid->GetRow());
    bool first = true;
    for (Integer r = Grid->GetFixedRows(); r < Grid->GetRowCount(); ++r) {
      if (!Grid->IsNode(r) || !Grid->GetNodeState(r)) continue;
      std::printf(first ? "%d" : ",%d", r);
      first = false;
    }
    std::printf("\n");
    std::fflush(stdout);
  }

private:
  void AddNodeRow(Integer ARow, Integer Span, const String& Caption) {
    Grid->AddNode(ARow, Span);
    Grid->SetCells(1, ARow, Caption);
    Grid->MergeCells(1, ARow, 3, 1);
  }
};

}  // namespace

int RunNodesPage(const TDemoRun& ARun) { return RunPage<TNodesDemoForm>(ARun); }
