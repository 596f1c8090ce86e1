#pragma once
// Spreadsheet addresses in A1 notation, as the automation exchange reads and writes them: column
// letters A .. Z, AA .. ZZ (and on), the row number after them, "$" before either part of an
// absolute reference, two references joined by ":" for a range.
#include "platform/rtl/SysUtils.h"

// The first and last cell of a range, columns and rows from 1.
struct TA1Range {
  Integer StartCol = 1;
  Integer StartRow = 1;
  Integer EndCol = 1;
  Integer EndRow = 1;
  friend bool operator==(const TA1Range&, const TA1Range&) = default;
};

// The cells a used range's address names. "$B$2:$D$4": columns 2 .. 4, rows 2 .. 4. A range whose
// start has no "$" names whole rows ("1:3"): columns 1 .. 256, rows from the two numbers. A single
// reference is start and end at once; without any "$" it stands for (1, 1). False when a column or
// row cannot be read (no letters, no digits, a sign, text after the digits): the caller then takes
// start (1, 1) and the used range's own column and row counts as ends.
bool ParseA1Range(StringView Address, TA1Range& Range);

// The letters of a column from 1: one letter up to 26 (Z), two up to 702 (ZZ), three beyond.
// Empty for a column below 1.
String A1ColumnLetters(Integer Column);
