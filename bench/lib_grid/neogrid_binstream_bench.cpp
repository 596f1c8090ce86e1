// Saving and loading 100,000 cells with their properties in the binary cell stream, the grid class
// against Qt's QDataStream writing and reading the same texts, colours and fonts, in the same run.
//
//   Save: the grid's SaveToBinStream of 10 x 10,000 cells, each with a text, a brush colour, a font
//         colour, name, height and style, into a memory stream; Qt: the cell's column and row,
//         text, two QColors and a QFont written through a QDataStream into a QByteArray. Each side
//         writes into a buffer of its own that keeps its memory from one iteration to the next
//         (filled once before timing): a new array each time would be unequal, as the C library
//         hands Qt's array warm memory it freed the iteration before while a large memory stream
//         maps fresh pages, whose first writes cost more than the writing itself on a virtual
//         machine. The benchmark fails when either buffer moves.
//   Load: the grid's LoadFromBinStream of that stream into an empty grid; Qt: the same records
//         read back through a QDataStream into a vector of cells.
//
//   QT_QPA_PLATFORM=offscreen build/release/bench/bench_neogrid_binstream_bench
//
// WriteQt and ReadQt, like the grid's SaveToBinStream and LoadFromBinStream, are functions of their
// own, so that an instruction count can be taken of each (valgrind --tool=callgrind
// --toggle-collect=<function>).
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QColor>
#include <QDataStream>
#include <QFont>
#include <QString>
#include <QVector>

#include <memory>

#include "lib/grid/core/NeoStringGrid.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/Forms.h"
#include "platform/win/Headless.h"

namespace {

constexpr int Rows = 10000, Cols = 10;

String CellText(int Row, int Col) { return u"R" + IntToStr(Row) + u"C" + IntToStr(Col); }
TColor BrushColor(int Row, int Col) { return static_cast<TColor>(0x00102030 + Row * 7 + Col); }
TColor FontColor(int Row, int Col) { return (Row + Col) % 2 ? clRed : static_cast<TColor>(0x00336699); }
const char16_t* FontName(int Row) { return Row % 2 ? u"Arial" : u"Tahoma"; }
Integer FontHeight(int Col) { return Col % 2 ? -11 : -13; }
bool Bold(int Row, int Col) { return (Row + Col) % 3 == 0; }

QString ToQt(const String& S) { return QString::fromUtf16(S.data(), static_cast<int>(S.size())); }
QColor ToQt(TColor C) { return QColor(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF); }

// The form the grids sit on: a stream stores the writing grid's window and reads the resolution
// of its canvas.
TForm* Host() {
  static TForm* form = new TForm(Application);
  return form;
}

std::unique_ptr<TNeoStringGrid> NewGrid() {
  auto grid = std::make_unique<TNeoStringGrid>(nullptr);
  grid->SetParent(Host());
  grid->SetFixedCols(0);
  grid->SetFixedRows(0);
  grid->SetColCount(Cols);
  grid->SetRowCount(Rows);
  return grid;
}

std::unique_ptr<TNeoStringGrid> FilledGrid() {
  auto grid = NewGrid();
  for (int r = 0; r < Rows; ++r)
    for (int c = 0; c < Cols; ++c) {
      grid->SetCells(c, r, CellText(r, c));
      TCellProperties* p = grid->GetCellProperties(c, r);
      p->SetBrushColor(BrushColor(r, c));
      p->SetFontColor(FontColor(r, c));
      p->SetFontName(FontName(r));
      p->SetFontSize(FontHeight(c));
      p->SetFontStyle(Bold(r, c) ? TFontStyles{fsBold} : TFontStyles{});
    }
  return grid;
}

struct TQtCell {
  quint16 Col = 0, Row = 0;
  QString Text;
  QColor Brush, FontColor;
  QFont Font;
};

QVector<TQtCell> FilledCells() {
  QVector<TQtCell> cells;
  cells.reserve(Rows * Cols);
  for (int r = 0; r < Rows; ++r)
    for (int c = 0; c < Cols; ++c) {
      TQtCell cell;
      cell.Col = static_cast<quint16>(c);
      cell.Row = static_cast<quint16>(r);
      cell.Text = ToQt(CellText(r, c));
      cell.Brush = ToQt(BrushColor(r, c));
      cell.FontColor = ToQt(FontColor(r, c));
      cell.Font = QFont(ToQt(FontName(r)), FontHeight(c) == -11 ? 8 : 10, Bold(r, c) ? QFont::Bold : QFont::Normal);
      cells.push_back(cell);
    }
  return cells;
}

// Writes the cells into Bytes from its start; an array with reserved capacity keeps its memory.
[[gnu::noinline]] void WriteQt(const QVector<TQtCell>& Cells, QByteArray& Bytes) {
  Bytes.resize(0);
  QDataStream out(&Bytes, QIODevice::WriteOnly);
  for (const TQtCell& c : Cells) out << c.Col << c.Row << c.Text << c.Brush << c.FontColor << c.Font;
}

QByteArray WriteQt(const QVector<TQtCell>& Cells) {
  QByteArray bytes;
  WriteQt(Cells, bytes);
  return bytes;
}

[[gnu::noinline]] QVector<TQtCell> ReadQt(const QByteArray& Bytes) {
  QVector<TQtCell> cells;
  cells.reserve(Rows * Cols);
  QDataStream in(Bytes);
  while (!in.atEnd()) {
    TQtCell c;
    in >> c.Col >> c.Row >> c.Text >> c.Brush >> c.FontColor >> c.Font;
    cells.push_back(c);
  }
  return cells;
}

bool LoadedRight(TNeoStringGrid& Grid) {
  const int r = Rows - 1, c = Cols - 1;
  TCellProperties* p = Grid.GetCellProperties(c, r);
  return Grid.GetCells(c, r) == CellText(r, c) && p->GetBrushColor() == BrushColor(r, c) &&
         p->GetFontName() == FontName(r) && p->GetFontSize() == FontHeight(c) &&
         p->GetFontStyle() == (Bold(r, c) ? TFontStyles{fsBold} : TFontStyles{});
}

void BM_SaveBin_TNeoStringGrid(benchmark::State& State) {
  const auto grid = FilledGrid();
  TMemoryStream stream;
  grid->SaveToBinStream(&stream);
  const void* memory = stream.GetMemory();
  for (auto _ : State) {
    stream.SetSize(0);   // keeps the stream's memory
    grid->SaveToBinStream(&stream);
  }
  if (stream.GetMemory() != memory) State.SkipWithError("the stream did not keep its memory");
  State.counters["bytes"] = static_cast<double>(stream.GetSize());
}

void BM_SaveBin_QDataStream(benchmark::State& State) {
  const QVector<TQtCell> cells = FilledCells();
  QByteArray bytes;
  WriteQt(cells, bytes);
  bytes.reserve(bytes.size());
  const char* memory = bytes.constData();
  for (auto _ : State) WriteQt(cells, bytes);
  if (bytes.constData() != memory) State.SkipWithError("the array did not keep its memory");
  State.counters["bytes"] = static_cast<double>(bytes.size());
}

void BM_LoadBin_TNeoStringGrid(benchmark::State& State) {
  TMemoryStream stream;
  FilledGrid()->SaveToBinStream(&stream);
  for (auto _ : State) {
    State.PauseTiming();   // making and freeing the grid is not reading
    auto grid = NewGrid();
    stream.SetPosition(0);
    State.ResumeTiming();
    grid->LoadFromBinStream(&stream);
    State.PauseTiming();
    if (!LoadedRight(*grid)) State.SkipWithError("the stream read back wrong");
    grid.reset();
    State.ResumeTiming();
  }
}

void BM_LoadBin_QDataStream(benchmark::State& State) {
  const QByteArray bytes = WriteQt(FilledCells());
  for (auto _ : State) {
    QVector<TQtCell> cells = ReadQt(bytes);
    State.PauseTiming();
    const TQtCell& last = cells.back();
    if (cells.size() != Rows * Cols || last.Text != ToQt(CellText(Rows - 1, Cols - 1)) ||
        last.Font.family() != ToQt(FontName(Rows - 1)))
      State.SkipWithError("the stream read back wrong");
    cells = QVector<TQtCell>();
    State.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(BM_SaveBin_TNeoStringGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveBin_QDataStream)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBin_TNeoStringGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBin_QDataStream)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  Headless::Use();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
