#pragma once
// What every page of the grid demo shares: the settings the command line gives, the page table
// that --help and the dispatch read, the form a page's grid sits on (its buttons above the grid
// and its context menu, both offering the demo's commands), and the run that plays a page's
// actions, prints its report and saves its screenshot.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/demo/DemoActions.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

class TCommandProgress;
class TNeoGridUndoRedo;

// What the command line asks of the page it shows.
struct TDemoRun {
  Integer Rows = 100000;
  bool RowsGiven = false;
  std::string Screenshot, Actions, Capture, Only, Look, LoadCsv, SaveCsv, Delimiter;
  bool Report = false, Log = false, Narrow = false, DumpCells = false;
  Integer ExitAfter = 0;
  Integer Style = -1;
  TColor AppColor = clNone;
  // --rows N when it was given, else the page's own count.
  Integer RowsOr(Integer Default) const { return RowsGiven ? Rows : Default; }
};

// The settings of this run, for the forms that the application makes by their class (the main
// form of a page is made so: closing it ends the program). Set once, before a page starts.
const TDemoRun& PageRun();
void SetPageRun(const TDemoRun& ARun);

class TDemoPageForm;

// A page: the option that shows it (nullptr for the default page), its line in --help, its run;
// for the pages of one form over many rows, Start makes that form as the run does (from PageRun's
// settings), shows and starts it and hands it over without playing any action, for a program that
// drives the page itself (the benchmark of the pages' commands).
struct TDemoPage {
  const char* Option;
  const char* Meaning;
  int (*Run)(const TDemoRun&);
  TDemoPageForm* (*Start)() = nullptr;
};
// The pages in the order --help lists them, the default page first.
std::span<const TDemoPage> DemoPages();

// The height of the row of command buttons above a page's grid.
constexpr Integer ButtonBarHeight = 30;

// How a page's form is laid out: caption, place, the size of what the page shows (the button
// row comes on top), the commands its buttons run, and the class of its grid.
struct TPageLayout {
  String Caption;
  Integer Width = 640, Height = 480;
  Integer Left = 20;
  std::vector<String> Buttons;
  std::function<TNeoStringGrid*(TComponent*)> MakeGrid = nullptr;
  // False when the page puts its grid where it shows it (in a popup, or nowhere when the grid is
  // only printed) rather than filling the form below the buttons.
  bool PlaceGrid = true;
};

// The grid's state in one line: TopRow, Row, Col, LeftCol, Zoom, RowHeight, ColWidths, Headers,
// CellRect, ClientSize, Selection, RowSelected.
void ReportGrid(TNeoStringGrid* G);

// The commands every page's form offers, grouped as its context menu shows them.
enum TCommandGroup { cgFile, cgEdit, cgRows, cgSort, cgView };

class TDemoPageForm : public TForm {
  ZELK_CLASS(TDemoPageForm, TForm)
public:
  TDemoPageForm(TComponent* AOwner, const TPageLayout& ALayout);

  // Runs the command of that name. Commands that need an argument (a file, a choice, a text) take
  // AArgument; without one (AAsk) a dialog asks the user. False when there is no such command
  // or the dialog was cancelled; a failing command shows its error and answers false. While it
  // runs, its progress shows in the caption (TCommandProgress); a command asked for meanwhile is
  // refused, as is closing the form.
  bool RunCommand(const String& AName, const String& AArgument, bool AAsk);
  // The command running, empty when none is.
  String RunningCommand() const;
  bool CloseQuery() override;
  // The context menu at a screen point: the groups, each opening the menu of its commands.
  void PopupCommands(TPoint AScreen);
  // The grid's columns, their header texts in row 0 and their widths, and ARows rows below.
  void SetColumns(std::initializer_list<std::pair<const Char*, Integer>> AColumns, Integer ARows);
  // The menu shown at the moment, if any (the group menu or one of its submenus).
  TPopupMenu* GetShownMenu() const;
  // Opens a user's file (Load reads it into the grid) into a clean grid: the page's columns,
  // merges, colours, cell objects, groups, nodes, filters, hidden rows and columns, sort keys and
  // undo steps go, and so do the page's own controls over the cells (UserFileOpening); the file
  // decides the columns and rows, its first line is the header row, its values keep their blanks
  // and line breaks, rows as high as their lines and columns as wide as the texts in view. Every
  // page's Open commands go through here, and so does a file dropped on the grid. A file that is
  // not there is refused before anything changes.
  void OpenUserFile(const String& FileName, const std::function<void()>& Load);
  // The column the commands that take one act on (sort, group): the current cell's; where the grid
  // selects whole rows (its current column is then the last), the column of the cell clicked last.
  Integer CommandCol() const;
  // What the last command said: "" after success, else its error.
  const String& GetCommandError() const { return FCommandError; }

  TNeoStringGrid* Grid;
  TPanel* ButtonBar;
  // The grid's undo and redo of cell changes.
  TNeoGridUndoRedo* UndoRedo;

  // What --report prints after the actions (the grid's state unless the page says more).
  virtual void Report() { ReportGrid(Grid); }
  // Once the form shows: where the page's input starts.
  virtual void Started() {}
  // The page's own action verbs (none unless it has some).
  virtual TActionRunner::TVerbs Verbs() { return nullptr; }

protected:
  void WndProc(TMessage& Message) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  // After each command: pages that keep controls over the cells place them again.
  virtual void CommandDone() {}
  // Before a user's file takes the grid: pages that keep controls over the cells, or texts of
  // their own in the grid's events, let go of them.
  virtual void UserFileOpening() {}

private:
  TPopupMenu* SubMenu(const std::vector<std::pair<String, TNotifyEvent>>& AItems);
  // Every column as wide as its texts in the header row and the rows in view.
  void FitColumnsToView();
  std::vector<TPopupMenu*> FMenus;
  TPoint FMenuPoint{};
  String FCommandError;
  Integer FClickedCol = -1;
  TCommandProgress* FProgress = nullptr;   // the running command's, while one runs
};

// Plays the actions of the command line on the page and finishes it: without a screenshot or
// actions the page runs for a person; otherwise the actions go through Runner, Report prints
// the page's state (with --report), the screenshot is saved and Form freed. 1 when the
// screenshot could not be saved.
int FinishPage(const TDemoRun& ARun, TForm* Form, TActionRunner& Runner,
               const std::function<void()>& Report);

// A line on standard output, flushed (the scripts that drive the demo wait for it).
void PrintLine(const String& Line);

// A page of one form: the form made as the application's main form (closing it ends the
// program), shown and started.
template <class TPage> TPage* StartPage() {
  TPage* form = nullptr;
  Application->CreateForm(form);
  form->Show();
  Application->ProcessMessages();
  form->Started();
  Application->ProcessMessages();
  return form;
}

// The run of a page of one form: the form started, and the run's actions played on its grid.
template <class TPage> int RunPage(const TDemoRun& ARun) {
  TPage* form = StartPage<TPage>();
  TActionRunner runner(form->Grid, form->Verbs());
  return FinishPage(ARun, form, runner, [form] { form->Report(); });
}
