// The size of cell graphics: beside, over and under the text, filling the cell, at screen and
// printer scales, for printing, and the names the printing code calls them by.
#include <algorithm>
#include <functional>
#include <string>

#include "lib/grid/cells/NeoCellGraphic.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "platform/rtl/Math.h"

namespace graphic_size_test {

// An object of another component shown in a ctInterface cell, of the size it is given.
class TSizedObject : public TInterfacedPersistent, public IInterfacedCell {
public:
  // Both sizes are fixed at construction and come back unchanged from GetWidth and GetHeight; a
  // zero in either is a case of its own, used below to make the grid fall back on the cell's size.
  // Draw does nothing, as the tests here read sizes and look at no pixels.
  TSizedObject(Integer W, Integer H) : FW(W), FH(H) {}
  void Draw(TCanvas*, const TRect&, Integer, Integer, bool, TNeoStringGrid*) override {}
  Integer GetWidth() override { return FW; }
  Integer GetHeight() override { return FH; }
  bool IsBackground() override { return false; }

private:
  Integer FW, FH;
};

// Sizes are compared as text, {20, 12} becoming "20 x 12", so that a failed expectation prints
// both sizes readably.
std::string PointText(TPoint P) { return std::to_string(P.x) + " x " + std::to_string(P.y); }

class NeoStringGridGraphicSize : public TGridTest<> {
protected:
  // Has to run before anything else in a test here, since the helpers work on G and its canvas.
  // Its 20 x 12 bitmap is where the 20s and 12s of the bitmap cases come from, and its 40 rows
  // leave each case a row of its own.
  void Make() {
    MakeGrid({.ColCount = 6, .RowCount = 40, .ColWidth = 80, .RowHeight = 30});
    ShowGrid();
    Bmp.SetPixelFormat(pf24bit);
    Bmp.SetSize(20, 12);
    UseArial();
  }
  TPoint Measure(Integer ARow, Double Scale) { return G->CalcCellGraphicSize(G->GetCanvas(), 1, ARow, 0, Scale); }
  // TW and TH measure in whatever font the canvas holds at that moment, so an expected size built
  // from them holds only while the Arial of UseArial is selected.
  Integer TW(const String& S) { return G->GetCanvas()->TextWidth(S); }
  Integer TH() { return G->GetCanvas()->TextHeight(u"gh"); }
  TPoint CellBox() {
    const TRect r = G->CellRect(1, 1);
    return TPoint{r.right - r.left, r.bottom - r.top};
  }
  // Cell (1, ARow) of its own: Attach gives it its graphic, then Text its text.
  template <class TAttach> void Cell(Integer ARow, const String& Text, TAttach Attach) {
    Attach(ARow);
    G->SetCells(1, ARow, Text);
  }
  // Called again before measuring, because the expected widths were taken in this font and work on
  // the grid in between may leave another one on its canvas. The negative height asks for a
  // character height of 12 pixels, without the internal leading.
  void UseArial() {
    TFont* f = G->GetCanvas()->GetFont();
    f->SetName(u"Arial");
    f->SetHeight(-12);
  }
  TBitmap Bmp;
};

TEST_F(NeoStringGridGraphicSize, KindsMeasureBesideOverAndUnderTheirTextAtBothScales) {
  Make();
  const TPoint box = CellBox();
  // H and V are captured by value: they are parameters of the outer call, which has returned by
  // the time the inner lambda runs from the table. The same goes for Dir and Items in the radio
  // helper.
  auto bitmap = [&](TCellHAlign H, TCellVAlign V) { return [&, H, V](Integer R) { G->AddBitmap(1, R, &Bmp, false, H, V); }; };
  auto button = [&](TCellHAlign H, TCellVAlign V) { return [&, H, V](Integer R) { G->AddButton(1, R, 30, 15, u"Go", H, V); }; };
  auto radio = [&](Integer Dir, const String& Items) {
    return [&, Dir, Items](Integer R) {
      // The radio is created without items; the list it returns is filled afterwards, one item per
      // line of Items. Dir 0 stacks them and 1 sets them side by side.
      TStrings* list = G->CreateRadio(1, R, Dir, 0);
      list->SetText(Items);
    };
  };
  TSizedObject sized(40, 12), flat(40, 0);
  // The two sizes differ only for stacked radios, whose height is halved at scale 2, and for the
  // button filling a cell without text, whose width is halved.
  struct Case {
    const char* Name;
    std::function<void(Integer)> Attach;
    String Text;
    TPoint At1, At2;   // at scale 1 and 2
  };
  // Stacked radios are 12 wider than their longest item and TH() + 3 high per item, but at least
  // 16 in total. With a text height of 15, three items give 54 and then 27 at scale 2, while one
  // item gives 18 and then 16, because 9 is below the minimum. Side by side, each item adds 12 to
  // its own width and the height is the plain text height.
  const Integer one = TW(u"One"), three = TW(u"Three");
  // A button filling a cell without text measures its caption in the cell's base font.
  TBitmap probe;
  probe.SetSize(1, 1);
  probe.GetCanvas()->GetFont()->Assign(G->GetFont());
  // The caption gets 8 pixels of padding before the division by the scale: a caption 14 wide gives
  // 22 at scale 1 and 11 at scale 2.
  const Integer go = probe.GetCanvas()->TextWidth(u"Go");
  // A zero means the graphic takes no room from the text in that direction. The 20 x 12 bitmap
  // counts as 20 x 0 beside text, 0 x 12 under it, 0 x 0 when it shares the text's place, and in
  // full when the cell has no text. haFull and vaFull put the cell's own width or height in place
  // of the graphic's.
  const Case cases[] = {
      {"bitmap haLeft with text", bitmap(haLeft, vaTop), u"x", {0, 0}, {0, 0}},
      {"bitmap without text", bitmap(haLeft, vaTop), u"", {20, 12}, {20, 12}},
      {"bitmap beside", bitmap(haBeforeText, vaTop), u"x", {20, 0}, {20, 0}},
      {"bitmap after", bitmap(haAfterText, vaCenter), u"x", {20, 0}, {20, 0}},
      {"bitmap under", bitmap(haLeft, vaUnderText), u"x", {0, 12}, {0, 12}},
      {"bitmap above, full width", bitmap(haFull, vaAboveText), u"x", {box.x, 12}, {box.x, 12}},
      {"bitmap full height", bitmap(haBeforeText, vaFull), u"x", {20, box.y}, {20, box.y}},
      {"check box", [&](Integer R) { G->AddCheckBox(1, R, true, false); }, u"x", {15, 15}, {15, 15}},
      {"tri-state check box", [&](Integer R) { G->AddCheckBox(1, R, cbGrayed); }, u"", {15, 15}, {15, 15}},
      {"radio button", [&](Integer R) { G->AddRadioButton(1, R, true); }, u"x", {10, 10}, {10, 10}},
      {"progress pie", [&](Integer R) { G->AddProgressPie(1, R, clRed, 40); }, u"", {20, 20}, {20, 20}},
      {"rating of 5, haFull", [&](Integer R) { G->AddRating(1, R, 5, clRed, clGray); }, u"", {90, 16}, {90, 16}},
      {"shape", [&](Integer R) { G->AddShape(1, R, csRectangle, clRed, clBlack, haLeft, vaTop); }, u"", {26, 26}, {26, 26}},
      {"scroll bar", [&](Integer R) { G->AddScrollBar(1, R, true); }, u"", {0, 0}, {0, 0}},
      {"balloon", [&](Integer R) { G->AddBalloon(1, R, u"T", u"Text", biInfo); }, u"", {0, 0}, {0, 0}},
      {"expand", [&](Integer R) { G->AddExpand(1, R, 60); }, u"", {0, 0}, {0, 0}},
      {"stacked radio of one item", radio(0, u"One"), u"", {12 + one, std::max(16, TH() + 3)},
       {12 + one, std::max(16, static_cast<Integer>(Round((TH() + 3) / 2.0)))}},
      {"stacked radio of three items", radio(0, u"One\nTwo\nThree"), u"", {12 + three, 3 * (TH() + 3)},
       {12 + three, static_cast<Integer>(Round(3 * (TH() + 3) / 2.0))}},
      {"radio side by side", radio(1, u"One\nThree"), u"", {one + three + 24, TH()}, {one + three + 24, TH()}},
      {"button without text", button(haLeft, vaTop), u"", {30, 15}, {30, 15}},
      {"button with text", button(haLeft, vaTop), u"x", {30, 0}, {30, 0}},
      {"button centred with text", button(haCenter, vaTop), u"x", {0, 0}, {0, 0}},
      {"button beside text", button(haBeforeText, vaTop), u"x", {30, 15}, {30, 15}},
      {"button under text", button(haLeft, vaUnderText), u"x", {0, 15}, {0, 15}},
      {"button filling, with text", button(haFull, vaTop), u"x", {box.x, 0}, {box.x, 0}},
      {"button filling, without text", button(haFull, vaFull), u"", {go + 8, 15},
       {static_cast<Integer>(Round((go + 8) / 2.0)), 15}},
      {"interface cell", [&](Integer R) { G->AddInterfacedCell(1, R, &sized); }, u"", {40, 12}, {40, 12}},
      {"interface cell of no height", [&](Integer R) { G->AddInterfacedCell(1, R, &flat); }, u"",
       G->CellSize(1, 1), G->CellSize(1, 1)},
      {"comment only", [&](Integer R) { G->AddComment(1, R, u"note"); }, u"x", {0, 0}, {0, 0}},
  };
  // Incremented before use, so the first case lands in row 1 and no case meets the graphic of an
  // earlier one.
  Integer row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Cell(++row, c.Text, c.Attach);
    UseArial();
    EXPECT_EQ(PointText(Measure(row, 1.0)), PointText(c.At1));
    EXPECT_EQ(PointText(Measure(row, 2.0)), PointText(c.At2));
  }
  // The screen's own measure is scale 1 on the grid's canvas.
  UseArial();
  Cell(++row, u"", radio(0, u"One\nTwo\nThree"));
  EXPECT_EQ(PointText(G->GetCellGraphicSize(1, row)), PointText(TPoint{12 + three, 3 * (TH() + 3)}));
  // Cell (2, 2) never got a graphic, and such a cell measures zero rather than failing.
  EXPECT_EQ(PointText(G->CalcCellGraphicSize(G->GetCanvas(), 2, 2, 0, 1.0)), PointText(TPoint{0, 0}));
}

TEST_F(NeoStringGridGraphicSize, ButtonsAndCheckBoxesGrowWithTheResolutionButPrintAsStored) {
  // The resolution must be set before Make, as the grid takes its scale when it is created.
  // Putting 96 back afterwards leaves this grid at 1.5, which the assertion confirms before any
  // size is checked.
  Headless::SetDpi(144);
  Make();
  Headless::SetDpi(96);
  ASSERT_DOUBLE_EQ(G->GetDPIScale(), 1.5);
  G->AddCheckBox(1, 1, false, false);
  // 15 x 1.5 = 22.5, rounded half to even.
  EXPECT_EQ(PointText(G->GetCellGraphicSize(1, 1)), PointText(TPoint{22, 22}));
  // The check box prints at its grown size of 22, not at 15, and the scale of 3.0 changes nothing.
  // The button below differs: it measures 45 x 22 on screen but prints at the 30 x 15 it was added
  // with.
  EXPECT_EQ(PointText(G->CalcPrintGraphicSize(1, 1, 100, 100, 3.0)), PointText(TPoint{22, 22}));
  G->AddButton(2, 1, 30, 15, u"Go", haLeft, vaTop);
  EXPECT_EQ(PointText(G->GetCellGraphicSize(2, 1)), PointText(TPoint{45, 22}));
  EXPECT_EQ(PointText(G->CalcPrintGraphicSize(2, 1, 100, 100, 3.0)), PointText(TPoint{30, 15}));
}

TEST_F(NeoStringGridGraphicSize, PrintSizesFollowTheKindAloneAndIgnoreTheScale) {
  Make();
  // Without a width the object prints as wide as the cell but keeps its own height of 12, whereas
  // on screen an object without a height takes the whole cell size.
  TSizedObject sized(40, 12), narrow(0, 12);
  const TRect rect = G->CellRect(1, 1);
  struct Case {
    const char* Name;
    std::function<void(Integer)> Attach;
    TPoint Size;
  };
  // In print a stacked radio is the bare text height times its items, without the 3 extra pixels
  // per item or the minimum of 16: at a text height of 15, three items give 45 and one gives 15.
  const Integer th = TH(), three = TW(u"Three");
  // The cells hold text, yet no size loses a direction to it: the bitmap under text is 20 x 12
  // here, against 0 x 12 on screen. The rating, 90 x 16 on screen, has no print size at all.
  const Case cases[] = {
      {"bitmap under text", [&](Integer R) { G->AddBitmap(1, R, &Bmp, false, haLeft, vaUnderText); }, {20, 12}},
      {"check box", [&](Integer R) { G->AddCheckBox(1, R, true, true); }, {15, 15}},
      {"progress pie", [&](Integer R) { G->AddProgressPie(1, R, clRed, 10); }, {20, 20}},
      {"stacked radio",
       [&](Integer R) { G->CreateRadio(1, R, 0, 0)->SetText(u"One\nTwo\nThree"); }, {12 + three, 3 * th}},
      {"stacked radio of one item", [&](Integer R) { G->CreateRadio(1, R, 0, 0)->SetText(u"One"); }, {12 + TW(u"One"), th}},
      {"progress bar", [&](Integer R) { G->AddProgress(1, R, clRed, clWhite); }, {80, 30}},
      {"button", [&](Integer R) { G->AddButton(1, R, 30, 15, u"Go", haFull, vaFull); }, {30, 15}},
      {"interface cell", [&](Integer R) { G->AddInterfacedCell(1, R, &sized); }, {40, 12}},
      {"interface cell of no width", [&](Integer R) { G->AddInterfacedCell(1, R, &narrow); }, {rect.right - rect.left, 12}},
      {"radio button", [&](Integer R) { G->AddRadioButton(1, R, false); }, {10, 10}},
      {"shape", [&](Integer R) { G->AddShape(1, R, csCircle, clRed, clBlack, haLeft, vaTop); }, {26, 26}},
      {"rating", [&](Integer R) { G->AddRating(1, R, 5, clRed, clGray); }, {0, 0}},
      {"scroll bar", [&](Integer R) { G->AddScrollBar(1, R, false); }, {0, 0}},
  };
  Integer row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Cell(++row, u"text", c.Attach);
    EXPECT_EQ(PointText(G->CalcPrintGraphicSize(1, row, 200, 100, 1.0)), PointText(c.Size));
    // Neither the fourfold scale nor the 200 x 100 passed as width and height shows up in the
    // result.
    EXPECT_EQ(PointText(G->CalcPrintGraphicSize(1, row, 200, 100, 4.0)), PointText(c.Size));
  }
  EXPECT_EQ(PointText(G->CalcPrintGraphicSize(3, 3, 200, 100, 1.0)), PointText(TPoint{0, 0}));
}

TEST_F(NeoStringGridGraphicSize, ImageKindsMeasureTheGridImages) {
  Make();
  TImageList images(nullptr);
  // Width and height differ so that a mix-up of the two directions would show in the sums below.
  images.SetWidth(16);
  images.SetHeight(14);
  G->SetGridImages(&images);
  G->AddImageIdx(1, 1, 0, haBeforeText, vaTop);
  G->SetCells(1, 1, u"x");
  EXPECT_EQ(PointText(G->GetCellGraphicSize(1, 1)), PointText(TPoint{16, 0}));
  EXPECT_EQ(PointText(G->CalcPrintGraphicSize(1, 1, 200, 100, 1.0)), PointText(TPoint{16, 14}));
  // Direction 0 lines the images up in a row: three of 16 x 14 make 48 x 14. Direction 1, in
  // column 3, stacks them, so two make 16 x 28.
  G->AddMultiImage(2, 1, 0, haLeft, vaTop);
  for (Integer i = 0; i < 3; ++i) G->GetCellImages(2, 1)->Add(i);
  EXPECT_EQ(PointText(G->GetCellGraphicSize(2, 1)), PointText(TPoint{48, 14}));
  G->AddMultiImage(3, 1, 1, haLeft, vaTop);
  for (Integer i = 0; i < 2; ++i) G->GetCellImages(3, 1)->Add(i);
  EXPECT_EQ(PointText(G->GetCellGraphicSize(3, 1)), PointText(TPoint{16, 28}));
  EXPECT_EQ(PointText(G->CalcPrintGraphicSize(3, 1, 200, 100, 1.0)), PointText(TPoint{16, 28}));
  // The image list is local to this test and the grid outlives it, so the grid has to let go of it
  // first.
  G->SetGridImages(nullptr);
}

// A descendant's measures, seen through every name the callers use.
class TMeasuringGrid : public TNeoStringGrid {
public:
  explicit TMeasuringGrid(TComponent* AOwner) : TNeoStringGrid(AOwner) {}
  // The result encodes the arguments, so one look tells which values arrived: column 2, row 3,
  // extra height 7 and scale 1.0 give 210 x 10.
  TPoint CalcCellGraphicSize(TCanvas*, Integer ACol, Integer ARow, Integer ExtraHeight, Double Scale) override {
    return TPoint{ACol * 100 + ARow + ExtraHeight, static_cast<Integer>(Scale * 10)};
  }
  // Adds the column without the factor of 100 and returns Height as it came, so its results can't
  // be taken for those of the other measure. The scale is left out.
  TPoint CalcPrintGraphicSize(Integer ACol, Integer ARow, Integer Width, Integer Height, Double) override {
    return TPoint{ACol + ARow + Width, Height};
  }
};

class NeoStringGridGraphicSizeNames : public TGridTest<TMeasuringGrid> {};

TEST_F(NeoStringGridGraphicSizeNames, EveryNameReachesTheOverriddenMeasure) {
  MakeGrid({});
  ShowGrid();
  // Calling through the base class means that only virtual dispatch can lead to the overrides.
  TNeoStringGrid* grid = G;
  EXPECT_EQ(PointText(grid->GetCellGraphicSize(2, 3)), PointText(TPoint{203, 10}));
  EXPECT_EQ(PointText(grid->MeasureCellGraphic(2, 3, 5)), PointText(TPoint{208, 10}));
  TPoint size;
  grid->MeasureCellGraphic(2, 3, size, 7);
  EXPECT_EQ(PointText(size), PointText(TPoint{210, 10}));
  // In spite of its name this one ends in CalcCellGraphicSize: 1 * 100 + 1 + 0 is 101, and scale
  // 3.0 gives 30. GetCellGraphicPrintSize is the name that reaches CalcPrintGraphicSize, with 1 +
  // 2 + 50 = 53.
  EXPECT_EQ(PointText(grid->MeasureCellPrintGraphic(grid->GetCanvas(), 1, 1, 0, 3.0)), PointText(TPoint{101, 30}));
  EXPECT_EQ(PointText(grid->GetCellGraphicPrintSize(1, 2, 50, 60, 1.0)), PointText(TPoint{53, 60}));
}

}  // namespace graphic_size_test
