// TNeoGridIndexMap: shown flags with a Fenwick tree over them (see the header).
#include "lib/grid/core/NeoGridIndexMap.h"

#include <algorithm>

namespace {

std::size_t LowBit(std::size_t I) { return I & (~I + 1); }

}  // namespace

void TNeoGridIndexMap::SetCount(Integer Value) {
  Value = std::max(Value, 0);
  if (Value == Count()) return;
  if (Value < Count()) {
    // A Fenwick tree's first k nodes cover the first k entries alone: cutting keeps them exact.
    FShown.resize(static_cast<std::size_t>(Value));
    FTree.resize(FShown.size() + 1);
    FShownCount = RealToDispl(Value);
    SetTopBit();
  } else if (static_cast<std::size_t>(Value - Count()) * 32 < static_cast<std::size_t>(Value)) {
    // A few entries more (a grid widened a column at a time) are added in O(log n) each; a
    // whole rebuild would make such growth quadratic.
    while (Count() < Value) Append(true);
  } else {
    FShown.resize(static_cast<std::size_t>(Value), true);
    Rebuild();
  }
}

bool TNeoGridIndexMap::IsHidden(Integer Real) const {
  if (Real < 0 || Real >= Count()) return false;
  return !FShown[static_cast<std::size_t>(Real)];
}

void TNeoGridIndexMap::SetHidden(Integer Real, bool Hidden) {
  if (Real < 0 || Real >= Count() || FShown[static_cast<std::size_t>(Real)] == !Hidden) return;
  FShown[static_cast<std::size_t>(Real)] = !Hidden;
  Add(static_cast<std::size_t>(Real), Hidden ? -1 : 1);
}

Integer TNeoGridIndexMap::RealToDispl(Integer Real) const {
  Real = std::clamp(Real, 0, Count());
  Integer shown = 0;
  for (auto i = static_cast<std::size_t>(Real); i > 0; i -= LowBit(i)) shown += FTree[i];
  return shown;
}

Integer TNeoGridIndexMap::DisplToReal(Integer Displ) const {
  if (Displ < 0 || Displ >= FShownCount) return -1;
  // Descends the tree to the largest position whose prefix holds Displ shown entries; the entry
  // after it is the (Displ + 1)-th shown one.
  std::size_t pos = 0;
  Integer left = Displ;
  for (std::size_t step = FTopBit; step > 0; step >>= 1) {
    std::size_t next = pos + step;
    if (next < FTree.size() && FTree[next] <= left) {
      pos = next;
      left -= FTree[next];
    }
  }
  return static_cast<Integer>(pos);
}

void TNeoGridIndexMap::Insert(Integer Real, bool Hidden) {
  if (Real < 0 || Real > Count()) return;
  if (Real == Count()) return Append(!Hidden);
  FShown.insert(FShown.begin() + Real, !Hidden);
  Rebuild();
}

void TNeoGridIndexMap::Remove(Integer Real) {
  if (Real < 0 || Real >= Count()) return;
  FShown.erase(FShown.begin() + Real);
  Rebuild();
}

void TNeoGridIndexMap::Move(Integer From, Integer To) {
  if (From == To || From < 0 || To < 0 || From >= Count() || To >= Count()) return;
  bool shown = FShown[static_cast<std::size_t>(From)];
  FShown.erase(FShown.begin() + From);
  FShown.insert(FShown.begin() + To, shown);
  Rebuild();
}

void TNeoGridIndexMap::Rebuild() {
  FTree.assign(FShown.size() + 1, 0);
  FShownCount = 0;
  for (std::size_t i = 1; i < FTree.size(); ++i) {
    if (FShown[i - 1]) {
      FTree[i] += 1;
      ++FShownCount;
    }
    std::size_t parent = i + LowBit(i);
    if (parent < FTree.size()) FTree[parent] += FTree[i];
  }
  SetTopBit();
}

void TNeoGridIndexMap::Append(bool Shown) {
  if (FTree.empty()) FTree.push_back(0);
  FShown.push_back(Shown);
  // Node i covers the entries i - LowBit(i) + 1 .. i: the new entry and the ones before it that
  // the tree already counts, a difference of two prefix sums.
  const std::size_t i = FShown.size();
  const auto before = static_cast<Integer>(i - 1), from = static_cast<Integer>(i - LowBit(i));
  FTree.push_back((Shown ? 1 : 0) + RealToDispl(before) - RealToDispl(from));
  if (Shown) ++FShownCount;
  SetTopBit();
}

void TNeoGridIndexMap::SetTopBit() {
  FTopBit = 0;
  if (FShown.empty()) return;
  for (FTopBit = 1; FTopBit * 2 <= FShown.size();) FTopBit *= 2;
}

void TNeoGridIndexMap::Add(std::size_t Index, Integer Delta) {
  FShownCount += Delta;
  for (std::size_t i = Index + 1; i < FTree.size(); i += LowBit(i)) FTree[i] += Delta;
}
