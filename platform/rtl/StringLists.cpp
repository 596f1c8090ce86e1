/*
 * Keeps lists of strings with an attached object each, and converts them to and from line text,
 * delimited text, files and streams. The base class builds nearly everything from a few virtual
 * operations such as Get, Put, Insert, Delete and GetCount, so its versions work for any storage,
 * while the string list replaces many with direct work on its own vector. Loading reads bytes,
 * picks an encoding, decodes and splits into lines; saving runs the other way with the remembered
 * encoding and BOM setting. A sorted list finds entries by binary search, so its order must match
 * the comparison in force. Nested updates are counted, and change events are held back until the
 * outermost one ends.
 */
#include "platform/rtl/StringLists.h"
#include "platform/rtl/RtlInternal.h"
#include "platform/rtl/UnicodeCase.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr const Char* SListIndexError = u"List index out of bounds (%d)";
constexpr const Char* SSortedListError = u"Operation not allowed on sorted list";
constexpr const Char* SDuplicateString = u"Duplicates not allowed";

// Plain ASCII takes the short way and the rest goes through CharUpper. Each code unit is folded by
// itself, so the folded text keeps its length.
inline Char FoldUnit(Char c) {
  if (c < 0x80) return AsciiUpper(c);
  return CharUpper(c);
}

// Ordinal comparison of the upper-cased code units.
Integer CompareFolded(StringView a, StringView b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    Char x = a[i], y = b[i];
    // Equal units need no folding, so case conversion is paid for only where the strings differ.
    if (x != y) {
      x = FoldUnit(x);
      y = FoldUnit(y);
      if (x != y) return x < y ? -1 : 1;
    }
  }
  // With one string a prefix of the other, the shorter comes first: "ab" before "ABC".
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

Integer CompareOrdinal(StringView a, StringView b) {
  const int c = a.compare(b);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Zero is left out on purpose of the range: it counts as text when splitting, and JoinDelimited
// tests for it separately.
bool IsBlank(Char c) { return c >= 1 && c <= u' '; }

}  // namespace

// =============================================================================================
// TStrings
// =============================================================================================
void TStrings::Error(const String& Msg, Integer Data) const { throw EStringListError(Format(Msg, {Data})); }

// The searches of this class go through this virtual method, so a descendant changes how strings
// and names match by overriding it.
Integer TStrings::CompareStrings(StringView S1, StringView S2) const { return CompareFolded(S1, S2); }

// Appends at the end. TStringList overrides this, since a sorted list chooses the index itself.
Integer TStrings::Add(const String& S) {
  const Integer index = GetCount();
  Insert(index, S);
  return index;
}

// The object is attached at the index Add returned, which need not be the last one.
Integer TStrings::AddObject(const String& S, TObject* AObject) {
  const Integer index = Add(S);
  PutObject(index, AObject);
  return index;
}

void TStrings::InsertObject(Integer Index, const String& S, TObject* AObject) {
  Insert(Index, S);
  PutObject(Index, AObject);
}

// Replaces an entry by deleting and inserting, for storage without an update in place. The object
// is fetched first so that it can be attached again.
void TStrings::Put(Integer Index, const String& S) {
  TObject* obj = GetObject(Index);
  Delete(Index);
  InsertObject(Index, S, obj);
}

void TStrings::AddStrings(TStrings* Strings) {
  WithUpdate(*this, [&] {
    String scratch;
    // The count is taken once, so the loop ends even when a list is added to itself. Each view is
    // copied into a String before the add, because growing the list could invalidate it. Object
    // pointers are copied, not the objects.
    const Integer n = Strings->GetCount();
    for (Integer i = 0; i < n; ++i) AddObject(String(Strings->GetView(i, scratch)), Strings->GetObject(i));
  });
}

void TStrings::AddStrings(std::initializer_list<String> Strings) {
  WithUpdate(*this, [&] {
    for (const String& s : Strings) Add(s);
  });
}

// Copies the settings for reading and writing text, but not FEncoding, the encoding remembered
// from the last load.
void TStrings::AssignDelimiters(const TStrings& Source) {
  FDelimiter = Source.FDelimiter;
  FQuoteChar = Source.FQuoteChar;
  FNameValueSeparator = Source.FNameValueSeparator;
  FStrictDelimiter = Source.FStrictDelimiter;
  FTrailingLineBreak = Source.FTrailingLineBreak;
  FLineBreak = Source.FLineBreak;
  FWriteBOM = Source.FWriteBOM;
  FDefaultEncoding = Source.FDefaultEncoding;
}

void TStrings::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TStrings*>(Source);
  if (!source) {
    TPersistent::Assign(Source);
    return;
  }
  // Without this test, clearing the target would also empty the source.
  if (source == this) return;
  WithUpdate(*this, [&] {
    Clear();
    AssignDelimiters(*source);
    AddStrings(source);
  });
}

// Takes over strings and objects as Assign does, but keeps this list's own delimiter, line break
// and encoding settings.
void TStrings::SetStrings(TStrings* Source) {
  if (Source == this) return;
  WithUpdate(*this, [&] {
    Clear();
    AddStrings(Source);
  });
}

void TStrings::Exchange(Integer Index1, Integer Index2) {
  WithUpdate(*this, [&] {
    // Both entries are read in full before either is written, as the first Put overwrites what the
    // second one needs.
    String s1 = Get(Index1), s2 = Get(Index2);
    TObject* o1 = GetObject(Index1);
    TObject* o2 = GetObject(Index2);
    Put(Index1, s2);
    PutObject(Index1, o2);
    Put(Index2, s1);
    PutObject(Index2, o1);
  });
}

// NewIndex is the position in the finished list: moving entry 0 of A, B, C to 2 first leaves B, C
// and then inserts at 2, giving B, C, A.
void TStrings::Move(Integer CurIndex, Integer NewIndex) {
  if (CurIndex == NewIndex) return;
  WithUpdate(*this, [&] {
    String s = Get(CurIndex);
    TObject* o = GetObject(CurIndex);
    // The slot is cleared before Delete so that Delete finds no object there; the saved pointer is
    // put back with the string.
    PutObject(CurIndex, nullptr);
    Delete(CurIndex);
    InsertObject(NewIndex, s, o);
  });
}

// Compares the strings exactly, by code unit, even when the list's own searches ignore case.
// Objects take no part.
bool TStrings::Equals(TStrings* Strings) const {
  const Integer n = GetCount();
  if (n != Strings->GetCount()) return false;
  String a, b;
  for (Integer i = 0; i < n; ++i)
    if (GetView(i, a) != Strings->GetView(i, b)) return false;
  return true;
}

Integer TStrings::IndexOf(const String& S) const {
  String scratch;
  const Integer n = GetCount();
  for (Integer i = 0; i < n; ++i)
    if (CompareStrings(GetView(i, scratch), S) == 0) return i;
  return -1;
}

Integer TStrings::IndexOfName(const String& Name) const {
  String scratch;
  const Integer n = GetCount();
  for (Integer i = 0; i < n; ++i) {
    StringView s = GetView(i, scratch);
    // The name ends at the first separator. An entry without one has no name and is passed over,
    // while one that starts with the separator has an empty name.
    const std::size_t p = s.find(FNameValueSeparator);
    if (p != StringView::npos && CompareStrings(s.substr(0, p), Name) == 0) return i;
  }
  return -1;
}

Integer TStrings::IndexOfObject(TObject* AObject) const {
  const Integer n = GetCount();
  for (Integer i = 0; i < n; ++i)
    if (GetObject(i) == AObject) return i;
  return -1;
}

String TStrings::GetNames(Integer Index) const {
  String s = Get(Index);
  const std::size_t p = s.find(FNameValueSeparator);
  return p == String::npos ? String() : s.substr(0, p);
}

String TStrings::GetValues(const String& Name) const {
  const Integer i = IndexOfName(Name);
  return i < 0 ? String() : GetValueFromIndex(i);
}

// An empty Value removes the entry, so reading the name afterwards gives an empty string.
// Otherwise the first entry of that name is replaced, or a new one added when there is none.
void TStrings::SetValues(const String& Name, const String& Value) {
  Integer i = IndexOfName(Name);
  if (!Value.empty()) {
    String entry = Name + FNameValueSeparator + Value;
    if (i < 0) Add(entry);
    else Put(i, entry);
  } else if (i >= 0) {
    Delete(i);
  }
}

String TStrings::GetValueFromIndex(Integer Index) const {
  if (Index < 0) return String();
  String s = Get(Index);
  const std::size_t p = s.find(FNameValueSeparator);
  // Later separators belong to the value: with "=" as the separator, "a=b=c" gives "b=c".
  return p == String::npos ? String() : s.substr(p + 1);
}

void TStrings::SetValueFromIndex(Integer Index, const String& Value) {
  if (!Value.empty()) {
    // A negative index means a new entry: an empty one is added first so that Put has something to
    // replace.
    if (Index < 0) Index = Add(String());
    Put(Index, GetNames(Index) + FNameValueSeparator + Value);
  } else if (Index >= 0) {
    Delete(Index);
  }
}

std::vector<String> TStrings::ToStringArray() const {
  std::vector<String> out;
  out.reserve(GetCount());
  for (Integer i = 0; i < GetCount(); ++i) out.push_back(Get(i));
  return out;
}

// ---- text

String TStrings::GetText() const {
  const Integer n = GetCount();
  String scratch;
  std::size_t size = 0;
  // A first pass adds up the length so the result is allocated once. It counts a break after every
  // line, which is one too many when the trailing break is off.
  for (Integer i = 0; i < n; ++i) size += GetView(i, scratch).size() + FLineBreak.size();
  String result;
  result.reserve(size);
  for (Integer i = 0; i < n; ++i) {
    result += GetView(i, scratch);
    if (FTrailingLineBreak || i + 1 < n) result += FLineBreak;
  }
  return result;
}

// A break at the very end does not start another line, so "a" and "a" followed by a break both
// give one entry, and empty text gives none.
void TStrings::SetText(StringView Value) {
  WithUpdate(*this, [&] {
    Clear();
    // With a usual line break set, CR LF, CR and LF are all recognised, even mixed in one text. An
    // empty FLineBreak must go this way too: searching for an empty string would match in place
    // and the loop would not advance.
    const bool standardBreak = FLineBreak.empty() || FLineBreak == u"\r\n" || FLineBreak == u"\n" ||
                               FLineBreak == u"\r";
    const std::size_t n = Value.size();
    std::size_t p = 0;
    while (p < n) {
      std::size_t start = p, next;
      if (standardBreak) {
        while (p < n && Value[p] != u'\r' && Value[p] != u'\n') ++p;
        next = p;
        if (next < n && Value[next] == u'\r') ++next;
        // CR LF is taken as one break. In "a\r\nb" p is 1 and next moves to 2 and then 3, giving
        // "a" and "b". LF followed by CR counts as two breaks, with an empty line between.
        if (next < n && Value[next] == u'\n' && (next == p || Value[p] == u'\r')) ++next;
      } else {
        p = Value.find(FLineBreak, start);
        if (p == StringView::npos) p = n;
        next = p < n ? p + FLineBreak.size() : n;
      }
      Add(String(Value.substr(start, p - start)));
      p = next;
    }
  });
}

String TStrings::GetCommaText() const { return JoinDelimited(u',', u'"', false); }

void TStrings::SetCommaText(StringView Value) { SplitDelimited(Value, u',', u'"', false); }

String TStrings::GetDelimitedText() const { return JoinDelimited(FDelimiter, FQuoteChar, FStrictDelimiter); }

void TStrings::SetDelimitedText(StringView Value) { SplitDelimited(Value, FDelimiter, FQuoteChar, FStrictDelimiter); }

// Quotes only the entries that need it, so that SplitDelimited with the same settings can tell
// them apart. With comma and double quote, not strict, the entries a, b c and d"e become a,"b
// c","d""e".
String TStrings::JoinDelimited(Char Delimiter, Char QuoteChar, bool Strict) const {
  const Integer n = GetCount();
  String scratch;
  // A single empty entry is written as a pair of quotes, because an empty result would read back
  // as a list with no entries.
  if (n == 1 && GetView(0, scratch).empty()) return String(2, QuoteChar);
  // Reading skips blanks around a blank delimiter when not strict: an empty entry between two
  // such delimiters would vanish unless quoted.
  const bool quoteEmpty = !Strict && IsBlank(Delimiter);
  String result;
  for (Integer i = 0; i < n; ++i) {
    StringView s = GetView(i, scratch);
    const bool quote = (s.empty() && quoteEmpty) || std::any_of(s.begin(), s.end(), [&](Char c) {
                         return c == QuoteChar || c == Delimiter || c == 0 || (!Strict && c <= u' ');
                       });
    if (quote) result += AnsiQuotedStr(s, QuoteChar);
    else result += s;
    if (i + 1 < n) result += Delimiter;
  }
  return result;
}

// When not strict, blanks separate entries just as the delimiter does, and blanks around a
// delimiter are dropped: "a, b c," gives a, b, c and an empty entry. When strict, only the
// delimiter separates and blanks stay in the text.
void TStrings::SplitDelimited(StringView Value, Char Delimiter, Char QuoteChar, bool Strict) {
  WithUpdate(*this, [&] {
    Clear();
    const std::size_t n = Value.size();
    std::size_t p = 0;
    auto skipBlanks = [&] {
      if (!Strict)
        while (p < n && IsBlank(Value[p])) ++p;
    };
    skipBlanks();
    while (p < n) {
      String s;
      if (Value[p] == QuoteChar) {
        // Quoted: doubled quotes stand for one; an unterminated quote runs to the end.
        ++p;
        while (p < n) {
          if (Value[p] == QuoteChar) {
            // Two quotes in a row inside a quoted entry yield one and the entry goes on; a single
            // quote closes it.
            if (p + 1 < n && Value[p + 1] == QuoteChar) {
              s += QuoteChar;
              p += 2;
              continue;
            }
            ++p;
            break;
          }
          s += Value[p++];
        }
      } else {
        const std::size_t start = p;
        while (p < n && Value[p] != Delimiter && (Strict || !IsBlank(Value[p]))) ++p;
        s.assign(Value.substr(start, p - start));
      }
      Add(s);
      // Without a delimiter here the outer loop simply starts the next entry, which is how blanks
      // alone, or text right after a closing quote, begin a new one.
      skipBlanks();
      if (p < n && Value[p] == Delimiter) {
        if (p + 1 == n) Add(String());   // a trailing delimiter ends with an empty entry
        ++p;
        skipBlanks();
      }
    }
  });
}

// ---- files and streams

void TStrings::SetDefaultEncoding(TEncoding* Value) { FDefaultEncoding = Value ? Value : TEncoding::Default(); }

void TStrings::LoadFromFile(const String& FileName, TEncoding* Encoding) {
  TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&stream, Encoding);
}

// Reads from the stream's current position to its end, not from the start. The bytes are read
// before SetText clears the list, so a failed read leaves the old lines in place.
void TStrings::LoadFromStream(TStream* Stream, TEncoding* Encoding) {
  WithUpdate(*this, [&] {
    const Int64 size = Stream->GetSize() - Stream->GetPosition();
    TBytes buffer(static_cast<std::size_t>(std::max<Int64>(size, 0)));
    if (!buffer.empty()) Stream->ReadBuffer(buffer.data(), static_cast<Int64>(buffer.size()));
    // The result is the length of the BOM, which is skipped when decoding. Encoding is filled in
    // by the call when it came in null.
    const Integer bom = TEncoding::GetBufferEncoding(buffer, Encoding, FDefaultEncoding);
    // The BOM state and the encoding are remembered so that a later save without an explicit
    // encoding writes the text in the form it was loaded.
    FWriteBOM = bom > 0;
    FEncoding = Encoding;
    SetText(Encoding->GetString(buffer.data() + bom, buffer.size() - bom));
  });
}

// The whole output is built in memory first, so an error while encoding occurs before the file is
// touched.
void TStrings::SaveToFile(const String& FileName, TEncoding* Encoding) {
  TMemoryStream stream;
  SaveToStream(&stream, Encoding);
  stream.SaveToFile(FileName);
}

void TStrings::SaveToStream(TStream* Stream, TEncoding* Encoding) {
  // An explicit encoding wins, then the one remembered from loading, then the default.
  if (!Encoding) Encoding = FEncoding ? FEncoding : FDefaultEncoding;
  const TBytes bytes = Encoding->GetBytes(GetText());
  if (FWriteBOM) {
    const TBytes preamble = Encoding->GetPreamble();
    if (!preamble.empty()) Stream->WriteBuffer(preamble.data(), static_cast<Int64>(preamble.size()));
  }
  if (!bytes.empty()) Stream->WriteBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
}

// ---- updates

void TStrings::BeginUpdate() {
  if (FUpdateCount++ == 0) SetUpdateState(true);
}

void TStrings::EndUpdate() {
  // A surplus call is ignored, so the count does not go below zero.
  if (FUpdateCount > 0 && --FUpdateCount == 0) SetUpdateState(false);
}

// =============================================================================================
// TStringList
// =============================================================================================
TStringList::~TStringList() {
  // The handlers are dropped first, so nothing that runs while the owned objects are being deleted
  // can trigger an event.
  OnChange = nullptr;
  OnChanging = nullptr;
  if (FOwnsObjects)
    for (auto& item : FList) delete item.FObject;
}

void TStringList::CheckIndex(Integer Index) const {
  if (Index < 0 || Index >= GetCount()) Error(SListIndexError, Index);
}

void TStringList::FreeObject(TObject* AObject) {
  if (FOwnsObjects) delete AObject;
}

// Silent while an update is open; EndUpdate then reports once for the whole batch.
void TStringList::Changed() {
  if (GetUpdateCount() == 0 && OnChange) OnChange(this);
}

void TStringList::Changing() {
  if (GetUpdateCount() == 0 && OnChanging) OnChanging(this);
}

// Calls the handlers directly rather than through Changing, which would stay silent because
// BeginUpdate has already raised the count by now.
void TStringList::SetUpdateState(bool Updating) {
  if (Updating) {
    if (OnChanging) OnChanging(this);
  } else if (OnChange) {
    OnChange(this);
  }
}

// Sorting and searching must agree on this choice, which is why SetCaseSensitive sorts a sorted
// list again.
Integer TStringList::CompareStrings(StringView S1, StringView S2) const {
  return FCaseSensitive ? CompareOrdinal(S1, S2) : CompareFolded(S1, S2);
}

String TStringList::Get(Integer Index) const {
  CheckIndex(Index);
  return FList[Index].FString;
}

// Returns a view into the stored string without using Scratch. It holds only until the list is
// next changed.
StringView TStringList::GetView(Integer Index, String& Scratch) const {
  (void)Scratch;
  CheckIndex(Index);
  return FList[Index].FString;
}

TObject* TStringList::GetObject(Integer Index) const {
  CheckIndex(Index);
  return FList[Index].FObject;
}

void TStringList::Put(Integer Index, const String& S) {
  // A new string at a fixed index could break the order, so a sorted list accepts changes only
  // through Delete and Add. The attached object is kept.
  if (FSorted) Error(SSortedListError, 0);
  CheckIndex(Index);
  Changing();
  FList[Index].FString = S;
  Changed();
}

void TStringList::PutObject(Integer Index, TObject* AObject) {
  CheckIndex(Index);
  Changing();
  TObject* old = FList[Index].FObject;
  FList[Index].FObject = AObject;
  // The old object is freed only once the slot holds the new one, and setting the same object
  // again must not free it.
  if (old != AObject) FreeObject(old);
  Changed();
}

// Does not check the index or the sorted state; callers must already have done both. The item is
// built from S before the vector moves anything.
void TStringList::InsertItem(Integer Index, const String& S, TObject* AObject) {
  Changing();
  FList.insert(FList.begin() + Index, TStringItem{S, AObject});
  Changed();
}

Integer TStringList::Add(const String& S) { return AddObject(S, nullptr); }

// An unsorted list appends and does not look for duplicates. In a sorted list Find supplies the
// index in either case: that of an equal entry, or the place where S belongs. With dupIgnore the
// existing index is returned and AObject is not stored.
Integer TStringList::AddObject(const String& S, TObject* AObject) {
  Integer index;
  if (!FSorted) {
    index = GetCount();
  } else if (Find(S, index)) {
    if (FDuplicates == dupIgnore) return index;
    if (FDuplicates == dupError) Error(SDuplicateString, 0);
  }
  InsertItem(index, S, AObject);
  return index;
}

void TStringList::Insert(Integer Index, const String& S) { InsertObject(Index, S, nullptr); }

void TStringList::InsertObject(Integer Index, const String& S, TObject* AObject) {
  if (FSorted) Error(SSortedListError, 0);
  // An Index equal to the count is allowed and appends.
  if (Index < 0 || Index > GetCount()) Error(SListIndexError, Index);
  InsertItem(Index, S, AObject);
}

void TStringList::Delete(Integer Index) {
  CheckIndex(Index);
  Changing();
  TObject* obj = FList[Index].FObject;
  FList.erase(FList.begin() + Index);
  // The object is freed after its entry is gone, so its destructor does not find a list that still
  // points to it.
  FreeObject(obj);
  Changed();
}

void TStringList::Clear() {
  if (FList.empty()) return;
  Changing();
  std::vector<TStringItem> gone;
  // The items are moved out before their objects are deleted, so the list is already empty while
  // the destructors run.
  gone.swap(FList);
  if (FOwnsObjects)
    for (auto& item : gone) delete item.FObject;
  Changed();
}

void TStringList::Exchange(Integer Index1, Integer Index2) {
  CheckIndex(Index1);
  CheckIndex(Index2);
  Changing();
  // Whole items change places, so each object stays with its string and none is freed, as
  // replacing objects one by one could do.
  std::swap(FList[Index1], FList[Index2]);
  Changed();
}

void TStringList::Move(Integer CurIndex, Integer NewIndex) {
  if (CurIndex == NewIndex) return;
  if (FSorted) Error(SSortedListError, 0);
  CheckIndex(CurIndex);
  CheckIndex(NewIndex);
  Changing();
  auto b = FList.begin();
  // Shifts the entries in between by one without copying strings. For A, B, C, D, moving 0 to 2
  // gives B, C, A, D, and moving 3 to 1 gives A, D, B, C.
  if (CurIndex < NewIndex) std::rotate(b + CurIndex, b + CurIndex + 1, b + NewIndex + 1);
  else std::rotate(b + NewIndex, b + CurIndex, b + CurIndex + 1);
  Changed();
}

// Binary search that needs the list ordered by CompareStrings. When S is absent, Index is where it
// would be inserted: searching a, c, e for d first tests c, then e, and ends with Index 2.
bool TStringList::Find(const String& S, Integer& Index) const {
  Integer lo = 0, hi = GetCount() - 1;
  bool found = false;
  while (lo <= hi) {
    const Integer mid = lo + (hi - lo) / 2;
    const Integer c = CompareStrings(FList[mid].FString, S);
    if (c < 0) {
      lo = mid + 1;
    } else {
      // An equal entry also moves hi down, so with dupAccept the search goes on to the first of a
      // run of equal entries. Otherwise setting lo to mid puts it above hi, which ends the loop
      // with Index at the match.
      hi = mid - 1;
      if (c == 0) {
        found = true;
        if (FDuplicates != dupAccept) lo = mid;   // any equal entry will do
      }
    }
  }
  Index = lo;
  return found;
}

Integer TStringList::IndexOf(const String& S) const {
  if (!FSorted) {
    const Integer n = GetCount();
    for (Integer i = 0; i < n; ++i)
      if (CompareStrings(FList[i].FString, S) == 0) return i;
    return -1;
  }
  Integer index;
  return Find(S, index) ? index : -1;
}

// Sort keys: the first eight (case-folded) code units packed big-endian, so that most comparisons
// are two integer comparisons and never touch the strings; equal prefixes fall back to the full
// comparison. Shorter strings pad with zero units, which keeps the prefix order consistent with
// CompareFolded/CompareOrdinal (a tie is decided by the full comparison).
struct TStringList::TSortKey {
  UInt64 Prefix[2];
  // Points into the string held by FList, so the strings must not move or change while the keys
  // are being compared.
  const Char* Text;
  std::uint32_t Length;
  std::uint32_t Index;
};

void TStringList::SortItems() {
  const std::size_t n = FList.size();
  std::vector<TSortKey> keys(n);
  for (std::size_t i = 0; i < n; ++i) {
    const String& s = FList[i].FString;
    TSortKey& k = keys[i];
    k.Prefix[0] = k.Prefix[1] = 0;
    const std::size_t m = std::min<std::size_t>(s.size(), 8);
    for (std::size_t j = 0; j < m; ++j) {
      const UInt64 unit = FCaseSensitive ? s[j] : FoldUnit(s[j]);
      // The first unit goes into the highest 16 bits, so comparing integers compares the text from
      // left to right. Ignoring case, "abcde" gives 0x0041004200430044 and 0x0045000000000000.
      k.Prefix[j / 4] |= unit << (48 - 16 * (j % 4));
    }
    k.Text = s.data();
    k.Length = static_cast<std::uint32_t>(s.size());
    k.Index = static_cast<std::uint32_t>(i);
  }
  const bool sensitive = FCaseSensitive;
  // Entries that compare equal may end up in any order among themselves, since this sort is not
  // stable.
  std::sort(keys.begin(), keys.end(), [sensitive](const TSortKey& a, const TSortKey& b) {
    if (a.Prefix[0] != b.Prefix[0]) return a.Prefix[0] < b.Prefix[0];
    if (a.Prefix[1] != b.Prefix[1]) return a.Prefix[1] < b.Prefix[1];
    const StringView x(a.Text, a.Length), y(b.Text, b.Length);
    return (sensitive ? CompareOrdinal(x, y) : CompareFolded(x, y)) < 0;
  });
  // Move every item once into its place.
  std::vector<TStringItem> sorted;
  sorted.reserve(n);
  // The keys' Text pointers may no longer be valid once items are moved; from here on only Index
  // is used.
  for (const TSortKey& k : keys) sorted.push_back(std::move(FList[k.Index]));
  FList.swap(sorted);
}

// Orders the entries once and does not set FSorted, so later additions to an unsorted list still
// go to the end.
void TStringList::Sort() {
  if (FList.size() < 2) return;
  Changing();
  SortItems();
  Changed();
}

void TStringList::CustomSort(const TStringListSortCompare& Compare) {
  // A sorted list is left alone, because another order would break the binary search.
  if (FSorted || FList.size() < 2) return;
  Changing();
  // Sort a permutation so that Compare sees the list unchanged, then apply it. Merge sort stays
  // in bounds even when Compare is inconsistent.
  std::vector<Integer> order(FList.size());
  std::iota(order.begin(), order.end(), 0);
  // Compare receives positions in the list as it was before the sort. Entries it reports as equal
  // keep their order.
  std::stable_sort(order.begin(), order.end(), [&](Integer a, Integer b) { return Compare(this, a, b) < 0; });
  std::vector<TStringItem> sorted;
  sorted.reserve(FList.size());
  for (Integer i : order) sorted.push_back(std::move(FList[i]));
  FList.swap(sorted);
  Changed();
}

void TStringList::SetSorted(bool Value) {
  if (FSorted == Value) return;
  // The entries are put in order before the flag is set, so Find does not rely on it too early.
  // Existing duplicates stay, and switching the flag off leaves the order as it is.
  if (Value) Sort();
  FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
  if (FCaseSensitive == Value) return;
  FCaseSensitive = Value;
  // The old order follows the old comparison, and Find would miss entries if it stayed.
  if (FSorted) Sort();
}

void TStringList::SetCapacity(Integer Value) {
  if (Value < GetCount()) Error(u"List capacity out of bounds (%d)", Value);
  // This can only raise the reserved space; a value below the present capacity changes nothing.
  FList.reserve(Value);
}

void TStringList::Assign(TPersistent* Source) {
  TStrings::Assign(Source);
  if (auto* source = dynamic_cast<TStringList*>(Source)) {
    FCaseSensitive = source->FCaseSensitive;
    FDuplicates = source->FDuplicates;
    FSorted = source->FSorted;
  }
}

void TStringList::AddStrings(TStrings* Strings) {
  // An unsorted list gains every entry, so room for all of them is reserved at once instead of
  // growing step by step.
  if (!FSorted) FList.reserve(FList.size() + Strings->GetCount());
  TStrings::AddStrings(Strings);
}
