// Filtering: the row test over every kind of cell text and method, the joins, applying and removing
// filter levels, narrow-down, and the filter file.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/data/NeoFilter.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/gridutil/NeoGridUtilFilter.h"
#include "lib/gridutil/NeoGridUtilText.h"
#include "lib/render/NeoHTMLText.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/TypInfo.h"
#include "platform/ui/ImgList.h"

namespace filter_test {

// A grid whose row test, level count and loading state the tests reach. It overrides the row test
// (to give the same answers), as a program's class may: a pass asks it for every row.
class TFilterGrid : public TNeoStringGrid {
public:
  using TNeoStringGrid::TNeoStringGrid;
  bool Match(Integer ARow) { return MatchFilter(ARow); }
  bool MatchFilter(Integer ARow) override { return TNeoStringGrid::MatchFilter(ARow); }
  Integer Level() const { return St().FFilterLevel; }
  void BeginLoading() { FComponentState.Include(csLoading); }
  void EndLoading() { FComponentState.Exclude(csLoading); }
};

class Filtering : public TGridTest<TFilterGrid> {
protected:
  void SetUp() override {
    TGridTest::SetUp();
    MakeGrid({.FormWidth = 500, .FormHeight = 400, .Bounds = {0, 0, 480, 380}, .ColCount = 3, .RowCount = 2});
  }
  void TearDown() override {
    TGridTest::TearDown();
    if (!Folder.empty()) std::filesystem::remove_all(Folder);
  }
  // Fixed row 0, then one normal row per text of column 1; column 0 numbers the rows, column 2
  // holds "x" + the text. Row heights are 20 + the row.
  void Fill(const std::vector<String>& Texts) {
    G->SetRowCount(static_cast<Integer>(Texts.size()) + 1);
    G->SetFixedRows(1);
    for (Integer r = 0; r < G->GetRowCount(); ++r) G->SetRowHeights(r, 20 + r);
    for (std::size_t i = 0; i < Texts.size(); ++i) {
      const auto r = static_cast<Integer>(i + 1);
      G->SetCells(0, r, IntToStr(r));
      G->SetCells(1, r, Texts[i]);
      G->SetCells(2, r, u"x" + Texts[i]);
    }
  }
  // Column 1 of every shown normal row.
  std::vector<String> Shown() {
    std::vector<String> s;
    for (Integer r = G->GetFixedRows(); r < G->GetRowCount(); ++r)
      if (G->GetRowHeights(r) > 0) s.push_back(G->GetCells(1, r));
    return s;
  }
  TFilterData* Item(Integer Col, const String& Condition) {
    TFilterData* item = G->GetFilter()->Add();
    item->SetColumn(static_cast<SmallInt>(Col));
    item->SetCondition(Condition);
    return item;
  }
  String Path(const std::string& Name) {
    if (Folder.empty()) {
      Folder = std::filesystem::temp_directory_path() /
               ("neogrid_filter_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
      std::filesystem::create_directories(Folder);
    }
    return UTF8ToString((Folder / Name).string());
  }
  std::string Bytes(const std::string& Name) {
    std::ifstream in(Folder / Name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void Write(const std::string& Name, const std::string& Content) {
    Path(Name);
    std::ofstream(Folder / Name, std::ios::binary) << Content;
  }

  std::filesystem::path Folder;
};

using Texts = std::vector<String>;

// ---- the filter items

TEST_F(Filtering, ItemsJoinByTheirPositionAndColumnQueriesFindTheFirstItem) {
  TFilter* f = G->GetFilter();
  EXPECT_EQ(f->Add()->GetOperation(), foNONE);
  EXPECT_EQ(f->Add()->GetOperation(), foAND);
  TFilterData* third = f->Add(2, u"a*", foOR);
  EXPECT_EQ(third->GetColumn(), 2);
  EXPECT_EQ(third->GetOperation(), foOR);
  EXPECT_EQ(f->Insert(0)->GetIndex(), 3) << "Insert appends";
  EXPECT_EQ(f->GetItems(3)->GetOperation(), foSHORT);
  third->SetFilterType(ftLargerThan);
  EXPECT_TRUE(f->HasFilter(2));
  EXPECT_FALSE(f->HasFilter(1));
  EXPECT_EQ(f->HasFilterType(2), ftLargerThan);
  EXPECT_EQ(f->HasFilterType(1), ftContains);
  EXPECT_EQ(G->St().FilterTypeOf(2), ftLargerThan);
  EXPECT_EQ(G->St().FilterTypeOf(1), 2);
  EXPECT_EQ(f->GetColFilter(2), third);
  TFilterData* made = f->GetColFilter(1);
  EXPECT_EQ(made->GetColumn(), 1);
  EXPECT_EQ(f->GetCount(), 5);
  EXPECT_TRUE(f->HasOtherFilter(0));
  f->RemoveColumnFilter(0);
  EXPECT_EQ(f->GetCount(), 2);
  EXPECT_TRUE(f->HasOtherFilter(2));
  f->RemoveColumnFilter(2);
  f->RemoveColumnFilter(1);
  EXPECT_FALSE(f->HasOtherFilter(5));
}

TEST_F(Filtering, AssignCopiesTheConditionButNotItsStateAndBuildConditionFollowsTheType) {
  TFilterData* a = Item(2, u"x");
  a->SetCaseSensitive(false);
  a->SetData(fcNormal);
  a->SetPrefix(u"p");
  a->SetSuffix(u"s");
  a->SetOperation(foXOR);
  a->SetRemoveAccented(true);
  a->SetEnabled(false);
  a->SetMethod(fmLiteral);
  a->SetFriendlyName(u"f");
  a->SetFilterType(ftEqual);
  TFilterData* b = G->GetFilter()->Add();
  b->Assign(a);
  EXPECT_EQ(b->GetColumn(), 2);
  EXPECT_EQ(b->GetCondition(), u"x");
  EXPECT_FALSE(b->GetCaseSensitive());
  EXPECT_EQ(b->GetData(), fcNormal);
  EXPECT_EQ(b->GetPrefix(), u"p");
  EXPECT_EQ(b->GetSuffix(), u"s");
  EXPECT_EQ(b->GetOperation(), foXOR);
  EXPECT_TRUE(b->GetRemoveAccented());
  EXPECT_TRUE(b->GetEnabled());
  EXPECT_EQ(b->GetMethod(), fmExpression);
  EXPECT_EQ(b->GetFriendlyName(), u"");
  EXPECT_EQ(b->GetFilterType(), ftStartsWith);

  const struct {
    TFilterType Type;
    const char16_t* Value;
    const char16_t* Condition;
  } cases[] = {
      {ftStartsWith, u"ab", u"ab*"},        {ftEndsWith, u"ab", u"*ab"},       {ftContains, u"ab", u"*ab*"},
      {ftNotContains, u"ab", u"!*ab*"},     {ftEqual, u"ab", u"ab"},           {ftNotEqual, u"ab", u"!ab"},
      {ftLargerThan, u"5", u">5"},          {ftSmallerThan, u"5", u"<5"},      {ftClear, u"ab", u"old"},
      {ftNone, u"ab", u"old"},              {ftContains, u"a b", u"*\"a b\"*"}, {ftEqual, u"a b", u"\"a b\""},
  };
  for (const auto& c : cases) {
    b->SetCondition(u"old");
    b->SetFilterType(c.Type);
    b->BuildCondition(c.Value);
    EXPECT_EQ(b->GetCondition(), c.Condition) << c.Type;
  }
}

TEST_F(Filtering, FilterItemsArePublishedInTheirOrder) {
  RegisterNeoStringGridRtti();
  std::vector<String> names;
  for (PPropInfo p : GetPropList(TFilterData::StaticClass())) names.push_back(p->Name);
  const std::vector<String> expected{u"Column", u"Condition", u"CaseSensitive", u"Data",   u"Enabled",
                                     u"Prefix", u"Suffix",    u"Operation",     u"Method", u"RemoveAccented"};
  EXPECT_EQ(names, expected);
}

// ---- the row test

// One cell, one item: Data x Method x prefix/suffix x RemoveAccented x CaseSensitive.
TEST_F(Filtering, TheRowTestReadsTheTextItsDataNamesAndMatchesItByMethod) {
  Fill({u""});
  G->OnGetDisplText = [](TObject*, Integer ACol, Integer ARow, String& Value) {
    if (ACol == 1 && ARow == 1 && Value == u"stored") Value = u"shown";
  };
  const struct {
    const char16_t* Cell;
    TFilterCells Data;
    TFilterMethod Method;
    const char16_t* Condition;
    const char16_t* Prefix;
    const char16_t* Suffix;
    bool Accents;
    bool Case;
    bool Expected;
  } cases[] = {
      {u"stored", fcVirtual, fmExpression, u"shown", u"", u"", false, true, true},
      {u"stored", fcVirtual, fmExpression, u"stored", u"", u"", false, true, false},
      {u"stored", fcNormal, fmExpression, u"stored", u"", u"", false, true, true},
      {u"stored", fcCalculated, fmExpression, u"shown", u"", u"", false, true, true},
      {u"<b>bold</b>", fcVirtual, fmExpression, u"bold", u"", u"", false, true, true},
      {u"<b>bold</b>", fcNormal, fmExpression, u"bold", u"", u"", false, true, false},
      {u"<b>bold</b>", fcStripHTML, fmExpression, u"bold", u"", u"", false, true, true},
      {u"Apple", fcNormal, fmExpression, u"apple", u"", u"", false, true, false},
      {u"Apple", fcNormal, fmExpression, u"apple", u"", u"", false, false, true},
      {u"Apple", fcNormal, fmLiteral, u"apple", u"", u"", false, false, false},
      {u"Apple", fcNormal, fmLiteral, u"Apple", u"", u"", false, false, true},
      {u"Crème", fcNormal, fmExpression, u"Creme", u"", u"", false, true, false},
      {u"Crème", fcNormal, fmExpression, u"Creme", u"", u"", true, true, true},
      {u"Creme", fcNormal, fmLiteral, u"Crème", u"", u"", true, true, true},
      {u"EUR 12", fcNormal, fmExpression, u"12", u"EUR", u"", false, true, false},
      {u"  EUR12", fcNormal, fmExpression, u"12", u"EUR", u"", false, true, true},
      {u"EUR12", fcNormal, fmExpression, u"12", u"EUR", u"", false, true, true},
      {u"12 kg", fcNormal, fmExpression, u">10", u"", u" kg", false, true, true},
      {u"12 kg", fcNormal, fmExpression, u"12", u"", u"kg", false, true, false},
      {u"12kgkg", fcNormal, fmExpression, u"12kgkg", u"", u"kg", false, true, true},
      {u"kg12kg", fcNormal, fmExpression, u"kg12kg", u"", u"kg", false, true, true},
      {u"12kg", fcNormal, fmExpression, u"12", u"", u"kg", false, true, true},
      {u"  padded  ", fcNormal, fmLiteral, u"padded", u"", u"", false, true, true},
      {u"anything", fcNormal, fmLiteral, u"", u"", u"", false, true, true},
      {u"", fcNormal, fmExpression, u"\"\"", u"", u"", false, true, true},
  };
  TFilterData* item = Item(1, u"");
  for (const auto& c : cases) {
    G->SetCells(1, 1, c.Cell);
    item->SetData(c.Data);
    item->SetMethod(c.Method);
    item->SetCondition(c.Condition);
    item->SetPrefix(c.Prefix);
    item->SetSuffix(c.Suffix);
    item->SetRemoveAccented(c.Accents);
    item->SetCaseSensitive(c.Case);
    EXPECT_EQ(G->Match(1), c.Expected) << UTF8Encode(String(c.Cell)) << " / " << UTF8Encode(String(c.Condition));
  }
}

// An empty shown text asks the column's format: an image style tests the image-list index ("-1"
// without one), and the prefix and suffix the handler gives replace the item's.
TEST_F(Filtering, AnEmptyShownCellIsMatchedByTheFormatTheColumnAsksFor) {
  Fill({u"", u"", u"x", u""});
  TImageList images(nullptr);
  G->SetGridImages(&images);
  const auto detach = ScopeExit([&] { G->SetGridImages(nullptr); });
  G->AddImageIdx(1, 1, 13, haLeft, vaTop);
  G->AddImageIdx(1, 4, 7, haLeft, vaTop);
  G->AddImageIdx(2, 4, 5, haLeft, vaTop);
  G->SetCells(2, 4, String());
  struct TAsked {
    Integer Col;
    String Prefix, Suffix;
    bool operator==(const TAsked&) const = default;
  };
  std::vector<TAsked> asked;
  TSortStyle style = ssAutomatic;
  String prefix, suffix;
  G->OnGetFormat = [&](TObject*, Integer ACol, TSortStyle& AStyle, String& APrefix, String& ASuffix) {
    asked.push_back({ACol, APrefix, ASuffix});
    AStyle = style;
    if (!prefix.empty()) APrefix = prefix;
    if (!suffix.empty()) ASuffix = suffix;
  };
  const struct {
    Integer Row, Col;
    TFilterCells Data;
    TSortStyle Style;
    const char16_t* Prefix;   // the handler's; empty keeps the item's ("p")
    const char16_t* Suffix;
    const char16_t* Condition;
    bool Expected, Asked;
  } cases[] = {
      {1, 1, fcVirtual, ssImages, u"", u"", u"13", true, true},
      {1, 1, fcVirtual, ssImages, u"", u"", u"\"\"", false, true},
      {2, 1, fcVirtual, ssImages, u"", u"", u"-1", true, true},        // no image
      {2, 1, fcVirtual, ssImages, u"", u"", u"\"\"", false, true},
      {1, 1, fcVirtual, ssAlphabetic, u"", u"", u"\"\"", true, true}, // another style: still empty
      {1, 1, fcVirtual, ssAlphabetic, u"", u"", u"13", false, true},
      {1, 1, fcVirtual, ssImages, u"1", u"", u"3", true, true},       // the handler's prefix goes
      {1, 1, fcVirtual, ssImages, u"", u"3", u"1", true, true},       // and its suffix
      {4, 1, fcVirtual, ssImages, u"", u"", u"7", true, true},
      {4, 2, fcVirtual, ssImages, u"", u"", u"5", true, true},
      {3, 1, fcVirtual, ssImages, u"", u"", u"x", true, false},       // a shown text asks nothing
      {1, 1, fcNormal, ssImages, u"", u"", u"\"\"", true, false},     // nor does the stored text
  };
  TFilterData* item = Item(1, u"");
  item->SetPrefix(u"p");
  item->SetSuffix(u"s");
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.Row << " col " << c.Col << " " << UTF8Encode(String(c.Condition)));
    asked.clear();
    style = c.Style;
    prefix = c.Prefix;
    suffix = c.Suffix;
    item->SetColumn(static_cast<SmallInt>(c.Col));
    item->SetData(c.Data);
    item->SetCondition(c.Condition);
    EXPECT_EQ(G->Match(c.Row), c.Expected);
    if (c.Asked)
      EXPECT_EQ(asked, (std::vector<TAsked>{{c.Col, u"p", u"s"}}));
    else
      EXPECT_TRUE(asked.empty());
  }
  // Applied over the rows: only the row whose image index is 13 stays.
  style = ssImages;
  prefix = suffix = String();
  item->SetColumn(1);
  item->SetData(fcVirtual);
  item->SetCondition(u"13");
  G->ApplyFilter();
  EXPECT_EQ(G->GetRowCount(), 2);
  EXPECT_EQ(G->GetCellImageIdx(1, 1), 13);
}

TEST_F(Filtering, PairEncodedCellsAreDecodedBeforeMatching) {
  Fill({u""});
  G->SetCells(1, 1, EncodePairEncodedText(u"aéb"));
  Item(1, u"aéb")->SetData(fcNormal);
  EXPECT_TRUE(G->Match(1));
}

// The row test reads a stored cell in place when nothing changes its shown text; every item over
// every kind of cell answers as it does through a text event that leaves the text as it is.
TEST_F(Filtering, TheStoredTextReadInPlaceMatchesAsTheShownTextDoes) {
  const Texts cells{u"<b>abc</b> 12",  u"  abc  ", u"1.234,5", u"1,234.5", u"600",  u"499.99", u"-7",
                    u"12/03/2024",     u"",        u" ",       u"EUR 512", u"512 kg", u"Crème", u"a|b",
                    u"xyabcz",         u"ABC",     u"",        u"abc base", u"tail"};
  Fill(cells);
  G->SetCells(1, 17, EncodePairEncodedText(u"aéb abc"));
  G->MergeCells(1, 18, 1, 2);   // row 19 shows row 18's text in column 1
  G->HideRows(4, 5);
  const struct {
    TFilterCells Data;
    TFilterMethod Method;
    const char16_t* Condition;
    const char16_t* Prefix;
    const char16_t* Suffix;
    bool Accents, Case;
  } items[] = {
      {fcVirtual, fmExpression, u"*abc*", u"", u"", false, true},
      {fcVirtual, fmExpression, u"*ABC*", u"", u"", false, false},
      {fcVirtual, fmExpression, u"> 500", u"", u"", false, true},
      {fcVirtual, fmExpression, u"<=1.234,5", u"", u"", false, true},
      {fcVirtual, fmExpression, u">10/03/2024", u"", u"", false, true},
      {fcVirtual, fmExpression, u">500", u"EUR ", u" kg", false, true},
      {fcVirtual, fmExpression, u"\"\"", u"", u"", false, true},
      {fcVirtual, fmExpression, u"!*a*", u"", u"", false, true},
      {fcVirtual, fmExpression, u"creme", u"", u"", true, false},
      {fcVirtual, fmLiteral, u"a|abc|600", u"", u"", false, true},
      {fcVirtual, fmLiteral, u"\"\"", u"", u"", false, true},
      {fcNormal, fmExpression, u"*abc*", u"", u"", false, true},
      {fcNormal, fmExpression, u"<0", u"", u"", false, true},
      {fcStripHTML, fmExpression, u"abc*", u"", u"", false, true},
      {fcRow, fmExpression, u"abc", u"", u"", false, true},
  };
  TFilterData* item = Item(1, u"");
  for (const auto& i : items) {
    item->SetData(i.Data);
    item->SetMethod(i.Method);
    item->SetCondition(i.Condition);
    item->SetPrefix(i.Prefix);
    item->SetSuffix(i.Suffix);
    item->SetRemoveAccented(i.Accents);
    item->SetCaseSensitive(i.Case);
    std::vector<bool> inPlace, shown;
    G->OnGetDisplText = nullptr;
    for (Integer r = 1; r < G->GetRowCount(); ++r) inPlace.push_back(G->Match(r));
    G->OnGetDisplText = [](TObject*, Integer, Integer, String&) {};
    for (Integer r = 1; r < G->GetRowCount(); ++r) shown.push_back(G->Match(r));
    EXPECT_EQ(inPlace, shown) << UTF8Encode(String(i.Condition));
  }
  // And over the rows in one pass, the conditions compiled once.
  item->SetData(fcVirtual);
  item->SetMethod(fmExpression);
  item->SetPrefix(u"");
  item->SetSuffix(u"");
  item->SetRemoveAccented(false);
  item->SetCondition(u"*abc*");
  G->OnGetDisplText = nullptr;
  G->ApplyFilter();
  const Texts applied = Shown();
  // The merged cell's second row shows its first row's text.
  EXPECT_EQ(applied, (Texts{u"<b>abc</b> 12", u"  abc  ", u"xyabcz", EncodePairEncodedText(u"aéb abc"), u"abc base",
                            u"tail"}));
  G->RemoveAllFilters();
  Item(1, u"*abc*");
  G->OnGetDisplText = [](TObject*, Integer, Integer, String&) {};
  G->ApplyFilter();
  EXPECT_EQ(Shown(), applied);
}

// A grid of the plain class tests the rows of a pass in place, holding what it read between rows;
// a descendant's grid goes through MatchFilter row by row. Both take away the rows the row test
// rejects, for every kind of item alone and joined, over cells of every kind and more rows than a
// page of the cell store holds, with shown texts from an event and with cell properties too.
TEST_F(Filtering, APlainGridTakesAwayTheRowsItsRowTestRejects) {
  const Texts cells{u"<b>abc</b> 12", u"  abc  ", u"1.234,5", u"600", u"499.99", u"-7", u"", u" ", u"EUR 512",
                    u"512 kg", u"Crème", u"a|b", u"xyabcz", u"ABC", EncodePairEncodedText(u"aéb abc"), u"tail"};
  constexpr Integer Rows = 9000;
  auto* plain = AddGrid<TNeoStringGrid>({.Bounds = {0, 0, 200, 100}, .ColCount = 3});
  for (TNeoStringGrid* grid : {static_cast<TNeoStringGrid*>(G), plain}) {
    grid->SetRowCount(Rows + 1);
    grid->SetFixedRows(1);
    for (Integer r = 1; r <= Rows; ++r) {
      grid->SetCells(0, r, IntToStr(r));
      grid->SetCells(1, r, cells[static_cast<std::size_t>(r) % cells.size()]);
      grid->SetCells(2, r, IntToStr(r % 1000));
    }
  }
  struct TItemCase {
    Integer Column;
    const char16_t* Condition;
    TFilterOperation Operation = foNONE;
    TFilterCells Data = fcVirtual;
    TFilterMethod Method = fmExpression;
    const char16_t* Prefix = u"";
    bool Accents = false, Case = true, Enabled = true;
  };
  const std::vector<std::vector<TItemCase>> filters{
      {{1, u"*abc*"}},
      {{1, u"*abc*"}, {2, u"> 500", foAND}},
      {{1, u"!*a*"}, {2, u"<100", foOR}},
      {{1, u"*ABC*", foNONE, fcVirtual, fmExpression, u"", false, false}, {2, u"*5*", foXOR, fcNormal}},
      {{2, u"*1*", foSHORT}, {1, u"*b*", foSHORT}, {2, u"*7*", foAND, fcVirtual, fmExpression, u"", false, true, false}},
      {{1, u"\"\""}},
      {{1, u"a|abc|600", foNONE, fcVirtual, fmLiteral}},
      {{1, u">500", foNONE, fcVirtual, fmExpression, u"EUR "}},
      {{1, u"creme", foNONE, fcVirtual, fmExpression, u"", true, false}},
      {{1, u"abc", foNONE, fcRow}, {1, u"*b*", foAND, fcNormal}},
  };
  for (const bool shownByEvent : {false, true}) {
    for (const bool cellProperties : {false, true}) {
      if (cellProperties) {
        G->GetCellProperties(1, 2)->SetAlignment(taRightJustify);
        plain->GetCellProperties(1, 2)->SetAlignment(taRightJustify);
      }
      for (TNeoStringGrid* grid : {static_cast<TNeoStringGrid*>(G), plain}) {
        if (shownByEvent)
          grid->OnGetDisplText = [](TObject*, Integer, Integer, String&) {};
        else
          grid->OnGetDisplText = nullptr;
      }
      for (const std::vector<TItemCase>& filter : filters) {
        for (TNeoStringGrid* grid : {static_cast<TNeoStringGrid*>(G), plain}) {
          for (const TItemCase& c : filter) {
            TFilterData* item = grid->GetFilter()->Add(c.Column, c.Condition, c.Operation);
            item->SetData(c.Data);
            item->SetMethod(c.Method);
            item->SetPrefix(c.Prefix);
            item->SetRemoveAccented(c.Accents);
            item->SetCaseSensitive(c.Case);
            item->SetEnabled(c.Enabled);
          }
        }
        Texts kept;
        for (Integer r = 1; r <= Rows; ++r)
          if (G->Match(r)) kept.push_back(IntToStr(r));
        plain->ApplyFilter();
        Texts shown;
        for (Integer r = 1; r < plain->GetRowCount(); ++r) shown.push_back(plain->GetCells(0, r));
        EXPECT_EQ(shown, kept) << UTF8Encode(String(filter.front().Condition)) << ", " << filter.size() << " item(s)"
                               << (shownByEvent ? ", shown by an event" : "") << (cellProperties ? ", cell properties" : "");
        plain->RemoveAllFilters();
        G->GetFilter()->Clear();
      }
    }
  }
}

// A program's row test that also takes away every third row.
class TThirdRowsOutGrid : public TNeoStringGrid {
public:
  using TNeoStringGrid::TNeoStringGrid;
protected:
  bool MatchFilter(Integer ARow) override { return ARow % 3 != 0 && TNeoStringGrid::MatchFilter(ARow); }
};

// A pass asks a descendant's row test for every row, also where the grid's own would test the
// row in place.
TEST_F(Filtering, APassAsksADescendantsRowTest) {
  constexpr Integer Rows = 3000;
  auto* grid = AddGrid<TThirdRowsOutGrid>({.Bounds = {0, 0, 200, 100}, .ColCount = 2, .RowCount = Rows + 1});
  grid->SetFixedRows(1);
  for (Integer r = 1; r <= Rows; ++r) {
    grid->SetCells(0, r, IntToStr(r));
    grid->SetCells(1, r, r % 2 ? u"odd" : u"even");
  }
  grid->GetFilter()->Add(1, u"odd", foNONE);
  grid->ApplyFilter();
  Texts expected, shown;
  for (Integer r = 1; r <= Rows; ++r)
    if (r % 2 && r % 3 != 0) expected.push_back(IntToStr(r));
  for (Integer r = 1; r < grid->GetRowCount(); ++r) shown.push_back(grid->GetCells(0, r));
  EXPECT_EQ(shown, expected);
}

// The whole-row text as the row test builds it, and its test: the stored cells each followed by
// CR LF (with ignored columns: "," before each other cell), trimmed, folded when asked, decoded,
// ASCII-upper-cased and searched for the upper-cased condition, or from the start: at the start or
// after the separator.
bool RowTextMatches(TNeoStringGrid& Grid, Integer ARow, const String& Condition, bool Accents) {
  const bool lines = Grid.GetIgnoreColumns()->GetCount() == 0;
  String t;
  for (Integer c = 0; c < Grid.GetColCount(); ++c) {
    if (lines)
      t += Grid.GetCells(c, ARow) + u"\r\n";
    else if (!Grid.IsIgnoredColumn(c))
      t += u"," + Grid.GetCells(c, ARow);
  }
  t = Trim(t);
  String condition = Condition;
  if (Accents) {
    t = FoldToLatin1(t);
    condition = FoldToLatin1(condition);
  }
  if (t.find(u"|\\") != String::npos) t = DecodePairEncodedText(t);
  t = UpperCase(t);
  condition = UpperCase(condition);
  if (!Grid.GetNarrowDownFromStart()) return t.find(condition) != String::npos;
  return t.starts_with(condition) || t.find((lines ? u"\n" : u",") + condition) != String::npos;
}

// The whole-row test and a pass of it give the rows the text built above matches, over cells with
// accents, markup, pair-encoded characters, blanks at the ends, empty cells and a row longer than
// folding keeps, with every setting that changes the text or its test.
TEST_F(Filtering, TheWholeRowTestMatchesTheRowTextAsBuiltFromTheCells) {
  const std::vector<String> cells{u"Alpha",     u"  beta ", u"",        u"Cr\u00E8me br\u00FBl\u00E9e", u"<b>Gamma</b>",
                                  u"a,b",       u"DELTA",   u"\u00E9t\u00E9",   EncodePairEncodedText(u"\u4E2D beta"),
                                  u" ",        u"eta\r\nzeta", u"stra\u00DFe", u"mi|\\eta",
                                  // Past the characters folding keeps, within the row text.
                                  String(2046, u'x') + u"eta",
                                  // Longer cells: a match after eight characters, after a character
                                  // to fold or a pair; many first letters and no match.
                                  u"0123456eta", u"0123456789abETA", u"abcdefghij\u00E9 eta", u"abcdefgh|\\eta",
                                  u"eeeeeeeeeeeeeeeeeet", u"zz"};
  Fill(cells);
  // The cell "zz" once held a longer text with a match: nothing of it is left.
  const auto reused = static_cast<Integer>(cells.size());
  // A row whose text starts pair-encoded: the whole row text is decoded.
  G->SetCells(0, 13, EncodePairEncodedText(u"13"));
  const String conditions[] = {u"eta",  u"BETA", u"creme", u"cr\u00E8me", u"a,b", u"\u4E2D", u"<B>", u"",
                               u"xal",  u"1",    u"ZETA",  u"ete",      u"A",    u"stra", u"\u00DF"};
  auto* plain = AddGrid<TNeoStringGrid>({.Bounds = {0, 0, 200, 100}, .ColCount = 3});
  plain->SetRowCount(G->GetRowCount());
  plain->SetFixedRows(1);
  for (Integer r = 1; r < G->GetRowCount(); ++r)
    for (Integer c = 0; c < 3; ++c) plain->SetCells(c, r, G->GetCells(c, r));
  plain->SetCells(1, reused, u"zzETA");
  plain->SetCells(1, reused, u"zz");
  for (const bool ignored : {false, true}) {
    for (TNeoStringGrid* grid : {static_cast<TNeoStringGrid*>(G), plain}) {
      grid->GetIgnoreColumns()->Clear();
      if (ignored) grid->GetIgnoreColumns()->Add(2);
    }
    for (const bool fromStart : {false, true}) {
      G->SetNarrowDownFromStart(fromStart);
      plain->SetNarrowDownFromStart(fromStart);
      for (const bool accents : {false, true}) {
        for (const String& condition : conditions) {
          SCOPED_TRACE(UTF8Encode(condition) + (ignored ? ", column 2 ignored" : "") + (fromStart ? ", from the start" : "") +
                       (accents ? ", accents folded" : ""));
          G->GetFilter()->Clear();
          TFilterData* item = Item(-1, condition);
          item->SetData(fcRow);
          item->SetRemoveAccented(accents);
          Texts expected, matched, shown;
          for (Integer r = 1; r < G->GetRowCount(); ++r) {
            if (RowTextMatches(*G, r, condition, accents)) expected.push_back(G->GetCells(0, r));
            if (G->Match(r)) matched.push_back(G->GetCells(0, r));
          }
          EXPECT_EQ(matched, expected);
          plain->GetFilter()->Clear();
          TFilterData* plainItem = plain->GetFilter()->Add(-1, condition, foNONE);
          plainItem->SetData(fcRow);
          plainItem->SetRemoveAccented(accents);
          plain->ApplyFilter();
          for (Integer r = 1; r < plain->GetRowCount(); ++r) shown.push_back(plain->GetCells(0, r));
          EXPECT_EQ(shown, expected);
          plain->RemoveAllFilters();
        }
      }
    }
  }
}

// Code that runs during a pass of a plain grid changes what the later rows are tested with: an
// item changed by the progress event, and cells emptied or rewritten by it (after a row test of
// its own), also where the page of the cell store that the pass reads goes away.
TEST_F(Filtering, APlainGridTestsTheRowsAfterAProgressEventAsTheEventLeftThem) {
  constexpr Integer Rows = 10000, Page = grids::TCellStore::PageRows;
  auto* plain = AddGrid<TNeoStringGrid>({.Bounds = {0, 0, 200, 100}, .ColCount = 2, .RowCount = Rows + 1});
  plain->SetFixedRows(1);
  for (Integer r = 1; r <= Rows; ++r) plain->SetCells(1, r, u"a" + IntToStr(r));
  TFilterData* item = plain->GetFilter()->Add(1, u"a*", foNONE);
  Integer tested = 0;
  plain->OnFilterProgress = [&](TObject*, SmallInt) {
    ++tested;
    if (tested == 10) item->SetCondition(u"*0");
    if (tested == Page + 900) {   // the rows of the page being read and every later one are emptied
      EXPECT_FALSE(plain->FilterRow(Page + 4)) << "the row test within the event, on the page that goes";
      for (Integer r = Page; r <= Rows; ++r) plain->SetCells(1, r, u"");
      plain->SetCells(1, 9000, u"b0");
    }
  };
  plain->ApplyFilter();
  Texts shown;
  for (Integer r = 1; r < plain->GetRowCount(); ++r) shown.push_back(plain->GetCells(1, r));
  Texts expected{u"a1", u"a2", u"a3", u"a4", u"a5", u"a6", u"a7", u"a8", u"a9", u"a10"};
  for (Integer r = 20; r <= Page + 900; r += 10) expected.push_back(r < Page ? u"a" + IntToStr(r) : String());
  expected.push_back(u"b0");
  EXPECT_EQ(shown, expected);
}

// The Part's edge cases of the row test.
TEST_F(Filtering, LiteralListsEmptyCellPairsAndTheTrimBeforeThePrefix) {
  Fill({u"a", u"b", u"A", u"ab", u"", u"ABC 12", u"ABC12"});
  TFilterData* item = Item(1, u"a|b");
  item->SetMethod(fmLiteral);
  item->SetData(fcNormal);
  G->ApplyFilter();
  EXPECT_EQ(Shown(), (Texts{u"a", u"b"}));
  G->RemoveLastFilter();
  item = Item(1, u"\"\"");
  item->SetMethod(fmLiteral);
  G->ApplyFilter();
  EXPECT_EQ(Shown(), (Texts{u""}));
  G->RemoveAllFilters();
  // "ABC 12" trimmed, then "ABC" off: " 12" is matched.
  item = Item(1, u"\" 12\"");
  item->SetPrefix(u"ABC");
  G->ApplyFilter();
  EXPECT_EQ(Shown(), (Texts{u"ABC 12"}));
}

TEST_F(Filtering, TheWholeRowIsMatchedCaseInsensitivelyWithOrWithoutIgnoredColumns) {
  Fill({u"Alpha", u"beta", u"gamma"});
  TFilterData* item = Item(-1, u"ETA");
  item->SetData(fcRow);
  item->SetMethod(fmLiteral);
  item->SetCaseSensitive(true);
  item->SetPrefix(u"x");
  EXPECT_EQ((std::vector<bool>{G->Match(1), G->Match(2), G->Match(3)}), (std::vector<bool>{false, true, false}));
  // From the start: the row text starts with the condition or holds it after a line break.
  G->SetNarrowDownFromStart(true);
  item->SetCondition(u"xbe");
  EXPECT_TRUE(G->Match(2));
  item->SetCondition(u"eta");
  EXPECT_FALSE(G->Match(2));
  // Ignored columns: "," before every other cell, the separator ",".
  G->GetIgnoreColumns()->Add(0);
  item->SetCondition(u",BETA,");
  G->SetNarrowDownFromStart(false);
  EXPECT_TRUE(G->Match(2));
  item->SetCondition(u"2,");
  EXPECT_FALSE(G->Match(2)) << "column 0 is left out";
  G->SetNarrowDownFromStart(true);
  item->SetCondition(u"xbeta");
  EXPECT_TRUE(G->Match(2));
}

// Items [A foNONE, B foAND, C foOR] give (A and B) or C; a failing foSHORT item ends the test.
TEST_F(Filtering, ItemsJoinByTheirOperations) {
  Fill({u""});
  TFilterData* a = G->GetFilter()->Add(0, u"", foNONE);
  TFilterData* b = G->GetFilter()->Add(1, u"", foAND);
  TFilterData* c = G->GetFilter()->Add(2, u"", foOR);
  for (Integer bits = 0; bits < 8; ++bits) {
    const bool va = bits & 1, vb = bits & 2, vc = bits & 4;
    a->SetCondition(va ? u"" : u"none");
    b->SetCondition(vb ? u"" : u"none");
    c->SetCondition(vc ? u"" : u"none");
    EXPECT_EQ(G->Match(1), (va && vb) || vc) << bits;
  }
  a->SetCondition(u"none");
  a->SetOperation(foSHORT);
  c->SetCondition(u"");
  EXPECT_FALSE(G->Match(1)) << "foSHORT stops at the first failure";
  a->SetEnabled(false);
  EXPECT_TRUE(G->Match(1)) << "a disabled item is skipped";
  a->SetEnabled(true);
  a->SetOperation(foNONE);
  a->SetCondition(u"");
  b->SetOperation(foXOR);
  c->SetCondition(u"none");
  c->SetOperation(foAND);
  EXPECT_FALSE(G->Match(1)) << "true xor true";
  b->SetCondition(u"none");
  EXPECT_FALSE(G->Match(1)) << "(true xor false) and false";
  c->SetCondition(u"");
  EXPECT_TRUE(G->Match(1)) << "(true xor false) and true";
}

// Every mix of three operations, item results and disabled items gives the answer of the joins
// taken one item after the other, also where the answer is known before the last item (false
// before items that all join with foAND, true before items that all join with foOR).
TEST_F(Filtering, EveryMixOfJoinsAnswersAsTheJoinsTakenInTurn) {
  // Row 1 + m holds "y" in column i when bit i of m is set: item i matches it.
  G->SetRowCount(9);
  for (Integer m = 0; m < 8; ++m)
    for (Integer i = 0; i < 3; ++i) G->SetCells(i, 1 + m, (m >> i) & 1 ? u"y" : u"n");
  const TFilterOperation operations[] = {foSHORT, foNONE, foAND, foXOR, foOR};
  TFilterData* items[3];
  for (Integer i = 0; i < 3; ++i) items[i] = G->GetFilter()->Add(i, u"y", foNONE);
  for (Integer mix = 0; mix < 125 * 8; ++mix) {
    const Integer disabled = mix / 125;
    for (Integer i = 0, code = mix % 125; i < 3; ++i, code /= 5) {
      items[i]->SetOperation(operations[code % 5]);
      items[i]->SetEnabled(!((disabled >> i) & 1));
    }
    for (Integer m = 0; m < 8; ++m) {
      bool expected = true;
      for (Integer i = 0; i < 3; ++i) {
        if (!items[i]->GetEnabled()) continue;
        const bool match = (m >> i) & 1;
        switch (items[i]->GetOperation()) {
          case foSHORT:
          case foNONE: expected = match; break;
          case foAND: expected = expected && match; break;
          case foXOR: expected = expected != match; break;
          case foOR: expected = expected || match; break;
        }
        if (items[i]->GetOperation() == foSHORT && !match) break;
      }
      ASSERT_EQ(G->Match(1 + m), expected) << "mix " << mix << ", row " << 1 + m;
    }
  }
}

// An item whose answer no longer counts still has its shown text asked for, so that a text event
// hears of every row it would hear of otherwise.
TEST_F(Filtering, TheShownTextOfAnItemThatNoLongerCountsIsStillAskedFor) {
  Fill({u"a", u"b", u"c"});
  std::vector<Integer> asked;
  G->OnGetDisplText = [&](TObject*, Integer ACol, Integer ARow, String&) {
    if (ACol == 2) asked.push_back(ARow);
  };
  G->GetFilter()->Add(1, u"b", foNONE);
  G->GetFilter()->Add(2, u"x*", foAND);
  G->ApplyFilter();
  EXPECT_EQ(Shown(), (Texts{u"b"}));
  EXPECT_EQ(asked, (std::vector<Integer>{1, 2, 3}));
}

TEST_F(Filtering, TheCustomHandlerHasTheLastWordAlsoWithoutItems) {
  Fill({u"a", u"b", u"c"});
  std::vector<Integer> asked;
  G->OnCustomFilter = [&](TObject*, Integer ARow, bool& Accept) {
    asked.push_back(ARow);
    Accept = ARow != 2;
  };
  G->ApplyFilter();
  EXPECT_EQ(asked, (std::vector<Integer>{1, 2, 3}));
  EXPECT_EQ(Shown(), (Texts{u"a", u"c"}));
  G->RemoveAllFilters();
  G->OnCustomFilter = [&](TObject*, Integer, bool& Accept) { EXPECT_FALSE(Accept); Accept = true; };
  Item(1, u"none");
  EXPECT_TRUE(G->Match(1));
}

TEST_F(Filtering, AConditionThatRaisesFailsTheItem) {
  Fill({u"a"});
  G->OnGetDisplText = [](TObject*, Integer, Integer, String&) { throw EConvertError(u"no text"); };
  Item(1, u"*");
  EXPECT_FALSE(G->Match(1));
  G->GetFilter()->GetItems(0)->SetData(fcNormal);
  EXPECT_TRUE(G->Match(1));
}

// ---- applying and removing

TEST_F(Filtering, ApplyingHidesOneLevelAndReportsProgressSkippingNodeRows) {
  Fill({u"a1", u"b1", u"a2", u"b2", u"a3", u"b3", u"a4"});
  G->AddNode(6, 2);
  std::vector<SmallInt> progress;
  G->OnFilterProgress = [&](TObject*, SmallInt P) { progress.push_back(P); };
  Item(1, u"a*");
  G->ApplyFilter();
  EXPECT_EQ(G->Level(), 1);
  EXPECT_EQ(Shown(), (Texts{u"a1", u"a2", u"a3", u"b3", u"a4"})) << "the node row stays";
  // Six counted rows of n = 7: round(1/7*100) = 14 ... round(6/7*100) = 86, then once more.
  EXPECT_EQ(progress, (std::vector<SmallInt>{14, 29, 43, 57, 71, 86, 86}));
  EXPECT_FALSE(G->RemoveLastFilter());
  EXPECT_EQ(G->Level(), 0);
  EXPECT_EQ(G->GetFilter()->GetCount(), 0) << "the last item goes with its level";
  EXPECT_EQ(Shown(), (Texts{u"a1", u"b1", u"a2", u"b2", u"a3", u"b3", u"a4"}));
  EXPECT_EQ(G->GetRowHeights(2), 22);
  G->SetFilterNormalCellsOnly(false);
  Item(1, u"a*");
  G->ApplyFilter();
  EXPECT_EQ(Shown(), (Texts{u"a1", u"a2", u"a3", u"a4"}));
}

TEST_F(Filtering, ApplyingAndRemovingAgainAndAgainKeepsEveryRow) {
  Texts texts;
  for (Integer i = 0; i < 50; ++i) texts.push_back(IntToStr(i));
  Fill(texts);
  for (Integer round = 0; round < 3; ++round) {
    G->GetFilter()->Add(1, u"*3*", foNONE);
    G->ApplyFilter();
    EXPECT_EQ(Shown(), (Texts{u"3", u"13", u"23", u"30", u"31", u"32", u"33", u"34", u"35", u"36", u"37", u"38",
                              u"39", u"43"}));
    G->RemoveAllFilters();
    EXPECT_EQ(Shown(), texts);
  }
}

// The conditions are read once per pass; an item changed during the pass counts from the next row
// on, its condition as much as its case mode.
TEST_F(Filtering, AnItemChangedDuringAPassCountsFromTheNextRow) {
  Fill({u"a1", u"A2", u"A3", u"a4", u"A5", u"a6"});
  TFilterData* item = Item(1, u"a*");
  item->SetCaseSensitive(false);
  G->OnCustomFilter = [&](TObject*, Integer ARow, bool&) {
    if (ARow == 2) item->SetCaseSensitive(true);
    if (ARow == 4) item->SetCondition(u"A*");
  };
  G->ApplyFilter();
  EXPECT_EQ(Shown(), (Texts{u"a1", u"A2", u"a4", u"A5"}));
}

// Items added or deleted during a pass count from the next row on, like changed ones.
TEST_F(Filtering, AnItemAddedOrDeletedDuringAPassCountsFromTheNextRow) {
  Fill({u"a1", u"b2", u"a3", u"b4", u"a5", u"b6"});
  Item(1, u"*");
  G->OnCustomFilter = [&](TObject*, Integer ARow, bool&) {
    if (ARow == 2) G->GetFilter()->Add(1, u"a*", foAND);
    if (ARow == 4) G->GetFilter()->Delete(0);
  };
  G->ApplyFilter();
  EXPECT_EQ(Shown(), (Texts{u"a1", u"b2", u"a3", u"a5"}));
}

TEST_F(Filtering, FilterRowTakesOneRowAwayAtOnce) {
  Fill({u"a", u"b", u"c"});
  Item(1, u"!b");
  EXPECT_FALSE(G->FilterRow(1));
  EXPECT_TRUE(G->FilterRow(2));
  EXPECT_EQ(Shown(), (Texts{u"a", u"c"}));
  EXPECT_TRUE(G->IsHiddenRow(2));
  G->SetFilterType(ftSuppress);
  Item(1, u"!c")->SetOperation(foAND);
  EXPECT_TRUE(G->FilterRow(2));
  EXPECT_EQ(G->GetRowHeights(2), 0);
}

TEST_F(Filtering, SwitchingTheFilterOffRestoresTheRowsButKeepsTheLevel) {
  Fill({u"a", u"b", u"c", u"ab"});
  G->SetRow(4);
  Item(1, u"a*");
  G->SetFilterActive(true);
  EXPECT_TRUE(G->GetFilterActive());
  EXPECT_EQ(Shown(), (Texts{u"a", u"ab"}));
  EXPECT_LT(G->GetRow(), G->GetRowCount());
  G->SetFilterActive(false);
  EXPECT_EQ(Shown(), (Texts{u"a", u"b", u"c", u"ab"}));
  EXPECT_EQ(G->Level(), 1);
  EXPECT_EQ(G->GetFixedRows(), 1);
  G->RemoveAllFilters();
  EXPECT_EQ(G->Level(), 0);
  EXPECT_EQ(Shown(), (Texts{u"a", u"b", u"c", u"ab"}));
  // Suppressing: the rows keep their places at height 0 and come back with their heights.
  G->SetFilterType(ftSuppress);
  Item(1, u"a*");
  G->SetFilterActive(true);
  EXPECT_EQ(Shown(), (Texts{u"a", u"ab"}));
  EXPECT_EQ(G->GetRowCount(), 5);
  G->SetFilterActive(false);
  EXPECT_EQ(G->GetRowHeights(2), 22);
  EXPECT_EQ(Shown(), (Texts{u"a", u"b", u"c", u"ab"}));
}

TEST_F(Filtering, AFilterThatRejectsEveryRowLeavesTheFixedRowAndComesBackWhole) {
  Fill({u"a", u"b"});
  G->SetFixedRowAlways(true);
  Item(1, u"none");
  G->SetFilterActive(true);
  EXPECT_EQ(G->GetRowCount(), 1);
  EXPECT_EQ(G->GetFixedRows(), 1);
  EXPECT_EQ(G->NumHiddenRows(), 2);
  G->SetFilterActive(false);
  EXPECT_EQ(Shown(), (Texts{u"a", u"b"}));
  EXPECT_EQ(G->GetFixedRows(), 1);
  EXPECT_EQ(G->GetTopRow(), 1);
}

TEST_F(Filtering, TheFilterCannotBeSwitchedWhileTheGridLoads) {
  Fill({u"a", u"b"});
  Item(1, u"a");
  G->BeginLoading();
  G->SetFilterActive(true);
  G->EndLoading();
  EXPECT_FALSE(G->GetFilterActive());
  EXPECT_EQ(Shown(), (Texts{u"a", u"b"}));
}

// Mend: a level of three conditions leaves no condition behind.
TEST_F(Filtering, RemovingAllFiltersEmptiesTheFilterWhateverTheLevelsHeld) {
  Fill({u"a", u"b", u"c"});
  Item(1, u"!a");
  Item(1, u"!b");
  Item(0, u"<9");
  G->SetFilterActive(true);
  EXPECT_EQ(Shown(), (Texts{u"c"}));
  G->RemoveAllFilters();
  EXPECT_EQ(G->GetFilter()->GetCount(), 0);
  EXPECT_EQ(G->Level(), 0);
  G->SetFilterActive(false);
  G->SetFilterActive(true);
  EXPECT_EQ(Shown(), (Texts{u"a", u"b", u"c"}));
}

TEST_F(Filtering, RemoveLastFilterAnswersWhetherMoreThanOneLevelRemains) {
  Fill({u"abc", u"abd", u"acd", u"bcd"});
  Item(1, u"a*");
  G->ApplyFilter();
  Item(1, u"ab*");
  G->ApplyFilter();
  Item(1, u"abc");
  G->ApplyFilter();
  EXPECT_EQ(Shown(), (Texts{u"abc"}));
  EXPECT_TRUE(G->RemoveLastFilter());
  EXPECT_EQ(Shown(), (Texts{u"abc", u"abd"}));
  EXPECT_FALSE(G->RemoveLastFilter());
  EXPECT_EQ(Shown(), (Texts{u"abc", u"abd", u"acd"}));
  EXPECT_FALSE(G->RemoveLastFilter());
  EXPECT_FALSE(G->RemoveLastFilter());
  EXPECT_EQ(G->Level(), 0);
}

// ---- narrow-down

TEST_F(Filtering, NarrowingDownPushesALevelPerCharacterAndPopsItPerDeletedOne) {
  Fill({u"xa", u"ab", u"abc", u"abd", u"b", u"ABC"});
  G->NarrowDown(u"a", 1);
  EXPECT_TRUE(G->IsNarrowedDown());
  EXPECT_EQ(Shown(), (Texts{u"xa", u"ab", u"abc", u"abd", u"ABC"}));
  G->NarrowDown(u"ab", 1);
  G->NarrowDown(u"abc", 1);
  EXPECT_EQ(G->Level(), 3);
  EXPECT_EQ(Shown(), (Texts{u"abc", u"ABC"}));
  G->NarrowDown(u"ab", 1);
  EXPECT_EQ(G->Level(), 2) << "the c step alone is undone";
  EXPECT_EQ(Shown(), (Texts{u"ab", u"abc", u"abd", u"ABC"}));
  EXPECT_EQ(G->GetRowHeights(3), 24) << "abd keeps its height";
  G->NarrowDown(u"", 1);
  EXPECT_FALSE(G->IsNarrowedDown());
  EXPECT_EQ(G->Level(), 0);
  EXPECT_EQ(Shown(), (Texts{u"xa", u"ab", u"abc", u"abd", u"b", u"ABC"}));
  EXPECT_EQ(G->NumHiddenRows(), 0);
  // Case-sensitive and from the start.
  G->SetNarrowDownFromStart(true);
  G->NarrowDown(u"a", TNarrowDownOptions{ndCaseSensitive}, 1);
  EXPECT_EQ(Shown(), (Texts{u"ab", u"abc", u"abd"}));
  G->NarrowDown(u"", 1);
}

// Typing on after the text matched nothing still pushes a level per character, so that each
// Backspace shows exactly the rows of the text left in the box, and the filter says that text.
TEST_F(Filtering, NarrowingDownPastNoMatchPopsOneLevelPerDeletedCharacter) {
  Fill({u"kax", u"kab", u"kb", u"x"});
  const std::vector<std::pair<String, Texts>> steps = {
      {u"k", {u"kax", u"kab", u"kb"}}, {u"ka", {u"kax", u"kab"}}, {u"kax", {u"kax"}}, {u"kaxq", {}},
      {u"kaxqz", {}},                  {u"kaxq", {}},             {u"kax", {u"kax"}},  {u"ka", {u"kax", u"kab"}},
      {u"k", {u"kax", u"kab", u"kb"}}};
  for (const auto& [typed, rows] : steps) {
    G->NarrowDown(typed, 1);
    EXPECT_EQ(Shown(), rows) << "after " << UTF8Encode(typed);
    ASSERT_EQ(G->GetFilter()->GetCount(), 1);
    EXPECT_EQ(G->GetFilter()->GetItems(0)->GetCondition(), u"*" + typed + u"*") << "after " << UTF8Encode(typed);
    EXPECT_EQ(G->Level(), static_cast<Integer>(typed.size()));
  }
  G->NarrowDown(u"", 1);
  EXPECT_EQ(Shown(), (Texts{u"kax", u"kab", u"kb", u"x"}));
  EXPECT_EQ(G->Level(), 0);
  EXPECT_EQ(G->NumHiddenRows(), 0);
}

// Keys typed one character at a time (an emoji is one character of two units) and deleted again,
// against a plain model: after every step the shown rows are the model's, in order, each with its
// cells, height and object; the empty text shows every row. Keys in upper and lower case, with
// umlauts, an emoji, one every row holds and one none does.
TEST_F(Filtering, NarrowingDownKeyByKeyShowsThePlainModelsRowsWithTheirData) {
  const std::vector<String> texts{u"M\u00FCller e", u"M\u00DCLLER E", u"muller e",      u"Stra\u00DFe",
                                  u"smile \U0001F600", u"\U0001F600 e", u"Emoji \U0001F600 x", u"ABC e",
                                  u"abc e",            u"aBc d e",      u"e",                  u"zze"};
  Fill(texts);
  const auto rows = static_cast<Integer>(texts.size());
  for (Integer r = 1; r <= rows; ++r) G->GetCellProperties(2, r)->SetCellObject(static_cast<NativeUInt>(100 + r));
  // The rows whose column 1 holds Typed, case ignored, by their number.
  const auto model = [&](const String& Typed) {
    std::vector<Integer> shown;
    for (Integer r = 1; r <= rows; ++r)
      if (AnsiUpperCase(texts[static_cast<std::size_t>(r - 1)]).find(AnsiUpperCase(Typed)) != String::npos)
        shown.push_back(r);
    return shown;
  };
  const auto expectShown = [&](const String& Typed) {
    const std::vector<Integer> expected = model(Typed);
    ASSERT_EQ(G->GetRowCount() - 1, static_cast<Integer>(expected.size())) << "typed " << UTF8Encode(Typed);
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const Integer r = expected[i], d = static_cast<Integer>(i + 1);
      const String& text = texts[static_cast<std::size_t>(r - 1)];
      SCOPED_TRACE("typed " + UTF8Encode(Typed) + ", row " + std::to_string(r));
      EXPECT_EQ(G->GetCells(0, d), IntToStr(r));
      EXPECT_EQ(G->GetCells(1, d), text);
      EXPECT_EQ(G->GetCells(2, d), u"x" + text);
      EXPECT_EQ(G->GetRowHeights(d), 20 + r);
      EXPECT_EQ(G->GetObjectEx(2, d), static_cast<NativeUInt>(100 + r));
    }
  };
  // The characters of a key, an emoji's two units together.
  const auto characters = [](const String& Key) {
    std::vector<String> typed{String()};
    for (std::size_t i = 0; i < Key.size(); ++i) {
      const bool pair = Key[i] >= 0xD800 && Key[i] < 0xDC00 && i + 1 < Key.size();
      typed.push_back(typed.back() + Key.substr(i, pair ? 2 : 1));
      if (pair) ++i;
    }
    return typed;
  };
  const String keys[] = {u"m\u00FC",    u"M\u00DCL", u"stra\u00DF", u"\U0001F600", u"e \U0001F600", u"abc",
                         u"ABC E",      u"e",        u"q",          u"eq",         u"\u00FCq",      u""};
  for (const String& key : keys) {
    const std::vector<String> typed = characters(key);
    for (std::size_t k = 1; k < typed.size(); ++k) {
      G->NarrowDown(typed[k], 1);
      expectShown(typed[k]);
    }
    for (std::size_t k = typed.size(); k-- > 0;) {
      G->NarrowDown(typed[k], 1);
      expectShown(typed[k]);
    }
    EXPECT_EQ(G->NumHiddenRows(), 0) << UTF8Encode(key);
    EXPECT_EQ(G->Level(), 0) << UTF8Encode(key);
  }
}

TEST_F(Filtering, NarrowingDownWithSuppressedRowsRebuildsWhenACharacterIsDeleted) {
  Fill({u"ab", u"abc", u"b"});
  G->SetFilterType(ftSuppress);
  G->NarrowDown(u"a", 1);
  G->NarrowDown(u"ab", 1);
  G->NarrowDown(u"abc", 1);
  EXPECT_EQ(Shown(), (Texts{u"abc"}));
  G->NarrowDown(u"ab", 1);
  EXPECT_EQ(Shown(), (Texts{u"ab", u"abc"}));
  EXPECT_EQ(G->GetFilter()->GetCount(), 1);
  EXPECT_EQ(G->GetFilter()->GetItems(0)->GetCondition(), u"*ab*");
  G->NarrowDown(u"", 1);
  EXPECT_EQ(Shown(), (Texts{u"ab", u"abc", u"b"}));
}

TEST_F(Filtering, ABlankInANarrowDownTakesPartInMatchingOnEveryPath) {
  Fill({u"a b", u"ab", u"a bc", u"xa b"});
  G->NarrowDown(u"a ", 1);
  EXPECT_EQ(G->GetFilter()->GetItems(0)->GetCondition(), u"*\"a \"*");
  EXPECT_EQ(Shown(), (Texts{u"a b", u"a bc", u"xa b"}));
  G->NarrowDown(u"a b", 1);
  EXPECT_EQ(Shown(), (Texts{u"a b", u"a bc", u"xa b"}));
  G->NarrowDown(u"a bc", 1);
  EXPECT_EQ(Shown(), (Texts{u"a bc"}));
  G->NarrowDown(u"", 1);
  G->SetNarrowDownFromStart(true);
  G->NarrowDown(u"a b", 1);
  EXPECT_EQ(G->GetFilter()->GetItems(0)->GetCondition(), u"=\"a b\"*");
  EXPECT_EQ(Shown(), (Texts{u"a b", u"a bc"}));
  G->NarrowDown(u"", 1);
  // The whole row, accents folded away.
  G->SetNarrowDownFromStart(false);
  G->SetCells(2, 2, u"Zoë");
  G->NarrowDown(u"zoe", true, -1);
  EXPECT_EQ(G->GetFilter()->GetItems(0)->GetData(), fcRow);
  EXPECT_EQ(Shown(), (Texts{u"ab"}));
}

// Mend: ending a narrow-down keeps the rows a contracted node hides, with their texts.
TEST_F(Filtering, EndingANarrowDownKeepsTheRowsOfAContractedNode) {
  Fill({u"n", u"c1", u"c2", u"x", u"y"});
  G->AddNode(1, 3);
  G->ContractNode(1);
  ASSERT_EQ(G->NumHiddenRows(), 2);
  G->NarrowDown(u"x", 1);
  EXPECT_EQ(Shown(), (Texts{u"n", u"x"}));
  G->NarrowDown(u"", 1);
  EXPECT_EQ(G->NumHiddenRows(), 2);
  EXPECT_EQ(Shown(), (Texts{u"n", u"x", u"y"}));
  G->ExpandNode(1);
  EXPECT_EQ(Shown(), (Texts{u"n", u"c1", u"c2", u"x", u"y"}));
  EXPECT_EQ(G->GetCells(2, 3), u"xc2");
}

// Random typing, Backspace and new texts against a plain model: the rows shown are the node row
// and the rows outside the contracted node and the hidden row whose text holds the typed text in
// any case; ending the narrow-down brings every row back in its place with its cells. No row has a
// height of its own, so no row is suppressed either.
TEST_F(Filtering, NarrowingDownByRandomKeysShowsTheRowsAPlainModelHolds) {
  std::mt19937 random(20261214);
  const String letters = u"abcAB";
  std::vector<String> texts;
  for (Integer r = 1; r <= 60; ++r) {
    String t;
    for (auto n = 1 + random() % 4; n > 0; --n) t += letters[random() % letters.size()];
    texts.push_back(t);
  }
  G->SetRowCount(static_cast<Integer>(texts.size()) + 1);
  G->SetFixedRows(1);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    G->SetCells(1, static_cast<Integer>(i + 1), texts[i]);
    G->SetCells(2, static_cast<Integer>(i + 1), u"x" + texts[i]);
  }
  G->AddNode(1, 4);
  G->ContractNode(1);
  G->HideRow(20);
  const Integer apart = G->NumHiddenRows();
  ASSERT_EQ(apart, 4);
  const auto model = [&](const String& Typed) {
    Texts rows;
    const String upper = AnsiUpperCase(Typed);
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const auto r = static_cast<Integer>(i + 1);
      if ((r >= 2 && r <= 4) || r == 20) continue;
      if (r == 1 || AnsiUpperCase(texts[i]).find(upper) != String::npos) rows.push_back(texts[i]);
    }
    return rows;
  };
  String typed;
  for (int step = 0; step < 300; ++step) {
    const auto pick = random() % 20;
    if (pick < 10 || typed.empty())
      typed += String(1, u"abc"[random() % 3]);
    else if (pick < 17)
      typed.pop_back();
    else if (pick < 19)
      typed = String(1, u"abc"[random() % 3]) + (random() % 2 ? u"b" : u"");
    else
      typed.clear();
    G->NarrowDown(typed, 1);
    ASSERT_EQ(Shown(), model(typed)) << "step " << step << " typed " << UTF8Encode(typed);
    ASSERT_EQ(G->NumHiddenRows() - apart, static_cast<Integer>(model(u"").size() - model(typed).size()));
  }
  G->NarrowDown(u"", 1);
  EXPECT_EQ(Shown(), model(u""));
  EXPECT_EQ(G->NumHiddenRows(), apart);
  G->ExpandNode(1);
  G->UnHideRow(20);
  ASSERT_EQ(G->GetRowCount(), static_cast<Integer>(texts.size()) + 1);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const auto r = static_cast<Integer>(i + 1);
    EXPECT_EQ(G->GetCells(1, r), texts[i]) << "row " << r;
    EXPECT_EQ(G->GetCells(2, r), u"x" + texts[i]) << "row " << r;
    EXPECT_GT(G->GetRowHeights(r), 0) << "row " << r;
  }
}

// Narrowing down a grid that spans three pages of the cell store, on the whole row and on single
// columns, against a plain model of its cells: rows that hold nothing (the whole middle page among
// them), texts longer than a cell keeps in place, a column far past the others, and texts that ask
// for the general test (accents to fold, pair-encoded characters) between rows read in place.
// After every key the rows shown are the model's, in order, each with its cells, height and
// object; ending the narrow-down brings every row back in its place. Once with node and summary
// rows passed over (each row asks the grid whether it is one: the rows are tested one at a time)
// and once without (the rows are tested in runs).
TEST_F(Filtering, NarrowingDownAcrossThePagesOfTheStoreShowsThePlainModelsRows) {
  constexpr Integer Page = grids::TCellStore::PageRows, Rows = 2 * Page + 300, Far = 68;
  const Integer columns[] = {0, 1, 2, Far};
  std::mt19937 random(20261216);
  const String words[] = {u"a", u"ab", u"bA", u"cab", u"B", u"abc"};
  const String others[] = {u"", u"x", u"a long text past twelve units ab", u"cr\u00E8me", EncodePairEncodedText(u"\u4E2D ab"),
                           u"B\u00C4"};
  struct TModelRow {
    String Cells[4];   // of columns 0, 1, 2 and Far
    Integer Height = 0;
    NativeUInt Object = 0;
  };
  std::vector<TModelRow> model(Rows + 1);
  // A grid of the class itself: a descendant's row test is asked row by row.
  auto* grid = AddGrid<TNeoStringGrid>({.Bounds = {0, 0, 400, 300}, .ColCount = Far + 2});
  grid->SetRowCount(Rows + 1);
  grid->SetFixedRows(1);
  for (Integer r = 1; r <= Rows; ++r) {
    TModelRow& m = model[static_cast<std::size_t>(r)];
    m.Height = 18 + r % 5;
    grid->SetRowHeights(r, m.Height);
    // The middle page holds nothing at all, and every seventh row elsewhere nothing either.
    if ((r >= Page && r < 2 * Page) || r % 7 == 0) continue;
    m.Cells[0] = IntToStr(r);
    m.Cells[1] = words[random() % std::size(words)];
    m.Cells[2] = others[random() % std::size(others)];
    if (r % 5 == 0) m.Cells[3] = words[random() % std::size(words)];
    for (std::size_t c = 0; c < 4; ++c) grid->SetCells(columns[c], r, m.Cells[c]);
    if (r % 3 == 0) {
      m.Object = static_cast<NativeUInt>(1000 + r);
      grid->GetCellProperties(1, r)->SetCellObject(m.Object);
    }
  }
  // The rows of the model that hold Typed: on the whole row (every column, as the row text has
  // them), accents folded, case ignored; or in one column, case ignored.
  const auto holds = [&](const TModelRow& M, const String& Typed, Integer Column) {
    if (Column >= 0) {
      const std::size_t c = Column == Far ? 3 : static_cast<std::size_t>(Column);
      return AnsiUpperCase(M.Cells[c]).find(AnsiUpperCase(Typed)) != String::npos;
    }
    String row;
    for (Integer c = 0; c < grid->GetColCount(); ++c) {
      const auto at = std::find(std::begin(columns), std::end(columns), c);
      row += (at == std::end(columns) ? String() : M.Cells[at - std::begin(columns)]) + u"\r\n";
    }
    row = FoldToLatin1(Trim(row));
    if (row.find(u"|\\") != String::npos) row = DecodePairEncodedText(row);
    return UpperCase(row).find(UpperCase(FoldToLatin1(Typed))) != String::npos;
  };
  const auto expectShown = [&](const String& Typed, Integer Column) {
    std::vector<Integer> expected;
    for (Integer r = 1; r <= Rows; ++r)
      if (Typed.empty() || holds(model[static_cast<std::size_t>(r)], Typed, Column)) expected.push_back(r);
    const std::string trace = "typed " + UTF8Encode(Typed) + " on column " + std::to_string(Column);
    ASSERT_EQ(grid->GetRowCount() - 1, static_cast<Integer>(expected.size())) << trace;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const Integer r = expected[i], d = static_cast<Integer>(i + 1);
      const TModelRow& m = model[static_cast<std::size_t>(r)];
      for (std::size_t c = 0; c < 4; ++c)
        ASSERT_EQ(grid->GetCells(columns[c], d), m.Cells[c]) << trace << ", row " << r << ", column " << columns[c];
      ASSERT_EQ(grid->GetRowHeights(d), m.Height) << trace << ", row " << r;
      ASSERT_EQ(grid->GetObjectEx(1, d), m.Object) << trace << ", row " << r;
    }
  };
  const std::pair<String, Integer> keys[] = {{u"ab", -1}, {u"a", 1}, {u"b\u00E4", -1}, {u"abc", Far},
                                             {u"cr\u00E9m", -1}, {u"\u4E2D", -1}, {u"long", -1}, {u"q", -1}};
  for (const bool normalCellsOnly : {true, false}) {
    SCOPED_TRACE(normalCellsOnly ? "node and summary rows passed over" : "every row tested");
    grid->SetFilterNormalCellsOnly(normalCellsOnly);
    for (const auto& [key, column] : keys) {
      const TNarrowDownOptions options = column < 0 ? TNarrowDownOptions{ndRemoveAccented} : TNarrowDownOptions{};
      for (std::size_t k = 1; k <= key.size(); ++k) {
        grid->NarrowDown(key.substr(0, k), options, column);
        expectShown(key.substr(0, k), column);
      }
      for (std::size_t k = key.size(); k-- > 0;) {
        grid->NarrowDown(key.substr(0, k), options, column);
        expectShown(key.substr(0, k), column);
      }
      EXPECT_EQ(grid->NumHiddenRows(), 0);
    }
  }
}

// The whole-row narrowing read cell by cell, against a plain model: random texts 0 to 27 units
// long (shorter and longer than a block of the scan, and than a cell keeps in place), where the
// typed text's first letter stands in either case, more than once and at any place (the match
// perhaps only in the last block, which overlaps the one before it), beside blanks, '|', a
// pair-encoded character and an accented one. Keys typed, erased and typed anew, with accents
// folded and without; after every key the rows shown are the model's, in order, with their cells,
// and ending the narrowing brings every row back in its place.
TEST_F(Filtering, NarrowingDownTheWholeRowByRandomKeysShowsThePlainModelsRowsAtEveryTextLength) {
  constexpr Integer Rows = 400;
  std::mt19937 random(20261217);
  const String pieces[] = {u"a", u"b", u"A", u"B", u"x", u" ", u"|", u"\u00E1", EncodePairEncodedText(u"\u4E2D")};
  auto* grid = AddGrid<TNeoStringGrid>({.Bounds = {0, 0, 400, 300}, .ColCount = 2});
  grid->SetRowCount(Rows + 1);
  grid->SetFixedRows(1);
  std::vector<std::array<String, 2>> model(Rows + 1);
  for (Integer r = 1; r <= Rows; ++r)
    for (Integer c = 0; c < 2; ++c) {
      String& t = model[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      const auto length = random() % 28;
      // Mostly plain letters, so that most rows are read in place.
      while (t.size() < length) t += random() % 4 == 0 ? pieces[random() % std::size(pieces)] : pieces[random() % 5];
      grid->SetCells(c, r, t);
    }
  const auto holds = [&](const std::array<String, 2>& Cells, const String& Typed, bool Fold) {
    String row = Trim(Cells[0] + u"\r\n" + Cells[1] + u"\r\n");
    if (Fold) row = FoldToLatin1(row);
    if (row.find(u"|\\") != String::npos) row = DecodePairEncodedText(row);
    return UpperCase(row).find(UpperCase(Fold ? FoldToLatin1(Typed) : Typed)) != String::npos;
  };
  // The accents are folded or not for a whole text typed: only a text typed anew changes that.
  String typed;
  bool fold = true;
  for (int step = 0; step < 160; ++step) {
    const auto pick = random() % 10;
    if (pick < 5 || typed.empty()) {
      typed += String(1, u"abx"[random() % 3]);
    } else if (pick < 8) {
      typed.pop_back();
    } else {
      typed = String(1, u"ab"[random() % 2]);
      // A level kept from the text before (its first letter) was read with the accents as they were.
      if (const bool folding = random() % 2 == 0; folding != fold) {
        grid->NarrowDown(String(), -1);
        fold = folding;
      }
    }
    grid->NarrowDown(typed, fold ? TNarrowDownOptions{ndRemoveAccented} : TNarrowDownOptions{}, -1);
    std::vector<Integer> expected;
    for (Integer r = 1; r <= Rows; ++r)
      if (typed.empty() || holds(model[static_cast<std::size_t>(r)], typed, fold)) expected.push_back(r);
    const std::string trace = "step " + std::to_string(step) + " typed " + UTF8Encode(typed);
    ASSERT_EQ(grid->GetRowCount() - 1, static_cast<Integer>(expected.size())) << trace;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const auto& cells = model[static_cast<std::size_t>(expected[i])];
      for (Integer c = 0; c < 2; ++c)
        ASSERT_EQ(grid->GetCells(c, static_cast<Integer>(i + 1)), cells[static_cast<std::size_t>(c)])
            << trace << ", row " << expected[i];
    }
  }
  grid->NarrowDown(String(), -1);
  ASSERT_EQ(grid->GetRowCount(), Rows + 1);
  for (Integer r = 1; r <= Rows; ++r)
    for (Integer c = 0; c < 2; ++c)
      EXPECT_EQ(grid->GetCells(c, r), model[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]) << "row " << r;
}

// A filter of one plain "*text*" item on a column, the stored or the shown text, with case or
// without, negated or not, and a narrowing down on the column: a plain grid tests the rows in
// place in runs, handing a text to the general test only where it holds a unit that may need it.
// The rows left are those a plain model of the row test keeps (the shown text's markup made plain,
// trimmed, pair-encoded characters decoded, then the reference evaluation), in their order and
// with their cells, at text lengths below, at and past a block of the scan and a cell's own room
// and in long runs where the infix's first character stands almost everywhere, over case pairs
// that upper-case alike only outside ASCII (the dotless i, the long s, the sharp s, umlauts) and
// over emoji, CJK, markup and pair-encoded characters. Seeded, so that a failure repeats.
TEST_F(Filtering, AColumnsPlainInfixTestedInRunsKeepsThePlainModelsRows) {
  constexpr Integer Rows = 300;
  std::mt19937 random(20261217);
  const auto below = [&](std::size_t N) { return static_cast<std::size_t>(random() % N); };
  const String plain[] = {u"m", u"M", u"a", u"A", u"i", u"I", u"s", u"S", u"ma", u"x"};
  const String other[] = {u" ",       u"|",      u"<",           u"<b>",          u"</b>",     u"\u00E4",
                          u"\u00C4", u"\u00DF", u"\u0131",     u"\u017F",      u"\u4E2D",  u"\U0001F600",
                          u"&amp;",   u"|\\",   EncodePairEncodedText(u"\u00E4m"), u"-"};
  auto* grid = AddGrid<TNeoStringGrid>({.Bounds = {0, 0, 400, 300}, .ColCount = 3});
  grid->SetRowCount(Rows + 1);
  grid->SetFixedRows(1);
  std::vector<std::array<String, 3>> model(Rows + 1);
  for (Integer r = 1; r <= Rows; ++r)
    for (Integer c = 0; c < 3; ++c) {
      String& t = model[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      // Now and then a long run of m in either case, where a search of "mam" tries every place.
      if (below(10) == 0) t = String(60 + below(300), below(2) == 0 ? u'm' : u'M');
      const std::size_t length = t.size() + below(30);
      // Mostly plain letters, so that most rows are answered in place.
      while (t.size() < length) t += below(6) == 0 ? other[below(std::size(other))] : plain[below(std::size(plain))];
      grid->SetCells(c, r, t);
    }
  const auto keeps = [](String Text, const String& Condition, bool Shown, bool CaseSensitive) {
    if (Shown && Text.find(u"</") != String::npos) Text = HtmlToPlainText(Text);
    Text = Trim(Text);
    if (Text.find(u"|\\") != String::npos) Text = DecodePairEncodedText(Text);
    return EvalFilterExpression(Condition, Text, CaseSensitive);
  };
  const String infixes[] = {u"m",  u"M", u"a", u"ma", u"MA", u"i",      u"I", u"s",
                            u"S",  u"am", u"x", u"mam", u"MAM", u"\u00E4", u"|", u"-"};
  for (int step = 0; step < 120; ++step) {
    const String infix = infixes[below(std::size(infixes))];
    const bool narrow = below(4) == 0, shown = !narrow && below(2) == 0, caseSensitive = !narrow && below(2) == 0;
    const Integer column = static_cast<Integer>(below(3));
    const String condition = u"*" + infix + (!narrow && below(4) == 0 ? u"*!" : u"*");
    if (narrow) {
      grid->NarrowDown(infix, TNarrowDownOptions{}, column);
    } else {
      TFilterData* item = grid->GetFilter()->Add();
      item->SetColumn(static_cast<SmallInt>(column));
      item->SetData(shown ? fcVirtual : fcNormal);
      item->SetCaseSensitive(caseSensitive);
      item->SetCondition(condition);
      grid->ApplyFilter();
    }
    std::vector<Integer> expected;
    for (Integer r = 1; r <= Rows; ++r)
      if (keeps(model[static_cast<std::size_t>(r)][static_cast<std::size_t>(column)], condition, shown, caseSensitive))
        expected.push_back(r);
    const std::string trace = "step " + std::to_string(step) + " " + UTF8Encode(condition) + " on column " +
                              std::to_string(column) + (shown ? ", shown" : "") + (caseSensitive ? ", case" : "");
    ASSERT_EQ(grid->GetRowCount() - 1, static_cast<Integer>(expected.size())) << trace;
    for (std::size_t i = 0; i < expected.size(); ++i)
      for (Integer c = 0; c < 3; ++c)
        ASSERT_EQ(grid->GetCells(c, static_cast<Integer>(i + 1)),
                  model[static_cast<std::size_t>(expected[i])][static_cast<std::size_t>(c)])
            << trace << ", row " << expected[i];
    if (narrow)
      grid->NarrowDown(String(), column);
    else
      grid->RemoveAllFilters();
    ASSERT_EQ(grid->GetRowCount(), Rows + 1) << trace;
  }
  for (Integer r = 1; r <= Rows; ++r)
    for (Integer c = 0; c < 3; ++c)
      EXPECT_EQ(grid->GetCells(c, r), model[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]) << "row " << r;
}

// ---- the filter file

TEST_F(Filtering, TheFilterFileHoldsEveryItemInItsKeyOrder) {
  TFilterData* a = G->GetFilter()->Add(1, u"a*", foNONE);
  a->SetFriendlyName(u"starts with a");
  TFilterData* b = G->GetFilter()->Add(2, u"> 5", foAND);
  b->SetCaseSensitive(false);
  b->SetRemoveAccented(true);
  b->SetPrefix(u"EUR");
  b->SetSuffix(u"-");
  b->SetFilterType(ftLargerThan);
  TFilterData* c = G->GetFilter()->Add(0, u"x|y", foOR);
  c->SetMethod(fmLiteral);
  c->SetEnabled(false);
  G->SaveFilter(Path("f.ini"));
  const std::string golden =
      "[FILTER]\r\nCOUNT=3\r\n\r\n"
      "[ITEM0]\r\nCONDITION=a*\r\nCOLUMN=1\r\nOPERATION=1\r\nMETHOD=0\r\nCASE=1\r\nENABLED=1\r\nREMOVEACCENTED=0\r\n"
      "PREFIX=\r\nSUFFIX=\r\nFRIENDLYNAME=starts with a\r\nTYPE=0\r\n\r\n"
      "[ITEM1]\r\nCONDITION=> 5\r\nCOLUMN=2\r\nOPERATION=2\r\nMETHOD=0\r\nCASE=0\r\nENABLED=1\r\nREMOVEACCENTED=1\r\n"
      "PREFIX=EUR\r\nSUFFIX=-\r\nFRIENDLYNAME=\r\nTYPE=6\r\n\r\n"
      "[ITEM2]\r\nCONDITION=x|y\r\nCOLUMN=0\r\nOPERATION=4\r\nMETHOD=1\r\nCASE=1\r\nENABLED=0\r\nREMOVEACCENTED=0\r\n"
      "PREFIX=\r\nSUFFIX=\r\nFRIENDLYNAME=\r\nTYPE=0\r\n\r\n";
  EXPECT_EQ(Bytes("f.ini"), golden);

  // Back in another grid: every key but Data.
  auto* other = AddGrid({});
  other->GetFilter()->Add(0, u"old", foNONE)->SetData(fcRow);
  other->LoadFilter(Path("f.ini"));
  TFilter* f = other->GetFilter();
  ASSERT_EQ(f->GetCount(), 3);
  for (Integer i = 0; i < 3; ++i) {
    const TFilterData* s = G->GetFilter()->GetItems(i);
    const TFilterData* l = f->GetItems(i);
    EXPECT_EQ(l->GetCondition(), s->GetCondition());
    EXPECT_EQ(l->GetColumn(), s->GetColumn());
    EXPECT_EQ(l->GetOperation(), s->GetOperation());
    EXPECT_EQ(l->GetMethod(), s->GetMethod());
    EXPECT_EQ(l->GetCaseSensitive(), s->GetCaseSensitive());
    EXPECT_EQ(l->GetEnabled(), s->GetEnabled());
    EXPECT_EQ(l->GetRemoveAccented(), s->GetRemoveAccented());
    EXPECT_EQ(l->GetPrefix(), s->GetPrefix());
    EXPECT_EQ(l->GetSuffix(), s->GetSuffix());
    EXPECT_EQ(l->GetFriendlyName(), s->GetFriendlyName());
    EXPECT_EQ(l->GetFilterType(), s->GetFilterType());
    EXPECT_EQ(l->GetData(), fcVirtual);
  }
  EXPECT_FALSE(other->GetFilterActive()) << "loading does not apply";

  // A shorter filter saved over it leaves the longer one's sections; COUNT decides.
  G->GetFilter()->Delete(2);
  G->SaveFilter(Path("f.ini"));
  EXPECT_NE(Bytes("f.ini").find("[ITEM2]"), std::string::npos);
  other->LoadFilter(Path("f.ini"));
  EXPECT_EQ(other->GetFilter()->GetCount(), 2);
}

TEST_F(Filtering, LoadingKeepsTheFilterWhenTheFileHasNoneOrABadValue) {
  TFilterData* kept = G->GetFilter()->Add(2, u"keep", foNONE);
  const struct {
    const char* Content;
    bool Raises;
  } cases[] = {
      {"[OTHER]\r\nCOUNT=2\r\n", false},
      {"[FILTER]\r\nCOUNT=0\r\n", false},
      {"[FILTER]\r\nCOUNT=-4\r\n", false},
      {"[FILTER]\r\nCOUNT=two\r\n", true},
      {"[FILTER]\r\nCOUNT=99999999\r\n", true},
      {"[FILTER]\r\nCOUNT=2\r\n[ITEM0]\r\nCOLUMN=1\r\n[ITEM1]\r\nCOLUMN=x\r\n", true},
      {"[FILTER]\r\nCOUNT=1\r\n[ITEM0]\r\nOPERATION=7\r\n", true},
      {"[FILTER]\r\nCOUNT=1\r\n[ITEM0]\r\nMETHOD=-1\r\n", true},
      {"[FILTER]\r\nCOUNT=1\r\n[ITEM0]\r\nTYPE=10\r\n", true},
      {"[FILTER]\r\nCOUNT=1\r\n[ITEM0]\r\nCOLUMN=40000\r\n", true},
      {"[FILTER]\r\nCOUNT=1\r\n[ITEM0]\r\nCASE=yes\r\n", true},
  };
  for (const auto& c : cases) {
    Write("bad.ini", c.Content);
    if (c.Raises) {
      EXPECT_THROW(G->LoadFilter(Path("bad.ini")), EConvertError) << c.Content;
    } else {
      EXPECT_NO_THROW(G->LoadFilter(Path("bad.ini"))) << c.Content;
    }
    ASSERT_EQ(G->GetFilter()->GetCount(), 1) << c.Content;
    EXPECT_EQ(G->GetFilter()->GetItems(0), kept);
    EXPECT_EQ(kept->GetCondition(), u"keep");
  }
  G->LoadFilter(Path("missing.ini"));
  EXPECT_EQ(G->GetFilter()->GetCount(), 1);
  // The message names section, key and value.
  Write("bad.ini", "[FILTER]\r\nCOUNT=1\r\n[ITEM0]\r\nCOLUMN=x7\r\n");
  try {
    G->LoadFilter(Path("bad.ini"));
    FAIL();
  } catch (const EConvertError& e) {
    const String m = e.GetMessage();
    EXPECT_NE(m.find(u"ITEM0"), String::npos);
    EXPECT_NE(m.find(u"COLUMN"), String::npos);
    EXPECT_NE(m.find(u"x7"), String::npos);
  }
  // Defaults: CASE false, ENABLED true.
  Write("min.ini", "[FILTER]\r\nCOUNT=1\r\n");
  G->LoadFilter(Path("min.ini"));
  ASSERT_EQ(G->GetFilter()->GetCount(), 1);
  EXPECT_FALSE(G->GetFilter()->GetItems(0)->GetCaseSensitive());
  EXPECT_TRUE(G->GetFilter()->GetItems(0)->GetEnabled());
  EXPECT_EQ(G->GetFilter()->GetItems(0)->GetCondition(), u"");
}

// Mend: a filter that cannot be written is reported, not taken as saved.
TEST_F(Filtering, SavingWhereNoFileCanBeMadeRaisesTheFileError) {
  G->GetFilter()->Add(1, u"a", foNONE);
  Write("plain", "a file");
  // Below a plain file no folder can be made.
  const String where = Path("plain/f.ini");
  try {
    G->SaveFilter(where);
    ADD_FAILURE() << UTF8Encode(where);
  } catch (const EFCreateError& e) {
    EXPECT_NE(e.GetMessage().find(where), String::npos);
  }
  EXPECT_EQ(G->GetFilter()->GetCount(), 1);
  EXPECT_EQ(Bytes("plain"), "a file");
}

}  // namespace filter_test
