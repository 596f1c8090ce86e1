// OLE drag and drop on the headless back end: drop target registration and its references, and
// the modal DoDragDrop loop driven by scripted input from window A to window B.
#include "platform/win/Headless.h"
#include "platform/win/Ole2.h"
#include "platform/win/testsupport/OleTestObjects.h"
#include "platform/win/tests/WinTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Exercises drop target registration and the modal drag loop, with no real pointer involved. A
// drag test registers a recording target, hangs a DoDragDrop call on the source window's
// WM_LBUTTONDOWN, queues the later input with ScriptDrag and only then presses and pumps. The loop
// runs inside that press handler and consumes the script, so the outcome is ready once
// RunUntilIdle returns. Source and target write into one shared log, oletest::Calls(), which makes
// the order between them checkable. The count in oletest::Live() is shared too, and every test
// must bring it back to zero.
class OleDragDrop : public WinTest {
public:
  void SetUp() override {
    WinTest::SetUp();
    OleInitialize(nullptr);
    oletest::Calls().clear();
    oletest::Live() = 0;
  }
  void TearDown() override {
    // The live count is read last: several tests give up only their own reference while the target
    // is still registered, so the registration's reference has to go first.
    WinTest::TearDown();
    OleUninitialize();
    EXPECT_EQ(oletest::Live(), 0) << "a test object was not released";
  }
  // A press on window A starts a drag of a copy (A holding the mouse first when ACapture); AResult
  // takes its outcome.
  static void DragOnPress(HWND A, HRESULT& AResult, bool ACapture) {
    // AResult is captured by reference and written during the pump, so the caller's variable must
    // outlive the handler.
    Handlers()[{A, WM_LBUTTONDOWN}] = [&AResult, ACapture](HWND h, UINT, WPARAM, LPARAM) -> LRESULT {
      if (ACapture) SetCapture(h);
      auto* data = new oletest::TBytesData();
      auto* source = new oletest::TButtonSource();
      DWORD effect = 0;
      AResult = DoDragDrop(data, source, DROPEFFECT_COPY, &effect);
      // Each object is born with one reference, the creator's. The drag is modal, so it is over by
      // the time these are given up.
      data->Release();
      source->Release();
      return 0;
    };
  }
};

TEST_F(OleDragDrop, RegisterKeepsOneReferenceUntilRevokeOrDestruction) {
  HWND a = TopLevel(0, 0, 100, 100);
  HWND b = TopLevel(200, 0, 100, 100);
  auto* target = new oletest::TRecordingTarget();
  // The count goes from the creator's 1 to 2. A refused second registration must leave it there,
  // or the target would leak.
  EXPECT_EQ(RegisterDragDrop(a, target), S_OK);
  EXPECT_EQ(target->Refs(), 2u);
  EXPECT_EQ(RegisterDragDrop(a, target), DRAGDROP_E_ALREADYREGISTERED);
  EXPECT_EQ(target->Refs(), 2u);
  // One target may serve several windows, and each registration holds its own reference: 3 here, 2
  // after A is revoked, 1 after B is destroyed.
  EXPECT_EQ(RegisterDragDrop(b, target), S_OK);
  EXPECT_EQ(target->Refs(), 3u);
  EXPECT_EQ(RevokeDragDrop(a), S_OK);
  EXPECT_EQ(RevokeDragDrop(a), DRAGDROP_E_NOTREGISTERED);
  EXPECT_EQ(target->Refs(), 2u);
  DestroyWindow(b);   // revokes
  EXPECT_EQ(target->Refs(), 1u);
  EXPECT_EQ(RevokeDragDrop(b), DRAGDROP_E_NOTREGISTERED);
  // For a destroyed window, revoking reports a missing registration while registering reports the
  // bad handle.
  EXPECT_EQ(RegisterDragDrop(b, target), DRAGDROP_E_INVALIDHWND);
  // A is alive and free again by now, so the null target is the only ground for refusal.
  EXPECT_EQ(RegisterDragDrop(a, nullptr), E_INVALIDARG);
  EXPECT_EQ(target->Release(), 0u);
  EXPECT_EQ(oletest::Live(), 0);
}

TEST_F(OleDragDrop, NothingWorksBeforeOleInitialize) {
  HWND a = TopLevel(0, 0, 100, 100);
  // Undoes the initialization made in SetUp.
  OleUninitialize();
  auto* target = new oletest::TRecordingTarget();
  auto* data = new oletest::TBytesData();
  auto* source = new oletest::TButtonSource();
  DWORD effect = 99;
  EXPECT_EQ(RegisterDragDrop(a, target), CO_E_NOTINITIALIZED);
  EXPECT_EQ(DoDragDrop(data, source, DROPEFFECT_COPY, &effect), CO_E_NOTINITIALIZED);
  // The first call restores what TearDown will undo. The second only answers S_FALSE but still
  // counts, so it needs its own OleUninitialize. OLE stays initialized after that, which is why
  // the next call fails on its null data object and not with CO_E_NOTINITIALIZED.
  EXPECT_EQ(OleInitialize(nullptr), S_OK);
  EXPECT_EQ(OleInitialize(nullptr), S_FALSE);
  OleUninitialize();
  EXPECT_EQ(DoDragDrop(nullptr, source, DROPEFFECT_COPY, &effect), E_INVALIDARG);
  target->Release();
  data->Release();
  source->Release();
}

TEST_F(OleDragDrop, ReleaseStgMediumFreesTheBlockOrReleasesItsOwner) {
  STGMEDIUM m;
  m.tymed = TYMED_HGLOBAL;
  m.hGlobal = GlobalAlloc(GMEM_MOVEABLE, 16);
  ReleaseStgMedium(&m);
  EXPECT_EQ(m.tymed, TYMED_NULL);
  EXPECT_EQ(m.hGlobal, nullptr);
  auto* owner = new oletest::TBytesData();
  // The medium's release uses up one reference. This extra one keeps the owner alive so that its
  // count can be read afterwards.
  owner->AddRef();
  m.tymed = TYMED_HGLOBAL;
  m.hGlobal = GlobalAlloc(GMEM_MOVEABLE, 16);
  // Kept aside because releasing a medium can clear its handle, as the first half shows.
  HGLOBAL kept = m.hGlobal;
  m.pUnkForRelease = owner;
  ReleaseStgMedium(&m);
  EXPECT_EQ(owner->Refs(), 1u);
  EXPECT_EQ(GlobalSize(kept), 16u);   // the owner's to free
  GlobalFree(kept);
  owner->Release();
}

// One drag from A (0, 0 .. 200, 200) to B (300, 0 .. 500, 200): the steps after the press at
// (50, 50), what B does, the effects the source allows, and the result, effect and calls wanted.
struct TDragCase {
  const char* Name;
  DWORD OkEffects;
  // Held from before the press until after the drag has ended.
  bool Ctrl;
  bool Refuse;
  std::vector<std::function<void()>> Steps;
  HRESULT Result;
  DWORD Effect;
  // Source and target calls in the order made. The number is the effect: 0 none, 1 copy, 2 move.
  std::vector<std::string> Calls;
};

std::function<void()> MoveTo(int x, int y) {
  // Coordinates are captured by value, as the step runs long after this function has returned.
  return [x, y] { Headless::MouseMove(x, y); };
}
std::function<void()> ReleaseAt(int x, int y) {
  return [x, y] { Headless::ButtonUp(1, x, y); };
}
std::function<void()> Press(UINT vk) {
  return [vk] { Headless::KeyDown(vk); };
}

TEST_F(OleDragDrop, DragsFromAToBAsTheSourceAndTargetDecide) {
  // The opening "Feedback 0" belongs to the press point on A, where there is no target. In the
  // first case the move to 350 enters with 2, the move to 360 adds "Over 2" and its feedback, and
  // the release at that same point adds only the drop. A release over a target that last answered
  // 0 gives "Leave", not a drop. In the leaving case x 250 lies in the gap between A, ending at
  // 200, and B, starting at 300. The last case runs out of steps with the button still down, which
  // cancels.
  const std::vector<TDragCase> cases = {
      {"move without Ctrl", DROPEFFECT_COPY | DROPEFFECT_MOVE, false, false,
       {MoveTo(350, 50), MoveTo(360, 60), ReleaseAt(360, 60)}, DRAGDROP_S_DROP, DROPEFFECT_MOVE,
       {"Feedback 0", "Enter 2", "Feedback 2", "Over 2", "Feedback 2", "Drop 2"}},
      {"copy with Ctrl", DROPEFFECT_COPY | DROPEFFECT_MOVE, true, false,
       {MoveTo(350, 50), ReleaseAt(350, 50)}, DRAGDROP_S_DROP, DROPEFFECT_COPY,
       {"Feedback 0", "Enter 1", "Feedback 1", "Drop 1"}},
      {"copy where the source allows only copy", DROPEFFECT_COPY, false, false,
       {MoveTo(350, 50), ReleaseAt(350, 50)}, DRAGDROP_S_DROP, DROPEFFECT_COPY,
       {"Feedback 0", "Enter 1", "Feedback 1", "Drop 1"}},
      {"Escape with the button held", DROPEFFECT_COPY | DROPEFFECT_MOVE, false, false,
       {MoveTo(350, 50), Press(VK_ESCAPE), ReleaseAt(350, 50)}, DRAGDROP_S_CANCEL, DROPEFFECT_NONE,
       {"Feedback 0", "Enter 2", "Feedback 2", "Leave"}},
      {"a target that refuses", DROPEFFECT_COPY | DROPEFFECT_MOVE, false, true,
       {MoveTo(350, 50), ReleaseAt(350, 50)}, DRAGDROP_S_CANCEL, DROPEFFECT_NONE,
       {"Feedback 0", "Enter 0", "Feedback 0", "Leave"}},
      {"leaving B before the release", DROPEFFECT_COPY | DROPEFFECT_MOVE, false, false,
       {MoveTo(350, 50), MoveTo(250, 50), ReleaseAt(250, 50)}, DRAGDROP_S_CANCEL, DROPEFFECT_NONE,
       {"Feedback 0", "Enter 2", "Feedback 2", "Leave", "Feedback 0"}},
      {"input that stops coming", DROPEFFECT_COPY, false, false, {MoveTo(350, 50)}, DRAGDROP_S_CANCEL,
       DROPEFFECT_NONE, {"Feedback 0", "Enter 1", "Feedback 1", "Leave"}},
  };
  for (const TDragCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // SetUp clears the log once per test, not per case.
    oletest::Calls().clear();
    HWND a = TopLevel(0, 0, 200, 200);
    HWND b = TopLevel(300, 0, 200, 200);
    auto* target = new oletest::TRecordingTarget();
    target->Refuse = c.Refuse;
    target->Wanted = {CF_UNICODETEXT};
    ASSERT_EQ(RegisterDragDrop(b, target), S_OK);
    // Neither start value is a wanted outcome, so a press that never reaches the handler fails the
    // checks. A cancelled drag must also overwrite the 99 with DROPEFFECT_NONE.
    HRESULT result = E_FAIL;
    DWORD effect = 99;
    Handlers()[{a, WM_LBUTTONDOWN}] = [&](HWND, UINT, WPARAM, LPARAM) -> LRESULT {
      auto* data = new oletest::TBytesData();
      data->AddText(u"moved text");
      auto* source = new oletest::TButtonSource();
      result = DoDragDrop(data, source, c.OkEffects, &effect);
      data->Release();
      source->Release();
      return 0;
    };
    // Pumped before the press, so that the drag finds Ctrl down from its first effect on.
    if (c.Ctrl) Headless::KeyDown(VK_CONTROL);
    Headless::RunUntilIdle();
    Headless::ScriptDrag(c.Steps);
    Headless::ButtonDown(1, 50, 50);
    Headless::RunUntilIdle();
    if (c.Ctrl) Headless::KeyUp(VK_CONTROL);
    Headless::RunUntilIdle();
    EXPECT_EQ(result, c.Result);
    EXPECT_EQ(effect, c.Effect);
    EXPECT_EQ(oletest::Calls(), c.Calls);
    bool dropped = c.Result == DRAGDROP_S_DROP;
    // Counted before the lookup below, since operator[] would itself add an empty entry.
    EXPECT_EQ(target->Dropped.count(CF_UNICODETEXT), dropped ? 1u : 0u);
    if (dropped) {
      // Ten UTF-16 units and a terminator make 22 bytes, low byte first. The length is explicit
      // because the text would otherwise end at its first zero.
      EXPECT_EQ(target->Dropped[CF_UNICODETEXT], std::string("m\0o\0v\0e\0d\0 \0t\0e\0x\0t\0\0\0", 22));
      EXPECT_EQ(target->Offered, std::vector<CLIPFORMAT>{CF_UNICODETEXT});
      // Of the cases that drop, only the first has three steps, and it lets go at 360. Relative to
      // B that would be 60.
      EXPECT_EQ(target->LastPoint.x, c.Steps.size() == 3 ? 360 : 350);   // screen coordinates
    }
    target->Release();
    // The next case creates its windows at the same places, so this one's state has to go first.
    Headless::Reset();
  }
}

TEST_F(OleDragDrop, TimersRunInsideTheDragAndTargetsInChildWindowsAreFound) {
  HWND a = TopLevel(0, 0, 200, 200);
  HWND b = TopLevel(300, 0, 200, 200);
  // On the screen this covers 320 to 420 across and the grandchild 330 to 380, so (305, 5) misses
  // both and (335, 35) hits the grandchild. The search then has to climb from there to its parent
  // to find the target.
  HWND inner = Child(b, 20, 20, 100, 100);
  HWND grandchild = Child(inner, 10, 10, 50, 50);
  auto* target = new oletest::TRecordingTarget();
  ASSERT_EQ(RegisterDragDrop(inner, target), S_OK);
  int timersInDrag = 0;
  // Keeps ticks outside the drag out of the count.
  bool dragging = false;
  SetTimer(a, 7, 500, nullptr);
  Handlers()[{a, WM_TIMER}] = [&](HWND, UINT, WPARAM, LPARAM) -> LRESULT {
    if (dragging) ++timersInDrag;
    return 0;
  };
  HRESULT result = E_FAIL;
  DWORD effect = 0;
  Handlers()[{a, WM_LBUTTONDOWN}] = [&](HWND, UINT, WPARAM, LPARAM) -> LRESULT {
    auto* data = new oletest::TBytesData();
    data->AddText(u"x");
    auto* source = new oletest::TButtonSource();
    dragging = true;
    result = DoDragDrop(data, source, DROPEFFECT_COPY, &effect);
    dragging = false;
    data->Release();
    source->Release();
    return 0;
  };
  // Over B's own area first (no target there), then the grandchild of the registered child.
  Headless::ScriptDrag({MoveTo(305, 5), [] { Headless::AdvanceClock(600); }, MoveTo(335, 35), ReleaseAt(335, 35)});
  Headless::ButtonDown(1, 50, 50);
  Headless::RunUntilIdle();
  // The clock moves 600 ms within the drag: past the first tick at 500, short of a second at 1000.
  EXPECT_EQ(timersInDrag, 1);
  EXPECT_EQ(result, DRAGDROP_S_DROP);
  EXPECT_EQ(effect, DROPEFFECT_COPY);
  // The second "Feedback 0" is for the move onto B's bare area. The clock step adds no call.
  EXPECT_EQ(oletest::Calls(), (std::vector<std::string>{"Feedback 0", "Feedback 0", "Enter 1", "Feedback 1", "Drop 1"}));
  // Without the grandchild the drop would hit the registered child directly and prove nothing
  // about the climb.
  EXPECT_NE(grandchild, nullptr);
  target->Release();
}

TEST_F(OleDragDrop, APictureFollowingThePointerIsSeenThrough) {
  HWND a = TopLevel(0, 0, 200, 200);
  HWND b = TopLevel(300, 0, 200, 200);
  // What a drag shows under the pointer: a captionless popup with no target, and one with a
  // caption that covers its part of B for real.
  HWND picture = TopLevel(340, 40, 60, 20, WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST | WS_EX_NOACTIVATE);
  HWND cover = TopLevel(440, 40, 60, 60, WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE);
  auto* target = new oletest::TRecordingTarget();
  ASSERT_EQ(RegisterDragDrop(b, target), S_OK);
  HRESULT result = E_FAIL;
  DWORD effect = 0;
  Handlers()[{a, WM_LBUTTONDOWN}] = [&](HWND, UINT, WPARAM, LPARAM) -> LRESULT {
    auto* data = new oletest::TBytesData();
    auto* source = new oletest::TButtonSource();
    result = DoDragDrop(data, source, DROPEFFECT_COPY, &effect);
    data->Release();
    source->Release();
    return 0;
  };
  // (350, 50) lies within the picture, yet B is entered. (460, 70) lies on the captioned window,
  // so B is left, and coming back enters it afresh.
  Headless::ScriptDrag({MoveTo(350, 50), MoveTo(460, 70), MoveTo(350, 50), ReleaseAt(350, 50)});
  Headless::ButtonDown(1, 50, 50);
  Headless::RunUntilIdle();
  EXPECT_EQ(result, DRAGDROP_S_DROP);
  EXPECT_EQ(oletest::Calls(), (std::vector<std::string>{"Feedback 0", "Enter 1", "Feedback 1", "Leave", "Feedback 0",
                                                         "Enter 1", "Feedback 1", "Drop 1"}));
  // Both windows are still there, so B was not reached merely because the picture had gone.
  EXPECT_TRUE(IsWindow(picture) && IsWindow(cover));
  target->Release();
}

TEST_F(OleDragDrop, TheWindowThatHeldTheMouseLosesItToTheDrag) {
  HWND a = TopLevel(0, 0, 200, 200);
  HRESULT result = E_FAIL;
  DragOnPress(a, result, true);
  Headless::ScriptDrag({ReleaseAt(60, 60)});
  Headless::ButtonDown(1, 50, 50);
  Headless::RunUntilIdle();
  EXPECT_EQ(result, DRAGDROP_S_CANCEL);
  // The capture is not handed back to A when the drag ends.
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(Count(WM_CAPTURECHANGED, a), 1);
  EXPECT_EQ(Count(WM_LBUTTONUP, a), 0);   // the release ended the drag
}

// The release read while the drag waits for news goes into the drag's own queue: the wait returns
// at once for it (it would otherwise sleep with the drag's end in hand).
TEST_F(OleDragDrop, InputTheWaitItselfReadsEndsTheWait) {
  HWND a = TopLevel(0, 0, 200, 200);
  HRESULT result = E_FAIL;
  DragOnPress(a, result, false);
  Headless::ScriptDrag({[] {
    Headless::ButtonUp(1, 60, 60);
    WaitMessage();
  }});
  Headless::ButtonDown(1, 50, 50);
  Headless::RunUntilIdle();
  EXPECT_EQ(result, DRAGDROP_S_CANCEL);   // released over no target
  EXPECT_EQ(Count(WM_LBUTTONUP, a), 0);
}

}  // namespace
