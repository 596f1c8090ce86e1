// TNeoStringGrid: the size a cell's graphic takes, for laying out the text beside it, autosizing
// and printing.
#include <algorithm>

#include "lib/grid/cells/NeoCellGraphic.h"
#include "lib/grid/cells/NeoStringGridCellsInternal.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/render/PictureContainer.h"
#include "platform/rtl/Math.h"

namespace {

Integer RoundToInt(Double Value) { return static_cast<Integer>(Round(Value)); }

// A button's stored width and height (CellIndex: height high, width low).
TPoint StoredButtonSize(const TCellGraphic* Graphic) {
  // With a CellIndex of 0x00190050 the width is 0x50 = 80 and the height 0x19 = 25. The mask after
  // the shift drops the sign bits that a height with its top bit set would otherwise drag in.
  return TPoint{Graphic->GetCellIndex() & 0xFFFF, (Graphic->GetCellIndex() >> 16) & 0xFFFF};
}

TPoint ImageListSize(TCustomImageList* List) {
  return List ? TPoint{List->GetWidth(), List->GetHeight()} : TPoint{0, 0};
}

// A radio group's items measured with Canvas's font: stacked items StackedHeight(text height,
// item count) high.
template <class THeight>
TPoint RadioGroupSize(const TCellGraphic* Graphic, TCanvas* Canvas, THeight StackedHeight) {
  // The cell's bitmap slot holds the item strings for a radio group. If it is null or holds an
  // object of another class, the cast fails and the group measures 0 by 0.
  auto* items = dynamic_cast<TStrings*>(Graphic->GetCellBitmap());
  if (!items) return TPoint{0, 0};
  const Integer textHeight = Canvas->TextHeight(u"gh");
  // Items in one row: each takes its text width plus 12, so texts 30 and 40 wide give 42 + 52 =
  // 94. The height is one text line, and StackedHeight is not consulted.
  if (Graphic->GetCellBoolean()) {
    Integer width = 0;
    for (Integer i = 0; i < items->GetCount(); ++i) width += Canvas->TextWidth(items->GetStrings(i)) + 12;
    return TPoint{width, textHeight};
  }
  Integer widest = 0;
  for (Integer i = 0; i < items->GetCount(); ++i) widest = std::max(widest, Canvas->TextWidth(items->GetStrings(i)));
  // Stacked items share one column, so the 12 is added once, to the widest text; an empty list
  // still measures 12 wide.
  return TPoint{12 + widest, StackedHeight(textHeight, items->GetCount())};
}

// The images of a ctImages cell: side by side or stacked.
TPoint InterfaceSize(const TCellGraphic* Graphic) {
  // A zero width or height tells the callers that the size is unknown, and they put the cell's own
  // size in its place.
  IInterfacedCell* cell = InterfaceOf(Graphic);
  return cell ? TPoint{cell->GetWidth(), cell->GetHeight()} : TPoint{0, 0};
}

}  // namespace

TPoint TNeoStringGrid::GetCellGraphicSize(Integer ACol, Integer ARow) { return MeasureCellGraphic(ACol, ARow, 0); }

TPoint TNeoStringGrid::MeasureCellGraphic(Integer ACol, Integer ARow, Integer ExtraHeight) {
  return CalcCellGraphicSize(GetCanvas(), ACol, ARow, ExtraHeight, 1.0);
}

// Works in two steps: the switch measures by cell type, then haFull and vaFull replace the width
// or height with the cell's own, unless the case cleared fullCell. An axis stays 0 where the
// graphic takes no room from the text.
TPoint TNeoStringGrid::CalcCellGraphicSize(TCanvas* Canvas, Integer ACol, Integer ARow, Integer ExtraHeight,
                                           Double Scale) {
  TCellGraphic* g = GetCellGraphic(ACol, ARow);
  if (!g || !Canvas) return TPoint{0, 0};
  // The graphic and the text are looked up by real column, but the geometry calls below take the
  // display column. Mixing them up would measure another column whenever the two numberings
  // differ.
  const Integer dcol = RealToDisplCol(ACol);
  const String text = GetCellEx(ACol, ARow);
  const bool hasText = !text.empty();
  const TCellHAlign hal = g->GetCellHAlign();
  const TCellVAlign val = g->GetCellVAlign();
  // These two decide which axis counts next to text. A 16 by 16 bitmap before the text, and
  // neither above nor under it, gives 16 by 0; in a cell without text it gives 16 by 16.
  const bool beside = hal == haBeforeText || hal == haAfterText;
  const bool overUnder = val == vaUnderText || val == vaAboveText;
  const TPoint cell = CellSize(dcol, ARow);
  // The room offered to pictures: a cell 64 wide with a total inset of 4 leaves 64 - 1 - 4 = 59.
  // ExtraHeight is taken off the height only.
  const Integer spaceW = cell.x - 1 - GetTotalXOffset();
  const Integer spaceH = cell.y - 1 - GetTotalYOffset() - ExtraHeight;
  const Integer checkSide = RoundToInt(GetControlLook()->GetCheckSize() * St().FDPIScale);

  TPoint size{0, 0};
  bool fullCell = true;   // the vaFull / haFull step applies
  switch (g->GetCellType()) {
    case ctBitmap:
      // An empty slot, or one that holds another class, leaves 0 by 0, and the full-alignment step
      // at the end still applies.
      if (auto* bmp = dynamic_cast<TBitmap*>(g->GetCellBitmap())) {
        if (beside || !hasText) size.x = bmp->GetWidth();
        if (overUnder || !hasText) size.y = bmp->GetHeight();
      }
      break;
    case ctIcon:
      if (TIcon* icon = g->GetCellIcon()) {
        if (beside || !hasText) size.x = icon->GetWidth();
        size.y = icon->GetHeight();
      }
      break;
    case ctImageList:
    case ctDataImage:
      if (TCustomImageList* list = GetCellImageList()) {
        if (beside || !hasText) size.x = list->GetWidth();
        if (overUnder || !hasText) size.y = list->GetHeight();
      }
      break;
    case ctPicture:
    case ctFilePicture:
      // No picture is passed for these two types, whereas a data picture is first looked up in the
      // container by the cell's text.
      size = g->GetPictureSize(spaceW, spaceH, nullptr, hasText);
      break;
    case ctDataPicture:
      if (TPictureContainer* container = GetPictureContainer())
        if (TGraphic* picture = container->FindPicture(text)) size = g->GetPictureSize(spaceW, spaceH, picture, hasText);
      break;
    case ctButton:
    case ctBitButton:
    case ctVirtButton: {
      const TPoint stored = StoredButtonSize(g);
      // Stored sizes are unscaled: 80 by 25 at a DPI scale of 2 becomes 160 by 50.
      // CalcPrintGraphicSize returns the stored size as it is.
      size = TPoint{RoundToInt(stored.x * St().FDPIScale), RoundToInt(stored.y * St().FDPIScale)};
      const String& caption = g->GetCellText();
      // Next to text, a centred button and one above or under the text take no width, and one that
      // is neither beside nor above or under takes no height. An 80 by 25 button centred under the
      // text thus ends as 0 by 25.
      if (hasText) {
        if (hal == haCenter) size.x = 0;
        if (hal == haFull) size.x = RoundToInt((Canvas->TextWidth(caption) + 4) / Scale);
        if (!overUnder && !beside) size.y = 0;
        if (overUnder) size.x = 0;
      } else if (hal == haFull) {
        // The font has to be set before the caption is measured, because TextWidth uses the
        // canvas's current font. A caption 50 wide then gives 58 at scale 1 and 29 at scale 2.
        GetCellBaseFont(Canvas->GetFont(), IsFixed(dcol, ARow), false);
        size.x = RoundToInt((Canvas->TextWidth(caption) + 8) / Scale);
        // A captioned button keeps the width just measured, which also leaves vaFull without
        // effect on it. Without a caption the button fills the cell's width.
        fullCell = caption.empty();
      }
      break;
    }
    case ctInterface:
      size = InterfaceSize(g);
      // One missing dimension is enough to take the whole cell size here; the print variant fills
      // in only the dimension that is 0.
      if (size.x == 0 || size.y == 0) size = cell;
      break;
    case ctProgressPie:
      size = TPoint{20, 20};
      break;
    case ctRadioButton:
      size = TPoint{GetControlLook()->GetRadioSize(), GetControlLook()->GetRadioSize()};
      break;
    case ctCheckBox:
    case ctDataCheckBox:
    case ctVirtCheckBox:
    case ctRowCheckBox:
    case ctTriStateCheckBox:
      size = TPoint{checkSide, checkSide};
      break;
    case ctRadio:
      // Each item gets 3 more than the text height: two items with text 13 high give 32 at scale
      // 1. The lower limit of 16 also covers an empty list.
      size = RadioGroupSize(g, Canvas, [Scale](Integer TextHeight, Integer Count) {
        return std::max(16, RoundToInt((TextHeight + 3) * Count / Scale));
      });
      break;
    case ctRating:
      // The angle slot serves as the width factor here: 5 gives 90 by 16. Full alignment does not
      // stretch this type.
      size = TPoint{g->GetCellAngle() * 18, 16};
      fullCell = false;
      break;
    case ctShape:
      // The square follows the grid's default row height, not the height of this row: a default of
      // 22 gives a side of 18.
      size = TPoint{GetDefaultRowHeight() - 4, GetDefaultRowHeight() - 4};
      break;
    case ctImages:
      size = MultiImageSize(g, GetCellImageList());
      break;
    default:
      break;
  }
  // The two axes are independent, so haFull alone leaves the measured height as it is. Types that
  // the switch does not handle arrive here with 0 by 0 and can still be stretched.
  if (fullCell) {
    const TRect r = CellRect(dcol, ARow);
    if (val == vaFull) size.y = r.bottom - r.top;
    if (hal == haFull) size.x = r.right - r.left;
  }
  return size;
}

// Alignment plays no part here: each type reports its plain size, and Width and Height matter only
// as the room offered to pictures. Scale is ignored.
TPoint TNeoStringGrid::CalcPrintGraphicSize(Integer ACol, Integer ARow, Integer Width, Integer Height, Double Scale) {
  (void)Scale;
  TCellGraphic* g = GetCellGraphic(ACol, ARow);
  if (!g) return TPoint{0, 0};
  const Integer dcol = RealToDisplCol(ACol);
  const Integer checkSide = RoundToInt(GetControlLook()->GetCheckSize() * St().FDPIScale);
  switch (g->GetCellType()) {
    case ctBitmap:
      if (auto* bmp = dynamic_cast<TBitmap*>(g->GetCellBitmap())) return TPoint{bmp->GetWidth(), bmp->GetHeight()};
      return TPoint{0, 0};
    case ctIcon:
      if (TIcon* icon = g->GetCellIcon()) return TPoint{icon->GetWidth(), icon->GetHeight()};
      return TPoint{0, 0};
    case ctImageList:
    case ctDataImage:
      return ImageListSize(GetCellImageList());
    case ctCheckBox:
    case ctDataCheckBox:
    case ctVirtCheckBox:
    case ctRowCheckBox:
    case ctTriStateCheckBox:
      return TPoint{checkSide, checkSide};
    case ctNode:
    case ctProgressPie:
      return TPoint{20, 20};
    case ctRadio:
      // Printed items are stacked at the bare text height, without the 3 extra per item or the
      // minimum of 16: two items with text 13 high give 26. The measuring is done on the grid's
      // own canvas.
      return RadioGroupSize(g, GetCanvas(), [](Integer TextHeight, Integer Count) { return TextHeight * Count; });
    case ctImages:
      return MultiImageSize(g, GetCellImageList());
    case ctPicture:
    case ctFilePicture:
    case ctDataPicture: {
      const String text = GetCellEx(ACol, ARow);
      TGraphic* picture = nullptr;
      // Only a data picture needs the container, with the cell's text as the key. Without a
      // container or a match there is nothing to size.
      if (g->GetCellType() == ctDataPicture) {
        if (GetPictureContainer()) picture = GetPictureContainer()->FindPicture(text);
        if (!picture) return TPoint{0, 0};
      }
      return g->GetPictureSize(Width, Height, picture, !text.empty());
    }
    case ctProgress:
    case ctXPProgress:
      return TPoint{GetColWidths(dcol), GetRowHeights(ARow)};
    case ctButton:
    case ctBitButton:
    case ctVirtButton:
      return StoredButtonSize(g);
    case ctInterface: {
      TPoint size = InterfaceSize(g);
      const TRect r = CellRect(dcol, ARow);
      // Each dimension is filled in by itself: 0 by 20 in a cell 64 wide becomes 64 by 20.
      if (size.x == 0) size.x = r.right - r.left;
      if (size.y == 0) size.y = r.bottom - r.top;
      return size;
    }
    case ctRadioButton:
      return TPoint{GetControlLook()->GetRadioSize(), GetControlLook()->GetRadioSize()};
    case ctShape: {
      // Uses this row's own height less the inset twice, whatever FXYOffsetTopLeftOnly says: 22
      // with an inset of 2 gives 18.
      const Integer side = GetRowHeights(ARow) - 2 * St().FXYOffset.y;
      return TPoint{side, side};
    }
    default:
      return TPoint{0, 0};
  }
}
