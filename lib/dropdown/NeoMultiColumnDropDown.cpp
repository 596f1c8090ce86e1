/*
 * Runs an edit with a popup grid, where one item index ties the edit's text, the lookup list and
 * the grid row together. Under the one header row, item i sits in grid row i + 1 and is entry i of
 * the lookup list, so a search result serves directly as an item index. Opening notes the current
 * index and loads the grid; closing either restores that index or takes the confirmed row. The
 * closed edit moves the index by its own keys and completes typed text, while the open popup has a
 * separate type-ahead.
 */
#include "lib/dropdown/NeoMultiColumnDropDown.h"

#include <algorithm>
#include <cmath>

#include "lib/dropdown/NeoColumnDropDowns.h"
#include "lib/dropdown/NeoDropDownForm.h"
#include "lib/dropdown/NeoDropDownUtils.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/SysUtils.h"

using namespace NeoMultiColumnDropDown;

// ---------------------------------------------------------------------------------------------
// Columns and items


void TDropDownItem::Assign(TPersistent* Source) {
  inherited::Assign(Source);
  if (auto* s = dynamic_cast<TDropDownItem*>(Source)) FTag = s->FTag;
}

Integer TDropDownItems::IndexInColumn(Integer Column, const String& Value) const {
  for (Integer i = 0; i < GetCount(); ++i) {
    TStringList* text = GetItems(i)->GetText();
    // An item too short for Column is passed over, so an empty Value does not match a missing
    // string here, whereas GetItemIndex lets it match. A negative Column finds nothing.
    if (Column >= 0 && text->GetCount() > Column && text->GetStrings(Column) == Value) return i;
  }
  return -1;
}

void TDropDownItems::Update(TCollectionItem*) {
  if (auto* owner = dynamic_cast<TNeoMultiColumnDropDown*>(GetOwner())) owner->BuildLookupList();
}

// ---------------------------------------------------------------------------------------------
// The dropdown

TNeoMultiColumnDropDown::TNeoMultiColumnDropDown(TComponent* AOwner)
    : TPopupGridDropDown(AOwner), FItems(std::make_unique<TDropDownItems>(this)),
      FColumns(std::make_unique<TDropDownColumns>(this)) {
  SetDropDownColor(static_cast<TColor>(0xFFFFFF));
  SetDropDownHeight(200);
  SetAutoSelect(true);
  SetSelectionColorStyle(scOffice2007);
  // The base constructor built the popup before this class existed: add the grid now.
  if (!GetComponentState().Contains(csDesigning)) CreateDropDownForm();
  RegisterNeoMultiColumnDropDownRtti();
}

// Members are destroyed in reverse order of declaration, so without the reset FLookup would be
// gone before the items that can still ask for a rebuild.
TNeoMultiColumnDropDown::~TNeoMultiColumnDropDown() {
  // The items go first: their last changes must not reach a half-destroyed dropdown.
  FItems.reset();
}

// The base runs first because the grid needs the form as its parent. Without a form no grid is
// made, which is why the other methods test FNeoColGrid before using it.
void TNeoMultiColumnDropDown::CreateDropDownForm() {
  inherited::CreateDropDownForm();
  TDropDownForm* form = GetDropDownForm();
  if (!form) return;
  if (!FNeoColGrid) {
    FNeoColGrid = new TNeoColGrid(this);
    FNeoColGrid->SetParent(form);
  }
  FNeoColGrid->SetNeoDropDown(this);
  FNeoColGrid->SetLeft(0);
  FNeoColGrid->SetTop(0);
  FNeoColGrid->SetHeight(180);
  FNeoColGrid->SetColor(GetDropDownColor());
  FNeoColGrid->SetDoubleBuffered(true);
}

void TNeoMultiColumnDropDown::Loaded() {
  inherited::Loaded();
  BuildLookupList();
}

void TNeoMultiColumnDropDown::Assign(TPersistent* Source) {
  inherited::Assign(Source);
  auto* s = dynamic_cast<TNeoMultiColumnDropDown*>(Source);
  if (!s) return;
  FCaseSensitive = s->FCaseSensitive;
  FDropDownAutoWidth = s->FDropDownAutoWidth;
  FDropDownRowHeight = s->FDropDownRowHeight;
  AssignHeaderLook(*s);
  FColumnSizing = s->FColumnSizing;
  FColumnSizeWithDropDown = s->FColumnSizeWithDropDown;
  FColumns->Assign(s->FColumns.get());
  // Set directly, past the setter that rebuilds the lookup list. It has to precede the items,
  // whose change may already rebuild the list; the call at the end covers the rest.
  FLookupColumn = s->FLookupColumn;
  FSelectionTextColor = s->FSelectionTextColor;
  FItems->Assign(s->FItems.get());
  FItemIndex = s->FItemIndex;
  BuildLookupList();
}

// ---------------------------------------------------------------------------------------------
// Items, the item index and the lookup list

Integer TNeoMultiColumnDropDown::GetItemIndex(const String& Value) {
  // An item without a lookup string counts as having an empty one.
  for (Integer i = 0; i < FItems->GetCount(); ++i)
    if (FItems->GetItems(i)->ColumnText(FLookupColumn) == Value) return i;
  return -1;
}

void TNeoMultiColumnDropDown::SetItemIndex(Integer Value) {
  // With three items, 2 is accepted while 3 returns here and leaves index and text as they were.
  // Negative values pass, are stored as given and empty the text. OnSelect is not fired from here;
  // that is left to the callers.
  if (Value >= FItems->GetCount()) return;
  FItemIndex = Value;
  if (Value >= 0 && FLookupColumn >= 0 && FItems->GetItems(Value)->GetText()->GetCount() > FLookupColumn)
    SetText(FItems->GetItems(Value)->GetText()->GetStrings(FLookupColumn));
  else
    SetText(String());
}

void TNeoMultiColumnDropDown::SetLookupColumn(Integer Value) {
  FLookupColumn = Value;
  BuildLookupList();
}

void TNeoMultiColumnDropDown::BeginUpdate() {
  FItems->BeginUpdate();
}

// The bracket's end reports the items' change, which builds the lookup list once.
void TNeoMultiColumnDropDown::EndUpdate() { FItems->EndUpdate(); }

void TNeoMultiColumnDropDown::BuildLookupList() { FLookup.Build(FItems.get(), FLookupColumn); }

Integer TNeoMultiColumnDropDown::FindEntry(const String& Search) { return FLookup.Find(Search, FCaseSensitive); }

// Text and Found must be different strings, since Found is cleared before Text is searched. On
// failure the caller gets an empty Found and an Index of -1.
bool TNeoMultiColumnDropDown::FindLookupItem(const String& Text, String& Found, Integer& Index) {
  Index = -1;
  Found.clear();
  if (!FNeoColGrid) return false;
  Index = FindEntry(Text);
  if (Index < 0) return false;
  Found = FLookup.GetEntry(Index);
  return true;
}

// ---------------------------------------------------------------------------------------------
// The keyboard selectors

void TNeoMultiColumnDropDown::SelectIndex(Integer Index) {
  // The index and text change before the event, so an OnSelect handler already sees the new item.
  SetItemIndex(Index);
  DoSelect();
}

void TNeoMultiColumnDropDown::DoSelect() {
  if (OnSelect) OnSelect(this);
}

// With nothing chosen yet, the first item is taken. At the last item nothing happens: no wrapping
// round and no OnSelect.
void TNeoMultiColumnDropDown::SelectNext() {
  const Integer count = FItems->GetCount();
  if (count == 0) return;
  if (FItemIndex < 0) SelectIndex(0);
  else if (FItemIndex < count - 1) SelectIndex(FItemIndex + 1);
}

void TNeoMultiColumnDropDown::SelectPrevious() {
  if (FItems->GetCount() == 0) return;
  if (FItemIndex < 0) SelectIndex(0);
  else if (FItemIndex > 0) SelectIndex(FItemIndex - 1);
}

void TNeoMultiColumnDropDown::SelectNextPage() {
  const Integer count = FItems->GetCount();
  if (count == 0) return;
  // A page is ten items, cut off at the end: with 25 items, index 18 goes to min(28, 24) = 24.
  if (FItemIndex < 0) SelectIndex(0);
  else if (FItemIndex < count - 1) SelectIndex(std::min(FItemIndex + 10, count - 1));
}

void TNeoMultiColumnDropDown::SelectPreviousPage() {
  if (FItems->GetCount() == 0) return;
  if (FItemIndex < 0) SelectIndex(0);
  else if (FItemIndex > 0) SelectIndex(std::max(FItemIndex - 10, 0));
}

void TNeoMultiColumnDropDown::SelectFirst() {
  if (FItems->GetCount() > 0 && FItemIndex != 0) SelectIndex(0);
}

void TNeoMultiColumnDropDown::SelectLast() {
  const Integer count = FItems->GetCount();
  if (count > 0 && FItemIndex != count - 1) SelectIndex(count - 1);
}

// ---------------------------------------------------------------------------------------------
// The popup

void TNeoMultiColumnDropDown::DoBeforeDropDown() {
  inherited::DoBeforeDropDown();
  GetDropDownForm()->SetCancelOnDeActivate(false);
  // Stays set until DoShowDropDown returns, so that placing the row while the popup opens is not
  // taken by GridSelectCell as the user's choice.
  FShowing = true;
  if (FNeoColGrid) {
    FNeoColGrid->LoadFromDropDown();
    // A row chosen at an earlier opening is no choice of this one: closing without a key or a
    // press in the grid keeps the item as it is.
    FNeoColGrid->SetConfirmSelection(false);
    TGridOptions options = FNeoColGrid->GetOptions();
    options.Include(goThumbTracking);
    FNeoColGrid->SetOptions(options);
    FNeoColGrid->SetColor(GetDropDownColor());
    FNeoColGrid->OnSelectCell = [this](TObject* Sender, Integer ACol, Integer ARow, bool& CanSelect) {
      GridSelectCell(Sender, ACol, ARow, CanSelect);
    };
    FNeoColGrid->OnSelect = [this](TObject* Sender) { GridSelect(Sender); };
    // Item 4 is row 5. No item (-1) gives row 0, the header, and a row past the end can't be
    // selected either; both fall back to row 1.
    const Integer row = FItemIndex + 1;
    FNeoColGrid->SetRow(row < FNeoColGrid->GetFixedRows() || row >= FNeoColGrid->GetRowCount() ? 1 : row);
  }
  // The index to return to if the popup is cancelled; DoHideDropDown compares against it.
  FOldItemIndex = FItemIndex;
}

void TNeoMultiColumnDropDown::DoShowDropDown() {
  if (!GetEnabled() || GetReadOnly()) return;
  FOrgIndex = FItemIndex;
  // Runs on every way out, including an exception or a popup that did not open. Left set, the flag
  // would stop later cell selections from choosing an item.
  auto showing = ScopeExit([this] { FShowing = false; });
  inherited::DoShowDropDown();
  if (!FNeoColGrid || !GetDroppedDown()) return;
  FNeoColGrid->SetHoverSelect(FHoverSelect);
  FitColumnWidths();
  if (FNeoColGrid->GetRowCount() > 1) {
    const Integer row = FItemIndex < 0 || FItemIndex + 1 >= FNeoColGrid->GetRowCount() ? 1 : FItemIndex + 1;
    FNeoColGrid->SetRow(row);
    // A cell starting at the origin is treated as scrolled out of view, and the top row is moved
    // so that the chosen row comes last. Row 30 with 8 visible rows gives 30 - 8 + 1 = 23, so rows
    // 23 to 30 show; the top row never goes above the fixed rows.
    const TRect r = FNeoColGrid->CellBounds(FNeoColGrid->GetFixedCols(), FNeoColGrid->GetRow());
    if (r.left < 1 && r.top < 1)
      FNeoColGrid->SetTopRow(std::max(FNeoColGrid->GetFixedRows(),
                                      FNeoColGrid->GetRow() - FNeoColGrid->GetVisibleRowCount() + 1));
  }
}

void TNeoMultiColumnDropDown::PlaceDropDownControl() {
  // The grid must be the popup's control before the base places that control.
  if (FNeoColGrid && GetControl() != FNeoColGrid) SetControl(FNeoColGrid);
  inherited::PlaceDropDownControl();
}

void TNeoMultiColumnDropDown::UpdateDropDownSize() {
  inherited::UpdateDropDownSize();
  if (FDropDownAutoWidth && FNeoColGrid) FitPopupToGrid(this, FNeoColGrid, FNeoColGrid->GetGridWidth());
}

void TNeoMultiColumnDropDown::ConstrainDropDownHeight(Integer& AHeight) {
  // A popup the user can resize keeps its height, and without a positive row height there are no
  // whole rows to fit.
  if (GetDropDownSizeable() || FDropDownRowHeight <= 0) return;
  AHeight = WholeRowsPopupHeight(this, AHeight, FHeaderHeight, FDropDownRowHeight, 2);
}

void TNeoMultiColumnDropDown::FitColumnWidths() { FitColumnsToPopup(FNeoColGrid, FColumns.get()); }

void TNeoMultiColumnDropDown::DoHideDropDown(bool Cancel) {
  TDropDownForm* form = GetDropDownForm();
  // Visibility is read before the base call, which may hide the form. If the popup was not
  // showing, the index is neither restored nor taken from a grid row left over from earlier.
  if (!form || !form->GetVisible()) {
    inherited::DoHideDropDown(Cancel);
    return;
  }
  inherited::DoHideDropDown(Cancel);
  if (Cancel) {
    // Skipped when the index has not moved, because SetItemIndex would also overwrite the edit's
    // text.
    if (FOldItemIndex != FItemIndex) SetItemIndex(FOldItemIndex);
    return;
  }
  // Only a row confirmed by key or press counts; row 5 gives item 4. The result then becomes the
  // new index to return to.
  if (FNeoColGrid && FNeoColGrid->GetConfirmSelection()) SetItemIndex(FNeoColGrid->GetRow() - 1);
  FOldItemIndex = FItemIndex;
}

void TNeoMultiColumnDropDown::GridSelectCell(TObject*, Integer ACol, Integer ARow, bool&) {
  // Outside opening and wheel scrolling, the item follows the selected cell at once, while the
  // popup is still open. That is why a cancel has to put the old index back.
  if (!FNeoColGrid->GetMouseWheelSelection() && !FShowing) SetItemIndex(ARow - 1);
  if (!OnDropDownCellClick) return;
  const Integer item = ARow - FNeoColGrid->GetFixedRows();
  const String value = item >= 0 && item < FItems->GetCount() ? FItems->GetItems(item)->ColumnText(ACol) : String();
  OnDropDownCellClick(this, ACol, ARow, value);
}

void TNeoMultiColumnDropDown::GridSelect(TObject*) {
  if (FNeoColGrid->GetConfirmSelection()) SetItemIndex(FNeoColGrid->GetRow() - 1);
  // The popup is closed before OnSelect fires, so the handler finds the final item in place.
  DoHideDropDown(false);
  DoSelect();
}

// ---------------------------------------------------------------------------------------------
// Keys of the open popup

namespace {

bool IsGridNavigationKey(Word Key) { return Key == VK_PRIOR || Key == VK_NEXT || Key == VK_UP || Key == VK_DOWN; }

}  // namespace

void TNeoMultiColumnDropDown::ControlKeyDown(Word& Key, TShiftState Shift) {
  // Returns with Key unchanged, leaving plain Up, Down and page keys to the grid. Together with
  // Alt they go to the base instead.
  if (IsGridNavigationKey(Key) && !Shift.Contains(ssAlt)) return;
  inherited::ControlKeyDown(Key, Shift);
  if (Key == VK_TAB) {
    Key = 0;
    // Tab closes as an acceptance, not a cancel, so a confirmed row is kept.
    DoHideDropDown(false);
    SelectAll();
  }
}

void TNeoMultiColumnDropDown::ControlKeyUp(Word& Key, TShiftState Shift) {
  if (IsGridNavigationKey(Key) && !Shift.Contains(ssAlt)) return;
  inherited::ControlKeyUp(Key, Shift);
}

void TNeoMultiColumnDropDown::ControlKeyPress(Char& Key) {
  if ((EndsTypeAhead(Key) && !AltDown()) || !FNeoColGrid || FNeoColGrid->GetOptions().Contains(goEditing)) {
    FLookupEntry.clear();
    return;
  }
  const Integer i = LookupKey(Key);
  if (i < 0) {
    FLookupEntry.clear();
    return;
  }
  TNeoColGrid* grid = FNeoColGrid;
  const Integer row = grid->GetFixedRows() + i;
  if (row > grid->GetTopRow() + grid->GetVisibleRowCount() || row < grid->GetTopRow()) grid->SetTopRow(row);
  grid->SetRow(row);
  grid->SetCol(0);
}

Integer TNeoMultiColumnDropDown::LookupKey(Char Key) {
  if (Key == 8) {
    // Backspace takes back the last typed character, and with it a completed tail still selected.
    FLookupEntry = TypeAheadAfterBackspace(FLookupEntry, GetText(), GetSelStart(), GetSelLength());
    SetText(FLookupEntry);
    SetSelStart(static_cast<Integer>(GetText().size()));
    SetSelLength(0);
    return -1;
  }
  if (Key != 9) FLookupEntry += Key;
  String found;
  Integer index = -1;
  // The whole typed text is tried first, then the last key alone. With entries Anna and Bert,
  // typing A, n, B finds nothing for "AnB", so "B" starts a new search: the text becomes Bert with
  // "ert" selected.
  if (FindLookupItem(FLookupEntry, found, index)) {
    FItemIndex = index;
    SetText(found);
    const auto typed = static_cast<Integer>(FLookupEntry.size());
    SetSelStart(typed);
    SetSelLength(static_cast<Integer>(GetText().size()) - typed);
    return index;
  }
  if (Key != 9 && FindLookupItem(String(1, Key), found, index)) {
    FItemIndex = index;
    SetText(found);
    FLookupEntry = String(1, Key);
    SetSelStart(1);
    SetSelLength(static_cast<Integer>(GetText().size()) - 1);
    return index;
  }
  FLookupEntry.clear();
  return -1;
}

// ---------------------------------------------------------------------------------------------
// Keys of the edit

void TNeoMultiColumnDropDown::Dispatch(TMessage& Message) {
  if (Message.Msg != WM_KEYDOWN) {
    inherited::Dispatch(Message);
    return;
  }
  // Read before the base handles the key: a key that opens or closes the popup must not move the
  // item as well.
  const bool wasOpen = GetDroppedDown();
  inherited::Dispatch(Message);
  if (wasOpen || GetDroppedDown() || !GetEnabled() || GetReadOnly() || AltDown()) return;
  switch (Message.WParam) {
    case VK_PRIOR: SelectPreviousPage(); break;
    case VK_NEXT: SelectNextPage(); break;
    case VK_UP: SelectPrevious(); break;
    case VK_DOWN: SelectNext(); break;
    case VK_END:
      // With the editor enabled, Home and End are left to the edit's caret.
      if (!GetEditorEnabled()) SelectLast();
      break;
    case VK_HOME:
      if (!GetEditorEnabled()) SelectFirst();
      break;
    default: break;
  }
}

void TNeoMultiColumnDropDown::KeyDown(Word& Key, TShiftState Shift) {
  if (FLookupColumn < 0 || FItems->GetCount() == 0) {
    inherited::KeyDown(Key, Shift);
    return;
  }
  if (Key == VK_BACK || Key == VK_ESCAPE || Key == VK_DELETE) {
    workmode = false;
    FLookupStr.clear();
  } else if (Key == VK_RETURN) {
    // Enter takes an item only if the text is found as a whole entry, not just the beginning of
    // one. Read-only yields -1 and skips the choice, though ReturnIsTab still applies.
    const Integer i = GetReadOnly() ? -1 : FLookup.GetList()->IndexOf(GetText());
    if (i >= 0) {
      SetText(FLookup.GetEntry(i));
      SetItemIndex(i);
      Change();
    }
    if (GetReturnIsTab()) {
      // The Tab is posted and so handled after this key; zeroing Key keeps the base from also
      // acting on Enter.
      PostMessage(GetHandle(), WM_KEYDOWN, VK_TAB, 0);
      Key = 0;
    }
  } else {
    workmode = true;
  }
  inherited::KeyDown(Key, Shift);
  // Esc restores the item the popup opened with; in the closed edit there is nothing to restore.
  if (Key == VK_ESCAPE && GetDroppedDown()) SetItemIndex(FOrgIndex);
}

void TNeoMultiColumnDropDown::KeyPress(Char& Key) {
  // Enter's character arrives as a separate message after the key press, so it has to be dropped
  // here as well.
  if (Key == 13 && GetReturnIsTab()) Key = 0;
  else inherited::KeyPress(Key);
}

void TNeoMultiColumnDropDown::Change() {
  FItemChange = false;
  inherited::Change();
}

void TNeoMultiColumnDropDown::KeyUp(Word& Key, TShiftState Shift) {
  if (!(Key == VK_RETURN && GetReturnIsTab())) inherited::KeyUp(Key, Shift);
  // Backspace does not complete, or the tail just deleted would come straight back.
  if (Key == VK_BACK) {
    inherited::KeyUp(Key, Shift);
    return;
  }
  // Keys typed into the open popup reach here too; the popup's type-ahead has handled them, and
  // completing again would take its typed text for the whole found entry.
  if (!GetDroppedDown()) CompleteTypedText(Key);
}

// Completes the typed beginning from the first lookup entry that starts with it, the completed
// tail selected; the popup's row follows.
void TNeoMultiColumnDropDown::CompleteTypedText(Word Key) {
  SetModified(!GetText().empty());
  String search, prefix;
  if (Key > 31 && FLookupIncr) {
    BYTE state[256] = {};
    GetKeyboardState(state);
    WORD ch = 0;
    // ToAscii turns the virtual key into a character using the Shift and Caps Lock state. Any
    // result but 1, such as a dead key or a key without a character, restarts the collected text.
    if (ToAscii(Key, 0, state, &ch, 0) == 1) FLookupStr += static_cast<Char>(ch);
    else FLookupStr.clear();
    search = FLookupStr;
  } else {
    FLookupStr.clear();
    // Only the text before the caret counts as typed, since a completed tail follows it. The max
    // keeps a negative position from turning into a huge length.
    prefix = GetText().substr(0, static_cast<std::size_t>(std::max(GetSelStart(), 0)));
    search = prefix;
  }
  const Integer index = FindEntry(search);
  if (index >= 0) {
    const auto length = static_cast<Integer>(search.size());
    const String entry = FLookup.GetEntry(index);
    const String text = GetText();
    // Keeps the user's own letters and adds the entry's remainder: "be" against Bert gives "bert"
    // with "rt" selected. The min keeps substr from throwing when the entry is shorter than the
    // search text.
    SetText(text.substr(0, search.size()) + entry.substr(std::min(search.size(), entry.size()), 255));
    FItemIndex = FItemIdx = index;
    FItemSel = length;
    // Set after SetText, because a Change run by it would clear the flag again.
    FItemChange = true;
    FLookupEntry = GetText();
    SetSelStart(length);
    SetSelLength(static_cast<Integer>(GetText().size()) - length);
    // The grid is loaded when the popup opens, so while closed it may have fewer rows than there
    // are items.
    if (FNeoColGrid && FNeoColGrid->GetFixedRows() + index < FNeoColGrid->GetRowCount())
      FNeoColGrid->SetRow(FNeoColGrid->GetFixedRows() + index);
    return;
  }
  if (!prefix.empty()) {
    SetText(prefix);
    SetSelStart(static_cast<Integer>(prefix.size()));
  }
  // Still set only if no Change has come since the last completion; that item and its text are
  // then put back.
  if (FItemChange) {
    SetItemIndex(FItemIdx);
    FItemChange = false;
  }
}

// ---------------------------------------------------------------------------------------------
// Styles

// The edit's preset first, so that what the popup grid sets here is what the style leaves.
void TNeoMultiColumnDropDown::SetSelectionColorStyle(TSelectionColorStyle Value) {
  inherited::SetSelectionColorStyle(Value);
  ApplyColumnSelectionStyle(Value, FLineColor, FFixedLineColor, FSelectionColor);
}

void TNeoMultiColumnDropDown::SetComponentStyle(TNeoStyle AStyle) {
  // Reset to custom before the base and the preset run, so that whatever selection style they
  // choose stands. The lambda goes through this class's setter, which also updates the popup's
  // line and selection colours.
  SetSelectionColorStyle(scCustom);
  inherited::SetComponentStyle(AStyle);
  ApplyColumnStylePreset(TColumnPresets::MultiColumn, AStyle,
                         TColumnStyleTarget{FHeaderColor, FHeaderColorTo, FHeaderFont.get(), FLineColor, FFixedLineColor,
                                            FSelectionColor, FSelectionColorTo, FSelectionTextColor,
                                            [this](TSelectionColorStyle S) { SetSelectionColorStyle(S); }});
}
