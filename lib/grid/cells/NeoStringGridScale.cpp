// The active visual style's colours taken into the grid (or the grid's own given back), and the
// grid's sizes scaled with the form's scale or the monitor's resolution.
#include <vector>

#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/rtl/Math.h"
#include "platform/ui/Themes.h"

namespace {

// The style's colour of a grid element; clNone when the style names none.
TColor StyleColor(TCustomStyleServices* Style, TThemedGrid Cell, TElementColor Which) {
  TColor color = clNone;
  if (!Style->GetElementColor(Style->GetElementDetails(Cell), Which, color)) return clNone;
  return color;
}

// Calls Set(colour) when the style names a colour.
template <class TSet> void TakeStyleColor(TCustomStyleServices* Style, TThemedGrid Cell, TElementColor Which, TSet Set) {
  TColor color = StyleColor(Style, Cell, Which);
  if (color != clNone) Set(color);
}

}  // namespace

// While UseStyleServices is on the client (seClient) takes the style's colours, and the selected
// text its text colour with seFont; a client taken out of the style gets the grid's own colours.
void TNeoStringGrid::AdaptStyleServicesColors(bool Reset) {
  const bool saved = St().FUsePlatformStyles;
  St().FUsePlatformStyles = false;
  St().FUseScrollStyles = false;
  const TStyleElements elements = GetStyleElements();
  const bool styleOn = St().FUseStyleServices && elements.Contains(seClient);
  TCustomStyleServices* style = StyleServices();
  if (St().FUseStyleServices && IsCustomVclStyleActive(style, GetComponentState().Contains(csDesigning))) {
    St().FUsePlatformStyles = styleOn;
    St().FUseScrollStyles = true;
    if (!styleOn) {
      if (saved) RestoreOwnColors();
      return;
    }
    TakeStyleColor(style, tgCellNormal, ecFillColor, [this](TColor C) { SetColor(C); });
    TakeStyleColor(style, tgCellNormal, ecBorderColor, [this](TColor C) { SetGridLineColor(C); });
    TakeStyleColor(style, tgFixedCellNormal, ecBorderColor, [this](TColor C) { SetGridFixedLineColor(C); });
    SetOptions(GetOptions() - goFixedVertLine - goFixedHorzLine);
    TakeStyleColor(style, tgCellNormal, ecTextColor, [this](TColor C) { GetFont()->SetColor(C); });
    if (elements.Contains(seFont))
      TakeStyleColor(style, tgCellSelected, ecTextColor, [this](TColor C) { SetSelectionTextColor(C); });
    TakeStyleColor(style, tgFixedCellNormal, ecTextColor, [this](TColor C) { St().FFixedFont->SetColor(C); });
    TakeStyleColor(style, tgFixedCellNormal, ecFillColor, [this](TColor C) {
      St().FSearchFooter->SetColor(C);
      St().FSearchFooter->SetColorTo(C);
    });
    if (!Reset) return;
    // Cells coloured by the application give their colours up, so that they follow the grid's
    // colours: the style's now, the grid's own once the style is off.
    for (Integer r = 0; r < GetRowCount(); ++r)
      for (Integer c = 0; c < GetColCount(); ++c) {
        if (!HasCellProperties(c, r)) continue;
        TCellProperties* props = GetCellProperties(c, r);
        props->SetBrushColor(clNone);
        props->SetFontColor(clNone);
      }
    return;
  }
  if (Reset) RestoreOwnColors();
}

void TNeoStringGrid::SetStyleElements(TStyleElements Value) {
  TBaseGrid::SetStyleElements(Value);
  AdaptStyleServicesColors(true);
}

void TNeoStringGrid::RestoreOwnColors() {
  SetColor(clWindow);
  SetGridLineColor(0xC0C0C0);
  SetGridFixedLineColor(0x808080);
  St().FFixedFont->SetColor(clWindowText);
  SetSelectionTextColor(clWindowText);
  SetOptions(GetOptions() + goFixedVertLine + goFixedHorzLine);
  if (!GetParentFont()) GetFont()->SetColor(clBlack);
}

void TNeoStringGrid::ChangeScale(Integer M, Integer D) {
  if (M == 1 && D == 1) return TBaseGrid::ChangeScale(M, D);
  std::vector<Integer> widths, heights;
  for (Integer c = 0; c < GetColCount(); ++c) widths.push_back(GetColWidths(c));
  for (Integer r = 0; r < GetRowCount(); ++r) heights.push_back(GetRowHeights(r));
  Integer defaultHeight = GetDefaultRowHeight(), minHeight = St().FMinRowHeight, maxHeight = St().FMaxRowHeight;
  TBaseGrid::ChangeScale(M, D);
  for (std::size_t c = 0; c < widths.size(); ++c) SetColWidths(static_cast<Integer>(c), MulDiv(widths[c], M, D));
  St().FDPIScale = ControlScaleFactor(this, GetCanvas());
  SetDefaultRowHeight(MulDiv(defaultHeight, M, D));
  St().FMinRowHeight = MulDiv(minHeight, M, D);
  St().FMaxRowHeight = MulDiv(maxHeight, M, D);
  for (std::size_t r = 0; r < heights.size(); ++r) SetRowHeights(static_cast<Integer>(r), MulDiv(heights[r], M, D));
  // Cell fonts are stored in screen pixels: they grow and shrink with the grid's own sizes.
  for (Integer r = 0; r < GetRowCount(); ++r)
    for (Integer c = 0; c < GetColCount(); ++c) {
      if (!HasCellProperties(c, r)) continue;
      TCellProperties* props = GetCellProperties(c, r);
      if (props->GetFontSize() != 0) props->SetFontSize(MulDiv(props->GetFontSize(), M, D));
    }
  if (St().FSearchFooter->GetVisible()) UpdateSearchPanel();
}
