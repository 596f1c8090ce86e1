#pragma once
// A combo box's parts as the window system reports them (CB_GETCOMBOBOXINFO, GetComboBoxInfo).
#include "platform/win/Messages.h"
#include "platform/win/WinTypes.h"

constexpr UINT CB_GETCOMBOBOXINFO = 0x0164;   // lParam COMBOBOXINFO*; answers TRUE when filled

// cbSize 52 (the record's size on the platform the message was defined for) or
// sizeof(COMBOBOXINFO). hwndItem is the edit field of a combo box that has one (nullptr for a
// drop-down list); the combo boxes of this platform fill hwndCombo, hwndItem and rcItem.
struct COMBOBOXINFO {
  DWORD cbSize = 0;
  RECT rcItem{};
  RECT rcButton{};
  DWORD stateButton = 0;
  HWND hwndCombo = nullptr;
  HWND hwndItem = nullptr;
  HWND hwndList = nullptr;
};
constexpr DWORD COMBOBOXINFO_LEGACY_SIZE = 52;

inline bool IsComboBoxInfoSize(DWORD Size) { return Size == COMBOBOXINFO_LEGACY_SIZE || Size == sizeof(COMBOBOXINFO); }

// FALSE for a record of another size or a window that does not answer the message.
BOOL GetComboBoxInfo(HWND hwndCombo, COMBOBOXINFO* pcbi);
