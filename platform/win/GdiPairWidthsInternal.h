#pragma once
// The widths of printable ASCII texts shaped as one run in one face, summed from the widths the
// shaper gives each character before each other one (and, for a few, between two others), where the
// face's tables show that shaping such a text does no more than give each character its glyph and
// adjust a glyph's advance for the glyphs beside it. Not for use outside platform/win.
#include <pango/pango.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/rtl/SysUtils.h"

namespace gdi {

class TPairWidths {
public:
  // The printable ASCII characters: a text of them is modelled only when all are.
  static constexpr Char First = 0x20, Last = 0x7E;
  static constexpr std::size_t Chars = Last - First + 1;

  // Reads the tables of AAnalysis's face and shapes each character, alone and before each other
  // one, as a run of AAnalysis (its font, script and language) is shaped with rounded positions.
  // ACovered: the characters the face has (others are never modelled).
  TPairWidths(const PangoAnalysis& AAnalysis, const std::array<bool, Chars>& ACovered);

  // The run's width in Pango units (the sum of its glyphs' widths, as shaping it gives it) of
  // AText; false when AText is empty or holds a character that is not modelled.
  bool Width(StringView AText, std::int64_t& AUnits) const;
  // Of a text Width accepts, the number of its leading characters whose widths, summed, stay below
  // AUnits: AText.size() when all of them do.
  std::size_t Below(StringView AText, std::int64_t AUnits) const;
  // Whether C is modelled: a character of the range that the face has, whose glyph no shaping but
  // adjustments of its advance for the glyphs beside it reaches.
  bool Modelled(Char C) const {
    const std::size_t c = Index(C);
    return c < Chars && FModelled[c];
  }

private:
  static std::size_t Index(Char C) { return static_cast<std::size_t>(C) - First; }
  // The width of AText[I] between its neighbours; AText[I] and the character after it modelled.
  std::int64_t WidthAt(StringView AText, std::size_t I) const {
    const std::size_t n = AText.size(), c = Index(AText[I]);
    const std::size_t slot = FAfterSlot[c];
    if (slot == NoSlot || I == 0) return I + 1 == n ? FAlone[c] : FBefore[c * Chars + Index(AText[I + 1])];
    if (I + 1 == n) return FAfter[slot * Chars + Index(AText[I - 1])];
    return FBetween[(slot * Chars + Index(AText[I - 1])) * Chars + Index(AText[I + 1])];
  }

  static constexpr std::uint8_t NoSlot = 0xFF;
  // Characters whose glyph's width may also depend on the glyph before it (the second glyph of a
  // pair of the 'kern' table), and the most of them that are modelled.
  static constexpr std::size_t MaxAfter = 4;

  std::array<bool, Chars> FModelled{};
  std::array<std::int32_t, Chars> FAlone{};   // a character's glyph's width alone
  std::vector<std::int32_t> FBefore;           // by first * Chars + second: the first's width
  // Of the characters whose width depends on the one before too, their slots, and by slot:
  std::array<std::uint8_t, Chars> FAfterSlot{};
  std::vector<std::int32_t> FAfter;     // by slot * Chars + first: the width after the first
  std::vector<std::int32_t> FBetween;   // by (slot * Chars + before) * Chars + after: between both
};

}  // namespace gdi
