#pragma once
// TNeoGridIndexMap: which of a grid's real columns (or rows) are shown, and the mapping between
// real indexes (every entry, shown or not) and display indexes (the shown ones only).
//
// The flags live in an array with a Fenwick tree over the shown ones, so real-to-display (rank)
// and display-to-real (select) cost O(log n), as does hiding or showing one entry. Inserting,
// removing and moving shift both the flags and the tree; they cost O(n), as the array shift does,
// but an entry added at the end costs O(log n).
#include <cstddef>
#include <vector>

#include "platform/rtl/System.h"

class TNeoGridIndexMap {
public:
  // Every real entry, shown or hidden.
  Integer Count() const { return static_cast<Integer>(FShown.size()); }
  Integer HiddenCount() const { return Count() - FShownCount; }
  Integer ShownCount() const { return FShownCount; }

  // Grows with shown entries at the end or cuts entries off the end.
  void SetCount(Integer Value);
  // False outside 0 .. Count - 1.
  bool IsHidden(Integer Real) const;
  // Nothing outside 0 .. Count - 1.
  void SetHidden(Integer Real, bool Hidden);

  // The number of shown entries before Real (Real itself need not be shown); Real is clamped to
  // 0 .. Count.
  Integer RealToDispl(Integer Real) const;
  // The real index of the Displ-th shown entry; -1 outside 0 .. ShownCount - 1.
  Integer DisplToReal(Integer Displ) const;

  // Inserts one entry before Real (Real == Count appends); nothing outside 0 .. Count.
  void Insert(Integer Real, bool Hidden);
  // Nothing outside 0 .. Count - 1.
  void Remove(Integer Real);
  // The entry at From goes to To, the ones between shift by one; nothing when either is outside.
  void Move(Integer From, Integer To);

private:
  void Rebuild();
  // One entry at the end, in O(log n).
  void Append(bool Shown);
  void SetTopBit();
  void Add(std::size_t Index, Integer Delta);

  std::vector<bool> FShown;
  std::vector<Integer> FTree;  // Fenwick tree over the shown flags, 1-based
  Integer FShownCount = 0;
  std::size_t FTopBit = 0;     // the highest power of two <= Count, for select's descent
};
