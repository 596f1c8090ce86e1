// The grid dropdown's type-ahead: looking a row up by the typed text (completing the edit text)
// or narrowing the popup grid down to the matching rows, in the edit and in the open popup, and
// the completion of the text typed into the edit from the lookup list.
#include <algorithm>

#include "lib/dropdown/NeoDropDownUtils.h"
#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/dropdown/NeoCustomGridDropDown.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/SysUtils.h"

using namespace NeoCustomGridDropDown;

// ---------------------------------------------------------------------------------------------
// Looking up

bool TCustomNeoGridDropDown::LookupRow(const String& AText, String& Found, Integer& Index) {
  Index = -1;
  Found.clear();
  // An empty text would complete to the first row on the completion's own text change.
  if (AText.empty()) return false;
  if (FUseItems) {
    Index = FLookup.Find(AText, FCaseSensitive);
    if (Index < 0) return false;
    Found = FLookup.GetEntry(Index);
    return true;
  }
  if (!FNeoColGrid) return false;
  // An application that fills the grid before the popup opens has filled it once the event ran.
  if (!FFirstDropDown && OnBeforeDropDown) {
    OnBeforeDropDown(this);
    FFirstDropDown = true;
  }
  const String search = CaseFold(AText, FCaseSensitive);
  for (Integer r = FNeoColGrid->GetFixedRows(); r < FNeoColGrid->GetRowCount(); ++r) {
    const String cell = LookupCellText(r);
    if (!StartsStr(search, CaseFold(cell, FCaseSensitive))) continue;
    Found = cell;
    Index = r;
    return true;
  }
  return false;
}

void TCustomNeoGridDropDown::SelectBeyond(Integer Typed) {
  const auto length = static_cast<Integer>(GetText().size());
  const Integer start = std::min(Typed, length);
  SetSelStart(start);
  SetSelLength(length - start);
}

void TCustomNeoGridDropDown::TakeLookup(const String& Found, Integer Index) {
  FLookupIndex = Index;
  FSelRow = FUseItems ? RowOfLookup(Index) : Index;
  // Without items the item index is the row's place under the fixed rows.
  FItemIndex = FUseItems ? Index : Index - GridFixedRows();
  SetText(Found);
  DoSelect();
}

Integer TCustomNeoGridDropDown::NarrowLookup(const String& Search) {
  TNeoColGrid* grid = FNeoColGrid;
  // A lookup column the grid does not have narrows nothing: the rows stay as they are.
  if (!grid || FLookupColumn < 0 || FLookupColumn >= grid->GetColCount()) return -1;
  // Typed before the popup ever showed these items: the rows to narrow are the items.
  if (FUseItems && !FRowsLoaded) FillItemRows();
  if (Search.empty()) {
    grid->RemoveAllFilters();
    return grid->GetFixedRows();
  }
  grid->SetFixedRowAlways(true);
  // The rows left hold the text as the lookup reads it: the typed characters are no filter
  // expression.
  grid->NarrowDownLiterally(Search, FCaseSensitive, FLookupColumn);
  return grid->GetFixedRows();
}

Integer TCustomNeoGridDropDown::LookupChar(Char Key) {
  FLookupIndex = -1;
  if (FLookupMethod == lmNone) return -1;
  if (Key == 8) {
    // Backspace takes back the last typed character, and with it a completed tail still selected.
    FLookupEntry = TypeAheadAfterBackspace(FLookupEntry, GetText(), GetSelStart(), FLookupEntry.empty() ? 0 : GetSelLength());
    SetText(FLookupEntry);
    SetSelStart(static_cast<Integer>(GetText().size()));
    SetSelLength(0);
    // A narrowing follows the shorter text, up to all rows for an empty one.
    return FLookupMethod == lmNarrowDown ? NarrowLookup(Trim(FLookupEntry)) : -1;
  }
  if (Key != 9) FLookupEntry += Key;
  const String search = Trim(FLookupEntry);
  if (FLookupMethod == lmNarrowDown) {
    const Integer first = NarrowLookup(search);
    TNeoColGrid* grid = FNeoColGrid;
    // The first row left becomes the popup's row, no choice yet.
    if (first >= 0 && grid->GetRowCount() > first) FSelRow = first;
    if (first >= 0 && !search.empty() && FStyle == dsDropDown) {
      // The type-ahead stays: the next key narrows further by the whole typed text. A narrowing
      // that left no row shows what was typed, so that Backspace takes back one character.
      SetText(grid->GetRowCount() > first ? LookupCellText(first) : FLookupEntry);
      SelectBeyond(static_cast<Integer>(FLookupEntry.size()));
    }
    return first;
  }
  String found;
  Integer index = -1;
  if (LookupRow(search, found, index)) {
    TakeLookup(found, index);
    if (FStyle == dsDropDown) SelectBeyond(static_cast<Integer>(FLookupEntry.size()));
    return index;
  }
  if (FStyle == dsDropDown) return -1;
  // A pick-only edit jumps by the key alone and types ahead from there.
  if (Key != 9 && LookupRow(String(1, Key), found, index)) {
    FLookupEntry = String(1, Key);
    TakeLookup(found, index);
    return index;
  }
  FLookupEntry.clear();
  return -1;
}

Integer TCustomNeoGridDropDown::RowOfLookup(Integer Found) {
  if (Found < 0 || !FNeoColGrid) return -1;
  // A narrowing and a lookup without items give a grid row; a lookup of the items an item, whose
  // row a sort may have moved.
  if (FLookupMethod == lmNarrowDown || !FUseItems) return Found;
  for (Integer r = FNeoColGrid->GetFixedRows(); r < FNeoColGrid->GetRowCount(); ++r)
    if (ItemIndexOfRow(r) == Found) return r;
  return -1;
}

// ---------------------------------------------------------------------------------------------
// Keys

void TCustomNeoGridDropDown::ControlKeyPress(Char& Key) {
  TNeoColGrid* grid = FNeoColGrid;
  if ((EndsTypeAhead(Key) && !AltDown()) || !grid || grid->GetOptions().Contains(goEditing)) {
    FLookupEntry.clear();
  } else {
    const Integer found = LookupChar(Key);
    const Integer row = RowOfLookup(found);
    if (row >= grid->GetFixedRows() && row < grid->GetRowCount()) {
      if (grid->GetVisibleRowCount() + grid->GetFixedRows() < grid->GetRowCount()) grid->SetTopRow(row);
      grid->SetRow(row);
      grid->SetCol(0);
      grid->RepaintRow(row);
    } else if (FLookupMethod != lmNarrowDown || found < 0) {
      // A narrowing that left no row keeps its text: Backspace widens it again.
      FLookupEntry.clear();
    }
  }
  if (OnGridKeyPress) OnGridKeyPress(this, Key);
}

void TCustomNeoGridDropDown::DoEnter() {
  inherited::DoEnter();
  // An earlier narrowing is undone unless the application filters the popup grid itself.
  if (FLookupMethod == lmNarrowDown && FNeoColGrid && !FNeoColGrid->GetFilterActive()) FNeoColGrid->RemoveAllFilters();
  FLookupEntry.clear();
}

// ---------------------------------------------------------------------------------------------
// Completion of the typed text

void TCustomNeoGridDropDown::Change() {
  FItemChange = false;
  inherited::Change();
  // Only a typed character completes: a text set by the program or by the completion itself
  // stays as set.
  if (!FTyping || FCompleting || !workmode || GetComponentState().Contains(csDesigning)) return;
  const String text = GetText();
  SetModified(!text.empty());
  const auto typed = static_cast<std::size_t>(std::clamp(GetSelStart(), 0, static_cast<Integer>(text.size())));
  const String prefix = text.substr(0, typed);
  const Integer index = FLookup.Find(prefix, FMatchCase);
  // A text that no entry begins with stays as typed, also what follows the caret.
  if (index < 0) return;
  const String entry = FLookup.GetEntry(index);
  const Integer before = FItemIndex;
  {
    FCompleting = true;
    auto done = ScopeExit([this] { FCompleting = false; });
    SetText(prefix + entry.substr(std::min(typed, entry.size()), 255));
  }
  FItemIndex = FItemIdx = index;
  FItemSel = static_cast<Integer>(typed);
  FItemChange = true;
  SelectBeyond(FItemSel);
  if (before != index) inherited::Change();
}
