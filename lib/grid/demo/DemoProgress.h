#pragma once
// What a page shows while one of its commands runs: how far the command has come, in the form's
// caption ("NeoGrid - Save as CSV: 42%") and in a status box over the middle of the form ("Save as
// CSV: 42%", shown while the command runs, where a window without a title bar shows it too), from
// the grid's OnFileProgress and its print events. The
// windows are repainted each time the percentage changes, and only then, so that a command of a
// million rows hands the message loop a hundred turns at most per phase (a print has two: the
// pages counted, then drawn). While it runs, the program's windows take no input, from the first
// percentage shown until the command ends: nothing a person clicks or types can change the grid a
// save or a print is reading.
#include <functional>
#include <memory>

#include "lib/grid/core/NeoStringGrid.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"

class TCommandProgress {
public:
  // Log: each text shown is also printed, "Progress=" and the caption.
  TCommandProgress(TForm& Form, TNeoStringGrid& Grid, const String& Command, bool Log);
  // The grid's events, the caption, the windows' input and the focus as they were before; the
  // status box gone.
  ~TCommandProgress();
  TCommandProgress(const TCommandProgress&) = delete;
  TCommandProgress& operator=(const TCommandProgress&) = delete;

  const String& GetCommand() const { return FCommand; }

private:
  // Shows Text when Percent differs from the percentage shown last in this phase.
  void Step(Integer Percent, const String& Text);
  void Show(const String& Text);
  void DisableWindows();

  TForm& FForm;
  TNeoStringGrid& FGrid;
  String FCommand, FCaption;
  bool FLog;
  Integer FShown = -1;
  bool FCounted = false;       // the print's pages are counted: the pages drawn are next
  Integer FLastPage = 0;        // the last page the print draws
  std::vector<HWND> FDisabled;  // the windows whose input this took away
  HWND FFocus = nullptr;
  std::unique_ptr<TPanel> FBox;  // the status box, from the first percentage shown
  bool FDisabledAll = false;
  std::function<void(TObject*, SmallInt)> FOldFileProgress;
  TPrintStartEvent FOldPrintStart;
  TPrintPageEvent FOldPrintPage;
  TPrintNewPageEvent FOldPrintNewPage;
};
