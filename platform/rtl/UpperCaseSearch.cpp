#include "platform/rtl/UpperCaseSearch.h"

#include <algorithm>

#include "platform/rtl/LinearSearch.h"
#include "platform/rtl/UnicodeCase.h"

namespace {

bool IsHighSurrogate(Char C) { return C >= 0xD800 && C <= 0xDBFF; }
bool IsLowSurrogate(Char C) { return C >= 0xDC00 && C <= 0xDFFF; }

char32_t PairCodePoint(Char High, Char Low) { return 0x10000 + ((char32_t(High) - 0xD800) << 10) + (Low - 0xDC00); }

// Everything but ASCII: a unit of a surrogate pair maps with its pair, a lone surrogate stands
// for itself.
Char UpperOtherUnit(StringView Text, std::size_t I) {
  const Char c = Text[I];
  if (IsHighSurrogate(c)) {
    if (I + 1 >= Text.size() || !IsLowSurrogate(Text[I + 1])) return c;
    const char32_t upper = UnicodeToUpper(PairCodePoint(c, Text[I + 1]));
    return static_cast<Char>(0xD800 + ((upper - 0x10000) >> 10));
  }
  if (IsLowSurrogate(c)) {
    if (I == 0 || !IsHighSurrogate(Text[I - 1])) return c;
    const char32_t upper = UnicodeToUpper(PairCodePoint(Text[I - 1], c));
    return static_cast<Char>(0xDC00 + ((upper - 0x10000) & 0x3FF));
  }
  return static_cast<Char>(UnicodeToUpper(c));
}

inline Char UpperUnit(StringView Text, std::size_t I) {
  const Char c = Text[I];
  if (c >= 0x80) return UpperOtherUnit(Text, I);
  return AsciiUpper(c);
}

// The Length units of the upper-cased text from At equal the pattern's first Length units.
bool UpperRunEquals(StringView Text, std::size_t At, StringView UpperPattern, std::size_t Length) {
  for (std::size_t k = 0; k < Length; ++k)
    if (UpperUnit(Text, At + k) != UpperPattern[k]) return false;
  return true;
}

}  // namespace

Char UpperUnitAt(StringView Text, std::size_t I) { return UpperUnit(Text, I); }

std::size_t UpperCasePos(StringView Text, StringView UpperPattern, std::size_t From) {
  const std::size_t n = Text.size(), m = UpperPattern.size();
  if (From > n || m > n - From) return StringView::npos;
  if (m == 0) return From;
  // Every place in turn while the comparisons stay within the budget; a pattern that almost
  // stands everywhere is then searched for in linear time.
  const Char first = UpperPattern[0];
  std::size_t budget = LinearSearchBudget(n - From);
  for (std::size_t i = From; i <= n - m; ++i) {
    if (UpperUnit(Text, i) != first) continue;
    std::size_t k = 1;
    while (k < m && UpperUnit(Text, i + k) == UpperPattern[k]) ++k;
    if (k == m) return i;
    budget -= std::min(budget, k);
    if (budget == 0) return FindLinear(n, [&](std::size_t I) { return UpperUnit(Text, I); }, UpperPattern, i + 1);
  }
  return StringView::npos;
}

bool UpperCaseStartsWith(StringView Text, StringView UpperPattern) {
  return UpperPattern.size() <= Text.size() && UpperRunEquals(Text, 0, UpperPattern, UpperPattern.size());
}

bool UpperCaseEquals(StringView Text, StringView UpperPattern) {
  return UpperPattern.size() == Text.size() && UpperRunEquals(Text, 0, UpperPattern, UpperPattern.size());
}
