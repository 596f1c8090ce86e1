// The automation exchange: A1 addresses, the spreadsheet and word-processor servers over a real
// headless LibreOffice (one office for the program, skipped with the reason when soffice is
// missing), the "server not found" paths with the office module made missing, and the Access
// import through SQLite's ODBC driver under the Access driver's name.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <thread>

#include "lib/grid/io/NeoGridA1Address.h"
#include "lib/grid/io/testsupport/AwkwardValues.h"
#include "lib/grid/io/testsupport/GridFileTestSupport.h"
#include "platform/db/ADODB.h"
#include "platform/rtl/ComObj.h"
#include "platform/rtl/Modules.h"
#include "platform/office/testsupport/OfficeFixture.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/testsupport/Command.h"
#include "platform/rtl/testsupport/ScopedEnv.h"

namespace office_exchange_test {

// ---------------------------------------------------------------------------------------------
// A1 addresses

struct TAddressCase {
  const Char* Address;
  bool Parsed;
  TA1Range Range;
};

TEST(GridA1Address, UsedRangeAddressesGiveTheirFirstAndLastCell) {
  const TAddressCase cases[] = {
      {u"$B$2:$D$4", true, {2, 2, 4, 4}},
      {u"$A$1:$AB$5", true, {1, 1, 28, 5}},
      {u"$ZZ$1:$ZZ$2", true, {702, 1, 702, 2}},
      {u"$C$3", true, {3, 3, 3, 3}},
      {u"A1", true, {1, 1, 1, 1}},
      {u"D7", true, {1, 1, 1, 1}},     // a single reference without "$" stands for (1, 1)
      {u"1:3", true, {1, 1, 256, 3}},  // whole rows
      {u"$A$-1:$B$2", false, {}},      // a sign: the used range's counts are taken
      {u"$A$1:$B$x", false, {}},
      {u"$$:$$", false, {}},
      {u"$7$1", false, {}},                 // digits where letters belong
      {u"$A$1:$B$99999999999", false, {}},  // beyond a row number
      {u"$D$4:$B$2", false, {}},            // ends before it starts
  };
  for (const TAddressCase& c : cases) {
    TA1Range range{9, 9, 9, 9};
    EXPECT_EQ(ParseA1Range(c.Address, range), c.Parsed) << UTF8Encode(c.Address);
    if (c.Parsed) {
      EXPECT_EQ(range, c.Range) << UTF8Encode(c.Address);
    }
  }
}

TEST(GridA1Address, ColumnLettersRunFromAToZZAndOn) {
  const std::pair<Integer, const Char*> cases[] = {
      {1, u"A"},   {26, u"Z"},   {27, u"AA"},  {28, u"AB"},   {30, u"AD"},
      {52, u"AZ"}, {256, u"IV"}, {702, u"ZZ"}, {703, u"AAA"}, {0, u""}};
  for (const auto& [column, letters] : cases) EXPECT_EQ(A1ColumnLetters(column), letters) << column;
}

// ---------------------------------------------------------------------------------------------
// Servers that cannot be created

class GridOfficeMissing : public GridFileTest {
protected:
  void SetUp() override {
    GridFileTest::SetUp();
    RegisterOfficeServers();
    SetModuleMissing(u"zelkoffice.dll", true);
  }
  void TearDown() override {
    SetModuleMissing(u"zelkoffice.dll", false);
    UnregisterOfficeServers();
    GridFileTest::TearDown();
  }
};

TEST_F(GridOfficeMissing, EveryCallSaysWhichServerIsMissingAndRestoresTheCursor) {
  TRecordingGrid* g = MakeFileGrid(3, 3);
  const String file = Path("book.xlsx");
  Screen->SetCursor(crCross);
  const std::pair<const Char*, std::function<void()>> calls[] = {
      {u"Excel OLE server not found", [&] { g->GetXLSSheets(file); }},
      {u"Excel OLE server not found", [&] { g->LoadFromXLS(file); }},
      {u"Excel OLE server not found", [&] { g->LoadFromXLSSheet(file, u"One"); }},
      {u"Excel OLE server not found", [&] { g->SaveToXLS(file, true); }},
      {u"Excel OLE server not found", [&] { g->SaveToXLSSheet(file, u"One"); }},
      {u"Word OLE server not found", [&] { g->SaveToDOC(Path("doc.docx"), true); }},
      {u"Word OLE server not found", [&] { g->AppendToDoc(Path("doc.docx"), u"Mark"); }},
  };
  for (const auto& [message, call] : calls) {
    try {
      call();
      ADD_FAILURE() << "no error for " << UTF8Encode(message);
    } catch (const ENeoGridError& e) {
      EXPECT_EQ(e.Message, message);
    }
    EXPECT_EQ(Screen->GetCursor(), crCross);
  }
  Screen->SetCursor(crDefault);
  EXPECT_FALSE(std::filesystem::exists(Folder / "book.xlsx"));
}

// ---------------------------------------------------------------------------------------------
// Against LibreOffice

// The user profile of the soffice runs that convert files for the checks: one for the program, so
// that only the first conversion pays for making it.
std::string ConversionProfile() {
  return (std::filesystem::temp_directory_path() /
          ("zelk-grid-convert-" + std::to_string(::getpid())))
      .string();
}

// The grid's cells from (0, 0) on, row by row.
void Fill(TNeoStringGrid* Grid, const std::vector<std::vector<String>>& Rows) {
  for (std::size_t r = 0; r < Rows.size(); ++r)
    for (std::size_t c = 0; c < Rows[r].size(); ++c)
      Grid->SetCells(static_cast<Integer>(c), static_cast<Integer>(r), Rows[r][c]);
}

// The suite's office: started by its first server and kept running by an application object of
// the suite's own until the last test; the grid's exports find it running.
class GridOffice : public GridFileTest {
protected:
  static void SetUpTestSuite() {
    if (!HaveCommands("soffice")) return;
    setenv("ZELK_OFFICE_PIPE", ("zelk_office_test_grid_" + std::to_string(::getpid())).c_str(), 1);
    RegisterOfficeServers();
    Shared() = std::make_unique<Variant>(CreateOleObject(u"excel.application"));
  }
  static void TearDownTestSuite() {
    if (!Shared()) return;
    Shared().reset();
    UnregisterOfficeServers();
    std::filesystem::remove_all(ConversionProfile());
  }
  static std::unique_ptr<Variant>& Shared() {
    static std::unique_ptr<Variant> Excel;
    return Excel;
  }

  void SetUp() override {
    GridFileTest::SetUp();
    if (!Shared())
      GTEST_SKIP()
          << "soffice (LibreOffice) is not installed: the automation exchange is not tested";
  }
  // No office runs while it lives (the suite's own is let go, its workbooks closed, and started
  // again afterwards): an export then starts an office of its own and quits it.
  class TNoRunningOffice {
  public:
    TNoRunningOffice() {
      CloseWorkbooks();
      Shared().reset();
    }
    ~TNoRunningOffice() { Shared() = std::make_unique<Variant>(CreateOleObject(u"excel.application")); }
    TNoRunningOffice(const TNoRunningOffice&) = delete;
    TNoRunningOffice& operator=(const TNoRunningOffice&) = delete;
  };

  // Body against the suite's running office (the cells go into a sheet through calls), then against
  // none, where the export starts an office of its own and writes a new workbook whole; Prefix
  // ("running-", "own-") names the files of each.
  static void EitherOffice(const std::function<void(const std::string& Prefix)>& Body) {
    for (const bool running : {true, false}) {
      const std::string prefix = running ? "running-" : "own-";
      SCOPED_TRACE(prefix);
      std::optional<TNoRunningOffice> alone;
      if (!running) alone.emplace();
      Body(prefix);
    }
  }

  // The workbooks an export left open in the running office are closed, so that each test starts
  // with none.
  void TearDown() override {
    CloseWorkbooks();
    GridFileTest::TearDown();
  }
  static void CloseWorkbooks() {
    if (Shared())
      while (OleCall(OleCall(*Shared(), u"WorkBooks"), u"Count").AsInt64() > 0)
        OleCall(OleCall(*Shared(), u"ActiveWorkBook"), u"Close", {Variant(false)});
  }

  // A workbook written through the server: Values (rows of texts) from (Col, Row) of its first
  // sheet on, columns and rows from 1.
  String WriteBook(const std::string& Name, Integer Col, Integer Row,
                   const std::vector<std::vector<Variant>>& Values) {
    const Variant excel = CreateOleObject(u"excel.application");
    const Variant book = OleCall(OleCall(excel, u"WorkBooks"), u"Add");
    const Variant sheet = OleCall(book, u"Sheets", {Variant(1)});
    const Integer rows = static_cast<Integer>(Values.size()),
                  cols = static_cast<Integer>(Values[0].size());
    Variant array = VarArrayCreate({1, rows, 1, cols}, varVariant);
    for (Integer r = 0; r < rows; ++r)
      for (Integer c = 0; c < cols; ++c) array.Item({r + 1, c + 1}) = Values[r][c];
    const String address = A1ColumnLetters(Col) + IntToStr(Row) + u":" +
                           A1ColumnLetters(Col + cols - 1) + IntToStr(Row + rows - 1);
    OlePut(OleCall(sheet, u"Range", {Variant(address)}), u"Value", array);
    const String file = Path(Name);
    OleCall(book, u"SaveAs", {Variant(file)});
    OleCall(excel, u"Quit");
    return file;
  }

  // The used range's address and values of a sheet of a file, read through the server.
  struct TSheetContent {
    String Address;
    std::vector<std::vector<String>> Values;
  };
  static TSheetContent ReadBook(const String& File, Integer Sheet = 1) {
    const Variant excel = CreateOleObject(u"excel.application");
    const Variant book = OleCall(OleCall(excel, u"WorkBooks"), u"Open", {Variant(File)});
    const Variant used = OleCall(OleCall(book, u"Sheets", {Variant(Sheet)}), u"UsedRange");
    TSheetContent content{OleCall(used, u"Address").AsString(), {}};
    const Variant values = OleCall(used, u"Value");
    if (VarIsArray(values)) {
      for (Integer r = 1; r <= VarArrayHighBound(values, 1); ++r) {
        content.Values.emplace_back();
        for (Integer c = 1; c <= VarArrayHighBound(values, 2); ++c)
          content.Values.back().push_back(VarToStr(values.Item({r, c})));
      }
    } else {
      content.Values = {{VarToStr(values)}};
    }
    OleCall(excel, u"Quit");
    return content;
  }

  static std::vector<std::vector<String>> Cells(TNeoStringGrid* Grid) {
    std::vector<std::vector<String>> rows;
    for (Integer r = 0; r < Grid->GetRowCount(); ++r) {
      rows.emplace_back();
      for (Integer c = 0; c < Grid->GetColCount(); ++c) rows.back().push_back(Grid->GetCells(c, r));
    }
    return rows;
  }
};

TEST_F(GridOffice, ImportPlacesTheUsedRangeAfterTheFixedCells) {
  // B2:D4 into a grid with one fixed row and column: 3 x 3 data cells, grid 4 x 4.
  const String b2 =
      WriteBook("b2.xlsx", 2, 2, {{u"a", u"b", u"c"}, {u"d", u"", u"f"}, {u"g", u"h", u"i"}});
  TRecordingGrid* g = MakeFileGrid(9, 9, 1, 1);
  g->SetSaveFixedCells(false);
  g->SetCells(2, 2, u"old");
  g->LoadFromXLS(b2);
  EXPECT_EQ(g->GetColCount(), 4);
  EXPECT_EQ(g->GetRowCount(), 4);
  EXPECT_EQ(g->GetFixedCols(), 1);
  EXPECT_EQ(g->GetFixedRows(), 1);
  EXPECT_EQ(Cells(g), (std::vector<std::vector<String>>{{u"", u"", u"", u""},
                                                        {u"", u"a", u"b", u"c"},
                                                        {u"", u"d", u"", u"f"},
                                                        {u"", u"g", u"h", u"i"}}));

  // With SaveFixedCells the data starts in the fixed cells.
  TRecordingGrid* fixedData = MakeFileGrid(2, 2, 1, 1);
  fixedData->SetSaveFixedCells(true);
  fixedData->LoadFromXLS(b2);
  EXPECT_EQ(fixedData->GetColCount(), 3);
  EXPECT_EQ(fixedData->GetCells(0, 0), u"a");
  EXPECT_EQ(fixedData->GetCells(2, 2), u"i");

  // A used range of 28 columns: the end column is read from two letters (AB).
  std::vector<Variant> wide;
  for (Integer c = 1; c <= 28; ++c) wide.push_back(Variant(u"c" + IntToStr(c)));
  TRecordingGrid* w = MakeFileGrid(1, 1);
  w->LoadFromXLS(WriteBook("wide.ods", 1, 1, {wide}));
  EXPECT_EQ(w->GetColCount(), 28);
  EXPECT_EQ(w->GetRowCount(), 1);
  EXPECT_EQ(w->GetCells(27, 0), u"c28");


  // A single used cell ($C$3) goes to the data start.
  TRecordingGrid* single = MakeFileGrid(5, 5, 1, 1);
  single->SetSaveFixedCells(false);
  single->LoadFromXLS(WriteBook("single.xlsx", 3, 3, {{u"only"}}));
  EXPECT_EQ(single->GetColCount(), 2);
  EXPECT_EQ(single->GetRowCount(), 2);
  EXPECT_EQ(single->GetCells(1, 1), u"only");
}

TEST_F(GridOffice, SheetsListAndLoadByNameAfterExportsIntoNamedSheets) {
  const String file = Path("three.xlsx");
  TRecordingGrid* g = MakeFileGrid(2, 2);
  const Char* const names[] = {u"One", u"Two", u"Three"};
  for (const Char* name : names) {
    Fill(g, {{name, u"1"}, {u"x", String(name) + u"!"}});
    g->SaveToXLSSheet(file, name);
  }
  // The last sheet of a name is written again, and the file saved in place.
  Fill(g, {{u"Two again", u"2"}, {u"y", u"z"}});
  g->SaveToXLSSheet(file, u"Two");

  const std::unique_ptr<TStringList> sheets = g->GetXLSSheets(file);
  EXPECT_EQ(sheets->ToStringArray(), (std::vector<String>{u"Sheet1", u"One", u"Two", u"Three"}));

  TRecordingGrid* back = MakeFileGrid(1, 1);
  back->LoadFromXLSSheet(file, u"Two");
  EXPECT_EQ(Cells(back), (std::vector<std::vector<String>>{{u"Two again", u"2"}, {u"y", u"z"}}));
  back->LoadFromXLSSheet(file, u"Three");
  EXPECT_EQ(back->GetCells(1, 1), u"Three!");

  try {
    back->LoadFromXLSSheet(file, u"Four");
    ADD_FAILURE() << "a missing sheet loaded";
  } catch (const ENeoGridError& e) {
    EXPECT_EQ(e.Message, u"Excel worksheet Four not found");
  }
}

// Texts, numbers, empty cells, and dates that the sheet takes as dates: each comes back as it went.
TEST_F(GridOffice, RoundTripsThroughEveryWorkbookFormat) {
  const std::vector<std::vector<String>> rows = {
      {u"Name", u"Weight", u"", u"Note"},
      {u"Bolt \u00e4\u4E2D", u"2.5", u"", u"two\nlines"},
      {u"", u"-12", u"x", u""},
      {u"3/15/2024", u"12/31/1999 2:30:00 PM", u"", u"2/29/2024"},
  };
  EitherOffice([&](const std::string& Prefix) {
    for (const char* extension : {".xlsx", ".xls", ".ods"}) {
      SCOPED_TRACE(extension);
      TRecordingGrid* g = MakeFileGrid(4, static_cast<Integer>(rows.size()));
      Fill(g, rows);
      const String file = Path(Prefix + "trip" + extension);
      g->SaveToXLS(file, true);
      ASSERT_TRUE(std::filesystem::exists(Folder / (Prefix + "trip" + extension)));
      EXPECT_EQ(g->Notes.front(), std::make_pair(TNeoStringGrid::esExportStart, 0));
      EXPECT_EQ(g->Notes.back(), std::make_pair(TNeoStringGrid::esExportDone, -1));
      EXPECT_EQ(g->Notes.size(), rows.size() + 2);
      TRecordingGrid* back = MakeFileGrid(1, 1);
      back->LoadFromXLS(file);
      EXPECT_EQ(Cells(back), rows);
    }
  });
}

TEST_F(GridOffice, ExportWritesTheSaveRangeAsOneRangeFromColumnA) {
  // 30 columns from the save start: the range A1:AD3, and CR LF arrives as LF.
  TRecordingGrid* g = MakeFileGrid(31, 4, 1, 1);
  g->SetSaveFixedCells(false);
  for (Integer c = 1; c <= 30; ++c)
    for (Integer r = 1; r <= 3; ++r) g->SetCells(c, r, IntToStr(c) + u"/" + IntToStr(r) + u"x");
  g->SetCells(1, 1, u"line 1\r\nline 2");
  EitherOffice([&](const std::string& Prefix) {
    const String file = Path(Prefix + "wide.xlsx");
    g->SaveToXLS(file, true);
    const TSheetContent sheet = ReadBook(file);
    EXPECT_EQ(sheet.Address, u"$A$1:$AD$3");
    EXPECT_EQ(sheet.Values[0][0], u"line 1\nline 2");
    EXPECT_EQ(sheet.Values[2][29], u"30/3x");
  });
}

TEST_F(GridOffice, ExportWithoutNewSheetWritesIntoTheOpenWorkbook) {
  // An open workbook of the running office whose sheet holds a value far below: the export writes
  // into its active sheet from the active cell's row (A1 in a workbook just opened), and SaveAs
  // stores that workbook, its own value included.
  const String source = WriteBook("open.ods", 6, 10, {{u"kept"}});
  const Variant book = OleCall(OleCall(*Shared(), u"WorkBooks"), u"Open", {Variant(source)});
  TRecordingGrid* g = MakeFileGrid(2, 2);
  Fill(g, {{u"a", u"b"}, {u"c", u"d"}});
  const String target = Path("into-open.xlsx");
  g->SaveToXLS(target, false);
  const TSheetContent sheet = ReadBook(target);
  EXPECT_EQ(sheet.Address, u"$A$1:$F$10");
  EXPECT_EQ(sheet.Values[0][0], u"a");
  EXPECT_EQ(sheet.Values[1][1], u"d");
  EXPECT_EQ(sheet.Values[9][5], u"kept");
}

// The open workbook's cursor stands at C5: the export writes from column A of row 5 on, the
// rows above as they were.
TEST_F(GridOffice, ExportWithoutNewSheetStartsAtTheActiveCellsRow) {
  const String source = WriteBook("cursor.ods", 1, 1, {{u"top"}});
  const Variant book = OleCall(OleCall(*Shared(), u"WorkBooks"), u"Open", {Variant(source)});
  OleCall(OleCall(OleCall(book, u"ActiveSheet"), u"Range", {Variant(u"C5")}), u"Select");
  ASSERT_EQ(OleCall(OleCall(*Shared(), u"ActiveCell"), u"Row").AsInt64(), 5);
  TRecordingGrid* g = MakeFileGrid(2, 2);
  Fill(g, {{u"a", u"b"}, {u"c", u"d"}});
  const String target = Path("from-c5.xlsx");
  g->SaveToXLS(target, false);
  const TSheetContent sheet = ReadBook(target);
  EXPECT_EQ(sheet.Address, u"$A$1:$B$6");
  EXPECT_EQ(sheet.Values[0][0], u"top");
  EXPECT_EQ(sheet.Values[4][0], u"a");
  EXPECT_EQ(sheet.Values[5][1], u"d");
  for (Integer r = 1; r < 4; ++r) EXPECT_EQ(sheet.Values[r][0], u"") << "row " << r + 1;
}

TEST_F(GridOffice, ASaveErrorReachesTheCaller) {
  // A folder that cannot be made, as a file stands in its place (the tests run as root, for whom a
  // read-only folder is writable).
  Write("plain", "a file");
  TRecordingGrid* g = MakeFileGrid(2, 2);
  Fill(g, {{u"a", u"b"}, {u"c", u"d"}});
  EitherOffice([&](const std::string&) {
    Screen->SetCursor(crCross);
    EXPECT_THROW(g->SaveToXLS(Path("plain/book.xlsx"), true), EOleException);
    EXPECT_EQ(Screen->GetCursor(), crCross);
    Screen->SetCursor(crDefault);
    EXPECT_EQ(Bytes("plain"), "a file");
  });
}

// A new workbook in an office the export starts is written whole, as a file the office reads: the
// rows tell how far they are through OnFileProgress, each percentage once, and nothing is left in
// the temporary folder, also where the save fails.
TEST_F(GridOffice, ANewWorkbookTellsItsProgressAndLeavesNoFileBehind) {
  const TNoRunningOffice alone;
  const std::filesystem::path temp = Folder / "temp";
  std::filesystem::create_directories(temp);
  TScopedEnv env;
  env.Set("TMPDIR", temp.string());
  const auto leftInTemp = [&] {
    return std::distance(std::filesystem::directory_iterator(temp), std::filesystem::directory_iterator());
  };
  TRecordingGrid* g = MakeFileGrid(3, 401);
  for (Integer r = 0; r < 401; ++r)
    for (Integer c = 0; c < 3; ++c) g->SetCells(c, r, u"r" + IntToStr(r) + u"c" + IntToStr(c));
  std::vector<Integer> progress;
  g->OnFileProgress = [&](TObject*, SmallInt Percent) { progress.push_back(Percent); };
  g->SaveToXLS(Path("progress.xlsx"), true);
  std::vector<Integer> each(101);
  for (Integer p = 0; p <= 100; ++p) each[p] = p;
  EXPECT_EQ(progress, each);
  EXPECT_EQ(leftInTemp(), 0);
  const TSheetContent sheet = ReadBook(Path("progress.xlsx"));
  EXPECT_EQ(sheet.Address, u"$A$1:$C$401");
  EXPECT_EQ(sheet.Values[400][2], u"r400c2");

  Write("plain", "a file");   // a folder that cannot be made, as a file stands in its place
  EXPECT_THROW(g->SaveToXLS(Path("plain/book.xlsx"), true), EOleException);
  EXPECT_EQ(leftInTemp(), 0);
  EXPECT_EQ(Bytes("plain"), "a file");
}

TEST_F(GridOffice, ThousandRowsGoOutAndComeBack) {
  TRecordingGrid* g = MakeFileGrid(10, 1000);
  for (Integer r = 0; r < 1000; ++r)
    for (Integer c = 0; c < 10; ++c) g->SetCells(c, r, u"r" + IntToStr(r) + u"c" + IntToStr(c));
  const String file = Path("large.xlsx");
  g->SaveToXLS(file, true);
  TRecordingGrid* back = MakeFileGrid(1, 1);
  back->LoadFromXLS(file);
  EXPECT_EQ(back->GetRowCount(), 1000);
  EXPECT_EQ(back->GetCells(9, 999), u"r999c9");
}

// An office that went away while the program held on to it (it crashed or was ended): the
// export finds it as the running one, but it cannot open the file. The user is told, and the file
// is left as it was.
class GridOfficeLost : public GridFileTest {};

TEST_F(GridOfficeLost, AnExportIntoANamedSheetSaysTheWorkbookCouldNotBeOpened) {
  if (!HaveCommands("soffice"))
    GTEST_SKIP() << "soffice (LibreOffice) is not installed: the automation exchange is not tested";
  const std::string pipe = OfficeTest::TestPipeName("grid_lost");
  TScopedEnv env;
  env.Set("ZELK_OFFICE_PIPE", pipe);
  RegisterOfficeServers();
  const auto unregister = ScopeExit([] { UnregisterOfficeServers(); });

  // The program's office, holding a workbook it wrote.
  Variant excel = CreateOleObject(u"excel.application");
  const Variant book = OleCall(OleCall(excel, u"WorkBooks"), u"Add");
  OlePut(OleCall(OleCall(book, u"Sheets", {Variant(1)}), u"Range", {Variant(u"A1")}), u"Value",
         Variant(u"kept"));
  const String file = Path("kept.xlsx");
  OleCall(book, u"SaveAs", {Variant(file)});
  const std::string before = Bytes("kept.xlsx");
  ASSERT_FALSE(before.empty());

  // The office's processes end at once, as in a crash.
  const std::vector<pid_t> office = OfficeTest::ProcessIdsMentioning(pipe);
  ASSERT_FALSE(office.empty()) << "no office accepts on " << pipe;
  for (const pid_t id : office) ::kill(id, SIGKILL);
  for (int wait = 0; wait < 100 && OfficeTest::ProcessesMentioning(pipe) > 0; ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));

  TRecordingGrid* g = MakeFileGrid(2, 2);
  Fill(g, {{u"new", u"b"}, {u"c", u"d"}});
  Screen->SetCursor(crCross);
  try {
    g->SaveToXLSSheet(file, u"Data");
    ADD_FAILURE() << "an export through a lost office succeeded";
  } catch (const ENeoGridError& e) {
    const String start = u"Excel workbook " + file + u" could not be opened; it was left unchanged (";
    EXPECT_EQ(e.Message.substr(0, start.size()), start) << UTF8Encode(e.Message);
  }
  EXPECT_EQ(Screen->GetCursor(), crCross);
  Screen->SetCursor(crDefault);
  EXPECT_EQ(Bytes("kept.xlsx"), before);
  EXPECT_TRUE(g->Notes.empty());
  excel = Variant();
}

// ---------------------------------------------------------------------------------------------
// Word-processor export, read back as a person would: the document converted to PDF

// soffice --convert-to Format of Files (named in Folder) into Folder, in one run.
void ConvertInFolder(const std::filesystem::path& Folder, const std::string& Format,
                     const std::vector<std::string>& Files) {
  std::string command = "cd '" + Folder.string() + "' && soffice -env:UserInstallation=file://" +
                        ConversionProfile() + " --headless --norestore --convert-to " + Format;
  for (const std::string& f : Files) command += " '" + f + "'";
  EXPECT_EQ(Shell(command + " >/dev/null 2>&1"), 0) << command;
}

// The non-empty lines of a PDF as pdftotext lays them out (a table row stays on one line); the
// first page is also saved as PNG under the test output for a person to look at.
std::vector<std::string> PdfLines(const std::filesystem::path& Pdf, const std::string& PngName) {
  Shell("pdftoppm -png -r 60 -singlefile '" + Pdf.string() + "' '" + std::string(ZELK_TEST_OUTPUT) +
        "/" + PngName + "'");
  const TCommandRun text = RunCommand("pdftotext -layout '" + Pdf.string() + "' -");
  std::vector<std::string> lines;
  std::istringstream in(text.Output);
  for (std::string line; std::getline(in, line);) {
    std::string words;  // blanks between words made one
    std::istringstream w(line);
    for (std::string word; w >> word;) words += (words.empty() ? "" : " ") + word;
    if (!words.empty()) lines.push_back(words);
  }
  return lines;
}

// The index of the first line that is Text, -1 when none is.
int LineOf(const std::vector<std::string>& Lines, const std::string& Text) {
  for (std::size_t i = 0; i < Lines.size(); ++i)
    if (Lines[i] == Text) return static_cast<int>(i);
  return -1;
}

// A text document with a paragraph, an empty one holding the bookmark "Here", and a closing one.
void WriteBookmarkedDocument(const std::filesystem::path& File) {
  std::ofstream(File) << R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
    xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2"
    office:mimetype="application/vnd.oasis.opendocument.text">
 <office:body><office:text>
  <text:p>Intro text</text:p>
  <text:p><text:bookmark text:name="Here"/></text:p>
  <text:p>Closing text</text:p>
 </office:text></office:body>
</office:document>
)";
}

TEST_F(GridOffice, TheWordTableStandsDirectlyBelowItsCaptionWhereverItGoes) {
  if (!HaveCommands("pdftotext pdftoppm"))
    GTEST_SKIP() << "poppler-utils are not installed: the document is not read back";
  TRecordingGrid* g = MakeFileGrid(3, 3, 0, 1);
  Fill(g, {{u"Part", u"Qty", u"Note"}, {u"Bolt", u"12", u"zinc"}, {u"Nut", u"7", u"brass"}});
  g->SetText(u"Parts list");
  const std::vector<std::string> table = {"Parts list", "Part Qty Note", "Bolt 12 zinc",
                                          "Nut 7 brass"};

  // Documents with a bookmark: one the table goes to, one it is appended to, one whose bookmark
  // is asked for by another name.
  const std::vector<std::string> names = {"append1", "append2", "append3"};
  for (const std::string& name : names) WriteBookmarkedDocument(Folder / (name + ".fodt"));
  ConvertInFolder(Folder, "docx", {"append1.fodt", "append2.fodt", "append3.fodt"});

  g->SaveToDOC(Path("new.docx"), true);
  EXPECT_EQ(g->Notes, (std::vector<std::pair<TNeoStringGrid::TGridExportState, Integer>>{
                          {TNeoStringGrid::esExportStart, 0},
                          {TNeoStringGrid::esExportNextRow, 0},
                          {TNeoStringGrid::esExportNextRow, 1},
                          {TNeoStringGrid::esExportNextRow, 2},
                          {TNeoStringGrid::esExportDone, -1}}));
  const Char* const bookmarks[] = {u"Here", u"", u"Nowhere"};
  for (std::size_t i = 0; i < names.size(); ++i)
    g->AppendToDoc(Path(names[i] + ".docx"), bookmarks[i]);
  ConvertInFolder(Folder, "pdf", {"new.docx", "append1.docx", "append2.docx", "append3.docx"});

  std::vector<std::string> atEnd = {"Intro text", "Closing text"};
  atEnd.insert(atEnd.end(), table.begin(), table.end());
  std::vector<std::string> atMark = {"Intro text"};
  atMark.insert(atMark.end(), table.begin(), table.end());
  atMark.push_back("Closing text");
  EXPECT_EQ(PdfLines(Folder / "new.pdf", "grid-office-word-new"), table);
  EXPECT_EQ(PdfLines(Folder / "append1.pdf", "grid-office-word-bookmark"), atMark);
  EXPECT_EQ(PdfLines(Folder / "append2.pdf", "grid-office-word-end"), atEnd);
  EXPECT_EQ(PdfLines(Folder / "append3.pdf", "grid-office-word-missing-bookmark"), atEnd);
}

// ---------------------------------------------------------------------------------------------
// What other programs see: a workbook converted to CSV by LibreOffice, read by Python's csv module

// LibreOffice's CSV of a workbook's sheet: comma, double quotes, UTF-8, cells as they are shown.
const std::string CsvAsShown = "'csv:Text - txt - csv (StarCalc):44,34,76,1'";

// The cells a Python program prints for File: a line per row, each cell as "x" and the hexadecimal
// bytes of its UTF-8 form, cells apart by a blank.
std::vector<std::vector<String>> PythonCells(const std::string& Program, const std::filesystem::path& File) {
  const TCommandRun run = RunCommand("python3 -c '" + Program + "' '" + File.string() + "'");
  EXPECT_TRUE(run.Succeeded()) << File;
  std::vector<std::vector<String>> rows;
  std::istringstream lines(run.Output);
  for (std::string line; std::getline(lines, line);) {
    rows.emplace_back();
    std::istringstream cells(line);
    for (std::string hex; cells >> hex;) {
      std::string bytes;
      for (std::size_t i = 1; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
      rows.back().push_back(UTF8ToString(bytes));
    }
  }
  return rows;
}

// The cells of a UTF-8 CSV file as Python's csv module reads them, row by row.
std::vector<std::vector<String>> PythonCsvCells(const std::filesystem::path& Csv) {
  return PythonCells(
      "import csv, sys\n"
      "for row in csv.reader(open(sys.argv[1], newline=\"\", encoding=\"utf-8\")):\n"
      "  print(\" \".join(\"x\" + cell.encode().hex() for cell in row))",
      Csv);
}

// The cells of the tables of a flat OpenDocument text as Python's ElementTree reads them, row by
// row: a cell's paragraphs joined by LF, a line break as LF, runs of blanks and tabs as written.
std::vector<std::vector<String>> PythonDocumentTableCells(const std::filesystem::path& Fodt) {
  return PythonCells(
      "import sys, xml.etree.ElementTree as ET\n"
      "T = \"{urn:oasis:names:tc:opendocument:xmlns:table:1.0}\"\n"
      "X = \"{urn:oasis:names:tc:opendocument:xmlns:text:1.0}\"\n"
      "def text(e):\n"
      "  out = e.text or \"\"\n"
      "  for c in e:\n"
      "    if c.tag == X + \"s\": out += \" \" * int(c.get(X + \"c\", \"1\"))\n"
      "    elif c.tag == X + \"tab\": out += \"\\t\"\n"
      "    elif c.tag == X + \"line-break\": out += \"\\n\"\n"
      "    else: out += text(c)\n"
      "    out += c.tail or \"\"\n"
      "  return out\n"
      "for row in ET.parse(sys.argv[1]).getroot().iter(T + \"table-row\"):\n"
      "  cells = [\"\\n\".join(text(p) for p in cell if p.tag in (X + \"p\", X + \"h\"))\n"
      "           for cell in row if cell.tag == T + \"table-cell\"]\n"
      "  print(\" \".join(\"x\" + cell.encode().hex() for cell in cells))",
      Fodt);
}

// Cell by cell, so that a difference names its cell and shows its text.
void ExpectSameCells(const std::vector<std::vector<String>>& Got,
                     const std::vector<std::vector<String>>& Want) {
  ASSERT_EQ(Got.size(), Want.size()) << "rows";
  for (std::size_t r = 0; r < Want.size(); ++r) {
    ASSERT_EQ(Got[r].size(), Want[r].size()) << "cells of row " << r;
    for (std::size_t c = 0; c < Want[r].size(); ++c)
      EXPECT_EQ(UTF8Encode(Got[r][c]), UTF8Encode(Want[r][c])) << "cell " << c << "," << r;
  }
}

// The awkward values through each workbook format: LibreOffice shows every cell as the grid holds
// it, and LoadFromXLS brings the same cells back; line breaks arrive as LF alone, and the cells a
// merged block covers carry the block's text, as the export writes them. A cell goes as a number only
// where the sheet shows that number as the text, in the general format or in one that the export
// sets (decimals, thousands, percent): the sheet's value is a number there and a text everywhere else.
TEST_F(GridOffice, ExportedCellsShowWhatTheGridHoldsInEveryFormat) {
  TRecordingGrid* g = MakeFileGrid(1, 1);
  FillAwkwardGrid(*g);
  MergeAwkwardBlock(*g);
  std::vector<std::vector<String>> awkward = AwkwardCells();
  for (std::vector<String>& row : awkward)
    for (String& cell : row) cell = StringReplace(cell, u"\r", u"", {rfReplaceAll});
  for (Integer r = AwkwardMerge.Row; r < AwkwardMerge.Row + AwkwardMerge.SpanY; ++r)
    for (Integer c = AwkwardMerge.Col; c < AwkwardMerge.Col + AwkwardMerge.SpanX; ++c)
      awkward[r][c] = awkward[AwkwardMerge.Row][AwkwardMerge.Col];
  EitherOffice([&](const std::string& Prefix) {
    const std::vector<std::string> files = {Prefix + "awkward-xlsx.xlsx", Prefix + "awkward-xls.xls", Prefix + "awkward-ods.ods"};
    for (const std::string& f : files) g->SaveToXLS(Path(f), true);

    const struct {
      const Char* Text;
      bool Number;
    } numbers[] = {
        {u"0", true},           {u"-12", true},         {u"2.5", true},
        {u"-0.5", true},        {u"0.0001", true},      {u"123456789012345", true},
        {u"3.14159265358979", true}, {u"-0", false},    {u"007", false},
        {u"1.50", true},       {u".5", false},         {u"1.", false},
        {u"+1", false},         {u"1e5", false},        {u"0.00001", true},
        {u"1234567890123456", false}, {u"1,000", true}, {u"12%", true},
        {u" 1", false},         {u"1 ", false},         {u"-", false},
    };
    const Integer count = static_cast<Integer>(std::size(numbers));
    TRecordingGrid* n = MakeFileGrid(1, count);
    for (Integer r = 0; r < count; ++r) n->SetCells(0, r, numbers[r].Text);
    n->SaveToXLS(Path(Prefix + "numbers.ods"), true);

    std::vector<std::string> converted = files;
    converted.push_back(Prefix + "numbers.ods");
    ConvertInFolder(Folder, CsvAsShown, converted);
    // LibreOffice keeps no TAB inside a cell of an .ods file.
    std::vector<std::vector<String>> awkwardOds = awkward;
    for (std::vector<String>& row : awkwardOds)
      for (String& cell : row) cell = StringReplace(cell, u"\t", u"", {rfReplaceAll});
    for (const std::string& f : files) {
      SCOPED_TRACE(f);
      const auto& want = f.ends_with(".ods") ? awkwardOds : awkward;
      ExpectSameCells(PythonCsvCells(Folder / std::filesystem::path(f).replace_extension(".csv")), want);
      TRecordingGrid* back = MakeFileGrid(1, 1);
      back->LoadFromXLS(Path(f));
      ExpectSameCells(Cells(back), want);
    }

    std::vector<std::vector<String>> shown;
    for (const auto& c : numbers) shown.push_back({c.Text});
    ExpectSameCells(PythonCsvCells(Folder / (Prefix + "numbers.csv")), shown);
    const Variant excel = CreateOleObject(u"excel.application");
    const Variant book = OleCall(OleCall(excel, u"WorkBooks"), u"Open", {Variant(Path(Prefix + "numbers.ods"))});
    const Variant values =
        OleCall(OleCall(OleCall(book, u"Sheets", {Variant(1)}), u"UsedRange"), u"Value");
    for (Integer r = 0; r < count; ++r)
      EXPECT_EQ(VarType(values.Item({r + 1, 1})), numbers[r].Number ? varDouble : varUString)
          << UTF8Encode(numbers[r].Text);
    OleCall(excel, u"Quit");
  });
}

// The awkward values in a word-processor table, as LibreOffice reads the document back: every
// cell holds what the grid holds, the cells a merged block covers its text, as the export writes
// them; each line break stands as one.
TEST_F(GridOffice, TheWordTableHoldsEveryValue) {
  TRecordingGrid* g = MakeFileGrid(1, 1);
  FillAwkwardGrid(*g);
  MergeAwkwardBlock(*g);
  g->SaveToDOC(Path("awkward-table.docx"), true);
  ConvertInFolder(Folder, "fodt", {"awkward-table.docx"});
  std::vector<std::vector<String>> awkward = AwkwardCells();
  for (std::vector<String>& row : awkward)
    for (String& cell : row) cell = StringReplace(cell, u"\r\n", u"\n", {rfReplaceAll});
  for (Integer r = AwkwardMerge.Row; r < AwkwardMerge.Row + AwkwardMerge.SpanY; ++r)
    for (Integer c = AwkwardMerge.Col; c < AwkwardMerge.Col + AwkwardMerge.SpanX; ++c)
      awkward[r][c] = awkward[AwkwardMerge.Row][AwkwardMerge.Col];
  ExpectSameCells(PythonDocumentTableCells(Folder / "awkward-table.fodt"), awkward);
}

// The alignment of each cell's first paragraph in a word-processor table of a flat document, as
// Python reads its XML: "start", "center" or "end", rows and cells in order.
std::vector<std::vector<String>> PythonDocumentTableAlignments(const std::filesystem::path& Fodt) {
  return PythonCells(
      "import sys, xml.etree.ElementTree as ET\n"
      "T = \"{urn:oasis:names:tc:opendocument:xmlns:table:1.0}\"\n"
      "X = \"{urn:oasis:names:tc:opendocument:xmlns:text:1.0}\"\n"
      "S = \"{urn:oasis:names:tc:opendocument:xmlns:style:1.0}\"\n"
      "F = \"{urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0}\"\n"
      "root = ET.parse(sys.argv[1]).getroot()\n"
      "align = {}\n"
      "for st in root.iter(S + \"style\"):\n"
      "  for pp in st.iter(S + \"paragraph-properties\"):\n"
      "    a = pp.get(F + \"text-align\")\n"
      "    if a: align[st.get(S + \"name\")] = {\"right\": \"end\", \"left\": \"start\"}.get(a, a)\n"
      "for row in root.iter(T + \"table-row\"):\n"
      "  cells = []\n"
      "  for cell in row:\n"
      "    if cell.tag != T + \"table-cell\": continue\n"
      "    ps = [p for p in cell if p.tag == X + \"p\"]\n"
      "    cells.append(align.get(ps[0].get(X + \"style-name\"), \"start\") if ps else \"start\")\n"
      "  print(\" \".join(\"x\" + cell.encode().hex() for cell in cells))",
      Fodt);
}

// A table as large as the demo's (1,000 rows x 10 columns) holds every cell's text as LibreOffice
// reads the document back, and every right and centred cell is aligned so, runs of them and
// single ones; the others stand as the office aligns a new table's paragraphs.
TEST_F(GridOffice, ALargeWordTableHoldsEveryTextAndAlignment) {
  constexpr Integer Rows = 1000, Cols = 10;
  TRecordingGrid* g = MakeFileGrid(Cols, Rows, 0, 0);
  std::vector<std::vector<String>> texts(Rows, std::vector<String>(Cols)), aligned(Rows, std::vector<String>(Cols));
  const auto alignmentOf = [](Integer ACol, Integer ARow) {
    if (ACol >= 7) return taRightJustify;                         // a run at the row's end
    if (ACol == 3 && ARow % 2) return taCenter;                   // a single cell
    if ((ACol == 1 || ACol == 2) && ARow % 3 == 0) return taRightJustify;
    return taLeftJustify;
  };
  g->OnGetAlignment = [&](TObject*, Integer ARow, Integer ACol, TAlignment& HAlign, TVAlignment&) {
    HAlign = alignmentOf(ACol, ARow);
  };
  for (Integer r = 0; r < Rows; ++r)
    for (Integer c = 0; c < Cols; ++c) {
      texts[r][c] = u"R" + IntToStr(r) + u"C" + IntToStr(c) + (r % 97 == 5 && c == 4 ? u"\r\nsecond" : u"");
      g->SetCells(c, r, texts[r][c]);
      const TAlignment a = alignmentOf(c, r);
      // A left cell keeps the office's own paragraph: the table's heading row centred.
      aligned[r][c] = a == taRightJustify ? u"end" : a == taCenter || r == 0 ? u"center" : u"start";
    }
  g->SaveToDOC(Path("large.docx"), true);
  ConvertInFolder(Folder, "txt", {"large.docx"});
  std::ifstream in(Folder / "large.txt", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (Integer r = 0; r < Rows; ++r)
    for (Integer c = 0; c < Cols; ++c) {
      const std::string cell = "R" + std::to_string(r) + "C" + std::to_string(c);
      const std::size_t at = text.find(cell);
      ASSERT_NE(at, std::string::npos) << cell << " is not in the document";
      const char next = at + cell.size() < text.size() ? text[at + cell.size()] : '\n';
      EXPECT_FALSE(next >= '0' && next <= '9') << cell << " stands in the document only as part of another";
    }
  EXPECT_NE(text.find("second"), std::string::npos);
  ConvertInFolder(Folder, "fodt", {"large.docx"});
  std::vector<std::vector<String>> expected = texts;
  for (std::vector<String>& row : expected)
    for (String& cell : row) cell = StringReplace(cell, u"\r\n", u"\n", {rfReplaceAll});
  ExpectSameCells(PythonDocumentTableCells(Folder / "large.fodt"), expected);
  ExpectSameCells(PythonDocumentTableAlignments(Folder / "large.fodt"), aligned);
}

// Texts that a written document could lose, in a new document's table as LibreOffice reads it
// back: blanks the reader would fold (at either end, runs of them, a cell of blanks alone), TABs,
// markup characters, umlauts and emoji, each kind of line break, an empty line and an empty cell;
// a control character, which no document can hold, stands as U+FFFD. The heading row and the
// alignment of every cell come through too, and the caption stands above the table.
TEST_F(GridOffice, ANewDocumentHoldsEveryTextAndAlignmentAsTheGridHasThem) {
  const TNoRunningOffice alone;   // a new document is written whole where the save starts the office
  const struct {
    const Char* Text;
    const Char* Read;   // what the document holds, when not the text itself
    TAlignment Align;
  } cases[] = {
      {u"  two leading", nullptr, taLeftJustify},
      {u"two trailing  ", nullptr, taRightJustify},
      {u"a  b   c", nullptr, taCenter},
      {u" ", nullptr, taLeftJustify},
      {u"   ", nullptr, taRightJustify},
      {u"\ttab\tand\t\ttabs\t", nullptr, taLeftJustify},
      {u"<p>&amp; \"quoted\" 'single'</p>", nullptr, taCenter},
      {u"\u00C4pfel \u00DF \U0001F600 \U0001F468\u200D\U0001F469\u200D\U0001F467 \u6F22", nullptr, taRightJustify},
      {u"CR LF\r\nCR\rLF\nend", u"CR LF\nCR\nLF\nend", taCenter},
      {u"empty line\n\nafter", nullptr, taRightJustify},
      {u"", nullptr, taLeftJustify},
      {u"bell\x07 and nul\x01", u"bell\uFFFD and nul\uFFFD", taRightJustify},
  };
  const Integer count = static_cast<Integer>(std::size(cases));
  TRecordingGrid* g = MakeFileGrid(2, count + 1, 0, 1);
  g->SetText(u"Caption \u00FC");
  g->SetCells(0, 0, u"Text");
  g->SetCells(1, 0, u"Right heading");
  g->OnGetAlignment = [&](TObject*, Integer ARow, Integer ACol, TAlignment& HAlign, TVAlignment&) {
    HAlign = ARow == 0 ? (ACol == 1 ? taRightJustify : taLeftJustify) : cases[ARow - 1].Align;
  };
  std::vector<std::vector<String>> texts = {{u"Text", u"Right heading"}}, aligned = {{u"center", u"end"}};
  for (Integer r = 0; r < count; ++r) {
    g->SetCells(0, r + 1, cases[r].Text);
    g->SetCells(1, r + 1, IntToStr(r));
    texts.push_back({cases[r].Read ? cases[r].Read : cases[r].Text, IntToStr(r)});
    const TAlignment a = cases[r].Align;
    const String name = a == taRightJustify ? u"end" : a == taCenter ? u"center" : u"start";
    aligned.push_back({name, name});
  }
  g->SaveToDOC(Path("texts.docx"), true);
  ConvertInFolder(Folder, "fodt", {"texts.docx"});
  ExpectSameCells(PythonDocumentTableCells(Folder / "texts.fodt"), texts);
  ExpectSameCells(PythonDocumentTableAlignments(Folder / "texts.fodt"), aligned);
  // The heading row is in the office's heading style (bold), the others in its table contents style.
  const TCommandRun styles = RunCommand(
      "python3 -c 'import sys, xml.etree.ElementTree as ET\n"
      "T = \"{urn:oasis:names:tc:opendocument:xmlns:table:1.0}\"\n"
      "X = \"{urn:oasis:names:tc:opendocument:xmlns:text:1.0}\"\n"
      "S = \"{urn:oasis:names:tc:opendocument:xmlns:style:1.0}\"\n"
      "root = ET.parse(sys.argv[1]).getroot()\n"
      "parent = {s.get(S + \"name\"): s.get(S + \"parent-style-name\") for s in root.iter(S + \"style\")}\n"
      "def base(n):\n"
      "  while n in parent and n not in (\"Table_20_Heading\", \"Table_20_Contents\"): n = parent[n]\n"
      "  return n\n"
      "for row in root.iter(T + \"table-row\"):\n"
      "  print(\" \".join(sorted({base(p.get(X + \"style-name\")) for p in row.iter(X + \"p\")})))\n"
      "print(\" \".join(p.text or \"\" for p in root.iter(X + \"p\") if p.text and p.text.startswith(\"Caption\")))' '" +
      (Folder / "texts.fodt").string() + "'");
  ASSERT_TRUE(styles.Succeeded());
  std::string expected = "Table_20_Heading\n";
  for (Integer r = 0; r < count; ++r) expected += "Table_20_Contents\n";
  EXPECT_EQ(styles.Output, expected + "Caption \xC3\xBC\n");
}

// The table goes to the office as a file of the temporary folder: it is gone after a save, after a
// save the office refuses (a failure, never a document said to be saved), and where the temporary
// folder takes no file the save fails before the office is asked, no document written.
TEST_F(GridOffice, ANewDocumentLeavesNoFileBehindAndReportsEveryFailure) {
  const TNoRunningOffice alone;   // a new document is written whole where the save starts the office
  const std::filesystem::path temp = Folder / "temp";
  std::filesystem::create_directories(temp);
  TScopedEnv env;
  env.Set("TMPDIR", temp.string());
  TRecordingGrid* g = MakeFileGrid(2, 2);
  Fill(g, {{u"a", u"b"}, {u"c", u"d"}});
  const auto leftInTemp = [&] {
    return std::distance(std::filesystem::directory_iterator(temp), std::filesystem::directory_iterator());
  };

  g->SaveToDOC(Path("saved.docx"), true);
  EXPECT_TRUE(std::filesystem::is_regular_file(Folder / "saved.docx"));
  EXPECT_EQ(leftInTemp(), 0);

  Write("plain", "a file");   // a folder that cannot be made, as a file stands in its place
  g->Notes.clear();
  EXPECT_THROW(g->SaveToDOC(Path("plain/doc.docx"), true), EOleException);
  EXPECT_EQ(leftInTemp(), 0);
  EXPECT_EQ(Bytes("plain"), "a file");
  EXPECT_NE(g->Notes.back(), std::make_pair(TNeoStringGrid::esExportDone, -1));

  EXPECT_THROW(g->SaveToDOC(Path("unknown.type"), true), EOleException);
  EXPECT_FALSE(std::filesystem::exists(Folder / "unknown.type"));
  EXPECT_EQ(leftInTemp(), 0);

  // Without a temporary folder the office cannot start either: the save fails and writes nothing.
  env.Set("TMPDIR", (Folder / "missing").string());
  EXPECT_THROW(g->SaveToDOC(Path("never.docx"), true), Exception);
  EXPECT_FALSE(std::filesystem::exists(Folder / "never.docx"));
  EXPECT_FALSE(std::filesystem::exists(Folder / "missing"));
}

// The grid holds what the sheet shows: times, percentages, amounts, truth values, dates and
// computed cells as the sheet formats them, also as LibreOffice's own CSV of the sheet has them.
TEST_F(GridOffice, ImportHoldsTheTextsTheSheetShows) {
  const String file = WriteBook(
      "shown.xlsx", 2, 3,
      {{Variant(u"13:45:30"), Variant(u"12.5%"), Variant(u"$1,234.50"), Variant(u"=1=1")},
       {Variant(u"=1/0"), Variant(u"=2*3"), Variant(0.125), Variant::FromDate(EncodeDate(2024, 3, 15))},
       {Variant(u"007"), Variant(), Variant(u"plain"), Variant(u"1e5")}});
  TRecordingGrid* g = MakeFileGrid(1, 1);
  g->LoadFromXLS(file);
  const std::vector<std::vector<String>> expected = {
      {u"01:45:30 PM", u"12.50%", u"$1,234.50", u"TRUE"},
      {u"#DIV/0!", u"6", u"0.125", u"03/15/24"},
      {u"7", u"", u"plain", u"1.00E+05"}};
  ExpectSameCells(Cells(g), expected);

  ConvertInFolder(Folder, CsvAsShown, {"shown.xlsx"});
  std::vector<std::vector<String>> sheet = PythonCsvCells(Folder / "shown.csv");
  // The sheet's CSV starts at A1: the used range starts at B3.
  sheet.erase(sheet.begin(), sheet.begin() + 2);
  for (std::vector<String>& row : sheet) row.erase(row.begin());
  ExpectSameCells(Cells(g), sheet);
}

// The kind of each cell of the first sheet of an .xlsx file as Python reads its XML: "boolean",
// "text", "date" (a number in a date or time format) or "number"; empty cells left out.
std::vector<std::vector<String>> PythonXlsxCellKinds(const std::filesystem::path& Xlsx) {
  return PythonCells(
      "import re, sys, zipfile, xml.etree.ElementTree as ET\n"
      "N = \"{http://schemas.openxmlformats.org/spreadsheetml/2006/main}\"\n"
      "z = zipfile.ZipFile(sys.argv[1])\n"
      "styles = ET.fromstring(z.read(\"xl/styles.xml\"))\n"
      "codes = {int(f.get(\"numFmtId\")): f.get(\"formatCode\") for f in styles.iter(N + \"numFmt\")}\n"
      "xfs = [int(x.get(\"numFmtId\", \"0\")) for x in styles.find(N + \"cellXfs\")]\n"
      "def dated(s):\n"
      "  fid = xfs[s]\n"
      "  code = re.sub(r\"\\[[^]]*\\]|\\\"[^\\\"]*\\\"\", \"\", codes.get(fid, \"\"))\n"
      "  return 14 <= fid <= 22 or 45 <= fid <= 47 or re.search(\"[dyhs]\", code, re.I) is not None\n"
      "for row in ET.fromstring(z.read(\"xl/worksheets/sheet1.xml\")).iter(N + \"row\"):\n"
      "  kinds = []\n"
      "  for c in row.iter(N + \"c\"):\n"
      "    t = c.get(\"t\", \"n\")\n"
      "    if c.find(N + \"v\") is None and t != \"inlineStr\": continue\n"
      "    s = int(c.get(\"s\", \"0\"))\n"
      "    kinds.append(\"boolean\" if t == \"b\" or \"TRUE\" in codes.get(xfs[s], \"\") else\n"
      "                 \"text\" if t in (\"s\", \"str\", \"inlineStr\") else\n"
      "                 \"date\" if dated(s) else \"number\")\n"
      "  print(\" \".join(\"x\" + k.encode().hex() for k in kinds))",
      Xlsx);
}

// The kind of each cell of the first sheet of an .ods file as Python reads its XML: the office's
// value type ("date", "time", "percentage", "currency", "float", "boolean", "string"); empty cells
// and rows left out.
std::vector<std::vector<String>> PythonOdsCellKinds(const std::filesystem::path& Ods) {
  return PythonCells(
      "import sys, zipfile, xml.etree.ElementTree as ET\n"
      "T = \"{urn:oasis:names:tc:opendocument:xmlns:table:1.0}\"\n"
      "O = \"{urn:oasis:names:tc:opendocument:xmlns:office:1.0}\"\n"
      "sheet = next(ET.fromstring(zipfile.ZipFile(sys.argv[1]).read(\"content.xml\")).iter(T + \"table\"))\n"
      "for row in sheet.iter(T + \"table-row\"):\n"
      "  kinds = []\n"
      "  for c in row.iter(T + \"table-cell\"):\n"
      "    if c.get(O + \"value-type\"): kinds += [c.get(O + \"value-type\")] * int(c.get(T + \"number-columns-repeated\", \"1\"))\n"
      "  if kinds: print(\" \".join(\"x\" + k.encode().hex() for k in kinds))",
      Ods);
}

std::vector<String> Kinds(std::initializer_list<const Char*> Names) { return std::vector<String>(Names.begin(), Names.end()); }

// Where the grid knows a cell's type, the workbook gets it typed, in the number format that shows
// the grid's text: the dates of a date column and the times of a time column as dates and times, a
// percentage, an amount of money, grouped digits and fixed decimals as numbers, a check box's state
// as a truth value. Every other text stays a text: a date that the office's calendar would show
// otherwise (before the Gregorian calendar, the office counts Julian days), a notation no format
// writes, a leading zero. LibreOffice shows every cell as the grid has it, in each format, and the
// cells come back as they were and go out typed again.
TEST_F(GridOffice, CellsOfAKnownTypeGoTypedAndShowTheirTexts) {
  const std::vector<std::vector<String>> texts = {
      {u"1/12/2005", u"13:45", u"12.50%", u"$1,234.50", u"", u"plain", u"2.5"},
      {u"12/31/25", u"08:05:30", u"5%", u"-$0.99", u"", u"007", u"1,000,000"},
      {u"03/01/1500", u"7:30", u"-0.125%", u"1234.500", u"", u"1e5", u"0.00001"},
      {u"soon", u"later", u"12.5 %", u"$1,23.4", u"", u"=A1", u"-0.00"}};
  TRecordingGrid* g = MakeFileGrid(7, 4);
  Fill(g, texts);
  g->AddCheckBoxColumn(4, false, false);
  g->SetCheckBoxState(4, 0, true);
  g->SetCheckBoxState(4, 2, true);
  EitherOffice([&](const std::string& Prefix) {
    const std::vector<std::string> files = {Prefix + "typed.xlsx", Prefix + "typed.xls", Prefix + "typed.ods"};
    for (const std::string& f : files) g->SaveToXLS(Path(f), true);

    ExpectSameCells(PythonXlsxCellKinds(Folder / (Prefix + "typed.xlsx")),
                    {Kinds({u"date", u"date", u"number", u"number", u"boolean", u"text", u"number"}),
                     Kinds({u"date", u"date", u"number", u"number", u"boolean", u"text", u"number"}),
                     Kinds({u"text", u"date", u"number", u"number", u"boolean", u"text", u"number"}),
                     Kinds({u"text", u"text", u"text", u"text", u"boolean", u"text", u"text"})});
    ExpectSameCells(PythonOdsCellKinds(Folder / (Prefix + "typed.ods")),
                    {Kinds({u"date", u"time", u"percentage", u"currency", u"boolean", u"string", u"float"}),
                     Kinds({u"date", u"time", u"percentage", u"currency", u"boolean", u"string", u"float"}),
                     Kinds({u"string", u"time", u"percentage", u"float", u"boolean", u"string", u"float"}),
                     Kinds({u"string", u"string", u"string", u"string", u"boolean", u"string", u"string"})});

    // The values LibreOffice holds.
    const Variant excel = CreateOleObject(u"excel.application");
    const Variant book = OleCall(OleCall(excel, u"WorkBooks"), u"Open", {Variant(Path(Prefix + "typed.xlsx"))});
    const Variant values = OleCall(OleCall(OleCall(book, u"Sheets", {Variant(1)}), u"UsedRange"), u"Value");
    EXPECT_EQ(VarType(values.Item({1, 1})), varDate);
    EXPECT_EQ(values.Item({1, 1}).AsDouble(), EncodeDate(2005, 1, 12));
    EXPECT_EQ(values.Item({2, 1}).AsDouble(), EncodeDate(2025, 12, 31));
    EXPECT_NEAR(values.Item({2, 2}).AsDouble(), EncodeTime(8, 5, 30, 0), 1e-9);
    EXPECT_EQ(values.Item({1, 3}).AsDouble(), 0.125);
    EXPECT_EQ(values.Item({3, 3}).AsDouble(), -0.00125);
    EXPECT_EQ(values.Item({2, 4}).AsDouble(), -0.99);
    EXPECT_EQ(values.Item({2, 7}).AsDouble(), 1000000.0);
    EXPECT_EQ(values.Item({1, 5}).AsDouble(), 1.0);
    EXPECT_EQ(values.Item({2, 5}).AsDouble(), 0.0);
    EXPECT_EQ(VarType(values.Item({3, 1})), varUString);
    OleCall(excel, u"Quit");

    // What LibreOffice shows, and what comes back into a grid.
    std::vector<std::vector<String>> shown = texts;
    for (std::size_t r = 0; r < shown.size(); ++r) shown[r][4] = r == 0 || r == 2 ? u"TRUE" : u"FALSE";
    ConvertInFolder(Folder, CsvAsShown, files);
    for (const std::string& f : files) {
      SCOPED_TRACE(f);
      ExpectSameCells(PythonCsvCells(Folder / std::filesystem::path(f).replace_extension(".csv")), shown);
      TRecordingGrid* back = MakeFileGrid(1, 1);
      back->LoadFromXLS(Path(f));
      std::vector<std::vector<String>> loaded = Cells(back);
      // The office reading an .xls through automation shows its truth values as 1 and 0.
      if (f.ends_with(".xls"))
        for (std::vector<String>& row : loaded) row[4] = row[4] == u"1" ? u"TRUE" : row[4] == u"0" ? u"FALSE" : row[4];
      ExpectSameCells(loaded, shown);
    }

    // Out again from the grid that read them: typed as before, but for the truth values, which are
    // texts in a grid without check boxes.
    TRecordingGrid* back = MakeFileGrid(1, 1);
    back->LoadFromXLS(Path(Prefix + "typed.ods"));
    back->SaveToXLS(Path(Prefix + "again.ods"), true);
    std::vector<std::vector<String>> again = PythonOdsCellKinds(Folder / (Prefix + "typed.ods"));
    for (std::vector<String>& row : again) row[4] = u"string";
    ExpectSameCells(PythonOdsCellKinds(Folder / (Prefix + "again.ods")), again);
  });
}

// A date before 1 March 1900 goes as its text: the sheet formats count a 29 February 1900 that
// never was, so that other readers take the number of such a day as the day after, and the number
// of 28 February as that day which never was. From 1 March 1900 on a date goes as a date, its number
// the same for every reader. LibreOffice shows each cell as the grid has it.
TEST_F(GridOffice, DatesBeforeMarch1900GoAsTheirTexts) {
  const std::vector<std::vector<String>> texts = {{u"1/12/2005"}, {u"12/30/1899"}, {u"12/31/1899"}, {u"1/1/1900"},
                                                  {u"2/28/1900"}, {u"3/1/1900"},   {u"3/2/1900"}};
  TRecordingGrid* g = MakeFileGrid(1, static_cast<Integer>(texts.size()));
  Fill(g, texts);
  EitherOffice([&](const std::string& Prefix) {
    const std::vector<std::string> files = {Prefix + "early.xlsx", Prefix + "early.xls", Prefix + "early.ods"};
    for (const std::string& f : files) g->SaveToXLS(Path(f), true);

    ExpectSameCells(PythonXlsxCellKinds(Folder / (Prefix + "early.xlsx")),
                    {Kinds({u"date"}), Kinds({u"text"}), Kinds({u"text"}), Kinds({u"text"}), Kinds({u"text"}),
                     Kinds({u"date"}), Kinds({u"date"})});
    ExpectSameCells(PythonOdsCellKinds(Folder / (Prefix + "early.ods")),
                    {Kinds({u"date"}), Kinds({u"string"}), Kinds({u"string"}), Kinds({u"string"}), Kinds({u"string"}),
                     Kinds({u"date"}), Kinds({u"date"})});

    // The values LibreOffice holds: 1 March 1900 is day 61 for every reader.
    for (const std::string& f : files) {
      SCOPED_TRACE(f);
      const Variant excel = CreateOleObject(u"excel.application");
      const Variant book = OleCall(OleCall(excel, u"WorkBooks"), u"Open", {Variant(Path(f))});
      const Variant values = OleCall(OleCall(OleCall(book, u"Sheets", {Variant(1)}), u"UsedRange"), u"Value");
      EXPECT_EQ(values.Item({6, 1}).AsDouble(), 61.0);
      EXPECT_EQ(values.Item({7, 1}).AsDouble(), 62.0);
      for (int r = 2; r <= 5; ++r) {
        EXPECT_EQ(VarType(values.Item({r, 1})), varUString) << r;
        EXPECT_EQ(VarToStr(values.Item({r, 1})), texts[static_cast<std::size_t>(r - 1)][0]) << r;
      }
      OleCall(excel, u"Quit");
    }
    ConvertInFolder(Folder, CsvAsShown, files);
    for (const std::string& f : files) {
      SCOPED_TRACE(f);
      ExpectSameCells(PythonCsvCells(Folder / std::filesystem::path(f).replace_extension(".csv")), texts);
    }
  });
}

// A workbook the office cannot open is refused with the file's name and left as it was; a new
// workbook is made only where no file is.
TEST_F(GridOffice, AnExportIntoASheetOfADamagedWorkbookLeavesItUntouched) {
  TRecordingGrid* g = MakeFileGrid(2, 2);
  Fill(g, {{u"a", u"b"}, {u"c", u"d"}});
  g->SaveToXLSSheet(Path("whole.xlsx"), u"Data");
  const std::string whole = Bytes("whole.xlsx");
  ASSERT_GT(whole.size(), 100u);
  Write("damaged.xlsx", whole.substr(0, whole.size() / 2));
  const std::string damaged = Bytes("damaged.xlsx");
  Fill(g, {{u"new", u"b"}, {u"c", u"d"}});
  try {
    g->SaveToXLSSheet(Path("damaged.xlsx"), u"Data");
    ADD_FAILURE() << "an export into a damaged workbook succeeded";
  } catch (const ENeoGridError& e) {
    const String start = u"Excel workbook " + Path("damaged.xlsx") + u" could not be opened; it was left unchanged (";
    EXPECT_EQ(e.Message.substr(0, start.size()), start) << UTF8Encode(e.Message);
    EXPECT_EQ(UTF8Encode(e.Message).find(".cxx"), std::string::npos) << UTF8Encode(e.Message);
  }
  EXPECT_EQ(Bytes("damaged.xlsx"), damaged);
}

// A folder that takes no new file, also from the superuser (the tests run as root): immutable
// while the object lives. IsSet is false where the file system has no such flag.
class TClosedFolder {
public:
  explicit TClosedFolder(const std::filesystem::path& Folder) : FFd(::open(Folder.c_str(), O_RDONLY | O_DIRECTORY)) {
    int flags = 0;
    FSet = FFd >= 0 && ::ioctl(FFd, FS_IOC_GETFLAGS, &flags) == 0 &&
           (flags |= FS_IMMUTABLE_FL, ::ioctl(FFd, FS_IOC_SETFLAGS, &flags) == 0);
  }
  ~TClosedFolder() {
    int flags = 0;
    if (FSet && ::ioctl(FFd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags &= ~FS_IMMUTABLE_FL;
      ::ioctl(FFd, FS_IOC_SETFLAGS, &flags);
    }
    if (FFd >= 0) ::close(FFd);
  }
  TClosedFolder(const TClosedFolder&) = delete;
  TClosedFolder& operator=(const TClosedFolder&) = delete;
  bool IsSet() const { return FSet; }

private:
  int FFd;
  bool FSet = false;
};

// A workbook the export cannot write is refused with a message that names the file and says why,
// in the words of the user, not of the office's sources; the file is left as it was.
TEST_F(GridOffice, AWorkbookThatCannotBeWrittenIsNamedWithTheCause) {
  TRecordingGrid* g = MakeFileGrid(2, 2);
  Fill(g, {{u"a", u"b"}, {u"c", u"d"}});
  const auto expectRefused = [&](const std::function<void()>& Save, const std::string& Name, const String& Cause) {
    const std::string before = Bytes(Name);
    try {
      Save();
      ADD_FAILURE() << Name << ": saved";
    } catch (const Exception& e) {
      const std::string message = UTF8Encode(e.Message);
      std::cout << "[ message ] " << message << "\n";
      EXPECT_NE(e.Message.find(Path(Name)), String::npos) << message;
      EXPECT_NE(e.Message.find(Cause), String::npos) << message;
      EXPECT_EQ(message.find(".cxx"), std::string::npos) << message;
      EXPECT_EQ(message.find("file://"), std::string::npos) << message;
    }
    EXPECT_EQ(Bytes(Name), before) << Name;
  };

  // Locked by another program: LibreOffice's lock file of another user stands beside it.
  WriteBook("locked.xlsx", 1, 1, {{u"kept"}});
  Write(".~lock.locked.xlsx#", "Someone Else,otherhost,other,15.12.2026 09:00,file:///home/other/.config/libreoffice/4;");
  expectRefused([&] { g->SaveToXLS(Path("locked.xlsx"), true); }, "locked.xlsx", u"locked by another program");
  expectRefused([&] { g->SaveToXLSSheet(Path("locked.xlsx"), u"Data"); }, "locked.xlsx", u"locked by another program");

  // Read-only by its mode.
  WriteBook("readonly.xlsx", 1, 1, {{u"kept"}});
  ::chmod((Folder / "readonly.xlsx").c_str(), 0444);
  expectRefused([&] { g->SaveToXLS(Path("readonly.xlsx"), true); }, "readonly.xlsx", u"read-only");
  expectRefused([&] { g->SaveToXLSSheet(Path("readonly.xlsx"), u"Data"); }, "readonly.xlsx", u"read-only");

  // A new workbook written whole, where the export starts an office of its own, is refused alike.
  {
    const TNoRunningOffice alone;
    expectRefused([&] { g->SaveToXLS(Path("locked.xlsx"), true); }, "locked.xlsx", u"locked by another program");
    expectRefused([&] { g->SaveToXLS(Path("readonly.xlsx"), true); }, "readonly.xlsx", u"read-only");
  }

  // A text file where a workbook is to be written into.
  Write("notes.xlsx", "these are notes, not a workbook\n");
  expectRefused([&] { g->SaveToXLSSheet(Path("notes.xlsx"), u"Data"); }, "notes.xlsx", u"not a workbook");

  // In a folder that takes no file.
  std::filesystem::create_directories(Folder / "closed");
  const std::string closedBook = "closed/book.xlsx";
  {
    const String made = WriteBook(closedBook, 1, 1, {{u"kept"}});
    (void)made;
  }
  TClosedFolder closed(Folder / "closed");
  if (!closed.IsSet()) GTEST_SKIP() << "the file system cannot close a folder";
  expectRefused([&] { g->SaveToXLS(Path(closedBook), true); }, closedBook, u"read-only");
  expectRefused([&] { g->SaveToXLSSheet(Path(closedBook), u"Data"); }, closedBook, u"read-only");
  expectRefused([&] { g->SaveToXLSSheet(Path("closed/new.xlsx"), u"Data"); }, "closed/new.xlsx", u"read-only");
}

// ---------------------------------------------------------------------------------------------
// Access import: SQLite files through SQLite's ODBC driver, registered under the Access driver's
// name in a driver list of the suite's own

class GridAccessImport : public GridFileTest {
protected:
  static std::filesystem::path& DriverFolder() {
    static std::filesystem::path Folder;
    return Folder;
  }
  static void SetUpTestSuite() {
#ifdef ZELK_ACCESS_SQLITE_ODBC
    // The driver manager reads its driver list from ODBCSYSINI, once per process.
    DriverFolder() =
        std::filesystem::temp_directory_path() / ("zelk-access-odbc-" + std::to_string(::getpid()));
    std::filesystem::create_directories(DriverFolder());
    std::ofstream(DriverFolder() / "odbcinst.ini")
        << "[Microsoft Access Driver (*.mdb)]\nDriver=" ZELK_ACCESS_SQLITE_ODBC "\n";
    setenv("ODBCSYSINI", DriverFolder().c_str(), 1);
    RegisterADOClasses();
#endif
  }
  static void TearDownTestSuite() {
    if (DriverFolder().empty()) return;
    UnregisterADOClasses();
    std::filesystem::remove_all(DriverFolder());
  }
  void SetUp() override {
    GridFileTest::SetUp();
    if (DriverFolder().empty())
      GTEST_SKIP() << "SQLite's ODBC driver or the ODBC headers are missing: the Access import is "
                      "not tested";
    File = Path("parts.db");
    Connection = CreateOleObject(u"ADODB.Connection");
    OleCall(Connection, u"Open",
            {Variant(u"Driver={Microsoft Access Driver (*.mdb)};DBQ=" + File)});
  }
  void TearDown() override {
    if (VarType(Connection) == varDispatch) OleCall(Connection, u"Close");
    GridFileTest::TearDown();
  }
  void Run(const String& SQL) {
    const Variant records = CreateOleObject(u"ADODB.RecordSet");
    OlePut(records, u"ActiveConnection", Connection);
    OleCall(records, u"Open", {Variant(SQL)});
  }

  String File;
  Variant Connection;
};

TEST_F(GridAccessImport, ATableLoadsWithItsFieldNamesAndNullsAsEmptyCells) {
  Run(u"CREATE TABLE [Order Details] (Part VARCHAR(20), Qty INTEGER, Note VARCHAR(20))");
  Run(u"INSERT INTO [Order Details] VALUES ('Bolt', 12, 'zinc')");
  Run(u"INSERT INTO [Order Details] VALUES ('Nut', NULL, NULL)");
  Run(u"INSERT INTO [Order Details] VALUES (NULL, 3, '')");
  // A grid holding more rows than records: the record count is unknown (-1), and the rows beyond
  // the records go.
  TRecordingGrid* g = MakeFileGrid(2, 9, 1, 1);
  for (Integer r = 1; r < 9; ++r) g->SetCells(1, r, u"old " + IntToStr(r));
  g->SetCells(0, 1, u"#1");
  g->LoadFromMDBTable(File, u"Order Details");
  EXPECT_EQ(g->GetColCount(), 4);
  EXPECT_EQ(g->GetRowCount(), 4);
  const std::vector<std::vector<String>> expected = {
      {u"Part", u"Qty", u"Note"}, {u"Bolt", u"12", u"zinc"}, {u"Nut", u"", u""}, {u"", u"3", u""}};
  for (Integer r = 0; r < 4; ++r)
    for (Integer c = 1; c < 4; ++c)
      EXPECT_EQ(g->GetCells(c, r), expected[r][c - 1]) << c << "," << r;
  EXPECT_EQ(g->GetCells(0, 1), u"#1");  // the fixed column keeps its cells

  // No records: one empty row after the fixed one.
  Run(u"CREATE TABLE Empty (A VARCHAR(5))");
  g->LoadFromMDBTable(File, u"Empty");
  EXPECT_EQ(g->GetRowCount(), 2);
  EXPECT_EQ(g->GetCells(1, 0), u"A");
  EXPECT_EQ(g->GetCells(1, 1), u"");
}

TEST_F(GridAccessImport, ATableNameIsQuotedAndAQueryRunsAsGiven) {
  Run(u"CREATE TABLE Parts (Part VARCHAR(20), Qty INTEGER)");
  Run(u"INSERT INTO Parts VALUES ('Bolt', 12)");
  Run(u"INSERT INTO Parts VALUES ('Nut', 3)");
  Run(u"CREATE TABLE [It's \"odd\"] (X VARCHAR(5))");
  Run(u"INSERT INTO [It's \"odd\"] VALUES ('yes')");
  TRecordingGrid* g = MakeFileGrid(1, 1);
  g->LoadFromMDBTable(File, u"It's \"odd\"");
  EXPECT_EQ(g->GetCells(0, 0), u"yes");

  // A name that holds SQL names no table: nothing else runs.
  EXPECT_THROW(g->LoadFromMDBTable(File, u"Parts; DROP TABLE Parts"), EOleException);
  g->LoadFromMDBSQL(File, u"SELECT Part FROM Parts WHERE Qty > 5");
  EXPECT_EQ(g->GetColCount(), 1);
  EXPECT_EQ(g->GetRowCount(), 1);
  EXPECT_EQ(g->GetCells(0, 0), u"Bolt");
}

}  // namespace office_exchange_test
