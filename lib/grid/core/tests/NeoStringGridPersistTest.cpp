// The grid saved and loaded through the persistence layer: every option group travels with it.
#include <gtest/gtest.h>

#include <functional>

#include "lib/base/NeoObjectJSON.h"
#include "lib/grid/core/NeoBalloonSettings.h"
#include "lib/grid/core/NeoColumnSize.h"
#include "lib/grid/core/NeoGridEditors.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoHintInfo.h"
#include "lib/grid/core/NeoHoverButtons.h"
#include "lib/grid/core/NeoSortSettings.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "platform/rtl/testsupport/Utf8.h"

namespace {

class NeoStringGridPersist : public TGridTest<> {
protected:
  // Changes at least one property of each group from its default, of every kind the groups hold:
  // flags, numbers, colours, enumerations, texts, string lists, fonts, nested groups, collections.
  static void ChangeEveryGroup(TNeoStringGrid* AGrid) {
    // The values are arbitrary but must differ from the defaults, because the round-trip test also
    // requires each group to differ from that of an untouched grid. A new option group needs a
    // change here and an entry in that test's table.
    TSearchFooter* footer = AGrid->GetSearchFooter();
    footer->SetAlwaysHighLight(true);
    footer->SetColor(0x123456);
    footer->SetResultFormat(u"%d/%d");
    footer->SetSearchType(stNarrowDown);
    footer->GetFont()->SetSize(13);
    TNavigation* navigation = AGrid->GetNavigation();
    navigation->SetAllowInsertRow(true);
    navigation->SetAdvanceDirection(adTopBottom);
    navigation->SetHomeEndKey(heFirstLastRow);
    TMouseActions* mouse = AGrid->GetMouseActions();
    mouse->SetRowSelect(true);
    mouse->SetFixedRowsEdit(fceDblClick);
    mouse->SetWheelIncrement(3);
    // A string list inside a group; it is read back as one text, with a line break after the
    // entry.
    mouse->GetFixedComboValues()->Add(u"eins");
    AGrid->GetBands()->SetActive(true);
    AGrid->GetBands()->SetPrimaryColor(0x00FF00);
    // With the primary length left at its default, this gives the total length of 4 that is
    // checked after loading.
    AGrid->GetBands()->SetSecondaryLength(3);
    AGrid->GetSyncGrid()->SetMoveRow(true);
    AGrid->GetFocusHelper()->SetEnabled(true);
    AGrid->GetColumnSize()->SetSection(u"Raster");
    AGrid->GetColumnSize()->SetLocation(clIniFile);
    AGrid->GetSortSettings()->SetColumn(2);
    AGrid->GetSortSettings()->SetDirection(sdDescending);
    AGrid->GetBalloon()->SetTransparency(40);
    AGrid->GetBalloon()->SetTextColor(0x800000);
    AGrid->GetControlLook()->SetControlStyle(csFlat);
    AGrid->GetControlLook()->SetFixedGradientMirrorTo(0xABCDEF);
    AGrid->GetGrouping()->SetSummaryLineWidth(4);
    AGrid->GetBackGround()->SetDisplay(bdGradientVert);
    AGrid->GetFloatingFooter()->SetFooterStyle(fsColumnPreview);
    AGrid->GetSizeWhileTyping()->SetWidth(true);
    AGrid->GetDragScrollOptions()->SetActive(true);
    // Delays and margins are objects nested inside the group, so they show that saving goes down
    // more than one level.
    AGrid->GetDragScrollOptions()->GetDelays()->SetRepeatDelay(120);
    AGrid->GetDragScrollOptions()->GetMargins()->SetLeftMargin(20);
    AGrid->GetHoverButtons()->SetPosition(hbRightFromColumnRight);
    // A collection starts empty here, so loading has to create the item before it can set its
    // caption and width.
    THoverButtonsCollectionItem* button = AGrid->GetHoverButtons()->GetButtons()->Add();
    // The umlaut, like the one in the hint title below, shows that text outside ASCII survives the
    // trip.
    button->SetCaption(u"Löschen");
    button->SetWidth(30);
    AGrid->GetOfficeHint()->SetTitle(u"Über");
    AGrid->GetOfficeHint()->GetNotes()->Add(u"zweite Zeile");
  }

  // Puts a further grid with default settings on the same form, beside the one that MakeGrid keeps
  // in G.
  TNeoStringGrid* AddGrid() { return Add<TNeoStringGrid>(Form, 0, 0, 200, 100); }
};

TEST_F(NeoStringGridPersist, EveryOptionGroupRoundTripsWithTheGrid) {
  MakeGrid({});
  ChangeEveryGroup(G);
  TNeoStringGrid* loaded = AddGrid();
  TObjectJSONHelper::FromJSON(loaded, TObjectJSONHelper::ToJSON(G));
  // Never loaded or changed, it supplies the default state of each group for comparison.
  const TNeoStringGrid* fresh = AddGrid();

  struct TGroup {
    const char* Name;
    // Returns the common base class, so that one loop can save groups of unrelated types.
    std::function<TPersistent*(const TNeoStringGrid*)> Of;
  };
  // The const_casts are there to call getters through the const pointer the table uses; the
  // lambdas just hand back the group and change nothing.
  const TGroup groups[] = {
      {"SearchFooter", [](const TNeoStringGrid* g) { return g->GetSearchFooter(); }},
      {"Navigation", [](const TNeoStringGrid* g) { return g->GetNavigation(); }},
      {"MouseActions", [](const TNeoStringGrid* g) { return g->GetMouseActions(); }},
      {"Bands", [](const TNeoStringGrid* g) { return g->GetBands(); }},
      {"SyncGrid", [](const TNeoStringGrid* g) { return g->GetSyncGrid(); }},
      {"FocusHelper", [](const TNeoStringGrid* g) { return g->GetFocusHelper(); }},
      {"ColumnSize", [](const TNeoStringGrid* g) { return g->GetColumnSize(); }},
      {"SortSettings", [](const TNeoStringGrid* g) { return const_cast<TNeoStringGrid*>(g)->GetSortSettings(); }},
      {"Balloon", [](const TNeoStringGrid* g) { return g->GetBalloon(); }},
      {"ControlLook", [](const TNeoStringGrid* g) { return const_cast<TNeoStringGrid*>(g)->GetControlLook(); }},
      {"Grouping", [](const TNeoStringGrid* g) { return const_cast<TNeoStringGrid*>(g)->GetGrouping(); }},
      {"BackGround", [](const TNeoStringGrid* g) { return const_cast<TNeoStringGrid*>(g)->GetBackGround(); }},
      {"FloatingFooter",
       [](const TNeoStringGrid* g) { return const_cast<TNeoStringGrid*>(g)->GetFloatingFooter(); }},
      {"SizeWhileTyping",
       [](const TNeoStringGrid* g) { return const_cast<TNeoStringGrid*>(g)->GetSizeWhileTyping(); }},
      {"DragScrollOptions",
       [](const TNeoStringGrid* g) { return const_cast<TNeoStringGrid*>(g)->GetDragScrollOptions(); }},
      {"HoverButtons", [](const TNeoStringGrid* g) { return const_cast<TNeoStringGrid*>(g)->GetHoverButtons(); }},
      {"OfficeHint", [](const TNeoStringGrid* g) { return g->GetOfficeHint(); }},
  };
  for (const TGroup& group : groups) {
    // Names the group in a failure message, which the compared JSON texts alone would not make
    // plain.
    SCOPED_TRACE(group.Name);
    const String saved = TObjectJSONHelper::ToJSON(group.Of(G));
    EXPECT_EQ(U8(TObjectJSONHelper::ToJSON(group.Of(loaded))), U8(saved));
    // Guards the comparison above. A group that was not changed, or whose changes are not written
    // out, would have equal text in all three grids and pass unnoticed.
    EXPECT_NE(U8(TObjectJSONHelper::ToJSON(group.Of(fresh))), U8(saved));
  }
  // The values themselves, read through the groups' own getters.
  EXPECT_EQ(loaded->GetSearchFooter()->GetResultFormat(), u"%d/%d");
  EXPECT_EQ(loaded->GetSearchFooter()->GetFont()->GetSize(), 13);
  EXPECT_EQ(loaded->GetNavigation()->GetHomeEndKey(), heFirstLastRow);
  // The list's text ends each entry with a carriage return and line feed, the last one included.
  EXPECT_EQ(loaded->GetMouseActions()->GetFixedComboValues()->GetText(), u"eins\r\n");
  EXPECT_EQ(loaded->GetBands()->GetTotalLength(), 4);
  EXPECT_EQ(loaded->GetDragScrollOptions()->GetMargins()->GetLeftMargin(), 20);
  // Stops the test here if the item is missing, since the next line reads item 0.
  ASSERT_EQ(loaded->GetHoverButtons()->GetButtons()->GetCount(), 1);
  EXPECT_EQ(loaded->GetHoverButtons()->GetButtons()->GetItems(0)->GetCaption(), u"Löschen");
  EXPECT_EQ(loaded->GetOfficeHint()->GetTitle(), u"Über");
}

// Loading leaves the grid's own wiring of the groups in place: a band change still repaints.
TEST_F(NeoStringGridPersist, LoadingKeepsTheGroupsTiedToTheGrid) {
  MakeGrid({});
  ShowGrid();
  // The grid loads its own state, so no value changes; what could be lost is the link from each
  // group back to the grid.
  TObjectJSONHelper::FromJSON(G, TObjectJSONHelper::ToJSON(G));
  // A null rectangle validates the whole window. This clears what showing and loading left to
  // repaint, so whatever is dirty afterwards comes from the band change.
  ValidateRect(G->GetHandle(), nullptr);
  G->GetBands()->SetActive(true);
  RECT dirty{};
  // The result is true only if some part of the window awaits painting. Passing false leaves the
  // background unerased, so the query itself draws nothing.
  EXPECT_TRUE(GetUpdateRect(G->GetHandle(), &dirty, false));
}

}  // namespace
