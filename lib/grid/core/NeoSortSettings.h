#pragma once
// TSortSettings: the sort options of one grid: which column is sorted and how the texts compare,
// how header clicks sort (the multi-column list, undoing a sort on the third click), the sorted
// header's glyphs and colours, and a short string form that saves and restores the current sort.
#include <memory>

#include "lib/grid/core/NeoGridLists.h"
#include "lib/grid/core/NeoGridOptions.h"

// How two cell texts compare (values from 0: stored files and OnGetFormat handlers rely on them).
enum TSortStyle {
  ssAutomatic, ssAlphabetic, ssNumeric, ssDate, ssAlphaNoCase, ssAlphaCase, ssShortDateEU, ssShortDateUS,
  ssCustom, ssFinancial, ssAnsiAlphaCase, ssAnsiAlphaNoCase, ssRaw, ssHTML, ssImages, ssCheckBox, ssDateTime,
  ssTime, ssAlphaNumeric, ssAlphaNumericNoCase, ssNatural, ssVarDate
};
// Where IgnoreBlanks puts empty cells, whatever the direction.
enum TSortBlankPosition { blFirst, blLast };
// The key held to add a column to the multi-column sort list.
enum TIndexSortKey { ikShift, ikCtrl };

class TSortSettings : public TPersistent {
  ZELK_CLASS(TSortSettings, TPersistent)
public:
  explicit TSortSettings(TNeoStringGrid* AOwner);
  ~TSortSettings() override;

  // Only from another TSortSettings: the fields directly (the glyphs as bitmap copies), no repaint,
  // no sort. IgnoreCase and SortOnVirtualCells stay as they are.
  void Assign(TPersistent* Source) override;
  // "i;" and the sort list with IndexShow, else "u" or "d" and Column ("u-1" when not sorted).
  String SaveToString() const;
  // Applies a SaveToString text and sorts: empty does nothing; shorter than two characters raises
  // ENeoGridError "Invalid sort settings specifier" (after Show is set). A text without a whole
  // number after its first character sets Show and Direction only.
  void LoadFromString(const String& Value);
  // Not sorted any more: Column -1, the sort list emptied, the header row repainted.
  void Remove();
  // The other direction; no sort, no repaint.
  void ToggleDirection() { FDirection = FDirection == sdAscending ? sdDescending : sdAscending; }

  // -1: not sorted. A changed value repaints the grid's sort row (when Row >= 0).
  Integer GetColumn() const { return FColumn; }
  void SetColumn(Integer Value);
  // Sort glyphs shown and header clicks sort; a change repaints the grid.
  bool GetShow() const { return FShow; }
  void SetShow(bool Value);
  // The fixed row that takes sort clicks. ENeoGridError "Sort row should be smaller than number of
  // fixed rows" for a value above the grid's FixedRows.
  Integer GetRow() const { return FRow; }
  void SetRow(Integer Value);
  // The glyphs of an ascending and a descending sort, and of the sort list's entries: the setters
  // copy the bitmap; the settings own theirs.
  TBitmap* GetUpGlyph() const { return FUpGlyph.get(); }
  void SetUpGlyph(TBitmap* Value) { FUpGlyph->Assign(Value); }
  TBitmap* GetDownGlyph() const { return FDownGlyph.get(); }
  void SetDownGlyph(TBitmap* Value) { FDownGlyph->Assign(Value); }
  TBitmap* GetIndexUpGlyph() const { return FIndexUpGlyph.get(); }
  void SetIndexUpGlyph(TBitmap* Value) { FIndexUpGlyph->Assign(Value); }
  TBitmap* GetIndexDownGlyph() const { return FIndexDownGlyph.get(); }
  void SetIndexDownGlyph(TBitmap* Value) { FIndexDownGlyph->Assign(Value); }
  // The background of the sorted column's header cell (gradient start and end) and its mirror
  // part; clNone: the fixed-cell face. A change repaints the last fixed row.
  TColor GetHeaderColor() const { return FHeaderColor; }
  void SetHeaderColor(TColor Value) { SetHeaderColour(FHeaderColor, Value); }
  TColor GetHeaderColorTo() const { return FHeaderColorTo; }
  void SetHeaderColorTo(TColor Value) { SetHeaderColour(FHeaderColorTo, Value); }
  TColor GetHeaderMirrorColor() const { return FHeaderMirrorColor; }
  void SetHeaderMirrorColor(TColor Value) { SetHeaderColour(FHeaderMirrorColor, Value); }
  TColor GetHeaderMirrorColorTo() const { return FHeaderMirrorColorTo; }
  void SetHeaderMirrorColorTo(TColor Value) { SetHeaderColour(FHeaderMirrorColorTo, Value); }

  // Grouping sorts by the group column first.
  NEO_PLAIN_PROPERTY(bool, AutoSortForGrouping, true)
  NEO_PLAIN_PROPERTY(bool, AutoColumnMerge, false)
  // The style used when AutoFormat and IgnoreCase are off.
  NEO_PLAIN_PROPERTY(TSortStyle, DefaultFormat, ssAutomatic)
  NEO_PLAIN_PROPERTY(bool, IndexShow, false)
  // The colour of the sort index indicator.
  NEO_PLAIN_PROPERTY(TColor, IndexColor, 0x00FFFF)
  NEO_PLAIN_PROPERTY(TIndexSortKey, IndexSortKey, ikShift)
  // Equal cells are ordered by the next columns (or the next list entries).
  NEO_PLAIN_PROPERTY(bool, Full, true)
  // A sort swaps only the sort column's cells, not whole rows.
  NEO_PLAIN_PROPERTY(bool, SingleColumn, false)
  // Empty cells go where BlankPos says, whatever the direction.
  NEO_PLAIN_PROPERTY(bool, IgnoreBlanks, false)
  NEO_PLAIN_PROPERTY(TSortBlankPosition, BlankPos, blFirst)
  // The style is guessed from the texts.
  NEO_PLAIN_PROPERTY(bool, AutoFormat, true)
  NEO_PLAIN_PROPERTY(TSortDirection, Direction, sdAscending)
  // With AutoFormat off: ssAlphaNoCase instead of DefaultFormat; a guessed alphabetic style
  // ignores case.
  NEO_PLAIN_PROPERTY(bool, IgnoreCase, false)
  NEO_PLAIN_PROPERTY(TSortDirection, InitSortDirection, sdAscending)
  NEO_PLAIN_PROPERTY(bool, FixedCols, false)
  // Column 0 keeps its cells when rows move.
  NEO_PLAIN_PROPERTY(bool, NormalCellsOnly, false)
  NEO_PLAIN_PROPERTY(bool, UndoSort, false)
  // Comparisons read the shown text (display events applied) instead of the stored one.
  NEO_PLAIN_PROPERTY(bool, SortOnVirtualCells, true)

private:
  void SetHeaderColour(TColor& Field, TColor Value);

  TNeoStringGrid* FGrid;   // not owned
  Integer FColumn = -1;
  bool FShow = false;
  Integer FRow = 0;
  std::unique_ptr<TBitmap> FUpGlyph;
  std::unique_ptr<TBitmap> FDownGlyph;
  std::unique_ptr<TBitmap> FIndexUpGlyph;
  std::unique_ptr<TBitmap> FIndexDownGlyph;
  TColor FHeaderColor = clNone;
  TColor FHeaderColorTo = clNone;
  TColor FHeaderMirrorColor = clNone;
  TColor FHeaderMirrorColorTo = clNone;
};
