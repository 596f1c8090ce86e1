// Rows hidden by code, by a contracted node or by a filter stay with the rows they were hidden among
// through every insertion and move: what comes back when everything is shown is the old order with
// the new rows where they went in.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/data/NeoFilter.h"
#include "platform/ui/testsupport/UiTestSupport.h"

namespace hidden_attach_test {

using TTexts = std::vector<String>;

// Real rows r0 .. r15 in column 1 (row 0 the fixed row), "k" in column 2 for filters.
class HiddenAttach : public TGridTest<> {
protected:
  static constexpr Integer Rows = 16;
  void SetUp() override {
    TGridTest::SetUp();
    MakeGrid({.FormWidth = 500, .FormHeight = 500, .Bounds = {0, 0, 480, 480}, .ColCount = 3, .RowCount = Rows});
    for (Integer r = 0; r < Rows; ++r) {
      G->SetCells(1, r, u"r" + IntToStr(r));
      G->SetCells(2, r, u"k");
    }
  }
  void Rebuild() {
    TearDown();
    Form = nullptr;
    SetUp();
  }
  // Column 1 of every real row, hidden ones included, in real order.
  TTexts Real() {
    TTexts texts;
    for (Integer r = 0; r < G->GetAllRowCount(); ++r) texts.push_back(G->GetCellsEx(1, r));
    return texts;
  }
  TTexts Shown() {
    TTexts texts;
    for (Integer d = 0; d < G->GetRowCount(); ++d) texts.push_back(G->GetCells(1, d));
    return texts;
  }
  // r0 .. r15 (or the rows Ids names, in that order) with Fresh's count of empty rows put in before
  // the row each names (-1: at the end).
  static TTexts Order(std::initializer_list<std::pair<Integer, Integer>> Fresh, std::initializer_list<Integer> Ids = {}) {
    TTexts rows;
    if (Ids.size() == 0)
      for (Integer r = 0; r < Rows; ++r) rows.push_back(u"r" + IntToStr(r));
    else
      for (Integer r : Ids) rows.push_back(u"r" + IntToStr(r));
    for (const auto& [before, count] : Fresh) {
      const auto at = before < 0 ? rows.end() : std::find(rows.begin(), rows.end(), u"r" + IntToStr(before));
      rows.insert(at, static_cast<std::size_t>(count), String());
    }
    return rows;
  }
  // Real row 4 a contracted node over real rows 4 .. 6.
  void ContractedNode() {
    G->AddNode(4, 3);
    G->ContractNode(4);
    ASSERT_EQ(G->NumHiddenRows(), 2);
  }
  // On a fresh grid with real row 5 hidden by code, or with Node real row 4 a contracted node:
  // after Change the rows in real order, and once everything is shown again, are Expected (the
  // node over its own rows).
  void ExpectAfter(bool Node, const std::function<void()>& Change, const TTexts& Expected) {
    Rebuild();
    if (Node)
      ContractedNode();
    else
      G->HideRow(5);
    Change();
    EXPECT_EQ(Real(), Expected);
    if (Node) {
      ExpectNodeOverItsRows(u"r4");
    } else {
      G->UnHideRowsAll();
      EXPECT_EQ(Shown(), Expected);
    }
  }
  void ExpectNodeOverItsRows(const String& NodeText) {
    G->ExpandAll();
    const TTexts shown = Shown();
    const auto at = std::find(shown.begin(), shown.end(), NodeText) - shown.begin();
    ASSERT_LT(at, static_cast<std::ptrdiff_t>(shown.size()));
    EXPECT_TRUE(G->IsNode(static_cast<Integer>(at)));
    EXPECT_EQ(G->GetNodeSpan(static_cast<Integer>(at)), 3);
  }
};

TEST_F(HiddenAttach, EveryPublicInsertKeepsHiddenRowsWithTheirNeighbours) {
  const auto paste = [](TNeoStringGrid* g, Integer At) {
    g->SetOptions(g->GetOptions() + goEditing);
    g->GetNavigation()->SetClipboardPasteAction(paInsert);
    Integer cols = 0, rows = 0;
    g->PasteText(1, At, u"p\r\nq\r\n", cols, rows);
  };
  struct TCase {
    const char* Name;
    bool Node;   // else real row 5 hidden by code
    std::function<void(TNeoStringGrid*)> Insert;
    TTexts Expected;
  };
  const TTexts pasted = [] {
    TTexts rows = Order({});
    rows.insert(rows.begin() + 2, {u"p", u"q"});
    return rows;
  }();
  const TCase cases[] = {
      {"InsertRows above a hidden row", false, [](TNeoStringGrid* g) { g->InsertRows(2, 2); }, Order({{2, 2}})},
      {"InsertRows just below a hidden row", false, [](TNeoStringGrid* g) { g->InsertRows(5, 1); }, Order({{6, 1}})},
      {"InsertRows at a contracted node", true, [](TNeoStringGrid* g) { g->InsertRows(4, 1); }, Order({{4, 1}})},
      {"InsertRows just below a contracted node", true, [](TNeoStringGrid* g) { g->InsertRows(5, 1); }, Order({{7, 1}})},
      {"AddRow", true, [](TNeoStringGrid* g) { g->AddRow(); }, Order({{-1, 1}})},
      {"a paste that inserts rows", false, [&](TNeoStringGrid* g) { paste(g, 2); }, pasted},
      {"a paste that inserts rows above a node", true, [&](TNeoStringGrid* g) { paste(g, 2); }, pasted},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ExpectAfter(c.Node, [&] { c.Insert(G); }, c.Expected);
  }
}

TEST_F(HiddenAttach, AChildRowTakesNoHiddenRowOutOfItsBlock) {
  // Below a contracted inner node of the same parent: the parent at real 2 over 2 .. 9, the inner
  // node at real 4 over 4 .. 6; the child goes in before real row 7.
  G->AddNode(2, 8);
  G->AddNode(4, 3);
  G->ContractNode(4);
  G->InsertChildRow(7, 0);
  EXPECT_EQ(Real(), Order({{7, 1}}));
  EXPECT_EQ(G->GetNodeSpan(2), 9);
  ExpectNodeOverItsRows(u"r4");
  Rebuild();
  // Outside every node, below a contracted one: the rows hidden above stay where they are.
  G->AddNode(2, 3);
  G->ContractNode(2);
  G->InsertChildRow(10, 0);
  EXPECT_EQ(Real(), Order({{10, 1}}));
  G->ExpandAll();
  EXPECT_EQ(Shown(), Order({{10, 1}}));
  EXPECT_EQ(G->GetNodeSpan(2), 3);
}

// Outside every node a child row opens right after the row in view above its place: a row hidden
// there by code stays below it (it shows after the new row once shown again), while the rows of a
// contracted node's block stay above it, in their block.
TEST_F(HiddenAttach, AChildRowOutsideNodesOpensRightAfterTheRowInViewAbove) {
  struct TCase {
    const char* Name;
    bool Node;   // real row 2 a contracted node over 2 .. 4, else real row 5 hidden by code
    Integer Real, InsertAt;
    TTexts Expected;
  };
  const TCase cases[] = {
      {"at the row below a hidden row", false, 6, 0, Order({{5, 1}})},
      {"after the row above a hidden row", false, 4, 1, Order({{5, 1}})},
      {"at the row below a contracted node", true, 5, 0, Order({{5, 1}})},
      {"after a row further down", true, 7, 1, Order({{8, 1}})},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Rebuild();
    if (c.Node) {
      G->AddNode(2, 3);
      G->ContractNode(2);
    } else {
      G->HideRow(5);
    }
    ASSERT_EQ(G->GetParentRow(G->RealToDisplRow(c.Real)), -1);
    G->InsertChildRow(c.Real, c.InsertAt);
    EXPECT_EQ(Real(), c.Expected);
    G->ExpandAll();
    G->UnHideRowsAll();
    EXPECT_EQ(Shown(), c.Expected);
    if (c.Node) {
      EXPECT_EQ(G->GetNodeSpan(2), 3);
    }
  }
}

TEST_F(HiddenAttach, MovedRowsPassHiddenRowsAndContractedNodesWhole) {
  using TMove = std::function<void(TNeoStringGrid*, Integer, Integer)>;
  const std::pair<const char*, TMove> moves[] = {
      {"MoveRows", [](TNeoStringGrid* g, Integer F, Integer T) { g->MoveRows(F, T > F ? T + 1 : T, 1); }},
      {"MoveRow", [](TNeoStringGrid* g, Integer F, Integer T) { g->MoveRow(F, T); }},
      // The class library's move, as a row dragged with the mouse takes it.
      {"the row-move hook", [](TNeoStringGrid* g, Integer F, Integer T) { static_cast<TCustomGrid*>(g)->MoveRow(F, T); }},
  };
  struct TCase {
    const char* Name;
    bool Node;
    Integer From, To;   // display rows, as a list move: To is the moved row's place afterwards
    TTexts Expected;
  };
  const TCase cases[] = {
      {"up past a hidden row", false, 6, 1, Order({}, {0, 7, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15})},
      {"down past a hidden row", false, 2, 6, Order({}, {0, 1, 3, 4, 5, 6, 7, 2, 8, 9, 10, 11, 12, 13, 14, 15})},
      {"up past a contracted node", true, 6, 4, Order({}, {0, 1, 2, 3, 8, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15})},
      {"down past a contracted node", true, 2, 4, Order({}, {0, 1, 3, 4, 5, 6, 2, 7, 8, 9, 10, 11, 12, 13, 14, 15})},
  };
  for (const auto& [how, moveBy] : moves) {
    const TMove& move = moveBy;
    for (const TCase& c : cases) {
      SCOPED_TRACE(testing::Message() << how << " " << c.Name);
      ExpectAfter(c.Node, [&] { move(G, c.From, c.To); }, c.Expected);
    }
  }
}

// Rows 1 .. 4 filtered out.
class FilteredAttach : public HiddenAttach {
protected:
  void SetUp() override {
    HiddenAttach::SetUp();
    for (Integer r = 1; r < 5; ++r) G->SetCells(2, r, u"x");
    TFilterData* item = G->GetFilter()->Add();
    item->SetColumn(2);
    item->SetCondition(u"k");
    G->SetFilterActive(true);
    ASSERT_EQ(G->GetCells(1, 1), u"r5");
  }
};

TEST_F(FilteredAttach, TheInsertKeyOpensTheRowAtTheCaretAndTheFilterStays) {
  std::vector<Integer> inserted;
  const std::pair<TInsertPosition, TTexts> cases[] = {{pInsertBefore, Order({{5, 1}})}, {pInsertAfter, Order({{6, 1}})}};
  for (const auto& [position, expected] : cases) {
    SCOPED_TRACE(position);
    Rebuild();
    ShowGrid(true);
    G->GetNavigation()->SetAllowInsertRow(true);
    G->GetNavigation()->SetInsertPosition(position);
    inserted.clear();
    G->OnAutoInsertRow = [&](TObject*, Integer ARow) { inserted.push_back(ARow); };
    G->FocusCell(1, 1);
    ASSERT_EQ(G->GetCells(1, G->GetRow()), u"r5");
    UiTest::Press(VK_INSERT);
    const Integer at = position == pInsertBefore ? 1 : 2;
    EXPECT_EQ(G->GetCells(1, at), u"");
    EXPECT_EQ(G->GetCells(1, position == pInsertBefore ? 2 : 1), u"r5");
    EXPECT_EQ(G->GetRow(), at);
    EXPECT_TRUE(G->GetFilterActive());
    EXPECT_EQ(inserted, std::vector<Integer>{position == pInsertBefore ? 5 : 6});
    EXPECT_EQ(Real(), expected);
    G->RemoveAllFilters();
    EXPECT_EQ(Shown(), expected);
  }
}

TEST_F(FilteredAttach, RemoveRowsTakesTheShownRowsAndTheFilterStays) {
  G->RemoveRows(2, 2);   // r6 and r7
  EXPECT_TRUE(G->GetFilterActive());
  EXPECT_EQ(Shown(), (TTexts{u"r0", u"r5", u"r8", u"r9", u"r10", u"r11", u"r12", u"r13", u"r14", u"r15"}));
  G->RemoveAllFilters();
  EXPECT_EQ(Shown(), Order({}, {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 14, 15}));
}

}  // namespace hidden_attach_test
