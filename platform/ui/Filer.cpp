/*
 * Writes an object's published and self-defined properties as paths with values, and sets them
 * again from lines of text. The writing walk recurses through owned persistent objects and hands
 * each value to virtual methods, so it knows nothing of the output's form; the text form appends a
 * path with an empty value, which the next value call fills. The reading side splits the whole
 * text on construction, lets the object register its own properties, then applies the lines in
 * order, trying a registered reader before a published property. One current value is shared with
 * those readers, so ReadInteger and ReadString only have meaning inside such a call.
 */
#include "platform/ui/Filer.h"

#include <charconv>
#include <string>

namespace {

// Doubling an inner quote keeps it apart from the closing one: it's becomes 'it''s'.
String Quote(const String& S) {
  String out = u"'";
  for (Char c : S) {
    out += c;
    if (c == u'\'') out += c;
  }
  return out + u"'";
}

String Unquote(const String& S) {
  // The length is tested too because a lone quote is both front and back of its string.
  if (S.size() < 2 || S.front() != u'\'' || S.back() != u'\'') throw EReadError(u"Invalid string value: " + S);
  String out;
  for (std::size_t i = 1; i + 1 < S.size(); ++i) {
    out += S[i];
    // The second quote of a doubled pair is skipped, so 'it''s' gives it's again.
    if (S[i] == u'\'') ++i;
  }
  return out;
}

// A string of blanks only gives an empty one. The carriage return is in the set so that text with
// CR LF line ends reads the same.
String Trim(const String& S) {
  std::size_t b = S.find_first_not_of(u" \t\r"), e = S.find_last_not_of(u" \t\r");
  return b == String::npos ? String() : S.substr(b, e - b + 1);
}

Int64 ParseInteger(const String& S) {
  // from_chars takes char only, hence the narrow copy. It stops at the first character that does
  // not fit, so the whole text must be used up: "12a" fails, as does "+5" or a number beyond 64
  // bits.
  std::string ascii(S.begin(), S.end());
  Int64 v = 0;
  auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
  if (ec != std::errc() || end != ascii.data() + ascii.size() || ascii.empty())
    throw EReadError(u"Invalid integer value: " + S);
  return v;
}

bool IsString(TTypeKind K) { return K == tkString || K == tkUString || K == tkLString || K == tkWString; }
// Character kinds count as numbers: a property holding 'A' is written as 65 and read back through
// ParseInteger.
bool IsNumber(TTypeKind K) { return K == tkInteger || K == tkInt64 || K == tkChar || K == tkWChar; }

constexpr char16_t HexDigits[] = u"0123456789ABCDEF";

Integer HexValue(Char c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TWriter

void TWriter::WriteObject(TObject* Instance, const String& Prefix) {
  // One path buffer for the object's properties: the prefix stays, each name replaces the last.
  String path = Prefix;
  for (PPropInfo p : GetPropList(Instance))
    if (p->HasGetter && IsStoredProp(Instance, p)) {
      path.resize(Prefix.size());
      path += p->Name;
      WriteProperty(Instance, p, path);
    }
  // A list is written as if it had a property "Strings": under the prefix "Items." its path is
  // "Items.Strings".
  if (Instance->InheritsFrom(TStrings::StaticClass()))
    if (auto* strings = static_cast<TStrings*>(Instance); strings->GetCount() > 0) WriteStrings(Prefix + u"Strings", strings);
  if (Instance->InheritsFrom(TPersistent::StaticClass())) {
    auto* persistent = static_cast<TPersistent*>(Instance);
    // DefineProperty and DefineBinaryProperty get only a bare name and take the path in front of
    // it from FPrefix, which therefore has to be set during this call.
    const String saved = FPrefix;
    FPrefix = Prefix;
    CallDefineProperties(persistent, this);
    FPrefix = saved;
  }
}

// A value is checked before its path is announced: once WritePropName has run, a value must
// follow.
void TWriter::WriteProperty(TObject* Instance, PPropInfo p, const String& Path) {
  if (IsNumber(p->Kind) || p->Kind == tkEnumeration || p->Kind == tkSet) {
    const Int64 v = GetOrdProp(Instance, p);
    // Without a declared default even 0 is written; with a default of 5, a 5 is left out.
    if (p->HasDefault && v == p->Default) return;
    WritePropName(Path);
    if (p->Kind == tkEnumeration && p->EnumType == BooleanTypeInfo()) WriteBoolean(v != 0);
    else if (p->Kind == tkEnumeration) WriteIdent(GetEnumProp(Instance, p));
    else if (p->Kind == tkSet) WriteSet(p->EnumType, static_cast<UInt64>(v));
    else WriteOrdinal(p, v);
  } else if (IsString(p->Kind)) {
    const String v = GetStrProp(Instance, p);
    if (v.empty()) return;
    WritePropName(Path);
    WriteString(v);
  } else if (p->Kind == tkFloat) {
    const Double v = GetFloatProp(Instance, p);
    if (v == 0) return;
    WritePropName(Path);
    WriteFloat(v);
  } else if (p->Kind == tkClass) {
    // A null object writes nothing. For an owned one the path "Font" turns into the prefix
    // "Font.", which leads to paths such as "Font.Size".
    TObject* object = GetObjectProp(Instance, p);
    if (!object) return;
    // Components are references; owned persistent objects are written inside.
    if (object->InheritsFrom(TComponent::StaticClass())) WriteReference(Path, static_cast<TComponent*>(object));
    else if (object->InheritsFrom(TPersistent::StaticClass())) WriteObject(object, Path + u".");
  }
}

void TWriter::DefineProperty(const String& Name, TReaderProc, TWriterProc WriteData, bool HasData) {
  if (!HasData || !WriteData) return;
  WritePropName(FPrefix + Name);
  WriteData(this);
}

void TWriter::DefineBinaryProperty(const String& Name, TStreamProc, TStreamProc WriteData, bool HasData) {
  if (!HasData || !WriteData) return;
  // The data is gathered in memory first, since WriteBinary takes it as a whole. If WriteData
  // throws, no path without a value is left behind.
  TBytesStream data;
  WriteData(&data);
  WritePropName(FPrefix + Name);
  WriteBinary(data.GetBytes());
}

// ---------------------------------------------------------------------------------------------
// TReader

void TReader::EndLoading(TComponent* Instance, bool Succeeded) {
  // The flag goes before Loaded runs, so code there sees a component that is no longer loading.
  // After a failure the flag is cleared as well, but Loaded is not called.
  Instance->FComponentState.Exclude(csLoading);
  if (Succeeded) Instance->Loaded();
}

// ---------------------------------------------------------------------------------------------
// TTextWriter

void TTextWriter::WriteInteger(Int64 Value) { FLines.back().second = IntToStr(Value); }
// The value methods fill the last line, so WritePropName must have come first; a second value for
// the same property would replace the first.
void TTextWriter::WriteString(const String& Value) { FLines.back().second = Quote(Value); }
void TTextWriter::WriteBoolean(bool Value) { FLines.back().second = Value ? u"True" : u"False"; }
void TTextWriter::WriteIdent(const String& Ident) { FLines.back().second = Ident; }
void TTextWriter::WriteSet(const TEnumInfo* Elements, UInt64 Members) {
  FLines.back().second = SetToString(Elements, Members, true);
}

void TTextWriter::WriteFloat(Double Value) {
  char buffer[64];
  // Without a precision to_chars gives the shortest exact text, at most some 25 characters for a
  // double, so the buffer cannot run out.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, Value);
  FLines.back().second = String(buffer, end);
}

void TTextWriter::WriteBinary(const TBytes& Data) {
  String text = u"{";
  for (Byte b : Data) {
    // High digit first: the byte 47 becomes 2F. No data gives "{}".
    text += HexDigits[b >> 4];
    text += HexDigits[b & 15];
  }
  FLines.back().second = text + u"}";
}

String TTextWriter::GetText() const {
  String text;
  for (const auto& [name, value] : FLines) text += name + u" = " + value + u"\n";
  return text;
}

// ---------------------------------------------------------------------------------------------
// TTextReader

TTextReader::TTextReader(const String& Text) {
  std::size_t start = 0;
  while (start < Text.size()) {
    std::size_t end = Text.find(u'\n', start);
    // The last line may lack a line break; start then passes the end and the loop stops.
    if (end == String::npos) end = Text.size();
    const String line = Trim(Text.substr(start, end - start));
    start = end + 1;
    if (line.empty()) continue;
    // Only the first "=" divides the line, so a value may hold more of them.
    const std::size_t eq = line.find(u'=');
    if (eq == String::npos) throw EReadError(u"Invalid property line: " + line);
    FLines.emplace_back(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
  }
}

void TTextReader::DefineProperty(const String& Name, TReaderProc ReadData, TWriterProc, bool) {
  // The call is kept, not made: ReadProperties runs it when a line has this name. Upper case makes
  // the lookup ignore case.
  if (ReadData) FDefined[UpperCase(Name)] = [this, ReadData] { ReadData(this); };
}

void TTextReader::DefineBinaryProperty(const String& Name, TStreamProc ReadData, TStreamProc, bool) {
  if (!ReadData) return;
  FDefined[UpperCase(Name)] = [this, ReadData] {
    // Two braces and two digits per byte always make an even length: "{2F}" has 4 characters,
    // "{2F1}" with 5 is refused.
    if (FValue.size() < 2 || FValue.front() != u'{' || FValue.back() != u'}' || FValue.size() % 2 != 0)
      throw EReadError(u"Invalid binary value: " + FValue);
    TBytes bytes;
    for (std::size_t i = 1; i + 1 < FValue.size(); i += 2) {
      const Integer high = HexValue(FValue[i]), low = HexValue(FValue[i + 1]);
      if (high < 0 || low < 0) throw EReadError(u"Invalid binary value: " + FValue);
      bytes.push_back(static_cast<Byte>(high * 16 + low));
    }
    TBytesStream data(bytes);
    ReadData(&data);
  };
}

void TTextReader::ReadProperties(TPersistent* Instance) {
  // Definitions left by an earlier object would otherwise catch this one's lines.
  FDefined.clear();
  CallDefineProperties(Instance, this);
  for (const auto& [path, value] : FLines) {
    auto defined = FDefined.find(UpperCase(path));
    if (defined != FDefined.end()) {
      FValue = value;
      defined->second();
    } else {
      SetValue(Instance, path, value);
    }
  }
}
// Follows the path one name at a time: for "Font.Size" it gets the object in Font and calls itself
// with "Size". No object is created on the way, so a null one is an error.
void TTextReader::SetValue(TObject* Instance, const String& Path, const String& Value) {
  const std::size_t dot = Path.find(u'.');
  PPropInfo p = GetPropInfo(Instance, dot == String::npos ? Path : Path.substr(0, dot));
  if (!p) throw EReadError(u"Property " + Path + u" does not exist");
  if (dot != String::npos) {
    TObject* object = p->Kind == tkClass ? GetObjectProp(Instance, p) : nullptr;
    if (!object) throw EReadError(u"Property " + Path + u" does not exist");
    SetValue(object, Path.substr(dot + 1), Value);
    return;
  }
  if (p->Kind == tkEnumeration) SetEnumProp(Instance, p, Value);
  else if (p->Kind == tkSet) SetSetProp(Instance, p, Value);
  else if (IsNumber(p->Kind)) SetOrdProp(Instance, p, ParseInteger(Value));
  else if (IsString(p->Kind)) SetStrProp(Instance, p, Unquote(Value));
  else if (p->Kind == tkFloat) {
    std::string ascii(Value.begin(), Value.end());
    Double v = 0;
    auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
    if (ec != std::errc() || end != ascii.data() + ascii.size()) throw EReadError(u"Invalid number value: " + Value);
    SetFloatProp(Instance, p, v);
  } else {
    throw EReadError(u"Property " + Path + u" cannot be read");
  }
}

Int64 TTextReader::ReadInteger() { return ParseInteger(FValue); }
String TTextReader::ReadString() { return Unquote(FValue); }
