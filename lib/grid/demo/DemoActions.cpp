/*
 * Plays text actions such as "click:2:5" as mouse and keyboard input on a grid or as page
 * commands, and writes a grid's cells as escaped text. Run splits an action at its colons, offers
 * it to the page's verbs, then tries its own; the input helpers turn grid points into screen
 * points, send the input and call Pump to have it handled. RunAll feeds the list, and a modal
 * dialog opened by one action takes the following ones. The list of open dialogs and the Holding
 * flag decide what Pump may handle. A malformed action ends the process with exit code 1.
 */
#include "lib/grid/demo/DemoActions.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "lib/grid/demo/DemoPage.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/win/Headless.h"

// Empty parts are kept: "a::b" gives "a", "" and "b", and an empty text gives one empty part. The
// result thus has at least one element, which lets Run read a[0] and Key read parts.back()
// unchecked.
std::vector<std::string> SplitText(const std::string& Text, char Sep) {
  std::vector<std::string> parts;
  for (std::size_t from = 0;;) {
    std::size_t at = Text.find(Sep, from);
    parts.push_back(Text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return parts;
    from = at + 1;
  }
}

namespace {

// A cell's text on one line of the dump: TAB, CR, LF and backslash escaped.
std::string DumpText(const String& Text) {
  String out;
  for (Char c : Text) {
    switch (c) {
      case u'\t': out += u"\\t"; break;
      case u'\r': out += u"\\r"; break;
      case u'\n': out += u"\\n"; break;
      // Escaped as well, so that a cell holding a backslash and a "t" reads differently from one
      // holding a TAB.
      case u'\\': out += u"\\\\"; break;
      default: out += c;
    }
  }
  return UTF8Encode(out);
}

}  // namespace

// Columns are counted as displayed and mapped to real ones before merges or texts are looked up.
// With the TABs inside cells escaped, a row of n columns has exactly n - 1 TABs. Out is flushed
// but stays open for the caller to close.
void DumpCells(TNeoStringGrid* G, std::FILE* Out) {
  for (Integer r = 0; r < G->GetRowCount(); ++r) {
    std::string line;
    for (Integer c = 0; c < G->GetColCount(); ++c) {
      // A merged cell shows its base cell's text over every cell it covers.
      const Integer real = G->DisplToRealCol(c);
      const TPoint base = G->IsMergedNonBaseCell(real, r) ? G->BaseCell(real, r) : TPoint{-1, -1};
      line += (c ? "\t" : "") + DumpText(base.x >= 0 ? G->GetCellEx(base.x, base.y) : G->GetCellEx(real, r));
    }
    line += '\n';
    // Written by its length: a NUL a cell holds is printed, not taken for the line's end.
    std::fwrite(line.data(), 1, line.size(), Out);
  }
  std::fflush(Out);
}

// Does not return, and callers such as KeyCode and Number rely on that. std::exit does not unwind
// the stack, so scope guards in the callers do not run.
void BadAction(const std::string& Action) {
  std::fprintf(stderr, "neogrid_demo: unknown or malformed action %s\n", Action.c_str());
  std::exit(1);
}

namespace {

// Names are matched in lower case as listed. A single letter or digit works through its upper-case
// character, which is its virtual key code on Windows: "c" becomes 'C'.
UINT KeyCode(const std::string& Name, const std::string& Action) {
  static const std::pair<const char*, UINT> keys[] = {
      {"pagedown", VK_NEXT}, {"pageup", VK_PRIOR}, {"home", VK_HOME},     {"end", VK_END},
      {"up", VK_UP},         {"down", VK_DOWN},    {"left", VK_LEFT},     {"right", VK_RIGHT},
      {"tab", VK_TAB},       {"enter", VK_RETURN}, {"escape", VK_ESCAPE}, {"space", VK_SPACE},
      {"f2", VK_F2},         {"f4", VK_F4},        {"delete", VK_DELETE}, {"backspace", VK_BACK},
      {"apps", VK_APPS}};
  for (auto [name, vk] : keys)
    if (Name == name) return vk;
  if (Name.size() == 1 && std::isalnum(static_cast<unsigned char>(Name[0])))
    return static_cast<UINT>(std::toupper(static_cast<unsigned char>(Name[0])));
  BadAction(Action);
}

}  // namespace

namespace {

TDemoPageForm* PageOf(TNeoStringGrid* G, const std::string& Action);

// The modal dialogs that actions are played in, the innermost last.
std::vector<TCustomForm*>& PlayedDialogs() {
  static std::vector<TCustomForm*> dialogs;
  return dialogs;
}

// The innermost dialog was answered (or closed otherwise): its modal loop ends it.
bool DialogAnswered() {
  const std::vector<TCustomForm*>& dialogs = PlayedDialogs();
  return !dialogs.empty() &&
         (dialogs.back()->GetModalResult() != mrNone || !dialogs.back()->GetVisible());
}

}  // namespace

// While Holding is set nothing is handled and the input piles up in the queue. Inside a dialog,
// messages go one at a time with a check before each, so that once the dialog is answered the rest
// waits until its modal loop has ended. The peek leaves the message in place and keeps
// HandleMessage from being called on an empty queue.
void TActionRunner::Pump() {
  if (Holding) return;
  if (PlayedDialogs().empty()) {
    Application->ProcessMessages();
    return;
  }
  TMsg msg;
  while (!DialogAnswered() && PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
    Application->HandleMessage();
}

void TActionRunner::RunAll(const std::vector<std::string>& Actions) {
  std::size_t next = 0;
  // The observer and the loop below share one index, raised before each Run starts. If the first
  // of three actions opens a dialog, the second is played inside it, and the loop goes on with the
  // third after the dialog closes. Nested dialogs work alike, each popping its own entry.
  SetDialogObserver([&](TCustomForm* Dialog) {
    PlayedDialogs().push_back(Dialog);
    const auto done = ScopeExit([] { PlayedDialogs().pop_back(); });
    while (next < Actions.size() && !DialogAnswered()) Run(Actions[next++]);
    if (DialogAnswered()) return;
    // Nobody is left to answer it: the run would wait for ever.
    std::fprintf(stderr, "neogrid_demo: the actions end with the dialog \"%s\" open\n",
                 UTF8Encode(Dialog->GetCaption()).c_str());
    std::exit(1);
  });
  // The observer refers to locals of this call, so it must be gone before they are.
  const auto stop = ScopeExit([] { SetDialogObserver(nullptr); });
  while (next < Actions.size()) Run(Actions[next++]);
}

// The whole text must be a decimal number: "12x" fails because parsing stops at the x, and an
// empty text needs its own test because strtol leaves nothing behind it. The limit of a billion
// either way fits 32 bits.
Integer TActionRunner::Number(const std::string& Text, const std::string& Action) const {
  char* end = nullptr;
  long v = std::strtol(Text.c_str(), &end, 10);
  if (Text.empty() || *end || v < -1000000000L || v > 1000000000L) BadAction(Action);
  return static_cast<Integer>(v);
}

void TActionRunner::Run(const std::string& Action) {
  std::vector<std::string> a = SplitText(Action, ':');
  const std::string& verb = a[0];
  auto arg = [&](std::size_t I) {
    // BadAction ends the process; the 0 only gives both branches a type.
    return I < a.size() ? Number(a[I], Action) : (BadAction(Action), 0);
  };
  // Counts the arguments without the verb, so need(2) wants three parts.
  auto need = [&](std::size_t N) {
    if (a.size() != N + 1) BadAction(Action);
  };
  // The page comes first, so its verb would replace a built-in one of the same name; false passes
  // the action on. A page's verb may call Run again, as "resize" does with "header-drag:2:40".
  if (Verbs && Verbs(*this, a, Action)) {
    // The page's own verb.
  } else if (verb == "wheel" || verb == "ctrl-wheel") {
    need(1);
    WithModifier(verb == "ctrl-wheel" ? VK_CONTROL : 0, [&] { Wheel(arg(1)); });
  } else if (verb == "type") {
    // The text after "type:", colons and all.
    Headless::TypeText(UTF8ToString(Action.substr(5)));
  } else if (verb == "key") {
    need(1);
    Key(a[1], Action);
  } else if (verb == "click" || verb == "shift-click" || verb == "ctrl-click" ||
             verb == "right-click") {
    need(2);
    UINT modifier = verb == "shift-click" ? VK_SHIFT : verb == "ctrl-click" ? VK_CONTROL : 0;
    TRect r = G->CellRect(arg(1), arg(2));
    // An empty rectangle has no middle to click, so the run stops instead of hitting another spot.
    if (r.right <= r.left) BadAction(Action + " (cell out of view)");
    WithModifier(modifier, [&] {
      Click(verb == "right-click" ? 3 : 1, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    });
  } else if (verb == "hover") {
    need(2);
    TRect r = G->CellRect(arg(1), arg(2));
    if (r.right <= r.left) BadAction(Action + " (cell out of view)");
    Rest(TPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  } else if (verb == "click-at") {
    need(2);
    Click(1, arg(1), arg(2));
  } else if (verb == "drag") {
    need(4);
    Drag(TPoint{arg(1), arg(2)}, TPoint{arg(3), arg(4)});
  } else if (verb == "header-drag") {
    need(2);
    TRect r = G->CellRect(arg(1), 0);
    if (r.right <= r.left) BadAction(Action + " (column out of view)");
    // Grabs the column's right border one pixel inside: with the edge at 220 and an argument of
    // 40, the drag goes from 219 to 259.
    Drag(TPoint{r.right - 1, r.bottom / 2}, TPoint{r.right - 1 + arg(2), r.bottom / 2});
  } else if (verb == "middle-drag") {
    need(5);
    MiddleDrag(TPoint{arg(1), arg(2)}, TPoint{arg(3), arg(4)}, arg(5));
  } else if (verb == "pagedown") {
    Key("pagedown", Action);
  } else if (verb == "filter-button") {
    need(1);
    const TRect r = G->CellRect(arg(1), G->GetFilterDropDownRow());
    if (r.right <= r.left) BadAction(Action + " (column out of view)");
    Click(1, r.right - 8, r.top + 8);
  } else if (verb == "checklist") {
    need(0);
    G->SetFilterDropDownCheck(true);
  } else if (verb == "menu") {
    Menu(Action);
  } else if (verb == "button") {
    Button(Action);
  } else if (verb == "queued") {
    if (Holding || a.size() < 2) BadAction(Action);
    // Turns each Pump of the inner action into a no-op, so "queued:key:down" leaves its key press
    // to be handled with the next action's messages. Queued actions cannot be nested, since the
    // test above refuses a second one.
    Holding = true;
    const auto release = ScopeExit([] { Holding = false; });
    Run(Action.substr(7));
    return;   // its input stays in the queue
  } else if (verb == "close") {
    need(0);
    // Posted rather than sent, so the close is handled from the queue, by the Pump at the end.
    PostMessage(PageOf(G, Action)->GetHandle(), WM_CLOSE, 0, 0);
  } else if (verb == "cells") {
    // The file is the rest, colons and all.
    const std::string file = Action.substr(std::min(Action.size(), std::size_t{6}));
    // A bare "cells" yields an empty name and is refused like an unwritable file. Binary mode
    // keeps line ends as a single LF.
    std::FILE* out = file.empty() ? nullptr : std::fopen(file.c_str(), "wb");
    if (!out) BadAction(Action + " (the file cannot be written)");
    DumpCells(G, out);
    std::fclose(out);
  } else {
    BadAction(Action);
  }
  Pump();
}

// The key stays down while Body runs its own pumps, so the input is handled with the modifier
// held. A Vk of 0 means no modifier.
template <class F> void TActionRunner::WithModifier(UINT Vk, F Body) {
  if (Vk) Headless::KeyDown(Vk);
  Body();
  if (Vk) Headless::KeyUp(Vk);
  Pump();
}

// Each notch is sent and handled separately over the middle of the grid; -3 gives three notches of
// -1.
void TActionRunner::Wheel(Integer Notches) {
  TPoint p = Screen(TPoint{G->GetClientWidth() / 2, G->GetClientHeight() / 2});
  for (Integer i = 0; i < std::abs(Notches); ++i) {
    Headless::Wheel(p.x, p.y, Notches < 0 ? -1 : 1);
    Pump();
  }
}

// The last part is the key and those before it are modifiers: "ctrl+shift+end" presses Ctrl, Shift
// and End, then releases Shift before Ctrl. All names are checked before any key goes down.
void TActionRunner::Key(const std::string& Spec, const std::string& Action) {
  std::vector<std::string> parts = SplitText(Spec, '+');
  std::vector<UINT> modifiers;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    if (parts[i] == "ctrl")
      modifiers.push_back(VK_CONTROL);
    else if (parts[i] == "shift")
      modifiers.push_back(VK_SHIFT);
    else if (parts[i] == "alt")
      modifiers.push_back(VK_MENU);
    else
      BadAction(Action);
  }
  UINT vk = KeyCode(parts.back(), Action);
  for (UINT m : modifiers) Headless::KeyDown(m);
  Headless::KeyPress(vk);
  for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) Headless::KeyUp(*it);
  Pump();
}

void TActionRunner::ClickControl(TControl* Control) {
  TPoint p = Control->ClientToScreen(TPoint{Control->GetWidth() / 2, Control->GetHeight() / 2});
  ClickScreen(p.x, p.y);
}

// Takes screen coordinates, unlike Click, which takes points in the grid.
void TActionRunner::ClickScreen(Integer X, Integer Y) {
  Headless::Click(X, Y, 1);
  Pump();
}

void TActionRunner::Click(int Button, Integer X, Integer Y) {
  TPoint p = Screen(TPoint{X, Y});
  Headless::Click(p.x, p.y, Button);
  Pump();
}

// Both ends are turned into screen points first, so a grid that scrolls or resizes during the drag
// does not shift the target. The stop halfway gives the grid two separate moves with the button
// down.
void TActionRunner::Drag(TPoint From, TPoint To) {
  TPoint a = Screen(From), b = Screen(To);
  Headless::MouseMove(a.x, a.y);
  Headless::ButtonDown(1, a.x, a.y);
  Pump();
  Headless::MouseMove((a.x + b.x) / 2, (a.y + b.y) / 2);
  Pump();
  Headless::MouseMove(b.x, b.y);
  Pump();
  Headless::ButtonUp(1, b.x, b.y);
  Pump();
}

// Hints and balloons wait for the pointer to rest: the clock is moved on (headless) or waited for
// (a real display) in steps, the messages handled after each.
void TActionRunner::Rest(TPoint At) {
  const TPoint p = Screen(At);
  Headless::MouseMove(p.x, p.y);
  Pump();
  // Forty steps move the headless clock on by 2,000 ms and sleep at least 200 ms of real time.
  for (int i = 0; i < 40; ++i) {
    Headless::AdvanceClock(50);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Pump();
  }
}

// The pan steps come from the grid's 10 ms timer: the clock is moved on (headless) or waited for
// (a real display).
void TActionRunner::MiddleDrag(TPoint From, TPoint To, Integer Steps) {
  // The middle button is clicked at each end, not held down between them.
  Click(2, From.x, From.y);
  TPoint b = Screen(To);
  Headless::MouseMove(b.x, b.y);
  Pump();
  for (Integer i = 0; i < Steps; ++i) {
    Headless::AdvanceClock(10);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Pump();
  }
  Click(2, To.x, To.y);
}

namespace {

// The page whose commands act on G: the one that owns it (a popup's grid too), else its form.
TDemoPageForm* PageOf(TNeoStringGrid* G, const std::string& Action) {
  // The nearest page up the chain of owners wins.
  for (TComponent* c = G; c; c = c->GetOwner())
    if (auto* page = dynamic_cast<TDemoPageForm*>(c)) return page;
  auto* page = dynamic_cast<TDemoPageForm*>(GetParentForm(G));
  if (!page) BadAction(Action + " (the page has no commands)");
  return page;
}

}  // namespace

// menu:NAME or menu:NAME:ARGUMENT (the argument is the rest, colons and all).
void TActionRunner::Menu(const std::string& Action) {
  // Cuts off "menu:"; "menu:Find:a:b" then gives the name "Find" and the argument "a:b".
  const std::string rest = Action.substr(5);
  const std::size_t colon = rest.find(':');
  const String name = UTF8ToString(rest.substr(0, colon));
  const String argument =
      colon == std::string::npos ? String() : UTF8ToString(rest.substr(colon + 1));
  TDemoPageForm* page = PageOf(G, Action);
  // A command that failed has said why: the run ends as failed.
  if (page->RunCommand(name, argument, false)) return;
  // Without an error text nothing has been reported yet, so the action itself is named as bad.
  if (page->GetCommandError().empty()) BadAction(Action);
  std::exit(1);
}

// Finds the button by its exact caption and clicks it with the mouse, so the press takes the same
// path as a user's. The first match wins.
void TActionRunner::Button(const std::string& Action) {
  const String name = UTF8ToString(Action.substr(7));
  TDemoPageForm* page = PageOf(G, Action);
  for (Integer i = 0; i < page->ButtonBar->GetControlCount(); ++i) {
    TControl* c = page->ButtonBar->GetControls(i);
    if (auto* b = dynamic_cast<TButton*>(c); b && b->GetCaption() == name) return ClickControl(b);
  }
  BadAction(Action + " (no such button)");
}
