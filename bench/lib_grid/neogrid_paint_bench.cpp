// One full repaint of a 1,000 x 700 viewport of plain text cells, the grid against QTableView in
// the same run.
//
//   Viewport/TNeoStringGrid: 10,000 rows x 9 columns of 9-character texts under the XP look, a
//     fixed header row and column, banded rows, every cell with a bottom and right border from
//     OnGetCellBorder, and the sort indicator in the header of column 2; the whole client area
//     invalidated and painted synchronously, paging down a page per iteration.
//   Viewport/QTableView: the same texts in a lean model, both headers shown, alternating row
//     colours, the grid, the sort indicator on column 2 (sorting itself off), paged and repainted
//     the same way on Qt's offscreen platform.
//
// The ratio is grid / Qt.
//
//   taskset -c 2,3 build/release/bench/bench_neogrid_paint_bench
#include "bench/lib_grid/GridBenchView.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QVector>

#include <cstdlib>

#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/core/NeoSortSettings.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "platform/ui/Forms.h"
#include "platform/win/Headless.h"
#include "platform/win/WinUser.h"

namespace {

constexpr int Rows = 10000, Cols = 9;
constexpr int ViewWidth = 1000, ViewHeight = 700, RowHeight = 22, ColWidth = 110, SortColumn = 2;


void BM_Viewport_TNeoStringGrid(benchmark::State& State) {
  TNeoStringGrid* grid = gridbench::NewViewGrid(ViewWidth, ViewHeight);
  TForm* form = static_cast<TForm*>(grid->GetOwner());
  grid->SetLook(glXP);
  grid->SetColCount(Cols);
  grid->SetRowCount(Rows);
  grid->SetDefaultRowHeight(RowHeight);
  grid->SetDefaultColWidth(ColWidth);
  char16_t buf[9];
  for (int r = 0; r < Rows; ++r)
    for (int c = 0; c < Cols; ++c) {
      gridbench::CellText(r, c, Cols, buf);
      grid->SetCells(c, r, String(buf, 9));
    }
  TBands* bands = grid->GetBands();
  bands->SetPrimaryColor(0xF0E0D0);
  bands->SetSecondaryColor(0xFFFFFF);
  bands->SetActive(true);
  grid->OnGetCellBorder = [](TObject*, Integer, Integer, TPen* Pen, TCellBorders& Borders) {
    Pen->SetColor(0xC0C0C0);
    Pen->SetWidth(1);
    Borders = TCellBorders{cbRight, cbBottom};
  };
  TSortSettings* sort = grid->GetSortSettings();
  sort->SetColumn(SortColumn);
  sort->SetShow(true);
  form->Show();
  Headless::RunUntilIdle();
  HWND h = grid->GetHandle();
  const Integer page = grid->GetVisibleRowCount();
  Integer top = 1;
  for (auto _ : State) {
    top = top + page >= Rows - page ? 1 : top + page;
    grid->SetTopRow(top);
    InvalidateRect(h, nullptr, FALSE);
    UpdateWindow(h);
  }
  delete form;
}

class TTextModel : public QAbstractTableModel {
public:
  TTextModel() : FTexts(Rows * Cols) {
    char16_t buf[9];
    for (int r = 0; r < Rows; ++r)
      for (int c = 0; c < Cols; ++c) {
        gridbench::CellText(r, c, Cols, buf);
        FTexts[r * Cols + c] = QString(reinterpret_cast<const QChar*>(buf), 9);
      }
  }
  int rowCount(const QModelIndex& = QModelIndex()) const override { return Rows; }
  int columnCount(const QModelIndex& = QModelIndex()) const override { return Cols; }
  QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override {
    if (Role != Qt::DisplayRole) return QVariant();
    return FTexts[Index.row() * Cols + Index.column()];
  }

private:
  QVector<QString> FTexts;
};

void BM_Viewport_QTableView(benchmark::State& State) {
  TTextModel model;
  QTableView view;
  view.setModel(&model);
  view.setAlternatingRowColors(true);
  view.setShowGrid(true);
  view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view.verticalHeader()->setDefaultSectionSize(RowHeight);
  view.horizontalHeader()->setDefaultSectionSize(ColWidth);
  view.horizontalHeader()->setSortIndicatorShown(true);
  view.horizontalHeader()->setSortIndicator(SortColumn, Qt::AscendingOrder);
  view.resize(ViewWidth, ViewHeight);
  view.show();
  QApplication::processEvents();
  QScrollBar* bar = view.verticalScrollBar();
  const int page = ViewHeight / RowHeight;
  int top = 0;
  for (auto _ : State) {
    top = top + page >= Rows - page ? 0 : top + page;
    bar->setValue(top);
    view.viewport()->repaint();
    view.horizontalHeader()->viewport()->repaint();
    view.verticalHeader()->viewport()->repaint();
  }
}

}  // namespace

BENCHMARK(BM_Viewport_TNeoStringGrid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Viewport_QTableView)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return gridbench::RunWithQt(argc, argv); }
