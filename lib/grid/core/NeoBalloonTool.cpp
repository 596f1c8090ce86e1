/*
 * Makes a balloon tooltip window and attaches one control to it. The window comes first, as
 * AddBalloonTool sends its messages to it.
 */
#include "lib/grid/core/NeoBalloonTool.h"

#include <algorithm>
#include <array>

#include "platform/win/ToolTips.h"

HWND CreateBalloonWindow(HWND Owner) {
  HWND tip = CreateWindowEx(0, TOOLTIPS_CLASSW, nullptr, TTS_ALWAYSTIP | TTS_NOPREFIX | TTS_BALLOON, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Owner, nullptr, nullptr, nullptr);
  if (tip) SetWindowPos(tip, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return tip;
}

void AddBalloonTool(HWND ToolTip, HWND Tool, Integer Icon, const String& Title) {
  TOOLINFOW info;
  // The tool is identified by its window handle, and the tooltip sub-classes that window to see
  // the mouse itself, so no messages need relaying.
  info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  info.hwnd = Tool;
  info.uId = reinterpret_cast<UINT_PTR>(Tool);
  // Without a client rectangle neither the tool nor the title is set.
  if (!::GetClientRect(Tool, &info.rect)) return;
  info.lpszText = LPSTR_TEXTCALLBACKW;
  SendMessage(ToolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
  // The title travels in a zeroed buffer of 256 characters, the last one always the terminator.
  std::array<Char, 256> buffer{};
  // A title of 300 characters keeps its first 255.
  std::copy_n(Title.begin(), std::min<std::size_t>(Title.size(), buffer.size() - 1), buffer.begin());
  if (Icon < 0 || Icon > 3) Icon = 0;
  SendMessage(ToolTip, TTM_SETTITLEW, static_cast<WPARAM>(Icon), reinterpret_cast<LPARAM>(buffer.data()));
}
