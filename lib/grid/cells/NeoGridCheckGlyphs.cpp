/*
 * Draws the grid's check box and radio button glyphs in code and registers them as bitmap
 * resources, so no image files are needed. RegisterNeoGridCheckGlyphResources walks the glyph
 * names once and picks colors from Palette; CheckGlyph and RadioGlyph pass their drawing steps to
 * GlyphBytes, which returns the finished bitmap as bytes.
 */
#include "lib/grid/cells/NeoGridCheckGlyphs.h"

#include <mutex>
#include <vector>

#include "platform/rtl/Streams.h"

namespace {

// The colours of one look and state: frame, inside, mark.
struct TGlyphColors {
  TColor Frame;
  TColor Face;
  TColor Mark;
};

// Indexed like the glyph lists: Neo enabled, Neo disabled, WinXP enabled, WinXP disabled.
constexpr TGlyphColors Palette[4] = {
    {TColor(0xB5752F), TColor(0xFFFFFF), TColor(0x3A2A1A)},
    {TColor(0xB4B4B4), TColor(0xF0F0F0), TColor(0x9A9A9A)},
    {TColor(0x80511C), TColor(0xF4F4F4), TColor(0x21A121)},
    {TColor(0xB9C2C6), TColor(0xFFFFFF), TColor(0xB0B8BC)},
};

template <class TPaint> std::vector<Byte> GlyphBytes(const TGlyphColors& Colors, TPaint Paint) {
  TBitmap bmp;
  bmp.SetPixelFormat(pf24bit);
  bmp.SetSize(16, 16);
  TCanvas* c = bmp.GetCanvas();
  c->GetBrush()->SetStyle(bsSolid);
  // The whole square starts in the mask color, so whatever the shape leaves uncovered can be told
  // from the glyph.
  c->GetBrush()->SetColor(NeoGridCheckGlyphMask);
  c->FillRect(TRect{0, 0, 16, 16});
  c->GetPen()->SetColor(Colors.Frame);
  c->GetBrush()->SetColor(Colors.Face);
  Paint(c);
  TMemoryStream stream;
  bmp.SaveToStream(&stream);
  const auto* data = static_cast<const Byte*>(stream.GetMemory());
  // Copied out, because the stream's memory ends with this function.
  return std::vector<Byte>(data, data + stream.GetSize());
}

std::vector<Byte> CheckGlyph(const TGlyphColors& Colors, bool On) {
  return GlyphBytes(Colors, [&](TCanvas* c) {
    c->Rectangle(TRect{1, 1, 14, 14});
    if (!On) return;
    c->GetPen()->SetColor(Colors.Mark);
    c->GetPen()->SetWidth(2);
    c->Polyline({{4, 7}, {6, 10}, {11, 4}});
  });
}

std::vector<Byte> RadioGlyph(const TGlyphColors& Colors, bool On) {
  return GlyphBytes(Colors, [&](TCanvas* c) {
    c->Ellipse(TRect{1, 1, 14, 14});
    if (!On) return;
    c->GetPen()->SetColor(Colors.Mark);
    // The brush changes along with the pen, so the dot is filled with the mark color and not with
    // the face color.
    c->GetBrush()->SetColor(Colors.Mark);
    c->Ellipse(TRect{5, 5, 10, 10});
  });
}

}  // namespace

void RegisterNeoGridCheckGlyphResources() {
  static std::once_flag once;
  static std::array<std::vector<Byte>, 16> bytes;   // the resource table keeps pointers into these
  std::call_once(once, [] {
    for (std::size_t i = 0; i < NeoGridCheckGlyphs.size(); ++i) {
      // Names come in pairs, on before off, for each palette entry: i = 5 gives Palette[2] and the
      // off state, with the radio glyph in slot 13.
      const TGlyphColors& colors = Palette[i / 2];
      const bool on = i % 2 == 0;
      bytes[i] = CheckGlyph(colors, on);
      RegisterResource(NeoGridCheckGlyphs[i], RT_BITMAP, bytes[i]);
      bytes[8 + i] = RadioGlyph(colors, on);
      RegisterResource(NeoGridRadioGlyphs[i], RT_BITMAP, bytes[8 + i]);
    }
  });
}
