// Esc in a dropdown edit whose popup is closed, typed on the keyboard: the edit hands the key to
// its form once, where the cancel button or the form's own key handling takes it, for every kind
// of dropdown edit; headless and, through real key events of a second X client, on Xvfb.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "lib/dropdown/testsupport/DropDownKinds.h"
#include "platform/rtl/testsupport/Command.h"
#include "platform/ui/testsupport/UiTestSupport.h"

namespace {

class DropDownEscape : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    // A key that keeps coming back is counted and dropped after a while instead of hanging the run.
    Application->OnMessage = [this](TMsg& Msg, bool& Handled) {
      if (Msg.message == WM_KEYDOWN && Msg.wParam == VK_ESCAPE && ++EscapesSeen > 50) Handled = true;
    };
  }
  void TearDown() override {
    Application->OnMessage = nullptr;
    UiTest::TearDown();
  }
  // A shown form with the edit of Kind focused and, WithCancel, a cancel button whose clicks
  // Clicks counts.
  TNeoCustomDropDown* ShowFocused(const TDropDownKind& Kind, bool WithCancel) {
    Form = NewForm(300, 120);
    TNeoCustomDropDown* edit = Kind.Make(Form);
    Clicks = 0;
    if (WithCancel) {
      auto* cancel = Add<TButton>(Form, 10, 60, 80, 25);
      cancel->SetCancel(true);
      cancel->OnClick = [this](TObject*) { ++Clicks; };
    }
    Form->Show();
    Pump();
    edit->SetFocus();
    Pump();
    return edit;
  }
  Integer EscapesSeen = 0;
  Integer Clicks = 0;
  TForm* Form = nullptr;
};

TEST_F(DropDownEscape, EscapeWithTheListClosedReachesTheCancelButtonOnce) {
  for (const TDropDownKind& kind : DropDownKinds()) {
    SCOPED_TRACE(kind.Name);
    TNeoCustomDropDown* edit = ShowFocused(kind, true);
    ASSERT_TRUE(edit->Focused());
    EscapesSeen = 0;
    Press(VK_ESCAPE);
    EXPECT_LE(EscapesSeen, 2);   // the key typed, and the one the edit hands to the form
    EXPECT_EQ(Clicks, 1);
    EXPECT_FALSE(edit->GetDroppedDown());
    EXPECT_TRUE(edit->Focused());
    delete Form;
  }
}

TEST_F(DropDownEscape, WithoutACancelButtonTheFormSeesEscapeOnce) {
  for (const TDropDownKind& kind : DropDownKinds()) {
    SCOPED_TRACE(kind.Name);
    TNeoCustomDropDown* edit = ShowFocused(kind, false);
    ASSERT_TRUE(edit->Focused());
    std::vector<Word> formKeys;
    Form->OnKeyDown = [&](TObject*, Word& Key, TShiftState) { formKeys.push_back(Key); };
    EscapesSeen = 0;
    Press(VK_ESCAPE);
    EXPECT_LE(EscapesSeen, 2);
    EXPECT_EQ(formKeys, std::vector<Word>{VK_ESCAPE});
    delete Form;
  }
}

// A window holding the mouse capture takes every key, the one the edit hands to its parent too:
// that key comes back to the edit and ends there instead of going round for ever; once the capture
// is gone, the next Esc reaches the cancel button.
TEST_F(DropDownEscape, AnEscapeThatComesBackToTheEditEndsThere) {
  for (const TDropDownKind& kind : DropDownKinds()) {
    SCOPED_TRACE(kind.Name);
    TNeoCustomDropDown* edit = ShowFocused(kind, true);
    SetCapture(edit->GetHandle());
    EscapesSeen = 0;
    Press(VK_ESCAPE);
    EXPECT_LE(EscapesSeen, 3);
    ReleaseCapture();
    Pump();
    Press(VK_ESCAPE);
    EXPECT_EQ(Clicks, 1);
    delete Form;
  }
}

// On the X server (ZELK_DROPDOWN_ESC_X11 set): xdotool presses Esc in each kind of edit; the cancel
// button is clicked once and the program goes on taking input instead of spinning.
TEST(DropDownEscapeX11, OnDisplay) {
  if (!std::getenv("ZELK_DROPDOWN_ESC_X11")) GTEST_SKIP() << "run under Xvfb by DropDownEscapeX11.ThroughXEvents";
  auto pumpUntil = [](const std::function<bool()>& Done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!Done() && std::chrono::steady_clock::now() < deadline) Application->ProcessMessages();
    return Done();
  };
  for (const TDropDownKind& kind : DropDownKinds()) {
    SCOPED_TRACE(kind.Name);
    auto* form = new TForm(Application);
    form->SetBounds(40, 40, 300, 120);
    TNeoCustomDropDown* edit = kind.Make(form);
    auto* cancel = new TButton(form);
    cancel->SetParent(form);
    cancel->SetBounds(10, 60, 80, 25);
    cancel->SetCancel(true);
    int clicks = 0;
    cancel->OnClick = [&clicks](TObject*) { ++clicks; };
    form->Show();
    edit->SetFocus();
    ASSERT_TRUE(pumpUntil([&] { return GetFocus() == edit->GetHandle(); }));
    ASSERT_EQ(std::system("xdotool key Escape"), 0);
    EXPECT_TRUE(pumpUntil([&] { return clicks > 0; })) << "Esc did not reach the cancel button";
    // A second key still arrives: the first one is not going round.
    ASSERT_EQ(std::system("xdotool key Escape"), 0);
    EXPECT_TRUE(pumpUntil([&] { return clicks > 1; }));
    for (int i = 0; i < 20; ++i) Application->ProcessMessages();
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(edit->GetDroppedDown());
    delete form;
  }
}

TEST(DropDownEscapeX11, ThroughXEvents) {
  if (!HaveCommands("Xvfb xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  const std::filesystem::path dir = std::filesystem::path(ZELK_TEST_OUTPUT) / "dropdown-escape-x11";
  std::filesystem::create_directories(dir);
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string cmd = LeakSuppressions() + "ZELK_BACKEND=x11 ZELK_DROPDOWN_ESC_X11=1 timeout 120 " +
                          OnXvfb("-screen 0 640x480x24") + "'" + self +
                          "' --gtest_filter=DropDownEscapeX11.OnDisplay > '" + (dir / "run.log").string() + "' 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << "see " << (dir / "run.log");
}

}  // namespace
