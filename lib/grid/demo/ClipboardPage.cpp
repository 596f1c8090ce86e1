// The clipboard page (--clipboard): two windows side by side, "NeoGrid - Copy from", a grid of
// 1,000 x 10 cells, and "NeoGrid - Paste into", an empty grid; Ctrl+A selects all, Ctrl+C copies
// the selection, Ctrl+V pastes at the current cell, growing the grid. Its actions add source and
// target (the window the next actions go to, brought forward by a click on its caption); --report
// prints the second grid's Rows, Cols, First (its first cell below the header) and Last (its last
// cell).
#include <cstdio>

#include "lib/grid/demo/DemoActions.h"
#include "lib/grid/demo/DemoPage.h"
#include "platform/rtl/ScopeGuard.h"

namespace {

class TClipboardDemoForm : public TDemoPageForm {
  ZELK_CLASS(TClipboardDemoForm, TDemoPageForm)
public:
  TClipboardDemoForm(TComponent* AOwner, const String& ACaption, Integer ALeft, Integer ARows)
      : TDemoPageForm(AOwner, {.Caption = ACaption,
                               .Width = 560,
                               .Height = 440,
                               .Left = ALeft,
                               .Buttons = {u"Copy", u"Cut", u"Paste", u"Undo"}}) {
    Grid->SetFixedCols(0);
    Grid->SetColCount(10);
    Grid->SetRowCount(ARows + 1);
    Grid->SetDefaultColWidth(64);
    // Ctrl+A selects every cell; pasting writes cells the grid does not edit itself.
    Grid->SetOptions(Grid->GetOptions() + goRangeSelect);
    Grid->GetNavigation()->SetAllowClipboardShortCuts(true);
    Grid->GetNavigation()->SetAllowClipboardAlways(true);
    for (Integer c = 0; c < 10; ++c) Grid->SetCells(c, 0, u"Col " + IntToStr(c + 1));
  }
};

void ReportClipboard(TNeoStringGrid* G) {
  const Integer last = G->GetRowCount() - 1;
  std::printf("Rows=%d Cols=%d First=%s Last=%s\n", G->GetRowCount(), G->GetColCount(),
              UTF8Encode(G->GetCells(0, 1)).c_str(),
              UTF8Encode(G->GetCells(G->GetColCount() - 1, last)).c_str());
  std::fflush(stdout);
}

}  // namespace

int RunClipboardPage(const TDemoRun& ARun) {
  auto* source = new TClipboardDemoForm(Application, u"NeoGrid - Copy from", 20, 1000);
  auto* target = new TClipboardDemoForm(Application, u"NeoGrid - Paste into", 600, 1);
  for (Integer r = 1; r <= 1000; ++r)
    for (Integer c = 0; c < 10; ++c)
      source->Grid->SetCells(c, r, u"R" + IntToStr(r) + u"C" + IntToStr(c + 1));
  target->Show();
  source->Show();
  Application->ProcessMessages();
  const auto freeTarget = ScopeExit([&] { delete target; });
  TActionRunner runner(source->Grid, [&](TActionRunner& R, const std::vector<std::string>& Words,
                                         const std::string& Action) {
    if (Words[0] != "source" && Words[0] != "target") return false;
    if (Words.size() != 1) BadAction(Action);
    TClipboardDemoForm* form = Words[0] == "source" ? source : target;
    R.SetGrid(form->Grid);
    // Bring the window forward with a click on its caption, as a person would.
    R.ClickScreen(form->GetLeft() + 60, form->GetTop() + 8);
    return true;
  });
  return FinishPage(ARun, source, runner, [&] { ReportClipboard(target->Grid); });
}
