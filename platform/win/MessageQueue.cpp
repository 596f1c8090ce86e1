// Messages: sending (with the WH_CALLWNDPROC hooks and across threads), posting, retrieval in the
// platform's order (sent, posted, input, quit, paint, timers), translation and dispatch, and
// registered message ids.
#include "platform/win/Backend.h"
#include "platform/win/DragTransport.h"
#include "platform/win/WinCore.h"

#include "platform/rtl/Threads.h"

#include <algorithm>
#include <atomic>

using namespace wincore;

namespace {

// Moves messages between threads and windows and runs the hooks around them. Posted messages, sent
// messages and raw input wait in a TThreadQueue per thread, guarded by the shared Lock();
// GetMessage loops over PeekMessage, which looks through them in PeekOnce, and sleeps in
// WaitForWork when nothing fits. Raw input is turned into messages only when retrieval reaches it.
// Window and hook procedures are called without the lock, because they may send or post
// themselves, so window pointers are looked up again by handle after such calls where they are
// still needed.
std::vector<THook>& Hooks() {
  static std::vector<THook> hooks;   // guarded by Lock()
  return hooks;
}
// Follows the size of the hook list so that sending and peeking can skip the lock and the copy
// when no hook is installed.
std::atomic<int> gHookCount{0};
std::uintptr_t gNextHook = 0x40000;

// The hooks of a kind that apply to the calling thread, newest first.
std::vector<THook> HookChain(int kind) {
  // The result is a copy, so the procedures can run after the lock is released and may install or
  // remove hooks meanwhile. A ThreadId of 0 applies to every thread.
  std::vector<THook> chain;
  if (gHookCount.load() == 0) return chain;
  DWORD me = GetCurrentThreadId();
  std::lock_guard<std::mutex> lock(Lock());
  for (auto it = Hooks().rbegin(); it != Hooks().rend(); ++it)
    if (it->Kind == kind && !it->Removed && (it->ThreadId == 0 || it->ThreadId == me)) chain.push_back(*it);
  return chain;
}

// Calls only the newest hook; the older ones run if that one passes the call on through
// CallNextHookEx.
LRESULT CallHooks(int kind, WPARAM wParam, LPARAM lParam) {
  std::vector<THook> chain = HookChain(kind);
  if (chain.empty()) return 0;
  return chain.front().Proc(HC_ACTION, wParam, lParam);
}

// The caller must hold Lock(). The climb goes on only through windows with WS_CHILD, so a popup
// does not count as a child of its parent, nor do the controls inside it.
bool IsChildLocked(HWND parent, HWND child) {
  TWindow* p = FromHandleLocked(parent);
  TWindow* w = FromHandleLocked(child);
  if (!p || !w) return false;
  for (; w && (w->Style & WS_CHILD); w = w->Parent)
    if (w->Parent == p) return true;
  return false;
}

// A range of 0 to 0 means no filter.
bool InRange(UINT msg, UINT lo, UINT hi) { return (lo == 0 && hi == 0) || (msg >= lo && msg <= hi); }

bool MatchesLocked(const MSG& m, HWND filter, UINT lo, UINT hi) {
  if (!InRange(m.message, lo, hi)) return false;
  // The filter value -1 selects messages that belong to no window.
  if (filter == reinterpret_cast<HWND>(-1)) return m.hwnd == nullptr;
  if (filter) return m.hwnd == filter || IsChildLocked(filter, m.hwnd);
  return true;
}

// Handles the messages other threads sent to this one.
void ServeIncoming(TThreadQueue& q) {
  std::unique_lock<std::mutex> lock(Lock());
  while (!q.Incoming.empty()) {
    TSentMessage* s = q.Incoming.front();
    // Taken off the queue before the lock is released, so that a nested call from inside the
    // window procedure does not serve the same message again.
    q.Incoming.pop_front();
    lock.unlock();
    q.SendDepth++;
    LRESULT r = 0;
    try {
      r = SendTo(s->Hwnd, s->Message, s->WParam, s->LParam);
    } catch (...) {
      q.SendDepth--;
      lock.lock();
      // Even when the procedure throws, the sender is told that the message is done; otherwise it
      // would go on waiting. The exception then continues on this thread.
      s->Done = true;
      if (s->Sender) Wake(*s->Sender);
      throw;
    }
    q.SendDepth--;
    lock.lock();
    s->Result = r;
    // Result is stored before Done, and both under the lock. The record belongs to the sender,
    // which may discard it once it sees Done, so it must not be touched after the lock is
    // released.
    s->Done = true;
    if (s->Sender) Wake(*s->Sender);
  }
}

MSG MakeMsg(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  MSG m;
  m.hwnd = h;
  m.message = msg;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = static_cast<DWORD>(BackendStarted() ? Backend().NowMs() : 0);
  m.pt = CursorPos();
  return m;
}

bool PeekInputOrQuit(TThreadQueue& q, MSG* out, HWND filter, UINT lo, UINT hi, bool remove);

// The first message in the platform's order: sent ones are served first, then posted, input,
// quit, paint and timers.
bool PeekOnce(TThreadQueue& q, MSG* out, HWND filter, UINT lo, UINT hi, UINT flags) {
  bool remove = (flags & PM_REMOVE) != 0;
  // Runs before the lock is taken, since it locks for itself and calls window procedures. These
  // may post messages, which the search below then finds.
  ServeIncoming(q);
  CheckHover(q);
  CheckCaretBlink();
  bool inputOrQuit;
  {
    std::lock_guard<std::mutex> lock(Lock());
    // Posted messages; those for windows destroyed since are dropped.
    for (auto it = q.Posted.begin(); it != q.Posted.end();) {
      if (it->hwnd && !FromHandleLocked(it->hwnd)) {
        it = q.Posted.erase(it);
        continue;
      }
      if (MatchesLocked(*it, filter, lo, hi)) {
        *out = *it;
        if (remove) q.Posted.erase(it);
        return true;
      }
      ++it;
    }
    inputOrQuit = !q.Cooked.empty() || !q.Input.empty() || q.QuitPosted;
  }
  // Called outside the lock, because PeekInputOrQuit takes it itself and the mutex is not
  // recursive.
  if (inputOrQuit && PeekInputOrQuit(q, out, filter, lo, hi, remove)) return true;
  // Paint messages belong to a window, so a filter of -1 rules them out.
  if (InRange(WM_PAINT, lo, hi) && filter != reinterpret_cast<HWND>(-1)) {
    if (TWindow* w = FindPaintWindow(q.ThreadId, filter)) {
      *out = MakeMsg(w->Handle, WM_PAINT, 0, 0);
      return true;   // WM_PAINT stays until the update region is validated
    }
  }
  if (TakeTimerMessage(q, filter, lo, hi, remove, out)) return true;
  return false;
}

// The input messages, then WM_QUIT.
bool PeekInputOrQuit(TThreadQueue& q, MSG* out, HWND filter, UINT lo, UINT hi, bool remove) {
  // Device events become messages one at a time, so that each finds its target with the focus and
  // capture of the moment.
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(Lock());
      for (auto it = q.Cooked.begin(); it != q.Cooked.end(); ++it) {
        if (it->hwnd && !FromHandleLocked(it->hwnd)) continue;
        if (MatchesLocked(*it, filter, lo, hi)) {
          *out = *it;
          if (remove) q.Cooked.erase(it);
          return true;
        }
      }
      // Iterators would be upset by erasing during the search, so messages of destroyed windows
      // are skipped there and cleared here.
      q.Cooked.erase(std::remove_if(q.Cooked.begin(), q.Cooked.end(),
                                    [](const MSG& m) { return m.hwnd && !FromHandleLocked(m.hwnd); }),
                     q.Cooked.end());
      // If messages are left that the filter did not accept, no further device event is converted;
      // they wait until a later call takes them.
      if (!q.Cooked.empty() || q.Input.empty()) break;
    }
    TRawInput raw;
    {
      std::lock_guard<std::mutex> lock(Lock());
      raw = q.Input.front();
      q.Input.pop_front();
    }
    std::vector<MSG> produced;
    // Runs without the lock. One event may yield several messages or none; they are appended to
    // Cooked and the loop searches again.
    ProcessRawInput(q, raw, produced);
    ServeIncoming(q);
    std::lock_guard<std::mutex> lock(Lock());
    q.Cooked.insert(q.Cooked.end(), produced.begin(), produced.end());
  }
  std::lock_guard<std::mutex> lock(Lock());
  // Quitting is a flag and not a queued message, so it can come after the input. A filter for one
  // window hides it, and so does a message range without WM_QUIT.
  if (q.QuitPosted && (filter == nullptr || filter == reinterpret_cast<HWND>(-1)) && InRange(WM_QUIT, lo, hi)) {
    *out = MakeMsg(nullptr, WM_QUIT, static_cast<WPARAM>(q.QuitCode), 0);
    if (remove) q.QuitPosted = false;
    return true;
  }
  return false;
}

}  // namespace

namespace wincore {

LRESULT SendToWindow(TWindow* w, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Kept because the hook or the window procedure may destroy the window; after the procedure
  // returns only the handle is used.
  HWND h = w->Handle;
  if (gHookCount.load() != 0) {
    CWPSTRUCT cwp;
    cwp.lParam = lParam;
    cwp.wParam = wParam;
    cwp.message = msg;
    cwp.hwnd = h;
    CallHooks(WH_CALLWNDPROC, 1, reinterpret_cast<LPARAM>(&cwp));
    // If a hook destroyed the window, the message ends here with result 0.
    if (!(w = FromHandle(h))) return 0;
  }
  LRESULT r = CallWindowProc(w->Proc, h, msg, wParam, lParam);
  if (gHookCount.load() != 0) {
    CWPRETSTRUCT ret;
    ret.lResult = r;
    ret.lParam = lParam;
    ret.wParam = wParam;
    ret.message = msg;
    ret.hwnd = h;
    CallHooks(WH_CALLWNDPROCRET, 1, reinterpret_cast<LPARAM>(&ret));
  }
  return r;
}

LRESULT SendTo(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  TWindow* w = FromHandle(h);
  return w ? SendToWindow(w, msg, wParam, lParam) : 0;
}

}  // namespace wincore

LRESULT SendMessage(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  DWORD me = GetCurrentThreadId();
  TThreadQueue* target = nullptr;
  TSentMessage sent;
  {
    std::lock_guard<std::mutex> lock(Lock());
    TWindow* w = FromHandleLocked(h);
    if (!w) return 0;
    if (w->ThreadId == me) {
      // fall through to the direct call below, outside the lock
    } else {
      target = QueueOf(w->ThreadId);
      if (!target) return 0;
    }
  }
  // The window belongs to this thread, so its procedure is called directly; the lock has been
  // released by now.
  if (!target) return SendTo(h, msg, wParam, lParam);
  // Another thread's window: queue the message there and wait, handling what is sent to us meanwhile.
  TThreadQueue& mine = CurrentQueue();
  sent.Hwnd = h;
  sent.Message = msg;
  sent.WParam = wParam;
  sent.LParam = lParam;
  sent.Sender = &mine;
  std::unique_lock<std::mutex> lock(Lock());
  // The lock was released since the first lookup, so the window or its thread may be gone and both
  // are looked up again.
  target = QueueOf(FromHandleLocked(h) ? FromHandleLocked(h)->ThreadId : 0);
  if (!target) return 0;
  // Only a pointer is queued; the record itself lives in this call's frame, where the receiving
  // thread writes the result.
  target->Incoming.push_back(&sent);
  Wake(*target);
  while (!sent.Done) {
    // Serving our own incoming messages while waiting prevents a deadlock when two threads send to
    // each other at the same time.
    if (!mine.Incoming.empty()) {
      lock.unlock();
      ServeIncoming(mine);
      lock.lock();
      continue;
    }
    mine.Signal.wait(lock);
  }
  return sent.Result;
}

BOOL PostMessage(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  MSG m = MakeMsg(h, msg, wParam, lParam);
  std::lock_guard<std::mutex> lock(Lock());
  TThreadQueue* q;
  if (h) {
    TWindow* w = FromHandleLocked(h);
    // The desktop window takes no posted messages. Without a window handle, the message goes to
    // the calling thread's own queue.
    if (!w || w == Desktop()) return FALSE;
    q = QueueOf(w->ThreadId);
  } else {
    q = QueueOf(GetCurrentThreadId());
  }
  if (!q) return FALSE;
  q->Posted.push_back(m);
  Wake(*q);
  return TRUE;
}

BOOL PostThreadMessage(DWORD thread, UINT msg, WPARAM wParam, LPARAM lParam) {
  MSG m = MakeMsg(nullptr, msg, wParam, lParam);
  std::lock_guard<std::mutex> lock(Lock());
  TThreadQueue* q = QueueOf(thread);
  if (!q) return FALSE;
  q->Posted.push_back(m);
  Wake(*q);
  return TRUE;
}

void PostQuitMessage(int code) {
  TThreadQueue& q = CurrentQueue();
  std::lock_guard<std::mutex> lock(Lock());
  // Repeated calls before retrieval still give one WM_QUIT, carrying the code of the last call.
  q.QuitPosted = true;
  q.QuitCode = code;
  Wake(q);
}

BOOL PeekMessage(MSG* out, HWND filter, UINT lo, UINT hi, UINT flags) {
  if (!out) return FALSE;
  TThreadQueue& q = CurrentQueue();
  // Device input is read only on the thread that owns the backend.
  if (BackendStarted() && BackendThread() == q.ThreadId) Backend().Pump();
  MSG m;
  if (!PeekOnce(q, &m, filter, lo, hi, flags)) {
    // With nothing left to handle, pending drawing is shown before the caller goes on or sleeps.
    FlushPresent();
    return FALSE;
  }
  *out = m;
  if (flags & PM_REMOVE) {
    // GetMessageTime and GetMessagePos report the last message removed, so merely looking at one
    // does not change them.
    q.LastTime = m.time;
    q.LastPos = m.pt;
    // The hook gets the caller's own structure and may change it; GetMessage tests for WM_QUIT
    // only afterwards.
    if (gHookCount.load() != 0) CallHooks(WH_GETMESSAGE, PM_REMOVE, reinterpret_cast<LPARAM>(out));
  }
  return TRUE;
}

namespace {

// Blocks until something may have arrived for the calling thread.
void WaitForWork(TThreadQueue& q) {
  FlushPresent();
  CheckHover(q);
  std::optional<std::uint64_t> due = NextTimerDue(q);
  bool deviceThread = BackendStarted() && BackendThread() == q.ThreadId;
  std::unique_lock<std::mutex> lock(Lock());
  // Checked under the same lock that the wait releases, so a message that arrived after the last
  // peek is not slept through.
  if (!q.Posted.empty() || !q.Incoming.empty() || !q.Input.empty() || !q.Cooked.empty() || q.QuitPosted) return;
  // Input read just now may have gone straight into a running drag's own queue.
  if (DragLoopHasInput()) return;
  if (deviceThread) {
    // The device thread has to wait in the backend, which watches for device events as well as for
    // the queue and the next timer.
    Backend().Wait(lock, q, due);
    return;
  }
  if (due && BackendStarted() && !Backend().IsHeadless()) {
    std::uint64_t now = Backend().NowMs();
    if (*due <= now) return;
    q.Signal.wait_for(lock, std::chrono::milliseconds(*due - now));
  } else {
    q.Signal.wait(lock);
  }
}

}  // namespace

BOOL GetMessage(MSG* out, HWND filter, UINT lo, UINT hi) {
  if (!out) return -1;
  TThreadQueue& q = CurrentQueue();
  for (;;) {
    // A wakeup promises nothing, so each one leads to a new search, and the loop ends only with a
    // fitting message.
    if (PeekMessage(out, filter, lo, hi, PM_REMOVE)) return out->message == WM_QUIT ? FALSE : TRUE;
    WaitForWork(q);
  }
}

BOOL WaitMessage() {
  TThreadQueue& q = CurrentQueue();
  if (BackendStarted() && BackendThread() == q.ThreadId) Backend().Pump();
  ServeIncoming(q);
  MSG m;
  if (PeekOnce(q, &m, nullptr, 0, 0, PM_NOREMOVE)) return TRUE;
  WaitForWork(q);
  return TRUE;
}

BOOL TranslateMessage(const MSG* m) {
  if (!m) return FALSE;
  UINT msg = m->message;
  // Releases count as translated but post no character.
  if (msg == WM_KEYUP || msg == WM_SYSKEYUP) return TRUE;
  if (msg != WM_KEYDOWN && msg != WM_SYSKEYDOWN) return FALSE;
  TThreadQueue& q = CurrentQueue();
  String text;
  const TKeyTranslation& k = q.LastKey;
  // The text recorded with the keystroke is used only if this is the very same message. It can
  // hold characters that no key of the layout types; a message that differs is translated from the
  // present key state instead.
  if (k.Valid && k.Hwnd == m->hwnd && k.Message == msg && k.WParam == m->wParam && k.LParam == m->lParam) {
    text = k.Text;
  } else {
    BYTE state[256];
    GetKeyboardState(state);
    text = CharsForKey(static_cast<UINT>(m->wParam), state);
  }
  UINT charMsg = msg == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
  // One message goes out per UTF-16 unit, so a character above 0xFFFF arrives as two. They are
  // posted, not sent, and therefore come up at a later retrieval.
  for (Char c : text) PostMessage(m->hwnd, charMsg, c, m->lParam);
  return TRUE;
}

LRESULT DispatchMessage(const MSG* m) {
  if (!m || !m->hwnd) {
    // A timer without a window can still have a callback, called here with a null handle. Other
    // messages without a window are dropped.
    if (m && m->message == WM_TIMER && m->lParam)
      reinterpret_cast<TIMERPROC>(m->lParam)(nullptr, WM_TIMER, m->wParam, m->time);
    return 0;
  }
  TWindow* w = FromHandle(m->hwnd);
  // A window procedure runs only on the thread that owns the window. The calls below go to it
  // directly, not through SendToWindow, so the WH_CALLWNDPROC hooks do not see dispatched
  // messages.
  if (!w || w->ThreadId != GetCurrentThreadId()) return 0;
  if (m->message == WM_TIMER && m->lParam) {
    reinterpret_cast<TIMERPROC>(m->lParam)(m->hwnd, WM_TIMER, m->wParam, m->time);
    return 0;
  }
  if (m->message == WM_PAINT) {
    HWND h = m->hwnd;
    w->PaintedInDispatch = false;
    LRESULT r = CallWindowProc(w->Proc, h, WM_PAINT, m->wParam, m->lParam);
    // A window procedure that does not paint must not be asked again and again.
    if ((w = FromHandle(h)) && !w->PaintedInDispatch) ValidateRect(h, nullptr);
    return r;
  }
  return CallWindowProc(w->Proc, m->hwnd, m->message, m->wParam, m->lParam);
}

DWORD GetQueueStatus(UINT flags) {
  TThreadQueue& q = CurrentQueue();
  DWORD status = 0;
  {
    std::lock_guard<std::mutex> lock(Lock());
    if (!q.Posted.empty() || q.QuitPosted) status |= QS_POSTMESSAGE;
    if (!q.Incoming.empty()) status |= QS_SENDMESSAGE;
    for (const TRawInput& in : q.Input)
      status |= in.Kind == TRawInput::riKey ? QS_KEY : in.Kind == TRawInput::riMouseMove ? QS_MOUSEMOVE : QS_MOUSEBUTTON;
    for (const MSG& m : q.Cooked)
      status |= (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) ? QS_KEY
                : m.message == WM_MOUSEMOVE                             ? QS_MOUSEMOVE
                                                                        : QS_MOUSEBUTTON;
  }
  if (FindPaintWindow(q.ThreadId, nullptr)) status |= QS_PAINT;
  MSG m;
  // Asks for timers alone and without removing, so the timer message is still there for the next
  // retrieval.
  if (TakeTimerMessage(q, nullptr, WM_TIMER, WM_TIMER, false, &m)) status |= QS_TIMER;
  status &= flags;
  // Both halves carry the same bits, as no record is kept of what is new since the last call: a
  // pending paint alone gives 0x00200020.
  return (status << 16) | status;
}

// SendDepth is raised while ServeIncoming handles another thread's message; a direct send within
// one thread does not count here.
BOOL InSendMessage() { return CurrentQueue().SendDepth > 0 ? TRUE : FALSE; }

LONG GetMessageTime() { return static_cast<LONG>(CurrentQueue().LastTime); }

DWORD GetMessagePos() {
  POINT p = CurrentQueue().LastPos;
  // Each coordinate is cut to 16 bits, which keeps negative ones readable as signed words: (-1, 5)
  // becomes 0x0005FFFF.
  return static_cast<DWORD>(static_cast<WORD>(p.x)) | (static_cast<DWORD>(static_cast<WORD>(p.y)) << 16);
}

UINT RegisterWindowMessage(LPCWSTR name) {
  static std::map<String, UINT> ids;
  static UINT next = 0xC000;
  if (!name || !*name) return 0;
  std::lock_guard<std::mutex> lock(Lock());
  // Names are compared without regard to case, and the same name gives the same id on every
  // thread.
  String key = ToLower(name);
  auto it = ids.find(key);
  if (it != ids.end()) return it->second;
  // Ids run from 0xC000 to 0xFFFF and are not given back, so after 16384 names a new one gets 0.
  if (next > 0xFFFF) return 0;
  ids.emplace(key, next);
  return next++;
}

HHOOK SetWindowsHookEx(int kind, HOOKPROC proc, HINSTANCE, DWORD thread) {
  if (!proc || (kind != WH_CALLWNDPROC && kind != WH_CALLWNDPROCRET && kind != WH_GETMESSAGE)) return nullptr;
  std::lock_guard<std::mutex> lock(Lock());
  THook hook;
  // Handles grow by four and are not reused, so a stale handle cannot come to mean a newer hook.
  gNextHook += 4;
  hook.Handle = reinterpret_cast<HHOOK>(gNextHook);
  hook.Kind = kind;
  hook.Proc = proc;
  hook.ThreadId = thread;
  Hooks().push_back(hook);
  gHookCount++;
  return hook.Handle;
}

BOOL UnhookWindowsHookEx(HHOOK hhk) {
  std::lock_guard<std::mutex> lock(Lock());
  auto& hooks = Hooks();
  auto it = std::find_if(hooks.begin(), hooks.end(), [&](const THook& h) { return h.Handle == hhk; });
  if (it == hooks.end()) return FALSE;
  // A chain copied before this point can still call the removed procedure.
  hooks.erase(it);
  gHookCount--;
  return TRUE;
}

LRESULT CallNextHookEx(HHOOK hhk, int code, WPARAM wParam, LPARAM lParam) {
  int kind = 0;
  {
    std::lock_guard<std::mutex> lock(Lock());
    for (const THook& h : Hooks())
      if (h.Handle == hhk) kind = h.Kind;
  }
  // None of the supported kinds is 0, so 0 means the handle is unknown, for instance because the
  // running hook has just removed itself. The chain ends there.
  if (!kind) return 0;
  std::vector<THook> chain = HookChain(kind);
  auto it = std::find_if(chain.begin(), chain.end(), [&](const THook& h) { return h.Handle == hhk; });
  // Moves one step toward the older hooks; the oldest one, or a hook that does not apply to this
  // thread, gets 0.
  if (it == chain.end() || ++it == chain.end()) return 0;
  return it->Proc(code, wParam, lParam);
}

namespace wincore {

void ResetHooks() {
  std::lock_guard<std::mutex> lock(Lock());
  // The count drops by exactly what is cleared, under the same lock as the list, so the two stay
  // in step.
  gHookCount -= static_cast<int>(Hooks().size());
  Hooks().clear();
}

}  // namespace wincore
