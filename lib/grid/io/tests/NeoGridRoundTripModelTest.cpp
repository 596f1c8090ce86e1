// Random tables through every way the grid hands its cells over and takes them back: copy and
// paste (text and cell stream), CSV with and without Multilinecells, the cell text file, the
// binary cell stream, XML and fixed-width records. Each value comes back equal, or changed only by
// a rule the README states where a text format cannot hold a cell as it is; the model below
// applies those rules to the table. The tables mix umlauts, emoji (surrogate pairs), CJK, blanks
// at both ends, empty cells and empty last cells, TAB, quotes and line breaks (CR LF, CR, LF).
//
// The seed is fixed; ZELK_ROUNDTRIP_ROUNDS=<n> runs n tables instead of the usual few, and
// ZELK_ROUNDTRIP_SEED=<n> starts from another seed.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lib/grid/core/NeoGridLists.h"
#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/io/testsupport/GridFileTestSupport.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/XMLDOM.h"

namespace roundtrip_model_test {

using TTable = std::vector<std::vector<String>>;

// The pieces cells are made of.
const std::vector<String>& Pieces() {
  static const std::vector<String> pieces = {
      u"a",      u"Zeile",  u"7",    u"\u00E4", u"\u00D6", u"\u00DF", u"\u20AC", u"\U0001F600", u"\U0001F44D\U0001F3FD",
      u"\u6F22", u" ",      u"  ",   u"\t",     u"\"",     u"\r\n",   u"\n",     u"\r",         u",",
      u";",      u"'",      u"=",    u"&",      u"\u00A0", u"-",      u"x y",
      u"$amp;"};
  return pieces;
}

std::size_t Pick(std::mt19937& Rng, std::size_t Count) {
  return std::uniform_int_distribution<std::size_t>(0, Count - 1)(Rng);
}

String RandomCell(std::mt19937& Rng) {
  if (Pick(Rng, 4) == 0) return String();
  String cell;
  for (std::size_t n = 1 + Pick(Rng, 6); n > 0; --n) cell += Pieces()[Pick(Rng, Pieces().size())];
  if (Pick(Rng, 5) == 0) cell = u" " + cell;
  if (Pick(Rng, 5) == 0) cell += u" ";
  return cell;
}

// A table of 1 to 6 rows and 1 to 5 columns; a row's last cell is empty now and then.
TTable RandomTable(std::mt19937& Rng) {
  const std::size_t rows = 1 + Pick(Rng, 6), cols = 1 + Pick(Rng, 5);
  TTable table(rows, std::vector<String>(cols));
  for (auto& row : table) {
    for (String& cell : row) cell = RandomCell(Rng);
    if (Pick(Rng, 3) == 0) row.back().clear();
  }
  return table;
}

// ----- the README's rules, applied to a value

// Every line break (CR LF, a lone CR or a lone LF) as Break.
String BreaksAs(const String& S, const String& Break) {
  String out;
  for (std::size_t i = 0; i < S.size(); ++i) {
    if (S[i] != u'\r' && S[i] != u'\n') {
      out += S[i];
      continue;
    }
    out += Break;
    if (S[i] == u'\r' && i + 1 < S.size() && S[i + 1] == u'\n') ++i;
  }
  return out;
}

// XML reads a value of blanks, TABs and line breaks alone as empty, with QuoteEmptyCells (the
// default) a value of two double quotes alone too (an empty cell written so), and "$amp;" as "&".
String XMLRule(const String& S) {
  if (S.find_first_not_of(u" \t\r\n") == String::npos || S == u"\"\"") return String();
  return StringReplace(S, u"$amp;", u"&", {rfReplaceAll});
}

// The cell text file packs CR as TAB and LF as character 8 and unpacks a text that holds an 8:
// there every TAB comes back as CR, and in a text with a CR but no LF every CR comes back as TAB.
String CellFileRule(const String& S) {
  const bool lf = S.find(u'\n') != String::npos, cr = S.find(u'\r') != String::npos;
  String out = S;
  for (Char& c : out) {
    if (lf && c == u'\t') c = u'\r';
    else if (!lf && cr && c == u'\r') c = u'\t';
  }
  return out;
}

// A fixed-width field: line breaks as one blank each, a character outside the code page as "?"
// per code point, then cut or padded with blanks to the width.
String FixedRule(const String& S, Integer Width) {
  String out = TEncoding::ANSI()->GetString(TEncoding::ANSI()->GetBytes(BreaksAs(S, u" ")));
  out.resize(static_cast<std::size_t>(Width), u' ');
  return out;
}

template <class TRule>
TTable Applied(const TTable& Table, TRule Rule) {
  TTable out = Table;
  for (std::size_t r = 0; r < out.size(); ++r)
    for (std::size_t c = 0; c < out[r].size(); ++c) out[r][c] = Rule(Table[r][c], c);
  return out;
}

// ----- the grids

// The cell's text; empty outside the grid.
String At(TNeoStringGrid& Grid, std::size_t Col, std::size_t Row) {
  const auto c = static_cast<Integer>(Col), r = static_cast<Integer>(Row);
  return c < Grid.GetColCount() && r < Grid.GetRowCount() ? Grid.GetCells(c, r) : String();
}

// Readable in a failure: every character outside printable ASCII as \uXXXX.
std::string Shown(const String& S) {
  std::string out;
  for (Char c : S) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char code[8];
      std::snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned>(c));
      out += code;
    }
  }
  return out;
}

std::size_t FromEnvironment(const char* Name, std::size_t Default) {
  const char* value = std::getenv(Name);
  return value && *value ? static_cast<std::size_t>(std::strtoull(value, nullptr, 10)) : Default;
}

class GridRoundTripModel : public GridFileTest {
protected:
  void SetUp() override {
    GridFileTest::SetUp();
    RegisterXMLDOMClass();
  }
  // A grid without fixed cells that may be pasted into; it lives until the round ends.
  TRecordingGrid* Fresh() {
    TRecordingGrid* g = MakeFileGrid(1, 1);
    Round.emplace_back(g);
    TGridOptions options = g->GetOptions();
    options.Include(goEditing);
    g->SetOptions(options);
    return g;
  }
  TRecordingGrid* Source(const TTable& Table) {
    TRecordingGrid* g = Fresh();
    g->SetColCount(static_cast<Integer>(Table.front().size()));
    g->SetRowCount(static_cast<Integer>(Table.size()));
    for (std::size_t r = 0; r < Table.size(); ++r)
      for (std::size_t c = 0; c < Table[r].size(); ++c)
        g->SetCells(static_cast<Integer>(c), static_cast<Integer>(r), Table[r][c]);
    return g;
  }
  // Every cell of the table's size in Grid equals Expected; no cell beyond holds text.
  static void ExpectCells(TNeoStringGrid& Grid, const TTable& Expected, const char* Way) {
    SCOPED_TRACE(Way);
    for (std::size_t r = 0; r < Expected.size(); ++r)
      for (std::size_t c = 0; c < Expected[r].size(); ++c)
        EXPECT_EQ(Shown(At(Grid, c, r)), Shown(Expected[r][c])) << "cell " << c << " of row " << r;
    for (Integer r = 0; r < Grid.GetRowCount(); ++r)
      for (Integer c = 0; c < Grid.GetColCount(); ++c)
        if (static_cast<std::size_t>(r) >= Expected.size() || static_cast<std::size_t>(c) >= Expected.front().size()) {
          EXPECT_EQ(Shown(Grid.GetCells(c, r)), "") << "cell " << c << " of row " << r << " beyond the table";
        }
  }

  void RoundTrip(const TTable& Table, std::mt19937& Rng);
  std::vector<std::unique_ptr<TRecordingGrid>> Round;
};

void GridRoundTripModel::RoundTrip(const TTable& Table, std::mt19937& Rng) {
  std::string shown;
  for (const auto& row : Table) {
    for (const String& cell : row) shown += "[" + Shown(cell) + "]";
    shown += "\n";
  }
  SCOPED_TRACE("the table:\n" + shown);
  TRecordingGrid* source = Source(Table);

  // Copy and paste of the text.
  source->CopyToClipBoard();
  TRecordingGrid* pasted = Fresh();
  pasted->PasteFromClipboard();
  ExpectCells(*pasted, Applied(Table, [](const String& S, std::size_t) { return BreaksAs(S, u"\r\n"); }),
              "clipboard text");

  // Copy and paste of the cell stream.
  source->GetNavigation()->SetAllowFmtClipboard(true);
  source->CopyToClipBoard();
  source->GetNavigation()->SetAllowFmtClipboard(false);
  TRecordingGrid* cells = Fresh();
  cells->GetNavigation()->SetAllowFmtClipboard(true);
  cells->PasteFromClipboard();
  ExpectCells(*cells, Table, "clipboard cell stream");

  // CSV, line breaks as character 11 and, with Multilinecells, kept inside the quotes.
  for (bool multiline : {false, true}) {
    source->SetMultilineCells(multiline);
    source->SaveToCSV(Path("cells.csv"), true);
    TRecordingGrid* back = Fresh();
    back->SetDelimiter(u',');
    back->LoadFromCSV(Path("cells.csv"));
    ExpectCells(*back, Applied(Table, [](const String& S, std::size_t) { return BreaksAs(S, u"\r\n"); }),
                multiline ? "CSV with Multilinecells" : "CSV");
  }
  source->SetMultilineCells(false);

  // The cell text file.
  source->SaveToFile(Path("cells.txt"), true);
  TRecordingGrid* file = Fresh();
  file->SetMultilineCells(true);
  file->LoadFromFile(Path("cells.txt"));
  ExpectCells(*file, Applied(Table, [](const String& S, std::size_t) { return CellFileRule(S); }), "cell text file");

  // The binary cell stream.
  TMemoryStream stream;
  source->SaveToBinStream(&stream);
  stream.SetPosition(0);
  TRecordingGrid* binary = Fresh();
  binary->LoadFromBinStream(&stream);
  ExpectCells(*binary, Table, "binary cell stream");

  // XML with the default field names.
  source->SaveToXML(Path("cells.xml"), u"list", u"rec", nullptr, false);
  TRecordingGrid* xml = Fresh();
  xml->LoadFromXML(Path("cells.xml"), false, false);
  ExpectCells(*xml, Applied(Table, [](const String& S, std::size_t) { return XMLRule(S); }), "XML");

  // Fixed-width records of random widths, read without trimming.
  TIntList widths(0, 0), starts(0, 0);
  starts.Add(1);
  std::vector<Integer> width;
  for (std::size_t c = 0; c < Table.front().size(); ++c) {
    width.push_back(1 + static_cast<Integer>(Pick(Rng, 12)));
    widths.Add(width.back());
    starts.Add(starts.GetInteger(static_cast<Integer>(c)) + width.back());
  }
  source->SaveToFixed(Path("cells.fixed"), &widths);
  TRecordingGrid* fixed = Fresh();
  fixed->LoadFromFixed(Path("cells.fixed"), &starts, false, -1);
  ExpectCells(*fixed, Applied(Table, [&](const String& S, std::size_t C) { return FixedRule(S, width[C]); }),
              "fixed width");
}

TEST_F(GridRoundTripModel, RandomTablesThroughEveryFormat) {
  const std::size_t rounds = FromEnvironment("ZELK_ROUNDTRIP_ROUNDS", 12);
  std::mt19937 rng(static_cast<std::mt19937::result_type>(FromEnvironment("ZELK_ROUNDTRIP_SEED", 20261215)));
  for (std::size_t round = 0; round < rounds; ++round) {
    const TTable table = RandomTable(rng);
    SCOPED_TRACE(testing::Message() << "table " << round << " (" << table.size() << " x " << table.front().size()
                                    << ")");
    RoundTrip(table, rng);
    G = nullptr;
    Round.clear();
    if (HasFailure()) break;
  }
}

}  // namespace roundtrip_model_test
