// Aligned text tables and fixed-width records: the bytes written for the alignments, multi-line
// cells and wide columns, the width list completed for the caller, records read back by sorted
// start positions, failures that leave the grid as it was, and the strict number reading.
#include <gtest/gtest.h>

#include "lib/grid/io/testsupport/GridFileTestSupport.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/TextFile.h"
#include "platform/ui/Forms.h"

namespace fixed_text_test {

// Builds small grids, exports them through the grid's text writers and compares the file's exact
// bytes, or writes a file and checks the cells read from it. Width and position lists are passed
// by pointer and serve both ways: a save completes the missing widths in the caller's list, a load
// sorts it, so tests look at the list after the call too. Loops that build a grid for each case
// clear G before the next one.
class GridFixedText : public GridFileTest {
protected:
  // Rows of cells; column 1 centred, numbers right-aligned.
  TRecordingGrid* TableGrid(const std::vector<std::vector<String>>& Rows) {
    // The first row sets the column count, so Rows must not be empty and no later row should be
    // longer than the first.
    TRecordingGrid* g = MakeFileGrid(static_cast<Integer>(Rows.front().size()), static_cast<Integer>(Rows.size()));
    for (std::size_t r = 0; r < Rows.size(); ++r)
      for (std::size_t c = 0; c < Rows[r].size(); ++c)
        g->SetCells(static_cast<Integer>(c), static_cast<Integer>(r), Rows[r][c]);
    g->SetAutoNumAlign(true);
    // HAlign is written for column 1 alone; other columns keep the alignment passed in. Tests that
    // need plain left-aligned columns remove this handler afterwards.
    g->OnGetAlignment = [](TObject*, Integer, Integer ACol, TAlignment& HAlign, TVAlignment&) {
      if (ACol == 1) HAlign = taCenter;
    };
    return g;
  }
  static TIntList List(std::initializer_list<Integer> Values) {
    TIntList list(0, 0);
    for (Integer v : Values) list.Add(v);
    return list;
  }
  // Copies the list into a vector so that it can be compared with the expected widths or positions
  // in one check.
  static std::vector<Integer> Values(const TIntList& List) {
    std::vector<Integer> values;
    for (Integer i = 0; i < List.GetCount(); ++i) values.push_back(List.GetInteger(i));
    return values;
  }
};

TEST_F(GridFixedText, AlignedColumnsRightAlignNumbersAndCentreByBlankPairs) {
  // Column 0 is 6 wide: 1.5 takes three blanks in front and one separator. Column 1 is 5 wide:
  // ab grows to one blank on each side, then two, 6 characters and no separator blank.
  TRecordingGrid* g = TableGrid({{u"abcdef", u"abcde"}, {u"1.5", u"ab"}, {u"hidden", u"row"}});
  // Height 0 hides the row: the file gets two lines, and the notes name rows 0 and 1 only. Its
  // text "hidden" is as long as "abcdef", so column 0 is 6 wide whether or not hidden rows are
  // measured.
  g->SetRowHeights(2, 0);
  g->SaveToASCII(Path("table.txt"), false);
  EXPECT_EQ(Bytes("table.txt"), "abcdef abcde \r\n   1.5   ab  \r\n");
  EXPECT_EQ(g->Notes, (std::vector<std::pair<TNeoStringGrid::TGridExportState, Integer>>{
                          {TNeoStringGrid::esExportStart, 0},
                          {TNeoStringGrid::esExportNextRow, 0},
                          {TNeoStringGrid::esExportNextRow, 1},
                          {TNeoStringGrid::esExportDone, -1}}));
}

TEST_F(GridFixedText, MultiLineCellsContinueAtTheColumnStart) {
  struct Case {
    bool Multiline;
    std::string File;
  };
  // Column 1 starts after two characters and a separator, so line2 is indented by three blanks.
  // With multi-line cells the column is as wide as line2, 5 plus a separator; without them just l1
  // counts, 2 plus a separator, and the second line is left out.
  const Case cases[] = {
      {true, "x  l1    \r\n   line2\r\nyy       \r\n"},
      {false, "x  l1 \r\nyy    \r\n"},
  };
  for (const Case& c : cases) {
    TRecordingGrid* g = TableGrid({{u"x", u"l1\r\nline2"}, {u"yy", u""}});
    g->OnGetAlignment = nullptr;
    g->SetMultilineCells(c.Multiline);
    g->SaveToASCII(Path("lines.txt"), false);
    EXPECT_EQ(Bytes("lines.txt"), c.File) << c.Multiline;
    G = nullptr;
  }
}

TEST_F(GridFixedText, ColumnsOf256CharactersAndMoreKeepTheirFullWidth) {
  TRecordingGrid* g = TableGrid({{String(300, u'a'), u"b"}, {u"c", u"d"}});
  g->OnGetAlignment = nullptr;
  g->SaveToASCII(Path("wide.txt"), false);
  // The c is followed by 299 blanks of padding and one separator, which puts d under b.
  EXPECT_EQ(Bytes("wide.txt"), std::string(300, 'a') + " b \r\nc" + std::string(300, ' ') + "d \r\n");
}

TEST_F(GridFixedText, AppendWritesAfterTheLinesOfTheFileInTheGridEncoding) {
  TRecordingGrid* g = TableGrid({{u"\u00E9t\u00E9", u"\u20AC"}});
  g->SetEncoding(geUTF8);
  g->SaveToASCII(Path("t.txt"), true);
  // The byte order mark stands once, at the start of the file; the appended line must not bring a
  // second one.
  g->AppendToASCII(Path("t.txt"), true);
  EXPECT_EQ(Bytes("t.txt"), "\xEF\xBB\xBF\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \r\n\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \r\n");
  // Appending to a file that does not exist creates it. With false as the last argument the text
  // goes out in single code page bytes, the euro as 80 hex, although the grid's encoding is still
  // UTF-8.
  g->AppendToASCII(Path("new.txt"), false);
  EXPECT_EQ(Bytes("new.txt"), "\xE9t\xE9 \x80 \r\n");
}

TEST_F(GridFixedText, HourglassIsRestoredAfterAFailedSave) {
  TRecordingGrid* g = TableGrid({{u"a", u"b"}});
  // Sets a known cursor first, as the check after the exception compares with it.
  Screen->SetCursor(crDefault);
  std::filesystem::create_directories(Folder / "taken");   // a folder cannot be replaced by the file
  EXPECT_ANY_THROW(g->SaveToASCII(Path("taken"), false));
  EXPECT_EQ(Screen->GetCursor(), crDefault);
}

TEST_F(GridFixedText, FixedWidthFillsTheMissingWidthsAndCutsOrPads) {
  struct Case {
    const char* Name;
    std::vector<Integer> Given;
    std::vector<Integer> Completed;
    std::string File;
  };
  // A missing width becomes the longest text plus one: abc gives 4, de gives 3. A given width is
  // kept even where it cuts, so width 2 turns abc into ab with no blank before de. Texts start at
  // the left of their field, though TableGrid centres column 1.
  const Case cases[] = {
      {"empty list", {}, {4, 3}, "ab  c  \r\nabc de \r\n"},
      {"first width given", {2}, {2, 3}, "abc  \r\nabde \r\n"},
      {"all given", {1, 1}, {1, 1}, "ac\r\nad\r\n"},
  };
  for (const Case& c : cases) {
    TRecordingGrid* g = TableGrid({{u"ab", u"c"}, {u"abc", u"de"}});
    TIntList positions(0, 0);
    for (Integer v : c.Given) positions.Add(v);
    g->SaveToFixed(Path("fixed.txt"), &positions);
    EXPECT_EQ(Values(positions), c.Completed) << c.Name;
    EXPECT_EQ(Bytes("fixed.txt"), c.File) << c.Name;
    G = nullptr;
  }
}

TEST_F(GridFixedText, FixedWidthFieldsHoldTheCodePagesCharacters) {
  // Latin-1 as itself, the euro as its byte, a character the code page lacks (a surrogate pair
  // too) as one "?", a line break as a blank, each cut or padded to three characters.
  TRecordingGrid* g = TableGrid({{u"\u00E9x", u"\u20AC", u"\u0080", u"\u0081", u"\U0001F600z", u"a\r\nb",
                                  u"\u00FFlong", u"\u00A0"}});
  TIntList positions(0, 0);
  for (int i = 0; i < 8; ++i) positions.Add(3);
  g->SaveToFixed(Path("fixed.txt"), &positions);
  // U+0080 becomes "?" because byte 80 belongs to the euro, while U+0081 passes as its own byte.
  // CR LF counts as one blank, so "a b" fills its three characters exactly.
  EXPECT_EQ(Bytes("fixed.txt"), "\xE9x \x80  ?  \x81  ?z a b\xFFlo\xA0  \r\n");
}

TEST_F(GridFixedText, FixedWidthFailuresRaiseAndKeepTheColumnCount) {
  TRecordingGrid* g = TableGrid({{u"a", u"hid", u"c"}});
  g->HideColumn(1);
  // The hidden column is written too, which is why "hid" appears in the file below; the save must
  // still leave the column count as it was with the column hidden.
  g->SetSaveHiddenCells(true);
  const Integer cols = g->GetColCount();
  TIntList positions(0, 0);
  // With a plain file in the folder's place, creating the output fails, which gives the grid's own
  // error with the file name.
  Write("plain", "a file where a folder is needed");
  try {
    g->SaveToFixed(Path("plain/fixed.txt"), &positions);
    ADD_FAILURE() << "no error";
  } catch (ENeoGridError& E) {
    EXPECT_EQ(E.Message, u"Cannot Create file " + Path("plain/fixed.txt"));
  }
  // This device opens normally but refuses the data written, so the failure comes after creation
  // and arrives as the runtime's I/O error.
  EXPECT_THROW(g->SaveToFixed(u"/dev/full", &positions), EInOutError);
  EXPECT_EQ(g->GetColCount(), cols);
  g->SaveToFixed(Path("fixed.txt"), &positions);
  EXPECT_EQ(Bytes("fixed.txt"), "a hid c \r\n");
  EXPECT_EQ(g->GetColCount(), cols);
}

// Fields cut at every kind of start - before the first character, inside a line, past its end,
// two at one place - hold what the runtime's Copy cuts of the line and, trimmed, what Trim leaves
// of that (blanks and control characters at both ends), whatever the line's length.
TEST_F(GridFixedText, FieldsAreTheLinesCopiesAtTheirStarts) {
  const std::vector<String> lines = {u"\t lead and tail \x01 ", u"", u"ab", u"0123456789abcdefghijklmnop",
                                     u" \u00E4\U0001F600 x\x7F  y "};
  String text;
  for (const String& line : lines) text += line + u"\r\n";
  Write("fields.txt", UTF8Encode(text));
  // Neighbouring starts bound a field, so n starts give n - 1 fields. Starts 2 and 5 cut "123"
  // from the digits line, 5 and 5 give an empty field, and 9 to 40 runs to the line's end. The
  // last list has one-character fields that split the emoji between its UTF-16 halves, as Copy
  // does.
  const std::vector<std::vector<Integer>> startLists = {{-3, 2, 5, 5, 9, 40}, {1, 3}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 30}};
  for (const std::vector<Integer>& starts : startLists) {
    for (const bool trim : {false, true}) {
      SCOPED_TRACE(trim);
      TRecordingGrid* g = MakeFileGrid(1, 1);
      TIntList positions(0, 0);
      for (Integer s : starts) positions.Add(s);
      g->LoadFromFixed(Path("fields.txt"), &positions, trim, -1);
      // The empty line keeps its row and the final line break adds none. Stops here on a mismatch,
      // before cells of rows that do not exist are read.
      ASSERT_EQ(g->GetRowCount(), static_cast<Integer>(lines.size()));
      for (std::size_t r = 0; r < lines.size(); ++r)
        for (std::size_t f = 0; f + 1 < starts.size(); ++f) {
          const String field = Copy(lines[r], starts[f], starts[f + 1] - starts[f]);
          EXPECT_EQ(g->GetCells(static_cast<Integer>(f), static_cast<Integer>(r)), trim ? Trim(field) : field)
              << r << " " << f;
        }
      G = nullptr;
    }
  }
}

TEST_F(GridFixedText, LoadSortsThePositionsAndReadsTheFieldsBetweenThem) {
  Write("in.txt", "0123456789abcdefghijXYZ\r\n  one     two\r\nshort\r\n");
  struct Case {
    const char* Name;
    bool Trim;
    Integer MaxRows;
    std::vector<std::vector<String>> Cells;
  };
  // Positions count from 1, and the last one only ends the last field: 1, 11 and 21 give two
  // fields of ten characters, and XYZ from position 21 on is dropped. A line too short for a field
  // gives an empty cell.
  const Case cases[] = {
      {"all lines trimmed", true, -1, {{u"0123456789", u"abcdefghij"}, {u"one", u"two"}, {u"short", u""}}},
      {"untrimmed", false, -1, {{u"0123456789", u"abcdefghij"}, {u"  one     ", u"two"}, {u"short", u""}}},
      {"MaxRows 0 reads one line", true, 0, {{u"0123456789", u"abcdefghij"}}},
      {"MaxRows 2", true, 2, {{u"0123456789", u"abcdefghij"}, {u"one", u"two"}}},
  };
  for (const Case& c : cases) {
    // Starts with five columns and one row, so the load has to shrink the columns to two and, in
    // the cases with more lines, add rows.
    TRecordingGrid* g = MakeFileGrid(5, 1);
    TIntList positions(0, 0);
    for (Integer v : {11, 1, 21}) positions.Add(v);
    g->LoadFromFixed(Path("in.txt"), &positions, c.Trim, c.MaxRows);
    EXPECT_EQ(Values(positions), (std::vector<Integer>{1, 11, 21})) << c.Name;
    EXPECT_EQ(g->GetColCount(), 2) << c.Name;
    EXPECT_EQ(g->GetRowCount(), static_cast<Integer>(c.Cells.size())) << c.Name;
    for (std::size_t r = 0; r < c.Cells.size(); ++r)
      for (std::size_t col = 0; col < 2; ++col)
        EXPECT_EQ(g->GetCells(static_cast<Integer>(col), static_cast<Integer>(r)), c.Cells[r][col]) << c.Name;
    G = nullptr;
  }
  // A missing file must raise before the grid is resized or cleared, hence the size and the cell
  // text checked afterwards.
  TRecordingGrid* g = MakeFileGrid(3, 2);
  g->SetCells(0, 0, u"kept");
  TIntList positions(0, 0);
  try {
    g->LoadFromFixed(Path("none.txt"), &positions, true, -1);
    ADD_FAILURE() << "no error";
  } catch (ENeoGridError& E) {
    EXPECT_EQ(E.Message, u"File " + Path("none.txt") + u" not found");
  }
  EXPECT_EQ(g->GetColCount(), 3);
  EXPECT_EQ(g->GetCells(0, 0), u"kept");
}

TEST_F(GridFixedText, CellToRealReadsTheLocaleNumberStrictly) {
  const TFormatSettings saved = FormatSettings;
  // FormatSettings is shared by the whole program; the guard puts it back even when an exception
  // leaves the test early.
  const auto restore = ScopeExit([&] { FormatSettings = saved; });
  struct Case {
    TFormatSettings Settings;
    String Text;
    Double Value;
  };
  // An empty cell reads as 0, parentheses negate, and a unit after the number is ignored. In
  // German settings the point groups and the comma is the decimal sign, so (1.234,5) is -1234.5.
  const Case cases[] = {
      {TFormatSettings::USEnglish(), u"", 0},
      {TFormatSettings::USEnglish(), u"1,234.5", 1234.5},
      {TFormatSettings::USEnglish(), u"(2.25)", -2.25},
      {TFormatSettings::USEnglish(), u"-7", -7},
      {TFormatSettings::German(), u"(1.234,5)", -1234.5},
      {TFormatSettings::German(), u"12,5 kg", 12.5},
  };
  TRecordingGrid* g = MakeFileGrid(2, 2);
  for (const Case& c : cases) {
    FormatSettings = c.Settings;
    g->SetCells(1, 1, c.Text);
    EXPECT_DOUBLE_EQ(g->CellToReal(1, 1), c.Value) << UTF8Encode(c.Text);
  }
  FormatSettings = TFormatSettings::USEnglish();
  g->SetCells(1, 1, u"-");
  try {
    g->CellToReal(1, 1);
    ADD_FAILURE() << "no error";
  } catch (ENeoGridError& E) {
    // The position counts from 1 and lies just past the lone minus sign, where a digit was
    // expected.
    EXPECT_EQ(E.Message, u"Error at position: 2 in Cell [1, 1].");
  }
}

}  // namespace fixed_text_test
