// The cell stream as a paste and a drop take it: a block placed relative to its first cell. Counts
// the stream cannot back are refused before anything changes, a whole grid's stream changes no cell
// outside its block, and blocks copied or dragged beyond index 65,535 travel relative to their
// first cell.
#include <climits>
#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/core/NeoGridUndoRedo.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/io/NeoGridBinStream.h"
#include "lib/grid/io/NeoGridOleDrop.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/BinaryFiler.h"
#include "platform/win/WinBase.h"
#include "platform/win/WinUser.h"

namespace cell_block_test {

// The stream bytes of a grid image with these counts and size lists, then one cell "x" at the
// stored indexes (Col, Row).
std::string CraftedStream(Integer Cols, Integer Rows, const String& Widths, const String& Heights,
                          bool FullGrid, Word Col = 0, Word Row = 0) {
  TMemoryStream stream;
  TGridPropIO props(nullptr);
  props.FColCount = Cols;
  props.FRowCount = Rows;
  props.FColWidths = Widths;
  props.FRowHeights = Heights;
  props.FFullGrid = FullGrid;
  WriteComponent(&stream, &props);
  TGridCellIO cell(nullptr);
  cell.FCol = Col;
  cell.FRow = Row;
  cell.FCell = u"x";
  WriteComponent(&stream, &cell);
  return std::string(static_cast<const char*>(stream.GetMemory()),
                     static_cast<std::size_t>(stream.GetSize()));
}

std::string StreamBytes(TMemoryStream& Stream) {
  return std::string(static_cast<const char*>(Stream.GetMemory()),
                     static_cast<std::size_t>(Stream.GetSize()));
}

UINT CellsFormatId() { return RegisterClipboardFormat(u"TNeoStringGrid Cells"); }

void PutCells(const std::string& Bytes) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, Bytes.size());
  std::memcpy(GlobalLock(g), Bytes.data(), Bytes.size());
  GlobalUnlock(g);
  SetClipboardData(CellsFormatId(), g);
  CloseClipboard();
}

void ClearClipboard() {
  if (!OpenClipboard(nullptr)) return;
  EmptyClipboard();
  CloseClipboard();
}

// The grid's drop target with the drop of a cell stream at a screen point open to the tests.
class TOpenDropTarget : public TGridDropTarget {
public:
  using TGridDropTarget::DropStream;
  using TGridDropTarget::TGridDropTarget;
};

class CellBlock : public TGridTest<> {
protected:
  void SetUp() override {
    TGridTest<>::SetUp();
    ClearClipboard();
    MakeGrid(TGridTestLayout{.ColCount = 6, .RowCount = 6, .ColWidth = 40, .RowHeight = 20});
    G->SetFixedCols(0);
    G->SetFixedRows(0);
    SetGridOptions({goEditing});
    G->GetNavigation()->SetAllowFmtClipboard(true);
    for (Integer r = 0; r < 6; ++r)
      for (Integer c = 0; c < 6; ++c) G->SetCells(c, r, Format(u"%d,%d", {c, r}));
    ShowGrid();
  }
  void TearDown() override {
    ClearClipboard();
    TGridTest<>::TearDown();
  }
  TNeoStringGrid* PartnerGrid(Integer Cols, Integer Rows) {
    TNeoStringGrid* h =
        AddGrid(TGridTestLayout{.Bounds = {0, 200, 200, 300}, .ColCount = Cols, .RowCount = Rows});
    h->SetFixedCols(0);
    h->SetFixedRows(0);
    return h;
  }
  void PasteAt(Integer Col, Integer Row) {
    G->SetSelection(GridRectOf(Col, Row, Col, Row));
    G->PasteSelectionFromClipboard();
  }
  void DropAt(Integer Col, Integer Row, const std::string& Bytes) {
    TMemoryStream stream;
    stream.WriteBuffer(Bytes.data(), static_cast<Int64>(Bytes.size()));
    const TRect cell = G->CellRect(Col, Row);
    TOpenDropTarget target(G);
    target.DropStream(G->ClientToScreen(TPoint{cell.left + 2, cell.top + 2}), &stream);
  }
  // Every cell of the 6 x 6 grid holds "c,r" except those Changed names, and the counts are 6 x 6.
  void ExpectUntouchedBut(const std::function<bool(Integer, Integer)>& Changed, const char* What) {
    EXPECT_EQ(G->GetColCount(), 6) << What;
    EXPECT_EQ(G->GetRowCount(), 6) << What;
    for (Integer r = 0; r < 6; ++r)
      for (Integer c = 0; c < 6; ++c)
        if (!Changed(c, r)) {
          EXPECT_EQ(G->GetCells(c, r), Format(u"%d,%d", {c, r})) << What << " at " << c << "," << r;
        }
  }
};

TEST_F(CellBlock, CountsTheStreamCannotBackAreRefusedBeforeAnythingChanges) {
  const struct {
    const char* What;
    Integer Cols, Rows;
    const char16_t* Widths;
    const char16_t* Heights;
    bool FullGrid;
    TPoint At;
    bool Insert;
  } cases[] = {
      {"the largest counts with one cell, at the origin",
       INT_MAX,
       INT_MAX,
       u"64",
       u"22",
       false,
       {0, 0},
       false},
      {"the largest counts with one cell, at (4, 4)",
       INT_MAX,
       INT_MAX,
       u"64",
       u"22",
       false,
       {4, 4},
       false},
      {"the largest row count, rows inserted", 1, INT_MAX, u"64", u"22", false, {2, 2}, true},
      {"a whole grid of the largest column count", INT_MAX, 1, u"64", u"22", true, {1, 1}, false},
      {"more columns than widths listed", 3, 1, u"64,64", u"22", false, {0, 0}, false},
      {"a negative column count", -5, 1, u"", u"22", false, {0, 0}, false},
      {"a negative row count", 1, -1, u"64", u"", false, {3, 3}, true},
  };
  for (const auto& c : cases) {
    G->GetNavigation()->SetClipboardPasteAction(c.Insert ? paInsert : paReplace);
    const std::string bytes = CraftedStream(c.Cols, c.Rows, c.Widths, c.Heights, c.FullGrid);
    PutCells(bytes);
    EXPECT_THROW(PasteAt(c.At.x, c.At.y), EReadError) << c.What;
    ExpectUntouchedBut([](Integer, Integer) { return false; }, c.What);

    G->GetDragDropSettings()->SetOleInsertRows(c.Insert);
    EXPECT_THROW(DropAt(c.At.x, c.At.y, bytes), EReadError) << c.What << " (drop)";
    ExpectUntouchedBut([](Integer, Integer) { return false; }, c.What);
  }
}

// A stream whose counts are sound but whose records are damaged (its last record cut short, or
// bytes after it that are no record) is refused whole: a paste, a drop and a load change no cell,
// insert no row and leave the counts alone.
TEST_F(CellBlock, DamagedRecordsRefuseTheWholeStream) {
  TNeoStringGrid* source = PartnerGrid(3, 3);
  for (Integer r = 0; r < 3; ++r)
    for (Integer c = 0; c < 3; ++c) source->SetCells(c, r, Format(u"new %d,%d", {c, r}));
  source->SetColors(2, 2, clYellow);
  TMemoryStream whole;
  source->SaveRectToBinStream(TRect{0, 0, 2, 2}, &whole, false);
  const std::string sound = StreamBytes(whole);
  const struct {
    const char* What;
    std::string Bytes;
  } damaged[] = {
      {"the last record cut short", sound.substr(0, sound.size() - 6)},
      {"bytes after the last record", sound + "TPF0garbage of no record"},
  };
  for (const auto& d : damaged)
    for (bool insert : {false, true}) {
      SCOPED_TRACE(testing::Message() << d.What << (insert ? ", rows inserted" : ""));
      G->GetNavigation()->SetClipboardPasteAction(insert ? paInsert : paReplace);
      PutCells(d.Bytes);
      EXPECT_THROW(PasteAt(4, 4), EReadError);
      ExpectUntouchedBut([](Integer, Integer) { return false; }, "paste");

      G->GetDragDropSettings()->SetOleInsertRows(insert);
      EXPECT_THROW(DropAt(4, 4, d.Bytes), EReadError);
      ExpectUntouchedBut([](Integer, Integer) { return false; }, "drop");

      TMemoryStream stream;
      stream.WriteBuffer(d.Bytes.data(), static_cast<Int64>(d.Bytes.size()));
      stream.SetPosition(0);
      EXPECT_THROW(G->LoadAtPointFromBinStream(TPoint{1, 1}, &stream), EReadError);
      ExpectUntouchedBut([](Integer, Integer) { return false; }, "load at a point");
      stream.SetPosition(0);
      EXPECT_THROW(G->LoadFromBinStream(&stream), EReadError);
      ExpectUntouchedBut([](Integer, Integer) { return false; }, "load");
    }
  // The sound stream pastes.
  G->GetNavigation()->SetClipboardPasteAction(paReplace);
  PutCells(sound);
  PasteAt(4, 4);
  EXPECT_EQ(G->GetCells(5, 5), u"new 1,1");
  EXPECT_EQ(G->GetColors(6, 6), clYellow);
}

TEST_F(CellBlock, ABlockOfListedSizesGrowsTheGridToHoldIt) {
  // Three columns and rows listed, the one cell stored at (7, 9): it lands at the paste point.
  PutCells(CraftedStream(3, 3, u"10,10,10", u"5,5,5", false, 7, 9));
  PasteAt(4, 5);
  EXPECT_EQ(G->GetColCount(), 7);
  EXPECT_EQ(G->GetRowCount(), 8);
  EXPECT_EQ(G->GetCells(4, 5), u"x");
}

// A stream another grid wrote of all its cells lands as a block at the paste or drop point.
TEST_F(CellBlock, AWholeGridStreamChangesNoCellOutsideItsBlock) {
  TNeoStringGrid* h = PartnerGrid(2, 2);
  h->SetCells(0, 0, u"a");
  h->SetCells(1, 0, u"b");
  h->SetCells(0, 1, u"c");
  h->SetCells(1, 1, u"d");
  h->SetColors(1, 1, clRed);
  TMemoryStream whole;
  h->SaveToBinStream(&whole);
  TGridPropIO props(nullptr);
  whole.SetPosition(0);
  ReadComponent(&whole, &props);
  ASSERT_TRUE(props.FFullGrid);
  const std::string bytes = StreamBytes(whole);
  const auto inBlock = [](Integer C, Integer R) { return C >= 3 && C <= 4 && R >= 3 && R <= 4; };

  for (bool drop : {false, true}) {
    const char* what = drop ? "drop" : "paste";
    if (drop) {
      DropAt(3, 3, bytes);
    } else {
      PutCells(bytes);
      PasteAt(3, 3);
    }
    ExpectUntouchedBut(inBlock, what);
    EXPECT_EQ(G->GetCells(3, 3), u"a") << what;
    EXPECT_EQ(G->GetCells(4, 3), u"b") << what;
    EXPECT_EQ(G->GetCells(3, 4), u"c") << what;
    EXPECT_EQ(G->GetCells(4, 4), u"d") << what;
    EXPECT_EQ(G->GetColors(4, 4), clRed) << what;
    for (Integer r = 3; r <= 4; ++r)
      for (Integer c = 3; c <= 4; ++c) G->SetCells(c, r, Format(u"%d,%d", {c, r}));
  }
}

// A block stored with indexes that do not start it (a crafted or foreign stream) places only the
// cells inside its counts.
TEST_F(CellBlock, CellsOutsideTheClaimedBlockHaveNoPlace) {
  TMemoryStream stream;
  TGridPropIO props(nullptr);
  props.FColCount = 1;
  props.FRowCount = 1;
  props.FColWidths = u"64";
  props.FRowHeights = u"22";
  WriteComponent(&stream, &props);
  TGridCellIO cell(nullptr);
  for (Word col : {2, 4, 1}) {
    cell.FCol = col;
    cell.FRow = 0;
    cell.FCell = u"y";
    WriteComponent(&stream, &cell);
  }
  PutCells(StreamBytes(stream));
  PasteAt(1, 1);
  ExpectUntouchedBut([](Integer C, Integer R) { return C == 1 && R == 1; }, "one-cell block");
  EXPECT_EQ(G->GetCells(1, 1), u"y");
}

TEST_F(CellBlock, BlocksBeyondIndex65535TravelRelativeToTheirFirstCell) {
  TNeoStringGrid* big = PartnerGrid(3, 70010);
  big->GetNavigation()->SetAllowFmtClipboard(true);
  const Integer rows[] = {65534, 65535, 65536, 65537, 70000};
  for (Integer r : rows) {
    big->SetCells(0, r, Format(u"r%d", {r}));
    big->SetCells(1, r, Format(u"s%d", {r}));
  }
  big->SetColors(1, 70000, clBlue);

  const struct { Integer Top, Bottom; } blocks[] = {{65534, 65537}, {70000, 70000}};
  for (const auto& b : blocks) {
    big->SetSelection(GridRectOf(0, b.Top, 1, b.Bottom));
    big->CopySelectionToClipboard();
    PasteAt(2, 1);
    for (Integer r = b.Top; r <= b.Bottom; ++r) {
      EXPECT_EQ(G->GetCells(2, 1 + r - b.Top), Format(u"r%d", {r})) << r;
      EXPECT_EQ(G->GetCells(3, 1 + r - b.Top), Format(u"s%d", {r})) << r;
    }
  }
  EXPECT_EQ(G->GetColors(3, 1), clBlue);

  // The drag's stream is the same block: dropped, it lands at the drop point.
  TMemoryStream dragged;
  big->SetSelection(GridRectOf(0, 65535, 1, 65536));
  big->CopySelectionToClipboard();
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE h = GetClipboardData(CellsFormatId());
  ASSERT_NE(h, nullptr);
  const std::string copied(static_cast<const char*>(GlobalLock(h)), GlobalSize(h));
  GlobalUnlock(h);
  CloseClipboard();
  DropAt(0, 4, copied);
  EXPECT_EQ(G->GetCells(0, 4), u"r65535");
  EXPECT_EQ(G->GetCells(1, 5), u"s65536");

  // A file keeps its indexes: there the refusal stands.
  TMemoryStream file;
  EXPECT_THROW(big->SaveRectToBinStream(TRect{0, 65534, 1, 65537}, &file, false), ENeoGridError);
}

// A block copied from the columns shown goes back onto the columns shown: where columns are hidden,
// a paste or a drop writes none of their cells, and Undo takes the whole block back in one step.
TEST_F(CellBlock, ABlockLandsOnTheColumnsShownAndUndoesInOneStep) {
  TNeoStringGrid* h = PartnerGrid(3, 1);
  for (Integer c = 0; c < 3; ++c) h->SetCells(c, 0, Format(u"new%d", {c}));
  TMemoryStream stream;
  h->SaveRectToBinStream(TRect{0, 0, 2, 0}, &stream, false);
  const std::string bytes = StreamBytes(stream);
  auto* undo = new TNeoGridUndoRedo(Form);
  G->SetUndoRedo(undo);
  // Real columns 1 and 2 hidden: display columns 0 .. 3 show real columns 0, 3, 4 and 5.
  G->HideColumns(1, 2);
  ASSERT_EQ(G->GetColCount(), 4);
  for (bool drop : {false, true}) {
    const char* what = drop ? "drop" : "paste";
    undo->Reset();
    if (drop) {
      DropAt(0, 2, bytes);
    } else {
      PutCells(bytes);
      PasteAt(0, 2);
    }
    // The grid's real cells: those shown from display column 0 on hold the block.
    const Integer written[] = {0, 3, 4};
    for (Integer i = 0; i < 3; ++i) EXPECT_EQ(G->GetCells(written[i], 2), Format(u"new%d", {i})) << what;
    EXPECT_EQ(G->GetCells(1, 2), u"1,2") << what;
    EXPECT_EQ(G->GetCells(2, 2), u"2,2") << what;
    EXPECT_EQ(G->GetColCount(), 4) << what;
    ASSERT_TRUE(undo->CanUndo()) << what;
    undo->Undo();
    EXPECT_FALSE(undo->CanUndo()) << what << ": one step";
    G->UnHideColumnsAll();
    ExpectUntouchedBut([](Integer, Integer) { return false; }, what);
    G->HideColumns(1, 2);
  }
}

// A stream loaded at a point near the largest index places what fits and passes over the rest.
TEST_F(CellBlock, LoadingNearTheLargestIndexPassesOverCellsBeyondIt) {
  TNeoStringGrid* h = PartnerGrid(3, 2);
  h->SetCells(0, 0, u"first");
  h->SetCells(2, 0, u"third");
  TMemoryStream stream;
  h->SaveRectToBinStream(TRect{0, 0, 2, 0}, &stream, false);
  stream.SetPosition(0);
  G->LoadAtPointFromBinStream(TPoint{INT_MAX - 1, 2}, &stream);
  EXPECT_EQ(G->GetCells(INT_MAX - 1, 2), u"first");
  ExpectUntouchedBut([](Integer, Integer) { return false; }, "beyond the largest index");
}

}  // namespace cell_block_test
