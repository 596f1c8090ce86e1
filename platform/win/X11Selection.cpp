// Selection transfers on the X server: conversions read into the helper window's property, answers
// written onto the requestor's, and INCR where the data exceeds what one request carries.
#include "platform/win/X11Selection.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

constexpr std::size_t kLargestChunk = 256 * 1024;
constexpr int kTransferWaitMs = 10000;   // for each step of a transfer

Display* Dpy(void* d) { return static_cast<Display*>(d); }

// Takes the next event that `match` accepts from the queue, waiting for it without handling
// others (they stay queued in order).
bool TakeEvent(Display* d, XEvent& e, const std::function<bool(const XEvent&)>& match, int ms) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  auto pred = [](Display*, XEvent* ev, XPointer arg) -> int {
    return (*reinterpret_cast<const std::function<bool(const XEvent&)>*>(arg))(*ev) ? 1 : 0;
  };
  for (;;) {
    if (XCheckIfEvent(d, &e, pred, reinterpret_cast<XPointer>(const_cast<std::function<bool(const XEvent&)>*>(&match))))
      return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    XFlush(d);
    pollfd fd{ConnectionNumber(d), POLLIN, 0};
    poll(&fd, 1, 10);
  }
}

// Drops the queued events `match` accepts.
void DropEvents(Display* d, const std::function<bool(const XEvent&)>& match) {
  XEvent e;
  while (TakeEvent(d, e, match, 0)) {
  }
}

}  // namespace

namespace wincore {

TSelectionTransfer::TSelectionTransfer(void* display, unsigned long helper, std::function<bool(unsigned long)> ownWindow)
    : FDisplay(display), FHelper(helper), FOwnWindow(std::move(ownWindow)) {
  // The request size counts 4-byte units and includes the request's own header.
  std::size_t request = static_cast<std::size_t>(XMaxRequestSize(Dpy(FDisplay))) * 4;
  FChunk = std::clamp<std::size_t>(request > 1024 ? request - 1024 : request / 2, 1024, kLargestChunk);
}

unsigned long TSelectionTransfer::Intern(const std::string& name) {
  auto it = FAtoms.find(name);
  if (it != FAtoms.end()) return it->second;
  ::Atom a = XInternAtom(Dpy(FDisplay), name.c_str(), 0);
  FAtoms.emplace(name, a);
  return a;
}

std::string TSelectionTransfer::AtomName(unsigned long atom) {
  if (!atom) return {};
  char* n = XGetAtomName(Dpy(FDisplay), atom);
  if (!n) return {};
  std::string s(n);
  XFree(n);
  return s;
}

unsigned long TSelectionTransfer::ServerTime() {
  Display* d = Dpy(FDisplay);
  ::Atom p = Intern("ZELK_TIME");
  unsigned char none = 0;
  XChangeProperty(d, FHelper, p, XA_STRING, 8, PropModeAppend, &none, 0);
  XEvent e;
  bool got = TakeEvent(d, e, [&](const XEvent& ev) {
    return ev.type == PropertyNotify && ev.xproperty.window == FHelper && ev.xproperty.atom == p;
  }, 1000);
  return got ? e.xproperty.time : CurrentTime;
}

std::optional<std::string> TSelectionTransfer::Receive(unsigned long selection, unsigned long target, unsigned long time) {
  Display* d = Dpy(FDisplay);
  ::Atom property = Intern("ZELK_SELECTION");
  auto ofProperty = [&](const XEvent& ev) {
    return ev.type == PropertyNotify && ev.xproperty.window == FHelper && ev.xproperty.atom == property;
  };
  XDeleteProperty(d, FHelper, property);
  XConvertSelection(d, selection, target, property, FHelper, time);
  XEvent e;
  if (!TakeEvent(d, e, [&](const XEvent& ev) {
        return ev.type == SelectionNotify && ev.xselection.requestor == FHelper && ev.xselection.selection == selection;
      }, kTransferWaitMs) ||
      e.xselection.property == 0)
    return std::nullopt;
  // The owner wrote the property before it answered: what was queued for it is no news.
  DropEvents(d, ofProperty);
  unsigned long type = 0;
  std::string bytes;
  if (!ReadProperty(property, type, bytes)) return std::nullopt;
  if (type != Intern("INCR")) return bytes;
  // Incremental: each chunk arrives as a new value, read and deleted; an empty one ends it.
  std::string all;
  for (;;) {
    if (!TakeEvent(d, e, [&](const XEvent& ev) { return ofProperty(ev) && ev.xproperty.state == PropertyNewValue; },
                   kTransferWaitMs))
      return std::nullopt;
    std::string chunk;
    if (!ReadProperty(property, type, chunk)) return std::nullopt;
    if (chunk.empty()) return all;
    all += chunk;
  }
}

// Reads and deletes a property of the helper window.
bool TSelectionTransfer::ReadProperty(unsigned long property, unsigned long& type, std::string& bytes) {
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  ::Atom actual = 0;
  if (XGetWindowProperty(Dpy(FDisplay), FHelper, property, 0, 0x1FFFFFFF, 1, AnyPropertyType, &actual, &format, &count,
                         &after, &data) != Success)
    return false;
  type = actual;
  std::size_t unit = format == 32 ? sizeof(long) : format == 16 ? sizeof(short) : 1;
  if (data) bytes.assign(reinterpret_cast<const char*>(data), count * unit);
  if (data) XFree(data);
  return true;
}

void TSelectionTransfer::Serve(const void* request, const TAnswer& answer) {
  const XSelectionRequestEvent& r = *static_cast<const XSelectionRequestEvent*>(request);
  XEvent reply;
  std::memset(&reply, 0, sizeof reply);
  reply.xselection.type = SelectionNotify;
  reply.xselection.display = r.display;
  reply.xselection.requestor = r.requestor;
  reply.xselection.selection = r.selection;
  reply.xselection.target = r.target;
  reply.xselection.time = r.time;
  // An obsolete client names no property: the target serves as one.
  ::Atom property = r.property ? r.property : r.target;
  if (answer(r.requestor, property, r.target)) reply.xselection.property = property;
  XSendEvent(Dpy(FDisplay), r.requestor, 0, NoEventMask, &reply);
  XFlush(Dpy(FDisplay));
}

void TSelectionTransfer::SendAtoms(unsigned long requestor, unsigned long property, const std::vector<unsigned long>& atoms) {
  std::vector<::Atom> list(atoms.begin(), atoms.end());
  XChangeProperty(Dpy(FDisplay), requestor, property, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(list.data()), static_cast<int>(list.size()));
}

void TSelectionTransfer::SendBytes(unsigned long requestor, unsigned long property, unsigned long type, std::string bytes) {
  Display* d = Dpy(FDisplay);
  if (bytes.size() <= FChunk) {
    XChangeProperty(d, requestor, property, type, 8, PropModeReplace, reinterpret_cast<const unsigned char*>(bytes.data()),
                    static_cast<int>(bytes.size()));
    return;
  }
  // A transfer to the same window and property replaces one that was left unfinished.
  FOutgoing.remove_if([&](const TOutgoing& o) { return o.Requestor == requestor && o.Property == property; });
  TOutgoing out;
  out.Requestor = requestor;
  out.Property = property;
  out.Type = type;
  out.Bytes = std::move(bytes);
  out.Foreign = requestor != FHelper && !FOwnWindow(requestor);
  if (out.Foreign) XSelectInput(d, requestor, PropertyChangeMask);
  long size = static_cast<long>(out.Bytes.size());
  XChangeProperty(d, requestor, property, Intern("INCR"), 32, PropModeReplace, reinterpret_cast<unsigned char*>(&size), 1);
  FOutgoing.push_back(std::move(out));
}

// The requestor deleted what we wrote: the next chunk, or the empty one that ends the transfer.
bool TSelectionTransfer::HandleEvent(const void* xevent) {
  const XEvent& e = *static_cast<const XEvent*>(xevent);
  if (e.type != PropertyNotify || e.xproperty.state != PropertyDelete) return false;
  const XPropertyEvent& p = e.xproperty;
  auto it = std::find_if(FOutgoing.begin(), FOutgoing.end(),
                         [&](const TOutgoing& o) { return o.Requestor == p.window && o.Property == p.atom; });
  if (it == FOutgoing.end()) return false;
  Display* d = Dpy(FDisplay);
  std::size_t n = std::min(FChunk, it->Bytes.size() - it->Offset);
  XChangeProperty(d, it->Requestor, it->Property, it->Type, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(it->Bytes.data() + it->Offset), static_cast<int>(n));
  it->Offset += n;
  if (n == 0) {
    if (it->Foreign) XSelectInput(d, it->Requestor, NoEventMask);
    FOutgoing.erase(it);
  }
  XFlush(d);
  return true;
}

}  // namespace wincore
