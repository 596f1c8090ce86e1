#include "platform/ui/BinaryFiler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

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

bool IsString(TTypeKind K) { return K == tkString || K == tkUString || K == tkLString || K == tkWString; }
bool IsNumber(TTypeKind K) { return K == tkInteger || K == tkInt64 || K == tkChar || K == tkWChar; }
bool IsIntegerTag(Byte Tag) { return Tag == vaInt8 || Tag == vaInt16 || Tag == vaInt32 || Tag == vaInt64; }
bool IsStringTag(Byte Tag) { return Tag == vaString || Tag == vaLString || Tag == vaWString || Tag == vaUTF8String; }

template <class T> void PutLittleEndian(Byte* Out, T Value) {
  auto v = static_cast<std::make_unsigned_t<T>>(Value);
  for (std::size_t i = 0; i < sizeof(T); ++i) Out[i] = static_cast<Byte>(v >> (8 * i));
}

template <class T> T GetLittleEndian(const Byte* In) {
  std::make_unsigned_t<T> v = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) v |= static_cast<std::make_unsigned_t<T>>(In[i]) << (8 * i);
  return static_cast<T>(v);
}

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
// TBinaryWriter

void WriteComponent(TStream* Stream, TComponent* Instance) { TBinaryWriter(Stream).WriteComponent(Instance); }

void TBinaryWriter::WriteComponent(TComponent* Instance) {
  // The image is made in memory and goes to the stream in one write.
  std::string image;
  FImage = &image;
  const auto done = ScopeExit([this] { FImage = nullptr; });
  Put(Signature, sizeof Signature);
  WriteShortString(Instance->ClassName());
  WriteShortString(Instance->GetName());
  WriteObject(Instance, String());
  WriteByte(0);   // end of the properties
  WriteByte(0);   // end of the child components
  FStream->WriteBuffer(image.data(), static_cast<Int64>(image.size()));
}

void TBinaryWriter::Put(const void* Bytes, Int64 Count) {
  if (FImage) FImage->append(static_cast<const char*>(Bytes), static_cast<std::size_t>(Count));
  else FStream->WriteBuffer(Bytes, Count);
}

void TBinaryWriter::WriteShortString(const String& Text) {
  // Names are ASCII nearly always: their bytes are their characters, written with the length in
  // one call.
  if (Text.size() <= 255 && IsAscii(Text)) {
    Byte out[256];
    out[0] = static_cast<Byte>(Text.size());
    std::copy(Text.begin(), Text.end(), out + 1);
    Put(out, static_cast<Int64>(Text.size() + 1));
    return;
  }
  const UTF8String bytes = UTF8Encode(Text);
  if (bytes.size() > 255) throw EWriteError(u"Name too long for a component stream: " + Text);
  WriteByte(static_cast<Byte>(bytes.size()));
  Put(bytes.data(), static_cast<Int64>(bytes.size()));
}

void TBinaryWriter::WriteLength(std::size_t Length) {
  if (Length > static_cast<std::size_t>(std::numeric_limits<Integer>::max()))
    throw EWriteError(u"Value too long for a component stream");
  Byte out[4];
  PutLittleEndian(out, static_cast<Integer>(Length));
  Put(out, 4);
}

void TBinaryWriter::WriteInteger(Int64 Value) {
  Byte out[9];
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
  Put(out, static_cast<Int64>(size + 1));
}

void TBinaryWriter::WriteOrdinal(PPropInfo Prop, Int64 Value) {
  String ident;
  if (Prop->TypeName == u"TColor" && Value >= std::numeric_limits<Integer>::min() &&
      Value <= std::numeric_limits<Integer>::max() && ColorToIdent(static_cast<Integer>(Value), ident))
    WriteIdent(ident);
  else
    WriteInteger(Value);
}

void TBinaryWriter::WriteString(const String& Value) {
  if (IsAscii(Value)) {
    if (Value.size() <= 255) {
      WriteByte(vaString);
      WriteByte(static_cast<Byte>(Value.size()));
    } else {
      WriteByte(vaLString);
      WriteLength(Value.size());
    }
    Byte chunk[256];
    for (std::size_t done = 0; done < Value.size();) {
      const std::size_t n = std::min(Value.size() - done, sizeof chunk);
      std::copy_n(Value.begin() + static_cast<std::ptrdiff_t>(done), n, chunk);
      Put(chunk, static_cast<Int64>(n));
      done += n;
    }
    return;
  }
  const UTF8String utf8 = UTF8Encode(Value);
  if (utf8.size() < 2 * Value.size()) {
    WriteByte(vaUTF8String);
    WriteLength(utf8.size());
    Put(utf8.data(), static_cast<Int64>(utf8.size()));
    return;
  }
  WriteByte(vaWString);
  WriteLength(Value.size());
  std::string units(Value.size() * 2, '\0');
  for (std::size_t i = 0; i < Value.size(); ++i)
    PutLittleEndian(reinterpret_cast<Byte*>(units.data()) + 2 * i, static_cast<std::uint16_t>(Value[i]));
  Put(units.data(), static_cast<Int64>(units.size()));
}

void TBinaryWriter::WriteBoolean(bool Value) { WriteByte(Value ? vaTrue : vaFalse); }

void TBinaryWriter::WriteIdent(const String& Ident) {
  WriteByte(vaIdent);
  WriteShortString(Ident);
}

void TBinaryWriter::WriteSet(const TEnumInfo* Elements, UInt64 Members) {
  WriteByte(vaSet);
  for (Integer i = 0; i < 64; ++i)
    if (Members & (UInt64{1} << i)) WriteShortString(GetEnumName(Elements, i));
  WriteByte(0);
}

void TBinaryWriter::WriteFloat(Double Value) {
  Byte out[11];
  out[0] = vaExtended;
  DoubleToExtended(Value, out + 1);
  Put(out, sizeof out);
}

void TBinaryWriter::WriteBinary(const TBytes& Data) {
  WriteByte(vaBinary);
  WriteLength(Data.size());
  if (!Data.empty()) Put(Data.data(), static_cast<Int64>(Data.size()));
}

void TBinaryWriter::WriteReference(const String& Path, TComponent* Component) {
  if (Component->GetName().empty()) return;   // nothing to find it by
  WritePropName(Path);
  WriteIdent(Component->GetName());
}

void TBinaryWriter::WriteStrings(const String& Path, TStrings* Strings) {
  WritePropName(Path);
  WriteByte(vaList);
  for (Integer i = 0; i < Strings->GetCount(); ++i) WriteString(Strings->GetStrings(i));
  WriteByte(0);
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
    if (Count < 0 || Count > Remaining()) throw EReadError(u"Stream read error");
    if (FMemory) return {reinterpret_cast<const char*>(Take(Count)), static_cast<std::size_t>(Count)};
    FScratch.resize(static_cast<std::size_t>(Count));
    if (Count > 0) FStream->ReadBuffer(FScratch.data(), Count);
    return FScratch;
  }

  Int64 ReadLength() { return ReadLittleEndian<std::int32_t>(); }
  String ReadShortString(Byte Length) { return ShortText(ReadBytes(Length)); }
  String ReadShortString() { return ShortText(ReadBytes(ReadByte())); }

  static String Latin1(std::string_view Bytes) {
    String text(Bytes.size(), u'\0');
    for (std::size_t i = 0; i < Bytes.size(); ++i) text[i] = static_cast<unsigned char>(Bytes[i]);
    return text;
  }

  void ReadValue(TBinaryReader::TValue& V, int Depth = 0) {
    V.Tag = ReadByte();
    switch (V.Tag) {
      case vaInt8: V.Int = ReadLittleEndian<std::int8_t>(); break;
      case vaInt16: V.Int = ReadLittleEndian<std::int16_t>(); break;
      case vaInt32: V.Int = ReadLittleEndian<std::int32_t>(); break;
      case vaInt64: V.Int = ReadLittleEndian<std::int64_t>(); break;
      case vaExtended: V.Float = ExtendedToDouble(reinterpret_cast<const Byte*>(ReadBytes(10).data())); break;
      case vaString: V.Text = Latin1(ReadBytes(ReadByte())); break;
      case vaLString: V.Text = Latin1(ReadBytes(ReadLength())); break;
      case vaUTF8String: V.Text = UTF8ToString(ReadBytes(ReadLength())); break;
      case vaWString: {
        const Int64 count = ReadLength();
        if (count < 0) InvalidValue();
        const std::string_view bytes = ReadBytes(count * 2);
        V.Text.resize(static_cast<std::size_t>(count));
        for (std::size_t i = 0; i < V.Text.size(); ++i)
          V.Text[i] = GetLittleEndian<std::uint16_t>(reinterpret_cast<const Byte*>(bytes.data()) + 2 * i);
        break;
      }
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

  Byte PeekByte() {
    if (FMemory) {
      if (FPosition >= FSize) throw EReadError(u"Stream read error");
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
      throw EReadError(u"Stream read error");
    }
    const Byte* at = FBase + FPosition;
    FPosition += Count;
    return at;
  }

  // A name's bytes: ASCII as they are, anything else decoded from UTF-8.
  static String ShortText(std::string_view Bytes) {
    if (std::all_of(Bytes.begin(), Bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
      return String(Bytes.begin(), Bytes.end());
    return UTF8ToString(Bytes);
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
