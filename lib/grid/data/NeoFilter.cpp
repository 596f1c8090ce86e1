// TFilterData and TFilter: the grid's filter conditions.
#include "lib/grid/data/NeoFilter.h"

#include "lib/grid/core/NeoStringGrid.h"

// Keeps the grid's filter as a list of column conditions, each with the operation that joins it to
// the running result. A condition is set ready-made or built by BuildCondition from a plain value
// and the item's filter type. Changes to an item's values end in Touch, which gives it a new
// revision. The collection looks items up by column, the first match winning, and repaints only
// row 0 of the grid or a cell in it.
TFilterData::TFilterData(TCollection* Collection) : TCollectionItem(Collection) {}

void TFilterData::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TFilterData*>(Source);
  if (!s) {
    TCollectionItem::Assign(Source);
    return;
  }
  FColumn = s->FColumn;
  FCondition = s->FCondition;
  FCaseSensitive = s->FCaseSensitive;
  FData = s->FData;
  FPrefix = s->FPrefix;
  FSuffix = s->FSuffix;
  FOperation = s->FOperation;
  FRemoveAccented = s->FRemoveAccented;
  // The fields were written past their setters, so the revision is advanced here; the source's
  // number is not copied, as revisions stay unique.
  Touch();
}

void TFilterData::BuildCondition(const String& S) {
  // With ftContains, Oslo gives *Oslo* and New York gives *"New York"*: the quotes enclose the
  // value only, the wildcards stay outside.
  const String v = S.find(u' ') != String::npos ? u"\"" + S + u"\"" : S;
  switch (FFilterType) {
    case ftStartsWith: FCondition = v + u"*"; break;
    case ftEndsWith: FCondition = u"*" + v; break;
    case ftContains: FCondition = u"*" + v + u"*"; break;
    case ftNotContains: FCondition = u"!*" + v + u"*"; break;
    case ftEqual: FCondition = v; break;
    case ftNotEqual: FCondition = u"!" + v; break;
    case ftLargerThan: FCondition = u">" + v; break;
    case ftSmallerThan: FCondition = u"<" + v; break;
    case ftClear:
    case ftNone: return;
  }
  Touch();
}

TFilter::TFilter(TNeoStringGrid* AOwner) : TCollection(TFilterData::StaticClass()), FOwner(AOwner) {}

TFilter::~TFilter() = default;

TPersistent* TFilter::GetOwner() const {
  return FOwner;
}

TFilterData* TFilter::Add() {
  auto* item = static_cast<TFilterData*>(TCollection::Add());
  // The count already includes the new item, so 1 means it is the first.
  item->SetOperation(GetCount() == 1 ? foNONE : foAND);
  return item;
}

TFilterData* TFilter::Add(Integer AColumn, const String& ACondition, TFilterOperation AOperation) {
  auto* item = static_cast<TFilterData*>(TCollection::Add());
  item->SetColumn(static_cast<SmallInt>(AColumn));
  item->SetCondition(ACondition);
  item->SetOperation(AOperation);
  return item;
}

TFilterData* TFilter::Insert(Integer Index) {
  (void)Index;
  return static_cast<TFilterData*>(TCollection::Add());
}

TFilterData* TFilter::GetColFilter(Integer Col) {
  for (Integer i = 0; i < GetCount(); ++i)
    if (GetItems(i)->GetColumn() == Col) return GetItems(i);
  // Asking for a column without a condition adds an item, so HasFilter is true for it afterwards,
  // even with an empty condition.
  TFilterData* item = Add();
  item->SetColumn(static_cast<SmallInt>(Col));
  return item;
}

void TFilter::RemoveColumnFilter(Integer Col) {
  // Runs from the end, because Delete shifts later items down and a forward loop would skip the
  // next one.
  for (Integer i = GetCount() - 1; i >= 0; --i)
    if (GetItems(i)->GetColumn() == Col) Delete(i);
  if (FOwner) FOwner->RepaintCell(Col, 0);
}

bool TFilter::HasFilter(Integer Col) const {
  for (Integer i = 0; i < GetCount(); ++i)
    if (GetItems(i)->GetColumn() == Col) return true;
  return false;
}

bool TFilter::HasOtherFilter(Integer Col) const {
  for (Integer i = 0; i < GetCount(); ++i)
    if (GetItems(i)->GetColumn() != Col) return true;
  return false;
}

TFilterType TFilter::HasFilterType(Integer Col) const {
  for (Integer i = 0; i < GetCount(); ++i)
    if (GetItems(i)->GetColumn() == Col) return GetItems(i)->GetFilterType();
  return ftContains;
}

void TFilter::Update(TCollectionItem* Item) {
  TCollection::Update(Item);
  if (FOwner && !FOwner->GetComponentState().Contains(csDestroying)) FOwner->RepaintRow(0);
}
