#pragma once
// Walks over rectangles of cells and reads of cell graphics shared by the cell operations of this
// folder.
#include "lib/base/NeoStyleIF.h"
#include "lib/grid/cells/NeoCellGraphic.h"
#include "lib/gridutil/NeoGridUtilPaint.h"
#include "platform/ui/Grids.h"
#include "platform/ui/ImgList.h"

// The button face colours of the tones, by state: normal, hot, down, disabled.
TButtonLook TonesButtonLook(const TColorTones& Tones);
// How the grid's cell buttons draw (TButtonPaintMode): in the tones' colours when the grid is flat
// and the tones have a background, else flat, themed or classic.
Integer CellButtonPaintMode(bool FlatButton, bool FlatGrid, const TColorTones& Tones);

// Action(column, row) for every cell of R: rows outer, columns inner; nothing when Right < Left.
template <class F>
void ForEachCell(const TGridRect& R, F Action) {
  for (Integer r = R.Top; r <= R.Bottom; ++r)
    for (Integer c = R.Left; c <= R.Right; ++c) Action(c, r);
}

// True when Test(column, row) holds for every cell of R (so for an empty rectangle).
template <class F>
bool AllCells(const TGridRect& R, F Test) {
  for (Integer r = R.Top; r <= R.Bottom; ++r)
    for (Integer c = R.Left; c <= R.Right; ++c)
      if (!Test(c, r)) return false;
  return true;
}

// The drawing object of a ctInterface graphic; nullptr for other kinds or objects.
inline IInterfacedCell* InterfaceOf(const TCellGraphic* Graphic) {
  return Graphic->GetCellType() == ctInterface ? dynamic_cast<IInterfacedCell*>(Graphic->GetCellBitmap()) : nullptr;
}

// An expand cell's CellVar read as "expanded": false while unassigned or not a truth value.
inline bool CellExpanded(const TCellGraphic* Graphic) {
  const Variant& v = Graphic->GetCellVar();
  if (VarIsEmpty(v)) return false;
  try {
    return v.AsBoolean();
  } catch (const Exception&) {
    return false;
  }
}

// The images of a ctImages graphic side by side (CellBoolean) or one above the other; (0, 0)
// without an image list or index list.
inline TPoint MultiImageSize(const TCellGraphic* Graphic, TCustomImageList* List) {
  auto* indexes = dynamic_cast<TIntList*>(Graphic->GetCellBitmap());
  if (!indexes || !List) return TPoint{0, 0};
  const Integer n = indexes->GetCount();
  return Graphic->GetCellBoolean() ? TPoint{n * List->GetWidth(), List->GetHeight()}
                                   : TPoint{List->GetWidth(), n * List->GetHeight()};
}
