// render-demo: sheets of what lib/render draws, written as PNG pictures without a display.
//
//   render-demo --out DIR [PAGE...]   writes DIR/<page>.png and DIR/<page>.boxes for every page
//                                     (or the pages named); a .boxes file has one line per box:
//                                     name left top right bottom
//   render-demo --list                prints the page names
//   render-demo --svg IN OUT [W H]    draws the SVG file IN through the SVG picture class on a
//                                     white bitmap of its natural size (or W x H pixels) and
//                                     writes it to OUT as PNG
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "lib/base/NeoXPVS.h"
#include "lib/render/NeoSVGBitmap.h"
#include "lib/render/PictureContainer.h"
#include "lib/render/demo/RenderDemo.h"
#include "platform/rtl/Units.h"
#include "platform/win/Headless.h"
#include "platform/win/Surface.h"

namespace {

std::vector<TDemoPage> AllPages() {
  std::vector<TDemoPage> pages;
  AddMarkupPages(pages);
  AddPicturePages(pages);
  AddSVGPages(pages);
  return pages;
}

// The largest side --svg draws, in pixels.
constexpr long MaxSide = 16384;

void PaintWhite(TBitmap& ABitmap, Integer AWidth, Integer AHeight) {
  ABitmap.SetPixelFormat(pf24bit);
  ABitmap.SetSize(AWidth, AHeight);
  ABitmap.GetCanvas()->GetBrush()->SetColor(clWhite);
  ABitmap.GetCanvas()->FillRect(TRect{0, 0, AWidth, AHeight});
}

bool SavePng(TBitmap& ABitmap, const std::string& AFile) {
  if (GetDCSurface(ABitmap.GetCanvas()->GetHandle())->SaveToPng(AFile)) return true;
  std::fprintf(stderr, "render-demo: cannot write %s\n", AFile.c_str());
  return false;
}

bool WritePage(const TDemoPage& APage, const std::string& AFolder) {
  TBitmap bitmap;
  PaintWhite(bitmap, APage.Width, APage.Height);
  std::vector<TDemoBox> boxes;
  APage.Draw(bitmap.GetCanvas(), boxes);
  const std::string stem = AFolder + "/" + APage.Name;
  if (!SavePng(bitmap, stem + ".png")) return false;
  std::ofstream out(stem + ".boxes");
  for (const TDemoBox& b : boxes)
    out << b.Name << ' ' << b.Box.left << ' ' << b.Box.top << ' ' << b.Box.right << ' ' << b.Box.bottom << '\n';
  if (!out) {
    std::fprintf(stderr, "render-demo: cannot write %s.boxes\n", stem.c_str());
    return false;
  }
  return true;
}

int Usage() {
  std::fprintf(stderr, "usage: render-demo --out DIR [PAGE...] | --list | --svg IN.svg OUT.png [W H]\n");
  return 2;
}

// A side given on the command line: a whole number from 1 to MaxSide; 0 when it is not one.
Integer Side(const char* AText) {
  char* end = nullptr;
  const long value = std::strtol(AText, &end, 10);
  return end != AText && *end == 0 && value >= 1 && value <= MaxSide ? static_cast<Integer>(value) : 0;
}

int RenderSVG(const std::string& AIn, const std::string& AOut, const char* AWidth, const char* AHeight) {
  Integer width = 0, height = 0;
  if (AWidth) {
    width = Side(AWidth);
    height = Side(AHeight);
    if (width == 0 || height == 0) {
      std::fprintf(stderr, "render-demo: the size must be two whole numbers from 1 to %ld\n", MaxSide);
      return 2;
    }
  }
  TNeoSVGBitmap svg;
  try {
    svg.LoadFromFile(UTF8ToString(AIn));
  } catch (const Exception& e) {
    std::fprintf(stderr, "render-demo: cannot read %s: %s\n", AIn.c_str(), UTF8Encode(e.GetMessage()).c_str());
    return 1;
  }
  if (svg.GetEmpty()) {
    std::fprintf(stderr, "render-demo: %s holds no SVG drawing\n", AIn.c_str());
    return 1;
  }
  if (!AWidth) {
    width = svg.GetWidth();
    height = svg.GetHeight();
    if (width < 1 || height < 1 || width > MaxSide || height > MaxSide) {
      std::fprintf(stderr, "render-demo: %s has no natural size from 1 to %ld pixels; give W and H\n",
                   AIn.c_str(), MaxSide);
      return 1;
    }
  }
  TBitmap bitmap;
  PaintWhite(bitmap, width, height);
  svg.Draw(bitmap.GetCanvas(), TRect{0, 0, width, height});
  return SavePng(bitmap, AOut) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::vector<TDemoPage> pages = AllPages();
  if (std::strcmp(argv[1], "--list") == 0) {
    for (const TDemoPage& p : pages) std::printf("%s\n", p.Name);
    return 0;
  }
  const bool svg = std::strcmp(argv[1], "--svg") == 0;
  if (svg ? argc != 4 && argc != 6 : std::strcmp(argv[1], "--out") != 0 || argc < 3) return Usage();
  Headless::Use();
  RegisterNeoXPVSUnit();
  RegisterPictureContainerUnit();
  RegisterNeoSVGUnit();
  InitializeUnits();
  if (svg) {
    const int result = RenderSVG(argv[2], argv[3], argc == 6 ? argv[4] : nullptr, argc == 6 ? argv[5] : nullptr);
    FinalizeUnits();
    return result;
  }
  int result = 0;
  for (const TDemoPage& p : pages) {
    bool wanted = argc == 3;
    for (int i = 3; i < argc; ++i) wanted = wanted || std::strcmp(argv[i], p.Name) == 0;
    if (wanted && !WritePage(p, argv[2])) result = 1;
  }
  for (int i = 3; i < argc; ++i) {
    bool known = false;
    for (const TDemoPage& p : pages) known = known || std::strcmp(argv[i], p.Name) == 0;
    if (!known) {
      std::fprintf(stderr, "render-demo: no page %s\n", argv[i]);
      result = 2;
    }
  }
  FinalizeUnits();
  return result;
}
