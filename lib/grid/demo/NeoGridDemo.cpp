// neogrid_demo: a TNeoStringGrid of 100,000 rows (--rows N for another count) and 12 columns with
// a fixed row and column; the texts of the normal cells are computed when shown, only edited cells
// are stored. A header merged across three columns, a 2 x 2 merged block, the Windows 7 selection,
// hover and active row, the focus glow around a cell being edited, a check box in column 1 and a
// button in column 7 of every visible row, and undo / redo on Ctrl+Z / Ctrl+Y. Ctrl+click selects
// rows apart, a header click selects its column, header borders size and headers drag columns. The
// wheel scrolls, Ctrl+wheel zooms, the middle button pans. The grid's context menu applies one of
// the 27 style presets, with or without an application colour.
//
// --style N applies preset N (0 .. 26) at start, --app-color BBGGRR (hex) gives it that colour;
// --look NAME gives the grid a look (standard, soft, classic, neo, xp, listview, vista, win7,
// office2007), as the context menu's looks do.
// --screenshot FILE saves what the screen shows as PNG and exits; --actions a,b,... runs before it
// (arguments after colons, points in the grid's client pixels, cells as column:row):
//   wheel:N, ctrl-wheel:N      N notches (negative: towards the user, down / zoom out)
//   key:NAME                   a key with optional modifiers, e.g. key:pagedown, key:ctrl+end
//   click:C:R, shift-click:C:R, ctrl-click:C:R   a left click in the middle of cell (C, R)
//   click-at:X:Y               a left click at a point, also outside the cells (the scroll bars)
//   drag:X1:Y1:X2:Y2           the left button from one point to the other
//   header-drag:C:DX           the right border of column C in the header row DX pixels on
//   middle-drag:X1:Y1:X2:Y2:T  a middle press, the pointer moved, T pan steps, a middle press again
//   pagedown, resize, check    a page down; column 2's border 40 pixels on; the first row's box
// --report prints the grid's state after the actions: TopRow, Row, Col, LeftCol, Zoom, RowHeight,
// ColWidths, Headers, CellRect (the current cell's, client pixels), ClientSize, Selection,
// RowSelected (the cells page then a line "Sums=PROGRESS,LEVEL", its footer's sums). Without a
// display it says so and exits with 2.
//
// --griddropdown shows instead a grid dropdown of 1,000 people (Nr, Person, Ort; --rows N for N)
// whose popup is a grid; --actions then takes open, click:C:R (a cell of the popup's grid),
// key:NAME, and --report prints ItemIndex, Text, Open, TopRow and Rows (the popup's data rows).
// With --narrow the people have made-up one-word names and typing narrows the popup down to the
// people whose name begins with the typed text. With --log it prints "ready", "button X Y" (the
// drop button's middle on the screen), "open" and "row R X Y" for each data row the popup shows,
// "select ITEM TEXT" when a row is taken, "narrowed TEXT ROWS" after each typed key of a narrowing
// and "shown TEXT" once its rows are painted (and captured); --capture FILE saves the screen each
// time the popup opened or was narrowed.
//
// --texts shows instead a grid of the text kinds over a tiled background picture: markup with
// bold, colour and a link, rich text with a red bold word, web addresses shown without their
// scheme, plain text; the empty cells show the picture.
// --filter shows instead a search box over a grid of --rows N rows (Nr, Word, Amount): each change
// of the box narrows the rows down to those whose Word holds the typed text, one filter level per
// typed character and one undone per deleted one; --actions then takes key:NAME (typed into the
// box, key:backspace deletes) and --report prints, after each change of the box and at the end,
// Shown (the rows left), Hidden (the rows taken away) and Filter (the condition in force). The
// header's filter buttons open the column's value list (or, after the action checklist, a check
// list): filter-button:C clicks column C's button, and the report adds List (1 while a list is
// open) and Items (its entries).
// --search shows instead --rows N rows (1,000,000 unless given; Nr, Word, Amount, made as they are
// read) with the search footer: typing into its edit finds the first match and counts them all
// ("1 of n"), Enter steps to the next match and Ctrl+Enter to the previous one, wrapping at the
// ends; --actions then takes type:TEXT and key:NAME, and --report prints Text, Label, Row and Col.
// --sort shows instead a grid of --rows N rows (Nr, Word, Amount, Date) whose header sorts: a
// click on a header sorts by that column, again the other way; the line under the grid tells the
// column, the direction and the milliseconds the sort took. --report prints after the actions
// SortColumn, Direction, the first five texts of the sorted column (of Nr when none) and the
// line under the grid.
// --nodes shows instead 200 rows in a tree of three levels (10 groups of three subgroups), the
// groups contracted: a click on a node's glyph or Right / Left on a node row expands or contracts
// it; --report then prints RowCount and the display rows of the contracted nodes.
// --group shows instead --rows N rows (Item, Region, Amount; 100 rows a region) grouped on Region:
// merged, coloured header rows, a summary row with the group's sum after each group, every group
// contracted; --report then prints RowCount, GroupColumn, the contracted nodes' count
// and the first group's sum.
// --editors shows instead a grid of a row per editor kind (its name, a sample value); the text
// kinds edit in the grid's default editor, the spin kinds in the spin editor, the check box row
// in the check box (Y / N), the button row in a push button whose click writes "Pressed", the date
// rows in the date pickers, the edCustom row in a popup list of colour names, the
// ten drop-down rows in their drop-down editors (track bar, memo, calculator, clock, details,
// multi-column list, colour, image, grid, a list box), the combo rows in a combo box of cities and
// the edit-with-button and unit rows in an edit with a "..." button (F4 clicks it); edNone and
// edDataCheckBox open nothing; the edRichEdit row edits in the rich edit; the last row, two lines
// high, edits a text of two lines in the default editor (Ctrl+Enter types a line break). --actions
// then also takes type:TEXT (the characters typed),
// and --report prints a line "KIND=VALUE" per row and, while an editor is shown,
// "Editor=L,T,R,B Cell=L,T,R,B" (its bounds and its cell's).
//
// --clipboard shows instead two windows side by side: "NeoGrid - Copy from", a grid of 1,000 x 10
// cells, and "NeoGrid - Paste into", an empty grid; Ctrl+A selects all, Ctrl+C copies the
// selection, Ctrl+V pastes at the current cell, growing the grid. --actions then also takes source and target (the window the
// next actions go to, brought forward by a click on its caption), and --report prints the second
// grid's Rows, Cols, First (its first cell below the header) and Last (its last cell).
//
// --dragdrop shows instead two windows, "NeoGrid - Drag from A" (30 rows) and "NeoGrid - Drop into B"
// (5 rows), whose grids drag selected rows, with their colours and merged cells, into each other
// (inserted at the drop row and removed from the source; Ctrl held copies), reorder columns dragged
// by their header and load a .csv file or a spreadsheet (.xls, .xlsx, read through the office) dropped
// from a file manager. --only source or --only target shows one of them (for drags between two
// programs); with --log the program prints "ready", and after each drag that ended ("stopped EFFECT")
// or drop taken ("dropped", a file's too) a line "A=..." or "B=..."
// of each window's names, "|" between them; --exit-after N ends the program after N of these, with
// --capture PREFIX saving PREFIX-ready.png at the start and PREFIX-done.png at the end.
//
// --print-preview shows instead the print preview of a grid of --rows N people (1,000 unless given):
// a page at a time, Previous / Next, a zoom box (50, 75, 100, 150 %), the printers and Print, which
// prints on the chosen printer (the built-in "PDF file" printer writes the file $ZELK_PRINTER_FILE
// names). --actions then takes next, prev, zoom:PERCENT and print (each clicks or chooses as a person
// would), and --report prints Page, Pages, Zoom, Image (the page's size in pixels) and Status.
//
// --load-csv FILE [--delimiter C], --save-csv FILE and --dump-cells work without a window: a grid
// reads the CSV file (the delimiter guessed unless given; "tab" names TAB), prints its cells
// (--dump-cells: a line per row, cells apart by TAB, with TAB, CR, LF and backslash as \t, \r, \n,
// \\) and writes them as CSV (UTF-8 with its byte-order mark).
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "lib/grid/core/NeoCheckBox.h"
#include "lib/grid/core/NeoGridUndoRedo.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoGridUnits.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/data/NeoFilter.h"
#include "lib/grid/data/NeoFilterDropDown.h"
#include "lib/grid/data/NeoSearchPanel.h"
#include "lib/grid/data/NeoCellNode.h"
#include "lib/grid/dropdown/NeoCustomGridDropDown.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/demo/PrintPreviewForm.h"
#include "lib/grid/editing/NeoEditLink.h"
#include "lib/grid/editing/NeoEditorKinds.h"
#include "lib/grid/editing/NeoGridDateEditors.h"
#include "lib/grid/editing/NeoGridDropDownEditors.h"
#include "lib/grid/editing/NeoGridEditBtnEditor.h"
#include "lib/grid/editing/NeoGridEditorWrappers.h"
#include "lib/grid/io/NeoGridOleDrop.h"
#include "lib/grid/core/NeoGridOptions.h"
#include "lib/gridutil/NeoGridUtilPaint.h"
#include "platform/rtl/ComObj.h"
#include "platform/rtl/StringLists.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/PngImage.h"
#include "platform/rtl/ProgramOptions.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysInfo.h"
#include "platform/rtl/Units.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/win/Headless.h"
#include "platform/win/WinSystem.h"

namespace {

Integer Rows = 100000;
constexpr Integer Cols = 12;
constexpr Integer CheckCol = 1;
constexpr Integer ButtonCol = 7;
constexpr Integer Widths[Cols] = {50, 50, 120, 80, 90, 90, 100, 80, 90, 110, 80, 140};
const Char* const Headers[Cols] = {u"Nr",    u"Aktiv",  u"Person", u"", u"", u"Betrag",
                                   u"Ort",   u"Aktion", u"Land",   u"Telefon", u"Status", u"Notiz"};

const Char* const FirstNames[] = {u"Anna", u"Ben", u"Clara", u"David", u"Eva", u"Felix", u"Greta", u"Hugo"};
const Char* const LastNames[] = {u"Berger", u"Huber", u"Keller", u"Lang", u"Meier", u"Roth", u"Schmid", u"Vogel"};
const Char* const Cities[] = {u"Basel", u"Bern", u"Chur", u"Genf", u"Luzern", u"Thun", u"Zug", u"Zürich"};
const Char* const Countries[] = {u"CH", u"DE", u"AT", u"FR", u"IT"};
const Char* const States[] = {u"offen", u"bezahlt", u"gemahnt"};

String TwoDigits(Integer V) { return (V < 10 ? u"0" : u"") + IntToStr(V); }

// The text of data column ACol in data row R (1 = the first), computed from the row number.
String ComputedText(Integer ACol, Integer R) {
  Integer i = R - 1;
  switch (ACol) {
    case 0: return IntToStr(R);
    case CheckCol: return R % 3 == 1 ? u"Y" : u"N";
    case 2: return String(FirstNames[i % 8]) + u" " + LastNames[(i / 8) % 8];
    case 3: return IntToStr(static_cast<Integer>((Int64(i) * 7919) % 100000));
    case 4: return TwoDigits(1 + i % 28) + u"." + TwoDigits(1 + (i / 28) % 12) + u"." + IntToStr(2000 + i % 25);
    case 5: return IntToStr(static_cast<Integer>((Int64(i) * 104729) % 10000)) + u"." + TwoDigits(i % 100);
    case 6: return Cities[(i * 5) % 8];
    case 8: return Countries[i % 5];
    case 9: return u"+41 " + IntToStr(20 + i % 70) + u" " + IntToStr(100 + (i * 37) % 900) + u" " + TwoDigits(i % 100);
    case 10: return States[(i / 7) % 3];
    case 11: return u"Zeile " + IntToStr(R);
    default: return String();
  }
}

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

class TDemoForm : public TForm {
  ZELK_CLASS(TDemoForm, TForm)
public:
  explicit TDemoForm(TComponent* AOwner) : TForm(AOwner) {
    SetCaption(u"NeoGrid");
    SetBounds(20, 20, 10, 10);
    SetClientWidth(760);
    SetClientHeight(520);
    SetKeyPreview(true);
    Grid = new TDemoGrid(this);
    Grid->SetParent(this);
    Grid->SetAlign(alClient);
    Grid->SetColCount(Cols);
    for (Integer c = 0; c < Cols; ++c) Order.push_back(c);
    Grid->SetRowCount(Rows + 1);
    Grid->SetOptions(Grid->GetOptions() + goEditing + goColSizing + goColMoving + goRangeSelect + goThumbTracking);
    // Ctrl+click selects rows apart, a click on a column's header selects the column.
    Grid->GetMouseActions()->SetDisjunctRowSelect(true);
    Grid->GetMouseActions()->SetColSelect(true);
    Grid->GetMouseActions()->SetRangeSelectAndEdit(true);
    Grid->SetSelectionStyle(ssWin7);
    Grid->SetHoverRow(true);
    Grid->SetActiveRowShow(true);
    Grid->GetFocusHelper()->SetEnabled(true);
    for (Integer c = 0; c < Cols; ++c) Grid->SetColWidths(c, Widths[c]);
    Fill();
    // Stored texts (the headers, the block, what was edited) win; the rest is computed.
    Grid->OnGetDisplText = [this](TObject*, Integer ACol, Integer ARow, String& Value) {
      if (Value.empty() && ARow >= Grid->GetFixedRows()) Value = ComputedText(DataCol(ACol), ARow);
    };
    UndoRedo = new TNeoGridUndoRedo(this);
    Grid->SetUndoRedo(UndoRedo);
    // The editor starts from the text the cell shows.
    Grid->OnGetEditText = [this](TObject*, Integer ACol, Integer ARow, String& Value) {
      if (Value.empty() && ARow >= Grid->GetFixedRows()) Value = ComputedText(DataCol(ACol), ARow);
      EditOld = Value;
    };
    Grid->OnSetEditText = [this](TObject*, Integer ACol, Integer ARow, const String& Value) {
      UndoRedo->RegisterChange(ACol, ARow, EditOld, Value);
      EditOld = Value;
    };
    Grid->OnTopLeftChanged = [this](TObject*) { PlaceCellControls(); };
    Grid->OnGridResize = [this](TObject*) { PlaceCellControls(); };
    Grid->OnSizesChanged = [this](TObject*) { PlaceCellControls(); };
    // A dragged column takes its stored cells along (the grid moves them); the computed texts and
    // the cell controls follow through the column order.
    Grid->OnColumnMoved = [this](TObject*, Integer FromIndex, Integer ToIndex) {
      Integer data = Order[static_cast<std::size_t>(FromIndex)];
      Order.erase(Order.begin() + FromIndex);
      Order.insert(Order.begin() + ToIndex, data);
      PlaceCellControls();
    };
    OnKeyDown = [this](TObject*, Word& Key, TShiftState Shift) {
      if (!Shift.Contains(ssCtrl)) return;
      if (Key == 'Z' && UndoRedo->CanUndo()) UndoRedo->Undo();
      else if (Key == 'Y' && UndoRedo->CanRedo()) UndoRedo->Redo();
      else return;
      Key = 0;
      PlaceCellControls();
    };
    SetActiveControl(Grid);
    MakeStyleMenu();
  }

  // Applies preset AStyle the way a form styler does, with the menu's application colour.
  void ApplyStyle(TNeoStyle AStyle) {
    Grid->SetComponentStyleAndAppColor(AStyle, AppColor);
    for (std::size_t i = 0; i < StyleItems.size(); ++i) StyleItems[i]->SetChecked(static_cast<Integer>(i) == AStyle);
  }
  void ApplyLook(TGridLook ALook) {
    Grid->SetLook(ALook);
    for (std::size_t i = 0; i < LookItems.size(); ++i) LookItems[i]->SetChecked(static_cast<Integer>(i) == ALook);
  }
  TColor AppColor = clNone;

  // The check column's text of a row: what was stored, else the computed one.
  String CheckText(Integer ARow) {
    String stored = Grid->GetCells(DisplayCol(CheckCol), ARow);
    return stored.empty() ? ComputedText(CheckCol, ARow) : stored;
  }

  // The controls of the visible rows: one check box and one button per row of the view, placed
  // from the cells' rectangles, so a million rows cost no more than a screenful.
  void PlaceCellControls() {
    // Adding a control to the grid realigns it, which comes back here: one placement at a time.
    if (Placing) return;
    Placing = true;
    TScopeGuard done([this] { Placing = false; });
    Integer visible = Grid->GetVisibleRowCount() + 2;
    while (static_cast<Integer>(Checks.size()) < visible) {
      auto* box = new TNeoCheckBox(this);
      box->SetParent(Grid);
      box->SetButtonVertAlign(tlCenter);   // the box whole inside the 16 pixels the cell gives it
      box->OnClick = [this, box](TObject*) {
        Integer row = static_cast<Integer>(box->GetTag());
        String old = CheckText(row);
        String now = box->GetChecked() ? Grid->GetCheckTrue() : Grid->GetCheckFalse();
        if (old == now) return;
        Grid->SetCells(DisplayCol(CheckCol), row, now);
        UndoRedo->RegisterChange(DisplayCol(CheckCol), row, old, now);
      };
      Checks.push_back(box);
      auto* button = new TButton(this);
      button->SetParent(Grid);
      button->SetCaption(u"Details");
      button->OnClick = [this, button](TObject*) {
        SetCaption(u"NeoGrid - " + Grid->GetCellEx(DisplayCol(2), static_cast<Integer>(button->GetTag())));
      };
      Buttons.push_back(button);
    }
    for (std::size_t i = 0; i < Checks.size(); ++i) {
      Integer row = Grid->GetTopRow() + static_cast<Integer>(i);
      TRect check = CellInView(DisplayCol(CheckCol), row);
      TRect button = CellInView(DisplayCol(ButtonCol), row);
      Place(Checks[i], check, row, 16);
      if (Checks[i]->GetVisible()) Checks[i]->SetChecked(CheckText(row) == Grid->GetCheckTrue());
      Place(Buttons[i], button, row, 0);
    }
  }

  // The data column shown in each column of the grid, and the other way round.
  Integer DataCol(Integer ACol) const { return Order[static_cast<std::size_t>(ACol)]; }
  Integer DisplayCol(Integer Data) const {
    return static_cast<Integer>(std::find(Order.begin(), Order.end(), Data) - Order.begin());
  }

  TDemoGrid* Grid = nullptr;
  TNeoGridUndoRedo* UndoRedo = nullptr;
  std::vector<Integer> Order;
  std::vector<TNeoCheckBox*> Checks;
  std::vector<TButton*> Buttons;
  String EditOld;
  bool Placing = false;

private:
  // The context menu: the looks, the presets by name, then the application colours.
  void MakeStyleMenu() {
    auto* menu = new TPopupMenu(this);
    for (Integer l = glStandard; l <= glOffice2007; ++l) {
      auto* item = new TMenuItem(menu);
      item->SetCaption(u"Look " + LookToCaption(static_cast<TGridLook>(l)));
      item->SetChecked(l == Grid->GetLook());
      item->OnClick = [this, l](TObject*) { ApplyLook(static_cast<TGridLook>(l)); };
      menu->GetItems()->Add(item);
      LookItems.push_back(item);
    }
    for (Integer s = tsOffice2003Blue; s <= tsOffice2019Black; ++s) {
      auto* item = new TMenuItem(menu);
      const String& name = EnumTypeInfo<TNeoStyle>()->Names.at(static_cast<std::size_t>(s));
      item->SetCaption(u"Style " + name.substr(2));
      item->OnClick = [this, s](TObject*) { ApplyStyle(static_cast<TNeoStyle>(s)); };
      menu->GetItems()->Add(item);
      StyleItems.push_back(item);
    }
    static const std::pair<const Char*, TColor> colors[] = {
        {u"App colour: none", clNone}, {u"App colour: blue", 0xD77800}, {u"App colour: green", 0x3C8C00},
        {u"App colour: red", 0x2020C8}};
    for (const auto& [caption, color] : colors) {
      auto* item = new TMenuItem(menu);
      item->SetCaption(caption);
      item->OnClick = [this, color](TObject*) { AppColor = color; };
      menu->GetItems()->Add(item);
    }
    Grid->SetPopupMenu(menu);
  }
  std::vector<TMenuItem*> StyleItems;
  std::vector<TMenuItem*> LookItems;

  void Fill() {
    for (Integer c = 0; c < Cols; ++c)
      if (Headers[c][0]) Grid->SetCells(c, 0, Headers[c]);
    Grid->MergeCells(2, 0, 3, 1);   // name, number and date under one header
    Grid->SetCells(5, 3, u"Block 2 x 2");
    Grid->MergeCells(5, 3, 2, 2);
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
      C->SetBounds(R.left + (R.right - R.left - Size) / 2, R.top + (R.bottom - R.top - Size) / 2, Size, Size);
    } else {
      C->SetBounds(R.left + 1, R.top + 1, R.right - R.left - 2, R.bottom - R.top - 2);
    }
    C->SetVisible(true);
  }
};

// ---------------------------------------------------------------------------------------------
// The grid dropdown page: an edit whose popup is a grid of 1,000 (or --rows) people.
// ---------------------------------------------------------------------------------------------
// A made-up name of six letters for person R: the same for every run.
String MadeUpName(Integer R) {
  std::uint32_t x = static_cast<std::uint32_t>(R) * 2654435761u + 12345u;
  String s;
  for (int k = 0; k < 6; ++k) {
    x = x * 1103515245u + 12345u;
    s += static_cast<Char>((k == 0 ? u'A' : u'a') + (x >> 16) % 26);
  }
  return s;
}

// What the page shows, from the command line.
struct TDropDownPageSettings {
  Integer People = 1000;
  bool Narrow = false;
};
TDropDownPageSettings DropDownPage;

class TDropDownDemoForm : public TForm {
  ZELK_CLASS(TDropDownDemoForm, TForm)
public:
  explicit TDropDownDemoForm(TComponent* AOwner) : TForm(AOwner) {
    const Integer People = DropDownPage.People;
    const bool Narrow = DropDownPage.Narrow;
    SetCaption(u"NeoGrid - Grid dropdown");
    SetBounds(20, 20, 10, 10);
    SetClientWidth(420);
    SetClientHeight(360);
    auto* label = new TLabel(this);
    label->SetParent(this);
    label->SetBounds(12, 14, 200, 16);
    label->SetCaption(u"Person:");
    DropDown = new TCustomNeoGridDropDown(this);
    DropDown->SetParent(this);
    DropDown->SetBounds(12, 34, 220, 22);
    const struct {
      const Char* Header;
      Integer Width;
      Integer Data;
    } columns[] = {{u"Nr", 50, 0}, {u"Person", 130, 2}, {u"Ort", 90, 6}};
    for (const auto& c : columns) {
      NeoCustomGridDropDown::TDropDownColumn* column = DropDown->GetColumns()->Add();
      column->SetHeader(c.Header);
      column->SetWidth(c.Width);
    }
    DropDown->SetLookupColumn(1);
    DropDown->SetDropDownHeight(310);
    DropDown->BeginUpdate();
    for (Integer r = 1; r <= People; ++r) {
      TStringList* text = DropDown->GetItems()->Add()->GetText();
      for (const auto& c : columns) text->Add(Narrow && c.Data == 2 ? MadeUpName(r) : ComputedText(c.Data, r));
    }
    DropDown->EndUpdate();
    if (Narrow) {
      DropDown->SetLookupMethod(NeoCustomGridDropDown::lmNarrowDown);
      DropDown->GetGrid()->SetNarrowDownFromStart(true);
      DropDown->OnGridKeyPress = [this](TObject*, Char&) { Narrowed(); };
    }
    DropDown->OnSelect = [this](TObject*) { Log(u"select " + IntToStr(DropDown->GetItemIndex()) + u" " + DropDown->GetText()); };
    DropDown->OnAfterDropDown = [this](TObject*) { Opened(); };
    SetActiveControl(DropDown);
  }

  // The lines the X11 script waits for.
  void Ready() {
    const TPoint b = DropDown->ClientToScreen(
        TPoint{DropDown->GetWidth() - DropDown->GetDropDownButtonWidth() / 2 - 2, DropDown->GetHeight() / 2});
    Log(u"ready");
    Log(u"button " + IntToStr(b.x) + u" " + IntToStr(b.y));
  }

  TCustomNeoGridDropDown* DropDown = nullptr;
  bool Logging = false;
  std::string Capture;

private:
  void Log(const String& Line) {
    if (!Logging) return;
    std::printf("%s\n", UTF8Encode(Line).c_str());
    std::fflush(stdout);
  }
  // Logged before the repaint is waited for: a key typed meanwhile is handled inside the wait.
  void Narrowed() {
    TNeoStringGrid* grid = DropDown->GetGrid();
    Log(u"narrowed " + DropDown->GetLookupEntry() + u" " + IntToStr(grid->GetRowCount() - grid->GetFixedRows()));
    Application->ProcessMessages();
    if (!Capture.empty()) SaveScreenshot(Capture);
    Log(u"shown " + DropDown->GetLookupEntry());
  }
  // The rows' places once the popup shows them, and the screen as it is then.
  void Opened() {
    Application->ProcessMessages();
    Log(u"open");
    TNeoStringGrid* grid = DropDown->GetGrid();
    for (Integer r = grid->GetTopRow(); r < grid->GetRowCount() && r < grid->GetTopRow() + grid->GetVisibleRowCount(); ++r) {
      const TRect cell = grid->CellRect(1, r);
      const TPoint p = grid->ClientToScreen(TPoint{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
      Log(u"row " + IntToStr(r) + u" " + IntToStr(p.x) + u" " + IntToStr(p.y));
    }
    if (!Capture.empty()) SaveScreenshot(Capture);
  }
};

// ---------------------------------------------------------------------------------------------
// Actions: input as the devices deliver it (the message queue turns it into WM_* messages with
// screen points for the wheel and the key state for Shift and Ctrl).
// ---------------------------------------------------------------------------------------------
[[noreturn]] void BadAction(const std::string& Action) {
  std::fprintf(stderr, "neogrid_demo: unknown or malformed action %s\n", Action.c_str());
  std::exit(1);
}

// The look of a name as --look takes it: the look's own name without "gl", in any case.
bool LookByName(const std::string& Name, TGridLook& Look) {
  for (Integer l = glStandard; l <= glOffice2007; ++l) {
    const std::string own = UTF8Encode(LookToString(static_cast<TGridLook>(l))).substr(2);
    if (own.size() == Name.size() && std::equal(own.begin(), own.end(), Name.begin(), [](char A, char B) {
          return std::tolower(static_cast<unsigned char>(A)) == std::tolower(static_cast<unsigned char>(B));
        })) {
      Look = static_cast<TGridLook>(l);
      return true;
    }
  }
  return false;
}

std::vector<std::string> Split(const std::string& Text, char Sep) {
  std::vector<std::string> parts;
  for (std::size_t from = 0;;) {
    std::size_t at = Text.find(Sep, from);
    parts.push_back(Text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return parts;
    from = at + 1;
  }
}

Integer Number(const std::string& Text, const std::string& Action) {
  char* end = nullptr;
  long v = std::strtol(Text.c_str(), &end, 10);
  if (Text.empty() || *end || v < -1000000000L || v > 1000000000L) BadAction(Action);
  return static_cast<Integer>(v);
}

UINT KeyCode(const std::string& Name, const std::string& Action) {
  static const std::pair<const char*, UINT> keys[] = {
      {"pagedown", VK_NEXT}, {"pageup", VK_PRIOR}, {"home", VK_HOME}, {"end", VK_END},     {"up", VK_UP},
      {"down", VK_DOWN},     {"left", VK_LEFT},    {"right", VK_RIGHT}, {"tab", VK_TAB},   {"enter", VK_RETURN},
      {"escape", VK_ESCAPE}, {"space", VK_SPACE},  {"f2", VK_F2},       {"f4", VK_F4},         {"delete", VK_DELETE},
      {"backspace", VK_BACK}};
  for (auto [name, vk] : keys)
    if (Name == name) return vk;
  if (Name.size() == 1 && std::isalnum(static_cast<unsigned char>(Name[0])))
    return static_cast<UINT>(std::toupper(static_cast<unsigned char>(Name[0])));
  BadAction(Action);
}

struct TClipboardDemo;

// Runs the actions on grid G: the demo's grid, or the popup grid of the grid dropdown page, whose
// dropdown "open" opens.
class TActionRunner {
public:
  explicit TActionRunner(TDemoForm* AForm) : Form(AForm), G(AForm->Grid) {}
  explicit TActionRunner(TCustomNeoGridDropDown* ADropDown) : DropDown(ADropDown), G(ADropDown->GetGrid()) {}
  explicit TActionRunner(TNeoStringGrid* AGrid) : G(AGrid) {}
  explicit TActionRunner(TPrintPreviewForm* APreview) : Preview(APreview), G(APreview->Grid) {}
  explicit TActionRunner(TClipboardDemo* AClipboard);

  void Run(const std::string& Action) {
    std::vector<std::string> a = Split(Action, ':');
    const std::string& verb = a[0];
    auto arg = [&](std::size_t I) { return I < a.size() ? Number(a[I], Action) : (BadAction(Action), 0); };
    auto need = [&](std::size_t N) {
      if (a.size() != N + 1) BadAction(Action);
    };
    if (verb == "wheel" || verb == "ctrl-wheel") {
      need(1);
      WithModifier(verb == "ctrl-wheel" ? VK_CONTROL : 0, [&] { Wheel(arg(1)); });
    } else if (verb == "type") {
      // The text after "type:", colons and all.
      Headless::TypeText(UTF8ToString(Action.substr(5)));
    } else if (verb == "key") {
      need(1);
      Key(a[1], Action);
    } else if (verb == "click" || verb == "shift-click" || verb == "ctrl-click") {
      need(2);
      UINT modifier = verb == "shift-click" ? VK_SHIFT : verb == "ctrl-click" ? VK_CONTROL : 0;
      TRect r = G->CellRect(arg(1), arg(2));
      if (r.right <= r.left) BadAction(Action + " (cell out of view)");
      WithModifier(modifier, [&] { Click(1, (r.left + r.right) / 2, (r.top + r.bottom) / 2); });
    } else if (verb == "click-at") {
      need(2);
      Click(1, arg(1), arg(2));
    } else if (verb == "drag") {
      need(4);
      Drag(TPoint{arg(1), arg(2)}, TPoint{arg(3), arg(4)});
    } else if (verb == "header-drag") {
      need(2);
      TRect r = G->CellRect(arg(1), 0);
      if (r.right <= r.left) BadAction(Action + " (column out of view)");
      Drag(TPoint{r.right - 1, r.bottom / 2}, TPoint{r.right - 1 + arg(2), r.bottom / 2});
    } else if (verb == "middle-drag") {
      need(5);
      MiddleDrag(TPoint{arg(1), arg(2)}, TPoint{arg(3), arg(4)}, arg(5));
    } else if (verb == "open" && DropDown) {
      need(0);
      DropDown->ShowDropDown();
    } else if ((verb == "next" || verb == "prev" || verb == "print") && Preview) {
      need(0);
      ClickControl(verb == "next" ? Preview->NextButton : verb == "prev" ? Preview->PrevButton : Preview->PrintButton);
    } else if ((verb == "source" || verb == "target") && Clipboard) {
      need(0);
      UseClipboardGrid(verb == "source");
    } else if (verb == "zoom" && Preview) {
      need(1);
      ChooseZoom(arg(1), Action);
    } else if (verb == "pagedown") {
      Key("pagedown", Action);
    } else if (verb == "resize" && Form) {
      Run("header-drag:2:40");
    } else if (verb == "filter-button") {
      need(1);
      const TRect r = G->CellRect(arg(1), G->GetFilterDropDownRow());
      if (r.right <= r.left) BadAction(Action + " (column out of view)");
      Click(1, r.right - 8, r.top + 8);
    } else if (verb == "checklist") {
      need(0);
      G->SetFilterDropDownCheck(true);
    } else if (verb == "check" && Form) {
      TNeoCheckBox* box = Form->Checks.front();
      box->SetChecked(!box->GetChecked());
      if (box->OnClick) box->OnClick(box);
    } else {
      BadAction(Action);
    }
    Pump();
  }

private:
  static void Pump() { Application->ProcessMessages(); }
  TPoint Screen(TPoint P) { return G->ClientToScreen(P); }
  template <class F>
  void WithModifier(UINT Vk, F Body) {
    if (Vk) Headless::KeyDown(Vk);
    Body();
    if (Vk) Headless::KeyUp(Vk);
    Pump();
  }
  void Wheel(Integer Notches) {
    TPoint p = Screen(TPoint{G->GetClientWidth() / 2, G->GetClientHeight() / 2});
    for (Integer i = 0; i < std::abs(Notches); ++i) {
      Headless::Wheel(p.x, p.y, Notches < 0 ? -1 : 1);
      Pump();
    }
  }
  void Key(const std::string& Spec, const std::string& Action) {
    std::vector<std::string> parts = Split(Spec, '+');
    std::vector<UINT> modifiers;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
      if (parts[i] == "ctrl") modifiers.push_back(VK_CONTROL);
      else if (parts[i] == "shift") modifiers.push_back(VK_SHIFT);
      else if (parts[i] == "alt") modifiers.push_back(VK_MENU);
      else BadAction(Action);
    }
    UINT vk = KeyCode(parts.back(), Action);
    for (UINT m : modifiers) Headless::KeyDown(m);
    Headless::KeyPress(vk);
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) Headless::KeyUp(*it);
    Pump();
  }
  void UseClipboardGrid(bool Source);
  void ClickControl(TControl* Control) {
    TPoint p = Control->ClientToScreen(TPoint{Control->GetWidth() / 2, Control->GetHeight() / 2});
    Headless::Click(p.x, p.y, 1);
    Pump();
  }
  // Opens the zoom box and picks the percentage with the keys, as a person would.
  void ChooseZoom(Integer Percent, const std::string& Action) {
    const auto* zooms = std::begin(TPrintPreviewForm::Zooms);
    const auto* at = std::find(zooms, std::end(TPrintPreviewForm::Zooms), Percent);
    if (at == std::end(TPrintPreviewForm::Zooms)) BadAction(Action + " (zooms: 50, 75, 100, 150)");
    TComboBox* box = Preview->ZoomBox;
    ClickControl(box);
    const Integer steps = static_cast<Integer>(at - zooms) - box->GetItemIndex();
    for (Integer i = 0; i < std::abs(steps); ++i) Key(steps < 0 ? "up" : "down", Action);
    Key("enter", Action);
  }
  void Click(int Button, Integer X, Integer Y) {
    TPoint p = Screen(TPoint{X, Y});
    Headless::Click(p.x, p.y, Button);
    Pump();
  }
  void Drag(TPoint From, TPoint To) {
    TPoint a = Screen(From), b = Screen(To);
    Headless::MouseMove(a.x, a.y);
    Headless::ButtonDown(1, a.x, a.y);
    Pump();
    Headless::MouseMove((a.x + b.x) / 2, (a.y + b.y) / 2);
    Pump();
    Headless::MouseMove(b.x, b.y);
    Pump();
    Headless::ButtonUp(1, b.x, b.y);
    Pump();
  }
  // The pan steps come from the grid's 10 ms timer: the clock is moved on (headless) or waited
  // for (a real display).
  void MiddleDrag(TPoint From, TPoint To, Integer Steps) {
    Click(2, From.x, From.y);
    TPoint b = Screen(To);
    Headless::MouseMove(b.x, b.y);
    Pump();
    for (Integer i = 0; i < Steps; ++i) {
      Headless::AdvanceClock(10);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      Pump();
    }
    Click(2, To.x, To.y);
  }

  TDemoForm* Form = nullptr;
  TCustomNeoGridDropDown* DropDown = nullptr;
  TPrintPreviewForm* Preview = nullptr;
  TClipboardDemo* Clipboard = nullptr;
  TNeoStringGrid* G;
};

void Report(TNeoStringGrid* G) {
  std::printf("TopRow=%d Row=%d Col=%d LeftCol=%d Zoom=%d RowHeight=%d ColWidths=", G->GetTopRow(), G->GetRow(),
              G->GetCol(), G->GetLeftCol(), G->GetZoomFactor(), G->GetRowHeights(G->GetRow()));
  for (Integer c = 0; c < G->GetColCount(); ++c) std::printf(c ? ",%d" : "%d", G->GetColWidths(c));
  TGridRect s = G->GetSelection();
  std::printf(" Headers=");
  for (Integer c = 0; c < G->GetColCount(); ++c) std::printf(c ? ",%s" : "%s", UTF8Encode(G->GetCells(c, 0)).c_str());
  TRect cell = G->CellRect(G->GetCol(), G->GetRow());
  std::printf(" CellRect=%d,%d,%d,%d ClientSize=%d,%d", cell.left, cell.top, cell.right, cell.bottom,
              G->GetClientWidth(), G->GetClientHeight());
  std::printf(" Selection=%d,%d,%d,%d RowSelected=", s.Left, s.Top, s.Right, s.Bottom);
  bool first = true;
  // The selected rows as the grid's list keeps them: no walk over the rows.
  for (Integer i = 0; i < G->GetSelectedRowListCount(); ++i) {
    Integer r = G->GetSelectedRowListItem(i);
    if (!G->GetRowSelect(r)) continue;
    std::printf(first ? "%d" : ",%d", r);
    first = false;
  }
  std::printf("\n");
  std::fflush(stdout);
}

void ReportDropDown(TCustomNeoGridDropDown* D) {
  std::printf("ItemIndex=%d Text=%s Open=%d TopRow=%d Rows=%d\n", D->GetItemIndex(), UTF8Encode(D->GetText()).c_str(),
              D->GetDroppedDown() ? 1 : 0, D->GetGrid()->GetTopRow(), D->GetGrid()->GetRowCount() - D->GetGrid()->GetFixedRows());
  std::fflush(stdout);
}

// What every page does once its form is shown: without a screenshot or actions it runs for a
// person; otherwise the actions are played on Target, the report printed with DoReport, the
// screenshot saved and the form freed. 1 when the screenshot could not be saved.
template <class TTarget, class TReport>
int FinishPage(TForm* Form, TTarget* Target, TReport ReportPage, const std::string& Screenshot,
               const std::string& Actions, bool DoReport) {
  if (Screenshot.empty() && Actions.empty()) {
    Application->Run();
    return 0;
  }
  TActionRunner runner(Target);
  if (!Actions.empty())
    for (const std::string& action : Split(Actions, ',')) runner.Run(action);
  if (DoReport) ReportPage();
  const bool ok = Screenshot.empty() || SaveScreenshot(Screenshot);
  delete Form;
  if (!ok) {
    std::fprintf(stderr, "neogrid_demo: cannot save the screenshot to %s\n", Screenshot.c_str());
    return 1;
  }
  return 0;
}


int RunGridDropDownPage(const std::string& Screenshot, const std::string& Actions, const std::string& Capture,
                        bool DoReport, bool DoLog) {
  TDropDownDemoForm* form = nullptr;
  Application->CreateForm(form);
  form->Logging = DoLog;
  form->Capture = Capture;
  form->Show();
  Application->ProcessMessages();
  form->Ready();
  return FinishPage(form, form->DropDown, [&] { ReportDropDown(form->DropDown); }, Screenshot, Actions, DoReport);
}

// ---------------------------------------------------------------------------------------------
// The cells page: a column per kind of cell graphic, the rows alike but for their values.
// ---------------------------------------------------------------------------------------------
class TCellsDemoForm : public TForm {
  ZELK_CLASS(TCellsDemoForm, TForm)
public:
  explicit TCellsDemoForm(TComponent* AOwner) : TForm(AOwner) {
    SetCaption(u"NeoGrid - Cells");
    SetBounds(20, 20, 10, 10);
    SetClientWidth(1200);
    SetClientHeight(520);
    Images = new TImageList(this);
    Images->SetWidth(16);
    Images->SetHeight(16);
    for (TColor colour : {TColor(0x2060C0), TColor(0x20A040), TColor(0x0000D0)}) {
      TBitmap glyph;
      glyph.SetPixelFormat(pf24bit);
      glyph.SetSize(16, 16);
      glyph.GetCanvas()->GetBrush()->SetColor(colour);
      glyph.GetCanvas()->FillRect(TRect{0, 0, 16, 16});
      Images->Add(&glyph, nullptr);
      // The markup column's picture: the first glyph as a file the cells name by URL.
      if (PictureFile.empty()) {
        PictureFile = (std::filesystem::temp_directory_path() / "neogrid-demo-picture.png").u16string();
        TPngImage png;
        png.Assign(&glyph);
        png.SaveToFile(PictureFile);
      }
    }
    Grid = new TNeoStringGrid(this);
    Grid->SetParent(this);
    Grid->SetAlign(alClient);
    Grid->SetGridImages(Images);
    Grid->SetOptions(Grid->GetOptions() + goEditing);
    Grid->SetDefaultRowHeight(30);
    Grid->SetColCount(static_cast<Integer>(std::size(Titles)));
    Grid->SetRowCount(21);
    Grid->SetMultilineCells(true);
    for (Integer c = 0; c < Grid->GetColCount(); ++c) {
      Grid->SetCells(c, 0, Titles[c]);
      Grid->SetColWidths(c, c == 0 ? 40 : 96);
    }
    Radio.Add(u"A");
    Radio.Add(u"B");
    Radio.Add(u"C");
    for (Integer r = 1; r < Grid->GetRowCount(); ++r) FillRow(r);
    ShowSums();
  }
  ~TCellsDemoForm() override { Grid->SetGridImages(nullptr); }

  TNeoStringGrid* Grid;
  TImageList* Images;

private:
  static constexpr const Char* Titles[] = {u"#",      u"Check",  u"Radio",  u"Group",  u"Progress", u"Level",
                                           u"Rating", u"Button", u"Images", u"Turned", u"Shape",  u"Scroll",
                                           u"Picture"};
  void FillRow(Integer R) {
    TNeoStringGrid* g = Grid;
    g->SetCells(0, R, IntToStr(R));
    g->AddCheckBox(1, R, R % 3 == 0, false);
    g->SetCells(1, R, u"row " + IntToStr(R));
    g->AddRadioButtonGroup(2, R, rgCol, R == 1);
    g->AddRadio(3, R, 1, R % 3, &Radio);
    g->AddProgress(4, R, TColor(0x2E8B57), clWhite);
    g->SetCells(4, R, IntToStr(R * 5 % 101));
    g->AddNeoProgress(5, R, 0, 200);
    g->SetCells(5, R, IntToStr(R * 10 % 201));
    g->AddRating(6, R, 5, TColor(0x00A5FF), TColor(0xC0C0C0));
    g->SetCells(6, R, FloatToStr((R % 11) / 2.0));
    g->AddButton(7, R, 70, 22, R % 4 == 0 ? u"Disabled" : u"Press", haCenter, vaCenter);
    g->AddMultiImage(8, R, 0, haLeft, vaCenter);
    for (Integer i = 0; i <= R % 3; ++i) g->GetCellImages(8, R)->Add(i);
    g->AddRotated(9, R, R % 2 ? 20 : -20, u"turned");
    g->AddShape(10, R, static_cast<TCellShape>(R % 12), TColor(0xD08040), clBlack, haCenter, vaCenter);
    if (R % 5 == 0) g->AddComment(1, R, u"every fifth row");
    // Four lines in a row of 30 pixels: the bar's range follows the text; odd rows start 15
    // pixels down.
    g->SetCells(11, R, u"one " + IntToStr(R) + u"\ntwo\nthree\nfour");
    g->AddScrollBar(11, R, true);
    if (R % 2) g->SetScrollPosition(11, R, 15);
    g->SetCells(12, R, u"<IMG src=\"file://" + PictureFile + u"\"> file " + IntToStr(R));
  }
  // A floating footer below the rows: its last row sums the progress and level columns and
  // follows every edit.
  void ShowSums() {
    TNeoStringGrid* g = Grid;
    g->SetRowCount(g->GetRowCount() + 1);
    g->SetCells(0, g->GetRowCount() - 1, u"Sum");
    TFloatingFooter* footer = g->GetFloatingFooter();
    footer->SetVisible(true);
    for (Integer c : {4, 5}) footer->SetColumnCalc(c, acSUM);
  }
  TStringList Radio;
  String PictureFile;
};

int RunCellsPage(const std::string& Screenshot, const std::string& Actions, bool DoReport) {
  TCellsDemoForm* form = nullptr;
  Application->CreateForm(form);
  form->Grid->OnCanEditCell = [](TObject*, Integer ARow, Integer ACol, bool& CanEdit) {
    if (ACol == 7 && ARow % 4 == 0) CanEdit = false;
  };
  form->Grid->OnButtonClick = [](TObject*, Integer ACol, Integer ARow) {
    std::printf("button %d %d\n", ACol, ARow);
    std::fflush(stdout);
  };
  form->Show();
  Application->ProcessMessages();
  auto report = [&] {
    TNeoStringGrid* g = form->Grid;
    Report(g);
    const Integer footer = g->GetRowCount() - 1;
    std::printf("Sums=%s,%s\n", UTF8Encode(g->GetCells(4, footer)).c_str(), UTF8Encode(g->GetCells(5, footer)).c_str());
    std::fflush(stdout);
  };
  return FinishPage(form, form->Grid, report, Screenshot, Actions, DoReport);
}

// ---------------------------------------------------------------------------------------------
// The texts page: markup, rich text, web addresses and plain text over a tiled picture.
// ---------------------------------------------------------------------------------------------
class TTextsDemoForm : public TForm {
  ZELK_CLASS(TTextsDemoForm, TForm)
public:
  explicit TTextsDemoForm(TComponent* AOwner) : TForm(AOwner) {
    SetCaption(u"NeoGrid - Texts");
    SetBounds(20, 20, 10, 10);
    SetClientWidth(760);
    SetClientHeight(420);
    Grid = new TNeoStringGrid(this);
    Grid->SetParent(this);
    Grid->SetAlign(alClient);
    Grid->SetDefaultRowHeight(30);
    Grid->SetColCount(static_cast<Integer>(std::size(Titles)));
    Grid->SetRowCount(9);
    Grid->SetURLShow(true);
    for (Integer c = 0; c < Grid->GetColCount(); ++c) {
      Grid->SetCells(c, 0, Titles[c]);
      Grid->SetColWidths(c, c == 0 ? 40 : 170);
    }
    for (Integer r = 1; r < Grid->GetRowCount(); ++r) FillRow(r);
    TBitmap tile;
    Tile(tile);
    TBackGround* back = Grid->GetBackGround();
    back->SetBitmap(&tile);
    back->SetDisplay(bdTile);
    back->SetCells(bcNormal);
  }

  TNeoStringGrid* Grid;

private:
  static constexpr const Char* Titles[] = {u"#", u"Markup", u"Rich text", u"Address", u"Plain"};
  // Rows 1 .. 6 hold texts; the last rows stay empty and show the picture.
  void FillRow(Integer R) {
    TNeoStringGrid* g = Grid;
    g->SetCells(0, R, IntToStr(R));
    if (R > 6) return;
    g->SetCells(1, R, u"<b>Bold</b> <font color=\"clRed\">red</font> <a href=\"row" + IntToStr(R) + u"\">link " +
                          IntToStr(R) + u"</a>");
    g->SetCells(2, R, u"{\\rtf1\\ansi{\\colortbl;\\red200\\green0\\blue0;}\\fs16 plain \\b\\cf1 RED\\b0\\cf0  " +
                          IntToStr(R) + u"}");
    g->SetCells(3, R, u"https://example.org/page" + IntToStr(R));
    g->SetCells(4, R, u"Zeile " + IntToStr(R));
  }
  // A 37 x 23 picture of soft diagonal bands: its tiles meet without a seam only when they are
  // laid on from cell to cell.
  static void Tile(TBitmap& B) {
    B.SetPixelFormat(pf24bit);
    B.SetSize(37, 23);
    for (Integer y = 0; y < 23; ++y)
      for (Integer x = 0; x < 37; ++x)
        B.GetCanvas()->SetPixels(x, y, (x + y) % 12 < 6 ? TColor(0xF0E8D8) : TColor(0xD8E8F0));
  }
};

int RunTextsPage(const std::string& Screenshot, const std::string& Actions, bool DoReport) {
  TTextsDemoForm* form = nullptr;
  Application->CreateForm(form);
  form->Grid->OnAnchorClick = [](TObject*, Integer ARow, Integer ACol, const String& Anchor, bool&) {
    std::printf("anchor %d %d %s\n", ACol, ARow, UTF8Encode(Anchor).c_str());
    std::fflush(stdout);
  };
  form->Show();
  Application->ProcessMessages();
  return FinishPage(form, form->Grid, [&] { Report(form->Grid); }, Screenshot, Actions, DoReport);
}

// ---------------------------------------------------------------------------------------------
// The filter page: a search box narrowing a large grid down as the user types.
// ---------------------------------------------------------------------------------------------
// Two to four syllables picked from the row number.
String SyllableWord(Integer R) {
  static constexpr const Char* Syllables[] = {u"ab", u"ka", u"lo", u"mi", u"ne", u"ru", u"ta", u"zo"};
  String w;
  for (unsigned v = static_cast<unsigned>(R) * 2654435761u, n = 2 + v % 3; n > 0; --n, v /= 8)
    w += Syllables[(v >> 3) % 8];
  return w;
}

class TFilterDemoForm : public TForm {
  ZELK_CLASS(TFilterDemoForm, TForm)
public:
  explicit TFilterDemoForm(TComponent* AOwner) : TForm(AOwner) {
    SetCaption(u"NeoGrid - Filter");
    SetBounds(20, 20, 10, 10);
    SetClientWidth(640);
    SetClientHeight(480);
    Search = new TEdit(this);
    Search->SetParent(this);
    Search->SetAlign(alTop);
    Grid = new TNeoStringGrid(this);
    Grid->SetParent(this);
    Grid->SetAlign(alClient);
    Grid->SetColCount(3);
    Grid->SetRowCount(Rows + 1);
    Grid->SetColWidths(0, 80);
    Grid->SetColWidths(1, 240);
    Grid->SetColWidths(2, 120);
    Grid->SetCells(0, 0, u"Nr");
    Grid->SetCells(1, 0, u"Word");
    Grid->SetCells(2, 0, u"Amount");
    for (Integer r = 1; r <= Rows; ++r) {
      Grid->SetCells(0, r, IntToStr(r));
      Grid->SetCells(1, r, SyllableWord(r));
      Grid->SetCells(2, r, IntToStr(r * 37 % 10000));
    }
    Grid->SetFilterDropDownAuto(true);
    Search->OnChange = [this](TObject*) {
      Grid->NarrowDown(Search->GetText(), 1);
      if (Reporting) Report();
    };
  }

  // One line: Shown (the rows left), Hidden (the rows taken away), Filter (the condition).
  void Report() {
    const TFilter* filter = Grid->GetFilter();
    const bool check = Grid->GetFilterDropDownCheck();
    TCustomListBox* list = check ? static_cast<TCustomListBox*>(Grid->GetFilterCheckList()) : Grid->GetFilterDropList();
    const bool open = check ? Grid->GetFilterCheckList()->Dropped() : Grid->GetFilterDropList()->Dropped();
    std::printf("Shown=%d Hidden=%d Filter=%s List=%d Items=%d\n", Grid->GetRowCount() - Grid->GetFixedRows(),
                Grid->NumHiddenRows(), filter->GetCount() ? UTF8Encode(filter->GetItems(0)->GetCondition()).c_str() : "",
                open ? 1 : 0, list->GetCount());
    std::fflush(stdout);
  }

  TEdit* Search;
  TNeoStringGrid* Grid;
  bool Reporting = false;

};

// ---------------------------------------------------------------------------------------------
// The sort page: a grid of stored texts sorted by header clicks, the time of each sort shown.
// ---------------------------------------------------------------------------------------------
class TSortDemoForm : public TForm {
  ZELK_CLASS(TSortDemoForm, TForm)
public:
  explicit TSortDemoForm(TComponent* AOwner) : TForm(AOwner) {
    SetCaption(u"NeoGrid - Sort");
    SetBounds(20, 20, 10, 10);
    SetClientWidth(560);
    SetClientHeight(420);
    Status = new TPanel(this);
    Status->SetParent(this);
    Status->SetAlign(alBottom);
    Status->SetHeight(24);
    Status->SetCaption(u"Click a header to sort");
    Grid = new TNeoStringGrid(this);
    Grid->SetParent(this);
    Grid->SetAlign(alClient);
    Grid->SetDefaultRowHeight(22);
    Grid->SetColCount(4);
    Grid->SetRowCount(Rows + 1);
    const Char* titles[] = {u"Nr", u"Word", u"Amount", u"Date"};
    for (Integer c = 0; c < 4; ++c) {
      Grid->SetCells(c, 0, titles[c]);
      Grid->SetColWidths(c, c == 0 ? 80 : 150);
    }
    for (Integer r = 1; r <= Rows; ++r) {
      const unsigned v = static_cast<unsigned>(r) * 2654435761u;
      Grid->SetCells(0, r, IntToStr(r));
      Grid->SetCells(1, r, FirstNames[v % 8] + String(u" ") + LastNames[(v >> 3) % 8]);
      Grid->SetCells(2, r, IntToStr(static_cast<Integer>((v >> 6) % 100000)) + u"." + IntToStr(static_cast<Integer>(v % 90) + 10));
      Grid->SetCells(3, r, IntToStr(static_cast<Integer>(1 + (v >> 9) % 12)) + u"/" + IntToStr(static_cast<Integer>(1 + (v >> 13) % 28)) +
                               u"/" + IntToStr(static_cast<Integer>(1990 + (v >> 18) % 30)));
    }
    TSortSettings* sort = Grid->GetSortSettings();
    sort->SetShow(true);
    // The dates are written month first: the column says so rather than leaving it to the guess.
    Grid->OnGetFormat = [](TObject*, Integer ACol, TSortStyle& AStyle, String&, String&) {
      if (ACol == 3) AStyle = ssShortDateUS;
    };
    // The sorted column's header in a blue gradient, mirrored below its middle.
    sort->SetHeaderColor(TColor(0xF7E6D5));
    sort->SetHeaderColorTo(TColor(0xF0D2B4));
    sort->SetHeaderMirrorColor(TColor(0xE8BC8E));
    sort->SetHeaderMirrorColorTo(TColor(0xF5DCC2));
    Grid->OnClickSort = [this](TObject*, Integer ACol) {
      TSortSettings* s = Grid->GetSortSettings();
      Status->SetCaption(u"Sorted by " + Grid->GetCells(ACol, 0) +
                         (s->GetDirection() == sdAscending ? u" ascending" : u" descending") + u" in " +
                         IntToStr(static_cast<Integer>(Grid->GetSortTime())) + u" ms");
    };
  }

  void Report() {
    TSortSettings* s = Grid->GetSortSettings();
    std::printf("SortColumn=%d Direction=%s First=", s->GetColumn(), s->GetDirection() == sdAscending ? "up" : "down");
    for (Integer r = 1; r <= 5 && r < Grid->GetRowCount(); ++r)
      std::printf(r == 1 ? "%s" : "|%s", UTF8Encode(Grid->GetCells(std::max(s->GetColumn(), 0), r)).c_str());
    std::printf(" Status=%s\n", UTF8Encode(Status->GetCaption()).c_str());
    std::fflush(stdout);
  }

  TPanel* Status;
  TNeoStringGrid* Grid;
};

int RunSortPage(const std::string& Screenshot, const std::string& Actions, bool DoReport) {
  TSortDemoForm* form = nullptr;
  Application->CreateForm(form);
  form->Show();
  Application->ProcessMessages();
  return FinishPage(form, form->Grid, [&] { form->Report(); }, Screenshot, Actions, DoReport);
}

// ---------------------------------------------------------------------------------------------
// The search page: --rows N rows (1,000,000 unless given) whose texts are made as they are read,
// with the search footer: typing finds and counts the matches, Enter and Ctrl+Enter step on and
// back.
// ---------------------------------------------------------------------------------------------
class TSearchDemoForm : public TForm {
  ZELK_CLASS(TSearchDemoForm, TForm)
public:
  explicit TSearchDemoForm(TComponent* AOwner) : TForm(AOwner) {
    SetCaption(u"NeoGrid - Search");
    SetBounds(20, 20, 10, 10);
    SetClientWidth(640);
    SetClientHeight(480);
    Grid = new TNeoStringGrid(this);
    Grid->SetParent(this);
    Grid->SetAlign(alClient);
    Grid->SetColCount(3);
    Grid->SetRowCount(Rows + 1);
    Grid->SetColWidths(0, 80);
    Grid->SetColWidths(1, 240);
    Grid->SetColWidths(2, 120);
    Grid->OnGetDisplText = [](TObject*, Integer ACol, Integer ARow, String& Value) {
      if (ARow == 0) Value = ACol == 0 ? u"Nr" : ACol == 1 ? u"Word" : u"Amount";
      else Value = ACol == 0 ? IntToStr(ARow) : ACol == 1 ? SyllableWord(ARow) : IntToStr(ARow * 37 % 10000);
    };
    TSearchFooter* f = Grid->GetSearchFooter();
    f->SetFindNextCaption(u"Find &next");
    f->SetFindPrevCaption(u"Find &previous");
    f->SetHighLightCaption(u"&Highlight");
    f->SetMatchCaseCaption(u"Match case");
    f->SetHintFindNext(u"Find the next match (Enter)");
    f->SetHintFindPrev(u"Find the previous match (Ctrl+Enter)");
    f->SetHintClose(u"Close the search");
    f->SetShowResults(true);
    f->SetResultFormat(u"%d of %d");
    f->SetVisible(true);
  }

  void Report() {
    std::printf("Text=%s Label=%s Row=%d Col=%d\n", UTF8Encode(Grid->SearchPanelText()).c_str(),
                UTF8Encode(Grid->GetSearchPanelControl()->GetResultLabel()->GetCaption()).c_str(), Grid->GetRow(),
                Grid->GetCol());
    std::fflush(stdout);
  }

  TNeoStringGrid* Grid;
};

int RunSearchPage(const std::string& Screenshot, const std::string& Actions, bool DoReport) {
  TSearchDemoForm* form = nullptr;
  Application->CreateForm(form);
  form->Show();
  Application->ProcessMessages();
  form->Grid->GetSearchPanelControl()->GetEdit()->SetFocus();
  Application->ProcessMessages();
  return FinishPage(form, form->Grid, [&] { form->Report(); }, Screenshot, Actions, DoReport);
}

int RunFilterPage(const std::string& Screenshot, const std::string& Actions, bool DoReport) {
  TFilterDemoForm* form = nullptr;
  Application->CreateForm(form);
  form->Reporting = DoReport;
  form->Show();
  Application->ProcessMessages();
  form->Search->SetFocus();
  Application->ProcessMessages();
  return FinishPage(form, form->Grid, [&] { form->Report(); }, Screenshot, Actions, DoReport);
}

// ---------------------------------------------------------------------------------------------
// The nodes page: 200 rows in 10 groups of 20 (the group's row and three subgroups of 6, 6 and 7
// rows), each group contracted. A node row's caption spans the normal columns, so that Right and
// Left expand and contract it.
// ---------------------------------------------------------------------------------------------
class TNodesDemoForm : public TForm {
  ZELK_CLASS(TNodesDemoForm, TForm)
public:
  explicit TNodesDemoForm(TComponent* AOwner) : TForm(AOwner) {
    SetCaption(u"NeoGrid - Nodes");
    SetBounds(20, 20, 10, 10);
    SetClientWidth(520);
    SetClientHeight(480);
    Grid = new TNeoStringGrid(this);
    Grid->SetParent(this);
    Grid->SetAlign(alClient);
    Grid->SetDefaultRowHeight(22);
    Grid->SetColCount(4);
    Grid->SetRowCount(201);
    const Char* titles[] = {u"", u"Item", u"Amount", u"Place"};
    for (Integer c = 0; c < 4; ++c) {
      Grid->SetCells(c, 0, titles[c]);
      Grid->SetColWidths(c, c == 0 ? 60 : 140);
    }
    for (Integer r = 1; r <= 200; ++r) {
      Grid->SetCells(1, r, u"Item " + IntToStr(r));
      Grid->SetCells(2, r, IntToStr(r * 37 % 1000));
      Grid->SetCells(3, r, Cities[r % std::size(Cities)]);
    }
    for (Integer group = 0; group < 10; ++group) {
      const Integer top = 1 + group * 20;
      AddNodeRow(top, 20, u"Group " + IntToStr(group + 1));
      const Integer spans[] = {6, 6, 7};
      Integer at = top + 1;
      for (Integer sub = 0; sub < 3; ++sub) {
        AddNodeRow(at, spans[sub], u"Subgroup " + IntToStr(group + 1) + u"." + IntToStr(sub + 1));
        at += spans[sub];
      }
    }
    for (Integer group = 9; group >= 0; --group) Grid->ContractNode(1 + group * 20);
  }

  TNeoStringGrid* Grid;

private:
  void AddNodeRow(Integer ARow, Integer Span, const String& Caption) {
    Grid->AddNode(ARow, Span);
    Grid->SetCells(1, ARow, Caption);
    Grid->MergeCells(1, ARow, 3, 1);
  }
};

void ReportNodes(TNeoStringGrid* G) {
  std::printf("RowCount=%d Row=%d Contracted=", G->GetRowCount(), G->GetRow());
  bool first = true;
  for (Integer r = G->GetFixedRows(); r < G->GetRowCount(); ++r) {
    if (!G->IsNode(r) || !G->GetNodeState(r)) continue;
    std::printf(first ? "%d" : ",%d", r);
    first = false;
  }
  std::printf("\n");
  std::fflush(stdout);
}

int RunNodesPage(const std::string& Screenshot, const std::string& Actions, bool DoReport) {
  TNodesDemoForm* form = nullptr;
  Application->CreateForm(form);
  form->Show();
  Application->ProcessMessages();
  return FinishPage(form, form->Grid, [&] { ReportNodes(form->Grid); }, Screenshot, Actions, DoReport);
}

// ---------------------------------------------------------------------------------------------
// The grouping page: Rows rows in regions of 100, grouped on the region with summaries.
// ---------------------------------------------------------------------------------------------
class TGroupDemoForm : public TForm {
  ZELK_CLASS(TGroupDemoForm, TForm)
public:
  explicit TGroupDemoForm(TComponent* AOwner) : TForm(AOwner) {
    SetCaption(u"NeoGrid - Grouping");
    SetBounds(20, 20, 10, 10);
    SetClientWidth(520);
    SetClientHeight(480);
    Grid = new TNeoStringGrid(this);
    Grid->SetParent(this);
    Grid->SetAlign(alClient);
    Grid->SetDefaultRowHeight(22);
    Grid->SetColCount(4);
    Grid->SetRowCount(Rows + 1);
    const Char* titles[] = {u"", u"Item", u"Region", u"Amount"};
    for (Integer c = 0; c < 4; ++c) {
      Grid->SetCells(c, 0, titles[c]);
      Grid->SetColWidths(c, c == 0 ? 40 : 150);
    }
    for (Integer r = 1; r <= Rows; ++r) {
      Grid->SetCells(1, r, u"Item " + IntToStr(r));
      const String region = IntToStr((r - 1) / 100 + 1);
      Grid->SetCells(2, r, u"Region " + String(region.size() < 4 ? 4 - region.size() : 0, u'0') + region);
      Grid->SetCells(3, r, IntToStr(r * 37 % 1000));
    }
    TGrouping* grouping = Grid->GetGrouping();
    grouping->SetSummary(true);
    grouping->SetMergeHeader(true);
    grouping->SetHeaderColor(clBtnFace);
    grouping->SetHeaderTextColor(clHighlight);
    grouping->SetSummaryColor(clInfoBk);
    Grid->Group(2);
    Grid->GroupSum(2);
    Grid->ContractAll();
  }

  TNeoStringGrid* Grid;
};

void ReportGroups(TNeoStringGrid* G) {
  Integer contracted = 0;
  for (Integer r = G->GetFixedRows(); r < G->GetRowCount(); ++r) contracted += G->IsNode(r) && G->GetNodeState(r);
  const Integer firstSummary = G->GetFixedRows() + G->GetNodeSpan(G->GetFixedRows());
  std::printf("RowCount=%d GroupColumn=%d Contracted=%d FirstSum=%s\n", G->GetRowCount(), G->GetGroupColumn(),
              contracted, UTF8Encode(G->GetCells(2, firstSummary)).c_str());
  std::fflush(stdout);
}

int RunGroupPage(const std::string& Screenshot, const std::string& Actions, bool DoReport) {
  TGroupDemoForm* form = nullptr;
  Application->CreateForm(form);
  form->Show();
  Application->ProcessMessages();
  return FinishPage(form, form->Grid, [&] { ReportGroups(form->Grid); }, Screenshot, Actions, DoReport);
}

// ---------------------------------------------------------------------------------------------
// The editors page: a row per editor kind, its name and a sample value.
// ---------------------------------------------------------------------------------------------
struct TEditorSample {
  const char16_t* Name;
  const char16_t* Value;
};

// In the order of TEditorType.
constexpr TEditorSample EditorSamples[] = {
    {u"edNormal", u"Some text"},     {u"edSpinEdit", u"12"},          {u"edComboEdit", u"Berlin"},
    {u"edComboList", u"Paris"},      {u"edEditBtn", u"C:\\data"},   {u"edCheckBox", u"N"},
    {u"edDateEdit", u"5/1/2024"},    {u"edDateEditUpDown", u"5/2/2024"}, {u"edTimeEdit", u"12:30"},
    {u"edButton", u"Press"},         {u"edDataCheckBox", u"True"},    {u"edNumeric", u"-42"},
    {u"edPositiveNumeric", u"42"},   {u"edFloat", u"-3.25"},          {u"edCapital", u"ABC"},
    {u"edMixedCase", u"John Smith"}, {u"edPassword", u"secret"},      {u"edUnitEditBtn", u"12 cm"},
    {u"edLowerCase", u"lower"},      {u"edUpperCase", u"UPPER"},      {u"edFloatSpinEdit", u"1.5"},
    {u"edTimeSpinEdit", u"08:15"},   {u"edDateSpinEdit", u"6/1/2024"}, {u"edNumericEditBtn", u"7"},
    {u"edFloatEditBtn", u"7.5"},     {u"edCustom", u"Green"},         {u"edRichEdit", u"Rich"},
    {u"edNone", u"not edited"},      {u"edDateTimeEdit", u"5/1/2024 12:30"}, {u"edValidChars", u"0123"},
    {u"edTrackbarDropDown", u"5"},   {u"edMemoDropDown", u"Memo"},    {u"edCalculatorDropDown", u"12"},
    {u"edTimePickerDropDown", u"09:00:00"}, {u"edDetailDropDown", u"Detail"}, {u"edGridDropDown", u"Banana"},
    {u"edColorPickerDropDown", u"Red"}, {u"edImagePickerDropDown", u"0"}, {u"edNeoGridDropDown", u"Banana"},
    {u"edControlDropDown", u"Control"}, {u"edPositiveFloat", u"2.5"}, {u"edNumericUnitEditBtn", u"3 kg"},
    {u"edFloatUnitEditBtn", u"3.5 kg"}, {u"edMaskEditBtn", u"12-34"},
};
static_assert(std::size(EditorSamples) == edMaskEditBtn + 1, "a sample per editor kind");

// The last row edits a text of two lines in the same text editor, on a row two lines high.
constexpr TEditorSample MultiLineSample = {u"edNormal (lines)", u"First line\r\nSecond line"};
constexpr Integer MultiLineRow = static_cast<Integer>(std::size(EditorSamples)) + 1;

// The editor kind of a row of the page.
constexpr TEditorType EditorOfRow(Integer ARow) {
  return ARow < MultiLineRow ? static_cast<TEditorType>(ARow - 1) : edNormal;
}

// The kinds whose editors the page opens.
constexpr bool IsEditableKind(TEditorType Kind) {
  switch (Kind) {
    case edSpinEdit:
    case edFloatSpinEdit:
    case edTimeSpinEdit:
    case edDateSpinEdit:
    case edCheckBox:
    case edButton:
    case edDateEdit:
    case edDateEditUpDown:
    case edTimeEdit:
    case edDateTimeEdit:
    case edCustom:
    case edComboEdit:
    case edComboList:
    case edEditBtn:
    case edNumericEditBtn:
    case edFloatEditBtn:
    case edMaskEditBtn:
    case edUnitEditBtn:
    case edNumericUnitEditBtn:
    case edFloatUnitEditBtn:
    case edRichEdit:
    // The grid itself shows nothing for these two.
    case edNone:
    case edDataCheckBox: return true;
    default: return IsTextKind(Kind) || (Kind >= edTrackbarDropDown && Kind <= edControlDropDown);
  }
}

// The edCustom row's editor: a list of colour names in a popup below the cell; Enter takes the
// selected name, Esc keeps the cell's.
class TColorNameLink : public TEditLink {
public:
  explicit TColorNameLink(TComponent* AOwner) : TEditLink(AOwner) {
    SetEditStyle(esPopup);
    SetWantKeyUpDown(true);
    SetPopupWidth(120);
    SetPopupHeight(76);
  }
  TWinControl* GetEditControl() override { return FList; }
  void CreateEditor(TWinControl* AParent) override {
    if (!FList) {
      FList = new TListBox(this);
      for (const Char* name : {u"Red", u"Green", u"Blue", u"Yellow"}) FList->GetItems()->Add(name);
      FList->OnKeyDown = [this](TObject* Sender, Word& Key, TShiftState Shift) { EditKeyDown(Sender, Key, Shift); };
    }
    FList->SetParent(AParent);
  }
  String GetEditorValue() override {
    const Integer i = FList ? FList->GetItemIndex() : -1;
    return i >= 0 ? FList->GetItems()->GetStrings(i) : String();
  }
  void SetEditorValue(const String& S) override {
    if (FList) FList->SetItemIndex(FList->GetItems()->IndexOf(S));
  }

private:
  TListBox* FList = nullptr;
};

class TEditorsDemoForm : public TForm {
  ZELK_CLASS(TEditorsDemoForm, TForm)
public:
  explicit TEditorsDemoForm(TComponent* AOwner) : TForm(AOwner) {
    SetCaption(u"NeoGrid - Editors");
    SetBounds(20, 20, 10, 10);
    SetClientWidth(520);
    SetClientHeight(640);
    Grid = new TNeoStringGrid(this);
    Grid->SetParent(this);
    Grid->SetAlign(alClient);
    Grid->SetOptions(Grid->GetOptions() + goEditing + goTabs);
    Grid->SetColCount(2);
    Grid->SetRowCount(MultiLineRow + 1);
    Grid->SetMultilineCells(true);
    Grid->SetColWidths(0, 190);
    Grid->SetColWidths(1, 300);
    Grid->SetCells(0, 0, u"Editor");
    Grid->SetCells(1, 0, u"Value");
    Grid->SetValidChars(u"0123456789");
    for (Integer r = 1; r < Grid->GetRowCount(); ++r) {
      const TEditorSample& sample = r < MultiLineRow ? EditorSamples[r - 1] : MultiLineSample;
      Grid->SetCells(0, r, sample.Name);
      Grid->SetCells(1, r, sample.Value);
    }
    Grid->SetRowHeights(MultiLineRow, 2 * Grid->GetDefaultRowHeight());
    Grid->OnGetEditorType = [](TObject*, Integer, Integer ARow, TEditorType& AEditor) {
      if (ARow >= 1) AEditor = EditorOfRow(ARow);
    };
    // The kinds whose editors exist edit; the rows of the other kinds wait for their editors.
    Grid->OnCanEditCell = [](TObject*, Integer ARow, Integer, bool& CanEdit) {
      CanEdit = ARow >= 1 && IsEditableKind(EditorOfRow(ARow));
    };
    // The button's click answers with the text it writes to its cell.
    Grid->OnEllipsClick = [](TObject*, Integer, Integer, String& Value) { Value = u"Pressed"; };
    FillDropDownEditors();
    // The combo rows pick cities; the unit rows their units.
    Grid->OnGetEditorProp = [this](TObject*, Integer, Integer ARow, TEditLink*) {
      const TEditorType kind = EditorOfRow(ARow);
      if (kind != edComboEdit && kind != edComboList) return;
      Grid->ClearComboString();
      for (const char16_t* city : {u"Amsterdam", u"Berlin", u"London", u"Madrid", u"Paris", u"Rome"})
        Grid->AddComboString(city);
    };
    for (const char16_t* unit : {u"cm", u"m", u"kg", u"g"}) Grid->GetBtnUnitEdit()->GetUnits()->Add(unit);
    Grid->SetEditLink(new TColorNameLink(this));
  }
  TNeoStringGrid* Grid;

private:
  // The lists the drop-down editors pick from, and the cells of the colour and image rows.
  void FillDropDownEditors() {
    Grid->SetColors(1, RowOf(edColorPickerDropDown), clRed);
    Images = new TImageList(this);
    Images->SetWidth(16);
    Images->SetHeight(16);
    for (TColor color : {clRed, clGreen, clBlue}) {
      TBitmap bitmap;
      bitmap.SetSize(16, 16);
      bitmap.GetCanvas()->GetBrush()->SetColor(color);
      bitmap.GetCanvas()->FillRect(TRect{0, 0, 16, 16});
      Images->Add(&bitmap, nullptr);
    }
    Grid->SetGridImages(Images);
    Grid->AddDataImage(1, RowOf(edImagePickerDropDown), 0, haLeft, vaCenter);
    const char16_t* fruits[] = {u"Apple", u"Banana", u"Cherry"};
    TGridGridDropDown* list = Grid->GetGridDropDown();
    list->BeginUpdate();
    list->GetColumns()->Add()->SetHeader(u"Fruit");
    for (const char16_t* fruit : fruits) list->GetItems()->Add()->GetText()->Add(fruit);
    list->EndUpdate();
    TGridNeoGridDropDown* grid = Grid->GetNeoGridDropDown();
    grid->SetUseItems(true);
    grid->GetColumns()->Add()->SetHeader(u"Fruit");
    for (const char16_t* fruit : fruits) grid->GetItems()->Add()->GetText()->Add(fruit);
    grid->EndUpdate();
    for (const char16_t* caption : {u"Detail", u"Summary"}) {
      TDetailItem* item = Grid->GetDetailPickerDropDown()->GetItems()->Add();
      item->SetCaption(caption);
      item->SetNotes(String(u"The ") + caption + u" item");
    }
    auto* choices = new TListBox(this);
    for (const char16_t* choice : {u"Control", u"Other"}) choices->GetItems()->Add(choice);
    Grid->GetControlDropDown()->SetControl(choices);
  }
  static Integer RowOf(TEditorType Kind) { return static_cast<Integer>(Kind) + 1; }
  TImageList* Images = nullptr;
};

// The editor shown over the current cell: the grid's edit control or, for the two kinds the grid
// shows without making them its edit control, the check box and the date-and-time picker.
TWinControl* ShownEditor(TNeoStringGrid* G) {
  TWinControl* editor = G->GetCellEditor();
  if (editor && editor->GetVisible()) return editor;
  if (!G->GetEditMode()) return nullptr;
  switch (G->GetCurrentEditor()) {
    case edCheckBox: editor = G->GetEditCheck(); break;
    case edDateTimeEdit: editor = G->GetDateAndTimePicker(); break;
    default: return nullptr;
  }
  return editor && editor->GetVisible() ? editor : nullptr;
}

void ReportEditors(TNeoStringGrid* G) {
  for (Integer r = 1; r < G->GetRowCount(); ++r)
    std::printf("%s=%s\n", UTF8Encode(G->GetCells(0, r)).c_str(), UTF8Encode(G->GetCells(1, r)).c_str());
  // The open editor's bounds and its cell's rectangle, in the grid's client pixels.
  if (TWinControl* editor = ShownEditor(G)) {
    const TRect cell = G->CellRect(G->GetCol(), G->GetRow());
    std::printf("Editor=%d,%d,%d,%d Cell=%d,%d,%d,%d\n", editor->GetLeft(), editor->GetTop(),
                editor->GetLeft() + editor->GetWidth(), editor->GetTop() + editor->GetHeight(), cell.left, cell.top,
                cell.right, cell.bottom);
  }
  std::fflush(stdout);
}

int RunEditorsPage(const std::string& Screenshot, const std::string& Actions, bool DoReport) {
  TEditorsDemoForm* form = nullptr;
  Application->CreateForm(form);
  form->Show();
  Application->ProcessMessages();
  form->Grid->SetFocus();
  form->Grid->FocusCell(1, 1);
  Application->ProcessMessages();
  return FinishPage(form, form->Grid, [&] { ReportEditors(form->Grid); }, Screenshot, Actions, DoReport);
}

// A cell's text on one line of the dump: TAB, CR, LF and backslash escaped.
std::string DumpText(const String& Text) {
  String out;
  for (Char c : Text) {
    switch (c) {
      case u'\t': out += u"\\t"; break;
      case u'\r': out += u"\\r"; break;
      case u'\n': out += u"\\n"; break;
      case u'\\': out += u"\\\\"; break;
      default: out += c;
    }
  }
  return UTF8Encode(out);
}

// ---------------------------------------------------------------------------------------------
// The clipboard page: two windows, a grid of 1,000 x 10 cells to copy from and an empty one to
// paste into, side by side.
// ---------------------------------------------------------------------------------------------
class TClipboardDemoForm : public TForm {
  ZELK_CLASS(TClipboardDemoForm, TForm)
public:
  TClipboardDemoForm(TComponent* AOwner, const String& ACaption, Integer ALeft, Integer ARows) : TForm(AOwner) {
    SetCaption(ACaption);
    SetBounds(ALeft, 20, 10, 10);
    SetClientWidth(560);
    SetClientHeight(440);
    Grid = new TNeoStringGrid(this);
    Grid->SetParent(this);
    Grid->SetAlign(alClient);
    Grid->SetFixedCols(0);
    Grid->SetColCount(10);
    Grid->SetRowCount(ARows + 1);
    Grid->SetDefaultColWidth(64);
    // Ctrl+A selects every cell; pasting writes cells the grid does not edit itself.
    Grid->SetOptions(Grid->GetOptions() + goRangeSelect);
    Grid->GetNavigation()->SetAllowClipboardShortCuts(true);
    Grid->GetNavigation()->SetAllowClipboardAlways(true);
    for (Integer c = 0; c < 10; ++c) Grid->SetCells(c, 0, u"Col " + IntToStr(c + 1));
  }
  TNeoStringGrid* Grid;
};

struct TClipboardDemo {
  TClipboardDemoForm* Source = nullptr;
  TClipboardDemoForm* Target = nullptr;
};

TActionRunner::TActionRunner(TClipboardDemo* AClipboard) : Clipboard(AClipboard), G(AClipboard->Source->Grid) {}

void TActionRunner::UseClipboardGrid(bool Source) {
  G = (Source ? Clipboard->Source : Clipboard->Target)->Grid;
  // Bring the window forward with a click on its caption, as a person would.
  TForm* form = Source ? static_cast<TForm*>(Clipboard->Source) : Clipboard->Target;
  Headless::Click(form->GetLeft() + 60, form->GetTop() + 8, 1);
  Pump();
}

void ReportClipboard(TNeoStringGrid* G) {
  const Integer last = G->GetRowCount() - 1;
  std::printf("Rows=%d Cols=%d First=%s Last=%s\n", G->GetRowCount(), G->GetColCount(),
              UTF8Encode(G->GetCells(0, 1)).c_str(), UTF8Encode(G->GetCells(G->GetColCount() - 1, last)).c_str());
  std::fflush(stdout);
}

int RunClipboardPage(const std::string& Screenshot, const std::string& Actions, bool DoReport) {
  TClipboardDemo demo;
  demo.Source = new TClipboardDemoForm(Application, u"NeoGrid - Copy from", 20, 1000);
  demo.Target = new TClipboardDemoForm(Application, u"NeoGrid - Paste into", 600, 1);
  TNeoStringGrid* source = demo.Source->Grid;
  for (Integer r = 1; r <= 1000; ++r)
    for (Integer c = 0; c < 10; ++c) source->SetCells(c, r, u"R" + IntToStr(r) + u"C" + IntToStr(c + 1));
  demo.Target->Show();
  demo.Source->Show();
  Application->ProcessMessages();
  const auto freeTarget = ScopeExit([&] { delete demo.Target; });
  return FinishPage(demo.Source, &demo, [&] { ReportClipboard(demo.Target->Grid); }, Screenshot, Actions, DoReport);
}

// ---------------------------------------------------------------------------------------------
// The drag-and-drop page: two windows whose grids drag rows (with their colours and merged cells)
// and columns to each other and take a dropped .csv or spreadsheet file.
// ---------------------------------------------------------------------------------------------
struct TDragDropDemo;

class TDragDropDemoForm : public TForm {
  ZELK_CLASS(TDragDropDemoForm, TForm)
public:
  TDragDropDemoForm(TComponent* AOwner, const String& ACaption, Integer ALeft, const String& APrefix, Integer ARows)
      : TForm(AOwner) {
    SetCaption(ACaption);
    SetBounds(ALeft, 20, 10, 10);
    SetClientWidth(360);
    SetClientHeight(400);
    Grid = new TNeoStringGrid(this);
    Grid->SetParent(this);
    Grid->SetAlign(alClient);
    Grid->SetColCount(4);
    Grid->SetRowCount(ARows + 1);
    Grid->SetDefaultColWidth(80);
    Grid->SetOptions(Grid->GetOptions() + goRowSelect);
    Grid->GetNavigation()->SetAllowFmtClipboard(true);
    Grid->GetNavigation()->SetAllowClipboardAlways(true);
    TDragDropSettings* s = Grid->GetDragDropSettings();
    s->SetOleDropSource(true);
    s->SetOleDropTarget(true);
    s->SetOleInsertRows(true);
    s->SetOleRemoveRows(true);
    s->SetOleColumnDragDrop(true);
    s->SetOleColumnReorder(true);
    // Headers start column drags rather than moving columns within the grid.
    Grid->SetEnhRowColMove(false);
    const Char* const headers[4] = {u"Nr", u"Name", u"Ort", u"Betrag"};
    for (Integer c = 0; c < 4; ++c) Grid->SetCells(c, 0, headers[c]);
    for (Integer r = 1; r <= ARows; ++r) {
      Grid->SetCells(0, r, IntToStr(r));
      Grid->SetCells(1, r, APrefix + IntToStr(r));
      Grid->SetCells(2, r, Cities[r % 8]);
      Grid->SetCells(3, r, IntToStr(r * 125) + u".00");
      if (r % 3 == 0) Grid->SetColors(1, r, r % 2 ? TColor(0x80C0FF) : TColor(0xC0FFC0));
    }
    if (ARows >= 5) Grid->MergeCells(2, 5, 2, 1);
  }
  // Column 1 below the header, "|" between the rows; a coloured name ends in "*", a row whose
  // town and amount are merged in "+".
  String Rows() const {
    String s;
    for (Integer r = 1; r < Grid->GetRowCount(); ++r) {
      s += (r > 1 ? u"|" : u"") + Grid->GetCells(1, r);
      if (Grid->GetColors(1, r) != clNone) s += u"*";
      if (Grid->IsMergedCell(2, r)) s += u"+";
    }
    return s;
  }
  // "X ROW SX SY": the screen point of the name in each of the first rows (X the window's letter).
  void LogCells(const TDragDropDemo& Demo);
  TNeoStringGrid* Grid;
};

struct TDragDropDemo {
  std::vector<TDragDropDemoForm*> Forms;
  bool Logging = false;
  std::string Capture;
  Integer ExitAfter = 0;   // drags ended and drops taken before the program ends (0: never)
  Integer Events = 0;
  TTimer* Later = nullptr;

  void Log(const String& Line) const {
    if (!Logging) return;
    std::printf("%s\n", UTF8Encode(Line).c_str());
    std::fflush(stdout);
  }
  void LogRows() const {
    for (TDragDropDemoForm* f : Forms) Log(f->GetCaption().substr(f->GetCaption().size() - 1) + u"=" + f->Rows());
  }
  // A drag that ended or a drop that was taken: the rows are told, and the last one ends the run.
  void Happened(const String& What) {
    Log(What);
    LogRows();
    if (ExitAfter <= 0 || ++Events < ExitAfter) return;
    if (!Capture.empty()) {
      // The windows painted as they now are.
      Application->ProcessMessages();
      SaveScreenshot(Capture + "-done.png");
    }
    Application->Terminate();
  }
};

void TDragDropDemoForm::LogCells(const TDragDropDemo& Demo) {
  const String letter = GetCaption().substr(GetCaption().size() - 1);
  for (Integer r = 0; r < std::min<Integer>(Grid->GetRowCount(), 9); ++r) {
    const TRect cell = Grid->CellRect(1, r);
    const TPoint p = Grid->ClientToScreen(TPoint{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
    Demo.Log(letter + u" " + IntToStr(r) + u" " + IntToStr(p.x) + u" " + IntToStr(p.y));
  }
}

int RunDragDropPage(const std::string& Only, const std::string& Screenshot, const std::string& Actions,
                    const std::string& Capture, bool DoLog, Integer ExitAfter) {
  TDragDropDemo demo;
  TTimer later(nullptr);
  later.SetEnabled(false);
  later.SetInterval(50);
  later.SetOnTimer([&](TObject*) {
    later.SetEnabled(false);
    demo.Happened(u"dropped");
  });
  demo.Later = &later;
  // A dropped spreadsheet is read through the office.
  RegisterOfficeServers();
  demo.Logging = DoLog;
  demo.Capture = Capture;
  demo.ExitAfter = ExitAfter;
  if (Only != "target") demo.Forms.push_back(new TDragDropDemoForm(Application, u"NeoGrid - Drag from A", 20, u"a", 30));
  if (Only != "source")
    demo.Forms.push_back(new TDragDropDemoForm(Application, u"NeoGrid - Drop into B", 420, u"b", 5));
  for (TDragDropDemoForm* f : demo.Forms) {
    // A drop is told once it is over (an address is written into its cell after the event, and
    // another program waits for the drop's end meanwhile).
    f->Grid->OnOleDropped = [&demo](TObject*, TGridRect) { demo.Later->SetEnabled(true); };
    f->Grid->OnOleDropURL = [&demo](TObject*, Integer, Integer, const String&, bool&) { demo.Later->SetEnabled(true); };
    f->Grid->OnOleDropFile = [&demo](TObject*, Integer, Integer, const String&, bool&) { demo.Later->SetEnabled(true); };
    f->Grid->OnOleDragStop = [&demo](TObject*, Integer Effect) { demo.Happened(u"stopped " + IntToStr(Effect)); };
    f->Show();
  }
  Application->ProcessMessages();
  for (TDragDropDemoForm* f : demo.Forms) f->LogCells(demo);
  demo.LogRows();
  demo.Log(u"ready");
  if (!Capture.empty()) SaveScreenshot(Capture + "-ready.png");
  TDragDropDemoForm* first = demo.Forms.front();
  const auto freeOthers = ScopeExit([&] {
    for (std::size_t i = 1; i < demo.Forms.size(); ++i) delete demo.Forms[i];
  });
  return FinishPage(first, first->Grid, [&] { demo.LogRows(); }, Screenshot, Actions, true);
}

// ---------------------------------------------------------------------------------------------
// The print preview page: a grid of --rows N people (1,000 unless given) on printed pages.
// ---------------------------------------------------------------------------------------------
void ReportPreview(TPrintPreviewForm* F) {
  std::printf("Page=%d Pages=%d Zoom=%d Image=%d,%d Status=%s\n", F->GetPage(), F->GetPages(), F->GetZoom(),
              F->PageImage->GetWidth(), F->PageImage->GetHeight(), UTF8Encode(F->GetStatus()).c_str());
  std::fflush(stdout);
}

int RunPrintPreviewPage(Integer ARows, const std::string& Screenshot, const std::string& Actions, bool DoReport) {
  TPrintPreviewForm* form = new TPrintPreviewForm(Application, ARows);
  form->Show();
  Application->ProcessMessages();
  form->ShowPage(1);
  Application->ProcessMessages();
  return FinishPage(form, form, [&] { ReportPreview(form); }, Screenshot, Actions, DoReport);
}

// The CSV page: a grid without a window loads, prints and saves; 1 with the error when one fails.
int RunCsvPage(const std::string& Load, const std::string& Delimiter, const std::string& Save, bool Dump) {
  if (Delimiter.size() > 1 && Delimiter != "tab") {
    std::fprintf(stderr, "neogrid_demo: --delimiter takes one character or \"tab\", not \"%s\"\n", Delimiter.c_str());
    return 2;
  }
  TForm* form = nullptr;
  Application->CreateForm(form);
  const auto freeForm = ScopeExit([&] { delete form; });
  auto* grid = new TNeoStringGrid(form);
  grid->SetParent(form);
  // One cell and none fixed: the file decides the counts.
  grid->SetFixedRows(0);
  grid->SetFixedCols(0);
  grid->SetColCount(1);
  grid->SetRowCount(1);
  try {
    if (!Load.empty()) {
      if (!Delimiter.empty()) grid->SetDelimiter(Delimiter == "tab" ? u'\t' : static_cast<Char>(Delimiter[0]));
      grid->LoadFromCSV(UTF8ToString(Load));
    }
    if (Dump) {
      for (Integer r = 0; r < grid->GetRowCount(); ++r) {
        std::string line;
        for (Integer c = 0; c < grid->GetColCount(); ++c) line += (c ? "\t" : "") + DumpText(grid->GetCells(c, r));
        line += '\n';
        // Written by its length: a NUL a cell holds is printed, not taken for the line's end.
        std::fwrite(line.data(), 1, line.size(), stdout);
      }
      std::fflush(stdout);
    }
    if (!Save.empty()) grid->SaveToCSV(UTF8ToString(Save), true);
  } catch (const Exception& e) {
    std::fprintf(stderr, "neogrid_demo: %s\n", UTF8Encode(e.Message).c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  SetCommandLine(argc, argv);
  const int refused = CheckProgramOptions(
      argc, argv,
      "neogrid_demo: the grid over 100,000 rows and 12 columns: merged cells, check boxes and buttons,\n"
      "selection, editing with undo, column sizing and moving, wheel scrolling, zoom and panning.",
      {{"--rows", "N", "N rows instead of 100,000"},
       {"--screenshot", "FILE", "saves the screen as PNG after the actions and exits"},
       {"--actions", "A,B,...", "runs input before the screenshot: wheel:N, ctrl-wheel:N, key:NAME, click:C:R,\n"
        "shift-click:C:R, ctrl-click:C:R, click-at:X:Y, drag:X1:Y1:X2:Y2,\n"
        "header-drag:C:DX, middle-drag:X1:Y1:X2:Y2:T, pagedown, resize, check"},
       {"--report", nullptr, "prints the grid's state after the actions (TopRow, Row, Col, Zoom, ...)"},
       {"--style", "N", "applies style preset N (0 .. 26) at start"},
       {"--app-color", "BBGGRR", "with --style: the application colour (hex) of the newest presets"},
       {"--look", "NAME", "the grid's look: standard, soft, classic, neo, xp, listview, vista, win7, office2007"},
       {"--texts", nullptr, "a grid of markup, rich text and web addresses over a tiled picture instead"},
       {"--cells", nullptr, "a grid of a column per kind of cell graphic instead: check boxes, radio groups, bars, buttons ...;\n"
        "a floating footer sums the bars"},
       {"--filter", nullptr, "a search box narrowing a grid of --rows N rows down as you type, filter buttons in the header;\n"
        "actions: key:NAME, filter-button:C, checklist"},
       {"--nodes", nullptr, "a tree of 200 rows in three levels instead: click a glyph or press Right / Left to\n"
        "expand or contract a node"},
       {"--search", nullptr, "--rows N rows (1,000,000 unless given) with the search footer instead: typing finds and counts,\n"
        "Enter and Ctrl+Enter step; actions add type:TEXT"},
       {"--sort", nullptr, "a grid of --rows N rows sorted by a click on a header instead; the line below shows the time"},
       {"--group", nullptr, "--rows N rows grouped on their region instead, with merged coloured headers and sums"},
       {"--editors", nullptr, "a grid of a row per editor kind instead (the text, spin, check box, button, combo, edit-button,\n"
        "date, custom, rich-text and drop-down kinds editable) and a last row of two lines; actions add type:TEXT"},
       {"--clipboard", nullptr, "two windows instead: a grid of 1,000 x 10 cells to copy from (Ctrl+C) and an empty one to\n"
        "paste into (Ctrl+V); actions add source and target (the window the next actions go to)"},
       {"--dragdrop", nullptr, "two windows instead whose grids drag rows (Ctrl held: copies) and columns to each other and\n"
        "take a dropped .csv or spreadsheet file; with --log the rows after each drag and drop"},
       {"--only", "WINDOW", "with --dragdrop: only the window source (A) or target (B)"},
       {"--exit-after", "N", "with --dragdrop: ends after N drags ended or drops taken (with --capture: PREFIX-done.png)"},
       {"--print-preview", nullptr, "a print preview of --rows N people (1,000 unless given) instead: Previous, Next,\n"
        "zoom and Print (to the chosen printer; the \"PDF file\" printer writes $ZELK_PRINTER_FILE);\n"
        "actions: next, prev, zoom:PERCENT, print"},
       {"--griddropdown", nullptr, "a grid dropdown of 1,000 rows (--rows N for N) instead of the grid; actions: open,\n"
        "click:C:R, key:NAME"},
       {"--narrow", nullptr, "with --griddropdown: typing narrows the popup down to the names beginning with the typed text"},
       {"--log", nullptr, "with --griddropdown: prints where its button and rows are, what is chosen and narrowed;\n"
        "with --dragdrop: the rows after each drag and drop"},
       {"--capture", "FILE", "with --griddropdown: saves the screen as PNG each time the popup opened or narrowed;\n"
        "with --dragdrop: FILE-ready.png at the start, FILE-done.png at the end"},
       {"--load-csv", "FILE", "without a window: loads a CSV file into a grid"},
       {"--delimiter", "C", "with --load-csv: the field delimiter (one character, or \"tab\"); guessed without it"},
       {"--save-csv", "FILE", "without a window: saves the grid's cells as CSV"},
       {"--dump-cells", nullptr, "without a window: prints the cells, a line per row, TAB between cells,\n"
        "TAB, CR, LF and backslash as \\t, \\r, \\n, \\\\"}});
  if (refused >= 0) return refused;
  std::string screenshot, actions, capture, loadCsv, saveCsv, delimiter;
  bool report = false, gridDropDown = false, log = false, dumpCells = false, cellsPage = false, textsPage = false,
       filterPage = false, nodesPage = false, editorsPage = false, previewPage = false, clipboardPage = false,
       groupPage = false, sortPage = false, narrow = false, dragDropPage = false, searchPage = false;
  std::string only;
  Integer exitAfter = 0;
  bool rowsGiven = false;
  std::string lookName;
  Integer style = -1;
  TColor appColor = clNone;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) screenshot = argv[++i];
    else if (std::strcmp(argv[i], "--actions") == 0 && i + 1 < argc) actions = argv[++i];
    else if (std::strcmp(argv[i], "--rows") == 0 && i + 1 < argc) {
      Rows = std::max(1, std::atoi(argv[++i]));
      rowsGiven = true;
    }
    else if (std::strcmp(argv[i], "--report") == 0) report = true;
    else if (std::strcmp(argv[i], "--griddropdown") == 0) gridDropDown = true;
    else if (std::strcmp(argv[i], "--narrow") == 0) narrow = true;
    else if (std::strcmp(argv[i], "--cells") == 0) cellsPage = true;
    else if (std::strcmp(argv[i], "--texts") == 0) textsPage = true;
    else if (std::strcmp(argv[i], "--look") == 0 && i + 1 < argc) lookName = argv[++i];
    else if (std::strcmp(argv[i], "--filter") == 0) filterPage = true;
    else if (std::strcmp(argv[i], "--nodes") == 0) nodesPage = true;
    else if (std::strcmp(argv[i], "--group") == 0) groupPage = true;
    else if (std::strcmp(argv[i], "--sort") == 0) sortPage = true;
    else if (std::strcmp(argv[i], "--search") == 0) searchPage = true;
    else if (std::strcmp(argv[i], "--editors") == 0) editorsPage = true;
    else if (std::strcmp(argv[i], "--print-preview") == 0) previewPage = true;
    else if (std::strcmp(argv[i], "--clipboard") == 0) clipboardPage = true;
    else if (std::strcmp(argv[i], "--dragdrop") == 0) dragDropPage = true;
    else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) only = argv[++i];
    else if (std::strcmp(argv[i], "--exit-after") == 0 && i + 1 < argc) exitAfter = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--log") == 0) log = true;
    else if (std::strcmp(argv[i], "--capture") == 0 && i + 1 < argc) capture = argv[++i];
    else if (std::strcmp(argv[i], "--load-csv") == 0 && i + 1 < argc) loadCsv = argv[++i];
    else if (std::strcmp(argv[i], "--save-csv") == 0 && i + 1 < argc) saveCsv = argv[++i];
    else if (std::strcmp(argv[i], "--delimiter") == 0 && i + 1 < argc) delimiter = argv[++i];
    else if (std::strcmp(argv[i], "--dump-cells") == 0) dumpCells = true;
    else if (std::strcmp(argv[i], "--style") == 0 && i + 1 < argc) style = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--app-color") == 0 && i + 1 < argc)
      appColor = static_cast<TColor>(std::strtol(argv[++i], nullptr, 16));
  }
  TGridLook look = glStandard;
  if (!lookName.empty() && !LookByName(lookName, look)) {
    std::fprintf(stderr, "neogrid_demo: no look \"%s\"\n", lookName.c_str());
    return 2;
  }
  const bool csvPage = !loadCsv.empty() || !saveCsv.empty() || dumpCells;
  // The CSV page needs no display.
  if (csvPage) setenv("ZELK_BACKEND", "headless", 1);
  try {
    InitWindowSystem();
  } catch (const EWindowSystem& e) {
    std::fprintf(stderr, "neogrid_demo: no display to show the grid on (%s)\n", UTF8Encode(e.Message).c_str());
    return 2;
  }
  RegisterNeoGridUnits();
  TUnitsScope units;
  Application->SetTitle(u"NeoGrid");
  Application->Initialize();
  if (csvPage) return RunCsvPage(loadCsv, delimiter, saveCsv, dumpCells);
  if (gridDropDown) {
    DropDownPage = TDropDownPageSettings{rowsGiven ? Rows : 1000, narrow};
    return RunGridDropDownPage(screenshot, actions, capture, report, log);
  }
  if (cellsPage) return RunCellsPage(screenshot, actions, report);
  if (textsPage) return RunTextsPage(screenshot, actions, report);
  if (filterPage) return RunFilterPage(screenshot, actions, report);
  if (nodesPage) return RunNodesPage(screenshot, actions, report);
  if (groupPage) return RunGroupPage(screenshot, actions, report);
  if (sortPage) return RunSortPage(screenshot, actions, report);
  if (searchPage) {
    if (!rowsGiven) Rows = 1000000;
    return RunSearchPage(screenshot, actions, report);
  }
  if (editorsPage) return RunEditorsPage(screenshot, actions, report);
  if (clipboardPage) return RunClipboardPage(screenshot, actions, report);
  if (dragDropPage) return RunDragDropPage(only, screenshot, actions, capture, log, exitAfter);
  if (previewPage) return RunPrintPreviewPage(rowsGiven ? Rows : 1000, screenshot, actions, report);
  TDemoForm* form = nullptr;
  Application->CreateForm(form);
  // The cell controls are placed once the grid shows its rows, whether a person or the actions
  // use it.
  form->Show();
  Application->ProcessMessages();
  form->PlaceCellControls();
  if (!lookName.empty()) form->ApplyLook(look);
  if (style >= tsOffice2003Blue && style <= tsOffice2019Black) {
    form->AppColor = appColor;
    form->ApplyStyle(static_cast<TNeoStyle>(style));
  }
  Application->ProcessMessages();
  return FinishPage(form, form, [&] { Report(form->Grid); }, screenshot, actions, report);
}
