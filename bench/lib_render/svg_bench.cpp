// The SVG corpus, twenty times over, drawn into 256 x 256 bitmaps: loaded and drawn, and drawn
// only (documents loaded once), by the renderer (TNeoSVGBitmap's Draw) and by librsvg into Cairo
// image surfaces; GenerateBitmap beside them. A document whose style sheet holds 200,000 class
// rules (about 2.4 MB), loaded by both.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "lib/render/NeoGraphicsSVGEngine.h"
#include "platform/rtl/Units.h"

// After the platform's headers: GLib defines TRUE and FALSE as macros.
#ifdef ZELK_BENCH_RSVG
#include <librsvg/rsvg.h>
#endif

namespace {

// Compares two SVG renderers on the same documents, read once into memory and handed to both as
// UTF-8 text. Load-and-draw benchmarks parse inside the timed loop, while draw-only ones parse
// beforehand and keep the documents alive until the loop ends. The drawing benchmarks reuse one
// target per run without clearing it between documents, so clearing costs are not part of the
// figures. A generated style sheet serves as a separate load test for each side. One iteration
// over the corpus is Repeats passes: 10 files would give 200 drawings.
constexpr int Repeats = 20;
constexpr int Size = 256;

// Every SVG file of the test corpus, in name order.
const std::vector<std::string>& Corpus() {
  // Read on the first call and then served from memory. A benchmark that calls Corpus() first
  // inside its timed loop can therefore include the disk reads in its first pass.
  static const std::vector<std::string> files = [] {
    std::vector<std::filesystem::path> names;
    // The extension test is case-sensitive, so a name ending in ".SVG" is passed over. A folder
    // that cannot be opened throws here.
    for (const auto& entry : std::filesystem::directory_iterator(ZELK_SVG_CORPUS))
      if (entry.path().extension() == ".svg") names.push_back(entry.path());
    // Directory iteration has no defined order; sorting gives every run the same sequence.
    std::sort(names.begin(), names.end());
    std::vector<std::string> out;
    for (const std::filesystem::path& name : names) {
      std::ifstream in(name, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      out.push_back(text.str());
    }
    return out;
  }();
  return files;
}

// Registration has to come before the scope in the constructor body; the scope is then held until
// the static object in EnsureUnits is destroyed at exit.
struct TUnits {
  TUnits() {
    RegisterNeoSVGUnit();
    Scope = std::make_unique<TUnitsScope>();
  }
  std::unique_ptr<TUnitsScope> Scope;
};

void EnsureUnits() { static TUnits units; }

std::unique_ptr<TBitmap> NewBitmap() {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf32bit);
  bitmap->SetSize(Size, Size);
  return bitmap;
}

void DrawOurs(TNeoGraphicsSVGImport& ASvg, TBitmap& ABitmap) {
  ASvg.Draw(ABitmap.GetCanvas(), TRectF{0, 0, Size, Size}, true);
}

void BM_OursLoadAndDraw(benchmark::State& state) {
  EnsureUnits();
  std::unique_ptr<TBitmap> bitmap = NewBitmap();
  for (auto _ : state)
    for (int r = 0; r < Repeats; ++r)
      for (const std::string& file : Corpus()) {
        // A new importer for each document puts construction, UTF-8 conversion, parsing and
        // destruction inside the measured time.
        TNeoGraphicsSVGImport svg;
        svg.LoadFromText(UTF8ToString(file));
        DrawOurs(svg, *bitmap);
      }
}
BENCHMARK(BM_OursLoadAndDraw)->Unit(benchmark::kMillisecond);

void BM_OursDrawOnly(benchmark::State& state) {
  EnsureUnits();
  // Held by pointer, so growth of the vector moves pointers and leaves the loaded importers where
  // they are.
  std::vector<std::unique_ptr<TNeoGraphicsSVGImport>> documents;
  for (const std::string& file : Corpus()) {
    documents.push_back(std::make_unique<TNeoGraphicsSVGImport>());
    documents.back()->LoadFromText(UTF8ToString(file));
  }
  std::unique_ptr<TBitmap> bitmap = NewBitmap();
  for (auto _ : state)
    for (int r = 0; r < Repeats; ++r)
      for (auto& svg : documents) DrawOurs(*svg, *bitmap);
}
BENCHMARK(BM_OursDrawOnly)->Unit(benchmark::kMillisecond);

void BM_OursGenerateBitmap(benchmark::State& state) {
  EnsureUnits();
  std::vector<std::unique_ptr<TNeoGraphicsSVGImport>> documents;
  for (const std::string& file : Corpus()) {
    documents.push_back(std::make_unique<TNeoGraphicsSVGImport>());
    documents.back()->LoadFromText(UTF8ToString(file));
  }
  // No bitmap is prepared here: producing one of Size x Size for each document is part of what is
  // timed.
  for (auto _ : state)
    for (int r = 0; r < Repeats; ++r)
      for (auto& svg : documents) benchmark::DoNotOptimize(svg->GenerateBitmap(Size, Size));
}
BENCHMARK(BM_OursGenerateBitmap)->Unit(benchmark::kMillisecond);

// 200,000 rules ".cN{fill:#RRGGBB}" in one style element and a few shapes that use some of them.
const std::string& LargeStyleSheet() {
  static const std::string text = [] {
    constexpr int Rules = 200000;
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\"><style>";
    // The longest rule, for class c199999, takes 23 characters with its line break plus the
    // terminator, well within 48.
    char rule[48];
    for (int i = 0; i < Rules; ++i) {
      // The unsigned product wraps at 32 bits and the mask keeps the low 24 bits; i = 1 gives
      // ".c1{fill:#3779b1}". As the multiplier is odd, no two of these rules share a colour.
      std::snprintf(rule, sizeof rule, ".c%d{fill:#%06x}\n", i, (i * 2654435761u) & 0xFFFFFF);
      out += rule;
    }
    out += "</style>";
    // A grid of 10 x 10 squares fills the view box. Classes are taken 2,000 rules apart, so the
    // lookups reach across the whole sheet: i = 37 uses c74000 at x = 70, y = 30.
    for (int i = 0; i < 100; ++i)
      out += "<rect class=\"c" + std::to_string(i * (Rules / 100)) + "\" x=\"" + std::to_string(i % 10 * 10) +
             "\" y=\"" + std::to_string(i / 10 * 10) + "\" width=\"10\" height=\"10\"/>";
    return out + "</svg>";
  }();
  return text;
}

void BM_OursLoadLargeStyleSheet(benchmark::State& state) {
  EnsureUnits();
  // Converted once before the loop, so unlike the corpus load test this one does not time the
  // UTF-8 conversion.
  const String text = UTF8ToString(LargeStyleSheet());
  for (auto _ : state) {
    TNeoGraphicsSVGImport svg;
    svg.LoadFromText(text);
    benchmark::DoNotOptimize(svg.ElementCount());
  }
  // Counts the UTF-8 bytes rather than the size of the converted String, the same base as the
  // librsvg benchmark, so the two rates can be compared.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(LargeStyleSheet().size()));
}
BENCHMARK(BM_OursLoadLargeStyleSheet)->Unit(benchmark::kMillisecond);

#ifdef ZELK_BENCH_RSVG
void DrawRsvg(RsvgHandle* AHandle, cairo_t* ACairo) {
  // The document is scaled to fit this viewport, the same 256 x 256 area the other renderer draws
  // into.
  const RsvgRectangle viewport{0, 0, Size, Size};
  rsvg_handle_render_document(AHandle, ACairo, &viewport, nullptr);
}

// Returns null when librsvg rejects the data. Otherwise the caller owns the reference and gives it
// back with g_object_unref.
RsvgHandle* LoadRsvg(const std::string& AFile) {
  return rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(AFile.data()), AFile.size(), nullptr);
}

void BM_RsvgLoadAndDraw(benchmark::State& state) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Size, Size);
  for (auto _ : state)
    for (int r = 0; r < Repeats; ++r)
      for (const std::string& file : Corpus()) {
        RsvgHandle* handle = LoadRsvg(file);
        // A rejected document still costs its load attempt but adds no drawing time.
        if (!handle) continue;
        // A fresh context starts each document from Cairo's default state; creating and destroying
        // it is timed along with the drawing.
        cairo_t* cr = cairo_create(surface);
        DrawRsvg(handle, cr);
        cairo_destroy(cr);
        g_object_unref(handle);
      }
  cairo_surface_destroy(surface);
}
BENCHMARK(BM_RsvgLoadAndDraw)->Unit(benchmark::kMillisecond);

void BM_RsvgDrawOnly(benchmark::State& state) {
  std::vector<RsvgHandle*> handles;
  // Rejected documents are left out, so this loop may draw fewer documents than the corpus holds.
  for (const std::string& file : Corpus())
    if (RsvgHandle* handle = LoadRsvg(file)) handles.push_back(handle);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Size, Size);
  for (auto _ : state)
    for (int r = 0; r < Repeats; ++r)
      for (RsvgHandle* handle : handles) {
        cairo_t* cr = cairo_create(surface);
        DrawRsvg(handle, cr);
        cairo_destroy(cr);
      }
  cairo_surface_destroy(surface);
  // The handles are used in every pass, so they are released after the timed loop.
  for (RsvgHandle* handle : handles) g_object_unref(handle);
}
BENCHMARK(BM_RsvgDrawOnly)->Unit(benchmark::kMillisecond);

void BM_RsvgLoadLargeStyleSheet(benchmark::State& state) {
  for (auto _ : state) {
    RsvgHandle* handle = LoadRsvg(LargeStyleSheet());
    benchmark::DoNotOptimize(handle);
    // Releasing the document is inside the loop, as the importer's destruction is in the matching
    // benchmark.
    if (handle) g_object_unref(handle);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(LargeStyleSheet().size()));
}
BENCHMARK(BM_RsvgLoadLargeStyleSheet)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
