// The grid class's life cycle: constructor defaults, destruction releasing every cell object,
// window creation, loading, assignment, integral height, the wheel lines, column stretching and
// the unit's window hook that keeps the focus window over the current cell.
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoGridWindowsInternal.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/grid/core/NeoStringGridUnitInternal.h"
#include "lib/render/NeoHTMLMarkup.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/ui/testsupport/UiTestSupport.h"

namespace {

// Records the cell clearing and timers of the life cycle and opens its protected part.
class TProbeGrid : public TNeoStringGrid {
public:
  explicit TProbeGrid(TComponent* AOwner) : TNeoStringGrid(AOwner) {}
  using TNeoStringGrid::ClearRect;
  // Stores cell indexes in a TRect, columns in left and right, rows in top and bottom. The range
  // is noted before the base call, so an inverted one that clears nothing is recorded as well.
  void ClearRect(Integer ACol1, Integer ARow1, Integer ACol2, Integer ARow2) override {
    Cleared.push_back(TRect{ACol1, ARow1, ACol2, ARow2});
    TNeoStringGrid::ClearRect(ACol1, ARow1, ACol2, ARow2);
  }
  // WParam of WM_TIMER is the timer's id. The message still goes on to the grid, so recording does
  // not change how the grid reacts to it.
  void WndProc(TMessage& Message) override {
    if (Message.Msg == WM_TIMER) Timers.push_back(static_cast<Integer>(Message.WParam));
    TNeoStringGrid::WndProc(Message);
  }
  // Imitates the reading of a stored form: setters called from here to EndLoading run with
  // csLoading in the component state. Each call needs its EndLoading.
  void BeginLoading() { FComponentState.Include(csLoading); }
  // Loaded runs while csLoading is still set. The flag is taken out afterwards, so it is clear at
  // the end whether or not Loaded removes it itself.
  void EndLoading() {
    Loaded();
    FComponentState.Exclude(csLoading);
  }

  std::vector<TRect> Cleared;
  std::vector<Integer> Timers;
};

class NeoStringGridTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    Form = NewForm(500, 400);
  }
  // The form is both owner and parent, so tests leave the grid to it; only the destruction test
  // deletes its grid by hand. The position matters where two grids share the form or where screen
  // coordinates are compared.
  TProbeGrid* NewGrid(Integer X = 10, Integer Y = 10) {
    auto* g = new TProbeGrid(Form);
    g->SetParent(Form);
    g->SetLeft(X);
    g->SetTop(Y);
    return g;
  }
  TForm* Form = nullptr;
};

// The form is not shown here, so whatever these checks find must be in place before the grid
// appears on screen.
TEST_F(NeoStringGridTest, ConstructorDefaults) {
  TProbeGrid* g = NewGrid();
  // sizes
  EXPECT_EQ(g->GetRowCount(), 10);
  EXPECT_EQ(g->FNormalRowCount, 10);
  EXPECT_EQ(g->GetWidth(), 400);
  EXPECT_EQ(g->GetHeight(), 250);
  EXPECT_EQ(g->GetDefaultRowHeight(), 22);
  EXPECT_EQ(g->GetFixedRowHeight(), 22);
  EXPECT_EQ(g->GetDPIScale(), 1.0);
  // Compared with the system metric and not with a number, because the scroll bar width belongs to
  // the platform.
  EXPECT_EQ(g->GetScrollWidth(), GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(g->GetXYOffset().x, 2);
  EXPECT_EQ(g->GetXYOffset().y, 2);
  // look and colours
  EXPECT_EQ(g->GetLook(), glXP);
  EXPECT_EQ(g->GetBorderColor(), TColor(0xB99D7F));   // the platform reports Windows 10
  // TColor keeps blue in the high byte and red in the low one: 0xEACAB6 is blue EA, green CA, red
  // B6.
  EXPECT_EQ(g->GetSelectionColor(), TColor(0xEACAB6));
  EXPECT_EQ(g->GetSelectionTextColor(), TColor(0));
  EXPECT_EQ(g->GetActiveCellColor(), TColor(0x808080));
  EXPECT_EQ(g->GetActiveCellColorTo(), clNone);
  EXPECT_EQ(g->GetHintColor(), clInfoBk);
  EXPECT_EQ(g->GetHighlightColor(), clHighlight);
  EXPECT_EQ(g->GetHighlightTextColor(), clHighlightText);
  // text and formats
  EXPECT_EQ(g->GetFloatFormat(), u"%.2f");
  EXPECT_EQ(g->GetCheckTrue(), u"Y");
  EXPECT_EQ(g->GetCheckFalse(), u"N");
  // fonts
  EXPECT_EQ(g->GetFixedFont()->GetName(), u"Tahoma");
  EXPECT_TRUE(g->GetFixedFont()->GetStyle().Contains(fsBold));
  EXPECT_TRUE(g->GetActiveCellFont()->GetStyle().Contains(fsBold));
  // state and platform facts
  EXPECT_FALSE(g->St().GetDesignTime());
  // Stays false for a grid built in code until Loaded runs; LoadedRemembersMinimumAndLargestCounts
  // sees it turn true.
  EXPECT_FALSE(g->St().GetIsLoaded());
  EXPECT_TRUE(g->GetIsWinXP());
  EXPECT_TRUE(g->St().GetIsWin7());
  // Both sides depend on the platform in use, so the check holds with either version of the common
  // controls.
  EXPECT_EQ(g->GetIsComCtl6(), ComCtlV6Available());
  EXPECT_EQ(g->St().GetIsWinVista(), HasLocaleInfoEx());
  // owned groups with their own defaults, wired to the grid
  EXPECT_EQ(g->GetColumnSize()->GetOwnerGrid(), g);
  EXPECT_EQ(g->GetSyncGrid()->GetOwnerGrid(), g);
  EXPECT_EQ(g->GetSearchFooter()->GetFindNextCaption(), u"");   // run time: no captions
  EXPECT_FALSE(g->GetFloatingFooter()->GetVisible());
  // the filter glyphs from the resource table, white as the mask
  ASSERT_EQ(g->St().GetFilterImages()->GetCount(), 9);
  EXPECT_EQ(g->St().GetFilterImages()->GetWidth(), 16);
  {
    TBitmap glyph;
    ASSERT_TRUE(g->St().GetFilterImages()->GetBitmap(4, &glyph));   // "=" in the middle, clear around it
    // The two counters add up to 16 * 16 = 256 pixels. More than 150 clear ones leave at most 105
    // for ink, so the bounds below accept 5 to 105 drawn pixels: neither an empty glyph nor a
    // filled square passes.
    int ink = 0, clear = 0;
    for (Integer y = 0; y < 16; ++y) {
      const auto* row = static_cast<const Byte*>(glyph.GetScanLine(y));   // 32-bit BGRA
      // Byte x * 4 + 3 is the pixel's alpha, for example byte 11 for x = 2. The conditional yields
      // the counter itself, not a copy, so the += lands in clear or ink.
      for (Integer x = 0; x < 16; ++x) (row[x * 4 + 3] == 0 ? clear : ink) += 1;
    }
    EXPECT_GT(ink, 4);
    EXPECT_GT(clear, 150);
  }
  // run-time controls
  ASSERT_NE(g->St().GetFocusWindow(), nullptr);
  ASSERT_NE(g->St().GetButtonForm(), nullptr);
  EXPECT_EQ(g->St().GetButtonForm()->GetWidth(), 200);
  EXPECT_EQ(g->St().GetButtonForm()->GetHeight(), 22);
  EXPECT_EQ(g->St().GetButtonForm()->GetBorderStyle(), bsNone);
  EXPECT_FALSE(g->St().GetButtonForm()->GetVisible());
  // With WS_EX_NOACTIVATE a click on the button form does not activate it, so the window the user
  // works in keeps its activation.
  EXPECT_NE(GetWindowLong(g->St().GetButtonForm()->GetHandle(), GWL_EXSTYLE) & WS_EX_NOACTIVATE, 0);
}

TEST_F(NeoStringGridTest, WindowCreationMakesChildrenTimerAndWheelLines) {
  TProbeGrid* g = NewGrid();
  Form->Show();
  Pump();
  // Both bars must meet the same conditions. The ASSERT leaves the test on a null pointer before
  // the lines after it use the bar.
  for (TScrollBar* bar : {g->St().GetScrollBarControl(), g->St().GetPaintScrollBar()}) {
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetParent(), g);
    EXPECT_FALSE(bar->GetVisible());
    EXPECT_EQ(bar->GetWidth(), 17);
    EXPECT_EQ(bar->GetKind(), sbVertical);
  }
  EXPECT_EQ(g->GetFooterPanel()->GetParent(), g);
  EXPECT_EQ(g->GetSearchPanel()->GetParent(), g);
  EXPECT_FALSE(g->GetSearchPanel()->GetVisible());
  EXPECT_EQ(g->GetSearchPanel()->GetHeight(), 0);
  EXPECT_EQ(g->GetWheelMsg(), UINT(WM_MOUSEWHEEL));
  // The line count is a user setting, so it is read from the system at run time and not assumed.
  UINT lines = 0;
  SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  EXPECT_EQ(g->GetWheelScrollLines(), static_cast<Integer>(lines));

  // The two steps enclose an interval of 499 + 1 = 500: a shorter one would fail the empty check,
  // a longer one the size check. Each step needs its Pump, because a due timer reaches WndProc
  // only when messages are dispatched.
  Headless::AdvanceClock(499);
  Pump();
  EXPECT_TRUE(g->Timers.empty());
  Headless::AdvanceClock(1);
  Pump();
  ASSERT_EQ(g->Timers.size(), 1u);
  EXPECT_EQ(g->Timers[0], 111);

  g->GetSearchFooter()->SetVisible(true);   // the footer's change reaches the panel
  EXPECT_TRUE(g->GetSearchPanel()->GetVisible());
}

// Counts its live instances: the objects an owning grid frees.
struct TCounted : TObject {
  // Shared by all instances, so it tells how many are alive at any moment. The destructor is
  // virtual through TObject, so a delete through a base pointer lowers it too.
  static inline int Live = 0;
  TCounted() { ++Live; }
  ~TCounted() override { --Live; }
};

// The grid is filled at 10 by 1000, then cut to 4 by 5 and destroyed. What was stored in the cut
// cells can be released only if destruction goes by the largest counts the grid ever had, not by
// the current ones.
TEST_F(NeoStringGridTest, DestroyRegrowsToTheLargestCountsAndReleasesEveryCellObject) {
  TProbeGrid* g = NewGrid();
  g->SetOwnsObjects(true);
  g->SetColCount(10);
  g->SetRowCount(1000);
  for (Integer r = 0; r < 1000; ++r)
    for (Integer c = 0; c < 10; ++c) {
      // Each cell gets a text of its own: column 3 of row 12 holds "123".
      g->SetCellEx(c, r, IntToStr(r * 10 + c));
      g->GetCellProperties(c, r)->SetBrushColor(static_cast<TColor>(r));
    }
  // The grid stores a plain integer, so the pointer is cast; with SetOwnsObjects(true) the grid
  // must free it. Column 9 lies beyond the final 4 columns, so all three objects are out of range
  // at the end, even the one in row 3.
  for (Integer r : {3, 500, 999}) g->SetObjectEx(9, r, reinterpret_cast<NativeUInt>(new TCounted));
  g->MergeCells(1, 1, 3, 2);
  // This merge starts in row 900, so the later cut to 5 rows leaves it outside the grid.
  g->MergeCells(2, 900, 2, 2);
  g->SetRowCount(5);
  g->SetColCount(4);
  // The largest counts survive the shrinking, while FNormalRowCount follows the current row count.
  EXPECT_EQ(g->St().GetMaxRowCount(), 1000);
  EXPECT_EQ(g->St().GetMaxColCount(), 10);
  EXPECT_EQ(g->FNormalRowCount, 5);
  // Proves that shrinking freed none of the objects, so the 0 after the delete is the destructor's
  // work.
  ASSERT_EQ(TCounted::Live, 3);
  delete g;   // and LeakSanitizer fails the run when a properties object of a cut row is left
  EXPECT_EQ(TCounted::Live, 0);
}

TEST_F(NeoStringGridTest, ClearRectEmptiesTextsAndPropertiesAndReportsTheRange) {
  TProbeGrid* g = NewGrid();
  for (Integer r = 0; r < 4; ++r)
    for (Integer c = 0; c < 4; ++c) {
      g->SetCells(c, r, u"x");
      g->GetCellProperties(c, r)->SetBrushColor(0x00FF00);
    }
  std::vector<TRect> changed;
  g->OnCellsChanged = [&](TObject*, TRect R) { changed.push_back(R); };
  g->SetClearTextOnly(true);
  g->ClearRect(1, 1, 2, 2);
  EXPECT_EQ(g->GetCells(1, 1), u"");
  EXPECT_TRUE(g->HasCellProperties(1, 1));   // text only: the colour stays
  g->SetClearTextOnly(false);
  // Same block as before, now without the text-only switch: the properties go as well, but just
  // inside the range, as cells (2, 2) and (3, 3) show.
  g->ClearRect(1, 1, 2, 2);
  EXPECT_FALSE(g->HasCellProperties(2, 2));
  EXPECT_TRUE(g->HasCellProperties(3, 3));
  EXPECT_EQ(g->GetCells(3, 3), u"x");
  g->ClearRect(2, 2, 1, 1);   // inverted: nothing cleared
  EXPECT_EQ(g->GetCells(0, 0), u"x");
  // Three calls give three reports, so the handler runs even for the inverted range that cleared
  // nothing. Entry 1 belongs to the second call, and its bounds are inclusive cell indexes.
  ASSERT_EQ(changed.size(), 3u);
  EXPECT_EQ(changed[1].left, 1);
  EXPECT_EQ(changed[1].bottom, 2);
  // One flag for the whole grid: it stays set while cells outside the cleared block still have
  // properties, and drops after the clearing of the full range below.
  EXPECT_TRUE(g->FHasCellProps);
  g->ClearRect(0, 0, g->GetColCount() - 1, g->GetRowCount() - 1);
  EXPECT_FALSE(g->FHasCellProps);
}

TEST_F(NeoStringGridTest, LoadedRemembersMinimumAndLargestCounts) {
  TProbeGrid* g = NewGrid();
  g->BeginLoading();
  // What a stored description sets, property by property.
  g->SetColCount(7);
  g->SetRowCount(50);
  g->SetFixedRows(2);
  g->SetFixedCols(1);
  g->SetDefaultRowHeight(30);
  // Loaded turns this option into the navigation group's AlwaysEdit and takes it out of the
  // options, as the two checks near the end show.
  g->SetOptions(g->GetOptions() + goAlwaysShowEditor);
  // Header texts end up in row 0 in the order they were added, the first in column 0.
  g->GetColumnHeaders()->Add(u"Name");
  g->GetColumnHeaders()->Add(u"Wert");
  g->EndLoading();
  EXPECT_TRUE(g->St().GetIsLoaded());
  EXPECT_EQ(g->St().GetFixedRowsMin(), 2);
  EXPECT_EQ(g->St().GetFixedColsMin(), 1);
  EXPECT_EQ(g->GetMinRowHeight(), 30);
  EXPECT_EQ(g->GetMinColWidth(), 10);
  // The largest counts start from the loaded size; they are the same values that
  // DestroyRegrowsToTheLargestCountsAndReleasesEveryCellObject finds kept after a cut.
  EXPECT_EQ(g->St().GetMaxRowCount(), 50);
  EXPECT_EQ(g->St().GetMaxColCount(), 7);
  EXPECT_TRUE(g->GetNavigation()->GetAlwaysEdit());
  EXPECT_FALSE(g->GetOptions().Contains(goAlwaysShowEditor));
  EXPECT_EQ(g->GetCells(0, 0), u"Name");
  EXPECT_EQ(g->GetCells(1, 0), u"Wert");
}

TEST_F(NeoStringGridTest, AssignCopiesGroupsSizesAndThenTheCellsThroughOneRewoundStream) {
  TProbeGrid* src = NewGrid();
  // The grid's own switches and texts, each set on the source alone (none at its default) and
  // read on the target.
  struct TCopied {
    const char* Name;
    std::function<void(TNeoStringGrid*)> Set;
    // Must be false on a fresh grid and true after Set, otherwise the entry proves nothing about
    // the copying.
    std::function<bool(TNeoStringGrid*)> Copied;
  };
  const TCopied copied[] = {
      {"ActiveCellShow", [](auto* g) { g->SetActiveCellShow(true); }, [](auto* g) { return g->GetActiveCellShow(); }},
      {"Align", [](auto* g) { g->SetAlign(alTop); }, [](auto* g) { return g->GetAlign() == alTop; }},
      {"AnchorHint", [](auto* g) { g->SetAnchorHint(true); }, [](auto* g) { return g->GetAnchorHint(); }},
      {"AutoSize", [](auto* g) { g->SetAutoSize(true); }, [](auto* g) { return g->GetAutoSize(); }},
      {"InvalidEntryTitle", [](auto* g) { g->SetInvalidEntryTitle(u"Wrong"); },
       [](auto* g) { return g->GetInvalidEntryTitle() == u"Wrong"; }},
      {"InvalidEntryIcon", [](auto* g) { g->SetInvalidEntryIcon(ieError); },
       [](auto* g) { return g->GetInvalidEntryIcon() == ieError; }},
      {"InvalidEntryText", [](auto* g) { g->SetInvalidEntryText(u"Not a number"); },
       [](auto* g) { return g->GetInvalidEntryText() == u"Not a number"; }},
      {"ScrollProportional", [](auto* g) { g->SetScrollProportional(true); },
       [](auto* g) { return g->GetScrollProportional(); }},
      {"ScrollSynch", [](auto* g) { g->SetScrollSynch(true); }, [](auto* g) { return g->GetScrollSynch(); }},
      {"ScrollHints", [](auto* g) { g->SetScrollHints(shBoth); }, [](auto* g) { return g->GetScrollHints() == shBoth; }},
      {"ScrollBarAlways", [](auto* g) { g->SetScrollBarAlways(saVert); },
       [](auto* g) { return g->GetScrollBarAlways() == saVert; }},
      {"SelectionRTFKeep", [](auto* g) { g->SetSelectionRTFKeep(true); },
       [](auto* g) { return g->GetSelectionRTFKeep(); }},
      {"SelectionResizer", [](auto* g) { g->SetSelectionResizer(true); },
       [](auto* g) { return g->GetSelectionResizer(); }},
      {"AutoHideSelection", [](auto* g) { g->SetAutoHideSelection(true); },
       [](auto* g) { return g->GetAutoHideSelection(); }},
      {"AutoNumAlign", [](auto* g) { g->SetAutoNumAlign(true); }, [](auto* g) { return g->GetAutoNumAlign(); }},
      {"EditWithTags", [](auto* g) { g->SetEditWithTags(true); }, [](auto* g) { return g->GetEditWithTags(); }},
      {"EnableBlink", [](auto* g) { g->SetEnableBlink(true); }, [](auto* g) { return g->GetEnableBlink(); }},
      {"EnhTextSize", [](auto* g) { g->SetEnhTextSize(true); }, [](auto* g) { return g->GetEnhTextSize(); }},
      {"ExcelStyleDecimalSeparator", [](auto* g) { g->SetExcelStyleDecimalSeparator(true); },
       [](auto* g) { return g->GetExcelStyleDecimalSeparator(); }},
      {"FilterDropDownRow",
       [](auto* g) {
         // The second fixed row comes first, so that row 1 is a fixed row when the filter
         // drop-down is placed there.
         g->SetFixedRows(2);
         g->SetFilterDropDownRow(1);
       },
       [](auto* g) { return g->GetFilterDropDownRow() == 1; }},
      {"HintShowCells", [](auto* g) { g->SetHintShowCells(true); }, [](auto* g) { return g->GetHintShowCells(); }},
      {"HintShowLargeText", [](auto* g) { g->SetHintShowLargeText(true); },
       [](auto* g) { return g->GetHintShowLargeText(); }},
      {"HintShowLargeTextPos", [](auto* g) { g->St().SetHintShowLargeTextPos(hpMouse); },
       [](auto* g) { return g->St().GetHintShowLargeTextPos() == hpMouse; }},
      {"HintShowSizing", [](auto* g) { g->SetHintShowSizing(true); }, [](auto* g) { return g->GetHintShowSizing(); }},
      {"Hovering", [](auto* g) { g->SetHovering(true); }, [](auto* g) { return g->GetHovering(); }},
      {"IntelliPan", [](auto* g) { g->SetIntelliPan(ipBoth); }, [](auto* g) { return g->GetIntelliPan() == ipBoth; }},
      {"HTMLHint", [](auto* g) { g->SetHTMLHint(true); }, [](auto* g) { return g->GetHTMLHint(); }},
      {"HTMLKeepLineBreak", [](auto* g) { g->SetHTMLKeepLineBreak(false); },
       [](auto* g) { return !g->GetHTMLKeepLineBreak(); }},
  };
  // The line-break switch is the markup engine's too.
  const auto keepBreaks = ScopeExit([was = HtmlKeepLineBreaks] { HtmlKeepLineBreaks = was; });
  // One entry switches HtmlKeepLineBreaks off for the whole process, so the guard has to stand
  // before this loop; without it later tests would start with the changed value.
  for (const TCopied& c : copied) c.Set(src);
  src->SetColCount(6);
  src->SetRowCount(20);
  src->SetColWidths(2, 90);
  src->SetRowHeights(7, 40);
  src->SetOptions(src->GetOptions() + goColSizing);
  src->GetNavigation()->SetAllowInsertRow(true);
  src->GetBands()->SetActive(true);
  src->GetColumnHeaders()->Add(u"A");
  src->SetSelectionColor(0x112233);
  src->SetMultilineCells(true);
  src->SetFixedFooters(1);
  src->SetLookup(true);
  src->SetMaxEditLength(12);
  src->GetGrouping()->SetShowGroupCount(true);
  src->GetSortSettings()->SetShow(true);
  // The line break inside the text shows whether a multi-line cell survives the stream as one
  // cell. The next text sits in the last cell of the 6 by 20 grid, so a read that stops early
  // would lose it.
  src->SetCells(3, 12, u"three\r\ntwelve");
  src->SetCells(5, 19, u"last");
  TProbeGrid* dst = NewGrid(50, 50);
  // Guards the check after Assign: a value the target already had by default would pass there
  // without being copied.
  for (const TCopied& c : copied) ASSERT_FALSE(c.Copied(dst)) << c.Name;
  dst->Assign(src);
  for (const TCopied& c : copied) EXPECT_TRUE(c.Copied(dst)) << c.Name;
  // The settings and groups the source holds, multi-line cells among them, before the cells.
  EXPECT_TRUE(dst->GetMultilineCells());
  EXPECT_EQ(dst->GetFixedFooters(), 1);
  EXPECT_TRUE(dst->GetLookup());
  EXPECT_EQ(dst->GetMaxEditLength(), 12);
  EXPECT_TRUE(dst->GetGrouping()->GetShowGroupCount());
  EXPECT_TRUE(dst->GetSortSettings()->GetShow());
  EXPECT_EQ(dst->GetColCount(), 6);
  EXPECT_EQ(dst->GetRowCount(), 20);
  EXPECT_EQ(dst->GetColWidths(2), 90);
  EXPECT_EQ(dst->GetRowHeights(7), 40);
  EXPECT_TRUE(dst->GetOptions().Contains(goColSizing));
  EXPECT_TRUE(dst->GetNavigation()->GetAllowInsertRow());
  EXPECT_TRUE(dst->GetBands()->GetActive());
  EXPECT_EQ(dst->GetColumnHeaders()->GetCount(), 1);
  EXPECT_EQ(dst->GetSelectionColor(), TColor(0x112233));
  // The cells came over through the stream the source saved, read from its start.
  EXPECT_EQ(dst->GetCells(0, 0), u"A");
  EXPECT_EQ(dst->GetCells(3, 12), u"three\r\ntwelve");
  EXPECT_EQ(dst->GetCells(5, 19), u"last");
  EXPECT_EQ(dst->GetCells(4, 12), u"");

  // A text the source does not have, so another copy of the cells would be noticed. Assigning an
  // object that is not a grid returns normally and leaves texts and counts as they were.
  dst->SetCells(3, 12, u"own");
  TBands notAGrid;
  dst->Assign(&notAGrid);
  EXPECT_EQ(dst->GetCells(3, 12), u"own");
  EXPECT_EQ(dst->GetColCount(), 6);
}

TEST_F(NeoStringGridTest, IntegralHeightBounds) {
  TProbeGrid* g = NewGrid();
  g->SetColCount(3);
  g->SetIntegralHeight(true);
  Integer bar = GetSystemMetrics(SM_CYHSCROLL);
  struct Case {
    TBorderStyle Border;
    // Three columns leave the horizontal scroll bar out of the sum; with forty its height is taken
    // off as well. For a bar of 17: 200 - 17 - 2 = 181, 181 mod 22 = 5, and 200 + 2 - 5 = 197.
    Integer Cols;
    // Zero must not be used as a divisor; the asked height is then kept.
    Integer RowHeight;
    Integer Asked;
    // With a single border the result is 4 pixels plus whole rows: 92 = 4 + 4 * 22. Asking for 92
    // again gives 92 + 2 - (90 mod 22 = 2) = 92, so a repeated call does not make the grid creep.
    Integer Expected;
  };
  const Case cases[] = {
      {bsSingle, 3, 22, 100, 92},  // 100 + 2 - (98 mod 22)
      {bsSingle, 3, 22, 112, 114}, // 112 + 2 - (110 mod 22 = 0)
      {bsSingle, 3, 22, 90, 92},   // 90 + 2 - (88 mod 22 = 0)
      {bsNone, 3, 22, 100, 88},    // 100 - (100 mod 22)
      {bsSingle, 40, 22, 200, 200 + 2 - ((200 - bar - 2) % 22)},
      {bsSingle, 3, 0, 137, 137},  // no row height: the height stays
  };
  for (const Case& c : cases) {
    // Border, column count and row height go in before SetBounds, because the expected height is
    // worked out from them.
    g->SetBorderStyle(c.Border);
    g->SetColCount(c.Cols);
    g->SetDefaultRowHeight(c.RowHeight);
    g->SetBounds(0, 0, 300, c.Asked);
    EXPECT_EQ(g->GetHeight(), c.Expected) << "asked " << c.Asked << " border " << c.Border << " cols " << c.Cols;
  }
  // The last case left a single border and 3 columns, so this repeats the first case, where 100
  // became 92; only the switch differs.
  g->SetIntegralHeight(false);
  g->SetDefaultRowHeight(22);
  g->SetBounds(0, 0, 300, 100);
  EXPECT_EQ(g->GetHeight(), 100);
}

TEST_F(NeoStringGridTest, StretchColumnFillsTheClientWidth) {
  TProbeGrid* g = NewGrid();
  g->SetColCount(4);
  g->SetFixedCols(1);
  // Without scroll bars none can appear and take width away, so the client width read below stays
  // valid through both stretch modes.
  g->SetScrollBars(ssNone);
  Form->Show();
  Pump();
  Integer client = g->GetClientWidth();
  g->GetColumnSize()->SetStretch(true);   // the last column takes what the others leave
  EXPECT_EQ(g->GetColWidths(3), client - 3 * g->GetDefaultColWidth());
  g->GetColumnSize()->SetStretchAll(true);
  // Column 0 is fixed and keeps its width; the other three share what is left. With a client width
  // of 396 and a fixed column of 64, 332 / 3 gives a share of 110 and a rest of 2.
  Integer share = (client - g->GetColWidths(0)) / 3;
  Integer rest = (client - g->GetColWidths(0)) - 3 * share;
  // Spare pixels go out one by one from the left. In the example above columns 1 and 2 become 111
  // wide and column 3 stays at 110. The rest is at most 2, so the last column gets the bare share.
  EXPECT_EQ(g->GetColWidths(1), share + (rest > 0 ? 1 : 0));
  EXPECT_EQ(g->GetColWidths(3), share + (rest > 2 ? 1 : 0));
  // Covers column 2, which has no check of its own: 64 + 111 + 111 + 110 = 396.
  EXPECT_EQ(g->GetColWidths(0) + g->GetColWidths(1) + g->GetColWidths(2) + g->GetColWidths(3), client);
}

TEST_F(NeoStringGridTest, WindowHookKeepsTheFocusWindowOverTheCurrentCell) {
  InstallNeoGridHook();
  TProbeGrid* g = NewGrid(20, 30);
  Form->Show();
  Pump();
  g->SetCol(2);
  g->SetRow(3);
  g->St().ShowFocusWindow(g->CellRect(2, 3));
  // Asked of the state type and not of a grid, so a single value names the grid whose focus window
  // is showing; hiding the window sets it back to null.
  EXPECT_EQ(TNeoStringGrid::TState::FocusWindowGrid(), g);
  // Uses EXPECT only, so a wrong position does not end the test before RemoveNeoGridHook is
  // reached.
  auto expectOverCell = [&](const char* When) {
    TRect cell = g->CellRect(2, 3);
    // CellRect is in client coordinates and GetWindowRect in screen coordinates, so the corner is
    // converted before they are compared.
    TPoint p = g->ClientToScreen(TPoint{cell.left, cell.top});
    RECT w{};
    GetWindowRect(g->St().GetFocusWindow()->GetHandle(), &w);
    EXPECT_EQ(w.left, p.x - 4) << When;
    EXPECT_EQ(w.top, p.y - 4) << When;
    // The window starts 4 pixels before the cell and is 9 larger, so it reaches 5 past the far
    // edge: a cell from 100 to 164 gets a window from 96 to 169.
    EXPECT_EQ(w.right - w.left, cell.right - cell.left + 9) << When;
    EXPECT_EQ(w.bottom - w.top, cell.bottom - cell.top + 9) << When;
  };
  expectOverCell("shown");
  // The size stays the same, and the grid keeps its place inside the form, so only its screen
  // position changes. The two offsets differ, so swapped axes would show up.
  Form->SetBounds(Form->GetLeft() + 37, Form->GetTop() + 11, Form->GetWidth(), Form->GetHeight());
  Pump();
  expectOverCell("form moved");
  g->St().HideFocusWindow();
  EXPECT_EQ(TNeoStringGrid::TState::FocusWindowGrid(), nullptr);
  RemoveNeoGridHook();
}

}  // namespace
