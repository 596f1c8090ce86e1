// Input: focus, activation and capture sequences, key messages with their scan codes and flags,
// character translation, key state, mouse clicks, double clicks on the virtual clock, the wheel,
// mouse leave and hit testing.
#include "WinTestSupport.h"

using ::testing::ElementsAre;

namespace {
// These are X11 keysym numbers. A Latin-1 character has its own character code as keysym (0x2E is
// the period, 0xE4 the ä), while keypad, Return and modifier keys lie in the 0xFFxx range, so the
// keypad's decimal key and the plain period stay apart.
constexpr std::uint32_t XK_period = 0x2E, XK_KP_Decimal = 0xFFAE, XK_KP_Delete = 0xFF9F, XK_Control_R = 0xFFE4,
                        XK_Return = 0xFF0D, XK_KP_Enter = 0xFF8D, XK_adiaeresis = 0xE4, XK_KP_7 = 0xFFB7;

// Drops handles and parameters and keeps the message numbers in logged order, so that a whole
// sequence can be compared with ElementsAre.
std::vector<UINT> Msgs(const std::vector<TLogged>& v) {
  std::vector<UINT> r;
  for (auto& e : v) r.push_back(e.Msg);
  return r;
}
// The scan code sits in bits 16 to 23 of a key message's lParam: 0x00530001 gives 0x53. The cast
// to 32 unsigned bits comes first because a release has bit 31 set, and shifting a negative value
// would bring in sign bits.
UINT ScanOf(LPARAM l) { return (static_cast<std::uint32_t>(l) >> 16) & 0xFF; }
// For key messages the bits asked for here are 24 (extended key), 29 (Alt held), 30 (key was down
// before) and 31 (key is going up).
bool Bit(LPARAM l, int b) { return (static_cast<std::uint32_t>(l) >> b) & 1; }
}  // namespace

TEST_F(WinTest, FocusMovesWithBothWindowsNamedWhateverKillFocusReturns) {
  HWND w = TopLevel(0, 0, 300, 300);
  HWND a = Child(w, 0, 0, 50, 50);
  HWND b = Child(w, 60, 0, 50, 50);
  Headless::RunUntilIdle();
  SetFocus(a);
  // A nonzero result is returned on purpose: the focus must still move, since WM_KILLFOCUS is a
  // notification and cannot veto the change.
  Handlers()[{a, WM_KILLFOCUS}] = [](HWND, UINT, WPARAM, LPARAM) { return LRESULT{1}; };
  Log().clear();
  EXPECT_EQ(SetFocus(b), a);
  // No window is given to the filter, so the messages of both children stay in one common order
  // and the loser can be shown to hear before the winner.
  auto seq = Only({WM_KILLFOCUS, WM_SETFOCUS});
  ASSERT_EQ(seq.size(), 2u);
  EXPECT_EQ(seq[0].Hwnd, a);
  EXPECT_EQ(seq[0].Msg, WM_KILLFOCUS);
  EXPECT_EQ(reinterpret_cast<HWND>(seq[0].WParam), b);
  EXPECT_EQ(seq[1].Hwnd, b);
  EXPECT_EQ(seq[1].Msg, WM_SETFOCUS);
  EXPECT_EQ(reinterpret_cast<HWND>(seq[1].WParam), a);
  EXPECT_EQ(GetFocus(), b);

  // A hidden or destroyed focus window passes the focus on.
  ShowWindow(b, SW_HIDE);
  // With b hidden, the focus goes to its parent, not to the sibling a that had it earlier.
  EXPECT_EQ(GetFocus(), w);
  SetFocus(a);
  DestroyWindow(a);
  EXPECT_EQ(GetFocus(), w);
  DestroyWindow(w);
}

TEST_F(WinTest, ActivationNamesTheOtherWindowAndClicksActivateUnlessRefused) {
  HWND one = TopLevel(0, 0, 100, 100);
  HWND two = TopLevel(200, 0, 100, 100);
  // The window created last is the active one, which is the starting point for the switch below.
  EXPECT_EQ(GetActiveWindow(), two);
  Log().clear();
  SetActiveWindow(one);
  auto act = Only({WM_ACTIVATE, WM_NCACTIVATE});
  // Each window hears WM_NCACTIVATE and then WM_ACTIVATE, the losing window first: indexes 0 and 1
  // belong to two, 2 and 3 to one. The lParam of WM_ACTIVATE names the window on the other side of
  // the change.
  ASSERT_EQ(act.size(), 4u);
  EXPECT_EQ(act[0].Hwnd, two);   // WM_NCACTIVATE FALSE
  EXPECT_EQ(act[1].Hwnd, two);
  EXPECT_EQ(LOWORD(act[1].WParam), WA_INACTIVE);
  EXPECT_EQ(reinterpret_cast<HWND>(act[1].LParam), one);
  EXPECT_EQ(act[3].Hwnd, one);
  EXPECT_EQ(LOWORD(act[3].WParam), WA_ACTIVE);
  EXPECT_EQ(reinterpret_cast<HWND>(act[3].LParam), two);
  EXPECT_EQ(GetFocus(), one);   // DefWindowProc focuses the window it activates

  // A click into the inactive window: WM_MOUSEACTIVATE, activation by click, then the button.
  Log().clear();
  // The point (250, 50) lies in two, which spans x from 200 to 300, while one is active.
  Headless::Click(250, 50);
  Headless::RunUntilIdle();
  EXPECT_EQ(GetActiveWindow(), two);
  auto click = Only({WM_MOUSEACTIVATE, WM_ACTIVATE, WM_LBUTTONDOWN}, two);
  ASSERT_EQ(click.size(), 3u);
  EXPECT_EQ(click[0].Msg, WM_MOUSEACTIVATE);
  EXPECT_EQ(reinterpret_cast<HWND>(click[0].WParam), two);
  EXPECT_EQ(LOWORD(click[0].LParam), HTCLIENT);
  // The lParam of WM_MOUSEACTIVATE packs the hit test code in its low word and the button message
  // that caused it in its high word.
  EXPECT_EQ(HIWORD(click[0].LParam), WM_LBUTTONDOWN);
  EXPECT_EQ(LOWORD(click[1].WParam), WA_CLICKACTIVE);
  EXPECT_EQ(click[2].Msg, WM_LBUTTONDOWN);

  // A popup answering MA_NOACTIVATE gets its click and leaves activation alone.
  HWND popup = TopLevel(500, 0, 100, 100, WS_POPUP, WS_EX_TOPMOST | WS_EX_TOOLWINDOW);
  // SW_SHOWNA shows the popup without activating it. A plain show could take activation away from
  // two and spoil the check after the click.
  ShowWindow(popup, SW_SHOWNA);
  // MA_NOACTIVATE refuses activation but lets the button message through, unlike
  // MA_NOACTIVATEANDEAT, which would swallow it.
  Handlers()[{popup, WM_MOUSEACTIVATE}] = [](HWND, UINT, WPARAM, LPARAM) { return MA_NOACTIVATE; };
  Log().clear();
  Headless::Click(550, 50);
  Headless::RunUntilIdle();
  EXPECT_EQ(GetActiveWindow(), two);
  EXPECT_EQ(Count(WM_LBUTTONDOWN, popup), 1);
  EXPECT_EQ(Count(WM_ACTIVATE), 0);

  // The window manager gives activation to another program: no window takes over.
  Log().clear();
  Headless::DeactivateApp();
  EXPECT_EQ(GetActiveWindow(), nullptr);
  auto off = Only({WM_ACTIVATE}, two);
  ASSERT_EQ(off.size(), 1u);
  // There is no window of this program to name as the new active one, so the lParam is null.
  EXPECT_EQ(off[0].LParam, 0);
  DestroyWindow(popup);
  DestroyWindow(one);
  DestroyWindow(two);
}

TEST_F(WinTest, CaptureGetsTheMouseOutsideWithSignedCoordinatesAndHearsOfLosingIt) {
  HWND w = TopLevel(100, 100, 200, 200);
  HWND a = Child(w, 10, 10, 50, 50);
  HWND b = Child(w, 100, 10, 50, 50);
  Headless::RunUntilIdle();
  SetCapture(a);
  Log().clear();
  // The client origin of a is at (110, 110) on the screen: 100 from the parent plus 10. The point
  // (50, 60) therefore becomes (-60, -50), which GET_X_LPARAM and GET_Y_LPARAM sign-extend; LOWORD
  // would read -60 as 65476.
  Headless::MouseMove(50, 60);   // left of and above the window
  Headless::RunUntilIdle();
  auto moves = Only({WM_MOUSEMOVE});
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].Hwnd, a);
  EXPECT_EQ(GET_X_LPARAM(moves[0].LParam), 50 - 110);
  EXPECT_EQ(GET_Y_LPARAM(moves[0].LParam), 60 - 110);

  Log().clear();
  // SetCapture returns the previous holder, and that window learns from the lParam of
  // WM_CAPTURECHANGED who took over.
  EXPECT_EQ(SetCapture(b), a);
  auto changed = Only({WM_CAPTURECHANGED});
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].Hwnd, a);
  EXPECT_EQ(reinterpret_cast<HWND>(changed[0].LParam), b);
  Log().clear();
  EnableWindow(b, FALSE);   // WM_CANCELMODE ends the capture
  EXPECT_EQ(Count(WM_CANCELMODE, b), 1);
  EXPECT_EQ(GetCapture(), nullptr);
  // Here the capture goes to no window, so the lParam is null instead of a handle.
  EXPECT_EQ(Only({WM_CAPTURECHANGED}).at(0).LParam, 0);
  DestroyWindow(w);
}

TEST_F(WinTest, KeyMessagesCarryScanCodesAndFlagsAsThePlatformLaysThemOut) {
  HWND w = TopLevel(0, 0, 100, 100);
  Headless::RunUntilIdle();
  SetFocus(w);
  // Key holds an X11 keysym when ViaKeysym is set and a virtual key otherwise. Several rows share
  // a scan code and differ in the extended bit alone: 0x53 is the keypad's decimal key without it
  // and the separate Delete key with it, just as 0x1C is Return or the keypad's Enter. Left and
  // right Control both arrive as VK_CONTROL, so the right one shows in that bit too.
  struct TCase {
    bool ViaKeysym;
    std::uint32_t Key;
    UINT Vk;
    UINT Scan;
    bool Extended;
  } cases[] = {
      {false, VK_DECIMAL, VK_DECIMAL, 0x53, false},   {false, VK_DELETE, VK_DELETE, 0x53, true},
      {false, VK_OEM_PERIOD, VK_OEM_PERIOD, 0x34, false}, {true, XK_KP_Decimal, VK_DECIMAL, 0x53, false},
      {true, XK_period, VK_OEM_PERIOD, 0x34, false},  {true, XK_KP_Delete, VK_DELETE, 0x53, false},
      {true, XK_Control_R, VK_CONTROL, 0x1D, true},   {false, VK_RCONTROL, VK_CONTROL, 0x1D, true},
      {true, XK_Return, VK_RETURN, 0x1C, false},      {true, XK_KP_Enter, VK_RETURN, 0x1C, true},
      {true, XK_KP_7, VK_NUMPAD7, 0x47, false},       {false, VK_RIGHT, VK_RIGHT, 0x4D, true},
      {false, 'A', 'A', 0x1E, false},
  };
  for (const TCase& c : cases) {
    Log().clear();
    if (c.ViaKeysym) Headless::KeysymPress(c.Key); else Headless::KeyPress(c.Key);
    Headless::RunUntilIdle();
    auto keys = Only({WM_KEYDOWN, WM_KEYUP});
    ASSERT_EQ(keys.size(), 2u) << std::hex << c.Key;
    EXPECT_EQ(keys[0].WParam, c.Vk) << std::hex << c.Key;
    EXPECT_EQ(ScanOf(keys[0].LParam), c.Scan) << std::hex << c.Key;
    EXPECT_EQ(Bit(keys[0].LParam, 24), c.Extended) << std::hex << c.Key;
    EXPECT_EQ(keys[0].LParam & 0xFFFF, 1);    // repeat count
    EXPECT_FALSE(Bit(keys[0].LParam, 30));    // was up
    EXPECT_FALSE(Bit(keys[0].LParam, 31));    // going down
    // A release sets both bits: the key was down before the message, and it is now going up.
    EXPECT_TRUE(Bit(keys[1].LParam, 30));
    EXPECT_TRUE(Bit(keys[1].LParam, 31));
    EXPECT_EQ(ScanOf(keys[1].LParam), c.Scan);
  }
  // An auto-repeated key reports that it was down already.
  Log().clear();
  // Two presses with no release between them stand for auto-repeat; bit 30 is what separates the
  // second from a fresh press.
  Headless::KeyDown('B');
  Headless::KeyDown('B');
  Headless::KeyUp('B');
  Headless::RunUntilIdle();
  auto rep = Only({WM_KEYDOWN});
  ASSERT_EQ(rep.size(), 2u);
  EXPECT_FALSE(Bit(rep[0].LParam, 30));
  EXPECT_TRUE(Bit(rep[1].LParam, 30));
  DestroyWindow(w);
}

// A key pressed in a window that closes on it (Return on a dialog's OK) belongs to that window:
// its repeats, its characters and its release reach no other window, whichever holds the focus
// once it is gone; the next key does. A window that only hides within its own top-level window
// (an editor closing into its grid) passes the rest of the key on to the focus.
TEST_F(WinTest, AKeyPressedInAWindowThatClosesOnItReachesNoOtherWindow) {
  struct TCase {
    const char* Name;
    bool Destroy;   // the dialog is destroyed, else hidden
  } cases[] = {{"hidden", false}, {"destroyed", true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    HWND below = TopLevel(0, 0, 300, 300);
    HWND edit = Child(below, 10, 10, 100, 20);
    HWND dialog = TopLevel(50, 50, 200, 100);
    HWND ok = Child(dialog, 10, 10, 80, 20);
    Headless::RunUntilIdle();
    SetFocus(ok);
    // The lambda holds references to the loop's locals, so it must be gone before the iteration
    // ends; the clear further down sees to that. It closes the dialog first and moves the focus
    // afterwards, so edit has the focus when the repeat and the release are handled.
    Handlers()[{ok, WM_KEYDOWN}] = [&](HWND, UINT, WPARAM w, LPARAM) {
      if (w == VK_RETURN) {
        if (c.Destroy)
          DestroyWindow(dialog);
        else
          ShowWindow(dialog, SW_HIDE);
        SetFocus(edit);
      }
      return LRESULT{0};
    };
    Log().clear();
    // All three events are queued before any is handled. The first press closes the dialog, and
    // the repeat and the release then have to be dropped rather than sent to edit.
    Headless::KeyDown(VK_RETURN);
    Headless::KeyDown(VK_RETURN);   // held: a repeat
    Headless::KeyUp(VK_RETURN);
    Headless::RunUntilIdle();
    EXPECT_EQ(GetFocus(), edit);
    // The count is 1, not 2: even when the dialog is merely hidden, ok does not hear the repeat.
    EXPECT_EQ(Count(WM_KEYDOWN, ok), 1);
    EXPECT_TRUE(Only({WM_KEYDOWN, WM_KEYUP, WM_CHAR}, edit).empty());
    EXPECT_TRUE(Only({WM_KEYDOWN, WM_KEYUP, WM_CHAR}, below).empty());
    // Although no window hears the release, the key state must still record it, or Return would
    // seem to be held down from here on.
    EXPECT_FALSE(GetKeyState(VK_RETURN) & 0x8000);
    // The next press of the same key goes to the focus whole.
    Log().clear();
    Headless::KeyPress(VK_RETURN);
    Headless::RunUntilIdle();
    auto keys = Only({WM_KEYDOWN, WM_CHAR, WM_KEYUP}, edit);
    ASSERT_EQ(keys.size(), 3u);
    // WM_CHAR comes between the two key messages because the character is made from the press,
    // before the release is retrieved.
    EXPECT_EQ(keys[0].Msg, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(keys[1].Msg, static_cast<UINT>(WM_CHAR));
    EXPECT_EQ(keys[2].Msg, static_cast<UINT>(WM_KEYUP));
    Handlers().clear();
    // In the destroyed case the handler has already removed the dialog; in the hidden case it
    // still exists and is cleaned up here.
    if (!c.Destroy) DestroyWindow(dialog);
    DestroyWindow(below);
  }
  // An editor hiding itself on a key hands the focus to its parent in the same window, which
  // hears the key's release.
  HWND grid = TopLevel(0, 0, 300, 300);
  HWND editor = Child(grid, 10, 10, 100, 20);
  Headless::RunUntilIdle();
  SetFocus(editor);
  Handlers()[{editor, WM_KEYDOWN}] = [&](HWND, UINT, WPARAM, LPARAM) {
    ShowWindow(editor, SW_HIDE);
    return LRESULT{0};
  };
  Log().clear();
  Headless::KeyPress(VK_DOWN);
  Headless::RunUntilIdle();
  EXPECT_EQ(GetFocus(), grid);
  EXPECT_EQ(Count(WM_KEYDOWN, editor), 1);
  // The editor and the grid share a top-level window, so the release follows the focus to the
  // grid, in contrast to the dialog cases above.
  EXPECT_EQ(Count(WM_KEYUP, grid), 1);
  DestroyWindow(grid);
}

TEST_F(WinTest, TranslateMessageMakesOneCharPerUtf16UnitAndAltMakesSystemKeys) {
  HWND w = TopLevel(0, 0, 100, 100);
  Headless::RunUntilIdle();
  SetFocus(w);
  Log().clear();
  // The emoji lies outside the basic plane and takes two UTF-16 units, so it must arrive as two
  // WM_CHAR messages. Together with the two keysym presses below, the string makes 11 characters.
  Headless::TypeText(u"aB.,ä€😀\r");
  Headless::KeysymPress(XK_KP_Decimal);
  Headless::KeysymPress(XK_adiaeresis);
  Headless::RunUntilIdle();
  String typed;
  for (const TLogged& e : Only({WM_CHAR})) typed += static_cast<Char>(e.WParam);
  EXPECT_EQ(typed, u"aB.,ä€😀\r.ä");
  // Each WM_CHAR repeats its key's lParam; the umlaut sits on the key of the German layout.
  auto umlaut = Only({WM_KEYDOWN});
  EXPECT_EQ(umlaut.back().WParam, VK_OEM_7);
  EXPECT_EQ(ScanOf(umlaut.back().LParam), 0x28u);

  Log().clear();
  Headless::KeyDown(VK_CONTROL);
  Headless::KeyPress('C');
  Headless::KeyUp(VK_CONTROL);
  Headless::KeyDown(VK_MENU);
  Headless::KeyPress('F');
  Headless::KeyUp(VK_MENU);
  Headless::RunUntilIdle();
  auto msgs = Only({WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSCHAR});
  // The first five messages are Ctrl down, C down, its character, C up and Ctrl up. The last five
  // are the same pattern for Alt and F in their system forms, including the release of Alt itself.
  EXPECT_THAT(Msgs(msgs), ElementsAre(WM_KEYDOWN, WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYDOWN,
                                      WM_SYSCHAR, WM_SYSKEYUP, WM_SYSKEYUP));
  // Ctrl with a letter gives the control character of its place in the alphabet: C is the third
  // letter, so 3.
  EXPECT_EQ(msgs[2].WParam, 3u);     // Ctrl+C
  EXPECT_EQ(msgs[7].WParam, u'f');   // Alt+F
  EXPECT_TRUE(Bit(msgs[6].LParam, 29));   // Alt held: context code
  EXPECT_FALSE(Bit(msgs[1].LParam, 29));
  DestroyWindow(w);
}

TEST_F(WinTest, KeyStateFollowsRetrievedMessagesAsyncStateTheDevice) {
  HWND w = TopLevel(0, 0, 100, 100);
  Headless::RunUntilIdle();
  SetFocus(w);
  // The press is merely queued here. GetAsyncKeyState sees the device at once, while GetKeyState
  // changes when the message is retrieved.
  Headless::KeyDown(VK_SHIFT);
  EXPECT_TRUE(GetAsyncKeyState(VK_SHIFT) & 0x8000);
  EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);   // not retrieved yet
  SHORT seen = 0;
  Handlers()[{w, WM_KEYDOWN}] = [&](HWND, UINT, WPARAM, LPARAM) {
    // Reading the state inside the handler shows that it is already updated when the window gets
    // the key message, not some time after.
    seen = GetKeyState(VK_SHIFT);
    return LRESULT{0};
  };
  Headless::RunUntilIdle();
  // The down flag is bit 15 of a SHORT, so a held key reads as a negative number.
  EXPECT_LT(seen, 0);
  // The press named no side, and it counts as the left key: VK_LSHIFT is down and VK_RSHIFT stays
  // up.
  EXPECT_LT(GetKeyState(VK_LSHIFT), 0);
  EXPECT_GE(GetKeyState(VK_RSHIFT), 0);
  Headless::KeyUp(VK_SHIFT);
  Headless::RunUntilIdle();
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  // Toggle keys flip their low bit on each press.
  Headless::KeyPress(VK_CAPITAL);
  Headless::RunUntilIdle();
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
  Log().clear();
  Headless::KeyPress('Q');
  Headless::RunUntilIdle();
  // No Shift is held, so the capital letter comes from the Caps Lock toggle alone.
  EXPECT_EQ(Only({WM_CHAR}).at(0).WParam, u'Q');
  // The second press switches the toggle off again, so the low bit returns to 0.
  Headless::KeyPress(VK_CAPITAL);
  Headless::RunUntilIdle();
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 0);
  DestroyWindow(w);
}

// The grid reads the left Alt key on its own (the right one is AltGr on many layouts).
TEST_F(WinTest, KeyStateTellsTheLeftAltKeyFromTheRightOne) {
  HWND w = TopLevel(0, 0, 100, 100);
  Headless::RunUntilIdle();
  SetFocus(w);
  // Left is the side expected to be down. A plain VK_MENU names no side and counts as the left
  // key.
  struct TCase {
    bool ViaKeysym;
    std::uint32_t Key;
    bool Left;
  } cases[] = {{false, VK_MENU, true}, {false, VK_LMENU, true}, {false, VK_RMENU, false},
               {true, 0xFFE9 /* Alt_L */, true}, {true, 0xFFEA /* Alt_R */, false}};
  for (const TCase& c : cases) {
    if (c.ViaKeysym) Headless::KeysymDown(c.Key); else Headless::KeyDown(c.Key);
    Headless::RunUntilIdle();
    // The generic VK_MENU is down for either side; the two lines after it check that exactly one
    // of the sided keys is.
    EXPECT_LT(GetKeyState(VK_MENU), 0) << std::hex << c.Key;
    EXPECT_EQ(GetKeyState(VK_LMENU) < 0, c.Left) << std::hex << c.Key;
    EXPECT_EQ(GetKeyState(VK_RMENU) < 0, !c.Left) << std::hex << c.Key;
    if (c.ViaKeysym) Headless::KeysymUp(c.Key); else Headless::KeyUp(c.Key);
    Headless::RunUntilIdle();
    EXPECT_GE(GetKeyState(VK_LMENU), 0) << std::hex << c.Key;
    EXPECT_GE(GetKeyState(VK_RMENU), 0) << std::hex << c.Key;
  }
  DestroyWindow(w);
}

TEST_F(WinTest, DoubleClicksNeedTheClassStyleTheTimeAndTheDistance) {
  HWND dbl = TopLevel(0, 0, 100, 100, WS_POPUP | WS_VISIBLE, 0, u"RecorderDbl");
  HWND plain = TopLevel(200, 0, 100, 100);
  Headless::RunUntilIdle();
  auto clicks = [&](HWND h) { return Msgs(Only({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}, h)); };
  Log().clear();
  Headless::Click(10, 10);
  // The clock advances by exactly the double click time, and the pair still counts: the limit is
  // inclusive. One millisecond more is too late, as the next part shows.
  Headless::AdvanceClock(GetDoubleClickTime());
  // The second click is off by 1 and 2 pixels, which is still near enough to make a pair.
  Headless::Click(11, 12);
  Headless::AdvanceClock(100);
  Headless::Click(11, 12);   // a third press starts over
  Headless::RunUntilIdle();
  EXPECT_THAT(clicks(dbl), ElementsAre(WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN));

  Log().clear();
  // This long pause keeps the next click from pairing with the last press of the part before it.
  Headless::AdvanceClock(1000);
  Headless::Click(10, 10);
  Headless::AdvanceClock(GetDoubleClickTime() + 1);
  Headless::Click(10, 10);   // too late
  Headless::AdvanceClock(1000);
  Headless::Click(10, 10);
  // SM_CXDOUBLECLK is the full width of the area around the first click, so a point that far to
  // one side is already outside it.
  Headless::Click(10 + GetSystemMetrics(SM_CXDOUBLECLK), 10);   // too far
  Headless::RunUntilIdle();
  EXPECT_THAT(clicks(dbl), ElementsAre(WM_LBUTTONDOWN, WM_LBUTTONDOWN, WM_LBUTTONDOWN, WM_LBUTTONDOWN));

  Log().clear();
  Headless::AdvanceClock(1000);
  // Time and place would allow a double click here, but the window's class does not ask for them,
  // so two plain presses arrive.
  Headless::Click(210, 10);
  Headless::Click(210, 10);
  Headless::RunUntilIdle();
  EXPECT_THAT(clicks(plain), ElementsAre(WM_LBUTTONDOWN, WM_LBUTTONDOWN));
  DestroyWindow(dbl);
  DestroyWindow(plain);
}

TEST_F(WinTest, MouseMessagesCarryKeysClientPointsWheelDeltasAndLeave) {
  HWND w = TopLevel(100, 100, 200, 200);
  HWND c = Child(w, 20, 30, 50, 50);
  Headless::RunUntilIdle();
  SetFocus(c);
  Log().clear();
  Headless::KeyDown(VK_SHIFT);
  // The child's client origin is at (120, 130) on the screen, so (125, 135) arrives as (5, 5) and
  // the later (130, 140) as (10, 10).
  Headless::ButtonDown(1, 125, 135);
  Headless::MouseMove(130, 140);
  Headless::ButtonUp(1, 130, 140);
  Headless::KeyUp(VK_SHIFT);
  Headless::RunUntilIdle();
  auto m = Only({WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP}, c);
  ASSERT_GE(m.size(), 3u);
  auto down = Only({WM_LBUTTONDOWN}, c).at(0);
  EXPECT_EQ(down.WParam, MK_LBUTTON | MK_SHIFT);
  EXPECT_EQ(down.LParam, MAKELPARAM(5, 5));
  auto move = Only({WM_MOUSEMOVE}, c).back();
  EXPECT_EQ(move.WParam, MK_LBUTTON | MK_SHIFT);
  EXPECT_EQ(move.LParam, MAKELPARAM(10, 10));
  auto up = Only({WM_LBUTTONUP}, c).at(0);
  // The wParam describes the state after the release: the left button is gone, while Shift is
  // still down because its release was queued later.
  EXPECT_EQ(up.WParam, MK_SHIFT);

  Log().clear();
  // Two notches down give a single message with a delta of 2 times -120, which is -240. X11
  // reports the wheel as buttons: 4 is one notch up and 7 one notch to the right, each with a
  // delta of 120.
  Headless::Wheel(140, 150, -2);
  Headless::ButtonDown(4, 140, 150);
  Headless::ButtonDown(7, 140, 150);
  Headless::RunUntilIdle();
  auto wheel = Only({WM_MOUSEWHEEL, WM_MOUSEHWHEEL}, c);
  ASSERT_EQ(wheel.size(), 3u);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel[0].WParam), -240);
  EXPECT_EQ(wheel[0].LParam, MAKELPARAM(140, 150));   // screen coordinates
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel[1].WParam), 120);
  EXPECT_EQ(wheel[2].Msg, WM_MOUSEHWHEEL);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel[2].WParam), 120);
  // Unhandled, the wheel goes up to the parent.
  EXPECT_EQ(Count(WM_MOUSEWHEEL, w), 2);

  TRACKMOUSEEVENT t;
  t.dwFlags = TME_LEAVE;
  t.hwndTrack = c;
  EXPECT_TRUE(TrackMouseEvent(&t));
  Log().clear();
  // The point is still within the child, which covers (120, 130) to (170, 180), so no leave is
  // due.
  Headless::MouseMove(141, 151);
  Headless::RunUntilIdle();
  EXPECT_EQ(Count(WM_MOUSELEAVE), 0);
  Headless::MouseMove(250, 250);   // into the parent
  Headless::RunUntilIdle();
  EXPECT_EQ(Count(WM_MOUSELEAVE, c), 1);
  // The pointer enters the child again and leaves it again. Since TrackMouseEvent is not called a
  // second time, no further WM_MOUSELEAVE follows.
  Headless::MouseMove(140, 150);
  Headless::MouseMove(20, 20);
  Headless::RunUntilIdle();
  EXPECT_EQ(Count(WM_MOUSELEAVE, c), 1);   // tracking ended with the first leave
  DestroyWindow(w);
}

TEST_F(WinTest, HitTestingFindsFrameCornersAndPassesTransparentChildren) {
  HWND w = TopLevel(0, 0, 300, 200, WS_POPUP | WS_VISIBLE | WS_THICKFRAME);
  // WM_NCHITTEST takes screen coordinates; with the window at (0, 0) they equal offsets from its
  // outer corner.
  auto hit = [&](int x, int y) { return SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(x, y)); };
  EXPECT_EQ(hit(299, 199), HTBOTTOMRIGHT);
  EXPECT_EQ(hit(0, 0), HTTOPLEFT);
  EXPECT_EQ(hit(150, 199), HTBOTTOM);
  EXPECT_EQ(hit(150, 100), HTCLIENT);
  EXPECT_EQ(hit(400, 100), HTNOWHERE);
  HWND cover = Child(w, 10, 10, 100, 100);
  // HTTRANSPARENT makes the search go on to the window underneath, here the parent, both for
  // WindowFromPoint and for the click.
  Handlers()[{cover, WM_NCHITTEST}] = [](HWND, UINT, WPARAM, LPARAM) { return HTTRANSPARENT; };
  Log().clear();
  EXPECT_EQ(WindowFromPoint(POINT{50, 50}), w);
  Headless::Click(50, 50);
  Headless::RunUntilIdle();
  EXPECT_EQ(Count(WM_LBUTTONDOWN, cover), 0);
  EXPECT_EQ(Count(WM_LBUTTONDOWN, w), 1);
  // Disabled children do not take the mouse either.
  HWND off = Child(w, 150, 10, 50, 50, WS_CHILD | WS_VISIBLE | WS_DISABLED);
  EXPECT_EQ(WindowFromPoint(POINT{160, 20}), w);
  // ChildWindowFromPoint, unlike WindowFromPoint, also returns disabled children. It takes client
  // coordinates, so the frame's 4 pixels are taken off: (156, 16) falls inside the child at (150,
  // 10).
  EXPECT_EQ(ChildWindowFromPoint(w, POINT{160 - 4, 20 - 4}), off);
  DestroyWindow(w);
}

TEST_F(WinTest, SetCursorFollowsTheClassCursorThroughDefWindowProc) {
  WNDCLASSEX wc;
  // DefWindowProc is the window procedure itself, so the cursor can come from nothing but the
  // default handling of WM_SETCURSOR.
  wc.lpfnWndProc = DefWindowProc;
  wc.hCursor = LoadCursor(nullptr, IDC_IBEAM);
  wc.lpszClassName = u"IBeamClass";
  RegisterClassEx(&wc);
  HWND w = CreateWindowEx(0, u"IBeamClass", u"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  // If both standard cursors had the same handle, the check after the move would pass without the
  // class cursor being used.
  EXPECT_NE(LoadCursor(nullptr, IDC_IBEAM), LoadCursor(nullptr, IDC_ARROW));
  Headless::MouseMove(50, 50);
  Headless::RunUntilIdle();
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_IBEAM));
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(p, (POINT{50, 50}));
  DestroyWindow(w);
}
