// The sort page (--sort): a grid of --rows N rows (Nr, Word, Amount, Date) whose header sorts: a
// click on a header sorts by that column, again the other way; the line under the grid tells the
// column, the direction and the milliseconds the sort took. --report prints SortColumn, Direction,
// the first five texts of the sorted column (of Nr when none) and the line under the grid.
#include <algorithm>
#include <cstdio>

#include "lib/grid/core/NeoSortSettings.h"
#include "lib/grid/demo/DemoActions.h"
#include "lib/grid/demo/DemoData.h"
#include "lib/grid/demo/DemoPage.h"

namespace {

class TSortDemoForm : public TDemoPageForm {
  ZELK_CLASS(TSortDemoForm, TDemoPageForm)
public:
  explicit TSortDemoForm(TComponent* AOwner)
      : TDemoPageForm(AOwner, {.Caption = u"NeoGrid - Sort",
                               .Width = 560,
                               .Height = 420,
                               .Buttons = {u"Sort by column", u"Add sort column", u"Move row up",
                                           u"Move row down", u"Save as CSV"}}) {
    const Integer rows = PageRun().Rows;
    Status = new TPanel(this);
    Status->SetParent(this);
    Status->SetAlign(alBottom);
    Status->SetHeight(24);
    Status->SetCaption(u"Click a header to sort");
    Grid->SetDefaultRowHeight(22);
    SetColumns({{u"Nr", 80}, {u"Word", 150}, {u"Amount", 150}, {u"Date", 150}}, rows);
    for (Integer r = 1; r <= rows; ++r) {
      const unsigned v = static_cast<unsigned>(r) * 2654435761u;
      Grid->SetCells(0, r, IntToStr(r));
      Grid->SetCells(1, r, FirstNames[v % 8] + String(u" ") + LastNames[(v >> 3) % 8]);
      Grid->SetCells(2, r,
                     IntToStr(static_cast<Integer>((v >> 6) % 100000)) + u"." +
                         IntToStr(static_cast<Integer>(v % 90) + 10));
      Grid->SetCells(3, r,
                     IntToStr(static_cast<Integer>(1 + (v >> 9) % 12)) + u"/" +
                         IntToStr(static_cast<Integer>(1 + (v >> 13) % 28)) + u"/" +
                         IntToStr(static_cast<Integer>(1990 + (v >> 18) % 30)));
    }
    TSortSettings* sort = Grid->GetSortSettings();
    sort->SetShow(true);
    // The dates are written month first: the column says so rather than leaving it to the guess.
    Grid->OnGetFormat = [](TObject*, Integer ACol, TSortStyle& AStyle, String&, String&) {
      if (ACol == 3) AStyle = ssShortDateUS;
    };
    // The sorted column's header in a blue gradient, mirrored below its middle.
    sort->SetHeaderColor(TColor(0xF7E6D5));
    sort->SetHeaderColorTo(TColor(0xF0D2B4));
    sort->SetHeaderMirrorColor(TColor(0xE8BC8E));
    sort->SetHeaderMirrorColorTo(TColor(0xF5DCC2));
    Grid->OnClickSort = [this](TObject*, Integer ACol) {
      TSortSettings* s = Grid->GetSortSettings();
      Status->SetCaption(u"Sorted by " + Grid->GetCells(ACol, 0) +
                         (s->GetDirection() == sdAscending ? u" ascending" : u" descending") +
                         u" in " + IntToStr(static_cast<Integer>(Grid->GetSortTime())) + u" ms");
    };
  }

  void Report() override {
    TSortSettings* s = Grid->GetSortSettings();
    std::printf("SortColumn=%d Direction=%s First=", s->GetColumn(),
                s->GetDirection() == sdAscending ? "up" : "down");
    for (Integer r = 1; r <= 5 && r < Grid->GetRowCount(); ++r)
      std::printf(r == 1 ? "%s" : "|%s",
                  UTF8Encode(Grid->GetCells(std::max(s->GetColumn(), 0), r)).c_str());
    std::printf(" Status=%s\n", UTF8Encode(Status->GetCaption()).c_str());
    std::fflush(stdout);
  }

  TPanel* Status;

protected:
  // A user's columns sort in the style their texts suggest, not as this page's dates.
  void UserFileOpening() override { Grid->OnGetFormat = nullptr; }
};

}  // namespace

int RunSortPage(const TDemoRun& ARun) { return RunPage<TSortDemoForm>(ARun); }
TDemoPageForm* StartSortPage() { return StartPage<TSortDemoForm>(); }
