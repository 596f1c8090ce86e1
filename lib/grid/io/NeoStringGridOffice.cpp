// TNeoStringGrid: cells exchanged with the spreadsheet application, the word processor and Access
// database files through their automation objects, all called late-bound by name.
#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/io/NeoGridA1Address.h"
#include "lib/grid/io/NeoGridTextFilesInternal.h"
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
// lose what it holds.
Variant OpenOrAddWorkbook(const Variant& Books, const String& FileName, bool& Opened) {
  Opened = FileExists(FileName);
  if (Opened) {
    try {
      return OleCall(Books, u"Open", {Variant(FileName)});
    } catch (const Exception& E) {
      throw ENeoGridError(u"Excel workbook " + FileName + u" could not be opened; it was left unchanged (" + E.Message + u")");
    }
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

// A cell as the sheet is to take it, so that it shows the text the grid holds: a number that it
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

// A table name as an identifier of the Access driver's SQL: in brackets, "]" doubled.
String QuotedTableName(const String& Table) {
  return u"[" + StringReplace(Table, u"]", u"]]", {rfReplaceAll}) + u"]";
}

}  // namespace

struct TNeoStringGrid::TOfficeWork {
  static void LoadXLS(TNeoStringGrid& G, const String& FileName, const String& SheetName);
  static void ReadUsedRange(TNeoStringGrid& G, const Variant& Sheet);
  static TPoint SizeForImport(TNeoStringGrid& G, Integer Cols, Integer Rows);
  static void SaveXLS(TNeoStringGrid& G, const String& FileName, const String& SheetName,
                      bool CreateNewSheet);
  static void WriteSaveRange(TNeoStringGrid& G, const Variant& Sheet, Integer StartRow);
  static Variant CellInput(TNeoStringGrid& G, Integer RealCol, Integer Row);
  static void SaveDOC(TNeoStringGrid& G, const String& FileName, bool Append,
                      const String& Bookmark, bool CreateNew);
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
  TOfficeWork::LoadXLS(*this, FileName, String());
}

void TNeoStringGrid::LoadFromXLSSheet(const String& FileName, const String& SheetName) {
  TOfficeWork::LoadXLS(*this, FileName, SheetName);
}

void TNeoStringGrid::TOfficeWork::LoadXLS(TNeoStringGrid& G, const String& FileName,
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

void TNeoStringGrid::TOfficeWork::ReadUsedRange(TNeoStringGrid& G, const Variant& Sheet) {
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
TPoint TNeoStringGrid::TOfficeWork::SizeForImport(TNeoStringGrid& G, Integer Cols, Integer Rows) {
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
  TOfficeWork::SaveXLS(*this, FileName, String(), CreateNewSheet);
}

void TNeoStringGrid::SaveToXLSSheet(const String& FileName, const String& SheetName) {
  TOfficeWork::SaveXLS(*this, FileName, SheetName, false);
}

void TNeoStringGrid::TOfficeWork::SaveXLS(TNeoStringGrid& G, const String& FileName,
                                          const String& SheetName, bool CreateNewSheet) {
  const THourGlass hourGlass;
  bool created = false;
  const Variant excel = RunningOrNewApplication(ExcelProgID, ExcelMissing, created);
  const auto quit = ScopeExit([&] {
    if (created) CallQuietly(excel, u"Quit");
  });
  const Variant books = OleCall(excel, u"WorkBooks");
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
  } else if (CreateNewSheet || IntOf(OleCall(books, u"Count")) == 0) {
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

// The save range's rows and columns (footer rows and fixed right columns included) from column A
// of StartRow on, as one array of texts.
void TNeoStringGrid::TOfficeWork::WriteSaveRange(TNeoStringGrid& G, const Variant& Sheet,
                                                 Integer StartRow) {
  const Integer firstCol = G.SaveStartCol(), firstRow = G.SaveStartRow();
  const Integer cols = G.GetColCount() - firstCol, rows = G.GetRowCount() - firstRow;
  G.ExportNotification(esExportStart, firstRow);
  if (cols > 0 && rows > 0) {
    Variant values = VarArrayCreate({1, rows, 1, cols}, varVariant);
    for (Integer r = 0; r < rows; ++r) {
      G.ExportNotification(esExportNextRow, firstRow + r);
      for (Integer c = 0; c < cols; ++c)
        values.Item({r + 1, c + 1}) = CellInput(G, G.DisplToRealCol(firstCol + c), firstRow + r);
    }
    const String address = u"A" + IntToStr(StartRow) + u":" + A1Cell(cols, StartRow + rows - 1);
    OlePut(OleCall(Sheet, u"Range", {Variant(address)}), u"Value", values);
  }
  G.ExportNotification(esExportDone, -1);
}

// A cell as the sheet is to take it: typed where the grid knows its type (the state of a check box
// without a caption of its own), else by its text (SheetInput). A date goes as its text: typed, the
// sheet would show it in the office's own date format, and a round trip would change the text.
Variant TNeoStringGrid::TOfficeWork::CellInput(TNeoStringGrid& G, Integer RealCol, Integer Row) {
  const String text = WithoutCR(G.SaveCell(RealCol, Row));
  bool checked = false;
  // SaveCell gives a box without a caption its check text ("TRUE", "Y" ...): the state goes instead.
  if (G.HasCheckBox(RealCol, Row) && (G.GetGridCell(RealCol, Row).empty() || G.HasDataCheckBox(RealCol, Row)) &&
      G.GetCheckBoxState(RealCol, Row, checked))
    return Variant(checked);
  return SheetInput(text);
}

// ---------------------------------------------------------------------------------------------
// Word-processor export

void TNeoStringGrid::SaveToDOC(const String& FileName, bool CreateNewDocument) {
  TOfficeWork::SaveDOC(*this, FileName, false, String(), CreateNewDocument);
}

void TNeoStringGrid::AppendToDoc(const String& FileName, const String& Bookmark) {
  TOfficeWork::SaveDOC(*this, FileName, true, Bookmark, false);
}

// The selection moves to the insertion point before the caption is typed, so that the caption
// stands directly above the table wherever that goes.
void TNeoStringGrid::TOfficeWork::SaveDOC(TNeoStringGrid& G, const String& FileName, bool Append,
                                          const String& Bookmark, bool CreateNew) {
  const THourGlass hourGlass;
  bool created = false;
  const Variant word = RunningOrNewApplication(WordProgID, WordMissing, created);
  const auto quit = ScopeExit([&] {
    if (created) CallQuietly(word, u"Quit");
  });
  const Variant documents = OleCall(word, u"Documents");
  Variant doc;
  if (Append)
    doc = OleCall(documents, u"Open", {Variant(FileName)});
  else if (CreateNew || IntOf(OleCall(documents, u"Count")) == 0)
    doc = OleCall(documents, u"Add");
  else
    doc = OleCall(word, u"ActiveDocument");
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

// Every cell, fixed ones included, with right and centred cells aligned so. Each line break of a
// cell (CR LF, CR or LF alone) goes in as one paragraph mark: a CR LF pair would stand as a
// paragraph and a line break, two breaks where the cell has one. The texts go in one call and
// each row's runs of equally aligned cells in one call each: a call per cell crosses to the office
// and back several times, minutes for a few thousand cells.
void TNeoStringGrid::TOfficeWork::FillWordTable(TNeoStringGrid& G, const Variant& Table) {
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
      const TAlignment align = G.ResolveCellAlignment(real, r).HAlign;
      paragraphs[static_cast<std::size_t>(r) * cols + c] = align == taRightJustify ? wdAlignParagraphRight
                                                          : align == taCenter     ? wdAlignParagraphCenter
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
  TOfficeWork::LoadMDB(*this, FileName, SQL);
}

void TNeoStringGrid::TOfficeWork::LoadMDB(TNeoStringGrid& G, const String& FileName,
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
Integer TNeoStringGrid::TOfficeWork::ReadRecords(TNeoStringGrid& G, const Variant& Records) {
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
