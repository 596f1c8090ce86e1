// TNeoStringGrid: the save range as an XML list of records, XML records read back through the
// platform's XML document object, and the save range as JSON.
#include <algorithm>

#include "lib/grid/io/NeoGridTextFilesInternal.h"
#include "lib/gridutil/NeoGridUtilText.h"
#include "platform/rtl/ComObj.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysInfo.h"
#include "platform/rtl/TextFile.h"

namespace {

// The five characters XML gives a meaning, then every character from 256 on, as entities.
String XMLValue(StringView Text) {
  String escaped;
  for (Char c : Text) {
    switch (c) {
      case u'&': escaped += u"&amp;"; break;
      case u'>': escaped += u"&gt;"; break;
      case u'<': escaped += u"&lt;"; break;
      case u'"': escaped += u"&quot;"; break;
      default: escaped += c;
    }
  }
  return WideCharsToEntities(escaped);
}

// A text the document has decoded: files of older writers stand "&" as "$amp;".
String XMLText(StringView Text) { return StringReplace(Text, u"$amp;", u"&", {rfReplaceAll}); }

String FieldName(TStrings* FieldDescr, Integer Index) {
  if (FieldDescr && Index >= 0 && Index < FieldDescr->GetCount()) return (*FieldDescr)[Index];
  return u"FIELD" + IntToStr(Index);
}

Integer OleCount(const Variant& List) { return static_cast<Integer>(OleCall(List, u"length").AsInt64()); }

Variant OleItem(const Variant& List, Integer Index) { return OleCall(List, u"item", {Variant(Index)}); }

// A JSON string: backslash, double quote, CR, LF and the other control characters escaped, and
// every character above U+007F as "\u" escapes of its UTF-16 units, so the text is pure ASCII.
String JSONString(StringView Text) {
  String escaped(1, u'"');
  for (Char c : Text) {
    switch (c) {
      case u'\\': escaped += u"\\\\"; break;
      case u'"': escaped += u"\\\""; break;
      case u'\n': escaped += u"\\n"; break;
      case u'\r': escaped += u"\\r"; break;
      default:
        if (c < 0x20 || c > 0x7F)
          escaped += u"\\u" + IntToHex(static_cast<Integer>(c), 4);
        else
          escaped += c;
    }
  }
  return escaped + u'"';
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// XML export

void TNeoStringGrid::SaveToXML(const String& FileName, const String& ListDescr, const String& RecordDescr,
                               TStrings* FieldDescr, bool ExportEmptyCells) {
  TTextFile file;
  AssignFile(file, FileName);
  try {
    Rewrite(file);
  } catch (EInOutError&) {
    throw ENeoGridError(u"Cannot Create file " + FileName);
  }
  WriteLn(file, u"<?xml version=\"1.0\" encoding=\"" + FXMLEncoding + u"\" ?>");
  WriteLn(file, u"<" + ListDescr + u">");
  ExportNotification(esExportStart, SaveStartRow());
  const Integer hidden = FSaveHiddenCells ? NumHiddenColumns() : 0;
  TFileProgress progress(this);
  for (Integer r = SaveStartRow(); r <= SaveEndRow(); ++r) {
    ExportNotification(esExportNextRow, r);
    WriteLn(file, u"<" + RecordDescr + u">");
    for (Integer c = SaveStartCol(); c <= SaveEndCol() + hidden; ++c) {
      const Integer real = FSaveHiddenCells ? c : DisplToRealCol(c);
      if (IsMergedNonBaseCell(real, r)) continue;
      const String text = SaveCell(real, r);
      if (text.empty() && !ExportEmptyCells) continue;
      const String name = FieldName(FieldDescr, real - SaveStartCol());
      const String value = XMLValue(text.empty() && FQuoteEmptyCells ? String(u"\"\"") : text);
      WriteLn(file, u"<" + name + u">" + value + u"</" + name + u">");
    }
    WriteLn(file, u"</" + RecordDescr + u">");
    if (OnFileProgress) progress.Step(r, SaveEndRow() - SaveStartRow());
  }
  WriteLn(file, u"</" + ListDescr + u">");
  ExportNotification(esExportDone, -1);
  CloseFile(file);
}

// ---------------------------------------------------------------------------------------------
// XML import

namespace {

// Walks the records of a document into a grid: counters of the cell being filled, the highest
// cell filled, and the switches of the load.
class TXMLGridReader {
public:
  TXMLGridReader(TNeoStringGrid* Grid, bool LevelToRow, bool LoadFieldDescr)
      : FGrid(Grid), FLevelToRow(LevelToRow), FLoadFieldDescr(LoadFieldDescr),
        FHeaders(Grid->GetSaveFixedCells() || Grid->GetSaveFixedRows()), FColOffset(Grid->SaveStartCol()),
        FRowOffset(!FHeaders || LoadFieldDescr ? Grid->GetFixedRows() : 0), FMaxCol(FColOffset), FMaxRow(FRowOffset) {}

  void ReadRecords(const Variant& Root) {
    const Variant records = OleCall(Root, u"childNodes");
    for (Integer i = 0, n = OleCount(records); i < n; ++i) {
      const Variant record = OleItem(records, i);
      FCol = 0;
      FLevel = 1;
      if (FLevelToRow && i == 0 && OleCount(OleCall(record, u"attributes")) == 0) FRow = -1;
      Walk(record);
      if (!FLevelToRow) ++FRow;
    }
    FGrid->SetColCount(FMaxCol + 1);
    FGrid->SetRowCount(FMaxRow + 1);
  }

private:
  void Walk(const Variant& Node) {
    const Variant attributes = OleCall(Node, u"attributes");
    const Integer attributeCount = OleCount(attributes);
    for (Integer i = 0; i < attributeCount; ++i) {
      const Variant attribute = OleItem(attributes, i);
      Grow();
      if (FHeaders) NameHeader(OleCall(attribute, u"nodeName").AsString());
      Store(XMLText(OleCall(attribute, u"text").AsString()));
    }
    const bool rowStarted = FLevelToRow && attributeCount > 0;
    if (rowStarted) {
      ++FRow;
      FCol = FLevel;
    }
    const Variant children = OleCall(Node, u"childNodes");
    const Integer childCount = OleCount(children);
    if (childCount > 1) {
      if (FLevelToRow && !rowStarted) {
        ++FRow;
        FCol = 0;
      }
      ++FLevel;
      for (Integer i = 0; i < childCount; ++i) Walk(OleItem(children, i));
    } else if (childCount == 0) {
      // An empty element keeps its place, in cells that exist already.
      if (Col() < FGrid->GetColCount() && Row() < FGrid->GetRowCount()) FGrid->DoLoadCell(Col(), Row(), String());
      ++FCol;
    } else {
      Grow();
      if (FHeaders && FLoadFieldDescr) NameHeader(OleCall(Node, u"nodeName").AsString());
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
  TStringList lines;
  String prefix = u"{\"grid\":[";
  for (Integer r = SaveStartRow(); r <= SaveEndRow(); ++r) {
    if (IsSuppressedRow(r)) continue;
    String cells;
    for (Integer c = first; c <= last; ++c) {
      if (c > first) cells += u',';
      const String value = JSONString(SaveCell(DisplToRealCol(c), r));
      cells += named ? u"{" + JSONString((*FieldDescr)[c - first]) + u":" + value + u"}" : value;
    }
    const String row = RecordDescr.empty() ? u"[" + cells + u"]" : u"{" + JSONString(RecordDescr) + u":[" + cells + u"]}";
    lines.Add(prefix + row);
    prefix = u",";
  }
  if (lines.GetCount() == 0) lines.Add(prefix);
  lines.Add(u"]}");
  SaveLinesToFile(lines, FileName, TEncoding::ANSI());
}
