// TNeoStringGrid: cells exchanged with the spreadsheet application, the word processor and Access
// database files through their automation objects, all called late-bound by name.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/grid/io/NeoGridA1Address.h"
#include "lib/grid/io/NeoGridTextFilesInternal.h"
#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/ComObj.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysInfo.h"

namespace {

const Char* const ExcelProgID = u"excel.application";
const Char* const WordProgID = u"word.application";
const Char* const ExcelMissing = u"Excel OLE server not found";
const Char* const WordMissing = u"Word OLE server not found";

// The word processor's Goto targets and its paragraph alignments.
constexpr Integer wdGoToBookmark = -1, wdGoToLine = 3, wdGoToFirst = 1, wdGoToLast = -1;
constexpr Integer wdAlignParagraphCenter = 1, wdAlignParagraphRight = 2;

// The hourglass cursor while an automation call runs; the previous cursor back on every exit.
class THourGlass {
public:
  THourGlass() : FOld(Screen->GetCursor()) { Screen->SetCursor(crHourGlass); }
  ~THourGlass() { Screen->SetCursor(FOld); }
  THourGlass(const THourGlass&) = delete;
  THourGlass& operator=(const THourGlass&) = delete;

private:
  TCursor FOld;
};

// A new application object; ENeoGridError Missing when the server cannot be created.
Variant NewApplication(const Char* ProgID, const Char* Missing) {
  try {
    return CreateOleObject(ProgID);
  } catch (const EOleError&) {
    throw ENeoGridError(Missing);
  }
}

// The running application when there is one, else a new one (Created tells which).
Variant RunningOrNewApplication(const Char* ProgID, const Char* Missing, bool& Created) {
  try {
    Created = false;
    return GetActiveOleObject(ProgID);
  } catch (const EOleError&) {
    Created = true;
    return NewApplication(ProgID, Missing);
  }
}

// A clean-up call (Quit, Close) on the way out: its own failure must not replace the error that
// ended the work, nor escape a destructor.
void CallQuietly(const Variant& Object, StringView Name, const TVarArgs& Args = {}) noexcept {
  try {
    OleCall(Object, Name, Args);
  } catch (...) {
  }
}

Integer IntOf(const Variant& V) { return static_cast<Integer>(V.AsInt64()); }

// Reading a sheet's texts: any failure of the read or of a conversion is the file's.
template <class F> auto ReadingExcelFile(F Read) {
  try {
    return Read();
  } catch (const Exception&) {
    throw Exception(u"Incorrect Excel file");
  }
}

String A1Cell(Integer Col, Integer Row) { return A1ColumnLetters(Col) + IntToStr(Row); }

// The first sheet (SheetName given) or the last one whose name equals SheetName; Empty when none.
Variant SheetNamed(const Variant& Book, const String& SheetName, bool Last) {
  const Integer count = IntOf(OleCall(OleCall(Book, u"Sheets"), u"Count"));
  Variant found;
  for (Integer i = 1; i <= count; ++i) {
    const Variant sheet = OleCall(Book, u"Sheets", {Variant(i)});
    if (OleCall(sheet, u"Name").AsString() != SheetName) continue;
    found = sheet;
    if (!Last) break;
  }
  return found;
}

// The file's workbook when the file exists (Opened), else a new one. A file the office cannot open
// is refused and left as it is, the office's reason given: a new workbook saved in its place would
// lose what it holds. So is one that the office could open read-only alone (locked by another
// program, read-only, in a read-only folder), before anything goes into it: its Save refuses,
// naming the file and the cause.
Variant OpenOrAddWorkbook(const Variant& Books, const String& FileName, bool& Opened) {
  Opened = FileExists(FileName);
  if (Opened) {
    Variant book;
    try {
      book = OleCall(Books, u"Open", {Variant(FileName)});
    } catch (const Exception& E) {
      throw ENeoGridError(u"Excel workbook " + FileName + u" could not be opened; it was left unchanged (" + E.Message + u")");
    }
    if (OleCall(book, u"ReadOnly").AsBoolean()) OleCall(book, u"Save");
    return book;
  }
  try {
    return OleCall(Books, u"Add");
  } catch (const Exception&) {
    throw ENeoGridError(u"Excel workbook could not be opened or created");
  }
}

String WithoutCR(const String& Text) { return StringReplace(Text, u"\r", u"", {rfReplaceAll}); }

// Whether a text is a decimal number that a sheet, in its general format, shows exactly as it is
// written: an optional minus, no leading zero, no trailing zero after the point, no plus, exponent
// or separators, at most 15 significant digits (what a double holds), and neither so large nor
// so small that the sheet would show it with an exponent.
bool ShowsAsWritten(const String& Text) {
  std::size_t i = Text.size() > 1 && Text[0] == u'-' ? 1 : 0;
  const std::size_t intStart = i;
  while (i < Text.size() && Text[i] >= u'0' && Text[i] <= u'9') ++i;
  const std::size_t intDigits = i - intStart;
  if (intDigits == 0 || (intDigits > 1 && Text[intStart] == u'0')) return false;
  std::size_t fracDigits = 0, fracZeros = 0;
  if (i < Text.size() && Text[i] == u'.') {
    const std::size_t fracStart = ++i;
    while (i < Text.size() && Text[i] >= u'0' && Text[i] <= u'9') ++i;
    fracDigits = i - fracStart;
    if (fracDigits == 0 || Text[i - 1] == u'0') return false;
    while (fracZeros < fracDigits && Text[fracStart + fracZeros] == u'0') ++fracZeros;
  }
  if (i != Text.size()) return false;
  const bool zeroInt = Text[intStart] == u'0';
  if (zeroInt && fracDigits == 0) return intStart == 0;  // "0", but not "-0"
  const std::size_t significant = zeroInt ? fracDigits - fracZeros : intDigits + fracDigits;
  return significant <= 15 && intDigits <= 15 && fracZeros <= 3;
}

// A cell as the sheet is to take it: its value, and the number format that shows the text the grid
// holds, a format code in the notation of English (United States) ("M/D/YYYY", "#,##0.00");
// none: the sheet's general format.
struct TSheetCell {
  Variant Value;
  String Format;
};

// A text as the sheet is to take it, so that it shows the text the grid holds: a number that it
// shows as written goes as that number; any other text goes as a text, marked by a leading
// apostrophe, which keeps the sheet from reading it as typed input (007 as 7, =A1 as a formula,
// TRUE as a truth value, 12% or 1e5 in a notation of their own).
Variant SheetInput(const String& Text) {
  if (Text.empty()) return Variant(Text);
  if (ShowsAsWritten(Text)) {
    const std::string digits = UTF8Encode(Text);
    Double value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return Variant(value);
  }
  return Variant(u"'" + Text);
}

bool IsDigit(Char C) { return C >= u'0' && C <= u'9'; }

// The runs of digits of a text that is digits apart by Separator alone; none when it is other.
std::vector<String> DigitGroups(const String& Text, Char Separator) {
  std::vector<String> groups(1);
  for (const Char c : Text) {
    if (c == Separator)
      groups.emplace_back();
    else if (IsDigit(c))
      groups.back() += c;
    else
      return {};
  }
  for (const String& group : groups)
    if (group.empty()) return {};
  return groups;
}

// A separator within a format code: the date and time separators as they are, others quoted.
String CodeLiteral(Char Separator) {
  if (Separator == u'/' || Separator == u'-' || Separator == u'.' || Separator == u':') return String(1, Separator);
  return u"\"" + String(1, Separator) + u"\"";
}

// The format code that shows a date written as Text by the grid's short date format: its day, month
// and year in that format's order, each as wide as Text writes it (a day or month of two digits
// without a leading zero as wide as the short format has it), the year of two or four digits;
// empty for a text written otherwise.
String DateFormatCode(const String& Text) {
  const std::vector<String> groups = DigitGroups(Text, FormatSettings.DateSeparator);
  const String& shortFormat = FormatSettings.ShortDateFormat;
  String order;          // the fields' letters (d, m, y) in the short format's order
  std::vector<int> widths;
  for (std::size_t i = 0; i < shortFormat.size(); ++i) {
    const Char field = static_cast<Char>(shortFormat[i] | 0x20);
    if ((field != u'd' && field != u'm' && field != u'y') || order.find(field) != String::npos) continue;
    std::size_t end = i;
    while (end < shortFormat.size() && static_cast<Char>(shortFormat[end] | 0x20) == field) ++end;
    order += field;
    widths.push_back(static_cast<int>(end - i));
  }
  if (groups.size() != 3 || order.size() != 3) return String();
  String code;
  for (std::size_t i = 0; i < 3; ++i) {
    const String& group = groups[i];
    if (i > 0) code += CodeLiteral(FormatSettings.DateSeparator);
    if (order[i] == u'y') {
      if (group.size() != 2 && group.size() != 4) return String();
      code += String(group.size(), u'Y');
      continue;
    }
    if (group.size() > 2) return String();
    const bool wide = group.size() == 2 && (group[0] == u'0' || widths[i] >= 2);
    code += String(wide ? 2 : 1, order[i] == u'd' ? u'D' : u'M');
  }
  return code;
}

// The format code that shows a time of day written as Text: hours of one or two digits, minutes and
// perhaps seconds of two, apart by the grid's time separator; empty for a text written otherwise.
String TimeFormatCode(const String& Text) {
  const std::vector<String> groups = DigitGroups(Text, FormatSettings.TimeSeparator);
  if (groups.size() < 2 || groups.size() > 3 || groups[0].size() > 2) return String();
  for (std::size_t i = 1; i < groups.size(); ++i)
    if (groups[i].size() != 2) return String();
  const String separator = CodeLiteral(FormatSettings.TimeSeparator);
  return (groups[0].size() == 2 ? u"HH" : u"H") + separator + u"MM" + (groups.size() == 3 ? separator + u"SS" : String());
}

// The first day that has the same number in every workbook's count of days: the sheet formats
// count 29 February 1900, a day that never was, so that other readers take the numbers of the days
// before 1 March 1900 as the day after.
constexpr TDateTime FirstDayCountedAlike = 61;   // 1 March 1900

// A date of a date column or a time of a time column as the date value the grid's date and time
// settings read, in the format that shows it as written; nothing when it reads as none, is a day
// before 1 March 1900 (FirstDayCountedAlike), or is written in a way no format shows.
std::optional<TSheetCell> DateInput(const String& Text, TColumnType Kind) {
  TDateTime value = 0;
  String code;
  if (Kind == ctDate && TryStrToDate(Text, value) && value >= FirstDayCountedAlike) code = DateFormatCode(Text);
  if (Kind == ctTime && TryStrToTime(Text, value)) code = TimeFormatCode(Text);
  if (code.empty()) return std::nullopt;
  return TSheetCell{Variant(Double{value}), code};
}

// A number written in the notation of a number format: a minus, the grid's currency string before
// an amount, the whole part in groups of three digits apart by commas, decimals after a point, a
// percent sign after a percentage; the number and the format that shows it as written ("$#,##0.00"
// as "[$$]#,##0.00", "0.00%", "0.000"). Nothing for a text in no such notation, in the general
// notation (which needs no format), with a leading zero, with more digits than a double holds, or
// minus zero.
std::optional<TSheetCell> FormattedNumber(const String& Text) {
  std::size_t i = 0;
  const bool negative = !Text.empty() && Text[0] == u'-';
  if (negative) ++i;
  const String& currency = FormatSettings.CurrencyString;
  const bool amount = !currency.empty() && std::none_of(currency.begin(), currency.end(), IsDigit) &&
                      Text.compare(i, currency.size(), currency) == 0;
  if (amount) i += currency.size();
  std::string digits = negative ? "-" : "";
  std::size_t wholeDigits = 0, groupDigits = 0, groups = 1;
  for (; i < Text.size() && (IsDigit(Text[i]) || Text[i] == u','); ++i) {
    if (Text[i] == u',') {
      if ((groups == 1 ? groupDigits == 0 || groupDigits > 3 : groupDigits != 3)) return std::nullopt;
      ++groups;
      groupDigits = 0;
      continue;
    }
    digits += static_cast<char>(Text[i]);
    ++wholeDigits;
    ++groupDigits;
  }
  const bool grouped = groups > 1;
  if (wholeDigits == 0 || (grouped && groupDigits != 3)) return std::nullopt;
  if (wholeDigits > 1 && digits[negative ? 1 : 0] == '0') return std::nullopt;
  std::size_t decimals = 0;
  if (i < Text.size() && Text[i] == u'.') {
    digits += '.';
    for (++i; i < Text.size() && IsDigit(Text[i]); ++i, ++decimals) digits += static_cast<char>(Text[i]);
    if (decimals == 0) return std::nullopt;
  }
  const bool percent = !amount && i < Text.size() && Text[i] == u'%';
  if (percent) ++i;
  if (i != Text.size() || !(grouped || decimals > 0 || percent || amount)) return std::nullopt;
  std::size_t significant = 0;
  for (const char c : digits)
    if ((c >= '1' && c <= '9') || (significant > 0 && c == '0')) ++significant;
  if ((significant == 0 && negative) || significant > 15) return std::nullopt;
  if (percent) digits += "e-2";
  Double value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  String code = amount ? u"[$" + currency + u"]" : String();
  code += grouped ? u"#,##0" : u"0";
  if (decimals > 0) code += u"." + String(decimals, u'0');
  if (percent) code += u"%";
  return TSheetCell{Variant(value), code};
}

// A table name as an identifier of the Access driver's SQL: in brackets, "]" doubled.
String QuotedTableName(const String& Table) {
  return u"[" + StringReplace(Table, u"]", u"]]", {rfReplaceAll}) + u"]";
}

// A file of the temporary folder, written in pieces and removed when the object goes, on every way
// out. EFCreateError when it cannot be made or written, nothing left behind then.
class TTemporaryFile {
public:
  explicit TTemporaryFile(const char* Suffix) : FPath(UTF8Encode(GetTempPath()) + "neogrid-XXXXXX" + Suffix) {
    FFile = ::mkstemps(FPath.data(), static_cast<int>(std::strlen(Suffix)));
    if (FFile < 0) RaiseCreateError(UTF8ToString(FPath));
  }
  // A file holding Bytes alone.
  TTemporaryFile(const char* Suffix, std::string_view Bytes) : TTemporaryFile(Suffix) {
    Write(Bytes);
    Close();
  }
  ~TTemporaryFile() {
    if (FFile >= 0) ::close(FFile);
    ::unlink(FPath.c_str());
  }
  TTemporaryFile(const TTemporaryFile&) = delete;
  TTemporaryFile& operator=(const TTemporaryFile&) = delete;

  String Name() const { return UTF8ToString(FPath); }

  void Write(std::string_view Bytes) {
    for (std::size_t done = 0; done < Bytes.size();) {
      const ssize_t n = ::write(FFile, Bytes.data() + done, Bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) Fail();
      done += static_cast<std::size_t>(n);
    }
  }
  // What Other holds (closed or not) after what this one holds.
  void WriteFileOf(const TTemporaryFile& Other) {
    const int from = ::open(Other.FPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) Fail();
    const auto close = ScopeExit([from] { ::close(from); });
    std::string chunk(1 << 20, '\0');
    for (;;) {
      const ssize_t n = ::read(from, chunk.data(), chunk.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) Fail();
      if (n == 0) break;
      Write(std::string_view(chunk.data(), static_cast<std::size_t>(n)));
    }
  }
  void Close() {
    const int file = FFile;
    FFile = -1;
    if (::close(file) != 0) Fail();
  }

private:
  [[noreturn]] void Fail() {
    const int error = errno;
    if (FFile >= 0) ::close(FFile);
    FFile = -1;
    ::unlink(FPath.c_str());
    errno = error;
    RaiseCreateError(UTF8ToString(FPath));
  }

  std::string FPath;
  int FFile = -1;
};

// A line of a cell as the content of a paragraph of an OpenDocument text: the markup characters
// escaped; a TAB and each blank that a reader would fold away (at either end of the line, after
// another blank) as their elements; every character XML cannot hold (a control character, a lone
// surrogate, U+FFFE, U+FFFF) as U+FFFD.
void AppendParagraphText(String& Out, StringView Line) {
  for (std::size_t i = 0; i < Line.size(); ++i) {
    const Char c = Line[i];
    switch (c) {
      case u'&': Out += u"&amp;"; break;
      case u'<': Out += u"&lt;"; break;
      case u'>': Out += u"&gt;"; break;
      case u'\t': Out += u"<text:tab/>"; break;
      case u' ':
        if (i == 0 || i + 1 == Line.size() || Line[i - 1] == u' ')
          Out += u"<text:s/>";
        else
          Out += c;
        break;
      default:
        AppendXMLChar(Out, Line, i);   // a line holds no LF; its TAB went above
    }
  }
}

}  // namespace

struct TNeoStringGrid::TState::TOfficeWork {
  static void LoadXLS(TNeoStringGrid& G, const String& FileName, const String& SheetName);
  static void ReadUsedRange(TNeoStringGrid& G, const Variant& Sheet);
  static TPoint SizeForImport(TNeoStringGrid& G, Integer Cols, Integer Rows);
  static void SaveXLS(TNeoStringGrid& G, const String& FileName, const String& SheetName,
                      bool CreateNewSheet);
  static void SaveNewXLS(TNeoStringGrid& G, const Variant& Books, const String& FileName);
  static void WriteSaveRange(TNeoStringGrid& G, const Variant& Sheet, Integer StartRow);
  static TSheetCell CellInput(TNeoStringGrid& G, Integer RealCol, Integer Row, TColumnType Kind, const String& Text);
  static void SaveDOC(TNeoStringGrid& G, const String& FileName, bool Append,
                      const String& Bookmark, bool CreateNew);
  static void SaveNewDOC(TNeoStringGrid& G, const Variant& Documents, const String& FileName);
  static void FillWordTable(TNeoStringGrid& G, const Variant& Table);
  static void LoadMDB(TNeoStringGrid& G, const String& FileName, const String& SQL);
  static Integer ReadRecords(TNeoStringGrid& G, const Variant& Records);
};

// ---------------------------------------------------------------------------------------------
// Spreadsheet import

std::unique_ptr<TStringList> TNeoStringGrid::GetXLSSheets(const String& FileName) {
  const THourGlass hourGlass;
  const Variant excel = NewApplication(ExcelProgID, ExcelMissing);
  const auto quit = ScopeExit([&] { CallQuietly(excel, u"Quit"); });
  const Variant book = OleCall(OleCall(excel, u"WorkBooks"), u"Open", {Variant(FileName)});
  auto names = std::make_unique<TStringList>();
  const Integer count = IntOf(OleCall(OleCall(book, u"WorkSheets"), u"Count"));
  for (Integer i = 1; i <= count; ++i)
    names->Add(OleCall(OleCall(book, u"WorkSheets", {Variant(i)}), u"Name").AsString());
  OlePut(book, u"Saved", Variant(true));
  return names;
}

void TNeoStringGrid::LoadFromXLS(const String& FileName) {
  TState::TOfficeWork::LoadXLS(*this, FileName, String());
}

void TNeoStringGrid::LoadFromXLSSheet(const String& FileName, const String& SheetName) {
  TState::TOfficeWork::LoadXLS(*this, FileName, SheetName);
}

void TNeoStringGrid::TState::TOfficeWork::LoadXLS(TNeoStringGrid& G, const String& FileName,
                                          const String& SheetName) {
  const THourGlass hourGlass;
  const Variant excel = NewApplication(ExcelProgID, ExcelMissing);
  const auto notify = [&G] {
    G.DoCellsChanged(TRect{0, 0, G.GetColCount(), G.GetRowCount()});
    G.UpdateFooterAll();
  };
  try {
    const auto quit = ScopeExit([&] { CallQuietly(excel, u"Quit"); });
    const Variant book = OleCall(OleCall(excel, u"WorkBooks"), u"Open", {Variant(FileName)});
    const auto close = ScopeExit([&] { CallQuietly(book, u"Close", {Variant(false)}); });
    Variant sheet;
    if (SheetName.empty()) {
      sheet = OleCall(book, u"ActiveSheet");
    } else {
      sheet = SheetNamed(book, SheetName, false);
      if (VarIsEmpty(sheet)) throw ENeoGridError(u"Excel worksheet " + SheetName + u" not found");
    }
    ReadUsedRange(G, sheet);
  } catch (...) {
    notify();
    throw;
  }
  notify();
}

void TNeoStringGrid::TState::TOfficeWork::ReadUsedRange(TNeoStringGrid& G, const Variant& Sheet) {
  const Variant used = OleCall(Sheet, u"UsedRange");
  TA1Range range;
  if (!ParseA1Range(OleCall(used, u"Address").AsString(), range))
    range = TA1Range{1, 1, IntOf(OleCall(OleCall(used, u"Columns"), u"Count")),
                     IntOf(OleCall(OleCall(used, u"Rows"), u"Count"))};
  const TPoint start =
      SizeForImport(G, range.EndCol - range.StartCol + 1, range.EndRow - range.StartRow + 1);
  const String address = A1Cell(range.StartCol, range.StartRow) + u":" + A1Cell(range.EndCol, range.EndRow);
  const Variant texts =
      ReadingExcelFile([&] { return OleCall(OleCall(Sheet, u"Range", {Variant(address)}), u"Text"); });
  G.BeginUpdate();
  const auto endUpdate = ScopeExit([&] { G.EndUpdate(); });
  if (range.StartCol == range.EndCol && range.StartRow == range.EndRow) {
    G.DoLoadCell(start.x, start.y, ReadingExcelFile([&] { return VarToStr(texts); }));
    return;
  }
  if (!VarIsArray(texts) || VarArrayDimCount(texts) != 2) throw Exception(u"Incorrect Excel file");
  const Integer lowRow = VarArrayLowBound(texts, 1), lowCol = VarArrayLowBound(texts, 2);
  for (Integer r = lowRow; r <= VarArrayHighBound(texts, 1); ++r)
    for (Integer c = lowCol; c <= VarArrayHighBound(texts, 2); ++c)
      G.DoLoadCell(start.x + c - lowCol, start.y + r - lowRow,
                   ReadingExcelFile([&] { return VarToStr(texts.Item({r, c})); }));
}

// The grid sized for Cols x Rows cells after the fixed ones (unless the save-fixed switches say
// the fixed cells take data); the data start.
TPoint TNeoStringGrid::TState::TOfficeWork::SizeForImport(TNeoStringGrid& G, Integer Cols, Integer Rows) {
  const Integer fixedCols = G.GetFixedCols(), fixedRows = G.GetFixedRows();
  TPoint start{0, 0};
  if (!G.GetSaveFixedCells() && !G.GetSaveFixedCols()) {
    start.x = fixedCols;
    Cols += fixedCols;
  }
  if (!G.GetSaveFixedCells() && !G.GetSaveFixedRows()) {
    start.y = fixedRows;
    Rows += fixedRows;
  }
  G.SetColCount(Cols);
  G.SetRowCount(Rows);
  if (fixedCols < Cols) G.SetFixedCols(fixedCols);
  if (fixedRows < Rows) G.SetFixedRows(fixedRows);
  return start;
}

// ---------------------------------------------------------------------------------------------
// Spreadsheet export

void TNeoStringGrid::SaveToXLS(const String& FileName, bool CreateNewSheet) {
  TState::TOfficeWork::SaveXLS(*this, FileName, String(), CreateNewSheet);
}

void TNeoStringGrid::SaveToXLSSheet(const String& FileName, const String& SheetName) {
  TState::TOfficeWork::SaveXLS(*this, FileName, SheetName, false);
}

// A new workbook in an office started here is written whole (SaveNewXLS); otherwise the cells go
// into the sheet through calls.
void TNeoStringGrid::TState::TOfficeWork::SaveXLS(TNeoStringGrid& G, const String& FileName,
                                          const String& SheetName, bool CreateNewSheet) {
  const THourGlass hourGlass;
  bool created = false;
  const Variant excel = RunningOrNewApplication(ExcelProgID, ExcelMissing, created);
  const auto quit = ScopeExit([&] {
    if (created) CallQuietly(excel, u"Quit");
  });
  const Variant books = OleCall(excel, u"WorkBooks");
  const bool newBook = SheetName.empty() && (CreateNewSheet || IntOf(OleCall(books, u"Count")) == 0);
  // Written whole only where nobody sees the workbook afterwards: the office started here quits
  // when the save is done. A running office keeps the new workbook open and active, as a later
  // save into the active workbook expects.
  if (created && newBook) {
    SaveNewXLS(G, books, FileName);
    return;
  }
  Variant book, sheet;
  Integer startRow = 1;
  bool opened = false;
  if (!SheetName.empty()) {
    book = OpenOrAddWorkbook(books, FileName, opened);
    sheet = SheetNamed(book, SheetName, true);
    if (VarIsEmpty(sheet)) {
      sheet = OleCall(OleCall(book, u"WorkSheets"), u"Add");
      OlePut(sheet, u"Name", Variant(SheetName));
    }
  } else if (newBook) {
    book = OleCall(books, u"Add");
    sheet = OleCall(book, u"Sheets", {Variant(1)});
  } else {
    book = OleCall(excel, u"ActiveWorkBook");
    sheet = OleCall(book, u"ActiveSheet");
    startRow = IntOf(OleCall(OleCall(excel, u"ActiveCell"), u"Row"));
  }
  WriteSaveRange(G, sheet, startRow);
  if (opened)
    OleCall(book, u"Save");
  else
    OleCall(book, u"SaveAs", {Variant(FileName)});
}

namespace {

// The cells of the save range that take a number format, by save range column and row, and the
// format codes they take (each held once).
class TFormattedCells {
public:
  struct TCell {
    Integer Col, Row;
    std::uint32_t Format;   // index into Codes()
  };

  // The cell's format's index in Codes().
  std::uint32_t Add(Integer Col, Integer Row, const String& Format) {
    const auto [at, added] = FIndex.try_emplace(Format, static_cast<std::uint32_t>(FCodes.size()));
    if (added) FCodes.push_back(Format);
    FCells.push_back({Col, Row, at->second});
    return at->second;
  }
  bool Empty() const { return FCells.empty(); }
  const std::vector<TCell>& Cells() const { return FCells; }
  const std::vector<String>& Codes() const { return FCodes; }

private:
  std::vector<TCell> FCells;   // row by row, as the cells were added
  std::vector<String> FCodes;
  std::map<String, std::uint32_t> FIndex;
};

// Where the save range goes in the sheet: its size, and its first row there.
struct TSheetPlace {
  Integer Cols = 0, Rows = 0, StartRow = 1;

  // "A1" or "A1:C4": the sheet's cells of save range cells (Col, Row) to (LastCol, LastRow).
  String Address(Integer Col, Integer Row, Integer LastCol, Integer LastRow) const {
    const String first = A1Cell(Col + 1, StartRow + Row);
    if (Col == LastCol && Row == LastRow) return first;
    return first + u":" + A1Cell(LastCol + 1, StartRow + LastRow);
  }
  Variant Range(const Variant& Sheet, Integer Col, Integer Row, Integer LastCol, Integer LastRow) const {
    return OleCall(Sheet, u"Range", {Variant(Address(Col, Row, LastCol, LastRow))});
  }
};

// Each run of cells down a column with the same number format gets it in one call.
void SetFormats(const Variant& Sheet, const TSheetPlace& Place, const TFormattedCells& Formatted) {
  std::vector<TFormattedCells::TCell> cells = Formatted.Cells();
  std::stable_sort(cells.begin(), cells.end(), [](const auto& A, const auto& B) { return A.Col < B.Col; });
  for (std::size_t i = 0; i < cells.size();) {
    std::size_t last = i;
    while (last + 1 < cells.size() && cells[last + 1].Col == cells[i].Col &&
           cells[last + 1].Row == cells[last].Row + 1 && cells[last + 1].Format == cells[i].Format)
      ++last;
    OlePut(Place.Range(Sheet, cells[i].Col, cells[i].Row, cells[i].Col, cells[last].Row), u"NumberFormat",
           Variant(Formatted.Codes()[cells[i].Format]));
    i = last + 1;
  }
}

// A cell whose number format does not show the grid's text after all, where the sheet's formats
// read otherwise than the grid, goes as its text (TextOf(col, row)) in the general format: a round
// trip changes nothing. The texts shown are read at once for the rows and columns that hold such
// cells.
template <class TTextOf>
void KeepShownTexts(const Variant& Sheet, const TSheetPlace& Place, const TFormattedCells& Formatted, TTextOf TextOf) {
  if (Formatted.Empty()) return;
  Integer left = Place.Cols, right = -1;
  for (const TFormattedCells::TCell& cell : Formatted.Cells()) {
    left = std::min(left, cell.Col);
    right = std::max(right, cell.Col);
  }
  const Integer top = Formatted.Cells().front().Row, bottom = Formatted.Cells().back().Row;
  const Variant shown = OleCall(Place.Range(Sheet, left, top, right, bottom), u"Text");
  const bool single = left == right && top == bottom;
  for (const TFormattedCells::TCell& cell : Formatted.Cells()) {
    const String text = TextOf(cell.Col, cell.Row);
    if (VarToStr(single ? shown : shown.Item({cell.Row - top + 1, cell.Col - left + 1})) == text) continue;
    const Variant range = Place.Range(Sheet, cell.Col, cell.Row, cell.Col, cell.Row);
    OlePut(range, u"Value", SheetInput(text));
    OlePut(range, u"NumberFormat", Variant(u"General"));
  }
}

// The parts of a number format code as written here (DateFormatCode, TimeFormatCode,
// FormattedNumber): runs of one field letter, literals in double quotes, and any other character
// as a literal of its own.
std::vector<String> CodeParts(const String& Code) {
  std::vector<String> parts;
  for (std::size_t i = 0; i < Code.size();) {
    std::size_t end = i + 1;
    if (Code[i] == u'"') {
      end = Code.find(u'"', i + 1);
      end = end == String::npos ? Code.size() : end + 1;
    } else if (Code[i] == u'D' || Code[i] == u'M' || Code[i] == u'Y' || Code[i] == u'H' || Code[i] == u'S') {
      while (end < Code.size() && Code[end] == Code[i]) ++end;
    }
    parts.push_back(Code.substr(i, end - i));
    i = end;
  }
  return parts;
}

String XMLText(StringView Text) {
  String out;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == u'&') out += u"&amp;";
    else if (Text[i] == u'<') out += u"&lt;";
    else if (Text[i] == u'>') out += u"&gt;";
    else if (Text[i] == u'"') out += u"&quot;";
    else AppendXMLChar(out, Text, i);
  }
  return out;
}

// The data style of a flat OpenDocument spreadsheet that shows numbers as Code does, for the codes
// written here: a date's day, month and year; a time's hours, minutes and seconds; a number's
// currency, grouping, decimals and percent sign.
String DataStyle(const String& Name, const String& Code) {
  const bool time = Code.find(u'H') != String::npos;
  const bool date = !time && (Code.find(u'D') != String::npos || Code.find(u'Y') != String::npos);
  const auto element = [&](const Char* Kind, const String& Fields) {
    return String(u"<number:") + Kind + u" style:name=\"" + Name + u"\">" + Fields + u"</number:" + Kind + u">\n";
  };
  if (date || time) {
    String fields;
    for (const String& part : CodeParts(Code)) {
      const bool longForm = part.size() >= 2;
      const String style = longForm ? u" number:style=\"long\"" : u"";
      switch (part[0]) {
        case u'D': fields += u"<number:day" + style + u"/>"; break;
        case u'M': fields += (time ? u"<number:minutes" : u"<number:month") + style + u"/>"; break;
        case u'Y': fields += u"<number:year" + (part.size() == 4 ? String(u" number:style=\"long\"") : String()) + u"/>"; break;
        case u'H': fields += u"<number:hours" + style + u"/>"; break;
        case u'S': fields += u"<number:seconds" + style + u"/>"; break;
        case u'"': fields += u"<number:text>" + XMLText(StringView(part).substr(1, part.size() - 2)) + u"</number:text>"; break;
        default: fields += u"<number:text>" + XMLText(part) + u"</number:text>";
      }
    }
    return element(time ? u"time-style" : u"date-style", fields);
  }
  String currency;
  std::size_t i = 0;
  if (Code.rfind(u"[$", 0) == 0) {
    const std::size_t close = Code.find(u']');
    currency = Code.substr(2, close - 2);
    i = close + 1;
  }
  const bool grouped = Code.compare(i, 5, u"#,##0") == 0;
  const std::size_t point = Code.find(u'.', i);
  std::size_t decimals = 0;
  if (point != String::npos)
    while (point + 1 + decimals < Code.size() && Code[point + 1 + decimals] == u'0') ++decimals;
  const bool percent = !Code.empty() && Code.back() == u'%';
  const String number = u"<number:number number:decimal-places=\"" + IntToStr(static_cast<Integer>(decimals)) +
                        u"\" number:min-decimal-places=\"" + IntToStr(static_cast<Integer>(decimals)) +
                        u"\" number:min-integer-digits=\"1\"" + (grouped ? u" number:grouping=\"true\"" : u"") + u"/>";
  String fields = currency.empty() ? number : u"<number:currency-symbol>" + XMLText(currency) + u"</number:currency-symbol>" + number;
  if (percent) fields += u"<number:text>%</number:text>";
  return element(!currency.empty() ? u"currency-style" : percent ? u"percentage-style" : u"number-style", fields);
}

// A number as a value attribute of the flat spreadsheet: the shortest text that reads back as it.
String ValueText(Double Value) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, Value).ptr;
  return UTF8ToString(std::string(buffer, end));
}

// The save range as the office makes a workbook of it, as a flat OpenDocument spreadsheet that it
// reads whole: one sheet "Sheet1", a cell per cell of the range, typed as the sheet is to take it
// (TSheetCell: a truth value, a number with or without its format, else a text whose lines are the
// cell's paragraphs). The rows go to a file of their own as they come; Finish writes the document,
// the number formats the cells took ahead of them, into File.
class TFlatWorkbook {
public:
  explicit TFlatWorkbook(Integer Cols) : FCols(Cols) {}

  void Row() {
    if (FInRow) FRow += u"</table:table-row>\n";
    FRow += u"<table:table-row>";
    FInRow = true;
    if (FRow.size() >= ChunkUnits) Flush();
  }

  // A cell as CellInput takes it, its text as the grid saves it (line breaks as LF alone); the
  // index its format has in TFormattedCells when it has one.
  void Cell(const TSheetCell& Cell, const String& Text, std::uint32_t Format) {
    switch (VarType(Cell.Value)) {
      case varBoolean:
        FRow += Cell.Value.AsBoolean() ? u"<table:table-cell office:value-type=\"boolean\" office:boolean-value=\"true\"/>"
                                       : u"<table:table-cell office:value-type=\"boolean\" office:boolean-value=\"false\"/>";
        return;
      case varUString:
        if (Text.empty()) {
          FRow += u"<table:table-cell/>";
          return;
        }
        FRow += u"<table:table-cell office:value-type=\"string\">";
        for (std::size_t start = 0;;) {
          const std::size_t end = std::min(Text.find(u'\n', start), Text.size());
          FRow += u"<text:p>";
          AppendParagraphText(FRow, StringView(Text).substr(start, end - start));
          FRow += u"</text:p>";
          if (end == Text.size()) break;
          start = end + 1;
        }
        FRow += u"</table:table-cell>";
        return;
      default:
        FRow += u"<table:table-cell";
        if (!Cell.Format.empty()) FRow += u" table:style-name=\"ce" + IntToStr(static_cast<Integer>(Format)) + u"\"";
        FRow += u" office:value-type=\"float\" office:value=\"" + ValueText(Cell.Value.AsDouble()) + u"\"/>";
    }
  }

  void Finish(const std::vector<String>& Codes, TTemporaryFile& File) {
    if (FInRow) FRow += u"</table:table-row>\n";
    Flush();
    FBody.Close();
    String head =
        u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        u"<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
        u" xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
        u" xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
        u" xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
        u" xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\""
        u" xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
        u" office:version=\"1.3\" office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">\n"
        u"<office:automatic-styles>\n";
    for (std::size_t i = 0; i < Codes.size(); ++i) {
      const String index = IntToStr(static_cast<Integer>(i));
      head += DataStyle(u"N" + index, Codes[i]);
      head += u"<style:style style:name=\"ce" + index + u"\" style:family=\"table-cell\" style:data-style-name=\"N" +
              index + u"\"/>\n";
    }
    head += u"</office:automatic-styles>\n<office:body><office:spreadsheet>\n<table:table table:name=\"Sheet1\">"
            u"<table:table-column table:number-columns-repeated=\"" + IntToStr(std::max<Integer>(FCols, 1)) + u"\"/>\n";
    File.Write(UTF8Encode(head));
    File.WriteFileOf(FBody);
    File.Write("</table:table>\n</office:spreadsheet></office:body>\n</office:document>\n");
    File.Close();
  }

private:
  static constexpr std::size_t ChunkUnits = 1 << 20;
  void Flush() {
    FBody.Write(UTF8Encode(FRow));
    FRow.clear();
  }

  Integer FCols;
  bool FInRow = false;
  String FRow;                      // the rows not yet in the file
  TTemporaryFile FBody{".xml"};
};

}  // namespace

// A new workbook: the save range written here as a flat spreadsheet that the office reads whole,
// without a window, then saves as FileName and closes; OnFileProgress tells how far the rows are
// written. Cells assigned to a sheet in one array cost the office time and memory for each value
// passed (minutes and gigabytes at a million rows), and their formats a call for each run of cells.
// The file is removed and the workbook closed on every way out.
void TNeoStringGrid::TState::TOfficeWork::SaveNewXLS(TNeoStringGrid& G, const Variant& Books, const String& FileName) {
  const Integer firstCol = G.SaveStartCol(), firstRow = G.SaveStartRow();
  const TSheetPlace place{std::max(G.GetColCount() - firstCol, 0), std::max(G.GetRowCount() - firstRow, 0), 1};
  std::vector<Integer> reals;
  std::vector<TColumnType> kinds;
  for (Integer c = 0; c < place.Cols; ++c) {
    reals.push_back(G.DisplToRealCol(firstCol + c));
    kinds.push_back(G.ColumnType(reals.back()));
  }
  TFormattedCells formatted;
  // The office reads no TAB in a cell of an OpenDocument file: such cells go in through calls.
  std::vector<std::pair<Integer, Integer>> tabbed;
  TFlatWorkbook content(place.Cols);
  TFileProgress progress(&G);
  G.ExportNotification(esExportStart, firstRow);
  for (Integer r = 0; r < place.Rows; ++r) {
    G.ExportNotification(esExportNextRow, firstRow + r);
    content.Row();
    for (Integer c = 0; c < place.Cols; ++c) {
      const String text = WithoutCR(G.SaveCell(reals[c], firstRow + r));
      const TSheetCell cell = CellInput(G, reals[c], firstRow + r, kinds[c], text);
      const std::uint32_t format = cell.Format.empty() ? 0 : formatted.Add(c, r, cell.Format);
      content.Cell(cell, text, format);
      if (VarType(cell.Value) == varUString && text.find(u'\t') != String::npos) tabbed.emplace_back(c, r);
    }
    progress.Step(r, place.Rows - 1);
  }
  TTemporaryFile file(".fods");
  content.Finish(formatted.Codes(), file);
  const Variant book = OleCall(Books, u"Open", {Variant(file.Name())});
  const auto close = ScopeExit([&] { CallQuietly(book, u"Close", {Variant(false)}); });
  const Variant sheet = OleCall(book, u"Sheets", {Variant(1)});
  const auto textOf = [&](Integer Col, Integer Row) { return WithoutCR(G.SaveCell(reals[Col], firstRow + Row)); };
  for (const auto& [col, row] : tabbed) OlePut(place.Range(sheet, col, row, col, row), u"Value", SheetInput(textOf(col, row)));
  KeepShownTexts(sheet, place, formatted, textOf);
  OleCall(book, u"SaveAs", {Variant(FileName)});
  G.ExportNotification(esExportDone, -1);
}

// The save range's rows and columns (footer rows and fixed right columns included) from column A
// of StartRow on, as one array of values; then the number formats of the cells that have one.
void TNeoStringGrid::TState::TOfficeWork::WriteSaveRange(TNeoStringGrid& G, const Variant& Sheet,
                                                 Integer StartRow) {
  const Integer firstCol = G.SaveStartCol(), firstRow = G.SaveStartRow();
  const TSheetPlace place{G.GetColCount() - firstCol, G.GetRowCount() - firstRow, StartRow};
  G.ExportNotification(esExportStart, firstRow);
  if (place.Cols > 0 && place.Rows > 0) {
    std::vector<TColumnType> kinds;
    for (Integer c = 0; c < place.Cols; ++c) kinds.push_back(G.ColumnType(G.DisplToRealCol(firstCol + c)));
    Variant values = VarArrayCreate({1, place.Rows, 1, place.Cols}, varVariant);
    TFormattedCells formatted;
    for (Integer r = 0; r < place.Rows; ++r) {
      G.ExportNotification(esExportNextRow, firstRow + r);
      for (Integer c = 0; c < place.Cols; ++c) {
        const Integer real = G.DisplToRealCol(firstCol + c);
        const TSheetCell cell = CellInput(G, real, firstRow + r, kinds[c], WithoutCR(G.SaveCell(real, firstRow + r)));
        values.Item({r + 1, c + 1}) = cell.Value;
        if (!cell.Format.empty()) formatted.Add(c, r, cell.Format);
      }
    }
    OlePut(place.Range(Sheet, 0, 0, place.Cols - 1, place.Rows - 1), u"Value", values);
    SetFormats(Sheet, place, formatted);
    KeepShownTexts(Sheet, place, formatted, [&](Integer Col, Integer Row) {
      return WithoutCR(G.SaveCell(G.DisplToRealCol(firstCol + Col), firstRow + Row));
    });
  }
  G.ExportNotification(esExportDone, -1);
}

// A cell as the sheet is to take it, Text being what the grid saves of it: typed where the grid
// knows its type, else as its text (SheetInput). The state of a check box without a caption of its
// own goes as a truth value; a date of a date column or a time of a time column (the kinds the
// grid's sorting reads from a column's first rows) as a date value, and a number in the notation of
// a format (an amount, a percentage, grouped digits, a fixed number of decimals) as a number, each
// with the format that shows the text as the grid has it.
TSheetCell TNeoStringGrid::TState::TOfficeWork::CellInput(TNeoStringGrid& G, Integer RealCol, Integer Row, TColumnType Kind,
                                                  const String& Text) {
  bool checked = false;
  // SaveCell gives a box without a caption its check text ("TRUE", "Y" ...): the state goes instead.
  if (G.HasCheckBox(RealCol, Row) && (G.GetGridCell(RealCol, Row).empty() || G.HasDataCheckBox(RealCol, Row)) &&
      G.GetCheckBoxState(RealCol, Row, checked))
    return TSheetCell{Variant(checked), String()};
  if (Text.empty()) return TSheetCell{Variant(Text), String()};
  if (const std::optional<TSheetCell> date = DateInput(Text, Kind)) return *date;
  if (!ShowsAsWritten(Text))
    if (const std::optional<TSheetCell> number = FormattedNumber(Text)) return *number;
  return TSheetCell{SheetInput(Text), String()};
}

// ---------------------------------------------------------------------------------------------
// Word-processor export

void TNeoStringGrid::SaveToDOC(const String& FileName, bool CreateNewDocument) {
  TState::TOfficeWork::SaveDOC(*this, FileName, false, String(), CreateNewDocument);
}

void TNeoStringGrid::AppendToDoc(const String& FileName, const String& Bookmark) {
  TState::TOfficeWork::SaveDOC(*this, FileName, true, Bookmark, false);
}

// A new document in an office started here is written whole (SaveNewDOC); otherwise the caption is
// typed and the table added and filled through calls. The selection moves to the insertion point
// before the caption is
// typed, so that the caption stands directly above the table wherever that goes.
void TNeoStringGrid::TState::TOfficeWork::SaveDOC(TNeoStringGrid& G, const String& FileName, bool Append,
                                          const String& Bookmark, bool CreateNew) {
  const THourGlass hourGlass;
  bool created = false;
  const Variant word = RunningOrNewApplication(WordProgID, WordMissing, created);
  const auto quit = ScopeExit([&] {
    if (created) CallQuietly(word, u"Quit");
  });
  const Variant documents = OleCall(word, u"Documents");
  // Written whole only where nobody sees the document afterwards: the office started here quits
  // when the save is done. A running office keeps the new document open and active, as a later
  // save into the active document expects.
  const bool newDocument = !Append && (CreateNew || IntOf(OleCall(documents, u"Count")) == 0);
  if (created && newDocument) {
    SaveNewDOC(G, documents, FileName);
    return;
  }
  const Variant doc = Append        ? OleCall(documents, u"Open", {Variant(FileName)})
                      : newDocument ? OleCall(documents, u"Add")
                                    : OleCall(word, u"ActiveDocument");
  OlePut(doc, u"ShowSpellingErrors", Variant(false));
  const Variant selection = OleCall(word, u"Selection");
  if (Append && !Bookmark.empty() &&
      OleCall(OleCall(doc, u"Bookmarks"), u"Exists", {Variant(Bookmark)}).AsBoolean()) {
    OleCall(selection, u"Goto", {Variant(wdGoToBookmark), Variant(), Variant(), Variant(Bookmark)});
  } else if (Append) {
    OleCall(OleCall(doc, u"Paragraphs"), u"Add");
    OleCall(selection, u"Goto", {Variant(wdGoToLine), Variant(wdGoToLast)});
  } else {
    OleCall(selection, u"Goto", {Variant(wdGoToLine), Variant(wdGoToFirst)});
  }
  OleCall(selection, u"TypeText", {Variant(G.GetText())});
  OleCall(selection, u"TypeParaGraph");
  const Variant end = OleCall(selection, u"End");
  const Variant at = OleCall(doc, u"Range", {end, end});
  FillWordTable(G, OleCall(OleCall(doc, u"Tables"), u"Add",
                           {at, Variant(G.GetRowCount()), Variant(G.GetColCount())}));
  OleCall(doc, u"SaveAs", {Variant(FileName)});
}

namespace {

// A document as the word processor makes it from a caption and a table added below it, as a flat
// OpenDocument text that it reads whole: the caption's paragraph, the table as the office makes one
// (as wide as the text between the margins in columns of equal width, 0.5 pt black lines round
// every cell, the first row in the office's heading paragraph style and the others in its table
// contents style, each in the paragraph style of its alignment: the styles' own, centred or right)
// and an empty paragraph after it. A row starts with Row, each cell is added with Cell, and Text
// closes the document.
// How a cell's paragraph is aligned in the document: right and centred cells so, the others by
// their paragraph style.
enum class TWordAlign { Own, Center, Right };

TWordAlign WordAlignOf(TNeoStringGrid& G, Integer RealCol, Integer Row) {
  const TAlignment align = G.ResolveCellAlignment(RealCol, Row).HAlign;
  return align == taRightJustify ? TWordAlign::Right : align == taCenter ? TWordAlign::Center : TWordAlign::Own;
}

class TWordTableDocument {
public:
  TWordTableDocument(StringView Caption, Integer Cols) : FCols(Cols) {
    const String width = IntToStr(65535 / std::max<Integer>(Cols, 1));
    FText =
        u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        u"<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
        u" xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
        u" xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
        u" xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
        u" xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
        u" office:version=\"1.3\" office:mimetype=\"application/vnd.oasis.opendocument.text\">\n"
        u"<office:styles>\n"
        u"<style:default-style style:family=\"paragraph\"><style:paragraph-properties fo:orphans=\"2\" fo:widows=\"2\"/>"
        u"</style:default-style>\n"
        u"<style:style style:name=\"Table_20_Contents\" style:display-name=\"Table Contents\" style:family=\"paragraph\""
        u" style:parent-style-name=\"Standard\" style:class=\"extra\"><style:paragraph-properties fo:orphans=\"0\""
        u" fo:widows=\"0\" text:number-lines=\"false\" text:line-number=\"0\"/></style:style>\n"
        u"<style:style style:name=\"Table_20_Heading\" style:display-name=\"Table Heading\" style:family=\"paragraph\""
        u" style:parent-style-name=\"Table_20_Contents\" style:class=\"extra\"><style:paragraph-properties"
        u" fo:orphans=\"0\" fo:widows=\"0\" fo:text-align=\"center\" style:justify-single-word=\"false\" text:number-lines=\"false\""
        u" text:line-number=\"0\"/>"
        u"<style:text-properties fo:font-weight=\"bold\" style:font-weight-asian=\"bold\" style:font-weight-complex=\"bold\"/>"
        u"</style:style>\n"
        u"</office:styles>\n"
        u"<office:automatic-styles>\n"
        u"<style:style style:name=\"Grid\" style:family=\"table\">"
        u"<style:table-properties style:width=\"6.6931in\" table:align=\"margins\"/></style:style>\n"
        u"<style:style style:name=\"Grid.A\" style:family=\"table-column\">"
        u"<style:table-column-properties style:rel-column-width=\"" + width + u"*\"/></style:style>\n" +
        CellStyle(u"Grid.H", Borders(false, true)) + CellStyle(u"Grid.HL", Borders(true, true)) +
        CellStyle(u"Grid.B", Borders(false, false)) + CellStyle(u"Grid.BL", Borders(true, false)) +
        ParagraphStyle(u"GridHC", u"Table_20_Heading", u"center") + ParagraphStyle(u"GridHR", u"Table_20_Heading", u"end") +
        ParagraphStyle(u"GridCC", u"Table_20_Contents", u"center") + ParagraphStyle(u"GridCR", u"Table_20_Contents", u"end") +
        u"</office:automatic-styles>\n"
        u"<office:body><office:text>\n";
    Paragraphs(Caption, u"Standard");
    FText +=
        u"\n<table:table table:name=\"Table1\" table:style-name=\"Grid\">"
        u"<table:table-column table:style-name=\"Grid.A\" table:number-columns-repeated=\"" + IntToStr(Cols) + u"\"/>\n";
  }

  void Row() {
    if (FRow >= 0) FText += u"</table:table-row>\n";
    FText += u"<table:table-row>";
    ++FRow;
    FCol = 0;
  }

  // A cell's text, each of its lines a paragraph of the cell.
  void Cell(StringView Text, TWordAlign Align) {
    const bool heading = FRow == 0, last = ++FCol == FCols;
    FText += u"<table:table-cell table:style-name=\"";
    FText += heading ? (last ? u"Grid.HL" : u"Grid.H") : (last ? u"Grid.BL" : u"Grid.B");
    FText += u"\" office:value-type=\"string\">";
    Paragraphs(Text, Align == TWordAlign::Center  ? (heading ? u"GridHC" : u"GridCC")
                     : Align == TWordAlign::Right ? (heading ? u"GridHR" : u"GridCR")
                     : heading           ? u"Table_20_Heading"
                                         : u"Table_20_Contents");
    FText += u"</table:table-cell>";
  }

  std::string Text() {
    if (FRow >= 0) FText += u"</table:table-row>\n";
    FText += u"</table:table>\n<text:p text:style-name=\"Standard\"/>\n</office:text></office:body>\n</office:document>\n";
    return UTF8Encode(FText);
  }

private:
  // Text in paragraphs of Style, one a line (CR LF, CR or LF alone ends one).
  void Paragraphs(StringView Text, const Char* Style) {
    for (std::size_t start = 0;;) {
      std::size_t end = start;
      while (end < Text.size() && !IsLineBreakChar(Text[end])) ++end;
      FText += u"<text:p text:style-name=\"";
      FText += Style;
      FText += u"\">";
      AppendParagraphText(FText, Text.substr(start, end - start));
      FText += u"</text:p>";
      if (end == Text.size()) break;
      start = end + (Text[end] == u'\r' && end + 1 < Text.size() && Text[end + 1] == u'\n' ? 2 : 1);
    }
  }

  // A cell's lines: left and bottom always, the right one in the last column, the top one in the
  // heading row.
  static String Borders(bool Right, bool Top) {
    const auto side = [](const Char* Name, bool On) {
      return String(u" fo:border-") + Name + u"=\"" + (On ? u"0.5pt solid #000000" : u"none") + u"\"";
    };
    return side(u"left", true) + side(u"right", Right) + side(u"top", Top) + side(u"bottom", true);
  }
  static String CellStyle(const Char* Name, const String& Borders) {
    return String(u"<style:style style:name=\"") + Name +
           u"\" style:family=\"table-cell\"><style:table-cell-properties fo:padding=\"0.0382in\"" + Borders +
           u"/></style:style>\n";
  }
  static String ParagraphStyle(const Char* Name, const Char* Parent, const Char* Align) {
    return String(u"<style:style style:name=\"") + Name + u"\" style:family=\"paragraph\" style:parent-style-name=\"" +
           Parent + u"\"><style:paragraph-properties fo:text-align=\"" + Align + u"\"/></style:style>\n";
  }

  Integer FCols;
  Integer FRow = -1, FCol = 0;
  String FText;
};

}  // namespace

// A new document: the caption and every cell, right and centred cells aligned so, written here as
// a flat OpenDocument text that the word processor reads whole, without a window, saves as FileName
// and closes. A table grown through calls into a document in a window cost it time that grew with
// the square of the rows, for filling the table and for laying it out. The file is removed and the
// document closed on every way out.
void TNeoStringGrid::TState::TOfficeWork::SaveNewDOC(TNeoStringGrid& G, const Variant& Documents, const String& FileName) {
  const Integer rows = G.GetRowCount(), cols = G.GetColCount();
  TWordTableDocument content(G.GetText(), cols);
  G.ExportNotification(esExportStart, 0);
  for (Integer r = 0; r < rows; ++r) {
    G.ExportNotification(esExportNextRow, r);
    content.Row();
    for (Integer c = 0; c < cols; ++c) {
      const Integer real = G.DisplToRealCol(c);
      content.Cell(G.SaveCell(real, r), WordAlignOf(G, real, r));
    }
  }
  const TTemporaryFile file(".fodt", content.Text());
  TVarArgs open(12);
  open[0] = Variant(file.Name());
  open[11] = Variant(false);   // Visible: no window, which the office would lay the table out for
  const Variant doc = OleCall(Documents, u"Open", open);
  const auto close = ScopeExit([&] { CallQuietly(doc, u"Close", {Variant(false)}); });
  OleCall(doc, u"SaveAs", {Variant(FileName)});
  G.ExportNotification(esExportDone, -1);
}

// Every cell, fixed ones included, with right and centred cells aligned so. Each line break of a
// cell (CR LF, CR or LF alone) goes in as one paragraph mark: a CR LF pair would stand as a
// paragraph and a line break, two breaks where the cell has one. The texts go in one call and
// each row's runs of equally aligned cells in one call each: a call per cell crosses to the office
// and back several times, minutes for a few thousand cells.
void TNeoStringGrid::TState::TOfficeWork::FillWordTable(TNeoStringGrid& G, const Variant& Table) {
  const Integer rows = G.GetRowCount(), cols = G.GetColCount();
  Variant texts = VarArrayCreate({1, rows, 1, cols}, varVariant);
  std::vector<Integer> paragraphs(static_cast<std::size_t>(rows) * cols, 0);
  G.ExportNotification(esExportStart, 0);
  for (Integer r = 0; r < rows; ++r) {
    G.ExportNotification(esExportNextRow, r);
    for (Integer c = 0; c < cols; ++c) {
      const Integer real = G.DisplToRealCol(c);
      const String text = G.SaveCell(real, r);
      texts.Item({r + 1, c + 1}) = Variant(HasLineBreak(text) ? LineBreaksAs(text, u"\r") : text);
      const TWordAlign align = WordAlignOf(G, real, r);
      paragraphs[static_cast<std::size_t>(r) * cols + c] = align == TWordAlign::Right    ? wdAlignParagraphRight
                                                          : align == TWordAlign::Center ? wdAlignParagraphCenter
                                                                                        : 0;
    }
  }
  OlePut(Table, u"Texts", texts);
  for (Integer r = 0; r < rows; ++r)
    for (Integer c = 0; c < cols;) {
      const Integer align = paragraphs[static_cast<std::size_t>(r) * cols + c];
      Integer last = c;
      while (last + 1 < cols && paragraphs[static_cast<std::size_t>(r) * cols + last + 1] == align) ++last;
      if (align != 0)
        OleCall(Table, u"AlignCells", {Variant(r + 1), Variant(c + 1), Variant(last + 1), Variant(align)});
      c = last + 1;
    }
  G.ExportNotification(esExportDone, -1);
}

// ---------------------------------------------------------------------------------------------
// Database import

void TNeoStringGrid::LoadFromMDBTable(const String& FileName, const String& Table) {
  LoadFromMDBSQL(FileName, u"SELECT * FROM " + QuotedTableName(Table));
}

void TNeoStringGrid::LoadFromMDBSQL(const String& FileName, const String& SQL) {
  TState::TOfficeWork::LoadMDB(*this, FileName, SQL);
}

void TNeoStringGrid::TState::TOfficeWork::LoadMDB(TNeoStringGrid& G, const String& FileName,
                                          const String& SQL) {
  const Variant connection = CreateOleObject(u"ADODB.Connection");
  OleCall(connection, u"Open",
          {Variant(u"Driver={Microsoft Access Driver (*.mdb)};DBQ=" + FileName)});
  const auto closeConnection = ScopeExit([&] { CallQuietly(connection, u"Close"); });
  const Variant records = CreateOleObject(u"ADODB.RecordSet");
  OlePut(records, u"ActiveConnection", connection);
  OleCall(records, u"Open", {Variant(SQL)});
  const auto closeRecords = ScopeExit([&] { CallQuietly(records, u"Close"); });
  const Integer fixedCols = G.GetFixedCols(), fixedRows = G.GetFixedRows();
  const Variant fields = OleCall(records, u"Fields");
  const Integer count = IntOf(OleCall(fields, u"Count"));
  G.SetColCount(count + fixedCols);
  if (fixedRows > 0)
    for (Integer i = 0; i < count; ++i)
      G.SetCells(fixedCols + i, fixedRows - 1,
                 OleCall(OleCall(fields, u"Item", {Variant(i)}), u"Name").AsString());
  const Integer recordCount = IntOf(OleCall(records, u"RecordCount"));
  if (recordCount > 0) G.SetRowCount(fixedRows + recordCount);
  const Integer read = ReadRecords(G, records);
  // An unknown record count (-1) leaves the grid's own row count: rows of an earlier content
  // beyond the records read go, so that they do not pass for records.
  if (recordCount <= 0 && G.GetRowCount() > std::max(fixedRows + read, fixedRows + 1)) {
    G.SetRowCount(std::max(fixedRows + read, fixedRows + 1));
    if (read == 0)
      for (Integer i = 0; i < count; ++i) G.DoLoadCell(fixedCols + i, fixedRows, String());
  }
  G.DoCellsChanged(TRect{0, 0, G.GetColCount(), G.GetRowCount()});
}

// Each record into a row from the first normal row on, rows added as needed; the records read.
Integer TNeoStringGrid::TState::TOfficeWork::ReadRecords(TNeoStringGrid& G, const Variant& Records) {
  const Integer fixedCols = G.GetFixedCols(), fixedRows = G.GetFixedRows();
  const Integer count = G.GetColCount() - fixedCols;
  G.BeginUpdate();
  const auto endUpdate = ScopeExit([&] { G.EndUpdate(); });
  Integer row = fixedRows;
  for (; !OleCall(Records, u"Eof").AsBoolean(); ++row) {
    if (row >= G.GetRowCount()) G.SetRowCount(row + 1);
    for (Integer i = 0; i < count; ++i) {
      const Variant field = OleCall(Records, u"Fields", {Variant(i)});
      G.DoLoadCell(
          fixedCols + i, row,
          IntOf(OleCall(field, u"ActualSize")) > 0 ? VarToStr(OleCall(field, u"Value")) : String());
    }
    OleCall(Records, u"MoveNext");
  }
  return row - fixedRows;
}
