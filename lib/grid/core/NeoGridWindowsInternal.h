#pragma once
// The two small windows the grid makes for itself: the glow frame around the current cell and
// the form of the hover buttons. Only the grid's sources and tests include this header.
#include "lib/grid/core/NeoStringGridTypes.h"

// ---------------------------------------------------------------------------------------------
// TGridFocusWindow: the top-level window that carries the glow frame around the current cell.
// ---------------------------------------------------------------------------------------------
class TGridFocusWindow : public TCustomControl {
  ZELK_CLASS(TGridFocusWindow, TCustomControl)
public:
  // Width 0, Height 0, Color $0000FF.
  explicit TGridFocusWindow(TComponent* AOwner);

protected:
  // A disabled pop-up (WS_POPUP | WS_DISABLED), topmost tool window (WS_EX_TOPMOST | WS_EX_TOOLWINDOW).
  void CreateParams(TCreateParams& Params) override;
};

// ---------------------------------------------------------------------------------------------
// THoverButtonForm: the borderless form of the hover buttons, never activated when shown.
// ---------------------------------------------------------------------------------------------
class THoverButtonForm : public TForm {
  ZELK_CLASS(THoverButtonForm, TForm)
public:
  explicit THoverButtonForm(TComponent* AOwner);

protected:
  void CreateParams(TCreateParams& Params) override;
};
