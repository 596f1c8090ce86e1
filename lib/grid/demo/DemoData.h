#pragma once
// The sample data the demo's pages show: names, places and the texts of the default page's rows.
#include "platform/rtl/SysUtils.h"

inline constexpr const Char* FirstNames[] = {u"Anna", u"Ben",   u"Clara", u"David",
                                             u"Eva",  u"Felix", u"Greta", u"Hugo"};
inline constexpr const Char* LastNames[] = {u"Berger", u"Huber", u"Keller", u"Lang",
                                            u"Meier",  u"Roth",  u"Schmid", u"Vogel"};
inline constexpr const Char* Cities[] = {u"Basel",  u"Bern", u"Chur", u"Genf",
                                         u"Luzern", u"Thun", u"Zug",  u"Zürich"};

// The default page's columns: the Nr column (each row's number), the check box column, the person
// and the button column.
inline constexpr Integer NrCol = 0;
inline constexpr Integer CheckCol = 1;
inline constexpr Integer PersonCol = 2;
inline constexpr Integer ButtonCol = 7;

// The text of data column ACol in data row R (1 = the first) of the default page, computed from the
// row number R (> 0).
String ComputedText(Integer ACol, Integer R);
// Two to four syllables picked from the row number.
String SyllableWord(Integer R);

class TNeoStringGrid;
// Rows 1 .. Rows of Grid's columns 0, 1 and 2 get Nr, Word and Amount as their stored texts: the
// row number, SyllableWord of it and the number times 37 modulo 10,000 (the filter and search pages).
void FillWordRows(TNeoStringGrid& Grid, Integer Rows);
