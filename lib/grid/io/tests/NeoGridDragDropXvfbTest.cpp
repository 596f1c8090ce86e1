// The grid's drag and drop on a real X server: the test runs itself again on Xvfb with the x11 back
// end, and xdotool drags between two windows of this program (text, then cells, over XDND) and from
// a Qt program (an address) into a window of this program.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/io/NeoGridDragDrop.h"
#include "lib/grid/io/NeoGridOleDrop.h"
#include "lib/grid/io/testsupport/GridDragDropTestSupport.h"
#include "platform/rtl/testsupport/Command.h"
#include "platform/win/Ole2.h"
#include "platform/win/WinSystem.h"
#include "platform/win/Windows.h"
#include "platform/win/testsupport/BackgroundPrograms.h"
#include "platform/ui/Forms.h"
#include "platform/win/testsupport/XdndProbe.h"
#include "platform/win/testsupport/XlibXdndTarget.h"

namespace grid_dragdrop_xvfb_test {

// The process id keeps the files of parallel runs apart, and a file left by an earlier run from
// being taken for a fresh one.
std::string TempFile(const std::string& AName) {
  return std::string(ZELK_TEST_OUTPUT) + "/grid-xdnd-" + AName + "-" + std::to_string(getpid());
}

// Runs just in the child process that the last test of this file starts with ZELK_GRID_XDND_CHILD
// set; in an ordinary run its tests are skipped, because they need the display and back end set up
// for that child.
class GridDragDropXvfbChild : public ::testing::Test {
public:
  void SetUp() override {
    if (!std::getenv("ZELK_GRID_XDND_CHILD")) GTEST_SKIP() << "runs inside GridDragDropXvfb.DragsOverXdnd";
    InitWindowSystem();
    // Without this check the tests could pass on another back end and say nothing about XDND.
    ASSERT_STREQ(WindowSystemBackendName(), "x11");
    OleInitialize(nullptr);
    Target.Reset(new griddndtest::TRecTarget(), true);
  }
  void TearDown() override {
    // The handler refers to local variables of the test that has just ended, so it is dropped
    // before anything else.
    x11test::OnProbePress() = nullptr;
    Target.Reset();
    OleUninitialize();
  }
  // Drags with xdotool from (120, 100) into the target window at (420, 110) and waits for the drop.
  void DragIntoTarget(const std::string& AName) {
    std::string end = TempFile(AName + ".end");
    x11test::XdoDrag(POINT{120, 100}, POINT{420, 110}, end);
    ASSERT_TRUE(x11test::PumpUntil([&] { return !Target->Got.empty(); })) << "nothing was dropped";
    // xdotool writes the end file when it is done. Waiting for it keeps its last input events out
    // of the next drag.
    x11test::PumpUntil([&] { return x11test::FileExists(end); }, 10000);
  }
  wincore::TComRef<griddndtest::TRecTarget> Target;
};

TEST_F(GridDragDropXvfbChild, TextAndCellsTravelBetweenTwoWindows) {
  HWND a = x11test::XdndProbeWindow(20, 30);
  HWND b = x11test::XdndProbeWindow(320, 30);
  ASSERT_EQ(RegisterDragDrop(b, Target.Get()), S_OK);
  TMemoryStream cells;
  // Eleven characters and four bytes of binary make 15. The zero and the FF byte show that the
  // transfer neither stops at a zero nor converts the cells as text.
  const std::string bytes("grid cells \x01\x02\x00\xFF", 15);
  cells.Write(bytes.data(), static_cast<Int64>(bytes.size()));
  wincore::TComRef<TNSGDropSource> source;
  source.Reset(new TNSGDropSource(), true);
  HRESULT result = E_FAIL;
  DWORD effect = 0;
  TMemoryStream* offered = nullptr;
  // One handler serves both drags: it reads offered at the moment of the press, null for the text
  // and the stream for the second round.
  x11test::OnProbePress() = [&](HWND) {
    result = DragCellText(source.Get(), u"a\tb \u00FC", u"", effect, DROPEFFECT_COPY | DROPEFFECT_MOVE, offered);
  };
  // Gives the X server time to show the windows before xdotool presses in them.
  x11test::PumpFor(200);
  DragIntoTarget("text");
  EXPECT_EQ(result, DRAGDROP_S_DROP);
  EXPECT_EQ(effect, DROPEFFECT_MOVE);
  EXPECT_EQ(Target->Got, (std::vector<std::string>{"text a\tb \xC3\xBC"}));

  Target->Got.clear();
  offered = &cells;
  DragIntoTarget("cells");
  EXPECT_EQ(result, DRAGDROP_S_DROP);
  // Text is offered here as well, but the cells are preferred, as in the drags without an X
  // server.
  EXPECT_EQ(Target->Got, (std::vector<std::string>{"cells " + std::to_string(bytes.size())}));
  EXPECT_EQ(Target->LastCells, bytes);
  RevokeDragDrop(b);
  DestroyWindow(a);
  DestroyWindow(b);
}

#ifdef ZELK_QT_XDND_PEER
TEST_F(GridDragDropXvfbChild, AnAddressFromAQtProgramArrives) {
  HWND b = x11test::XdndProbeWindow(320, 200);
  ASSERT_EQ(RegisterDragDrop(b, Target.Get()), S_OK);
  std::string log = TempFile("qt-source.log"), peerEnd = TempFile("qt-source.end");
  // The Qt program is the source; its leak check is switched off so that it does not decide how
  // the program ends. It writes "ready" to the log once it can be dragged from, and the test must
  // not press earlier.
  x11test::StartInBackground(std::string("env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=xcb '") + ZELK_QT_XDND_PEER +
                                 "' source 20 200 '" + log + "'",
                             peerEnd);
  auto ready = [&] {
    for (const std::string& l : FileLines(log))
      if (l == "ready") return true;
    return false;
  };
  ASSERT_TRUE(x11test::PumpUntil(ready, 15000)) << "the Qt peer did not start";
  x11test::PumpFor(100);
  std::string end = TempFile("qt-drag.end");
  // The start point lies in the Qt window placed at (20, 200), the end point in the probe window
  // at (320, 200).
  x11test::XdoDrag(POINT{120, 270}, POINT{420, 280}, end);
  ASSERT_TRUE(x11test::PumpUntil([&] { return !Target->Got.empty(); })) << "nothing was dropped";
  // The drop hands the object's plain text over; the address reads as the 8-bit format holds it.
  EXPECT_EQ(Target->Got, (std::vector<std::string>{"url qt text \xC3\xA9"}));
  EXPECT_EQ(Target->Address, "https://example.org/x");
  x11test::PumpUntil([&] { return x11test::FileExists(peerEnd); }, 15000);
  x11test::PumpUntil([&] { return x11test::FileExists(end); }, 10000);
  RevokeDragDrop(b);
  DestroyWindow(b);
}
#endif

#ifdef ZELK_XLIB_XDND_TARGET
// A grid that drags whole rows and removes them once they moved: a row of umlauts, an emoji and an
// amount with thousand separators dragged into a program in plain Xlib (which reads UTF8_STRING, as
// a GTK text view does) arrives there whole and leaves the grid; where the program reports the drop
// taken without having read it, the row stays.
TEST_F(GridDragDropXvfbChild, ARowDraggedIntoAnotherProgramArrivesWholeBeforeItLeaves) {
  struct TCase {
    const char* Name;
    const char* Extra;
    bool Reads;
  };
  // The emoji lies outside the 16-bit range: two units in the grid's string, four bytes in UTF-8,
  // so a conversion unit by unit would damage it.
  const String name = u"Gr\u00FC\u00DFe \U0001F600 Zo\u00EB";
  for (const TCase& c : {TCase{"xlib-row", "", true}, TCase{"xlib-row-unread", " unread", false}}) {
    SCOPED_TRACE(c.Name);
    auto* form = new TForm(Application);
    // Without a border the grid begins at the form's own corner.
    form->SetBorderStyle(bsNone);
    form->SetBounds(20, 30, 300, 150);
    auto* g = new TNeoStringGrid(form);
    g->SetParent(form);
    g->SetBounds(0, 0, 300, 150);
    g->SetColCount(4);
    g->SetRowCount(4);
    const String rows[3][4] = {{u"1", u"plain", u"Bern", u"5"},
                               {u"2", name, u"Z\u00FCrich", u"2,167,730.10"},
                               {u"3", u"last", u"Genf", u"7"}};
    for (Integer r = 1; r <= 3; ++r)
      for (Integer col = 0; col < 4; ++col) g->SetCells(col, r, rows[r - 1][col]);
    g->SetOptions(g->GetOptions() + goRowSelect);
    g->GetNavigation()->SetAllowFmtClipboard(true);
    TDragDropSettings* s = g->GetDragDropSettings();
    // These three make the grid a drag source, let it remove the rows after a move and have it
    // drag entire rows.
    s->SetOleDropSource(true);
    s->SetOleRemoveRows(true);
    s->SetOleEntireRows(true);
    bool stopped = false;
    g->OnOleDragStop = [&stopped](TObject*, Integer) { stopped = true; };
    form->Show();
    x11test::PumpFor(200);
    // Row 2 from column 1 to 3, the row with the umlauts, the emoji and the amount.
    TGridRect sel;
    sel.Left = 1;
    sel.Right = 3;
    sel.Top = sel.Bottom = 2;
    g->SetSelection(sel);
    const std::string dragged = UTF8Encode(g->GetSelectedText());
    // Makes sure the expected text really holds the name, so the comparison at the end cannot
    // succeed on an empty selection.
    ASSERT_NE(dragged.find(UTF8Encode(name)), std::string::npos) << dragged;

    const std::string log = TempFile(std::string(c.Name) + ".log"), peerEnd = TempFile(std::string(c.Name) + ".end");
    x11test::StartInBackground(std::string("'") + ZELK_XLIB_XDND_TARGET + "' 340 30 '" + log + "'" + c.Extra, peerEnd);
    ASSERT_TRUE(x11test::PumpUntil([&] {
      for (const std::string& l : FileLines(log))
        if (l == "ready") return true;
      return false;
    }, 15000)) << "the Xlib program did not start";
    // The middle of a cell in the selected row, turned into screen coordinates, because the press
    // must hit the selection to start the drag.
    const TRect cell = g->CellRect(1, 2);
    const TPoint from = g->ClientToScreen(TPoint{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
    const std::string end = TempFile(std::string(c.Name) + "-drag.end");
    x11test::XdoDrag(POINT{from.x, from.y}, POINT{440, 100}, end);
    // The grid's stop event comes first, then the end of the other program; its log is complete
    // only after that and is read below.
    ASSERT_TRUE(x11test::PumpUntil([&] { return stopped; })) << "the drag never ended";
    ASSERT_TRUE(x11test::PumpUntil([&] { return x11test::FileExists(peerEnd); }, 15000)) << "the Xlib program did not end";
    x11test::PumpUntil([&] { return x11test::FileExists(end); }, 10000);
    const std::vector<std::string> lines = FileLines(log);
    EXPECT_EQ(x11test::XlibTargetBytes(lines), c.Reads ? dragged : std::string("(none)"));
    // After the removal 3 of 4 rows remain and "last" has moved up from row 3 to row 2; unread,
    // row 2 still holds the name.
    if (c.Reads) {
      EXPECT_EQ(g->GetRowCount(), 3);
      EXPECT_EQ(g->GetCells(1, 2), u"last");
    } else {
      EXPECT_EQ(g->GetRowCount(), 4);
      EXPECT_EQ(g->GetCells(1, 2), name);
    }
    delete form;
  }
}
#endif

// Starts this same program again under Xvfb, limited to the child tests. The filter leaves this
// test out, so the child does not start another child.
TEST(GridDragDropXvfb, DragsOverXdnd) {
  if (!HaveCommands("Xvfb xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
#ifndef ZELK_QT_XDND_PEER
  std::printf("Qt5 was not found: the drag from a Qt program is left out\n");
#endif
  const std::string env = "ZELK_GRID_XDND_CHILD=1 ZELK_BACKEND=x11 " + LeakSuppressions();
  char self[4096];
  // readlink writes no terminating zero, so one byte is kept free for it and set from the returned
  // length.
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  self[n] = 0;
  std::string cmd = "env " + env + OnXvfb("-screen 0 640x480x24") + "'" + self +
                    "' --gtest_filter=GridDragDropXvfbChild.* > /dev/null";
  // Any failed child test makes the exit status non-zero. The child's standard output is
  // discarded, hence the hint with the command to repeat.
  EXPECT_EQ(std::system(cmd.c_str()), 0) << "the child's output: run " << cmd << " without the redirection";
}

}  // namespace grid_dragdrop_xvfb_test
