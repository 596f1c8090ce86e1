#pragma once
// The grid's per-row lists kept beside the cells (modified and disabled marks, by display row) as
// rows leave and come back in one pass.
#include <span>
#include <vector>

#include "lib/grid/core/NeoGridLists.h"
#include "lib/grid/data/NeoLevelRowsInternal.h"

namespace row_side_lists {

// A zero entry at each of Targets (ascending, as they stand once all are in), as inserting one at a
// time would put them: only where the list reaches at that moment.
inline void SpreadZeros(TIntList& List, std::span<const Integer> Targets) {
  const Integer n = List.GetCount();
  if (n == 0) return;
  std::vector<Integer> spread;
  spread.reserve(static_cast<std::size_t>(n) + Targets.size());
  Integer s = 0;
  for (const Integer t : Targets) {
    while (static_cast<Integer>(spread.size()) < t && s < n) spread.push_back(List.GetInteger(s++));
    if (static_cast<Integer>(spread.size()) == t && s < n) spread.push_back(0);
  }
  while (s < n) spread.push_back(List.GetInteger(s++));
  List.Clear();
  for (const Integer v : spread) List.Add(v);
}

// The entries of the marked rows out of the list, as far as it reaches.
inline void DropListedEntries(TIntList& List, const TLevelRows& Rows) {
  if (List.GetCount() == 0 || Rows.Empty() || Rows.First() >= List.GetCount()) return;
  std::vector<Integer> kept;
  kept.reserve(static_cast<std::size_t>(List.GetCount()));
  for (Integer i = 0; i < List.GetCount(); ++i)
    if (!Rows.Has(i)) kept.push_back(List.GetInteger(i));
  List.Clear();
  for (const Integer v : kept) List.Add(v);
}

}  // namespace row_side_lists
