// The default page's saves and steps as a person meets them at N = 1,000,000 rows: the grid built
// as the page builds it (BuildDefaultPageCells: 12 columns of texts, a merged header and a merged
// block), shown, untimed; then one command timed as its menu runs it:
//
//   PageSaveCellText/N:  Save as cell text (SaveToFile in UTF-8).
//   PageSaveJSON/N:      Save as JSON (SaveToJSON, a record "row" per row).
//   PageSaveHTML/N:      Save as HTML (SaveToHTML in Unicode).
//   PageSaveFixed/N:     Save as fixed width (SaveToFixed, each field as wide as its column's
//                        longest line and one more).
//   PageKeys/N:          the steps Down, Page Down, Ctrl+End and Ctrl+Home, each sent as a key.
//
// Each save has its limit of the machine in plain C++, the same file from the cell texts copied
// once (untimed): the lines made and written with fwrite (PageLimitCellText, PageLimitJSON,
// PageLimitFixed, the last measuring its columns' widths too); for HTML, whose styles and classes
// are the grid's own, the document's text written as UTF-8 lines (PageLimitHTML). Each save checks
// its file byte for byte against its limit's; the keys check the row they end on. The counter "MB"
// is the peak growth of the process's resident memory over the timed command.
//
//   QT_QPA_PLATFORM=offscreen build/release/bench/bench_neogrid_defaultpage_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/lib_grid/GridBenchView.h"
#include "bench/support/PeakMemory.h"
#include "lib/grid/demo/DefaultPageGrid.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Headless.h"
#include "platform/win/WinUser.h"

namespace {

constexpr int PageRows = 1000000;

std::string Folder() {
  static const std::string folder = [] {
    const auto path = std::filesystem::temp_directory_path() / ("neogrid_defaultpage_" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path.string();
  }();
  return folder;
}

std::string FilePath(const std::string& Name) { return Folder() + "/" + Name; }

std::string FileBytes(const std::string& Name) {
  std::ifstream in(FilePath(Name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The page's grid on a borderless form, shown, as the page builds it: one for every benchmark, as
// no save changes it.
TNeoStringGrid* PageGrid() {
  static TNeoStringGrid* grid = [] {
    TNeoStringGrid* g = gridbench::NewViewGrid(760, 480);
    static_cast<TForm*>(g->GetOwner())->Show();
    Headless::RunUntilIdle();
    BuildDefaultPageCells(*g, PageRows);
    g->SetFixedRows(1);
    g->SetFixedCols(1);
    Headless::RunUntilIdle();
    return g;
  }();
  return grid;
}

// What the files are made of, copied once from the page's grid: the saved rows and columns, the
// column widths and each saved cell's text.
struct TSavedCells {
  int FirstCol = 0, LastCol = 0, FirstRow = 0, LastRow = 0, ColCount = 0, RowCount = 0;
  std::vector<int> Widths;
  std::vector<std::u16string> Texts;   // row after row
  const std::u16string& Text(int C, int R) const {
    return Texts[static_cast<std::size_t>(R - FirstRow) * static_cast<std::size_t>(LastCol - FirstCol + 1) +
                 static_cast<std::size_t>(C - FirstCol)];
  }
};

const TSavedCells& SavedCells() {
  static const TSavedCells cells = [] {
    TNeoStringGrid* g = PageGrid();
    TSavedCells s;
    s.FirstCol = g->SaveStartCol();
    s.LastCol = g->SaveEndCol();
    s.FirstRow = g->SaveStartRow();
    s.LastRow = g->SaveEndRow();
    s.ColCount = g->SaveColCount();
    s.RowCount = g->SaveRowCount();
    for (int c = s.FirstCol; c <= s.LastCol; ++c) s.Widths.push_back(g->GetColWidths(c));
    for (int r = s.FirstRow; r <= s.LastRow; ++r)
      for (int c = s.FirstCol; c <= s.LastCol; ++c) s.Texts.push_back(g->SaveCell(g->DisplToRealCol(c), r));
    return s;
  }();
  return cells;
}

void AppendUtf8(std::string& Out, const std::u16string& Text) {
  for (std::size_t i = 0; i < Text.size(); ++i) {
    char32_t c = Text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < Text.size()) c = 0x10000 + ((c - 0xD800) << 10) + (Text[++i] - 0xDC00);
    if (c < 0x80) {
      Out += static_cast<char>(c);
    } else if (c < 0x800) {
      Out += static_cast<char>(0xC0 | (c >> 6));
      Out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      Out += static_cast<char>(0xE0 | (c >> 12));
      Out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      Out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      Out += static_cast<char>(0xF0 | (c >> 18));
      Out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      Out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      Out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
}

// The page's texts hold Latin-1 at most: Windows-1252 writes them as they are.
void AppendLatin1(std::string& Out, const std::u16string& Text) {
  for (char16_t c : Text) Out += c <= 0xFF ? static_cast<char>(c) : '?';
}

// Buffered lines written with fwrite in blocks of a megabyte.
class TPlainFile {
public:
  explicit TPlainFile(const std::string& Name) : FFile(std::fopen(FilePath(Name).c_str(), "wb")) {}
  ~TPlainFile() {
    Flush();
    std::fclose(FFile);
  }
  std::string& Buffer() { return FBuffer; }
  void EndLine() {
    FBuffer += "\r\n";
    if (FBuffer.size() >= (1u << 20)) Flush();
  }

private:
  void Flush() {
    std::fwrite(FBuffer.data(), 1, FBuffer.size(), FFile);
    FBuffer.clear();
  }
  std::FILE* FFile;
  std::string FBuffer;
};

void PlainCellText(const std::string& Name) {
  const TSavedCells& s = SavedCells();
  TPlainFile file(Name);
  std::string& out = file.Buffer();
  out += "\xEF\xBB\xBF" + std::to_string(s.ColCount) + "," + std::to_string(s.RowCount);
  file.EndLine();
  for (int c = s.FirstCol; c <= s.LastCol; ++c) {
    out += "cw " + std::to_string(c) + "," + std::to_string(s.Widths[static_cast<std::size_t>(c - s.FirstCol)]);
    file.EndLine();
  }
  for (int r = s.FirstRow; r <= s.LastRow; ++r)
    for (int c = s.FirstCol; c <= s.LastCol; ++c) {
      const std::u16string& text = s.Text(c, r);
      if (text.empty()) continue;
      out += std::to_string(c);
      out += ',';
      out += std::to_string(r);
      out += ',';
      AppendUtf8(out, text);
      file.EndLine();
    }
}

void PlainJSON(const std::string& Name) {
  const TSavedCells& s = SavedCells();
  TPlainFile file(Name);
  std::string& out = file.Buffer();
  static const char hex[] = "0123456789ABCDEF";
  for (int r = s.FirstRow; r <= s.LastRow; ++r) {
    out += r == s.FirstRow ? "{\"grid\":[{\"row\":[" : ",{\"row\":[";
    for (int c = s.FirstCol; c <= s.LastCol; ++c) {
      if (c > s.FirstCol) out += ',';
      out += '"';
      for (char16_t ch : s.Text(c, r)) {
        if (ch == u'\\') out += "\\\\";
        else if (ch == u'"') out += "\\\"";
        else if (ch == u'\n') out += "\\n";
        else if (ch == u'\r') out += "\\r";
        else if (ch < 0x20 || ch > 0x7F) out += {'\\', 'u', hex[ch >> 12], hex[(ch >> 8) & 15], hex[(ch >> 4) & 15], hex[ch & 15]};
        else out += static_cast<char>(ch);
      }
      out += '"';
    }
    out += "]}";
    file.EndLine();
  }
  out += "]}";
  file.EndLine();
}

void PlainFixed(const std::string& Name) {
  const TSavedCells& s = SavedCells();
  std::vector<std::size_t> widths(static_cast<std::size_t>(s.LastCol - s.FirstCol + 1), 0);
  for (int r = s.FirstRow; r <= s.LastRow; ++r)
    for (int c = s.FirstCol; c <= s.LastCol; ++c)
      widths[static_cast<std::size_t>(c - s.FirstCol)] =
          std::max(widths[static_cast<std::size_t>(c - s.FirstCol)], s.Text(c, r).size());
  TPlainFile file(Name);
  std::string& out = file.Buffer();
  for (int r = s.FirstRow; r <= s.LastRow; ++r) {
    for (int c = s.FirstCol; c <= s.LastCol; ++c) {
      const std::u16string& text = s.Text(c, r);
      AppendLatin1(out, text);
      out.append(widths[static_cast<std::size_t>(c - s.FirstCol)] + 1 - text.size(), ' ');
    }
    file.EndLine();
  }
}

// The document's text, made once by the grid, for the HTML limit.
const std::u16string& HtmlDocument() {
  static const std::u16string document = PageGrid()->SaveToHTMLString(UTF8ToString(Folder() + "/"));
  return document;
}

void PlainHTML(const std::string& Name) {
  const std::u16string& doc = HtmlDocument();
  TPlainFile file(Name);
  std::string& out = file.Buffer();
  out += "\xEF\xBB\xBF";
  std::size_t p = 0;
  while (p < doc.size()) {
    std::size_t end = p;
    while (end < doc.size() && doc[end] != u'\r' && doc[end] != u'\n') ++end;
    AppendUtf8(out, doc.substr(p, end - p));
    file.EndLine();
    p = end;
    if (p < doc.size() && doc[p] == u'\r') ++p;
    if (p < doc.size() && doc[p] == u'\n') ++p;
  }
}

template <class TStep>
void TimeOnce(benchmark::State& State, TStep Step) {
  double mb = 0;
  for (auto _ : State) {
    State.PauseTiming();
    const TPeakGrowth growth;
    State.ResumeTiming();
    Step();
    mb = growth.MB();
  }
  State.counters["MB"] = mb;
}

// A grid's save timed, then checked against its limit's file.
template <class TSave>
void TimeSave(benchmark::State& State, const std::string& Name, TSave Save, void (*Plain)(const std::string&)) {
  TNeoStringGrid* grid = PageGrid();
  if (Plain == PlainHTML) HtmlDocument();
  TimeOnce(State, [&] { Save(grid, UTF8ToString(FilePath(Name))); });
  Plain("limit-" + Name);
  if (FileBytes(Name) != FileBytes("limit-" + Name)) State.SkipWithError(("the grid's " + Name + " differs from the limit's").c_str());
  std::filesystem::remove(FilePath(Name));
  std::filesystem::remove(FilePath("limit-" + Name));
}

void BM_PageSaveCellText(benchmark::State& State) {
  TimeSave(State, "cells.txt", [](TNeoStringGrid* G, const String& F) { G->SaveToFile(F, true); }, PlainCellText);
}
void BM_PageSaveJSON(benchmark::State& State) {
  TimeSave(State, "grid.json", [](TNeoStringGrid* G, const String& F) { G->SaveToJSON(F, u"row", nullptr); }, PlainJSON);
}
void BM_PageSaveHTML(benchmark::State& State) {
  TimeSave(State, "grid.html", [](TNeoStringGrid* G, const String& F) { G->SaveToHTML(F, false, true); }, PlainHTML);
}
void BM_PageSaveFixed(benchmark::State& State) {
  TimeSave(State, "grid.fix", [](TNeoStringGrid* G, const String& F) {
    TIntList widths(0, 0);
    G->SaveToFixed(F, &widths);
  }, PlainFixed);
}

template <void (*Plain)(const std::string&)>
void BM_PageLimit(benchmark::State& State) {
  SavedCells();
  if (Plain == PlainHTML) HtmlDocument();
  TimeOnce(State, [] { Plain("limit.out"); });
  std::filesystem::remove(FilePath("limit.out"));
}

// A key as the keyboard delivers it to the focused grid, Ctrl held for it when asked.
void SendKey(UINT Key, bool Ctrl) {
  if (Ctrl) Headless::KeyDown(VK_CONTROL);
  Headless::KeyPress(Key);
  if (Ctrl) Headless::KeyUp(VK_CONTROL);
  Headless::RunUntilIdle();
}

void BM_PageKeys(benchmark::State& State) {
  TNeoStringGrid* grid = PageGrid();
  grid->SetFocus();
  grid->SetRow(1);
  Headless::RunUntilIdle();
  Integer end = 0, home = 0;
  TimeOnce(State, [&] {
    SendKey(VK_DOWN, false);
    SendKey(VK_NEXT, false);
    SendKey(VK_END, true);
    end = grid->GetRow();
    SendKey(VK_HOME, true);
    home = grid->GetRow();
  });
  if (end != PageRows || home != 1) State.SkipWithError("the keys ended on another row");
}

}  // namespace

BENCHMARK(BM_PageLimit<PlainCellText>)->Name("BM_PageLimitCellText")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageSaveCellText)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageLimit<PlainJSON>)->Name("BM_PageLimitJSON")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageSaveJSON)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageLimit<PlainHTML>)->Name("BM_PageLimitHTML")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageSaveHTML)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageLimit<PlainFixed>)->Name("BM_PageLimitFixed")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageSaveFixed)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageKeys)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
  const int result = gridbench::RunWithQtRatios(argc, argv,
                                                {{"BM_PageSaveCellText", "BM_PageLimitCellText", "Save as cell text vs limit"},
                                                 {"BM_PageSaveJSON", "BM_PageLimitJSON", "Save as JSON vs limit"},
                                                 {"BM_PageSaveHTML", "BM_PageLimitHTML", "Save as HTML vs limit"},
                                                 {"BM_PageSaveFixed", "BM_PageLimitFixed", "Save as fixed width vs limit"}});
  std::filesystem::remove_all(Folder());
  return result;
}
