// TNeoStringGrid: a mouse button going down. The left-button handler decides, in a fixed order,
// which object under the pointer takes the press: the selection-resize handle, touch scrolling, a
// refused click, fixed sizing, fixed cells drawn as buttons, spin halves, node glyphs, radio groups,
// ratings, cell buttons, expand glyphs, disjunct rows and columns, anchors and form controls in
// markup, select all / row / column from fixed cells, check boxes, always-visible edit buttons and
// leaving the open editor; everything else goes to the base grid, which selects, sizes and moves.
// The MouseDown override (every button) handles fixed drop-down buttons, the filter edit row
// (data/NeoStringGridHeaderClick.cpp), fixed-cell editors and the synchronised grid. The steps of node glyphs (data/NeoStringGridNodes.cpp) and
// of cell graphics (cells/NeoStringGridCellClicks.cpp) live with their features.
#include <algorithm>

#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoStringGridPressInternal.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/gridutil/NeoGridUtilText.h"
#include "lib/render/NeoHTMLControls.h"
#include "lib/render/NeoHTMLEngine.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Shell.h"
#include "platform/win/WinGdi.h"
#include "platform/win/WinUser.h"

namespace {

// GetKeyState returns a signed 16-bit value whose high bit means the key is down, so a held key
// reads as negative. The state belongs to the message being handled, not to the moment of the
// call.
bool KeyDown(int Vk) { return GetKeyState(Vk) < 0; }

TShiftState PressShiftFlag() {
  // At most one flag comes back: Alt hides Shift, and Shift hides Ctrl. With Ctrl and Shift both
  // held the result is just ssShift, so the later steps treat such a press as an extension and not
  // as a toggle.
  TShiftState s;
  if (KeyDown(VK_MENU))
    s.Include(ssAlt);
  else if (KeyDown(VK_SHIFT))
    s.Include(ssShift);
  else if (KeyDown(VK_CONTROL))
    s.Include(ssCtrl);
  return s;
}

bool StartsWithNoCase(const String& Text, StringView Prefix) {
  // The length test comes first, so a text shorter than the prefix is rejected before the
  // prefix-sized piece is cut and compared without regard to case.
  return Text.size() >= Prefix.size() && SameText(Text.substr(0, Prefix.size()), String(Prefix));
}

}  // namespace

using NeoGridPress::HasOption;
using NeoGridPress::Inside;
using NeoGridPress::KeyboardShift;
using NeoGridPress::SetOption;

// ---------------------------------------------------------------------------------------------
// Relays and queries
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::DoClickCell(Integer ARow, Integer ACol) {
  // The row goes before the column here, while the check box, rating and drop-down relays put the
  // column first. Both are plain Integers, so the compiler will not notice a swap.
  if (OnClickCell) OnClickCell(this, ARow, ACol);
}

void TNeoStringGrid::DoCheckBoxClick(Integer ACol, Integer ARow, bool State) {
  if (OnCheckBoxClick) OnCheckBoxClick(this, ACol, ARow, State);
}

void TNeoStringGrid::DoRatingChange(Integer ACol, Integer ARow, Double& NewRate, bool& Allow) {
  // NewRate and Allow are references: a handler can correct the rating or refuse it, and without a
  // handler both keep the values the caller put in.
  if (OnRatingChange) OnRatingChange(this, ACol, ARow, NewRate, Allow);
}

bool TNeoStringGrid::DoCanShowFixedDropDown(Integer ACol) {
  // Without a handler the drop-down is allowed; an assigned handler starts from true and has to
  // clear it to refuse.
  bool can = true;
  if (OnCanShowFixedDropDown) OnCanShowFixedDropDown(this, ACol, can);
  return can;
}

void TNeoStringGrid::TState::SetRating(Integer ACol, Integer ARow, Double Value) { Grid->SetFloats(ACol, ARow, Value); }

bool TNeoStringGrid::TState::IsOpenableAnchor(const String& Anchor) {
  return StartsWithNoCase(Anchor, u"http://") || StartsWithNoCase(Anchor, u"https://") ||
         StartsWithNoCase(Anchor, u"mailto:");
}

// ---------------------------------------------------------------------------------------------
// The left press
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::WMLButtonDown(TMessage& Message) {
  TState::TPress p(Message);
  // The press record is filled in stages and handed from step to step. X and Y are client pixels,
  // ACol starts as a display column, and fields such as RealCol, HasCombo and CanEdit hold their
  // value for this press only after their line below has run.
  p.X = MessageXPos(Message);
  p.Y = MessageYPos(Message);
  // The flags of the previous press are reset before any early return, so a press that ends in one
  // of the first steps cannot leave an old spin or anchor click behind.
  St().FDoOnClick = St().FMouseDownMove = St().FMouseKeepDown = true;
  St().FSpinUpClick = St().FSpinDnClick = St().FAnchorClick = false;
  MouseToCell(p.X, p.Y, p.ACol, p.ARow);
  if (auto* form = dynamic_cast<TForm*>(GetParentForm(this))) p.CanFocusEdit = form->GetFormStyle() == fsNormal;
  St().FOrigSelection = GetSelection();
  St().FPressSelection = TGridRect{-1, -1, -1, -1};
  // With disjunct rows, the old selection serves as the origin of a Shift press only while its top
  // row is itself selected. Otherwise the origin becomes -1, which PressDisjunct reads as having
  // nothing to extend from.
  if (St().FMouseActions->GetDisjunctRowSelect()) {
    Integer top = St().FOrigSelection.Top;
    if (top >= 0 && top < GetRowCount() && !GetRowSelect(top)) St().FOrigSelection = TGridRect{-1, -1, -1, -1};
  }
  // The handle is tested before the modifier keys are read because it does not depend on them.
  // PressTouchScroll asks for Shift and Ctrl, so p.Shift has to be set before that step.
  if (St().PressResizeHandle(p)) return;
  p.Shift = PressShiftFlag();
  if (St().PressTouchScroll(p)) return;

  // Range select and edit: editing stays on only for a press strictly inside the selection.
  if (HasOption(this, goEditing) && St().FMouseActions->GetRangeSelectAndEdit()) {
    TGridRect s = GetSelection();
    // The right column and bottom row count as outside: for columns 2 to 4 and rows 3 to 6, a
    // press in column 4 or row 6 turns editing off. A single selected cell is never inside, and
    // MouseDown turns editing on again when the press lands on the current cell.
    bool inside = s.Left <= p.ACol && p.ACol < s.Right && s.Top <= p.ARow && p.ARow < s.Bottom;
    if (!inside) SetOption(this, goEditing, false);
  }
  St().FSearchInc.clear();
  St().FMoveColInd = St().FMoveRowInd = -1;
  St().FSelectionClick = false;
  St().FPushedCellButton = TPoint{-1, -1};
  // The scroll position is noted before the base grid can change it. PressFinal compares against
  // these values to undo a scroll caused by pressing a partly visible row or column.
  p.OldTop = St().FOldTopRow = GetTopRow();
  p.OldLeft = St().FOldKeepLeftCol = GetLeftCol();

  bool allow = true;
  // A refused press stops here without reaching the base grid, so neither the selection nor the
  // current cell is changed by this handler.
  if (OnCanClickCell) OnCanClickCell(this, p.ARow, p.ACol, allow);
  if (!allow) return;

  // The cell really hit is kept apart, because ACol and ARow are moved to the base cell of a
  // merged block further down. The edge test and the final cell choice in PressFinal need the
  // original one.
  p.ClickCol = p.ACol;
  p.ClickRow = p.ARow;
  if (St().FCellSelectorMode) {
    CellSelectorClick(p.ACol, p.ARow);
    return;
  }
  if (St().FMouseSelectMode == msResize) {
    St().GrabSelection(p);
    return;
  }
  bool valid = p.ACol >= 0 && p.ARow >= 0;
  // A press without Ctrl in the normal area starts a new choice, so the separately selected cells
  // are dropped. The whole grid is repainted because those cells can lie anywhere.
  if (St().FMouseActions->GetDisjunctCellSelect() && !p.Has(ssCtrl) && valid && p.ACol >= GetFixedCols() &&
      p.ARow >= GetFixedRows()) {
    St().FSelectedCells.Clear();
    Invalidate();
  }
  // The cell 5 pixels left and 4 up: the one whose border a press near a border belongs to.
  Integer cx = p.X - 5, cy = p.Y - 4;
  // In row 0 just the x shift applies, and in column 0 just the y shift, so the lookup stays
  // within the header. With a column border at x = 100, a press at x = 102 in row 0 looks up x =
  // 97 and records the column on the left.
  if (p.ARow == 0)
    cy = p.Y;
  else if (p.ACol == 0)
    cx = p.X;
  MouseToCell(cx, cy, St().FColclicked, St().FRowclicked);
  St().FColclickedsize = St().FColclicked >= 0 ? GetColWidths(St().FColclicked) : 0;
  St().FRowclickedsize = St().FRowclicked >= 0 ? GetRowHeights(St().FRowclicked) : 0;
  St().Clickposx = p.X;
  St().Clickposy = p.Y;
  // At this point InFixed means that the pressed cell lies in the leading fixed rows or columns.
  // It gets a narrower meaning after the merge mapping.
  p.InFixed = valid && (p.ARow < GetFixedRows() || p.ACol < GetFixedCols());

  // A press beyond the cells closes the editor and goes no further than the base grid. With
  // FFixedRowAlways the mouse event is fired directly, and the base grid is called just when the
  // grid is enabled and has rows below the fixed ones.
  if (!valid) {
    HideInplaceEdit();
    if (St().FFixedRowAlways) {
      St().FireMouseDown(p.Shift, p.X, p.Y);
      if (GetEnabled() && GetFixedRows() < GetRowCount()) St().InheritedLButtonDown(Message);
    } else {
      St().InheritedLButtonDown(Message);
    }
    return;
  }

  // Merge mapping: from here on (ACol, ARow) is the base cell of the block.
  p.RealCol = DisplToRealCol(p.ACol);
  // BaseCell works on real columns, so the display column is converted on the way in and the
  // result converted back. For a cell outside a merged block this should leave ACol and ARow as
  // they were.
  TPoint base = BaseCell(p.RealCol, p.ARow);
  p.ACol = RealToDisplCol(base.x);
  p.ARow = base.y;
  if (St().FFixedColAlways && p.ACol == 0 && GetColCount() == GetFixedCols()) return;
  if (St().FMouseActions->GetCaretPositioning()) St().LButFlg = true;

  if (St().PressFixedSizing(p)) return;

  bool fixedCell = IsFixed(p.ACol, p.ARow);
  if (p.InFixed || fixedCell) HideInplaceEdit();
  // From here on InFixed is true just for a fixed cell outside the leading fixed rows and columns,
  // such as a fixed last row. PressFixedButton and PressFinal rely on this second meaning, so the
  // order of these lines matters.
  p.InFixed = fixedCell && !p.InFixed;

  St().PressFixedButton(p);
  if (!St().FDesignTime && GetControlLook()->GetSpinButtonsAlwaysVisible() && DoHasSpinEdit(p.ACol, p.ARow, edNone)) {
    TRect r = CellRect(p.ACol, p.ARow);
    // The spin buttons take the right 18 pixels, split at half the cell height. In a cell from x
    // 200 to 300 and y 20 to 40, x = 282 and y = 29 is the upper button, while y = 30 is the lower
    // one. The flags are just recorded, and the press goes on through the later steps.
    if (p.X >= r.right - 18) {
      if (p.Y < r.top + (r.bottom - r.top) / 2)
        St().FSpinUpClick = true;
      else
        St().FSpinDnClick = true;
    }
  }
  if (St().PressNode(p)) return;
  // A read-only radio cell reacts just when the look settings keep radios active. The editor is
  // hidden first, and RadioClick gets coordinates relative to the cell's top-left corner.
  if (IsRadio(p.RealCol, p.ARow) && (IsEditable(p.RealCol, p.ARow) || GetControlLook()->GetRadioAlwaysActive())) {
    HideInplaceEdit();
    TRect r = CellRect(p.ACol, p.ARow);
    St().RadioClick(p.RealCol, p.ARow, St().LayoutX(r, p.X) - r.left, p.Y - r.top);
    SetFocus();
    return;
  }
  if (St().PressCellGraphic(p)) return;

  // Combos matter just in the normal area and when their buttons are drawn permanently. The flag
  // keeps merged combo cells out of the coordinate change below and lets PressLeaveEditor and
  // PressFinal open the editor.
  p.HasCombo = p.ACol >= GetFixedCols() && p.ARow >= GetFixedRows() && GetControlLook()->GetDropDownAlwaysVisible() &&
               DoHasComboBox(p.ACol, p.ARow, edNone);
  if (IsMergedCell(p.RealCol, p.ARow) && !fixedCell && !OnMouseDown && !p.HasCombo) {
    // The base grid sees the press on the base cell.
    TRect br = CellRect(p.ACol, p.ARow);
    // A point two pixels inside the base cell stands in for the real one: a base cell at left 40,
    // top 20 gives 42, 22. An assigned OnMouseDown skips this whole step, so its handler receives
    // the true position.
    Integer x = br.left + 2, y = br.top + 2;
    if (UseRightToLeftAlignment()) {
      // Right to left, later columns lie further left, so the widths between the base column and
      // the pressed column are added to move the point back into the base column.
      x = p.X;
      for (Integer c = p.ACol; c < p.ClickCol; ++c) x += GetColWidths(c);
    }
    // The press record and the message must agree: the base grid decodes its cell from LParam,
    // while PressFinal tests p.X and p.Y against the base cell's rectangle.
    p.X = x;
    p.Y = y;
    Message.LParam = MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
  }
  if (p.ARow >= GetRowCount() || p.ACol >= GetColCount()) {
    St().InheritedLButtonDown(Message);
    return;
  }
  // The offset is measured from the bottom-right corner of the cell found by the shifted lookup,
  // so it is negative inside that cell: a right edge of 100 and a press at 97 give -3. Without
  // such a cell the raw position is stored.
  if (St().FColclicked >= 0 && St().FRowclicked >= 0) {
    TRect r = CellRect(St().FColclicked, St().FRowclicked);
    St().Clickposdx = p.X - r.right;
    St().Clickposdy = p.Y - r.bottom;
  } else {
    St().Clickposdx = p.X;
    St().Clickposdy = p.Y;
  }
  if (St().FSelHidden) UnHideSelection();

  // The order of these three decides who wins. With disjunct rows a Shift press usually ends in
  // the first pass, before anchors are looked at. An anchor press ends before the second pass and
  // PressFixedSelect, so following a link does not select a header row or column.
  if (St().PressDisjunct(p, false)) return;
  if (St().PressAnchor(p)) return;
  if (St().PressDisjunct(p, true)) return;
  // The result is not used: after selecting a row, a column or everything, the press still runs
  // through the remaining steps to the base grid.
  St().PressFixedSelect(p);
  St().ArmMove(p.ACol, p.ARow, p.X, p.Y);

  // Range select and edit counts as editable here even though goEditing may have been switched off
  // a few lines above for this very press. CanEditCell then has its say for the single cell.
  p.CanEdit = HasOption(this, goEditing) || St().FMouseActions->GetRangeSelectAndEdit() || St().FEditDisable;
  CanEditCell(p.RealCol, p.ARow, p.CanEdit);
  if (St().PressCheckBox(p)) return;
  if (St().PressEditButton(p)) return;
  if (St().PressLeaveEditor(p)) return;
  St().PressFinal(p);
}

// Step: the selection-resize handle at the bottom-right corner of the selection.
bool TNeoStringGrid::TState::PressResizeHandle(TPress& P) {
  if (!FSelectionResizer || !FSelectionRectangle || P.ACol < 0 || P.ARow < 0) return false;
  TGridRect s = Grid->GetSelection();
  TRect r = Grid->CellRect(s.Right, s.Bottom);
  // The handle is a square of 6 pixels at 100 percent scaling, so a scale of 1.5 gives 9. It sits
  // in the bottom-right cell of the selection, at the left edge of that cell when the grid runs
  // right to left.
  Integer size = Round(6 * FDPIScale);
  r.top = r.bottom - size;
  if (Grid->UseRightToLeftAlignment())
    r.right = r.left + size;
  else
    r.left = r.right - size;
  if (!Inside(r, P.X, P.Y)) return false;
  GrabSelection(P);
  return true;
}

// The selection is grabbed to be grown: it stays as it is, its rectangle is kept as the source the
// release fills from (nothing goes to the clipboard), and the base grid selects on from here.
void TNeoStringGrid::TState::GrabSelection(TPress& P) {
  // The selection is copied first because the base grid's press handling may collapse it to the
  // pressed cell. The copy is put back below through TCustomGrid, past this class's own
  // SetSelection.
  TGridRect s = Grid->GetSelection();
  Grid->FGridState = gsSelecting;
  FDropSelection = s;
  FMouseResize = true;
  if (!HasOption(Grid, goEditing) && !FMouseActions->GetRangeSelectAndEdit()) Grid->St().InheritedLButtonDown(P.Msg);
  if (!(Grid->GetSelection() == s)) Grid->TCustomGrid::SetSelection(s);
  Grid->MouseMove(TShiftState{}, P.X, P.Y);
  P.Msg.Result = 1;
}

// Step: touch scrolling starts on a press away from the current cell in the normal area.
bool TNeoStringGrid::TState::PressTouchScroll(TPress& P) {
  if (!FMouseActions->GetTouchScroll() || EditorOpen()) return false;
  // A press on the current cell is left to the normal path, so that cell can still be opened for
  // editing. Shift presses and fixed cells are left alone for the same reason: they have steps of
  // their own.
  if (P.ACol == Grid->GetCol() && P.ARow == Grid->GetRow()) return false;
  bool normal = P.ACol >= Grid->GetFixedCols() && P.ARow >= Grid->GetFixedRows();
  if (!normal || P.Has(ssShift)) return false;
  Grid->DoClickCell(P.ARow, P.ACol);
  // Time, point, top row and left column form the starting point of the scroll, so they are taken
  // before the base grid gets the press and can move anything.
  FTimeStart = GetTickCount();
  ptdown = TPoint{P.X, P.Y};
  FTopDown = Grid->GetTopRow();
  FLeftRight = Grid->GetLeftCol();
  FScrollStart = true;
  FScrollSteps = 0;
  P.Msg.Result = 1;
  // In row select mode Ctrl flips just the pressed row, while a plain press clears the other rows
  // and makes this one current.
  if (HasOption(Grid, goRowSelect)) {
    if (P.Has(ssCtrl)) {
      Grid->SetRowSelect(P.ARow, !Grid->GetRowSelect(P.ARow));
    } else {
      Grid->ClearRowSelect();
      Grid->SetRowEx(P.ARow);
    }
  }
  Grid->St().InheritedLButtonDown(P.Msg);
  // Capturing the mouse keeps the moves and the release coming to this window when the pointer
  // leaves it during the scroll.
  Grid->SetMouseCapture(true);
  return true;
}

// Step: sizing of fixed columns (rows) armed by the mouse move starts here.
bool TNeoStringGrid::TState::PressFixedSizing(TPress& P) {
  auto nearBorder = [&](bool Cols, Integer Pos) {
    Integer border = 0, count = Cols ? Grid->GetFixedCols() : Grid->GetFixedRows();
    for (Integer i = 0; i < count; ++i) {
      // Each border is the running sum of sizes plus one pixel of grid line per cell. Fixed
      // columns of 20 and 64 have borders at 21 and 86: a press at 84 is within 3 pixels of the
      // second and returns 1, and a press at 50 returns -1.
      border += (Cols ? Grid->GetColWidths(i) : Grid->GetRowHeights(i)) + 1;
      if (std::abs(Pos - border) <= 3) return i;
    }
    return -1;
  };
  // Columns are checked before rows, so if both were armed the press sizes a column. The start
  // position is stored as the reference for the drag.
  if (FSizeFixed) {
    FSizingFixed = true;
    FSizeFixedX = P.X;
    Grid->XorLine(P.X, true);
    if (!FDesignTime) FSizingFixedCol = nearBorder(true, P.X);
    return true;
  }
  if (FSizeFixedR) {
    FSizingFixedR = true;
    FSizeFixedY = P.Y;
    Grid->XorLine(P.Y, false);
    if (!FDesignTime) FSizingFixedRow = nearBorder(false, P.Y);
    return true;
  }
  return false;
}

// Step: a fixed cell drawn as a button looks pressed.
void TNeoStringGrid::TState::PressFixedButton(TPress& P) {
  TGridOptions o = Grid->GetOptions();
  // The pressed look needs both fixed grid lines and Ctl3D; without them the press leaves no
  // pushed state either.
  if (!FFixedAsButtons || !o.Contains(goFixedVertLine) || !o.Contains(goFixedHorzLine) || !Grid->GetCtl3D()) return;
  bool topLeft = P.ARow < Grid->GetFixedRows() || P.ACol < Grid->GetFixedCols();
  if (!topLeft && !P.InFixed) return;
  // A press on the node glyph belongs to PressNode, which runs right after this step, so the cell
  // must not look pushed as well.
  if (Grid->IsNode(P.ARow) && IsInNodeGlyph(P.ARow, P.X)) return;
  TRect r = Grid->CellRect(P.ACol, P.ARow);
  // The edge is drawn straight into the window, not through the paint path, so the next repaint of
  // the cell removes it. A context from GetDC has to be given back with ReleaseDC. The pushed
  // state below is recorded even if no context was obtained.
  if (HDC dc = GetDC(Grid->GetHandle())) {
    RECT rr = r;
    DrawEdge(dc, &rr, BDR_SUNKENINNER, BF_RECT);
    ReleaseDC(Grid->GetHandle(), dc);
  }
  FPushedFixedCell = r;
  FPushedCellButton = TPoint{P.ACol, P.ARow};
  FFixedCellPushed = true;
}

// Step: disjunct rows and columns. Repeat is the second pass before the mouse selection: it acts
// on fixed columns other than column 0 and, with Shift, passes on without setting the selection.
bool TNeoStringGrid::TState::PressDisjunct(TPress& P, bool Repeat) {
  TMouseActions* m = FMouseActions.get();
  // In the first pass fixed columns qualify just when neither Hotmail row select nor row select
  // claims them, which the condition below adds.
  bool colOk = Repeat ? P.ACol != 0 : P.ACol >= Grid->GetFixedCols();
  if (m->GetDisjunctRowSelect() && P.ARow >= Grid->GetFixedRows() &&
      (colOk || (!m->GetHotmailRowSelect() && !m->GetRowSelect()))) {
    if (P.Has(ssShift)) {
      // The base grid's press replaces the selection, so the range is rebuilt afterwards from the
      // origin saved at the start. An origin at column 2, row 3 and a press at column 4, row 8
      // give columns 2 to 4 and rows 3 to 8.
      TGridRect orig = FOrigSelection;
      Grid->St().InheritedLButtonDown(P.Msg);
      if (!Repeat && orig.Left >= 0 && orig.Top >= 0)
        Grid->SetSelection(GridRectOf(std::min(P.ACol, orig.Left), std::min(P.ARow, orig.Top), std::max(P.ACol, orig.Left),
                                std::max(P.ARow, orig.Top)));
      return true;
    }
    if (P.Has(ssCtrl) || m->GetDisjunctRowSelectNoCtrl()) {
      // Persistent row selection is kept by real row, so the display row has to be converted
      // before asking whether it is selected.
      Integer row = m->GetRowSelectPersistent() ? Grid->DisplToRealRow(P.ARow) : P.ARow;
      // Pressing a row that is already selected marks this press as one that deselects. A plain
      // press instead clears the other rows, unless Alt is held.
      if (Grid->GetRowSelect(row)) FDeselectState = true;
    } else {
      FMouseDown = true;
      if (!P.Has(ssAlt)) Grid->ResetRowSelect();
    }
  }
  // Columns are tracked by real column. This part does not end the press, so the base grid still
  // handles it.
  if (m->GetDisjunctColSelect() && P.ACol >= Grid->GetFixedCols()) {
    if (P.Has(ssCtrl) || m->GetDisjunctColSelectNoCtrl()) {
      if (Grid->GetColSelect(P.RealCol)) FDeselectState = true;
    } else {
      FMouseDown = true;
      Grid->ClearColSelect();
    }
  }
  return false;
}

// Step: anchors and form controls of the cell's text.
bool TNeoStringGrid::TState::PressAnchor(TPress& P) {
  String text = Grid->GetCells(P.RealCol, P.ARow);
  bool markup = DetectCellTextKind(text, FEnableHTML) == ctkHtml;
  // Plain text is of interest just when URLs are shown; markup is always examined, because it can
  // hold anchors and controls.
  if (!FURLShow && !markup) return false;
  String anchor, ctrlID, ctrlType, ctrlVal;
  TRect ctrlRect{};
  if (!markup) {
    // In plain text the whole cell is the anchor, so a press anywhere in the cell counts, with no
    // measuring of the text.
    if (HasUrlScheme(text)) anchor = text;
  } else {
    TRect r = Grid->CellRect(P.ACol, P.ARow);
    // The rectangle has to match the one the text is painted in, less scroll bar, offsets and
    // check box. If the two differ, the hot spots shift away from what the user sees.
    if (Grid->GetCellType(P.RealCol, P.ARow) == ctScrollbar) r.right -= GetSystemMetrics(SM_CXVSCROLL);
    r.left += FXYOffset.x + 1;
    r.top += FXYOffset.y + 1;
    r.right -= FXYOffset.x;
    if (Grid->CellHasCheckBox(P.RealCol, P.ARow)) r.left += Round(Grid->GetControlLook()->GetCheckSize() * FDPIScale);
    TCanvas* canvas = Grid->GetCanvas();
    // The hit test lays the text out again, and line breaks and anchor positions depend on the
    // font, so the cell's font is set on the canvas first.
    canvas->GetFont()->Assign(Grid->GetCellFont(P.RealCol, P.ARow));
    THtmlDrawParams hp;
    hp.ACanvas = canvas;
    hp.AText = text;
    hp.ARect = r;
    hp.AImages = FGridImages;
    hp.AX = P.X;
    hp.AY = P.Y;
    hp.ACheckHotSpot = true;
    hp.AURLColor = FURLColor;
    hp.AResFactor = FDPIScale;
    hp.AWinHandle = Grid->GetHandle();
    hp.APictureContainer = FPictureContainer;
    hp.APictureCache = GetImageCache();
    if (DrawHtmlText(hp)) {
      anchor = hp.AAnchor;
      ctrlID = hp.AControlID;
      ctrlType = hp.AControlType;
      ctrlVal = hp.AControlValue;
      ctrlRect = hp.AControlRect;
    }
  }
  // The press missed both anchors and controls. A cell that holds controls is still clicked and
  // focused here, and the press ends unless row selection or the database variant needs the base
  // grid to go on.
  if (anchor.empty() && ctrlID.empty()) {
    if (!markup || !HasHtmlControls(text)) return false;
    Grid->DoClickCell(P.ARow, P.ACol);
    Grid->HideInplaceEdit();
    Grid->FocusCell(P.ACol, P.ARow);
    return !(HasOption(Grid, goRowSelect) || FMouseActions->GetRowSelect() || FIsDBVersion);
  }
  bool autoHandle = true;
  bool canEditCtl = (HasOption(Grid, goEditing) || FEditDisable) && !Grid->GetReadOnly(P.RealCol, P.ARow);
  FCtrlDownId = ctrlID;
  FAnchorClick = true;
  // The event may change the permission for this control. If it is refused, the press is reported
  // through OnAnchorClick instead, possibly with an empty anchor, which FollowAnchor ignores.
  if (!ctrlID.empty()) Grid->DoCanEditCell(P.ACol, P.ARow, canEditCtl);
  if (!ctrlID.empty() && canEditCtl) {
    if (FCtrlEditing) HideCellControlEditor();
    PressFormControl(P, ctrlID, ctrlType, ctrlVal, ctrlRect);
    autoHandle = false;
  } else if (Grid->OnAnchorClick) {
    Grid->OnAnchorClick(Grid, P.ARow, P.ACol, anchor, autoHandle);
  }
  if (autoHandle) FollowAnchor(anchor);
  return true;
}

// A press on a form control of an editable markup cell: buttons go down, check boxes and radio
// buttons change in the cell text, the text kinds and combos get their editor.
void TNeoStringGrid::TState::PressFormControl(TPress& P, const String& CtrlID, const String& CtrlType, String CtrlVal,
                                      TRect CtrlRect) {
  String text = Grid->GetCells(P.RealCol, P.ARow);
  if (CtrlType == u"BUTTON") {
    FCtrlXY = TPoint{P.RealCol, P.ARow};
    FCtrlDown = true;
    Grid->RepaintCell(P.ACol, P.ARow);
  } else if (CtrlType == u"CHECK") {
    // Any value other than TRUE becomes TRUE, so a check box without a stored value is ticked by
    // its first press.
    CtrlVal = CtrlVal == u"TRUE" ? u"FALSE" : u"TRUE";
    SetHtmlControlValue(text, CtrlID, CtrlVal);
    Grid->SetCells(P.RealCol, P.ARow, text);
  } else if (CtrlType == u"RADIO") {
    CtrlVal = u"TRUE";
    // The radio controls are cleared before the pressed one is set; the other way round the new
    // choice would be wiped as well.
    text = ClearHtmlRadioControls(text);
    SetHtmlControlValue(text, CtrlID, CtrlVal);
    Grid->SetCells(P.RealCol, P.ARow, text);
  }
  if (Grid->OnControlClick) Grid->OnControlClick(Grid, P.ARow, P.ACol, CtrlID, CtrlType, CtrlVal);
  StartCellControlEdit(text, CtrlType, P.ARow, P.RealCol, P.ACol, CtrlRect, CtrlVal, CtrlID);
}

// An anchor the grid handles itself: "CELL://RnCm" jumps to the cell; web and mail addresses go to
// the desktop's handler. Other schemes (file:// and the like, which imported cell text may carry)
// are never started: OnAnchorClick is the place for them.
void TNeoStringGrid::TState::FollowAnchor(const String& Anchor) {
  if (AnsiUpperCase(Anchor).find(u"CELL://") != String::npos) {
    TPoint cell{};
    if (Anchor.size() <= 7 || !ParseRowColRef(StringView(Anchor).substr(7), cell)) return;
    if (cell.x < 0 || cell.y < 0 || cell.x >= Grid->GetColCount() || cell.y >= Grid->GetRowCount()) return;
    Grid->ScrollInView(cell.x, cell.y, spMiddle);
    Grid->SetCol(cell.x);
    Grid->SetRowEx(cell.y);
    return;
  }
  if (IsOpenableAnchor(Anchor)) ShellOpen(Anchor);
}

// Step: select all, a row or a column from the fixed cells.
bool TNeoStringGrid::TState::PressFixedSelect(TPress& P) {
  TMouseActions* m = FMouseActions.get();
  Integer fc = Grid->GetFixedCols(), fr = Grid->GetFixedRows();
  bool disRows = m->GetDisjunctRowSelect();
  bool rangeSel = HasOption(Grid, goRangeSelect);
  // The old selection is saved because HideSelection and SetSelection change it, while the Shift
  // ranges, the row change event and the header repaints need the earlier bounds.
  TGridRect old = Grid->GetSelection();
  auto showSelection = [&](const TGridRect& R) {
    EndSelectionPark();
    Grid->SetSelection(R);
  };
  // Select all asks for a fixed row, column 0 or optionally another fixed column, and either range
  // select or disjunct rows. The column branch asks for range select too, the row branch does not.
  if (P.ARow < fr && (P.ACol == 0 || (P.ACol < fc && m->GetAllSelectAllFixedColumns())) && m->GetAllSelect() &&
      (rangeSel || disRows) && FMouseSelectMode == msAll) {
    Grid->SetFocus();
    Grid->ExportNotification(esExportStart, -1);
    Grid->ExportNotification(esExportNewRow, Grid->GetRowCount() - 1);
    Grid->ExportNotification(esExportFail, -1);
    Grid->HideSelection();
    TGridRect r = GridRectOf(fc, fr, Grid->GetColCount() - 1, Grid->GetRowCount() - 1);
    Grid->SelectAllHook(r);
    showSelection(r);
    // Fixed footers are left out of the row selection: with 20 rows, 1 fixed row and 1 footer,
    // rows 1 to 18 are selected.
    if (disRows)
      for (Integer i = fr; i <= Grid->GetRowCount() - 1 - FFixedFooters; ++i) Grid->SetRowSelect(i, true);
    Grid->DoExit();
    if (FActiveCellShow) Grid->RepaintActiveHeaders(old.Left, old.Top, Grid->GetCol(), Grid->GetRow());
  } else if (P.ACol < fc && P.ARow >= fr && m->GetRowSelect() && FMouseSelectMode == msRow) {
    if (EditorOpen()) Grid->SetFocus();
    // Ctrl with disjunct rows flips one row and skips everything else in this branch, so the
    // current selection rectangle stays.
    if (disRows && P.Has(ssCtrl)) {
      Grid->SetRowSelect(P.ARow, !Grid->GetRowSelect(P.ARow));
    } else {
      if (disRows) Grid->ResetRowSelect();
      if (FIsDBVersion) {
        // The left column is restored after the row change, so making the row current does not
        // leave the grid scrolled sideways.
        Integer left = Grid->GetLeftCol();
        Grid->SetRowEx(P.ARow);
        Grid->SetLeftCol(left);
        Grid->SetSelection(GridRectOf(fc, P.ARow, Grid->GetColCount() - 1, P.ARow));
      } else {
        Grid->HideSelection();
        if (m->GetDisjunctCellSelect()) FSelectedCells.Clear();
        // Shift extends from the old top row: with 4 as the old top, a press on row 9 selects 4 to
        // 9 and a press on row 2 selects 2 to 4. OnRowChanging is asked just without Shift and
        // when the row differs, and a refusal leaves the selection unset.
        if (P.Has(ssShift)) {
          showSelection(GridRectOf(fc, std::min(P.ARow, old.Top), Grid->GetColCount() - 1, std::max(P.ARow, old.Top)));
        } else {
          bool allow = true;
          if (old.Top != P.ARow && Grid->OnRowChanging) Grid->OnRowChanging(Grid, old.Top, P.ARow, allow);
          EndSelectionPark();
          if (allow) {
            Grid->SetSelection(GridRectOf(fc, P.ARow, Grid->GetColCount() - 1, P.ARow));
            if (disRows) Grid->SelectionToRowSelect(false);
          }
        }
      }
      EndSelectionPark();
      Grid->DoExit();
      FMouseSelectStart = P.ARow;
      if (FActiveCellShow) Grid->RepaintActiveHeaders(old.Left, old.Top, Grid->GetCol(), Grid->GetRow());
      if (!FRowIndicator->GetEmpty()) Grid->RepaintCell(0, P.ARow);
    }
  } else if (P.ARow < fr && P.ACol >= fc && m->GetColSelect() && rangeSel && FMouseSelectMode == msColumn) {
    Grid->SetFocus();
    Grid->HideSelection();
    if (m->GetDisjunctCellSelect()) FSelectedCells.Clear();
    FPressSelection = AnchoredSelection();
    Integer from = P.ACol, to = P.ACol;
    // Left of the old range the old right end is kept, otherwise the old left end is. With columns
    // 3 to 5 selected, pressing 1 gives 1 to 5, pressing 7 gives 3 to 7 and pressing 4 gives 3 to
    // 4.
    if (P.Has(ssShift)) {
      if (P.ACol < old.Left)
        to = old.Right;
      else
        from = old.Left;
    }
    showSelection(GridRectOf(from, fr, to, Grid->GetRowCount() - 1));
    // A column's selection is no selection of rows: the rows selected apart stay as they are,
    // whatever a click before left pending (the press may yet turn into a column move).
    FSelChange = false;
    Grid->DoExit();
    FMouseSelectStart = P.ACol;
    if (FActiveCellShow) Grid->RepaintActiveHeaders(old.Left, old.Top, Grid->GetCol(), Grid->GetRow());
  }
  return false;
}

// Step: the always-visible edit button of a cell.
bool TNeoStringGrid::TState::PressEditButton(TPress& P) {
  bool normal = P.ACol >= Grid->GetFixedCols() && P.ARow >= Grid->GetFixedRows();
  if (!normal || !Grid->GetControlLook()->GetDropDownAlwaysVisible() || !Grid->DoHasEditBtn(P.ACol, P.ARow, edNone)) return false;
  TRect r = Grid->CellRect(P.ACol, P.ARow);
  // The button ends 2 pixels before the cell's right edge: with an edge at 200 and a button width
  // of 18 it spans 180 to 198.
  r.left = r.right - Grid->GetControlLook()->GetDropDownButtonWidth() - 2;
  r.right -= 2;
  if (!Inside(r, P.X, P.Y)) return false;
  Grid->HideInplaceEdit();
  Grid->SelectCell(P.ACol, P.ARow);
  Grid->SetCol(P.ACol);
  Grid->SetRowEx(P.ARow);
  Grid->FocusCell(P.ACol, P.ARow);
  Grid->ShowInplaceEdit();
  // Without a handler the cell has already been focused and its editor shown, and the press goes
  // on to the next steps.
  if (!Grid->OnEllipsClick) return false;
  String s = Grid->GetCells(P.RealCol, P.ARow);
  Grid->OnEllipsClick(Grid, P.ACol, P.ARow, s);
  TInplaceEdit* editor = Grid->GetInplaceEditor();
  // The handler may have changed the text. An open editor showing something else gets the new
  // text, so its old content does not replace it later; in the other cases the cell is written
  // directly.
  if (EditorOpen() && editor && editor->GetText() != s)
    editor->SetText(s);
  else
    Grid->SetCells(P.RealCol, P.ARow, s);
  Grid->SetFocus();
  Grid->ShowInplaceEdit();
  return true;
}

// Step: the open editor is left for another cell (direct edit, always-visible combos).
bool TNeoStringGrid::TState::PressLeaveEditor(TPress& P) {
  TMouseActions* m = FMouseActions.get();
  bool normal = P.ACol >= Grid->GetFixedCols() && P.ARow >= Grid->GetFixedRows();
  bool dblCombo = m->GetEditOnDblClickOnly() && P.HasCombo;
  if (!normal || !(P.CanEdit || dblCombo)) return false;
  // There are two ways in: direct edit in a form that can focus the editor, outside the database
  // variant, or a combo whose button is always visible.
  if (!((m->GetDirectEdit() && !FIsDBVersion && P.CanFocusEdit) || (Grid->GetControlLook()->GetDropDownAlwaysVisible() && P.HasCombo))) return false;
  if (EditorOpen()) {
    // The special editor is hidden before the value is read back, so validation sees the cell's
    // current text. If the value is refused, the step returns true and the press ends with the old
    // cell still current.
    if (m->GetDirectEdit()) HideSpecialEditor(Grid->GetCol(), Grid->GetRow());
    String value = Grid->GetCells(Grid->DisplToRealCol(Grid->GetCol()), Grid->GetRow());
    if (m->GetDirectEdit()) FEditMode = false;
    if (!Grid->ValidateCell(value)) return true;
  }
  if (dblCombo) FEditMode = false;
  bool allow = true;
  if (Grid->OnSelectCell) Grid->OnSelectCell(Grid, P.ACol, P.ARow, allow);
  if (allow) {
    Integer oldCol = Grid->GetCol(), oldRow = Grid->GetRow();
    // These events share one answer: each receives what the one before left in allow, and a
    // refusal does not stop the next from being raised.
    if (Grid->OnCellChanging) Grid->OnCellChanging(Grid, oldRow, oldCol, P.ARow, P.ACol, allow);
    if (oldRow != P.ARow && Grid->OnRowChanging) Grid->OnRowChanging(Grid, oldRow, P.ARow, allow);
    if (oldCol != P.ACol && Grid->OnColChanging) Grid->OnColChanging(Grid, oldCol, P.ACol, allow);
  }
  if (allow) {
    // OnSelectCell was already asked above, so it is detached while the focus moves and is not
    // asked again. The scope guard puts it back even if something in between throws.
    TSelectCellEvent detached = std::move(Grid->OnSelectCell);
    Grid->OnSelectCell = nullptr;
    auto restore = ScopeExit([&] { Grid->OnSelectCell = std::move(detached); });
    Grid->HideInplaceEdit();
    Grid->FocusCell(P.ACol, P.ARow);
    if (Grid->GetActiveRowShow()) Grid->Invalidate();
  }
  Grid->SetFocus();
  return false;
}

// Step: the final selection by the base grid, clicks and direct edit.
void TNeoStringGrid::TState::PressFinal(TPress& P) {
  TMouseActions* m = FMouseActions.get();
  TRect cell = Grid->CellRect(P.ACol, P.ARow);
  bool inCell = Inside(cell, P.X, P.Y);
  // True just when the pressed cell is the whole selection, that is, when the user presses the
  // selected cell once more.
  bool clickOnSelection = inCell && Grid->GetSelection() == GridRectOf(P.ACol, P.ARow, P.ACol, P.ARow);
  bool normal = P.ACol >= Grid->GetFixedCols() && P.ARow >= Grid->GetFixedRows();
  bool selectingAtEnd = false;
  if (!clickOnSelection && m->GetRangeSelectAndEdit() && normal && !P.CanEdit) {
    SetOption(Grid, goEditing, false);
    selectingAtEnd = true;
  }
  // Fixed cells outside the leading band just report a click; the base grid must not select them.
  // The floating footer's fixed last row reports none here.
  if (P.InFixed) {
    bool footerRow = P.ARow == Grid->GetRowCount() - 1 && Grid->GetFloatingFooter()->GetVisible() && Grid->GetFloatingFooter()->GetFooterStyle() == fsFixedLastRow;
    if (!footerRow) Grid->DoClickCell(P.ARow, P.ACol);
    return;
  }
  // The pressed cell counts as at the edge when it is the first row below or column right of the
  // fully visible ones, or the leftmost visible column of a scrolled grid. With top row 5 and 10
  // visible rows, that row is 15.
  bool atEdge = P.ClickRow == Grid->GetTopRow() + Grid->GetVisibleRowCount() ||
                P.ClickCol == Grid->GetLeftCol() + Grid->GetVisibleColCount() ||
                (P.ClickCol == Grid->GetLeftCol() && Grid->GetLeftCol() > Grid->GetFixedCols());
  bool keepScroll = HasOption(Grid, goRowSelect) && FNavigation->GetKeepHorizScroll();
  // Updates are held until the left column is restored below, so the sideways jump is not painted.
  // BeginUpdate and EndUpdate hang on the same flag and must stay paired.
  if (keepScroll) Grid->BeginUpdate();
  if (!FSelHidden) {
    bool alwaysEdit = FNavigation->GetAlwaysEdit();
    // Always-edit is off during the base press, so the editor does not open before the checks
    // below have run. The guard restores the setting on leaving the block.
    FNavigation->SetAlwaysEdit(false);
    auto restore = ScopeExit([&] { FNavigation->SetAlwaysEdit(alwaysEdit); });
    Grid->St().InheritedLButtonDown(P.Msg);
  }
  // Leaving the selecting state stops the grid from scrolling on while the button is held at the
  // edge.
  if (atEdge && Grid->FGridState == gsSelecting && m->GetNoAutoRangeScroll()) Grid->FGridState = gsNormal;
  bool partial = false;
  if (Grid->GetTopRow() != P.OldTop && m->GetNoScrollOnPartialRow()) {
    Grid->SetTopRow(P.OldTop + m->GetPartialScrollDelta());
    partial = true;
  }
  if (Grid->GetLeftCol() != P.OldLeft && m->GetNoScrollOnPartialCol()) {
    Grid->SetLeftCol(P.OldLeft + m->GetPartialScrollDelta());
    partial = true;
  }
  // After the scroll position was put back, another cell may lie under the pointer. A button-up
  // message ends the press, so the grid does not extend a selection to it.
  if (partial) SendMessage(Grid->GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(P.X), static_cast<WORD>(P.Y)));
  if (keepScroll) {
    Grid->SetLeftCol(P.OldLeft);
    Grid->EndUpdate();
  }
  // Four pixels at either side count as border: in a cell from 100 to 180, x = 103 and x = 177 are
  // near it, and x = 104 is not. In a header with column sizing this suppresses the click, and in
  // any cell it keeps the editor closed.
  bool nearBorder = P.X - cell.left < 4 || cell.right - P.X < 4;
  if (!(P.ARow < Grid->GetFixedRows() && HasOption(Grid, goColSizing) && nearBorder)) Grid->DoClickCell(P.ARow, P.ACol);
  // The value is stored before any editing starts, as the earlier text for validation.
  if (Grid->OnCellValidate) {
    FEntered = false;
    Grid->StoreOldCellValue(Grid->GetCol(), Grid->GetRow());
  }
  if (Grid->IsMergedCell(P.RealCol, P.ARow) && normal && (clickOnSelection || m->GetDirectEdit()) && P.CanEdit)
    Grid->ShowInplaceEdit();
  if (nearBorder) return;
  bool dblCombo = m->GetEditOnDblClickOnly() && P.HasCombo;
  if (normal && (P.CanEdit || dblCombo) &&
      (m->GetDirectEdit() || (Grid->GetControlLook()->GetDropDownAlwaysVisible() && P.CanEdit && P.HasCombo)) &&
      !Grid->IsControlCell(P.RealCol, P.ARow)) {
    if (dblCombo) {
      SetOption(Grid, goEditing, true);
      Grid->SetFocus();
    }
    bool allow = true;
    Integer oldCol = Grid->GetCol(), oldRow = Grid->GetRow();
    // The base press has normally made the cell current already, and then none of these events is
    // raised. They cover the case where the current cell still differs from the pressed one.
    if (oldCol != P.ACol && Grid->OnColChanging) Grid->OnColChanging(Grid, oldCol, P.ACol, allow);
    if (oldRow != P.ARow && Grid->OnRowChanging) Grid->OnRowChanging(Grid, oldRow, P.ARow, allow);
    if ((oldCol != P.ACol || oldRow != P.ARow) && Grid->OnCellChanging)
      Grid->OnCellChanging(Grid, oldRow, oldCol, P.ARow, P.ACol, allow);
    if (allow) {
      // If the pressed cell is itself a base cell it is selected as pressed, otherwise the base
      // cell found by the merge mapping is used.
      bool clickedIsBase = Grid->IsBaseCell(Grid->DisplToRealCol(P.ClickCol), P.ClickRow);
      Integer col = clickedIsBase ? P.ClickCol : P.ACol, row = clickedIsBase ? P.ClickRow : P.ARow;
      Grid->TCustomGrid::SetSelection(GridRectOf(col, row, col, row));
      Grid->StoreOldCellValue(col, row);
      Grid->ShowEditor();
    }
  }
  if (selectingAtEnd) Grid->FGridState = gsSelecting;
}

// ---------------------------------------------------------------------------------------------
// MouseDown: every button, from inside the base grid's press handling
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (Button == mbLeft) MouseDownHook(X, Y);
  St().FFltrPopPressCol = -1;
  Integer col = -1, row = -1;
  MouseToCell(X, Y, col, row);
  // FixedDropDownPress and FixedMouseDown read their cell from this field, so it has to be set
  // before either is called.
  St().FMouseDownPt = TPoint{col, row};
  TMouseActions* m = St().FMouseActions.get();
  if (m->GetRangeSelectAndEdit() && Button == mbLeft && !m->GetEditOnDblClickOnly()) {
    bool editing = HasOption(this, goEditing);
    // A press on the current cell switches editing on again after the left-button handler took it
    // away. The base grid gets the press first, and then the editor opens.
    if (col == GetCol() && row == GetRow() && !editing && IsEditable(DisplToRealCol(col), row)) {
      SetOption(this, goEditing, true);
      TBaseGrid::MouseDown(Button, Shift, X, Y);
      ShowInplaceEdit();
      return;
    }
    // Shift on another cell means extending the range, so editing is switched off before the base
    // grid sees the press.
    if (!(col == GetCol() && row == GetRow()) && Shift.Contains(ssShift) && editing) {
      SetOption(this, goEditing, false);
      TBaseGrid::MouseDown(Button, Shift, X, Y);
      return;
    }
  }
  if (St().FixedDropDownPress(X, Y)) return;
  bool valid = col >= 0 && row >= 0;
  if (valid && row == GetFixedRows() - 1 && IsFixedHoverCell(col, row) && GetControlLook()->GetFixedGradientDownTo() != clNone)
    RepaintCell(col, row);
  // The current cell can lie beyond the grid after rows or columns were removed. The pressed cell
  // then becomes current, if the change event allows it, before the base grid works with the
  // position.
  if (GetCol() >= GetColCount() || GetRow() >= GetRowCount()) {
    if (valid && (Button == mbLeft || m->GetSelectOnRightClick()) && OnCellChanging) {
      bool allow = true;
      DoCellChanging(col, row, allow);
      if (allow) FocusCell(col, row);
    }
  }
  St().FEditStart = true;
  {
    // FEditStart is true just while the base grid handles the press; the guard clears it even on
    // an exception.
    auto clear = ScopeExit([&] { St().FEditStart = false; });
    TBaseGrid::MouseDown(Button, Shift, X, Y);
  }
  if (Shift.Contains(ssShift) && St().FSelectionRectangle) Invalidate();
  if (valid && St().FixedMouseDown(Button, X, Y)) return;
  if (St().FSyncGrid->GetGrid() && !IsUpdating()) {
    if (St().FSyncGrid->GetSelectionColumn()) St().SyncPartner(true);
    if (St().FSyncGrid->GetSelectionRow()) St().SyncPartner(false);
  }
}

// The drop-down button of a hovered fixed cell: the fixed drop-down menu pops up under it.
bool TNeoStringGrid::TState::FixedDropDownPress(Integer X, Integer Y) {
  Integer col = FMouseDownPt.x, row = FMouseDownPt.y;
  if (col < 0 || row < 0 || !Grid->GetControlLook()->GetFixedDropDownButton() || !Grid->IsFixedHoverCell(col, row)) return false;
  TRect r = Grid->CellRect(col, row);
  Integer right = HasOption(Grid, goColSizing) ? r.right - 2 : r.right;
  // The button takes the last 16 pixels. With a right edge of 100 it reaches from 84 to 100, or to
  // 98 when columns can be sized, which leaves the border free for dragging.
  if (X < r.right - 16 || X > right) return false;
  (void)Y;
  FDropDownDown = true;
  if (Grid->DoCanShowFixedDropDown(col) && (FFixedDropDownMenu || Grid->OnFixedDropDownClick)) {
    FNoMouseLeave = true;
    TPopupMenu* menu = FFixedDropDownMenu;
    // The tag tells the menu's handlers which column the menu was opened for.
    if (menu) menu->SetTag(col);
    bool keep = false;
    if (Grid->OnFixedDropDownClick) Grid->OnFixedDropDownClick(Grid, col, row, menu, keep);
    if (menu) {
      // The hover cell is set and painted before Popup, which returns once the menu is closed.
      // Then the hover is cleared and the cell painted again. FNoMouseLeave covers this time, and
      // the handler's keep value decides whether it stays set.
      FMouseDownMove = false;
      FHoverFixedX = col;
      FHoverFixedY = row;
      Grid->RepaintCell(col, row);
      TPoint sp = Grid->ClientToScreen(TPoint{r.right - 16, r.bottom});
      menu->Popup(sp.x, sp.y);
      FHoverFixedX = FHoverFixedY = -1;
      Grid->RepaintCell(col, row);
    }
    FNoMouseLeave = keep;
  }
  // A press on the button is used up even when the drop-down was refused or there is nothing to
  // show.
  return true;
}

// Fixed cells: the filter edit row (data/NeoStringGridHeaderClick.cpp), or the fixed-cell editors by
// click kind.
bool TNeoStringGrid::TState::FixedMouseDown(TMouseButton Button, Integer X, Integer Y) {
  Integer col = FMouseDownPt.x, row = FMouseDownPt.y;
  bool fixedCol = col < Grid->GetFixedCols();
  bool fixedRow = row < FFixedRowsMin || row < Grid->GetFixedRows();
  if (!fixedCol && !fixedRow) return false;
  if (HeaderPressFilter(col, row, X, Y)) return true;
  TRect r = Grid->CellRect(col, row);
  auto innerHit = [&] {
    TRect in{r.left + 4, r.top + 4, r.right - 4, r.bottom - 4};
    return Inside(in, X, Y);
  };
  TMouseActions* m = FMouseActions.get();
  auto clickOpens = [&](TGridFixedCellEdit Kind) {
    return (Kind == fceLeftClick && Button == mbLeft) || (Kind == fceRightClick && Button == mbRight);
  };
  // Rows are tried before columns, so a cell in both bands follows the row setting first. With
  // sizing on, a press within 4 pixels of the cell's edge opens no editor but still counts as
  // handled.
  if (fixedRow && clickOpens(m->GetFixedRowsEdit())) {
    if (!HasOption(Grid, goColSizing) || innerHit()) Grid->StartFixedCellEdit(col, row, false);
    return true;
  }
  if (fixedCol && clickOpens(m->GetFixedColsEdit())) {
    if (!HasOption(Grid, goRowSizing) || innerHit()) Grid->StartFixedCellEdit(col, row, false);
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Radio groups
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::TState::RadioClick(Integer ACol, Integer ARow, Integer DX, Integer DY) {
  // The cell is mapped to the base of its merged block here, because the caller passes the real
  // column of the pressed cell.
  TPoint base = Grid->BaseCell(ACol, ARow);
  ACol = base.x;
  ARow = base.y;
  TStrings* items = nullptr;
  bool horizontal = false;
  Integer index = -1;
  if (!GetRadioGroup(ACol, ARow, items, horizontal, index) || !items) return;
  TCanvas* canvas = Grid->GetCanvas();
  canvas->GetFont()->Assign(Grid->GetCellFont(ACol, ARow));
  Integer dcol = Grid->RealToDisplCol(ACol);
  // The cell's colour event may also change the font, so it runs before the captions are measured;
  // otherwise the spans below could differ from the painted ones.
  Grid->DoGetCellColor(ACol, ARow, TGridDrawState{}, canvas->GetBrush(), canvas->GetFont());
  if (!Grid->IsFixed(dcol, ARow)) Grid->FocusCell(dcol, ARow);
  Integer gap = RadioGap();
  Integer start = 0, pick = -1;
  for (Integer i = 0; i < items->GetCount(); ++i) {
    // Items are walked by their spans. Horizontally, captions of 30 and 40 pixels with a gap of 20
    // cover 0 to 50 and 50 to 110, so DX = 70 picks item 1. Vertically, a span is the larger of
    // the gap and the line height.
    Integer span = horizontal ? canvas->TextWidth(items->GetStrings(i)) + gap : std::max(gap, canvas->TextHeight(u"gh"));
    Integer pos = horizontal ? DX : DY;
    if (pos > start && pos < start + span) {
      pick = i;
      break;
    }
    start += span;
  }
  if (pick >= 0) {
    Grid->SetCells(ACol, ARow, items->GetStrings(pick));
    // The group's index lives in its graphic, which the real column addresses.
    Grid->SetRadioIdx(ACol, ARow, pick);
    if (Grid->OnRadioClick) Grid->OnRadioClick(Grid, dcol, ARow, pick);
  }
  // The cell is repainted even when no item was hit, since the focus may have moved to it.
  Grid->RepaintCell(dcol, ARow);
}
