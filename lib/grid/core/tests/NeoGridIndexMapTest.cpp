// The grid's index map against a plain array of shown flags walked entry by entry: random hide,
// show, insert, remove, move and resize sequences, every mapping compared after each step.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "lib/grid/core/NeoGridIndexMap.h"

namespace {

// The oracle: the flags as a plain array, the mappings as loops over it.
struct TIndexMapOracle {
  std::vector<bool> Shown;

  // Counts the shown entries strictly before Real, so a hidden entry maps to the place the next
  // shown one takes. With shown, hidden, shown, entries 1 and 2 both give 1. A Real past the end
  // gives the total shown, a negative one 0.
  Integer RealToDispl(Integer Real) const {
    Integer shown = 0;
    for (Integer i = 0; i < Real && i < static_cast<Integer>(Shown.size()); ++i)
      if (Shown[static_cast<std::size_t>(i)]) ++shown;
    return shown;
  }
  // The count starts at 0 and only grows, so a negative Displ never matches and ends at -1, as
  // does one past the last shown entry.
  Integer DisplToReal(Integer Displ) const {
    for (Integer i = 0, shown = 0; i < static_cast<Integer>(Shown.size()); ++i) {
      if (!Shown[static_cast<std::size_t>(i)]) continue;
      if (shown == Displ) return i;
      ++shown;
    }
    return -1;
  }
};

// A failed ASSERT leaves only this helper, so the caller has to check HasFatalFailure itself to
// stop.
void ExpectIndexMapMatches(const TNeoGridIndexMap& Map, const TIndexMapOracle& Oracle, int Step) {
  auto n = static_cast<Integer>(Oracle.Shown.size());
  ASSERT_EQ(Map.Count(), n) << "step " << Step;
  Integer hidden = 0;
  for (Integer i = 0; i < n; ++i) {
    bool shown = Oracle.Shown[static_cast<std::size_t>(i)];
    if (!shown) ++hidden;
    ASSERT_EQ(Map.IsHidden(i), !shown) << "step " << Step << " entry " << i;
    ASSERT_EQ(Map.RealToDispl(i), Oracle.RealToDispl(i)) << "step " << Step << " real " << i;
  }
  ASSERT_EQ(Map.RealToDispl(n), Oracle.RealToDispl(n)) << "step " << Step;
  ASSERT_EQ(Map.HiddenCount(), hidden) << "step " << Step;
  ASSERT_EQ(Map.ShownCount(), n - hidden) << "step " << Step;
  // Both ends lie one outside the shown range, so the -1 answers are compared as well.
  for (Integer d = -1; d <= n - hidden; ++d)
    ASSERT_EQ(Map.DisplToReal(d), Oracle.DisplToReal(d)) << "step " << Step << " display " << d;
}

TEST(NeoGridIndexMap, RandomOperationsMatchThePlainWalk) {
  // The seed is fixed and the generator's sequence is set by the standard, so a failing step
  // number can be reached again.
  std::mt19937 random(20261211);
  TNeoGridIndexMap map;
  TIndexMapOracle oracle;
  auto pick = [&](Integer Below) { return static_cast<Integer>(random() % static_cast<unsigned>(Below)); };
  for (int step = 0; step < 10000; ++step) {
    auto n = static_cast<Integer>(oracle.Shown.size());
    switch (random() % 7) {
      case 0:
      case 1: {  // hide, sometimes outside the map
        // Spans -1 to n, one index too far on either side. The oracle skips those two, so the map
        // has to ignore them.
        Integer i = pick(n + 2) - 1;
        map.SetHidden(i, true);
        if (i >= 0 && i < n) oracle.Shown[static_cast<std::size_t>(i)] = false;
        break;
      }
      case 2: {  // show
        Integer i = pick(n + 2) - 1;
        map.SetHidden(i, false);
        if (i >= 0 && i < n) oracle.Shown[static_cast<std::size_t>(i)] = true;
        break;
      }
      case 3: {  // insert, appending too
        Integer i = pick(n + 1);
        bool hidden = random() % 3 == 0;
        map.Insert(i, hidden);
        oracle.Shown.insert(oracle.Shown.begin() + i, !hidden);
        break;
      }
      case 4: {  // remove
        // Gives 0 to n, where n is out of range. An empty map gets -1 instead.
        Integer i = pick(n + 1) - (n > 0 ? 0 : 1);
        map.Remove(i);
        if (i >= 0 && i < n) oracle.Shown.erase(oracle.Shown.begin() + i);
        break;
      }
      case 5: {  // move
        // pick(0) would divide by zero.
        if (n == 0) break;
        Integer from = pick(n), to = pick(n);
        map.Move(from, to);
        bool shown = oracle.Shown[static_cast<std::size_t>(from)];
        // The target counts positions after the entry is taken out: moving 0 to 2 in A, B, C gives
        // B, C, A.
        oracle.Shown.erase(oracle.Shown.begin() + from);
        oracle.Shown.insert(oracle.Shown.begin() + to, shown);
        break;
      }
      default: {  // grow or shrink at the end, kept small enough to walk; or grow by an entry or two
        Integer count = random() % 2 ? pick(60) : n + 1 + pick(2);
        map.SetCount(count);
        // Entries gained by growing start as shown.
        oracle.Shown.resize(static_cast<std::size_t>(count), true);
        break;
      }
    }
    ExpectIndexMapMatches(map, oracle, step);
    if (HasFatalFailure()) return;
  }
}

TEST(NeoGridIndexMap, OutOfRangeRequestsLeaveTheMapAlone) {
  TNeoGridIndexMap map;
  map.SetCount(4);
  map.SetHidden(1, true);
  map.SetHidden(-1, true);
  map.SetHidden(4, true);
  map.Insert(-1, true);
  // Index 4 would be a valid append to four entries, so 5 is the first one refused.
  map.Insert(5, true);
  map.Remove(4);
  map.Move(0, 4);
  map.Move(-1, 2);
  EXPECT_EQ(map.Count(), 4);
  EXPECT_EQ(map.HiddenCount(), 1);
  EXPECT_TRUE(map.IsHidden(1));
  EXPECT_FALSE(map.IsHidden(-1));
  EXPECT_FALSE(map.IsHidden(4));
  // With entry 1 hidden the shown ones are 0, 2 and 3, so display 1 is real 2 and display 3 is
  // past the end.
  EXPECT_EQ(map.DisplToReal(1), 2);
  EXPECT_EQ(map.DisplToReal(3), -1);
  EXPECT_EQ(map.RealToDispl(9), 3);
  EXPECT_EQ(map.RealToDispl(-2), 0);
  map.SetCount(-3);
  EXPECT_EQ(map.Count(), 0);
  EXPECT_EQ(map.DisplToReal(0), -1);
}

}  // namespace
