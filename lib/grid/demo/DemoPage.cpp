#include "lib/grid/demo/DemoPage.h"

#include <cstdio>

#include "lib/grid/core/NeoColumnSize.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoGridUndoRedo.h"
#include "lib/grid/core/NeoSortSettings.h"
#include "lib/grid/demo/DemoActions.h"
#include "lib/grid/demo/DemoCommands.h"
#include "lib/grid/demo/DemoProgress.h"
#include "lib/grid/data/NeoCellNode.h"
#include "lib/grid/demo/PrintPreviewForm.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysInfo.h"
#include "platform/ui/Dialogs.h"
#include "platform/win/WinSystem.h"

namespace {

constexpr Integer ButtonGap = 4;
// Pixels a column fitted to its texts gets beyond the widest.
constexpr Integer ColumnPadding = 4;

// A small modal form with one edit per part of APrompt ("Find|Replace with"); the answers joined
// by "|" as the command takes them. False when cancelled.
bool AskTexts(const String& ACaption, const String& APrompt, String& AAnswer) {
  TForm form(nullptr);
  form.SetCaption(ACaption);
  form.SetBorderStyle(bsDialog);
  form.SetPosition(poScreenCenter);
  std::vector<TEdit*> edits;
  Integer y = 10;
  for (std::size_t from = 0;;) {
    const std::size_t bar = APrompt.find(u'|', from);
    auto* label = new TLabel(&form);
    label->SetParent(&form);
    label->SetBounds(10, y + 3, 110, 16);
    label->SetCaption(APrompt.substr(from, bar == String::npos ? String::npos : bar - from) + u":");
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    edit->SetBounds(124, y, 200, 22);
    edits.push_back(edit);
    y += 30;
    if (bar == String::npos) break;
    from = bar + 1;
  }
  for (const auto& [caption, result, left] :
       {std::tuple{u"OK", mrOk, 164}, std::tuple{u"Cancel", mrCancel, 248}}) {
    auto* button = new TButton(&form);
    button->SetParent(&form);
    button->SetBounds(left, y + 4, 76, 26);
    button->SetCaption(caption);
    button->SetModalResult(result);
    button->SetDefault(result == mrOk);
    button->SetCancel(result == mrCancel);
  }
  form.SetClientWidth(336);
  form.SetClientHeight(y + 40);
  form.SetActiveControl(edits.front());
  if (form.ShowModal() != mrOk) return false;
  AAnswer.clear();
  for (std::size_t i = 0; i < edits.size(); ++i) AAnswer += (i ? u"|" : u"") + edits[i]->GetText();
  return true;
}

String MenuCaption(const TDemoCommand& C) {
  switch (C.Argument) {
    case akOpenFile:
    case akSaveFile:
    case akText: return String(C.Name) + u"...";
    case akChoice: return String(C.Name) + u"  >";
    default: return C.Name;
  }
}

TDemoRun TheRun;

}  // namespace

const TDemoRun& PageRun() { return TheRun; }
void SetPageRun(const TDemoRun& ARun) { TheRun = ARun; }

TDemoPageForm::TDemoPageForm(TComponent* AOwner, const TPageLayout& ALayout) : TForm(AOwner) {
  SetCaption(ALayout.Caption);
  SetBounds(ALayout.Left, 20, 10, 10);
  SetClientWidth(ALayout.Width);
  SetClientHeight(ALayout.Height + ButtonBarHeight);
  SetKeyPreview(true);
  ButtonBar = new TPanel(this);
  ButtonBar->SetParent(this);
  ButtonBar->SetAlign(alTop);
  ButtonBar->SetHeight(ButtonBarHeight);
  ButtonBar->SetBevelOuter(bvNone);
  Integer left = ButtonGap;
  TBitmap measure;
  measure.GetCanvas()->SetFont(GetFont());
  for (const String& name : ALayout.Buttons) {
    auto* button = new TButton(this);
    button->SetParent(ButtonBar);
    button->SetCaption(name);
    const Integer width = measure.GetCanvas()->TextWidth(name) + 20;
    button->SetBounds(left, 3, width, ButtonBarHeight - 6);
    button->SetTabStop(false);
    button->OnClick = [this, name, button](TObject*) {
      FMenuPoint = button->ClientToScreen(TPoint{0, button->GetHeight()});
      RunCommand(name, String(), true);
    };
    left += width + ButtonGap;
  }
  Grid = ALayout.MakeGrid ? ALayout.MakeGrid(this) : new TNeoStringGrid(this);
  if (ALayout.PlaceGrid) {
    Grid->SetParent(this);
    Grid->SetAlign(alClient);
  }
  // The clipboard commands work on every page, whether the grid edits its cells or not.
  Grid->GetNavigation()->SetAllowClipboardAlways(true);
  UndoRedo = new TNeoGridUndoRedo(this);
  Grid->SetUndoRedo(UndoRedo);
  Grid->OnClickCell = [this](TObject*, Integer, Integer ACol) { FClickedCol = ACol; };
  if (ALayout.PlaceGrid) SetActiveControl(Grid);
}

TPopupMenu* TDemoPageForm::SubMenu(const std::vector<std::pair<String, TNotifyEvent>>& AItems) {
  auto* menu = new TPopupMenu(this);
  for (const auto& [caption, click] : AItems) {
    auto* item = new TMenuItem(menu);
    item->SetCaption(caption);
    item->OnClick = click;
    menu->GetItems()->Add(item);
  }
  FMenus.push_back(menu);
  return menu;
}

// The groups' menus are made once; the choices are read when their menu opens (the printers may
// change while the page runs).
void TDemoPageForm::PopupCommands(TPoint AScreen) {
  FMenuPoint = AScreen;
  if (FMenus.empty()) {
    std::vector<std::pair<String, TNotifyEvent>> groups;
    for (Integer g = cgFile; g <= cgView; ++g) {
      std::vector<std::pair<String, TNotifyEvent>> items;
      for (const TDemoCommand& c : DemoCommands())
        if (c.Group == g)
          items.emplace_back(MenuCaption(c),
                             [this, &c](TObject*) { RunCommand(c.Name, String(), true); });
      TPopupMenu* menu = SubMenu(items);
      menu->OnPopup = [this, menu, g](TObject*) {
        Integer i = 0;
        for (const TDemoCommand& c : DemoCommands())
          if (c.Group == g) menu->GetItems()->GetItems(i++)->SetChecked(c.IsOn && c.IsOn(Grid));
      };
      groups.emplace_back(CommandGroupCaption(static_cast<TCommandGroup>(g)) + u"  >",
                          [this, menu](TObject*) { menu->Popup(FMenuPoint.x, FMenuPoint.y); });
    }
    FMenus.insert(FMenus.begin(), SubMenu(groups));
    FMenus.pop_back();
  }
  FMenus.front()->Popup(AScreen.x, AScreen.y);
}

void TDemoPageForm::SetColumns(std::initializer_list<std::pair<const Char*, Integer>> AColumns,
                               Integer ARows) {
  Grid->SetColCount(static_cast<Integer>(AColumns.size()));
  Grid->SetRowCount(ARows + 1);
  Integer c = 0;
  for (const auto& [title, width] : AColumns) {
    Grid->SetCells(c, 0, title);
    Grid->SetColWidths(c++, width);
  }
}

void TDemoPageForm::OpenUserFile(const String& FileName, const std::function<void()>& Load) {
  if (!FileExists(FileName)) throw Exception(u"No file \"" + FileName + u"\"");
  UserFileOpening();
  TNeoStringGrid* g = Grid;
  g->UnGroup();
  g->RemoveAllFilters();
  g->GetSortIndexes()->Clear();
  g->GetSortSettings()->SetColumn(-1);
  g->GetFloatingFooter()->SetVisible(false);
  g->ResetRowSelect();
  // Nodes, hidden rows and columns, every cell with its objects and colours; then the merges.
  g->ClearAll();
  g->SplitAllCells();
  g->SetFixedRows(0);
  g->SetFixedCols(0);
  g->SetColCount(1);
  g->SetRowCount(1);
  g->SetColWidths(0, g->GetDefaultColWidth());
  g->SetRowHeights(0, g->GetDefaultRowHeight());
  g->SetMultilineCells(true);
  // The file's values as they are, their leading blanks too.
  g->SetCSVTrimSpaces(false);
  // Grouping puts its nodes into column 0, which holds the user's texts: the glyphs alone, no tree
  // lines across the texts.
  g->GetCellNode()->SetShowTree(false);
  UndoRedo->Reset();
  Load();
  if (g->GetRowCount() > 1) g->SetFixedRows(1);
  for (Integer r = 0; r < g->GetRowCount(); ++r)
    if (const Integer lines = g->MaxLinesInRow(r); lines > 1) g->SizeRowToLines(r, lines, 0);
  g->SetRow(g->GetFixedRows());
  g->SetCol(0);
  FitColumnsToView();
  g->Invalidate();
}

// The grid's own auto-size measures the header and the rows in view, not every row: a file of a
// million rows opens as fast as a small one.
void TDemoPageForm::FitColumnsToView() {
  TColumnSize* size = Grid->GetColumnSize();
  const TAutoSizeRows was = size->GetRows();
  const auto restore = ScopeExit([&] { size->SetRows(was); });
  size->SetRows(arVisible);
  Grid->AutoSizeColumns(true, ColumnPadding);
  size->SetRows(arFixed);
  Grid->AutoGrowColumns(true, ColumnPadding);
}

Integer TDemoPageForm::CommandCol() const {
  const bool rows = Grid->GetOptions().Contains(goRowSelect);
  return rows && FClickedCol >= Grid->GetFixedCols() && FClickedCol < Grid->GetColCount()
             ? FClickedCol
             : Grid->GetCol();
}

TPopupMenu* TDemoPageForm::GetShownMenu() const {
  for (TPopupMenu* menu : FMenus)
    if (menu->GetPopupWindow()) return menu;
  return nullptr;
}

String TDemoPageForm::RunningCommand() const { return FProgress ? FProgress->GetCommand() : String(); }

// A form whose command runs stays: the command reads its grid to the end.
bool TDemoPageForm::CloseQuery() {
  if (FProgress) {
    FCommandError = u"The window stays open while " + FProgress->GetCommand() + u" runs";
    std::fprintf(stderr, "neogrid_demo: %s\n", UTF8Encode(FCommandError).c_str());
    return false;
  }
  return TForm::CloseQuery();
}

bool TDemoPageForm::RunCommand(const String& AName, const String& AArgument, bool AAsk) {
  FCommandError.clear();
  const TDemoCommand* command = FindDemoCommand(AName);
  if (!command) return false;
  // The windows take no input while a command shows its progress, but a command may come from
  // the program itself (a dropped file, a key the grid hands on): it waits for none.
  if (FProgress) {
    FCommandError = AName + u" is refused: " + FProgress->GetCommand() + u" is still running";
    std::fprintf(stderr, "neogrid_demo: %s\n", UTF8Encode(FCommandError).c_str());
    return false;
  }
  String argument = AArgument;
  if (command->Argument != akNone && argument.empty()) {
    if (!AAsk) {
      FCommandError = AName + u" needs its argument";
      std::fprintf(stderr, "neogrid_demo: %s\n", UTF8Encode(FCommandError).c_str());
      return false;
    }
    switch (command->Argument) {
      case akOpenFile:
      case akSaveFile: {
        std::unique_ptr<TOpenDialog> dialog(
            command->Argument == akOpenFile ? new TOpenDialog(this) : new TSaveDialog(this));
        dialog->SetTitle(AName);
        dialog->SetFilter(command->Hint);
        dialog->SetOptions(dialog->GetOptions() +
                           (command->Argument == akOpenFile ? ofFileMustExist : ofOverwritePrompt));
        if (!dialog->Execute()) return false;
        argument = dialog->GetFileName();
        break;
      }
      case akText:
        if (!AskTexts(AName, command->Hint, argument)) return false;
        break;
      case akChoice: {
        std::vector<std::pair<String, TNotifyEvent>> items;
        for (const String& choice : command->Choices(Grid))
          items.emplace_back(choice, [this, command, choice](TObject*) {
            RunCommand(command->Name, choice, true);
          });
        TPopupMenu* menu = SubMenu(items);
        menu->Popup(FMenuPoint.x, FMenuPoint.y);
        return true;
      }
      default: break;
    }
  }
  try {
    TCommandProgress progress(*this, *Grid, AName, PageRun().Log);
    FProgress = &progress;
    const auto done = ScopeExit([&] { FProgress = nullptr; });
    command->Run(*this, argument);
  } catch (const Exception& e) {
    FCommandError = e.Message;
    if (AAsk)
      ShowMessage(AName + u": " + e.Message);
    else
      std::fprintf(stderr, "neogrid_demo: %s: %s\n", UTF8Encode(AName).c_str(),
                   UTF8Encode(e.Message).c_str());
    return false;
  }
  CommandDone();
  return true;
}

void TDemoPageForm::WndProc(TMessage& Message) {
  if (Message.Msg != WM_CONTEXTMENU) return TForm::WndProc(Message);
  // From the keyboard the point is -1, -1: the menu opens at the current cell.
  TPoint at{static_cast<SHORT>(LOWORD(Message.LParam)), static_cast<SHORT>(HIWORD(Message.LParam))};
  if (at.x == -1 && at.y == -1) {
    // A grid not in view (in a closed popup, or only printed): at the form's top left.
    const TRect cell = Grid->CellRect(Grid->GetCol(), Grid->GetRow());
    at = Grid->GetShowing() ? Grid->ClientToScreen(TPoint{cell.left + 4, cell.bottom})
                                 : ClientToScreen(TPoint{4, ButtonBarHeight});
  } else {
    // A right click on a cell picks its column, as a left click does.
    const TPoint client = Grid->ScreenToClient(at);
    Integer col = -1, row = -1;
    Grid->MouseToCell(client.x, client.y, col, row);
    if (col >= 0 && row >= 0) FClickedCol = col;
  }
  PopupCommands(at);
  Message.Result = 0;
}

void TDemoPageForm::KeyDown(Word& Key, TShiftState Shift) {
  if (Key == VK_APPS || (Key == VK_F10 && Shift.Contains(ssShift))) {
    SendMessage(GetHandle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(GetHandle()),
                static_cast<LPARAM>(-1));
    Key = 0;
    return;
  }
  TForm::KeyDown(Key, Shift);
}

void PrintLine(const String& Line) {
  std::printf("%s\n", UTF8Encode(Line).c_str());
  std::fflush(stdout);
}

void ReportGrid(TNeoStringGrid* G) {
  std::printf("TopRow=%d Row=%d Col=%d LeftCol=%d Zoom=%d RowHeight=%d ColWidths=", G->GetTopRow(),
              G->GetRow(), G->GetCol(), G->GetLeftCol(), G->GetZoomFactor(),
              G->GetRowHeights(G->GetRow()));
  for (Integer c = 0; c < G->GetColCount(); ++c) std::printf(c ? ",%d" : "%d", G->GetColWidths(c));
  TGridRect s = G->GetSelection();
  std::printf(" Headers=");
  for (Integer c = 0; c < G->GetColCount(); ++c)
    std::printf(c ? ",%s" : "%s", UTF8Encode(G->GetCells(c, 0)).c_str());
  TRect cell = G->CellRect(G->GetCol(), G->GetRow());
  std::printf(" CellRect=%d,%d,%d,%d ClientSize=%d,%d", cell.left, cell.top, cell.right,
              cell.bottom, G->GetClientWidth(), G->GetClientHeight());
  std::printf(" Selection=%d,%d,%d,%d RowSelected=", s.Left, s.Top, s.Right, s.Bottom);
  bool first = true;
  // The selected rows as the grid's list keeps them: no walk over the rows. A row the list keeps
  // past the grid's rows (the flags of rows removed while rows were not picked apart stay) is not
  // one of them.
  const Integer rows = G->GetRowCount() + G->NumHiddenRows();
  for (Integer i = 0; i < G->GetSelectedRowListCount(); ++i) {
    Integer r = G->GetSelectedRowListItem(i);
    if (r >= rows || !G->GetRowSelect(r)) continue;
    std::printf(first ? "%d" : ",%d", r);
    first = false;
  }
  // The cell an editor is open in, none when no editor shows.
  const TWinControl* editor = G->GetCellEditor();
  if (editor && editor->GetVisible())
    std::printf(" Editing=%d,%d", G->GetCol(), G->GetRow());
  else
    std::printf(" Editing=");
  std::printf("\n");
  std::fflush(stdout);
}

int FinishPage(const TDemoRun& ARun, TForm* Form, TActionRunner& Runner,
               const std::function<void()>& Report) {
  // A person's run: no actions, no report, no screenshot. Any of them makes a run without one,
  // which plays what it has and ends (--report with no actions reports the page as it starts).
  if (ARun.Screenshot.empty() && ARun.Actions.empty() && !ARun.Report) {
    Application->Run();
    return 0;
  }
  if (!ARun.Actions.empty()) Runner.RunAll(SplitText(ARun.Actions, ','));
  if (ARun.Report) {
    Report();
    // A context menu left open: its items, a checked one marked "*".
    if (auto* page = dynamic_cast<TDemoPageForm*>(Form); page && page->GetShownMenu()) {
      TMenuItem* items = page->GetShownMenu()->GetItems();
      String line = u"Menu=";
      for (Integer i = 0; i < items->GetCount(); ++i)
        line += (i ? u"|" : u"") + items->GetItems(i)->GetCaption() +
                (items->GetItems(i)->GetChecked() ? u"*" : u"");
      PrintLine(line);
    }
    // A hint shown: its text.
    if (THintWindow* hint = Application->GetHintWindow(); hint && hint->GetVisible())
      PrintLine(u"Hint=" + StringReplace(hint->GetCaption(), u"\n", u"|", {rfReplaceAll}));
    // A balloon shown: the cell it belongs to.
    if (auto* page = dynamic_cast<TDemoPageForm*>(Form); page && page->Grid->GetHToolTip() &&
                                                         IsWindowVisible(page->Grid->GetHToolTip())) {
      const TPoint cell = page->Grid->GetLastBalloonPos();
      PrintLine(u"Balloon=" + IntToStr(cell.x) + u"," + IntToStr(cell.y));
    }
    // A print preview the page opened: the page it shows of how many.
    for (Integer i = 0; i < Form->GetComponentCount(); ++i)
      if (auto* preview = dynamic_cast<TPrintPreviewForm*>(Form->GetComponents(i));
          preview && preview->GetVisible())
        PrintLine(u"Preview=" + IntToStr(preview->GetPage()) + u"/" + IntToStr(preview->GetPages()));
  }
  const bool ok = ARun.Screenshot.empty() || SaveScreenshot(ARun.Screenshot);
  delete Form;
  if (!ok) {
    std::fprintf(stderr, "neogrid_demo: cannot save the screenshot to %s\n",
                 ARun.Screenshot.c_str());
    return 1;
  }
  return 0;
}
