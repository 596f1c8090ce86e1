// The filter drop-down: the value lists a column offers, choosing a value or checking values with
// the mouse and keys on the popup lists, and the filter edit row with its operator popup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/data/NeoFilterDropDown.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/ui/Forms.h"

namespace filter_dropdown_test {

class TDropDownGrid : public TNeoStringGrid {
public:
  using TNeoStringGrid::TNeoStringGrid;
  using TNeoStringGrid::ApplyFilterEdit;
  using TNeoStringGrid::BuildFilterList;
};

class FilterDropDown : public TGridTest<TDropDownGrid> {
protected:
  void SetUp() override {
    TGridTest::SetUp();
    MakeGrid({.FormWidth = 500, .FormHeight = 400, .Bounds = {0, 0, 480, 380}, .ColCount = 4, .RowCount = 2});
    G->SetFilterDropDownAuto(true);
  }
  // Fixed row 0 with headers, then one normal row per text of column 1 (column 2: "y" + text,
  // column 3: the row's number).
  void Fill(const std::vector<String>& Texts) {
    G->SetRowCount(static_cast<Integer>(Texts.size()) + 1);
    G->SetFixedRows(1);
    G->SetCells(1, 0, u"H1");
    for (std::size_t i = 0; i < Texts.size(); ++i) {
      const auto r = static_cast<Integer>(i + 1);
      G->SetCells(1, r, Texts[i]);
      G->SetCells(2, r, u"y" + Texts[i]);
      G->SetCells(3, r, IntToStr(r));
    }
  }
  std::vector<String> List(Integer Col) {
    G->BuildFilterList(Col, false, false);
    std::vector<String> l;
    for (Integer i = 0; i < G->GetFilterList()->GetCount(); ++i) l.push_back(G->GetFilterList()->GetStrings(i));
    return l;
  }
  // Column 1 of the rows shown.
  std::vector<String> Shown() {
    std::vector<String> s;
    for (Integer r = G->GetFixedRows(); r < G->GetRowCount(); ++r)
      if (G->GetRowHeights(r) > 0) s.push_back(G->GetCells(1, r));
    return s;
  }
  // A press and release on the filter button of header cell ACol.
  void ClickFilterButton(Integer ACol) {
    const TRect cell = G->CellRect(ACol, 0);
    ClickAt(G, cell.right - 8, cell.top + 8);
  }
  template <class TList> void ClickItem(TList* L, Integer Index, Integer X = -1) {
    const TRect r = L->ItemRect(Index);
    ClickAt(L, X < 0 ? r.left + 40 : X, (r.top + r.bottom) / 2);
  }
  void Record() {
    G->OnFilterSelect = [this](TObject*, Integer Col, Integer Index, const String& Friendly, String& Condition) {
      Events.push_back("select " + std::to_string(Col) + " " + std::to_string(Index) + " " + UTF8Encode(Friendly) +
                       " [" + UTF8Encode(Condition) + "]");
    };
    G->OnBeforeFilter = [this](TObject*) { Events.push_back("before"); };
    G->OnFilterDone = [this](TObject*) { Events.push_back("done"); };
    G->OnFilterClose = [this](TObject*, Integer Col) { Events.push_back("close " + std::to_string(Col)); };
  }
  std::vector<std::string> Events;
};

using Strings = std::vector<String>;

TEST_F(FilterDropDown, ValueListsTable) {
  struct TCase {
    const char* Name;
    Strings Cells;
    TFilterMethod Method;
    bool IgnoreHTML;
    bool CaseSensitive;
    Strings Want;
  };
  const TCase cases[] = {
      {"numbers by value, texts natural, case duplicate dropped", {u"b", u"A", u"a", u"10", u"9"}, fmExpression, true,
       false, {u"(All)", u"9", u"10", u"A", u"b"}},
      {"case-sensitive list keeps both", {u"b", u"A", u"a", u"10", u"9"}, fmExpression, true, true,
       {u"(All)", u"9", u"10", u"A", u"a", u"b"}},
      {"plain, trimmed, natural order", {u" x2 ", u"x10", u"x1", u"x2"}, fmExpression, true, false,
       {u"(All)", u"x1", u"x2", u"x10"}},
      {"numbers and decimals", {u"2.5", u"-1", u"100", u"2.5"}, fmExpression, true, false,
       {u"(All)", u"-1", u"2.5", u"100"}},
      {"empty cells", {u"", u"b", u""}, fmExpression, true, false, {u"(All)", u"\t\"\"", u"b"}},
      {"blank with fmExpression", {u"a b", u"say \"hi\" now"}, fmExpression, true, false,
       {u"(All)", u"a b\t\"a b\"", u"say \"hi\" now\t\"say \"\"hi\"\" now\""}},
      {"blank with fmLiteral", {u"a b"}, fmLiteral, true, false, {u"(All)", u"a b"}},
      {"markup stripped", {u"<b>bold</b>", u"bold"}, fmExpression, true, false, {u"(All)", u"bold"}},
      {"markup shown", {u"<b>bold</b>", u"bold"}, fmExpression, false, false, {u"(All)", u"<b>bold</b>", u"bold"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Fill(c.Cells);
    G->GetFilterDropDown()->SetMethod(c.Method);
    G->GetFilterDropDown()->SetIgnoreHTML(c.IgnoreHTML);
    G->GetFilterDropDown()->SetCaseSensitive(c.CaseSensitive);
    EXPECT_EQ(List(1), c.Want);
  }
}

TEST_F(FilterDropDown, ListsSkipNodesFixedColumnsAndCanBeReplaced) {
  Fill({u"n", u"c1", u"c2", u"z"});
  G->AddNode(1, 3);
  EXPECT_EQ(List(1), (Strings{u"(All)", u"c1", u"c2", u"z"}));
  // A fixed column lists nothing with fdNormal.
  G->SetFixedCols(1);
  G->SetCells(0, 1, u"f");
  EXPECT_FALSE(G->BuildFilterList(0, false, false));
  G->SetFilterDropDownColumns(fdAll);
  EXPECT_TRUE(G->BuildFilterList(0, false, false));
  // Unsorted, no clear entry, then the handler's own list.
  G->GetFilterDropDown()->SetSorted(false);
  G->SetFilterDropDownClear(u"");
  EXPECT_EQ(List(1), (Strings{u"c1", u"c2", u"z"}));
  G->OnGetColumnFilter = [](TObject*, Integer Col, TStrings* L) {
    if (Col == 1) L->Add(u"extra");
  };
  EXPECT_EQ(List(1), (Strings{u"c1", u"c2", u"z", u"extra"}));
  G->SetFilterDropDownAuto(false);
  EXPECT_EQ(List(1), (Strings{u"extra"}));
  EXPECT_FALSE(G->BuildFilterList(2, false, false));
}

TEST_F(FilterDropDown, CheckBoxColumnListsItsTextsAndFiltersOnCheckTexts) {
  Fill({u"", u"", u""});
  G->AddCheckBoxColumn(1, false, true);
  G->SetCells(1, 2, G->GetCheckTrue());
  G->GetFilterDropDown()->SetTextChecked(u"Checked");
  G->GetFilterDropDown()->SetTextUnChecked(u"Unchecked");
  EXPECT_EQ(List(1), (Strings{u"(All)", u"Checked", u"Unchecked"}));
  ShowGrid(true);
  G->ShowFilterDropDown(1);
  ClickItem(G->GetFilterDropList(), 1);
  EXPECT_EQ(G->GetFilter()->GetItems(0)->GetCondition(), G->GetCheckTrue());
  EXPECT_EQ(G->GetFilter()->GetItems(0)->GetFriendlyName(), u"Checked");
  EXPECT_EQ(Shown().size(), 1u);
}

TEST_F(FilterDropDown, ChoosingValuesFiltersAndAllRemoves) {
  Fill({u"a", u"b", u"a", u"c d"});
  ShowGrid(true);
  Record();
  ClickFilterButton(2);
  TDropList* list = G->GetFilterDropList();
  ASSERT_TRUE(list->Dropped());
  EXPECT_EQ(G->St().GetFilterCol(), 2);
  EXPECT_TRUE(G->Focused());   // the grid keeps the focus, the form its activation
  EXPECT_EQ(GetActiveWindow(), Form->GetHandle());
  // Below the header cell, 16 pixels from its top and its right edge.
  const TPoint cellRight = G->ClientToScreen(TPoint{G->CellRect(2, 0).right, G->CellRect(2, 0).top});
  TRect bounds;
  GetWindowRect(list->GetHandle(), &bounds);
  EXPECT_EQ(bounds.left, cellRight.x - 16);
  EXPECT_EQ(bounds.top, cellRight.y + 16);
  EXPECT_EQ(list->GetItems()->GetStrings(1), u"ya");
  ClickItem(list, 1);
  EXPECT_FALSE(list->Dropped());
  EXPECT_EQ(Shown(), (Strings{u"a", u"a"}));
  EXPECT_EQ(Events, (std::vector<std::string>{"select 2 1 ya [ya]", "before", "done"}));
  EXPECT_EQ(G->St().GetFilterCol(), -1);
  EXPECT_EQ(G->GetRow(), 1);
  // The header stays.
  EXPECT_EQ(G->GetFixedRows(), 1);
  EXPECT_EQ(G->GetCells(1, 0), u"H1");
  EXPECT_EQ(G->GetTopRow(), 1);
  // A value with a blank filters as a quoted condition; "(All)" takes the column's filter away.
  Events.clear();
  ClickFilterButton(1);
  ClickItem(G->GetFilterDropList(), 3);
  EXPECT_EQ(G->GetFilter()->GetCount(), 2);
  EXPECT_EQ(G->GetFilter()->GetColFilter(1)->GetCondition(), u"\"c d\"");
  EXPECT_TRUE(Shown().empty());
  ClickFilterButton(2);
  ClickItem(G->GetFilterDropList(), 0);
  EXPECT_EQ(Shown(), (Strings{u"c d"}));
  EXPECT_FALSE(G->GetFilter()->HasFilter(2));
  ClickFilterButton(1);
  ClickItem(G->GetFilterDropList(), 0);
  EXPECT_EQ(Shown(), (Strings{u"a", u"b", u"a", u"c d"}));
}

// A grid made in code keeps its header row when the drop-down's filter takes rows away.
TEST_F(FilterDropDown, TheListStaysOnTheScreensWorkArea) {
  Fill({u"a", u"b", u"c"});
  ShowGrid(true);
  const TRect area = Screen->GetWorkAreaRect();
  // The form hangs over the work area's bottom-right corner: below the header, the list would leave it.
  Form->SetBounds(area.right - 150, area.bottom - 40, Form->GetWidth(), Form->GetHeight());
  Pump();
  ClickFilterButton(2);
  TDropList* list = G->GetFilterDropList();
  ASSERT_TRUE(list->Dropped());
  TRect bounds;
  GetWindowRect(list->GetHandle(), &bounds);
  // Without the rule the list would start right of the work area and end below it.
  const TPoint corner = G->ClientToScreen(TPoint{G->CellRect(2, 0).right, G->CellRect(2, 0).top});
  ASSERT_GT(corner.x - 16 + (bounds.right - bounds.left), area.right)
      << area.right << " " << corner.x << " " << Form->GetLeft() << " " << bounds.left;
  ASSERT_GT(corner.y + 16 + (bounds.bottom - bounds.top), area.bottom) << area.bottom << " " << corner.y;
  EXPECT_GT(bounds.right - bounds.left, 0);
  EXPECT_GE(bounds.left, area.left);
  EXPECT_GE(bounds.top, area.top);
  EXPECT_LE(bounds.right, area.right);
  EXPECT_LE(bounds.bottom, area.bottom);
  // Away from the edges it stays below the header cell.
  Press(VK_ESCAPE);
  ASSERT_FALSE(list->Dropped());
  Form->SetBounds(area.left + 10, area.top + 10, Form->GetWidth(), Form->GetHeight());
  Pump();
  ClickFilterButton(2);
  ASSERT_TRUE(list->Dropped());
  GetWindowRect(list->GetHandle(), &bounds);
  const TPoint cell = G->ClientToScreen(TPoint{G->CellRect(2, 0).right, G->CellRect(2, 0).top});
  EXPECT_EQ(bounds.left, cell.x - 16);
  EXPECT_EQ(bounds.top, cell.y + 16);
}

TEST_F(FilterDropDown, HeaderStaysOnGridWithDefaultFixedRows) {
  G->SetRowCount(4);
  G->SetCells(1, 0, u"H1");
  for (Integer r = 1; r < 4; ++r) G->SetCells(1, r, r == 2 ? u"b" : u"a");
  ShowGrid(true);
  G->ShowFilterDropDown(1);
  ClickItem(G->GetFilterDropList(), 2);
  EXPECT_EQ(G->GetFixedRows(), 1);
  EXPECT_EQ(G->GetCells(1, 0), u"H1");
  EXPECT_EQ(Shown(), (Strings{u"b"}));
}

TEST_F(FilterDropDown, KeysChooseAndEscapeAndPressOutsideClose) {
  Fill({u"a", u"b", u"c"});
  ShowGrid(true);
  Record();
  ClickFilterButton(1);
  Press(VK_DOWN);
  Press(VK_DOWN);
  Press(VK_RETURN);
  EXPECT_EQ(Shown(), (Strings{u"b"}));
  // Escape: closed, nothing changes; a press outside: closed with OnFilterClose.
  Events.clear();
  ClickFilterButton(2);
  ASSERT_TRUE(G->GetFilterDropList()->Dropped());
  Press(VK_ESCAPE);
  EXPECT_FALSE(G->GetFilterDropList()->Dropped());
  EXPECT_TRUE(G->Focused());
  ClickFilterButton(3);
  ASSERT_TRUE(G->GetFilterDropList()->Dropped());
  ClickAt(Form, 490, 390);
  EXPECT_FALSE(G->GetFilterDropList()->Dropped());
  EXPECT_EQ(Events, (std::vector<std::string>{"close 3"}));
  EXPECT_EQ(G->St().GetFilterCol(), -1);
  EXPECT_EQ(Shown(), (Strings{u"b"}));
  EXPECT_EQ(G->GetFilter()->GetCount(), 1);
}

// The lists hang below their header cell: when the grid's form moves they close as on a press
// outside (OnFilterClose, no filter change); a form that only resizes, or another form that
// moves, leaves them open. The grid losing the focus closes them too.
TEST_F(FilterDropDown, ListsCloseWhenTheirFormMovesOrTheGridLosesFocus) {
  Fill({u"a", u"b", u"c"});
  auto* edit = Add<TEdit>(Form, 10, 385, 100, 14);
  TForm* other = NewForm(100, 100);
  other->Show();
  ShowGrid(true);
  Record();
  for (bool check : {false, true}) {
    SCOPED_TRACE(check);
    G->SetFilterDropDownCheck(check);
    TCustomListBox* list = check ? static_cast<TCustomListBox*>(G->GetFilterCheckList()) : G->GetFilterDropList();
    auto dropped = [&] { return check ? G->GetFilterCheckList()->Dropped() : G->GetFilterDropList()->Dropped(); };
    Events.clear();
    ClickFilterButton(2);
    ASSERT_TRUE(dropped());
    other->SetLeft(other->GetLeft() + 30);
    Form->SetWidth(Form->GetWidth() + 10);
    Pump();
    EXPECT_TRUE(dropped());
    EXPECT_TRUE(list->GetVisible());
    Form->SetLeft(Form->GetLeft() + 25);
    Pump();
    EXPECT_FALSE(dropped());
    EXPECT_FALSE(list->GetVisible());
    EXPECT_NE(GetCapture(), list->GetHandle());
    EXPECT_EQ(Events, (std::vector<std::string>{"close 2"}));
    EXPECT_EQ(G->St().GetFilterCol(), -1);
    EXPECT_EQ(G->GetFilter()->GetCount(), 0);
    EXPECT_EQ(Shown().size(), 3u);
    Events.clear();
    G->SetFocus();
    ClickFilterButton(2);
    ASSERT_TRUE(dropped());
    edit->SetFocus();
    Pump();
    EXPECT_FALSE(dropped());
    EXPECT_EQ(Events, (std::vector<std::string>{"close 2"}));
    EXPECT_EQ(G->St().GetFilterCol(), -1);
  }
}

TEST_F(FilterDropDown, SingleColumnModeDropsOtherFilters) {
  Fill({u"a", u"b", u"a"});
  ShowGrid(true);
  for (bool multi : {true, false}) {
    SCOPED_TRACE(multi);
    G->SetFilterDropDownMultiCol(multi);
    G->RemoveAllFilters();
    ClickFilterButton(3);
    ClickItem(G->GetFilterDropList(), 1);   // "(All)", 1, 2, 3: row 1 alone
    ClickFilterButton(1);
    ClickItem(G->GetFilterDropList(), 1);   // "a" among the rows still listed
    EXPECT_EQ(G->GetFilter()->HasFilter(3), multi);
    EXPECT_EQ(Shown(), multi ? Strings{u"a"} : (Strings{u"a", u"a"}));
  }
}

TEST_F(FilterDropDown, CheckListTwoValuesThenAll) {
  Fill({u"a", u"b", u"c", u"a b"});
  G->SetFilterDropDownCheck(true);
  ShowGrid(true);
  Record();
  ClickFilterButton(1);
  TDropCheckList* list = G->GetFilterCheckList();
  ASSERT_TRUE(list->Dropped());
  ASSERT_EQ(list->GetCount(), 4);   // a, a b, b, c: no "(All)" in a check list
  ClickItem(list, 0, 5);
  ClickItem(list, 1, 5);
  EXPECT_TRUE(list->Dropped());
  ASSERT_EQ(G->GetFilter()->GetCount(), 1);
  const TFilterData* item = G->GetFilter()->GetItems(0);
  EXPECT_EQ(item->GetCondition(), u"a|\"a b\"");
  EXPECT_EQ(item->GetFriendlyName(), u"a|a b");
  EXPECT_EQ(item->GetOperation(), foNONE);
  EXPECT_EQ(Shown(), (Strings{u"a", u"a b"}));
  // Opening again shows the checks of the column's filter.
  Press(VK_ESCAPE);
  ClickFilterButton(1);
  EXPECT_TRUE(list->GetChecked(0));
  EXPECT_TRUE(list->GetChecked(1));
  EXPECT_FALSE(list->GetChecked(2));
  // Every value checked: no filter at all.
  ClickItem(list, 2, 5);
  ClickItem(list, 3, 5);
  EXPECT_EQ(G->GetFilter()->GetCount(), 0);
  EXPECT_EQ(Shown().size(), 4u);
  // fmLiteral joins the plain values.
  G->GetFilterDropDown()->SetMethod(fmLiteral);
  ClickItem(list, 3, 5);
  EXPECT_EQ(G->GetFilter()->GetItems(0)->GetCondition(), u"a|a b|b");
  EXPECT_EQ(G->GetFilter()->GetItems(0)->GetMethod(), fmLiteral);
  EXPECT_EQ(Shown(), (Strings{u"a", u"b", u"a b"}));
}

TEST_F(FilterDropDown, FilterDropDownRowStaysBelowFixedRows) {
  Fill({u"a"});
  G->SetFixedRows(1);
  G->SetFilterDropDownRow(1);
  EXPECT_EQ(G->GetFilterDropDownRow(), 0);
}

// Painting the header of a grid whose rows a filter took away asks whether each column has values
// to list: the first stored row answers it, the rows' whole list is built only when a list opens.
TEST_F(FilterDropDown, HeaderOfAnEmptiedGridListsOneValueWhenPainted) {
  Strings words;
  for (int i = 0; i < 40; ++i) words.push_back(u"w" + IntToStr(i));
  Fill(words);
  ShowGrid(true);
  G->NarrowDown(u"nothing", 1);
  ASSERT_EQ(G->GetRowCount(), G->GetFixedRows());
  ASSERT_EQ(G->NumHiddenRows(), 40);
  // The lists the paint's probes hand the handler, by column.
  std::vector<std::pair<Integer, Integer>> probed;
  G->OnGetColumnFilter = [&probed](TObject*, Integer Col, TStrings* L) { probed.emplace_back(Col, L->GetCount()); };
  G->Invalidate();
  Pump();
  ASSERT_FALSE(probed.empty());
  bool sawColumn1 = false;
  for (const auto& [col, count] : probed) {
    SCOPED_TRACE(col);
    sawColumn1 = sawColumn1 || col == 1;
    // "(All)" and the first stored row's value.
    EXPECT_LE(count, 2);
  }
  EXPECT_TRUE(sawColumn1);
  // The header still offers the button, and the list it opens holds every stored row's value.
  EXPECT_TRUE(G->BuildFilterList(1, true, false));
  G->OnGetColumnFilter = nullptr;
  EXPECT_EQ(List(1).size(), 41u);
  G->ShowFilterDropDown(1);
  ASSERT_TRUE(G->GetFilterDropList()->Dropped());
  EXPECT_EQ(G->GetFilterDropList()->GetCount(), 41);
  EXPECT_EQ(G->GetFilterDropList()->GetItems()->GetStrings(1), u"w0");
}

// ---- the filter edit row

class FilterEditRow : public FilterDropDown {
protected:
  void SetUp() override {
    FilterDropDown::SetUp();
    G->SetFilterDropDownAuto(false);
    Fill({u"abc", u"xab", u"ab", u"zzz", u"AB"});
    G->GetFilterEdit()->SetEnabled(true);
    ShowGrid(true);
  }
  // Types Text into the filter edit cell of column 1 and ends the edit with Enter.
  void TypeInCell(const String& Text) {
    const TRect cell = G->CellRect(1, 0);
    ClickAt(G, cell.left + 40, (cell.top + cell.bottom) / 2);
    Type(Text);
    Press(VK_RETURN);
  }
  // Picks the operator Index from the popup of column 1's glyph.
  void PickOperator(Integer Index) {
    const TRect cell = G->CellRect(1, 0);
    ClickAt(G, cell.left + 5, cell.top + 5);
    ASSERT_NE(G->St().GetFilterPopup(), nullptr);
    ASSERT_NE(G->St().GetFilterPopup()->GetPopupWindow(), nullptr);
    for (Integer i = 0; i <= Index; ++i) Press(VK_DOWN);
    Press(VK_RETURN);
  }
};

TEST_F(FilterEditRow, EachOperatorOnTypedValue) {
  TypeInCell(u"ab");
  EXPECT_EQ(G->GetCells(1, 0), u"ab");
  EXPECT_EQ(Shown(), (Strings{u"abc", u"xab", u"ab"}));   // contains, case-sensitively
  struct TCase {
    TFilterType Type;
    Strings Want;
  };
  const TCase cases[] = {
      {ftStartsWith, {u"abc", u"ab"}},      {ftEndsWith, {u"xab", u"ab"}},   {ftContains, {u"abc", u"xab", u"ab"}},
      {ftNotContains, {u"zzz", u"AB"}},     {ftEqual, {u"ab"}},              {ftNotEqual, {u"abc", u"xab", u"zzz", u"AB"}},
      {ftLargerThan, {u"abc", u"xab", u"zzz"}}, {ftSmallerThan, {u"AB"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Type));
    PickOperator(c.Type);
    EXPECT_EQ(G->GetFilter()->HasFilterType(1), c.Type);
    EXPECT_EQ(Shown(), c.Want);
  }
}

TEST_F(FilterEditRow, ClearEmptiesValueAndFiltersByNothing) {
  TypeInCell(u"ab");
  PickOperator(ftEqual);
  PickOperator(ftClear);
  EXPECT_EQ(G->GetCells(1, 0), u"");
  const TFilterData* item = G->GetFilter()->GetColFilter(1);
  EXPECT_FALSE(item->GetEnabled());
  EXPECT_EQ(item->GetFilterType(), ftContains);
  EXPECT_EQ(Shown().size(), 5u);
}

TEST_F(FilterEditRow, HandlerDefersTheFilterToTheDoneMessage) {
  std::vector<std::string> order;
  G->OnFilterEditUpdate = [&](TObject*, Integer Col, const String& Condition, TFilterType Type) {
    order.push_back("update " + std::to_string(Col) + " " + UTF8Encode(Condition) + " " + std::to_string(Type));
    G->SetDoAutoEditFilter(false);
  };
  G->OnFilterEditDone = [&](TObject*, Integer Col, const String& Condition, TFilterType Type) {
    order.push_back("done " + std::to_string(Col) + " " + UTF8Encode(Condition) + " " + std::to_string(Type));
  };
  G->SetCells(1, 0, u"ab");
  G->ApplyFilterEdit(1, ftStartsWith);
  order.push_back("returned");
  EXPECT_EQ(Shown().size(), 5u);
  Pump();
  EXPECT_EQ(order, (std::vector<std::string>{"update 1 ab 0", "returned", "done 1 ab 0"}));
  EXPECT_EQ(Shown().size(), 5u);
}

TEST_F(FilterEditRow, TurningOffClearsFilterAndRowAndRestoresHeaders) {
  TypeInCell(u"ab");
  EXPECT_LT(Shown().size(), 5u);
  G->GetColumnHeaders()->Add(u"H0");
  G->GetColumnHeaders()->Add(u"H1");
  G->GetFilterEdit()->SetEnabled(false);
  EXPECT_EQ(G->GetFilter()->GetCount(), 0);
  EXPECT_EQ(Shown().size(), 5u);
  EXPECT_EQ(G->GetCells(1, 0), u"H1");
}

TEST_F(FilterEditRow, RowGolden) {
  TypeInCell(u"ab");
  PickOperator(ftStartsWith);
  ExpectWindowMatchesGolden(G->GetHandle(), std::string(ZELK_TEST_DATA) + "/filter-edit-row.png", "filter-edit-row.png");
}

}  // namespace filter_dropdown_test
