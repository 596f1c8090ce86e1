// The families of cell objects: each Add attaches its kind to the addressed cell, Has answers for
// the base cell of a merged block, Get for the addressed cell only, Remove takes only its own kind;
// created objects go with the cell, a caller's objects stay; bad addresses and missing image
// lists or picture containers attach nothing.
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "lib/grid/cells/testsupport/CellObjectTestSupport.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/render/PictureContainer.h"
#include "platform/rtl/StringLists.h"

namespace cell_families_test {

// What a test needs of one family: its kind, how to add it, and its Has, Get and Remove where the
// family has them (Has answers for the base cell unless HasIsGet).
struct TFamily {
  // Families fills these fields by position, so a new field must go at the end, with a default, or
  // the rows there shift. The name appears only in failure messages.
  const char* Name;
  TCellType Kind;
  std::function<void(TCellObjectGrid*, Integer, Integer)> Add;
  // Empty for a family without such a query, so the tests check it before calling it; the same
  // holds for Get.
  std::function<bool(TCellObjectGrid*, Integer, Integer)> Has;
  // The pointer is only compared with nullptr, which lets the image index family answer with the
  // grid itself as its non-null value.
  std::function<void*(TCellObjectGrid*, Integer, Integer)> Get;
  // Filled in for all the families: the tests call it without checking.
  std::function<void(TCellObjectGrid*, Integer, Integer)> Remove;
  // True where Has looks at the addressed cell alone and does not go to the base cell. With the
  // block based at (1, 1), HasBitmap(2, 2) is then false, while HasShape(2, 2) is true.
  bool HasIsGet = false;
  // True where Add also fills the text of an empty cell: a data image added with index 2 must
  // leave text behind, a shape must leave none.
  bool WritesText = false;
};

// Objects the families wrap, alive for the whole test.
struct TCallerObjects {
  // Never given a size, so its width stays 0; the block test reads it at the end to touch the
  // object after the grid has dropped it many times.
  TBitmap Bitmap;
  TPicture Picture;
  TFilePicture FilePicture;
  TIcon Icon;
  TInterfacedPersistent Interfaced;
};

// Builds the table that the tests loop over. Several lambdas hold O by reference, so the objects
// must outlive the returned vector and whatever the lambdas attach to a grid.
std::vector<TFamily> Families(TCallerObjects& O) {
  using G = TCellObjectGrid;
  // A nullptr in the Has or Get place makes an empty std::function. The trailing flags are
  // HasIsGet, then WritesText, so a row that sets only the second must spell out false for the
  // first.
  return {
      {"bitmap", ctBitmap, [&](G* g, Integer c, Integer r) { g->AddBitmap(c, r, &O.Bitmap, true, haLeft, vaTop); },
       [](G* g, Integer c, Integer r) { return g->HasBitmap(c, r); },
       [](G* g, Integer c, Integer r) -> void* { return g->GetBitmap(c, r); },
       [](G* g, Integer c, Integer r) { g->RemoveBitmap(c, r); }, true},
      {"picture", ctPicture,
       [&](G* g, Integer c, Integer r) { g->AddPicture(c, r, &O.Picture, false, Stretch, 2, haLeft, vaTop); },
       [](G* g, Integer c, Integer r) { return g->HasPicture(c, r); },
       [](G* g, Integer c, Integer r) -> void* { return g->GetPicture(c, r); },
       [](G* g, Integer c, Integer r) { g->RemovePicture(c, r); }, true},
      {"file picture", ctFilePicture,
       [&](G* g, Integer c, Integer r) {
         g->AddFilePicture(c, r, &O.FilePicture, false, noStretch, 0, haLeft, vaTop);
       },
       [](G* g, Integer c, Integer r) { return g->HasFilePicture(c, r); },
       [](G* g, Integer c, Integer r) -> void* { return g->GetFilePicture(c, r); },
       [](G* g, Integer c, Integer r) { g->RemoveFilePicture(c, r); }, true},
      {"icon", ctIcon, [&](G* g, Integer c, Integer r) { g->AddIcon(c, r, &O.Icon, haLeft, vaTop); }, nullptr,
       nullptr, [](G* g, Integer c, Integer r) { g->RemoveIcon(c, r); }},
      {"interfaced", ctInterface, [&](G* g, Integer c, Integer r) { g->AddInterfacedCell(c, r, &O.Interfaced); },
       nullptr, [](G* g, Integer c, Integer r) -> void* { return g->GetInterfacedCell(c, r); },
       [](G* g, Integer c, Integer r) { g->RemoveInterfacedCell(c, r); }},
      {"image index", ctImageList, [](G* g, Integer c, Integer r) { g->AddImageIdx(c, r, 3, haLeft, vaTop); },
       nullptr,
       [](G* g, Integer c, Integer r) -> void* {
         // Starts at a value other than the 3 that Add stores, so a non-null answer needs both a
         // true result and the right index written back.
         Integer idx = -1;
         return g->GetImageIdx(c, r, idx) && idx == 3 ? g : nullptr;
       },
       [](G* g, Integer c, Integer r) { g->RemoveImageIdx(c, r); }},
      {"data image", ctDataImage, [](G* g, Integer c, Integer r) { g->AddDataImage(c, r, 2, haLeft, vaTop); },
       [](G* g, Integer c, Integer r) { return g->HasDataImage(c, r); }, nullptr,
       [](G* g, Integer c, Integer r) { g->RemoveDataImage(c, r); }, false, true},
      {"data picture", ctDataPicture,
       [](G* g, Integer c, Integer r) { g->AddDataPicture(c, r, u"logo", haLeft, vaTop); },
       [](G* g, Integer c, Integer r) { return g->HasDataPicture(c, r); }, nullptr,
       [](G* g, Integer c, Integer r) { g->RemoveDataPicture(c, r); }, false, true},
      {"images", ctImages, [](G* g, Integer c, Integer r) { g->AddMultiImage(c, r, 0, haLeft, vaTop); }, nullptr,
       [](G* g, Integer c, Integer r) -> void* { return g->GetCellImages(c, r); },
       [](G* g, Integer c, Integer r) { g->RemoveMultiImage(c, r); }},
      {"progress", ctProgress, [](G* g, Integer c, Integer r) { g->AddProgress(c, r, clRed, clWhite); },
       [](G* g, Integer c, Integer r) { return g->HasProgress(c, r); }, nullptr,
       [](G* g, Integer c, Integer r) { g->RemoveProgress(c, r); }},
      {"level progress", ctXPProgress, [](G* g, Integer c, Integer r) { g->AddNeoProgress(c, r, 0, 50); }, nullptr,
       nullptr, [](G* g, Integer c, Integer r) { g->RemoveNeoProgress(c, r); }},
      {"pie", ctProgressPie, [](G* g, Integer c, Integer r) { g->AddProgressPie(c, r, clBlue, 40); }, nullptr,
       nullptr, [](G* g, Integer c, Integer r) { g->RemoveProgressPie(c, r); }},
      {"range", ctRangeIndicator,
       [](G* g, Integer c, Integer r) { g->AddRangeIndicator(c, r, 100, clRed, clGreen, true); }, nullptr, nullptr,
       [](G* g, Integer c, Integer r) { g->RemoveRangeIndicator(c, r); }},
      {"shape", ctShape,
       [](G* g, Integer c, Integer r) { g->AddShape(c, r, csStar, clYellow, clBlack, haCenter, vaCenter); },
       [](G* g, Integer c, Integer r) { return g->HasShape(c, r); }, nullptr,
       [](G* g, Integer c, Integer r) { g->RemoveShape(c, r); }},
      {"rating", ctRating, [](G* g, Integer c, Integer r) { g->AddRating(c, r, 5, clYellow, clGray); },
       [](G* g, Integer c, Integer r) { return g->HasRating(c, r); }, nullptr,
       [](G* g, Integer c, Integer r) { g->RemoveRating(c, r); }},
      {"scroll bar", ctScrollbar, [](G* g, Integer c, Integer r) { g->AddScrollBar(c, r, false); },
       [](G* g, Integer c, Integer r) { return g->HasScrollBar(c, r); }, nullptr,
       [](G* g, Integer c, Integer r) { g->RemoveScrollBar(c, r); }},
      {"button", ctButton, [](G* g, Integer c, Integer r) { g->AddButton(c, r, 40, 16, u"Go", haLeft, vaTop); },
       [](G* g, Integer c, Integer r) { return g->HasButton(c, r); }, nullptr,
       [](G* g, Integer c, Integer r) { g->RemoveButton(c, r); }},
      {"bit button", ctBitButton,
       [&](G* g, Integer c, Integer r) { g->AddBitButton(c, r, 40, 16, u"Go", &O.Bitmap, haLeft, vaTop); },
       [](G* g, Integer c, Integer r) { return g->HasButton(c, r); }, nullptr,
       [](G* g, Integer c, Integer r) { g->RemoveBitButton(c, r); }},
      {"balloon", ctBalloon,
       [](G* g, Integer c, Integer r) { g->AddBalloon(c, r, u"Title", u"Text", biWarning); },
       [](G* g, Integer c, Integer r) { return g->HasBalloon(c, r); }, nullptr,
       [](G* g, Integer c, Integer r) { g->RemoveBalloon(c, r); }},
      {"expand", ctExpand, [](G* g, Integer c, Integer r) { g->AddExpand(c, r, 60); },
       [](G* g, Integer c, Integer r) { return g->HasExpand(c, r); }, nullptr,
       [](G* g, Integer c, Integer r) { g->RemoveExpand(c, r); }},
      {"rotated", ctRotated, [](G* g, Integer c, Integer r) { g->AddRotated(c, r, 90, u"up"); },
       [](G* g, Integer c, Integer r) {
         // IsRotated reports the angle through its argument; comparing it with the 90 that Add
         // passes makes this Has check the stored value as well as the kind.
         Integer angle = 0;
         return g->IsRotated(c, r, angle) && angle == 90;
       },
       nullptr, [](G* g, Integer c, Integer r) { g->RemoveRotated(c, r); }, true, true},
  };
}

// Runs the tests on the inherited grid G with an image list and a picture container attached,
// because the image index, data image, multi image and data picture families attach nothing
// without them.
class CellFamilies : public CellObjectTest {
protected:
  void SetUp() override {
    // Must come first: the lines below already use G, which the base fixture provides.
    CellObjectTest::SetUp();
    Images.SetWidth(16);
    Images.SetHeight(16);
    G->SetGridImages(&Images);
    G->SetPictureContainer(&Pictures);
  }
  // Takes both pointers out of the grid before the base class tears down. The two members
  // themselves live on until the fixture is destroyed.
  void TearDown() override {
    G->SetGridImages(nullptr);
    G->SetPictureContainer(nullptr);
    CellObjectTest::TearDown();
  }
  TImageList Images{nullptr};
  TPictureContainer Pictures{nullptr};
  // A member and not a local of a test, so the objects are still alive if cells refer to them
  // while the base TearDown runs.
  TCallerObjects Objects;
};

// Takes the families one after another through the same cells: the block based at (1, 1), a
// foreign kind and then nothing at (4, 4), an empty cell at (5, 1), and column 0 at (0, 3). What
// one round leaves behind must not reach the next, hence the resets on the way.
TEST_F(CellFamilies, AddHasGetAndRemoveOnAMergedBlock) {
  for (const TFamily& f : Families(Objects)) {
    SCOPED_TRACE(f.Name);
    f.Add(G, 1, 1);
    EXPECT_EQ(G->GetCellType(1, 1), f.Kind);
    // The graphic is stored at the base cell only, and GetCellType does not look it up from inside
    // the block.
    EXPECT_EQ(G->GetCellType(2, 2), ctEmpty);
    if (f.Has) {
      EXPECT_TRUE(f.Has(G, 1, 1));
      // For the bitmap family HasIsGet is true, so false is expected here; for the shape family it
      // is false, so the answer must be that of (1, 1).
      EXPECT_EQ(f.Has(G, 2, 2), !f.HasIsGet) << "inside the block";
      EXPECT_EQ(f.Has(G, 2, 1), !f.HasIsGet) << "inside the block";
    }
    if (f.Get) {
      EXPECT_NE(f.Get(G, 1, 1), nullptr);
      EXPECT_EQ(f.Get(G, 2, 2), nullptr) << "inside the block";
    }
    // Another kind in the cell: Has, Get and Remove leave it be.
    G->AddRotated(4, 4, 45, u"x");
    // The checks below look at the kind and not at this text, since removing a data image or data
    // picture clears the text even when the cell holds another kind.
    G->SetCells(4, 4, u"kept");
    // The foreign graphic is a rotated one, so the rotated family sits this part out: its own
    // Remove would rightly take it.
    if (f.Kind != ctRotated) {
      if (f.Has) { EXPECT_FALSE(f.Has(G, 4, 4)); }
      if (f.Get) { EXPECT_EQ(f.Get(G, 4, 4), nullptr); }
      f.Remove(G, 4, 4);
      EXPECT_EQ(G->GetCellType(4, 4), ctRotated);
    }
    // Nothing at all in the cell.
    G->RemoveCellGraphic(4, 4);
    if (f.Has) { EXPECT_FALSE(f.Has(G, 4, 4)); }
    if (f.Get) { EXPECT_EQ(f.Get(G, 4, 4), nullptr); }
    f.Remove(G, 4, 4);
    // Checks for no graphic at all, which is stricter than ctEmpty: a removal must not create an
    // empty graphic as a side effect.
    EXPECT_EQ(G->GetCellGraphic(4, 4), nullptr);

    // Remove, unlike most of the Has queries, is not redirected to the base cell, so only the
    // address (1, 1) can take the object away.
    f.Remove(G, 2, 2);
    EXPECT_EQ(G->GetCellType(1, 1), f.Kind) << "removing inside the block takes nothing";
    f.Remove(G, 1, 1);
    EXPECT_EQ(G->GetCellGraphic(1, 1), nullptr);
    // Holds for both sorts of Has: with the base cell bare there is nothing left to find from
    // inside the block.
    if (f.Has) { EXPECT_FALSE(f.Has(G, 2, 2)); }

    // An empty cell stays empty, unless the family writes its text.
    for (auto [c, r] : {std::pair{5, 1}, std::pair{0, 3}}) {
      // The previous family's graphic and text are still in these two cells. Text left by a data
      // image, for example, would keep the data picture from writing its own and would make the
      // next family without text fail the check below.
      G->RemoveCellGraphic(c, r);
      G->SetGridCell(c, r, String());
    }
    f.Add(G, 5, 1);
    EXPECT_EQ(G->GetCellType(5, 1), f.Kind);
    // Both sides are negated senses of the same thing: WritesText true expects a non-empty cell,
    // false expects an empty one.
    EXPECT_EQ(G->GetGridCell(5, 1).empty(), !f.WritesText);
    // Column 0 under HotmailRowSelect takes the cell's own graphic; replacing it frees it.
    G->GetMouseActions()->SetHotmailRowSelect(true);
    f.Add(G, 0, 3);
    f.Add(G, 0, 3);
    // The row check box covers the cell's kind only while the option is on; the graphic beneath is
    // kept, as the check after switching it off shows.
    EXPECT_EQ(G->GetCellType(0, 3), ctRowCheckBox);
    // Also needed for the next round, which adds to column 0 again.
    G->GetMouseActions()->SetHotmailRowSelect(false);
    EXPECT_EQ(G->GetCellType(0, 3), f.Kind);
    // Removing a data image or data picture has cleared the base cell's text, so it is put back
    // before the next family starts.
    G->SetCells(1, 1, u"base");
  }
  EXPECT_EQ(Objects.Bitmap.GetWidth(), 0);   // the caller's objects lived through it all
}

// Each Create works on cell (3, 3), so from the second case on it also has to replace the object
// the previous case made there.
TEST_F(CellFamilies, CreatedObjectsBelongToTheCellAndAreReplacedWithIt) {
  struct Case {
    const char* Name;
    TCellType Kind;
    std::function<void*(TCellObjectGrid*)> Create;
  };
  const Case cases[] = {
      {"bitmap", ctBitmap, [](TCellObjectGrid* g) -> void* { return g->CreateBitmap(3, 3, false, haLeft, vaTop); }},
      {"picture", ctPicture,
       [](TCellObjectGrid* g) -> void* { return g->CreatePicture(3, 3, false, Stretch, 0, haLeft, vaTop); }},
      {"file picture", ctFilePicture,
       [](TCellObjectGrid* g) -> void* { return g->CreateFilePicture(3, 3, false, Shrink, 0, haLeft, vaTop); }},
      {"icon", ctIcon, [](TCellObjectGrid* g) -> void* { return g->CreateIcon(3, 3, haLeft, vaTop); }},
      {"bit button", ctBitButton,
       [](TCellObjectGrid* g) -> void* { return g->CreateBitButton(3, 3, 20, 20, u"b", haLeft, vaTop); }},
  };
  for (const Case& c : cases) {
    void* made = c.Create(G);
    ASSERT_NE(made, nullptr) << c.Name;
    TCellGraphic* g = G->GetCellGraphic(3, 3);
    EXPECT_EQ(g->GetCellType(), c.Kind) << c.Name;
    // The flag marks an object the cell owns and must free, as opposed to one a caller handed in
    // through an Add.
    EXPECT_TRUE(g->GetCellCreated()) << c.Name;
    // An icon has a slot of its own; the other four kinds, the bit button's bitmap among them,
    // share the bitmap slot. The casts give both branches one type.
    EXPECT_EQ(c.Kind == ctIcon ? static_cast<void*>(g->GetCellIcon()) : static_cast<void*>(g->GetCellBitmap()),
              made)
        << c.Name;
  }
  // The last created object goes with the bitmap that replaces it; the caller's bitmap stays.
  Integer gone = 0;
  // Lives on the stack and belongs to the test. It is replaced by a created picture and the cell
  // is then emptied, and gone must still be 0, so neither step may delete it.
  TCountedBitmap mine(&gone);
  G->AddBitmap(3, 3, &mine, false, haLeft, vaTop);
  G->CreatePicture(3, 3, false, Stretch, 0, haLeft, vaTop);
  G->RemovePicture(3, 3);
  EXPECT_EQ(gone, 0);
  EXPECT_EQ(G->GetCellGraphic(3, 3), nullptr);
}

// The bad addresses are tried with the image list and container still attached, so the address is
// the only reason for nothing being attached. The nil objects and missing lists are then tried at
// (4, 4), a valid cell, for the same reason.
TEST_F(CellFamilies, BadAddressesNilObjectsAndMissingListsAttachNothing) {
  // Valid columns and rows run from 0 to 5, so 6 is the first value past the end and -1 the last
  // one before the start; each is tried in one coordinate while the other is good.
  const std::pair<Integer, Integer> bad[] = {{-1, 1}, {1, -1}, {6, 1}, {1, 6}, {100, 100}};
  for (const TFamily& f : Families(Objects))
    for (auto [c, r] : bad) {
      f.Add(G, c, r);
      EXPECT_EQ(G->GetCellType(c, r), ctEmpty) << f.Name << " " << c << "," << r;
      if (f.Has) { EXPECT_FALSE(f.Has(G, c, r)) << f.Name; }
      if (f.Get) { EXPECT_EQ(f.Get(G, c, r), nullptr) << f.Name; }
      f.Remove(G, c, r);
    }
  // A refused Create must answer nullptr, so callers have to check the result before using it.
  EXPECT_EQ(G->CreateBitmap(-1, 0, false, haLeft, vaTop), nullptr);
  EXPECT_EQ(G->CreateIcon(0, 9, haLeft, vaTop), nullptr);

  G->AddBitmap(4, 4, nullptr, false, haLeft, vaTop);
  G->AddPicture(4, 4, nullptr, false, Stretch, 0, haLeft, vaTop);
  G->AddFilePicture(4, 4, nullptr, false, Stretch, 0, haLeft, vaTop);
  G->AddIcon(4, 4, nullptr, haLeft, vaTop);
  G->AddInterfacedCell(4, 4, nullptr);
  EXPECT_EQ(G->GetCellGraphic(4, 4), nullptr);

  G->SetGridImages(nullptr);
  G->SetPictureContainer(nullptr);
  G->AddImageIdx(4, 4, 1, haLeft, vaTop);
  G->AddDataImage(4, 4, 1, haLeft, vaTop);
  G->AddMultiImage(4, 4, 0, haLeft, vaTop);
  G->AddDataPicture(4, 4, u"logo", haLeft, vaTop);
  EXPECT_EQ(G->GetCellGraphic(4, 4), nullptr);
  // The data kinds must refuse before they write: otherwise the cell would now read 1 or logo
  // although no graphic was attached.
  EXPECT_EQ(G->GetGridCell(4, 4), u"");
}

TEST_F(CellFamilies, DataKindsWriteTheirTextOnlyIntoAnEmptyCellAndRemovingClearsIt) {
  G->AddDataImage(3, 1, 7, haLeft, vaTop);
  // The data image keeps its index as the cell's text, so 7 becomes the string 7.
  EXPECT_EQ(G->GetCells(3, 1), u"7");
  G->SetCells(3, 2, u"4");
  G->AddDataImage(3, 2, 7, haLeft, vaTop);
  // A text already there wins over the index passed in, so the cell keeps 4.
  EXPECT_EQ(G->GetCells(3, 2), u"4");
  G->AddDataPicture(3, 3, u"logo", haLeft, vaTop);
  EXPECT_EQ(G->GetCells(3, 3), u"logo");
  // Removing clears the text whatever the cell held.
  G->SetCells(4, 1, u"plain");
  // There is no data image here: clearing the text does not depend on finding the kind.
  G->RemoveDataImage(4, 1);
  EXPECT_EQ(G->GetCells(4, 1), u"");
  G->SetCells(4, 2, u"plain");
  G->AddShape(4, 2, csCircle, clRed, clBlack, haLeft, vaTop);
  G->RemoveDataPicture(4, 2);
  EXPECT_EQ(G->GetCells(4, 2), u"");
  // Only the text went. The graphic is still protected by the kind check in the removal.
  EXPECT_TRUE(G->HasShape(4, 2));
}

// The progress kinds have no fields of their own but store their range, scale and colours in
// general fields of the graphic; the table and the checks after it pin down which goes where.
// Changing one of those fields for another kind's sake can therefore change how a bar is stored.
TEST_F(CellFamilies, ProgressKindsAndTheirFields) {
  G->AddProgress(3, 1, clRed, clWhite);
  G->AddProgressEx(3, 2, clRed, clBlack, clWhite, clNavy);
  G->AddProgressFormatted(3, 3, clRed, clBlack, clWhite, clNavy, u"%d%%", 10, 20, 2.5);
  G->AddNeoProgress(3, 4, 5, 9);
  G->AddProgressPie(3, 5, clBlue, 30);
  struct Case {
    Integer Row;
    bool Has, Boolean;
    // Read back through GetCellErrFrom and GetCellErrLen, which the progress kinds use for the two
    // ends of the range.
    Integer Min, Max;
    const Char* Text;
    Double Scale;
  };
  // Row 4 is the level progress: its 5 and 9 sit in the same two fields, yet HasProgress is false
  // because its kind is ctXPProgress. Row 3 passes 10, 20 and 2.5; rows 1 and 2 fall back to 0 to
  // 100 and scale 0.
  const Case cases[] = {{1, true, false, 0, 100, u"", 0},      {2, true, true, 0, 100, u"", 0},
                        {3, true, true, 10, 20, u"%d%%", 2.5}, {4, false, false, 5, 9, u"", 0}};
  for (const Case& c : cases) {
    TCellGraphic* g = G->GetCellGraphic(3, c.Row);
    EXPECT_EQ(G->HasProgress(3, c.Row), c.Has) << c.Row;
    EXPECT_EQ(g->GetCellBoolean(), c.Boolean) << c.Row;
    EXPECT_EQ(g->GetCellErrFrom(), c.Min) << c.Row;
    EXPECT_EQ(g->GetCellErrLen(), c.Max) << c.Row;
    EXPECT_EQ(g->GetCellText(), c.Text) << c.Row;
    EXPECT_EQ(g->GetCellValue(), c.Scale) << c.Row;
    EXPECT_EQ(g->GetCellHAlign(), haLeft);
  }
  TCellGraphic* ex = G->GetCellGraphic(3, 2);
  // AddProgressEx was given red, black, white and navy in that order. They land in the bitmap
  // colour, the index, the icon colour and the angle, the second and fourth as plain integers.
  EXPECT_EQ(ex->GetCellBitmapColor(), clRed);
  EXPECT_EQ(ex->GetCellIconColor(), clWhite);
  EXPECT_EQ(ex->GetCellIndex(), static_cast<Integer>(clBlack));
  EXPECT_EQ(ex->GetCellAngle(), static_cast<Integer>(clNavy));

  EXPECT_FALSE(G->HasProgress(3, 5));
  // The pie's position is held in the angle field, so 30 becomes 75 there.
  G->SetProgressPie(3, 5, 75);
  EXPECT_EQ(G->GetCellGraphic(3, 5)->GetCellAngle(), 75);
  EXPECT_EQ(G->GetCellGraphic(3, 5)->GetCellHAlign(), haBeforeText);
  G->SetProgressPie(3, 1, 75);   // not a pie: unchanged
  EXPECT_EQ(G->GetCellGraphic(3, 1)->GetCellAngle(), 0);

  // With AutoNumAlign the three progress kinds right-justify their cell; without it the cell keeps
  // its alignment.
  EXPECT_EQ(G->GetAlignments(3, 1), taLeftJustify);
  G->SetAutoNumAlign(true);
  G->AddProgress(4, 1, clRed, clWhite);
  G->AddProgressEx(4, 2, clRed, clBlack, clWhite, clNavy);
  G->AddProgressFormatted(4, 3, clRed, clBlack, clWhite, clNavy, u"%d%%", 10, 20, 2.5);
  for (Integer row = 1; row <= 3; ++row) EXPECT_EQ(G->GetAlignments(4, row), taRightJustify) << row;
}

TEST_F(CellFamilies, ShapeColourAndScrollBarValuesWithoutTheKindAnswerTheirNoValue) {
  EXPECT_EQ(G->GetShapeColor(4, 4), clNone);
  G->AddRating(4, 4, 5, clYellow, clGray);
  // A rating keeps its first colour in the same index field as a shape keeps its colour, so
  // GetShapeColor has to test the kind first; reading the field blindly would give yellow here.
  EXPECT_EQ(G->GetShapeColor(4, 4), clNone);
  G->SetShapeColor(4, 4, clRed);
  // The setter needs the same test, or it would recolour the rating.
  EXPECT_EQ(G->GetCellGraphic(4, 4)->GetCellIndex(), static_cast<Integer>(clYellow));
  G->AddShape(4, 4, csDiamond, clGreen, clBlack, haLeft, vaTop);
  EXPECT_EQ(G->GetShapeColor(4, 4), clGreen);
  G->SetShapeColor(4, 4, clRed);
  EXPECT_EQ(G->GetShapeColor(4, 4), clRed);
  EXPECT_EQ(G->GetCellGraphic(4, 4)->GetCellAngle(), csDiamond);

  // -1 stands for no scroll bar, distinct from 0, which is the position of a freshly added bar.
  EXPECT_EQ(G->GetScrollPosition(4, 3), -1);
  TScrollProp none = G->GetScrollProp(4, 3);
  EXPECT_EQ(none.PageSize, -1);
  EXPECT_EQ(none.Range, -1);
  Integer range = 7, page = 7, pos = 7;
  EXPECT_FALSE(G->St().GetCellScrollBar(4, 3, range, page, pos));

  // On the merged block every operation goes to the base cell. A bar with an automatic range
  // takes it from the cell's text as it is added, so it no longer has the fresh page 0, range 100.
  G->AddScrollBar(1, 1, true);
  EXPECT_TRUE(G->HasAutoRangeScrollBar(2, 2));
  TScrollProp fresh = G->GetScrollProp(2, 1);
  EXPECT_GT(fresh.PageSize, 0);
  EXPECT_GT(fresh.Range, 0);
  // Written from one cell inside the block and read back at the base; the page and range below go
  // in through yet another cell.
  G->SetScrollPosition(2, 2, 40);
  G->SetScrollProp(1, 2, TScrollProp{10, 200});
  EXPECT_EQ(G->GetScrollPosition(1, 1), 40);
  // The arguments come back as range, page, position, whereas TScrollProp lists the page size
  // before the range: {10, 200} gives range 200 and page 10.
  EXPECT_TRUE(G->St().GetCellScrollBar(2, 2, range, page, pos));
  EXPECT_EQ(range, 200);
  EXPECT_EQ(page, 10);
  EXPECT_EQ(pos, 40);
  G->AddScrollBar(4, 3, false);
  EXPECT_FALSE(G->HasAutoRangeScrollBar(4, 3));
  EXPECT_EQ(G->GetScrollPosition(4, 3), 0);
  const TScrollProp fixed = G->GetScrollProp(4, 3);
  EXPECT_EQ(fixed.PageSize, 0);
  EXPECT_EQ(fixed.Range, 100);
}

TEST_F(CellFamilies, ExpandableCellsToggleOnTheBaseCellAndGiveTheirHeights) {
  G->SetRowHeights(1, 24);
  // Without an expand in the cell the toggle does nothing and answers false, the same answer as
  // for a cell that has just been collapsed.
  EXPECT_FALSE(G->ToggleExpand(1, 1));
  // A cell without an expand answers the default row height even when the expanded height is asked
  // for.
  EXPECT_EQ(G->GetExpandHeight(4, 4, true), G->GetDefaultRowHeight());
  G->AddExpand(1, 1, 80);
  EXPECT_FALSE(G->GetExpandState(2, 2));
  // The result is the new state: collapsed becomes true here, and the next toggle, from another
  // cell of the block, gives false again.
  EXPECT_TRUE(G->ToggleExpand(2, 2));
  EXPECT_TRUE(G->GetExpandState(1, 1));
  EXPECT_FALSE(G->ToggleExpand(1, 2));
  // The last argument picks the height whatever the current state is: the cell is collapsed by now
  // and still answers 80. The 24 is the height row 1 had when the expand was added.
  EXPECT_EQ(G->GetExpandHeight(1, 1, true), 80);
  EXPECT_EQ(G->GetExpandHeight(1, 1, false), 24);

  TRect cell = G->CellRect(1, 1);
  TRect glyph = G->GetExpandGlyphRect(2, 2);
  // The glyph is 11 pixels square and lies 2 pixels in from the top and right edges of the base
  // cell, even when asked for from inside the block.
  EXPECT_EQ(glyph, (TRect{cell.right - 13, cell.top + 2, cell.right - 2, cell.top + 13}));
  EXPECT_EQ(G->GetExpandGlyphRect(4, 4), TRect{});
}

TEST_F(CellFamilies, TheExpandGlyphOfACellAtTheOriginSitsInItsTopRightCorner) {
  // Without fixed cells and grid lines the cell rectangle is exactly the column width by the row
  // height. The ASSERT below confirms it, so the glyph can be given in plain numbers: 100 - 13 =
  // 87 and 100 - 2 = 98.
  G->SetFixedCols(0);
  G->SetFixedRows(0);
  G->SetColWidths(0, 100);
  G->SetRowHeights(0, 20);
  G->SetGridLineWidth(0);
  ASSERT_EQ(G->CellRect(0, 0), (TRect{0, 0, 100, 20}));
  G->AddExpand(0, 0, 40);
  EXPECT_EQ(G->GetExpandGlyphRect(0, 0), (TRect{87, 2, 98, 13}));
}

TEST_F(CellFamilies, BalloonsRideOnHostsAndStandAloneOtherwise) {
  TCellGraphic* box = G->CreateCellGraphic(3, 1);
  box->SetCheckBox(true, false, false, haLeft, vaTop);
  G->AddBalloon(3, 1, u"Careful", u"It is checked", biWarning);
  // HasBalloon asks for the kind ctBalloon, which a check box carrying a balloon does not have;
  // IsBalloon finds it and also hands out the texts and icon.
  EXPECT_FALSE(G->HasBalloon(3, 1));
  String title, text;
  TBalloonIcon icon = biNone;
  EXPECT_TRUE(G->IsBalloon(3, 1, title, text, icon));
  EXPECT_EQ(title, u"Careful");
  EXPECT_EQ(text, u"It is checked");
  EXPECT_EQ(icon, biWarning);
  EXPECT_EQ(box->GetCellType(), ctCheckBox);
  EXPECT_TRUE(box->GetCellBoolean());
  G->AddBalloon(3, 1, u"Again", u"replaced", biInfo);   // the old list goes
  G->RemoveBalloon(3, 1);
  EXPECT_FALSE(G->IsBalloon(3, 1, title, text, icon));
  EXPECT_EQ(G->GetCellType(3, 1), ctCheckBox);

  G->AddShape(3, 2, csCircle, clRed, clBlack, haLeft, vaTop);
  G->AddBalloon(3, 2, u"t", u"x", biInfo);
  // A shape does not carry balloons: the call leaves it as it is and the balloon is dropped.
  EXPECT_FALSE(G->IsBalloon(3, 2, title, text, icon));
  EXPECT_EQ(G->GetCellType(3, 2), ctShape);

  G->AddBalloon(1, 1, u"Block", u"base", biError);
  EXPECT_TRUE(G->HasBalloon(2, 2));
  // On a merged block the two queries differ again: HasBalloon goes to the base cell, IsBalloon
  // looks at the addressed one only.
  EXPECT_FALSE(G->IsBalloon(2, 2, title, text, icon));
  EXPECT_TRUE(G->IsBalloon(1, 1, title, text, icon));
  EXPECT_EQ(icon, biError);
  EXPECT_EQ(G->GetCellGraphic(1, 1)->GetCellAngle(), 0);
}

TEST_F(CellFamilies, CommentsKeepTheKindOfTheGraphicTheyRideOn) {
  // AddComment takes its colour from here, so it must be set before the comment is added.
  G->GetControlLook()->SetCommentColor(clFuchsia);
  G->AddShape(3, 1, csCircle, clRed, clBlack, haLeft, vaTop);
  G->AddComment(3, 1, u"shape note");
  TCellGraphic* g = G->GetCellGraphic(3, 1);
  EXPECT_EQ(g->GetCellType(), ctShape);
  EXPECT_EQ(g->GetCommentColor(), clFuchsia);
  EXPECT_EQ(G->GetComment(3, 1), u"shape note");

  G->SetComment(3, 2, u"new");
  // A comment on a bare cell needs a graphic to sit on, which gets the kind ctNone and makes the
  // cell count as non-empty.
  EXPECT_EQ(G->GetCellType(3, 2), ctNone);
  EXPECT_FALSE(G->GetCellEmpty(3, 2));
  G->AddColorComment(3, 2, u"red", clRed);
  EXPECT_EQ(G->GetCellGraphic(3, 2)->GetCommentColor(), clRed);
  G->SetComment(3, 2, u"text only");
  // SetComment changes the text and leaves the colour given by AddColorComment.
  EXPECT_EQ(G->GetCellGraphic(3, 2)->GetCommentColor(), clRed);

  TPicture picture;
  G->AddPicture(3, 3, &picture, false, Stretch, 0, haLeft, vaTop);
  String comment = u"stale";
  EXPECT_FALSE(G->IsComment(3, 3, comment));
  // A false answer also clears the caller's string, so no old text can be mistaken for a comment.
  EXPECT_EQ(comment, u"");
  // On a picture the graphic's own text counts as its comment, so setting that text is enough for
  // IsComment to answer true.
  G->GetCellGraphic(3, 3)->SetCellText(u"caption");
  EXPECT_TRUE(G->IsComment(3, 3, comment));
  EXPECT_EQ(comment, u"caption");
  EXPECT_FALSE(G->IsComment(4, 4, comment));

  G->RemoveComment(3, 1);
  EXPECT_EQ(G->GetComment(3, 1), u"");
  EXPECT_EQ(G->GetCellType(3, 1), ctShape);
  G->AddComment(4, 5, u"far");
  G->RemoveAllComments();
  EXPECT_EQ(G->GetComment(4, 5), u"");
  EXPECT_EQ(G->GetComment(3, 2), u"");
  // The ctNone graphic stays behind without its comment, whereas removing a marker from an
  // otherwise empty graphic deletes the graphic.
  EXPECT_EQ(G->GetCellType(3, 2), ctNone);
}

TEST_F(CellFamilies, MarkersRideOnTheGraphicOrOnAnEmptyOne) {
  Integer pos = 9, len = 9;
  G->GetMarker(3, 1, pos, len);
  // Both arguments are overwritten with 0 when there is no marker, so the 9s must not survive.
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(len, 0);
  G->AddMarker(3, 1, 2, 4);
  // ctEmpty is also the answer for a cell with no graphic, so the kind alone does not show that
  // the marker has created one.
  EXPECT_EQ(G->GetCellType(3, 1), ctEmpty);
  G->GetMarker(3, 1, pos, len);
  EXPECT_EQ(pos, 2);
  EXPECT_EQ(len, 4);
  G->AddButton(3, 2, 20, 10, u"b", haLeft, vaTop);
  G->AddMarker(3, 2, 1, 1);
  EXPECT_EQ(G->GetCellType(3, 2), ctButton);
  G->AddMarker(4, 4, 3, 3);

  G->RemoveMarker(3, 1);
  // The graphic existed only for the marker and goes with it; the button below keeps its graphic
  // and loses just the marker.
  EXPECT_EQ(G->GetCellGraphic(3, 1), nullptr);
  G->RemoveMarker(3, 2);
  G->GetMarker(3, 2, pos, len);
  EXPECT_EQ(pos + len, 0);
  EXPECT_EQ(G->GetCellType(3, 2), ctButton);
  G->RemoveAllMarkers();
  EXPECT_EQ(G->GetCellGraphic(4, 4), nullptr);
  EXPECT_TRUE(G->HasButton(3, 2));
}

TEST_F(CellFamilies, RotatedTextAndSetRotatedOnAnyGraphic) {
  G->AddRotated(3, 1, -30, u"slanted");
  Integer angle = 0;
  EXPECT_TRUE(G->IsRotated(3, 1, angle));
  // A negative angle is brought into positive range: -30 + 360 = 330.
  EXPECT_EQ(angle, 330);
  EXPECT_EQ(G->GetCells(3, 1), u"slanted");
  EXPECT_FALSE(G->IsRotated(4, 4, angle));

  G->SetRotated(4, 4, 720);
  EXPECT_TRUE(G->IsRotated(4, 4, angle));
  // Two full turns come down to 360 and not to 0, so 360 is an angle that readers must expect.
  EXPECT_EQ(angle, 360);
  G->AddShape(3, 2, csCircle, clRed, clBlack, haLeft, vaTop);
  G->AddComment(3, 2, u"kept");
  G->SetRotated(3, 2, 45);
  // The shape's graphic becomes a rotated one and keeps its comment; unlike AddRotated, SetRotated
  // is given no text.
  EXPECT_EQ(G->GetCellType(3, 2), ctRotated);
  EXPECT_EQ(G->GetComment(3, 2), u"kept");
  // A created picture would be lost with its kind: the graphic is replaced, the comment kept.
  G->CreatePicture(3, 3, false, Stretch, 0, haLeft, vaTop);
  G->AddComment(3, 3, u"photo");
  G->SetRotated(3, 3, 10);
  EXPECT_TRUE(G->IsRotated(3, 3, angle));
  EXPECT_EQ(angle, 10);
  EXPECT_EQ(G->GetCellGraphic(3, 3)->GetCellBitmap(), nullptr);
  EXPECT_EQ(G->GetComment(3, 3), u"photo");
}

// The id belongs to the wrapped object and not to the cell: one bitmap in two cells gives one id,
// while two living objects never share one.
TEST_F(CellFamilies, ImageIdentityIsOneForOneObjectAndNeverSharedBetweenLiveOnes) {
  TBitmap first, second;
  G->AddBitmap(3, 1, &first, false, haLeft, vaTop);
  G->AddBitmap(3, 2, &first, false, haLeft, vaTop);
  G->AddBitmap(3, 3, &second, false, haLeft, vaTop);
  Integer a = G->GetCellImageIdx(3, 1);
  EXPECT_NE(a, -1);
  EXPECT_EQ(G->GetCellImageIdx(3, 2), a);
  Integer b = G->GetCellImageIdx(3, 3);
  EXPECT_NE(b, a);
  TIcon* icon = G->CreateIcon(4, 1, haLeft, vaTop);
  ASSERT_NE(icon, nullptr);
  Integer c = G->GetCellImageIdx(4, 1);
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
  // Created objects come and go; no id of a living object is given to another.
  for (Integer i = 0; i < 20; ++i) {
    // Each round replaces the bitmap of the round before, whose id may then come back. Only the
    // ids of the three objects still alive are ruled out.
    G->CreateBitmap(4, 2, false, haLeft, vaTop);
    Integer id = G->GetCellImageIdx(4, 2);
    EXPECT_NE(id, a);
    EXPECT_NE(id, b);
    EXPECT_NE(id, c);
  }
  EXPECT_EQ(G->GetCellImageIdx(3, 1), a);
  G->AddImageIdx(4, 3, 5, haLeft, vaTop);
  // For an image list cell the answer is the stored index itself, and a kind without an image
  // gives -1.
  EXPECT_EQ(G->GetCellImageIdx(4, 3), 5);
  G->AddShape(4, 4, csCircle, clRed, clBlack, haLeft, vaTop);
  EXPECT_EQ(G->GetCellImageIdx(4, 4), -1);
  EXPECT_EQ(G->GetCellImageIdx(5, 5), -1);
  EXPECT_EQ(G->GetCellImageList(), &Images);
}

TEST_F(CellFamilies, ImageIndexAndListOperationsActOnTheirKind) {
  G->AddImageIdx(3, 1, 2, haLeft, vaTop);
  G->SetImageIdx(3, 1, 4);
  Integer idx = -1;
  EXPECT_TRUE(G->GetImageIdx(3, 1, idx));
  EXPECT_EQ(idx, 4);
  G->AddDataImage(3, 2, 1, haLeft, vaTop);
  G->SetImageIdx(3, 2, 9);
  // A data image holds its index in the same field but is another kind, so SetImageIdx leaves the
  // 1 alone and GetImageIdx answers false.
  EXPECT_EQ(G->GetCellGraphic(3, 2)->GetCellIndex(), 1);
  EXPECT_FALSE(G->GetImageIdx(3, 2, idx));

  G->AddMultiImage(3, 3, 1, haRight, vaBottom);
  // The list starts empty and is filled by the caller through this pointer: two adds make a count
  // of 2.
  TIntList* list = G->GetCellImages(3, 3);
  ASSERT_NE(list, nullptr);
  list->Add(0);
  list->Add(2);
  EXPECT_EQ(list->GetCount(), 2);
  EXPECT_FALSE(G->GetCellGraphic(3, 3)->GetCellBoolean());   // stacked
  EXPECT_EQ(G->GetCellImages(3, 1), nullptr);
}

TEST_F(CellFamilies, PushButtonAndButtonTextActOnAnyKind) {
  G->AddButton(3, 1, 30, 12, u"Go", haLeft, vaTop);
  G->SetButtonText(3, 1, u"Stop");
  EXPECT_EQ(G->GetButtonText(3, 1), u"Stop");
  G->PushButton(3, 1, true);
  EXPECT_TRUE(G->GetCellGraphic(3, 1)->GetCellBoolean());
  // A check box flips through PushButton too; a node does not.
  TCellGraphic* box = G->CreateCellGraphic(3, 2);
  box->SetCheckBox(false, false, false, haLeft, vaTop);
  G->PushButton(3, 2, true);
  EXPECT_TRUE(box->GetCellBoolean());
  G->SetButtonText(3, 2, u"box");
  EXPECT_EQ(box->GetCellText(), u"box");
  G->CreateCellGraphic(3, 3)->SetCellType(ctNode);
  G->PushButton(3, 3, true);
  EXPECT_FALSE(G->GetCellGraphic(3, 3)->GetCellBoolean());
  EXPECT_EQ(G->GetButtonText(4, 4), u"");
  G->PushButton(4, 4, true);
  // Pushing at a bare cell must not create a graphic.
  EXPECT_EQ(G->GetCellGraphic(4, 4), nullptr);

  G->AddBitButton(1, 1, 30, 12, u"b", nullptr, haLeft, vaTop);
  G->AddButton(4, 1, 30, 12, u"c", haLeft, vaTop);
  G->RemoveAllButtons();
  EXPECT_FALSE(G->HasButton(3, 1));
  EXPECT_FALSE(G->HasButton(1, 1));
  EXPECT_FALSE(G->HasButton(4, 1));
  // RemoveAllButtons goes by kind and takes plain and bit buttons. The check box stays, although
  // it has been pushed and given a button text.
  EXPECT_EQ(G->GetCellType(3, 2), ctCheckBox);
}

}  // namespace cell_families_test
