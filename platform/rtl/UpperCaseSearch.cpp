#include "platform/rtl/UpperCaseSearch.h"

#include <algorithm>

#include "platform/rtl/CharLanes.h"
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

// Whether every unit of Text is ASCII, looked at a block at a time (the last block may overlap the
// one before it).
bool AllAscii(StringView Text) {
  using namespace charlanes;
  const std::size_t n = Text.size();
  if (n < Lanes) return std::all_of(Text.begin(), Text.end(), [](Char C) { return C < 0x80; });
  TLanes units{};
  for (std::size_t i = 0; i + Lanes < n; i += Lanes) units |= Load(Text.data() + i);
  units |= Load(Text.data() + n - Lanes);
  return Mask((units & Splat(0xFF80)) == TLanes{}) == FirstLanes(Lanes);
}

// The bit a unit of an ASCII text is compared without: that of small letters for a pattern
// character that is a capital letter, so that either case meets it; none for any other.
Char CaseBit(Char C) { return C >= u'A' && C <= u'Z' ? 0x20 : 0; }

bool AsciiUpperRunEquals(const Char* Text, StringView UpperPattern) {
  for (std::size_t k = 0; k < UpperPattern.size(); ++k)
    if (AsciiUpper(Text[k]) != UpperPattern[k]) return false;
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

TUpperCaseNeedle::TUpperCaseNeedle(StringView UpperPattern)
    : FPattern(UpperPattern), FAscii(std::all_of(UpperPattern.begin(), UpperPattern.end(), [](Char C) {
        return C < 0x80 && AsciiUpper(C) == C;
      })) {}

// As UpperCasePos: every place whose first and last units meet the pattern's in turn, while the
// comparisons stay within the budget; then the linear search over the rest. A place found in ASCII
// units is found in the upper-cased text whatever stands around it (only a surrogate's case
// depends on its neighbour); a text that holds the pattern nowhere in ASCII units is searched again
// by UpperCasePos when it holds any other unit.
bool TUpperCaseNeedle::FoundIn(StringView Text) const {
  const std::size_t n = Text.size(), m = FPattern.size();
  const auto general = [&] { return UpperCasePos(Text, FPattern) != StringView::npos; };
  if (!FAscii) return general();
  if (m == 0) return true;
  if (m > n) return false;
  using namespace charlanes;
  const Char* const text = Text.data();
  const Char first = FPattern.front(), last = FPattern.back();
  const Char firstBit = CaseBit(first), lastBit = CaseBit(last);
  std::size_t budget = LinearSearchBudget(n);
  const auto at = [&](std::size_t Place) {
    budget -= std::min(budget, m);
    return AsciiUpperRunEquals(text + Place, FPattern);
  };
  const auto rest = [&](std::size_t From) {
    if (!AllAscii(Text)) return general();
    return FindLinear(n, [text](std::size_t I) { return AsciiUpper(text[I]); }, FPattern, From) != StringView::npos;
  };
  const std::size_t places = n - m + 1;
  if (places < Lanes) {
    Char units = 0;
    for (std::size_t i = 0; i < n; ++i) {
      units |= text[i];
      if (i >= places) continue;
      if ((text[i] | firstBit) == (first | firstBit) && (text[i + m - 1] | lastBit) == (last | lastBit) && at(i))
        return true;
      if (budget == 0) return rest(i + 1);
    }
    return units >= 0x80 && general();
  }
  const TLanes firstBits = Splat(firstBit), lastBits = Splat(lastBit);
  const TLanes firsts = Splat(first | firstBit), lasts = Splat(last | lastBit);
  for (std::size_t i = 0;; i += Lanes) {
    const std::size_t start = std::min(i, places - Lanes);
    const TLanes starts = (Load(text + start) | firstBits) == firsts, ends = (Load(text + start + m - 1) | lastBits) == lasts;
    for (unsigned hits = Mask(starts & ends); hits != 0; hits = WithoutLowestLane(hits)) {
      if (at(start + LowestLane(hits))) return true;
      if (budget == 0) return rest(start);
    }
    if (start == places - Lanes) return !AllAscii(Text) && general();
  }
}

bool TUpperCaseNeedle::Starts(StringView Text) const {
  const std::size_t m = FPattern.size();
  if (!FAscii || m > Text.size() || !AllAscii(Text.substr(0, m))) return UpperCaseStartsWith(Text, FPattern);
  return AsciiUpperRunEquals(Text.data(), FPattern);
}
