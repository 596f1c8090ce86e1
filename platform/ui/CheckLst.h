#pragma once
// TCheckListBox: a list box whose items carry a check box each.
#include <vector>

#include "platform/ui/StdCtrls.h"

// Each item has a state (unchecked, checked, or grayed with AllowGrayed). Space toggles the current
// item and a press on an item's box toggles that item; each toggle calls ClickCheck. The box is
// drawn as a frame-control check box scaled to the font's PixelsPerInch; items are owner-drawn at
// a height that fits the box and a line of the font.
class TCheckListBox : public TListBox {
  ZELK_CLASS(TCheckListBox, TListBox)
public:
  explicit TCheckListBox(TComponent* AOwner);

  // Out-of-range indexes read unchecked and are ignored when written.
  bool GetChecked(Integer Index) const { return GetState(Index) == cbChecked; }
  void SetChecked(Integer Index, bool Value) { SetState(Index, Value ? cbChecked : cbUnchecked); }
  TCheckBoxState GetState(Integer Index) const;
  void SetState(Integer Index, TCheckBoxState Value);
  bool GetAllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool Value) { FAllowGrayed = Value; }
  // The side of an item's check box in pixels.
  Integer CheckSize() const;

  TNotifyEvent OnClickCheck;

  void Dispatch(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;

protected:
  // After the user toggled an item: fires OnClickCheck.
  virtual void ClickCheck();
  void DrawItem(Integer Index, TRect Rect, TOwnerDrawState State) override;
  // Unchecked -> checked -> grayed (AllowGrayed) -> unchecked, then ClickCheck.
  void ToggleItem(Integer Index);
  // Whether a client point lies on the check box of its item.
  bool OnCheckBox(TPoint P);

private:
  void StatesChanged(Integer Kind, Integer Index);
  void UpdateItemHeight();

  std::vector<TCheckBoxState> FStates;
  bool FAllowGrayed = false;
};
