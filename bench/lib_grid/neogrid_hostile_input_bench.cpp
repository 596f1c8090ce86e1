// Hostile inputs of about 2 MB the grid must answer, or refuse, within 2 seconds, each timed once
// from a fresh grid as a user waits for it:
//
//   Paste:  the grid's PasteText of 2,000,000 line ends, of 200,000 lines of two fields (10
//           characters a line, 2 MB), of 2,000,000 TABs (a row of more columns than a grid
//           holds: refused), of 1,000,000 double quotes each before a TAB (500,000 quoted TABs,
//           refused too), and of 200,000 lines with text
//           each followed by an empty line pasted in insert mode (a row inserted for every other
//           line), into a grid of one cell; next to it the grid's own CSV reader
//           (LoadFromCSVStream) of the same text, and the machine's limit: the text split into
//           rows of fields held in vectors, without a grid. BM_PasteInsertAlternating pastes the
//           alternating lines in insert mode at growing sizes: its times grow as the text does.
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

// 0: 2,000,000 line ends; 1: 200,000 lines "R123456\tC\r\n" (the first 9 characters vary);
// 2: 2,000,000 TABs; 3: 1,000,000 pairs of a double quote and a TAB; 4: 200,000 pairs of lines,
// "R123456\r\n" and an empty one.
constexpr int PasteKinds = 5;

String AlternatingLines(int Pairs) {
  String text;
  text.reserve(static_cast<std::size_t>(Pairs) * 11);
  for (int i = 0; i < Pairs; ++i) text += u"R" + IntToStr(100000 + i) + u"\r\n\r\n";
  return text;
}

String PasteInput(int Kind) {
  if (Kind == 0) return String(2000000, u'\n');
  if (Kind == 2) return String(2000000, u'\t');
  if (Kind == 3) {
    String text;
    for (int i = 0; i < 1000000; ++i) text += u"\"\t";
    return text;
  }
  if (Kind == 4) return AlternatingLines(200000);
  String text;
  text.reserve(2200000);
  for (int i = 0; i < 200000; ++i) text += u"R" + IntToStr(100000 + i) + u"\tC\r\n";
  return text;
}

const char* PasteName(int Kind) {
  static const char* const names[PasteKinds] = {"2,000,000 line ends", "200,000 lines", "2,000,000 TABs",
                                                "1,000,000 quotes and TABs",
                                                "200,000 lines and empty lines, inserting"};
  return names[Kind];
}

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

// What a paste of kind Kind must leave: false when the grid holds something else.
bool PastedRight(int Kind, TNeoStringGrid& Grid, bool Refused) {
  switch (Kind) {
    case 0: return !Refused && Grid.GetRowCount() == 2000000;
    case 1: return !Refused && Grid.GetRowCount() == 200000 && Grid.GetCells(0, 199999) == u"R299999";
    case 2: return Refused && Grid.GetColCount() == 1 && Grid.GetRowCount() == 1;
    case 3: return Refused && Grid.GetColCount() == 1 && Grid.GetRowCount() == 1;   // 500,000 quoted TABs
    default: return !Refused && Grid.GetRowCount() == 400000 && Grid.GetCells(0, 399998) == u"R299999";
  }
}

void BM_PasteText(benchmark::State& State) {
  const int kind = static_cast<int>(State.range(0));
  const String text = PasteInput(kind);
  for (auto _ : State) {
    State.PauseTiming();
    auto grid = NewGrid();
    grid->GetNavigation()->SetClipboardPasteAction(kind == 4 ? paInsert : paReplace);
    State.ResumeTiming();
    Integer cols = 0, rows = 0;
    bool refused = false;
    try {
      grid->PasteText(0, 0, text, cols, rows);
    } catch (const Exception&) {
      refused = true;
    }
    State.PauseTiming();
    if (!PastedRight(kind, *grid, refused)) State.SkipWithError("pasted wrong");
    grid.reset();
    State.ResumeTiming();
  }
  State.SetLabel(PasteName(kind));
}

// Alternating lines pasted in insert mode, State.range(0) pairs: linear times grow as the text.
void BM_PasteInsertAlternating(benchmark::State& State) {
  const int pairs = static_cast<int>(State.range(0));
  const String text = AlternatingLines(pairs);
  for (auto _ : State) {
    State.PauseTiming();
    auto grid = NewGrid();
    grid->GetNavigation()->SetClipboardPasteAction(paInsert);
    State.ResumeTiming();
    Integer cols = 0, rows = 0;
    grid->PasteText(0, 0, text, cols, rows);
    State.PauseTiming();
    if (grid->GetRowCount() != 2 * pairs) State.SkipWithError("pasted wrong");
    grid.reset();
    State.ResumeTiming();
  }
  State.SetLabel(std::to_string(pairs) + " pairs of lines");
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

BENCHMARK(BM_PasteText)->DenseRange(0, PasteKinds - 1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PasteInsertAlternating)->RangeMultiplier(4)->Range(2500, 40000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LoadFromCSVStream)->DenseRange(0, PasteKinds - 1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SplitIntoVectors)->DenseRange(0, PasteKinds - 1)->Unit(benchmark::kMillisecond)->Iterations(1);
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
