// A long command shows how far it has come in the page's caption, the windows painted each time the
// percentage changes and only then, and nothing a person does meanwhile reaches the grid it reads:
// the demo run headless with --log, which prints each caption shown (one turn of the message loop
// each), and input queued before the command so that the command meets it while it runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "lib/grid/demo/testsupport/DemoRun.h"
#include "platform/rtl/testsupport/Command.h"

namespace demo_progress_test {

namespace fs = std::filesystem;

using demo_run::CsvRows;
using demo_run::Lines;
using demo_run::RunCommands;
using demo_run::RunFolder;
using demo_run::TDemoOutcome;

const std::string ProgressRows = "--rows 3000 --log";

// The captions the run showed while its commands ran that begin with Prefix, in order.
std::vector<std::string> ProgressShown(const TDemoOutcome& Run, const std::string& Prefix) {
  std::vector<std::string> shown;
  for (const std::string& line : Lines(Run.Run.Output))
    if (line.rfind("Progress=" + Prefix, 0) == 0) shown.push_back(line.substr(9 + Prefix.size()));
  return shown;
}

// The percentages of captions ending "N%", in order; -1 for a caption that does not.
std::vector<int> Percentages(const std::vector<std::string>& Shown) {
  std::vector<int> percent;
  for (const std::string& caption : Shown) {
    const std::size_t space = caption.rfind(' ');
    int p = -1;
    if (caption.back() == '%' && std::sscanf(caption.c_str() + space + 1, "%d%%", &p) != 1) p = -1;
    percent.push_back(p);
  }
  return percent;
}

void ExpectRisingToAll(const std::vector<int>& Percent) {
  ASSERT_FALSE(Percent.empty());
  EXPECT_LE(Percent.size(), 101u);
  for (std::size_t i = 0; i < Percent.size(); ++i) {
    EXPECT_GE(Percent[i], 0) << i;
    if (i > 0) {
      EXPECT_GT(Percent[i], Percent[i - 1]) << i;
    }
  }
  EXPECT_EQ(Percent.back(), 100);
}

std::size_t CsvRowCount(const fs::path& File) { return Lines(CsvRows(File)).size(); }

TEST(DemoProgress, ASaveShowsEachPercentageOnceAndGivesTheCaptionBack) {
  const fs::path dir = RunFolder("progress-save");
  const TDemoOutcome run = RunCommands(dir, ProgressRows, "menu:Save as CSV:DIR/rows.csv");
  ASSERT_TRUE(run.Run.Succeeded()) << run.Command << "\n" << run.Run.Output;
  ExpectRisingToAll(Percentages(ProgressShown(run, "NeoGrid - Save as CSV: ")));
  EXPECT_EQ(run.Line("Caption"), "NeoGrid") << run.Run.Output;
  EXPECT_EQ(CsvRowCount(dir / "rows.csv"), 3001u);
}

// The pages counted, then drawn: one caption per percentage of each, the last naming the last page
// of the printout.
TEST(DemoProgress, APrintShowsThePagesCountedAndThenTheDrawnOnes) {
  if (!HaveCommands("pdfinfo")) GTEST_SKIP() << "poppler-utils are not installed";
  const fs::path dir = RunFolder("progress-print");
  const std::string pdf = (dir / "out.pdf").string();
  const TDemoOutcome run = RunCommands(dir, ProgressRows, "menu:Print settings:Printer: PDF file,menu:Print",
                                       "ZELK_PRINTER_FILE='" + pdf + "' ");
  ASSERT_TRUE(run.Run.Succeeded()) << run.Command << "\n" << run.Run.Output;
  const std::vector<std::string> shown = ProgressShown(run, "NeoGrid - Print: ");
  std::vector<std::string> counting, drawing;
  for (const std::string& caption : shown)
    (caption.rfind("counting the pages ", 0) == 0 ? counting : drawing).push_back(caption);
  ExpectRisingToAll(Percentages(counting));
  // The counting comes first.
  ASSERT_FALSE(drawing.empty());
  EXPECT_EQ(shown.front().rfind("counting", 0), 0u) << shown.front();
  EXPECT_EQ(drawing.front().rfind("page ", 0), 0u) << drawing.front();
  EXPECT_LE(drawing.size(), 101u);
  int pages = 0;
  for (const std::string& line : Lines(RunCommand("pdfinfo '" + pdf + "' 2>&1").Output))
    if (line.rfind("Pages:", 0) == 0) pages = std::atoi(line.c_str() + 6);
  ASSERT_GT(pages, 1);
  EXPECT_EQ(drawing.back(), "page " + std::to_string(pages) + " of " + std::to_string(pages));
  EXPECT_EQ(run.Line("Caption"), "NeoGrid") << run.Run.Output;
}

// A cell typed over, a click on Remove rows and a close of the window, all given before the save
// handles them: the save meets them while it shows its progress. None reaches the page: every row
// is saved as it was, and saved so again by the command after it, and the window stays.
TEST(DemoProgress, AClickTypingOrACloseWhileASaveRunsIsRefused) {
  const fs::path dir = RunFolder("progress-refused");
  const TDemoOutcome run = RunCommands(dir, ProgressRows,
                                       "queued:key:right,queued:type:Zoe,queued:key:enter,queued:button:Remove rows,"
                                       "queued:close,menu:Save as CSV:DIR/during.csv,menu:Save as CSV:DIR/after.csv");
  ASSERT_TRUE(run.Run.Succeeded()) << run.Command << "\n" << run.Run.Output;
  EXPECT_NE(run.Run.Output.find("The window stays open while Save as CSV runs"), std::string::npos) << run.Run.Output;
  for (const char* file : {"during.csv", "after.csv"}) {
    SCOPED_TRACE(file);
    const std::vector<std::string> rows = Lines(CsvRows(dir / file));
    ASSERT_EQ(rows.size(), 3001u);
    EXPECT_EQ(rows[1], "1|Y|Anna Berger|0|01.01.2000|0.00|Basel||CH|+41 20 100 00|offen|Zeile 1");
  }
  EXPECT_EQ(run.Line("Caption"), "NeoGrid") << run.Run.Output;
}

}  // namespace demo_progress_test
