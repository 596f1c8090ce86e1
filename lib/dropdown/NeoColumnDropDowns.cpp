/*
 * Sizes the columns and popup of a column dropdown and sets the colours of its style. The sizing
 * functions work on what they are handed and keep nothing between calls; only TColumnMeasureCanvas
 * holds something, a screen device context for its own lifetime. A style passes through
 * ApplyColumnStylePreset, which looks for a row in the shared table, then in the caller's Office
 * 2019 table, runs the selection callback and last writes the row's colours through the references
 * in Target.
 */
#include "lib/dropdown/NeoColumnDropDowns.h"

#include <algorithm>
#include <iterator>

#include "lib/dropdown/NeoDropDownForm.h"
#include "platform/rtl/Math.h"

// Widths {11, 11, 11, 11} and Available 63 give a ratio of 63 / 45 = 1.4 and an exact 15.4 each;
// the carry goes 0.4, 0.8, 1.2, so the third column gets the pixel: 15, 15, 16, 15.
std::vector<Integer> ProportionalColumnWidths(const std::vector<Integer>& Widths, Integer Available) {
  std::vector<Integer> result;
  if (Widths.empty()) return result;
  // Starting at 1 also keeps the division defined when the widths are all zero.
  Integer total = 1;
  for (Integer w : Widths) total += w;
  const Double ratio = static_cast<Double>(Available) / total;
  Double carry = 0;
  for (Integer width : Widths) {
    const Double exact = ratio * width;
    const auto w = static_cast<Integer>(Round(exact));
    // A width rounded up makes the carry smaller, even negative; no column loses a pixel for that.
    carry += exact - w;
    if (carry > 1) {
      result.push_back(w + 1);
      carry -= 1;
    } else {
      result.push_back(w);
    }
  }
  return result;
}

void FitPopupToGrid(TNeoCustomDropDown* DropDown, TControl* Grid, Integer GridWidth) {
  TDropDownForm* form = DropDown->GetDropDownForm();
  if (!form || !Grid) return;
  // Taken off alClient first, so that the grid keeps the width set here while the form is resized
  // around it.
  Grid->SetAlign(alNone);
  Grid->SetWidth(GridWidth);
  form->SetWidth(GridWidth + 2 * DropDown->GetDropDownBorderWidth());
  Grid->SetAlign(alClient);
}

// RowHeight must not be 0. With no header or footer, Height 200, HeaderHeight 20, RowHeight 18 and
// Extra 2, (200 - 20 - 2) / 18 gives 9 rows and a height of 20 + 162 + 2 = 184.
Integer WholeRowsPopupHeight(TNeoCustomDropDown* DropDown, Integer Height, Integer HeaderHeight, Integer RowHeight,
                             Integer Extra) {
  Integer chrome = 0;
  if (DropDown->GetDropDownHeader()->GetVisible()) chrome += DropDown->GetDropDownHeader()->GetHeight();
  if (DropDown->GetDropDownFooter()->GetVisible()) chrome += DropDown->GetDropDownFooter()->GetHeight();
  const Integer rows = (Height - chrome - HeaderHeight - 2) / RowHeight;
  return chrome + HeaderHeight + rows * RowHeight + Extra;
}

TSize MeasureColumnText(TCanvas* Canvas, const String& Text, UINT Flags, Integer Width) {
  RECT r{0, 0, Width, 500};
  DrawText(Canvas->GetHandle(), reinterpret_cast<LPCWSTR>(Text.c_str()), static_cast<int>(Text.size()), &r,
           DT_CALCRECT | Flags);
  return TSize{r.right - r.left, r.bottom - r.top};
}

TColumnMeasureCanvas::TColumnMeasureCanvas() : FDC(GetDC(nullptr)) { FCanvas.SetHandle(FDC); }

TColumnMeasureCanvas::~TColumnMeasureCanvas() {
  // FCanvas is destroyed after this body, so it lets go of the context before the context is
  // released.
  FCanvas.SetHandle(nullptr);
  ReleaseDC(nullptr, FDC);
}

namespace {

constexpr Cardinal kKeep = 0xFFFFFFFE;   // the header font colour stays as it was
// Unlike kKeep this is written to the target as it stands; the tables use it only for
// HeaderColorTo.
constexpr Cardinal kNone = 0x1FFFFFFF;
constexpr Cardinal kBtnFace = 0xFF00000F, kHighlight = 0xFF00000D, kHighlightText = 0xFF00000E;

// SelectionStyle is cast to TSelectionColorStyle, so its numbers must follow that enumeration's
// values.
struct TStylePreset {
  TNeoStyle Style;
  Cardinal HeaderColor, HeaderColorTo, HeaderFontColor, LineColor, FixedLineColor;
  Integer SelectionStyle;
  // Only for selection style 0: the selection colours (SelectionColorTo follows SelectionColor).
  Cardinal SelectionColor;
  // Applied with every selection style, unlike SelectionColor.
  Cardinal SelectionTextColor;
};

// The presets both dropdowns share.
const TStylePreset kSharedPresets[] = {
    {tsOffice2003Blue, 0xD68759, 0x933803, 0xFFFFFF, 0x962D00, 0x962D00, 1, 0, 0x000000},
    {tsOffice2003Silver, 0xBDA4A5, 0x957475, kKeep, 0x947C7C, 0x947C7C, 1, 0, 0x000000},
    {tsOffice2003Olive, 0x82C0AF, 0x447A63, kKeep, 0x588060, 0x588060, 1, 0, 0x000000},
    {tsOffice2003Classic, 0x808080, 0x808080, kKeep, 0x808080, 0x808080, 1, 0, 0x000000},
    {tsOffice2007Luna, 0xFFEFE3, 0xFFD2AF, 0x723708, 0xFFD2AF, 0xFFD2AF, 1, 0, 0x000000},
    {tsOffice2007Obsidian, 0xF2F1F0, 0xC9C2BD, 0x433C37, 0x5C534C, 0x5C534C, 1, 0, 0x000000},
    {tsWindowsXP, kBtnFace, kBtnFace, 0x000000, 0xC0C0C0, 0x000000, 0, kHighlight, kHighlightText},
    {tsWhidbey, 0xEBEEEF, 0x7E9898, 0xFFFFFF, 0x962D00, 0x962D00, 1, 0, 0x000000},
    {tsOffice2007Silver, 0xF8F7F6, 0xE8E0DB, 0x8B4215, 0x74706F, 0x74706F, 1, 0, 0x000000},
    {tsWindowsVista, 0xFFFDF9, 0xFFFAF0, 0x000000, 0xFCF2DA, 0xFCF2DA, 2, 0, 0x000000},
    {tsWindows7, 0xFDFBFA, 0xFDF3EB, 0x000000, 0xFBD6B8, 0xFBD6B8, 3, 0, 0x000000},
    {tsTerminal, kBtnFace, kBtnFace, 0x000000, 0x808080, 0x808080, 0, kHighlight, kHighlightText},
    {tsOffice2010Blue, 0xEDDBCD, kNone, 0x5B391E, 0xEEDDCF, 0xEEDDCF, 0, 0x6CD0FF, 0x000000},
    {tsOffice2010Silver, 0xEDE9E5, kNone, 0x5B391E, 0xEEDDCF, 0xEEDDCF, 0, 0x6CD0FF, 0x000000},
    {tsOffice2010Black, 0x828282, kNone, 0xD7D7D6, 0xEEDDCF, 0xEEDDCF, 0, 0x6CD0FF, 0x000000},
    {tsWindows8, 0xF7F6F5, kNone, 0x000000, 0xE4E3E2, 0xE4E3E2, 0, 0xF7E0C9, 0x000000},
    {tsOffice2013White, 0xFFFFFF, kNone, 0x000000, 0xD4D4D4, 0xD4D4D4, 0, 0xFCE2C8, 0x000000},
    {tsOffice2013LightGray, 0xF6F6F6, kNone, 0x000000, 0xC6C6C6, 0xC6C6C6, 0, 0xFCE2C8, 0x000000},
    {tsOffice2013Gray, 0xE5E5E5, kNone, 0x000000, 0xABABAB, 0xABABAB, 0, 0xFCE2C8, 0x000000},
    {tsWindows10, 0xF7F6F5, kNone, 0x000000, 0xE4E3E2, 0xE4E3E2, 0, 0xF7E0C9, 0x000000},
    {tsOffice2016White, 0xFFFFFF, kNone, 0x000000, 0xD4D4D4, 0xD4D4D4, 0, 0xE3BDA3, 0x000000},
    {tsOffice2016Gray, 0x444444, kNone, 0xF0F0F0, 0x444444, 0x444444, 0, 0xB2B2B2, 0x000000},
    {tsOffice2016Black, 0x444444, kNone, 0xFFFFFF, 0x6A6A6A, 0x6A6A6A, 0, 0x444444, 0xFFFFFF},
};

// Searched only when kSharedPresets has no row for the style, so a row added there would hide the
// one here.
const TStylePreset kMultiColumnOffice2019[] = {
    {tsOffice2019White, 0xFFFFFF, kNone, 0x444648, 0xD4D4D4, 0xABABAB, 0, 0xF2E1D5, 0x3B3B3B},
    {tsOffice2019Gray, 0x232425, kNone, 0xF0F0F0, 0xD4D4D4, 0x999999, 0, 0x969696, 0x232425},
    {tsOffice2019Black, 0x303132, kNone, 0xFFFFFF, 0xD4D4D4, 0x999999, 0, 0x505050, 0xFFFFFF},
};

const TStylePreset kGridOffice2019[] = {
    {tsOffice2019White, 0xFFFFFF, kNone, 0x444444, 0xD4D4D4, 0xABABAB, 0, 0xF9ECDE, 0x393A3B},
    {tsOffice2019Gray, 0x666666, kNone, 0xFFFFFF, 0xD4D4D4, 0x999999, 0, 0x86888A, 0x000000},
    {tsOffice2019Black, 0x262626, kNone, 0xDADADA, 0xD4D4D4, 0x999999, 0, 0xB1B1B1, 0xFFFFFF},
};

// Returns the first row of the style, or nullptr; the pointer stays good because the tables live
// for the whole run.
template <std::size_t N> const TStylePreset* FindPreset(const TStylePreset (&Table)[N], TNeoStyle AStyle) {
  const auto* p = std::find_if(std::begin(Table), std::end(Table), [AStyle](const TStylePreset& P) { return P.Style == AStyle; });
  return p == std::end(Table) ? nullptr : p;
}

}  // namespace

bool ApplyColumnStylePreset(TColumnPresets Presets, TNeoStyle AStyle, const TColumnStyleTarget& Target) {
  const TStylePreset* preset = FindPreset(kSharedPresets, AStyle);
  if (!preset)
    preset = Presets == TColumnPresets::Grid ? FindPreset(kGridOffice2019, AStyle) : FindPreset(kMultiColumnOffice2019, AStyle);
  // Nothing has been written yet, which lets a caller treat false as no change.
  if (!preset) return false;
  auto color = [](Cardinal C) { return static_cast<TColor>(C); };
  // The selection look first: its own line colours give way to the style's.
  Target.SetSelectionColorStyle(static_cast<TSelectionColorStyle>(preset->SelectionStyle));
  Target.HeaderColor = color(preset->HeaderColor);
  Target.HeaderColorTo = color(preset->HeaderColorTo);
  if (preset->HeaderFontColor != kKeep) Target.HeaderFont->SetColor(color(preset->HeaderFontColor));
  Target.LineColor = color(preset->LineColor);
  Target.FixedLineColor = color(preset->FixedLineColor);
  // tsWindows10 has style 0 and sets both colours to 0xF7E0C9; tsWindows7 has style 3 and leaves
  // them as the callback made them.
  if (preset->SelectionStyle == 0) {
    Target.SelectionColor = color(preset->SelectionColor);
    Target.SelectionColorTo = color(preset->SelectionColor);
  }
  Target.SelectionTextColor = color(preset->SelectionTextColor);
  return true;
}

// If the callback of ApplyColumnStylePreset leads here, the line colours set below are replaced by
// the preset's straight afterwards.
void ApplyColumnSelectionStyle(TSelectionColorStyle Style, TColor& LineColor, TColor& FixedLineColor,
                               TColor& SelectionColor) {
  if (Style == scOffice2007) {
    LineColor = static_cast<TColor>(0xF1EDEB);
    FixedLineColor = static_cast<TColor>(0xD1BBA4);
    SelectionColor = static_cast<TColor>(0x5EC1F1);
  } else if (Style == scWindowsVista || Style == scWindows7) {
    SelectionColor = static_cast<TColor>(0xEACAB6);
    LineColor = static_cast<TColor>(0xECECF0);
    FixedLineColor = static_cast<TColor>(0xD4D2D1);
  }
}
