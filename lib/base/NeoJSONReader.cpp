#include "lib/base/NeoJSONReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "lib/base/NeoJSONScope.h"
#include "lib/base/NeoUtils.h"
#include "platform/rtl/Math.h"

using namespace NeoJSONScope;

namespace {

constexpr std::size_t CopyBlockSize = 1048576;

bool IsDigit(Char C) noexcept { return C >= u'0' && C <= u'9'; }

// The characters that may follow a number or a keyword: "/\\;#{}[]:,' " CR LF FF TAB.
bool IsSeparator(Char C) noexcept {
  static constexpr auto Table = [] {
    std::array<bool, 128> t{};
    for (const char c : std::string_view("/\\;#{}[]:,' \r\n\f\t")) t[static_cast<unsigned char>(c)] = true;
    return t;
  }();
  return C < 128 && Table[C];
}

// The Windows-1252 characters of the bytes 0x80 .. 0xFF.
const std::array<Char, 128>& Cp1252High() {
  static const std::array<Char, 128> Table = [] {
    std::array<Char, 128> t{};
    std::string bytes(128, '\0');
    for (int i = 0; i < 128; ++i) bytes[i] = static_cast<char>(0x80 + i);
    const String chars = AnsiToString(bytes);
    for (int i = 0; i < 128; ++i) t[i] = chars[i];
    return t;
  }();
  return Table;
}

bool IsContinuation(unsigned char B) noexcept { return (B & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence at P (fewer than Avail bytes remain after it), and its
// code point; 0 when the bytes there are not a well-formed sequence.
int Utf8Sequence(const unsigned char* P, std::size_t Avail, char32_t& Code) noexcept {
  const unsigned char b0 = P[0];
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    if (Avail < 2 || !IsContinuation(P[1])) return 0;
    Code = (char32_t(b0 & 0x1F) << 6) | (P[1] & 0x3F);
    return 2;
  }
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    if (Avail < 3 || !IsContinuation(P[1]) || !IsContinuation(P[2])) return 0;
    if (b0 == 0xE0 && P[1] < 0xA0) return 0;   // overlong
    if (b0 == 0xED && P[1] > 0x9F) return 0;   // surrogate
    Code = (char32_t(b0 & 0x0F) << 12) | (char32_t(P[1] & 0x3F) << 6) | (P[2] & 0x3F);
    return 3;
  }
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    if (Avail < 4 || !IsContinuation(P[1]) || !IsContinuation(P[2]) || !IsContinuation(P[3]))
      return 0;
    if (b0 == 0xF0 && P[1] < 0x90) return 0;   // overlong
    if (b0 == 0xF4 && P[1] > 0x8F) return 0;   // beyond U+10FFFF
    Code = (char32_t(b0 & 0x07) << 18) | (char32_t(P[1] & 0x3F) << 12) |
           (char32_t(P[2] & 0x3F) << 6) | (P[3] & 0x3F);
    return 4;
  }
  return 0;
}

// Copies a run of ASCII bytes from P (at most N) to Out, widening each; returns how many. Out has
// room for N characters, which may all be written: a block of sixteen is stored whole before its
// first byte outside ASCII is looked for, and the characters from that byte on do not count.
std::size_t WidenAscii(const unsigned char* P, std::size_t N, Char* Out) noexcept {
  std::size_t i = 0;
#ifdef __SSE2__
  const __m128i zero = _mm_setzero_si128();
  while (i + 16 <= N) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + i), _mm_unpacklo_epi8(bytes, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + i + 8), _mm_unpackhi_epi8(bytes, zero));
    if (const int high = _mm_movemask_epi8(bytes); high != 0)
      return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(high)));
    i += 16;
  }
#endif
  while (i < N && P[i] < 0x80) {
    Out[i] = P[i];
    ++i;
  }
  return i;
}

// UTF-8 to UTF-16 of N bytes at P into Out (room for N characters); a byte outside a
// well-formed sequence is its Windows-1252 character. Returns the characters written.
std::size_t DecodeUtf8(const unsigned char* P, std::size_t N, Char* Out) noexcept {
  Char* o = Out;
  std::size_t i = 0;
  while (i < N) {
    const std::size_t run = WidenAscii(P + i, N - i, o);
    o += run;
    i += run;
    if (i >= N) break;
    char32_t code = 0;
    const int len = Utf8Sequence(P + i, N - i, code);
    if (len == 0) {
      *o++ = Cp1252High()[P[i] - 0x80];
      ++i;
    } else if (code >= 0x10000) {
      code -= 0x10000;
      *o++ = static_cast<Char>(0xD800 + (code >> 10));
      *o++ = static_cast<Char>(0xDC00 + (code & 0x3FF));
      i += static_cast<std::size_t>(len);
    } else {
      *o++ = static_cast<Char>(code);
      i += static_cast<std::size_t>(len);
    }
  }
  return static_cast<std::size_t>(o - Out);
}

// N bytes at P, some of them outside ASCII, as UTF-16 (see DecodeUtf8).
String Decoded(const unsigned char* P, std::size_t N) {
  String text(N, Char(0));   // never more characters than bytes
  text.resize(DecodeUtf8(P, N, text.data()));
  return text;
}

// How many bytes at the start of P (N bytes) are ASCII.
std::size_t AsciiPrefix(const unsigned char* P, std::size_t N) noexcept {
  std::size_t i = 0;
  for (; i + 8 <= N; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, P + i, sizeof word);
    if (word & 0x8080808080808080ull) break;
  }
  while (i < N && P[i] < 0x80) ++i;
  return i;
}

// The value of eight decimal digits as bytes 0..9, the first in the lowest byte: combined
// pairwise into 2-, 4- and 8-digit values.
std::uint64_t EightDigitsValue(std::uint64_t V) noexcept {
  V = V * 10 + (V >> 8);
  V = (((V & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
       (((V >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >> 32;
  return V & 0xFFFFFFFF;
}

// M x 10^N plus the N decimal digits at P, read eight at a time; the caller keeps the result
// below 2^64 (at most 19 digits in all). AEnd is the end of the readable bytes: fewer than eight
// digits are read as eight bytes when those are readable, the bytes past the digits shifted out.
// Inlined: a number takes it twice, and a call costs as much as the work for a short part.
[[gnu::always_inline]] inline std::uint64_t AppendDigits(std::uint64_t M, const char* P, std::size_t N,
                                                         const char* AEnd) noexcept {
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t Zeros = 0x3030303030303030;
    for (; N >= 8; P += 8, N -= 8) {
      std::uint64_t v;
      std::memcpy(&v, P, sizeof v);
      M = M * 100000000 + EightDigitsValue(v - Zeros);
    }
    if (N > 0 && AEnd - P >= 8) {
      static constexpr std::uint64_t Powers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
      std::uint64_t v;
      std::memcpy(&v, P, sizeof v);
      // A byte below '0' past the digits borrows only from the bytes above it, which go too.
      return M * Powers[N] + EightDigitsValue((v - Zeros) << (8 * (8 - N)));
    }
  }
  for (; N > 0; ++P, --N) M = M * 10 + static_cast<unsigned>(*P - '0');
  return M;
}

// The exponent's digits, held at a bound far beyond every finite double.
Integer ExponentValue(const char* P, std::size_t N) noexcept {
  Integer e = 0;
  for (; N > 0; ++P, --N) e = std::min(e * 10 + (*P - '0'), 100000);
  return e;
}

// 5^Q for Q in -MaxPowerExponent .. MaxPowerExponent as 128 bits with the highest bit set: exact
// for Q >= 0 (shifted up), and for Q < 0 the quotient 2^(127 + Z) / 5^-Q (Z the bits of 5^-Q)
// rounded down, plus one. Index (Q + MaxPowerExponent).
constexpr int MaxPowerExponent = 27;
struct TPower128 {
  std::uint64_t High, Low;
};
constexpr std::array<TPower128, 2 * MaxPowerExponent + 1> PowersOfFive = [] {
  using U128 = unsigned __int128;
  std::array<TPower128, 2 * MaxPowerExponent + 1> table{};
  for (int q = -MaxPowerExponent; q <= MaxPowerExponent; ++q) {
    U128 five = 1;
    for (int k = 0; k < (q < 0 ? -q : q); ++k) five *= 5;
    U128 value;
    if (q >= 0) {
      value = five;
      while (!(value >> 127)) value <<= 1;
    } else {
      int z = 0;
      while ((U128(1) << z) < five) ++z;
      // 2^(127 + z) / five, long division one bit at a time (the remainder stays below five).
      U128 quotient = 0, remainder = 0;
      for (int bit = 127 + z; bit >= 0; --bit) {
        remainder = (remainder << 1) | (bit == 127 + z ? 1 : 0);
        quotient <<= 1;
        if (remainder >= five) {
          remainder -= five;
          quotient |= 1;
        }
      }
      value = quotient + 1;
    }
    table[static_cast<std::size_t>(q + MaxPowerExponent)] = {static_cast<std::uint64_t>(value >> 64),
                                                             static_cast<std::uint64_t>(value)};
  }
  return table;
}();

// The double nearest to M x 10^E (M > 0, |E| <= MaxPowerExponent), ties to even, from the
// 128-bit product of M and 5^E: the product's highest 54 bits give the significand and a rounding
// bit, and the second word of the power is taken only when the lower bits of the first product
// leave the rounding open (with it, the two words decide every case of the range). False outside
// the exponent range.
bool ScaledByPowerOfTen(std::uint64_t M, int E, double& AValue) noexcept {
  if (E < -MaxPowerExponent || E > MaxPowerExponent) return false;
  using U128 = unsigned __int128;
  const int zeros = std::countl_zero(M);
  const std::uint64_t w = M << zeros;
  const TPower128& power = PowersOfFive[static_cast<std::size_t>(E + MaxPowerExponent)];
  U128 product = U128(w) * power.High;
  std::uint64_t high = static_cast<std::uint64_t>(product >> 64), low = static_cast<std::uint64_t>(product);
  constexpr std::uint64_t PrecisionMask = 0x1FF;   // the bits below the significand and rounding bit
  if ((high & PrecisionMask) == PrecisionMask) {
    const std::uint64_t second = static_cast<std::uint64_t>((U128(w) * power.Low) >> 64);
    low += second;
    if (second > low) ++high;
  }
  const int upper = static_cast<int>(high >> 63);
  const int shift = upper + 9;
  std::uint64_t significand = high >> shift;
  // floor(E x log2(10)) + 63, the binary exponent of the product's top bit, plus the bias.
  int exponent = (((152170 + 65536) * E) >> 16) + 63 + upper - zeros + 1023;
  // A product exactly halfway between two doubles rounds to the even one (the exact case, which
  // only small powers give).
  if (low <= 1 && E >= -4 && E <= 23 && (significand & 3) == 1 && (significand << shift) == high)
    significand &= ~std::uint64_t(1);
  significand += significand & 1;
  significand >>= 1;
  if (significand >= (std::uint64_t(2) << 52)) {
    significand = std::uint64_t(1) << 52;
    ++exponent;
  }
  significand &= ~(std::uint64_t(1) << 52);
  AValue = std::bit_cast<double>(significand | (static_cast<std::uint64_t>(exponent) << 52));
  return true;
}

String Unescaped(const TNeoJSONStreamReader::TQuoted& AText) {
  // One named result, built in place (a short text moved would be copied).
  const auto* bytes = reinterpret_cast<const unsigned char*>(AText.Raw.data());
  String text = AText.Ascii ? String(bytes, bytes + AText.Raw.size()) : Decoded(bytes, AText.Raw.size());
  if (AText.Escaped) text = TNeoUtils::UnescapeString(text);
  return text;
}

// True when ABlock, eight bytes of the input in memory order, starts with AWord (lower-case
// letters) in any case. Setting the bit 0x20 turns exactly the upper-case form of each of the word's
// letters into the letter; the zeros of the input's padding match no letter.
bool WordAhead(std::uint64_t ABlock, std::string_view AWord) noexcept {
  if constexpr (std::endian::native != std::endian::little) return false;
  std::uint64_t word = 0;
  for (std::size_t k = AWord.size(); k-- > 0;) word = (word << 8) | static_cast<unsigned char>(AWord[k]);
  const std::uint64_t mask = ~std::uint64_t(0) >> (8 * (8 - AWord.size()));
  return ((ABlock | 0x2020202020202020ull) & mask) == word;
}

// The position past the run of digits at P[I], at ALimit at most.
std::size_t PastDigits(const char* P, std::size_t I, std::size_t ALimit) noexcept {
#ifdef __SSE2__
  // Sixteen bytes at a time up to the first byte that is not a digit (bytes from 0x80 compare
  // below '0' as signed values).
  const __m128i belowZero = _mm_set1_epi8('0' - 1), aboveNine = _mm_set1_epi8('9' + 1);
  while (I + 16 <= ALimit) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P + I));
    const __m128i digits = _mm_and_si128(_mm_cmpgt_epi8(bytes, belowZero), _mm_cmplt_epi8(bytes, aboveNine));
    const unsigned others = ~static_cast<unsigned>(_mm_movemask_epi8(digits)) & 0xFFFF;
    if (others != 0) return I + static_cast<std::size_t>(__builtin_ctz(others));
    I += 16;
  }
#endif
  while (I < ALimit && IsDigit(P[I])) ++I;
  return I;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TNeoJSONStreamReader

TNeoJSONStreamReader::EEndOfInputReached::EEndOfInputReached()
    : Exception(u"End of JSON input reached.") {}

TNeoJSONStreamReader::TNeoJSONStreamReader(TStream* AStream) : FStream(AStream) {
  // Size bytes from the current position, in blocks; fewer when the stream ends before. The copy
  // is left uninitialised beyond what is read.
  const std::size_t size = static_cast<std::size_t>(std::max<Int64>(FStream->GetSize(), 0));
  FText.reset(new unsigned char[size + Padding]);
  if (auto* memory = dynamic_cast<TCustomMemoryStream*>(FStream)) {
    // The bytes are in memory already: one copy, and the position moves past them.
    const Int64 position = memory->GetPosition();
    FSize = std::min(size, static_cast<std::size_t>(std::max<Int64>(memory->GetSize() - position, 0)));
    if (FSize > 0) std::memcpy(FText.get(), static_cast<const unsigned char*>(memory->GetMemory()) + position, FSize);
    memory->Seek(static_cast<Int64>(FSize), soCurrent);
  } else {
    while (FSize < size) {
      const std::size_t want = std::min(size - FSize, CopyBlockSize);
      const Int64 got = FStream->Read(FText.get() + FSize, static_cast<Int64>(want));
      if (got <= 0) break;
      FSize += static_cast<std::size_t>(got);
    }
  }
  std::memset(FText.get() + FSize, 0, Padding);
  if (FSize >= 3 && FText[0] == 0xEF && FText[1] == 0xBB && FText[2] == 0xBF) FStart = FPosition = 3;
}

TNeoJSONStreamReader::~TNeoJSONStreamReader() = default;

void TNeoJSONStreamReader::RaiseEndOfInput() { throw EEndOfInputReached(); }

TNeoJSONStreamReader::TQuoted TNeoJSONStreamReader::PeekQuoted() const noexcept {
  // Quote and backslash bytes never occur inside a UTF-8 sequence: the raw bytes are scanned,
  // their high bits gathered on the way.
  const std::size_t n = FSize;
  const unsigned char* data = FText.get();
  std::size_t p = FPosition;
  TQuoted result;
#ifdef __SSE2__
  const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\');
  {
    // Most texts end within the sixteen bytes at the position, with no backslash: one block (in
    // the copy or its padding, whose zeros hold no quote) settles them.
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + p));
    const auto quotes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, quote)));
    const auto backslashes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, backslash)));
    const unsigned before = (quotes - 1) & ~quotes;   // the bytes before the first quote
    if (quotes != 0 && (backslashes & before) == 0) {
      result.Raw = std::string_view(reinterpret_cast<const char*>(data) + p, static_cast<std::size_t>(std::countr_zero(quotes)));
      result.Ascii = (static_cast<unsigned>(_mm_movemask_epi8(bytes)) & before) == 0;
      return result;
    }
  }
#endif
  unsigned high = 0;
  while (p < n) {
#ifdef __SSE2__
    // Sixteen bytes at a time up to the first quote or backslash.
    while (p + 16 <= n) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + p));
      const int hits = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)));
      const auto highs = static_cast<unsigned>(_mm_movemask_epi8(bytes));
      if (hits != 0) {
        const auto k = static_cast<unsigned>(__builtin_ctz(static_cast<unsigned>(hits)));
        high |= highs & ((1u << k) - 1);
        p += k;
        break;
      }
      high |= highs;
      p += 16;
    }
    if (p >= n) break;
#endif
    const unsigned char c = data[p];
    if (c == '"') break;
    if (c == '\\') {
      result.Escaped = true;
      if (p + 1 < n) high |= data[p + 1] & 0x80u;
      p += 2;
    } else {
      high |= c & 0x80u;
      ++p;
    }
  }
  if (p > n) p = n;   // a backslash as the last character
  result.Raw = std::string_view(reinterpret_cast<const char*>(data) + FPosition, p - FPosition);
  result.Ascii = high == 0;
  return result;
}

TNeoJSONStreamReader::TQuoted TNeoJSONStreamReader::ReadQuoted() noexcept {
  const TQuoted text = PeekQuoted();
  FPosition += text.Raw.size();
  if (FPosition < FSize) ++FPosition;   // the closing quote
  return text;
}

String TNeoJSONStreamReader::DecodeText(std::string_view ABytes) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(ABytes.data());
  // ASCII text, the most common, is widened as it is: nothing to decode, no buffer zeroed first.
  if (AsciiPrefix(bytes, ABytes.size()) == ABytes.size()) return String(bytes, bytes + ABytes.size());
  return Decoded(bytes, ABytes.size());
}

// ---------------------------------------------------------------------------------------------
// TNeoJSONReader exceptions

TNeoJSONReader::EInvalidStateException::EInvalidStateException(TNeoJSONState AExpectedState)
    : Exception(u"Invalid Json parser state. Expected state: " +
                IntToStr(static_cast<Integer>(AExpectedState))) {}
TNeoJSONReader::EUnterminatedArray::EUnterminatedArray() : Exception(u"Unterminated array") {}
TNeoJSONReader::EUnterminatedObject::EUnterminatedObject() : Exception(u"Unterminated object") {}
TNeoJSONReader::ENameExpected::ENameExpected() : Exception(u"Name expected") {}
TNeoJSONReader::EColonExpected::EColonExpected() : Exception(u"Colon expected") {}
TNeoJSONReader::EMultipleRootNotAllowed::EMultipleRootNotAllowed()
    : Exception(u"Multiple root values not allowed") {}
TNeoJSONReader::EExpectedValue::EExpectedValue()
    : Exception(u"Value expected but invalid character found") {}
TNeoJSONReader::EObjectOrArrayExpected::EObjectOrArrayExpected()
    : Exception(u"Object or array expected as top-level value") {}
TNeoJSONReader::ETooManyDepthLevels::ETooManyDepthLevels()
    : Exception(u"Maximum level of nested structured reached.") {}

// ---------------------------------------------------------------------------------------------
// TNeoJSONReader

TNeoJSONReader::TNeoJSONReader(TStream* AStream)
    : FReader(std::make_unique<TNeoJSONStreamReader>(AStream)),
      FStack{scEmptyDocument},
      FStackSize(1),
      FPeeked(jstNone),
      FPeekedInt64(0) {}

TNeoJSONReader::~TNeoJSONReader() = default;

void TNeoJSONReader::Push(Byte AScope) {
  if (FStackSize >= MaxStackSize) throw ETooManyDepthLevels();
  FStack[FStackSize++] = AScope;
}

void TNeoJSONReader::Pop() noexcept {
  if (FStackSize > 1) --FStackSize;
}


TNeoJSONReader::TNeoJSONState TNeoJSONReader::DoPeek() {
  FReader->SkipWhitespace();
  Byte& top = FStack[FStackSize - 1];
  // A member's value, every other token of an object, is tested first: a conditional branch
  // follows the alternation of names and values better than the jump of the switch.
  if (top == scDanglingName) {
    top = scNonEmptyObject;
    if (FReader->PeekChar() != u':') throw EColonExpected();
    Consume();
    return PeekValue(scDanglingName);
  }
  switch (top) {
    case scEmptyDocument:
      top = scNonEmptyDocument;
      return PeekValue(scEmptyDocument);
    case scEmptyArray:
      top = scNonEmptyArray;
      return PeekValue(scEmptyArray);
    case scNonEmptyDocument:
      if (FReader->Eof()) return jstEOF;
      throw EMultipleRootNotAllowed();
    case scNonEmptyArray: {
      const Char c = FReader->PeekChar();
      if (c == u',') {
        Consume();
        return PeekValue(scNonEmptyArray);
      }
      if (c == u']') {
        Consume();
        return jstEndArray;
      }
      throw EUnterminatedArray();
    }
    default: {   // an object, empty or not
      const bool wasEmpty = top == scEmptyObject;
      top = scDanglingName;
      if (!wasEmpty) {
        const Char c = FReader->PeekChar();
        if (c == u',') {
          Consume();
        } else if (c == u'}') {
          Consume();
          return jstEndObject;
        } else {
          throw EUnterminatedObject();
        }
      }
      const Char c = FReader->PeekChar();
      if (c == u'"') {
        FReader->ReadChar();   // the name starts right after its quote
        return jstDoubleQuotedName;
      }
      if (c == u'}' && wasEmpty) {
        Consume();
        return jstEndObject;
      }
      throw ENameExpected();
    }
  }
}

TNeoJSONReader::TNeoJSONState TNeoJSONReader::PeekValue(Byte AScope) {
  const bool topLevel = FStackSize == 1;
  switch (FReader->PeekChar()) {
    case u'"':
      if (topLevel) throw EObjectOrArrayExpected();
      FReader->ReadChar();   // the text starts right after its quote
      return jstDoubleQuoted;
    case u'[':
      Consume();
      return jstBeginArray;
    case u'{':
      Consume();
      return jstBeginObject;
    case u']':
      if (AScope != scEmptyArray) throw EExpectedValue();
      Consume();
      return jstEndArray;
    case u'-': case u'0': case u'1': case u'2': case u'3': case u'4':
    case u'5': case u'6': case u'7': case u'8': case u'9':
      if (topLevel) throw EObjectOrArrayExpected();
      return PeekNumber();
    default:
      break;
  }
  if (topLevel) throw EObjectOrArrayExpected();
  const TNeoJSONState state = PeekKeyword();
  if (state == jstNone) throw EExpectedValue();
  return state;
}

TNeoJSONReader::TNeoJSONState TNeoJSONReader::PeekKeyword() {
  std::string_view word;
  TNeoJSONState state;
  switch (FReader->PeekChar()) {
    case u't':
    case u'T':
      word = "true";
      state = jstTrue;
      break;
    case u'f':
    case u'F':
      word = "false";
      state = jstFalse;
      break;
    case u'n':
    case u'N':
      word = "null";
      state = jstNull;
      break;
    default:
      return jstNone;
  }
  if (WordAhead(FReader->PeekBlock(), word)) {
    FReader->MoveNext(word.size());
  } else {
    // Character by character, to the error where the word stops.
    FReader->ReadChar();
    for (const char w : word.substr(1)) {
      const Char c = FReader->NextChar();
      if (c != Char(w) && c != Char(w - ('a' - 'A'))) throw EExpectedValue();
    }
  }
  if (!FReader->Eof() && !IsSeparator(FReader->PeekChar())) throw EExpectedValue();
  return state;
}

TNeoJSONReader::TNeoJSONState TNeoJSONReader::PeekNumber() {
  const std::string_view rest = FReader->Rest();
  if (rest.empty() || (rest[0] != '-' && !IsDigit(rest[0]))) return jstNone;

  // At most MaxNumberLength characters make a number, and it must end before the input: the scan
  // stops at limit, where reading one more character is the error.
  const char* p = rest.data();
  const std::size_t limit = std::min(rest.size(), MaxNumberLength + 1);
  const auto at = [p, limit](std::size_t k) -> char {
    if (k < limit) return p[k];
    if (k > MaxNumberLength) throw EExpectedValue();
    TNeoJSONStreamReader::RaiseEndOfInput();
  };
  const auto pastDigits = [p, limit](std::size_t k) { return PastDigits(p, k, limit); };
  // The integer part: an optional minus, then digits without a leading zero.
  const bool negative = p[0] == '-';
  const std::size_t first = negative ? 1 : 0;
  if (!IsDigit(at(first))) throw EExpectedValue();
  const std::size_t integerEnd = pastDigits(first + 1);
  if (p[first] == '0' && integerEnd > first + 1) throw EExpectedValue();
  std::size_t i = integerEnd;
  char c = at(i);
  std::size_t fractionStart = i, fractionEnd = i;
  if (c == '.') {   // a fraction: at least one digit
    if (!IsDigit(at(i + 1))) throw EExpectedValue();
    fractionStart = i + 1;
    i = fractionEnd = pastDigits(i + 2);
    c = at(i);
  }
  Integer exponent = 0;
  if (c == 'e' || c == 'E') {   // an exponent: an optional sign, at least one digit
    c = at(++i);
    const bool down = c == '-';
    if (c == '-' || c == '+') c = at(++i);
    if (!IsDigit(c)) throw EExpectedValue();
    const std::size_t digits = i;
    i = pastDigits(i + 1);
    exponent = ExponentValue(p + digits, i - digits);
    if (down) exponent = -exponent;
    c = at(i);
  }
  if (!IsSeparator(c)) throw EExpectedValue();
  // The separator stays in the input.
  FPeekedNumber = rest.substr(0, i);
  FReader->MoveNext(i);
  const std::size_t integerDigits = integerEnd - first, fractionDigits = fractionEnd - fractionStart;
  TNumberDigits& digits = FPeekedDigits;
  digits.Negative = negative;
  digits.Fits = integerDigits + fractionDigits <= 19;
  if (!digits.Fits) return jstNumber;
  const char* end = rest.data() + rest.size() + TNeoJSONStreamReader::Padding;   // the padding is readable
  digits.Mantissa =
      AppendDigits(AppendDigits(0, p + first, integerDigits, end), p + fractionStart, fractionDigits, end);
  digits.Exponent = exponent - static_cast<Integer>(fractionDigits);
  // Plain integer text within Int64 ("-0" is 0).
  const UInt64 largest = static_cast<UInt64>(std::numeric_limits<Int64>::max()) + (negative ? 1 : 0);
  if (i != integerEnd || digits.Mantissa > largest) return jstNumber;
  FPeekedInt64 = static_cast<Int64>(negative ? UInt64(0) - digits.Mantissa : digits.Mantissa);
  return jstInt64;
}

bool TNeoJSONReader::NumberValue(Double& AValue) const {
  // With "." as the decimal separator a checked number text converts straight, as TryStrToFloat
  // would convert it; otherwise (and for values beyond the float range) through TryStrToFloat.
  if (FormatSettings.DecimalSeparator == u'.') {
    if (FPeekedDigits.Fits && ExactValue(FPeekedDigits, AValue)) return true;
    const char* end = FPeekedNumber.data() + FPeekedNumber.size();
    const auto result = std::from_chars(FPeekedNumber.data(), end, AValue, std::chars_format::general);
    if (result.ec == std::errc() && result.ptr == end) return true;
  }
  return TryStrToFloat(NumberText(), AValue);
}

bool TNeoJSONReader::ExactValue(const TNumberDigits& ADigits, Double& AValue) noexcept {
  const UInt64 m = ADigits.Mantissa;
  const Integer e = ADigits.Exponent;
  Double value;
  if (m <= (UInt64(1) << 53) && e >= -22 && e <= 22) {
    // The mantissa and the power of ten are exact doubles: one multiplication or division gives
    // the correctly rounded value.
    static constexpr Double Powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    value = e < 0 ? static_cast<Double>(m) / Powers[-e] : static_cast<Double>(m) * Powers[e];
  } else if (m == 0) {
    value = 0;
  } else if (!ScaledByPowerOfTen(m, e, value)) {
    return false;
  }
  AValue = ADigits.Negative ? -value : value;
  return true;
}

String TNeoJSONReader::ReadQuotedText() {
  String result = Unescaped(FReader->ReadQuoted());
  FReader->SkipWhitespace();
  return result;
}

void TNeoJSONReader::RaiseState(TNeoJSONState AExpected) { throw EInvalidStateException(AExpected); }

bool TNeoJSONReader::HasNext() {
  const TNeoJSONState state = NeedState();
  return state != jstEndObject && state != jstEndArray;
}

bool TNeoJSONReader::IsNull() { return Peek() == jstoNull; }

bool TNeoJSONReader::Eof() { return Peek() == jstoEOF; }

void TNeoJSONReader::EnterScope(TNeoJSONState AState, Byte AScope) {
  Expect(AState);
  Push(AScope);
  FPeeked = jstNone;
}

void TNeoJSONReader::LeaveScope(TNeoJSONState AState) {
  Expect(AState);
  Pop();
  FPeeked = jstNone;
}

void TNeoJSONReader::ReadBeginArray() { EnterScope(jstBeginArray, scEmptyArray); }

void TNeoJSONReader::ReadEndArray() { LeaveScope(jstEndArray); }

void TNeoJSONReader::ReadBeginObject() { EnterScope(jstBeginObject, scEmptyObject); }

void TNeoJSONReader::ReadEndObject() { LeaveScope(jstEndObject); }

String TNeoJSONReader::ReadName() {
  Expect(jstDoubleQuotedName);
  String result = ReadQuotedText();
  FPeeked = jstNone;
  return result;
}

String TNeoJSONReader::PeekName() {
  Expect(jstDoubleQuotedName);
  return Unescaped(FReader->PeekQuoted());
}

String TNeoJSONReader::PendingText() {
  switch (NeedState()) {
    case jstDoubleQuoted: return ReadQuotedText();
    case jstBuffered: return std::exchange(FPeekedString, String());
    case jstInt64: return IntToStr(FPeekedInt64);
    case jstNumber: return NumberText();
    default: throw EInvalidStateException(jstDoubleQuoted);
  }
}

String TNeoJSONReader::ReadString() {
  String result = PendingText();
  FPeeked = jstNone;
  return result;
}

bool TNeoJSONReader::ReadBoolean() {
  bool result;
  switch (NeedState()) {
    case jstTrue:
      result = true;
      break;
    case jstFalse:
      result = false;
      break;
    default:
      throw EInvalidStateException(jstTrue);
  }
  FPeeked = jstNone;
  return result;
}

void TNeoJSONReader::ReadNull() {
  Expect(jstNull);
  FPeeked = jstNone;
}

Int64 TNeoJSONReader::ReadWholeNumber(bool ANarrow) {
  const TNeoJSONState state = NeedState();
  switch (state) {
    case jstInt64:
      if (ANarrow && FPeekedInt64 != static_cast<Integer>(FPeekedInt64))
        throw EInvalidStateException(jstInt64);
      FPeeked = jstNone;
      return FPeekedInt64;
    case jstNumber:
      FPeekedString = NumberText();
      break;
    case jstDoubleQuoted:
      FPeekedString = ReadQuotedText();
      break;
    case jstBuffered:
      break;
    default:
      throw EInvalidStateException(jstInt64);
  }
  if (state != jstBuffered) {
    bool ok;
    Int64 value;
    if (ANarrow) {
      Integer narrow;
      ok = TryStrToInt(FPeekedString, narrow);
      value = narrow;
    } else {
      ok = TryStrToInt64(FPeekedString, value);
    }
    if (ok) {
      FPeekedString.clear();
      FPeeked = jstNone;
      return value;
    }
  }
  // Through the float text: only a whole number in range is taken.
  FPeeked = jstBuffered;
  const Double f = StrToFloat(FPeekedString);
  // Near 2^63 a float stands for a range of integers, among them values outside Int64: the
  // bounds themselves are refused.
  const bool inRange = ANarrow ? (f >= std::numeric_limits<Integer>::min() &&
                                  f <= std::numeric_limits<Integer>::max())
                               : (f > -0x1p63 && f < 0x1p63);
  if (!inRange) throw EInvalidStateException(jstInt64);
  const Int64 rounded = Round(f);   // halves to even
  if (static_cast<Double>(rounded) != f) throw EInvalidStateException(jstInt64);
  FPeekedString.clear();
  FPeeked = jstNone;
  return rounded;
}

Int64 TNeoJSONReader::ReadInt64() { return ReadWholeNumber(false); }

Integer TNeoJSONReader::ReadInteger() { return static_cast<Integer>(ReadWholeNumber(true)); }

Double TNeoJSONReader::ReadDouble() {
  switch (NeedState()) {
    case jstInt64:
      FPeeked = jstNone;
      return static_cast<Double>(FPeekedInt64);
    case jstNumber: {
      Double value;
      if (NumberValue(value)) {
        FPeeked = jstNone;
        return value;
      }
      FPeekedString = NumberText();
      break;
    }
    case jstDoubleQuoted:
      FPeekedString = ReadQuotedText();
      break;
    case jstBuffered:
      break;
    default:
      throw EInvalidStateException(jstNumber);
  }
  FPeeked = jstBuffered;
  const Double value = StrToFloat(FPeekedString);
  FPeekedString.clear();
  FPeeked = jstNone;
  return value;
}

void TNeoJSONReader::SkipValue() {
  int count = 0;
  do {
    switch (NeedState()) {
      case jstBeginObject:
        Push(scEmptyObject);
        ++count;
        break;
      case jstBeginArray:
        Push(scEmptyArray);
        ++count;
        break;
      case jstEndObject:
      case jstEndArray:
        Pop();
        --count;
        break;
      case jstDoubleQuoted:
      case jstDoubleQuotedName: {
        FReader->ReadQuoted();
        FReader->SkipWhitespace();
        break;
      }
      default:
        break;
    }
    FPeeked = jstNone;
  } while (count > 0);
}
