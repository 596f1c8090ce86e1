// The grid dropdown's republished grid events: the popup grid's events bound to the dispatchers,
// and the dispatchers, each firing its OnGrid... event with the grid's arguments.
#include "lib/dropdown/NeoDropDownForm.h"
#include "lib/grid/core/NeoBalloonSettings.h"
#include "lib/grid/dropdown/NeoCustomGridDropDown.h"

using namespace NeoCustomGridDropDown;

namespace {

// The popup form stays active while the handler runs (a handler may show a window of its own).
class TBlockActivateScope {
public:
  // Form may be null, for example when GetDropDownForm() finds no form; both ends of the scope
  // then do nothing and the handler still runs.
  explicit TBlockActivateScope(TDropDownForm* Form) : FForm(Form) {
    if (FForm) FForm->SetBlockActivate(true);
  }
  // The destructor also runs when the handler throws, so an exception cannot leave the flag set.
  // It writes false outright and does not restore an earlier value.
  ~TBlockActivateScope() {
    if (FForm) FForm->SetBlockActivate(false);
  }
  // A copy would clear the flag at the end of its own life, while the handler of the first scope
  // is still running.
  TBlockActivateScope(const TBlockActivateScope&) = delete;
  TBlockActivateScope& operator=(const TBlockActivateScope&) = delete;

private:
  // Borrowed from the dropdown: the scope never deletes the form.
  TDropDownForm* FForm;
};

}  // namespace

// Overwrites the handlers of the popup grid, which must already exist since FNeoColGrid is used
// without a null test. The lambdas hold a bare this pointer, so the grid must not fire them after
// the dropdown is gone. The dispatchers look up their OnGrid... event when the grid fires, so a
// handler the application assigns after the binding still runs; the two custom drawing events are
// the exception, being tested here.
void TCustomNeoGridDropDown::BindGridEvents() {
  TNeoColGrid* g = FNeoColGrid;
  // The start of a focus block is bound to a function that does nothing, so it leaves the form's
  // flag alone; only the end of the block, bound next, changes it.
  g->OnStartBlockFocus = [](TObject*) {};
  // The form is looked up when the event fires, not when it is bound, because the popup form may
  // differ or be absent by then.
  g->OnEndBlockFocus = [this](TObject*) {
    if (TDropDownForm* form = GetDropDownForm()) form->SetBlockActivate(false);
  };
  // Moving to a cell must not count as choosing it, so any earlier handler is removed. The choice
  // arrives through OnSelect, which TNeoColGrid::DoSelect fires on Enter or when the left button
  // is released over a data row.
  g->OnSelectCell = nullptr;
  g->OnSelect = [this](TObject* Sender) { GridSelect(Sender); };
  // Row and column are both Integer, so the compiler will not notice if they are swapped. The
  // anchor events pass the row first, while the button event below passes the column first; the
  // order has to match the dispatcher's parameters. H is a reference, so the handler's answer gets
  // back to the grid.
  g->OnAnchorClick = [this](TObject* S, Integer R, Integer C, const String& A, bool& H) { DoGridAnchorClick(S, R, C, A, H); };
  g->OnAnchorEnter = [this](TObject* S, Integer R, Integer C, const String& A) { DoGridAnchorEnter(S, R, C, A); };
  g->OnAnchorExit = [this](TObject* S, Integer R, Integer C, const String& A) { DoGridAnchorExit(S, R, C, A); };
  g->OnAnchorHint = [this](TObject* S, Integer R, Integer C, String& V) { DoGridAnchorHint(S, R, C, V); };
  g->OnButtonClick = [this](TObject* S, Integer C, Integer R) { DoGridButtonClick(S, C, R); };
  // Sorting is bound to the dropdown's own sort handlers later in the filling.
  g->OnCanSort = [this](TObject* S, Integer C, bool& D) { DoGridCanSort(S, C, D); };
  // The click event carries no flag to refuse the sort; that answer belongs to OnCanSort, whose D
  // is a reference.
  g->OnClickSort = [this](TObject* S, Integer C) { DoGridClickSort(S, C); };
  g->OnColumnSize = [this](TObject* S, Integer C, bool& A) { DoGridColumnSize(S, C, A); };
  // W is passed by value, so a handler can follow the width while it changes but cannot alter it.
  // The Allow flag of OnColumnSize is the way to answer.
  g->OnColumnSizing = [this](TObject* S, Integer C, Integer W) { DoGridColumnSizing(S, C, W); };
  g->OnEndColumnSize = [this](TObject* S, Integer C) { DoGridEndColumnSize(S, C); };
  g->OnRowSizing = [this](TObject* S, Integer R, Integer H) { DoGridRowSizing(S, R, H); };
  g->OnEndRowSize = [this](TObject* S, Integer R) { DoGridEndRowSize(S, R); };
  g->OnRowMove = [this](TObject* S, Integer R, bool& A) { DoGridRowMove(S, R, A); };
  g->OnRowMoving = [this](TObject* S, Integer R, bool& A) { DoGridRowMoving(S, R, A); };
  // F and T are the from and to indices, in that order; the move is reported here without a flag
  // to refuse it.
  g->OnRowMoved = [this](TObject* S, Integer F, Integer T) { DoGridRowMoved(S, F, T); };
  g->OnColumnMove = [this](TObject* S, Integer C, bool& A) { DoGridColumnMove(S, C, A); };
  g->OnColumnMoving = [this](TObject* S, Integer C, bool& A) { DoGridColumnMoving(S, C, A); };
  g->OnColumnMoved = [this](TObject* S, Integer F, Integer T) { DoGridColumnMoved(S, F, T); };
  // H and V are references, and DoGridGetAlignment may write H even when the application has no
  // handler.
  g->OnGetAlignment = [this](TObject* S, Integer R, Integer C, TAlignment& H, TVAlignment& V) {
    DoGridGetAlignment(S, R, C, H, V);
  };
  // The brush and font are the grid's own objects, changed in place through the pointers.
  g->OnGetCellColor = [this](TObject* S, Integer R, Integer C, TGridDrawState St, TBrush* B, TFont* F) {
    DoGridGetCellColor(S, R, C, St, B, F);
  };
  g->OnGetEditorType = [this](TObject* S, Integer C, Integer R, TEditorType& E) { DoGridGetEditorType(S, C, R, E); };
  g->OnCanEditCell = [this](TObject* S, Integer R, Integer C, bool& E) { DoGridCanEditCell(S, R, C, E); };
  g->OnEllipsClick = [this](TObject* S, Integer C, Integer R, String& V) { DoGridEllipsClick(S, C, R, V); };
  g->OnGetDisplText = [this](TObject* S, Integer C, Integer R, String& V) { DoGridGetDisplText(S, C, R, V); };
  g->OnGridHint = [this](TObject* S, Integer R, Integer C, String& V) { DoGridHint(S, R, C, V); };
  g->OnOfficeHint = [this](TObject* S, Integer C, Integer R, TNeoHintInfo* H) { DoGridOfficeHint(S, C, R, H); };
  g->OnMouseMove = [this](TObject* S, TShiftState Sh, Integer X, Integer Y) { DoGridMouseMove(S, Sh, X, Y); };
  g->OnMouseDown = [this](TObject* S, TMouseButton B, TShiftState Sh, Integer X, Integer Y) {
    DoGridMouseDown(S, B, Sh, X, Y);
  };
  g->OnMouseUp = [this](TObject* S, TMouseButton B, TShiftState Sh, Integer X, Integer Y) { DoGridMouseUp(S, B, Sh, X, Y); };
  // The key events go to the forwarding handlers when the popup shows (ControlKeyDown fires
  // OnGridKeyDown, ControlKeyUp OnGridKeyUp, ControlKeyPress OnGridKeyPress).
  g->OnKeyDown = nullptr;
  // K stays a reference through the dispatcher, so a handler that sets it to 0 changes the grid's
  // own key variable.
  g->OnKeyUp = [this](TObject* S, Word& K, TShiftState Sh) { DoGridKeyUp(S, K, Sh); };
  g->OnRightClickCell = [this](TObject* S, Integer R, Integer C) { DoGridRightClickCell(S, R, C); };
  g->OnScrollHint = [this](TObject* S, Integer R, String& H) { DoGridScrollHint(S, R, H); };
  g->OnTopLeftChanged = [this](TObject* S) { DoGridTopLeftChanged(S); };
  g->OnAutoAddRow = [this](TObject* S, Integer R) { DoGridAutoAddRow(S, R); };
  // The grid's automatic insert and delete events are republished under shorter names:
  // OnAutoInsertRow becomes OnGridInsertRow. Only the event for added rows keeps Auto in its name.
  g->OnAutoInsertRow = [this](TObject* S, Integer R) { DoGridInsertRow(S, R); };
  g->OnAutoInsertCol = [this](TObject* S, Integer C) { DoGridInsertCol(S, C); };
  g->OnAutoDeleteRow = [this](TObject* S, Integer R) { DoGridDeleteRow(S, R); };
  g->OnCanAddRow = [this](TObject* S, bool& A) { DoGridCanAddRow(S, A); };
  g->OnCanInsertRow = [this](TObject* S, Integer R, bool& A) { DoGridCanInsertRow(S, R, A); };
  g->OnCanDeleteRow = [this](TObject* S, Integer R, bool& A) { DoGridCanDeleteRow(S, R, A); };
  g->OnRowSize = [this](TObject* S, Integer R, bool& A) { DoGridRowSize(S, R, A); };
  // The custom drawing reaches the popup grid only when the application draws.
  g->OnCustomCellDraw = nullptr;
  // Tested when binding, not when drawing: a handler assigned later has no effect until
  // BindGridEvents runs again. The reset to nullptr just before this drops a lambda left from an
  // earlier binding, in case the application has since removed its handler.
  if (OnGridCustomCellDraw)
    g->OnCustomCellDraw = [this](TObject* S, TCanvas* Cv, Integer C, Integer R, TGridDrawState St, TRect Rc, bool P) {
      DoGridCustomCellDraw(S, Cv, C, R, St, Rc, P);
    };
  // The background drawing follows the same rule on its own, so an application can take over the
  // background and leave the cell's content to the grid, or the reverse.
  g->OnCustomCellBkgDraw = nullptr;
  if (OnGridCustomCellBkgDraw)
    g->OnCustomCellBkgDraw = [this](TObject* S, TCanvas* Cv, Integer C, Integer R, TGridDrawState St, TRect Rc, bool P) {
      DoGridCustomCellBkgDraw(S, Cv, C, R, St, Rc, P);
    };
  g->OnCellBalloon = [this](TObject* S, Integer C, Integer R, String& T, String& X, TBalloonIcon& I) {
    DoGridCellBalloon(S, C, R, T, X, I);
  };
  // The four colours travel in the order start, end, mirror start, mirror end. They share one
  // type, so a swap would compile and show only as a wrong gradient.
  g->OnGetCellGradient = [this](TObject* S, Integer R, Integer C, TColor& F, TColor& T, TColor& MF, TColor& MT,
                                TCellGradientDirection& D) { DoGridGetCellGradient(S, R, C, F, T, MF, MT, D); };
  g->OnGetFloatFormat = [this](TObject* S, Integer C, Integer R, bool& F, String& Fmt) {
    DoGridGetFloatFormat(S, C, R, F, Fmt);
  };
  g->OnGetEditorPropInt = [this](TObject* S, Integer C, Integer R) { DoGridGetEditorProp(S, C, R); };
  g->OnGetFormat = [this](TObject* S, Integer C, TSortStyle& St, String& P, String& Sf) { DoGridGetFormat(S, C, St, P, Sf); };
  g->OnSearchEditChange = [this](TObject* S, const String& V, bool& D) { DoGridSearchEditChange(S, V, D); };
  // Fired directly, without a DoGrid... dispatcher in between. TNeoColGrid::MouseUp returns before
  // DoSelect for a cell with a check box, so a click there does not also choose the row.
  g->OnCheckBoxClick = [this](TObject* S, Integer C, Integer R, bool State) {
    if (OnGridCheckBoxClick) OnGridCheckBoxClick(S, C, R, State);
  };
}

void TCustomNeoGridDropDown::DoGridAnchorClick(TObject* Sender, Integer ARow, Integer ACol, const String& Anchor,
                                               bool& AutoHandle) {
  // The scope needs a name: an unnamed temporary would end at the semicolon, before the handler
  // runs. It lasts to the end of the function, past the event call.
  TBlockActivateScope block(GetDropDownForm());
  if (OnGridAnchorClick) OnGridAnchorClick(Sender, ARow, ACol, Anchor, AutoHandle);
}

// Entering an anchor does not hold the activation block; only the anchor click, button click and
// ellipsis click dispatchers do.
void TCustomNeoGridDropDown::DoGridAnchorEnter(TObject* Sender, Integer ARow, Integer ACol, const String& Anchor) {
  if (OnGridAnchorEnter) OnGridAnchorEnter(Sender, ARow, ACol, Anchor);
}

void TCustomNeoGridDropDown::DoGridAnchorExit(TObject* Sender, Integer ARow, Integer ACol, const String& Anchor) {
  if (OnGridAnchorExit) OnGridAnchorExit(Sender, ARow, ACol, Anchor);
}

// Without a handler Value goes back just as the grid passed it. The other dispatchers with
// reference parameters work the same way, apart from the alignment and float format ones, which
// set a default first.
void TCustomNeoGridDropDown::DoGridAnchorHint(TObject* Sender, Integer ARow, Integer ACol, String& Value) {
  if (OnGridAnchorHint) OnGridAnchorHint(Sender, ARow, ACol, Value);
}

void TCustomNeoGridDropDown::DoGridButtonClick(TObject* Sender, Integer ACol, Integer ARow) {
  TBlockActivateScope block(GetDropDownForm());
  if (OnGridButtonClick) OnGridButtonClick(Sender, ACol, ARow);
}

// DoSort keeps the grid's own default unless the handler changes it.
void TCustomNeoGridDropDown::DoGridCanSort(TObject* Sender, Integer ACol, bool& DoSort) {
  if (OnGridCanSort) OnGridCanSort(Sender, ACol, DoSort);
}

void TCustomNeoGridDropDown::DoGridClickSort(TObject* Sender, Integer ACol) {
  if (OnGridClickSort) OnGridClickSort(Sender, ACol);
}

void TCustomNeoGridDropDown::DoGridColumnSize(TObject* Sender, Integer ACol, bool& Allow) {
  if (OnGridColumnSize) OnGridColumnSize(Sender, ACol, Allow);
}

void TCustomNeoGridDropDown::DoGridColumnSizing(TObject* Sender, Integer ACol, Integer ColumnSize) {
  if (OnGridColumnSizing) OnGridColumnSizing(Sender, ACol, ColumnSize);
}

void TCustomNeoGridDropDown::DoGridEndColumnSize(TObject* Sender, Integer ACol) {
  if (OnGridEndColumnSize) OnGridEndColumnSize(Sender, ACol);
}

void TCustomNeoGridDropDown::DoGridRowSizing(TObject* Sender, Integer ARow, Integer RowSize) {
  if (OnGridRowSizing) OnGridRowSizing(Sender, ARow, RowSize);
}

void TCustomNeoGridDropDown::DoGridEndRowSize(TObject* Sender, Integer ARow) {
  if (OnGridEndRowSize) OnGridEndRowSize(Sender, ARow);
}

void TCustomNeoGridDropDown::DoGridRowMove(TObject* Sender, Integer ARow, bool& Allow) {
  if (OnGridRowMove) OnGridRowMove(Sender, ARow, Allow);
}

void TCustomNeoGridDropDown::DoGridRowMoving(TObject* Sender, Integer ARow, bool& Allow) {
  if (OnGridRowMoving) OnGridRowMoving(Sender, ARow, Allow);
}

void TCustomNeoGridDropDown::DoGridRowMoved(TObject* Sender, Integer FromIndex, Integer ToIndex) {
  if (OnGridRowMoved) OnGridRowMoved(Sender, FromIndex, ToIndex);
}

void TCustomNeoGridDropDown::DoGridColumnMove(TObject* Sender, Integer ACol, bool& Allow) {
  if (OnGridColumnMove) OnGridColumnMove(Sender, ACol, Allow);
}

void TCustomNeoGridDropDown::DoGridColumnMoving(TObject* Sender, Integer ACol, bool& Allow) {
  if (OnGridColumnMoving) OnGridColumnMoving(Sender, ACol, Allow);
}

void TCustomNeoGridDropDown::DoGridColumnMoved(TObject* Sender, Integer FromIndex, Integer ToIndex) {
  if (OnGridColumnMoved) OnGridColumnMoved(Sender, FromIndex, ToIndex);
}

// The column's alignment is the default the handler may change.
void TCustomNeoGridDropDown::DoGridGetAlignment(TObject* Sender, Integer ARow, Integer ACol, TAlignment& HAlign,
                                                TVAlignment& VAlign) {
  // Guards against grid columns that have no dropdown column: with three columns, ACol 2 takes the
  // column's alignment, while ACol 3 keeps the grid's. ARow is not tested, so the header row gets
  // the column's alignment too. VAlign is left as the grid gave it.
  if (ACol >= 0 && ACol < FColumns->GetCount()) HAlign = FColumns->GetItems(ACol)->GetAlignment();
  // Must come after the default, which would otherwise overwrite the handler's choice.
  if (OnGridGetAlignment) OnGridGetAlignment(Sender, ARow, ACol, HAlign, VAlign);
}

// The column's colour and font are the defaults the handler may change.
void TCustomNeoGridDropDown::DoGridGetCellColor(TObject* Sender, Integer ARow, Integer ACol, TGridDrawState AState,
                                                TBrush* ABrush, TFont* AFont) {
  // An ACol outside the columns keeps the brush and font the grid passed in. Neither ARow nor
  // AState is looked at, so the defaults also go to header and selected cells; a handler that
  // wants them different can decide by the ARow and AState it receives.
  if (ACol >= 0 && ACol < FColumns->GetCount()) {
    ABrush->SetColor(FColumns->GetItems(ACol)->GetColor());
    // Assign copies the font's settings into the grid's font, so what a handler then does to AFont
    // does not reach the column's font.
    AFont->Assign(FColumns->GetItems(ACol)->GetFont());
  }
  if (OnGridGetCellColor) OnGridGetCellColor(Sender, ARow, ACol, AState, ABrush, AFont);
}

void TCustomNeoGridDropDown::DoGridGetEditorType(TObject* Sender, Integer ACol, Integer ARow, TEditorType& AEditor) {
  if (OnGridGetEditorType) OnGridGetEditorType(Sender, ACol, ARow, AEditor);
}

void TCustomNeoGridDropDown::DoGridCanEditCell(TObject* Sender, Integer ARow, Integer ACol, bool& CanEdit) {
  if (OnGridCanEditCell) OnGridCanEditCell(Sender, ARow, ACol, CanEdit);
}

void TCustomNeoGridDropDown::DoGridEllipsClick(TObject* Sender, Integer ACol, Integer ARow, String& S) {
  // The block covers the whole handler, which may open a dialog to obtain the new text for S.
  TBlockActivateScope block(GetDropDownForm());
  if (OnGridEllipsClick) OnGridEllipsClick(Sender, ACol, ARow, S);
}

void TCustomNeoGridDropDown::DoGridGetDisplText(TObject* Sender, Integer ACol, Integer ARow, String& Value) {
  // The event is spelled OnGridGetDiplText, unlike the grid's OnGetDisplText and this dispatcher;
  // a search for one spelling will not find the other.
  if (OnGridGetDiplText) OnGridGetDiplText(Sender, ACol, ARow, Value);
}

void TCustomNeoGridDropDown::DoGridHint(TObject* Sender, Integer ARow, Integer ACol, String& HintStr) {
  if (OnGridHint) OnGridHint(Sender, ARow, ACol, HintStr);
}

void TCustomNeoGridDropDown::DoGridOfficeHint(TObject* Sender, Integer ACol, Integer ARow, TNeoHintInfo* OfficeHint) {
  if (OnGridOfficeHint) OnGridOfficeHint(Sender, ACol, ARow, OfficeHint);
}

// The first move after a filling creates the grid's balloon hints anew.
void TCustomNeoGridDropDown::DoGridMouseMove(TObject* Sender, TShiftState Shift, Integer X, Integer Y) {
  // While there is no grid the flag stays false, so a later move tries again.
  if (!FBalloonInit && FNeoColGrid) {
    // Set before the hints are touched, so a mouse move that arrives during the toggling does not
    // start it a second time.
    FBalloonInit = true;
    TBalloonSettings* balloon = FNeoColGrid->GetBalloon();
    // Balloons that are switched off stay off; for enabled ones, the off and on pair ends with the
    // setting as it was found.
    if (balloon->GetEnable()) {
      balloon->SetEnable(false);
      balloon->SetEnable(true);
    }
  }
  // Runs on the first move as well, after the hints are ready.
  if (OnGridMouseMove) OnGridMouseMove(Sender, Shift, X, Y);
}

void TCustomNeoGridDropDown::DoGridMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X,
                                             Integer Y) {
  if (OnGridMouseDown) OnGridMouseDown(Sender, Button, Shift, X, Y);
}

// TNeoColGrid::MouseUp calls its inherited method before DoSelect, so this event comes ahead of
// the selection made by the same click.
void TCustomNeoGridDropDown::DoGridMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (OnGridMouseUp) OnGridMouseUp(Sender, Button, Shift, X, Y);
}

// BindGridEvents leaves the grid's OnKeyDown empty, so this is reached only by a direct call from
// the dropdown's own code.
void TCustomNeoGridDropDown::DoGridKeyDown(TObject* Sender, Word& Key, TShiftState Shift) {
  if (OnGridKeyDown) OnGridKeyDown(Sender, Key, Shift);
}

void TCustomNeoGridDropDown::DoGridKeyUp(TObject* Sender, Word& Key, TShiftState Shift) {
  if (OnGridKeyUp) OnGridKeyUp(Sender, Key, Shift);
}

void TCustomNeoGridDropDown::DoGridKeyPress(TObject* Sender, Char& Key) {
  if (OnGridKeyPress) OnGridKeyPress(Sender, Key);
}

void TCustomNeoGridDropDown::DoGridRightClickCell(TObject* Sender, Integer ARow, Integer ACol) {
  if (OnGridRightClickCell) OnGridRightClickCell(Sender, ARow, ACol);
}

void TCustomNeoGridDropDown::DoGridScrollHint(TObject* Sender, Integer ARow, String& HintStr) {
  if (OnGridScrollHint) OnGridScrollHint(Sender, ARow, HintStr);
}

// The sender is the dropdown itself, not the grid; a handler that casts Sender to the grid type
// would fail here, though it works for the dispatchers that pass Sender on.
void TCustomNeoGridDropDown::DoGridTopLeftChanged(TObject*) {
  if (OnGridTopLeftChanged) OnGridTopLeftChanged(this);
}

void TCustomNeoGridDropDown::DoGridAutoAddRow(TObject* Sender, Integer ARow) {
  if (OnGridAutoAddRow) OnGridAutoAddRow(Sender, ARow);
}

void TCustomNeoGridDropDown::DoGridInsertRow(TObject* Sender, Integer ARow) {
  if (OnGridInsertRow) OnGridInsertRow(Sender, ARow);
}

void TCustomNeoGridDropDown::DoGridInsertCol(TObject* Sender, Integer ACol) {
  if (OnGridInsertCol) OnGridInsertCol(Sender, ACol);
}

void TCustomNeoGridDropDown::DoGridDeleteRow(TObject* Sender, Integer ARow) {
  if (OnGridDeleteRow) OnGridDeleteRow(Sender, ARow);
}

// Only the sender and the answer are passed, as the row to be added has no index yet; the insert
// and delete questions name their row.
void TCustomNeoGridDropDown::DoGridCanAddRow(TObject* Sender, bool& CanAdd) {
  if (OnGridCanAddRow) OnGridCanAddRow(Sender, CanAdd);
}

void TCustomNeoGridDropDown::DoGridCanInsertRow(TObject* Sender, Integer ARow, bool& CanInsert) {
  if (OnGridCanInsertRow) OnGridCanInsertRow(Sender, ARow, CanInsert);
}

void TCustomNeoGridDropDown::DoGridCanDeleteRow(TObject* Sender, Integer ARow, bool& CanDelete) {
  if (OnGridCanDeleteRow) OnGridCanDeleteRow(Sender, ARow, CanDelete);
}

// Not bound in BindGridEvents. It compares two texts, whereas DoGridRawCompare gets a column and
// two row numbers and leaves reading the cells to its handler. Without a handler Res keeps the
// caller's value.
void TCustomNeoGridDropDown::DoGridCustomCompare(TObject* Sender, const String& Str1, const String& Str2, Integer& Res) {
  if (OnGridCustomCompare) OnGridCustomCompare(Sender, Str1, Str2, Res);
}

void TCustomNeoGridDropDown::DoGridRawCompare(TObject* Sender, Integer ACol, Integer Row1, Integer Row2, Integer& Res) {
  if (OnGridRawCompare) OnGridRawCompare(Sender, ACol, Row1, Row2, Res);
}

void TCustomNeoGridDropDown::DoGridRowSize(TObject* Sender, Integer ARow, bool& Allow) {
  if (OnGridRowSize) OnGridRowSize(Sender, ARow, Allow);
}

void TCustomNeoGridDropDown::DoGridCustomCellDraw(TObject* Sender, TCanvas* Canvas, Integer ACol, Integer ARow,
                                                  TGridDrawState AState, TRect ARect, bool Printing) {
  // Tested again although the binding did so, because the application may have cleared its handler
  // since then.
  if (OnGridCustomCellDraw) OnGridCustomCellDraw(Sender, Canvas, ACol, ARow, AState, ARect, Printing);
}

void TCustomNeoGridDropDown::DoGridCustomCellBkgDraw(TObject* Sender, TCanvas* Canvas, Integer ACol, Integer ARow,
                                                     TGridDrawState AState, TRect ARect, bool Printing) {
  if (OnGridCustomCellBkgDraw) OnGridCustomCellBkgDraw(Sender, Canvas, ACol, ARow, AState, ARect, Printing);
}

void TCustomNeoGridDropDown::DoGridCellBalloon(TObject* Sender, Integer ACol, Integer ARow, String& ATitle,
                                               String& AText, TBalloonIcon& AIcon) {
  if (OnGridCellBalloon) OnGridCellBalloon(Sender, ACol, ARow, ATitle, AText, AIcon);
}

void TCustomNeoGridDropDown::DoGridGetCellGradient(TObject* Sender, Integer ARow, Integer ACol, TColor& Color,
                                                   TColor& ColorTo, TColor& ColorMirror, TColor& ColorMirrorTo,
                                                   TCellGradientDirection& GD) {
  if (OnGridGetCellGradient) OnGridGetCellGradient(Sender, ARow, ACol, Color, ColorTo, ColorMirror, ColorMirrorTo, GD);
}

void TCustomNeoGridDropDown::DoGridGetFloatFormat(TObject* Sender, Integer ACol, Integer ARow, bool& IsFloat,
                                                  String& FloatFormat) {
  // Clears the format the grid passed in, so without a handler the grid gets an empty one back
  // while IsFloat stays unchanged. This has to precede the event, or it would wipe the handler's
  // answer.
  FloatFormat.clear();
  if (OnGridGetFloatFormat) OnGridGetFloatFormat(Sender, ACol, ARow, IsFloat, FloatFormat);
}

void TCustomNeoGridDropDown::DoGridGetEditorProp(TObject* Sender, Integer ACol, Integer ARow) {
  if (OnGridGetEditorProp) OnGridGetEditorProp(Sender, ACol, ARow);
}

void TCustomNeoGridDropDown::DoGridGetFormat(TObject* Sender, Integer ACol, TSortStyle& AStyle, String& APrefix,
                                             String& ASuffix) {
  // Unlike the float format, the style, prefix and suffix are not reset first: the handler sees
  // the grid's values and may change just one of them.
  if (OnGridGetFormat) OnGridGetFormat(Sender, ACol, AStyle, APrefix, ASuffix);
}

void TCustomNeoGridDropDown::DoGridSearchEditChange(TObject* Sender, const String& Value, bool& DefaultSearch) {
  if (OnGridSearchEditChange) OnGridSearchEditChange(Sender, Value, DefaultSearch);
}

// Not bound in BindGridEvents either. Value and UpDown are passed by value, so the handler is told
// of the step but cannot change it through them.
void TCustomNeoGridDropDown::DoGridSpinClick(TObject* Sender, Integer ACol, Integer ARow, Integer Value, bool UpDown) {
  if (OnGridSpinClick) OnGridSpinClick(Sender, ACol, ARow, Value, UpDown);
}
