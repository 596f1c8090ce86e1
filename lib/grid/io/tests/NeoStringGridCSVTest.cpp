// CSV: the quoting switches on a row of awkward cells, written and read back; delimiter detection;
// the reader's rules for blanks, skipped lines, unterminated quotes and growing rows; appending,
// inserting, encodings and the export notifications.
#include <functional>
#include <iterator>
#include <random>

#include <gtest/gtest.h>

#include "lib/grid/io/NeoGridTextFilesInternal.h"
#include "lib/grid/io/testsupport/GridFileTestSupport.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/rtl/Streams.h"

namespace csv_test {

// One row of the cells CSV finds hard: plain, a comma, quotes, both, a leading blank, empty and
// two lines.
const std::vector<String> Awkward = {u"a", u"x,y", u"say \"hi\"", u"\"q\",r", u" b", u"", u"l1\r\nl2"};

struct TSwitches {
  bool QuoteQuote = true;
  bool Always = false;
  bool QuoteEmpty = true;
  bool Java = false;
  bool Multiline = false;
};

void Apply(TNeoStringGrid* Grid, const TSwitches& S) {
  Grid->SetQuoteQuoteCells(S.QuoteQuote);
  Grid->SetAlwaysQuotes(S.Always);
  Grid->SetQuoteEmptyCells(S.QuoteEmpty);
  Grid->SetJavaCSV(S.Java);
  Grid->SetMultilineCells(S.Multiline);
}

std::vector<String> RowCells(TNeoStringGrid* Grid, Integer ARow) {
  std::vector<String> cells;
  for (Integer c = 0; c < Grid->GetColCount(); ++c) cells.push_back(Grid->GetCells(c, ARow));
  return cells;
}

// The cells of every row of Grid, top to bottom.
std::vector<std::vector<String>> AllRowCells(TNeoStringGrid* Grid) {
  std::vector<std::vector<String>> rows;
  for (Integer r = 0; r < Grid->GetRowCount(); ++r) rows.push_back(RowCells(Grid, r));
  return rows;
}

// The text of a file written with Unicode: UTF-8 after its byte-order mark.
String Utf8Text(const std::string& Bytes) {
  EXPECT_EQ(Bytes.substr(0, 3), "\xEF\xBB\xBF");
  return UTF8ToString(Bytes.size() >= 3 ? Bytes.substr(3) : std::string());
}

void LoadText(TNeoStringGrid* Grid, const String& Text, Integer MaxRows = 0, Integer IgnoreRows = 0) {
  TBytesStream stream(TEncoding::UTF8()->GetPreamble());
  stream.Seek(0, soEnd);
  const TBytes bytes = TEncoding::UTF8()->GetBytes(Text);
  stream.WriteBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
  stream.SetPosition(0);
  Grid->LoadFromCSVStream(&stream, MaxRows, IgnoreRows);
}

class GridCSV : public GridFileTest {
protected:
  TRecordingGrid* AwkwardGrid() {
    TRecordingGrid* g = MakeFileGrid(static_cast<Integer>(Awkward.size()), 1);
    for (std::size_t c = 0; c < Awkward.size(); ++c) g->SetCells(static_cast<Integer>(c), 0, Awkward[c]);
    return g;
  }
};

TEST_F(GridCSV, SwitchesQuoteTheCellsAndReadBack) {
  struct Case {
    const char* Name;
    TSwitches Switches;
    String File;
    bool RoundTrip;
  };
  const Case cases[] = {
      {"defaults", {}, u"a,\"x,y\",\"say \"\"hi\"\"\",\"\"\"q\"\",r\",\" b\",\"\",\"l1\vl2\"\r\n", true},
      {"without QuoteQuoteCells an enclosed value still doubles its quotes", {.QuoteQuote = false},
       u"a,\"x,y\",say \"hi\",\"\"\"q\"\",r\",\" b\",\"\",\"l1\vl2\"\r\n", true},
      {"AlwaysQuotes with QuoteQuoteCells", {.Always = true},
       u"\"a\",\"x,y\",\"say \"\"hi\"\"\",\"\"\"q\"\",r\",\" b\",\"\",\"l1\vl2\"\r\n", true},
      {"AlwaysQuotes alone quotes only the values the reader would change", {.QuoteQuote = false, .Always = true},
       u"a,\"x,y\",say \"hi\",\"\"\"q\"\",r\",\" b\",\"\",\"l1\vl2\"\r\n", true},
      {"empty cells unquoted", {.QuoteEmpty = false}, u"a,\"x,y\",\"say \"\"hi\"\"\",\"\"\"q\"\",r\",\" b\",,\"l1\vl2\"\r\n",
       true},
      {"JavaCSV", {.Java = true}, u"a,x,y,\"say \"\"hi\"\"\",\"\"q\"\",r,\" b\",^,l1~l2\r\n", false},
      {"Multilinecells keeps the line break inside quotes", {.Multiline = true},
       u"a,\"x,y\",\"say \"\"hi\"\"\",\"\"\"q\"\",r\",\" b\",\"\",\"l1\r\nl2\"\r\n", true},
      {"Multilinecells and AlwaysQuotes enclose once", {.Always = true, .Multiline = true},
       u"\"a\",\"x,y\",\"say \"\"hi\"\"\",\"\"\"q\"\",r\",\" b\",\"\",\"l1\r\nl2\"\r\n", true},
  };
  for (const Case& c : cases) {
    TRecordingGrid* source = AwkwardGrid();
    Apply(source, c.Switches);
    source->SaveToCSV(Path("awkward.csv"), true);
    EXPECT_EQ(Utf8Text(Bytes("awkward.csv")), c.File) << c.Name;
    if (c.RoundTrip) {
      TRecordingGrid* target = MakeFileGrid(1, 1);
      Apply(target, c.Switches);
      target->SetCSVTrimSpaces(false);
      target->LoadFromCSV(Path("awkward.csv"));
      EXPECT_EQ(RowCells(target, 0), Awkward) << c.Name;
      EXPECT_EQ(target->GetRowCount(), 1) << c.Name;
      delete target;
    }
    delete source;
    G = nullptr;
  }
}

// A value with a blank at either end is enclosed under every set of switches, so that the reader,
// which drops the leading blanks of every field that is not enclosed with CSVTrimSpaces, gives it
// back as it was; the blanks of a value are its own, wherever it stands in the row.
TEST_F(GridCSV, BlanksAtEitherEndReadBack) {
  const std::vector<String> cells = {u" lead", u"trail ", u"  both  ", u" ", u"in side", u" \"q\" ", u" last"};
  const TSwitches switches[] = {{}, {.QuoteQuote = false}, {.QuoteQuote = false, .Always = true},
                                {.QuoteEmpty = false}, {.Multiline = true}, {.Java = true}};
  for (const TSwitches& sw : switches)
    for (bool trim : {true, false}) {
      SCOPED_TRACE(testing::Message() << "QuoteQuote " << sw.QuoteQuote << ", Always " << sw.Always << ", Java "
                                      << sw.Java << ", Multiline " << sw.Multiline << ", CSVTrimSpaces " << trim);
      TRecordingGrid* source = MakeFileGrid(static_cast<Integer>(cells.size()), 1);
      for (std::size_t c = 0; c < cells.size(); ++c) source->SetCells(static_cast<Integer>(c), 0, cells[c]);
      Apply(source, sw);
      source->SaveToCSV(Path("blanks.csv"), true);
      const String file = Utf8Text(Bytes("blanks.csv"));
      EXPECT_NE(file.find(u"\" last\"\r\n"), String::npos) << UTF8Encode(file);
      TRecordingGrid* target = MakeFileGrid(1, 1);
      Apply(target, sw);
      target->SetCSVTrimSpaces(trim);
      target->LoadFromCSV(Path("blanks.csv"));
      EXPECT_EQ(RowCells(target, 0), cells) << UTF8Encode(file);
      delete target;
      delete source;
      G = nullptr;
    }
}

// A line break of any kind (an LF or CR alone, one at the end) keeps the row one record: the cell
// after it stays in its column for the grid and for every other reader, also one that does not
// join lines (CSVMultilineCellImport off). Without Multilinecells every line break is written as
// character 11, in a cell enclosed for its double quotes too.
TEST_F(GridCSV, EveryLineBreakKeepsItsRowOneRecord) {
  struct Case {
    const char* Name;
    TSwitches Switches;
    String Cell;
    String File;
    String ReadBack;
  };
  const Case cases[] = {
      {"LF alone", {}, u"\u00E4\nLF only", u"\"\u00E4\vLF only\",next\r\n", u"\u00E4\r\nLF only"},
      {"CR alone", {}, u"a\rb", u"\"a\vb\",next\r\n", u"a\r\nb"},
      {"CR LF at the end", {}, u"end\r\n", u"\"end\v\",next\r\n", u"end\r\n"},
      {"LF with a quote", {}, u"say \"hi\"\nnow", u"\"say \"\"hi\"\"\vnow\",next\r\n", u"say \"hi\"\r\nnow"},
      {"CR LF with a quote", {}, u"\"a\"\r\nb", u"\"\"\"a\"\"\vb\",next\r\n", u"\"a\"\r\nb"},
      {"a lone CR before a CR LF with a quote", {}, u"\"\r\r\n", u"\"\"\"\v\v\",next\r\n", u"\"\r\n\r\n"},
      {"CR LF with a quote and AlwaysQuotes", {.Always = true}, u"x\r\ny",
       u"\"x\vy\",\"next\"\r\n", u"x\r\ny"},
      {"LF alone with Multilinecells", {.Multiline = true}, u"a\nb", u"\"a\nb\",next\r\n", u"a\r\nb"},
      {"LF alone with JavaCSV", {.Java = true}, u"a\nb", u"a~b,next\r\n", u"a\r\nb"},
  };
  for (const Case& c : cases) {
    TRecordingGrid* source = MakeFileGrid(2, 1);
    Apply(source, c.Switches);
    source->SetCells(0, 0, c.Cell);
    source->SetCells(1, 0, u"next");
    source->SaveToCSV(Path("breaks.csv"), true);
    EXPECT_EQ(UTF8Encode(Utf8Text(Bytes("breaks.csv"))), UTF8Encode(c.File)) << c.Name;
    // Multilinecells writes its line breaks as they are: only a reader that joins lines reads them.
    for (const bool joining : {true, false}) {
      if (!joining && c.Switches.Multiline) continue;
      TRecordingGrid* target = MakeFileGrid(1, 1);
      Apply(target, c.Switches);
      target->SetCSVMultilineCellImport(joining);
      target->LoadFromCSV(Path("breaks.csv"));
      EXPECT_EQ(target->GetRowCount(), 1) << c.Name << ", joining lines " << joining;
      EXPECT_EQ(RowCells(target, 0), (std::vector<String>{c.ReadBack, u"next"})) << c.Name << ", joining " << joining;
      delete target;
    }
    delete source;
    G = nullptr;
  }
}

TEST_F(GridCSV, JavaCSVRestoresEmptyAndMultiLineCells) {
  TRecordingGrid* source = MakeFileGrid(3, 1);
  source->SetJavaCSV(true);
  source->SetCells(0, 0, u"one");
  source->SetCells(2, 0, u"l1\r\nl2");
  source->SaveToCSV(Path("java.csv"), true);
  EXPECT_EQ(Utf8Text(Bytes("java.csv")), u"one,^,l1~l2\r\n");
  TRecordingGrid* target = MakeFileGrid(1, 1);
  target->SetJavaCSV(true);
  target->SetCells(1, 0, u"stale");
  target->LoadFromCSV(Path("java.csv"));
  EXPECT_EQ(RowCells(target, 0), (std::vector<String>{u"one", u"", u"l1\r\nl2"}));
}

TEST_F(GridCSV, DelimiterIsDetectedFromTheFirstTwoLines) {
  struct Case {
    String Text;
    std::vector<String> FirstRow;
  };
  const Case cases[] = {
      {u"a;b;c\r\n1;2;3\r\n", {u"a", u"b", u"c"}},
      {u"a,b;c\r\n1;2,3\r\n", {u"a", u"b;c"}},
      {u"a|b\r\nx\r\n", {u"a", u"b"}},
      {u"a\tb\tc\r\n1\t2\t3\r\n", {u"a", u"b", u"c"}},
      {u"x|y|z\r\n1|2|3\r\n", {u"x", u"y", u"z"}},
      {u"\"a,b\";c\r\n\"d,e\";f\r\n", {u"a,b", u"c"}},
      {u"one field\r\nanother\r\n", {u"one field"}},
      {u"12\";b;c\r\n1;2;3\r\n", {u"12\"", u"b", u"c"}},
      {u"\"l1\r\nl2\";b\r\n1;2\r\n", {u"l1\r\nl2", u"b"}},
  };
  for (const Case& c : cases) {
    TRecordingGrid* g = MakeFileGrid(1, 1);
    LoadText(g, c.Text);
    EXPECT_EQ(RowCells(g, 0), c.FirstRow) << UTF8Encode(c.Text);
    EXPECT_EQ(g->GetDelimiter(), 0) << UTF8Encode(c.Text);
    delete g;
    G = nullptr;
  }
  TRecordingGrid* g = MakeFileGrid(1, 1);
  g->SetDelimiter(u';');
  LoadText(g, u"a,b;c\r\n");
  EXPECT_EQ(RowCells(g, 0), (std::vector<String>{u"a,b", u"c"}));
  EXPECT_EQ(g->GetDelimiter(), u';');
}

TEST_F(GridCSV, ReaderRules) {
  struct Case {
    const char* Name;
    String Text;
    std::function<void(TRecordingGrid*)> Setup;
    Integer IgnoreRows;
    std::vector<std::vector<String>> Rows;
  };
  const auto none = [](TRecordingGrid*) {};
  const auto noTrim = [](TRecordingGrid* g) { g->SetCSVTrimSpaces(false); };
  const Case cases[] = {
      {"the last field keeps its leading blanks without CSVTrimSpaces", u"a,  b\r\n", noTrim, 0, {{u"a", u"  b"}}},
      {"and loses them with it", u"a,  b\r\n", none, 0, {{u"a", u"b"}}},
      {"a single blank stays", u"a, \r\n", none, 0, {{u"a", u" "}}},
      {"other fields keep theirs without CSVTrimSpaces", u" a, b,c\r\n", noTrim, 0, {{u" a", u" b", u"c"}}},
      {"and lose them with it", u" a,  b,c\r\n", none, 0, {{u"a", u"b", u"c"}}},
      {"IgnoreRows drops leading lines", u"h1\r\nh2\r\nd1\r\n", none, 2, {{u"d1"}}},
      {"IgnoreRows as large as the lines drops nothing", u"h1\r\nh2\r\n", none, 2, {{u"h1"}, {u"h2"}}},
      {"IgnoreRows larger drops nothing", u"h1\r\nh2\r\n", none, 5, {{u"h1"}, {u"h2"}}},
      {"without LoadFirstRow the first line left is skipped", u"h1\r\nh2\r\nd1\r\n",
       [](TRecordingGrid* g) { g->SetLoadFirstRow(false); }, 1, {{u"d1"}}},
      {"an unterminated quote keeps its text", u"a,\"b,c\r\n", none, 0, {{u"a", u"b,c"}}},
      {"and runs to the end of the joined lines", u"a,\"b,c\r\nd,e\r\n", none, 0, {{u"a", u"b,c\r\nd,e"}}},
      {"quoted line breaks join lines", u"a,\"l1\r\nl2\",z\r\nb\r\n", none, 0, {{u"a", u"l1\r\nl2", u"z"}, {u"b", u"", u""}}},
      {"without the multi-line import lines stay apart", u"a,\"l1\r\nl2\"\r\n",
       [](TRecordingGrid* g) { g->SetCSVMultilineCellImport(false); }, 0, {{u"a", u"l1"}, {u"l2\"", u""}}},
      {"character 11 becomes CR LF", u"\"l1\vl2\",x\r\n", none, 0, {{u"l1\r\nl2", u"x"}}},
      {"a quote inside a plain field is text", u"a,b\"c,d\r\n12\",x,y\r\nlast,q\"\r\n", none, 0,
       {{u"a", u"b\"c", u"d"}, {u"12\"", u"x", u"y"}, {u"last", u"q\"", u""}}},
      {"a quoted field after a stray quote still joins its lines", u"b\"c,\"l1\r\nl2\",z\r\nn,m,o\r\n", none, 0,
       {{u"b\"c", u"l1\r\nl2", u"z"}, {u"n", u"m", u"o"}}},
      {"doubled quotes close no field", u"\"say \"\"hi\"\"\r\nnow\",x\r\ny,z\r\n", none, 0,
       {{u"say \"hi\"\r\nnow", u"x"}, {u"y", u"z"}}},
      {"a quoted field after trimmed blanks joins its lines", u"a, \"l1\r\nl2\",s\r\nt,u,v\r\n", none, 0,
       {{u"a", u"l1\r\nl2", u"s"}, {u"t", u"u", u"v"}}},
  };
  for (const Case& c : cases) {
    TRecordingGrid* g = MakeFileGrid(1, 1);
    c.Setup(g);
    LoadText(g, c.Text, 0, c.IgnoreRows);
    EXPECT_EQ(AllRowCells(g), c.Rows) << c.Name;
    delete g;
    G = nullptr;
  }
}

TEST_F(GridCSV, EmptyInputAndMissingFiles) {
  TRecordingGrid* g = MakeFileGrid(2, 2);
  g->SetCells(1, 1, u"kept");
  Write("empty.csv", "");
  EXPECT_NO_THROW(g->LoadFromCSV(Path("empty.csv")));
  EXPECT_THROW(g->LoadFromCSV(Path("empty.csv"), TEncoding::UTF8()), Exception);
  TMemoryStream empty;
  EXPECT_THROW(g->LoadFromCSVStream(&empty), Exception);
  EXPECT_THROW(g->LoadFromCSV(Path("missing.csv")), EFOpenError);
  EXPECT_THROW(g->InsertFromCSV(Path("missing.csv")), EFOpenError);
  EXPECT_EQ(g->GetCells(1, 1), u"kept");
  EXPECT_EQ(g->GetRowCount(), 2);
}

TEST_F(GridCSV, RowsGrowByAThousandAndAreTrimmed) {
  TRecordingGrid* g = MakeFileGrid(2, 5);
  std::vector<Integer> counts;
  g->OnRowCountChange = [&](TObject*, Integer, Integer NewCount) { counts.push_back(NewCount); };
  String text;
  for (Integer r = 0; r < 1500; ++r) text += IntToStr(r) + u",v\r\n";
  LoadText(g, text);
  EXPECT_EQ(counts, (std::vector<Integer>{1005, 2005, 1500}));
  EXPECT_EQ(g->St().GetMaxRowCount(), 1500);
  EXPECT_EQ(g->GetCells(0, 1499), u"1499");

  counts.clear();
  LoadText(g, u"a\r\nb\r\nc\r\n", 2);
  EXPECT_EQ(g->GetRowCount(), 2);
  EXPECT_EQ(g->GetCells(0, 1), u"b");
}

TEST_F(GridCSV, ProgressAndNotifications) {
  TRecordingGrid* g = MakeFileGrid(2, 3);
  g->SetRowHeights(1, 0);
  std::vector<SmallInt> progress;
  g->OnFileProgress = [&](TObject*, SmallInt P) { progress.push_back(P); };
  g->SaveToCSV(Path("rows.csv"), true);
  using N = TNeoStringGrid;
  EXPECT_EQ(g->Notes, (std::vector<std::pair<N::TGridExportState, Integer>>{
                            {N::esExportStart, 0}, {N::esExportNextRow, 0}, {N::esExportNextRow, 2}, {N::esExportDone, -1}}));
  EXPECT_EQ(progress, (std::vector<SmallInt>{0, 100}));
  EXPECT_EQ(Utf8Text(Bytes("rows.csv")), u"\"\",\"\"\r\n\"\",\"\"\r\n");

  progress.clear();
  LoadText(g, u"a\r\nb\r\nc\r\nd\r\n");
  EXPECT_EQ(progress, (std::vector<SmallInt>{25, 50, 75, 100}));
  EXPECT_EQ(g->GetRowCount(), 4);
}

TEST_F(GridCSV, AppendInsertRectangleAndPlainText) {
  TRecordingGrid* g = MakeFileGrid(2, 2);
  g->SetCells(0, 0, u"\u00E9t\u00E9");
  g->SetCells(1, 0, u"\u4E2D");
  g->SetCells(0, 1, u"x");
  g->SaveToCSV(Path("plain.csv"), false);
  EXPECT_EQ(Bytes("plain.csv"), "?t?,?\r\nx,\"\"\r\n");
  g->SaveToCSV(Path("rect.csv"), TGridRect{1, 0, 1, 0}, true);
  EXPECT_EQ(Utf8Text(Bytes("rect.csv")), u"\u4E2D\r\n");
  g->AppendToCSV(Path("rect.csv"), true);
  EXPECT_EQ(Utf8Text(Bytes("rect.csv")), u"\u4E2D\r\n\u00E9t\u00E9,\u4E2D\r\nx,\"\"\r\n");

  g->InsertFromCSV(Path("rect.csv"));
  EXPECT_EQ(g->GetRowCount(), 5);
  EXPECT_EQ(RowCells(g, 1), (std::vector<String>{u"x", u""}));
  EXPECT_EQ(RowCells(g, 2), (std::vector<String>{u"\u4E2D", u""}));
  EXPECT_EQ(RowCells(g, 4), (std::vector<String>{u"x", u""}));
}

// With SaveHiddenCells the rows of contracted nodes are written, every one to the last (the save
// range is read once the nodes are open), and the nodes are contracted again afterwards; appending
// writes them too. A rectangle given stays the rectangle.
TEST_F(GridCSV, SaveHiddenCellsWritesEveryRowOfContractedNodes) {
  TRecordingGrid* g = MakeFileGrid(2, 9, 1, 1);
  for (Integer r = 0; r < 9; ++r) g->SetCells(1, r, u"r" + IntToStr(r));
  g->AddNode(1, 4);
  g->AddNode(5, 4);
  g->ContractAll();
  ASSERT_EQ(g->GetRowCount(), 3);
  g->SetSaveHiddenCells(true);
  g->SaveToCSV(Path("every.csv"), false);
  std::string every;
  for (Integer r = 0; r < 9; ++r) every += "\"\",r" + std::to_string(r) + "\r\n";
  EXPECT_EQ(Bytes("every.csv"), every);
  EXPECT_EQ(g->GetRowCount(), 3);
  EXPECT_TRUE(g->GetNodeState(1));
  EXPECT_TRUE(g->GetNodeState(2));
  g->AppendToCSV(Path("every.csv"), false);
  EXPECT_EQ(Bytes("every.csv"), every + every);
  g->SaveToCSV(Path("rect.csv"), TGridRect{1, 0, 1, 1}, false);
  EXPECT_EQ(Bytes("rect.csv"), "r0\r\nr1\r\n");
  EXPECT_EQ(g->GetRowCount(), 3);
}

TEST_F(GridCSV, AFailedSaveLeavesTheOldFile) {
  TRecordingGrid* g = MakeFileGrid(1, 1);
  g->SetCells(0, 0, u"new");
  Write("old.csv", "old\r\n");
  g->OnSaveCell = [](TObject*, Integer, Integer, String&) { throw Exception(u"refused"); };
  EXPECT_THROW(g->SaveToCSV(Path("old.csv"), true), Exception);
  EXPECT_EQ(Bytes("old.csv"), "old\r\n");
  g->OnSaveCell = [](TObject*, Integer, Integer, String& Value) { Value += u"!"; };
  g->SaveToCSV(Path("old.csv"), true);
  EXPECT_EQ(Utf8Text(Bytes("old.csv")), u"new!\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder), std::filesystem::directory_iterator()), 1);

  // Rows go out while they are made: a refusal at the last row of a large save, after most of the
  // new file was written, still leaves the old file and no temporary beside it.
  TRecordingGrid* big = MakeFileGrid(4, 20000);
  for (Integer r = 0; r < big->GetRowCount(); ++r)
    for (Integer c = 0; c < 4; ++c) big->SetCells(c, r, u"row " + IntToStr(r) + u" col " + IntToStr(c));
  big->OnSaveCell = [](TObject*, Integer, Integer ARow, String&) {
    if (ARow == 19999) throw Exception(u"refused");
  };
  EXPECT_THROW(big->AppendToCSV(Path("old.csv"), true), Exception);
  EXPECT_THROW(big->SaveToCSV(Path("old.csv"), true), Exception);
  EXPECT_EQ(Utf8Text(Bytes("old.csv")), u"new!\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder), std::filesystem::directory_iterator()), 1);
  big->OnSaveCell = nullptr;
  big->AppendToCSV(Path("old.csv"), true);
  const std::vector<String> lines = Lines("old.csv");
  ASSERT_EQ(lines.size(), 20001u);
  EXPECT_EQ(lines[0], u"new!");
  EXPECT_EQ(lines[20000], u"row 19999 col 0,row 19999 col 1,row 19999 col 2,row 19999 col 3");
}

// A plain grid writes unchanged cell texts straight from its store; a descendant (which may
// override SaveCell) writes every text through SaveCell. Both must give the same bytes, for every
// kind of cell and switch, and the plain grid's file must read back as its cells.
TEST_F(GridCSV, StoredTextsAndSaveCellWriteTheSameBytes) {
  struct Case {
    const char* Name;
    TSwitches Switches;
    Char Delimiter;
    bool Oem;
    bool SaveMerged;
  };
  const Case cases[] = {
      {"defaults", {}, u',', false, true},
      {"covered merged cells left out", {}, u',', false, false},
      {"semicolon", {}, u';', false, true},
      {"no QuoteQuoteCells", {.QuoteQuote = false}, u',', false, true},
      {"AlwaysQuotes", {.Always = true}, u',', false, true},
      {"empty cells unquoted", {.QuoteEmpty = false}, u',', false, true},
      {"JavaCSV", {.Java = true}, u',', false, true},
      {"Multilinecells", {.Multiline = true}, u',', false, true},
      {"OEM", {}, u',', true, true},
  };
  // Cells that pass as they are, cells the switches rewrite, and cells SaveCell itself changes
  // (markup, a covered merged cell, a check box).
  const std::vector<String> texts = {u"plain", u"x,y", u"x;y", u"say \"hi\"", u"l1\r\nl2", u" lead",
                                     u"\u00E9\u20AC\u4E2D", u"<b>bold</b>", u"=1+2", u"http://example.com/a,b",
                                     u"a long text of more than ten characters", u""};
  for (const Case& c : cases) {
    auto fill = [&](TNeoStringGrid* g) {
      Apply(g, c.Switches);
      g->SetDelimiter(c.Delimiter);
      g->SetOemConvert(c.Oem);
      g->SetSaveMergedCells(c.SaveMerged);
      g->SetSaveWithHTML(false);
      g->SetSaveVirtCells(false);   // stored texts: the route the plain grid may take
      for (std::size_t i = 0; i < texts.size(); ++i) g->SetCells(static_cast<Integer>(i), 0, texts[i]);
      g->SetCells(0, 1, u"base");
      g->MergeCells(0, 1, 2, 1);
      g->SetCells(1, 1, u"covered");
      g->AddCheckBox(2, 1, true, false);
      g->SetCells(3, 1, u"lf\nonly");
    };
    const TGridTestLayout layout{.ColCount = static_cast<Integer>(texts.size()), .RowCount = 2, .ColWidth = 64};
    auto* plain = AddGrid<TNeoStringGrid>(layout);
    auto* hooked = AddGrid<TRecordingGrid>(layout);
    for (TNeoStringGrid* g : {plain, static_cast<TNeoStringGrid*>(hooked)}) {
      g->SetFixedCols(0);
      g->SetFixedRows(0);
      fill(g);
    }
    plain->SaveToCSV(Path("plain.csv"), true);
    hooked->SaveToCSV(Path("hooked.csv"), true);
    EXPECT_EQ(Bytes("plain.csv"), Bytes("hooked.csv")) << c.Name;
    EXPECT_NE(Bytes("plain.csv").find("plain"), std::string::npos) << c.Name;

    if (c.Switches.Multiline && !c.Oem) {
      auto* back = AddGrid<TNeoStringGrid>(layout);
      Apply(back, c.Switches);
      back->SetDelimiter(c.Delimiter);
      back->SetFixedCols(0);
      back->SetFixedRows(0);
      back->LoadFromCSV(Path("plain.csv"));
      // Markup is saved plain; a leading blank is trimmed on reading, as the format has it.
      for (Integer col = 0; col < static_cast<Integer>(texts.size()); ++col) {
        const String& text = texts[static_cast<std::size_t>(col)];
        if (text == u" lead") continue;
        EXPECT_EQ(back->GetCells(col, 0), text == u"<b>bold</b>" ? String(u"bold") : text) << c.Name << " column " << col;
      }
      delete back;
    }
    delete plain;
    delete hooked;
  }
}

// How the reader splits the bytes of a file into lines: every kind of line end, quoted line breaks
// joined by CR LF whatever ended them, the byte-order marks and the ANSI default.
TEST_F(GridCSV, LineEndsAndEncodingsOfTheReader) {
  struct Case {
    const char* Name;
    std::string Bytes;
    Integer IgnoreRows;
    std::vector<std::vector<String>> Rows;
  };
  const Case cases[] = {
      {"CR LF", "a,b\r\nc,d\r\n", 0, {{u"a", u"b"}, {u"c", u"d"}}},
      {"LF", "a,b\nc,d\n", 0, {{u"a", u"b"}, {u"c", u"d"}}},
      {"CR", "a,b\rc,d\r", 0, {{u"a", u"b"}, {u"c", u"d"}}},
      {"LF CR is two line ends", "a,b\n\rc,d", 0, {{u"a", u"b"}, {u"", u""}, {u"c", u"d"}}},
      {"the last line without its end", "a,b\r\nc,d", 0, {{u"a", u"b"}, {u"c", u"d"}}},
      {"one empty line", "\r\n", 0, {{u""}}},
      {"a quoted LF joins with CR LF", "a,\"l1\nl2\",z\n", 0, {{u"a", u"l1\r\nl2", u"z"}}},
      {"a quoted CR joins with CR LF", "a,\"l1\rl2\",z\r", 0, {{u"a", u"l1\r\nl2", u"z"}}},
      {"three lines joined", "\"1\r\n2\r\n3\",x\r\n", 0, {{u"1\r\n2\r\n3", u"x"}}},
      {"ignored lines are dropped before joining: the quote left is text", "\"h\r\nh\"\r\na,b\r\n", 1,
       {{u"h\"", u""}, {u"a", u"b"}}},
      {"UTF-8 byte-order mark", "\xEF\xBB\xBF\xC3\xA9,\xE2\x82\xAC\r\n", 0, {{u"\u00E9", u"\u20AC"}}},
      {"UTF-16 byte-order mark", std::string("\xFF\xFE\xE9\x00,\x00\xAC\x20\r\x00\n\x00", 12), 0, {{u"\u00E9", u"\u20AC"}}},
      {"no mark reads ANSI", "\xE9,\x80\r\n", 0, {{u"\u00E9", u"\u20AC"}}},
      {"no mark and valid UTF-8 reads UTF-8", "\xC3\x84pfel,\xF0\x9F\x98\x80\xE4\xB8\xAD\r\n", 0,
       {{u"\u00C4pfel", u"\U0001F600\u4E2D"}}},
  };
  for (const Case& c : cases) {
    TRecordingGrid* g = MakeFileGrid(1, 1);
    Write("in.csv", c.Bytes);
    g->LoadFromCSV(Path("in.csv"), 0, c.IgnoreRows);
    EXPECT_EQ(AllRowCells(g), c.Rows) << c.Name;
    delete g;
    G = nullptr;
  }
}

// With virtual cells (the default) the plain grid still writes unchanged display texts straight
// from its store; every display hook, a cell with properties and each switch must give the bytes
// SaveCell gives, which the descendant grid always writes.
TEST_F(GridCSV, DisplayTextsAndSaveCellWriteTheSameBytes) {
  struct Case {
    const char* Name;
    TSwitches Switches;
    std::function<void(TNeoStringGrid*)> Hook;
    const char* Marker;   // what the hook puts into the file
  };
  const auto none = [](TNeoStringGrid*) {};
  const Case cases[] = {
      {"defaults", {}, none, "plain"},
      {"AlwaysQuotes", {.Always = true}, none, "\"plain\""},
      {"no QuoteQuoteCells", {.QuoteQuote = false}, none, "plain"},
      {"Multilinecells", {.Multiline = true}, none, "\"l1\r\nl2\""},
      {"JavaCSV", {.Java = true}, none, "l1~l2"},
      {"OnGetDisplText", {},
       [](TNeoStringGrid* g) { g->OnGetDisplText = [](TObject*, Integer, Integer, String& Value) { Value += u"!"; }; },
       "plain!"},
      {"OnGetDisplWideText", {},
       [](TNeoStringGrid* g) { g->OnGetDisplWideText = [](TObject*, Integer, Integer, String& Value) { Value += u"?"; }; },
       "|\\"},   // the display text comes back pair encoded
      {"OnGetFloatFormat", {},
       [](TNeoStringGrid* g) {
         g->OnGetFloatFormat = [](TObject*, Integer, Integer, bool& IsFloat, String& Format) {
           IsFloat = true;
           Format = u"%.3f";
         };
       },
       "12.500"},
      {"URLShowInText", {}, [](TNeoStringGrid* g) { g->SetURLShowInText(true); }, "<a href="},
  };
  const std::vector<String> texts = {u"plain", u"x,y", u"say \"hi\"", u"l1\r\nl2", u"12.5", u"http://example.com/a",
                                     u"\u00E9\u20AC\u4E2D", u"<b>bold</b>", u"a long text of more than ten characters", u""};
  for (const Case& c : cases) {
    const TGridTestLayout layout{.ColCount = static_cast<Integer>(texts.size()), .RowCount = 2, .ColWidth = 64};
    auto* plain = AddGrid<TNeoStringGrid>(layout);
    auto* hooked = AddGrid<TRecordingGrid>(layout);
    for (TNeoStringGrid* g : {plain, static_cast<TNeoStringGrid*>(hooked)}) {
      g->SetFixedCols(0);
      g->SetFixedRows(0);
      Apply(g, c.Switches);
      g->SetSaveWithHTML(true);
      c.Hook(g);
      for (std::size_t i = 0; i < texts.size(); ++i) g->SetCells(static_cast<Integer>(i), 0, texts[i]);
      // Covered cells of a merged range show the base cell's text.
      g->SetCells(0, 1, u"base");
      g->MergeCells(0, 1, 2, 1);
      g->SetCells(1, 1, u"covered");
      g->SetCells(3, 1, u"own");
    }
    plain->SaveToCSV(Path("plain.csv"), true);
    hooked->SaveToCSV(Path("hooked.csv"), true);
    const std::string bytes = Bytes("plain.csv");
    EXPECT_EQ(bytes, Bytes("hooked.csv")) << c.Name;
    EXPECT_NE(bytes.find(c.Marker), std::string::npos) << c.Name;
    EXPECT_EQ(bytes.find("covered"), std::string::npos) << c.Name;
    delete plain;
    delete hooked;
  }
}

// Descendants that override a routine the writers' reading of stored texts passes over: the text
// a save writes is theirs.
class TBracketSaveGrid : public TNeoStringGrid {
public:
  using TNeoStringGrid::TNeoStringGrid;
  String SaveCell(Integer ACol, Integer ARow) override { return u"[" + TNeoStringGrid::SaveCell(ACol, ARow) + u"]"; }
};
class TPrefixExportGrid : public TNeoStringGrid {
public:
  using TNeoStringGrid::TNeoStringGrid;
  String ExportCell(Integer ACol, Integer ARow) override { return u"e" + TNeoStringGrid::ExportCell(ACol, ARow); }
};
class TPrefixFormattedGrid : public TNeoStringGrid {
public:
  using TNeoStringGrid::TNeoStringGrid;
  String GetFormattedCell(Integer ACol, Integer ARow) override {
    return u"f" + TNeoStringGrid::GetFormattedCell(ACol, ARow);
  }
};

TEST_F(GridCSV, ADescendantsSavedTextsAreWritten) {
  const auto fill = [](TNeoStringGrid* Grid) {
    Grid->SetColCount(2);
    Grid->SetRowCount(2);
    Grid->SetFixedCols(0);
    Grid->SetFixedRows(0);
    Grid->SetCells(0, 0, u"a");
    Grid->SetCells(0, 1, u"b c");
    Grid->SetCells(1, 1, u"d");
    return Grid;
  };
  const struct {
    const char* Class;
    TNeoStringGrid* Grid;
    const char16_t* File;
  } cases[] = {
      {"SaveCell", fill(AddGrid<TBracketSaveGrid>({})), u"[a],[]\r\n[b c],[d]\r\n"},
      {"ExportCell", fill(AddGrid<TPrefixExportGrid>({})), u"ea,e\r\neb c,ed\r\n"},
      {"GetFormattedCell", fill(AddGrid<TPrefixFormattedGrid>({})), u"fa,f\r\nfb c,fd\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Class);
    c.Grid->SaveToCSV(Path("descendant.csv"), true);
    EXPECT_EQ(Utf8Text(Bytes("descendant.csv")), String(c.File));
  }
}

// A file of several read chunks: multi-line cells, quotes, delimiters and characters of two to four
// UTF-8 bytes at every offset, read back as the cells that were written.
TEST_F(GridCSV, AFileOfManyChunksReadsBackAsItsCells) {
  const std::vector<String> texts = {u"plain", u"l1\r\nl2 \u20AC", u"say \"hi\", \u00E9", u"\U0001D11E,x", u"\u4E2D\u4E2D\u4E2D",
                                     u"\"\r\n\"", u"x"};
  const Integer cols = 4, rows = 12000;
  TRecordingGrid* g = MakeFileGrid(cols, rows);
  g->SetMultilineCells(true);
  const auto text = [&](Integer C, Integer R) {
    return texts[static_cast<std::size_t>((R * cols + C) % static_cast<Integer>(texts.size()))] + IntToStr(R);
  };
  for (Integer r = 0; r < rows; ++r)
    for (Integer c = 0; c < cols; ++c) g->SetCells(c, r, text(c, r));
  g->SaveToCSV(Path("big.csv"), true);
  ASSERT_GT(Bytes("big.csv").size(), 2 * TTextLineReader::DefaultChunkBytes);

  TRecordingGrid* back = MakeFileGrid(1, 1);
  back->SetDelimiter(u',');
  back->LoadFromCSV(Path("big.csv"));
  ASSERT_EQ(back->GetRowCount(), rows);
  ASSERT_EQ(back->GetColCount(), cols);
  Integer wrong = 0;
  for (Integer r = 0; r < rows; ++r)
    for (Integer c = 0; c < cols; ++c)
      if (back->GetCells(c, r) != text(c, r) && wrong++ < 5) ADD_FAILURE() << "cell " << c << "," << r;
  EXPECT_EQ(wrong, 0);
}

// Files a hand or another program writes, each read with "," as the delimiter: doubled quotes,
// text after a closing quote, line breaks of every kind inside quotes, a trailing delimiter, an
// empty last line, rows shorter and longer than the others, empty cells, byte-order marks and an
// ANSI file, an open quote and blanks around a field.
TEST_F(GridCSV, TrickyFilesReadAsTheirFields) {
  struct Case {
    const char* Name;
    std::string Bytes;
    std::vector<std::vector<String>> Rows;
  };
  const Case cases[] = {
      {"doubled quotes", "\"a\"\"b\",\"\"\"\",\"\"\"\"\"\"\r\n", {{u"a\"b", u"\"", u"\"\""}}},
      {"text after a closing quote is dropped", "\"x,y\"z,w\r\n", {{u"x,y", u"w"}}},
      {"CR LF, LF and a lone CR inside quotes", "a,\"1\r\n2\",\"3\n4\",\"5\r6\"\r\nb,c,d,e\r\n",
       {{u"a", u"1\r\n2", u"3\r\n4", u"5\r\n6"}, {u"b", u"c", u"d", u"e"}}},
      {"a trailing delimiter", "a,b,\r\nc,d,e\r\n", {{u"a", u"b", u""}, {u"c", u"d", u"e"}}},
      {"an empty last line", "a,b\r\n\r\n", {{u"a", u"b"}, {u"", u""}}},
      {"short and long rows", "a\r\nb,c,d,e,f\r\ng,h\r\n",
       {{u"a", u"", u"", u"", u""}, {u"b", u"c", u"d", u"e", u"f"}, {u"g", u"h", u"", u"", u""}}},
      {"empty cells, quoted or not", ",,\r\n\"\",x,\"\"\r\n", {{u"", u"", u""}, {u"", u"x", u""}}},
      {"a UTF-8 mark", "\xEF\xBB\xBF\xC3\xA4,\xF0\x9F\x98\x80\r\n", {{u"\u00E4", u"\U0001F600"}}},
      {"ANSI without a mark", "\xE4\xF6,\xFC\r\n", {{u"\u00E4\u00F6", u"\u00FC"}}},
      {"an open quote runs to the end", "a,\"b\r\nc,d\r\n", {{u"a", u"b\r\nc,d"}}},
      {"blanks around fields", " a, \"b\" ,c\r\n", {{u"a", u"b", u"c"}}},
      {"a quote inside a plain field is text", "a,b\"c,\"d\"\r\n", {{u"a", u"b\"c", u"d"}}},
  };
  for (const Case& c : cases) {
    TRecordingGrid* g = MakeFileGrid(1, 1);
    g->SetDelimiter(u',');
    Write("in.csv", c.Bytes);
    g->LoadFromCSV(Path("in.csv"));
    EXPECT_EQ(AllRowCells(g), c.Rows) << c.Name;
    delete g;
    G = nullptr;
  }
}

// A quoted cell of umlauts, an emoji and CJK with a line break, placed so that it crosses the
// reader's chunk edges at every offset around them (a character cut in two, a CR cut from its LF).
TEST_F(GridCSV, CellsAcrossChunkEdgesReadWhole) {
  const std::string cell = "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80\xE4\xB8\xAD\r\n\xC3\xB6";
  const String text = u"\u00E4\u20AC\U0001F600\u4E2D\r\n\u00F6";
  for (std::size_t shift = 0; shift < 16; ++shift) {
    std::string bytes = "\xEF\xBB\xBF";
    Integer rows = 0;
    std::vector<std::size_t> edges;
    for (std::size_t edge = TTextLineReader::DefaultChunkBytes; edge <= 3 * TTextLineReader::DefaultChunkBytes;
         edge += TTextLineReader::DefaultChunkBytes) {
      // Plain rows up to a few bytes before the edge, then the cell.
      while (bytes.size() + 20 < edge - shift) {
        bytes += "plain,row\r\n";
        ++rows;
      }
      bytes += std::string(edge - shift - bytes.size() - 3, 'x') + ",\"" + cell + "\"\r\n";
      ++rows;
      edges.push_back(static_cast<std::size_t>(rows - 1));
    }
    Write("edges.csv", bytes);
    TRecordingGrid* g = MakeFileGrid(1, 1);
    g->SetDelimiter(u',');
    g->LoadFromCSV(Path("edges.csv"));
    ASSERT_EQ(g->GetRowCount(), rows) << "shift " << shift;
    for (std::size_t r : edges) EXPECT_EQ(g->GetCells(1, static_cast<Integer>(r)), text) << "shift " << shift << ", row " << r;
    EXPECT_EQ(g->GetCells(1, 0), u"row") << "shift " << shift;
    delete g;
    G = nullptr;
  }
}

// Random cells saved as the demo saves them and opened as the demo opens them come back as they
// were, each line break in a cell as CR LF: cells of commas, quotes, blanks, tabs, line breaks of
// every kind, umlauts, emoji and CJK, empty ones, over files of one chunk and of several.
TEST_F(GridCSV, RandomCellsSavedAndOpenedComeBack) {
  const String pieces[] = {u"a",  u"Z",  u",",      u"\"",     u" ",       u"\t",  u"\r\n",
                           u"\n", u"\r", u"\u00E4", u"\u20AC", u"\U0001F600", u"\u4E2D", u";"};
  std::mt19937 random(20261216);
  const auto pick = [&](std::size_t N) { return static_cast<std::size_t>(random() % N); };
  const auto model = [](const String& Cell) {
    // The reader makes every line break inside quotes a CR LF.
    String out;
    for (std::size_t i = 0; i < Cell.size(); ++i) {
      if (Cell[i] == u'\r' || Cell[i] == u'\n') {
        out += u"\r\n";
        if (Cell[i] == u'\r' && i + 1 < Cell.size() && Cell[i + 1] == u'\n') ++i;
      } else {
        out += Cell[i];
      }
    }
    return out;
  };
  for (int round = 0; round < 12; ++round) {
    const Integer cols = 1 + static_cast<Integer>(pick(8)), rows = 1 + static_cast<Integer>(pick(round % 3 == 0 ? 3000 : 40));
    std::vector<String> cells;
    TRecordingGrid* g = MakeFileGrid(cols, rows);
    g->SetMultilineCells(true);
    for (Integer r = 0; r < rows; ++r)
      for (Integer c = 0; c < cols; ++c) {
        String cell;
        for (std::size_t n = pick(12); n > 0; --n) cell += pieces[pick(std::size(pieces))];
        g->SetCells(c, r, cell);
        cells.push_back(model(cell));
      }
    g->SaveToCSV(Path("round.csv"), true);
    TRecordingGrid* back = MakeFileGrid(1, 1);
    back->SetMultilineCells(true);
    back->SetCSVTrimSpaces(false);
    back->SetDelimiter(u',');
    back->LoadFromCSV(Path("round.csv"));
    ASSERT_EQ(back->GetRowCount(), rows) << "round " << round;
    ASSERT_EQ(back->GetColCount(), cols) << "round " << round;
    Integer wrong = 0;
    for (Integer r = 0; r < rows; ++r)
      for (Integer c = 0; c < cols; ++c)
        if (back->GetCells(c, r) != cells[static_cast<std::size_t>(r * cols + c)] && wrong++ < 3)
          ADD_FAILURE() << "round " << round << ", cell " << c << "," << r;
    EXPECT_EQ(wrong, 0);
    delete back;
    delete g;
    G = nullptr;
  }
}

}  // namespace csv_test
