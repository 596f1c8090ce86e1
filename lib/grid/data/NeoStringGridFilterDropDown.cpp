// TNeoStringGrid: the filter drop-down: showing the value list under a header cell, and turning a
// chosen value or the checked values into the column's filter.
#include <algorithm>

#include "lib/base/NeoSetter.h"
#include "lib/grid/data/NeoFilterDropDown.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/gridutil/NeoGridUtilText.h"
#include "platform/rtl/Math.h"

namespace {

// The display part of a list entry: the text before its first TAB (the whole entry without one).
String EntryDisplay(const String& Entry) { return Entry.substr(0, Entry.find(u'\t')); }

// A value as the check list compares it with the parts of a filter's friendly name: quoted when
// it holds a blank.
String QuotedWithBlank(const String& V) {
  // A text that already starts with a quote is returned unchanged, so New York becomes "New York"
  // and a second pass leaves it at that.
  return V.find(u' ') != String::npos && !V.starts_with(u'"') ? u"\"" + V + u"\"" : V;
}

// Measures on a screen DC, so no window handle is needed. The inner block ends the font selection
// before the DC is released.
Integer TextWidthIn(TFont* Font, const String& S) {
  HDC dc = GetDC(nullptr);
  SIZE size{0, 0};
  {
    ControlPaint::TSelectFont sel(dc, Font);
    GetTextExtentPoint32(dc, S.c_str(), static_cast<int>(S.size()), &size);
  }
  ReleaseDC(nullptr, dc);
  return size.cx;
}

}  // namespace

void TNeoStringGrid::SetFilterDropDown(TFilterDropDown* Value) { GetFilterDropDown()->Assign(Value); }

// The button row must be a fixed row: a value at or beyond the fixed row count is ignored, as is
// the current value.
void TNeoStringGrid::SetFilterDropDownRow(Integer Value) {
  if (Value >= GetFixedRows() || Value == St().FFilterDropDownRow) return;
  St().FFilterDropDownRow = Value;
  Invalidate();
}

void TNeoStringGrid::SetFilterDropDownAuto(bool Value) {
  if (!AssignChanged(St().FFilterDropDownAuto, Value)) return;
  // Automatic mode turns on FFixedRowAlways; leaving it empties the collected values but does not
  // reset that flag.
  if (Value) St().FFixedRowAlways = true;
  else St().FFilterList->Clear();
  Invalidate();
}

// Created on first use, so code that only wants to know whether a list is open tests the field
// instead of calling this getter.
TDropList* TNeoStringGrid::GetFilterDropList() {
  if (!St().FFilterDropList) {
    St().FFilterDropList = new TDropList(this);
    St().FFilterDropList->OnSelect = [this](TObject* Sender, Integer Index) { FilterListSelect(Sender, Index); };
    St().FFilterDropList->OnClose = [this](TObject* Sender) { FilterListClose(Sender); };
    St().FFilterDropList->OnCancelMode = [this](TObject*) {
      // The column is reported before it is reset; in the other order the close event would
      // receive -1.
      DoFilterClose(St().FFilterCol);
      St().FFilterCol = -1;
    };
  }
  return St().FFilterDropList;
}

TDropCheckList* TNeoStringGrid::GetFilterCheckList() {
  if (!St().FFilterCheckList) {
    St().FFilterCheckList = new TDropCheckList(this);
    St().FFilterCheckList->OnSelect = [this](TObject* Sender, Integer Index) { FilterCheckListSelect(Sender, Index); };
    St().FFilterCheckList->OnClose = [this](TObject* Sender) { FilterListClose(Sender); };
    St().FFilterCheckList->OnCancelMode = [this](TObject*) {
      DoFilterClose(St().FFilterCol);
      St().FFilterCol = -1;
    };
  }
  return St().FFilterCheckList;
}

TWinControl* TNeoStringGrid::TState::ShownFilterList() const {
  if (FFilterDropList && FFilterDropList->Dropped()) return FFilterDropList;
  if (FFilterCheckList && FFilterCheckList->Dropped()) return FFilterCheckList;
  return nullptr;
}

// Checks both lists, because the check mode may have changed since one was opened. Returns whether
// one was open.
bool TNeoStringGrid::TState::HideFilterList() {
  bool shown = false;
  if (FFilterDropList && FFilterDropList->Dropped()) {
    FFilterDropList->CloseUp();
    shown = true;
  }
  if (FFilterCheckList && FFilterCheckList->Dropped()) {
    FFilterCheckList->CloseUp();
    shown = true;
  }
  return shown;
}

// Returns true when the message was consumed. While a list is open the grid gets no key messages
// of its own: key down and characters are handed to the list, key up is swallowed.
bool TNeoStringGrid::TState::FilterListKey(TMessage& Message) {
  const UINT msg = Message.Msg;
  if (msg != WM_KEYDOWN && msg != WM_KEYUP && msg != WM_CHAR && msg != CN_KEYDOWN && msg != CN_CHAR) return false;
  TWinControl* list = ShownFilterList();
  if (!list) return false;
  if (msg == CN_KEYDOWN || msg == CN_CHAR) {
    // Not a dialog key of the form: the key comes to the grid, which passes it on.
    Message.Result = 0;
    return true;
  }
  if (msg == WM_KEYDOWN) {
    const auto key = static_cast<UINT>(Message.WParam);
    if (list == FFilterDropList) FFilterDropList->OwnerKey(key);
    else FFilterCheckList->OwnerKey(key);
  } else if (msg == WM_CHAR) {
    list->Perform(WM_CHAR, Message.WParam, Message.LParam);
  }
  Message.Result = 0;
  return true;
}

void TNeoStringGrid::ShowFilterDropDown(Integer ACol) {
  // FFilterCol holds the real column, which the filters use, while ACol stays the displayed
  // column, which the cell geometry needs.
  St().FFilterCol = DisplToRealCol(ACol);
  BuildFilterList(St().FFilterCol, false, false);
  FillFilterDropDown(ACol, St().FFilterDropDownRow);
}

void TNeoStringGrid::FillFilterDropDown(Integer ACol, Integer ARow) {
  St().HideFilterList();
  TFilterDropDown* dd = GetFilterDropDown();
  const bool check = St().FFilterDropDownCheck;
  TCustomListBox* list = check ? static_cast<TCustomListBox*>(GetFilterCheckList()) : GetFilterDropList();
  list->SetColor(dd->GetColor());
  list->GetFont()->Assign(dd->GetFont());
  // Assign has just copied the unscaled height, so the DPI scaling must come after it. The canvas
  // then gets the scaled font too.
  list->GetFont()->SetHeight(static_cast<Integer>(Round(dd->GetFont()->GetHeight() * St().FDPIScale)));
  list->GetCanvas()->GetFont()->Assign(list->GetFont());
  list->GetItems()->BeginUpdate();
  list->Clear();
  // The parts of the column's filter names, as the check list marks them.
  std::vector<String> chosen;
  if (check) {
    for (Integer i = 0; i < GetFilter()->GetCount(); ++i) {
      const TFilterData* item = GetFilter()->GetItems(i);
      if (item->GetColumn() != St().FFilterCol) continue;
      const String& name = item->GetFriendlyName();
      for (std::size_t start = 0;;) {
        // Splits at the bars: Red|Light Blue gives Red and "Light Blue". Without a further bar the
        // substr length exceeds the rest and is cut to the end of the name.
        const std::size_t bar = name.find(u'|', start);
        chosen.push_back(QuotedWithBlank(name.substr(start, bar - start)));
        if (bar == String::npos) break;
        start = bar + 1;
      }
    }
  }
  Integer widest = 0;
  const Integer extra = check ? 24 : 8;
  for (Integer i = 0; i < St().FFilterList->GetCount(); ++i) {
    const String shown = EntryDisplay(St().FFilterList->GetStrings(i));
    list->GetItems()->Add(shown);
    if (check) {
      String v = shown;
      // FilterCheckListSelect stores a check box value in the friendly name as FCheckTrue or
      // FCheckFalse, so the shown text is translated back before the comparison.
      if (v == dd->GetTextChecked()) v = St().FCheckTrue;
      else if (v == dd->GetTextUnChecked()) v = St().FCheckFalse;
      if (std::find(chosen.begin(), chosen.end(), QuotedWithBlank(v)) != chosen.end())
        static_cast<TCheckListBox*>(list)->SetChecked(i, true);
    }
    if (dd->GetAutoSize()) widest = std::max(widest, TextWidthIn(list->GetFont(), shown) + extra);
  }
  list->GetItems()->EndUpdate();
  if (!check && list->GetCount() > 0) list->SetItemIndex(0);

  Integer width = dd->GetWidth(), height = dd->GetHeight();
  if (dd->GetAutoSize()) {
    // The automatic height is limited to the grid below row 0, less the horizontal scroll bar when
    // some scrollable columns are out of view.
    Integer avail = GetHeight() - GetRowHeights(0);
    if (GetVisibleColCount() < GetColCount() - GetFixedCols()) avail -= GetSystemMetrics(SM_CYHSCROLL);
    const Integer needed = 2 * GetSystemMetrics(SM_CYEDGE) + list->GetCount() * list->GetItemHeight();
    height = std::min(avail, needed);
    // A shortened list scrolls, so its width grows by the vertical scroll bar. With 10 items of 16
    // pixels and an edge of 2, needed is 164; if avail is 120, the height is 120 and the bar is
    // added.
    if (height < needed) widest += GetSystemMetrics(SM_CXVSCROLL);
    width = 2 * GetSystemMetrics(SM_CXEDGE) + widest;
  }
  const TRect cell = CellRect(ACol, ARow);
  Integer left = cell.right - 16;
  const Integer top = cell.top + 16;
  // Column width overrides both the fixed and the automatic width; the height computed above
  // stays.
  if (dd->GetColumnWidth()) {
    left = cell.left;
    width = cell.right - cell.left;
  }
  bool allow = true;
  // The event comes after filling and before the popup, so a refusal leaves a filled list that is
  // not shown.
  DoFilterShow(ACol, allow);
  if (!allow) return;
  // A list that would pass the right edge is aligned with the right side of its column instead. In
  // a grid 400 wide with the cell ending at 390, a list 150 wide moves from 374 to 240.
  if (left + width > GetWidth()) left = std::max(0, CellRect(ACol, 0).right - width);
  const TPoint origin = ClientToScreen(TPoint{left, top});
  const TRect place{origin.x, origin.y, origin.x + width, origin.y + height};
  if (check) St().FFilterCheckList->Popup(place);
  else St().FFilterDropList->Popup(place);
}

void TNeoStringGrid::FilterListSelect(TObject*, Integer ItemIndex) {
  if (CanFocus()) SetFocus();
  const bool valid = St().FFilterCol >= 0 && St().FFilterCol < TotalColCount() && St().FFilterDropList && ItemIndex >= 0 &&
                     ItemIndex < St().FFilterDropList->GetCount();
  if (valid) {
    TFilterDropDown* dd = GetFilterDropDown();
    const bool checkColumn = HasDataCheckBoxColumn(St().FFilterCol);
    // The list box holds only the display parts, so the full entry is fetched by index from a
    // rebuilt FFilterList. This relies on the rebuild giving the same order as when the list was
    // filled.
    BuildFilterList(St().FFilterCol, false, false);
    String condition = ItemIndex < St().FFilterList->GetCount() ? St().FFilterList->GetStrings(ItemIndex) : String();
    const String friendly = EntryDisplay(condition);
    if (checkColumn && condition == dd->GetTextChecked()) condition = St().FCheckTrue;
    else if (checkColumn && condition == dd->GetTextUnChecked()) condition = St().FCheckFalse;
    if (St().FAutoFilterUpdate) SetFilterActive(false);
    // An entry with a TAB shows the part before it and filters by the part after it. The clear
    // entry becomes an empty condition, which removes the column's filter below.
    if (const std::size_t tab = condition.find(u'\t'); tab != String::npos) condition.erase(0, tab + 1);
    else if (condition == St().FFilterDropDownClear) condition.clear();
    condition = StripEnclosingQuotes(condition);
    if (OnFilterSelect) OnFilterSelect(this, St().FFilterCol, ItemIndex, friendly, condition);
    // In expression mode a plain value with a blank or & is quoted so that it is taken as one
    // text: Smith & Co gets quotes, while >5 & <9 holds operators and stays an expression.
    if (dd->GetMethod() == fmExpression && condition.find_first_of(u"<>=!") == String::npos &&
        condition.find_first_of(u"& ") != String::npos && !condition.starts_with(u'"'))
      condition = u"\"" + condition + u"\"";
    TFilter* filter = GetFilter();
    // Without multi-column filtering a new choice replaces the filters of the other columns as
    // well.
    if (!St().FFilterDropDownMultiCol) filter->Clear();
    if (!condition.empty()) {
      TFilterData* item = filter->GetColFilter(St().FFilterCol);
      item->SetFriendlyName(friendly);
      item->SetCondition(condition);
    } else {
      filter->RemoveColumnFilter(St().FFilterCol);
    }
    // Without automatic update the condition is only stored. Otherwise the filter, switched off
    // above before its items changed, is applied again and the selection goes to the first data
    // row, if there is one.
    if (St().FAutoFilterUpdate) {
      DoBeforeFilter();
      St().FFixedRowAlways = true;
      SetFilterActive(true);
      if (GetRowCount() > GetFixedRows() && GetRowCount() > 1) SetRow(GetFixedRows());
      DoFilterDone();
    }
  }
  St().FFilterCol = -1;
}

// Escape: no list is open any more, so that the next press on the same button opens it again.
void TNeoStringGrid::FilterListClose(TObject*) {
  St().FFilterCol = -1;
  if (CanFocus()) SetFocus();
}

// Rebuilds the column's filter from the checked entries after a click. FFilterCol is kept, since
// the list can stay open for further clicks.
void TNeoStringGrid::FilterCheckListSelect(TObject*, Integer ItemIndex) {
  TDropCheckList* list = St().FFilterCheckList;
  if (!list || ItemIndex < 0 || ItemIndex >= list->GetCount() || St().FFilterCol < 0 || St().FFilterCol >= TotalColCount())
    return;
  TFilterDropDown* dd = GetFilterDropDown();
  const bool checkColumn = HasDataCheckBoxColumn(St().FFilterCol);
  if (OnFilterCheckMouseDown) OnFilterCheckMouseDown(this, St().FFilterCol, ItemIndex, list->GetChecked(ItemIndex), list);
  BuildFilterList(St().FFilterCol, false, false);
  if (St().FAutoFilterUpdate) SetFilterActive(false);
  TFilter* filter = GetFilter();
  if (!St().FFilterDropDownMultiCol) filter->Clear();
  else filter->RemoveColumnFilter(St().FFilterCol);

  const String& checkAll = St().FFilterDropDownCheckUnCheckAll;
  bool all = false;
  if (St().FFilterDropDownAuto) {
    // Unchecking a single value also unchecks the check-all entry at index 0, which is left out of
    // the count below.
    if (!checkAll.empty() && ItemIndex > 0 && !list->GetChecked(ItemIndex)) list->SetChecked(0, false);
    all = true;
    for (Integer i = checkAll.empty() ? 0 : 1; i < list->GetCount(); ++i) all = all && list->GetChecked(i);
  }
  if (list->GetItemIndex() == 0 && !checkAll.empty() && list->GetItems()->GetStrings(ItemIndex) == checkAll)
    for (Integer i = 1; i < list->GetCount(); ++i) list->SetChecked(i, list->GetChecked(0));
  if (OnFilterCheckClick) OnFilterCheckClick(this, St().FFilterCol, ItemIndex, list->GetChecked(ItemIndex), list);

  // With everything checked no condition is built, and as the old one is already removed, the
  // column ends up unfiltered.
  if (!all) {
    String condition, friendlies;
    for (Integer i = 0; i < list->GetCount(); ++i) {
      if (!list->GetChecked(i)) continue;
      // In incremental mode the texts come from the list box itself, otherwise from FFilterList,
      // whose count then limits the index.
      if (!St().FFilterIncremental && i >= St().FFilterList->GetCount()) continue;
      String value = St().FFilterIncremental ? list->GetItems()->GetStrings(i) : St().FFilterList->GetStrings(i);
      // The entries that stand for all values add no condition.
      if (value == St().FFilterDropDownClear || value == checkAll) continue;
      if (checkColumn && value == dd->GetTextChecked()) value = St().FCheckTrue;
      else if (checkColumn && value == dd->GetTextUnChecked()) value = St().FCheckFalse;
      const String friendly = EntryDisplay(value);
      // A blank value becomes a pair of quotes; left empty, it would be dropped by the test
      // further down.
      if (value.empty() || value == u" ") value = u"\"\"";
      else if (const std::size_t tab = value.find(u'\t'); tab != String::npos) value.erase(0, tab + 1);
      else if (dd->GetMethod() == fmExpression && value.find_first_of(u"&() ") != String::npos)
        value = u"\"" + value + u"\"";
      if (OnFilterCheck) OnFilterCheck(this, St().FFilterCol, i, friendly, value, list);
      if (value.empty()) continue;
      // Both strings get their bar together, so their parts stay in step. In expression mode,
      // checked Red and Light Blue give the condition Red|"Light Blue" and the friendly name
      // Red|Light Blue, which FillFilterDropDown splits again to restore the marks.
      if (!condition.empty()) {
        condition += u'|';
        friendlies += u'|';
      }
      condition += value;
      friendlies += friendly;
    }
    if (!condition.empty()) {
      TFilterData* item = filter->Add();
      item->SetCondition(condition);
      item->SetFriendlyName(friendlies);
      item->SetColumn(static_cast<SmallInt>(St().FFilterCol));
      item->SetCaseSensitive(dd->GetCaseSensitive());
      // A condition containing </ is matched literally even when the drop-down is set to another
      // method.
      item->SetMethod(condition.find(u"</") != String::npos || dd->GetMethod() == fmLiteral ? fmLiteral : fmExpression);
      // The count already includes the new item, so 1 means it is the first and has nothing to be
      // combined with.
      item->SetOperation(filter->GetCount() == 1 ? foNONE : foAND);
    }
  }
  // Unlike the plain list, this applies the filter regardless of FAutoFilterUpdate; with no items
  // left, filtering is switched off.
  if (filter->GetCount() > 0) DoBeforeFilter();
  SetFilterActive(filter->GetCount() > 0);
  DoFilterDone();
  list->Invalidate();
}
