#pragma once
// TPopupList: a list control shown as a captionless top-most popup (an override-redirect window on
// X11) that leaves the activation and the focus with the form, like a combo box's dropped list.
#include "platform/ui/StdCtrls.h"

// Shows W at the screen rectangle R moved onto the work area of its monitor, top-most, without
// activating it, and gives it the mouse capture.
void ShowPopupWindow(TWinControl* W, const TRect& R);
// Hides W and releases the capture when W holds it.
void HidePopupWindow(TWinControl* W);

// TBase is a list box class. While the list is up it holds the mouse: a press in KeepOpenRect
// (client coordinates) is the list's own, a press anywhere else calls Cancel, as does the window
// system's cancel mode (a modal window, a disabled owner). The owner relays the keys it receives
// while the list is up (OwnerKey), as the list never has the focus.
template <class TBase>
class TPopupList : public TBase {
public:
  explicit TPopupList(TComponent* AOwner) : TBase(AOwner) {
    this->FVisible = false;
    this->FTabStop = false;
  }

  void Popup(const TRect& ScreenRect) {
    FDropped = true;
    ShowPopupWindow(this, ScreenRect);
  }
  void CloseUp() {
    if (!FDropped) return;
    FDropped = false;
    HidePopupWindow(this);
  }
  bool Dropped() const { return FDropped; }
  // A key the owner received while the list is up.
  void OwnerKey(UINT Key) { ListKey(Key); }

protected:
  void CreateParams(TCreateParams& Params) override {
    TBase::CreateParams(Params);
    Params.Style = WS_POPUP | WS_BORDER | WS_CLIPSIBLINGS;
    Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    Params.WndParent = nullptr;
  }
  // The list's own key handling (arrows, Space ...) unless a descendant takes the key.
  virtual void ListKey(UINT Key) { this->Perform(WM_KEYDOWN, Key, 0); }
  // A release of the left button inside the client area.
  virtual void ListRelease(TPoint P) { (void)P; }
  // A press outside KeepOpenRect, or cancel mode: closes the list.
  virtual void Cancel() { CloseUp(); }
  virtual TRect KeepOpenRect() { return this->GetClientRect(); }

  void DefaultHandler(TMessage& Message) override {
    switch (Message.Msg) {
      case WM_MOUSEACTIVATE: Message.Result = MA_NOACTIVATE; return;
      case WM_CAPTURECHANGED: return;
      case WM_CANCELMODE:
        if (FDropped) Cancel();
        return;
      case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: {
        const TPoint p = MessagePos(Message);
        const TRect keep = KeepOpenRect(), client = this->GetClientRect();
        if (!PtInRect(&keep, p)) {
          Cancel();
          return;
        }
        if (PtInRect(&client, p)) TBase::DefaultHandler(Message);
        return;
      }
      case WM_LBUTTONUP: {
        TBase::DefaultHandler(Message);
        // The list box lets the mouse go after a press of its own; the popup keeps it.
        if (FDropped && this->HandleAllocated() && GetCapture() != this->GetHandle()) SetCapture(this->GetHandle());
        const TPoint p = MessagePos(Message);
        const TRect client = this->GetClientRect();
        if (FDropped && PtInRect(&client, p)) ListRelease(p);
        return;
      }
      default: break;
    }
    TBase::DefaultHandler(Message);
  }

private:
  bool FDropped = false;
};
