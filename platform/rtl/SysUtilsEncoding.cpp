// TEncoding: UTF-8, UTF-16 (both byte orders), ASCII, Windows-1252 and the OEM code page 437, and
// BOM detection.
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UnicodeCase.h"

namespace {

// Holds no state. Both directions hand the work to the UTF-8 helpers, so how malformed input is
// treated is decided there, and this class only copies between byte containers.
class TUTF8Encoding final : public TEncoding {
public:
  TBytes GetBytes(StringView S) const override {
    const UTF8String U = UTF8Encode(S);
    return TBytes(U.begin(), U.end());
  }
  String GetString(const Byte* Bytes, std::size_t Count) const override {
    return UTF8ToString(std::string_view(reinterpret_cast<const char*>(Bytes), Count));
  }
  TBytes GetPreamble() const override { return {0xEF, 0xBB, 0xBF}; }
  Cardinal GetCodePage() const override { return 65001; }
};

// One class serves both byte orders. The flag fixed at construction picks the byte order, the
// preamble and the code page together, so the three cannot disagree.
class TUTF16Encoding final : public TEncoding {
public:
  explicit TUTF16Encoding(bool BigEndian) : FBigEndian(BigEndian) {}
  TBytes GetBytes(StringView S) const override {
    TBytes B;
    B.reserve(S.size() * 2);
    // Works on 16-bit code units, not code points: a surrogate pair passes through as two units
    // and an unpaired surrogate is written unchanged. U+20AC becomes AC 20 in little-endian order
    // and 20 AC in big-endian.
    for (Char C : S) {
      const Byte Lo = static_cast<Byte>(C & 0xFF), Hi = static_cast<Byte>(C >> 8);
      B.push_back(FBigEndian ? Hi : Lo);
      B.push_back(FBigEndian ? Lo : Hi);
    }
    return B;
  }
  String GetString(const Byte* Bytes, std::size_t Count) const override {
    String S;
    S.reserve(Count / 2 + 1);
    // Testing I + 1 < Count stops before a lone last byte and does not wrap around when Count is
    // 0, as Count - 1 would. Three bytes give one unit here, then the replacement character below.
    for (std::size_t I = 0; I + 1 < Count; I += 2)
      S += static_cast<Char>(FBigEndian ? (Bytes[I] << 8) | Bytes[I + 1] : Bytes[I] | (Bytes[I + 1] << 8));
    if (Count % 2) S += u'\uFFFD';   // a dangling byte is no character
    return S;
  }
  TBytes GetPreamble() const override { return FBigEndian ? TBytes{0xFE, 0xFF} : TBytes{0xFF, 0xFE}; }
  Cardinal GetCodePage() const override { return FBigEndian ? 1201 : 1200; }

private:
  bool FBigEndian;
};

// A code page of one byte per character whose lower half is ASCII; the upper half is the code
// page's own ('?' for a character it lacks).
class TSingleByteEncoding : public TEncoding {
public:
  TBytes GetBytes(StringView S) const override {
    TBytes B;
    B.reserve(S.size());
    for (std::size_t I = 0; I < S.size();) {
      const char32_t C = NextCodePoint(S, I);
      B.push_back(C < 0x80 ? static_cast<Byte>(C) : UpperByte(C));
    }
    return B;
  }
  String GetString(const Byte* Bytes, std::size_t Count) const override {
    String S;
    S.reserve(Count);
    for (std::size_t I = 0; I < Count; ++I) S += Bytes[I] < 0x80 ? static_cast<Char>(Bytes[I]) : UpperChar(Bytes[I]);
    return S;
  }
  TBytes GetPreamble() const override { return {}; }

protected:
  // Called only for code points from 0x80 up, since GetBytes writes ASCII itself. An override has
  // to return some byte even for a character it lacks.
  virtual Byte UpperByte(char32_t C) const = 0;
  // GetString passes only bytes 0x80 to 0xFF, so an override may subtract 0x80 without a check.
  virtual Char UpperChar(Byte B) const = 0;
};

class TASCIIEncoding final : public TSingleByteEncoding {
public:
  Cardinal GetCodePage() const override { return 20127; }

protected:
  // Encoding is lossy: each code point above 0x7F turns into one question mark, and decoding
  // cannot bring it back.
  Byte UpperByte(char32_t) const override { return Byte('?'); }
  Char UpperChar(Byte) const override { return u'?'; }
};

class TANSIEncoding final : public TEncoding {
public:
  TBytes GetBytes(StringView S) const override {
    const AnsiString A = StringToAnsi(S);
    return TBytes(A.begin(), A.end());
  }
  String GetString(const Byte* Bytes, std::size_t Count) const override {
    return AnsiToString(std::string_view(reinterpret_cast<const char*>(Bytes), Count));
  }
  TBytes GetPreamble() const override { return {}; }
  Cardinal GetCodePage() const override { return 1252; }
};

// Code page 437: ASCII below 0x80, then the table of the original PC character set.
class TOEMEncoding final : public TSingleByteEncoding {
public:
  Cardinal GetCodePage() const override { return 437; }

protected:
  Byte UpperByte(char32_t C) const override {
    // The table serves both directions, so encoding searches it for the position: U+00E9 stands at
    // index 2 and gives byte 0x82. Code points above U+FFFF match no entry and end as '?'.
    for (std::size_t I = 0; I < 0x80; ++I)
      if (High[I] == C) return static_cast<Byte>(0x80 + I);
    return Byte('?');
  }
  Char UpperChar(Byte B) const override { return High[B - 0x80]; }

private:
  // The position of an entry is its byte value minus 0x80, so the order must not change. Leaving
  // an entry out would still compile: the later ones would shift and the last would become 0.
  static constexpr Char High[0x80] = {
      0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
      0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
      0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
      0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
      0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
      0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
      0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
      0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};
};

// An empty prefix counts as no match, so an encoding without a preamble is never reported as
// detected. The length test comes first to keep the loop inside the buffer.
bool StartsWith(const Byte* Buffer, std::size_t Count, const TBytes& Prefix) {
  if (Prefix.empty() || Count < Prefix.size()) return false;
  for (std::size_t I = 0; I < Prefix.size(); ++I)
    if (Buffer[I] != Prefix[I]) return false;
  return true;
}

}  // namespace

String TEncoding::GetString(const TBytes& Bytes, Integer ByteIndex, Integer ByteCount) const {
  // Negatives are rejected before the casts, and the sum is formed in std::size_t because two
  // large Integers could overflow. An empty range at the very end passes: index 4 with count 0 in
  // a 4-byte buffer.
  if (ByteIndex < 0 || ByteCount < 0 || static_cast<std::size_t>(ByteIndex) + static_cast<std::size_t>(ByteCount) > Bytes.size())
    throw EArgumentOutOfRangeException(u"Byte range " + IntToStr(ByteIndex) + u".." + IntToStr(Int64(ByteIndex) + ByteCount) +
                                       u" is outside the buffer of " + IntToStr(static_cast<Int64>(Bytes.size())) + u" bytes");
  return GetString(Bytes.data() + ByteIndex, static_cast<std::size_t>(ByteCount));
}

// The instance is built on the first call and shared from then on, like those of the getters
// below. Callers do not own the pointer and must not delete it.
TEncoding* TEncoding::UTF8() {
  static TUTF8Encoding E;
  return &E;
}

TEncoding* TEncoding::Unicode() {
  static TUTF16Encoding E(false);
  return &E;
}

TEncoding* TEncoding::BigEndianUnicode() {
  static TUTF16Encoding E(true);
  return &E;
}

TEncoding* TEncoding::ASCII() {
  static TASCIIEncoding E;
  return &E;
}

TEncoding* TEncoding::ANSI() {
  static TANSIEncoding E;
  return &E;
}

TEncoding* TEncoding::OEM() {
  static TOEMEncoding E;
  return &E;
}

TEncoding* TEncoding::Default() { return ANSI(); }

// Returns the shared instance, or null for a code page outside these six, so callers have to test
// the result.
TEncoding* TEncoding::GetEncoding(Cardinal CodePage) {
  for (TEncoding* E : {UTF8(), Unicode(), BigEndianUnicode(), ASCII(), ANSI(), OEM()})
    if (E->GetCodePage() == CodePage) return E;
  return nullptr;
}

// Compares addresses, not code pages: a separate object with the same code page is not standard,
// and neither is null.
bool TEncoding::IsStandardEncoding(const TEncoding* AEncoding) {
  return AEncoding && (AEncoding == UTF8() || AEncoding == Unicode() || AEncoding == BigEndianUnicode() ||
                       AEncoding == ASCII() || AEncoding == ANSI() || AEncoding == OEM());
}

Integer TEncoding::GetBufferEncoding(const TBytes& Buffer, TEncoding*& AEncoding) {
  return GetBufferEncoding(Buffer.data(), Buffer.size(), AEncoding, Default());
}

Integer TEncoding::GetBufferEncoding(const TBytes& Buffer, TEncoding*& AEncoding, TEncoding* ADefaultEncoding) {
  return GetBufferEncoding(Buffer.data(), Buffer.size(), AEncoding, ADefaultEncoding);
}

// AEncoding is both input and output: null asks for detection, while anything else is only checked
// for its own preamble. The result is the number of bytes to skip before decoding.
Integer TEncoding::GetBufferEncoding(const Byte* Buffer, std::size_t Count, TEncoding*& AEncoding,
                                     TEncoding* ADefaultEncoding) {
  // The caller's choice stands even if the buffer starts with another encoding's mark; the result
  // is then 0 and those bytes remain part of the data.
  if (AEncoding) {
    const TBytes P = AEncoding->GetPreamble();
    return StartsWith(Buffer, Count, P) ? static_cast<Integer>(P.size()) : 0;
  }
  // These three have a preamble, and the first bytes EF, FF and FE all differ, so at most one can
  // match and the order does not affect the result.
  for (TEncoding* E : {UTF8(), Unicode(), BigEndianUnicode()}) {
    const TBytes P = E->GetPreamble();
    if (StartsWith(Buffer, Count, P)) {
      AEncoding = E;
      return static_cast<Integer>(P.size());
    }
  }
  // A null default falls back to Default(), so AEncoding is set on every path out.
  AEncoding = ADefaultEncoding ? ADefaultEncoding : Default();
  return 0;
}
