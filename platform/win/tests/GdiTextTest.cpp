// Fonts, metrics, TextOut and DrawText's flags.
#include "platform/rtl/Math.h"
#include "platform/win/GdiInternal.h"
#include "platform/win/GdiMirror.h"
#include "platform/win/GdiTextWidths.h"
#include "platform/win/tests/GdiTestUtil.h"

#include <algorithm>
#include <climits>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace {

HFONT MakeFont(int AHeight, const char16_t* AFace = u"Tahoma", int AWeight = FW_NORMAL, int AEscapement = 0) {
  LOGFONTW lf;
  lf.lfHeight = AHeight;
  lf.lfWeight = AWeight;
  lf.lfEscapement = lf.lfOrientation = AEscapement;
  for (int i = 0; AFace[i]; ++i) lf.lfFaceName[i] = AFace[i];
  return CreateFontIndirect(&lf);
}

SIZE Extent(HDC DC, const String& S) {
  SIZE sz;
  GetTextExtentPoint32(DC, S.c_str(), static_cast<int>(S.size()), &sz);
  return sz;
}

int Draw(HDC DC, const String& S, RECT R, UINT AFormat) {
  return DrawText(DC, S.c_str(), static_cast<int>(S.size()), &R, AFormat);
}

RECT Calc(HDC DC, const String& S, RECT R, UINT AFormat, int* AHeight = nullptr) {
  int h = DrawText(DC, S.c_str(), static_cast<int>(S.size()), &R, AFormat | DT_CALCRECT);
  if (AHeight) *AHeight = h;
  return R;
}

}  // namespace

TEST(GdiText, FontHeightSemanticsAndMetrics) {
  TGdiCanvas c;
  for (int h : {-11, -13, -20, -32}) {
    TOwnedObjectScope f(c.DC, MakeFont(h));
    TEXTMETRICW tm;
    ASSERT_TRUE(GetTextMetrics(c.DC, &tm));
    EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, -h, 1) << h;   // negative: the character height
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_GT(tm.tmAveCharWidth, 0);
    EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
    EXPECT_EQ(Extent(c.DC, u"Hg").cy, tm.tmHeight);
  }
  for (int h : {13, 20, 32}) {
    TOwnedObjectScope f(c.DC, MakeFont(h));
    TEXTMETRICW tm;
    GetTextMetrics(c.DC, &tm);
    EXPECT_NEAR(tm.tmHeight, h, 1) << h;   // positive: the cell height
  }
  // bold is wider
  TOwnedObjectScope normal(c.DC, MakeFont(-20));
  int w = Extent(c.DC, u"Weight").cx;
  TOwnedObjectScope bold(c.DC, MakeFont(-20, u"Tahoma", FW_BOLD));
  EXPECT_GT(Extent(c.DC, u"Weight").cx, w);
}

TEST(GdiText, LogFontRoundTripsAndFacesAreSubstituted) {
  HFONT f = MakeFont(-17, u"Segoe UI", FW_SEMIBOLD, 450);
  LOGFONTW w;
  EXPECT_EQ(GetObject(f, sizeof(w), &w), 92);
  EXPECT_EQ(w.lfHeight, -17);
  EXPECT_EQ(w.lfWeight, FW_SEMIBOLD);
  EXPECT_EQ(w.lfEscapement, 450);
  EXPECT_EQ(String(w.lfFaceName), u"Segoe UI");
  LOGFONTA a;
  EXPECT_EQ(GetObject(f, sizeof(a), &a), 60);
  EXPECT_STREQ(a.lfFaceName, "Segoe UI");
  EXPECT_EQ(GetObject(f, 0, nullptr), 92);
  DeleteObject(f);

  EXPECT_TRUE(GdiFontFamilyExists(u"DejaVu Sans"));
  EXPECT_FALSE(GdiFontFamilyExists(u"Tahoma"));
  for (const char16_t* face : {u"Tahoma", u"Segoe UI", u"MS Sans Serif", u"Arial", u"Courier New", u"Times New Roman"})
    EXPECT_TRUE(GdiFontFamilyExists(GdiResolveFontFamily(face))) << UTF8Encode(face);
  EXPECT_EQ(GdiResolveFontFamily(u"Courier New"), u"Liberation Mono");
  int count = 0;
  EnumFontFamilies(nullptr, nullptr, [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM n) {
    ++*reinterpret_cast<int*>(n);
    return 1;
  }, reinterpret_cast<LPARAM>(&count));
  EXPECT_GT(count, 2);
}

// Every face resolves through the platform's table, never through what else the machine has: a face
// with one of like metrics to it, any other face the program names to the common fallback.
TEST(GdiText, FacesResolveThroughThePlatformsTable) {
  const std::pair<const char16_t*, const char16_t*> faces[] = {
      {u"Tahoma", u"Liberation Sans"},         {u"Arial", u"Liberation Sans"},
      {u"MS Sans Serif", u"Liberation Sans"},  {u"Segoe UI", u"Liberation Sans"},
      {u"Times New Roman", u"Liberation Serif"}, {u"Courier New", u"Liberation Mono"},
      {u"Verdana", u"DejaVu Sans"},            {u"Century", u"DejaVu Sans"},
      {u"Comic Sans MS", u"DejaVu Sans"},      {u"Zelk No Such Family", u"DejaVu Sans"},
      {u"serif", u"DejaVu Serif"},             {u"Monospace", u"DejaVu Sans Mono"},
      {u"DejaVu Serif", u"DejaVu Serif"},      {u"Segoe UI Emoji", u"Noto Color Emoji"},
  };
  for (const auto& [face, family] : faces) EXPECT_EQ(GdiResolveFontFamily(face), family) << UTF8Encode(face);
  EXPECT_EQ(GdiFontSubstitute(u"Arial"), std::optional<String>(u"Liberation Sans"));
  EXPECT_EQ(GdiFontSubstitute(u"Century"), std::optional<String>(String()));
  EXPECT_EQ(GdiFontSubstitute(u"DejaVu Sans"), std::nullopt);
}

// The test programs see the fonts of the project's font packages and no others (fontconfig's own
// generic names aside), so that their pictures are the same on every machine.
TEST(GdiText, TestProgramsSeeOnlyThePackagedFonts) {
  std::vector<String> families;
  EnumFontFamilies(nullptr, nullptr, [](const LOGFONTW* AFont, const TEXTMETRICW*, DWORD, LPARAM AList) {
    reinterpret_cast<std::vector<String>*>(AList)->push_back(AFont->lfFaceName);
    return 1;
  }, reinterpret_cast<LPARAM>(&families));
  EXPECT_GT(families.size(), 5u);
  for (const String& family : families) {
    const bool packaged = family.starts_with(u"DejaVu ") || family.starts_with(u"Liberation ") ||
                          family == u"Noto Color Emoji" ||
                          (family.starts_with(u"Noto S") && family.find(u" CJK ") != String::npos);
    const bool generic = family == u"Sans" || family == u"Serif" || family == u"Monospace" || family == u"System-ui";
    EXPECT_TRUE(packaged || generic) << UTF8Encode(family);
  }
}

// A part painted left to right and turned over (a right-to-left layout): its lines and shapes land
// mirrored, its text, drawn turned over on its own DC, reads as text drawn plainly at the mirrored
// place; SaveDC keeps the setting.
TEST(GdiText, TurnedOverTextReadsRightOnceMirrored) {
  constexpr int W = 160, H = 40;
  TGdiCanvas plain(W, H), layer(W, H), shown(W, H);
  for (HDC dc : {plain.DC, layer.DC}) SetBkMode(dc, TRANSPARENT);
  TOwnedObjectScope f1(plain.DC, MakeFont(-18)), f2(layer.DC, MakeFont(-18));
  const SIZE sz = Extent(plain.DC, u"Ready 42");
  EXPECT_FALSE(GetTextTurnedOver(layer.DC));
  EXPECT_FALSE(SetTextTurnedOver(layer.DC, TRUE));
  EXPECT_TRUE(GetTextTurnedOver(layer.DC));
  // On the layer: text at its left-to-right place, a bar at the left edge.
  TextOut(layer.DC, 10, 8, u"Ready 42", 8);
  RECT bar{0, 0, 6, H};
  FillRect(layer.DC, &bar, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ASSERT_TRUE(MirrorBlt(shown.DC, 0, 0, W, H, layer.DC, 0, 0));
  // Plainly: the text at the mirrored place, the bar at the right edge.
  TextOut(plain.DC, W - 10 - sz.cx, 8, u"Ready 42", 8);
  RECT right{W - 6, 0, W, H};
  FillRect(plain.DC, &right, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  shown.Save("turned-text-shown.png");
  plain.Save("turned-text-plain.png");
  // The glyphs may be smoothed a shade apart (the plain text takes the glyph cache's road): the
  // same ink, and the same dark pixels but a few at their edges.
  const RECT a = shown.Ink(), b = plain.Ink();
  EXPECT_EQ(a.top, b.top);
  EXPECT_EQ(a.bottom, b.bottom);
  EXPECT_NEAR(a.left, b.left, 1);
  EXPECT_EQ(a.right, b.right);
  int dark = 0, differ = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W - 6; ++x) {
      dark += plain.Dark(x, y);
      differ += plain.Dark(x, y) != shown.Dark(x, y);
    }
  EXPECT_GT(dark, 40);
  EXPECT_LE(differ * 10, dark) << "text turned over twice reads as it is";

  // Kept and given back by SaveDC and RestoreDC.
  const int saved = SaveDC(layer.DC);
  EXPECT_TRUE(SetTextTurnedOver(layer.DC, FALSE));
  RestoreDC(layer.DC, saved);
  EXPECT_TRUE(GetTextTurnedOver(layer.DC));
  EXPECT_FALSE(MirrorBlt(shown.DC, 0, 0, 0, H, layer.DC, 0, 0));
}

TEST(GdiText, TextOutAlignmentAndBackground) {
  TGdiCanvas c(300, 100);
  TOwnedObjectScope f(c.DC, MakeFont(-20));
  TEXTMETRICW tm;
  GetTextMetrics(c.DC, &tm);
  SIZE sz = Extent(c.DC, u"Hello");
  SetBkMode(c.DC, TRANSPARENT);
  TextOut(c.DC, 50, 20, u"Hello", 5);
  RECT ink = c.Ink();
  EXPECT_GE(ink.left, 50);
  EXPECT_LE(ink.right, 50 + sz.cx + 1);
  EXPECT_GE(ink.top, 20);
  EXPECT_LE(ink.bottom, 20 + tm.tmAscent + 1);   // no descenders in "Hello"

  c.Surface.Clear(0xFFFFFFFF);
  SetTextAlign(c.DC, TA_RIGHT | TA_BASELINE);
  TextOut(c.DC, 250, 60, u"Hello", 5);
  ink = c.Ink();
  EXPECT_LE(ink.right, 251);
  EXPECT_GE(ink.left, 250 - sz.cx - 1);
  EXPECT_LE(ink.bottom, 61);
  EXPECT_GE(ink.top, 60 - tm.tmAscent);

  // opaque text fills its cell with the background colour
  c.Surface.Clear(0xFFFFFFFF);
  SetTextAlign(c.DC, TA_LEFT | TA_TOP | TA_UPDATECP);
  SetBkMode(c.DC, OPAQUE);
  SetBkColor(c.DC, RGB(0, 0, 255));
  MoveToEx(c.DC, 10, 10, nullptr);
  TextOut(c.DC, 0, 0, u"ab", 2);
  EXPECT_EQ(c.At(10, 10), RGB(0, 0, 255));
  EXPECT_EQ(c.At(10, 10 + tm.tmHeight - 1), RGB(0, 0, 255));
  POINT cp;
  GetCurrentPositionEx(c.DC, &cp);
  EXPECT_EQ(cp.x, 10 + Extent(c.DC, u"ab").cx);

  // ExtTextOut with ETO_OPAQUE fills the rectangle even without text
  RECT r{100, 50, 140, 70};
  SetBkColor(c.DC, RGB(255, 0, 0));
  ExtTextOut(c.DC, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
  EXPECT_EQ(c.At(139, 69), RGB(255, 0, 0));
  EXPECT_EQ(c.At(140, 69), RGB(255, 255, 255));
}

TEST(GdiText, EscapementTurnsTextCounterClockwise) {
  TGdiCanvas c(200, 200);
  SetBkMode(c.DC, TRANSPARENT);
  TOwnedObjectScope f(c.DC, MakeFont(-20, u"Arial", FW_NORMAL, 900));
  TextOut(c.DC, 100, 150, u"Upward text", 11);
  RECT ink = c.Ink();
  EXPECT_GT(ink.bottom - ink.top, 2 * (ink.right - ink.left));
  EXPECT_LE(ink.bottom, 151);   // it runs up from the start point
  EXPECT_GE(ink.left, 99);      // the glyph tops face left
}

// Only a height of 0 asks for the default size: a font of 0.1 mm on a 96 dpi canvas in 0.1 mm
// (0.38 device pixels) is the smallest font there is, and a little larger one is no smaller.
TEST(GdiText, TinyHeightsGiveTinyFontsAndOnlyZeroTheDefault) {
  TGdiCanvas c(200, 80);
  SetMapMode(c.DC, MM_LOMETRIC);
  auto extentOf = [&](int AHeight) {
    TOwnedObjectScope f(c.DC, MakeFont(AHeight, u"DejaVu Sans"));
    return Extent(c.DC, u"Hg");
  };
  const SIZE standard = extentOf(0);
  const SIZE tenth = extentOf(-1), half = extentOf(-5), mm = extentOf(-10);
  EXPECT_GT(standard.cy, 30);   // 16 pixels and more: 0.1 mm per unit
  EXPECT_LT(tenth.cy * 4, standard.cy);
  EXPECT_LT(tenth.cx * 4, standard.cx);
  EXPECT_LE(tenth.cx, half.cx);
  EXPECT_LE(half.cx, mm.cx);
  EXPECT_LT(mm.cy, standard.cy);
}

TEST(GdiText, LoMetricTextStaysUpright) {
  // at 254 dpi a tenth of a millimetre is a pixel: the same text at the mirrored position
  TGdiCanvas a(200, 80), b(200, 80);
  SetDCResolution(b.DC, 254, 254);
  SetMapMode(b.DC, MM_LOMETRIC);
  for (TGdiCanvas* c : {&a, &b}) SetBkMode(c->DC, TRANSPARENT);
  TOwnedObjectScope fa(a.DC, MakeFont(-30)), fb(b.DC, MakeFont(-30));
  TextOut(a.DC, 10, 20, u"Tg", 2);
  TextOut(b.DC, 10, -20, u"Tg", 2);
  EXPECT_NE(a.Ink(), RECT{});
  EXPECT_EQ(a.Snapshot(), b.Snapshot());
  RECT r{10, -20, 190, -70};
  int h = DrawText(b.DC, u"Tg", 2, &r, DT_CALCRECT);
  TEXTMETRICW tm;
  GetTextMetrics(b.DC, &tm);
  EXPECT_EQ(h, tm.tmHeight);
  EXPECT_EQ(r.bottom, -20 - tm.tmHeight);
}

TEST(GdiText, DrawTextCalcRectMatchesPainting) {
  TGdiCanvas c(400, 200);
  TOwnedObjectScope f(c.DC, MakeFont(-13));
  TEXTMETRICW tm;
  GetTextMetrics(c.DC, &tm);
  const String text = u"The quick brown fox jumps";
  int h = 0;
  RECT calc = Calc(c.DC, text, RECT{10, 10, 400, 200}, DT_SINGLELINE, &h);
  EXPECT_EQ(h, tm.tmHeight);
  EXPECT_EQ(calc, (RECT{10, 10, 10 + Extent(c.DC, text).cx, 10 + tm.tmHeight}));
  EXPECT_EQ(c.Ink(), RECT{});   // measuring paints nothing
  // painted into the measured rectangle, the text needs no ellipsis
  Draw(c.DC, text, calc, DT_SINGLELINE);
  auto plain = c.Snapshot();
  c.Surface.Clear(0xFFFFFFFF);
  Draw(c.DC, text, calc, DT_SINGLELINE | DT_END_ELLIPSIS);
  EXPECT_EQ(c.Snapshot(), plain);
  // same for word-wrapped text
  RECT wrapped = Calc(c.DC, text, RECT{10, 10, 90, 200}, DT_WORDBREAK, &h);
  EXPECT_LE(wrapped.right, 90);
  EXPECT_EQ(h % tm.tmHeight, 0);
  EXPECT_GE(h / tm.tmHeight, 2);
  c.Surface.Clear(0xFFFFFFFF);
  Draw(c.DC, text, wrapped, DT_WORDBREAK);
  auto wrappedPlain = c.Snapshot();
  c.Surface.Clear(0xFFFFFFFF);
  Draw(c.DC, text, wrapped, DT_WORDBREAK | DT_END_ELLIPSIS | DT_EDITCONTROL);
  EXPECT_EQ(c.Snapshot(), wrappedPlain);
  // the painted ink stays inside the measured rectangle
  RECT ink = c.Ink();
  EXPECT_GE(ink.left, wrapped.left);
  EXPECT_LE(ink.right, wrapped.right);
  EXPECT_LE(ink.bottom, wrapped.bottom);
}

TEST(GdiText, ManyDifferentLinesInOneCallPaintLikeOneByOne) {
  // more distinct lines than recently shaped texts are kept for: each must still show its own text
  const int count = 600, rowHeight = 20;
  TGdiCanvas one(120, count * rowHeight), each(120, count * rowHeight);
  TOwnedObjectScope a(one.DC, MakeFont(-11)), b(each.DC, MakeFont(-11));
  TEXTMETRICW tm;
  GetTextMetrics(one.DC, &tm);
  ASSERT_LE(tm.tmHeight, rowHeight);
  std::vector<String> lines;
  String all;
  for (int i = 0; i < count; ++i) {
    lines.push_back(u"Line " + UTF8ToString(std::to_string(i * 7919 % 100003)));
    all += lines.back() + u"\r\n";
  }
  // the texts are new when the whole block is drawn
  Draw(one.DC, all, RECT{0, 0, 120, count * rowHeight}, DT_NOPREFIX);
  for (int i = 0; i < count; ++i)
    Draw(each.DC, lines[static_cast<std::size_t>(i)], RECT{0, i * tm.tmHeight, 120, (i + 1) * tm.tmHeight}, DT_NOPREFIX);
  EXPECT_NE(each.Ink(), RECT{});
  EXPECT_TRUE(one.Snapshot() == each.Snapshot());
}

TEST(GdiText, DrawTextBreaksEllipsesAndPrefixes) {
  TGdiCanvas c(400, 200);
  TOwnedObjectScope f(c.DC, MakeFont(-13));
  TEXTMETRICW tm;
  GetTextMetrics(c.DC, &tm);
  int h = 0;
  // word breaks: equal words, two to a line
  int two = Extent(c.DC, u"aaa bbb").cx;
  Calc(c.DC, u"aaa bbb ccc ddd eee", RECT{0, 0, two, 0}, DT_WORDBREAK, &h);
  EXPECT_EQ(h, 3 * tm.tmHeight);
  Calc(c.DC, u"aaa\r\nbbb\nccc", RECT{0, 0, 300, 0}, 0, &h);
  EXPECT_EQ(h, 3 * tm.tmHeight);
  Calc(c.DC, u"aaa\r\nbbb\nccc", RECT{0, 0, 300, 0}, DT_SINGLELINE, &h);
  EXPECT_EQ(h, tm.tmHeight);
  // a word longer than the line: it overflows, unless an edit control breaks it
  RECT wide = Calc(c.DC, u"Incomprehensibilities", RECT{0, 0, 40, 0}, DT_WORDBREAK, &h);
  EXPECT_GT(wide.right, 40);
  EXPECT_EQ(h, tm.tmHeight);
  RECT broken = Calc(c.DC, u"Incomprehensibilities", RECT{0, 0, 40, 0}, DT_WORDBREAK | DT_EDITCONTROL, &h);
  EXPECT_LE(broken.right, 40);
  EXPECT_GT(h, tm.tmHeight);

  // prefixes: "&&" shows "&", "&x" shows x underlined, NOPREFIX keeps them
  EXPECT_EQ(Calc(c.DC, u"a&&b", RECT{}, DT_SINGLELINE).right, Extent(c.DC, u"a&b").cx);
  EXPECT_EQ(Calc(c.DC, u"a&&b", RECT{}, DT_SINGLELINE | DT_NOPREFIX).right, Extent(c.DC, u"a&&b").cx);
  EXPECT_EQ(Calc(c.DC, u"&File", RECT{}, DT_SINGLELINE).right, Extent(c.DC, u"File").cx);
  RECT cell{10, 10, 200, 40};
  Draw(c.DC, u"&File", cell, DT_SINGLELINE);
  auto underlined = c.Snapshot();
  c.Surface.Clear(0xFFFFFFFF);
  Draw(c.DC, u"&File", cell, DT_SINGLELINE | DT_HIDEPREFIX);
  auto hidden = c.Snapshot();
  c.Surface.Clear(0xFFFFFFFF);
  Draw(c.DC, u"File", cell, DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_EQ(c.Snapshot(), hidden);
  EXPECT_NE(underlined, hidden);
  // the underline lies under the first letter, below the baseline
  int below = 10 + tm.tmAscent + 1;
  bool under = false;
  for (int y = below; y < 10 + tm.tmHeight + 1; ++y)
    for (int x = 10; x < 10 + Extent(c.DC, u"F").cx; ++x) under = under || underlined[y * 400 + x] != 0xFFFFFFFFu;
  EXPECT_TRUE(under);
  c.Surface.Clear(0xFFFFFFFF);
  Draw(c.DC, u"&File", cell, DT_SINGLELINE | DT_PREFIXONLY);
  RECT ink = c.Ink();
  EXPECT_GE(ink.top, below - 1);   // only the underline

  // END_ELLIPSIS shortens what does not fit; MODIFYSTRING hands the shown text back
  c.Surface.Clear(0xFFFFFFFF);
  String longText = u"A rather long caption that cannot fit";
  RECT narrow{0, 0, Extent(c.DC, u"A rather long").cx, 20};
  Draw(c.DC, longText, narrow, DT_SINGLELINE | DT_END_ELLIPSIS);
  EXPECT_LE(c.Ink().right, narrow.right);
  std::vector<Char> buf(longText.begin(), longText.end());
  buf.resize(buf.size() + 5, 0);
  DrawTextEx(c.DC, buf.data(), static_cast<int>(longText.size()), &narrow,
             DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING, nullptr);
  String shown(buf.data());
  EXPECT_LT(shown.size(), longText.size());
  EXPECT_EQ(shown.substr(shown.size() - 3), u"...");
  EXPECT_EQ(longText.rfind(shown.substr(0, shown.size() - 3), 0), 0u);
  EXPECT_LE(Extent(c.DC, shown).cx, narrow.right);
  // path ellipsis keeps the file name
  String path = u"C:\\Program Files\\Some Vendor\\Some Product\\file.txt";
  buf.assign(path.begin(), path.end());
  buf.resize(buf.size() + 5, 0);
  RECT pathRect{0, 0, Extent(c.DC, u"C:\\Program...\\file.txt").cx + 2, 20};
  DrawTextEx(c.DC, buf.data(), static_cast<int>(path.size()), &pathRect,
             DT_SINGLELINE | DT_PATH_ELLIPSIS | DT_MODIFYSTRING, nullptr);
  shown = String(buf.data());
  EXPECT_NE(shown.find(u"...\\file.txt"), String::npos) << UTF8Encode(shown);
  EXPECT_EQ(shown.rfind(u"C:\\", 0), 0u);
}

TEST(GdiText, DrawTextVerticalPlacementAndAlignment) {
  TGdiCanvas c(300, 120);
  TOwnedObjectScope f(c.DC, MakeFont(-13));
  TEXTMETRICW tm;
  GetTextMetrics(c.DC, &tm);
  RECT r{0, 0, 300, 100};
  // VCENTER and BOTTOM act only with SINGLELINE
  EXPECT_EQ(Draw(c.DC, u"Text", r, DT_VCENTER), tm.tmHeight);
  EXPECT_LT(c.Ink().bottom, tm.tmHeight + 1);
  c.Surface.Clear(0xFFFFFFFF);
  int centre = (100 - tm.tmHeight) / 2;
  EXPECT_EQ(Draw(c.DC, u"Text", r, DT_VCENTER | DT_SINGLELINE), centre + tm.tmHeight);
  EXPECT_GE(c.Ink().top, centre);
  c.Surface.Clear(0xFFFFFFFF);
  EXPECT_EQ(Draw(c.DC, u"Text", r, DT_BOTTOM | DT_SINGLELINE), 100);
  EXPECT_GE(c.Ink().top, 100 - tm.tmHeight);
  // horizontal alignment
  int w = Extent(c.DC, u"Text").cx;
  c.Surface.Clear(0xFFFFFFFF);
  Draw(c.DC, u"Text", r, DT_RIGHT | DT_SINGLELINE);
  EXPECT_LE(c.Ink().right, 300);
  EXPECT_GE(c.Ink().left, 300 - w);
  c.Surface.Clear(0xFFFFFFFF);
  Draw(c.DC, u"Text", r, DT_CENTER | DT_SINGLELINE);
  EXPECT_NEAR((c.Ink().left + c.Ink().right) / 2.0, 150, 3);
  // margins of DrawTextEx move the text
  c.Surface.Clear(0xFFFFFFFF);
  DRAWTEXTPARAMS p;
  p.iLeftMargin = 40;
  String t = u"Text";
  DrawTextEx(c.DC, t.data(), 4, &r, DT_SINGLELINE, &p);
  EXPECT_GE(c.Ink().left, 40);
  EXPECT_EQ(p.uiLengthDrawn, 4u);
  // tabs expand to eight average characters
  RECT tab = Calc(c.DC, u"\tx", RECT{}, DT_SINGLELINE | DT_EXPANDTABS);
  EXPECT_EQ(tab.right, 8 * tm.tmAveCharWidth + Extent(c.DC, u"x").cx);
  // clipping to the rectangle unless NOCLIP
  c.Surface.Clear(0xFFFFFFFF);
  RECT small{0, 0, 10, 20};
  Draw(c.DC, u"Wide text here", small, DT_SINGLELINE);
  EXPECT_LE(c.Ink().right, 10);
  c.Surface.Clear(0xFFFFFFFF);
  Draw(c.DC, u"Wide text here", small, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_GT(c.Ink().right, 10);
  // nothing to draw
  EXPECT_EQ(Draw(c.DC, u"", r, 0), 0);
  // external leading adds to each line
  int h1 = Draw(c.DC, u"a\nb", r, DT_CALCRECT), h2 = Draw(c.DC, u"a\nb", r, DT_CALCRECT | DT_EXTERNALLEADING);
  EXPECT_EQ(h2 - h1, 2 * tm.tmExternalLeading);
}

TEST(GdiText, TextExtentFit) {
  TGdiCanvas c;
  TOwnedObjectScope f(c.DC, MakeFont(-13));
  String s = u"abcdefghij";
  int fit = 0, dx[10];
  SIZE sz;
  int half = Extent(c.DC, u"abcde").cx;
  ASSERT_TRUE(GetTextExtentExPoint(c.DC, s.c_str(), 10, half, &fit, dx, &sz));
  EXPECT_EQ(fit, 5);
  EXPECT_EQ(dx[4], half);
  EXPECT_EQ(sz.cx, Extent(c.DC, s).cx);
  int widths[3];
  ASSERT_TRUE(GetCharWidth32(c.DC, 'a', 'c', widths));
  EXPECT_EQ(widths[0], Extent(c.DC, u"a").cx);
}

TEST(GdiText, SymbolFaceIsSymbolEncoded) {
  // The face "Symbol" draws 0xB7 as the bullet, "a" and "p" as alpha and pi, "\"" as for-all,
  // exactly as an installed face draws those characters; characters past 0xFE stay as they are.
  auto draw = [](const char16_t* AFace, const String& AText) {
    TGdiCanvas c(120, 40);
    TOwnedObjectScope f(c.DC, MakeFont(-20, AFace));
    TextOut(c.DC, 4, 4, AText.c_str(), static_cast<int>(AText.size()));
    return c.Snapshot();
  };
  const String symbol{Char(0xB7), u'a', u'p', u'"', u'1', Char(0x20AC)};
  const String unicode{Char(0x2022), Char(0x3B1), Char(0x3C0), Char(0x2200), u'1', Char(0x20AC)};
  EXPECT_EQ(draw(u"Symbol", symbol), draw(u"DejaVu Sans", unicode));
  EXPECT_NE(draw(u"Symbol", symbol), draw(u"DejaVu Sans", symbol));
  TGdiCanvas c;
  TOwnedObjectScope f(c.DC, MakeFont(-20, u"Symbol"));
  const String bullet(1, Char(0xB7));
  EXPECT_GT(Extent(c.DC, bullet).cx, 0);
}

namespace {

struct TFontCase {
  const char16_t* Face;
  int Points;
  int Weight;
  bool Italic, Underline;
};

// The width of each text measured by ShapeLine against the width of its paragraph layout, in
// the selected font; AOneRun tells whether it was measured as one run. The offsets of its
// characters must be its layout's too.
template <class F>
void ForEachMeasure(HDC ADC, const std::vector<String>& ATexts, F ACheck) {
  std::lock_guard lock(gdi::Lock());
  gdi::TFontEntry* font = gdi::FontEntryOf(gdi::DCOf(ADC));
  for (const String& text : ATexts) {
    gdi::TTextLine* line = gdi::ShapeLine(font, text, false);
    EXPECT_EQ(gdi::LineOffsets(line), gdi::LaidOutOffsets(line)) << "\"" << UTF8Encode(text) << "\"";
    ACheck(text, gdi::LineWidth(line), gdi::ShapedAsOneRun(line), gdi::LaidOutWidth(line));
  }
}

HFONT MakeCaseFont(const TFontCase& ACase, int ADpi) {
  LOGFONTW lf;
  lf.lfHeight = -MulDiv(ACase.Points, ADpi, 72);
  lf.lfWeight = ACase.Weight;
  lf.lfItalic = ACase.Italic;
  lf.lfUnderline = ACase.Underline;
  for (int i = 0; ACase.Face[i]; ++i) lf.lfFaceName[i] = ACase.Face[i];
  return CreateFontIndirect(&lf);
}

}  // namespace

TEST(GdiText, LinesMeasuredAsOneRunHaveTheirLayoutsWidth) {
  enum TRun { Yes, No, Either };   // Either: as one run when the face has every character
  const std::vector<std::pair<String, TRun>> texts{
      {u"Item 12345", Yes},
      {u"The quick brown fox jumps over the lazy dog.", Yes},
      {u"AVATAR Wave To Yo LT", Yes},
      {u"office affine fjord ffl", Yes},
      {u"  leading and trailing blanks  ", Yes},
      {u" ", Yes},
      {u"", No},
      {u"12345", Yes},
      {u"...", Yes},
      {u"(1.5) [2] {3} <4> 5% #6 *7 @8", Yes},
      {u"#", Yes},
      {u"Gr\u00F6\u00DFe \u00FCber Ma\u00DF, \u00C9lan caf\u00E9 na\u00EFve", Yes},
      {u"x\u00B2 \u00BD \u00B1 \u00D7 \u00F7 \u00A7 \u00B0", Yes},
      {u"non\u00A0breaking", Yes},
      {u"\u0152uvre \u0141\u00F3d\u017A \u0161\u010D\u0159 \u0192 \u01C4 \u0219 \u0237", Either},
      {u"\u201CQuoted\u201D \u2018single\u2019 \u2014 dash \u2013 en \u2026 \u2030 \u2022", Either},
      {u"$100 \u20AC200 \u00A33 \u00A54 \u20B95", Either},
      {u"\u0391\u03B8\u03AE\u03BD\u03B1", No},                 // Greek
      {u"\u041C\u043E\u0441\u043A\u0432\u0430", No},         // Cyrillic
      {u"Item \u03A9mega", No},                                    // Latin and Greek
      {u"\u05E9\u05DC\u05D5\u05DD", No},                        // Hebrew
      {u"abc \u05E2\u05D1\u05E8\u05D9\u05EA 123", No},         // both directions
      {u"\u65E5\u672C\u8A9E", No},                               // another face
      {u"emoji \U0001F600", No},
      {u"Tab\there", No},
      {u"line\nbreak", No},
      {u"soft\u00ADhyphen", No},
      {u"\u00A9 2024 \u00AE", No},
      {u"e\u0301t\u00E9", No},                                    // a combining mark
      {u"zero\u200Bwidth", No},
      {u"left\u200Emark", No},
  };
  std::vector<String> plain;
  for (auto& t : texts) plain.push_back(t.first);
  const TFontCase fonts[] = {
      {u"Tahoma", 8, FW_NORMAL, false, false},          {u"Tahoma", 9, FW_BOLD, false, false},
      {u"Segoe UI", 10, FW_NORMAL, true, false},        {u"Times New Roman", 12, FW_NORMAL, false, true},
      {u"Courier New", 10, FW_BOLD, true, false},       {u"Verdana", 11, FW_NORMAL, false, false},
      {u"DejaVu Serif", 7, FW_SEMIBOLD, false, false},  {u"Liberation Sans Narrow", 13, FW_NORMAL, false, false},
  };
  for (const TFontCase& fc : fonts) {
    for (int dpi : {96, 144}) {
      TGdiCanvas c;
      SetDCResolution(c.DC, dpi, dpi);
      TOwnedObjectScope f(c.DC, MakeCaseFont(fc, dpi));
      std::size_t i = 0;
      ForEachMeasure(c.DC, plain, [&](const String& AText, int AWidth, bool AOneRun, int ALaidOut) {
        std::string where = UTF8Encode(fc.Face) + " " + std::to_string(fc.Points) + "pt @" + std::to_string(dpi) +
                            " \"" + UTF8Encode(AText) + "\"";
        EXPECT_EQ(AWidth, ALaidOut) << where;
        if (texts[i].second != Either) {
          EXPECT_EQ(AOneRun, texts[i].second == Yes) << where;
        }
        ++i;
      });
    }
  }
}

TEST(GdiText, EveryCharacterMeasuresAsItsLayoutBetweenLetters) {
  // Each character between two letters that kern and join with their neighbours, in a sans and a
  // serif face: the same width whether the line was shaped as one run or laid out.
  std::vector<String> texts;
  for (Char ch = 0x20; ch < 0x2100; ++ch)
    if (ch < 0xD800 || ch >= 0xE000) texts.push_back(String{u'T', ch, u'o', u'f', ch, u'V'});
  for (const char16_t* face : {u"Tahoma", u"Times New Roman"}) {
    TGdiCanvas c;
    TOwnedObjectScope f(c.DC, MakeCaseFont(TFontCase{face, 9, FW_NORMAL, false, false}, 96));
    int oneRun = 0;
    ForEachMeasure(c.DC, texts, [&](const String& AText, int AWidth, bool AOneRun, int ALaidOut) {
      EXPECT_EQ(AWidth, ALaidOut) << UTF8Encode(face) << " U+" << std::hex << static_cast<int>(AText[1]);
      oneRun += AOneRun;
    });
    EXPECT_GT(oneRun, 500) << UTF8Encode(face);   // the plain characters take the short way
  }
}

TEST(GdiText, LinesShapedAsOneRunDrawAsTheirLayout) {
  // A right-to-left reading of text that is left-to-right from its first to its last character
  // is laid out as one left-to-right run: the same glyphs at the same places, through the layout.
  const String texts[] = {u"Item 12345 ok", u"AVATAR Wave To", u"office affine fjord",
                          u"Gr\u00F6\u00DFe \u00FCber Ma\u00DF", u"Price \u20AC 12,50 net", u"x\u00B2 + y\u00B2 = z"};
  const TFontCase fonts[] = {
      {u"Tahoma", 8, FW_NORMAL, false, false},     {u"Tahoma", 9, FW_BOLD, false, false},
      {u"Segoe UI", 10, FW_NORMAL, true, false},   {u"Times New Roman", 12, FW_NORMAL, false, false},
      {u"Courier New", 10, FW_BOLD, true, false},  {u"Verdana", 11, FW_NORMAL, false, false},
  };
  auto draw = [](const TFontCase& AFont, int ADpi, int AEscapement, const String& AText, UINT AOptions) {
    TGdiCanvas c(260, 90);
    TOwnedObjectScope f(c.DC, MakeCaseFont(AFont, ADpi));
    if (AEscapement) {
      LOGFONTW lf;
      GetObject(f.Object(), sizeof(lf), &lf);
      lf.lfEscapement = lf.lfOrientation = AEscapement;
      SelectObject(c.DC, CreateFontIndirect(&lf));
    }
    SetBkColor(c.DC, RGB(200, 220, 240));
    ExtTextOut(c.DC, 3, AEscapement ? 70 : 5, AOptions, nullptr, AText.c_str(), static_cast<UINT>(AText.size()), nullptr);
    if (AEscapement) DeleteObject(SelectObject(c.DC, f.Object()));
    return std::make_pair(c.Snapshot(), c.Ink());
  };
  for (const TFontCase& fc : fonts)
    for (int dpi : {96, 144})
      for (int escapement : {0, 150})
        for (const String& text : texts) {
          auto ltr = draw(fc, dpi, escapement, text, 0);
          auto rtl = draw(fc, dpi, escapement, text, ETO_RTLREADING);
          EXPECT_TRUE(ltr.first == rtl.first)
              << UTF8Encode(fc.Face) << " " << fc.Points << "pt @" << dpi << " turned " << escapement << " \""
              << UTF8Encode(text) << "\"";
          EXPECT_GT(ltr.second.right, 40);
        }
}

// Lines drawn from glyph coverages kept between lines: the pixels of the same line laid out, in
// any colour, through a clip of several rectangles, at sizes drawn in turn (a glyph kept for one
// size is not taken for another), and still after more glyphs than the store keeps went through it.
TEST(GdiText, GlyphsKeptBetweenLinesDrawAsTheLayout) {
  struct TCase {
    const char16_t* Face;
    int Height, Weight;
    COLORREF Color;
    bool Clipped;
  };
  const TCase cases[] = {
      {u"Tahoma", -11, FW_NORMAL, RGB(0, 0, 0), false},
      {u"Tahoma", -11, FW_NORMAL, RGB(200, 30, 90), true},
      {u"Tahoma", -14, FW_NORMAL, RGB(0, 0, 0), true},
      {u"Tahoma", -11, FW_BOLD, RGB(0, 0, 0), true},
      {u"Courier New", -13, FW_BOLD, RGB(20, 120, 250), true},
      {u"Times New Roman", -27, FW_NORMAL, RGB(255, 255, 255), true},
      {u"Tahoma", -7, FW_NORMAL, RGB(90, 90, 90), false},
      {u"Tahoma", -40, FW_NORMAL, RGB(0, 128, 0), true},
  };
  const String text = u"R504074C11 office Wave ffl";
  auto draw = [&](const TCase& ACase, UINT AOptions) {
    TGdiCanvas c(420, 70);
    c.Surface.Fill(RECT{0, 0, 420, 35}, 0xFF336699u);
    if (ACase.Clipped) {
      // two bands that cut glyphs through their middles
      HRGN clip = CreateRectRgn(0, 0, 150, 21);
      HRGN more = CreateRectRgn(97, 28, 400, 60);
      CombineRgn(clip, clip, more, RGN_OR);
      SelectClipRgn(c.DC, clip);
      DeleteObject(more);
      DeleteObject(clip);
    }
    TOwnedObjectScope f(c.DC, MakeFont(ACase.Height, ACase.Face, ACase.Weight));
    SetBkMode(c.DC, TRANSPARENT);
    SetTextColor(c.DC, ACase.Color);
    ExtTextOut(c.DC, 4, 6, AOptions, nullptr, text.c_str(), static_cast<UINT>(text.size()), nullptr);
    return c.Snapshot();
  };
  auto check = [&](const char* AWhen) {
    for (const TCase& tc : cases) {
      auto kept = draw(tc, 0);
      EXPECT_TRUE(kept == draw(tc, ETO_RTLREADING))
          << AWhen << ": " << UTF8Encode(tc.Face) << " " << tc.Height << (tc.Clipped ? " clipped" : "");
      EXPECT_FALSE(kept == TGdiCanvas(420, 70).Snapshot());
    }
  };
  check("first");
  check("again");
  // every printable ASCII character at many sizes: more glyphs than the store keeps
  String ascii;
  for (Char ch = 0x21; ch < 0x7F; ++ch) ascii.push_back(ch);
  TGdiCanvas c(40, 40);
  for (int h = 6; h < 200; ++h) {
    TOwnedObjectScope f(c.DC, MakeFont(-h));
    ExtTextOut(c.DC, 0, 0, 0, nullptr, ascii.c_str(), static_cast<UINT>(ascii.size()), nullptr);
  }
  check("after many");
}

// What measuring a grid cell's text relies on: the extent of a turned font is the unturned
// extent, and measuring it single-line gives that extent too; the cell measure's flags wrap within
// the width, keep "&" and expand tabs.
TEST(GdiText, TurnedFontsMeasureUnturnedAndCellFlagsWrap) {
  TGdiCanvas c(300, 200);
  const String text = u"Turned & measured";
  SIZE flat{}, turned{};
  RECT flatCalc{}, turnedCalc{};
  int flatHeight = 0, turnedHeight = 0;
  {
    TOwnedObjectScope f(c.DC, MakeFont(-16, u"Arial"));
    flat = Extent(c.DC, text);
    flatCalc = Calc(c.DC, text, RECT{0, 0, 300, 0}, DT_SINGLELINE | DT_NOPREFIX, &flatHeight);
  }
  for (int escapement : {450, 900, -300}) {
    SCOPED_TRACE(escapement);
    TOwnedObjectScope f(c.DC, MakeFont(-16, u"Arial", FW_NORMAL, escapement));
    turned = Extent(c.DC, text);
    turnedCalc = Calc(c.DC, text, RECT{0, 0, 300, 0}, DT_SINGLELINE | DT_NOPREFIX, &turnedHeight);
    EXPECT_EQ(turned.cx, flat.cx);
    EXPECT_EQ(turned.cy, flat.cy);
    EXPECT_EQ(turnedCalc, flatCalc);
    EXPECT_EQ(turnedHeight, flatHeight);
  }

  TOwnedObjectScope f(c.DC, MakeFont(-13));
  TEXTMETRICW tm;
  GetTextMetrics(c.DC, &tm);
  const UINT cellFlags = DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS;
  int h = 0;
  const int two = Extent(c.DC, u"a&a bbb").cx;
  RECT r = Calc(c.DC, u"a&a bbb ccc ddd eee", RECT{5, 5, 5 + two, 0}, cellFlags, &h);
  EXPECT_EQ(h, 3 * tm.tmHeight);
  EXPECT_EQ(r.bottom - r.top, h);
  EXPECT_EQ(r.right - r.left, two);
  RECT tabbed = Calc(c.DC, u"a\tb", RECT{0, 0, 300, 0}, cellFlags, &h);
  EXPECT_EQ(h, tm.tmHeight);
  EXPECT_GT(tabbed.right, Extent(c.DC, u"a b").cx + 2 * tm.tmAveCharWidth);
}

namespace {

// Random texts of the characters a grid holds and of those that leave the one-run path: Latin,
// digits, blanks, Latin-1, punctuation, Greek, Hebrew, CJK, emoji, combining marks, tabs.
std::vector<String> RandomTexts(std::size_t ACount, std::uint32_t ASeed) {
  static const String pool = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,-:/()%#"
                             u"\u00E4\u00F6\u00FC\u00DF\u00E9\u00A0\u00B0\u2014\u2026\u20AC\u03A9\u03B8"
                             u"\u05E9\u05DC\u65E5\u672C\u0301\t\u00AD\u00A9";
  std::mt19937 rng(ASeed);
  std::vector<String> texts(ACount);
  for (String& text : texts) {
    const std::size_t length = rng() % 24;
    // Most texts plain, as a grid's are; every fourth drawn from the whole pool.
    const std::size_t from = rng() % 4 == 0 ? pool.size() : 72;
    for (std::size_t i = 0; i < length; ++i) text.push_back(pool[rng() % from]);
    if (rng() % 16 == 0) text += u"\U0001F600";
  }
  return texts;
}

// Each font case on three devices (96 and 144 dpi, and 600 dpi in MM_LOMETRIC, where a font's
// height is in 0.1 mm), selected into a canvas of its own: ACheck(DC, font case, where it is).
template <class TCheck>
void ForEachFontOnDevices(std::initializer_list<TFontCase> AFonts, TCheck ACheck) {
  struct TDevice {
    int Dpi, MapMode;
  };
  for (const TFontCase& fc : AFonts) {
    for (const TDevice& device : {TDevice{96, MM_TEXT}, TDevice{144, MM_TEXT}, TDevice{600, MM_LOMETRIC}}) {
      TGdiCanvas c;
      SetDCResolution(c.DC, device.Dpi, device.Dpi);
      SetMapMode(c.DC, device.MapMode);
      TOwnedObjectScope f(c.DC, MakeCaseFont(fc, device.MapMode == MM_LOMETRIC ? 254 : device.Dpi));
      const std::string where = UTF8Encode(fc.Face) + " " + std::to_string(fc.Points) + "pt " +
                                std::to_string(fc.Weight) + (fc.Italic ? " italic" : "") + " @" +
                                std::to_string(device.Dpi) + " mode " + std::to_string(device.MapMode);
      ACheck(c.DC, fc, where);
    }
  }
}

std::vector<int> WidthsTogether(HDC ADC, const std::vector<String>& ATexts) {
  std::vector<StringView> views(ATexts.begin(), ATexts.end());
  std::vector<int> widths(ATexts.size(), -1);
  EXPECT_TRUE(GetTextExtentWidths(ADC, views.data(), views.size(), widths.data()));
  return widths;
}

}  // namespace

TEST(GdiText, TextsMeasuredTogetherHaveTheirOneByOneWidths) {
  const std::vector<String> texts = RandomTexts(2000, 20261217);
  ForEachFontOnDevices(
      {
          {u"Tahoma", 8, FW_NORMAL, false, false},      {u"Tahoma", 9, FW_BOLD, false, true},
          {u"Segoe UI", 10, FW_NORMAL, true, false},    {u"Times New Roman", 12, FW_NORMAL, false, false},
          {u"Courier New", 10, FW_BOLD, true, false},   {u"Verdana", 11, FW_NORMAL, false, false},
          {u"Symbol", 10, FW_NORMAL, false, false},     {u"Liberation Sans Narrow", 13, FW_NORMAL, false, false},
      },
      [&](HDC DC, const TFontCase&, const std::string& Where) {
        const std::vector<int> together = WidthsTogether(DC, texts);
        for (std::size_t i = 0; i < texts.size(); ++i)
          ASSERT_EQ(together[i], Extent(DC, texts[i]).cx) << Where << " \"" << UTF8Encode(texts[i]) << "\"";
      });
}

TEST(GdiText, TextsMeasuredTogetherDoNotDependOnTheirCompany) {
  TGdiCanvas c;
  TOwnedObjectScope f(c.DC, MakeCaseFont(TFontCase{u"Tahoma", 9, FW_NORMAL, false, false}, 96));
  const std::vector<String> texts = RandomTexts(5000, 7);
  const std::vector<int> widths = WidthsTogether(c.DC, texts);
  // Again, backwards, and each alone: every text gets the same width whichever thread takes it.
  const std::vector<String> backwards(texts.rbegin(), texts.rend());
  std::vector<int> again = WidthsTogether(c.DC, backwards);
  std::reverse(again.begin(), again.end());
  EXPECT_EQ(again, widths);
  for (std::size_t i = 0; i < texts.size(); i += 97) EXPECT_EQ(WidthsTogether(c.DC, {texts[i]}), std::vector<int>{widths[i]});
}

TEST(GdiText, TextsMeasuredTogetherRefuseWhatIsMissing) {
  TGdiCanvas c;
  const StringView text = u"Item";
  int width = -1;
  EXPECT_FALSE(GetTextExtentWidths(nullptr, &text, 1, &width));
  EXPECT_FALSE(GetTextExtentWidths(c.DC, nullptr, 1, &width));
  EXPECT_FALSE(GetTextExtentWidths(c.DC, &text, 1, nullptr));
  EXPECT_EQ(width, -1);
  EXPECT_TRUE(GetTextExtentWidths(c.DC, nullptr, 0, nullptr));
  EXPECT_TRUE(GetTextExtentWidths(c.DC, &text, 1, &width));
  EXPECT_EQ(width, Extent(c.DC, String(text)).cx);
}

namespace {

// The width GetTextExtentExPoint gives AText when asked how many of its characters fit: its shaped
// line's, as one run or laid out.
int ShapedWidth(HDC ADC, const String& AText) {
  int fit = 0;
  SIZE size{-1, -1};
  GetTextExtentExPoint(ADC, AText.c_str(), static_cast<int>(AText.size()), INT_MAX, &fit, nullptr, &size);
  return size.cx;
}

// Whether the DC's font sums AText's width from its pairs rather than shaping it.
bool SummedFromPairs(HDC ADC, const String& AText) {
  std::lock_guard lock(gdi::Lock());
  int width = 0;
  return gdi::PairWidth(*gdi::FontEntryOf(gdi::DCOf(ADC)), AText, width);
}

// Texts of printable ASCII: each character alone and before each other one, the kerning pairs and
// ligatures of the packaged faces, runs of the same kerning pair, and random texts of digits,
// blanks and characters that kern.
std::vector<String> PlainAsciiTexts() {
  std::vector<String> texts;
  for (Char a = 0x20; a <= 0x7E; ++a) {
    texts.push_back(String(1, a));
    for (Char b = 0x20; b <= 0x7E; ++b) texts.push_back(String{a, b});
  }
  for (const char16_t* text :
       {u"AV", u"To", u"WAVE", u"Yo.", u"LT", u"P,", u"fi", u"fl", u"ff", u"ffi", u"ffl", u"office", u"affluent",
        u"11", u"111", u"1111", u"T1", u" 1 ", u"1 1", u"Zeile 1000000", u"Nr 11", u"12.11.2011", u"+41 21 111 11",
        u"The quick brown fox jumps over the lazy dog.", u"  blanks  ", u"---", u"(1.5) [2] {3} <4> 5% #6 *7 @8"})
    texts.push_back(text);
  std::mt19937 rng(1217);
  const String pool = u"0123456789111 .,-:AVTWYLPfilo";
  for (int i = 0; i < 600; ++i) {
    String text;
    for (std::size_t n = 1 + rng() % 16; n > 0; --n) text.push_back(pool[rng() % pool.size()]);
    texts.push_back(text);
  }
  return texts;
}

}  // namespace

TEST(GdiText, PlainTextsSummedFromPairsHaveTheirShapedWidths) {
  const std::vector<String> texts = PlainAsciiTexts();
  std::vector<StringView> views(texts.begin(), texts.end());
  ForEachFontOnDevices(
      {
          {u"Tahoma", 8, FW_NORMAL, false, false},          {u"Tahoma", 9, FW_BOLD, false, false},
          {u"Tahoma", 13, FW_NORMAL, true, false},          {u"Tahoma", 10, FW_BOLD, true, true},
          {u"Times New Roman", 12, FW_NORMAL, false, false}, {u"Times New Roman", 9, FW_BOLD, true, false},
          {u"Courier New", 10, FW_NORMAL, false, false},    {u"Verdana", 11, FW_NORMAL, false, false},
          {u"Verdana", 8, FW_BOLD, true, false},            {u"DejaVu Serif", 7, FW_SEMIBOLD, false, false},
          {u"Liberation Sans Narrow", 13, FW_NORMAL, false, false}, {u"Comic Sans MS", 10, FW_NORMAL, false, false},
          {u"Symbol", 10, FW_NORMAL, false, false},
      },
      [&](HDC DC, const TFontCase& Font, const std::string& Where) {
        std::vector<int> together(texts.size(), -1);
        ASSERT_TRUE(GetTextExtentWidths(DC, views.data(), views.size(), together.data()));
        // The plain measure on several threads at once, each over every text.
        const TPlainTextMeasure plain(DC);
        std::vector<std::vector<int>> plainWidths(4, std::vector<int>(texts.size(), -1));
        {
          std::vector<std::jthread> threads;
          for (std::vector<int>& widths : plainWidths)
            threads.emplace_back([&] {
              for (std::size_t i = 0; i < texts.size(); ++i) plain.Width(texts[i], widths[i]);
            });
        }
        std::size_t summed = 0;
        for (std::size_t i = 0; i < texts.size(); ++i) {
          const std::string where = Where + " \"" + UTF8Encode(texts[i]) + "\"";
          const int shaped = ShapedWidth(DC, texts[i]);
          ASSERT_EQ(together[i], shaped) << where;
          ASSERT_EQ(Extent(DC, texts[i]).cx, shaped) << where;
          for (const std::vector<int>& widths : plainWidths) {
            if (widths[i] >= 0) {
              ASSERT_EQ(widths[i], shaped) << where;
            }
          }
          summed += plainWidths[0][i] >= 0;
        }
        // Liberation Sans, which Tahoma is drawn with, leaves every one of these texts to its pairs;
        // the symbol-encoded face none.
        if (std::u16string_view(Font.Face) == u"Tahoma") {
          EXPECT_EQ(summed, texts.size()) << Where;
        }
        if (std::u16string_view(Font.Face) == u"Symbol") {
          EXPECT_EQ(summed, 0u);
        }
      });
}

TEST(GdiText, PlainTextsAreSummedWhereTheFaceLeavesThemToPairs) {
  TGdiCanvas c;
  {
    // Liberation Sans: kerning pairs in its GPOS table for Latin runs, and the pair "11" of its
    // 'kern' table, which the shaper applies to runs without letters.
    TOwnedObjectScope f(c.DC, MakeCaseFont(TFontCase{u"Tahoma", 9, FW_NORMAL, false, false}, 96));
    for (const char16_t* text : {u"Zeile 1000000", u"1111", u"AVATAR To", u"+41 21 111 11", u"office", u"~"})
      EXPECT_TRUE(SummedFromPairs(c.DC, text)) << UTF8Encode(text);
  }
  {
    // DejaVu Serif forms ligatures of "f" with "f", "i" and "l": texts with them are shaped.
    TOwnedObjectScope f(c.DC, MakeCaseFont(TFontCase{u"DejaVu Serif", 9, FW_NORMAL, false, false}, 96));
    EXPECT_TRUE(SummedFromPairs(c.DC, u"Number 42"));
    for (const char16_t* text : {u"office", u"fi", u"ffl"}) EXPECT_FALSE(SummedFromPairs(c.DC, text)) << UTF8Encode(text);
  }
  {
    // Symbol-encoded faces, characters beyond printable ASCII and empty texts are shaped.
    TOwnedObjectScope f(c.DC, MakeCaseFont(TFontCase{u"Symbol", 9, FW_NORMAL, false, false}, 96));
    EXPECT_FALSE(SummedFromPairs(c.DC, u"abc"));
  }
  TOwnedObjectScope f(c.DC, MakeCaseFont(TFontCase{u"Tahoma", 9, FW_NORMAL, false, false}, 96));
  for (const char16_t* text : {u"", u"caf\u00E9", u"tab\t", u"\u00A0"}) EXPECT_FALSE(SummedFromPairs(c.DC, text));
}

namespace {

// A long line of printable ASCII from APool, and the same line with a character far beyond any
// clip here made one the faces do not model ("é"), so that it is shaped whole.
std::pair<String, String> LongLineAndShapedTwin(const String& APool, std::uint32_t ASeed) {
  std::mt19937 rng(ASeed);
  String line;
  for (int i = 0; i < 3000; ++i) line.push_back(APool[rng() % APool.size()]);
  String twin = line;
  twin[2900] = u'\u00E9';
  return {line, twin};
}

}  // namespace

// A line of thousands of plain characters is measured from its pairs and drawn shaped only as far
// as it shows: every pixel as when the whole line is shaped, wherever the line starts. (Centred or
// right-aligned, where it starts follows from its width, measured against its shaping here.)
TEST(GdiText, LongPlainLinesDrawAndMeasureAsShapedWhole) {
  const String pools[] = {u"abcdefghijklmnopqrstuvwxyzAVTWYLPfilo0123456789 .,-:()", u"AVToWAVEYo.LT,P fi ffl 11 1"};
  // Digits first and the first letter far out: the part drawn must stay a run of letters' script.
  String digitsFirst(1500, u'1');
  digitsFirst += u"x";
  struct TPlace {
    RECT Rect;
    UINT Format;
    bool Opaque;
  };
  const TPlace places[] = {
      {{10, 5, 290, 55}, DT_SINGLELINE | DT_NOPREFIX, false},
      {{-700, 5, 290, 55}, DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER, true},   // starts left of the canvas
      {{10, 5, 290, 55}, DT_NOPREFIX, false},
      {{10, 5, 290, 55}, DT_NOPREFIX | DT_NOCLIP, false},
  };
  for (const TFontCase& font : {TFontCase{u"Tahoma", 9, FW_NORMAL, false, false}, TFontCase{u"Tahoma", 14, FW_BOLD, true, false},
                                TFontCase{u"Times New Roman", 12, FW_NORMAL, true, false},
                                TFontCase{u"Courier New", 10, FW_NORMAL, false, false}}) {
    std::vector<std::pair<String, String>> lines = {LongLineAndShapedTwin(pools[0], 1), LongLineAndShapedTwin(pools[1], 2)};
    lines.push_back({digitsFirst, digitsFirst.substr(0, digitsFirst.size() - 1) + u"\u00E9"});
    for (const auto& [line, twin] : lines) {
      for (const TPlace& place : places) {
        std::vector<std::uint32_t> pictures[2];
        for (int shaped = 0; shaped < 2; ++shaped) {
          const String& text = shaped ? twin : line;
          TGdiCanvas c(300, 60);
          TOwnedObjectScope f(c.DC, MakeCaseFont(font, 96));
          SetBkMode(c.DC, place.Opaque ? OPAQUE : TRANSPARENT);
          SetBkColor(c.DC, RGB(200, 220, 240));
          Draw(c.DC, text, place.Rect, place.Format);
          pictures[shaped] = c.Snapshot();
        }
        const std::string where = UTF8Encode(font.Face) + " " + std::to_string(font.Points) + " \"" +
                                  UTF8Encode(line.substr(0, 20)) + "...\" format " + std::to_string(place.Format);
        EXPECT_EQ(pictures[0], pictures[1]) << where;
      }
      TGdiCanvas c;
      TOwnedObjectScope f(c.DC, MakeCaseFont(font, 96));
      ASSERT_TRUE(SummedFromPairs(c.DC, line));
      const RECT calc = Calc(c.DC, line, RECT{0, 0, 100, 20}, DT_SINGLELINE | DT_NOPREFIX);
      EXPECT_EQ(calc.right, ShapedWidth(c.DC, line)) << UTF8Encode(font.Face);
    }
  }
}
