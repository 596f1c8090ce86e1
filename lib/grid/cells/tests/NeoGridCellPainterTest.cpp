// The cell-painter registry: a painter registered for one kind paints and hit-tests the graphics of
// that kind only; the others keep the grid's painting, and its registration ends with its scope.
#include <map>
#include <utility>
#include <vector>

#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/cells/NeoCellGraphic.h"
#include "lib/grid/cells/NeoGridCellPainter.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/ui/testsupport/UiTestSupport.h"

namespace {

// A grid whose cells report the kinds the test gives them, with a graphic of that kind.
class TPainterProbeGrid : public TNeoStringGrid {
public:
  explicit TPainterProbeGrid(TComponent* AOwner) : TNeoStringGrid(AOwner) {}
  // A cell with no entry in Kinds reads as ctEmpty, so a registration for ctRating can match just
  // the cells a test has entered.
  TCellType GetCellType(Integer ACol, Integer ARow) override {
    auto it = Kinds.find({ACol, ARow});
    return it == Kinds.end() ? ctEmpty : it->second;
  }
  // The grid gets a borrowed pointer. Indexing the map creates the graphic on first use, and
  // std::map keeps its address when other cells are added. The kind is written again on each call,
  // so it follows a later change in Kinds.
  TCellGraphic* GetCellGraphic(Integer ACol, Integer ARow) override {
    auto it = Kinds.find({ACol, ARow});
    if (it == Kinds.end()) return nullptr;
    TCellGraphic& g = Graphics[it->first];
    g.SetCellType(it->second);
    return &g;
  }
  std::map<std::pair<Integer, Integer>, TCellType> Kinds;
  std::map<std::pair<Integer, Integer>, TCellGraphic> Graphics;
};

// Fills the content rectangle in one colour and answers hits on its left half.
class TSwatchPainter : public TNeoGridCellPainter {
public:
  void Paint(TNeoStringGrid*, TCanvas* Canvas, Integer ACol, Integer ARow, const TRect& ARect,
             TGridDrawState) override {
    Painted.emplace_back(ACol, ARow);
    Canvas->GetBrush()->SetStyle(bsSolid);
    Canvas->GetBrush()->SetColor(Swatch);
    Canvas->FillRect(ARect);
  }
  // The right and bottom edges are exclusive and the split uses integer division: for a rectangle
  // from x = 100 to 150, x 100 to 124 hits and 125 misses.
  bool HitTest(TNeoStringGrid*, Integer, Integer, const TRect& ARect, TPoint P) override {
    return P.x >= ARect.left && P.x < (ARect.left + ARect.right) / 2 && P.y >= ARect.top && P.y < ARect.bottom;
  }
  TSize ScreenSize(TNeoStringGrid*, TCanvas*, Integer, Integer) override { return TSize{16, 16}; }
  TSize PaperSize(TNeoStringGrid*, TCanvas*, Integer, Integer) override { return TSize{64, 64}; }

  static constexpr TColor Swatch = TColor(0x2040C0);
  std::vector<std::pair<Integer, Integer>> Painted;
};

class NeoGridCellPainter : public TGridTest<TPainterProbeGrid> {
protected:
  // The keys are column first, then row. They are set before ShowGrid so that the first paint
  // already sees both kinds.
  void SetUp() override {
    TGridTest::SetUp();
    MakeGrid({.FormWidth = 500});
    G->Kinds[{2, 1}] = ctRating;
    G->Kinds[{3, 2}] = ctProgress;
    ShowGrid();
  }
  // Reads what is already on screen, so a pending repaint must be pumped first. The 4-pixel inset
  // keeps the sample off the cell's edges.
  TColor PixelInCell(Integer ACol, Integer ARow) {
    TRect r = G->CellRect(ACol, ARow);
    return static_cast<TColor>(Headless::ClientPixel(G->GetHandle(), r.left + 4, r.top + 4));
  }
};

TEST_F(NeoGridCellPainter, PaintsAndHitTestsTheRegisteredKindOnly) {
  // Taken before any registration. Were this colour the swatch itself, the later comparison with
  // plain could not show that the progress cell was left alone.
  TColor plain = PixelInCell(3, 2);
  ASSERT_NE(plain, TSwatchPainter::Swatch);
  auto painter = std::make_shared<TSwatchPainter>();
  {
    // The registration lives until the closing brace, while the shared pointer outside keeps the
    // painter alive so its record can still be read afterwards.
    TNeoGridCellPainterRegistration registration(ctRating, painter);
    EXPECT_EQ(G->St().CellPainterAt(2, 1), painter.get());
    EXPECT_EQ(G->St().CellPainterAt(3, 2), nullptr);
    G->Invalidate();
    Pump();
    EXPECT_EQ(painter->Painted, (std::vector<std::pair<Integer, Integer>>{{2, 1}}));
    EXPECT_EQ(PixelInCell(2, 1), TSwatchPainter::Swatch);
    EXPECT_EQ(PixelInCell(3, 2), plain);

    TRect rating = G->CellRect(2, 1), progress = G->CellRect(3, 2);
    EXPECT_TRUE(G->St().HitCellGraphic(2, 1, TPoint{rating.left + 2, rating.top + 2}));
    EXPECT_FALSE(G->St().HitCellGraphic(2, 1, TPoint{rating.right - 2, rating.top + 2}));
    EXPECT_FALSE(G->St().HitCellGraphic(3, 2, TPoint{progress.left + 2, progress.top + 2}));
  }
  EXPECT_EQ(G->St().CellPainterAt(2, 1), nullptr);
  // Drops the entry from the registered paint, so anything recorded from here on would come from a
  // painter that is no longer registered.
  painter->Painted.clear();
  G->Invalidate();
  Pump();
  EXPECT_TRUE(painter->Painted.empty());
  EXPECT_NE(PixelInCell(2, 1), TSwatchPainter::Swatch);
}

TEST_F(NeoGridCellPainter, HiddenColumnsPaintTheKindOfTheRealColumn) {
  auto painter = std::make_shared<TSwatchPainter>();
  TNeoGridCellPainterRegistration registration(ctRating, painter);
  // The Kinds entry stays under real column 2. The kind is looked up there, but Paint receives
  // display column 1, as does CellRect in PixelInCell.
  G->HideColumn(1);
  G->Invalidate();
  Pump();
  // Real column 2 shows as display column 1.
  EXPECT_EQ(painter->Painted, (std::vector<std::pair<Integer, Integer>>{{1, 1}}));
  EXPECT_EQ(PixelInCell(1, 1), TSwatchPainter::Swatch);
}

}  // namespace
