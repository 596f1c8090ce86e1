// TNeoStringGrid: the visual properties of a cell (font, background, gradient colours, word wrap,
// alignment and draw state) and the font its text is measured with.
//
// GetVisualProperties runs twice for every painted cell: the base cell routine asks with
// WithSelection on (it paints the background, so the selection colouring is decided there), and
// DrawGridCell asks again with it off (for the font and the text). Printing asks once with
// Printing on. The steps run in one fixed order; later steps see what earlier ones left.
#include "lib/grid/cells/NeoCellColorSettings.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/grid/data/NeoFilterDropDown.h"
#include "lib/grid/io/NeoPrintSettings.h"
#include "lib/gridutil/NeoGridUtilNumbers.h"
#include "lib/gridutil/NeoGridUtilPaint.h"
#include "platform/rtl/SysUtils.h"

namespace {

// The cell's number, false when its text holds none.
bool TryReadFloat(TNeoStringGrid& Grid, Integer ACol, Integer ARow, Double& Value) {
  try {
    Value = Grid.GetFloats(ACol, ARow);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

// Kinds whose cells paint a control: they keep their own brush through banding and fixed colouring.
bool IsControlKind(TCellType Kind) {
  switch (Kind) {
    case ctCheckBox: case ctDataCheckBox: case ctRadio: case ctButton: case ctBitButton: case ctRadioButton:
    case ctVirtButton:
      return true;
    default:
      return false;
  }
}

}  // namespace

void TNeoStringGrid::GetVisualProperties(Integer ACol, Integer ARow, TGridDrawState& AState, bool Printing,
                                         bool WithSelection, bool DisplayIndex, TBrush* ABrush, TColor& ColorTo,
                                         TColor& ColorMirror, TColor& ColorMirrorTo, TFont* AFont, TAlignment& HAlign,
                                         TVAlignment& VAlign, bool& WordWrap,
                                         TCellGradientDirection& GradientDirection) {
  const Integer realCol = DisplayIndex ? DisplToRealCol(ACol) : ACol;
  const Integer displCol = DisplayIndex ? ACol : RealToDisplCol(ACol);
  const bool rowPersistent = St().FMouseActions->GetDisjunctRowSelect() && St().FMouseActions->GetRowSelectPersistent();
  const Integer selectionRow = rowPersistent || St().FUseEnabledRows ? DisplToRealRow(ARow) : ARow;
  const bool fixedByPos = ACol < GetFixedCols() || ARow < GetFixedRows();
  const bool displayFont = !Printing || GetPrintSettings()->GetUseDisplayFont();
  auto setSelectionColors = [&](bool Mix) {
    const TColor own = ABrush->GetColor();
    ABrush->SetColor(!Mix || own == GetColor()
                         ? St().FSelectionColor
                         : MixSelectionColor(St().FSelectionColor, own, St().FSelectionColorMixer, St().FSelectionColorMixerFactor));
    ColorTo = St().FSelectionColorTo;
    ColorMirror = St().FSelectionMirrorColor;
    ColorMirrorTo = St().FSelectionMirrorColorTo;
    if (St().FSelectionTextColor != clNone) AFont->SetColor(St().FSelectionTextColor);
  };

  // 1. Base font.
  if (displayFont)
    GetCellBaseFont(AFont, fixedByPos, true);
  else
    St().AssignPrintFont(AFont, fixedByPos && St().FUseFixedFont);

  // 2, 3. The cell's own properties.
  ABrush->SetColor(clNone);
  ColorTo = ColorMirror = ColorMirrorTo = clNone;
  bool ownBrush = false, keepBrush = false;
  if (TCellProperties* p = PropsOrNull(realCol, ARow)) {
    const TCellType kind = GetCellType(realCol, ARow);
    if (kind == ctNone || kind == ctRotated || kind == ctEmpty) {
      ownBrush = p->GetBrushColor() != clNone;
      if (ownBrush) ABrush->SetColor(p->GetBrushColor());
    } else {
      ABrush->SetColor(p->GetBrushColor());
      keepBrush = IsControlKind(kind) && p->GetBrushColor() != clNone;
    }
    if (p->GetFontColor() != clNone) AFont->SetColor(p->GetFontColor());
    if (!p->GetFontStyle().Empty()) AFont->SetStyle(p->GetFontStyle());
    if (displayFont) {
      if (p->GetFontSize() != 0) AFont->SetHeight(p->GetFontSize());
      if (!p->GetFontName().empty()) AFont->SetName(p->GetFontName());
    }
    WordWrap = p->GetWordWrap();
    ColorTo = p->GetBrushColorTo();
    GradientDirection = p->GetGradientDirection();
  }

  // 4.
  if (AState.Contains(gdSelected)) GradientDirection = GradientVertical;

  // 5. Default background: the grid's colour, the bands, the fixed colour of fixed places.
  if (ABrush->GetColor() == clNone) {
    ABrush->SetColor(GetColor());
    const bool bandsShown = St().FBands->GetActive() && (!Printing || St().FBands->GetPrint());
    const bool bandCell = ACol >= GetFixedCols() && ACol < TotalColCount() - St().FFixedRightCols &&
                          ARow >= GetFixedRows() && ARow < GetRowCount() - St().FFixedFooters;
    if (bandsShown && bandCell && St().FBands->GetTotalLength() > 0) {
      if ((ARow - GetFixedRows()) % St().FBands->GetTotalLength() < St().FBands->GetPrimaryLength())
        ABrush->SetColor(St().FBands->GetPrimaryColor());
      else if (!St().FStyleBackground)
        ABrush->SetColor(St().FBands->GetSecondaryColor());
    }
    if (fixedByPos || displCol >= GetColCount() - St().FFixedRightCols || ARow >= GetRowCount() - St().FFixedFooters)
      ABrush->SetColor(GetFixedColor());
  }

  // 6. Fixed cells.
  const bool isFixedCell = IsFixed(ACol, ARow) || fixedByPos;
  if (isFixedCell) {
    const bool ownColour = ownBrush || keepBrush;
    if (!ownColour) ABrush->SetColor(GetFixedColor());
    if (St().FUseFixedFont) {
      if (displayFont)
        AFont->Assign(St().FFixedFont.get());
      else
        St().AssignPrintFont(AFont, true);
    }
    AState.Include(gdFixed);
    if (!ownColour && St().FLook > glClassic && St().FLook != glListView) {
      ABrush->SetColor(St().FNeoGradFrom);
      ColorTo = St().FNeoGradTo;
      ColorMirror = St().FNeoGradMirrorFrom;
      ColorMirrorTo = St().FNeoGradMirrorTo;
    }
  }

  // 7. The filter edit row.
  if (ARow == GetFilterEdit()->GetRow() && DoHasFilterEdit(realCol, ARow)) {
    ABrush->SetColor(GetFilterEdit()->GetColor());
    ColorTo = ColorMirror = ColorMirrorTo = GetFilterEdit()->GetColor();
  }

  // 8. Automatic colours of negative and positive numbers (integers and decimals only).
  if (GetAutoColor()->IsActive()) {
    const Integer kind = ClassifyNumberText(GetCellEx(realCol, ARow));
    Double value = 0;
    if ((kind == ntInteger || kind == ntDecimal) && TryReadFloat(*this, realCol, ARow, value)) {
      TColorSetting* s = value < 0 ? St().FAutoColor->GetNegativeNumber() : St().FAutoColor->GetPositiveNumber();
      if (s->GetTextColor() != clNone) AFont->SetColor(s->GetTextColor());
      if (s->GetBkgColor() != clNone) ABrush->SetColor(s->GetBkgColor());
    }
  }

  // 9, 10. The colour relay and the gradient event.
  if (Printing)
    DoGetCellPrintColor(realCol, ARow, AState, ABrush, AFont);
  else
    DoGetCellColor(realCol, ARow, AState, ABrush, AFont);
  if (OnGetCellGradient) {
    TColor color = ABrush->GetColor();
    OnGetCellGradient(this, ARow, realCol, color, ColorTo, ColorMirror, ColorMirrorTo, GradientDirection);
    ABrush->SetColor(color);
  }

  // 11.
  const TColor savedBrush = ABrush->GetColor();
  const TColor savedFont = AFont->GetColor();

  // 12 - 15. Selection.
  const bool selectable = WithSelection && !Printing && IsSelectionShown() && !isFixedCell &&
                          ACol >= GetFixedCols() && ARow >= GetFixedRows();
  const bool rowSelect = St().FMouseActions->GetDisjunctRowSelect();
  const bool colSelect = St().FMouseActions->GetDisjunctColSelect();
  if (selectable && rowSelect) {
    const bool flagged = GetRowSelect(selectionRow);
    const bool inRange = AState.Contains(gdSelected);
    const bool selected = !St().FMouseDownMove ? flagged : ARow == GetRow() ? !flagged && inRange : flagged || inRange;
    if (selected) {
      AState = TGridDrawState{gdSelected};
      setSelectionColors(true);
    } else {
      AState.Exclude(gdSelected);
    }
  }
  if (selectable && colSelect) {
    const bool flagged = GetColSelect(realCol);
    const bool selected = !St().FMouseDownMove || ACol != GetCol() ? flagged : !flagged && AState.Contains(gdSelected);
    if (selected) {
      AState = TGridDrawState{gdSelected};
      setSelectionColors(false);
    }
  }
  const bool normalSelected = selectable && !rowSelect && !colSelect && IsSelected(ACol, ARow);
  const bool heldSelected = AState.Contains(gdSelected) && St().FMouseDownMove && IsSelectionShown();
  if (normalSelected || heldSelected) {
    setSelectionColors(true);
    AState.Include(gdSelected);
  }
  if (St().FMouseActions->GetDisjunctCellSelect() && IsSelectionShown()) {
    if (St().FSelectedCells.Has(ACol, ARow)) {
      setSelectionColors(false);
      AState.Include(gdSelected);
    } else if (ACol == GetCol() && ARow == GetRow()) {
      AState.Exclude(gdSelected);
      ABrush->SetColor(savedBrush);
      AFont->SetColor(savedFont);
    }
  }

  // 16. Disabled rows and a disabled grid.
  if (St().FUseDisabledFont && ((St().FUseEnabledRows && !GetRowEnabled(selectionRow)) || !GetEnabled()))
    AFont->SetColor(St().FDisabledFontColor);

  // 17. Selected rows other than the current one are dimmed (fixed cells take no selection colour,
  // so they keep theirs).
  if (!Printing && !isFixedCell && rowSelect && ARow != GetRow() && St().FSelectionColorTo == clNone && St().FShowFocusedSelectionColor &&
      IsSelectionShown() && IsSelected(ACol, ARow))
    ABrush->SetColor(ShiftColorPercent(ABrush->GetColor(), -10));

  // 18, 19.
  DoGetWordWrap(realCol, ARow, WordWrap);
  const TCellAlignment alignment = ResolveCellAlignment(realCol, ARow);
  HAlign = alignment.HAlign;
  VAlign = alignment.VAlign;
}

void TNeoStringGrid::GetFontProperties(Integer ACol, Integer RCol, Integer ARow, TGridDrawState& AState,
                                       TFont* AFont, TBrush* ABrush, bool Remap) {
  (void)Remap;
  GetCellBaseFont(AFont, IsFixed(ACol, ARow) || ACol < GetFixedCols() || ARow < GetFixedRows(), true);
  // Read where the cell keeps it: a look the cell shares stays shared.
  if (const TCellProperties* p = PropsOrNull(RCol, ARow)) {
    if (p->GetFontColor() != clNone) AFont->SetColor(p->GetFontColor());
    if (!p->GetFontStyle().Empty()) AFont->SetStyle(p->GetFontStyle());
    if (p->GetFontSize() != 0) AFont->SetHeight(p->GetFontSize());
    if (!p->GetFontName().empty()) AFont->SetName(p->GetFontName());
  }
  DoGetCellColor(RCol, ARow, AState, ABrush, AFont);
}
