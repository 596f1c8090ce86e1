#pragma once
// The carriers of the binary cell stream: small components whose published properties are what the
// grid stores per image. One of each lives for one save or load; each owns the object it publishes.
// Reset gives a carrier a fresh object (or fresh fields), so that a property absent from the next
// image reads as empty, 0 or nil.
#include <memory>
#include <utility>
#include <vector>

#include "lib/grid/cells/NeoCellGraphic.h"
#include "lib/grid/core/NeoGridLists.h"
#include "platform/rtl/StringLists.h"
#include "platform/ui/Graphics.h"

class TGridPropIO : public TComponent {
  ZELK_CLASS(TGridPropIO, TComponent)
public:
  explicit TGridPropIO(TComponent* AOwner);
  Integer FColCount = 0;
  Integer FRowCount = 0;
  String FColWidths;
  String FRowHeights;
  bool FFullGrid = false;
  // The writing grid's window handle, all of its bits: a reader tells its own cells by it.
  Int64 FID = 0;
};

class TGridCellIO : public TComponent {
  ZELK_CLASS(TGridCellIO, TComponent)
public:
  explicit TGridCellIO(TComponent* AOwner);
  void Reset() {
    FCol = FRow = 0;
    FCell.clear();
    FHasProp = false;
  }
  Word FCol = 0;
  Word FRow = 0;
  String FCell;
  bool FHasProp = false;
};

class TGridCellPropIO : public TComponent {
  ZELK_CLASS(TGridCellPropIO, TComponent)
public:
  // The carrier of AGrid's cells' properties. Its properties belong to no cell, so that filling
  // them for each cell streamed repaints none.
  explicit TGridCellPropIO(TBaseGrid* AGrid);
  TCellProperties* GetCellProperties() const { return FCellProperties.get(); }
  bool FHasGraphic = false;

private:
  std::unique_ptr<TCellProperties> FCellProperties;
};

// The carriers that publish one owned object under one name.
template <class TObj>
class TGridObjectIO : public TComponent {
public:
  explicit TGridObjectIO(TComponent* AOwner) : TComponent(AOwner), FObject(std::make_unique<TObj>()) {}
  TObj* GetObject() const { return FObject.get(); }
  void Reset() { FObject = std::make_unique<TObj>(); }

private:
  std::unique_ptr<TObj> FObject;
};

#define NEO_GRID_OBJECT_IO(Carrier, TObj)                                    \
  class Carrier : public TGridObjectIO<TObj> {                             \
    ZELK_CLASS(Carrier, TComponent)                                        \
  public:                                                                  \
    explicit Carrier(TComponent* AOwner);                                  \
  };

NEO_GRID_OBJECT_IO(TGridGraphicIO, TBaseCellGraphic)
NEO_GRID_OBJECT_IO(TGridBMPIO, TBitmap)
NEO_GRID_OBJECT_IO(TGridIconIO, TIcon)
NEO_GRID_OBJECT_IO(TGridPicIO, TPicture)
NEO_GRID_OBJECT_IO(TGridFilePicIO, TFilePicture)
NEO_GRID_OBJECT_IO(TGridSLIO, TStringList)
#undef NEO_GRID_OBJECT_IO

class TNeoStringGrid;

// The real column a value pasted or dropped at display column ACol goes to: ACol itself with
// SaveHiddenCells (the columns then count with the hidden ones), else the column shown there; past
// the shown columns, as far past every column, so that no hidden cell is written. A block of the
// cell stream lands so, as it was taken from the columns shown.
Integer PastedRealCol(TNeoStringGrid& Grid, Integer ACol);

// The cells a paste or a drop of a block writes, each noted with its text before it is written:
// one undo step of the grid's once the block is in (also when a damaged record breaks the load
// off), as a text paste registers every cell it writes, changed or not.
class TBlockUndoStep {
public:
  explicit TBlockUndoStep(TNeoStringGrid& AGrid) : FGrid(AGrid) {}
  ~TBlockUndoStep();
  TBlockUndoStep(const TBlockUndoStep&) = delete;
  TBlockUndoStep& operator=(const TBlockUndoStep&) = delete;
  // Notes the cell at display column ACol of row ARow that the block is about to write; true.
  bool Note(Integer ACol, Integer ARow);

private:
  TNeoStringGrid& FGrid;
  std::vector<std::pair<TPoint, String>> FBefore;
};
