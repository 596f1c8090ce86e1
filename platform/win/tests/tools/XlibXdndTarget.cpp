// A drop target in plain Xlib, as a GTK text view takes a drag of text: one window at a given place
// that accepts whatever action the source proposes, reads the data as UTF8_STRING (or the type
// given) when the drag is dropped, on a move asks the source for DELETE as GTK does, and reports
// the drop finished with that action. Nothing of ours is linked in: it speaks XDND version 5 as
// another program does.
//   xlib-xdnd-target X Y LOG [TYPE] [unread]
// LOG gets "ready" once the window is mapped, then "action NAME" (the action taken), "type NAME"
// (the type read), "bytes HEX" (what arrived, in hex) and "finished"; the program then ends, or
// after 30 seconds. unread: the drop is reported taken without the data having been read.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

Display* gDisplay = nullptr;
Window gWindow = 0;

Atom Intern(const char* Name) { return XInternAtom(gDisplay, Name, False); }

std::string Hex(const std::string& Bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : Bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

void SendTo(Window To, const char* Type, long L1, long L2, long L3, long L4) {
  XEvent e;
  std::memset(&e, 0, sizeof e);
  e.xclient.type = ClientMessage;
  e.xclient.display = gDisplay;
  e.xclient.window = To;
  e.xclient.message_type = Intern(Type);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(gWindow);
  e.xclient.data.l[1] = L1;
  e.xclient.data.l[2] = L2;
  e.xclient.data.l[3] = L3;
  e.xclient.data.l[4] = L4;
  XSendEvent(gDisplay, To, False, NoEventMask, &e);
  XFlush(gDisplay);
}

// Waits for the next event of Type on our window (SelectionNotify, PropertyNotify) for up to ten
// seconds; false when none came.
bool NextEvent(int Type, XEvent& Event) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < until) {
    while (XPending(gDisplay)) {
      XNextEvent(gDisplay, &Event);
      if (Event.type == Type && Event.xany.window == gWindow) return true;
    }
    pollfd fd{ConnectionNumber(gDisplay), POLLIN, 0};
    poll(&fd, 1, 20);
  }
  return false;
}

// Reads and deletes a property of our window; Type gets its type.
std::string TakeProperty(Atom Property, Atom& Type) {
  std::string bytes;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(gDisplay, gWindow, Property, 0, 0x1000000, True, AnyPropertyType, &Type, &format, &count,
                         &after, &data) == Success &&
      data) {
    bytes.assign(reinterpret_cast<const char*>(data), count * static_cast<unsigned long>(format / 8));
    XFree(data);
  }
  return bytes;
}

// XdndSelection converted to Target onto our window, read incrementally where the source sends
// INCR; false where the source refused.
bool Convert(Atom Target, Time When, std::string& Bytes) {
  const Atom property = Intern("XLIB_TARGET_DATA");
  XConvertSelection(gDisplay, Intern("XdndSelection"), Target, property, gWindow, When);
  XFlush(gDisplay);
  XEvent e;
  if (!NextEvent(SelectionNotify, e) || e.xselection.property == 0) return false;
  Atom type = 0;
  Bytes = TakeProperty(property, type);
  if (type != Intern("INCR")) return true;
  Bytes.clear();
  for (;;) {
    if (!NextEvent(PropertyNotify, e)) return false;
    if (e.xproperty.atom != property || e.xproperty.state != PropertyNewValue) continue;
    const std::string chunk = TakeProperty(property, type);
    if (chunk.empty()) return true;
    Bytes += chunk;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: xlib-xdnd-target X Y LOG [TYPE] [unread]\n");
    return 2;
  }
  const std::string type = argc > 4 && std::strcmp(argv[4], "unread") != 0 ? argv[4] : "UTF8_STRING";
  const bool unread = std::strcmp(argv[argc - 1], "unread") == 0;
  std::ofstream log(argv[3]);
  gDisplay = XOpenDisplay(nullptr);
  if (!gDisplay) return 1;
  XSetWindowAttributes attributes;
  attributes.override_redirect = True;
  attributes.background_pixel = WhitePixel(gDisplay, DefaultScreen(gDisplay));
  attributes.event_mask = StructureNotifyMask | PropertyChangeMask;
  gWindow = XCreateWindow(gDisplay, DefaultRootWindow(gDisplay), std::atoi(argv[1]), std::atoi(argv[2]), 200, 150, 0,
                          CopyFromParent, InputOutput, CopyFromParent,
                          CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
  const long version = 5;
  XChangeProperty(gDisplay, gWindow, Intern("XdndAware"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&version), 1);
  XMapRaised(gDisplay, gWindow);
  XFlush(gDisplay);

  Window source = 0;
  Atom action = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  bool done = false;
  while (!done && std::chrono::steady_clock::now() < until) {
    if (!XPending(gDisplay)) {
      pollfd fd{ConnectionNumber(gDisplay), POLLIN, 0};
      poll(&fd, 1, 50);
      continue;
    }
    XEvent e;
    XNextEvent(gDisplay, &e);
    if (e.type == MapNotify && e.xmap.window == gWindow) log << "ready" << std::endl;
    if (e.type != ClientMessage || e.xclient.window != gWindow) continue;
    const Atom message = e.xclient.message_type;
    if (message == Intern("XdndEnter")) {
      source = static_cast<Window>(e.xclient.data.l[0]);
    } else if (message == Intern("XdndPosition") && static_cast<Window>(e.xclient.data.l[0]) == source) {
      // The proposed action taken, positions wanted everywhere.
      action = static_cast<Atom>(e.xclient.data.l[4]);
      SendTo(source, "XdndStatus", 1 | 2, 0, 0, static_cast<long>(action));
    } else if (message == Intern("XdndDrop") && static_cast<Window>(e.xclient.data.l[0]) == source) {
      const Time when = static_cast<Time>(e.xclient.data.l[2]);
      char* name = XGetAtomName(gDisplay, action);
      log << "action " << (name ? name : "none") << std::endl;
      if (name) XFree(name);
      bool taken = true;
      if (!unread) {
        std::string bytes;
        taken = Convert(Intern(type.c_str()), when, bytes);
        log << "type " << type << "\n" << "bytes " << Hex(bytes) << std::endl;
        // A move asks the source to delete what it gave, as GTK does; the answer changes nothing.
        std::string ignored;
        if (taken && action == Intern("XdndActionMove")) Convert(Intern("DELETE"), when, ignored);
      }
      SendTo(source, "XdndFinished", taken ? 1 : 0, taken ? static_cast<long>(action) : 0, 0, 0);
      log << "finished" << std::endl;
      done = true;
    }
  }
  XDestroyWindow(gDisplay, gWindow);
  XCloseDisplay(gDisplay);
  return 0;
}
