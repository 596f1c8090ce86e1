// The printer against Qt's PDF writer in the same run: 100 A4 pages of 60 lines of text, each
// line under a thin rule, recorded as PDF at 600 dpi. Ours goes through the printer DC (GDI
// calls on the Cairo PDF surface) into the built-in printer's file; Qt's through QPdfWriter and
// QPainter into a file of its own.
//
//   build/release/bench/bench_printer_bench
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>
#include <string>

#include "platform/rtl/System.h"
#include "platform/ui/Printers.h"
#include "platform/win/WinGdi.h"

namespace {

constexpr int Pages = 100, Lines = 60;
constexpr int Top = 300, LineStep = 110, Left = 240, Right = 4700;   // device pixels at 600 dpi

std::string LineText(int APage, int ALine) {
  return "Page " + std::to_string(APage) + ", line " + std::to_string(ALine) +
         ": the quick brown fox jumps over the lazy dog 0123456789";
}

std::string OutputFile(const char* AName) { return std::string("/tmp/zelk-printer-bench-") + AName + ".pdf"; }

void BM_PrinterPdf(benchmark::State& AState) {
  TPrinter printer;
  printer.SetFileName(UTF8ToString(OutputFile("ours")));
  for (auto _ : AState) {
    printer.BeginDoc();
    for (int page = 1; page <= Pages; ++page) {
      if (page > 1) printer.NewPage();
      TCanvas* canvas = printer.GetCanvas();
      canvas->GetFont()->SetName(u"Arial");
      canvas->GetFont()->SetSize(10);
      canvas->GetBrush()->SetStyle(bsClear);
      for (int line = 0; line < Lines; ++line) {
        const int y = Top + line * LineStep;
        canvas->TextOut(Left, y, UTF8ToString(LineText(page, line)));
        canvas->MoveTo(Left, y + LineStep - 10);
        canvas->LineTo(Right, y + LineStep - 10);
      }
    }
    printer.EndDoc();
  }
  std::remove(OutputFile("ours").c_str());
}
BENCHMARK(BM_PrinterPdf)->Unit(benchmark::kMillisecond);

void BM_QtPdfWriter(benchmark::State& AState) {
  for (auto _ : AState) {
    QPdfWriter writer(QString::fromStdString(OutputFile("qt")));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(600);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    painter.setFont(font);
    for (int page = 1; page <= Pages; ++page) {
      if (page > 1) writer.newPage();
      for (int line = 0; line < Lines; ++line) {
        const int y = Top + line * LineStep;
        painter.drawText(QPoint(Left, y + 100), QString::fromStdString(LineText(page, line)));
        painter.drawLine(Left, y + LineStep - 10, Right, y + LineStep - 10);
      }
    }
    painter.end();
  }
  std::remove(OutputFile("qt").c_str());
}
BENCHMARK(BM_QtPdfWriter)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
