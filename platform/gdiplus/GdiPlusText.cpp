// Text drawn as the flat API promises where libgdiplus does otherwise: a line that does not wrap is
// trimmed at its layout rectangle as the string format says (libgdiplus ignores the trimming of
// such a line, so it runs on, past the rectangle when the format does not clip). The bridge trims
// each line itself and hands the library the trimmed text with no trimming of its own.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdiplus/GdiPlusInternal.h"
#include "platform/win/WinTypes.h"

namespace gdip::bridge {

namespace {

constexpr Char Ellipsis = u'\u2026';

struct TFormatDeleter {
  void operator()(GpStringFormat* AFormat) const { Lib().GdipDeleteStringFormat(AFormat); }
};
using TFormat = std::unique_ptr<GpStringFormat, TFormatDeleter>;

// A copy of AFormat (or of the default format) with the given flags and no trimming.
TFormat Untrimmed(const GpStringFormat* AFormat, INT AFlags) {
  GpStringFormat* copy = nullptr;
  Status status = AFormat ? Lib().GdipCloneStringFormat(AFormat, &copy) : Lib().GdipCreateStringFormat(0, 0, &copy);
  if (status != Ok) return nullptr;
  TFormat format(copy);
  Lib().GdipSetStringFormatFlags(copy, AFlags);
  Lib().GdipSetStringFormatTrimming(copy, StringTrimmingNone);
  return format;
}

// Lines of text and the width each takes on one line.
class TLineMeasure {
public:
  TLineMeasure(GpGraphics* AGraphics, const GpFont* AFont, const GpStringFormat* AFormat)
      : FGraphics(AGraphics), FFont(AFont), FFormat(AFormat) {}
  REAL Width(const String& AText) const {
    if (AText.empty()) return 0;
    const RectF unbounded{0, 0, 1e6f, 1e6f};
    RectF box{};
    if (Lib().GdipMeasureString(FGraphics, AText.c_str(), static_cast<INT>(AText.size()), FFont, &unbounded, FFormat,
                                &box, nullptr, nullptr) != Ok)
      return 0;
    return box.Width;
  }

private:
  GpGraphics* FGraphics;
  const GpFont* FFont;
  const GpStringFormat* FFormat;
};

bool IsSecondHalf(Char C) { return C >= 0xDC00 && C <= 0xDFFF; }

// The largest cut (a number of leading characters, a pair never split) among ACuts, ascending,
// whose text AFits; 0 when none.
std::size_t LongestFitting(const std::vector<std::size_t>& ACuts, const std::function<bool(std::size_t)>& AFits) {
  std::size_t low = 0, high = ACuts.size();   // ACuts[0, low) fit, ACuts[high, end) do not
  while (low < high) {
    std::size_t mid = (low + high) / 2;
    if (AFits(ACuts[mid])) low = mid + 1;
    else high = mid;
  }
  return low ? ACuts[low - 1] : 0;
}

// A line trimmed to AWidth as ATrimming says; the line itself when it fits.
String TrimLine(const String& ALine, REAL AWidth, StringTrimming ATrimming, const TLineMeasure& AMeasure) {
  if (AMeasure.Width(ALine) <= AWidth) return ALine;
  const bool ellipsis = ATrimming == StringTrimmingEllipsisCharacter || ATrimming == StringTrimmingEllipsisWord ||
                        ATrimming == StringTrimmingEllipsisPath;
  const bool byWord = ATrimming == StringTrimmingWord || ATrimming == StringTrimmingEllipsisWord;
  // The path keeps its last part after the ellipsis; what comes before is cut like characters.
  String tail;
  std::size_t headLength = ALine.size();
  if (ATrimming == StringTrimmingEllipsisPath) {
    const std::size_t slash = ALine.find_last_of(u"\\/");
    if (slash != String::npos && slash > 0) {
      tail = ALine.substr(slash);
      headLength = slash;
    }
  }
  auto textOf = [&](std::size_t ACut) {
    String text = ALine.substr(0, ACut);
    while (byWord && !text.empty() && text.back() == u' ') text.pop_back();
    if (ellipsis) text.push_back(Ellipsis);
    return text + tail;
  };
  auto fits = [&](std::size_t ACut) { return AMeasure.Width(textOf(ACut)) <= AWidth; };
  std::vector<std::size_t> characters, words;
  for (std::size_t i = 1; i <= headLength; ++i) {
    if (i < ALine.size() && IsSecondHalf(ALine[i])) continue;
    characters.push_back(i);
    if (i < ALine.size() && ALine[i] == u' ' && ALine[i - 1] != u' ') words.push_back(i);
  }
  std::size_t cut = byWord ? LongestFitting(words, fits) : 0;
  if (!cut) cut = LongestFitting(characters, fits);
  if (!cut && !tail.empty()) return TrimLine(ALine, AWidth, StringTrimmingEllipsisCharacter, AMeasure);
  return cut || ellipsis ? textOf(cut) : String();
}

Status DrawString(GpGraphics* AGraphics, const WCHAR* AText, INT ALength, const GpFont* AFont, const RectF* ARect,
                  const GpStringFormat* AFormat, const GpBrush* ABrush) {
  INT flags = 0;
  StringTrimming trimming = StringTrimmingCharacter;   // the default format's
  if (AFormat) {
    Lib().GdipGetStringFormatFlags(AFormat, &flags);
    Lib().GdipGetStringFormatTrimming(AFormat, &trimming);
  }
  const bool trims = AGraphics && AText && AFont && ARect && ABrush && (flags & StringFormatFlagsNoWrap) &&
                     trimming != StringTrimmingNone && ARect->Width > 0;
  if (!trims) return Lib().GdipDrawString(AGraphics, AText, ALength, AFont, ARect, AFormat, ABrush);
  TFormat untrimmed = Untrimmed(AFormat, flags);
  if (!untrimmed) return OutOfMemory;
  const TLineMeasure measure(AGraphics, AFont, untrimmed.get());
  const String text = ALength < 0 ? String(AText) : String(AText, static_cast<std::size_t>(ALength));
  String trimmed;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = std::min(text.find(u'\n', start), text.size());
    std::size_t lineEnd = end > start && text[end - 1] == u'\r' ? end - 1 : end;
    trimmed += TrimLine(text.substr(start, lineEnd - start), ARect->Width, trimming, measure);
    trimmed += text.substr(lineEnd, end - lineEnd + (end < text.size() ? 1 : 0));
    start = end + 1;
  }
  return Lib().GdipDrawString(AGraphics, trimmed.c_str(), static_cast<INT>(trimmed.size()), AFont, ARect,
                              untrimmed.get(), ABrush);
}

}  // namespace

std::vector<TOverride> TextOverrides() { return {Override("GdipDrawString", &DrawString)}; }

}  // namespace gdip::bridge
