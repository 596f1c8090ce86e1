// A window with text and shapes on the window system. With --screenshot FILE it shows the window,
// saves what the screen shows as PNG and exits; otherwise it runs until the window is closed.
// --copy TEXT puts TEXT on the clipboard and serves it until another program takes the clipboard;
// --paste waits for text on the clipboard, prints it as UTF-8, then takes the clipboard itself.
#include "platform/rtl/ProgramOptions.h"
#include "platform/win/WinSystem.h"
#include "platform/win/Windows.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Handles one message for the demo window. WM_DESTROY and WM_DESTROYCLIPBOARD both post WM_QUIT,
// which ends whichever loop is running, RunFor's or the one at the end of main.
LRESULT CALLBACK_DemoProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      RECT client;
      GetClientRect(h, &client);
      HBRUSH red = CreateSolidBrush(RGB(220, 30, 30));
      HBRUSH blue = CreateSolidBrush(RGB(30, 60, 220));
      RECT box{20, 20, 120, 100};
      FillRect(dc, &box, red);
      // Each SelectObject hands back the object it displaces. That one is selected again before
      // ours is deleted, because GDI objects must not be deleted while a DC still holds them.
      HGDIOBJ oldBrush = SelectObject(dc, blue);
      Ellipse(dc, 140, 20, 240, 100);
      SelectObject(dc, oldBrush);
      HPEN green = CreatePen(PS_SOLID, 3, RGB(20, 160, 40));
      HGDIOBJ oldPen = SelectObject(dc, green);
      MoveToEx(dc, 260, 20, nullptr);
      LineTo(dc, 360, 100);
      SelectObject(dc, oldPen);
      LOGFONTW lf;
      // A negative height asks for the height of the characters; a positive one would mean the
      // whole line cell.
      lf.lfHeight = -20;
      lf.lfWeight = FW_BOLD;
      const char16_t face[] = u"DejaVu Sans";
      // sizeof counts the terminating zero too: 11 letters and the zero make 12 units, 24 bytes,
      // which fits the 32 units of lfFaceName.
      std::memcpy(lf.lfFaceName, face, sizeof face);
      HFONT font = CreateFontIndirect(&lf);
      HGDIOBJ oldFont = SelectObject(dc, font);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, RGB(0, 0, 0));
      RECT text{20, 120, client.right - 20, 160};
      DrawText(dc, u"Grüße aus dem Fenster", -1, &text, DT_SINGLELINE | DT_LEFT | DT_VCENTER);
      SelectObject(dc, oldFont);
      DeleteObject(font);
      DeleteObject(green);
      DeleteObject(red);
      DeleteObject(blue);
      EndPaint(h, &ps);
      return 0;
    }
    // Arrives when another program empties the clipboard we own, and so ends the wait of --copy
    // early.
    case WM_DESTROYCLIPBOARD:
      PostQuitMessage(0);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProc(h, msg, wParam, lParam);
  }
}

void PutText(HWND owner, const String& text) {
  // One unit more than the text, since CF_UNICODETEXT data must end with a zero.
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(Char));
  std::memcpy(GlobalLock(h), text.c_str(), (text.size() + 1) * sizeof(Char));
  GlobalUnlock(h);
  OpenClipboard(owner);
  // Emptying makes the window that opened the clipboard its owner, so this has to come before the
  // data is set.
  EmptyClipboard();
  // From here on the memory belongs to the clipboard, which is why h is not freed.
  SetClipboardData(CF_UNICODETEXT, h);
  CloseClipboard();
}

// Handles messages until WM_QUIT or until ATimeout milliseconds have passed.
void RunFor(UINT ATimeout) {
  // A timer without a window gets its id from the system, and its WM_TIMER arrives with a null
  // hwnd. Both are compared below, so a timer of some window does not end the wait.
  UINT_PTR timer = SetTimer(nullptr, 0, ATimeout, nullptr);
  MSG m;
  while (GetMessage(&m, nullptr, 0, 0)) {
    if (m.message == WM_TIMER && m.hwnd == nullptr && m.wParam == timer) break;
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  // Timers repeat until killed, and WM_QUIT can end the loop before this one has fired.
  KillTimer(nullptr, timer);
}

}  // namespace

int main(int argc, char** argv) {
  const int refused = CheckProgramOptions(
      argc, argv, "win-demo: a window with text and shapes drawn on the window system alone.",
      {{"--screenshot", "FILE", "shows the window, saves the screen as PNG and exits"},
       {"--copy", "TEXT", "puts TEXT on the clipboard and serves it until another program takes it"},
       {"--paste", nullptr, "waits for text on the clipboard, prints it, then takes the clipboard"}});
  // A negative result means that the program should go on; anything else is its exit code.
  if (refused >= 0) return refused;
  std::string screenshot, copy;
  bool paste = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) screenshot = argv[++i];
    else if (std::strcmp(argv[i], "--copy") == 0 && i + 1 < argc) copy = argv[++i];
    else if (std::strcmp(argv[i], "--paste") == 0) paste = true;
  }
  try {
    InitWindowSystem();
  } catch (const EWindowSystem& e) {
    std::fprintf(stderr, "win-demo: %s\n", UTF8Encode(e.Message).c_str());
    return 1;
  }
  WNDCLASSEX wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = CALLBACK_DemoProc;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // A system colour passed as a brush is its index plus one, so that index 0 differs from a null
  // brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
  wc.lpszClassName = u"ZelkDemo";
  RegisterClassEx(&wc);
  RECT r{0, 0, 400, 180};
  DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  // Grows the 400 by 180 client area by the frame. Left and top may turn negative, so the size
  // below is taken as a difference.
  AdjustWindowRectEx(&r, style, FALSE, 0);
  HWND h = CreateWindowEx(0, u"ZelkDemo", u"Zelk window demo", style, 50, 40, r.right - r.left, r.bottom - r.top,
                          nullptr, nullptr, nullptr, nullptr);
  if (!copy.empty()) {
    PutText(h, UTF8ToString(copy));
    // Serves the text for ten seconds at most, or until WM_DESTROYCLIPBOARD ends the loop.
    RunFor(10000);
    DestroyWindow(h);
    return 0;
  }
  if (paste) {
    // Waits up to 100 times 50 ms, about five seconds, handling messages meanwhile.
    for (int i = 0; i < 100 && !IsClipboardFormatAvailable(CF_UNICODETEXT); ++i) RunFor(50);
    OpenClipboard(h);
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    auto* text = data ? static_cast<const Char*>(GlobalLock(data)) : nullptr;
    // Converted while the memory is locked and the clipboard open, because the handle stays the
    // clipboard's. Afterwards text serves only as a flag for the exit code.
    std::printf("%s\n", text ? UTF8Encode(text).c_str() : "");
    std::fflush(stdout);
    if (data) GlobalUnlock(data);
    CloseClipboard();
    PutText(h, u"taken");
    RunFor(100);
    DestroyWindow(h);
    return text ? 0 : 1;
  }
  ShowWindow(h, SW_SHOW);
  UpdateWindow(h);
  if (!screenshot.empty()) {
    MSG m;
    // Handles what is pending without waiting for more, so that the window is painted before the
    // screen is saved.
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
    bool ok = SaveScreenshot(screenshot);
    DestroyWindow(h);
    if (!ok) {
      std::fprintf(stderr, "win-demo: cannot save the screenshot to %s\n", screenshot.c_str());
      return 1;
    }
    return 0;
  }
  MSG m;
  while (GetMessage(&m, nullptr, 0, 0)) {
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  return 0;
}
