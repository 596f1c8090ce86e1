// The filter page (--filter): a search box over a grid of --rows N rows (Nr, Word, Amount): each
// change of the box narrows the rows down to those whose Word holds the typed text, one filter
// level per typed character and one undone per deleted one. The header's filter buttons open the
// column's value list (or, after the action checklist, a check list). Its actions type into the
// box (key:NAME, key:backspace deletes); --report prints, after each change of the box and at the
// end, Shown (the rows left), Hidden (the rows taken away), Filter (the condition in force), List
// (1 while a list is open) and Items (its entries).
#include <cstdio>

#include "lib/grid/data/NeoFilter.h"
#include "lib/grid/data/NeoFilterDropDown.h"
#include "lib/grid/demo/DemoActions.h"
#include "lib/grid/demo/DemoData.h"
#include "lib/grid/demo/DemoPage.h"

namespace {

class TFilterDemoForm : public TDemoPageForm {
  ZELK_CLASS(TFilterDemoForm, TDemoPageForm)
public:
  explicit TFilterDemoForm(TComponent* AOwner)
      : TDemoPageForm(AOwner, {.Caption = u"NeoGrid - Filter",
                               .Buttons = {u"Filter lists", u"Filter check lists",
                                           u"Filter edit row", u"Show hidden", u"Save as CSV"}}) {
    const Integer rows = PageRun().Rows;
    Reporting = PageRun().Report;
    Search = new TEdit(this);
    Search->SetParent(this);
    Search->SetAlign(alTop);
    SetColumns({{u"Nr", 80}, {u"Word", 240}, {u"Amount", 120}}, rows);
    FillWordRows(*Grid, rows);
    Grid->SetFilterDropDownAuto(true);
    Search->OnChange = [this](TObject*) {
      Grid->NarrowDown(Search->GetText(), 1);
      if (Reporting) Report();
    };
  }

  // One line: Shown (the rows left), Hidden (the rows taken away), Filter (the condition).
  void Started() override { Search->SetFocus(); }

  void Report() override {
    const TFilter* filter = Grid->GetFilter();
    const bool check = Grid->GetFilterDropDownCheck();
    TCustomListBox* list = check ? static_cast<TCustomListBox*>(Grid->GetFilterCheckList())
                                 : Grid->GetFilterDropList();
    const bool open =
        check ? Grid->GetFilterCheckList()->Dropped() : Grid->GetFilterDropList()->Dropped();
    std::printf("Shown=%d Hidden=%d Filter=%s List=%d Items=%d\n",
                Grid->GetRowCount() - Grid->GetFixedRows(), Grid->NumHiddenRows(),
                filter->GetCount() ? UTF8Encode(filter->GetItems(0)->GetCondition()).c_str() : "",
                open ? 1 : 0, list->GetCount());
    std::fflush(stdout);
  }

  TEdit* Search;
  bool Reporting = false;
};

}  // namespace

int RunFilterPage(const TDemoRun& ARun) { return RunPage<TFilterDemoForm>(ARun); }
TDemoPageForm* StartFilterPage() { return StartPage<TFilterDemoForm>(); }
