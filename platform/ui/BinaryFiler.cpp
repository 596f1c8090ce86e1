#include "platform/ui/BinaryFiler.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/rtl/ScopeGuard.h"
#include "platform/ui/Graphics.h"

namespace {

enum TValueTag : Byte {
  vaNull = 0, vaList = 1, vaInt8 = 2, vaInt16 = 3, vaInt32 = 4, vaExtended = 5, vaString = 6, vaIdent = 7,
  vaFalse = 8, vaTrue = 9, vaBinary = 10, vaSet = 11, vaLString = 12, vaNil = 13, vaWString = 18, vaInt64 = 19,
  vaUTF8String = 20
};

constexpr Byte Signature[4] = {'T', 'P', 'F', '0'};
// Lists inside lists: deeper images are refused rather than read by unbounded recursion.
constexpr int MaxListDepth = 32;

[[noreturn]] void InvalidValue() { throw EReadError(u"Invalid property value"); }
[[noreturn]] void InvalidFormat() { throw EReadError(u"Invalid stream format"); }
// Kept out of line: the reads that check for it stay small enough to inline.
[[noreturn, gnu::noinline, gnu::cold]] void ReadPastTheEnd() { throw EReadError(u"Stream read error"); }

bool IsString(TTypeKind K) { return K == tkString || K == tkUString || K == tkLString || K == tkWString; }
bool IsNumber(TTypeKind K) { return K == tkInteger || K == tkInt64 || K == tkChar || K == tkWChar; }
bool IsIntegerTag(Byte Tag) { return Tag == vaInt8 || Tag == vaInt16 || Tag == vaInt32 || Tag == vaInt64; }
bool IsStringTag(Byte Tag) { return Tag == vaString || Tag == vaLString || Tag == vaWString || Tag == vaUTF8String; }

// On a little-endian machine the bytes are the value's own, copied in one move.
template <class T> void PutLittleEndian(Byte* Out, T Value) {
  auto v = static_cast<std::make_unsigned_t<T>>(Value);
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(Out, &v, sizeof v);
  } else {
    for (std::size_t i = 0; i < sizeof(T); ++i) Out[i] = static_cast<Byte>(v >> (8 * i));
  }
}

template <class T> T GetLittleEndian(const Byte* In) {
  std::make_unsigned_t<T> v = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&v, In, sizeof v);
  } else {
    for (std::size_t i = 0; i < sizeof(T); ++i) v |= static_cast<std::make_unsigned_t<T>>(In[i]) << (8 * i);
  }
  return static_cast<T>(v);
}

// Up to 32 bytes of a short string or an identifier (length byte and tag included) as four words, the
// bytes past their end zero. Names and identifiers are compared, copied and hashed as whole blocks
// (a few word operations, no loop over their bytes and no branch per word).
struct TByteBlock {
  static constexpr std::size_t Size = 32;
  std::array<std::uint64_t, Size / 8> Words{};

  // The first Count bytes at At (Count at most Size); Readable bytes may be read there.
  static TByteBlock Of(const void* At, std::size_t Count, std::size_t Readable) {
    TByteBlock block;
    if (Readable >= Size) {   // nearly always: load the whole block, mask off the bytes past Count
      std::memcpy(block.Words.data(), At, Size);
      const TByteBlock& mask = MaskOf(Count);
      for (std::size_t i = 0; i < block.Words.size(); ++i) block.Words[i] &= mask.Words[i];
    } else {
      std::memcpy(block.Words.data(), At, Count);
    }
    return block;
  }
  bool operator==(const TByteBlock& Other) const {
    std::uint64_t differ = 0;
    for (std::size_t i = 0; i < Words.size(); ++i) differ |= Words[i] ^ Other.Words[i];
    return differ == 0;
  }
  // Whether the bytes at At (Size of them readable) are this block's where Mask has ones.
  bool Matches(const void* At, const TByteBlock& Mask) const {
    std::uint64_t differ = 0;
    for (std::size_t i = 0; i < Words.size(); ++i) {
      std::uint64_t at;
      std::memcpy(&at, static_cast<const Byte*>(At) + 8 * i, sizeof at);
      differ |= (at ^ Words[i]) & Mask.Words[i];
    }
    return differ == 0;
  }
  // The mask that keeps the first Count bytes (at most Size) of a block.
  static const TByteBlock& MaskOf(std::size_t Count) { return Masks[Count]; }
  std::uint64_t Hash() const {
    return (Words[0] + 3 * Words[1] + 5 * Words[2] + 7 * Words[3]) * 0x9E3779B97F4A7C15u;
  }

private:
  // Masks[n] keeps the first n bytes of a block, in memory order whatever the machine's byte order.
  static constexpr std::array<TByteBlock, Size + 1> MakeMasks() {
    std::array<TByteBlock, Size + 1> masks{};
    for (std::size_t n = 0; n <= Size; ++n) {
      std::array<Byte, Size> bytes{};
      for (std::size_t i = 0; i < n; ++i) bytes[i] = 0xFF;
      masks[n].Words = std::bit_cast<std::array<std::uint64_t, Size / 8>>(bytes);
    }
    return masks;
  }
  static const std::array<TByteBlock, Size + 1> Masks;
};
constexpr std::array<TByteBlock, TByteBlock::Size + 1> TByteBlock::Masks = TByteBlock::MakeMasks();

// Bytes kept zero-padded to whole blocks, for what a plan encodes once (names, identifiers): the
// first block is compared whole and one of 32 bytes or fewer is appended with a fixed-size copy.
class TPaddedBytes {
public:
  TPaddedBytes() : TPaddedBytes(std::string_view()) {}
  explicit TPaddedBytes(std::string_view Bytes)
      : FBlocks(std::max<std::size_t>(1, (Bytes.size() + TByteBlock::Size - 1) / TByteBlock::Size)),
        FSize(Bytes.size()), FHeadMask(&TByteBlock::MaskOf(HeadSize())) {
    if (!Bytes.empty()) std::memcpy(FBlocks.data(), Bytes.data(), Bytes.size());
  }
  std::size_t Size() const { return FSize; }
  const char* Data() const { return reinterpret_cast<const char*>(FBlocks.data()); }
  // The first block and how many of its bytes are the bytes'.
  const TByteBlock& Head() const { return FBlocks.front(); }
  std::size_t HeadSize() const { return std::min(FSize, TByteBlock::Size); }
  // Whether the bytes at At (a whole block of them readable) begin with the first block's.
  bool HeadAt(const void* At) const { return Head().Matches(At, *FHeadMask); }

private:
  std::vector<TByteBlock> FBlocks;
  std::size_t FSize;
  const TByteBlock* FHeadMask;
};

// The 80-bit extended format: a 64-bit significand with its integer bit, a 15-bit exponent biased
// by 16383 and the sign. Converted by hand: long double is not that format on every machine.
void DoubleToExtended(Double Value, Byte* Out) {
  std::uint64_t significand = 0;
  std::uint16_t exponent = 0;
  if (std::isnan(Value)) {
    exponent = 0x7FFF;
    significand = 0xC000000000000000u;
  } else if (std::isinf(Value)) {
    exponent = 0x7FFF;
    significand = 0x8000000000000000u;
  } else if (Value != 0) {
    int e = 0;
    const Double fraction = std::frexp(std::fabs(Value), &e);   // [0.5, 1): every double, subnormals too
    significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    exponent = static_cast<std::uint16_t>(e - 1 + 16383);
  }
  if (std::signbit(Value)) exponent |= 0x8000;
  PutLittleEndian(Out, significand);
  PutLittleEndian(Out + 8, exponent);
}

Double ExtendedToDouble(const Byte* In) {
  const auto significand = GetLittleEndian<std::uint64_t>(In);
  const auto signAndExponent = GetLittleEndian<std::uint16_t>(In + 8);
  const bool negative = signAndExponent & 0x8000;
  const int exponent = signAndExponent & 0x7FFF;
  Double value;
  if (exponent == 0x7FFF)
    value = (significand << 1) == 0 ? std::numeric_limits<Double>::infinity() : std::numeric_limits<Double>::quiet_NaN();
  else if (significand == 0)
    value = 0;
  else   // rounds to the nearest double; too large gives infinity, too small a subnormal or 0
    value = std::ldexp(static_cast<Double>(significand), (exponent == 0 ? 1 : exponent) - 16383 - 63);
  return negative ? -value : value;
}

bool IsAscii(const String& Text) {
  for (Char c : Text)
    if (c >= 0x80) return false;
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Encoding: every value appended to the bytes of an image, for the generic writer and the planned
// one alike.

// The bytes of one image being made. Appends go through a pointer into a buffer that grows by
// doubling: an image of a few hundred bytes is made with one compare per value and no reallocation
// once the buffer has grown to the largest image met.
class TComponentImageBytes {
public:
  void Clear() { FSize = 0; }
  std::size_t Size() const { return FSize; }
  const char* Data() const { return FData.data(); }
  std::string Str() const { return std::string(FData.data(), FSize); }
  // Room for Count more bytes, written at the place given back and kept by Commit.
  [[gnu::always_inline]] char* Room(std::size_t Count) {
    if (FData.size() - FSize < Count) Grow(Count);
    return FData.data() + FSize;
  }
  void Commit(std::size_t Count) { FSize += Count; }
  [[gnu::always_inline]] void push_back(char C) {
    *Room(1) = C;
    ++FSize;
  }
  [[gnu::always_inline]] void Append(const void* Bytes, std::size_t Count) {
    if (Count == 0) return;
    std::memcpy(Room(Count), Bytes, Count);
    FSize += Count;
  }
  void Append(std::string_view Bytes) { Append(Bytes.data(), Bytes.size()); }
  // The first Count bytes of Block, copied as the whole block.
  [[gnu::always_inline]] void Append(const TByteBlock& Block, std::size_t Count) {
    std::memcpy(Room(TByteBlock::Size), Block.Words.data(), TByteBlock::Size);
    FSize += Count;
  }
  [[gnu::always_inline]] void Append(const TPaddedBytes& Bytes) {
    if (Bytes.Size() <= TByteBlock::Size) Append(Bytes.Head(), Bytes.Size());
    else Append(Bytes.Data(), Bytes.Size());
  }

private:
  [[gnu::noinline]] void Grow(std::size_t Count) { FData.resize(std::max(FData.size() * 2, FSize + Count + 256)); }
  std::string FData;
  std::size_t FSize = 0;
};

namespace {

// Copies Text's characters as bytes to At; whether all of them were ASCII (else the bytes are of no use).
bool CopyAscii(const String& Text, char* At) {
  // The text's place and size in locals: a store through a char pointer could otherwise change them.
  const Char* from = Text.data();
  const std::size_t size = Text.size();
  Char any = 0;
  for (std::size_t i = 0; i < size; ++i) {
    any |= from[i];
    At[i] = static_cast<char>(from[i]);
  }
  return any < 0x80;
}

void AppendShortString(TComponentImageBytes& Out, const String& Text) {
  // Names are ASCII nearly always: their bytes are their characters, copied and checked in one pass
  // and kept with the length when all are ASCII.
  if (Text.size() <= 255) {
    char* at = Out.Room(Text.size() + 1);
    at[0] = static_cast<char>(Text.size());
    if (CopyAscii(Text, at + 1)) {
      Out.Commit(Text.size() + 1);
      return;
    }
  }
  const UTF8String bytes = UTF8Encode(Text);
  if (bytes.size() > 255) throw EWriteError(u"Name too long for a component stream: " + Text);
  Out.push_back(static_cast<char>(bytes.size()));
  Out.Append(bytes.data(), bytes.size());
}

// Text as the bytes of a short string, for what a plan encodes once.
std::string ShortStringBytes(const String& Text) {
  TComponentImageBytes bytes;
  AppendShortString(bytes, Text);
  return bytes.Str();
}

void AppendLength(TComponentImageBytes& Out, std::size_t Length) {
  if (Length > static_cast<std::size_t>(std::numeric_limits<Integer>::max()))
    throw EWriteError(u"Value too long for a component stream");
  PutLittleEndian(reinterpret_cast<Byte*>(Out.Room(4)), static_cast<Integer>(Length));
  Out.Commit(4);
}

[[gnu::always_inline]] inline void AppendInteger(TComponentImageBytes& Out, Int64 Value) {
  auto* out = reinterpret_cast<Byte*>(Out.Room(9));
  std::size_t size;
  if (Value >= -128 && Value <= 127) {
    out[0] = vaInt8;
    PutLittleEndian(out + 1, static_cast<std::int8_t>(Value));
    size = 1;
  } else if (Value >= -32768 && Value <= 32767) {
    out[0] = vaInt16;
    PutLittleEndian(out + 1, static_cast<std::int16_t>(Value));
    size = 2;
  } else if (Value >= std::numeric_limits<Integer>::min() && Value <= std::numeric_limits<Integer>::max()) {
    out[0] = vaInt32;
    PutLittleEndian(out + 1, static_cast<std::int32_t>(Value));
    size = 4;
  } else {
    out[0] = vaInt64;
    PutLittleEndian(out + 1, Value);
    size = 8;
  }
  Out.Commit(size + 1);
}

void AppendIdent(TComponentImageBytes& Out, const String& Ident) {
  Out.push_back(static_cast<char>(vaIdent));
  AppendShortString(Out, Ident);
}

// A colour of the writer's recent ones: its identifier's bytes, tag included (Size 0: no name).
struct TRecentColor {
  Int64 Value = 0;
  bool Known = false;
  std::size_t Size = 0;
  TByteBlock Ident;
};

// Looks Value's name up for Recent; false when the name is longer than a block keeps (then written
// to Out here).
[[gnu::noinline]] bool RememberColor(TComponentImageBytes& Out, Int64 Value, TRecentColor& Recent) {
  String name;
  std::string ident;
  if (Value >= std::numeric_limits<Integer>::min() && Value <= std::numeric_limits<Integer>::max() &&
      ColorToIdent(static_cast<Integer>(Value), name))
    ident = static_cast<char>(vaIdent) + ShortStringBytes(name);
  if (ident.size() > TByteBlock::Size) {
    Recent.Known = false;
    Out.Append(ident);
    return false;
  }
  Recent = TRecentColor{Value, true, ident.size(), TByteBlock::Of(ident.data(), ident.size(), ident.size())};
  return true;
}

// A colour by its name when it has one, else as a number. The few colours of a grid's cells recur
// from image to image: each thread keeps the names of the last ones and which had none.
void AppendColor(TComponentImageBytes& Out, Int64 Value) {
  thread_local std::array<TRecentColor, 64> recent;
  TRecentColor& r = recent[static_cast<std::size_t>((static_cast<UInt64>(Value) * 0x9E3779B97F4A7C15u) >> 58)];
  if ((!r.Known || r.Value != Value) && !RememberColor(Out, Value, r)) return;
  if (r.Size == 0) AppendInteger(Out, Value);
  else Out.Append(r.Ident, r.Size);
}

void AppendString(TComponentImageBytes& Out, const String& Value) {
  if (Value.size() <= 255) {   // ASCII nearly always: copied and checked in one pass
    char* at = Out.Room(Value.size() + 2);
    at[0] = static_cast<char>(vaString);
    at[1] = static_cast<char>(Value.size());
    if (CopyAscii(Value, at + 2)) {
      Out.Commit(Value.size() + 2);
      return;
    }
  } else if (IsAscii(Value)) {
    Out.push_back(static_cast<char>(vaLString));
    AppendLength(Out, Value.size());
    CopyAscii(Value, Out.Room(Value.size()));
    Out.Commit(Value.size());
    return;
  }
  const UTF8String utf8 = UTF8Encode(Value);
  if (utf8.size() < 2 * Value.size()) {
    Out.push_back(static_cast<char>(vaUTF8String));
    AppendLength(Out, utf8.size());
    Out.Append(utf8.data(), utf8.size());
    return;
  }
  Out.push_back(static_cast<char>(vaWString));
  AppendLength(Out, Value.size());
  auto* at = reinterpret_cast<Byte*>(Out.Room(Value.size() * 2));
  for (std::size_t i = 0; i < Value.size(); ++i) PutLittleEndian(at + 2 * i, static_cast<std::uint16_t>(Value[i]));
  Out.Commit(Value.size() * 2);
}

// A set's members by name: Names holds each element's name as a short string.
void AppendSet(TComponentImageBytes& Out, const std::vector<TPaddedBytes>& Names, UInt64 Members) {
  Out.push_back(static_cast<char>(vaSet));
  for (; Members != 0; Members &= Members - 1) {
    const auto i = static_cast<std::size_t>(std::countr_zero(Members));
    if (i < Names.size()) Out.Append(Names[i]);
    else Out.push_back(0);
  }
  Out.push_back(0);
}

// The names of an enumeration's elements as short strings.
std::vector<TPaddedBytes> ShortNames(const TEnumInfo* Elements) {
  std::vector<TPaddedBytes> names;
  if (Elements)
    for (const String& name : Elements->Names) names.emplace_back(ShortStringBytes(name));
  return names;
}

void AppendFloat(TComponentImageBytes& Out, Double Value) {
  auto* out = reinterpret_cast<Byte*>(Out.Room(11));
  out[0] = vaExtended;
  DoubleToExtended(Value, out + 1);
  Out.Commit(11);
}

void AppendBinary(TComponentImageBytes& Out, const TBytes& Data) {
  Out.push_back(static_cast<char>(vaBinary));
  AppendLength(Out, Data.size());
  Out.Append(Data.data(), Data.size());
}

// The start of an image: the signature and the class name.
std::string ImageHeader(const String& ClassName) {
  return std::string(reinterpret_cast<const char*>(Signature), sizeof Signature) + ShortStringBytes(ClassName);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TBinaryWriter

void WriteComponent(TStream* Stream, TComponent* Instance) { TBinaryWriter(Stream).WriteComponent(Instance); }

void TBinaryWriter::WriteComponent(TComponent* Instance) {
  // The image is made in memory and goes to the stream in one write.
  TComponentImageBytes image;
  image.Append(ImageHeader(Instance->ClassName()));
  FImage = &image;
  const auto done = ScopeExit([this] { FImage = nullptr; });
  AppendShortString(image, Instance->GetName());
  WriteObject(Instance, String());
  image.push_back(0);   // end of the properties
  image.push_back(0);   // end of the child components
  FStream->WriteBuffer(image.Data(), static_cast<Int64>(image.Size()));
}

template <class F>
void TBinaryWriter::Emit(F Encode) {
  if (FImage) return Encode(*FImage);
  // Outside an image (a defined property's value written on its own): straight to the stream.
  TComponentImageBytes bytes;
  Encode(bytes);
  FStream->WriteBuffer(bytes.Data(), static_cast<Int64>(bytes.Size()));
}

void TBinaryWriter::WritePropName(const String& Path) {
  Emit([&](TComponentImageBytes& Out) { AppendShortString(Out, Path); });
}
void TBinaryWriter::WriteInteger(Int64 Value) {
  Emit([&](TComponentImageBytes& Out) { AppendInteger(Out, Value); });
}
void TBinaryWriter::WriteOrdinal(PPropInfo Prop, Int64 Value) {
  Emit([&](TComponentImageBytes& Out) {
    Prop->TypeName == u"TColor" ? AppendColor(Out, Value) : AppendInteger(Out, Value);
  });
}
void TBinaryWriter::WriteString(const String& Value) {
  Emit([&](TComponentImageBytes& Out) { AppendString(Out, Value); });
}
void TBinaryWriter::WriteBoolean(bool Value) {
  Emit([&](TComponentImageBytes& Out) { Out.push_back(static_cast<char>(Value ? vaTrue : vaFalse)); });
}
void TBinaryWriter::WriteIdent(const String& Ident) {
  Emit([&](TComponentImageBytes& Out) { AppendIdent(Out, Ident); });
}
void TBinaryWriter::WriteSet(const TEnumInfo* Elements, UInt64 Members) {
  Emit([&](TComponentImageBytes& Out) { AppendSet(Out, ShortNames(Elements), Members); });
}
void TBinaryWriter::WriteFloat(Double Value) {
  Emit([&](TComponentImageBytes& Out) { AppendFloat(Out, Value); });
}
void TBinaryWriter::WriteBinary(const TBytes& Data) {
  Emit([&](TComponentImageBytes& Out) { AppendBinary(Out, Data); });
}

void TBinaryWriter::WriteReference(const String& Path, TComponent* Component) {
  if (Component->GetName().empty()) return;   // nothing to find it by
  WritePropName(Path);
  WriteIdent(Component->GetName());
}

void TBinaryWriter::WriteStrings(const String& Path, TStrings* Strings) {
  Emit([&](TComponentImageBytes& Out) {
    AppendShortString(Out, Path);
    Out.push_back(static_cast<char>(vaList));
    for (Integer i = 0; i < Strings->GetCount(); ++i) AppendString(Out, Strings->GetStrings(i));
    Out.push_back(0);
  });
}

// ---------------------------------------------------------------------------------------------
// Reading: the image is parsed whole first, then checked against the component, then applied.

struct TBinaryReader::TValue {
  Byte Tag = vaNull;
  Int64 Int = 0;
  Double Float = 0;
  String Text;                 // strings, identifiers
  std::vector<String> Names;   // set members
  TBytes Data;                 // binary
  std::vector<TValue> Items;   // list
};

struct TBinaryReader::TTarget {
  TObject* Object = nullptr;
  PPropInfo Prop = nullptr;             // a published property
  const TDefined* Defined = nullptr;    // or one the object defines
  TStrings* Strings = nullptr;          // or the items of a string list
  TComponent* Reference = nullptr;      // the component a reference names
  Int64 Number = 0;                     // a number property's value, colour names resolved
};

namespace {

// A name's bytes: ASCII as they are, anything else decoded from UTF-8.
String ShortText(std::string_view Bytes) {
  if (std::all_of(Bytes.begin(), Bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return String(Bytes.begin(), Bytes.end());
  return UTF8ToString(Bytes);
}

void Latin1(std::string_view Bytes, String& Text) {
  Text.resize(Bytes.size());
  for (std::size_t i = 0; i < Bytes.size(); ++i) Text[i] = static_cast<unsigned char>(Bytes[i]);
}

// The text after a string tag, read through In (either reader's bytes).
template <class TIn>
void ReadTextValue(TIn& In, Byte Tag, String& Text) {
  switch (Tag) {
    case vaString: return Latin1(In.ReadBytes(In.ReadByte()), Text);
    case vaLString: return Latin1(In.ReadBytes(In.ReadLength()), Text);
    case vaUTF8String: Text = UTF8ToString(In.ReadBytes(In.ReadLength())); return;
    default: {
      const Int64 count = In.ReadLength();
      if (count < 0) InvalidValue();
      const std::string_view bytes = In.ReadBytes(count * 2);
      Text.resize(bytes.size() / 2);
      for (std::size_t i = 0; i < Text.size(); ++i)
        Text[i] = GetLittleEndian<std::uint16_t>(reinterpret_cast<const Byte*>(bytes.data()) + 2 * i);
    }
  }
}

// The bytes of one image, read from a stream with every length checked against what is left. A
// memory stream's bytes are read in place and its position set once, when the parser is done.
class TImageParser {
public:
  explicit TImageParser(TStream* Stream) : FStream(Stream), FMemory(dynamic_cast<TCustomMemoryStream*>(Stream)) {
    if (FMemory) {
      FBase = static_cast<const Byte*>(FMemory->GetMemory());
      FSize = FMemory->GetSize();
      FPosition = std::clamp<Int64>(FMemory->GetPosition(), 0, FSize);
    }
  }
  ~TImageParser() {
    if (FMemory) FMemory->SetPosition(FPosition);
  }
  TImageParser(const TImageParser&) = delete;
  TImageParser& operator=(const TImageParser&) = delete;

  void ReadBuffer(void* Buffer, Int64 Count) {
    if (!FMemory) return FStream->ReadBuffer(Buffer, Count);
    std::memcpy(Buffer, Take(Count), static_cast<std::size_t>(Count));
  }

  Byte ReadByte() {
    if (FMemory) return *Take(1);
    Byte b;
    FStream->ReadBuffer(&b, 1);
    return b;
  }

  template <class T> T ReadLittleEndian() {
    Byte in[sizeof(T)];
    ReadBuffer(in, sizeof in);
    return GetLittleEndian<T>(in);
  }

  // Count bytes as a view, valid until the next read.
  std::string_view ReadBytes(Int64 Count) {
    if (Count < 0 || Count > Remaining()) ReadPastTheEnd();
    if (FMemory) return {reinterpret_cast<const char*>(Take(Count)), static_cast<std::size_t>(Count)};
    FScratch.resize(static_cast<std::size_t>(Count));
    if (Count > 0) FStream->ReadBuffer(FScratch.data(), Count);
    return FScratch;
  }

  Int64 ReadLength() { return ReadLittleEndian<std::int32_t>(); }
  String ReadShortString(Byte Length) { return ShortText(ReadBytes(Length)); }
  String ReadShortString() { return ShortText(ReadBytes(ReadByte())); }

  void ReadValue(TBinaryReader::TValue& V, int Depth = 0) {
    V.Tag = ReadByte();
    switch (V.Tag) {
      case vaInt8: V.Int = ReadLittleEndian<std::int8_t>(); break;
      case vaInt16: V.Int = ReadLittleEndian<std::int16_t>(); break;
      case vaInt32: V.Int = ReadLittleEndian<std::int32_t>(); break;
      case vaInt64: V.Int = ReadLittleEndian<std::int64_t>(); break;
      case vaExtended: V.Float = ExtendedToDouble(reinterpret_cast<const Byte*>(ReadBytes(10).data())); break;
      case vaString:
      case vaLString:
      case vaUTF8String:
      case vaWString: ReadText(V.Tag, V.Text); break;
      case vaIdent: V.Text = ReadShortString(); break;
      case vaFalse:
      case vaTrue:
      case vaNil: break;
      case vaBinary: {
        const std::string_view bytes = ReadBytes(ReadLength());
        V.Data.assign(bytes.begin(), bytes.end());
        break;
      }
      case vaSet:
        for (Byte length = ReadByte(); length != 0; length = ReadByte()) V.Names.push_back(ReadShortString(length));
        break;
      case vaList:
        if (Depth >= MaxListDepth) InvalidValue();
        while (PeekByte() != vaNull) ReadValue(V.Items.emplace_back(), Depth + 1);
        ReadByte();
        break;
      default: InvalidValue();
    }
  }

  // The text after a string tag.
  void ReadText(Byte Tag, String& Text) { ReadTextValue(*this, Tag, Text); }

  Byte PeekByte() {
    if (FMemory) {
      if (FPosition >= FSize) ReadPastTheEnd();
      return FBase[FPosition];
    }
    const Byte b = ReadByte();
    FStream->Seek(-1, soCurrent);
    return b;
  }

private:
  Int64 Remaining() { return FMemory ? FSize - FPosition : FStream->GetSize() - FStream->GetPosition(); }

  // Count bytes of the memory stream; a read past its end leaves the position at the end.
  const Byte* Take(Int64 Count) {
    if (Count > FSize - FPosition) {
      FPosition = FSize;
      ReadPastTheEnd();
    }
    const Byte* at = FBase + FPosition;
    FPosition += Count;
    return at;
  }

  TStream* FStream;
  TCustomMemoryStream* FMemory;
  const Byte* FBase = nullptr;
  Int64 FSize = 0, FPosition = 0;
  std::string FScratch;
};

}  // namespace

TBinaryReader::TBinaryReader(TStream* Stream) : FStream(Stream) {}
TBinaryReader::~TBinaryReader() = default;

void ReadComponent(TStream* Stream, TComponent* Instance) { TBinaryReader(Stream).ReadComponent(Instance); }

void TBinaryReader::ReadComponent(TComponent* Instance) {
  TImageParser parser(FStream);
  Byte signature[sizeof Signature];
  parser.ReadBuffer(signature, sizeof signature);
  if (!std::equal(signature, signature + sizeof signature, Signature)) InvalidFormat();
  parser.ReadShortString();   // the class name: the caller chose the component to read into
  const String name = parser.ReadShortString();
  std::vector<std::pair<String, TValue>> properties;
  for (Byte length = parser.ReadByte(); length != 0; length = parser.ReadByte()) {
    auto& [path, value] = properties.emplace_back(parser.ReadShortString(length), TValue());
    parser.ReadValue(value);
  }
  if (parser.ReadByte() != 0) InvalidFormat();   // child components are not read

  FDefined.clear();
  FPrefixRoot = nullptr;
  std::vector<TTarget> targets;
  targets.reserve(properties.size());
  for (const auto& [path, value] : properties) targets.push_back(Resolve(Instance, path, value));

  BeginLoading(Instance);
  try {
    if (!name.empty()) SetComponentName(Instance, name);
    for (std::size_t i = 0; i < targets.size(); ++i) Apply(targets[i], properties[i].second);
  } catch (...) {
    EndLoading(Instance, false);
    throw;
  }
  EndLoading(Instance, true);
}

const std::map<String, TBinaryReader::TDefined>& TBinaryReader::DefinedOf(TObject* Object) {
  auto [it, added] = FDefined.try_emplace(Object);
  if (added)
    if (auto* persistent = dynamic_cast<TPersistent*>(Object)) {
      FCollecting = &it->second;
      CallDefineProperties(persistent, this);
      FCollecting = nullptr;
    }
  return it->second;
}

void TBinaryReader::DefineProperty(const String& Name, TReaderProc ReadData, TWriterProc, bool) {
  if (FCollecting && ReadData) (*FCollecting)[UpperCase(Name)] = TDefined{false, [this, ReadData] { ReadData(this); }};
}

void TBinaryReader::DefineBinaryProperty(const String& Name, TStreamProc ReadData, TStreamProc, bool) {
  if (!FCollecting || !ReadData) return;
  (*FCollecting)[UpperCase(Name)] = TDefined{true, [this, ReadData] {
                                               TBytesStream data(FCurrent->Data);
                                               ReadData(&data);
                                             }};
}

// Finds what Path names under Root and checks that Value suits it, changing nothing.
TBinaryReader::TTarget TBinaryReader::Resolve(TComponent* Root, const String& Path, const TValue& Value) {
  auto missing = [&]() -> EReadError { return EReadError(u"Property " + Path + u" does not exist"); };
  TTarget t;
  t.Object = Root;
  // The properties of one inner object follow each other: its path is walked once for all.
  const std::size_t lastDot = Path.rfind(u'.');
  const StringView prefix = StringView(Path).substr(0, lastDot == String::npos ? 0 : lastDot);
  std::size_t start = 0;
  if (lastDot != String::npos && Root == FPrefixRoot && prefix == FPrefix) {
    t.Object = FPrefixObject;
    start = lastDot + 1;
  }
  for (std::size_t dot = Path.find(u'.', start); dot != String::npos; dot = Path.find(u'.', start)) {
    PPropInfo p = GetPropInfo(t.Object, StringView(Path).substr(start, dot - start));
    TObject* inner = p && p->Kind == tkClass && p->HasGetter ? GetObjectProp(t.Object, p) : nullptr;
    if (!inner || inner->InheritsFrom(TComponent::StaticClass())) throw missing();
    t.Object = inner;
    start = dot + 1;
    if (dot == lastDot) {
      FPrefixRoot = Root;
      FPrefix.assign(prefix);
      FPrefixObject = inner;
    }
  }
  const StringView name = StringView(Path).substr(start);

  const auto& defined = DefinedOf(t.Object);
  if (auto it = defined.empty() ? defined.end() : defined.find(UpperCase(name)); it != defined.end()) {
    if (it->second.Binary && Value.Tag != vaBinary) InvalidValue();
    t.Defined = &it->second;
    return t;
  }
  if (auto* strings = SameText(name, u"Strings") ? dynamic_cast<TStrings*>(t.Object) : nullptr) {
    if (Value.Tag != vaList) InvalidValue();
    for (const TValue& item : Value.Items)
      if (!IsStringTag(item.Tag)) InvalidValue();
    t.Strings = strings;
    return t;
  }

  PPropInfo p = GetPropInfo(t.Object, name);
  if (!p) throw missing();
  if (!p->HasSetter && p->Kind != tkClass) throw EReadError(u"Property " + Path + u" cannot be read");
  t.Prop = p;
  if (p->Kind == tkEnumeration && p->EnumType == BooleanTypeInfo()) {
    if (Value.Tag != vaFalse && Value.Tag != vaTrue) InvalidValue();
  } else if (p->Kind == tkEnumeration) {
    if (Value.Tag != vaIdent || GetEnumValue(p->EnumType, Value.Text) < 0) InvalidValue();
  } else if (p->Kind == tkSet) {
    if (Value.Tag != vaSet) InvalidValue();
    for (const String& member : Value.Names)
      if (GetEnumValue(p->EnumType, member) < 0) InvalidValue();
  } else if (IsNumber(p->Kind)) {
    Integer color = 0;
    const bool named = Value.Tag == vaIdent && p->TypeName == u"TColor" && IdentToColor(Value.Text, color);
    const Int64 v = named ? color : Value.Int;
    if ((!named && !IsIntegerTag(Value.Tag)) || v < p->MinValue || v > p->MaxValue) InvalidValue();
    t.Number = v;
  } else if (IsString(p->Kind)) {
    if (!IsStringTag(Value.Tag)) InvalidValue();
  } else if (p->Kind == tkFloat) {
    if (Value.Tag != vaExtended && !IsIntegerTag(Value.Tag)) InvalidValue();
  } else if (p->Kind == tkClass && p->PropClass && p->PropClass->InheritsFrom(TComponent::StaticClass())) {
    if (!p->HasSetter || (Value.Tag != vaIdent && Value.Tag != vaNil)) InvalidValue();
    if (Value.Tag == vaIdent) {
      TComponent* owner = Root->GetOwner();
      t.Reference = owner ? owner->FindComponent(Value.Text) : nullptr;
      if (!t.Reference) t.Reference = Root->FindComponent(Value.Text);
      if (t.Reference && !t.Reference->InheritsFrom(p->PropClass)) InvalidValue();
      if (!t.Reference) t.Prop = nullptr;   // names no component here: left as it was
    }
  } else {
    throw EReadError(u"Property " + Path + u" cannot be read");
  }
  return t;
}

void TBinaryReader::Apply(const TTarget& T, const TValue& Value) {
  if (T.Defined) {
    FCurrent = &Value;
    T.Defined->Read();
    FCurrent = nullptr;
    return;
  }
  if (T.Strings) {
    T.Strings->BeginUpdate();
    T.Strings->Clear();
    for (const TValue& item : Value.Items) T.Strings->Add(item.Text);
    T.Strings->EndUpdate();
    return;
  }
  PPropInfo p = T.Prop;
  if (!p) return;
  if (p->Kind == tkEnumeration && p->EnumType == BooleanTypeInfo()) SetOrdProp(T.Object, p, Value.Tag == vaTrue);
  else if (p->Kind == tkEnumeration) SetOrdProp(T.Object, p, GetEnumValue(p->EnumType, Value.Text));
  else if (p->Kind == tkSet) {
    UInt64 members = 0;
    for (const String& member : Value.Names) members |= UInt64{1} << GetEnumValue(p->EnumType, member);
    SetOrdProp(T.Object, p, static_cast<Int64>(members));
  } else if (IsNumber(p->Kind)) {
    SetOrdProp(T.Object, p, T.Number);
  } else if (IsString(p->Kind)) SetStrProp(T.Object, p, Value.Text);
  else if (p->Kind == tkFloat) SetFloatProp(T.Object, p, Value.Tag == vaExtended ? Value.Float : static_cast<Double>(Value.Int));
  else if (p->Kind == tkClass) SetObjectProp(T.Object, p, T.Reference);
}

Int64 TBinaryReader::ReadInteger() {
  if (!FCurrent || !IsIntegerTag(FCurrent->Tag)) InvalidValue();
  return FCurrent->Int;
}

String TBinaryReader::ReadString() {
  if (!FCurrent || !IsStringTag(FCurrent->Tag)) InvalidValue();
  return FCurrent->Text;
}

// ---------------------------------------------------------------------------------------------
// TBinaryImageCodec
//
// The plan lists the image's objects (the component first, then each inner object after its
// parent) and its properties in the generic writer's order, a nested object's properties at its
// property's place. Writing fills a buffer from the plan; reading parses the whole image into
// slots, checks every value as the generic reader would, then sets them. Whatever the plan does not
// cover is found before anything is written to the stream or set on the component, and the generic
// codec takes the image from its start.

struct TBinaryImageCodec::TPlan {
  enum class TKind : Byte { Number, Color, Boolean, Enumeration, Set, Text, Float, Reference };

  // The component (index 0) or an inner object, reached from Parent through Prop.
  struct TObjectStep {
    std::size_t Parent = 0;
    PPropInfo Prop = nullptr;
    TClass Class = nullptr;
    bool Persistent = false;   // written inside; the writer leaves other objects out
    bool Strings = false;      // a string list: its items are the generic codec's
  };

  struct TEntry {
    TPaddedBytes Name;                  // the path as a short string
    PPropInfo Prop = nullptr;
    TKind Kind = TKind::Number;
    std::size_t Object = 0;
    bool Readable = false;              // a setter the reader may call
    std::vector<TPaddedBytes> Idents;   // an enumeration's or a set's element names as short strings
    std::vector<TPaddedBytes> Values;   // an enumeration's values as identifiers, tag included
  };

  TClass Class = nullptr;
  bool Covered = true;
  TPaddedBytes Header;
  std::vector<TObjectStep> Objects;
  std::vector<TEntry> Entries;

  explicit TPlan(TClass AClass);
  void AddObject(std::size_t Index, const String& Prefix, int Depth);
  // Gettable and Settable: the property has the accessors of its kind.
  void AddEntry(PPropInfo Prop, const String& Path, TKind Kind, std::size_t Object, bool Gettable, bool Settable);
};

namespace {

// Inner objects inside inner objects: deeper classes are left to the generic codec.
constexpr int MaxPlanDepth = 8;
// The reader marks the objects an image sets as bits of one word: classes with more objects are
// left to the generic codec.
constexpr std::size_t MaxPlanObjects = 64;

using TPlan = TBinaryImageCodec::TPlan;

// Whether an object's DefineProperties adds a property the writer writes (or the reader reads).
class TDefinedProbe final : public TFiler {
public:
  static bool Defines(TPersistent* Object, bool Writing) {
    TDefinedProbe probe(Writing);
    CallDefineProperties(Object, &probe);
    return probe.FAny;
  }
  void DefineProperty(const String&, TReaderProc ReadData, TWriterProc WriteData, bool HasData) override {
    FAny |= FWriting ? HasData && WriteData : static_cast<bool>(ReadData);
  }
  void DefineBinaryProperty(const String&, TStreamProc ReadData, TStreamProc WriteData, bool HasData) override {
    FAny |= FWriting ? HasData && WriteData : static_cast<bool>(ReadData);
  }

private:
  explicit TDefinedProbe(bool Writing) : FWriting(Writing) {}
  bool FWriting;
  bool FAny = false;
};

// The loading bracket of the generic reader, for the planned one.
struct TLoading : TReader {
  static void Begin(TComponent* Instance) { BeginLoading(Instance); }
  static void End(TComponent* Instance, bool Succeeded) { EndLoading(Instance, Succeeded); }
};

// One value of an image being read, for the entry it belongs to.
struct TSlot {
  const TPlan::TEntry* Entry = nullptr;
  Int64 Int = 0;
  Double Float = 0;
  String Text;
};

// The buffers of one write or read, kept by the thread between calls.
struct TCodecScratch {
  TComponentImageBytes Image;
  std::vector<TObject*> Objects;
  std::vector<TSlot> Slots;
  bool InUse = false;
};

class TScratchLease {
public:
  TScratchLease() {
    if (Shared().InUse) FOwn = std::make_unique<TCodecScratch>();   // a codec called from a setter
    else Shared().InUse = true;
  }
  ~TScratchLease() {
    if (!FOwn) Shared().InUse = false;
  }
  TScratchLease(const TScratchLease&) = delete;
  TScratchLease& operator=(const TScratchLease&) = delete;
  TCodecScratch& operator*() { return FOwn ? *FOwn : Shared(); }

private:
  static TCodecScratch& Shared() {
    thread_local TCodecScratch scratch;
    return scratch;
  }
  std::unique_ptr<TCodecScratch> FOwn;
};

// The planned reader's view of a memory stream's bytes, read in place. A read past the end gives
// zeros and marks the cursor short: the image then goes to the generic reader, which raises the
// error with its own position.
class TByteCursor {
public:
  TByteCursor(const Byte* At, const Byte* End) : FAt(At), FEnd(End) {}
  bool Short() const { return FShort; }
  const Byte* At() const { return FAt; }
  std::size_t Left() const { return static_cast<std::size_t>(FEnd - FAt); }

  Byte ReadByte() {
    if (FAt == FEnd) {
      FShort = true;
      return 0;
    }
    return *FAt++;
  }
  std::string_view ReadBytes(Int64 Count) {
    if (Count < 0 || static_cast<UInt64>(Count) > Left()) {
      FShort = true;
      FAt = FEnd;
      return {};
    }
    const std::string_view bytes(reinterpret_cast<const char*>(FAt), static_cast<std::size_t>(Count));
    FAt += Count;
    return bytes;
  }
  template <class T> T ReadLittleEndian() {
    const std::string_view bytes = ReadBytes(sizeof(T));
    return FShort ? T{} : GetLittleEndian<T>(reinterpret_cast<const Byte*>(bytes.data()));
  }
  Int64 ReadLength() { return ReadLittleEndian<std::int32_t>(); }

  // Whether the bytes here are Bytes (a name, its length byte first); when they are, they are
  // passed. The first block is compared whole, the rest of longer bytes byte for byte.
  bool Take(const TPaddedBytes& Bytes) {
    const std::size_t size = Bytes.Size();
    if (Left() < size) return false;
    if (Left() >= TByteBlock::Size ? !Bytes.HeadAt(FAt) : !(Block(Bytes.HeadSize()) == Bytes.Head())) return false;
    if (size > TByteBlock::Size &&
        std::memcmp(FAt + TByteBlock::Size, Bytes.Data() + TByteBlock::Size, size - TByteBlock::Size) != 0)
      return false;
    FAt += size;
    return true;
  }

  // The short string here: its first block (length byte included) in Head and its characters; passed.
  [[gnu::always_inline]] std::string_view TakeShortString(TByteBlock& Head) {
    if (Left() == 0 || std::size_t{*FAt} >= Left()) {
      FShort = true;
      FAt = FEnd;
      return {};
    }
    const std::size_t size = std::size_t{*FAt} + 1;
    Head = Block(std::min(size, TByteBlock::Size));
    const std::string_view chars(reinterpret_cast<const char*>(FAt + 1), size - 1);
    FAt += size;
    return chars;
  }

private:
  // The first Count bytes here as a block.
  TByteBlock Block(std::size_t Count) const { return TByteBlock::Of(FAt, Count, Left()); }
  const Byte* FAt;
  const Byte* FEnd;
  bool FShort = false;
};

// The element of Idents whose name is exactly the short string read as Head and Chars (see
// TByteCursor::TakeShortString); -1 when none. The first words (length and first characters) sort
// out nearly every other element.
Integer FindIdent(const std::vector<TPaddedBytes>& Idents, const TByteBlock& Head, std::string_view Chars) {
  for (std::size_t i = 0; i < Idents.size(); ++i) {
    const TPaddedBytes& ident = Idents[i];
    if (ident.Head().Words[0] == Head.Words[0] && ident.Head() == Head &&
        (ident.Size() <= TByteBlock::Size || std::memcmp(ident.Data() + 1, Chars.data(), Chars.size()) == 0))
      return static_cast<Integer>(i);
  }
  return -1;
}

// The colour a colour name (read as Head and Chars) stands for. The few names of a grid's cells
// recur from image to image: each thread keeps the last ones, found by their block.
bool ColorOfIdent(const TByteBlock& Head, std::string_view Chars, Int64& Color) {
  struct TRecent {
    bool Known = false;
    TByteBlock Name;
    Int64 Color = 0;
  };
  Integer color = 0;
  if (Chars.size() >= TByteBlock::Size) {   // longer than a block holds: not kept
    if (!IdentToColor(ShortText(Chars), color)) return false;
    Color = color;
    return true;
  }
  thread_local std::array<TRecent, 64> recent;
  TRecent& r = recent[static_cast<std::size_t>(Head.Hash() >> 58)];
  if (!r.Known || !(r.Name == Head)) {
    if (!IdentToColor(ShortText(Chars), color)) return false;
    r = TRecent{true, Head, color};
  }
  Color = r.Color;
  return true;
}

// Reads the value of Entry into Slot as the generic reader would accept it; false for any value it
// would refuse or read otherwise.
bool ReadPlannedValue(TByteCursor& Parser, const TPlan::TEntry& Entry, TSlot& Slot) {
  using TKind = TPlan::TKind;
  if (!Entry.Readable) return false;
  const Byte tag = Parser.ReadByte();
  switch (Entry.Kind) {
    case TKind::Boolean:
      if (tag != vaFalse && tag != vaTrue) return false;
      Slot.Int = tag == vaTrue;
      return true;
    case TKind::Enumeration: {
      if (tag != vaIdent) return false;
      TByteBlock head;
      const std::string_view chars = Parser.TakeShortString(head);
      Slot.Int = FindIdent(Entry.Idents, head, chars);
      return Slot.Int >= 0;
    }
    case TKind::Set: {
      if (tag != vaSet) return false;
      UInt64 members = 0;
      while (Parser.Left() > 0 && *Parser.At() != 0) {   // the members' names, ended by an empty one
        TByteBlock head;
        const std::string_view chars = Parser.TakeShortString(head);
        const Integer element = FindIdent(Entry.Idents, head, chars);
        if (element < 0 || element >= 64) return false;
        members |= UInt64{1} << element;
      }
      Parser.ReadByte();
      Slot.Int = static_cast<Int64>(members);
      return true;
    }
    case TKind::Number:
    case TKind::Color:
      switch (tag) {
        case vaInt8: Slot.Int = Parser.ReadLittleEndian<std::int8_t>(); break;
        case vaInt16: Slot.Int = Parser.ReadLittleEndian<std::int16_t>(); break;
        case vaInt32: Slot.Int = Parser.ReadLittleEndian<std::int32_t>(); break;
        case vaInt64: Slot.Int = Parser.ReadLittleEndian<std::int64_t>(); break;
        case vaIdent: {
          if (Entry.Kind != TKind::Color) return false;
          TByteBlock head;
          const std::string_view chars = Parser.TakeShortString(head);
          if (!ColorOfIdent(head, chars, Slot.Int)) return false;
          break;
        }
        default: return false;
      }
      return Slot.Int >= Entry.Prop->MinValue && Slot.Int <= Entry.Prop->MaxValue;
    case TKind::Text:
      if (!IsStringTag(tag)) return false;
      ReadTextValue(Parser, tag, Slot.Text);
      return true;
    case TKind::Float:
      switch (tag) {
        case vaExtended: {
          const std::string_view bytes = Parser.ReadBytes(10);
          if (Parser.Short()) return false;
          Slot.Float = ExtendedToDouble(reinterpret_cast<const Byte*>(bytes.data()));
          return true;
        }
        case vaInt8: Slot.Float = Parser.ReadLittleEndian<std::int8_t>(); return true;
        case vaInt16: Slot.Float = Parser.ReadLittleEndian<std::int16_t>(); return true;
        case vaInt32: Slot.Float = Parser.ReadLittleEndian<std::int32_t>(); return true;
        case vaInt64: Slot.Float = static_cast<Double>(Parser.ReadLittleEndian<std::int64_t>()); return true;
        default: return false;
      }
    case TKind::Reference: return false;
  }
  return false;
}

}  // namespace

TPlan::TPlan(TClass AClass) : Class(AClass), Header(ImageHeader(AClass->Name)) {
  Objects.push_back({0, nullptr, AClass, true, AClass->InheritsFrom(TStrings::StaticClass())});
  AddObject(0, String(), 0);
  if (Objects.size() > MaxPlanObjects) Covered = false;
}

void TPlan::AddEntry(PPropInfo Prop, const String& Path, TKind Kind, std::size_t Object, bool Gettable, bool Settable) {
  if (!Gettable) {   // the generic writer raises its error for such a property
    Covered = false;
    return;
  }
  TEntry& e = Entries.emplace_back();
  e.Name = TPaddedBytes(ShortStringBytes(Path));
  e.Prop = Prop;
  e.Kind = Kind;
  e.Object = Object;
  e.Readable = Prop->HasSetter && Settable;
  if (Kind == TKind::Enumeration || Kind == TKind::Set) e.Idents = ShortNames(Prop->EnumType);
  if (Kind == TKind::Enumeration)
    for (const TPaddedBytes& name : e.Idents)
      e.Values.emplace_back(static_cast<char>(vaIdent) + std::string(name.Data(), name.Size()));
}

void TPlan::AddObject(std::size_t Index, const String& Prefix, int Depth) {
  const TClass cls = Objects[Index].Class;
  const bool strings = Objects[Index].Strings;
  for (PPropInfo p : GetPropList(cls)) {
    if (strings && SameText(p->Name, u"Strings")) Covered = false;   // the reader takes it for the items
    if (!p->HasGetter || (!p->StoredFn && !p->StoredConst)) continue;
    const String path = Prefix + p->Name;
    const bool ordinal = static_cast<bool>(p->GetOrd), setOrdinal = static_cast<bool>(p->SetOrd);
    if (p->Kind == tkEnumeration && p->EnumType == BooleanTypeInfo()) {
      AddEntry(p, path, TKind::Boolean, Index, ordinal, setOrdinal);
    } else if (p->Kind == tkEnumeration || p->Kind == tkSet) {
      AddEntry(p, path, p->Kind == tkSet ? TKind::Set : TKind::Enumeration, Index, ordinal, setOrdinal);
    } else if (IsNumber(p->Kind)) {
      AddEntry(p, path, p->TypeName == u"TColor" ? TKind::Color : TKind::Number, Index, ordinal, setOrdinal);
    } else if (IsString(p->Kind)) {
      AddEntry(p, path, TKind::Text, Index, static_cast<bool>(p->GetStr), static_cast<bool>(p->SetStr));
    } else if (p->Kind == tkFloat) {
      AddEntry(p, path, TKind::Float, Index, static_cast<bool>(p->GetFloat), static_cast<bool>(p->SetFloat));
    } else if (p->Kind == tkClass) {
      if (!p->PropClass || !p->GetObj) {
        Covered = false;
      } else if (p->PropClass->InheritsFrom(TComponent::StaticClass())) {
        AddEntry(p, path, TKind::Reference, Index, true, false);
      } else if (Depth >= MaxPlanDepth) {
        Covered = false;
      } else {
        Objects.push_back({Index, p, p->PropClass, p->PropClass->InheritsFrom(TPersistent::StaticClass()),
                           p->PropClass->InheritsFrom(TStrings::StaticClass())});
        if (Objects.back().Persistent) AddObject(Objects.size() - 1, path + u".", Depth + 1);
      }
    }
  }
}

TBinaryImageCodec::TBinaryImageCodec(TClass AClass) : FPlan(std::make_unique<TPlan>(AClass)) {}
TBinaryImageCodec::~TBinaryImageCodec() = default;

const TBinaryImageCodec& TBinaryImageCodec::Of(TClass AClass) {
  if (!AClass || !AClass->InheritsFrom(TComponent::StaticClass()))
    throw EPropertyError(u"A component image codec needs a component class");
  static std::mutex lock;
  static std::map<TClass, std::unique_ptr<TBinaryImageCodec>> codecs;
  std::lock_guard guard(lock);
  auto& codec = codecs[AClass];
  if (!codec) codec.reset(new TBinaryImageCodec(AClass));
  return *codec;
}

void TBinaryImageCodec::Write(TStream* Stream, TComponent* Instance) const {
  using TKind = TPlan::TKind;
  const TPlan& plan = *FPlan;
  if (!plan.Covered || Instance->ClassType() != plan.Class) return WriteComponent(Stream, Instance);
  TScratchLease lease;
  TCodecScratch& scratch = *lease;

  // The objects the writer visits, found before a byte is written (each place set: the scratch
  // keeps the last image's).
  std::vector<TObject*>& objects = scratch.Objects;
  if (objects.size() < plan.Objects.size()) objects.resize(plan.Objects.size());
  for (std::size_t i = 0; i < plan.Objects.size(); ++i) {
    const TPlan::TObjectStep& step = plan.Objects[i];
    TObject* object = Instance;
    if (i > 0) {
      TObject* parent = objects[step.Parent];
      const bool stored = parent && (!step.Prop->StoredFn || step.Prop->StoredFn(parent));
      object = stored ? step.Prop->GetObj(parent) : nullptr;
    }
    objects[i] = object;
    if (!object) continue;
    if (object->ClassType() != step.Class) return WriteComponent(Stream, Instance);
    if (!step.Persistent) {
      objects[i] = nullptr;
      continue;
    }
    if ((step.Strings && static_cast<TStrings*>(object)->GetCount() > 0) || TDefinedProbe::Defines(static_cast<TPersistent*>(object), true))
      return WriteComponent(Stream, Instance);
  }

  TComponentImageBytes& out = scratch.Image;
  out.Clear();
  out.Append(plan.Header);
  if (Instance->GetName().empty()) out.push_back(0);   // the usual unnamed component: a zero length
  else AppendShortString(out, Instance->GetName());
  for (const TPlan::TEntry& e : plan.Entries) {
    TObject* object = objects[e.Object];
    if (!object || (e.Prop->StoredFn && !e.Prop->StoredFn(object))) continue;
    switch (e.Kind) {
      case TKind::Text: {
        const String value = e.Prop->GetStr(object);
        if (value.empty()) continue;
        out.Append(e.Name);
        AppendString(out, value);
        break;
      }
      case TKind::Float: {
        const Double value = e.Prop->GetFloat(object);
        if (value == 0) continue;
        out.Append(e.Name);
        AppendFloat(out, value);
        break;
      }
      case TKind::Reference: {
        auto* component = dynamic_cast<TComponent*>(e.Prop->GetObj(object));
        if (!component || component->GetName().empty()) continue;
        out.Append(e.Name);
        AppendIdent(out, component->GetName());
        break;
      }
      default: {
        const Int64 value = e.Prop->GetOrd(object);
        if (e.Prop->HasDefault && value == e.Prop->Default) continue;
        out.Append(e.Name);
        if (e.Kind == TKind::Boolean) {
          out.push_back(static_cast<char>(value != 0 ? vaTrue : vaFalse));
        } else if (e.Kind == TKind::Enumeration) {
          const auto ordinal = static_cast<Integer>(value);
          if (ordinal >= 0 && static_cast<std::size_t>(ordinal) < e.Values.size()) {
            out.Append(e.Values[static_cast<std::size_t>(ordinal)]);
          } else {   // an ordinal without a name: an empty identifier
            out.push_back(static_cast<char>(vaIdent));
            out.push_back(0);
          }
        } else if (e.Kind == TKind::Set) {
          AppendSet(out, e.Idents, static_cast<UInt64>(value));
        } else if (e.Kind == TKind::Color) {
          AppendColor(out, value);
        } else {
          AppendInteger(out, value);
        }
      }
    }
  }
  out.push_back(0);   // end of the properties
  out.push_back(0);   // end of the child components
  Stream->WriteBuffer(out.Data(), static_cast<Int64>(out.Size()));
}

void TBinaryImageCodec::Read(TStream* Stream, TComponent* Instance) const {
  const TPlan& plan = *FPlan;
  if (!plan.Covered || Instance->ClassType() != plan.Class || !Stream->InheritsFrom(TCustomMemoryStream::StaticClass()))
    return ReadComponent(Stream, Instance);
  auto* memory = static_cast<TCustomMemoryStream*>(Stream);
  const Int64 start = memory->GetPosition(), size = memory->GetSize();
  if (start < 0 || start > size) return ReadComponent(Stream, Instance);
  TScratchLease lease;
  TCodecScratch& scratch = *lease;
  auto generic = [&] {
    Stream->SetPosition(start);
    ReadComponent(Stream, Instance);
  };

  // The whole image into slots, in the plan's order: each name is looked for from the entry after
  // the last one met, the next one first.
  const auto* base = static_cast<const Byte*>(memory->GetMemory());
  TByteCursor in(base + start, base + size);
  // An image sets each entry once at most: there is a slot for every entry.
  if (scratch.Slots.size() < plan.Entries.size()) scratch.Slots.resize(plan.Entries.size());
  TSlot* const firstSlot = scratch.Slots.data();
  TSlot* filled = firstSlot;   // past the last slot filled
  UInt64 used = 0;             // the objects the values go to, a bit each
  bool parsed = false;
  try {
    parsed = [&] {
      if (!in.Take(plan.Header)) {   // the class name may be another: the caller chose the component
        const std::string_view signature = in.ReadBytes(sizeof Signature);
        if (in.Short() || std::memcmp(signature.data(), Signature, sizeof Signature) != 0) return false;
        in.ReadBytes(in.ReadByte());
      }
      if (in.ReadByte() != 0) return false;   // a component name
      const TPlan::TEntry* next = plan.Entries.data();
      const TPlan::TEntry* const last = next + plan.Entries.size();
      while (in.Left() > 0 && *in.At() != 0) {
        while (next != last && !in.Take(next->Name)) ++next;
        if (next == last) return false;
        filled->Entry = next;
        used |= UInt64{1} << next->Object;
        // A read past the end leaves nothing to read: the loop ends and the image is refused below.
        if (!ReadPlannedValue(in, *next++, *filled++)) return false;
      }
      in.ReadByte();                          // the end of the properties
      return in.ReadByte() == 0 && !in.Short();   // no child components
    }();
  } catch (...) {
    parsed = false;   // the generic reader raises it again, with its own position in the stream
  }
  if (!parsed) return generic();
  Stream->SetPosition(in.At() - base);

  // The objects the values go to: each one that takes a value is there, of its planned class, and
  // defines nothing of its own.
  std::vector<TObject*>& objects = scratch.Objects;
  if (objects.size() < plan.Objects.size()) objects.resize(plan.Objects.size());
  objects[0] = Instance;
  for (std::size_t i = 1; i < plan.Objects.size(); ++i) {
    const TPlan::TObjectStep& step = plan.Objects[i];
    TObject* parent = objects[step.Parent];
    TObject* object = parent ? step.Prop->GetObj(parent) : nullptr;
    objects[i] = object && object->ClassType() == step.Class && step.Persistent ? object : nullptr;
  }
  for (UInt64 rest = used; rest != 0; rest &= rest - 1) {   // (the plan's objects are persistent)
    TObject* object = objects[static_cast<std::size_t>(std::countr_zero(rest))];
    if (!object || TDefinedProbe::Defines(static_cast<TPersistent*>(object), false)) return generic();
  }

  using TKind = TPlan::TKind;
  TLoading::Begin(Instance);
  try {
    for (const TSlot* slot = firstSlot; slot != filled; ++slot) {
      const TPlan::TEntry& e = *slot->Entry;
      TObject* object = objects[e.Object];
      if (e.Kind == TKind::Text) e.Prop->SetStr(object, slot->Text);
      else if (e.Kind == TKind::Float) e.Prop->SetFloat(object, slot->Float);
      else e.Prop->SetOrd(object, slot->Int);
    }
  } catch (...) {
    TLoading::End(Instance, false);
    throw;
  }
  TLoading::End(Instance, true);
}
