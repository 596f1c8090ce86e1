#pragma once
// What the grid benchmarks against a Qt view share: the grid filling a borderless form of the
// view's size, the cell texts, and the program's start on Qt's offscreen platform beside the
// headless window system.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/RatioReporter.h"

#include "lib/grid/core/NeoStringGrid.h"
#include "platform/ui/Forms.h"
#include "platform/win/Headless.h"

namespace gridbench {

// A borderless grid (of class TGrid) over the whole of a borderless form of Width x Height;
// neither is shown yet.
template <class TGrid = TNeoStringGrid>
TGrid* NewViewGrid(int Width, int Height) {
  auto* form = new TForm(Application);
  form->SetBorderStyle(bsNone);
  form->SetBounds(0, 0, Width, Height);
  auto* grid = new TGrid(form);
  grid->SetParent(form);
  grid->SetBorderStyle(bsNone);
  grid->SetBounds(0, 0, Width, Height);
  return grid;
}

// The nine characters of a cell's text: "C" and the eight digits of Row x Columns + Col.
inline void CellText(int Row, int Col, int Columns, char16_t* Out) {
  unsigned v = static_cast<unsigned>(Row) * static_cast<unsigned>(Columns) + static_cast<unsigned>(Col);
  Out[0] = u'C';
  for (int i = 8; i >= 1; --i) {
    Out[i] = static_cast<char16_t>(u'0' + v % 10);
    v /= 10;
  }
}

// Pages View (its model and delegate set) from top to bottom, wrapping round, one viewport repaint
// per page: headers hidden, rows of RowHeight, columns of ColWidth, Width x Height on screen.
inline void PageQtView(benchmark::State& State, QTableView& View, int Rows, int RowHeight, int ColWidth, int Width,
                       int Height) {
  View.horizontalHeader()->hide();
  View.verticalHeader()->hide();
  View.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  View.verticalHeader()->setDefaultSectionSize(RowHeight);
  View.horizontalHeader()->setDefaultSectionSize(ColWidth);
  View.resize(Width, Height);
  View.show();
  QApplication::processEvents();
  QScrollBar* bar = View.verticalScrollBar();
  int page = Height / RowHeight, top = 0;
  for (auto _ : State) {
    top = top + page >= Rows - page ? 0 : top + page;
    bar->setValue(top);
    View.viewport()->repaint();
  }
}

// Runs the registered benchmarks with a Qt application on the offscreen platform.
inline int RunWithQt(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  Headless::Use();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// RunWithQt with 5 repetitions and the sides interleaved in random order unless the command line
// says otherwise, the report ending with the ratios of the medians of each pair.
inline int RunWithQtRatios(int argc, char** argv, std::vector<TRatioPair> Pairs) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  Headless::Use();
  return RunWithRatios(argc, argv, std::move(Pairs));
}

}  // namespace gridbench
