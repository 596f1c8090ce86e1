// Printable ASCII widths from pairs: which characters a face's layout tables leave to their
// glyphs' advances and pair adjustments, and those widths read once from the shaper.
//
// Shaping a run with rounded positions gives each glyph a width of its own, rounded by itself, and
// the run's width is their sum. Where every character of a text is one glyph that only one-to-one
// substitutions reach (GSUB single substitutions), and the only positioning that reaches its glyphs
// is single adjustments and pair adjustments of the first glyph of a pair (GPOS single and pair
// positioning without a value for the second glyph, which would also make the shaper skip it), each
// glyph's width depends on its character and the next character alone: it is the width the shaper
// gives the first glyph of the two characters shaped alone (or the glyph alone, for the last one).
// Every lookup of the face's GSUB and GPOS tables is read, whichever features reach it, so that
// features a font's configuration turns on are covered too; a character whose glyphs (its own and
// those single substitutions make of it) any other lookup can start at is not modelled, nor a
// glyph the face classes as a mark or a ligature. Where the shaper applies the face's 'kern' table
// (for a run whose script and language system in the GPOS table has no 'kern' feature), it splits a
// pair's kerning between both glyphs: a character that is the second of such a pair takes its width
// between the characters before and after it, read from the shaper for every three (at most
// MaxAfter such characters; more are not modelled). Faces with Apple's layout tables, or a 'kern'
// table of another kind, are not modelled at all; every pair and three is checked to shape into
// its characters' own glyphs.
#include "platform/win/GdiPairWidthsInternal.h"

#include <hb-aat.h>
#include <hb-glib.h>
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>

namespace gdi {

namespace {

// ---- A layout table's lookups, read from its bytes ----

// A table of the face, its bytes read big-endian with bounds checked.
class TFontTable {
public:
  TFontTable(hb_face_t* AFace, hb_tag_t ATag) : FBlob(hb_face_reference_table(AFace, ATag)) {
    unsigned length = 0;
    FData = reinterpret_cast<const std::uint8_t*>(hb_blob_get_data(FBlob, &length));
    FLength = FData ? length : 0;
  }
  ~TFontTable() { hb_blob_destroy(FBlob); }
  TFontTable(const TFontTable&) = delete;
  TFontTable& operator=(const TFontTable&) = delete;

  bool Empty() const { return FLength == 0; }
  // The 16 or 32 bits at At; false past the table's end.
  bool U16(std::size_t At, unsigned& AValue) const {
    if (At + 2 > FLength) return false;
    AValue = static_cast<unsigned>(FData[At] << 8 | FData[At + 1]);
    return true;
  }
  bool U32(std::size_t At, std::uint32_t& AValue) const {
    unsigned high = 0, low = 0;
    if (!U16(At, high) || !U16(At + 2, low)) return false;
    AValue = static_cast<std::uint32_t>(high) << 16 | low;
    return true;
  }

private:
  hb_blob_t* FBlob;
  const std::uint8_t* FData = nullptr;
  std::size_t FLength = 0;
};

// A lookup's subtable: its type (an extension's resolved) and where it starts in the table.
struct TSubtable {
  unsigned Type = 0;
  std::size_t At = 0;
};

struct TLookup {
  unsigned Flag = 0;
  std::vector<TSubtable> Subtables;
};

// The lookup types of the two tables that stand for an extension of another type.
constexpr unsigned GsubExtension = 7, GposExtension = 9;

// The lookups of a GSUB or GPOS table in their order; false when the table cannot be read.
bool ReadLookups(const TFontTable& ATable, unsigned AExtension, std::vector<TLookup>& ALookups) {
  unsigned listAt = 0, count = 0;
  if (!ATable.U16(8, listAt) || !ATable.U16(listAt, count)) return false;
  ALookups.resize(count);
  for (unsigned l = 0; l < count; ++l) {
    unsigned lookupAt = 0, type = 0, subtables = 0;
    if (!ATable.U16(listAt + 2 + 2 * l, lookupAt)) return false;
    const std::size_t at = std::size_t{listAt} + lookupAt;
    TLookup& lookup = ALookups[l];
    if (!ATable.U16(at, type) || !ATable.U16(at + 2, lookup.Flag) || !ATable.U16(at + 4, subtables)) return false;
    for (unsigned s = 0; s < subtables; ++s) {
      unsigned subAt = 0;
      if (!ATable.U16(at + 6 + 2 * s, subAt)) return false;
      TSubtable sub{type, at + subAt};
      if (type == AExtension) {
        std::uint32_t offset = 0;
        if (!ATable.U16(sub.At + 2, sub.Type) || !ATable.U32(sub.At + 4, offset)) return false;
        sub.At += offset;
      }
      lookup.Subtables.push_back(sub);
    }
  }
  return true;
}

// The glyphs of the coverage table at At into AGlyphs; false when it cannot be read.
bool ReadCoverage(const TFontTable& ATable, std::size_t At, hb_set_t* AGlyphs) {
  unsigned format = 0, count = 0;
  if (!ATable.U16(At, format) || !ATable.U16(At + 2, count)) return false;
  for (unsigned i = 0; i < count; ++i) {
    unsigned first = 0, last = 0;
    if (format == 1) {
      if (!ATable.U16(At + 4 + 2 * i, first)) return false;
      last = first;
    } else if (format != 2 || !ATable.U16(At + 4 + 6 * i, first) || !ATable.U16(At + 6 + 6 * i, last)) {
      return false;
    }
    if (first <= last) hb_set_add_range(AGlyphs, first, last);
  }
  return true;
}

// A set of glyphs, freed with it.
struct TGlyphSet {
  hb_set_t* Set = hb_set_create();
  TGlyphSet() = default;
  TGlyphSet(const TGlyphSet&) = delete;
  TGlyphSet& operator=(const TGlyphSet&) = delete;
  ~TGlyphSet() { hb_set_destroy(Set); }
};

// Whether two sets of glyphs share one.
bool Meet(const hb_set_t* A, const hb_set_t* B) {
  TGlyphSet both;
  hb_set_set(both.Set, A);
  hb_set_intersect(both.Set, B);
  return !hb_set_is_empty(both.Set);
}

constexpr unsigned IgnoreBaseGlyphs = 0x2;

// What the lookups of a face do to the glyphs they reach: the glyphs single substitutions make of
// those they start at, and the glyphs any lookup that is not modelled may start at.
class TLookupEffects {
public:
  // False when a table cannot be read.
  bool Read(hb_face_t* AFace) {
    return ReadTable(AFace, HB_OT_TAG_GSUB, GsubExtension) && ReadTable(AFace, HB_OT_TAG_GPOS, GposExtension);
  }

  // AGlyphs with every glyph the single substitutions make of them, again and again.
  void AddSubstitutes(hb_set_t* AGlyphs) const {
    for (bool grown = true; grown;) {
      grown = false;
      for (const std::unique_ptr<TSingle>& single : FSingles) {
        if (!Meet(single->Input.Set, AGlyphs)) continue;
        const unsigned before = hb_set_get_population(AGlyphs);
        hb_set_union(AGlyphs, single->Output.Set);
        grown = grown || hb_set_get_population(AGlyphs) != before;
      }
    }
  }
  // The glyphs a lookup that is not modelled may start at.
  const hb_set_t* Unmodelled() const { return FUnmodelled.Set; }

private:
  struct TSingle {
    TGlyphSet Input, Output;
  };

  bool ReadTable(hb_face_t* AFace, hb_tag_t ATag, unsigned AExtension) {
    const TFontTable table(AFace, ATag);
    if (table.Empty()) return true;
    std::vector<TLookup> lookups;
    if (!ReadLookups(table, AExtension, lookups)) return false;
    for (unsigned l = 0; l < lookups.size(); ++l) {
      TGlyphSet before, input, after, output;
      hb_ot_layout_lookup_collect_glyphs(AFace, ATag, l, before.Set, input.Set, after.Set, output.Set);
      if (ATag == HB_OT_TAG_GSUB ? !ReadSubstitution(lookups[l], input, output)
                                 : !ReadPositioning(table, lookups[l], input))
        return false;
    }
    return true;
  }

  // A lookup of single substitutions only is modelled: its glyphs' substitutes are followed.
  bool ReadSubstitution(const TLookup& ALookup, const TGlyphSet& AInput, const TGlyphSet& AOutput) {
    bool single = true;
    for (const TSubtable& sub : ALookup.Subtables) single = single && sub.Type == 1;
    if (!single) {
      hb_set_union(FUnmodelled.Set, AInput.Set);
      return true;
    }
    auto kept = std::make_unique<TSingle>();
    hb_set_set(kept->Input.Set, AInput.Set);
    hb_set_set(kept->Output.Set, AOutput.Set);
    FSingles.push_back(std::move(kept));
    return true;
  }

  // Single adjustments, and pair adjustments of the first glyph over glyphs not skipped, are
  // modelled; mark attachments reach only the marks they cover; any other positioning is not.
  bool ReadPositioning(const TFontTable& ATable, const TLookup& ALookup, const TGlyphSet& AInput) {
    for (const TSubtable& sub : ALookup.Subtables) {
      switch (sub.Type) {
        case 1: break;
        case 2: {
          unsigned second = 0;
          if (!ATable.U16(sub.At + 6, second)) return false;
          if (second != 0 || (ALookup.Flag & IgnoreBaseGlyphs)) hb_set_union(FUnmodelled.Set, AInput.Set);
          break;
        }
        case 4:
        case 5:
        case 6: {
          // Each starts at a glyph of its first coverage, the marks it attaches.
          unsigned format = 0, coverage = 0;
          if (!ATable.U16(sub.At, format) || !ATable.U16(sub.At + 2, coverage)) return false;
          if (format != 1 || !ReadCoverage(ATable, sub.At + coverage, FUnmodelled.Set))
            hb_set_union(FUnmodelled.Set, AInput.Set);
          break;
        }
        default: hb_set_union(FUnmodelled.Set, AInput.Set);
      }
    }
    return true;
  }

  std::vector<std::unique_ptr<TSingle>> FSingles;
  TGlyphSet FUnmodelled;
};

// Whether the shaper applies the face's 'kern' table to a run of AAnalysis: where it has one and
// the script and language system the shaper picks in the GPOS table for the run (as it picks them)
// has no 'kern' feature, or none is picked.
bool KernTableApplies(hb_face_t* AFace, const PangoAnalysis& AAnalysis) {
  if (TFontTable(AFace, HB_TAG('k', 'e', 'r', 'n')).Empty()) return false;
  const hb_script_t script = hb_glib_script_to_script(static_cast<GUnicodeScript>(AAnalysis.script));
  const hb_language_t language = hb_language_from_string(pango_language_to_string(AAnalysis.language), -1);
  hb_tag_t scriptTags[HB_OT_MAX_TAGS_PER_SCRIPT], languageTags[HB_OT_MAX_TAGS_PER_LANGUAGE];
  unsigned scripts = HB_OT_MAX_TAGS_PER_SCRIPT, languages = HB_OT_MAX_TAGS_PER_LANGUAGE;
  hb_ot_tags_from_script_and_language(script, language, &scripts, scriptTags, &languages, languageTags);
  unsigned scriptIndex = HB_OT_LAYOUT_NO_SCRIPT_INDEX, languageIndex = HB_OT_LAYOUT_DEFAULT_LANGUAGE_INDEX;
  hb_tag_t chosen = HB_TAG_NONE;
  hb_ot_layout_table_select_script(AFace, HB_OT_TAG_GPOS, scripts, scriptTags, &scriptIndex, &chosen);
  if (scriptIndex == HB_OT_LAYOUT_NO_SCRIPT_INDEX) return true;
  hb_ot_layout_script_select_language(AFace, HB_OT_TAG_GPOS, scriptIndex, languages, languageTags, &languageIndex);
  unsigned feature = 0;
  return !hb_ot_layout_language_find_feature(AFace, HB_OT_TAG_GPOS, scriptIndex, languageIndex,
                                             HB_TAG('k', 'e', 'r', 'n'), &feature);
}

// The glyphs of the 'kern' table's pairs (all its subtables ordered pairs of glyphs) whose first
// glyph is one of AFirsts, into ASeconds; false when the table is not one of such subtables.
bool KernPairsAfter(hb_face_t* AFace, const hb_set_t* AFirsts, hb_set_t* ASeconds) {
  const TFontTable kern(AFace, HB_TAG('k', 'e', 'r', 'n'));
  unsigned version = 0, subtables = 0;
  if (!kern.U16(0, version) || version != 0 || !kern.U16(2, subtables)) return false;
  std::size_t at = 4;
  for (unsigned s = 0; s < subtables; ++s) {
    unsigned length = 0, coverage = 0, pairs = 0;
    if (!kern.U16(at + 2, length) || !kern.U16(at + 4, coverage) || (coverage >> 8) != 0 || !kern.U16(at + 6, pairs))
      return false;
    for (unsigned i = 0; i < pairs; ++i) {
      unsigned first = 0, second = 0;
      if (!kern.U16(at + 14 + 6 * i, first) || !kern.U16(at + 16 + 6 * i, second)) return false;
      if (hb_set_has(AFirsts, first)) hb_set_add(ASeconds, second);
    }
    at += length;
  }
  return true;
}

// A character shaped alone, or before another one: the glyphs and their widths.
class TPairShaper {
public:
  explicit TPairShaper(const PangoAnalysis& AAnalysis) : FAnalysis(AAnalysis), FGlyphs(pango_glyph_string_new()) {}
  ~TPairShaper() { pango_glyph_string_free(FGlyphs); }
  TPairShaper(const TPairShaper&) = delete;
  TPairShaper& operator=(const TPairShaper&) = delete;

  // Shapes the ASCII characters AText as a run is shaped: false unless each became one glyph.
  bool Shape(const std::string& AText) {
    const int length = static_cast<int>(AText.size());
    pango_shape_with_flags(AText.data(), length, AText.data(), length, &FAnalysis, FGlyphs, PANGO_SHAPE_ROUND_POSITIONS);
    if (FGlyphs->num_glyphs != length) return false;
    for (int i = 0; i < length; ++i)
      if (FGlyphs->log_clusters[i] != i || (FGlyphs->glyphs[i].glyph & PANGO_GLYPH_UNKNOWN_FLAG)) return false;
    return true;
  }
  PangoGlyph Glyph(int AIndex) const { return FGlyphs->glyphs[AIndex].glyph; }
  std::int32_t Width(int AIndex) const { return FGlyphs->glyphs[AIndex].geometry.width; }

private:
  PangoAnalysis FAnalysis;
  PangoGlyphString* FGlyphs;
};

}  // namespace

TPairWidths::TPairWidths(const PangoAnalysis& AAnalysis, const std::array<bool, Chars>& ACovered) {
  FAfterSlot.fill(NoSlot);
  hb_font_t* font = pango_font_get_hb_font(AAnalysis.font);
  hb_face_t* face = font ? hb_font_get_face(font) : nullptr;
  if (!face || hb_aat_layout_has_substitution(face) || hb_aat_layout_has_positioning(face) ||
      hb_aat_layout_has_tracking(face))
    return;
  TLookupEffects effects;
  if (!effects.Read(face)) return;
  TPairShaper shaper(AAnalysis);
  // Each character's glyph, and what shaping may make of it: the glyph its character maps to and
  // all single substitutions make of them.
  std::array<PangoGlyph, Chars> glyphs{};
  std::vector<std::unique_ptr<TGlyphSet>> reach(Chars);
  TGlyphSet reached;
  for (std::size_t c = 0; c < Chars; ++c) {
    if (!ACovered[c] || !shaper.Shape(std::string(1, static_cast<char>(First + c)))) continue;
    glyphs[c] = shaper.Glyph(0);
    FAlone[c] = shaper.Width(0);
    reach[c] = std::make_unique<TGlyphSet>();
    hb_set_add(reach[c]->Set, glyphs[c]);
    hb_codepoint_t nominal = 0;
    if (hb_font_get_nominal_glyph(font, First + c, &nominal)) hb_set_add(reach[c]->Set, nominal);
    effects.AddSubstitutes(reach[c]->Set);
    bool modelled = !Meet(reach[c]->Set, effects.Unmodelled());
    for (hb_codepoint_t g = HB_SET_VALUE_INVALID; modelled && hb_set_next(reach[c]->Set, &g);) {
      const hb_ot_layout_glyph_class_t kind = hb_ot_layout_get_glyph_class(face, g);
      modelled = kind == HB_OT_LAYOUT_GLYPH_CLASS_UNCLASSIFIED || kind == HB_OT_LAYOUT_GLYPH_CLASS_BASE_GLYPH;
    }
    FModelled[c] = modelled;
    if (modelled) hb_set_union(reached.Set, reach[c]->Set);
  }
  // The 'kern' table adds a pair's kerning to both glyphs' advances: the second's width depends on
  // the glyph before it too.
  TGlyphSet seconds;
  if (KernTableApplies(face, AAnalysis) && !KernPairsAfter(face, reached.Set, seconds.Set)) {
    FModelled.fill(false);
    return;
  }
  std::size_t slots = 0;
  for (std::size_t c = 0; c < Chars; ++c) {
    if (!FModelled[c] || !Meet(reach[c]->Set, seconds.Set)) continue;
    if (slots == MaxAfter) FModelled[c] = false;
    else FAfterSlot[c] = static_cast<std::uint8_t>(slots++);
  }
  // A pair or three shaped as other glyphs than their characters' own are not modelled.
  const auto shaped = [&](std::initializer_list<std::size_t> AChars) {
    std::string text;
    for (std::size_t c : AChars) text.push_back(static_cast<char>(First + c));
    if (!shaper.Shape(text)) return false;
    int i = 0;
    for (std::size_t c : AChars)
      if (shaper.Glyph(i++) != glyphs[c]) return false;
    return true;
  };
  const auto drop = [&](std::initializer_list<std::size_t> AChars) {
    for (std::size_t c : AChars) FModelled[c] = false;
  };
  FBefore.assign(Chars * Chars, 0);
  FAfter.assign(slots * Chars, 0);
  FBetween.assign(slots * Chars * Chars, 0);
  for (std::size_t a = 0; a < Chars; ++a) {
    for (std::size_t b = 0; b < Chars && FModelled[a]; ++b) {
      if (!FModelled[b]) continue;
      if (!shaped({a, b})) {
        drop({a, b});
        continue;
      }
      FBefore[a * Chars + b] = shaper.Width(0);
      if (FAfterSlot[b] != NoSlot) FAfter[FAfterSlot[b] * Chars + a] = shaper.Width(1);
    }
  }
  for (std::size_t b = 0; b < Chars; ++b) {
    if (FAfterSlot[b] == NoSlot) continue;
    for (std::size_t a = 0; a < Chars && FModelled[b]; ++a) {
      for (std::size_t c = 0; c < Chars && FModelled[a] && FModelled[b]; ++c) {
        if (!FModelled[c]) continue;
        if (!shaped({a, b, c})) {
          drop({a, b, c});
          continue;
        }
        FBetween[(FAfterSlot[b] * Chars + a) * Chars + c] = shaper.Width(1);
      }
    }
  }
}

bool TPairWidths::Width(StringView AText, std::int64_t& AUnits) const {
  if (AText.empty()) return false;
  for (const Char c : AText)
    if (!Modelled(c)) return false;
  std::int64_t units = 0;
  for (std::size_t i = 0; i < AText.size(); ++i) units += WidthAt(AText, i);
  AUnits = units;
  return true;
}

std::size_t TPairWidths::Below(StringView AText, std::int64_t AUnits) const {
  std::int64_t units = 0;
  for (std::size_t i = 0; i < AText.size(); ++i) {
    units += WidthAt(AText, i);
    if (units >= AUnits) return i;
  }
  return AText.size();
}

}  // namespace gdi
