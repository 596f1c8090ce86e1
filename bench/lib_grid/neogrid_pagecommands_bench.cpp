// Every context-menu command of the demo's pages of a million rows as a person meets it: the page
// made, shown and started by the demo's own routine (the default, sort, search, filter and group
// pages, each at N = 1,000,000 rows), a click on a cell of it and what the command needs before it
// (untimed), then the command played as the demo's --actions play it (the menu's command through
// the page, a key or a click through the window system's input), the messages it leaves pumped,
// timed once on that fresh page; the page freed after it. One benchmark per page and command:
//
//   BM_Command/PAGE/COMMAND      e.g. BM_Command/default/Save as JSON, BM_Command/sort/key:ctrl+end
//
// A command whose result is cheap to check is checked untimed: the row a key or a click ends on,
// the rows a command adds, takes away, hides or shows again, the clipboard's text after Copy, and
// a saved file's lines. The counter "MB" is the peak growth of the process's resident memory over
// the command. A subset runs with --benchmark_filter, e.g. --benchmark_filter='default/Save'.
//
// Headless unless ZELK_BACKEND says otherwise (under Xvfb: ZELK_BACKEND=x11 with DISPLAY set, a
// real window):
//
//   build/release/bench/bench_neogrid_pagecommands_bench --benchmark_filter='/default/'
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/support/PeakMemory.h"
#include "lib/grid/core/NeoGridUnits.h"
#include "lib/grid/demo/DemoActions.h"
#include "lib/grid/demo/DemoPage.h"
#include "platform/rtl/Units.h"
#include "platform/win/WinSystem.h"
#include "platform/win/WinUser.h"

namespace {

constexpr Integer PageRows = 1000000;

std::string Folder() {
  static const std::string folder = [] {
    const auto path =
        std::filesystem::temp_directory_path() / ("neogrid_pagecommands_" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path.string();
  }();
  return folder;
}

// What the checks compare with: the grid as it stood before the command.
struct TBefore {
  Integer Row, RowCount, ColCount, Hidden;
};

TBefore StateOf(TNeoStringGrid* G) { return {G->GetRow(), G->GetRowCount(), G->GetColCount(), G->NumHiddenRows()}; }

// "" when the command did what it should, else what it did not.
using TCheck = std::function<std::string(TDemoPageForm& Page, const TBefore& Before)>;

// A command as the benchmark plays it: its name in the report, the actions before it (untimed,
// after the page's click), the action timed, and its check (none: nullptr); OnGroups false for a
// check that does not hold where the click lands on a contracted group's header (the group page:
// Remove rows there gives the group's rows back, Hide rows hides nothing).
struct TCommand {
  std::string Name, Before, Action;
  TCheck Check;
  bool OnGroups = true;
};

std::size_t LinesOf(const std::string& File) {
  std::ifstream in(File, std::ios::binary);
  std::size_t lines = 0;
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    const std::streamsize n = in.gcount();
    for (std::streamsize i = 0; i < n; ++i) lines += buffer[i] == '\n';
    if (!in) break;
  }
  return lines;
}

// A saved file holds at least a line per row of the grid (the XML and HTML files more).
TCheck SavedLines(const std::string& File) {
  return [File](TDemoPageForm& Page, const TBefore&) -> std::string {
    const std::size_t lines = LinesOf(File);
    std::filesystem::remove(File);
    const Integer rows = Page.Grid->GetRowCount() - Page.Grid->GetFixedRows();
    return lines >= static_cast<std::size_t>(rows) ? "" : "the file holds fewer lines than the grid rows";
  };
}

TCheck RowIs(std::function<Integer(TNeoStringGrid*, const TBefore&)> Expected) {
  return [Expected](TDemoPageForm& Page, const TBefore& Before) -> std::string {
    return Page.Grid->GetRow() == Expected(Page.Grid, Before) ? "" : "the current row is another";
  };
}

TCheck RowCountBy(Integer Delta) {
  return [Delta](TDemoPageForm& Page, const TBefore& Before) -> std::string {
    return Page.Grid->GetRowCount() == Before.RowCount + Delta ? "" : "the grid has another number of rows";
  };
}

// Fewer rows than before (a group's header takes its rows along).
TCheck FewerRows() {
  return [](TDemoPageForm& Page, const TBefore& Before) -> std::string {
    return Page.Grid->GetRowCount() < Before.RowCount ? "" : "no row went";
  };
}

// More rows hidden than before (a group's header hides with the rows under it), or fewer.
TCheck MoreHidden(bool More) {
  return [More](TDemoPageForm& Page, const TBefore& Before) -> std::string {
    const Integer hidden = Page.Grid->NumHiddenRows();
    return (More ? hidden > Before.Hidden : hidden < Before.Hidden) ? "" : "the rows hidden did not change so";
  };
}

// The clipboard's text and the line breaks it holds; -1 without a text.
Integer ClipboardBreaks() {
  if (!OpenClipboard(nullptr)) return -1;
  Integer breaks = -1;
  if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
    const auto* p = static_cast<const Char*>(GlobalLock(h));
    const std::size_t n = GlobalSize(h) / sizeof(Char);
    breaks = 0;
    for (std::size_t i = 0; i < n && p[i]; ++i) breaks += p[i] == u'\n';
    GlobalUnlock(h);
  }
  CloseClipboard();
  return breaks;
}

// The clipboard holds a text (a copied cell: of one line).
TCheck Copied() {
  return [](TDemoPageForm&, const TBefore&) -> std::string {
    return ClipboardBreaks() >= 0 ? "" : "the clipboard does not hold what was copied";
  };
}

// The clipboard holds a line for each row the grid shows but the first.
TCheck CopiedShownRows() {
  return [](TDemoPageForm& Page, const TBefore&) -> std::string {
    const Integer shown = Page.Grid->GetRowCount() - Page.Grid->GetFixedRows();
    return ClipboardBreaks() >= shown - 1 ? "" : "the clipboard does not hold every row";
  };
}

std::vector<TCommand> Commands() {
  const std::string f = Folder() + "/saved";
  const auto save = [&](const std::string& Name, const std::string& Ext) {
    return TCommand{"Save as " + Name, "", "menu:Save as " + Name + ":" + f + Ext, SavedLines(f + Ext)};
  };
  return {
      {"key:down", "", "key:down", RowIs([](TNeoStringGrid*, const TBefore& B) { return B.Row + 1; })},
      {"key:pagedown", "", "key:pagedown", RowIs([](TNeoStringGrid* G, const TBefore& B) {
         return std::min(B.Row + G->GetVisibleRowCount(), G->GetRowCount() - 1);
       })},
      {"key:ctrl+end", "", "key:ctrl+end", RowIs([](TNeoStringGrid* G, const TBefore&) { return G->GetRowCount() - 1; })},
      {"click:2:5", "", "click:2:5", RowIs([](TNeoStringGrid*, const TBefore&) { return 5; })},
      {"click:2:0", "", "click:2:0", nullptr},
      {"key:ctrl+a", "", "key:ctrl+a", nullptr},
      save("CSV", ".csv"),
      save("cell text", ".txt"),
      save("XML", ".xml"),
      save("JSON", ".json"),
      save("HTML", ".html"),
      save("XHTML", ".xhtml"),
      save("fixed width", ".fix"),
      {"Print settings:Landscape", "", "menu:Print settings:Landscape", nullptr},
      {"Copy", "", "menu:Copy", Copied()},
      {"Select all + Copy", "key:ctrl+a", "menu:Copy", CopiedShownRows()},
      {"Cut", "", "menu:Cut", Copied()},
      {"Paste", "menu:Copy", "menu:Paste", nullptr},
      {"Insert row", "", "menu:Insert row", RowCountBy(1)},
      {"Remove rows", "", "menu:Remove rows", FewerRows(), false},
      {"Move row up", "", "menu:Move row up", RowIs([](TNeoStringGrid*, const TBefore& B) { return B.Row - 1; })},
      {"Move row down", "", "menu:Move row down", RowIs([](TNeoStringGrid*, const TBefore& B) { return B.Row + 1; })},
      {"Hide rows", "", "menu:Hide rows", MoreHidden(true), false},
      {"Hide columns", "", "menu:Hide columns", nullptr},
      {"Show hidden", "menu:Hide rows", "menu:Show hidden", MoreHidden(false), false},
      {"Contract all", "", "menu:Contract all", nullptr},
      {"Expand all", "", "menu:Expand all", nullptr},
      {"Filter edit row", "", "menu:Filter edit row", RowCountBy(1)},
      {"Filter edit row off", "menu:Filter edit row", "menu:Filter edit row", RowCountBy(-1)},
      {"Filter lists", "", "menu:Filter lists", nullptr},
      {"Filter check lists", "", "menu:Filter check lists", nullptr},
      {"Search footer", "", "menu:Search footer", nullptr},
      {"Narrow down", "", "menu:Narrow down", nullptr},
      {"Sort by column", "", "menu:Sort by column", nullptr},
      {"Add sort column", "", "menu:Add sort column", nullptr},
      {"Look:Office2007", "", "menu:Look:Office2007", nullptr},
      {"Style preset:Office2019White", "", "menu:Style preset:Office2019White", nullptr},
      {"Zoom:Zoom in", "", "menu:Zoom:Zoom in", nullptr},
      {"Hints", "", "menu:Hints", nullptr},
      {"Balloons", "", "menu:Balloons", nullptr},
      {"Footer panel", "", "menu:Footer panel", nullptr},
      {"Right to left", "", "menu:Right to left", nullptr},
  };
}

// The pages of a million rows, by the name the report gives them, and the cell the user clicks
// first (on the default page column 1 holds the check boxes: the click goes to column 2).
struct TPageRun {
  const char* Name;
  const char* Option;
  const char* Click;
  bool Groups = false;   // the click lands on a contracted group's header
};
constexpr TPageRun Pages[] = {{"default", nullptr, "click:2:3"},
                              {"sort", "--sort", "click:1:3"},
                              {"search", "--search", "click:1:3"},
                              {"filter", "--filter", "click:1:3"},
                              {"group", "--group", "click:1:3", true}};

TDemoPageForm* StartPage(const char* Option) {
  for (const TDemoPage& p : DemoPages())
    if ((p.Option == nullptr) == (Option == nullptr) && (!Option || std::strcmp(p.Option, Option) == 0))
      return p.Start ? p.Start() : nullptr;
  return nullptr;
}

void PlayAll(TActionRunner& Runner, const std::string& Actions) {
  if (Actions.empty()) return;
  for (const std::string& action : SplitText(Actions, ',')) Runner.Run(action);
}

void TimeCommand(benchmark::State& State, const TPageRun& Page, const TCommand& Command) {
  double mb = 0;
  std::string error;
  for (auto _ : State) {
    State.PauseTiming();
    TDemoPageForm* form = StartPage(Page.Option);
    if (!form) {
      State.SkipWithError("the page has no start");
      State.ResumeTiming();
      break;
    }
    TActionRunner runner(form->Grid, form->Verbs());
    PlayAll(runner, Page.Click);
    PlayAll(runner, Command.Before);
    const TBefore before = StateOf(form->Grid);
    const TPeakGrowth growth;
    State.ResumeTiming();
    runner.Run(Command.Action);
    State.PauseTiming();
    mb = growth.MB();
    if (Command.Check && (Command.OnGroups || !Page.Groups)) error = Command.Check(*form, before);
    delete form;
    State.ResumeTiming();
  }
  State.counters["MB"] = mb;
  if (!error.empty()) State.SkipWithError(error.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  setenv("ZELK_BACKEND", "headless", 0);
  if (!StartWindowSystem("bench_neogrid_pagecommands_bench", "the pages")) return 2;
  RegisterNeoGridUnits();
  TUnitsScope units;
  Application->Initialize();
  TDemoRun run;
  run.Rows = PageRows;
  run.RowsGiven = true;
  SetPageRun(run);
  static const std::vector<TCommand> commands = Commands();
  for (const TPageRun& page : Pages)
    for (const TCommand& command : commands)
      benchmark::RegisterBenchmark(("BM_Command/" + std::string(page.Name) + "/" + command.Name).c_str(),
                                   [&page, &command](benchmark::State& S) { TimeCommand(S, page, command); })
          ->Unit(benchmark::kMillisecond)
          ->Iterations(1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(Folder());
  return 0;
}
