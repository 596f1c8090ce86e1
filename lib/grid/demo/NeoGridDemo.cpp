// neogrid_demo: the grid's demo program, a page per topic (one file each beside this one, listed in
// DemoPages.cpp). Every page's grid offers the demo's commands (DemoCommands.cpp) in its context
// menu (a right click or the menu key) and in a row of buttons above it; --actions plays input and
// commands on a page without a person (DemoActions.h lists them), --report prints what the page
// then shows and --screenshot FILE saves the screen as PNG and exits. Without a display it says so
// and exits with 2.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "lib/grid/core/NeoGridUnits.h"
#include "lib/grid/demo/DemoCommands.h"
#include "lib/grid/demo/DemoPage.h"
#include "platform/rtl/ComObj.h"
#include "platform/rtl/ProgramOptions.h"
#include "platform/rtl/Units.h"
#include "platform/win/WinSystem.h"

int RunCsvPage(const TDemoRun& ARun);

namespace {

// An option besides the pages': its help and what it sets. False (with the reason printed) when
// the value is refused.
struct TDemoOption {
  TProgramOption Help;
  bool (*Apply)(TDemoRun& Run, const char* Value);
};

bool NoLook(const char* Name) {
  std::fprintf(stderr, "neogrid_demo: no look \"%s\"\n", Name);
  return false;
}

const TDemoOption Options[] = {
    {{"--rows", "N", "N rows instead of 100,000"},
     [](TDemoRun& R, const char* V) {
       return R.Rows = std::max(1, std::atoi(V)), R.RowsGiven = true;
     }},
    {{"--screenshot", "FILE", "saves the screen as PNG after the actions and exits"},
     [](TDemoRun& R, const char* V) { return R.Screenshot = V, true; }},
    {{"--actions", "A,B,...",
      "runs input before the screenshot: wheel:N, ctrl-wheel:N, key:NAME, type:TEXT, click:C:R,\n"
      "shift-click:C:R, ctrl-click:C:R, right-click:C:R, click-at:X:Y, drag:X1:Y1:X2:Y2,\n"
      "header-drag:C:DX, middle-drag:X1:Y1:X2:Y2:T, pagedown, resize, check,\n"
      "menu:COMMAND[:FILE, CHOICE or FIND|REPLACE], button:COMMAND"},
     [](TDemoRun& R, const char* V) { return R.Actions = V, true; }},
    {{"--report", nullptr,
      "prints the grid's state after the actions (TopRow, Row, Col, Zoom, ...) and exits"},
     [](TDemoRun& R, const char*) { return R.Report = true; }},
    {{"--style", "N", "applies style preset N (0 .. 26) at start"},
     [](TDemoRun& R, const char* V) { return R.Style = std::atoi(V), true; }},
    {{"--app-color", "BBGGRR", "with --style: the application colour (hex) of the newest presets"},
     [](TDemoRun& R, const char* V) {
       return R.AppColor = static_cast<TColor>(std::strtol(V, nullptr, 16)), true;
     }},
    {{"--look", "NAME",
      "the grid's look: standard, soft, classic, neo, xp, listview, vista, win7, office2007"},
     [](TDemoRun& R, const char* V) {
       TGridLook look;
       return FindLook(UTF8ToString(V), look) ? (R.Look = V, true) : NoLook(V);
     }},
    {{"--only", "WINDOW", "with --dragdrop: only the window source (A) or target (B)"},
     [](TDemoRun& R, const char* V) { return R.Only = V, true; }},
    {{"--exit-after", "N",
      "with --dragdrop: ends after N drags ended or drops taken (with --capture: PREFIX-done.png)"},
     [](TDemoRun& R, const char* V) { return R.ExitAfter = std::atoi(V), true; }},
    {{"--narrow", nullptr,
      "with --griddropdown: typing narrows the popup down to the names beginning with the typed "
      "text"},
     [](TDemoRun& R, const char*) { return R.Narrow = true; }},
    {{"--log", nullptr,
      "with --griddropdown: prints where its button and rows are, what is chosen and narrowed;\n"
      "with --dragdrop: the rows after each drag and drop; on every page: Progress=CAPTION\n"
      "each time a command shows how far it has come (the windows are painted then)"},
     [](TDemoRun& R, const char*) { return R.Log = true; }},
    {{"--capture", "FILE",
      "with --griddropdown: saves the screen as PNG each time the popup opened or narrowed;\n"
      "with --dragdrop: FILE-ready.png at the start, FILE-done.png at the end"},
     [](TDemoRun& R, const char* V) { return R.Capture = V, true; }},
    {{"--load-csv", "FILE", "without a window: loads a CSV file into a grid"},
     [](TDemoRun& R, const char* V) { return R.LoadCsv = V, true; }},
    {{"--delimiter", "C",
      "with --load-csv: the field delimiter (one character, or \"tab\"); guessed without it"},
     [](TDemoRun& R, const char* V) { return R.Delimiter = V, true; }},
    {{"--save-csv", "FILE", "without a window: saves the grid's cells as CSV"},
     [](TDemoRun& R, const char* V) { return R.SaveCsv = V, true; }},
    {{"--dump-cells", nullptr,
      "without a window: prints the cells, a line per row, TAB between cells,\n"
      "TAB, CR, LF and backslash as \\t, \\r, \\n, \\\\"},
     [](TDemoRun& R, const char*) { return R.DumpCells = true; }},
};

// The options for --help: the settings, then a switch per page.
std::vector<TProgramOption> HelpOptions() {
  std::vector<TProgramOption> help;
  for (const TDemoOption& o : Options) help.push_back(o.Help);
  for (const TDemoPage& p : DemoPages())
    if (p.Option) help.push_back({p.Option, nullptr, p.Meaning});
  return help;
}

}  // namespace

int main(int argc, char** argv) {
  SetCommandLine(argc, argv);
  const std::vector<TProgramOption> help = HelpOptions();
  const int refused = CheckProgramOptions(
      argc, argv,
      "neogrid_demo: the grid over 100,000 rows and 12 columns: merged cells, check boxes and "
      "buttons,\n"
      "selection, editing with undo, column sizing and moving, wheel scrolling, zoom and panning;\n"
      "every page offers the grid's commands in its context menu and its buttons.",
      std::span<const TProgramOption>(help));
  if (refused >= 0) return refused;
  TDemoRun run;
  const TDemoPage* page = &DemoPages().front();
  for (int i = 1; i < argc; ++i) {
    for (const TDemoPage& p : DemoPages())
      if (p.Option && std::strcmp(argv[i], p.Option) == 0) page = &p;
    for (const TDemoOption& o : Options) {
      if (std::strcmp(argv[i], o.Help.Name) != 0) continue;
      const char* value = o.Help.Value ? argv[++i] : nullptr;
      if (!o.Apply(run, value)) return 2;
      break;
    }
  }
  const bool csvPage = !run.LoadCsv.empty() || !run.SaveCsv.empty() || run.DumpCells;
  // The CSV page needs no display.
  if (csvPage) setenv("ZELK_BACKEND", "headless", 1);
  if (!StartWindowSystem("neogrid_demo", "the grid")) return 2;
  RegisterNeoGridUnits();
  TUnitsScope units;
  Application->SetTitle(u"NeoGrid");
  Application->Initialize();
  // A workbook or a document is read and written through the office.
  RegisterOfficeServers();
  SetPageRun(run);
  return csvPage ? RunCsvPage(run) : page->Run(run);
}
