// Forms, focus, the dialog-key path, modal loops and the application's exception handling,
// driven through the message queue.
#include "platform/ui/testsupport/UiTestSupport.h"

#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Drives forms through the message queue: a test builds a form, shows it, sends keys or clicks,
// and checks focus, the order of events, texts or the pixels on screen. The key tests share one
// form with an edit and three buttons, whose clicks are recorded by caption. A modal call returns
// only after the dialog is answered, so a test installs a dialog observer first, and the observer
// queues the input that closes the dialog. Tests that end the application run their body in a
// child process and report through its exit code.
struct TKeyForm {
  TForm* Form;
  TEdit* Edit;
  TButton* Ok;
  TButton* Other;
  TButton* Cancel;
  std::vector<String> Clicks;
};

}  // namespace

class FormsTest : public UiTest {
protected:
  // Creation order gives the default tab order edit, OK, Other, Cancel; tests that want another
  // order change it before showing the form. The form is returned unshown, so properties can still
  // be set before its windows exist.
  TKeyForm Build() {
    TKeyForm k;
    k.Form = NewForm(320, 120);
    k.Edit = Add<TEdit>(k.Form, 10, 10, 200, 22);
    k.Ok = Add<TButton>(k.Form, 10, 50, 75, 25);
    k.Other = Add<TButton>(k.Form, 95, 50, 75, 25);
    k.Cancel = Add<TButton>(k.Form, 180, 50, 75, 25);
    k.Ok->SetCaption(u"OK");
    k.Other->SetCaption(u"Ü&bernehmen");
    k.Cancel->SetCaption(u"Abbrechen");
    // Enter pressed in the edit clicks the default button and Escape the cancel button; the key
    // tests depend on both marks.
    k.Ok->SetDefault(true);
    k.Cancel->SetCancel(true);
    // One handler serves the three buttons and records the caption as set, accelerator mark
    // included, so expected lists must spell u"Ü&bernehmen" with its ampersand.
    for (TButton* b : {k.Ok, k.Other, k.Cancel})
      b->OnClick = [clicks = &k.Clicks](TObject* S) { clicks->push_back(static_cast<TButton*>(S)->GetCaption()); };
    return k;
  }
};

TEST_F(FormsTest, WindowsAreMadeWhenTheFormIsFirstShown) {
  TForm* f = NewForm();
  auto* e = Add<TEdit>(f, 10, 10, 100, 22);
  e->SetText(u"früh");
  // Creating controls and setting properties must not make windows. The text set above therefore
  // lives in the control alone until Show makes the window and hands it over.
  EXPECT_FALSE(f->HandleAllocated());
  EXPECT_FALSE(e->HandleAllocated());
  f->Show();
  ASSERT_TRUE(e->HandleAllocated());
  EXPECT_TRUE(IsChild(f->GetHandle(), e->GetHandle()));
  // Read back through the window, not through the edit's own property, to prove that the text set
  // earlier reached the window when it was made.
  Char buf[32];
  GetWindowText(e->GetHandle(), buf, 32);
  EXPECT_EQ(String(buf), u"früh");
  EXPECT_EQ(f->GetClientWidth(), 300);
}

TEST_F(FormsTest, TabAndShiftTabFollowTheTabOrder) {
  TKeyForm k = Build();
  // Moves Cancel from the last place to the second; OK and Other each shift one place back.
  k.Cancel->SetTabOrder(1);   // edit, cancel, ok, other
  k.Form->Show();
  Pump();
  EXPECT_TRUE(k.Edit->Focused());
  std::vector<TWinControl*> seen;
  // Four presses for four controls: the fourth wraps from Other, the last, to the edit where the
  // round began.
  for (int i = 0; i < 4; ++i) {
    Press(VK_TAB);
    seen.push_back(k.Form->GetActiveControl());
  }
  EXPECT_EQ(seen, (std::vector<TWinControl*>{k.Cancel, k.Ok, k.Other, k.Edit}));
  // From the edit, the first in the order, going backwards wraps to Other, the last.
  Chord(VK_SHIFT, VK_TAB);
  EXPECT_TRUE(k.Other->Focused());
  EXPECT_EQ(Screen->GetActiveControl(), k.Other);
}

TEST_F(FormsTest, NextDlgCtlMovesTheFocusLikeTabOrToAGivenWindow) {
  TKeyForm k = Build();
  k.Cancel->SetTabOrder(1);   // edit, cancel, ok, other
  k.Form->Show();
  Pump();
  ASSERT_TRUE(k.Edit->Focused());
  // With LParam 0, WParam is a direction: 0 for the next control, nonzero for the previous.
  // Perform hands the message over directly, so the focus can be checked without pumping.
  k.Form->Perform(WM_NEXTDLGCTL, 0, 0);
  EXPECT_TRUE(k.Cancel->Focused());
  k.Form->Perform(WM_NEXTDLGCTL, 1, 0);   // the previous one
  EXPECT_TRUE(k.Edit->Focused());
  k.Form->Perform(WM_NEXTDLGCTL, 1, 0);   // wraps to the last
  EXPECT_TRUE(k.Other->Focused());
  // With LParam nonzero, WParam is the handle of the window to focus, and the tab order plays no
  // part: the focus jumps from Other to OK.
  k.Form->Perform(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(k.Ok->GetHandle()), 1);
  EXPECT_TRUE(k.Ok->Focused());
  k.Form->Perform(WM_NEXTDLGCTL, 0, 1);   // no window given: the focus stays
  EXPECT_TRUE(k.Ok->Focused());
}

TEST_F(FormsTest, EnterEscSpaceAndAcceleratorsPressTheRightButton) {
  TKeyForm k = Build();
  k.Form->Show();
  Pump();
  Press(VK_RETURN);   // in the edit: the default button
  Press(VK_ESCAPE);   // the cancel button
  Chord(VK_MENU, 'B');   // "Ü&bernehmen" by its accelerator
  // Enter must now click Other although OK is still the default button, so the focus has to move
  // before the key is pressed.
  k.Other->SetFocus();
  Press(VK_RETURN);   // a focused button takes Enter itself
  Press(VK_SPACE);
  // The last three entries are equal but come from three routes: Alt+B, Enter on the focused
  // button, and Space on it.
  EXPECT_EQ(k.Clicks, (std::vector<String>{u"OK", u"Abbrechen", u"Ü&bernehmen", u"Ü&bernehmen", u"Ü&bernehmen"}));
  // Enter, Escape and Alt+B were pressed while the edit was in use, and none of them may leave a
  // character in it.
  EXPECT_EQ(k.Edit->GetText(), u"");
}

TEST_F(FormsTest, KeyPreviewSeesKeysFirstAndKeyZeroEndsTheChain) {
  TKeyForm k = Build();
  std::vector<String> order;
  // Without key preview the form's OnKeyDown would not run ahead of the edit's, and the order
  // checked below would not hold.
  k.Form->SetKeyPreview(true);
  k.Form->OnKeyDown = [&](TObject*, Word& Key, TShiftState) {
    order.push_back(u"form");
    // Key is passed by reference; zero marks it as handled, so the edit's handler is not called
    // for F2.
    if (Key == VK_F2) Key = 0;
  };
  k.Edit->OnKeyDown = [&](TObject*, Word&, TShiftState) { order.push_back(u"edit"); };
  // The character is also passed by reference, so a handler can replace it before the edit inserts
  // it.
  k.Edit->OnKeyPress = [&](TObject*, Char& Key) {
    if (Key == u'x') Key = u'y';
  };
  k.Form->Show();
  Pump();
  Press(VK_F3);
  Press(VK_F2);
  Type(u"x");
  // F3 gives form and edit, F2 gives form alone, and the typed x gives form and edit again, since
  // typing sends a key-down as well as a character.
  EXPECT_EQ(order, (std::vector<String>{u"form", u"edit", u"form", u"form", u"edit"}));
  EXPECT_EQ(k.Edit->GetText(), u"y");
}

TEST_F(FormsTest, EnterAndExitFollowTheFocus) {
  TForm* f = NewForm();
  auto* box = Add<TGroupBox>(f, 10, 10, 200, 100);
  auto* inner = Add<TEdit>(box, 10, 20, 100, 22);
  auto* outer = Add<TEdit>(f, 10, 150, 100, 22);
  std::vector<String> log;
  box->OnEnter = [&](TObject*) { log.push_back(u"box+"); };
  box->OnExit = [&](TObject*) { log.push_back(u"box-"); };
  inner->OnEnter = [&](TObject*) { log.push_back(u"inner+"); };
  inner->OnExit = [&](TObject*) { log.push_back(u"inner-"); };
  outer->OnEnter = [&](TObject*) { log.push_back(u"outer+"); };
  f->Show();
  Pump();
  // Starts from a known place outside the box and then drops what was logged so far, so that only
  // the two focus changes below count.
  outer->SetFocus();
  log.clear();
  inner->SetFocus();
  outer->SetFocus();
  // Going in, the container hears OnEnter before the control inside it; coming out, the inner
  // control hears OnExit first. The outer edit's exit is missing because it has no OnExit handler
  // here.
  EXPECT_EQ(log, (std::vector<String>{u"box+", u"inner+", u"inner-", u"box-", u"outer+"}));
}

TEST_F(FormsTest, AModalDialogOpenedFromAClickHandlerIsAnsweredThroughTheQueue) {
  TKeyForm k = Build();
  Integer answer = -1;
  // Replaces the handler set by Build. The click handler stays inside MessageDlg until the dialog
  // is answered, so answer gets its value only after the nested loop has ended.
  k.Ok->OnClick = [&](TObject*) { answer = MessageDlg(u"Datenbank öffnen?", mtConfirmation, mbYesNo); };
  bool ownerDisabled = false;
  TCustomForm* seen = nullptr;
  // Runs while the dialog is open, the one moment at which the owner can be seen disabled; it is
  // enabled again by the time ClickAt returns.
  SetDialogObserver([&](TCustomForm* Dialog) {
    seen = Dialog;
    ownerDisabled = !IsWindowEnabled(k.Form->GetHandle());
    auto* no = static_cast<TButton*>(Dialog->FindComponent(u"No"));
    ASSERT_NE(no, nullptr);
    // The injected click takes screen coordinates, so a point just inside the button is converted
    // first.
    TPoint p = no->ClientToScreen(TPoint{5, 5});
    Headless::Click(p.x, p.y);
  });
  k.Form->Show();
  Pump();
  ClickAt(k.Ok, 10, 10);
  EXPECT_EQ(answer, mrNo);
  ASSERT_NE(seen, nullptr);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(IsWindowEnabled(k.Form->GetHandle()));
  // Only the owner form is left on Screen's list: the dialog has been removed from it, not merely
  // hidden.
  EXPECT_EQ(Screen->GetFormCount(), 1);
  // Enter answers with the default button.
  SetDialogObserver([](TCustomForm*) { Headless::KeyPress(VK_RETURN); });
  ClickAt(k.Ok, 10, 10);
  EXPECT_EQ(answer, mrYes);
}

TEST_F(FormsTest, ModalResultOfAButtonEndsShowModal) {
  TForm* dlg = NewForm(200, 80);
  auto* b = Add<TButton>(dlg, 10, 10, 75, 25);
  b->SetModalResult(mrOk);
  std::vector<bool> closed;
  // The first call finds the list empty, refuses and stores false; the second finds one entry,
  // agrees and stores true.
  dlg->OnCloseQuery = [&](TObject*, bool& CanClose) {
    CanClose = !closed.empty();
    closed.push_back(CanClose);
  };
  // Both clicks are queued up front. The first is refused, which must leave the modal loop running
  // so that the second can close the dialog; with only one click ShowModal would not return.
  SetDialogObserver([&](TCustomForm* Dialog) {
    EXPECT_EQ(Dialog, dlg);
    TPoint p = b->ClientToScreen(TPoint{5, 5});
    Headless::Click(p.x, p.y);   // refused by OnCloseQuery
    Headless::Click(p.x, p.y);
  });
  EXPECT_EQ(dlg->ShowModal(), mrOk);
  EXPECT_EQ(closed, (std::vector<bool>{false, true}));
  EXPECT_FALSE(dlg->GetVisible());
}

// The key that answers a modal dialog (Return on its default button, Escape on its cancel button)
// is the dialog's: the control that has the focus again once the dialog is gone hears nothing of
// it, neither its repeats nor its characters nor its release, however long it was held. The next
// key reaches it whole.
TEST_F(FormsTest, TheKeyThatClosesAModalDialogDoesNotReachTheWindowBelow) {
  TKeyForm k = Build();
  std::vector<String> below;
  // The three handlers write into one list, each with its own prefix, so the kind of message, its
  // key code and the order can all be checked together.
  k.Edit->OnKeyDown = [&](TObject*, Word& Key, TShiftState) { below.push_back(u"down " + IntToStr(Key)); };
  k.Edit->OnKeyPress = [&](TObject*, Char& Key) { below.push_back(u"char " + IntToStr(Key)); };
  k.Edit->OnKeyUp = [&](TObject*, Word& Key, TShiftState) { below.push_back(u"up " + IntToStr(Key)); };
  k.Form->Show();
  Pump();
  ASSERT_TRUE(k.Edit->Focused());
  // Each round builds a new dialog, while the form below, with its handlers and its list, stays
  // the same; a key leaking in the first round would therefore still show in the second.
  for (const auto& [key, answer] : {std::pair{UINT{VK_RETURN}, mrOk}, std::pair{UINT{VK_ESCAPE}, mrCancel}}) {
    SCOPED_TRACE(key);
    TForm* dlg = NewForm(200, 80);
    auto* ok = Add<TButton>(dlg, 10, 10, 75, 25);
    ok->SetModalResult(mrOk);
    ok->SetDefault(true);
    auto* cancel = Add<TButton>(dlg, 95, 10, 75, 25);
    cancel->SetModalResult(mrCancel);
    cancel->SetCancel(true);
    // The key is copied into the lambda under its own name because a structured binding cannot be
    // captured directly before C++20.
    SetDialogObserver([key = key](TCustomForm*) {
      Headless::KeyDown(key);
      Headless::KeyDown(key);   // held: a repeat
      Headless::KeyUp(key);
    });
    EXPECT_EQ(dlg->ShowModal(), answer);
    SetDialogObserver(nullptr);
    // The dialog is destroyed before the queue is pumped, so any message of the closing key still
    // waiting would now go to the edit and show up in the list.
    delete dlg;
    Pump();
    EXPECT_TRUE(k.Edit->Focused());
    EXPECT_EQ(below, std::vector<String>{});
    EXPECT_EQ(k.Clicks, std::vector<String>{});
    EXPECT_EQ(k.Edit->GetText(), u"");
  }
  // Proves that the swallowing ends with that key: the next press arrives whole, as key-down 65,
  // the lower-case character 97 (no Shift held) and key-up 65.
  Press('A');
  EXPECT_EQ(below, (std::vector<String>{u"down 65", u"char 97", u"up 65"}));
  EXPECT_EQ(k.Edit->GetText(), u"a");
}

TEST_F(FormsTest, AnExceptionInAClickHandlerShowsTheErrorBoxAndTheLoopGoesOn) {
  // The error box is expected to carry this title as its caption.
  Application->SetTitle(u"Update Zelk");
  TKeyForm k = Build();
  int clicks = 0;
  // Throws on the first click only; the second click shows that the message loop survived the
  // exception.
  k.Ok->OnClick = [&](TObject*) {
    if (++clicks == 1) throw EConvertError(u"Größe ist falsch");
  };
  String caption, message;
  SetDialogObserver([&](TCustomForm* Box) {
    caption = Box->GetCaption();
    message = static_cast<TLabel*>(Box->FindComponent(u"Message"))->GetCaption();
    Headless::KeyPress(VK_RETURN);
  });
  k.Form->Show();
  Pump();
  ClickAt(k.Ok, 10, 10);
  EXPECT_EQ(caption, u"Update Zelk");
  // The box adds a full stop to a message thrown without one.
  EXPECT_EQ(message, u"Größe ist falsch.");
  ClickAt(k.Ok, 10, 10);
  EXPECT_EQ(clicks, 2);
  // OnException replaces the box; EAbort stays silent.
  String handled;
  Application->OnException = [&](TObject*, Exception& E) { handled = E.Message; };
  k.Ok->OnClick = [](TObject*) { throw Exception(u"eigen"); };
  ClickAt(k.Ok, 10, 10);
  EXPECT_EQ(handled, u"eigen");
  // With the handler gone the error box is the reporting route again, so a box wrongly shown for
  // the Abort below would reach the observer and fail the test.
  Application->OnException = nullptr;
  k.Ok->OnClick = [](TObject*) { Abort(); };
  SetDialogObserver([](TCustomForm*) { ADD_FAILURE() << "EAbort showed a box"; });
  ClickAt(k.Ok, 10, 10);
}

// The death tests run in a fresh process (the window system keeps threads a fork would lose).
TEST_F(FormsTest, RunEndsWhenTheMainFormCloses) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // WM_CLOSE is posted before Run starts and waits in the queue until the loop takes it. Exit code
  // 0 needs all three: OnClose was called, the application is terminated, and the form is still
  // its main form. Otherwise the code is 3.
  EXPECT_EXIT(
      {
        TForm* main = nullptr;
        Application->CreateForm(main);
        main->SetCaption(u"Hauptfenster");
        bool closed = false;
        main->OnClose = [&](TObject*, TCloseAction&) { closed = true; };
        PostMessage(main->GetHandle(), WM_CLOSE, 0, 0);
        Application->Run();
        std::_Exit(closed && Application->GetTerminated() && Application->GetMainForm() == main ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
}

namespace {

// Its constructor throws after the base form has been built, so CreateForm never gets a finished
// form.
class TFailingForm : public TForm {
  ZELK_CLASS(TFailingForm, TForm)
public:
  explicit TFailingForm(TComponent* AOwner) : TForm(AOwner) { throw Exception(u"gds32.dll fehlt"); }
};

}  // namespace

TEST_F(FormsTest, AnExceptionWhileCreatingTheMainFormEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Exit code 1 (or the leak checker's own when it finds the font library's caches at exit).
  auto failed = [](int Status) { return WIFEXITED(Status) && WEXITSTATUS(Status) != 0; };
  // Were CreateForm to return, the child would exit with 0, which the predicate refuses. The test
  // passes only if the program ends by itself with a nonzero code and an error text on stderr.
  EXPECT_EXIT(
      {
        TFailingForm* f = nullptr;
        Application->CreateForm(f);
        std::_Exit(0);
      },
      failed, "TFailingForm|Exception: gds32.dll fehlt");
}

TEST_F(FormsTest, ToolWindowWithoutIconsIsCentredOnTheWorkArea) {
  TForm* f = NewForm(722, 240);
  f->SetBorderStyle(bsToolWindow);
  f->SetBorderIcons(TBorderIcons());
  f->SetPosition(poScreenCenter);
  // The frame's thickness depends on the border style, so the client size is set again after the
  // style and the outer size is fitted around it.
  f->SetClientWidth(722);
  f->SetClientHeight(240);
  f->Show();
  LONG style = GetWindowLong(f->GetHandle(), GWL_STYLE), ex = GetWindowLong(f->GetHandle(), GWL_EXSTYLE);
  EXPECT_EQ(style & static_cast<LONG>(WS_SYSMENU), 0);
  EXPECT_NE(ex & static_cast<LONG>(WS_EX_TOOLWINDOW), 0);
  EXPECT_EQ(f->GetClientWidth(), 722);
  EXPECT_EQ(f->GetClientHeight(), 240);
  TRect work = Screen->GetWorkAreaRect();
  // The centres may differ by one pixel because halving an odd size drops the half: a width of 723
  // counts as 361.
  EXPECT_NEAR(f->GetLeft() + f->GetWidth() / 2, (work.left + work.right) / 2, 1);
  EXPECT_NEAR(f->GetTop() + f->GetHeight() / 2, (work.top + work.bottom) / 2, 1);
}

// AlphaBlend set before or after the window is made: the screen blends the form over the desktop;
// switched off, the form is opaque again.
TEST_F(FormsTest, AlphaBlendShowsTheFormTranslucent) {
  // The desktop is captured before a form is shown, as the background that the blending is later
  // computed against.
  TSurface desktop(1, 1);
  Headless::ScreenPixels(desktop);
  // Returns two colours for one screen point inside the form's client area: what is shown now, and
  // what the desktop held there before. The top byte is masked off so that only the colour
  // channels are compared.
  auto seenAt = [&](TForm* f) {
    TSurface shown(1, 1);   // a fresh one: composing into a surface of the screen's size keeps what it held
    Headless::ScreenPixels(shown);
    TPoint p = f->ClientToScreen(TPoint{5, 5});
    return std::pair<std::uint32_t, std::uint32_t>{shown.Pixel(p.x, p.y) & 0xFFFFFF, desktop.Pixel(p.x, p.y) & 0xFFFFFF};
  };
  // Mixes each 8-bit channel by itself, adding 127 to round to the nearest value. White over black
  // at alpha 128 gives (255 * 128 + 0 + 127) / 255 = 128.
  auto blend = [](std::uint32_t Top, std::uint32_t Below, int Alpha) {
    std::uint32_t result = 0;
    for (int shift : {0, 8, 16}) {
      int t = (Top >> shift) & 0xFF, b = (Below >> shift) & 0xFF;
      result |= static_cast<std::uint32_t>((t * Alpha + b * (255 - Alpha) + 127) / 255) << shift;
    }
    return result;
  };
  // Allows a difference of 2 in each channel, since the screen's blending may round differently
  // from the formula above.
  auto near = [](std::uint32_t A, std::uint32_t B) {
    for (int shift : {0, 8, 16})
      if (std::abs(static_cast<int>((A >> shift) & 0xFF) - static_cast<int>((B >> shift) & 0xFF)) > 2) return false;
    return true;
  };
  constexpr std::uint32_t White = 0xFFFFFF;
  TForm* before = NewForm(60, 40);
  before->SetColor(clWhite);
  before->SetAlphaBlend(true);
  before->SetAlphaBlendValue(128);
  before->Show();
  Pump();
  auto [seen, below] = seenAt(before);
  EXPECT_TRUE(near(seen, blend(White, below, 128))) << std::hex << seen << " over " << below;
  before->SetAlphaBlend(false);
  Pump();
  EXPECT_EQ(seenAt(before).first, White);
  // Takes the first form off the screen, so that the second one is blended over the bare desktop,
  // as captured at the start, and not over white.
  before->Hide();
  TForm* after = NewForm(60, 40);
  after->SetColor(clWhite);
  after->Show();
  Pump();
  // Here the value is set while blending is still off, on a window that already exists; switching
  // it on must pick up 192.
  after->SetAlphaBlendValue(192);
  after->SetAlphaBlend(true);
  Pump();
  std::tie(seen, below) = seenAt(after);
  EXPECT_TRUE(near(seen, blend(White, below, 192))) << std::hex << seen << " over " << below;
}
