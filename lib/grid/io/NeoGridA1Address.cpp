/*
 * Turns the address text of a cell or range into column and row numbers, and a column number back
 * into letters. ParseA1Range splits the text at its first colon, and a "$" in the start decides
 * between the cell and the whole-row reading. The helpers fill a local range, copied to the
 * caller's only once every part is read and in order, so a refused address leaves Range as it was.
 */
#include "lib/grid/io/NeoGridA1Address.h"

#include <limits>

namespace {

constexpr Integer WholeRowLastColumn = 256;

bool IsLetter(Char C) { return (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z'); }
bool IsDigit(Char C) { return C >= u'0' && C <= u'9'; }

// A positive number of digits only; false on anything else or on overflow.
bool ReadNumber(StringView Digits, Integer& Value) {
  if (Digits.empty()) return false;
  Int64 v = 0;
  for (Char c : Digits) {
    if (!IsDigit(c)) return false;
    v = v * 10 + (c - u'0');
    // Checked after each digit, so the next multiplication starts from a value within Integer and
    // cannot overflow the Int64.
    if (v > std::numeric_limits<Integer>::max()) return false;
  }
  if (v < 1) return false;
  Value = static_cast<Integer>(v);
  return true;
}

// Column letters as a number (A 1, Z 26, AA 27); false without letters or beyond Integer.
bool ReadColumn(StringView Letters, Integer& Value) {
  if (Letters.empty()) return false;
  Int64 v = 0;
  for (Char c : Letters) {
    // A counts as 1, not 0: "AB" gives 1 * 26 + 2 = 28.
    v = v * 26 + (c >= u'a' ? c - u'a' : c - u'A') + 1;
    if (v > std::numeric_limits<Integer>::max()) return false;
  }
  Value = static_cast<Integer>(v);
  return true;
}

// One reference with its "$" signs removed: letters, then the row's digits.
bool ReadCell(StringView Reference, Integer& Col, Integer& Row) {
  String plain;
  for (Char c : Reference)
    if (c != u'$') plain += c;
  std::size_t letters = 0;
  while (letters < plain.size() && IsLetter(plain[letters])) ++letters;
  const StringView all(plain);
  return ReadColumn(all.substr(0, letters), Col) && ReadNumber(all.substr(letters), Row);
}

// The row of a whole-row reference ("3", or a cell whose letters are ignored).
bool ReadRow(StringView Reference, Integer& Row) {
  std::size_t start = 0;
  while (start < Reference.size() && (IsLetter(Reference[start]) || Reference[start] == u'$'))
    ++start;
  return ReadNumber(Reference.substr(start), Row);
}

}  // namespace

bool ParseA1Range(StringView Address, TA1Range& Range) {
  const std::size_t colon = Address.find(u':');
  if (colon == StringView::npos) {
    // The text is not read here: "B2", or even an empty address, succeeds as (1, 1).
    if (Address.find(u'$') == StringView::npos) {
      Range = TA1Range{};
      return true;
    }
    TA1Range cell;
    if (!ReadCell(Address, cell.StartCol, cell.StartRow)) return false;
    cell.EndCol = cell.StartCol;
    cell.EndRow = cell.StartRow;
    Range = cell;
    return true;
  }
  const StringView start = Address.substr(0, colon), end = Address.substr(colon + 1);
  TA1Range r;
  // The end's letters are dropped too: "A2:C5" gives columns 1 .. 256, rows 2 .. 5.
  if (start.find(u'$') == StringView::npos) {
    r.StartCol = 1;
    r.EndCol = WholeRowLastColumn;
    if (!ReadRow(start, r.StartRow) || !ReadRow(end, r.EndRow)) return false;
  } else if (!ReadCell(start, r.StartCol, r.StartRow) || !ReadCell(end, r.EndCol, r.EndRow)) {
    return false;
  }
  if (r.EndCol < r.StartCol || r.EndRow < r.StartRow) return false;
  Range = r;
  return true;
}

String A1ColumnLetters(Integer Column) {
  String letters;
  // Letters come out last first; 28 gives B (27 % 26 = 1), then n = 27 / 26 = 1 gives A.
  for (Integer n = Column; n > 0; n = (n - 1) / 26)
    letters.insert(letters.begin(), static_cast<Char>(u'A' + (n - 1) % 26));
  return letters;
}
