// The print engine: lays the print range out on pages in 0.1 mm (MM_LOMETRIC, y upward), counts or
// draws them, and the drivers that print on the application's printer or draw the first page on a
// canvas.
#include <algorithm>
#include <climits>
#include <cmath>

#include "lib/grid/cells/NeoCellColorSettings.h"
#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/io/NeoGridPrintDraw.h"
#include "lib/grid/io/NeoGridPrintRun.h"
#include "lib/grid/io/NeoPrintSettings.h"
#include "lib/grid/core/NeoStringGridRoutinesInternal.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/rtl/Math.h"
#include "platform/ui/CanvasScope.h"
#include "platform/ui/Printers.h"
#include "platform/win/WinGdi.h"
#include "platform/win/WinUser.h"

namespace {

// Value to the nearest Integer (halves to even), within the Integer range.
Integer RoundInt(Double Value) {
  return static_cast<Integer>(
      Round(std::clamp(Value, static_cast<Double>(INT_MIN), static_cast<Double>(INT_MAX))));
}

constexpr Double MinFitScale = 0.001;
constexpr Double MaxFitScale = 1000.0;

// Size times Scale, truncated, within the Integer range.
Integer ScaledSize(Integer Size, Double Scale) {
  const Double scaled = std::trunc(Size * Scale);
  if (scaled >= static_cast<Double>(INT_MAX)) return INT_MAX;
  if (scaled <= static_cast<Double>(INT_MIN)) return INT_MIN;
  return static_cast<Integer>(scaled);
}

bool IsTopPosition(TPrintPosition Position) {
  return Position == ppTopLeft || Position == ppTopRight || Position == ppTopCenter;
}
bool IsBottomPosition(TPrintPosition Position) {
  return Position == ppBottomLeft || Position == ppBottomRight || Position == ppBottomCenter;
}

// The horizontal pixels per inch of the screen; 0 when they cannot be read.
Integer ScreenPixelsPerInch() {
  HDC screen = GetDC(nullptr);
  if (!screen) return 0;
  const Integer ppi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return ppi;
}

}  // namespace

// One run of the layout: the set-up, the column widths and the fit, the page columns and their
// rows. Reads and writes the grid's print state.
class TGridPrintLayout {
public:
  TGridPrintLayout(TNeoStringGrid* AGrid, TCanvas* ACanvas, Integer AMode, bool ASelectedOnly, Integer ATotalPages);
  ~TGridPrintLayout();
  TGridPrintLayout(const TGridPrintLayout&) = delete;
  TGridPrintLayout& operator=(const TGridPrintLayout&) = delete;

  Integer Run();

  // The drivers: printing on the application's printer, and the preview into a rectangle of a canvas.
  static void PrintOnPrinter(TNeoStringGrid* AGrid, const TGridRect& ARange, bool ASelectedOnly);
  static void Preview(TNeoStringGrid* AGrid, TCanvas* ACanvas, const TRect& ADisplay, const TGridRect& ARange,
                      bool ASelectedOnly);
  static void DrawFirstPage(TNeoStringGrid* AGrid, TCanvas* ACanvas, const TRect& ADraw, const TGridRect& ARange);
  // See PrintColumnLooksHold.
  static bool ColumnLooksHold(TNeoStringGrid* AGrid);

private:
  TNeoStringGrid* G;
  TPrintRun& R;
  TPrintSettings* S;
  TCanvas* Canvas;
  bool SelectedOnly;
  TGridRect Range;
  std::vector<Integer>& Width;
  std::vector<Integer>& Indent;
  TCanvasStateScope Saved;
  bool RepeatCols = false;
  Integer C0 = 0, C1 = 0;
  Integer H = 0, F = 0;
  bool Stop = false;

  void SetUp();
  void PageSize();
  void ColumnWidths();
  // The widths an earlier run on the same canvas measured at the current font scale, taken into
  // Width; false when there are none to take.
  bool KnownWidths();
  void FitToPage();
  // The widths of the range's printed columns, with or without their spacing.
  Int64 RangeWidth(bool WithSpacing) const;
  void FitMeasuredWidths(Int64 Room);
  void CapWidestColumns(Int64 Room);
  void FillPageColumn();
  void PlaceColumns(Integer X, Integer FixedWidth);
  Integer HeaderSpace(bool WithTitleHeight);
  Integer FooterSpace() const;
  void PrintRows();
  Integer PrintRow(Integer Y, Integer ARow);
  void EndPage(Integer Y);
  void BeginNextPage();
  bool InPageRange(Integer Page) const { return Page >= G->St().FPrintPageFrom && Page <= G->St().FPrintPageTo; }
  bool RowPrinted(Integer ARow);
  bool ColumnPrinted(Integer ACol);
  Integer At(const std::vector<Integer>& List, Integer Index) const {
    return Index >= 0 && Index < static_cast<Integer>(List.size()) ? List[Index] : 0;
  }
};

TGridPrintLayout::TGridPrintLayout(TNeoStringGrid* AGrid, TCanvas* ACanvas, Integer AMode, bool ASelectedOnly,
                                   Integer ATotalPages)
    : G(AGrid), R(AGrid->St().GetPrintRun()), S(AGrid->GetPrintSettings()), Canvas(ACanvas), SelectedOnly(ASelectedOnly),
      Range(AGrid->St().FPrintRange), Width(AGrid->St().FPrintColWidths), Indent(AGrid->St().FPrintColOffsets),
      Saved(ACanvas, TCanvasStateScope::PenBrushAndFont) {
  R.Canvas = ACanvas;
  R.Mode = AMode;
  R.TotalPages = ATotalPages;
  R.RangeLeft = Range.Left;
  R.RangeRight = Range.Right;
  R.FitScale = 1.0;
  R.FontScale = 1.0;
  R.Page = 0;
  R.PageColumn = 0;
  R.PageRow = 0;
  R.SeveralPageColumns = false;
  R.PrinterLandscapeAngle = -1;
  R.ColumnFilter = nullptr;
  R.MeasuredRowHeights.clear();
  if (!R.UseWidthCache) R.WidthCache.clear();
  if (SelectedOnly) R.ColumnFilter = [this](Integer ACol) { return ColumnPrinted(ACol); };
}

TGridPrintLayout::~TGridPrintLayout() {
  R.FontScale = 1.0;
  R.ColumnFilter = nullptr;
}

void TGridPrintLayout::SetUp() {
  const Integer all = G->GetAllColCount() + 1;
  Width.assign(all, 0);
  Indent.assign(all, 0);
  HDC dc = Canvas->GetHandle();
  const Integer screen = ScreenPixelsPerInch();
  R.PixelFactor = 254.0 / (screen > 0 ? screen : 96);
  const Integer target = GetDeviceCaps(dc, LOGPIXELSX);
  R.ResolutionRatio = screen > 0 && target > 0 ? static_cast<Double>(target) / screen : 1.0;
  SetMapMode(dc, MM_LOMETRIC);
  R.FontScale = 1.0;

  TPen* pen = Canvas->GetPen();
  pen->SetColor(clBlack);
  pen->SetStyle(S->GetBorderStyle());
  pen->SetWidth(S->GetBorders() == pbDouble ? 10 : 2);

  TFont* font = Canvas->GetFont();
  auto measureIn = [&](TFont* AFont) {
    font->Assign(AFont);
    font->SetHeight(G->St().MapFontHeight(AFont->GetSize()));
    return Canvas->TextHeight(u"gh");
  };
  R.HeaderTextHeight = measureIn(S->GetHeaderFont());
  R.FooterTextHeight = measureIn(S->GetFooterFont());
  const Integer gh = measureIn(S->GetFont());
  R.Gap = R.PresetGap >= 0 ? R.PresetGap : gh / 8;
  R.TextInset = Canvas->TextWidth(u"g") / 2;
}

void TGridPrintLayout::PageSize() {
  TRect page = G->St().FPrintPageRectangle;
  Integer width = 0, height = 0;
  if (R.Mode == TPrintRun::pmPreviewDraw || R.Mode == TPrintRun::pmPreviewCount) {
    POINT corners[2] = {{page.left, page.top}, {page.right, page.bottom}};
    DPtoLP(Canvas->GetHandle(), corners, 2);
    width = corners[1].x - corners[0].x;
    height = corners[1].y - corners[0].y;
  } else if (R.Mode == TPrintRun::pmPrintDraw) {
    // The target's own clipping box: its left edge, not the grid canvas's, is the page's.
    RECT clip{};
    GetClipBox(Canvas->GetHandle(), &clip);
    width = clip.right - clip.left;
    height = clip.bottom;
  } else {
    width = page.right - page.left;
    height = -page.bottom - page.top;
  }
  R.PageWidth = std::max(width, 0);
  R.PageHeight = std::min(height, 0);
  R.LeftMargin = std::clamp(PrintLength(S->GetLeftSize()), 0, R.PageWidth);
  R.RightMargin = std::clamp(PrintLength(S->GetRightSize()), 0, R.PageWidth - R.LeftMargin);
  G->St().FPrintPageRect = TRect{0, 0, R.PageWidth, R.PageHeight};
}

void TGridPrintLayout::ColumnWidths() {
  std::fill(Width.begin(), Width.end(), 0);
  R.Spacing =
      S->GetUseFixedWidth() || S->GetNoAutoSize() ? 0 : std::max(PrintLength(S->GetColumnSpacing()) + 20, 0);
  const Integer fixedCols = G->GetFixedCols();
  // The columns measured: the range, and the fixed columns that repeat on every page column.
  const Integer first = S->GetRepeatFixedCols() ? std::min(Range.Left, fixedCols) : Range.Left;
  auto measured = [&](Integer ACol) {
    return ColumnPrinted(ACol) && (ACol >= Range.Left || (S->GetRepeatFixedCols() && ACol < fixedCols));
  };
  if (S->GetNoAutoSize()) {
    for (Integer j = first; j <= Range.Right; ++j)
      if (measured(j)) {
        const Integer w = G->GetColWidths(j);
        Width[j] = w >= 1 ? RoundInt((w + 4) * R.PixelFactor) : 0;
      }
    return;
  }
  if (KnownWidths()) return;
  // Each cell is measured once: its width for the column, its height for the row (see
  // TPrintRun::MeasuredRowHeights), unless the rows' heights are not measured.
  const bool fixedWidth = S->GetUseFixedWidth();
  const bool heights = !fixedWidth && !S->GetNoAutoSizeRow() && !S->GetUseFixedHeight();
  const Integer rowCount = G->GetRowCount();
  if (heights) R.MeasuredRowHeights.assign(std::max(rowCount, 0), -1);
  R.MeasuredScale = R.FontScale;
  const Integer fixedRows = S->GetRepeatFixedRows() ? std::min(Range.Top, G->GetFixedRows()) : 0;
  TPrintMeasurePass pass(R);
  auto visit = [&](Integer ARow) {
    Integer largest = 0, last = 0;
    for (Integer j = first; j <= Range.Right; ++j) {
      const bool forWidth = measured(j);
      const bool forHeight = heights && j >= Range.Left;
      if (!forWidth && !forHeight) continue;
      const Integer c = G->DisplToRealCol(j);
      const bool widthOf = forWidth && !G->IsXMergedCell(c, ARow);
      const bool heightOf = forHeight && !G->IsYMergedCell(c, ARow);
      if (fixedWidth) {
        if (widthOf) Width[j] = std::max(Width[j], PrintLength(S->GetFixedWidth()));
        continue;
      }
      if (!widthOf && !heightOf) continue;
      const TPoint size = G->St().MeasurePrintCell(c, ARow);
      if (widthOf) Width[j] = std::max(Width[j], size.x);
      if (heightOf) {
        last = size.y;
        largest = std::max(largest, last);
      }
    }
    if (heights && ARow >= 0 && ARow < rowCount) R.MeasuredRowHeights[ARow] = largest > 0 ? largest : last;
  };
  // The columns visit measures a cell of, for its width, its height or both: read again with each
  // block of rows ahead (no code of a program's runs while rows are taken sized ahead).
  struct TVisited {
    Integer Col;
    bool ForWidth, ForHeight;
  };
  std::vector<TVisited> visited;
  auto readVisited = [&] {
    visited.clear();
    for (Integer j = first; j <= Range.Right; ++j) {
      const bool forWidth = measured(j), forHeight = heights && j >= Range.Left;
      if (forWidth || forHeight) visited.push_back({j, forWidth, forHeight});
    }
  };
  // A row whose every cell visit would measure the rows ahead sized (see
  // TPrintMeasurePass::TColumnFont::AheadCellWidths), taken as visit takes the cells' sizes;
  // false, nothing taken, for another row. Such cells hold no properties, so no merge.
  auto takeSizedAhead = [&](Integer ARow) {
    if (fixedWidth || pass.ColumnLooks != TPrintMeasurePass::clKept || pass.AheadOnThreads <= 0) return false;
    for (const TVisited& v : visited) {
      const TPrintMeasurePass::TColumnFont* kept = pass.ColumnFont(v.Col);
      if (!kept || kept->AheadCellWidth(ARow) < 0) return false;
    }
    Integer largest = 0, last = 0;
    for (const TVisited& v : visited) {
      const TPrintMeasurePass::TColumnFont* kept = pass.ColumnFont(v.Col);
      if (v.ForWidth) Width[v.Col] = std::max(Width[v.Col], kept->AheadCellWidth(ARow));
      if (v.ForHeight) {
        last = std::max(kept->LineHeight, 0);
        largest = std::max(largest, last);
      }
    }
    if (heights && ARow >= 0 && ARow < rowCount) R.MeasuredRowHeights[ARow] = largest > 0 ? largest : last;
    return true;
  };
  for (Integer r = 0; r < fixedRows; ++r) visit(r);
  // The texts of the rows ahead are measured together, once the columns' fonts are known.
  Integer aheadTo = Range.Top, aheadRows = std::max(R.AheadRows, 1);
  readVisited();
  for (Integer r = Range.Top; r <= Range.Bottom; ++r) {
    if (r > aheadTo && !fixedWidth) {
      const Integer last = Range.Bottom - r < aheadRows ? Range.Bottom : r + (aheadRows - 1);
      const Integer measured = MeasurePrintTextsAhead(G, first, Range.Right, r, last);
      aheadTo = measured >= 0 ? last : r;
      readVisited();
      // Rows whose cells the rows ahead size read no text again: their blocks stay large.
      if (measured >= 0)
        aheadRows = std::max(measured > 0 || pass.AheadOnThreads > 0 ? R.AheadRows : R.KnownAheadRows, 1);
    }
    if (!takeSizedAhead(r)) visit(r);
  }
  R.WidthCache.push_back({R.FontScale, Width});
}

bool TGridPrintLayout::KnownWidths() {
  if (!R.UseWidthCache) return false;
  for (const TPrintRun::TMeasuredWidths& known : R.WidthCache)
    if (known.Scale == R.FontScale && known.Widths.size() == Width.size()) {
      Width = known.Widths;
      return true;
    }
  return false;
}

void TGridPrintLayout::FitToPage() {
  const TFitToPage fit = S->GetFitToPage();
  if (fit == fpNever) return;
  // Summed in 64 bits: the settings may hold any Integer.
  const Int64 total = RangeWidth(true);
  const Int64 spacingTotal = (static_cast<Int64>(Range.Right) - Range.Left + 1) * R.Spacing;
  const Int64 room = static_cast<Int64>(R.PageWidth) - R.RightMargin - R.LeftMargin - spacingTotal;
  Double scale = 1.0;
  if (total != spacingTotal) scale = static_cast<Double>(room) / static_cast<Double>(total - spacingTotal);
  if (fit == fpShrink && scale > 1) scale = 1;
  if (fit == fpGrow && scale < 1) scale = 1;
  if (fit == fpCustom && scale != 1 && G->OnFitToPage) {
    bool allow = true;
    G->OnFitToPage(G, scale, allow);
    if (!allow) scale = 1;
  }
  if (scale == 1) return;
  // Margins wider than the page, or a handler's answer, may ask for any factor: the columns keep
  // a thousandth of their width at least and grow a thousandfold at most.
  R.FitScale = std::clamp(scale, MinFitScale, MaxFitScale);
  // What the page leaves the printed columns' own widths, between the margins and the spacing.
  Int64 printed = 0;
  for (Integer j = Range.Left; j <= Range.Right; ++j) printed += R.ColumnPrinted(j) ? 1 : 0;
  const Int64 textRoom = static_cast<Int64>(R.PageWidth) - R.RightMargin - R.LeftMargin - printed * R.Spacing;
  if (S->GetNoAutoSize() || S->GetUseFixedWidth() || textRoom <= 0) {
    for (Integer& w : Width) w = w > 0 ? std::max(1, ScaledSize(w, R.FitScale)) : w;
  } else {
    FitMeasuredWidths(textRoom);
  }
  R.HeaderTextHeight = RoundInt(R.HeaderTextHeight * R.FitScale);
}

Int64 TGridPrintLayout::RangeWidth(bool WithSpacing) const {
  Int64 total = 0;
  for (Integer j = Range.Left; j <= Range.Right; ++j)
    if (R.ColumnPrinted(j)) total += static_cast<Int64>(Width[j]) + (WithSpacing ? R.Spacing : 0);
  return total;
}

// Text does not scale in proportion to its font: glyph advances are whole device pixels and font
// heights whole tenths of a millimetre, so a text fitted by the factor alone runs out of its cell
// at small scales. The columns therefore take the widths their cells measure in the fitted fonts
// (pictures and rich text keep their size), the scale shrinking again while they are wider than
// the room; the room left over is shared out in proportion. Where even the smallest font is too
// wide, the widest columns are cut to what the others leave, and their text ends at the cell's
// edge. Every printed column keeps a width of at least 0.1 mm.
void TGridPrintLayout::FitMeasuredWidths(Int64 Room) {
  const std::vector<Integer> natural = Width;
  auto measure = [&] {
    R.FontScale = R.FitScale;
    ColumnWidths();
    R.FontScale = 1.0;
    for (std::size_t j = 0; j < Width.size(); ++j)
      if (natural[j] > 0) Width[j] = std::max(Width[j], 1);
    return RangeWidth(false);
  };
  Int64 text = measure();
  for (Integer attempt = 0; attempt < 4 && text > Room; ++attempt) {
    const Double before = R.FitScale;
    const Int64 wider = text;
    R.FitScale = std::max(MinFitScale, R.FitScale * static_cast<Double>(Room) / static_cast<Double>(text));
    text = measure();
    if (R.FitScale == before || text >= wider) break;
  }
  if (text <= 0) return;
  if (text <= Room) {
    const Double share = static_cast<Double>(Room) / static_cast<Double>(text);
    for (Integer& w : Width) w = w > 0 ? std::max(1, ScaledSize(w, share)) : w;
    return;
  }
  CapWidestColumns(Room);
}

// The widest printed columns of the range cut to one width, the largest that makes their widths
// sum to Room at most; no column below 0.1 mm.
void TGridPrintLayout::CapWidestColumns(Int64 Room) {
  std::vector<Integer> widths;
  for (Integer j = Range.Left; j <= Range.Right; ++j)
    if (R.ColumnPrinted(j) && Width[j] > 0) widths.push_back(Width[j]);
  std::sort(widths.begin(), widths.end());
  // With the k narrowest columns kept, the others share what they leave.
  Int64 kept = 0;
  Int64 cap = widths.empty() ? 1 : widths.back();
  const Int64 count = static_cast<Int64>(widths.size());
  for (Int64 k = 0; k < count; ++k) {
    const Int64 share = (Room - kept) / (count - k);
    if (share < widths[k]) {
      cap = std::max<Int64>(share, 1);
      break;
    }
    kept += widths[k];
  }
  for (Integer j = Range.Left; j <= Range.Right; ++j)
    if (Width[j] > cap) Width[j] = static_cast<Integer>(cap);
}

void TGridPrintLayout::FillPageColumn() {
  const Integer first = C1;
  const Integer fixedCols = G->GetFixedCols();
  RepeatCols = fixedCols > 0 && S->GetRepeatFixedCols() && (Range.Left < first || fixedCols < Range.Left);
  Integer fw = 0;
  if (RepeatCols)
    for (Integer c = 0; c < fixedCols; ++c) fw += Width[c] + R.Spacing;
  const Integer limit = R.PageWidth - R.RightMargin;
  Integer x = fw;
  // Repeated fixed columns wider than the page leave no column to take back.
  const bool filled = x <= limit;
  while (x <= limit && C1 <= Range.Right) {
    x += Width[C1] + R.Spacing;
    if (x <= limit) ++C1;
  }
  if (filled && x > limit) {
    x -= Width[C1] + R.Spacing;
    --C1;
  }
  // A page column always takes its first column and the next one.
  if (C1 <= first) C1 = first + 1;
  C1 = std::min(C1, Range.Right);
  if (C1 < Range.Right) R.SeveralPageColumns = true;
  G->St().FPrintPageWidth = x;
  PlaceColumns(x, fw);
}

void TGridPrintLayout::PlaceColumns(Integer X, Integer FixedWidth) {
  const Integer fixedCols = G->GetFixedCols();
  const Integer start = S->GetCentered() ? 0 : R.LeftMargin;
  Indent[C0] = start;
  if (RepeatCols) Indent[0] = start;
  for (Integer j = C0; j <= C1; ++j)
    Indent[j + 1] = Indent[j] + (ColumnPrinted(j) ? Width[j] + R.Spacing : 0);
  G->St().FPrintColStart = C0;
  G->St().FPrintColEnd = C1;
  if (RepeatCols)
    for (Integer c = 1; c < fixedCols; ++c) Indent[c] = Indent[c - 1] + Width[c - 1] + R.Spacing;
  // Every indent moves once: the page column's and the repeated fixed columns' (those left of it).
  const Integer offset = S->GetCentered() && X < R.PageWidth ? (R.PageWidth - X) / 2 : 0;
  for (Integer j = C0; j <= C1 + 1; ++j) Indent[j] += offset + FixedWidth;
  if (RepeatCols)
    for (Integer c = 0; c < std::min(fixedCols, C0); ++c) Indent[c] += offset;
}

Integer TGridPrintLayout::HeaderSpace(bool WithTitleHeight) {
  const Integer header = PrintLength(S->GetHeaderSize()), footer = PrintLength(S->GetFooterSize());
  R.HeaderSize = S->GetScaleHeader() ? RoundInt(header * R.FitScale) : header;
  R.FooterSize = S->GetScaleFooter() ? RoundInt(footer * R.FitScale) : footer;
  const TPrintPosition title = S->GetTitle();
  if (!IsTopPosition(S->GetTime()) && !IsTopPosition(S->GetDate()) && !IsTopPosition(S->GetPageNr()) &&
      !IsTopPosition(title))
    return R.HeaderSize;
  Integer h = R.Gap + R.HeaderTextHeight + R.HeaderSize;
  const Integer lines = S->GetTitleLines()->GetCount();
  if (lines == 0 || !IsTopPosition(title)) return h;
  const Integer t = WithTitleHeight ? G->St().PrintPageHeaderFooter() : 0;
  if (t != 0 && (R.Mode == TPrintRun::pmPrintDraw || R.Mode == TPrintRun::pmPrintCount))
    return h + t + R.HeaderSize;
  return h + (lines - 1) * R.HeaderTextHeight;
}

Integer TGridPrintLayout::FooterSpace() const {
  const TPrintPosition title = S->GetTitle();
  if (!IsBottomPosition(S->GetTime()) && !IsBottomPosition(S->GetDate()) && !IsBottomPosition(S->GetPageNr()) &&
      !IsBottomPosition(title))
    return R.Gap + R.FooterTextHeight + R.FooterSize;
  Integer f = 2 * (R.Gap + R.FooterTextHeight) + R.FooterSize;
  const Integer lines = S->GetTitleLines()->GetCount();
  if (lines > 0 && IsBottomPosition(title)) f += (lines - 1) * R.FooterTextHeight;
  return f;
}

bool TGridPrintLayout::RowPrinted(Integer ARow) {
  if (!SelectedOnly) return true;
  if (ARow < G->GetFixedRows() && S->GetFixedCellsAlways()) return true;
  TMouseActions* mouse = G->GetMouseActions();
  if (mouse->GetDisjunctRowSelect())
    return G->GetRowSelect(mouse->GetRowSelectPersistent() ? G->DisplToRealRow(ARow) : ARow);
  const TGridRect sel = G->GetSelection();
  return ARow >= std::min(sel.Top, sel.Bottom) && ARow <= std::max(sel.Top, sel.Bottom);
}

bool TGridPrintLayout::ColumnPrinted(Integer ACol) {
  if (!SelectedOnly) return true;
  TMouseActions* mouse = G->GetMouseActions();
  if (mouse->GetDisjunctRowSelect()) return true;
  if (ACol < G->GetFixedCols() && S->GetFixedCellsAlways()) return true;
  if (mouse->GetDisjunctColSelect()) return G->GetColSelect(G->DisplToRealCol(ACol));
  const TGridRect sel = G->GetSelection();
  return ACol >= std::min(sel.Left, sel.Right) && ACol <= std::max(sel.Left, sel.Right);
}

Integer TGridPrintLayout::PrintRow(Integer Y, Integer ARow) {
  if (RepeatCols) G->PrintCell(Y, 0, G->GetFixedCols() - 1, ARow);
  return G->PrintCell(Y, C0, C1, ARow);
}

void TGridPrintLayout::EndPage(Integer Y) {
  if (R.Drawing() && InPageRange(R.Page + 1)) {
    const TPrintBorders borders = S->GetBorders();
    const Integer top = -H - RoundInt(PrintLength(S->GetTitleSpacing()) * R.FitScale);
    const Integer bottom = Y + R.Gap / 2;
    const Integer left = RepeatCols ? Indent[0] : Indent[C0];
    const Integer right = Indent[C1 + 1];
    auto line = [this](Integer X1, Integer Y1, Integer X2, Integer Y2) {
      Canvas->MoveTo(X1, Y1);
      Canvas->LineTo(X2, Y2);
    };
    if (borders == pbAround || borders == pbAroundVertical || borders == pbAroundHorizontal) {
      Canvas->MoveTo(left, top);
      Canvas->LineTo(right, top);
      Canvas->LineTo(right, bottom);
      Canvas->LineTo(left, bottom);
      Canvas->LineTo(left, top);
    }
    if (borders == pbDouble || borders == pbHorizontal || borders == pbAroundHorizontal) line(left, bottom, right, bottom);
    if ((borders == pbDouble || borders == pbVertical || borders == pbAroundVertical) && RepeatCols)
      for (Integer c = 0; c < G->GetFixedCols(); ++c) line(Indent[c], top, Indent[c], bottom);
  }
  ++R.Page;
}

void TGridPrintLayout::BeginNextPage() {
  const Integer page = R.Page + 1;
  if (!InPageRange(page)) return;
  // The first page of the range is the one the document began with.
  if (R.Mode == TPrintRun::pmPrintDraw && R.Page >= G->St().FPrintPageFrom) Printer()->NewPage();
  SetMapMode(Canvas->GetHandle(), MM_LOMETRIC);
  if (R.Drawing() && G->OnPrintPage) G->OnPrintPage(G, Canvas, page, R.PageWidth, R.PageHeight);
}

void TGridPrintLayout::PrintRows() {
  const Integer fixedRows = G->GetFixedRows();
  const auto state = Range.Top <= fixedRows && Range.Bottom >= G->GetRowCount() - 1 - G->GetFixedFooters()
                         ? TNeoStringGrid::esExportNewRow
                         : TNeoStringGrid::esExportSelRow;
  Integer row = Range.Top, y = 0;
  bool pageStart = true;
  while (row <= Range.Bottom && !Stop) {
    G->ExportNotification(state, row);
    if (pageStart) {
      if (G->OnPrintPageTopBottomSize) G->OnPrintPageTopBottomSize(G, Canvas, R.Page + 1, H, F);
      y = -H;
      G->St().PrintPageHeaderFooter();
      y -= RoundInt(PrintLength(S->GetTitleSpacing()) * R.FitScale);
      // The fixed rows head every page whose first row is not one of them.
      if (S->GetRepeatFixedRows() && fixedRows > 0 && row >= fixedRows)
        for (Integer r = 0; r < fixedRows; ++r) y -= PrintRow(y, r);
      pageStart = false;
    }
    if (RowPrinted(row)) y -= PrintRow(y, row);
    ++row;
    const Integer h = row < G->GetRowCount() ? G->St().PrintRowHeight(row) : 0;
    bool newPage = false;
    if (G->OnPrintNewPage) G->OnPrintNewPage(G, row, newPage);
    const bool full = y - h < R.PageHeight + F;
    if ((row > Range.Bottom || full || newPage) && R.Drawing()) {
      if (G->OnPrintPageDone) G->OnPrintPageDone(G, Canvas, row, y, R.Page + 1, R.PageWidth, R.PageHeight);
      bool cancel = false;
      if (G->OnPrintCancel) G->OnPrintCancel(G, R.Page + 1, cancel);
      if (cancel) Stop = true;
    }
    // A break after the range's last row would only leave an empty page.
    if (row <= Range.Bottom && (full || newPage)) {
      EndPage(y);
      ++R.PageRow;
      H = HeaderSpace(false);
      F = FooterSpace();
      pageStart = true;
      // Without a page count, the layout ends with the last page to draw.
      if (G->St().FFastPrint && R.Page >= G->St().FPrintPageTo) {
        row = Range.Bottom + 1;
        Stop = true;
      }
      if (!Stop) BeginNextPage();
    }
  }
  if (pageStart) return;
  EndPage(y);
  if (C1 + 1 <= Range.Right && !Stop) BeginNextPage();
}

Integer TGridPrintLayout::Run() {
  SetUp();
  PageSize();
  ColumnWidths();
  FitToPage();
  if (G->OnPrintSetColumnWidth)
    for (Integer j = Range.Left; j <= Range.Right; ++j) G->OnPrintSetColumnWidth(G, j, Width[j]);
  C0 = C1 = Range.Left;
  while (C1 <= Range.Right && !Stop) {
    ++R.PageColumn;
    R.PageRow = 0;
    FillPageColumn();
    H = HeaderSpace(true);
    F = FooterSpace();
    if (R.Drawing() && G->OnPrintPage && R.PageColumn == 1 && InPageRange(R.Page + 1))
      G->OnPrintPage(G, Canvas, R.Page + 1, R.PageWidth, R.PageHeight);
    PrintRows();
    C0 = C1 = C1 + 1;
  }
  R.FontScale = 1.0;
  if (G->OnPrintDone) G->OnPrintDone(G);
  return R.Page;
}

// Whether no code of a program's runs while the pass measures plain text, so that nothing can
// change a column's look between two of its cells, and a cell's look depends on nothing but its
// column, its row's kind and its own properties: no handler of the events measuring a cell fires,
// the grid's class keeps the routines measuring reaches that a program's class may override, no
// number colours or disabled rows tint the font, and no graphic prints (a graphic's object may be
// a program's). Where the compiler cannot tell the routines a class keeps, the pass reads each
// cell's look.
bool TGridPrintLayout::ColumnLooksHold(TNeoStringGrid* g) {
  TNeoStringGrid::TState& st = g->St();
  if (g->OnGetCellPrintColor || g->OnGetCellGradient || g->OnGetWordWrap || g->OnGetAlignment || g->OnIsFixedCell ||
      g->OnGetDisplText || g->OnGetDisplWideText || g->OnGetFloatFormat || g->OnCustomCellSize || g->OnHasFilterEdit)
    return false;
  if (g->GetAutoColor()->IsActive() || g->GetPrintSettings()->GetPrintGraphics() ||
      st.FMouseActions->GetHotmailRowSelect() || (st.FUseDisabledFont && (st.FUseEnabledRows || !g->GetEnabled())))
    return false;
  namespace gr = gridroutine;
  return KeepsOwnRoutines(*g, {gr::GetVisualProperties, gr::IsFixed, gr::DoIsFixedCell, gr::GetCellBaseFont,
                               gr::DoGetCellPrintColor, gr::DoGetAlignment, gr::DoGetWordWrap, gr::DoHasFilterEdit,
                               gr::GetDisplayCellText, gr::GetCellType, gr::ExportCell, gr::GetFormattedCell});
}

bool PrintColumnLooksHold(TNeoStringGrid* Grid) { return TGridPrintLayout::ColumnLooksHold(Grid); }

// ---------------------------------------------------------------------------------------------
// The grid's members
// ---------------------------------------------------------------------------------------------
Integer TNeoStringGrid::PrintGrid(TCanvas* Canvas, Integer Mode, bool SelectedOnly, Integer TotalPages) {
  TGridPrintLayout layout(this, Canvas, Mode, SelectedOnly, TotalPages);
  return layout.Run();
}

namespace {

// esExportStart now and esExportDone on every exit.
class TExportScope {
public:
  explicit TExportScope(TNeoStringGrid* AGrid) : FGrid(AGrid) {
    FGrid->ExportNotification(TNeoStringGrid::esExportStart, -1);
  }
  ~TExportScope() { FGrid->ExportNotification(TNeoStringGrid::esExportDone, -1); }
  TExportScope(const TExportScope&) = delete;
  TExportScope& operator=(const TExportScope&) = delete;

private:
  TNeoStringGrid* FGrid;
};

// The document the print driver began: ended on every exit, also after a failure (the failure
// then goes on), or discarded when the print ends before it draws.
class TOwnDocument {
public:
  explicit TOwnDocument(TPrinter* APrinter) : FPrinter(APrinter->GetPrinting() ? nullptr : APrinter) {
    if (FPrinter) FPrinter->BeginDoc();
  }
  ~TOwnDocument() {
    if (!FPrinter || !FPrinter->GetPrinting()) return;
    try {
      FPrinter->EndDoc();
    } catch (const Exception&) {
      // The failure that left the run early is the one the caller hears of.
    }
  }
  TOwnDocument(const TOwnDocument&) = delete;
  TOwnDocument& operator=(const TOwnDocument&) = delete;
  void Finish() {
    if (FPrinter) FPrinter->EndDoc();
  }
  void Discard() {
    if (FPrinter) FPrinter->Abort();
  }

private:
  TPrinter* FPrinter;
};

// The gap of the print font at its mapped height on a canvas in 0.1 mm.
Integer MeasureGap(TNeoStringGrid* AGrid, TCanvas* ACanvas) {
  neoprint::TMapModeScope mode(ACanvas->GetHandle(), MM_LOMETRIC);
  TCanvasStateScope saved(ACanvas, TCanvasStateScope::PenBrushAndFont);
  TFont* font = AGrid->GetPrintSettings()->GetFont();
  ACanvas->GetFont()->Assign(font);
  ACanvas->GetFont()->SetHeight(AGrid->St().MapFontHeight(font->GetSize()));
  return ACanvas->TextHeight(u"gh") / 8;
}

// A device context for the counting run when the grid's canvas has none.
class TCountingCanvas {
public:
  explicit TCountingCanvas(TCanvas* AGridCanvas) {
    if (AGridCanvas->HandleAllocated()) {
      FCanvas = AGridCanvas;
      return;
    }
    FBitmap.SetSize(1, 1);
    FCanvas = FBitmap.GetCanvas();
  }
  TCanvas* Canvas() const { return FCanvas; }

private:
  TBitmap FBitmap;
  TCanvas* FCanvas = nullptr;
};

}  // namespace

void TNeoStringGrid::Print() { PrintRect(TGridRect{0, 0, GetColCount() - 1, GetRowCount() - 1}); }

void TNeoStringGrid::PrintSelection() { PrintRect(GetSelection()); }

void TNeoStringGrid::PrintSelectedRows() {
  TGridPrintLayout::PrintOnPrinter(this, TGridRect{0, 0, GetColCount() - 1, GetRowCount() - 1}, true);
}

void TNeoStringGrid::PrintSelectedCols() { PrintSelectedRows(); }

void TNeoStringGrid::PrintRect(const TGridRect& Gridrect) { TGridPrintLayout::PrintOnPrinter(this, Gridrect, false); }

void TNeoStringGrid::PrintDraw(TCanvas* Canvas, TRect DrawRect) {
  PrintDrawRect(Canvas, DrawRect, TGridRect{0, 0, GetColCount() - 1, GetRowCount() - 1});
}

void TNeoStringGrid::PrintDrawRect(TCanvas* Canvas, TRect DrawRect, const TGridRect& Gridrect) {
  TGridPrintLayout::DrawFirstPage(this, Canvas, DrawRect, Gridrect);
}

void TGridPrintLayout::PrintOnPrinter(TNeoStringGrid* AGrid, const TGridRect& ARange, bool ASelectedOnly) {
  TExportScope exporting(AGrid);
  AGrid->St().FPrintRange = ARange;
  TPrintSettings* settings = AGrid->GetPrintSettings();
  TPrinter* printer = Printer();
  if (!printer->GetPrinting() && !settings->GetUseDefaultOrientation())
    printer->SetOrientation(settings->GetOrientation());
  printer->SetTitle(settings->GetJobName());
  TOwnDocument document(printer);
  HDC dc = printer->GetHandle();
  const Integer ppiX = GetDeviceCaps(dc, LOGPIXELSX), ppiY = GetDeviceCaps(dc, LOGPIXELSY);
  AGrid->St().FPrintPageRectangle = TRect{0, 0, RoundInt(254.0 / ppiX * GetDeviceCaps(dc, HORZRES)),
                                     RoundInt(254.0 / ppiY * GetDeviceCaps(dc, VERTRES))};
  TPrintRun& run = AGrid->St().GetPrintRun();
  run.UseRowCache = false;
  run.RowHeights.clear();
  // Both runs lay rows out with the gap of the printer's page.
  run.PresetGap = MeasureGap(AGrid, printer->GetCanvas());
  struct TGapReset {
    TPrintRun& Run;
    ~TGapReset() { Run.PresetGap = -1; }
  } gapReset{run};

  Integer count = INT_MAX;
  if (!AGrid->St().FFastPrint) {
    TCountingCanvas counting(AGrid->GetCanvas());
    neoprint::TMapModeScope mode(counting.Canvas()->GetHandle(), MM_LOMETRIC);
    count = AGrid->PrintGrid(counting.Canvas(), TPrintRun::pmPrintCount, ASelectedOnly, -1);
    run.UseRowCache = true;
  }
  AGrid->St().FPrintPageFrom = 1;
  AGrid->St().FPrintPageTo = count;
  AGrid->St().FPrintPageNum = count;
  if (AGrid->OnPrintStart) {
    AGrid->OnPrintStart(AGrid, count, AGrid->St().FPrintPageFrom, AGrid->St().FPrintPageTo);
    if (AGrid->St().FPrintPageFrom == 0 || AGrid->St().FPrintPageTo == 0 || AGrid->St().FPrintPageTo < AGrid->St().FPrintPageFrom) {
      document.Discard();
      return;
    }
  }
  TCanvas* canvas = printer->GetCanvas();
  {
    neoprint::TMapModeScope mode(dc, MM_LOMETRIC);
    canvas->GetBrush()->SetColor(clWhite);
    canvas->GetPen()->SetColor(clWhite);
    AGrid->St().FPrintPageNum = AGrid->St().FPrintPageTo;
    AGrid->PrintGrid(canvas, TPrintRun::pmPrintDraw, ASelectedOnly, count);
  }
  document.Finish();
}

void TGridPrintLayout::DrawFirstPage(TNeoStringGrid* AGrid, TCanvas* ACanvas, const TRect& ADraw,
                                     const TGridRect& ARange) {
  AGrid->St().FPrintRange = ARange;
  AGrid->St().FPrintPageRectangle = ADraw;
  AGrid->St().FPrintPageFrom = AGrid->St().FPrintPageTo = AGrid->St().FPrintPageNum = 1;
  TPrintRun& run = AGrid->St().GetPrintRun();
  run.UseRowCache = false;
  run.RowHeights.clear();
  neoprint::TMapModeScope mode(ACanvas->GetHandle(), MM_LOMETRIC);
  AGrid->PrintGrid(ACanvas, TPrintRun::pmPrintDraw, false, 1);
}

// ---------------------------------------------------------------------------------------------
// The preview
// ---------------------------------------------------------------------------------------------
void TGridPrintLayout::Preview(TNeoStringGrid* AGrid, TCanvas* ACanvas, const TRect& ADisplay,
                               const TGridRect& ARange, bool ASelectedOnly) {
  TExportScope exporting(AGrid);
  struct TPreviewFlag {
    bool& Flag;
    ~TPreviewFlag() { Flag = false; }
  } previewing{AGrid->St().FPrintPreviewing};
  AGrid->St().FPrintRange = ARange;
  neoprint::TMapModeScope mode(ACanvas->GetHandle(), MM_LOMETRIC);
  AGrid->St().FPrintPageRectangle = ADisplay;
  TPrintRun& run = AGrid->St().GetPrintRun();
  run.UseRowCache = false;
  run.RowHeights.clear();
  // The drawing run lays out on the same canvas with the same settings: the column widths the
  // counting run measured are its own.
  struct TWidthCacheOff {
    TPrintRun& Run;
    ~TWidthCacheOff() {
      Run.UseWidthCache = false;
      Run.WidthCache.clear();
    }
  } widthCacheOff{run};
  run.UseWidthCache = false;
  Integer count = 1;
  if (!AGrid->St().FFastPrint) {
    count = AGrid->PrintGrid(ACanvas, TPrintRun::pmPreviewCount, ASelectedOnly, -1);
    AGrid->St().FPrintPageNum = count;
    run.UseRowCache = true;
    run.UseWidthCache = true;
  }
  AGrid->St().FPrintPreviewing = true;
  // The event decides whether the preview is drawn; the page range decides which page.
  Integer from = 1, to = count;
  if (AGrid->OnPrintStart) AGrid->OnPrintStart(AGrid, count, from, to);
  if (from <= 0 || to <= 0 || to < from) return;
  AGrid->St().FPrintPageRectangle = ADisplay;
  AGrid->PrintGrid(ACanvas, TPrintRun::pmPreviewDraw, ASelectedOnly, count);
}

void TNeoStringGrid::PrintPreview(TCanvas* Canvas, TRect Displayrect) {
  PrintPreviewRect(Canvas, Displayrect, TGridRect{0, 0, GetColCount() - 1, GetRowCount() - 1});
}

void TNeoStringGrid::PrintPreviewRect(TCanvas* Canvas, TRect Displayrect, const TGridRect& Gridrect) {
  TGridPrintLayout::Preview(this, Canvas, Displayrect, Gridrect, false);
}

void TNeoStringGrid::PrintPreviewSelection(TCanvas* Canvas, TRect Displayrect) {
  PrintPreviewRect(Canvas, Displayrect, GetSelection());
}

void TNeoStringGrid::PrintPreviewSelectedRows(TCanvas* Canvas, TRect Displayrect) {
  TGridPrintLayout::Preview(this, Canvas, Displayrect, TGridRect{0, 0, GetColCount() - 1, GetRowCount() - 1}, true);
}

void TNeoStringGrid::PrintPreviewSelectedCols(TCanvas* Canvas, TRect Displayrect) {
  PrintPreviewSelectedRows(Canvas, Displayrect);
}
