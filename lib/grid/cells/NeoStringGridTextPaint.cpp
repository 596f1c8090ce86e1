// TNeoStringGrid: the text of a cell and what is drawn with it (selection and URL colours, the
// filter glyph, the selection rectangle, the sort indicator), and the per-side cell borders.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string>

#include "lib/grid/cells/NeoCellGraphic.h"
#include "lib/grid/cells/NeoCellPaintContext.h"
#include "lib/grid/core/NeoGridEditors.h"
#include "lib/grid/core/NeoGridLists.h"
#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/core/NeoSortSettings.h"
#include "lib/grid/data/NeoFilterDropDown.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/gridutil/NeoGridUtilPaint.h"
#include "lib/gridutil/NeoGridUtilText.h"
#include "lib/render/NeoHTMLEngine.h"
#include "lib/render/NeoHTMLText.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/GdiScope.h"
#include "platform/win/RichEdit.h"
#include "platform/win/WinGdi.h"

namespace {

// Single-line texts are drawn up to this many characters.
constexpr std::size_t MaxSingleLineChars = 4096;

// The height of the drawn text, as DrawTextEx gives it.
Integer DrawTextIn(TCanvas* Canvas, String& Text, TRect& R, UINT Format) {
  RECT r = R;
  const int height = DrawTextEx(Canvas->GetHandle(), Text.data(), static_cast<int>(Text.size()), &r, Format, nullptr);
  R = r;
  return height;
}

// Rtf with every font size (\fsN, in half points) Zoom points larger, never below 1 point. Control
// symbols (\\, \{, \' ...) pass as they are, so that no text is taken for a size.
std::string ZoomedRtf(const std::string& Rtf, Integer Zoom) {
  auto letter = [](char C) { return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z'); };
  auto digit = [](char C) { return C >= '0' && C <= '9'; };
  std::string out;
  out.reserve(Rtf.size() + 16);
  std::size_t i = 0;
  while (i < Rtf.size()) {
    if (Rtf[i] != '\\') {
      out += Rtf[i++];
      continue;
    }
    std::size_t word = i + 1;
    while (word < Rtf.size() && letter(Rtf[word])) ++word;
    if (word == i + 1) {
      out.append(Rtf, i, std::min<std::size_t>(2, Rtf.size() - i));
      i += 2;
      continue;
    }
    std::size_t end = word;
    if (end < Rtf.size() && Rtf[end] == '-') ++end;
    while (end < Rtf.size() && digit(Rtf[end])) ++end;
    if (Rtf.compare(i + 1, word - i - 1, "fs") == 0 && end > word && digit(Rtf[end - 1]) && end - word < 8) {
      const long size = std::stol(Rtf.substr(word, end - word)) + 2L * Zoom;
      out += "\\fs" + std::to_string(std::max(2L, size));
    } else {
      out.append(Rtf, i, end - i);
    }
    i = end;
  }
  return out;
}

// The text's part up to its first line break.
String FirstLine(const String& Text) {
  const std::size_t end = Text.find_first_of(u"\r\n");
  return end == String::npos ? Text : Text.substr(0, end);
}

void StrokeLine(TCanvas* Canvas, Integer X1, Integer Y1, Integer X2, Integer Y2) {
  Canvas->MoveTo(X1, Y1);
  Canvas->LineTo(X2, Y2);
}

// One side of the sort indicator's outline triangle: a line from From to To (To not drawn, as
// LineTo draws) in its own colour, and the direction that points out of the triangle from it.
struct TOutlineSide {
  TPoint From, To;
  TColor Color;
  TPoint Out;
};
using TSortOutline = std::array<TOutlineSide, 3>;

constexpr TColor SortLight = clWhite, SortDark = TColor(0x808080);

// The outline of a sort direction centred near (X, Y): light on its lit sides, dark on its shaded.
TSortOutline SortOutline(bool Descending, Integer X, Integer Y) {
  if (Descending)
    return {{{{X + 4, Y - 4}, {X, Y + 4}, SortLight, {1, 0}},
             {{X, Y + 4}, {X - 4, Y - 4}, SortDark, {-1, 0}},
             {{X - 4, Y - 4}, {X + 4, Y - 4}, SortDark, {0, -1}}}};
  return {{{{X - 4, Y + 4}, {X + 4, Y + 4}, SortLight, {0, 1}},
           {{X + 4, Y + 4}, {X, Y - 4}, SortLight, {1, 0}},
           {{X, Y - 4}, {X - 4, Y + 4}, SortDark, {-1, 0}}}};
}

// The pixels a line from From to To covers, To left out.
std::vector<TPoint> LinePixels(TPoint From, TPoint To) {
  const Integer steps = std::max(std::abs(To.x - From.x), std::abs(To.y - From.y));
  std::vector<TPoint> pixels;
  for (Integer i = 0; i < steps; ++i)
    pixels.push_back(
        TPoint{From.x + (To.x - From.x) * i / steps, From.y + (To.y - From.y) * i / steps});
  return pixels;
}

// The least contrast a graphic needs to be seen on its background.
constexpr Double ReadableContrast = 3;

// The least contrast of Color to the colours of Back; none (a device without pixels to read)
// counts as readable.
Double LeastContrast(TColor Color, const std::vector<TColor>& Back) {
  Double least = 21;
  for (TColor b : Back) least = std::min(least, ContrastRatio(Color, b));
  return least;
}

// A colour that stands out at least 3:1 from every colour of Back: Preferred when it does, else
// black or white, whichever stands out more.
TColor ReadableColor(TColor Preferred, const std::vector<TColor>& Back) {
  if (LeastContrast(Preferred, Back) >= ReadableContrast) return Preferred;
  return LeastContrast(clBlack, Back) >= LeastContrast(clWhite, Back) ? clBlack : clWhite;
}

// Each side in its own colour, the light and dark edges that give the indicator its raised look.
// A side whose colour does not stand out 3:1 from the header behind it (a white edge on a light
// header) gets an edge one pixel outside it in a colour that does: the outline's other colour
// where that stands out, else black or white, so that every side of the triangle can be seen on
// any header colour, gradient or mirror. The header is read before anything is drawn.
void DrawSortOutline(TCanvas* Canvas, const TSortOutline& Outline) {
  HDC dc = Canvas->GetHandle();
  std::array<std::vector<TColor>, 3> back;
  for (std::size_t i = 0; i < Outline.size(); ++i) {
    const TOutlineSide& side = Outline[i];
    for (TPoint p : LinePixels(side.From, side.To))
      for (TPoint q : {p, TPoint{p.x + side.Out.x, p.y + side.Out.y}})
        if (const COLORREF c = GetPixel(dc, q.x, q.y); c != CLR_INVALID)
          back[i].push_back(static_cast<TColor>(c));
  }
  TPen* pen = Canvas->GetPen();
  for (std::size_t i = 0; i < Outline.size(); ++i) {
    const TOutlineSide& side = Outline[i];
    pen->SetColor(side.Color);
    StrokeLine(Canvas, side.From.x, side.From.y, side.To.x, side.To.y);
    if (LeastContrast(side.Color, back[i]) >= ReadableContrast) continue;
    pen->SetColor(ReadableColor(side.Color == SortLight ? SortDark : SortLight, back[i]));
    StrokeLine(Canvas, side.From.x + side.Out.x, side.From.y + side.Out.y, side.To.x + side.Out.x,
               side.To.y + side.Out.y);
  }
}

// R turned about the middle of the cell: what lies at the cell's left lies at its right. The
// cell's graphic is mirrored in the cell too, so the text keeps the side of it it has left to right.
TRect TurnedInCell(const TCellPaintContext& C, const TRect& R) {
  const Integer axis = C.CellRect.left + C.CellRect.right;
  return TRect{axis - R.right, R.top, axis - R.left, R.bottom};
}

}  // namespace

void TNeoStringGrid::TState::PaintCellText(TCellPaintContext& C) {
  TCanvas* canvas = C.Canvas;
  TBrush* brush = canvas->GetBrush();
  TFont* font = canvas->GetFont();

  // 1, 2: selection and URL colours.
  TColor urlColour = FURLColor;
  const bool rowSelected = Grid->GetRowSelect(C.SelectionRow) && Grid->GetOptions().Contains(goRowSelect) &&
                           C.RealCol >= Grid->GetFixedCols() && C.RealCol < Grid->GetColCount() - FFixedRightCols;
  if ((C.State.Contains(gdSelected) || rowSelected) && !Grid->IsFixed(C.DisplayCol, C.SelectionRow)) {
    const bool shown = Grid->IsSelectionShown();
    if (shown) {
      if (FSelectionColor != clNone) brush->SetColor(FSelectionColor);
      if (FSelectionTextColor != clNone && Grid->GetEnabled() && FUseSelectionTextColor) font->SetColor(FSelectionTextColor);
      urlColour = FSelectionTextColor;
    }
    if ((!Grid->Focused() || Grid->CellHasCheckBox(C.DisplayCol, C.Row)) && !shown) {
      brush->SetColor(C.SavedBrushColor);
      font->SetColor(C.SavedFontColor);
      urlColour = FURLColor;
    }
  }

  // 3 - 7: the text as displayed with the search's matches marked, its kind, its error mark,
  // password characters.
  String text = Grid->GetFormattedCell(C.RealCol, C.Row);
  if (SearchHighlightsCell(C.RealCol, C.Row))
    text = HighlightHtmlText(text, Grid->SearchPanelText(), u"hi", SearchPanelMatchCase(),
                             FSearchFooter->GetHighLight() == hFullCell);
  Integer kind = DetectCellTextKind(text, FEnableHTML);
  if (kind == ctkFormula) {
    Grid->GetDisplayCellText(C.DisplayCol, C.Row, text);
    kind = DetectCellTextKind(text, FEnableHTML);
  }
  Integer errPos = 0, errLen = 0;
  Grid->GetMarker(C.RealCol, C.Row, errPos, errLen);
  bool password = false;
  Grid->DoIsPasswordCell(C.RealCol, C.Row, password);
  if (password) OverwriteChars(text, FPasswordChar);

  // 8, 9: the text rectangle, shifted up and clipped for a scrolled cell.
  TRect tr = C.CellRect;
  if (C.IsFixedCell) {
    tr.left += Grid->GetGridLineWidth();
    tr.top += Grid->GetGridLineWidth();
  }
  const TRect saved = tr;
  std::optional<TDCStateScope> clip;
  if (C.ScrollPosition > 0) {
    clip.emplace(canvas->GetHandle(), C.CellRect);
    tr.top -= C.ScrollPosition;
  }

  // 10: the filter drop-down glyph: GlyphActive over a filtered column, else Glyph, drawn with its
  // bottom-left colour transparent (24 bits); the grid's own funnel for an empty glyph.
  if (C.HasFilterGlyph) {
    TFilterDropDown* dd = Grid->GetFilterDropDown();
    TBitmap* own = Grid->GetFilter()->HasFilter(C.RealCol) ? dd->GetGlyphActive() : dd->GetGlyph();
    // At the header's right, right to left at its left.
    const auto place = [&](Integer Width) {
      const TRect r{tr.right - Width, tr.top, tr.right, tr.top + 16};
      return Grid->UseRightToLeftAlignment() ? TurnedInCell(C, r) : r;
    };
    if (own->GetEmpty()) {
      DrawResourceBitmap(canvas, Grid->GetFixedColor(), place(16), 1, u"NSGFILT");
    } else {
      TBitmap glyph;
      glyph.Assign(own);
      if (glyph.GetPixelFormat() == pf32bit) glyph.SetPixelFormat(pf24bit);
      glyph.SetTransparentMode(tmAuto);
      glyph.SetTransparent(true);
      canvas->Draw(place(glyph.GetWidth()).left, tr.top, &glyph);
    }
  }

  // 11: room for the sort indicator in a merged header over the sort row.
  TSortSettings* sort = Grid->GetSortSettings();
  if (sort->GetShow() && sort->GetColumn() == C.RealCol && Grid->IsMergedCell(C.DisplayCol, C.Row) &&
      Grid->IsSortIndicatorCell(C.DisplayCol, C.Row))
    tr.right -= 12;

  // 12: unselected rows and columns of a disjunct selection take the cell's own colours.
  if (C.RealCol >= Grid->GetFixedCols() && C.Row >= Grid->GetFixedRows() && !FMouseDownMove &&
      ((FMouseActions->GetDisjunctRowSelect() && !Grid->GetRowSelect(C.Row)) ||
       (FMouseActions->GetDisjunctColSelect() && !Grid->GetColSelect(C.RealCol)))) {
    urlColour = FURLColor;
    brush->SetColor(Grid->GetColor());
    font->SetColor(Grid->GetFont()->GetColor());
    font->SetHeight(static_cast<Integer>(Round(font->GetHeight() / FDPIScale)));
    // The font carries the zoom already; only a size the event gives anew takes it here.
    const Integer zoomed = font->GetSize();
    Grid->DoGetCellColor(C.RealCol, C.Row, C.State, brush, font);
    if (FZoomFactor != 0 && font->GetSize() != zoomed) font->SetSize(std::max(1, font->GetSize() + FZoomFactor));
  }

  // 13, 14: the cell's share of the background picture or gradient.
  PaintCellBackground(C, tr);

  // 15
  PaintSelectionFrame(C);

  // 16
  if (!C.DrawTextToo) return;

  // 17 - 19: the text's own rectangle, less the room of the graphic and of a node's indent.
  tr.left += FXYOffset.x;
  tr.top += FXYOffset.y;
  if (!FXYOffsetTopLeftOnly) tr.right -= FXYOffset.x;
  Integer imageOffset = 0;
  if (C.GraphicHAlign == haBeforeText) tr.left += C.GraphicWidth;
  if (C.GraphicHAlign == haAfterText) tr.right -= C.GraphicWidth;
  if (C.GraphicHAlign == haLeft || (C.GraphicHAlign == haBeforeText && C.HAlign == taLeftJustify))
    imageOffset = C.GraphicWidth;
  if (C.GraphicVAlign == vaAboveText) tr.top += C.GraphicHeight;
  if (C.GraphicVAlign == vaUnderText) tr.bottom -= C.GraphicHeight;
  if (C.RealCol == 0 && Grid->HasNodes() && !Grid->IsNode(C.Row)) tr.left += Grid->GetNodeIndent(C.Row);

  // 20: the filter edit row: the column's filter type as an image and as a hint.
  String hint;
  if (Grid->DoHasFilterEdit(C.RealCol, C.Row)) {
    const Integer type = FilterTypeOf(C.RealCol);
    const Integer side = GetFilterImages()->GetWidth();
    const TRect image{tr.left, tr.top, tr.left + side, tr.top + side};
    GetFilterImages()->Draw(canvas, (Grid->UseRightToLeftAlignment() ? TurnedInCell(C, image) : image).left, tr.top, type);
    const Integer room = static_cast<Integer>(Round(18 * FDPIScale));
    tr.left += room;
    imageOffset += room;
    TStrings* names = Grid->GetFilterEdit()->GetTypeNames();
    if (names && type >= 0 && type < names->GetCount()) hint = (*names)[type];
  }

  if (kind == ctkHtml) {
    PaintMarkupText(C, text, tr, urlColour);
  } else if (kind == ctkRichText) {
    // 22: rich text over its own fill, unless the unfocused selection shows the cell's colour.
    canvas->GetPen()->SetColor(brush->GetColor());
    if (!(C.State.Contains(gdSelected) && !C.State.Contains(gdFocused) && FSelectionColor == clNone))
      canvas->FillRect(tr);
    brush->SetStyle(bsClear);
    Grid->DrawRichTextCell(C.RealCol, C.Row, canvas, Grid->UseRightToLeftAlignment() ? TurnedInCell(C, tr) : tr, FZoomFactor);
    brush->SetStyle(bsSolid);
  } else {
    PaintPlainText(C, std::move(text), tr, saved, imageOffset, urlColour, errPos, errLen, hint);
  }
}

// 21: markup through the markup engine, with the sort indicator after the drawn text.
void TNeoStringGrid::TState::PaintMarkupText(TCellPaintContext& C, const String& Text, TRect TR, TColor URLColour) {
  const bool sortHere = HasSortIndicator(C.RealCol, C.Row) &&
                        (Grid->GetSortIndexes()->FindIndex(C.RealCol) < 1 || Grid->GetSortSettings()->GetIndexShow());
  if (C.HasFilterGlyph) TR.right -= 18;
  TR.left -= 1;
  if (sortHere) TR.right -= 10;
  THtmlDrawParams p;
  p.ACanvas = C.Canvas;
  p.AText = Text;
  p.ARect = Grid->UseRightToLeftAlignment() ? TurnedInCell(C, TR) : TR;
  p.AImages = Grid->GetCellImageList();
  p.AShadowColor = TColor(0x808080);
  p.AURLColor = URLColour;
  p.AHoverLink = FHoverCell == TPoint{C.DisplayCol, C.Row} ? FHoverlink : -1;
  p.AHoverOnly = FURLUnderlineOnHover;
  p.ABlink = !FEnableBlink || FGridBlink;
  p.APictureContainer = FPictureContainer;
  p.APictureCache = GetImageCache();
  p.ADown = FCtrlDown;
  p.ADownID = FCtrlDownId;
  p.AWinHandle = Grid->HandleAllocated() ? Grid->GetHandle() : nullptr;
  p.ARightToLeft = Grid->GetBiDiMode();
  DrawHtmlText(p);
  C.TextWidth = p.AXSize + 2;
  if (sortHere) DrawSortIndicator(C.Canvas, C.RealCol, SortIndicatorX(C, TR.right + 2), SortIndicatorY(C.VAlign, TR));
}

// The cell paint lays a cell out left to right in the rectangle the grid gives it, which right to
// left is already the mirrored one; the indicator goes with the text, which is mirrored within
// the cell, so its X (the middle of a glyph 4 + 7 pixels wide) is turned about the cell.
Integer TNeoStringGrid::TState::SortIndicatorX(const TCellPaintContext& C, Integer X) {
  if (!Grid->UseRightToLeftAlignment()) return X;
  return C.CellRect.left + C.CellRect.right - X - 4 - 7;
}

bool TNeoStringGrid::TState::SearchHighlightsCell(Integer ACol, Integer ARow) {
  TSearchFooter* search = FSearchFooter.get();
  if (!search->GetVisible() || !(SearchPanelHighlightDown() || search->GetAlwaysHighLight()) ||
      Grid->SearchPanelText().empty())
    return false;
  if (ARow < Grid->GetFixedRows() || ARow >= Grid->GetRowCount() - FFixedFooters) return false;
  const Integer column = search->GetSearchColumn();
  if (column >= 0) return column == ACol;
  return column == -1 && ACol >= Grid->GetFixedCols() && ACol < Grid->GetColCount() + Grid->NumHiddenColumns() - FFixedRightCols;
}

// Plain text in TR (SR: the cell's text rectangle before the insets): URL display, single or
// multi-line layout, error wave, sort indicator.
void TNeoStringGrid::TState::PaintPlainText(TCellPaintContext& C, String Text, TRect TR, const TRect& SR, Integer ImageOffset,
                                    TColor URLColour, Integer ErrPos, Integer ErrLen, const String& HintText) {
  TCanvas* canvas = C.Canvas;
  TFont* font = canvas->GetFont();
  const Integer lineHeight = canvas->TextHeight(u"hg");
  const bool sortHere = HasSortIndicator(C.RealCol, C.Row);
  if (C.HAlign == taCenter && sortHere) TR.left += 10;

  const bool url = FURLShow && HasUrlScheme(Grid->GetCellEx(C.RealCol, C.Row));
  if (url) {
    if (!FURLFull) StripUrlScheme(Text);
    font->SetStyle(font->GetStyle() + fsUnderline);
    font->SetColor(URLColour);
  }

  const Integer lines = TextLineCount(Text, FMultilineCells);
  UINT format = DT_EDITCONTROL;
  if (lines <= 1 && !C.WordWrap) {
    Text = FirstLine(Text);
    format = DT_SINGLELINE | (FEnhTextSize ? DT_END_ELLIPSIS : 0);
  }
  if (C.WordWrap && FEnhTextSize && !FMultilineCells) format |= DT_END_ELLIPSIS;
  format |= DT_EXPANDTABS | DT_NOPREFIX;
  format |= C.HAlign == taRightJustify ? DT_RIGHT : C.HAlign == taCenter ? DT_CENTER : 0;
  const UINT vertical = C.VAlign == vtaCenter ? DT_VCENTER : C.VAlign == vtaBottom ? DT_BOTTOM : 0;
  format |= vertical;
  format |= C.WordWrap ? DT_WORDBREAK | DT_EDITCONTROL : DT_SINGLELINE;
  if (Grid->GetBiDiMode() == bdRightToLeft || Grid->GetBiDiMode() == bdRightToLeftReadingOnly) format |= DT_RTLREADING;
  SetBkMode(canvas->GetHandle(), TRANSPARENT);
  if (C.HasFilterGlyph) TR.right -= 16;
  if (Grid->UseRightToLeftAlignment()) TR = TurnedInCell(C, TR);

  if (C.Graphic && !Text.empty()) {
    TRect measured = TR;
    DrawTextIn(canvas, Text, measured, format | DT_CALCRECT);
    C.TextWidth = measured.right - TR.left + 2;
  }

  if (FMultilineCells && lines > 1) {
    const Integer height = canvas->TextHeight(u"gh");
    if (C.VAlign == vtaCenter) TR.top += (TR.bottom - TR.top - height * lines) / 2;
    if (C.VAlign == vtaBottom) TR.top = TR.bottom - height * lines;
    format &= ~(DT_VCENTER | DT_BOTTOM);
    String rest = Text;
    while (!rest.empty()) {
      String line;
      TakeFirstLine(rest, true, line);
      TRect r = TR;
      const Integer drawn = DrawTextIn(canvas, line, r, format);
      TR.top += std::max<Integer>(drawn, canvas->TextHeight(line.empty() ? u"gh" : line));
    }
  } else {
    // A filter edit cell shows its type name as a grey italic hint until a value is typed.
    const bool showHint = !HintText.empty() && Text.empty();
    if (!HintText.empty()) {
      font->SetStyle(showHint ? font->GetStyle() + fsItalic : font->GetStyle() - fsItalic);
      font->SetColor(showHint ? TColor(0x808080) : clBlack);
    }
    if (showHint) Text = HintText;
    if (format & DT_SINGLELINE && Text.size() > MaxSingleLineChars) Text.resize(MaxSingleLineChars);
    if (font->GetStyle().Contains(fsItalic) && (format & DT_RIGHT)) Text += u' ';
    if ((format & DT_END_ELLIPSIS) && C.HAlign == taLeftJustify && !Trim(Text).empty() &&
        canvas->TextWidth(Text) > TR.right - TR.left)
      Text += u"     ";
    TRect r = TR;
    DrawTextIn(canvas, Text, r, format);
  }

  const TCellType graphicKind = C.Graphic ? C.Graphic->GetCellType() : ctEmpty;
  if (ErrLen > 0 && (graphicKind == ctEmpty || graphicKind == ctValue))
    PaintSpellErrorWave(Grid, canvas, Text, ErrLen, ErrPos, lineHeight, TR);

  C.TextHeight = lineHeight;
  TR = SR;
  if (C.HasFilterGlyph) TR.right -= 16;

  const Integer place = Grid->GetSortIndexes()->FindIndex(C.RealCol);
  if (sortHere && (place < 1 || Grid->GetSortSettings()->GetIndexShow())) {
    const Integer room = std::max(0, std::min(TR.right - TR.left - ImageOffset - 16, canvas->TextWidth(Text)));
    const Integer x = C.HAlign == taLeftJustify    ? TR.left + room + ImageOffset + 10
                      : C.HAlign == taRightJustify ? TR.right - room - 10
                                                   : TR.left + 8;
    DrawSortIndicator(canvas, C.RealCol, SortIndicatorX(C, x), SortIndicatorY(C.VAlign, TR));
  }
  if (url) font->SetStyle(font->GetStyle() - fsUnderline);
}

Integer TNeoStringGrid::TState::SortIndicatorY(TVAlignment VAlign, const TRect& R) {
  return VAlign == vtaTop ? R.top + 8 : VAlign == vtaCenter ? R.top + (R.bottom - R.top) / 2 : R.bottom - 8;
}

bool TNeoStringGrid::TState::HasSortIndicator(Integer ACol, Integer ARow) {
  TSortSettings* sort = Grid->GetSortSettings();
  const bool sortedColumn = sort->GetColumn() == ACol || Grid->GetSortIndexes()->FindIndex(ACol) >= 0;
  return sortedColumn && Grid->IsSortIndicatorCell(Grid->RealToDisplCol(ACol), ARow) && Grid->GetFixedRows() > 0 &&
         (ACol >= Grid->GetFixedCols() || sort->GetFixedCols());
}

// The frame around the selection (two pixels with grid lines) and its resizer square.
void TNeoStringGrid::TState::PaintSelectionFrame(TCellPaintContext& C) {
  if (!FSelectionRectangle || C.IsFixedCell) return;
  TGridRect s = Grid->GetSelection();
  const Integer col = C.DisplayCol, row = C.Row;
  if (col < s.Left || col > s.Right || row < s.Top || row > s.Bottom) return;
  const TPoint base = Grid->BaseCell(s.Left, s.Top);
  s.Left = base.x;
  s.Top = base.y;
  TCanvas* canvas = C.Canvas;
  TPen* pen = canvas->GetPen();
  const TGridOptions o = Grid->GetOptions();
  const Integer f = o.Contains(goHorzLine) || o.Contains(goVertLine) ? 1 : 0;
  pen->SetColor(FSelectionRectangleColor);
  pen->SetWidth(f ? 2 : 1);
  const TRect& r = C.CellRect;
  const Integer w = Grid->GetGridLineWidth();
  if (s.Left == col) StrokeLine(canvas, r.left + f - w, r.bottom, r.left + f - w, r.top - w);
  if (s.Right == col) StrokeLine(canvas, r.right - 1, r.bottom, r.right - 1, r.top - w);
  const Integer x1 = s.Left == col ? r.left - w : r.left - w - 1, x2 = s.Right == col ? r.right - 1 : r.right;
  if (s.Top == row) StrokeLine(canvas, x1, r.top + f - w, x2, r.top + f - w);
  if (s.Bottom == row) StrokeLine(canvas, x1, r.bottom + f - 1, x2, r.bottom + f - 1);
  if (FSelectionResizer && s.Right == col && s.Bottom == row) {
    const Integer d = static_cast<Integer>(Round(4 * FDPIScale));
    FillRectColor(canvas, TRect{r.right - d, r.bottom - d, r.right, r.bottom}, FSelectionRectangleColor);
  }
  pen->SetWidth(1);
}

void TNeoStringGrid::TState::DrawSortIndicator(TCanvas* Canvas, Integer ACol, Integer X, Integer Y) {
  TSortSettings* sort = Grid->GetSortSettings();
  TPen* pen = Canvas->GetPen();
  pen->SetWidth(1);
  const Integer place = Grid->GetSortIndexes()->FindIndex(ACol);
  if (sort->GetIndexShow() && place >= 0) {
    const bool descending = !Grid->GetSortIndexes()->GetSortDirections(place);
    Canvas->GetBrush()->SetStyle(bsSolid);
    Canvas->GetBrush()->SetColor(sort->GetIndexColor());
    pen->SetColor(clBlack);
    if (descending)
      Canvas->Polygon({{X - 7, Y - 5}, {X + 7, Y - 5}, {X, Y + 8}});
    else
      Canvas->Polygon({{X - 6, Y + 8}, {X + 6, Y + 8}, {X, Y - 4}});
    TFont* font = Canvas->GetFont();
    font->SetColor(clBlack);
    font->SetSize(6);
    font->SetStyle(TFontStyles{});
    SetBkMode(Canvas->GetHandle(), TRANSPARENT);
    Canvas->GetBrush()->SetStyle(bsClear);
    Canvas->TextOut(X - 2, descending ? Y - 4 : Y - 2, IntToStr(place + 1));
    Canvas->GetBrush()->SetStyle(bsSolid);
  } else {
    DrawSortOutline(Canvas, SortOutline(sort->GetDirection() == sdDescending, X, Y));
  }
  pen->SetColor(clBlack);
}

void TNeoStringGrid::TState::PaintCellBorders(TCellPaintContext& C, TRect Rect) {
  TCanvas* canvas = C.Canvas;
  TPen* canvasPen = canvas->GetPen();
  TPen pen;
  pen.Assign(canvasPen);
  TCellBorders borders;
  Grid->DoGetCellBorder(C.RealCol, C.Row, &pen, borders);
  if (borders.Empty() && !Grid->OnGetCellBorderProp) return;
  TPen left, top, right, bottom;
  for (TPen* p : {&left, &top, &right, &bottom}) p->Assign(&pen);
  if (Grid->OnGetCellBorderProp) Grid->OnGetCellBorderProp(Grid, C.Row, C.RealCol, &left, &top, &right, &bottom);
  if (borders.Empty()) return;

  TPen restore;
  restore.Assign(canvasPen);
  const TGridOptions o = Grid->GetOptions();
  const Integer half = (pen.GetWidth() + 1) / 2;
  const Integer hx = o.Contains(goVertLine) ? half : 0, hy = o.Contains(goHorzLine) ? half : 0;
  const Integer n = C.IsFixedCell ? 0 : -1;
  Rect.left += n + hx;
  Rect.bottom += n - hy;
  const Integer x = Rect.right - hx - 1;
  auto side = [&](TCellBorder Border, TPen* Pen, Integer X1, Integer Y1, Integer X2, Integer Y2) {
    if (!borders.Contains(Border)) return;
    canvasPen->Assign(Pen);
    StrokeLine(canvas, X1, Y1, X2, Y2);
  };
  side(cbLeft, &left, std::max(0, Rect.left), Rect.top + n, std::max(0, Rect.left), Rect.bottom);
  side(cbRight, &right, x, Rect.top + n, x, Rect.bottom);
  const Integer y = Rect.top + hy + (C.IsFixedCell ? 1 : 0);
  const Integer topY = Grid->GetGridLineWidth() > 0 ? std::max(0, y - Grid->GetGridLineWidth()) : y + 1;
  side(cbTop, &top, Rect.left - 1, topY, x, topY);
  side(cbBottom, &bottom, Rect.left, Rect.bottom, Rect.right - hx, Rect.bottom);
  canvasPen->Assign(&restore);
}

// A rich-text cell rendered by the hidden rich edit onto any canvas (the screen's, a bitmap's, a
// printer's): the rectangle goes to device pixels and then to twips at the canvas's resolution.
void TNeoStringGrid::DrawRichTextCell(Integer ACol, Integer ARow, TCanvas* Canvas, TRect Rect, Integer Zoom) {
  if (St().FDesignTime) return;
  TNeoRichEdit* rich = GetRichEdit();
  rich->GetBrush()->SetStyle(bsClear);
  CellToRich(ACol, ARow, rich);
  // The content as RTF names every run's size, the default one included.
  if (Zoom != 0) rich->SetRtf(ZoomedRtf(rich->GetRtf(), Zoom));
  HDC dc = Canvas->GetHandle();
  const TGridRect sel = GetSelection();
  const Integer col = RealToDisplCol(ACol);
  const bool inSelection = col >= sel.Left && col <= sel.Right && ARow >= sel.Top && ARow <= sel.Bottom &&
                           !(col == GetCol() && ARow == GetRow() && Focused());
  const bool disjunct = (St().FMouseActions->GetDisjunctRowSelect() && GetRowSelect(ARow)) ||
                        (St().FMouseActions->GetDisjunctColSelect() && GetColSelect(ACol));
  if ((inSelection || disjunct) && !St().FSelectionRTFKeep && GetMapMode(dc) == MM_TEXT) {
    rich->SelectAll();
    if (St().FSelectionTextColor != clNone) rich->GetSelAttributes()->SetColor(St().FSelectionTextColor);
  }
  // Device pixels of the rectangle, then the same pixels in the text mapping mode's units.
  POINT corners[2] = {{Rect.left, Rect.top}, {Rect.right, Rect.bottom}};
  LPtoDP(dc, corners, 2);
  const int oldMode = SetMapMode(dc, MM_TEXT);
  DPtoLP(dc, corners, 2);
  Integer ppi = GetDeviceCaps(dc, LOGPIXELSX);
  if (ppi <= 0) ppi = 96;
  const Integer offset = static_cast<Integer>(Round(St().FXYRTFOffset.x * ppi / 96.0));
  auto twips = [ppi](Integer Pixels) { return static_cast<LONG>(Round(Pixels * 1440.0 / ppi)); };
  FORMATRANGE range;
  range.hdc = dc;
  range.hdcTarget = dc;
  range.rc = RECT{twips(corners[0].x + offset), twips(corners[0].y + offset), twips(corners[1].x - offset),
                  twips(corners[1].y - offset)};
  range.rcPage = range.rc;
  range.chrg = CHARRANGE{0, -1};
  rich->Perform(EM_FORMATRANGE, 1, reinterpret_cast<LPARAM>(&range));
  rich->Perform(EM_FORMATRANGE, 0, 0);
  SetMapMode(dc, oldMode);
}
