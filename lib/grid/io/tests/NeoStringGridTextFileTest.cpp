// The grid's own cell text format: the lines a file and a stream hold, files read back, golden
// files byte for byte, a stream shared with other data, progress, hostile input, and a file load
// that lets messages run while the grid is filled.
#include <functional>

#include <gtest/gtest.h>

#include "lib/grid/data/NeoFilter.h"
#include "lib/grid/io/NeoPrintSettings.h"
#include "lib/grid/io/testsupport/GridFileTestSupport.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/Grids.h"

namespace text_file_test {

// The UTF-16 lines of a stream the grid wrote, from position 0.
std::vector<String> StreamLines(TMemoryStream& Stream) {
  // The grid's writer leaves the stream at its end, so it is rewound before reading. The decoding
  // is fixed to UTF-16 because the stream form stores plain code units, unlike the file form,
  // which is UTF-8 or ANSI.
  TStringList list;
  Stream.SetPosition(0);
  list.LoadFromStream(&Stream, TEncoding::Unicode());
  return list.ToStringArray();
}

// Puts raw UTF-16 units at the current position, with no mark, length or closing NUL. The byte
// count is units times the unit size, so "12" writes 4 bytes. The position ends behind the text,
// so callers rewind before loading.
void WriteUnits(TStream& Stream, const String& Text) {
  Stream.WriteBuffer(Text.data(), static_cast<Int64>(Text.size() * sizeof(Char)));
}

// Tests that delete a grid themselves also set G to nullptr, so that the fixture keeps no pointer
// to a deleted grid.
class GridTextFile : public GridFileTest {
protected:
  // The 3 x 2 grid with one fixed row and column, its fixed cells not saved.
  TRecordingGrid* SmallGrid(const String& Text) {
    // Of 3 columns and 2 rows one each is fixed. With the fixed cells unsaved, columns 1 and 2 of
    // row 1 remain, which is why the expected headers read "2,1".
    TRecordingGrid* g = MakeFileGrid(3, 2, 1, 1);
    g->SetSaveFixedCells(false);
    g->SetCells(1, 1, Text);
    return g;
  }
};

TEST_F(GridTextFile, FileAndStreamHoldTheirLines) {
  struct Case {
    const char* Name;
    String Text;
    std::function<void(TRecordingGrid*)> Setup;
    bool Stream;
    std::vector<String> Expected;
  };
  // A case without a special setup still needs something to call: an empty std::function would
  // throw when invoked.
  const auto none = [](TRecordingGrid*) {};
  // Expected lines are the column and row counts, then "cw index,width", then "column,row,text".
  // The same cell (1, 1) is "1,1,abc" in a file but "0,0,abc" in a stream, which counts from the
  // save range. The empty cell (2, 1) gets no line, and a row of height 0 loses its cells while
  // the header still counts it.
  const Case cases[] = {
      {"file: the non-fixed part, absolute indexes", u"abc", none, false, {u"2,1", u"cw 1,64", u"cw 2,64", u"1,1,abc"}},
      {"stream: every width, relative indexes", u"abc", none, true, {u"2,1", u"cw 0,64", u"cw 1,64", u"cw 2,64", u"0,0,abc"}},
      {"CR LF packed as TAB BS", u"a\r\nb", none, false, {u"2,1", u"cw 1,64", u"cw 2,64", u"1,1,a\t\bb"}},
      {"a lone LF is packed too", u"a\nb", none, false, {u"2,1", u"cw 1,64", u"cw 2,64", u"1,1,a\bb"}},
      {"commas stay in the text", u"x,y,z", none, false, {u"2,1", u"cw 1,64", u"cw 2,64", u"1,1,x,y,z"}},
      {"a suppressed row is left out of the file", u"abc", [](TRecordingGrid* g) { g->SetRowHeights(1, 0); }, false,
       {u"2,1", u"cw 1,64", u"cw 2,64"}},
      {"but not out of the stream", u"abc", [](TRecordingGrid* g) { g->SetRowHeights(1, 0); }, true,
       {u"2,1", u"cw 0,64", u"cw 1,64", u"cw 2,64", u"0,0,abc"}},
      {"a column's own width", u"abc", [](TRecordingGrid* g) { g->SetColWidths(2, 90); }, false,
       {u"2,1", u"cw 1,64", u"cw 2,90", u"1,1,abc"}},
  };
  for (const Case& c : cases) {
    TRecordingGrid* g = SmallGrid(c.Text);
    c.Setup(g);
    std::vector<String> lines;
    if (c.Stream) {
      TMemoryStream stream;
      g->SaveToStream(&stream);
      lines = StreamLines(stream);
    } else {
      g->SaveToFile(Path("grid.txt"), true);
      lines = Lines("grid.txt");
    }
    EXPECT_EQ(lines, c.Expected) << c.Name;
    delete g;
    G = nullptr;
  }
}

TEST_F(GridTextFile, HiddenColumnsWidenTheSavedRange) {
  TRecordingGrid* g = MakeFileGrid(5, 2);
  g->SetSaveFixedCells(false);
  // Row 1 gets the letters a to e, one a column, so each saved line shows which column it came
  // from. Row 0 stays empty and adds no cell lines.
  for (Integer c = 0; c < 5; ++c) g->SetCells(c, 1, String(1, Char(u'a' + c)));
  // Columns 1 and 2 hold b and c. With them hidden the saved indexes close up: d moves from 3 to 1
  // and e from 4 to 2, and the header counts 3 columns.
  g->HideColumns(1, 2);
  g->SaveToFile(Path("plain.txt"), true);
  EXPECT_EQ(Lines("plain.txt"), (std::vector<String>{u"3,2", u"cw 0,64", u"cw 1,64", u"cw 2,64", u"0,1,a", u"1,1,d",
                                                     u"2,1,e"}));
  // The columns are still hidden here; the switch alone brings b and c back into the file and
  // gives d and e their full indexes again.
  g->SetSaveHiddenCells(true);
  g->SaveToFile(Path("hidden.txt"), true);
  EXPECT_EQ(Lines("hidden.txt"), (std::vector<String>{u"5,2", u"cw 0,64", u"cw 1,64", u"cw 2,64", u"cw 3,64", u"cw 4,64",
                                                      u"0,1,a", u"1,1,b", u"2,1,c", u"3,1,d", u"4,1,e"}));
}

TEST_F(GridTextFile, FilesReadBack) {
  struct Case {
    const char* Name;
    String Text;
    bool Multiline;
    String Back;
  };
  // The setting decides what a packed CR LF becomes on loading: a full line break, or a cut after
  // the first line. A lone LF survives without it. The text with a NUL is built with its length of
  // 5, since a plain literal would end at the NUL.
  const Case cases[] = {
      {"plain text", u"abc", false, u"abc"},
      {"CR LF without Multilinecells keeps the first line", u"a\r\nb", false, u"a"},
      {"CR LF with Multilinecells", u"a\r\nb", true, u"a\r\nb"},
      {"a lone LF", u"a\nb", false, u"a\nb"},
      {"a NUL with a line break", String(u"a\r\n\0b", 5), true, String(u"a\r\n\0b", 5)},
  };
  for (const Case& c : cases) {
    TRecordingGrid* source = SmallGrid(c.Text);
    source->SetColWidths(2, 77);
    source->SaveToFile(Path("grid.txt"), true);
    // The target starts larger than the saved grid and with default widths, so the load has to
    // shrink it: 2 saved columns and 1 fixed make 3, 1 saved row and 1 fixed make 2. The fixed
    // cells must be left out here as they were by the writer.
    TRecordingGrid* target = MakeFileGrid(7, 9, 1, 1);
    target->SetSaveFixedCells(false);
    target->SetMultilineCells(c.Multiline);
    target->LoadFromFile(Path("grid.txt"));
    EXPECT_EQ(target->GetColCount(), 3) << c.Name;
    EXPECT_EQ(target->GetRowCount(), 2) << c.Name;
    EXPECT_EQ(target->GetColWidths(2), 77) << c.Name;
    EXPECT_EQ(target->GetCells(1, 1), c.Back) << c.Name;
    delete source;
    delete target;
    G = nullptr;
  }
}

TEST_F(GridTextFile, GoldenFilesByteForByte) {
  TRecordingGrid* g = MakeFileGrid(2, 2);
  g->SetCells(0, 0, u"\u00E9");
  g->SetCells(1, 0, u"\u20AC");
  g->SetCells(0, 1, u"\u4E2D");
  g->SetCells(1, 1, u"a,b");
  const std::string data = std::string(ZELK_TEST_DATA) + "/textfile/";
  // The flag picks the encoding: true writes UTF-8, false ANSI. Both files are compared in binary,
  // so a changed line end or byte-order mark would show as well as a changed character.
  for (const auto& [name, unicode] : {std::pair{"utf8.txt", true}, std::pair{"ansi.txt", false}}) {
    g->SaveToFile(Path(name), unicode);
    std::ifstream golden(data + name, std::ios::binary);
    EXPECT_EQ(Bytes(name), std::string(std::istreambuf_iterator<char>(golden), std::istreambuf_iterator<char>())) << name;
  }
  TRecordingGrid* back = MakeFileGrid(1, 1);
  back->LoadFromFile(UTF8ToString(data) + u"utf8.txt");
  EXPECT_EQ(back->GetCells(0, 1), u"\u4E2D");
  back->LoadFromFile(UTF8ToString(data) + u"ansi.txt");
  EXPECT_EQ(back->GetCells(1, 0), u"\u20AC");
  // The ANSI code page has the euro sign but not U+4E2D, so that character comes back as a
  // question mark, while the UTF-8 file keeps it.
  EXPECT_EQ(back->GetCells(0, 1), u"?");
}

TEST_F(GridTextFile, StreamStopsAtForeignDataAndCopiesGrids) {
  TRecordingGrid* source = SmallGrid(u"a\r\nb");
  source->SetCells(2, 1, u"x,y");
  TMemoryStream stream;
  source->SaveToStream(&stream);
  // The end of the grid's data is noted before other text is appended. The loader has to read
  // "END" to see that it is no grid line, and must then put the position back to exactly here, so
  // that the next reader of the stream loses nothing.
  const Int64 foreign = stream.GetPosition();
  WriteUnits(stream, u"END\r\nmore,data,here\r\n");
  stream.SetPosition(0);
  // A reader set up like the writer: the indexes are relative to the same save range.
  TRecordingGrid* target = MakeFileGrid(2, 2, 1, 1);
  target->SetSaveFixedCells(false);
  // Without this the cell with a CR LF would load as its first line only.
  target->SetMultilineCells(true);
  target->LoadFromStream(&stream);
  EXPECT_EQ(stream.GetPosition(), foreign);
  EXPECT_EQ(target->GetColCount(), 3);
  EXPECT_EQ(target->GetRowCount(), 2);
  EXPECT_EQ(target->GetCells(1, 1), u"a\r\nb");
  EXPECT_EQ(target->GetCells(2, 1), u"x,y");

  // A copy takes every cell whole, multi-line ones too, and the source's own setting for them.
  for (const bool multiline : {false, true}) {
    // The copy starts once with each value of the setting, so in one of the two rounds it differs
    // from the source and Assign has to change it.
    TRecordingGrid* copy = MakeFileGrid(1, 1);
    source->SetSaveFixedCells(true);
    copy->SetMultilineCells(multiline);
    copy->Assign(source);
    EXPECT_EQ(copy->GetCells(1, 1), u"a\r\nb");
    EXPECT_EQ(copy->GetCells(2, 1), u"x,y");
    EXPECT_EQ(copy->GetMultilineCells(), source->GetMultilineCells());
  }
}

TEST_F(GridTextFile, NotificationsAndProgress) {
  TRecordingGrid* g = MakeFileGrid(2, 3);
  // A height of 0 suppresses row 1: the notes below go from row 0 straight to row 2, yet progress
  // still passes through 50.
  g->SetRowHeights(1, 0);
  std::vector<SmallInt> progress;
  g->OnFileProgress = [&](TObject*, SmallInt P) { progress.push_back(P); };
  g->SaveToFile(Path("grid.txt"), true);
  using N = TNeoStringGrid;
  EXPECT_EQ(g->Notes, (std::vector<std::pair<N::TGridExportState, Integer>>{
                            {N::esExportStart, 0}, {N::esExportNextRow, 0}, {N::esExportNextRow, 2}, {N::esExportDone, -1}}));
  EXPECT_EQ(progress, (std::vector<SmallInt>{0, 50, 100}));

  TRecordingGrid* one = MakeFileGrid(2, 1);
  one->SetCells(1, 0, u"only");
  one->SaveToFile(Path("one.txt"), true);
  // Both handlers fill the same vector, so the values of the first save are dropped. The handler
  // is set after the one-row file is saved, so just the load is recorded; it reports 0 and no 100.
  progress.clear();
  one->OnFileProgress = [&](TObject*, SmallInt P) { progress.push_back(P); };
  one->LoadFromFile(Path("one.txt"));
  EXPECT_EQ(progress, std::vector<SmallInt>{0});
  EXPECT_EQ(one->GetCells(1, 0), u"only");
}

TEST_F(GridTextFile, HostileFilesGiveTheirErrorOrTheCellsRead) {
  struct Case {
    const char* Name;
    std::string Content;
    bool Fails;
    Integer Cols, Rows;
    std::vector<std::pair<TPoint, String>> Cells;
  };
  // The length is given because the bytes include NULs. It counts the literal's 13 bytes and its
  // closing NUL.
  const std::string garbage("\x01\xFF\xFE,\x00\x9F\r\n\x00,\x00,\xC3", 14);
  // A refused header leaves the 4 x 4 size the grid had before. The file loader is lenient with
  // numbers: "3x,2y" gives 3 columns and 2 rows, and "1z,1,ab" lands in (1, 1). Column 5 or -1 of
  // a 2 x 2 grid drops that line, and the lines after it still load.
  const Case cases[] = {
      {"huge counts", "999999999,999999999\r\n0,0,x\r\n", true, 4, 4, {}},
      {"no columns", "0,5\r\n", true, 4, 4, {}},
      {"negative counts", "-3,2\r\n", true, 4, 4, {}},
      {"partial numbers keep their digits", "3x,2y\r\n1z,1,ab\r\n", false, 3, 2, {{{1, 1}, u"ab"}}},
      {"a line without commas goes to (0, 0)", "2,2\r\nplain\r\n", false, 2, 2, {{{0, 0}, u"plain"}}},
      {"cells outside the grid are skipped", "2,2\r\n5,0,far\r\n-1,0,neg\r\n1,0,in\r\n", false, 2, 2, {{{1, 0}, u"in"}}},
      {"a truncated cell line", "2,2\r\n1,1,ab\r\n0,", false, 2, 2, {{{1, 1}, u"ab"}}},
      {"binary garbage", "2,2\r\n" + garbage, false, 2, 2, {}},
  };
  for (const Case& c : cases) {
    TRecordingGrid* g = MakeFileGrid(4, 4);
    Write("hostile.txt", c.Content);
    if (c.Fails) {
      EXPECT_THROW(g->LoadFromFile(Path("hostile.txt")), ENeoGridError) << c.Name;
    } else {
      EXPECT_NO_THROW(g->LoadFromFile(Path("hostile.txt"))) << c.Name;
      for (const auto& [at, text] : c.Cells) EXPECT_EQ(g->GetCells(at.x, at.y), text) << c.Name;
    }
    // Checked after failures too: a load that throws must not have resized the grid.
    EXPECT_EQ(g->GetColCount(), c.Cols) << c.Name;
    EXPECT_EQ(g->GetRowCount(), c.Rows) << c.Name;
    delete g;
    G = nullptr;
  }
  TRecordingGrid* g = MakeFileGrid(2, 2);
  EXPECT_THROW(g->LoadFromFile(Path("missing.txt")), EFOpenError);
}

TEST_F(GridTextFile, HostileStreamsGiveTheirErrorOrTheCellsRead) {
  struct Case {
    const char* Name;
    String Content;
    std::function<void(TRecordingGrid*, TMemoryStream&)> Load;
  };
  const auto throwsConvert = [](TRecordingGrid* g, TMemoryStream& s) { EXPECT_THROW(g->LoadFromStream(&s), EConvertError); };
  // The stream loader is stricter than the file loader: text where a header or cell number belongs
  // raises EConvertError instead of being read as far as its digits go. Cells outside the counts
  // are still skipped.
  const Case cases[] = {
      {"a header that is no number", u"abc,2\r\n", throwsConvert},
      {"no header comma", u"12\r\n", throwsConvert},
      {"a cell index that is no number", u"2,2\r\n1,x,a\r\n", throwsConvert},
      {"huge counts", u"999999999,999999999\r\n",
       [](TRecordingGrid* g, TMemoryStream& s) { EXPECT_THROW(g->LoadFromStream(&s), ENeoGridError); }},
      {"a width index beyond the grid", u"2,2\r\ncw 7,10\r\n",
       [](TRecordingGrid* g, TMemoryStream& s) { EXPECT_THROW(g->LoadFromStream(&s), EInvalidGridOperation); }},
      {"cells far outside the counts are skipped", u"2,2\r\n0,999999999,x\r\n999999999,0,y\r\n1,1,in\r\n",
       [](TRecordingGrid* g, TMemoryStream& s) {
         g->LoadFromStream(&s);
         EXPECT_EQ(g->GetCells(1, 1), u"in");
         // Reaching the end shows that the skipped cells were taken as grid lines, not as foreign
         // data to stop at.
         EXPECT_EQ(s.GetPosition(), s.GetSize());
       }},
      {"an odd last byte ends the stream", u"2,2\r\n1,1,in",
       [](TRecordingGrid* g, TMemoryStream& s) {
         // One extra byte is half a UTF-16 unit. The loader must end there and still store the
         // last line, which has no line break.
         s.SetSize(s.GetSize() + 1);
         g->LoadFromStream(&s);
         EXPECT_EQ(g->GetCells(1, 1), u"in");
       }},
  };
  for (const Case& c : cases) {
    TRecordingGrid* g = MakeFileGrid(4, 4);
    TMemoryStream stream;
    WriteUnits(stream, c.Content);
    stream.SetPosition(0);
    // The checks run inside the case's function, which does not know the case's name; the trace
    // adds it to their failures.
    SCOPED_TRACE(c.Name);
    c.Load(g, stream);
    delete g;
    G = nullptr;
  }
}

// The file loader lets pending messages run: a form released, keys for the grid and a second load
// asked for meanwhile must wait for the load to end or be dropped.
TEST_F(GridTextFile, MessagesDuringALoadLeaveTheGridWhole) {
  TRecordingGrid* source = MakeFileGrid(3, 40);
  for (Integer r = 0; r < 40; ++r) source->SetCells(1, r, IntToStr(r));
  source->SaveToFile(Path("long.txt"), true);
  // A 1 x 1 file: if the second load got through, the row count of 40 would be lost.
  Write("other.txt", "1,1\r\n0,0,other\r\n");
  ShowGrid(true);
  TRecordingGrid* g = source;
  bool asked = false, freed = false;
  Form->OnDestroy = [&](TObject*) { freed = true; };
  g->OnFileProgress = [&](TObject*, SmallInt) {
    // Progress is reported repeatedly, and the load asked for below could report it again, so the
    // flag is set before anything else happens.
    if (asked) return;
    asked = true;
    // Release posts the destruction instead of doing it at once, so the form would die inside the
    // load if the loader's message loop handled it.
    Form->Release();
    PostMessage(g->GetHandle(), WM_KEYDOWN, VK_DELETE, 0);
    PostMessage(g->GetHandle(), WM_CHAR, u'z', 0);
    g->LoadFromFile(Path("other.txt"));
  };
  // The cells are emptied first, so that the numbers found afterwards can only come from the file.
  for (Integer r = 0; r < 40; ++r) g->SetCells(1, r, String());
  g->LoadFromFile(Path("long.txt"));
  EXPECT_TRUE(asked);
  EXPECT_FALSE(freed);
  EXPECT_EQ(g->GetRowCount(), 40);
  for (Integer r = 0; r < 40; ++r) EXPECT_EQ(g->GetCells(1, r), IntToStr(r)) << r;
  // With the load over, the waiting release is handled and the form goes. Form and G are then
  // cleared so that the fixture does not touch destroyed objects.
  Pump();
  EXPECT_TRUE(freed);
  Form = nullptr;
  G = nullptr;
}

// A load runs the message loop while it fills the grid, so that the window repaints, but once a
// percentage of the rows, not once a line: a message posted after a cell was stored is handled at
// the next run of the loop, so the messages handled count the runs that had a cell before them.
TEST_F(GridTextFile, ALoadRunsTheMessageLoopOncePerPercentage) {
  constexpr Integer Rows = 20000;
  TRecordingGrid* source = MakeFileGrid(2, Rows);
  for (Integer r = 0; r < Rows; ++r) source->SetCells(1, r, IntToStr(r));
  source->SaveToFile(Path("rows.txt"), true);
  ShowGrid(true);
  constexpr UINT Marker = WM_APP + 17;
  // True while a marker is queued, which keeps at most one there: however many cells are stored
  // between two runs of the loop, they count as one run.
  bool pending = false;
  Integer runs = 0;
  // Application outlives the test and the new handler refers to local variables, so the old
  // handler is put back right after the load, before any check.
  const TMessageEvent previous = Application->OnMessage;
  Application->OnMessage = [&](TMsg& Msg, bool& Handled) {
    if (Msg.message != Marker) return;
    ++runs;
    pending = false;
    Handled = true;
  };
  TRecordingGrid* g = source;
  g->OnLoadCell = [&](TObject*, Integer, Integer, String&) {
    if (pending) return;
    pending = true;
    PostMessage(Form->GetHandle(), Marker, 0, 0);
  };
  g->LoadFromFile(Path("rows.txt"));
  Application->OnMessage = previous;
  g->OnLoadCell = nullptr;
  EXPECT_EQ(g->GetCells(1, Rows - 1), IntToStr(Rows - 1));
  // Percentages 0 to 100 give at most 101 runs, one for about 200 of the 20000 rows; a run for
  // each line would give thousands. The lower bound leaves room for runs without a marker waiting.
  EXPECT_GE(runs, 50);
  EXPECT_LE(runs, 101);
}

}  // namespace text_file_test

namespace text_file_test {

// Every text loader reads a file without a byte-order mark as UTF-8 when its bytes are valid UTF-8
// (what LibreOffice, Python and most Linux programs write) and as ANSI otherwise, so that a stored
// ANSI file reads as before.
TEST_F(GridTextFile, UnmarkedUtf8ReadsAsUtf8InEveryTextLoader) {
  const String value = u"\u00C4pfel \U0001F600 \u4E2D";
  const std::string utf8 = UTF8Encode(value);
  struct Case {
    const char* Name;
    std::string Bytes;
    String Expected;
  };
  // In the ANSI bytes 0xC4 would open a two-byte UTF-8 sequence, but "p" cannot continue it, so
  // the text is not valid UTF-8 and is read as ANSI, where 0x80 is the euro sign.
  const Case cases[] = {
      {"UTF-8", utf8, value},
      {"ANSI", "\xC4pfel \x80", u"\u00C4pfel \u20AC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TRecordingGrid* g = MakeFileGrid(2, 2);
    Write("cells.csv", "x," + c.Bytes + "\n");
    g->LoadFromCSV(Path("cells.csv"));
    EXPECT_EQ(g->GetCells(1, 0), c.Expected) << "CSV";
    Write("cells.txt", "2,1\r\n1,0," + c.Bytes + "\r\n");
    g->LoadFromFile(Path("cells.txt"));
    EXPECT_EQ(g->GetCells(1, 0), c.Expected) << "cell text file";
    Write("fixed.txt", "ab" + c.Bytes + "\r\n");
    // Column starts count from 1: "ab" fills positions 1 and 2, the value begins at 3, and 100
    // lies beyond the end of both texts, so the value is not cut.
    TIntList starts(0, 0);
    starts.Add(1);
    starts.Add(3);
    starts.Add(100);
    g->LoadFromFixed(Path("fixed.txt"), &starts, true, -1);
    EXPECT_EQ(g->GetCells(1, 0), c.Expected) << "fixed width";
    Write("print.ini", "[Grid]\r\nTitleText=" + c.Bytes + "\r\n");
    g->LoadPrintSettings(Path("print.ini"), u"Grid");
    EXPECT_EQ(g->GetPrintSettings()->GetTitleText(), c.Expected) << "print settings";
    Write("filter.ini", "[FILTER]\r\nCOUNT=1\r\n[ITEM0]\r\nCONDITION=" + c.Bytes + "\r\n");
    g->LoadFilter(Path("filter.ini"));
    // A fatal check, because the next line reads item 0, which must exist.
    ASSERT_EQ(g->GetFilter()->GetCount(), 1);
    EXPECT_EQ(g->GetFilter()->GetItems(0)->GetCondition(), c.Expected) << "filter file";
    delete g;
    G = nullptr;
  }
}

}  // namespace text_file_test
