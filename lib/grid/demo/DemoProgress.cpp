#include "lib/grid/demo/DemoProgress.h"

#include <algorithm>
#include <climits>

#include "lib/grid/demo/DemoPage.h"
#include "platform/rtl/Math.h"
#include "platform/win/WinUser.h"

namespace {

// Part of Whole in whole percent (halves to even), 0 for an empty whole.
Integer PercentOf(Int64 Part, Int64 Whole) {
  if (Whole <= 0) return 0;
  return static_cast<Integer>(std::clamp<Int64>(Round(static_cast<Double>(Part) * 100 / static_cast<Double>(Whole)), 0, 100));
}

String PercentText(Integer Percent) { return IntToStr(Percent) + u"%"; }

constexpr Integer BoxWidth = 300, BoxHeight = 48;

}  // namespace

TCommandProgress::TCommandProgress(TForm& Form, TNeoStringGrid& Grid, const String& Command, bool Log)
    : FForm(Form), FGrid(Grid), FCommand(Command), FCaption(Form.GetCaption()), FLog(Log),
      FOldFileProgress(Grid.OnFileProgress), FOldPrintStart(Grid.OnPrintStart), FOldPrintPage(Grid.OnPrintPage),
      FOldPrintNewPage(Grid.OnPrintNewPage) {
  Grid.OnFileProgress = [this](TObject* Sender, SmallInt Progress) {
    if (FOldFileProgress) FOldFileProgress(Sender, Progress);
    Step(Progress, PercentText(Progress));
  };
  // The counting run visits every row before the pages are drawn; the drawing run draws them.
  Grid.OnPrintNewPage = [this](TObject* Sender, Integer ARow, bool& NewPage) {
    if (FOldPrintNewPage) FOldPrintNewPage(Sender, ARow, NewPage);
    if (!FCounted) {
      const Integer percent = PercentOf(ARow, FGrid.GetRowCount());
      Step(percent, u"counting the pages " + PercentText(percent));
    }
  };
  Grid.OnPrintStart = [this](TObject* Sender, Integer NrOfPages, Integer& FromPage, Integer& ToPage) {
    if (FOldPrintStart) FOldPrintStart(Sender, NrOfPages, FromPage, ToPage);
    FCounted = true;
    FShown = -1;
    // Without a count (the grid's FastPrint) there is no whole to take a part of.
    FLastPage = ToPage == INT_MAX ? 0 : ToPage;
  };
  Grid.OnPrintPage = [this](TObject* Sender, TCanvas* Canvas, Integer PageNr, Integer PageXSize, Integer PageYSize) {
    if (FOldPrintPage) FOldPrintPage(Sender, Canvas, PageNr, PageXSize, PageYSize);
    FCounted = true;
    if (FLastPage > 0)
      Step(PercentOf(PageNr, FLastPage), u"page " + IntToStr(PageNr) + u" of " + IntToStr(FLastPage));
  };
}

TCommandProgress::~TCommandProgress() {
  FGrid.OnFileProgress = FOldFileProgress;
  FGrid.OnPrintStart = FOldPrintStart;
  FGrid.OnPrintPage = FOldPrintPage;
  FGrid.OnPrintNewPage = FOldPrintNewPage;
  if (FShown < 0 && FDisabled.empty() && !FDisabledAll) return;
  FBox.reset();
  if (FForm.GetCaption() != FCaption) FForm.SetCaption(FCaption);
  for (HWND h : FDisabled)
    if (IsWindow(h)) EnableWindow(h, TRUE);
  if (FFocus && IsWindow(FFocus) && IsWindowVisible(FFocus) && IsWindowEnabled(FFocus)) SetFocus(FFocus);
}

void TCommandProgress::Step(Integer Percent, const String& Text) {
  if (Percent == FShown) return;
  FShown = Percent;
  Show(Text);
}

// The caption shows the command and how far it has come; the windows are painted, and whatever
// else waits in the queue is handled, the windows taking no input meanwhile.
void TCommandProgress::Show(const String& Text) {
  if (!FDisabledAll) DisableWindows();
  const String caption = FCaption + u" - " + FCommand + u": " + Text;
  FForm.SetCaption(caption);
  if (!FBox) {
    FBox = std::make_unique<TPanel>(nullptr);
    FBox->SetParent(&FForm);
    FBox->SetBounds((FForm.GetClientWidth() - BoxWidth) / 2, (FForm.GetClientHeight() - BoxHeight) / 2, BoxWidth,
                    BoxHeight);
    FBox->BringToFront();
  }
  FBox->SetCaption(FCommand + u": " + Text);
  if (FLog) PrintLine(u"Progress=" + caption);
  Application->ProcessMessages();
}

// Every shown window of the program that takes input, as a modal form takes it away from them.
void TCommandProgress::DisableWindows() {
  FDisabledAll = true;
  FFocus = GetFocus();
  for (Integer i = 0; i < Screen->GetFormCount(); ++i) {
    TCustomForm* form = Screen->GetForms(i);
    if (!form->HandleAllocated() || form->GetParent()) continue;
    const HWND h = form->GetHandle();
    if (!IsWindowVisible(h) || !IsWindowEnabled(h)) continue;
    EnableWindow(h, FALSE);
    FDisabled.push_back(h);
  }
}
