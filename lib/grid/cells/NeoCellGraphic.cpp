// The cell graphic record: kind setters, ownership, picture sizes and published properties.
#include "lib/grid/cells/NeoCellGraphic.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <mutex>

#include "platform/rtl/Math.h"
#include "platform/rtl/PooledBlocks.h"

// Holds, copies and frees the state of one cell's graphic and works out the size its picture
// takes. A kind setter stores the kind and the fields that kind reads, so one field has several
// meanings: FCellIndex is an image index, a padding or a packed button size. Kind and flags
// together tell ReleaseObjects what to delete, both on destruction and before Assign copies.
// Seldom used values sit in a separate block made on the first write that needs it; until then the
// getters return zero or empty values.
ZELK_ENUM_INFO(TCellType, ctBitmap, ctIcon, ctNone, ctImageList, ctCheckBox, ctDataCheckBox, ctRotated, ctDataImage,
               ctNode, ctRadio, ctEmpty, ctImages, ctPicture, ctFilePicture, ctValue, ctProgress, ctComment, ctButton,
               ctBitButton, ctVirtCheckBox, ctRowCheckBox, ctProgressPie, ctSummary, ctRangeIndicator, ctXPProgress,
               ctInterface, ctScrollbar, ctRadioButton, ctBalloon, ctShape, ctRating, ctTriStateCheckBox, ctExpand,
               ctDataPicture, ctVirtButton)
ZELK_ENUM_INFO(TCellHAlign, haLeft, haRight, haCenter, haBeforeText, haAfterText, haFull)
ZELK_ENUM_INFO(TCellVAlign, vaTop, vaBottom, vaCenter, vaUnderText, vaAboveText, vaFull)
ZELK_ENUM_INFO(TCheckBoxState, cbUnchecked, cbChecked, cbGrayed)

TBaseCellGraphic::TBaseCellGraphic() { RegisterCellGraphicRtti(); }

TBaseCellGraphic::~TBaseCellGraphic() { ReleaseObjects(); }

// Reads the present kind and flags, so it must run before either is overwritten. Both pointers are
// cleared even when the objects belong to someone else, so a second call deletes nothing.
void TBaseCellGraphic::ReleaseObjects() {
  bool ownsBitmap = false;
  switch (GetCellType()) {
    case ctBitmap:
    case ctRadio:
    case ctPicture:
    case ctFilePicture:
    case ctBitButton: ownsBitmap = FCellCreated; break;
    case ctImages:
    case ctBalloon: ownsBitmap = true; break;
    case ctIcon:
      // An icon cell can own two objects under separate flags: the icon through FCellCreated and
      // the balloon list in FCellBitmap through FCellBalloon.
      if (FCellCreated) delete FCellIcon;
      ownsBitmap = FCellBalloon;
      break;
    case ctCheckBox:
    case ctDataCheckBox:
    case ctRadioButton: ownsBitmap = FCellBalloon; break;
    default: break;
  }
  if (ownsBitmap) delete FCellBitmap;
  FCellBitmap = nullptr;
  FCellIcon = nullptr;
  FCellBalloon = false;
}

void TBaseCellGraphic::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TBaseCellGraphic*>(Source);
  if (!source) {
    TPersistent::Assign(Source);
    return;
  }
  // Without this check, assigning a graphic to itself would free its own objects and lose them.
  if (source == this) return;
  // Has to come before the copies below, because the old FCellType and FCellCreated decide what is
  // freed.
  ReleaseObjects();
  FCellType = source->FCellType;
  FCellVAlign = source->FCellVAlign;
  FCellHAlign = source->FCellHAlign;
  FCellIndex = source->FCellIndex;
  FCellTransparent = source->FCellTransparent;
  // Going through the setter avoids making the rare block just to hold a zero; the same goes for
  // the text below.
  SetCellValue(source->GetCellValue());
  FCellAngle = source->FCellAngle;
  FCellBoolean = source->FCellBoolean;
  FCellErrFrom = source->FCellErrFrom;
  FCellErrLen = source->FCellErrLen;
  SetCellText(source->GetCellText());
  // The flag arrives without its object. Both pointers are null here, so it has no effect until an
  // object is set, and then it applies to that one.
  FCellCreated = source->FCellCreated;
}

namespace {

// One shared empty string lets the text getters return a reference even when there is no rare
// block.
const String& EmptyText() {
  static const String empty;
  return empty;
}

}  // namespace

// A group header's node takes one pooled block of 64 bytes.
static_assert(sizeof(TCellGraphic) <= 64);

// Once made, the block stays until the graphic is destroyed, so getters should use FRare or
// RareOrNull, which do not create it.
TBaseCellGraphic::TRareFields& TBaseCellGraphic::Rare() {
  if (!FRare) FRare = std::make_unique<TRareFields>();
  return *FRare;
}

const String& TBaseCellGraphic::GetCellText() const { return FRare ? FRare->Text : EmptyText(); }

void TBaseCellGraphic::SetCellText(const String& Value) {
  // When the block exists, an empty text must be written too, or the old text would remain.
  if (FRare || !Value.empty()) Rare().Text = Value;
}

// The test compares bits because -0 equals 0 as a number but has its sign bit set. An existing
// block takes +0 as well, to replace the earlier value.
void TBaseCellGraphic::SetCellValue(Double Value) {
  // Every value but +0 (a -0 or a NaN too) is kept as it came.
  if (FRare || std::bit_cast<std::uint64_t>(Value) != 0) Rare().Value = Value;
}

void TBaseCellGraphic::SetCellBitmapColor(TColor Value) {
  if (FRare || Value != 0) Rare().BitmapColor = Value;
}

void TBaseCellGraphic::SetCellIconColor(TColor Value) {
  if (FRare || Value != 0) Rare().IconColor = Value;
}

Variant TBaseCellGraphic::GetCellVar() const {
  switch (FVarHeld) {
    case TVarHeld::Integer: return Variant(FCellVarInt);
    // FRare cannot be null here, since SetCellVar fills the block before it sets this mark.
    case TVarHeld::Rare: return FRare->Var;
    case TVarHeld::Empty: break;
  }
  return Variant();
}

void TBaseCellGraphic::SetCellVar(const Variant& Value) {
  // Drops the old value at once, so a long string does not linger in the block after a change to
  // empty or integer.
  if (FVarHeld == TVarHeld::Rare) FRare->Var = Variant();
  if (Value.Type() == varEmpty) {
    FVarHeld = TVarHeld::Empty;
  } else if (Value.Type() == varInteger) {
    // Only varInteger is held in the record; other types, other integer types included, go to the
    // block and keep their type.
    FVarHeld = TVarHeld::Integer;
    FCellVarInt = static_cast<Integer>(Value.AsInt64());
  } else {
    Rare().Var = Value;
    // Set last, so an exception while making the block cannot leave the mark pointing at a block
    // that does not exist.
    FVarHeld = TVarHeld::Rare;
  }
}

void TBaseCellGraphic::SetPlaced(TCellType Kind, TCellHAlign hal, TCellVAlign val) {
  SetCellType(Kind);
  SetCellHAlign(hal);
  SetCellVAlign(val);
}

void TBaseCellGraphic::SetInterfacedCell(TInterfacedPersistent* AObject) {
  SetCellType(ctInterface);
  FCellBitmap = AObject;
}

void TBaseCellGraphic::SetBitmap(TBitmap* ABmp, bool Transparent, TCellHAlign hal, TCellVAlign val) {
  SetPlaced(ctBitmap, hal, val);
  FCellBitmap = ABmp;
  FCellTransparent = Transparent;
}

void TBaseCellGraphic::SetButton(Integer bw, Integer bh, const String& Caption, TCellHAlign hal, TCellVAlign val) {
  SetPlaced(ctButton, hal, val);
  // In unsigned arithmetic, then the bits as they are: a height above 32767 gives a negative index.
  Cardinal packed = (static_cast<Cardinal>(bh) << 16) | (static_cast<Cardinal>(bw) & 0xFFFFu);
  // A button 80 wide and 24 high gives 24 * 65536 + 80 = 1572944. The mask on the width keeps a
  // negative or very large bw out of the height bits.
  FCellIndex = static_cast<Integer>(packed);
  FCellBoolean = false;
  SetCellText(Caption);
}

void TBaseCellGraphic::SetBitButton(Integer bw, Integer bh, const String& Caption, TBitmap* Glyph, TCellHAlign hal,
                                    TCellVAlign val) {
  SetButton(bw, bh, Caption, hal, val);
  // SetButton has just stored ctButton, so the final kind must follow it.
  SetCellType(ctBitButton);
  FCellBitmap = Glyph;
}

void TBaseCellGraphic::SetPicture(TPicture* APicture, bool Transparent, TStretchMode StretchMode, Integer Padding,
                                  TCellHAlign hal, TCellVAlign val) {
  SetPlaced(ctPicture, hal, val);
  FCellBitmap = APicture;
  FCellTransparent = Transparent;
  // For picture kinds FCellAngle holds the stretch mode and FCellIndex the padding; GetPictureSize
  // reads both back.
  FCellAngle = StretchMode;
  FCellIndex = Padding;
}

void TBaseCellGraphic::SetFilePicture(TFilePicture* APicture, bool Transparent, TStretchMode StretchMode,
                                      Integer Padding, TCellHAlign hal, TCellVAlign val) {
  // Reuses the shared fields only. The kind and the object must be set afterwards, because this
  // call stores ctPicture and a null object.
  SetPicture(nullptr, Transparent, StretchMode, Padding, hal, val);
  SetCellType(ctFilePicture);
  FCellBitmap = APicture;
}

void TBaseCellGraphic::SetCheckBox(bool Value, bool Data, bool Flat, TCellHAlign hal, TCellVAlign val) {
  SetPlaced(Data ? ctDataCheckBox : ctCheckBox, hal, val);
  // Clears what an earlier kind may have left here, since a check box keeps its grayed state in
  // this field.
  FCellAngle = 0;
  FCellBoolean = Value;
  FCellTransparent = Flat;
}

void TBaseCellGraphic::SetCheckBox(TCheckBoxState Value, bool Flat, TCellHAlign hal, TCellVAlign val) {
  SetPlaced(ctTriStateCheckBox, hal, val);
  // The three states live in a field of their own; FCellBoolean is cleared so that no earlier
  // two-state value remains.
  SetCellCheckBoxState(Value);
  FCellBoolean = false;
  FCellTransparent = Flat;
}

void TBaseCellGraphic::SetRadioButton(bool Value, bool Flat, TCellHAlign hal, TCellVAlign val,
                                      TRadioButtonGroup Group) {
  SetPlaced(ctRadioButton, hal, val);
  // The group takes the place of the angle, which is why the balloon mark has a separate flag.
  FCellAngle = Group;
  FCellBoolean = Value;
  FCellTransparent = Flat;
}

void TBaseCellGraphic::SetIcon(TIcon* AIcon, TCellHAlign hal, TCellVAlign val) {
  SetPlaced(ctIcon, hal, val);
  // FCellCreated is not touched: a caller that hands over the icon sets it separately. FCellBitmap
  // stays available for a balloon list.
  FCellIcon = AIcon;
}

void TBaseCellGraphic::SetDataImage(Integer Idx, TCellHAlign hal, TCellVAlign val) {
  SetPlaced(ctDataImage, hal, val);
  FCellIndex = Idx;
}

// Sets neither stretch mode nor padding, so GetPictureSize works with whatever FCellAngle and
// FCellIndex hold at that time.
void TBaseCellGraphic::SetDataPicture(TCellHAlign hal, TCellVAlign val) { SetPlaced(ctDataPicture, hal, val); }

void TBaseCellGraphic::SetMultiImage(Integer Col, Integer Row, Integer Dir, TCellHAlign hal, TCellVAlign val,
                                     TImageChangeEvent Notifier) {
  SetPlaced(ctImages, hal, val);
  FCellBoolean = Dir == 0;
  auto* list = new TIntList(Col, Row);
  list->OnChange = std::move(Notifier);
  FCellBitmap = list;
  // ReleaseObjects deletes the list of this kind even without the flag.
  FCellCreated = true;
}

void TBaseCellGraphic::SetImageIdx(Integer Idx, TCellHAlign hal, TCellVAlign val) {
  SetPlaced(ctImageList, hal, val);
  FCellIndex = Idx;
}

void TBaseCellGraphic::SetAngle(Integer AAngle) {
  SetCellType(ctRotated);
  // As adding or subtracting 360 until the angle lies in 0 .. 360, without the loop.
  Integer r = AAngle;
  if (AAngle < 0) {
    r = AAngle % 360;
    // The remainder keeps the sign of the dividend: -90 stays -90 and becomes 270, while -720
    // gives 0 and needs no correction.
    if (r < 0) r += 360;
  } else if (AAngle > 360) {
    r = AAngle % 360;
    // Subtracting 360 from 720 would stop at 360, so multiples above the range end there and not
    // at 0.
    if (r == 0) r = 360;
  }
  FCellAngle = r;
}

// Finds the picture's natural size by kind, takes the padding off the cell and then applies the
// stretch mode. A missing object counts as 0 x 0, yet Stretch still returns the full room.
TPoint TBaseCellGraphic::GetPictureSize(Integer cw, Integer rh, TGraphic* Graph, bool HasText) const {
  (void)HasText;
  Integer w = 0;
  Integer h = 0;
  if (GetCellType() == ctPicture) {
    if (auto* picture = dynamic_cast<TPicture*>(FCellBitmap)) {
      w = picture->GetWidth();
      h = picture->GetHeight();
    }
  } else if (GetCellType() == ctFilePicture) {
    if (auto* picture = dynamic_cast<TFilePicture*>(FCellBitmap)) {
      w = picture->GetWidth();
      h = picture->GetHeight();
    }
  } else if (GetCellType() == ctDataPicture) {
    if (Graph) {
      w = Graph->GetWidth();
      h = Graph->GetHeight();
    }
  } else {
    return TPoint{0, 0};
  }
  // The padding is taken once from each dimension, so it is the total for both sides: a 100 x 40
  // cell with padding 4 leaves 96 x 36. Padding larger than the cell makes the room negative.
  cw -= FCellIndex;
  rh -= FCellIndex;
  const bool tooLarge = w > cw || h > rh;
  // Scale by the side that limits; ry > rx or an unordered pair takes the width.
  auto keepAspect = [&](bool LimitToOne) {
    // An empty side gets the ratio 1, which avoids a division by zero.
    Double rx = w < 1 ? 1.0 : static_cast<Double>(cw) / w;
    Double ry = h < 1 ? 1.0 : static_cast<Double>(rh) / h;
    if (LimitToOne) {
      rx = std::min(rx, 1.0);
      ry = std::min(ry, 1.0);
    }
    // In 96 x 36, a 200 x 50 picture has rx 0.48 and ry 0.72, so the width limits and the result
    // is 96 x 24. A 200 x 100 picture has ry 0.36 and becomes 72 x 36.
    if (!(ry <= rx)) return TPoint{cw, static_cast<Integer>(Round(h * rx))};
    return TPoint{static_cast<Integer>(Round(w * ry)), rh};
  };
  switch (FCellAngle) {
    case Stretch: return TPoint{cw, rh};
    // One side too large is enough for both to take the room, whatever the proportions.
    case Shrink: return tooLarge ? TPoint{cw, rh} : TPoint{w, h};
    case StretchWithAspectRatio: return keepAspect(false);
    // A 50 x 20 picture fits into 96 x 36 and keeps its size here, whereas StretchWithAspectRatio
    // would enlarge it to 90 x 36.
    case ShrinkWithAspectRatio: return tooLarge ? keepAspect(true) : TPoint{w, h};
    // Also catches any other number in FCellAngle, which is a plain integer that callers can set
    // freely.
    default: return TPoint{w, h};
  }
}

void* TCellGraphic::operator new(std::size_t Bytes) { return pooledblocks::AllocateObject(Bytes); }

// The base destructor is virtual, so deleting through a base pointer also ends here, with the size
// of the actual class.
void TCellGraphic::operator delete(void* Object, std::size_t Bytes) noexcept { pooledblocks::FreeObject(Object, Bytes); }

void TCellGraphic::Assign(TPersistent* Source) {
  TBaseCellGraphic::Assign(Source);
  // A source that is only a TBaseCellGraphic leaves the comment and its colour as they were.
  if (auto* source = dynamic_cast<TCellGraphic*>(Source)) {
    SetCommentColor(source->GetCommentColor());
    SetCellComment(source->GetCellComment());
  }
}

const String& TCellGraphic::GetCellComment() const { return RareOrNull() ? RareOrNull()->Comment : EmptyText(); }

void TCellGraphic::SetCellComment(const String& Value) {
  // Follows the rule of SetCellText: clearing a comment makes no block but does overwrite an
  // existing one.
  if (RareOrNull() || !Value.empty()) Rare().Comment = Value;
}

void TCellGraphic::SetCommentColor(TColor Value) {
  if (RareOrNull() || Value != 0) Rare().CommentColor = Value;
}

void RegisterCellGraphicRtti() {
  static std::once_flag once;
  // Every graphic's constructor comes through here, possibly on several threads, so the once flag
  // lets a single call do the work.
  std::call_once(once, [] {
    using B = TBaseCellGraphic;
    // CellBitmap, CellIcon, CellVar, CellBalloon and the two kept colours are left out, so
    // streaming by published properties does not carry them.
    Publish<B>()
        .Property(u"CellType", &B::GetCellType, &B::SetCellType)
        .Property(u"CellVAlign", &B::GetCellVAlign, &B::SetCellVAlign)
        .Property(u"CellHAlign", &B::GetCellHAlign, &B::SetCellHAlign)
        .Property(u"CellIndex", &B::GetCellIndex, &B::SetCellIndex)
        .Property(u"CellTransparent", &B::GetCellTransparent, &B::SetCellTransparent)
        .Property(u"CellCreated", &B::GetCellCreated, &B::SetCellCreated)
        .Property(u"CellBoolean", &B::GetCellBoolean, &B::SetCellBoolean)
        .Property(u"CellCheckBoxState", &B::GetCellCheckBoxState, &B::SetCellCheckBoxState)
        .Property(u"CellAngle", &B::GetCellAngle, &B::SetCellAngle)
        .Property(u"CellValue", &B::GetCellValue, &B::SetCellValue)
        .Property(u"CellErrFrom", &B::GetCellErrFrom, &B::SetCellErrFrom)
        .Property(u"CellErrLen", &B::GetCellErrLen, &B::SetCellErrLen)
        .Property(u"CellText", &B::GetCellText, &B::SetCellText);
    using G = TCellGraphic;
    Publish<G>()
        .Property(u"CellComment", &G::GetCellComment, &G::SetCellComment)
        .Property(u"CommentColor", &G::GetCommentColor, &G::SetCommentColor)
        .Type(u"TColor");
    // Registered by class so that a stream reader can find both classes by name.
    RegisterClasses({B::StaticClass(), G::StaticClass()});
  });
}
