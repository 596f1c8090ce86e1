// The multi-column dropdown against Qt's QComboBox in the same run, with the same 100,000 strings
// (pseudo-random six-letter names, in the lookup column of ours and the model of the combo).
//
//   PopupOpen: ours, ShowDropDown until the popup grid has painted (filling the grid from the
//              items, sizing, placing, showing); the combo, showPopup() until its view has painted.
//              Closing is not timed.
//   Lookup:    a three-letter prefix of an item near the end typed key by key into the edit, each
//              key completing the text from the lookup column; the combo is editable with an
//              inline QCompleter over the same model, and gets the same key presses.
//
//   QT_QPA_PLATFORM=offscreen build/<release>/bench/bench_multicolumn_bench
#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/DropDownNames.h"
#include "bench/support/RatioReporter.h"
#include "lib/dropdown/NeoDropDownForm.h"
#include "lib/dropdown/NeoMultiColumnDropDown.h"
#include "platform/ui/Forms.h"
#include "platform/win/Headless.h"
#include "platform/win/WinUser.h"

namespace {

using dropdown_bench::ItemCount;
using dropdown_bench::Names;

struct TOurs {
  TForm* Form = nullptr;
  TNeoMultiColumnDropDown* Edit = nullptr;

  TOurs() {
    Form = new TForm(Application);
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(0, 0, 300, 200);
    Edit = new TNeoMultiColumnDropDown(Form);
    Edit->SetParent(Form);
    Edit->SetBounds(10, 10, 200, 21);
    for (const char16_t* h : {u"Name", u"Number"}) Edit->GetColumns()->Add()->SetHeader(h);
    Edit->BeginUpdate();
    for (int i = 0; i < ItemCount; ++i) {
      NeoMultiColumnDropDown::TDropDownItem* item = Edit->GetItems()->Add();
      item->GetText()->Add(UTF8ToString(Names()[static_cast<std::size_t>(i)]));
      item->GetText()->Add(IntToStr(i));
    }
    Edit->EndUpdate();
    Form->Show();
    Edit->SetFocus();
    Headless::RunUntilIdle();
  }
  ~TOurs() { delete Form; }
};

void BM_PopupOpen_MultiColumnDropDown(benchmark::State& State) {
  TOurs ours;
  for (auto _ : State) {
    ours.Edit->ShowDropDown();
    UpdateWindow(ours.Edit->GetGrid()->GetHandle());
    Headless::RunUntilIdle();
    State.PauseTiming();
    if (!ours.Edit->GetDroppedDown()) State.SkipWithError("the popup did not open");
    ours.Edit->HideDropDown(true);
    Headless::RunUntilIdle();
    State.ResumeTiming();
  }
}

void BM_Lookup_MultiColumnDropDown(benchmark::State& State) {
  TOurs ours;
  const String prefix = UTF8ToString(dropdown_bench::Prefix(3));
  for (auto _ : State) {
    State.PauseTiming();
    ours.Edit->SetText(String());
    State.ResumeTiming();
    for (Char c : prefix) {
      Headless::KeyPress(static_cast<UINT>(c - u'a' + 'A'));
      Headless::RunUntilIdle();
    }
    State.PauseTiming();
    if (ours.Edit->GetItemIndex() < 0) State.SkipWithError("nothing completed");
    State.ResumeTiming();
  }
}

struct TQt {
  QStringList Texts;
  std::unique_ptr<QComboBox> Combo;

  TQt() {
    Texts.reserve(ItemCount);
    for (const std::string& s : Names()) Texts << QString::fromStdString(s);
    Combo = std::make_unique<QComboBox>();
    Combo->addItems(Texts);
    Combo->resize(200, 21);
    Combo->show();
    QApplication::processEvents();
  }
};

void BM_PopupOpen_QComboBox(benchmark::State& State) {
  TQt qt;
  for (auto _ : State) {
    qt.Combo->showPopup();
    QApplication::processEvents();
    qt.Combo->view()->viewport()->repaint();
    State.PauseTiming();
    qt.Combo->hidePopup();
    QApplication::processEvents();
    State.ResumeTiming();
  }
}

void BM_Lookup_QComboBox(benchmark::State& State) {
  TQt qt;
  qt.Combo->setEditable(true);
  qt.Combo->setInsertPolicy(QComboBox::NoInsert);
  qt.Combo->completer()->setCompletionMode(QCompleter::InlineCompletion);
  qt.Combo->completer()->setCaseSensitivity(Qt::CaseInsensitive);
  const std::string prefix = dropdown_bench::Prefix(3);
  for (auto _ : State) {
    State.PauseTiming();
    qt.Combo->lineEdit()->clear();
    qt.Combo->lineEdit()->setFocus();
    State.ResumeTiming();
    for (char c : prefix) {
      const auto key = static_cast<Qt::Key>(Qt::Key_A + (c - 'a'));
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar(c)));
      QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(QChar(c)));
      QApplication::sendEvent(qt.Combo->lineEdit(), &press);
      QApplication::sendEvent(qt.Combo->lineEdit(), &release);
      QApplication::processEvents();
    }
    State.PauseTiming();
    if (qt.Combo->lineEdit()->text().size() <= static_cast<int>(prefix.size())) State.SkipWithError("nothing completed");
    State.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(BM_PopupOpen_MultiColumnDropDown)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PopupOpen_QComboBox)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Lookup_MultiColumnDropDown)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_Lookup_QComboBox)->Unit(benchmark::kMillisecond)->Iterations(30);

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  Headless::Use();
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter({{"BM_PopupOpen_MultiColumnDropDown", "BM_PopupOpen_QComboBox", "PopupOpen"}, {"BM_Lookup_MultiColumnDropDown", "BM_Lookup_QComboBox", "Lookup"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
