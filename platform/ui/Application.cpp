// TApplication: the message loop, key routing before dispatch, exceptions, hints and the mouse
// tracking that sends CM_MOUSEENTER / CM_MOUSELEAVE.
#include <cstdio>
#include <cstdlib>

#include "platform/rtl/SysInfo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/win/WinSystem.h"

// Takes messages off the queue one at a time and offers each to a chain of takers: quit, the hint
// timer, OnMessage, the control that handles a key, and last normal dispatch. Run repeats this
// until FTerminated is set and sleeps in Idle when the queue is empty. The first form CreateForm
// makes becomes the main form that Run shows, so forms are created before Run. Hints share
// FHintControl, FHintTimer and FHintShown: mouse movement arms the timer, its expiry shows or
// hides the window, and CancelHint resets all three.
TApplication* Application = new TApplication(nullptr);
TScreen* Screen = new TScreen(nullptr);

namespace {

String ProgramTitle() {
  String path = ParamStr(0);
  if (path.empty()) return u"Application";
  std::size_t slash = path.find_last_of(u"/\\");
  String name = slash == String::npos ? path : path.substr(slash + 1);
  std::size_t dot = name.find_last_of(u'.');
  // For /opt/demo.exe the name is demo.exe, the dot is at 4 and the title is demo. A dot at 0 is
  // kept, or .demo would give an empty title.
  return dot == String::npos || dot == 0 ? name : name.substr(0, dot);
}

// The hint text of a control: its own, or its nearest parent's.
String ControlHint(TControl* Control) {
  // A null Control gives an empty text, which DoMouseIdle relies on when the pointer is over no
  // control.
  for (; Control; Control = Control->GetParent())
    if (!Control->GetHint().empty()) return Control->GetHint();
  return String();
}

}  // namespace

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner), FHintWindowClass(THintWindow::StaticClass()) {}

TApplication::~TApplication() { StopHintTimer(); }

String TApplication::GetTitle() const { return FTitle.empty() ? ProgramTitle() : FTitle; }

void TApplication::Initialize() {
  try {
    InitWindowSystem();
  } catch (const EWindowSystem& E) {
    std::fprintf(stderr, "%s: %s\n", UTF8Encode(GetTitle()).c_str(), UTF8Encode(E.Message).c_str());
    std::exit(1);
  }
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // Cleared so that CreateForm can pick a new main form and ActivateHint makes a new hint window
  // instead of using a removed one.
  if (AComponent == FMainForm) FMainForm = nullptr;
  if (AComponent == FHintWindow) FHintWindow = nullptr;
}

void TApplication::CreateForm(TClass InstanceClass, const std::function<void(TComponent*)>& Reference) {
  bool mainForm = FMainForm == nullptr;
  try {
    TComponent* instance = InstanceClass->Create(this);
    Reference(instance);
    if (auto* form = dynamic_cast<TCustomForm*>(instance)) {
      form->AfterConstruction();
      // Tested afresh, not through mainForm: a nested CreateForm during construction may already
      // have set it.
      if (!FMainForm) {
        form->HandleNeeded();
        FMainForm = form;
      }
    }
  } catch (Exception& E) {
    if (!mainForm) throw;
    // Without its main window the program cannot run.
    std::fprintf(stderr, "%s: %s: %s\n", UTF8Encode(GetTitle()).c_str(), UTF8Encode(E.ClassName()).c_str(),
                 UTF8Encode(E.Message).c_str());
    std::fflush(stderr);
    std::exit(1);
  }
}

void TApplication::Run() {
  FRunning = true;
  if (FMainForm && FShowMainForm) FMainForm->SetVisible(true);
  while (!FTerminated) {
    // The try is inside the loop, so an exception reported by HandleException ends one message and
    // not the program.
    try {
      HandleMessage();
    } catch (...) {
      HandleException(this);
    }
  }
  FRunning = false;
}

// The loop ends later, when ProcessMessage takes the WM_QUIT; code after this call still runs.
void TApplication::Terminate() { PostQuitMessage(0); }

bool TApplication::IsKeyMsg(TMsg& Msg) {
  if (Msg.message < WM_KEYFIRST || Msg.message > WM_KEYLAST) return false;
  // While a window has the mouse capture, keys go to it rather than to the focused one.
  HWND wnd = GetCapture();
  if (!wnd) {
    wnd = Msg.hwnd;
    // The nearest window of ours: the control that handles the key.
    while (wnd && !FindControl(wnd)) wnd = GetParent(wnd);
    if (!wnd) return false;
  } else if (!FindControl(wnd)) {
    return false;
  }
  // A nonzero answer means the control used the key; ProcessMessage then neither translates nor
  // dispatches it, so no WM_CHAR follows.
  return SendMessage(wnd, CN_BASE + Msg.message, Msg.wParam, Msg.lParam) != 0;
}

// False means only that the queue was empty, which sends HandleMessage to Idle; a message consumed
// early still gives true.
bool TApplication::ProcessMessage(TMsg& Msg) {
  if (!PeekMessage(&Msg, nullptr, 0, 0, PM_REMOVE)) return false;
  if (Msg.message == WM_QUIT) {
    FTerminated = true;
    return true;
  }
  // This timer has no window, so no window procedure would get its message. A late one from a
  // stopped timer fails the id test.
  if (Msg.message == WM_TIMER && !Msg.hwnd && FHintTimer && Msg.wParam == FHintTimer) {
    HintTimerExpired();
    return true;
  }
  bool handled = false;
  if (OnMessage) OnMessage(Msg, handled);
  if (handled) return true;
  // A key or a mouse press ends the hint shown.
  switch (Msg.message) {
    case WM_KEYDOWN: case WM_SYSKEYDOWN: case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN: case WM_NCRBUTTONDOWN:
      CancelHint();
      break;
  }
  if (!IsKeyMsg(Msg)) {
    TranslateMessage(&Msg);
    DispatchMessage(&Msg);
  }
  // After dispatch, so a control has already had its chance to cancel the hint for a new item.
  if (Msg.message == WM_MOUSEMOVE) HintMouseMove();
  return true;
}

// Drains the queue without waiting. A WM_QUIT met here sets FTerminated, and Run stops once
// control returns to it.
void TApplication::ProcessMessages() {
  TMsg msg;
  while (ProcessMessage(msg)) {
  }
  DoMouseIdle();
}

void TApplication::HandleMessage() {
  TMsg msg;
  if (!ProcessMessage(msg)) Idle();
}

void TApplication::Idle() {
  DoMouseIdle();
  TMsg msg;
  // Handlers run by DoMouseIdle may have queued messages, so the queue is checked before sleeping.
  if (!PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) WaitMessage();
}

// Call only from a catch block: the bare throw raises the current exception again to find its
// type. A std::exception is wrapped so that OnException receives an Exception.
void TApplication::HandleException(TObject* Sender) {
  try {
    throw;
  } catch (Exception& E) {
    HandleException(Sender, E);
  } catch (std::exception& e) {
    Exception E(UTF8ToString(e.what()));
    HandleException(Sender, E);
  }
}

void TApplication::HandleException(TObject* Sender, Exception& E) {
  if (dynamic_cast<EAbort*>(&E)) return;
  if (OnException) OnException(Sender, E);
  else ShowException(E);
}

void TApplication::ShowException(Exception& E) {
  String msg = E.Message;
  // Letters and digits sort after the full stop: "Disk full" becomes "Disk full.", while a text
  // ending in "." or ")" stays.
  if (!msg.empty() && msg.back() > u'.') msg += u'.';
  MessageBox(msg, GetTitle(), MB_OK | MB_ICONSTOP);
}

Integer TApplication::MessageBox(const String& Text, const String& Caption, UINT Flags) {
  TMsgDlgButtons buttons;
  switch (Flags & MB_TYPEMASK) {
    case MB_OKCANCEL: buttons = mbOKCancel; break;
    case MB_ABORTRETRYIGNORE: buttons = mbAbortRetryIgnore; break;
    case MB_YESNOCANCEL: buttons = mbYesNoCancel; break;
    case MB_YESNO: buttons = mbYesNo; break;
    case MB_RETRYCANCEL: buttons = TMsgDlgButtons{mbRetry, mbCancel}; break;
    default: buttons = TMsgDlgButtons{mbOK}; break;
  }
  TMsgDlgType type = mtCustom;
  switch (Flags & MB_ICONMASK) {
    case MB_ICONSTOP: type = mtError; break;
    case MB_ICONQUESTION: type = mtConfirmation; break;
    case MB_ICONWARNING: type = mtWarning; break;
    case MB_ICONINFORMATION: type = mtInformation; break;
  }
  std::vector<TMsgDlgBtn> order;
  for (TMsgDlgBtn b : buttons) order.push_back(b);
  // MB_DEFBUTTON2 is 0x100, giving index 1. MB_DEFBUTTON3 gives 2, which a two-button box clamps
  // to 1.
  std::size_t def = (Flags & MB_DEFMASK) >> 8;
  TMsgDlgBtn defButton = order[std::min(def, order.size() - 1)];
  std::unique_ptr<TForm> box(CreateMessageDialog(Text, type, buttons, defButton));
  box->SetCaption(Caption);
  Integer result = box->ShowModal();
  return result == mrNone ? IDCANCEL : result;
}

// ---------------------------------------------------------------------------------------------
// Hints and the control under the mouse

void TApplication::SetHint(const String& Value) {
  if (FHint == Value) return;
  FHint = Value;
  if (OnHint) OnHint(this);
}

void TApplication::SetShowHint(bool Value) {
  FShowHint = Value;
  if (!Value) CancelHint();
}

void TApplication::SetHintWindowClass(THintWindowClass Value) {
  if (FHintWindowClass == Value) return;
  // Hidden while FHintWindow is still valid; ActivateHint makes a window of the new class when one
  // is next needed.
  HideHintWindow();
  delete FHintWindow;
  FHintWindow = nullptr;
  FHintWindowClass = Value ? Value : THintWindow::StaticClass();
}

// One timer serves both the pause before a hint and the time it stays, so the earlier one is
// stopped first.
void TApplication::StartHintTimer(UINT Interval) {
  StopHintTimer();
  FHintTimer = SetTimer(nullptr, 0, Interval, nullptr);
}

void TApplication::StopHintTimer() {
  if (FHintTimer) KillTimer(nullptr, FHintTimer);
  FHintTimer = 0;
}

void TApplication::HideHintWindow() {
  if (FHintWindow && FHintShown) FHintWindow->ReleaseHandle();
  FHintShown = false;
}

void TApplication::CancelHint() {
  StopHintTimer();
  HideHintWindow();
  FHintControl = nullptr;
}

void TApplication::WaitToShowHint(TControl* Control, bool Shown) {
  FHintControl = Control;
  const TPoint origin = Control->ClientToScreen(TPoint{0, 0});
  // In screen coordinates, as HintMouseMove compares it with the cursor: origin (100, 50) and
  // client size 80 by 20 give 100, 50, 180, 70.
  FHintCursorRect = TRect{origin.x, origin.y, origin.x + Control->GetClientWidth(),
                          origin.y + Control->GetClientHeight()};
  StartHintTimer(Shown ? 50 : static_cast<UINT>(FHintPause));
}

TControl* TApplication::ControlUnderMouse(TPoint Pos) {
  TControl* c = FindDragTarget(Pos, true);
  // A control with the capture counts as under the mouse wherever the pointer is, so dragging off
  // it sends no leave.
  return GetCaptureControl() ? GetCaptureControl() : c;
}

// A move off the hint's control or out of its cursor rectangle, or a move after the hint was
// cancelled (a control cancels it when the pointer enters another of its items), waits for the
// hint of what is under the pointer now.
void TApplication::HintMouseMove() {
  POINT p;
  GetCursorPos(&p);
  TControl* c = ControlUnderMouse(TPoint{p.x, p.y});
  if (!c || !FShowHint || !c->GetShowHint()) {
    CancelHint();
    return;
  }
  if (c == FHintControl && PtInRect(&FHintCursorRect, p)) return;
  // Read before CancelHint clears it; it selects the short 50 ms wait.
  const bool shown = FHintShown;
  CancelHint();
  WaitToShowHint(c, shown);
}

void TApplication::DoMouseIdle() {
  POINT p;
  GetCursorPos(&p);
  TControl* c = ControlUnderMouse(TPoint{p.x, p.y});
  if (c == FMouseControl) return;
  TControl* old = FMouseControl;
  // Set before the handlers run: one that processes messages can re-enter here, and the later
  // tests then notice that the nested call moved on.
  FMouseControl = c;
  if (old) old->Perform(CM_MOUSELEAVE, 0, 0);
  if (c && FMouseControl == c) c->Perform(CM_MOUSEENTER, 0, 0);
  if (FMouseControl != c) return;
  SetHint(GetLongHint(ControlHint(c)));
  // The hint of the control now under the pointer, after a pause (shorter when one shows). A
  // control without a hint text of its own may still give one to CM_HINTSHOW.
  const bool wasShown = FHintShown;
  CancelHint();
  if (c && FShowHint && c->GetShowHint()) WaitToShowHint(c, wasShown);
}

void TApplication::HintTimerExpired() {
  StopHintTimer();
  if (FHintShown) {
    // Shown long enough: hidden, and shown again only when the pointer moves on.
    HideHintWindow();
    return;
  }
  POINT p;
  GetCursorPos(&p);
  ActivateHint(p);
  // A pause of 0 or less leaves the hint up until something cancels it.
  if (FHintShown && FHintHidePause > 0) StartHintTimer(static_cast<UINT>(FHintHidePause));
}

void TApplication::ActivateHint(TPoint CursorPos) {
  TControl* c = FHintControl;
  if (!c || !FShowHint) return;
  THintInfo info;
  info.HintControl = c;
  info.HintWindowClass = FHintWindowClass;
  info.HintPos = TPoint{CursorPos.x, CursorPos.y + 20};
  info.HintMaxWidth = Screen ? Screen->GetWidth() : 800;
  info.HintColor = FHintColor;
  info.CursorPos = c->ScreenToClient(CursorPos);
  info.CursorRect = c->GetClientRect();
  info.HideTimeout = FHintHidePause;
  info.HintStr = GetShortHint(ControlHint(c));
  // The control may change any field of info, or refuse the hint with a nonzero result, so info is
  // used only after this call.
  if (c->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)) != 0 || info.HintStr.empty()) return;
  if (info.HintWindowClass && info.HintWindowClass != FHintWindowClass) SetHintWindowClass(info.HintWindowClass);
  if (!FHintWindow) {
    FHintWindow = dynamic_cast<THintWindow*>(FHintWindowClass->Create(this));
    if (!FHintWindow) return;
  }
  FHintWindow->SetColor(info.HintColor);
  TRect r = FHintWindow->CalcHintRect(info.HintMaxWidth, info.HintStr, info.HintData);
  OffsetRect(&r, info.HintPos.x, info.HintPos.y);
  FHintWindow->ActivateHintData(r, info.HintStr, info.HintData);
  FHintShown = true;
  const TPoint origin = c->ClientToScreen(TPoint{0, 0});
  // The control may have narrowed CursorRect to one item. It is in client coordinates: 0, 20, 90,
  // 40 with origin (300, 200) becomes 300, 220, 390, 240.
  FHintCursorRect = info.CursorRect;
  OffsetRect(&FHintCursorRect, origin.x, origin.y);
}
