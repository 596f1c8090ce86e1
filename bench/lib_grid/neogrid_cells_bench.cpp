// Mixed cells against QTableView in the same run: a full 1000 x 700 view of cells of several kinds
// in a fixed pattern of columns (plain text, check box with text, progress bar, image-list
// picture, markup, text turned by 30 degrees, plain text, check box), paged down through 10,000
// rows with one full repaint per page. The peer is a QTableView whose QStyledItemDelegate draws
// the same kinds: the check indicator of the style, a style progress bar, a pixmap, rich text
// through QTextDocument and turned text through QPainter::rotate, on Qt's offscreen platform.
//
//   QT_QPA_PLATFORM=offscreen build/release/bench/bench_neogrid_cells_bench
#include "bench/lib_grid/GridBenchView.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextDocument>

#include <cstdlib>
#include <memory>

#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ImgList.h"
#include "platform/win/Headless.h"
#include "platform/win/WinUser.h"

namespace {

constexpr int Rows = 10000, Cols = 8;
// Eight columns of 125 make up exactly the 1000 of the view's width, so a page shows one column of
// each entry in Kinds.
constexpr int ViewWidth = 1000, ViewHeight = 700, RowHeight = 22, ColWidth = 125;
constexpr int Angle = 30;

// The kind of each column.
enum TKind { kText, kCheck, kProgress, kPicture, kMarkup, kRotated };
// Indexed by column and read by both sides, so a change here changes the grid and the Qt peer
// together. A list shorter than Cols would compile and leave the rest as kText, the zero value.
constexpr TKind Kinds[Cols] = {kText, kCheck, kProgress, kPicture, kMarkup, kRotated, kText, kCheck};

// The one source of texts for both sides. The progress value stays within 0 to 100: row 100 gives
// 100, row 101 starts again at 0.
QString QtText(int Row, int Col) {
  switch (Kinds[Col]) {
    case kProgress: return QString::number(Row % 101);
    case kMarkup: return QStringLiteral("<b>Row</b> %1 <i>of</i> <font color=\"#C00000\">many</font>").arg(Row);
    case kPicture: return QString();
    default: return QStringLiteral("Cell %1/%2").arg(Row).arg(Col);
  }
}

// The QString is kept in a local because utf16() points into its own buffer, which must live until
// the String is built.
String GridText(int Row, int Col) {
  const QString t = QtText(Row, Col);
  return String(reinterpret_cast<const char16_t*>(t.utf16()), static_cast<std::size_t>(t.size()));
}

// The 16 x 16 picture of the picture column: a blue square with a white bar.
void PaintGlyph(TCanvas* C) {
  // TColor holds red in its low byte, so this is red 0x20, green 0x60, blue 0xC0, the colour
  // TMixedDelegate fills its pixmap with.
  C->GetBrush()->SetColor(TColor(0xC06020));
  C->FillRect(TRect{0, 0, 16, 16});
  C->GetBrush()->SetColor(clWhite);
  // Right and bottom are exclusive: the bar is 10 wide and 2 high, as in the delegate's fillRect.
  C->FillRect(TRect{3, 7, 13, 9});
}

void BM_Page_TNeoStringGrid(benchmark::State& State) {
  TNeoStringGrid* grid = gridbench::NewViewGrid(ViewWidth, ViewHeight);
  TForm* form = static_cast<TForm*>(grid->GetOwner());
  grid->SetColCount(Cols);
  grid->SetRowCount(Rows);
  grid->SetFixedCols(0);
  grid->SetFixedRows(0);
  grid->SetDefaultRowHeight(RowHeight);
  grid->SetDefaultColWidth(ColWidth);
  grid->GetControlLook()->SetControlStyle(csClassic);
  TImageList images(nullptr);
  images.SetWidth(16);
  images.SetHeight(16);
  TBitmap glyph;
  glyph.SetPixelFormat(pf24bit);
  glyph.SetSize(16, 16);
  PaintGlyph(glyph.GetCanvas());
  // The first picture added gets index 0, which AddImageIdx names below.
  images.Add(&glyph, nullptr);
  grid->SetGridImages(&images);
  for (int r = 0; r < Rows; ++r)
    for (int c = 0; c < Cols; ++c) {
      grid->SetCells(c, r, GridText(r, c));
      switch (Kinds[c]) {
        case kCheck: grid->AddCheckBox(c, r, r % 2 == 0, false); break;
        case kProgress: grid->AddProgress(c, r, TColor(0x2E8B57), clWhite); break;
        case kPicture: grid->AddImageIdx(c, r, 0, haLeft, vaCenter); break;
        case kRotated: grid->AddRotated(c, r, Angle, GridText(r, c)); break;
        default: break;
      }
    }
  form->Show();
  Headless::RunUntilIdle();
  HWND h = grid->GetHandle();
  Integer page = grid->GetVisibleRowCount(), top = 0;
  for (auto _ : State) {
    // Wraps before a page could run past the last row. With 31 visible rows, top 9951 is the last
    // one used, since 9982 is not below 10000 - 31.
    top = top + page >= Rows - page ? 0 : top + page;
    grid->SetTopRow(top);
    InvalidateRect(h, nullptr, FALSE);
    // Paints the invalid window at once instead of leaving it to the message loop, so the repaint
    // falls inside the timed iteration.
    UpdateWindow(h);
  }
  // The image list is a local of this function, so the grid lets go of it while both still exist.
  grid->SetGridImages(nullptr);
  delete form;
}

class TMixedModel : public QAbstractTableModel {
public:
  TMixedModel() : FTexts(Rows * Cols) {
    // Texts are formatted once here, row after row (row 2, column 3 is at 2 * 8 + 3 = 19), so
    // data() only looks them up while paging.
    for (int r = 0; r < Rows; ++r)
      for (int c = 0; c < Cols; ++c) FTexts[r * Cols + c] = QtText(r, c);
  }
  int rowCount(const QModelIndex& = QModelIndex()) const override { return Rows; }
  int columnCount(const QModelIndex& = QModelIndex()) const override { return Cols; }
  QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override {
    const TKind kind = Kinds[Index.column()];
    if (Role == Qt::DisplayRole) return FTexts[Index.row() * Cols + Index.column()];
    if (Role == Qt::CheckStateRole && kind == kCheck) return Index.row() % 2 == 0 ? Qt::Checked : Qt::Unchecked;
    return QVariant();
  }
  Qt::ItemFlags flags(const QModelIndex& Index) const override {
    // The flag alone draws no box: the indicator appears only where data() answers CheckStateRole,
    // in the kCheck columns.
    return QAbstractTableModel::flags(Index) | Qt::ItemIsUserCheckable;
  }

private:
  QVector<QString> FTexts;
};

// Draws each column's kind as the grid does.
class TMixedDelegate : public QStyledItemDelegate {
public:
  TMixedDelegate() : FPixmap(16, 16) {
    FPixmap.fill(QColor(0x20, 0x60, 0xC0));
    QPainter p(&FPixmap);
    p.fillRect(3, 7, 10, 2, Qt::white);
  }
  // Kinds that the base class cannot draw are painted here and return; plain and check cells go to
  // the base class, which asks the model for text and check state.
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    const QString text = Index.data().toString();
    switch (Kinds[Index.column()]) {
      case kProgress: {
        QStyleOptionProgressBar bar;
        bar.rect = Option.rect.adjusted(2, 2, -2, -2);
        bar.minimum = 0;
        bar.maximum = 100;
        bar.progress = text.toInt();
        bar.text = text + QStringLiteral("%");
        bar.textVisible = true;
        QApplication::style()->drawControl(QStyle::CE_ProgressBar, &bar, Painter);
        return;
      }
      case kPicture:
        Painter->drawPixmap(Option.rect.left() + 1, Option.rect.top() + (Option.rect.height() - 16) / 2, FPixmap);
        return;
      case kMarkup: {
        // Built and parsed anew for each markup cell painted, so that cost is part of the page's
        // time.
        QTextDocument doc;
        doc.setDefaultFont(Option.font);
        doc.setHtml(text);
        Painter->save();
        Painter->translate(Option.rect.topLeft());
        doc.drawContents(Painter, QRectF(0, 0, Option.rect.width(), Option.rect.height()));
        Painter->restore();
        return;
      }
      case kRotated:
        Painter->save();
        // Turned text leaves its cell: 60 pixels of text at 30 degrees rise 30, more than the
        // row's 22. The clip keeps it off the neighbours, and restore() lifts it for the next
        // cell.
        Painter->setClipRect(Option.rect);
        Painter->translate(Option.rect.left() + 2, Option.rect.bottom() - 2);
        // QPainter turns clockwise for positive angles, so the minus makes the text rise to the
        // right from the bottom left corner.
        Painter->rotate(-Angle);
        Painter->drawText(0, 0, text);
        Painter->restore();
        return;
      default:
        QStyledItemDelegate::paint(Painter, Option, Index);
        return;
    }
  }

private:
  QPixmap FPixmap;
};

void BM_Page_QTableView(benchmark::State& State) {
  TMixedModel model;
  TMixedDelegate delegate;
  // Declared last and so destroyed first: the view owns neither the model nor the delegate, and
  // both must outlive it.
  QTableView view;
  view.setModel(&model);
  view.setItemDelegate(&delegate);
  gridbench::PageQtView(State, view, Rows, RowHeight, ColWidth, ViewWidth, ViewHeight);
}

}  // namespace

BENCHMARK(BM_Page_TNeoStringGrid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Page_QTableView)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return gridbench::RunWithQt(argc, argv); }
