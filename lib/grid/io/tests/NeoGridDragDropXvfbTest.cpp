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

#include "lib/grid/io/NeoGridDragDrop.h"
#include "lib/grid/io/testsupport/GridDragDropTestSupport.h"
#include "platform/rtl/testsupport/Command.h"
#include "platform/win/Ole2.h"
#include "platform/win/WinSystem.h"
#include "platform/win/Windows.h"
#include "platform/win/testsupport/BackgroundPrograms.h"
#include "platform/win/testsupport/XdndProbe.h"

namespace grid_dragdrop_xvfb_test {

std::string TempFile(const std::string& AName) {
  return std::string(ZELK_TEST_OUTPUT) + "/grid-xdnd-" + AName + "-" + std::to_string(getpid());
}

class GridDragDropXvfbChild : public ::testing::Test {
public:
  void SetUp() override {
    if (!std::getenv("ZELK_GRID_XDND_CHILD")) GTEST_SKIP() << "runs inside GridDragDropXvfb.DragsOverXdnd";
    InitWindowSystem();
    ASSERT_STREQ(WindowSystemBackendName(), "x11");
    OleInitialize(nullptr);
    Target.Reset(new griddndtest::TRecTarget(), true);
  }
  void TearDown() override {
    x11test::OnProbePress() = nullptr;
    Target.Reset();
    OleUninitialize();
  }
  // Drags with xdotool from (120, 100) into the target window at (420, 110) and waits for the drop.
  void DragIntoTarget(const std::string& AName) {
    std::string end = TempFile(AName + ".end");
    x11test::XdoDrag(POINT{120, 100}, POINT{420, 110}, end);
    ASSERT_TRUE(x11test::PumpUntil([&] { return !Target->Got.empty(); })) << "nothing was dropped";
    x11test::PumpUntil([&] { return x11test::FileExists(end); }, 10000);
  }
  wincore::TComRef<griddndtest::TRecTarget> Target;
};

TEST_F(GridDragDropXvfbChild, TextAndCellsTravelBetweenTwoWindows) {
  HWND a = x11test::XdndProbeWindow(20, 30);
  HWND b = x11test::XdndProbeWindow(320, 30);
  ASSERT_EQ(RegisterDragDrop(b, Target.Get()), S_OK);
  TMemoryStream cells;
  const std::string bytes("grid cells \x01\x02\x00\xFF", 15);
  cells.Write(bytes.data(), static_cast<Int64>(bytes.size()));
  wincore::TComRef<TNSGDropSource> source;
  source.Reset(new TNSGDropSource(), true);
  HRESULT result = E_FAIL;
  DWORD effect = 0;
  TMemoryStream* offered = nullptr;
  x11test::OnProbePress() = [&](HWND) {
    result = DragCellText(source.Get(), u"a\tb \u00FC", u"", effect, DROPEFFECT_COPY | DROPEFFECT_MOVE, offered);
  };
  x11test::PumpFor(200);
  DragIntoTarget("text");
  EXPECT_EQ(result, DRAGDROP_S_DROP);
  EXPECT_EQ(effect, DROPEFFECT_MOVE);
  EXPECT_EQ(Target->Got, (std::vector<std::string>{"text a\tb \xC3\xBC"}));

  Target->Got.clear();
  offered = &cells;
  DragIntoTarget("cells");
  EXPECT_EQ(result, DRAGDROP_S_DROP);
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

TEST(GridDragDropXvfb, DragsOverXdnd) {
  if (!HaveCommands("Xvfb xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
#ifndef ZELK_QT_XDND_PEER
  std::printf("Qt5 was not found: the drag from a Qt program is left out\n");
#endif
  const std::string env = "ZELK_GRID_XDND_CHILD=1 ZELK_BACKEND=x11 " + LeakSuppressions();
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  self[n] = 0;
  std::string cmd = "env " + env + OnXvfb("-screen 0 640x480x24") + "'" + self +
                    "' --gtest_filter=GridDragDropXvfbChild.* > /dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << "the child's output: run " << cmd << " without the redirection";
}

}  // namespace grid_dragdrop_xvfb_test
