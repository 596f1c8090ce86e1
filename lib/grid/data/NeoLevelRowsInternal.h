#pragma once
// The display rows one filter level takes away, as marks: a bit a row of the grid (a million rows
// in 125 KB) rather than 4 bytes a row taken, so that a level that takes most rows of a large grid
// writes little fresh memory besides the hidden-row entries themselves.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/rtl/SysUtils.h"

class TLevelRows {
public:
  // Room for the rows 0 .. Rows-1, none marked.
  explicit TLevelRows(Integer Rows) : FWords((static_cast<std::size_t>(std::max<Integer>(Rows, 0)) + 63) / 64) {}

  // Marks row ARow (0 or more), above every row marked so far; a row past the room (a pass whose
  // handlers added rows) widens it.
  void Add(Integer ARow) {
    if (Word(ARow) >= FWords.size()) FWords.resize(Word(ARow) + 1);
    FWords[Word(ARow)] |= Bit(ARow);
    if (FCount++ == 0) FFirst = ARow;
  }
  bool Has(Integer ARow) const {
    return ARow >= 0 && Word(ARow) < FWords.size() && (FWords[Word(ARow)] & Bit(ARow)) != 0;
  }
  Integer Count() const { return FCount; }
  bool Empty() const { return FCount == 0; }
  // The lowest row marked; -1 when none is.
  Integer First() const { return FFirst; }
  // The lowest row is no longer marked.
  void RemoveFirst() {
    if (FCount == 0) return;
    FWords[Word(FFirst)] &= ~Bit(FFirst);
    FFirst = --FCount == 0 ? -1 : Next(FFirst);
  }
  // Fn(ARow) for every marked row, in ascending order.
  template <class TFn>
  void ForEach(TFn Fn) const {
    if (FCount == 0) return;
    for (std::size_t k = Word(FFirst); k < FWords.size(); ++k)
      for (std::uint64_t w = FWords[k]; w != 0; w &= w - 1) Fn(static_cast<Integer>(k * 64) + std::countr_zero(w));
  }
  std::span<const std::uint64_t> Words() const { return FWords; }

private:
  static std::size_t Word(Integer ARow) { return static_cast<std::size_t>(ARow) >> 6; }
  static std::uint64_t Bit(Integer ARow) { return std::uint64_t{1} << (static_cast<std::size_t>(ARow) & 63); }
  // The lowest marked row above ARow (there is one).
  Integer Next(Integer ARow) const {
    std::size_t k = Word(ARow);
    std::uint64_t w = FWords[k] & ~((Bit(ARow) << 1) - 1);
    while (w == 0) w = FWords[++k];
    return static_cast<Integer>(k * 64) + std::countr_zero(w);
  }

  std::vector<std::uint64_t> FWords;
  Integer FCount = 0;
  Integer FFirst = -1;
};
