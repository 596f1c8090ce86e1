/*
 * Carries the header look between dropdown and grid, and turns popup resizes and wheel turns into
 * the column fitting and selection steps that descendants implement.
 */
#include "lib/dropdown/NeoPopupGrid.h"

#include "lib/dropdown/NeoDropDownForm.h"

// The font exists from construction on, so AssignHeaderLook can copy into it without a null check.
TPopupGridHeaderLook::TPopupGridHeaderLook(TColor ALineColor)
    : FLineColor(ALineColor), FHeaderFont(std::make_unique<TFont>()) {}

TPopupGridHeaderLook::~TPopupGridHeaderLook() = default;

void TPopupGridHeaderLook::AssignHeaderLook(const TPopupGridHeaderLook& Source) {
  FLineColor = Source.FLineColor;
  FFixedLineColor = Source.FFixedLineColor;
  FHeaderColor = Source.FHeaderColor;
  FHeaderColorTo = Source.FHeaderColorTo;
  FHeaderHeight = Source.FHeaderHeight;
  FHeaderFont->Assign(Source.FHeaderFont.get());
}

TPopupGridDropDown::TPopupGridDropDown(TComponent* AOwner)
    : TNeoCustomDropDown(AOwner), TPopupGridHeaderLook(static_cast<TColor>(0xC0C0C0)) {}

// The inherited handling runs on every resize; only the column fitting waits while FShowing is
// set.
void TPopupGridDropDown::DropDownFormResize() {
  TNeoCustomDropDown::DropDownFormResize();
  if (!FShowing) FitColumnWidths();
}

// The inherited handler goes first, so SelectNext steps from the state it leaves.
void TPopupGridDropDown::DoDropDownWheelDown() {
  TNeoCustomDropDown::DoDropDownWheelDown();
  SelectNext();
}

void TPopupGridDropDown::DoDropDownWheelUp() {
  TNeoCustomDropDown::DoDropDownWheelUp();
  SelectPrevious();
}
