// The lines of a text stream, decoded and split a chunk at a time.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "lib/grid/io/NeoGridTextEncoding.h"
#include "lib/grid/io/NeoGridTextFilesInternal.h"
#include "platform/rtl/ScopeGuard.h"

namespace {

constexpr std::uint64_t LowUnits = 0x0001000100010001u;
constexpr std::uint64_t HighBits = 0x8000800080008000u;

// The high bit of each 16-bit unit of Word that is zero, and of no other unit.
std::uint64_t ZeroUnits(std::uint64_t Word) { return (Word - LowUnits) & ~Word & HighBits; }

#if defined(__SSE2__)
// From From on, eight units at a time: the position of the first unit Hit marks in its group (a
// vector of 16-bit lanes, all ones where a unit matches) in At, true; else false, At where fewer
// than eight units are left.
template <class THit>
bool FindEights(StringView Text, std::size_t From, THit Hit, std::size_t& At) {
  std::size_t i = From;
  for (; i + 8 <= Text.size(); i += 8) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Text.data() + i));
    if (const auto bits = static_cast<unsigned>(_mm_movemask_epi8(Hit(units)))) {
      At = i + static_cast<std::size_t>(std::countr_zero(bits)) / 2;
      return true;
    }
  }
  At = i;
  return false;
}
#endif

// The first position at or after From whose character Found finds in its group of four (a mask
// of the units' high bits), else whose character Match holds for; npos when none does.
template <class TFound, class TMatch>
std::size_t FindUnit(StringView Text, std::size_t From, TFound Found, TMatch Match) {
  std::size_t i = From;
  if constexpr (std::endian::native == std::endian::little) {
    for (std::uint64_t word; i + 4 <= Text.size(); i += 4) {
      std::memcpy(&word, Text.data() + i, sizeof word);
      if (const std::uint64_t hits = Found(word)) return i + static_cast<std::size_t>(std::countr_zero(hits)) / 16;
    }
  }
  for (; i < Text.size(); ++i)
    if (Match(Text[i])) return i;
  return StringView::npos;
}

// Count bytes of UTF-8 decoded into Out, which has room for Count units: the units written, or 0
// when a sequence is malformed (cut short, overlong, a surrogate, past U+10FFFF), Out's contents
// then of no use.
std::size_t DecodeWellFormedUtf8(const Byte* Bytes, std::size_t Count, Char* Out) {
  Char* out = Out;
  for (std::size_t i = 0; i < Count;) {
    const Byte lead = Bytes[i];
    if (lead < 0x80) {
      *out++ = lead;
      ++i;
      continue;
    }
    // The lead byte gives the length and the range of the second byte (no overlong form, no
    // surrogate, nothing past U+10FFFF), as TUtf8Validator checks them.
    std::size_t length;
    Byte low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return 0;
    }
    if (i + length > Count || Bytes[i + 1] < low || Bytes[i + 1] > high) return 0;
    char32_t c = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      if ((Bytes[i + k] & 0xC0) != 0x80) return 0;
      c = (c << 6) | (Bytes[i + k] & 0x3F);
    }
    if (c >= 0x10000) {
      *out++ = static_cast<Char>(0xD800 + ((c - 0x10000) >> 10));
      *out++ = static_cast<Char>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      *out++ = static_cast<Char>(c);
    }
    i += length;
  }
  return static_cast<std::size_t>(out - Out);
}

}  // namespace

std::size_t FindChar(StringView Text, Char C, std::size_t From) {
#if defined(__SSE2__)
  const __m128i c = _mm_set1_epi16(static_cast<short>(C));
  if (FindEights(Text, From, [c](__m128i Units) { return _mm_cmpeq_epi16(Units, c); }, From)) return From;
#endif
  const std::uint64_t pattern = LowUnits * C;
  return FindUnit(
      Text, From, [pattern](std::uint64_t Word) { return ZeroUnits(Word ^ pattern); },
      [C](Char Unit) { return Unit == C; });
}

std::size_t FindLineBreak(StringView Text, std::size_t From) {
#if defined(__SSE2__)
  const __m128i cr8 = _mm_set1_epi16(u'\r'), lf8 = _mm_set1_epi16(u'\n');
  const auto hit = [cr8, lf8](__m128i Units) { return _mm_or_si128(_mm_cmpeq_epi16(Units, cr8), _mm_cmpeq_epi16(Units, lf8)); };
  if (FindEights(Text, From, hit, From)) return From;
#endif
  constexpr std::uint64_t cr = LowUnits * u'\r', lf = LowUnits * u'\n';
  return FindUnit(
      Text, From, [](std::uint64_t Word) { return ZeroUnits(Word ^ cr) | ZeroUnits(Word ^ lf); },
      [](Char Unit) { return Unit == u'\r' || Unit == u'\n'; });
}

std::size_t FindNonAscii(StringView Text, std::size_t From) {
  return FindUnit(
      Text, From, [](std::uint64_t Word) { return Word & (LowUnits * 0xFF80u); }, [](Char Unit) { return Unit >= 0x80; });
}

std::size_t NarrowAscii(StringView Text, std::size_t From, char* Out) {
  std::size_t i = From;
#if defined(__SSE2__)
  // Sixteen units at a time: both halves' units below U+0080 are packed into sixteen bytes.
  const __m128i beyond = _mm_set1_epi16(static_cast<short>(0xFF80));
  for (; i + 16 <= Text.size(); i += 16, Out += 16) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Text.data() + i));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Text.data() + i + 8));
    const __m128i outside = _mm_and_si128(_mm_or_si128(low, high), beyond);
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(outside, _mm_setzero_si128())) != 0xFFFF) break;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Out), _mm_packus_epi16(low, high));
  }
#endif
  for (; i < Text.size() && Text[i] < 0x80; ++i) *Out++ = static_cast<char>(Text[i]);
  return i;
}

namespace {

// The bytes a byte-order mark may take.
constexpr std::size_t LongestMark = 3;

}  // namespace

TTextLineReader::TTextLineReader(TStream* Stream, TEncoding* Encoding, std::size_t ChunkBytes)
    : FStream(Stream), FEncoding(Encoding ? Encoding : TextStreamEncoding(Stream)),
      FChunkBytes(std::max<std::size_t>(ChunkBytes, 1)) {
  // The mark is looked for in the first bytes; a shorter text is judged whole.
  while (!FStreamDone && FBytes.size() < LongestMark) ReadChunk();
  const Integer mark = TEncoding::GetBufferEncoding(FBytes.data(), FBytes.size(), FEncoding, TEncoding::ANSI());
  FBytes.erase(FBytes.begin(), FBytes.begin() + mark);
}

void TTextLineReader::ReadChunk() {
  const std::size_t had = FBytes.size();
  FBytes.resize(had + FChunkBytes);
  const Int64 got = FStream->Read(FBytes.data() + had, static_cast<Int64>(FChunkBytes));
  FBytes.resize(had + static_cast<std::size_t>(std::max<Int64>(got, 0)));
  if (got <= 0) FStreamDone = true;
}

// The length of the longest start of the bytes held that decodes as it would within the whole
// text: up to and with the last ASCII character, which no decoder reads as part of another one.
// Single-byte code pages decode any start; an unknown encoding decodes only the whole text.
std::size_t TTextLineReader::DecodablePrefix() const {
  const std::size_t n = FBytes.size();
  switch (FEncoding->GetCodePage()) {
    case 1252:
    case 20127:
    case 437: return n;
    case 65001: {
      for (std::size_t i = n; i > 0; --i)
        if (FBytes[i - 1] < 0x80) return i;
      return 0;
    }
    case 1200:
    case 1201: {
      const bool bigEndian = FEncoding->GetCodePage() == 1201;
      for (std::size_t i = n / 2 * 2; i > 0; i -= 2) {
        const Byte high = bigEndian ? FBytes[i - 2] : FBytes[i - 1], low = bigEndian ? FBytes[i - 1] : FBytes[i - 2];
        if (high == 0 && low < 0x80) return i;
      }
      return 0;
    }
    default: return 0;
  }
}

// Whether the encoding reads every byte below 0x80 as that ASCII character, whatever stands
// around it, and makes at most one character of each other byte: UTF-8 and the single-byte code
// pages. Such a text decodes as its runs of ASCII and of other bytes decode one by one.
bool TTextLineReader::DecodesAsciiRuns() const {
  switch (FEncoding->GetCodePage()) {
    case 1252:
    case 20127:
    case 437:
    case 65001: return true;
    default: return false;
  }
}

// Out becomes the first Count bytes at Bytes decoded. With an encoding that decodes ASCII runs,
// those are widened in place and only the runs of other bytes go to the encoding; Out keeps its
// buffer from chunk to chunk.
void TTextLineReader::DecodeInto(String& Out, const Byte* Bytes, std::size_t Count) const {
  if (!DecodesAsciiRuns()) {
    Out = FEncoding->GetString(Bytes, Count);
    return;
  }
  Out.resize(Count);
  std::size_t at = 0;
  const bool utf8 = FEncoding->GetCodePage() == 65001;
  for (std::size_t i = 0; i < Count;) {
    const std::size_t ascii = i;
    i = AsciiRunEnd(Bytes, i, Count);
    std::copy(Bytes + ascii, Bytes + i, Out.begin() + static_cast<std::ptrdiff_t>(at));
    at += i - ascii;
    if (i == Count) break;
    const std::size_t wide = i;
    while (i < Count && Bytes[i] >= 0x80) ++i;
    // A run of UTF-8 goes straight into Out (never longer in units than in bytes); one with a
    // malformed sequence goes to the encoding whole.
    if (utf8) {
      if (const std::size_t units = DecodeWellFormedUtf8(Bytes + wide, i - wide, Out.data() + at)) {
        at += units;
        continue;
      }
    }
    const String part = FEncoding->GetString(Bytes + wide, i - wide);
    if (at + part.size() > Out.size()) Out.resize(at + part.size() + (Count - i));
    std::copy(part.begin(), part.end(), Out.begin() + static_cast<std::ptrdiff_t>(at));
    at += part.size();
  }
  Out.resize(at);
}

bool TTextLineReader::Decode() {
  for (;;) {
    if (!FStreamDone) ReadChunk();
    const std::size_t cut = FStreamDone ? FBytes.size() : DecodablePrefix();
    if (cut == 0) {
      if (FStreamDone) return false;
      continue;
    }
    DecodeInto(FText, FBytes.data(), cut);
    FBytes.erase(FBytes.begin(), FBytes.begin() + static_cast<std::ptrdiff_t>(cut));
    FPos = 0;
    return true;
  }
}

bool TTextLineReader::Next(StringView& Line) {
  if (FPartialOut) {
    FPartial.clear();
    FPartialOut = false;
  }
  for (;;) {
    if (FPos == FText.size() && !Decode()) {
      if (FPartial.empty()) return false;
      Line = FPartial;
      FPartialOut = true;
      return true;
    }
    if (FAfterCR) {
      FAfterCR = false;
      if (FText[FPos] == u'\n') {
        ++FPos;
        continue;
      }
    }
    const Char* begin = FText.data() + FPos;
    const Char* end = FText.data() + FText.size();
    const std::size_t at = FindLineBreak(FText, FPos);
    const Char* brk = at == StringView::npos ? end : FText.data() + at;
    if (brk == end) {
      FPartial.append(begin, end);
      FPos = FText.size();
      continue;
    }
    const StringView piece(begin, static_cast<std::size_t>(brk - begin));
    if (FPartial.empty()) {
      Line = piece;
    } else {
      FPartial += piece;
      Line = FPartial;
      FPartialOut = true;
    }
    FPos = static_cast<std::size_t>(brk - FText.data()) + 1;
    if (*brk == u'\r') {
      if (FPos == FText.size())
        FAfterCR = true;
      else if (FText[FPos] == u'\n')
        ++FPos;
    }
    return true;
  }
}

// ---------------------------------------------------------------------------------------------
// TTextLineList

namespace {

// Units of one block of line texts; a longer line gets a block of its own size. Blocks stay below
// the allocator's mapping threshold (their memory is kept for the next load) and above the reader's
// decoded chunk, so that a freed chunk is taken by the next chunk, not by a block.
constexpr std::size_t LineBlockUnits = 48 * 1024;

constexpr const Char* ListIndexError = u"List index out of bounds (%d)";

}  // namespace

StringView TTextLineList::Line(Integer Index) const {
  if (Index < 0 || Index >= GetCount()) Error(ListIndexError, Index);
  return FLines[static_cast<std::size_t>(Index)];
}

void TTextLineList::Clear() {
  FLines.clear();
  FBlocks.clear();
  FFree = nullptr;
  FRoom = 0;
}

void TTextLineList::Delete(Integer Index) {
  Line(Index);
  FLines.erase(FLines.begin() + Index);
}

void TTextLineList::InsertView(Integer Index, StringView S) {
  if (Index < 0 || Index > GetCount()) Error(ListIndexError, Index);
  if (S.size() > FRoom) {
    const std::size_t units = std::max(S.size(), LineBlockUnits);
    FBlocks.push_back(std::make_unique_for_overwrite<Char[]>(units));
    FFree = FBlocks.back().get();
    FRoom = units;
  }
  std::copy(S.begin(), S.end(), FFree);
  FLines.insert(FLines.begin() + Index, StringView(FFree, S.size()));
  FFree += S.size();
  FRoom -= S.size();
}

void ReadTextLines(TStream* Stream, TEncoding* Encoding, TTextLineList& Lines) {
  TTextLineReader reader(Stream, Encoding);
  Lines.BeginUpdate();
  const auto done = ScopeExit([&] { Lines.EndUpdate(); });
  Lines.Clear();
  StringView line;
  while (reader.Next(line)) Lines.AddView(line);
}
