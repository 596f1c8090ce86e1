// The grid dropdown through the headless window system: the mapping of popup rows to items across
// a reordering of the rows, choosing by click, Enter and wheel, closing with and without cancel,
// cell editing in the popup, node cells, the closed edit's keys, the republished grid events,
// sizing, styles and bad input.
#include "lib/grid/dropdown/NeoCustomGridDropDown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "lib/base/NeoAppStyler.h"
#include "lib/dropdown/NeoDropDownForm.h"
#include "lib/grid/cells/NeoCellGraphic.h"
#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/core/NeoSortSettings.h"
#include "lib/grid/dropdown/testsupport/GridDropDownTestSupport.h"
#include "platform/rtl/TypInfo.h"
#include "platform/ui/Filer.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/testsupport/UiTestSupport.h"

namespace NeoCustomGridDropDown {

namespace {

class GridDropDown : public GridDropDownTest {};

// The rows reversed by a descending sort keep their items: the mapping, a click, Enter and a
// cancel all go through the item of the row, not its position.
TEST_F(GridDropDown, RowsMapToItemsAcrossASort) {
  Countries();
  Edit->SetSorting(gsSingleColumn);
  Edit->Probe()->GetSortSettings()->SetColumn(0);
  Edit->Probe()->GetSortSettings()->SetDirection(sdDescending);
  Edit->SetItemIndex(1);
  Open();
  TProbeColGrid* grid = Edit->Probe();
  ASSERT_EQ(grid->GetRowCount(), 7);
  EXPECT_EQ(static_cast<Integer>(grid->GetObjectEx(0, 0)), -1);
  struct {
    Integer Row, Item;
    const char16_t* Name;
  } const table[] = {{1, 5, u"Denmark"}, {2, 4, u"Chile"}, {3, 3, u"Canada"}, {4, 2, u"Brazil"}, {5, 1, u"Belgium"}, {6, 0, u"Austria"}};
  for (const auto& t : table) {
    SCOPED_TRACE(t.Row);
    EXPECT_EQ(Edit->ItemIndexOfRow(t.Row), t.Item);
    EXPECT_EQ(Edit->RowOfItemIndex(t.Item), t.Row);
    EXPECT_EQ(grid->GetCells(0, t.Row), t.Name);
  }
  // Fallbacks: a row beyond the grid is itself, an unknown or negative item the current index.
  EXPECT_EQ(Edit->ItemIndexOfRow(40), 40);
  EXPECT_EQ(Edit->ItemIndexOfRow(-3), -3);
  EXPECT_EQ(Edit->RowOfItemIndex(17), 1);
  EXPECT_EQ(Edit->RowOfItemIndex(-1), 1);

  ClickCell(1, 2);
  EXPECT_FALSE(IsOpen());
  EXPECT_EQ(Edit->GetItemIndex(), 4);
  EXPECT_EQ(Edit->GetText(), u"Chile");
  EXPECT_EQ(Selects, 1);

  Open();
  EXPECT_EQ(grid->GetRow(), 2) << "the sort ran again; item 4 stays at row 2";
  Press(VK_DOWN);
  Press(VK_RETURN);
  EXPECT_FALSE(IsOpen());
  EXPECT_EQ(Edit->GetItemIndex(), 3);
  EXPECT_EQ(Edit->GetText(), u"Canada");

  Open();
  Press(VK_DOWN);
  Press(VK_DOWN);
  EXPECT_EQ(Edit->GetItemIndex(), 1) << "moving in the popup follows the rows' items";
  Press(VK_ESCAPE);
  EXPECT_FALSE(IsOpen());
  EXPECT_EQ(Edit->GetItemIndex(), 3);
  EXPECT_EQ(Edit->GetText(), u"Canada");
}

// A wheel turn scrolls the popup without choosing: Enter afterwards keeps the item the popup
// opened with.
TEST_F(GridDropDown, WheelScrolledRowIsNotTaken) {
  Countries();
  Edit->SetItemIndex(2);
  Open();
  TProbeColGrid* grid = Edit->Probe();
  const TPoint p = ScreenPoint(grid, 20, grid->GetClientHeight() - 10);
  Headless::Wheel(p.x, p.y, -2);
  Pump();
  EXPECT_FALSE(grid->GetConfirmSelection());
  EXPECT_EQ(Edit->GetItemIndex(), 2) << "after the wheel, row " << grid->GetRow();
  Press(VK_RETURN);
  EXPECT_FALSE(IsOpen());
  EXPECT_EQ(Edit->GetItemIndex(), 2);
  EXPECT_EQ(Edit->GetText(), u"Brazil");
}

// A click on the first cell of a node row only expands or collapses it: no item is taken and the
// popup stays open; a click on another cell of that row takes it.
TEST_F(GridDropDown, NodeCellClickKeepsThePopupOpen) {
  Countries();
  Edit->SetItemIndex(0);
  Edit->SetRowSelect(false);
  Open();
  Edit->Probe()->AddNode(3, 2);
  ASSERT_TRUE(Edit->Probe()->IsNode(3));
  ClickCell(0, 3);
  EXPECT_TRUE(IsOpen());
  EXPECT_EQ(Edit->GetItemIndex(), 0);
  EXPECT_EQ(Selects, 0);
  ClickCell(1, 3);
  EXPECT_FALSE(IsOpen());
  EXPECT_EQ(Edit->GetItemIndex(), 2);
  EXPECT_EQ(Selects, 1);
}

// With GridEditable, Enter in an edited cell ends the edit; the popup closes only when the edited
// column is the lookup column, and the edit takes the row's lookup text.
TEST_F(GridDropDown, EditableGridEnterEndsTheEdit) {
  Countries();
  Edit->SetGridEditable(true);
  Edit->SetRowSelect(false);
  struct {
    Integer Col;
    bool StaysOpen;
  } const cases[] = {{1, true}, {0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Col);
    Edit->SetItemIndex(0);
    Open();
    TProbeColGrid* grid = Edit->Probe();
    grid->SetCol(c.Col);
    grid->SetRow(3);
    grid->ShowEditor();
    Pump();
    ASSERT_TRUE(grid->GetEditorMode());
    const int hides = grid->InplaceHides;
    Press(VK_RETURN);
    EXPECT_GT(grid->InplaceHides, hides);
    EXPECT_FALSE(grid->GetEditorMode());
    EXPECT_EQ(IsOpen(), c.StaysOpen);
    EXPECT_EQ(Edit->GetItemIndex(), 2);
    EXPECT_EQ(Edit->GetText(), u"Brazil");
    if (IsOpen()) Edit->HideDropDown(true);
    Pump();
  }
}

// The closed edit's keys walk the items (the popup's row with them) without OnSelect; End and
// Home choose only in a pick-only edit and without Shift.
TEST_F(GridDropDown, ClosedEditKeysWalkItemsAndRows) {
  SetItems({u"a0", u"a1", u"a2", u"a3", u"a4", u"a5", u"a6", u"a7", u"a8", u"a9", u"b0", u"b1", u"b2", u"b3"});
  Open();
  Edit->HideDropDown(true);
  Pump();
  Edit->SetItemIndex(-1);
  struct {
    UINT Key;
    Integer Item;
  } const steps[] = {{VK_DOWN, 0},  {VK_DOWN, 1},  {VK_NEXT, 11}, {VK_NEXT, 13}, {VK_DOWN, 13},
                     {VK_PRIOR, 3}, {VK_PRIOR, 0}, {VK_UP, 0},    {VK_NEXT, 10}, {VK_UP, 9}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.Key);
    Press(s.Key);
    EXPECT_EQ(Edit->GetItemIndex(), s.Item);
    EXPECT_EQ(Edit->Probe()->GetRow(), s.Item + 1);
  }
  EXPECT_EQ(Selects, 0);
  // dsDropDown: End and Home move the caret only.
  Press(VK_END);
  Press(VK_HOME);
  EXPECT_EQ(Edit->GetItemIndex(), 9);
  Edit->SetStyle(dsDropDownList);
  EXPECT_FALSE(Edit->GetEditorEnabled());
  Chord(VK_SHIFT, VK_END);
  EXPECT_EQ(Edit->GetItemIndex(), 9);
  Press(VK_END);
  EXPECT_EQ(Edit->GetItemIndex(), 13);
  EXPECT_EQ(Edit->Probe()->GetRow(), 14);
  Press(VK_HOME);
  EXPECT_EQ(Edit->GetItemIndex(), 0);
  EXPECT_EQ(Edit->Probe()->GetRow(), 1);
}

// Esc in the closed edit takes the item of the edit's text; a free text typed into an editable
// edit stays (no item), a pick-only edit as ever.
TEST_F(GridDropDown, EscKeepsAFreeTextInAnEditableEdit) {
  Countries();
  Edit->SetItemIndex(1);
  Edit->SetText(u"Canada");
  Press(VK_ESCAPE);
  EXPECT_EQ(Edit->GetItemIndex(), 3);
  EXPECT_EQ(Edit->GetText(), u"Canada");
  Edit->SetText(u"Atlantis");
  Press(VK_ESCAPE);
  EXPECT_EQ(Edit->GetItemIndex(), -1);
  EXPECT_EQ(Edit->GetText(), u"Atlantis");
  Edit->SetStyle(dsDropDownList);
  Edit->SetItemIndex(2);
  Edit->SetEditText(u"Atlantis");
  Press(VK_ESCAPE);
  EXPECT_EQ(Edit->GetItemIndex(), -1);
  EXPECT_EQ(Edit->GetText(), u"");
}

// Items with fewer strings than columns, a lookup column beyond the columns and item indexes out
// of range: no exception, nothing lost.
TEST_F(GridDropDown, ShortItemsAndOutOfRangeIndexes) {
  SetItems({u"Austria;AT;Europe", u"Belgium", u"Brazil;BR"});
  Open();
  TProbeColGrid* grid = Edit->Probe();
  EXPECT_EQ(grid->GetCells(0, 2), u"Belgium");
  EXPECT_EQ(grid->GetCells(2, 2), u"");
  EXPECT_EQ(grid->GetCells(1, 3), u"BR");
  Edit->HideDropDown(true);
  Pump();
  Edit->SetLookupColumn(2);
  Edit->EndUpdate();
  ASSERT_EQ(Edit->GetLookupList()->GetCount(), 3);
  EXPECT_EQ(Edit->GetLookupList()->GetStrings(1), u"");
  Edit->SetItemIndex(1);
  EXPECT_EQ(Edit->GetItemIndex(), 1);
  EXPECT_EQ(Edit->GetText(), u"");
  Edit->SetLookupColumn(7);
  Edit->SetItemIndex(0);
  EXPECT_EQ(Edit->GetText(), u"");
  Edit->SetLookupColumn(0);
  Edit->SetItemIndex(2);
  EXPECT_EQ(Edit->GetText(), u"Brazil");
  Edit->SetItemIndex(3);
  EXPECT_EQ(Edit->GetItemIndex(), 2) << "an index not below the count is ignored";
  EXPECT_EQ(Edit->GetText(), u"Brazil");
  Edit->SetItemIndex(-1);
  EXPECT_EQ(Edit->GetText(), u"");
  Edit->SetLookupColumn(7);
  Open();
  ClickCell(0, 2);
  EXPECT_EQ(Edit->GetItemIndex(), 1);
  EXPECT_EQ(Edit->GetText(), u"");
  EXPECT_EQ(Edit->GetItems()->GetCount(), 3);
}

// Without UseItems the application fills the popup grid; the item index is the row under the
// header, the text the row's lookup cell, and columns are added for the grid's columns.
TEST_F(GridDropDown, ApplicationFilledGrid) {
  Edit->SetUseItems(false);
  TProbeColGrid* grid = Edit->Probe();
  grid->SetColCount(4);
  grid->SetRowCount(4);
  for (Integer r = 1; r < 4; ++r)
    for (Integer c = 0; c < 4; ++c) grid->SetCells(c, r, u"r" + IntToStr(r) + u"c" + IntToStr(c));
  grid->SetCells(2, 2, u"a much longer text than the others");
  // The grid's own widths, measured from the cells, stay as measured.
  Edit->SetColumnSizeWithDropDown(false);
  Edit->SetLookupColumn(1);
  Edit->SetItemIndex(1);
  EXPECT_EQ(Edit->GetText(), u"r2c1");
  Edit->SetItemIndex(5);
  EXPECT_EQ(Edit->GetItemIndex(), 1) << "beyond the grid's rows";
  Open();
  EXPECT_EQ(Edit->GetColumns()->GetCount(), 4);
  EXPECT_LT(grid->GetColWidths(1), 64) << "sized to its short texts";
  EXPECT_GT(grid->GetColWidths(2), 150) << "sized to its long text";
  Press(VK_DOWN);
  Press(VK_DOWN);
  Press(VK_RETURN);
  EXPECT_FALSE(IsOpen());
  EXPECT_EQ(Edit->GetItemIndex(), 2);
  EXPECT_EQ(Edit->GetText(), u"r3c1");
}

// The popup height keeps whole rows under the header and the popup's own header and footer, and
// adds 6, also when sizeable.
TEST_F(GridDropDown, PopupHeightKeepsWholeRows) {
  Edit->SetDropDownSizeable(true);
  Edit->GetDropDownHeader()->SetVisible(false);
  Edit->GetDropDownFooter()->SetVisible(false);
  Edit->GetDropDownFooter()->SetHeight(20);
  struct {
    bool Footer;
    Integer In, Out;
  } const cases[] = {{false, 200, 25 + 7 * 22 + 6}, {false, 60, 25 + 1 * 22 + 6}, {false, 49, 25 + 1 * 22 + 6},
                     {false, 48, 25 + 0 + 6},       {true, 200, 20 + 25 + 6 * 22 + 6}, {true, 68, 20 + 25 + 6}};
  for (const auto& c : cases) {
    Edit->GetDropDownFooter()->SetVisible(c.Footer);
    Integer h = c.In;
    Edit->ConstrainDropDownHeight(h);
    EXPECT_EQ(h, c.Out) << c.In << (c.Footer ? " with footer" : "");
  }
}

// The Office 2019 presets are the grid dropdown's own; the others are the multi-column ones.
TEST_F(GridDropDown, StylePresets) {
  struct {
    TNeoStyle Style;
    TColor Header, LineColor, FixedLine, Selection, SelectionText;
  } const cases[] = {
      {tsOffice2019White, 0xFFFFFF, 0xD4D4D4, 0xABABAB, 0xF9ECDE, 0x393A3B},
      {tsOffice2019Gray, 0x666666, 0xD4D4D4, 0x999999, 0x86888A, 0x000000},
      {tsOffice2019Black, 0x262626, 0xD4D4D4, 0x999999, 0xB1B1B1, 0xFFFFFF},
      {tsOffice2016Black, 0x444444, 0x6A6A6A, 0x6A6A6A, 0x444444, 0xFFFFFF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Style));
    Edit->SetComponentStyle(c.Style);
    EXPECT_EQ(Edit->GetComponentStyle(), c.Style);
    EXPECT_EQ(Edit->GetHeaderColor(), c.Header);
    EXPECT_EQ(Edit->GetHeaderColorTo(), clNone);
    EXPECT_EQ(Edit->GetLineColor(), c.LineColor);
    EXPECT_EQ(Edit->GetFixedLineColor(), c.FixedLine);
    EXPECT_EQ(Edit->GetSelectionColor(), c.Selection);
    EXPECT_EQ(Edit->GetSelectionTextColor(), c.SelectionText);
  }
  Countries();
  Open();
  EXPECT_EQ(Edit->Probe()->GetSelectionColor(), static_cast<TColor>(0x444444)) << "the popup grid takes the dropdown's colours";
}

// Placed in a designer, a dropdown starts with three columns, takes a parent font when its form's
// styler has a light face, and its window keeps the custom look rather than the styler's.
class TDesignForm : public TForm {
public:
  TDesignForm() : TForm(nullptr) { SetDesigning(true); }
};

class TDesignDropDown : public TCustomNeoGridDropDown {
public:
  using TCustomNeoGridDropDown::TCustomNeoGridDropDown;
  using TCustomNeoGridDropDown::IsDesignTime;
};

TEST_F(GridDropDown, DesignTimeDefaults) {
  struct {
    TNeoStyle Styler;
    bool ParentFont;
  } const cases[] = {{tsOffice2019White, true}, {tsOffice2019Black, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Styler));
    auto form = std::make_unique<TDesignForm>();
    TForm* designed = form.get();
    (new TNeoFormStyler(designed))->SetStyle(c.Styler);
    auto* d = new TDesignDropDown(designed);
    ASSERT_TRUE(d->IsDesignTime());
    EXPECT_EQ(d->GetColumns()->GetCount(), 3);
    EXPECT_EQ(d->GetParentFont(), c.ParentFont);
    d->SetParent(designed);
    d->HandleNeeded();
    EXPECT_EQ(d->GetComponentStyle(), tsCustom);
  }
  TDesignDropDown running(Form);
  EXPECT_FALSE(running.IsDesignTime());
  EXPECT_EQ(running.GetColumns()->GetCount(), 0);
  EXPECT_EQ(running.GetSelectionColorStyle(), scOffice2007);
}

// The published properties: a round trip through the form description keeps the settings (the
// form description holds no collection items); the edit's EditorEnabled and UIStyle are not
// published (Style decides the first).
TEST_F(GridDropDown, StreamingRoundTrip) {
  for (const char16_t* name : {u"EditorEnabled", u"UIStyle", u"Sorting", u"SearchFooter", u"Columns", u"Items", u"GridImages"})
    EXPECT_EQ(IsPublishedProp(Edit, name), String(name) != u"EditorEnabled" && String(name) != u"UIStyle")
        << UTF8Encode(name);
  for (const char16_t* name : {u"Header", u"Width", u"Alignment", u"ColumnType", u"Font"})
    EXPECT_TRUE(IsPublishedProp(Edit->GetColumns()->GetItems(0), name)) << UTF8Encode(name);
  Countries();
  Edit->SetStyle(dsDropDownList);
  Edit->SetSorting(gsMultiColumn);
  Edit->SetLookupMethod(lmNarrowDown);
  Edit->SetLookupColumn(1);
  Edit->SetHoverRowColor(clYellow);
  Edit->GetSearchFooter()->SetVisible(true);
  Edit->SetItemIndex(3);
  TTextWriter writer;
  writer.WriteProperties(Edit);
  const String text = writer.GetText();
  EXPECT_EQ(text.find(u"UseItems"), String::npos) << "a default is not written";
  TCustomNeoGridDropDown target(Form);
  target.SetParent(Form);
  TTextReader reader(text);
  reader.ReadProperties(&target);
  EXPECT_EQ(target.GetStyle(), dsDropDownList);
  EXPECT_FALSE(target.GetEditorEnabled());
  EXPECT_EQ(target.GetSorting(), gsMultiColumn);
  EXPECT_EQ(target.GetLookupMethod(), lmNarrowDown);
  EXPECT_EQ(target.GetLookupColumn(), 1);
  EXPECT_EQ(target.GetHoverRowColor(), clYellow);
  EXPECT_TRUE(target.GetSearchFooter()->GetVisible());
}

// The search panel of the popup grid stands above a horizontal scroll bar only when one shows:
// columns that size with the popup never show one, unless the grid always shows it.
TEST_F(GridDropDown, SearchPanelOfThePopupGrid) {
  Countries();
  Edit->GetSearchFooter()->SetVisible(true);
  Open();
  TProbeColGrid* grid = Edit->Probe();
  ASSERT_TRUE(grid->GetSearchPanel()->GetVisible());
  const Integer bar = GetSystemMetrics(SM_CYHSCROLL);
  struct {
    bool SizeWithDropDown;
    Integer ColWidth;
    TScrollBarAlways Always;
    bool BarBelow;
  } const cases[] = {{true, 900, saNone, false}, {false, 900, saNone, true}, {false, 20, saNone, false},
                     {true, 20, saNone, false},  {true, 900, saHorz, true},  {false, 20, saHorz, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.SizeWithDropDown << " " << c.ColWidth << " " << c.Always);
    Edit->SetColumnSizeWithDropDown(c.SizeWithDropDown);
    for (Integer col = 0; col < grid->GetColCount(); ++col) grid->SetColWidths(col, c.ColWidth);
    grid->SetScrollBarAlways(c.Always);
    grid->UpdateSearchPanel();
    EXPECT_EQ(grid->GetSearchPanel()->GetTop(), grid->GetHeight() - 44 - (c.BarBelow ? bar : 0));
  }
}

// Enter in the open popup chooses its row as a click does: the popup closes and OnSelect fires.
TEST_F(GridDropDown, EnterInTheOpenPopupFiresOnSelect) {
  Countries();
  Edit->SetItemIndex(1);
  Open();
  Press(VK_DOWN);
  Press(VK_RETURN);
  EXPECT_FALSE(IsOpen());
  EXPECT_EQ(Edit->GetItemIndex(), 2);
  EXPECT_EQ(Selects, 1);
  // Esc closes without a choice.
  Open();
  Press(VK_DOWN);
  Press(VK_ESCAPE);
  EXPECT_FALSE(IsOpen());
  EXPECT_EQ(Selects, 1);
}

// An image column shows each item's picture of GridImages, left and vertically centred; a row
// refilled by an item without a picture shows none.
TEST_F(GridDropDown, ImageColumnShowsTheItemsPictures) {
  TImageList images(nullptr);
  images.SetWidth(12);
  images.SetHeight(12);
  for (TColor colour : {TColor(0x0000C0), TColor(0x00C000)}) {
    TBitmap glyph;
    glyph.SetPixelFormat(pf24bit);
    glyph.SetSize(12, 12);
    glyph.GetCanvas()->GetBrush()->SetColor(colour);
    glyph.GetCanvas()->FillRect(TRect{0, 0, 12, 12});
    images.Add(&glyph, nullptr);
  }
  Edit->SetGridImages(&images);
  Edit->GetColumns()->GetItems(1)->SetColumnType(ctImage);
  Countries();
  Edit->GetItems()->GetItems(0)->SetImageIndex(1);
  Edit->GetItems()->GetItems(2)->SetImageIndex(0);
  Open();
  TProbeColGrid* grid = Edit->Probe();
  struct {
    Integer Row, Index;
  } const cases[] = {{1, 1}, {2, -1}, {3, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Row);
    TCellGraphic* g = grid->GetCellGraphic(1, c.Row);
    if (c.Index < 0) {
      EXPECT_TRUE(g == nullptr || g->GetCellType() != ctImageList);
      continue;
    }
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetCellType(), ctImageList);
    EXPECT_EQ(g->GetCellIndex(), c.Index);
    EXPECT_EQ(g->GetCellHAlign(), haLeft);
    EXPECT_EQ(g->GetCellVAlign(), vaCenter);
  }
  EXPECT_EQ(grid->GetCellGraphic(0, 1), nullptr) << "a text column";
  Edit->HideDropDown(true);
  Pump();
  Edit->GetItems()->GetItems(0)->SetImageIndex(-1);
  Open();
  TCellGraphic* g = grid->GetCellGraphic(1, 1);
  EXPECT_TRUE(g == nullptr || g->GetCellType() != ctImageList) << "refilled without a picture";
  Edit->HideDropDown(true);
  Pump();
  Edit->SetGridImages(nullptr);
}

// The popup grid takes the dropdown's style first and its selection colours after it, so that the
// style's preset does not overwrite them.
TEST_F(GridDropDown, PopupGridTakesTheStyleThenTheSelectionColours) {
  Edit->SetComponentStyle(tsOffice2019Gray);
  Countries();
  Open();
  TProbeColGrid* grid = Edit->Probe();
  EXPECT_EQ(grid->GetUIStyle(), tsOffice2019Gray);
  EXPECT_EQ(grid->GetSelectionColor(), Edit->GetSelectionColor());
  EXPECT_EQ(grid->GetSelectionTextColor(), Edit->GetSelectionTextColor());
  TNeoStringGrid styled(nullptr);
  styled.SetComponentStyle(tsOffice2019Gray);
  EXPECT_EQ(grid->GetFixedColor(), styled.GetFixedColor()) << "the preset's header";
  ASSERT_NE(styled.GetSelectionColor(), Edit->GetSelectionColor());
}

// The popup grid publishes its own properties: the grid line width it keeps apart from the grid's.
TEST_F(GridDropDown, PopupGridPublishesItsProperties) {
  Countries();
  Open();
  TProbeColGrid* grid = Edit->Probe();
  for (const char16_t* name : {u"Columns", u"LineColor", u"FixedLineColor", u"HeaderColor", u"HeaderColorTo",
                               u"HeaderHeight", u"HeaderFont", u"GridLineWidth", u"Images"})
    EXPECT_TRUE(IsPublishedProp(grid, name)) << UTF8Encode(name);
  EXPECT_EQ(GetPropInfo(grid, u"HeaderHeight")->Default, 25);
  grid->SetOwnGridLineWidth(3);
  EXPECT_EQ(GetOrdProp(grid, u"GridLineWidth"), 3);
  EXPECT_EQ(grid->GetGridLineWidth(), 0);
}

}  // namespace

}  // namespace NeoCustomGridDropDown
