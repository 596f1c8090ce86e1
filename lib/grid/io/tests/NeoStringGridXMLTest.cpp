// XML and JSON files of the grid: the exact bytes written, what xmllint and Python's JSON reader
// say of them, round trips of awkward texts, records read from hand-written documents (nested
// levels to rows), the three import errors with the grid unchanged, and hostile documents.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "lib/grid/io/testsupport/GridFileTestSupport.h"
#include "platform/rtl/XMLDOM.h"

namespace xml_json_test {

// The exit status of a shell command.
int ShellStatus(const std::string& Command) { return WEXITSTATUS(std::system(Command.c_str())); }

class GridXML : public GridFileTest {
protected:
  void SetUp() override {
    GridFileTest::SetUp();
    RegisterXMLDOMClass();
  }
  TRecordingGrid* Filled(const std::vector<std::vector<String>>& Rows, Integer FixedRows = 0) {
    TRecordingGrid* g = MakeFileGrid(static_cast<Integer>(Rows.front().size()), static_cast<Integer>(Rows.size()), 0,
                                     FixedRows);
    for (std::size_t r = 0; r < Rows.size(); ++r)
      for (std::size_t c = 0; c < Rows[r].size(); ++c)
        g->SetCells(static_cast<Integer>(c), static_cast<Integer>(r), Rows[r][c]);
    return g;
  }
  static std::vector<std::vector<String>> Cells(TNeoStringGrid* Grid) {
    std::vector<std::vector<String>> rows;
    for (Integer r = 0; r < Grid->GetRowCount(); ++r) {
      rows.emplace_back();
      for (Integer c = 0; c < Grid->GetColCount(); ++c) rows.back().push_back(Grid->GetCells(c, r));
    }
    return rows;
  }
  bool XmllintAccepts(const std::string& Name) {
    return ShellStatus("xmllint --noout --nonet '" + (Folder / Name).string() + "' 2>/dev/null") == 0;
  }
  std::string LoadError(TNeoStringGrid* Grid, const std::string& Name) {
    try {
      Grid->LoadFromXML(Path(Name), false, false);
    } catch (Exception& E) {
      return UTF8Encode(E.Message);
    }
    return "(loaded)";
  }
};

TEST_F(GridXML, ExportWritesTheTemplatesInAnsiWithEntities) {
  TRecordingGrid* g = Filled({{u"A&B", u"<b> \"q\"", u"caf\u00E9 \u20AC"}, {u"x", u"", u"\U0001F600"}});
  TStringList names;
  names.Add(u"first");
  names.Add(u"second");
  g->SaveToXML(Path("out.xml"), u"list", u"rec", &names, true);
  EXPECT_EQ(Bytes("out.xml"),
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<list>\r\n"
            "<rec>\r\n<first>A&amp;B</first>\r\n<second>&lt;b&gt; &quot;q&quot;</second>\r\n"
            "<FIELD2>caf\xE9 &#8364;</FIELD2>\r\n</rec>\r\n"
            "<rec>\r\n<first>x</first>\r\n<second>&quot;&quot;</second>\r\n<FIELD2>&#128512;</FIELD2>\r\n</rec>\r\n"
            "</list>\r\n");
  EXPECT_TRUE(XmllintAccepts("out.xml"));
  EXPECT_EQ(g->Notes.front(), std::make_pair(TNeoStringGrid::esExportStart, 0));
  EXPECT_EQ(g->Notes.back(), std::make_pair(TNeoStringGrid::esExportDone, -1));

  g->SetQuoteEmptyCells(false);
  g->SetXMLEncoding(u"windows-1252");
  g->SaveToXML(Path("bare.xml"), u"l", u"r", nullptr, false);
  EXPECT_EQ(Bytes("bare.xml").rfind("<?xml version=\"1.0\" encoding=\"windows-1252\" ?>\r\n<l>\r\n", 0), 0u);
  EXPECT_NE(Bytes("bare.xml").find("<r>\r\n<FIELD0>x</FIELD0>\r\n<FIELD2>&#128512;</FIELD2>\r\n</r>"), std::string::npos);
  EXPECT_TRUE(XmllintAccepts("bare.xml"));
}

TEST_F(GridXML, AwkwardTextsReadBackExactly) {
  const std::vector<std::vector<String>> rows = {
      {u"A&B", u"&lt;b&gt;", u"a < b > c"},
      {u"\"quoted\"", u"&amp;", u"\u00C4rger \u00FF"},
      {u"\u4E2D\u6587", u"x&y;z", u"\U0001F600 ok"},
  };
  TRecordingGrid* source = Filled(rows);
  source->SaveToXML(Path("round.xml"), u"list", u"rec", nullptr, true);
  EXPECT_TRUE(XmllintAccepts("round.xml"));
  TRecordingGrid* target = MakeFileGrid(1, 1);
  target->LoadFromXML(Path("round.xml"), false, false);
  EXPECT_EQ(Cells(target), rows);
}

TEST_F(GridXML, EmptyCellsBothWays) {
  const std::vector<std::vector<String>> rows = {{u"a", u"", u"c"}, {u"", u"e", u"f"}};
  TRecordingGrid* source = Filled(rows);
  source->SaveToXML(Path("all.xml"), u"list", u"rec", nullptr, true);
  TRecordingGrid* kept = MakeFileGrid(1, 1);
  kept->LoadFromXML(Path("all.xml"), false, false);
  EXPECT_EQ(Cells(kept), rows);
  // Without the empty elements the default names still carry their columns: nothing moves.
  source->SaveToXML(Path("some.xml"), u"list", u"rec", nullptr, false);
  EXPECT_TRUE(XmllintAccepts("some.xml"));
  TRecordingGrid* placed = MakeFileGrid(1, 1);
  placed->LoadFromXML(Path("some.xml"), false, false);
  EXPECT_EQ(Cells(placed), rows);
  // Names of the caller's own take the columns the records together give them.
  TStringList names;
  for (const char16_t* name : {u"x", u"y", u"z"}) names.Add(name);
  source->SaveToXML(Path("named.xml"), u"list", u"rec", &names, false);
  TRecordingGrid* named = MakeFileGrid(1, 1);
  named->LoadFromXML(Path("named.xml"), false, false);
  EXPECT_EQ(Cells(named), rows);
}

// A merged block's covered cells are not written; the fields after them keep their columns.
TEST_F(GridXML, FieldsAfterAMergedBlockKeepTheirColumns) {
  const std::vector<std::vector<String>> rows = {{u"a", u"b", u"c", u"d"}, {u"e", u"", u"", u"h"}, {u"i", u"j", u"k", u"l"}};
  TRecordingGrid* source = Filled(rows);
  source->MergeCells(1, 0, 2, 2);
  source->SaveToXML(Path("merged.xml"), u"list", u"rec", nullptr, false);
  EXPECT_EQ(Bytes("merged.xml").find("<FIELD2>c</FIELD2>"), std::string::npos);
  const std::vector<std::vector<String>> loaded = {{u"a", u"b", u"", u"d"}, {u"e", u"", u"", u"h"}, rows[2]};
  TRecordingGrid* target = MakeFileGrid(1, 1);
  target->LoadFromXML(Path("merged.xml"), false, false);
  EXPECT_EQ(Cells(target), loaded);
  // Names of the caller's own, and names past the list's end, wherever the block stands.
  struct Case {
    const char* Name;
    std::vector<const char16_t*> Names;
  };
  const Case cases[] = {
      {"every column named", {u"id", u"first", u"second", u"last"}},
      {"two columns named", {u"id", u"first"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TStringList names;
    for (const char16_t* name : c.Names) names.Add(name);
    source->SaveToXML(Path("named.xml"), u"list", u"rec", &names, false);
    EXPECT_TRUE(XmllintAccepts("named.xml"));
    TRecordingGrid* named = MakeFileGrid(1, 1);
    named->LoadFromXML(Path("named.xml"), false, false);
    EXPECT_EQ(Cells(named), loaded);
  }
}

// A record of one field, fields in another order, and records of different fields: every field
// goes into the column of its name; the field names go into the header row.
TEST_F(GridXML, FieldsLoadIntoTheColumnsOfTheirNames) {
  struct Case {
    const char* Name;
    const char* Records;
    std::vector<std::vector<String>> Cells;
  };
  const Case cases[] = {
      {"one field of a record", "<r><FIELD2>c</FIELD2></r><r><FIELD0>a</FIELD0></r>",
       {{u"", u"", u"c"}, {u"a", u"", u""}}},
      {"custom names, one alone", "<r><n>1</n><m>2</m><k>3</k></r><r><k>6</k></r>",
       {{u"1", u"2", u"3"}, {u"", u"", u"6"}}},
      {"first record without its first fields", "<r><k>3</k></r><r><m>5</m><k>6</k></r><r><n>7</n><m>8</m></r>",
       {{u"", u"", u"3"}, {u"", u"5", u"6"}, {u"7", u"8", u""}}},
      {"records of different fields", "<r><a>1</a><b>2</b></r><r><c>3</c></r>",
       {{u"1", u"2", u""}, {u"", u"", u"3"}}},
      {"attributes and elements", "<r id=\"1\"><v>x</v></r><r id=\"2\"/>", {{u"1", u"x"}, {u"2", u""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Write("fields.xml", std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<list>") + c.Records + "</list>\n");
    TRecordingGrid* g = MakeFileGrid(1, 1);
    g->LoadFromXML(Path("fields.xml"), false, false);
    EXPECT_EQ(Cells(g), c.Cells);
  }
  Write("header.xml", "<list><r><k>3</k></r><r><n>1</n><m>2</m><k>4</k></r></list>");
  TRecordingGrid* named = MakeFileGrid(1, 2, 0, 1);
  named->SetSaveFixedRows(true);
  named->LoadFromXML(Path("header.xml"), false, true);
  EXPECT_EQ(Cells(named), (std::vector<std::vector<String>>{{u"n", u"m", u"k"}, {u"", u"", u"3"}, {u"1", u"2", u"4"}}));
}

// The bytes are those of the declared encoding, a character it lacks a reference to its code point;
// a CR stays a CR; a control character XML cannot hold becomes U+FFFD. xmllint and the grid read
// every file; an encoding the grid cannot read back is refused before the file is touched.
TEST_F(GridXML, BytesAreThoseOfTheDeclaredEncoding) {
  struct Case {
    const char* Encoding;
    std::string Field;
  };
  const Case cases[] = {
      {"UTF-8", "\xC3\x84\xE2\x82\xAC\xF0\x9F\x98\x80\xE4\xB8\xAD a&#13;\nb \xEF\xBF\xBD"},
      {"ISO-8859-1", "\xC4&#8364;&#128512;&#20013; a&#13;\nb &#65533;"},
      {"windows-1252", "\xC4\x80&#128512;&#20013; a&#13;\nb &#65533;"},
      {"US-ASCII", "&#196;&#8364;&#128512;&#20013; a&#13;\nb &#65533;"},
  };
  const String value = u"\u00C4\u20AC\U0001F600\u4E2D a\r\nb \x01";
  for (const Case& c : cases) {
    TRecordingGrid* source = Filled({{value}});
    source->SetXMLEncoding(UTF8ToString(c.Encoding));
    source->SaveToXML(Path("enc.xml"), u"list", u"rec", nullptr, false);
    EXPECT_NE(Bytes("enc.xml").find("<FIELD0>" + c.Field + "</FIELD0>"), std::string::npos) << c.Encoding;
    EXPECT_TRUE(XmllintAccepts("enc.xml")) << c.Encoding;
    TRecordingGrid* target = MakeFileGrid(1, 1);
    target->LoadFromXML(Path("enc.xml"), false, false);
    EXPECT_EQ(target->GetCells(0, 0), u"\u00C4\u20AC\U0001F600\u4E2D a\r\nb \uFFFD") << c.Encoding;
  }
  TRecordingGrid* source = Filled({{u"x"}});
  source->SetXMLEncoding(u"EBCDIC-US");
  Write("kept.xml", "old");
  try {
    source->SaveToXML(Path("kept.xml"), u"list", u"rec", nullptr, false);
    ADD_FAILURE() << "an encoding the grid cannot read is written";
  } catch (const ENeoGridError& E) {
    EXPECT_EQ(E.Message, u"XML encoding \"EBCDIC-US\" is not supported");
  }
  EXPECT_EQ(Bytes("kept.xml"), "old");
}

TEST_F(GridXML, OldFilesWithDollarAmpLoadAsAmpersand) {
  Write("old.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<list>\r\n<rec>\r\n<FIELD0>A$amp;B</FIELD0>\r\n"
                   "<FIELD1>$amp;lt; \xE9</FIELD1>\r\n</rec>\r\n</list>\r\n");
  TRecordingGrid* g = MakeFileGrid(1, 1);
  g->LoadFromXML(Path("old.xml"), false, false);
  EXPECT_EQ(Cells(g), (std::vector<std::vector<String>>{{u"A&B", u"&lt; \u00E9"}}));
}

TEST_F(GridXML, RecordsWithAttributesAndNestedLevels) {
  Write("orders.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<orders>\n"
                      "  <order no=\"7\" by=\"Ann\">\n    <item>pen</item>\n    <qty>2</qty>\n  </order>\n"
                      "  <order no=\"8\" by=\"Bob\">\n    <item>ink</item>\n    <qty>5</qty>\n  </order>\n</orders>\n");
  TRecordingGrid* flat = MakeFileGrid(1, 1);
  flat->LoadFromXML(Path("orders.xml"), false, false);
  EXPECT_EQ(Cells(flat), (std::vector<std::vector<String>>{{u"7", u"Ann", u"pen", u"2"}, {u"8", u"Bob", u"ink", u"5"}}));

  // Field names into the header row, the records below it.
  TRecordingGrid* named = MakeFileGrid(1, 2, 0, 1);
  named->SetSaveFixedRows(true);
  named->LoadFromXML(Path("orders.xml"), false, true);
  EXPECT_EQ(Cells(named), (std::vector<std::vector<String>>{{u"no", u"by", u"item", u"qty"},
                                                            {u"7", u"Ann", u"pen", u"2"},
                                                            {u"8", u"Bob", u"ink", u"5"}}));

  Write("nested.xml", "<orders>\n  <order>\n    <id>1</id>\n    <lines>\n"
                      "      <line><item>pen</item><qty>2</qty></line>\n"
                      "      <line><item>ink</item><qty>5</qty></line>\n    </lines>\n  </order>\n</orders>\n");
  TRecordingGrid* levels = MakeFileGrid(1, 1);
  levels->LoadFromXML(Path("nested.xml"), true, false);
  EXPECT_EQ(Cells(levels),
            (std::vector<std::vector<String>>{{u"1", u""}, {u"", u""}, {u"pen", u"2"}, {u"ink", u"5"}}));
  TRecordingGrid* oneRow = MakeFileGrid(1, 1);
  oneRow->LoadFromXML(Path("nested.xml"), false, false);
  EXPECT_EQ(Cells(oneRow), (std::vector<std::vector<String>>{{u"1", u"pen", u"2", u"ink", u"5"}}));
}

TEST_F(GridXML, ImportErrorsLeaveTheGridUnchanged) {
  Write("broken.xml", "<?xml version=\"1.0\"?>\r\n<list>\r\n<rec>\r\n</list>\r\n");
  // Ten levels of ten references: a billion characters if they were expanded.
  std::string laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE l [\n <!ENTITY e0 \"lol\">\n";
  for (int i = 1; i <= 9; ++i) {
    laughs += " <!ENTITY e" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) laughs += "&e" + std::to_string(i - 1) + ";";
    laughs += "\">\n";
  }
  Write("laughs.xml", laughs + "]>\n<l><r><f>&e9;</f></r></l>\n");
  Write("external.xml", "<?xml version=\"1.0\"?>\n<!DOCTYPE l [ <!ENTITY x SYSTEM \"file:///etc/passwd\"> ]>\n"
                        "<l><r><f>&x;</f></r></l>\n");
  TRecordingGrid* g = Filled({{u"a", u"b"}, {u"c", u"d"}});
  const auto before = Cells(g);
  EXPECT_EQ(LoadError(g, "none.xml"), "XML file not found");
  EXPECT_EQ(LoadError(g, "broken.xml"), "XMLDOM Parsing error 3 on line 5");
  EXPECT_EQ(LoadError(g, "laughs.xml").substr(0, 21), "XMLDOM Parsing error ");
  EXPECT_EQ(LoadError(g, "external.xml").substr(0, 21), "XMLDOM Parsing error ");
  UnregisterXMLDOMClass();
  EXPECT_EQ(LoadError(g, "broken.xml"), "XMLDOM server component not found");
  RegisterXMLDOMClass();
  EXPECT_EQ(Cells(g), before);
}

// A name of a default field carries its column, but never past the columns a grid loads: such a
// file is refused before the grid changes, counted from the first saved column.
TEST_F(GridXML, FieldColumnsBeyondTheGridsLimitAreRefused) {
  struct Case {
    const char* Name;
    const char* Records;
    Integer FixedCols;
    const char* Error;   // nullptr: loads
    Integer ColCount;
  };
  const Case cases[] = {
      {"a million columns", "<r><FIELD999999>x</FIELD999999></r>", 0,
       "XML field \"FIELD999999\" falls in column 999999, beyond the 16384 columns a grid loads", 0},
      {"the last column", "<r><FIELD16383>x</FIELD16383></r>", 0, nullptr, 16384},
      {"the last column after a fixed one", "<r><FIELD16383>x</FIELD16383></r>", 1,
       "XML field \"FIELD16383\" falls in column 16384, beyond the 16384 columns a grid loads", 0},
      {"a name after the last column", "<r><FIELD16383>x</FIELD16383><after>y</after></r>", 0,
       "XML field \"after\" falls in column 16384, beyond the 16384 columns a grid loads", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Write("wide.xml", std::string("<list>") + c.Records + "</list>");
    TRecordingGrid* g = MakeFileGrid(3, 2, c.FixedCols);
    g->SetSaveFixedCells(false);
    g->SetCells(2, 1, u"kept");
    const auto before = Cells(g);
    if (c.Error) {
      EXPECT_EQ(LoadError(g, "wide.xml"), c.Error);
      EXPECT_EQ(Cells(g), before);
    } else {
      g->LoadFromXML(Path("wide.xml"), false, false);
      EXPECT_EQ(g->GetColCount(), c.ColCount);
      EXPECT_EQ(g->GetCells(c.ColCount - 1, 0), u"x");
    }
  }
}

// A save that fails half-way leaves the old file byte for byte and no temporary beside it; one
// that succeeds replaces it.
TEST_F(GridXML, FailedSaveKeepsTheOldFile) {
  TRecordingGrid* g = Filled({{u"a", u"b"}, {u"c", u"d"}, {u"e", u"f"}});
  Write("kept.xml", "old contents");
  g->OnFileProgress = [](TObject*, SmallInt Progress) {
    if (Progress >= 50) throw Exception(u"stopped");
  };
  EXPECT_THROW(g->SaveToXML(Path("kept.xml"), u"list", u"rec", nullptr, false), Exception);
  EXPECT_EQ(Bytes("kept.xml"), "old contents");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder), std::filesystem::directory_iterator()), 1);
  g->OnFileProgress = nullptr;
  g->SaveToXML(Path("kept.xml"), u"list", u"rec", nullptr, false);
  EXPECT_NE(Bytes("kept.xml").find("<FIELD1>f</FIELD1>"), std::string::npos);
  EXPECT_TRUE(XmllintAccepts("kept.xml"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder), std::filesystem::directory_iterator()), 1);
  // A folder that cannot be made: the file cannot be created.
  Write("plain", "a file, not a folder");
  try {
    g->SaveToXML(Path("plain/out.xml"), u"list", u"rec", nullptr, false);
    ADD_FAILURE() << "a file was written below a file";
  } catch (const ENeoGridError& E) {
    EXPECT_EQ(E.Message, u"Cannot Create file " + Path("plain/out.xml"));
  }
}

// Every file the writer writes is one xmllint reads: a name XML cannot hold as an element name,
// or that the declared encoding cannot write, is refused before the old file is touched; the
// names it writes come back as the header row.
TEST_F(GridXML, ElementNamesAreValidXMLInTheDeclaredEncoding) {
  struct Case {
    const char* Name;
    const char16_t* Encoding;
    const char16_t* List;
    const char16_t* Record;
    const char16_t* Field;
    const char16_t* Error;   // nullptr: written
  };
  const Case cases[] = {
      {"umlauts in Latin-1", u"ISO-8859-1", u"list", u"rec", u"Gr\u00F6\u00DFe", nullptr},
      {"Chinese in UTF-8", u"UTF-8", u"list", u"rec", u"\u6570\u91CF", nullptr},
      {"a name beyond the BMP in UTF-8", u"UTF-8", u"list", u"rec", u"x\U00010400", nullptr},
      {"euro sign in windows-1252", u"windows-1252", u"list", u"rec", u"\u20AC", nullptr},
      {"Chinese in Latin-1", u"ISO-8859-1", u"list", u"rec", u"\u6570\u91CF",
       u"XML element name \"\u6570\u91CF\" cannot be written in ISO-8859-1"},
      {"umlauts in ASCII", u"US-ASCII", u"list", u"rec", u"Gr\u00F6\u00DFe",
       u"XML element name \"Gr\u00F6\u00DFe\" cannot be written in US-ASCII"},
      {"Latin-1 letter in windows-1252 field", u"windows-1252", u"list", u"rec", u"\u0160ifra", nullptr},
      {"a blank", u"UTF-8", u"list", u"rec", u"my field", u"\"my field\" is not a valid XML element name"},
      {"a leading digit", u"UTF-8", u"list", u"rec", u"1st", u"\"1st\" is not a valid XML element name"},
      {"a namespace prefix", u"UTF-8", u"list", u"rec", u"a:b", u"\"a:b\" is not a valid XML element name"},
      {"an ampersand", u"UTF-8", u"list", u"rec", u"a&b", u"\"a&b\" is not a valid XML element name"},
      {"a lone surrogate", u"UTF-8", u"list", u"rec", u"a\xD800", u"\"a\xD800\" is not a valid XML element name"},
      {"an empty list name", u"UTF-8", u"", u"rec", u"f", u"\"\" is not a valid XML element name"},
      {"a record name with a blank", u"UTF-8", u"list", u"a rec", u"f", u"\"a rec\" is not a valid XML element name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TRecordingGrid* source = Filled({{u"1", u"2"}});
    source->SetXMLEncoding(c.Encoding);
    TStringList names;
    names.Add(c.Field);
    Write("names.xml", "old");
    if (c.Error) {
      try {
        source->SaveToXML(Path("names.xml"), c.List, c.Record, &names, false);
        ADD_FAILURE() << "the name was written";
      } catch (const ENeoGridError& E) {
        EXPECT_EQ(E.Message, c.Error);
      }
      EXPECT_EQ(Bytes("names.xml"), "old");
      continue;
    }
    source->SaveToXML(Path("names.xml"), c.List, c.Record, &names, false);
    EXPECT_TRUE(XmllintAccepts("names.xml"));
    TRecordingGrid* target = MakeFileGrid(1, 2, 0, 1);
    target->SetSaveFixedRows(true);
    target->LoadFromXML(Path("names.xml"), false, true);
    EXPECT_EQ(Cells(target), (std::vector<std::vector<String>>{{c.Field, u"FIELD1"}, {u"1", u"2"}}));
  }
  // Names past the saved columns are never written and so never checked.
  TRecordingGrid* source = Filled({{u"a"}});
  TStringList names;
  names.Add(u"one");
  names.Add(u"not written");
  source->SaveToXML(Path("short.xml"), u"list", u"rec", &names, false);
  EXPECT_TRUE(XmllintAccepts("short.xml"));
}

// The expected load of a file of the table: its rows of cells (NAME.expected: a line a row, the
// cells apart by character 31, with "\\", "\\n", "\\r" and "\\u" standing for a backslash, LF, CR
// and character 31), or the error's message (a line "ERROR " and the message).
struct TExpectedLoad {
  std::string Error;
  std::vector<std::vector<String>> Cells;
};

TExpectedLoad ReadExpectedLoad(const std::filesystem::path& File) {
  TExpectedLoad expected;
  std::ifstream in(File, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("ERROR ")) {
      expected.Error = line.substr(6);
      continue;
    }
    std::vector<String> row;
    std::string cell;
    for (std::size_t i = 0; i <= line.size(); ++i) {
      if (i == line.size() || line[i] == '\x1F') {
        row.push_back(UTF8ToString(cell));
        cell.clear();
      } else if (line[i] == '\\' && i + 1 < line.size()) {
        const char c = line[++i];
        cell += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 'u' ? '\x1F' : c;
      } else {
        cell += line[i];
      }
    }
    expected.Cells.push_back(std::move(row));
  }
  return expected;
}

// The files of tests/data/xml-loads and the fuzz seeds of the SVG documents (any XML a user may
// open), each opened into a grid of default switches as the demo opens a file: the cells, or the
// error with the grid unchanged, are those the loader gave when it walked the whole document
// through the document object (the .expected files were written by it): names placed by the list
// the records give, repeated names, attributes and namespace declarations, mixed content,
// entities, old "$amp;", empty elements, texts beside the records, every encoding the object
// reads, and files that fail anywhere: on the line the object names, a tag of too many
// attributes before any other error.
TEST_F(GridXML, LoadsWhatTheDocumentObjectsWalkLoaded) {
  const std::filesystem::path data = std::filesystem::path(ZELK_TEST_DATA) / "xml-loads";
  const std::string root = ZELK_TEST_DATA;
  const std::filesystem::path seeds = root.substr(0, root.rfind("/lib/grid/")) + "/lib/render/fuzz/svg-corpus";
  std::vector<std::pair<std::filesystem::path, std::filesystem::path>> files;   // the file and its expected load
  for (const auto& entry : std::filesystem::directory_iterator(data))
    if (entry.path().extension() == ".xml")
      files.emplace_back(entry.path(), std::filesystem::path(entry.path()).replace_extension(".expected"));
  for (const auto& entry : std::filesystem::directory_iterator(seeds))
    files.emplace_back(entry.path(), data / ("seed-" + entry.path().stem().string() + ".expected"));
  ASSERT_GE(files.size(), 40u);
  for (const auto& [file, expectedFile] : files) {
    SCOPED_TRACE(file.filename().string());
    ASSERT_TRUE(std::filesystem::exists(expectedFile));
    const TExpectedLoad expected = ReadExpectedLoad(expectedFile);
    // One empty cell, as the demo leaves its grid before a load; cells of its own where the load fails.
    TRecordingGrid* g = expected.Error.empty() ? MakeFileGrid(1, 1) : Filled({{u"a", u"b"}, {u"c", u"d"}});
    const auto before = Cells(g);
    try {
      g->LoadFromXML(UTF8ToString(file.string()), false, false);
      EXPECT_EQ(expected.Error, "");
      EXPECT_EQ(Cells(g), expected.Cells);
    } catch (const Exception& E) {
      EXPECT_EQ(UTF8Encode(E.Message), expected.Error);
      EXPECT_EQ(Cells(g), before);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// JSON

// Each string of the JSON file, in document order, as hexadecimal UTF-8, one per line: Python's
// strict reader decodes the file, which must be pure ASCII.
std::vector<std::string> DecodedStrings(const std::string& File, const std::string& Output) {
  const std::string script =
      "import json,sys\n"
      "raw=open(sys.argv[1],'rb').read(); raw.decode('ascii')\n"
      "def walk(v):\n"
      "  if isinstance(v,str): print(v.encode('utf-8','surrogatepass').hex())\n"
      "  elif isinstance(v,list): [walk(x) for x in v]\n"
      "  elif isinstance(v,dict): [walk(k) or walk(x) for k,x in v.items()]\n"
      "walk(json.loads(raw))\n";
  std::ofstream(Output + ".py") << script;
  std::vector<std::string> lines;
  if (ShellStatus("python3 '" + Output + ".py' '" + File + "' > '" + Output + "'") != 0) return lines;
  std::ifstream in(Output);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Hex(const String& Text) {
  std::string hex;
  char buffer[3];
  for (unsigned char b : UTF8Encode(Text)) {
    std::snprintf(buffer, sizeof buffer, "%02x", b);
    hex += buffer;
  }
  return hex;
}

TEST_F(GridXML, JsonEscapesEverythingOutsidePrintableAscii) {
  const std::vector<String> texts = {u"say \"hi\"", u"C:\\dir\\", u"tab\there\r\nnext\x01", u"caf\u00E9 \u20AC",
                                     u"\U0001F600", u"plain ~\x7F"};
  TRecordingGrid* g = Filled({{texts[0], u"hidden", texts[1], texts[2]}, {texts[3], u"", texts[4], texts[5]}});
  g->HideColumn(1);
  g->SaveToJSON(Path("out.json"), u"row", nullptr);
  const std::string bytes = Bytes("out.json");
  EXPECT_EQ(bytes,
            "{\"grid\":[{\"row\":[\"say \\\"hi\\\"\",\"C:\\\\dir\\\\\",\"tab\\u0009here\\r\\nnext\\u0001\"]}\r\n"
            ",{\"row\":[\"caf\\u00E9 \\u20AC\",\"\\uD83D\\uDE00\",\"plain ~\x7F\"]}\r\n]}\r\n");
  EXPECT_EQ(ShellStatus("python3 -m json.tool '" + (Folder / "out.json").string() + "' > /dev/null"), 0);
  std::vector<std::string> want = {Hex(u"grid")};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i % 3 == 0) want.push_back(Hex(u"row"));
    want.push_back(Hex(texts[i]));
  }
  EXPECT_EQ(DecodedStrings((Folder / "out.json").string(), (Folder / "decoded.txt").string()), want);
}

TEST_F(GridXML, JsonNamesFieldsOnlyWhenEveryColumnHasOne) {
  TRecordingGrid* g = Filled({{u"a", u"b", u"c"}, {u"skipped", u"", u""}, {u"d", u"e", u"f"}});
  g->SetRowHeights(1, 0);
  TStringList names;
  names.Add(u"x");
  names.Add(u"y");
  g->SaveToJSON(Path("short.json"), u"", &names);
  EXPECT_EQ(Bytes("short.json"), "{\"grid\":[[\"a\",\"b\",\"c\"]\r\n,[\"d\",\"e\",\"f\"]\r\n]}\r\n");
  names.Add(u"z \"q\"");
  g->SaveToJSON(Path("named.json"), u"", &names);
  EXPECT_EQ(Bytes("named.json"), "{\"grid\":[[{\"x\":\"a\"},{\"y\":\"b\"},{\"z \\\"q\\\"\":\"c\"}]\r\n"
                                 ",[{\"x\":\"d\"},{\"y\":\"e\"},{\"z \\\"q\\\"\":\"f\"}]\r\n]}\r\n");
  EXPECT_EQ(ShellStatus("python3 -m json.tool '" + (Folder / "named.json").string() + "' > /dev/null"), 0);
  EXPECT_TRUE(g->Notes.empty());
  TRecordingGrid* fixedOnly = MakeFileGrid(2, 2, 0, 1);
  fixedOnly->SetSaveFixedCells(false);
  fixedOnly->SetFixedFooters(1);
  fixedOnly->SaveToJSON(Path("none.json"), u"r", nullptr);
  EXPECT_EQ(Bytes("none.json"), "{\"grid\":[\r\n]}\r\n");
}

}  // namespace xml_json_test
