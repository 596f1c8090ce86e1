// TNeoStringGrid: the binary cell stream. A stream is a row of component images, one per carrier:
// the grid's counts and sizes, then per cell its text, its properties, its graphic and the graphic's
// payload, each image written and read on its own by the binary component codec.
#include <limits>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

#include "lib/grid/io/NeoGridBinStream.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/gridutil/NeoGridUtilNumbers.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/BinaryFiler.h"
#include "platform/ui/GraphicsRtti.h"

namespace {

void RegisterBinStreamRtti() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterGraphicsRtti();
    RegisterBaseGridRtti();
    RegisterCellGraphicRtti();
    Publish<TGridPropIO>()
        .Property(u"ColCount", &TGridPropIO::FColCount)
        .Property(u"RowCount", &TGridPropIO::FRowCount)
        .Property(u"ColWidths", &TGridPropIO::FColWidths)
        .Property(u"RowHeights", &TGridPropIO::FRowHeights)
        .Property(u"FullGrid", &TGridPropIO::FFullGrid)
        .Property(u"ID", &TGridPropIO::FID);
    Publish<TGridCellIO>()
        .Property(u"Col", &TGridCellIO::FCol)
        .Property(u"Row", &TGridCellIO::FRow)
        .Property(u"Cell", &TGridCellIO::FCell)
        .Property(u"HasProp", &TGridCellIO::FHasProp);
    Publish<TGridCellPropIO>()
        .Property(u"CellProperties", &TGridCellPropIO::GetCellProperties, nullptr)
        .Property(u"HasGraphic", &TGridCellPropIO::FHasGraphic);
    Publish<TGridGraphicIO>().Property(u"CellGraphic", &TGridGraphicIO::GetObject, nullptr);
    Publish<TGridBMPIO>().Property(u"Bitmap", &TGridBMPIO::GetObject, nullptr);
    Publish<TGridIconIO>().Property(u"Icon", &TGridIconIO::GetObject, nullptr);
    Publish<TGridPicIO>().Property(u"Picture", &TGridPicIO::GetObject, nullptr);
    Publish<TGridFilePicIO>().Property(u"Picture", &TGridFilePicIO::GetObject, nullptr);
    Publish<TGridSLIO>().Property(u"Strings", &TGridSLIO::GetObject, nullptr);
  });
}

// The largest index the 16-bit Col and Row of a cell image hold.
constexpr Integer MaxStreamIndex = 65535;
// The largest column width or row height a stream may list, as the other settings readers take.
constexpr Integer MaxStoredSize = 65535;

// Cell kinds whose object travels as a payload image after the graphic.
bool HasPayload(TCellType Kind) {
  switch (Kind) {
    case ctBitmap:
    case ctBitButton:
    case ctIcon:
    case ctRadio:
    case ctImages:
    case ctPicture:
    case ctFilePicture:
    case ctInterface: return true;
    default: return false;
  }
}

// Kinds whose object the stream leaves out when the grid made it itself (outside a workbook).
bool IsCreatedPicture(TCellType Kind) {
  return Kind == ctBitmap || Kind == ctIcon || Kind == ctRadio || Kind == ctImages || Kind == ctPicture ||
         Kind == ctFilePicture || Kind == ctBitButton;
}

// Kinds that carry a comment in CellText (comment) and CellAngle (colour) beside their own type.
// The payload kinds go with them, so that the payload image still follows its graphic; a bit
// button keeps its caption in CellText and so cannot carry a comment.
bool CarriesCommentInText(TCellType Kind) {
  return Kind == ctImageList || Kind == ctImages || Kind == ctPicture ||
         (HasPayload(Kind) && Kind != ctBitButton);
}

// The progress percentage: Position of Span, halves to even.
SmallInt Percent(Integer Position, Integer Span) {
  return static_cast<SmallInt>(Round(static_cast<Double>(Position) / Max(1, Span) * 100));
}

// Sizes in pixels joined by ",".
template <class F>
String JoinSizes(Integer First, Integer Last, F SizeOf) {
  String text;
  for (Integer i = First; i <= Last; ++i) {
    if (i > First) text += u",";
    text += IntToStr(SizeOf(i));
  }
  return text;
}

// The carriers of one save or load, owned by the grid for the call. The images of the grid, of
// the cells and of their properties and graphics, one or more per cell, go through their classes'
// planned codecs; the payloads, each as large as its picture, through the generic one.
struct TCarriers {
  explicit TCarriers(TBaseGrid* Grid)
      : Props(Grid), Cell(Grid), CellProp(Grid), Graphic(Grid), Bmp(Grid), Icon(Grid), Pic(Grid), FilePic(Grid),
        Strings(Grid) {}
  TGridPropIO Props;
  TGridCellIO Cell;
  TGridCellPropIO CellProp;
  TGridGraphicIO Graphic;
  TGridBMPIO Bmp;
  TGridIconIO Icon;
  TGridPicIO Pic;
  TGridFilePicIO FilePic;
  TGridSLIO Strings;
  const TBinaryImageCodec& PropsCodec = TBinaryImageCodec::Of(TGridPropIO::StaticClass());
  const TBinaryImageCodec& CellCodec = TBinaryImageCodec::Of(TGridCellIO::StaticClass());
  const TBinaryImageCodec& CellPropCodec = TBinaryImageCodec::Of(TGridCellPropIO::StaticClass());
  const TBinaryImageCodec& GraphicCodec = TBinaryImageCodec::Of(TGridGraphicIO::StaticClass());
};

// Gives a carrier back the empty name an image may have changed.
void ClearName(TComponent* Carrier) {
  if (!Carrier->GetName().empty()) Carrier->SetName(String());
}

// Reads one image into a carrier.
void ReadImage(TStream* Stream, TComponent* Carrier) {
  ReadComponent(Stream, Carrier);
  ClearName(Carrier);
}

void ReadImage(TStream* Stream, TComponent* Carrier, const TBinaryImageCodec& Codec) {
  Codec.Read(Stream, Carrier);
  ClearName(Carrier);
}

// A font height in pixels as points and back: -MulDiv(Value, Numerator, Denominator). A result
// beyond Integer is MulDiv's overflow answer (-1), negated, also when only the negation overflows.
Integer ConvertFontSize(Integer Value, Integer Numerator, Integer Denominator) {
  const Integer scaled = MulDiv(Value, Numerator, Denominator);
  return scaled == std::numeric_limits<Integer>::min() ? 1 : -scaled;
}

Integer PixelsPerInch(TNeoStringGrid* Grid) { return GetDeviceCaps(Grid->GetCanvas()->GetHandle(), LOGPIXELSY); }

}  // namespace

TGridPropIO::TGridPropIO(TComponent* AOwner) : TComponent(AOwner) { RegisterBinStreamRtti(); }
TGridCellIO::TGridCellIO(TComponent* AOwner) : TComponent(AOwner) { RegisterBinStreamRtti(); }
TGridCellPropIO::TGridCellPropIO(TBaseGrid* AGrid)
    : TComponent(AGrid), FCellProperties(std::make_unique<TCellProperties>(nullptr, 0, 0)) {
  RegisterBinStreamRtti();
  // Word wrap starts as the grid's new cells' does; the rest as a new cell's.
  if (AGrid) FCellProperties->SetWordWrap(AGrid->GetWordWrap());
}
TGridGraphicIO::TGridGraphicIO(TComponent* AOwner) : TGridObjectIO(AOwner) { RegisterBinStreamRtti(); }
TGridBMPIO::TGridBMPIO(TComponent* AOwner) : TGridObjectIO(AOwner) { RegisterBinStreamRtti(); }
TGridIconIO::TGridIconIO(TComponent* AOwner) : TGridObjectIO(AOwner) { RegisterBinStreamRtti(); }
TGridPicIO::TGridPicIO(TComponent* AOwner) : TGridObjectIO(AOwner) { RegisterBinStreamRtti(); }
TGridFilePicIO::TGridFilePicIO(TComponent* AOwner) : TGridObjectIO(AOwner) { RegisterBinStreamRtti(); }
TGridSLIO::TGridSLIO(TComponent* AOwner) : TGridObjectIO(AOwner) { RegisterBinStreamRtti(); }

// ---------------------------------------------------------------------------------------------
// Writing

namespace {

// The payload image of a cell graphic's own kind.
void WritePayload(TStream* Stream, TCarriers& C, TBaseCellGraphic* Source) {
  TObject* object = Source->GetCellBitmap();
  switch (Source->GetCellType()) {
    case ctBitmap:
    case ctBitButton:
    case ctInterface:
      // An interfaced object has no bitmap form: its carrier goes out empty.
      C.Bmp.Reset();
      if (auto* bmp = dynamic_cast<TBitmap*>(object)) C.Bmp.GetObject()->Assign(bmp);
      WriteComponent(Stream, &C.Bmp);
      break;
    case ctIcon:
      C.Icon.Reset();
      if (TIcon* icon = Source->GetCellIcon()) C.Icon.GetObject()->Assign(icon);
      WriteComponent(Stream, &C.Icon);
      break;
    case ctRadio:
    case ctImages:
      C.Strings.Reset();
      if (auto* list = dynamic_cast<TIntList*>(object)) C.Strings.GetObject()->SetCommaText(list->GetStrValue());
      else if (auto* items = dynamic_cast<TStrings*>(object)) C.Strings.GetObject()->Assign(items);
      WriteComponent(Stream, &C.Strings);
      break;
    case ctPicture:
      C.Pic.Reset();
      if (auto* picture = dynamic_cast<TPicture*>(object)) C.Pic.GetObject()->Assign(picture);
      WriteComponent(Stream, &C.Pic);
      break;
    case ctFilePicture:
      C.FilePic.Reset();
      if (auto* picture = dynamic_cast<TFilePicture*>(object)) C.FilePic.GetObject()->Assign(picture);
      WriteComponent(Stream, &C.FilePic);
      break;
    default: break;
  }
}

}  // namespace

void TNeoStringGrid::SaveRectToBinStream(const TRect& Rect, TStream* Stream, bool SaveHidden) {
  St().WriteBinStreamRect(Rect, Stream, SaveHidden, false);
}

void TNeoStringGrid::TState::WriteBinStreamRect(const TRect& Rect, TStream* Stream, bool SaveHidden,
                                        bool Relative) {
  const Integer left = Rect.left, top = Rect.top, bottom = Rect.bottom;
  const Integer right = Rect.right + (SaveHidden ? Grid->NumHiddenColumns() : 0);
  auto realCol = [&](Integer c) { return SaveHidden ? c : Grid->DisplToRealCol(c); };
  // A file's cells are placed by their indexes, a block's relative to its first cell.
  const Integer baseCol = Relative ? left : 0, baseRow = Relative ? top : 0;
  auto inReach = [&](Integer c, Integer r) {
    return static_cast<Int64>(c) - baseCol <= MaxStreamIndex &&
           static_cast<Int64>(r) - baseRow <= MaxStreamIndex;
  };

  // Indexes beyond 16 bits would wrap onto other cells: refuse a rectangle that holds anything
  // there, and leave its empty cells there out of the stream.
  for (Integer r = top; r <= bottom; ++r)
    for (Integer c = left; c <= right; ++c) {
      if (inReach(c, r)) continue;
      if (!Grid->SaveCell(realCol(c), r).empty() || Grid->HasCellPropertiesOrLevel(realCol(c), r))
        throw ENeoGridError(
            Relative ? Format(u"Cell (%d, %d) lies more than 65535 columns or rows from the first "
                              u"cell of the binary cell stream",
                              {c, r})
                     : Format(u"Cell (%d, %d) lies beyond index 65535 of the binary cell stream",
                              {c, r}));
    }

  TCarriers carriers(Grid);
  TGridPropIO& props = carriers.Props;
  props.FRowCount = bottom - top + 1;
  props.FColCount = Rect.right - left + 1 + (SaveHidden ? Grid->NumHiddenColumns() : 0);
  props.FColWidths = JoinSizes(left, right, [this](Integer i) { return Grid->GetColWidths(i); });
  props.FRowHeights = JoinSizes(top, bottom, [this](Integer i) { return Grid->GetRowHeights(i); });
  if (Grid->GetSaveFixedCells())
    props.FFullGrid = props.FRowCount == Grid->GetRowCount() && props.FColCount == Grid->GetColCount();
  else
    props.FFullGrid = props.FRowCount == Grid->GetRowCount() - Grid->GetFixedRows() &&
                      props.FColCount == Grid->GetColCount() - Grid->GetFixedCols();
  props.FID = static_cast<Int64>(reinterpret_cast<NativeInt>(Grid->GetHandle()));
  carriers.PropsCodec.Write(Stream, &props);

  const Integer dpi = PixelsPerInch(Grid);
  const bool rows = bottom > top;
  if (rows) Grid->ExportNotification(esExportStart, top);
  Integer lastProgress = -1;
  for (Integer r = top; r <= bottom; ++r) {
    if (rows) Grid->ExportNotification(esExportNextRow, r);
    for (Integer c = left; c <= right; ++c) {
      if (!inReach(c, r)) continue;
      const Integer rc = realCol(c);
      TGridCellIO& cell = carriers.Cell;
      // The low 16 bits: a block's reader takes the offsets from its first cell modulo 65,536.
      cell.FCol = static_cast<Word>(c & 0xFFFF);
      cell.FRow = static_cast<Word>(r & 0xFFFF);
      // A number in the stream does not depend on the writer's settings, and keeps its thousand
      // separators: the reader's settings write it back as it was written here.
      cell.FCell = FInWorkbook ? Grid->SaveCell(rc, r) : ToDotCommaNumberText(Grid->SaveCell(rc, r));
      // A cell that keeps only a node level with its row is written as the properties object
      // holding that level which it would otherwise have.
      const std::unique_ptr<TCellProperties> levelOnly = Grid->LevelOnlyCellProperties(rc, r);
      TCellProperties* source = levelOnly ? levelOnly.get() : Grid->PropsOrNull(rc, r);
      cell.FHasProp = source != nullptr;
      carriers.CellCodec.Write(Stream, &cell);
      if (!source) continue;

      // Asked of every cell: a descendant may give a cell a graphic its properties do not hold.
      TCellGraphic* graphic = Grid->St().CellGraphicToRead(rc, r);
      const TCellType kind = graphic ? graphic->GetCellType() : ctEmpty;
      TGridCellPropIO& cellProp = carriers.CellProp;
      cellProp.GetCellProperties()->Assign(source);
      cellProp.GetCellProperties()->SetFontSize(ConvertFontSize(source->GetFontSize(), 72, dpi));
      cellProp.FHasGraphic = graphic && kind != ctEmpty &&
                             (FInWorkbook || !IsCreatedPicture(kind) || !graphic->GetCellCreated());
      carriers.CellPropCodec.Write(Stream, &cellProp);
      if (!cellProp.FHasGraphic) continue;

      TBaseCellGraphic* copy = carriers.Graphic.GetObject();
      copy->SetCellText(u"");
      copy->Assign(graphic);
      if (!graphic->GetCellComment().empty()) {
        if (CarriesCommentInText(kind)) {
          copy->SetCellText(graphic->GetCellComment());
          copy->SetCellAngle(static_cast<Integer>(graphic->GetCommentColor()));
        } else if (kind != ctBitButton) {
          copy->SetCellType(ctComment);
          copy->SetCellText(graphic->GetCellComment());
          copy->SetCellIndex(static_cast<Integer>(graphic->GetCommentColor()));
        }
      }
      carriers.GraphicCodec.Write(Stream, &carriers.Graphic);
      WritePayload(Stream, carriers, graphic);
    }
    if (Grid->OnFileProgress) {
      // Counted from the rectangle's top, so that a rectangle below row 0 ends at 100.
      const SmallInt p = Percent(r - top, bottom - top);
      if (p != lastProgress) Grid->OnFileProgress(Grid, p);
      lastProgress = p;
    }
  }
  if (rows) Grid->ExportNotification(esExportDone, -1);
}

void TNeoStringGrid::SaveToBinStream(TStream* Stream) {
  SaveRectToBinStream(TRect{SaveStartCol(), SaveStartRow(), SaveEndCol(), SaveEndRow()}, Stream, GetSaveHiddenCells());
}

void TNeoStringGrid::SaveToBinFile(const String& FileName) {
  TMemoryStream stream;
  SaveToBinStream(&stream);
  stream.SaveToFile(FileName);
}

// ---------------------------------------------------------------------------------------------
// Reading

namespace {

// The comment a read graphic carries, taken out of the fields that carried it: a ctComment graphic
// is a plain cell's comment; the other carrying kinds keep their text.
std::pair<String, TColor> UnfoldComment(TBaseCellGraphic* Read) {
  const TCellType kind = Read->GetCellType();
  if (kind == ctComment) {
    std::pair<String, TColor> comment{Read->GetCellText(), static_cast<TColor>(Read->GetCellIndex())};
    Read->SetCellType(ctNone);
    Read->SetCellText(u"");
    return comment;
  }
  const bool always = kind == ctImageList || kind == ctImages || kind == ctPicture;
  if (always || (CarriesCommentInText(kind) && !Read->GetCellText().empty()))
    return {Read->GetCellText(), static_cast<TColor>(Read->GetCellAngle())};
  return {u"", 0};
}

// Reads the payload image of a kind and gives back a new object copied from it (nil for kinds
// without an object).
std::unique_ptr<TObject> ReadPayload(TStream* Stream, TCarriers& C, TCellType Kind, Integer Col, Integer Row) {
  auto copyOf = [Stream](auto& Carrier) {
    using TObj = std::remove_pointer_t<decltype(Carrier.GetObject())>;
    Carrier.Reset();
    ReadImage(Stream, &Carrier);
    auto object = std::make_unique<TObj>();
    object->Assign(Carrier.GetObject());
    return object;
  };
  switch (Kind) {
    case ctBitmap:
    case ctBitButton: return copyOf(C.Bmp);
    case ctInterface:
      // The interfaced object is the caller's: the image is passed over and the cell gets none.
      C.Bmp.Reset();
      ReadImage(Stream, &C.Bmp);
      return nullptr;
    case ctIcon: return copyOf(C.Icon);
    case ctRadio: return copyOf(C.Strings);
    case ctImages: {
      C.Strings.Reset();
      ReadImage(Stream, &C.Strings);
      auto list = std::make_unique<TIntList>(Col, Row);
      list->SetStrValue(C.Strings.GetObject()->GetCommaText());
      return list;
    }
    case ctPicture: return copyOf(C.Pic);
    case ctFilePicture: return copyOf(C.FilePic);
    default: return nullptr;
  }
}

// Hands a loaded object to the graphic. An image index list belongs to its graphic; the other
// objects stay the grid's (Kept) as a caller's objects stay the caller's, so the cell is saved again
// with its payload as it was read.
void GivePayload(TCellGraphic* Graphic, std::unique_ptr<TObject> Payload, std::vector<std::unique_ptr<TObject>>& Kept) {
  if (!Payload) return;
  Graphic->SetCellCreated(false);
  TObject* object = Payload.get();
  if (dynamic_cast<TIntList*>(object)) Payload.release();
  else Kept.push_back(std::move(Payload));
  if (auto* icon = dynamic_cast<TIcon*>(object)) Graphic->SetCellIcon(icon);
  else Graphic->SetCellBitmap(object);
}

// The first Count items of a comma list of sizes, parsed as decimal integers of 0 .. 65535
// pixels. A list of fewer items raises the string list's index error and an item that is no such
// number EConvertError, both before the grid is touched: a whole-grid stream asking for a billion
// rows with a short list must not size the grid first.
std::vector<Integer> ParseSizes(const String& List, Integer Count) {
  TStringList sizes;
  sizes.SetCommaText(List);
  std::vector<Integer> parsed;
  parsed.reserve(static_cast<std::size_t>(Min(Max(Count, 0), sizes.GetCount())));
  for (Integer i = 0; i < Count; ++i) {
    const Integer size = StrToInt(sizes.GetStrings(i));
    if (size < 0 || size > MaxStoredSize)
      throw EConvertError(
          Format(u"The size %d in the binary cell stream lies outside 0 .. 65535", {size}));
    parsed.push_back(size);
  }
  return parsed;
}

void CheckCounts(const TGridPropIO& Props) {
  if (Props.FColCount < 0 || Props.FRowCount < 0)
    throw EReadError(Format(u"The binary cell stream holds a negative count (%d columns, %d rows)",
                            {Props.FColCount, Props.FRowCount}));
}

Integer ListedSizes(const String& List) {
  TStringList sizes;
  sizes.SetCommaText(List);
  return sizes.GetCount();
}

}  // namespace

TNeoStringGrid::TState::TCellStreamBlock TNeoStringGrid::TState::ReadCellStreamBlock(TStream* Stream, TPoint At) {
  TGridPropIO props(Grid);
  Stream->SetPosition(0);
  ReadImage(Stream, &props);
  Stream->SetPosition(0);
  CheckCounts(props);
  // A block claims no more columns and rows than it lists sizes for, so that a few bytes cannot
  // make the grid grow by billions.
  const Integer widths = ListedSizes(props.FColWidths), heights = ListedSizes(props.FRowHeights);
  if (props.FColCount > widths || props.FRowCount > heights)
    throw EReadError(Format(
        u"The binary cell stream claims %d columns and %d rows but lists %d widths and %d heights",
        {props.FColCount, props.FRowCount, widths, heights}));
  constexpr Int64 largest = std::numeric_limits<Integer>::max();
  if (At.x + static_cast<Int64>(props.FColCount) > largest ||
      At.y + static_cast<Int64>(props.FRowCount) > largest ||
      Grid->GetRowCount() + static_cast<Int64>(props.FRowCount) > largest)
    throw EReadError(
        Format(u"The binary cell stream's %d columns and %d rows at (%d, %d) exceed the grid's "
               u"largest index",
               {props.FColCount, props.FRowCount, At.x, At.y}));
  const TCellStreamBlock block{props.FColCount, props.FRowCount, props.FID, props.FRowHeights};
  ReadBinStreamAt(At, Stream, &block, {}, false);
  Stream->SetPosition(0);
  return block;
}

void TNeoStringGrid::LoadAtPointFromBinStream(TPoint Point, TStream* Stream) {
  St().LoadBinStreamAt(Point, Stream, nullptr, {});
}

void TNeoStringGrid::TState::LoadBinStreamAt(TPoint Point, TStream* Stream, const TCellStreamBlock* Block,
                                     const std::function<bool(Integer, Integer)>& Accept) {
  if (!Block) {
    const Int64 start = Stream->GetPosition();
    ReadBinStreamAt(Point, Stream, Block, Accept, false);
    Stream->SetPosition(start);
  }
  ReadBinStreamAt(Point, Stream, Block, Accept, true);
}

void TNeoStringGrid::TState::ReadBinStreamAt(TPoint Point, TStream* Stream, const TCellStreamBlock* Block,
                                     const std::function<bool(Integer, Integer)>& Accept, bool Apply) {
  // The cells change one by one: the grid repaints once, when all are read.
  if (Apply) Grid->BeginUpdate();
  const auto endUpdate = ScopeExit([this, Apply] {
    if (Apply) Grid->EndUpdate();
  });
  TCarriers carriers(Grid);
  ReadImage(Stream, &carriers.Props, carriers.PropsCodec);
  const TGridPropIO& props = carriers.Props;
  CheckCounts(props);
  const bool wholeGrid = props.FFullGrid && !Block;
  if (wholeGrid) {
    const std::vector<Integer> widths = ParseSizes(props.FColWidths, props.FColCount);
    const std::vector<Integer> heights = ParseSizes(props.FRowHeights, props.FRowCount);
    if (Apply) {
      Grid->Clear();
      Grid->SetRowCount(props.FRowCount);
      Grid->SetColCount(props.FColCount);
      for (std::size_t i = 0; i < widths.size(); ++i) Grid->SetColWidths(static_cast<Integer>(i), widths[i]);
      for (std::size_t i = 0; i < heights.size(); ++i) Grid->SetRowHeights(static_cast<Integer>(i), heights[i]);
    }
  }

  const Integer dpi = PixelsPerInch(Grid);
  Integer originCol = 0, originRow = 0, lastRow = -1, lastProgress = -1;
  bool first = true;
  while (Stream->GetPosition() < Stream->GetSize() - 1) {
    TGridCellIO& cell = carriers.Cell;
    cell.Reset();
    ReadImage(Stream, &cell, carriers.CellCodec);
    if (first && !wholeGrid) {
      originCol = cell.FCol;
      originRow = cell.FRow;
    }
    first = false;
    // A block's offsets are taken modulo 65,536 (its writer keeps the low 16 bits of each index)
    // and a cell outside the block has no place in it.
    Int64 dc = cell.FCol - originCol, dr = cell.FRow - originRow;
    bool inBlock = true;
    if (Block) {
      dc &= 0xFFFF;
      dr &= 0xFFFF;
      inBlock = dc < Block->Cols && dr < Block->Rows;
    }
    const Int64 atCol = Point.x + dc, atRow = Point.y + dr;
    constexpr Int64 largest = std::numeric_limits<Integer>::max();
    const bool inRange =
        inBlock && atCol >= 0 && atRow >= 0 && atCol <= largest && atRow <= largest;
    const Integer shown = inRange ? static_cast<Integer>(atCol) : -1;
    const Integer row = inRange ? static_cast<Integer>(atRow) : -1;
    // A block (a paste's or a drop's) lands on the columns shown, as it was taken from them; Accept
    // is asked with the column shown.
    const Integer col = Block && inRange ? PastedRealCol(*Grid, shown) : shown;
    // A cell that lands outside the grid's indexes or the block, or one Accept refuses, has no
    // place: its images are read and passed over. One beyond the counts keeps its text, as the
    // grid's cells do, but no properties or graphic, which the grid keeps and frees only within its
    // cells.
    const bool placed = Apply && inRange && (!Accept || Accept(shown, row));
    if (placed) Grid->DoLoadCell(col, row, FInWorkbook ? cell.FCell : ToLocaleNumberText(cell.FCell));
    if (Apply && row != lastRow && Grid->OnFileProgress) {
      const SmallInt p = Percent(row, Grid->GetRowCount());
      if (p != lastProgress) Grid->OnFileProgress(Grid, p);
      lastProgress = p;
    }
    lastRow = row;
    if (!cell.FHasProp) continue;

    TGridCellPropIO& cellProp = carriers.CellProp;
    TCellProperties* target = placed && IsCellAddress(col, row) ? Grid->GetCellProperties(col, row) : nullptr;
    TCellProperties* carried = cellProp.GetCellProperties();
    if (target) carried->Assign(target);
    cellProp.FHasGraphic = false;
    ReadImage(Stream, &cellProp, carriers.CellPropCodec);
    if (target) {
      carried->SetOwnerCol(col);
      carried->SetOwnerRow(row);
      carried->SetFontSize(ConvertFontSize(carried->GetFontSize(), dpi, 72));
      target->Assign(carried);
    }
    if (!cellProp.FHasGraphic) continue;

    carriers.Graphic.Reset();
    ReadImage(Stream, &carriers.Graphic, carriers.GraphicCodec);
    TBaseCellGraphic* read = carriers.Graphic.GetObject();
    const auto [comment, commentColor] = UnfoldComment(read);
    std::unique_ptr<TObject> payload = ReadPayload(Stream, carriers, read->GetCellType(), col, row);
    TCellGraphic* graphic = placed ? Grid->CreateCellGraphic(col, row) : nullptr;
    if (!graphic) continue;
    graphic->Assign(read);
    graphic->SetCellComment(comment);
    graphic->SetCommentColor(commentColor);
    if (auto* list = dynamic_cast<TIntList*>(payload.get()))
      list->OnChange = [this](TObject*, Integer C, Integer R) { ShowCellGraphic(C, R); };
    GivePayload(graphic, std::move(payload), FLoadedPayloads);
    if (graphic->GetCellType() == ctScrollbar && graphic->GetCellBoolean()) Grid->CellTextChanged(col, row);
  }
}

void TNeoStringGrid::LoadFromBinStream(TStream* Stream) {
  LoadAtPointFromBinStream(TPoint{0, 0}, Stream);
  const Integer nodeCol = GetNodeColumn();
  Integer nodes = 0;
  for (Integer r = GetFixedRows(); r < GetRowCount(); ++r) {
    TCellGraphic* g = GetCellGraphic(nodeCol, r);
    if (g && g->GetCellType() == ctNode) nodes = r - GetFixedRows() + 1;
  }
  St().FNumNodes = nodes;
  if (nodes > 0) RepaintCol(0);
  DoCellsChanged(TRect{0, 0, GetColCount() - 1, GetRowCount() - 1});
}

void TNeoStringGrid::LoadFromBinFile(const String& FileName) {
  TMemoryStream stream;
  stream.LoadFromFile(FileName);
  LoadFromBinStream(&stream);
  UpdateFooterAll();
}
