// The spreadsheet server "Excel.Application" over LibreOffice Calc: application, workbooks,
// workbook, sheets, sheet and range.
#include <stdlib.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/IndexOutOfBoundsException.hpp>
#include <com/sun/star/sheet/FormulaResult.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XCellRangeFormula.hpp>
#include <com/sun/star/sheet/XSheetCellCursor.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/sheet/XUsedAreaCursor.hpp>
#include <com/sun/star/table/CellContentType.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/text/XTextRange.hpp>
#include <com/sun/star/util/MalformedNumberFormatException.hpp>
#include <com/sun/star/util/NotNumericException.hpp>
#include <com/sun/star/util/NumberFormat.hpp>
#include <com/sun/star/util/NumberFormatter.hpp>
#include <com/sun/star/util/XModifiable.hpp>
#include <com/sun/star/util/XNumberFormatTypes.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>
#include <osl/file.hxx>

#include "platform/office/OfficeInternal.h"

namespace Office {

namespace {

using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using TBook = css::sheet::XSpreadsheetDocument;
using TBookList = TDocumentList<TBook>;
using TAddress = css::table::CellRangeAddress;

// Calc's export filters by the file's extension.
const std::initializer_list<TExportFilter> CalcFilters = {
    {u".xls", u"MS Excel 97"},
    {u".xlsx", u"Calc MS Excel 2007 XML"},
    {u".ods", u"calc8"},
    {u".csv", u"Text - txt - csv (StarCalc)"},
};

Ref<css::container::XIndexAccess> SheetsOf(const Ref<TBook>& Book) {
  return Ref<css::container::XIndexAccess>(Book->getSheets(), UNO_QUERY_THROW);
}

Ref<css::sheet::XSpreadsheet> SheetAt(const Ref<TBook>& Book, sal_Int32 Index) {
  return Ref<css::sheet::XSpreadsheet>(SheetsOf(Book)->getByIndex(Index), UNO_QUERY_THROW);
}

// "$A$1" or "$A$1:$D$10".
String AbsoluteAddress(const TAddress& A) {
  auto Cell = [](sal_Int32 Column, sal_Int32 Row) {
    return u"$" + ColumnLetters(Column + 1) + u"$" + IntToStr(Row + 1);
  };
  const String Start = Cell(A.StartColumn, A.StartRow);
  if (A.StartColumn == A.EndColumn && A.StartRow == A.EndRow) return Start;
  return Start + u":" + Cell(A.EndColumn, A.EndRow);
}

// ---- cell values

// Whether a number format shows dates or times; looked up once per format.
class TDateFormats {
public:
  explicit TDateFormats(const Ref<TBook>& Book)
      : FFormats(Ref<css::util::XNumberFormatsSupplier>(Book, UNO_QUERY_THROW)->getNumberFormats()) {}

  bool IsDate(const Ref<css::table::XCell>& Cell) {
    sal_Int32 Key = 0;
    Ref<css::beans::XPropertySet>(Cell, UNO_QUERY_THROW)->getPropertyValue(U(u"NumberFormat")) >>= Key;
    const auto It = FKnown.find(Key);
    if (It != FKnown.end()) return It->second;
    sal_Int16 Type = 0;
    FFormats->getByKey(Key)->getPropertyValue(U(u"Type")) >>= Type;
    const bool Date = (Type & (css::util::NumberFormat::DATE | css::util::NumberFormat::TIME)) != 0;
    FKnown[Key] = Date;
    return Date;
  }

private:
  Ref<css::util::XNumberFormats> FFormats;
  std::map<sal_Int32, bool> FKnown;
};

// The automation error code of a Calc error (#DIV/0!, #N/A, #NUM!, #REF!, #NAME?; #VALUE! else).
Integer ErrorCode(sal_Int32 CalcError) {
  switch (CalcError) {
    case 532: return 2007;
    case 32767: return 2042;
    case 503: return 2036;
    case 524: return 2023;
    case 525: return 2029;
    default: return 2015;
  }
}

Variant CellValue(const Ref<css::table::XCell>& Cell, TDateFormats& Dates) {
  auto Number = [&] { return Dates.IsDate(Cell) ? Variant::FromDate(Cell->getValue()) : Variant(Double{Cell->getValue()}); };
  auto Text = [&] { return Variant(ToString(Ref<css::text::XTextRange>(Cell, UNO_QUERY_THROW)->getString())); };
  switch (Cell->getType()) {
    case css::table::CellContentType_EMPTY: return Variant();
    case css::table::CellContentType_VALUE: return Number();
    case css::table::CellContentType_TEXT: return Text();
    default: break;
  }
  if (Cell->getError() != 0) return Variant::FromError(ErrorCode(Cell->getError()));
  sal_Int32 Result = 0;
  Ref<css::beans::XPropertySet>(Cell, UNO_QUERY_THROW)->getPropertyValue(U(u"FormulaResultType2")) >>= Result;
  return Result == css::sheet::FormulaResult::STRING ? Text() : Number();
}

// A value as typed input: numbers and dates as numbers in the notation formulas use, texts as
// they are (so that a text that reads as a number becomes one, as typed).
OUString TypedInput(const Variant& V) {
  switch (VarType(V)) {
    case varEmpty: case varNull: case varDispatch: case varError: return {};
    case varUString: return ToOUString(V.AsString());
    case varBoolean: return V.AsBoolean() ? U(u"1") : U(u"0");   // with the truth-value format after

    default: break;
  }
  char Buffer[64];
  const auto End = std::to_chars(Buffer, Buffer + sizeof Buffer, V.AsDouble()).ptr;
  return OUString::createFromAscii(std::string(Buffer, End).c_str());
}

// Whether a text may be a number in a notation of its own (a date, a time, a percentage, an amount
// of money, a number with thousands separators or an exponent) when the sheet reads it: it holds a
// digit, is no formula and is no plain decimal number, whose format stays the general one.
bool MayBeFormattedNumber(const OUString& Text) {
  if (Text.isEmpty() || Text[0] == u'=') return false;
  bool Digit = false, Plain = true;
  for (sal_Int32 I = 0; I < Text.getLength(); ++I) {
    const sal_Unicode Ch = Text[I];
    if (Ch >= u'0' && Ch <= u'9')
      Digit = true;
    else if (Ch != u'.' && !(I == 0 && (Ch == u'-' || Ch == u'+')))
      Plain = false;
  }
  return Digit && !Plain;
}

// The number formats input gets: a date value the locale's date format (with the time when it has
// one; a time of day alone, a value between 0 and 1, the locale's time format); a text the number formatter's format of the notation it is written in, read as formulas
// read input, in English (United States).
class TInputFormats {
public:
  TInputFormats(const TOffice& Office, const Ref<TBook>& Book)
      : FSupplier(Book, UNO_QUERY_THROW),
        FTypes(FSupplier->getNumberFormats(), UNO_QUERY_THROW),
        FFormatter(css::util::NumberFormatter::create(Office.Context())) {
    FFormatter->attachNumberFormatsSupplier(FSupplier);
    FGeneral = FTypes->getStandardFormat(css::util::NumberFormat::NUMBER, css::lang::Locale(U(u"en"), U(u"US"), OUString()));
  }

  sal_Int32 ForDate(Double Value) {
    const bool WholeDay = Value == static_cast<Int64>(Value), TimeOfDay = Value > 0 && Value < 1;
    std::optional<sal_Int32>& Format = WholeDay ? FDate : TimeOfDay ? FTime : FDateTime;
    if (!Format)
      Format = FTypes->getStandardFormat(WholeDay    ? css::util::NumberFormat::DATE
                                         : TimeOfDay ? css::util::NumberFormat::TIME
                                                     : css::util::NumberFormat::DATETIME,
                                         css::lang::Locale());
    return *Format;
  }
  sal_Int32 ForBoolean() {
    if (!FBoolean) FBoolean = FTypes->getStandardFormat(css::util::NumberFormat::LOGICAL, css::lang::Locale());
    return *FBoolean;
  }
  // Nothing for a text in the general notation or none that reads as a number.
  std::optional<sal_Int32> ForText(const OUString& Text) const {
    try {
      const sal_Int32 Format = FFormatter->detectNumberFormat(FGeneral, Text);
      if (Format != FGeneral) return Format;
    } catch (const css::util::NotNumericException&) {
    }
    return std::nullopt;
  }

private:
  Ref<css::util::XNumberFormatsSupplier> FSupplier;
  Ref<css::util::XNumberFormatTypes> FTypes;
  Ref<css::util::XNumberFormatter2> FFormatter;
  sal_Int32 FGeneral = 0;
  std::optional<sal_Int32> FDate, FTime, FDateTime, FBoolean;   // looked up at their first use
};

// ---- shown texts

// The rows of fields of a CSV text as the office's export writes it: fields end at a comma, rows
// at a line feed; a field that starts with a quote runs to its closing quote, a doubled quote
// inside standing for one, and keeps commas and line feeds.
std::vector<std::vector<std::string>> CsvRows(const std::string& Text) {
  std::vector<std::vector<std::string>> Rows;
  std::vector<std::string> Row;
  std::string Field;
  bool FieldStart = true;
  for (std::size_t I = 0; I < Text.size(); ++I) {
    const char Ch = Text[I];
    if (FieldStart && Ch == '"') {
      for (++I; I < Text.size() && !(Text[I] == '"' && (I + 1 == Text.size() || Text[I + 1] != '"')); ++I) {
        Field += Text[I];
        if (Text[I] == '"') ++I;  // the first of a doubled quote
      }
      FieldStart = false;
    } else if (Ch == ',' || Ch == '\n') {
      Row.push_back(std::move(Field));
      Field.clear();
      FieldStart = true;
      if (Ch == '\n') {
        Rows.push_back(std::move(Row));
        Row.clear();
      }
    } else {
      Field += Ch;
      FieldStart = false;
    }
  }
  if (!FieldStart || !Row.empty()) {
    Row.push_back(std::move(Field));
    Rows.push_back(std::move(Row));
  }
  return Rows;
}

// A folder of its own under the temporary folder, removed with everything in it with the object.
class TTemporaryFolder {
public:
  TTemporaryFolder() {
    std::string Name = (std::filesystem::temp_directory_path() / "zelk-shown-XXXXXX").string();
    if (!mkdtemp(Name.data())) throw EOleException(u"No temporary folder can be made");
    FName = Name;
  }
  ~TTemporaryFolder() {
    std::error_code Ignored;
    std::filesystem::remove_all(FName, Ignored);
  }
  TTemporaryFolder(const TTemporaryFolder&) = delete;
  TTemporaryFolder& operator=(const TTemporaryFolder&) = delete;
  const std::filesystem::path& Name() const { return FName; }

private:
  std::filesystem::path FName;
};

// The texts the cells of an area show, rows of columns. The office has no call that gives the
// shown texts of many cells at once, but its CSV export stores a sheet's cells as they are shown,
// from A1 on, in one call: in UTF-8, with commas and quotes, of the area's sheet (into a file whose
// name it extends by the sheet's, alone in a folder of its own).
std::vector<std::vector<String>> ShownTexts(const Ref<TBook>& Book, const TAddress& Area) {
  const TTemporaryFolder Folder;
  const OUString Options = U(u"44,34,76,1,,0,false,true,true,false,false,") + OUString::number(Area.Sheet + 1);
  const css::beans::PropertyValue Arguments[] = {Property(u"FilterName", css::uno::Any(U(u"Text - txt - csv (StarCalc)"))),
                                                 Property(u"FilterOptions", css::uno::Any(Options)),
                                                 Property(u"Overwrite", css::uno::Any(true))};
  Ref<css::frame::XStorable>(Book, UNO_QUERY_THROW)
      ->storeToURL(FileURL(UTF8ToString((Folder.Name() / "shown.csv").string())),
                   css::uno::Sequence<css::beans::PropertyValue>(Arguments, 3));
  std::string Csv;
  for (const auto& File : std::filesystem::directory_iterator(Folder.Name())) {
    std::ifstream In(File.path(), std::ios::binary);
    Csv.assign(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
  }
  const std::vector<std::vector<std::string>> Sheet = CsvRows(Csv);
  std::vector<std::vector<String>> Texts(static_cast<std::size_t>(Area.EndRow - Area.StartRow + 1),
                                         std::vector<String>(static_cast<std::size_t>(Area.EndColumn - Area.StartColumn + 1)));
  for (sal_Int32 R = Area.StartRow; R <= Area.EndRow && R < static_cast<sal_Int32>(Sheet.size()); ++R)
    for (sal_Int32 C = Area.StartColumn; C <= Area.EndColumn && C < static_cast<sal_Int32>(Sheet[R].size()); ++C)
      Texts[R - Area.StartRow][C - Area.StartColumn] = UTF8ToString(Sheet[R][C]);
  return Texts;
}

// ---- objects

class TRange;

// The rows or columns of a range: Count, and Cells(row, column) counted from the range's corner.
class TRangeLines : public TUnoObject {
public:
  TRangeLines(TOfficePtr Office, Ref<TBook> Book, TAddress Address, bool Rows) : TUnoObject(std::move(Office)) {
    Member(u"Count", [Address, Rows](const TVarArgs&) {
      return Variant(static_cast<Integer>(Rows ? Address.EndRow - Address.StartRow + 1 : Address.EndColumn - Address.StartColumn + 1));
    });
    Member(u"Cells", [this, Book, Address](const TVarArgs& A) {
      TAddress Cell = Address;
      Cell.StartRow = Cell.EndRow = Address.StartRow + IntArg(RequiredArg(A, 0)) - 1;
      Cell.StartColumn = Cell.EndColumn = Address.StartColumn + IntArg(RequiredArg(A, 1)) - 1;
      if (Cell.StartRow < 0 || Cell.StartColumn < 0) throw EOleException(u"Invalid cell position");
      return NewObject<TRange>(FOffice, Book, Cell);
    });
  }
};

class TRange : public TUnoObject {
public:
  TRange(TOfficePtr Office, Ref<TBook> Book, TAddress Address)
      : TUnoObject(std::move(Office)), FBook(std::move(Book)), FAddress(Address) {
    Member(u"Address", [this](const TVarArgs&) { return Variant(AbsoluteAddress(FAddress)); });
    Member(u"Row", [this](const TVarArgs&) { return Variant(static_cast<Integer>(FAddress.StartRow + 1)); });
    Member(u"Rows", [this](const TVarArgs&) { return NewObject<TRangeLines>(FOffice, FBook, FAddress, true); });
    Member(u"Columns", [this](const TVarArgs&) { return NewObject<TRangeLines>(FOffice, FBook, FAddress, false); });
    Member(u"Value", [this](const TVarArgs&) { return GetValue(); },
           [this](const TVarArgs&, const Variant& V) { SetValue(V); });
    Member(u"Text", [this](const TVarArgs&) { return GetText(); });
    Member(u"NumberFormat", [this](const TVarArgs&) { return GetNumberFormat(); },
           [this](const TVarArgs&, const Variant& V) { SetNumberFormat(V.AsString()); });
    Member(u"Select", [this](const TVarArgs&) {
      Select();
      return Variant();
    });
  }

private:
  // The range becomes the selection of its workbook's view; its top-left cell the active cell.
  void Select() const {
    const Ref<css::view::XSelectionSupplier> View(Ref<css::frame::XModel>(FBook, UNO_QUERY_THROW)->getCurrentController(),
                                                  UNO_QUERY);
    if (!View.is() || !View->select(css::uno::Any(Cells()))) throw EOleException(u"The range cannot be selected");
  }
  Ref<css::table::XCellRange> Cells() const {
    return SheetAt(FBook, FAddress.Sheet)->getCellRangeByPosition(FAddress.StartColumn, FAddress.StartRow, FAddress.EndColumn, FAddress.EndRow);
  }
  sal_Int32 RowCount() const { return FAddress.EndRow - FAddress.StartRow + 1; }
  sal_Int32 ColumnCount() const { return FAddress.EndColumn - FAddress.StartColumn + 1; }

  // One cell: its value; more: a two-dimensional array (rows, columns) from 1.
  Variant GetValue() const {
    const Ref<css::table::XCellRange> Range = Cells();
    TDateFormats Dates(FBook);
    if (RowCount() == 1 && ColumnCount() == 1) return CellValue(Range->getCellByPosition(0, 0), Dates);
    Variant Values = VarArrayCreate({1, RowCount(), 1, ColumnCount()}, varVariant);
    for (sal_Int32 R = 0; R < RowCount(); ++R)
      for (sal_Int32 C = 0; C < ColumnCount(); ++C) Values.Item({R + 1, C + 1}) = CellValue(Range->getCellByPosition(C, R), Dates);
    return Values;
  }

  // What the cells show: one cell its text; more a two-dimensional array (rows, columns) from 1.
  Variant GetText() const {
    const std::vector<std::vector<String>> Texts = ShownTexts(FBook, FAddress);
    if (RowCount() == 1 && ColumnCount() == 1) return Variant(Texts[0][0]);
    Variant Values = VarArrayCreate({1, RowCount(), 1, ColumnCount()}, varVariant);
    for (sal_Int32 R = 0; R < RowCount(); ++R)
      for (sal_Int32 C = 0; C < ColumnCount(); ++C) Values.Item({R + 1, C + 1}) = Variant(Texts[R][C]);
    return Values;
  }

  // The number format as a format code in the notation of English (United States), as automation
  // writes it ("M/D/YYYY", "#,##0.00", "0.00%"): on reading the top-left cell's; on writing every
  // cell's, the code added to the workbook's formats where they have none such.
  Variant GetNumberFormat() const {
    sal_Int32 Key = 0;
    Ref<css::beans::XPropertySet>(Cells()->getCellByPosition(0, 0), UNO_QUERY_THROW)->getPropertyValue(U(u"NumberFormat")) >>= Key;
    OUString Code;
    NumberFormats()->getByKey(Key)->getPropertyValue(U(u"FormatString")) >>= Code;
    return Variant(ToString(Code));
  }
  void SetNumberFormat(const String& Code) const {
    const Ref<css::util::XNumberFormats> Formats = NumberFormats();
    const css::lang::Locale English(U(u"en"), U(u"US"), OUString());
    sal_Int32 Key = Formats->queryKey(ToOUString(Code), English, false);
    try {
      if (Key == -1) Key = Formats->addNew(ToOUString(Code), English);
    } catch (const css::util::MalformedNumberFormatException&) {
      throw EOleException(u"\"%s\" is no number format", {Code});
    }
    Ref<css::beans::XPropertySet>(Cells(), UNO_QUERY_THROW)->setPropertyValue(U(u"NumberFormat"), css::uno::Any(Key));
  }
  Ref<css::util::XNumberFormats> NumberFormats() const {
    return Ref<css::util::XNumberFormatsSupplier>(FBook, UNO_QUERY_THROW)->getNumberFormats();
  }

  // An array fills the range from its corner (cells beyond the array get #N/A); one value fills
  // every cell. Dates get the locale's date format, and a text the sheet reads as a date, a time,
  // a percentage or an amount of money the format it is written in, as when a person types it. A
  // leading apostrophe keeps the rest a text.
  void SetValue(const Variant& V) {
    const bool IsTable = VarIsArray(V) && VarArrayDimCount(V) == 2;
    const bool IsLine = VarIsArray(V) && VarArrayDimCount(V) == 1;
    if (VarIsArray(V) && !IsTable && !IsLine) throw EOleException(u"Only arrays of one or two dimensions can be assigned");
    auto Element = [&](sal_Int32 R, sal_Int32 C) -> std::optional<Variant> {
      if (IsTable) {
        const Integer Row = VarArrayLowBound(V, 1) + R, Column = VarArrayLowBound(V, 2) + C;
        if (Row > VarArrayHighBound(V, 1) || Column > VarArrayHighBound(V, 2)) return std::nullopt;
        return V.Item({Row, Column});
      }
      if (IsLine) {
        const Integer Column = VarArrayLowBound(V, 1) + C;
        if (Column > VarArrayHighBound(V, 1)) return std::nullopt;
        return V.Item({Column});
      }
      return V;
    };
    css::uno::Sequence<css::uno::Sequence<OUString>> Input(RowCount());
    std::vector<TFormatCell> Formatted;
    auto Rows = Input.getArray();
    for (sal_Int32 R = 0; R < RowCount(); ++R) {
      Rows[R].realloc(ColumnCount());
      auto Columns = Rows[R].getArray();
      for (sal_Int32 C = 0; C < ColumnCount(); ++C) {
        const std::optional<Variant> E = Element(R, C);
        Columns[C] = E ? TypedInput(*E) : U(u"=NA()");
        if (E && VarType(*E) == varDate) Formatted.push_back({C, R, fkDate});
        else if (E && VarType(*E) == varBoolean) Formatted.push_back({C, R, fkBoolean});
        else if (E && VarType(*E) == varUString && MayBeFormattedNumber(Columns[C])) Formatted.push_back({C, R, fkText});
      }
    }
    const Ref<css::table::XCellRange> Range = Cells();
    Ref<css::sheet::XCellRangeFormula>(Range, UNO_QUERY_THROW)->setFormulaArray(Input);
    if (!Formatted.empty()) SetInputFormats(Range, Input, Formatted);
  }

  // The number formats of the cells the input gave a format of its own: a date value the
  // locale's date format, a text the sheet took for a number the format it is written in. The
  // cells' contents are fetched in one call, so that only those cells cost a call of their own.
  enum TFormatKind { fkDate, fkBoolean, fkText };
  struct TFormatCell {
    sal_Int32 Column, Row;
    TFormatKind Kind;
  };
  void SetInputFormats(const Ref<css::table::XCellRange>& Range, const css::uno::Sequence<css::uno::Sequence<OUString>>& Input,
                       const std::vector<TFormatCell>& Formatted) const {
    const css::uno::Sequence<css::uno::Sequence<css::uno::Any>> Contents =
        Ref<css::sheet::XCellRangeData>(Range, UNO_QUERY_THROW)->getDataArray();
    TInputFormats Formats(*Live(), FBook);
    for (const TFormatCell& Cell : Formatted) {
      Double Value = 0;
      if (!(Contents[Cell.Row][Cell.Column] >>= Value)) continue;  // taken as a text
      const std::optional<sal_Int32> Format = Cell.Kind == fkDate      ? Formats.ForDate(Value)
                                              : Cell.Kind == fkBoolean ? Formats.ForBoolean()
                                                                       : Formats.ForText(Input[Cell.Row][Cell.Column]);
      if (Format)
        Ref<css::beans::XPropertySet>(Range->getCellByPosition(Cell.Column, Cell.Row), UNO_QUERY_THROW)
            ->setPropertyValue(U(u"NumberFormat"), css::uno::Any(*Format));
    }
  }

  Ref<TBook> FBook;
  TAddress FAddress;
};

class TSheet : public TUnoObject {
public:
  TSheet(TOfficePtr Office, Ref<TBook> Book, Ref<css::sheet::XSpreadsheet> Sheet)
      : TUnoObject(std::move(Office)), FBook(std::move(Book)), FSheet(std::move(Sheet)) {
    Member(u"Name", [this](const TVarArgs&) { return Variant(ToString(Named()->getName())); },
           [this](const TVarArgs&, const Variant& V) { Named()->setName(ToOUString(V.AsString())); });
    Member(u"UsedRange", [this](const TVarArgs&) { return UsedRange(); });
    Member(u"Range", [this](const TVarArgs& A) { return Range(A); });
    Member(u"Rows", [this](const TVarArgs&) { return NewObject<TRangeLines>(FOffice, FBook, AddressOf(FSheet), true); });
  }

private:
  Ref<css::container::XNamed> Named() const { return Ref<css::container::XNamed>(FSheet, UNO_QUERY_THROW); }
  static TAddress AddressOf(const Ref<css::uno::XInterface>& Cells) {
    return Ref<css::sheet::XCellRangeAddressable>(Cells, UNO_QUERY_THROW)->getRangeAddress();
  }

  Variant UsedRange() const {
    const Ref<css::sheet::XSheetCellCursor> Cursor = FSheet->createCursor();
    const Ref<css::sheet::XUsedAreaCursor> Used(Cursor, UNO_QUERY_THROW);
    Used->gotoStartOfUsedArea(false);
    Used->gotoEndOfUsedArea(true);
    return NewObject<TRange>(FOffice, FBook, AddressOf(Cursor));
  }

  // Range("A1:D10") or Range("A1", "D10").
  Variant Range(const TVarArgs& A) const {
    String Name = RequiredArg(A, 0).AsString();
    if (A.size() > 1 && !VarIsEmpty(A[1])) Name += u":" + A[1].AsString();
    Ref<css::table::XCellRange> Cells;
    try {
      Cells = FSheet->getCellRangeByName(ToOUString(Name));
    } catch (const css::uno::RuntimeException&) {
      throw EOleException(u"\"%s\" is no cell range address", {Name});
    }
    return NewObject<TRange>(FOffice, FBook, AddressOf(Cells));
  }

  Ref<TBook> FBook;
  Ref<css::sheet::XSpreadsheet> FSheet;
};

Variant SheetObject(const TOfficePtr& Office, const Ref<TBook>& Book, sal_Int32 Index) {
  try {
    return NewObject<TSheet>(Office, Book, SheetAt(Book, Index));
  } catch (const css::lang::IndexOutOfBoundsException&) {
    throw EOleException(u"Invalid index: the workbook has no sheet %d", {static_cast<Integer>(Index + 1)});
  }
}

// Sheets and WorkSheets: Count, Item(i) from 1, Add (after the last sheet, with a new name).
class TSheets : public TUnoObject {
public:
  TSheets(TOfficePtr Office, Ref<TBook> Book) : TUnoObject(std::move(Office)), FBook(std::move(Book)) {
    Member(u"Count", [this](const TVarArgs&) { return Variant(static_cast<Integer>(SheetsOf(FBook)->getCount())); });
    Member(u"Item", [this](const TVarArgs& A) { return SheetObject(FOffice, FBook, IntArg(RequiredArg(A, 0)) - 1); });
    Member(u"Add", [this](const TVarArgs&) { return Add(); });
  }

private:
  Variant Add() {
    const Ref<css::sheet::XSpreadsheets> Sheets = FBook->getSheets();
    const sal_Int32 Count = SheetsOf(FBook)->getCount();
    OUString Name;
    for (sal_Int32 N = Count + 1; Name.isEmpty() || Sheets->hasByName(Name); ++N) Name = OUString("Sheet") + OUString::number(N);
    Sheets->insertNewByName(Name, static_cast<sal_Int16>(Count));
    return SheetObject(FOffice, FBook, Count);
  }

  Ref<TBook> FBook;
};

class TWorkbook : public TUnoObject {
public:
  TWorkbook(TOfficePtr Office, Ref<TBook> Book) : TUnoObject(std::move(Office)), FBook(std::move(Book)) {
    for (const char16_t* Name : {u"Sheets", u"WorkSheets"})
      Member(Name, [this](const TVarArgs& A) {
        if (A.empty()) return NewObject<TSheets>(FOffice, FBook);
        return SheetObject(FOffice, FBook, IntArg(A[0]) - 1);
      });
    Member(u"ActiveSheet", [this](const TVarArgs&) { return ActiveSheet(); });
    Member(u"Saved", [this](const TVarArgs&) { return Variant(!Modifiable()->isModified()); },
           [this](const TVarArgs&, const Variant& V) { Modifiable()->setModified(!V.AsBoolean()); });
    Member(u"Save", [this](const TVarArgs&) { Save(); return Variant(); });
    Member(u"ReadOnly", [this](const TVarArgs&) {
      return Variant(Ref<css::frame::XStorable>(FBook, UNO_QUERY_THROW)->isReadonly());
    });
    Member(u"SaveAs", [this](const TVarArgs& A) {
      StoreDocument(*Live(), FBook, RequiredArg(A, 0).AsString(), CalcFilters);
      return Variant();
    });
    Member(u"Close", [this](const TVarArgs& A) {
      if (Arg(A, 0, Variant(false)).AsBoolean() && Modifiable()->isModified()) Save();
      CloseDocument(FBook);
      return Variant();
    });
  }

private:
  Ref<css::util::XModifiable> Modifiable() const { return Ref<css::util::XModifiable>(FBook, UNO_QUERY_THROW); }

  void Save() {
    const Ref<css::frame::XStorable> Storable(FBook, UNO_QUERY_THROW);
    if (!Storable->hasLocation()) throw EOleException(u"The workbook has no file yet: save it with SaveAs");
    OUString Path;
    osl::FileBase::getSystemPathFromFileURL(Storable->getLocation(), Path);
    // A workbook the office opened read-only (locked by another program when it was opened, or in
    // a folder that takes no file) is not stored.
    if (Storable->isReadonly()) {
      const String Obstacle = WriteObstacle(ToString(Path), true);
      RaiseSaveError(ToString(Path), Obstacle.empty() ? String(u"it was opened read-only") : Obstacle);
    }
    StoreChecked(ToString(Path), false, [&] { Storable->store(); });
  }

  Variant ActiveSheet() const {
    const Ref<css::sheet::XSpreadsheetView> View(Ref<css::frame::XModel>(FBook, UNO_QUERY_THROW)->getCurrentController(), UNO_QUERY);
    if (View.is()) return NewObject<TSheet>(FOffice, FBook, View->getActiveSheet());
    return SheetObject(FOffice, FBook, 0);
  }

  Ref<TBook> FBook;
};

// Quit closes the workbooks this object opened and lets go of the office, which ends when this
// program started it and nothing else of the program uses it.
class TExcelApplication : public TUnoObject {
public:
  explicit TExcelApplication(TOfficePtr Office) : TUnoObject(std::move(Office)) {
    Member(u"Workbooks", [this](const TVarArgs&) { return NewObject<TDocumentCollection<TBook, TWorkbook>>(Live(), FBooks, u"private:factory/scalc", u"workbook"); });
    Member(u"ActiveWorkBook", [this](const TVarArgs&) { return DocumentObject<TWorkbook>(Live(), FBooks->Active(*Live())); });
    Member(u"ActiveCell", [this](const TVarArgs&) { return ActiveCell(); });
    Member(u"Quit", [this](const TVarArgs&) {
      FBooks->CloseAll();
      FOffice.reset();
      return Variant();
    });
  }

private:
  // The cell at the cursor of the active workbook's view.
  Variant ActiveCell() const {
    const Ref<TBook> Book = FBooks->Active(*Live());
    if (!Book.is()) throw EOleException(u"No workbook is open");
    const Ref<css::view::XSelectionSupplier> View(Ref<css::frame::XModel>(Book, UNO_QUERY_THROW)->getCurrentController(), UNO_QUERY);
    const Ref<css::sheet::XCellRangeAddressable> Selection(View.is() ? View->getSelection() : css::uno::Any(), UNO_QUERY);
    if (!Selection.is()) throw EOleException(u"The workbook has no active cell");
    TAddress Cell = Selection->getRangeAddress();
    Cell.EndColumn = Cell.StartColumn;
    Cell.EndRow = Cell.StartRow;
    return NewObject<TRange>(FOffice, Book, Cell);
  }

  std::shared_ptr<TBookList> FBooks = std::make_shared<TBookList>();
};

}  // namespace

IDispatch* NewExcelApplication(TOfficePtr Office) { return new TExcelApplication(std::move(Office)); }

}  // namespace Office
