// TBaseGrid and TCellProperties: cell storage, the properties objects, merged cells and geometry.
#include "lib/grid/core/NeoBaseGrid.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "lib/grid/core/NeoGridUndoRedo.h"
#include "lib/grid/core/NeoSharedCellLookInternal.h"
#include "lib/gridutil/NeoGridUtilText.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/PooledBlocks.h"
#include "platform/win/WinUser.h"

// ---------------------------------------------------------------------------------------------
// TCellProperties

void* TCellProperties::operator new(std::size_t Bytes) { return pooledblocks::AllocateObject(Bytes); }

// The sized form is used so that the block goes back with the byte count that operator new took it
// with.
void TCellProperties::operator delete(void* Object, std::size_t Bytes) noexcept {
  pooledblocks::FreeObject(Object, Bytes);
}

// With an owner, the constructor marks the grid as holding properties, since
// FreeCellPropertiesRect skips its walk while FHasCellProps is false. Without one, word wrap
// starts as true, the setters repaint nothing, and whoever attaches the object to a grid must set
// the flag, as GetCellProperties does.
TCellProperties::TCellProperties(TBaseGrid* AOwner, Integer ACol, Integer ARow)
    : FOwnerGrid(AOwner), FOwnerCol(ACol), FOwnerRow(ARow), FWordWrap(AOwner ? AOwner->GetWordWrap() : true) {
  if (AOwner) AOwner->FHasCellProps = true;
}

// FFontStyle holds one bit per style, at the position of its enumeration value: in the VCL order
// bold (0) and underline (2) make 1 + 4 = 5.
TFontStyles TCellProperties::GetFontStyle() const {
  TFontStyles styles;
  for (const TFontStyle style : {fsBold, fsItalic, fsUnderline, fsStrikeOut})
    if (FFontStyle & (1u << style)) styles.Include(style);
  return styles;
}

void TCellProperties::SetFontStyle(TFontStyles Value) {
  FFontStyle = 0;
  for (const TFontStyle style : {fsBold, fsItalic, fsUnderline, fsStrikeOut})
    if (Value.Contains(style)) FFontStyle = static_cast<std::uint8_t>(FFontStyle | (1u << style));
}

// Does nothing for an object without a grid, which lets a detached copy be filled through the
// setters without painting.
void TCellProperties::RepaintOwner() {
  if (FOwnerGrid) FOwnerGrid->RepaintCell(FOwnerCol, FOwnerRow);
}

void TCellProperties::SetBrushColor(TColor Value) {
  FBrushColor = Value;
  RepaintOwner();
}

void TCellProperties::SetBrushColorTo(TColor Value) {
  FBrushColorTo = Value;
  RepaintOwner();
}

void TCellProperties::SetVAlignment(TVAlignment Value) {
  FVAlignment = static_cast<std::uint8_t>(Value);
  RepaintOwner();
}

void TCellProperties::SetWordWrap(bool Value) {
  FWordWrap = Value;
  RepaintOwner();
}

// Keeps one copy of each distinct font name for the whole process, so a cell holds a pointer and
// Assign copies a pointer, not a string. The list is searched from the start under the lock; that
// stays cheap while the distinct names are few.
const String* TCellProperties::KeptFontName(const String& Value) {
  // The name kept last answers most calls (every new cell takes the grid's font name) without
  // the lock; the kept names are never freed, so a pointer read is always to a whole name.
  static std::atomic<const String*> last{nullptr};
  // The acquire pairs with the release store below: a thread that sees the pointer also sees the
  // finished string behind it.
  if (const String* kept = last.load(std::memory_order_acquire); kept && *kept == Value) return kept;
  static std::mutex lock;
  // Never destroyed, so the names stay valid even for cells freed while the program shuts down.
  // Each string is a separate allocation, so its address holds when the vector grows.
  static auto* names = new std::vector<std::unique_ptr<const String>>;
  const std::lock_guard<std::mutex> guard(lock);
  auto found = std::find_if(names->begin(), names->end(), [&](const auto& Name) { return *Name == Value; });
  if (found == names->end()) found = names->insert(names->end(), std::make_unique<const String>(Value));
  last.store(found->get(), std::memory_order_release);
  return found->get();
}

// The kept empty name, looked up once. SetFontName dereferences FFontName, so even a cell without
// a font name needs a string to point to.
const String* TCellProperties::NoFontName() {
  static const String* const none = KeptFontName(String());
  return none;
}

// A group header's node cell takes one pooled block of 128 bytes.
static_assert(sizeof(TCellProperties) <= 128);

void TCellProperties::SetNodeFields(const TNodeFields& Value) {
  FNodeSpan = Value.Span;
  FNodeSubNodes = Value.SubNodes;
  FNodeRow = Value.Row;
  FNodeCollapsed = Value.Collapsed;
}

void TCellProperties::SetFontName(const String& Value) {
  if (*FFontName != Value) FFontName = KeptFontName(Value);
}

// In a hidden cell of a merged block the spans are offsets back to the base. In a block of 3 x 2
// cells at (2, 4), cell (4, 5) holds 2 and 1 and gives (2, 4). A base cell, or one outside a merge
// (-1), gives itself.
TPoint TCellProperties::BaseOf(Integer ACol, Integer ARow) const {
  if (!FIsBaseCell && FCellSpanX != -1 && GetCellSpanY() >= 0) return TPoint{ACol - FCellSpanX, ARow - GetCellSpanY()};
  return TPoint{ACol, ARow};
}

void TCellProperties::Assign(TPersistent* Source) {
  // The exact class is told by its class pointer; a cast is asked only of others.
  auto* s = Source && Source->ClassType() == StaticClass() ? static_cast<TCellProperties*>(Source)
                                                           : dynamic_cast<TCellProperties*>(Source);
  if (!s) return;
  FIsBaseCell = s->FIsBaseCell;
  FCellSpanX = s->FCellSpanX;
  FCellSpanY = s->GetCellSpanY();
  // The position is copied but FOwnerGrid is not: the repaint below concerns the source's position
  // in this object's own grid.
  FOwnerRow = s->FOwnerRow;
  FOwnerCol = s->FOwnerCol;
  FObject = s->FObject;
  FAlignment = s->FAlignment;
  FBorderColor = s->FBorderColor;
  FBorderWidth = s->FBorderWidth;
  FBrushColor = s->FBrushColor;
  FBrushStyle = s->FBrushStyle;
  FFontColor = s->FFontColor;
  FFontStyle = s->FFontStyle;
  FFontName = s->FFontName;
  FFontHeight = s->FFontHeight;
  FReadOnly = s->FReadOnly;
  FEditor = s->FEditor;
  FVAlignment = s->FVAlignment;
  FWordWrap = s->FWordWrap;
  // The brush colour, the vertical alignment and the word wrap show: the cell is repainted once,
  // placed as it is up to here.
  RepaintOwner();
  FNodeLevel = s->FNodeLevel;
  FControl = s->FControl;
  FMergeCollaps = s->FMergeCollaps;
  SetNodeFields(s->GetNodeFields());
}

// ---------------------------------------------------------------------------------------------
// Life cycle

TBaseGrid::TBaseGrid(TComponent* AOwner)
    : TObjStringGrid(AOwner), FDefFont(std::make_unique<TFont>()), FDefBrush(std::make_unique<TBrush>()) {
  // The platform grid must not paint the cells itself. The line width below goes to this class's
  // setter, which keeps it from the platform grid.
  TCustomGrid::SetDefaultDrawing(false);
  SetGridLineWidth(1);
}

TBaseGrid::~TBaseGrid() {
  // Set before anything is freed: SetGraphicObjectEx checks it and then creates no properties,
  // which would need the font and brush released below.
  FDestroying = true;
  FDefFont.reset();
  FDefBrush.reset();
  FreeAllCellProperties();
}

void TBaseGrid::Notification(TComponent* AComponent, TOperation Operation) {
  TObjStringGrid::Notification(AComponent, Operation);
  // The undo component can be destroyed before the grid; dropping the pointer here keeps the grid
  // from using it afterwards.
  if (Operation == opRemove && AComponent == FUndoRedo) FUndoRedo = nullptr;
}

void TBaseGrid::SetGridLineWidth(Integer Value) {
  // The width is kept here and the platform grid is told 0, so cells lie edge to edge and their
  // positions are plain sums of column widths and row heights, as VirtualCellRect computes them.
  FGridLineWidth = Value;
  TCustomGrid::SetGridLineWidth(0);
  Invalidate();
}

void TBaseGrid::SetUndoRedo(TNeoGridUndoRedo* Value) {
  // The free notification is what brings Notification the removal of the component, so it is
  // dropped for the old component and requested for the new one.
  if (FUndoRedo && FUndoRedo != Value) FUndoRedo->RemoveFreeNotification(this);
  FUndoRedo = Value;
  if (Value) {
    Value->FreeNotification(this);
    Value->SetGrid(this);
  }
}

// ---------------------------------------------------------------------------------------------
// Virtual defaults

void TBaseGrid::DoGetDisplText(Integer ACol, Integer ARow, String& Value) {
  if (OnGetDisplText) OnGetDisplText(this, ACol, ARow, Value);
}

void TBaseGrid::DoGetDisplWideText(Integer ACol, Integer ARow, String& Value) {
  if (OnGetDisplWideText) OnGetDisplWideText(this, ACol, ARow, Value);
}

void TBaseGrid::GetCellPropertyDefaults(Integer ACol, Integer ARow, TFont* AFont, TBrush* ABrush, TColor& ColorTo,
                                        TColor& ColorMirror, TColor& ColorMirrorTo, TAlignment& HAlign,
                                        TVAlignment& VAlign, bool& WordWrap,
                                        TCellGradientDirection& GradientDirection) {
  (void)ACol;
  (void)ARow;
  // An override has to assign the font and the brush colour for every cell as well: the callers
  // pass the same FDefFont and FDefBrush each time, so a field left alone would carry over from
  // the previous cell.
  AFont->Assign(GetFont());
  ABrush->SetColor(GetColor());
  ColorTo = clNone;
  ColorMirror = clNone;
  ColorMirrorTo = clNone;
  HAlign = GetDefaultAlignment();
  VAlign = vtaTop;
  WordWrap = FWordWrap;
  GradientDirection = GradientVertical;
}

// Leaves the values as they were passed; a derived grid overrides this to change them.
void TBaseGrid::GetVisualProperties(Integer, Integer, TGridDrawState&, bool, bool, bool, TBrush*, TColor&, TColor&,
                                    TColor&, TFont*, TAlignment&, TVAlignment&, bool&, TCellGradientDirection&) {}

// ---------------------------------------------------------------------------------------------
// Cell storage

// One look into the store: the engines that visit every cell call it once or more per cell.
TCellProperties* TBaseGrid::PropsOrNull(Integer ACol, Integer ARow) {
  // The result can be a look shared by many cells, so treat it as read-only unless
  // IsSharedCellLook has been ruled out; changes go through GetCellProperties. The row has no
  // upper limit here because cells past the row count can hold objects too.
  if (ACol < 0 || ACol >= TotalColCount() || ARow < 0) return nullptr;
  return static_cast<TCellProperties*>(GetObjects(ACol, ARow));
}

bool TBaseGrid::HasCellProperties(Integer ACol, Integer ARow) { return PropsOrNull(ACol, ARow) != nullptr; }

// A cell holding a shared look gets its own copy of it here, before anything can change it. The
// copy looks as the look did: it is filled before it has an owner to repaint (a painter reading
// the cell's properties does not have the cell painted again), and is the cell's once filled.
TCellProperties* TBaseGrid::GetCellProperties(Integer ACol, Integer ARow) {
  if (TObject* o = GetObjects(ACol, ARow)) {
    if (!IsSharedCellLook(o)) return static_cast<TCellProperties*>(o);
    auto own = std::make_unique<TCellProperties>(nullptr, ACol, ARow);
    CopyCellLook(*static_cast<TCellProperties*>(o), *own);
    // The node state the row kept for the look moves into the copy.
    own->SetNodeFields(CellNodeFields(ACol, ARow));
    // The state now lives in the copy; left in the row as well, it would be out of date after the
    // next change.
    if (ACol == RowLevelCol) SetStoredRowTag(ARow, {});
    own->FOwnerGrid = this;
    FHasCellProps = true;
    // Stored before release, so the pointer still frees the copy if storing raises.
    SetObjects(ACol, ARow, own.get());
    return own.release();
  }
  // An empty cell gets an object here, so code that only wants to look should call PropsOrNull and
  // not fill the store.
  CreateCellProperties(ACol, ARow);
  return static_cast<TCellProperties*>(GetObjects(ACol, ARow));
}

// Creates the object and puts it in the store, with only the alignment and the node level set. The
// callers fill in the remaining defaults.
TCellProperties* TBaseGrid::NewCellProperties(Integer ACol, Integer ARow) {
  auto props = std::make_unique<TCellProperties>(this, ACol, ARow);
  props->SetAlignment(GetDefaultAlignment());
  SetObjects(ACol, ARow, props.get());
  // The level the row kept for the cell moves into its properties.
  if (ACol == RowLevelCol) {
    props->FNodeLevel = GetStoredRowLevel(ARow);
    // A level lives either in the row or in the object, not in both; GetCellNodeLevel reads the
    // object first.
    SetStoredRowLevel(ARow, 0);
  }
  return props.release();
}

// A font height of -12 at a scale of 1.5 is stored as -18; the sign survives.
Integer TBaseGrid::ScaledFontHeight(TFont* DefaultsFont) {
  return static_cast<Integer>(Round(DefaultsFont->GetHeight() * GetDPIScale()));
}

// The object is in the store before the defaults are asked for, so an override of
// GetCellPropertyDefaults that looks at this cell finds it and does not start creating another.
void TBaseGrid::CreateCellProperties(Integer ACol, Integer ARow) { ApplyNewCellDefaults(NewCellProperties(ACol, ARow), ACol, ARow); }

// The caller owns the result. The store is not touched, and a level kept by the row stays there,
// which LevelOnlyCellProperties relies on.
std::unique_ptr<TCellProperties> TBaseGrid::NewDetachedCellProperties(Integer ACol, Integer ARow) {
  auto props = std::make_unique<TCellProperties>(this, ACol, ARow);
  props->SetAlignment(GetDefaultAlignment());
  ApplyNewCellDefaults(props.get(), ACol, ARow);
  return props;
}

void TBaseGrid::ApplyNewCellDefaults(TCellProperties* p, Integer ACol, Integer ARow) {
  TColor colorTo = clNone, mirror = clNone, mirrorTo = clNone;
  TAlignment hAlign = GetDefaultAlignment();
  TVAlignment vAlign = vtaTop;
  bool wordWrap = FWordWrap;
  TCellGradientDirection direction = GradientVertical;
  // FDefFont and FDefBrush are scratch objects of the grid. Their values are copied out below
  // before another cell's defaults can overwrite them.
  GetCellPropertyDefaults(ACol, ARow, FDefFont.get(), FDefBrush.get(), colorTo, mirror, mirrorTo, hAlign, vAlign,
                          wordWrap, direction);
  // Plain fields: a new cell is not repainted.
  p->SetCalcType(acNONE);
  p->SetAlignment(hAlign);
  p->FVAlignment = static_cast<std::uint8_t>(vAlign);
  p->FWordWrap = wordWrap;
  p->SetFontName(FDefFont->GetName());
  p->SetFontSize(ScaledFontHeight(FDefFont.get()));
  p->SetFontStyle(FDefFont->GetStyle());
  p->SetFontColor(FDefFont->GetColor());
  p->FBrushColor = FDefBrush->GetColor();
  p->FBrushColorTo = colorTo;
  p->SetGradientDirection(direction);
}

// Takes ownership of Value and deletes the previous object, unless that is a shared look. The
// previous object's graphic is not deleted here, as it is in FreeCellProperties.
void TBaseGrid::SetCellProperties(Integer ACol, Integer ARow, TCellProperties* Value) {
  TObject* old = GetObjects(ACol, ARow);
  // Storing the same object again would otherwise delete it and leave a dangling pointer in the
  // cell.
  if (old == Value) return;
  if (!IsSharedCellLook(old)) delete old;
  SetObjects(ACol, ARow, Value);
  if (ACol == RowLevelCol) {
    // What the row kept belonged to the previous content; Value brings its own node state.
    SetStoredRowLevel(ARow, 0);
    SetStoredRowTag(ARow, {});
  }
}

// The properties object goes with the cell's graphic when that is the grid's own (class exactly
// TCellGraphic); graphics of other classes stay their owner's.
void TBaseGrid::FreeCellProperties(Integer ACol, Integer ARow) {
  if (ACol == RowLevelCol && ARow >= 0) {
    SetStoredRowLevel(ARow, 0);
    SetStoredRowTag(ARow, {});
  }
  auto* props = static_cast<TCellProperties*>(GetObjects(ACol, ARow));
  if (!props) return;
  // Other cells may point to the same look, so only this cell's pointer is dropped.
  if (IsSharedCellLook(props)) {
    SetObjects(ACol, ARow, nullptr);
    return;
  }
  TObject* graphic = props->GetGraphicObject();
  if (graphic && graphic->ClassName() == u"TCellGraphic") delete graphic;
  // The store forgets the object before it is deleted, so nothing can look it up half destroyed.
  SetObjects(ACol, ARow, nullptr);
  delete props;
}

void TBaseGrid::FreeCellPropertiesRect(Integer FromCol, Integer FromRow, Integer ToCol, Integer ToRow) {
  // Spares the visit to every cell in a grid that never held properties. Both ends of the ranges
  // are included.
  if (!FHasCellProps) return;
  for (Integer c = FromCol; c <= ToCol; ++c) {
    for (Integer r = FromRow; r <= ToRow; ++r) FreeCellProperties(c, r);
  }
}

void TBaseGrid::FreeAllCellProperties() {
  FreeCellPropertiesRect(0, 0, GetColCount() - 1, GetRowCount() - 1);
  // A cell past the counts keeps what was set on it, as its text; it goes too.
  if (FHasCellProps)
    for (const auto& [col, row] : ObjectCells()) FreeCellProperties(col, row);
}

void TBaseGrid::ResetCell(Integer ACol, Integer ARow) {
  // The text goes first, while the properties can still lead SetCellEx to the base of a merged
  // block. The slot is then emptied without freeing its object, so the caller must have freed it
  // or taken it over beforehand.
  SetCellEx(ACol, ARow, String());
  SetCellSlot(ACol, ARow, {});
}

// ---------------------------------------------------------------------------------------------
// Node levels

Integer TBaseGrid::GetCellNodeLevel(Integer ACol, Integer ARow) {
  // In column RowLevelCol a cell that has only a level keeps it in the row, without an object; the
  // other columns have no such place.
  if (const TCellProperties* p = PropsOrNull(ACol, ARow)) return p->GetNodeLevel();
  return ACol == RowLevelCol ? GetStoredRowLevel(ARow) : 0;
}

void TBaseGrid::SetCellNodeLevel(Integer ACol, Integer ARow, Integer Value) {
  // Only a cell of RowLevelCol without an object can leave its level to the row, which spares one
  // object per row. Elsewhere the properties are created, or a shared look is copied, to take the
  // level.
  if (ACol != RowLevelCol || GetObjects(ACol, ARow)) {
    GetCellProperties(ACol, ARow)->SetNodeLevel(Value);
    return;
  }
  // The grid holds something a cell pass must visit (FreeCellPropertiesRect drops the level).
  FHasCellProps = true;
  SetStoredRowLevel(ARow, Value);
}

bool TBaseGrid::HasCellPropertiesOrLevel(Integer ACol, Integer ARow) {
  return HasCellProperties(ACol, ARow) || (ACol == RowLevelCol && GetStoredRowLevel(ARow) != 0);
}

std::unique_ptr<TCellProperties> TBaseGrid::LevelOnlyCellProperties(Integer ACol, Integer ARow) {
  // Gives null unless a level kept by the row is all the cell has. The result is a separate object
  // with that level and the usual defaults, owned by the caller; the cell itself stays without
  // one.
  if (ACol != RowLevelCol || GetObjects(ACol, ARow)) return nullptr;
  const Integer level = GetStoredRowLevel(ARow);
  if (level == 0) return nullptr;
  std::unique_ptr<TCellProperties> props = NewDetachedCellProperties(ACol, ARow);
  props->SetNodeLevel(level);
  return props;
}

// Gathers what a cell holds besides its text so that it can be moved. The object is passed as a
// bare pointer, so after SetCellSlot puts it elsewhere the source has to be emptied, or two cells
// would own it.
TBaseGrid::TCellSlot TBaseGrid::GetCellSlot(Integer ACol, Integer ARow) {
  TObject* object = GetObjects(ACol, ARow);
  if (ACol != RowLevelCol) return {object, 0, {}};
  if (!object) return {nullptr, GetStoredRowLevel(ARow), {}};
  // The cell's own object carries its node state itself; only a shared look needs the tag kept by
  // the row.
  return {object, 0, IsSharedCellLook(object) ? GetStoredRowTag(ARow) : grids::TCellStore::TRowTag{}};
}

void TBaseGrid::SetCellSlot(Integer ACol, Integer ARow, const TCellSlot& Slot) {
  // The object that was in the cell is overwritten, not freed.
  SetObjects(ACol, ARow, Slot.Object);
  const bool keptByRow = ACol == RowLevelCol && IsSharedCellLook(Slot.Object);
  if (ACol == RowLevelCol) {
    SetStoredRowLevel(ARow, Slot.Object ? 0 : Slot.Level);
    SetStoredRowTag(ARow, keptByRow ? Slot.Node : grids::TCellStore::TRowTag{});
  } else if (!Slot.Object && Slot.Level != 0) {
    // Outside RowLevelCol no row keeps the level, so the cell gets properties to hold it.
    GetCellProperties(ACol, ARow)->SetNodeLevel(Slot.Level);
  }
  // A shared look that arrives in another column can no longer leave its node state to the row.
  // GetCellProperties swaps the look for the cell's own copy, which then takes the state.
  if (!keptByRow && Slot.Object && Slot.Node != grids::TCellStore::TRowTag{})
    GetCellProperties(ACol, ARow)->SetNodeFields(NodeFieldsOfTag(Slot.Node));
}

// ---------------------------------------------------------------------------------------------
// A node's state

namespace {

// The state as the row keeps it: the span, and the row made on (not negative) with its bits
// flipped for a contracted node.
grids::TCellStore::TRowTag NodeTag(const TCellProperties::TNodeFields& Node) {
  // Flipping the bits makes the sign carry the contracted state: row 5 becomes -6 and row 0
  // becomes -1. A plain minus would leave row 0 the same either way.
  return {Node.Span, Node.Collapsed ? ~Node.Row : Node.Row};
}

// The tag has room for the span and the row only, so a node with sub-nodes does not fit, and a
// negative row would be read back as a contracted node.
bool RowCanKeep(const TCellProperties::TNodeFields& Node) { return Node.SubNodes == 0 && Node.Row >= 0; }

}  // namespace

// Undoes NodeTag: {3, -6} gives span 3, row 5, contracted. The sub-node count is 0, as RowCanKeep
// requires.
TCellProperties::TNodeFields TBaseGrid::NodeFieldsOfTag(grids::TCellStore::TRowTag Tag) {
  const bool collapsed = Tag.Second < 0;
  return {Tag.First, 0, collapsed ? ~Tag.Second : Tag.Second, collapsed};
}

TCellProperties::TNodeFields TBaseGrid::CellNodeFields(Integer ACol, Integer ARow) {
  const TCellProperties* props = PropsOrNull(ACol, ARow);
  if (!props) return {};
  // The look's own node fields say nothing about this cell: many nodes share it, and
  // ShareNodeCellLook empties them beforehand.
  if (ACol == RowLevelCol && IsSharedCellLook(props)) return NodeFieldsOfTag(GetStoredRowTag(ARow));
  return props->GetNodeFields();
}

void TBaseGrid::SetCellNodeFields(Integer ACol, Integer ARow, const TCellProperties::TNodeFields& Value) {
  // The look can stay shared only while the row can hold the whole state; otherwise the cell gets
  // its own object below.
  if (ACol == RowLevelCol && IsSharedCellLook(GetObjects(ACol, ARow)) && RowCanKeep(Value)) {
    SetStoredRowTag(ARow, NodeTag(Value));
    return;
  }
  GetCellProperties(ACol, ARow)->SetNodeFields(Value);
}

// Replaces a node cell's own object with a shared look and moves the node state into the row;
// GetCellProperties reverses this when the cell is to be changed. False means that the cell was
// left as it was.
bool TBaseGrid::ShareNodeCellLook(Integer ACol, Integer ARow) {
  TObject* object = ACol == RowLevelCol ? GetObjects(ACol, ARow) : nullptr;
  if (!object || IsSharedCellLook(object)) return false;
  auto& own = *static_cast<TCellProperties*>(object);
  const TObject* graphic = own.GetGraphicObject();
  const TCellProperties::TNodeFields node = own.GetNodeFields();
  // A graphic of exactly this class is deleted by FreeCellProperties together with the object, so
  // such a cell keeps its own.
  if ((graphic && graphic->ClassName() == u"TCellGraphic") || !CanShareCellLook(own) || !RowCanKeep(node))
    return false;
  // Cleared before the look is asked for, so that nodes differing only in span, row or contracted
  // state can share one.
  own.SetNodeFields({});
  TCellProperties* shared = SharedCellLook(own);
  // This deletes the object behind own and also wipes the row's tag. The look must therefore be
  // obtained before it and the tag written after it, from the copy in node.
  FreeCellProperties(ACol, ARow);
  SetObjects(ACol, ARow, shared);
  SetStoredRowTag(ARow, NodeTag(node));
  return true;
}

void TBaseGrid::ResetColCells(Integer ACol) {
  for (Integer r = 0; r < GetRowCount(); ++r) ResetCell(ACol, r);
}

void TBaseGrid::ResetRowCells(Integer ARow) {
  for (Integer c = 0; c < GetColCount(); ++c) ResetCell(c, ARow);
}

NativeUInt TBaseGrid::GetObjectEx(Integer ACol, Integer ARow) {
  TCellProperties* p = PropsOrNull(ACol, ARow);
  return p ? p->GetCellObject() : 0;
}

void TBaseGrid::SetObjectEx(Integer ACol, Integer ARow, NativeUInt Value) {
  // The blank goes in only where there was no text, so emptying the cell at the end restores
  // exactly what it held.
  bool wasEmpty = CellView(ACol, ARow).empty();
  if (wasEmpty) SetCells(ACol, ARow, u" ");
  GetCellProperties(ACol, ARow)->SetCellObject(Value);
  if (wasEmpty) SetCells(ACol, ARow, String());
}

TObject* TBaseGrid::GetGraphicObjectEx(Integer ACol, Integer ARow) { return GraphicObjectOf(PropsOrNull(ACol, ARow)); }

void TBaseGrid::SetGraphicObjectEx(Integer ACol, Integer ARow, TObject* Value) {
  // During destruction the graphic can only be taken out of an existing object of the cell's own.
  // Anything else would create properties in a grid that is freeing them.
  if (FDestroying) {
    if (!Value)
      if (TCellProperties* p = PropsOrNull(ACol, ARow); p && !IsSharedCellLook(p)) p->SetGraphicObject(nullptr);
    return;
  }
  bool wasEmpty = CellView(ACol, ARow).empty();
  if (wasEmpty) SetCellEx(ACol, ARow, u" ");
  if (!GetObjects(ACol, ARow)) {
    // The defaults through the setters; the font height in screen pixels, as
    // CreateCellProperties stores it. The defaults' font and brush are the ones
    // CreateCellProperties fills: the defaults assign every field that is read here, and a
    // node header of each of a million groups comes this way.
    TCellProperties* p = NewCellProperties(ACol, ARow);
    TFont& font = *FDefFont;
    TBrush& brush = *FDefBrush;
    TColor colorTo = clNone, mirror = clNone, mirrorTo = clNone;
    TAlignment hAlign = GetDefaultAlignment();
    TVAlignment vAlign = vtaTop;
    bool wordWrap = FWordWrap;
    TCellGradientDirection direction = GradientVertical;
    GetCellPropertyDefaults(ACol, ARow, &font, &brush, colorTo, mirror, mirrorTo, hAlign, vAlign, wordWrap, direction);
    p->SetAlignment(hAlign);
    p->SetVAlignment(vAlign);
    p->SetWordWrap(wordWrap);
    p->SetFontName(font.GetName());
    p->SetFontSize(ScaledFontHeight(&font));
    p->SetFontStyle(font.GetStyle());
    p->SetFontColor(font.GetColor());
    p->SetBrushColor(brush.GetColor());
    p->SetBrushColorTo(colorTo);
    p->SetGradientDirection(direction);
  }
  // If the cell holds a shared look, it gets its own copy here, so the graphic appears in this
  // cell alone.
  GetCellProperties(ACol, ARow)->SetGraphicObject(Value);
  if (wasEmpty) SetCellEx(ACol, ARow, String());
}

String TBaseGrid::GetCellEx(Integer ACol, Integer ARow) {
  // A hidden cell of a merged block reports the text of its base, and the events below receive the
  // base's position too.
  Integer c = ACol, r = ARow;
  if (TCellProperties* p = PropsOrNull(ACol, ARow)) {
    TPoint b = p->BaseOf(ACol, ARow);
    c = b.x;
    r = b.y;
  }
  String result(CellView(c, r));
  // Rows from FNormalRowCount on return the stored text without asking the display events.
  if (r < FNormalRowCount) {
    DoGetDisplText(c, r, result);
    // The wide handler works on decoded text, so the result is decoded for it and encoded again
    // afterwards; without a handler the round trip is skipped.
    if (OnGetDisplWideText) {
      String wide = DecodePairEncodedText(result);
      DoGetDisplWideText(c, r, wide);
      result = EncodePairEncodedText(wide);
    }
  }
  return result;
}

void TBaseGrid::SetCellEx(Integer ACol, Integer ARow, const String& Value) {
  // Text for any cell of a merged block is written to the base, where GetCellEx reads it.
  if (TCellProperties* p = PropsOrNull(ACol, ARow)) {
    TPoint b = p->BaseOf(ACol, ARow);
    SetCells(b.x, b.y, Value);
    CellTextChanged(b.x, b.y);
    if (GetParent()) RepaintCell(ACol, ARow);
  } else {
    FEditCellSet = true;
    SetCells(ACol, ARow, Value);
    FEditCellSet = false;
  }
  if (FHideLastRow && ARow == GetRowCount() - 1) LastRowChanged();
}

// ---------------------------------------------------------------------------------------------
// Merged cells

void TBaseGrid::MergeCells(Integer ACol, Integer ARow, Integer SpanX, Integer SpanY) {
  ++FMergeCount;
  if (SpanX < 1 || SpanY < 1) return;
  // Every block that the new one overlaps is split first (those splits leave the count as it
  // was), so that no cell keeps an offset to a cell that is no longer a base. The text of a split
  // block whose base ends up hidden inside the new block moves to the new base when that has none.
  auto inside = [&](const TPoint& P) { return P.x >= ACol && P.x < ACol + SpanX && P.y >= ARow && P.y < ARow + SpanY; };
  for (Integer i = ACol; i < ACol + SpanX; ++i) {
    for (Integer j = ARow; j < ARow + SpanY; ++j) {
      TCellProperties* p = PropsOrNull(i, j);
      if (!p || !p->InMerge()) continue;
      // The base has to be worked out before SplitCells, which resets the offsets it is computed
      // from.
      TPoint b = p->BaseOf(i, j);
      SplitCells(i, j);
      ++FMergeCount;
      // The blocks are met column by column, and the first hidden base with text fills an empty
      // new base. Later ones find it filled and keep their text in their own cells.
      if (inside(b) && !(b.x == ACol && b.y == ARow) && CellView(ACol, ARow).empty() && !CellView(b.x, b.y).empty()) {
        SetCells(ACol, ARow, String(CellView(b.x, b.y)));
        SetCells(b.x, b.y, String());
      }
    }
  }
  for (Integer i = ACol; i < ACol + SpanX; ++i) {
    for (Integer j = ARow; j < ARow + SpanY; ++j) {
      // For MergeCells(1, 1, 2, 2) the base (1, 1) stores 1 and 1, the columns and rows it extends
      // by, while (2, 1) stores its offset 1, 0 and (2, 2) stores 1, 1. The last has the same
      // numbers as the base, so only the base flag tells the two meanings apart.
      TCellProperties* p = GetCellProperties(i, j);
      bool base = i == ACol && j == ARow;
      p->SetIsBaseCell(base);
      p->SetCellSpanX(base ? SpanX - 1 : i - ACol);
      p->SetCellSpanY(base ? SpanY - 1 : j - ARow);
    }
  }
  RepaintMergedCells(ACol, ACol + SpanX - 1, ARow, ARow + SpanY - 1);
}

void TBaseGrid::SplitCells(Integer ACol, Integer ARow) {
  // Any cell of the block will do, as its offsets lead to the base.
  TPoint b = GetCellProperties(ACol, ARow)->BaseOf(ACol, ARow);
  TCellProperties* bp = GetCellProperties(b.x, b.y);
  // Read out now because the loop below overwrites the base's own spans first.
  Integer sx = bp->GetCellSpanX(), sy = bp->GetCellSpanY();
  for (Integer i = b.x; i <= b.x + sx; ++i) {
    for (Integer j = b.y; j <= b.y + sy; ++j) {
      TCellProperties* p = GetCellProperties(i, j);
      // Each cell becomes its own base again, with -1 for not merged. The properties objects stay,
      // with their colours and fonts.
      p->SetIsBaseCell(true);
      p->SetCellSpanX(-1);
      p->SetCellSpanY(-1);
    }
  }
  RepaintMergedCells(b.x, b.x + sx, b.y, b.y + sy);
  --FMergeCount;
}

void TBaseGrid::RepaintMergedCells(Integer FromCol, Integer ToCol, Integer FromRow, Integer ToRow) {
  // Without a window there is nothing to invalidate, so a large block is not walked at all.
  if (!HandleAllocated()) return;
  for (Integer i = FromCol; i <= ToCol; ++i)
    for (Integer j = FromRow; j <= ToRow; ++j) RepaintCell(i, j);
}

TPoint TBaseGrid::BaseCell(Integer ACol, Integer ARow) {
  TCellProperties* p = PropsOrNull(ACol, ARow);
  return p ? p->BaseOf(ACol, ARow) : TPoint{ACol, ARow};
}

bool TBaseGrid::IsBaseCell(Integer ACol, Integer ARow) {
  TCellProperties* p = PropsOrNull(ACol, ARow);
  // A cell without properties cannot be hidden in a merge, so it counts as a base.
  return !p || p->GetIsBaseCell();
}

bool TBaseGrid::ResolveBaseCell(Integer ACol, Integer ARow, Integer& BaseCol, Integer& BaseRow) {
  // Gives the base's position and returns whether the cell asked for is itself a base.
  TPoint b = BaseCell(ACol, ARow);
  BaseCol = b.x;
  BaseRow = b.y;
  return IsBaseCell(ACol, ARow);
}

// The columns and rows by which the cell's block extends past its base: a 2 x 2 block gives (1, 1)
// for each of its cells, and a cell outside a merge gives (0, 0).
TPoint TBaseGrid::CellSpan(Integer ACol, Integer ARow) {
  TCellProperties* p = PropsOrNull(ACol, ARow);
  if (!p || (p->GetCellSpanX() == -1 && p->GetCellSpanY() <= 0)) return TPoint{0, 0};
  TPoint b = p->BaseOf(ACol, ARow);
  TCellProperties* bp = PropsOrNull(b.x, b.y);
  if (!bp) return TPoint{0, 0};
  return TPoint{bp->GetCellSpanX(), bp->GetCellSpanY()};
}

// How far the block still reaches to the right of and below this cell. In a 3 x 2 block at (1, 1)
// the span is (2, 1), so cell (2, 1) gives 1 + 2 - 2 = 1 column and 1 + 1 - 1 = 1 row.
TPoint TBaseGrid::CellExt(Integer ACol, Integer ARow) {
  TCellProperties* p = PropsOrNull(ACol, ARow);
  if (!p || p->GetCellSpanX() == -1 || p->GetCellSpanY() == -1) return TPoint{0, 0};
  TPoint b = p->BaseOf(ACol, ARow);
  TPoint span = CellSpan(ACol, ARow);
  return TPoint{b.x + span.x - ACol, b.y + span.y - ARow};
}

// Cell indexes, not pixels, and right and bottom are the last cell itself: a 2 x 2 block at (1, 1)
// gives (1, 1, 2, 2).
TRect TBaseGrid::FullCell(Integer ACol, Integer ARow) {
  TPoint b = BaseCell(ACol, ARow);
  TPoint span = CellSpan(ACol, ARow);
  return TRect{b.x, b.y, b.x + span.x, b.y + span.y};
}

// Holds for the base and the hidden cells alike, as each has a positive span or offset in at least
// one direction. A block of 1 x 1 stores 0 and 0 and does not count as merged.
bool TBaseGrid::IsMergedCell(Integer ACol, Integer ARow) {
  TCellProperties* p = PropsOrNull(ACol, ARow);
  return p && (p->GetCellSpanX() > 0 || p->GetCellSpanY() > 0);
}

bool TBaseGrid::IsMergedNonBaseCell(Integer ACol, Integer ARow) {
  return IsMergedCell(ACol, ARow) && !GetCellProperties(ACol, ARow)->GetIsBaseCell();
}

// The base's span is asked because a hidden cell stores an offset: in a 2 x 2 block at (1, 1),
// cell (1, 2) has 0 across although the block is two columns wide.
bool TBaseGrid::IsXMergedCell(Integer ACol, Integer ARow) {
  if (!PropsOrNull(ACol, ARow)) return false;
  TPoint b = BaseCell(ACol, ARow);
  TCellProperties* bp = PropsOrNull(b.x, b.y);
  return bp && bp->GetCellSpanX() > 0;
}

bool TBaseGrid::IsYMergedCell(Integer ACol, Integer ARow) {
  if (!PropsOrNull(ACol, ARow)) return false;
  TPoint b = BaseCell(ACol, ARow);
  TCellProperties* bp = PropsOrNull(b.x, b.y);
  return bp && bp->GetCellSpanY() > 0;
}

// The smallest extent downwards of the blocks that touch the row, counted in rows past the base.
// When none does, the row count comes back, so the caller has to tell that case apart.
Integer TBaseGrid::MinRowSpan(Integer ARow) {
  Integer result = GetRowCount();
  for (Integer c = 0; c < GetColCount(); ++c) {
    Integer y = CellSpan(c, ARow).y;
    if (y > 0) result = std::min(result, y);
  }
  return result;
}

Integer TBaseGrid::MaxRowSpan(Integer ARow) {
  Integer result = 0;
  for (Integer c = 0; c < GetColCount(); ++c) result = std::max(result, static_cast<Integer>(CellSpan(c, ARow).y));
  return result;
}

// Compares only the columns where both rows lie in blocks of more than one row, and these must be
// the same blocks. If there is no such column the answer is false, not true.
bool TBaseGrid::RowSpanIdentical(Integer ARow1, Integer ARow2) {
  bool counted = false;
  for (Integer c = 0; c < GetColCount(); ++c) {
    if (CellSpan(c, ARow1).y <= 0 || CellSpan(c, ARow2).y <= 0) continue;
    if (BaseCell(c, ARow1).y != BaseCell(c, ARow2).y) return false;
    counted = true;
  }
  return counted;
}

// Stricter than RowSpanIdentical: a row where one column has a span across of 1 and the other 0
// already gives false. At least one shared block is needed for true.
bool TBaseGrid::ColSpanIdentical(Integer ACol1, Integer ACol2) {
  bool matched = false;
  for (Integer r = 0; r < GetRowCount(); ++r) {
    TPoint s1 = CellSpan(ACol1, r), s2 = CellSpan(ACol2, r);
    if (s1.x > 0 && s2.x > 0) {
      if (BaseCell(ACol1, r).x != BaseCell(ACol2, r).x) return false;
      matched = true;
    } else if (s1.x != s2.x) {
      return false;
    }
  }
  return matched;
}

// ---------------------------------------------------------------------------------------------
// Geometry

namespace {

// A cell edge from a sum of sizes, which can exceed an Integer (65535 columns of 65535 pixels):
// summed in 64 bits and kept within 2^30 either side, so that the difference of two edges, or an
// edge and one more size, still fits an Integer.
LONG CellEdge(Int64 Value) {
  // 65535 columns of 65535 pixels come to 4294836225, which is cut to 1073741824.
  constexpr Int64 limit = Int64(1) << 30;
  return static_cast<LONG>(std::clamp(Value, -limit, limit));
}

}  // namespace

TRect TBaseGrid::VirtualCellRect(Integer ACol, Integer ARow) {
  // Offsets from the prefix-sum index; a scrolling cell counts from LeftCol / TopRow on, placed
  // after the fixed cells.
  Int64 x = ColOffset(ACol), y = RowOffset(ARow);
  // With columns of 60 pixels, one fixed column and LeftCol 3, column 4 lands at 240 + 60 - 180 =
  // 120, after the fixed column and column 3. Column 1, scrolled out, gets -60. The result is not
  // yet mirrored.
  if (ACol >= GetFixedCols()) x += ColOffset(GetFixedCols()) - ColOffset(GetLeftCol());
  if (ARow >= GetFixedRows()) y += RowOffset(GetFixedRows()) - RowOffset(GetTopRow());
  return TRect{CellEdge(x), CellEdge(y), CellEdge(x + GetColWidths(ACol)), CellEdge(y + GetRowHeights(ARow))};
}

TRect TBaseGrid::VirtualMergedCellRect(Integer ACol, Integer ARow) {
  // Properties are stored by real column index while positions go by displayed index, so the
  // column is translated here and the base's column is translated back below.
  const Integer a = RealColIndex(ACol);
  TCellProperties* p = PropsOrNull(a, ARow);
  if (!p || !p->InMerge()) return VirtualCellRect(ACol, ARow);
  TPoint b = p->BaseOf(a, ARow);
  TCellProperties* bp = GetCellProperties(b.x, b.y);
  Integer dc = DisplColIndex(b.x);
  TRect r1 = VirtualCellRect(dc, b.y);
  // A hidden first or last column has no width; one pixel is added outwards from it so that its
  // rectangle is not empty when the two are joined.
  if (r1.right <= r1.left) ++r1.right;
  // The block's last cell. A span of -1 counts as 0, so it cannot point before the base.
  TRect r2 = VirtualCellRect(dc + std::max(0, bp->GetCellSpanX()), b.y + std::max(0, bp->GetCellSpanY()));
  if (r2.right <= r2.left) --r2.left;
  return TRect{std::min(r1.left, r2.left), std::min(r1.top, r2.top), std::max(r1.right, r2.right),
               std::max(r1.bottom, r2.bottom)};
}

TRect TBaseGrid::CellRect(Integer ACol, Integer ARow) {
  TCellProperties* p = PropsOrNull(RealColIndex(ACol), ARow);
  // The platform grid knows nothing of merged blocks, so their rectangle, like that of a cell with
  // a control, is computed here and has to be mirrored here.
  if (p && (p->InMerge() || p->GetControl())) return Mirror(VirtualMergedCellRect(ACol, ARow));
  // Mirrored by the platform grid already.
  TRect r = TCustomGrid::CellRect(ACol, ARow);
  // The far edges follow from the column's and row's own sizes, added in 64 bits because a
  // position plus a size may exceed an Integer.
  r.right = CellEdge(Int64{r.left} + GetColWidths(ACol));
  r.bottom = CellEdge(Int64{r.top} + GetRowHeights(ARow));
  return r;
}

TPoint TBaseGrid::CellSize(Integer ACol, Integer ARow) {
  // Only the differences of the edges are returned, as width and height. A 2 x 2 block of 60 x 20
  // pixel cells gives (120, 40) for each of its cells.
  TRect r = VirtualCellRect(ACol, ARow);
  TCellProperties* p = PropsOrNull(ACol, ARow);
  if (p && p->InMerge()) {
    TPoint b = p->BaseOf(ACol, ARow);
    TCellProperties* bp = GetCellProperties(b.x, b.y);
    TRect r1 = VirtualCellRect(b.x, b.y);
    TRect r2 = VirtualCellRect(b.x + std::max(0, bp->GetCellSpanX()), b.y + std::max(0, bp->GetCellSpanY()));
    r = TRect{std::min(r1.left, r2.left), std::min(r1.top, r2.top), std::max(r1.right, r2.right),
              std::max(r1.bottom, r2.bottom)};
  }
  return TPoint{r.right - r.left, r.bottom - r.top};
}

void TBaseGrid::RepaintCell(Integer ACol, Integer ARow) {
  // A hidden window is painted whole when it shows, and an update ends by repainting everything.
  if (!HandleAllocated() || GetUpdating() || !IsWindowVisible(GetHandle())) return;
  TRect r = CellRect(ACol, ARow);
  InvalidateRect(GetHandle(), &r, TRUE);
}

Integer TBaseGrid::FixedColsWidth() {
  // No line width is added between the columns: cells lie edge to edge, as in VirtualCellRect.
  Integer w = 0;
  for (Integer i = 0; i < GetFixedCols(); ++i) w += GetColWidths(i);
  return w;
}

Integer TBaseGrid::FixedRowsHeight() {
  Integer h = 0;
  for (Integer i = 0; i < GetFixedRows(); ++i) h += GetRowHeights(i);
  return h;
}
