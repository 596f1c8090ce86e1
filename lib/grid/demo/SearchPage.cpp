// The search page (--search): --rows N rows (1,000,000 unless given; Nr, Word, Amount, as the
// filter page has them) with the search footer: typing into its edit finds the first match and
// counts them all ("1 of n"), Enter steps to the next match and Ctrl+Enter to the previous one,
// wrapping at the ends; in narrow-down mode typing keeps the rows that hold the text. --report
// prints Text, Label, Row and Col.
#include <cstdio>

#include "lib/grid/data/NeoSearchPanel.h"
#include "lib/grid/demo/DemoActions.h"
#include "lib/grid/demo/DemoData.h"
#include "lib/grid/demo/DemoPage.h"

namespace {

class TSearchDemoForm : public TDemoPageForm {
  ZELK_CLASS(TSearchDemoForm, TDemoPageForm)
public:
  explicit TSearchDemoForm(TComponent* AOwner)
      : TDemoPageForm(
            AOwner, {.Caption = u"NeoGrid - Search",
                     .Buttons = {u"Search footer", u"Narrow down", u"Hide rows", u"Show hidden"}}) {
    const Integer rows = PageRun().RowsOr(1000000);
    SetColumns({{u"Nr", 80}, {u"Word", 240}, {u"Amount", 120}}, rows);
    FillWordRows(*Grid, rows);
    TSearchFooter* f = Grid->GetSearchFooter();
    f->SetFindNextCaption(u"Find &next");
    f->SetFindPrevCaption(u"Find &previous");
    f->SetHighLightCaption(u"&Highlight");
    f->SetMatchCaseCaption(u"Match case");
    f->SetHintFindNext(u"Find the next match (Enter)");
    f->SetHintFindPrev(u"Find the previous match (Ctrl+Enter)");
    f->SetHintClose(u"Close the search");
    f->SetShowResults(true);
    f->SetResultFormat(u"%d of %d");
    f->SetVisible(true);
  }

  void Started() override { Grid->GetSearchPanelControl()->GetEdit()->SetFocus(); }

  void Report() override {
    std::printf("Text=%s Label=%s Row=%d Col=%d\n", UTF8Encode(Grid->SearchPanelText()).c_str(),
                UTF8Encode(Grid->GetSearchPanelControl()->GetResultLabel()->GetCaption()).c_str(),
                Grid->GetRow(), Grid->GetCol());
    std::fflush(stdout);
  }
};

}  // namespace

int RunSearchPage(const TDemoRun& ARun) { return RunPage<TSearchDemoForm>(ARun); }
TDemoPageForm* StartSearchPage() { return StartPage<TSearchDemoForm>(); }
