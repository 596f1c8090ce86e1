// TNeoStringGrid: the balloon tooltip window. One tool covers the grid's client area and asks the
// grid for each balloon's text; the settings give its delays and transparency.
#include "lib/grid/core/NeoBalloonTool.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/win/ToolTips.h"

std::unique_ptr<TBalloonSettings> TNeoStringGrid::TState::MakeBalloonSettings() {
  auto balloon = std::make_unique<TBalloonSettings>();
  balloon->OnEnableChange = [this](TObject* Sender) { Grid->BalloonEnableChanged(Sender); };
  return balloon;
}

void TNeoStringGrid::BalloonEnableChanged(TObject*) {
  if (GetComponentState().Contains(csLoading)) return;
  if (!St().FBalloon->GetEnable()) {
    BalloonDone();
    return;
  }
  // Without a window yet the tooltip comes with it (CreateWnd).
  if (HandleAllocated()) BalloonInit();
}

void TNeoStringGrid::BalloonInit() {
  if (St().FBalloon->FInit) return;
  St().FBalloon->FInit = true;
  BalloonCreateWindow();
  BalloonAddTool(3, u"ToolTipText");
  BalloonInitSettings(St().FHToolTip);
}

void TNeoStringGrid::BalloonDone() {
  if (!St().FBalloon->FInit) return;
  BalloonDestroyWindow();
  St().FBalloon->FInit = false;
}

void TNeoStringGrid::BalloonCreateWindow() { St().FHToolTip = CreateBalloonWindow(HandleAllocated() ? GetHandle() : nullptr); }

void TNeoStringGrid::BalloonDestroyWindow() {
  // Destroying the grid's window has already ended the owned tooltip.
  if (St().FHToolTip && IsWindow(St().FHToolTip)) DestroyWindow(St().FHToolTip);
  St().FHToolTip = nullptr;
}

void TNeoStringGrid::BalloonAddTool(Integer Icon, const String& Title) {
  if (St().FHToolTip && HandleAllocated()) AddBalloonTool(St().FHToolTip, GetHandle(), Icon, Title);
}

void TNeoStringGrid::BalloonInitSettings(HWND HToolTip) {
  if (!HToolTip) return;
  const TBalloonSettings& b = *St().FBalloon;
  if (b.GetInitialDelay() != -1) SendMessage(HToolTip, TTM_SETDELAYTIME, TTDT_INITIAL, b.GetInitialDelay());
  if (b.GetReshowDelay() != -1) SendMessage(HToolTip, TTM_SETDELAYTIME, TTDT_RESHOW, b.GetReshowDelay());
  if (b.GetAutoHideDelay() != -1) SendMessage(HToolTip, TTM_SETDELAYTIME, TTDT_AUTOPOP, b.GetAutoHideDelay());
  if (b.GetTransparency() != 0)
    SetLayeredAlpha(HToolTip, 0, static_cast<Byte>(255 - b.GetTransparency()), TRect{0, 0, 100, 100});
}
