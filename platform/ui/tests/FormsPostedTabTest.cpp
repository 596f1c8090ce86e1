// A Tab key posted to a container (a panel or the form itself) as a WM_KEYDOWN moves the focus
// to the next control of the tab order once the queue is pumped, as a typed Tab would: headless,
// and on a real X server (Xvfb) where the window system's own focus handling is in the loop.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/rtl/testsupport/Command.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/testsupport/UiTestSupport.h"

namespace postedtab {

bool PumpUntil(const std::function<bool()>& Done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!Done() && std::chrono::steady_clock::now() < deadline) Application->ProcessMessages();
  return Done();
}

template <class T> T* Place(TWinControl* Parent, Integer X, Integer Y) {
  auto* c = new T(Parent);
  c->SetParent(Parent);
  c->SetBounds(X, Y, 100, 24);
  return c;
}

// Posts Tab to the panel holding the focused edit, then to the form holding the focused button;
// each time the next control of the tab order must end up with the focus.
void PostedTabMovesTheFocus() {
  auto* form = new TForm(Application);
  form->SetBounds(40, 40, 360, 200);
  auto* panel = Place<TPanel>(form, 10, 10);
  panel->SetBounds(10, 10, 240, 80);
  auto* first = Place<TEdit>(panel, 10, 10);
  auto* second = Place<TEdit>(panel, 120, 10);
  auto* ok = Place<TButton>(form, 10, 120);
  auto* cancel = Place<TButton>(form, 120, 120);
  form->Show();
  first->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return first->Focused(); }));

  PostMessage(panel->GetHandle(), WM_KEYDOWN, VK_TAB, 0);
  EXPECT_TRUE(PumpUntil([&] { return second->Focused(); })) << "Tab posted to the panel";

  ok->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return ok->Focused(); }));
  PostMessage(form->GetHandle(), WM_KEYDOWN, VK_TAB, 0);
  EXPECT_TRUE(PumpUntil([&] { return cancel->Focused(); })) << "Tab posted to the form";
  delete form;
}

class FormsPostedTab : public UiTest {};

TEST_F(FormsPostedTab, MovesTheFocusToTheNextControlHeadless) { PostedTabMovesTheFocus(); }

// On the X server (ZELK_POSTED_TAB_X11 set).
TEST(FormsPostedTabX11, OnDisplay) {
  if (!std::getenv("ZELK_POSTED_TAB_X11")) GTEST_SKIP() << "run under Xvfb by FormsPostedTabX11.OnXvfb";
  PostedTabMovesTheFocus();
}

TEST(FormsPostedTabX11, OnXvfb) {
  if (!HaveCommands("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  const std::filesystem::path dir = std::filesystem::path(ZELK_TEST_OUTPUT) / "posted-tab-x11";
  std::filesystem::create_directories(dir);
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string cmd = LeakSuppressions() + "ZELK_BACKEND=x11 ZELK_POSTED_TAB_X11=1 timeout 120 " +
                          OnXvfb("-screen 0 640x480x24") + "'" + self +
                          "' --gtest_filter=FormsPostedTabX11.OnDisplay > '" + (dir / "run.log").string() + "' 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << "see " << (dir / "run.log");
}

}  // namespace postedtab
