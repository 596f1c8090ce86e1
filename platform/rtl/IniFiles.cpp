/*
 * Parses a settings file into ordered sections and entries, answers typed reads and writes from
 * them, and turns them back into text. Typed reads and writes go through the virtual ReadString
 * and WriteString, so a derived class changes where values live by overriding those. A load takes
 * the file's stamp, decodes the bytes and parses line by line; UpdateFile emits the lines, picks
 * an encoding, saves, and takes the stamp anew. TIniFile wraps the in-memory operations: it
 * compares stamps and reloads before an access, and saves after a change.
 */
#include "platform/rtl/IniFiles.h"

#include <cerrno>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/rtl/AtomicFile.h"

// ---------------------------------------------------------------------------------------------
// TCustomIniFile: typed values over strings

Integer TCustomIniFile::ReadInteger(const String& Section, const String& Ident, Integer Default) {
  // An absent entry arrives as empty text, which does not convert, so absent, empty and malformed
  // entries all end in Default.
  return StrToIntDef(ReadString(Section, Ident, String()), Default);
}

void TCustomIniFile::WriteInteger(const String& Section, const String& Ident, Integer Value) {
  WriteString(Section, Ident, IntToStr(Value));
}

// Goes through the integer, so "2" or "-1" also reads as true, while a word such as "yes" does not
// convert and gives Default.
bool TCustomIniFile::ReadBool(const String& Section, const String& Ident, bool Default) {
  return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const String& Section, const String& Ident, bool Value) {
  WriteString(Section, Ident, Value ? u"1" : u"0");
}

namespace {

// The entry converted by Try, or Default when it is absent, empty or does not convert.
template <class T, class TryFn>
T ReadConverted(TCustomIniFile& ini, const String& section, const String& ident, T fallback, TryFn tryConvert) {
  // Empty stands for absent here, so one test covers both; the call is virtual and reaches the
  // derived class's storage.
  const String text = ini.ReadString(section, ident, String());
  T value{};
  return !text.empty() && tryConvert(text, value) ? value : fallback;
}

}  // namespace

Double TCustomIniFile::ReadFloat(const String& Section, const String& Ident, Double Default) {
  return ReadConverted<Double>(*this, Section, Ident, Default,
                               [](const String& s, Double& v) { return TryStrToFloat(s, v); });
}

void TCustomIniFile::WriteFloat(const String& Section, const String& Ident, Double Value) {
  WriteString(Section, Ident, FloatToStr(Value));
}

TDateTime TCustomIniFile::ReadDate(const String& Section, const String& Ident, TDateTime Default) {
  return ReadConverted<TDateTime>(*this, Section, Ident, Default,
                                  [](const String& s, TDateTime& v) { return TryStrToDate(s, v); });
}

void TCustomIniFile::WriteDate(const String& Section, const String& Ident, TDateTime Value) {
  WriteString(Section, Ident, DateToStr(Value));
}

TDateTime TCustomIniFile::ReadDateTime(const String& Section, const String& Ident, TDateTime Default) {
  return ReadConverted<TDateTime>(*this, Section, Ident, Default,
                                  [](const String& s, TDateTime& v) { return TryStrToDateTime(s, v); });
}

void TCustomIniFile::WriteDateTime(const String& Section, const String& Ident, TDateTime Value) {
  WriteString(Section, Ident, DateTimeToStr(Value));
}

TDateTime TCustomIniFile::ReadTime(const String& Section, const String& Ident, TDateTime Default) {
  return ReadConverted<TDateTime>(*this, Section, Ident, Default,
                                  [](const String& s, TDateTime& v) { return TryStrToTime(s, v); });
}

void TCustomIniFile::WriteTime(const String& Section, const String& Ident, TDateTime Value) {
  WriteString(Section, Ident, TimeToStr(Value));
}

// Judged by the entry names, so a header with no entries counts as absent here; TMemIniFile
// overrides this and looks for the section itself.
bool TCustomIniFile::SectionExists(const String& Section) {
  TStringList names;
  ReadSection(Section, &names);
  return names.GetCount() > 0;
}

bool TCustomIniFile::ValueExists(const String& Section, const String& Ident) {
  TStringList names;
  ReadSection(Section, &names);
  return names.IndexOf(Ident) >= 0;
}

// ---------------------------------------------------------------------------------------------
// The sections in memory. Lookups go through hash indexes on the folded names, so large files
// load and answer in linear time.

namespace {

// The index key of a section or entry name: the file trims names and compares them without
// regard to case, so " Name " and "NAME" are one name.
String Fold(const String& s) { return AnsiUpperCase(Trim(s)); }

// "A=" and "A" both read as an empty value; HasValue keeps them apart so that each is written back
// in its own form.
struct TIniEntry {
  String Name;
  String Value;
  bool HasValue;   // false for a line without '=' (kept as it stands)
};

// Entries keeps the file's order and its duplicates; Index must hold the position of the first
// entry for each folded name, so a change to Entries that moves positions has to rebuild it.
struct TIniSection {
  String Name;
  std::vector<TIniEntry> Entries;
  std::unordered_map<String, std::size_t> Index;   // folded name -> first entry of that name

  // The pointer goes into Entries and holds until an entry is added or removed.
  const TIniEntry* Find(const String& name) const {
    auto it = Index.find(Fold(name));
    return it == Index.end() ? nullptr : &Entries[it->second];
  }
  void Add(TIniEntry entry) {
    // Done before the push, while size() is still the new entry's position. emplace leaves an
    // existing key alone: after A=1 and a=2 the key "A" still maps to 0, so the first value is the
    // one read.
    Index.emplace(Fold(entry.Name), Entries.size());
    Entries.push_back(std::move(entry));
  }
  // An existing entry keeps its place and the spelling of its name; a line without '=' becomes a
  // full entry.
  void Set(const String& name, const String& value) {
    auto it = Index.find(Fold(name));
    if (it != Index.end()) {
      Entries[it->second].Value = value;
      Entries[it->second].HasValue = true;
    } else {
      Add(TIniEntry{Trim(name), value, true});
    }
  }
  void Remove(const String& name) {
    auto it = Index.find(Fold(name));
    if (it == Index.end()) return;
    Entries.erase(Entries.begin() + static_cast<std::ptrdiff_t>(it->second));
    // The erase moves the later entries down by one, so their stored positions are stale.
    // Rebuilding in order also keeps the first-of-a-name rule: with A=1 and A=2, removing A leaves
    // A=2 as the entry found.
    Index.clear();
    for (std::size_t i = 0; i < Entries.size(); ++i) Index.emplace(Fold(Entries[i].Name), i);
  }
};

}  // namespace

// Folded section names are unique in List, since sections are added through Get, which looks for
// the name first. Sections and entries are held by value in vectors.
struct TIniSections {
  std::vector<TIniSection> List;
  std::unordered_map<String, std::size_t> Index;

  TIniSection* Find(const String& name) {
    auto it = Index.find(Fold(name));
    return it == Index.end() ? nullptr : &List[it->second];
  }
  // Finds or creates. Adding to List may move its sections, so references and pointers obtained
  // earlier must not be used after a call that adds one.
  TIniSection& Get(const String& name) {
    if (auto* s = Find(name)) return *s;
    Index.emplace(Fold(name), List.size());
    List.push_back(TIniSection{Trim(name), {}, {}});
    return List.back();
  }
  void Remove(const String& name) {
    auto it = Index.find(Fold(name));
    if (it == Index.end()) return;
    List.erase(List.begin() + static_cast<std::ptrdiff_t>(it->second));
    Index.clear();
    for (std::size_t i = 0; i < List.size(); ++i) Index.emplace(Fold(List[i].Name), i);
  }
  void Clear() {
    List.clear();
    Index.clear();
  }

  // One line of a file; Current is the section being read (none before the first header).
  void ParseLine(StringView raw, TIniSection*& current) {
    const String line = Trim(raw);
    if (line.empty() || line[0] == u';') return;
    // The two ends are different characters, so the line has at least two and size() - 2 cannot
    // wrap. This test comes before the search for '=', so "[a=b]" is a header.
    if (line.front() == u'[' && line.back() == u']') {
      // A repeated header continues the earlier section: [A] x=1, [B], [a] y=2 leaves x and y both
      // in A. Replacing current here also means it is not left pointing into a List that Get has
      // just grown.
      current = &Get(Trim(StringView(line).substr(1, line.size() - 2)));
      return;
    }
    if (!current) return;
    // The first '=' splits the line, so "Path=a=b" gives the name "Path" and the value "a=b".
    const auto eq = line.find(u'=');
    if (eq == String::npos) current->Add(TIniEntry{line, String(), false});
    else current->Add(TIniEntry{Trim(StringView(line).substr(0, eq)), Trim(StringView(line).substr(eq + 1)), true});
  }

  void Parse(StringView text) {
    Clear();
    TIniSection* current = nullptr;
    std::size_t start = 0;
    // Runs one step past the end so that a last line without a break is parsed too. In "a\r\nb"
    // the '\r' at 1 ends "a", the '\n' at 2 is skipped with it, start becomes 3, and i = 4 ends
    // "b".
    for (std::size_t i = 0; i <= text.size(); ++i) {
      if (i < text.size() && text[i] != u'\r' && text[i] != u'\n') continue;
      ParseLine(text.substr(start, i - start), current);
      if (i + 1 < text.size() && text[i] == u'\r' && text[i + 1] == u'\n') ++i;
      start = i + 1;
    }
  }

  // The file's lines; Emit is called once per line.
  template <class EmitFn>
  void Lines(EmitFn emit) const {
    // Comment lines and lines ahead of the first header were not stored by ParseLine, so they do
    // not come back in the output.
    for (const auto& section : List) {
      emit(u"[" + section.Name + u"]");
      for (const auto& e : section.Entries) emit(e.HasValue ? e.Name + u"=" + e.Value : e.Name);
      emit(String());
    }
  }
};

// ---------------------------------------------------------------------------------------------
// TMemIniFile

TMemIniFile::TMemIniFile(const String& FileName, TEncoding* Encoding)
    : TCustomIniFile(FileName), FSections(std::make_unique<TIniSections>()), FEncoding(Encoding) {
  // LoadFile uses FSections and FEncoding, so both must be set by the initializers before this
  // call.
  LoadFile();
}

// Defined here, where TIniSections is complete: the unique_ptr needs the full type to delete it.
TMemIniFile::~TMemIniFile() = default;

void TMemIniFile::LoadFile() {
  // Taken before the bytes are read: if the file changes in between, the stamp is the older one
  // and FileChanged reports the difference, rather than hiding it.
  FStamp = GetFileStamp(FFileName);
  std::string bytes;
  if (FFileName.empty() || !FStamp.Exists || !ReadFileBytes(FFileName, bytes)) {
    FSections->Clear();
    return;
  }
  const auto* data = reinterpret_cast<const Byte*>(bytes.data());
  TEncoding* encoding = FEncoding;
  Integer bom = TEncoding::GetBufferEncoding(data, bytes.size(), encoding, TEncoding::ANSI());
  // Without a BOM FEncoding stays null, which leaves UpdateFile free to choose between ANSI and
  // UTF-8 by the text.
  if (bom > 0 && !FEncoding) FEncoding = encoding;   // written back with the same BOM
  FSections->Parse(encoding->GetString(data + bom, bytes.size() - static_cast<std::size_t>(bom)));
}

bool TMemIniFile::FileChanged() const { return !(GetFileStamp(FFileName) == FStamp); }

// Default is for an absent entry; one that is present with an empty value returns the empty
// string.
String TMemIniFile::ReadString(const String& Section, const String& Ident, const String& Default) {
  const TIniSection* s = FSections->Find(Section);
  const TIniEntry* e = s ? s->Find(Ident) : nullptr;
  return e ? e->Value : Default;
}

namespace {
bool HasLineBreak(StringView S) { return S.find_first_of(u"\r\n") != StringView::npos; }

// Refuses what would read back as something else.
void CheckWritable(const String& Section, const String& Ident, const String& Value) {
  if (HasLineBreak(Section)) throw EIniFileException(u"Invalid section name '" + Section + u"'");
  const String name = Trim(Ident);
  // The tests on the first character use the trimmed name, because that is what the parser would
  // see: " ;x" would be read as a comment. An '=' in the name would move the split, "a=b" with
  // value "c" reading back as "a" with "b=c".
  if (HasLineBreak(Ident) || Ident.find(u'=') != String::npos || (!name.empty() && (name[0] == u';' || name[0] == u'[')))
    throw EIniFileException(u"Invalid entry name '" + Ident + u"'");
  if (HasLineBreak(Value)) throw EIniFileException(u"Invalid value for entry '" + Ident + u"'");
}
}  // namespace

void TMemIniFile::WriteString(const String& Section, const String& Ident, const String& Value) {
  // Checked before Get, which creates a missing section, so a refused write leaves the contents as
  // they were.
  CheckWritable(Section, Ident, Value);
  FSections->Get(Section).Set(Ident, Value);
}

// A missing section gives an empty list; duplicate names are listed as often as they occur.
void TMemIniFile::ReadSection(const String& Section, TStrings* Strings) {
  Strings->BeginUpdate();
  Strings->Clear();
  if (const TIniSection* s = FSections->Find(Section))
    for (const auto& e : s->Entries) Strings->Add(e.Name);
  Strings->EndUpdate();
}

void TMemIniFile::ReadSections(TStrings* Strings) {
  Strings->BeginUpdate();
  Strings->Clear();
  for (const auto& s : FSections->List) Strings->Add(s.Name);
  Strings->EndUpdate();
}

void TMemIniFile::ReadSectionValues(const String& Section, TStrings* Strings) {
  Strings->BeginUpdate();
  Strings->Clear();
  if (const TIniSection* s = FSections->Find(Section))
    for (const auto& e : s->Entries) Strings->Add(e.HasValue ? e.Name + u"=" + e.Value : e.Name);
  Strings->EndUpdate();
}

bool TMemIniFile::SectionExists(const String& Section) { return FSections->Find(Section) != nullptr; }

bool TMemIniFile::ValueExists(const String& Section, const String& Ident) {
  const TIniSection* s = FSections->Find(Section);
  return s && s->Find(Ident);
}

void TMemIniFile::EraseSection(const String& Section) { FSections->Remove(Section); }

void TMemIniFile::DeleteKey(const String& Section, const String& Ident) {
  if (TIniSection* s = FSections->Find(Section)) s->Remove(Ident);
}

namespace {
bool HasLoneSurrogate(StringView S) {
  for (std::size_t i = 0; i < S.size(); ++i) {
    const Char c = S[i];
    // A high unit followed by a low one is a pair and both are passed over. D83D DE00 is therefore
    // accepted, while D83D at the end, or DE00 with no high unit before it, falls to the next
    // test.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < S.size() && S[i + 1] >= 0xDC00 && S[i + 1] <= 0xDFFF) ++i;
    else if (c >= 0xD800 && c <= 0xDFFF) return true;
  }
  return false;
}
}  // namespace

void TMemIniFile::UpdateFile() {
  String text;
  FSections->Lines([&](const String& line) {
    text += line;
    text += u"\r\n";
  });
  TEncoding* encoding = FEncoding;
  TBytes bytes;
  if (!encoding) {
    // ANSI unless that would lose characters, or its bytes would be valid UTF-8 of other
    // characters ("Ã©"), which a reader that takes such bytes for UTF-8 would read instead.
    AnsiString ansi = StringToAnsi(text);
    const std::string_view ansiBytes(reinterpret_cast<const char*>(ansi.data()), ansi.size());
    // Bytes that survive decoding and encoding again are valid UTF-8. "é" is the byte E9, which
    // does not survive, so ANSI stays; "Ã©" is C3 A9, which decodes to "é" and differs from the
    // text, so UTF-8 is taken. Plain ASCII survives but decodes to the same text, so it stays
    // ANSI.
    const bool readsAsOther = UTF8Encode(UTF8ToString(ansiBytes)) == ansiBytes && UTF8ToString(ansiBytes) != text;
    if (AnsiToString(ansi) == text && !readsAsOther) bytes.assign(ansi.begin(), ansi.end());
    else encoding = TEncoding::UTF8();
  }
  // UTF-8 has no form for a lone surrogate; UTF-16 keeps every code unit.
  if (encoding == TEncoding::UTF8() && HasLoneSurrogate(text)) encoding = TEncoding::Unicode();
  // Null here means that bytes already holds the ANSI form. Otherwise the preamble goes first,
  // since LoadFile recognizes the encoding by it.
  if (encoding) {
    bytes = encoding->GetPreamble();
    TBytes body = encoding->GetBytes(text);
    bytes.insert(bytes.end(), body.begin(), body.end());
  }
  SaveBytesToFile(FFileName, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  // Set after the save, so a save that raises leaves encoding and stamp unchanged. An ANSI result
  // stores null and the choice is made again next time; a switch to UTF-8 or UTF-16 stays.
  FEncoding = encoding;
  // Without the new stamp TIniFile would take its own write for a change on disk and load the file
  // again.
  FStamp = GetFileStamp(FFileName);
}

void TMemIniFile::Clear() { FSections->Clear(); }

void TMemIniFile::GetStrings(TStrings* List) {
  List->BeginUpdate();
  List->Clear();
  FSections->Lines([&](const String& line) { List->Add(line); });
  List->EndUpdate();
}

void TMemIniFile::SetStrings(TStrings* List) {
  FSections->Clear();
  // Carries the open section from line to line, as in Parse; it starts null, so lines before a
  // header are dropped.
  TIniSection* current = nullptr;
  for (Integer i = 0; i < List->GetCount(); ++i) FSections->ParseLine(List->GetStrings(i), current);
}

// Without Reload the contents stay in memory under the new name, and the stamp is reset because
// the old one describes another file.
void TMemIniFile::Rename(const String& FileName, bool Reload) {
  FFileName = FileName;
  if (Reload) LoadFile();
  else FStamp = TFileStamp();
}

// ---------------------------------------------------------------------------------------------
// TIniFile: the file is the truth; memory only caches it.

void TIniFile::Refresh() {
  if (FileChanged()) LoadFile();
}

String TIniFile::ReadString(const String& Section, const String& Ident, const String& Default) {
  Refresh();
  return TMemIniFile::ReadString(Section, Ident, Default);
}

void TIniFile::WriteString(const String& Section, const String& Ident, const String& Value) {
  // The save rewrites the whole file from memory, so changes made on disk since the last load must
  // be taken in first or they would be lost.
  Refresh();
  TMemIniFile::WriteString(Section, Ident, Value);
  // Qualified because TIniFile's own UpdateFile does nothing; an unqualified call would leave the
  // change in memory.
  TMemIniFile::UpdateFile();
}

void TIniFile::ReadSection(const String& Section, TStrings* Strings) {
  Refresh();
  TMemIniFile::ReadSection(Section, Strings);
}

void TIniFile::ReadSections(TStrings* Strings) {
  Refresh();
  TMemIniFile::ReadSections(Strings);
}

void TIniFile::ReadSectionValues(const String& Section, TStrings* Strings) {
  Refresh();
  TMemIniFile::ReadSectionValues(Section, Strings);
}

bool TIniFile::SectionExists(const String& Section) {
  Refresh();
  return TMemIniFile::SectionExists(Section);
}

bool TIniFile::ValueExists(const String& Section, const String& Ident) {
  Refresh();
  return TMemIniFile::ValueExists(Section, Ident);
}

void TIniFile::EraseSection(const String& Section) {
  Refresh();
  // Nothing to erase means no save, so the file is neither rewritten nor created. The qualified
  // call also avoids a second Refresh.
  if (!TMemIniFile::SectionExists(Section)) return;
  TMemIniFile::EraseSection(Section);
  TMemIniFile::UpdateFile();
}

void TIniFile::DeleteKey(const String& Section, const String& Ident) {
  Refresh();
  // As in EraseSection, an absent entry leaves the file untouched.
  if (!TMemIniFile::ValueExists(Section, Ident)) return;
  TMemIniFile::DeleteKey(Section, Ident);
  TMemIniFile::UpdateFile();
}
