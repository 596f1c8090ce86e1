// The grid dropdown's type-ahead through the headless window system: typed keys looking a row up
// or narrowing the popup grid down, with and without items, by style, method and case, over rows
// in their own order and sorted descending by a column other than the lookup column; the
// completion of text typed into the closed edit, the lookup list following the items, the row of
// the chosen item after a header click, and bad input.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "lib/grid/core/NeoSortSettings.h"
#include "lib/grid/dropdown/NeoCustomGridDropDown.h"
#include "lib/grid/dropdown/testsupport/GridDropDownTestSupport.h"
#include "platform/ui/testsupport/UiTestSupport.h"

namespace NeoCustomGridDropDown {

namespace {

// Item i (and, without items, grid row i + 1): name, code, region.
const char16_t* const kPlaces[][3] = {{u"Austria", u"AT", u"Europe"},  {u"Belgium", u"BE", u"Europe"},
                                      {u"Brazil", u"BR", u"America"},  {u"Bulgaria", u"BG", u"Europe"},
                                      {u"Canada", u"CA", u"America"},  {u"Chile", u"CL", u"America"},
                                      {u"Denmark", u"DK", u"Europe"}};
constexpr Integer kPlaceCount = 7;

class GridDropDownLookup : public GridDropDownTest {
protected:
  // The places as the dropdown's items, or written into the popup grid by the application.
  void FillPlaces(bool UseItems) {
    Edit->SetUseItems(UseItems);
    if (UseItems) {
      Edit->BeginUpdate();
      for (const auto& place : kPlaces) {
        TStringList* text = Edit->GetItems()->Add()->GetText();
        for (const char16_t* field : place) text->Add(field);
      }
      Edit->EndUpdate();
      return;
    }
    TNeoColGrid* grid = Edit->GetGrid();
    grid->SetColCount(3);
    grid->SetRowCount(kPlaceCount + 1);
    for (Integer r = 0; r < kPlaceCount; ++r)
      for (Integer c = 0; c < 3; ++c) grid->SetCells(c, r + 1, kPlaces[r][c]);
  }
  // The popup sorted descending by the code column at every opening.
  void SortByCodeDescending() {
    Edit->SetSorting(gsSingleColumn);
    Edit->GetGrid()->GetSortSettings()->SetColumn(1);
    Edit->GetGrid()->GetSortSettings()->SetDirection(sdDescending);
  }
  Integer DataRows() const { return Edit->GetGrid()->GetRowCount() - Edit->GetGrid()->GetFixedRows(); }
  // The item the popup grid's current row shows.
  Integer ItemOfCurrentRow() const {
    TNeoColGrid* grid = Edit->GetGrid();
    return Edit->GetUseItems() ? Edit->ItemIndexOfRow(grid->GetRow()) : grid->GetRow() - grid->GetFixedRows();
  }
};

struct TOutcome {
  const char16_t* Text;
  const char16_t* SelText;  // nullptr: not checked (a pick-only edit)
  Integer ItemIndex;
  Integer Rows;
  int Selects;
};

struct TTypeAheadCase {
  bool UseItems;
  TDropDownStyle Style;
  TLookupMethod Method;
  bool CaseSensitive;
  const char16_t* Keys;
  TOutcome Plain;   // rows in their own order
  TOutcome Sorted;  // rows sorted descending by code: DK CL CA BR BG BE AT
};

// Keys typed into the open popup.
const TTypeAheadCase kTypeAhead[] = {
    // Lookup: the first item (row without items) beginning with the typed text, completed.
    {true, dsDropDown, lmLookup, false, u"br", {u"Brazil", u"azil", 2, 7, 2}, {u"Brazil", u"azil", 2, 7, 2}},
    {true, dsDropDown, lmLookup, false, u"bx", {u"Belgium", u"elgium", 1, 7, 1}, {u"Belgium", u"elgium", 1, 7, 1}},
    {true, dsDropDownList, lmLookup, false, u"bc", {u"Canada", nullptr, 4, 7, 2}, {u"Canada", nullptr, 4, 7, 2}},
    {true, dsDropDown, lmLookup, true, u"br", {u"", u"", -1, 7, 0}, {u"", u"", -1, 7, 0}},
    {true, dsDropDown, lmLookup, true, u"Br", {u"Brazil", u"azil", 2, 7, 2}, {u"Brazil", u"azil", 2, 7, 2}},
    {false, dsDropDown, lmLookup, false, u"br", {u"Brazil", u"azil", 2, 7, 2}, {u"Brazil", u"azil", 3, 7, 2}},
    {false, dsDropDownList, lmLookup, false, u"bu", {u"Bulgaria", nullptr, 3, 7, 2}, {u"Bulgaria", nullptr, 4, 7, 2}},
    {false, dsDropDownList, lmLookup, true, u"bB", {u"Belgium", nullptr, 1, 7, 1}, {u"Brazil", nullptr, 3, 7, 1}},
    // Narrowing: the rows whose name holds the typed text; an editable edit shows the first.
    {true, dsDropDown, lmNarrowDown, false, u"b", {u"Belgium", u"elgium", -1, 3, 0}, {u"Brazil", u"razil", -1, 3, 0}},
    {true, dsDropDown, lmNarrowDown, false, u"bul", {u"Bulgaria", u"garia", -1, 1, 0}, {u"Bulgaria", u"garia", -1, 1, 0}},
    {true, dsDropDown, lmNarrowDown, false, u"br\b", {u"B", u"", -1, 3, 0}, {u"B", u"", -1, 3, 0}},
    {true, dsDropDown, lmNarrowDown, false, u"b\b", {u"", u"", -1, 7, 0}, {u"", u"", -1, 7, 0}},
    {true, dsDropDownList, lmNarrowDown, false, u"br", {u"", nullptr, -1, 1, 0}, {u"", nullptr, -1, 1, 0}},
    // No row left: the edit shows what was typed.
    {true, dsDropDown, lmNarrowDown, true, u"b", {u"b", u"", -1, 0, 0}, {u"b", u"", -1, 0, 0}},
    {true, dsDropDown, lmNarrowDown, false, u"bx", {u"bx", u"", -1, 0, 0}, {u"bx", u"", -1, 0, 0}},
    {true, dsDropDown, lmNarrowDown, false, u"bx\b", {u"b", u"", -1, 3, 0}, {u"b", u"", -1, 3, 0}},
    {true, dsDropDown, lmNarrowDown, true, u"B", {u"Belgium", u"elgium", -1, 3, 0}, {u"Brazil", u"razil", -1, 3, 0}},
    {false, dsDropDown, lmNarrowDown, false, u"bu", {u"Bulgaria", u"lgaria", -1, 1, 0}, {u"Bulgaria", u"lgaria", -1, 1, 0}},
    {false, dsDropDownList, lmNarrowDown, true, u"B", {u"", nullptr, -1, 3, 0}, {u"", nullptr, -1, 3, 0}},
    // No lookup: typing changes nothing.
    {true, dsDropDown, lmNone, false, u"br", {u"", u"", -1, 7, 0}, {u"", u"", -1, 7, 0}},
    {false, dsDropDownList, lmNone, true, u"B", {u"", nullptr, -1, 7, 0}, {u"", nullptr, -1, 7, 0}},
};

void ExpectOutcome(const TOutcome& Want, TCustomNeoGridDropDown* Edit, Integer Rows, Integer ItemOfRow, int Selects) {
  EXPECT_EQ(Edit->GetText(), Want.Text);
  if (Want.SelText) {
    EXPECT_EQ(Edit->GetSelText(), Want.SelText);
  }
  EXPECT_EQ(Edit->GetItemIndex(), Want.ItemIndex);
  EXPECT_EQ(Rows, Want.Rows);
  EXPECT_EQ(Selects, Want.Selects);
  // The popup's current row is the chosen item's, wherever the sort put it; after a narrowing it
  // is the first row left.
  if (Want.ItemIndex >= 0) {
    EXPECT_EQ(ItemOfRow, Want.ItemIndex);
  } else if (Edit->GetLookupMethod() == lmNarrowDown && Rows > 0) {
    EXPECT_EQ(Edit->GetGrid()->GetRow(), 1);
  }
}

class GridDropDownTypeAhead : public GridDropDownLookup, public testing::WithParamInterface<std::tuple<TTypeAheadCase, bool>> {};

TEST_P(GridDropDownTypeAhead, KeysTypedIntoTheOpenPopup) {
  const auto& [c, sorted] = GetParam();
  FillPlaces(c.UseItems);
  Edit->SetStyle(c.Style);
  Edit->SetLookupMethod(c.Method);
  Edit->SetCaseSensitive(c.CaseSensitive);
  if (sorted) SortByCodeDescending();
  Open();
  Type(c.Keys);
  ASSERT_TRUE(IsOpen());
  ExpectOutcome(sorted ? c.Sorted : c.Plain, Edit, DataRows(), ItemOfCurrentRow(), Selects);
}

INSTANTIATE_TEST_SUITE_P(Table, GridDropDownTypeAhead, testing::Combine(testing::ValuesIn(kTypeAhead), testing::Bool()));

// Typing into the closed edit completes the text from the items as it changes and looks up (or
// narrows) by the typed text as in the popup; an editable edit keeps a text no item begins with.
TEST_F(GridDropDownLookup, KeysTypedIntoTheClosedEdit) {
  struct {
    TDropDownStyle Style;
    TLookupMethod Method;
    const char16_t* Keys;
    TOutcome Want;
  } const cases[] = {
      {dsDropDown, lmLookup, u"br", {u"Brazil", u"azil", 2, 7, 2}},
      {dsDropDown, lmLookup, u"bx", {u"Bx", u"", 1, 7, 1}},
      {dsDropDown, lmLookup, u"c", {u"Canada", u"anada", 4, 7, 1}},
      {dsDropDownList, lmLookup, u"bc", {u"Canada", nullptr, 4, 7, 2}},
      {dsDropDown, lmNarrowDown, u"bu", {u"Bulgaria", u"lgaria", 3, 1, 0}},
      {dsDropDown, lmNone, u"ch", {u"Chile", u"ile", 5, 7, 0}},
  };
  FillPlaces(true);
  // The popup grid holds the items once it has opened.
  Open();
  Edit->HideDropDown(true);
  Pump();
  for (const auto& c : cases) {
    SCOPED_TRACE(UTF8Encode(c.Keys));
    Edit->SetStyle(c.Style);
    Edit->SetLookupMethod(c.Method);
    Edit->SetItemIndex(-1);
    Edit->SetText(u"");
    Edit->GetGrid()->RemoveAllFilters();
    Selects = 0;
    Reenter();
    Type(c.Keys);
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(Edit->GetText(), c.Want.Text);
    if (c.Want.SelText) {
      EXPECT_EQ(Edit->GetSelText(), c.Want.SelText);
    }
    EXPECT_EQ(Edit->GetItemIndex(), c.Want.ItemIndex);
    EXPECT_EQ(DataRows(), c.Want.Rows);
    EXPECT_EQ(Selects, c.Want.Selects);
  }
}

// The lookup list follows a change of an item's strings, of the items and of the lookup column at
// once; inside BeginUpdate/EndUpdate it waits for EndUpdate. Typing completes from the list as it
// is now, in the open popup and in the closed edit.
TEST_F(GridDropDownLookup, LookupListFollowsItemsAndLookupColumn) {
  FillPlaces(true);
  TStringList* list = Edit->GetLookupList();
  ASSERT_EQ(list->GetCount(), kPlaceCount);
  Edit->GetItems()->GetItems(4)->GetText()->SetStrings(0, u"Cuba");
  EXPECT_EQ(list->GetStrings(4), u"Cuba");
  Edit->GetItems()->Add()->GetText()->Add(u"Estonia");
  EXPECT_EQ(list->GetCount(), kPlaceCount + 1);
  Edit->GetItems()->Delete(0);
  EXPECT_EQ(list->GetStrings(0), u"Belgium");
  Edit->BeginUpdate();
  Edit->GetItems()->GetItems(0)->GetText()->SetStrings(0, u"Bhutan");
  EXPECT_EQ(list->GetStrings(0), u"Belgium") << "inside the bracket";
  Edit->EndUpdate();
  EXPECT_EQ(list->GetStrings(0), u"Bhutan");
  Type(u"cu");
  EXPECT_EQ(Edit->GetText(), u"Cuba");
  EXPECT_EQ(Edit->GetItemIndex(), 3);
  Edit->SetLookupColumn(1);
  EXPECT_EQ(list->GetStrings(0), u"BE");
  EXPECT_EQ(list->GetStrings(kPlaceCount - 1), u"") << "an item without a code";
  Reenter();
  Open();
  Type(u"d");
  EXPECT_EQ(Edit->GetText(), u"DK");
  EXPECT_EQ(Edit->GetItemIndex(), 5);
  EXPECT_EQ(Edit->ItemIndexOfRow(Edit->GetGrid()->GetRow()), 5);
}

// A header click sorts the open popup; the chosen item's row becomes current, whichever way the
// rows went, and OnGridClickSort tells the dropdown. The closed edit's keys then walk the rows in
// the sorted order, the item with its row; Enter takes the row's item.
TEST_F(GridDropDownLookup, HeaderClickSortKeepsTheChosenItem) {
  FillPlaces(true);
  Edit->SetSorting(gsSingleColumn);
  std::vector<Integer> sorts;
  Edit->OnGridClickSort = [&](TObject* Sender, Integer ACol) {
    EXPECT_EQ(Sender, Edit);
    sorts.push_back(ACol);
  };
  Edit->SetItemIndex(2);
  Open();
  TNeoColGrid* grid = Edit->GetGrid();
  ASSERT_EQ(grid->GetRow(), 3);
  const char16_t* const byCode[] = {u"AT", u"BE", u"BG", u"BR", u"CA", u"CL", u"DK"};
  for (int click = 0; click < 2; ++click) {
    SCOPED_TRACE(click);
    ClickCell(1, 0);
    Pump();
    ASSERT_TRUE(IsOpen());
    for (Integer r = 1; r <= kPlaceCount; ++r)
      EXPECT_EQ(grid->GetCells(1, r), byCode[click == 0 ? r - 1 : kPlaceCount - r]) << r;
    EXPECT_EQ(grid->GetCells(0, grid->GetRow()), u"Brazil");
    EXPECT_EQ(Edit->ItemIndexOfRow(grid->GetRow()), 2);
  }
  EXPECT_EQ(sorts, (std::vector<Integer>{1, 1}));
  // Descending: DK CL CA BR BG BE AT. Up from Brazil is Canada, Down twice Belgium.
  Edit->HideDropDown(true);
  Pump();
  struct {
    UINT Key;
    const char16_t* Text;
  } const steps[] = {{VK_UP, u"Canada"}, {VK_DOWN, u"Brazil"}, {VK_DOWN, u"Bulgaria"}, {VK_DOWN, u"Belgium"}};
  for (const auto& s : steps) {
    Press(s.Key);
    EXPECT_EQ(Edit->GetText(), s.Text);
    EXPECT_EQ(Edit->ItemIndexOfRow(grid->GetRow()), Edit->GetItemIndex());
    EXPECT_EQ(grid->GetCells(0, grid->GetRow()), s.Text);
  }
  EXPECT_EQ(Selects, 0);
}

// Narrowed to one row in the open popup, the type-ahead goes on from the whole typed text; the
// closed edit's keys walk the rows left, and Enter takes the row the narrowing left. Entering the
// edit anew shows every row again unless the application filters the grid itself.
TEST_F(GridDropDownLookup, NarrowedToOneRow) {
  FillPlaces(true);
  SortByCodeDescending();
  Edit->SetLookupMethod(lmNarrowDown);
  Open();
  TNeoColGrid* grid = Edit->GetGrid();
  Type(u"bu");
  ASSERT_EQ(DataRows(), 1);
  EXPECT_EQ(Edit->GetLookupEntry(), u"bu");
  Type(u"l");
  EXPECT_EQ(Edit->GetLookupEntry(), u"bul");
  EXPECT_EQ(DataRows(), 1);
  EXPECT_EQ(grid->GetRow(), 1);
  Press(VK_RETURN);
  EXPECT_FALSE(IsOpen());
  EXPECT_EQ(Edit->GetItemIndex(), 3);
  EXPECT_EQ(Edit->GetText(), u"Bulgaria");
  // The closed edit's keys stay on the one row left.
  Press(VK_DOWN);
  Press(VK_UP);
  EXPECT_EQ(Edit->GetItemIndex(), 3);
  EXPECT_EQ(Edit->ItemIndexOfRow(grid->GetRow()), 3);
  grid->SetFilterActive(true);
  Reenter();
  EXPECT_EQ(Edit->GetLookupEntry(), u"");
  EXPECT_EQ(DataRows(), 1) << "the application's filter stays";
  grid->SetFilterActive(false);
  Reenter();
  EXPECT_EQ(DataRows(), kPlaceCount);
  EXPECT_EQ(Edit->GetLookupEntry(), u"");
}

// A narrowing that leaves no row offers no row to take: Enter and F4 close the popup and keep the
// text as typed, as Tab keeps it in the open popup; the typed text is no item of an editable edit,
// and a pick-only edit keeps its item. Typed into the open popup, and into the closed edit that F4
// then opens.
TEST_F(GridDropDownLookup, NoRowLeftKeepsTheTypedText) {
  FillPlaces(true);
  Edit->SetLookupMethod(lmNarrowDown);
  struct TCase {
    TDropDownStyle Style;
    bool TypedIntoThePopup;
    UINT Key;
    const char16_t* Text;
    Integer ItemIndex;   // -2: not checked
  };
  const TCase cases[] = {
      {dsDropDown, true, VK_RETURN, u"bx", -1},         {dsDropDown, true, VK_F4, u"bx", -1},
      {dsDropDown, true, VK_TAB, u"bx", -2},            {dsDropDown, false, VK_RETURN, u"bx", -1},
      {dsDropDown, false, VK_F4, u"bx", -1},            {dsDropDownList, true, VK_RETURN, u"Belgium", 1},
      {dsDropDownList, true, VK_F4, u"Belgium", 1},     {dsDropDownList, false, VK_RETURN, u"Belgium", 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Style) + (c.TypedIntoThePopup ? " popup " : " edit ") + std::to_string(c.Key));
    Edit->SetStyle(c.Style);
    Edit->SetItemIndex(1);
    Reenter();
    if (c.TypedIntoThePopup) Open();
    Type(u"bx");
    if (!c.TypedIntoThePopup) {
      Press(VK_F4);
      ASSERT_TRUE(IsOpen());
    }
    ASSERT_EQ(DataRows(), 0);
    ASSERT_EQ(Edit->GetText(), c.Text);
    Press(c.Key);
    EXPECT_EQ(IsOpen(), c.Key == VK_TAB);
    EXPECT_EQ(Edit->GetText(), c.Text);
    if (c.ItemIndex != -2) {
      EXPECT_EQ(Edit->GetItemIndex(), c.ItemIndex);
    }
    if (IsOpen()) Edit->HideDropDown(true);
    Pump();
  }
}

// A narrowing takes the typed characters as they stand, as the lookup does: characters that a
// filter expression reads as wildcards, operators, quotes or negation, blanks and control
// characters match themselves only, and case counts only when case-sensitive. The popup shows
// exactly the items whose text holds the typed text, and the edit the first of them.
TEST_F(GridDropDownLookup, NarrowingMatchesTheTypedCharactersAsTheyStand) {
  const char16_t* const items[] = {u"Austria", u"Belgium",  u"R&D; Labs", u"5*3=15", u"Who? Me!",
                                   u"\"Quoted\"", u"a<b>c", u"(Group)", u"UBC", u"ctl\x01mark"};
  struct TCase {
    const char16_t* Keys;
    bool CaseSensitive;
    std::vector<std::u16string> Shown;
  };
  const TCase cases[] = {
      {u";", false, {u"R&D; Labs"}},
      {u"&", false, {u"R&D; Labs"}},
      {u"d; l", false, {u"R&D; Labs"}},
      {u"*", false, {u"5*3=15"}},
      {u"?", false, {u"Who? Me!"}},
      {u"!", false, {u"Who? Me!"}},
      {u"\"", false, {u"\"Quoted\""}},
      {u"<", false, {u"a<b>c"}},
      {u">c", false, {u"a<b>c"}},
      {u"(", false, {u"(Group)"}},
      {u"l\x01m", false, {u"ctl\x01mark"}},
      {u"ubc", false, {u"UBC"}},
      {u"ubc", true, {}},
      {u"!ubc", true, {}},
      {u"UBC", true, {u"UBC"}},
      {u"u", true, {u"Austria", u"Belgium", u"\"Quoted\"", u"(Group)"}},
  };
  Edit->BeginUpdate();
  for (const char16_t* text : items) Edit->GetItems()->Add()->GetText()->Add(text);
  Edit->EndUpdate();
  Edit->SetLookupMethod(lmNarrowDown);
  TNeoColGrid* grid = Edit->GetGrid();
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Keys, c.Keys + std::char_traits<char16_t>::length(c.Keys)));
    Edit->SetCaseSensitive(c.CaseSensitive);
    Open();
    Type(c.Keys);
    std::vector<std::u16string> shown;
    for (Integer r = grid->GetFixedRows(); r < grid->GetRowCount(); ++r) shown.push_back(grid->GetCells(0, r));
    EXPECT_EQ(shown, c.Shown);
    EXPECT_EQ(Edit->GetText(), c.Shown.empty() ? std::u16string(c.Keys) : c.Shown.front());
    Type(std::u16string(std::char_traits<char16_t>::length(c.Keys), u'\b'));
    EXPECT_EQ(DataRows(), static_cast<Integer>(std::size(items)));
    Edit->HideDropDown(true);
    Pump();
  }
}

// The characters whose codes the moving keys share ("!", "\"", "#", "$", "&", "(") are typed text
// in the open popup: each looks its item up and completes the edit, as any other character does,
// while the moving keys themselves still move the popup's row.
TEST_F(GridDropDownLookup, PunctuationSharingMovingKeyCodesLooksUp) {
  const char16_t* const items[] = {u"!bang", u"\"quote", u"#hash", u"$cash", u"&and", u"(paren", u"plain"};
  Edit->BeginUpdate();
  for (const char16_t* text : items) Edit->GetItems()->Add()->GetText()->Add(text);
  Edit->EndUpdate();
  Edit->SetLookupMethod(lmLookup);
  for (Integer i = 0; i < 6; ++i) {
    const std::u16string key(1, items[i][0]);
    SCOPED_TRACE(std::string(key.begin(), key.end()));
    Edit->SetItemIndex(6);
    Open();
    Type(key);
    EXPECT_EQ(Edit->GetText(), items[i]);
    EXPECT_EQ(Edit->GetSelText(), std::u16string(items[i] + 1));
    EXPECT_EQ(Edit->GetItemIndex(), i);
    EXPECT_EQ(ItemOfCurrentRow(), i);
    Press(VK_DOWN);
    EXPECT_EQ(ItemOfCurrentRow(), i + 1) << "the Down key moves on";
    Edit->HideDropDown(true);
    Pump();
  }
}

// Typing into the closed edit narrows rows the popup shows when it opens: the opening refills the
// rows and narrows them again, once; a Backspace to nothing brings every row back, each once.
TEST_F(GridDropDownLookup, NarrowingSurvivesTheOpening) {
  FillPlaces(true);
  Edit->SetLookupMethod(lmNarrowDown);
  Type(u"b");
  Open();
  EXPECT_EQ(DataRows(), 3);
  EXPECT_EQ(Edit->GetGrid()->GetCells(0, 1), u"Belgium");
  Type(u"\b");
  ASSERT_EQ(DataRows(), kPlaceCount);
  for (Integer r = 0; r < kPlaceCount; ++r) EXPECT_EQ(Edit->GetGrid()->GetCells(0, r + 1), kPlaces[r][0]);
}

// A form freed while its grid dropdown's popup is open and narrowed to no row closes cleanly: the
// rows the narrowing hid come back as the popup grid goes, and that news reaches no one.
TEST_F(GridDropDownLookup, FormFreedWithThePopupNarrowedToNoRow) {
  FillPlaces(true);
  Edit->SetLookupMethod(lmNarrowDown);
  int moves = 0;
  Edit->OnGridTopLeftChanged = [&moves](TObject*) { ++moves; };
  Open();
  Type(u"bx");
  ASSERT_TRUE(IsOpen());
  ASSERT_EQ(DataRows(), 0);
  const int before = moves;
  delete Form;
  Form = nullptr;
  Edit = nullptr;
  Pump();
  EXPECT_EQ(moves, before);
}

// Bad input: characters outside the items' script, a lookup column beyond the grid's columns and
// an empty grid throw nothing; the text stays, or shows what was typed where a narrowing left no
// row, and an empty type-ahead shows every row again.
TEST_F(GridDropDownLookup, BadInputKeepsTextAndRows) {
  FillPlaces(true);
  for (TLookupMethod method : {lmLookup, lmNarrowDown}) {
    SCOPED_TRACE(method);
    Edit->SetLookupMethod(method);
    Edit->SetItemIndex(1);
    Open();
    Type(u"\u0436\u4e2d");
    EXPECT_TRUE(IsOpen());
    // A narrowing that leaves no row shows the typed text; a lookup that finds none keeps the text.
    EXPECT_EQ(Edit->GetText(), method == lmNarrowDown ? u"\u0436\u4e2d" : u"Belgium");
    EXPECT_EQ(Edit->GetItemIndex(), 1);
    EXPECT_EQ(DataRows(), method == lmNarrowDown ? 0 : kPlaceCount);
    Type(u"\b\b");
    EXPECT_EQ(DataRows(), kPlaceCount);
    Edit->HideDropDown(true);
    Pump();
  }
  Edit->SetLookupColumn(9);
  Edit->SetText(u"kept");
  Open();
  Type(u"be");
  EXPECT_EQ(Edit->GetText(), u"kept");
  EXPECT_EQ(DataRows(), kPlaceCount);
  Edit->HideDropDown(true);
  Pump();
  Edit->SetLookupColumn(0);
  Edit->GetItems()->Clear();
  Edit->SetText(u"kept");
  Open();
  Type(u"ab");
  EXPECT_EQ(Edit->GetText(), u"ab") << "a narrowing that left no row shows the typed text";
  Type(u"\b\b");
  EXPECT_EQ(DataRows(), 0);
  Edit->HideDropDown(true);
  Pump();
  EXPECT_EQ(Edit->GetItems()->GetCount(), 0);
}

}  // namespace

}  // namespace NeoCustomGridDropDown
