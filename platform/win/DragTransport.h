#pragma once
// The part of OLE drag and drop a back end provides: how each step of a running drag reaches the
// target under the pointer. In process the registered target is called directly; on X11 the steps
// travel as XDND messages, to our own windows as to other programs'. Internal to platform/win.
#include "platform/win/OleIdl.h"
#include "platform/win/WinCore.h"

#include <memory>

namespace wincore {

class TDragTransport {
public:
  virtual ~TDragTransport() = default;
  // The pointer is at `screen` with keys `keyState`: the target there hears of it (the one it
  // left first). The effect the target takes now, within `okEffects`.
  virtual DWORD Move(POINT screen, DWORD keyState, DWORD okEffects) = 0;
  // The drop at `screen`: the effect the target performed (DROPEFFECT_NONE: it took nothing).
  virtual DWORD Drop(POINT screen, DWORD keyState, DWORD okEffects) = 0;
  // The drag ends without a drop: the current target hears that the data left.
  virtual void Cancel() = 0;
};

// Steps delivered straight to the targets registered in this process.
std::unique_ptr<TDragTransport> LocalDragTransport(IDataObject* data);

// The registered target of the window at the screen point, or of its nearest registered ancestor
// (*window gets that window); nullptr and no window where there is none. No reference is added.
// With `within`, only that top-level window and its children count (what covers them does not).
IDropTarget* DropTargetAt(POINT screen, HWND* window, HWND within = nullptr);

// Whether a drag sees through top-level window `top` at the screen point: a popup without caption
// (a drag picture under the pointer, a dropdown) that has no drop target there.
bool LetsDragsThrough(HWND top, POINT screen);

// The MK_* state of the mouse buttons and Shift, Ctrl and Alt as the device has them now.
DWORD DragKeyState();

// Device input a running drag takes on this thread (true: taken).
bool DragLoopInput(const TRawInput& in);

// Whether a running drag on this thread holds input it has not handled yet: a wait for new work
// must not begin then.
bool DragLoopHasInput();

// A destroyed window's drop target is revoked.
void OnDropTargetWindowDestroyed(HWND h);

}  // namespace wincore
