// OLE drag and drop: the per-thread initialisation count, the registry of drop targets, the modal
// loop of DoDragDrop and the transport that calls the targets of this process directly.
#include "platform/win/Backend.h"
#include "platform/win/ComObject.h"
#include "platform/win/DragTransport.h"
#include "platform/win/Ole2.h"
#include "platform/win/WinCore.h"

#include "platform/rtl/Threads.h"

#include <deque>
#include <map>
#include <mutex>

using namespace wincore;

namespace {

thread_local int gOleInits = 0;

// Windows and the targets they hold a reference to.
struct TTargets {
  std::mutex Mutex;
  std::map<HWND, IDropTarget*> ByWindow;
};

TTargets& Targets() {
  static auto* t = new TTargets();
  return *t;
}

IDropTarget* TargetOf(HWND h) {
  TTargets& t = Targets();
  std::lock_guard<std::mutex> lock(t.Mutex);
  auto it = t.ByWindow.find(h);
  return it == t.ByWindow.end() ? nullptr : it->second;
}

// Takes the window's target out of the registry; the caller releases it.
IDropTarget* TakeTarget(HWND h) {
  TTargets& t = Targets();
  std::lock_guard<std::mutex> lock(t.Mutex);
  auto it = t.ByWindow.find(h);
  if (it == t.ByWindow.end()) return nullptr;
  IDropTarget* target = it->second;
  t.ByWindow.erase(it);
  return target;
}

POINTL ToPointL(POINT p) { return POINTL{p.x, p.y}; }

class TLocalTransport : public TDragTransport {
public:
  explicit TLocalTransport(IDataObject* data) : FData(data) {}
  ~TLocalTransport() override { Cancel(); }

  DWORD Move(POINT screen, DWORD keyState, DWORD okEffects) override {
    HWND window = nullptr;
    IDropTarget* target = DropTargetAt(screen, &window);
    DWORD effect = okEffects;
    if (window != FWindow || target != FTarget.Get()) {
      Cancel();
      if (!target) return DROPEFFECT_NONE;
      FWindow = window;
      FTarget.Reset(target);
      FTarget->DragEnter(FData.Get(), keyState, ToPointL(screen), &effect);
    } else if (FTarget) {
      FTarget->DragOver(keyState, ToPointL(screen), &effect);
    } else {
      return DROPEFFECT_NONE;
    }
    return effect & okEffects;
  }

  DWORD Drop(POINT screen, DWORD keyState, DWORD okEffects) override {
    HWND window = nullptr;
    IDropTarget* target = DropTargetAt(screen, &window);
    // Released over another window than the last move reached: that one hears of the data first.
    if (window != FWindow || target != FTarget.Get()) Move(screen, keyState, okEffects);
    if (!FTarget) return DROPEFFECT_NONE;
    TComRef<IDropTarget> hit(FTarget.Get());
    FTarget.Reset();
    FWindow = nullptr;
    DWORD effect = okEffects;
    if (FAILED(hit->Drop(FData.Get(), keyState, ToPointL(screen), &effect))) return DROPEFFECT_NONE;
    return effect & okEffects;
  }

  void Cancel() override {
    if (!FTarget) return;
    TComRef<IDropTarget> left(FTarget.Get());
    FTarget.Reset();
    FWindow = nullptr;
    left->DragLeave();
  }

private:
  TComRef<IDataObject> FData;
  HWND FWindow = nullptr;
  TComRef<IDropTarget> FTarget;
};

// The running drag of this thread: the device input it took, waiting to be handled.
struct TDragLoop {
  std::deque<TRawInput> Input;
};

thread_local TDragLoop* gDragLoop = nullptr;

class TDragLoopScope {
public:
  explicit TDragLoopScope(TDragLoop& loop) : FOuter(gDragLoop) { gDragLoop = &loop; }
  ~TDragLoopScope() { gDragLoop = FOuter; }
  TDragLoopScope(const TDragLoopScope&) = delete;
  TDragLoopScope& operator=(const TDragLoopScope&) = delete;

private:
  TDragLoop* FOuter;
};

// The innermost visible child of `top` (or top itself) under a screen point.
HWND DeepestChildAt(HWND top, POINT screen) {
  HWND h = top;
  for (;;) {
    POINT client = screen;
    ScreenToClient(h, &client);
    HWND child = ChildWindowFromPointEx(h, client, CWP_SKIPINVISIBLE);
    if (!child || child == h) return h;
    h = child;
  }
}

bool KeyDown(int vk) { return (GetAsyncKeyState(vk) & 0x8000) != 0; }

// The cursor the platform shows for an effect when the source leaves it the choice.
void ShowDefaultCursor(DWORD effect) { SetCursor(LoadCursor(nullptr, effect == DROPEFFECT_NONE ? IDC_NO : IDC_ARROW)); }

class TDragRun {
public:
  TDragRun(IDataObject* data, IDropSource* source, DWORD okEffects)
      : FSource(source), FOkEffects(okEffects), FTransport(Backend().BeginDrag(data, okEffects)) {}

  HRESULT Run(DWORD* effect) {
    TDragLoop loop;
    TDragLoopScope scope(loop);
    // The drag holds the mouse from here on: whoever held it hears that it lost it.
    if (GetCapture()) ReleaseCapture();
    Step(false, CursorPos());
    while (!FDone) {
      Pump(loop);
      while (!FDone && !loop.Input.empty()) {
        TRawInput in = loop.Input.front();
        loop.Input.pop_front();
        Handle(in);
      }
      if (FDone || !loop.Input.empty()) continue;
      if (!Backend().DragIdle()) Finish(DRAGDROP_S_CANCEL);
    }
    *effect = FEffect;
    return FResult;
  }

private:
  // Handles the messages that are not the drag's input (timers, paints, posted messages) until
  // input for the drag arrives or none is left.
  void Pump(TDragLoop& loop) {
    MSG m;
    while (!FDone && loop.Input.empty() && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (m.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(m.wParam));   // left for the loop that owns it
        Finish(DRAGDROP_S_CANCEL);
        return;
      }
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  }

  void Handle(const TRawInput& in) {
    switch (in.Kind) {
      case TRawInput::riKey:
        Step(in.Vk == VK_ESCAPE && in.Down, CursorPos());   // Escape as news of this key only
        break;
      case TRawInput::riMouseMove:
      case TRawInput::riMouseButton:
        Step(false, in.Pt);
        break;
      case TRawInput::riWheel: break;
    }
  }

  // One change of the input: the source decides whether the drag goes on, drops or ends.
  void Step(bool escape, POINT pt) {
    DWORD keys = DragKeyState();
    HRESULT hr = FSource->QueryContinueDrag(escape ? TRUE : FALSE, keys);
    if (hr == DRAGDROP_S_DROP) {
      Drop(pt, keys);
    } else if (hr != S_OK) {
      FTransport->Cancel();
      Finish(hr == DRAGDROP_S_CANCEL || SUCCEEDED(hr) ? DRAGDROP_S_CANCEL : hr);
    } else {
      DWORD effect = FTransport->Move(pt, keys, FOkEffects);
      Feedback(effect);
    }
  }

  void Drop(POINT pt, DWORD keys) {
    if (FLastFeedback == DROPEFFECT_NONE) {
      FTransport->Cancel();
      Finish(DRAGDROP_S_CANCEL);
      return;
    }
    FEffect = FTransport->Drop(pt, keys, FOkEffects);
    Finish(DRAGDROP_S_DROP);
  }

  void Feedback(DWORD effect) {
    FLastFeedback = effect;
    if (FSource->GiveFeedback(effect) == DRAGDROP_S_USEDEFAULTCURSORS) ShowDefaultCursor(effect);
  }

  void Finish(HRESULT result) {
    FDone = true;
    FResult = result;
    if (result != DRAGDROP_S_DROP) FEffect = DROPEFFECT_NONE;
  }

  IDropSource* FSource;
  DWORD FOkEffects;
  std::unique_ptr<TDragTransport> FTransport;
  bool FDone = false;
  HRESULT FResult = DRAGDROP_S_CANCEL;
  DWORD FEffect = DROPEFFECT_NONE;
  DWORD FLastFeedback = DROPEFFECT_NONE;
};

// The registered target of h or of its nearest registered ancestor.
IDropTarget* TargetFrom(HWND h, HWND* window) {
  *window = nullptr;
  for (; h; h = GetAncestor(h, GA_PARENT)) {
    if (IDropTarget* t = TargetOf(h)) {
      *window = h;
      return t;
    }
    if (!(GetWindowLong(h, GWL_STYLE) & WS_CHILD)) break;
  }
  return nullptr;
}

}  // namespace

namespace wincore {

bool TBackend::DragIdle() {
  WaitMessage();
  return true;
}

std::unique_ptr<TDragTransport> LocalDragTransport(IDataObject* data) { return std::make_unique<TLocalTransport>(data); }

IDropTarget* DropTargetAt(POINT screen, HWND* window, HWND within) {
  if (within) return TargetFrom(DeepestChildAt(within, screen), window);
  HWND h = WindowFromPoint(screen);
  HWND top = h ? GetAncestor(h, GA_ROOT) : nullptr;
  if (top && LetsDragsThrough(top, screen)) {
    // The first top-level window below it that takes the drag.
    h = nullptr;
    for (HWND t = GetWindow(top, GW_HWNDNEXT); t && !h; t = GetWindow(t, GW_HWNDNEXT)) {
      RECT r;
      if (IsWindowVisible(t) && GetWindowRect(t, &r) && PtInRect(&r, screen) && !LetsDragsThrough(t, screen))
        h = DeepestChildAt(t, screen);
    }
  }
  return TargetFrom(h, window);
}

bool LetsDragsThrough(HWND top, POINT screen) {
  TWindow* w = FromHandle(top);
  HWND hit = nullptr;
  return w && IsCaptionlessPopup(w) && !DropTargetAt(screen, &hit, top);
}

DWORD DragKeyState() {
  DWORD keys = 0;
  if (KeyDown(VK_LBUTTON)) keys |= MK_LBUTTON;
  if (KeyDown(VK_RBUTTON)) keys |= MK_RBUTTON;
  if (KeyDown(VK_MBUTTON)) keys |= MK_MBUTTON;
  if (KeyDown(VK_SHIFT)) keys |= MK_SHIFT;
  if (KeyDown(VK_CONTROL)) keys |= MK_CONTROL;
  if (KeyDown(VK_MENU)) keys |= MK_ALT;
  return keys;
}

bool DragLoopHasInput() { return gDragLoop && !gDragLoop->Input.empty(); }

bool DragLoopInput(const TRawInput& in) {
  if (!gDragLoop) return false;
  switch (in.Kind) {
    case TRawInput::riKey: RecordAsyncKey(in.Vk, in.Down); break;
    case TRawInput::riMouseButton: RecordAsyncKey(ButtonVk(in.Button), in.Down); [[fallthrough]];
    case TRawInput::riMouseMove: SetCursorPosInternal(in.Pt); break;
    case TRawInput::riWheel: break;
  }
  gDragLoop->Input.push_back(in);
  return true;
}

void OnDropTargetWindowDestroyed(HWND h) {
  if (IDropTarget* t = TakeTarget(h)) t->Release();
}

}  // namespace wincore

HRESULT OleInitialize(void*) { return gOleInits++ == 0 ? S_OK : S_FALSE; }

void OleUninitialize() {
  if (gOleInits > 0) --gOleInits;
}

HRESULT RegisterDragDrop(HWND h, IDropTarget* target) {
  if (gOleInits == 0) return CO_E_NOTINITIALIZED;
  if (!IsWindow(h)) return DRAGDROP_E_INVALIDHWND;
  if (!target) return E_INVALIDARG;
  TTargets& t = Targets();
  std::lock_guard<std::mutex> lock(t.Mutex);
  if (!t.ByWindow.emplace(h, target).second) return DRAGDROP_E_ALREADYREGISTERED;
  target->AddRef();
  return S_OK;
}

HRESULT RevokeDragDrop(HWND h) {
  IDropTarget* t = TakeTarget(h);
  if (!t) return DRAGDROP_E_NOTREGISTERED;
  t->Release();
  return S_OK;
}

HRESULT DoDragDrop(IDataObject* data, IDropSource* source, DWORD okEffects, DWORD* effect) {
  if (!data || !source || !effect) return E_INVALIDARG;
  if (gOleInits == 0) return CO_E_NOTINITIALIZED;
  if (gDragLoop) return E_UNEXPECTED;   // one drag at a time on a thread
  *effect = DROPEFFECT_NONE;
  TComRef<IDataObject> keepData(data);
  TComRef<IDropSource> keepSource(source);
  TDragRun run(data, source, okEffects);
  return run.Run(effect);
}

void ReleaseStgMedium(STGMEDIUM* m) {
  if (!m) return;
  if (m->pUnkForRelease) {
    m->pUnkForRelease->Release();
  } else if (m->tymed == TYMED_HGLOBAL && m->hGlobal) {
    GlobalFree(m->hGlobal);
  } else if (m->tymed == TYMED_ISTREAM && m->pstm) {
    m->pstm->Release();
  }
  m->tymed = TYMED_NULL;
  m->hGlobal = nullptr;
  m->pUnkForRelease = nullptr;
}
