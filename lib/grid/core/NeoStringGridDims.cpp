// TNeoStringGrid: row and column counts, the fixed areas and their sizes with their side effects,
// the simple property setters, the removal notification and the version.
#include <algorithm>
#include <utility>
#include <vector>

#include "lib/base/NeoSetter.h"
#include "lib/base/NeoThemeNotifier.h"
#include "lib/grid/core/NeoArrowWindow.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/editing/NeoEditLink.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/render/NeoHTMLMarkup.h"
#include "lib/render/PictureContainer.h"
#include "platform/rtl/SysInfo.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/WinUser.h"

namespace {
constexpr Integer GridVersionNr = 0x02090100;   // 2.9.1.0
constexpr const Char* GridReleaseDate = u"December 2026";

bool Loading(const TComponent* C) { return C->GetComponentState().Contains(csLoading); }

// The room the row-size list takes when it must hold Count rows: as much as it has when that is
// enough; else twice that (rows added a few at a time move the list seldom), and at least Count and
// a sixty-fourth more, so that a list made for many rows at once does not move all of them again
// for the next few (a sort's spare rows), as doubling would move millions of rows into fresh memory
// twice their size. The room past the count is reserved, not written: it costs no memory until
// used.
Integer RoomForRowSizes(Integer Capacity, Integer Count) {
  if (Count <= Capacity) return Capacity;
  const Int64 room = std::max<Int64>(Int64{Capacity} * 2, Int64{Count} + Count / 64 + 4);
  return static_cast<Integer>(std::min<Int64>(room, MaxListSize));
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Counts
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::SetRowCount(Integer Value) {
  Integer oldCount = GetRowCount();
  if (OnRowCountChange && Value != oldCount) OnRowCountChange(this, oldCount, Value);
  if (oldCount == GetFixedRows() && St().FFixedRowAlways && IsSelectionHidden()) UnHideSelection();
  if (GetCol() == GetColCount() || GetRow() == oldCount) FocusCell(GetFixedCols(), GetFixedRows());
  // The footer row moves to the new last row: it is copied while the old last row still exists
  // (a shrink would otherwise copy from a row already cut).
  bool moveFooter = GetFloatingFooter()->GetVisible() && Value != oldCount && oldCount > 0 && Value > 0;
  std::vector<std::pair<String, TCellSlot>> footer;
  if (moveFooter) {
    for (Integer c = 0; c < TotalColCount(); ++c) footer.emplace_back(GetCells(c, oldCount - 1), GetCellSlot(c, oldCount - 1));
    // The objects move with the texts: the old row is emptied without freeing them, and a data
    // row the footer lands on is emptied as usual.
    St().FNilObjects = true;
    ClearRows(oldCount - 1, 1);
    St().FNilObjects = false;
    if (Value < oldCount) ClearRows(Value - 1, 1);
  }

  TCustomGrid::SetRowCount(Value);
  // The new rows' heights, the list grown once (it has no listener: a million rows opened at once
  // do not pay an Add each).
  TIntList& rowSizes = *St().FSuppressRowSizes;
  if (const Integer from = rowSizes.GetCount(); from < GetRowCount()) {
    rowSizes.SetCapacity(RoomForRowSizes(rowSizes.GetCapacity(), GetRowCount()));
    rowSizes.SetCount(GetRowCount());
    for (Integer r = from; r < GetRowCount(); ++r) rowSizes.PutInteger(r, GetRowHeights(r));
  }
  if (St().FFixedRowsKept > 0 && St().FFixedRowsKept < GetRowCount()) {
    TCustomGrid::SetFixedRows(St().FFixedRowsKept);
    St().FFixedRowsKept = 0;
  }
  if (St().FFixedRowsMin < GetRowCount() && St().FFixedRowAlways) SetFixedRows(St().FFixedRowsMin);
  St().FMaxRowCount = std::max(St().FMaxRowCount, Value);
  FNormalRowCount = Value;

  UpdateFooter();
  St().UpdateProportionalVertScroll();
  St().UpdateProportionalHorzScroll();
  UpdateScrollBars(false);
  if (St().FScrollType != ssNormal) St().UpdateFlatScrollBars();

  if (moveFooter) {
    for (Integer c = 0; c < static_cast<Integer>(footer.size()); ++c) {
      SetCells(c, Value - 1, footer[c].first);
      SetCellSlot(c, Value - 1, footer[c].second);
    }
    St().FNilObjects = true;
    CalcFooter(-1);
    St().FNilObjects = false;
  }
}

void TNeoStringGrid::TState::SetRowCountKeepingFixedRows(Integer Value) {
  const Integer fixed = Grid->TCustomGrid::GetFixedRows();
  Grid->SetRowCount(Value);
  if (Grid->TCustomGrid::GetFixedRows() < fixed) FFixedRowsKept = std::max(FFixedRowsKept, fixed);
}

void TNeoStringGrid::SetColCount(Integer Value) {
  TCustomGrid::SetColCount(Value);
  St().FColMap.SetCount(GetColCount() + St().FColMap.HiddenCount());
  St().FAllColWidths.resize(static_cast<std::size_t>(St().FColMap.Count()), GetDefaultColWidth());
  if (St().FFixedColsMin < GetColCount() && St().FFixedColAlways) SetFixedCols(St().FFixedColsMin);
  St().FMaxColCount = std::max(St().FMaxColCount, Value);
  for (Integer c = St().FSuppressColSizes->GetCount(); c < GetColCount(); ++c) St().FSuppressColSizes->Add(GetColWidths(c));

  UpdateFooter();
  UpdateSearchPanel();
  SetBounds(GetLeft(), GetTop(), GetWidth(), GetHeight());
  St().UpdateProportionalHorzScroll();
  St().UpdateProportionalVertScroll();
  UpdateScrollBars(false);
}

Integer TNeoStringGrid::GetFixedRows() const {
  Integer n = std::max(TCustomGrid::GetFixedRows(), std::min(St().FFixedRowsKept, GetRowCount()));
  return n == 0 && St().FFixedRowAlways ? 1 : n;
}

Integer TNeoStringGrid::GetFixedCols() const {
  Integer n = TCustomGrid::GetFixedCols();
  return n == 0 && St().FFixedColAlways ? 1 : n;
}

void TNeoStringGrid::SetFixedRows(Integer Value) {
  // The fixed rows kept while no normal row is left, set again, stay kept.
  if (St().FFixedRowsKept > 0 && Value == GetFixedRows() && Value >= GetRowCount()) {
    if (!Loading(this)) St().FFixedRowsMin = Value;
    return;
  }
  St().FFixedRowsKept = 0;
  TCustomGrid::SetFixedRows(Value >= GetRowCount() && St().FFixedRowAlways ? GetRowCount() - 1 : Value);
  if (!Loading(this)) St().FFixedRowsMin = Value;
}

void TNeoStringGrid::SetFixedCols(Integer Value) {
  TCustomGrid::SetFixedCols(Value >= GetColCount() && St().FFixedColAlways ? GetColCount() - 1 : Value);
  if (!Loading(this)) St().FFixedColsMin = Value;
}

// ---------------------------------------------------------------------------------------------
// Sizes of the fixed areas, wrapping, alignment
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::SetDefaultRowHeight(Integer Value) {
  TCustomGrid::SetDefaultRowHeight(Value);
  if (GetComponentState().Contains(csDesigning) && !Loading(this)) St().FFixedRowHeight = Value;
  GetFloatingFooter()->SetHeight(Value);
}

void TNeoStringGrid::SetFixedRowHeight(Integer Value) {
  St().FFixedRowHeight = Value;
  if (Loading(this)) return;
  for (Integer r = 0; r < TCustomGrid::GetFixedRows(); ++r) SetRowHeights(r, Value);
}

// Compared with column 0's own width: a comparison with DefaultColWidth would make the default
// width the one width the fixed columns can never be given.
void TNeoStringGrid::SetFixedColWidth(Integer Value) {
  if (Loading(this) || Value == GetColWidths(0)) return;
  for (Integer c = 0; c < std::max(TCustomGrid::GetFixedCols(), 1); ++c) SetColWidths(c, Value);
}

void TNeoStringGrid::SetWordWrap(bool Value) {
  TBaseGrid::SetWordWrap(Value);
  St().FWordWrapEx = Value;
  if (!IsUpdating()) Invalidate();
}

void TNeoStringGrid::SetVAlignment(TVAlignment Value) {
  St().FVAlignment = Value;
  St().FVAlign = Value == vtaCenter ? DT_VCENTER : Value == vtaBottom ? DT_BOTTOM : DT_TOP;
  if (!IsUpdating()) Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Simple properties
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::SetSelectionColorMixerFactor(Integer Value) {
  SetAndRepaint(St().FSelectionColorMixerFactor, std::clamp(Value, 0, 100));
}

void TNeoStringGrid::SetShowSelection(bool Value) {
  if (!AssignChanged(St().FShowSelection, Value)) return;
  if (!St().FSelHidden) FShowSel = Value;
  Invalidate();
}

void TNeoStringGrid::SetHighlightColor(TColor Value) {
  if (!AssignChanged(St().FHighlightColor, Value)) return;
  SetHtmlHighlightColors(St().FHighlightColor, St().FHighLightTextColor);
  Invalidate();
}

void TNeoStringGrid::SetHighlightTextColor(TColor Value) {
  if (!AssignChanged(St().FHighLightTextColor, Value)) return;
  SetHtmlHighlightColors(St().FHighlightColor, St().FHighLightTextColor);
  Invalidate();
}

void TNeoStringGrid::SetHTMLKeepLineBreak(bool Value) {
  St().FHTMLKeepLinebreak = Value;
  HtmlKeepLineBreaks = Value;
}

void TNeoStringGrid::SetFlat(bool Value) {
  St().FFlat = Value;
  if (!Loading(this)) Invalidate();
}

void TNeoStringGrid::SetSizeWithForm(bool Value) {
  if (AssignChanged(St().FSizeWithForm, Value))
    SetAnchors(Value ? TAnchors{akLeft, akTop, akRight, akBottom} : TAnchors{akLeft, akTop});
}

// Only True switches the spreadsheet behaviour on: False must not switch it on either.
void TNeoStringGrid::SetSpreadSheet(bool Value) {
  St().FSpreadSheet = Value;
  if (!Value) return;
  SetSelectionRectangle(true);
  SetSelectionResizer(true);
  St().FNavigation->SetAllowSmartClipboard(true);
  TGridOptions o = GetOptions();
  o.Include(goRangeSelect);
  o.Include(goEditing);
  SetOptions(o);
  St().FMouseActions->SetRangeSelectAndEdit(true);
}

void TNeoStringGrid::SetAutoSize(bool Value) {
  St().FAutoSizeEx = Value;
  if (Value && !Loading(this)) AutoSizeColumns(false, 10);
}

void TNeoStringGrid::SetAutoThemeAdapt(bool Value) {
  if (!AssignChanged(St().FAutoThemeAdapt, Value)) return;
  if (Value) {
    ApplyOfficeTheme();
    Invalidate();
  }
  if (GetComponentState().Contains(csDesigning) || Loading(this) || !HandleAllocated() || IsLibrary) return;
  TThemeNotifier* notifier = ThemeNotifierInstance(this);
  if (Value)
    notifier->RegisterWindow(GetHandle());
  else
    notifier->UnRegisterWindow(GetHandle());
}

void TNeoStringGrid::SetXYOffset(TPoint Value) {
  St().FXYOffset = Value;
  Invalidate();
}

void TNeoStringGrid::SetXYRTFOffset(TPoint Value) {
  St().FXYRTFOffset = Value;
  Invalidate();
}

void TNeoStringGrid::SetRowIndicator(TBitmap* Value) {
  St().FRowIndicator->Assign(Value);
  RepaintCell(0, GetRow());
}

void TNeoStringGrid::SetOfficeHint(TNeoHintInfo* Value) { St().FOfficeHint->Assign(Value); }

void TNeoStringGrid::SetMaxEditLength(Integer Value) {
  St().FMaxEditLength = Value;
  if (TInplaceEdit* editor = GetInplaceEditor()) editor->SetMaxLength(Value);
}

TColor TNeoStringGrid::GetArrowColor() { return St().ArrowWindow(0)->GetColor(); }

void TNeoStringGrid::SetArrowColor(TColor Value) {
  for (Integer i = 0; i < 4; ++i) St().ArrowWindow(i)->SetColor(Value);
}

TCanvas* TNeoStringGrid::GetFooterCanvas() const { return St().FFooterPanel ? St().FFooterPanel->GetCanvas() : nullptr; }

// ---------------------------------------------------------------------------------------------
// Component references and the version
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == opRemove) {
    if (AComponent == St().FGridImages) St().FGridImages = nullptr;
    if (AComponent == St().FCellChecker) St().FCellChecker = nullptr;
    if (AComponent == St().FFixedDropDownMenu) St().FFixedDropDownMenu = nullptr;
    if (AComponent == St().FPictureContainer) St().FPictureContainer = nullptr;
    if (AComponent == St().FEditCtrl) St().FEditCtrl = nullptr;
    if (AComponent == St().FEditLink) St().FEditLink = nullptr;
    St().ForgetToolBarPopup(AComponent);
    // The drag timer belongs to the parent, which may free it first.
    if (AComponent == St().FDragTmr) St().FDragTmr = nullptr;
    if (!St().FGridDestroying && AComponent == St().FSyncGrid->GetGrid()) St().FSyncGrid->SetGrid(nullptr);
  }
  TBaseGrid::Notification(AComponent, Operation);
}

void TNeoStringGrid::SetPictureContainer(TPictureContainer* Value) { SetReference(St().FPictureContainer, Value); }

Integer TNeoStringGrid::GetVersionNr() { return GridVersionNr; }

String TNeoStringGrid::GetVersionString() {
  auto v = static_cast<Cardinal>(GetVersionNr());
  return IntToStr(static_cast<Integer>(v >> 24)) + u"." + IntToStr(static_cast<Integer>((v >> 16) & 0xFF)) + u"." +
         IntToStr(static_cast<Integer>((v >> 8) & 0xFF)) + u"." + IntToStr(static_cast<Integer>(v & 0xFF)) + u" " +
         GridReleaseDate;
}
