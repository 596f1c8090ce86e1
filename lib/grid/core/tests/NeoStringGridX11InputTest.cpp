// The grid's keyboard and wheel input on a real X server: the test program runs again on Xvfb with
// ZELK_BACKEND=x11 and xdotool presses keys and turns the wheel as a user would. Ctrl+wheel zooms a
// grid of a million rows at once, and F2 opens the editor.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "lib/grid/core/NeoStringGrid.h"
#include "platform/rtl/testsupport/Command.h"
#include "platform/ui/Forms.h"
#include "platform/win/WinUser.h"

namespace {

// Handles messages until Done holds; the deadline only ends a run that went wrong.
bool PumpX11Until(const std::function<bool()>& Done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!Done() && std::chrono::steady_clock::now() < deadline) Application->ProcessMessages();
  return Done();
}

bool Xdotool(const std::string& Args) { return std::system(("xdotool " + Args).c_str()) == 0; }

}  // namespace

// Only in the X11 run (ZELK_GRID_INPUT_X11 is set).
TEST(NeoStringGridX11Input, OnDisplay) {
  if (!std::getenv("ZELK_GRID_INPUT_X11")) GTEST_SKIP() << "run under Xvfb by NeoStringGridX11Input.ZoomAndF2ThroughXEvents";
  auto* form = new TForm(Application);
  form->SetBorderStyle(bsSingle);
  form->SetCaption(u"Grid input");
  form->SetBounds(40, 40, 10, 10);
  form->SetClientWidth(420);
  form->SetClientHeight(240);
  auto* grid = new TNeoStringGrid(form);
  grid->SetParent(form);
  grid->SetBounds(10, 10, 400, 220);
  grid->SetColCount(5);
  grid->SetRowCount(1000001);
  grid->SetDefaultColWidth(70);
  grid->SetDefaultRowHeight(22);
  grid->SetRowHeights(3, 40);
  grid->SetOptions(grid->GetOptions() + goEditing);
  form->Show();
  grid->SetFocus();
  ASSERT_TRUE(PumpX11Until([&] { return GetFocus() == grid->GetHandle(); }));
  for (int i = 0; i < 50; ++i) Application->ProcessMessages();

  // One Ctrl+wheel notch away from the user: three pixels more for every row, the million too.
  const TPoint middle = grid->ClientToScreen(TPoint{200, 110});
  ASSERT_TRUE(Xdotool("mousemove " + std::to_string(middle.x) + " " + std::to_string(middle.y)));
  ASSERT_TRUE(Xdotool("keydown ctrl click 4 keyup ctrl"));
  ASSERT_TRUE(PumpX11Until([&] { return grid->GetZoomFactor() == 3; })) << "the notch did not zoom";
  EXPECT_EQ(grid->GetRowHeights(1000000), 25);
  EXPECT_EQ(grid->GetRowHeights(3), 43);
  EXPECT_EQ(grid->RowOffset(1000001) - grid->RowOffset(4), Int64{999997} * 25);

  // F2 opens the editor on the current cell; Esc closes it again.
  grid->GotoCell(1, 1);
  ASSERT_TRUE(Xdotool("key F2"));
  EXPECT_TRUE(PumpX11Until([&] { return grid->GetEditorMode(); })) << "F2 opened no editor";
  ASSERT_TRUE(Xdotool("key Escape"));
  EXPECT_TRUE(PumpX11Until([&] { return !grid->GetEditorMode(); }));

  delete form;
}

TEST(NeoStringGridX11Input, ZoomAndF2ThroughXEvents) {
  if (!HaveCommands("Xvfb xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  const std::filesystem::path dir = std::filesystem::path(ZELK_TEST_OUTPUT) / "grid-input-x11";
  std::filesystem::create_directories(dir);
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string cmd = LeakSuppressions() + "ZELK_BACKEND=x11 ZELK_GRID_INPUT_X11=1 timeout 120 " +
                          OnXvfb("-screen 0 640x480x24") + "'" + self +
                          "' --gtest_filter=NeoStringGridX11Input.OnDisplay > '" + (dir / "run.log").string() + "' 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << "see " << (dir / "run.log");
}
