// The other program of the drag and drop tests: one window at a given place that either takes
// drops (target) or starts a drag when pressed (source), on whatever back end ZELK_BACKEND picks.
// It writes "ready" to its log when its window shows, then, after one drop or 30 seconds, every
// call its drop objects took and what arrived, one line each, and exits.
//   xdnd-peer target X Y LOG [cover]  (cover: a pop-up without a drop target lies over the window's
//                                      middle, 100 x 80, shaped to its bottom right 20 x 20 pixels)
//   xdnd-peer target X Y LOG throw    (the drop throws once it has read the data; the log gets
//                                      "exception" and what it said)
//   xdnd-peer source X Y LOG [big]    (big: the private format carries 10 MB)
//   xdnd-peer source X Y LOG file PATH (the drag carries the one file PATH, as from a file manager)
#include "platform/win/Ole2.h"
#include "platform/win/WinSystem.h"
#include "platform/win/Windows.h"
#include "platform/win/testsupport/OleTestObjects.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

bool gDone = false;
bool gBig = false;
bool gCover = false;
String gFile;   // the file a source drags, in place of its text and cells
HRESULT gResult = E_FAIL;
DWORD gEffect = 0;

// A target whose drop fails with an exception after it took the data.
class TThrowingTarget : public oletest::TRecordingTarget {
public:
  HRESULT Drop(IDataObject* Data, DWORD Keys, POINTL Pt, DWORD* Effect) override {
    TRecordingTarget::Drop(Data, Keys, Pt, Effect);
    throw std::runtime_error("the drop failed");
  }
};

LRESULT PeerProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_LBUTTONDOWN) {
    auto* data = new oletest::TBytesData();
    if (!gFile.empty()) {
      data->Add(CF_HDROP, oletest::FileList({gFile}));
    } else {
      data->AddText(u"peer text \u00E9");
      data->Add(static_cast<CLIPFORMAT>(RegisterClipboardFormat(u"Zelk Test Cells")), oletest::Pattern(gBig ? 10u << 20 : 300));
    }
    auto* source = new oletest::TButtonSource();
    gResult = DoDragDrop(data, source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &gEffect);
    data->Release();
    source->Release();
    gDone = true;
    return 0;
  }
  return DefWindowProc(h, msg, w, l);
}

std::string Utf8Of(const std::string& utf16z) {
  String s(reinterpret_cast<const Char*>(utf16z.data()), utf16z.size() / sizeof(Char));
  return UTF8Encode(s.substr(0, s.find(Char(0))));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: xdnd-peer target|source X Y LOG [big | cover | file PATH]\n");
    return 2;
  }
  bool source = std::strcmp(argv[1], "source") == 0;
  gBig = argc > 5 && std::strcmp(argv[5], "big") == 0;
  gCover = argc > 5 && std::strcmp(argv[5], "cover") == 0;
  if (argc > 6 && std::strcmp(argv[5], "file") == 0) gFile = UTF8ToString(argv[6]);
  std::ofstream log(argv[4]);
  InitWindowSystem();
  OleInitialize(nullptr);
  WNDCLASSEX wc;
  wc.lpfnWndProc = PeerProc;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
  wc.lpszClassName = u"XdndPeer";
  RegisterClassEx(&wc);
  HWND h = CreateWindowEx(0, u"XdndPeer", u"peer", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, std::atoi(argv[2]),
                          std::atoi(argv[3]), 200, 150, nullptr, nullptr, nullptr, nullptr);
  HWND cover = nullptr;
  if (gCover) {
    cover = CreateWindowEx(WS_EX_TOPMOST, u"XdndPeer", u"", WS_POPUP, std::atoi(argv[2]) + 60, std::atoi(argv[3]) + 30, 100,
                           80, h, nullptr, nullptr, nullptr);
    SetWindowRgn(cover, CreateRectRgn(80, 60, 100, 80), TRUE);
    ShowWindow(cover, SW_SHOWNOACTIVATE);
  }
  UINT cells = RegisterClipboardFormat(u"Zelk Test Cells");
  oletest::TRecordingTarget* target = nullptr;
  if (!source) {
    target = argc > 5 && std::strcmp(argv[5], "throw") == 0 ? new TThrowingTarget() : new oletest::TRecordingTarget();
    target->Wanted = {CF_UNICODETEXT, static_cast<CLIPFORMAT>(cells)};
    RegisterDragDrop(h, target);
  }
  log << "ready" << std::endl;
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  std::string failure;
  while (!gDone && std::chrono::steady_clock::now() < until) {
    MSG m;
    try {
      while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
      }
    } catch (const std::exception& e) {
      failure = e.what();
    }
    if (target && !oletest::Calls().empty() && oletest::Calls().back().rfind("Drop", 0) == 0) gDone = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  for (const std::string& c : oletest::Calls())
    if (c.rfind("Feedback", 0) != 0) log << c << "\n";
  if (!failure.empty()) log << "exception " << failure << "\n";
  if (source) log << "result " << (gResult == DRAGDROP_S_DROP ? "drop" : "cancel") << " " << gEffect << "\n";
  if (target) {
    log << "text " << Utf8Of(target->Dropped[CF_UNICODETEXT]) << "\n";
    const std::string& got = target->Dropped[cells];
    log << "cells " << got.size() << " " << (got == oletest::Pattern(got.size()) ? "intact" : "damaged") << "\n";
    RevokeDragDrop(h);
    target->Release();
  }
  if (cover) DestroyWindow(cover);
  DestroyWindow(h);
  OleUninitialize();
  return 0;
}
