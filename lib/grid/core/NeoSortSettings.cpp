// TSortSettings: the setters that repaint the grid or check the sort row, Assign and the string
// form of the current sort.
#include "lib/grid/core/NeoSortSettings.h"

#include "lib/grid/core/NeoOptionGroup.h"
#include "lib/grid/core/NeoStringGrid.h"

// The four glyphs start as empty bitmaps, so the setters and Assign have a target to copy into.
TSortSettings::TSortSettings(TNeoStringGrid* AOwner)
    : FGrid(AOwner),
      FUpGlyph(std::make_unique<TBitmap>()),
      FDownGlyph(std::make_unique<TBitmap>()),
      FIndexUpGlyph(std::make_unique<TBitmap>()),
      FIndexDownGlyph(std::make_unique<TBitmap>()) {}

TSortSettings::~TSortSettings() = default;

void TSortSettings::Assign(TPersistent* Source) {
  auto* other = dynamic_cast<TSortSettings*>(Source);
  if (!other || other == this) return;
  FAutoSortForGrouping = other->FAutoSortForGrouping;
  FAutoColumnMerge = other->FAutoColumnMerge;
  FDefaultFormat = other->FDefaultFormat;
  FColumn = other->FColumn;
  FShow = other->FShow;
  FIndexShow = other->FIndexShow;
  FIndexColor = other->FIndexColor;
  FFull = other->FFull;
  FSingleColumn = other->FSingleColumn;
  FIgnoreBlanks = other->FIgnoreBlanks;
  FBlankPos = other->FBlankPos;
  FAutoFormat = other->FAutoFormat;
  FDirection = other->FDirection;
  FUpGlyph->Assign(other->FUpGlyph.get());
  FDownGlyph->Assign(other->FDownGlyph.get());
  FIndexUpGlyph->Assign(other->FIndexUpGlyph.get());
  FIndexDownGlyph->Assign(other->FIndexDownGlyph.get());
  FIndexSortKey = other->FIndexSortKey;
  FInitSortDirection = other->FInitSortDirection;
  FFixedCols = other->FFixedCols;
  FNormalCellsOnly = other->FNormalCellsOnly;
  FRow = other->FRow;
  FUndoSort = other->FUndoSort;
  FHeaderColor = other->FHeaderColor;
  FHeaderColorTo = other->FHeaderColorTo;
  FHeaderMirrorColor = other->FHeaderMirrorColor;
  FHeaderMirrorColorTo = other->FHeaderMirrorColorTo;
}

String TSortSettings::SaveToString() const {
  if (FIndexShow) return u"i;" + FGrid->GetSortIndexes()->SaveToString();
  // Column 3 sorted descending gives "d3". Any direction other than sdDescending is written as
  // "u".
  return (FDirection == sdDescending ? u"d" : u"u") + IntToStr(FColumn);
}

void TSortSettings::LoadFromString(const String& Value) {
  if (Value.empty()) return;
  SetShow(true);
  if (Value.size() < 2) throw ENeoGridError(u"Invalid sort settings specifier");
  if (Value.find(u"i;") != String::npos) {
    FIndexShow = true;
    // The length check above keeps this in range. A bare "i;" leaves an empty list text, and then
    // the grid's present sort list stays and no sort runs.
    const String list = Value.substr(2);
    if (list.empty()) return;
    // The list must be loaded before QSortIndexed, which gets no arguments.
    FGrid->GetSortIndexes()->LoadFromString(list);
    FGrid->QSortIndexed();
    return;
  }
  FIndexShow = false;
  // A text with no "u" in it counts as descending, whatever its first character is.
  FDirection = Value.find(u'u') != String::npos ? sdAscending : sdDescending;
  Integer column = 0;
  // "d12" is read from its second character on and gives column 12; "u-1" gives -1.
  if (!TryStrToInt(StringView(Value).substr(1), column)) return;
  // Column and direction must both be set before QSort, which takes no arguments.
  SetColumn(column);
  FGrid->QSort();
}

// Show and the direction are kept. The explicit repaint is needed because SetColumn does nothing
// when the column is -1 already, though the list may still have held entries.
void TSortSettings::Remove() {
  SetColumn(-1);
  FGrid->GetSortIndexes()->Clear();
  if (FGrid->GetFixedRows() > 0) FGrid->RepaintRow(FGrid->GetFixedRows() - 1);
}

void TSortSettings::SetColumn(Integer Value) {
  // The callback runs after the new value is stored, so a repaint sees the new column.
  SetChanged(FColumn, Value, [this] {
    if (FRow >= 0) FGrid->RepaintRow(FRow);
  });
}

void TSortSettings::SetShow(bool Value) {
  SetChanged(FShow, Value, [this] { FGrid->Invalidate(); });
}

void TSortSettings::SetRow(Integer Value) {
  if (Value > FGrid->GetFixedRows()) throw ENeoGridError(u"Sort row should be smaller than number of fixed rows");
  FRow = Value;
}

// Field is a reference to one of the four header colour members, so their setters share this code.
// With 2 fixed rows, row 1 is repainted; with none there is no header row, and the check avoids
// asking for row -1.
void TSortSettings::SetHeaderColour(TColor& Field, TColor Value) {
  SetChanged(Field, Value, [this] {
    if (FGrid->GetFixedRows() > 0) FGrid->RepaintRow(FGrid->GetFixedRows() - 1);
  });
}
