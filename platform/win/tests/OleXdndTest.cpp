// OLE drag and drop on a real X server: the test runs itself again on Xvfb with the x11 back end,
// and xdotool drags (press, 20 moves, release) between two windows of this program, between this
// program and a second one of ours (xdnd-peer), and between this program and a Qt program.
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/testsupport/Command.h"
#include "platform/win/Ole2.h"
#include "platform/win/WinSystem.h"
#include "platform/win/Windows.h"
#include "platform/win/testsupport/BackgroundPrograms.h"
#include "platform/win/testsupport/OleTestObjects.h"
#include "platform/win/testsupport/XdndProbe.h"
#include "platform/win/testsupport/XlibXdndTarget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

using oletest::Utf16Z;

std::string TempFile(const std::string& AName) {
  return std::string(ZELK_TEST_OUTPUT) + "/xdnd-" + AName + "-" + std::to_string(getpid());
}

bool Contains(const std::vector<std::string>& ALines, const std::string& ALine) {
  return std::find(ALines.begin(), ALines.end(), ALine) != ALines.end();
}

bool HasLine(const std::string& AFile, const std::string& ALine) { return Contains(FileLines(AFile), ALine); }

int LinesStartingWith(const std::vector<std::string>& ALines, const std::string& APrefix) {
  return static_cast<int>(std::count_if(ALines.begin(), ALines.end(), [&](const std::string& l) { return l.rfind(APrefix, 0) == 0; }));
}

UINT CellsFormat() { return RegisterClipboardFormat(u"Zelk Test Cells"); }

// The result of the drag a press starts, with a text and the private format.
struct TSourceRun {
  HRESULT Result = E_FAIL;
  DWORD Effect = 0;
  bool Done = false;
  std::chrono::steady_clock::duration Took{};   // from the press to the drag's end
};

void DragOnPress(TSourceRun& ARun, std::function<void(oletest::TBytesData*)> AFill) {
  x11test::OnProbePress() = [&ARun, AFill](HWND) {
    auto* data = new oletest::TBytesData();
    AFill(data);
    auto* source = new oletest::TButtonSource();
    const auto start = std::chrono::steady_clock::now();
    ARun.Result = DoDragDrop(data, source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &ARun.Effect);
    ARun.Took = std::chrono::steady_clock::now() - start;
    ARun.Done = true;
    data->Release();
    source->Release();
  };
}

void TextAndCells(oletest::TBytesData* AData) {
  AData->AddText(u"dragged text \u00FC");
  AData->Add(static_cast<CLIPFORMAT>(CellsFormat()), oletest::Pattern(300));
}

// What AFill puts into a data object dragged from a probe window at (20, 30) to ATo, where the
// target program AProgram (started with AExtra after its arguments) has its window at (320, 30).
// ARun tells how the drag ended; the program's log comes back once both programs' drags are over
// (empty when it never started or the drag never ended).
std::vector<std::string> DragToTargetProgram(const std::string& AName, const std::string& AProgram,
                                             const std::string& AExtra, POINT ATo, TSourceRun& ARun,
                                             const std::function<void(oletest::TBytesData*)>& AFill) {
  HWND a = x11test::XdndProbeWindow(20, 30);
  std::string log = TempFile(AName + ".log"), peerEnd = TempFile(AName + ".end");
  x11test::StartInBackground(std::string("'") + AProgram + "' 320 30 '" + log + "'" +
                                 (AExtra.empty() ? "" : " " + AExtra),
                             peerEnd);
  std::vector<std::string> lines;
  if (!x11test::PumpUntil([&] { return HasLine(log, "ready"); }, 15000)) {
    ADD_FAILURE() << "the peer did not start";
  } else {
    DragOnPress(ARun, AFill);
    std::string end = TempFile(AName + "-drag.end");
    x11test::XdoDrag(POINT{120, 100}, ATo, end);
    if (!x11test::PumpUntil([&] { return ARun.Done; })) {
      ADD_FAILURE() << "the drag never ended";
    } else {
      if (!x11test::PumpUntil([&] { return x11test::FileExists(peerEnd); }, 15000)) ADD_FAILURE() << "the peer did not end";
      lines = FileLines(log);
      x11test::PumpUntil([&] { return x11test::FileExists(end); }, 10000);
    }
  }
  DestroyWindow(a);
  return lines;
}

// The text and the cells dragged to the peer target program of ours.
std::vector<std::string> DragToPeerTarget(const std::string& AName, const std::string& AExtra, POINT ATo,
                                          TSourceRun& ARun) {
  return DragToTargetProgram(AName, std::string(ZELK_XDND_PEER) + "' 'target", AExtra, ATo, ARun, TextAndCells);
}

class OleXdndChild : public ::testing::Test {
public:
  void SetUp() override {
    if (!std::getenv("ZELK_XDND_CHILD")) GTEST_SKIP() << "runs inside OleXdnd.DragsBetweenWindowsAndPrograms";
    InitWindowSystem();
    ASSERT_STREQ(WindowSystemBackendName(), "x11");
    OleInitialize(nullptr);
    oletest::Calls().clear();
  }
  void TearDown() override {
    x11test::OnProbePress() = nullptr;
    OleUninitialize();
  }
};

TEST_F(OleXdndChild, BetweenTwoWindowsOfThisProgram) {
  HWND a = x11test::XdndProbeWindow(20, 30);
  HWND b = x11test::XdndProbeWindow(320, 30);
  auto* target = new oletest::TRecordingTarget();
  target->Wanted = {CF_UNICODETEXT, static_cast<CLIPFORMAT>(CellsFormat())};
  ASSERT_EQ(RegisterDragDrop(b, target), S_OK);
  TSourceRun run;
  DragOnPress(run, TextAndCells);
  x11test::PumpFor(200);
  std::string end = TempFile("self.end");
  x11test::XdoDrag(POINT{120, 100}, POINT{420, 110}, end);
  ASSERT_TRUE(x11test::PumpUntil([&] { return run.Done; })) << "the drag never ended";
  EXPECT_EQ(run.Result, DRAGDROP_S_DROP);
  EXPECT_EQ(run.Effect, DROPEFFECT_MOVE);
  std::vector<std::string> targetCalls;
  for (const std::string& c : oletest::Calls())
    if (c.rfind("Feedback", 0) != 0) targetCalls.push_back(c);
  ASSERT_GE(targetCalls.size(), 4u);
  EXPECT_EQ(targetCalls.front(), "Enter 2");
  EXPECT_EQ(targetCalls.back(), "Drop 2");
  EXPECT_GE(LinesStartingWith(targetCalls, "Over 2"), 3);
  EXPECT_EQ(LinesStartingWith(targetCalls, "Leave"), 0);
  EXPECT_EQ(target->Dropped[CF_UNICODETEXT], Utf16Z(u"dragged text \u00FC"));
  EXPECT_EQ(target->Dropped[static_cast<CLIPFORMAT>(CellsFormat())], oletest::Pattern(300));
  EXPECT_EQ(target->LastPoint.x, 420);
  x11test::PumpUntil([&] { return x11test::FileExists(end); }, 10000);
  DestroyWindow(a);
  DestroyWindow(b);
  target->Release();
}

TEST_F(OleXdndChild, ToAnotherProgramOfOurs) {
  TSourceRun run;
  const std::vector<std::string> lines = DragToPeerTarget("peer-target", "", POINT{420, 110}, run);
  ASSERT_TRUE(run.Done);
  EXPECT_EQ(run.Result, DRAGDROP_S_DROP);
  EXPECT_EQ(run.Effect, DROPEFFECT_MOVE);
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[1], "Enter 2");
  EXPECT_GE(LinesStartingWith(lines, "Over 2"), 3);
  EXPECT_TRUE(Contains(lines, "Drop 2"));
  EXPECT_TRUE(Contains(lines, "text dragged text \xC3\xBC"));
  EXPECT_TRUE(Contains(lines, "cells 300 intact"));
}

// The other program's drop throws: the drag here ends at once as nothing taken, and the exception
// reaches the other program.
TEST_F(OleXdndChild, ADropThatThrowsInAnotherProgramEndsTheDragAsNothingTaken) {
  TSourceRun run;
  const std::vector<std::string> lines = DragToPeerTarget("peer-throw", "throw", POINT{420, 110}, run);
  ASSERT_TRUE(run.Done);
  // Not after the half minute a drag waits for the target's answer.
  EXPECT_LT(run.Took, std::chrono::seconds(15));
  EXPECT_EQ(run.Result, DRAGDROP_S_DROP);
  EXPECT_EQ(run.Effect, static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_TRUE(Contains(lines, "Drop 2"));
  EXPECT_TRUE(Contains(lines, "exception the drop failed"));
}

// The other program lays a pop-up cut to a small square over its window. The drag crosses the
// pop-up's rectangle outside the square without the target hearing of it, and a drop on the square
// itself reaches the window below, as the pop-up takes no drops.
TEST_F(OleXdndChild, ThroughAShapedPopUpOfAnotherProgramOfOurs) {
  TSourceRun run;
  // The last five of the twenty steps lie in the pop-up's rectangle, the very last on its square.
  const std::vector<std::string> lines = DragToPeerTarget("peer-cover", "cover", POINT{470, 130}, run);
  ASSERT_TRUE(run.Done);
  EXPECT_EQ(run.Result, DRAGDROP_S_DROP);
  EXPECT_EQ(run.Effect, DROPEFFECT_MOVE);
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[1], "Enter 2");
  // Only the step onto the square is news of another window to the source: one leave, then the
  // window below takes the drag again and the drop.
  auto leave = std::find(lines.begin(), lines.end(), "Leave");
  ASSERT_NE(leave, lines.end());
  EXPECT_GE(std::count_if(lines.begin(), leave, [](const std::string& l) { return l == "Over 2"; }), 5);
  const std::vector<std::string> rest(leave + 1, std::find(leave, lines.end(), "text dragged text \xC3\xBC"));
  EXPECT_EQ(rest, (std::vector<std::string>{"Enter 2", "Over 2", "Drop 2"}));
  EXPECT_TRUE(Contains(lines, "text dragged text \xC3\xBC"));
  EXPECT_TRUE(Contains(lines, "cells 300 intact"));
}

TEST_F(OleXdndChild, TenMegabytesFromAnotherProgramOfOursArriveIncrementally) {
  HWND b = x11test::XdndProbeWindow(320, 200);
  auto* target = new oletest::TRecordingTarget();
  target->Wanted = {CF_UNICODETEXT, static_cast<CLIPFORMAT>(CellsFormat())};
  ASSERT_EQ(RegisterDragDrop(b, target), S_OK);
  std::string log = TempFile("peer-source.log"), peerEnd = TempFile("peer-source.end");
  x11test::StartInBackground(std::string("'") + ZELK_XDND_PEER + "' source 20 200 '" + log + "' big", peerEnd);
  ASSERT_TRUE(x11test::PumpUntil([&] { return HasLine(log, "ready"); }, 15000)) << "the peer did not start";
  x11test::PumpFor(100);
  std::string end = TempFile("peer-source-drag.end");
  x11test::XdoDrag(POINT{120, 270}, POINT{420, 280}, end);
  auto dropped = [] {
    return std::any_of(oletest::Calls().begin(), oletest::Calls().end(), [](const std::string& c) { return c.rfind("Drop", 0) == 0; });
  };
  ASSERT_TRUE(x11test::PumpUntil(dropped)) << "nothing was dropped";
  EXPECT_EQ(oletest::Calls().front(), "Enter 2");
  EXPECT_EQ(oletest::Calls().back(), "Drop 2");
  EXPECT_EQ(target->Dropped[CF_UNICODETEXT], Utf16Z(u"peer text \u00E9"));
  const std::string& cells = target->Dropped[static_cast<CLIPFORMAT>(CellsFormat())];
  EXPECT_EQ(cells.size(), 10u << 20);
  EXPECT_TRUE(cells == oletest::Pattern(10u << 20));
  ASSERT_TRUE(x11test::PumpUntil([&] { return x11test::FileExists(peerEnd); }, 15000)) << "the peer did not end";
  EXPECT_TRUE(HasLine(log, "result drop 2"));
  x11test::PumpUntil([&] { return x11test::FileExists(end); }, 10000);
  DestroyWindow(b);
  target->Release();
}

#ifdef ZELK_XLIB_XDND_TARGET
// A program in plain Xlib takes a text of umlauts, an emoji and a euro sign in each text type a
// GTK or Qt program asks for, from a data object that lists its ANSI text before its Unicode one
// (as the grid's does): every type gets the whole text in UTF-8. The drag is a move, taken whole.
TEST_F(OleXdndChild, AnXlibProgramTakesTheWholeTextInEachTextType) {
  const String text = u"Gr\u00FC\u00DFe \U0001F600 Zo\u00EB \u20AC\tZ\u00FCrich";
  const auto fill = [&text](oletest::TBytesData* d) {
    d->Add(CF_TEXT, StringToAnsi(text) + '\0');
    d->AddText(text);
  };
  for (const char* type : {"UTF8_STRING", "text/plain;charset=utf-8", "text/plain"}) {
    SCOPED_TRACE(type);
    TSourceRun run;
    const std::vector<std::string> lines = DragToTargetProgram(std::string("xlib-") + (type[0] == 'U' ? "utf8" : "plain"),
                                                               ZELK_XLIB_XDND_TARGET, std::string("'") + type + "'", POINT{420, 110},
                                                               run, fill);
    ASSERT_TRUE(run.Done);
    EXPECT_EQ(run.Result, DRAGDROP_S_DROP);
    EXPECT_EQ(run.Effect, DROPEFFECT_MOVE);
    EXPECT_TRUE(Contains(lines, "action XdndActionMove"));
    EXPECT_EQ(x11test::XlibTargetBytes(lines), UTF8Encode(text));
  }
}

// A program that reports the drop taken without having read the data took nothing: the drag ends
// with no effect, so that a move loses nothing.
TEST_F(OleXdndChild, AProgramThatTookNothingEndsTheDragAsNothingTaken) {
  TSourceRun run;
  const std::vector<std::string> lines =
      DragToTargetProgram("xlib-unread", ZELK_XLIB_XDND_TARGET, "unread", POINT{420, 110}, run, TextAndCells);
  ASSERT_TRUE(run.Done);
  EXPECT_TRUE(Contains(lines, "finished"));
  EXPECT_EQ(x11test::XlibTargetBytes(lines), "(none)");
  EXPECT_EQ(run.Effect, static_cast<DWORD>(DROPEFFECT_NONE));
}
#endif

#ifdef ZELK_QT_XDND_PEER
// The Qt program on X, with the sanitizer's defaults: what it finds in Qt's libraries is not ours.
std::string QtPeer() { return std::string("env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=xcb '") + ZELK_QT_XDND_PEER; }

TEST_F(OleXdndChild, AQtProgramTakesOurTextAndFiles) {
  HWND a = x11test::XdndProbeWindow(20, 30);
  std::string log = TempFile("qt-target.log"), peerEnd = TempFile("qt-target.end");
  x11test::StartInBackground(QtPeer() + "' target 320 30 '" + log + "'", peerEnd);
  ASSERT_TRUE(x11test::PumpUntil([&] { return HasLine(log, "ready"); }, 15000)) << "the Qt peer did not start";
  TSourceRun run;
  DragOnPress(run, [](oletest::TBytesData* d) {
    d->AddText(u"to Qt \u00E4");
    d->Add(CF_HDROP, oletest::FileList({u"/tmp/zelk a.txt", u"/tmp/b.txt"}));
  });
  std::string end = TempFile("qt-target-drag.end");
  x11test::XdoDrag(POINT{120, 100}, POINT{420, 110}, end);
  ASSERT_TRUE(x11test::PumpUntil([&] { return run.Done; })) << "the drag never ended";
  EXPECT_EQ(run.Result, DRAGDROP_S_DROP);
  EXPECT_EQ(run.Effect, DROPEFFECT_COPY);
  ASSERT_TRUE(x11test::PumpUntil([&] { return x11test::FileExists(peerEnd); }, 15000)) << "the Qt peer did not end";
  EXPECT_TRUE(HasLine(log, "enter"));
  EXPECT_TRUE(HasLine(log, "text to Qt \xC3\xA4"));
  EXPECT_TRUE(HasLine(log, "url file:///tmp/zelk%20a.txt"));
  EXPECT_TRUE(HasLine(log, "url file:///tmp/b.txt"));
  EXPECT_TRUE(HasLine(log, "drop"));
  x11test::PumpUntil([&] { return x11test::FileExists(end); }, 10000);
  DestroyWindow(a);
}

TEST_F(OleXdndChild, AQtDragArrivesAsTextFilesAndAddress) {
  HWND b = x11test::XdndProbeWindow(320, 200);
  UINT urlW = RegisterClipboardFormat(u"UniformResourceLocatorW");
  UINT url = RegisterClipboardFormat(u"UniformResourceLocator");
  auto* target = new oletest::TRecordingTarget();
  target->Wanted = {CF_UNICODETEXT, CF_HDROP, static_cast<CLIPFORMAT>(urlW), static_cast<CLIPFORMAT>(url)};
  ASSERT_EQ(RegisterDragDrop(b, target), S_OK);
  std::string log = TempFile("qt-source.log"), peerEnd = TempFile("qt-source.end");
  x11test::StartInBackground(QtPeer() + "' source 20 200 '" + log + "'", peerEnd);
  ASSERT_TRUE(x11test::PumpUntil([&] { return HasLine(log, "ready"); }, 15000)) << "the Qt peer did not start";
  std::string end = TempFile("qt-source-drag.end");
  x11test::XdoDrag(POINT{120, 270}, POINT{420, 280}, end);
  auto dropped = [] {
    return std::any_of(oletest::Calls().begin(), oletest::Calls().end(), [](const std::string& c) { return c.rfind("Drop", 0) == 0; });
  };
  ASSERT_TRUE(x11test::PumpUntil(dropped)) << "nothing was dropped";
  EXPECT_EQ(target->Dropped[CF_UNICODETEXT], Utf16Z(u"qt text \u00E9"));
  EXPECT_EQ(target->Dropped[CF_HDROP], oletest::FileList({u"/tmp/qt dragged.txt"}));
  EXPECT_EQ(target->Dropped[static_cast<CLIPFORMAT>(urlW)], Utf16Z(u"https://example.org/x"));
  EXPECT_EQ(target->Dropped[static_cast<CLIPFORMAT>(url)], std::string("https://example.org/x", 22));
  ASSERT_TRUE(x11test::PumpUntil([&] { return x11test::FileExists(peerEnd); }, 15000)) << "the Qt peer did not end";
  EXPECT_TRUE(HasLine(log, "result move") || HasLine(log, "result copy"));
  x11test::PumpUntil([&] { return x11test::FileExists(end); }, 10000);
  DestroyWindow(b);
  target->Release();
}
#endif

TEST(OleXdnd, DragsBetweenWindowsAndPrograms) {
  if (!HaveCommands("Xvfb xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
#ifndef ZELK_QT_XDND_PEER
  std::printf("Qt5 was not found: the drags to and from a Qt program are left out\n");
#endif
  const std::string env = "ZELK_XDND_CHILD=1 ZELK_BACKEND=x11 " + LeakSuppressions();
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  self[n] = 0;
  std::string cmd = "env " + env + OnXvfb("-screen 0 640x480x24") + "'" + self + "' --gtest_filter=OleXdndChild.* > /dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << "the child's output: run " << cmd << " without the redirection";
}

}  // namespace
