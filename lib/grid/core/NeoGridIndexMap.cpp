// TNeoGridIndexMap: shown flags with a Fenwick tree over them (see the header).
#include "lib/grid/core/NeoGridIndexMap.h"

#include <algorithm>

namespace {

std::size_t LowBit(std::size_t I) { return I & (~I + 1); }

}  // namespace

void TNeoGridIndexMap::SetCount(Integer Value) {
  Value = std::max(Value, 0);
  if (Value == Count()) return;
  FShown.resize(static_cast<std::size_t>(Value), true);
  Rebuild();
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
  FTopBit = 1;
  while (FTopBit * 2 <= FShown.size()) FTopBit *= 2;
  if (FShown.empty()) FTopBit = 0;
}

void TNeoGridIndexMap::Add(std::size_t Index, Integer Delta) {
  FShownCount += Delta;
  for (std::size_t i = Index + 1; i < FTree.size(); i += LowBit(i)) FTree[i] += Delta;
}
