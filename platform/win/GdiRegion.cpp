// Regions as sorted band lists of rectangles, the region API and polygon rasterising.
#include "platform/win/GdiInternal.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <span>

namespace gdi {

namespace {

// The bands of a rectangle list one after the other, without copying them.
class TBandCursor {
public:
  // The list is held by reference, so it must outlive the cursor and stay unchanged while it is
  // walked. An empty list makes the cursor Done at once; Top and Bottom may be called only while
  // it is not Done.
  explicit TBandCursor(const std::vector<RECT>& ARects) : FRects(ARects) { FindEnd(); }
  bool Done() const { return FBegin >= FRects.size(); }
  int Top() const { return FRects[FBegin].top; }
  int Bottom() const { return FRects[FBegin].bottom; }
  const RECT* Begin() const { return FRects.data() + FBegin; }
  const RECT* End() const { return FRects.data() + FEnd; }
  // The end of this band is the start of the next one. After the last band FBegin reaches the
  // list's size, which is what Done tests.
  void Next() {
    FBegin = FEnd;
    FindEnd();
  }

private:
  // A band is a run of rectangles with the same top, so this relies on the list being sorted by
  // top. At the end of the list the loop does not run and the band is empty.
  void FindEnd() {
    FEnd = FBegin;
    while (FEnd < FRects.size() && FRects[FEnd].top == FRects[FBegin].top) ++FEnd;
  }
  const std::vector<RECT>& FRects;
  std::size_t FBegin = 0, FEnd = 0;
};

// Each mode gives false where neither operand covers the piece, so the gaps that the sweeps walk
// over never reach a result.
bool OpResult(int AMode, bool A, bool B) {
  switch (AMode) {
    case RGN_AND: return A && B;
    case RGN_OR: return A || B;
    case RGN_XOR: return A != B;
    case RGN_DIFF: return A && !B;
    default: return A;
  }
}

// One-dimensional boolean operation on two rows of sorted, disjoint spans (the rectangles' left
// and right edges), added to the row AOut is building. Walks the edges of both rows in order: the
// membership of each piece between two edges decides whether it is in the result.
void CombineSpans(const RECT* A, const RECT* AEnd, const RECT* B, const RECT* BEnd, int AMode,
                  TRgnSet::TBuilder& AOut) {
  if (A == AEnd && B == BEnd) return;
  // The walk starts at the leftmost edge; a row without spans counts as INT_MAX and so never wins
  // the minimum.
  int x = std::min(A != AEnd ? A->left : INT_MAX, B != BEnd ? B->left : INT_MAX);
  while (A != AEnd || B != BEnd) {
    // Every span left in a row ends after x.
    const bool inA = A != AEnd && A->left <= x, inB = B != BEnd && B->left <= x;
    // The next edge of a row is the right end of the span x is in, or else the left end of the
    // span still to come. With A 0..10 and B 5..15 under RGN_XOR the pieces are 0..5 (A alone,
    // added), 5..10 (both, left out) and 10..15 (B alone, added).
    const int nextA = A == AEnd ? INT_MAX : inA ? A->right : A->left;
    const int nextB = B == BEnd ? INT_MAX : inB ? B->right : B->left;
    const int next = std::min(nextA, nextB);
    if (OpResult(AMode, inA, inB)) AOut.AddSpan(x, next);
    // Dropping the spans that end at or before the new x keeps the rule stated at the top of the
    // loop, and makes x grow with every pass so that the walk ends.
    x = next;
    while (A != AEnd && A->right <= x) ++A;
    while (B != BEnd && B->right <= x) ++B;
  }
}

}  // namespace

TRgnSet::TRgnSet(const RECT& ARect) {
  // A rectangle without width or height gives the empty region, so no empty rectangle enters the
  // list here.
  if (ARect.left < ARect.right && ARect.top < ARect.bottom) FRects.push_back(ARect);
  UpdateBox();
}

// Must run after every change to FRects, because Within answers from the box alone. Bands are
// sorted downwards, so top and bottom come from the first and last rectangle, while left and right
// need a look at all of them.
void TRgnSet::UpdateBox() {
  if (FRects.empty()) { FBox = RECT{}; return; }
  RECT b{INT_MAX, FRects.front().top, INT_MIN, FRects.back().bottom};
  for (auto& r : FRects) { b.left = std::min(b.left, r.left); b.right = std::max(b.right, r.right); }
  FBox = b;
}

bool TRgnSet::Contains(int X, int Y) const {
  // Bottoms never decrease along the list, which allows the binary search to skip the bands that
  // end at or above Y. The loop then sees only the band holding Y. Right and bottom edges are
  // outside: a rectangle 0..10 contains 9 but not 10.
  auto it = std::partition_point(FRects.begin(), FRects.end(), [Y](const RECT& r) { return r.bottom <= Y; });
  for (; it != FRects.end() && it->top <= Y; ++it)
    if (X >= it->left && X < it->right) return true;
  return false;
}

// An empty R meets nothing, and rectangles that only touch along an edge do not intersect. R must
// have its edges in order, as RectInRegion makes sure.
bool TRgnSet::Intersects(const RECT& R) const {
  if (R.left >= R.right || R.top >= R.bottom) return false;
  auto it = std::partition_point(FRects.begin(), FRects.end(), [&](const RECT& r) { return r.bottom <= R.top; });
  for (; it != FRects.end() && it->top < R.bottom; ++it)
    if (it->left < R.right && it->right > R.left) return true;
  return false;
}

// The box is tight, so comparing it is as exact as testing every rectangle. The empty region lies
// within any R, even an empty one.
bool TRgnSet::Within(const RECT& R) const {
  return FRects.empty() ||
         (FBox.left >= R.left && FBox.top >= R.top && FBox.right <= R.right && FBox.bottom <= R.bottom);
}

void TRgnSet::Offset(int DX, int DY) {
  for (auto& r : FRects) { r.left += DX; r.right += DX; r.top += DY; r.bottom += DY; }
  UpdateBox();
}

// Comparing the lists compares the areas because TBuilder writes an area in one way only: touching
// spans are joined in AddSpan and equal adjoining bands in EndRow.
bool TRgnSet::operator==(const TRgnSet& O) const { return FRects == O.FRects; }

// Sweeps both band lists downwards, cutting the plane into strips in which neither operand
// changes, and lets CombineSpans work out each strip. A band 0..10 in A and 5..15 in B give the
// strips 0..5, 5..10 and 10..15.
TRgnSet TRgnSet::Combine(const TRgnSet& A, const TRgnSet& B, int AMode) {
  if (AMode == RGN_COPY) return A;
  // quick answers
  if (AMode == RGN_AND && (A.Empty() || B.Empty())) return TRgnSet();
  if ((AMode == RGN_OR || AMode == RGN_XOR) && B.Empty()) return A;
  if ((AMode == RGN_OR || AMode == RGN_XOR) && A.Empty()) return B;
  // Both cases have the same answer: taking nothing away leaves A, and an empty A is already the
  // empty result.
  if (AMode == RGN_DIFF && (A.Empty() || B.Empty())) return A;
  // Clipping to a single rectangle needs no sweep over two lists; as the operation is symmetric,
  // either operand may be that rectangle.
  if (AMode == RGN_AND && B.FRects.size() == 1) return A.Intersect(B.FRects[0]);
  if (AMode == RGN_AND && A.FRects.size() == 1) return B.Intersect(A.FRects[0]);

  TBandCursor ba(A.FRects), bb(B.FRects);
  TBuilder out;
  out.Reserve(A.FRects.size() + B.FRects.size());
  int y = INT_MIN;
  while (!ba.Done() || !bb.Done()) {
    // The tops are raised to y because a band may have been used in part by earlier strips. A
    // finished list gives INT_MAX, so the other one decides, and y jumps over gaps where neither
    // has a band.
    int ta = !ba.Done() ? std::max(y, ba.Top()) : INT_MAX;
    int tb = !bb.Done() ? std::max(y, bb.Top()) : INT_MAX;
    y = std::min(ta, tb);
    bool inA = !ba.Done() && ba.Top() <= y;
    bool inB = !bb.Done() && bb.Top() <= y;
    // The strip ends at the nearest change: the bottom of a band that covers y, or the top of one
    // that has yet to start.
    int next = INT_MAX;
    if (!ba.Done()) next = std::min(next, inA ? ba.Bottom() : ba.Top());
    if (!bb.Done()) next = std::min(next, inB ? bb.Bottom() : bb.Top());
    out.BeginRow(y, next);
    // Two null pointers stand for an empty row, so an operand without a band at y takes part as
    // covering nothing.
    CombineSpans(inA ? ba.Begin() : nullptr, inA ? ba.End() : nullptr, inB ? bb.Begin() : nullptr,
                 inB ? bb.End() : nullptr, AMode, out);
    out.EndRow();
    y = next;
    // A band is left only when the strip has reached its bottom; otherwise its remaining height is
    // used again by the next strip.
    if (inA && ba.Bottom() <= y) ba.Next();
    if (inB && bb.Bottom() <= y) bb.Next();
  }
  return out.Finish();
}

// Clipped bands go through the builder because cutting off the sides can leave neighbouring bands
// with the same spans, which EndRow then joins into one.
TRgnSet TRgnSet::Intersect(const RECT& R) const {
  if (R.left >= R.right || R.top >= R.bottom) return TRgnSet();
  TBuilder out;
  out.Reserve(FRects.size());
  for (TBandCursor band(FRects); !band.Done(); band.Next()) {
    if (band.Bottom() <= R.top || band.Top() >= R.bottom) continue;
    out.BeginRow(std::max<int>(band.Top(), R.top), std::min<int>(band.Bottom(), R.bottom));
    // Spans beside R need no test of their own: with R 0..10 a span 20..30 becomes 20..10, which
    // AddSpan drops.
    for (const RECT* r = band.Begin(); r != band.End(); ++r)
      out.AddSpan(std::max<int>(r->left, R.left), std::min<int>(r->right, R.right));
    out.EndRow();
  }
  return out.Finish();
}

// Rows must be given from top to bottom without overlapping. The rectangles from FRowStart on
// belong to the open row until EndRow keeps, merges or discards them.
void TRgnSet::TBuilder::BeginRow(int Y0, int Y1) {
  FRowStart = FRects.size();
  FY0 = Y0;
  FY1 = Y1;
}

// Spans of a row must come in order of their left ends, since only the last one is looked at for
// joining: 0..5 followed by 5..8 or 3..8 becomes 0..8.
void TRgnSet::TBuilder::AddSpan(int X0, int X1) {
  if (X0 >= X1) return;
  // The size test keeps the first span of a row from being joined to the last rectangle of the
  // band above.
  if (FRects.size() > FRowStart && X0 <= FRects.back().right) {
    FRects.back().right = std::max<int>(FRects.back().right, X1);
    return;
  }
  FRects.push_back(RECT{X0, FY0, X1, FY1});
}

void TRgnSet::TBuilder::EndRow() {
  const std::size_t count = FRects.size() - FRowStart;
  // A row without spans or height leaves no trace. FLastBand still names the band above the gap,
  // whose bottom then differs from the next row's top, so bands are not merged across it.
  if (count == 0 || FY0 >= FY1) {
    FRects.resize(FRowStart);
    return;
  }
  // merged with the previous band when that ends here and has the same spans
  if (FRowStart > 0 && FRects[FLastBand].bottom == FY0 && FRowStart - FLastBand == count) {
    bool same = true;
    for (std::size_t i = 0; i < count && same; ++i)
      same = FRects[FLastBand + i].left == FRects[FRowStart + i].left &&
             FRects[FLastBand + i].right == FRects[FRowStart + i].right;
    if (same) {
      // The band above is stretched instead of adding a new one: spans 3..7 in rows 0..1 and 1..2
      // become one rectangle 3..7 from 0 to 2. FLastBand stays, so a following equal row can
      // extend it again.
      for (std::size_t i = FLastBand; i < FRowStart; ++i) FRects[i].bottom = FY1;
      FRects.resize(FRowStart);
      return;
    }
  }
  FLastBand = FRowStart;
}

// Moves the rectangles out and resets the indices, so the builder can start another region. The
// clear is needed because a moved-from vector's contents are unspecified.
TRgnSet TRgnSet::TBuilder::Finish() {
  TRgnSet r;
  r.FRects = std::move(FRects);
  FRects.clear();
  FLastBand = FRowStart = 0;
  r.UpdateBox();
  return r;
}

namespace {

using TRowSpan = std::pair<int, std::pair<int, int>>;

// Sorts row spans by row, then by their ends. Spans of a pixel walk cover few rows, each a few
// times: they are put in their rows first and each row sorted on its own.
void SortRowSpans(std::vector<TRowSpan>& S) {
  // This also returns for an empty list, so lo and hi below always point at an element.
  if (std::is_sorted(S.begin(), S.end())) return;
  const auto [lo, hi] = std::minmax_element(S.begin(), S.end(), [](const TRowSpan& a, const TRowSpan& b) {
    return a.first < b.first;
  });
  // Counted in 64 bits, as the distance between two int rows can exceed an int.
  const long long rows = static_cast<long long>(hi->first) - lo->first + 1;
  // The counting sort needs one entry per row, so it is used only when rows are not far more than
  // spans. With 10 spans up to 104 rows are counted; beyond that a plain sort is used.
  if (rows > static_cast<long long>(S.size()) * 4 + 64) {
    std::sort(S.begin(), S.end());
    return;
  }
  const int top = lo->first;
  thread_local std::vector<std::size_t> starts;
  thread_local std::vector<TRowSpan> sorted;
  // resize gives zeros only to the elements it adds, so the counts below are right only if the
  // vector is empty at this point.
  Reused(starts).resize(static_cast<std::size_t>(rows) + 1, 0);
  Reused(sorted);
  // Each row is counted one place further on, so that after the running sum starts[i] is the first
  // place of row i. Rows with 2, 0 and 3 spans count as 0, 2, 0, 3 and sum to 0, 2, 2, 5.
  for (const TRowSpan& s : S) ++starts[static_cast<std::size_t>(s.first - top) + 1];
  for (std::size_t i = 1; i < starts.size(); ++i) starts[i] += starts[i - 1];
  sorted.resize(S.size());
  // Placing a span moves its row's start on by one, which is why the entries are row ends
  // afterwards: 2, 2, 5 in the example above.
  for (const TRowSpan& s : S) sorted[starts[static_cast<std::size_t>(s.first - top)]++] = s;
  // starts[i] now ends row i
  std::size_t begin = 0;
  for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
    std::sort(sorted.begin() + static_cast<std::ptrdiff_t>(begin), sorted.begin() + static_cast<std::ptrdiff_t>(starts[i]));
    begin = starts[i];
  }
  // The swap hands the result to the caller and leaves the old storage in the thread's buffer.
  S.swap(sorted);
}

}  // namespace

// Reorders the caller's S. Its spans are a row with a left end and an exclusive right end; they
// may come in any order, overlap or repeat, because sorting puts them in the order AddSpan needs
// to join them.
TRgnSet TRgnSet::FromSpans(std::vector<std::pair<int, std::pair<int, int>>>& S) {
  SortRowSpans(S);
  TBuilder out;
  out.Reserve(S.size());
  for (std::size_t i = 0; i < S.size();) {
    const int y = S[i].first;
    out.BeginRow(y, y + 1);
    for (; i < S.size() && S[i].first == y; ++i) out.AddSpan(S[i].second.first, S[i].second.second);
    out.EndRow();
  }
  return out.Finish();
}

// ---- Polygons ----

namespace {

// Y0 is less than Y1 in every edge CollectEdges makes, so the slope in FillPolygons never divides
// by zero. Dir is 1 for an edge that ran towards larger Y and -1 for one that was turned round.
struct TEdge {
  double X0, Y0, X1, Y1;
  int Dir;
};

// The polygons' edges that are not horizontal, each from its top to its bottom with the direction
// it had; false when a point is not finite.
bool CollectEdges(std::span<const TFigure> APolygons, std::vector<TEdge>& AEdges, double& AYMin, double& AYMax) {
  for (const TFigure& f : APolygons) {
    const std::span<const TPointD> poly = f.Points;
    std::size_t n = poly.size();
    // Fewer than three points enclose no area.
    if (n < 3) continue;
    for (std::size_t i = 0; i < n; ++i) {
      // The last point is joined to the first, so every polygon is closed for filling.
      TPointD a = poly[i], b = poly[i + 1 == n ? 0 : i + 1];
      if (!std::isfinite(a.first) || !std::isfinite(a.second) || !std::isfinite(b.first) || !std::isfinite(b.second))
        return false;
      // A horizontal edge has no single crossing with a row; the edges joined to its ends decide
      // what is covered.
      if (a.second == b.second) continue;
      int dir = b.second > a.second ? 1 : -1;
      if (dir < 0) std::swap(a, b);
      AEdges.push_back({a.first, a.second, b.first, b.second, dir});
      AYMin = std::min(AYMin, a.second);
      AYMax = std::max(AYMax, b.second);
    }
  }
  return true;
}

}  // namespace

// Walks the pixel rows and finds where the edges cross each row's centre line; a pixel belongs to
// the region when its centre is inside. ABand may be null and limits only the rows walked, not the
// columns. One point that is not finite makes the whole result empty.
TRgnSet FillPolygons(std::span<const TFigure> APolygons, int AFillMode, const RECT* ABand) {
  thread_local std::vector<TEdge> edges;
  thread_local std::vector<std::size_t> active;
  thread_local std::vector<std::pair<double, int>> xs;
  Reused(edges);
  Reused(active);
  Reused(xs);
  double ymin = 1e300, ymax = -1e300;
  if (!CollectEdges(APolygons, edges, ymin, ymax) || edges.empty()) return TRgnSet();
  // Sorted by top, edges can be taken into the active list with one index that only moves forward.
  std::sort(edges.begin(), edges.end(), [](const TEdge& a, const TEdge& b) { return a.Y0 < b.Y0; });
  // Coordinates are held within this limit so that the conversions to int stay in range.
  const double limit = 1 << 28;
  ymin = std::max(ymin, -limit);
  ymax = std::min(ymax, limit);
  int row0 = static_cast<int>(std::floor(ymin - 0.5)), row1 = static_cast<int>(std::ceil(ymax));
  if (ABand) {
    row0 = std::max(row0, static_cast<int>(ABand->top));
    row1 = std::min(row1, static_cast<int>(ABand->bottom));
  }
  TRgnSet::TBuilder out;
  // The rows may be none when ABand misses the polygons, hence the test before the unsigned cast.
  // The cap keeps a very tall shape from reserving memory up front.
  if (row1 >= row0) out.Reserve(std::min<std::size_t>(static_cast<std::size_t>(row1 - row0) + 1, 4096));
  std::size_t next = 0;
  for (int row = row0; row <= row1; ++row) {
    double yc = row + 0.5;
    while (next < edges.size() && edges[next].Y0 <= yc) active.push_back(next++);
    xs.clear();
    std::size_t keep = 0;
    for (std::size_t k = 0; k < active.size(); ++k) {
      const TEdge& e = edges[active[k]];
      // An edge counts from its top up to but not including its bottom, so a corner on a centre
      // line is not counted twice. For edges 0..2.5 and 2.5..5 in row 2 the first is finished and
      // the second is crossed.
      if (e.Y1 <= yc) continue;   // finished
      active[keep++] = active[k];
      if (e.Y0 > yc) continue;
      // The crossing lies on the straight line between the ends: an edge from (0, 0) to (10, 5)
      // meets row 2, centre 2.5, at x = 5.
      double x = e.X0 + (yc - e.Y0) * (e.X1 - e.X0) / (e.Y1 - e.Y0);
      xs.emplace_back(x, e.Dir);
    }
    active.resize(keep);
    if (xs.empty()) {
      // With no edge active and none to come the walk can end; otherwise this is a gap between
      // polygons, and later rows still count.
      if (next >= edges.size() && active.empty()) break;
      continue;
    }
    std::sort(xs.begin(), xs.end());
    out.BeginRow(row, row + 1);
    auto addSpan = [&](double xa, double xb) {
      xa = std::clamp(xa, -limit, limit);
      xb = std::clamp(xb, -limit, limit);
      // Takes the pixels whose centres lie from xa up to but not including xb: 1.2..3.5 gives
      // 1..3, the pixels 1 and 2. The small tolerance keeps a crossing computed a trifle past a
      // centre, such as 1.50000001, from losing pixel 1.
      out.AddSpan(static_cast<int>(std::ceil(xa - 0.5 - 1e-7)), static_cast<int>(std::ceil(xb - 0.5 - 1e-7)));
    };
    if (AFillMode == WINDING) {
      // A span runs from where the sum of directions leaves zero to where it returns. Crossings at
      // 0, 2, 4, 6 with directions 1, 1, -1, -1 give 0..6, where the alternate rule below gives
      // 0..2 and 4..6.
      int wind = 0;
      double start = 0;
      for (auto& [x, d] : xs) {
        int before = wind;
        wind += d;
        if (before == 0 && wind != 0) start = x;
        else if (before != 0 && wind == 0) addSpan(start, x);
      }
    } else {
      for (std::size_t k = 0; k + 1 < xs.size(); k += 2) addSpan(xs[k].first, xs[k + 1].first);
    }
    out.EndRow();
  }
  return out.Finish();
}

TRgnSet FillPolygons(const std::vector<std::vector<TPointD>>& APolygons, int AFillMode, const RECT* ABand) {
  std::vector<TFigure> figures;
  figures.reserve(APolygons.size());
  for (const auto& p : APolygons) figures.push_back(TFigure{p, true});
  return FillPolygons(figures, AFillMode, ABand);
}

namespace {

// cos and sin of A0 + ASweep * i / N for i = 0..N. Outlines of one size come back again and again
// (a shape is filled, then outlined; a list draws the same marks), so the recent tables are kept,
// one per slot of a small table hashed by the arc.
class TUnitArcs {
public:
  // The returned reference holds only until the next call, which may refill the same slot. The
  // slot's full key is compared, so two arcs that hash alike replace each other but never get each
  // other's points.
  const std::vector<TPointD>& Get(double A0, double ASweep, int N) {
    // Large tables share one buffer and are computed anew each time, which bounds what the slots
    // can hold.
    if (N > MaxCached) return Compute(A0, ASweep, N, FUncached);
    TSlot& slot = FSlots[Hash(A0, ASweep, N) % Slots];
    if (slot.N != N || slot.A0 != A0 || slot.Sweep != ASweep) {
      Compute(A0, ASweep, N, slot.Points);
      slot.N = N;
      slot.A0 = A0;
      slot.Sweep = ASweep;
    }
    return slot.Points;
  }

private:
  static constexpr int MaxCached = 256;
  static constexpr std::size_t Slots = 128;
  struct TSlot {
    double A0 = 0, Sweep = 0;
    // No request has a negative N, so a slot not yet filled never matches.
    int N = -1;
    std::vector<TPointD> Points;
  };
  static std::size_t Hash(double A0, double ASweep, int N) {
    std::uint64_t a, b;
    // The bit patterns are hashed, so only exactly equal angles are sure to find the same slot.
    std::memcpy(&a, &A0, sizeof a);
    std::memcpy(&b, &ASweep, sizeof b);
    return static_cast<std::size_t>((a * 0x9E3779B97F4A7C15ull) ^ (b * 0xC2B2AE3D27D4EB4Full) ^ static_cast<std::uint64_t>(N));
  }
  static const std::vector<TPointD>& Compute(double A0, double ASweep, int N, std::vector<TPointD>& AOut) {
    AOut.clear();
    // Both ends are included, which makes N + 1 points.
    for (int i = 0; i <= N; ++i) {
      double a = A0 + ASweep * i / N;
      AOut.emplace_back(std::cos(a), std::sin(a));
    }
    return AOut;
  }
  TSlot FSlots[Slots];
  std::vector<TPointD> FUncached;
};

}  // namespace

// Appends to AOut without clearing it, so that outlines can be built from several arcs. Angles are
// in radians; y is subtracted, so a positive sweep runs counter-clockwise where y grows downwards.
void EllipsePoints(double CX, double CY, double RX, double RY, double A0, double ASweep, bool AStartIncluded,
                   std::vector<TPointD>& AOut) {
  double r = std::max({RX, RY, 0.5});
  // About one segment per unit of length along the larger radius: a full turn with radius 40 gives
  // 252 segments, with radius 50 it gives 315, which is more than the arc tables keep.
  int n = static_cast<int>(std::ceil(std::fabs(ASweep) * r / 1.0));
  n = std::clamp(n, 4, 20000);
  thread_local TUnitArcs arcs;
  const std::vector<TPointD>& unit = arcs.Get(A0, ASweep, n);
  // Leaving out the start avoids a repeated point where it is already in the outline or equals the
  // end of a full turn.
  for (int i = AStartIncluded ? 0 : 1; i <= n; ++i) {
    const TPointD& u = unit[static_cast<std::size_t>(i)];
    AOut.emplace_back(CX + RX * u.first, CY - RY * u.second);
  }
}

// Four quarter arcs from the right edge over the top, left and bottom; the straight sides arise
// from joining one arc's end to the next one's start. W and H are whole corner widths and heights,
// cut to the rectangle: W = 20 gives a radius of 10. Needs L <= R and T <= B.
void RoundRectOutline(double L, double T, double R, double B, double W, double H, std::vector<TPointD>& AOut) {
  double rx = std::min(std::fabs(W), R - L) / 2, ry = std::min(std::fabs(H), B - T) / 2;
  const double q = M_PI / 2;
  EllipsePoints(R - rx, T + ry, rx, ry, 0, q, true, AOut);
  EllipsePoints(L + rx, T + ry, rx, ry, q, q, true, AOut);
  EllipsePoints(L + rx, B - ry, rx, ry, 2 * q, q, true, AOut);
  EllipsePoints(R - rx, B - ry, rx, ry, 3 * q, q, true, AOut);
}

namespace {

HRGN PolygonsRgn(const std::vector<std::vector<TPointD>>& P, int AMode) {
  // Any mode other than WINDING is filled as ALTERNATE.
  return NewRegion(FillPolygons(P, AMode == WINDING ? WINDING : ALTERNATE));
}

}  // namespace

}  // namespace gdi

using namespace gdi;

// ---- Region API ----

HRGN CreateRectRgn(int ALeft, int ATop, int ARight, int ABottom) {
  // Corners may come in any order; the constructor would take a reversed rectangle for an empty
  // one.
  RECT r{std::min(ALeft, ARight), std::min(ATop, ABottom), std::max(ALeft, ARight), std::max(ATop, ABottom)};
  return NewRegion(TRgnSet(r));
}

HRGN CreateRectRgnIndirect(const RECT* R) {
  return R ? CreateRectRgn(R->left, R->top, R->right, R->bottom) : nullptr;
}

HRGN CreateRoundRectRgn(int ALeft, int ATop, int ARight, int ABottom, int AWidth, int AHeight) {
  // RoundRectOutline takes its radii from R - L and B - T, so the edges have to be in order.
  if (ALeft > ARight) std::swap(ALeft, ARight);
  if (ATop > ABottom) std::swap(ATop, ABottom);
  if (AWidth == 0 || AHeight == 0) return CreateRectRgn(ALeft, ATop, ARight, ABottom);
  std::vector<TPointD> pts;
  RoundRectOutline(ALeft, ATop, ARight, ABottom, AWidth, AHeight, pts);
  return PolygonsRgn({pts}, WINDING);
}

HRGN CreateEllipticRgn(int ALeft, int ATop, int ARight, int ABottom) {
  if (ALeft > ARight) std::swap(ALeft, ARight);
  if (ATop > ABottom) std::swap(ATop, ABottom);
  std::vector<TPointD> pts;
  // Halves are kept as fractions so that odd sizes stay centred: 0..5 has centre and radius 2.5.
  // The start is left out because a full turn ends on it.
  EllipsePoints((ALeft + ARight) / 2.0, (ATop + ABottom) / 2.0, (ARight - ALeft) / 2.0, (ABottom - ATop) / 2.0, 0,
                2 * M_PI, false, pts);
  return PolygonsRgn({pts}, WINDING);
}

HRGN CreateEllipticRgnIndirect(const RECT* R) {
  return R ? CreateEllipticRgn(R->left, R->top, R->right, R->bottom) : nullptr;
}

HRGN CreatePolyPolygonRgn(const POINT* APoints, const int* ACounts, int APolygons, int AFillMode) {
  if (!APoints || !ACounts || APolygons <= 0) return nullptr;
  std::vector<std::vector<TPointD>> polys;
  const POINT* p = APoints;
  for (int i = 0; i < APolygons; ++i) {
    // One negative count rejects the whole call. Counts of 0 to 2 are accepted and add nothing to
    // the region.
    if (ACounts[i] < 0) return nullptr;
    std::vector<TPointD> poly;
    for (int k = 0; k < ACounts[i]; ++k) poly.emplace_back(p[k].x, p[k].y);
    // The polygons' points lie one after the other in a single array.
    p += ACounts[i];
    polys.push_back(std::move(poly));
  }
  return PolygonsRgn(polys, AFillMode);
}

HRGN CreatePolygonRgn(const POINT* APoints, int ACount, int AFillMode) {
  return CreatePolyPolygonRgn(APoints, &ACount, 1, AFillMode);
}

HRGN ExtCreateRegion(const void*, DWORD ACount, const RGNDATA* AData) {
  if (!AData || ACount < sizeof(RGNDATAHEADER)) return nullptr;
  const RGNDATAHEADER& h = AData->rdh;
  // The size is computed in size_t so that a large nCount does not wrap in 32 bits; passing the
  // test means all nCount rectangles lie within ACount bytes.
  if (h.iType != RDH_RECTANGLES || sizeof(RGNDATAHEADER) + static_cast<std::size_t>(h.nCount) * sizeof(RECT) > ACount)
    return nullptr;
  TRgnSet set;
  for (DWORD i = 0; i < h.nCount; ++i) {
    RECT r;
    // Buffer is an array of bytes, so each rectangle is copied out rather than read through a cast
    // pointer.
    std::memcpy(&r, AData->Buffer + i * sizeof(RECT), sizeof(RECT));
    // Adding them one by one with RGN_OR lets the rectangles come unsorted, overlapping or empty.
    set = TRgnSet::Combine(set, TRgnSet(r), RGN_OR);
  }
  return NewRegion(std::move(set));
}

int CombineRgn(HRGN ADest, HRGN ASrc1, HRGN ASrc2, int AMode) {
  // The lock covers both finding the objects and using them, as in the other functions here that
  // take handles.
  std::lock_guard lock(Lock());
  TRegionObj* d = RegionOf(ADest);
  TRegionObj* a = RegionOf(ASrc1);
  if (!d || !a || AMode < RGN_AND || AMode > RGN_COPY) return ERROR;
  if (AMode == RGN_COPY) {
    d->Set = a->Set;
  } else {
    TRegionObj* b = RegionOf(ASrc2);
    if (!b) return ERROR;
    // Combine builds a new set before the assignment, so ADest may be one of the sources. On an
    // ERROR return the destination is unchanged.
    d->Set = TRgnSet::Combine(a->Set, b->Set, AMode);
  }
  return d->Set.Complexity();
}

int OffsetRgn(HRGN ARgn, int DX, int DY) {
  std::lock_guard lock(Lock());
  TRegionObj* r = RegionOf(ARgn);
  if (!r) return ERROR;
  r->Set.Offset(DX, DY);
  return r->Set.Complexity();
}

BOOL PtInRegion(HRGN ARgn, int X, int Y) {
  std::lock_guard lock(Lock());
  TRegionObj* r = RegionOf(ARgn);
  return r && r->Set.Contains(X, Y);
}

BOOL RectInRegion(HRGN ARgn, const RECT* ARect) {
  std::lock_guard lock(Lock());
  TRegionObj* r = RegionOf(ARgn);
  if (!r || !ARect) return FALSE;
  // Intersects takes reversed edges for an empty rectangle, so they are put in order first.
  RECT n{std::min(ARect->left, ARect->right), std::min(ARect->top, ARect->bottom),
         std::max(ARect->left, ARect->right), std::max(ARect->top, ARect->bottom)};
  return r->Set.Intersects(n);
}

BOOL EqualRgn(HRGN A, HRGN B) {
  std::lock_guard lock(Lock());
  TRegionObj* a = RegionOf(A);
  TRegionObj* b = RegionOf(B);
  // A handle that yields no region compares as unequal, even with itself.
  return a && b && a->Set == b->Set;
}

int GetRgnBox(HRGN ARgn, RECT* ARect) {
  std::lock_guard lock(Lock());
  TRegionObj* r = RegionOf(ARgn);
  if (!r || !ARect) return ERROR;
  *ARect = r->Set.Box();
  return r->Set.Complexity();
}

DWORD GetRegionData(HRGN ARgn, DWORD ACount, RGNDATA* AData) {
  std::lock_guard lock(Lock());
  TRegionObj* r = RegionOf(ARgn);
  if (!r) return 0;
  const auto& rects = r->Set.Rects();
  DWORD need = static_cast<DWORD>(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
  // Without a buffer the call only reports the size needed, so a caller can ask first and then
  // pass a buffer of that size. A buffer that is too small gets 0 and is not written to.
  if (!AData) return need;
  if (ACount < need) return 0;
  AData->rdh.dwSize = sizeof(RGNDATAHEADER);
  AData->rdh.iType = RDH_RECTANGLES;
  AData->rdh.nCount = static_cast<DWORD>(rects.size());
  AData->rdh.nRgnSize = static_cast<DWORD>(rects.size() * sizeof(RECT));
  AData->rdh.rcBound = r->Set.Box();
  // An empty region still gets a full header; the copy is skipped because data() may be null then.
  if (!rects.empty()) std::memcpy(AData->Buffer, rects.data(), rects.size() * sizeof(RECT));
  return need;
}

BOOL SetRectRgn(HRGN ARgn, int ALeft, int ATop, int ARight, int ABottom) {
  std::lock_guard lock(Lock());
  TRegionObj* r = RegionOf(ARgn);
  if (!r) return FALSE;
  // Replaces what the region holds while its handle stays the same. Equal edges leave it empty,
  // which still counts as success.
  r->Set = TRgnSet(RECT{std::min(ALeft, ARight), std::min(ATop, ABottom), std::max(ALeft, ARight),
                        std::max(ATop, ABottom)});
  return TRUE;
}
