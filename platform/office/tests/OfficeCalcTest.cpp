// The spreadsheet server against a real LibreOffice: workbooks written through Value, saved in
// each format, opened again and read back; the running office found by GetActiveOleObject.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "platform/office/testsupport/OfficeFixture.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/testsupport/ScopedEnv.h"

namespace OfficeTest {

namespace {

// The addresses A1:AD5 and $A$1:$AD$5 in the first test spell out this size: column 30 is AD (26 +
// 4). A change to either constant needs those literals changed too.
constexpr Integer CalcRows = 5, CalcColumns = 30;

// What the test writes at (row, column), from 1: a text, a number, a date, and a text that reads as
// a number (the sheet takes it as typed, so it comes back a number).
Variant WrittenCell(Integer Row, Integer Column) {
  // The remainder of the column picks the kind, so a kind fills a whole column: columns 1, 5, 9
  // hold texts, 2, 6, 10 numbers, 3, 7, 11 dates and 4, 8, 12 digits written as text.
  switch (Column % 4) {
    case 1: return Variant(u"Text " + IntToStr(Row) + u"," + IntToStr(Column));
    // A fraction of .25 has an exact binary form, so the value survives each file format unchanged
    // and prints with two decimals without rounding: row 2, column 2 gives 202.25.
    case 2: return Variant(Double{Row * 100 + Column + 0.25});
    // The remainder by 20 keeps the day inside March. The largest day is 5 + 19 = 24, at row 5,
    // column 19; without it row 5, column 27 would ask for day 32.
    case 3: return Variant::FromDate(EncodeDate(2024, 3, static_cast<Word>(Row + Column % 20)));
    default: return Variant(IntToStr(Row * 7 + Column));
  }
}

Variant ReadBackCell(Integer Row, Integer Column) {
  const Variant Written = WrittenCell(Row, Column);
  // Columns divisible by 4 go in as text and come back as Double: row 2, column 4 is written as
  // "18" and expected as 18.0. The other kinds keep their type, dates included.
  return Column % 4 == 0 ? Variant(Double{static_cast<Double>(Row * 7 + Column)}) : Written;
}

// The cell as soffice's CSV export shows it (text in quotes, dates as MM/DD/YYYY).
std::string CsvCell(Integer Row, Integer Column) {
  const Variant V = WrittenCell(Row, Column);
  // Row 1, column 3 holds 4 March 2024 and gives 03/04/2024, month first.
  if (VarType(V) == varDate) {
    Word Y, M, D;
    DecodeDate(V.AsDouble(), Y, M, D);
    char Text[32];
    std::snprintf(Text, sizeof Text, "%02d/%02d/%04d", M, D, Y);
    return Text;
  }
  // These texts hold a comma of their own, as in "Text 1,1", so unquoted they would split into two
  // fields. They hold no quote that would need doubling.
  if (Column % 4 == 1) return "\"" + U8(V.AsString()) + "\"";
  if (Column % 4 == 2) {
    char Text[32];
    std::snprintf(Text, sizeof Text, "%.2f", V.AsDouble());
    return Text;
  }
  // What is left are the texts of digits, which the sheet has turned into whole numbers, so they
  // stand without quotes: row 1, column 4 gives 11.
  return U8(V.AsString());
}

// Looks a sheet up by its place, counted from 1, on each call. A place is not tied to a name, so
// the result depends on the order of the sheets at that moment.
Variant Sheet(const Variant& Book, Integer Index) { return OleCall(Book, u"Sheets", {Variant(Index)}); }

}  // namespace

// One workbook is built, saved three times and closed; then each file is checked twice, by opening
// it through the server and by a separate conversion to CSV. The counts are taken relative to what
// was there at the start, so workbooks already open and the default number of sheets do not
// matter.
TEST_F(Office, AWorkbookWrittenThroughValueReadsBackFromEachFormat) {
  const std::string Dir = Folder();
  const Variant books = OleCall(*SharedExcel(), u"WorkBooks");
  const Integer openBefore = OleCall(books, u"Count").AsInt64();
  const Variant book = OleCall(books, u"Add");
  // Members are spelled in differing case in this test (Count and count, Add and add), so a lookup
  // that minded case would fail here.
  EXPECT_EQ(OleCall(books, u"count").AsInt64(), openBefore + 1);
  const Variant sheets = OleCall(book, u"Sheets");
  const Integer sheetCount = OleCall(sheets, u"Count").AsInt64();
  // Add returns the new sheet, which is named directly. The later check for Third at place
  // sheetCount + 2 relies on added sheets going to the end.
  OlePut(OleCall(sheets, u"Add"), u"Name", Variant(u"Second"));
  OlePut(OleCall(OleCall(book, u"WorkSheets"), u"add"), u"Name", Variant(u"Third"));
  OlePut(Sheet(book, 1), u"Name", Variant(u"Data"));
  ASSERT_EQ(OleCall(sheets, u"Count").AsInt64(), sheetCount + 2);

  // The bounds come in pairs, low then high, one pair per dimension. Both start at 1, so the
  // indices match the rows and columns WrittenCell counts.
  Variant values = VarArrayCreate({1, CalcRows, 1, CalcColumns}, varVariant);
  for (Integer r = 1; r <= CalcRows; ++r)
    for (Integer c = 1; c <= CalcColumns; ++c) values.Item({r, c}) = WrittenCell(r, c);
  // All 150 cells go over in a single call.
  OlePut(OleCall(Sheet(book, 1), u"Range", {Variant(u"A1:AD5")}), u"Value", values);

  // The format is part of the base name because the CSV conversion changes the extension: three
  // files all named "book" would write over one another's result.
  const std::vector<std::string> files = {Dir + "/book-xlsx.xlsx", Dir + "/book-xls.xls", Dir + "/book-ods.ods"};
  // The same open workbook is saved under each name in turn, so SaveAs must leave it open and its
  // contents intact for the next format.
  for (const std::string& f : files) OleCall(book, u"SaveAs", {Variant(UTF8ToString(f))});
  OleCall(book, u"Close", {Variant(false)});
  EXPECT_EQ(OleCall(books, u"Count").AsInt64(), openBefore);

  for (const std::string& f : files) {
    SCOPED_TRACE(f);
    const Variant reopened = OleCall(books, u"Open", {Variant(UTF8ToString(f))});
    EXPECT_EQ(OleCall(OleCall(reopened, u"Sheets"), u"Count").AsInt64(), sheetCount + 2);
    EXPECT_EQ(OleCall(Sheet(reopened, 1), u"Name"), Variant(u"Data"));
    EXPECT_EQ(OleCall(Sheet(reopened, sheetCount + 2), u"Name"), Variant(u"Third"));
    // The range is reached through ActiveSheet instead of by place, so the address matches only if
    // the filled sheet is the active one after opening.
    const Variant used = OleCall(OleCall(reopened, u"ActiveSheet"), u"UsedRange");
    EXPECT_EQ(OleCall(used, u"Address"), Variant(u"$A$1:$AD$5"));
    EXPECT_EQ(OleCall(OleCall(used, u"Rows"), u"Count").AsInt64(), CalcRows);
    EXPECT_EQ(OleCall(OleCall(used, u"Columns"), u"Count").AsInt64(), CalcColumns);
    const Variant read = OleCall(used, u"Value");
    // These three checks end the test on failure, since the loops below index the array by the
    // full size.
    ASSERT_EQ(VarArrayDimCount(read), 2);
    ASSERT_EQ(VarArrayHighBound(read, 1), CalcRows);
    ASSERT_EQ(VarArrayHighBound(read, 2), CalcColumns);
    for (Integer r = 1; r <= CalcRows; ++r)
      for (Integer c = 1; c <= CalcColumns; ++c) {
        const Variant& got = read.Item({r, c});
        const Variant want = ReadBackCell(r, c);
        // The type needs a check of its own: as strings, the text "18" and the number 18 look
        // alike and the next line would accept either.
        EXPECT_EQ(VarType(got), VarType(want)) << "cell " << r << "," << c;
        EXPECT_EQ(U8(VarToStr(got)), U8(VarToStr(want))) << "cell " << r << "," << c;
      }
    // A single cell reads as its value, reached through Rows.Cells as well.
    EXPECT_EQ(OleCall(OleCall(OleCall(Sheet(reopened, 1), u"Rows"), u"Cells", {Variant(2), Variant(3)}), u"Value"),
              WrittenCell(2, 3));
    // Nothing was written to the second sheet; the used range of an empty sheet is the single cell
    // A1.
    EXPECT_EQ(OleCall(OleCall(Sheet(reopened, 2), u"UsedRange"), u"Address"), Variant(u"$A$1"));
    OleCall(reopened, u"Close", {Variant(false)});
  }

  ASSERT_TRUE(ConvertWithSoffice("csv", files, Dir));
  std::string expected;
  for (Integer r = 1; r <= CalcRows; ++r) {
    for (Integer c = 1; c <= CalcColumns; ++c) expected += (c > 1 ? "," : "") + CsvCell(r, c);
    expected += "\n";
  }
  // All three formats must give the same bytes, so a loss in one of them shows up as a difference
  // from the common expectation.
  for (const char* name : {"/book-xlsx.csv", "/book-xls.csv", "/book-ods.csv"}) EXPECT_EQ(ReadFile(Dir + name), expected) << name;
}

// Follows one cell through three values: "first" is stored by SaveAs, "second" by Save, and
// "dropped" is discarded by Close(False), so the reopened file must show "second".
TEST_F(Office, SavedSaveAndCloseKeepOrDropChanges) {
  const std::string Dir = Folder();
  const std::string file = Dir + "/kept.ods";
  const Variant books = OleCall(*SharedExcel(), u"Workbooks");
  const Variant book = OleCall(books, u"Add");
  const Variant a1 = OleCall(Sheet(book, 1), u"Range", {Variant(u"A1")});
  OlePut(a1, u"Value", Variant(u"first"));
  EXPECT_FALSE(OleCall(book, u"Saved").AsBoolean());
  // Saved can be set by hand: it marks the workbook as unchanged although no file has been written
  // yet.
  OlePut(book, u"Saved", Variant(true));
  EXPECT_TRUE(OleCall(book, u"Saved").AsBoolean());
  OleCall(book, u"SaveAs", {Variant(UTF8ToString(file))});
  OlePut(a1, u"Value", Variant(u"second"));
  // Save takes no name and writes to the file of the earlier SaveAs; on a workbook never saved it
  // fails, as the "save without file" case further down shows.
  OleCall(book, u"Save");
  OlePut(a1, u"Value", Variant(u"dropped"));
  OleCall(book, u"Close", {Variant(false)});

  const Variant again = OleCall(books, u"Open", {Variant(UTF8ToString(file))});
  EXPECT_EQ(OleCall(OleCall(Sheet(again, 1), u"Range", {Variant(u"A1")}), u"Value"), Variant(u"second"));
  OleCall(again, u"Close");
}

// Texts are taken as typed: numbers become numbers and formulas are computed; an array smaller
// than its range leaves #N/A in the cells beyond it, as the spreadsheet application does.
TEST_F(Office, ValuesAreTakenAsTypedAndReadBackWithTheirTypes) {
  const std::string Dir = Folder();
  const Variant book = OleCall(OleCall(*SharedExcel(), u"Workbooks"), u"Add");
  const Variant sheet = Sheet(book, 1);
  // This array counts from 0 while the ones read back count from 1: position matters, not index,
  // so item (0, 0) lands in A1. It is also one column narrower than the range A1:D2, which leaves
  // D1 and D2 without a value.
  Variant values = VarArrayCreate({0, 1, 0, 2}, varVariant);
  const Variant written[2][3] = {{Variant(u"12"), Variant(u"=1/0"), Variant(u"plain")},
                                 {Variant(1.5), Variant(), Variant(u"=2*3")}};
  for (Integer r = 0; r < 2; ++r)
    for (Integer c = 0; c < 3; ++c) values.Item({r, c}) = written[r][c];
  // The range is given here by two corner cells and below by one address, A1:D2; both mean the
  // same cells.
  OlePut(OleCall(sheet, u"Range", {Variant(u"A1"), Variant(u"D2")}), u"Value", values);

  const Variant read = OleCall(OleCall(sheet, u"Range", {Variant(u"A1:D2")}), u"Value");
  const struct {
    Integer Row, Column;
    TVarType Type;
    const char* Text;
  } cells[] = {{1, 1, varDouble, "12"}, {1, 2, varError, nullptr}, {1, 3, varUString, "plain"}, {1, 4, varError, nullptr},
               {2, 1, varDouble, "1.5"}, {2, 2, varEmpty, ""}, {2, 3, varDouble, "6"}, {2, 4, varError, nullptr}};
  for (const auto& cell : cells) {
    const Variant& got = read.Item({cell.Row, cell.Column});
    EXPECT_EQ(VarType(got), cell.Type) << cell.Row << "," << cell.Column;
    // Error cells have no expected text in the table and are checked by type alone; what they show
    // is covered by the Text check below.
    if (cell.Text) {
      EXPECT_EQ(U8(VarToStr(got)), cell.Text) << cell.Row << "," << cell.Column;
    }
  }

  // Text gives what the cells show: the whole range at once, or one cell.
  const Variant text = OleCall(OleCall(sheet, u"Range", {Variant(u"A1:D2")}), u"Text");
  ASSERT_EQ(VarArrayDimCount(text), 2);
  const char* const shown[2][4] = {{"12", "#DIV/0!", "plain", "#N/A"}, {"1.5", "", "6", "#N/A"}};
  for (Integer r = 0; r < 2; ++r)
    for (Integer c = 0; c < 4; ++c) EXPECT_EQ(U8(VarToStr(text.Item({r + 1, c + 1}))), shown[r][c]) << r << "," << c;
  // For a single cell Text is a plain string, not an array of one item.
  EXPECT_EQ(OleCall(OleCall(sheet, u"Range", {Variant(u"C2")}), u"Text"), Variant(u"6"));

  // One value fills the whole range; a .csv file holds what the sheet shows.
  OlePut(OleCall(sheet, u"Range", {Variant(u"A3:B3")}), u"Value", Variant(u"same"));
  OleCall(book, u"SaveAs", {Variant(UTF8ToString(Dir + "/typed.csv"))});
  // Each line is as wide as the widest row, four columns, so the third ends in two empty fields
  // for C3 and D3.
  EXPECT_EQ(ReadFile(Dir + "/typed.csv"), "12,#DIV/0!,plain,#N/A\n1.5,,6,#N/A\nsame,same,,\n");
  OleCall(book, u"Close", {Variant(false)});
}

// The texts of a sheet's cells in the order a conversion to HTML lists them, as the sheet shows them.
std::vector<std::string> ShownCells(const std::string& Html) {
  std::vector<std::string> Cells;
  for (std::size_t At = Html.find("<td"); At != std::string::npos; At = Html.find("<td", At + 1)) {
    // Skips to the end of the opening tag, so attributes such as a width or a colour do not end up
    // in the text.
    const std::size_t Start = Html.find('>', At) + 1;
    Cells.push_back(Html.substr(Start, Html.find('<', Start) - Start));
  }
  return Cells;
}

// A text written in a notation of its own is taken as a person typing it would be: the number it
// stands for, shown in that notation, and a date or a time reads back as one. Plain numbers keep
// the general format; a leading apostrophe keeps the rest a text. Text gives what the cells show.
TEST_F(Office, TypedTextsKeepTheNotationTheyAreWrittenIn) {
  const std::string Dir = Folder();
  const Variant book = OleCall(OleCall(*SharedExcel(), u"Workbooks"), u"Add");
  // Input is what is typed, Read the value and type expected back, Shown the cell's text on
  // screen. A date with a time is the sum of both: 2:30 PM adds 14.5 / 24, about 0.604, to the day
  // number.
  const struct {
    const char16_t* Input;
    Variant Read;
    const char* Shown;
  } cells[] = {
      {u"3/15/2024", Variant::FromDate(EncodeDate(2024, 3, 15)), "03/15/24"},
      {u"2:30:00 PM", Variant::FromDate(EncodeTime(14, 30, 0, 0)), "02:30:00 PM"},
      {u"3/15/2024 2:30 PM", Variant::FromDate(EncodeDate(2024, 3, 15) + EncodeTime(14, 30, 0, 0)), "03/15/24 02:30 PM"},
      {u"12%", Variant(0.12), "12.00%"},
      {u"$1,234.50", Variant(1234.5), "$1,234.50"},
      {u"2.5", Variant(2.5), "2.5"},
      {u"-12", Variant(-12.0), "-12"},
      {u"r1c1", Variant(u"r1c1"), "r1c1"},
      // A leading apostrophe makes the rest a text, as typed.
      {u"'007", Variant(u"007"), "007"},
      {u"'=1+1", Variant(u"=1+1"), "=1+1"},
      {u"'TRUE", Variant(u"TRUE"), "TRUE"},
      {u"''quoted'", Variant(u"'quoted'"), "'quoted'"},
  };
  const Integer count = static_cast<Integer>(std::size(cells));
  Variant values = VarArrayCreate({1, count, 1, 1}, varVariant);
  for (Integer r = 0; r < count; ++r) values.Item({r + 1, 1}) = Variant(String(cells[r].Input));
  // The address follows the table's length, A1:A12 for twelve entries, so a new entry needs no
  // change here.
  OlePut(OleCall(Sheet(book, 1), u"Range", {Variant(u"A1:A" + IntToStr(count))}), u"Value", values);
  const std::string file = Dir + "/formats.xlsx";
  OleCall(book, u"SaveAs", {Variant(UTF8ToString(file))});
  OleCall(book, u"Close", {Variant(false)});

  // The checks run on the reopened file, so a value, type or notation that got lost in saving
  // fails the test.
  const Variant again = OleCall(OleCall(*SharedExcel(), u"Workbooks"), u"Open", {Variant(UTF8ToString(file))});
  const Variant read = OleCall(OleCall(Sheet(again, 1), u"UsedRange"), u"Value");
  const Variant text = OleCall(OleCall(Sheet(again, 1), u"UsedRange"), u"Text");
  // Both arrays have been fetched by now and are used after the workbook is closed.
  OleCall(again, u"Close", {Variant(false)});
  ASSERT_TRUE(ConvertWithSoffice("html", {file}, Dir));
  const std::vector<std::string> shown = ShownCells(ReadFile(Dir + "/formats.html"));
  // Guards the indexing of shown below; a missing or extra cell would also pair the texts with the
  // wrong inputs.
  ASSERT_EQ(shown.size(), std::size(cells));
  for (Integer r = 0; r < count; ++r) {
    const Variant& got = read.Item({r + 1, 1});
    EXPECT_EQ(VarType(got), VarType(cells[r].Read)) << U8(cells[r].Input);
    EXPECT_EQ(U8(VarToStr(got)), U8(VarToStr(cells[r].Read))) << U8(cells[r].Input);
    EXPECT_EQ(shown[r], cells[r].Shown) << U8(cells[r].Input);
    EXPECT_EQ(U8(VarToStr(text.Item({r + 1, 1}))), cells[r].Shown) << U8(cells[r].Input);
  }
}

// NumberFormat sets a range's format by its code in English (United States) notation: the cells
// show their values in it, keep it through a save, and read back as typed; an unformatted cell reads
// as the general format.
TEST_F(Office, NumberFormatShowsValuesInTheCodesFormat) {
  const std::string Dir = Folder();
  const Variant book = OleCall(OleCall(*SharedExcel(), u"Workbooks"), u"Add");
  const struct {
    Variant Value;
    const char16_t* Code;
    const char* Shown;
    TVarType Read;
  } cells[] = {
      {Variant(Double{EncodeDate(2005, 1, 12)}), u"M/D/YYYY", "1/12/2005", varDate},
      {Variant(Double{EncodeTime(8, 5, 30, 0)}), u"HH:MM:SS", "08:05:30", varDate},
      {Variant(0.125), u"0.00%", "12.50%", varDouble},
      {Variant(1234.5), u"[$$]#,##0.00", "$1,234.50", varDouble},
      {Variant(1234.5), u"#,##0.000", "1,234.500", varDouble},
  };
  const Integer count = static_cast<Integer>(std::size(cells));
  const Variant sheet = Sheet(book, 1);
  // Each cell is written alone because each has its own format. The value goes in first as a bare
  // number, and the format put on it afterwards decides whether it reads back as a date: the
  // Double for 12 January 2005 returns as varDate, while 0.125 under 0.00% stays a Double.
  for (Integer r = 0; r < count; ++r) {
    const Variant cell = OleCall(sheet, u"Range", {Variant(u"A" + IntToStr(r + 1))});
    OlePut(cell, u"Value", cells[r].Value);
    OlePut(cell, u"NumberFormat", Variant(String(cells[r].Code)));
  }
  const std::string file = Dir + "/numberformats.xlsx";
  OleCall(book, u"SaveAs", {Variant(UTF8ToString(file))});
  OleCall(book, u"Close", {Variant(false)});

  const Variant again = OleCall(OleCall(*SharedExcel(), u"Workbooks"), u"Open", {Variant(UTF8ToString(file))});
  const Variant used = OleCall(Sheet(again, 1), u"UsedRange");
  const Variant read = OleCall(used, u"Value"), text = OleCall(used, u"Text");
  for (Integer r = 0; r < count; ++r) {
    EXPECT_EQ(U8(VarToStr(text.Item({r + 1, 1}))), cells[r].Shown) << U8(cells[r].Code);
    EXPECT_EQ(VarType(read.Item({r + 1, 1})), cells[r].Read) << U8(cells[r].Code);
    // Times are fractions of a day without an exact binary form: 08:05:30 is 29130 / 86400, about
    // 0.33715. The tolerance of 1e-9 day is under a tenth of a millisecond.
    EXPECT_NEAR(read.Item({r + 1, 1}).AsDouble(), cells[r].Value.AsDouble(), 1e-9) << U8(cells[r].Code);
  }
  // C1 was never written or formatted.
  EXPECT_EQ(U8(OleCall(OleCall(Sheet(again, 1), u"Range", {Variant(u"C1")}), u"NumberFormat").AsString()), "General");
  OleCall(again, u"Close", {Variant(false)});
}

TEST_F(Office, ServerFailuresArriveAsOleExceptionsWithTheirMessage) {
  const std::string Dir = Folder();
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the server tries to open it.
  std::ofstream(Dir + "/garbage.xlsx") << "this is no workbook";
  const Variant books = OleCall(*SharedExcel(), u"Workbooks");
  const Variant book = OleCall(books, u"Add");
  // The call is kept as a function so that it runs inside the try below, not while the table is
  // being built. MessagePart is the piece of the message that identifies the case, such as the
  // file name or the bad index.
  struct Case {
    const char* What;
    std::function<void()> Call;
    std::string MessagePart;
  };
  const Case cases[] = {
      {"missing file", [&] { OleCall(books, u"Open", {Variant(UTF8ToString(Dir + "/none.xls"))}); }, "none.xls"},
      {"bad file", [&] { OleCall(books, u"Open", {Variant(UTF8ToString(Dir + "/garbage.xlsx"))}); }, "garbage.xlsx"},
      {"bad address", [&] { OleCall(Sheet(book, 1), u"Range", {Variant(u"A1:??")}); }, "A1:??"},
      {"sheet index", [&] { Sheet(book, 99); }, "99"},
      {"unknown member", [&] { OleCall(book, u"Recalculate"); }, "Recalculate"},
      {"export type", [&] { OleCall(book, u"SaveAs", {Variant(UTF8ToString(Dir + "/x.pdf"))}); }, ".pdf"},
      {"save without file", [&] { OleCall(book, u"Save"); }, "SaveAs"},
  };
  for (const Case& c : cases) {
    try {
      c.Call();
      // Records the failure and goes on, so one case that does not throw leaves the others to be
      // checked.
      ADD_FAILURE() << c.What << ": no exception";
    } catch (const EOleException& E) {
      EXPECT_NE(U8(E.Message).find(c.MessagePart), std::string::npos) << c.What << ": " << U8(E.Message);
    }
  }
  OleCall(book, u"Close", {Variant(false)});
}

// A flat ODF workbook with one sheet.
constexpr const char* OrdersWorkbook = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
  xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
  xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
  office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:body><office:spreadsheet><table:table table:name="Orders"><table:table-row>
  <table:table-cell office:value-type="string"><text:p>order</text:p></table:table-cell>
 </table:table-row></table:table></office:spreadsheet></office:body>
</office:document>
)";

// An office the test started itself, where another client opened a workbook: GetActiveOleObject
// finds the office and the workbook, with the cursor where a freshly opened view has it, and
// quitting that application leaves the office running.
TEST_F(Office, GetActiveOleObjectFindsTheRunningOfficeAndItsWorkbook) {
  const std::string Dir = Folder();
  const std::string pipe = TestPipeName("running");
  TScopedEnv env;
  env.Set("ZELK_OFFICE_PIPE", pipe);
  // Nothing listens on this pipe yet, so the lookup has to fail; this also shows that the office
  // found later is the one started below.
  EXPECT_THROW(GetActiveOleObject(u"Excel.Application"), EOleError);

  const std::string file = Dir + "/orders.fods";
  std::ofstream(file) << OrdersWorkbook;
  const std::string accept = "--accept=pipe,name=" + pipe + ";urp;";
  // A profile of its own keeps this start separate: with a profile already in use, soffice hands
  // its arguments to the running instance and exits.
  const std::string profile = "-env:UserInstallation=file://" + Dir + "/profile";
  const char* argv[] = {"soffice", "--headless", "--invisible", "--norestore", profile.c_str(), accept.c_str(), nullptr};
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // With no group set, the child leads a new process group whose id equals its pid. That lets the
  // cleanup reach the processes soffice starts in turn.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  pid_t office = 0;
  // Must come before the cleanup object: after a failed start the pid could still be 0, and a kill
  // of group 0 would hit the test's own process group.
  ASSERT_EQ(posix_spawnp(&office, "soffice", nullptr, &attributes, const_cast<char* const*>(argv), environ), 0);
  posix_spawnattr_destroy(&attributes);
  struct TEndOffice {
    pid_t Group;
    ~TEndOffice() {
      // The negative id addresses the whole group. The destructor runs on each way out of the
      // test, a failed ASSERT included, and waitpid then collects the leader so that no zombie
      // remains.
      kill(-Group, SIGKILL);
      waitpid(Group, nullptr, 0);
    }
  } endOffice{office};

  Variant other;
  // The office needs time before it accepts connections, so the lookup is repeated: 600 tries with
  // pauses of 100 ms, about a minute at most.
  for (int attempt = 0; attempt < 600 && VarIsEmpty(other); ++attempt) {
    try {
      other = GetActiveOleObject(u"excel.application");
    } catch (const EOleError&) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  ASSERT_FALSE(VarIsEmpty(other)) << "the office did not accept on " << pipe;
  OleCall(OleCall(other, u"Workbooks"), u"Open", {Variant(UTF8ToString(file))});
  // Lets go of the first client without Quit, so the workbook stays open for the second one to
  // find.
  other = Variant();

  Variant excel = GetActiveOleObject(u"Excel.Application");
  EXPECT_EQ(OleCall(OleCall(excel, u"Workbooks"), u"Count"), Variant(1));
  EXPECT_EQ(OleCall(OleCall(OleCall(excel, u"ActiveWorkBook"), u"ActiveSheet"), u"Name"), Variant(u"Orders"));
  EXPECT_EQ(OleCall(OleCall(excel, u"ActiveCell"), u"Row"), Variant(1));
  // A selected range's top-left cell becomes the active cell.
  OleCall(OleCall(OleCall(OleCall(excel, u"ActiveWorkBook"), u"ActiveSheet"), u"Range", {Variant(u"C4:D5")}), u"Select");
  EXPECT_EQ(OleCall(OleCall(excel, u"ActiveCell"), u"Row"), Variant(4));
  EXPECT_EQ(OleCall(OleCall(excel, u"ActiveCell"), u"Address"), Variant(u"$C$4"));
  OleCall(excel, u"Quit");
  excel = Variant();
  // The pipe's name is on the office's command line, in the accept argument, so the process can be
  // found by it. The check has to come before the cleanup object ends the group.
  EXPECT_GT(ProcessesMentioning(pipe), 0) << "Quit ended an office this program did not start";
}

TEST_F(Office, GetActiveOleObjectFailsWithoutARunningOffice) {
  TScopedEnv env;
  env.Set("ZELK_OFFICE_PIPE", TestPipeName("nobody"));
  // Both servers must fail in the same way, with exactly this message, when no office answers on
  // the pipe.
  for (const char16_t* progID : {u"Excel.Application", u"Word.Application"}) {
    try {
      GetActiveOleObject(progID);
      ADD_FAILURE() << "found an office";
    } catch (const EOleError& E) {
      EXPECT_EQ(U8(E.Message), "Operation unavailable");
    }
  }
}

}  // namespace OfficeTest
