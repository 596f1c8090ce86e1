// The relays and simple answers the editing, selection, clipboard and printing code asks: without a
// handler no call and the default answer; with one the arguments in the event's own order and the
// handler's change returned. The selection shown with and without the focus.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"

namespace {

// The using declarations make two inherited relays public, because the table's lambdas are not
// members of the grid and could not call them otherwise.
class TRelayGrid : public TNeoStringGrid {
public:
  explicit TRelayGrid(TComponent* AOwner) : TNeoStringGrid(AOwner) {}
  using TNeoStringGrid::DoClickSort;
  using TNeoStringGrid::DoEndBlockFocus;
};

using TCalls = std::vector<std::vector<Integer>>;

// One relay: Bind assigns a handler that records its arguments (and changes its var argument);
// Fire calls the relay with fixed arguments and gives its answer as text ("" for none).
struct TRelayCase {
  const char* Name;
  // The handler keeps a reference to Calls, so the vector must outlive the last time that handler
  // fires.
  std::function<void(TRelayGrid& G, TCalls& Calls)> Bind;
  std::function<String(TRelayGrid& G)> Fire;
  // Expected in the order of the event's parameters, which may differ from the relay's; booleans
  // are recorded as 0 or 1.
  std::vector<Integer> Arguments;
  // The relay's answer before a handler is bound, and so its default. Relays without an answer use
  // the empty text here and in Handled, and are judged by the recorded arguments alone.
  String Unhandled;
  String Handled;
};

String YesNo(bool Value) { return Value ? u"yes" : u"no"; }

// Each row fires its relay with arguments that differ from each other where there are several, so
// that swapped parameters show up in the record.
const TRelayCase RelayCases[] = {
    {"IsPasswordCell (ARow, ACol)",
     [](TRelayGrid& G, TCalls& Calls) {
       // The event takes the row first while the relay takes the column first: IsPasswordCell(3,
       // 4) is recorded as 4, 3. The final 0 shows that IsPassword starts out false.
       G.OnIsPasswordCell = [&](TObject*, Integer ARow, Integer ACol, bool& IsPassword) {
         // Recorded before the change, so the list holds the default the grid passed in.
         Calls.push_back({ARow, ACol, IsPassword});
         IsPassword = true;
       };
     },
     [](TRelayGrid& G) { return YesNo(G.IsPasswordCell(3, 4)); }, {4, 3, 0}, u"no", u"yes"},
    {"DoCheckBoxClick (ACol, ARow, State)",
     [](TRelayGrid& G, TCalls& Calls) {
       G.OnCheckBoxClick = [&](TObject*, Integer ACol, Integer ARow, bool State) {
         Calls.push_back({ACol, ARow, State});
       };
     },
     [](TRelayGrid& G) {
       G.DoCheckBoxClick(3, 4, true);
       return String();
     },
     {3, 4, 1}, u"", u""},
    {"DoClickCell (ARow, ACol)",
     [](TRelayGrid& G, TCalls& Calls) {
       G.OnClickCell = [&](TObject*, Integer ARow, Integer ACol) { Calls.push_back({ARow, ACol}); };
     },
     [](TRelayGrid& G) {
       // Here the relay itself takes the row first, so 4, 3 passes through in the same order.
       G.DoClickCell(4, 3);
       return String();
     },
     {4, 3}, u"", u""},
    {"DoClickSort (ACol)",
     [](TRelayGrid& G, TCalls& Calls) { G.OnClickSort = [&](TObject*, Integer ACol) { Calls.push_back({ACol}); }; },
     [](TRelayGrid& G) {
       G.DoClickSort(3);
       return String();
     },
     {3}, u"", u""},
    {"DoClipboardPasteDone (CellRect)",
     [](TRelayGrid& G, TCalls& Calls) {
       G.OnClipboardPasteDone = [&](TObject*, TRect CellRect) {
         Calls.push_back({CellRect.left, CellRect.top, CellRect.right, CellRect.bottom});
         // The rectangle arrives by value, so this changes only the handler's copy and the
         // caller's left edge stays 1.
         CellRect.left = 99;
       };
     },
     [](TRelayGrid& G) {
       const TRect pasted{1, 2, 3, 4};
       G.DoClipboardPasteDone(pasted);
       return IntToStr(pasted.left);
     },
     {1, 2, 3, 4}, u"1", u"1"},
    {"DoPrintGetPageNum (PageNum, PageColNum, var text)",
     [](TRelayGrid& G, TCalls& Calls) {
       G.OnPrintGetPageNum = [&](TObject*, Integer PageNum, Integer PageColNum, String& PageNumString) {
         Calls.push_back({PageNum, PageColNum});
         // The text arrives filled with the default and is passed by reference, so the handler can
         // build on it: "2-1" becomes "Seite 2-1".
         PageNumString = u"Seite " + PageNumString;
       };
     },
     [](TRelayGrid& G) {
       String text = u"2-1";
       G.DoPrintGetPageNum(2, 1, text);
       return text;
     },
     {2, 1}, u"2-1", u"Seite 2-1"},
    {"DoCanShowFixedDropDown (ACol, var CanShow)",
     [](TRelayGrid& G, TCalls& Calls) {
       // CanShow comes in as true, recorded as 1, so the drop-down is shown unless a handler
       // objects.
       G.OnCanShowFixedDropDown = [&](TObject*, Integer ACol, bool& CanShow) {
         Calls.push_back({ACol, CanShow});
         CanShow = false;
       };
     },
     [](TRelayGrid& G) { return YesNo(G.DoCanShowFixedDropDown(3)); }, {3, 1}, u"yes", u"no"},
    {"DoStartBlockFocus",
     [](TRelayGrid& G, TCalls& Calls) { G.OnStartBlockFocus = [&](TObject*) { Calls.push_back({}); }; },
     [](TRelayGrid& G) {
       G.DoStartBlockFocus();
       return String();
     },
     {}, u"", u""},
    {"DoEndBlockFocus",
     [](TRelayGrid& G, TCalls& Calls) { G.OnEndBlockFocus = [&](TObject*) { Calls.push_back({}); }; },
     [](TRelayGrid& G) {
       G.DoEndBlockFocus();
       return String();
     },
     {}, u"", u""},
    {"DoScrollCell (ACol, ARow, position, minimum, maximum)",
     [](TRelayGrid& G, TCalls& Calls) {
       G.OnScrollCell = [&](TObject*, Integer ACol, Integer ARow, Integer Position, Integer Min, Integer Max) {
         Calls.push_back({ACol, ARow, Position, Min, Max});
       };
     },
     [](TRelayGrid& G) {
       // The relay's third and fifth arguments change places on the way: 100, 10, 50 reaches the
       // event as position 50, minimum 10 and maximum 100.
       G.DoScrollCell(3, 4, 100, 10, 50);
       return String();
     },
     {3, 4, 50, 10, 100}, u"", u""},
};

class NeoStringGridEditRelays : public TGridTest<TRelayGrid> {};

// Each relay is fired twice, first without and then with its handler. All rounds share one grid.
TEST_F(NeoStringGridEditRelays, EachRelayFiresOnlyWithAHandlerInItsOwnOrder) {
  MakeGrid({});
  for (const TRelayCase& relay : RelayCases) {
    SCOPED_TRACE(relay.Name);
    TCalls calls;
    EXPECT_EQ(relay.Fire(*G), relay.Unhandled);
    relay.Bind(*G, calls);
    EXPECT_EQ(relay.Fire(*G), relay.Handled);
    // Exactly one record after two firings: the unbound one left no trace. This is an ASSERT
    // because the next line reads the first element.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], relay.Arguments);
  }
  // No event stands behind this answer, so it is checked once, outside the table.
  EXPECT_TRUE(G->CanSelectOnTab());
}

TEST_F(NeoStringGridEditRelays, CellChangingForTheCurrentCellFiresNothing) {
  MakeGrid({.ColCount = 5, .RowCount = 5});
  Integer fired = 0;
  G->OnColChanging = [&](TObject*, Integer, Integer, bool&) { ++fired; };
  G->OnRowChanging = [&](TObject*, Integer, Integer, bool&) { ++fired; };
  G->OnCellChanging = [&](TObject*, Integer, Integer, Integer, Integer, bool&) { ++fired; };
  bool allow = true;
  // Asking for the cell that is already current is no change: no event fires and allow keeps its
  // value.
  G->DoCellChanging(G->GetCol(), G->GetRow(), allow);
  EXPECT_EQ(fired, 0);
  EXPECT_TRUE(allow);
  // The step is diagonal so that column and row both change. The column, row and cell events then
  // add up to 3.
  G->DoCellChanging(G->GetCol() + 1, G->GetRow() + 1, allow);
  EXPECT_EQ(fired, 3);
}

// The first three states answer alike with and without the focus; only AutoHideSelection makes the
// two answers differ.
TEST_F(NeoStringGridEditRelays, SelectionShowsByItsSettingsAndWithAutoHideOnlyWhileFocused) {
  MakeGrid({.Bounds = {0, 0, 300, 200}});
  // The edit stands to the right of the 300-pixel-wide grid and serves only to take the focus
  // away.
  auto* other = Add<TEdit>(Form, 310, 0, 80, 24);
  ShowGrid(true);
  struct TState {
    const char* Name;
    bool Show;
    TColor Color;
    bool AutoHide;
    bool Focused, Unfocused;
  };
  const TState states[] = {
      {"ShowSelection off", false, 0xEACAB6, false, false, false},
      {"SelectionColor clNone", true, clNone, false, false, false},
      {"AutoHideSelection off", true, 0xEACAB6, false, true, true},
      {"AutoHideSelection on", true, 0xEACAB6, true, true, false},
  };
  for (const TState& s : states) {
    SCOPED_TRACE(s.Name);
    G->SetShowSelection(s.Show);
    G->SetSelectionColor(s.Color);
    G->SetAutoHideSelection(s.AutoHide);
    G->SetFocus();
    Pump();
    EXPECT_EQ(G->IsSelectionShown(), s.Focused);
    other->SetFocus();
    Pump();
    // Had the focus stayed on the grid, the next check would say nothing about the unfocused
    // state.
    ASSERT_FALSE(G->Focused());
    EXPECT_EQ(G->IsSelectionShown(), s.Unfocused);
  }
}

// What a person sees: a selected cell loses its selection colour when another control takes the
// focus, and shows it again when the grid takes it back.
TEST_F(NeoStringGridEditRelays, AutoHiddenSelectionIsPaintedOnlyWhileTheGridHasTheFocus) {
  MakeGrid({.Bounds = {0, 0, 300, 200}, .ColCount = 5, .RowCount = 5});
  auto* other = Add<TEdit>(Form, 310, 0, 80, 24);
  // Range selection lets the block from (1, 1) to (3, 3) be selected as a whole.
  SetGridOptions({goRangeSelect});
  G->SetAutoHideSelection(true);
  ShowGrid(true);
  G->SetSelection(TGridRect{1, 1, 3, 3});
  auto shade = [&] {
    // Paints any pending update at once, so the pixel read below shows the current state and not
    // the previous one.
    UpdateWindow(G->GetHandle());
    const TRect c = G->CellRect(2, 2);
    // The sample is 3 pixels in from the bottom right corner, clear of the grid line. Cell (2, 2)
    // is the middle of the selected block, not one of its corners.
    return Headless::ClientPixel(G->GetHandle(), c.right - 3, c.bottom - 3);
  };
  EXPECT_EQ(shade(), ColorToRGB(G->GetSelectionColor()));
  other->SetFocus();
  Pump();
  EXPECT_EQ(shade(), ColorToRGB(G->GetColor()));
  G->SetFocus();
  Pump();
  EXPECT_EQ(shade(), ColorToRGB(G->GetSelectionColor()));
}

TEST_F(NeoStringGridEditRelays, HooksForDescendantsDoWhatTheirNamesSay) {
  MakeGrid({});
  ShowGrid();
  SetGridOptions({goEditing});
  // goEditing was switched on just before, so its absence afterwards is the hook's doing.
  G->St().NoEditingHook();
  EXPECT_FALSE(G->GetOptions().Contains(goEditing));
  EXPECT_FALSE(G->DesigningHook());
  // Empties the update region first, so that whatever is dirty afterwards comes from
  // RepaintGridHook alone.
  ValidateRect(G->GetHandle(), nullptr);
  G->RepaintGridHook();
  RECT dirty{};
  ASSERT_TRUE(GetUpdateRect(G->GetHandle(), &dirty, false));
  // The dirty rectangle must be as wide and as high as the client area: the hook invalidates the
  // whole grid and not just some cells.
  EXPECT_EQ(dirty.right - dirty.left, G->GetClientWidth());
  EXPECT_EQ(dirty.bottom - dirty.top, G->GetClientHeight());
}

}  // namespace
