// The core of the cell objects: attaching a graphic keeps the cell text, replaces and frees the
// cell's own old graphic (never a shared one), a slot of another class counts as no graphic, and
// the kind tests answer for the base cell of a merged block; column 0 under HotmailRowSelect
// answers the shared row check box.
#include <gtest/gtest.h>

#include "lib/grid/cells/testsupport/CellObjectTestSupport.h"
#include "lib/grid/core/NeoGridLookSettings.h"

namespace cell_kinds_test {

using CellKinds = CellObjectTest;

// Each case checks three things after a graphic is made: the new graphic is what the cell answers,
// its kind is ctNone, and no text moved. The base text at (1, 1) is read again in every pass, so a
// write that reached the block's base from (2, 2) would show up here.
TEST_F(CellKinds, AGraphicOnAnEmptyCellLeavesItsTextAndItsBaseCellsText) {
  struct Case {
    Integer Col, Row;
    const Char* Text;
  };
  // An empty plain cell, a plain cell with text, the base of the merged block and an empty cell
  // inside it.
  const Case cases[] = {{4, 4, u""}, {3, 4, u"abc"}, {1, 1, u"base"}, {2, 2, u""}};
  for (const Case& c : cases) {
    // Column 1 is skipped, so the loop relies on "base" already standing in (1, 1). For (2, 2) an
    // empty text is written inside the block, and that must not clear the base text either.
    if (c.Col != 1) G->SetGridCell(c.Col, c.Row, c.Text);
    TCellGraphic* g = G->CreateCellGraphic(c.Col, c.Row);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(G->GetCellGraphic(c.Col, c.Row), g) << c.Col << "," << c.Row;
    // ctNone is the kind of a graphic that exists but has none set yet; a cell without a graphic
    // answers ctEmpty instead.
    EXPECT_EQ(g->GetCellType(), ctNone);
    EXPECT_EQ(G->GetCellType(c.Col, c.Row), ctNone);
    EXPECT_EQ(G->GetGridCell(c.Col, c.Row), c.Text) << c.Col << "," << c.Row;
    EXPECT_EQ(G->GetGridCell(1, 1), u"base") << c.Col << "," << c.Row;
  }
  EXPECT_EQ(G->GetGridCell(2, 2), u"");
}

// SetCellCreated decides ownership. A bitmap marked as created is freed with its graphic, while
// one that is not marked stays with the caller. Two counters, raised when a bitmap is destroyed,
// tell the two apart.
TEST_F(CellKinds, ReplacingFreesTheOldGraphicsCreatedObjectOnlyAndRemoveAnswersWhetherOneWasThere) {
  Integer createdGone = 0, callersGone = 0;
  TCellGraphic* first = G->CreateCellGraphic(3, 3);
  first->SetBitmap(new TCountedBitmap(&createdGone), false, haLeft, vaTop);
  first->SetCellCreated(true);
  // The unique_ptr owns this bitmap to the end of the test, so the grid must not free it: a second
  // delete would follow.
  auto callers = std::make_unique<TCountedBitmap>(&callersGone);
  TCellGraphic* second = G->CreateCellGraphic(3, 3);
  EXPECT_EQ(createdGone, 1);
  second->SetBitmap(callers.get(), false, haLeft, vaTop);
  // The third graphic replaces the second, whose bitmap was never marked as created.
  G->CreateCellGraphic(3, 3);
  EXPECT_EQ(callersGone, 0);
  EXPECT_EQ(callers->GetWidth(), 0);   // alive: the old graphic wrapped it only

  // The third graphic is fresh and so has kind ctNone: asking for ctBitmap removes nothing and
  // answers false, and asking for ctNone takes it out.
  EXPECT_FALSE(G->RemoveCellGraphicOfType(3, 3, ctBitmap));
  EXPECT_NE(G->GetCellGraphic(3, 3), nullptr);
  EXPECT_TRUE(G->RemoveCellGraphicOfType(3, 3, ctNone));
  EXPECT_EQ(G->GetCellGraphic(3, 3), nullptr);
  EXPECT_EQ(G->GetCellType(3, 3), ctEmpty);
  EXPECT_FALSE(G->RemoveCellGraphic(3, 3));
}

// A slot can hold any TPersistent, so the cell methods have to check the class before they treat
// it as a graphic. Removing must leave the foreign object in place, since it belongs to someone
// else.
TEST_F(CellKinds, ASlotOfAnotherClassCountsAsNoGraphicAndIsLeftAlone) {
  TPersistent foreign;
  G->SetGraphicObjectEx(4, 2, &foreign);
  // Column 0 is tried with HotmailRowSelect on: a foreign object in the slot makes the cell answer
  // no graphic there too, not the shared check box.
  G->GetMouseActions()->SetHotmailRowSelect(true);
  G->SetGraphicObjectEx(0, 2, &foreign);
  for (Integer col : {4, 0}) {
    EXPECT_EQ(G->GetCellGraphic(col, 2), nullptr) << col;
    EXPECT_EQ(G->GetCellType(col, 2), ctEmpty) << col;
    EXPECT_TRUE(G->GetCellEmpty(col, 2)) << col;
    EXPECT_FALSE(G->RemoveCellGraphic(col, 2)) << col;
    EXPECT_EQ(G->GetGraphicObjectEx(col, 2), &foreign) << col;
  }
  // The foreign object lives on this test's stack while the grid belongs to the fixture, so both
  // slots are emptied before the object goes out of scope.
  G->SetGraphicObjectEx(4, 2, nullptr);
  G->SetGraphicObjectEx(0, 2, nullptr);
}

// A negative column, a negative row and both together are tried. Each query gives its "nothing
// there" answer instead of indexing with the value; for the image index that is -1, because 0
// could be a real image.
TEST_F(CellKinds, NegativeIndexesAnswerNoGraphic) {
  for (auto [col, row] : {std::pair{-1, 1}, std::pair{1, -1}, std::pair{-1, -1}}) {
    EXPECT_EQ(G->GetCellGraphic(col, row), nullptr);
    EXPECT_EQ(G->GetCellType(col, row), ctEmpty);
    EXPECT_TRUE(G->GetCellEmpty(col, row));
    EXPECT_FALSE(G->HasCellTypeIn(col, row, TCellTypes::Range(ctBitmap, ctVirtButton)));
    EXPECT_FALSE(G->IsControlCell(col, row));
    EXPECT_FALSE(G->HasDataGraphic(col, row));
    EXPECT_EQ(G->GetCellImageIdx(col, row), -1);
  }
}

// A graphic alone does not fill a cell: with kind ctNone and no comment it still counts as empty.
TEST_F(CellKinds, EmptyMeansNoKindAndNoComment) {
  EXPECT_TRUE(G->GetCellEmpty(4, 4));
  TCellGraphic* g = G->CreateCellGraphic(4, 4);
  EXPECT_TRUE(G->GetCellEmpty(4, 4));
  g->SetCellComment(u"note");
  EXPECT_FALSE(G->GetCellEmpty(4, 4));
  g->SetCellComment(String());
  // The comment is cleared first, so only the kind can decide. A graphic explicitly set to ctEmpty
  // makes the cell count as not empty, unlike a cell that has no graphic.
  g->SetCellType(ctEmpty);
  EXPECT_FALSE(G->GetCellEmpty(4, 4));
}

TEST_F(CellKinds, ControlAndDataKindsAnswerForTheBaseCellOfABlock) {
  struct Case {
    TCellType Kind;
    // Control is the expected answer while AllowEditButtonCells is off, ControlWhenButtonsEdit the
    // one while it is on. The two differ only for ctButton, ctBitButton and ctVirtButton. Data is
    // independent of both: ctDataImage is data without being a control, ctCheckBox the reverse.
    bool Control, ControlWhenButtonsEdit, Data;
  };
  const Case cases[] = {
      {ctCheckBox, true, true, false},       {ctDataCheckBox, true, true, true},  {ctRadio, true, true, false},
      {ctVirtCheckBox, true, true, true},    {ctRowCheckBox, true, true, true},   {ctRadioButton, true, true, false},
      {ctTriStateCheckBox, true, true, false}, {ctButton, true, false, false},    {ctBitButton, true, false, false},
      {ctVirtButton, true, false, false},    {ctDataImage, false, false, true},   {ctPicture, false, false, false},
      {ctNone, false, false, false},
  };
  // The shared kinds stand for graphics no cell owns: the test holds them and takes them out.
  TCellGraphic shared;
  for (const Case& c : cases) {
    bool isShared = c.Kind == ctVirtCheckBox || c.Kind == ctRowCheckBox;
    if (isShared) {
      // The graphic left by the previous kind is removed through the grid before the stack object
      // takes over the slot.
      G->RemoveCellGraphic(1, 1);
      G->SetGraphicObjectEx(1, 1, &shared);
    }
    (isShared ? &shared : G->CreateCellGraphic(1, 1))->SetCellType(c.Kind);
    for (auto [col, row] : {std::pair{1, 1}, std::pair{2, 2}}) {
      // Set again in every pass, because the pass before left it on.
      G->GetNavigation()->SetAllowEditButtonCells(false);
      EXPECT_EQ(G->IsControlCell(col, row), c.Control) << c.Kind << " at " << col << "," << row;
      EXPECT_EQ(G->HasDataGraphic(col, row), c.Data) << c.Kind;
      EXPECT_TRUE(G->HasCellTypeIn(col, row, {c.Kind}));
      G->GetNavigation()->SetAllowEditButtonCells(true);
      EXPECT_EQ(G->IsControlCell(col, row), c.ControlWhenButtonsEdit) << c.Kind;
    }
    // The cell inside the block has no graphic of its own.
    EXPECT_EQ(G->GetCellType(2, 2), ctEmpty);
    // The slot must not keep pointing at the stack object when the next kind creates a graphic or
    // the test ends.
    if (isShared) G->SetGraphicObjectEx(1, 1, nullptr);
  }
  EXPECT_FALSE(G->IsControlCell(4, 4));
  EXPECT_FALSE(G->HasCellTypeIn(4, 4, TCellTypes::Range(ctBitmap, ctVirtButton)));
}

class HotmailCellKinds : public CellObjectTest {
protected:
  void SetUp() override {
    CellObjectTest::SetUp();
    G->GetMouseActions()->SetDisjunctRowSelect(true);
    G->GetMouseActions()->SetHotmailRowSelect(true);
  }
};

// One graphic serves the whole column, and the grid fills in its state when a cell is asked for.
// What it holds therefore belongs to the row asked last, and a pointer kept from an earlier call
// changes with later ones.
TEST_F(HotmailCellKinds, ColumnZeroAnswersTheSharedRowCheckBoxForEveryRow) {
  G->SetRowSelect(2, true);
  TCellGraphic* shared = G->GetCellGraphic(0, 1);
  ASSERT_NE(shared, nullptr);
  for (Integer row = 0; row < G->GetRowCount(); ++row) {
    EXPECT_EQ(G->GetCellType(0, row), ctRowCheckBox) << row;
    EXPECT_EQ(G->GetCellGraphic(0, row), shared) << row;
    // Valid only because the lines above have just asked for this row.
    EXPECT_EQ(shared->GetCellBoolean(), row == 2) << row;
    EXPECT_TRUE(G->IsControlCell(0, row));
  }
  EXPECT_EQ(G->GetCellType(1, 3), ctEmpty);

  struct Case {
    std::vector<Integer> Selected;
    Integer Angle;
    bool Checked;
  };
  // The header box sums up the rows: none selected gives angle 0 and unchecked, some (1 and 4)
  // give angle 1 and unchecked, all of 1 to 5 give angle 0 and checked. The angle thus carries the
  // partly selected state.
  const Case header[] = {{{}, 0, false}, {{1, 4}, 1, false}, {{1, 2, 3, 4, 5}, 0, true}};
  for (const Case& c : header) {
    for (Integer row = 1; row < G->GetRowCount(); ++row) G->SetRowSelect(row, false);
    for (Integer row : c.Selected) G->SetRowSelect(row, true);
    // The result is dropped on purpose: the call brings the shared graphic up to date for the
    // header row.
    G->GetCellGraphic(0, 0);
    EXPECT_EQ(shared->GetCellAngle(), c.Angle) << c.Selected.size();
    EXPECT_EQ(shared->GetCellBoolean(), c.Checked) << c.Selected.size();
  }
  // Transparency follows the control style at the time of asking, so the graphic is fetched again
  // after each change.
  G->GetControlLook()->SetControlStyle(csFlat);
  EXPECT_TRUE(G->GetCellGraphic(0, 3)->GetCellTransparent());
  G->GetControlLook()->SetControlStyle(csClassic);
  EXPECT_FALSE(G->GetCellGraphic(0, 3)->GetCellTransparent());
}

TEST_F(HotmailCellKinds, TheCellsOwnGraphicIsFreedOnReplaceAndRemoveAndTheSharedOneNever) {
  Integer gone = 0;
  // With the option off, column 0 behaves like any other column and gets a graphic of its own.
  // Switching it on later hides that graphic behind the shared one but leaves it in the slot.
  G->GetMouseActions()->SetHotmailRowSelect(false);
  TCellGraphic* own = G->CreateCellGraphic(0, 3);
  own->SetBitmap(new TCountedBitmap(&gone), false, haLeft, vaTop);
  own->SetCellCreated(true);
  G->GetMouseActions()->SetHotmailRowSelect(true);
  TCellGraphic* shared = G->GetCellGraphic(0, 3);
  ASSERT_NE(shared, own);

  // Creating works on the slot, not on what GetCellGraphic answers: the hidden own graphic is
  // freed with its bitmap, the new one takes the slot, and the cell still shows the shared box.
  TCellGraphic* fresh = G->CreateCellGraphic(0, 3);
  EXPECT_EQ(gone, 1);
  EXPECT_EQ(G->GetGraphicObjectEx(0, 3), fresh);
  EXPECT_EQ(G->GetCellGraphic(0, 3), shared);
  EXPECT_TRUE(G->RemoveCellGraphic(0, 3));
  EXPECT_EQ(G->GetGraphicObjectEx(0, 3), nullptr);
  // Removing answers for the cell's own graphic only. Row 3 has just lost its own and row 4 never
  // had one, so both give false although GetCellGraphic still answers the shared box.
  EXPECT_FALSE(G->RemoveCellGraphic(0, 3));
  EXPECT_FALSE(G->RemoveCellGraphic(0, 4));
  EXPECT_EQ(G->GetCellGraphic(0, 4), shared);
  EXPECT_EQ(shared->GetCellType(), ctRowCheckBox);
}

}  // namespace cell_kinds_test
