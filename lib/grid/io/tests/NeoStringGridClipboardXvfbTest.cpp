// The grid's clipboard on a real X server: the test runs itself again on Xvfb with the x11 back end,
// and xclip, a second program, reads what a grid copies (the list of types, the text, the HTML) and
// offers text the grid pastes. With LibreOffice installed, the HTML the grid offers converts to the
// copied cells.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "platform/rtl/testsupport/Command.h"
#include "platform/ui/Forms.h"
#include "platform/win/WinSystem.h"
#include "platform/win/Windows.h"
#include "platform/win/testsupport/BackgroundPrograms.h"

namespace grid_clipboard_xvfb_test {

std::string TempFile(const std::string& AName) {
  return std::string(ZELK_TEST_OUTPUT) + "/grid-clip-" + AName + "-" + std::to_string(getpid());
}

std::string FileBytes(const std::string& AFile) {
  std::ifstream in(AFile, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// What `xclip -o -t AType` prints of the clipboard while this program serves it; nullopt where
// xclip fails. Saved in AFile too.
std::optional<std::string> XclipReads(const std::string& AType, const std::string& AFile) {
  const std::string ok = AFile + ".ok", end = AFile + ".end";
  std::remove(ok.c_str());
  x11test::StartInBackground("sh -c \"xclip -selection clipboard -t '" + AType + "' -o > '" + AFile + "' && echo ok > '" +
                                 ok + "'\"",
                             end);
  EXPECT_TRUE(x11test::PumpUntil([&] { return x11test::FileExists(end); }, 45000)) << "xclip did not end";
  if (!x11test::FileExists(ok)) return std::nullopt;
  return FileBytes(AFile);
}

// Has xclip offer Bytes as UTF8_STRING from the file Name; true once this program sees the offer
// (its own data goes when xclip takes the clipboard). xclip marks its end in the file End.
bool XclipOffers(const std::string& Bytes, const std::string& Name, const std::string& End) {
  const std::string in = TempFile(Name);
  std::ofstream(in, std::ios::binary) << Bytes;
  x11test::StartInBackground("xclip -quiet -selection clipboard -t UTF8_STRING -i '" + in + "'", End);
  return x11test::PumpUntil(
      [&] { return GetClipboardOwner() == nullptr && IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE; }, 20000);
}

class GridClipboardXvfbChild : public ::testing::Test {
public:
  void SetUp() override {
    if (!std::getenv("ZELK_GRID_CLIP_CHILD")) GTEST_SKIP() << "runs inside GridClipboardXvfb.SharesCellsWithXclip";
    InitWindowSystem();
    ASSERT_STREQ(WindowSystemBackendName(), "x11");
    Form = new TForm(Application);
    Form->SetBounds(20, 20, 400, 300);
    Grid = new TNeoStringGrid(Form);
    Grid->SetParent(Form);
    Grid->SetBounds(0, 0, 380, 260);
    Grid->SetColCount(3);
    Grid->SetRowCount(4);
    Grid->SetFixedCols(0);
    Grid->SetFixedRows(0);
    TGridOptions o = Grid->GetOptions();
    o.Include(goEditing);
    Grid->SetOptions(o);
    Form->Show();
    x11test::PumpFor(100);
  }
  void TearDown() override { delete Form; }
  TForm* Form = nullptr;
  TNeoStringGrid* Grid = nullptr;
};

TEST_F(GridClipboardXvfbChild, AnotherProgramReadsAndOffersCells) {
  Grid->GetNavigation()->SetAllowFmtClipboard(true);
  Grid->GetNavigation()->SetAllowRTFClipboard(true);
  Grid->SetCells(0, 0, u"{\\rtf1\\ansi Rich}");
  Grid->SetCells(1, 0, u"Gr\u00FC\u00DFe");
  Grid->SetCells(0, 1, u"12");
  Grid->SetCells(1, 1, u"34");
  Grid->SetSelection(GridRectOf(0, 0, 1, 1));
  Grid->CopySelectionToClipboard();

  std::optional<std::string> targets = XclipReads("TARGETS", TempFile("targets"));
  ASSERT_TRUE(targets);
  for (const char* t : {"UTF8_STRING", "text/rtf", "application/x-clipformat-TNeoStringGrid%20Cells"})
    EXPECT_NE(targets->find(std::string(t) + "\n"), std::string::npos) << t << " is not among\n" << *targets;
  EXPECT_EQ(XclipReads("UTF8_STRING", TempFile("text")), std::optional<std::string>("Rich\tGr\xC3\xBC\xC3\x9F" "e\r\n12\t34\r\n"));
  EXPECT_EQ(XclipReads("text/rtf", TempFile("rtf")), std::optional<std::string>("{\\rtf1\\ansi Rich}"));

  // The HTML command: the table's document without the offsets header.
  Grid->CopyRectToClipboardAsHTML(GridRectOf(0, 1, 1, 1));
  const std::string htmlFile = TempFile("table.html");
  std::optional<std::string> html = XclipReads("text/html", htmlFile);
  ASSERT_TRUE(html);
  EXPECT_EQ(html->find("Version:"), std::string::npos);
  EXPECT_NE(html->find("<table"), std::string::npos) << *html;
  EXPECT_NE(html->find(">12<"), std::string::npos) << *html;
  if (HaveCommands("soffice")) {
    const std::string dir = TempFile("lo");
    const std::string convert = "timeout 180 soffice -env:UserInstallation=file://" + dir + "/profile --headless " +
                                "--infilter=calc_HTML_WebQuery --convert-to csv --outdir '" + dir + "' '" + htmlFile +
                                "' >/dev/null 2>&1";
    ASSERT_EQ(Shell(convert), 0) << convert;
    const std::string csv = FileBytes(dir + "/" + std::filesystem::path(htmlFile).stem().string() + ".csv");
    EXPECT_NE(csv.find("12,34"), std::string::npos) << csv;
    std::filesystem::remove_all(dir);
  } else {
    std::printf("soffice is not installed: the HTML is not read by LibreOffice\n");
  }

  // Text another program offers pastes into the grid.
  const std::string end = TempFile("in.end");
  ASSERT_TRUE(XclipOffers("p\tq\nr\ts\n", "in", end)) << "xclip's offer was not seen";
  Grid->SetSelection(GridRectOf(1, 2, 1, 2));
  Grid->PasteSelectionFromClipboard();
  EXPECT_EQ(Grid->GetCells(1, 2), u"p");
  EXPECT_EQ(Grid->GetCells(2, 3), u"s");
  // Taking the clipboard back ends xclip.
  Grid->CopySelectionToClipboard();
  EXPECT_TRUE(x11test::PumpUntil([&] { return x11test::FileExists(end); }, 20000)) << "xclip kept serving";
}

// Rows that end in empty cells travel whole both ways: xclip reads the grid's copy of one such row
// with its final TAB, and a text xclip offers whose last row ends in TAB pastes every row.
TEST_F(GridClipboardXvfbChild, RowsEndingInEmptyCellsTravelWhole) {
  Grid->SetCells(0, 0, u"a ä");
  Grid->SetCells(1, 0, u"😀");
  Grid->SetSelection(GridRectOf(0, 0, 2, 0));
  Grid->CopySelectionToClipboard();
  EXPECT_EQ(XclipReads("UTF8_STRING", TempFile("row")), std::optional<std::string>("a \xC3\xA4\t\xF0\x9F\x98\x80\t"));

  const std::string end = TempFile("tabs.end");
  ASSERT_TRUE(XclipOffers("p\tq\r\nx\t", "tabs", end)) << "xclip's offer was not seen";
  Grid->SetSelection(GridRectOf(0, 2, 0, 2));
  Grid->PasteSelectionFromClipboard();
  EXPECT_EQ(Grid->GetCells(0, 2), u"p");
  EXPECT_EQ(Grid->GetCells(1, 2), u"q");
  EXPECT_EQ(Grid->GetCells(0, 3), u"x");
  Grid->CopySelectionToClipboard();
  EXPECT_TRUE(x11test::PumpUntil([&] { return x11test::FileExists(end); }, 20000)) << "xclip kept serving";
}

TEST(GridClipboardXvfb, SharesCellsWithXclip) {
  if (!HaveCommands("Xvfb xclip")) GTEST_SKIP() << "Xvfb or xclip is not installed";
  const std::string env = "ZELK_GRID_CLIP_CHILD=1 ZELK_BACKEND=x11 " + LeakSuppressions();
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  self[n] = 0;
  std::string cmd = "env " + env + OnXvfb("-screen 0 640x480x24") + "'" + self +
                    "' --gtest_filter=GridClipboardXvfbChild.* > /dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << "the child's output: run " << cmd << " without the redirection";
}

}  // namespace grid_clipboard_xvfb_test
