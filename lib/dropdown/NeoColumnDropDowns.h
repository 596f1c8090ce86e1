#pragma once
// What the two column dropdowns (the multi-column list and the grid dropdown) share: the
// proportional fit of their columns to the popup's width, and their style presets.
#include <functional>
#include <vector>

#include "lib/base/NeoStyleIF.h"
#include "lib/dropdown/NeoDropDown.h"

// The widths that share Available out over columns in proportion to Widths (the total counts one
// pixel more than their sum): each width is rounded, halves to even, and the rounding errors add
// up; a column takes a pixel more whenever they pass 1.
std::vector<Integer> ProportionalColumnWidths(const std::vector<Integer>& Widths, Integer Available);

// The popup of DropDown as wide as its grid (GridWidth pixels) and its borders; the grid fills it.
void FitPopupToGrid(TNeoCustomDropDown* DropDown, TControl* Grid, Integer GridWidth);

// A popup height of Height cut to whole rows of RowHeight under the popup's header and footer and
// a header row of HeaderHeight, plus Extra pixels.
Integer WholeRowsPopupHeight(TNeoCustomDropDown* DropDown, Integer Height, Integer HeaderHeight, Integer RowHeight,
                             Integer Extra);

// The colours a column dropdown's style preset sets, and the operations it runs.
struct TColumnStyleTarget {
  TColor& HeaderColor;
  TColor& HeaderColorTo;
  TFont* HeaderFont;
  TColor& LineColor;
  TColor& FixedLineColor;
  TColor& SelectionColor;
  TColor& SelectionColorTo;
  TColor& SelectionTextColor;
  // The selection look the preset names; it runs before the preset's own colours are set.
  std::function<void(TSelectionColorStyle)> SetSelectionColorStyle;
};

// The width (DT_SINGLELINE) or wrapped height (DT_WORDBREAK in Width) of Text in Canvas's font,
// as the column dropdowns measure their cells (in a rectangle 500 pixels high).
TSize MeasureColumnText(TCanvas* Canvas, const String& Text, UINT Flags, Integer Width);

// A canvas on the screen's device context (the popup's resolution), for measuring before the
// popup's windows exist.
class TColumnMeasureCanvas {
public:
  TColumnMeasureCanvas();
  ~TColumnMeasureCanvas();
  TColumnMeasureCanvas(const TColumnMeasureCanvas&) = delete;
  TColumnMeasureCanvas& operator=(const TColumnMeasureCanvas&) = delete;
  TCanvas* operator->() { return &FCanvas; }
  TCanvas* Get() { return &FCanvas; }

private:
  HDC FDC;
  TCanvas FCanvas;
};

// Which dropdown's presets: the two differ in the three Office 2019 styles only.
enum class TColumnPresets { MultiColumn, Grid };

// Sets Target's colours to AStyle's preset of Presets; false, with nothing changed, for tsCustom
// (and a style without a preset).
bool ApplyColumnStylePreset(TColumnPresets Presets, TNeoStyle AStyle, const TColumnStyleTarget& Target);

// The line and selection colours a column dropdown's selection look Style sets (the Office 2007
// look and the Vista and Windows 7 looks; the others change none).
void ApplyColumnSelectionStyle(TSelectionColorStyle Style, TColor& LineColor, TColor& FixedLineColor,
                               TColor& SelectionColor);
