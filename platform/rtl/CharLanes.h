#pragma once
// Eight UTF-16 units of a text at a time, for scans that look for a few characters and compare
// closely only where one stands: the lanes of a 16-byte vector, compared all at once, and a mask
// of the lanes that hold.
#include <bit>
#include <cstdint>
#include <cstring>

#include <emmintrin.h>

#include "platform/rtl/System.h"

namespace charlanes {

using TLanes = std::uint16_t __attribute__((vector_size(16)));
constexpr std::size_t Lanes = sizeof(TLanes) / sizeof(Char);

// C in every lane.
inline TLanes Splat(Char C) { return TLanes{} + static_cast<std::uint16_t>(C); }

// The Lanes units from At; all of them must be readable.
inline TLanes Load(const Char* At) {
  TLanes block;
  std::memcpy(&block, At, sizeof block);
  return block;
}

// The lanes of a comparison's result that hold (all ones), two bits each: lane K gives bits 2K
// and 2K+1.
inline unsigned Mask(TLanes Hits) {
  __m128i bytes;
  std::memcpy(&bytes, &Hits, sizeof bytes);
  return static_cast<unsigned>(_mm_movemask_epi8(bytes));
}

// The mask of lanes 0 .. Count-1 (Count <= Lanes).
constexpr unsigned FirstLanes(std::size_t Count) { return (1u << (2 * Count)) - 1; }

// The lowest lane of a mask that is not 0.
inline std::size_t LowestLane(unsigned Mask) { return static_cast<std::size_t>(std::countr_zero(Mask)) / 2; }

// The mask without its lowest lane.
constexpr unsigned WithoutLowestLane(unsigned Mask) {
  const unsigned lowBitGone = Mask & (Mask - 1);
  return lowBitGone & (lowBitGone - 1);
}

}  // namespace charlanes
