// TNeoStringGrid: a cell rectangle as one HTML table with a generated style sheet (one class per
// distinct look of a cell), merged blocks as spans, links for web and mail addresses, and the
// pictures of image cells as JPEG files beside the document.
//
// The XHTML variant (HTMLSettings.XHTML) is a well-formed XML document: lower-case tags, every
// attribute value quoted, empty elements closed ("<br />", "<img ... />"), and numeric character
// references where HTML has named entities ("&#160;" for "&nbsp;"), which an XML reader does not
// know. The HTML variant keeps the classic forms. Links quote and escape their address in both.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lib/grid/cells/NeoCellGraphic.h"
#include "lib/grid/core/NeoStringGrid.h"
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

// Writes one export: the classes met so far, the images saved so far and the folder they go to.
// The document goes to Out in pieces, in order: the style sheet, which stands before the table,
// comes from a first pass over the looks of the cells, so that no part of the table is held.
class THTMLWriter {
public:
  using TOut = std::function<void(StringView)>;
  THTMLWriter(TNeoStringGrid& Grid, const String& Dir, TOut Out)
      : FGrid(Grid), FSettings(*Grid.GetHTMLSettings()), FXHTML(FSettings.GetXHTML()), FDir(Dir), FOut(std::move(Out)) {}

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
  bool HasHeaderRow(const TGridRect& R) const;
  String Prolog() const;
  String TableTag() const;
  void WriteStyleSheet() const;
  // The cell's saved text as it is written: escaped, blanks and line breaks converted, links made.
  String CellText(const String& Cell) const;
  String Link(const String& Address, const String& Visible) const;
  // The markup characters and the characters outside ASCII as references.
  String Escaped(const String& Text) const;
  String PlainEscaped(const String& Text) const;
  String Nbsp() const { return FXHTML ? u"&#160;" : u"&nbsp;"; }
  // The class index of a cell of display column ACol, with Background for its own when set.
  Integer CellClass(Integer ACol, Integer ARow, TColor Background, bool& WordWrap);
  Integer ClassOf(const TLook& Look);
  static String Declarations(const TLook& Look, bool SaveColor);
  // The <td> element; Content is written as it stands.
  String CellElement(Integer RealCol, Integer ARow, Integer Class, bool WordWrap, Integer Width,
                     const String& Content, bool UpperClose) const;
  // The content of a data cell by its graphic kind; UpperClose asks for the classic "</TD>".
  String DataContent(Integer RealCol, Integer ARow, const String& Cell, const String& Text, bool& UpperClose);
  String ImageRef(TGraphic* Graphic);
  String ImageListRef(TCustomImageList* List, Integer Index);
  String ImageTag(const String& Path) const;
  void EnsureImageFolder();

  TNeoStringGrid& FGrid;
  THTMLSettings& FSettings;
  const bool FXHTML;
  const String FDir;
  TOut FOut;
  std::vector<String> FClasses;
  // Each look met so far with its class: many looks, one declaration string, one class.
  std::vector<std::pair<TLook, Integer>> FLooks;
  std::size_t FLastLook = 0;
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
  if (FSettings.GetNonBreakingText()) text = FXHTML ? StringReplace(text, u" ", Nbsp(), {rfReplaceAll}) : SpacesToNbsp(text);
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

// The class of a look: a look met before has its class at once (the last one first, as
// neighbouring cells mostly share theirs); a new one gets the class of its declarations, a new
// class when no earlier look made the same ones.
Integer THTMLWriter::ClassOf(const TLook& Look) {
  if (FLastLook < FLooks.size() && FLooks[FLastLook].first == Look) return FLooks[FLastLook].second;
  for (std::size_t i = 0; i < FLooks.size(); ++i)
    if (FLooks[i].first == Look) {
      FLastLook = i;
      return FLooks[i].second;
    }
  const String declarations = Declarations(Look, FSettings.GetSaveColor());
  const auto known = std::find(FClasses.begin(), FClasses.end(), declarations);
  const Integer index = static_cast<Integer>(known - FClasses.begin());
  if (known == FClasses.end()) FClasses.push_back(declarations);
  FLastLook = FLooks.size();
  FLooks.emplace_back(Look, index);
  return index;
}

Integer THTMLWriter::CellClass(Integer ACol, Integer ARow, TColor Background, bool& WordWrap) {
  TGridDrawState state;
  // The grid sets the whole brush and font first: one of each serves every cell.
  TBrush& brush = FBrush;
  TFont& font = FFont;
  TColor colorTo = clNone, mirror = clNone, mirrorTo = clNone;
  TAlignment hAlign = taLeftJustify;
  TVAlignment vAlign = vtaTop;
  TCellGradientDirection direction = GradientHorizontal;
  WordWrap = FGrid.TBaseGrid::GetWordWrap();
  FGrid.GetVisualProperties(ACol, ARow, state, false, false, true, &brush, colorTo, mirror, mirrorTo, &font, hAlign,
                            vAlign, WordWrap, direction);
  if (Background != clNone) brush.SetColor(Background);
  if (state.Contains(gdFixed)) brush.SetColor(FGrid.GetFixedColor());
  return ClassOf(TLook{brush.GetColor(), font.GetColor(), font.GetSize(), font.GetStyle(), font.GetName(), hAlign, vAlign});
}

String THTMLWriter::CellElement(Integer RealCol, Integer ARow, Integer Class, bool WordWrap, Integer Width,
                                const String& Content, bool UpperClose) const {
  String element = u"<td class=" + Quoted(u"c" + IntToStr(Class));
  const TPoint span = FGrid.CellSpan(RealCol, ARow);
  if (FGrid.IsBaseCell(RealCol, ARow) && span.x > 0) element += u" colspan=" + Quoted(IntToStr(span.x + 1));
  if (FGrid.IsBaseCell(RealCol, ARow) && span.y > 0) element += u" rowspan=" + Quoted(IntToStr(span.y + 1));
  if (!WordWrap) element += u" nowrap=\"nowrap\"";
  if (Width >= 0) {
    const String pixels = IntToStr(Width) + u"px";
    element += u" width=" + (FXHTML ? Quoted(pixels) : pixels);
  }
  return element + u">" + Content + (UpperClose && !FXHTML ? u"</TD>" : u"</td>");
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

String THTMLWriter::DataContent(Integer RealCol, Integer ARow, const String& Cell, const String& Text,
                                bool& UpperClose) {
  UpperClose = false;
  TCellGraphic* g = FSettings.GetExportImages() ? FGrid.GetCellGraphic(RealCol, ARow) : nullptr;
  if (!g) return Text;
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

void THTMLWriter::Write(const TGridRect& R) {
  const bool header = HasHeaderRow(R);
  const Integer firstRow = header ? 1 : R.Top;
  // The classes in the order the cells meet them, before any of the table is written.
  bool wordWrap = false;
  for (Integer c = R.Left; header && c <= R.Right; ++c)
    if (!FGrid.IsMergedNonBaseCell(FGrid.DisplToRealCol(c), 0)) CellClass(c, 0, FGrid.GetFixedColor(), wordWrap);
  for (Integer row = firstRow; row <= R.Bottom; ++row)
    for (Integer c = R.Left; c <= R.Right; ++c)
      if (!FGrid.IsMergedNonBaseCell(FGrid.DisplToRealCol(c), row)) CellClass(c, row, clNone, wordWrap);

  FOut(Prolog() + FSettings.GetHeaderText() + FSettings.GetPrefixTag());
  WriteStyleSheet();
  FOut(TableTag() + CRLF);
  TIntList* widths = FSettings.GetColWidths();
  const auto widthAt = [widths](Integer Index) { return Index >= 0 && Index < widths->GetCount() ? widths->GetInteger(Index) : -1; };
  if (header) {
    FOut(u"<tr>" + CRLF);
    for (Integer c = R.Left; c <= R.Right; ++c) {
      const Integer real = FGrid.DisplToRealCol(c);
      if (FGrid.IsMergedNonBaseCell(real, 0)) continue;
      String text = CellText(FGrid.SaveCell(real, 0));
      if (text.empty()) text = Nbsp();
      const Integer cls = CellClass(c, 0, FGrid.GetFixedColor(), wordWrap);
      FOut(CellElement(real, 0, cls, wordWrap, widthAt(c), text, false) + CRLF);
    }
    FOut(u"</tr>" + CRLF);
  }
  FGrid.ExportNotification(TNeoStringGrid::esExportStart, firstRow);
  for (Integer row = firstRow; row <= R.Bottom; ++row) {
    FGrid.ExportNotification(TNeoStringGrid::esExportNextRow, row);
    FOut(u"<tr>" + CRLF);
    for (Integer c = R.Left; c <= R.Right; ++c) {
      const Integer real = FGrid.DisplToRealCol(c);
      if (FGrid.IsMergedNonBaseCell(real, row)) continue;
      const String cell = FGrid.SaveCell(real, row);
      const String text = Trim(cell).empty() ? Nbsp() : CellText(cell);
      const Integer cls = CellClass(c, row, clNone, wordWrap);
      bool upperClose = false;
      const String content = DataContent(real, row, cell, text, upperClose);
      FOut(CellElement(real, row, cls, wordWrap, header ? -1 : widthAt(c - R.Left), content, upperClose) + CRLF);
    }
    FOut(u"</tr>" + CRLF);
  }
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
      std::size_t end = p;
      while (end < Text.size() && !IsLineBreakChar(Text[end])) ++end;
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
  THTMLWriter(*Grid, dir, [&lines](StringView Piece) { lines.Add(Piece); }).Write(HTMLSaveRect(*Grid));
  lines.Finish();
  addLines(footer);
  file.Commit();
  if (Show || settings->GetAutoPreview()) ShellOpen(FileName);
}
