// TNeoStringGrid: the save range as an XML list of records, XML records read back through the
// platform's XML document object, and the save range as JSON.
#include <algorithm>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "lib/grid/io/NeoGridTextFilesInternal.h"
#include "lib/grid/core/NeoStringGridRoutinesInternal.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/gridutil/NeoGridUtilText.h"
#include "platform/rtl/ComObj.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysInfo.h"
#include "platform/rtl/XMLDOM.h"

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

  // The column of the field named Name that follows Occurrence fields of that name in its record,
  // or none for a field the list does not hold.
  std::optional<Integer> Column(const String& Name, Integer Occurrence) {
    if (FColumns.empty()) AssignColumns();
    const auto at = FColumns.find(TKey{Name, Occurrence});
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

// The records of a document (the children of its document element) as the walk below reads them,
// held until the whole file has read well, so that a file that fails leaves the grid as it was;
// without the document's tree, which a file of a million records would fill many times over.
// Each node is an item, its attributes' items and its children's after it; an element that holds
// one text alone keeps the text itself. Names are numbers of a table. The items and texts lie in
// blocks of records, each let go once it is walked.
class TXMLRecords {
public:
  enum TKind : std::uint8_t { ikElement, ikTextElement, ikText, ikAttribute };
  struct TItem {
    std::uint32_t Name;
    TKind Kind;
    std::uint32_t Attributes;   // an element's attributes
    std::uint32_t Children;     // an element's children (1 for an element of one text)
    std::uint32_t TextStart;    // an attribute's value, the text of an element of one text
    std::uint32_t TextLength;
  };
  struct TBlock {
    std::vector<TItem> Items;
    String Texts;
  };

  // The record's items, added after those before it.
  void Add(const IXMLNode& Record) {
    if (FBlocks.empty() || FBlocks.back().Items.size() >= BlockItems || FBlocks.back().Texts.size() >= BlockUnits)
      FBlocks.emplace_back();
    FRecordItem = 0;
    AddNode(FBlocks.back(), Record);
  }

  const String& Name(std::uint32_t Id) const { return FNames[Id]; }
  std::uint32_t NameCount() const { return static_cast<std::uint32_t>(FNames.size()); }
  std::vector<TBlock>& Blocks() { return FBlocks; }
  // The items of the record added last (valid until the next Add).
  std::span<const TItem> LastRecord() const {
    const std::vector<TItem>& items = FBlocks.back().Items;
    return std::span(items).subspan(items.size() - FRecordItem);
  }

private:
  static constexpr std::size_t BlockItems = 1 << 20, BlockUnits = 1 << 24;

  void AddNode(TBlock& Block, const IXMLNode& Node) {
    const bool text = Node.GetNodeType() == ntText;
    const auto& children = Node.GetChildNodes();
    const bool textElement = !text && children.size() == 1 && children.front()->GetNodeType() == ntText;
    const std::size_t at = Block.Items.size();
    Block.Items.push_back({NameId(Node.GetNodeName()), text ? ikText : textElement ? ikTextElement : ikElement,
                           static_cast<std::uint32_t>(Node.GetAttributeNodes().size()),
                           static_cast<std::uint32_t>(children.size()), 0, 0});
    ++FRecordItem;
    if (textElement) SetText(Block, Block.Items[at], children.front()->GetText());
    for (const TXMLAttribute& attribute : Node.GetAttributeNodes()) {
      Block.Items.push_back({NameId(attribute.Name), ikAttribute, 0, 0, 0, 0});
      ++FRecordItem;
      SetText(Block, Block.Items.back(), attribute.Value);
    }
    if (!textElement)
      for (const auto& child : children) AddNode(Block, *child);
  }

  static void SetText(TBlock& Block, TItem& Item, const String& Text) {
    Item.TextStart = static_cast<std::uint32_t>(Block.Texts.size());
    Item.TextLength = static_cast<std::uint32_t>(Text.size());
    Block.Texts += Text;
  }

  // The number of a name. Records mostly repeat the names of the one before, item for item: the
  // name at the same item of the record before is tried first.
  std::uint32_t NameId(const String& Name) {
    const std::size_t item = FRecordItem;
    if (item < FLastIds.size() && FNames[FLastIds[item]] == Name) return FLastIds[item];
    auto [at, added] = FIds.try_emplace(Name, static_cast<std::uint32_t>(FNames.size()));
    if (added) FNames.push_back(Name);
    if (item >= FLastIds.size()) FLastIds.resize(item + 1);
    FLastIds[item] = at->second;
    return at->second;
  }

  std::vector<TBlock> FBlocks;
  std::vector<String> FNames;
  std::unordered_map<String, std::uint32_t> FIds;
  std::vector<std::uint32_t> FLastIds;   // the name of each item of the record before
  std::size_t FRecordItem = 0;           // the items of the record being added
};

using TXMLItems = std::span<const TXMLRecords::TItem>;

// A node's items from At on: it, its attributes, its children with theirs.
std::size_t XMLNodeEnd(TXMLItems Items, std::size_t At) {
  const TXMLRecords::TItem& item = Items[At];
  std::size_t next = At + 1 + item.Attributes;
  if (item.Kind == TXMLRecords::ikElement)
    for (std::uint32_t i = 0; i < item.Children; ++i) next = XMLNodeEnd(Items, next);
  return next;
}

// A node holding other elements, or several nodes, is a level whose children are walked; one
// holding a text alone, or nothing, is a field.
bool IsXMLLevel(TXMLItems Items, std::size_t At) {
  const TXMLRecords::TItem& item = Items[At];
  if (item.Kind != TXMLRecords::ikElement || item.Children == 0) return false;
  return item.Children > 1 || Items[At + 1 + item.Attributes].Kind != TXMLRecords::ikText;
}

// A record without child nodes holds its attributes alone: it is no field of its own.
bool IsXMLField(const TXMLRecords::TItem& Item, Integer Level) {
  const bool children = Item.Kind == TXMLRecords::ikTextElement || (Item.Kind == TXMLRecords::ikElement && Item.Children > 0);
  return children || Level > 1;
}

// Walks the records of a document into a grid: counters of the cell being filled, the highest
// cell filled, and the switches of the load. Without LevelToRow each record is one row and every
// field goes into the column its name has in the field list the records give.
class TXMLGridReader {
public:
  TXMLGridReader(TNeoStringGrid* Grid, bool LevelToRow, bool LoadFieldDescr)
      : FGrid(Grid), FLevelToRow(LevelToRow), FLoadFieldDescr(LoadFieldDescr),
        FHeaders(Grid->GetSaveFixedCells() || Grid->GetSaveFixedRows()), FColOffset(Grid->SaveStartCol()),
        FRowOffset(!FHeaders || LoadFieldDescr ? Grid->GetFixedRows() : 0), FMaxCol(FColOffset), FMaxRow(FRowOffset) {}

  // A record read from the file: held, its field names learned.
  void Add(const IXMLNode& Record) {
    FRecords.Add(Record);
    if (!FLevelToRow) Learn(FRecords.LastRecord());
  }

  // The records held into the grid; an error before any cell changes when a field would fall
  // beyond the columns a grid loads.
  void ReadRecords() {
    if (!FLevelToRow) FFields.CheckColumns(FColOffset);
    FColumns.resize(FRecords.NameCount());
    FSeen.assign(FRecords.NameCount(), 0);
    Integer i = 0;
    for (TXMLRecords::TBlock& block : FRecords.Blocks()) {
      FBlock = &block;
      const TXMLItems items(block.Items);
      for (std::size_t at = 0; at < items.size(); ++i) {
        FCol = 0;
        FLevel = 1;
        for (const std::uint32_t name : FSeenNames) FSeen[name] = 0;
        FSeenNames.clear();
        if (FLevelToRow && i == 0 && items[at].Attributes == 0) FRow = -1;
        at = Walk(items, at);
        if (!FLevelToRow) ++FRow;
      }
      block = {};
    }
    FGrid->SetColCount(FMaxCol + 1);
    FGrid->SetRowCount(FMaxRow + 1);
  }

private:
  // The names of the fields below the node at At (a node of Level) in the order Walk stores them,
  // each with the fields of its name before it in the record: their end.
  std::size_t CollectKeys(TXMLItems Items, std::size_t At, Integer Level) {
    const TXMLRecords::TItem& item = Items[At];
    for (std::uint32_t a = 1; a <= item.Attributes; ++a) AddKey(Items[At + a].Name);
    std::size_t next = At + 1 + item.Attributes;
    if (IsXMLLevel(Items, At)) {
      for (std::uint32_t c = 0; c < item.Children; ++c) next = CollectKeys(Items, next, Level + 1);
      return next;
    }
    if (IsXMLField(item, Level)) AddKey(item.Name);
    return XMLNodeEnd(Items, At);
  }
  void AddKey(std::uint32_t Name) {
    if (Name >= FSeen.size()) FSeen.resize(Name + 1, 0);
    if (FSeen[Name]++ == 0) FSeenNames.push_back(Name);
    FKeys.push_back(Name);
  }

  // The record's field names into the list, unless the list holds each of them already (with as
  // many fields of its name before it), which leaves the list as it is.
  void Learn(TXMLItems Record) {
    FKeys.clear();
    CollectKeys(Record, 0, 1);
    if (FKnown.size() < FSeen.size()) FKnown.resize(FSeen.size(), 0);
    bool known = true;
    for (const std::uint32_t name : FSeenNames) {
      known &= FSeen[name] <= FKnown[name];
      FKnown[name] = std::max(FKnown[name], FSeen[name]);
      FSeen[name] = 0;
    }
    FSeenNames.clear();
    if (known) return;
    std::vector<String> names;
    for (const std::uint32_t name : FKeys) names.push_back(FRecords.Name(name));
    FFields.Learn(names);
  }

  // Without LevelToRow the field named Name goes into its column.
  void PlaceField(std::uint32_t Name) {
    if (FLevelToRow) return;
    if (FSeen[Name] == 0) FSeenNames.push_back(Name);
    const auto occurrence = static_cast<std::size_t>(FSeen[Name]++);
    std::vector<std::optional<Integer>>& columns = FColumns[Name];
    while (columns.size() <= occurrence)
      columns.push_back(FFields.Column(FRecords.Name(Name), static_cast<Integer>(columns.size())));
    if (columns[occurrence]) FCol = *columns[occurrence];
  }

  StringView Text(const TXMLRecords::TItem& Item) const {
    return StringView(FBlock->Texts).substr(Item.TextStart, Item.TextLength);
  }

  // Walks the node at At: its end.
  std::size_t Walk(TXMLItems Items, std::size_t At) {
    const TXMLRecords::TItem& item = Items[At];
    for (std::uint32_t a = 1; a <= item.Attributes; ++a) {
      const TXMLRecords::TItem& attribute = Items[At + a];
      PlaceField(attribute.Name);
      Grow();
      if (FHeaders) NameHeader(attribute.Name);
      Store(Text(attribute));
    }
    const bool rowStarted = FLevelToRow && item.Attributes > 0;
    if (rowStarted) {
      ++FRow;
      FCol = FLevel;
    }
    std::size_t next = At + 1 + item.Attributes;
    if (IsXMLLevel(Items, At)) {
      if (FLevelToRow && !rowStarted) {
        ++FRow;
        FCol = 0;
      }
      ++FLevel;
      for (std::uint32_t c = 0; c < item.Children; ++c) next = Walk(Items, next);
      return next;
    }
    if (IsXMLField(item, FLevel)) PlaceField(item.Name);
    if (item.Kind != TXMLRecords::ikTextElement) {
      // An empty element keeps its place, in cells that exist already.
      if (Col() < FGrid->GetColCount() && Row() < FGrid->GetRowCount()) FGrid->DoLoadCell(Col(), Row(), String());
      ++FCol;
    } else {
      Grow();
      if (FHeaders && FLoadFieldDescr) NameHeader(item.Name);
      const StringView text = Text(item);
      if (FGrid->GetQuoteEmptyCells() && text == u"\"\"")
        Store(StringView());
      else
        Store(text);
    }
    return next;
  }

  Integer Col() const { return FCol + FColOffset; }
  Integer Row() const { return FRow + FRowOffset; }

  void Grow() {
    if (Col() >= FGrid->GetColCount()) FGrid->SetColCount(Col() + 1);
    if (Row() >= FGrid->GetRowCount()) FGrid->SetRowCount(Row() + 1);
  }
  void NameHeader(std::uint32_t Name) {
    if (FGrid->GetGridCell(Col(), 0).empty()) FGrid->DoLoadCell(Col(), 0, FRecords.Name(Name));
  }
  // A text the document has decoded: files of older writers stand "&" as "$amp;".
  void Store(StringView Text) {
    if (FindChar(Text, u'$', 0) == StringView::npos)
      FText.assign(Text);
    else
      FText = XMLText(Text);
    FGrid->DoLoadCell(Col(), Row(), FText);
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
  TXMLRecords FRecords;
  TXMLRecords::TBlock* FBlock = nullptr;   // the block being walked
  TXMLFieldList FFields;
  std::vector<Integer> FSeen;                // the fields of each name in the record so far
  std::vector<std::uint32_t> FSeenNames;     // the names FSeen counts
  std::vector<Integer> FKnown;               // the fields of each name the list holds
  std::vector<std::uint32_t> FKeys;          // the record's field names being learned
  std::vector<std::vector<std::optional<Integer>>> FColumns;   // each name's columns, by occurrence
  String FText;
};

}  // namespace

void TNeoStringGrid::LoadFromXML(const String& FileName, bool LevelToRow, bool LoadFieldDescr) {
  if (!FileExists(FileName)) throw Exception(u"XML file not found");
  // The records are read straight from the file, as the platform's XML document object reads it;
  // without the object, the platform has no XML reader.
  try {
    CreateOleObject(u"Microsoft.XMLDOM");
  } catch (EOleError&) {
    throw Exception(u"XMLDOM server component not found");
  }
  TXMLGridReader reader(this, LevelToRow, LoadFieldDescr);
  TXMLParseError error;
  if (!ReadXMLFileChildren(FileName, [&reader](const IXMLNode& Record) { reader.Add(Record); }, error))
    throw Exception(u"XMLDOM Parsing error " + IntToStr(error.Code) + u" on line " + IntToStr(error.Line));
  {
    BeginUpdate();
    const auto endUpdate = ScopeExit([&] { EndUpdate(); });
    reader.ReadRecords();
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
