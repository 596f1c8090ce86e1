// Printing a table of 10,000 rows x 10 columns into a PDF file, the grid class against Qt's
// QTextDocument holding the same table printed through a QPrinter in PDF mode, in the same run.
//
//   Grid: Print on the built-in "PDF file" printer (a header row repeated on every page, cell
//         borders, the page number at the bottom).
//   Qt:   QTextDocument::print of a document whose one table has a header row repeated on every
//         page and cell borders, on a high-resolution QPrinter writing a PDF file. The document is
//         built once, as the grid's cells are; print lays it out on the printer's pages each time.
//
//   QT_QPA_PLATFORM=offscreen build/release/bench/bench_neogrid_print_bench
//
// Qt's text table takes about a minute a print: run one side with --benchmark_filter when in a hurry.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/io/NeoPrintSettings.h"
#include "platform/ui/Printers.h"
#include "platform/win/Headless.h"

namespace {

constexpr int Rows = 10000, Cols = 10;

String CellText(int Row, int Col) {
  if (Row == 0) return u"Column " + IntToStr(Col + 1);
  return u"R" + IntToStr(Row) + u"C" + IntToStr(Col) + (Col % 3 == 0 ? u" some more text" : u"");
}

QString ToQt(const String& S) { return QString::fromUtf16(S.data(), static_cast<int>(S.size())); }

std::filesystem::path TempFile(const char* Name) { return std::filesystem::temp_directory_path() / Name; }

std::unique_ptr<TNeoStringGrid> FilledGrid() {
  auto grid = std::make_unique<TNeoStringGrid>(nullptr);
  grid->SetColCount(Cols);
  grid->SetRowCount(Rows + 1);
  grid->SetFixedCols(0);
  for (int r = 0; r <= Rows; ++r)
    for (int c = 0; c < Cols; ++c) grid->SetCells(c, r, CellText(r, c));
  TPrintSettings* print = grid->GetPrintSettings();
  print->SetRepeatFixedRows(true);
  print->SetPageNr(ppBottomCenter);
  return grid;
}

std::unique_ptr<QTextDocument> FilledDocument() {
  auto doc = std::make_unique<QTextDocument>();
  QTextCursor cursor(doc.get());
  QTextTableFormat format;
  format.setHeaderRowCount(1);
  format.setBorder(1);
  format.setCellPadding(2);
  format.setCellSpacing(0);
  QTextTable* table = cursor.insertTable(Rows + 1, Cols, format);
  for (int r = 0; r <= Rows; ++r)
    for (int c = 0; c < Cols; ++c) table->cellAt(r, c).firstCursorPosition().insertText(ToQt(CellText(r, c)));
  return doc;
}

void BM_PrintPdf_TNeoStringGrid(benchmark::State& State) {
  const auto grid = FilledGrid();
  const std::string file = TempFile("zelk_bench_grid_print.pdf").string();
  Printer()->SetPrinter(PdfFilePrinterName);
  Printer()->SetFileName(UTF8ToString(file));
  for (auto _ : State) grid->Print();
  State.counters["pages"] = grid->GetPrintNrOfPages();
}

void BM_PrintPdf_QTextDocument(benchmark::State& State) {
  const auto doc = FilledDocument();
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setOutputFileName(QString::fromStdString(TempFile("zelk_bench_qt_print.pdf").string()));
  for (auto _ : State) doc->print(&printer);
}

}  // namespace

BENCHMARK(BM_PrintPdf_TNeoStringGrid)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PrintPdf_QTextDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
  Headless::Use();
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
