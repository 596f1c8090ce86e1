// Messages: order of sent and posted messages, hooks, timers on the virtual clock, destroyed
// handles, registered ids, cross-thread sends, window life cycle, z-order and geometry.
#include "WinTestSupport.h"

#include "platform/rtl/SysInfo.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Threads.h"
#include "platform/rtl/testsupport/Command.h"
#include "platform/win/WinSystem.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

using ::testing::ElementsAre;

// Exercises the window system's messages, timers and window management through windows whose
// procedure records what arrives in a shared log. A typical test lets the creation messages drain,
// clears the log, acts, pumps until idle and compares what was logged. Handlers registered per
// window and message supply custom answers, and timers advance by explicit steps of the virtual
// clock. The cross-thread tests use real threads and pump or block by hand, while the clock test
// runs this same program again as a child process.
TEST_F(WinTest, PostedRunAfterTheCurrentHandlerInPostingOrderSentAtOnce) {
  HWND w = TopLevel(0, 0, 100, 100);
  Handlers()[{w, WM_USER}] = [](HWND h, UINT, WPARAM, LPARAM) {
    PostMessage(h, WM_USER + 1, 1, 0);
    PostMessage(h, WM_USER + 1, 2, 0);
    SendMessage(h, WM_USER + 2, 0, 0);
    PostMessage(h, WM_USER + 1, 3, 0);
    return LRESULT{7};
  };
  // Drains what creating the window left queued, so the log afterwards holds just this test's
  // messages.
  Headless::RunUntilIdle();
  Log().clear();
  EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 7);
  // At this point the nested send has run inside the handler, but none of the three posts has,
  // although two of them were made before the send.
  EXPECT_THAT(Numbers(Only({WM_USER, WM_USER + 1, WM_USER + 2})), ElementsAre(WM_USER, WM_USER + 2));
  Headless::RunUntilIdle();
  auto posted = Only({WM_USER + 1});
  ASSERT_EQ(posted.size(), 3u);
  EXPECT_EQ(posted[0].WParam, 1u);
  EXPECT_EQ(posted[1].WParam, 2u);
  EXPECT_EQ(posted[2].WParam, 3u);
  DestroyWindow(w);
}

namespace {
// Each entry is a source and a message: 1 and 2 for the hooks, 0 for the window's own handler.
// Hook procedures are plain function pointers and cannot capture, so the log and the hook handles
// are globals.
std::vector<std::pair<int, UINT>> gHookLog;
HHOOK gHook1 = nullptr, gHook2 = nullptr;
// For WH_CALLWNDPROC the LParam points to a CWPSTRUCT describing the message about to be
// delivered.
LRESULT Hook1(int code, WPARAM w, LPARAM l) {
  gHookLog.push_back({1, reinterpret_cast<CWPSTRUCT*>(l)->message});
  return CallNextHookEx(gHook1, code, w, l);
}
LRESULT Hook2(int code, WPARAM w, LPARAM l) {
  gHookLog.push_back({2, reinterpret_cast<CWPSTRUCT*>(l)->message});
  // Passes the call on to the hook installed earlier; without this Hook1 would not be called.
  return CallNextHookEx(gHook2, code, w, l);
}
}  // namespace

TEST_F(WinTest, CallWndProcHooksSeeSentMessagesBeforeTheWindowNewestFirst) {
  HWND w = TopLevel(0, 0, 100, 100);
  Headless::RunUntilIdle();
  gHookLog.clear();
  gHook1 = SetWindowsHookEx(WH_CALLWNDPROC, Hook1, nullptr, GetCurrentThreadId());
  gHook2 = SetWindowsHookEx(WH_CALLWNDPROC, Hook2, nullptr, GetCurrentThreadId());
  ASSERT_TRUE(gHook1 && gHook2);
  Handlers()[{w, WM_USER}] = [](HWND, UINT, WPARAM, LPARAM) {
    gHookLog.push_back({0, WM_USER});
    return LRESULT{0};
  };
  SendMessage(w, WM_USER, 0, 0);
  // Hook2 was installed last and runs first, then Hook1 through the chain, then the window.
  EXPECT_THAT(gHookLog, ElementsAre(std::make_pair(2, WM_USER), std::make_pair(1, WM_USER), std::make_pair(0, WM_USER)));

  // Messages the system sends, such as a move, pass the hooks too; posted ones do not.
  gHookLog.clear();
  SetWindowPos(w, nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // A search rather than an exact match, because a move sends further messages that the hooks
  // record too.
  EXPECT_NE(std::find(gHookLog.begin(), gHookLog.end(), std::make_pair(2, WM_WINDOWPOSCHANGING)), gHookLog.end());
  gHookLog.clear();
  PostMessage(w, WM_USER, 0, 0);
  Headless::RunUntilIdle();
  EXPECT_THAT(gHookLog, ElementsAre(std::make_pair(0, WM_USER)));

  EXPECT_TRUE(UnhookWindowsHookEx(gHook2));
  // The handle is gone after the first removal, so a second one reports failure.
  EXPECT_FALSE(UnhookWindowsHookEx(gHook2));
  gHookLog.clear();
  SendMessage(w, WM_USER, 0, 0);
  EXPECT_THAT(gHookLog, ElementsAre(std::make_pair(1, WM_USER), std::make_pair(0, WM_USER)));
  UnhookWindowsHookEx(gHook1);
  DestroyWindow(w);
}

TEST_F(WinTest, TimersRunOnTheVirtualClockWithOneTickPendingAfterALongStep) {
  HWND w = TopLevel(0, 0, 100, 100);
  Headless::RunUntilIdle();
  std::uint64_t tick0 = GetTickCount64();
  EXPECT_EQ(SetTimer(w, 5, 100, nullptr), 5u);
  // One millisecond short of the 100 ms period, so nothing is due yet.
  Headless::AdvanceClock(99);
  Headless::RunUntilIdle();
  EXPECT_EQ(Count(WM_TIMER), 0);
  Headless::AdvanceClock(1);
  Headless::RunUntilIdle();
  EXPECT_EQ(Count(WM_TIMER), 1);
  EXPECT_EQ(Only({WM_TIMER})[0].WParam, 5u);
  // Pumping takes no virtual time: the clock moved by exactly 99 + 1.
  EXPECT_EQ(GetTickCount64(), tick0 + 100);

  // A long step leaves one tick, and the next period starts when it is taken.
  Log().clear();
  // Ten periods pass at once, yet a single WM_TIMER is delivered.
  Headless::AdvanceClock(1000);
  Headless::RunUntilIdle();
  EXPECT_EQ(Count(WM_TIMER), 1);
  // The next deadline is counted from when the tick was taken, so 100 ms later exactly one more
  // arrives; the log was not cleared, hence a count of 2.
  Headless::AdvanceClock(100);
  Headless::RunUntilIdle();
  EXPECT_EQ(Count(WM_TIMER), 2);

  // Timers yield to posted messages.
  Log().clear();
  Headless::AdvanceClock(100);
  // Posted after the timer has already fallen due, and still delivered ahead of it.
  PostMessage(w, WM_USER, 0, 0);
  Headless::RunUntilIdle();
  EXPECT_THAT(Numbers(Only({WM_USER, WM_TIMER})), ElementsAre(WM_USER, WM_TIMER));

  EXPECT_TRUE(KillTimer(w, 5));
  EXPECT_FALSE(KillTimer(w, 5));
  Log().clear();
  Headless::AdvanceClock(500);
  Headless::RunUntilIdle();
  EXPECT_EQ(Count(WM_TIMER), 0);
  DestroyWindow(w);
}

// An empty queue looks at the timers only from the earliest deadline on: a shorter timer set
// after a long one has been looked at, one set again shorter, and a due timer passed over by a
// filtered peek all still arrive on time.
TEST_F(WinTest, TimersSetAfterALookStillArriveOnTime) {
  HWND a = TopLevel(0, 0, 100, 100), b = TopLevel(120, 0, 100, 100);
  Headless::RunUntilIdle();
  // Due at 1000 ms from here. The pump after the next 10 ms looks at it and finds nothing due.
  SetTimer(a, 1, 1000, nullptr);
  Headless::AdvanceClock(10);
  Headless::RunUntilIdle();
  // Set at 10 ms with a period of 50, so it is due at 60, long before the first timer's 1000. A
  // remembered earliest deadline must move forward for it.
  SetTimer(b, 2, 50, nullptr);
  Headless::AdvanceClock(50);
  Headless::RunUntilIdle();
  ASSERT_EQ(Count(WM_TIMER), 1);
  EXPECT_EQ(Only({WM_TIMER})[0].Hwnd, b);
  KillTimer(b, 2);
  // Set again with a shorter period: the new deadline counts.
  Log().clear();
  // The same window and id replace the running timer. Counted from the start of the test it is now
  // 60 ms, so the deadline becomes 80: the step to 79 finds nothing and the step to 80 finds it.
  SetTimer(a, 1, 20, nullptr);
  Headless::AdvanceClock(19);
  Headless::RunUntilIdle();
  EXPECT_EQ(Count(WM_TIMER), 0);
  Headless::AdvanceClock(1);
  Headless::RunUntilIdle();
  EXPECT_EQ(Count(WM_TIMER), 1);
  // A's timer is due but a peek for b's messages passes it by; the next plain peek takes it.
  Headless::AdvanceClock(20);
  MSG m;
  // The window filter rejects a's due timer. That failed look must not push the remembered
  // deadline past it, or the plain peek below would miss the tick.
  EXPECT_FALSE(PeekMessage(&m, b, WM_TIMER, WM_TIMER, PM_REMOVE));
  ASSERT_TRUE(PeekMessage(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_EQ(m.hwnd, a);
  KillTimer(a, 1);
  DestroyWindow(a);
  DestroyWindow(b);
}

namespace {
std::vector<UINT_PTR> gTimerCalls;
// Plain function pointer, so the ids it is called with go into a global.
void TimerCallback(HWND, UINT msg, UINT_PTR id, DWORD) {
  if (msg == WM_TIMER) gTimerCalls.push_back(id);
}
}  // namespace

TEST_F(WinTest, ThreadTimerWithACallbackAndTheClockDrivingNow) {
  gTimerCalls.clear();
  // Without a window the system picks the timer id and returns it, and that id is what KillTimer
  // needs.
  UINT_PTR id = SetTimer(nullptr, 0, 10, TimerCallback);
  ASSERT_NE(id, 0u);
  TDateTime before = Now();
  // 43,200,000 ms, which spans 4,320,000 periods of 10 ms but gives a single callback.
  Headless::AdvanceClock(86400000 / 2);   // half a day
  Headless::RunUntilIdle();
  EXPECT_THAT(gTimerCalls, ElementsAre(id));
  // TDateTime counts in days, so half a day is 0.5; the tolerance absorbs floating-point rounding.
  EXPECT_NEAR(Now() - before, 0.5, 1e-9);
  EXPECT_TRUE(KillTimer(nullptr, id));
}

// Runs inside HeadlessClock.AProgramReadsTheRealDateUnlessItAsksForTheVirtualOne: the date a
// program run headless reads.
TEST(HeadlessClockChild, PrintsTheDateItReads) {
  // In an ordinary run the variable is unset and the test skips itself; the parent test sets it
  // for the child process.
  if (!std::getenv("ZELK_HEADLESS_CLOCK_CHILD")) GTEST_SKIP() << "runs inside HeadlessClock.AProgramReadsTheRealDate...";
  InitWindowSystem();
  // Without the headless backend the printed date would prove nothing, so the child stops here and
  // prints none.
  ASSERT_STREQ(WindowSystemBackendName(), "headless");
  Word year, month, day;
  DecodeDate(Now(), year, month, day);
  // The parent searches for this exact line, including the newline, so both must change together.
  std::printf("date=%04d-%02d-%02d\n", year, month, day);
}

// Runs this same executable with the given clock mode and returns its output. The filter limits
// the child to the printing test, so it does not start children of its own. If the program's path
// cannot be read, the returned text contains no date and the caller's checks fail.
std::string HeadlessClockChildSays(const std::string& AClock) {
  char self[4096];
  // readlink does not terminate the text, so one byte is kept back for the zero written below.
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "no program";
  self[n] = 0;
  return RunCommand("env ZELK_HEADLESS_CLOCK_CHILD=1 ZELK_BACKEND=headless ZELK_HEADLESS_CLOCK=" + AClock + " " +
                    LeakSuppressions() + "'" + self + "' --gtest_filter=HeadlessClockChild.*")
      .Output;
}

// Formats the date in local time, in the same year-month-day form that the child prints.
std::string RealDateToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

TEST(HeadlessClock, AProgramReadsTheRealDateUnlessItAsksForTheVirtualOne) {
  // Read before and after the child runs, so that midnight passing in between does not fail the
  // test: either date is accepted.
  const std::string before = RealDateToday();
  const std::string real = HeadlessClockChildSays("real");
  const std::string after = RealDateToday();
  EXPECT_TRUE(real.find("date=" + before + "\n") != std::string::npos ||
              real.find("date=" + after + "\n") != std::string::npos)
      << "today is " << before << "; the child said:\n" << real;
  const std::string virtualDate = HeadlessClockChildSays("virtual");
  // The virtual clock starts on a fixed date, whatever day the test runs.
  EXPECT_NE(virtualDate.find("date=2024-01-01\n"), std::string::npos) << virtualDate;
}

TEST_F(WinTest, SendAndPostToADestroyedWindowDoNothing) {
  HWND w = TopLevel(0, 0, 100, 100);
  // Left in the queue on purpose, to see what destroying its window does with it.
  PostMessage(w, WM_USER, 0, 0);
  DestroyWindow(w);
  Log().clear();
  EXPECT_FALSE(IsWindow(w));
  EXPECT_FALSE(PostMessage(w, WM_USER, 0, 0));
  EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 0);
  Headless::RunUntilIdle();
  EXPECT_TRUE(Log().empty());   // the message posted before is dropped too
  EXPECT_FALSE(DestroyWindow(w));
}

TEST_F(WinTest, RegisteredMessageIdsAreStablePerNameFromC000) {
  UINT a = RegisterWindowMessage(u"GridEditDone");
  UINT b = RegisterWindowMessage(u"GridEditShow");
  // Registered ids stay within 0xC000 to 0xFFFF, clear of the WM_USER and WM_APP numbers.
  EXPECT_GE(a, 0xC000u);
  EXPECT_LE(a, 0xFFFFu);
  EXPECT_NE(a, b);
  EXPECT_EQ(RegisterWindowMessage(u"GridEditDone"), a);
  EXPECT_EQ(RegisterWindowMessage(u"grideditdone"), a);   // names compare without regard to case
  // An empty name is refused, and 0 is the failure value.
  EXPECT_EQ(RegisterWindowMessage(u""), 0u);
}

TEST_F(WinTest, CrossThreadSendBlocksUntilTheGuiThreadHandlesIt) {
  HWND w = TopLevel(0, 0, 100, 100);
  Headless::RunUntilIdle();
  DWORD gui = GetCurrentThreadId();
  // Written by the handler and compared with the GUI thread's id, to prove that the handler ran
  // there and not on the sending thread.
  std::atomic<DWORD> handledOn{0};
  Handlers()[{w, WM_USER}] = [&](HWND, UINT, WPARAM wp, LPARAM) {
    handledOn = GetCurrentThreadId();
    return static_cast<LRESULT>(wp * 2);
  };
  std::atomic<bool> done{false};
  std::atomic<LRESULT> result{0};
  std::thread worker([&] {
    result = SendMessage(w, WM_USER, 21, 0);
    done = true;
  });
  // Gives the worker time to reach its send. This thread does not pump meanwhile, so the send must
  // still be blocked.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(done);   // nobody has pumped the GUI thread's queue yet
  while (!done) {
    MSG m;
    // The peek itself serves the waiting send. It may still return false, since a sent message is
    // not handed out as a queued one, so the loop watches done instead.
    if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    std::this_thread::yield();
  }
  worker.join();
  // The handler doubles the WParam: 21 * 2 = 42 travels back to the worker.
  EXPECT_EQ(result, 42);
  EXPECT_EQ(handledOn, gui);

  // A post from another thread wakes a GUI thread waiting in GetMessage.
  std::thread poster([&] {
    // The delay lets the main thread get into GetMessage first, so the post has to wake it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    PostMessage(w, WM_USER + 5, 0, 0);
  });
  MSG m;
  ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, WM_USER + 5u);
  poster.join();
  DestroyWindow(w);
}

TEST_F(WinTest, QuitComesAfterPostedMessagesAndEndsGetMessage) {
  HWND w = TopLevel(0, 0, 100, 100);
  Headless::RunUntilIdle();
  // Posted before WM_USER but reported after it: the quit waits until the posted messages are
  // taken.
  PostQuitMessage(3);
  PostMessage(w, WM_USER, 0, 0);
  MSG m;
  ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, WM_USER);
  // The false return ends a message loop, yet the structure is still filled in, with the exit code
  // in wParam.
  EXPECT_FALSE(GetMessage(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 3u);
  DestroyWindow(w);
}

TEST_F(WinTest, PeekMessageFiltersAndKeeps) {
  HWND a = TopLevel(0, 0, 100, 100);
  HWND b = TopLevel(0, 0, 100, 100);
  Headless::RunUntilIdle();
  PostMessage(a, WM_USER + 1, 0, 0);
  PostMessage(b, WM_USER + 2, 0, 0);
  PostMessage(a, WM_USER + 3, 0, 0);
  MSG m;
  // The window filter skips a's earlier message. PM_NOREMOVE leaves b's in place, which is why it
  // turns up again as the last one below.
  ASSERT_TRUE(PeekMessage(&m, b, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, WM_USER + 2u);
  // The number range takes the newest message out of the middle of the queue; the two older ones
  // keep their order.
  ASSERT_TRUE(PeekMessage(&m, nullptr, WM_USER + 3, WM_USER + 3, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER + 3u);
  EXPECT_FALSE(PeekMessage(&m, nullptr, WM_USER + 3, WM_USER + 3, PM_REMOVE));
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER + 1u);
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER + 2u);
  PostThreadMessage(GetCurrentThreadId(), WM_APP, 9, 0);
  // A window handle of -1 selects messages posted to the thread itself, which carry no window.
  ASSERT_TRUE(PeekMessage(&m, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
  EXPECT_EQ(m.hwnd, nullptr);
  EXPECT_EQ(m.wParam, 9u);
  DestroyWindow(a);
  DestroyWindow(b);
}

TEST_F(WinTest, CreationAndDestructionFollowThePlatformsOrder) {
  HWND parent = TopLevel(0, 0, 200, 200);
  EXPECT_THAT(Numbers(Only({WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}, parent)),
              ElementsAre(WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE));
  HWND child = Child(parent, 10, 10, 50, 50);
  HWND grandchild = Child(child, 1, 1, 5, 5);
  Log().clear();
  DestroyWindow(parent);
  std::vector<std::pair<HWND, UINT>> seen;
  for (const TLogged& e : Only({WM_DESTROY, WM_NCDESTROY})) seen.push_back({e.Hwnd, e.Msg});
  // WM_DESTROY goes down from parent to grandchild while all the windows still exist; WM_NCDESTROY
  // comes back up, children first.
  EXPECT_THAT(seen, ElementsAre(std::make_pair(parent, WM_DESTROY), std::make_pair(child, WM_DESTROY),
                                std::make_pair(grandchild, WM_DESTROY), std::make_pair(grandchild, WM_NCDESTROY),
                                std::make_pair(child, WM_NCDESTROY), std::make_pair(parent, WM_NCDESTROY)));
  EXPECT_FALSE(IsWindow(child));
  EXPECT_FALSE(IsWindow(grandchild));
}

TEST_F(WinTest, OwnedWindowsAreDestroyedWithTheirOwnerAndCreateCanBeRefused) {
  HWND owner = TopLevel(0, 0, 200, 200);
  // For a popup the parent argument names its owner, and GetParent then returns that owner.
  HWND owned = CreateWindowEx(0, u"Recorder", u"", WS_POPUP, 0, 0, 10, 10, owner, nullptr, nullptr, nullptr);
  EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
  EXPECT_EQ(GetParent(owned), owner);
  DestroyWindow(owner);
  EXPECT_FALSE(IsWindow(owned));

  // WM_CREATE answering -1 fails the creation; the window is gone.
  static HWND refused = nullptr;
  WNDCLASSEX wc;
  // The lambda must not capture in order to convert to a window procedure, so the refused handle
  // is kept in a static.
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_CREATE) {
      refused = h;
      return -1;
    }
    return DefWindowProc(h, m, w, l);
  };
  wc.lpszClassName = u"Refusing";
  RegisterClassEx(&wc);
  EXPECT_EQ(CreateWindowEx(0, u"Refusing", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  // Shows that WM_CREATE really arrived; without this the null result could come from a failure
  // before it.
  EXPECT_NE(refused, nullptr);
  EXPECT_FALSE(IsWindow(refused));
  EXPECT_EQ(CreateWindowEx(0, u"NoSuchClass", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
}

namespace {
WNDPROC gOldProc = nullptr;
// Adds 100 to the previous procedure's answer for WM_USER and passes everything else through
// unchanged. gOldProc must be the procedure that was replaced, or the chain breaks.
LRESULT Subclass(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_USER) return 100 + CallWindowProc(gOldProc, h, msg, w, l);
  return CallWindowProc(gOldProc, h, msg, w, l);
}
}  // namespace

TEST_F(WinTest, WindowProcedureReplacedAndChainedAndWindowData) {
  HWND w = TopLevel(0, 0, 100, 100);
  Handlers()[{w, WM_USER}] = [](HWND, UINT, WPARAM, LPARAM) { return LRESULT{1}; };
  gOldProc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Subclass)));
  EXPECT_EQ(gOldProc, &WinTest::RecordingProc);
  // The original procedure's handler answers 1, and the subclass makes it 101.
  EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 101);
  SetWindowLongPtr(w, GWLP_USERDATA, 1234);
  EXPECT_EQ(GetWindowLongPtr(w, GWLP_USERDATA), 1234);
  EXPECT_TRUE(GetWindowLong(w, GWL_STYLE) & WS_POPUP);
  EXPECT_TRUE(GetWindowLong(w, GWL_STYLE) & WS_VISIBLE);
  Log().clear();
  SetWindowLong(w, GWL_EXSTYLE, WS_EX_TOOLWINDOW);
  EXPECT_EQ(GetWindowLong(w, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, static_cast<LONG>(WS_EX_TOOLWINDOW));
  EXPECT_THAT(Numbers(Only({WM_STYLECHANGING, WM_STYLECHANGED})), ElementsAre(WM_STYLECHANGING, WM_STYLECHANGED));
  EXPECT_TRUE(SetWindowText(w, u"Datenbank öffnen"));
  Char buf[64];
  // Counts UTF-16 units without the terminator: 9 + 1 + 6 = 16, the o-umlaut being one unit.
  EXPECT_EQ(GetWindowText(w, buf, 64), 16);
  EXPECT_EQ(String(buf), u"Datenbank öffnen");
  EXPECT_EQ(GetWindowText(w, buf, 6), 5);   // cut to the buffer, terminated
  EXPECT_EQ(String(buf), u"Daten");
  EXPECT_EQ(GetWindowTextLength(w), 16);
  EXPECT_EQ(GetClassName(w, buf, 64), 8);
  EXPECT_EQ(String(buf), u"Recorder");
  DestroyWindow(w);
}

TEST_F(WinTest, SetWindowPosNotifiesMovesSizesAndKeepsTheTopmostBand) {
  HWND a = TopLevel(0, 0, 100, 100);
  Log().clear();
  ASSERT_TRUE(SetWindowPos(a, nullptr, 30, 40, 200, 150, SWP_NOZORDER | SWP_NOACTIVATE));
  EXPECT_THAT(Numbers(Only({WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE})),
              ElementsAre(WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE));
  // The width is in the low word and the height in the high word.
  EXPECT_EQ(Only({WM_SIZE})[0].LParam, MAKELPARAM(200, 150));
  // WM_MOVE reports the client area's origin, which equals the window's corner here because this
  // popup has no frame.
  EXPECT_EQ(Only({WM_MOVE})[0].LParam, MAKELPARAM(30, 40));
  RECT r;
  GetWindowRect(a, &r);
  EXPECT_EQ(r, (RECT{30, 40, 230, 190}));

  HWND top = TopLevel(0, 0, 10, 10, WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST);
  HWND b = TopLevel(0, 0, 10, 10);
  // The topmost window stays above newer ordinary ones.
  EXPECT_EQ(GetTopWindow(nullptr), top);
  // The order is now top, b, a: b is newer than a but stays below the topmost window.
  EXPECT_EQ(GetWindow(top, GW_HWNDNEXT), b);
  EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), a);
  SetWindowPos(a, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(GetTopWindow(nullptr), a);
  EXPECT_TRUE(GetWindowLong(a, GWL_EXSTYLE) & WS_EX_TOPMOST);
  SetWindowPos(a, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(GetTopWindow(nullptr), top);
  // Leaving the topmost band puts a at the head of the ordinary windows, below top but above b.
  EXPECT_EQ(GetWindow(top, GW_HWNDNEXT), a);
  SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), a);

  // A handler of WM_WINDOWPOSCHANGING can change the outcome.
  Handlers()[{b, WM_WINDOWPOSCHANGING}] = [](HWND, UINT, WPARAM, LPARAM l) {
    // The LParam points to the position about to be applied, so changing it here changes the
    // result.
    reinterpret_cast<WINDOWPOS*>(l)->cx = 77;
    return LRESULT{0};
  };
  MoveWindow(b, 5, 5, 50, 50, TRUE);
  GetWindowRect(b, &r);
  // The width is the handler's 77, not the requested 50: 5 + 77 = 82, while the height stays 50.
  EXPECT_EQ(r, (RECT{5, 5, 82, 55}));
  DestroyWindow(a);
  DestroyWindow(b);
  DestroyWindow(top);
}

TEST_F(WinTest, ClientAreaExcludesTheFrameAndMapsToTheScreen) {
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
  RECT want{0, 0, 722, 240};
  // Grows the wanted client rectangle to the window rectangle for this style. Left and top may
  // become negative, so the size below is taken from differences.
  AdjustWindowRectEx(&want, style, FALSE, WS_EX_TOOLWINDOW);
  HWND w = TopLevel(100, 50, want.right - want.left, want.bottom - want.top, style, WS_EX_TOOLWINDOW);
  RECT c;
  GetClientRect(w, &c);
  EXPECT_EQ(c, (RECT{0, 0, 722, 240}));
  POINT p{0, 0};
  ClientToScreen(w, &p);
  int frame = GetSystemMetrics(SM_CXDLGFRAME);
  EXPECT_EQ(p.x, 100 + frame);
  // A tool window has the small caption, so its height comes from SM_CYSMCAPTION.
  EXPECT_EQ(p.y, 50 + frame + GetSystemMetrics(SM_CYSMCAPTION));
  HWND box = Child(w, 10, 10, 700, 218);
  HWND edit = Child(box, 108, 25, 514, 22, WS_CHILD | WS_VISIBLE | WS_BORDER);
  RECT er;
  GetClientRect(edit, &er);
  // The border takes one pixel on each side: 514 - 2 = 512 and 22 - 2 = 20.
  EXPECT_EQ(er, (RECT{0, 0, 512, 20}));
  POINT q{1, 2};
  MapWindowPoints(edit, w, &q, 1);
  // Sums the offsets of box and edit, the border pixel and the point itself, giving (120, 38).
  EXPECT_EQ(q, (POINT{10 + 108 + 1 + 1, 10 + 25 + 1 + 2}));
  POINT s{p.x + 10 + 108 + 5, p.y + 10 + 25 + 5};
  EXPECT_EQ(WindowFromPoint(s), edit);
  POINT inBox{200, 100};
  // The point (200, 100) lies in box but below edit, which ends at y = 47, so box itself is
  // returned.
  EXPECT_EQ(ChildWindowFromPoint(box, inBox), box);
  EXPECT_EQ(ChildWindowFromPoint(box, POINT{110, 30}), edit);
  EXPECT_EQ(GetParent(edit), box);
  EXPECT_EQ(GetAncestor(edit, GA_ROOT), w);
  EXPECT_TRUE(IsChild(w, edit));
  std::vector<HWND> found;
  // The callback cannot capture, so the vector travels through the LParam; returning TRUE keeps
  // the enumeration going.
  EnumChildWindows(
      w, [](HWND h, LPARAM l) { reinterpret_cast<std::vector<HWND>*>(l)->push_back(h); return TRUE; },
      reinterpret_cast<LPARAM>(&found));
  // The enumeration goes below direct children: edit is inside box and comes after it.
  EXPECT_THAT(found, ElementsAre(box, edit));
  DestroyWindow(w);
}

TEST_F(WinTest, ShowAndEnableNotify) {
  HWND w = TopLevel(0, 0, 100, 100, WS_POPUP);
  HWND c = Child(w, 0, 0, 10, 10);
  EXPECT_FALSE(IsWindowVisible(c));   // the parent is hidden
  Log().clear();
  // The result tells whether the window was visible before the call, not whether it succeeded.
  EXPECT_FALSE(ShowWindow(w, SW_SHOWNA));
  EXPECT_TRUE(IsWindowVisible(c));
  EXPECT_EQ(Only({WM_SHOWWINDOW}, w).at(0).WParam, static_cast<WPARAM>(TRUE));
  EXPECT_TRUE(ShowWindow(w, SW_HIDE));
  EXPECT_EQ(Only({WM_SHOWWINDOW}, w).at(1).WParam, static_cast<WPARAM>(FALSE));
  Log().clear();
  // The result tells whether the window was disabled before: false here, true when it is enabled
  // again below.
  EXPECT_FALSE(EnableWindow(c, FALSE));
  EXPECT_FALSE(IsWindowEnabled(c));
  EXPECT_TRUE(EnableWindow(c, TRUE));
  auto en = Only({WM_ENABLE}, c);
  ASSERT_EQ(en.size(), 2u);
  EXPECT_EQ(en[0].WParam, static_cast<WPARAM>(FALSE));
  EXPECT_EQ(en[1].WParam, static_cast<WPARAM>(TRUE));
  DestroyWindow(w);
}

TEST_F(WinTest, AThreadWaitingInItsOwnCrossThreadSendServesSendsToIt) {
  HWND gui = TopLevel(0, 0, 10, 10, WS_POPUP);
  Headless::RunUntilIdle();
  Handlers()[{gui, WM_USER + 1}] = [](HWND, UINT, WPARAM w, LPARAM) { return static_cast<LRESULT>(w + 1); };
  std::atomic<HWND> other{nullptr};
  std::thread worker([&] {
    // Created on the worker, so the worker owns the window and must handle sends to it.
    HWND h = CreateWindowEx(0, u"Recorder", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    Handlers()[{h, WM_USER}] = [gui](HWND, UINT, WPARAM w, LPARAM) {
      // Back to the GUI thread, which is blocked in its send to us.
      return SendMessage(gui, WM_USER + 1, w * 10, 0);
    };
    // Published after the handler is registered, so the main thread cannot send before it is in
    // place.
    other = h;
    MSG m;
    while (GetMessage(&m, nullptr, 0, 0)) DispatchMessage(&m);
    // Done on the thread that created the window, once WM_QUIT has ended its loop.
    DestroyWindow(h);
  });
  while (!other) std::this_thread::yield();
  // 4 goes to the worker, which sends 40 back; this thread adds 1 while still waiting, so 41
  // returns. If it did not serve sends while blocked, both threads would wait for each other
  // forever.
  EXPECT_EQ(SendMessage(other, WM_USER, 4, 0), 41);
  EXPECT_NE(GetWindowThreadProcessId(other, nullptr), GetCurrentThreadId());
  PostThreadMessage(GetWindowThreadProcessId(other, nullptr), WM_QUIT, 0, 0);
  // Waits for the worker to destroy its window, so that the check below is not a race.
  worker.join();
  EXPECT_FALSE(IsWindow(other));
  DestroyWindow(gui);
}
