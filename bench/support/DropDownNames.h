#pragma once
// The item names the dropdown benchmarks give both sides: six letters from a fixed linear
// congruential sequence and the item's number, and a typed prefix of an item near the end.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dropdown_bench {

constexpr int ItemCount = 100000;

inline const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    v.reserve(ItemCount);
    std::uint32_t x = 12345;
    for (int i = 0; i < ItemCount; ++i) {
      std::string s;
      for (int k = 0; k < 6; ++k) {
        x = x * 1103515245u + 12345u;
        s += static_cast<char>('a' + (x >> 16) % 26);
      }
      s[0] = static_cast<char>(s[0] - 'a' + 'A');
      v.push_back(s + " " + std::to_string(i));
    }
    return v;
  }();
  return names;
}

// The first Length letters of an item near the end, lower case, as typed.
inline std::string Prefix(std::size_t Length) {
  std::string p = Names()[ItemCount - 100].substr(0, Length);
  p[0] = static_cast<char>(p[0] - 'A' + 'a');
  return p;
}

}  // namespace dropdown_bench
