/*
 * Computes the demo's sample texts from the row number alone, with no random source or stored
 * state, so a row reads the same on every call. ComputedText answers for one cell, while
 * FillWordRows stores its texts in the grid.
 */
#include "lib/grid/demo/DemoData.h"

#include "lib/grid/core/NeoStringGrid.h"

namespace {

const Char* const Countries[] = {u"CH", u"DE", u"AT", u"FR", u"IT"};
const Char* const States[] = {u"offen", u"bezahlt", u"gemahnt"};

String TwoDigits(Integer V) { return (V < 10 ? u"0" : u"") + IntToStr(V); }

}  // namespace

String ComputedText(Integer ACol, Integer R) {
  Integer i = R - 1;
  switch (ACol) {
    case 0: return IntToStr(R);
    case CheckCol: return R % 3 == 1 ? u"Y" : u"N";
    case 2: return String(FirstNames[i % 8]) + u" " + LastNames[(i / 8) % 8];
    // Int64 keeps the product from overflowing before the modulo brings it into range.
    case 3: return IntToStr(static_cast<Integer>((Int64(i) * 7919) % 100000));
    case 4:
      // Days stop at 28, so the date exists in any month: row 29 has i = 28 and gives 01.02.2003.
      return TwoDigits(1 + i % 28) + u"." + TwoDigits(1 + (i / 28) % 12) + u"." +
             IntToStr(2000 + i % 25);
    case 5:
      return IntToStr(static_cast<Integer>((Int64(i) * 104729) % 10000)) + u"." +
             TwoDigits(i % 100);
    case 6: return Cities[(i * 5) % 8];
    case 8: return Countries[i % 5];
    case 9:
      return u"+41 " + IntToStr(20 + i % 70) + u" " + IntToStr(100 + (i * 37) % 900) + u" " +
             TwoDigits(i % 100);
    case 10: return States[(i / 7) % 3];
    case 11: return u"Zeile " + IntToStr(R);
    default: return String();
  }
}

String SyllableWord(Integer R) {
  static constexpr const Char* Syllables[] = {u"ab", u"ka", u"lo", u"mi",
                                              u"ne", u"ru", u"ta", u"zo"};
  String w;
  // The unsigned product wraps by definition; v % 3 sets the length and each syllable takes the
  // next three bits, so row 1 gives "tatane".
  for (unsigned v = static_cast<unsigned>(R) * 2654435761u, n = 2 + v % 3; n > 0; --n, v /= 8)
    w += Syllables[(v >> 3) % 8];
  return w;
}

void FillWordRows(TNeoStringGrid& Grid, Integer Rows) {
  for (Integer r = 1; r <= Rows; ++r) {
    Grid.SetCells(0, r, IntToStr(r));
    Grid.SetCells(1, r, SyllableWord(r));
    Grid.SetCells(2, r, IntToStr(r * 37 % 10000));
  }
}
