// TNeoStringGrid: the search footer: the search run as the edit changes, the steps of Enter and
// the buttons with their wrap at the end, the panel's handlers, and the settings copied into it.
#include <algorithm>

#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/data/NeoSearchPanel.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/rtl/Math.h"

namespace {

// The point (-1, -1) stands for no cell: searches start with it in their result, and it stays
// there when nothing is found. Both coordinates must be -1.
bool IsNoCell(TPoint P) { return P.x == -1 && P.y == -1; }

// Scrolls the grid down Rows rows, no further than its last page.
void ScrollDownBy(TNeoStringGrid* Grid, Integer Rows) {
  // With 100 rows, 10 visible and 1 fixed, the last top row is 90, so a scroll by 2 from 89 stops
  // at 90. When all rows fit, the difference falls below the fixed rows and the max keeps the top
  // at the first row under them.
  const Integer maxTop = std::max(Grid->GetFixedRows(), Grid->GetRowCount() - Grid->GetVisibleRowCount());
  Grid->SetTopRow(std::min(maxTop, Grid->GetTopRow() + Rows));
}

// The found current row shows with rows of context around it: one at or near an edge of the view
// goes to the middle of the view, as a row brought in from outside does.
void ShowRowInContext(TNeoStringGrid* Grid) {
  const Integer visible = Grid->GetVisibleRowCount(), row = Grid->GetRow(), top = Grid->GetTopRowEx();
  // At most two rows of context, fewer in a low view: 10 visible rows give 2, 3 give 1, and 1 or
  // none gives 0. With 10 visible, a row from top + 2 to top + 7 stays where it is.
  const Integer context = std::min(2, std::max(visible - 1, 0) / 2);
  if (row >= top + context && row <= top + visible - 1 - context) return;
  const Integer maxTop = std::max(Grid->GetFixedRows(), Grid->GetRowCount() - visible);
  // Row 50 with 10 visible puts the top at 45. The max above keeps maxTop from falling under the
  // fixed rows, which std::clamp needs, as its lower bound must not exceed its upper one.
  Grid->SetTopRowEx(std::clamp(row - visible / 2, Grid->GetFixedRows(), maxTop));
}

}  // namespace

// Null when there is no panel or it is of another type, so callers test the result before using
// it.
TSearchPanel* TNeoStringGrid::GetSearchPanelControl() const { return dynamic_cast<TSearchPanel*>(St().FSearchPanel); }

// The button is touched only once the panel is initialised; until then the highlight counts as
// off.
bool TNeoStringGrid::TState::SearchPanelHighlightDown() {
  TSearchPanel* p = Grid->GetSearchPanelControl();
  return p && p->IsInitialised() && p->GetHiliteButton()->GetDown();
}

bool TNeoStringGrid::TState::SearchPanelMatchCase() {
  TSearchPanel* p = Grid->GetSearchPanelControl();
  return p && p->IsInitialised() && p->GetMatchCase()->GetChecked();
}

// An absent or uninitialised panel gives the same empty string as an empty edit, so callers can't
// tell the two apart.
String TNeoStringGrid::SearchPanelText() {
  TSearchPanel* p = GetSearchPanelControl();
  return p && p->IsInitialised() ? p->GetEdit()->GetText() : String();
}

// ---------------------------------------------------------------------------------------------
// Searching
// ---------------------------------------------------------------------------------------------
TFindParams TNeoStringGrid::TState::SearchFooterOptions(bool Step) {
  TSearchFooter* f = FSearchFooter.get();
  TFindParams o{fnAutoGoto};
  const bool highlight = SearchPanelHighlightDown() || f->GetAlwaysHighLight();
  if (highlight || (!Step && f->GetIgnoreHTML())) o.Include(fnIgnoreHTMLTags);
  if (!Step && f->GetIgnoreAccents()) o.Include(fnIgnoreAccents);
  if (!Step && f->GetSearchHiddenRows()) o.Include(fnIncludeHiddenRows);
  if (SearchPanelMatchCase()) o.Include(fnMatchCase);
  if (f->GetSearchActiveColumnOnly()) o.Include(fnFindInCurrentCol);
  if (f->GetSearchMatchStart()) o.Include(fnMatchStart);
  if (f->GetSearchFixedCells()) o.Include(fnIncludeFixed);
  if (f->GetSearchDirection() == sdLeftRight) o.Include(fnDirectionLeftRight);
  const Integer column = f->GetSearchColumn();
  // The footer's column is a real index, counted with the hidden columns, hence the sum as its
  // limit. FFindCol takes the displayed index instead. A column of -1 leaves FFindCol alone and
  // the search unbound to a preset column.
  if (column >= 0 && column < Grid->GetColCount() + Grid->NumHiddenColumns()) {
    FFindCol = Grid->RealToDisplCol(column);
    o.Include(fnFindInPresetCol);
    if (Step) o.Exclude(fnDirectionLeftRight);
  }
  return o;
}

// Repaints just the search column when one is set, otherwise the whole grid. The full repaint is
// left out during an update.
void TNeoStringGrid::TState::RepaintForSearch() {
  const Integer column = FSearchFooter->GetSearchColumn();
  if (column >= 0 && column < Grid->GetColCount() + Grid->NumHiddenColumns())
    Grid->RepaintCol(Grid->RealToDisplCol(column));
  else if (!Grid->IsUpdating())
    Grid->Invalidate();
}

void TNeoStringGrid::TState::SetSearchEditColors(TColor Color, TColor TextColor) {
  TSearchPanel* p = Grid->GetSearchPanelControl();
  if (!p || !p->IsInitialised()) return;
  TRetEdit* edit = p->GetEdit();
  edit->SetColor(Color);
  // The background is already set here, so a change of that colour alone still takes effect; only
  // the width nudge below is spared.
  if (edit->GetFont()->GetColor() == TextColor) return;
  edit->GetFont()->SetColor(TextColor);
  // A pixel wider and back: the edit paints itself anew with its new text colour.
  edit->SetWidth(edit->GetWidth() + 1);
  edit->SetWidth(edit->GetWidth() - 1);
}

// The result label and the edit's colours for the search's outcome.
void TNeoStringGrid::TState::ShowSearchResult(bool Found) {
  TSearchPanel* p = Grid->GetSearchPanelControl();
  TSearchFooter* f = FSearchFooter.get();
  String label;
  // ResultTot is above zero only after a counting search, so without a count, or on a miss, the
  // label is cleared.
  if (Found && f->GetShowResults() && f->ResultTot > 0) label = Format(f->GetResultFormat(), {f->ResultPos, f->ResultTot});
  if (p && p->IsInitialised()) p->GetResultLabel()->SetCaption(label);
  if (Found)
    SetSearchEditColors(f->GetSearchColor(), f->GetSearchTextColor());
  else
    SetSearchEditColors(f->GetSearchErrorColor(), f->GetSearchErrorTextColor());
}

// Runs on each change of the edit: the event first, then either narrowing down or a find from
// scratch, whose cell becomes the start for later steps.
void TNeoStringGrid::SearchFooterFind() {
  TSearchPanel* p = GetSearchPanelControl();
  if (!p || !p->IsInitialised()) return;
  TSearchFooter* f = St().FSearchFooter.get();
  const String text = p->GetEdit()->GetText();
  bool defaultSearch = true;
  if (OnSearchEditChange) OnSearchEditChange(this, text, defaultSearch);
  // Narrowing down is settled before defaultSearch and the auto search setting are tested, so
  // neither holds it back.
  if (f->GetSearchType() == stNarrowDown) {
    TNarrowDownOptions options{ndRemoveAccented};
    if (St().SearchPanelMatchCase()) options.Include(ndCaseSensitive);
    NarrowDown(DoSearchFooterSearch(text), options, f->GetSearchColumn());
    return;
  }
  if (!defaultSearch || !f->GetAutoSearch()) return;
  const TFindParams options = St().SearchFooterOptions(false);
  St().FFindParams = options;
  const bool highlight = St().SearchPanelHighlightDown() || f->GetAlwaysHighLight();
  if (highlight) St().RepaintForSearch();
  // Cleared before the empty text test, so an old count can't reach the label when the text is
  // empty or results aren't counted.
  f->ResultTot = 0;
  if (text.empty()) {
    // Nothing to look for: the normal colours and no count.
    p->GetResultLabel()->SetCaption(String());
    St().SetSearchEditColors(f->GetSearchColor(), f->GetSearchTextColor());
    if (St().SearchPanelHighlightDown()) Invalidate();
    return;
  }
  // The find uses the text that DoSearchFooterSearch returns, while the action event below gets
  // the text as typed.
  const String searched = DoSearchFooterSearch(text);
  TPoint found{-1, -1};
  // Showing results needs the total, so all matches are counted in one call and the focus cell
  // plays no part as a start. Only the plain find heeds that setting.
  if (f->GetShowResults()) {
    Integer count = 0;
    FindAll(searched, options, found, count);
    f->ResultTot = count;
  } else {
    const TPoint from = f->GetSearchFromFocusCell() ? TPoint{GetCol(), GetRow()} : TPoint{-1, -1};
    Find(from, searched, found, options);
  }
  // The next step goes on from here; after a miss it is no cell.
  St().FSearchCell = found;
  TRetEdit* edit = p->GetEdit();
  if (edit->GetEnabled() && !edit->Focused() && edit->CanFocus()) edit->SetFocus();
  // Called on a miss too, then with -1 for both column and row, and before the label and colours
  // are updated.
  DoSearchFooterAction(text, St().FSearchCell.x, St().FSearchCell.y, saFindFirst);
  const bool hit = !IsNoCell(found);
  f->ResultPos = hit ? 1 : -1;
  St().ShowSearchResult(hit);
  if (!hit) return;
  // Scrolls to the current cell, not to found: the options always hold fnAutoGoto, by which the
  // find moves the current cell to its hit.
  ScrollInView(GetCol(), GetRow(), spMiddle);
  if (highlight) St().RepaintForSearch();
}

// One move to the next or previous match. If it finds nothing, it may call itself once with
// Wrapped set to go on from the other end; a call with Wrapped set never wraps again, which bounds
// the recursion.
void TNeoStringGrid::TState::SearchFooterStep(bool Next, bool Wrapped) {
  TSearchPanel* p = Grid->GetSearchPanelControl();
  if (!p || !p->IsInitialised()) return;
  TSearchFooter* f = FSearchFooter.get();
  const String text = p->GetEdit()->GetText();
  if (!f->GetAutoSearch()) {
    // Without auto search an edit change finds nothing by itself, so a step with new text must
    // forget the old cell and start over.
    if (text != f->LastSearch) FSearchCell = TPoint{-1, -1};
    f->LastSearch = text;
  }
  if (f->GetSearchFromFocusCell()) FSearchCell = TPoint{Grid->GetCol(), Grid->GetRow()};
  TFindParams options = SearchFooterOptions(true);
  if (!Next) options.Include(fnBackward);
  TPoint found{-1, -1};
  Grid->Find(FSearchCell, Grid->DoSearchFooterSearch(text), found, options);
  // A miss resets the cell to none, so the wrapped pass starts afresh, unless the focus cell
  // setting replaces it above.
  FSearchCell = found;
  const bool hit = !IsNoCell(found);
  const bool footer = Grid->GetFloatingFooter()->GetVisible();
  const Integer visible = Grid->GetVisibleRowCount();
  const auto showHit = [&] {
    Grid->ScrollInView(Grid->GetCol(), Grid->GetRow(), spMiddle);
    ShowRowInContext(Grid);
  };
  if (Next) {
    if (hit) showHit();
    // With top row 10 and 10 visible rows, a current row of 19 or more moves the view one row on,
    // provided the grid has rows beyond the view. It follows showHit, so it adjusts the final
    // position.
    if (footer && Grid->GetRow() > Grid->GetTopRowEx() + visible - 2 && visible + Grid->GetFixedRows() + 1 < Grid->GetRowCount())
      ScrollDownBy(Grid, 1);
  } else {
    // Going back, the scroll comes before showHit, which then has the last word. With top row 10
    // and 10 visible rows it applies from row 18 with the floating footer and from row 19 without
    // it.
    if (Grid->GetRow() > Grid->GetTopRowEx() + visible - 3 + (footer ? 0 : 1) && visible + Grid->GetFixedRows() + (footer ? 1 : 0) < Grid->GetRowCount())
      ScrollDownBy(Grid, 2);
    if (hit) showHit();
  }
  Grid->DoSearchFooterAction(text, found.x, found.y, Next ? saFindNext : saFindPrevious);
  if (hit || Wrapped) {
    f->ResultPos += Next ? 1 : -1;
  } else {
    bool continueFromStart = true;
    Grid->DoSearchFooterSearchEnd(continueFromStart);
    if (continueFromStart) {
      SearchFooterStep(Next, true);
      // Overrides the count made by the wrapped call: with 7 results, next after the last gives 1
      // and previous before the first gives 7.
      f->ResultPos = Next ? 1 : f->ResultTot;
    }
  }
  TSearchPanel* panel = Grid->GetSearchPanelControl();
  String label;
  // Tests FSearchCell rather than found: after a wrap, found still holds this call's miss, while
  // FSearchCell holds what the wrapped call found. The caption set by that call is replaced here
  // with the corrected position.
  if (f->GetShowResults() && f->ResultTot > 0 && !IsNoCell(FSearchCell))
    label = Format(f->GetResultFormat(), {f->ResultPos, f->ResultTot});
  panel->GetResultLabel()->SetCaption(label);
  panel->Invalidate();
}

void TNeoStringGrid::SearchFooterFindNext(bool Wrapped) { St().SearchFooterStep(true, Wrapped); }

void TNeoStringGrid::SearchFooterFindPrevious(bool Wrapped) { St().SearchFooterStep(false, Wrapped); }

// ---------------------------------------------------------------------------------------------
// The panel's handlers
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::SearchPanelNextClick(TObject*) {
  HideInplaceEdit();
  SearchFooterFindNext(false);
}

void TNeoStringGrid::SearchPanelPrevClick(TObject*) {
  HideInplaceEdit();
  SearchFooterFindPrevious(false);
}

void TNeoStringGrid::SearchPanelCloseClick(TObject*) {
  if (OnSearchFooterClose) OnSearchFooterClose(this);
  if (St().FSearchFooter->GetSearchType() == stNarrowDown) NarrowDown(String(), -1);
  St().FSearchFooter->SetVisible(false);
}

void TNeoStringGrid::SearchPanelHighlightClick(TObject*) {
  if (St().FSearchFooter->GetSearchColumn() == -1 && IsUpdating()) return;
  Invalidate();
}

void TNeoStringGrid::SearchPanelMatchCaseClick(TObject*) {
  // Without highlighting nothing is rerun; the next search or step reads the check box anew.
  if (St().SearchPanelHighlightDown()) SearchFooterFind();
}

void TNeoStringGrid::TState::SearchPanelEditChange(TObject*) { Grid->SearchFooterFind(); }

// ---------------------------------------------------------------------------------------------
// Settings into the panel
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::ApplySearchFooterToPanel(TSearchPanel* Panel) {
  if (!Panel || GetComponentState().Contains(csLoading)) return;
  TSearchFooter* f = St().FSearchFooter.get();
  // Read before SetVisible changes it, so that the test below can tell a panel being hidden from
  // one already hidden.
  const bool wasShowing = Panel->GetVisible();
  Panel->SetVisible(f->GetVisible());
  // Visibility is applied even to a panel without a handle; all else waits until its handle and
  // controls exist.
  if (!Panel->HandleAllocated() || !Panel->IsInitialised()) return;
  // Hiding a panel whose highlight is down calls for a repaint of the grid, as does permanent
  // highlighting, but not during an update.
  if (((St().SearchPanelHighlightDown() && wasShowing && !f->GetVisible()) || f->GetAlwaysHighLight()) && !IsUpdating())
    Invalidate();

  Panel->SetColor(f->GetColor());
  Panel->SetColorTo(f->GetColorTo());
  Panel->FFindNextCaption = f->GetFindNextCaption();
  Panel->FFindPrevCaption = f->GetFindPrevCaption();
  Panel->FMatchCaseCaption = f->GetMatchCaseCaption();
  Panel->FHighLightCaption = f->GetHighLightCaption();
  Panel->FHintFindNext = f->GetHintFindNext();
  Panel->FHintFindPrev = f->GetHintFindPrev();
  Panel->FHintClose = f->GetHintClose();
  Panel->FHintHighlight = f->GetHintHighlight();
  TNeoGridButton* next = Panel->GetForwardButton();
  TNeoGridButton* prev = Panel->GetBackwardButton();
  TNeoGridButton* hilite = Panel->GetHiliteButton();
  TNeoGridButton* exitButton = Panel->GetExitButton();
  TNeoCheckBox* matchCase = Panel->GetMatchCase();
  TLabel* label = Panel->GetResultLabel();
  TRetEdit* edit = Panel->GetEdit();
  // The entries refer to the panel's own strings, so those must be filled before the loop reads
  // them. The exit button's caption is a filler that the loop skips.
  const struct {
    TNeoGridButton* Button;
    const String& Caption;
    const String& Hint;
  } texts[] = {{next, Panel->FFindNextCaption, Panel->FHintFindNext},
               {prev, Panel->FFindPrevCaption, Panel->FHintFindPrev},
               {hilite, Panel->FHighLightCaption, Panel->FHintHighlight},
               {exitButton, String(), Panel->FHintClose}};
  for (const auto& t : texts) {
    if (t.Button != exitButton) t.Button->SetCaption(t.Caption);
    t.Button->SetHint(t.Hint);
    t.Button->SetShowHint(!t.Hint.empty());
  }
  matchCase->SetCaption(Panel->FMatchCaseCaption);
  edit->SetColor(f->GetSearchColor());
  Panel->GetFont()->Assign(f->GetFont());
  // Must follow Assign, which brings the unscaled height: -12 at a scale of 1.5 becomes -18.
  Panel->GetFont()->SetHeight(static_cast<Integer>(Round(f->GetFont()->GetHeight() * GetDPIScale())));
  edit->GetFont()->SetColor(f->GetSearchTextColor());

  // The buttons' look follows the grid's control style.
  const TGridControlStyle style = GetControlLook()->GetControlStyle();
  for (TNeoGridButton* b : {next, prev, hilite}) {
    b->SetAutoThemeAdapt(GetAutoThemeAdapt());
    if (GetAutoThemeAdapt()) {
      b->SetFlat(true);
      b->SetAutoXPStyle(false);
    } else {
      b->SetFlat(style == csFlat);
      b->SetAutoXPStyle(style == csWinXP || style == csTheme);
    }
  }

  // The step and highlight buttons belong to the plain search type only; close, match case and the
  // result label don't depend on it.
  const bool searching = f->GetSearchType() == stSearch;
  hilite->SetVisible(searching && f->GetShowHighLight());
  prev->SetVisible(searching && f->GetShowFindPrev());
  next->SetVisible(searching && f->GetShowFindNext());
  exitButton->SetVisible(f->GetShowClose());
  matchCase->SetVisible(f->GetShowMatchCase());
  matchCase->SetTransparent(true);
  label->SetVisible(f->GetShowResults());

  // From the find-next button's place on, each shown control pushes the next one along.
  const Double s = GetDPIScale();
  auto scaled = [s](Integer V) { return static_cast<Integer>(Round(V * s)); };
  // Relies on the visibility set above. With next at 10 and 60 wide, prev lands at 78; if prev is
  // hidden it takes no room and hilite gets 78 as well.
  Integer x = next->GetLeft();
  if (next->GetVisible()) x += next->GetWidth() + 8;
  for (TNeoGridButton* b : {prev, hilite}) {
    b->SetLeft(x);
    if (b->GetVisible()) x += b->GetWidth() + 8;
  }
  matchCase->SetLeft(x);
  if (matchCase->GetVisible()) {
    // The canvas measures with its own font, so it needs the panel's font first for the caption's
    // width to fit.
    Panel->GetCanvas()->GetFont()->Assign(Panel->GetFont());
    matchCase->SetWidth(Panel->GetCanvas()->TextWidth(Panel->FMatchCaseCaption) + scaled(20));
    x += matchCase->GetWidth() + scaled(10);
  }
  label->SetLeft(x);

  const Integer buttonHeight = edit->GetHeight() + 2;
  // Hidden controls get height 0; shown buttons stand 2 higher than the edit, so an edit of 22
  // gives 24.
  for (TNeoGridButton* b : {next, prev, hilite}) b->SetHeight(b->GetVisible() ? buttonHeight : 0);
  matchCase->SetHeight(matchCase->GetVisible() ? scaled(18) : 0);
  if (f->GetVisible()) {
    Panel->SetHeight(GetSearchFooterHeight());
    UpdateSearchPanel();
  } else {
    Panel->SetHeight(0);
  }
}
