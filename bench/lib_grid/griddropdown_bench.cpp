// The grid dropdown against Qt's QComboBox in the same run, with the same 100,000 strings
// (pseudo-random six-letter names, in the lookup column of ours and the model of the combo).
//
//   PopupOpen: ours, ShowDropDown until the popup grid has painted (filling the grid from the
//              items, sizing, placing, showing); the combo, showPopup() until its view has
//              painted. Closing is not timed.
//   Narrow:    a two-letter prefix of an item near the end typed key by key into the open popup,
//              each key narrowing the rows down to those beginning with the typed text and
//              repainting the popup; the combo's view is a QSortFilterProxyModel over the same
//              strings whose anchored prefix filter follows each key, its open popup repainted.
//              Undoing the narrowing is not timed.
//
//   QT_QPA_PLATFORM=offscreen build/<release>/bench/bench_griddropdown_bench
#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QStringListModel>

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
#include "lib/grid/dropdown/NeoCustomGridDropDown.h"
#include "platform/ui/Forms.h"
#include "platform/win/Headless.h"
#include "platform/win/WinUser.h"

namespace {

using dropdown_bench::ItemCount;
using dropdown_bench::Names;

struct TOurs {
  TForm* Form = nullptr;
  TCustomNeoGridDropDown* Edit = nullptr;

  TOurs() {
    Form = new TForm(Application);
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(0, 0, 300, 200);
    Edit = new TCustomNeoGridDropDown(Form);
    Edit->SetParent(Form);
    Edit->SetBounds(10, 10, 200, 21);
    for (const char16_t* h : {u"Name", u"Number"}) Edit->GetColumns()->Add()->SetHeader(h);
    Edit->SetLookupMethod(NeoCustomGridDropDown::lmNarrowDown);
    Edit->GetGrid()->SetNarrowDownFromStart(true);
    Edit->BeginUpdate();
    for (int i = 0; i < ItemCount; ++i) {
      TStringList* text = Edit->GetItems()->Add()->GetText();
      text->Add(UTF8ToString(Names()[static_cast<std::size_t>(i)]));
      text->Add(IntToStr(i));
    }
    Edit->EndUpdate();
    Form->Show();
    Edit->SetFocus();
    Headless::RunUntilIdle();
  }
  ~TOurs() { delete Form; }
  void Open() {
    Edit->ShowDropDown();
    UpdateWindow(Edit->GetGrid()->GetHandle());
    Headless::RunUntilIdle();
  }
  // Esc closes the popup and ends the type-ahead.
  void Close() {
    Headless::KeyPress(VK_ESCAPE);
    Headless::RunUntilIdle();
  }
};

void BM_PopupOpen_GridDropDown(benchmark::State& State) {
  TOurs ours;
  for (auto _ : State) {
    ours.Open();
    State.PauseTiming();
    if (!ours.Edit->GetDroppedDown()) State.SkipWithError("the popup did not open");
    ours.Close();
    State.ResumeTiming();
  }
}

void BM_Narrow_GridDropDown(benchmark::State& State) {
  TOurs ours;
  const String prefix = UTF8ToString(dropdown_bench::Prefix(2));
  TNeoStringGrid* grid = ours.Edit->GetGrid();
  for (auto _ : State) {
    State.PauseTiming();
    ours.Open();
    State.ResumeTiming();
    for (Char c : prefix) {
      Headless::KeyPress(static_cast<UINT>(c - u'a' + 'A'));
      UpdateWindow(grid->GetHandle());
      Headless::RunUntilIdle();
    }
    State.PauseTiming();
    const Integer left = grid->GetRowCount() - grid->GetFixedRows();
    if (left <= 0 || left >= ItemCount / 100) State.SkipWithError("not narrowed");
    ours.Close();
    State.ResumeTiming();
  }
}

struct TQt {
  QStringListModel Model;
  QSortFilterProxyModel Proxy;
  std::unique_ptr<QComboBox> Combo;

  TQt() {
    QStringList texts;
    texts.reserve(ItemCount);
    for (const std::string& s : Names()) texts << QString::fromStdString(s);
    Model.setStringList(texts);
    Proxy.setSourceModel(&Model);
    Combo = std::make_unique<QComboBox>();
    Combo->setModel(&Proxy);
    Combo->resize(200, 21);
    Combo->show();
    QApplication::processEvents();
  }
  void Filter(const QString& Typed) {
    Proxy.setFilterRegularExpression(
        QRegularExpression("^" + QRegularExpression::escape(Typed), QRegularExpression::CaseInsensitiveOption));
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

void BM_Narrow_QComboBox(benchmark::State& State) {
  TQt qt;
  const QString prefix = QString::fromStdString(dropdown_bench::Prefix(2));
  for (auto _ : State) {
    State.PauseTiming();
    qt.Filter(QString());
    qt.Combo->showPopup();
    QApplication::processEvents();
    State.ResumeTiming();
    for (int i = 1; i <= prefix.size(); ++i) {
      qt.Filter(prefix.left(i));
      qt.Combo->view()->viewport()->repaint();
      QApplication::processEvents();
    }
    State.PauseTiming();
    const int left = qt.Proxy.rowCount();
    if (left <= 0 || left >= ItemCount / 100) State.SkipWithError("not narrowed");
    qt.Combo->hidePopup();
    QApplication::processEvents();
    State.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(BM_PopupOpen_GridDropDown)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PopupOpen_QComboBox)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Narrow_GridDropDown)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Narrow_QComboBox)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  Headless::Use();
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter({{"BM_PopupOpen_GridDropDown", "BM_PopupOpen_QComboBox", "PopupOpen"}, {"BM_Narrow_GridDropDown", "BM_Narrow_QComboBox", "Narrow"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
