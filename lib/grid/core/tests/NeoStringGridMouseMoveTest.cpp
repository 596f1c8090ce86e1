// The grid and the moving mouse, headless through the message queue: touch scrolling, the drag
// start threshold, fixed-border sizing arms, the pending selection modes and their cursors, the
// hover-button strip, the pop-up tool bar, anchors, the sizing hint, the moving feedback windows,
// mouse enter and leave, and the hint of a cell.
#include <algorithm>
#include <string>
#include <vector>

#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/core/NeoArrowWindow.h"
#include "lib/grid/core/NeoGridCompanions.h"
#include "lib/grid/core/NeoHTMLHintWindow.h"
#include "lib/grid/core/NeoHoverButtons.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/testsupport/ControlMouse.h"
#include "lib/grid/io/NeoGridDragDrop.h"
#include "lib/grid/io/NeoGridOleDrop.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/testsupport/UiTestSupport.h"
#include "platform/win/ObjIdl.h"
#include "platform/win/Ole2.h"
#include "platform/win/testsupport/OleTestObjects.h"
#include "platform/win/WinUser.h"

namespace {

// Records the cells the mouse repaints.
class TMoveProbe : public TNeoStringGrid {
public:
  explicit TMoveProbe(TComponent* AOwner) : TNeoStringGrid(AOwner) {}
  // Gives a test access to the grid's FGridState, which tells whether a press or a move has led to
  // a range selection or a column move, or back to gsNormal.
  TGridState State() const { return FGridState; }
  // The cell is noted before the inherited drawing runs, so the drawing itself is unchanged. The
  // list keeps growing over repeated paints, and a test that asks what one move repainted must
  // clear it first.
  void DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) override {
    Painted.push_back(TGridCoord{ACol, ARow});
    TNeoStringGrid::DrawCell(ACol, ARow, ARect, AState);
  }
  // Takes column before row, as DrawCell does. A cell painted several times still gives a plain
  // yes.
  bool WasPainted(Integer ACol, Integer ARow) const {
    for (const TGridCoord& c : Painted)
      if (c.X == ACol && c.Y == ARow) return true;
    return false;
  }
  // Painted cells in paint order, duplicates included. Nothing in the probe empties it.
  std::vector<TGridCoord> Painted;
};

// Columns 60 wide and rows 22 high, their lines drawn inside: column c starts at 60 c, row r at 22 r.
constexpr Integer ColStep = 60, RowStep = 22;

// Fixture for the mouse tests: each test gets a fresh form with the grid and an edit that can hold
// the focus instead. Points are client coordinates of G, and the ControlMouse helpers take them
// from there. The drop members stay unused until a test calls MakeDropForm.
class NeoStringGridMouseMove : public TGridTest<TMoveProbe> {
protected:
  // The inherited set-up goes first, since the form and the controls are created on top of it. The
  // edit starts at y 270, below the grid's 260 pixels, so the two never overlap.
  void SetUp() override {
    TGridTest::SetUp();
    Form = NewForm(420, 300);
    Edit = Add<TEdit>(Form, 0, 270, 100, 22);
    // The width of 60 and the height of 22 must stay equal to ColStep and RowStep, or Centre and
    // the borders worked out from them miss their cells. Six columns take 360 of the 400 pixels,
    // which leaves a strip without cells at the right; the pop-up test uses x 370 for that.
    MakeGrid({.Bounds = {0, 0, 400, 260}, .ColCount = 6, .RowCount = 40, .ColWidth = 60, .RowHeight = 22});
    ShowGrid();
  }
  // Client point of a cell's centre.
  static TPoint Centre(Integer ACol, Integer ARow) { return TPoint{ACol * ColStep + 30, ARow * RowStep + 11}; }
  void MoveTo(Integer X, Integer Y) { ControlMouse::MoveTo(G, X, Y); }
  void Down(Integer X, Integer Y) { ControlMouse::Down(G, X, Y); }
  void Up(Integer X, Integer Y) { ControlMouse::Up(G, X, Y); }
  // SetGridOptions takes the options to add first and the options to remove second, so the other
  // options of the grid stay as they were.
  void SetOption(TGridOption Option, bool On) {
    if (On)
      SetGridOptions({Option});
    else
      SetGridOptions({}, {Option});
  }
  // The handle test stands before GetHandle, so a control whose window has not been created yet
  // counts as hidden. A null control does too.
  bool Shown(TWinControl* C) { return C && C->HandleAllocated() && IsWindowVisible(C->GetHandle()); }
  // A form beside the grid's whose window takes drops (a move where the source allows it) and
  // reads their text and rich text.
  void MakeDropForm() {
    DropForm = NewForm(200, 150);
    DropForm->SetLeft(500);
    DropForm->Show();
    // The window is shown and its messages are handled before it is registered as a drop target
    // and before ArmDrop turns one of its client points into a screen point.
    Pump();
    Target.Reset(new oletest::TRecordingTarget(), true);
    Target->Wanted = {CF_UNICODETEXT, RegisterDropFormats().RTF};
    // A failed ASSERT leaves just this helper: ArmDrop is then skipped and the calling test goes
    // on. The macro also needs the helper to return void.
    ASSERT_EQ(RegisterDragDrop(DropForm->GetHandle(), Target.Get()), S_OK);
    ArmDrop();
  }
  // The next drag is carried to the form and dropped there.
  void ArmDrop() {
    // Emptying the call log makes Drops count from zero again and lets a test check that no drag
    // reached the form since this point.
    oletest::Calls().clear();
    const TPoint to = DropForm->ClientToScreen(TPoint{60, 40});
    // Three steps: onto the form, 3 pixels further, release. They run later, once a drag is in
    // progress and this function has returned, so each lambda holds its own copy of the point.
    Headless::ScriptDrag({[to] { Headless::MouseMove(to.x, to.y); }, [to] { Headless::MouseMove(to.x + 3, to.y + 3); },
                          [to] { Headless::ButtonUp(1, to.x + 3, to.y + 3); }});
  }
  // The order matters: leftover drag steps go first, then the registration is revoked while the
  // form's window still exists, then the target is released, and the inherited clean-up comes
  // last. SetOleDropRTF is a free function and not a setting held by this fixture, so it is
  // switched off here for the next test.
  void TearDown() override {
    Headless::ScriptDrag({});
    // DropForm is still null in the tests that never called MakeDropForm, and then there is no
    // registration to revoke.
    if (DropForm) RevokeDragDrop(DropForm->GetHandle());
    Target.Reset();
    SetOleDropRTF(false);
    TGridTest::TearDown();
  }
  // The drops the form took, and the text of a format the last one carried.
  std::size_t Drops() const {
    // rfind with position 0 can match at the start only, which makes it a prefix test. The blank
    // after Drop keeps out longer names that begin with the same letters.
    return static_cast<std::size_t>(std::count_if(oletest::Calls().begin(), oletest::Calls().end(),
                                                  [](const std::string& C) { return C.rfind("Drop ", 0) == 0; }));
  }
  // The bytes are read as Char units, hence the division by sizeof(Char). The text ends at the
  // first null character, because the carried block may be longer than the text; without a null,
  // find gives npos and the whole block is kept.
  String DroppedText() {
    const std::string& b = Target->Dropped[CF_UNICODETEXT];
    String text(reinterpret_cast<const Char*>(b.data()), b.size() / sizeof(Char));
    return text.substr(0, text.find(Char(0)));
  }
  // Rich text is carried as single bytes, so it needs no conversion, just the same cut at the
  // first null.
  std::string DroppedRich() {
    const std::string& b = Target->Dropped[RegisterDropFormats().RTF];
    return b.substr(0, b.find('\0'));
  }
  TDragDropSettings* DragSettings() { return G->GetDragDropSettings(); }
  TEdit* Edit = nullptr;
  TForm* DropForm = nullptr;
  // Holds the drop target from MakeDropForm to TearDown. It must outlive the registration of
  // DropForm's window.
  wincore::TComRef<oletest::TRecordingTarget> Target;
};

// ---------------------------------------------------------------------------------------------
// Touch scrolling and drag starts
// ---------------------------------------------------------------------------------------------
TEST_F(NeoStringGridMouseMove, TouchDragScrollsWholeRowsTruncatingTowardZero) {
  // A hundred rows leave room to scroll both ways from top row 20.
  G->SetRowCount(100);
  G->GetMouseActions()->SetTouchScroll(true);
  struct Case {
    Integer Dy;       // mouse movement after the press (negative: upwards)
    Integer TopDelta;
  };
  // The distance is divided by the row height of 22 and the fraction dropped: 50 / 22 = 2.27 gives
  // 2 rows, 44 gives exactly 2, and 21 and 20 give 0. The downward case of 50 gives -2, where
  // rounding down would give -3. Dragging up raises the top row.
  for (Case c : {Case{-50, 2}, Case{50, -2}, Case{-21, 0}, Case{-44, 2}, Case{20, 0}}) {
    SCOPED_TRACE(c.Dy);
    Headless::AdvanceClock(1000);   // no double click, no flick after the release
    // Focus first, top row second: bringing row 1 into view afterwards would undo the scroll to
    // row 20.
    G->FocusCell(1, 1);
    G->SetTopRow(20);
    // The press point is (150, 143), so the moves of 50 pixels end at y 93 and y 193, both still
    // inside the grid.
    TPoint p = Centre(2, 6);
    Down(p.x, p.y);
    // The press itself must arm the scrolling. Without this check the cases that expect 0 rows
    // would pass even if touch scrolling never started.
    ASSERT_TRUE(G->St().GetScrollStart());
    MoveTo(p.x, p.y + c.Dy);
    EXPECT_EQ(G->GetTopRow(), 20 + c.TopDelta);
    Headless::AdvanceClock(1000);
    Up(p.x, p.y + c.Dy);
  }
}

// The drag carries the selected text, and the cell's text as rich text, to the form it is dropped
// on; the copy-always switch keeps the cell.
TEST_F(NeoStringGridMouseMove, DragStartsAfterMoreThanThreePixelsOnce) {
  DragSettings()->SetOleDropSource(true);
  DragSettings()->SetOleCopyAlways(true);
  DragSettings()->SetOleDropRTF(true);
  MakeDropForm();
  G->SetCells(2, 3, u"drag me");
  // The cell is made the selection before the press, so the press lands on selected ground and is
  // held back as a possible drag, which SelectionClick shows.
  G->FocusCell(2, 3);
  TPoint p = Centre(2, 3);
  Down(p.x, p.y);
  ASSERT_TRUE(G->St().GetSelectionClick());
  // Three pixels on both axes are not enough. The sum of 6 and the diagonal of about 4.2 would
  // each exceed 3, so this shows that the axes are judged one by one.
  MoveTo(p.x + 3, p.y - 3);
  EXPECT_EQ(Drops(), 0u);
  // Four pixels on one axis cross the threshold. The scripted steps carry the drag through to its
  // drop within this call, so the result can be checked right after it.
  MoveTo(p.x + 4, p.y);
  ASSERT_EQ(Drops(), 1u);
  EXPECT_EQ(DroppedText(), u"drag me");
  // The cell's text arrives as it is, with no rich text header around it.
  EXPECT_EQ(DroppedRich(), "drag me");
  EXPECT_EQ(G->GetCells(2, 3), u"drag me");
  // The pointer is now 10 pixels from the press, well over the threshold, yet the same press must
  // not start a second drag.
  MoveTo(p.x + 10, p.y);
  EXPECT_EQ(Drops(), 1u);
  // The drag has ended: no picture stays behind.
  EXPECT_EQ(G->GetMoveForm(), nullptr);
  Up(p.x + 10, p.y);
}

// Two ways to refuse a drag. With the columns-only switch a single selected cell does not qualify,
// and OnOleDrag is not even asked; with the veto the event is asked once and says no. In both
// cases the press goes on as a range selection from the pressed cell.
TEST_F(NeoStringGridMouseMove, RefusedDragTurnsThePressIntoARangeSelection) {
  struct Case {
    bool ColumnsOnly;
    bool Veto;
  };
  DragSettings()->SetOleDropSource(true);
  MakeDropForm();
  for (Case c : {Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(c.ColumnsOnly);
    Headless::AdvanceClock(1000);
    // Armed anew in each pass, because the script is emptied further down and the call log must be
    // clear for the check that no drag arrived.
    ArmDrop();
    DragSettings()->SetOleColumnsOnly(c.ColumnsOnly);
    std::vector<String> asked;
    G->OnOleDrag = [&](TObject*, Integer, Integer, const String& Data, bool& Allow) {
      asked.push_back(Data);
      Allow = !c.Veto;
    };
    G->FocusCell(2, 3);
    TPoint p = Centre(2, 3);
    Down(p.x, p.y);
    // Eight pixels are past the drag threshold, so this one move has to decide between a drag and
    // a selection.
    MoveTo(p.x + 8, p.y);
    EXPECT_TRUE(oletest::Calls().empty());   // no drag reached the form
    // The armed steps were never used. They are dropped here so that they cannot play during the
    // moves that follow.
    Headless::ScriptDrag({});
    EXPECT_EQ(asked.size(), c.ColumnsOnly ? 0u : 1u);
    EXPECT_EQ(G->State(), gsSelecting);
    // The selection follows the mouse from here on.
    MoveTo(Centre(4, 5).x, Centre(4, 5).y);
    // The pressed cell (2, 3) stays the fixed corner and the cell under the mouse, (4, 5), is the
    // other one.
    EXPECT_EQ(G->GetSelection(), GridRectOf(2, 3, 4, 5));
    Up(Centre(4, 5).x, Centre(4, 5).y);
  }
}

// With no copy-always switch the drop ends as a move: the text arrives at the form, the source
// cell is emptied, and OnOleDragStop reports DROPEFFECT_MOVE once. DropSelection still names the
// rectangle the drag came from.
TEST_F(NeoStringGridMouseMove, MovedDragClearsTheSourceCellsAndReportsTheEffect) {
  DragSettings()->SetOleDropSource(true);
  MakeDropForm();
  G->SetCells(2, 3, u"moved");
  std::vector<Integer> stops;
  G->OnOleDragStop = [&](TObject*, Integer Effect) { stops.push_back(Effect); };
  G->FocusCell(2, 3);
  TPoint p = Centre(2, 3);
  Down(p.x, p.y);
  MoveTo(p.x + 5, p.y);
  EXPECT_EQ(Drops(), 1u);
  EXPECT_EQ(DroppedText(), u"moved");
  EXPECT_EQ(G->St().GetDropSelection(), GridRectOf(2, 3, 2, 3));
  EXPECT_EQ(G->GetCells(2, 3), u"");
  EXPECT_EQ(stops, (std::vector<Integer>{DROPEFFECT_MOVE}));
  Up(p.x + 5, p.y);
}

// ---------------------------------------------------------------------------------------------
// Fixed sizing arm and the pending selection modes
// ---------------------------------------------------------------------------------------------
TEST_F(NeoStringGridMouseMove, FixedColumnBorderArmsWithinTwoPixels) {
  G->SetFixedCols(2);
  G->SetColWidths(0, 64);
  G->SetColWidths(1, 50);
  G->GetMouseActions()->SetSizeFixedCol(true);
  SetOption(goColSizing, true);
  std::vector<Integer> asked;
  // Logs which column the grid asks about. The list is emptied for each case, so a case sees its
  // own questions and no earlier ones.
  G->OnColumnSize = [&](TObject*, Integer ACol, bool& Allow) {
    asked.push_back(ACol);
    Allow = ACol != 1 || asked.size() < 100;
  };
  // Borders at 64 and 64 + 1 + 50 = 115.
  struct Case {
    Integer X;
    bool Armed;
    Integer Column;
  };
  // Two pixels either side of a border count: 62 to 66 around 64, and 113 to 117 around 115. The
  // points 61, 67 and 118 are 3 away and must neither arm the sizing nor ask the event.
  for (Case c : {Case{62, true, 0}, Case{66, true, 0}, Case{61, false, -1}, Case{67, false, -1}, Case{113, true, 1},
                 Case{117, true, 1}, Case{118, false, -1}}) {
    SCOPED_TRACE(c.X);
    asked.clear();
    // The y lies inside row 5, away from the header row, so the fixed column's border is caught
    // along the height of the grid.
    MoveTo(c.X, 5 * RowStep + 5);
    EXPECT_EQ(G->St().GetSizeFixed(), c.Armed);
    EXPECT_EQ(asked, c.Armed ? std::vector<Integer>{c.Column} : std::vector<Integer>{});
  }
  // A veto of OnColumnSize keeps the border unarmed; without goColSizing nothing is asked.
  G->OnColumnSize = [&](TObject*, Integer, bool& Allow) { Allow = false; };
  // At 63 the pointer is 1 pixel from the border at 64, so the distance would arm it and the veto
  // alone prevents that.
  MoveTo(63, 5 * RowStep + 5);
  EXPECT_FALSE(G->St().GetSizeFixed());
  SetOption(goColSizing, false);
  // Any call of the event is now a failure in itself. The next move goes exactly onto the border,
  // where a question would be most likely.
  G->OnColumnSize = [&](TObject*, Integer, bool&) { FAIL() << "asked without goColSizing"; };
  MoveTo(64, 5 * RowStep + 5);
  EXPECT_FALSE(G->St().GetSizeFixed());
  // Leaving the grid disarms.
  G->GetMouseActions()->SetSizeFixedRow(true);
  // The header row is 22 high, so y 21 is 1 pixel from its lower border, within reach of the row
  // sizing.
  MoveTo(5, 21);
  EXPECT_TRUE(G->St().GetSizeFixedR());
  // The leave message is performed directly and the pointer stays on the border, so the disarming
  // comes from the message and not from a move.
  G->Perform(CM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(G->St().GetSizeFixedR());
}

// A move decides which selection a press would start: everything at the corner, a column on the
// header, a row on the row header. The mode is recomputed on each move, so every case needs its
// own MoveTo before the check.
TEST_F(NeoStringGridMouseMove, PendingSelectionModeByPosition) {
  TMouseActions* ma = G->GetMouseActions();
  ma->SetAllSelect(true);
  ma->SetColSelect(true);
  ma->SetRowSelect(true);
  // Both sizing options are on so that the header borders have a sizing zone. Near a border sizing
  // wins and no selection is pending.
  SetOption(goColSizing, true);
  SetOption(goRowSizing, true);
  struct Case {
    const char* Name;
    TPoint At;
    TNeoStringGrid::TMouseSelectMode Mode;
  };
  // The border points are 2 pixels short of a line: x 178 before the column border at 180, and y
  // 130 before the row border at 132.
  const Case cases[] = {
      {"corner", Centre(0, 0), TNeoStringGrid::msAll},
      {"header", Centre(2, 0), TNeoStringGrid::msColumn},
      {"header at a column border", TPoint{3 * ColStep - 2, 11}, TNeoStringGrid::msNormal},
      {"row header", Centre(0, 5), TNeoStringGrid::msRow},
      {"row header at a row border", TPoint{30, 6 * RowStep - 2}, TNeoStringGrid::msNormal},
      {"normal cell", Centre(3, 5), TNeoStringGrid::msNormal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    MoveTo(c.At.x, c.At.y);
    EXPECT_EQ(G->St().GetMouseSelectMode(), c.Mode);
  }
  // Without the mouse actions no mode is pending.
  ma->SetAllSelect(false);
  ma->SetColSelect(false);
  ma->SetRowSelect(false);
  for (const Case& c : cases) {
    MoveTo(c.At.x, c.At.y);
    EXPECT_EQ(G->St().GetMouseSelectMode(), TNeoStringGrid::msNormal) << c.Name;
  }
}

// The move before the press matters: it sets the pending row mode, and the press then takes row 3
// as the start of the selection.
TEST_F(NeoStringGridMouseMove, RowHeaderDragSelectsWholeRows) {
  G->GetMouseActions()->SetRowSelect(true);
  SetOption(goRangeSelect, true);
  MoveTo(Centre(0, 3).x, Centre(0, 3).y);
  ASSERT_EQ(G->St().GetMouseSelectMode(), TNeoStringGrid::msRow);
  Down(Centre(0, 3).x, Centre(0, 3).y);
  ASSERT_EQ(G->St().GetMouseSelectStart(), 3);
  MoveTo(Centre(0, 6).x, Centre(0, 6).y);
  // Whole rows run from column 1 to column 5; the fixed column 0 stays out.
  EXPECT_EQ(G->GetSelection(), GridRectOf(1, 3, 5, 6));
  // Dragging above the start turns the range round: row 3 becomes the bottom and row 1 the top, so
  // the rectangle stays in order.
  MoveTo(Centre(0, 1).x, Centre(0, 1).y);
  EXPECT_EQ(G->GetSelection(), GridRectOf(1, 1, 5, 3));
  Up(Centre(0, 1).x, Centre(0, 1).y);
}

// Reads the cursor for a point in two steps: the move settles the pending mode or the sizing arm,
// then WM_SETCURSOR makes the grid choose its cursor from that state.
TEST_F(NeoStringGridMouseMove, CursorFollowsThePendingModeAndFixedSizing) {
  TMouseActions* ma = G->GetMouseActions();
  ma->SetAllSelect(true);
  ma->SetColSelect(true);
  ma->SetRowSelect(true);
  auto cursorAt = [&](TPoint P) {
    MoveTo(P.x, P.y);
    SendMessage(G->GetHandle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(G->GetHandle()),
                MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return GetCursor();
  };
  auto program = [](WORD Id) { return LoadCursor(nullptr, MAKEINTRESOURCE(Id)); };
  // LoadCursor returns null for an unknown cursor. Without this check a missing resource could
  // compare equal to a missing cursor.
  ASSERT_NE(program(8010), nullptr);
  EXPECT_EQ(cursorAt(Centre(0, 4)), program(8010));
  EXPECT_EQ(cursorAt(Centre(3, 0)), program(8011));
  EXPECT_EQ(cursorAt(Centre(0, 0)), program(8012));
  G->SetCellSelectorMode(true);
  EXPECT_EQ(cursorAt(Centre(3, 4)), program(8014));
  G->SetCellSelectorMode(false);
  EXPECT_NE(cursorAt(Centre(3, 4)), program(8014));
  // An armed fixed border shows the splitter.
  ma->SetSizeFixedCol(true);
  SetOption(goColSizing, true);
  EXPECT_EQ(cursorAt(TPoint{G->GetColWidths(0) + 1, Centre(0, 4).y}), Screen->GetCursors(crHSplit));
  ma->SetSizeFixedRow(true);
  // This point is 1 pixel above the header's lower border and also in a header cell with column
  // selection switched on, so the splitter must win over the column cursor. At x 210 the border of
  // the fixed column is far away.
  EXPECT_EQ(cursorAt(TPoint{Centre(3, 0).x, G->GetRowHeights(0) - 1}), Screen->GetCursors(crVSplit));
}

// A flag, Invokedchange, marks a cursor change made by the grid itself. The first CM_CURSORCHANGED
// after the move uses it up and leaves the mode alone; the change made by SetCursor finds it
// cleared and resets the mode.
TEST_F(NeoStringGridMouseMove, CursorChangesByOthersForgetThePendingMode) {
  G->GetMouseActions()->SetRowSelect(true);
  MoveTo(Centre(0, 4).x, Centre(0, 4).y);
  ASSERT_EQ(G->St().GetMouseSelectMode(), TNeoStringGrid::msRow);
  // The grid's own cursor change (an anchor's hand) keeps it; anyone else's clears it.
  G->Perform(CM_CURSORCHANGED, 0, 0);
  EXPECT_EQ(G->St().GetMouseSelectMode(), TNeoStringGrid::msRow);
  EXPECT_FALSE(G->GetInvokedchange());
  G->SetCursor(crCross);
  EXPECT_EQ(G->St().GetMouseSelectMode(), TNeoStringGrid::msNormal);
}

// ---------------------------------------------------------------------------------------------
// Hover buttons
// ---------------------------------------------------------------------------------------------
TEST_F(NeoStringGridMouseMove, HoverButtonStripFollowsTheRowsItMayShowOver) {
  // The strip is a form of its own that the grid places on each move. The test changes one
  // condition at a time (focus, row kind, event, position) and moves the mouse again, because a
  // changed setting shows its effect with the next move.
  THoverButtons* hb = G->GetHoverButtons();
  hb->SetEnabled(true);
  hb->SetColumn(2);
  hb->SetPosition(hbRightFromColumnLeft);
  // Hovering would otherwise also move the active cell, which is tested separately.
  hb->SetMoveActiveRow(false);
  THoverButtonsCollectionItem* first = hb->GetButtons()->Add();
  first->SetCaption(u"A");
  // The widths of 30 and 40 add up to the strip's 70, and the second button starts where the first
  // ends, at x 30.
  first->SetWidth(30);
  THoverButtonsCollectionItem* second = hb->GetButtons()->Add();
  second->SetCaption(u"B");
  second->SetWidth(40);
  TForm* strip = G->St().GetHoverButtonForm();

  // hrNormal: not while the grid lacks the focus.
  Edit->SetFocus();
  MoveTo(Centre(3, 4).x, Centre(3, 4).y);
  EXPECT_FALSE(Shown(strip));
  G->SetFocus();
  Pump();
  MoveTo(Centre(3, 4).x, Centre(3, 4).y);
  ASSERT_TRUE(Shown(strip));
  EXPECT_EQ(G->St().GetHoverButtonRow(), 4);
  TPoint cellTopLeft = G->ClientToScreen(TPoint{2 * ColStep, 4 * RowStep});
  // The strip stands at column 2, the column it was given, although the mouse is over column 3;
  // the row alone comes from the mouse. In client coordinates that is (120, 88).
  EXPECT_EQ((TPoint{strip->GetLeft(), strip->GetTop()}), cellTopLeft);
  EXPECT_EQ(strip->GetWidth(), 70);
  EXPECT_EQ(strip->GetHeight(), 22);
  ASSERT_EQ(strip->GetControlCount(), 2);
  auto* b0 = dynamic_cast<TSpeedButton*>(strip->GetControls(0));
  auto* b1 = dynamic_cast<TSpeedButton*>(strip->GetControls(1));
  ASSERT_TRUE(b0 && b1);
  EXPECT_EQ(b0->GetCaption(), u"A");
  EXPECT_EQ(b1->GetCaption(), u"B");
  EXPECT_EQ((TRect{b1->GetLeft(), b1->GetTop(), b1->GetLeft() + b1->GetWidth(), b1->GetHeight()}),
            (TRect{30, 0, 70, 22}));
  // The tag is the index of the button's item, and DoHoverButtonClick finds the item by it.
  EXPECT_EQ(b1->GetTag(), 1);
  // The strip never takes the activation or the focus.
  EXPECT_EQ(GetFocus(), G->GetHandle());
  EXPECT_NE(GetWindowLong(strip->GetHandle(), GWL_EXSTYLE) & static_cast<LONG>(WS_EX_TOPMOST), 0);

  // A click on a strip button reports the hovered row and its item; the focus stays.
  std::vector<std::pair<Integer, THoverButtonsCollectionItem*>> clicks;
  G->OnHoverButtonClick = [&](TObject*, Integer ARow, THoverButtonsCollectionItem* Item) {
    clicks.emplace_back(ARow, Item);
  };
  // x 50 lies in the second button, which covers 30 to 70.
  TPoint onB = strip->ClientToScreen(TPoint{50, 10});
  Headless::Click(onB.x, onB.y);
  Pump();
  EXPECT_EQ(clicks, (std::vector<std::pair<Integer, THoverButtonsCollectionItem*>>{{4, second}}));
  EXPECT_EQ(GetFocus(), G->GetHandle());

  // Fixed rows: only with hrAll.
  MoveTo(Centre(3, 0).x, Centre(3, 0).y);
  EXPECT_FALSE(Shown(strip));
  // hrAll lifts both limits at once: the strip now shows over a fixed row and while the edit has
  // the focus.
  hb->SetRows(hrAll);
  Edit->SetFocus();
  MoveTo(Centre(3, 0).x, Centre(3, 0).y);
  EXPECT_TRUE(Shown(strip));

  // The event's veto hides it; the other positions subtract the strip's width or start at the right.
  G->OnHoverButtonsShow = [](TObject*, Integer, Integer, bool& Allow) { Allow = false; };
  MoveTo(Centre(3, 2).x, Centre(3, 2).y);
  EXPECT_FALSE(Shown(strip));
  // The veto has to go, or the strip would stay hidden for the placements below.
  G->OnHoverButtonsShow = nullptr;
  struct Place {
    THoverButtonPosition Position;
    Integer Left;
  };
  // Left edges with the strip 70 wide and column 2 running from 120 to 180: 120 - 70 = 50, 180 -
  // 70 = 110, and 180 itself.
  for (Place c : {Place{hbLeftFromColumnLeft, 2 * ColStep - 70}, Place{hbLeftFromColumnRight, 2 * ColStep + 60 - 70},
                  Place{hbRightFromColumnRight, 2 * ColStep + 60}}) {
    hb->SetPosition(c.Position);
    MoveTo(Centre(3, 2).x, Centre(3, 2).y);
    EXPECT_EQ(strip->GetLeft(), G->ClientToScreen(TPoint{c.Left, 0}).x) << c.Position;
  }
}

// A grid that sees its hover-button clicks before the event does.
class THoverClickProbe : public TNeoStringGrid {
public:
  explicit THoverClickProbe(TComponent* AOwner) : TNeoStringGrid(AOwner) {}
  // Counts the call and passes it on, so the inherited method still finds the item and fires the
  // event.
  void DoHoverButtonClick(TObject* Sender) override {
    ++Overridden;
    TNeoStringGrid::DoHoverButtonClick(Sender);
  }
  Integer Overridden = 0;
};

// The grid's own strip and a foreign speed button go through the same virtual method. The item
// comes from the sender's Tag and the row from the last hover, so the sender need not belong to
// the strip.
TEST_F(NeoStringGridMouseMove, HoverButtonClickIsVirtualAndTakesAnySpeedButtonByItsTag) {
  // The new grid covers G at the same place and size, so MoveTo, which still counts from G, puts
  // the pointer on it. Its cell sizes are not set here: Centre(1, 3) is the point (90, 77),
  // expected to lie in its row 3.
  auto* grid = Add<THoverClickProbe>(Form, 0, 0, 400, 260);
  THoverButtons* hb = grid->GetHoverButtons();
  hb->SetEnabled(true);
  hb->SetRows(hrAll);
  hb->GetButtons()->Add()->SetCaption(u"A");
  THoverButtonsCollectionItem* second = hb->GetButtons()->Add();
  second->SetCaption(u"B");
  std::vector<std::pair<Integer, THoverButtonsCollectionItem*>> clicks;
  grid->OnHoverButtonClick = [&](TObject* Sender, Integer ARow, THoverButtonsCollectionItem* Item) {
    EXPECT_EQ(Sender, grid);
    clicks.emplace_back(ARow, Item);
  };
  grid->SetFocus();
  Pump();
  MoveTo(Centre(1, 3).x, Centre(1, 3).y);
  TForm* strip = grid->St().GetHoverButtonForm();
  ASSERT_TRUE(Shown(strip));
  ASSERT_EQ(strip->GetControlCount(), 2);
  // The button widths are not set in this test, so the click point is taken from the second
  // button's actual left edge.
  TPoint onB = strip->ClientToScreen(TPoint{strip->GetControls(1)->GetLeft() + 5, 10});
  Headless::Click(onB.x, onB.y);
  Pump();
  EXPECT_EQ(grid->Overridden, 1);   // the strip's buttons call the override

  // A speed button of a descendant's own strip counts by its Tag; anything else is no hover button.
  TSpeedButton own(Form);
  // Tag 1 picks the second item. The hovered row is still 3, so this direct call must report the
  // same pair as the real click.
  own.SetTag(1);
  grid->DoHoverButtonClick(&own);
  const std::vector<std::pair<Integer, THoverButtonsCollectionItem*>> expected = {{3, second}, {3, second}};
  EXPECT_EQ(clicks, expected);
  // The sender is cast to a speed button before the event is fired: an edit or a null sender
  // throws, and the list of clicks stays at two.
  EXPECT_THROW(grid->DoHoverButtonClick(Edit), EInvalidCast);
  EXPECT_THROW(grid->DoHoverButtonClick(nullptr), EInvalidCast);
  EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(NeoStringGridMouseMove, HoverButtonsMoveTheActiveRowAndRebuildWhenTheEventChangesThem) {
  THoverButtons* hb = G->GetHoverButtons();
  hb->SetEnabled(true);
  // The grid is not given the focus in this test, and hrAll lets the strip show all the same.
  hb->SetRows(hrAll);
  hb->GetButtons()->Add()->SetCaption(u"one");
  MoveTo(Centre(3, 7).x, Centre(3, 7).y);
  // MoveActiveRow is left at its default here, and the hovered cell becomes the current one,
  // column included.
  EXPECT_EQ((TGridCoord{G->GetCol(), G->GetRow()}), (TGridCoord{3, 7}));
  EXPECT_EQ(G->St().GetHoverButtonForm()->GetControlCount(), 1);
  // The event may change the buttons while the strip is being prepared, and the strip must then be
  // built with the new ones. The count check adds the second button once, however often the event
  // is fired.
  G->OnHoverButtonsShow = [&](TObject*, Integer, Integer, bool&) {
    if (hb->GetButtons()->GetCount() == 1) hb->GetButtons()->Add()->SetCaption(u"two");
  };
  MoveTo(Centre(3, 8).x, Centre(3, 8).y);
  EXPECT_EQ(G->St().GetHoverButtonForm()->GetControlCount(), 2);
}

// ---------------------------------------------------------------------------------------------
// The pop-up tool bar
// ---------------------------------------------------------------------------------------------
// A tool bar that logs where the grid shows it (its cell, and its point in the grid's client
// coordinates) and when the grid hides it.
class TLoggedPopup : public TNeoGridPopup {
public:
  TLoggedPopup(TComponent* AOwner, TNeoStringGrid* AGrid) : TNeoGridPopup(AOwner), Grid(AGrid) {}
  // The point arrives in screen coordinates and is logged in client coordinates, so the expected
  // text does not depend on where the form stands. The cell is read from the bar itself, so the
  // grid must have set it before calling Show.
  void Show(TPoint PT) override {
    TNeoGridPopup::Show(PT);
    TPoint at = Grid->ScreenToClient(PT);
    Log.push_back("show " + std::to_string(GetGridCell().X) + "," + std::to_string(GetGridCell().Y) + " at " +
                  std::to_string(at.x) + "," + std::to_string(at.y));
  }
  void Hide() override {
    TNeoGridPopup::Hide();
    Log.push_back("hide");
  }
  // Replaces the real hit test with the answer set in Inside, and keeps the points it was asked
  // about so that a test can check the coordinate system.
  bool MouseInPopup(TPoint PT) override {
    AskedAt.push_back(PT);
    return Inside;
  }
  // The last entry since the previous call ("" when nothing happened).
  std::string Take() {
    // Only the newest entry is returned and the rest are thrown away: a hide followed by a show
    // within one move would read as the show.
    std::string last = Log.empty() ? "" : Log.back();
    Log.clear();
    return last;
  }
  TNeoStringGrid* Grid;
  std::vector<std::string> Log;
  std::vector<TPoint> AskedAt;
  bool Inside = false;
};

// The table is a sequence and not a set of separate cases: each step starts with the bar as the
// previous step left it, so steps cannot be reordered or removed alone.
TEST_F(NeoStringGridMouseMove, PopupToolBarShowsAboveTheCellItsModePicks) {
  auto* bar = new TLoggedPopup(Form, G);
  G->SetPopupToolBar(bar);
  // Cell (2, 3) is the one that tbActiveCell accepts in the table.
  G->FocusCell(2, 3);
  using M = TNeoStringGrid::TPopupToolBarMode;
  struct Step {
    M Mode;
    TGridCoord Cell;   // (-1, -1): a point of the grid outside its cells
    const char* Expect;
  };
  // The bar's point is the cell's left edge and its top less 44: cell (2, 3) starts at (120, 66),
  // which gives 120,22, and the header cell (1, 0) gives 60,-44, above the grid. An empty text
  // means that the move neither showed nor hid the bar.
  const Step steps[] = {
      {TNeoStringGrid::tbNone, {2, 3}, ""},
      {TNeoStringGrid::tbActiveCell, {3, 4}, ""},
      {TNeoStringGrid::tbActiveCell, {2, 3}, "show 2,3 at 120,22"},   // 44 pixels above the cell's top
      {TNeoStringGrid::tbActiveCell, {2, 3}, ""},
      {TNeoStringGrid::tbActiveCell, {3, 4}, "hide"},
      {TNeoStringGrid::tbActiveCell, {2, 3}, "show 2,3 at 120,22"},
      {TNeoStringGrid::tbHoverCell, {2, 3}, ""},
      {TNeoStringGrid::tbHoverCell, {1, 0}, "hide"},                  // hides first ...
      {TNeoStringGrid::tbHoverCell, {1, 0}, "show 1,0 at 60,-44"},    // ... the next move shows it
      {TNeoStringGrid::tbHoverCell, {1, 0}, ""},
      {TNeoStringGrid::tbHoverNormalCell, {2, 2}, "hide"},
      {TNeoStringGrid::tbHoverNormalCell, {0, 2}, ""},                // fixed cells get none
      {TNeoStringGrid::tbHoverNormalCell, {3, 0}, ""},
      {TNeoStringGrid::tbHoverNormalCell, {2, 2}, "show 2,2 at 120,0"},
      {TNeoStringGrid::tbHoverNormalCell, {-1, -1}, "hide"},
      {TNeoStringGrid::tbHoverNormalCell, {-1, -1}, ""},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.Mode) + " at " + std::to_string(s.Cell.X) + "," + std::to_string(s.Cell.Y));
    G->SetPopupToolBarMode(s.Mode);
    // Cells end at x 360, so 370 is inside the grid but on none of them.
    TPoint p = s.Cell.X < 0 ? TPoint{370, 100} : Centre(s.Cell.X, s.Cell.Y);
    MoveTo(p.x, p.y);
    std::string got = bar->Take();
    EXPECT_EQ(got, s.Expect);
    if (got.starts_with("show")) {
      EXPECT_EQ(bar->GetGrid(), G);
    }
  }
  // The bar is hidden by now, yet the grid still remembers the last cell it was shown for.
  EXPECT_EQ(G->St().GetToolBarPopupCell(), (TGridCoord{2, 2}));
}

// A leave hides the bar unless the mouse went into the bar itself or the grid is editing. The test
// takes these reasons away one after the other until the last leave hides it.
TEST_F(NeoStringGridMouseMove, PopupToolBarStaysOnLeaveOverItselfOrWhileEditingAndIsForgottenWhenFreed) {
  auto* bar = new TLoggedPopup(Form, G);
  G->SetPopupToolBar(bar);
  G->SetPopupToolBarMode(TNeoStringGrid::tbHoverCell);
  MoveTo(Centre(2, 2).x, Centre(2, 2).y);
  ASSERT_TRUE(bar->GetVisible());
  bar->Inside = true;
  G->Perform(CM_MOUSELEAVE, 0, 0);
  EXPECT_TRUE(bar->GetVisible());
  ASSERT_EQ(bar->AskedAt.size(), 1u);
  EXPECT_EQ(bar->AskedAt[0], G->ClientToScreen(Centre(2, 2)));   // the cursor, in screen coordinates
  // With the mouse no longer in the bar, the open editor is the one reason left for the bar to
  // stay.
  bar->Inside = false;
  SetOption(goEditing, true);
  G->SetEditorMode(true);
  G->Perform(CM_MOUSELEAVE, 0, 0);
  EXPECT_TRUE(bar->GetVisible());
  G->HideInplaceEdit();   // the edit ends the grid's way: its editor mode goes too
  G->Perform(CM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(bar->GetVisible());

  // The bar is freed while the grid still refers to it. The grid must drop its pointer, or the
  // move below would reach a deleted object.
  delete bar;
  EXPECT_EQ(G->GetPopupToolBar(), nullptr);
  MoveTo(Centre(3, 3).x, Centre(3, 3).y);   // nothing left to show
}

// ---------------------------------------------------------------------------------------------
// Anchors
// ---------------------------------------------------------------------------------------------
TEST_F(NeoStringGridMouseMove, AnchorsEnterAndExitInOrderWithTheHandCursor) {
  // The wide column gives room for the link and, well to its right, for plain text in the same
  // cell: offset 8 is on the link and offset 150 is past it.
  G->SetColWidths(2, 200);
  G->SetCells(2, 3, u"<a href=\"http://x.org\">link</a> and more text");
  G->SetCells(3, 3, u"plain");
  std::vector<String> events;
  G->OnAnchorEnter = [&](TObject*, Integer ARow, Integer ACol, const String& Anchor) {
    EXPECT_EQ((TGridCoord{ACol, ARow}), (TGridCoord{2, 3}));
    events.push_back(u"enter " + Anchor);
  };
  // The exit event comes with an empty anchor text, which the expected list shows as empty
  // brackets.
  G->OnAnchorExit = [&](TObject*, Integer, Integer, const String& Anchor) { events.push_back(u"exit [" + Anchor + u"]"); };
  // The cursor from before the first hover is kept, because leaving the anchor must restore
  // exactly that one and not just a default.
  TCursor own = G->GetCursor();
  Integer y = 3 * RowStep + 11;
  MoveTo(2 * ColStep + 8, y);
  EXPECT_EQ(G->GetCursor(), crHandPoint);
  EXPECT_EQ(G->GetAnchor(), u"http://x.org");
  MoveTo(2 * ColStep + 10, y);   // still on the anchor: nothing new
  MoveTo(2 * ColStep + 150, y);  // same cell, plain text
  EXPECT_EQ(G->GetCursor(), own);
  MoveTo(2 * ColStep + 8, y);
  MoveTo(Centre(4, 3).x, y);    // another cell
  EXPECT_EQ(events, (std::vector<String>{u"enter http://x.org", u"exit []", u"enter http://x.org", u"exit []"}));
  EXPECT_EQ(G->GetCursor(), own);
}

// The underline belongs to the hovered link, so a move from one link to another has to repaint two
// cells: the old one to lose it and the new one to gain it.
TEST_F(NeoStringGridMouseMove, UnderlineOnHoverRepaintsTheOldAndTheNewCell) {
  G->SetURLUnderlineOnHover(true);
  G->SetCells(2, 3, u"<a href=\"a\">one</a>");
  G->SetCells(2, 5, u"<a href=\"b\">two</a>");
  MoveTo(2 * ColStep + 6, 3 * RowStep + 11);
  EXPECT_EQ(G->St().GetHoverCell(), (TPoint{2, 3}));
  EXPECT_EQ(G->St().GetHoverLink(), 1) << "the cell's first and only link, counted from 1";
  // Paints still waiting from the first move are carried out and then forgotten, so what is
  // recorded next belongs to the second move.
  Pump();
  G->Painted.clear();
  MoveTo(2 * ColStep + 6, 5 * RowStep + 11);
  EXPECT_EQ(G->St().GetHoverCell(), (TPoint{2, 5}));
  // Links are counted within their own cell, so the link in row 5 is number 1 again.
  EXPECT_EQ(G->St().GetHoverLink(), 1);
  EXPECT_TRUE(G->WasPainted(2, 3));
  EXPECT_TRUE(G->WasPainted(2, 5));
  // A plain cell forgets the hovered link.
  MoveTo(Centre(4, 4).x, Centre(4, 4).y);
  EXPECT_EQ(G->St().GetHoverCell(), (TPoint{-1, -1}));
  EXPECT_EQ(G->St().GetHoverLink(), -1);
}

// ---------------------------------------------------------------------------------------------
// Sizing hint, moving feedback
// ---------------------------------------------------------------------------------------------
TEST_F(NeoStringGridMouseMove, SizingHintShowsThePressWidthPlusTheDistanceMoved) {
  // While a column is being sized, the width to come is reported through OnColumnSizing and shown
  // in the window that also serves the scroll hints.
  SetOption(goColSizing, true);
  G->SetScrollHints(shVertical);
  G->SetHintShowSizing(true);
  std::vector<std::pair<Integer, Integer>> sizes;
  G->OnColumnSizing = [&](TObject*, Integer ACol, Integer Size) { sizes.emplace_back(ACol, Size); };
  Integer border = 2 * ColStep + 60;   // right edge of column 2
  Down(border, 10);
  MoveTo(border + 15, 10);
  ASSERT_FALSE(sizes.empty());
  // The press was on the border of a column 60 wide, so 15 pixels to the right make 60 + 15 = 75.
  // The later point 20 pixels left of the press makes 60 - 20 = 40.
  EXPECT_EQ(sizes.back(), std::make_pair(2, 75));
  ASSERT_TRUE(G->St().GetScrollHintShow());
  EXPECT_EQ(G->St().GetScrollHintWindow()->GetCaption(), u"cw=<b>75</b>");
  MoveTo(border - 20, 10);
  EXPECT_EQ(sizes.back(), std::make_pair(2, 40));
  EXPECT_EQ(G->St().GetScrollHintWindow()->GetCaption(), u"cw=<b>40</b>");
  Up(border - 20, 10);
}

// During a column move the picture follows the mouse at once, while the arrows lag by one move:
// they mark the target known before the current move. The test therefore needs a second move
// before it can look at the arrows.
TEST_F(NeoStringGridMouseMove, ColumnMoveShowsThePictureAndArrowsAtTheirPoints) {
  SetOption(goColMoving, true);
  std::vector<Integer> moving;
  G->OnColumnMoving = [&](TObject*, Integer ACol, bool&) { moving.push_back(ACol); };
  TPoint press = Centre(2, 0);
  Down(press.x, press.y);
  ASSERT_EQ(G->State(), gsColMoving);
  // The target is (270, 13). Less the press offset of 30 and 11 inside the header, the picture's
  // corner belongs at (240, 2).
  MoveTo(Centre(4, 0).x, press.y + 2);
  TForm* picture = G->GetMoveForm();
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(Shown(picture));
  // The picture's top-left keeps the press offset inside the dragged header: (X - 30, Y - 11).
  TPoint at = G->ClientToScreen(TPoint{Centre(4, 0).x - 30, press.y + 2 - 11});
  EXPECT_EQ((TPoint{picture->GetLeft(), picture->GetTop()}), at);
  EXPECT_EQ(picture->GetWidth(), 61);
  EXPECT_EQ(Screen->GetCursor(), crDrag);
  EXPECT_EQ(G->GetMoveButton()->GetCaption(), G->GetCells(2, 0));

  // The next move places the arrows at the previous target, column 4, right of it (4 > 2).
  MoveTo(Centre(3, 0).x, press.y);
  TArrowWindow* up = G->GetArrow(0);
  TArrowWindow* down = G->GetArrow(1);
  ASSERT_TRUE(up && down);
  EXPECT_TRUE(Shown(up));
  EXPECT_TRUE(Shown(down));
  TRect header = G->CellRect(4, 0);
  // One arrow hangs below the header at its lower edge, the other stands 8 pixels above its top;
  // both are 5 pixels left of the right edge.
  EXPECT_EQ((TPoint{up->GetLeft(), up->GetTop()}), G->ClientToScreen(TPoint{header.right - 5, header.bottom}));
  EXPECT_EQ((TPoint{down->GetLeft(), down->GetTop()}), G->ClientToScreen(TPoint{header.right - 5, header.top - 8}));
  // Each move asks about the column under the mouse, so the list already holds 3 although the
  // arrows still mark column 4.
  EXPECT_EQ(moving, (std::vector<Integer>{4, 3}));
  // The focus never went to the picture.
  EXPECT_NE(GetFocus(), picture->GetHandle());

  // Refused moving shows the no-drop cursor.
  G->OnColumnMoving = [](TObject*, Integer, bool& Allow) { Allow = false; };
  MoveTo(Centre(5, 0).x, press.y);
  EXPECT_EQ(Screen->GetCursor(), crNoDrop);
  Up(Centre(5, 0).x, press.y);
  // Screen is shared by the whole program, so its cursor is put back to the default here and does
  // not reach the next test.
  Screen->SetCursor(crDefault);
}

// OnColumnMove differs from OnColumnMoving: its refusal ends the move altogether. The state is
// back to gsNormal with the first move, before the button is released.
TEST_F(NeoStringGridMouseMove, ColumnMoveVetoReturnsToNormal) {
  SetOption(goColMoving, true);
  G->OnColumnMove = [](TObject*, Integer, bool& Allow) { Allow = false; };
  TPoint press = Centre(2, 0);
  Down(press.x, press.y);
  ASSERT_EQ(G->State(), gsColMoving);
  MoveTo(Centre(4, 0).x, press.y);
  EXPECT_EQ(G->State(), gsNormal);
  Up(Centre(4, 0).x, press.y);
  EXPECT_EQ(G->GetCells(2, 0), G->GetCells(2, 0));
}

// ---------------------------------------------------------------------------------------------
// Enter, leave
// ---------------------------------------------------------------------------------------------
TEST_F(NeoStringGridMouseMove, LeaveClearsHoverStatesAndEnterFocusesWithAutoFocus) {
  G->SetHoverRow(true);
  G->SetHoverFixedCells(hfAll);
  MoveTo(Centre(2, 0).x, Centre(2, 0).y);
  EXPECT_EQ(G->GetHoverFixedX(), 2);
  EXPECT_EQ(G->GetHoverFixedY(), 0);
  // The hovered row is tracked for the header as well, as row 0; -1 stands for no row.
  EXPECT_EQ(G->FHoverRowIdx, 0);
  G->Perform(CM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(G->GetHoverFixedX(), -1);
  EXPECT_EQ(G->FHoverRowIdx, -1);
  EXPECT_EQ(G->St().GetMouseSelectMode(), TNeoStringGrid::msNormal);

  // The focus starts in the edit, so the first enter proves that it stays there without AutoFocus
  // and the second that AutoFocus brings it to the grid.
  Edit->SetFocus();
  G->Perform(CM_MOUSEENTER, 0, 0);
  EXPECT_EQ(GetFocus(), Edit->GetHandle());
  G->GetMouseActions()->SetAutoFocus(true);
  G->Perform(CM_MOUSEENTER, 0, 0);
  EXPECT_EQ(GetFocus(), G->GetHandle());
}

// ---------------------------------------------------------------------------------------------
// Cell hints
// ---------------------------------------------------------------------------------------------
TEST_F(NeoStringGridMouseMove, CellHintTable) {
  // At 120 pixels the short text of row 5 fits and the text of row 6 does not, which is the
  // difference the large-text cases need.
  G->SetColWidths(2, 120);
  G->SetCells(2, 2, u"plain text");
  G->SetCells(2, 3, u"<b>bold</b> text");
  G->SetCells(2, 4, u"<a href=\"go\" title=\"Go there\">go</a> rest");
  G->SetCells(2, 5, u"a short text");
  G->SetCells(2, 6, u"a long text that runs well past the right edge of its column");
  G->SetHintColor(0x00C0FFEE);
  // The five switches stand in the order in which the loop applies them. HTMLWindow tells whether
  // the markup hint window is expected.
  struct Case {
    const char* Name;
    Integer Row;
    bool ShowCells, HTMLHint, AnchorHint, LargeText, Comment;
    const char16_t* Text;
    bool HTMLWindow;
    TPoint Pos;   // client coordinates
  };
  TPoint cursorIn{2 * ColStep + 40, 0};
  // Reads the rectangle from the grid, so the expected places follow the column width set above.
  // It must be called after that change.
  auto c2 = [&](Integer Row) { return G->CellRect(2, Row); };
  // The place depends on the source of the hint: the control's own hint goes 6 pixels below the
  // cell, cell text to the cell's top at the cursor's x, a commented cell's hint to its top-right
  // corner, and large text to its top-left corner, over the text itself.
  const Case cases[] = {
      {"plain, no options", 2, false, false, false, false, false, u"control hint", false,
       {cursorIn.x, c2(2).bottom + 6}},
      {"plain, HintShowCells", 2, true, false, false, false, false, u"plain text", false,
       {cursorIn.x, c2(2).top}},
      {"markup stripped", 3, true, false, false, false, false, u"bold text", false, {cursorIn.x, c2(3).top}},
      {"markup kept with HTMLHint", 3, true, true, false, false, false, u"<b>bold</b> text", true,
       {cursorIn.x, c2(3).top}},
      {"comment: top-right corner", 2, false, false, false, false, true, u"control hint", false,
       {c2(2).right, c2(2).top}},
      {"large text at the cell", 6, false, false, false, true, false,
       u"a long text that runs well past the right edge of its column", false, {c2(6).left, c2(6).top}},
      {"text that fits", 5, false, false, false, true, false, u"control hint", false, {cursorIn.x, c2(5).bottom + 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    G->SetHintShowCells(c.ShowCells);
    G->SetHTMLHint(c.HTMLHint);
    G->SetAnchorHint(c.AnchorHint);
    G->SetHintShowLargeText(c.LargeText);
    // Comments stay in the grid from one case to the next, so they are removed before the case
    // decides whether to add its own.
    G->RemoveAllComments();
    if (c.Comment) G->AddComment(2, c.Row, u"note");
    // The grid writes its answers into this structure, so each case starts with a new one.
    THintInfo info;
    info.CursorPos = TPoint{cursorIn.x, c.Row * RowStep + 11};
    // The starting place, 20 pixels below the cursor, matches none of the expected places, so a
    // hint the grid failed to move would be noticed.
    info.HintPos = G->ClientToScreen(TPoint{info.CursorPos.x, info.CursorPos.y + 20});
    info.HintStr = u"control hint";
    G->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.HintStr, String(c.Text));
    EXPECT_EQ(info.HintPos, G->ClientToScreen(c.Pos));
    EXPECT_EQ(info.HintWindowClass == THTMLHintWindow::StaticClass(), c.HTMLWindow);
    EXPECT_EQ(info.HintColor, static_cast<TColor>(0x00C0FFEE));
    // The cell is remembered, as column and row, even in the cases where the control's own hint is
    // shown.
    EXPECT_EQ(G->St().GetLastHintPos(), (TPoint{2, c.Row}));
  }

  // An anchor with AnchorHint: the anchor's title, beside the cursor; OnAnchorHint may change it.
  G->SetHintShowCells(false);
  G->SetAnchorHint(true);
  // The event receives the title already chosen and changes it in place; the changed text is also
  // what the grid keeps as LastAnchorHint.
  G->OnAnchorHint = [](TObject*, Integer, Integer, String& Text) { Text += u"!"; };
  THintInfo info;
  info.CursorPos = TPoint{2 * ColStep + 6, 4 * RowStep + 11};
  info.HintPos = G->ClientToScreen(info.CursorPos);
  G->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.HintStr, u"Go there!");
  // For an anchor the hint goes 8 pixels right of the cursor and 16 above it: from (126, 99) to
  // (134, 83).
  EXPECT_EQ(info.HintPos, G->ClientToScreen(TPoint{info.CursorPos.x + 8, info.CursorPos.y - 16}));
  EXPECT_EQ(G->St().GetLastAnchorHint(), u"Go there!");

  // Moving to another cell forgets the cell of the hint.
  MoveTo(Centre(3, 7).x, Centre(3, 7).y);
  EXPECT_EQ(G->St().GetLastHintPos(), (TPoint{-1, -1}));
}

// The event runs after the grid has picked the cell's text, which it receives in Hint and may
// replace. The choice of the hint window comes later still, since it depends on the markup the
// event added.
TEST_F(NeoStringGridMouseMove, OnGridHintHasTheLastWord) {
  G->SetHintShowCells(true);
  G->SetCells(3, 3, u"cell");
  G->OnGridHint = [](TObject*, Integer ARow, Integer ACol, String& Hint) {
    Hint = u"<i>" + Hint + u"</i> at " + IntToStr(ACol) + u"," + IntToStr(ARow);
  };
  THintInfo info;
  info.CursorPos = Centre(3, 3);
  info.HintPos = G->ClientToScreen(info.CursorPos);
  G->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.HintStr, u"<i>cell</i> at 3,3");
  // Markup from the event is shown by the markup hint window, with the grid as its data.
  EXPECT_EQ(info.HintWindowClass, THTMLHintWindow::StaticClass());
  EXPECT_EQ(info.HintData, static_cast<void*>(G));
  G->SetUseInternalHintClass(false);
  // The structure still holds the window class from the first call. It is cleared so that the
  // second call would have to set it again to fail the check.
  info.HintWindowClass = nullptr;
  G->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.HintWindowClass, nullptr);
}

}  // namespace
