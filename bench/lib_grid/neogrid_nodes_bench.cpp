// Contracting and expanding a tree of 1,000,000 rows in 10,000 nodes of 100 rows (and of 100 and
// 1,000 nodes) (the node row and
// 99 child rows, 2 columns of texts), the contracted rows hidden (ftHide), against QTreeView over a
// QStandardItemModel of the same tree, offscreen, in the same run.
//
//   ContractExpandAll: ContractAll, ExpandAll, then the grid's viewport painted.
//   QtContractExpandAll: collapseAll, expandAll, then the view rendered into a QImage.
//   ContractEach/N, ExpandEach/N: a tree of N rows (100,000, 1,000,000, 3,000,000) in nodes of 100
//     rows, every node contracted one by one from the bottom up (as a user clicks them, or a group
//     closes), then expanded one by one from the top down; each direction timed on its own.
//   QtContractEach/N, QtExpandEach/N: QTreeView::collapse and expand of every node in the same order.
//   EachLimit/N: the same work in plain C++: each node's rows marked hidden and counted as it
//     contracts, the shown rows' list built once after all; then each node's rows marked shown again.
//   Every side checks the shown row count after the contraction (one row a node) and after the
//   expansion (every row).
//
//   QT_QPA_PLATFORM=offscreen build/release/bench/bench_neogrid_nodes_bench
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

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

// The grid of a tree of Rows rows, a node every Span rows over it and its children, shown.
TNeoStringGrid* TreeGrid(int Rows) {
  TNeoStringGrid* grid = gridbench::NewViewGrid(ViewWidth, ViewHeight);
  grid->SetColCount(Cols);
  grid->SetRowCount(Rows);
  grid->SetFixedRows(0);
  grid->SetFixedCols(0);
  grid->SetDefaultRowHeight(RowHeight);
  grid->SetFilterType(ftHide);
  for (int r = 0; r < Rows; ++r)
    for (int c = 0; c < Cols; ++c) grid->SetCells(c, r, CellText(r, c));
  for (int n = 0; n < Rows / Span; ++n) grid->AddNode(n * Span, Span);
  static_cast<TForm*>(grid->GetOwner())->Show();
  Headless::RunUntilIdle();
  return grid;
}

// The same tree in Model, shown in View with every node expanded.
void ShowQtTree(QStandardItemModel& Model, QTreeView& View, int Nodes) {
  for (int n = 0; n < Nodes; ++n) {
    const int top = n * Span;
    QList<QStandardItem*> parent{new QStandardItem(QText(top, 0)), new QStandardItem(QText(top, 1))};
    for (int r = top + 1; r < top + Span; ++r)
      parent[0]->appendRow(QList<QStandardItem*>{new QStandardItem(QText(r, 0)), new QStandardItem(QText(r, 1))});
    Model.appendRow(parent);
  }
  View.setModel(&Model);
  View.setUniformRowHeights(true);
  View.header()->hide();
  View.resize(ViewWidth, ViewHeight);
  View.expandAll();
  View.show();
  QApplication::processEvents();
}

void BM_ContractExpandAll(benchmark::State& State) {
  const int Nodes = static_cast<int>(State.range(0)), Rows = Nodes * Span;
  TNeoStringGrid* grid = TreeGrid(Rows);
  TForm* form = static_cast<TForm*>(grid->GetOwner());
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
  QTreeView view;
  ShowQtTree(model, view, Nodes);
  QImage image(ViewWidth, ViewHeight, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : State) {
    view.collapseAll();
    view.expandAll();
    view.render(&image);
  }
  State.counters["rows"] = Rows;
}

void ContractEach(TNeoStringGrid* Grid) {
  for (Integer r = Grid->GetRowCount() - 1; r >= Grid->GetFixedRows(); --r)
    if (Grid->IsNode(r) && !Grid->GetNodeState(r)) Grid->ContractNode(Grid->DisplToRealRow(r));
}

void ExpandEach(TNeoStringGrid* Grid) {
  for (Integer r = Grid->GetFixedRows(); r < Grid->GetRowCount(); ++r)
    if (Grid->IsNode(r) && Grid->GetNodeState(r)) Grid->ExpandNode(Grid->DisplToRealRow(r));
}

void CheckShown(benchmark::State& State, long long Contracted, long long Expanded) {
  const long long rows = State.range(0);
  if (Contracted != rows / Span || Expanded != rows) State.SkipWithError("the tree did not contract and expand");
}

// Contracting (Contract true) or expanding one by one, the other direction untimed.
void RunEach(benchmark::State& State, bool Contract) {
  const int rows = static_cast<int>(State.range(0));
  TNeoStringGrid* grid = TreeGrid(rows);
  long long contracted = 0, expanded = 0;
  for (auto _ : State) {
    if (!Contract) State.PauseTiming();
    ContractEach(grid);
    contracted = grid->GetRowCount();
    if (Contract) State.PauseTiming();
    else State.ResumeTiming();
    ExpandEach(grid);
    expanded = grid->GetRowCount();
    if (Contract) State.ResumeTiming();
  }
  CheckShown(State, contracted, expanded);
  delete grid->GetOwner();
}

void BM_ContractEach(benchmark::State& State) { RunEach(State, true); }
void BM_ExpandEach(benchmark::State& State) { RunEach(State, false); }

void RunQtEach(benchmark::State& State, bool Contract) {
  const int rows = static_cast<int>(State.range(0)), nodes = rows / Span;
  QStandardItemModel model(0, Cols);
  QTreeView view;
  ShowQtTree(model, view, nodes);
  // The rows the view shows: each node and, when it is expanded, its children.
  const auto shown = [&] {
    long long count = 0;
    for (int n = 0; n < nodes; ++n) count += 1 + (view.isExpanded(model.index(n, 0)) ? model.item(n)->rowCount() : 0);
    return count;
  };
  long long contracted = 0, expanded = 0;
  for (auto _ : State) {
    if (!Contract) State.PauseTiming();
    for (int n = nodes - 1; n >= 0; --n) view.collapse(model.index(n, 0));
    QApplication::processEvents();
    if (Contract) State.PauseTiming();
    contracted = shown();
    if (!Contract) State.ResumeTiming();
    for (int n = 0; n < nodes; ++n) view.expand(model.index(n, 0));
    QApplication::processEvents();
    if (!Contract) State.PauseTiming();
    expanded = shown();
    State.ResumeTiming();
  }
  CheckShown(State, contracted, expanded);
}

void BM_QtContractEach(benchmark::State& State) { RunQtEach(State, true); }
void BM_QtExpandEach(benchmark::State& State) { RunQtEach(State, false); }

// Rows that stay where they are, a hidden mark each: a node's contraction marks its children, and
// the shown rows are listed once after all of them.
void BM_EachLimit(benchmark::State& State) {
  const int rows = static_cast<int>(State.range(0));
  std::vector<String> texts(static_cast<std::size_t>(rows) * Cols);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < Cols; ++c) texts[static_cast<std::size_t>(r) * Cols + c] = CellText(r, c);
  std::vector<char> hidden(static_cast<std::size_t>(rows), 0);
  std::vector<const String*> shown;
  long long contracted = 0, expanded = 0;
  const auto list = [&] {
    shown.clear();
    for (int r = 0; r < rows; ++r)
      if (!hidden[static_cast<std::size_t>(r)]) shown.push_back(&texts[static_cast<std::size_t>(r) * Cols]);
    return static_cast<long long>(shown.size());
  };
  for (auto _ : State) {
    for (int top = rows - Span; top >= 0; top -= Span)
      for (int r = top + 1; r < top + Span; ++r) hidden[static_cast<std::size_t>(r)] = 1;
    contracted = list();
    for (int top = 0; top < rows; top += Span)
      for (int r = top + 1; r < top + Span; ++r) hidden[static_cast<std::size_t>(r)] = 0;
    expanded = list();
    benchmark::DoNotOptimize(shown.data());
  }
  CheckShown(State, contracted, expanded);
}

void EachArgs(benchmark::internal::Benchmark* B) {
  for (int64_t rows : {100000, 1000000, 3000000}) B->Arg(rows);
}

}  // namespace

// The tree of the target (10,000 nodes, 1,000,000 rows) and two smaller ones that show the growth.
BENCHMARK(BM_ContractExpandAll)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_QtContractExpandAll)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(100)->Arg(1000)->Arg(10000);

BENCHMARK(BM_ContractEach)->Apply(EachArgs)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExpandEach)->Apply(EachArgs)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_QtContractEach)->Apply(EachArgs)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_QtExpandEach)->Apply(EachArgs)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EachLimit)->Apply(EachArgs)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
  return gridbench::RunWithQtRatios(argc, argv,
                                    {{"BM_ContractExpandAll", "BM_QtContractExpandAll", "Contract and expand all vs Qt"},
                                     {"BM_ContractEach", "BM_QtContractEach", "Contract each vs Qt"},
                                     {"BM_ExpandEach", "BM_QtExpandEach", "Expand each vs Qt"},
                                     {"BM_ContractEach", "BM_EachLimit", "Contract each vs limit"},
                                     {"BM_ExpandEach", "BM_EachLimit", "Expand each vs limit"}});
}
