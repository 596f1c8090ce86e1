// The grid demo's commands as a user reaches them, scripted headless through --actions menu:NAME
// (and button:NAME, right-click for the context menu): each run plays several commands on a page
// and the test checks what they did from outside, reading the saved files with Python's csv,
// json and html parsers and xmllint, the rows the page reports, and the printed PDF through
// pdftotext and pdfinfo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "lib/grid/demo/testsupport/DemoRun.h"
#include "platform/rtl/testsupport/Command.h"

namespace demo_commands_test {

namespace fs = std::filesystem;

using demo_run::CsvRows;
using demo_run::Lines;
using demo_run::RunCommands;
using demo_run::RunFolder;
using demo_run::TDemoOutcome;

// The sort page's rows (--rows 12): Nr, Word (a name), Amount, Date.
const std::string SortPage = "--sort --rows 12";

// --report alone, or with an empty --actions, reports the page as it starts and ends the run (it
// used to wait for a person, a run without a window never ending).
TEST(DemoCommands, AReportWithoutActionsReportsThePageAndEnds) {
  for (const std::string actions : {"", " --actions ''"}) {
    SCOPED_TRACE(actions);
    const TCommandRun run = RunCommand(LeakSuppressions() + "ZELK_BACKEND=headless timeout 120 '" +
                                       std::string(ZELK_NEOGRID_DEMO) + "' " + SortPage + " --report" + actions +
                                       " 2>&1");
    EXPECT_EQ(run.Status, 0) << run.Output;
    EXPECT_NE(run.Output.find("SortColumn=-1 Direction=up First=1|2|3|4|5"), std::string::npos) << run.Output;
  }
}

// The default page's report lists the picked rows: once the last row was removed it reports the
// rows that are left (it used to end on the removed row's number, which the grid's list kept).
TEST(DemoCommands, TheReportAfterRemovingTheLastRowListsTheRowsLeft) {
  const TCommandRun run = RunCommand(LeakSuppressions() + "ZELK_BACKEND=headless timeout 120 '" +
                                     std::string(ZELK_NEOGRID_DEMO) +
                                     "' --rows 12 --actions 'key:ctrl+end,menu:Remove rows' --report 2>&1");
  EXPECT_EQ(run.Status, 0) << run.Output;
  EXPECT_NE(run.Output.find("Row=11 "), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find("RowSelected="), std::string::npos) << run.Output;
  EXPECT_EQ(run.Output.find("RowSelected=12"), std::string::npos) << run.Output;
}

TEST(DemoCommands, SaveAsEveryTextFormatIsReadBackByItsCommonReader) {
  const fs::path dir = RunFolder("save");
  const TDemoOutcome run = RunCommands(
      dir, SortPage,
      "menu:Save as CSV:DIR/g.csv,menu:Save as JSON:DIR/g.json,menu:Save as XML:DIR/g.xml,"
      "menu:Save as HTML:DIR/g.html,menu:Save as XHTML:DIR/g.xhtml,"
      "menu:Save as cell text:DIR/g.txt,menu:Save as fixed width:DIR/g.fix,"
      "menu:Save as binary:DIR/g.bin");
  ASSERT_TRUE(run.Run.Succeeded()) << run.Command << "\n" << run.Run.Output;
  const std::vector<std::string> csv = Lines(CsvRows(dir / "g.csv"));
  ASSERT_EQ(csv.size(), 13u) << CsvRows(dir / "g.csv");
  EXPECT_EQ(csv[0], "Nr|Word|Amount|Date");
  EXPECT_EQ(csv[1].substr(0, 2), "1|");
  struct TReader {
    const char* File;
    std::string Check;  // a shell command printing what the test expects to find
    const char* Expect;
  };
  const TReader readers[] = {
      // The header row and every row below it.
      {"g.json",
       "python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); print(len(d[\"grid\"]))'",
       "13"},
      {"g.xml", "xmllint --xpath \"count(/*/*)\"", "13"},
      {"g.xhtml", "xmllint --noout", ""},
      {"g.html",
       "python3 -c 'import html.parser,sys\n"
       "class P(html.parser.HTMLParser):\n"
       " n=0\n"
       " def handle_starttag(s,t,a):\n"
       "  P.n+=t==\"tr\"\n"
       "P().feed(open(sys.argv[1]).read()); print(P.n)'",
       "13"},
  };
  for (const TReader& r : readers) {
    SCOPED_TRACE(r.File);
    const TCommandRun read = RunCommand(r.Check + " '" + (dir / r.File).string() + "' 2>&1");
    EXPECT_TRUE(read.Succeeded()) << read.Output;
    EXPECT_EQ(read.Output.substr(0, read.Output.find_last_not_of('\n') + 1), r.Expect);
  }
  // The cell text file, the fixed-width file and the binary stream hold the names too.
  const std::string name = csv[2].substr(
      csv[2].find('|') + 1, csv[2].find('|', csv[2].find('|') + 1) - csv[2].find('|') - 1);
  for (const char* file : {"g.txt", "g.fix", "g.bin"}) {
    std::ifstream in(dir / file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bool found = bytes.find(name) != std::string::npos;
    // The binary stream holds its texts in UTF-16.
    std::string wide;
    for (char c : name) wide += std::string{c, '\0'};
    found = found || bytes.find(wide) != std::string::npos;
    EXPECT_TRUE(found) << file << " lacks " << name;
  }
}

// Each file the first run saved is opened on a fresh page and saved again as CSV: the same cells.
TEST(DemoCommands, OpenEachFormatBringsTheSavedCellsBack) {
  const fs::path dir = RunFolder("open");
  const TDemoOutcome save =
      RunCommands(dir, SortPage,
                  "menu:Save as CSV:DIR/g.csv,menu:Save as cell text:DIR/g.txt,"
                  "menu:Save as XML:DIR/g.xml,menu:Save as fixed width:DIR/g.fix");
  ASSERT_TRUE(save.Run.Succeeded()) << save.Command << "\n" << save.Run.Output;
  const std::vector<std::string> saved = Lines(CsvRows(dir / "g.csv"));
  ASSERT_EQ(saved.size(), 13u);
  struct TOpen {
    const char* Command;
    const char* File;
    std::size_t FirstRow;  // the saved row the opened file starts with (XML holds no header row)
  };
  const TOpen opens[] = {{"Open CSV", "g.csv", 0},
                         {"Open cell text", "g.txt", 0},
                         {"Open XML", "g.xml", 0},
                         {"Open fixed width", "g.fix", 0}};
  for (const TOpen& o : opens) {
    SCOPED_TRACE(o.Command);
    const std::string again = std::string("again-") + o.File + ".csv";
    const TDemoOutcome open = RunCommands(
        dir, "--sort --rows 3",
        std::string("menu:") + o.Command + ":DIR/" + o.File + ",menu:Save as CSV:DIR/" + again);
    ASSERT_TRUE(open.Run.Succeeded()) << open.Command << "\n" << open.Run.Output;
    const std::vector<std::string> back = Lines(CsvRows(dir / again));
    ASSERT_GE(back.size(), saved.size() - o.FirstRow) << CsvRows(dir / again);
    // The fixed-width reader leaves a column after the last field, empty.
    for (std::size_t i = o.FirstRow; i < saved.size(); ++i)
      EXPECT_EQ(back[i - o.FirstRow].substr(0, saved[i].size()), saved[i]) << "row " << i;
  }
}

// Rows and columns: insert, remove, move, hide and show, checked in the saved CSV.
TEST(DemoCommands, RowCommandsChangeTheRowsTheFileHolds) {
  const fs::path dir = RunFolder("rows");
  const TDemoOutcome before = RunCommands(dir, SortPage, "menu:Save as CSV:DIR/before.csv");
  ASSERT_TRUE(before.Run.Succeeded()) << before.Run.Output;
  const std::vector<std::string> rows = Lines(CsvRows(dir / "before.csv"));
  ASSERT_EQ(rows.size(), 13u);
  struct TCase {
    const char* Actions;
    std::vector<std::size_t>
        Expect;  // the original rows (0 the header) in the order saved; 99 an empty row
  };
  const TCase cases[] = {
      {"click:1:3,menu:Insert row", {0, 1, 2, 99, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {"click:1:3,menu:Remove rows", {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      // The last row, which the report then no longer lists as picked.
      {"key:ctrl+end,menu:Remove rows", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {"click:1:3,menu:Move row up,menu:Move row up", {0, 3, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {"click:1:3,menu:Move row down", {0, 1, 2, 4, 3, 5, 6, 7, 8, 9, 10, 11, 12}},
      {"click:1:2,shift-click:1:4,menu:Hide rows", {0, 1, 5, 6, 7, 8, 9, 10, 11, 12}},
      {"click:1:2,shift-click:1:4,menu:Hide rows,menu:Show hidden",
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {"click:1:2,button:Move row down", {0, 1, 3, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
  };
  int n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Actions);
    const std::string file = "after" + std::to_string(n++) + ".csv";
    const TDemoOutcome run =
        RunCommands(dir, SortPage, std::string(c.Actions) + ",menu:Save as CSV:DIR/" + file);
    ASSERT_TRUE(run.Run.Succeeded()) << run.Command << "\n" << run.Run.Output;
    const std::vector<std::string> after = Lines(CsvRows(dir / file));
    ASSERT_EQ(after.size(), c.Expect.size()) << CsvRows(dir / file);
    for (std::size_t i = 0; i < after.size(); ++i)
      EXPECT_EQ(after[i], c.Expect[i] == 99 ? "|||" : rows[c.Expect[i]]) << "row " << i;
  }
  // A hidden column leaves the saved cells; shown again it is back.
  const TDemoOutcome hidden =
      RunCommands(dir, SortPage,
                  "click:2:1,menu:Hide columns,menu:Save as CSV:DIR/hidden.csv,"
                  "menu:Show hidden,menu:Save as CSV:DIR/shown.csv");
  ASSERT_TRUE(hidden.Run.Succeeded()) << hidden.Run.Output;
  EXPECT_EQ(Lines(CsvRows(dir / "hidden.csv")).at(0), "Nr|Word|Date");
  EXPECT_EQ(Lines(CsvRows(dir / "shown.csv")).at(0), "Nr|Word|Amount|Date");
}

// Hide columns hides the columns picked: a second column picked once one is hidden is the column
// shown there; where the grid selects whole rows (the drag-and-drop page), the column clicked.
TEST(DemoCommands, HideColumnsHidesTheColumnPicked) {
  const fs::path dir = RunFolder("hide-columns");
  struct TCase {
    std::string Page;
    const char* Actions;
    const char* Header;
  };
  const TCase cases[] = {
      {SortPage, "click:2:1,menu:Hide columns,click:2:1,menu:Hide columns", "Nr|Word"},
      {SortPage, "click:3:1,menu:Hide columns,click:1:1,menu:Hide columns", "Nr|Amount"},
      {"--dragdrop --only source", "click:2:3,menu:Hide columns", "Nr|Name|Betrag"},
      {"--dragdrop --only source", "click:1:3,menu:Hide columns,click:2:4,menu:Hide columns",
       "Nr|Ort"},
  };
  int n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Page + " " + c.Actions);
    const std::string file = "hidden" + std::to_string(n++) + ".csv";
    const TDemoOutcome run =
        RunCommands(dir, c.Page, std::string(c.Actions) + ",menu:Save as CSV:DIR/" + file);
    ASSERT_TRUE(run.Run.Succeeded()) << run.Command << "\n" << run.Run.Output;
    EXPECT_EQ(Lines(CsvRows(dir / file)).at(0), c.Header);
  }
}

// The cells of a line of CsvRows.
std::vector<std::string> Cells(const std::string& Row) {
  std::vector<std::string> cells;
  std::istringstream in(Row);
  for (std::string cell; std::getline(in, cell, '|');) cells.push_back(cell);
  if (!Row.empty() && Row.back() == '|') cells.emplace_back();
  return cells;
}

// The default page's rows store what they show. Whatever the grid does with the rows (moved,
// removed, inserted, hidden, sorted by command or header click, narrowed down, grouped), each row
// shows the data of its own number: its saved cells, its check box and what its Details button
// puts into the caption. A row inserted has no number and shows nothing.
TEST(DemoCommands, DefaultPageRowsShowTheirOwnDataWhereverTheGridTakesThem) {
  const fs::path dir = RunFolder("default-rows");
  const std::string page = "--rows 12";
  const TDemoOutcome before = RunCommands(dir, page, "menu:Save as CSV:DIR/before.csv");
  ASSERT_TRUE(before.Run.Succeeded()) << before.Run.Output;
  std::vector<std::vector<std::string>> data;  // the cells of Nr 1 .. 12 as the page starts
  for (const std::string& line : Lines(CsvRows(dir / "before.csv"))) data.push_back(Cells(line));
  ASSERT_EQ(data.size(), 13u);
  ASSERT_EQ(data[0].size(), 12u);
  constexpr std::size_t Aktiv = 1, Person = 2, Betrag = 5, Ort = 6, Aktion = 7;
  struct TCase {
    const char* Actions;
    std::vector<int> Numbers;  // the Nr of each saved row; 0 for a row without one
    int Grouped = -1;          // the column that grouping takes out of the grid
  };
  const std::vector<int> all = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const std::vector<int> byPerson = {1, 9, 2, 10, 3, 11, 4, 12, 5, 6, 7, 8};
  const TCase cases[] = {
      {"click:2:5,menu:Remove rows", {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12}},
      {"click:2:2,shift-click:2:3,menu:Remove rows", {1, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {"click:2:3,menu:Insert row", {1, 2, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {"click:2:2,shift-click:2:4,menu:Hide rows", {1, 5, 6, 7, 8, 9, 10, 11, 12}},
      {"click:2:2,shift-click:2:4,menu:Hide rows,menu:Show hidden", all},
      {"click:2:6,menu:Move row down", {1, 2, 3, 4, 5, 7, 6, 8, 9, 10, 11, 12}},
      {"click:2:6,menu:Move row up,menu:Move row up", {1, 2, 3, 6, 4, 5, 7, 8, 9, 10, 11, 12}},
      // By person (no two alike), then by the number: its header clicked twice, descending.
      {"click:2:1,menu:Sort by column", byPerson},
      {"click:2:1,menu:Sort by column,click:3:0,click:3:0",
       {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
      // Narrowing down tests the texts the rows show, here their notes.
      {"menu:Narrow down,type:Zeile 1", {1, 10, 11, 12}},
      // Sorted by country, a group under each country's header row.
      {"click:8:1,menu:Group", {0, 3, 8, 0, 1, 6, 11, 0, 2, 7, 12, 0, 4, 9, 0, 5, 10}, 8},
      {"click:2:1,menu:Group,menu:Ungroup", byPerson},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Actions);
    ASSERT_GE(c.Numbers.size(), 2u);
    const auto shownCol = [&c](std::size_t Col) {
      return Col - (c.Grouped >= 0 && Col > std::size_t(c.Grouped));
    };
    // Each case runs twice: once saving the rows, once reporting the check boxes and the caption
    // after a click on the second row's Details button. A command would lay the cell controls out
    // again itself: the second run has none after the case's own actions.
    const TDemoOutcome save =
        RunCommands(dir, page, std::string(c.Actions) + ",menu:Save as CSV:DIR/after.csv");
    ASSERT_TRUE(save.Run.Succeeded()) << save.Command << "\n" << save.Run.Output;
    const TDemoOutcome show = RunCommands(
        dir, page, std::string(c.Actions) + ",click:" + std::to_string(shownCol(Aktion)) + ":2");
    ASSERT_TRUE(show.Run.Succeeded()) << show.Command << "\n" << show.Run.Output;
    std::string checked;
    for (std::size_t r = 0; r < c.Numbers.size(); ++r)
      if (const int nr = c.Numbers[r]; nr && data[std::size_t(nr)][Aktiv] == "Y")
        checked += (checked.empty() ? "" : ",") + std::to_string(r + 1);
    EXPECT_EQ(show.Line("Checked"), checked) << show.Run.Output;
    const int second = c.Numbers[1];
    EXPECT_EQ(show.Line("Caption"),
              "NeoGrid - " + (second ? data[std::size_t(second)][Person] : ""))
        << show.Run.Output;

    std::vector<std::vector<std::string>> saved;
    for (const std::string& line : Lines(CsvRows(dir / "after.csv"))) saved.push_back(Cells(line));
    std::vector<std::string> numbers, expected;
    for (std::size_t r = 1; r < saved.size(); ++r)
      numbers.push_back(saved[r].empty() ? "" : saved[r][0]);
    for (const int nr : c.Numbers) expected.push_back(nr ? std::to_string(nr) : "");
    EXPECT_EQ(numbers, expected);
    if (numbers != expected) continue;
    for (std::size_t r = 1; r < saved.size(); ++r) {
      const int nr = c.Numbers[r - 1];
      ASSERT_EQ(saved[r].size(), shownCol(data[0].size()));
      // A group's header row shows its value (as a test of the user's files checks).
      if (!nr && c.Grouped >= 0) continue;
      for (std::size_t col = 0; col < data[0].size(); ++col) {
        // The 2 x 2 block merges Betrag and Ort of the rows 3 and 4 it starts on: what those
        // cells show once the rows move is the merge's matter.
        if (int(col) == c.Grouped || ((nr == 3 || nr == 4) && (col == Betrag || col == Ort)))
          continue;
        EXPECT_EQ(saved[r][shownCol(col)], nr ? data[std::size_t(nr)][col] : "")
            << "row " << r << " column " << col;
      }
    }
  }
}

// Sorting by the current column, again the other way, and by several columns (their numbers in
// the header): the saved rows in Python's order of the same keys.
TEST(DemoCommands, SortCommandsOrderTheRowsAsPythonDoes) {
  const fs::path dir = RunFolder("sort");
  const std::string py =
      "python3 -c 'import csv,sys\n"
      "r=list(csv.reader(open(sys.argv[1], encoding=\"utf-8-sig\")))[1:]\n"
      "k=sys.argv[2]\n"
      "s=sorted(r, key=lambda x: (x[1], float(x[2]))) if k==\"word,amount\" else sorted(r, "
      "key=lambda x: float(x[2]), reverse=k==\"-amount\")\n"
      "print(\"same\" if s==r else \"differs\")' ";
  struct TCase {
    const char* Actions;
    const char* Key;
  };
  const TCase cases[] = {
      {"click:2:1,menu:Sort by column", "amount"},
      {"click:2:1,menu:Sort by column,menu:Sort by column", "-amount"},
      {"click:1:1,menu:Add sort column,click:2:1,menu:Add sort column", "word,amount"},
  };
  int n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Actions);
    const std::string file = "sorted" + std::to_string(n++) + ".csv";
    const TDemoOutcome run = RunCommands(dir, "--sort --rows 40",
                                         std::string(c.Actions) + ",menu:Save as CSV:DIR/" + file);
    ASSERT_TRUE(run.Run.Succeeded()) << run.Command << "\n" << run.Run.Output;
    EXPECT_EQ(RunCommand(py + "'" + (dir / file).string() + "' " + c.Key).Output, "same\n");
  }
}

// Cut and undo, find and replace: the cells of the saved file.
TEST(DemoCommands, EditCommandsChangeTheCells) {
  const fs::path dir = RunFolder("edit");
  const TDemoOutcome before = RunCommands(dir, SortPage, "menu:Save as CSV:DIR/before.csv");
  ASSERT_TRUE(before.Run.Succeeded()) << before.Run.Output;
  const std::vector<std::string> rows = Lines(CsvRows(dir / "before.csv"));
  ASSERT_EQ(rows.size(), 13u);
  auto cell = [](const std::string& Row, int Col) {
    std::istringstream in(Row);
    std::string c;
    for (int i = 0; i <= Col; ++i) std::getline(in, c, '|');
    return c;
  };
  const std::string word1 = cell(rows[1], 1);
  const std::string first = word1.substr(0, word1.find(' '));
  const TDemoOutcome run = RunCommands(
      dir, SortPage,
      "click:2:2,menu:Cut,menu:Save as CSV:DIR/cut.csv,menu:Undo,menu:Save as CSV:DIR/undone.csv,"
      "menu:Find and replace:" +
          first + "|Zed,menu:Save as CSV:DIR/replaced.csv");
  ASSERT_TRUE(run.Run.Succeeded()) << run.Command << "\n" << run.Run.Output;
  EXPECT_EQ(cell(Lines(CsvRows(dir / "cut.csv")).at(2), 2), "");
  EXPECT_EQ(cell(Lines(CsvRows(dir / "undone.csv")).at(2), 2), cell(rows[2], 2));
  const std::string replaced = CsvRows(dir / "replaced.csv");
  EXPECT_EQ(replaced.find(first + " "), std::string::npos) << replaced;
  EXPECT_NE(replaced.find("Zed "), std::string::npos) << replaced;
  // A command that needs its argument and has none is refused with a message, the run ends 1.
  // Copy takes the selected block, Paste writes it at the current cell and nowhere else.
  const TDemoOutcome pasted = RunCommands(
      dir, SortPage, "click:1:1,shift-click:2:2,menu:Copy,click:1:5,menu:Paste,menu:Save as CSV:DIR/pasted.csv");
  ASSERT_TRUE(pasted.Run.Succeeded()) << pasted.Command << "\n" << pasted.Run.Output;
  const std::vector<std::string> after = Lines(CsvRows(dir / "pasted.csv"));
  ASSERT_EQ(after.size(), rows.size());
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (int c = 0; c < 4; ++c) {
      const bool inBlock = (r == 5 || r == 6) && (c == 1 || c == 2);
      EXPECT_EQ(cell(after[r], c), cell(rows[inBlock ? r - 4 : r], c)) << "row " << r << " col " << c;
    }
  const TDemoOutcome bare = RunCommands(dir, SortPage, "menu:Save as CSV");
  EXPECT_TRUE(bare.Run.Failed()) << bare.Run.Output;
  EXPECT_NE(bare.Run.Output.find("Save as CSV needs its argument"), std::string::npos)
      << bare.Run.Output;
  const TDemoOutcome unknown = RunCommands(dir, SortPage, "menu:No such command");
  EXPECT_TRUE(unknown.Run.Failed()) << unknown.Run.Output;
}

// The cells of each row of a saved CSV.
std::vector<std::vector<std::string>> CsvCells(const fs::path& File) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : Lines(CsvRows(File))) rows.push_back(Cells(line));
  return rows;
}

// Plays Actions (a cut) on Page between a save before, a save after and an Undo and a save: the
// second save holds the first's cells but for the (row, column) cells Emptied, which are empty,
// and the third is the first. Rows: the rows saved (0: any number over 3).
void ExpectCutAndUndone(const fs::path& Dir, const std::string& Page, const std::string& Actions,
                        const std::vector<std::pair<std::size_t, std::size_t>>& Emptied, std::size_t Rows = 0) {
  const TDemoOutcome run = RunCommands(Dir, Page,
                                       "menu:Save as CSV:DIR/before.csv," + Actions +
                                           ",menu:Save as CSV:DIR/cut.csv,menu:Undo,"
                                           "menu:Save as CSV:DIR/undone.csv");
  ASSERT_TRUE(run.Run.Succeeded()) << run.Command << "\n" << run.Run.Output;
  std::vector<std::vector<std::string>> expected = CsvCells(Dir / "before.csv");
  if (Rows) ASSERT_EQ(expected.size(), Rows);
  else ASSERT_GT(expected.size(), 3u);
  for (const auto& [row, col] : Emptied) {
    ASSERT_FALSE(expected[row][col].empty()) << "row " << row << " column " << col;
    expected[row][col].clear();
  }
  EXPECT_EQ(CsvCells(Dir / "cut.csv"), expected);
  EXPECT_EQ(CsvRows(Dir / "undone.csv"), CsvRows(Dir / "before.csv"));
}

// Cut takes the selected cells only (one cell, a block), the headers and every other cell stay; a
// Find and replace is one undo step; Undo brings back what either command changed, on the sort
// page and on the texts page (whose Undo is a button).
TEST(DemoCommands, CutTakesTheSelectionAndUndoBringsBackWhatACommandChanged) {
  const fs::path dir = RunFolder("cut-undo");
  struct TCase {
    const char* Page;
    const char* Actions;
    std::vector<std::pair<std::size_t, std::size_t>> Emptied;  // (row, column) cleared
  };
  const TCase cases[] = {
      {"--sort --rows 12", "click:2:3,menu:Cut", {{3, 2}}},
      {"--sort --rows 12", "click:1:2,shift-click:2:3,menu:Cut", {{2, 1}, {2, 2}, {3, 1}, {3, 2}}},
      {"--texts", "click:4:2,menu:Cut", {{2, 4}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Page) + " " + c.Actions);
    ExpectCutAndUndone(dir, c.Page, c.Actions, c.Emptied);
  }
  // The texts page: Find and replace over several cells, then its Undo button.
  const TDemoOutcome replaced =
      RunCommands(dir, "--texts",
                  "menu:Save as CSV:DIR/before.csv,menu:Find and replace:Zeile|Row,"
                  "menu:Save as CSV:DIR/replaced.csv,button:Undo,menu:Save as CSV:DIR/undone.csv");
  ASSERT_TRUE(replaced.Run.Succeeded()) << replaced.Command << "\n" << replaced.Run.Output;
  EXPECT_NE(CsvRows(dir / "before.csv").find("Zeile 3"), std::string::npos);
  EXPECT_EQ(CsvRows(dir / "replaced.csv").find("Zeile"), std::string::npos);
  EXPECT_NE(CsvRows(dir / "replaced.csv").find("Row 3"), std::string::npos);
  EXPECT_EQ(CsvRows(dir / "undone.csv"), CsvRows(dir / "before.csv"));
}

// The default page selects rows apart with Ctrl+click, and a click puts its own row into that
// row selection while the arrow keys put none. Cut (the menu or Ctrl+X) takes what is selected
// however it was selected: a cell as that cell, a block as that block, the rows picked apart
// whole but for their Nr (the fixed column, which the clipboard does not take either) and the
// part of the 2 x 2 block that only covers a picked row. The clipboard holds what was emptied: a
// paste elsewhere writes that and nothing more. Undo brings every cell back.
TEST(DemoCommands, CutOnTheDefaultPageTakesWhatIsSelectedHoweverItWasSelected) {
  const fs::path dir = RunFolder("cut-default");
  const std::string page = "--rows 8";
  // Every column of a row but Nr (0), Aktion (7, empty) and the columns in Skip.
  auto rowCells = [](std::size_t Row, std::vector<std::size_t> Skip) {
    std::vector<std::pair<std::size_t, std::size_t>> cells;
    for (std::size_t c = 1; c < 12; ++c)
      if (c != 7 && std::find(Skip.begin(), Skip.end(), c) == Skip.end()) cells.push_back({Row, c});
    return cells;
  };
  std::vector<std::pair<std::size_t, std::size_t>> apart = rowCells(2, {});
  for (const auto& cell : rowCells(4, {5, 6})) apart.push_back(cell);
  struct TCase {
    std::string Actions;
    std::vector<std::pair<std::size_t, std::size_t>> Emptied;  // (row, column) cleared
  };
  const TCase cases[] = {
      {"click:3:2,menu:Cut", {{2, 3}}},
      {"key:down,key:right,key:right,menu:Cut", {{2, 3}}},
      {"click:3:2,key:ctrl+x", {{2, 3}}},
      {"click:3:2,shift-click:4:3,menu:Cut", {{2, 3}, {2, 4}, {3, 3}, {3, 4}}},
      {"click:3:2,ctrl-click:3:4,menu:Cut", apart},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Actions);
    ExpectCutAndUndone(dir, page, c.Actions, c.Emptied, 9);
  }
  // A clicked cell cut and pasted into row 6: that cell arrives there, the rest of row 6 stays.
  const TDemoOutcome moved = RunCommands(
      dir, page,
      "menu:Save as CSV:DIR/before.csv,click:3:2,menu:Cut,click:3:6,menu:Paste,"
      "menu:Save as CSV:DIR/moved.csv");
  ASSERT_TRUE(moved.Run.Succeeded()) << moved.Command << "\n" << moved.Run.Output;
  std::vector<std::vector<std::string>> expected;
  for (const std::string& line : Lines(CsvRows(dir / "before.csv"))) expected.push_back(Cells(line));
  ASSERT_EQ(expected.size(), 9u);
  expected[6][3] = expected[2][3];
  expected[2][3].clear();
  std::vector<std::vector<std::string>> after;
  for (const std::string& line : Lines(CsvRows(dir / "moved.csv"))) after.push_back(Cells(line));
  EXPECT_EQ(after, expected);
}

// File > Open CSV as a person reaches it: the menu key, the arrow keys and Return through the
// menus, the file's name typed into the file dialog and Return. The Return that closed the dialog
// belongs to the dialog: its release does not reach the grid below, which opens no editor (the
// page had a cell clicked before, so the grid edits on a key of its own). A click and a save then
// write the file as it was.
TEST(DemoCommands, TheKeyThatClosesTheFileDialogDoesNotReachTheGrid) {
  const fs::path dir = RunFolder("open-dialog");
  {
    std::ofstream csv(dir / "in.csv", std::ios::binary);
    csv << "Name,Ort,Zahl\r\nx,y,z\r\np,q,r\r\nu,v,w\r\n";
  }
  const std::string open =
      "click:3:3,key:apps,key:down,key:enter,key:down,key:enter,type:DIR/in.csv,key:enter";
  const TDemoOutcome opened = RunCommands(dir, "--rows 8", open);
  ASSERT_TRUE(opened.Run.Succeeded()) << opened.Command << "\n" << opened.Run.Output;
  EXPECT_EQ(opened.Field("Headers"), "Name,Ort,Zahl") << opened.Run.Output;
  EXPECT_EQ(opened.Field("Selection"), "0,1,0,1") << opened.Run.Output;
  ASSERT_NE(opened.Run.Output.find(" Editing="), std::string::npos) << opened.Run.Output;
  EXPECT_EQ(opened.Field("Editing"), "") << opened.Run.Output;
  const TDemoOutcome saved =
      RunCommands(dir, "--rows 8", open + ",click:2:3,menu:Save as CSV:DIR/out.csv");
  ASSERT_TRUE(saved.Run.Succeeded()) << saved.Command << "\n" << saved.Run.Output;
  EXPECT_EQ(CsvRows(dir / "out.csv"), CsvRows(dir / "in.csv"));
  // A run whose actions leave the dialog open ends, failed, instead of waiting for a person.
  const TDemoOutcome left = RunCommands(dir, "--rows 8", "key:apps,key:down,key:enter,key:down,key:enter");
  EXPECT_TRUE(left.Run.Failed()) << left.Run.Output;
  EXPECT_NE(left.Run.Output.find("the actions end with the dialog \"Open CSV\" open"), std::string::npos)
      << left.Run.Output;
}

// The drag-and-drop page: rows dragged from window A into window B arrive whole, their Nr (the
// fixed column) too, and leave A; with Ctrl they are copied.
TEST(DemoCommands, RowsDraggedBetweenTheWindowsArriveWithTheirNr) {
  const fs::path dir = RunFolder("dragdrop");
  for (const bool copy : {false, true}) {
    SCOPED_TRACE(copy ? "copied" : "moved");
    const TDemoOutcome run = RunCommands(
        dir, "--dragdrop",
        std::string("click:1:5,shift-click:1:7,") + (copy ? "drag-copy-to:1:2" : "drag-to:1:2") +
            ",menu:Save as CSV:DIR/a.csv,target,menu:Save as CSV:DIR/b.csv");
    ASSERT_TRUE(run.Run.Succeeded()) << run.Command << "\n" << run.Run.Output;
    const std::vector<std::string> a = Lines(CsvRows(dir / "a.csv"));
    const std::vector<std::string> b = Lines(CsvRows(dir / "b.csv"));
    ASSERT_EQ(b.size(), 9u) << CsvRows(dir / "b.csv");
    EXPECT_EQ(b[1], "1|b1|" + Cells(b[1]).at(2) + "|125.00");
    for (int r = 5; r <= 7; ++r) {
      const std::vector<std::string> cells = Cells(b[std::size_t(r - 3)]);
      ASSERT_EQ(cells.size(), 4u) << b[std::size_t(r - 3)];
      EXPECT_EQ(cells[0], std::to_string(r));
      EXPECT_EQ(cells[1], "a" + std::to_string(r));
      // Row 5's town and amount are one merged cell.
      if (r != 5) {
        EXPECT_EQ(cells[3], std::to_string(r * 125) + ".00");
      }
    }
    EXPECT_EQ(Cells(b[5]).at(0), "2");
    ASSERT_EQ(a.size(), copy ? 31u : 28u) << CsvRows(dir / "a.csv");
    EXPECT_EQ(Cells(a[5]).at(0), copy ? "5" : "8");
  }
}

// The last line of a run's output that starts with Prefix (the prefix taken off).
std::string LastLineOf(const std::string& Output, const std::string& Prefix) {
  std::string last;
  for (const std::string& line : Lines(Output))
    if (line.rfind(Prefix, 0) == 0) last = line.substr(Prefix.size());
  return last;
}

// Rows a5 .. a7 dragged from window A into window B: the drop is B's last undo step and the rows
// going A's. Undo in B takes the rows it received out again, Undo in A puts its rows back where they
// were, with their colours and merges, in either order; neither leaves rows behind. (The page's
// --log prints each window's names, "*" for a coloured one, "+" for a merged row.)
TEST(DemoCommands, RowsDraggedBetweenTheWindowsGoBackWithUndoOnEitherSide) {
  const std::string a = "a1|a2|a3*|a4|a5+|a6*|a7|a8|a9*|a10|a11|a12*|a13|a14|a15*|a16|a17|a18*|a19|a20|a21*|a22|"
                        "a23|a24*|a25|a26|a27*|a28|a29|a30*";
  const std::string aMoved = "a1|a2|a3*|a4|a8|a9*|a10|a11|a12*|a13|a14|a15*|a16|a17|a18*|a19|a20|a21*|a22|"
                             "a23|a24*|a25|a26|a27*|a28|a29|a30*";
  const std::string b = "b1|b2|b3*|b4|b5+", bGained = "b1|a5+|a6*|a7|b2|b3*|b4|b5+";
  struct TCase {
    const char* Undos;
    std::string A, B;
  };
  const TCase cases[] = {
      {"", aMoved, bGained},
      {",target,menu:Undo", aMoved, b},
      {",source,menu:Undo", a, bGained},
      {",target,menu:Undo,source,menu:Undo", a, b},
      {",source,menu:Undo,target,menu:Undo", a, b},
      // Nothing more to undo: the windows stay as they are.
      {",target,menu:Undo,menu:Undo,source,menu:Undo,menu:Undo", a, b},
  };
  int n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Undos);
    const fs::path dir = RunFolder("dragdrop-undo-" + std::to_string(n++));
    const TDemoOutcome run =
        RunCommands(dir, "--dragdrop --log", std::string("click:1:5,shift-click:1:7,drag-to:1:2") + c.Undos);
    ASSERT_TRUE(run.Run.Succeeded()) << run.Command << "\n" << run.Run.Output;
    EXPECT_EQ(LastLineOf(run.Run.Output, "A="), c.A);
    EXPECT_EQ(LastLineOf(run.Run.Output, "B="), c.B);
  }
}

// Two rows copied and pasted keep their amounts as they were written, thousand separators and
// signs and all: on the drag-and-drop page, which pastes its own cell format, as on the default
// page, which pastes the text.
TEST(DemoCommands, PastedRowsKeepTheirNumbersAsWritten) {
  struct TCase {
    const char* Page;
    const char* Actions;
    std::size_t FirstCol;   // the first column the copy took
  };
  const TCase cases[] = {
      {"--dragdrop", "click:1:1,shift-click:1:2,menu:Copy,click:1:4,menu:Paste", 1},
      {"--rows 50", "click:0:1,shift-click:3:2,menu:Copy,click:0:4,menu:Paste", 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Page);
    const fs::path dir = RunFolder(std::string("paste-numbers") + (c.Page + 1));
    std::ofstream(dir / "amounts.csv") << "Nr,Name,Betrag,Anteil\r\n"
                                          "1,x1,\"2,167,730.10\",\"-1,234\"\r\n"
                                          "2,x2,\"1,000\",0.5\r\n"
                                          "3,x3,12,7.25\r\n"
                                          "4,x4,,\r\n"
                                          "5,x5,,\r\n";
    const TDemoOutcome run = RunCommands(
        dir, c.Page, std::string("menu:Open CSV:DIR/amounts.csv,") + c.Actions + ",menu:Save as CSV:DIR/pasted.csv");
    ASSERT_TRUE(run.Run.Succeeded()) << run.Command << "\n" << run.Run.Output;
    const std::vector<std::string> rows = Lines(CsvRows(dir / "pasted.csv"));
    ASSERT_GE(rows.size(), 6u) << CsvRows(dir / "pasted.csv");
    EXPECT_EQ(Cells(rows[1]).at(2), "2,167,730.10") << rows[1];
    for (std::size_t r : {1u, 2u}) {
      const std::vector<std::string> copied = Cells(rows[r]), pasted = Cells(rows[r + 3]);
      ASSERT_EQ(pasted.size(), copied.size()) << rows[r + 3];
      for (std::size_t col = c.FirstCol; col < copied.size(); ++col) EXPECT_EQ(pasted[col], copied[col]) << r << " " << col;
    }
  }
}

// The filter edit row comes as a row of its own under the column titles, which stay; switched off
// it goes again and the rows come back.
TEST(DemoCommands, FilterEditRowComesUnderTheTitles) {
  const fs::path dir = RunFolder("filter-edit");
  const TDemoOutcome run =
      RunCommands(dir, "--filter --rows 30",
                  "menu:Save as CSV:DIR/before.csv,menu:Filter edit row,menu:Save as CSV:DIR/on.csv,"
                  "click:1:1,type:ta,key:enter,menu:Save as CSV:DIR/filtered.csv,"
                  "menu:Filter edit row,menu:Save as CSV:DIR/off.csv");
  ASSERT_TRUE(run.Run.Succeeded()) << run.Command << "\n" << run.Run.Output;
  const std::vector<std::string> before = Lines(CsvRows(dir / "before.csv"));
  ASSERT_EQ(before.size(), 31u);
  std::vector<std::string> on = before;
  on.insert(on.begin() + 1, "||");
  EXPECT_EQ(Lines(CsvRows(dir / "on.csv")), on);
  const std::vector<std::string> filtered = Lines(CsvRows(dir / "filtered.csv"));
  ASSERT_GE(filtered.size(), 3u);
  EXPECT_EQ(filtered[0], "Nr|Word|Amount");
  EXPECT_EQ(filtered[1], "|ta|");
  EXPECT_LT(filtered.size(), on.size());
  for (std::size_t i = 2; i < filtered.size(); ++i)
    EXPECT_NE(Cells(filtered[i]).at(1).find("ta"), std::string::npos) << filtered[i];
  EXPECT_EQ(Lines(CsvRows(dir / "off.csv")), before);
}

// The grid dropdown page and the print preview page offer the commands too, in their buttons and
// their context menu (the menu key): on the popup's grid and on the printed grid, whose preview
// then shows the change.
TEST(DemoCommands, DropDownAndPreviewPagesOfferTheCommands) {
  const fs::path dir = RunFolder("other-pages");
  for (const char* page : {"--griddropdown", "--print-preview"}) {
    SCOPED_TRACE(page);
    const TDemoOutcome menu = RunCommands(dir, page, "key:apps");
    ASSERT_TRUE(menu.Run.Succeeded()) << menu.Command << "\n" << menu.Run.Output;
    EXPECT_EQ(menu.Line("Menu"), "File  >|Edit  >|Rows  >|Sort  >|View  >") << menu.Run.Output;
    // The popup's rows come from its items when it first opens.
    const std::string opened = std::string(page) == "--griddropdown" ? "open,key:escape," : "";
    const TDemoOutcome saved =
        RunCommands(dir, std::string(page) + " --rows 30",
                    opened + "button:Sort by column,menu:Save as CSV:DIR/rows.csv");
    ASSERT_TRUE(saved.Run.Succeeded()) << saved.Command << "\n" << saved.Run.Output;
    const std::vector<std::string> rows = Lines(CsvRows(dir / "rows.csv"));
    ASSERT_EQ(rows.size(), 31u) << CsvRows(dir / "rows.csv");
    EXPECT_EQ(rows[0].substr(0, 9), "Nr|Person");
  }
  // The popup's rows sorted by a command: the popup shows them so.
  const TDemoOutcome sorted = RunCommands(
      dir, "--griddropdown --rows 30",
      "open,click:1:3,menu:Sort by column,menu:Sort by column,menu:Save as CSV:DIR/sorted.csv");
  ASSERT_TRUE(sorted.Run.Succeeded()) << sorted.Command << "\n" << sorted.Run.Output;
  const std::vector<std::string> people = Lines(CsvRows(dir / "sorted.csv"));
  ASSERT_EQ(people.size(), 31u);
  for (std::size_t r = 2; r < people.size(); ++r)
    EXPECT_GE(Cells(people[r - 1]).at(1), Cells(people[r]).at(1)) << "row " << r;
  // Landscape pages hold fewer rows each: the preview shows more of them, wider than high.
  const TDemoOutcome portrait = RunCommands(dir, "--print-preview", "next,prev");
  const TDemoOutcome landscape =
      RunCommands(dir, "--print-preview", "button:Print settings,menu:Print settings:Landscape");
  ASSERT_TRUE(portrait.Run.Succeeded() && landscape.Run.Succeeded())
      << portrait.Run.Output << landscape.Run.Output;
  EXPECT_GT(std::atoi(landscape.Field("Pages").c_str()), std::atoi(portrait.Field("Pages").c_str()));
  const std::string image = landscape.Field("Image");
  EXPECT_GT(std::atoi(image.c_str()), std::atoi(image.substr(image.find(',') + 1).c_str())) << image;
}

// Right to left the print preview is mirrored: its bar runs from the right edge, Previous first,
// and the page lies at the right of its box; back left to right all is as it was.
TEST(DemoCommands, RightToLeftMirrorsThePrintPreview) {
  const fs::path dir = RunFolder("preview-mirrored");
  const auto lefts = [](const TDemoOutcome& Run) {
    std::vector<int> v;
    std::istringstream in(Run.Field("Left"));
    for (std::string n; std::getline(in, n, ',');) v.push_back(std::atoi(n.c_str()));
    return v;
  };
  const TDemoOutcome plain = RunCommands(dir, "--print-preview", "");
  const TDemoOutcome mirrored = RunCommands(dir, "--print-preview", "menu:Right to left");
  const TDemoOutcome back = RunCommands(dir, "--print-preview", "menu:Right to left,menu:Right to left");
  ASSERT_TRUE(plain.Run.Succeeded() && mirrored.Run.Succeeded() && back.Run.Succeeded())
      << plain.Run.Output << mirrored.Run.Output << back.Run.Output;
  const std::vector<int> ltr = lefts(plain), rtl = lefts(mirrored);
  ASSERT_EQ(ltr.size(), 3u) << plain.Run.Output;
  ASSERT_EQ(rtl.size(), 3u) << mirrored.Run.Output;
  // Left to right: Previous, then Print; the page at the box's left margin.
  EXPECT_LT(ltr[0], ltr[1]);
  EXPECT_EQ(ltr[2], 8);
  // Right to left: Previous right of Print, the page away from the left margin.
  EXPECT_GT(rtl[0], rtl[1]) << mirrored.Run.Output;
  EXPECT_GT(rtl[2], 8) << mirrored.Run.Output;
  EXPECT_EQ(lefts(back), ltr) << back.Run.Output;
  // The printed page is the grid's, whichever way the preview reads.
  EXPECT_EQ(mirrored.Field("Pages"), plain.Field("Pages"));
}

// The nodes page: Move row up and down from the menu move a row among its node's rows.
TEST(DemoCommands, MoveRowFromTheMenuOnTheNodesPage) {
  const fs::path dir = RunFolder("nodes-move");
  const TDemoOutcome run = RunCommands(
      dir, "--nodes",
      "menu:Expand all,click:1:4,menu:Move row down,menu:Save as CSV:DIR/down.csv,"
      "menu:Move row up,menu:Move row up,menu:Save as CSV:DIR/up.csv");
  ASSERT_TRUE(run.Run.Succeeded()) << run.Command << "\n" << run.Run.Output;
  const auto items = [&dir](const char* File) {
    std::string s;
    const std::vector<std::string> rows = Lines(CsvRows(dir / File));
    for (std::size_t r = 1; r < rows.size() && r <= 6; ++r) s += Cells(rows[r]).at(1) + ";";
    return s;
  };
  EXPECT_EQ(items("down.csv"), "Group 1;Subgroup 1.1;Item 3;Item 5;Item 4;Item 6;");
  EXPECT_EQ(items("up.csv"), "Group 1;Subgroup 1.1;Item 4;Item 3;Item 5;Item 6;");
  EXPECT_EQ(Lines(CsvRows(dir / "up.csv")).size(), 201u);
}

// The Item column (1) of the rows a cells dump shows, the header left out, ";" between them.
std::string ShownItems(const fs::path& File) {
  std::string items;
  std::ifstream in(File, std::ios::binary);
  std::string line;
  for (bool header = true; std::getline(in, line); header = false) {
    if (header) continue;
    const std::size_t from = line.find('\t'), to = line.find('\t', from + 1);
    items += (items.empty() ? "" : ";") + line.substr(from + 1, to - from - 1);
  }
  return items;
}

// The first Count items of a group of the nodes page as they show with the group open (its
// subgroups open): "Group 1;Subgroup 1.1;Item 3;...".
std::string GroupItems(int Group, int Count) {
  std::string items;
  const int top = 1 + (Group - 1) * 20;
  for (int r = top, n = 0; n < Count; ++r, ++n) {
    std::string item = "Item " + std::to_string(r);
    if (r == top) item = "Group " + std::to_string(Group);
    for (const auto& [at, sub] : {std::pair{1, 1}, std::pair{7, 2}, std::pair{13, 3}})
      if (r == top + at) item = "Subgroup " + std::to_string(Group) + "." + std::to_string(sub);
    items += (items.empty() ? "" : ";") + item;
  }
  return items;
}

// The nodes page: Insert row and Remove rows inside a group, open or closed, change that group's
// rows alone; contracted again and opened, it shows every row it holds, and no other group goes
// into it.
TEST(DemoCommands, NodesPageRowCommandsChangeTheRowsOfTheirGroup) {
  const fs::path dir = RunFolder("nodes-rows");
  const std::string group1 = GroupItems(1, 20), group2 = GroupItems(2, 20);
  const std::string closed =
      "Group 1;Group 2;Group 3;Group 4;Group 5;Group 6;Group 7;Group 8;Group 9;Group 10";
  const std::string closedFrom2 = closed.substr(std::string("Group 1;").size());
  struct TCase {
    const char* Actions;
    std::string Shown;
  };
  const TCase cases[] = {
      // A row before Item 3 of the open group: closed and opened again, Group 1 ends with Item 20.
      {"menu:Expand all,click:1:3,menu:Insert row,menu:Contract all,click:1:1,key:right",
       "Group 1;Subgroup 1.1;;" + group1.substr(std::string("Group 1;Subgroup 1.1;").size()) + ";" +
           closedFrom2},
      // Item 3 goes: closed, Group 2 is still a group of its own; opened, every other row is back.
      {"menu:Expand all,click:1:3,menu:Remove rows,menu:Contract all", closed},
      {"menu:Expand all,click:1:3,menu:Remove rows,menu:Contract all,click:1:1,key:right",
       "Group 1;Subgroup 1.1;" + group1.substr(std::string("Group 1;Subgroup 1.1;Item 3;").size()) +
           ";" + closedFrom2},
      // A row inserted on a closed group's row opens the group as its first row.
      {"click:1:2,menu:Insert row", "Group 1;Group 2;;" +
                                        group2.substr(std::string("Group 2;").size()) + ";" +
                                        closed.substr(std::string("Group 1;Group 2;").size())},
      {"click:1:2,menu:Insert row,menu:Contract all,key:ctrl+home,key:down,key:right",
       "Group 1;Group 2;;" + group2.substr(std::string("Group 2;").size()) + ";" +
           closed.substr(std::string("Group 1;Group 2;").size())},
      // The row of a closed group goes; its rows stay, in view, its subgroups now groups.
      {"click:1:1,menu:Remove rows",
       group1.substr(std::string("Group 1;").size()) + ";" + closedFrom2},
      {"click:1:1,menu:Remove rows,menu:Contract all",
       "Subgroup 1.1;Subgroup 1.2;Subgroup 1.3;" + closedFrom2},
  };
  int n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Actions);
    const std::string file = "shown" + std::to_string(n++) + ".txt";
    const TDemoOutcome run =
        RunCommands(dir, "--nodes", std::string(c.Actions) + ",cells:DIR/" + file);
    ASSERT_TRUE(run.Run.Succeeded()) << run.Command << "\n" << run.Run.Output;
    EXPECT_EQ(ShownItems(dir / file), c.Shown);
  }
}

// The nodes page saves every row, the groups closed as they start or opened: Python's csv reads
// the page's 200 rows under the header, and the groups stay as they were. A user's file opened
// there, grouped and closed, is saved as whole as it is open.
TEST(DemoCommands, NodesPageSavesEveryRowWithItsGroupsClosed) {
  const fs::path dir = RunFolder("nodes-save");
  const TDemoOutcome run =
      RunCommands(dir, "--nodes",
                  "menu:Save as CSV:DIR/closed.csv,menu:Expand all,menu:Save as CSV:DIR/open.csv,"
                  "menu:Contract all,cells:DIR/after.txt");
  ASSERT_TRUE(run.Run.Succeeded()) << run.Command << "\n" << run.Run.Output;
  const std::vector<std::string> closed = Lines(CsvRows(dir / "closed.csv"));
  ASSERT_EQ(closed.size(), 201u) << CsvRows(dir / "closed.csv");
  EXPECT_EQ(closed, Lines(CsvRows(dir / "open.csv")));
  std::string items;
  for (std::size_t r = 1; r <= 20; ++r) items += (r > 1 ? ";" : "") + Cells(closed[r]).at(1);
  EXPECT_EQ(items, GroupItems(1, 20));
  EXPECT_EQ(Cells(closed[200]).at(1), "Item 200");
  EXPECT_EQ(run.Field("RowCount"), "11");
  EXPECT_EQ(run.Field("Contracted"), "1,2,3,4,5,6,7,8,9,10");

  std::ofstream(dir / "user.csv", std::ios::binary)
      << "Name,Ort,Betrag\r\nA,Bern,1\r\nB,Basel,2\r\nC,Bern,3\r\nD,Chur,4\r\nE,Basel,5\r\n";
  const TDemoOutcome user =
      RunCommands(dir, "--nodes",
                  "menu:Open CSV:DIR/user.csv,click:1:1,menu:Group,menu:Contract all,menu:Save as "
                  "CSV:DIR/user-closed.csv,"
                  "menu:Expand all,menu:Save as CSV:DIR/user-open.csv");
  ASSERT_TRUE(user.Run.Succeeded()) << user.Command << "\n" << user.Run.Output;
  // Grouping took Ort out of the rows: each row keeps its Name and Betrag.
  const std::string open = CsvRows(dir / "user-open.csv");
  const std::vector<std::string> lines = Lines(open);
  for (const char* row : {"A|1", "B|2", "C|3", "D|4", "E|5"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), row), lines.end()) << row << " in\n" << open;
  EXPECT_EQ(CsvRows(dir / "user-closed.csv"), open);
}

// Grouping, ungrouping, contracting and expanding on the grouping page (10 regions of 100 rows).
TEST(DemoCommands, GroupCommandsAsTheReportCountsThem) {
  const fs::path dir = RunFolder("group");
  struct TCase {
    const char* Actions;
    const char* RowCount;
    const char* Contracted;
    const char* GroupColumn;
  };
  const TCase cases[] = {
      {"menu:Expand all", "1021", "0", "2"},  // the header, 10 x (a group row, 100 rows, a summary)
      {"menu:Expand all,menu:Contract all", "21", "10", "2"},
      {"menu:Ungroup", "1001", "0", "-1"},
      {"menu:Ungroup,click:2:1,menu:Group,menu:Contract all", "", "10", "2"},
      // Amount shows in column 2 of the grid grouped on Region (row 2 is the first summary row);
      // grouped again, it is the column.
      {"click:2:2,menu:Group", "", "0", "3"},
      {"click:1:2,menu:Group", "", "0", "1"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Actions);
    const TDemoOutcome run = RunCommands(dir, "--group --rows 1000", c.Actions);
    ASSERT_TRUE(run.Run.Succeeded()) << run.Command << "\n" << run.Run.Output;
    if (*c.RowCount) {
      EXPECT_EQ(run.Field("RowCount"), c.RowCount) << run.Run.Output;
    }
    EXPECT_EQ(run.Field("Contracted"), c.Contracted) << run.Run.Output;
    EXPECT_EQ(run.Field("GroupColumn"), c.GroupColumn) << run.Run.Output;
  }
}

// The filter commands and the search footer's narrow-down mode on the filter page, by the rows it
// reports shown.
TEST(DemoCommands, FilterListsEditRowAndNarrowDownFilterTheRows) {
  const fs::path dir = RunFolder("filter");
  struct TCase {
    const char* Actions;
    const char* Field;
    const char* Expect;
  };
  const TCase cases[] = {
      // The page shows the value lists: the command takes them away, again brings them back; the
      // check lists come instead of them.
      {"menu:Filter lists,filter-button:1", "List", "0"},
      {"menu:Filter lists,menu:Filter lists,filter-button:1", "List", "1"},
      {"menu:Filter check lists,filter-button:1", "List", "1"},
      // Typed into the search footer in narrow-down mode: only rows holding "zoka" stay.
      {"menu:Narrow down,type:zoka", "Hidden", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Actions);
    const TDemoOutcome run = RunCommands(dir, "--filter --rows 200", c.Actions);
    ASSERT_TRUE(run.Run.Succeeded()) << run.Command << "\n" << run.Run.Output;
    if (*c.Expect) {
      EXPECT_EQ(run.Field(c.Field), c.Expect) << run.Run.Output;
    } else {
      EXPECT_GT(std::atoi(run.Field(c.Field).c_str()), 0) << run.Run.Output;
    }
  }
  // A saved file's rows: some of the 200 and not all, each holding the typed text.
  const auto expectEachHoldsZoka = [&dir](const char* Name) {
    const std::vector<std::string> rows = Lines(CsvRows(dir / Name));
    ASSERT_GT(rows.size(), 1u);
    EXPECT_LT(rows.size(), 201u);
    for (std::size_t i = 1; i < rows.size(); ++i)
      EXPECT_NE(rows[i].find("zoka"), std::string::npos) << rows[i];
  };
  // The narrowed rows as saved, on this page and on the search page.
  for (const char* page : {"--filter --rows 200", "--search --rows 200"}) {
    SCOPED_TRACE(page);
    const TDemoOutcome narrowed = RunCommands(dir, page, "menu:Narrow down,type:zoka,menu:Save as CSV:DIR/n.csv");
    ASSERT_TRUE(narrowed.Run.Succeeded()) << narrowed.Run.Output;
    expectEachHoldsZoka("n.csv");
  }
  // The filter edit row: a condition typed under the header keeps only rows that match it.
  const TDemoOutcome edited =
      RunCommands(dir, "--filter --rows 200",
                  "menu:Filter edit row,click:1:1,type:zoka,key:enter,menu:Save as CSV:DIR/e.csv");
  ASSERT_TRUE(edited.Run.Succeeded()) << edited.Run.Output;
  expectEachHoldsZoka("e.csv");
}

// The context menu: a right click shows the groups, the menu key too; the checked switches are
// marked in their group's menu.
TEST(DemoCommands, ContextMenuShowsTheGroupsAndTheSwitchesState) {
  const fs::path dir = RunFolder("menu");
  struct TCase {
    const char* Actions;
    const char* Menu;
  };
  const TCase cases[] = {
      {"right-click:1:2", "File  >|Edit  >|Rows  >|Sort  >|View  >"},
      {"click:1:2,key:apps", "File  >|Edit  >|Rows  >|Sort  >|View  >"},
      {"menu:Hints,menu:Footer panel,right-click:1:2,key:up,key:enter",
       "Look  >|Style preset  >|Zoom  >|Hints*|Balloons|Footer panel*|Right to left"},
      {"right-click:1:2,key:up,key:enter,key:down,key:down,key:down,key:enter",
       "Zoom in|Zoom out|Normal size"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Actions);
    const TDemoOutcome run = RunCommands(dir, SortPage, c.Actions);
    ASSERT_TRUE(run.Run.Succeeded()) << run.Command << "\n" << run.Run.Output;
    EXPECT_EQ(run.Line("Menu"), c.Menu) << run.Run.Output;
  }
}

// View commands that the report shows: zoom, and the look and style choices refusing unknown names.
TEST(DemoCommands, ViewChoicesApplyAndUnknownChoicesAreRefused) {
  const fs::path dir = RunFolder("view");
  const TDemoOutcome zoomed = RunCommands(dir, "--rows 100",
                                          "menu:Zoom:Zoom in,menu:Zoom:Zoom in,menu:Look:office2007,"
                                          "menu:Style preset:Office2019White");
  ASSERT_TRUE(zoomed.Run.Succeeded()) << zoomed.Command << "\n" << zoomed.Run.Output;
  EXPECT_EQ(zoomed.Field("Zoom"), "2") << zoomed.Run.Output;
  for (const char* wrong : {"menu:Look:Plaid", "menu:Style preset:Nothing", "menu:Zoom:Huge"}) {
    const TDemoOutcome run = RunCommands(dir, "--rows 100", wrong);
    EXPECT_TRUE(run.Run.Failed()) << wrong << "\n" << run.Run.Output;
  }
}

// The rows of an office file as Python's zipfile and ElementTree read them, a line per row with
// the cells apart by "|": a workbook's first sheet (its shared strings looked up, a number whose
// format is a date shown as that date, month/day/year) or a document's first table.
std::string OfficeRows(const fs::path& File) {
  const fs::path script = File.parent_path() / "office_rows.py";
  std::ofstream(script) << R"PY(import sys, zipfile, datetime, xml.etree.ElementTree as E
z = zipfile.ZipFile(sys.argv[1])
def text(e): return "".join(e.itertext())
if sys.argv[1].endswith(".xlsx"):
  m = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
  s = [text(i) for i in E.fromstring(z.read("xl/sharedStrings.xml")).iter(m + "si")]
  styles = E.fromstring(z.read("xl/styles.xml"))
  codes = {f.get("numFmtId"): f.get("formatCode") for f in styles.iter(m + "numFmt")}
  xfs = styles.find(m + "cellXfs")
  dated = [("y" in codes.get(x.get("numFmtId"), "").lower()) for x in xfs] if xfs is not None else []
  def cell(c):
    v = c.find(m + "v").text
    if c.get("t") == "s": return s[int(v)]
    if dated and dated[int(c.get("s", "0"))]:
      d = datetime.date(1899, 12, 30) + datetime.timedelta(days=float(v))
      return "%d/%d/%d" % (d.month, d.day, d.year)
    return v
  for r in E.fromstring(z.read("xl/worksheets/sheet1.xml")).iter(m + "row"):
    print("|".join(cell(c) for c in r.iter(m + "c")))
else:
  t = "{urn:oasis:names:tc:opendocument:xmlns:table:1.0}"
  for r in next(E.fromstring(z.read("content.xml")).iter(t + "table")).iter(t + "table-row"):
    print("|".join(text(c) for c in r.iter(t + "table-cell")))
)PY";
  return RunCommand("python3 '" + script.string() + "' '" + File.string() + "' 2>&1").Output;
}

// Save as workbook and as document through the office suite: Python reads every cell in the
// files; the workbook opened again brings back the cells a cut took away.
TEST(DemoCommands, OfficeFilesHoldEveryCellAndTheWorkbookOpensAgain) {
  if (!HaveCommands("soffice")) GTEST_SKIP() << "soffice (LibreOffice) is not installed";
  const fs::path dir = RunFolder("office");
  const TDemoOutcome run = RunCommands(
      dir, "--sort --rows 6",
      "menu:Save as CSV:DIR/before.csv,menu:Save as workbook:DIR/w.xlsx,"
      "menu:Save as document:DIR/d.odt,click:1:2,shift-click:3:3,menu:Cut,"
      "menu:Save as CSV:DIR/cut.csv,menu:Open workbook:DIR/w.xlsx,menu:Save as CSV:DIR/back.csv");
  ASSERT_TRUE(run.Run.Succeeded()) << run.Command << "\n" << run.Run.Output;
  const std::string before = CsvRows(dir / "before.csv");
  ASSERT_EQ(Lines(before).size(), 7u) << before;
  EXPECT_NE(CsvRows(dir / "cut.csv"), before);
  EXPECT_EQ(OfficeRows(dir / "w.xlsx"), before);
  EXPECT_EQ(OfficeRows(dir / "d.odt"), before);
  EXPECT_EQ(CsvRows(dir / "back.csv"), before);
}

// Print preview shows the pages Print makes; the search footer goes to the first row holding
// what is typed, as Python finds it; right to left puts the first column at the right.
TEST(DemoCommands, PreviewSearchFooterAndRightToLeftShowTheirEffect) {
  const fs::path dir = RunFolder("show");
  const std::string pdf = (dir / "out.pdf").string();
  const TDemoOutcome preview =
      RunCommands(dir, "--rows 200", "menu:Print settings:Printer: PDF file,menu:Print preview,menu:Print",
                  "ZELK_PRINTER_FILE='" + pdf + "' ");
  ASSERT_TRUE(preview.Run.Succeeded()) << preview.Command << "\n" << preview.Run.Output;
  const std::string shown = preview.Field("Preview");
  ASSERT_EQ(shown.substr(0, 2), "1/") << preview.Run.Output;
  EXPECT_GT(std::atoi(shown.substr(2).c_str()), 1) << "200 rows fit on one page";
  if (HaveCommands("pdfinfo")) {
    std::istringstream info(RunCommand("pdfinfo '" + pdf + "' 2>&1").Output);
    int pages = 0;
    for (std::string line; std::getline(info, line);)
      if (line.rfind("Pages:", 0) == 0) pages = std::atoi(line.substr(6).c_str());
    EXPECT_EQ(std::to_string(pages), shown.substr(2));
  }

  const TDemoOutcome saved = RunCommands(dir, "--rows 200", "menu:Save as CSV:DIR/rows.csv");
  ASSERT_TRUE(saved.Run.Succeeded()) << saved.Run.Output;
  const std::vector<std::string> rows = Lines(CsvRows(dir / "rows.csv"));
  for (const std::string typed : {"Thun", "Zeile 18", "Ben K"}) {
    SCOPED_TRACE(typed);
    std::size_t first = 1;
    while (first < rows.size() && rows[first].find(typed) == std::string::npos) ++first;
    ASSERT_LT(first, rows.size());
    const TDemoOutcome found = RunCommands(dir, "--rows 200", "menu:Search footer,type:" + typed);
    ASSERT_TRUE(found.Run.Succeeded()) << found.Run.Output;
    EXPECT_EQ(found.Field("Row"), std::to_string(first)) << found.Run.Output;
  }

  const TDemoOutcome ltr = RunCommands(dir, "--rows 20", "click:1:1");
  const TDemoOutcome rtl = RunCommands(dir, "--rows 20", "click:1:1,menu:Right to left");
  ASSERT_TRUE(ltr.Run.Succeeded() && rtl.Run.Succeeded()) << ltr.Run.Output << rtl.Run.Output;
  const int width = std::atoi(ltr.Field("ClientSize").c_str());
  EXPECT_LT(std::atoi(ltr.Field("CellRect").c_str()), width / 2) << ltr.Run.Output;
  EXPECT_GT(std::atoi(rtl.Field("CellRect").c_str()), width / 2) << rtl.Run.Output;
}

// The footer panel on the cells page: shown, it holds the last row (the sums of the progress and
// level columns) below the rows, out of the keys' reach; hidden, the sum row is a row like the
// others that Ctrl+End reaches. Either way the sums are those Python adds up from the saved rows.
TEST(DemoCommands, FooterPanelHoldsTheSumRowBelowTheRows) {
  const fs::path dir = RunFolder("footer");
  struct TCase {
    const char* Actions;
    bool Shown;
  };
  const TCase cases[] = {
      {"key:ctrl+end", true},
      {"menu:Footer panel,key:ctrl+end", false},
      {"menu:Footer panel,menu:Footer panel,key:ctrl+end", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Actions);
    const TDemoOutcome run =
        RunCommands(dir, "--cells --rows 20", std::string(c.Actions) + ",menu:Save as CSV:DIR/cells.csv");
    ASSERT_TRUE(run.Run.Succeeded()) << run.Command << "\n" << run.Run.Output;
    const std::string sums =
        RunCommand("python3 -c 'import csv,sys\n"
                   "rows = list(csv.reader(open(sys.argv[1], encoding=\"utf-8-sig\", newline=\"\")))\n"
                   "print(rows[-1][0], \"%.2f,%.2f\" % tuple(sum(float(r[c]) for r in rows[1:-1]) for c in (4, 5)))' '" +
                   (dir / "cells.csv").string() + "' 2>&1")
            .Output;
    EXPECT_EQ(sums, "Sum " + run.Field("Sums") + "\n");
    EXPECT_EQ(run.Field("Sums"), "1050.00,2100.00");
    // Ctrl+End goes to the sum row (row 21) only while no footer panel holds it.
    EXPECT_EQ(run.Field("Row") == "21", !c.Shown) << run.Run.Output;
  }
}

// Hints and balloons on the cells page, the pointer resting on a cell: a comment is the cell's
// hint; Hints shows a cell's whole text; Balloons shows a cell's text in a balloon, a cell
// without text none.
TEST(DemoCommands, HintsAndBalloonsShowWhereThePointerRests) {
  const fs::path dir = RunFolder("hints");
  struct TCase {
    const char* Actions;
    const char* Hint;
    const char* Balloon;
  };
  const TCase cases[] = {
      {"hover:1:5", "every fifth row", ""},
      {"hover:1:4", "", ""},
      {"hover:11:3", "", ""},
      {"menu:Hints,hover:11:3", "one 3|two|three|four", ""},
      {"menu:Hints,menu:Hints,hover:11:3", "", ""},
      {"menu:Balloons,hover:1:4", "", "1,4"},
      {"menu:Balloons,hover:2:6", "", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Actions);
    const TDemoOutcome run = RunCommands(dir, "--cells", c.Actions);
    ASSERT_TRUE(run.Run.Succeeded()) << run.Command << "\n" << run.Run.Output;
    EXPECT_EQ(run.Line("Hint"), c.Hint) << run.Run.Output;
    EXPECT_EQ(run.Field("Balloon"), c.Balloon) << run.Run.Output;
  }
}

// Print settings and Print: the page's own rows printed to the PDF file printer, landscape.
TEST(DemoCommands, PrintWritesThePagesRowsInTheChosenOrientation) {
  if (!HaveCommands("pdftotext pdfinfo")) GTEST_SKIP() << "poppler-utils are not installed";
  const fs::path dir = RunFolder("print");
  const std::string pdf = (dir / "out.pdf").string();
  const TDemoOutcome run =
      RunCommands(dir, SortPage,
                  "menu:Print settings:Printer: PDF file,menu:Print settings:Landscape,menu:Print",
                  "ZELK_PRINTER_FILE='" + pdf + "' ");
  ASSERT_TRUE(run.Run.Succeeded()) << run.Command << "\n" << run.Run.Output;
  const std::string text = RunCommand("pdftotext '" + pdf + "' - 2>&1").Output;
  EXPECT_NE(text.find("Amount"), std::string::npos) << text;
  EXPECT_NE(text.find("12"), std::string::npos) << text;
  std::istringstream info(RunCommand("pdfinfo '" + pdf + "' 2>&1").Output);
  double width = 0, height = 0;
  for (std::string line; std::getline(info, line);)
    if (line.rfind("Page size:", 0) == 0)
      std::sscanf(line.c_str(), "Page size: %lf x %lf", &width, &height);
  EXPECT_GT(width, height) << "not landscape";
}

}  // namespace demo_commands_test
