#pragma once
// The sort routines' helpers: the operands of one comparison, the comparison of two operands by
// style, and the stable range sort over either the grid's rows or keys read once per row.
//
// One comparison routine (TNeoGridSorter::CompareOperands) serves both ways of sorting: a
// comparison through CompareRows builds two fresh operands from the grid (the style, prefix and
// suffix from DoGetFormat); the key sort asks DoGetFormat once per column, reads one operand per
// row and column before sorting and compares those, which gives the same results as long as no
// handler decides a comparison (KeysAllowed).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "lib/grid/core/NeoStringGrid.h"

// A cell's text and what the styles derive from it, computed on first use. The cell queries
// (check box, image, stripped text, shown text) read the grid at Row: an operand kept across row
// swaps has them primed while its row was still Row (Prime).
class TSortOperand {
public:
  TSortOperand() = default;
  TSortOperand(TNeoStringGrid* Grid, Integer ACol, Integer ARow, String AText)
      : FGrid(Grid), FCol(ACol), FRow(ARow), Text(std::move(AText)) {}

  // The derived values whose source is the value kind or the derived text.
  enum TValueKind : uint8_t { vkNone, vkNumber, vkFinancial, vkDate, vkDateTime, vkTime, vkDateEU, vkDateUS, vkVarDate };
  enum TDerivedKind : uint8_t { dkNone, dkUpper, dkStripped };

  // What the automatic style tells each cell by, the cell alone deciding (its kind of cell and its
  // text): a check box, an empty text, a number (thousands separators and sign included, as
  // ClassifyNumberText takes it), a date in the locale's short date format (whatever its digit
  // counts), a time, any other text. Cells of two kinds sort in this order; two cells of one kind
  // compare by their state (checked is greater), value or text, so that the comparison is an order
  // of all cells and a key read once per row gives the order of the pair comparison.
  enum TAutoKind : uint8_t { akCheckBox, akBlank, akNumber, akDate, akTime, akText };
  struct TAutoKey {
    TAutoKind Kind;
    double Value;   // a number's, date's or time's value, a check box's state (1 checked); else 0
  };
  // Reads texts under the locale's separators and date order, taken when it is made.
  class TAutoReader {
  public:
    TAutoReader();
    // The kind and value of Text in a cell that is no check box.
    TAutoKey operator()(StringView Text) const;

  private:
    std::optional<TAutoKey> Plain(StringView Text) const;
    Char FDecimal, FThousand, FDateSeparator, FTimeSeparator;
    uint8_t FDateOrder;
  };

  Integer Row() const { return FRow; }
  // ClassifyNumberText of the text.
  Integer NumberClass();
  // The cell's kind and value under the automatic style.
  const TAutoKey& AutoKey();
  // A check-box cell kind (automatic style), its state, the image index shown.
  bool IsCheckBoxKind();
  bool Checked();
  Integer ImageIndex();
  // The text upper-cased (a-z only), or the stripped text of the cell.
  const String& Derived(TDerivedKind Kind);
  // The number or date value of a kind; Prefix and Suffix are removed where the style does. Ok is
  // false for a text that failed to convert; PreparedEmpty tells whether the text was empty once
  // prepared.
  double Value(TValueKind Kind, const String& Prefix, const String& Suffix, bool& Ok, bool& PreparedEmpty);
  // What Value(vkNumber) gives a text with nothing to remove when the text converts (Ok); one
  // that does not convert asks the cell more (a cell that shows nothing counts as 0).
  static double PlainNumber(StringView Text, bool& Ok);
  // The value of a plain decimal text of at most 15 digits, read as Mantissa (its digits), Fraction
  // of them after its point and its sign: what the standard conversion gives the text (an integer
  // below 2^53 divided by a power of ten up to 10^15 is rounded once, as the conversion rounds).
  static double DecimalValue(uint64_t Mantissa, std::size_t Fraction, bool Negative) {
    const double value = static_cast<double>(Mantissa) / Tens[Fraction];
    return Negative ? -value : value;
  }
  // A plain decimal text read in one pass: its value (what PlainNumber gives the text) and its shape,
  // which with the value gives the text back as it was: the count of its digits (bits 0-3), the
  // digits before the point (4-7), whether there is a point (8) and a minus (9).
  struct TPlainDecimal {
    uint16_t Shape;
    double Value;
  };
  // Text as a TPlainDecimal when it is a '-' or nothing, then digits with at most one point among
  // them (Decimal, or '.' too with DotToo), 15 digits at most; nothing for any other text. Decimal
  // is no digit and no '-'.
  static std::optional<TPlainDecimal> ReadPlainDecimal(StringView Text, Char Decimal, bool DotToo);
  // The powers of ten DecimalValue divides by, each exact.
  static constexpr double Tens[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  // What Value gives a text with nothing to remove for a date or time kind (vkDate and after):
  // such a value always counts as converted, 0 for a text that does not convert.
  static double DateValue(TValueKind Kind, StringView Text);
  // Reads now what the style may ask of the cell later.
  void Prime(TSortStyle Style);

  TNeoStringGrid* FGrid = nullptr;
  Integer FCol = 0;
  Integer FRow = 0;
  String Text;

private:
  bool ShownEmpty();
  enum TKnown : uint16_t {
    knClass = 1, knCheckKind = 2, knChecked = 4, knImage = 8, knShownEmpty = 16, knAutoKey = 32
  };
  uint16_t FKnown = 0;
  TValueKind FValueKind = vkNone;
  TDerivedKind FDerivedKind = dkNone;
  bool FCheckKind = false;
  bool FChecked = false;
  bool FShownEmpty = false;
  bool FValueOk = false;
  bool FPreparedEmpty = false;
  int8_t FClass = 0;
  Integer FImage = -1;
  TAutoKey FAutoKey{akText, 0};
  double FValue = 0;
  String FDerived;
};

class TNeoGridSorter {
public:
  // The style a comparison starts from: automatic with AutoFormat, else ssAlphaNoCase with
  // IgnoreCase, else DefaultFormat.
  static TSortStyle StartStyle(TNeoStringGrid* Grid);
  // The text a comparison reads: the shown one with SortOnVirtualCells, else the stored one.
  static String SortText(TNeoStringGrid* Grid, Integer ACol, Integer ARow);
  // Steps 3 to 9 of a comparison: the guessed style, the comparison by style, blanks placed.
  static Integer CompareOperands(TNeoStringGrid* Grid, Integer ACol, TSortStyle Style, const String& Prefix,
                                 const String& Suffix, TSortOperand& A, TSortOperand& B, TSortDirection Direction);
  // The style whose keys hold a column of cells of Kind (and blanks, but among check boxes): the
  // check box style, a value style for numbers, dates and times (read by TAutoReader), else the
  // ordinal one (case-blind with IgnoreCase).
  static TSortStyle AutoKindStyle(TSortOperand::TAutoKind Kind, bool IgnoreCase);
  // The value kind a style compares by (vkNone for the styles that compare otherwise); Numbers
  // tells whether two texts that both fail to convert compare equal.
  static TSortOperand::TValueKind ValueKindOf(TSortStyle Style, bool& Numbers);
  // The comparison of two converted values of one kind.
  static Integer CompareValues(double V1, bool Ok1, double V2, bool Ok2, bool Numbers) {
    if (Numbers && !Ok1 && !Ok2) return 0;
    return V1 > V2 ? 1 : V1 < V2 ? -1 : 0;
  }
  // Step 9: with IgnoreBlanks an empty cell goes first (blFirst) or last (blLast) whatever the
  // direction, ahead of R; otherwise R.
  static Integer PlaceBlanks(TSortSettings* Settings, TSortDirection Direction, bool Empty1, bool Empty2, Integer R);
  // Upper-cases a to z of Length characters from Text: what the case-blind ordinal style compares.
  static void UpperAscii(Char* Text, std::size_t Length);
  // No comparison handler decides a pair, and whole rows move: keys read once per row, with the
  // format DoGetFormat gives the column once, give what CompareRows gives. A display-text handler
  // does not stand in the way: the rows stand still until the order is known, so the text a row
  // shows is the same at every comparison, and reading it once gives the texts every pair reads.
  static bool KeysAllowed(TNeoStringGrid* Grid);

  // The stable sort of rows Left .. Right by ACol (or by the sort list with Indexed), inside the
  // spare rows' frame: keys when allowed, else the grid's CompareLine on the rows as they stand;
  // the rows move once the order is known.
  static void SortRange(TNeoStringGrid* Grid, bool Indexed, Integer ACol, Integer Left, Integer Right);
  // Rows From .. RowCount - 1 emptied without freeing their objects.
  static void EmptyRows(TNeoStringGrid* Grid, Integer From);

  // The keys of a range sort, and the frame of a whole sort (NeoStringGridSort.cpp).
  class TKeys;
  class TSortFrame;
  class TSpareRows;

  // The end of a sort: the spare rows emptied, then, with FEntered cleared, the current row
  // follows its data to SortRow (MoveRowOnSort; with RowEvents cell-changing blocked and
  // OnRowChanging told when it moved), or else, when Stay, row Current is made current again.
  static void PlaceCurrentRow(TNeoStringGrid* Grid, TSpareRows& Spare, Integer Current, bool RowEvents, bool Stay);

  // Three spare rows at the end of the grid for the life of the object. FNormalRowCount excludes
  // them; on every way out they are emptied without freeing objects, and RowCount and
  // FMaxRowCount are restored.
  class TSpareRows {
  public:
    explicit TSpareRows(TNeoStringGrid* Grid);
    ~TSpareRows();
    TSpareRows(const TSpareRows&) = delete;
    TSpareRows& operator=(const TSpareRows&) = delete;
    // Empties the spare rows (again on destruction).
    void Empty();

  private:
    TNeoStringGrid* FGrid;
    Integer FOldRowCount;
    Integer FOldMaxRowCount;
  };

  // Column 0's texts and objects kept from construction and put back on destruction
  // (SortSettings.NormalCellsOnly with fixed columns): the row numbers stay where they are.
  class TColumnZeroKeeper {
  public:
    explicit TColumnZeroKeeper(TNeoStringGrid* Grid);
    ~TColumnZeroKeeper();
    TColumnZeroKeeper(const TColumnZeroKeeper&) = delete;
    TColumnZeroKeeper& operator=(const TColumnZeroKeeper&) = delete;

  private:
    TNeoStringGrid* FGrid;
    std::vector<std::pair<String, TBaseGrid::TCellSlot>> FCells;
  };
};

