#pragma once
// TNeoStringGrid: the grid control of the library, a TBaseGrid with option groups, inplace
// editors, nodes, filtering, sorting, searching, import, export and printing. Its members are
// spread over the folders of lib/grid; this header declares the class as one type.
//
// Contents: TNeoStringGrid; unit routines. Its vocabulary (enumerations, event signatures, the
// interfaces it takes) is in NeoStringGridTypes.h, its events in NeoStringGridEvents.h (a base of
// the grid, by topic), the unit's start-up in NeoStringGridUnitInternal.h.
// TNeoStringGrid's declaration is ordered by topic. Each topic opens with a banner, each of its
// sections with a "// ===== name =====" line; a new member goes into the section of its topic:
//   Life cycle
//     construction, assignment and bounds
//     new virtual operations (slot order)
//     overrides of the base grid's operations
//     overrides of the control's life cycle
//     window procedure, registered messages and timers
//     private helpers of the life cycle
//   Geometry
//     the update bracket and repainting (display indexes)
//     dimensions
//     columns and rows: hidden columns and the real/display maps (NeoGridIndexMap.h)
//     column and row sizing (NeoStringGridSizing.cpp)
//     scrolling and scroll bars (NeoStringGridScroll.cpp)
//     mouse wheel, IntelliPan and zoom (NeoStringGridWheel.cpp)
//     moving columns and rows (NeoStringGridColumnMove.cpp)
//   Cells
//     fonts, headers, lists
//     look and behaviour properties
//     cell fonts, kinds and painters
//     the cell paint pipeline (cells/NeoStringGridPaint.cpp, cells/NeoStringGridTextPaint.cpp)
//     check boxes and radio groups in the control looks (cells/NeoStringGridCheckDraw.cpp)
//     cell graphic measuring (cells/NeoStringGridGraphicSize.cpp)
//     visual properties, alignment, formatted text and measuring
//     used cells, the save range, cell helpers (NeoStringGridCellHelpers.cpp)
//     cell controls (NeoStringGridCellControls.cpp)
//     cell objects: attach, query and remove cell graphics (cells/NeoStringGridCell*.cpp)
//     check boxes and radio buttons in cells (cells/NeoStringGridCheckBoxes.cpp,
//       cells/NeoStringGridCheckStates.cpp, cells/NeoStringGridCheckToggle.cpp,
//       cells/NeoStringGridRadioButtons.cpp)
//     typed values, cell properties, headers and fills (cells/NeoStringGridCellValues.cpp,
//       cells/NeoStringGridCellProps.cpp, cells/NeoStringGridHeaders.cpp)
//     highlighting, marking and checking (cells/NeoStringGridHighlight.cpp)
//     looks, style presets, themes and scaling (cells/NeoStringGridStyles.cpp, cells/NeoStringGridScale.cpp)
//     hooks and small helpers (cells/NeoStringGridHooks.cpp)
//   Selection and navigation
//     selection
//     selection models (display rows unless said otherwise)
//     cell navigation (display indexes)
//     the focus frame
//     overlays: border, sizing lines, balloons, fixed-cell editor (cells/NeoStringGridOverlays.cpp)
//     focus, cursor and hover
//     keyboard and character input (NeoStringGridKeys.cpp)
//     mouse button down and form controls in cells (NeoStringGridMouseDown.cpp)
//     mouse move, hover and cell hints (NeoStringGridMouseMove.cpp)
//     balloon tooltip window (NeoStringGridBalloon.cpp)
//     mouse button up, sorting, double and right clicks (NeoStringGridMouseUp.cpp,
//       data/NeoStringGridHeaderClick.cpp)
//   Editing
//     companion controls: fixed-cell and form-control editors, rich edits
//     the edited cell and the editor limits
//     editor kinds, the editors and the editing state (editing/NeoStringGridEditState.cpp)
//     starting an edit (editing/NeoStringGridEditStart.cpp)
//     ending an edit and writing back (editing/NeoStringGridEditEnd.cpp)
//     the cell text of editing (editing/NeoStringGridEditText.cpp)
//   Rows and data
//     rows and nodes
//     the floating footer and column aggregates
//     the data-binder interface and the cells-changed notification (data/NeoStringGridDataBinder.cpp)
//     cell texts, colours by row, links and small setters of the cell access (data/)
//     find and replace (data/NeoStringGridFind.cpp)
//     search footer (data/NeoStringGridSearchFooter.cpp)
//   Import and export
//     settings: column widths and positions, the column-state string
//     the visual-settings file (NeoStringGridVisualProps.cpp)
//     the binary cell stream (lib/grid/io)
//     the cell text file and stream, CSV (lib/grid/io)
//     aligned text, fixed-width files, XML and JSON (lib/grid/io)
//     HTML and XHTML (lib/grid/io)
//     spreadsheet, word-processor and database exchange by automation (lib/grid/io/NeoStringGridOffice.cpp)
//     the clipboard (lib/grid/io/NeoStringGridClipboard.cpp)
//   Printing
//     print colours and borders
//     printed cells, header and footer (io/NeoStringGridPrintCell.cpp, io/NeoStringGridPrintPage.cpp)
//     the print engine and the print preview (io/NeoStringGridPrint.cpp)
//     print settings and their settings file (io/NeoPrintSettings.h)
//   Option groups
//     the owned groups and the groups of looks
//   Events
//     event relays: the grid's default first, then the handler
//     editing relays and simple answers (editing/NeoStringGridEditRelays.cpp)
//   Fields
//     the state (core/NeoStringGridStateInternal.h)
// Members of a feature have their bodies in the folder of its kind, one file per feature: cells/
// (cell kinds, check boxes, radio buttons, buttons and expand glyphs, comments, in-cell scroll
// bars, the cell-painter registry), data/ (rows, hidden rows, nodes, search, filter), io/
// (streams, export, drag and drop).
//
// Call flow (paths under lib/grid)
// - A key: the window procedure (core/NeoStringGridWndProc.cpp) hands WM_KEYDOWN and WM_CHAR to
//   core/NeoStringGridKeys.cpp, which moves the current cell (core/NeoStringGridNavigate.cpp,
//   core/NeoStringGridSelect.cpp) or starts an edit (editing/NeoStringGridEditStart.cpp); the
//   editor (editing/NeoInplaceEdit.cpp, or a kind of editing/NeoGridEditorRegistry.cpp) takes the
//   keys until editing/NeoStringGridEditEnd.cpp writes its text back to the cell
//   (data/NeoStringGridCellAccess.cpp).
// - A click: core/NeoStringGridMouseDown.cpp arms the gesture (a selection, a size in
//   core/NeoStringGridSizing.cpp, a move in core/NeoStringGridColumnMove.cpp, a cell's check box or
//   button in cells/NeoStringGridCellClicks.cpp), core/NeoStringGridMouseMove.cpp follows it and
//   core/NeoStringGridMouseUp.cpp completes it; a click on a header goes to
//   data/NeoStringGridHeaderClick.cpp, which sorts (data/NeoStringGridSort.cpp) or opens the
//   column's filter list (data/NeoStringGridFilterDropDown.cpp) or the menu of filter types.
// - A paint: the base grid (core/NeoBaseGridPaint.cpp) asks cells/NeoStringGridPaint.cpp for each
//   cell: its background (cells/NeoStringGridBackground.cpp), its content by the painter the cell's
//   kind registered (cells/NeoGridCellPainter.cpp, cells/NeoStringGridContentPaint.cpp), then its
//   text and borders (cells/NeoStringGridTextPaint.cpp).
// - A data operation: inside the update bracket (core/NeoStringGridUpdate.cpp) the data folder
//   reorders or hides real rows (data/NeoStringGridSort.cpp, data/NeoStringGridFilter.cpp,
//   data/NeoStringGridGrouping.cpp, data/NeoStringGridHiddenRows.cpp over data/NeoGridItems.cpp)
//   and the display rows follow; io reads and writes cells through the same cell access
//   (io/NeoStringGridCSV.cpp, io/NeoStringGridClipboard.cpp, io/NeoStringGridPrint.cpp); a
//   drop-down editor (editing/NeoGridDropDownEditors.cpp) opens the grid dropdown, itself a grid
//   (dropdown/NeoCustomGridDropDown.cpp).
// - The state: every field but the events lives in core/NeoStringGridStateInternal.h, which only
//   the grid's own sources and tests include; they reach it through St(). The grid's private
//   helpers are members of the state too and reach the grid through Grid. The fields' small
//   readers and setters declared here are defined in core/NeoStringGridAccessors.cpp.
#include "lib/grid/core/NeoStringGridEvents.h"
#include "lib/grid/core/NeoStringGridTypes.h"

// ---------------------------------------------------------------------------------------------
// TNeoStringGrid
// ---------------------------------------------------------------------------------------------
// A data binder fills the grid through INeoDataBinderGrid (lib/grid/data/NeoDataBinder.h).
class TNeoStringGrid : public TBaseGrid, public INeoDataBinderGrid, public INeoStyleEx, public INeoTones,
                       public TNeoStringGridEvents {
  ZELK_CLASS(TNeoStringGrid, TBaseGrid)
  // The default editor uses the grid's key press, cell selection and edit limit as the grid's own.
  friend class TNeoInplaceEdit;
  // The footer panel lends the grid's SelectionTextColor for its paint without repainting the grid
  // (which would repaint the panel again).
  friend class TFooterPanel;
  // The combo and edit-button editors take part in the grid's key handling, its edit state and its
  // write-back the way the default editor does.
  friend class TGridCombo;
  friend class TGridEditBtn;
  friend class TGridUnitEditBtn;
  friend class TGridEditorWalk;
  // A custom editor link drives the edit as the grid's own editors do: it reopens, selects and
  // clears the last validation through the grid's protected steps.
  friend class TEditLink;
  // The sort routines' frame and comparison keys (data/NeoStringGridSort*.cpp).
  friend class TNeoGridSorter;
  // The drag-and-drop side reads and moves the drag feedback and the dragged selection.
  friend class TDragDropSettings;
  friend class TGridDropSource;
  friend class TGridDropTarget;

public:
  // ---------------------------------------------------------------------------------------------
  // Life cycle
  // ---------------------------------------------------------------------------------------------
  // ===== construction, assignment and bounds =====
  explicit TNeoStringGrid(TComponent* AOwner);
  ~TNeoStringGrid() override;
  // From another grid: the option groups by their own Assign, the sizes, widths, heights, headers
  // and settings, then the cells (AssignCells). Any other source: nothing.
  void Assign(TPersistent* Source) override;
  void Invalidate() override;
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;

  // ===== new virtual operations (slot order) =====
  virtual void SetDefaultRowHeight(Integer Value);
  virtual Integer GetSearchFooterHeight();
  // The floating footer's panel, owned by the grid (a TFooterPanel, cells/NeoFooterPanel.h).
  virtual TPanel* CreateFooterPanel();
  virtual void InitWheelScrollLines(bool UseOldMouse);
  // The notifiers in registration order, then OnCellsChanged, then the floating footer recalculated.
  virtual void DoCellsChanged(TRect R);
  // Places the controls embedded in cells over their cells (and the in-cell scroll bar at the
  // current cell's right edge); RebuildList first collects them again from every cell.
  virtual void CellControlsUpdate(bool RebuildList = false);
  // The other grid writes its cells into a memory stream in the text-cell stream format and this
  // grid reads them back.
  virtual void AssignCells(TPersistent* Source);
  // Empties the cells of an inclusive range (display indexes): objects of owning grids freed,
  // properties objects freed unless ClearTextOnly, texts emptied unless the grid is destroyed.
  virtual void ClearRect(Integer ACol1, Integer ARow1, Integer ACol2, Integer ARow2);
  // The grid's text-cell stream format, written and read by the import and export folder (nothing
  // is written or read until it exists).
  void SaveToStream(TStream* Stream);
  void LoadFromStream(TStream* Stream);

  // ===== overrides of the base grid's operations =====
  Double GetDPIScale() override;
  bool IsFixed(Integer ACol, Integer ARow) override;
  bool IsNode(Integer ARow) override;
  bool IsSummary(Integer ARow) override;
  bool CellHasCheckBox(Integer ACol, Integer ARow) override;
  void SetCheckBoxFromText(Integer ACol, Integer ARow, const String& Value) override;

protected:
  // ===== overrides of the control's life cycle =====
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Loaded() override;
  void Resize() override;
  void CreateHandle() override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void TopLeftChanged() override;
  void Dispatch(TMessage& Message) override;
  void WndProc(TMessage& Message) override;
  void Click() override;
  void DoEnter() override;
  void DoExit() override;
  void ColWidthsChanged() override;
  void RowHeightsChanged() override;
  void SizeChanged(Integer OldColCount, Integer OldRowCount) override;
  // Places the search panel at the bottom: above the horizontal bar when columns overflow.
  void UpdateSearchPanel();

public:
  // ===== window procedure, registered messages and timers =====
  bool GetEnableBlink() const;
  void SetEnableBlink(bool Value);
  // The text typed for the incremental search; it lives for three more ticks of the grid timer.
  const String& GetSearchInc() const;
  void SetSearchInc(const String& Value);
  // Copy the edited text into the cell while typing (set by the editors).
  bool GetShowEditProcess() const;
  void SetShowEditProcess(bool Value);
  // A refused entry with a title posts "GridEditInvalid" so that the user returns to it.
  const String& GetInvalidEntryTitle() const;
  void SetInvalidEntryTitle(const String& Value);
  // The combo editor EditCombo (nullptr at design time).
  TCustomComboBox* GetEditCombo();

protected:
  void WMNotify(TMessage& Message);

private:
  // ===== private helpers of the life cycle =====
  template <class V>
  void SetAndRepaint(V& Field, V Value) {
    SetChanged(Field, Value, [this] { Invalidate(); });
  }
  template <class C>
  void SetReference(C*& Field, C* Value) {
    if (Field == Value) return;
    if (Field) Field->RemoveFreeNotification(this);
    Field = Value;
    if (Field) Field->FreeNotification(this);
  }
  void WMSetFocus(TMessage& Message);
  void WMKillFocus(TMessage& Message);

  // ---------------------------------------------------------------------------------------------
  // Geometry
  // ---------------------------------------------------------------------------------------------
public:
  // ===== the update bracket and repainting (display indexes) =====
  // One update level: the base grid stops painting and laying out at the first, the window's
  // redraw is switched off at every level. Counted whether the grid is visible or not.
  void BeginUpdate() override;
  // Closes one level (never below 0); at 0 the redraw comes back on and the grid, its border and
  // its cell controls are repainted. While destroying only the count is lowered.
  void EndUpdate() override;
  // The count alone, for the grid's own short operations.
  void StartUpdate();
  void ResetUpdate();
  bool GetLockUpdate() const;
  void SetLockUpdate(bool Value);
  Integer GetUpdateCount() const;
  // Invalidate one cell, the visible extent of a row or column, or a range of cells; rows and
  // columns one past the last fully visible one still count (a partly visible last line).
  void RepaintCell(Integer ACol, Integer ARow);
  void RepaintRow(Integer ARow);
  void RepaintCol(Integer ACol);
  void RepaintRect(TRect R);

protected:
  // Repaints the fixed cells that mark the current row and column, at the old and then at the new
  // position (cells/NeoStringGridHooks.cpp).
  void RepaintActiveHeaders(Integer OldCol, Integer OldRow, Integer NewCol, Integer NewRow);
  // Draws the grid's own border line into the non-client frame, in the looks that have one.
  void PaintBorder();

public:
  // ===== dimensions =====
  // Fires OnRowCountChange, keeps the current cell inside, sets the inherited count, grows the
  // row-size list, brings the kept and the requested fixed rows back, keeps the largest count and
  // the normal row count, and moves a visible floating footer's row to the new last row.
  void SetRowCount(Integer Value);
  // ColCount counts the shown columns; hidden ones come on top. Grows the visibility map and the
  // column-size list, brings the requested fixed columns back, keeps the largest count.
  void SetColCount(Integer Value);
  // 1 when the inherited count is 0 and FixedRowAlways (FixedColAlways) is set. While the grid's
  // own row operations have left no normal row, the fixed rows they kept (see
  // SetRowCountKeepingFixedRows).
  Integer GetFixedRows() const;
  Integer GetFixedCols() const;
  // With FixedRowAlways (FixedColAlways) a count at or past RowCount (ColCount) leaves one row
  // (column) below: the base grid gets the count - 1. The requested value is remembered as the
  // minimum, except while loading.
  void SetFixedRows(Integer Value);
  void SetFixedCols(Integer Value);
  Integer GetFixedRightCols() const;
  void SetFixedRightCols(Integer Value);
  Integer GetFixedFooters() const;
  void SetFixedFooters(Integer Value);
  Integer GetFixedRowHeight() const;
  // Not while loading: every fixed row takes the height.
  void SetFixedRowHeight(Integer Value);
  Integer GetFixedColWidth() const { return GetColWidths(0); }
  // Not while loading: every fixed column takes the width, unless column 0 already has it.
  void SetFixedColWidth(Integer Value);
  bool GetWordWrap() const;
  void SetWordWrap(bool Value);
  TVAlignment GetVAlignment() const;
  void SetVAlignment(TVAlignment Value);
  // The text-drawing flag of VAlignment: DT_TOP, DT_VCENTER or DT_BOTTOM.
  UINT GetVAlign() const;

  // ===== columns and rows: hidden columns and the real/display maps (NeoGridIndexMap.h) =====
  // Real column of a display column. Unchanged when no column is hidden, for a negative index
  // and for one at or past the shown columns.
  Integer DisplToRealCol(Integer ACol);
  // Display column of a real column; a hidden column maps to the next shown one.
  Integer RealToDisplCol(Integer ACol);
  Integer RealColIndex(Integer ACol) override { return DisplToRealCol(ACol); }
  Integer DisplColIndex(Integer ACol) override { return RealToDisplCol(ACol); }
  Integer TotalColCount() override;
  // Row maps over the hidden-row store (data/NeoStringGridHiddenRows.cpp), O(log h) for h hidden
  // rows. DisplToRealRow: -1 for a negative row while rows are hidden; past the last shown row it
  // keeps counting past the hidden indexes. RealToDisplRow: a hidden row maps to the display row
  // it would come back at; no bounds.
  Integer DisplToRealRow(Integer ARow);
  Integer RealToDisplRow(Integer ARow);
  Integer RealRowIndex(Integer ARow) { return DisplToRealRow(ARow); }
  Integer DisplRowIndex(Integer ARow) { return RealToDisplRow(ARow); }
  bool IsHiddenRow(Integer RowIndex);
  // With ListHidden nullptr it is made and filled with every hidden real row, ascending; the
  // answer is a binary search of ListHidden (the caller frees it).
  bool IsHiddenRow(Integer RowIndex, TIntList*& ListHidden);
  Integer NumHiddenRows();
  Integer TotalRowCount() { return GetAllRowCount(); }
  Integer GetLastRow() const { return GetRowCount() - 1; }
  Integer GetLastCol() const { return GetColCount() - 1; }
  // ftSuppress: node contraction and row filtering give rows height 0; ftHide: they hide them.
  TGridFilterType GetFilterType() const;
  void SetFilterType(TGridFilterType Value);
  // ACol is in IgnoreColumns.
  bool IsIgnoredColumn(Integer ACol) const;
  Integer NumHiddenColumns() const;
  Integer GetAllColCount() { return TotalColCount(); }
  Integer GetAllRowCount() { return GetRowCount() + NumHiddenRows(); }
  Integer GetRealRow() { return DisplToRealRow(GetRowEx()); }
  Integer GetRealCol() { return DisplToRealCol(GetCol()); }
  // False for an index outside the real columns.
  bool IsHiddenColumn(Integer ColIndex) const;
  // Width by real column: the saved width of a hidden column.
  Integer GetAllColWidths(Integer Index);
  void SetAllColWidths(Integer Index, Integer Value);
  // True, and ignored, outside the map.
  bool GetVisibleCol(Integer Pos) const;
  void SetVisibleCol(Integer Pos, bool Value);
  // Real indexes, inclusive. The last shown column is never hidden; no cell moves.
  void HideColumn(Integer ColIndex) { HideColumns(ColIndex, ColIndex); }
  void HideColumns(Integer FromCol, Integer ToCol);
  void UnHideColumn(Integer ColIndex) { UnHideColumns(ColIndex, ColIndex); }
  void UnHideColumns(Integer FromCol, Integer ToCol);
  void UnHideColumnsAll();
  // Current and top row in display rows.
  Integer GetRowEx() const { return GetRow(); }
  virtual void SetRowEx(Integer Value);
  Integer GetTopRowEx() const { return GetTopRow(); }
  // Only FixedRows .. RowCount - 1 are taken.
  void SetTopRowEx(Integer Value);
  // Ends the edit in progress, typed editor or default editor (editing/NeoStringGridEditEnd.cpp).
  virtual void HideInplaceEdit();

  // ===== column and row sizing (NeoStringGridSizing.cpp) =====
  // StretchAll and Stretch on, then every normal column shares the client width.
  void StretchColumns();
  void StretchRightColumn();
  // Records the widths (and the grid width) that SynchWithGrid scales from.
  void InitOrigColSizes();
  // Ends at the search panel while the search footer shows.
  TRect GetClientRect() override;
  // The mouse sizing state that the sizing notifications consume (the mouse handlers set it).
  void SetColumnSizing(Integer ACol, Integer StartWidth);
  void SetRowSizing(Integer ARow, Integer StartHeight);
  bool GetColSized() const;
  bool GetRowSized() const;
  void SetColSized(bool Value);
  void SetRowSized(bool Value);

protected:
  // The sizing line of the base grid: the grid's own dotted XOR line.
  void DrawSizingLine(Integer Pos, bool Vertical) override;

private:
  void WMSize(TMessage& Message);

public:
  // ===== scrolling and scroll bars (NeoStringGridScroll.cpp) =====
  // The grid's own copy of the bars, handed on to the base grid.
  TScrollStyle GetScrollBars() const;
  void SetScrollBars(TScrollStyle Value);
  TScrollType GetScrollType() const;
  // ssFlat and ssEncarta bring the common controls' flat bars, ssNormal and ssMetro give them up;
  // ssMetro (with a window) replaces the window's bars by overlay scroll controls.
  void SetScrollType(TScrollType Value);
  TColor GetScrollColor() const;
  void SetScrollColor(TColor Value);
  Integer GetScrollWidth() const;
  void SetScrollWidth(Integer Value);
  TScrollHintType GetScrollHints() const;
  void SetScrollHints(TScrollHintType Value);
  bool GetScrollProportional() const;
  void SetScrollProportional(bool Value);
  // The bars that stay shown when everything fits.
  TScrollBarAlways GetScrollBarAlways() const;
  void SetScrollBarAlways(TScrollBarAlways Value);
  bool GetScrollSynch() const;
  void SetScrollSynch(bool Value);
  // Brings a cell (display column, display row) into view.
  void ScrollInView(Integer ACol, Integer ARow, TScrollPosition Position = spMiddle);
  // A drag moving over the grid: inside a margin of DragScrollOptions the drag timer scrolls
  // towards that edge (InitialDelay first, RepeatDelay then); leaving the margins or the grid
  // frees the timer.
  void DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept);
  // Stores the position of the base cell's ctScrollbar graphic and repaints the cell.
  void SetScrollPosition(Integer ACol, Integer ARow, Integer Pos);
  // Fires OnScrollCell with the in-cell scroll bar's range.
  virtual void DoScrollCell(Integer ACol, Integer ARow, Integer AMax, Integer AMin, Integer APosition);

public:
  // ===== mouse wheel, IntelliPan and zoom (NeoStringGridWheel.cpp) =====
  // Adds Delta pixels to every column width and row height that stays positive (zero-sized ones
  // stay hidden). Nothing when the accumulated factor would leave -20 .. 20.
  virtual void Zoom(Integer Delta);
  virtual void ZoomReset();
  Integer GetZoomFactor() const;
  // Stores the factor and repaints (no size changes).
  void SetZoomFactor(Integer Value);
  bool GetEnableWheel() const;
  void SetEnableWheel(bool Value);
  bool GetIntelliZoom() const;
  void SetIntelliZoom(bool Value);
  TIntelliPan GetIntelliPan() const;
  void SetIntelliPan(TIntelliPan Value);
  bool GetUseScrollStyles() const;
  void SetUseScrollStyles(bool Value);
  // A row of height 0 (filtered out or hidden by size).
  bool IsSuppressedRow(Integer RowIndex) { return GetRowHeights(RowIndex) == 0; }

protected:
  // After a wheel step moved the current row by RowDelta: Handled (set by default) ends the message.
  virtual void DoWheelScrolled(Integer RowDelta, bool& Handled);
  bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;

public:
  // ===== moving columns and rows (NeoStringGridColumnMove.cpp) =====
  // Moves a column (display indexes) with everything kept per column: cells, width, suppression
  // record, visibility, saved width, order entry, sort column and sort list, current column and
  // cell controls. Records the column order first when none is recorded.
  void MoveColumn(Integer FromIndex, Integer ToIndex);
  // Moves a row (display indexes) with its height, cell controls and modified flag; nothing onto
  // the row of a visible floating footer.
  void MoveRow(Integer FromIndex, Integer ToIndex);
  // The order list becomes 0 .. ColCount - 1; the suppression records take every current width.
  void SetColumnOrder();
  // Shows every hidden column and moves the columns back into the recorded order.
  void ResetColumnOrder();
  // The recorded index of the column at display position Pos (the order recorded first when none
  // is; Pos itself when none can be), one more while grouped at or past the group column.
  Integer ColumnAtPosition(Integer Pos);
  // The first real column, hidden ones included, whose header text (row 0) is exactly AValue; -1
  // when none is.
  Integer ColumnByHeader(const String& AValue);
  // At each display position, the index the column there had when the order was recorded.
  TIntList* GetColumnOrder() const;
  // Width 0 for a column (display index) whose width is above 0, the width kept to come back.
  void SuppressColumn(Integer Index);
  bool GetEnhRowColMove() const;
  void SetEnhRowColMove(bool Value);
  // An enhanced move adjusted widths or heights (the button-up handler then leaves the cells alone).
  bool GetColMoveFlg() const;
  void SetColMoveFlg(bool Value);
  // The colour of the four arrows that show where a moved column or row lands: read from the up
  // arrow, set on all four.
  TColor GetArrowColor();
  void SetArrowColor(TColor Value);

protected:
  void ColumnMoved(Integer FromIndex, Integer ToIndex) override;
  void RowMoved(Integer FromIndex, Integer ToIndex) override;

private:

  // ---------------------------------------------------------------------------------------------
  // Cells
  // ---------------------------------------------------------------------------------------------
public:
  // ===== fonts, headers, lists =====
  TFont* GetFixedFont() const;
  // Copies the font and repaints.
  void SetFixedFont(TFont* Value);
  TFont* GetActiveCellFont() const;
  void SetActiveCellFont(TFont* Value);
  // The header lists (cells/NeoStringGridHeaders.cpp): a change of a list writes its texts into
  // the header row (column); removed items leave the texts already written.
  TStringList* GetColumnHeaders() const;
  void SetColumnHeaders(TStrings* Value);
  TStringList* GetRowHeaders() const;
  void SetRowHeaders(TStrings* Value);
  TStringList* GetLookupItems() const;
  // nullptr is ignored.
  void SetLookupItems(TStrings* Value);
  // The text editors complete typed text from LookupItems; LookupHistory adds each edited text
  // that is not there yet.
  bool GetLookup() const;
  void SetLookup(bool Value);
  bool GetLookupCaseSensitive() const;
  void SetLookupCaseSensitive(bool Value);
  bool GetLookupHistory() const;
  void SetLookupHistory(bool Value);

  // ===== look and behaviour properties =====
  const String& GetFloatFormat() const;
  void SetFloatFormat(const String& Value);
  const String& GetCheckTrue() const;
  void SetCheckTrue(const String& Value);
  const String& GetCheckFalse() const;
  void SetCheckFalse(const String& Value);
  TGridLook GetLook() const;
  // Setters that store a new value and repaint.
  TColor GetSelectionColor() const;
  void SetSelectionColor(TColor Value);
  TColor GetSelectionColorTo() const;
  void SetSelectionColorTo(TColor Value);
  TColor GetSelectionMirrorColor() const;
  void SetSelectionMirrorColor(TColor Value);
  TColor GetSelectionMirrorColorTo() const;
  void SetSelectionMirrorColorTo(TColor Value);
  TColor GetSelectionTextColor() const;
  void SetSelectionTextColor(TColor Value);
  bool GetSelectionColorMixer() const;
  void SetSelectionColorMixer(bool Value);
  Integer GetSelectionColorMixerFactor() const;
  // Clamped to 0 .. 100.
  void SetSelectionColorMixerFactor(Integer Value);
  bool GetSelectionRectangle() const;
  void SetSelectionRectangle(bool Value);
  bool GetSelectionResizer() const;
  void SetSelectionResizer(bool Value);
  bool GetShowFocusedSelectionColor() const;
  void SetShowFocusedSelectionColor(bool Value);
  bool GetShowDesignHelper() const;
  void SetShowDesignHelper(bool Value);
  // Also the base grid's show-selection flag.
  bool GetShowSelection() const;
  void SetShowSelection(bool Value);
  TColor GetActiveCellColor() const;
  void SetActiveCellColor(TColor Value);
  TColor GetActiveCellColorTo() const;
  void SetActiveCellColorTo(TColor Value);
  TColor GetHintColor() const;
  void SetHintColor(TColor Value);
  // Both also set the markup engine's highlight colours.
  TColor GetHighlightColor() const;
  void SetHighlightColor(TColor Value);
  TColor GetHighlightTextColor() const;
  void SetHighlightTextColor(TColor Value);
  // Also the markup engine's keep-line-breaks flag, which every grid shares.
  bool GetHTMLKeepLineBreak() const;
  void SetHTMLKeepLineBreak(bool Value);
  bool GetFlat() const;
  // Repaints unless loading.
  void SetFlat(bool Value);
  bool GetHovering() const;
  void SetHovering(bool Value);
  Integer GetMaxEditLength() const;
  // Also the open inplace editor's maximum length.
  void SetMaxEditLength(Integer Value);
  bool GetSizeWithForm() const;
  // True anchors the grid on all four sides, False on the left and top.
  void SetSizeWithForm(bool Value);
  bool GetSpreadSheet() const;
  // True switches on range selection and editing, the selection rectangle and resizer and the
  // smart clipboard; False only stores.
  void SetSpreadSheet(bool Value);
  // True, when not loading, sizes every normal column to its content with 10 pixels of padding.
  bool GetAutoSize() const;
  void SetAutoSize(bool Value) override;
  void SetXYOffset(TPoint Value);
  TPoint GetXYRTFOffset() const;
  void SetXYRTFOffset(TPoint Value);
  TBitmap* GetRowIndicator() const;
  // Repaints cell (0, current row).
  void SetRowIndicator(TBitmap* Value);
  TNeoHintInfo* GetOfficeHint() const;
  void SetOfficeHint(TNeoHintInfo* Value);
  // Component references, forgotten when the component goes.
  TCustomImageList* GetGridImages() const;
  void SetGridImages(TCustomImageList* Value);
  TComponent* GetCellChecker() const;
  void SetCellChecker(TComponent* Value);
  TPopupMenu* GetFixedDropDownMenu() const;
  void SetFixedDropDownMenu(TPopupMenu* Value);
  // The packed version: major, minor, release, build from the highest byte.
  virtual Integer GetVersionNr();
  // "major.minor.release.build" and the release date.
  virtual String GetVersionString();
  bool GetOwnsObjects() const;
  void SetOwnsObjects(bool Value);
  bool GetClearTextOnly() const;
  void SetClearTextOnly(bool Value);
  bool GetSaveHiddenCells() const;
  void SetSaveHiddenCells(bool Value);
  // With Multilinecells, multi-line cells are copied as spreadsheets do: line breaks as character
  // 11, the cell in double quotes.
  bool GetExcelClipboardFormat() const;
  void SetExcelClipboardFormat(bool Value);
  bool GetFixedColAlways() const;
  void SetFixedColAlways(bool Value);
  bool GetActiveCellShow() const;
  void SetActiveCellShow(bool Value);
  bool GetUseFixedFont() const;
  void SetUseFixedFont(bool Value);
  TAlignment GetDefaultAlignment() override;
  void SetDefaultAlignment(TAlignment Value);
  bool GetFixedRowAlways() const;
  void SetFixedRowAlways(bool Value);
  bool GetAutoThemeAdapt() const;
  // On a change: True applies the current Office theme and repaints; at run time with a window
  // (in a program) the window is registered with the theme notifier, or unregistered.
  void SetAutoThemeAdapt(bool Value);
  // The limits of auto-sizing: 0 or less is no limit, equal minimum and maximum neither.
  Integer GetMinRowHeight() const;
  void SetMinRowHeight(Integer Value);
  Integer GetMaxRowHeight() const;
  void SetMaxRowHeight(Integer Value);
  Integer GetMinColWidth() const;
  void SetMinColWidth(Integer Value);
  Integer GetMaxColWidth() const;
  void SetMaxColWidth(Integer Value);
  // Auto-sizing only ever widens columns and heightens rows.
  bool GetSizeGrowOnly() const;
  void SetSizeGrowOnly(bool Value);
  // AutoNumberCol and AutoNumberRow: the first index numbered, the number added, the order.
  Integer GetAutoNumberStart() const;
  void SetAutoNumberStart(Integer Value);
  Integer GetAutoNumberOffset() const;
  void SetAutoNumberOffset(Integer Value);
  TSortDirection GetAutoNumberDirection() const;
  void SetAutoNumberDirection(TSortDirection Value);
  bool GetIsComCtl6() const;
  bool GetIsWinXP() const;
  TPoint GetXYOffset() const;
  // The fixed-cell gradient.
  TColor GetNeoGradientFrom() const;
  void SetNeoGradientFrom(TColor Value);
  TColor GetNeoGradientTo() const;
  void SetNeoGradientTo(TColor Value);
  TColor GetNeoGradientMirrorFrom() const;
  void SetNeoGradientMirrorFrom(TColor Value);
  TColor GetNeoGradientMirrorTo() const;
  void SetNeoGradientMirrorTo(TColor Value);
  // The hover and pressed colours of the fixed-cell gradient: plain fields, which ControlLook's
  // gradient colours write.
  TColor GetNeoGradientHoverFrom() const;
  void SetNeoGradientHoverFrom(TColor Value);
  TColor GetNeoGradientHoverTo() const;
  void SetNeoGradientHoverTo(TColor Value);
  TColor GetNeoGradientHoverMirrorFrom() const;
  void SetNeoGradientHoverMirrorFrom(TColor Value);
  TColor GetNeoGradientHoverMirrorTo() const;
  void SetNeoGradientHoverMirrorTo(TColor Value);
  TColor GetNeoGradientHoverBorder() const;
  void SetNeoGradientHoverBorder(TColor Value);
  TColor GetNeoGradientDownFrom() const;
  void SetNeoGradientDownFrom(TColor Value);
  TColor GetNeoGradientDownTo() const;
  void SetNeoGradientDownTo(TColor Value);
  TColor GetNeoGradientDownMirrorFrom() const;
  void SetNeoGradientDownMirrorFrom(TColor Value);
  TColor GetNeoGradientDownMirrorTo() const;
  void SetNeoGradientDownMirrorTo(TColor Value);
  TColor GetNeoGradientDownBorder() const;
  void SetNeoGradientDownBorder(TColor Value);
  // Applies the look's gradient, line, selection and active-cell colours; glVista, glWin7 and
  // glOffice2007 apply a style preset (cells/NeoStringGridLook.cpp). Nothing for the current look.
  void SetLook(TGridLook Value);
  // URL display: a changed URLColor repaints only while URLShow is on; URLFull repaints whenever it
  // is set while URLShow is on (NeoGridLookSettings.cpp).
  TColor GetURLColor() const;
  void SetURLColor(TColor Value);
  bool GetURLFull() const;
  void SetURLFull(bool Value);
  bool GetURLShowInText() const;
  void SetURLShowInText(bool Value);

  // ===== cell fonts, kinds and painters =====
  // The cell's font: the grid's without a properties object, else the one scratch font holding
  // the cell's settings (every call overwrites it).
  TFont* GetCellFont(Integer ACol, Integer ARow);
  // The cell's read-only flag.
  bool GetReadOnly(Integer ACol, Integer ARow);
  // The kind of the cell's graphic: ctEmpty for a negative index, without graphic and for a slot
  // holding another class; ctRowCheckBox in column 0 under HotmailRowSelect.
  virtual TCellType GetCellType(Integer ACol, Integer ARow);
  // ===== the cell paint pipeline (cells/NeoStringGridPaint.cpp, cells/NeoStringGridTextPaint.cpp) =====
  // The whole control: the base grid's cells, the editor's frame, the empty area, OnPainted.
  void Paint() override;
  // Everything inside the grid lines of one cell (ACol display), in a fixed order, on one context.
  void DrawGridCell(TCanvas* Canvas, Integer ACol, Integer ARow, TRect ARect, TGridDrawState AState) override;
  // The graphic of cell (ACol real, ARow), nullptr for none, with its size, placement and whether
  // the text shows beside it.
  TCellGraphic* GetCellGraphicLayout(Integer ACol, Integer ARow, Integer& Width, Integer& Height, bool& DrawText,
                                     TCellHAlign& HAlign, TCellVAlign& VAlign);
  TFixedCellCover FixedCellCover(Integer ACol, Integer ARow, const TRect& AContent) override;
  // A rich-text cell (ACol real) rendered into Rect of any canvas at that canvas's resolution,
  // every font of its text Zoom points larger (the grid's zoom on screen; never below 1 point).
  void DrawRichTextCell(Integer ACol, Integer ARow, TCanvas* Canvas, TRect Rect, Integer Zoom = 0);
  // With SelectionRTFKeep a selected rich-text cell keeps its own text colours.
  bool GetSelectionRTFKeep() const;
  void SetSelectionRTFKeep(bool Value);
  bool GetNoDefaultDraw() const;
  void SetNoDefaultDraw(bool Value);
  bool GetNoImageAndText() const;
  void SetNoImageAndText(bool Value);
  bool GetEnhTextSize() const;
  void SetEnhTextSize(bool Value);
  bool GetHideFocusRect() const;
  void SetHideFocusRect(bool Value);
  TColor GetSelectionRectangleColor() const;
  void SetSelectionRectangleColor(TColor Value);
  bool GetUseSelectionTextColor() const;
  void SetUseSelectionTextColor(bool Value);
  bool UsesPlatformStyles() override;
  bool GetUsePlatformStyles() const;
  void SetUsePlatformStyles(bool Value);
  // Font, background, gradient colours, word wrap, alignment and draw state of a cell, decided in
  // a fixed order (cells/NeoStringGridCellVisuals.cpp). WithSelection (the base cell routine's
  // call) decides the selection colouring; DisplayIndex reads the data of column DisplToRealCol
  // (ACol), else of ACol itself.
  void GetVisualProperties(Integer ACol, Integer ARow, TGridDrawState& AState, bool Printing, bool WithSelection,
                           bool DisplayIndex, TBrush* ABrush, TColor& ColorTo, TColor& ColorMirror,
                           TColor& ColorMirrorTo, TFont* AFont, TAlignment& HAlign, TVAlignment& VAlign,
                           bool& WordWrap, TCellGradientDirection& GradientDirection) override;
  // The visual properties with the disabled font off; fixed, banded, gradient-backed and selected
  // cells get no colour, so that new cells never store one.
  void GetCellPropertyDefaults(Integer ACol, Integer ARow, TFont* AFont, TBrush* ABrush, TColor& ColorTo,
                               TColor& ColorMirror, TColor& ColorMirrorTo, TAlignment& HAlign, TVAlignment& VAlign,
                               bool& WordWrap, TCellGradientDirection& GradientDirection) override;
  // The pictures markup text names (not owned; forgotten when the container goes).
  class TPictureContainer* GetPictureContainer() const;
  void SetPictureContainer(TPictureContainer* Value);

  // ===== check boxes and radio groups in the control looks (cells/NeoStringGridCheckDraw.cpp) =====
  // One check box on Canvas (nullptr: the grid's canvas) in Style (csTheme drawn as csClassic on
  // an unthemed system). With IsTriState, TriState decides the checked and grayed states; in
  // right-to-left mode Rect is mirrored within the client width, or, while the footer panel
  // paints its cells unmirrored, widened by XYOffset.X at both sides.
  void DrawCheckBox(TRect Rect, bool Checked, bool Enabled, bool Grayed, TGridControlStyle Style,
                            bool IsTriState, TCheckBoxState TriState, TCanvas* Canvas = nullptr);
  // Count radio buttons in a row (Horizontal) or a column (upwards with Upward) with the captions
  // of Captions (nullptr: none), the item ItemIndex on (-1: the item whose caption is the text of
  // cell (Col, Row)); Scale multiplies the classic button size (1 on screen). Nothing for Count <= 0.
  void DrawRadioGroup(TCanvas* Canvas, TRect Rect, Integer Count, Integer ItemIndex, bool Horizontal,
                              bool Disabled, TStrings* Captions, bool Selected, Integer Col, Integer Row,
                              TGridControlStyle Style, Double Scale, bool Upward);

  // ===== cell graphic measuring (cells/NeoStringGridGraphicSize.cpp) =====
  // The size of a cell's graphic (real column) as laid out beside its text, (0, 0) without one:
  // on the grid's canvas at scale 1, ExtraHeight pixels kept free below a picture.
  virtual TPoint GetCellGraphicSize(Integer ACol, Integer ARow);
  virtual TPoint MeasureCellGraphic(Integer ACol, Integer ARow, Integer ExtraHeight);
  // On Canvas, text-based widths divided by Scale (a printer's factor when printing).
  virtual TPoint CalcCellGraphicSize(TCanvas* Canvas, Integer ACol, Integer ARow, Integer ExtraHeight, Double Scale);
  // The natural size for printing, pictures fitted into Width x Height; Scale is not used.
  virtual TPoint CalcPrintGraphicSize(Integer ACol, Integer ARow, Integer Width, Integer Height, Double Scale);
  // The names the printing code uses; each passes to the virtual operation above.
  void MeasureCellGraphic(Integer ACol, Integer ARow, TPoint& Size, Integer Extra) {
    Size = MeasureCellGraphic(ACol, ARow, Extra);
  }
  TPoint MeasureCellPrintGraphic(TCanvas* Canvas, Integer ACol, Integer ARow, Integer ExtraHeight, Double Scale) {
    return CalcCellGraphicSize(Canvas, ACol, ARow, ExtraHeight, Scale);
  }
  TPoint GetCellGraphicPrintSize(Integer ACol, Integer ARow, Integer Width, Integer Height, Double Scale) {
    return CalcPrintGraphicSize(ACol, ARow, Width, Height, Scale);
  }

  // ===== visual properties, alignment, formatted text and measuring =====
  // (cells/NeoStringGridCellVisuals.cpp, cells/NeoStringGridCellText.cpp)
  // The font a cell's text is measured with (ACol display, RCol real): the base font, the
  // properties' font and the colour relay.
  void GetFontProperties(Integer ACol, Integer RCol, Integer ARow, TGridDrawState& AState, TFont* AFont,
                         TBrush* ABrush, bool Remap);
  // The selection is painted at all: ShowSelection on and SelectionColor not clNone, and with
  // AutoHideSelection only while the grid's window has the keyboard focus
  // (editing/NeoStringGridEditRelays.cpp).
  virtual bool IsSelectionShown();
  struct TCellAlignment {
    TAlignment HAlign;
    TVAlignment VAlign;
  };
  // The alignment of a cell (real column): DefaultAlignment and VAlignment, numbers right-aligned
  // with AutoNumAlign (by a formula's computed value), else the properties' alignment; then the
  // alignment relay.
  TCellAlignment ResolveCellAlignment(Integer ACol, Integer ARow);
  // The text a cell is exported with (real column): its display text.
  virtual String ExportCell(Integer ACol, Integer ARow);
  // The text as displayed (real column): ExportCell, a number formatted by OnGetFloatFormat's
  // format; any failure while formatting leaves the plain text.
  virtual String GetFormattedCell(Integer ACol, Integer ARow);
  // The pixel size of a cell's text (real column) as the painter draws it, the right edge bounded.
  TSize GetCellTextSize(Integer ACol, Integer ARow, bool VS, bool SB);
  bool GetAutoNumAlign() const;
  void SetAutoNumAlign(bool Value);
  enum TFormatType { ftPlatform, ftExcel };
  TFormatType GetFormatType() const;
  void SetFormatType(TFormatType Value);
  // Set by the paint pass while a custom visual style paints the client background: secondary
  // band rows then keep Color.
  bool GetStyleBackground() const;
  void SetStyleBackground(bool Value);

  // ===== used cells, the save range, cell helpers (NeoStringGridCellHelpers.cpp) =====
  // The bounding box of the cells with display text, fixed cells included; (0, 0, 0, 0) when none.
  virtual TRect GetUsedCells();
  TRect UsedCells() { return GetUsedCells(); }
  // The rows and columns exports write: the fixed ones only with SaveFixedCells / SaveFixedRows /
  // SaveFixedCols.
  bool GetSaveFixedCells() const;
  void SetSaveFixedCells(bool Value);
  bool GetSaveFixedRows() const;
  void SetSaveFixedRows(bool Value);
  bool GetSaveFixedCols() const;
  void SetSaveFixedCols(bool Value);
  Integer SaveStartCol();
  Integer SaveStartRow();
  Integer SaveEndCol();
  Integer SaveEndRow();
  Integer SaveColCount();
  Integer SaveRowCount();
  // The cell under a screen point; -1 for a coordinate outside the cells.
  void ScreenToCell(TPoint Point, Integer& ACol, Integer& ARow);
  // Within 4 pixels of a sizable border: a column border in the fixed rows (and the row below
  // them) with goColSizing, or a row border in the fixed columns (and the column after them) with
  // goRowSizing.
  bool IsNearSizingEdge(Integer X, Integer Y);
  // The cell's display text as a date and time with the global format settings; 0 when empty or
  // not a date.
  Double GetDateTimes(Integer ACol, Integer ARow);
  // Exchanges the raw texts and the objects of two cells (real indexes): no events, no repaint.
  void SwapCells(TGridCoord FromCell, TGridCoord ToCell);
  // Each distinct text of a column once (sorted; the first form met when case is ignored), from the
  // saved texts of the normal rows and the rows held aside by filtering.
  std::unique_ptr<TStringList> DistinctValues(Integer ACol, bool CaseSensitive);
  // The text every export writes for a cell (real column): the displayed or stored text, empty
  // for a covered merged cell, a check box's check text, markup and rich text made plain, then
  // OnSaveCell.
  virtual String SaveCell(Integer ACol, Integer ARow);

  // ===== cell controls (NeoStringGridCellControls.cpp) =====
  // Embeds a control in a cell (real column): the grid becomes its parent and keeps it over the
  // cell; nullptr takes the cell's control out (the control is neither hidden nor freed).
  void SetCellControls(Integer ACol, Integer ARow, TControl* AControl);

  // ===== cell objects: attach, query and remove cell graphics (cells/NeoStringGridCell*.cpp) =====
  // Add attaches a graphic wrapping the caller's object or values, Create one that makes and owns
  // its object; both act on the addressed cell, as do Get and Remove. Has and Is tests act on the
  // base cell of a merged block. Negative indexes answer nil, false or ctEmpty; a slot holding an
  // object that is not a TCellGraphic counts as no graphic.
  // The cell's graphic; in column 0 with HotmailRowSelect the grid's shared row check box,
  // prepared for the row (nil only when the slot holds another class).
  virtual TCellGraphic* GetCellGraphic(Integer ACol, Integer ARow);
  // False only when the cell holds a TCellGraphic of a kind other than ctNone or with a comment.
  virtual bool GetCellEmpty(Integer ACol, Integer ARow);
  // The base cell shows its text as a control (data check box, data image, shared check boxes).
  bool HasDataGraphic(Integer ACol, Integer ARow);
  // ctImageList: the image index; ctBitmap, ctIcon: an id of the held object, equal for one
  // object and different between live objects; -1 otherwise.
  Integer GetCellImageIdx(Integer ACol, Integer ARow);
  virtual TCustomImageList* GetCellImageList();

  void AddBitmap(Integer ACol, Integer ARow, TBitmap* ABmp, bool Transparent, TCellHAlign hal, TCellVAlign val);
  TBitmap* CreateBitmap(Integer ACol, Integer ARow, bool Transparent, TCellHAlign hal, TCellVAlign val);
  TBitmap* GetBitmap(Integer ACol, Integer ARow);
  bool HasBitmap(Integer ACol, Integer ARow);
  void RemoveBitmap(Integer ACol, Integer ARow);
  void AddPicture(Integer ACol, Integer ARow, TPicture* APicture, bool Transparent, TStretchMode StretchMode,
                  Integer Padding, TCellHAlign hal, TCellVAlign val);
  TPicture* CreatePicture(Integer ACol, Integer ARow, bool Transparent, TStretchMode StretchMode, Integer Padding,
                          TCellHAlign hal, TCellVAlign val);
  TPicture* GetPicture(Integer ACol, Integer ARow);
  bool HasPicture(Integer ACol, Integer ARow);
  void RemovePicture(Integer ACol, Integer ARow);
  void AddFilePicture(Integer ACol, Integer ARow, TFilePicture* AFilePicture, bool Transparent,
                      TStretchMode StretchMode, Integer Padding, TCellHAlign hal, TCellVAlign val);
  TFilePicture* CreateFilePicture(Integer ACol, Integer ARow, bool Transparent, TStretchMode StretchMode,
                                  Integer Padding, TCellHAlign hal, TCellVAlign val);
  TFilePicture* GetFilePicture(Integer ACol, Integer ARow);
  bool HasFilePicture(Integer ACol, Integer ARow);
  void RemoveFilePicture(Integer ACol, Integer ARow);
  void AddIcon(Integer ACol, Integer ARow, TIcon* AIcon, TCellHAlign hal, TCellVAlign val);
  TIcon* CreateIcon(Integer ACol, Integer ARow, TCellHAlign hal, TCellVAlign val);
  void RemoveIcon(Integer ACol, Integer ARow);
  // The object is not owned; Get is nil for other kinds.
  void AddInterfacedCell(Integer ACol, Integer ARow, TInterfacedPersistent* AObject);
  TInterfacedPersistent* GetInterfacedCell(Integer ACol, Integer ARow);
  void RemoveInterfacedCell(Integer ACol, Integer ARow);
  // Image kinds need GridImages (nothing without it); data pictures need PictureContainer.
  void AddImageIdx(Integer ACol, Integer ARow, Integer Aidx, TCellHAlign hal, TCellVAlign val);
  bool GetImageIdx(Integer ACol, Integer ARow, Integer& Idx);
  void SetImageIdx(Integer ACol, Integer ARow, Integer Idx);
  void RemoveImageIdx(Integer ACol, Integer ARow);
  // Writes Aidx as the text of a cell whose display text is empty.
  void AddDataImage(Integer ACol, Integer ARow, Integer Aidx, TCellHAlign hal, TCellVAlign val);
  bool HasDataImage(Integer ACol, Integer ARow);
  // Clears the cell text too, whatever the kind was.
  void RemoveDataImage(Integer ACol, Integer ARow);
  // Writes AName as the text of a cell whose text is empty.
  void AddDataPicture(Integer ACol, Integer ARow, const String& AName, TCellHAlign hal, TCellVAlign val);
  bool HasDataPicture(Integer ACol, Integer ARow);
  // Clears the cell text too.
  void RemoveDataPicture(Integer ACol, Integer ARow);
  // Dir 0 lays the images side by side, any other value stacks them; a change of the list repaints
  // the cell.
  void AddMultiImage(Integer ACol, Integer ARow, Integer Dir, TCellHAlign hal, TCellVAlign val);
  TIntList* GetCellImages(Integer ACol, Integer ARow);
  void RemoveMultiImage(Integer ACol, Integer ARow);

  // Progress bars right-justify the cell with AutoNumAlign; HasProgress is for ctProgress only.
  void AddProgress(Integer ACol, Integer ARow, TColor FGColor, TColor BKColor);
  void AddProgressEx(Integer ACol, Integer ARow, TColor FGColor, TColor FGTextColor, TColor BKColor,
                     TColor BKTextColor);
  void AddProgressFormatted(Integer ACol, Integer ARow, TColor FGColor, TColor FGTextColor, TColor BKColor,
                            TColor BKTextColor, const String& Fmt, Integer Min, Integer Max, Double Scale);
  bool HasProgress(Integer ACol, Integer ARow);
  void RemoveProgress(Integer ACol, Integer ARow);
  void AddNeoProgress(Integer ACol, Integer ARow, Integer Min, Integer Max);
  void RemoveNeoProgress(Integer ACol, Integer ARow);
  void AddProgressPie(Integer ACol, Integer ARow, TColor Color, Integer Value);
  void SetProgressPie(Integer ACol, Integer ARow, Integer Value);
  void RemoveProgressPie(Integer ACol, Integer ARow);
  void AddRangeIndicator(Integer ACol, Integer ARow, Integer Range, TColor NegColor, TColor PosColor, bool ShowValue);
  void RemoveRangeIndicator(Integer ACol, Integer ARow);
  void AddShape(Integer ACol, Integer ARow, TCellShape Shape, TColor FillColor, TColor LineColor, TCellHAlign hal,
                TCellVAlign val);
  bool HasShape(Integer ACol, Integer ARow);
  // Set does not repaint; Get is clNone for a cell that is no shape.
  void SetShapeColor(Integer ACol, Integer ARow, TColor FillColor);
  TColor GetShapeColor(Integer ACol, Integer ARow);
  void RemoveShape(Integer ACol, Integer ARow);
  void AddRating(Integer ACol, Integer ARow, Integer Scale, TColor FillColor, TColor EmptyColor);
  bool HasRating(Integer ACol, Integer ARow);
  void RemoveRating(Integer ACol, Integer ARow);

  // Page size 0, range 100; with AutoRange the range follows the text (CellTextChanged).
  void AddScrollBar(Integer ACol, Integer ARow, bool AutoRange);
  bool HasScrollBar(Integer ACol, Integer ARow);
  bool HasAutoRangeScrollBar(Integer ACol, Integer ARow);
  // -1 without scroll bar.
  Integer GetScrollPosition(Integer ACol, Integer ARow);
  void SetScrollProp(Integer ACol, Integer ARow, TScrollProp Prop);
  // (-1, -1) without scroll bar.
  TScrollProp GetScrollProp(Integer ACol, Integer ARow);
  void RemoveScrollBar(Integer ACol, Integer ARow);

  void AddButton(Integer ACol, Integer ARow, Integer bw, Integer bh, const String& Caption, TCellHAlign hal,
                 TCellVAlign val);
  void AddBitButton(Integer ACol, Integer ARow, Integer bw, Integer bh, const String& Caption, TBitmap* Glyph,
                    TCellHAlign hal, TCellVAlign val);
  TBitmap* CreateBitButton(Integer ACol, Integer ARow, Integer bw, Integer bh, const String& Caption,
                           TCellHAlign hal, TCellVAlign val);
  // Display column: the graphic of its real column, whatever its kind; repaints the display cell.
  void SetButtonText(Integer ACol, Integer ARow, const String& Caption);
  String GetButtonText(Integer ACol, Integer ARow);
  // ctButton, ctBitButton or ctVirtButton on the base cell.
  bool HasButton(Integer ACol, Integer ARow);
  // A ctButton, else a ctBitButton.
  void RemoveButton(Integer ACol, Integer ARow);
  void RemoveBitButton(Integer ACol, Integer ARow);
  void RemoveAllButtons();

  // Attached to an icon, check box or radio button; a ctBalloon graphic on a cell without one.
  void AddBalloon(Integer ACol, Integer ARow, const String& Title, const String& Text, TBalloonIcon Icon);
  void RemoveBalloon(Integer ACol, Integer ARow);
  // ctBalloon on the base cell only.
  bool HasBalloon(Integer ACol, Integer ARow);
  // The cell itself: a ctBalloon graphic or a host carrying a balloon.
  bool IsBalloon(Integer ACol, Integer ARow, String& Title, String& Text, TBalloonIcon& Icon);

  // The collapsed height is the row's height now.
  void AddExpand(Integer ACol, Integer ARow, Integer ExpandedHeight);
  bool HasExpand(Integer ACol, Integer ARow);
  bool GetExpandState(Integer ACol, Integer ARow);
  void RemoveExpand(Integer ACol, Integer ARow);

  // Add writes s as the cell text; Set turns the cell's graphic of any kind (or a new one) into
  // ctRotated.
  void AddRotated(Integer ACol, Integer ARow, Integer AAngle, const String& s);
  void SetRotated(Integer ACol, Integer ARow, Integer AAngle);
  bool IsRotated(Integer ACol, Integer ARow, Integer& aAngle);
  void RemoveRotated(Integer ACol, Integer ARow);

  // A comment keeps the kind of an existing graphic, else takes a new ctNone one.
  void AddComment(Integer ACol, Integer ARow, const String& Comment);
  void AddColorComment(Integer ACol, Integer ARow, const String& Comment, TColor Color);
  String GetComment(Integer ACol, Integer ARow);
  void SetComment(Integer ACol, Integer ARow, const String& Comment);
  void RemoveComment(Integer ACol, Integer ARow);
  void RemoveAllComments();
  // A marked range of the cell text, on the existing graphic or a new ctEmpty one.
  void AddMarker(Integer ACol, Integer ARow, Integer ErrPos, Integer ErrLen);
  void GetMarker(Integer ACol, Integer ARow, Integer& ErrPos, Integer& ErrLen);
  void RemoveMarker(Integer ACol, Integer ARow);
  void RemoveAllMarkers();

  // Relays of the painters and editors.
  virtual void DoProgressColor(Integer ACol, Integer ARow, TColor& ColorFG, TColor& ColorBK, TColor& TextColorFG,
                               TColor& TextColorBK);
  // OnRatingChange with Allow true beforehand; its answer.
  bool DoRatingChange(Integer ACol, Integer ARow, Double& NewRate);

  // ===== check boxes and radio buttons in cells (cells/NeoStringGridCheckBoxes.cpp,
  // cells/NeoStringGridCheckStates.cpp, cells/NeoStringGridCheckToggle.cpp,
  // cells/NeoStringGridRadioButtons.cpp) =====
  // A check box keeps its state by kind: ctCheckBox in CellBoolean, ctDataCheckBox and
  // ctVirtCheckBox in the cell text (checked when it is the check-true text), ctRowCheckBox in the
  // row selection (column 0 under HotmailRowSelect), ctTriStateCheckBox in CellCheckBoxState.
  // Added boxes and radio buttons sit before the text, flat, placed vertically by VAlignment.
  // A data box keeps a text that is the CheckTrue or CheckFalse property already.
  void AddCheckBox(Integer ACol, Integer ARow, bool State, bool Data);
  // The tri-state box and the radio buttons raise Exception "Invalid cell" for a negative index or
  // one beyond the stored cells (hidden ones included), the grid unchanged.
  void AddCheckBox(Integer ACol, Integer ARow, TCheckBoxState State);
  // The column operations of check boxes start at the last fixed row with CheckAllCheck (the
  // check-all box), else at the first normal row. AddCheckBoxColumn ends above the fixed footers,
  // skips summary rows, gives node rows a tri-state box, and adds nothing to column 0 under
  // HotmailRowSelect.
  void AddCheckBoxColumn(Integer ACol, bool DefaultState, bool DataCheckBox);
  void AddTriStateCheckBoxColumn(Integer ACol, TCheckBoxState State);
  void RemoveCheckBoxColumn(Integer ACol);
  // ctCheckBox, ctDataCheckBox and ctTriStateCheckBox only, with a balloon they carry.
  void RemoveCheckBox(Integer ACol, Integer ARow);
  bool HasCheckBox(Integer ACol, Integer ARow);
  bool HasDataCheckBox(Integer ACol, Integer ARow);
  // The first two normal rows hold data check boxes.
  bool HasDataCheckBoxColumn(Integer ACol);
  // AddRadioButton is of group rgCol; the column operations span the normal rows.
  void AddRadioButton(Integer ACol, Integer ARow, bool State);
  void AddRadioButtonGroup(Integer ACol, Integer ARow, TRadioButtonGroup Group, bool State);
  void AddRadioButtonColumn(Integer ACol);
  void AddRadioButtonGroupColumn(Integer ACol);
  void RemoveRadioButton(Integer ACol, Integer ARow);
  void RemoveRadioButtonColumn(Integer ACol);
  bool HasRadioButton(Integer ACol, Integer ARow);
  bool HasRadioButtonGroup(Integer ACol, Integer ARow, TRadioButtonGroup Group);
  bool IsRadioButtonChecked(Integer ACol, Integer ARow);
  // Radio groups (ctRadio): the items in a string list, the selected item in CellIndex, the
  // layout in CellBoolean (DirRadio <> 0: side by side). AddRadio keeps the caller's list (not
  // owned); CreateRadio makes an owned empty one.
  void AddRadio(Integer ACol, Integer ARow, Integer DirRadio, Integer IdxRadio, TStrings* sl);
  TStrings* CreateRadio(Integer ACol, Integer ARow, Integer DirRadio, Integer IdxRadio);
  void RemoveRadio(Integer ACol, Integer ARow);
  bool IsRadio(Integer ACol, Integer ARow);
  // CellIndex of the base cell's graphic of any kind; true when it is a radio group.
  bool GetRadioIdx(Integer ACol, Integer ARow, Integer& IdxRadio);
  // Writes CellIndex of the cell's graphic of any kind (-1 also empties the cell text) and
  // repaints; true when it is a radio group.
  bool SetRadioIdx(Integer ACol, Integer ARow, Integer IdxRadio);
  TStrings* GetRadioStrings(Integer ACol, Integer ARow);

  // States. While rows are hidden ARow is a real row and the graphic is that of the real cell's
  // properties object, else the one the grid shows for that row (its text read and written by
  // real row); without hidden rows it is the cell's. The getters answer whether
  // the cell holds a box they understand (State unchanged when not); the Boolean getter passes a
  // tri-state box over unless it is read by real row.
  bool GetCheckBoxState(Integer ACol, Integer ARow, bool& State);
  bool GetCheckBoxState(Integer ACol, Integer ARow, TCheckBoxState& State);
  bool IsChecked(Integer ACol, Integer ARow);
  // Without events. The TCheckBoxState setter changes tri-state boxes only.
  bool SetCheckBoxState(Integer ACol, Integer ARow, bool State);
  bool SetCheckBoxState(Integer ACol, Integer ARow, TCheckBoxState State);
  // ARow a display row; OnCheckBoxChange only for a box whose state really changes (a tri-state
  // box is set without event and answers false).
  bool SetCheckBoxStateNotify(Integer ACol, Integer ARow, bool Value);
  // SetCheckBoxStateNotify for every normal row.
  void CheckAll(Integer ACol);
  void UnCheckAll(Integer ACol);
  // Toggles a check box as a click or key does (FromUser asks CanEditCell unless
  // CheckAlwaysActive): OnCheckBoxCanToggle may veto; a row check box toggles its cell text; with
  // Grouping.AutoCheckGroup a node's box sets its rows' and a child's box its node's; then
  // OnCheckBoxChange, GridModified and the undo record of the check texts. False when nothing
  // toggled.
  virtual bool ToggleCellCheck(Integer ACol, Integer ARow, bool FromUser);
  // Checks a radio button and clears the checked ones of its run (rgCol up and down the column,
  // rgRow along the row, each walk ending at the first cell without one). True and GridModified
  // also for a button that was checked already.
  virtual bool ToggleRadioButton(Integer ACol, Integer ARow, bool FromUser);
  // The base cell's radio button takes State alone; false for another kind.
  bool SetRadioButtonState(Integer ACol, Integer ARow, bool State);
  // Checks the radio button at column (row) Index of a row (column) and clears the others.
  void SetRadioButtonRowIndex(Integer ARow, Integer Index);
  void SetRadioButtonColumnIndex(Integer ACol, Integer Index);
  // The first normal row with a checked radio button; -1 when none.
  Integer GetRadioButtonColumnIndex(Integer ACol);
  // Moves a radio group's selection to the next item (after the last: the first) and writes the
  // item as the cell text. Always false.
  bool CycleRadioGroup(Integer ACol, Integer ARow, bool FromUser);
  // Whether (X, Y) hits the check box or radio button of the cell (real column): the whole cell
  // unless MouseActions.PreciseCheckBoxCheck, else the box where the painter places it.
  bool IsInCheckBox(Integer ACol, Integer ARow, Integer X, Integer Y);
  virtual void DoCheckBoxChange(Integer ACol, Integer ARow, bool State);
  // Set while the grid holds changes of the user's (the editors, row keys, check boxes).
  bool GetGridModified() const;
  void SetGridModified(bool Value);
  // The column the rows are grouped on, -1 when not grouped (the data folder's grouping sets it).
  Integer GetGroupColumn() const;
  // True while a narrow-down filter is applied (the data folder's filtering sets it).
  bool IsNarrowedDown();

protected:
  // Attaches a new empty graphic (ctNone) to the cell, freeing the cell's own old one; nil for an
  // index outside the stored cells.
  TCellGraphic* CreateCellGraphic(Integer ACol, Integer ARow);
  // Detaches and frees the cell's own graphic (never a shared one); false when it has none.
  bool RemoveCellGraphic(Integer ACol, Integer ARow);
  bool RemoveCellGraphicOfType(Integer ACol, Integer ARow, TCellType T);
  // The kind of the base cell's graphic lies in Kinds.
  bool HasCellTypeIn(Integer ACol, Integer ARow, TCellTypes Kinds);

public:
  // ===== typed values, cell properties, headers and fills (cells/NeoStringGridCellValues.cpp,
  // cells/NeoStringGridCellProps.cpp, cells/NeoStringGridHeaders.cpp) =====
  // Ints, Floats, Dates, Times and DateTimes address cells as displayed; AllInts and AllFloats by
  // real row. The readers raise ENeoGridError "Cell does not contain integer value" ("... a
  // float value") when the text is not a number, and leave the cell as it is.
  Integer GetInts(Integer ACol, Integer ARow);
  Integer GetAllInts(Integer ACol, Integer ARow);
  void SetAllInts(Integer ACol, Integer ARow, Integer Value);
  Double GetFloats(Integer ACol, Integer ARow);
  Double GetAllFloats(Integer ACol, Integer ARow);
  void SetAllFloats(Integer ACol, Integer ARow, Double Value);
  // FloatFormat, or the format OnGetFloatFormat gives when it sets IsFloat.
  virtual String GetFloatFormat(Integer ACol, Integer ARow);
  // The runtime's date and time conversions; their EConvertError passes on. A date (date and time)
  // at or below 0 empties the cell unless ShowNullDates.
  TDateTime GetDates(Integer ACol, Integer ARow);
  void SetDates(Integer ACol, Integer ARow, TDateTime Value);
  TDateTime GetTimes(Integer ACol, Integer ARow);
  void SetTimes(Integer ACol, Integer ARow, TDateTime Value);
  void SetDateTimes(Integer ACol, Integer ARow, TDateTime Value);
  bool GetShowNullDates() const;
  void SetShowNullDates(bool Value);
  // The VALUE of the markup form control ID in the cell; empty (and nothing written) without one.
  String GetCtrlVal(Integer ACol, Integer ARow, const String& ID);
  void SetCtrlVal(Integer ACol, Integer ARow, const String& ID, const String& Value);
  // ----- cell access by real row and by other index spaces (data/NeoStringGridCellAccess.cpp)
  // (real column, real row): a hidden row is served from its hidden-row strings (index = real
  // column), a shown row from display row RealToDisplRow. Readers answer "" / nullptr for a negative
  // index; the raw readers do not grow a hidden row and answer "" / nullptr past its strings,
  // writers grow it. GetCellsEx grows it and runs the display-text hook. SetObjectsEx ignores a
  // hidden row's column outside the grid's columns.
  String GetCellsEx(Integer ACol, Integer ARow);
  void SetCellsEx(Integer ACol, Integer ARow, const String& Value);
  String GetGridCellsEx(Integer ACol, Integer ARow);
  void SetGridCellsEx(Integer ACol, Integer ARow, const String& Value);
  String GetWideCellsEx(Integer ACol, Integer ARow);
  void SetWideCellsEx(Integer ACol, Integer ARow, const String& Value);
  // The cell's user object (of its properties object); a hidden cell without properties gets a
  // properties object of its own with a new cell's defaults.
  TObject* GetObjectsEx(Integer ACol, Integer ARow);
  void SetObjectsEx(Integer ACol, Integer ARow, TObject* AObject);
  // The stored object of a cell (its properties object) by real row; nullptr when none.
  TObject* GetRealRowObject(Integer ACol, Integer ARow);
  // The strings of the hidden row whose index is Idx; nullptr when that row is shown.
  TStrings* GetHiddenRowCells(Integer Idx);
  // (display column, row).
  String GetRealCell(Integer ACol, Integer ARow);
  void SetRealCell(Integer ACol, Integer ARow, const String& Value);
  // (column index before any column move, row).
  String GetOriginalCells(Integer ACol, Integer ARow);
  void SetOriginalCells(Integer ACol, Integer ARow, const String& Value);
  // The display position of the column whose recorded index is ACol (ACol without a recorded
  // order or when none has it), one less while grouped past the group column.
  Integer ColumnPosition(Integer ACol);
  // (column, unsorted row), through the sort cross-reference.
  String GetUnSortedCell(Integer ACol, Integer ARow);
  void SetUnSortedCell(Integer ACol, Integer ARow, const String& Value);
  // The sorted row of an unsorted one and back; UnSortedRowIndex answers the list's count for a
  // row it does not hold.
  Integer SortedRowIndex(Integer ARow);
  Integer UnSortedRowIndex(Integer ARow);
  // The cell's display text (GetCellEx) as a wide string, and back.
  void SetWideCells(Integer ACol, Integer ARow, const String& Value);
  // The cell's text loaded into a rich edit (rich text stays rich); an empty cell clears it.
  void CellToRich(Integer ACol, Integer ARow, TRichEdit* RichEditor);
  // Per-cell properties (real column, display row). Readers answer the defaults for a cell without
  // a properties object and create none (GetWordWraps excepted); writers create it and repaint the
  // cell unless updating (ColorsTo and GradientDir always). Font sizes are points.
  TColor GetColors(Integer ACol, Integer ARow);
  void SetColors(Integer ACol, Integer ARow, TColor Value);
  TColor GetColorsTo(Integer ACol, Integer ARow);
  void SetColorsTo(Integer ACol, Integer ARow, TColor Value);
  TCellGradientDirection GetGradientDir(Integer ACol, Integer ARow);
  void SetGradientDir(Integer ACol, Integer ARow, TCellGradientDirection Value);
  TColor GetFontColors(Integer ACol, Integer ARow);
  void SetFontColors(Integer ACol, Integer ARow, TColor Value);
  TFontStyles GetFontStyles(Integer ACol, Integer ARow);
  void SetFontStyles(Integer ACol, Integer ARow, TFontStyles Value);
  String GetFontNames(Integer ACol, Integer ARow);
  void SetFontNames(Integer ACol, Integer ARow, const String& Value);
  Integer GetFontSizes(Integer ACol, Integer ARow);
  void SetFontSizes(Integer ACol, Integer ARow, Integer Value);
  TAlignment GetAlignments(Integer ACol, Integer ARow);
  void SetAlignments(Integer ACol, Integer ARow, TAlignment Value);
  bool GetWordWraps(Integer ACol, Integer ARow);
  void SetWordWraps(Integer ACol, Integer ARow, bool Value);
  // The font's name, height, style and colour.
  void SetCellFont(Integer ACol, Integer ARow, TFont* Value);
  // Rectangles of cells: every column Left .. Right, every row Top .. Bottom (none when Right <
  // Left); the tests are true for an empty rectangle.
  void SetFontStyle(const TGridRect& GridRect, TFontStyle AStyle, bool DoSet);
  bool IsFontStyle(const TGridRect& GridRect, TFontStyle AStyle);
  void SetCellColor(const TGridRect& GridRect, TColor AColor);
  void SetCellTextColor(const TGridRect& GridRect, TColor AColor);
  void SetCellFontName(const TGridRect& GridRect, const String& AFontName);
  void SetCellFontSize(const TGridRect& GridRect, Integer AFontSize);
  void SetAlignment(const TGridRect& GridRect, TAlignment AAlignment);
  bool IsAlignment(const TGridRect& GridRect, TAlignment AAlignment);
  virtual void ClearRect(const TGridRect& ARect) { ClearRect(ARect.Left, ARect.Top, ARect.Right, ARect.Bottom); }
  // Header texts: backslash-n becomes a line break.
  void ShowColumnHeaders();
  void ShowRowHeaders();
  void ClearColumnHeaders();
  void ClearRowHeaders();
  // Fills over every cell with DoFixed, else over the normal cells; the footer is recalculated after.
  void TextFill(bool DoFixed, const String& Txt);
  // Fmt with the arguments (column, row).
  void FormatFill(bool DoFixed, const String& Fmt);
  // Random integers 0 .. Rnd - 1.
  void RandomFill(bool DoFixed, Integer Rnd);
  // "column:row".
  void LinearFill(bool DoFixed);
  // GetVersionNr as "major.minor.release.build"; writing is ignored.
  String GetVersion();
  void SetVersion(const String& Value) { (void)Value; }
  // The print width and offset of a column (hidden ones counted) as the last print layout made
  // them, 0 before any; outside 0 .. AllColCount - 1 ENeoGridError "Columns is not in valid range".
  Integer GetPrintColWidth(Integer ACol);
  Integer GetPrintColOffset(Integer ACol);
  // The text inset of a cell: XYOffset once with XYOffsetTopLeftOnly, twice otherwise.
  Integer GetTotalXOffset();
  Integer GetTotalYOffset();
  // The most text lines of a cell of the row's visible columns (as shown); 1 without
  // Multilinecells.
  Integer MaxLinesInRow(Integer ARow);
  // The longest line (characters) of a column's export texts over all rows (ACol real); only the
  // first line of each text without Multilinecells.
  Integer MaxColumnLineLength(Integer ACol);
  // Measures Text in the canvas font into Size, shrinks Rect by 2 on every side and moves its
  // top-left to where Text turned by Angle degrees starts (RotatedTextOrigin).
  void PlaceRotatedText(TRect& Rect, TSize& Size, Integer VAlign, Integer HAlign, const String& Text, Integer Angle);
  bool GetXYOffsetTopLeftOnly() const;
  void SetXYOffsetTopLeftOnly(bool Value);
  // After the base grid's event: the first URL linked (URLShowInText) and a node row's group count
  // appended in column 1 (Grouping.ShowGroupCount).
  void DoGetDisplText(Integer ACol, Integer ARow, String& Value) final;
  // Nodes: HasNodes while the node count is above 0; the indent is the node-column cell's level
  // times CellNode.NodeIndent.
  bool HasNodes() override;
  Integer GetNodeIndent(Integer ARow) override;
  // Sub-nodes of a node row (0 without nodes).
  Integer GetSubNodeCount(Integer ARow);

  // ===== highlighting, marking and checking (cells/NeoStringGridHighlight.cpp) =====
  // Occurrences of Text in S wrapped in the tag "hi" (highlight) or "e" (mark), and the tags removed.
  String HilightText(bool DoCase, const String& S, const String& Text);
  String UnHilightText(const String& S);
  String MarkText(bool DoCase, const String& S, const String& Text);
  String UnMarkText(const String& S);
  void HilightInCell(bool DoCase, Integer Col, Integer Row, const String& HiText, bool FullText);
  void HilightInCol(bool DoFixed, bool DoCase, Integer Col, const String& HiText, bool FullText);
  void HilightInRow(bool DoFixed, bool DoCase, Integer Row, const String& HiText, bool FullText);
  void HilightInGrid(bool DoFixed, bool DoCase, const String& HiText, bool FullText);
  void MarkInCell(bool DoCase, Integer Col, Integer Row, const String& HiText);
  void MarkInCol(bool DoFixed, bool DoCase, Integer Col, const String& HiText);
  void MarkInRow(bool DoFixed, bool DoCase, Integer Row, const String& HiText);
  void MarkInGrid(bool DoFixed, bool DoCase, const String& HiText);
  void UnHilightInCell(Integer Col, Integer Row);
  void UnHilightInCol(bool DoFixed, Integer Col);
  void UnHilightInRow(bool DoFixed, Integer Row);
  void UnHilightInGrid(bool DoFixed);
  void UnMarkInRow(bool DoFixed, Integer Row);
  void UnMarkInGrid(bool DoFixed);
  // The cell checker over cells; true without a checker (CellChecker a TNeoStringGridCheck).
  bool CheckCell(Integer Col, Integer Row);
  bool CheckCells(Integer FromCol, Integer FromRow, Integer ToCol, Integer ToRow);
  bool CheckCol(bool DoFixed, Integer Col);
  bool CheckRow(bool DoFixed, Integer Row);
  bool CheckGrid(bool DoFixed);

public:
  // ===== looks, style presets, themes and scaling (cells/NeoStringGridStyles.cpp,
  //       cells/NeoStringGridScale.cpp) =====
  // A style preset: the common part, then the preset's colours; AppColor (clNone for none) gives
  // the hover, pressed and active-cell colours of the newest presets.
  virtual void SetStyleAndAppColor(TNeoGridStyle AStyle, TColor AppColor);
  virtual void SetStyle(TNeoGridStyle AStyle) { SetStyleAndAppColor(AStyle, clNone); }
  // The styler's entry points: UIStyle, then the preset (none for tsCustom).
  void SetComponentStyleAndAppColor(TNeoStyle AStyle, TColor AppColor) override;
  void SetComponentStyle(TNeoStyle AStyle) override { SetComponentStyleAndAppColor(AStyle, clNone); }
  // AStyle to the drop-down editors made so far: the colour, image, grid, detail and time pickers,
  // the calculator and the memo (the track bar and the grid dropdown keep theirs).
  void SetEditorsStyle(TNeoStyle AStyle);
  TNeoStyle GetUIStyle() const;
  void SetUIStyle(TNeoStyle Value) { SetComponentStyle(Value); }
  // The flat look of the tones: classic look, metro scroll bars, glyph check boxes.
  void SetColorTones(TColorTones ATones) override;
  // One of the XP colour schemes, written straight into the gradient and active-cell fields.
  void SetTheme(TXPColorScheme Scheme);
  // At run time: the style of the desktop's Office theme, once per change of theme.
  void ApplyOfficeTheme();
  // Takes the active custom visual style's colours into the grid, or (Reset) gives the grid its
  // own colours back.
  void AdaptStyleServicesColors(bool Reset);
  // The elements the style paints; the grid's colours follow the change at once.
  void SetStyleElements(TStyleElements Value) override;
  // The grid's own colours: window colour, grey lines, fixed lines on, dark texts.
  void RestoreOwnColors();

  // Scales the column widths, row heights and the row-height limits with the control.
  void ChangeScale(Integer M, Integer D) override;

protected:
  // Called after a styler's style was applied while the window exists.
  virtual void StyleChangedHook() {}

public:
  // ===== hooks and small helpers (cells/NeoStringGridHooks.cpp) =====
  // A header cell that shows the sort indicator: on SortSettings.Row (or a merged block over it)
  // with SortSettings.Show, in a grid with more than one row below the fixed rows.
  bool IsSortIndicatorCell(Integer ACol, Integer ARow);
  // Asked by the content painter when no OnGetAlignment handler is assigned.
  virtual bool AlignmentHook() { return false; }
  // Hides the window of the hover-button form.
  virtual void HideHoverButtonForm();

public:

  // ---------------------------------------------------------------------------------------------
  // Selection and navigation
  // ---------------------------------------------------------------------------------------------
  // ===== selection =====
  // (ColCount, RowCount) at both corners while the selection is parked.
  TGridRect GetSelection() const;
  // With ActiveCellShow the highlighted fixed row and column are repainted, with ActiveRowShow
  // the row Value.Bottom.
  void SetSelection(const TGridRect& Value);
  void FocusCell(Integer ACol, Integer ARow);
  // Parks the selection just outside the grid until UnHideSelection.
  void HideSelection();
  // The parked selection comes back; when it no longer lies inside, the first normal cell.
  void UnHideSelection();
  bool IsSelectionHidden() const;
  // Shows, hides, enables or disables the window scroll bars by whether all rows and columns fit.
  void UpdateScrollBars(bool Force);
  TColor GetBorderColor() const;
  // On a change, repaints the non-client border (when the parent's window exists).
  void SetBorderColor(TColor Value);
  bool GetIntegralHeight() const;
  // Applies the integral height to the current bounds at once.
  void SetIntegralHeight(bool Value);
  Integer GetWheelScrollLines() const;
  UINT GetWheelMsg() const;
  bool IsUpdating() const;
  TPanel* GetFooterPanel() const;
  TPanel* GetSearchPanel() const;
  String SearchPanelText();
  // The search panel as its own class (nullptr at design time).
  TSearchPanel* GetSearchPanelControl() const;

  // ===== selection models (display rows unless said otherwise) =====
  // Disjunct row flags. Reading outside RowCount + hidden rows raises ENeoGridError
  // "Invalid row N accessed" (with RowSelectPersistent it reads False, a negative row too).
  // Without DisjunctRowSelect a read tells whether the row lies in the range selection.
  bool GetRowSelect(Integer ARow);
  // Raises "Invalid row accessed" for a negative row or one past RowCount + hidden rows (while
  // FixedRows < RowCount). A change asks OnRowDisjunctSelect, which may veto it, and then
  // reports OnRowDisjunctSelected.
  void SetRowSelect(Integer ARow, bool State);
  // Column flags: read for any real column (hidden ones too), written only for shown columns;
  // otherwise "Invalid column accessed".
  bool GetColSelect(Integer ACol);
  void SetColSelect(Integer ACol, bool State);
  // Runs of rows or columns, cut at the end of the grid: the range selection, or the disjunct
  // flags in their modes.
  void SelectRows(Integer RowIndex, Integer RCount);
  void UnSelectRows(Integer RowIndex, Integer RCount);
  void SelectCols(Integer ColIndex, Integer CCount);
  void UnSelectCols(Integer ColIndex, Integer CCount);
  void SelectAll();
  // The current cell moves to (ToCol, ToRow), then the selection spans the range.
  void SelectRange(Integer FromCol, Integer ToCol, Integer FromRow, Integer ToRow);
  // Clears every set row flag (repainting the row, OnRowDisjunctSelected) and the row list.
  void ResetRowSelect();
  // ResetRowSelect; without DisjunctRowSelect the range selection is parked too.
  void ClearRowSelect();
  void ClearColSelect();
  // Copies the range selection's rows (columns) into the disjunct flags: rows inside set, the
  // others of the selection cleared; All visits every normal row. Unchanged when the selection's
  // top did not move since the last copy. True when a flag changed.
  bool SelectionToRowSelect(bool All);
  void SelectionToColSelect(bool All);
  Integer GetRowSelectCount();
  Integer GetColSelectCount();
  // The selected rows in the order they were selected (rows from FixedRows on).
  Integer GetSelectedRowListCount() const;
  Integer GetSelectedRowListItem(Integer Index) const;
  // Modified flags by real row; writing repaints the row's fixed cell.
  bool GetRowModified(Integer ARow) const;
  void SetRowModified(Integer ARow, bool Value);
  Integer ModifiedRowCount() const;
  // Disabled rows are skipped by navigation. Changing the current row's flag moves the current
  // row to the first enabled normal row.
  bool GetRowEnabled(Integer ARow) const;
  void SetRowEnabled(Integer ARow, bool Value);
  // The disjunct cell selection, as (column, row) pairs in the order they were selected.
  // Reading without DisjunctCellSelect tells whether the cell lies in the range selection.
  bool GetSelectedCells(Integer ACol, Integer ARow);
  void SetSelectedCells(Integer ACol, Integer ARow, bool Value);
  TGridCoord GetSelectedCell(Integer Index) const;
  // Without DisjunctCellSelect the list is rebuilt from the range selection first.
  Integer GetSelectedCellsCount();
  // The selection collapses to (FixedCols, FixedRows) and the cell list empties.
  void ClearSelectedCells();
  // ----- selection queries (data/NeoStringGridSelection.cpp)
  // Disjunct cells: the cells of the range, column by column, replace the list (an inverted range
  // leaves it empty). Otherwise a one-cell range moves the current cell there while the current
  // cell lies before the last column and row; any other range becomes the selection.
  void SelectCells(Integer FromCol, Integer FromRow, Integer ToCol, Integer ToRow);
  // Disjunct rows: the rows in the selected-rows list. Otherwise the selection's rows (0 while it
  // is hidden), cut at the footer rows, a merged first or last cell counting its span.
  Integer GetSelectedRowCount();
  // Disjunct columns: the set flags. Otherwise the selection's columns, a merged first or last
  // cell counting its span.
  Integer GetSelectedColCount();
  // The Index-th selected row (in selection order for disjunct rows); -1 past the last.
  Integer GetSelectedRow(Integer Index);
  // Invalidates, without erasing, the cells from Rect's top-left to its bottom-right cell.
  void InvalidateCellRange(const TGridRect& Rect);
  // The selection as text: cells joined by a tab, rows by CR LF (after every row for disjunct
  // rows, between rows otherwise); rich text as its plain text.
  String GetSelectedText();
  // Relay of every change of the range selection.
  virtual void SelectionChanged(Integer ALeft, Integer ATop, Integer ARight, Integer ABottom);
  void RegisterSelListener(std::shared_ptr<ITNeoStringGridSelect> AListener);
  void UnRegisterSelListener(const std::shared_ptr<ITNeoStringGridSelect>& AListener);
  void RegisterNotifier(TGridChangeNotifier* Item);
  void UnRegisterNotifier(TGridChangeNotifier* Item);

  // ===== cell navigation (display indexes) =====
  // The current column; a synchronised grid (SyncGrid.SelectionColumn) follows without its
  // OnClick firing. Ends an advance sequence.
  void SetCol(Integer Value);
  void GotoCell(Integer ACol, Integer ARow);
  // Focuses the grid, goes to the cell and opens the inplace editor.
  void EditCell(Integer ACol, Integer ARow);
  // The platform move with the anchor along and the cell scrolled into view.
  void MoveToCell(Integer ACol, Integer ARow);
  // Ask the cell-selection query for the current cell again.
  void Select() { SelectCell(GetCol(), GetRowEx()); }
  void UpdateEditMode() { Select(); }
  // A left press (and release with Release) at the cell's top-left + (2, 2) through the grid's
  // mouse handling, with OnMouseDown / OnMouseUp detached and every cell-selection query agreed.
  void SimulateCellClick(Integer ACol, Integer ARow, bool Release);
  // FixedCols, or 1 past the node column.
  Integer FirstNormalCol();
  // The fixed right columns that are not hidden.
  Integer VisibleFixedRightCols();
  // Whether navigation may stop at the cell: editable now while editing is on, else not fixed;
  // OnSelectCell has the last word.
  bool CanGotoCell(Integer ACol, Integer ARow);
  // The first (last) column of the row where navigation may stop; -1 when none.
  Integer FirstCellInRow(Integer ARow);
  Integer LastCellInRow(Integer ARow);
  Integer GotoFirstVisibleRow();
  Integer GotoFirstVisibleCol();
  Integer GotoLastVisibleRow();
  Integer GotoLastVisibleCol();
  virtual void GotoFirstRow() { SetRowEx(GetFixedRows()); }
  // The next row (column) of non-zero size from ARow (ACol) in the direction away from the
  // current row (column), past a merged block.
  Integer NextVisibleRow(Integer ARow);
  Integer NextVisibleCol(Integer ACol);
  Integer SkipHiddenCol(Integer ACol, bool Forward);
  Integer NextVisibleColumn(Integer ACol) { return NextVisibleCol(ACol); }
  Integer SkipHiddenColumns(Integer ACol, bool Forward) { return SkipHiddenCol(ACol, Forward); }
  Integer LastVisibleColumn() { return GotoLastVisibleCol(); }
  // The next cell after (ACol, ARow) in AdvanceDirection order where navigation may stop; (-1, -1)
  // when none is found before the end.
  void FindNextStopCell(Integer ACol, Integer ARow, TPoint& Cell);
  void NextEditableCell(Integer ACol, Integer ARow, Integer& NewCol, Integer& NewRow) {
    TPoint cell;
    FindNextStopCell(ACol, ARow, cell);
    NewCol = cell.x;
    NewRow = cell.y;
  }
  // Moves to the next (previous) cell after Enter per Navigation.AdvanceDirection.
  void AdvanceOnEnterKey(Integer ACol, Integer ARow, bool Force, bool FromEditor, bool Forward, bool Continue,
                         bool ShowEditor);
  // Editable at all (goEditing, RangeSelectAndEdit or the grid's own switch-off) and the cell
  // itself now (real column).
  bool IsEditable(Integer ACol, Integer ARow);
  bool IsCellEditable(Integer ACol, Integer ARow);
  // Check boxes, radio buttons, buttons and the like (cell objects section).
  bool IsControlCell(Integer ACol, Integer ARow);
  // The control embedded in a cell (real column), nullptr when none.
  TControl* GetCellControls(Integer ACol, Integer ARow);
  virtual void DoCanAddRow(bool& CanAdd);
  virtual void DoCanAddCol(bool& CanAdd);
  // OnColChanging, OnRowChanging and OnCellChanging for a move of the current cell, on one flag.
  virtual void DoCellChanging(Integer ACol, Integer ARow, bool& Allow);
  // Appends an empty row at the end, or before a visible floating footer.
  void AddRow();
  // Opens the editor on the current cell (editing/NeoStringGridEditStart.cpp).
  void ShowInplaceEdit();
  // Validates and stores the edited cell's new text (editing/NeoStringGridEditEnd.cpp); True at
  // once while no edit is in progress or another validation runs.
  virtual bool ValidateCell(const String& NewValue);
  // The editors' state: an editor is shown, an edit is in progress.
  bool GetEditMode() const;
  // The kind of the editor in use.
  TEditorType GetEditControl() const;
  void SetEditControl(TEditorType Value);
  void SetEditMode(bool Value);
  bool GetEditing() const;
  void SetEditing(bool Value);
  bool GetIsDBVersion() const;

protected:
  // Asked before a row below the view is scrolled in by the cell-selection query.
  virtual bool KeepTopRow() { return false; }
  // The grid's override of the platform's cell-selection query.
  bool SelectCell(Integer ACol, Integer ARow) override;

public:
  // ===== the focus frame =====

  // ===== overlays: border, sizing lines, balloons, fixed-cell editor (cells/NeoStringGridOverlays.cpp) =====
  // Starts the fixed-cell editor on a fixed cell (in filter mode in row 0 with FilterEdit on);
  // raises for a cell that is not fixed.
  virtual void ShowFixedInplaceEdit(Integer ACol, Integer ARow);
  // Ends the fixed-cell editor by taking the focus back.
  virtual void HideFixedInplaceEdit();
  // The design-time quick configuration panel in the bottom-right corner: painting, the line under
  // a client point (1 "Allow edit", 2 "Column numbers", 3 "Set look", 4 close, -1 none).
  virtual void PaintDesignHelper();
  // Called after the panel toggled goEditing.
  void DesignHelperEditingChanged(bool Editing) { (void)Editing; }
  Integer GetLastDesignChoice() const;

  // ===== focus, cursor and hover =====
  bool GetInvokedFocusChange() const;
  void SetInvokedFocusChange(bool Value);
  THoverFixedCells GetHoverFixedCells() const;
  void SetHoverFixedCells(THoverFixedCells Value);
  // Whether the fixed cell shows a hover highlight (OnIsFixedHoverCell has the last word).
  bool IsFixedHoverCell(Integer ACol, Integer ARow);

  // ===== keyboard and character input (NeoStringGridKeys.cpp) =====
  // The numeric keypad's decimal key types the locale's decimal separator.
  bool GetExcelStyleDecimalSeparator() const;
  void SetExcelStyleDecimalSeparator(bool Value);
  // Every "." typed into the default editor becomes the locale's decimal separator.
  bool GetForceDecimalSeparator() const;
  void SetForceDecimalSeparator(bool Value);
  // Appends a row at the end (before a visible floating footer) unless OnCanAddRow refuses; the
  // inplace editors call it too.
  void AutoAppendRow();
  // The current row is the last one above the fixed footers, or the last before a visible
  // floating footer.
  bool IsLastDataRow();
  // Keyboard navigation steps over the cell: a fixed cell with SkipFixedCells, a cell that
  // CanEditCell refuses with SkipReadOnly.
  bool MustSkip(Integer ACol, Integer ARow);
  // Fires OnCanInsertRow; the caller sets CanInsert first.
  void DoCanInsertRow(Integer ARow, bool& CanInsert);
  // Puts the text cached when editing began back into the current cell.
  virtual void RestoreCellFromCache();
  // The selection copied, cut (cleared or its rows removed) or pasted into with smart paste
  // (io/NeoStringGridClipboard.cpp).
  void CopySelectionToClipboard();
  void CutSelectionToClipboard();
  void PasteSelectionFromClipboard();
  // The incremental search: the first row whose stripped text in the sort column, cut to the
  // length of S and upper-cased, equals S (which the caller upper-cases); -1 for none.
  Integer Search(const String& S);
  // The Tab step (editing/NeoStringGridTabStep.cpp): moves to the next (previous) cell where
  // navigation may stop along Navigation.TabAdvanceDirection, wrapping rows, appending a row with
  // AdvanceInsert; False when the Tab went on to the parent window (TabToNextAtEnd). Read-only cells
  // are stepped over while editing is on; the cell reached opens its editor with AdvanceAutoEdit.
  bool AdvanceAfterEdit(bool Backward);
  // Moves an edit on from (ACol, ARow): along the filter row's editors, else the Enter advance,
  // forced and without opening the editor.
  virtual void NextEdit(Integer ACol, Integer ARow, bool AForward);
  // Moves Count rows from FromIndex (display rows) to ToIndex, which is counted after their removal
  // when it lies past them; the rows keep texts and objects and get the default height
  // (data/NeoStringGridMoves.cpp).
  void MoveRows(Integer FromIndex, Integer ToIndex, Integer Count);
  // Called by Ctrl+A with the rectangle it is about to select.
  virtual void SelectAllKeyHook(TGridRect& R) { (void)R; }

protected:
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void WMChar(TMessage& Message);
  void WMKeyDown(TMessage& Message);
  void WMKeyUp(TMessage& Message);

public:
  // ===== mouse button down and form controls in cells (NeoStringGridMouseDown.cpp) =====
  // The pending selection mode under the mouse (stored order).
  enum TMouseSelectMode { msNormal, msColumn, msRow, msAll, msURL, msResize };
  // The export and search notifications (stored order).
  enum TGridExportState { esExportStart, esExportNewRow, esExportDone, esExportSelRow, esExportFail, esExportNextRow,
                          esExportFindRow };
  bool HasCellBorderEvent() override { return static_cast<bool>(OnGetCellBorder); }
  // A cell lies in the selection of the current mode: the disjunct cells, the disjunct rows or
  // columns, else the range selection.
  bool IsSelected(Integer ACol, Integer ARow);
  // Hooks for descendants, empty here.
  virtual void CellSelectorClick(Integer ACol, Integer ARow) { (void)ACol; (void)ARow; }
  virtual void SelectAllHook(TGridRect& R) { (void)R; }
  virtual void ExportNotification(TGridExportState State, Integer ARow);
  // Event relays of the press (OnClickCell, OnCheckBoxClick, OnRatingChange, OnCanShowFixedDropDown).
  virtual void DoClickCell(Integer ARow, Integer ACol);
  virtual void DoCheckBoxClick(Integer ACol, Integer ARow, bool State);
  virtual void DoRatingChange(Integer ACol, Integer ARow, Double& NewRate, bool& Allow);
  virtual bool DoCanShowFixedDropDown(Integer ACol);
  // Cell graphics the press hit-tests (real column where named ACol; the button rectangle takes a
  // display column).
  TRect GetCellButtonRect(Integer ACol, Integer ARow);
  TRect GetExpandGlyphRect(Integer ACol, Integer ARow);
  // True when the node of the row is contracted.
  bool GetNodeState(Integer ARow);
  // The real column of the node glyphs.
  Integer GetNodeColumn();
  // Actions of the cell-graphics, node and data folders: nothing happens while no cell carries
  // the graphic.
  void PushButton(Integer ACol, Integer ARow, bool Down);
  void ExpandNode(Integer ARow);
  void ContractNode(Integer ARow);
  // ftHide: every hidden row back in one pass, every node marked expanded. ftSuppress: each node
  // expanded.
  void ExpandAll();
  // ftHide: the rows nodes hid come back (filtered rows stay hidden), then every node is contracted
  // from the bottom up. ftSuppress: each node contracted.
  void ContractAll();

  bool GetURLShow() const;
  void SetURLShow(bool Value);
  bool GetCellSelectorMode() const;
  void SetCellSelectorMode(bool Value);
  TGridRect GetOrigSelection() const;

  const String& GetCtrlType() const;
  const String& GetCtrlID() const;

protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void WMLButtonDown(TMessage& Message);

public:
  // ===== mouse move, hover and cell hints (NeoStringGridMouseMove.cpp) =====
  // Fills the hint of the cell under HintInfo.CursorPos (client coordinates): text, position
  // (screen), maximum width, window class and colour.
  void FillCellHint(String& HintStr, THintInfo& HintInfo);
  const String& GetAnchor() const;
  Integer GetHoverFixedX() const;
  Integer GetHoverFixedY() const;
  TPoint GetLastBalloonPos() const;
  bool GetInvokedchange() const;
  // The moving feedback windows (nullptr until first shown).
  TForm* GetMoveForm() const;
  class THeaderDragButton* GetMoveButton() const;
  class TArrowWindow* GetArrow(Integer Index) const;
  // The pop-up tool bar: a popup the grid shows 44 pixels above the current cell
  // (tbActiveCell), the hovered cell (tbHoverCell) or the hovered cell outside the fixed cells
  // (tbHoverNormalCell). The grid does not own it; a freed popup is forgotten.
  enum TPopupToolBarMode { tbNone, tbActiveCell, tbHoverCell, tbHoverNormalCell };
  class TNeoGridPopup* GetPopupToolBar() const;
  void SetPopupToolBar(TNeoGridPopup* Value);
  TPopupToolBarMode GetPopupToolBarMode() const;
  void SetPopupToolBarMode(TPopupToolBarMode Value);
  bool GetURLUnderlineOnHover() const;
  void SetURLUnderlineOnHover(bool Value);
  bool GetAnchorHint() const;
  void SetAnchorHint(bool Value);
  bool GetHintShowCells() const;
  void SetHintShowCells(bool Value);
  bool GetHintShowLargeText() const;
  void SetHintShowLargeText(bool Value);
  bool GetHTMLHint() const;
  void SetHTMLHint(bool Value);
  bool GetHintShowSizing() const;
  void SetHintShowSizing(bool Value);
  bool GetUseInternalHintClass() const;
  void SetUseInternalHintClass(bool Value);
  // The hover-button strip's buttons fire OnHoverButtonClick with the hovered row and their item:
  // any speed button counts, by its Tag, on the strip or not; another sender raises EInvalidCast.
  virtual void DoHoverButtonClick(TObject* Sender);
  virtual void DoStartBlockFocus();
  // Paints the control into a bitmap and makes a borderless, top-most, 192-alpha form (owned by
  // the grid, the caller frees it) showing the cells of ARect.
  TForm* SelectionToForm(TGridRect ARect);
  // Comment cells and cell scroll bars (cell objects section).
  bool IsComment(Integer ACol, Integer ARow, String& Comment);
  // A scroll bar with an automatic range (ACol real) takes the row's height as its page and the
  // height of the cell's wrapped text as its range.
  void CellTextChanged(Integer ACol, Integer ARow) override;
  // The pixel size of a cell's text as the painter draws it (ACol display, RCol real): Unbounded
  // lifts the right edge, VS wraps within the cell's width, SB leaves room for a cell scroll bar
  // (cells/NeoStringGridCellText.cpp).
  void MeasureCellText(Integer ACol, Integer RCol, Integer ARow, bool Unbounded, bool VS, bool SB, TPoint& Size);
  // The cell text without markup (rich text as its plain text), and the decoded text of a
  // pair-encoded cell.
  String GetStrippedCell(Integer ACol, Integer ARow);
  String GetWideCells(Integer ACol, Integer ARow);
  Integer DragCellText(const String& Text, const String& RichText, TMemoryStream* Cells, DWORD Effects);
  Integer DragGridColumn(Integer Column, DWORD Effects);
  // Removing or clearing the selected cells (data/NeoStringGridRanges.cpp): the selected rows
  // (disjunct runs from the bottom up, one removal per run), or the selected cells' contents.
  void RemoveSelectedRows();
  void ClearSelection();

protected:
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void CMMouseEnter(TMessage& Message);
  void CMMouseLeave(TMessage& Message);
  // Focus-side handlers: the cell hint request, the cursor by the pending selection mode and
  // fixed sizing, and the cursor-changed notification that forgets the pending mode unless the
  // grid changed the cursor itself.
  void CMHintShow(TMessage& Message);
  void WMSetCursor(TMessage& Message);

private:
  virtual void HideHoverButtons();

public:
  // ===== balloon tooltip window (NeoStringGridBalloon.cpp) =====
  TBalloonSettings* GetBalloon() const;
  void SetBalloon(TBalloonSettings* Value);
  // The balloon tooltip window while balloons are on and the grid's window exists.
  HWND GetHToolTip() const;

protected:
  // Makes the tooltip window with its one tool over the grid (once), and ends it.
  void BalloonInit();
  void BalloonDone();
  void BalloonEnableChanged(TObject* Sender);
  void BalloonCreateWindow();
  void BalloonDestroyWindow();
  void BalloonAddTool(Integer Icon, const String& Title);
  void BalloonInitSettings(HWND HToolTip);

public:
  // ===== mouse button up, sorting, double and right clicks (NeoStringGridMouseUp.cpp,
  // data/NeoStringGridHeaderClick.cpp) =====
  // The sort options and the multi-column sort list: each entry a column in
  // the low 16 bits with the top bit set for a descending column.
  TSortSettings* GetSortSettings() const;
  void SetSortSettings(TSortSettings* Value);
  TSortIndexList* GetSortIndexes() const;
  // Columns (real) that a click on the sort row never sorts.
  TIntList* GetIgnoreColumns() const;
  // Per-column entries that a width of 0 keeps (the column before is sized instead).
  TIntList* GetSuppressColSizes() const;
  // Milliseconds the last click sort took.
  Cardinal GetSortTime() const;
  // The release ended a column or row move.
  bool GetMovedNow() const;
  // The header row whose cells open the filter list (below FixedRows; a change repaints).
  Integer GetFilterDropDownRow() const;
  void SetFilterDropDownRow(Integer Value);
  bool GetURLEdit() const;
  void SetURLEdit(bool Value);
  // Sorting (data/NeoStringGridSort.cpp). QSort sorts the normal rows by SortSettings.Column
  // (a real column) and Direction, QSortIndexed by the sort list (ENeoGridError when it is
  // empty), the group variants the children of the deepest expanded nodes, QUnSort restores the
  // order InitSortXRef recorded. Fixed rows and fixed footers never move.
  virtual void QSort();
  virtual void QSortIndexed();
  virtual void QSortGroup();
  virtual void QSortGroupIndexed();
  virtual void QUnSort();
  // SortSettings.Column and Direction set, QSort, the cell controls updated.
  void Sort(Integer ACol, TSortDirection Direction);
  // With more than one row: SortSettings.Column := ACol and QSort.
  void SortByColumn(Integer ACol);
  // Rows Left .. Right only, by ACol and the columns to its right (or by the sort list): no update
  // bracket, no cross-reference check, no caret handling.
  void QuickSort(Integer ACol, Integer Left, Integer Right);
  void QuickSortIndexed(Integer Left, Integer Right);
  // Swaps the two rows when they are out of order by ACol (ties decided by the next columns);
  // True when it swapped.
  bool SortLine(Integer ACol, Integer ARow1, Integer ARow2);
  // The kind of the texts of rows FixedRows and FixedRows + 1 of a column.
  TColumnType ColumnType(Integer ACol);
  // +1 during an ascending pass, -1 during a descending one.
  Integer GetSortDir() const;
  // Merged cells of every column split (before a click sort), and the MergedColumns merged
  // again in list order, the first as the main merge (cells/NeoStringGridHooks.cpp).
  void SplitAllColumnCells();
  void ApplyMergedColumns();
  // Splitting and merging the equal cells of one column (data/NeoStringGridRanges.cpp): runs of
  // two rows or more become vertical merges, with MainMerge off only where the column before has
  // the same spans.
  void SplitColumnCells(Integer ColIndex);
  void MergeColumnCells(Integer ColIndex, bool MainMerge);
  // The columns whose equal cells are merged; a change splits and merges again.
  TIntList* GetMergedColumns() const;
  // Sizes a column to its content plus Padding (data/NeoStringGridAutoSize.cpp).
  void AutoSizeCol(Integer ACol, Integer Padding);

protected:
  // One comparison of column ACol (a real column) of two rows: +1 when Row1 sorts after Row2 in
  // ascending order, 0 equal, -1 before; Direction only places blank cells. Counted in Compares.
  Integer CompareRows(Integer ACol, Integer Row1, Integer Row2, TSortDirection Direction);
  // CompareRows in SortSettings.Direction, ties passed to the next column with Full; ignored
  // columns compare equal.
  Integer CompareLine(Integer ACol, Integer Row1, Integer Row2);
  // By the sort list from entry Index on, each entry's direction applied.
  Integer CompareLineIndexed(Integer Index, Integer Row1, Integer Row2);
  // The stable range sorts inside the sort frame (three spare rows at the end), and the quicksort
  // that puts the rows back by the cross-reference.
  void QuickSortRange(Integer ACol, Integer Left, Integer Right);
  void QuickSortRangeIndexed(Integer Left, Integer Right);
  void QuickUnSortRange(Integer Left, Integer Right);
  void QSortGroupRows(bool Indexed);

public:
  // The check box of a cell toggled from the user (the cell-graphics folder's ToggleCellCheck).
  bool ToggleCheckBox(Integer ACol, Integer ARow) { return ToggleCellCheck(ACol, ARow, false); }
  // Inverts an expandable cell's state and answers the new one (false for a cell without one).
  bool ToggleExpand(Integer ACol, Integer ARow);

protected:
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void WMLButtonUp(TMessage& Message);
  void WMLButtonDblClk(TMessage& Message);
  void WMRButtonDown(TMessage& Message);
  void WMRButtonUp(TMessage& Message);
  virtual void DoClickSort(Integer ACol);
  virtual void DoEndBlockFocus();
  // Fills FilterList for a real column; True when it has entries (data/NeoStringGridFilterList.cpp).
  // The drop-down under a header cell, the filter type picked from the glyph menu, and hiding a
  // shown list (True when one was shown) are the filter drop-down's work.
  virtual bool BuildFilterList(Integer ACol, bool StopAtFirst, bool IncludeHidden);
  void FillFilterDropDown(Integer ACol, Integer ARow);
  void FilterPopupClick(TObject* Sender);
  // A click on the design-time quick configuration panel at the client point (X, Y).
  virtual void DesignHelperClick(Integer X, Integer Y);

  // ---------------------------------------------------------------------------------------------
  // Editing
  // ---------------------------------------------------------------------------------------------
public:
  // ===== companion controls: fixed-cell and form-control editors, rich edits =====
  // Opens the editor over a fixed cell (AFilter: the filter row's edit), closing any open one.
  void StartFixedCellEdit(Integer ACol, Integer ARow, bool AFilter);
  // Stops a visible fixed-cell edit; when none was shown or it closed, a visible fixed-cell combo.
  void StopFixedCellEdit();
  // The editors and option objects of the companion controls, made on first use.
  class TGridTransEdit* GetEditTrans();
  class TGridTransCombo* GetComboTrans();
  class TNeoRichEdit* GetRichEdit();
  TNeoRichEdit* GetInplaceRichEdit();
  bool GetMultilineCells() const;
  void SetMultilineCells(bool Value);
  const String& GetInvalidEntryText() const;
  void SetInvalidEntryText(const String& Value);
  TInvalidEntryIcon GetInvalidEntryIcon() const;
  void SetInvalidEntryIcon(TInvalidEntryIcon Value);
  // Applies the filter edit row's value of real column ACol with operator AFilterType (ftNone: the
  // column's operator stays) as its filter (data/NeoStringGridFilterEdit.cpp).
  void ApplyFilterEdit(Integer ACol, TFilterType AFilterType);

  // ===== the edited cell and the editor limits =====
  Integer GetOldCol() const;
  Integer GetOldRow() const;

  // ===== editor kinds, the editors and the editing state (editing/NeoStringGridEditState.cpp) =====
  // The kind new edits start from, unless OnGetEditorType changes it for the cell.
  TEditorType GetDefaultEditor() const;
  void SetDefaultEditor(TEditorType Value);
  // The kind of the edit in progress.
  TEditorType GetCurrentEditor() const;
  // The default edit mask; OnGetEditMask may replace it per cell.
  const String& GetEditMask() const;
  void SetEditMask(const String& Value);
  // The combo editor's length limit (0: none).
  Integer GetMaxComboLength() const;
  void SetMaxComboLength(Integer Value);
  // The characters edValidChars accepts, kept as given; ValidCharSet serves while ValidChars is
  // empty, and no character above 255 is in it (IsValidSetChar).
  const String& GetValidChars() const;
  void SetValidChars(const String& Value);
  const TValidCharSet& GetValidCharSet() const;
  void SetValidCharSet(const TValidCharSet& Value);
  // The character the default editor shows for each character of an edPassword cell.
  Char GetPasswordChar() const;
  void SetPasswordChar(Char Value);
  // The typed editor shown now: nullptr for the text kinds, between edits, and once it is freed.
  TWinControl* GetEditCtrl() const;
  void SetEditCtrl(TWinControl* Value);
  // The application's link of edCustom cells; the grid does not own it and forgets it when it is
  // freed (editing/NeoEditLink.cpp).
  TEditLink* GetEditLink() const;
  void SetEditLink(TEditLink* Value);
  // The default inplace editor: the platform grid's editor object, nullptr until it first shows.
  TInplaceEdit* GetNormalEdit() const { return GetInplaceEditor(); }
  // The check box, push-button and spin editors (editing/NeoStringGridTypedEditors.cpp).
  // EditCheck and GridButton (Btn) are made with the grid at run time, hidden and disabled (nil at
  // design time); SpinEdit on first use: hidden, disabled, without border, the grid's XP look.
  class TGridCheckBox* GetEditCheck() const;
  class TGridButton* GetBtn() const;
  // The combo editor of edComboEdit and edComboList (editing/NeoGridComboEditor.cpp) and the
  // edit-with-button editors (editing/NeoGridEditBtnEditor.cpp), made with the grid at run time,
  // hidden and disabled (nil at design time).
  class TGridCombo* GetCombobox() const;
  class TGridCombo* GetUniCombo() const;
  class TGridEditBtn* GetBtnEdit() const;
  class TGridUnitEditBtn* GetBtnUnitEdit() const;
  // The combo editor's items, shared by every combo cell (usually filled from OnGetEditorProp).
  void ClearComboString();
  void AddComboString(const String& S);
  void AddComboStringObject(const String& S, TObject* AObject);
  // Removes the item equal to S (case-insensitive); False when there is none.
  bool RemoveComboString(const String& S);
  // The preferred item becomes the item S; False (nothing changed) when there is none.
  bool SetComboSelectionString(const String& S);
  // The preferred item, forced over a matching cell text when called from OnGetEditorProp.
  void SetComboSelection(Integer Idx);
  Integer GetComboCount();
  // OnGetEditorProp for the cell (real column) first; then the cell's text := item Value, an
  // index outside the items raising EStringListError (the cell unchanged).
  void SetComboIndex(Integer ACol, Integer ARow, Integer Value);
  // OnGetEditorProp for the cell (real column), then the index of its text among the items; -1.
  Integer GetComboIndex(Integer ACol, Integer ARow);
  class TGridSpin* GetSpinEdit();
  // The ten drop-down editors (editing/NeoGridDropDownEditors.cpp), each made on first use:
  // hidden but enabled, with the grid's style and colour tones; the track bar and calculator with
  // EditorEnabled, the memo's OnMemoChange bound to MemoDropDownToCell, the colour picker with its
  // default colours and OnSelect bound to DoColorSelect, the image picker's OnSelect to
  // DoImageSelect.
  class TGridTrackbarDropDown* GetTrackbarDropDown();
  class TGridMemoDropDown* GetMemoDropDown();
  class TGridCalculatorDropDown* GetCalculatorDropDown();
  class TGridTimepickerDropDown* GetTimePickerDropDown();
  class TGridDetailPickerDropDown* GetDetailPickerDropDown();
  class TGridGridDropDown* GetGridDropDown();
  virtual class TGridColorDropDown* GetColorPickerDropDown();
  virtual class TGridImageDropDown* GetImagePickerDropDown();
  class TGridNeoGridDropDown* GetNeoGridDropDown();
  class TGridControlDropDown* GetControlDropDown();
  // The pickers' selection relays: OnColorSelect with the current column, the current real row,
  // the colour picker editor's selected colour and its text; OnImageSelect with the image picker
  // editor's item index.
  virtual void DoColorSelect(TObject* Sender);
  virtual void DoImageSelect(TObject* Sender);
  // The date editors (editing/NeoStringGridDateEditors.cpp), made on first use, hidden and disabled:
  // DateTimePicker (edDateEdit, edDateEditUpDown, edTimeEdit) with the close-up, drop-down and
  // change relays bound; DateAndTimePicker (edDateTimeEdit) with AutoTab on and the close-up and
  // time-change relays bound.
  class TGridDatePicker* EnsureDatePicker();
  class TGridDatePicker* GetDateTimePicker() { return EnsureDatePicker(); }
  class TGridDateTimePicker* GetDateAndTimePicker();
  // The editor of the current cell: nullptr unless EditMode, and while the grid is destroyed;
  // else EditCtrl, or NormalEdit when EditCtrl is nil.
  TWinControl* GetCellEditor();
  // The nearest form up the control's parent chain (the control itself when it is a form),
  // nullptr when there is none.
  static TCustomForm* ParentFormOf(TControl* AControl);
  // The selection shows only while the grid has the focus.
  bool GetAutoHideSelection() const;
  void SetAutoHideSelection(bool Value);
  // CurrentCell reads the current cell's text as shown (GetCurrentCellText), not as stored.
  bool GetVirtualEdit() const;
  void SetVirtualEdit(bool Value);
  // The edit text keeps its markup tags.
  bool GetEditWithTags() const;
  void SetEditWithTags(bool Value);

  // ===== starting an edit (editing/NeoStringGridEditStart.cpp) =====
  // F2 sent to the grid (goEditing added first with RangeSelectAndEdit).
  void ShowCellEdit();
  // Focuses the cell and posts "GridEditShow": the editor opens once the queue is pumped.
  void LaunchEdit(Integer ACol, Integer ARow);
  // OnGetEditorProp, then OnGetEditorPropInt (ACol a real column; AEditLink nil outside edCustom).
  virtual void DoGetEditorProp(Integer ACol, Integer ARow, TEditLink* AEditLink);
  // The edit was started by a left click: the editor puts its caret under the mouse and clears it.
  bool GetLButFlg() const;
  void SetLButFlg(bool Value);

  // ===== ending an edit and writing back (editing/NeoStringGridEditEnd.cpp) =====
  // The twin of ValidateCell for wide-string cells.
  virtual bool ValidateCellWide(const String& NewValue);
  // Whether the cell's merge-aware text is pair-encoded wide text (starts with "|\").
  bool IsWideCell(Integer ACol, Integer ARow);
  // goTabs, or a validation handler: the editors then claim the Tab key.
  bool EditorWantsTab();
  // HideSpecialEditor for the current cell.
  void HideCellEdit();
  // Ends an edit after a navigation key of an editor: the grid moves (Tab and arrows), appends
  // (Down in the last data row) or advances (Enter) as the grid itself would.
  void DoneInplaceEdit(Word Key, TShiftState Shift);
  // Validate even when the text did not change.
  bool GetAlwaysValidate() const;
  void SetAlwaysValidate(bool Value);
  // The single write path of all editors (ACol a real column): the edit-text update, then SetCellEx.
  virtual void SetEditCellText(Integer ACol, Integer ARow, const String& Value);

  // ===== the cell text of editing (editing/NeoStringGridEditText.cpp) =====
  // The current cell (RealCol, Row; a merged cell's base cell): as shown with VirtualEdit, else
  // as stored. The setter stores through SetCellEx.
  virtual String GetCurrentCell();
  virtual void SetCurrentCell(const String& Value);
  virtual String GetCurrentCellText();
  // The stored text of a cell (real column).
  virtual String GetRealCellText(Integer ACol, Integer ARow);
  // Through the edit-text setter at (Col, Row), which writes a merged cell's base cell.
  virtual void SetCurrentCellText(const String& Value);
  // The rich edit's content as RTF text without NUL characters; empty while the grid is destroyed.
  String RichToString(TRichEdit* RichEditor);
  void RichToCell(Integer ACol, Integer ARow, TRichEdit* RichEditor);
  // The cell's markup holds a form control (real column).
  bool HasHTMLForm(Integer ACol, Integer ARow);

protected:
  // The inplace editor's length limit: MaxEditLength (0: none).
  Integer GetEditLimit() override;
  // EditMask, then OnGetEditMask(Sender, ACol, ARow, var Value).
  String GetEditMask(Integer ACol, Integer ARow) override;
  // Display column ACol: mapped to its real column, then a merged cell to its base cell. The text
  // read loses its markup tags unless EditWithTags.
  String GetEditText(Integer ACol, Integer ARow) override;
  void SetEditText(Integer ACol, Integer ARow, const String& Value) override;
  // The gate of every edit (editing/NeoStringGridEditStart.cpp): refuses control and form cells,
  // caches the text, decides the kind, asks OnBeforeEdit; a text kind lets the platform grid show
  // its editor, any other kind is shown here (ShowSpecialEditor) and the answer is False.
  bool CanEditShow() override;
  // The default inplace editor, TNeoInplaceEdit (editing/NeoInplaceEdit.cpp).
  TInplaceEdit* CreateEditor() override;
  // Shows the typed editor of EditControl over the cell (ACol a display column) by the begin step
  // of the kind's steps object in the editor registry (editing/NeoGridEditorRegistry.h).
  void ShowSpecialEditor(Integer ACol, Integer ARow);
  // The editor registry (editing/NeoGridEditorRegistry.h): each kind's steps object owns the step
  // that loads and shows its editor over the frame's cell, the step that writes its value back and
  // puts it away, and the step that lays the open editor over the frame's cell in the cell's font;
  // it reaches the grid's editing state and the protected steps the kinds use.
  friend class TGridEditorSteps;

  // ---------------------------------------------------------------------------------------------
  // Rows and data
  // ---------------------------------------------------------------------------------------------
public:
  // ===== rows and nodes =====
  // ----- inserting, removing and clearing rows and columns (data/NeoStringGridRows.cpp,
  // data/NeoStringGridClear.cpp). Rows are display rows, columns real ones. Cells move with their
  // texts and properties references over every stored column; vacated cells drop their references.
  // Removals with nothing to remove and non-positive counts do nothing.
  virtual void DeleteRowRange(Integer RowIndex, Integer RCount);
  // RCount empty rows of the default height before RowIndex (a visible floating footer stays last);
  // the side lists, the cell controls below and the hidden rows after the new rows' real index
  // move with their rows.
  virtual void InsertRows(Integer RowIndex, Integer RCount);
  // Takes the rows out without freeing their objects or moving heights; the hidden rows after them
  // move up.
  virtual void RemoveRowsEx(Integer RowIndex, Integer RCount);
  // Takes the rows out (the count cut to the rows there are) with their properties over every stored
  // column, their heights and side-list entries; the hidden rows after them, the cell controls
  // below and the current row follow.
  virtual void RemoveRows(Integer RowIndex, Integer RCount);
  // Takes out the rows of an ascending list of distinct display rows in one pass: texts and the
  // cells' own objects close up, properties objects (colours, merges, graphics) stay in place.
  void RemoveRowList(TIntList* RowList);
  // CCount empty shown columns before the real column ColIndex, and the same empty strings in every
  // hidden row.
  virtual void InsertCols(Integer ColIndex, Integer CCount);
  // The real columns from ColIndex (the count cut to the stored columns), their objects freed, and
  // the same strings of every hidden row.
  virtual void RemoveCols(Integer ColIndex, Integer CCount);
  void AddColumn();
  // The clearing family: a rectangle each for ClearRect; nothing on an empty grid or for a
  // non-positive count. Rows and columns over every stored column where the whole width is meant.
  void ClearRows(Integer RowIndex, Integer RCount);
  void ClearCols(Integer ColIndex, Integer CCount);
  void ClearNormalRows(Integer RowIndex, Integer RCount);
  void ClearNormalCols(Integer ColIndex, Integer CCount);
  void ClearNormalCells();
  // Every cell of the columns and rows, nodes taken away first.
  void Clear();
  // Every hidden column and row shown again, then every cell the store ever had.
  void ClearAll();
  // The modified-row marks.
  void ClearModifiedRows();
  // ----- nodes (data/NeoStringGridNodes.cpp). Rows are real where named ARowReal, display rows
  // where named ARow. A node lives in the ctNode graphic of its node-column cell (contracted
  // state, span, sub-node count); the levels in the node-column cells' properties.
  TCellNode* GetCellNode() const;
  void SetCellNode(TCellNode* Value);
  // Nothing for a span below 1; a new node replaces any graphic of its cell and raises the level of
  // every row of its span.
  void AddNode(Integer ARowReal, Integer Span);
  void RemoveNode(Integer ARowReal);
  void SetNodeState(Integer ARow, bool Value);
  // -1 for a row that is not a node.
  Integer GetNodeLevel(Integer ARow);
  Integer GetNodeSpan(Integer ARow);
  void SetNodeSpan(Integer ARow, Integer Span);
  void MarkSummaryRow(Integer ARowReal);
  // The expansion itself, without ExpandOne.
  void ExpandNodeRows(Integer ARowReal);
  void ToggleNode(Integer ARowReal);
  // 0 for a node row, 2 while the next row's level is at least this row's, else 1 (tree lines).
  Integer GetNodeSpanType(Integer ARow);
  // ----- hiding and showing rows, filter levels (data/NeoStringGridHiddenRows.cpp,
  // data/NeoStringGridFilterLevels.cpp). Out-of-range and already-done requests are ignored.
  // Real rows, inclusive: the shown rows of the range leave the grid for the hidden-row store with
  // their texts, objects and heights; no hidden row is renumbered.
  void HideRow(Integer RowIndex) { HideRows(RowIndex, RowIndex); }
  void HideRows(Integer FromRow, Integer ToRow);
  // As HideRows, the rows taken out through RemoveRowsEx; nothing when FromRow is hidden.
  void HideRowsEx(Integer FromRow, Integer ToRow);
  // One filter level: the listed display rows (ascending, distinct). ftSuppress suppresses them;
  // ftHide hides them in one compacting pass (a list of every row keeps its first row shown, taken
  // out of the caller's list) and counts the level. The caller lowers the level after undoing it.
  void HideRowList(TIntList* RowList);
  // Real rows: the hidden rows of the range come back at their display places.
  void UnHideRow(Integer RowIndex);
  void UnHideRows(Integer FromRow, Integer ToRow);
  // Every hidden row back, in runs of consecutive real rows.
  void UnHideRowsAll();
  // Merges back, in one bottom-up pass, exactly the rows the last filter level took away; rows
  // hidden otherwise or by lower levels stay hidden.
  void UnHideRowList();
  // Merges back every hidden row in one pass.
  void RestoreAllHiddenRows();
  // ----- suppression: size 0, the old size kept (data/NeoStringGridSuppress.cpp), display indexes
  void SuppressRow(Integer Index);
  void SuppressRows(Integer FromRow, Integer ToRow);
  void UnSuppressRow(Integer Index);
  void UnSuppressRows(Integer Index, Integer ToRow);
  // The rows under a contracted node stay suppressed.
  void UnSuppressAllOpenRows();
  // Every suppressed row back, then the recorded heights are those of every row.
  void UnSuppressAllRows();
  // Width 0 with a recorded width that is not 0.
  bool IsSuppressedColumn(Integer Index);
  void UnSuppressColumn(Integer Index);
  void UnSuppressAllColumns();
  // The node row holding display row ARow; -1 while the grid has no nodes.
  Integer GetParentRow(Integer ARow);
  // ----- removing by selection, trimming, colouring and merging ranges
  // (data/NeoStringGridRanges.cpp). Display indexes; the selection's rows are the normal rows.
  // Everything outside the selection below it up to the footer rows, and above it; the remaining
  // rows then are all selected with RowSelectPersistent, none otherwise.
  void RemoveUnSelectedRows();
  // The selected (unselected) normal columns; hidden columns stay.
  void RemoveSelectedCols();
  void RemoveUnSelectedCols();
  // The selected (unselected) normal rows hidden as one filter level.
  void HideSelectedRows();
  void HideUnSelectedRows();
  // The rows whose check box in CheckBoxColumn is (not) ticked, as RemoveChecked says.
  void RemoveCheckedRows(Integer CheckBoxColumn, bool RemoveChecked);
  // Every normal row whose text in ACol equals one above it (case-sensitively with DoCase) goes.
  void RemoveDuplicates(Integer ACol, bool DoCase);
  // Texts without leading and trailing blanks and control characters, inclusive corners.
  virtual void TrimRect(Integer ACol1, Integer ARow1, Integer ACol2, Integer ARow2);
  void TrimColumn(Integer ACol);
  void TrimRow(Integer ARow);
  void TrimAll();
  // The background colour of every cell of the inclusive range.
  void ColorRect(Integer ACol1, Integer ARow1, Integer ACol2, Integer ARow2, TColor AColor);
  // The merges of one row, of every cell; runs of equal texts in one row merged across (every run
  // but the last, which needs two cells, even one cell wide).
  void SplitRowCells(Integer RowIndex);
  void SplitAllCells();
  void MergeRowCells(Integer RowIndex, bool MainMerge);
  // Every row from FixedRows: ColIndex1 := trimmed text1 + Separator + text2; ColIndex2 goes.
  void MergeCols(Integer ColIndex1, Integer ColIndex2, const String& Separator);
  // The first cell in row-major order whose stored text is exactly SubStr; ACol and ARow unchanged
  // when none is.
  bool IsCell(const String& SubStr, Integer& ACol, Integer& ARow);

public:
  // Row insertion and removal beside nodes (real rows, data/NeoStringGridNodes.cpp).
  void InsertNormalRow(Integer ARow);
  void InsertChildRow(Integer ARow, Integer InsertAt = 0);
  void RemoveNormalRow(Integer ARow);
  void RemoveChildRow(Integer ARow);
  // RowCount with ftHide; with ftSuppress less the normal rows of height 0.
  Integer FilteredRows();
  // ----- grouping, one and two levels (data/NeoStringGridGrouping.cpp), group calculations
  // (data/NeoStringGridGroupCalc.cpp). Display rows; the node glyphs stand in column 0 and the
  // header texts in column 1. While one of the four operations runs (GetIsGrouping) a nested call
  // of any of them does nothing.
  // A node row above each run of equal texts of column Colindex (compared exactly), spanning the
  // run, and with Grouping.Summary a summary row after it; the column is removed, its width,
  // caption and footer text kept for UnGroup. A grouped grid is ungrouped first.
  virtual void Group(Integer Colindex);
  // The group column back at its index with its width, caption, footer and the headers' values;
  // every header and summary row removed (a second level goes first).
  virtual void UnGroup();
  // Inside each group a node row (level 2, its graphic's CellVar = Colindex) above each run of
  // equal texts of column Colindex, the text moved into column Colindex + 1 of that row.
  virtual void SubGroup(Integer Colindex);
  // Removes the sub-headers made on Colindex, their texts written back into the column.
  virtual void SubUnGroup(Integer Colindex);
  // -1 ungroups, a value above 0 groups on that column; any other value does nothing.
  void SetGroupColumn(Integer Value);
  // Writes an aggregate of column ACol over each expanded group's rows into its summary row (its
  // header row without Grouping.Summary); a contracted group gets nothing. Method: 1 sum,
  // 2 average, 3 minimum, 4 maximum, 5 count (the group's rows), 6 OnGroupCalc, 7 distinct,
  // 8 standard deviation; any other value writes nothing.
  void GroupCalc(Integer ACol, Integer Method);
  // GroupCalc with a fixed method; sum, average, minimum, maximum and count also set the visible
  // floating footer's calculation of the column.
  void GroupSum(Integer Colindex);
  void GroupAvg(Integer Colindex);
  void GroupMin(Integer Colindex);
  void GroupMax(Integer Colindex);
  void GroupCount(Integer ColIndex);
  void GroupCustomCalc(Integer Colindex);
  void GroupDistinct(Integer ColIndex);
  void GroupStdDev(Integer ColIndex);
  // The merges of the node rows (Grouping.MergeHeader) and summary rows (Grouping.MergeSummary)
  // split; merged again from column FixedCols across the normal columns.
  void SplitGroupRows();
  void MergeGroupRows();
  // ----- filtering (data/NeoStringGridFilter*.cpp). Filter items name display columns; the row
  // test reads display rows.
  // The conditions. SetFilter assigns.
  TFilter* GetFilter() const;
  void SetFilter(TFilter* Value);
  bool GetFilterActive() const;
  // Ignored while the grid is loaded. On: ApplyFilter; off: the last level's rows (ftHide) or every
  // suppressed row (ftSuppress) come back, the level count stays.
  void SetFilterActive(bool Value);
  bool GetFilterNormalCellsOnly() const;
  void SetFilterNormalCellsOnly(bool Value);
  bool GetNarrowDownFromStart() const;
  void SetNarrowDownFromStart(bool Value);
  // Display row ARow taken away at once (suppressed or hidden) when it fails the row test.
  bool FilterRow(Integer ARow);
  // Tests every normal row and takes the failing ones away as one level.
  void ApplyFilter();
  // Undoes the last level and deletes the last filter item; True while more than one level remains.
  bool RemoveLastFilter();
  // Undoes every level; the filter is empty afterwards.
  void RemoveAllFilters();
  // Incremental filter: one level per typed character, one undone per deleted one. AColumn -1
  // tests the whole row. An empty condition ends the narrow-down (rows hidden otherwise stay).
  void NarrowDown(const String& ACondition, Integer AColumn);
  void NarrowDown(const String& ACondition, bool DoRemoveAccented, Integer AColumn);
  void NarrowDown(const String& ACondition, TNarrowDownOptions AOptions, Integer AColumn);
  // The filter INI file. SaveFilter raises the file's error; LoadFilter replaces the filter only
  // when every item read (EConvertError for a bad value, the filter unchanged); a missing file or
  // COUNT below 1 leaves the filter as it is. Loading does not apply.
  void SaveFilter(const String& FileName);
  void LoadFilter(const String& FileName);

protected:
  // The row test of display row ARow over the enabled items, then OnCustomFilter.
  virtual bool MatchFilter(Integer ARow);

public:
  // ----- filter drop-down and filter edit row (data/NeoStringGridFilterList.cpp,
  // data/NeoStringGridFilterDropDown.cpp, data/NeoStringGridFilterEdit.cpp). The option objects'
  // setters assign.
  TFilterDropDown* GetFilterDropDown() const;
  void SetFilterDropDown(TFilterDropDown* Value);
  TFilterEdit* GetFilterEdit() const;
  void SetFilterEdit(TFilterEdit* Value);
  // On: value lists are built from the column (FFixedRowAlways set); off: FilterList is cleared.
  bool GetFilterDropDownAuto() const;
  void SetFilterDropDownAuto(bool Value);
  bool GetFilterDropDownMultiCol() const;
  void SetFilterDropDownMultiCol(bool Value);
  const String& GetFilterDropDownClear() const;
  void SetFilterDropDownClear(const String& Value);
  bool GetFilterDropDownCheck() const;
  void SetFilterDropDownCheck(bool Value);
  const String& GetFilterDropDownCheckUnCheckAll() const;
  void SetFilterDropDownCheckUnCheckAll(const String& Value);
  TFilterDropDownColumns GetFilterDropDownColumns() const;
  void SetFilterDropDownColumns(TFilterDropDownColumns Value);
  bool GetFilterIncremental() const;
  void SetFilterIncremental(bool Value);
  bool GetAutoFilterUpdate() const;
  void SetAutoFilterUpdate(bool Value);
  // The value list last built (duplicates ignored).
  TStringList* GetFilterList() const;
  bool GetDoAutoEditFilter() const;
  void SetDoAutoEditFilter(bool Value);
  // Opens the value list of display column ACol under its cell of FilterDropDownRow.
  void ShowFilterDropDown(Integer ACol);
  // The two list controls (made on first use, hidden while no list is open).
  TDropList* GetFilterDropList();
  TDropCheckList* GetFilterCheckList();

protected:
  virtual void FilterListSelect(TObject* Sender, Integer ItemIndex);
  virtual void FilterListClose(TObject* Sender);
  virtual void FilterCheckListSelect(TObject* Sender, Integer ItemIndex);
  virtual void DoFilterEditUpdate(Integer ACol, const String& Condition, TFilterType AFilterType);

public:
  // ----- auto-sizing (data/NeoStringGridAutoSize.cpp, data/NeoStringGridAutoFit.cpp). Display
  // indexes; widths and heights within MinColWidth/MaxColWidth and MinRowHeight/MaxRowHeight.
  // The Grow variants size with SizeGrowOnly on for the call.
  void AutoGrowColumns(bool DoFixedCols, Integer Padding);
  // Sizes every normal column (every column with DoFixedCols) to its content with Padding pixels.
  void AutoSizeColumns(bool DoFixedCols, Integer Padding);
  void AutoGrowCol(Integer ACol, Integer Padding);
  // Cell by cell: columns and rows only ever grow; PaddingX/Y added to each cell's need.
  void AutoSizeCells(bool DoFixedCells, Integer PaddingX, Integer PaddingY);
  // Rows of height 0 (suppressed) keep it.
  void AutoSizeRows(bool DoFixedRows, Integer Padding);
  void AutoSizeRow(Integer ARow, Integer Padding);
  // Spreads the grid's width over the columns in proportion to their widths.
  void AutoFitColumns(bool DoFixedCells);
  // The client area made as wide as the columns, as high as the rows, or both.
  void SizeToCols();
  void SizeToRows();
  void SizeToCells();
  // The width a column's content needs (ColumnSize.Rows names the rows measured), set when it
  // differs (GrowOnly: when wider).
  void AutoSizeColumnToContent(Integer ACol, bool GrowOnly);
  void AutoSizeRowToContent(Integer ARow, bool GrowOnly, Integer Padding);
  // Row height for Lines lines of the grid font plus Extra, plus XYOffset.Y.
  void SizeRowToLines(Integer ARow, Integer Lines, Integer Extra);
  // ----- auto-numbering and swapping (data/NeoStringGridSwap.cpp). Display indexes.
  void AutoNumberCol(Integer ACol);
  void AutoNumberRow(Integer ARow);
  // Texts, properties references, widths/heights and cell controls change places; the swapped
  // objects are never freed.
  void SwapColumns(Integer ACol1, Integer ACol2);
  void SwapRows(Integer ARow1, Integer ARow2);
  // The exchange of sorting: counted in Swaps, the cross-reference, enabled, selection and
  // modified flags and SortRow follow; SortSettings.SingleColumn swaps the sort column only.
  virtual void SortSwapRows(Integer ARow1, Integer ARow2);
  // The sort statistics: comparisons and row swaps so far (never reset by the grid).
  Integer GetCompares() const;
  void SetCompares(Integer Value);
  Integer GetSwaps() const;
  void SetSwaps(Integer Value);
  // The row a sort makes current again; SortSwapRows moves it with its row (-1: none).
  Integer GetSortRow() const;
  void SetSortRow(Integer Value);

public:

  // ===== the floating footer and column aggregates =====
  // The canvas of the floating footer's panel.
  TCanvas* GetFooterCanvas() const;
  // Set while the footer panel paints cells whose rectangles it has mirrored already: the cell
  // painters then mirror nothing for right-to-left.
  bool GetNoRTLOrientation() const;
  void SetNoRTLOrientation(bool Value);
  // The floating footer's values of a column (-1: every real column), by the calculation type of
  // each last-row cell, while the footer shows the last row and calculation is enabled.
  virtual void CalcFooter(Integer ACol);
  // The integer as decimal text, the float in FloatFormat (real column); a hidden-columns grid
  // repaints the cell.
  void SetInts(Integer ACol, Integer ARow, Integer Value);
  void SetFloats(Integer ACol, Integer ARow, Double Value);
  // The grid's own footer handler: asked before FloatingFooter.OnCalcFooter for acCUSTOM cells.
  TCalcFooterEvent FOnCalcFooter;
  // Column aggregates over rows FromRow .. ToRow, -1 for every normal row
  // (data/NeoStringGridColumnCalc.cpp).
  Double ColumnSum(Integer ACol, Integer FromRow, Integer ToRow);
  Double ColumnAvg(Integer ACol, Integer FromRow, Integer ToRow);
  Double ColumnMin(Integer ACol, Integer FromRow, Integer ToRow);
  Double ColumnMax(Integer ACol, Integer FromRow, Integer ToRow);
  Integer ColumnDistinct(Integer ACol, Integer FromRow, Integer ToRow);
  Double ColumnStdDev(Integer ACol, Integer FromRow, Integer ToRow);
  // ToRow - FromRow + 1; with -1 at either end the number of normal rows.
  Integer ColumnCount(Integer ACol, Integer FromRow, Integer ToRow);
  // OnColumnCalc's result, 0 without a handler.
  Double ColumnCustomCalc(Integer ACol, Integer FromRow, Integer ToRow);
  // Over the base cells of columns FromCol .. ToCol of one row; a text that is no number is skipped.
  // RowAvg divides by every column of the range; RowMin and RowMax start from cell (FromCol, ARow).
  Double RowSum(Integer ARow, Integer FromCol, Integer ToCol);
  Double RowAvg(Integer ARow, Integer FromCol, Integer ToCol);
  Double RowMin(Integer ARow, Integer FromCol, Integer ToCol);
  Double RowMax(Integer ARow, Integer FromCol, Integer ToCol);
  // Every cell of the rectangle (normalised; merged cells each), read through the hidden-aware
  // accessor: a text that is no number raises ENeoGridError.
  Double RectCalc(TGridRect GR, TCalcType CalcType);
  Double RectSum(const TGridRect& GR) { return RectCalc(GR, ctSum); }
  Double RectAvg(const TGridRect& GR) { return RectCalc(GR, ctAvg); }
  Double RectMin(const TGridRect& GR) { return RectCalc(GR, ctMin); }
  Double RectMax(const TGridRect& GR) { return RectCalc(GR, ctMax); }
  Double SelectionSum() { return RectSum(GetSelection()); }
  Double SelectionAvg() { return RectAvg(GetSelection()); }
  Double SelectionMin() { return RectMin(GetSelection()); }
  Double SelectionMax() { return RectMax(GetSelection()); }

protected:
  virtual void DoCalcFooter(Integer ACol);
  // Repaints the floating footer's panel (cells/NeoFloatingFooter.cpp).
  void UpdateFooter();

public:
  // ===== the data-binder interface and the cells-changed notification (data/NeoStringGridDataBinder.cpp) =====
  // The floating footer recalculated for every column, or for one.
  virtual void UpdateFooterAll();
  virtual void UpdateFooterColumn(Integer ACol);
  // Answers IUnknown and the two binder interfaces; the grid is not reference counted (AddRef and
  // Release answer -1), its owner frees it.
  HRESULT QueryInterface(const ::IID& Iid, void** Object) override;
  ULONG AddRef() override;
  ULONG Release() override;
  // Data indexes are 0-based over the normal cells; the header goes into row 0 whatever FixedRows.
  void BindSetColCount(Integer ACount) override;
  void BindSetRowCount(Integer ACount) override;
  // Clear, unless the grid is being destroyed.
  void BindClear() override;
  Integer BindGetRowCount() override;
  void BindSetCell(Integer ACol, Integer ARow, const String& Value) override;
  void BindSetHeader(Integer ACol, const String& Value) override;
  // Takes every node away (the nodes' work: nothing until nodes exist).
  void RemoveAllNodes();

  // ===== cell texts, colours by row, links and small setters of the cell access (data/) =====
  // Every cell of a display row from FixedCols over every stored column (NeoStringGridRowColors.cpp):
  // a colour is set on each cell; clNone resets it and frees the properties of the cells left with
  // nothing (brush clNone, empty, no user object, not merged).
  void SetRowColor(Integer ARow, TColor AColor);
  void SetRowColorTo(Integer ARow, TColor AColor);
  void SetRowFontColor(Integer ARow, TColor AColor);
  // The cell's read-only flag (GetReadOnly above); repaints unless updating.
  void SetReadOnly(Integer ACol, Integer ARow, bool Value);
  // The number of text lines of the cell's text.
  Integer GetLinesInCell(Integer ACol, Integer ARow);
  // Links (NeoStringGridHyperlinks.cpp): the first of the schemes file, http, https, ftp, ftps,
  // nntp, mailto found, up to a double quote or else an apostrophe; GetHyperlink lowers the link,
  // GetHyperlinkDetails keeps its case and gives a markup anchor's text.
  bool HasHyperlink(Integer ACol, Integer ARow);
  String GetHyperlink(Integer ACol, Integer ARow);
  void GetHyperlinkDetails(Integer ACol, Integer ARow, String& URL, String& Text);
  // The application's hint window class: THTMLHintWindow or the platform's THintWindow.
  bool GetUseHTMLHints() const;
  void SetUseHTMLHints(bool Value);
  bool GetUseStyleServices() const;
  void SetUseStyleServices(bool Value);

protected:
  void CalcSizingState(Integer X, Integer Y, TGridState& State, Integer& Index, Integer& SizingPos,
                       Integer& SizingOfs) override;

public:
  // ===== find and replace (data/NeoStringGridFind.cpp) =====
  // Cells are walked column by column (row by row with fnDirectionLeftRight) from the cell after
  // StartCell, or from the first (fnBackward: the last) cell when StartCell is (-1, -1); the walk
  // never wraps. Result is the first matching cell (a real row with fnIncludeHiddenRows, a real
  // column with fnIncludeHiddenColumns), (-1, -1) for none. An empty text or a pair of double
  // quotes finds empty cells.
  void Find(TPoint StartCell, const String& S, TPoint& Result, TFindParams FindParams);
  void FindWide(TPoint StartCell, const String& WS, TPoint& Result, TFindParams FindParams);
  void FindFirst(const String& S, TFindParams FindParams, TPoint& Result);
  // After SearchCell with the options and text of the last search; SearchCell follows the result.
  void FindNext(TPoint& Result);
  // The first match and the number of all matches (the counting never moves the current cell).
  void FindAll(const String& S, TFindParams FindParams, TPoint& Result, Integer& NumResults);
  // Replaces OrigStr (in any case) by NewStr in the stored text of every cell the search finds;
  // the number of cells changed. A cell whose match lies only in its shown text stays as it is.
  Integer Replace(const String& OrigStr, const String& NewStr, TFindParams FindParams);
  // The first row (from the first normal row) whose cells pass one condition each (Columns are
  // real columns); -1 for none. Arrays of different lengths raise "Array size of parameters not
  // matching" and change nothing.
  Integer FindMulti(const std::vector<String>& Conditions, const std::vector<Integer>& Columns,
                    const std::vector<NeoGrid::TSearchType>& SearchTypes, const std::vector<bool>& CaseSensitive,
                    bool IgnoreHTML, bool AutoGoto);
  // The next row after SearchCell's row that passes FindMulti's conditions; -1 (SearchCell kept)
  // for none.
  Integer FindMultiNext();
  TPoint GetSearchCell() const;
  void SetSearchCell(TPoint Value);
  Integer GetFindCol() const;
  void SetFindCol(Integer Value);
  Integer GetFindRow() const;
  void SetFindRow(Integer Value);
  TFindParams GetFindParams() const;
  const String& GetSearchCache() const;
  const String& GetSearchCacheWide() const;
  bool GetFindBusy() const;

  // ===== search footer (data/NeoStringGridSearchFooter.cpp) =====

protected:
  friend class TSearchPanel;
  // The cell test of the search (ACol a display column unless fnIncludeHiddenColumns).
  bool MatchCell(Integer ACol, Integer ARow, bool Wide);
  // With Count the walk goes on past the first match to the end of the area and counts every
  // match from the start cell on (the first one included).
  void FindCell(TPoint StartCell, const String& S, TPoint& Result, TFindParams FindParams, bool Wide,
                const String& WS, Integer* Count = nullptr);
  // The search run on every change of the search edit, and the steps of Enter and the buttons.
  void SearchFooterFind();
  void SearchFooterFindNext(bool Wrapped);
  void SearchFooterFindPrevious(bool Wrapped);
  void SearchPanelNextClick(TObject* Sender);
  void SearchPanelPrevClick(TObject* Sender);
  void SearchPanelCloseClick(TObject* Sender);
  void SearchPanelHighlightClick(TObject* Sender);
  void SearchPanelMatchCaseClick(TObject* Sender);
  // Copies the search footer's settings into the panel and lays it out.
  void ApplySearchFooterToPanel(TSearchPanel* Panel);

  // ---------------------------------------------------------------------------------------------
  // Import and export
  // ---------------------------------------------------------------------------------------------
public:
  // ===== settings: column widths and positions, the column-state string =====
  // Widths as Col<i> (display columns, divided by the DPI scale, halves to even) and positions as
  // Pos<i> (the column order) in ColumnSize.Key / Section: an INI file or a registry key under
  // HKEY_CURRENT_USER by ColumnSize.Location. Nothing without Key or Section, or while designing.
  void SaveColSizes();
  // Each Col<i> times the control's scale now (halves to even); missing entries keep the width.
  // Entries outside 0 .. 65535 (widths the grid never stores) keep every width.
  void LoadColSizes();
  virtual void SaveColPositions();
  // Lays the columns out in the saved order when the Pos<i> entries are a full permutation of
  // the columns (hidden ones included); any other set of entries keeps the current layout. Assumes
  // the columns are in their initial order.
  virtual void LoadColPositions();
  // "N#widths#order#visible": N columns with the hidden ones, lists joined by ",".
  String ColumnStatesToString();
  // Applies a column-state string; nothing without "#". The whole string is checked first: a count
  // of 1 .. 65535, N widths of 0 .. 65535, an order whose first N entries are a permutation of
  // 0 .. N - 1 (or none), N flags "0" / "1". Anything else raises ENeoGridError and changes nothing.
  // A width of 0 suppresses its column.
  void StringToColumnStates(const String& Value);

  // ===== the visual-settings file (NeoStringGridVisualProps.cpp) =====
  // The visual properties as a text file of 74 Key=Value lines (CR LF, the ANSI code page).
  // "Cannot Create <name>" when the file cannot be made.
  void SaveVisualProps(const String& FileName);
  // The whole file is read and checked before anything is applied: "Cannot open file <name>" when
  // it cannot be opened; a value that cannot be read raises EConvertError naming the key and the
  // value, with nothing applied. A missing integer key gives the property's default. Look ends as
  // glCustom.
  void LoadVisualProps(const String& FileName);

public:
  // ===== the binary cell stream (lib/grid/io) =====
  // Writes the cells of Rect (display columns, rows; inclusive) with their properties and graphics
  // at the stream's position. ENeoGridError, before any byte, when a cell beyond index 65,535 holds
  // text or properties.
  void SaveRectToBinStream(const TRect& Rect, TStream* Stream, bool SaveHidden);
  void SaveToBinStream(TStream* Stream);
  void SaveToBinFile(const String& FileName);
  // Reads a stream and places its first cell at (Point.x, Point.y), the others at the same offset
  // (a whole-grid stream at its own indexes, shifted by Point).
  void LoadAtPointFromBinStream(TPoint Point, TStream* Stream);
  void LoadFromBinStream(TStream* Stream);
  void LoadFromBinFile(const String& FileName);
  // ===== the cell text file and stream, CSV (lib/grid/io) =====
  enum TGridImportState { isImportStart, isImportNewRow, isImportDone, isImportSelRow };
  // The cell text file: UTF-8 with its byte-order mark (Unicode) or ANSI, absolute indexes, the
  // file replaced only when all of it was written.
  void SaveToFile(const String& FileName, bool Unicode);
  void LoadFromFile(const String& FileName);
  // CSV of the save range or of a rectangle (display columns, rows; inclusive): Unicode is UTF-8
  // with its byte-order mark, else US-ASCII ("?" for every other character).
  void SaveToCSV(const String& FileName, bool Unicode);
  void SaveToCSV(const String& FileName, TEncoding* AEncoding);
  void SaveToCSV(const String& FileName, const TGridRect& ARect, bool Unicode);
  void SaveToCSV(const String& FileName, const TGridRect& ARect, TEncoding* AEncoding);
  void AppendToCSV(const String& FileName, bool Unicode);
  void AppendToCSV(const String& FileName, TEncoding* AEncoding);
  // MaxRows <= 0 reads every row; IgnoreRows leading lines are dropped when fewer than the lines.
  void LoadFromCSV(const String& FileName, Integer MaxRows = 0, Integer IgnoreRows = 0);
  void LoadFromCSV(const String& FileName, TEncoding* AEncoding, Integer MaxRows = 0, Integer IgnoreRows = 0);
  void LoadFromCSVStream(TStream* AStream, Integer MaxRows = 0, Integer IgnoreRows = 0);
  void LoadFromCSVStream(TStream* AStream, TEncoding* AEncoding, Integer MaxRows = 0, Integer IgnoreRows = 0);
  void InsertFromCSV(const String& FileName, Integer MaxRows = 0, Integer IgnoreRows = 0);
  virtual void ImportNotification(TGridImportState State, Integer ARow);
  Char GetDelimiter() const;
  void SetDelimiter(Char Value);
  bool GetJavaCSV() const;
  void SetJavaCSV(bool Value);
  bool GetQuoteEmptyCells() const;
  void SetQuoteEmptyCells(bool Value);
  bool GetQuoteQuoteCells() const;
  void SetQuoteQuoteCells(bool Value);
  bool GetAlwaysQuotes() const;
  void SetAlwaysQuotes(bool Value);
  bool GetCSVMultilineCellImport() const;
  void SetCSVMultilineCellImport(bool Value);
  bool GetCSVTrimSpaces() const;
  void SetCSVTrimSpaces(bool Value);
  bool GetLoadFirstRow() const;
  void SetLoadFirstRow(bool Value);
  bool GetOemConvert() const;
  void SetOemConvert(bool Value);
  bool GetSaveVirtCells() const;
  void SetSaveVirtCells(bool Value);
  bool GetSaveMergedCells() const;
  void SetSaveMergedCells(bool Value);
  bool GetSaveWithHTML() const;
  void SetSaveWithHTML(bool Value);
  bool GetSaveWithRTF() const;
  void SetSaveWithRTF(bool Value);
  // ===== aligned text, fixed-width files, XML and JSON (lib/grid/io) =====
  // The rows from the save start on as an aligned table: each column padded to its longest line
  // (MaxColumnLineLength) by the cell's alignment, one blank between columns, the further lines of
  // multi-line cells on continuation lines. Unicode saves in Encoding, else in ANSI; CR LF.
  void SaveToASCII(const String& FileName, bool Unicode);
  // The same after the lines the file already holds.
  void AppendToASCII(const String& FileName, bool Unicode);
  // Fixed-width records of the save range, ANSI: Positions holds one width per saved column and is
  // completed in place with the column text width + 1 of each saved column it lacks. ENeoGridError
  // "Cannot Create file <name>"; an I/O error while writing propagates (EInOutError).
  void SaveToFixed(const String& FileName, TIntList* Positions);
  // Positions (1-based start columns) are sorted in place; n positions give n - 1 fields per line,
  // stored from SaveStartCol on. MaxRows -1 reads every line, else at least one; DoTrim trims each
  // field. ENeoGridError "File <name> not found".
  void LoadFromFixed(const String& FileName, TIntList* Positions, bool DoTrim, Integer MaxRows);
  // The displayed text as a number (0 when empty); ENeoGridError "Error at position: <p> in Cell
  // [<col>, <row>]." when it is none.
  Double CellToReal(Integer ACol, Integer ARow);
  // The save range as records of fields in ANSI with the XMLEncoding declared; FieldDescr (may be
  // nullptr) names the fields, "FIELD<i>" beyond it; empty cells only with ExportEmptyCells.
  // ENeoGridError "Cannot Create file <name>"; an I/O error while writing propagates.
  void SaveToXML(const String& FileName, const String& ListDescr, const String& RecordDescr, TStrings* FieldDescr,
                 bool ExportEmptyCells);
  // The children of the document element as rows of cells ("Microsoft.XMLDOM"); with LevelToRow
  // each nested level starts a row. Exception "XML file not found", "XMLDOM server component not
  // found" or "XMLDOM Parsing error <code> on line <line>", the grid unchanged.
  void LoadFromXML(const String& FileName, bool LevelToRow, bool LoadFieldDescr);
  // The shown rows of the save range as {"grid":[...]} in pure ASCII (other characters escaped).
  void SaveToJSON(const String& FileName, const String& RecordDescr, TStrings* FieldDescr);
  const String& GetXMLEncoding() const;
  void SetXMLEncoding(const String& Value);
  TGridEncoding GetEncoding() const;
  void SetEncoding(TGridEncoding Value);
  // ===== HTML and XHTML (lib/grid/io) =====
  // One table of the cells of ARect (display columns, rows; inclusive) after a style sheet of one
  // class per distinct font, colours and alignment, with the options of HTMLSettings. With
  // ExportImages the pictures of image cells are saved as JPEG files in Dir + ImageFolder (Dir
  // empty: the current folder); Exception "Cannot create <Dir>images" when that folder cannot be
  // made. Lines end in CR LF.
  String SaveRectToHTMLString(const TGridRect& ARect, const String& Dir);
  // The save range's rectangle: the fixed columns with SaveFixedCells or SaveFixedCols, the fixed
  // rows with SaveFixedCells or SaveFixedRows.
  String SaveToHTMLString(const String& Dir);
  // The document between the lines of HTMLSettings.HeaderFile and FooterFile, images beside the
  // file; Unicode saves in Encoding, else in US-ASCII ("?" for every other character). Show or
  // AutoPreview opens the file with the desktop's viewer. The file is replaced only when all of
  // it was written.
  void SaveToHTML(const String& FileName, bool Show, bool Unicode);
  // The same after the lines the file already holds (a file that cannot be read is ignored).
  void AppendToHTML(const String& FileName, bool Show, bool Unicode);
  // ===== spreadsheet, word-processor and database exchange by automation (lib/grid/io/NeoStringGridOffice.cpp) =====
  // The spreadsheet and word-processor calls show the hourglass cursor and restore the previous one
  // on every exit. ENeoGridError "Excel OLE server not found" / "Word OLE server not found" when the
  // application cannot be created; errors of the servers themselves propagate unchanged.
  // The names of the workbook's sheets in order; the caller owns the list.
  std::unique_ptr<TStringList> GetXLSSheets(const String& FileName);
  // The used range of the active sheet (or of the first sheet named SheetName: ENeoGridError
  // "Excel worksheet <name> not found") replaces the cells, placed after the fixed ones unless the
  // save-fixed switches are set; Exception "Incorrect Excel file" when its values cannot be read.
  // The grid is notified of changed cells also after a failure.
  void LoadFromXLS(const String& FileName);
  void LoadFromXLSSheet(const String& FileName, const String& SheetName);
  // The save range's rows and columns (CR removed from every text) into a new workbook, the active
  // sheet from the active cell's row (an open workbook without CreateNewSheet), or the last sheet
  // named SheetName of the file (added when missing). ENeoGridError "Excel workbook could not be
  // opened or created"; a save error propagates.
  void SaveToXLS(const String& FileName, bool CreateNewSheet);
  void SaveToXLSSheet(const String& FileName, const String& SheetName);
  // The caption, a paragraph break and a table of every cell (fixed ones included) into a new,
  // the active or (appending) the file's document: at its start, at Bookmark when it exists, else
  // after a new paragraph at its end; the document saved as FileName.
  void SaveToDOC(const String& FileName, bool CreateNewDocument);
  void AppendToDoc(const String& FileName, const String& Bookmark);
  // A table (its name quoted as an identifier) or a query of an Access database file through ADO:
  // field names into the last fixed row, one record a row after the fixed rows, NULL as empty.
  void LoadFromMDBTable(const String& FileName, const String& Table);
  void LoadFromMDBSQL(const String& FileName, const String& SQL);
  // ===== the clipboard (lib/grid/io/NeoStringGridClipboard.cpp) =====
  enum TClipOperation { coCut, coCopy };
  // Copies the save range: Unicode text, the top-left cell's rich text with AllowRTFClipboard, the
  // cell stream "TNeoStringGrid Cells" with AllowFmtClipboard.
  void CopyToClipBoard();
  // The copy, then the range's editable cells (all with AllowClipboardAlways) emptied; with
  // caRemove and goRowSelect its rows removed.
  void CutToClipboard();
  // "HTML Format" of the whole grid, and the same text as Unicode text.
  void CopyToClipBoardAsHTML();
  void CopyRectToClipboardAsHTML(const TGridRect& ARect);
  // Pastes at (SaveStartCol, SaveStartRow) the richest format the grid accepts.
  void PasteFromClipboard();
  // The text a copy of the selection puts: cells separated by TAB, rows ended by CR LF when more
  // than one.
  String GetSelectionAsText();
  // Tab and line text written from the selection's top-left without editability checks or events.
  void SetSelectionAsText(const String& Value);
  // The most TAB-separated fields of a line (x) and the line count the drop target uses (y: n - 1
  // for n non-empty lines).
  TPoint MeasureClipboardText(const String& Text);
  // The text paste of a clipboard text at (ACol, ARow): the number of fields read, the pasted
  // column and row counts in Cols and Rows. The drop target pastes text through it too.
  Integer PasteText(Integer ACol, Integer ARow, const String& Text, Integer& Cols, Integer& Rows);

protected:
  // Stores one pasted value (undo registered, check boxes checked by CheckTrue).
  virtual void PasteCellValue(Integer ACol, Integer ARow, const String& Value);
  // Marks the target rectangle's rows modified when ShowModified is enabled.
  void MarkPastedRows(TPoint SourceTopLeft, const TGridRect& Target, TClipOperation LastOp);
  // The selection grown to whole merged blocks at its corners.
  void ExtendSelectionToMerges();
  bool CanPasteCellFormat();
  void BeforeCellFormatPaste() {}
  void AfterCellFormatPaste() {}
  // Called on every press of the left button before the grid handles it, with the client point.
  virtual void MouseDownHook(Integer /*X*/, Integer /*Y*/) {}

public:
  // A column dragged to a list box.
  void OleColumnDragStart(Integer ACol, Integer AIndex, TCustomListBox* AList);
  void LastRowChanged() override;

  // ---------------------------------------------------------------------------------------------
  // Printing
  // ---------------------------------------------------------------------------------------------
  // ===== print colours and borders =====
  virtual void DoGetCellPrintColor(Integer ACol, Integer ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont);
  virtual void DoGetCellPrintBorder(Integer ACol, Integer ARow, TPen* APen, TCellBorders& Borders);

  // ===== printed cells, header and footer (io/NeoStringGridPrintCell.cpp, io/NeoStringGridPrintPage.cpp) =====
  // Prints the cells FromCol .. ToCol (display columns) of ARow with their top at Y and answers the
  // row advance; counting runs and pages outside the page range draw nothing.
  Integer PrintCell(Integer Y, Integer FromCol, Integer ToCol, Integer ARow);
  // Rotated text on the printer asks the printer driver for its landscape rotation.
  bool GetPrinterDriverFix() const;
  void SetPrinterDriverFix(bool Value);

  // ===== the print engine and the print preview (io/NeoStringGridPrint.cpp) =====
  // Print the whole grid, a range of display cells, the selection, or the whole grid with the
  // selected-only filter, on the application's printer.
  void Print();
  void PrintRect(const TGridRect& Gridrect);
  void PrintSelection();
  void PrintSelectedRows();
  void PrintSelectedCols();
  // The first page of the whole grid or of a range, drawn on a canvas; the page's size comes from
  // the canvas's clipping box.
  void PrintDraw(TCanvas* Canvas, TRect DrawRect);
  void PrintDrawRect(TCanvas* Canvas, TRect DrawRect, const TGridRect& Gridrect);
  // The page PreviewPage of the printout, drawn scaled into Displayrect (device units of Canvas).
  void PrintPreview(TCanvas* Canvas, TRect Displayrect);
  void PrintPreviewRect(TCanvas* Canvas, TRect Displayrect, const TGridRect& Gridrect);
  void PrintPreviewSelection(TCanvas* Canvas, TRect Displayrect);
  void PrintPreviewSelectedRows(TCanvas* Canvas, TRect Displayrect);
  void PrintPreviewSelectedCols(TCanvas* Canvas, TRect Displayrect);
  // Lays the print range out on pages of Canvas (modes of TPrintRun::TMode) and answers the number
  // of pages; TotalPages is the total of the page number text, -1 while counting.
  Integer PrintGrid(TCanvas* Canvas, Integer Mode, bool SelectedOnly, Integer TotalPages);
  // The page of the last run in 0.1 mm: (0, 0, width, negative height).
  TRect GetPrintPageRect() const;
  // The width the current page column's columns take, fixed columns included; its first and last column.
  Integer GetPrintPageWidth() const;
  Integer GetPrintColStart() const;
  Integer GetPrintColEnd() const;
  // The pages of the last counting run (printing: the last page to print).
  Integer GetPrintNrOfPages() const;
  // Printing skips the counting run.
  bool GetFastPrint() const;
  void SetFastPrint(bool Value);
  // Reads the first page of the page range; writing sets both ends.
  Integer GetPreviewPage() const;
  void SetPreviewPage(Integer Value);

  // ===== print settings and their settings file (io/NeoPrintSettings.h) =====
  // The owned groups; the setters copy the given group.
  TPrintSettings* GetPrintSettings() const;
  void SetPrintSettings(TPrintSettings* Value);
  THTMLSettings* GetHTMLSettings() const;
  void SetHTMLSettings(THTMLSettings* Value);
  // The print settings in section Section of the INI file Key: 50 keys, Booleans "Y" / "N",
  // enumerations by ordinal, colours as signed decimals. Loading reads every key (a missing one
  // gives its load default, not the constructor's) and both write the file back.
  void SavePrintSettings(const String& Key, const String& Section);
  void LoadPrintSettings(const String& Key, const String& Section);

  // ---------------------------------------------------------------------------------------------
  // Option groups
  // ---------------------------------------------------------------------------------------------
  // ===== the owned groups and the groups of looks =====
  TSearchFooter* GetSearchFooter() const;
  void SetSearchFooter(TSearchFooter* Value);
  TNavigation* GetNavigation() const;
  void SetNavigation(TNavigation* Value);
  TMouseActions* GetMouseActions() const;
  void SetMouseActions(TMouseActions* Value);
  TBands* GetBands() const;
  void SetBands(TBands* Value);
  TSyncGrid* GetSyncGrid() const;
  void SetSyncGrid(TSyncGrid* Value);
  TFocusHelper* GetFocusHelper() const;
  void SetFocusHelper(TFocusHelper* Value);
  TColumnSize* GetColumnSize() const;
  void SetColumnSize(TColumnSize* Value);
  // The drag-and-drop options (io/NeoGridOleDrop.h).
  TDragDropSettings* GetDragDropSettings() const;
  void SetDragDropSettings(TDragDropSettings* Value);
  // The groups of looks (NeoGridLookSettings.h).
  TFloatingFooter* GetFloatingFooter() const;
  TControlLook* GetControlLook() const;
  TBackGround* GetBackGround() const;
  TGrouping* GetGrouping() const;
  // The small appearance groups of cells (cells/NeoCellColorSettings.h,
  // cells/NeoGridProgressAppearance.h); the setters copy the given group. A
  // change of ShowModified repaints column 0, one of ProgressAppearance the grid.
  TShowModified* GetShowModified() const;
  void SetShowModified(TShowModified* Value);
  TAutoColor* GetAutoColor() const;
  void SetAutoColor(TAutoColor* Value);
  TGridProgressAppearance* GetProgressAppearance() const;
  void SetProgressAppearance(TGridProgressAppearance* Value);
  // The groups of the companion controls; the setters copy the given group.
  TSizeWhileTyping* GetSizeWhileTyping() const;
  void SetSizeWhileTyping(TSizeWhileTyping* Value);
  THoverButtons* GetHoverButtons() const;
  void SetHoverButtons(THoverButtons* Value);
  TDragScrollOptions* GetDragScrollOptions() const;
  void SetDragScrollOptions(TDragScrollOptions* Value);

protected:

  // ---------------------------------------------------------------------------------------------
  // Events
  // ---------------------------------------------------------------------------------------------
public:
  // ===== event relays: the grid's default first, then the handler =====
  virtual TFont* GetCellBaseFont(TFont* AFont, bool IsFixed, bool Unscale);
  // The kind the handler leaves in AEditor comes back.
  virtual TGridFixedCellEditor DoFixedEdit(Integer ACol, Integer ARow, TGridFixedCellEditor AEditor, TStrings* Values);
  virtual bool DoBeforeEdit(Integer ACol, Integer ARow);
  virtual void DoAutoInsertRow(Integer ARow);
  virtual void DoAutoDeleteRow(Integer ARow);
  virtual void DoColumnSized(Integer ACol, Integer& AWidth);
  virtual void DoUpdateColumnSize(Integer ACol, Integer& AWidth);
  virtual String DoEllipsClick(const String& Value);
  virtual void GetDisplayCellText(Integer ACol, Integer ARow, String& Text);
  virtual void DoLoadCell(Integer ACol, Integer ARow, const String& Value);
  virtual void DoCanEditCell(Integer ACol, Integer ARow, bool& CanEdit);
  virtual void DoCanSort(Integer ACol, bool& DoSort);
  virtual String DoSearchFooterSearch(const String& Value);
  virtual void DoButtonClick(Integer ACol, Integer ARow);
  virtual void DoComboCloseUp(Integer ARow, Integer ACol);
  // ACol is a data column.
  virtual void DoGetCellColor(Integer ACol, Integer ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont);
  virtual void DoGetCellBorder(Integer ACol, Integer ARow, TPen* APen, TCellBorders& Borders);
  virtual void DoGetAlignment(Integer ACol, Integer ARow, TAlignment& HAlign, TVAlignment& VAlign);
  // Once per sort comparison: the handler may change the style, the prefix and the suffix.
  virtual void DoGetFormat(Integer ACol, TSortStyle& AStyle, String& APrefix, String& ASuffix);
  virtual void DoGetEditorTypeEx(Integer ACol, Integer ARow, TEditorType& AEditor);
  virtual void DoGetEditorType(Integer ACol, Integer ARow, TEditorType& AEditor);
  // False without a handler (AEditor unchanged); with one, whether it answered edNone.
  virtual bool DoGetEditorTypeOnShow(Integer ACol, Integer ARow, TEditorType& AEditor);
  virtual void DoIsFixedCell(Integer ACol, Integer ARow, bool& IsFixed);
  virtual void CanEditCell(Integer ACol, Integer ARow, bool& CanEdit);
  virtual void DoIsPasswordCell(Integer ACol, Integer ARow, bool& IsPassword);
  virtual void DoGetWordWrap(Integer ACol, Integer ARow, bool& WordWrap);
  virtual void DoGetCheckTrue(Integer ACol, Integer ARow, String& Value);
  virtual void DoGetCheckFalse(Integer ACol, Integer ARow, String& Value);
  virtual void GetCheckTrue(String& Value);
  virtual void GetCheckFalse(String& Value);
  virtual void GrowRowCount() { SetRowCount(GetRowCount() + 1); }
  // Empty hooks for descendants.
  virtual void EmptyFooterHook() {}
  virtual Integer ZeroHook() { return 0; }
  // The default editor's text after a key (CaretPoint the position of the character before the
  // caret) and when it closes ((-1, -1), -1).
  virtual void InplaceEditValueHook(const String& Text, TPoint CaretPoint, Integer CaretPos) {
    (void)Text;
    (void)CaretPoint;
    (void)CaretPos;
  }
  // The default editor after a key and as it loses the focus: whether its text begins with "=".
  virtual void InplaceEditExitHook(bool StartsWithEquals) { (void)StartsWithEquals; }
  virtual void ColumnHeadersChangedHook() {}
  virtual void DoFilterDone();
  virtual void DoFilterShow(Integer ACol, bool& Allow);
  virtual void DoFilterClose(Integer ACol);
  virtual void DoBeforeFilter();
  virtual void DoSearchFooterAction(const String& Value, Integer ACol, Integer ARow, TSearchAction SearchAction);
  virtual void DoSearchFooterSearchEnd(bool& ContinueFromStart);
  virtual void DoHoverButtonsShow(Integer X, Integer Y, bool& Allow);
  virtual void DoIntelliZoom();
  // The hint texts of a cell; the hint text also becomes OfficeHint's notes.
  virtual void DoGridHint(Integer ACol, Integer ARow, String& Hint, String& WideHint);
  // Only with a handler: the cursor it picks is set at once when it differs from the grid's.
  virtual void DoGetCellCursor(Integer ACol, Integer ARow, Integer X, Integer Y);
  // Whether the cell shows its drop-down, ellipsis or spin button before it is edited. Without a
  // handler only when the control look asks for always-visible buttons (never while that option
  // group does not exist); AEditor edNone asks DefaultEditor through the editor-kind relays.
  virtual bool DoHasComboBox(Integer ACol, Integer ARow, TEditorType AEditor);
  virtual bool DoHasEditBtn(Integer ACol, Integer ARow, TEditorType AEditor);
  virtual bool DoHasSpinEdit(Integer ACol, Integer ARow, TEditorType AEditor);
  // The filter edit row (never while the filter edit group does not exist).
  virtual bool DoHasFilterEdit(Integer ACol, Integer ARow);
  // The event, then the row's height for the expanded or contracted content.
  virtual void DoExpandClick(Integer ACol, Integer ARow, bool Expanded);
  // The height an expandable cell asks for: DefaultRowHeight without graphic, else its expanded
  // or its collapsed height.
  Integer GetExpandHeight(Integer ACol, Integer ARow, bool Expanded);
  virtual void DoComboDropDown(Integer ARow, Integer ACol);
  // Snapshot of a cell before it is edited.
  virtual void StoreOldCellValue(Integer ACol, Integer ARow);
  // The default editor's key event and its WM_KEYDOWN, before it handles them.
  virtual void InplaceEditKeyDownHook(Word& Key, TShiftState Shift) {
    (void)Key;
    (void)Shift;
  }
  virtual void InplaceEditWMKeyDownHook(TMessage& Message) { (void)Message; }
  // ===== editing relays and simple answers (editing/NeoStringGridEditRelays.cpp) =====
  // OnIsPasswordCell's answer, from False.
  bool IsPasswordCell(Integer ACol, Integer ARow);
  virtual void DoClipboardPasteDone(TRect CellRect);
  virtual void DoPrintGetPageNum(Integer PageNum, Integer PageColNum, String& PageNumString);
  // Asked by the Tab step before it forces the selection.
  virtual bool CanSelectOnTab() { return true; }
  // Called when the floating footer is shown or hidden.
  virtual void FloatingFooterHook() {}
  // Public helpers that the grid itself never calls.
  void EmptyEditHook() {}
  void EmptyCellHook() {}
  void RepaintGridHook() { Invalidate(); }
  bool DesigningHook() { return GetComponentState().Contains(csDesigning); }
  void EmptyHook() {}
  void DoCurrentButtonClick();
  void DoDropDownHeaderButtonClick(Integer ButtonIndex);
  void DoDropDownFooterButtonClick(Integer ButtonIndex);

  // ---------------------------------------------------------------------------------------------
  // Fields
  // ---------------------------------------------------------------------------------------------
  // ===== the state (core/NeoStringGridStateInternal.h) =====
  // The fields and the members only the grid's own sources use live in a state object the grid
  // owns. St() reads it; outside the grid's sources and tests, which include the state header, the
  // state is an incomplete type.
  struct TState;
  TState& St() { return *FState; }
  const TState& St() const { return *FState; }

private:
  // The state with its defaults; those that ask the grid are made here.
  std::unique_ptr<TState> MakeState();
  std::unique_ptr<TState> FState;
  friend class TGridPrintLayout;
};

// ---------------------------------------------------------------------------------------------
// Unit routines
// ---------------------------------------------------------------------------------------------
// A grid rectangle from its four inclusive corners.
TGridRect GridRectOf(Integer Left, Integer Top, Integer Right, Integer Bottom);
// Adds WS_EX_TRANSPARENT to the window's extended style.
void SetWindowTransparentStyle(HWND Handle);
// The most significant half of a file's fixed version (major shl 16 or minor); -1 without
// version information or with a wrong signature.
Integer GetFileVersionNumber(const String& FileName);
// Makes the window layered with the constant alpha (SetLayeredWindowAttributes looked up in
// "USER32.DLL" at the call; nothing when missing) and updates it at Rect's place and size.
void SetLayeredAlpha(HWND Window, TColor ColorKey, Byte Alpha, TRect Rect);
// Shows the premultiplied mask as the window's layered picture at the mask's size (the window made
// layered, not moved or activated), faded by the mask's Opacity; nothing for an empty mask. False
// when the window got no picture (an empty mask, or no layered windows on the system).
bool ApplyAlphaMaskToWindow(HWND Window, TGridAlphaMask* Mask);
// Publishes the grid's option groups and their properties (once) for the persistence layer.
void RegisterNeoStringGridRtti();
