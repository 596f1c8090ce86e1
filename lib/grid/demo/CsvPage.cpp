// The CSV page (--load-csv FILE [--delimiter C], --save-csv FILE, --dump-cells) works without a
// window: a grid reads the CSV file (the delimiter guessed unless given; "tab" names TAB), prints
// its cells (--dump-cells: a line per row, cells apart by TAB, with TAB, CR, LF and backslash as
// \t, \r, \n, \\) and writes them as CSV (UTF-8 with its byte-order mark).
#include <cstdio>

#include "lib/grid/demo/DemoActions.h"
#include "lib/grid/demo/DemoPage.h"
#include "platform/rtl/ScopeGuard.h"

// 1 with the error when loading or saving fails.
int RunCsvPage(const TDemoRun& ARun) {
  if (ARun.Delimiter.size() > 1 && ARun.Delimiter != "tab") {
    std::fprintf(stderr, "neogrid_demo: --delimiter takes one character or \"tab\", not \"%s\"\n",
                 ARun.Delimiter.c_str());
    return 2;
  }
  TForm* form = nullptr;
  Application->CreateForm(form);
  const auto freeForm = ScopeExit([&] { delete form; });
  auto* grid = new TNeoStringGrid(form);
  grid->SetParent(form);
  // One cell and none fixed: the file decides the counts.
  grid->SetFixedRows(0);
  grid->SetFixedCols(0);
  grid->SetColCount(1);
  grid->SetRowCount(1);
  try {
    if (!ARun.LoadCsv.empty()) {
      if (!ARun.Delimiter.empty())
        grid->SetDelimiter(ARun.Delimiter == "tab" ? u'\t' : static_cast<Char>(ARun.Delimiter[0]));
      grid->LoadFromCSV(UTF8ToString(ARun.LoadCsv));
    }
    if (ARun.DumpCells) DumpCells(grid, stdout);
    if (!ARun.SaveCsv.empty()) grid->SaveToCSV(UTF8ToString(ARun.SaveCsv), true);
  } catch (const Exception& e) {
    std::fprintf(stderr, "neogrid_demo: %s\n", UTF8Encode(e.Message).c_str());
    return 1;
  }
  return 0;
}
