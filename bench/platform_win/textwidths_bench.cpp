// Texts measured together (GetTextExtentWidths), as the print layout measures the texts of the rows
// ahead: 100,000 plain texts of a grid's (numbers, "Zeile N", names and dates), and 20,000 texts
// that need a paragraph layout (two scripts, emoji, a tab), each set measured in one call.
//
//   Together/K:  GetTextExtentWidths over all texts of kind K (0 plain, 1 laid out) at once: plain
//                texts summed from their face's pair widths, the others shaped on up to 8 threads,
//                each with a Pango state of its own (layouts made one at a time across the threads,
//                see LayoutLock in GdiText.cpp).
//   OneByOne/K:  GetTextExtentPoint32 for each text in turn on the caller's thread.
//   PangoLimit/K: the plain program: one Pango layout in a context of the same font options and
//                resolution on one thread, each text set and its width read; its widths must be
//                ours (checked once).
//
//   build/release/bench/bench_textwidths_bench
#include "platform/win/GdiTextWidths.h"
#include "platform/win/WinGdi.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int PlainTexts = 100000, LaidOutTexts = 20000;
// The font: Tahoma (drawn with Liberation Sans) of 12 pixels at 96 pixels per inch.
constexpr int FontPixels = 12;

struct TTexts {
  std::vector<String> Wide;
  std::vector<std::string> Narrow;
  std::vector<StringView> Views;
};

TTexts MakeTexts(int AKind) {
  static const char* const names[] = {"Anna", "Ben", "Clara", "David", "Eva", "Felix", "Greta", "Hans"};
  static const char* const others[] = {" \u05E9\u05DC\u05D5\u05DD", " \u03A9\u03BC\u03AD\u03B3\u03B1",
                                       " \U0001F600", "\t", " \u65E5\u672C", " \u0645\u0631\u062D\u0628\u0627"};
  TTexts t;
  const int count = AKind == 0 ? PlainTexts : LaidOutTexts;
  for (int i = 0; i < count; ++i) {
    std::string s;
    switch (i % 4) {
      case 0: s = std::to_string(i * 7919 % 1000003); break;
      case 1: s = "Zeile " + std::to_string(i); break;
      case 2: s = std::string(names[i % 8]) + " " + names[(i / 8) % 8] + " " + std::to_string(i); break;
      default: s = std::to_string(1 + i % 28) + "." + std::to_string(1 + i % 12) + "." + std::to_string(2000 + i % 25);
    }
    if (AKind == 1) s += others[i % 6];
    t.Narrow.push_back(s);
    t.Wide.push_back(UTF8ToString(s));
  }
  t.Views.assign(t.Wide.begin(), t.Wide.end());
  return t;
}

const TTexts& Texts(int AKind) {
  static const TTexts plain = MakeTexts(0), laidOut = MakeTexts(1);
  return AKind == 0 ? plain : laidOut;
}

// A DC on a small surface with the font selected.
struct TMeasureDC {
  HDC DC = CreateCompatibleDC(nullptr);
  HFONT Font;
  TMeasureDC() {
    LOGFONTW lf;
    lf.lfHeight = -FontPixels;
    const std::u16string face = u"Tahoma";
    std::copy(face.begin(), face.end(), lf.lfFaceName);
    Font = CreateFontIndirect(&lf);
    SelectObject(DC, Font);
  }
  ~TMeasureDC() {
    DeleteDC(DC);
    DeleteObject(Font);
  }
};

std::vector<int> OneByOne(HDC ADC, const TTexts& ATexts) {
  std::vector<int> widths;
  for (const String& text : ATexts.Wide) {
    SIZE size;
    GetTextExtentPoint32(ADC, text.c_str(), static_cast<int>(text.size()), &size);
    widths.push_back(size.cx);
  }
  return widths;
}

void BM_Together(benchmark::State& State) {
  const TTexts& texts = Texts(static_cast<int>(State.range(0)));
  TMeasureDC dc;
  std::vector<int> widths(texts.Views.size());
  for (auto _ : State) {
    GetTextExtentWidths(dc.DC, texts.Views.data(), texts.Views.size(), widths.data());
    benchmark::DoNotOptimize(widths.data());
  }
  if (widths != OneByOne(dc.DC, texts)) State.SkipWithError("the widths measured together are not the one-by-one widths");
  State.SetItemsProcessed(State.iterations() * static_cast<std::int64_t>(texts.Views.size()));
}

void BM_OneByOne(benchmark::State& State) {
  const TTexts& texts = Texts(static_cast<int>(State.range(0)));
  TMeasureDC dc;
  for (auto _ : State) benchmark::DoNotOptimize(OneByOne(dc.DC, texts));
  State.SetItemsProcessed(State.iterations() * static_cast<std::int64_t>(texts.Views.size()));
}

// The plain program's Pango context: the platform's font options and resolution.
struct TPangoLimit {
  PangoFontMap* Map = pango_cairo_font_map_new();
  PangoContext* Context = pango_font_map_create_context(Map);
  PangoLayout* Layout;
  TPangoLimit() {
    cairo_font_options_t* opts = cairo_font_options_create();
    cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(Context, opts);
    cairo_font_options_destroy(opts);
    pango_cairo_context_set_resolution(Context, 96);
    pango_context_set_round_glyph_positions(Context, TRUE);
    pango_context_set_base_dir(Context, PANGO_DIRECTION_LTR);
    Layout = pango_layout_new(Context);
    pango_layout_set_auto_dir(Layout, FALSE);
    PangoFontDescription* desc = pango_font_description_from_string("Liberation Sans");
    pango_font_description_set_absolute_size(desc, FontPixels * PANGO_SCALE);
    pango_layout_set_font_description(Layout, desc);
    pango_font_description_free(desc);
  }
  ~TPangoLimit() {
    g_object_unref(Layout);
    g_object_unref(Context);
    g_object_unref(Map);
  }
  int Width(const std::string& AText) {
    pango_layout_set_text(Layout, AText.data(), static_cast<int>(AText.size()));
    PangoRectangle logical;
    pango_layout_get_extents(Layout, nullptr, &logical);
    return PANGO_PIXELS(logical.width);
  }
};

void BM_PangoLimit(benchmark::State& State) {
  const TTexts& texts = Texts(static_cast<int>(State.range(0)));
  TPangoLimit limit;
  std::vector<int> widths(texts.Narrow.size());
  for (auto _ : State) {
    for (std::size_t i = 0; i < texts.Narrow.size(); ++i) widths[i] = limit.Width(texts.Narrow[i]);
    benchmark::DoNotOptimize(widths.data());
  }
  TMeasureDC dc;
  if (widths != OneByOne(dc.DC, texts)) State.SkipWithError("the plain program's widths are not ours");
  State.SetItemsProcessed(State.iterations() * static_cast<std::int64_t>(texts.Narrow.size()));
}

}  // namespace

BENCHMARK(BM_Together)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OneByOne)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PangoLimit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
