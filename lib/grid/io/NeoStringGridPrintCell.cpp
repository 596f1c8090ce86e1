// Printed cells: the print size of a cell, the print height of a row and one printed row of a page
// column, on the run's canvas in 0.1 mm (MM_LOMETRIC, y upward).
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <new>
#include <thread>
#include <utility>
#include <vector>

#include "lib/grid/cells/NeoCellColorSettings.h"
#include "lib/grid/cells/NeoCellGraphic.h"
#include "lib/grid/core/NeoGridEditors.h"
#include "lib/grid/core/NeoGridLists.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/io/NeoGridPrintDraw.h"
#include "lib/grid/io/NeoGridPrintRun.h"
#include "lib/grid/io/NeoGridTextPlacement.h"
#include "lib/grid/io/NeoPrintSettings.h"
#include "lib/grid/core/NeoStringGridRoutinesInternal.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/grid/data/NeoFilterDropDown.h"
#include "lib/gridutil/NeoGridUtilPaint.h"
#include "lib/gridutil/NeoGridUtilText.h"
#include "lib/render/NeoHTMLEngine.h"
#include "platform/rtl/HugePages.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Sanitizers.h"
#include "platform/rtl/TakesOnThreads.h"
#include "platform/ui/CanvasScope.h"
#include "platform/win/GdiTextWidths.h"
#include "platform/win/WinGdi.h"

namespace {

using neoprint::DrawInDevicePixels;
using neoprint::TMapModeScope;

Integer RoundInt(Double Value) { return static_cast<Integer>(Round(Value)); }

// The DrawText flags of the printed cells.
constexpr UINT MeasureWrapFlags = 0x0C10;    // word break, calculate, no prefix
constexpr UINT WrapFlags = 0x2850;           // word break, expand tabs, no prefix, edit control
constexpr UINT EllipsisFlags = 0xA820;       // single line, no prefix, edit control, end ellipsis
constexpr UINT SingleLineFlags = 0x2820;     // single line, no prefix, edit control

UINT HorizontalFlag(TAlignment HAlign) { return HAlign == taCenter ? 1u : HAlign == taRightJustify ? 2u : 0u; }
UINT VerticalFlag(TVAlignment VAlign) { return VAlign == vtaCenter ? 4u : VAlign == vtaBottom ? 8u : 0u; }

// The text's lines as the cell shows them.
std::vector<String> CellLines(String Text, bool MultiLine) {
  std::vector<String> lines;
  if (Text.empty()) lines.push_back(String());
  while (!Text.empty()) {
    String line;
    TakeFirstLine(Text, MultiLine, line);
    lines.push_back(line);
  }
  return lines;
}

// The escapement of text turned by Angle degrees on the print canvas. MM_LOMETRIC keeps glyphs
// upright and turns them as the screen does, so printed text turns the way the grid shows it;
// with PrinterDriverFix a driver that turns landscape pages by 90 degrees gets it the other way.
// The printer is asked once a run.
Integer PrintedEscapement(Integer Angle, bool DriverFix, TPrintRun& Run) {
  if (!DriverFix) return 10 * Angle;
  if (Run.PrinterLandscapeAngle < 0) Run.PrinterLandscapeAngle = PrinterOrientationAngle();
  return Run.PrinterLandscapeAngle != 270 ? -10 * Angle : 10 * Angle;
}

bool IsCheckGraphic(TCellType Type) {
  return Type == ctCheckBox || Type == ctDataCheckBox || Type == ctVirtCheckBox || Type == ctRowCheckBox;
}

}  // namespace

TPrintRun& TNeoStringGrid::TState::GetPrintRun() {
  if (!FPrintRun) FPrintRun = std::make_shared<TPrintRun>();
  return *FPrintRun;
}

Integer TNeoStringGrid::TState::MapFontHeight(Integer PointSize) {
  // In floating point: a font of any size at any fit scale gives a height within Integer. A font
  // fitted below 0.1 mm keeps 0.1 mm: a height of 0 would select the default height, and a page
  // fitted around a long text would print every cell's text at that size.
  Double height = std::trunc(PointSize * 254.0 / 72.0 * GetPrintRun().FontScale);
  if (height == 0 && PointSize != 0) height = PointSize > 0 ? 1 : -1;
  return -static_cast<Integer>(
      std::clamp(height, static_cast<Double>(-INT_MAX), static_cast<Double>(INT_MAX)));
}

Integer TNeoStringGrid::TState::MapFontSize(Integer Height) { return static_cast<Integer>(std::trunc(Height * 72.0 / 254)); }

void TNeoStringGrid::TState::DoCustomCellSize(TCanvas* Canvas, Integer ACol, Integer ARow, TPoint& ASize, bool Printing) {
  if (Grid->OnCustomCellSize) Grid->OnCustomCellSize(Grid, Canvas, ACol, ARow, ASize, Printing);
}

// ---------------------------------------------------------------------------------------------
// The cell's font, brush and text as printed
// ---------------------------------------------------------------------------------------------
namespace {

struct TPrintedLook {
  TFont Font;
  TBrush Brush;
  TColor ColorTo = clNone;
  TVAlignment VAlign = vtaTop;
  bool WordWrap = false;
};

}  // namespace

// Font selects what Source at Height selects, and draws in its colour.
static bool SameFont(TFont* Font, TFont* Source, Integer Height) {
  return Font->GetHeight() == Height && Font->GetName() == Source->GetName() && Font->GetStyle() == Source->GetStyle() &&
         Font->GetColor() == Source->GetColor() && Font->GetCharset() == Source->GetCharset() &&
         Font->GetOrientation() == Source->GetOrientation() && Font->GetPitch() == Source->GetPitch() &&
         Font->GetQuality() == Source->GetQuality();
}

// The canvas takes Source's font at Height, unless it holds that font already.
static void SelectPrintFont(TCanvas* Canvas, TFont* Source, Integer Height) {
  TFont* font = Canvas->GetFont();
  if (SameFont(font, Source, Height)) return;
  font->Assign(Source);
  font->SetHeight(Height);
}

// The visual properties of cell (ACol real, ARow) for printing, the font starting from Base at the
// size of the grid's own font; the canvas takes the font at its mapped height.
static void ReadPrintedLook(TNeoStringGrid* Grid, TCanvas* Canvas, TFont* Base, Integer ACol, Integer ARow,
                            TPrintedLook& Look) {
  Look.Font.Assign(Base);
  Look.Font.SetSize(Grid->GetFont()->GetSize());
  Look.Brush.SetStyle(bsSolid);
  TGridDrawState state;
  TColor mirror = clNone, mirrorTo = clNone;
  TAlignment hAlign = taLeftJustify;
  bool wrap = false;
  TCellGradientDirection direction{};
  Grid->GetVisualProperties(Grid->RealToDisplCol(ACol), ARow, state, true, false, true, &Look.Brush, Look.ColorTo,
                            mirror, mirrorTo, &Look.Font, hAlign, Look.VAlign, wrap, direction);
  Look.WordWrap = Grid->GetWordWrap();
  Grid->DoGetWordWrap(ACol, ARow, Look.WordWrap);
  SelectPrintFont(Canvas, &Look.Font, Grid->St().MapFontHeight(Look.Font.GetSize()));
}

// The text a cell (ACol real) holds for printing: none for a data graphic, else the formatted text.
static String StoredPrintedText(TNeoStringGrid* Grid, Integer ACol, Integer ARow) {
  return Grid->HasDataGraphic(ACol, ARow) ? String() : Grid->GetFormattedCell(ACol, ARow);
}

// The text a cell prints (ACol real): the text it holds for printing, a formula's its displayed
// value.
static String PrintedCellText(TNeoStringGrid* Grid, Integer ACol, Integer ARow, bool EnableHTML, Integer& Kind) {
  String text = StoredPrintedText(Grid, ACol, ARow);
  Kind = DetectCellTextKind(text, EnableHTML);
  if (Kind == ctkFormula) Grid->GetDisplayCellText(Grid->RealToDisplCol(ACol), ARow, text);
  return text;
}

// The size the graphic of cell (ACol real, ARow) takes on the page, in 0.1 mm: the size it prints
// at in screen pixels (a picture fitted into Space, in screen pixels too) converted by the pixel
// factor; a bitmap or an interfaced object turned by its CellAngle keeps its size as it stands.
// (0, 0) without a graphic.
static TPoint PrintedGraphicSize(TNeoStringGrid* Grid, const TPrintRun& Run, Integer ACol, Integer ARow,
                                 TPoint Space) {
  TCellGraphic* graphic = Grid->GetCellGraphic(ACol, ARow);
  if (!graphic) return TPoint{0, 0};
  const TPoint size = Grid->GetCellGraphicPrintSize(ACol, ARow, Space.x, Space.y, Run.PixelFactor);
  const TCellType type = graphic->GetCellType();
  if ((type == ctBitmap || type == ctInterface) && graphic->GetCellAngle() != 0) return size;
  return TPoint{RoundInt(size.x * Run.PixelFactor), RoundInt(size.y * Run.PixelFactor)};
}

// ---------------------------------------------------------------------------------------------
// MeasurePrintCell
// ---------------------------------------------------------------------------------------------
TPrintMeasurePass::TPrintMeasurePass(TPrintRun& ARun)
    : FRun(ARun), FOuter(ARun.MeasurePass), FSaved(ARun.Canvas, TCanvasStateScope::PenBrushAndFont) {
  FBase.SetPixelsPerInch(ARun.Canvas->GetFont()->GetPixelsPerInch());
  FBase.Assign(ARun.Canvas->GetFont());
  if (!FOuter) FRun.TextWidths.BeginPass(ARun.Canvas);
  FRun.MeasurePass = this;
}

TPrintMeasurePass::~TPrintMeasurePass() { FRun.MeasurePass = FOuter; }

// Threads reading the rows ahead at most.
constexpr std::size_t MaxReadThreads = 8;

threadtakes::TTakeThreads& TPrintMeasurePass::AheadThreads() {
  if (!FAheadThreads) {
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    FAheadThreads = std::make_unique<threadtakes::TTakeThreads>(std::min(cores, MaxReadThreads));
  }
  return *FAheadThreads;
}

Integer TPrintMeasurePass::LineHeight() { return FRun.TextWidths.LineHeight(FRun.Canvas); }

TPoint TPrintMeasurePass::LineSize(const String& Line) { return FRun.TextWidths.LineSize(FRun.Canvas, Line); }

Integer TPrintMeasurePass::TextWidth(const String& Line) { return FRun.TextWidths.TextWidth(FRun.Canvas, Line); }

void TPrintTextWidths::BeginPass(TCanvas* Canvas) {
  ++FPass;
  HDC dc = Canvas->GetHandle();
  FDevice = TDevice{GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY), GetMapMode(dc)};
}

void TPrintTextWidths::Clear() {
  for (auto& known : FWidths) {
    known->Widths = TKnownTextWidths();
    known->Texts = known->Chars = 0;
  }
  FTexts = 0;
  FChars = 0;
}

TPrintTextWidths::TKnownWidths* TPrintTextWidths::KnownWidths(TCanvas* Canvas) {
  TFont* font = Canvas->GetFont();
  const auto holds = [this, font](const std::unique_ptr<TKnownWidths>& Known) {
    return Known->Device == FDevice && Known->Font.GetPixelsPerInch() == font->GetPixelsPerInch() &&
           SameFont(font, &Known->Font, Known->Font.GetHeight());
  };
  auto known = !FWidths.empty() && holds(FWidths.front()) ? FWidths.begin()
                                                            : std::find_if(FWidths.begin(), FWidths.end(), holds);
  if (known == FWidths.end()) {
    if (FWidths.size() >= FMaxFonts) {
      // A font this pass has not met gives its place, the one furthest back in the list.
      auto unused = std::find_if(FWidths.rbegin(), FWidths.rend(),
                                 [this](const std::unique_ptr<TKnownWidths>& K) { return K->LastPass != FPass; });
      if (unused == FWidths.rend()) return nullptr;
      FTexts -= (*unused)->Texts;
      FChars -= (*unused)->Chars;
      FWidths.erase(std::prev(unused.base()));
    }
    auto made = std::make_unique<TKnownWidths>();
    made->Font.SetPixelsPerInch(font->GetPixelsPerInch());
    made->Font.Assign(font);
    made->Device = FDevice;
    FWidths.push_back(std::move(made));
    known = std::prev(FWidths.end());
  }
  (*known)->LastPass = FPass;
  // The font asked for last is looked for first.
  std::iter_swap(FWidths.begin(), known);
  return FWidths.front().get();
}

Integer TPrintTextWidths::Height(TKnownWidths* Known, TCanvas* Canvas) {
  if (!Known) return Canvas->TextHeight(u"gh");
  if (Known->LineHeight < 0) Known->LineHeight = Canvas->TextHeight(u"gh");
  return Known->LineHeight;
}

Integer TPrintTextWidths::Width(TKnownWidths* Known, TCanvas* Canvas, const String& Line) {
  if (!Known) return Canvas->TextWidth(Line);
  const std::size_t hash = std::hash<StringView>()(Line);
  if (const Integer width = Known->Widths.Find(Line, hash); width >= 0) return width;
  const Integer width = Canvas->TextWidth(Line);
  Keep(Known, Line, hash, width);
  return width;
}

void TPrintTextWidths::Keep(TKnownWidths* Known, StringView Line, std::size_t Hash, Integer Width) {
  if (Width < 0 || FMaxTexts == 0 || Line.size() > FMaxChars || Line.size() > TKnownTextWidths::BlockChars) return;
  if (FTexts + 1 > FMaxTexts || FChars + Line.size() > FMaxChars) Clear();
  if (Known->Widths.Add(Line, Hash, Width)) {
    ++Known->Texts;
    Known->Chars += Line.size();
    ++FTexts;
    FChars += Line.size();
  }
}

const TKnownTextWidths* TPrintTextWidths::KeptWidths(TCanvas* Canvas) {
  TKnownWidths* known = KnownWidths(Canvas);
  return known ? &known->Widths : nullptr;
}

std::size_t TPrintTextWidths::MeasureAhead(TCanvas* Canvas, const std::vector<String>& Lines,
                                          const std::vector<std::size_t>& Hashes, std::size_t FoundAmong,
                                          std::vector<Integer>& Widths) {
  TKnownWidths* known = KnownWidths(Canvas);
  if (!known) return 0;
  // Where every text was measured ahead or found (a later preview's), nothing more is done.
  const auto found = [&](std::size_t I) { return Widths[I] >= 0 || Lines[I].empty(); };
  std::size_t firstUnfound = 0;
  while (firstUnfound < Lines.size() && found(firstUnfound)) ++firstUnfound;
  if (firstUnfound == Lines.size()) return 0;
  // Another column in the font may have kept some of the texts since they were looked up.
  const bool keptSince = known->Widths.Count() != FoundAmong;
  // Each text not found once: those met before in Lines in a small table of their own, which keeps
  // their place among the texts measured.
  TKnownTextWidths met;
  std::vector<StringView> unknown;
  std::vector<std::size_t> unknownHashes;
  constexpr std::size_t NotMeasured = SIZE_MAX;
  std::vector<std::size_t> measuredAs(Lines.size(), NotMeasured);
  std::size_t chars = 0;
  for (std::size_t i = firstUnfound; i < Lines.size(); ++i) {
    if (found(i)) continue;
    if (keptSince && (Widths[i] = known->Widths.Find(Lines[i], Hashes[i])) >= 0) continue;
    if (const Integer place = met.Find(Lines[i], Hashes[i]); place >= 0) {
      measuredAs[i] = static_cast<std::size_t>(place);
      continue;
    }
    if (!met.Add(Lines[i], Hashes[i], static_cast<Integer>(unknown.size()))) continue;
    measuredAs[i] = unknown.size();
    unknown.push_back(Lines[i]);
    unknownHashes.push_back(Hashes[i]);
    chars += Lines[i].size();
  }
  // Widths that would not all stay are left to be measured one by one.
  if (unknown.empty() || FTexts + unknown.size() > FMaxTexts || FChars + chars > FMaxChars) return 0;
  std::vector<Integer> measured(unknown.size(), -1);
  // The canvas's handle comes with its font selected.
  if (!GetTextExtentWidths(Canvas->GetHandle(), unknown.data(), unknown.size(), measured.data())) return 0;
  for (std::size_t i = 0; i < unknown.size(); ++i) Keep(known, unknown[i], unknownHashes[i], measured[i]);
  for (std::size_t i = 0; i < Lines.size(); ++i)
    if (measuredAs[i] != NotMeasured) Widths[i] = measured[measuredAs[i]];
  return unknown.size();
}

Integer TPrintTextWidths::TextWidth(TCanvas* Canvas, const String& Line) {
  return Width(KnownWidths(Canvas), Canvas, Line);
}

Integer TPrintTextWidths::LineHeight(TCanvas* Canvas) { return Height(KnownWidths(Canvas), Canvas); }

TPoint TPrintTextWidths::LineSize(TCanvas* Canvas, const String& Line) {
  TKnownWidths* known = KnownWidths(Canvas);
  const Integer width = Width(known, Canvas, Line);
  return TPoint{width, Height(known, Canvas)};
}

void TPrintMeasurePass::KeepColumnFont(Integer ACol, TFont* Font) {
  if (ACol < 0) return;
  if (static_cast<Integer>(FColumnFonts.size()) <= ACol) FColumnFonts.resize(ACol + 1);
  auto kept = std::make_unique<TColumnFont>();
  kept->Font.SetPixelsPerInch(Font->GetPixelsPerInch());
  kept->Font.Assign(Font);
  FColumnFonts[ACol] = std::move(kept);
}

Integer TKnownTextWidths::Find(StringView Text, std::size_t Hash) const {
  if (FSlots.empty()) return -1;
  const std::uint32_t hash = ShortHash(Hash);
  const std::size_t mask = FSlots.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const TSlot& slot = FSlots[i];
    if (slot.Place == Unused) return -1;
    if (slot.Hash == hash && slot.Length == Text.size() && TextAt(slot) == Text) return slot.Width;
  }
}

void TKnownTextWidths::FindAll(const StringView* Texts, const std::size_t* Hashes, std::size_t Count,
                               Integer* Widths) const {
  // The slot of the text Distance places on, and the characters of the text in the slot of the one
  // half as far on, are fetched while this one is looked up.
  constexpr std::size_t Distance = 16;
  const std::size_t mask = FSlots.empty() ? 0 : FSlots.size() - 1;
  for (std::size_t i = 0; i < Count; ++i) {
    if (!FSlots.empty() && i + Distance < Count) __builtin_prefetch(&FSlots[ShortHash(Hashes[i + Distance]) & mask]);
    if (!FSlots.empty() && i + Distance / 2 < Count) {
      const TSlot& slot = FSlots[ShortHash(Hashes[i + Distance / 2]) & mask];
      if (slot.Place != Unused) __builtin_prefetch(TextAt(slot).data());
    }
    Widths[i] = Find(Texts[i], Hashes[i]);
  }
}

bool TKnownTextWidths::Add(StringView Text, std::size_t Hash, Integer Width) {
  if (Text.size() > BlockChars) return false;
  if ((FCount + 1) * 4 > FSlots.size() * 3) Grow();
  if (FLastUsed + Text.size() > BlockChars) {
    FBlocks.push_back(std::make_unique<Char[]>(BlockChars));
    FLastUsed = 0;
  }
  const std::size_t place = (FBlocks.size() - 1) * BlockChars + FLastUsed;
  std::copy(Text.begin(), Text.end(), FBlocks.back().get() + FLastUsed);
  FLastUsed += Text.size();
  TSlot added;
  added.Hash = ShortHash(Hash);
  added.Place = static_cast<std::uint32_t>(place + 1);
  added.Length = static_cast<std::uint32_t>(Text.size());
  added.Width = Width;
  const std::size_t mask = FSlots.size() - 1;
  std::size_t i = added.Hash & mask;
  while (FSlots[i].Place != Unused) i = (i + 1) & mask;
  FSlots[i] = added;
  ++FCount;
  return true;
}

TKnownTextWidths::TSlots::TSlots(std::size_t Count) : FCount(Count) {
#if !ZELK_ADDRESS_SANITIZER
  if (Count * sizeof(TSlot) >= hugepages::PageBytes)
    FData = static_cast<TSlot*>(hugepages::Map(hugepages::WholePages(Count * sizeof(TSlot))));
  FMapped = FData != nullptr;
#endif
  if (!FData) FData = static_cast<TSlot*>(std::calloc(Count, sizeof(TSlot)));
  if (!FData) throw std::bad_alloc();
}

TKnownTextWidths::TSlots::~TSlots() {
  if (FMapped) hugepages::Unmap(FData, hugepages::WholePages(FCount * sizeof(TSlot)));
  else std::free(FData);
}

void TKnownTextWidths::Grow() {
  TSlots old(std::max<std::size_t>(1024, FSlots.size() * 2));
  old.Swap(FSlots);
  const std::size_t mask = FSlots.size() - 1;
  for (const TSlot& slot : old) {
    if (slot.Place == Unused) continue;
    std::size_t i = slot.Hash & mask;
    while (FSlots[i].Place != Unused) i = (i + 1) & mask;
    FSlots[i] = slot;
  }
}

// The print size of a markup cell (ACol real) in the print font's size, in 0.1 mm.
static TPoint MeasurePrintMarkup(TNeoStringGrid::TState& State, Integer ACol, const String& Text) {
  TNeoStringGrid* Grid = State.Grid;
  TPrintRun& run = State.GetPrintRun();
  TCanvas* canvas = run.Canvas;
  TPrintSettings* settings = Grid->GetPrintSettings();
  const Integer col = Grid->RealToDisplCol(ACol);
  HDC dc = canvas->GetHandle();
  // The box's width in device pixels: unbounded, or the column's width on the page.
  Integer boxWidth = 65535;
  if (settings->GetNoAutoSize())
    boxWidth = neoprint::LogicalToDeviceX(dc, RoundInt((Grid->GetColWidths(col) + 4) * run.PixelFactor));
  THtmlDrawParams p;
  {
    TMapModeScope pixels(dc, MM_TEXT);
    canvas->GetFont()->SetSize(FittedPointSize(settings->GetFont()->GetSize(), run.FontScale));
    canvas->Refresh();
    p.ACanvas = canvas;
    p.AText = Text;
    p.ARect = TRect{0, 0, boxWidth, 65535};
    p.AImages = Grid->GetGridImages();
    p.ACheckHeight = true;
    p.APrint = true;
    p.AResFactor = run.ResolutionRatio;
    p.AURLColor = Grid->GetURLColor();
    p.APictureContainer = Grid->GetPictureContainer();
    p.APictureCache = State.GetImageCache();
    DrawHtmlText(p);
  }
  canvas->Refresh();
  POINT extent[2] = {{0, 0}, {p.AXSize, p.AYSize}};
  DPtoLP(dc, extent, 2);
  return TPoint{extent[1].x - extent[0].x, -(extent[1].y - extent[0].y) - RoundInt(run.Gap * run.PixelFactor)};
}

// The print size of a rich text cell (ACol real) at its column's width, in 0.1 mm.
static TPoint MeasurePrintRichText(TNeoStringGrid::TState& State, Integer ACol, Integer ARow) {
  TNeoStringGrid* Grid = State.Grid;
  TPrintRun& run = State.GetPrintRun();
  const Integer col = Grid->RealToDisplCol(ACol);
  TNeoRichEdit* rich = Grid->GetRichEdit();
  rich->Clear();
  rich->SetBounds(0, 0, 0, 0);
  rich->SetWordWrap(false);
  Grid->CellToRich(ACol, ARow, rich);
  rich->SetBounds(0, 0, RoundInt((Grid->GetColWidths(col) + 4) * run.PixelFactor), 1024);
  // Turning word wrap over makes the control ask for its size again.
  rich->SetWordWrap(true);
  rich->SetWordWrap(false);
  rich->SetWordWrap(Grid->GetWordWrap());
  // The rich edit answers screen pixels: both sides become 0.1 mm.
  const Integer width = std::max(0, rich->GetReqWidth()), height = std::max(0, rich->GetReqHeight() + 4);
  return TPoint{RoundInt(width * run.PixelFactor), RoundInt(height * run.PixelFactor)};
}

namespace {

// The data rows of a grid as they stand: between the fixed rows and the footers, outside the
// filter edit row. Read once for many cells where nothing changes the grid meanwhile.
struct TDataRows {
  Integer First, End, FilterRow;
  explicit TDataRows(TNeoStringGrid* Grid)
      : First(Grid->GetFixedRows()), End(Grid->GetRowCount() - Grid->GetFixedFooters()),
        FilterRow(Grid->GetFilterEdit()->GetRow()) {}
  bool Holds(Integer ARow) const { return ARow >= First && ARow < End && ARow != FilterRow; }
};

}  // namespace

// Whether cell (ACol display, C real, ARow) prints in its column's font (see
// TPrintMeasurePass::ColumnLooks): a data row's cell without properties of its own (so without a
// font, a colour, a graphic or a merge of its own), fixed only as its column is, outside the
// filter edit row.
static bool TakesColumnLook(TNeoStringGrid* Grid, const TDataRows& Rows, Integer ACol, Integer C, Integer ARow) {
  if (!Rows.Holds(ARow) || Grid->HasCellProperties(C, ARow)) return false;
  return Grid->IsFixed(ACol, ARow) == (ACol < Grid->GetFixedCols());
}

static bool TakesColumnLook(TNeoStringGrid* Grid, Integer ACol, Integer C, Integer ARow) {
  return TakesColumnLook(Grid, TDataRows(Grid), ACol, C, ARow);
}

// The canvas takes the printed font of cell (ACol display, C real, ARow), the font the column's
// cells print in where the pass keeps it (then Kept, else nullptr); answers the cell's word wrap.
static bool SelectMeasuredFont(TNeoStringGrid::TState& State, Integer ACol, Integer C, Integer ARow,
                               TPrintMeasurePass::TColumnFont*& Kept) {
  TNeoStringGrid* Grid = State.Grid;
  TPrintRun& run = State.GetPrintRun();
  TPrintMeasurePass& pass = *run.MeasurePass;
  Kept = nullptr;
  const bool columnLook = pass.ColumnLooks == TPrintMeasurePass::clKept && TakesColumnLook(Grid, ACol, C, ARow);
  if (columnLook) {
    if (TPrintMeasurePass::TColumnFont* kept = pass.ColumnFont(ACol)) {
      if (kept->Scale != run.FontScale) {
        kept->Height = State.MapFontHeight(kept->Font.GetSize());
        kept->Scale = run.FontScale;
        // What was measured at the other scale is not the font's at this one.
        kept->LineHeight = -1;
        kept->EmptyWidth = -1;
        kept->AheadTexts.clear();
        kept->AheadWidths.clear();
        kept->AheadCellWidths.clear();
      }
      SelectPrintFont(run.Canvas, &kept->Font, kept->Height);
      Kept = kept;
      return Grid->GetWordWrap();
    }
  }
  TPrintedLook look;
  ReadPrintedLook(Grid, run.Canvas, pass.BaseFont(), C, ARow, look);
  if (columnLook) pass.KeepColumnFont(ACol, &look.Font);
  return look.WordWrap;
}

// The print size of a cell's plain text (ACol real) in its printed font, with its graphic when
// graphics print, in 0.1 mm; the canvas keeps the cell's font.
static TPoint MeasurePrintText(TNeoStringGrid::TState& State, Integer ACol, Integer ARow, String Text) {
  TNeoStringGrid* Grid = State.Grid;
  TPrintRun& run = State.GetPrintRun();
  TCanvas* canvas = run.Canvas;
  TPrintSettings* settings = Grid->GetPrintSettings();
  const Integer col = Grid->RealToDisplCol(ACol);
  TPrintMeasurePass::TColumnFont* kept = nullptr;
  const bool wordWrap = SelectMeasuredFont(State, col, ACol, ARow, kept);
  Integer angle = 0;
  const bool rotated = Grid->IsRotated(ACol, ARow, angle);
  if (rotated) canvas->GetFont()->SetOrientation(PrintedEscapement(angle, false, run));
  TPoint graphic{0, 0};
  if (settings->GetPrintGraphics()) {
    // Pictures are fitted into the cell as the screen shows it.
    const TPoint cell = Grid->CellSize(col, ARow);
    graphic = PrintedGraphicSize(Grid, run, ACol, ARow,
                                 TPoint{cell.x - 1 - Grid->GetTotalXOffset(), cell.y - 1 - Grid->GetTotalYOffset()});
  }
  if (Text.empty()) Text = u"gh";
  TPoint size{0, 0};
  if (!wordWrap || !settings->GetNoAutoSize() || rotated) {
    Integer widest = 0, height = 0;
    const bool stripUrls = Grid->GetURLShow() && !Grid->GetURLFull();
    const Integer ahead = kept && !rotated && !stripUrls ? kept->AheadWidth(ARow, Text) : -1;
    if (ahead >= 0) {
      // Measured ahead in the column's font, which the canvas holds.
      if (kept->LineHeight < 0) kept->LineHeight = run.MeasurePass->LineHeight();
      widest = ahead;
      height = kept->LineHeight;
    } else if (!stripUrls && Text.find(u'\r') == String::npos) {
      // One line as it stands.
      const TPoint line = run.MeasurePass->LineSize(Text);
      widest = line.x;
      height = line.y;
    } else {
      const std::vector<String> lines = CellLines(Text, Grid->GetMultilineCells());
      for (String line : lines) {
        if (stripUrls) StripUrlScheme(line);
        widest = std::max(widest, run.MeasurePass->TextWidth(line));
      }
      height = run.MeasurePass->LineHeight() * static_cast<Integer>(lines.size());
    }
    size = TPoint{widest + graphic.x, height};
    if (rotated) {
      const Double a = angle * M_PI / 180.0;
      const TPoint flat = size;
      size.x = std::abs(RoundInt(std::cos(a) * flat.x)) + std::abs(RoundInt(std::sin(a) * flat.y));
      size.y = std::abs(RoundInt(std::sin(a) * widest)) + std::abs(RoundInt(std::cos(a) * flat.y));
    }
  } else {
    const Integer width = Grid->IsXMergedCell(ACol, ARow) ? 65535 : Grid->GetPrintColWidth(col);
    RECT box{0, 0, width, 0};
    const UINT flags = AdjustDrawTextBiDi(MeasureWrapFlags, Grid->GetBiDiMode());
    const Integer height = DrawText(canvas->GetHandle(), Text.c_str(), static_cast<int>(Text.size()), &box, flags);
    size = TPoint{width, height};
  }
  size.y = std::max(size.y, graphic.y);
  size.x = std::max(size.x, graphic.x);
  return size;
}

TPoint TNeoStringGrid::TState::MeasurePrintCell(Integer ACol, Integer ARow) {
  TPrintRun& run = GetPrintRun();
  if (!run.MeasurePass) {
    TPrintMeasurePass pass(run);
    return MeasurePrintCell(ACol, ARow);
  }
  TCanvas* canvas = run.Canvas;
  if (run.MeasurePass->ColumnLooks == TPrintMeasurePass::clUndecided)
    run.MeasurePass->ColumnLooks = PrintColumnLooksHold(Grid) ? TPrintMeasurePass::clKept : TPrintMeasurePass::clRead;
  Integer kind = ctkPlain;
  String text = PrintedCellText(Grid, ACol, ARow, FEnableHTML, kind);
  TPoint size{0, 0};
  if (kind == ctkHtml || kind == ctkRichText) {
    // The markup renderer and the rich edit may call a program's code.
    run.MeasurePass->ColumnLooks = TPrintMeasurePass::clRead;
    // Markup and rich text measure in the font the pass began with, and leave the canvas as they
    // found it.
    TFont* base = run.MeasurePass->BaseFont();
    SelectPrintFont(canvas, base, base->GetHeight());
    TCanvasStateScope saved(canvas, TCanvasStateScope::PenBrushAndFont);
    size = kind == ctkHtml ? MeasurePrintMarkup(*this, ACol, text) : MeasurePrintRichText(*this, ACol, ARow);
    DoCustomCellSize(canvas, ACol, ARow, size, true);
    return size;
  }
  size = MeasurePrintText(*this, ACol, ARow, std::move(text));
  DoCustomCellSize(canvas, ACol, ARow, size, true);
  return size;
}

namespace {

// How the rows ahead decide a cell's print size (TColumnFont::AheadCellWidths): not, by the width
// of its text, or as a cell without text.
enum TAheadSize : std::uint8_t { asNone, asText, asEmpty };

// The rows ahead of one display column: by row from the block's first, the one-line plain texts
// that take the column's font (empty for the other rows, and for those Plain measures where Stored),
// and their widths: measured by Plain, else found among those kept by their hashes (-1: none); where
// Sizes, how they decide each cell's print size. Where Stored, the cells that take the column's font
// show their stored texts, read in place.
struct TAheadColumn {
  Integer Col = 0, Real = 0;
  bool Stored = false;
  TPrintMeasurePass::TColumnFont* Kept = nullptr;
  TPlainTextMeasure Plain{nullptr};
  const TKnownTextWidths* Known = nullptr;
  std::size_t KnownCount = 0;   // the texts Known held when they were looked up
  std::vector<String> Texts;
  std::vector<std::size_t> Hashes;
  std::vector<Integer> Widths;
  bool Sizes = false;
  std::vector<std::uint8_t> Sized;   // TAheadSize by row
};

// Whether Text prints as it stands on one line: it holds no line break, and DetectCellTextKind
// calls it plain. One pass over its characters answers a text without a character that may begin
// another kind ("=", "|" or "{" first, "<" or ":" anywhere); those are asked of DetectCellTextKind.
bool PlainOneLine(StringView Text, bool EnableHTML) {
  if (Text.empty()) return true;
  const Char first = Text[0];
  bool breaks = false, marks = first == u'=' || first == u'|' || first == u'{';
  for (const Char c : Text) {
    breaks = breaks || c == u'\r';
    marks = marks || c == u'<' || c == u':';
  }
  return !breaks && (!marks || DetectCellTextKind(Text, EnableHTML) == ctkPlain);
}

// Reads rows First + From to First + To - 1 of Column and finds their widths kept. Reads the store
// and the grid's own routines alone, and writes nothing but Column's rows From to To - 1 (whose
// texts may hold those of an earlier block: they are let go here, on the thread reading them).
void ReadAhead(TNeoStringGrid* Grid, bool EnableHTML, Integer First, std::size_t From, std::size_t To,
               TAheadColumn& Column) {
  const TDataRows dataRows(Grid);
  for (std::size_t i = From; i < To; ++i) {
    const Integer r = First + static_cast<Integer>(i);
    Column.Texts[i].clear();
    Column.Widths[i] = -1;
    if (Column.Sizes) Column.Sized[i] = asNone;
    if (!TakesColumnLook(Grid, dataRows, Column.Col, Column.Real, r)) continue;
    // Where the rows ahead size cells, the grid's class keeps its routines reading a cell's graphic
    // and type: a cell without properties holds no graphic, neither a data graphic (none of
    // StoredPrintedText's) nor a turn (none of MeasurePrintText's).
    String read;
    if (!Column.Stored)
      read = Column.Sizes ? Grid->GetFormattedCell(Column.Real, r) : StoredPrintedText(Grid, Column.Real, r);
    const StringView text = Column.Stored ? Grid->CellView(Column.Real, r) : StringView(read);
    if (!PlainOneLine(text, EnableHTML)) continue;
    if (Column.Sizes) Column.Sized[i] = text.empty() ? asEmpty : asText;
    if (text.empty()) continue;
    int width = 0;
    if (Column.Plain.Width(text, width)) {
      Column.Widths[i] = width;
      // A cell measuring its own text sums it again (TColumnFont::AheadWidth).
      if (Column.Stored) continue;
      Column.Hashes[i] = 0;
    } else {
      Column.Hashes[i] = std::hash<StringView>()(text);
    }
    Column.Texts[i] = Column.Stored ? String(text) : std::move(read);
  }
  if (!Column.Known) return;
  // The other texts are looked for among those kept.
  std::vector<StringView> texts;
  std::vector<std::size_t> hashes, rows;
  for (std::size_t i = From; i < To; ++i) {
    if (Column.Texts[i].empty() || Column.Widths[i] >= 0) continue;
    texts.push_back(Column.Texts[i]);
    hashes.push_back(Column.Hashes[i]);
    rows.push_back(i);
  }
  std::vector<Integer> found(texts.size());
  Column.Known->FindAll(texts.data(), hashes.data(), texts.size(), found.data());
  for (std::size_t k = 0; k < rows.size(); ++k) Column.Widths[rows[k]] = found[k];
}

// Rows a thread reads of a column at a time.
constexpr std::size_t RowsPerTake = 1024;

// ReadAhead for every column of Columns over Rows rows from First: on Threads where given, each
// taking the next rows of a column as it gets through its own, else on the caller's. An error on
// any thread is raised on the caller's once all have stopped. The store, and the widths kept, are
// only read meanwhile.
void ReadAheadTogether(TNeoStringGrid* Grid, bool EnableHTML, Integer First, std::size_t Rows,
                       std::vector<TAheadColumn>& Columns, threadtakes::TTakeThreads* Threads) {
  const std::size_t takesPerColumn = (Rows + RowsPerTake - 1) / RowsPerTake;
  const std::size_t takes = takesPerColumn * Columns.size();
  auto read = [&](std::size_t, std::size_t Take) {
    const std::size_t from = (Take % takesPerColumn) * RowsPerTake;
    ReadAhead(Grid, EnableHTML, First, from, std::min(Rows, from + RowsPerTake), Columns[Take / takesPerColumn]);
  };
  if (Threads) Threads->Run(takes, read);
  else threadtakes::RunTakes(1, takes, read);
}

// The widths of the cells whose sizes Column's rows ahead decide, kept with its font for the
// layout's rows (TColumnFont::AheadCellWidths); the canvas holds the column's font. The height of
// "gh", and its width where a cell has no text, are measured as the cell would measure them.
void KeepAheadCellWidths(TPrintRun& Run, TAheadColumn& Column) {
  TPrintMeasurePass::TColumnFont& kept = *Column.Kept;
  kept.AheadCellWidths.clear();
  if (!Column.Sizes) return;
  if (kept.LineHeight < 0) kept.LineHeight = Run.MeasurePass->LineHeight();
  const bool empty = std::find(Column.Sized.begin(), Column.Sized.end(), asEmpty) != Column.Sized.end();
  if (empty && kept.EmptyWidth < 0) kept.EmptyWidth = Run.MeasurePass->TextWidth(u"gh");
  kept.AheadCellWidths.assign(Column.Sized.size(), -1);
  for (std::size_t i = 0; i < Column.Sized.size(); ++i) {
    if (Column.Sized[i] == asText) kept.AheadCellWidths[i] = Column.Widths[i];
    if (Column.Sized[i] == asEmpty) kept.AheadCellWidths[i] = kept.EmptyWidth;
  }
}

}  // namespace

bool PrintReadsAheadOnThreads(TNeoStringGrid* Grid) {
  namespace gr = gridroutine;
  return PrintColumnLooksHold(Grid) && KeepsOwnRoutines(*Grid, {gr::TotalColCount, gr::GetCellGraphic});
}

Integer MeasurePrintTextsAhead(TNeoStringGrid* Grid, Integer AFirstCol, Integer ALastCol, Integer AFirstRow,
                               Integer ALastRow) {
  TNeoStringGrid::TState& state = Grid->St();
  TPrintRun& run = state.GetPrintRun();
  TPrintMeasurePass* pass = run.MeasurePass;
  if (!pass || pass->ColumnLooks != TPrintMeasurePass::clKept || ALastRow < AFirstRow) return -1;
  // Lines stripped of URL schemes and wrapped cells measure otherwise.
  if ((Grid->GetURLShow() && !Grid->GetURLFull()) || (Grid->GetWordWrap() && Grid->GetPrintSettings()->GetNoAutoSize()))
    return -1;
  const std::size_t rows = static_cast<std::size_t>(ALastRow - AFirstRow) + 1;
  if (pass->AheadOnThreads < 0) pass->AheadOnThreads = PrintReadsAheadOnThreads(Grid) ? 1 : 0;
  std::vector<TAheadColumn> columns;
  for (Integer j = AFirstCol; j <= ALastCol; ++j) {
    TPrintMeasurePass::TColumnFont* kept = pass->ColumnFont(j);
    if (!kept || kept->Scale != run.FontScale) continue;
    TAheadColumn& column = columns.emplace_back();
    column.Col = j;
    column.Real = Grid->DisplToRealCol(j);
    column.Kept = kept;
    SelectPrintFont(run.Canvas, &kept->Font, kept->Height);
    // The canvas's handle comes with its font selected.
    column.Plain = TPlainTextMeasure(run.Canvas->GetHandle());
    kept->Plain = column.Plain;
    column.Known = run.TextWidths.KeptWidths(run.Canvas);
    column.KnownCount = column.Known ? column.Known->Count() : 0;
    // The earlier block's texts and widths make room for this one's.
    column.Texts = std::move(kept->AheadTexts);
    // Every row is written as it is read (the hashes of the texts Plain does not measure alone).
    column.Texts.resize(rows);
    column.Hashes = std::move(kept->AheadHashes);
    column.Hashes.resize(rows);
    column.Widths = std::move(kept->AheadWidths);
    column.Widths.resize(rows);
    // Where no code of a program's runs, the rows ahead decide the sizes of the cells they can.
    column.Sizes = pass->AheadOnThreads > 0;
    // With the grid's class keeping its routines, a cell without properties shows its stored text
    // (TBaseGrid::GetCellEx) where nothing changes it on the way.
    column.Stored = column.Sizes && state.ShowsStoredTexts(column.Real);
    if (column.Sizes) {
      column.Sized = std::move(kept->AheadSized);
      column.Sized.resize(rows);
    }
  }
  if (columns.empty()) return -1;
  // Fewer rows are read sooner than threads start.
  const bool onThreads = pass->AheadOnThreads > 0 && run.AheadThreadRows > 0 &&
                         rows >= static_cast<std::size_t>(run.AheadThreadRows);
  ReadAheadTogether(Grid, state.FEnableHTML, AFirstRow, rows, columns, onThreads ? &pass->AheadThreads() : nullptr);
  Integer measured = 0;
  for (TAheadColumn& column : columns) {
    SelectPrintFont(run.Canvas, &column.Kept->Font, column.Kept->Height);
    measured += static_cast<Integer>(
        run.TextWidths.MeasureAhead(run.Canvas, column.Texts, column.Hashes, column.KnownCount, column.Widths));
    KeepAheadCellWidths(run, column);
    // The cells find their widths by their rows.
    column.Kept->AheadRow = AFirstRow;
    column.Kept->AheadTexts = std::move(column.Texts);
    column.Kept->AheadWidths = std::move(column.Widths);
    column.Kept->AheadHashes = std::move(column.Hashes);
    column.Kept->AheadSized = std::move(column.Sized);
  }
  return measured;
}

// ---------------------------------------------------------------------------------------------
// PrintRowHeight
// ---------------------------------------------------------------------------------------------
Integer TNeoStringGrid::TState::PrintRowHeight(Integer ARow) {
  TPrintRun& run = GetPrintRun();
  TPrintSettings* settings = Grid->GetPrintSettings();
  if (run.UseRowCache && ARow >= 0 && ARow < static_cast<Integer>(run.RowHeights.size()) && run.RowHeights[ARow] > 0)
    return run.RowHeights[ARow];
  if (settings->GetNoAutoSizeRow()) return RoundInt(Grid->GetRowHeights(ARow) * run.PixelFactor) + 4;
  Integer height = 0;
  if (settings->GetUseFixedHeight()) {
    height = PrintLength(settings->GetFixedHeight());
  } else {
    run.FontScale = run.FitScale;
    const bool measured = run.MeasuredScale == run.FitScale && ARow >= 0 &&
                          ARow < static_cast<Integer>(run.MeasuredRowHeights.size()) && run.MeasuredRowHeights[ARow] >= 0;
    if (measured) {
      height = run.MeasuredRowHeights[ARow];
    } else {
      TPrintMeasurePass pass(run);
      Integer largest = 0, last = 0;
      for (Integer j = run.RangeLeft; j <= run.RangeRight; ++j) {
        const Integer c = Grid->DisplToRealCol(j);
        if (Grid->IsYMergedCell(c, ARow)) continue;
        last = MeasurePrintCell(c, ARow).y;
        largest = std::max(largest, last);
      }
      height = largest > 0 ? largest : last;
    }
    height += height / 8;
    if (Grid->OnPrintSetRowHeight) Grid->OnPrintSetRowHeight(Grid, ARow, height);
  }
  if (ARow >= 0) {
    if (static_cast<Integer>(run.RowHeights.size()) <= ARow) run.RowHeights.resize(ARow + 1, 0);
    run.RowHeights[ARow] = height;
  }
  return height;
}

// ---------------------------------------------------------------------------------------------
// One printed row
// ---------------------------------------------------------------------------------------------
namespace {

// The cells of one row of a page column, printed with their top at Y; ACol arguments are display
// columns, C their real columns.
struct TPrintedRow {
  TNeoStringGrid* Grid;
  TPrintRun& Run;
  TPrintSettings* Settings;
  const std::vector<Integer>& Widths;
  const std::vector<Integer>& Indents;
  bool EnableHTML;
  Char PasswordChar;
  Integer Y;
  Integer Advance;
  Integer Row;
  Integer FirstCol;
  Integer LastCol;

  void PrintColumn(Integer ACol);

private:
  static Integer At(const std::vector<Integer>& List, Integer Index) {
    return Index >= 0 && Index < static_cast<Integer>(List.size()) ? List[Index] : 0;
  }
  Integer Width(Integer ACol) const { return At(Widths, ACol); }
  Integer Indent(Integer ACol) const { return At(Indents, ACol); }
  // A right edge beyond the page ends at the page column's last column.
  Integer LimitRight(Integer Right) const { return Right > Run.PageWidth ? Indent(LastCol + 1) : Right; }
  TCellBorders BordersOf(Integer C);
  void DrawCell(Integer C, const TRect& Box, const TPoint& Span, TCellBorders Borders, Integer PenWidth);
  void DrawText(Integer C, TRect TextBox, const TRect& Box, const TPoint& Span, const String& Text, Integer Kind,
                TAlignment HAlign, TVAlignment VAlign, bool WordWrap, Integer Angle, Integer FontSize);
  void DrawRotatedText(TRect TextBox, const String& Text, TAlignment HAlign, TVAlignment VAlign, Integer Angle);
  TRect PlaceGraphic(Integer C, TCellGraphic* G, const TRect& Box, TRect& TextBox, TAlignment HAlign,
                     bool HasText);
  void DrawGraphic(Integer C, TCellGraphic* G, const TRect& GraphicBox, const TRect& Box);
  void DrawBorders(Integer ACol, TRect Box, TCellBorders Borders, Integer PenWidth);
};

void TPrintedRow::PrintColumn(Integer ACol) {
  const Integer c = Grid->DisplToRealCol(ACol);
  // Cells under a merged block draw nothing: its base cell draws the whole block.
  if (!Grid->IsBaseCell(c, Row)) return;
  const TPoint rawSpan = Grid->CellSpan(c, Row);
  const TPoint span{std::max(0, rawSpan.x), std::max(0, rawSpan.y)};
  Integer width = 0;
  for (Integer k = ACol; k <= ACol + span.x; ++k)
    if (Width(k) > 0) width += Width(k) + Run.Spacing;
  Integer height = Advance;
  if (span.y > 0) {
    height = Settings->GetNoAutoSizeRow()
                 ? (span.y + 1) * (RoundInt(Grid->GetRowHeights(Row) * Run.PixelFactor) +
                                   2 * Run.Gap + PrintLength(Settings->GetRowSpacing()) - 4)
                 : (span.y + 1) * Advance;
  }
  TRect box{Indent(ACol), Y, Indent(ACol) + width, Y - height};
  TCanvas* canvas = Run.Canvas;
  const TCellBorders borders = BordersOf(c);
  TPen borderPen;
  borderPen.Assign(canvas->GetPen());
  DrawCell(c, box, span, borders, borderPen.GetWidth());
  canvas->GetPen()->Assign(&borderPen);
  // A block reaching below the bottom margin is cut at one row and loses its bottom line.
  TCellBorders lines = borders;
  if (Y - height < Run.PageHeight + Run.FooterSize) {
    box.bottom = Y - Advance;
    lines.Exclude(cbBottom);
  }
  DrawBorders(ACol, box, lines, borderPen.GetWidth());
}

TCellBorders TPrintedRow::BordersOf(Integer C) {
  TCellBorders borders;
  switch (Settings->GetBorders()) {
    case pbSingle:
    case pbDouble:
      borders = TCellBorders{cbTop, cbLeft, cbRight, cbBottom};
      break;
    case pbHorizontal:
    case pbAroundHorizontal:
      borders = TCellBorders{cbTop, cbBottom};
      break;
    case pbVertical:
    case pbAroundVertical:
      borders = TCellBorders{cbLeft, cbRight};
      break;
    default:
      break;
  }
  TPen* pen = Run.Canvas->GetPen();
  pen->SetWidth(1);
  pen->SetColor(Settings->GetBorderColor());
  Grid->DoGetCellPrintBorder(C, Row, pen, borders);
  return borders;
}

void TPrintedRow::DrawCell(Integer C, const TRect& Box, const TPoint& Span, TCellBorders Borders, Integer PenWidth) {
  TCanvas* canvas = Run.Canvas;
  TCanvasStateScope saved(canvas, TCanvasStateScope::PenBrushAndFont);
  TPrintedLook look;
  ReadPrintedLook(Grid, canvas, canvas->GetFont(), C, Row, look);
  canvas->GetBrush()->Assign(&look.Brush);
  Integer kind = ctkPlain;
  String text = PrintedCellText(Grid, C, Row, EnableHTML, kind);
  if (Grid->IsPasswordCell(C, Row)) OverwriteChars(text, PasswordChar);

  // Background: moved in by two pen widths on the sides without a line.
  TRect background = Box;
  if (!Borders.Contains(cbLeft)) background.left += 2 * PenWidth;
  if (!Borders.Contains(cbTop)) background.top -= 2 * PenWidth;
  const TColor from = look.Brush.GetColor(), to = look.ColorTo;
  DrawInDevicePixels(canvas, background,
                     [&](const TRect& Device) { PaintGradientRect(canvas, from, to, false, Device, 64); });

  const TAlignment hAlign = Grid->ResolveCellAlignment(C, Row).HAlign;
  Integer angle = 0;
  const bool rotated = Grid->IsRotated(C, Row, angle);
  if (rotated)
    canvas->GetFont()->SetOrientation(
        PrintedEscapement(angle, Run.Mode == TPrintRun::pmPrintDraw && Grid->GetPrinterDriverFix(), Run));

  TRect textBox = Box;
  TCellGraphic* graphic = Settings->GetPrintGraphics() ? Grid->GetCellGraphic(C, Row) : nullptr;
  TRect graphicBox{};
  if (graphic) {
    graphicBox = PlaceGraphic(C, graphic, Box, textBox, hAlign, !text.empty());
    if (graphic->GetCellType() == ctRadio) text.clear();
  }

  canvas->GetBrush()->SetStyle(bsClear);
  SetBkMode(canvas->GetHandle(), TRANSPARENT);
  if (!text.empty())
    DrawText(C, textBox, Box, Span, text, kind, hAlign, look.VAlign, look.WordWrap, rotated ? angle : 0,
             look.Font.GetSize());
  canvas->GetFont()->SetOrientation(0);
  canvas->GetBrush()->SetStyle(bsSolid);
  if (graphic) DrawGraphic(C, graphic, graphicBox, Box);

  if (Grid->OnCustomCellDraw) {
    DrawInDevicePixels(canvas, TRect{Box.left, Y, Box.right, Y - Advance}, [&](const TRect& Device) {
      canvas->GetFont()->SetSize(Settings->GetFont()->GetSize());
      Grid->OnCustomCellDraw(Grid, canvas, C, Row, TGridDrawState(), Device, true);
    });
  }
}

void TPrintedRow::DrawText(Integer C, TRect TextBox, const TRect& Box, const TPoint& Span, const String& Text,
                           Integer Kind, TAlignment HAlign, TVAlignment VAlign, bool WordWrap, Integer Angle,
                           Integer FontSize) {
  TCanvas* canvas = Run.Canvas;
  HDC dc = canvas->GetHandle();
  const Integer inset = Run.TextInset, spacing = PrintLength(Settings->GetRowSpacing());
  if (Kind == ctkHtml) {
    // The inset and the gap are lengths on the page: in device pixels in the box.
    const Integer insetPixels = neoprint::LogicalToDeviceX(dc, inset + RoundInt(2 * Run.PixelFactor));
    const Integer gapPixels = neoprint::LogicalToDeviceX(dc, RoundInt(Run.Gap * Run.PixelFactor));
    DrawInDevicePixels(canvas, TextBox, [&](const TRect& Device) {
      canvas->GetFont()->SetSize(FittedPointSize(FontSize, Run.FitScale));
      TRect r = Device;
      r.right -= insetPixels;
      r.bottom += gapPixels;
      THtmlDrawParams p;
      p.ACanvas = canvas;
      p.AText = Text;
      p.ARect = r;
      p.AImages = Grid->GetGridImages();
      p.APrint = true;
      p.AResFactor = Run.ResolutionRatio;
      p.AURLColor = Grid->GetURLColor();
      p.APictureContainer = Grid->GetPictureContainer();
      p.APictureCache = Grid->St().GetImageCache();
      DrawHtmlText(p);
    });
    return;
  }
  if (Kind == ctkRichText) {
    Grid->DrawRichTextCell(C, Row, canvas, TRect{TextBox.left + 4, TextBox.top, TextBox.right, TextBox.bottom - 40});
    SetMapMode(dc, MM_LOMETRIC);
    return;
  }
  const UINT hFlag = HorizontalFlag(HAlign);
  auto insetAligned = [&](TRect& R) {
    if (HAlign != taRightJustify) R.left += inset;
    if (HAlign != taLeftJustify) R.right -= inset;
  };
  if (WordWrap && Settings->GetNoAutoSize() && Angle == 0) {
    TRect r = TextBox;
    r.right = LimitRight(r.right);
    r.left += 2;
    insetAligned(r);
    ::DrawText(dc, Text.c_str(), static_cast<int>(Text.size()), &r, WrapFlags | hFlag);
    return;
  }
  const bool multiLine = Grid->GetMultilineCells();
  if (Angle != 0 || TextLineCount(Text, multiLine) <= 1) {
    TRect r{TextBox.left, TextBox.top, LimitRight(TextBox.right), TextBox.top - Advance - spacing};
    r.bottom -= Span.y * (spacing + Advance);
    String shown = Text;
    if (Grid->GetURLShow() && !Grid->GetURLFull()) StripUrlScheme(shown);
    if (Angle != 0) {
      DrawRotatedText(r, shown, HAlign, VAlign, Angle);
      return;
    }
    if (Grid->GetEnhTextSize() && Settings->GetNoAutoSize()) {
      const TPoint offset = Grid->GetXYOffset();
      OffsetRect(&r, offset.x, -offset.y);
      ::DrawText(dc, shown.c_str(), static_cast<int>(shown.size()), &r, EllipsisFlags | hFlag);
      return;
    }
    insetAligned(r);
    r.top -= Run.Gap;
    // A fitted column the text is wider than (cut to the page) ends the text at its edge, where
    // clipping alone would leave the rest on the page, hidden.
    const bool cut = Run.FitScale != 1.0 && canvas->TextWidth(shown) > r.right - r.left;
    ::DrawText(dc, shown.c_str(), static_cast<int>(shown.size()), &r,
               (cut ? EllipsisFlags : SingleLineFlags) | hFlag | VerticalFlag(VAlign));
    return;
  }
  // Several lines, one line height apart, placed as a block by the vertical alignment.
  const std::vector<String> lines = CellLines(Text, multiLine);
  const Integer count = static_cast<Integer>(lines.size());
  Integer lineHeight = canvas->TextHeight(u"gh") + spacing;
  lineHeight += lineHeight / 8;
  const Integer step = lineHeight - spacing;
  Integer offset = 0;
  const bool merged = Span.x > 0 || Span.y > 0;
  if (!merged && VAlign == vtaCenter) offset = (Advance - step * count) / 2;
  if (!merged && VAlign == vtaBottom) offset = Advance - step * count;
  const Integer right = LimitRight(Box.right);
  for (Integer i = 0; i < count; ++i) {
    const Integer width = canvas->TextWidth(lines[i]);
    Integer x = TextBox.left + inset;
    if (HAlign == taRightJustify) x = right - inset - width;
    if (HAlign == taCenter) x = TextBox.left + (right - TextBox.left - width) / 2;
    canvas->TextOut(x + Grid->GetXYOffset().x, Y - offset - Run.Gap - i * step, lines[i]);
  }
}

void TPrintedRow::DrawRotatedText(TRect TextBox, const String& Text, TAlignment HAlign, TVAlignment VAlign,
                                  Integer Angle) {
  TCanvas* canvas = Run.Canvas;
  TextBox.top += Run.TextInset;
  TextBox.bottom -= Run.TextInset;
  const std::vector<String> lines = CellLines(Text, Grid->GetMultilineCells());
  Integer widest = 0;
  for (const String& line : lines) widest = std::max(widest, canvas->TextWidth(line));
  const Integer lineHeight = canvas->TextHeight(u"gh");
  const TRotatedExtents e = RotatedTextExtents(widest, lineHeight, Angle);
  // The origin rules count y downward: mirror the box, place, mirror back.
  TRect down{TextBox.left, -TextBox.top, TextBox.right, -TextBox.bottom};
  const Integer hIndex = HAlign == taRightJustify ? 1 : HAlign == taCenter ? 2 : 0;
  const Integer vIndex = VAlign == vtaCenter ? 1 : VAlign == vtaBottom ? 2 : 0;
  RotatedTextOrigin(down, hIndex, vIndex, e.A, e.B, e.C, e.D, Angle);
  const Integer count = Angle == 90 ? static_cast<Integer>(lines.size()) : 1;
  for (Integer i = 0; i < count; ++i) canvas->TextOut(down.left + i * lineHeight, -down.top, lines[i]);
}

TRect TPrintedRow::PlaceGraphic(Integer C, TCellGraphic* G, const TRect& Box, TRect& TextBox, TAlignment HAlign,
                                bool HasText) {
  const TCellType type = G->GetCellType();
  const Integer width = Box.right - Box.left, height = Box.top - Box.bottom;
  // A progress bar takes its cell; a graphic without a size of its own has the cell to draw in.
  if (type == ctProgress || type == ctXPProgress) return Box;
  // Pictures are fitted into the box; any graphic stays inside it.
  TPoint size = PrintedGraphicSize(Grid, Run, C, Row,
                                   TPoint{RoundInt(width / Run.PixelFactor), RoundInt(height / Run.PixelFactor)});
  if (size.x <= 0 || size.y <= 0) return Box;
  size = TPoint{std::min(size.x, width), std::min(size.y, height)};
  TCellHAlign hAlign = G->GetCellHAlign();
  const bool control = IsCheckGraphic(type) || type == ctRadioButton;
  if (control && !HasText) {
    if (HAlign == taRightJustify) hAlign = haRight;
    if (HAlign == taCenter) hAlign = haCenter;
  }
  Integer left = Box.left;
  switch (hAlign) {
    case haLeft:
    case haBeforeText:
      left = Box.left + RoundInt(Run.PixelFactor);
      TextBox.left = left + size.x;
      break;
    case haRight:
    case haAfterText:
      left = Box.right - size.x;
      TextBox.right = left;
      break;
    case haCenter:
      left = Box.left + (width - size.x) / 2;
      break;
    case haFull:
      size.x = width;
      break;
  }
  Integer top = Box.top;
  switch (G->GetCellVAlign()) {
    case vaTop:
      break;
    case vaBottom:
      top = Box.bottom + size.y;
      break;
    case vaCenter:
      top = Box.top - (height - size.y) / 2;
      break;
    case vaUnderText:
      top = Box.bottom + size.y;
      TextBox.bottom = top;
      break;
    case vaAboveText:
      TextBox.top = Box.top - size.y;
      break;
    case vaFull:
      size.y = height;
      break;
  }
  return TRect{left, top, left + size.x, top - size.y};
}

void TPrintedRow::DrawGraphic(Integer C, TCellGraphic* G, const TRect& GraphicBox, const TRect& Box) {
  TCanvas* canvas = Run.Canvas;
  HDC dc = canvas->GetHandle();
  const TCellType type = G->GetCellType();
  auto frameControl = [&](TRect Where, UINT State) {
    DrawInDevicePixels(canvas, Where, [&](const TRect& Device) {
      RECT r = Device;
      DrawFrameControl(dc, &r, DFC_BUTTON, State);
    });
  };
  TControlLook* look = Grid->GetControlLook();
  switch (type) {
    case ctBitmap:
      if (auto* bitmap = dynamic_cast<TBitmap*>(G->GetCellBitmap()))
        DrawInDevicePixels(canvas, GraphicBox, [&](const TRect& Device) { DrawBitmapStretched(canvas, Device, bitmap); });
      return;
    case ctIcon:
      if (TIcon* icon = G->GetCellIcon())
        DrawInDevicePixels(canvas, GraphicBox, [&](const TRect& Device) { canvas->StretchDraw(Device, icon); });
      return;
    case ctNone:
    case ctComment: {
      String comment;
      if (!Settings->GetPrintComments() || !Grid->IsComment(C, Row, comment)) return;
      const Integer side = RoundInt(8 * Run.PixelFactor);
      const Integer right = LimitRight(Box.right);
      canvas->GetPen()->SetColor(0x0000FF);
      canvas->GetBrush()->SetColor(0x0000FF);
      canvas->GetBrush()->SetStyle(bsSolid);
      canvas->Polygon({TPoint{right - side, Box.top}, TPoint{right, Box.top}, TPoint{right, Box.top - side}});
      return;
    }
    case ctImageList:
    case ctDataImage:
    case ctImages: {
      TCustomImageList* images = Grid->GetGridImages();
      if (!images) return;
      // The images on a bitmap in the grid's colour, one after the other (across, or one under the
      // other as the cell shows a list of them), stretched into the box.
      std::vector<Integer> indexes;
      bool across = true;
      if (type == ctImages) {
        auto* list = dynamic_cast<TIntList*>(G->GetCellBitmap());
        if (!list || list->GetCount() == 0) return;
        for (Integer i = 0; i < list->GetCount(); ++i) indexes.push_back(list->GetInteger(i));
        across = G->GetCellBoolean();
      } else {
        indexes.push_back(type == ctDataImage ? Grid->GetInts(Grid->RealToDisplCol(C), Row) : G->GetCellIndex());
      }
      const Integer w = images->GetWidth(), h = images->GetHeight(), n = static_cast<Integer>(indexes.size());
      TBitmap bitmap;
      bitmap.SetSize(across ? w * n : w, across ? h : h * n);
      bitmap.GetCanvas()->GetBrush()->SetColor(Grid->GetColor());
      bitmap.GetCanvas()->FillRect(TRect{0, 0, bitmap.GetWidth(), bitmap.GetHeight()});
      for (Integer i = 0; i < n; ++i)
        if (indexes[i] >= 0 && indexes[i] < images->GetCount())
          images->Draw(bitmap.GetCanvas(), across ? i * w : 0, across ? 0 : i * h, indexes[i]);
      DrawInDevicePixels(canvas, GraphicBox, [&](const TRect& Device) { DrawBitmapStretched(canvas, Device, &bitmap); });
      return;
    }
    case ctInterface: {
      auto* cell = dynamic_cast<IInterfacedCell*>(G->GetCellBitmap());
      if (!cell) return;
      // The object draws on a bitmap of its own size (of the box's when it names none), stretched.
      DrawInDevicePixels(canvas, GraphicBox, [&](const TRect& Device) {
        const Integer w = cell->GetWidth() > 0 ? cell->GetWidth() : Device.right - Device.left;
        const Integer h = cell->GetHeight() > 0 ? cell->GetHeight() : Device.bottom - Device.top;
        if (w <= 0 || h <= 0) return;
        TBitmap bitmap;
        bitmap.SetSize(w, h);
        bitmap.GetCanvas()->GetBrush()->SetColor(Grid->GetColor());
        bitmap.GetCanvas()->FillRect(TRect{0, 0, w, h});
        cell->Draw(bitmap.GetCanvas(), TRect{0, 0, w, h}, C, Row, false, Grid);
        DrawBitmapStretched(canvas, Device, &bitmap);
      });
      return;
    }
    case ctCheckBox:
    case ctDataCheckBox:
    case ctVirtCheckBox:
    case ctRowCheckBox: {
      bool checked = false;
      Grid->GetCheckBoxState(C, Row, checked);
      TRect where = GraphicBox;
      const Integer shift = RoundInt(Grid->GetXYOffset().y * Run.PixelFactor);
      where.top += shift;
      where.bottom += shift;
      frameControl(where, DFCS_BUTTONCHECK | (checked ? DFCS_CHECKED : 0u) |
                              (look->GetControlStyle() == csFlat ? DFCS_FLAT : 0u));
      return;
    }
    case ctRadioButton:
      frameControl(GraphicBox, DFCS_BUTTONRADIO | (G->GetCellBoolean() ? DFCS_CHECKED : 0u));
      return;
    case ctButton:
    case ctBitButton:
    case ctVirtButton:
      frameControl(GraphicBox, DFCS_BUTTONPUSH);
      return;
    case ctNode: {
      const bool open = Grid->GetNodeState(Row);
      const TRect square{GraphicBox.left, GraphicBox.top, GraphicBox.left + 20, GraphicBox.top - 20};
      canvas->GetBrush()->SetColor(G->GetCellBitmapColor());
      canvas->GetPen()->SetColor(clBlack);
      canvas->Rectangle(square);
      canvas->MoveTo(square.left + 4, square.top - 10);
      canvas->LineTo(square.right - 4, square.top - 10);
      if (!open) {
        canvas->MoveTo(square.left + 10, square.top - 4);
        canvas->LineTo(square.left + 10, square.bottom + 4);
      }
      return;
    }
    case ctRadio: {
      TStrings* captions = Grid->GetRadioStrings(C, Row);
      const Integer count = captions ? captions->GetCount() : 0;
      // The group as the screen shows it, on a bitmap of its screen size in the grid's font, then
      // stretched into the box: drawn straight onto the page its buttons keep their size in device
      // pixels (a speck at 600 dpi) while its captions take the page's font.
      const Integer w = RoundInt(std::abs(GraphicBox.right - GraphicBox.left) / Run.PixelFactor);
      const Integer h = RoundInt(std::abs(GraphicBox.bottom - GraphicBox.top) / Run.PixelFactor);
      if (count <= 0 || w <= 0 || h <= 0) return;
      TBitmap bitmap;
      bitmap.SetSize(w, h);
      TCanvas* group = bitmap.GetCanvas();
      group->GetBrush()->SetColor(Grid->GetColor());
      group->FillRect(TRect{0, 0, w, h});
      group->GetFont()->Assign(Grid->GetFont());
      group->GetFont()->SetColor(canvas->GetFont()->GetColor());
      group->GetBrush()->SetStyle(bsClear);
      Grid->DrawRadioGroup(group, TRect{0, 0, w, h}, count, G->GetCellIndex(), G->GetCellBoolean(), false, captions,
                           false, C, Row, csClassic, 1.0, false);
      DrawInDevicePixels(canvas, GraphicBox, [&](const TRect& Device) { DrawBitmapStretched(canvas, Device, &bitmap); });
      return;
    }
    case ctPicture:
      if (auto* picture = dynamic_cast<TPicture*>(G->GetCellBitmap()))
        if (picture->GetGraphic())
          DrawInDevicePixels(canvas, GraphicBox,
                             [&](const TRect& Device) { canvas->StretchDraw(Device, picture->GetGraphic()); });
      return;
    case ctFilePicture:
      if (auto* picture = dynamic_cast<TFilePicture*>(G->GetCellBitmap()))
        DrawInDevicePixels(canvas, GraphicBox, [&](const TRect& Device) { picture->DrawPicture(canvas, Device); });
      return;
    case ctProgress: {
      // The bar is drawn in device pixels; its text keeps the size the cell's text prints at.
      const Integer fontHeight =
          neoprint::LogicalToDeviceFontHeight(canvas->GetHandle(), canvas->GetFont()->GetHeight());
      DrawInDevicePixels(canvas, GraphicBox, [&](const TRect& Device) {
        canvas->GetFont()->SetHeight(fontHeight);
        TColor colorFG = G->GetCellBitmapColor(), colorBK = G->GetCellIconColor();
        TColor textFG = static_cast<TColor>(colorFG ^ 0xFFFFFF), textBK = static_cast<TColor>(colorBK ^ 0xFFFFFF);
        Grid->DoProgressColor(C, Row, colorFG, colorBK, textFG, textBK);
        PaintProgressCell(canvas, Device, colorFG, false, look->GetProgressBorderColor(), G->GetCellText(),
                          G->GetCellValue(), G->GetCellErrFrom(), G->GetCellErrLen(), Grid->St().PaintFloat(C, Row),
                          look->GetProgressMarginX(), look->GetProgressMarginY(), textFG, textBK, colorBK);
      });
      return;
    }
    case ctProgressPie:
      // The pie is flood-filled: it is painted on a bitmap of the box's pixels, which a printer
      // cannot read back from its page.
      DrawInDevicePixels(canvas, GraphicBox, [&](const TRect& Device) {
        TBitmap bitmap;
        bitmap.SetSize(Device.right - Device.left, Device.bottom - Device.top);
        TCanvas* pie = bitmap.GetCanvas();
        pie->GetBrush()->SetColor(clWhite);
        pie->FillRect(TRect{0, 0, bitmap.GetWidth(), bitmap.GetHeight()});
        PaintPieChart(pie, TRect{0, 0, bitmap.GetWidth(), bitmap.GetHeight()},
                      static_cast<TColor>(G->GetCellErrFrom()), false, G->GetCellAngle());
        DrawBitmapStretched(canvas, Device, &bitmap);
      });
      return;
    case ctShape:
      DrawInDevicePixels(canvas, GraphicBox, [&](const TRect& Device) {
        PaintCellShape(canvas, Device, G->GetCellBitmapColor(), static_cast<TColor>(G->GetCellIndex()),
                       static_cast<TCellShape>(G->GetCellAngle() & 0xFF), Device.right - Device.left,
                       Device.bottom - Device.top);
      });
      return;
    default:
      return;
  }
}

void TPrintedRow::DrawBorders(Integer ACol, TRect Box, TCellBorders Borders, Integer PenWidth) {
  TCanvas* canvas = Run.Canvas;
  Box.right = LimitRight(Box.right);
  const Integer left = ACol != FirstCol ? Box.left - PenWidth : Box.left;
  auto line = [canvas](Integer X1, Integer Y1, Integer X2, Integer Y2) {
    canvas->MoveTo(X1, Y1);
    canvas->LineTo(X2, Y2);
  };
  if (Borders.Contains(cbLeft)) line(left, Box.top, left, Box.bottom);
  if (Borders.Contains(cbRight)) line(Box.right, Box.top, Box.right, Box.bottom);
  if (Borders.Contains(cbTop)) line(Box.left, Box.top, Box.right, Box.top);
  if (Borders.Contains(cbBottom)) line(Box.left, Box.bottom, Box.right, Box.bottom);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// PrintCell
// ---------------------------------------------------------------------------------------------
Integer TNeoStringGrid::PrintCell(Integer Y, Integer FromCol, Integer ToCol, Integer ARow) {
  TPrintRun& run = St().GetPrintRun();
  TPrintSettings* settings = GetPrintSettings();
  run.FontScale = settings->GetNoAutoSizeRow() ? 1.0 : run.FitScale;
  const Integer advance =
      2 * run.Gap + St().PrintRowHeight(ARow) + PrintLength(settings->GetRowSpacing());
  const Integer page = run.Page + 1;
  if (run.Drawing() && page >= St().FPrintPageFrom && page <= St().FPrintPageTo) {
    TCanvasStateScope engine(run.Canvas, TCanvasStateScope::PenBrushAndFont);
    TPrintedRow row{this, run, settings, St().FPrintColWidths, St().FPrintColOffsets, St().FEnableHTML, St().FPasswordChar,
                    Y, advance, ARow, FromCol, ToCol};
    for (Integer j = FromCol; j <= ToCol; ++j)
      if (run.ColumnPrinted(j)) row.PrintColumn(j);
  }
  run.FontScale = 1.0;
  return advance;
}
