/*
 * Draws four small node bitmaps in code and hands them to the program's resource table. A shared
 * template fills a square with the mask colour, runs one glyph's drawing over it and returns the
 * bitmap's saved stream as bytes. The leaf and box functions supply the drawings, and the
 * registration runs each for its two states, once per process.
 */
#include "lib/grid/cells/NeoGridNodeGlyphs.h"

#include <mutex>
#include <vector>

#include "platform/rtl/Streams.h"

namespace {

template <class TPaint> std::vector<Byte> GlyphBytes(Integer Side, TPaint Paint) {
  TBitmap bmp;
  bmp.SetPixelFormat(pf24bit);
  bmp.SetSize(Side, Side);
  TCanvas* c = bmp.GetCanvas();
  c->GetBrush()->SetStyle(bsSolid);
  c->GetBrush()->SetColor(NeoGridNodeGlyphMask);
  c->FillRect(TRect{0, 0, Side, Side});
  Paint(c);
  // The bytes are copied out below because the stream's memory goes when the function returns.
  TMemoryStream stream;
  bmp.SaveToStream(&stream);
  const auto* data = static_cast<const Byte*>(stream.GetMemory());
  return std::vector<Byte>(data, data + stream.GetSize());
}

// A leaf: a green blade, folded (closed) or spread (open).
std::vector<Byte> LeafGlyph(bool Open) {
  return GlyphBytes(12, [Open](TCanvas* c) {
    c->GetPen()->SetColor(TColor(0x1E6B2A));
    c->GetBrush()->SetColor(TColor(0x3FB85A));
    if (Open)
      c->Polygon({{1, 10}, {3, 4}, {9, 1}, {10, 7}, {4, 10}});
    else
      c->Polygon({{2, 10}, {5, 3}, {8, 1}, {7, 7}});
    c->MoveTo(1, 10);
    c->LineTo(Open ? 8 : 7, Open ? 3 : 3);
  });
}

// The XP box: a framed square on a light face with a minus, and a plus when contracted.
std::vector<Byte> XPGlyph(bool Contracted) {
  return GlyphBytes(10, [Contracted](TCanvas* c) {
    c->GetPen()->SetColor(NeoGridNodeGlyphFrame);
    c->GetBrush()->SetColor(TColor(0xF7F4F0));
    // Covers x 0 to 8 and y 1 to 9, so the top row and right column stay in the mask colour.
    c->Rectangle(TRect{0, 1, 9, 10});
    c->GetPen()->SetColor(clBlack);
    c->MoveTo(2, 5);
    // LineTo leaves out its end point: the minus covers x 2 to 6, the plus's upright y 3 to 7,
    // both centred on (4, 5).
    c->LineTo(7, 5);
    if (!Contracted) return;
    c->MoveTo(4, 3);
    c->LineTo(4, 8);
  });
}

}  // namespace

void RegisterNeoGridNodeGlyphResources() {
  static std::once_flag once;
  std::call_once(once, [] {
    // The resource table keeps pointers into these.
    static const std::vector<Byte> leafOpen = LeafGlyph(true), leafClose = LeafGlyph(false),
                                   xpOpen = XPGlyph(false), xpClose = XPGlyph(true);
    RegisterResource(u"NSGLEAFOPEN", RT_BITMAP, leafOpen);
    RegisterResource(u"NSGLEAFCLOSE", RT_BITMAP, leafClose);
    RegisterResource(u"XPNODEO", RT_BITMAP, xpOpen);
    RegisterResource(u"XPNODEC", RT_BITMAP, xpClose);
  });
}
