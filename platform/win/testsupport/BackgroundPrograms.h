#pragma once
// For tests that work with other programs on a real X server: pumping this program's messages while
// they run, and starting them in the background, each bounded by timeout, with a mark when done.
#include "platform/win/WinUser.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include <unistd.h>

namespace x11test {

inline void PumpFor(int AMs) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(AMs);
  while (std::chrono::steady_clock::now() < until) {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Pumps messages until ADone answers true, for at most ATimeoutMs.
inline bool PumpUntil(const std::function<bool()>& ADone, int ATimeoutMs = 30000) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ATimeoutMs);
  while (!ADone()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    PumpFor(10);
  }
  return true;
}

inline bool FileExists(const std::string& AFile) { return access(AFile.c_str(), F_OK) == 0; }

// Starts a shell command in the background; AEndMark is written when it has ended. Each command is
// bounded by timeout, so nothing outlives the test for long.
inline void StartInBackground(const std::string& ACommand, const std::string& AEndMark) {
  std::remove(AEndMark.c_str());
  std::string cmd = "(timeout 40 " + ACommand + " >/dev/null 2>&1; echo done > '" + AEndMark + "') &";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
}

}  // namespace x11test
