// The printer: documents recorded as PDF and read back with poppler's tools (pdfinfo, pdftotext,
// pdftoppm), the printer DC's mapping and capabilities, its errors, and a job spooled through a
// private CUPS daemon.
#include <gtest/gtest.h>

#include <cups/cups.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/gdiplus/GdiPlusBridge.h"
#include "platform/gdiplus/GdiPlusFlat.h"
#include "platform/rtl/Modules.h"
#include "platform/rtl/System.h"
#include "platform/ui/Printers.h"
#include "platform/ui/testsupport/PrivateCups.h"
#include "platform/win/GdiScope.h"
#include "platform/win/Surface.h"
#include "platform/win/WinGdi.h"
#include "platform/win/WinIcon.h"

namespace printertest {

namespace fs = std::filesystem;

// The standard output of a shell command.
std::string CommandOutput(const std::string& ACommand) {
  // Only standard output comes back, and the exit status is dropped. A command that fails to start
  // or prints nothing yields an empty string, so callers check for expected text rather than for
  // an error.
  std::string out;
  if (FILE* p = popen(ACommand.c_str(), "r")) {
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

// A file that is missing or cannot be opened reads as an empty string, so a caller comparing two
// files must also check that one of them is not empty.
std::string FileBytes(const std::string& APath) {
  std::ifstream in(APath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The shell's "command -v" prints where a tool is found and prints nothing when it is absent, so
// any output at all means the tool can be run.
bool HaveTool(const char* AName) { return !CommandOutput(std::string("command -v ") + AName).empty(); }

// A printer of its own over a fresh folder; CUPS is pointed at a socket nobody serves, so only
// the built-in printer is listed.
class PrinterTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's in place, so the pattern has to be a writable
    // array and not a pointer to a literal.
    char pattern[] = "/tmp/zelk-printer-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    Dir = pattern;
    // Set before the printer is constructed, so that a machine's real queues cannot get into its
    // list. The setting belongs to the process, and each SetUp puts it back to the dead socket
    // after a test that pointed it at a live daemon.
    PointCupsAt(Dir + "/no-cups.sock");
    P = std::make_unique<TPrinter>();
    P->SetFileName(UTF8ToString(Dir + "/out.pdf"));
  }
  void TearDown() override {
    // The printer goes first, while the folder that holds its output still exists.
    P.reset();
    fs::remove_all(Dir);
  }
  static void PointCupsAt(const std::string& ASocket) {
    setenv("CUPS_SERVER", ASocket.c_str(), 1);
    cupsSetServer(nullptr);   // read the variable again
  }
  std::string Output() const { return Dir + "/out.pdf"; }

  std::string Dir;
  std::unique_ptr<TPrinter> P;
};

// ---- The sample document ----

// Millimetres from the printable area's top-left in the DC's mapping mode.
struct TPlace {
  bool Metric;
  // Tenths of a millimetre in MM_LOMETRIC, otherwise device pixels at 600 dpi. 25.4 mm gives 254
  // or 600; 20 mm gives 200 or 472.
  int X(double AMm) const { return static_cast<int>(std::lround(Metric ? AMm * 10 : AMm * 600 / 25.4)); }
  // MM_LOMETRIC has y growing upward from the top-left corner, so places further down the page are
  // negative there: 100 mm down is -1000, while MM_TEXT has +2362.
  int Y(double AMm) const { return Metric ? -X(AMm) : X(AMm); }
  // A length of device pixels in logical units.
  int Pixels(int ADevice) const { return Metric ? static_cast<int>(std::lround(ADevice * 254.0 / 600)) : ADevice; }
  // Negative because a LOGFONT height below zero means the character height without internal
  // leading, which is what a point size measures. 24 pt becomes -85 tenths of a millimetre or -200
  // pixels, so both modes give nearly the same size on paper.
  int FontHeight(int APoints) const { return -static_cast<int>(std::lround(Metric ? APoints * 254.0 / 72 : APoints * 600.0 / 72)); }
};

void TextAt(HDC ADC, const TPlace& AAt, double XMm, double YMm, int APoints, int AEscapement, const String& AText) {
  LOGFONTW lf{};
  lf.lfHeight = AAt.FontHeight(APoints);
  // Both angles are in tenths of a degree, counterclockwise: 900 makes the text run up the page.
  lf.lfEscapement = lf.lfOrientation = AEscapement;
  std::u16string face = u"Arial";
  // copy adds no terminator. The name ends properly because the whole LOGFONTW was zeroed and the
  // name is shorter than the field.
  face.copy(lf.lfFaceName, face.size());
  TOwnedObjectScope font(ADC, CreateFontIndirectW(&lf));
  SetBkMode(ADC, TRANSPARENT);
  TextOut(ADC, AAt.X(XMm), AAt.Y(YMm), AText.c_str(), static_cast<int>(AText.size()));
}

void LineWith(HDC ADC, const TPlace& AAt, int ADevicePixels, double X0, double Y0, double X1, double Y1) {
  // Pen widths are logical units, and one device pixel in MM_LOMETRIC would be 0.42 units. Width 0
  // asks for a line one pixel wide under any mapping. Five pixels become 2 units there, about 4.7
  // pixels on the page.
  TOwnedObjectScope pen(ADC, CreatePen(PS_SOLID, ADevicePixels == 1 ? 0 : AAt.Pixels(ADevicePixels), RGB(0, 0, 0)));
  MoveToEx(ADC, AAt.X(X0), AAt.Y(Y0), nullptr);
  LineTo(ADC, AAt.X(X1), AAt.Y(Y1));
}

// A 32 x 32 icon: a red disc, transparent around it.
HICON DiscIcon() {
  // Pixels are ARGB, so the zero fill is fully transparent, and only those inside the circle
  // become opaque red. The centre 15.5 is the middle of 0 to 31, and with a radius of 14 the
  // corners stay clear.
  std::vector<std::uint32_t> pixels(32 * 32, 0u);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if ((x - 15.5) * (x - 15.5) + (y - 15.5) * (y - 15.5) < 14 * 14) pixels[y * 32 + x] = 0xFFE00000u;
  ICONINFO info;
  info.hbmColor = CreateBitmapFromPixels(32, 32, pixels.data());
  HICON icon = CreateIconIndirect(&info);
  // CreateIconIndirect makes its own copy of the bitmap, so the source is deleted here. The icon
  // itself passes to the caller, who must destroy it.
  DeleteObject(info.hbmColor);
  return icon;
}

// Shared by the drawing code and the text search in the tests, so a size added here is both
// printed and looked for.
const int SampleSizes[] = {8, 10, 24};

// Page and size are both part of the text, so each string occurs on one page only and a text that
// lands on the wrong page can be recognised.
String SampleText(int APage, int APoints) {
  return u"Page " + IntToStr(APage) + u" text at " + IntToStr(APoints) + u" pt";
}

// One page of the sample: texts at three sizes, thin and thick lines, a filled rectangle with an
// icon on it, a checked check box and a text turned by 90 degrees.
void DrawSamplePage(HDC ADC, bool AMetric, int APage) {
  const TPlace at{AMetric};
  // The mapping mode has to agree with the TPlace above, because every coordinate below is
  // computed for that mode.
  SetMapMode(ADC, AMetric ? MM_LOMETRIC : MM_TEXT);
  double y = 20;
  for (int size : SampleSizes) {
    TextAt(ADC, at, 20, y, size, 0, SampleText(APage, size));
    // The step grows with the size just drawn, so the lines do not overlap: the texts start at 20,
    // 30.8 and 42.8 mm, above the first line at 60 mm.
    y += 6 + size * 0.6;
  }
  LineWith(ADC, at, 1, 20, 60, 150, 60);
  LineWith(ADC, at, 5, 20, 70, 150, 90);
  HBRUSH blue = CreateSolidBrush(RGB(30, 120, 200));
  // In MM_LOMETRIC the top is -1000 and the bottom -1300, so the top is numerically the larger of
  // the two.
  RECT box{at.X(20), at.Y(100), at.X(80), at.Y(130)};
  FillRect(ADC, &box, blue);
  DeleteObject(blue);
  HICON icon = DiscIcon();
  // y grows upward in MM_LOMETRIC: there the icon rises from its bottom edge
  DrawIconEx(ADC, at.X(25), at.Y(AMetric ? 125 : 105), icon, at.X(20), at.X(20), 0, nullptr, DI_NORMAL);
  DestroyIcon(icon);
  RECT check{at.X(100), at.Y(100), at.X(110), at.Y(110)}, radio{at.X(115), at.Y(100), at.X(125), at.Y(110)},
      push{at.X(130), at.Y(100), at.X(160), at.Y(110)};
  DrawFrameControl(ADC, &check, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
  DrawFrameControl(ADC, &radio, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED);
  DrawFrameControl(ADC, &push, DFC_BUTTON, DFCS_BUTTONPUSH);
  TextAt(ADC, at, 170, 150, 14, 900, u"Rotated " + IntToStr(APage));
}

// Indexed by page number minus one. The landscape page in the middle shows that the orientation
// can change within a document and change back.
const TPrinterOrientation SampleOrientations[] = {poPortrait, poLandscape, poPortrait};

void PrintSample(TPrinter& APrinter, bool AMetric) {
  APrinter.SetTitle(u"Sample document");
  APrinter.SetOrientation(SampleOrientations[0]);
  APrinter.BeginDoc();
  for (int page = 1; page <= 3; ++page) {
    if (page > 1) {
      // The orientation is set before NewPage because it applies to the page about to start, not
      // to the one being finished.
      APrinter.SetOrientation(SampleOrientations[page - 1]);
      APrinter.NewPage();
    }
    EXPECT_EQ(APrinter.GetPageNumber(), page);
    // The handle is fetched again on every page, and DrawSamplePage sets the mapping mode each
    // time, so nothing here depends on DC state surviving NewPage.
    DrawSamplePage(APrinter.GetHandle(), AMetric, page);
  }
  APrinter.EndDoc();
}

// Colours within 3 per channel: a picture's colours pass through the PDF as 8-bit values and back.
bool NearColour(COLORREF A, COLORREF B) {
  // The shifts pick red, green and blue out of the COLORREF; the top byte is not compared.
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((A >> shift) & 0xFF) - static_cast<int>((B >> shift) & 0xFF)) > 3) return false;
  return true;
}

// The value of a "Name: value" line of pdfinfo's report.
std::string InfoField(const std::string& AInfo, const std::string& AName) {
  // The name must match from the start of the line up to the colon, including pdfinfo's own
  // padding, as in "Page    1 size". A field that is absent or has no value gives an empty string.
  std::istringstream lines(AInfo);
  for (std::string line; std::getline(lines, line);)
    if (line.compare(0, AName.size() + 1, AName + ":") == 0) {
      const std::size_t start = line.find_first_not_of(' ', AName.size() + 1);
      return start == std::string::npos ? std::string() : line.substr(start);
    }
  return std::string();
}

// Pixels of two pictures differing by more than 48 in any channel, as a share of all pixels.
double DifferingShare(const TSurface& A, const TSurface& B) {
  // B is read at A's coordinates, so both pictures must have the same size; the caller asserts
  // that first.
  long long off = 0;
  for (int y = 0; y < A.Height(); ++y)
    for (int x = 0; x < A.Width(); ++x) {
      std::uint32_t a = A.Pixel(x, y), b = B.Pixel(x, y);
      for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 48) {
          ++off;
          // One channel out of tolerance is enough, and leaving the loop keeps a pixel from being
          // counted up to three times.
          break;
        }
    }
  return static_cast<double>(off) / (static_cast<double>(A.Width()) * A.Height());
}

TEST_F(PrinterTest, SampleDocumentReadsBackPageByPage) {
  if (!HaveTool("pdfinfo") || !HaveTool("pdftoppm")) GTEST_SKIP() << "poppler-utils are not installed";
  for (bool metric : {false, true}) {
    SCOPED_TRACE(metric ? "MM_LOMETRIC" : "MM_TEXT");
    PrintSample(*P, metric);
    // With a page range pdfinfo reports the size of each page on its own numbered line instead of
    // a single "Page size" line.
    const std::string info = CommandOutput("pdfinfo -f 1 -l 3 " + Output());
    // A4 is 210 x 297 mm: 210 / 25.4 * 72 = 595.276 points and 297 / 25.4 * 72 = 841.89 points.
    // Page 2 has the two swapped because it is landscape.
    const std::pair<const char*, const char*> fields[] = {{"Pages", "3"},
                                                          {"Title", "Sample document"},
                                                          {"Page    1 size", "595.276 x 841.89 pts (A4)"},
                                                          {"Page    2 size", "841.89 x 595.276 pts (A4)"},
                                                          {"Page    3 size", "595.276 x 841.89 pts (A4)"}};
    for (auto [name, value] : fields) EXPECT_EQ(InfoField(info, name), value) << info;
    for (int page = 1; page <= 3; ++page) {
      const std::string text = CommandOutput("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " " +
                                             Output() + " -");
      // All nine sample texts are searched for on every page: the page's own three must be there
      // and the six of the other pages must not.
      for (int other = 1; other <= 3; ++other)
        for (int size : SampleSizes)
          EXPECT_EQ(text.find(UTF8Encode(SampleText(other, size))) != std::string::npos, other == page)
              << "page " << page << ": " << text;
      EXPECT_NE(text.find("Rotated " + std::to_string(page)), std::string::npos) << text;
    }
    // what a person sees, against the golden pictures
    const std::string prefix = std::string(ZELK_TEST_OUTPUT) + "/printer-" + (metric ? "lometric" : "mmtext");
    // pdftoppm adds the page number and the extension to the prefix, giving names such as
    // "-1.png". The number is a single digit for a document this short.
    CommandOutput("pdftoppm -r 100 -png " + Output() + " " + prefix);
    for (int page = 1; page <= 3; ++page) {
      // The golden name carries no mapping mode: both runs are held against the same pictures, so
      // MM_TEXT and MM_LOMETRIC must put everything in the same place.
      const std::string name = "printer-page-" + std::to_string(page) + ".png";
      TSurface got(1, 1), want(1, 1);
      ASSERT_TRUE(got.LoadFromPng(prefix + "-" + std::to_string(page) + ".png"));
      ASSERT_TRUE(want.LoadFromPng(std::string(ZELK_TEST_DATA) + "/" + name)) << "no golden " << name;
      ASSERT_EQ(got.Width(), want.Width());
      ASSERT_EQ(got.Height(), want.Height());
      // An A4 page at 100 dpi is roughly 827 x 1170 pixels, so half a percent allows about 4,800
      // differing pixels, room for small differences in smoothing along edges.
      EXPECT_LE(DifferingShare(got, want), 0.005) << name;
      // the icon shows its disc in red and the rectangle's blue around it (100 dpi)
      const int iconLeft = static_cast<int>(std::lround(25 / 25.4 * 100)), iconTop = static_cast<int>(std::lround(105 / 25.4 * 100));
      // The icon starts at pixel (98, 413) and its 20 mm are about 79 pixels, so an offset of 39
      // hits the middle of the disc. An offset of 2 hits the transparent corner, where the
      // rectangle must show through.
      EXPECT_TRUE(NearColour(PixelToColorRef(got.Pixel(iconLeft + 39, iconTop + 39)), RGB(0xE0, 0, 0)));
      EXPECT_TRUE(NearColour(PixelToColorRef(got.Pixel(iconLeft + 2, iconTop + 2)), RGB(30, 120, 200)));
    }
  }
}

// GDI+ started over the "gdiplus.dll" module for one test, with the few functions it calls.
struct TGdiPlusSession {
  HMODULE Module = nullptr;
  // Zero means GDI+ is not running: the destructor then skips the shutdown, and the test asserts
  // on it before calling any of the function pointers.
  gdip::ULONG_PTR Token = 0;
  gdip::TGdiplusShutdown Shutdown = nullptr;
  gdip::TGdipCreateFromHDC CreateFromHDC = nullptr;
  gdip::TGdipCreateSolidFill CreateSolidFill = nullptr;
  gdip::TGdipFillRectangleI FillRectangleI = nullptr;
  gdip::TGdipDeleteBrush DeleteBrush = nullptr;
  gdip::TGdipDeleteGraphics DeleteGraphics = nullptr;

  TGdiPlusSession() {
    // Registered first so that the LoadLibraryW below can find the module by name.
    RegisterGdiplusModule();
    Module = LoadLibraryW(u"gdiplus.dll");
    if (!Module) return;
    // Looks a function up by name and casts it to the type of the pointer it is stored in. The
    // reference has to be stripped because decltype of the parameter is a reference type, not the
    // pointer type.
    auto bind = [&](auto& AFunction, const char* AName) {
      AFunction = reinterpret_cast<std::remove_reference_t<decltype(AFunction)>>(GetProcAddress(Module, AName));
    };
    gdip::TGdiplusStartup startup = nullptr;
    bind(startup, "GdiplusStartup");
    bind(Shutdown, "GdiplusShutdown");
    bind(CreateFromHDC, "GdipCreateFromHDC");
    bind(CreateSolidFill, "GdipCreateSolidFill");
    bind(FillRectangleI, "GdipFillRectangleI");
    bind(DeleteBrush, "GdipDeleteBrush");
    bind(DeleteGraphics, "GdipDeleteGraphics");
    gdip::GdiplusStartupInput input;
    if (startup(&Token, &input, nullptr) != gdip::Ok) Token = 0;
  }
  ~TGdiPlusSession() {
    // Shutdown is a pointer into the module, so it must be called before the module is released.
    if (Token) Shutdown(Token);
    if (Module) FreeLibrary(Module);
  }
  // A copy would shut down the same token and free the same module a second time.
  TGdiPlusSession(const TGdiPlusSession&) = delete;
  TGdiPlusSession& operator=(const TGdiPlusSession&) = delete;
};

TEST_F(PrinterTest, GdiPlusDrawsOnThePageAsAnImageAtDeviceResolution) {
  if (!HaveTool("pdftoppm")) GTEST_SKIP() << "poppler-utils are not installed";
  TGdiPlusSession gdiplus;
  ASSERT_NE(gdiplus.Token, 0u);
  P->BeginDoc();
  HDC dc = P->GetHandle();
  SetMapMode(dc, MM_LOMETRIC);   // GDI+ draws in device pixels whatever the DC's mapping
  gdip::GpGraphics* graphics = nullptr;
  ASSERT_EQ(gdiplus.CreateFromHDC(dc, &graphics), gdip::Ok);
  gdip::GpSolidFill* green = nullptr;
  gdiplus.CreateSolidFill(0xFF00A000, &green);
  EXPECT_EQ(gdiplus.FillRectangleI(graphics, green, 600, 600, 1200, 600), gdip::Ok);   // 1 x 0.5 inch
  gdiplus.DeleteBrush(green);
  // The graphics object is released while its page is still open, before EndDoc finishes the
  // document.
  gdiplus.DeleteGraphics(graphics);
  P->EndDoc();
  const std::string prefix = std::string(ZELK_TEST_OUTPUT) + "/printer-gdiplus";
  CommandOutput("pdftoppm -r 100 -png -f 1 -l 1 " + Output() + " " + prefix);
  TSurface page(1, 1);
  ASSERT_TRUE(page.LoadFromPng(prefix + "-1.png"));
  // The fill starts at device pixel (600, 600) and is 1200 x 600, so at 100 dpi it covers (100,
  // 100) to (300, 200). Two probes lie inside it, one just left of it and one just below. Had the
  // metric mapping been applied to it, they would not match.
  const std::pair<POINT, COLORREF> probes[] = {{{150, 125}, RGB(0, 0xA0, 0)}, {{105, 105}, RGB(0, 0xA0, 0)},
                                               {{95, 125}, RGB(255, 255, 255)}, {{150, 205}, RGB(255, 255, 255)}};
  for (auto [at, colour] : probes)
    EXPECT_TRUE(NearColour(PixelToColorRef(page.Pixel(at.x, at.y)), colour)) << at.x << ", " << at.y;
}

// ---- The printer DC ----

struct TCapsCase {
  TPrinterOrientation Orientation;
  int Width, Height;
};

TEST_F(PrinterTest, DeviceCapsAndMappingOfA4Pages) {
  // A4 at 600 dpi, rounded: 210 / 25.4 * 600 = 4960.6 and 297 / 25.4 * 600 = 7015.7. The page size
  // must already follow the orientation before a document is open.
  const TCapsCase cases[] = {{poPortrait, 4961, 7016}, {poLandscape, 7016, 4961}};
  for (const TCapsCase& c : cases) {
    P->SetOrientation(c.Orientation);
    EXPECT_EQ(P->GetPageWidth(), c.Width);
    EXPECT_EQ(P->GetPageHeight(), c.Height);
    P->BeginDoc();
    HDC dc = P->GetHandle();
    // The built-in printer has no margins, so the printable size equals the physical size and both
    // offsets are zero. HORZSIZE is in millimetres, not pixels.
    const std::pair<int, int> caps[] = {{LOGPIXELSX, 600},         {LOGPIXELSY, 600},          {HORZRES, c.Width},
                                        {VERTRES, c.Height},       {PHYSICALWIDTH, c.Width},   {PHYSICALHEIGHT, c.Height},
                                        {PHYSICALOFFSETX, 0},      {PHYSICALOFFSETY, 0},       {TECHNOLOGY, DT_RASPRINTER},
                                        {HORZSIZE, c.Width == 4961 ? 210 : 297}};
    for (auto [index, value] : caps) EXPECT_EQ(GetDeviceCaps(dc, index), value) << "index " << index;
    EXPECT_EQ(P->GetPageWidth(), c.Width);
    // Closes the document without writing it, so the next orientation can begin one of its own.
    P->Abort();
  }
}

TEST_F(PrinterTest, LometricMapsTenthsOfMillimetresUpward) {
  P->BeginDoc();
  HDC dc = P->GetHandle();
  SetMapMode(dc, MM_LOMETRIC);
  // The corners of an A4 page and the point one inch in from the top-left: 2100 tenths of a
  // millimetre are 4960.6 pixels, rounded to 4961, and 254 are exactly 600.
  POINT points[] = {{0, 0}, {2100, -2970}, {254, -254}};
  ASSERT_TRUE(LPtoDP(dc, points, 3));
  EXPECT_EQ(points[0].x, 0);
  EXPECT_EQ(points[0].y, 0);
  EXPECT_EQ(points[1].x, 4961);
  EXPECT_EQ(points[1].y, 7016);
  EXPECT_EQ(points[2].x, 600);
  EXPECT_EQ(points[2].y, 600);
  // Converting back must undo the rounding: 4961 * 254 / 600 = 2100.2, which is 2100 again.
  ASSERT_TRUE(DPtoLP(dc, points, 3));
  EXPECT_EQ(points[1].x, 2100);
  EXPECT_EQ(points[1].y, -2970);
  RECT clip;
  EXPECT_EQ(GetClipBox(dc, &clip), SIMPLEREGION);
  EXPECT_EQ(clip.left, 0);
  EXPECT_EQ(clip.top, 0);
  EXPECT_EQ(clip.right, 2100);
  EXPECT_EQ(clip.bottom, -2970);
  // Top is -200 and bottom -900 because y grows upward. The clip box must come back in the same
  // logical units, although 100 units are 236.2 pixels on the device.
  IntersectClipRect(dc, 100, -200, 500, -900);
  EXPECT_EQ(GetClipBox(dc, &clip), SIMPLEREGION);
  EXPECT_EQ(clip.left, 100);
  EXPECT_EQ(clip.top, -200);
  EXPECT_EQ(clip.right, 500);
  EXPECT_EQ(clip.bottom, -900);
  P->Abort();
}

TEST_F(PrinterTest, CanvasFontKeepsItsPointSizeAtThePrinterResolution) {
  P->GetCanvas()->GetFont()->SetSize(12);
  P->BeginDoc();
  EXPECT_EQ(P->GetCanvas()->GetFont()->GetSize(), 12);
  EXPECT_EQ(P->GetCanvas()->GetFont()->GetHeight(), -100);   // 12 pt at 600 dpi
  TFont screen;
  screen.SetSize(9);
  // A font set up away from the printer keeps its point size when assigned, so its height is
  // worked out anew for 600 dpi: 9 * 600 / 72 = 75.
  P->GetCanvas()->SetFont(&screen);
  EXPECT_EQ(P->GetCanvas()->GetFont()->GetHeight(), -75);
  P->EndDoc();
}

TEST_F(PrinterTest, BitmapsArePlacedAndRasterOperationsReadBlankPaper) {
  if (!HaveTool("pdftoppm")) GTEST_SKIP() << "poppler-utils are not installed";
  P->BeginDoc();
  HDC dc = P->GetHandle();
  // a 2 x 2 bitmap of four colours as an inch square at (1, 1) inch, each pixel half an inch
  TMemoryDC checker(dc, 2, 2);
  const COLORREF colours[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(0, 0, 0)};
  // Fills row by row: red and green on top, blue and black below. The stretch then turns each of
  // these pixels into a block of 300 x 300 device pixels.
  for (int i = 0; i < 4; ++i) SetPixelV(checker.Get(), i % 2, i / 2, colours[i]);
  StretchBlt(dc, 600, 600, 600, 600, checker.Get(), 0, 0, 2, 2, SRCCOPY);
  // inverting what is under it: the page reads as white paper, so black
  PatBlt(dc, 1800, 600, 300, 300, DSTINVERT);
  // red XOR white paper: cyan, over a blue square that does not show through
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  RECT square{2400, 600, 3000, 1200};
  FillRect(dc, &square, blue);
  DeleteObject(blue);
  // Only the red pixel is used, over the upper left quarter of the blue square. XOR with white
  // paper gives cyan (0, 255, 255); had the square been read back, the result would be magenta.
  StretchBlt(dc, 2400, 600, 300, 300, checker.Get(), 0, 0, 1, 1, SRCINVERT);
  P->EndDoc();
  const std::string prefix = std::string(ZELK_TEST_OUTPUT) + "/printer-raster";
  CommandOutput("pdftoppm -r 100 -png " + Output() + " " + prefix);
  TSurface page(1, 1);
  ASSERT_TRUE(page.LoadFromPng(prefix + "-1.png"));
  // probes at 100 dpi
  const std::pair<POINT, COLORREF> probes[] = {
      {{110, 110}, RGB(255, 0, 0)},   {{190, 110}, RGB(0, 255, 0)},   {{110, 190}, RGB(0, 0, 255)},
      {{190, 190}, RGB(0, 0, 0)},     {{325, 125}, RGB(0, 0, 0)},     {{425, 125}, RGB(0, 255, 255)},
      {{475, 175}, RGB(0, 0, 255)},   {{95, 95}, RGB(255, 255, 255)}, {{360, 125}, RGB(255, 255, 255)}};
  // The inverted area covers x from 300 to 350 at 100 dpi, so 325 must be black and 360 still
  // white. The probe at (475, 175) is in the part of the blue square the XOR did not touch.
  for (auto [at, colour] : probes)
    EXPECT_TRUE(NearColour(PixelToColorRef(page.Pixel(at.x, at.y)), colour)) << at.x << ", " << at.y;
}

// ---- Errors ----

TEST_F(PrinterTest, ErrorsLeaveNoDocumentBehind) {
  // The actions are lambdas without captures, which convert to plain function pointers and get the
  // fixture's printer as their argument.
  struct TCase {
    const char* Name;
    void (*Act)(TPrinter&);
    const char16_t* Message;
  };
  const TCase cases[] = {
      {"NewPage without BeginDoc", [](TPrinter& A) { A.NewPage(); }, u"Printer is not currently printing"},
      {"EndDoc without BeginDoc", [](TPrinter& A) { A.EndDoc(); }, u"Printer is not currently printing"},
      {"Abort without BeginDoc", [](TPrinter& A) { A.Abort(); }, u"Printer is not currently printing"},
      {"BeginDoc twice", [](TPrinter& A) { A.BeginDoc(); A.BeginDoc(); }, u"Printing in progress"},
      {"unknown printer", [](TPrinter& A) { A.SetPrinter(u"No such printer"); }, u"Printer selected is not valid"},
      {"index outside the list", [](TPrinter& A) { A.SetPrinterIndex(1); }, u"Printer selected is not valid"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    try {
      c.Act(*P);
      ADD_FAILURE() << "no error";
    } catch (const EPrinter& e) {
      EXPECT_EQ(e.Message, c.Message);
    }
    // Only the doubled BeginDoc leaves a document open. Calling Abort unconditionally would itself
    // raise "Printer is not currently printing" in the other cases.
    if (P->GetPrinting()) P->Abort();
    EXPECT_FALSE(fs::exists(Output()));
  }
}

TEST_F(PrinterTest, AbortMidDocumentDiscardsIt) {
  P->BeginDoc();
  DrawSamplePage(P->GetHandle(), false, 1);
  P->NewPage();
  P->Abort();
  EXPECT_TRUE(P->GetAborted());
  EXPECT_FALSE(P->GetPrinting());
  EXPECT_EQ(P->GetHandle(), nullptr);
  // The whole folder is checked, not just the output name, so a leftover temporary file beside it
  // would also fail.
  EXPECT_TRUE(fs::is_empty(Dir)) << "a file was left";
  // The aborted document had reached page 2, so the new one must count from 1 again and clear the
  // aborted flag.
  P->BeginDoc();   // a new document starts cleanly
  EXPECT_FALSE(P->GetAborted());
  EXPECT_EQ(P->GetPageNumber(), 1);
  P->EndDoc();
  EXPECT_TRUE(fs::exists(Output()));
}

TEST_F(PrinterTest, UnwritableFileNameRaisesAndKeepsNothing) {
  // An ordinary file stands where the output path needs a folder, so creating "plain/out.pdf" must
  // fail whatever the user's rights are.
  std::ofstream(Dir + "/plain") << "a file, not a folder";
  P->SetFileName(UTF8ToString(Dir + "/plain/out.pdf"));
  P->BeginDoc();
  DrawSamplePage(P->GetHandle(), false, 1);
  // BeginDoc and the drawing succeed; the bad path shows only when the document is finished. The
  // printer must still leave the printing state.
  EXPECT_THROW(P->EndDoc(), EPrinter);
  EXPECT_FALSE(P->GetPrinting());
  EXPECT_EQ(FileBytes(Dir + "/plain"), "a file, not a folder");
  // The one entry left is "plain" itself, so no partial output or temporary file remains.
  EXPECT_EQ(std::distance(fs::directory_iterator(Dir), fs::directory_iterator()), 1);
  P->SetFileName(u"");
  EXPECT_THROW(P->BeginDoc(), EPrinter);   // no file name at all
}

TEST_F(PrinterTest, BuiltInPrinterIsTheOnlyOneWithoutCups) {
  TStrings* printers = P->GetPrinters();
  ASSERT_EQ(printers->GetCount(), 1);
  EXPECT_EQ(printers->GetStrings(0), PdfFilePrinterName);
  String device;
  P->GetPrinter(device);
  EXPECT_EQ(device, PdfFilePrinterName);
  EXPECT_EQ(DeviceCapabilities(PdfFilePrinterName, u"", DC_ORIENTATION), 90);
  EXPECT_EQ(DeviceCapabilities(u"No such printer", u"", DC_ORIENTATION), -1);
}

// ---- Spooling through CUPS ----

// Waits until the queue has a completed job; its id, or 0.
int CompletedJob(const std::string& AQueue) {
  // Spooling runs in another process, so the queue is polled: 200 tries with 50 ms between them,
  // about 10 seconds before giving up.
  for (int i = 0; i < 200; ++i) {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, AQueue.c_str(), 0, CUPS_WHICHJOBS_COMPLETED);
    // The count is 0 for an empty list and negative when the query fails, so the first entry is
    // read only when there is one. Its id is copied out before the list is freed.
    const int id = count > 0 ? jobs[0].id : 0;
    cupsFreeJobs(count, jobs);
    if (id) return id;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return 0;
}

TEST_F(PrinterTest, JobSpoolsThroughCupsAsTheSamePdf) {
  if (!fs::exists(TPrivateCups::Daemon()) || !fs::exists(TPrivateCups::RawFilter()) || !HaveTool("lpadmin"))
    GTEST_SKIP() << "cupsd is not installed";
  // The daemon's folder lies inside the test's own, and this local object is destroyed before
  // TearDown removes both.
  TPrivateCups cups(Dir + "/cups");
  ASSERT_TRUE(cups.Running()) << cups.ErrorLog();
  ASSERT_TRUE(cups.AddFileQueue("letter", Dir + "/cups/out/letter.pdf", "Letter", false)) << cups.ErrorLog();
  ASSERT_TRUE(cups.AddFileQueue("zelk", Dir + "/cups/out/job.pdf", "A4", true)) << cups.ErrorLog();
  PointCupsAt(cups.Socket);
  // Fixes the time recorded in the documents, so that the spooled PDF and the one written to a
  // file later can be equal byte for byte.
  setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
  // The printer was created while no daemon answered, so its list has to be read again to show the
  // queues.
  P->Refresh();
  ASSERT_EQ(P->GetPrinters()->GetCount(), 3);
  EXPECT_EQ(P->GetPrinters()->GetStrings(0), u"zelk");   // the default comes first
  EXPECT_EQ(P->GetPrinters()->GetStrings(1), u"letter");
  EXPECT_EQ(P->GetPrinters()->GetStrings(2), PdfFilePrinterName);
  EXPECT_EQ(DeviceCapabilities(u"zelk", u"", DC_ORIENTATION), 90);

  // each queue's paper and margins
  struct TPaperCase {
    const char16_t* Queue;
    int PaperWidth, PaperHeight, OffsetX, OffsetY, Width, Height;
  };
  // Letter is 8.5 x 11 inches, 5100 x 6600 pixels at 600 dpi. Its margins count on both sides:
  // 5100 - 2 * 150 = 4800 and 6600 - 2 * 300 = 6000. The A4 queue has none.
  const TPaperCase papers[] = {{u"letter", 5100, 6600, 150, 300, 4800, 6000}, {u"zelk", 4961, 7016, 0, 0, 4961, 7016}};
  for (const TPaperCase& c : papers) {
    P->SetPrinter(c.Queue);
    EXPECT_EQ(P->GetPageWidth(), c.Width);
    EXPECT_EQ(P->GetPageHeight(), c.Height);
    P->BeginDoc();
    const std::pair<int, int> caps[] = {{PHYSICALWIDTH, c.PaperWidth}, {PHYSICALHEIGHT, c.PaperHeight},
                                        {PHYSICALOFFSETX, c.OffsetX},  {PHYSICALOFFSETY, c.OffsetY},
                                        {HORZRES, c.Width},            {VERTRES, c.Height}};
    for (auto [index, value] : caps) EXPECT_EQ(GetDeviceCaps(P->GetHandle(), index), value) << "index " << index;
    P->Abort();
  }
  // two pages through the queue, and the same two into a file for comparison
  auto printTwoPages = [&](const char16_t* ADevice) {
    P->SetPrinter(ADevice);
    // Orientation and title are set for each run, so both documents start from the same settings
    // and differ only in where they go.
    P->SetOrientation(poPortrait);
    P->SetTitle(u"Spooled");
    P->BeginDoc();
    for (int page = 1; page <= 2; ++page) {
      if (page > 1) P->NewPage();
      DrawSamplePage(P->GetHandle(), true, page);
    }
    P->EndDoc();
  };
  printTwoPages(u"zelk");
  // Waiting for completion makes sure the queue has finished writing job.pdf before it is read
  // below.
  const int job = CompletedJob("zelk");
  EXPECT_GT(job, 0) << cups.ErrorLog();
  printTwoPages(PdfFilePrinterName);
  unsetenv("SOURCE_DATE_EPOCH");
  const std::string spooled = FileBytes(Dir + "/cups/out/job.pdf");
  // Checked separately because missing files read as empty, and two empty strings would pass the
  // comparison that follows.
  EXPECT_FALSE(spooled.empty()) << cups.ErrorLog();
  EXPECT_TRUE(spooled == FileBytes(Output())) << "the spooled file is not our PDF";
  const std::string info = CommandOutput("pdfinfo " + Dir + "/cups/out/job.pdf");
  EXPECT_EQ(InfoField(info, "Pages"), "2") << info;

  // a queue that refuses jobs: CUPS's reason, and no job left in it
  ASSERT_TRUE(cups.AddFileQueue("closed", Dir + "/cups/out/closed.pdf", "A4", false)) << cups.ErrorLog();
  // The queue stays listed but takes no new jobs, so it can be selected and drawn for, and the
  // refusal comes only at EndDoc.
  CommandOutput("cupsreject -h " + cups.Socket + " closed");
  P->Refresh();
  P->SetPrinter(u"closed");
  P->BeginDoc();
  DrawSamplePage(P->GetHandle(), false, 1);
  try {
    P->EndDoc();
    ADD_FAILURE() << "a refused job was reported as printed";
  } catch (const EPrinter& e) {
    const String prefix = u"Cannot create the print job: ";
    // Only the fixed beginning is compared, as the rest is CUPS's own wording; the next check asks
    // just that there is some.
    EXPECT_EQ(e.Message.substr(0, prefix.size()), prefix);
    EXPECT_GT(e.Message.size(), prefix.size()) << "no reason from CUPS";
  }
  EXPECT_FALSE(P->GetPrinting());
  cups_job_t* jobs = nullptr;
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "closed", 0, CUPS_WHICHJOBS_ALL);
  cupsFreeJobs(count, jobs);
  // Active and finished jobs are both counted, and a failed query gives a negative count, so it
  // cannot pass for an empty queue.
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(fs::exists(Dir + "/cups/out/closed.pdf"));
}

// The angle a landscape page turns by comes from each queue's PPD; a capability the printer does
// not answer, and a printer nobody knows, answer -1.
TEST_F(PrinterTest, LandscapeAngleIsTheQueuesOwn) {
  if (!fs::exists(TPrivateCups::Daemon()) || !fs::exists(TPrivateCups::RawFilter()) || !HaveTool("lpadmin"))
    GTEST_SKIP() << "cupsd is not installed";
  TPrivateCups cups(Dir + "/cups");
  ASSERT_TRUE(cups.Running()) << cups.ErrorLog();
  // The landscape setting each queue is created with, and the angle expected from it. "Any" leaves
  // the direction open and must answer 90, like the built-in printer.
  const struct {
    const char* Queue;
    const char* Landscape;
    Integer Angle;
  } cases[] = {{"plus", "Plus90", 90}, {"minus", "Minus90", 270}, {"any", "Any", 90}};
  for (const auto& c : cases)
    ASSERT_TRUE(cups.AddFileQueue(c.Queue, Dir + "/cups/out/" + c.Queue + ".pdf", "A4", false, c.Landscape))
        << cups.ErrorLog();
  PointCupsAt(cups.Socket);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Queue);
    EXPECT_EQ(DeviceCapabilities(UTF8ToString(c.Queue), u"", DC_ORIENTATION), c.Angle);
    // The neighbouring capability number is one the printer does not answer, even though the queue
    // itself is known.
    EXPECT_EQ(DeviceCapabilities(UTF8ToString(c.Queue), u"", DC_ORIENTATION + 1), -1);
  }
  EXPECT_EQ(DeviceCapabilities(PdfFilePrinterName, u"", DC_ORIENTATION), 90);
  EXPECT_EQ(DeviceCapabilities(u"gone", u"", DC_ORIENTATION), -1);
}

}  // namespace printertest
