// The hidden-row store: entries in ascending real row index, the sorted index lookup, and the
// rank and select between real and display rows over it.
#include "lib/grid/data/NeoGridItems.h"

#include <algorithm>
#include <iterator>

// One entry per hidden row, a million of them for a filter on a large grid.
static_assert(sizeof(TGridItem) <= 32);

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
  MergeBuilt(Items.size(), [&](auto Add) {
    for (TGridItem& item : Items) Add(std::move(item));
  });
}

void TGridItems::KeepBuffer(std::vector<TGridItem> Used) {
  if (!FItems.empty() || Used.capacity() <= FItems.capacity()) return;
  Used.clear();
  FItems.swap(Used);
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

Integer TGridItems::RealToDispl(Integer Real) {
  if (FItems.empty()) return Real;
  const std::vector<Integer>& lookup = Lookup();
  return Real - static_cast<Integer>(std::lower_bound(lookup.begin(), lookup.end(), Real) - lookup.begin());
}

// Display row d is real row d + j, with j the first position where lookup[j] - j > d: the
// entries below it are exactly the hidden rows that come before it.
Integer TGridItems::DisplToReal(Integer Displ) {
  if (FItems.empty()) return Displ;
  if (Displ < 0) return -1;
  const std::vector<Integer>& lookup = Lookup();
  std::size_t lo = 0, hi = lookup.size();
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    if (lookup[mid] - static_cast<Integer>(mid) > Displ)
      hi = mid;
    else
      lo = mid + 1;
  }
  return Displ + static_cast<Integer>(lo);
}

const std::vector<Integer>& TGridItems::Lookup() {
  if (!FLookupValid) {
    FLookup.resize(FItems.size());
    for (std::size_t i = 0; i < FItems.size(); ++i) FLookup[i] = FItems[i].GetIdx();
    FLookupValid = true;
  }
  return FLookup;
}

std::vector<Integer> TGridItems::LendNumbers() {
  std::vector<Integer> lent;
  lent.swap(FNumbers);
  lent.clear();
  return lent;
}

void TGridItems::KeepNumbers(std::vector<Integer> Used) {
  if (Used.capacity() > FNumbers.capacity()) FNumbers.swap(Used);
}
