// Editing cells as a user does, the grid class against QTableView in the same run.
//
//   Edit: on a grid of Arg rows x 2 columns of texts, 1,000 cells near the end edited in turn: the
//         cell made current, the editor opened with F2, five characters typed and Enter pressed,
//         the messages pumped until idle; QTableView with its default delegate over a
//         QStandardItemModel of the same texts: the index made current, edit(), the same keys sent
//         to the editor and the events processed (the closed editor deleted). Arg 1,000 against 1,000,000 shows what the size
//         of the grid costs an edit.
//
//   QT_QPA_PLATFORM=offscreen build/release/bench/bench_neogrid_edit_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>

#include <cstdlib>

#include "lib/grid/core/NeoStringGrid.h"
#include "platform/ui/Forms.h"
#include "platform/win/Headless.h"
#include "platform/win/WinUser.h"

namespace {

constexpr int Cols = 2, Edited = 1000, EditCol = 1;
const char16_t* const Typed = u"abcde";

String CellText(int Row, int Col) { return u"R" + IntToStr(Row) + u"C" + IntToStr(Col); }

// The row of the I-th edit of a round: one of the last Edited rows.
int EditRow(int Rows, std::int64_t I) { return Rows - Edited + static_cast<int>(I % Edited); }

void BM_Edit_TNeoStringGrid(benchmark::State& State) {
  const int rows = static_cast<int>(State.range(0));
  auto* form = new TForm(Application);
  form->SetBounds(0, 0, 640, 480);
  auto* grid = new TNeoStringGrid(form);
  grid->SetParent(form);
  grid->SetBounds(0, 0, 600, 440);
  grid->SetColCount(Cols);
  grid->SetRowCount(rows);
  grid->SetFixedCols(0);
  grid->SetFixedRows(0);
  TGridOptions options = grid->GetOptions();
  options.Include(goEditing);
  grid->SetOptions(options);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < Cols; ++c) grid->SetCells(c, r, CellText(r, c));
  form->Show();
  grid->SetFocus();
  Headless::RunUntilIdle();
  std::int64_t i = 0;
  for (auto _ : State) {
    grid->FocusCell(EditCol, EditRow(rows, i++));
    Headless::KeyPress(VK_F2);
    Headless::TypeText(Typed);
    Headless::KeyPress(VK_RETURN);
    Headless::RunUntilIdle();
  }
  const String last = grid->GetCells(EditCol, EditRow(rows, i - 1));
  if (grid->GetEditing() || last.size() < 5 || last.substr(last.size() - 5) != Typed)
    State.SkipWithError("the typed text did not land in the cell");
  delete form;
}

void SendKey(QWidget* To, int Key, const QString& Text) {
  QKeyEvent press(QEvent::KeyPress, Key, Qt::NoModifier, Text);
  QApplication::sendEvent(To, &press);
  QKeyEvent release(QEvent::KeyRelease, Key, Qt::NoModifier, Text);
  QApplication::sendEvent(To, &release);
}

void BM_Edit_QTableView(benchmark::State& State) {
  const int rows = static_cast<int>(State.range(0));
  QStandardItemModel model(rows, Cols);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < Cols; ++c) {
      const String text = CellText(r, c);
      model.setItem(r, c, new QStandardItem(QString::fromUtf16(text.data(), static_cast<int>(text.size()))));
    }
  QTableView view;
  view.setModel(&model);
  view.resize(600, 440);
  view.show();
  view.activateWindow();
  QApplication::processEvents();
  std::int64_t i = 0;
  for (auto _ : State) {
    const QModelIndex index = model.index(EditRow(rows, i++), EditCol);
    view.setCurrentIndex(index);
    view.edit(index);
    auto* editor = view.viewport()->findChild<QLineEdit*>();
    if (!editor) {
      State.SkipWithError("QTableView opened no editor");
      break;
    }
    for (const char16_t* c = Typed; *c; ++c) SendKey(editor, Qt::Key_A + (*c - u'a'), QString(QChar(*c)));
    SendKey(editor, Qt::Key_Return, QString());
    QApplication::processEvents();
    // The closed editor is deleted later, which a loop of its own would do at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  const QString last = model.item(EditRow(rows, i - 1), EditCol)->text();
  if (!last.endsWith(QString::fromUtf16(Typed))) State.SkipWithError("the typed text did not land in the model");
}

}  // namespace

BENCHMARK(BM_Edit_TNeoStringGrid)->Arg(1000)->Arg(1000000)->Iterations(Edited)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Edit_QTableView)->Arg(1000)->Arg(1000000)->Iterations(Edited)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  Headless::Use();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
