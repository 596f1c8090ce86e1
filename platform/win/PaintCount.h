#pragma once
// Counts what fills, pens and opaque text backgrounds paint on the calling thread while a count
// lives: the pixels of the surfaces they cover (after clipping) and the number of paints. A pixel
// painted twice counts twice, so a drawing that paints every pixel of its area once counts exactly
// that area. Glyphs and copied images are not counted. Counts nest: each sees what is painted
// during its own life. Without a count the painting code pays one test of a thread-local pointer.
#include <cstdint>

class TPaintCount {
public:
  TPaintCount();
  ~TPaintCount();
  TPaintCount(const TPaintCount&) = delete;
  TPaintCount& operator=(const TPaintCount&) = delete;

  std::uint64_t Pixels() const { return FPixels; }
  std::uint64_t Paints() const { return FPaints; }

  // Called by the painting code for each paint of APixels pixels.
  static void Add(std::uint64_t APixels);

private:
  TPaintCount* FOuter;
  std::uint64_t FPixels = 0, FPaints = 0;
};
