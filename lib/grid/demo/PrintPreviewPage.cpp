// The print preview page (--print-preview): the print preview of a grid of --rows N people (1,000
// unless given), a page at a time, Previous / Next, a zoom box (50, 75, 100, 150 %), the printers
// and Print, which prints on the chosen printer (the built-in "PDF file" printer writes the file
// $ZELK_PRINTER_FILE names). Its actions next, prev, zoom:PERCENT and print click or choose as a
// person would; --report prints Page, Pages, Zoom, Image (the page's size in pixels) and Status.
#include <algorithm>
#include <cstdio>
#include <iterator>

#include "lib/grid/demo/DemoActions.h"
#include "lib/grid/demo/DemoPage.h"
#include "lib/grid/demo/PrintPreviewForm.h"

namespace {

void ReportPreview(TPrintPreviewForm* F) {
  std::printf("Page=%d Pages=%d Zoom=%d Image=%d,%d Status=%s\n", F->GetPage(), F->GetPages(),
              F->GetZoom(), F->PageImage->GetWidth(), F->PageImage->GetHeight(),
              UTF8Encode(F->GetStatus()).c_str());
  std::fflush(stdout);
}

// Opens the zoom box and picks the percentage with the keys, as a person would.
void ChooseZoom(TActionRunner& R, TPrintPreviewForm* F, Integer Percent,
                const std::string& Action) {
  const auto* zooms = std::begin(TPrintPreviewForm::Zooms);
  const auto* at = std::find(zooms, std::end(TPrintPreviewForm::Zooms), Percent);
  if (at == std::end(TPrintPreviewForm::Zooms)) BadAction(Action + " (zooms: 50, 75, 100, 150)");
  TComboBox* box = F->ZoomBox;
  R.ClickControl(box);
  const Integer steps = static_cast<Integer>(at - zooms) - box->GetItemIndex();
  for (Integer i = 0; i < std::abs(steps); ++i) R.Key(steps < 0 ? "up" : "down", Action);
  R.Key("enter", Action);
}

}  // namespace

int RunPrintPreviewPage(const TDemoRun& ARun) {
  auto* form = new TPrintPreviewForm(Application, ARun.RowsOr(1000));
  form->Show();
  Application->ProcessMessages();
  form->ShowPage(1);
  Application->ProcessMessages();
  TActionRunner runner(form->Grid, [form](TActionRunner& R, const std::vector<std::string>& Words,
                                          const std::string& Action) {
    const std::string& verb = Words[0];
    if (verb == "next" || verb == "prev" || verb == "print") {
      if (Words.size() != 1) BadAction(Action);
      R.ClickControl(verb == "next"   ? form->NextButton
                     : verb == "prev" ? form->PrevButton
                                      : form->PrintButton);
    } else if (verb == "zoom") {
      if (Words.size() != 2) BadAction(Action);
      ChooseZoom(R, form, R.Number(Words[1], Action), Action);
    } else {
      return false;
    }
    return true;
  });
  return FinishPage(ARun, form, runner, [form] { ReportPreview(form); });
}
