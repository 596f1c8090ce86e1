// The grid demo's print preview as a person uses it, headless and on a real X server (Xvfb): the
// page buttons walk the pages, the zoom box scales the page, and Print writes every page into the
// built-in PDF printer's file. The PNGs stay under the build folder for a person to look at.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "lib/grid/core/testsupport/GridDemoShot.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/testsupport/Command.h"
#include "platform/ui/testsupport/PrivateCups.h"

namespace print_preview_demo_test {

namespace fs = std::filesystem;

class PreviewShot : public TGridDemoShot {
public:
  // The page's command buttons come above the preview's own bar, which its places count.
  bool Run(const std::string& Name, const std::string& Actions, bool Xvfb, const std::string& Pdf = {},
           const std::string& Env = {}) {
    return RunDemo("--print-preview --report", Name, Actions, Xvfb,
                   Env + (Pdf.empty() ? "" : "ZELK_PRINTER_FILE='" + Pdf + "' "));
  }
  // The report's KEY=VALUE fields.
  std::string Field(const std::string& Key) const {
    std::istringstream words(Output);
    for (std::string word; words >> word;)
      if (word.rfind(Key + "=", 0) == 0) return word.substr(Key.size() + 1);
    return {};
  }
  int Number(const std::string& Key) const { return std::atoi(Field(Key).c_str()); }
  // The share of white pixels in the page's picture at the top left of the scrolling box.
  double WhiteShare(int Width, int Height) const {
    const int left = 12, top = 46;
    const int white = Count(left, top, left + Width, top + Height, [](COLORREF C) { return C == RGB(255, 255, 255); });
    return static_cast<double>(white) / (Width * Height);
  }
};

void WalkPagesScenario(bool Xvfb) {
  const std::string suffix = Xvfb ? "Xvfb" : "";
  PreviewShot first, second, back;
  ASSERT_TRUE(first.Run("PrintPreviewPage1" + suffix + ".png", "", Xvfb)) << first.Command << first.Output;
  EXPECT_EQ(first.Number("Page"), 1) << first.Output;
  EXPECT_EQ(first.Number("Zoom"), 75) << first.Output;
  const int pages = first.Number("Pages");
  // A thousand rows of about 5 mm on A4 pages.
  EXPECT_GT(pages, 10) << first.Output;
  EXPECT_LT(pages, 40) << first.Output;
  // The page is white paper with the table on it.
  EXPECT_GT(first.WhiteShare(300, 400), 0.6) << first.Command;

  ASSERT_TRUE(second.Run("PrintPreviewPage2" + suffix + ".png", "next", Xvfb)) << second.Command;
  EXPECT_EQ(second.Number("Page"), 2) << second.Output;
  EXPECT_EQ(second.Number("Pages"), pages);
  // Another page: other rows, so other pixels in the table.
  int changed = 0;
  for (int y = 46; y < 500; ++y)
    for (int x = 12; x < 560; ++x) changed += first.At(x, y) != second.At(x, y) ? 1 : 0;
  EXPECT_GT(changed, 1000);

  // Previous on the first page is disabled; walking on and back ends on page 2.
  ASSERT_TRUE(back.Run("PrintPreviewBack" + suffix + ".png", "prev,next,next,next,prev", Xvfb)) << back.Command;
  EXPECT_EQ(back.Number("Page"), 3) << back.Output;
}

TEST(NeoGridPrintPreviewDemo, HeadlessButtonsWalkThePages) { WalkPagesScenario(false); }

TEST(NeoGridPrintPreviewDemo, XvfbButtonsWalkThePages) {
  if (!HaveCommands("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  WalkPagesScenario(true);
}

TEST(NeoGridPrintPreviewDemo, ZoomBoxScalesThePage) {
  std::map<int, std::pair<int, int>> sizes;
  for (int zoom : {50, 100, 150}) {
    PreviewShot shot;
    ASSERT_TRUE(shot.Run("PrintPreviewZoom" + std::to_string(zoom) + ".png", "zoom:" + std::to_string(zoom), false))
        << shot.Command;
    EXPECT_EQ(shot.Number("Zoom"), zoom) << shot.Output;
    const std::string image = shot.Field("Image");
    const auto comma = image.find(',');
    ASSERT_NE(comma, std::string::npos) << shot.Output;
    sizes[zoom] = {std::stoi(image.substr(0, comma)), std::stoi(image.substr(comma + 1))};
  }
  // A4 at 96 pixels per inch is about 794 x 1123.
  EXPECT_NEAR(sizes[100].first, 794, 4);
  EXPECT_NEAR(sizes[100].second, 1123, 4);
  EXPECT_EQ(sizes[50].first, sizes[100].first / 2);
  EXPECT_EQ(sizes[150].second, sizes[100].second * 3 / 2);

  PreviewShot wrong;
  EXPECT_FALSE(wrong.Run("PrintPreviewBadZoom.png", "zoom:60", false)) << wrong.Output;
}

TEST(NeoGridPrintPreviewDemo, PrintButtonWritesEveryPageToThePdfPrinter) {
  if (!HaveCommands("pdfinfo pdftotext")) GTEST_SKIP() << "poppler-utils are not installed";
  const fs::path pdf = fs::path(ZELK_TEST_OUTPUT) / "PrintPreviewDemo.pdf";
  fs::remove(pdf);
  PreviewShot shot;
  ASSERT_TRUE(shot.Run("PrintPreviewPrinted.png", "next,print", false, pdf.string())) << shot.Command;
  const int pages = shot.Number("Pages");
  EXPECT_NE(shot.Output.find("Status=Printed " + std::to_string(pages) + " pages on PDF file"), std::string::npos)
      << shot.Output;
  const TCommandRun info = RunCommand("pdfinfo '" + pdf.string() + "'");
  EXPECT_NE(info.Output.find("Pages:           " + std::to_string(pages) + "\n"), std::string::npos) << info.Output;
  // The last page holds the last row; every page the title and the repeated header row.
  const std::string last = RunCommand("pdftotext -f " + std::to_string(pages) + " -l " + std::to_string(pages) +
                                      " '" + pdf.string() + "' -").Output;
  EXPECT_NE(last.find("1000"), std::string::npos) << last;
  EXPECT_NE(last.find("NeoGrid - People"), std::string::npos) << last;
  EXPECT_NE(last.find("Person"), std::string::npos) << last;
}

// A private CUPS daemon whose default queue writes its jobs into a file: that queue comes first
// in the printers, Print sends every page through it.
TEST(NeoGridPrintPreviewDemo, PrintButtonPrintsThroughACupsQueue) {
  if (!fs::exists(TPrivateCups::Daemon()) || !fs::exists(TPrivateCups::RawFilter()) || !HaveCommands("lpadmin"))
    GTEST_SKIP() << "cupsd is not installed";
  if (!HaveCommands("pdfinfo")) GTEST_SKIP() << "poppler-utils are not installed";
  char pattern[] = "/tmp/zelk-previewcups-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  const auto removeDir = ScopeExit([&] { fs::remove_all(dir); });
  TPrivateCups cups(dir + "/cups");
  ASSERT_TRUE(cups.Running()) << cups.ErrorLog();
  const std::string job = dir + "/cups/out/job.pdf";
  ASSERT_TRUE(cups.AddFileQueue("zelkqueue", job, "A4", true)) << cups.ErrorLog();
  PreviewShot shot;
  ASSERT_TRUE(shot.Run("PrintPreviewCups.png", "print", false, {}, "CUPS_SERVER='" + cups.Socket + "' "))
      << shot.Command << shot.Output;
  const int pages = shot.Number("Pages");
  EXPECT_NE(shot.Output.find("Status=Printed " + std::to_string(pages) + " pages on zelkqueue"), std::string::npos)
      << shot.Output;
  // The daemon writes the job when it has taken it in full.
  std::string info;
  for (int i = 0; i < 200 && info.find("Pages:") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    info = RunCommand("pdfinfo '" + job + "' 2>/dev/null").Output;
  }
  EXPECT_NE(info.find("Pages:           " + std::to_string(pages) + "\n"), std::string::npos) << info << cups.ErrorLog();
}

}  // namespace print_preview_demo_test
