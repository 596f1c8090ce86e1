#pragma once
// The values of one print run that the print layout decides and the cell, header and footer
// drawing read. All lengths are in 0.1 mm on a canvas in MM_LOMETRIC: x grows to the right from
// the page's left edge, y grows upward, so positions down the page are negative.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/CanvasScope.h"
#include "platform/win/GdiTextWidths.h"

class TNeoStringGrid;
class TPrintMeasurePass;
namespace threadtakes {
class TTakeThreads;
}

// Whether no code of a program's can run while a pass measures plain cells of Grid, so that each
// column's plain cells print in one font (TPrintMeasurePass::ColumnLooks).
bool PrintColumnLooksHold(TNeoStringGrid* Grid);

// Whether the rows ahead may be read on several threads: besides PrintColumnLooksHold, the grid's
// class keeps the routines reading a cell's text and graphic reaches, so that no code of a
// program's runs while they are read.
bool PrintReadsAheadOnThreads(TNeoStringGrid* Grid);

// Within Grid's measuring pass under way, while it reads no cell's look on its own (its columns'
// fonts kept), reads the one-line plain texts of rows AFirstRow to ALastRow that display columns
// AFirstCol to ALastCol will measure in their columns' fonts (on several threads where
// PrintReadsAheadOnThreads), finds their widths kept or measures them together
// (TPrintTextWidths::MeasureAhead), and keeps texts and widths by row with the columns' fonts, so
// that a cell whose text is the one read ahead takes its width from there
// (TPrintMeasurePass::TColumnFont::AheadWidth); where PrintReadsAheadOnThreads, also the print
// sizes of the cells the rows ahead decide alone (TColumnFont::AheadCellWidths), so that a row
// whose cells all have theirs is not measured again. Answers the texts measured, -1 when no
// column's font was known. Runs no code of a program's.
Integer MeasurePrintTextsAhead(TNeoStringGrid* Grid, Integer AFirstCol, Integer ALastCol, Integer AFirstRow,
                               Integer ALastRow);

// A length from the print settings as the layout uses it: within a hundred metres either way, so
// that sums of a few lengths and the page's never leave Integer whatever a program set.
constexpr Integer MaxPrintLength = 1000000;
inline Integer PrintLength(Integer Value) {
  return Value < -MaxPrintLength  ? -MaxPrintLength
         : Value > MaxPrintLength ? MaxPrintLength
                                  : Value;
}

// A font's point size at a fit scale: truncated, and a point at least (a size of 0 would select
// the default size); the size itself at scale 1.
inline Integer FittedPointSize(Integer Size, Double Scale) {
  if (Scale == 1.0) return Size;
  return std::max(1, static_cast<Integer>(std::trunc(Size * Scale)));
}

// The widths of texts measured in one font, packed so that a pass can keep millions of them: the
// texts one after the other in blocks of characters, and an open-addressed table (linear probing)
// of their hashes, places and widths.
class TKnownTextWidths {
public:
  // The width kept for Text, whose hash is Hash; -1 when none is kept.
  Integer Find(StringView Text, std::size_t Hash) const;
  // Find for each of Count texts and their hashes, into Widths: the places of the texts further on
  // fetched from memory while the earlier ones are looked up.
  void FindAll(const StringView* Texts, const std::size_t* Hashes, std::size_t Count, Integer* Widths) const;
  // Keeps Width for Text (not kept yet); false, nothing kept, when Text is longer than a block.
  bool Add(StringView Text, std::size_t Hash, Integer Width);
  // The texts kept.
  std::size_t Count() const { return FCount; }
  // The longest text kept: a block's characters.
  static constexpr std::size_t BlockChars = std::size_t(1) << 14;
private:
  // An empty slot is all zeros.
  static constexpr std::uint32_t Unused = 0;
  struct TSlot {
    std::uint32_t Hash = 0;
    std::uint32_t Place = Unused;   // 1 + block * BlockChars + offset; Unused: an empty slot
    std::uint32_t Length = 0;
    Integer Width = 0;
  };
  // Slots made empty: on huge pages of their own from a huge page's size on, so that a table of
  // millions faults in 2 MB at a time rather than 4 KB (from the heap under AddressSanitizer,
  // which checks each access there).
  class TSlots {
  public:
    TSlots() = default;
    explicit TSlots(std::size_t Count);
    TSlots(TSlots&& Other) noexcept { Swap(Other); }
    TSlots& operator=(TSlots&& Other) noexcept {
      TSlots(std::move(Other)).Swap(*this);
      return *this;
    }
    ~TSlots();
    std::size_t size() const { return FCount; }
    bool empty() const { return FCount == 0; }
    TSlot& operator[](std::size_t I) { return FData[I]; }
    const TSlot& operator[](std::size_t I) const { return FData[I]; }
    const TSlot* begin() const { return FData; }
    const TSlot* end() const { return FData + FCount; }
    void Swap(TSlots& Other) noexcept {
      std::swap(FData, Other.FData);
      std::swap(FCount, Other.FCount);
      std::swap(FMapped, Other.FMapped);
    }

  private:
    TSlot* FData = nullptr;
    std::size_t FCount = 0;
    bool FMapped = false;
  };
  static std::uint32_t ShortHash(std::size_t Hash) { return static_cast<std::uint32_t>(Hash ^ (Hash >> 32)); }
  StringView TextAt(const TSlot& Slot) const {
    const std::uint32_t place = Slot.Place - 1;
    return StringView(FBlocks[place / BlockChars].get() + place % BlockChars, Slot.Length);
  }
  void Grow();

  std::vector<std::unique_ptr<Char[]>> FBlocks;
  std::size_t FLastUsed = BlockChars;   // characters used of the last block
  TSlots FSlots;                        // a power of two of them, at most three quarters used
  std::size_t FCount = 0;
};

// The widths of texts measured on the print canvases, kept by the grid's print state from one run
// to the next, so that a second preview (a page turned, the zoom changed) measures only the texts
// it has not met before. A text's width is a function of the font (name, height, style, charset,
// pitch, quality, orientation and the font's pixels per inch), the device's resolution and mapping
// mode, and the text alone: a width kept under all of them stays right whatever the grid does
// between two runs, so nothing is kept about the grid itself. The height of "gh" in each font is
// kept alike.
//
// Bounded: at most MaxTexts texts of MaxChars characters in all, in at most MaxFonts fonts. A text
// that would pass the first two bounds drops every kept width and starts again (texts edited away
// do not stay forever); a new font beyond the third takes the place of one that the pass under way
// has not met, else its texts are measured each time.
class TPrintTextWidths {
public:
  // About 130 MB at most (the tables of 16 bytes a text at most three quarters full, two bytes a
  // character): the default page's 2.1 million distinct texts of 20 million characters at a
  // million rows fit.
  static constexpr std::size_t DefaultMaxTexts = 3000000;
  static constexpr std::size_t DefaultMaxChars = std::size_t(1) << 25;
  static constexpr std::size_t DefaultMaxFonts = 16;

  TPrintTextWidths() = default;
  TPrintTextWidths(std::size_t AMaxTexts, std::size_t AMaxChars, std::size_t AMaxFonts = DefaultMaxFonts)
      : FMaxTexts(AMaxTexts), FMaxChars(AMaxChars), FMaxFonts(AMaxFonts) {}

  // A pass begins measuring on Canvas, in the mapping mode the canvas's device is in now (a pass
  // keeps it): the fonts it meets stay until it ends.
  void BeginPass(TCanvas* Canvas);
  // The width of Line in Canvas's font on its device, measured there unless kept.
  Integer TextWidth(TCanvas* Canvas, const String& Line);
  // The height of "gh" in Canvas's font on its device, measured there unless kept.
  Integer LineHeight(TCanvas* Canvas);
  // Both: the width of Line and the height of "gh".
  TPoint LineSize(TCanvas* Canvas, const String& Line);
  // The widths kept in Canvas's font on the pass's device, to be looked up (also on other threads)
  // while nothing is kept; nullptr when none can be kept.
  const TKnownTextWidths* KeptWidths(TCanvas* Canvas);
  // Of Lines (with their Hashes), those not empty whose Widths are -1 (not found among the FoundAmong
  // texts kept when they were looked up; those kept since are looked for again) each measured once
  // in Canvas's font on its device, together on several threads, and kept, their widths into Widths
  // as TextWidth gives them; none when not all of them would stay (left to TextWidth). Answers the
  // texts measured.
  std::size_t MeasureAhead(TCanvas* Canvas, const std::vector<String>& Lines, const std::vector<std::size_t>& Hashes,
                           std::size_t FoundAmong, std::vector<Integer>& Widths);
  // The texts kept, in all fonts together.
  std::size_t Count() const { return FTexts; }

private:
  // The device a width is measured on.
  struct TDevice {
    Integer PixelsX = 0, PixelsY = 0, MapMode = 0;
    bool operator==(const TDevice&) const = default;
  };
  struct TKnownWidths {
    TFont Font;
    TDevice Device;
    std::size_t LastPass = 0;
    Integer LineHeight = -1;   // the height of "gh"; -1 until measured
    TKnownTextWidths Widths;
    std::size_t Texts = 0, Chars = 0;   // the texts kept in Widths, and their characters
  };
  // The widths known for Canvas's font on the pass's device; nullptr when none can be kept.
  TKnownWidths* KnownWidths(TCanvas* Canvas);
  // The width of Line and the height of "gh" in the font of Known (nullptr: measured each time).
  Integer Width(TKnownWidths* Known, TCanvas* Canvas, const String& Line);
  Integer Height(TKnownWidths* Known, TCanvas* Canvas);
  // Keeps Width for Line (not kept yet, whose hash is Hash) in Known's font, within the bounds.
  void Keep(TKnownWidths* Known, StringView Line, std::size_t Hash, Integer Width);
  void Clear();

  std::size_t FMaxTexts = DefaultMaxTexts, FMaxChars = DefaultMaxChars, FMaxFonts = DefaultMaxFonts;
  // The fonts, the one asked for last first.
  std::vector<std::unique_ptr<TKnownWidths>> FWidths;
  std::size_t FTexts = 0;   // texts kept in FWidths, all fonts together
  std::size_t FChars = 0;   // and their characters
  std::size_t FPass = 0;    // the passes begun
  TDevice FDevice;          // the device of the pass under way
};

struct TPrintRun {
  // The modes of a run: drawing a preview, drawing on the printer (or PrintDraw), counting the
  // printer's pages, counting the preview's pages.
  enum TMode { pmPreviewDraw = 0, pmPrintDraw = 1, pmPrintCount = 2, pmPreviewCount = 3 };

  TCanvas* Canvas = nullptr;   // the target, not owned
  Integer Mode = pmPrintCount;
  // The print range's first and last display column.
  Integer RangeLeft = 0;
  Integer RangeRight = -1;
  Integer PageWidth = 0;       // positive
  Integer PageHeight = 0;      // negative
  // The margins the run lays out between: LeftSize and RightSize each cut to the page, the right
  // one to what the left one leaves, so the room between them is never negative.
  Integer LeftMargin = 0;
  Integer RightMargin = 0;
  Integer Spacing = 0;         // added to every column's print width
  Double FitScale = 1.0;
  // Scales MapFontHeight; 1.0 outside a run and after every printed row.
  Double FontScale = 1.0;
  // One eighth of the height of "gh", and half the width of "g" in the print font (the text inset).
  Integer Gap = 0;
  Integer TextInset = 0;
  // The gap the print driver measured once on the printer for both of its runs; -1: the layout
  // measures it on its own canvas.
  Integer PresetGap = -1;
  // The height of "gh" in the header font and in the footer font at their mapped heights.
  Integer HeaderTextHeight = 0;
  Integer FooterTextHeight = 0;
  // 254 / the screen's pixels per inch: screen pixels to 0.1 mm.
  Double PixelFactor = 254.0 / 96.0;
  // The target's pixels per inch over the screen's, for the markup renderer.
  Double ResolutionRatio = 1.0;
  // The header and footer sizes after the fit scale, and the header space of the page.
  Integer HeaderSize = 0;
  Integer FooterSize = 0;
  Integer HeaderSpace = 0;
  // Pages completed so far, the page column (from 1) and the page row within it (from 0).
  Integer Page = 0;
  Integer PageColumn = 1;
  Integer PageRow = 0;
  // The total for the page number with its total; -1 while counting.
  Integer TotalPages = -1;
  // Some page column ends before the print range's last column: pages are numbered "row-column".
  bool SeveralPageColumns = false;
  // The angle the printer turns landscape pages by (DeviceCapabilities' DC_ORIENTATION), asked
  // when a rotated cell first needs it; -1 until then.
  Integer PrinterLandscapeAngle = -1;
  // Which display columns are printed (the selected-only filter); empty: every column.
  std::function<bool(Integer ACol)> ColumnFilter;
  // The row heights measured so far, and whether they may be used.
  bool UseRowCache = false;
  std::vector<Integer> RowHeights;
  // The heights of the cells the column widths measured, per row of the run (-1: not measured):
  // the largest of the row's cells in the print range (the last one while all are 0), measured at
  // font scale MeasuredScale. A row's height starts from it instead of measuring its cells again.
  std::vector<Integer> MeasuredRowHeights;
  Double MeasuredScale = 0.0;
  // The column widths the run measured at each font scale. While UseWidthCache is on, a run on the
  // same canvas with the same settings (the drawing run after the counting run of a preview) takes
  // them instead of measuring every cell again.
  struct TMeasuredWidths {
    Double Scale;
    std::vector<Integer> Widths;
  };
  std::vector<TMeasuredWidths> WidthCache;
  bool UseWidthCache = false;
  // The rows whose texts the column widths read and measure ahead at a time (see
  // MeasurePrintTextsAhead); after rows that held no new texts (a later preview) fewer, so that the
  // texts and widths read ahead are still in the processor's cache when their cells come.
  Integer AheadRows = 16384;
  Integer KnownAheadRows = 512;
  // The fewest rows ahead read on several threads (where PrintReadsAheadOnThreads); 0: none.
  Integer AheadThreadRows = 4096;
  // The pass measuring cells one after the other, while one runs (see TPrintMeasurePass).
  TPrintMeasurePass* MeasurePass = nullptr;
  // The widths of the texts measured so far, kept from run to run.
  TPrintTextWidths TextWidths;

  bool Drawing() const { return Mode == pmPreviewDraw || Mode == pmPrintDraw; }
  bool ColumnPrinted(Integer ACol) const { return !ColumnFilter || ColumnFilter(ACol); }
};

// A pass measuring cell after cell on the run's canvas, as the column widths measure every row's:
// the canvas's pen, brush and font are saved once for the pass and put back at its end, rather than
// around every cell; each cell's font starts from the canvas font the pass began with, and the
// canvas takes a cell's font only where it differs from the one it holds, so that cells in one
// font select it once. TState::MeasurePrintCell measures in the pass under way, else in one of its
// own.
class TPrintMeasurePass {
public:
  explicit TPrintMeasurePass(TPrintRun& ARun);
  ~TPrintMeasurePass();
  TPrintMeasurePass(const TPrintMeasurePass&) = delete;
  TPrintMeasurePass& operator=(const TPrintMeasurePass&) = delete;

  // The canvas font the pass began with, at the canvas font's own resolution.
  TFont* BaseFont() { return &FBase; }
  // The height of "gh" in the canvas's font, measured once a font (see TPrintTextWidths).
  Integer LineHeight();
  // The width of a line of text in the canvas's font; a text measured before in the same font on
  // the same device, in this run or an earlier one, is not measured again (see TPrintTextWidths).
  Integer TextWidth(const String& Line);
  // The width of a line of text and the height of "gh" in the canvas's font.
  TPoint LineSize(const String& Line);

  // Cells of one column that hold no properties of their own, in the data rows, print in one font
  // while no code of a program's can run during the pass (see TState::MeasurePrintCell): their
  // column's font is read from the first of them and kept for the others. Whether the pass may
  // do so is decided on its first cell.
  enum TColumnLooks { clUndecided, clKept, clRead };
  TColumnLooks ColumnLooks = clUndecided;
  // Whether the rows ahead are read on several threads (PrintReadsAheadOnThreads); -1 until decided.
  Integer AheadOnThreads = -1;
  // A column's kept font, and its height as MapFontHeight maps it at font scale Scale.
  struct TColumnFont {
    TFont Font;
    Double Scale = -1.0;
    Integer Height = 0;
    // The height of "gh" in the font at Height; -1 until measured.
    Integer LineHeight = -1;
    // The one-line plain texts of the column's rows ahead that take its font, and their widths in
    // it, from row AheadRow on (MeasurePrintTextsAhead); an empty text and -1 for the other rows.
    // A text Plain measures is not kept (its width is): an empty text and its width.
    Integer AheadRow = 0;
    std::vector<String> AheadTexts;
    std::vector<Integer> AheadWidths;
    // The plain texts' measure in the font at Height on the pass's canvas, as the rows ahead took it.
    TPlainTextMeasure Plain{nullptr};
    // The width measured ahead for Text in row ARow; -1 unless Text is the row's text read ahead, or
    // Plain measures it where the rows ahead did.
    Integer AheadWidth(Integer ARow, const String& Text) const {
      const Integer i = ARow - AheadRow;
      if (i < 0 || i >= static_cast<Integer>(AheadWidths.size()) || AheadWidths[i] < 0) return -1;
      if (!AheadTexts[i].empty()) return AheadTexts[i] == Text ? AheadWidths[i] : -1;
      int width = 0;
      return Plain.Width(Text, width) ? width : -1;
    }
    // Where the rows ahead were read while no code of a program's can run during the pass
    // (PrintReadsAheadOnThreads), by row from AheadRow the width of each cell whose print size they
    // decide alone: a cell that takes the column's font, not turned, of a one-line plain text or
    // none (measured as "gh"); its size is (the width, LineHeight). -1 for the other cells.
    std::vector<Integer> AheadCellWidths;
    // The width of the cell of row ARow the rows ahead decided; -1 when they did not.
    Integer AheadCellWidth(Integer ARow) const {
      const Integer i = ARow - AheadRow;
      return i < 0 || i >= static_cast<Integer>(AheadCellWidths.size()) ? -1 : AheadCellWidths[i];
    }
    // The width of "gh" in the font at Height; -1 until measured.
    Integer EmptyWidth = -1;
    // The room the rows ahead take again from block to block (their texts' hashes, and how they
    // decide each cell's size), so that a block neither allocates it nor faults its pages in anew.
    std::vector<std::size_t> AheadHashes;
    std::vector<std::uint8_t> AheadSized;
  };
  // The font kept for display column ACol; nullptr while none is.
  TColumnFont* ColumnFont(Integer ACol) const {
    return ACol >= 0 && ACol < static_cast<Integer>(FColumnFonts.size()) ? FColumnFonts[ACol].get() : nullptr;
  }
  void KeepColumnFont(Integer ACol, TFont* Font);
  // The threads reading the rows ahead (PrintReadsAheadOnThreads), started at the first block read
  // on them and kept waiting between blocks until the pass ends.
  threadtakes::TTakeThreads& AheadThreads();

private:
  TPrintRun& FRun;
  TPrintMeasurePass* FOuter;
  TCanvasStateScope FSaved;
  TFont FBase;
  std::vector<std::unique_ptr<TColumnFont>> FColumnFonts;
  std::unique_ptr<threadtakes::TTakeThreads> FAheadThreads;
};
