// Hostile inputs of about 2 MB the grid must answer, or refuse, within 2 seconds, each timed once
// from a fresh grid as a user waits for it:
//
//   Paste:  the grid's PasteText of 2,000,000 line ends, and of 200,000 lines of two fields (10
//           characters a line, 2 MB), into a grid of one cell; next to it the grid's own CSV reader
//           (LoadFromCSVStream) of the same text, and the machine's limit: the text split into
//           rows of fields held in vectors, without a grid.
//   XML:    LoadFromXML of a 2 MB file whose one element holds 200,000 attributes (refused), and
//           of a 2 MB file of records of 1,024 attributes each, the most an element may hold
//           (loaded); next to them the machine's limit: one pass over the bytes counting '='.
//
//   build/release/bench/bench_neogrid_hostile_input_bench
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/XMLDOM.h"
#include "platform/win/Headless.h"

namespace {

// 0: 2,000,000 line ends; 1: 200,000 lines "R123456\tC\r\n" (the first 9 characters vary).
String PasteInput(int Kind) {
  if (Kind == 0) return String(2000000, u'\n');
  String text;
  text.reserve(2200000);
  for (int i = 0; i < 200000; ++i) text += u"R" + IntToStr(100000 + i) + u"\tC\r\n";
  return text;
}

const char* PasteName(int Kind) { return Kind == 0 ? "2,000,000 line ends" : "200,000 lines"; }

std::unique_ptr<TNeoStringGrid> NewGrid() {
  auto grid = std::make_unique<TNeoStringGrid>(nullptr);
  grid->SetFixedCols(0);
  grid->SetFixedRows(0);
  grid->SetColCount(1);
  grid->SetRowCount(1);
  TGridOptions o = grid->GetOptions();
  o.Include(goEditing);
  grid->SetOptions(o);
  return grid;
}

void BM_PasteText(benchmark::State& State) {
  const int kind = static_cast<int>(State.range(0));
  const String text = PasteInput(kind);
  for (auto _ : State) {
    State.PauseTiming();
    auto grid = NewGrid();
    State.ResumeTiming();
    Integer cols = 0, rows = 0;
    grid->PasteText(0, 0, text, cols, rows);
    State.PauseTiming();
    const Integer expected = kind == 0 ? 2000000 : 200000;
    if (grid->GetRowCount() != expected || (kind == 1 && grid->GetCells(0, expected - 1) != u"R299999"))
      State.SkipWithError("pasted wrong");
    grid.reset();
    State.ResumeTiming();
  }
  State.SetLabel(PasteName(kind));
}

// The grid's CSV reader of the same text (TAB as the delimiter), from a UTF-8 stream.
void BM_LoadFromCSVStream(benchmark::State& State) {
  const int kind = static_cast<int>(State.range(0));
  const std::string bytes = UTF8Encode(PasteInput(kind));
  for (auto _ : State) {
    State.PauseTiming();
    auto grid = NewGrid();
    grid->SetDelimiter(u'\t');
    TMemoryStream stream;
    const TBytes bom = TEncoding::UTF8()->GetPreamble();
    stream.WriteBuffer(bom.data(), static_cast<Int64>(bom.size()));
    stream.WriteBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
    stream.SetPosition(0);
    State.ResumeTiming();
    grid->LoadFromCSVStream(&stream, 0, 0);
    State.PauseTiming();
    grid.reset();
    State.ResumeTiming();
  }
  State.SetLabel(PasteName(kind));
}

// The machine's limit: rows of fields split at TAB and line ends into vectors.
void BM_SplitIntoVectors(benchmark::State& State) {
  const int kind = static_cast<int>(State.range(0));
  const String text = PasteInput(kind);
  for (auto _ : State) {
    std::vector<std::vector<String>> rows(1);
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
      const Char c = i < text.size() ? text[i] : u'\n';
      if (c != u'\t' && c != u'\r' && c != u'\n') continue;
      rows.back().emplace_back(text, start, i - start);
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      if (c != u'\t') rows.emplace_back();
      start = i + 1;
    }
    benchmark::DoNotOptimize(rows.data());
  }
  State.SetLabel(PasteName(kind));
}

std::filesystem::path XMLFile(int Kind) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / (Kind == 0 ? "neogrid_bench_crowded.xml" : "neogrid_bench_wide.xml");
  std::ofstream out(path, std::ios::binary);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<list>\n";
  if (Kind == 0) {
    out << "<rec";
    for (int i = 0; i < 200000; ++i) out << " a" << i << "=\"\"";
    out << "/>\n";
  } else {
    std::size_t written = 0;
    while (written < 2000000) {
      std::string rec = "<rec";
      for (int i = 0; i < 1024; ++i) rec += " a" + std::to_string(i) + "=\"v\"";
      rec += "/>\n";
      out << rec;
      written += rec.size();
    }
  }
  out << "</list>\n";
  return path;
}

const char* XMLName(int Kind) { return Kind == 0 ? "one element of 200,000 attributes" : "elements of 1,024 attributes"; }

void BM_LoadFromXML(benchmark::State& State) {
  const int kind = static_cast<int>(State.range(0));
  const std::filesystem::path path = XMLFile(kind);
  for (auto _ : State) {
    State.PauseTiming();
    auto grid = NewGrid();
    State.ResumeTiming();
    bool refused = false;
    try {
      grid->LoadFromXML(UTF8ToString(path.string()), false, false);
    } catch (const Exception&) {
      refused = true;
    }
    State.PauseTiming();
    if (refused != (kind == 0) || (kind == 1 && grid->GetColCount() != 1024)) State.SkipWithError("loaded wrong");
    grid.reset();
    State.ResumeTiming();
  }
  std::filesystem::remove(path);
  State.SetLabel(XMLName(kind));
}

// The machine's limit: the file read and its '=' counted.
void BM_CountAttributes(benchmark::State& State) {
  const int kind = static_cast<int>(State.range(0));
  const std::filesystem::path path = XMLFile(kind);
  for (auto _ : State) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t n = 0;
    for (char c : bytes) n += c == '=';
    benchmark::DoNotOptimize(n);
  }
  std::filesystem::remove(path);
  State.SetLabel(XMLName(kind));
}

}  // namespace

BENCHMARK(BM_PasteText)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LoadFromCSVStream)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SplitIntoVectors)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LoadFromXML)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CountAttributes)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
  Headless::Use();
  RegisterXMLDOMClass();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
