// The default page: a grid of 100,000 rows (--rows N) and 12 columns with a fixed row and column.
// Every row stores the texts it shows, so each command (sort, group, find and replace, filter,
// save) acts on what a user sees. The Nr column is fixed: no edit reaches it. A header merged
// across three columns, a 2 x 2 merged block, the Windows 7 selection, hover and active row, the
// focus glow around a cell being edited, a check box in column 1 and a button in column 7 of every
// visible row, Ctrl+C, Ctrl+X and Ctrl+V (a block copies and cuts as the block, rows picked apart
// whole) and undo / redo on Ctrl+Z / Ctrl+Y; right to left the grid mirrors the merged header and
// block with the columns. Ctrl+click selects rows apart, a header click selects its column, header
// borders size and headers drag columns. The wheel scrolls, Ctrl+wheel zooms, the middle button
// pans. --style N applies preset N (0 .. 26) at start, --app-color BBGGRR (hex) gives it that
// colour; --look NAME gives the grid a look. A user's file opened replaces all of it (the page's
// check boxes and buttons go too). Its own actions: resize (column 2's border 40 pixels on) and
// check (the first row's box).
#include <algorithm>

#include "lib/grid/core/NeoCheckBox.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoGridUndoRedo.h"
#include "lib/grid/demo/DemoActions.h"
#include "lib/grid/demo/DemoCommands.h"
#include "lib/grid/demo/DefaultPageGrid.h"
#include "lib/grid/demo/DemoPage.h"
#include "platform/rtl/ScopeGuard.h"

namespace {

constexpr Integer Cols = DefaultPageCols;

// The grid tells the form when the sizes of its columns or rows change, so that the cell controls
// follow.
class TDemoGrid : public TNeoStringGrid {
  ZELK_CLASS(TDemoGrid, TNeoStringGrid)
public:
  using TNeoStringGrid::TNeoStringGrid;
  TNotifyEvent OnSizesChanged;

protected:
  void ColWidthsChanged() override {
    TNeoStringGrid::ColWidthsChanged();
    if (OnSizesChanged) OnSizesChanged(this);
  }
  void RowHeightsChanged() override {
    TNeoStringGrid::RowHeightsChanged();
    if (OnSizesChanged) OnSizesChanged(this);
  }
};

TPageLayout DefaultLayout() {
  TPageLayout layout;
  layout.Caption = u"NeoGrid";
  layout.Width = 760;
  layout.Height = 520;
  layout.Buttons = {u"Undo", u"Copy",         u"Paste", u"Insert row",   u"Remove rows",
                    u"Look", u"Style preset", u"Zoom",  u"Print preview"};
  layout.MakeGrid = [](TComponent* AOwner) -> TNeoStringGrid* { return new TDemoGrid(AOwner); };
  return layout;
}

class TDefaultPageForm : public TDemoPageForm {
  ZELK_CLASS(TDefaultPageForm, TDemoPageForm)
public:
  explicit TDefaultPageForm(TComponent* AOwner) : TDemoPageForm(AOwner, DefaultLayout()) {
    auto* grid = static_cast<TDemoGrid*>(Grid);
    BuildDefaultPageCells(*Grid, PageRun().Rows);
    for (Integer c = 0; c < Cols; ++c) Order.push_back(c);
    SetDefaultPageSelecting(*Grid);
    Grid->GetFocusHelper()->SetEnabled(true);
    // The text an edit starts from, for its undo step.
    Grid->OnGetEditText = [this](TObject*, Integer, Integer, String& Value) { EditOld = Value; };
    Grid->OnSetEditText = [this](TObject*, Integer ACol, Integer ARow, const String& Value) {
      UndoRedo->RegisterChange(ACol, Grid->DisplToRealRow(ARow), EditOld, Value);
      EditOld = Value;
    };
    // Ctrl+C copies and Ctrl+X cuts as the Copy and Cut commands do: a block of cells as the
    // block, rows picked apart whole.
    Grid->OnClipboardCopy = [this](TObject*, const String&, bool& Allow) {
      Allow = false;
      RunCommand(u"Copy", String(), false);
    };
    Grid->OnClipboardCut = [this](TObject*, const String&, bool& Allow) {
      Allow = false;
      RunCommand(u"Cut", String(), false);
    };
    Grid->OnTopLeftChanged = [this](TObject*) { PlaceCellControls(); };
    // The grid changes its rows by itself too (a header click sorts them, typing narrows them
    // down): what it painted is what the controls follow.
    Grid->OnPainted = [this](TObject*) { PlaceCellControls(); };
    Grid->OnGridResize = [this](TObject*) { PlaceCellControls(); };
    grid->OnSizesChanged = [this](TObject*) { PlaceCellControls(); };
    // A dragged column takes its cells along (the grid moves them); the cell controls follow
    // through the column order. A grouped column keeps its place in the order meanwhile:
    // ungrouping puts it back there.
    Grid->OnColumnMoved = [this](TObject*, Integer FromIndex, Integer ToIndex) {
      if (Order.empty()) return;
      const Integer grouped = GroupedCol();
      const Integer groupedData = grouped >= 0 ? Order[static_cast<std::size_t>(grouped)] : -1;
      if (grouped >= 0) Order.erase(Order.begin() + grouped);
      Integer data = Order[static_cast<std::size_t>(FromIndex)];
      Order.erase(Order.begin() + FromIndex);
      Order.insert(Order.begin() + ToIndex, data);
      if (grouped >= 0) Order.insert(Order.begin() + grouped, groupedData);
      PlaceCellControls();
    };
    OnKeyDown = [this](TObject*, Word& Key, TShiftState Shift) {
      if (!Shift.Contains(ssCtrl)) return;
      if (Key == 'Z' && UndoRedo->CanUndo())
        UndoRedo->Undo();
      else if (Key == 'Y' && UndoRedo->CanRedo())
        UndoRedo->Redo();
      else
        return;
      Key = 0;
      PlaceCellControls();
    };
  }

  // The grid is freed after the page's members and still calls back while it goes (giving back
  // the rows a filter hid moves the view): the handlers that reach into the page go first.
  ~TDefaultPageForm() override {
    Grid->OnGetEditText = nullptr;
    Grid->OnSetEditText = nullptr;
    Grid->OnClipboardCopy = nullptr;
    Grid->OnClipboardCut = nullptr;
    Grid->OnTopLeftChanged = nullptr;
    Grid->OnPainted = nullptr;
    Grid->OnGridResize = nullptr;
    Grid->OnColumnMoved = nullptr;
    static_cast<TDemoGrid*>(Grid)->OnSizesChanged = nullptr;
  }

  // The text of data column Data in grid row ARow; none while the column is grouped, out of the
  // grid.
  String DataText(Integer Data, Integer ARow) {
    const Integer col = DisplayCol(Data);
    return col >= 0 ? Grid->GetCells(col, ARow) : String();
  }
  String CheckText(Integer ARow) { return DataText(CheckCol, ARow); }

  // The controls of the visible rows: one check box and one button per row of the view, placed
  // from the cells' rectangles, so a million rows cost no more than a screenful.
  void PlaceCellControls() {
    // Adding a control to the grid realigns it, which comes back here: one placement at a time.
    // A user's file has no controls of the page's.
    if (Placing || Order.empty()) return;
    Placing = true;
    TScopeGuard done([this] { Placing = false; });
    Integer visible = Grid->GetVisibleRowCount() + 2;
    while (static_cast<Integer>(Checks.size()) < visible) {
      auto* box = new TNeoCheckBox(this);
      box->SetParent(Grid);
      box->SetButtonVertAlign(tlCenter);  // the box whole inside the 16 pixels the cell gives it
      box->OnClick = [this, box](TObject*) {
        Integer row = static_cast<Integer>(box->GetTag());
        String old = CheckText(row);
        String now = box->GetChecked() ? Grid->GetCheckTrue() : Grid->GetCheckFalse();
        if (old == now) return;
        Grid->SetCells(DisplayCol(CheckCol), row, now);
        UndoRedo->RegisterChange(DisplayCol(CheckCol), Grid->DisplToRealRow(row), old, now);
      };
      Checks.push_back(box);
      auto* button = new TButton(this);
      button->SetParent(Grid);
      button->SetCaption(u"Details");
      button->OnClick = [this, button](TObject*) {
        SetCaption(u"NeoGrid - " + DataText(PersonCol, static_cast<Integer>(button->GetTag())));
      };
      Buttons.push_back(button);
    }
    // A group's header row shows its value where the check box would be: no controls there.
    for (std::size_t i = 0; i < Checks.size(); ++i) {
      Integer row = Grid->GetTopRow() + static_cast<Integer>(i);
      const bool header = row < Grid->GetRowCount() && Grid->IsNode(row);
      TRect check = header ? TRect{} : CellInView(DisplayCol(CheckCol), row);
      TRect button = header ? TRect{} : CellInView(DisplayCol(ButtonCol), row);
      Place(Checks[i], check, row, 16);
      if (Checks[i]->GetVisible()) Checks[i]->SetChecked(CheckText(row) == Grid->GetCheckTrue());
      Place(Buttons[i], button, row, 0);
    }
  }

  // The cell controls are placed once the grid shows its rows, whether a person or the actions use
  // it; then the look and the style preset of the command line.
  void Started() override {
    PlaceCellControls();
    const TDemoRun& run = PageRun();
    TGridLook look;
    if (!run.Look.empty() && FindLook(UTF8ToString(run.Look), look)) Grid->SetLook(look);
    if (run.Style >= tsOffice2003Blue && run.Style <= tsOffice2019Black)
      Grid->SetComponentStyleAndAppColor(static_cast<TNeoStyle>(run.Style), run.AppColor);
  }

  // Besides the grid's state: the caption (a Details button puts its row's person there), the
  // rows of the view whose check box is ticked and the page's merged cells (header, block) that
  // stand merged.
  void Report() override {
    ReportGrid(Grid);
    String checked;
    for (const TNeoCheckBox* box : Checks)
      if (box->GetVisible() && box->GetChecked())
        checked += (checked.empty() ? u"" : u",") + IntToStr(static_cast<Integer>(box->GetTag()));
    PrintLine(u"Caption=" + GetCaption());
    PrintLine(u"Checked=" + checked);
    String merged;
    for (const TPoint cell : {TPoint{2, 0}, TPoint{5, 3}})
      if (Grid->IsMergedCell(cell.x, cell.y))
        merged += (merged.empty() ? u"" : u"|") + IntToStr(cell.x) + u"," + IntToStr(cell.y);
    PrintLine(u"Merged=" + merged);
  }

  // Its own actions: resize (column 2's border 40 pixels on) and check (the first row's box).
  TActionRunner::TVerbs Verbs() override {
    return [this](TActionRunner& R, const std::vector<std::string>& Words, const std::string&) {
      if (Words[0] == "resize")
        R.Run("header-drag:2:40");
      else if (Words[0] == "check")
        ToggleFirstCheck();
      else
        return false;
      return true;
    };
  }

  // Clicks the first visible row's check box (none after a user's file was opened).
  void ToggleFirstCheck() {
    if (Checks.empty()) return;
    TNeoCheckBox* box = Checks.front();
    box->SetChecked(!box->GetChecked());
    if (box->OnClick) box->OnClick(box);
  }

protected:
  void CommandDone() override { PlaceCellControls(); }
  // A user's file takes the grid: the page's check boxes and buttons go, and with the column order
  // emptied nothing places them again.
  void UserFileOpening() override {
    for (TNeoCheckBox* box : Checks) delete box;
    for (TButton* button : Buttons) delete button;
    Checks.clear();
    Buttons.clear();
    Order.clear();
  }

private:
  // The data column shown in each column of the grid, and the other way round (-1 for the grouped
  // column, which is out of the grid).
  Integer DataCol(Integer ACol) const {
    return Order[static_cast<std::size_t>(UngroupedCol(ACol))];
  }
  Integer DisplayCol(Integer Data) const {
    const auto at =
        static_cast<Integer>(std::find(Order.begin(), Order.end(), Data) - Order.begin());
    const Integer grouped = GroupedCol();
    if (grouped < 0 || at < grouped) return at;
    return at == grouped ? -1 : at - 1;
  }
  // Grouping takes the grouped column out of the grid until it is ungrouped (the grid names the
  // column from the start of grouping on, before it takes it out): that column, else -1.
  Integer GroupedCol() const {
    const Integer grouped = Grid->GetGroupColumn();
    return grouped >= 0 && Grid->GetAllColCount() < Cols ? grouped : -1;
  }
  // The column of the grid before grouping that column ACol is.
  Integer UngroupedCol(Integer ACol) const {
    const Integer grouped = GroupedCol();
    return grouped >= 0 && ACol >= grouped ? ACol + 1 : ACol;
  }

  // The cell's rectangle, or an empty one when the cell is out of view.
  TRect CellInView(Integer ACol, Integer ARow) {
    if (ARow >= Grid->GetRowCount()) return TRect{};
    TRect view = Grid->TCustomGrid::CellRect(ACol, ARow);
    return view.right > view.left ? Grid->CellRect(ACol, ARow) : TRect{};
  }

  // Centres a control of Size pixels (0: the whole cell less a pixel) in the cell rectangle R;
  // hidden when the cell is out of view.
  static void Place(TControl* C, const TRect& R, Integer Row, Integer Size) {
    if (R.right <= R.left || R.bottom <= R.top) {
      C->SetVisible(false);
      return;
    }
    C->SetTag(Row);
    if (Size > 0) {
      C->SetBounds(R.left + (R.right - R.left - Size) / 2, R.top + (R.bottom - R.top - Size) / 2,
                   Size, Size);
    } else {
      C->SetBounds(R.left + 1, R.top + 1, R.right - R.left - 2, R.bottom - R.top - 2);
    }
    C->SetVisible(true);
  }

  std::vector<Integer> Order;
  std::vector<TNeoCheckBox*> Checks;
  std::vector<TButton*> Buttons;
  String EditOld;
  bool Placing = false;
};

}  // namespace

int RunDefaultPage(const TDemoRun& ARun) { return RunPage<TDefaultPageForm>(ARun); }
TDemoPageForm* StartDefaultPage() { return StartPage<TDefaultPageForm>(); }
