// The text insets' neighbours of the printing code: line counts and lengths, rotated text
// placement, stretched bitmaps, the printer's landscape rotation.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "lib/grid/io/NeoGridTextFilesInternal.h"
#include "lib/grid/io/NeoGridTextPlacement.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/gridutil/NeoGridUtilText.h"
#include "lib/render/NeoHTMLEngine.h"
#include "platform/ui/Printers.h"
#include "platform/win/WinUser.h"

TRotatedExtents RotatedTextExtents(Integer Width, Integer Height, Integer Angle) {
  const double a = Angle * std::numbers::pi / 180.0;
  const auto part = [](double Value) { return static_cast<Integer>(std::abs(std::trunc(Value))); };
  return {part(std::cos(a) * Height), part(std::sin(a) * Width), part(std::sin(a) * Height),
          part(std::cos(a) * Width)};
}

void RotatedTextOrigin(TRect& Rect, Integer HAlign, Integer VAlign, Integer A, Integer B, Integer C, Integer D,
                       Integer Angle) {
  const Integer quadrant = Angle <= 90 ? 1 : Angle <= 180 ? 2 : Angle > 270 ? 4 : 3;
  const Integer W = Rect.right - Rect.left, H = Rect.bottom - Rect.top;
  const Integer L = Rect.left, R = Rect.right, T = Rect.top, Bm = Rect.bottom;
  // Columns: left, right, centre; top, centre, bottom.
  struct TPlace {
    Integer X[3];
    Integer Y[3];
  };
  const TPlace places[4] = {
      {{L, R - D - C, L + (W - C - D) / 2}, {T + B, T + B - (A + B - H) / 2, Bm - A}},
      {{L + D, R - C, R - (C + W - D) / 2}, {T + A + B, T + A + B - (A + B - H) / 2, Bm}},
      {{L + C + D, R, R - (W - C - D) / 2}, {T + A, T + A - (A + B - H) / 2, Bm - B}},
      {{L + C, R - D, L + (C + W - D) / 2}, {T, T - (A + B - H) / 2, Bm - A - B}},
  };
  const TPlace& place = places[quadrant - 1];
  if (HAlign >= 0 && HAlign <= 2) Rect.left = place.X[HAlign];
  if (VAlign >= 0 && VAlign <= 2) Rect.top = place.Y[VAlign];
}

void DrawBitmapStretched(TCanvas* Canvas, const TRect& Rect, TBitmap* Bitmap, DWORD RasterOp) {
  StretchBitmapToCanvas(Canvas, Rect, Bitmap, RasterOp);
}

String JoinWithSpace(const String& A, const String& B) {
  if (A.empty()) return B;
  if (B.empty()) return A;
  return A + u" " + B;
}

Integer PrinterOrientationAngle() {
  String device;
  Printer()->GetPrinter(device);
  return std::max(0, DeviceCapabilities(device, String(), DC_ORIENTATION));
}

Integer TNeoStringGrid::MaxLinesInRow(Integer ARow) {
  if (GetColCount() <= 0 || !St().FMultilineCells) return 1;
  Integer most = 1;
  // A column that shows its stored texts is counted in the store, with no copy of the text. Only
  // column 1 may show other texts than the rest (a group's count).
  const bool storedShown[2] = {St().ShowsStoredTexts(0), St().ShowsStoredTexts(1)};
  // The row is found once; a cell without an object has no merge, so it shows its own text.
  const bool hidden = NumHiddenColumns() > 0;
  grids::TCellStore::TRowCursor row = RowCursor();
  row.Seek(ARow);
  const bool objects = row.HasObjects();
  for (Integer c = 0; c < GetColCount(); ++c) {
    const Integer real = hidden ? DisplToRealCol(c) : c;
    if (storedShown[real == 1]) {
      StringView text = row.Text(real);
      if (objects && row.Object(real)) {
        const TPoint base = BaseCell(real, ARow);
        text = CellView(base.x, base.y);
      }
      most = std::max(most, TextLineCount(text, true));
    } else {
      most = std::max(most, TextLineCount(GetCellEx(real, ARow), true));
    }
  }
  return most;
}

namespace {

// The length of Text's longest line, or of its first line alone unless AllLines: lines end at a
// CR (an LF right after it belongs to the break), as TakeFirstLine takes them.
std::size_t LongestLine(StringView Text, bool AllLines) {
  std::size_t longest = 0, p = 0;
  for (;;) {
    const std::size_t cr = Text.find(u'\r', p);
    longest = std::max(longest, (cr == StringView::npos ? Text.size() : cr) - p);
    if (cr == StringView::npos || !AllLines) return longest;
    p = cr + 1;
    if (p < Text.size() && Text[p] == u'\n') ++p;
    if (p >= Text.size()) return longest;
  }
}

}  // namespace

Integer TNeoStringGrid::MaxColumnLineLength(Integer ACol) { return MaxColumnLineLengths(*this, {ACol}).front(); }

// Where the texts are the stored ones, read in the store's order (every column of a row, then the
// next row), so that each row is reached once; else column after column, SaveCell asked in the
// order it always was.
std::vector<Integer> MaxColumnLineLengths(TNeoStringGrid& Grid, const std::vector<Integer>& RealCols) {
  std::vector<std::size_t> longest(RealCols.size(), 0);
  TSavedTexts texts(Grid);
  const bool allLines = Grid.GetMultilineCells();
  const Integer rows = Grid.GetRowCount();
  const auto measure = [&](std::size_t I, Integer ARow) {
    longest[I] = std::max(longest[I], LongestLine(texts.Text(RealCols[I], ARow), allLines));
  };
  if (texts.ServesStored()) {
    for (Integer r = 0; r < rows; ++r) {
      texts.SeekRow(r);
      for (std::size_t i = 0; i < RealCols.size(); ++i) measure(i, r);
    }
  } else {
    for (std::size_t i = 0; i < RealCols.size(); ++i)
      for (Integer r = 0; r < rows; ++r) measure(i, r);
  }
  return std::vector<Integer>(longest.begin(), longest.end());
}

void TNeoStringGrid::PlaceRotatedText(TRect& Rect, TSize& Size, Integer VAlign, Integer HAlign, const String& Text,
                                      Integer Angle) {
  Size = Text.empty() ? TSize{0, 0} : GetCanvas()->TextExtent(Text);
  InflateRect(&Rect, -2, -2);
  const TRotatedExtents e = RotatedTextExtents(Size.cx, Size.cy, Angle);
  RotatedTextOrigin(Rect, HAlign, VAlign, e.A, e.B, e.C, e.D, Angle);
}
