// Saving a grid as a word-processor document (SaveToDOC, LibreOffice Writer driven through its
// automation objects) as the user waits for File > Save as document: the grid of the demo's
// clipboard page, a header row and 1,000 rows x 10 columns of short texts, and the same at 250 and
// 4,000 rows; no office runs, so each save starts one and quits it, as for a user of the demo.
// BM_OfficeStart is what the start and quit alone take. A new document is then written as a flat
// OpenDocument text that the office reads without a window and saves; the office's own time to
// store the table as .docx is the most of what is left and still grows faster than the rows.
//
//   build/release/bench/bench_neogrid_office_doc_bench
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "lib/grid/core/NeoStringGrid.h"
#include "platform/rtl/ComObj.h"
#include "platform/win/Headless.h"

namespace {

namespace fs = std::filesystem;

std::unique_ptr<TNeoStringGrid> ClipboardPageGrid(Integer Rows) {
  auto grid = std::make_unique<TNeoStringGrid>(nullptr);
  grid->SetFixedCols(0);
  grid->SetColCount(10);
  grid->SetRowCount(Rows + 1);
  for (Integer c = 0; c < 10; ++c) grid->SetCells(c, 0, u"Col " + IntToStr(c + 1));
  for (Integer r = 1; r <= Rows; ++r)
    for (Integer c = 0; c < 10; ++c) grid->SetCells(c, r, u"R" + IntToStr(r) + u"C" + IntToStr(c + 1));
  return grid;
}

void BM_SaveToDOC(benchmark::State& State) {
  const Integer rows = static_cast<Integer>(State.range(0));
  // A file of its own for every save.
  const fs::path dir = fs::temp_directory_path() / "neogrid-bench-doc";
  fs::create_directories(dir);
  auto grid = ClipboardPageGrid(rows);
  int saves = 0;
  fs::path file;
  for (auto _ : State) {
    file = dir / (std::to_string(rows) + "-" + std::to_string(++saves) + ".docx");
    grid->SaveToDOC(UTF8ToString(file.string()), true);
  }
  if (!fs::exists(file) || fs::file_size(file) == 0) State.SkipWithError("no document written");
  fs::remove_all(dir);
  State.SetLabel(std::to_string(rows) + " rows x 10 columns, office started by the save");
}

void BM_OfficeStart(benchmark::State& State) {
  for (auto _ : State) {
    const Variant word = CreateOleObject(u"word.application");
    OleCall(OleCall(word, u"Documents"), u"Add");
    OleCall(word, u"Quit");
  }
  State.SetLabel("office started, a document added, office quit");
}

}  // namespace

BENCHMARK(BM_SaveToDOC)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OfficeStart)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
  Headless::Use();
  RegisterOfficeServers();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
