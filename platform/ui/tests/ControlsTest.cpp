// The control classes: message dispatch with inherited chaining, replaceable WindowProc, parent
// font, alignment and anchors, windowless controls under the mouse, cursors, timers.
#include "platform/ui/testsupport/UiTestSupport.h"

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/win/WinScroll.h"

namespace {

// A button that notes the messages it handles and then chains to its parent class.
class TLoggingButton : public TButton {
  ZELK_CLASS(TLoggingButton, TButton)
public:
  explicit TLoggingButton(TComponent* AOwner) : TButton(AOwner) {}
  std::vector<String> Log;
  void Dispatch(TMessage& Message) override {
    switch (Message.Msg) {
      case CM_ENABLEDCHANGED: Log.push_back(u"enabled"); break;
      case CM_FONTCHANGED: Log.push_back(u"font"); break;
      case CM_TEXTCHANGED: Log.push_back(u"text"); break;
      case WM_GETDLGCODE:
        inherited::Dispatch(Message);
        Message.Result |= DLGC_WANTARROWS;
        return;
    }
    inherited::Dispatch(Message);
  }
};

}  // namespace

class ControlsTest : public UiTest {};

TEST_F(ControlsTest, HandlersChainToTheParentClassAndWindowProcCanBeReplaced) {
  TForm* f = NewForm();
  auto* b = Add<TLoggingButton>(f, 10, 10, 75, 25);
  f->Show();
  b->Log.clear();
  b->SetEnabled(false);
  b->SetCaption(u"Größe");
  f->GetFont()->SetHeight(-15);   // reaches the child as its parent font
  EXPECT_EQ(b->Log, (std::vector<String>{u"enabled", u"text", u"font"}));
  EXPECT_FALSE(IsWindowEnabled(b->GetHandle()));   // the inherited handler still ran
  EXPECT_EQ(b->GetFont()->GetHeight(), -15);
  // The focused button is the one Enter presses, so it answers as the default push button.
  EXPECT_EQ(SendMessage(b->GetHandle(), WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_WANTARROWS);
  auto old = b->WindowProc;
  int seen = 0;
  b->WindowProc = [&](TMessage& M) {
    if (M.Msg == CM_TEXTCHANGED) ++seen;
    old(M);
  };
  b->SetCaption(u"Übernehmen");
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(b->Log.back(), u"text");
  b->WindowProc = old;
}

TEST_F(ControlsTest, AlignedAndAnchoredControlsFollowTheirParent) {
  TForm* f = NewForm(300, 200);
  auto* top = Add<TPanel>(f, 0, 0, 50, 30);
  top->SetAlign(alTop);
  auto* client = Add<TPanel>(f, 0, 0, 50, 50);
  client->SetAlign(alClient);
  auto* corner = Add<TButton>(client, 200, 140, 80, 25);
  corner->SetAnchors(TAnchors{akRight, akBottom});
  auto* wide = Add<TEdit>(client, 10, 10, 280, 22);
  wide->SetAnchors(TAnchors{akLeft, akTop, akRight});
  f->Show();
  EXPECT_EQ(top->GetBoundsRect(), (TRect{0, 0, 300, 30}));
  EXPECT_EQ(client->GetBoundsRect(), (TRect{0, 30, 300, 200}));
  f->SetClientWidth(400);
  f->SetClientHeight(250);
  Pump();
  EXPECT_EQ(client->GetBoundsRect(), (TRect{0, 30, 400, 250}));
  EXPECT_EQ(corner->GetBoundsRect(), (TRect{300, 190, 380, 215}));
  EXPECT_EQ(wide->GetWidth(), 380);
}

// Scroll bars that come and go change the client area without a change of the window's size: the
// children follow, also for the thickness of flat bars.
TEST_F(ControlsTest, ChildrenRealignWhenScrollBarsChangeTheClientArea) {
  TForm* f = NewForm(300, 200);
  auto* host = Add<TPanel>(f, 0, 0, 200, 150);
  auto* fill = Add<TPanel>(host, 0, 0, 50, 50);
  fill->SetAlign(alClient);
  auto* corner = Add<TButton>(host, 100, 100, 80, 25);
  corner->SetAnchors(TAnchors{akRight, akBottom});
  f->Show();
  Pump();
  const TRect fillBefore = fill->GetBoundsRect(), cornerBefore = corner->GetBoundsRect();
  const int bar = GetSystemMetrics(SM_CXVSCROLL), flatBar = 7;
  struct TStep {
    const char* Name;
    std::function<void(HWND)> Do;
    int Narrower;   // how much narrower the client area is than without a bar
  };
  const TStep steps[] = {
      {"bar shown", [](HWND h) { ShowScrollBar(h, SB_VERT, TRUE); }, bar},
      {"flat and thin", [&](HWND h) {
         InitializeFlatSB(h);
         FlatSB_SetScrollProp(h, WSB_PROP_CXVSCROLL, flatBar, TRUE);
       }, flatBar},
      {"bar hidden", [](HWND h) { ShowScrollBar(h, SB_VERT, FALSE); }, 0},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.Name);
    step.Do(host->GetHandle());
    Pump();
    EXPECT_EQ(fill->GetWidth(), (fillBefore.right - fillBefore.left) - step.Narrower);
    EXPECT_EQ(corner->GetLeft(), cornerBefore.left - step.Narrower);
    EXPECT_EQ(host->GetWidth(), 200);
  }
}

TEST_F(ControlsTest, RecreatingTheWindowKeepsTextSelectionAndFocusWithoutExitOrEnter) {
  TForm* f = NewForm();
  auto* e = Add<TEdit>(f, 10, 10, 150, 22);
  int enters = 0, exits = 0;
  e->OnEnter = [&](TObject*) { ++enters; };
  e->OnExit = [&](TObject*) { ++exits; };
  f->Show();
  Pump();
  Type(u"geheim");
  e->SetSelStart(2);
  e->SetSelLength(3);
  HWND before = e->GetHandle();
  e->SetPasswordChar(u'*');
  EXPECT_NE(e->GetHandle(), before);
  EXPECT_FALSE(IsWindow(before));
  EXPECT_TRUE(e->Focused());
  EXPECT_EQ(e->GetText(), u"geheim");
  EXPECT_EQ(e->GetSelStart(), 2);
  EXPECT_EQ(e->GetSelLength(), 3);
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(exits, 0);
  EXPECT_NE(GetWindowLong(e->GetHandle(), GWL_STYLE) & static_cast<LONG>(ES_PASSWORD), 0);
}

TEST_F(ControlsTest, WindowlessControlsGetTheMouseAndGroupedSpeedButtonsStayDownOneAtATime) {
  TForm* f = NewForm();
  auto* a = Add<TSpeedButton>(f, 10, 10, 40, 25);
  auto* b = Add<TSpeedButton>(f, 60, 10, 40, 25);
  a->SetGroupIndex(1);
  b->SetGroupIndex(1);
  a->SetCaption(u"A");
  b->SetCaption(u"B");
  std::vector<String> clicks;
  a->OnClick = [&](TObject*) { clicks.push_back(u"A"); };
  b->OnClick = [&](TObject*) { clicks.push_back(u"B"); };
  f->Show();
  Pump();
  ClickAt(a, 5, 5);
  EXPECT_TRUE(a->GetDown());
  Headless::AdvanceClock(1000);
  ClickAt(b, 5, 5);
  EXPECT_FALSE(a->GetDown());
  EXPECT_TRUE(b->GetDown());
  // Pressed on the button, released outside: no click.
  TPoint in = ScreenPoint(a, 5, 5), out = ScreenPoint(a, 5, 100);
  Headless::ButtonDown(1, in.x, in.y);
  Headless::MouseMove(out.x, out.y);
  Headless::ButtonUp(1, out.x, out.y);
  Pump();
  EXPECT_EQ(clicks, (std::vector<String>{u"A", u"B"}));
}

TEST_F(ControlsTest, ScreenCursorOverridesEveryControlsCursor) {
  TForm* f = NewForm();
  auto* b = Add<TButton>(f, 10, 10, 75, 25);
  b->SetCursor(crHandPoint);
  f->Show();
  Pump();
  TPoint p = ScreenPoint(b, 5, 5);
  Headless::MouseMove(p.x, p.y);
  Pump();
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_HAND));
  Screen->SetCursor(crHourGlass);
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_WAIT));
  Headless::MouseMove(p.x + 1, p.y);
  Pump();
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_WAIT));
  Screen->SetCursor(crDefault);
  Headless::MouseMove(p.x, p.y);
  Pump();
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_HAND));
}

TEST_F(ControlsTest, TimerPeriodRestartsWhenEnabledOrIntervalIsSet) {
  TTimer timer(nullptr);
  int ticks = 0;
  timer.SetInterval(100);
  timer.SetOnTimer([&](TObject*) { ++ticks; });
  Headless::AdvanceClock(60);
  Pump();
  timer.SetInterval(100);   // restarts: 60 more ms are not enough
  Headless::AdvanceClock(60);
  Pump();
  EXPECT_EQ(ticks, 0);
  Headless::AdvanceClock(40);
  Pump();
  EXPECT_EQ(ticks, 1);
  timer.SetEnabled(false);
  Headless::AdvanceClock(500);
  Pump();
  EXPECT_EQ(ticks, 1);
}

// A control that shows hints but has no hint text of its own is asked all the same: its
// CM_HINTSHOW may give the text (a panel giving the hint of the column under the mouse).
TEST_F(ControlsTest, CM_HINTSHOWGivesTheHintOfAControlWithoutOne) {
  TForm* f = NewForm();
  auto* p = Add<TPanel>(f, 10, 10, 120, 30);
  p->SetShowHint(true);
  TPoint asked{-1, -1};
  p->WindowProc = [p, &asked](TMessage& Message) {
    if (Message.Msg == CM_HINTSHOW) {
      auto* info = reinterpret_cast<THintInfo*>(Message.LParam);
      asked = info->CursorPos;
      info->HintStr = u"Column " + IntToStr(info->CursorPos.x / 40);
      return;
    }
    p->WndProc(Message);
  };
  f->Show();
  Pump();
  TPoint at = ScreenPoint(p, 85, 5);
  Headless::MouseMove(at.x, at.y);
  Pump();
  Headless::AdvanceClock(600);
  Pump();
  EXPECT_EQ(asked, (TPoint{85, 5}));
  THintWindow* hint = Application->GetHintWindow();
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(hint->IsHintShown());
  EXPECT_EQ(hint->GetCaption(), u"Column 2");
}

// A control that cancels the hint whenever the pointer enters another of its items (a panel of
// 40-pixel columns here, as a grid does with its cells): the hint of the item under the pointer
// shows after the pause since the last move, stays while the pointer moves inside the item, and
// after the hide pause shows again only in another item.
TEST_F(ControlsTest, AHintCancelledByItsControlShowsAgainAfterThePointerMoves) {
  TForm* f = NewForm();
  auto* p = Add<TPanel>(f, 10, 10, 200, 30);
  p->SetShowHint(true);
  Integer hinted = -1;
  p->WindowProc = [p, &hinted](TMessage& Message) {
    if (Message.Msg == CM_HINTSHOW) {
      auto* info = reinterpret_cast<THintInfo*>(Message.LParam);
      hinted = info->CursorPos.x / 40;
      info->HintStr = u"Column " + IntToStr(hinted);
      return;
    }
    if (Message.Msg == WM_MOUSEMOVE && GET_X_LPARAM(Message.LParam) / 40 != hinted) {
      Application->CancelHint();
      hinted = -1;
    }
    p->WndProc(Message);
  };
  const Integer hidePause = Application->GetHintHidePause();
  Application->SetHintHidePause(2000);
  f->Show();
  Pump();
  auto moveTo = [&](Integer X) {
    const TPoint at = ScreenPoint(p, X, 5);
    Headless::MouseMove(at.x, at.y);
    Pump();
  };
  auto wait = [&](std::uint64_t Ms) {
    Headless::AdvanceClock(Ms);
    Pump();
  };
  auto shown = [] {
    THintWindow* hint = Application->GetHintWindow();
    return hint && hint->IsHintShown() ? hint->GetCaption() : String();
  };
  moveTo(5);
  wait(300);
  moveTo(12);   // still moving: the pause starts again
  wait(300);
  EXPECT_EQ(shown(), u"");
  wait(300);
  EXPECT_EQ(shown(), u"Column 0");
  moveTo(20);   // inside the same item: the hint stays
  wait(100);
  EXPECT_EQ(shown(), u"Column 0");
  moveTo(85);
  EXPECT_EQ(shown(), u"");
  wait(600);
  EXPECT_EQ(shown(), u"Column 2");
  wait(2100);   // the hide pause
  EXPECT_EQ(shown(), u"");
  moveTo(90);
  wait(600);
  EXPECT_EQ(shown(), u"");
  moveTo(125);
  wait(600);
  EXPECT_EQ(shown(), u"Column 3");
  Application->SetHintHidePause(hidePause);
}

TEST_F(ControlsTest, HintsShowAfterThePauseAndCM_HINTSHOWCanChangeThem) {
  TForm* f = NewForm();
  auto* b = Add<TButton>(f, 10, 10, 75, 25);
  b->SetHint(u"Kurz|Lange Erklärung");
  b->SetShowHint(true);
  f->Show();
  Pump();
  TPoint p = ScreenPoint(b, 5, 5);
  Headless::MouseMove(p.x, p.y);
  Pump();
  EXPECT_EQ(Application->GetHint(), u"Lange Erklärung");
  Headless::AdvanceClock(600);
  Pump();
  THintWindow* hint = Application->GetHintWindow();
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(hint->IsHintShown());
  EXPECT_EQ(hint->GetCaption(), u"Kurz");
  Headless::KeyPress(VK_SHIFT);
  Pump();
  EXPECT_FALSE(hint->IsHintShown());
}

// Drawing outside a paint on the canvas of a window that is then recreated: the canvas gives back
// the DC of the old window (whose pixels are gone with it) and draws on the new one.
TEST_F(ControlsTest, ControlCanvasLetsGoOfTheDCOfARecreatedWindow) {
  auto* hint = new THintWindow(nullptr);
  const std::unique_ptr<THintWindow> owned(hint);
  hint->ActivateHint(TRect{100, 100, 160, 130}, u"x");
  Pump();
  TCanvas* canvas = hint->GetCanvas();
  canvas->GetBrush()->SetColor(clRed);
  canvas->FillRect(TRect{0, 0, 20, 20});
  EXPECT_EQ(Headless::ClientPixel(hint->GetHandle(), 5, 5), RGB(255, 0, 0));
  hint->RecreateWnd();
  hint->ActivateHint(TRect{100, 100, 160, 130}, u"x");
  Pump();
  canvas->GetBrush()->SetColor(clLime);
  canvas->FillRect(TRect{0, 0, 20, 20});
  ASSERT_TRUE(hint->HandleAllocated());
  EXPECT_EQ(Headless::ClientPixel(hint->GetHandle(), 5, 5), RGB(0, 255, 0));
  // A paint in between takes the canvas over; drawing afterwards takes a DC again.
  hint->Invalidate();
  Pump();
  canvas->GetBrush()->SetColor(clBlue);
  canvas->FillRect(TRect{0, 0, 20, 20});
  EXPECT_EQ(Headless::ClientPixel(hint->GetHandle(), 5, 5), RGB(0, 0, 255));
}
