#pragma once
// Drag and drop between X clients (the XDND protocol, version 5) for the X11 back end: our
// top-level windows as drop targets, our drags as XDND sources, and the XdndSelection transfers
// (through the shared selection transfers). Xlib stays out of this header: the display, windows and events
// pass as opaque values. Internal to platform/win.
#include "platform/win/DragTransport.h"

#include <memory>

namespace wincore {

class TSelectionTransfer;

class TXdnd {
public:
  // What the protocol needs of the back end.
  class THost {
  public:
    virtual ~THost() = default;
    virtual HWND OwnWindow(unsigned long xid) = 0;   // our top-level window with this X id, or nullptr
    virtual void PumpEvents() = 0;                   // reads and handles the pending X events
    virtual void DragGrab(bool on) = 0;              // holds the pointer and keyboard for a drag, or lets go
  };

  virtual ~TXdnd() = default;
  // The X connection, the root window, the hidden window that owns selections (and takes
  // PropertyChangeMask events) and the transfers of selections over it.
  static std::unique_ptr<TXdnd> Create(void* display, unsigned long root, unsigned long helper, THost& host,
                                       TSelectionTransfer& selections);

  virtual void MakeAware(unsigned long xid) = 0;        // a new top-level window takes drops
  virtual bool HandleEvent(const void* xevent) = 0;     // true: an event of the protocol, handled
  virtual std::unique_ptr<TDragTransport> BeginDrag(IDataObject* data, DWORD okEffects) = 0;
};

}  // namespace wincore
