// Opening the grid's own files as the demo's File menu opens what it saved, at N rows of the
// default page (BuildDefaultPageCells: 12 columns of texts, a merged header and a merged block; a
// header row): the files are saved once from the page's grid (untimed), then each is opened into a
// fresh grid set up as the demo sets its grid up for a user's file, and timed:
//
//   OpenCellText/N:  Open cell text (LoadFromFile) of the page's Save as cell text (UTF-8).
//   OpenXML/N:       Open XML (LoadFromXML, records as rows) of the page's Save as XML (records
//                    "row" in a list "grid", empty cells too, ISO-8859-1).
//   OpenFixed/N:     Open fixed width (LoadFromFixed, trimmed, all lines) of the page's Save as
//                    fixed width, at the field starts the save's widths give.
//
// Each against its limit, the fastest plain program for the same cells: the same file streamed
// with the same library into a plain vector of UTF-16 strings, one per cell of its row and column.
// LimitCellText and LimitFixed read the file's lines with fread and memchr; LimitXML streams it
// with libxml2's xmlTextReader, each field's text the cell of the column its name gives. The
// opened grid is checked cell by cell against its limit's cells. The counter "MB" is the peak
// growth of the process's resident memory over the timed step.
//
// The cell text file holds at most 1,048,576 rows (a longer one is refused as damaged): its sizes
// are 333,333 and 1,000,000 rows, the others' 1,000,000 and 3,000,000.
//
//   QT_QPA_PLATFORM=offscreen flock /tmp/zelk-bench.lock build/release/bench/bench_neogrid_openfiles_bench
//
// With ZELK_OPENFILES_DIR the files stay in that folder for the next run, so that each benchmark
// may run in a fresh process of its own (--benchmark_filter) without saving them again.
#include <benchmark/benchmark.h>

#include <libxml/xmlreader.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/lib_grid/DefaultPageView.h"
#include "bench/support/PeakMemory.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/XMLDOM.h"
#include "platform/win/Headless.h"

namespace {

// The folder of the files: ZELK_OPENFILES_DIR, kept with its files for the next run (one process a
// benchmark, so that each opens in a fresh process), else one of the run's own.
const char* KeptFolder() { return std::getenv("ZELK_OPENFILES_DIR"); }

std::string Folder() {
  static const std::string folder = [] {
    if (KeptFolder()) return std::string(KeptFolder());
    const auto path = std::filesystem::temp_directory_path() / ("neogrid_openfiles_" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path.string();
  }();
  return folder;
}

// The files the page's grid of Rows rows saves, and the field starts of its fixed-width file.
struct TSavedFiles {
  std::string CellText, XML, Fixed;
  std::vector<int> FixedStarts;   // 1-based, one past the last field's end last
};

TSavedFiles FilesOf(const std::string& Dir, int Rows) {
  const std::string stem = Dir + "/page" + std::to_string(Rows);
  return {stem + ".txt", stem + ".xml", stem + ".fixed", {}};
}

// The page's grid of Rows rows built and its files saved into Dir; the field starts of the fixed
// width file, one a line, into its ".starts" file. Run in a process of its own (MakeFilesRows), so
// that the memory the page's grid took does not stay with the process that opens the files.
void MakeFiles(const std::string& Dir, int Rows) {
  const TSavedFiles files = FilesOf(Dir, Rows);
  TNeoStringGrid* grid = gridbench::NewDefaultPageView(Rows);
  Headless::RunUntilIdle();
  grid->SaveToFile(UTF8ToString(files.CellText), true);
  grid->SaveToXML(UTF8ToString(files.XML), u"grid", u"row", nullptr, true);
  TIntList widths(0, 0);
  grid->SaveToFixed(UTF8ToString(files.Fixed), &widths);
  std::FILE* starts = std::fopen((files.Fixed + ".starts").c_str(), "w");
  int start = 1;
  std::fprintf(starts, "%d\n", start);
  for (Integer i = 0; i < widths.GetCount(); ++i) std::fprintf(starts, "%d\n", start += widths.GetInteger(i));
  std::fclose(starts);
  delete grid->GetOwner();
}

constexpr const char* MakeFilesRows = "ZELK_OPENFILES_MAKE_ROWS";
constexpr const char* MakeFilesDir = "ZELK_OPENFILES_MAKE_DIR";

const TSavedFiles& SavedFiles(int Rows) {
  static std::map<int, TSavedFiles> saved;
  if (const auto at = saved.find(Rows); at != saved.end()) return at->second;
  TSavedFiles& files = saved[Rows];
  files = FilesOf(Folder(), Rows);
  const std::string command = std::string(MakeFilesRows) + "=" + std::to_string(Rows) + " " + MakeFilesDir + "='" +
                              Folder() + "' /proc/" + std::to_string(::getpid()) + "/exe";
  if (!std::filesystem::exists(files.Fixed + ".starts") && std::system(command.c_str()) != 0) std::abort();
  std::FILE* starts = std::fopen((files.Fixed + ".starts").c_str(), "r");
  for (int start = 0; std::fscanf(starts, "%d", &start) == 1;) files.FixedStarts.push_back(start);
  std::fclose(starts);
  return files;
}

// The cells of a plain reader, as UTF-8: Cols a row, row after row.
struct TPlainCells {
  std::size_t Cols = 0;
  std::vector<std::string> Texts;
  std::size_t Rows() const { return Cols ? Texts.size() / Cols : 0; }
  std::string& At(std::size_t Col, std::size_t Row) {
    if ((Row + 1) * Cols > Texts.size()) Texts.resize((Row + 1) * Cols);
    return Texts[Row * Cols + Col];
  }
};

// Each line of a file, without its CR LF, handed to Line: read in blocks of a megabyte.
template <class TLine>
void PlainLines(const std::string& File, TLine Line) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(File.c_str(), "rb"), std::fclose);
  std::vector<char> block(1 << 20);
  std::string carry;
  std::size_t got = 0;
  while ((got = std::fread(block.data(), 1, block.size(), file.get())) > 0) {
    const char* p = block.data();
    const char* end = p + got;
    while (const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)))) {
      std::size_t n = static_cast<std::size_t>(lf - p);
      if (!carry.empty()) {
        carry.append(p, n);
        if (!carry.empty() && carry.back() == '\r') carry.pop_back();
        Line(carry.data(), carry.size());
        carry.clear();
      } else {
        if (n > 0 && p[n - 1] == '\r') --n;
        Line(p, n);
      }
      p = lf + 1;
    }
    carry.append(p, static_cast<std::size_t>(end - p));
  }
  if (!carry.empty()) Line(carry.data(), carry.size());
}

std::size_t ParseCount(const char*& P) {
  std::size_t n = 0;
  for (; *P >= '0' && *P <= '9'; ++P) n = n * 10 + static_cast<std::size_t>(*P - '0');
  return n;
}

// The cell text file: "cols,rows", the "cw" lines, then "col,row,text" with its line breaks packed
// (TAB for CR, backspace for LF, 1 for NUL), after a UTF-8 byte-order mark.
void PlainReadCellText(const std::string& File, TPlainCells& Cells) {
  bool header = true;
  PlainLines(File, [&](const char* Line, std::size_t Length) {
    if (header) {
      if (Length >= 3 && std::memcmp(Line, "\xEF\xBB\xBF", 3) == 0) Line += 3;
      Cells.Cols = ParseCount(Line);
      ++Line;
      Cells.Texts.reserve(Cells.Cols * ParseCount(Line));
      header = false;
      return;
    }
    if (Length >= 2 && Line[0] == 'c' && Line[1] == 'w') return;
    const char* p = Line;
    const std::size_t col = ParseCount(p);
    ++p;
    const std::size_t row = ParseCount(p);
    ++p;
    std::string& text = Cells.At(col, row);
    text.assign(p, static_cast<std::size_t>(Line + Length - p));
    for (char& c : text)
      if (c >= 0 && c < 10) c = c == 9 ? '\r' : c == 8 ? '\n' : c == 1 ? '\0' : c;
  });
}

// The column a field's name "FIELD<n>" gives.
std::size_t FieldColumn(const xmlChar* Name) {
  const char* p = reinterpret_cast<const char*>(Name) + 5;
  return ParseCount(p);
}

void PlainReadXML(const std::string& File, TPlainCells& Cells) {
  xmlTextReaderPtr reader = xmlReaderForFile(File.c_str(), nullptr, XML_PARSE_NONET);
  std::size_t row = 0, col = 0;
  bool any = false;
  Cells.Cols = DefaultPageCols;
  while (xmlTextReaderRead(reader) == 1) {
    const int depth = xmlTextReaderDepth(reader), type = xmlTextReaderNodeType(reader);
    if (type == XML_READER_TYPE_ELEMENT && depth == 1) {
      row += any ? 1 : 0;
      any = true;
      Cells.At(0, row);
    } else if (type == XML_READER_TYPE_ELEMENT && depth == 2) {
      col = FieldColumn(xmlTextReaderConstLocalName(reader));
    } else if (type == XML_READER_TYPE_TEXT && depth == 3) {
      // An empty cell is saved as two quotes (the grid's QuoteEmptyCells).
      const char* value = reinterpret_cast<const char*>(xmlTextReaderConstValue(reader));
      if (std::strcmp(value, "\"\"") != 0) Cells.At(col, row) = value;
    }
  }
  xmlFreeTextReader(reader);
}

// Windows-1252 as the page's texts hold it (Latin-1) decoded into UTF-8.
void PlainReadFixed(const std::string& File, const std::vector<int>& Starts, TPlainCells& Cells) {
  Cells.Cols = Starts.size() - 1;
  std::size_t row = 0;
  PlainLines(File, [&](const char* Line, std::size_t Length) {
    for (std::size_t f = 0; f + 1 < Starts.size(); ++f) {
      std::size_t from = std::min(Length, static_cast<std::size_t>(Starts[f] - 1));
      std::size_t to = std::min(Length, static_cast<std::size_t>(Starts[f + 1] - 1));
      while (from < to && static_cast<unsigned char>(Line[from]) <= ' ') ++from;
      while (to > from && static_cast<unsigned char>(Line[to - 1]) <= ' ') --to;
      std::string& text = Cells.At(f, row);
      text.reserve(to - from);
      for (std::size_t i = from; i < to; ++i) {
        const auto c = static_cast<unsigned char>(Line[i]);
        if (c < 0x80) {
          text += static_cast<char>(c);
        } else {
          text += static_cast<char>(0xC0 | (c >> 6));
          text += static_cast<char>(0x80 | (c & 0x3F));
        }
      }
    }
    ++row;
  });
}

// A grid on a form of the page's size, set up as the demo sets its grid up for a user's file: one
// cell, no fixed rows or columns, multi-line cells, the values' blanks kept.
TNeoStringGrid* FreshGrid() {
  TNeoStringGrid* grid = gridbench::NewViewGrid(760, 480);
  static_cast<TForm*>(grid->GetOwner())->Show();
  Headless::RunUntilIdle();
  grid->SetColCount(1);
  grid->SetRowCount(1);
  grid->SetMultilineCells(true);
  grid->SetCSVTrimSpaces(false);
  return grid;
}

// The grid's cells against the plain reader's, from FirstRow of the grid on.
void CheckCells(benchmark::State& State, TNeoStringGrid* Grid, const TPlainCells& Cells) {
  bool same = static_cast<std::size_t>(Grid->GetRowCount()) == Cells.Rows() &&
              static_cast<std::size_t>(Grid->GetColCount()) == Cells.Cols;
  std::string where;
  for (std::size_t r = 0; same && r < Cells.Rows(); ++r)
    for (std::size_t c = 0; same && c < Cells.Cols; ++c) {
      same = UTF8Encode(Grid->GetCells(static_cast<Integer>(c), static_cast<Integer>(r))) == Cells.Texts[r * Cells.Cols + c];
      if (!same) where = " (column " + std::to_string(c) + ", row " + std::to_string(r) + ")";
    }
  if (Grid->GetRowCount() != static_cast<Integer>(Cells.Rows()) || Grid->GetColCount() != static_cast<Integer>(Cells.Cols))
    where = " (" + std::to_string(Grid->GetColCount()) + " x " + std::to_string(Grid->GetRowCount()) + " cells against " +
            std::to_string(Cells.Cols) + " x " + std::to_string(Cells.Rows()) + ")";
  if (!same) State.SkipWithError(("the opened cells differ from the plain reader's" + where).c_str());
}

template <class TOpen, class TPlain>
void TimeOpen(benchmark::State& State, TOpen Open, TPlain Plain) {
  TNeoStringGrid* grid = FreshGrid();
  TimeOnce(State, [&] { Open(grid); });
  State.counters["rows"] = grid->GetRowCount();
  TPlainCells cells;
  Plain(cells);
  CheckCells(State, grid, cells);
  delete grid->GetOwner();
}

template <class TPlain>
void TimeLimit(benchmark::State& State, TPlain Plain) {
  TPlainCells cells;
  TimeOnce(State, [&] { Plain(cells); });
  State.counters["rows"] = static_cast<double>(cells.Rows());
}

int Rows(const benchmark::State& State) { return static_cast<int>(State.range(0)); }

void BM_LimitCellText(benchmark::State& State) {
  const TSavedFiles& files = SavedFiles(Rows(State));
  TimeLimit(State, [&](TPlainCells& Cells) { PlainReadCellText(files.CellText, Cells); });
}

void BM_OpenCellText(benchmark::State& State) {
  const TSavedFiles& files = SavedFiles(Rows(State));
  TimeOpen(
      State, [&](TNeoStringGrid* Grid) { Grid->LoadFromFile(UTF8ToString(files.CellText)); },
      [&](TPlainCells& Cells) { PlainReadCellText(files.CellText, Cells); });
}

void BM_LimitXML(benchmark::State& State) {
  const TSavedFiles& files = SavedFiles(Rows(State));
  TimeLimit(State, [&](TPlainCells& Cells) { PlainReadXML(files.XML, Cells); });
}

void BM_OpenXML(benchmark::State& State) {
  const TSavedFiles& files = SavedFiles(Rows(State));
  TimeOpen(
      State, [&](TNeoStringGrid* Grid) { Grid->LoadFromXML(UTF8ToString(files.XML), false, false); },
      [&](TPlainCells& Cells) { PlainReadXML(files.XML, Cells); });
}

void BM_LimitFixed(benchmark::State& State) {
  const TSavedFiles& files = SavedFiles(Rows(State));
  TimeLimit(State, [&](TPlainCells& Cells) { PlainReadFixed(files.Fixed, files.FixedStarts, Cells); });
}

void BM_OpenFixed(benchmark::State& State) {
  const TSavedFiles& files = SavedFiles(Rows(State));
  TimeOpen(
      State,
      [&](TNeoStringGrid* Grid) {
        TIntList starts(0, 0);
        for (int s : files.FixedStarts) starts.Add(s);
        Grid->LoadFromFixed(UTF8ToString(files.Fixed), &starts, true, -1);
      },
      [&](TPlainCells& Cells) { PlainReadFixed(files.Fixed, files.FixedStarts, Cells); });
}

}  // namespace

BENCHMARK(BM_LimitCellText)->Arg(333333)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OpenCellText)->Arg(333333)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LimitXML)->Arg(1000000)->Arg(3000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OpenXML)->Arg(1000000)->Arg(3000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LimitFixed)->Arg(1000000)->Arg(3000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OpenFixed)->Arg(1000000)->Arg(3000000)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
  if (const char* rows = std::getenv(MakeFilesRows)) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    Headless::Use();
    MakeFiles(std::getenv(MakeFilesDir), std::atoi(rows));
    return 0;
  }
  // The grid reads XML through the platform's document object, as the program's units register it.
  RegisterXMLDOMClass();
  const int result = gridbench::RunWithQtRatios(argc, argv,
                                                {{"BM_OpenCellText", "BM_LimitCellText", "Open cell text vs limit"},
                                                 {"BM_OpenXML", "BM_LimitXML", "Open XML vs limit"},
                                                 {"BM_OpenFixed", "BM_LimitFixed", "Open fixed width vs limit"}});
  if (!KeptFolder()) std::filesystem::remove_all(Folder());
  return result;
}
