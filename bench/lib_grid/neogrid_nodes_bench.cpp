// Contracting and expanding a tree of 1,000,000 rows in 10,000 nodes of 100 rows (and of 100 and
// 1,000 nodes) (the node row and
// 99 child rows, 2 columns of texts), the contracted rows hidden (ftHide), against QTreeView over a
// QStandardItemModel of the same tree, offscreen, in the same run.
//
//   ContractExpandAll: ContractAll, ExpandAll, then the grid's viewport painted.
//   QtContractExpandAll: collapseAll, expandAll, then the view rendered into a QImage.
//
//   QT_QPA_PLATFORM=offscreen build/release/bench/bench_neogrid_nodes_bench
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/lib_grid/GridBenchView.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "platform/ui/Forms.h"
#include "platform/win/Headless.h"
#include "platform/win/WinUser.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QStandardItemModel>
#include <QTreeView>

namespace {

constexpr int Span = 100, Cols = 2;
constexpr int ViewWidth = 600, ViewHeight = 500, RowHeight = 22;

String CellText(int Row, int Col) { return u"R" + IntToStr(Row) + u"C" + IntToStr(Col); }
QString QText(int Row, int Col) {
  const String t = CellText(Row, Col);
  return QString::fromUtf16(t.data(), static_cast<int>(t.size()));
}

void BM_ContractExpandAll(benchmark::State& State) {
  const int Nodes = static_cast<int>(State.range(0)), Rows = Nodes * Span;
  TNeoStringGrid* grid = gridbench::NewViewGrid(ViewWidth, ViewHeight);
  TForm* form = static_cast<TForm*>(grid->GetOwner());
  grid->SetColCount(Cols);
  grid->SetRowCount(Rows);
  grid->SetFixedRows(0);
  grid->SetFixedCols(0);
  grid->SetDefaultRowHeight(RowHeight);
  grid->SetFilterType(ftHide);
  for (int r = 0; r < Rows; ++r)
    for (int c = 0; c < Cols; ++c) grid->SetCells(c, r, CellText(r, c));
  for (int n = 0; n < Nodes; ++n) grid->AddNode(n * Span, Span);
  form->Show();
  Headless::RunUntilIdle();
  const HWND h = grid->GetHandle();
  Integer contracted = 0;
  for (auto _ : State) {
    grid->ContractAll();
    contracted = grid->GetRowCount();
    grid->ExpandAll();
    InvalidateRect(h, nullptr, FALSE);
    UpdateWindow(h);
  }
  State.counters["contracted"] = contracted;
  State.counters["rows"] = grid->GetRowCount();
  if (contracted != Nodes || grid->GetRowCount() != Rows) State.SkipWithError("the tree did not contract and expand");
  delete form;
}

void BM_QtContractExpandAll(benchmark::State& State) {
  const int Nodes = static_cast<int>(State.range(0)), Rows = Nodes * Span;
  QStandardItemModel model(0, Cols);
  for (int n = 0; n < Nodes; ++n) {
    const int top = n * Span;
    QList<QStandardItem*> parent{new QStandardItem(QText(top, 0)), new QStandardItem(QText(top, 1))};
    for (int r = top + 1; r < top + Span; ++r)
      parent[0]->appendRow(QList<QStandardItem*>{new QStandardItem(QText(r, 0)), new QStandardItem(QText(r, 1))});
    model.appendRow(parent);
  }
  QTreeView view;
  view.setModel(&model);
  view.setUniformRowHeights(true);
  view.header()->hide();
  view.resize(ViewWidth, ViewHeight);
  view.expandAll();
  view.show();
  QApplication::processEvents();
  QImage image(ViewWidth, ViewHeight, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : State) {
    view.collapseAll();
    view.expandAll();
    view.render(&image);
  }
  State.counters["rows"] = Rows;
}

}  // namespace

// The tree of the target (10,000 nodes, 1,000,000 rows) and two smaller ones that show the growth.
BENCHMARK(BM_ContractExpandAll)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_QtContractExpandAll)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(100)->Arg(1000)->Arg(10000);

int main(int argc, char** argv) { return gridbench::RunWithQt(argc, argv); }
