// TNeoStringGrid: the save range as an XML list of records, XML records read back through the
// platform's XML document object, and the save range as JSON.
#include <algorithm>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lib/grid/io/NeoGridTextFilesInternal.h"
#include "lib/grid/core/NeoStringGridRoutinesInternal.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/gridutil/NeoGridUtilText.h"
#include "platform/rtl/ComObj.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysInfo.h"

namespace {

bool IsHighSurrogate(Char C) { return C >= 0xD800 && C <= 0xDBFF; }
bool IsLowSurrogate(Char C) { return C >= 0xDC00 && C <= 0xDFFF; }

// A field's text for an XML element, appended to Out: the characters XML gives a meaning escaped,
// CR as a character reference (a reader would make CR LF one LF), and every character XML 1.0
// cannot hold (a control character other than TAB, CR and LF, a lone surrogate, U+FFFE, U+FFFF)
// as U+FFFD.
void AppendXMLValue(String& Out, StringView Text) {
  const auto plain = [](Char C) { return C >= 0x20 && C < 0xD800 && C != u'&' && C != u'>' && C != u'<' && C != u'"'; };
  AppendEscapedText(Out, Text, plain, [](String& To, StringView S, std::size_t& I) {
    switch (S[I]) {
      case u'&': To += u"&amp;"; break;
      case u'>': To += u"&gt;"; break;
      case u'<': To += u"&lt;"; break;
      case u'"': To += u"&quot;"; break;
      case u'\r': To += u"&#13;"; break;
      default: AppendXMLChar(To, S, I);
    }
  });
}

// The character sets SaveToXML writes: each is one the grid's document object reads.
enum class TXMLCharset { Utf8, Latin1, Ansi, Ascii };

// The character set an encoding name declares; ENeoGridError for one the grid cannot read back.
TXMLCharset XMLCharsetOf(const String& Name) {
  const String name = LowerCase(Name);
  if (name == u"utf-8" || name == u"utf8") return TXMLCharset::Utf8;
  if (name == u"iso-8859-1" || name == u"iso8859-1" || name == u"iso_8859-1" || name == u"latin1")
    return TXMLCharset::Latin1;
  if (name == u"windows-1252" || name == u"cp1252") return TXMLCharset::Ansi;
  if (name == u"us-ascii" || name == u"ascii") return TXMLCharset::Ascii;
  throw ENeoGridError(u"XML encoding \"" + Name + u"\" is not supported");
}

// The code point at Text[I], I moved onto its last unit (a lone surrogate is its own code).
Cardinal CodePointAt(StringView Text, std::size_t& I) {
  const Char c = Text[I];
  if (IsHighSurrogate(c) && I + 1 < Text.size() && IsLowSurrogate(Text[I + 1]))
    return 0x10000 + ((static_cast<Cardinal>(c) - 0xD800) << 10) + (Text[++I] - 0xDC00);
  return c;
}

// The byte a single-byte Charset writes the character C as; none for a character it lacks.
std::optional<char> CharsetByte(TXMLCharset Charset, Char C) {
  if (C < 0x80 || (Charset == TXMLCharset::Latin1 && C < 0x100)) return static_cast<char>(C);
  if (Charset == TXMLCharset::Ansi) {
    const TBytes ansi = TEncoding::ANSI()->GetBytes(String(1, C));
    if (ansi.size() == 1 && TEncoding::ANSI()->GetString(ansi) == String(1, C)) return static_cast<char>(ansi[0]);
  }
  return std::nullopt;
}

// The bytes of Text in Charset; a character the set lacks becomes a character reference of its
// code point.
TBytes XMLBytes(StringView Text, TXMLCharset Charset) {
  if (Charset == TXMLCharset::Utf8) {
    const std::string bytes = UTF8Encode(Text);
    return TBytes(bytes.begin(), bytes.end());
  }
  // Every set writes ASCII as it stands, Latin-1 the first 256 characters.
  const Char plain = Charset == TXMLCharset::Latin1 ? 0x100 : 0x80;
  TBytes bytes;
  bytes.reserve(Text.size());
  for (std::size_t i = 0; i < Text.size(); ++i) {
    const Char c = Text[i];
    if (c < plain) {
      bytes.push_back(static_cast<Byte>(c));
    } else if (const std::optional<char> byte = CharsetByte(Charset, c)) {
      bytes.push_back(static_cast<Byte>(*byte));
    } else {
      const std::string reference = "&#" + std::to_string(CodePointAt(Text, i)) + ";";
      bytes.insert(bytes.end(), reference.begin(), reference.end());
    }
  }
  return bytes;
}

// The encoding of the file SaveToXML writes, for the grid's line writer: the declared character
// set with character references for what it lacks, and no byte-order mark (the declaration names
// the encoding).
class TXMLFileEncoding : public TEncoding {
public:
  explicit TXMLFileEncoding(TXMLCharset ACharset) : FCharset(ACharset) {}
  TXMLCharset Charset() const { return FCharset; }
  TBytes GetBytes(StringView S) const override { return XMLBytes(S, FCharset); }
  String GetString(const Byte* Bytes, std::size_t Count) const override {
    switch (FCharset) {
      case TXMLCharset::Utf8: return TEncoding::UTF8()->GetString(Bytes, Count);
      case TXMLCharset::Ansi: return TEncoding::ANSI()->GetString(Bytes, Count);
      case TXMLCharset::Ascii: return TEncoding::ASCII()->GetString(Bytes, Count);
      case TXMLCharset::Latin1: break;
    }
    return String(Bytes, Bytes + Count);
  }
  TBytes GetPreamble() const override { return {}; }
  Cardinal GetCodePage() const override {
    switch (FCharset) {
      case TXMLCharset::Utf8: return 65001;
      case TXMLCharset::Ansi: return 1252;
      case TXMLCharset::Ascii: return 20127;
      case TXMLCharset::Latin1: break;
    }
    return 28591;
  }

private:
  TXMLCharset FCharset;
};

// Whether the code point C may start an XML name, or stand in one after its first character. The
// colon is left out: it would make the name a namespace prefix that no declaration binds.
bool IsXMLNameStart(Cardinal C) {
  return (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z') || C == u'_' || (C >= 0xC0 && C <= 0xD6) ||
         (C >= 0xD8 && C <= 0xF6) || (C >= 0xF8 && C <= 0x2FF) || (C >= 0x370 && C <= 0x37D) ||
         (C >= 0x37F && C <= 0x1FFF) || (C >= 0x200C && C <= 0x200D) || (C >= 0x2070 && C <= 0x218F) ||
         (C >= 0x2C00 && C <= 0x2FEF) || (C >= 0x3001 && C <= 0xD7FF) || (C >= 0xF900 && C <= 0xFDCF) ||
         (C >= 0xFDF0 && C <= 0xFFFD) || (C >= 0x10000 && C <= 0xEFFFF);
}
bool IsXMLNameChar(Cardinal C) {
  return IsXMLNameStart(C) || C == u'-' || C == u'.' || (C >= u'0' && C <= u'9') || C == 0xB7 ||
         (C >= 0x300 && C <= 0x36F) || (C >= 0x203F && C <= 0x2040);
}

// Raises ENeoGridError unless Name is an element name that XML accepts and Charset writes as it
// stands (a character reference is no part of a name).
void CheckXMLElementName(const String& Name, TXMLCharset Charset, const String& Encoding) {
  bool valid = !Name.empty();
  for (std::size_t i = 0; valid && i < Name.size(); ++i) {
    const bool first = i == 0;
    const Cardinal code = CodePointAt(Name, i);
    valid = first ? IsXMLNameStart(code) : IsXMLNameChar(code);
  }
  if (!valid) throw ENeoGridError(u"\"" + Name + u"\" is not a valid XML element name");
  for (Char c : Name)
    if (Charset != TXMLCharset::Utf8 && !CharsetByte(Charset, c))
      throw ENeoGridError(u"XML element name \"" + Name + u"\" cannot be written in " + Encoding);
}

// A text the document has decoded: files of older writers stand "&" as "$amp;".
String XMLText(StringView Text) { return StringReplace(Text, u"$amp;", u"&", {rfReplaceAll}); }

// The column a default field name carries: n for "FIELD<n>", none for any other name.
std::optional<Integer> DefaultFieldColumn(StringView Name) {
  constexpr StringView prefix = u"FIELD";
  if (!Name.starts_with(prefix) || Name.size() == prefix.size() || Name.size() > prefix.size() + 6) return std::nullopt;
  Integer column = 0;
  for (Char c : Name.substr(prefix.size())) {
    if (c < u'0' || c > u'9') return std::nullopt;
    column = column * 10 + (c - u'0');
  }
  return column;
}

// The named fields of the records and their columns, one list for writing and reading. The writer
// names column i by FieldDescr[i], by "FIELD<i>" past its end. The reader learns the list from the
// records themselves: a record leaves out its empty fields and the cells a merge covers, but keeps
// its fields in column order, so the records together give every name its place; "FIELD<n>" is
// column n, and a name the list puts after another takes the next column. The second field of one
// name in a record is a field of its own, and so on.
class TXMLFieldList {
public:
  // How many fields of each name a record has shown so far.
  using TOccurrences = std::map<String, Integer>;

  TXMLFieldList() = default;
  explicit TXMLFieldList(TStrings* FieldDescr) {
    for (Integer i = 0, n = FieldDescr ? FieldDescr->GetCount() : 0; i < n; ++i) FNames.push_back((*FieldDescr)[i]);
  }

  String Name(Integer Index) const {
    if (Index >= 0 && Index < static_cast<Integer>(FNames.size())) return FNames[Index];
    return u"FIELD" + IntToStr(Index);
  }

  // Adds the names of one record's fields, in their order, to the order learned so far.
  void Learn(const std::vector<String>& RecordNames) {
    TOccurrences seen;
    auto cursor = FOrder.end();
    std::vector<TKey> keys;
    keys.reserve(RecordNames.size());
    for (const String& name : RecordNames) keys.push_back(KeyOf(name, seen));
    // New names stand before the record's first known name, or after everything learned.
    for (const TKey& key : keys)
      if (const auto at = FPlace.find(key); at != FPlace.end()) {
        cursor = at->second;
        break;
      }
    for (TKey& key : keys) {
      if (const auto at = FPlace.find(key); at != FPlace.end()) {
        cursor = std::next(at->second);
        continue;
      }
      FPlace.emplace(key, FOrder.insert(cursor, key));
    }
    FColumns.clear();
  }

  // The column of the next field named Name of the record Seen counts, or none for a name the list
  // does not hold.
  std::optional<Integer> Column(const String& Name, TOccurrences& Seen) {
    if (FColumns.empty()) AssignColumns();
    const auto at = FColumns.find(KeyOf(Name, Seen));
    if (at == FColumns.end()) return std::nullopt;
    return at->second;
  }

  // Raises an error, before anything is loaded, when a field would fall in a grid column (its
  // column plus Offset) beyond the columns a grid loads: "FIELD999999" would make a million empty
  // columns of a file that holds a few fields.
  void CheckColumns(Integer Offset) {
    if (FColumns.empty()) AssignColumns();
    for (const auto& [key, column] : FColumns)
      if (static_cast<Int64>(column) + Offset >= MaxLoadedCols)
        throw Exception(u"XML field \"" + key.first + u"\" falls in column " + IntToStr(Int64{column} + Offset) +
                        u", beyond the " + IntToStr(MaxLoadedCols) + u" columns a grid loads");
  }

private:
  using TKey = std::pair<String, Integer>;   // a name and how many fields of that name precede it

  static TKey KeyOf(const String& Name, TOccurrences& Seen) { return TKey{Name, Seen[Name]++}; }

  void AssignColumns() {
    Integer column = -1;
    for (const TKey& key : FOrder) {
      const std::optional<Integer> named = key.second == 0 ? DefaultFieldColumn(key.first) : std::nullopt;
      column = named ? *named : column + 1;
      FColumns.emplace(key, column);
    }
  }

  std::vector<String> FNames;
  std::list<TKey> FOrder;
  std::map<TKey, std::list<TKey>::iterator> FPlace;
  std::map<TKey, Integer> FColumns;
};

Integer OleCount(const Variant& List) { return static_cast<Integer>(OleCall(List, u"length").AsInt64()); }

Variant OleItem(const Variant& List, Integer Index) { return OleCall(List, u"item", {Variant(Index)}); }

// A JSON string appended to Out: backslash, double quote, CR, LF and the other control
// characters escaped, and every character above U+007F as "\u" escapes of its UTF-16 units, so the
// text is pure ASCII. The runs that need no escape go in at once.
void AppendJSONString(String& Out, StringView Text) {
  static constexpr Char Hex[] = u"0123456789ABCDEF";
  Out += u'"';
  AppendEscapedText(
      Out, Text, [](Char C) { return C >= 0x20 && C <= 0x7F && C != u'\\' && C != u'"'; },
      [](String& Escaped, StringView Chars, std::size_t I) {
        const Char c = Chars[I];
        switch (c) {
          case u'\\': Escaped += u"\\\\"; break;
          case u'"': Escaped += u"\\\""; break;
          case u'\n': Escaped += u"\\n"; break;
          case u'\r': Escaped += u"\\r"; break;
          default:
            Escaped += u"\\u";
            for (int shift = 12; shift >= 0; shift -= 4) Escaped += Hex[(c >> shift) & 15];
        }
      });
  Out += u'"';
}

String JSONString(StringView Text) {
  String escaped;
  AppendJSONString(escaped, Text);
  return escaped;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// XML export

void TNeoStringGrid::SaveToXML(const String& FileName, const String& ListDescr, const String& RecordDescr,
                               TStrings* FieldDescr, bool ExportEmptyCells) {
  TXMLFileEncoding encoding(XMLCharsetOf(St().FXMLEncoding));
  const Integer hidden = St().FSaveHiddenCells ? NumHiddenColumns() : 0;
  const TXMLFieldList fields(FieldDescr);
  const auto realColumn = [&](Integer ACol) { return St().FSaveHiddenCells ? ACol : DisplToRealCol(ACol); };
  // Every name is checked before the file is touched: a name XML cannot hold leaves no file.
  for (const String& name : {ListDescr, RecordDescr}) CheckXMLElementName(name, encoding.Charset(), St().FXMLEncoding);
  for (Integer c = SaveStartCol(); FieldDescr && c <= SaveEndCol() + hidden; ++c)
    CheckXMLElementName(fields.Name(realColumn(c) - SaveStartCol()), encoding.Charset(), St().FXMLEncoding);
  std::optional<TLineFileWriter> file;
  OpenLineFile(file, FileName, &encoding, u"Cannot Create file " + FileName);
  file->AddLine(u"<?xml version=\"1.0\" encoding=\"" + St().FXMLEncoding + u"\" ?>");
  file->AddLine(u"<" + ListDescr + u">");
  // The tags of the records and of each column's field, made once; each field's line is made in
  // the writer's line.
  const String recordOpen = u"<" + RecordDescr + u">", recordClose = u"</" + RecordDescr + u">";
  std::vector<std::pair<String, String>> fieldTags;
  for (Integer c = SaveStartCol(); c <= SaveEndCol() + hidden; ++c) {
    const String name = fields.Name(realColumn(c) - SaveStartCol());
    fieldTags.emplace_back(u"<" + name + u">", u"</" + name + u">");
  }
  const StringView quotedEmpty = St().FQuoteEmptyCells ? StringView(u"\"\"") : StringView();
  ExportNotification(esExportStart, SaveStartRow());
  TFileProgress progress(this);
  TSavedTexts texts(*this);
  // Where no program's code runs during the walk (the stored texts serve, the grid's own export
  // notice, no progress event), the columns written and their real columns stay as they were at
  // the start; else they are asked for at each cell.
  const bool sameColumns =
      texts.ServesStored() && KeepsOwnRoutines(*this, {gridroutine::ExportNotification}) && !OnFileProgress;
  const Integer firstCol = SaveStartCol(), lastCol = SaveEndCol() + hidden;
  std::vector<Integer> realCols;
  for (Integer c = firstCol; sameColumns && c <= lastCol; ++c) realCols.push_back(realColumn(c));
  const auto startCol = [&] { return sameColumns ? firstCol : SaveStartCol(); };
  const auto endCol = [&] { return sameColumns ? lastCol : SaveEndCol() + hidden; };
  const auto realOf = [&](Integer ACol) {
    return sameColumns ? realCols[static_cast<std::size_t>(ACol - firstCol)] : realColumn(ACol);
  };
  for (Integer r = SaveStartRow(); r <= SaveEndRow(); ++r) {
    ExportNotification(esExportNextRow, r);
    file->AddLine(recordOpen);
    texts.SeekRow(r);
    for (Integer c = startCol(); c <= endCol(); ++c) {
      const Integer real = realOf(c);
      if (!texts.RowWithoutObjects(r) && IsMergedNonBaseCell(real, r)) continue;
      const StringView text = texts.Text(real, r);
      if (text.empty() && !ExportEmptyCells) continue;
      const auto& [open, close] = fieldTags[static_cast<std::size_t>(c - startCol())];
      String& line = file->Line();
      line += open;
      AppendXMLValue(line, text.empty() ? quotedEmpty : text);
      line += close;
      file->EndLine();
    }
    file->AddLine(recordClose);
    if (OnFileProgress) progress.Step(r, SaveEndRow() - SaveStartRow());
  }
  file->AddLine(u"</" + ListDescr + u">");
  file->Commit();
  ExportNotification(esExportDone, -1);
}

// ---------------------------------------------------------------------------------------------
// XML import

namespace {

// Walks the records of a document into a grid: counters of the cell being filled, the highest
// cell filled, and the switches of the load. Without LevelToRow each record is one row and every
// field goes into the column its name has in the field list the records give.
class TXMLGridReader {
public:
  TXMLGridReader(TNeoStringGrid* Grid, bool LevelToRow, bool LoadFieldDescr)
      : FGrid(Grid), FLevelToRow(LevelToRow), FLoadFieldDescr(LoadFieldDescr),
        FHeaders(Grid->GetSaveFixedCells() || Grid->GetSaveFixedRows()), FColOffset(Grid->SaveStartCol()),
        FRowOffset(!FHeaders || LoadFieldDescr ? Grid->GetFixedRows() : 0), FMaxCol(FColOffset), FMaxRow(FRowOffset) {}

  void ReadRecords(const Variant& Root) {
    const Variant records = OleCall(Root, u"childNodes");
    const Integer count = OleCount(records);
    if (!FLevelToRow)
      for (Integer i = 0; i < count; ++i) {
        std::vector<String> names;
        CollectNames(OleItem(records, i), 1, names);
        FFields.Learn(names);
      }
    if (!FLevelToRow) FFields.CheckColumns(FColOffset);
    for (Integer i = 0; i < count; ++i) {
      const Variant record = OleItem(records, i);
      FCol = 0;
      FLevel = 1;
      FSeen.clear();
      if (FLevelToRow && i == 0 && OleCount(OleCall(record, u"attributes")) == 0) FRow = -1;
      Walk(record);
      if (!FLevelToRow) ++FRow;
    }
    FGrid->SetColCount(FMaxCol + 1);
    FGrid->SetRowCount(FMaxRow + 1);
  }

private:
  // A node holding other elements, or several nodes, is a level whose children are walked; one
  // holding a text alone, or nothing, is a field.
  static bool IsLevel(const Variant& Children, Integer Count) {
    return Count > 1 || (Count == 1 && OleCall(OleItem(Children, 0), u"nodeName").AsString() != u"#text");
  }

  // A record without child nodes holds its attributes alone: it is no field of its own.
  static bool IsField(Integer ChildCount, Integer Level) { return ChildCount > 0 || Level > 1; }

  // The names of the fields below Node (a node of Level) in the order Walk stores them.
  static void CollectNames(const Variant& Node, Integer Level, std::vector<String>& Names) {
    const Variant attributes = OleCall(Node, u"attributes");
    for (Integer i = 0, n = OleCount(attributes); i < n; ++i)
      Names.push_back(OleCall(OleItem(attributes, i), u"nodeName").AsString());
    const Variant children = OleCall(Node, u"childNodes");
    const Integer count = OleCount(children);
    if (IsLevel(children, count))
      for (Integer i = 0; i < count; ++i) CollectNames(OleItem(children, i), Level + 1, Names);
    else if (IsField(count, Level))
      Names.push_back(OleCall(Node, u"nodeName").AsString());
  }

  // Without LevelToRow the field named Name goes into its column.
  void PlaceField(const String& Name) {
    if (FLevelToRow) return;
    if (const std::optional<Integer> column = FFields.Column(Name, FSeen)) FCol = *column;
  }

  void Walk(const Variant& Node) {
    const Variant attributes = OleCall(Node, u"attributes");
    const Integer attributeCount = OleCount(attributes);
    for (Integer i = 0; i < attributeCount; ++i) {
      const Variant attribute = OleItem(attributes, i);
      const String name = OleCall(attribute, u"nodeName").AsString();
      PlaceField(name);
      Grow();
      if (FHeaders) NameHeader(name);
      Store(XMLText(OleCall(attribute, u"text").AsString()));
    }
    const bool rowStarted = FLevelToRow && attributeCount > 0;
    if (rowStarted) {
      ++FRow;
      FCol = FLevel;
    }
    const Variant children = OleCall(Node, u"childNodes");
    const Integer childCount = OleCount(children);
    if (IsLevel(children, childCount)) {
      if (FLevelToRow && !rowStarted) {
        ++FRow;
        FCol = 0;
      }
      ++FLevel;
      for (Integer i = 0; i < childCount; ++i) Walk(OleItem(children, i));
      return;
    }
    const String name = OleCall(Node, u"nodeName").AsString();
    if (IsField(childCount, FLevel)) PlaceField(name);
    if (childCount == 0) {
      // An empty element keeps its place, in cells that exist already.
      if (Col() < FGrid->GetColCount() && Row() < FGrid->GetRowCount()) FGrid->DoLoadCell(Col(), Row(), String());
      ++FCol;
    } else {
      Grow();
      if (FHeaders && FLoadFieldDescr) NameHeader(name);
      String text = XMLText(OleCall(Node, u"text").AsString());
      if (FGrid->GetQuoteEmptyCells() && text == u"\"\"") text.clear();
      Store(text);
    }
  }

  Integer Col() const { return FCol + FColOffset; }
  Integer Row() const { return FRow + FRowOffset; }

  void Grow() {
    if (Col() >= FGrid->GetColCount()) FGrid->SetColCount(Col() + 1);
    if (Row() >= FGrid->GetRowCount()) FGrid->SetRowCount(Row() + 1);
  }
  void NameHeader(const String& Name) {
    if (FGrid->GetGridCell(Col(), 0).empty()) FGrid->DoLoadCell(Col(), 0, Name);
  }
  void Store(const String& Text) {
    FGrid->DoLoadCell(Col(), Row(), Text);
    FMaxCol = std::max(FMaxCol, Col());
    FMaxRow = std::max(FMaxRow, Row());
    ++FCol;
  }

  TNeoStringGrid* FGrid;
  bool FLevelToRow;
  bool FLoadFieldDescr;
  bool FHeaders;   // SaveFixedCells or SaveFixedRows: names go into empty cells of row 0
  Integer FColOffset;
  Integer FRowOffset;
  Integer FMaxCol;
  Integer FMaxRow;
  Integer FRow = 0;
  Integer FCol = 0;
  Integer FLevel = 1;
  TXMLFieldList FFields;
  TXMLFieldList::TOccurrences FSeen;   // the fields of the record being walked, by name
};

}  // namespace

void TNeoStringGrid::LoadFromXML(const String& FileName, bool LevelToRow, bool LoadFieldDescr) {
  if (!FileExists(FileName)) throw Exception(u"XML file not found");
  Variant document;
  try {
    document = CreateOleObject(u"Microsoft.XMLDOM");
  } catch (EOleError&) {
    throw Exception(u"XMLDOM server component not found");
  }
  OleCall(document, u"load", {Variant(FileName)});
  const Variant error = OleCall(document, u"parseError");
  const Int64 code = OleCall(error, u"errorCode").AsInt64();
  if (code != 0)
    throw Exception(u"XMLDOM Parsing error " + IntToStr(code) + u" on line " +
                    IntToStr(OleCall(error, u"line").AsInt64()));
  {
    BeginUpdate();
    const auto endUpdate = ScopeExit([&] { EndUpdate(); });
    TXMLGridReader(this, LevelToRow, LoadFieldDescr).ReadRecords(OleCall(document, u"documentElement"));
  }
  UpdateFooterAll();
}

// ---------------------------------------------------------------------------------------------
// JSON export

void TNeoStringGrid::SaveToJSON(const String& FileName, const String& RecordDescr, TStrings* FieldDescr) {
  const Integer first = SaveStartCol(), last = SaveEndCol();
  const bool named = FieldDescr && FieldDescr->GetCount() >= last - first + 1;
  // A line per row, made in the writer's line as it is written: a million rows are not held twice over.
  TLineFileWriter file(FileName, TEncoding::ANSI());
  const String recordName = RecordDescr.empty() ? String() : JSONString(RecordDescr);
  std::vector<String> names;
  for (Integer c = first; named && c <= last; ++c) names.push_back(JSONString((*FieldDescr)[c - first]));
  TSavedTexts texts(*this);
  StringView prefix = u"{\"grid\":[";
  bool anyRow = false;
  for (Integer r = SaveStartRow(); r <= SaveEndRow(); ++r) {
    if (IsSuppressedRow(r)) continue;
    texts.SeekRow(r);
    String& line = file.Line();
    line += prefix;
    if (RecordDescr.empty()) {
      line += u'[';
    } else {
      line += u'{';
      line += recordName;
      line += u":[";
    }
    for (Integer c = first; c <= last; ++c) {
      if (c > first) line += u',';
      if (named) {
        line += u'{';
        line += names[static_cast<std::size_t>(c - first)];
        line += u':';
      }
      AppendJSONString(line, texts.Text(DisplToRealCol(c), r));
      if (named) line += u'}';
    }
    line += RecordDescr.empty() ? StringView(u"]") : StringView(u"]}");
    file.EndLine();
    prefix = u",";
    anyRow = true;
  }
  if (!anyRow) file.AddLine(prefix);
  file.AddLine(u"]}");
  file.Commit();
}

void AppendXMLChar(String& Out, StringView Text, std::size_t& I) {
  const Char c = Text[I];
  if (IsHighSurrogate(c) && I + 1 < Text.size() && IsLowSurrogate(Text[I + 1])) {
    Out += c;
    Out += Text[++I];
  } else if ((c < 0x20 && c != u'\t' && c != u'\n') || IsHighSurrogate(c) || IsLowSurrogate(c) || c >= 0xFFFE) {
    Out += u'\uFFFD';
  } else {
    Out += c;
  }
}
