// The hidden-row store: entries in ascending real row index, and the sorted index lookup.
#include "lib/grid/data/NeoGridItems.h"

#include <algorithm>
#include <iterator>

TStrings* TGridItem::GetItems() const {
  if (!FItems) {
    FItems = std::make_unique<TStringList>();
    FItems->SetCapacity(FColumns);
    for (Integer c = 0; c < FColumns; ++c) FItems->AddObject(String(FRow.Text(c)), FRow.Object(c));
    FRow = TDetachedRow();
  }
  return FItems.get();
}

namespace {
bool IdxBelow(const TGridItem& Item, Integer Idx) { return Item.GetIdx() < Idx; }
bool ByIdx(const TGridItem& A, const TGridItem& B) { return A.GetIdx() < B.GetIdx(); }
}  // namespace

Integer TGridItems::LowerBound(Integer Idx) const {
  return static_cast<Integer>(std::lower_bound(FItems.begin(), FItems.end(), Idx, IdxBelow) - FItems.begin());
}

const TGridItem* TGridItems::Find(Integer Idx) const {
  const auto it = std::lower_bound(FItems.begin(), FItems.end(), Idx, IdxBelow);
  return it != FItems.end() && it->GetIdx() == Idx ? &*it : nullptr;
}

void TGridItems::Insert(TGridItem Item) {
  DropLookup();
  const auto at = std::lower_bound(FItems.begin(), FItems.end(), Item.GetIdx(), IdxBelow);
  FItems.insert(at, std::move(Item));
}

void TGridItems::Merge(std::vector<TGridItem> Items) {
  if (Items.empty()) return;
  DropLookup();
  if (FItems.empty()) {
    FItems = std::move(Items);
    return;
  }
  if (FItems.back().GetIdx() < Items.front().GetIdx()) {
    FItems.reserve(FItems.size() + Items.size());
    std::move(Items.begin(), Items.end(), std::back_inserter(FItems));
    return;
  }
  std::vector<TGridItem> merged;
  merged.reserve(FItems.size() + Items.size());
  std::merge(std::make_move_iterator(FItems.begin()), std::make_move_iterator(FItems.end()),
             std::make_move_iterator(Items.begin()), std::make_move_iterator(Items.end()), std::back_inserter(merged),
             ByIdx);
  FItems = std::move(merged);
}

std::vector<TGridItem> TGridItems::Extract(Integer First, Integer Count) {
  DropLookup();
  const auto from = FItems.begin() + First, to = from + Count;
  std::vector<TGridItem> taken(std::make_move_iterator(from), std::make_move_iterator(to));
  FItems.erase(from, to);
  return taken;
}

void TGridItems::Shift(Integer After, Integer Delta) {
  DropLookup();
  for (auto it = std::upper_bound(FItems.begin(), FItems.end(), After,
                                  [](Integer Idx, const TGridItem& Item) { return Idx < Item.GetIdx(); });
       it != FItems.end(); ++it)
    it->SetIdx(it->GetIdx() + Delta);
}

const std::vector<Integer>& TGridItems::Lookup() {
  if (!FLookup) {
    FLookup = std::make_unique<std::vector<Integer>>();
    FLookup->reserve(FItems.size());
    for (const TGridItem& item : FItems) FLookup->push_back(item.GetIdx());
  }
  return *FLookup;
}
