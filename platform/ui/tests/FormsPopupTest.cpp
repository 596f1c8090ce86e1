// A borderless stay-on-top form popped up beside a form, as an editor pops one up over a cell: it
// is told of its deactivation when the other form takes the activation back, headless and on a
// real X server (Xvfb) where the window system's own focus handling is in the loop. An edit's
// window procedure replaced sees the edit's messages first and, given back, sees none.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/testsupport/Command.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/testsupport/UiTestSupport.h"

namespace formspopup {

bool PumpUntil(const std::function<bool()>& Done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!Done() && std::chrono::steady_clock::now() < deadline) Application->ProcessMessages();
  return Done();
}

TEdit* PlaceEdit(TWinControl* Parent, Integer X, Integer Y) {
  auto* e = new TEdit(Parent);
  e->SetParent(Parent);
  e->SetBounds(X, Y, 100, 24);
  return e;
}

// The popup takes the focus into its edit, then the owner form's edit takes it back: the popup
// hears OnDeactivate once, the owner OnActivate, and a second focus change inside the owner
// deactivates nothing more.
void ThePopupIsToldOfItsDeactivation() {
  auto* owner = new TForm(Application);
  owner->SetBounds(40, 40, 360, 200);
  TEdit* ownEdit = PlaceEdit(owner, 10, 10);
  TEdit* otherEdit = PlaceEdit(owner, 10, 50);
  owner->Show();
  ownEdit->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return ownEdit->Focused(); }));

  auto* popup = new TForm(owner);
  popup->SetFormStyle(fsStayOnTop);
  popup->SetBorderStyle(bsNone);
  TEdit* popupEdit = PlaceEdit(popup, 0, 0);
  std::vector<TObject*> deactivated;
  popup->OnDeactivate = [&](TObject* Sender) { deactivated.push_back(Sender); };
  Integer ownerActivated = 0;
  owner->OnActivate = [&](TObject*) { ++ownerActivated; };
  popup->Show();
  popup->SetBounds(60, 80, 120, 28);
  popupEdit->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return popupEdit->Focused(); }));
  EXPECT_TRUE(deactivated.empty());

  ownEdit->SetFocus();
  EXPECT_TRUE(PumpUntil([&] { return !deactivated.empty(); })) << "the popup was not told";
  EXPECT_TRUE(PumpUntil([&] { return ownEdit->Focused(); }));
  ASSERT_EQ(deactivated.size(), 1u);
  EXPECT_EQ(deactivated[0], popup);
  EXPECT_GE(ownerActivated, 1);

  otherEdit->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return otherEdit->Focused(); }));
  EXPECT_EQ(deactivated.size(), 1u);
  delete owner;
}

class FormsPopup : public UiTest {};

TEST_F(FormsPopup, ThePopupIsToldOfItsDeactivationHeadless) { ThePopupIsToldOfItsDeactivation(); }

// On the X server (ZELK_FORMS_POPUP_X11 set).
TEST(FormsPopupX11, OnDisplay) {
  if (!std::getenv("ZELK_FORMS_POPUP_X11")) GTEST_SKIP() << "run under Xvfb by FormsPopupX11.OnXvfb";
  ThePopupIsToldOfItsDeactivation();
}

TEST(FormsPopupX11, OnXvfb) {
  if (!HaveCommands("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  const std::filesystem::path dir = std::filesystem::path(ZELK_TEST_OUTPUT) / "forms-popup-x11";
  std::filesystem::create_directories(dir);
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string cmd = LeakSuppressions() + "ZELK_BACKEND=x11 ZELK_FORMS_POPUP_X11=1 timeout 120 " +
                          OnXvfb("-screen 0 640x480x24") + "'" + self +
                          "' --gtest_filter=FormsPopupX11.OnDisplay > '" + (dir / "run.log").string() + "' 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << "see " << (dir / "run.log");
}

// The edit's own procedure handed on by a replacement: typed characters pass through it (one it
// swallows never reaches the text); given back, the replacement sees nothing more.
TEST_F(FormsPopup, AnEditsWindowProcReplacedAndGivenBack) {
  TForm* f = NewForm();
  TEdit* e = PlaceEdit(f, 10, 10);
  f->Show();
  e->SetFocus();
  Pump();
  const auto own = e->WindowProc;
  std::vector<Char> seen;
  e->WindowProc = [&](TMessage& M) {
    if (M.Msg == WM_CHAR) {
      seen.push_back(static_cast<Char>(M.WParam));
      if (M.WParam == u'x') return;
    }
    own(M);
  };
  Type(u"axb");
  EXPECT_EQ(seen, (std::vector<Char>{u'a', u'x', u'b'}));
  EXPECT_EQ(e->GetText(), u"ab");
  e->WindowProc = own;
  Type(u"x");
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(e->GetText(), u"abx");
}

}  // namespace formspopup
