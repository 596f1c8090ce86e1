// The grid's window procedure, timers, focus handling and unit start-up, headless through the
// message queue and the virtual clock: the registered messages posted by editors and refused
// moves, the combo editor's notifications, a cancelled column drag, the 500 ms grid timer
// (search reset, hover, blinking cells), the focus table and the shared start-up state.
#include <algorithm>
#include <utility>
#include <vector>

#include "lib/grid/core/NeoStringGridUnitInternal.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/core/NeoArrowWindow.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoGridWindowsInternal.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/rtl/SysInfo.h"
#include "platform/ui/testsupport/UiTestSupport.h"
#include "platform/win/WinUser.h"

namespace {

// Checks how a grid on a shown form reacts to window messages, timers and focus changes, by
// comparing its state before and after each one. The probe grid logs validated texts and timer ids
// and lets a test dictate the validation verdict and the grid state. The fixture puts it on a form
// with an edit, which gives the focus another place to go. A message sent with SendMessage has
// been handled when the call returns, while a posted one waits for Pump, so several tests check
// the state on both sides of that call.
class TWndProbe : public TNeoStringGrid {
public:
  explicit TWndProbe(TComponent* AOwner) : TNeoStringGrid(AOwner) {}
  bool ValidateCell(const String& NewValue) override {
    Validated.push_back(NewValue);
    return Valid;
  }
  // Writes the inherited state directly, so a test can put the grid in the middle of a drag
  // without any mouse input.
  void SetGridState(TGridState Value) { FGridState = Value; }
  TGridState GridState() const { return FGridState; }
  // Logs the timer id before the inherited handler runs, so a tick counts whatever the grid then
  // does with it.
  void WndProc(TMessage& Message) override {
    if (Message.Msg == WM_TIMER) Timers.push_back(static_cast<UINT_PTR>(Message.WParam));
    TNeoStringGrid::WndProc(Message);
  }
  // The verdict ValidateCell gives for whatever text it gets; true at first, so moves are refused
  // only after a test clears it.
  bool Valid = true;
  std::vector<String> Validated;
  std::vector<UINT_PTR> Timers;
};

class NeoStringGridWndProc : public TGridTest<TWndProbe> {
protected:
  // The grid ends at y = 260 and the edit starts at 270, so the two never overlap on the form.
  void SetUp() override {
    TGridTest::SetUp();
    Form = NewForm(420, 300);
    Edit = Add<TEdit>(Form, 0, 270, 100, 22);
    MakeGrid({.Bounds = {0, 0, 400, 260}, .ColCount = 6, .RowCount = 40, .ColWidth = 60});
    ShowGrid();
  }
  // Pumps after every 500 ms step instead of advancing the clock in one jump: Windows keeps at
  // most one WM_TIMER pending per timer, so a single jump could merge several ticks into one.
  void Tick(Integer Count) {
    for (Integer i = 0; i < Count; ++i) {
      Headless::AdvanceClock(500);
      Pump();
    }
  }
  void EditingOn() {
    SetGridOptions({goEditing});
  }
  // Bounding rectangle of what waits to be painted, empty if nothing does. Passing FALSE sends no
  // background erase, and the call does not validate the area, so reading it leaves it pending.
  TRect Pending() {
    RECT r{};
    return GetUpdateRect(G->GetHandle(), &r, FALSE) ? TRect(r) : TRect{};
  }
  bool NothingPending() {
    RECT r{};
    return !GetUpdateRect(G->GetHandle(), &r, FALSE);
  }
  TEdit* Edit = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Registered messages and notifications
// ---------------------------------------------------------------------------------------------
TEST_F(NeoStringGridWndProc, RefusedEntryReopensTheEditorWithTheTextSelected) {
  EditingOn();
  G->SetCells(1, 1, u"abc");
  G->SetInvalidEntryTitle(u"Invalid entry");
  G->SetEditing(true);
  G->Valid = false;
  // The move from row 1 asks for validation and is refused. The row stays, and the invalid flag is
  // set at once, but the editor is reopened later, by a message that Pump delivers.
  G->SetRowEx(3);
  EXPECT_EQ(G->GetRow(), 1);
  EXPECT_TRUE(G->St().GetInvalidSel());
  // Every move is refused until the message is handled, and nothing is validated meanwhile.
  G->Validated.clear();
  G->SetCol(4);
  EXPECT_EQ(G->GetCol(), 1);
  EXPECT_TRUE(G->Validated.empty());

  Pump();
  EXPECT_FALSE(G->St().GetInvalidSel());
  EXPECT_EQ((TGridCoord{G->GetCol(), G->GetRow()}), (TGridCoord{1, 1}));
  ASSERT_TRUE(G->GetEditorMode());
  TInplaceEdit* editor = G->GetInplaceEditor();
  EXPECT_EQ(editor->GetText(), u"abc");
  // The selection covers the whole text: start 0, length 3 for "abc", so that typing replaces the
  // refused entry.
  EXPECT_EQ(editor->GetSelStart(), 0);
  EXPECT_EQ(editor->GetSelLength(), 3);
  EXPECT_EQ(G->GetCells(1, 1), u"abc");

  // A valid entry lets the grid move on.
  G->Valid = true;
  G->SetRowEx(3);
  EXPECT_EQ(G->GetRow(), 3);
}

TEST_F(NeoStringGridWndProc, EditDoneWithDoubleClickEditingSwitchesEditingOff) {
  EditingOn();
  std::vector<TGridCoord> done;
  G->OnEditCellDone = [&](TObject*, Integer ACol, Integer ARow) { done.push_back(TGridCoord{ACol, ARow}); };
  // WParam carries the column and LParam the row, so 2 and 3 reach the event as the cell {2, 3}.
  PostMessage(G->GetHandle(), NeoGridShared().EditDone, 2, 3);
  Pump();
  EXPECT_TRUE(G->GetOptions().Contains(goEditing));
  // With this option on, the same message also takes goEditing out of the options, which is why
  // the test has to switch editing on again further down.
  G->GetMouseActions()->SetEditOnDblClickOnly(true);
  PostMessage(G->GetHandle(), NeoGridShared().EditDone, 4, 5);
  Pump();
  EXPECT_FALSE(G->GetOptions().Contains(goEditing));
  EXPECT_EQ(done, (std::vector<TGridCoord>{{2, 3}, {4, 5}}));

  // "GridEditShow" opens the editor after the message that posted it.
  EditingOn();
  PostMessage(G->GetHandle(), NeoGridShared().EditShow, 0, 0);
  // The message is still in the queue here; the editor must not open before Pump.
  EXPECT_FALSE(G->GetEditorMode());
  Pump();
  EXPECT_TRUE(G->GetEditorMode());
}

TEST_F(NeoStringGridWndProc, ComboChangeFiresOncePerNotification) {
  TCustomComboBox* editor = G->GetEditCombo();
  ASSERT_NE(editor, nullptr);
  editor->GetItems()->Add(u"one");
  editor->GetItems()->Add(u"two");
  Pump();
  G->SetEditMode(true);
  G->SetCol(2);
  std::vector<std::pair<Integer, String>> changes;
  G->OnComboChange = [&](TObject*, Integer ACol, Integer, Integer AIndex, const String& AText) {
    EXPECT_EQ(ACol, 2);
    changes.emplace_back(AIndex, AText);
  };
  HWND combo = editor->GetHandle();
  // Builds WM_COMMAND as a combo box sends it to its parent: control id in the low word,
  // notification code in the high word, window handle in LParam. It is sent, not posted, so the
  // event has fired when notify returns.
  auto notify = [&](WORD Code) {
    SendMessage(G->GetHandle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), Code), reinterpret_cast<LPARAM>(combo));
  };
  // Selecting an item from code sends no CBN_SELCHANGE in Windows, so the one change counted below
  // comes from notify.
  editor->SetItemIndex(1);
  notify(CBN_SELCHANGE);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0], (std::pair<Integer, String>{1, u"two"}));
  // Typed text that matches no item is reported with index -1 and the text itself.
  editor->SetItemIndex(-1);
  editor->SetText(u"typed");
  notify(CBN_EDITCHANGE);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[1], (std::pair<Integer, String>{-1, u"typed"}));

  Integer drops = 0, closes = 0;
  G->OnComboDropDown = [&](TObject*, Integer, Integer) { ++drops; };
  G->OnComboCloseUp = [&](TObject*, Integer, Integer) { ++closes; };
  notify(CBN_DROPDOWN);
  notify(CBN_CLOSEUP);
  EXPECT_EQ(drops, 1);
  EXPECT_EQ(closes, 1);
  // Dropping down and closing up have their own events and must not count as a change.
  EXPECT_EQ(changes.size(), 2u);
}

TEST_F(NeoStringGridWndProc, CancelModeEndsAColumnDrag) {
  G->SetGridState(gsColMoving);
  // Starts timer 1 by hand; cancelling the drag has to kill it as well as reset the state.
  SetTimer(G->GetHandle(), 1, 100, nullptr);
  SendMessage(G->GetHandle(), WM_CANCELMODE, 0, 0);
  EXPECT_EQ(G->GridState(), gsNormal);
  G->Timers.clear();
  // Two ticks are 1000 ms, long enough for a surviving 100 ms timer 1 to show up in the log. The
  // grid's own timer 111 runs every 500 ms and must still appear exactly twice.
  Tick(2);
  EXPECT_EQ(std::count(G->Timers.begin(), G->Timers.end(), 1u), 0);
  EXPECT_EQ(std::count(G->Timers.begin(), G->Timers.end(), 111u), 2);
}

// ---------------------------------------------------------------------------------------------
// The grid timer
// ---------------------------------------------------------------------------------------------
TEST_F(NeoStringGridWndProc, IncrementalSearchTextLivesThreeTicks) {
  G->GetNavigation()->SetAutoGotoIncremental(true);
  // The counter may already have advanced, so the test compares with this starting value: 3 + 1
  // ticks later it must be 4 higher.
  Integer ticks = G->St().GetTimerTicks();
  G->SetSearchInc(u"ab");
  Tick(3);
  EXPECT_EQ(G->GetSearchInc(), u"ab");
  Tick(1);
  EXPECT_EQ(G->GetSearchInc(), u"");
  EXPECT_EQ(G->St().GetTimerTicks(), ticks + 4);
}

TEST_F(NeoStringGridWndProc, HoveringMakesTheCellUnderTheCursorCurrent) {
  TRect cell = G->CellRect(3, 4);
  TPoint p = ScreenPoint(G, cell.left + 5, cell.top + 5);
  Headless::MouseMove(p.x, p.y);
  Tick(1);
  EXPECT_EQ(G->GetRow(), 1);   // not while hovering is off
  // The pointer is not moved again: the next tick looks up the cell under the resting cursor.
  G->SetHovering(true);
  Tick(1);
  EXPECT_EQ((TGridCoord{G->GetCol(), G->GetRow()}), (TGridCoord{3, 4}));
  // A fixed cell is never taken.
  cell = G->CellRect(0, 6);
  p = ScreenPoint(G, cell.left + 5, cell.top + 5);
  Headless::MouseMove(p.x, p.y);
  Tick(1);
  EXPECT_EQ(G->GetRow(), 4);
}

TEST_F(NeoStringGridWndProc, BlinkRepaintsOnlyBlinkingCellsTwiceASecond) {
  G->SetCells(2, 3, u"<bli>slow</bli>");
  G->SetCells(4, 5, u"x <BLINK>fast</BLINK>");
  G->SetCells(3, 3, u"<b>bold</b>");
  G->SetEnableBlink(true);
  Pump();
  // What the two cells alone leave to paint.
  G->RepaintCell(2, 3);
  G->RepaintCell(4, 5);
  // GetUpdateRect returns one bounding rectangle, so this spans from cell (2, 3) to cell (4, 5).
  TRect expected = Pending();
  ASSERT_FALSE(IsRectEmpty(&expected));
  // Empties the update region, so that the next reading shows just what the timer message
  // invalidates.
  ValidateRect(G->GetHandle(), nullptr);

  bool blink = G->St().GetGridBlink();
  // Sent directly, without Pump, because pumping would paint the cells before the pending area
  // could be read.
  SendMessage(G->GetHandle(), WM_TIMER, 111, 0);
  EXPECT_EQ(Pending(), expected);
  EXPECT_NE(G->St().GetGridBlink(), blink);
  ValidateRect(G->GetHandle(), nullptr);
  Integer ticks = G->St().GetTimerTicks();
  Tick(2);   // one second
  EXPECT_EQ(G->St().GetTimerTicks(), ticks + 2);
  // The phase flips on each tick. If it began as false, the message sent above made it true and
  // two ticks lead over false back to true, so it still differs from the start.
  EXPECT_NE(G->St().GetGridBlink(), blink);

  // Without blink cells nothing waits to be painted after a tick.
  G->SetCells(2, 3, u"");
  G->SetCells(4, 5, u"");
  Pump();
  SendMessage(G->GetHandle(), WM_TIMER, 111, 0);
  EXPECT_TRUE(NothingPending());
}

// ---------------------------------------------------------------------------------------------
// Focus
// ---------------------------------------------------------------------------------------------
TEST_F(NeoStringGridWndProc, TabIntoAnAlwaysEditGridOpensTheEditorOnAVisibleCell) {
  EditingOn();
  G->GetNavigation()->SetAlwaysEdit(true);
  // Puts the edit first in the tab order, so that Tab pressed there leads to the grid.
  Edit->SetTabOrder(0);
  G->ShowInplaceEdit();   // the default editor exists from here on
  G->HideInplaceEdit();
  struct Case {
    const char* What;
    Integer TopRow;
    bool Opens;
  } cases[] = {{"visible cell", 1, true}, {"scrolled away", 20, false}};
  for (const Case& c : cases) {
    Edit->SetFocus();
    Pump();
    G->HideInplaceEdit();   // while the editor has no focus: the grid takes none
    G->SetRowEx(2);
    // The current row stays 2. With top row 1 it is in view and the editor opens; with top row 20
    // it is scrolled out and the editor must stay closed.
    G->SetTopRow(c.TopRow);
    ASSERT_FALSE(G->GetEditorMode()) << c.What;
    Press(VK_TAB);
    // An open editor may hold the focus itself, so either state shows that Tab reached the grid.
    EXPECT_TRUE(G->Focused() || G->GetEditorMode()) << c.What;
    EXPECT_EQ(G->GetEditorMode(), c.Opens) << c.What;
  }
}

TEST_F(NeoStringGridWndProc, BlockedFocusLossAndInvokedFocusChange) {
  Integer exits = 0;
  G->OnExit = [&](TObject*) { ++exits; };
  G->SetFocus();
  Pump();
  G->St().SetBlockKill(true);
  // A blocked focus loss answers 1, and OnExit stays silent even when the focus really moves to
  // the edit.
  EXPECT_EQ(SendMessage(G->GetHandle(), WM_KILLFOCUS, 0, 0), 1);
  Edit->SetFocus();
  Pump();
  EXPECT_EQ(exits, 0);
  G->St().SetBlockKill(false);
  G->SetFocus();
  Pump();
  Edit->SetFocus();
  Pump();
  EXPECT_EQ(exits, 1);

  // While the grid changes the focus itself, WM_SETFOCUS does nothing at all: not even the base
  // grid repaints the selection.
  ValidateRect(G->GetHandle(), nullptr);
  G->SetInvokedFocusChange(true);
  SendMessage(G->GetHandle(), WM_SETFOCUS, 0, 0);
  EXPECT_TRUE(NothingPending());
  G->SetInvokedFocusChange(false);
  SendMessage(G->GetHandle(), WM_SETFOCUS, 0, 0);
  EXPECT_FALSE(NothingPending());
}

// The arguments are column, then row: (3, 0) lies in the fixed row, (0, 3) in the fixed column and
// (3, 3) among the normal cells, which no mode accepts.
TEST_F(NeoStringGridWndProc, FixedHoverCells) {
  struct Case {
    THoverFixedCells Mode;
    bool Row, Col, Normal;
  } cases[] = {{hfNone, false, false, false},
               {hfAll, true, true, false},
               {hfFixedRows, true, false, false},
               {hfFixedColumns, false, true, false}};
  for (const Case& c : cases) {
    G->SetHoverFixedCells(c.Mode);
    EXPECT_EQ(G->IsFixedHoverCell(3, 0), c.Row) << c.Mode;
    EXPECT_EQ(G->IsFixedHoverCell(0, 3), c.Col) << c.Mode;
    EXPECT_EQ(G->IsFixedHoverCell(3, 3), c.Normal) << c.Mode;
  }
}

// ---------------------------------------------------------------------------------------------
// Start-up
// ---------------------------------------------------------------------------------------------
namespace fake {
// Shares its class name with the grid's own TArrowWindow, so registering it first occupies that
// name.
class TArrowWindow : public TObject {
  ZELK_CLASS(TArrowWindow, TObject)
};
}  // namespace fake

TEST_F(NeoStringGridWndProc, StartUpIsSharedAndRunsOnce) {
  TWndProbe* other = Add<TWndProbe>(Form, 0, 0, 100, 100);
  (void)other;
  const TNeoGridShared& shared = NeoGridShared();
  EXPECT_EQ(shared.EditDone, RegisterWindowMessage(u"GridEditDone"));
  EXPECT_EQ(shared.FilterEditUpdate, RegisterWindowMessage(u"FilterEditUpdate"));
  EXPECT_EQ(shared.ClipboardFormat, RegisterClipboardFormat(u"TNeoStringGrid Cells"));
  // Windows hands out registered message numbers from 0xC000 to 0xFFFF, clear of the system's and
  // a program's own ranges.
  EXPECT_GE(shared.EditDone, 0xC000u);
  EXPECT_LT(shared.EditDone, shared.EditShow);

  // Start-ups may already be counted in this process, so the checks are relative to this value,
  // and the two shut-downs below must bring it back.
  Integer before = NeoGridStartUpCount();
  NeoGridStartUp();
  NeoGridStartUp();
  EXPECT_EQ(NeoGridStartUpCount(), before + 2);
  EXPECT_EQ(NeoGridShared().EditDone, shared.EditDone);
  EXPECT_EQ(GetClass(u"TNeoStringGrid"), TNeoStringGrid::StaticClass());
  // With a count of zero before, the first call above was the one that did the start-up, so its
  // hook is in place for this check.
  if (before == 0) {
    // The start-up's hook moves a shown focus window with its form.
    G->GotoCell(2, 3);
    G->St().ShowFocusWindow(G->CellRect(2, 3));
    RECT w1{};
    GetWindowRect(G->St().GetFocusWindow()->GetHandle(), &w1);
    Form->SetBounds(Form->GetLeft() + 20, Form->GetTop() + 10, Form->GetWidth(), Form->GetHeight());
    Pump();
    RECT w2{};
    GetWindowRect(G->St().GetFocusWindow()->GetHandle(), &w2);
    EXPECT_EQ(w2.left - w1.left, 20);
    EXPECT_EQ(w2.top - w1.top, 10);
    G->St().HideFocusWindow();
  }
  NeoGridShutDown();
  NeoGridShutDown();
  EXPECT_EQ(NeoGridStartUpCount(), before);

  // A registration that fails ends the list: the classes after it stay unregistered.
  UnRegisterClass(TArrowWindow::StaticClass());
  RegisterClass(fake::TArrowWindow::StaticClass());
  // The result is the number of classes registered before the clash: 1 here, and 3 once the name
  // is free again.
  EXPECT_EQ(RegisterNeoGridClasses(), 1);
  EXPECT_EQ(GetClass(u"TArrowWindow"), fake::TArrowWindow::StaticClass());
  UnRegisterClass(fake::TArrowWindow::StaticClass());
  EXPECT_EQ(RegisterNeoGridClasses(), 3);

  // The common-controls flag reads the module's version: above 4.69.
  SetFileVersionFact(u"comctl32.dll", 4, 69, 0, 0);
  // Major version in the high word, minor in the low word: 4 and 69 (0x45) give 0x00040045. A
  // module without a version gives -1, which compares below any real one.
  EXPECT_EQ(GetFileVersionNumber(u"comctl32.dll"), 0x00040045);
  RemoveFileVersionFact(u"comctl32.dll");
  EXPECT_EQ(GetFileVersionNumber(u"comctl32.dll"), -1);
  ResetFileVersionFacts();
}

}  // namespace
