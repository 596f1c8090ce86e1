// The print preview page (--print-preview): the print preview of a grid of --rows N people (1,000
// unless given), a page at a time, Previous / Next, a zoom box (50, 75, 100, 150 %), the printers
// and Print, which prints on the chosen printer (the built-in "PDF file" printer writes the file
// $ZELK_PRINTER_FILE names). The grid itself is printed, not shown: the page's commands (its
// buttons and its context menu) act on it and the preview shows their effect. Its actions next,
// prev, zoom:PERCENT and print click or choose as a person would; --report prints Page, Pages,
// Zoom, Image (the page's size in pixels), Left (the left edges of Previous, Print and the page)
// and Status.
#include <algorithm>
#include <cstdio>
#include <iterator>

#include "lib/grid/demo/DemoActions.h"
#include "lib/grid/demo/DemoPage.h"
#include "lib/grid/demo/PrintPreviewForm.h"

namespace {

class TPreviewPageForm : public TDemoPageForm {
  ZELK_CLASS(TPreviewPageForm, TDemoPageForm)
public:
  explicit TPreviewPageForm(TComponent* AOwner)
      : TDemoPageForm(AOwner,
                      {.Caption = u"NeoGrid - Print preview",
                       .Width = 720,
                       .Height = 640,
                       .Buttons = {u"Sort by column", u"Print settings", u"Look", u"Save as CSV"},
                       .MakeGrid = [](TComponent* Owner) { return MakePeopleGrid(Owner, PageRun().RowsOr(1000)); },
                       .PlaceGrid = false}) {
    Grid->SetParent(this);
    Preview = new TPrintPreview(this, Grid);
    Preview->SetParent(this);
    // The page's picture takes the right click itself: the commands' menu opens there too.
    Preview->PageImage->OnMouseUp = [this](TObject*, TMouseButton Button, TShiftState, Integer X, Integer Y) {
      if (Button == mbRight) PopupCommands(Preview->PageImage->ClientToScreen(TPoint{X, Y}));
    };
  }

  void Started() override { Preview->ShowPage(1); }

  void Report() override {
    std::printf("Page=%d Pages=%d Zoom=%d Image=%d,%d Left=%d,%d,%d Status=%s\n", Preview->GetPage(),
                Preview->GetPages(), Preview->GetZoom(), Preview->PageImage->GetWidth(),
                Preview->PageImage->GetHeight(), Preview->PrevButton->GetLeft(), Preview->PrintButton->GetLeft(),
                Preview->PageImage->GetLeft(), UTF8Encode(Preview->GetStatus()).c_str());
    std::fflush(stdout);
  }

  TActionRunner::TVerbs Verbs() override {
    return [this](TActionRunner& R, const std::vector<std::string>& Words, const std::string& Action) {
      const std::string& verb = Words[0];
      if (verb == "next" || verb == "prev" || verb == "print") {
        if (Words.size() != 1) BadAction(Action);
        R.ClickControl(verb == "next"   ? Preview->NextButton
                       : verb == "prev" ? Preview->PrevButton
                                        : Preview->PrintButton);
      } else if (verb == "zoom") {
        if (Words.size() != 2) BadAction(Action);
        ChooseZoom(R, R.Number(Words[1], Action), Action);
      } else {
        return false;
      }
      return true;
    };
  }

  TPrintPreview* Preview;

protected:
  // A command changed what is printed: the page shown is laid out again.
  void CommandDone() override { Preview->ShowPage(Preview->GetPage()); }

private:
  // Opens the zoom box and picks the percentage with the keys, as a person would.
  void ChooseZoom(TActionRunner& R, Integer Percent, const std::string& Action) {
    const auto* zooms = std::begin(TPrintPreview::Zooms);
    const auto* at = std::find(zooms, std::end(TPrintPreview::Zooms), Percent);
    if (at == std::end(TPrintPreview::Zooms)) BadAction(Action + " (zooms: 50, 75, 100, 150)");
    TComboBox* box = Preview->ZoomBox;
    R.ClickControl(box);
    const Integer steps = static_cast<Integer>(at - zooms) - box->GetItemIndex();
    for (Integer i = 0; i < std::abs(steps); ++i) R.Key(steps < 0 ? "up" : "down", Action);
    R.Key("enter", Action);
  }
};

}  // namespace

int RunPrintPreviewPage(const TDemoRun& ARun) { return RunPage<TPreviewPageForm>(ARun); }
