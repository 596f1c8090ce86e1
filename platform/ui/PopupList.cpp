// Showing and hiding the popup lists of the class library.
#include "platform/ui/PopupList.h"

#include "platform/ui/PopupPlacementInternal.h"

// Places a popup list on the screen and takes it off again. PopupPlacement gets an anchor of no
// height at R.top, so the list opens downwards from there or, lacking room, ends there. The handle
// must exist before SetWindowPos and SetCapture use it.
void ShowPopupWindow(TWinControl* W, const TRect& R) {
  const Integer w = R.right - R.left, h = R.bottom - R.top;
  const TRect place = PopupPlacement(TRect{R.left, R.top, R.right, R.top}, w, h, false);
  W->SetBounds(place.left, place.top, w, h);
  W->HandleNeeded();
  SetWindowPos(W->GetHandle(), HWND_TOPMOST, place.left, place.top, w, h, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  W->SetVisible(true);
  SetCapture(W->GetHandle());
}

void HidePopupWindow(TWinControl* W) {
  if (W->HandleAllocated()) {
    if (GetCapture() == W->GetHandle()) ReleaseCapture();
    ShowWindow(W->GetHandle(), SW_HIDE);
  }
  W->SetVisible(false);
}
