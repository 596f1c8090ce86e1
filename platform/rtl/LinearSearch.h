#pragma once
// Finding a pattern in a text in time linear in both, for searches that try every place first and
// must not take the square of the text's length when a pattern stands almost everywhere (a long
// run of one letter searched for a run of it ending in another).
#include <cstddef>
#include <vector>

#include "platform/rtl/System.h"

// The first place I >= From where Pattern (not empty) stands in a text of Length units, unit I
// being UnitAt(I); npos when there is none. The search of Knuth, Morris and Pratt: after a
// mismatch it goes on with the longest start of the pattern that ends there, never going back in
// the text.
template <class TUnitAt>
std::size_t FindLinear(std::size_t Length, TUnitAt UnitAt, StringView Pattern, std::size_t From) {
  std::vector<std::size_t> border(Pattern.size(), 0);   // the longest proper border of Pattern[0..i]
  for (std::size_t i = 1, k = 0; i < Pattern.size(); ++i) {
    while (k > 0 && Pattern[i] != Pattern[k]) k = border[k - 1];
    if (Pattern[i] == Pattern[k]) ++k;
    border[i] = k;
  }
  for (std::size_t i = From, k = 0; i < Length; ++i) {
    const Char c = UnitAt(i);
    while (k > 0 && c != Pattern[k]) k = border[k - 1];
    if (c == Pattern[k]) ++k;
    if (k == Pattern.size()) return i + 1 - k;
  }
  return StringView::npos;
}

// The characters a search that tries every place may compare in a text of Length units before it
// turns to FindLinear: twice the text, which the usual patterns never reach, so that they keep the
// search that needs no table.
constexpr std::size_t LinearSearchBudget(std::size_t Length) { return 2 * Length + 64; }
