// TNeoStringGrid: the event relays. Each computes the grid's own answer first and hands it to the
// event as the initial value of its var parameter, so a handler that does nothing keeps it.

#include "lib/grid/cells/NeoCellColorSettings.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/data/NeoFilterDropDown.h"
#include "lib/grid/editing/NeoEditLink.h"
#include "lib/grid/core/NeoStringGridRoutinesInternal.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/ScopeGuard.h"

namespace {

// A font height from the screen's pixels to the base font's (at 96 dpi), and back.
Integer Unscaled(Integer Height, Double Scale) { return static_cast<Integer>(Round(Height / Scale)); }
Integer Scaled(Integer Height, Double Scale) { return static_cast<Integer>(Round(Height * Scale)); }

// Properties that give a cell no colour and no font of their own: the visual properties take
// nothing from them but the word wrap, the gradient colour and direction and the alignment.
bool HasNoLookOfItsOwn(const TCellProperties* P) {
  return P->GetBrushColor() == clNone && P->GetFontColor() == clNone && P->GetFontStyle().Empty() &&
         P->GetFontSize() == 0 && P->GetFontName().empty();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Queries on cell and group state
// ---------------------------------------------------------------------------------------------
bool TNeoStringGrid::GetReadOnly(Integer ACol, Integer ARow) {
  TCellProperties* p = PropsOrNull(ACol, ARow);
  return p && p->GetReadOnly();
}

bool TNeoStringGrid::TState::BackGroundIsGradient() const {
  return (FBackGround->GetDisplay() == bdGradientHorz || FBackGround->GetDisplay() == bdGradientVert);
}

// ---------------------------------------------------------------------------------------------
// Relays with logic of their own
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::DoGetCellColor(Integer ACol, Integer ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont) {
  if (St().FActiveCellShow) {
    Integer d = DisplColIndex(ACol);
    bool rowHeader = ARow == GetRow() && d == GetFixedCols() - 1 && GetFixedCols() > 0;
    bool colHeader = d == GetCol() && ARow == GetFixedRows() - 1 && GetFixedRows() > 0;
    if (rowHeader || colHeader) {
      AFont->Assign(St().FActiveCellFont.get());
      ABrush->SetColor(St().FActiveCellColor);
    }
  }
  TCellProperties* p = PropsOrNull(ACol, ARow);
  if (p) {
    switch (GetCellType(ACol, ARow)) {
      case ctIcon: case ctNone: case ctImageList: case ctCheckBox: case ctEmpty: case ctImages: case ctComment:
      case ctRadioButton:
        if (p->GetBrushColor() != clNone) ABrush->SetColor(p->GetBrushColor());
        break;
      default:
        break;
    }
    if (p->GetFontColor() != clNone) AFont->SetColor(p->GetFontColor());
    if (!p->GetFontStyle().Empty()) AFont->SetStyle(p->GetFontStyle());
    if (p->GetFontSize() != 0) AFont->SetHeight(p->GetFontSize());
    if (!p->GetFontName().empty()) AFont->SetName(p->GetFontName());
  }
  // A properties object's font height is in screen pixels; any other height is the base font's,
  // which the visual properties divided by the scale.
  if (!p || p->GetFontSize() == 0) AFont->SetHeight(Scaled(AFont->GetHeight(), St().FDPIScale));
  if (OnGetCellColor) OnGetCellColor(this, ARow, ACol, AState, ABrush, AFont);
}

// Group header rows are underlined and summary rows overlined, beyond the first column.
void TNeoStringGrid::DoGetCellBorder(Integer ACol, Integer ARow, TPen* APen, TCellBorders& Borders) {
  if (ACol > 0) {
    if (St().FGrouping->GetHeaderUnderline() && IsNode(ARow)) {
      Borders = TCellBorders{cbBottom};
      APen->SetColor(St().FGrouping->GetHeaderLineColor());
      APen->SetWidth(St().FGrouping->GetHeaderLineWidth());
    }
    if (St().FGrouping->GetSummaryLine() && IsSummary(ARow)) {
      Borders = TCellBorders{cbTop};
      APen->SetColor(St().FGrouping->GetSummaryLineColor());
      APen->SetWidth(St().FGrouping->GetSummaryLineWidth());
    }
  }
  if (OnGetCellBorder) OnGetCellBorder(this, ARow, ACol, APen, Borders);
}

void TNeoStringGrid::DoGetAlignment(Integer ACol, Integer ARow, TAlignment& HAlign, TVAlignment& VAlign) {
  if (ACol == 0 && St().FMouseActions->GetHotmailRowSelect()) HAlign = taCenter;
  if (OnGetAlignment) OnGetAlignment(this, ARow, ACol, HAlign, VAlign);
}

void TNeoStringGrid::DoIsFixedCell(Integer ACol, Integer ARow, bool& IsFixed) {
  IsFixed = IsFixed || (St().FFixedRowAlways && ARow <= St().FFixedRowsMin && GetRowCount() == St().FFixedRowsMin) ||
            (St().FFixedColAlways && ACol < St().FFixedColsMin && GetColCount() == St().FFixedColsMin) || ACol < GetFixedCols() ||
            ARow < GetFixedRows();
  if (!IsFixed && OnIsFixedCell) OnIsFixedCell(this, ARow, ACol, IsFixed);
}

// A column outside the grid (at or past ColCount and the hidden columns) leaves CanEdit as it
// came: no event can speak for a cell that does not exist, and it must not turn a refusal into
// consent.
void TNeoStringGrid::CanEditCell(Integer ACol, Integer ARow, bool& CanEdit) {
  Integer bc = ACol, br = ARow;
  ResolveBaseCell(ACol, ARow, bc, br);
  bool inGrid = bc < GetColCount() + NumHiddenColumns();
  if (HasCellProperties(bc, br) && CanEdit) {
    CanEdit = !GetReadOnly(bc, br);
    if (!GetOptions().Contains(goEditing) && !St().FEditDisable && !St().FMouseActions->GetRangeSelectAndEdit()) CanEdit = false;
  }
  if (inGrid) DoCanEditCell(bc, br, CanEdit);
}

void TNeoStringGrid::DoGetEditorTypeEx(Integer ACol, Integer ARow, TEditorType& AEditor) {
  if (OnGetEditorType) OnGetEditorType(this, ACol, ARow, AEditor);
}

void TNeoStringGrid::DoGetEditorType(Integer ACol, Integer ARow, TEditorType& AEditor) {
  if (OnGetEditorType) OnGetEditorType(this, ACol, ARow, AEditor);
}

bool TNeoStringGrid::DoGetEditorTypeOnShow(Integer ACol, Integer ARow, TEditorType& AEditor) {
  if (!OnGetEditorType) return false;
  AEditor = edNormal;
  OnGetEditorType(this, ACol, ARow, AEditor);
  return AEditor == edNone;
}

void TNeoStringGrid::DoGetCheckTrue(Integer ACol, Integer ARow, String& Value) {
  Value = St().FCheckTrue;
  if (OnGetCheckTrue) OnGetCheckTrue(this, ACol, ARow, Value);
}

void TNeoStringGrid::DoGetCheckFalse(Integer ACol, Integer ARow, String& Value) {
  Value = St().FCheckFalse;
  if (OnGetCheckFalse) OnGetCheckFalse(this, ACol, ARow, Value);
}

TFont* TNeoStringGrid::GetCellBaseFont(TFont* AFont, bool IsFixed, bool Unscale) {
  if (IsFixed && St().FUseFixedFont) {
    AFont->Assign(St().FFixedFont.get());
  } else {
    AFont->Assign(GetFont());
    if (Unscale && St().FDPIScale != 0) AFont->SetHeight(Unscaled(AFont->GetHeight(), St().FDPIScale));
  }
  return AFont;
}

TFont* TNeoStringGrid::GetCellFont(Integer ACol, Integer ARow) {
  if (!HasCellProperties(ACol, ARow)) return GetFont();
  TCellProperties* p = GetCellProperties(ACol, ARow);
  St().FScratchFont->SetName(p->GetFontName());
  St().FScratchFont->SetHeight(p->GetFontSize());
  St().FScratchFont->SetStyle(p->GetFontStyle());
  St().FScratchFont->SetColor(p->GetFontColor());
  return St().FScratchFont.get();
}

// Beside nodes a row without a parent node is a normal row, any other a child of its node.
void TNeoStringGrid::DoAutoInsertRow(Integer ARow) {
  if (!HasNodes())
    InsertRows(RealToDisplRow(ARow), 1);
  else if (GetParentRow(RealToDisplRow(ARow)) == -1)
    InsertNormalRow(ARow);
  else
    InsertChildRow(ARow);
}

void TNeoStringGrid::DoAutoDeleteRow(Integer ARow) {
  if (HasNodes()) {
    if (GetParentRow(RealToDisplRow(ARow)) == -1)
      RemoveNormalRow(ARow);
    else
      RemoveChildRow(ARow);
  } else if (GetRowCount() - GetFixedRows() - St().FFixedFooters != 1 || St().FFixedRowAlways)
    DeleteRowRange(ARow, 1);
  else
    ClearRows(ARow, 1);
  if (OnAutoDeleteRow) OnAutoDeleteRow(this, ARow);
}

void TNeoStringGrid::DoLoadCell(Integer ACol, Integer ARow, const String& Value) {
  if (!OnLoadCell) {
    SetGridCell(ACol, ARow, Value);
    return;
  }
  String copy = Value;
  OnLoadCell(this, ACol, ARow, copy);
  SetGridCell(ACol, ARow, copy);
}

// The handler's kind comes back to the caller: a kind it chose must reach the fixed-cell editor.
TGridFixedCellEditor TNeoStringGrid::DoFixedEdit(Integer ACol, Integer ARow, TGridFixedCellEditor AEditor,
                                                 TStrings* Values) {
  if (OnFixedEdit) OnFixedEdit(this, ACol, ARow, AEditor, Values);
  return AEditor;
}

bool TNeoStringGrid::DoBeforeEdit(Integer ACol, Integer ARow) {
  bool result = true;
  if (OnBeforeEdit) OnBeforeEdit(this, ARow, ACol, result);
  return result;
}

String TNeoStringGrid::DoSearchFooterSearch(const String& Value) {
  String copy = Value;
  if (OnSearchFooterSearch) OnSearchFooterSearch(this, copy);
  return copy;
}

String TNeoStringGrid::DoEllipsClick(const String& Value) {
  if (!OnEllipsClick) return Value;
  String s = Value;
  OnEllipsClick(this, RealColIndex(GetCol()), GetRow(), s);
  return s;
}

void TNeoStringGrid::GetDisplayCellText(Integer ACol, Integer ARow, String& Text) { Text = GetCellEx(ACol, ARow); }

// ---------------------------------------------------------------------------------------------
// Plain relays
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::DoCanEditCell(Integer ACol, Integer ARow, bool& CanEdit) {
  if (OnCanEditCell) OnCanEditCell(this, ARow, ACol, CanEdit);
}

void TNeoStringGrid::DoCanSort(Integer ACol, bool& DoSort) {
  if (OnCanSort) OnCanSort(this, ACol, DoSort);
}

void TNeoStringGrid::DoButtonClick(Integer ACol, Integer ARow) {
  if (OnButtonClick) OnButtonClick(this, ACol, ARow);
}

void TNeoStringGrid::DoComboCloseUp(Integer ARow, Integer ACol) {
  if (OnComboCloseUp) OnComboCloseUp(this, ARow, ACol);
}

void TNeoStringGrid::DoIsPasswordCell(Integer ACol, Integer ARow, bool& IsPassword) {
  if (OnIsPasswordCell) OnIsPasswordCell(this, ARow, ACol, IsPassword);
}

void TNeoStringGrid::DoGetWordWrap(Integer ACol, Integer ARow, bool& WordWrap) {
  if (OnGetWordWrap) OnGetWordWrap(this, ACol, ARow, WordWrap);
}

void TNeoStringGrid::DoColumnSized(Integer ACol, Integer& AWidth) {
  if (OnUpdateColumnSize) OnUpdateColumnSize(this, ACol, AWidth);
}

void TNeoStringGrid::DoUpdateColumnSize(Integer ACol, Integer& AWidth) {
  if (OnUpdateColumnSize) OnUpdateColumnSize(this, ACol, AWidth);
}

void TNeoStringGrid::DoGetCellPrintColor(Integer ACol, Integer ARow, TGridDrawState AState, TBrush* ABrush,
                                         TFont* AFont) {
  if (OnGetCellPrintColor) OnGetCellPrintColor(this, ARow, ACol, AState, ABrush, AFont);
}

void TNeoStringGrid::DoGetCellPrintBorder(Integer ACol, Integer ARow, TPen* APen, TCellBorders& Borders) {
  if (OnGetCellPrintBorder) OnGetCellPrintBorder(this, ARow, ACol, APen, Borders);
}

void TNeoStringGrid::DoFilterDone() {
  if (OnFilterDone) OnFilterDone(this);
}

void TNeoStringGrid::DoFilterShow(Integer ACol, bool& Allow) {
  if (OnFilterShow) OnFilterShow(this, ACol, Allow);
}

void TNeoStringGrid::DoFilterClose(Integer ACol) {
  if (OnFilterClose) OnFilterClose(this, ACol);
}

void TNeoStringGrid::DoBeforeFilter() {
  if (OnBeforeFilter) OnBeforeFilter(this);
}

void TNeoStringGrid::DoSearchFooterAction(const String& Value, Integer ACol, Integer ARow, TSearchAction SearchAction) {
  if (OnSearchFooterAction) OnSearchFooterAction(this, Value, ACol, ARow, SearchAction);
}

void TNeoStringGrid::DoSearchFooterSearchEnd(bool& ContinueFromStart) {
  if (OnSearchFooterSearchEnd) OnSearchFooterSearchEnd(this, ContinueFromStart);
}

void TNeoStringGrid::DoHoverButtonsShow(Integer X, Integer Y, bool& Allow) {
  if (OnHoverButtonsShow) OnHoverButtonsShow(this, X, Y, Allow);
}

void TNeoStringGrid::DoIntelliZoom() {
  if (OnIntelliZoom) OnIntelliZoom(this);
}

void TNeoStringGrid::DoCurrentButtonClick() {
  if (OnButtonClick) OnButtonClick(this, GetCol(), GetRow());
}

void TNeoStringGrid::DoDropDownHeaderButtonClick(Integer ButtonIndex) {
  if (OnDropDownHeaderButtonClick) OnDropDownHeaderButtonClick(this, GetCol(), GetRow(), ButtonIndex);
}

void TNeoStringGrid::DoDropDownFooterButtonClick(Integer ButtonIndex) {
  if (OnDropDownFooterButtonClick) OnDropDownFooterButtonClick(this, GetCol(), GetRow(), ButtonIndex);
}

void TNeoStringGrid::TState::DoUnitChanged(TObject* Button, const String& NewUnit) {
  (void)Button;
  if (Grid->OnUnitChanged) Grid->OnUnitChanged(Grid, Grid->GetCol(), Grid->GetRow(), NewUnit);
}

// ---------------------------------------------------------------------------------------------
// Hints, cursors, buttons in cells
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::DoGridHint(Integer ACol, Integer ARow, String& Hint, String& WideHint) {
  if (OnGridHint) {
    OnGridHint(this, ARow, ACol, Hint);
    St().FOfficeHint->GetNotes()->SetText(Hint);
  }
  if (OnGridWideHint) {
    OnGridWideHint(this, ARow, ACol, WideHint);
    if (!WideHint.empty()) Hint = WideHint;
  }
  if (OnOfficeHint) OnOfficeHint(this, ACol, ARow, St().FOfficeHint.get());
}

void TNeoStringGrid::DoGetCellCursor(Integer ACol, Integer ARow, Integer X, Integer Y) {
  if (!OnGetCellCursor) return;
  TCursor cursor = Screen->GetCursor();
  OnGetCellCursor(this, ACol, ARow, X, Y, cursor);
  if (cursor != GetCursor()) ::SetCursor(Screen->GetCursors(cursor));
}

namespace {
bool IsComboKind(TEditorType E) {
  return E == edComboEdit || E == edComboList || E == edDetailDropDown || E == edGridDropDown ||
         E == edNeoGridDropDown;
}
bool IsSpinKind(TEditorType E) {
  return E == edSpinEdit || E == edFloatSpinEdit || E == edTimeSpinEdit || E == edDateSpinEdit;
}
}  // namespace

// The kind an undecided caller (edNone) means: the default editor as the editor-kind relay
// leaves it.
TEditorType TNeoStringGrid::TState::EditorKindFor(Integer ACol, Integer ARow, TEditorType AEditor, bool Ex) {
  if (AEditor != edNone) return AEditor;
  TEditorType kind = FDefaultEditor;
  if (Ex)
    Grid->DoGetEditorTypeEx(ACol, ARow, kind);
  else
    Grid->DoGetEditorType(ACol, ARow, kind);
  return kind;
}

bool TNeoStringGrid::DoHasComboBox(Integer ACol, Integer ARow, TEditorType AEditor) {
  bool result = false;
  if (OnHasComboBox) {
    OnHasComboBox(this, ACol, ARow, result);
    return result;
  }
  if (!GetControlLook()->GetDropDownAlwaysVisible()) return false;
  const TEditorType kind = St().EditorKindFor(ACol, ARow, AEditor, false);
  // edCustom answers through its edit link.
  if (kind == edCustom) return St().FEditLink && St().FEditLink->GetDropDown();
  return IsComboKind(kind);
}

bool TNeoStringGrid::DoHasEditBtn(Integer ACol, Integer ARow, TEditorType AEditor) {
  bool result = false;
  if (OnHasEditBtn) {
    OnHasEditBtn(this, ACol, ARow, result);
    return result;
  }
  return GetControlLook()->GetDropDownAlwaysVisible() && St().EditorKindFor(ACol, ARow, AEditor, false) == edEditBtn;
}

bool TNeoStringGrid::DoHasSpinEdit(Integer ACol, Integer ARow, TEditorType AEditor) {
  if (ACol < GetFixedCols() || ARow < GetFixedRows()) return false;
  bool result = false;
  if (OnHasSpinEdit) {
    OnHasSpinEdit(this, ACol, ARow, result);
    return result;
  }
  return GetControlLook()->GetSpinButtonsAlwaysVisible() && IsSpinKind(St().EditorKindFor(ACol, ARow, AEditor, true));
}

void TNeoStringGrid::DoExpandClick(Integer ACol, Integer ARow, bool Expanded) {
  if (OnExpandClick) OnExpandClick(this, ACol, ARow, Expanded);
  SetRowHeights(ARow, GetExpandHeight(ACol, ARow, Expanded));
}

// The combo editor's selection field takes the cell's height less its frame.
void TNeoStringGrid::DoComboDropDown(Integer ARow, Integer ACol) {
  TCustomComboBox* combo = GetEditCombo();
  if (combo && combo->HandleAllocated())
    SendMessage(combo->GetHandle(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1),
                CellSize(RealToDisplCol(ACol), ARow).y - 6);
  if (OnComboDropDown) OnComboDropDown(this, ARow, ACol);
}

void TNeoStringGrid::StoreOldCellValue(Integer ACol, Integer ARow) {
  St().FOldCol = ACol;
  St().FOldRow = ARow;
  St().FOldCellText = GetCells(DisplToRealCol(ACol), ARow);
  St().FOldCellTextWide = GetWideCells(DisplToRealCol(ACol), ARow);
  St().FOldModifiedValue = St().FModified;
}

Integer TNeoStringGrid::FilteredRows() {
  Integer rows = GetRowCount();
  if (St().FFilterType == ftHide) return rows;
  for (Integer r = GetFixedRows(); r < GetRowCount(); ++r) rows -= IsSuppressedRow(r);
  return rows;
}

void TNeoStringGrid::GetCellPropertyDefaults(Integer ACol, Integer ARow, TFont* AFont, TBrush* ABrush,
                                             TColor& ColorTo, TColor& ColorMirror, TColor& ColorMirrorTo,
                                             TAlignment& HAlign, TVAlignment& VAlign, bool& WordWrap,
                                             TCellGradientDirection& GradientDirection) {
  TBaseGrid::GetCellPropertyDefaults(ACol, ARow, AFont, ABrush, ColorTo, ColorMirror, ColorMirrorTo, HAlign, VAlign,
                                     WordWrap, GradientDirection);
  // A cell that nothing colours on its own: no colour, gradient or fixed-cell event, no automatic
  // colours, no active-cell headers, no disjunct row or column selection (whose rows and columns
  // the selection test maps otherwise); not in the filter row, its properties (if any) without a
  // colour or font; a cell that is not fixed is not selected, and beside a fixed one no cell is
  // picked out on its own (disjunct cells). The visual properties would give a cell that is not
  // fixed the grid's font, the grid's colour (none beside bands or a gradient background) and its
  // own word wrap, gradient and alignment, and a fixed one (a node header's cell in column 0, a
  // million of them in a grouping) the fixed font where fixed cells use it, no colour, the look's
  // mirror colours and the same word wrap, gradient and alignment: worked out here without them.
  // Only where the grid's class keeps the routines the visual properties call that this passes
  // over: a program's class may colour cells in them.
  TCellProperties* own = PropsOrNull(ACol, ARow);
  const bool quiet = KeepsOwnRoutines(*this, {gridroutine::GetVisualProperties, gridroutine::GetCellBaseFont,
                                              gridroutine::GetCellType, gridroutine::DoGetCellColor,
                                              gridroutine::DoHasFilterEdit, gridroutine::TotalColCount}) &&
                     !OnGetCellColor && !OnGetCellGradient &&
                     !OnIsFixedCell && !St().FActiveCellShow && !GetAutoColor()->IsActive() &&
                     !St().FMouseActions->GetDisjunctRowSelect() && !St().FMouseActions->GetDisjunctColSelect();
  const bool fixed = quiet && IsFixed(ACol, ARow);
  const bool plain = quiet && (ARow != GetFilterEdit()->GetRow() || !GetFilterEdit()->GetEnabled()) &&
                     (fixed ? !St().FMouseActions->GetDisjunctCellSelect() : !(IsSelectionShown() && IsSelected(ACol, ARow))) &&
                     (!own || HasNoLookOfItsOwn(own));
  if (plain) {
    // The base font unscaled (the fixed font is not), scaled for the screen by the colour relay
    // (the cell has no font size of its own) and unscaled again, as below; at scale 1 each step
    // gives the height back.
    const bool fixedFont = fixed && St().FUseFixedFont;
    if (fixedFont) AFont->Assign(St().FFixedFont.get());
    if (St().FDPIScale != 1.0) {
      Integer height = AFont->GetHeight();
      if (St().FDPIScale != 0 && !fixedFont) height = Unscaled(height, St().FDPIScale);
      height = Scaled(height, St().FDPIScale);
      if (St().FDPIScale != 0) height = Unscaled(height, St().FDPIScale);
      AFont->SetHeight(height);
    }
    // A cell that is not fixed lies left of the fixed right columns and above the footers (its
    // display column is never right of its data column): its colour is the grid's.
    const bool noColour = fixed || St().FBands->GetActive() || St().BackGroundIsGradient();
    ABrush->SetColor(noColour ? clNone : GetColor());
    ColorTo = noColour || !own ? clNone : own->GetBrushColorTo();
    const bool mirrored = fixed && St().FLook > glClassic && St().FLook != glListView;
    ColorMirror = mirrored ? St().FNeoGradMirrorFrom : clNone;
    ColorMirrorTo = mirrored ? St().FNeoGradMirrorTo : clNone;
    if (own) {
      WordWrap = own->GetWordWrap();
      GradientDirection = own->GetGradientDirection();
    }
    DoGetWordWrap(ACol, ARow, WordWrap);
    const TCellAlignment alignment = ResolveCellAlignment(ACol, ARow);
    HAlign = alignment.HAlign;
    VAlign = alignment.VAlign;
    return;
  }
  TGridDrawState state;
  bool keep = St().FUseDisabledFont;
  St().FUseDisabledFont = false;
  {
    TScopeGuard restore([&] { St().FUseDisabledFont = keep; });
    GetVisualProperties(ACol, ARow, state, false, true, false, ABrush, ColorTo, ColorMirror, ColorMirrorTo, AFont,
                        HAlign, VAlign, WordWrap, GradientDirection);
  }
  if (IsFixed(ACol, ARow) || St().FBands->GetActive() || St().BackGroundIsGradient() || state.Contains(gdSelected)) {
    ABrush->SetColor(clNone);
    ColorTo = clNone;
  }
  // The new object's font height is still 0, so the colour relay scaled the font for the screen;
  // the defaults are at 96 dpi, as the base grid scales them when it stores them.
  if (St().FDPIScale != 0) AFont->SetHeight(Unscaled(AFont->GetHeight(), St().FDPIScale));
}
