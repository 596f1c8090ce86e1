// GetComboBoxInfo: the combo box window answers CB_GETCOMBOBOXINFO itself.
#include "platform/win/ComboBoxInfo.h"
#include "platform/win/WinUser.h"

BOOL GetComboBoxInfo(HWND hwndCombo, COMBOBOXINFO* pcbi) {
  if (!pcbi || !IsComboBoxInfoSize(pcbi->cbSize)) return FALSE;
  return SendMessage(hwndCombo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(pcbi)) ? TRUE : FALSE;
}
