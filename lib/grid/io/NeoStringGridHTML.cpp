// TNeoStringGrid: a cell rectangle as one HTML table with a generated style sheet (one class per
// distinct look of a cell), merged blocks as spans, links for web and mail addresses, and the
// pictures of image cells as JPEG files beside the document.
//
// The XHTML variant (HTMLSettings.XHTML) is a well-formed XML document: lower-case tags, every
// attribute value quoted, empty elements closed ("<br />", "<img ... />"), and numeric character
// references where HTML has named entities ("&#160;" for "&nbsp;"), which an XML reader does not
// know. The HTML variant keeps the classic forms. Links quote and escape their address in both.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lib/grid/cells/NeoCellColorSettings.h"
#include "lib/grid/cells/NeoCellGraphic.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridRoutinesInternal.h"
#include "lib/grid/data/NeoFilterDropDown.h"
#include "lib/grid/io/NeoGridTextFilesInternal.h"
#include "lib/grid/io/NeoPrintSettings.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/gridutil/NeoGridUtilNumbers.h"
#include "lib/gridutil/NeoGridUtilText.h"
#include "lib/render/NeoHTMLMarkup.h"
#include "lib/render/NeoHTMLText.h"
#include "platform/rtl/FileSearch.h"
#include "platform/rtl/Shell.h"
#include "platform/rtl/SysInfo.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Jpeg.h"

namespace {

const String CRLF = u"\r\n";
// The markup every row and cell repeats, its lengths known as the program is built rather than
// counted at each use.
constexpr StringView RowStart = u"<tr>\r\n", RowEnd = u"</tr>\r\n";
constexpr StringView CellEnd = u"</td>\r\n", UpperCellEnd = u"</TD>\r\n";
constexpr StringView HTMLBreak = u"<br>", XHTMLBreak = u"<br />";
constexpr StringView HTMLNbsp = u"&nbsp;", XHTMLNbsp = u"&#160;";

String Quoted(const String& Value) { return u"\"" + Value + u"\""; }

// The file URI of a path (made absolute): "file://" and the path's UTF-8 bytes, each one outside
// the letters, digits, "/" and "-._~" as "%XX".
String FileURI(const String& Path) {
  const std::string absolute = std::filesystem::absolute(std::filesystem::path(UTF8Encode(Path))).lexically_normal().string();
  String uri = u"file://";
  for (unsigned char b : absolute) {
    if (std::isalnum(b) || std::strchr("/-._~", b))
      uri += static_cast<Char>(b);
    else
      uri += u"%" + IntToHex(b, 2);
  }
  return uri;
}

// Bitmap becomes a white picture of Width x Height (a JPEG has no transparency).
void PaintWhite(TBitmap& Bitmap, Integer Width, Integer Height) {
  Bitmap.SetSize(Width, Height);
  Bitmap.GetCanvas()->GetBrush()->SetColor(0xFFFFFF);
  Bitmap.GetCanvas()->FillRect(TRect{0, 0, Width, Height});
}

// Text at To, its end returned.
Char* Copied(Char* To, StringView Text) {
  std::memcpy(To, Text.data(), Text.size() * sizeof(Char));
  return To + Text.size();
}

// The text of a row as it is made: room is asked for ahead, the characters are written into it in
// place and the end where they stop is kept. The room stays from row to row.
class TRowText {
public:
  // The place of the next character, with room for Units characters from it.
  Char* Room(std::size_t Units) {
    if (FUsed + Units > FRoom.size()) FRoom.resize(std::max(FUsed + Units, 2 * FRoom.size()));
    return FRoom.data() + FUsed;
  }
  // The text ends at End, within the room asked for last.
  void EndAt(const Char* End) { FUsed = static_cast<std::size_t>(End - FRoom.data()); }
  void Add(StringView Text) { EndAt(Copied(Room(Text.size()), Text)); }
  // The text made so far appended to Out, and the row started afresh.
  void MoveTo(String& Out) {
    Out.append(FRoom.data(), FUsed);
    FUsed = 0;
  }

private:
  std::vector<Char> FRoom;
  std::size_t FUsed = 0;
};

// The looks of the written cells, row after row, as the first pass of an export finds them for
// the second: a row's looks are kept once for all the rows that repeat them (rows mostly do).
class TRowLooks {
public:
  void Add(std::uint32_t Look) { FRow.push_back(Look); }
  void EndRow() {
    if (FRowPattern.empty() || FPatterns[FRowPattern.back()] != FRow) {
      const auto known = FIndex.try_emplace(FRow, static_cast<std::uint32_t>(FPatterns.size()));
      if (known.second) FPatterns.push_back(FRow);
      FRowPattern.push_back(known.first->second);
    } else {
      FRowPattern.push_back(FRowPattern.back());
    }
    FRow.clear();
  }
  // The looks of the last row ended, as Repeat takes them.
  std::uint32_t LastPattern() const { return FRowPattern.back(); }
  // A row of the looks of a row ended before (LastPattern then).
  void Repeat(std::uint32_t Pattern) { FRowPattern.push_back(Pattern); }
  // The looks of the Index-th row added, in the order they were added.
  const std::vector<std::uint32_t>& Row(std::size_t Index) const { return FPatterns[FRowPattern[Index]]; }

private:
  std::vector<std::uint32_t> FRow;
  std::vector<std::vector<std::uint32_t>> FPatterns;
  std::map<std::vector<std::uint32_t>, std::uint32_t> FIndex;
  std::vector<std::uint32_t> FRowPattern;
};

// Writes one export: the classes met so far, the images saved so far and the folder they go to.
// The document goes to Out in pieces of many lines, in order: the style sheet, which stands before
// the table, comes from a first pass over the looks of the cells, which the second pass writes
// from, so that no part of the table is held and no look is worked out twice.
//
// With Lines, the file that Out writes the pieces to as lines (each line break of them, CR LF, a
// lone CR or a lone LF, ending a line), the table's rows go straight into the file's lines instead,
// each of their line breaks written as the CR LF that ends a line: the same file, without cutting
// the rows into lines again. Out then leaves no line of the file open before a row (the pieces
// before the rows end with CR LF).
class THTMLWriter {
public:
  using TOut = std::function<void(StringView)>;
  THTMLWriter(TNeoStringGrid& Grid, const String& Dir, TOut Out, TLineFileWriter* Lines = nullptr)
      : FGrid(Grid), FSettings(*Grid.GetHTMLSettings()), FXHTML(FSettings.GetXHTML()), FDir(Dir), FOut(std::move(Out)),
        FLines(Lines), FDocument(Lines ? Lines->Line() : FOwnDocument), FTexts(Grid), FRowCursor(Grid.RowCursor()),
        FOwnGraphics(KeepsOwnRoutines(Grid, {gridroutine::GetCellGraphic})) {}

  void Write(const TGridRect& R);

private:
  // What a class is made of: the parts of a cell's look its declarations name.
  struct TLook {
    TColor Background, Color;
    Integer Size;
    TFontStyles Style;
    String FontName;
    TAlignment HAlign;
    TVAlignment VAlign;
    bool operator==(const TLook&) const = default;
  };
  // A look met so far, with whether its cells wrap their words, and its class.
  struct TKnownLook {
    TLook Look;
    bool WordWrap;
    Integer Class;
  };
  bool HasHeaderRow(const TGridRect& R) const;
  String Prolog() const;
  String TableTag() const;
  void WriteStyleSheet() const;
  // The cell's saved text as it is written: escaped, blanks and line breaks converted, links made.
  String CellText(const String& Cell) const;
  // CellText's text appended to Out.
  void AppendCellText(String& Out, StringView Cell) const;
  // A data cell's text as AppendCellText writes it, a non-breaking space for a blank one.
  void AppendDataText(String& Out, StringView Cell) const;
  // Whether AppendCellText writes a cell's text as plain text unless it turns out markup: no
  // converted characters, blanks or links.
  bool PlainCellTexts() const {
    return !FSettings.GetConvertSpecialChars() && !FSettings.GetNonBreakingText() && !FGrid.GetURLShow();
  }
  // A data cell of a row's text: StartTag, its text as AppendDataText writes it where
  // PlainCellTexts holds, and its end tag.
  void AddPlainCell(StringView StartTag, StringView Cell);
  String Link(const String& Address, const String& Visible) const;
  // The markup characters and the characters outside ASCII as references.
  String Escaped(const String& Text) const;
  String PlainEscaped(const String& Text) const;
  StringView Nbsp() const { return FXHTML ? XHTMLNbsp : HTMLNbsp; }
  // The look of a cell of display column ACol, with Background for its own when set: its index
  // in FLooks.
  std::uint32_t CellLook(Integer ACol, Integer ARow, TColor Background);
  // The look of a data cell: its column's for its row's band where ColumnLooksHold and the cell
  // is a plain one (PlainCell), worked out at the first such cell; else CellLook's.
  // NoObjects: RowWithoutObjects said so of the cell's row; Row: RowPlainness of it.
  struct TRowPlainness;
  std::uint32_t DataCellLook(Integer ACol, Integer RealCol, Integer ARow, bool NoObjects, const TRowPlainness& Row);
  bool ColumnLooksHold();
  // PlainCell's tests of a row, made once for its cells where the column looks hold (no program's
  // code runs between them): whether the row may hold plain cells, and whether its cells may be
  // dimmed as a selected row's.
  struct TRowPlainness {
    bool Plain = false;
    bool Dimmed = false;
  };
  TRowPlainness RowPlainness(Integer ARow);
  bool PlainCell(Integer ACol, Integer RealCol, Integer ARow, bool NoObjects, const TRowPlainness& Row);
  // Where the column looks hold (no event or routine of a program's class works out a look):
  // whether row ARow holds no cell object, so that none of its cells is merged or has properties
  // of its own, and neither needs asking cell by cell.
  bool RowWithoutObjects(Integer ARow);
  // The band of a data row: 0 without bands, 1 in the primary colour, 2 in the secondary.
  std::size_t BandOf(Integer ARow);
  std::uint32_t LookIndex(const TLook& Look, bool WordWrap);
  Integer ClassOf(const TLook& Look);
  static String Declarations(const TLook& Look, bool SaveColor);
  // The <td> element appended to the document; Content is written as it stands, Width is
  // WidthAttribute's.
  void AppendCellElement(Integer RealCol, Integer ARow, const TKnownLook& Look, StringView Width, StringView Content,
                         bool UpperClose);
  // Content appended to the document, its line breaks made CR LF when the rows go to a file's lines.
  void Put(StringView Content);
  // The element's start tag and end, for content written between them.
  void OpenCellElement(Integer RealCol, Integer ARow, const TKnownLook& Look, StringView Width);
  // The start tag's attributes after the class and spans, and its end.
  static void AppendStartTagEnd(String& Out, const TKnownLook& Look, StringView Width);
  void CloseCellElement(bool UpperClose);
  // OpenCellElement's start tag of a cell that spans no others (of a row without cell objects), of
  // look LookIndex in the Index-th display column written (Width its width attribute there), made
  // at its first cell.
  StringView PlainStartTag(std::uint32_t LookIndex, Integer Index, StringView Width) {
    const std::size_t at = LookIndex * FRealCols.size() + static_cast<std::size_t>(Index);
    if (at < FPlainStartTags.size() && !FPlainStartTags[at].empty()) return FPlainStartTags[at];
    return NewPlainStartTag(at, LookIndex, Width);
  }
  StringView NewPlainStartTag(std::size_t At, std::uint32_t LookIndex, StringView Width);
  // The width attribute of a cell Width pixels wide, none for a width below 0.
  String WidthAttribute(Integer Width) const;
  // The content of a data cell by its graphic kind; UpperClose asks for the classic "</TD>".
  String DataContent(const TCellGraphic* Graphic, Integer RealCol, Integer ARow, const String& Cell, const String& Text,
                     bool& UpperClose);
  String ImageRef(TGraphic* Graphic);
  String ImageListRef(TCustomImageList* List, Integer Index);
  String ImageTag(const String& Path) const;
  void EnsureImageFolder();
  // The first pass: the look of every cell written, the classes in the order the cells meet them.
  void FindLooks(const TGridRect& R, bool Header, Integer FirstRow);
  void WriteHeaderRow(const TGridRect& R, std::size_t LookRow);
  void WriteDataRow(const TGridRect& R, Integer ARow, bool Header, std::size_t LookRow);
  Integer WidthAt(Integer Index) const;
  // The document made so far goes to Out once it holds many lines, and at the end.
  void Flush(bool Always);

  TNeoStringGrid& FGrid;
  THTMLSettings& FSettings;
  const bool FXHTML;
  const String FDir;
  TOut FOut;
  TLineFileWriter* FLines;
  String FOwnDocument;
  // The part of the document not yet handed to Out: FOwnDocument, or with FLines the file's lines
  // not yet written.
  String& FDocument;
  TSavedTexts FTexts;
  // The data row being written, before it goes to the document.
  TRowText FRowText;
  grids::TCellStore::TRowCursor FRowCursor;
  const bool FOwnGraphics;   // the grid's class keeps its own GetCellGraphic
  std::vector<String> FClasses;
  // Each look met so far with its class: many looks, one declaration string, one class.
  std::vector<TKnownLook> FLooks;
  std::size_t FLastLook = 0;
  TRowLooks FRowLooks;
  // The look of the plain cells of each display column written, by band (NoLook before the first).
  static constexpr std::uint32_t NoLook = UINT32_MAX;
  bool FColumnLooks = false;
  Integer FLeft = 0;
  std::vector<std::array<std::uint32_t, 3>> FColumnLook;
  std::vector<String> FClassTags;   // "<td class=\"c<i>\"" of each class
  std::vector<String> FPlainStartTags;   // PlainStartTag's, by look and display column; "" before the first
  std::vector<Integer> FRealCols;   // the real column of each display column written
  std::vector<String> FDataWidths;  // the width attribute of the data cells of each display column written
  TBrush FBrush;
  TFont FFont;
  Integer FImageCount = 0;
  bool FFolderReady = false;
};

String THTMLWriter::Prolog() const {
  if (!FXHTML) return String();
  return u"<?xml version=\"1.0\" encoding=\"utf-8\"?>" + CRLF +
         u"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\"" + CRLF +
         u"\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">" + CRLF +
         u"<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\">" + CRLF;
}

String THTMLWriter::TableTag() const {
  String tag = u"<table border=" + Quoted(IntToStr(FSettings.GetBorderSize())) +
               u" cellspacing=" + Quoted(IntToStr(FSettings.GetCellSpacing())) +
               u" cellpadding=" + Quoted(IntToStr(FSettings.GetCellPadding())) + u" ";
  if (!FSettings.GetSummary().empty()) tag += u"summary=" + Quoted(FSettings.GetSummary()) + u" ";
  if (!FSettings.GetTableStyle().empty()) tag += u" " + FSettings.GetTableStyle() + u" ";
  return tag + u"width=" + Quoted(IntToStr(FSettings.GetWidth()) + u"%") + u">";
}

void THTMLWriter::WriteStyleSheet() const {
  FOut(u"<style>" + CRLF);
  for (std::size_t i = 0; i < FClasses.size(); ++i)
    FOut(u".c" + IntToStr(static_cast<Integer>(i)) + u" {" + FClasses[i] + u"}" + CRLF);
  FOut(u"</style>" + CRLF);
}

String THTMLWriter::Link(const String& Address, const String& Visible) const {
  return u"<a href=" + Quoted(EncodeHtmlEntities(Address, false)) + u">" + Visible + u"</a>";
}

String THTMLWriter::Escaped(const String& Text) const {
  if (!FXHTML) return EncodeHtmlEntities(Text, true);
  String latin;
  for (Char c : EncodeHtmlEntities(Text, false))
    latin += c >= 0x80 && c < 0x100 ? u"&#" + IntToStr(c) + u";" : String(1, c);
  return WideCharsToEntities(latin);
}

// A plain cell text as HTML shows it: the markup characters escaped, and in XHTML every character
// XML cannot hold (a control character other than TAB, CR and LF) as U+FFFD.
String THTMLWriter::PlainEscaped(const String& Text) const {
  String out;
  out.reserve(Text.size());
  for (Char c : Text) {
    switch (c) {
      case u'&': out += u"&amp;"; break;
      case u'<': out += u"&lt;"; break;
      case u'>': out += u"&gt;"; break;
      default: out += FXHTML && c < 0x20 && c != u'\t' && c != u'\r' && c != u'\n' ? Char(0xFFFD) : c;
    }
  }
  return out;
}

// A cell text the grid shows as markup keeps its tags; any other text is escaped, so that it shows
// as it stands and an XHTML document stays well-formed.
String THTMLWriter::CellText(const String& Cell) const {
  String text = Cell;
  if (FSettings.GetConvertSpecialChars())
    text = Escaped(text);
  else if (DetectCellTextKind(text, true) != ctkHtml)
    text = PlainEscaped(text);
  if (FSettings.GetNonBreakingText())
    text = FXHTML ? StringReplace(text, u" ", String(Nbsp()), {rfReplaceAll}) : SpacesToNbsp(text);
  text = FXHTML ? StringReplace(text, u"\r", u"<br />", {rfReplaceAll}) : LineBreaksToHtml(text);
  if (!FGrid.GetURLShow()) return text;
  const String before = text;
  const bool noEndTag = Pos(u"</", before) == 0;
  if (noEndTag && Pos(u"://", before) > 0) {
    const String visible = FGrid.GetURLFull() ? before : Copy(before, Pos(u"://", before) + 3, 255);
    text = Link(Cell, visible);
  }
  if (noEndTag && Pos(u"mailto:", before) > 0)
    text = Link(Cell, Copy(before, Pos(u"mailto:", before) + 7));
  return text;
}

// A text the grid does not show as markup, as CellText writes it without converted characters,
// blanks or links: the markup characters escaped, each CR a line break tag, and in XHTML every
// character XML cannot hold as U+FFFD; one pass straight into Out.
void THTMLWriter::AppendDataText(String& Out, StringView Cell) const {
  if (std::all_of(Cell.begin(), Cell.end(), [](Char C) { return C <= u' '; }))
    Out += Nbsp();
  else
    AppendCellText(Out, Cell);
}

void THTMLWriter::AppendCellText(String& Out, StringView Cell) const {
  const auto general = [&] {
    const String text = CellText(String(Cell));
    Out += FLines ? LineBreaksAs(text, CRLF) : text;
  };
  if (FSettings.GetConvertSpecialChars() || FSettings.GetNonBreakingText() || FGrid.GetURLShow()) {
    general();
    return;
  }
  // Escaped as a plain text as it goes; a text that turns out markup (which needs a '<') is taken
  // back and written by CellText.
  const std::size_t start = Out.size();
  bool markupChar = false;
  const StringView lineBreak = FXHTML ? XHTMLBreak : HTMLBreak;
  // A CR became a tag: what precedes an LF is never a CR.
  const StringView lineFeed = FLines ? StringView(u"\r\n", 2) : StringView(u"\n", 1);
  const auto plain = [](Char C) { return C >= 0x20 && C != u'&' && C != u'<' && C != u'>'; };
  AppendEscapedText(Out, Cell, plain, [&](String& To, StringView Text, std::size_t I) {
    const Char c = Text[I];
    switch (c) {
      case u'&': To += u"&amp;"; break;
      case u'<':
        markupChar = true;
        To += u"&lt;";
        break;
      case u'>': To += u"&gt;"; break;
      case u'\r': To += lineBreak; break;
      case u'\n': To += lineFeed; break;
      default: To += FXHTML && c < 0x20 && c != u'\t' ? Char(0xFFFD) : c;
    }
  });
  if (markupChar && DetectCellTextKind(Cell, true) == ctkHtml) {
    Out.resize(start);
    general();
  }
}

// A blank text is the non-breaking space; any other is written in one pass, each character for
// itself into room for the longest it may take (a line break tag), and taken back for CellText's
// when it turns out markup.
void THTMLWriter::AddPlainCell(StringView StartTag, StringView Cell) {
  constexpr std::size_t longest = XHTMLBreak.size();
  static_assert(longest >= XHTMLNbsp.size() && longest >= HTMLNbsp.size() && longest >= StringView(u"&amp;").size());
  const StringView lineBreak = FXHTML ? XHTMLBreak : HTMLBreak;
  const std::size_t room = StartTag.size() + longest * std::max<std::size_t>(Cell.size(), 1) + CellEnd.size();
  Char* p = Copied(FRowText.Room(room), StartTag);
  if (std::all_of(Cell.begin(), Cell.end(), [](Char C) { return C <= u' '; })) {
    FRowText.EndAt(Copied(Copied(p, Nbsp()), CellEnd));
    return;
  }
  Char* const text = p;
  // A text of a block of units or more goes in whole blocks while they need no escape, its last
  // units in the block that ends with it (overlapping the one before).
  using namespace charlanes;
  const auto plainBlock = [](const Char* At) {
    const TLanes block = Load(At);
    return Mask((block < Splat(0x20)) | (block == Splat(u'&')) | (block == Splat(u'<')) | (block == Splat(u'>'))) == 0;
  };
  std::size_t i = 0;
  if (Cell.size() >= Lanes) {
    for (; i + Lanes <= Cell.size() && plainBlock(Cell.data() + i); i += Lanes)
      p = Copied(p, Cell.substr(i, Lanes));
    if (i + Lanes > Cell.size() && plainBlock(Cell.data() + Cell.size() - Lanes)) {
      p = Copied(text + Cell.size() - Lanes, Cell.substr(Cell.size() - Lanes));
      i = Cell.size();
    }
  }
  bool markupChar = false;
  for (; i < Cell.size(); ++i) {
    const Char c = Cell[i];
    if (c >= 0x20 && c != u'&' && c != u'<' && c != u'>') {
      *p++ = c;
      continue;
    }
    switch (c) {
      case u'&': p = Copied(p, u"&amp;"); break;
      case u'<':
        markupChar = true;
        p = Copied(p, u"&lt;");
        break;
      case u'>': p = Copied(p, u"&gt;"); break;
      case u'\r': p = Copied(p, lineBreak); break;
      case u'\n':
        // A CR became a tag: what precedes an LF is never a CR.
        if (FLines) *p++ = u'\r';
        *p++ = u'\n';
        break;
      default: *p++ = FXHTML && c != u'\t' ? Char(0xFFFD) : c;
    }
  }
  if (markupChar && DetectCellTextKind(Cell, true) == ctkHtml) {
    FRowText.EndAt(text);
    const String markup = CellText(String(Cell));
    FRowText.Add(FLines ? LineBreaksAs(markup, CRLF) : markup);
    p = FRowText.Room(CellEnd.size());
  }
  FRowText.EndAt(Copied(p, CellEnd));
}

String THTMLWriter::Declarations(const TLook& Look, bool SaveColor) {
  std::vector<String> parts;
  if (SaveColor && Look.Background != clNone)
    parts.push_back(u"background-color: #" + ColorToHexTriplet(ColorToRGB(Look.Background)));
  if (SaveColor && Look.Color != clNone) parts.push_back(u"color: #" + ColorToHexTriplet(ColorToRGB(Look.Color)));
  parts.push_back(u"font-size:" + IntToStr(Look.Size) + u"pt");
  if (Look.Style.Contains(fsItalic)) parts.push_back(u"font-style: italic");
  if (Look.Style.Contains(fsBold)) parts.push_back(u"font-weight: bold");
  parts.push_back(u"font-family: " + Look.FontName);
  if (Look.HAlign == taRightJustify) parts.push_back(u"text-align: right");
  if (Look.HAlign == taCenter) parts.push_back(u"text-align: center");
  static const Char* const vertical[] = {u"vertical-align: top", u"vertical-align: middle", u"vertical-align: bottom"};
  parts.push_back(vertical[Look.VAlign]);
  String declarations;
  for (const String& part : parts) declarations += (declarations.empty() ? u"" : u";") + part;
  return declarations;
}

// The class of a look: the class of its declarations, a new class when no earlier look made the
// same ones.
Integer THTMLWriter::ClassOf(const TLook& Look) {
  const String declarations = Declarations(Look, FSettings.GetSaveColor());
  const auto known = std::find(FClasses.begin(), FClasses.end(), declarations);
  const Integer index = static_cast<Integer>(known - FClasses.begin());
  if (known == FClasses.end()) FClasses.push_back(declarations);
  return index;
}

// The index of a look in FLooks: a look met before has its index at once (the last one first, as
// neighbouring cells mostly share theirs); a new one is added with its class.
std::uint32_t THTMLWriter::LookIndex(const TLook& Look, bool WordWrap) {
  const auto same = [&](const TKnownLook& K) { return K.WordWrap == WordWrap && K.Look == Look; };
  if (FLastLook < FLooks.size() && same(FLooks[FLastLook])) return static_cast<std::uint32_t>(FLastLook);
  const auto known = std::find_if(FLooks.begin(), FLooks.end(), same);
  if (known != FLooks.end()) {
    FLastLook = static_cast<std::size_t>(known - FLooks.begin());
    return static_cast<std::uint32_t>(FLastLook);
  }
  const Integer cls = ClassOf(Look);
  FLastLook = FLooks.size();
  FLooks.push_back(TKnownLook{Look, WordWrap, cls});
  return static_cast<std::uint32_t>(FLastLook);
}

std::uint32_t THTMLWriter::CellLook(Integer ACol, Integer ARow, TColor Background) {
  TGridDrawState state;
  // The grid sets the whole brush and font first: one of each serves every cell.
  TBrush& brush = FBrush;
  TFont& font = FFont;
  TColor colorTo = clNone, mirror = clNone, mirrorTo = clNone;
  TAlignment hAlign = taLeftJustify;
  TVAlignment vAlign = vtaTop;
  TCellGradientDirection direction = GradientHorizontal;
  bool wordWrap = FGrid.TBaseGrid::GetWordWrap();
  FGrid.GetVisualProperties(ACol, ARow, state, false, false, true, &brush, colorTo, mirror, mirrorTo, &font, hAlign,
                            vAlign, wordWrap, direction);
  if (Background != clNone) brush.SetColor(Background);
  if (state.Contains(gdFixed)) brush.SetColor(FGrid.GetFixedColor());
  return LookIndex(TLook{brush.GetColor(), font.GetColor(), font.GetSize(), font.GetStyle(), font.GetName(), hAlign, vAlign},
                   wordWrap);
}

// Whether the look of a data cell depends on nothing but its display column and its row's band,
// save for the cells PlainCell sends to CellLook: no handler of the visual properties fires, the
// grid's class keeps the routines they call, and no number colours, automatic number alignment,
// disabled rows or cells selected apart tint a cell by its text or place. No program's code runs
// between the cells of the first pass then, so nothing changes a look on the way.
bool THTMLWriter::ColumnLooksHold() {
  const TNeoStringGrid::TState& s = FGrid.St();
  if (FGrid.OnGetCellColor || FGrid.OnGetCellGradient || FGrid.OnGetWordWrap || FGrid.OnGetAlignment ||
      FGrid.OnIsFixedCell || FGrid.OnHasFilterEdit)
    return false;
  if (FGrid.GetAutoColor()->IsActive() || s.FAutoNumAlign || (s.FUseDisabledFont && (s.FUseEnabledRows || !FGrid.GetEnabled())) ||
      s.FMouseActions->GetDisjunctCellSelect())
    return false;
  namespace gr = gridroutine;
  return KeepsOwnRoutines(FGrid, {gr::GetVisualProperties, gr::GetCellBaseFont, gr::GetCellType, gr::DoGetCellColor,
                                  gr::DoGetAlignment, gr::DoGetWordWrap, gr::DoHasFilterEdit, gr::IsFixed,
                                  gr::DoIsFixedCell, gr::TotalColCount, gr::IsSelectionShown});
}

// A cell whose look is its column's for its row's band: a row between the fixed rows and the
// footers, not one fixed always, not the filter edit row, not the current row (whose headers an
// active cell marks), the cell without properties of its own and not dimmed as a selected row's.
bool THTMLWriter::PlainCell(Integer ACol, Integer RealCol, Integer ARow, bool NoObjects, const TRowPlainness& Row) {
  if (!Row.Plain) return false;
  if (!NoObjects && FGrid.HasCellProperties(RealCol, ARow)) return false;
  return !Row.Dimmed || !FGrid.IsSelected(ACol, ARow);
}

// With rows selected apart (and cells not, as the column looks ask), a cell is selected only where
// its display row is.
THTMLWriter::TRowPlainness THTMLWriter::RowPlainness(Integer ARow) {
  TNeoStringGrid::TState& s = FGrid.St();
  TRowPlainness row;
  row.Plain = !(ARow < FGrid.GetFixedRows() || ARow >= FGrid.GetRowCount() - s.FFixedFooters ||
                ARow == FGrid.GetRow() || (s.FFixedRowAlways && ARow <= s.FFixedRowsMin) ||
                ARow == FGrid.GetFilterEdit()->GetRow());
  row.Dimmed = row.Plain && s.FMouseActions->GetDisjunctRowSelect() && FGrid.IsSelectionShown() &&
               s.IsDisplRowSelected(ARow);
  return row;
}

std::size_t THTMLWriter::BandOf(Integer ARow) {
  TBands* bands = FGrid.St().FBands.get();
  if (!bands->GetActive() || bands->GetTotalLength() <= 0) return 0;
  return (ARow - FGrid.GetFixedRows()) % bands->GetTotalLength() < bands->GetPrimaryLength() ? 1 : 2;
}

bool THTMLWriter::RowWithoutObjects(Integer ARow) {
  if (!FColumnLooks) return false;
  // The store may have changed since the row before: its pages are looked up afresh.
  FRowCursor.Reset();
  FRowCursor.Seek(ARow);
  return !FRowCursor.HasObjects();
}

std::uint32_t THTMLWriter::DataCellLook(Integer ACol, Integer RealCol, Integer ARow, bool NoObjects,
                                        const TRowPlainness& Row) {
  if (!FColumnLooks || !PlainCell(ACol, RealCol, ARow, NoObjects, Row)) return CellLook(ACol, ARow, clNone);
  std::uint32_t& look = FColumnLook[static_cast<std::size_t>(ACol - FLeft)][BandOf(ARow)];
  if (look == NoLook) look = CellLook(ACol, ARow, clNone);
  return look;
}

String THTMLWriter::WidthAttribute(Integer Width) const {
  if (Width < 0) return String();
  return (FXHTML ? u" width=\"" : u" width=") + IntToStr(Width) + (FXHTML ? u"px\"" : u"px");
}

void THTMLWriter::AppendCellElement(Integer RealCol, Integer ARow, const TKnownLook& Look, StringView Width,
                                    StringView Content, bool UpperClose) {
  OpenCellElement(RealCol, ARow, Look, Width);
  Put(Content);
  CloseCellElement(UpperClose);
}

void THTMLWriter::Put(StringView Content) {
  if (FLines && FindLineBreak(Content, 0) != StringView::npos)
    FDocument += LineBreaksAs(Content, CRLF);
  else
    FDocument += Content;
}

void THTMLWriter::OpenCellElement(Integer RealCol, Integer ARow, const TKnownLook& Look, StringView Width) {
  String& out = FDocument;
  out += FClassTags[static_cast<std::size_t>(Look.Class)];
  const TPoint span = FGrid.CellSpan(RealCol, ARow);
  const bool base = (span.x > 0 || span.y > 0) && FGrid.IsBaseCell(RealCol, ARow);
  if (base && span.x > 0) out += u" colspan=" + Quoted(IntToStr(span.x + 1));
  if (base && span.y > 0) out += u" rowspan=" + Quoted(IntToStr(span.y + 1));
  AppendStartTagEnd(out, Look, Width);
}

void THTMLWriter::AppendStartTagEnd(String& Out, const TKnownLook& Look, StringView Width) {
  if (!Look.WordWrap) Out += u" nowrap=\"nowrap\"";
  Out += Width;
  Out += u'>';
}

StringView THTMLWriter::NewPlainStartTag(std::size_t At, std::uint32_t LookIndex, StringView Width) {
  if (At >= FPlainStartTags.size()) FPlainStartTags.resize(std::max(At + 1, FLooks.size() * FRealCols.size()));
  String& tag = FPlainStartTags[At];
  const TKnownLook& look = FLooks[LookIndex];
  tag = FClassTags[static_cast<std::size_t>(look.Class)];
  AppendStartTagEnd(tag, look, Width);
  return tag;
}

void THTMLWriter::CloseCellElement(bool UpperClose) {
  FDocument += UpperClose && !FXHTML ? UpperCellEnd : CellEnd;
}

void THTMLWriter::EnsureImageFolder() {
  if (FFolderReady) return;
  const String folder = FDir + FSettings.GetImageFolder();
  if (!DirectoryExists(folder) && !ForceDirectories(folder)) throw Exception(u"Cannot create " + FDir + u"images");
  FFolderReady = true;
}

// The reference is an absolute file URI, found whatever folder the reader runs in.
String THTMLWriter::ImageTag(const String& Path) const {
  return u"<img src= " + Quoted(FileURI(Path)) + (FXHTML ? u" />" : u">");
}

// JPEG pictures are saved as they are; any other graphic is drawn on a white bitmap of its size.
String THTMLWriter::ImageRef(TGraphic* Graphic) {
  if (!Graphic || Graphic->GetEmpty()) return String();
  EnsureImageFolder();
  const String path =
      FDir + FSettings.GetImageFolder() + u"/" + FSettings.GetImageBaseName() + IntToStr(++FImageCount) + u".jpg";
  if (auto* jpeg = dynamic_cast<TJPEGImage*>(Graphic)) {
    jpeg->SaveToFile(path);
  } else {
    TBitmap bitmap;
    PaintWhite(bitmap, Graphic->GetWidth(), Graphic->GetHeight());
    bitmap.GetCanvas()->Draw(0, 0, Graphic);
    TJPEGImage image;
    image.Assign(&bitmap);
    image.SaveToFile(path);
  }
  return ImageTag(path);
}

String THTMLWriter::ImageListRef(TCustomImageList* List, Integer Index) {
  TBitmap bitmap;
  PaintWhite(bitmap, List->GetWidth(), List->GetHeight());
  List->Draw(bitmap.GetCanvas(), 0, 0, Index);
  return ImageRef(&bitmap);
}

String THTMLWriter::DataContent(const TCellGraphic* g, Integer RealCol, Integer ARow, const String& Cell,
                                const String& Text, bool& UpperClose) {
  UpperClose = false;
  TCustomImageList* list = FGrid.GetCellImageList();
  const auto validIndex = [list](Integer Index) { return list && Index >= 0 && Index < list->GetCount(); };
  switch (g->GetCellType()) {
    case ctBitmap:
      return Text + ImageRef(dynamic_cast<TBitmap*>(g->GetCellBitmap()));
    case ctPicture: {
      auto* picture = dynamic_cast<TPicture*>(g->GetCellBitmap());
      return Text + ImageRef(picture ? picture->GetGraphic() : nullptr);
    }
    case ctInterface: {
      auto* cell = dynamic_cast<IInterfacedCell*>(g->GetCellBitmap());
      if (!cell) return Text;
      const TPoint size = FGrid.CellSize(FGrid.RealToDisplCol(RealCol), ARow);
      TBitmap bitmap;
      const Integer w = cell->GetWidth() ? cell->GetWidth() : size.x;
      const Integer h = cell->GetHeight() ? cell->GetHeight() : size.y;
      PaintWhite(bitmap, w, h);
      cell->Draw(bitmap.GetCanvas(), TRect{0, 0, w, h}, RealCol, ARow, false, &FGrid);
      return Text + ImageRef(&bitmap);
    }
    case ctDataImage: {
      Integer index = -1;
      if (!TryStrToInt(Trim(Cell), index) || !validIndex(index)) return Text;
      return ImageListRef(list, index);
    }
    case ctImageList:
      if (!validIndex(g->GetCellIndex())) {
        UpperClose = true;
        return Text;
      }
      return ImageListRef(list, g->GetCellIndex()) + Text;
    case ctImages: {
      auto* indexes = dynamic_cast<TIntList*>(g->GetCellBitmap());
      String images;
      for (Integer i = 0; indexes && i < indexes->GetCount(); ++i)
        if (validIndex(indexes->GetInteger(i))) images += ImageListRef(list, indexes->GetInteger(i));
      return images + Text;
    }
    case ctNode:
      return u"+" + Text;
    default:
      return Text;
  }
}

bool THTMLWriter::HasHeaderRow(const TGridRect& R) const {
  return FGrid.GetFixedRows() > 0 && R.Top < FGrid.GetFixedRows() && (FGrid.GetSaveFixedCells() || FGrid.GetSaveFixedRows());
}

Integer THTMLWriter::WidthAt(Integer Index) const {
  TIntList* widths = FSettings.GetColWidths();
  return Index >= 0 && Index < widths->GetCount() ? widths->GetInteger(Index) : -1;
}

void THTMLWriter::Flush(bool Always) {
  if (FLines) {
    // Whole lines, each ended by CR LF: the file writes them out once they are many, and a piece
    // of Out goes after them.
    FLines->AddLines(StringView());
    return;
  }
  if (FDocument.empty() || (!Always && FDocument.size() < 64 * 1024)) return;
  FOut(FDocument);
  FDocument.clear();
}

void THTMLWriter::FindLooks(const TGridRect& R, bool Header, Integer FirstRow) {
  if (Header) {
    for (Integer c = R.Left; c <= R.Right; ++c)
      if (!FGrid.IsMergedNonBaseCell(FRealCols[static_cast<std::size_t>(c - R.Left)], 0))
        FRowLooks.Add(CellLook(c, 0, FGrid.GetFixedColor()));
    FRowLooks.EndRow();
  }
  FColumnLooks = ColumnLooksHold();
  FLeft = R.Left;
  FColumnLook.assign(FRealCols.size(), {NoLook, NoLook, NoLook});
  // The looks of a row whose cells are all plain (PlainCell) are its columns' for its band, the
  // same for every such row of the band: kept by band at the first of them.
  std::array<std::uint32_t, 3> bandRows{NoLook, NoLook, NoLook};
  for (Integer row = FirstRow; row <= R.Bottom; ++row) {
    const bool noObjects = RowWithoutObjects(row);
    const TRowPlainness plain = FColumnLooks ? RowPlainness(row) : TRowPlainness();
    const bool plainRow = noObjects && plain.Plain && !plain.Dimmed;
    std::uint32_t* bandRow = plainRow ? &bandRows[BandOf(row)] : nullptr;
    if (bandRow && *bandRow != NoLook) {
      FRowLooks.Repeat(*bandRow);
      continue;
    }
    for (Integer c = R.Left; c <= R.Right; ++c) {
      const Integer real = FRealCols[static_cast<std::size_t>(c - R.Left)];
      if (noObjects || !FGrid.IsMergedNonBaseCell(real, row))
        FRowLooks.Add(DataCellLook(c, real, row, noObjects, plain));
    }
    FRowLooks.EndRow();
    if (bandRow) *bandRow = FRowLooks.LastPattern();
  }
}

void THTMLWriter::WriteHeaderRow(const TGridRect& R, std::size_t LookRow) {
  const std::vector<std::uint32_t>& looks = FRowLooks.Row(LookRow);
  std::size_t next = 0;
  FDocument += RowStart;
  for (Integer c = R.Left; c <= R.Right; ++c) {
    const Integer real = FRealCols[static_cast<std::size_t>(c - R.Left)];
    if (FGrid.IsMergedNonBaseCell(real, 0)) continue;
    String text = CellText(String(FTexts.Text(real, 0)));
    if (text.empty()) text = Nbsp();
    AppendCellElement(real, 0, FLooks[looks[next++]], WidthAttribute(WidthAt(c)), text, false);
  }
  FDocument += RowEnd;
}

void THTMLWriter::WriteDataRow(const TGridRect& R, Integer ARow, bool Header, std::size_t LookRow) {
  const std::vector<std::uint32_t>& looks = FRowLooks.Row(LookRow);
  std::size_t next = 0;
  String text;
  FRowText.Add(RowStart);
  const bool noObjects = RowWithoutObjects(ARow);
  // Between the row's cells only the grid's own routines run: its texts are read with the row
  // looked up once.
  if (noObjects && FOwnGraphics) FTexts.SeekRow(ARow);
  // Nor does any program's code run between them where the stored texts serve: a cell of such a row
  // has no graphic of its own, and only column 0 of a row shows the row's check box of
  // HotmailRowSelect.
  const bool noGraphics = noObjects && FOwnGraphics && FTexts.ServesStored();
  const bool hotmail = FGrid.GetMouseActions()->GetHotmailRowSelect();
  // Nor can the switches of the cells' texts change then.
  const bool plainTexts = noGraphics && PlainCellTexts();
  for (Integer c = R.Left; c <= R.Right; ++c) {
    const Integer real = FRealCols[static_cast<std::size_t>(c - R.Left)];
    if (!noObjects && FGrid.IsMergedNonBaseCell(real, ARow)) continue;
    const StringView cell = FTexts.Text(real, ARow);
    const std::uint32_t lookIndex = looks[next++];
    const TKnownLook& look = FLooks[lookIndex];
    const StringView width = Header ? StringView() : StringView(FDataWidths[static_cast<std::size_t>(c - R.Left)]);
    const TCellGraphic* graphic = FSettings.GetExportImages() && !(noGraphics && (real != 0 || !hotmail))
                                      ? FGrid.St().CellGraphicToRead(real, ARow)
                                : nullptr;
    if (!graphic && noObjects && (plainTexts || PlainCellTexts())) {
      AddPlainCell(PlainStartTag(lookIndex, c - R.Left, width), cell);
      continue;
    }
    // The cells before go to the document first.
    FRowText.MoveTo(FDocument);
    if (!graphic) {
      // The text goes straight into the document.
      if (noObjects)
        FDocument += PlainStartTag(lookIndex, c - R.Left, width);
      else
        OpenCellElement(real, ARow, look, width);
      AppendDataText(FDocument, cell);
      CloseCellElement(false);
      continue;
    }
    text.clear();
    AppendDataText(text, cell);
    bool upperClose = false;
    const String content = DataContent(graphic, real, ARow, String(cell), text, upperClose);
    AppendCellElement(real, ARow, look, width, content, upperClose);
  }
  FRowText.Add(RowEnd);
  FRowText.MoveTo(FDocument);
}

void THTMLWriter::Write(const TGridRect& R) {
  const bool header = HasHeaderRow(R);
  const Integer firstRow = header ? 1 : R.Top;
  for (Integer c = R.Left; c <= R.Right; ++c) {
    FRealCols.push_back(FGrid.DisplToRealCol(c));
    FDataWidths.push_back(WidthAttribute(WidthAt(c - R.Left)));
  }
  // The classes in the order the cells meet them, before any of the table is written.
  FindLooks(R, header, firstRow);
  for (std::size_t i = 0; i < FClasses.size(); ++i) FClassTags.push_back(u"<td class=\"c" + IntToStr(static_cast<Integer>(i)) + u"\"");

  FOut(Prolog() + FSettings.GetHeaderText() + FSettings.GetPrefixTag());
  WriteStyleSheet();
  FOut(TableTag() + CRLF);
  std::size_t lookRow = 0;
  if (header) WriteHeaderRow(R, lookRow++);
  Flush(true);
  FGrid.ExportNotification(TNeoStringGrid::esExportStart, firstRow);
  for (Integer row = firstRow; row <= R.Bottom; ++row) {
    FGrid.ExportNotification(TNeoStringGrid::esExportNextRow, row);
    WriteDataRow(R, row, header, lookRow++);
    Flush(false);
  }
  Flush(true);
  FGrid.ExportNotification(TNeoStringGrid::esExportDone, -1);
  FOut(u"</table>" + CRLF);
  if (!FSettings.GetSuffixTag().empty()) FOut(FSettings.GetSuffixTag() + CRLF);
  if (!FSettings.GetFooterText().empty()) FOut(FSettings.GetFooterText() + CRLF);
  if (FXHTML) FOut(u"</html>" + CRLF);
}

// Pieces of a text into the lines of a file, split as ForEachTextLine splits the whole text: at
// CR LF, a lone CR or a lone LF, a break at the very end starting no further line; a CR LF may
// fall apart between two pieces.
class TLineSplitter {
public:
  explicit TLineSplitter(TLineFileWriter& File) : FFile(File) {}
  void Add(StringView Text) {
    for (std::size_t p = 0; p < Text.size();) {
      if (FAfterCR && Text[p] == u'\n') {
        FAfterCR = false;
        ++p;
        continue;
      }
      FAfterCR = false;
      // Lines that end in CR LF and hold no other break are the file's lines as they stand.
      if (const std::size_t whole = FOpen ? p : WholeLinesEnd(Text, p); whole > p) {
        FFile.AddLines(Text.substr(p, whole - p));
        p = whole;
        continue;
      }
      const std::size_t end = std::min(FindLineBreak(Text, p), Text.size());
      if (end > p) {
        FFile.Line() += Text.substr(p, end - p);
        FOpen = true;
      }
      if (end == Text.size()) break;
      FFile.EndLine();
      FOpen = false;
      FAfterCR = Text[end] == u'\r';
      p = end + 1;
    }
  }
  // The last line when it has no break of its own.
  void Finish() {
    if (FOpen) FFile.EndLine();
    FOpen = false;
  }

private:
  // Where the run of lines from P that each end in CR LF and hold no other break ends (P for none).
  static std::size_t WholeLinesEnd(StringView Text, std::size_t P) {
    std::size_t end = P;
    for (;;) {
      const std::size_t at = FindLineBreak(Text, end);
      if (at == StringView::npos || Text[at] == u'\n' || at + 1 == Text.size() || Text[at + 1] != u'\n') return end;
      end = at + 2;
    }
  }

  TLineFileWriter& FFile;
  bool FOpen = false;      // the file's current line has text
  bool FAfterCR = false;   // the last piece ended with a CR: an LF first in the next one belongs to it
};

// The rectangle SaveToHTMLString writes: the cells that are not fixed, the fixed columns and rows
// too as the grid's switches ask.
TGridRect HTMLSaveRect(TNeoStringGrid& Grid) {
  TGridRect r{Grid.GetFixedCols(), Grid.GetFixedRows(), Grid.GetColCount() - Grid.GetFixedRightCols() - 1,
              Grid.GetRowCount() - Grid.GetFixedFooters() - 1};
  if (Grid.GetSaveFixedCells() || Grid.GetSaveFixedCols()) {
    r.Left = 0;
    r.Right = Grid.GetColCount() - 1;
  }
  if (Grid.GetSaveFixedCells() || Grid.GetSaveFixedRows()) {
    r.Top = 0;
    r.Bottom = Grid.GetRowCount() - 1;
  }
  return r;
}

}  // namespace

String TNeoStringGrid::SaveRectToHTMLString(const TGridRect& ARect, const String& Dir) {
  String document;
  THTMLWriter(*this, Dir, [&document](StringView Piece) { document += Piece; }).Write(ARect);
  return document;
}

String TNeoStringGrid::SaveToHTMLString(const String& Dir) { return SaveRectToHTMLString(HTMLSaveRect(*this), Dir); }

void TNeoStringGrid::SaveToHTML(const String& FileName, bool Show, bool Unicode) {
  St().WriteHTML(FileName, Show, Unicode, false);
}

void TNeoStringGrid::AppendToHTML(const String& FileName, bool Show, bool Unicode) {
  St().WriteHTML(FileName, Show, Unicode, true);
}

void TNeoStringGrid::TState::WriteHTML(const String& FileName, bool Show, bool Unicode, bool Append) {
  THTMLSettings* settings = Grid->GetHTMLSettings();
  TEncoding* encoding = Unicode ? GridFileEncoding(FEncoding) : TEncoding::GetEncoding(20127);
  TStringList before;
  if (Append && FileExists(FileName)) {
    try {
      before.LoadFromFile(FileName, encoding);
    } catch (const Exception&) {
      before.Clear();
    }
  }
  const auto readFile = [](const String& Name, TStringList& Lines) {
    if (!Name.empty()) Lines.LoadFromFile(Name);
  };
  TStringList header, footer;
  readFile(settings->GetHeaderFile(), header);
  readFile(settings->GetFooterFile(), footer);
  TLineFileWriter file(FileName, encoding);
  const auto addLines = [&file](TStrings& Lines) {
    for (Integer i = 0; i < Lines.GetCount(); ++i) file.AddLine(Lines[i]);
  };
  addLines(before);
  addLines(header);
  // The document goes to the file as it is made: no text of the whole table is held.
  TLineSplitter lines(file);
  const String dir = ExtractFilePath(StringReplace(FileName, u"\\", u"/", {rfReplaceAll}));
  THTMLWriter(*Grid, dir, [&lines](StringView Piece) { lines.Add(Piece); }, &file).Write(HTMLSaveRect(*Grid));
  lines.Finish();
  addLines(footer);
  file.Commit();
  if (Show || settings->GetAutoPreview()) ShellOpen(FileName);
}
