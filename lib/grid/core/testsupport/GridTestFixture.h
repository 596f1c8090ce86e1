#pragma once
// The fixture of the grid tests: a form holding one grid (or a probe subclass of it) of the counts
// and sizes a test asks for, shown and pumped, and the grid's options set in one call.
#include <initializer_list>

#include "lib/grid/core/NeoStringGrid.h"
#include "platform/ui/testsupport/UiTestSupport.h"

// Where the grid sits and what it holds; -1 keeps the grid's default.
struct TGridTestLayout {
  Integer FormWidth = 420;
  Integer FormHeight = 300;
  TRect Bounds{0, 0, 400, 250};
  Integer ColCount = -1;
  Integer RowCount = -1;
  Integer ColWidth = -1;
  Integer RowHeight = -1;
};

template <class TGrid = TNeoStringGrid>
class TGridTest : public UiTest {
protected:
  // Makes the grid G as Layout says on Form, which is made first unless the test made it already
  // (to put controls on it before the grid). Nothing is shown yet.
  TGrid* MakeGrid(const TGridTestLayout& Layout) { return G = AddGrid(Layout); }
  // Makes one more grid as Layout says on Form (a partner of G, say), made like G's.
  template <class TOther = TGrid> TOther* AddGrid(const TGridTestLayout& Layout) {
    if (!Form) Form = NewForm(Layout.FormWidth, Layout.FormHeight);
    const TRect& b = Layout.Bounds;
    auto* g = Add<TOther>(Form, b.left, b.top, b.right - b.left, b.bottom - b.top);
    if (Layout.ColCount >= 0) g->SetColCount(Layout.ColCount);
    if (Layout.RowCount >= 0) g->SetRowCount(Layout.RowCount);
    if (Layout.ColWidth >= 0) g->SetDefaultColWidth(Layout.ColWidth);
    if (Layout.RowHeight >= 0) g->SetDefaultRowHeight(Layout.RowHeight);
    return g;
  }
  // Shows the form and pumps; with Focus the grid then takes the focus and the queue is pumped
  // again.
  void ShowGrid(bool Focus = false) {
    Form->Show();
    Pump();
    if (!Focus) return;
    G->SetFocus();
    Pump();
  }
  // Includes the options of Include and then excludes those of Exclude, in one SetOptions.
  void SetGridOptions(std::initializer_list<TGridOption> Include, std::initializer_list<TGridOption> Exclude = {}) {
    TGridOptions o = G->GetOptions();
    for (TGridOption i : Include) o.Include(i);
    for (TGridOption e : Exclude) o.Exclude(e);
    G->SetOptions(o);
  }

  TForm* Form = nullptr;
  TGrid* G = nullptr;
};
