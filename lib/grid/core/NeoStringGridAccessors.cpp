// Members of TNeoStringGrid that read its state and so cannot be defined in the public header (the
// state is declared in NeoStringGridStateInternal.h), grouped by the header's sections.
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"

// ---- overrides of the base grid's operations
Double TNeoStringGrid::GetDPIScale() { return St().FDPIScale; }

// ---- window procedure, registered messages and timers
Integer TNeoStringGrid::TState::GetTimerTicks() const { return FTimerTicks; }
// Members of TState read the fields directly because they are members of the state object itself.
// The members of TNeoStringGrid reach the same fields through St().
bool TNeoStringGrid::TState::GetGridBlink() const { return FGridBlink; }
bool TNeoStringGrid::GetEnableBlink() const { return St().FEnableBlink; }
// Stores the flag and nothing else: neither the blink phase in FGridBlink nor the tick count in
// FTimerTicks is touched by this call.
void TNeoStringGrid::SetEnableBlink(bool Value) { St().FEnableBlink = Value; }
// Returns a reference into the state, not a copy. A caller that keeps the reference sees the text
// change after the next SetSearchInc; take a String copy when the old text is still needed.
const String& TNeoStringGrid::GetSearchInc() const { return St().FSearchInc; }
// Changes the search text and restarts its tick count in one step, so the two fields stay in step.
// Code inside the class that writes FSearchInc directly has to clear FSearchTics itself.
void TNeoStringGrid::SetSearchInc(const String& Value) {
  St().FSearchInc = Value;
  // The reset is unconditional. Assigning the same text again, or an empty one, also puts the
  // count back to zero, so an old count is not carried over to the new text.
  St().FSearchTics = 0;
}
bool TNeoStringGrid::GetShowEditProcess() const { return St().FShowEditProcess; }
void TNeoStringGrid::SetShowEditProcess(bool Value) { St().FShowEditProcess = Value; }
bool TNeoStringGrid::TState::GetEditStart() const { return FEditStart; }
// Plain assignment to a bool, so a second true does not nest. One SetEditStart(false) clears the
// flag however many times it was set.
void TNeoStringGrid::TState::SetEditStart(bool Value) { FEditStart = Value; }
const String& TNeoStringGrid::GetInvalidEntryTitle() const { return St().FInvalidEntryTitle; }
// Title and text of the invalid entry message are separate fields; SetInvalidEntryText sets the
// other one. Neither setter checks for an empty string.
void TNeoStringGrid::SetInvalidEntryTitle(const String& Value) { St().FInvalidEntryTitle = Value; }

// ---- the update bracket and repainting (display indexes)
void TNeoStringGrid::StartUpdate() { ++St().FUpdateCount; }
// Drops all nested levels at once instead of closing one. After three calls of StartUpdate the
// count is 3, and a single ResetUpdate takes it to 0. It does not request a repaint, so the caller
// must do so if changes made while locked have to appear.
void TNeoStringGrid::ResetUpdate() { St().FUpdateCount = 0; }
// The lock is a count, not a flag, so it holds until the outermost bracket is closed: with
// StartUpdate called twice the count is 2, and one level less still leaves 1, which reads as
// locked. IsUpdating asks the same question with a greater-than-zero test.
bool TNeoStringGrid::GetLockUpdate() const { return St().FUpdateCount != 0; }
Integer TNeoStringGrid::GetUpdateCount() const { return St().FUpdateCount; }

// ---- dimensions
Integer TNeoStringGrid::GetFixedRightCols() const { return St().FFixedRightCols; }
// The field itself is passed along with the new value, so the store happens inside SetAndRepaint
// and not in this setter. Setters written in this form are those whose value goes through the
// repaint route; a plain assignment in their place would change the state without that route. The
// value is passed on without a range check at this point.
void TNeoStringGrid::SetFixedRightCols(Integer Value) { SetAndRepaint(St().FFixedRightCols, Value); }
Integer TNeoStringGrid::GetFixedFooters() const { return St().FFixedFooters; }
void TNeoStringGrid::SetFixedFooters(Integer Value) { SetAndRepaint(St().FFixedFooters, Value); }
// The two maxima are read through the state object, not through the public class, so code outside
// the grid's implementation does not get at them by these methods.
Integer TNeoStringGrid::TState::GetMaxRowCount() const { return FMaxRowCount; }
Integer TNeoStringGrid::TState::GetMaxColCount() const { return FMaxColCount; }
Integer TNeoStringGrid::GetFixedRowHeight() const { return St().FFixedRowHeight; }
// The value comes from FWordWrapEx. Search for that name, not for the property name, when tracing
// who changes word wrap.
bool TNeoStringGrid::GetWordWrap() const { return St().FWordWrapEx; }
TVAlignment TNeoStringGrid::GetVAlignment() const { return St().FVAlignment; }
// Vertical alignment is held twice, as the enum in FVAlignment and as a UINT in FVAlign. This
// getter does no conversion, so code that writes one of the fields must write the other as well,
// or GetVAlignment and GetVAlign will disagree.
UINT TNeoStringGrid::GetVAlign() const { return St().FVAlign; }

// ---- columns and rows: hidden columns and the real/display maps (NeoGridIndexMap.h)
Integer TNeoStringGrid::TotalColCount() { return GetColCount() + St().FColMap.HiddenCount(); }
TGridFilterType TNeoStringGrid::GetFilterType() const { return St().FFilterType; }
// Stores the type without running a filter. Rows already filtered are not looked at again by this
// call.
void TNeoStringGrid::SetFilterType(TGridFilterType Value) { St().FFilterType = Value; }
// The count is taken from the column map, so it follows whatever the map records as hidden.
// TotalColCount adds the same number to GetColCount, which therefore has to count displayed
// columns only: 5 displayed and 2 hidden make 7 in total.
Integer TNeoStringGrid::NumHiddenColumns() const { return St().FColMap.HiddenCount(); }
// The second argument is the last real column index, and it must include the hidden columns. With
// 5 displayed and 2 hidden the call is UnHideColumns(0, 6); stopping at GetColCount() - 1 would
// give 4 and leave real columns 5 and 6 out of the range. The arguments are computed before the
// call, so the counts changing while columns reappear does not shorten the range.
void TNeoStringGrid::UnHideColumnsAll() { UnHideColumns(0, GetColCount() + St().FColMap.HiddenCount() - 1); }

// ---- column and row sizing (NeoStringGridSizing.cpp)
bool TNeoStringGrid::GetColSized() const { return St().FColSized; }
bool TNeoStringGrid::GetRowSized() const { return St().FRowSized; }
// The sized flags for columns and rows are independent bools. Setting one leaves the other as it
// was, and no width or height is changed by either setter.
void TNeoStringGrid::SetColSized(bool Value) { St().FColSized = Value; }
void TNeoStringGrid::SetRowSized(bool Value) { St().FRowSized = Value; }

// ---- scrolling and scroll bars (NeoStringGridScroll.cpp)
TScrollStyle TNeoStringGrid::GetScrollBars() const { return St().FScrollBarsCopy; }
TScrollType TNeoStringGrid::GetScrollType() const { return St().FScrollType; }
TColor TNeoStringGrid::GetScrollColor() const { return St().FScrollColor; }
Integer TNeoStringGrid::GetScrollWidth() const { return St().FScrollWidth; }
TScrollHintType TNeoStringGrid::GetScrollHints() const { return St().FScrollHints; }
bool TNeoStringGrid::GetScrollProportional() const { return St().FScrollProportional; }
TScrollBarAlways TNeoStringGrid::GetScrollBarAlways() const { return St().FScrollBarAlways; }
bool TNeoStringGrid::GetScrollSynch() const { return St().FScrollSynch; }
// Takes effect for code that reads the flag from now on; the current scroll position is not
// adjusted by this call.
void TNeoStringGrid::SetScrollSynch(bool Value) { St().FScrollSynch = Value; }
bool TNeoStringGrid::TState::GetScrollLock() const { return FScrollLock; }
// A flag, not a counter like FUpdateCount. If two nested pieces of code both set it, the inner
// one's false also releases the outer one, so nested users must save the old value from
// GetScrollLock and put it back.
void TNeoStringGrid::TState::SetScrollLock(bool Value) { FScrollLock = Value; }
bool TNeoStringGrid::TState::GetIsFlat() const { return FIsFlat; }
// The pointer is handed out as stored, null included, so test it before use. GetScrollHintShow
// reports a separate flag and says nothing about this pointer.
THintWindow* TNeoStringGrid::TState::GetScrollHintWindow() const { return FScrollHintWnd; }
bool TNeoStringGrid::TState::GetScrollHintShow() const { return FScrollHintShow; }
Integer TNeoStringGrid::TState::GetLastScrollCode() const { return FLastScrollCode; }
// The drag timer and the flick timer are two different fields. This one is FDragTmr, and its
// companion value is the direction in FDragScrollDirection.
TTimer* TNeoStringGrid::TState::GetDragTimer() const { return FDragTmr; }
TDragScrollDirections TNeoStringGrid::TState::GetDragScrollDirection() const { return FDragScrollDirection; }
// The flick accessors are backed by fields named after scrolling: the timer is FScrollTimer and
// the step count is FScrollSteps. A search of the state for the word flick does not lead to them.
TTimer* TNeoStringGrid::TState::GetFlickTimer() const { return FScrollTimer; }
Integer TNeoStringGrid::TState::GetFlickSteps() const { return FScrollSteps; }
// The two scroll controls are stored in vscrlctrl and hscrlctrl, without the F prefix used for
// most state fields. They are different objects from the scroll bars returned by
// GetScrollBarControl and GetPaintScrollBar.
TScrollControl* TNeoStringGrid::TState::GetVertScrollControl() const { return vscrlctrl; }
TScrollControl* TNeoStringGrid::TState::GetHorzScrollControl() const { return hscrlctrl; }
Integer TNeoStringGrid::TState::GetScrollCol() const { return FScrollCol; }
Integer TNeoStringGrid::TState::GetScrollRow() const { return FScrollRow; }

// ---- mouse wheel, IntelliPan and zoom (NeoStringGridWheel.cpp)
Integer TNeoStringGrid::GetZoomFactor() const { return St().FZoomFactor; }
// The factor is passed on as given. No minimum or maximum is applied in this setter, so zero and
// negative values are not stopped at this point.
void TNeoStringGrid::SetZoomFactor(Integer Value) { SetAndRepaint(St().FZoomFactor, Value); }
bool TNeoStringGrid::GetEnableWheel() const { return St().FEnableWheel; }
// Switching the wheel off does not alter FIntelliZoom or FIntelliPan. The three settings are
// stored apart, so code that handles the wheel has to combine them itself.
void TNeoStringGrid::SetEnableWheel(bool Value) { St().FEnableWheel = Value; }
bool TNeoStringGrid::GetIntelliZoom() const { return St().FIntelliZoom; }
void TNeoStringGrid::SetIntelliZoom(bool Value) { St().FIntelliZoom = Value; }
TIntelliPan TNeoStringGrid::GetIntelliPan() const { return St().FIntelliPan; }
void TNeoStringGrid::SetIntelliPan(TIntelliPan Value) { St().FIntelliPan = Value; }
bool TNeoStringGrid::GetUseScrollStyles() const { return St().FUseScrollStyles; }
void TNeoStringGrid::SetUseScrollStyles(bool Value) { St().FUseScrollStyles = Value; }
bool TNeoStringGrid::TState::GetWheelPan() const { return FWheelPan; }
// Returned by value, so the result is a snapshot. Read it again after the pan position has moved;
// whether a pan is under way is a separate question answered by GetWheelPan.
TPoint TNeoStringGrid::TState::GetWheelPanPos() const { return FWheelPanPos; }

// ---- moving columns and rows (NeoStringGridColumnMove.cpp)
TIntList* TNeoStringGrid::GetColumnOrder() const { return St().FColumnOrder.get(); }
bool TNeoStringGrid::GetEnhRowColMove() const { return St().FEnhRowColMove; }
// Stores the choice without touching FColumnOrder, so the current order of the columns survives a
// change of this setting.
void TNeoStringGrid::SetEnhRowColMove(bool Value) { St().FEnhRowColMove = Value; }
// ColMoveFlg is one of a few state fields without the F prefix; MovedNow, LButFlg and
// Invokedchange are others. Keep this in mind when searching the state for a field by its usual
// prefix.
bool TNeoStringGrid::GetColMoveFlg() const { return St().ColMoveFlg; }
void TNeoStringGrid::SetColMoveFlg(bool Value) { St().ColMoveFlg = Value; }

// ---- fonts, headers, lists
TFont* TNeoStringGrid::GetFixedFont() const { return St().FFixedFont.get(); }
// The state holds the font in an owning pointer, and get() lends it out without giving it away.
// Callers must not delete the result, and must not keep it longer than the grid.
TFont* TNeoStringGrid::GetActiveCellFont() const { return St().FActiveCellFont.get(); }
// Passes Value to the Assign of the font already held and leaves the pointer alone. Pointers
// obtained earlier from GetActiveCellFont therefore stay valid, and the caller remains the owner
// of Value. The held font must exist before this is called, since it is dereferenced without a
// test.
void TNeoStringGrid::SetActiveCellFont(TFont* Value) { St().FActiveCellFont->Assign(Value); }
// This is the live list, not a copy: lines added through the result land directly in the list the
// grid holds. The same goes for the row headers and the lookup items.
TStringList* TNeoStringGrid::GetColumnHeaders() const { return St().FColumnHeaders.get(); }
TStringList* TNeoStringGrid::GetRowHeaders() const { return St().FRowHeaders.get(); }
TStringList* TNeoStringGrid::GetLookupItems() const { return St().FLookupItems.get(); }
bool TNeoStringGrid::GetLookup() const { return St().FLookup; }
// The three lookup switches are stored independently, and none of them alters FLookupItems.
// Turning lookup off and on again therefore keeps the list.
void TNeoStringGrid::SetLookup(bool Value) { St().FLookup = Value; }
bool TNeoStringGrid::GetLookupCaseSensitive() const { return St().FLookupCaseSensitive; }
void TNeoStringGrid::SetLookupCaseSensitive(bool Value) { St().FLookupCaseSensitive = Value; }
bool TNeoStringGrid::GetLookupHistory() const { return St().FLookupHistory; }
void TNeoStringGrid::SetLookupHistory(bool Value) { St().FLookupHistory = Value; }
TNeoControlList* TNeoStringGrid::TState::GetControlList() const { return FControlList.get(); }
// The cached heights are handed out as the live list. Code that inserts, removes or resizes rows
// has to consider this list too, because reading it through this method does not refresh it.
TIntList* TNeoStringGrid::TState::GetCacheRowHeights() const { return FCacheRowHeights.get(); }
// Backed by FFltrList, which is an image list in spite of its short name. The list of filter texts
// is FFilterList, returned by GetFilterList.
TImageList* TNeoStringGrid::TState::GetFilterImages() const { return FFltrList.get(); }

// ---- look and behaviour properties
const String& TNeoStringGrid::GetFloatFormat() const { return St().FFloatFormat; }
// Keeps the format string as given, without checking it and without asking for a repaint. A caller
// that wants cells already on screen to show the new format must trigger the repaint itself.
void TNeoStringGrid::SetFloatFormat(const String& Value) { St().FFloatFormat = Value; }
const String& TNeoStringGrid::GetCheckTrue() const { return St().FCheckTrue; }
// The text set here is what both forms of GetCheckTrue deliver: the one returning a reference and
// the one filling a String argument. Cells that already hold the former text are not rewritten by
// this call.
void TNeoStringGrid::SetCheckTrue(const String& Value) { St().FCheckTrue = Value; }
const String& TNeoStringGrid::GetCheckFalse() const { return St().FCheckFalse; }
void TNeoStringGrid::SetCheckFalse(const String& Value) { St().FCheckFalse = Value; }
TGridLook TNeoStringGrid::GetLook() const { return St().FLook; }
TColor TNeoStringGrid::GetSelectionColor() const { return St().FSelectionColor; }
// The selection colours are stored one by one, each through the repaint route. Setting several in
// a row outside an update bracket goes down that route once per colour.
void TNeoStringGrid::SetSelectionColor(TColor Value) { SetAndRepaint(St().FSelectionColor, Value); }
TColor TNeoStringGrid::GetSelectionColorTo() const { return St().FSelectionColorTo; }
void TNeoStringGrid::SetSelectionColorTo(TColor Value) { SetAndRepaint(St().FSelectionColorTo, Value); }
TColor TNeoStringGrid::GetSelectionMirrorColor() const { return St().FSelectionMirrorColor; }
void TNeoStringGrid::SetSelectionMirrorColor(TColor Value) { SetAndRepaint(St().FSelectionMirrorColor, Value); }
TColor TNeoStringGrid::GetSelectionMirrorColorTo() const { return St().FSelectionMirrorColorTo; }
// The four selection colours, from, to, mirror from and mirror to, are independent fields.
// Changing this one does not derive or correct the other three.
void TNeoStringGrid::SetSelectionMirrorColorTo(TColor Value) { SetAndRepaint(St().FSelectionMirrorColorTo, Value); }
TColor TNeoStringGrid::GetSelectionTextColor() const { return St().FSelectionTextColor; }
void TNeoStringGrid::SetSelectionTextColor(TColor Value) { SetAndRepaint(St().FSelectionTextColor, Value); }
bool TNeoStringGrid::GetSelectionColorMixer() const { return St().FSelectionColorMixer; }
void TNeoStringGrid::SetSelectionColorMixer(bool Value) { SetAndRepaint(St().FSelectionColorMixer, Value); }
// The factor and the switch FSelectionColorMixer are separate fields. The factor is returned
// whether or not the mixer is switched on, so test GetSelectionColorMixer first where that
// matters.
Integer TNeoStringGrid::GetSelectionColorMixerFactor() const { return St().FSelectionColorMixerFactor; }
bool TNeoStringGrid::GetSelectionRectangle() const { return St().FSelectionRectangle; }
void TNeoStringGrid::SetSelectionRectangle(bool Value) { SetAndRepaint(St().FSelectionRectangle, Value); }
bool TNeoStringGrid::GetSelectionResizer() const { return St().FSelectionResizer; }
void TNeoStringGrid::SetSelectionResizer(bool Value) { SetAndRepaint(St().FSelectionResizer, Value); }
bool TNeoStringGrid::GetShowFocusedSelectionColor() const { return St().FShowFocusedSelectionColor; }
void TNeoStringGrid::SetShowFocusedSelectionColor(bool Value) { SetAndRepaint(St().FShowFocusedSelectionColor, Value); }
bool TNeoStringGrid::GetShowDesignHelper() const { return St().FShowDesignHelper; }
void TNeoStringGrid::SetShowDesignHelper(bool Value) { SetAndRepaint(St().FShowDesignHelper, Value); }
bool TNeoStringGrid::GetShowSelection() const { return St().FShowSelection; }
TColor TNeoStringGrid::GetActiveCellColor() const { return St().FActiveCellColor; }
void TNeoStringGrid::SetActiveCellColor(TColor Value) { SetAndRepaint(St().FActiveCellColor, Value); }
TColor TNeoStringGrid::GetActiveCellColorTo() const { return St().FActiveCellColorTo; }
void TNeoStringGrid::SetActiveCellColorTo(TColor Value) { SetAndRepaint(St().FActiveCellColorTo, Value); }
TColor TNeoStringGrid::GetHintColor() const { return St().FHintColor; }
// Assigned directly, unlike the selection and active cell colours around it, so setting the hint
// colour does not ask for the grid to be repainted.
void TNeoStringGrid::SetHintColor(TColor Value) { St().FHintColor = Value; }
TColor TNeoStringGrid::GetHighlightColor() const { return St().FHighlightColor; }
// The field is spelled FHighLightTextColor, with a capital L in the middle, while the background
// colour is FHighlightColor. C++ names are case-sensitive, so the two spellings are not
// interchangeable.
TColor TNeoStringGrid::GetHighlightTextColor() const { return St().FHighLightTextColor; }
bool TNeoStringGrid::GetHTMLKeepLineBreak() const { return St().FHTMLKeepLinebreak; }
bool TNeoStringGrid::GetFlat() const { return St().FFlat; }
bool TNeoStringGrid::GetHovering() const { return St().FHovering; }
void TNeoStringGrid::SetHovering(bool Value) { St().FHovering = Value; }
// The same field is also returned by GetEditLimit. A change to how the limit is stored or
// interpreted must keep both methods in agreement.
Integer TNeoStringGrid::GetMaxEditLength() const { return St().FMaxEditLength; }
bool TNeoStringGrid::GetSizeWithForm() const { return St().FSizeWithForm; }
bool TNeoStringGrid::GetSpreadSheet() const { return St().FSpreadSheet; }
// Reads FAutoSizeEx, so a change made to any auto-size setting held outside the state is not
// visible through this getter.
bool TNeoStringGrid::GetAutoSize() const { return St().FAutoSizeEx; }
// Replaces the offset as a whole; it does not add to it. After UpdateXYOffset(3, 4) and then
// UpdateXYOffset(1, 0) the offset is (1, 0), not (4, 4). No repaint is requested, and GetXYOffset
// returns the new point straight away.
void TNeoStringGrid::TState::UpdateXYOffset(Integer X, Integer Y) { FXYOffset = TPoint{X, Y}; }
// An offset of its own, held in FXYRTFOffset. UpdateXYOffset does not change it, so code that
// needs both offsets aligned must deal with both fields.
TPoint TNeoStringGrid::GetXYRTFOffset() const { return St().FXYRTFOffset; }
TBitmap* TNeoStringGrid::GetRowIndicator() const { return St().FRowIndicator.get(); }
TNeoHintInfo* TNeoStringGrid::GetOfficeHint() const { return St().FOfficeHint.get(); }
TCustomImageList* TNeoStringGrid::GetGridImages() const { return St().FGridImages; }
// The field is a plain pointer to an object supplied by the caller, and it is changed through
// SetReference, which receives the field itself. Keep writes on that route; a direct assignment
// would skip whatever SetReference does besides storing. The cell checker and the fixed drop-down
// menu are set in the same way.
void TNeoStringGrid::SetGridImages(TCustomImageList* Value) { SetReference(St().FGridImages, Value); }
TComponent* TNeoStringGrid::GetCellChecker() const { return St().FCellChecker; }
void TNeoStringGrid::SetCellChecker(TComponent* Value) { SetReference(St().FCellChecker, Value); }
TPopupMenu* TNeoStringGrid::GetFixedDropDownMenu() const { return St().FFixedDropDownMenu; }
void TNeoStringGrid::SetFixedDropDownMenu(TPopupMenu* Value) { SetReference(St().FFixedDropDownMenu, Value); }
bool TNeoStringGrid::GetOwnsObjects() const { return St().FOwnsObjects; }
// Flips the ownership flag without visiting the objects already stored. Whoever changes it while
// cells hold objects must make sure that those objects still have exactly one party that frees
// them.
void TNeoStringGrid::SetOwnsObjects(bool Value) { St().FOwnsObjects = Value; }
bool TNeoStringGrid::GetClearTextOnly() const { return St().FClearTextOnly; }
void TNeoStringGrid::SetClearTextOnly(bool Value) { St().FClearTextOnly = Value; }
bool TNeoStringGrid::GetSaveHiddenCells() const { return St().FSaveHiddenCells; }
// Affects later saves that consult the flag. The hidden columns themselves, and the count from
// NumHiddenColumns, stay as they are.
void TNeoStringGrid::SetSaveHiddenCells(bool Value) { St().FSaveHiddenCells = Value; }
bool TNeoStringGrid::GetExcelClipboardFormat() const { return St().FExcelClipboardFormat; }
void TNeoStringGrid::SetExcelClipboardFormat(bool Value) { St().FExcelClipboardFormat = Value; }
bool TNeoStringGrid::GetFixedColAlways() const { return St().FFixedColAlways; }
void TNeoStringGrid::SetFixedColAlways(bool Value) { St().FFixedColAlways = Value; }
bool TNeoStringGrid::GetActiveCellShow() const { return St().FActiveCellShow; }
// The switch and the colours of the active cell are separate, so turning the display off keeps the
// colours and the font for when it is turned on again.
void TNeoStringGrid::SetActiveCellShow(bool Value) { SetAndRepaint(St().FActiveCellShow, Value); }
bool TNeoStringGrid::GetUseFixedFont() const { return St().FUseFixedFont; }
// Chooses whether the fixed font is used but does not change that font. FFixedFont stays in place,
// and GetFixedFont keeps returning it in both settings.
void TNeoStringGrid::SetUseFixedFont(bool Value) { SetAndRepaint(St().FUseFixedFont, Value); }
bool TNeoStringGrid::TState::GetEditDisable() const { return FEditDisable; }
// A single flag without nesting. Code that disables editing for a while should read the old value
// with GetEditDisable and restore it, or it may re-enable editing that an outer caller had
// switched off.
void TNeoStringGrid::TState::SetEditDisable(bool Value) { FEditDisable = Value; }
TAlignment TNeoStringGrid::GetDefaultAlignment() { return St().FDefaultAlignment; }
void TNeoStringGrid::SetDefaultAlignment(TAlignment Value) { SetAndRepaint(St().FDefaultAlignment, Value); }
bool TNeoStringGrid::GetFixedRowAlways() const { return St().FFixedRowAlways; }
void TNeoStringGrid::SetFixedRowAlways(bool Value) { St().FFixedRowAlways = Value; }
bool TNeoStringGrid::GetAutoThemeAdapt() const { return St().FAutoThemeAdapt; }
Integer TNeoStringGrid::TState::GetFixedRowsMin() const { return FFixedRowsMin; }
Integer TNeoStringGrid::TState::GetFixedColsMin() const { return FFixedColsMin; }
Integer TNeoStringGrid::GetMinRowHeight() const { return St().FMinRowHeight; }
// Stores the limit without resizing existing rows and without comparing it with FMaxRowHeight.
// Keeping the minimum at or below the maximum is up to the caller: a minimum of 30 with a maximum
// of 20 is stored just like that.
void TNeoStringGrid::SetMinRowHeight(Integer Value) { St().FMinRowHeight = Value; }
Integer TNeoStringGrid::GetMaxRowHeight() const { return St().FMaxRowHeight; }
void TNeoStringGrid::SetMaxRowHeight(Integer Value) { St().FMaxRowHeight = Value; }
Integer TNeoStringGrid::GetMinColWidth() const { return St().FMinColWidth; }
void TNeoStringGrid::SetMinColWidth(Integer Value) { St().FMinColWidth = Value; }
Integer TNeoStringGrid::GetMaxColWidth() const { return St().FMaxColWidth; }
// Like the row limits, this is recorded and not applied: a column already wider than Value keeps
// its width through this call. The order of setting minimum and maximum does not matter, since
// neither is checked against the other.
void TNeoStringGrid::SetMaxColWidth(Integer Value) { St().FMaxColWidth = Value; }
bool TNeoStringGrid::GetSizeGrowOnly() const { return St().FSizeGrowOnly; }
void TNeoStringGrid::SetSizeGrowOnly(bool Value) { St().FSizeGrowOnly = Value; }
Integer TNeoStringGrid::GetAutoNumberStart() const { return St().FAutoNumberStart; }
// Start, offset and direction of the automatic numbers are three separate fields. Changing one
// does not renumber the rows, so set all that are needed first and then run the numbering.
void TNeoStringGrid::SetAutoNumberStart(Integer Value) { St().FAutoNumberStart = Value; }
Integer TNeoStringGrid::GetAutoNumberOffset() const { return St().FAutoNumberOffset; }
void TNeoStringGrid::SetAutoNumberOffset(Integer Value) { St().FAutoNumberOffset = Value; }
TSortDirection TNeoStringGrid::GetAutoNumberDirection() const { return St().FAutoNumberDirection; }
void TNeoStringGrid::SetAutoNumberDirection(TSortDirection Value) { St().FAutoNumberDirection = Value; }
bool TNeoStringGrid::TState::GetIsLoaded() const { return FLoaded; }
// The design-time state is read from a stored flag and not asked from the component on each call,
// so the answer is as current as the last write to FDesignTime.
bool TNeoStringGrid::TState::GetDesignTime() const { return FDesignTime; }
// The platform flags are stored bools, so these getters make no system call and are cheap enough
// for paint code.
bool TNeoStringGrid::GetIsComCtl6() const { return St().FIsComCtl6; }
bool TNeoStringGrid::GetIsWinXP() const { return St().FIsWinXP; }
bool TNeoStringGrid::TState::GetIsWin7() const { return FIsWin7; }
bool TNeoStringGrid::TState::GetIsWinVista() const { return FIsWinVista; }
// Returns a copy of the point. Changing the result does not move anything; the offset is changed
// through TState::UpdateXYOffset.
TPoint TNeoStringGrid::GetXYOffset() const { return St().FXYOffset; }
TColor TNeoStringGrid::GetNeoGradientFrom() const { return St().FNeoGradFrom; }
// The four gradient colours of the normal state go through the repaint route, unlike those of the
// hover and down states, which are stored by plain assignment.
void TNeoStringGrid::SetNeoGradientFrom(TColor Value) { SetAndRepaint(St().FNeoGradFrom, Value); }
TColor TNeoStringGrid::GetNeoGradientTo() const { return St().FNeoGradTo; }
void TNeoStringGrid::SetNeoGradientTo(TColor Value) { SetAndRepaint(St().FNeoGradTo, Value); }
TColor TNeoStringGrid::GetNeoGradientMirrorFrom() const { return St().FNeoGradMirrorFrom; }
void TNeoStringGrid::SetNeoGradientMirrorFrom(TColor Value) { SetAndRepaint(St().FNeoGradMirrorFrom, Value); }
TColor TNeoStringGrid::GetNeoGradientMirrorTo() const { return St().FNeoGradMirrorTo; }
void TNeoStringGrid::SetNeoGradientMirrorTo(TColor Value) { SetAndRepaint(St().FNeoGradMirrorTo, Value); }
TColor TNeoStringGrid::GetNeoGradientHoverFrom() const { return St().FNeoGradHoverFrom; }
// Stored without a repaint request, like the rest of the hover colours and the down colours. If a
// cell is drawn in the hover state at the moment of the change, it keeps the old colour until
// something else repaints it.
void TNeoStringGrid::SetNeoGradientHoverFrom(TColor Value) { St().FNeoGradHoverFrom = Value; }
TColor TNeoStringGrid::GetNeoGradientHoverTo() const { return St().FNeoGradHoverTo; }
void TNeoStringGrid::SetNeoGradientHoverTo(TColor Value) { St().FNeoGradHoverTo = Value; }
TColor TNeoStringGrid::GetNeoGradientHoverMirrorFrom() const { return St().FNeoGradHoverMirrorFrom; }
void TNeoStringGrid::SetNeoGradientHoverMirrorFrom(TColor Value) { St().FNeoGradHoverMirrorFrom = Value; }
TColor TNeoStringGrid::GetNeoGradientHoverMirrorTo() const { return St().FNeoGradHoverMirrorTo; }
void TNeoStringGrid::SetNeoGradientHoverMirrorTo(TColor Value) { St().FNeoGradHoverMirrorTo = Value; }
TColor TNeoStringGrid::GetNeoGradientHoverBorder() const { return St().FNeoGradHoverBorder; }
void TNeoStringGrid::SetNeoGradientHoverBorder(TColor Value) { St().FNeoGradHoverBorder = Value; }
TColor TNeoStringGrid::GetNeoGradientDownFrom() const { return St().FNeoGradDownFrom; }
// The down colours are a set of their own and are not derived from the hover or normal colours. A
// new colour scheme has to set all three groups to look consistent.
void TNeoStringGrid::SetNeoGradientDownFrom(TColor Value) { St().FNeoGradDownFrom = Value; }
TColor TNeoStringGrid::GetNeoGradientDownTo() const { return St().FNeoGradDownTo; }
void TNeoStringGrid::SetNeoGradientDownTo(TColor Value) { St().FNeoGradDownTo = Value; }
TColor TNeoStringGrid::GetNeoGradientDownMirrorFrom() const { return St().FNeoGradDownMirrorFrom; }
void TNeoStringGrid::SetNeoGradientDownMirrorFrom(TColor Value) { St().FNeoGradDownMirrorFrom = Value; }
TColor TNeoStringGrid::GetNeoGradientDownMirrorTo() const { return St().FNeoGradDownMirrorTo; }
void TNeoStringGrid::SetNeoGradientDownMirrorTo(TColor Value) { St().FNeoGradDownMirrorTo = Value; }
TColor TNeoStringGrid::GetNeoGradientDownBorder() const { return St().FNeoGradDownBorder; }
void TNeoStringGrid::SetNeoGradientDownBorder(TColor Value) { St().FNeoGradDownBorder = Value; }
TColor TNeoStringGrid::GetURLColor() const { return St().FURLColor; }
bool TNeoStringGrid::GetURLFull() const { return St().FURLFull; }
bool TNeoStringGrid::GetURLShowInText() const { return St().FURLShowInText; }
// Goes through the repaint route because cells already drawn may contain links whose text depends
// on the flag.
void TNeoStringGrid::SetURLShowInText(bool Value) { SetAndRepaint(St().FURLShowInText, Value); }

// ---- the cell paint pipeline (cells/NeoStringGridPaint.cpp, cells/NeoStringGridTextPaint.cpp)
bool TNeoStringGrid::GetSelectionRTFKeep() const { return St().FSelectionRTFKeep; }
// The setters of this section use the repaint route without exception, since the values feed the
// painting of cells. A new paint setting that should show at once belongs on the same route.
void TNeoStringGrid::SetSelectionRTFKeep(bool Value) { SetAndRepaint(St().FSelectionRTFKeep, Value); }
bool TNeoStringGrid::GetNoDefaultDraw() const { return St().FNoDefaultDraw; }
// NoDefaultDraw and NoImageAndText are independent flags. Setting one does not imply the other, so
// paint code has to test both.
void TNeoStringGrid::SetNoDefaultDraw(bool Value) { SetAndRepaint(St().FNoDefaultDraw, Value); }
bool TNeoStringGrid::GetNoImageAndText() const { return St().FNoImageAndText; }
void TNeoStringGrid::SetNoImageAndText(bool Value) { SetAndRepaint(St().FNoImageAndText, Value); }
bool TNeoStringGrid::GetEnhTextSize() const { return St().FEnhTextSize; }
void TNeoStringGrid::SetEnhTextSize(bool Value) { SetAndRepaint(St().FEnhTextSize, Value); }
bool TNeoStringGrid::GetHideFocusRect() const { return St().FHideFocusRect; }
void TNeoStringGrid::SetHideFocusRect(bool Value) { SetAndRepaint(St().FHideFocusRect, Value); }
TColor TNeoStringGrid::GetSelectionRectangleColor() const { return St().FSelectionRectangleColor; }
void TNeoStringGrid::SetSelectionRectangleColor(TColor Value) { SetAndRepaint(St().FSelectionRectangleColor, Value); }
bool TNeoStringGrid::GetUseSelectionTextColor() const { return St().FUseSelectionTextColor; }
// Decides whether the selection text colour applies, while the colour itself stays in
// FSelectionTextColor. Switching this off and on again brings back the same colour.
void TNeoStringGrid::SetUseSelectionTextColor(bool Value) { SetAndRepaint(St().FUseSelectionTextColor, Value); }
// Gives the same answer as GetUsePlatformStyles, from the same field, but is not const. Keep the
// two alike when changing how the setting is worked out.
bool TNeoStringGrid::UsesPlatformStyles() { return St().FUsePlatformStyles; }
bool TNeoStringGrid::GetUsePlatformStyles() const { return St().FUsePlatformStyles; }
void TNeoStringGrid::SetUsePlatformStyles(bool Value) { SetAndRepaint(St().FUsePlatformStyles, Value); }
// The class keyword in the return type lets the type be named without its full definition. That is
// enough for passing the pointer on, but a caller that uses members of the object needs the header
// that defines it.
class TPictureContainer* TNeoStringGrid::GetPictureContainer() const { return St().FPictureContainer; }
THTMLPictureCache* TNeoStringGrid::TState::GetImageCache() const { return FImageCache.get(); }

// ---- visual properties, alignment, formatted text and measuring
bool TNeoStringGrid::GetAutoNumAlign() const { return St().FAutoNumAlign; }
void TNeoStringGrid::SetAutoNumAlign(bool Value) { SetAndRepaint(St().FAutoNumAlign, Value); }
// The trailing return type is looked up inside the class, so the nested type can be written
// without the TNeoStringGrid prefix. In front of the method name, the short form would not be
// found.
auto TNeoStringGrid::GetFormatType() const -> TFormatType { return St().FFormatType; }
void TNeoStringGrid::SetFormatType(TFormatType Value) { SetAndRepaint(St().FFormatType, Value); }
bool TNeoStringGrid::GetStyleBackground() const { return St().FStyleBackground; }
// Unlike SetFormatType and SetAutoNumAlign in this section, this setter makes no repaint request.
void TNeoStringGrid::SetStyleBackground(bool Value) { St().FStyleBackground = Value; }

// ---- used cells, the save range, cell helpers (NeoStringGridCellHelpers.cpp)
bool TNeoStringGrid::GetSaveFixedCells() const { return St().FSaveFixedCells; }
// The switch for fixed cells and those for fixed rows and fixed columns are three independent
// flags. Setting this one does not carry over to the other two, so code that works out a save
// range must combine them.
void TNeoStringGrid::SetSaveFixedCells(bool Value) { St().FSaveFixedCells = Value; }
bool TNeoStringGrid::GetSaveFixedRows() const { return St().FSaveFixedRows; }
void TNeoStringGrid::SetSaveFixedRows(bool Value) { St().FSaveFixedRows = Value; }
bool TNeoStringGrid::GetSaveFixedCols() const { return St().FSaveFixedCols; }
void TNeoStringGrid::SetSaveFixedCols(bool Value) { St().FSaveFixedCols = Value; }

// ---- cell controls (NeoStringGridCellControls.cpp)
Integer TNeoStringGrid::TState::GetNumCellControls() const { return FNumCellControls; }
bool TNeoStringGrid::TState::GetCellControlsActive() const { return FCcuCall; }
// Backed by FCcuCall. It is a plain flag, so a nested user that clears it on leaving also clears
// it for the outer one.
void TNeoStringGrid::TState::SetCellControlsActive(bool Value) { FCcuCall = Value; }

// ---- cell objects: attach, query and remove cell graphics (cells/NeoStringGridCell*.cpp)
TCustomImageList* TNeoStringGrid::GetCellImageList() { return St().FGridImages; }

// ---- check boxes and radio buttons in cells (cells/NeoStringGridCheckBoxes.cpp, cells/NeoStringGridCheckStates.cpp, cells/NeoStringGridCheckToggle.cpp, cells/NeoStringGridRadioButtons.cpp)
bool TNeoStringGrid::GetGridModified() const { return St().FModified; }
// Can be used both to mark the grid as changed and to clear the mark, for instance after a save.
// The flag is one for the whole grid and does not tell which cell changed.
void TNeoStringGrid::SetGridModified(bool Value) { St().FModified = Value; }
Integer TNeoStringGrid::GetGroupColumn() const { return St().FGroupColumn; }
// Reports a stored flag. It does not compare the displayed rows with the full set, so code that
// narrows the rows or restores them must keep FIsNarrowDown up to date.
bool TNeoStringGrid::IsNarrowedDown() { return St().FIsNarrowDown; }

// ---- typed values, cell properties, headers and fills (cells/NeoStringGridCellValues.cpp, cells/NeoStringGridCellProps.cpp, cells/NeoStringGridHeaders.cpp)
bool TNeoStringGrid::GetShowNullDates() const { return St().FShowNullDates; }
void TNeoStringGrid::SetShowNullDates(bool Value) { St().FShowNullDates = Value; }
bool TNeoStringGrid::GetXYOffsetTopLeftOnly() const { return St().FXYOffsetTopLeftOnly; }
// Changes how the offset is to be applied, not the offset itself: FXYOffset keeps its value.
void TNeoStringGrid::SetXYOffsetTopLeftOnly(bool Value) { SetAndRepaint(St().FXYOffsetTopLeftOnly, Value); }
// Uses the running count FNumNodes instead of searching the rows, which keeps the test cheap. The
// price is that code adding or removing a node has to adjust the count, or this answer goes stale.
bool TNeoStringGrid::HasNodes() { return St().FNumNodes > 0; }

// ---- looks, style presets, themes and scaling (cells/NeoStringGridStyles.cpp, cells/NeoStringGridScale.cpp)
TNeoStyle TNeoStringGrid::GetUIStyle() const { return St().FUIStyle; }
// A const reference avoids copying the whole set of tones on each call. It refers to the live
// state, so tones read after a change of style are the new ones.
const TColorTones& TNeoStringGrid::TState::GetColorTones() const { return FColorTones; }

// ---- selection
TColor TNeoStringGrid::GetBorderColor() const { return St().FBorderColor; }
bool TNeoStringGrid::GetIntegralHeight() const { return St().FIntegralHeight; }
Integer TNeoStringGrid::GetWheelScrollLines() const { return St().FWheelScrollLines; }
UINT TNeoStringGrid::GetWheelMsg() const { return St().FWheelMsg; }
// True while at least one update level is open. With a count of 0 it returns false, with 1 or 2
// true, which matches GetLockUpdate for those counts.
bool TNeoStringGrid::IsUpdating() const { return St().FUpdateCount > 0; }
TScrollBar* TNeoStringGrid::TState::GetScrollBarControl() const { return FScrollBar; }
// A second, separate scroll bar field. Do not exchange it with FScrollBar, which
// GetScrollBarControl returns.
TScrollBar* TNeoStringGrid::TState::GetPaintScrollBar() const { return FPaintScrollBar; }
TPanel* TNeoStringGrid::GetFooterPanel() const { return St().FFooterPanel; }
TPanel* TNeoStringGrid::GetSearchPanel() const { return St().FSearchPanel; }
// GetHoverButtonForm returns the same FButtonForm. Destroying or replacing the form through one
// path therefore affects users of the other.
TForm* TNeoStringGrid::TState::GetButtonForm() const { return FButtonForm; }

// ---- selection models (display rows unless said otherwise)
Integer TNeoStringGrid::GetSelectedRowListCount() const { return St().FSelectedRows->GetCount(); }
// Index counts positions in the list of selected rows, from 0 to GetSelectedRowListCount() - 1,
// and is not a row number; the result is what the list holds at that position. The index is passed
// on without a check, so an empty list has no valid index.
Integer TNeoStringGrid::GetSelectedRowListItem(Integer Index) const { return St().FSelectedRows->GetInteger(Index); }
// Returns a coordinate by value, so it stays usable after the selection changes, but it may then
// name a cell that is no longer selected.
TGridCoord TNeoStringGrid::GetSelectedCell(Integer Index) const { return St().FSelectedCells.Item(Index); }
// There is room for one listener. Registering a second one replaces the first, and registering an
// empty pointer leaves none. The argument is taken by value and moved into the field, so the
// reference count is not raised a second time.
void TNeoStringGrid::RegisterSelListener(std::shared_ptr<ITNeoStringGridSelect> AListener) { St().FISelect = std::move(AListener); }
// Clears the single listener slot without comparing it with the argument. If A was registered and
// then replaced by B, a call with A removes B, so callers should unregister before another
// listener takes over.
void TNeoStringGrid::UnRegisterSelListener(const std::shared_ptr<ITNeoStringGridSelect>& AListener) {
  (void)AListener;
  // Gives up the state's share of the listener. The object itself is destroyed at this point only
  // if no other shared_ptr still holds it.
  St().FISelect.reset();
}
// The container reports its size as an unsigned type; the cast brings it to the signed Integer
// used throughout the grid, so comparisons with other Integer values do not mix signedness.
Integer TNeoStringGrid::TState::NotifierCount() const { return static_cast<Integer>(FNotifierList.size()); }

// ---- cell navigation (display indexes)
bool TNeoStringGrid::GetEditMode() const { return St().FEditMode; }
TEditorType TNeoStringGrid::GetEditControl() const { return St().FEditControl; }
// Writes the field that GetCurrentEditor also returns. The default kind in FDefaultEditor is left
// alone, so a choice made for one cell does not become the default for the others.
void TNeoStringGrid::SetEditControl(TEditorType Value) { St().FEditControl = Value; }
// Stores the mode without creating, showing or hiding an editor. FEditing is a separate flag, so
// edit mode and editing in progress have to be read with their own getters.
void TNeoStringGrid::SetEditMode(bool Value) { St().FEditMode = Value; }
bool TNeoStringGrid::GetEditing() const { return St().FEditing; }
void TNeoStringGrid::SetEditing(bool Value) { St().FEditing = Value; }
bool TNeoStringGrid::TState::GetEditChange() const { return FEditChange; }
bool TNeoStringGrid::TState::GetForceSel() const { return FForceSel; }
bool TNeoStringGrid::TState::GetBlockCellChanging() const { return FBlockCellChanging; }
// Blocks and releases with a bare bool, not with a count as StartUpdate does. Of two nested blocks
// the first release ends both, so an inner user must restore the earlier value instead of writing
// false.
void TNeoStringGrid::TState::SetBlockCellChanging(bool Value) { FBlockCellChanging = Value; }
bool TNeoStringGrid::TState::GetDisableChange() const { return FDisableChange; }
bool TNeoStringGrid::TState::GetInvalidSel() const { return FInvalidSel; }
bool TNeoStringGrid::GetIsDBVersion() const { return St().FIsDBVersion; }
Integer TNeoStringGrid::TState::GetAECol() const { return FAECol; }
Integer TNeoStringGrid::TState::GetAERow() const { return FAERow; }
// Refers to the cached text inside the state. Copy it before calling anything that may fill the
// cache for another cell, or the text will change under the caller.
const String& TNeoStringGrid::TState::GetCellCache() const { return FCellCache; }

// ---- the focus frame
TGridFocusWindow* TNeoStringGrid::TState::GetFocusWindow() const { return FFocusWindow; }

// ---- overlays: border, sizing lines, balloons, fixed-cell editor (cells/NeoStringGridOverlays.cpp)
Integer TNeoStringGrid::GetLastDesignChoice() const { return St().FLastDesignChoice; }
TPopupMenu* TNeoStringGrid::TState::GetDesignLookMenu() const { return FDesignLookMenu; }

// ---- focus, cursor and hover
bool TNeoStringGrid::TState::GetBlockKill() const { return FBlockKill; }
// Shares the risk of the other block flags: if an early return or an exception skips the matching
// false, the block remains in force. Clear it on all ways out.
void TNeoStringGrid::TState::SetBlockKill(bool Value) { FBlockKill = Value; }
bool TNeoStringGrid::TState::GetBlockFocus() const { return FBlockFocus; }
void TNeoStringGrid::TState::SetBlockFocus(bool Value) { FBlockFocus = Value; }
bool TNeoStringGrid::GetInvokedFocusChange() const { return St().FInvokedFocusChange; }
// Distinct from Invokedchange, which GetInvokedchange returns. Writing one of the two does not
// affect the other.
void TNeoStringGrid::SetInvokedFocusChange(bool Value) { St().FInvokedFocusChange = Value; }
THoverFixedCells TNeoStringGrid::GetHoverFixedCells() const { return St().FHoverFixedCells; }
void TNeoStringGrid::SetHoverFixedCells(THoverFixedCells Value) { St().FHoverFixedCells = Value; }

// ---- keyboard and character input (NeoStringGridKeys.cpp)
bool TNeoStringGrid::GetExcelStyleDecimalSeparator() const { return St().FExcelStyleDecimalSeparator; }
// This flag and FForceDecimalSeparator are stored apart and neither setter looks at the other, so
// key handling that reads both must decide which one wins.
void TNeoStringGrid::SetExcelStyleDecimalSeparator(bool Value) { St().FExcelStyleDecimalSeparator = Value; }
bool TNeoStringGrid::GetForceDecimalSeparator() const { return St().FForceDecimalSeparator; }
void TNeoStringGrid::SetForceDecimalSeparator(bool Value) { St().FForceDecimalSeparator = Value; }
Char TNeoStringGrid::TState::GetStartEditChar() const { return FStartEditChar; }
void TNeoStringGrid::TState::SetStartEditChar(Char Value) { FStartEditChar = Value; }

// ---- mouse button down and form controls in cells (NeoStringGridMouseDown.cpp)
bool TNeoStringGrid::GetURLShow() const { return St().FURLShow; }
// Turning links on or off uses the repaint route, while SetURLUnderlineOnHover and SetURLEdit
// assign directly and leave the picture as it is.
void TNeoStringGrid::SetURLShow(bool Value) { SetAndRepaint(St().FURLShow, Value); }
bool TNeoStringGrid::GetCellSelectorMode() const { return St().FCellSelectorMode; }
void TNeoStringGrid::SetCellSelectorMode(bool Value) { St().FCellSelectorMode = Value; }
auto TNeoStringGrid::TState::GetMouseSelectMode() const -> TMouseSelectMode { return FMouseSelectMode; }
// Records the mode without adjusting the current selection or FMouseSelectStart. Code that starts
// a new kind of mouse selection must set the starting index too.
void TNeoStringGrid::TState::SetMouseSelectMode(TMouseSelectMode Value) { FMouseSelectMode = Value; }
// FSizeFixed and FSizingFixed are different fields with similar names. This setter writes the
// first, read by GetSizeFixed; GetSizingFixed reads the second and is unaffected. The same split
// holds for the R variants.
void TNeoStringGrid::TState::SetSizeFixed(bool Value) { FSizeFixed = Value; }
void TNeoStringGrid::TState::SetSizeFixedR(bool Value) { FSizeFixedR = Value; }
bool TNeoStringGrid::TState::GetDeselectState() const { return FDeselectState; }
bool TNeoStringGrid::TState::GetMouseDownState() const { return FMouseDown; }
bool TNeoStringGrid::TState::GetMouseResize() const { return FMouseResize; }
TGridRect TNeoStringGrid::TState::GetDropSelection() const { return FDropSelection; }
// Returns a copy, so the caller can compare it with a later selection without the stored rectangle
// moving along.
TGridRect TNeoStringGrid::GetOrigSelection() const { return St().FOrigSelection; }
bool TNeoStringGrid::TState::GetSelectionClick() const { return FSelectionClick; }
bool TNeoStringGrid::TState::GetAnchorClick() const { return FAnchorClick; }
bool TNeoStringGrid::TState::GetSizingFixed() const { return FSizingFixed; }
Integer TNeoStringGrid::TState::GetSizingFixedCol() const { return FSizingFixedCol; }
bool TNeoStringGrid::TState::GetSizingFixedR() const { return FSizingFixedR; }
Integer TNeoStringGrid::TState::GetSizingFixedRow() const { return FSizingFixedRow; }
// One point identifies the pushed button by both coordinates. Read it once and use both parts
// together, so that column and row come from the same moment.
TPoint TNeoStringGrid::TState::GetPushedCellButton() const { return FPushedCellButton; }
bool TNeoStringGrid::TState::GetSpinUpClick() const { return FSpinUpClick; }
bool TNeoStringGrid::TState::GetSpinDnClick() const { return FSpinDnClick; }
bool TNeoStringGrid::TState::GetCtrlDown() const { return FCtrlDown; }
TPoint TNeoStringGrid::TState::GetCtrlXY() const { return FCtrlXY; }
// A reference to the live text. Copy it before calling a handler that may start another control
// action and overwrite the field.
const String& TNeoStringGrid::TState::GetCtrlDownId() const { return FCtrlDownId; }
bool TNeoStringGrid::TState::GetScrollStart() const { return FScrollStart; }
Integer TNeoStringGrid::TState::GetMouseSelectStart() const { return FMouseSelectStart; }
Integer TNeoStringGrid::TState::GetFltrPopPressCol() const { return FFltrPopPressCol; }
TPoint TNeoStringGrid::TState::GetMouseDownPt() const { return FMouseDownPt; }
bool TNeoStringGrid::TState::GetCtrlEditing() const { return FCtrlEditing; }
const String& TNeoStringGrid::GetCtrlType() const { return St().FCtrlType; }
const String& TNeoStringGrid::GetCtrlID() const { return St().FCtrlID; }

// ---- mouse move, hover and cell hints (NeoStringGridMouseMove.cpp)
TPoint TNeoStringGrid::TState::GetHoverButton() const { return FHoverButton; }
TPoint TNeoStringGrid::TState::GetHoverCell() const { return FHoverCell; }
// The field is FHoverlink, with a small l, although the method writes Link with a capital.
Integer TNeoStringGrid::TState::GetHoverLink() const { return FHoverlink; }
const String& TNeoStringGrid::GetAnchor() const { return St().FAnchor; }
const String& TNeoStringGrid::TState::GetLastAnchorHint() const { return FLastAnchorHint; }
Integer TNeoStringGrid::TState::GetHoverButtonRow() const { return FHoverButtonRow; }
TPoint TNeoStringGrid::TState::GetHotFixedCell() const { return FHotFixedCell; }
Integer TNeoStringGrid::GetHoverFixedX() const { return St().FHoverFixedX; }
Integer TNeoStringGrid::GetHoverFixedY() const { return St().FHoverFixedY; }
// Reads back what TState::SetSizeFixed stored; the write side of this pair stands with the
// mouse-down members.
bool TNeoStringGrid::TState::GetSizeFixed() const { return FSizeFixed; }
bool TNeoStringGrid::TState::GetSizeFixedR() const { return FSizeFixedR; }
TPoint TNeoStringGrid::TState::GetLastHintPos() const { return FLastHintPos; }
TPoint TNeoStringGrid::GetLastBalloonPos() const { return St().FLastBalloonPos; }
bool TNeoStringGrid::GetInvokedchange() const { return St().Invokedchange; }
TForm* TNeoStringGrid::GetMoveForm() const { return St().MoveForm; }
class THeaderDragButton* TNeoStringGrid::GetMoveButton() const { return St().MoveButton; }
// Index goes straight into the Arrows array without a range check. A value outside the array is
// undefined behaviour, not a null result, so the caller must keep it within bounds. The element is
// returned as stored, null included.
class TArrowWindow* TNeoStringGrid::GetArrow(Integer Index) const { return St().Arrows[Index]; }
TForm* TNeoStringGrid::TState::GetHoverButtonForm() const { return FButtonForm; }
class TNeoGridPopup* TNeoStringGrid::GetPopupToolBar() const { return St().FToolBarPopup; }
auto TNeoStringGrid::GetPopupToolBarMode() const -> TPopupToolBarMode { return St().FPopupToolBarMode; }
// Selects the mode for the popup toolbar but neither shows nor hides it. FToolBarPopup and
// FToolBarPopupCell keep their values.
void TNeoStringGrid::SetPopupToolBarMode(TPopupToolBarMode Value) { St().FPopupToolBarMode = Value; }
TGridCoord TNeoStringGrid::TState::GetToolBarPopupCell() const { return FToolBarPopupCell; }
bool TNeoStringGrid::GetURLUnderlineOnHover() const { return St().FURLUnderlineOnHover; }
void TNeoStringGrid::SetURLUnderlineOnHover(bool Value) { St().FURLUnderlineOnHover = Value; }
bool TNeoStringGrid::GetAnchorHint() const { return St().FAnchorHint; }
void TNeoStringGrid::SetAnchorHint(bool Value) { St().FAnchorHint = Value; }
bool TNeoStringGrid::GetHintShowCells() const { return St().FHintShowCells; }
// The hint switches are independent fields. Changing one does not close or redraw a hint that is
// already on screen.
void TNeoStringGrid::SetHintShowCells(bool Value) { St().FHintShowCells = Value; }
bool TNeoStringGrid::GetHintShowLargeText() const { return St().FHintShowLargeText; }
void TNeoStringGrid::SetHintShowLargeText(bool Value) { St().FHintShowLargeText = Value; }
THintLargeTextPos TNeoStringGrid::TState::GetHintShowLargeTextPos() const { return FHintShowLargeTextPos; }
// Sets the position without enabling large-text hints; FHintShowLargeText decides about those and
// has its own setter.
void TNeoStringGrid::TState::SetHintShowLargeTextPos(THintLargeTextPos Value) { FHintShowLargeTextPos = Value; }
bool TNeoStringGrid::GetHTMLHint() const { return St().FHTMLHint; }
void TNeoStringGrid::SetHTMLHint(bool Value) { St().FHTMLHint = Value; }
bool TNeoStringGrid::GetHintShowSizing() const { return St().FHintShowSizing; }
void TNeoStringGrid::SetHintShowSizing(bool Value) { St().FHintShowSizing = Value; }
bool TNeoStringGrid::GetUseInternalHintClass() const { return St().FUseInternalHintClass; }
void TNeoStringGrid::SetUseInternalHintClass(bool Value) { St().FUseInternalHintClass = Value; }
Integer TNeoStringGrid::TState::DragLastEffect() const { return FLastDragEffect; }

// ---- balloon tooltip window (NeoStringGridBalloon.cpp)
TBalloonSettings* TNeoStringGrid::GetBalloon() const { return St().FBalloon.get(); }
// Delegates to the held settings object, so a pointer from GetBalloon stays good after the call.
// Setting the fields one by one through that pointer reaches the same object.
void TNeoStringGrid::SetBalloon(TBalloonSettings* Value) { St().FBalloon->Assign(Value); }
// Returns the window handle as stored, by value. It can be null, and a copy kept by the caller
// does not follow a later change of the field.
HWND TNeoStringGrid::GetHToolTip() const { return St().FHToolTip; }
// Asks the settings object, not the window: a true result does not prove that GetHToolTip holds a
// handle. FBalloon is dereferenced without a test, so it must already exist and not yet have been
// released.
bool TNeoStringGrid::TState::BalloonEnabled() const { return FBalloon->GetEnable(); }

// ---- mouse button up, sorting, double and right clicks (NeoStringGridMouseUp.cpp)
TSortSettings* TNeoStringGrid::GetSortSettings() const { return St().FSortSettings.get(); }
// The live list of sort columns. Changing it through the result does not sort the grid; a sort has
// to be started afterwards.
TSortIndexList* TNeoStringGrid::GetSortIndexes() const { return St().FSortIndexes.get(); }
TIntList* TNeoStringGrid::GetIgnoreColumns() const { return St().FIgnoreColumns.get(); }
TIntList* TNeoStringGrid::GetSuppressColSizes() const { return St().FSuppressColSizes.get(); }
Cardinal TNeoStringGrid::GetSortTime() const { return St().FSortTime; }
bool TNeoStringGrid::TState::GetDblClk() const { return FDblClk; }
bool TNeoStringGrid::GetMovedNow() const { return St().MovedNow; }
Integer TNeoStringGrid::GetFilterDropDownRow() const { return St().FFilterDropDownRow; }
// The filter column is held in the state, while the row of the drop-down comes from the public
// GetFilterDropDownRow. The two fields are written apart, so do not assume that they always
// describe the same cell.
Integer TNeoStringGrid::TState::GetFilterCol() const { return FFilterCol; }
bool TNeoStringGrid::GetURLEdit() const { return St().FURLEdit; }
void TNeoStringGrid::SetURLEdit(bool Value) { St().FURLEdit = Value; }
TPopupMenu* TNeoStringGrid::TState::GetFilterPopup() const { return FFltrPopup; }
Integer TNeoStringGrid::GetSortDir() const { return St().FSortDir; }
TIntList* TNeoStringGrid::GetMergedColumns() const { return St().FMergedColumns.get(); }

// ---- companion controls: fixed-cell and form-control editors, rich edits
Integer TNeoStringGrid::TState::GetFixedColEdit() const { return FFixedColEdit; }
Integer TNeoStringGrid::TState::GetFixedRowEdit() const { return FFixedRowEdit; }
bool TNeoStringGrid::GetMultilineCells() const { return St().FMultilineCells; }
// Uses the repaint route, since switching between one line and several changes how existing cell
// text is drawn. Row heights are not changed in this setter.
void TNeoStringGrid::SetMultilineCells(bool Value) { SetAndRepaint(St().FMultilineCells, Value); }
const String& TNeoStringGrid::GetInvalidEntryText() const { return St().FInvalidEntryText; }
void TNeoStringGrid::SetInvalidEntryText(const String& Value) { St().FInvalidEntryText = Value; }
TInvalidEntryIcon TNeoStringGrid::GetInvalidEntryIcon() const { return St().FInvalidEntryIcon; }
void TNeoStringGrid::SetInvalidEntryIcon(TInvalidEntryIcon Value) { St().FInvalidEntryIcon = Value; }
Integer TNeoStringGrid::TState::GetCurrentControlID() const { return FCurrentControlID; }

// ---- the edited cell and the editor limits
const String& TNeoStringGrid::TState::GetOldCellText() const { return FOldCellText; }
// Copies the text into the state, so the argument may be a temporary or the text of a cell that is
// about to be overwritten.
void TNeoStringGrid::TState::SetOldCellText(const String& Value) { FOldCellText = Value; }
Integer TNeoStringGrid::GetOldCol() const { return St().FOldCol; }
Integer TNeoStringGrid::GetOldRow() const { return St().FOldRow; }

// ---- editor kinds, the editors and the editing state (editing/NeoStringGridEditState.cpp)
TEditorType TNeoStringGrid::GetDefaultEditor() const { return St().FDefaultEditor; }
// Changes the default kind without touching FEditControl. An edit under way keeps its current
// kind, and GetCurrentEditor goes on returning it.
void TNeoStringGrid::SetDefaultEditor(TEditorType Value) { St().FDefaultEditor = Value; }
TEditorType TNeoStringGrid::GetCurrentEditor() const { return St().FEditControl; }
const String& TNeoStringGrid::GetEditMask() const { return St().FEditMask; }
// Keeps the mask as given, without checking its form. An editor that already exists is not updated
// by this call.
void TNeoStringGrid::SetEditMask(const String& Value) { St().FEditMask = Value; }
Integer TNeoStringGrid::GetMaxComboLength() const { return St().FMaxComboLength; }
void TNeoStringGrid::SetMaxComboLength(Integer Value) { St().FMaxComboLength = Value; }
const String& TNeoStringGrid::GetValidChars() const { return St().FValidChars; }
// The string of valid characters and the set in FValidCharSet are two separate stores. This setter
// does not rebuild the set, and SetValidCharSet does not rewrite the string, so update both when
// both are in use.
void TNeoStringGrid::SetValidChars(const String& Value) { St().FValidChars = Value; }
const TValidCharSet& TNeoStringGrid::GetValidCharSet() const { return St().FValidCharSet; }
void TNeoStringGrid::SetValidCharSet(const TValidCharSet& Value) { St().FValidCharSet = Value; }
// The range test must come first, because the set holds byte-sized characters and the cast keeps
// just the low byte. The euro sign, 0x20AC, would become 0xAC and could match an unrelated member;
// the short circuit rejects it before the cast. 0xFF is the largest code that still reaches the
// set.
bool TNeoStringGrid::TState::IsValidSetChar(Char C) const { return C <= 0xFF && FValidCharSet.Contains(static_cast<TByteChar>(C)); }
Char TNeoStringGrid::GetPasswordChar() const { return St().FPasswordChar; }
void TNeoStringGrid::SetPasswordChar(Char Value) { St().FPasswordChar = Value; }
TWinControl* TNeoStringGrid::GetEditCtrl() const { return St().FEditCtrl; }
// Stores the control without taking ownership and without releasing the one held before. The
// caller has to settle the former control first.
void TNeoStringGrid::SetEditCtrl(TWinControl* Value) { St().FEditCtrl = Value; }
bool TNeoStringGrid::TState::GetSpecialEditor() const { return FSpecialEditor; }
bool TNeoStringGrid::TState::GetEditActive() const { return FEditActive; }
TEditLink* TNeoStringGrid::GetEditLink() const { return St().FEditLink; }
class TGridCheckBox* TNeoStringGrid::GetEditCheck() const { return St().FEditCheck; }
class TGridButton* TNeoStringGrid::GetBtn() const { return St().FGridButton; }
class TGridCombo* TNeoStringGrid::GetCombobox() const { return St().FEditCombo; }
// Returns the same FEditCombo as GetCombobox. There is one combo box behind both names, so
// properties set through one show up through the other.
class TGridCombo* TNeoStringGrid::GetUniCombo() const { return St().FEditCombo; }
class TGridEditBtn* TNeoStringGrid::GetBtnEdit() const { return St().FEditBtn; }
// A different control from the one GetBtnEdit returns: this is FUnitEditBtn, that is FEditBtn.
// Neither getter creates its control.
class TGridUnitEditBtn* TNeoStringGrid::GetBtnUnitEdit() const { return St().FUnitEditBtn; }
TDateTime TNeoStringGrid::TState::GetOriginalDateTime() const { return FOriginalDateTime; }
bool TNeoStringGrid::TState::GetNoAutoAdvance() const { return FNoAutoAdvance; }
void TNeoStringGrid::TState::SetNoAutoAdvance(bool Value) { FNoAutoAdvance = Value; }
bool TNeoStringGrid::TState::GetGetEditTextAlign() const { return FGetEditTextAlign; }
// The doubled Get is part of the property's name: the field is FGetEditTextAlign, so the getter
// reads GetGetEditTextAlign.
void TNeoStringGrid::TState::SetGetEditTextAlign(bool Value) { FGetEditTextAlign = Value; }
bool TNeoStringGrid::TState::GetNoEditChange() const { return FNoEditChange; }
// A bare flag for suppressing edit-change handling. Save and restore the earlier value around
// nested use, since one false ends the suppression for all.
void TNeoStringGrid::TState::SetNoEditChange(bool Value) { FNoEditChange = Value; }
bool TNeoStringGrid::GetAutoHideSelection() const { return St().FAutoHideSelection; }
void TNeoStringGrid::SetAutoHideSelection(bool Value) { SetAndRepaint(St().FAutoHideSelection, Value); }
bool TNeoStringGrid::GetVirtualEdit() const { return St().FVirtualEdit; }
// Stores the option without looking at an edit in progress, so change it between edits when the
// whole edit should see the same value.
void TNeoStringGrid::SetVirtualEdit(bool Value) { St().FVirtualEdit = Value; }
bool TNeoStringGrid::GetEditWithTags() const { return St().FEditWithTags; }
void TNeoStringGrid::SetEditWithTags(bool Value) { St().FEditWithTags = Value; }

// ---- starting an edit (editing/NeoStringGridEditStart.cpp)
bool TNeoStringGrid::TState::GetEntered() const { return FEntered; }
bool TNeoStringGrid::TState::GetLastValidation() const { return FLastValidation; }
// Backed by FEditText. The text from before the edit is a different field, FOldCellText, and the
// result of the edit is FNewCellText.
const String& TNeoStringGrid::TState::GetEditStartText() const { return FEditText; }
bool TNeoStringGrid::GetLButFlg() const { return St().LButFlg; }
void TNeoStringGrid::SetLButFlg(bool Value) { St().LButFlg = Value; }

// ---- ending an edit and writing back (editing/NeoStringGridEditEnd.cpp)
bool TNeoStringGrid::GetAlwaysValidate() const { return St().FAlwaysValidate; }
void TNeoStringGrid::SetAlwaysValidate(bool Value) { St().FAlwaysValidate = Value; }
// Takes the pointer by value and moves it into the field, so the state shares ownership for as
// long as it is set. A new validator replaces the former one, and an empty pointer removes it.
void TNeoStringGrid::TState::SetCellValidator(std::shared_ptr<INeoCellValidate> AValidator) { FICellValidate = std::move(AValidator); }
bool TNeoStringGrid::TState::GetValidating() const { return FValidating; }
// Marks that validation is running; a handler that causes another edit to end can be detected
// through GetValidating. Clear the flag on all ways out, including failure, or later checks will
// see validation as still running.
void TNeoStringGrid::TState::SetValidating(bool Value) { FValidating = Value; }
const String& TNeoStringGrid::TState::GetNewCellText() const { return FNewCellText; }
bool TNeoStringGrid::TState::GetDoneEditing() const { return FDoneEditing; }
void TNeoStringGrid::TState::SetDoneEditing(bool Value) { FDoneEditing = Value; }
bool TNeoStringGrid::TState::GetIsEditHiding() const { return FIsEditHiding; }

// ---- the cell text of editing (editing/NeoStringGridEditText.cpp)
Integer TNeoStringGrid::GetEditLimit() { return St().FMaxEditLength; }
// Two signs of destruction count, and either is enough: the state's own flag or csDestroying in
// the component state. The flag is tested first, so once it is set Grid is not dereferenced at
// all. Otherwise Grid must still point to a live component.
bool TNeoStringGrid::TState::BeingDestroyed() const { return FGridDestroying || Grid->GetComponentState().Contains(csDestroying); }

// ---- rows and nodes
TCellNode* TNeoStringGrid::GetCellNode() const { return St().FCellNode.get(); }
bool TNeoStringGrid::TState::GetIsGrouping() const { return FIsGrouping; }
TFilter* TNeoStringGrid::GetFilter() const { return St().FFilter.get(); }
// Reads a stored flag. The filter object may hold conditions while this is false, so do not derive
// one from the other.
bool TNeoStringGrid::GetFilterActive() const { return St().FFilterActive; }
bool TNeoStringGrid::GetFilterNormalCellsOnly() const { return St().FFilterNormalCellsOnly; }
void TNeoStringGrid::SetFilterNormalCellsOnly(bool Value) { St().FFilterNormalCellsOnly = Value; }
bool TNeoStringGrid::GetNarrowDownFromStart() const { return St().FNarrowDownFromStart; }
void TNeoStringGrid::SetNarrowDownFromStart(bool Value) { St().FNarrowDownFromStart = Value; }
TFilterDropDown* TNeoStringGrid::GetFilterDropDown() const { return St().FFilterDropDown.get(); }
TFilterEdit* TNeoStringGrid::GetFilterEdit() const { return St().FFilterEdit.get(); }
bool TNeoStringGrid::GetFilterDropDownAuto() const { return St().FFilterDropDownAuto; }
bool TNeoStringGrid::GetFilterDropDownMultiCol() const { return St().FFilterDropDownMultiCol; }
// One of several drop-down options stored one by one. None of these setters rebuilds
// FFilterDropDown or FFilterList, so a list already open is not refreshed.
void TNeoStringGrid::SetFilterDropDownMultiCol(bool Value) { St().FFilterDropDownMultiCol = Value; }
const String& TNeoStringGrid::GetFilterDropDownClear() const { return St().FFilterDropDownClear; }
void TNeoStringGrid::SetFilterDropDownClear(const String& Value) { St().FFilterDropDownClear = Value; }
bool TNeoStringGrid::GetFilterDropDownCheck() const { return St().FFilterDropDownCheck; }
void TNeoStringGrid::SetFilterDropDownCheck(bool Value) { St().FFilterDropDownCheck = Value; }
const String& TNeoStringGrid::GetFilterDropDownCheckUnCheckAll() const { return St().FFilterDropDownCheckUnCheckAll; }
void TNeoStringGrid::SetFilterDropDownCheckUnCheckAll(const String& Value) { St().FFilterDropDownCheckUnCheckAll = Value; }
TFilterDropDownColumns TNeoStringGrid::GetFilterDropDownColumns() const { return St().FFilterDropDownColumns; }
void TNeoStringGrid::SetFilterDropDownColumns(TFilterDropDownColumns Value) { St().FFilterDropDownColumns = Value; }
bool TNeoStringGrid::GetFilterIncremental() const { return St().FFilterIncremental; }
void TNeoStringGrid::SetFilterIncremental(bool Value) { St().FFilterIncremental = Value; }
bool TNeoStringGrid::GetAutoFilterUpdate() const { return St().FAutoFilterUpdate; }
// Enables or disables later updates but does not apply the filter now. A caller who needs the rows
// to match straight away has to run the filter itself.
void TNeoStringGrid::SetAutoFilterUpdate(bool Value) { St().FAutoFilterUpdate = Value; }
TStringList* TNeoStringGrid::GetFilterList() const { return St().FFilterList.get(); }
bool TNeoStringGrid::GetDoAutoEditFilter() const { return St().FDoAutoEditFilter; }
void TNeoStringGrid::SetDoAutoEditFilter(bool Value) { St().FDoAutoEditFilter = Value; }
Integer TNeoStringGrid::GetCompares() const { return St().FCompares; }
// The counters of compares and swaps can be written as well as read, so a caller can set them to 0
// before a sort and read them afterwards. The two are reset separately.
void TNeoStringGrid::SetCompares(Integer Value) { St().FCompares = Value; }
Integer TNeoStringGrid::GetSwaps() const { return St().FSwaps; }
void TNeoStringGrid::SetSwaps(Integer Value) { St().FSwaps = Value; }
Integer TNeoStringGrid::GetSortRow() const { return St().FSortRow; }
void TNeoStringGrid::SetSortRow(Integer Value) { St().FSortRow = Value; }

// ---- the floating footer and column aggregates
bool TNeoStringGrid::GetNoRTLOrientation() const { return St().FNoRTLOrientation; }
// Feeds MirrorsCells and through it MirroredInCell and LayoutX. No repaint is requested, so cells
// on screen keep their orientation until they are next drawn.
void TNeoStringGrid::SetNoRTLOrientation(bool Value) { St().FNoRTLOrientation = Value; }
// The one place that decides about mirroring, used by MirroredInCell and LayoutX, so drawing and
// coordinate conversion cannot disagree. Cells are mirrored if the grid aligns right to left and
// FNoRTLOrientation has not vetoed it.
bool TNeoStringGrid::TState::MirrorsCells() const { return Grid->UseRightToLeftAlignment() && !FNoRTLOrientation; }
// Reflects R about the vertical centre line of Cell, so a part laid out at the left appears at the
// same distance from the right. Top and bottom stay as they are. Applying it twice gives back the
// first rectangle, so apply it exactly once on the way from layout to drawing.
TRect TNeoStringGrid::TState::MirroredInCell(const TRect& Cell, const TRect& R) const {
  if (!MirrorsCells()) return R;
  // Twice the x of the cell's centre, kept as a sum so that no half pixel is lost to rounding. For
  // a cell from 100 to 180 it is 280, and an edge at 110 lands on 280 - 110 = 170.
  const Integer axis = Cell.left + Cell.right;
  // The edges swap roles: the new left comes from the old right. With the cell from 100 to 180, R
  // from 110 to 130 becomes 150 to 170, still 20 wide. Without the swap, left would exceed right.
  return TRect{axis - R.right, R.top, axis - R.left, R.bottom};
}
// Turns a mouse position into the coordinate the unmirrored layout would have used, so hit tests
// can be written for left to right alone. X must be in the same coordinates as Cell. The mapping
// is its own inverse.
Integer TNeoStringGrid::TState::LayoutX(const TRect& Cell, Integer X) const {
  // The extra -1 is there because X names a pixel, while Cell.right is the edge just past the last
  // one. For a cell from 100 to 180, pixel 100 maps to 179 and 179 to 100; without it, 100 would
  // map to 180, outside the cell.
  return MirrorsCells() ? Cell.left + Cell.right - 1 - X : X;
}

// ---- cell texts, colours by row, links and small setters of the cell access (data/)
bool TNeoStringGrid::GetUseHTMLHints() const { return St().FUseHTMLHints; }
bool TNeoStringGrid::GetUseStyleServices() const { return St().FUseStyleServices; }

// ---- find and replace (data/NeoStringGridFind.cpp)
TPoint TNeoStringGrid::GetSearchCell() const { return St().FSearchCell; }
// The search cell is one point, while FFindCol and FFindRow are two separate fields. Setting one
// does not move the other, so code that restarts a search must reset those it relies on.
void TNeoStringGrid::SetSearchCell(TPoint Value) { St().FSearchCell = Value; }
Integer TNeoStringGrid::GetFindCol() const { return St().FFindCol; }
void TNeoStringGrid::SetFindCol(Integer Value) { St().FFindCol = Value; }
Integer TNeoStringGrid::GetFindRow() const { return St().FFindRow; }
void TNeoStringGrid::SetFindRow(Integer Value) { St().FFindRow = Value; }
TFindParams TNeoStringGrid::GetFindParams() const { return St().FFindParams; }
const String& TNeoStringGrid::GetSearchCache() const { return St().FSearchCache; }
// Held apart from FSearchCache. Code that changes the text to search for has to bring both caches
// up to date, since neither getter compares them.
const String& TNeoStringGrid::GetSearchCacheWide() const { return St().FSearchCacheWide; }
// Tells whether a find is running. It is a flag to be read, not a lock: testing it does not
// reserve the search.
bool TNeoStringGrid::GetFindBusy() const { return St().FFindBusy; }

// ---- the cell text file and stream, CSV (lib/grid/io)
Char TNeoStringGrid::GetDelimiter() const { return St().FDelimiter; }
// Accepts the character as it is, including one that also occurs in cell text. The quoting options
// are separate fields and are not adjusted to suit the new delimiter.
void TNeoStringGrid::SetDelimiter(Char Value) { St().FDelimiter = Value; }
bool TNeoStringGrid::GetJavaCSV() const { return St().FJavaCSV; }
void TNeoStringGrid::SetJavaCSV(bool Value) { St().FJavaCSV = Value; }
bool TNeoStringGrid::GetQuoteEmptyCells() const { return St().FQuoteEmptyCells; }
void TNeoStringGrid::SetQuoteEmptyCells(bool Value) { St().FQuoteEmptyCells = Value; }
bool TNeoStringGrid::GetQuoteQuoteCells() const { return St().FQuoteQuoteCells; }
// The three quoting switches, for empty cells, for quotes inside cells and for quoting always, are
// stored without being reconciled. The code that writes the cells has to decide which one takes
// precedence when several are set.
void TNeoStringGrid::SetQuoteQuoteCells(bool Value) { St().FQuoteQuoteCells = Value; }
bool TNeoStringGrid::GetAlwaysQuotes() const { return St().FAlwaysQuotes; }
void TNeoStringGrid::SetAlwaysQuotes(bool Value) { St().FAlwaysQuotes = Value; }
bool TNeoStringGrid::GetCSVMultilineCellImport() const { return St().FCSVMultilineCellImport; }
void TNeoStringGrid::SetCSVMultilineCellImport(bool Value) { St().FCSVMultilineCellImport = Value; }
bool TNeoStringGrid::GetCSVTrimSpaces() const { return St().FCSVTrimSpaces; }
void TNeoStringGrid::SetCSVTrimSpaces(bool Value) { St().FCSVTrimSpaces = Value; }
bool TNeoStringGrid::GetLoadFirstRow() const { return St().FLoadFirstRow; }
// Consulted by loads that come later; rows already in the grid are not removed or added when the
// flag changes.
void TNeoStringGrid::SetLoadFirstRow(bool Value) { St().FLoadFirstRow = Value; }
bool TNeoStringGrid::GetOemConvert() const { return St().FOemConvert; }
void TNeoStringGrid::SetOemConvert(bool Value) { St().FOemConvert = Value; }
bool TNeoStringGrid::GetSaveVirtCells() const { return St().FSaveVirtCells; }
void TNeoStringGrid::SetSaveVirtCells(bool Value) { St().FSaveVirtCells = Value; }
bool TNeoStringGrid::GetSaveMergedCells() const { return St().FSaveMergedCells; }
void TNeoStringGrid::SetSaveMergedCells(bool Value) { St().FSaveMergedCells = Value; }
bool TNeoStringGrid::GetSaveWithHTML() const { return St().FSaveWithHTML; }
// The HTML and RTF switches are independent, so both can be true at the same time and a save
// routine must handle that combination.
void TNeoStringGrid::SetSaveWithHTML(bool Value) { St().FSaveWithHTML = Value; }
bool TNeoStringGrid::GetSaveWithRTF() const { return St().FSaveWithRTF; }
void TNeoStringGrid::SetSaveWithRTF(bool Value) { St().FSaveWithRTF = Value; }

// ---- aligned text, fixed-width files, XML and JSON (lib/grid/io)
const String& TNeoStringGrid::GetXMLEncoding() const { return St().FXMLEncoding; }
// Stores a name as text, without checking it. It is independent of FEncoding, so setting one does
// not make the other follow.
void TNeoStringGrid::SetXMLEncoding(const String& Value) { St().FXMLEncoding = Value; }
TGridEncoding TNeoStringGrid::GetEncoding() const { return St().FEncoding; }
void TNeoStringGrid::SetEncoding(TGridEncoding Value) { St().FEncoding = Value; }

// ---- the clipboard (lib/grid/io/NeoStringGridClipboard.cpp)
TPoint TNeoStringGrid::TState::GetClipTopLeft() const { return FClipTopLeft; }
// The operation is recorded together with the place returned by GetClipTopLeft but in a field of
// its own. TClipOperation is found without a prefix because the trailing return type is looked up
// in class scope.
auto TNeoStringGrid::TState::GetClipLastOp() const -> TClipOperation { return FClipLastOp; }
Integer TNeoStringGrid::TState::GetOleDragCol() const { return FOleDragCol; }
Integer TNeoStringGrid::TState::GetOleDragIndex() const { return FOleDragIndex; }
// A plain pointer returned as stored, null included. GetOleDragIndex is a separate number, so
// check the list before using the index with it.
TCustomListBox* TNeoStringGrid::TState::GetOleDragList() const { return FOleDragList; }

// ---- printed cells, header and footer (io/NeoStringGridPrintCell.cpp, io/NeoStringGridPrintPage.cpp)
bool TNeoStringGrid::GetPrinterDriverFix() const { return St().FPrinterDriverFix; }
void TNeoStringGrid::SetPrinterDriverFix(bool Value) { St().FPrinterDriverFix = Value; }

// ---- the print engine and the print preview (io/NeoStringGridPrint.cpp)
TRect TNeoStringGrid::GetPrintPageRect() const { return St().FPrintPageRect; }
Integer TNeoStringGrid::GetPrintPageWidth() const { return St().FPrintPageWidth; }
Integer TNeoStringGrid::GetPrintColStart() const { return St().FPrintColStart; }
Integer TNeoStringGrid::GetPrintColEnd() const { return St().FPrintColEnd; }
// Backed by FPrintPageNum. The value is whatever was last stored there; this getter does not
// paginate, so a change to the columns or the page size does not show until the number is worked
// out again.
Integer TNeoStringGrid::GetPrintNrOfPages() const { return St().FPrintPageNum; }
bool TNeoStringGrid::GetFastPrint() const { return St().FFastPrint; }
void TNeoStringGrid::SetFastPrint(bool Value) { St().FFastPrint = Value; }
// The preview page is the first page of the print range. If the range has been set to pages 2 to
// 5, this returns 2.
Integer TNeoStringGrid::GetPreviewPage() const { return St().FPrintPageFrom; }
// Narrows the print range to one page by writing both ends. The chain stores FPrintPageTo first
// and then FPrintPageFrom: after SetPreviewPage(3) both are 3. A wider range set before is lost,
// so save it if it is needed for printing later. The number is not checked against the page count.
void TNeoStringGrid::SetPreviewPage(Integer Value) { St().FPrintPageFrom = St().FPrintPageTo = Value; }
bool TNeoStringGrid::TState::GetPrintPreviewing() const { return FPrintPreviewing; }

// ---- print settings and their settings file (io/NeoPrintSettings.h)
TPrintSettings* TNeoStringGrid::GetPrintSettings() const { return St().FPrintSettings.get(); }
// The settings object is lent out, so changes made through the result act on the grid's own HTML
// settings without a setter being involved.
THTMLSettings* TNeoStringGrid::GetHTMLSettings() const { return St().FHTMLSettings.get(); }

// ---- the owned groups and the groups of looks
TSearchFooter* TNeoStringGrid::GetSearchFooter() const { return St().FSearchFooter.get(); }
// The setters of these groups share one scheme: the object held by the state stays, and Value is
// handed to its Assign. This keeps addresses from the matching getters stable and leaves Value
// with the caller. The held object must already exist.
void TNeoStringGrid::SetSearchFooter(TSearchFooter* Value) { St().FSearchFooter->Assign(Value); }
TNavigation* TNeoStringGrid::GetNavigation() const { return St().FNavigation.get(); }
void TNeoStringGrid::SetNavigation(TNavigation* Value) { St().FNavigation->Assign(Value); }
TMouseActions* TNeoStringGrid::GetMouseActions() const { return St().FMouseActions.get(); }
void TNeoStringGrid::SetMouseActions(TMouseActions* Value) { St().FMouseActions->Assign(Value); }
TBands* TNeoStringGrid::GetBands() const { return St().FBands.get(); }
void TNeoStringGrid::SetBands(TBands* Value) { St().FBands->Assign(Value); }
TSyncGrid* TNeoStringGrid::GetSyncGrid() const { return St().FSyncGrid.get(); }
// Passing the grid's own object back, as in SetSyncGrid(GetSyncGrid()), makes it assign to itself.
// What that does is up to its Assign, since no test for it is made at this level.
void TNeoStringGrid::SetSyncGrid(TSyncGrid* Value) { St().FSyncGrid->Assign(Value); }
TFocusHelper* TNeoStringGrid::GetFocusHelper() const { return St().FFocusHelper.get(); }
void TNeoStringGrid::SetFocusHelper(TFocusHelper* Value) { St().FFocusHelper->Assign(Value); }
TColumnSize* TNeoStringGrid::GetColumnSize() const { return St().FColumnSize.get(); }
void TNeoStringGrid::SetColumnSize(TColumnSize* Value) { St().FColumnSize->Assign(Value); }
// From this line to the end of the section the groups are lent out by pointer and changed in
// place. They belong to the state's smart pointers, so a caller must neither delete them nor keep
// them past the life of the grid.
TDragDropSettings* TNeoStringGrid::GetDragDropSettings() const { return St().FDragDropSettings.get(); }
TFloatingFooter* TNeoStringGrid::GetFloatingFooter() const { return St().FFloatingFooter.get(); }
TControlLook* TNeoStringGrid::GetControlLook() const { return St().FControlLook.get(); }
TBackGround* TNeoStringGrid::GetBackGround() const { return St().FBackGround.get(); }
TGrouping* TNeoStringGrid::GetGrouping() const { return St().FGrouping.get(); }
TShowModified* TNeoStringGrid::GetShowModified() const { return St().FShowModified.get(); }
TAutoColor* TNeoStringGrid::GetAutoColor() const { return St().FAutoColor.get(); }
TGridProgressAppearance* TNeoStringGrid::GetProgressAppearance() const { return St().FProgressAppearance.get(); }
TSizeWhileTyping* TNeoStringGrid::GetSizeWhileTyping() const { return St().FSizeWhileTyping.get(); }
THoverButtons* TNeoStringGrid::GetHoverButtons() const { return St().FHoverButtons.get(); }
TDragScrollOptions* TNeoStringGrid::GetDragScrollOptions() const { return St().FDragScrollOptions.get(); }

// ---- event relays: the grid's default first, then the handler
void TNeoStringGrid::GetCheckTrue(String& Value) { Value = St().FCheckTrue; }
// An overload of the const getter that fills the caller's String. Whatever Value held on entry is
// overwritten, so it serves as output only, and a handler that runs afterwards can replace the
// default. The copy is independent of the state, so such a change does not reach FCheckFalse.
void TNeoStringGrid::GetCheckFalse(String& Value) { Value = St().FCheckFalse; }
