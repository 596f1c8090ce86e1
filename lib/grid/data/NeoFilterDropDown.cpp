// The filter drop-down's and the filter edit row's option objects, and the two value lists.
#include "lib/grid/data/NeoFilterDropDown.h"

#include "lib/base/NeoSetter.h"
#include "lib/grid/core/NeoOptionGroup.h"

// ---------------------------------------------------------------------------------------------
// TFilterDropDown
// ---------------------------------------------------------------------------------------------
TFilterDropDown::TFilterDropDown()
    : FFont(std::make_unique<TFont>()), FGlyph(std::make_unique<TBitmap>()), FGlyphActive(std::make_unique<TBitmap>()) {
  // Editing a bitmap obtained from GetGlyph does not pass through SetGlyph, so the bitmap's own
  // event has to report it.
  FGlyph->OnChange = [this](TObject*) { Changed(); };
  FGlyphActive->OnChange = [this](TObject*) { Changed(); };
}

TFilterDropDown::~TFilterDropDown() = default;

void TFilterDropDown::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TFilterDropDown*>(Source);
  if (!s) {
    TPersistent::Assign(Source);
    return;
  }
  FCaseSensitive = s->FCaseSensitive;
  FColor = s->FColor;
  FColumnWidth = s->FColumnWidth;
  FFont->Assign(s->FFont.get());
  FHeight = s->FHeight;
  FWidth = s->FWidth;
  FGlyph->Assign(s->FGlyph.get());
  FGlyphActive->Assign(s->FGlyphActive.get());
  FTextChecked = s->FTextChecked;
  FTextUnChecked = s->FTextUnChecked;
  FIgnoreHTML = s->FIgnoreHTML;
  FMethod = s->FMethod;
}

void TFilterDropDown::SetGlyph(TBitmap* Value) {
  FGlyph->Assign(Value);
  Changed();
}

void TFilterDropDown::SetGlyphActive(TBitmap* Value) {
  FGlyphActive->Assign(Value);
  Changed();
}

void TFilterDropDown::Changed() {
  if (OnChange) OnChange(this);
}

// ---------------------------------------------------------------------------------------------
// TFilterEdit
// ---------------------------------------------------------------------------------------------
TFilterEdit::TFilterEdit(TNeoStringGrid* AOwner) : FOwner(AOwner), FTypeNames(std::make_unique<TStringList>()) {
  // A caption's position is its TFilterType value: Starts with is 0 for ftStartsWith, Clear is 8
  // for ftClear. ftNone, 9, has no caption. Reordering one list without the other would mislabel
  // the operators.
  for (const char16_t* name : {u"Starts with", u"Ends with", u"Contains", u"Not contains", u"Equal", u"Not equal",
                               u"Larger than", u"Smaller than", u"Clear"})
    FTypeNames->Add(name);
}

TFilterEdit::~TFilterEdit() = default;

void TFilterEdit::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TFilterEdit*>(Source);
  if (!s) {
    TPersistent::Assign(Source);
    return;
  }
  FCaseSensitive = s->FCaseSensitive;
  SetColor(s->FColor);
  SetColumns(s->FColumns);
  // Runs before SetRow, so if the enabled state flips, the row cleared is the one this object had
  // before the copy.
  SetEnabled(s->FEnabled);
  SetRow(s->FRow);
  FTypeNames->Assign(s->FTypeNames.get());
}

void TFilterEdit::RepaintOwner() {
  if (FOwner) FOwner->Invalidate();
}

void TFilterEdit::SetColor(TColor Value) { SetChanged(FColor, Value, [this] { RepaintOwner(); }); }

void TFilterEdit::SetColumns(TFilterDropDownColumns Value) { SetChanged(FColumns, Value, [this] { RepaintOwner(); }); }

void TFilterEdit::SetRow(Integer Value) { SetChanged(FRow, Value, [this] { RepaintOwner(); }); }

void TFilterEdit::SetEnabled(bool Value) {
  // The new value is stored before either return, so an object without a grid still keeps its
  // state. Setting the same value again leaves the filter and the typed texts alone.
  if (!AssignChanged(FEnabled, Value)) return;
  if (!FOwner) return;
  FOwner->Invalidate();
  FOwner->SetFilterActive(false);
  FOwner->GetFilter()->Clear();
  if (FRow >= 0 && FRow < FOwner->GetRowCount()) FOwner->ClearRows(FRow, 1);
  // Comes after ClearRows, which could otherwise wipe header texts just written to that row.
  if (!Value && FOwner->GetColumnHeaders()->GetCount() > 0) FOwner->ShowColumnHeaders();
}

// ---------------------------------------------------------------------------------------------
// TDropList
// ---------------------------------------------------------------------------------------------
TDropList::TDropList(TComponent* AOwner) : TPopupList<TListBox>(AOwner) {}

void TDropList::ListKey(UINT Key) {
  switch (Key) {
    case VK_RETURN:
      // Closes first, so the OnSelect handler runs with the list already closed up.
      CloseUp();
      if (OnSelect) OnSelect(this, GetItemIndex());
      return;
    case VK_ESCAPE:
      CloseUp();
      if (OnClose) OnClose(this);
      return;
    default: inherited::ListKey(Key);
  }
}

void TDropList::ListRelease(TPoint P) {
  // A release off the items leaves the list open. The index reported below is the list's
  // selection, not the position tested here.
  if (ItemAtPos(P, true) < 0) return;
  CloseUp();
  if (OnSelect) OnSelect(this, GetItemIndex());
}

void TDropList::Cancel() {
  // The handler runs before closing, the reverse of ListKey, so it is called ahead of CloseUp.
  if (OnCancelMode) OnCancelMode(this);
  CloseUp();
}

TRect TDropList::KeepOpenRect() {
  TRect r = GetClientRect();
  // With a client top of 0 the result is -20, so a point at y -5 lies inside and one at -21 does
  // not.
  r.top -= 20;
  return r;
}

// ---------------------------------------------------------------------------------------------
// TDropCheckList
// ---------------------------------------------------------------------------------------------
TDropCheckList::TDropCheckList(TComponent* AOwner) : TPopupList<TCheckListBox>(AOwner) {}

void TDropCheckList::ClickCheck() {
  // The handler gets the index only and has to read the new check state from the list itself.
  if (OnSelect) OnSelect(this, GetItemIndex());
}

void TDropCheckList::ListKey(UINT Key) {
  // Enter has no special case here, unlike in TDropList; it goes to the inherited handling with
  // the other keys.
  if (Key != VK_ESCAPE) {
    inherited::ListKey(Key);
    return;
  }
  CloseUp();
  if (OnClose) OnClose(this);
}

void TDropCheckList::Cancel() {
  if (OnCancelMode) OnCancelMode(this);
  CloseUp();
}
