// The cell graphic record: stored ordinals, the fields each kind setter writes, angle and button
// packing, picture sizes, what a graphic frees (and never frees), Assign and the published
// properties.
#include <bit>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "lib/grid/cells/NeoCellGraphic.h"
#include "platform/ui/testsupport/UiTestSupport.h"

namespace cell_graphic_test {

// Exercises the cell graphic as a record of fields and as an owner of objects. FieldsOf reads a
// graphic into a TFields through its getters, and the setter, Assign and random-write tests
// compare that with an expected record, so a field changed by mistake shows up as well as one left
// out. The ownership tests run a table of builders that fill a graphic with objects counted by a
// TOwnershipProbe, then read the counts once the graphic is gone. Picture sizes, angle folding and
// button packing are checked against worked numbers.
TEST(CellGraphic, StoredOrdinalsAndNamesStayPut) {
  struct Case {
    Integer Ordinal;
    Integer Expected;
    const Char* Name;
  };
  // The numbers are written out and not taken from the enum, so a kind inserted in the middle is
  // noticed: one put before ctProgress would turn its 15 into 16.
  const Case cases[] = {
      {ctBitmap, 0, u"ctBitmap"},     {ctNone, 2, u"ctNone"},           {ctEmpty, 10, u"ctEmpty"},
      {ctProgress, 15, u"ctProgress"}, {ctInterface, 25, u"ctInterface"}, {ctBalloon, 28, u"ctBalloon"},
      {ctVirtButton, 34, u"ctVirtButton"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.Ordinal, c.Expected) << UTF8Encode(c.Name);
    EXPECT_EQ(GetEnumName(EnumTypeInfo<TCellType>(), c.Expected), c.Name);
  }
  // Pins the end of the enum as well: a kind appended after ctVirtButton fails here although it
  // moves none of the ordinals above.
  EXPECT_EQ(EnumTypeInfo<TCellType>()->MaxValue(), 34);
  // The bottom value comes before the centre one, which is easy to get wrong when reading stored
  // numbers.
  EXPECT_EQ(vaBottom, 1);
  EXPECT_EQ(vaCenter, 2);
  EXPECT_EQ(GetEnumName(EnumTypeInfo<TCellVAlign>(), 1), u"vaBottom");
}

// Every field of a graphic, to see which ones an operation changed.
struct TFields {
  TCellType Type;
  TObject* Bitmap;
  TIcon* Icon;
  TCellVAlign VAlign;
  TCellHAlign HAlign;
  Integer Index;
  bool Transparent, Created, Boolean, Balloon;
  Integer Angle;
  Double Value;
  Integer ErrFrom, ErrLen;
  String Text;
  Variant Var;
  TCheckBoxState State;
  TColor BitmapColor, IconColor;
  // Compares member by member, so a field added above takes part by itself. Bitmap and Icon
  // compare by address, and Value by number, which makes -0.0 equal to 0.0; the random test
  // therefore compares the bits of Value separately.
  bool operator==(const TFields&) const = default;
};

// The values are matched to TFields by position, so both lists must keep the same order. Two
// neighbouring integers such as ErrFrom and ErrLen could be swapped without a compile error. The
// comment and its colour are not here because this takes the base class; the tests read them on
// their own.
TFields FieldsOf(const TBaseCellGraphic& G) {
  return {G.GetCellType(),        G.GetCellBitmap(),    G.GetCellIcon(),   G.GetCellVAlign(),   G.GetCellHAlign(),
          G.GetCellIndex(),       G.GetCellTransparent(), G.GetCellCreated(), G.GetCellBoolean(), G.GetCellBalloon(),
          G.GetCellAngle(),       G.GetCellValue(),     G.GetCellErrFrom(), G.GetCellErrLen(),   G.GetCellText(),
          G.GetCellVar(),         G.GetCellCheckBoxState(), G.GetCellBitmapColor(), G.GetCellIconColor()};
}

TEST(CellGraphic, ANewGraphicIsEmpty) {
  TCellGraphic g;
  TFields expected{ctNone, nullptr, nullptr, vaTop, haLeft, 0, false, false, false, false, 0, 0, 0, 0,
                   u"", Variant(), cbUnchecked, 0, 0};
  EXPECT_TRUE(FieldsOf(g) == expected);
  // Asks for the empty kind directly, so the result does not depend on how two variants compare.
  EXPECT_TRUE(VarIsEmpty(g.GetCellVar()));
  EXPECT_EQ(g.GetCellComment(), u"");
}

// Each row has two halves: Set calls the setter, and Expect writes into the earlier snapshot just
// the fields that the setter may change. Comparing the whole record afterwards catches both a
// missing write and a stray one, so a change to a setter needs its Expect half changed too.
TEST(CellGraphic, EachKindSetterWritesItsOwnFieldsOnly) {
  TStringList bitmapSentinel;
  TIcon iconSentinel;
  TBitmap bitmap;
  TPicture picture;
  TFilePicture filePicture;
  TIcon icon;
  TInterfacedPersistent interfaced;
  // A graphic whose every field holds a value no setter below writes.
  auto sentinel = [&](TBaseCellGraphic& G) {
    G.SetCellType(ctValue);
    // The attached objects are locals of the test. CellCreated and CellBalloon stay false, since
    // either flag could mark such an object as the graphic's to free.
    G.SetCellBitmap(&bitmapSentinel);
    G.SetCellIcon(&iconSentinel);
    G.SetCellVAlign(vaFull);
    G.SetCellHAlign(haFull);
    G.SetCellIndex(777);
    G.SetCellBoolean(true);
    G.SetCellAngle(99);
    G.SetCellValue(1.5);
    G.SetCellErrFrom(5);
    G.SetCellErrLen(6);
    G.SetCellText(u"sentinel");
    G.SetCellVar(Variant(3));
    G.SetCellCheckBoxState(cbGrayed);
    G.SetCellBitmapColor(0x111111);
    G.SetCellIconColor(0x222222);
  };
  struct Case {
    const char* Name;
    std::function<void(TBaseCellGraphic&)> Set;
    std::function<void(TFields&)> Expect;
  };
  const Case cases[] = {
      {"SetInterfacedCell", [&](TBaseCellGraphic& G) { G.SetInterfacedCell(&interfaced); },
       [&](TFields& F) { F.Type = ctInterface, F.Bitmap = &interfaced; }},
      {"SetBitmap", [&](TBaseCellGraphic& G) { G.SetBitmap(&bitmap, true, haRight, vaCenter); },
       [&](TFields& F) { F.Type = ctBitmap, F.Bitmap = &bitmap, F.HAlign = haRight, F.VAlign = vaCenter, F.Transparent = true; }},
      {"SetButton", [&](TBaseCellGraphic& G) { G.SetButton(30, 20, u"Go", haCenter, vaBottom); },
       [&](TFields& F) {
         // Width and height share CellIndex: (20 << 16) | 30 is 1310750, height above and width
         // below. Boolean is written as false over the sentinel's true, so a new button starts out
         // that way whatever the cell held before.
         F.Type = ctButton, F.HAlign = haCenter, F.VAlign = vaBottom, F.Index = (20 << 16) | 30, F.Boolean = false,
         F.Text = u"Go";
       }},
      {"SetBitButton", [&](TBaseCellGraphic& G) { G.SetBitButton(30, 20, u"Go", &bitmap, haCenter, vaBottom); },
       [&](TFields& F) {
         F.Type = ctBitButton, F.HAlign = haCenter, F.VAlign = vaBottom, F.Index = (20 << 16) | 30, F.Boolean = false,
         F.Text = u"Go", F.Bitmap = &bitmap;
       }},
      {"SetPicture", [&](TBaseCellGraphic& G) { G.SetPicture(&picture, true, Shrink, 4, haRight, vaTop); },
       [&](TFields& F) {
         // The picture kinds reuse general fields: the stretch mode goes into CellAngle and the
         // padding, 4 here, into CellIndex. Code that reads either field has to look at the kind
         // first.
         F.Type = ctPicture, F.HAlign = haRight, F.VAlign = vaTop, F.Bitmap = &picture, F.Transparent = true,
         F.Angle = Shrink, F.Index = 4;
       }},
      {"SetFilePicture", [&](TBaseCellGraphic& G) { G.SetFilePicture(&filePicture, true, Stretch, 3, haLeft, vaCenter); },
       [&](TFields& F) {
         F.Type = ctFilePicture, F.HAlign = haLeft, F.VAlign = vaCenter, F.Bitmap = &filePicture, F.Transparent = true,
         F.Angle = Stretch, F.Index = 3;
       }},
      {"SetCheckBox", [&](TBaseCellGraphic& G) { G.SetCheckBox(false, false, true, haCenter, vaCenter); },
       [&](TFields& F) {
         // The first argument ends up in CellBoolean and the third in CellTransparent; the second
         // chooses between ctCheckBox and ctDataCheckBox, as the next row shows. CellAngle is
         // reset to 0 from the sentinel's 99.
         F.Type = ctCheckBox, F.Angle = 0, F.Boolean = false, F.HAlign = haCenter, F.VAlign = vaCenter, F.Transparent = true;
       }},
      {"SetCheckBox data", [&](TBaseCellGraphic& G) { G.SetCheckBox(false, true, false, haLeft, vaTop); },
       [&](TFields& F) { F.Type = ctDataCheckBox, F.Angle = 0, F.Boolean = false, F.HAlign = haLeft, F.VAlign = vaTop; }},
      {"SetCheckBox tri-state", [&](TBaseCellGraphic& G) { G.SetCheckBox(cbChecked, true, haRight, vaBottom); },
       [&](TFields& F) {
         // The overload that takes a state keeps it in CellCheckBoxState and clears CellBoolean.
         // CellAngle is left at 99, unlike in the two-state overload.
         F.Type = ctTriStateCheckBox, F.State = cbChecked, F.Boolean = false, F.HAlign = haRight, F.VAlign = vaBottom,
         F.Transparent = true;
       }},
      {"SetRadioButton", [&](TBaseCellGraphic& G) { G.SetRadioButton(false, true, haCenter, vaTop, rgRow); },
       [&](TFields& F) {
         // For a radio button CellAngle holds the group direction and not an angle.
         F.Type = ctRadioButton, F.Angle = rgRow, F.Boolean = false, F.HAlign = haCenter, F.VAlign = vaTop,
         F.Transparent = true;
       }},
      {"SetIcon", [&](TBaseCellGraphic& G) { G.SetIcon(&icon, haRight, vaCenter); },
       [&](TFields& F) { F.Type = ctIcon, F.Icon = &icon, F.HAlign = haRight, F.VAlign = vaCenter; }},
      {"SetDataImage", [&](TBaseCellGraphic& G) { G.SetDataImage(4, haCenter, vaBottom); },
       [&](TFields& F) { F.Type = ctDataImage, F.Index = 4, F.HAlign = haCenter, F.VAlign = vaBottom; }},
      {"SetDataPicture", [&](TBaseCellGraphic& G) { G.SetDataPicture(haRight, vaTop); },
       [&](TFields& F) { F.Type = ctDataPicture, F.HAlign = haRight, F.VAlign = vaTop; }},
      {"SetImageIdx", [&](TBaseCellGraphic& G) { G.SetImageIdx(-1, haLeft, vaCenter); },
       [&](TFields& F) { F.Type = ctImageList, F.Index = -1, F.HAlign = haLeft, F.VAlign = vaCenter; }},
      {"SetAngle", [&](TBaseCellGraphic& G) { G.SetAngle(45); }, [&](TFields& F) { F.Type = ctRotated, F.Angle = 45; }},
  };
  for (const Case& c : cases) {
    TCellGraphic g;
    sentinel(g);
    // Taken after the sentinels and before the setter, so it holds what must survive the call.
    TFields expected = FieldsOf(g);
    c.Set(g);
    c.Expect(expected);
    EXPECT_TRUE(FieldsOf(g) == expected) << c.Name;
    g.SetCellType(ctNone);   // frees nothing of the test's
  }
}

TEST(CellGraphic, MultiImageMakesAnOwnedListThatReportsToTheNotifier) {
  std::vector<std::pair<Integer, Integer>> changes;
  for (Integer dir : {0, 1}) {
    TCellGraphic g;
    // The lambda holds a reference to changes, which is declared outside the loop and so outlives
    // both graphics and their lists.
    g.SetMultiImage(3, 7, dir, haCenter, vaBottom,
                    [&](TObject*, Integer ACol, Integer ARow) { changes.emplace_back(ACol, ARow); });
    EXPECT_EQ(g.GetCellType(), ctImages);
    // Direction 0 is stored as true and 1 as false, the reverse of a plain conversion to bool.
    EXPECT_EQ(g.GetCellBoolean(), dir == 0);
    EXPECT_TRUE(g.GetCellCreated());
    EXPECT_EQ(g.GetCellHAlign(), haCenter);
    auto* list = dynamic_cast<TIntList*>(g.GetCellBitmap());
    ASSERT_NE(list, nullptr);
    // One Add per pass gives one notification with the column and row passed above. The final
    // check runs after both graphics are gone and expects exactly two entries, so freeing a list
    // must not notify.
    list->Add(12);
  }
  EXPECT_EQ(changes, (std::vector<std::pair<Integer, Integer>>{{3, 7}, {3, 7}}));
}

// An object of another component that a ctInterface cell shows.
class TSizedCellObject : public TInterfacedPersistent, public IInterfacedCell {
public:
  void Draw(TCanvas*, const TRect&, Integer, Integer, bool, TNeoStringGrid*) override {}
  // A fixed size lets the test see that a call through the interface reached this very object.
  Integer GetWidth() override { return 40; }
  Integer GetHeight() override { return 12; }
  bool IsBackground() override { return false; }
};

TEST(CellGraphic, AnInterfacedCellFindsItsInterfaceAndStaysTheCallers) {
  // Other components may find the interface by this identifier, so the text is pinned.
  EXPECT_STREQ(IInterfacedCell::IID, "{0712BE3F-5C9A-4771-BF71-4C987CDC39B3}");
  TSizedCellObject object;
  TInterfacedPersistent plain;
  {
    TCellGraphic g;
    g.SetInterfacedCell(&object);
    // The flag is set on purpose: an interfaced object stays the caller's even when CellCreated is
    // true. Here the object lives on the stack, and deleting it would corrupt memory.
    g.SetCellCreated(true);
    // CellBitmap is typed as a plain TObject pointer, so the interface is reached by a cast across
    // the object's base classes. An object that lacks it gives null, as the plain one does further
    // down.
    auto* cell = dynamic_cast<IInterfacedCell*>(g.GetCellBitmap());
    ASSERT_EQ(cell, &object);
    EXPECT_EQ(cell->GetWidth(), 40);
    g.SetInterfacedCell(&plain);
    EXPECT_EQ(dynamic_cast<IInterfacedCell*>(g.GetCellBitmap()), nullptr);
  }
  EXPECT_EQ(object.GetHeight(), 12);   // still the caller's
}

TEST(CellGraphic, AngleFoldsIntoZeroTo360) {
  // Whole turns are added below 0 and taken off above 360, and both ends stay as they are. So 720
  // stops at 360 while -360 stops at 0, which a plain remainder would not give. For the largest
  // integer, 5965232 turns are 2147483520, leaving 127. The smallest is written as a subtraction
  // because its digits alone do not fit an Integer.
  const std::pair<Integer, Integer> cases[] = {{-30, 330}, {720, 360}, {360, 360}, {0, 0},     {-360, 0},
                                               {361, 1},   {-721, 359}, {2147483647, 127}, {-2147483647 - 1, 232}};
  for (auto [in, out] : cases) {
    TCellGraphic g;
    g.SetAngle(in);
    EXPECT_EQ(g.GetCellAngle(), out) << in;
  }
}

TEST(CellGraphic, ButtonPacksHeightHighAndWidthLowInSixteenBits) {
  struct Case {
    Integer W, H, Index;
  };
  // 70000 - 65536 leaves 4464, so the extra bit of the width must be dropped and not added to the
  // height. A width of -1 has all its bits set and must fill just the low half: 65536 + 65535 =
  // 131071, with the height still 1.
  const Case cases[] = {
      {70000, 20, (20 << 16) | 4464},   // only the low 16 bits of the width
      {10, 40000, -1673527286},          // 0x9C40000A: the height's top bit makes it negative
      {-1, 1, (1 << 16) | 0xFFFF},
      {0, 0, 0},
  };
  for (const Case& c : cases) {
    TCellGraphic g;
    g.SetButton(c.W, c.H, u"", haLeft, vaTop);
    EXPECT_EQ(g.GetCellIndex(), c.Index) << c.W << " x " << c.H;
  }
}

class CellGraphicPictureSize : public UiTest {
protected:
  // A picture of W x H pixels.
  static std::unique_ptr<TPicture> PictureOf(Integer W, Integer H) {
    auto picture = std::make_unique<TPicture>();
    TBitmap bitmap(W, H);
    // A size of 0 leaves the picture without a bitmap, which is the case the 0 x 0 rows need.
    if (W > 0 && H > 0) picture->SetBitmap(&bitmap);
    return picture;
  }
};

TEST_F(CellGraphicPictureSize, ByStretchModePaddingAndKind) {
  struct Case {
    Integer W, H;
    TStretchMode Mode;
    Integer Padding, Cw, Rh;
    TPoint Size;
  };
  // With the aspect ratio kept, the smaller of the two ratios wins: 100 x 50 in 60 x 60 gives 0.6
  // and 1.2, hence 60 x 30. Padding comes off each direction once, so 4 leaves 56. Plain Shrink
  // fills the cell as soon as one side is too large: 100 x 50 becomes 60 x 60, although the height
  // of 50 would have fitted. The aspect-keeping modes differ for small pictures: 20 x 10 grows to
  // 60 x 30 under stretching and stays as it is under shrinking.
  const Case cases[] = {
      {100, 50, noStretch, 0, 60, 60, {100, 50}},
      {100, 50, Stretch, 0, 60, 60, {60, 60}},
      {100, 50, Stretch, 4, 60, 60, {56, 56}},
      {100, 50, Shrink, 0, 60, 60, {60, 60}},
      {20, 10, Shrink, 0, 60, 60, {20, 10}},
      {100, 50, StretchWithAspectRatio, 0, 60, 60, {60, 30}},
      {20, 10, StretchWithAspectRatio, 0, 60, 60, {60, 30}},
      {50, 100, StretchWithAspectRatio, 0, 60, 60, {30, 60}},
      {4, 5, StretchWithAspectRatio, 0, 2, 100, {2, 2}},   // 2.5 rounds to even
      {4, 7, StretchWithAspectRatio, 0, 2, 100, {2, 4}},   // 3.5 rounds to even
      {100, 50, ShrinkWithAspectRatio, 0, 60, 60, {60, 30}},
      {20, 10, ShrinkWithAspectRatio, 0, 60, 60, {20, 10}},
      {50, 50, ShrinkWithAspectRatio, 20, 60, 60, {40, 40}},
      {0, 0, StretchWithAspectRatio, 0, 60, 40, {0, 40}},   // no picture: both ratios 1.0
      {0, 0, Shrink, 0, 60, 40, {0, 0}},
  };
  for (const Case& c : cases) {
    std::unique_ptr<TPicture> picture = PictureOf(c.W, c.H);
    TCellGraphic g;
    g.SetPicture(picture.get(), false, c.Mode, c.Padding, haLeft, vaTop);
    EXPECT_EQ(g.GetPictureSize(c.Cw, c.Rh, nullptr, true), c.Size) << c.W << " x " << c.H << " mode " << c.Mode;
    TBitmap data(c.W, c.H);
    // SetDataPicture writes the kind and the alignment alone, so the stretch mode and padding that
    // SetPicture stored are still in force. That is why the same size is expected again, now
    // measured from the bitmap passed in.
    g.SetDataPicture(haLeft, vaTop);
    EXPECT_EQ(g.GetPictureSize(c.Cw, c.Rh, &data, false), c.Size) << "data picture";
  }
}

TEST_F(CellGraphicPictureSize, FilePictureUsesItsStoredSizeAndOtherKindsGiveNothing) {
  std::string path = OutputPath("cellgraphic-file-picture.bmp");
  // The file must exist before SetFilename names it, since the size expected below is that of this
  // bitmap.
  TBitmap(100, 50).SaveToFile(UTF8ToString(path));
  TFilePicture file;
  file.SetFilename(UTF8ToString(path));
  TCellGraphic g;
  g.SetFilePicture(&file, false, StretchWithAspectRatio, 0, haLeft, vaTop);
  EXPECT_EQ(g.GetPictureSize(60, 60, nullptr, false), (TPoint{60, 30}));
  g.SetDataPicture(haLeft, vaTop);
  // The mode left by SetFilePicture is still StretchWithAspectRatio, so this matches the empty row
  // of the table above: width 0, and the height of the cell.
  EXPECT_EQ(g.GetPictureSize(60, 60, nullptr, false), (TPoint{0, 60}));   // no data picture: 0 x 0
  TBitmap bitmap(10, 10);
  g.SetBitmap(&bitmap, false, haLeft, vaTop);
  // A plain bitmap cell is not one of the picture kinds, so its size is 0 x 0 even though a bitmap
  // is passed in.
  EXPECT_EQ(g.GetPictureSize(60, 60, &bitmap, false), (TPoint{0, 0}));
}

// Objects whose lifetime the ownership tests count: the graphic's own ones and the caller's.
template <class T>
class TCountedObject : public T {
public:
  template <class... A>
  explicit TCountedObject(Integer& Live, A&&... Args) : T(std::forward<A>(Args)...), FLive(Live) {
    // Runs after the base constructor, so an object whose construction throws is not counted.
    ++FLive;
  }
  // The destructor is virtual, so the count also drops when the object is deleted through a base
  // pointer, as both the graphic and the probe do.
  ~TCountedObject() override { --FLive; }

private:
  // A reference to the probe's counter, so the probe has to outlive every object it hands out.
  Integer& FLive;
};

class TOwnershipProbe {
public:
  // An object the graphic is to free.
  template <class T, class... A>
  T* Owned(A&&... Args) {
    // Ownership goes to whoever receives the pointer. The probe keeps no copy, so an object the
    // graphic fails to free stays alive and leaves OwnedLive above 0.
    return new TCountedObject<T>(OwnedLive, std::forward<A>(Args)...);
  }
  // An object that stays the caller's: the probe frees it at its end.
  template <class T, class... A>
  T* Caller(A&&... Args) {
    auto* object = new TCountedObject<T>(CallerLive, std::forward<A>(Args)...);
    FCallerObjects.emplace_back(object);
    return object;
  }
  // The number of caller objects handed out. CallerLive falls below it once a graphic frees one
  // that is not its own.
  Integer CallerCount() const { return static_cast<Integer>(FCallerObjects.size()); }

  Integer OwnedLive = 0;
  Integer CallerLive = 0;

private:
  // Must stay declared after the counters. Members are destroyed in reverse order, so these
  // objects go first, while CallerLive, which their destructors still lower, exists.
  std::vector<std::unique_ptr<TObject>> FCallerObjects;
};

struct TOwnershipCase {
  const char* Name;
  // Receives an empty graphic and a probe. The builders capture nothing, so one table can serve
  // many graphics and both ownership tests.
  std::function<void(TCellGraphic&, TOwnershipProbe&)> Make;
};

// Marks the list in CellBitmap as balloon data. The flag makes the graphic its owner, whatever the
// kind and without CellCreated.
void AttachBalloonList(TCellGraphic& G, TOwnershipProbe& P) {
  G.SetCellBitmap(P.Owned<TStringList>());
  G.SetCellBalloon(true);
}

// Built once and shared. The Assign test pairs each row with each row, itself included, so 22 rows
// make 484 combinations and a new row is tested both as source and as target.
const std::vector<TOwnershipCase>& OwnershipCases() {
  static const std::vector<TOwnershipCase> cases = {
      {"bitmap, created", [](TCellGraphic& G, TOwnershipProbe& P) {
         G.SetBitmap(P.Owned<TBitmap>(), false, haLeft, vaTop);
         // This flag is what separates the two rows of such a pair: the same kind and class of
         // object is freed with it and left alone without it.
         G.SetCellCreated(true);
       }},
      {"bitmap, caller's", [](TCellGraphic& G, TOwnershipProbe& P) { G.SetBitmap(P.Caller<TBitmap>(), false, haLeft, vaTop); }},
      {"picture, created", [](TCellGraphic& G, TOwnershipProbe& P) {
         G.SetPicture(P.Owned<TPicture>(), false, Stretch, 0, haLeft, vaTop);
         G.SetCellCreated(true);
       }},
      {"picture, caller's", [](TCellGraphic& G, TOwnershipProbe& P) {
         G.SetPicture(P.Caller<TPicture>(), false, Stretch, 0, haLeft, vaTop);
       }},
      {"file picture, created", [](TCellGraphic& G, TOwnershipProbe& P) {
         G.SetFilePicture(P.Owned<TFilePicture>(), false, Stretch, 0, haLeft, vaTop);
         G.SetCellCreated(true);
       }},
      {"file picture, caller's", [](TCellGraphic& G, TOwnershipProbe& P) {
         G.SetFilePicture(P.Caller<TFilePicture>(), false, Stretch, 0, haLeft, vaTop);
       }},
      {"bit button, created glyph", [](TCellGraphic& G, TOwnershipProbe& P) {
         G.SetBitButton(20, 20, u"b", P.Owned<TBitmap>(), haLeft, vaTop);
         G.SetCellCreated(true);
       }},
      {"bit button, caller's glyph", [](TCellGraphic& G, TOwnershipProbe& P) {
         G.SetBitButton(20, 20, u"b", P.Caller<TBitmap>(), haLeft, vaTop);
       }},
      {"radio group, created items", [](TCellGraphic& G, TOwnershipProbe& P) {
         G.SetCellType(ctRadio);
         G.SetCellBitmap(P.Owned<TStringList>());
         G.SetCellCreated(true);
       }},
      {"radio group, caller's items", [](TCellGraphic& G, TOwnershipProbe& P) {
         G.SetCellType(ctRadio);
         G.SetCellBitmap(P.Caller<TStringList>());
       }},
      {"index list, always owned", [](TCellGraphic& G, TOwnershipProbe& P) {
         // CellCreated stays false here, yet the list must be freed: for this kind the graphic
         // owns its list by the kind alone.
         G.SetCellType(ctImages);
         G.SetCellBitmap(P.Owned<TIntList>(1, 1));
       }},
      {"multi image", [](TCellGraphic& G, TOwnershipProbe&) { G.SetMultiImage(1, 1, 0, haLeft, vaTop, nullptr); }},
      {"balloon kind, always owned", [](TCellGraphic& G, TOwnershipProbe& P) {
         // Owned through the kind too; neither CellCreated nor CellBalloon is set.
         G.SetCellType(ctBalloon);
         G.SetCellBitmap(P.Owned<TStringList>());
       }},
      {"icon, created, with balloon", [](TCellGraphic& G, TOwnershipProbe& P) {
         G.SetIcon(P.Owned<TIcon>(), haLeft, vaTop);
         G.SetCellCreated(true);
         // The graphic now owns two objects, the icon in CellIcon and the list in CellBitmap, and
         // both have to go.
         AttachBalloonList(G, P);
       }},
      {"icon, caller's", [](TCellGraphic& G, TOwnershipProbe& P) { G.SetIcon(P.Caller<TIcon>(), haLeft, vaTop); }},
      {"check box with balloon", [](TCellGraphic& G, TOwnershipProbe& P) {
         G.SetCheckBox(true, false, false, haLeft, vaTop);
         AttachBalloonList(G, P);
       }},
      {"grayed check box, caller's object", [](TCellGraphic& G, TOwnershipProbe& P) {
         G.SetCheckBox(true, false, false, haLeft, vaTop);
         // A check box uses CellAngle for its own purposes. Neither a value of 1 there nor an
         // object in CellBitmap may make the graphic an owner while CellBalloon is false.
         G.SetCellAngle(1);
         G.SetCellBitmap(P.Caller<TStringList>());
       }},
      {"data check box with balloon", [](TCellGraphic& G, TOwnershipProbe& P) {
         G.SetCheckBox(true, true, false, haLeft, vaTop);
         AttachBalloonList(G, P);
       }},
      {"column-group radio button, caller's object", [](TCellGraphic& G, TOwnershipProbe& P) {
         // The group direction is stored in CellAngle, and again the object in CellBitmap stays
         // the caller's because CellBalloon is false.
         G.SetRadioButton(true, false, haLeft, vaTop, rgCol);
         G.SetCellBitmap(P.Caller<TStringList>());
       }},
      {"radio button with balloon", [](TCellGraphic& G, TOwnershipProbe& P) {
         G.SetRadioButton(false, false, haLeft, vaTop, rgRow);
         AttachBalloonList(G, P);
       }},
      {"interfaced object, flagged created", [](TCellGraphic& G, TOwnershipProbe& P) {
         G.SetInterfacedCell(P.Caller<TInterfacedPersistent>());
         // The one kind in this table for which CellCreated does not hand the object over.
         G.SetCellCreated(true);
       }},
      {"progress colours", [](TCellGraphic& G, TOwnershipProbe&) {
         // Colours are plain numbers with no object behind them, so freeing this graphic must find
         // nothing to release.
         G.SetCellType(ctProgress);
         G.SetCellBitmapColor(0x00FF00);
         G.SetCellIconColor(0xFFFFFF);
       }},
  };
  return cases;
}

TEST(CellGraphicOwnership, AGraphicFreesItsOwnObjectsAndNeverTheCallers) {
  for (const TOwnershipCase& c : OwnershipCases()) {
    // Declared outside the inner block, so the graphic is destroyed first and the counts can be
    // read before the probe frees the caller's objects.
    TOwnershipProbe probe;
    {
      TCellGraphic g;
      c.Make(g, probe);
    }
    // Above 0 means a leak, below 0 an object freed twice.
    EXPECT_EQ(probe.OwnedLive, 0) << c.Name;
    EXPECT_EQ(probe.CallerLive, probe.CallerCount()) << c.Name;
  }
}

// Assign has to release what the target owned before, copy the settings and leave the object
// fields empty. Sharing a pointer would let two graphics free the same object, and just clearing
// one would leak the target's old object.
TEST(CellGraphicOwnership, AssignReleasesWhatTheTargetOwnedAndTakesNoObject) {
  for (const TOwnershipCase& to : OwnershipCases()) {
    for (const TOwnershipCase& from : OwnershipCases()) {
      TOwnershipProbe probe;
      {
        TCellGraphic target;
        TCellGraphic source;
        to.Make(target, probe);
        from.Make(source, probe);
        target.Assign(&source);
        EXPECT_EQ(target.GetCellType(), source.GetCellType());
        // The flag is copied although no object comes with it, so a target can say "created" while
        // CellBitmap and CellIcon are null. Freeing such a graphic has to cope with that.
        EXPECT_EQ(target.GetCellCreated(), source.GetCellCreated());
        EXPECT_EQ(target.GetCellBitmap(), nullptr);
        EXPECT_EQ(target.GetCellIcon(), nullptr);
        // Cleared even when the source shows a balloon, since the list that the flag stands for is
        // not taken over.
        EXPECT_FALSE(target.GetCellBalloon());
      }
      EXPECT_EQ(probe.OwnedLive, 0) << from.Name << " onto " << to.Name;
      EXPECT_EQ(probe.CallerLive, probe.CallerCount()) << from.Name << " onto " << to.Name;
    }
  }
}

TEST(CellGraphic, AssignCopiesTheListedFieldsAndTheCommentOfACellGraphic) {
  TCellGraphic source;
  source.SetCheckBox(cbGrayed, true, haRight, vaBottom);
  source.SetCellIndex(9);
  source.SetCellValue(2.25);
  source.SetCellAngle(33);
  source.SetCellBoolean(true);
  source.SetCellErrFrom(-4);
  source.SetCellErrLen(8);
  source.SetCellText(u"caption");
  source.SetCellCreated(true);
  source.SetCellVar(Variant(true));
  source.SetCellBitmapColor(0x0000FF);
  source.SetCellComment(u"note");
  source.SetCommentColor(0x00FF00);

  TCellGraphic target;
  // The target gets a state and a variant that differ from the source's, so the expected record
  // can show that Assign left both alone. The kind colours are checked the other way round: the
  // source sets one and the target must stay at 0.
  target.SetCellCheckBoxState(cbChecked);
  target.SetCellVar(Variant(u"kept"));
  target.Assign(&source);
  TFields expected{ctTriStateCheckBox, nullptr, nullptr, vaBottom, haRight, 9, true, true, true, false, 33, 2.25,
                   -4, 8, u"caption", Variant(u"kept"), cbChecked, 0, 0};
  EXPECT_TRUE(FieldsOf(target) == expected);
  EXPECT_EQ(target.GetCellComment(), u"note");
  EXPECT_EQ(target.GetCommentColor(), 0x00FF00);

  // The comment from the first Assign must survive this second one.
  TBaseCellGraphic plain;
  plain.SetCellText(u"plain");
  target.Assign(&plain);
  EXPECT_EQ(target.GetCellText(), u"plain");
  EXPECT_EQ(target.GetCellComment(), u"note");   // a base graphic has no comment to give
  TStringList other;
  EXPECT_THROW(target.Assign(&other), EConvertError);
}

// A graphic keeps some fields apart from the rest (made on their first write) and an integer
// CellVar in place of a variant: random writes, clears and Assigns, in both directions between
// graphics that hold those fields and graphics that do not, read back as a plain record of every
// field holds them.
TEST(CellGraphic, RandomWritesAndAssignsReadBackAsAPlainRecord) {
  struct TModel {
    // The same starting values as a new graphic, so a model and its graphic agree before the first
    // step.
    TFields Fields{ctNone, nullptr, nullptr, vaTop, haLeft, 0, false, false, false, false, 0, 0, 0, 0,
                   u"", Variant(), cbUnchecked, 0, 0};
    String Comment;
    TColor CommentColor = 0;
  };
  // The empty text is listed twice so that half the draws clear a text that may have been set
  // before.
  const String texts[] = {u"", u"", u"a", u"a longer text than fits in place, with more in it"};
  // Mixes integers with values that need a real variant, among them an Int64 that would also fit
  // an Integer, so a shortcut for integers must not change what type is read back.
  const Variant vars[] = {Variant(), Variant(-1), Variant(0), Variant(Integer{2147483647}), Variant(Int64{-5}),
                          Variant(2.5), Variant(u"text"), Variant(true), Variant::Null()};
  // Holds values that a careless test for zero would lose: -0.0, which equals 0.0, and the
  // smallest positive number.
  const Double values[] = {0.0, -0.0, 1.0, -2.5, 1e300, std::numeric_limits<Double>::denorm_min()};
  const TColor colors[] = {0, 0, clNone, static_cast<TColor>(0xFFFFFF), clBtnFace};
  // The fixed seed makes a failure come back at the same step.
  std::mt19937 rng(2026);
  const auto pick = [&rng](std::size_t N) { return static_cast<std::size_t>(rng() % N); };
  std::vector<std::unique_ptr<TCellGraphic>> graphics;
  std::vector<TModel> models(4);
  for (std::size_t k = 0; k < models.size(); ++k) graphics.push_back(std::make_unique<TCellGraphic>());
  for (int step = 0; step < 4000; ++step) {
    const std::size_t k = pick(graphics.size());
    TCellGraphic& g = *graphics[k];
    TModel& m = models[k];
    // Draws 0 to 10: ten numbered cases, with 10 going to the default branch. A new case needs a
    // larger number here, or it takes over the default's draw.
    switch (pick(11)) {
      case 0:
        m.Fields.Text = texts[pick(std::size(texts))];
        g.SetCellText(m.Fields.Text);
        break;
      case 1:
        m.Fields.Var = vars[pick(std::size(vars))];
        g.SetCellVar(m.Fields.Var);
        break;
      case 2:
        m.Comment = texts[pick(std::size(texts))];
        g.SetCellComment(m.Comment);
        break;
      case 3:
        // Gives 0, 0x00FF00 or 0x01FE00, so about a third of these writes clear the colour.
        m.CommentColor = static_cast<TColor>(pick(3) * 0x00FF00);
        g.SetCommentColor(m.CommentColor);
        break;
      case 4:
        // Kinds that own a list by the kind alone turn up here too. That is harmless because this
        // test attaches no objects, so there is nothing to free.
        m.Fields.Type = static_cast<TCellType>(pick(ctVirtButton + 1));
        m.Fields.HAlign = static_cast<TCellHAlign>(pick(haFull + 1));
        m.Fields.VAlign = static_cast<TCellVAlign>(pick(vaFull + 1));
        m.Fields.State = static_cast<TCheckBoxState>(pick(cbGrayed + 1));
        g.SetCellType(m.Fields.Type);
        g.SetCellHAlign(m.Fields.HAlign);
        g.SetCellVAlign(m.Fields.VAlign);
        g.SetCellCheckBoxState(m.Fields.State);
        break;
      case 5:
        // The generator yields 32 unsigned bits, so about half of these values turn negative in
        // the cast.
        m.Fields.Index = static_cast<Integer>(rng());
        m.Fields.Angle = static_cast<Integer>(rng());
        m.Fields.ErrFrom = static_cast<Integer>(rng());
        m.Fields.ErrLen = static_cast<Integer>(rng());
        g.SetCellIndex(m.Fields.Index);
        g.SetCellAngle(m.Fields.Angle);
        g.SetCellErrFrom(m.Fields.ErrFrom);
        g.SetCellErrLen(m.Fields.ErrLen);
        break;
      case 6:
        // Zeros too: a graphic that keeps no other fields apart keeps them in place of a block.
        m.Fields.Boolean = pick(2) != 0;
        m.Fields.Transparent = pick(2) != 0;
        // Half the draws are fractions from the generator and half come from the list of edge
        // values.
        m.Fields.Value = pick(2) ? static_cast<Double>(rng()) / 7 : values[pick(std::size(values))];
        m.Fields.BitmapColor = pick(2) ? static_cast<TColor>(rng() & 0xFFFFFF) : colors[pick(std::size(colors))];
        m.Fields.IconColor = pick(2) ? static_cast<TColor>(rng() & 0xFFFFFF) : colors[pick(std::size(colors))];
        g.SetCellBoolean(m.Fields.Boolean);
        g.SetCellTransparent(m.Fields.Transparent);
        g.SetCellValue(m.Fields.Value);
        g.SetCellBitmapColor(m.Fields.BitmapColor);
        g.SetCellIconColor(m.Fields.IconColor);
        break;
      case 7: {
        // Assign copies the listed fields, the comment and its colour; not CellVar, the colours of
        // the kinds or the check box state (no objects are held here).
        const std::size_t from = pick(graphics.size());
        // The source may be the target itself, so the model is copied first. Assigning a graphic
        // to itself must then leave the listed fields and the comment unchanged.
        const TModel source = models[from];
        g.Assign(graphics[from].get());
        TFields& f = m.Fields;
        const TFields& s = source.Fields;
        f.Type = s.Type, f.VAlign = s.VAlign, f.HAlign = s.HAlign, f.Index = s.Index;
        f.Transparent = s.Transparent, f.Value = s.Value, f.Angle = s.Angle, f.Boolean = s.Boolean;
        f.ErrFrom = s.ErrFrom, f.ErrLen = s.ErrLen, f.Text = s.Text, f.Created = s.Created;
        m.Comment = source.Comment;
        m.CommentColor = source.CommentColor;
        break;
      }
      case 8: {
        const std::size_t from = pick(graphics.size());
        // Goes through a base graphic, which carries the listed fields but drops the comment. The
        // target must therefore keep its own comment and colour, so the model leaves both alone.
        TBaseCellGraphic plain;
        plain.Assign(graphics[from].get());
        g.Assign(&plain);
        const TFields& s = models[from].Fields;
        TFields& f = m.Fields;
        f.Type = s.Type, f.VAlign = s.VAlign, f.HAlign = s.HAlign, f.Index = s.Index;
        f.Transparent = s.Transparent, f.Value = s.Value, f.Angle = s.Angle, f.Boolean = s.Boolean;
        f.ErrFrom = s.ErrFrom, f.ErrLen = s.ErrLen, f.Text = s.Text, f.Created = s.Created;
        break;
      }
      case 9:
        // Destroys the graphic that g refers to, so g must not be used again in this step. The
        // checks below go through the vector instead.
        graphics[k] = std::make_unique<TCellGraphic>();
        m = TModel{};
        break;
      default:
        m.Fields.Created = pick(2) != 0;
        g.SetCellCreated(m.Fields.Created);
        break;
    }
    // All the graphics are checked and not just the one written, so a write that leaks into
    // another graphic is caught at the step that made it.
    for (std::size_t j = 0; j < graphics.size(); ++j) {
      ASSERT_TRUE(FieldsOf(*graphics[j]) == models[j].Fields) << "step " << step << ", graphic " << j;
      // Bit for bit: a -0 reads back as -0.
      ASSERT_EQ(std::bit_cast<std::uint64_t>(graphics[j]->GetCellValue()),
                std::bit_cast<std::uint64_t>(models[j].Fields.Value))
          << "step " << step;
      // Compared separately because variants of different types can hold equal values, such as an
      // Integer and an Int64.
      ASSERT_EQ(graphics[j]->GetCellVar().Type(), models[j].Fields.Var.Type()) << "step " << step;
      ASSERT_EQ(graphics[j]->GetCellComment(), models[j].Comment) << "step " << step;
      ASSERT_EQ(graphics[j]->GetCommentColor(), models[j].CommentColor) << "step " << step;
    }
  }
}

TEST(CellGraphic, PublishedPropertiesRoundTripInTheirOrder) {
  // Comes first because the property list and the class lookup by name below depend on what is
  // registered.
  RegisterCellGraphicRtti();
  struct Case {
    const Char* Name;
    Int64 Ordinal;
    Double Float;
    const Char* Text;
  };
  // The row order is part of the test: row i must name the i-th published property. The value
  // columns are chosen by kind, with Text for strings, Float for floating-point properties and
  // Ordinal for the rest.
  const Case cases[] = {
      {u"CellType", ctShape, 0, nullptr},     {u"CellVAlign", vaAboveText, 0, nullptr},
      {u"CellHAlign", haAfterText, 0, nullptr}, {u"CellIndex", -123456, 0, nullptr},
      {u"CellTransparent", 1, 0, nullptr},    {u"CellCreated", 1, 0, nullptr},
      {u"CellBoolean", 1, 0, nullptr},        {u"CellCheckBoxState", cbGrayed, 0, nullptr},
      {u"CellAngle", 270, 0, nullptr},        {u"CellValue", 0, 0.125, nullptr},
      {u"CellErrFrom", -7, 0, nullptr},       {u"CellErrLen", 2147483647, 0, nullptr},
      {u"CellText", 0, 0, u"Über"},           {u"CellComment", 0, 0, u"Notiz"},
      {u"CommentColor", 0x123456, 0, nullptr},
  };
  TPropList props = GetPropList(TCellGraphic::StaticClass());
  // Stops the test on a different count, because the loops use the property index to read the
  // table and could run past its end.
  ASSERT_EQ(props.size(), std::size(cases));
  TCellGraphic g;
  for (std::size_t i = 0; i < props.size(); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(props[i]->Name, c.Name);
    if (c.Text) SetStrProp(&g, props[i], c.Text);
    else if (props[i]->Kind == tkFloat) SetFloatProp(&g, props[i], c.Float);
    else SetOrdProp(&g, props[i], c.Ordinal);
  }
  // A separate loop, so each value is read after all the writes. A property that overwrote
  // another's storage would pass if it were read back at once.
  for (std::size_t i = 0; i < props.size(); ++i) {
    const Case& c = cases[i];
    if (c.Text) EXPECT_EQ(GetStrProp(&g, props[i]), c.Text);
    else if (props[i]->Kind == tkFloat) EXPECT_EQ(GetFloatProp(&g, props[i]), c.Float);
    else EXPECT_EQ(GetOrdProp(&g, props[i]), c.Ordinal) << UTF8Encode(c.Name);
  }
  // Read through the ordinary getters too, so a published reader and writer that are wrong in the
  // same way do not hide each other.
  EXPECT_EQ(g.GetCellType(), ctShape);
  EXPECT_EQ(g.GetCellCheckBoxState(), cbGrayed);
  EXPECT_EQ(g.GetCommentColor(), 0x123456);
  EXPECT_EQ(GetEnumProp(&g, u"CellVAlign"), u"vaAboveText");
  EXPECT_EQ(GetPropInfo(&g, u"CommentColor")->TypeName, u"TColor");
  // The object pointer is not published, so looking it up by name finds nothing.
  EXPECT_EQ(GetPropInfo(&g, u"CellBitmap"), nullptr);
  EXPECT_EQ(FindClass(u"TCellGraphic"), TCellGraphic::StaticClass());
}

}  // namespace cell_graphic_test
