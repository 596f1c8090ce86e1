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
//           Then 300,000 nested elements, a 2 MB text in one element, an attribute value left
//           open for 2 MB and 100,000 records of one field, each read once as fields and once
//           with a row for every level.
//   Cell text stream: LoadFromStream of UTF-16 streams claiming the largest counts, one cell line
//           of 1,000,000 characters, one line of 1,000,000 commas, 100,000 lines rewriting one
//           cell, 100,000 cells scattered over the largest counts and 100,000 width lines.
//   Fixed-width text: LoadFromFixed of 2,000,000 line ends, one 2 MB line cut into 10,000 fields,
//           200,000 short lines and 20 lines cut into 100,000 fields.
//   Binary cell stream: LoadFromBinStream of the grid's own 2 MB stream, the same cut in half, a
//           one-cell stream whose text claims 2,147,483,632 bytes, and a 350,000-row grid's own
//           stream (its height list 1 MB).
//   Filter expressions (EvalFilterExpression, and compiled once and matched): 1,000,000 nested
//           groups, 1,000,000 operands, 2,000,000 open parentheses, wildcard patterns of 500,000
//           characters (ending the text, with '?', within it) against a text of 1,500,000 that
//           almost holds them everywhere, and a comparison of two 1,000,000-digit numbers; the
//           grid's narrowing by a typed text of 500,000 characters over a cell of 1,500,000.
//   Markup in a cell (DrawHtmlText into a bitmap): 700,000 open <b>, 100,000 nested <font>, 500,000
//           <br>, one word of 2,000,000 letters, one tag of 300,000 attributes, an attribute value
//           left open for 2 MB, and 400,000 entities.
//   Rich text in a cell (GetStrippedCell reads it into the grid's rich edit): 1,000,000 nested
//           groups, 700,000 control words, a number of 2,000,000 digits, 100,000 fonts and
//           400,000 groups left open.
//   Each next to its machine's limit: one pass over the same bytes counting one character.
//
//   build/release/bench/bench_neogrid_hostile_input_bench
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lib/grid/core/NeoGridLists.h"
#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/gridutil/NeoGridUtilFilter.h"
#include "lib/render/NeoHTMLEngine.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/XMLDOM.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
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

// What a step works on, made before it and freed after it, both untimed: the grid and the stream
// it reads (if any).
struct TStepInput {
  std::unique_ptr<TNeoStringGrid> Grid;
  std::unique_ptr<TMemoryStream> Stream;
};

// A stream holding Bytes, read from its start.
std::unique_ptr<TMemoryStream> StreamOf(const std::string& Bytes) {
  auto stream = std::make_unique<TMemoryStream>();
  stream->WriteBuffer(Bytes.data(), static_cast<Int64>(Bytes.size()));
  stream->SetPosition(0);
  return stream;
}

String SizeOf(const TNeoStringGrid& Grid) { return IntToStr(Grid.GetColCount()) + u" x " + IntToStr(Grid.GetRowCount()); }

// Times Step once per iteration on what Prepare made (made and freed untimed); returns what the
// last step gave, or "refused: " and the message of its refusal.
template <class TPrepare, class TStep>
String TimeSteps(benchmark::State& State, TPrepare Prepare, TStep Step) {
  String outcome;
  for (auto _ : State) {
    State.PauseTiming();
    TStepInput input = Prepare();
    State.ResumeTiming();
    try {
      outcome = Step(input);
    } catch (const Exception& E) {
      outcome = u"refused: " + E.Message;
    }
    State.PauseTiming();
    input = TStepInput{};
    State.ResumeTiming();
  }
  return outcome;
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

// ---- the machine's limit of every further reader: one pass over the input counting a character

template <class Text, class C>
std::size_t CountOf(const Text& Input, C Wanted) {
  std::size_t n = 0;
  for (auto c : Input) n += c == Wanted;
  return n;
}

String Repeated(const String& Piece, int Times) {
  String text;
  text.reserve(Piece.size() * static_cast<std::size_t>(Times));
  for (int i = 0; i < Times; ++i) text += Piece;
  return text;
}

std::string RepeatedBytes(const std::string& Piece, int Times) {
  std::string text;
  text.reserve(Piece.size() * static_cast<std::size_t>(Times));
  for (int i = 0; i < Times; ++i) text += Piece;
  return text;
}

std::filesystem::path WrittenFile(const char* Name, const std::string& Bytes) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / Name;
  std::ofstream(path, std::ios::binary) << Bytes;
  return path;
}

void CountNewlines(benchmark::State& State, const std::string& Bytes) {
  for (auto _ : State) benchmark::DoNotOptimize(CountOf(Bytes, '\n'));
}

// ---- XML: nesting, a long text, an open value, many records

constexpr int HostileXMLKinds = 4;

std::string HostileXML(int Kind) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  switch (Kind) {
    case 0: return xml + RepeatedBytes("<a>", 300000) + "v" + RepeatedBytes("</a>", 300000) + "\n";
    case 1: return xml + "<list><rec><f>" + std::string(2000000, 'x') + "</f></rec></list>\n";
    case 2: return xml + "<list><rec a=\"" + std::string(2000000, 'x');
    default: return xml + "<list>" + RepeatedBytes("<rec><f>v</f></rec>\n", 100000) + "</list>\n";
  }
}

const char* HostileXMLName(int Kind) {
  static const char* const names[HostileXMLKinds] = {"300,000 nested elements", "a text of 2,000,000 bytes",
                                                     "a value left open for 2 MB", "100,000 records of a field"};
  return names[Kind];
}

// State.range(0): the kind; State.range(1): 1 for a row for every level.
void BM_LoadHostileXML(benchmark::State& State) {
  const int kind = static_cast<int>(State.range(0));
  const std::filesystem::path path = WrittenFile("neogrid_bench_hostile.xml", HostileXML(kind));
  const bool levelsToRows = State.range(1) != 0;
  const String outcome = TimeSteps(State, [] { return TStepInput{NewGrid(), nullptr}; }, [&](TStepInput& In) {
    In.Grid->LoadFromXML(UTF8ToString(path.string()), levelsToRows, false);
    return SizeOf(*In.Grid);
  });
  std::filesystem::remove(path);
  State.SetLabel(std::string(HostileXMLName(kind)) + (State.range(1) ? ", levels to rows" : "") + " -> " +
                 UTF8Encode(outcome.substr(0, 120)));
}

// State.range(0) records of one field: linear times grow as the file does.
void BM_LoadXMLRecords(benchmark::State& State) {
  const int records = static_cast<int>(State.range(0));
  const std::filesystem::path path = WrittenFile(
      "neogrid_bench_records.xml", "<?xml version=\"1.0\"?>\n<list>" + RepeatedBytes("<rec><f>v</f></rec>\n", records) + "</list>\n");
  for (auto _ : State) {
    State.PauseTiming();
    auto grid = NewGrid();
    State.ResumeTiming();
    grid->LoadFromXML(UTF8ToString(path.string()), false, false);
    State.PauseTiming();
    if (grid->GetRowCount() != records) State.SkipWithError("loaded wrong");
    grid.reset();
    State.ResumeTiming();
  }
  std::filesystem::remove(path);
  State.SetLabel(std::to_string(records) + " records");
}

void BM_CountXMLNewlines(benchmark::State& State) {
  CountNewlines(State, HostileXML(static_cast<int>(State.range(0))));
  State.SetLabel(HostileXMLName(static_cast<int>(State.range(0))));
}

// ---- the cell text stream (UTF-16LE lines "cols,rows", "cw col,width", "col,row,text")

constexpr int CellStreamKinds = 6;

String CellStreamText(int Kind) {
  switch (Kind) {
    case 0: return u"16384,1048576\r\n";
    case 1: return u"1,1\r\n0,0," + String(1000000, u'x') + u"\r\n";
    case 2: return u"1,1\r\n" + String(1000000, u',') + u"\r\n";
    case 3: return u"1,1\r\n" + Repeated(u"0,0,x\r\n", 100000);
    case 4: {
      String text = u"16384,1048576\r\n";
      for (int i = 0; i < 100000; ++i) text += IntToStr(i * 7919 % 16384) + u"," + IntToStr(i * 10) + u",x\r\n";
      return text;
    }
    default: return u"1,1\r\n" + Repeated(u"cw 0,10\r\n", 100000);
  }
}

const char* CellStreamName(int Kind) {
  static const char* const names[CellStreamKinds] = {
      "counts 16384 x 1048576", "a cell of 1,000,000 characters", "a line of 1,000,000 commas",
      "100,000 lines of one cell", "100,000 cells over 16384 x 1048576", "100,000 width lines"};
  return names[Kind];
}

std::string CellStreamBytes(int Kind) {
  const String text = CellStreamText(Kind);
  return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(Char));
}

void BM_LoadCellStream(benchmark::State& State) {
  const int kind = static_cast<int>(State.range(0));
  const std::string bytes = CellStreamBytes(kind);
  const String outcome = TimeSteps(State, [&] { return TStepInput{NewGrid(), StreamOf(bytes)}; }, [](TStepInput& In) {
    In.Grid->LoadFromStream(In.Stream.get());
    return SizeOf(*In.Grid);
  });
  State.SetLabel(std::string(CellStreamName(kind)) + " -> " + UTF8Encode(outcome.substr(0, 120)));
}

void BM_CountCellStreamNewlines(benchmark::State& State) {
  const String text = CellStreamText(static_cast<int>(State.range(0)));
  for (auto _ : State) benchmark::DoNotOptimize(CountOf(text, u'\n'));
  State.SetLabel(CellStreamName(static_cast<int>(State.range(0))));
}

// ---- fixed-width text

constexpr int FixedKinds = 4;

std::string FixedText(int Kind) {
  switch (Kind) {
    case 0: return std::string(2000000, '\n');
    case 1: return std::string(2000000, 'x') + "\r\n";
    case 2: {
      std::string text;
      for (int i = 0; i < 200000; ++i) text += "R" + std::to_string(100000 + i) + "\r\n";
      return text;
    }
    default: return RepeatedBytes(std::string(100000, 'x') + "\r\n", 20);
  }
}

// The field starts (1-based) of kind Kind.
std::vector<Integer> FixedStarts(int Kind) {
  std::vector<Integer> starts;
  const Integer fields = Kind == 1 ? 10000 : Kind == 3 ? 100000 : 2;
  const Integer width = Kind == 1 ? 200 : Kind == 3 ? 1 : 4;
  for (Integer i = 0; i <= fields; ++i) starts.push_back(1 + i * width);
  return starts;
}

const char* FixedName(int Kind) {
  static const char* const names[FixedKinds] = {"2,000,000 line ends", "a line of 2,000,000 in 10,000 fields",
                                                "200,000 lines", "20 lines of 100,000 fields"};
  return names[Kind];
}

void BM_LoadFromFixed(benchmark::State& State) {
  const int kind = static_cast<int>(State.range(0));
  const std::filesystem::path path = WrittenFile("neogrid_bench_hostile_fixed.txt", FixedText(kind));
  TIntList starts(0, 0);
  for (Integer s : FixedStarts(kind)) starts.Add(s);
  const String outcome = TimeSteps(State, [] { return TStepInput{NewGrid(), nullptr}; }, [&](TStepInput& In) {
    In.Grid->LoadFromFixed(UTF8ToString(path.string()), &starts, false, -1);
    return SizeOf(*In.Grid);
  });
  std::filesystem::remove(path);
  State.SetLabel(std::string(FixedName(kind)) + " -> " + UTF8Encode(outcome.substr(0, 120)));
}

void BM_CountFixedNewlines(benchmark::State& State) {
  CountNewlines(State, FixedText(static_cast<int>(State.range(0))));
  State.SetLabel(FixedName(static_cast<int>(State.range(0))));
}

// ---- the binary cell stream

// A grid on a form: a binary stream stores the writing grid's window and reads the resolution of
// its canvas, and a rich text cell is read by a rich edit on the grid.
std::unique_ptr<TNeoStringGrid> NewHostedGrid() {
  static TForm* form = new TForm(Application);
  auto grid = NewGrid();
  grid->SetParent(form);
  return grid;
}

constexpr int BinKinds = 4;

std::string SavedBinStream(Integer Rows, const String& Text) {
  auto grid = NewHostedGrid();
  grid->SetRowCount(Rows);
  if (!Text.empty())
    for (Integer r = 0; r < Rows; ++r) grid->SetCells(0, r, Text + IntToStr(r));
  TMemoryStream stream;
  grid->SaveToBinStream(&stream);
  return std::string(static_cast<const char*>(stream.GetMemory()), static_cast<std::size_t>(stream.GetSize()));
}

// The first 32-bit little-endian Value in Bytes replaced by Claimed; empty when there is none.
std::string WithLengthClaimed(std::string Bytes, std::uint32_t Value, std::uint32_t Claimed) {
  const std::string from{static_cast<char>(Value), static_cast<char>(Value >> 8), static_cast<char>(Value >> 16),
                         static_cast<char>(Value >> 24)};
  const auto at = Bytes.find(from);
  if (at == std::string::npos) return {};
  for (int i = 0; i < 4; ++i) Bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(Claimed >> (8 * i));
  return Bytes;
}

std::string BinStreamBytes(int Kind) {
  switch (Kind) {
    case 0: return SavedBinStream(40000, u"R");
    case 1: {
      const std::string whole = SavedBinStream(40000, u"R");
      return whole.substr(0, whole.size() / 2);
    }
    case 2: {
      // A text of 1,000,000 characters: its length field, in characters or in bytes, claims more.
      const std::string one = SavedBinStream(1, String(999999, u'x'));
      const std::string claimed = WithLengthClaimed(one, 1000000, 0x7FFFFFF0u);
      return claimed.empty() ? WithLengthClaimed(one, 2000000, 0x7FFFFFF0u) : claimed;
    }
    default: return SavedBinStream(350000, String());
  }
}

const char* BinName(int Kind) {
  static const char* const names[BinKinds] = {"the grid's own stream of 40,000 cells", "the same cut in half",
                                              "a text claiming 2,147,483,632 bytes",
                                              "the grid's own stream of 350,000 rows"};
  return names[Kind];
}

void BM_LoadFromBinStream(benchmark::State& State) {
  const int kind = static_cast<int>(State.range(0));
  const std::string bytes = BinStreamBytes(kind);
  if (bytes.empty()) {
    State.SkipWithError("no length field found");
    return;
  }
  const String outcome = TimeSteps(State, [&] { return TStepInput{NewHostedGrid(), StreamOf(bytes)}; }, [](TStepInput& In) {
    In.Grid->LoadFromBinStream(In.Stream.get());
    return SizeOf(*In.Grid);
  });
  State.SetLabel(std::string(BinName(kind)) + ", " + std::to_string(bytes.size()) + " bytes -> " +
                 UTF8Encode(outcome.substr(0, 120)));
}

void BM_CountBinZeros(benchmark::State& State) {
  const std::string bytes = BinStreamBytes(static_cast<int>(State.range(0)));
  for (auto _ : State) benchmark::DoNotOptimize(CountOf(bytes, '\0'));
  State.SetLabel(BinName(static_cast<int>(State.range(0))));
}

// ---- filter expressions and narrowing

constexpr int FilterKinds = 7;

// The expression and the cell text of kind Kind.
std::pair<String, String> FilterInput(int Kind) {
  switch (Kind) {
    case 0: return {String(1000000, u'(') + u"a" + String(1000000, u')'), u"a"};
    case 1: return {Repeated(u"a|", 1000000) + u"b", u"c"};
    case 2: return {String(2000000, u'('), u"a"};
    case 3: return {u"*" + String(499999, u'A') + u"B", String(1500000, u'A')};
    case 4: return {u"*" + Repeated(u"A?", 249999) + u"AB", String(1500000, u'A')};
    case 5: return {u"*" + String(499999, u'A') + u"B*", String(1500000, u'A')};
    default: return {u">" + String(1000000, u'9'), String(1000000, u'9')};
  }
}

const char* FilterName(int Kind) {
  static const char* const names[FilterKinds] = {
      "1,000,000 nested groups", "1,000,000 operands", "2,000,000 open parentheses",
      "*AAA...AB (500,000) against AAA...A (1,500,000)", "*A?A?...AB (500,000) against AAA...A (1,500,000)",
      "*AAA...AB* (500,000) against AAA...A (1,500,000)", "two numbers of 1,000,000 digits"};
  return names[Kind];
}

void BM_EvalFilterExpression(benchmark::State& State) {
  const int kind = static_cast<int>(State.range(0));
  const auto [expression, text] = FilterInput(kind);
  bool matched = false;
  for (auto _ : State) matched = EvalFilterExpression(expression, text, true);
  State.SetLabel(std::string(FilterName(kind)) + (matched ? " -> matches" : " -> no match"));
}

void BM_CompiledFilter(benchmark::State& State) {
  const int kind = static_cast<int>(State.range(0));
  const auto [expression, text] = FilterInput(kind);
  bool matched = false;
  for (auto _ : State) matched = MatchCompiled(CompileFilterExpression(expression, true), text);
  State.SetLabel(std::string(FilterName(kind)) + (matched ? " -> matches" : " -> no match"));
}

void BM_CountFilterParens(benchmark::State& State) {
  const auto [expression, text] = FilterInput(static_cast<int>(State.range(0)));
  for (auto _ : State) benchmark::DoNotOptimize(CountOf(expression, u'(') + CountOf(text, u'('));
  State.SetLabel(FilterName(static_cast<int>(State.range(0))));
}

// Narrowing by a typed (pasted) text of 500,000 characters that almost matches a cell of 1,500,000.
void BM_NarrowDown(benchmark::State& State) {
  const String typed = String(499999, u'a') + u"b";
  for (auto _ : State) {
    State.PauseTiming();
    auto grid = NewHostedGrid();
    grid->SetRowCount(2);
    grid->SetCells(0, 0, String(1500000, u'a'));
    grid->SetCells(0, 1, u"b");
    State.ResumeTiming();
    grid->NarrowDown(typed, 0);
    State.PauseTiming();
    if (grid->GetRowCount() != 0 && !grid->IsNarrowedDown()) State.SkipWithError("not narrowed");
    grid.reset();
    State.ResumeTiming();
  }
  State.SetLabel("a typed text of 500,000 characters over a cell of 1,500,000");
}

void BM_CountNarrowText(benchmark::State& State) {
  const String typed = String(499999, u'a') + u"b", cell(1500000, u'a');
  for (auto _ : State) benchmark::DoNotOptimize(CountOf(typed, u'b') + CountOf(cell, u'b'));
  State.SetLabel("a typed text of 500,000 characters over a cell of 1,500,000");
}

// ---- markup in a cell

constexpr int MarkupKinds = 7;

String MarkupText(int Kind) {
  switch (Kind) {
    case 0: return Repeated(u"<b>", 700000) + u"x";
    case 1: return Repeated(u"<font color=\"red\">", 100000) + u"x" + Repeated(u"</font>", 100000);
    case 2: return Repeated(u"x<br>", 400000);
    case 3: return String(2000000, u'x');
    case 4: return u"<font" + Repeated(u" a=\"1\"", 300000) + u">x</font>";
    case 5: return u"<font color=\"" + String(2000000, u'x');
    default: return Repeated(u"&amp;", 400000);
  }
}

const char* MarkupName(int Kind) {
  static const char* const names[MarkupKinds] = {
      "700,000 open <b>", "100,000 nested <font>", "400,000 <br>", "a word of 2,000,000 letters",
      "a tag of 300,000 attributes", "a value left open for 2 MB", "400,000 entities"};
  return names[Kind];
}

void BM_DrawMarkup(benchmark::State& State) {
  const int kind = static_cast<int>(State.range(0));
  const String text = MarkupText(kind);
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(300, 200);
  for (auto _ : State) {
    THtmlDrawParams p;
    p.ACanvas = bitmap.GetCanvas();
    p.ARect = TRect{0, 0, 300, 200};
    p.AText = text;
    DrawHtmlText(p);
    benchmark::DoNotOptimize(p.AXSize);
  }
  State.SetLabel(MarkupName(kind));
}

void BM_CountMarkupTags(benchmark::State& State) {
  const String text = MarkupText(static_cast<int>(State.range(0)));
  for (auto _ : State) benchmark::DoNotOptimize(CountOf(text, u'<'));
  State.SetLabel(MarkupName(static_cast<int>(State.range(0))));
}

// ---- rich text in a cell, read into the grid's rich edit for its plain text

constexpr int RichKinds = 5;

String RichText(int Kind) {
  switch (Kind) {
    case 0: return u"{\\rtf1 " + String(1000000, u'{') + u"x" + String(1000000, u'}') + u"}";
    case 1: return u"{\\rtf1 " + Repeated(u"\\b ", 700000) + u"x}";
    case 2: return u"{\\rtf1 \\u" + String(2000000, u'9') + u"?}";
    case 3: {
      String text = u"{\\rtf1 {\\fonttbl";
      for (int i = 0; i < 100000; ++i) text += u"{\\f" + IntToStr(i) + u" A;}";
      return text + u"}x}";
    }
    default: return u"{\\rtf1 " + Repeated(u"{\\i x", 400000);
  }
}

const char* RichName(int Kind) {
  static const char* const names[RichKinds] = {"1,000,000 nested groups", "700,000 control words",
                                               "a number of 2,000,000 digits", "100,000 fonts",
                                               "400,000 groups left open"};
  return names[Kind];
}

void BM_RichCellText(benchmark::State& State) {
  const int kind = static_cast<int>(State.range(0));
  const String text = RichText(kind);
  const String outcome = TimeSteps(
      State,
      [&] {
        TStepInput in{NewHostedGrid(), nullptr};
        in.Grid->SetCells(0, 0, text);
        return in;
      },
      [](TStepInput& In) { return IntToStr(static_cast<Integer>(In.Grid->GetStrippedCell(0, 0).size())) + u" characters"; });
  State.SetLabel(std::string(RichName(kind)) + " -> " + UTF8Encode(outcome.substr(0, 120)));
}

void BM_CountRichGroups(benchmark::State& State) {
  const String text = RichText(static_cast<int>(State.range(0)));
  for (auto _ : State) benchmark::DoNotOptimize(CountOf(text, u'{'));
  State.SetLabel(RichName(static_cast<int>(State.range(0))));
}

}  // namespace

BENCHMARK(BM_PasteText)->DenseRange(0, PasteKinds - 1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PasteInsertAlternating)->RangeMultiplier(4)->Range(2500, 40000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LoadFromCSVStream)->DenseRange(0, PasteKinds - 1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SplitIntoVectors)->DenseRange(0, PasteKinds - 1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LoadFromXML)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CountAttributes)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK(BM_LoadHostileXML)->ArgsProduct({benchmark::CreateDenseRange(0, HostileXMLKinds - 1, 1), {0, 1}})
    ->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LoadXMLRecords)->RangeMultiplier(2)->Range(12500, 100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CountXMLNewlines)->DenseRange(0, HostileXMLKinds - 1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LoadCellStream)->DenseRange(0, CellStreamKinds - 1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CountCellStreamNewlines)->DenseRange(0, CellStreamKinds - 1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LoadFromFixed)->DenseRange(0, FixedKinds - 1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CountFixedNewlines)->DenseRange(0, FixedKinds - 1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LoadFromBinStream)->DenseRange(0, BinKinds - 1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CountBinZeros)->DenseRange(0, BinKinds - 1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EvalFilterExpression)->DenseRange(0, FilterKinds - 1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CompiledFilter)->DenseRange(0, FilterKinds - 1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CountFilterParens)->DenseRange(0, FilterKinds - 1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_NarrowDown)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CountNarrowText)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DrawMarkup)->DenseRange(0, MarkupKinds - 1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CountMarkupTags)->DenseRange(0, MarkupKinds - 1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RichCellText)->DenseRange(0, RichKinds - 1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CountRichGroups)->DenseRange(0, RichKinds - 1)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
  Headless::Use();
  RegisterXMLDOMClass();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
