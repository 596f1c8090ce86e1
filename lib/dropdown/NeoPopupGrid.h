#pragma once
// What the two column dropdowns (the multi-column list, whose popup holds a string grid, and the
// grid dropdown, whose popup holds the library's grid) share about their popup grid:
// - TPopupGridHeaderLook: the lines and the header look that the dropdown publishes and hands its
//   grid when the grid is filled;
// - TPopupGrid: the grid's side: that look, and the wheel, which moves the grid's row without the
//   user choosing it;
// - TPopupGridDropDown: the dropdown's side: that look, the columns fitted to the popup's width
//   whenever the user sizes the popup, and the wheel over the closed edit stepping the selection.
#include <algorithm>
#include <memory>
#include <vector>

#include "lib/dropdown/NeoColumnDropDowns.h"
#include "lib/dropdown/NeoDropDown.h"
#include "lib/dropdown/NeoDropDownForm.h"
#include "platform/ui/Graphics.h"

class TPopupGridHeaderLook {
public:
  TColor GetLineColor() const { return FLineColor; }
  void SetLineColor(TColor Value) { FLineColor = Value; }
  TColor GetFixedLineColor() const { return FFixedLineColor; }
  void SetFixedLineColor(TColor Value) { FFixedLineColor = Value; }
  TColor GetHeaderColor() const { return FHeaderColor; }
  void SetHeaderColor(TColor Value) { FHeaderColor = Value; }
  TColor GetHeaderColorTo() const { return FHeaderColorTo; }
  void SetHeaderColorTo(TColor Value) { FHeaderColorTo = Value; }
  Integer GetHeaderHeight() const { return FHeaderHeight; }
  void SetHeaderHeight(Integer Value) { FHeaderHeight = Value; }
  TFont* GetHeaderFont() const { return FHeaderFont.get(); }
  void SetHeaderFont(TFont* Value) { FHeaderFont->Assign(Value); }
  // Source's look taken over, its header font copied.
  void AssignHeaderLook(const TPopupGridHeaderLook& Source);

protected:
  // ALineColor: the colour of the grid lines at first.
  explicit TPopupGridHeaderLook(TColor ALineColor);
  ~TPopupGridHeaderLook();

  TColor FHeaderColor = static_cast<TColor>(0xFFFFFF);
  TColor FHeaderColorTo = static_cast<TColor>(0x808080);
  TColor FLineColor;
  TColor FFixedLineColor = 0;
  Integer FHeaderHeight = 25;
  std::unique_ptr<TFont> FHeaderFont;
};

// The popup grid over its grid class TGrid (lines 0x808080 at first).
template <class TGrid>
class TPopupGrid : public TGrid, public TPopupGridHeaderLook {
public:
  explicit TPopupGrid(TComponent* AOwner) : TGrid(AOwner), TPopupGridHeaderLook(static_cast<TColor>(0x808080)) {}
  // Set by a key or a mouse press in the grid, cleared by a wheel turn: whether the current row
  // was chosen by the user.
  bool GetConfirmSelection() const { return FConfirmSelection; }
  void SetConfirmSelection(bool Value) { FConfirmSelection = Value; }
  // A wheel turn is running.
  bool GetMouseWheelSelection() const { return FMouseWheelSelection; }
  // A wheel turn moved the row (cleared where the grid's user chooses a row).
  bool GetWheelRow() const { return FWheelRow; }

protected:
  bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override {
    return AsWheelTurn([&] { return TGrid::DoMouseWheelDown(Shift, MousePos); });
  }
  bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override {
    return AsWheelTurn([&] { return TGrid::DoMouseWheelUp(Shift, MousePos); });
  }
  // Runs Turn as a wheel turn: the row it moves to is not confirmed, MouseWheelSelection is set
  // while it runs, and WheelRow once it has moved the row.
  template <class F>
  auto AsWheelTurn(F Turn) {
    FConfirmSelection = false;
    FMouseWheelSelection = true;
    struct TTurnEnd {
      TPopupGrid* Grid;
      Integer Row;
      ~TTurnEnd() {
        Grid->FMouseWheelSelection = false;
        if (Grid->GetRow() != Row) Grid->FWheelRow = true;
      }
    } turnEnd{this, this->GetRow()};
    return Turn();
  }

  bool FMouseWheelSelection = false;
  bool FConfirmSelection = false;
  bool FWheelRow = false;
};

// The dropdown of a popup grid (lines 0xC0C0C0 at first).
class TPopupGridDropDown : public TNeoCustomDropDown, public TPopupGridHeaderLook {
public:
  explicit TPopupGridDropDown(TComponent* AOwner);
  // The columns follow the popup's width (FitColumnWidths) when the user sizes it.
  bool GetColumnSizeWithDropDown() const { return FColumnSizeWithDropDown; }
  void SetColumnSizeWithDropDown(bool Value) { FColumnSizeWithDropDown = Value; }
  // Fits the grid's columns to the popup's width in proportion to their widths.
  virtual void FitColumnWidths() = 0;
  // The selection stepped to the next and the previous item.
  virtual void SelectNext() = 0;
  virtual void SelectPrevious() = 0;

protected:
  // While the popup opens it is resized several times before it has its width; fitting the
  // columns to those passing widths would lose the widths the automatic popup width is computed
  // from, so the opening (Showing) fits them once, at its end.
  void DropDownFormResize() override;
  void DoDropDownWheelDown() override;
  void DoDropDownWheelUp() override;
  // With ColumnSizeWithDropDown and a popup: Grid gets a vertical scroll bar and its first
  // columns the popup's width (less the scroll bar's when not all rows show) shared out in
  // proportion to the widths of Columns.
  template <class TGrid, class TColumns>
  void FitColumnsToPopup(TGrid* Grid, TColumns* Columns);

  // Set while the inherited show sizes and places the popup.
  bool FShowing = false;
  bool FColumnSizeWithDropDown = true;
};

template <class TGrid, class TColumns>
void TPopupGridDropDown::FitColumnsToPopup(TGrid* Grid, TColumns* Columns) {
  if (!FColumnSizeWithDropDown || !Grid || !GetDropDownForm()) return;
  Grid->SetScrollBars(ssVertical);
  const Integer count = std::min(Columns->GetCount(), Grid->GetColCount());
  if (count == 0) return;
  Integer available = GetDropDownForm()->GetWidth();
  if (Grid->GetVisibleRowCount() < Grid->GetRowCount() - Grid->GetFixedRows()) available -= GetSystemMetrics(SM_CXVSCROLL);
  std::vector<Integer> widths;
  for (Integer i = 0; i < Columns->GetCount(); ++i) widths.push_back(Columns->GetItems(i)->GetWidth());
  const std::vector<Integer> fitted = ProportionalColumnWidths(widths, available);
  for (Integer i = 0; i < count; ++i) Grid->SetColWidths(i, fitted[static_cast<std::size_t>(i)]);
}
