#include "lib/grid/core/NeoGridGlyphs.h"

#include <mutex>
#include <vector>

#include "platform/rtl/Streams.h"
#include "platform/ui/Graphics.h"

namespace {

// What each glyph shows: a short sign in dark blue on white.
constexpr std::array<const Char*, 9> GlyphTexts = {u"a*", u"*a", u"*a*", u"!a", u"=", u"\u2260", u">", u"<", u"\u00D7"};

// A 16 x 16 glyph on white (its corners stay white: the transparent colour) as bitmap bytes.
template <class TPaint> std::vector<Byte> GlyphBytes(TPaint Paint) {
  TBitmap bmp;
  bmp.SetPixelFormat(pf24bit);
  bmp.SetSize(16, 16);
  TCanvas* c = bmp.GetCanvas();
  c->GetBrush()->SetColor(clWhite);
  c->FillRect(TRect{0, 0, 16, 16});
  Paint(c);
  TMemoryStream stream;
  bmp.SaveToStream(&stream);
  const auto* data = static_cast<const Byte*>(stream.GetMemory());
  return std::vector<Byte>(data, data + stream.GetSize());
}

std::vector<Byte> DrawGlyph(const Char* Text) {
  return GlyphBytes([Text](TCanvas* c) {
    c->GetFont()->SetName(u"DejaVu Sans");
    c->GetFont()->SetHeight(-10);
    c->GetFont()->SetStyle(TFontStyles{fsBold});
    c->GetFont()->SetColor(0x8B3A1E);
    c->GetBrush()->SetStyle(bsClear);
    TSize size = c->TextExtent(Text);
    c->TextOut((16 - size.cx) / 2, (16 - size.cy) / 2, Text);
  });
}

// The filter drop-down's funnel: a dark grey funnel with its spout.
std::vector<Byte> DrawFilterGlyph() {
  return GlyphBytes([](TCanvas* c) {
    c->GetPen()->SetColor(NeoGridFilterGlyphColor);
    c->GetBrush()->SetColor(NeoGridFilterGlyphColor);
    c->Polygon({{2, 3}, {13, 3}, {9, 8}, {6, 8}});
    c->FillRect(TRect{7, 8, 9, 14});
  });
}

// The close glyph of the design-time panel: a dark cross.
std::vector<Byte> DrawCloseGlyph() {
  return GlyphBytes([](TCanvas* c) {
    c->GetPen()->SetColor(0x404040);
    c->GetPen()->SetWidth(2);
    c->MoveTo(4, 4);
    c->LineTo(12, 12);
    c->MoveTo(11, 4);
    c->LineTo(3, 12);
  });
}

// The flat check box: a dark frame on white, a tick when checked.
std::vector<Byte> DrawMetroCheck(bool Checked) {
  return GlyphBytes([Checked](TCanvas* c) {
    c->GetPen()->SetColor(0x505050);
    c->GetBrush()->SetStyle(bsClear);
    c->Rectangle(TRect{1, 1, 15, 15});
    if (!Checked) return;
    c->GetPen()->SetWidth(2);
    c->Polyline({{4, 8}, {7, 11}, {12, 5}});
  });
}

// The flat radio button: a dark ring on white, a filled dot when on.
std::vector<Byte> DrawMetroRadio(bool On) {
  return GlyphBytes([On](TCanvas* c) {
    c->GetPen()->SetColor(0x505050);
    c->GetBrush()->SetStyle(bsClear);
    c->Ellipse(TRect{1, 1, 15, 15});
    if (!On) return;
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(0x505050);
    c->Ellipse(TRect{5, 5, 11, 11});
  });
}

}  // namespace

void RegisterNeoGridGlyphResources() {
  static std::once_flag once;
  static std::array<std::vector<Byte>, 9> bytes;   // the resource table keeps pointers into these
  std::call_once(once, [] {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      bytes[i] = DrawGlyph(GlyphTexts[i]);
      RegisterResource(NeoGridFilterGlyphs[i], RT_BITMAP, bytes[i]);
    }
    static const std::vector<Byte> funnel = DrawFilterGlyph();
    RegisterResource(u"NSGFILT", RT_BITMAP, funnel);
    static const std::vector<Byte> close = DrawCloseGlyph();
    RegisterResource(u"NSGCLOSE", RT_BITMAP, close);
  });
}

void RegisterNeoGridMetroGlyphResources() {
  static std::once_flag once;
  std::call_once(once, [] {
    static const std::vector<Byte> checkOn = DrawMetroCheck(true), checkOff = DrawMetroCheck(false),
                                   radioOn = DrawMetroRadio(true), radioOff = DrawMetroRadio(false);
    RegisterResource(u"metrocheckon", RT_BITMAP, checkOn);
    RegisterResource(u"metrocheckoff", RT_BITMAP, checkOff);
    RegisterResource(u"metroradioon", RT_BITMAP, radioOn);
    RegisterResource(u"metroradiooff", RT_BITMAP, radioOff);
  });
}
