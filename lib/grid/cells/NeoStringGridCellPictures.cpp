// TNeoStringGrid: cells that show a picture: bitmaps, pictures, file pictures, icons, interfaced
// objects, image-list images (one, a data image, a list of them), container pictures, and
// rotated text.
#include "lib/grid/cells/NeoCellGraphic.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"

// Add takes nil objects as nothing to attach; Create makes the object only once the cell took a
// graphic, and marks it the graphic's.
namespace {

// Common end of the Create methods. Set hands the new object to the graphic, which then counts as
// its owner, so the caller may fill the returned object but must not delete it. With a null
// graphic nothing is made and Set is not called, which is why the lambdas passed in can use their
// captured graphic unchecked.
template <class T, class Setter>
T* AttachCreated(TCellGraphic* G, Setter Set) {
  if (!G) return nullptr;
  auto* object = new T();
  Set(object);
  G->SetCellCreated(true);
  return object;
}

}  // namespace

// ACol is a real column, while RepaintCell wants a display column, hence the translation. Negative
// addresses are dropped here because several Add methods call this even when CreateCellGraphic
// refused the cell.
void TNeoStringGrid::TState::ShowCellGraphic(Integer ACol, Integer ARow) {
  if (ACol >= 0 && ARow >= 0) Grid->RepaintCell(Grid->RealToDisplCol(ACol), ARow);
}

void TNeoStringGrid::AddBitmap(Integer ACol, Integer ARow, TBitmap* ABmp, bool Transparent, TCellHAlign hal,
                               TCellVAlign val) {
  // This test must come before CreateCellGraphic, which frees the graphic the cell holds: a null
  // bitmap leaves the cell as it was.
  if (!ABmp) return;
  // The created mark is not set on this path, unlike in CreateBitmap, so the bitmap is not handed
  // over to the graphic and stays the caller's to free.
  if (TCellGraphic* g = CreateCellGraphic(ACol, ARow)) g->SetBitmap(ABmp, Transparent, hal, val);
  St().ShowCellGraphic(ACol, ARow);
}

// Returns the new bitmap for the caller to fill, or null when the address lies outside the grid.
// It does not call ShowCellGraphic, as the bitmap has no content from the caller yet.
TBitmap* TNeoStringGrid::CreateBitmap(Integer ACol, Integer ARow, bool Transparent, TCellHAlign hal,
                                      TCellVAlign val) {
  TCellGraphic* g = CreateCellGraphic(ACol, ARow);
  return AttachCreated<TBitmap>(g, [&](TBitmap* b) { g->SetBitmap(b, Transparent, hal, val); });
}

TBitmap* TNeoStringGrid::GetBitmap(Integer ACol, Integer ARow) {
  TCellGraphic* g = St().CellGraphicOfType(ACol, ARow, ctBitmap);
  // The cast rests on the kind check. The same slot also holds pictures, file pictures, interfaced
  // objects and image lists, so reading it without knowing the kind would give a pointer of the
  // wrong type.
  return g ? static_cast<TBitmap*>(g->GetCellBitmap()) : nullptr;
}

// Looks at this very cell and asks for an object, not just the kind: a ctBitmap graphic whose slot
// is null answers false.
bool TNeoStringGrid::HasBitmap(Integer ACol, Integer ARow) { return GetBitmap(ACol, ARow) != nullptr; }

void TNeoStringGrid::RemoveBitmap(Integer ACol, Integer ARow) { RemoveCellGraphicOfType(ACol, ARow, ctBitmap); }

void TNeoStringGrid::AddPicture(Integer ACol, Integer ARow, TPicture* APicture, bool Transparent,
                                TStretchMode StretchMode, Integer Padding, TCellHAlign hal, TCellVAlign val) {
  // As in AddBitmap, a null picture returns before the cell's present graphic is replaced.
  if (!APicture) return;
  if (TCellGraphic* g = CreateCellGraphic(ACol, ARow))
    g->SetPicture(APicture, Transparent, StretchMode, Padding, hal, val);
  St().ShowCellGraphic(ACol, ARow);
}

TPicture* TNeoStringGrid::CreatePicture(Integer ACol, Integer ARow, bool Transparent, TStretchMode StretchMode,
                                        Integer Padding, TCellHAlign hal, TCellVAlign val) {
  TCellGraphic* g = CreateCellGraphic(ACol, ARow);
  // AttachCreated runs the lambda at once, before this method returns, so capturing the parameters
  // by reference is enough.
  return AttachCreated<TPicture>(
      g, [&](TPicture* p) { g->SetPicture(p, Transparent, StretchMode, Padding, hal, val); });
}

TPicture* TNeoStringGrid::GetPicture(Integer ACol, Integer ARow) {
  TCellGraphic* g = St().CellGraphicOfType(ACol, ARow, ctPicture);
  // The picture shares the bitmap slot; ctPicture is what makes this cast valid.
  return g ? static_cast<TPicture*>(g->GetCellBitmap()) : nullptr;
}

bool TNeoStringGrid::HasPicture(Integer ACol, Integer ARow) { return GetPicture(ACol, ARow) != nullptr; }

void TNeoStringGrid::RemovePicture(Integer ACol, Integer ARow) { RemoveCellGraphicOfType(ACol, ARow, ctPicture); }

void TNeoStringGrid::AddFilePicture(Integer ACol, Integer ARow, TFilePicture* AFilePicture, bool Transparent,
                                    TStretchMode StretchMode, Integer Padding, TCellHAlign hal, TCellVAlign val) {
  if (!AFilePicture) return;
  if (TCellGraphic* g = CreateCellGraphic(ACol, ARow))
    g->SetFilePicture(AFilePicture, Transparent, StretchMode, Padding, hal, val);
  St().ShowCellGraphic(ACol, ARow);
}

TFilePicture* TNeoStringGrid::CreateFilePicture(Integer ACol, Integer ARow, bool Transparent,
                                                TStretchMode StretchMode, Integer Padding, TCellHAlign hal,
                                                TCellVAlign val) {
  TCellGraphic* g = CreateCellGraphic(ACol, ARow);
  return AttachCreated<TFilePicture>(
      g, [&](TFilePicture* p) { g->SetFilePicture(p, Transparent, StretchMode, Padding, hal, val); });
}

TFilePicture* TNeoStringGrid::GetFilePicture(Integer ACol, Integer ARow) {
  TCellGraphic* g = St().CellGraphicOfType(ACol, ARow, ctFilePicture);
  // Same slot again, now read as a file picture on the strength of ctFilePicture.
  return g ? static_cast<TFilePicture*>(g->GetCellBitmap()) : nullptr;
}

bool TNeoStringGrid::HasFilePicture(Integer ACol, Integer ARow) { return GetFilePicture(ACol, ARow) != nullptr; }

void TNeoStringGrid::RemoveFilePicture(Integer ACol, Integer ARow) {
  RemoveCellGraphicOfType(ACol, ARow, ctFilePicture);
}

void TNeoStringGrid::AddIcon(Integer ACol, Integer ARow, TIcon* AIcon, TCellHAlign hal, TCellVAlign val) {
  if (!AIcon) return;
  // An icon has a slot of its own beside the bitmap slot. Code that looks for held objects must
  // check both, as SetRotated does.
  if (TCellGraphic* g = CreateCellGraphic(ACol, ARow)) g->SetIcon(AIcon, hal, val);
  St().ShowCellGraphic(ACol, ARow);
}

TIcon* TNeoStringGrid::CreateIcon(Integer ACol, Integer ARow, TCellHAlign hal, TCellVAlign val) {
  TCellGraphic* g = CreateCellGraphic(ACol, ARow);
  return AttachCreated<TIcon>(g, [&](TIcon* i) { g->SetIcon(i, hal, val); });
}

void TNeoStringGrid::RemoveIcon(Integer ACol, Integer ARow) { RemoveCellGraphicOfType(ACol, ARow, ctIcon); }

void TNeoStringGrid::AddInterfacedCell(Integer ACol, Integer ARow, TInterfacedPersistent* AObject) {
  if (!AObject) return;
  if (TCellGraphic* g = CreateCellGraphic(ACol, ARow)) g->SetInterfacedCell(AObject);
  St().ShowCellGraphic(ACol, ARow);
}

TInterfacedPersistent* TNeoStringGrid::GetInterfacedCell(Integer ACol, Integer ARow) {
  TCellGraphic* g = St().CellGraphicOfType(ACol, ARow, ctInterface);
  // An interfaced object is also read from the bitmap slot, here under the kind ctInterface.
  return g ? static_cast<TInterfacedPersistent*>(g->GetCellBitmap()) : nullptr;
}

void TNeoStringGrid::RemoveInterfacedCell(Integer ACol, Integer ARow) {
  RemoveCellGraphicOfType(ACol, ARow, ctInterface);
}

void TNeoStringGrid::AddImageIdx(Integer ACol, Integer ARow, Integer Aidx, TCellHAlign hal, TCellVAlign val) {
  // Without an image list in the grid nothing is placed, and the graphic the cell already has
  // stays.
  if (!St().FGridImages) return;
  if (TCellGraphic* g = CreateCellGraphic(ACol, ARow)) g->SetImageIdx(Aidx, hal, val);
  St().ShowCellGraphic(ACol, ARow);
}

// Idx is written only when the answer is true, so a caller's preset value survives a false.
// Without an image list the answer is false even if the cell holds an ctImageList graphic.
bool TNeoStringGrid::GetImageIdx(Integer ACol, Integer ARow, Integer& Idx) {
  TCellGraphic* g = St().FGridImages ? St().CellGraphicOfType(ACol, ARow, ctImageList) : nullptr;
  if (g) Idx = g->GetCellIndex();
  return g != nullptr;
}

void TNeoStringGrid::SetImageIdx(Integer ACol, Integer ARow, Integer Idx) {
  // Only the index changes. The graphic stays the same object with its alignment, whereas
  // AddImageIdx would replace it.
  if (TCellGraphic* g = St().FGridImages ? St().CellGraphicOfType(ACol, ARow, ctImageList) : nullptr) g->SetCellIndex(Idx);
}

void TNeoStringGrid::RemoveImageIdx(Integer ACol, Integer ARow) { RemoveCellGraphicOfType(ACol, ARow, ctImageList); }

void TNeoStringGrid::AddDataImage(Integer ACol, Integer ARow, Integer Aidx, TCellHAlign hal, TCellVAlign val) {
  if (!St().FGridImages) return;
  TCellGraphic* g = CreateCellGraphic(ACol, ARow);
  if (!g) return;
  g->SetDataImage(Aidx, hal, val);
  // The index also becomes the cell's value, but text already there wins: with Aidx 5 an empty
  // cell gets 5, while a cell holding "3" keeps "3".
  if (GetCellEx(ACol, ARow).empty()) SetInts(ACol, ARow, Aidx);
  St().ShowCellGraphic(ACol, ARow);
}

bool TNeoStringGrid::HasDataImage(Integer ACol, Integer ARow) { return HasCellTypeIn(ACol, ARow, {ctDataImage}); }

void TNeoStringGrid::RemoveDataImage(Integer ACol, Integer ARow) {
  RemoveCellGraphicOfType(ACol, ARow, ctDataImage);
  // The text is cleared whether or not a data image was removed, so this call empties a cell of
  // another kind too. The address test keeps SetCells from running outside the grid.
  if (St().IsCellAddress(ACol, ARow)) SetCells(ACol, ARow, String());
}

void TNeoStringGrid::AddDataPicture(Integer ACol, Integer ARow, const String& AName, TCellHAlign hal,
                                    TCellVAlign val) {
  // Needs the picture container, as AddDataImage needs the image list; without it neither graphic
  // nor text changes.
  if (!St().FPictureContainer) return;
  TCellGraphic* g = CreateCellGraphic(ACol, ARow);
  if (!g) return;
  g->SetDataPicture(hal, val);
  // AName is kept as the cell's text and nowhere else, and only if the cell was empty.
  if (GetCells(ACol, ARow).empty()) SetCells(ACol, ARow, AName);
  St().ShowCellGraphic(ACol, ARow);
}

bool TNeoStringGrid::HasDataPicture(Integer ACol, Integer ARow) {
  return HasCellTypeIn(ACol, ARow, {ctDataPicture});
}

void TNeoStringGrid::RemoveDataPicture(Integer ACol, Integer ARow) {
  RemoveCellGraphicOfType(ACol, ARow, ctDataPicture);
  // As in RemoveDataImage, the clearing does not depend on the kind found.
  if (St().IsCellAddress(ACol, ARow)) SetCells(ACol, ARow, String());
}

void TNeoStringGrid::AddMultiImage(Integer ACol, Integer ARow, Integer Dir, TCellHAlign hal, TCellVAlign val) {
  if (!St().FGridImages) return;
  TCellGraphic* g = CreateCellGraphic(ACol, ARow);
  if (!g) return;
  // The graphic gets its own address and a callback that repaints a cell. The callback captures
  // the grid, so it must not be called once the grid is gone.
  g->SetMultiImage(ACol, ARow, Dir, hal, val, [this](TObject*, Integer C, Integer R) { St().ShowCellGraphic(C, R); });
  St().ShowCellGraphic(ACol, ARow);
}

TIntList* TNeoStringGrid::GetCellImages(Integer ACol, Integer ARow) {
  TCellGraphic* g = St().CellGraphicOfType(ACol, ARow, ctImages);
  // The list belongs to the graphic's slot, so the pointer is good only while the cell keeps this
  // graphic.
  return g ? static_cast<TIntList*>(g->GetCellBitmap()) : nullptr;
}

void TNeoStringGrid::RemoveMultiImage(Integer ACol, Integer ARow) { RemoveCellGraphicOfType(ACol, ARow, ctImages); }

// Replaces the cell's graphic outright, comment included, and sets the text. SetRotated keeps both
// the text and the comment.
void TNeoStringGrid::AddRotated(Integer ACol, Integer ARow, Integer AAngle, const String& s) {
  TCellGraphic* g = CreateCellGraphic(ACol, ARow);
  if (!g) return;
  g->SetAngle(AAngle);
  SetCells(ACol, ARow, s);
}

// The existing graphic turns rotated in place unless it holds objects: those would be lost with
// the kind that frees them, so such a graphic is replaced, its comment kept.
void TNeoStringGrid::SetRotated(Integer ACol, Integer ARow, Integer AAngle) {
  // Reads the cell's own slot instead of calling GetCellGraphic, which in column 0 under
  // HotmailRowSelect would answer the shared row check graphic and turn that one rotated.
  TCellGraphic* g = St().OwnCellGraphic(ACol, ARow);
  if (!g || g->GetCellBitmap() || g->GetCellIcon()) {
    // Comment and colour are copied out first because CreateCellGraphic frees the graphic that g
    // points to.
    String comment = g ? g->GetCellComment() : String();
    TColor color = g ? g->GetCommentColor() : 0;
    g = CreateCellGraphic(ACol, ARow);
    if (!g) return;
    g->SetCellComment(comment);
    g->SetCommentColor(color);
  }
  g->SetAngle(AAngle);
  St().ShowCellGraphic(ACol, ARow);
}

bool TNeoStringGrid::IsRotated(Integer ACol, Integer ARow, Integer& aAngle) {
  // aAngle stays untouched when the cell is not rotated. Past this test the cell has a graphic, so
  // the next line needs no null check.
  if (GetCellType(ACol, ARow) != ctRotated) return false;
  aAngle = GetCellGraphic(ACol, ARow)->GetCellAngle();
  return true;
}

// Only the graphic goes; the text that AddRotated wrote stays in the cell.
void TNeoStringGrid::RemoveRotated(Integer ACol, Integer ARow) { RemoveCellGraphicOfType(ACol, ARow, ctRotated); }
