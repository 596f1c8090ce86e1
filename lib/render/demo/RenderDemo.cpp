// render-demo: sheets of what lib/render draws (markup samples, pictures in markup, the SVG corpus
// beside librsvg), shown in a window page by page or written as PNG pictures without a display.
//
//   render-demo                       shows the pages in a window, a list of them at the left
//   render-demo --screenshot FILE     shows the window with the first page, saves the screen, exits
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
#include "platform/rtl/ProgramOptions.h"
#include "platform/rtl/SysInfo.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Units.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/StdCtrls.h"
#include "platform/win/Headless.h"
#include "platform/win/Surface.h"
#include "platform/win/WinSystem.h"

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

// The page on white, on ABitmap at the page's size; the boxes it names into ABoxes.
void DrawPage(const TDemoPage& APage, TBitmap& ABitmap, std::vector<TDemoBox>& ABoxes) {
  PaintWhite(ABitmap, APage.Width, APage.Height);
  APage.Draw(ABitmap.GetCanvas(), ABoxes);
}

bool WritePage(const TDemoPage& APage, const std::string& AFolder) {
  TBitmap bitmap;
  std::vector<TDemoBox> boxes;
  DrawPage(APage, bitmap, boxes);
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

// The pages in a window: their names in a list at the left, the chosen page at the right.
class TPagesForm : public TForm {
  ZELK_CLASS(TPagesForm, TForm)
public:
  explicit TPagesForm(TComponent* AOwner) : TForm(AOwner), FPages(AllPages()) {
    SetCaption(u"render-demo");
    SetBounds(30, 30, 960, 720);
    auto* list = new TListBox(this);
    list->SetParent(this);
    list->SetAlign(alLeft);
    list->SetWidth(170);
    for (const TDemoPage& p : FPages) list->GetItems()->Add(UTF8ToString(p.Name));
    auto* box = new TScrollBox(this);
    box->SetParent(this);
    box->SetAlign(alClient);
    FImage = new TImage(this);
    FImage->SetParent(box);
    FImage->SetAutoSize(true);
    list->OnClick = [this, list](TObject*) { ShowPage(list->GetItemIndex()); };
    list->SetItemIndex(0);
    ShowPage(0);
  }

private:
  void ShowPage(Integer AIndex) {
    if (AIndex < 0 || AIndex >= static_cast<Integer>(FPages.size())) return;
    TBitmap bitmap;
    std::vector<TDemoBox> boxes;
    DrawPage(FPages[AIndex], bitmap, boxes);
    FImage->GetPicture()->SetBitmap(&bitmap);
  }

  std::vector<TDemoPage> FPages;
  TImage* FImage = nullptr;
};

int ShowWindow(const std::string& AScreenshot) {
  if (!StartWindowSystem("render-demo", "the pages", "; --out writes them as PNG")) return 2;
  Application->SetTitle(u"render-demo");
  Application->Initialize();
  TPagesForm* form = nullptr;
  Application->CreateForm(form);
  if (AScreenshot.empty()) {
    Application->Run();
    return 0;
  }
  form->Show();
  Application->ProcessMessages();
  const bool ok = SaveScreenshot(AScreenshot);
  delete form;
  if (!ok) {
    std::fprintf(stderr, "render-demo: cannot save the screenshot to %s\n", AScreenshot.c_str());
    return 1;
  }
  return 0;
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
  SetCommandLine(argc, argv);
  const int refused = CheckProgramOptions(
      argc, argv,
      "render-demo: sheets of what lib/render draws: markup samples, pictures in markup text and the SVG\n"
      "corpus beside librsvg's pictures of it, in a window page by page (PAGE: the names --list prints).",
      {{"--screenshot", "FILE", "shows the window with the first page, saves the screen as PNG and exits"},
       {"--out", "DIR", "writes DIR/PAGE.png and DIR/PAGE.boxes for every page, or the PAGEs named,\n"
        "without a display"},
       {"--list", nullptr, "prints the page names"},
       {"--svg", "IN", "draws the SVG file IN on white at its natural size (or W x H pixels) and writes\n"
        "the PNG file that follows it: --svg IN OUT [W H]"}},
      true);
  if (refused >= 0) return refused;
  const std::vector<TDemoPage> pages = AllPages();
  if (argc > 1 && std::strcmp(argv[1], "--list") == 0) {
    for (const TDemoPage& p : pages) std::printf("%s\n", p.Name);
    return 0;
  }
  const bool svg = argc > 1 && std::strcmp(argv[1], "--svg") == 0;
  if (svg && argc != 4 && argc != 6) {
    std::fprintf(stderr, "render-demo: --svg takes IN OUT and, for another size, W H (see --help)\n");
    return 2;
  }
  const bool toFiles = argc > 2 && std::strcmp(argv[1], "--out") == 0;
  if (!svg && !toFiles && argc > 1 && std::strcmp(argv[1], "--screenshot") != 0) {
    std::fprintf(stderr, "render-demo: page names follow --out DIR (see --help)\n");
    return 2;
  }
  if (svg || toFiles) Headless::Use();
  RegisterNeoXPVSUnit();
  RegisterPictureContainerUnit();
  RegisterNeoSVGUnit();
  InitializeUnits();
  if (svg) {
    const int result = RenderSVG(argv[2], argv[3], argc == 6 ? argv[4] : nullptr, argc == 6 ? argv[5] : nullptr);
    FinalizeUnits();
    return result;
  }
  if (!toFiles) {
    const int shown = ShowWindow(argc > 2 ? argv[2] : "");
    FinalizeUnits();
    return shown;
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
