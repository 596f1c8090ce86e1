// The sizes and offsets of a grid's columns or rows.
//
// While every size is the default, offsets are a product. Once one size differs, each cell either
// has a size of its own or follows the default (FollowDefault in the array), and two Fenwick trees
// give the prefix sums in O(log n): one over the own sizes (negative sizes count as 0), one counting
// the cells that follow. A changed default therefore moves every following cell at once, which is
// what makes Grow cost the own sizes only. The grid lines are added by formula (one line width
// after each fixed cell, another after each scrolling one). Changing the count rebuilds the trees in
// O(n).
#include <algorithm>
#include <limits>

#include "platform/ui/Grids.h"

namespace grids {

namespace {

constexpr Integer FollowDefault = std::numeric_limits<Integer>::min();

template <typename T>
void AddAt(std::vector<T>& Tree, Integer Index, T Delta) {
  for (std::size_t i = static_cast<std::size_t>(Index) + 1; i < Tree.size(); i += i & (~i + 1)) Tree[i] += Delta;
}

template <typename T>
T PrefixSum(const std::vector<T>& Tree, Integer N) {
  T sum = 0;
  for (auto i = static_cast<std::size_t>(N); i > 0; i -= i & (~i + 1)) sum += Tree[i];
  return sum;
}

// The line widths after cells 0 .. N-1 (N >= 0): one after each of the Fixed first cells, another
// after each cell beyond them.
Int64 LinesBefore(Integer N, Integer Fixed, Integer FixedLine, Integer Line) {
  return static_cast<Int64>(std::min(N, Fixed)) * FixedLine +
         static_cast<Int64>(std::max(0, N - Fixed)) * Line;
}

}  // namespace

void TGridAxis::SetCount(Integer Value) {
  Value = std::max(Value, 0);
  if (Value == FCount) return;
  FCount = Value;
  if (!FSizes.empty()) {
    FSizes.resize(static_cast<std::size_t>(FCount), FollowDefault);
    Rebuild();
  }
}

void TGridAxis::SetDefaultSize(Integer Value) {
  FDefault = Value;
  FSizes.clear();
  FSizes.shrink_to_fit();
  FOwn.clear();
  FOwn.shrink_to_fit();
  FTree.clear();
  FTree.shrink_to_fit();
  FFollowing.clear();
  FFollowing.shrink_to_fit();
}

Integer TGridAxis::Size(Integer Index) const {
  if (Index < 0 || Index >= FCount || FSizes.empty()) return FDefault;
  Integer own = FSizes[static_cast<std::size_t>(Index)];
  return own == FollowDefault ? FDefault : own;
}

void TGridAxis::SetSize(Integer Index, Integer Value) {
  if (Index < 0 || Index >= FCount) return;
  Value = std::max(Value, FollowDefault + 1);
  if (FSizes.empty()) {
    if (Value == FDefault) return;
    FSizes.assign(static_cast<std::size_t>(FCount), FollowDefault);
    FSizes[static_cast<std::size_t>(Index)] = Value;
    Rebuild();
    return;
  }
  Integer& own = FSizes[static_cast<std::size_t>(Index)];
  if (own == FollowDefault) {
    FOwn.push_back(Index);
    AddToTrees(Index, std::max(Value, 0), -1);
  } else {
    AddToTrees(Index, static_cast<Int64>(std::max(Value, 0)) - std::max(own, 0), 0);
  }
  own = Value;
}

void TGridAxis::Grow(Integer Delta) {
  auto grown = [Delta](Integer Size) {
    return Size > 0 && static_cast<Int64>(Size) + Delta > 0 && static_cast<Int64>(Size) + Delta <= std::numeric_limits<Integer>::max()
               ? Size + Delta
               : Size;
  };
  FDefault = grown(FDefault);
  for (Integer index : FOwn) {
    Integer& own = FSizes[static_cast<std::size_t>(index)];
    Integer next = grown(own);
    AddToTrees(index, static_cast<Int64>(next) - own, 0);   // both positive, or equal
    own = next;
  }
}

void TGridAxis::AddToTrees(Integer Index, Int64 Size, Integer Following) {
  if (Size != 0) AddAt(FTree, Index, Size);
  if (Following != 0) AddAt(FFollowing, Index, Following);
}

void TGridAxis::SetLines(Integer Fixed, Integer FixedLine, Integer Line) {
  FFixed = std::max(Fixed, 0);
  FFixedLine = std::max(FixedLine, 0);
  FLine = std::max(Line, 0);
}

void TGridAxis::Rebuild() {
  FTree.assign(FSizes.size() + 1, 0);
  FFollowing.assign(FSizes.size() + 1, 0);
  FOwn.clear();
  for (std::size_t i = 1; i < FTree.size(); ++i) {
    Integer own = FSizes[i - 1];
    if (own == FollowDefault)
      FFollowing[i] += 1;
    else {
      FTree[i] += std::max(own, 0);
      FOwn.push_back(static_cast<Integer>(i - 1));
    }
    std::size_t parent = i + (i & (~i + 1));
    if (parent < FTree.size()) {
      FTree[parent] += FTree[i];
      FFollowing[parent] += FFollowing[i];
    }
  }
}

Int64 TGridAxis::SizeSum(Integer N) const {
  N = std::clamp(N, 0, FCount);
  if (FSizes.empty()) return static_cast<Int64>(N) * std::max(FDefault, 0);
  return PrefixSum(FTree, N) + static_cast<Int64>(PrefixSum(FFollowing, N)) * std::max(FDefault, 0);
}

Int64 TGridAxis::Offset(Integer N) const {
  if (N <= 0) return 0;
  const Int64 lines = LinesBefore(N, FFixed, FFixedLine, FLine);
  if (N > FCount) {
    // Past the last cell: default-sized cells, as a grid that grows would have them.
    Int64 extra = static_cast<Int64>(N - FCount) * std::max(FDefault, 0);
    return SizeSum(FCount) + extra + lines;
  }
  return SizeSum(N) + lines;
}

Integer TGridAxis::CellAt(Int64 Pixel) const {
  if (Pixel < 0) return -1;
  if (Pixel >= Offset(FCount)) return FCount;
  // The largest n with Offset(n) <= Pixel: Offset grows with n (no cell counts less than 0).
  if (!FSizes.empty()) {
    // Down the trees: each step takes a whole node's cells, their sizes and lines, while the
    // offset stays within Pixel.
    const Int64 followSize = std::max(FDefault, 0);
    Integer n = 0;
    Int64 reached = 0;
    std::size_t step = 1;
    while (step * 2 < FTree.size()) step *= 2;
    for (; step > 0; step /= 2) {
      const std::size_t next = static_cast<std::size_t>(n) + step;
      if (next >= FTree.size()) continue;
      const auto to = static_cast<Integer>(next);
      const Int64 node = FTree[next] + static_cast<Int64>(FFollowing[next]) * followSize +
                         LinesBefore(to, FFixed, FFixedLine, FLine) -
                         LinesBefore(n, FFixed, FFixedLine, FLine);
      if (reached + node > Pixel) continue;
      reached += node;
      n = to;
    }
    return n;
  }
  Integer lo = 0, hi = FCount - 1;
  while (lo < hi) {
    Integer mid = lo + (hi - lo + 1) / 2;
    if (Offset(mid) <= Pixel)
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo;
}

Integer TGridAxis::FirstToShow(Integer Last, Int64 Extent, Integer From) const {
  // The smallest First in [From, Last] with Offset(Last + 1) - Offset(First) <= Extent, counting
  // the last cell without its line; Last when even it alone does not fit.
  if (Last < From) return From;
  Int64 end = Offset(Last + 1) - (Last >= FFixed ? FLine : FFixedLine);
  Integer lo = From, hi = Last;
  while (lo < hi) {
    Integer mid = lo + (hi - lo) / 2;
    if (end - Offset(mid) <= Extent)
      hi = mid;
    else
      lo = mid + 1;
  }
  return lo;
}

}  // namespace grids

namespace grids {

void TGridAxis::Move(Integer From, Integer To) {
  if (FSizes.empty() || From == To || From < 0 || To < 0 || From >= FCount || To >= FCount) return;
  auto f = FSizes.begin() + From, t = FSizes.begin() + To;
  if (From < To)
    std::rotate(f, f + 1, t + 1);
  else
    std::rotate(t, f, f + 1);
  Rebuild();
}

void TGridAxis::Rotate(Integer First, Integer Middle, Integer Last) {
  if (FSizes.empty() || First < 0 || Middle <= First || Last <= Middle || Last > FCount) return;
  std::rotate(FSizes.begin() + First, FSizes.begin() + Middle, FSizes.begin() + Last);
  Rebuild();
}

}  // namespace grids
