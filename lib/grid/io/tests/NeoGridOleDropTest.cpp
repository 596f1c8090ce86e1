// The grid as drag source and drop target on the headless back end: drags started by the mouse
// from the grid's selection or header, carried by the drag script to the same grid or to another
// one; drops of files; hovering that scrolls; the registration of the grid's window.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "lib/grid/core/NeoGridCompanions.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/io/NeoGridOleDrop.h"
#include "lib/grid/io/testsupport/GridDragDropTestSupport.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/rtl/TypInfo.h"
#include "platform/win/Headless.h"
#include "platform/win/testsupport/OleTestObjects.h"

namespace grid_oledrop_test {

using TGrid = TNeoStringGrid;

// The texts of column ACol from row 1 down.
std::vector<std::string> Column(TGrid* G, Integer ACol = 1) {
  // The header row is left out, so entry 0 is row 1 and a grid of nothing but its header gives an
  // empty list.
  std::vector<std::string> v;
  for (Integer r = 1; r < G->GetRowCount(); ++r) v.push_back(UTF8Encode(G->GetCells(ACol, r)));
  return v;
}

// The process id keeps test processes that run at the same time from writing or removing one
// another's files.
std::string TempFile(const std::string& AName) {
  return std::string(ZELK_TEST_OUTPUT) + "/oledrop-" + std::to_string(getpid()) + "-" + AName;
}

// Drags here are driven in one order: settings on both grids, selection, drag script, press, move.
// Each grid from GridAt has a form of its own, so a test that loops frees a grid by deleting its
// parent.
class GridOleDrop : public griddndtest::TOleGridTest {
protected:
  // A grid of 3 columns on a form of its own at screen x Left, rows 1 .. Rows holding Prefix1 ..
  // in column 1 and PrefixN' in column 2.
  TGrid* GridAt(Integer Left, const std::string& Prefix, Integer Rows) {
    // The form is 380 wide, so grids at Left 0 and 420 stand side by side without overlapping, and
    // a screen point belongs to one of them.
    TForm* f = NewForm(380, 300);
    f->SetLeft(Left);
    auto* g = Add<TGrid>(f, 0, 0, 360, 280);
    g->SetColCount(3);
    // One row more than asked for, as row 0 is the header and the texts start at row 1.
    g->SetRowCount(Rows + 1);
    g->SetDefaultColWidth(80);
    g->SetDefaultRowHeight(22);
    for (Integer r = 1; r <= Rows; ++r) {
      g->SetCells(1, r, UTF8ToString(Prefix + std::to_string(r)));
      g->SetCells(2, r, UTF8ToString(Prefix + std::to_string(r) + "'"));
    }
    f->Show();
    Pump();
    return g;
  }
  // Gives screen coordinates, which the headless mouse takes, from the cell's rectangle in the
  // grid's own coordinates. The cell must be scrolled into view for the point to hit it.
  static TPoint CellCentre(TGrid* G, Integer ACol, Integer ARow) {
    TRect r = G->CellRect(ACol, ARow);
    return ScreenPoint(G, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  // Presses at From, moves beyond the drag threshold and lets the script carry the drag.
  static void PressAndDrag(TPoint From, std::vector<std::function<void()>> Steps) {
    // The script has to be in place before the press: once the drag starts, its loop keeps control
    // until a drop or a cancel, and the steps are what moves the mouse inside it.
    Headless::ScriptDrag(std::move(Steps));
    Headless::ButtonDown(1, From.x, From.y);
    Pump();
    Headless::MouseMove(From.x + 6, From.y + 1);
    Pump();
    // Steps the drag did not get to are dropped here, or they would be played into the next drag.
    Headless::ScriptDrag({});
    Pump();
  }
  // The steps of a drag that goes to To (with Ctrl held when asked) and lets go there.
  static std::vector<std::function<void()>> DropSteps(TPoint To, bool Ctrl = false) {
    std::vector<std::function<void()>> steps;
    // Ctrl goes down before the first move, so the target sees it from the moment the drag enters,
    // not just at the drop.
    if (Ctrl) steps.push_back([] { Headless::KeyDown(VK_CONTROL); });
    steps.push_back([To] { Headless::MouseMove(To.x, To.y); });
    // The first move enters the target and this one moves within it, so the drop follows a hover
    // and not an entry alone.
    steps.push_back([To] { Headless::MouseMove(To.x + 2, To.y + 1); });
    steps.push_back([To] { Headless::ButtonUp(1, To.x + 2, To.y + 1); });
    // Letting go of the button ends the drag, so this step may not be played; DragRows therefore
    // lets go of Ctrl once more itself.
    if (Ctrl) steps.push_back([] { Headless::KeyUp(VK_CONTROL); });
    return steps;
  }
  // Rows Top .. Bottom of A selected as whole rows, dragged onto (1, ToRow) of To.
  void DragRows(TGrid* A, Integer Top, Integer Bottom, TGrid* To, Integer ToRow, bool Ctrl = false) {
    // The corners are left, top, right, bottom: columns 1 and 2 are all the columns beside the
    // fixed one. The press then falls on the first selected row, inside the selection, which is
    // what makes it a drag of these rows.
    A->SetSelection(TGridRect{1, Top, 2, Bottom});
    Pump();
    PressAndDrag(CellCentre(A, 1, Top), DropSteps(CellCentre(To, 1, ToRow), Ctrl));
    if (Ctrl) Headless::KeyUp(VK_CONTROL);
  }
  // Makes a grid source and target alike, so the same call serves both ends of a drag and does no
  // harm when both are one grid.
  static void RowMover(TGrid* G, bool InsertRows, bool RemoveRows, bool CopyAlways, bool Cells) {
    TDragDropSettings* s = G->GetDragDropSettings();
    s->SetOleDropSource(true);
    s->SetOleDropTarget(true);
    s->SetOleInsertRows(InsertRows);
    s->SetOleRemoveRows(RemoveRows);
    s->SetOleCopyAlways(CopyAlways);
    // Chooses what the drag carries: the cells stream with colours and merges when true, plain
    // text when false.
    G->GetNavigation()->SetAllowFmtClipboard(Cells);
    // Dropped text is pasted as the clipboard pastes it: into cells the grid lets it write.
    G->GetNavigation()->SetAllowClipboardAlways(true);
    G->SetOptions(G->GetOptions() + goRowSelect);
  }
};

TEST_F(GridOleDrop, SettingsStartWithTheirDefaultsAndAssignCopiesTheOptions) {
  MakeGrid({.ColCount = 3, .RowCount = 3});
  TDragDropSettings* s = G->GetDragDropSettings();
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->GetOleDropTarget() || s->GetOleDropSource() || s->GetOleDropRTF() || s->GetOleEntireRows() ||
               s->GetOleInsertRows() || s->GetOleRemoveRows() || s->GetOleAppendRows() || s->GetOleCopyAlways() ||
               s->GetOleColumnDragDrop() || s->GetOleColumnReorder() || s->GetOleColumnsOnly() ||
               s->GetOleColumnPicker());
  EXPECT_TRUE(s->GetOleAcceptText() && s->GetOleAcceptFiles() && s->GetOleAcceptURLs() && s->GetShowCells());
  EXPECT_FALSE(G->GetDragDropSettings()->GetOleDropSource());
  // Zero is DROPEFFECT_NONE: no drag has ended yet.
  EXPECT_EQ(G->St().DragLastEffect(), 0);

  auto* other = AddGrid({.ColCount = 3, .RowCount = 3});
  TDragDropSettings* o = other->GetDragDropSettings();
  // Each of the four values is the opposite of its default, so an Assign that skipped one of them
  // would show below.
  o->SetOleDropSource(true);
  o->SetOleColumnPicker(true);
  o->SetShowCells(false);
  o->SetOleAcceptURLs(false);
  s->Assign(o);
  EXPECT_TRUE(s->GetOleDropSource() && s->GetOleColumnPicker());
  EXPECT_FALSE(s->GetShowCells() || s->GetOleAcceptURLs());
  // The grid's internal state must give the assigned values too, not just the settings object they
  // were assigned to.
  EXPECT_TRUE(G->St().MoveDragSettings().OleDropSource);
  EXPECT_FALSE(G->St().MoveDragSettings().ShowCells);
}

TEST_F(GridOleDrop, TheWindowIsRegisteredWhileOleDropTargetIsOnAndAgainWhenRemade) {
  MakeGrid({.ColCount = 3, .RowCount = 3});
  ShowGrid();
  TDragDropSettings* s = G->GetDragDropSettings();
  auto registered = [&] {
    // A second registration is refused only while the window holds one.
    HRESULT hr = RegisterDragDrop(G->GetHandle(), s->GetDropTarget());
    // The probe got through, so its own registration is taken back; otherwise the next call would
    // find it and report the grid as registered.
    if (hr == S_OK) RevokeDragDrop(G->GetHandle());
    return hr == DRAGDROP_E_ALREADYREGISTERED;
  };
  // Switched on through the published property, as a form file would.
  ASSERT_TRUE(IsPublishedProp(G, u"DragDropSettings"));
  SetOrdProp(s, GetPropInfo(s, u"OleDropTarget"), 1);
  ASSERT_NE(s->GetDropTarget(), nullptr);
  EXPECT_TRUE(s->GetRegistered());
  EXPECT_TRUE(registered());
  // A registration belongs to a window handle, and this call replaces the handle. The probe reads
  // the handle anew on each call, so it tests the new window.
  G->RecreateWnd();
  Pump();
  EXPECT_TRUE(s->GetRegistered());
  EXPECT_TRUE(registered());
  s->SetOleDropTarget(false);
  EXPECT_FALSE(s->GetRegistered());
  EXPECT_FALSE(registered());
  // Switched on again and then the grid freed: the registration goes with it.
  s->SetOleDropTarget(true);
  // The handle has to be read while the grid still lives; revoking on it afterwards tells whether
  // a registration was left behind.
  HWND h = G->GetHandle();
  delete G;
  // Keeps the fixture from using the freed grid.
  G = nullptr;
  EXPECT_EQ(RevokeDragDrop(h), DRAGDROP_E_NOTREGISTERED);
}

TEST_F(GridOleDrop, RowsDraggedByTheMouseMoveOrCopyAsTheSettingsSay) {
  struct TCase {
    const char* Name;
    bool SameGrid;
    bool InsertRows, RemoveRows, CopyAlways, Cells, Ctrl;
    // The row of the target the drop lands on; with InsertRows the dragged rows go in before it.
    Integer ToRow;
    std::vector<std::string> A;   // column 1 of the source afterwards
    std::vector<std::string> B;   // column 1 of the other grid afterwards (when not the same)
  };
  // Rows 5 to 7 are dragged in each case. Inserted before row 1 of their own grid, they push the
  // originals down to rows 8 to 10, and those are the ones that must go. Without inserting, a5 to
  // a7 overwrite a1 to a3 and nothing shifts, so rows 5 to 7 go and six rows are left. With copy
  // always nothing goes, which makes twelve.
  const std::vector<TCase> cases = {
      {"three rows onto row 1 of the same grid (text)", true, true, true, false, false, false, 1,
       {"a5", "a6", "a7", "a1", "a2", "a3", "a4", "a8", "a9"}, {}},
      {"three rows onto row 1 of the same grid (cells)", true, true, true, false, true, false, 1,
       {"a5", "a6", "a7", "a1", "a2", "a3", "a4", "a8", "a9"}, {}},
      {"without inserting, a drop above removes exactly the dragged rows (text)", true, false, true, false, false,
       false, 1, {"a5", "a6", "a7", "a4", "a8", "a9"}, {}},
      {"without inserting, a drop above removes exactly the dragged rows (cells)", true, false, true, false, true,
       false, 1, {"a5", "a6", "a7", "a4", "a8", "a9"}, {}},
      {"copy always keeps the source rows", true, true, true, true, true, false, 1,
       {"a5", "a6", "a7", "a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9"}, {}},
      {"into another grid: moved", false, true, true, false, true, false, 2,
       {"a1", "a2", "a3", "a4", "a8", "a9"}, {"b1", "a5", "a6", "a7", "b2", "b3"}},
      {"into another grid with Ctrl held: copied", false, true, true, false, true, true, 2,
       {"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9"}, {"b1", "a5", "a6", "a7", "b2", "b3"}},
      {"into another grid without removing rows: the source cells are cleared", false, true, false, false, false,
       false, 1, {"a1", "a2", "a3", "a4", "", "", "", "a8", "a9"}, {"a5", "a6", "a7", "b1", "b2", "b3"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TGrid* a = GridAt(0, "a", 9);
    // For a drag within one grid both names mean the same grid, so the clean-up below must not
    // free it twice.
    TGrid* b = c.SameGrid ? a : GridAt(420, "b", 3);
    RowMover(a, c.InsertRows, c.RemoveRows, c.CopyAlways, c.Cells);
    RowMover(b, c.InsertRows, c.RemoveRows, c.CopyAlways, c.Cells);
    // The marks sit on the second and third of the dragged rows, so that a drop which carries them
    // along can be told from one that carries texts alone.
    a->SetColors(1, 6, clRed);
    a->MergeCells(1, 7, 2, 1);
    std::vector<std::string> events;
    a->OnOleDragStart = [&](TObject*, Integer ARow, Integer) { events.push_back("start " + std::to_string(ARow)); };
    a->OnOleDragStop = [&](TObject*, Integer Effect) { events.push_back("stop " + std::to_string(Effect)); };
    b->OnOleDropped = [&](TObject*, TGridRect) { events.push_back("dropped"); };
    DragRows(a, 5, 7, b, c.ToRow, c.Ctrl);
    EXPECT_EQ(Column(a), c.A);
    // Ctrl alone decides the reported effect. Copy always keeps the source rows, yet the drag
    // still ends as a move.
    const std::string effect = std::to_string(c.Ctrl ? DROPEFFECT_COPY : DROPEFFECT_MOVE);
    // The source raises start and stop, the target raises dropped, and the target's event comes
    // before the source reports the end.
    EXPECT_EQ(events, (std::vector<std::string>{"start 5", "dropped", "stop " + effect}));
    EXPECT_EQ(a->St().DragLastEffect(), c.Ctrl ? DROPEFFECT_COPY : DROPEFFECT_MOVE);
    if (!c.SameGrid) {
      EXPECT_EQ(Column(b), c.B);
    }
    if (c.Cells) {
      // The cells stream carries colours and merges along.
      TGrid* into = c.SameGrid ? a : b;
      // Row 6 is the second dragged row and row 7 the third. Dropped on row 2 they land on rows 3
      // and 4, dropped on row 1 on rows 2 and 3.
      EXPECT_EQ(into->GetColors(1, c.ToRow + 1), clRed);
      EXPECT_TRUE(into->IsMergedCell(1, c.ToRow + 2));
    }
    delete a->GetParent();
    if (!c.SameGrid) delete b->GetParent();
    Pump();
  }
}

// Hovers with a move effect, but its drop takes nothing in the end.
class TRefusingDrop : public TNSGDropTarget {
public:
  // Success together with no effect: the call itself worked, but nothing was taken, so the source
  // has to look at the effect and not at the result code.
  HRESULT Drop(IDataObject*, DWORD, POINTL, DWORD* Effect) override {
    *Effect = DROPEFFECT_NONE;
    return S_OK;
  }

protected:
  // Drop above passes nothing on, so none of the routines that take data has anything to do.
  void DropText(TPoint, const String&) override {}
  void DropStream(TPoint, TMemoryStream*) override {}
  void DropCol(TPoint, Integer) override {}
  void DropRTF(TPoint, const String&) override {}
  void DropFiles(TPoint, TStrings*) override {}
  void DropFileContents(TPoint) override {}
  void DropURL(TPoint, const String&) override {}
  void DragMouseEnter() override {}
  void DragMouseLeave() override {}
};

TEST_F(GridOleDrop, RowsStayWhenTheDropTookNothingAfterAll) {
  TGrid* a = GridAt(0, "a", 9);
  RowMover(a, true, true, false, true);
  // The target is a bare form without a grid, registered by hand below, so the answer to the drop
  // is entirely the test's own.
  TForm* b = NewForm(200, 150);
  b->SetLeft(420);
  b->Show();
  Pump();
  wincore::TComRef<TRefusingDrop> target;
  target.Reset(new TRefusingDrop(), true);
  ASSERT_EQ(RegisterDragDrop(b->GetHandle(), target.Get()), S_OK);
  std::vector<Integer> stops;
  a->OnOleDragStop = [&](TObject*, Integer Effect) { stops.push_back(Effect); };
  a->SetSelection(TGridRect{1, 5, 2, 7});
  Pump();
  PressAndDrag(CellCentre(a, 1, 5), DropSteps(ScreenPoint(b, 60, 40)));
  EXPECT_EQ(stops, (std::vector<Integer>{DROPEFFECT_NONE}));
  // The grid is set to remove dragged rows, so they stay because of the final effect and not
  // because of a setting.
  EXPECT_EQ(Column(a), (std::vector<std::string>{"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9"}));
  // Revoked while the window and the target both still exist; the target's reference here ends
  // with the test.
  RevokeDragDrop(b->GetHandle());
}

TEST_F(GridOleDrop, ColumnsDragFromTheHeaderAndDropRightOfTheLastBecomeTheLast) {
  struct TCase {
    const char* Name;
    bool ShowCells;
  };
  for (const TCase& c : {TCase{"with the cells' picture", true}, TCase{"with the move button", false}}) {
    SCOPED_TRACE(c.Name);
    TGrid* g = GridAt(0, "a", 3);
    for (Integer col = 0; col < 3; ++col) g->SetCells(col, 0, UTF8ToString("h" + std::to_string(col)));
    TDragDropSettings* s = g->GetDragDropSettings();
    s->SetOleDropSource(true);
    s->SetOleDropTarget(true);
    s->SetOleColumnDragDrop(true);
    s->SetOleColumnReorder(true);
    s->SetShowCells(c.ShowCells);
    // A press on a header starts a column drag while the header is not moving columns itself.
    g->SetEnhRowColMove(false);
    // Filled with row, column and dragged column of each drop event.
    std::vector<std::string> dropped;
    g->OnOleDropCol = [&](TObject*, Integer ARow, Integer ACol, Integer Col) {
      dropped.push_back(std::to_string(ARow) + " " + std::to_string(ACol) + " " + std::to_string(Col));
    };
    // Three columns of 80 end well before 300, and the grid is 360 wide, so the point is inside
    // the grid but over no column. A height of 11 is the middle of the 22 high header.
    TPoint to = ScreenPoint(g, 300, 11);   // right of the last column, level with the header
    bool pictureShown = false, buttonShown = false;
    // A place the button cannot have in this drag, so a button that never appeared fails the
    // comparison below.
    TPoint buttonBottomLeft{-1, -1};
    // The third step looks at the screen before it makes its own move, so it sees the state the
    // second step left, with the pointer at to.x + 2. It has to look during the drag, as picture
    // and button are gone after the drop.
    std::vector<std::function<void()>> steps = {
        [to] { Headless::MouseMove(to.x, to.y); },
        [to] { Headless::MouseMove(to.x + 2, to.y); },
        [&, to] {
          // What the move to (to.x + 2, to.y) left on the screen.
          pictureShown = g->GetMoveForm() && IsWindowVisible(g->GetMoveForm()->GetHandle());
          THeaderDragButton* button = g->GetMoveButton();
          buttonShown = button && button->GetVisible();
          if (button) buttonBottomLeft = TPoint{button->GetLeft(), button->GetTop() + button->GetHeight()};
          Headless::MouseMove(to.x + 3, to.y);
        },
        [to] { Headless::ButtonUp(1, to.x + 3, to.y); }};
    PressAndDrag(CellCentre(g, 1, 0), steps);
    EXPECT_EQ(pictureShown, c.ShowCells);
    EXPECT_EQ(buttonShown, !c.ShowCells);
    if (!c.ShowCells) {
      // The button stands on the pointer with its bottom left corner.
      EXPECT_EQ(buttonBottomLeft, (TPoint{to.x + 2, to.y}));
    }
    // No cell lies under the pointer, so the row is -1 and the column is 3, one past the last
    // index; 1 is the column that was dragged. The headers h0, h1, h2 thus become h0, h2, h1.
    EXPECT_EQ(dropped, (std::vector<std::string>{"-1 3 1"}));
    EXPECT_EQ(UTF8Encode(g->GetCells(1, 0)), "h2");
    EXPECT_EQ(UTF8Encode(g->GetCells(2, 0)), "h1");
    // The cells below the header must move with it.
    EXPECT_EQ(UTF8Encode(g->GetCells(2, 1)), "a1");
    // The picture is freed after the drop, while the button may live on as long as it is hidden.
    EXPECT_EQ(g->GetMoveForm(), nullptr);
    EXPECT_FALSE(g->GetMoveButton() && g->GetMoveButton()->GetVisible());
    delete g->GetParent();
    Pump();
  }
}

TEST_F(GridOleDrop, DroppedFilesAreTypedByTheirLastExtension) {
  struct TKind {
    const char* Name;
    TDroppedFileKind Kind;
  };
  // Upper and lower case count the same, and a dot in a directory's name makes no extension, as in
  // "/d.csv/e".
  for (const TKind& k : {TKind{"a.CSV", dfkCSV}, TKind{"a.csv.gz", dfkOther}, TKind{"b.xlsx", dfkSpreadsheet},
                         TKind{"c.xls.bak", dfkOther}, TKind{"/d.csv/e", dfkOther}, TKind{"f.Xls", dfkSpreadsheet},
                         TKind{"noext", dfkOther}}) {
    SCOPED_TRACE(k.Name);
    EXPECT_EQ(DroppedFileKind(UTF8ToString(k.Name)), k.Kind);
  }

  // Whole drops of one file onto a grid: loaded as CSV, vetoed, or left to the event.
  struct TCase {
    const char* Name;
    std::string File;
    bool Veto;
    std::vector<std::string> Column1;
    std::vector<std::string> Events;
  };
  const std::string csv = TempFile("data.csv"), gz = TempFile("data.csv.gz");
  // Both files hold the same CSV text, so a different outcome can come from the name alone.
  for (const std::string& f : {csv, gz}) {
    FILE* out = std::fopen(f.c_str(), "w");
    ASSERT_NE(out, nullptr);
    std::fputs("x,y1\r\nz,y2\r\n", out);
    std::fclose(out);
  }
  // Loading fills the grid from column 0 of row 0: "x,y1" becomes the header and "z,y2" row 1, so
  // column 1 below the header is just y2. The drop event with -1 -1 follows a load, and neither a
  // veto nor another kind of file raises it.
  const std::vector<TCase> cases = {
      {"a .csv file is loaded", csv, false, {"y2"}, {"file 1 1", "drop -1 -1"}},
      {"a veto leaves the grid unchanged", csv, true, {"b1", "b2"}, {"file 1 1"}},
      {"a .csv.gz file is left to the event", gz, false, {"b1", "b2"}, {"file 1 1"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TForm* from = NewForm(200, 150);
    from->Show();
    TGrid* g = GridAt(420, "b", 2);
    g->GetDragDropSettings()->SetOleDropTarget(true);
    std::vector<std::string> events;
    g->OnOleDropFile = [&](TObject*, Integer ARow, Integer ACol, const String& Name, bool& Allow) {
      EXPECT_EQ(UTF8Encode(Name), c.File);
      events.push_back("file " + std::to_string(ARow) + " " + std::to_string(ACol));
      Allow = !c.Veto;
    };
    g->OnOleDrop = [&](TObject*, Integer ARow, Integer ACol, const String&, bool&) {
      events.push_back("drop " + std::to_string(ARow) + " " + std::to_string(ACol));
    };
    wincore::TComRef<oletest::TBytesData> data;
    data.Reset(new oletest::TBytesData(), true);
    String name = UTF8ToString(c.File);
    // A file drop is one block: this header, the names each ended by a null, and one more null to
    // end the list. pFiles is the offset of the first name, and fWide says the names are UTF-16.
    DROPFILES h{};
    h.pFiles = sizeof h;
    h.fWide = TRUE;
    std::string block(reinterpret_cast<const char*>(&h), sizeof h);
    // One unit more than the name's length, to take its ending null along.
    block += std::string(reinterpret_cast<const char*>(name.c_str()), (name.size() + 1) * sizeof(Char));
    // Two bytes make one UTF-16 null, the one that ends the list.
    block += std::string(2, '\0');
    data->Add(CF_HDROP, block);
    wincore::TComRef<TNSGDropSource> source;
    source.Reset(new TNSGDropSource(), true);
    // The form plays the program the file comes from. It starts the drag right in the press, so no
    // move past a threshold is needed, and it allows nothing but a copy.
    from->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, Integer, Integer) {
      DWORD effect = 0;
      DoDragDrop(data.Get(), source.Get(), DROPEFFECT_COPY, &effect);
    };
    TPoint start = ScreenPoint(from, 50, 50), to = CellCentre(g, 1, 1);
    Headless::ScriptDrag(DropSteps(to));
    Headless::ButtonDown(1, start.x, start.y);
    Pump();
    Headless::ScriptDrag({});
    EXPECT_EQ(Column(g), c.Column1);
    EXPECT_EQ(events, c.Events);
    // The handler refers to the data and the source of this round, so it is taken off before they
    // go.
    from->OnMouseDown = nullptr;
    delete from;
    delete g->GetParent();
    Pump();
  }
  std::remove(csv.c_str());
  std::remove(gz.c_str());
}

TEST_F(GridOleDrop, AHoveringDragScrollsTheGridAndEscapeCancelsIt) {
  TGrid* a = GridAt(0, "a", 9);
  RowMover(a, true, true, false, false);
  TGrid* b = GridAt(420, "b", 40);
  RowMover(b, true, true, false, false);
  // Starting at row 10 leaves room to scroll up by three rows and down by four.
  b->SetTopRow(10);
  Pump();
  a->SetSelection(TGridRect{1, 2, 2, 2});
  Pump();

  // Over the header row each hover step scrolls up one row.
  TPoint header = CellCentre(b, 1, 0);
  std::vector<Integer> tops;
  std::vector<std::function<void()>> steps = {[header] { Headless::MouseMove(header.x, header.y); }};
  for (int i = 1; i <= 3; ++i)
    steps.push_back([&, header, i] {
      // Read before this step's own move, so the value is what the step before left: the first is
      // the top row after entering, the second after one move over the header.
      tops.push_back(b->GetTopRow());
      // The pointer shifts by a pixel each time, so every step is a real move.
      Headless::MouseMove(header.x + i, header.y);
    });
  // Held below the last visible row for two seconds: the grid's 500 ms timer scrolls four rows.
  Integer beforeHold = -1;
  steps.push_back([&] {
    tops.push_back(b->GetTopRow());
    TRect last = b->CellRect(1, b->GetTopRow() + b->GetVisibleRowCount() - 1);
    TPoint below = ScreenPoint(b, (last.left + last.right) / 2, last.bottom + 3);
    Headless::MouseMove(below.x, below.y);
  });
  // Read in a step of its own, after the move below the last row, so that scrolling caused by that
  // move is not counted as the timer's.
  steps.push_back([&] { beforeHold = b->GetTopRow(); });
  // Four separate steps give the drag loop a turn after each 500 ms, so the timer can fire once in
  // each.
  for (int i = 0; i < 4; ++i) steps.push_back([] { Headless::AdvanceClock(500); });
  steps.push_back([&] {
    tops.push_back(b->GetTopRow());
    Headless::KeyDown(VK_ESCAPE);
  });
  std::vector<std::string> stops;
  a->OnOleDragStop = [&](TObject*, Integer Effect) { stops.push_back(std::to_string(Effect)); };
  // The steps end with Escape and no release of the button, so the drag is over while key and
  // button are still down; both are let go afterwards to leave the input state as it was.
  PressAndDrag(CellCentre(a, 1, 2), steps);
  Headless::KeyUp(VK_ESCAPE);
  Headless::ButtonUp(1, 0, 0);
  Pump();
  ASSERT_EQ(tops.size(), 5u);
  EXPECT_EQ(tops[0], 10);   // entering scrolls nothing
  EXPECT_EQ(tops[1], 9);
  EXPECT_EQ(tops[2], 8);
  EXPECT_EQ(tops[3], 7);
  EXPECT_EQ(tops[4], beforeHold + 4);
  // Cancelled half-way: nothing dropped, nothing removed, no stop event, no picture left.
  EXPECT_TRUE(stops.empty());
  EXPECT_EQ(Column(a), (std::vector<std::string>{"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9"}));
  // Forty rows and the header: nothing was inserted.
  EXPECT_EQ(b->GetRowCount(), 41);
  EXPECT_EQ(a->GetMoveForm(), nullptr);
}

}  // namespace grid_oledrop_test
