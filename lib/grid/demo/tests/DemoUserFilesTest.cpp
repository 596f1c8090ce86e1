// A user's own CSV file (umlauts, emoji, flags, line breaks, quotes, commas, empty cells, written
// by Python's csv module) opened on the demo's pages through --actions menu:Open CSV: it opens
// into a clean grid, each command acts on the user's cells, and what the page saves is what
// Python expects the command to give, read back with Python's csv module.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lib/grid/demo/testsupport/DemoRun.h"
#include "platform/rtl/testsupport/Command.h"

namespace demo_user_files_test {

namespace fs = std::filesystem;

using demo_run::RunCommands;
using demo_run::RunFolder;
using demo_run::TDemoOutcome;

// The user's file: a header line and six rows; a cell with CR LF, one with LF alone (which the
// grid reads back as CR LF), a quote, commas, empty cells, characters outside the BMP, values with
// blanks before or after them (in the first, a middle and the last column; Python writes them
// unquoted) and a text wider than a column at first.
const char* const UserRows =
    "rows = [\n"
    " ['Name', 'Ort', 'Notiz', 'Betrag', 'Land'],\n"
    " ['  Müller', 'Zürich', 'Zeile 1\\r\\nZeile 2', '12.50', '  🇨🇭'],\n"
    " ['😀 Emoji', 'Bern', ' Er sagte \"Hallo\"', '7', ''],\n"
    " ['Komma, drin', 'Zürich', '', '100', '🇩🇪 '],\n"
    " ['Ärger', 'Basel', 'ß und ü, 😀', '3.25', '🇦🇹'],\n"
    " ['Öl', '', 'a\\nb\\r\\nc', '-4', ' 🇫🇷 Paris'],\n"
    " ['Eva', 'Luzern', 'x', '8', 'Ein Land, breiter als eine Spalte es anfangs ist'],\n"
    "]\n";

// Writes the user's file with Python's csv module, and the checker beside it: check.py ORIGINAL
// SAVED OP [ARGS] prints "same" when the saved file holds what OP makes of the original's rows
// (line breaks as CR LF), else both.
void WriteUserFile(const fs::path& Dir) {
  std::ofstream(Dir / "make.py") << "import csv\n"
                                 << UserRows
                                 << "with open('user.csv', 'w', encoding='utf-8', newline='') as f:\n"
                                    " csv.writer(f).writerows(rows)\n";
  std::ofstream(Dir / "check.py")
      << "import csv, re, sys\n"
         "def read(f): return list(csv.reader(open(f, encoding='utf-8-sig', newline='')))\n"
         "rows = [[re.sub('\\r?\\n', '\\r\\n', c) for c in r] for r in read(sys.argv[1])]\n"
         "saved = read(sys.argv[2])\n"
         "op, a = sys.argv[3], sys.argv[4:]\n"
         "head, body = rows[0], rows[1:]\n"
         "if op == 'same':\n"
         " want = rows\n"
         "elif op == 'replace':\n"
         " want = [head] + [[c.replace(a[0], a[1]) for c in r] for r in body]\n"
         "elif op == 'sort':\n"
         " k = int(a[0])\n"
         " want = [head] + sorted(body, key=lambda r: float(r[k]))\n"
         "elif op == 'block':\n"
         " c1, r1, c2, r2, tc, tr = map(int, a)\n"
         " want = [list(r) for r in rows]\n"
         " for r in range(r1, r2 + 1):\n"
         "  for c in range(c1, c2 + 1):\n"
         "   want[tr + r - r1][tc + c - c1] = rows[r][c]\n"
         "elif op == 'rows':\n"
         " want = [list(r) for r in rows]\n"
         " for i, r in enumerate(map(int, a[0].split(','))):\n"
         "  want[int(a[1]) + i] = list(rows[r])\n"
         "elif op == 'group':\n"
         " k = int(a[0])\n"
         " want = [head[:k] + head[k + 1:]]\n"
         " for v in sorted(set(r[k] for r in body)):\n"
         "  want.append(['', v] + [''] * (len(head) - 3))\n"
         "  want += [r[:k] + r[k + 1:] for r in sorted(body, key=lambda r: r[k:]) if r[k] == v]\n"
         "print('same' if saved == want else 'differs\\n%r\\n%r' % (saved, want))\n";
  const TCommandRun made = RunCommand("cd '" + Dir.string() + "' && python3 make.py 2>&1");
  EXPECT_TRUE(made.Succeeded()) << made.Output;
}

// What check.py says of saved.csv made from Original by Op.
std::string Check(const fs::path& Dir, const std::string& Op,
                  const std::string& Original = "user.csv") {
  return RunCommand("cd '" + Dir.string() + "' && python3 check.py " + Original + " saved.csv " +
                    Op + " 2>&1")
      .Output;
}

const char* const Pages[] = {"--rows 50", "--dragdrop", "--sort --rows 20", "--cells",
                             "--editors", "--texts",     "--group --rows 300", "--nodes"};

// Opened and saved unchanged, the file holds the user's cells and nothing of the page's: the same
// columns (none of the page's beside them), no made-up values in empty cells, line breaks kept.
TEST(DemoUserFiles, AUserFileOpensIntoACleanGridAndSavesAsItWasOnEveryPage) {
  int n = 0;
  for (const char* page : Pages) {
    SCOPED_TRACE(page);
    const fs::path dir = RunFolder("user-open-" + std::to_string(n++));
    WriteUserFile(dir);
    const TDemoOutcome run =
        RunCommands(dir, page, "menu:Open CSV:DIR/user.csv,menu:Save as CSV:DIR/saved.csv");
    ASSERT_TRUE(run.Run.Succeeded()) << run.Command << "\n" << run.Run.Output;
    EXPECT_EQ(Check(dir, "same"), "same\n");
  }
  // A file that is not there is refused, with its name.
  const fs::path dir = RunFolder("user-open-none");
  const TDemoOutcome none = RunCommands(dir, "--rows 50", "menu:Open CSV:DIR/none.csv");
  EXPECT_TRUE(none.Run.Failed()) << none.Run.Output;
  EXPECT_NE(none.Run.Output.find("Open CSV: No file"), std::string::npos) << none.Run.Output;
}

// Each command on the user's cells, saved: what Python makes of the user's rows by the same
// command. The user's file has no fixed column: cell (C, R) is the file's field C of line R.
TEST(DemoUserFiles, CommandsActOnTheUsersCells) {
  struct TCase {
    const char* Page;
    const char* Actions;
    const char* Op;  // check.py's OP and its ARGS
  };
  const TCase cases[] = {
      {"--rows 50", "menu:Find and replace:Zürich|Zug", "replace Zürich Zug"},
      {"--rows 50", "menu:Find and replace:😀|☺", "replace 😀 ☺"},
      // Betrag, picked by a click on one of its cells.
      {"--rows 50", "click:3:2,menu:Sort by column", "sort 3"},
      // A page that selects whole rows: the clicked cell's column, not the row's last one.
      {"--dragdrop", "click:3:2,menu:Sort by column", "sort 3"},
      // Sort > Sort by column from the context menu of a cell of the column.
      {"--dragdrop", "right-click:3:4,key:up,key:up,key:enter,key:down,key:enter", "sort 3"},
      {"--rows 50", "click:1:2,menu:Group", "group 1"},
      // A 2 x 2 block copied and pasted, by the commands and by the keys.
      {"--rows 50", "click:0:1,shift-click:1:2,menu:Copy,click:2:4,menu:Paste",
       "block 0 1 1 2 2 4"},
      {"--rows 50", "click:0:1,shift-click:1:2,key:ctrl+c,click:2:4,key:ctrl+v",
       "block 0 1 1 2 2 4"},
      // Rows picked apart still copy whole.
      {"--rows 50", "click:0:1,ctrl-click:0:3,menu:Copy,click:0:4,menu:Paste",
       "rows 1,3 4"},
      {"--rows 50", "menu:Right to left", "same"},
      // Grouping takes the undo steps along: the cells they name are no longer there.
      {"--rows 50", "click:1:2,menu:Copy,menu:Paste,menu:Group,menu:Undo", "group 1"},
      // Rows picked apart and cut are one undo step too.
      {"--rows 50", "click:0:1,ctrl-click:0:3,menu:Cut,menu:Undo", "same"},
      // The drag-and-drop page's paste (its own cell format) is one undo step: Undo takes back the
      // paste, also one that wrote the texts the cells held, and nothing before it.
      {"--dragdrop", "click:0:1,menu:Copy,click:0:3,menu:Paste,menu:Undo", "same"},
      {"--dragdrop", "menu:Find and replace:Bern|Bärn,click:0:2,menu:Copy,menu:Paste,menu:Undo",
       "replace Bern Bärn"},
      {"--nodes", "click:1:2,menu:Group", "group 1"},
      // The first column is not grouped on: Ungroup could not give it back.
      {"--group --rows 300", "click:0:2,menu:Group,menu:Ungroup", "same"},
      {"--rows 50", "click:0:2,menu:Group,menu:Ungroup", "same"},
  };
  int n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Page) + " " + c.Actions);
    const fs::path dir = RunFolder("user-command-" + std::to_string(n++));
    WriteUserFile(dir);
    const TDemoOutcome run =
        RunCommands(dir, c.Page,
                    std::string("menu:Open CSV:DIR/user.csv,") + c.Actions +
                        ",menu:Save as CSV:DIR/saved.csv");
    ASSERT_TRUE(run.Run.Succeeded()) << run.Command << "\n" << run.Run.Output;
    EXPECT_EQ(Check(dir, c.Op), "same\n");
  }
}

// A file dropped from a file manager onto the drag-and-drop page opens as File > Open CSV opens it:
// into a clean grid (none of the page's rows, colours or merges), its values as they are.
TEST(DemoUserFiles, AFileDroppedOpensAsOpenCsvOpensIt) {
  for (const char* window : {"source", "target"}) {
    SCOPED_TRACE(window);
    const fs::path dir = RunFolder(std::string("user-drop-") + window);
    WriteUserFile(dir);
    const TDemoOutcome run =
        RunCommands(dir, "--dragdrop",
                    std::string(window) + ",drop-file:1:2:DIR/user.csv,menu:Save as CSV:DIR/saved.csv");
    ASSERT_TRUE(run.Run.Succeeded()) << run.Command << "\n" << run.Run.Output;
    EXPECT_EQ(Check(dir, "same"), "same\n");
  }
}

// Opened, the columns are as wide as the user's texts: the long text's column wider than the
// grid's first width, the amounts' narrower.
TEST(DemoUserFiles, AUserFilesColumnsFitItsTexts) {
  const fs::path dir = RunFolder("user-widths");
  WriteUserFile(dir);
  for (const char* page : {"--rows 50", "--texts"}) {
    SCOPED_TRACE(page);
    const TDemoOutcome run = RunCommands(dir, page, "menu:Open CSV:DIR/user.csv");
    ASSERT_TRUE(run.Run.Succeeded()) << run.Command << "\n" << run.Run.Output;
    std::vector<int> widths;
    std::istringstream in(run.Field("ColWidths"));
    for (std::string w; std::getline(in, w, ',');) widths.push_back(std::stoi(w));
    ASSERT_EQ(widths.size(), 5u) << run.Run.Output;
    EXPECT_GT(widths[4], 200) << run.Run.Output;
    EXPECT_LT(widths[3], 64) << run.Run.Output;
  }
}

// The default page's own rows store what they show: a word replaced is replaced wherever it shows,
// and grouped by a column each of its values heads the rows that show it. The rows of the page's
// merged block are removed first (what a merge shows once its rows move is the merge's matter).
TEST(DemoUserFiles, DefaultPageCommandsActOnTheTextsItShows) {
  struct TCase {
    const char* Actions;
    const char* Op;
  };
  const TCase cases[] = {
      {"menu:Find and replace:Basel|Bâle", "replace Basel Bâle"},
      {"menu:Find and replace:Ben|Benno", "replace Ben Benno"},
      {"click:8:1,menu:Group", "group 8"},
      {"click:6:1,menu:Group", "group 6"},
  };
  int n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Actions);
    const fs::path dir = RunFolder("default-shown-" + std::to_string(n++));
    WriteUserFile(dir);
    const TDemoOutcome run = RunCommands(
        dir, "--rows 40",
        std::string("click:2:3,shift-click:2:4,menu:Remove rows,menu:Save as CSV:DIR/before.csv,") +
            c.Actions + ",menu:Save as CSV:DIR/saved.csv");
    ASSERT_TRUE(run.Run.Succeeded()) << run.Command << "\n" << run.Run.Output;
    EXPECT_EQ(Check(dir, c.Op, "before.csv"), "same\n");
  }
}

// Right to left, the default page's merged header and block stay merged and the grid mirrors them
// with the columns: the 2 x 2 block, made current by a click on any of its cells, stands where its
// left-to-right place mirrored about the grid's width puts it. The page's check boxes keep to the
// rows' own values either way.
TEST(DemoUserFiles, DefaultPageKeepsItsMergesRightToLeft) {
  struct TCase {
    const char* Actions;
    bool Mirrored;
  };
  const TCase cases[] = {
      {"click:5:3", false},
      {"menu:Right to left,click:6:4", true},
      {"menu:Right to left,click:5:3", true},
      {"menu:Right to left,menu:Right to left,click:6:4", false},
  };
  const fs::path dir = RunFolder("default-rtl");
  std::vector<int> leftToRight;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Actions);
    const TDemoOutcome run = RunCommands(dir, "--rows 30", c.Actions);
    ASSERT_TRUE(run.Run.Succeeded()) << run.Command << "\n" << run.Run.Output;
    EXPECT_EQ(run.Line("Merged"), "2,0|5,3") << run.Run.Output;
    EXPECT_EQ(run.Line("Checked"), "1,4,7,10,13,16,19,22") << run.Run.Output;
    // The block's cell is current, its rectangle the whole block.
    EXPECT_EQ(run.Field("Col"), "5");
    EXPECT_EQ(run.Field("Row"), "3");
    std::vector<int> rect;
    std::istringstream numbers(run.Field("CellRect") + "," + run.Field("ClientSize"));
    for (std::string n; std::getline(numbers, n, ',');) rect.push_back(std::stoi(n));
    ASSERT_EQ(rect.size(), 6u) << run.Run.Output;
    if (leftToRight.empty()) leftToRight = rect;
    const int width = rect[4];
    const int left = c.Mirrored ? width - leftToRight[2] : leftToRight[0];
    const int right = c.Mirrored ? width - leftToRight[0] : leftToRight[2];
    EXPECT_EQ(rect[0], left) << run.Run.Output;
    EXPECT_EQ(rect[2], right) << run.Run.Output;
    EXPECT_EQ(rect[1], leftToRight[1]);
    EXPECT_EQ(rect[3], leftToRight[3]);
    EXPECT_GT(rect[3] - rect[1], 30) << "two rows high";
  }
}

}  // namespace demo_user_files_test
