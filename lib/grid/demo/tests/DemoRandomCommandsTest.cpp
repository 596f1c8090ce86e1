// Random sequences of a page's commands on a user's CSV file (umlauts, emoji, flags, line breaks,
// quotes, commas, empty cells; on the page's own rows where the table says so), played headless
// through --actions: after every step the page
// writes the cells it shows (the cells action) and saves them as CSV; for a step that Undo takes
// back, Undo runs and the cells are written again. demo_random_check.py then reads the files as a
// user's tools would (Python's csv) and names each step whose save differs from the grid or whose
// Undo did not bring the cells back; the run itself must end well (the program lived through
// every step). Each page's commands are a line of the table below.
//
// ctest runs a fixed seed and a few steps per page; by hand, ZELK_DEMO_RANDOM_SEED=N and
// ZELK_DEMO_RANDOM_STEPS=N run others and longer (ZELK_DEMO_RANDOM_KNOWN=1 takes in the pages
// left out for a fault they still have) (the seed and the steps are printed on failure,
// and the folder of each run keeps its files and steps.txt).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "lib/grid/demo/testsupport/DemoRun.h"
#include "platform/rtl/testsupport/Command.h"

namespace demo_random_test {

namespace fs = std::filesystem;

// The user's file: a header row and rows of what people type.
const char* const UserCsv =
    "Name,Ort,Notiz,Betrag\r\n"
    "Jürgen Müller,Zürich,\"Grüße, \"\"Chef\"\"\",12.50\r\n"
    "Zoë 😀,Straße,\"Zeile 1\r\nZeile 2\",\r\n"
    "🇨🇭 Flagge,,\"a,b,c\",-3\r\n"
    "Ärger,Öl,,0\r\n"
    ",Ünterwegs,\"quoted \"\"x\"\"\",7\r\n"
    "Émile,\"Genève, CH\",🇩🇪🇫🇷 👩‍👩‍👧,1e3\r\n"
    "Ölçü,İzmir,\"eins\nzwei\",\r\n";

// A step of a page: the action and whether Undo takes it back.
struct TStep {
  std::string Action;
  bool Undone = false;
};

// Moving about and selecting, as the keys do.
const std::vector<TStep> Moves = {{"key:down"},       {"key:up"},         {"key:right"},
                                  {"key:left"},       {"key:ctrl+home"},  {"key:shift+down"},
                                  {"key:shift+right"}, {"key:end"},        {"key:pagedown"}};
// The commands that change cells in place, each one undo step.
const std::vector<TStep> CellEdits = {{"menu:Cut", true},
                                      {"menu:Paste", true},
                                      {"menu:Find and replace:ü|ue", true},
                                      {"menu:Find and replace:Zeile|Line", true},
                                      {"menu:Find and replace:😀|:-)", true}};
const std::vector<TStep> Edits = {{"menu:Copy"}, {"menu:Undo"}};
const std::vector<TStep> Rows = {
    {"menu:Insert row"},       {"menu:Remove rows"},  {"menu:Move row up"},   {"menu:Move row down"},
    {"menu:Hide rows"},        {"menu:Hide columns"}, {"menu:Show hidden"},   {"menu:Group"},
    {"menu:Ungroup"},          {"menu:Contract all"}, {"menu:Expand all"},    {"menu:Filter edit row"},
    {"menu:Filter lists"},     {"menu:Filter check lists"}, {"menu:Sort by column"},
    {"menu:Add sort column"}};
const std::vector<TStep> Views = {
    {"menu:Look:office2007"},  {"menu:Look:standard"}, {"menu:Style preset:Office2019White"},
    {"menu:Zoom:Zoom in"},     {"menu:Zoom:Normal size"}, {"menu:Hints"},
    {"menu:Balloons"},         {"menu:Footer panel"},   {"menu:Right to left"}};
// Saving in the other formats (DIR stands for the run's folder). An action holds no comma: commas
// part the actions.
const std::vector<TStep> Saves = {{"menu:Save as JSON:DIR/g.json"},
                                  {"menu:Save as XML:DIR/g.xml"},
                                  {"menu:Save as HTML:DIR/g.html"},
                                  {"menu:Save as cell text:DIR/g.txt"},
                                  {"menu:Save as fixed width:DIR/g.fix"},
                                  {"menu:Save as binary:DIR/g.bin"}};

std::vector<TStep> Joined(std::initializer_list<const std::vector<TStep>*> Lists) {
  std::vector<TStep> all;
  for (const std::vector<TStep>* l : Lists) all.insert(all.end(), l->begin(), l->end());
  return all;
}

// A page: its options, the steps drawn for it, and whether the run starts by opening the user's
// file (else it plays on the page's own rows).
struct TPageSteps {
  std::string Name, Options;
  std::vector<TStep> Steps;
  bool OpensFile = true;
  // A fault the page still has that the run finds at once: the page is left out of the run unless
  // ZELK_DEMO_RANDOM_KNOWN=1 asks for it.
  const char* KnownFault = nullptr;
};

const std::vector<TPageSteps>& Pages() {
  static const std::vector<TStep> every = Joined({&Moves, &CellEdits, &Edits, &Rows, &Views, &Saves});
  // The nodes page saves every row and column, those out of view too: its steps here take none out
  // of view, so that its saves hold what it shows (its own run below plays closed groups against a
  // model of them).
  static const std::vector<TStep> inView = [] {
    std::vector<TStep> steps;
    for (const TStep& s : every)
      if (s.Action != "menu:Hide rows" && s.Action != "menu:Hide columns" &&
          s.Action != "menu:Contract all")
        steps.push_back(s);
    return steps;
  }();
  static const std::vector<TPageSteps> pages = {
      {"default", "--rows 20", every},       {"texts", "--texts", every},
      {"cells", "--cells --rows 20", every}, {"filter", "--filter --rows 20", every},
      {"nodes", "--nodes", inView},          {"search", "--search --rows 20", every},
      {"sort", "--sort --rows 20", every},   {"group", "--group --rows 20", every},
      {"editors", "--editors", every},       {"clipboard", "--clipboard", every},
      {"dragdrop", "--dragdrop", every},
  };
  return pages;
}

unsigned long Setting(const char* Name, unsigned long Default) {
  const char* v = std::getenv(Name);
  return v && *v ? std::strtoul(v, nullptr, 10) : Default;
}

// The actions of one run: the file opened, then Steps random steps, each followed by the cells
// written and the save (and Undo with the cells again for an undone step). Steps.txt gets a line
// per step for the check.
std::string Actions(const TPageSteps& Page, unsigned long Seed, unsigned long Steps, const fs::path& Dir,
                    std::string& Listed) {
  std::mt19937 random(static_cast<std::mt19937::result_type>(Seed));
  std::uniform_int_distribution<std::size_t> pick(0, Page.Steps.size() - 1);
  const auto written = [](unsigned long N) {
    const std::string n = std::to_string(N);
    return ",cells:DIR/s" + n + ".txt,menu:Save as CSV:DIR/s" + n + ".csv";
  };
  const std::string start = Page.OpensFile ? "menu:Open CSV:DIR/user.csv" : "menu:Zoom:Normal size";
  std::string actions = start + written(0);
  Listed = "0\t" + start + "\t0\n";
  for (unsigned long i = 1; i <= Steps; ++i) {
    const TStep& step = Page.Steps[pick(random)];
    actions += "," + step.Action + written(i);
    if (step.Undone) actions += ",menu:Undo,cells:DIR/u" + std::to_string(i) + ".txt";
    Listed += std::to_string(i) + "\t" + step.Action + "\t" + (step.Undone ? "1" : "0") + "\n";
  }
  for (std::size_t at; (at = actions.find("DIR")) != std::string::npos;) actions.replace(at, 3, Dir.string());
  return actions;
}

TEST(DemoRandomCommands, EveryPageLivesSavesWhatItShowsAndUndoesItsCellCommands) {
  const unsigned long seed = Setting("ZELK_DEMO_RANDOM_SEED", 20261215);
  const unsigned long steps = Setting("ZELK_DEMO_RANDOM_STEPS", 8);
  const std::string checker = (fs::path(__FILE__).parent_path() / "demo_random_check.py").string();
  for (std::size_t p = 0; p < Pages().size(); ++p) {
    const TPageSteps& page = Pages()[p];
    if (page.KnownFault && !Setting("ZELK_DEMO_RANDOM_KNOWN", 0)) {
      std::printf("left out: the %s page: %s\n", page.Name.c_str(), page.KnownFault);
      continue;
    }
    const unsigned long pageSeed = seed + p;
    SCOPED_TRACE(page.Name + " seed " + std::to_string(pageSeed) + " steps " + std::to_string(steps));
    // A folder per page and seed: runs of other seeds side by side keep theirs.
    const fs::path dir = fs::path(ZELK_TEST_OUTPUT) / "demo-random" / (page.Name + "-" + std::to_string(pageSeed));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "user.csv", std::ios::binary) << UserCsv;
    std::string listed;
    const std::string actions = Actions(page, pageSeed, steps, dir, listed);
    std::ofstream(dir / "steps.txt", std::ios::binary) << listed;
    const std::string command = LeakSuppressions() + "ZELK_BACKEND=headless '" + std::string(ZELK_NEOGRID_DEMO) +
                                "' " + page.Options + " --actions '" + actions + "' 2>&1";
    const TCommandRun run = RunCommand(command);
    EXPECT_TRUE(run.Succeeded()) << command << "\n" << run.Output;
    const TCommandRun check = RunCommand("python3 '" + checker + "' '" + dir.string() + "' 2>&1");
    EXPECT_TRUE(check.Succeeded() && check.Output.empty()) << check.Output << "\n" << command;
  }
}

// Undo and Redo after the rows were narrowed, hidden or filtered since the step: rounds of a cell
// command (Find and replace, Cut), then the rows narrowed down (the search footer, one filter level
// a key), hidden or filtered, then Undo, everything shown again and the cells written; on the
// default page then the rows narrowed again, Ctrl+Y, and the cells written. Each Undo must bring
// back the cells before its command, each Redo those after it, with no error on the way (an error
// box would stop the headless run: it is cut short and fails).
namespace undo_between {

struct TUndoPage {
  std::string Name, Options;
  bool OpensFile, Redo;
};

// The actions of Rounds rounds; DIR stands for the run's folder, the files of round N end in N.
std::string UndoActions(unsigned long Seed, unsigned long Rounds, const TUndoPage& Page) {
  std::mt19937 random(static_cast<std::mt19937::result_type>(Seed));
  const auto pick = [&](std::size_t N) { return std::uniform_int_distribution<std::size_t>(0, N - 1)(random); };
  const std::vector<std::string> edits = {"menu:Find and replace:e|É", "menu:Find and replace:É|e",
                                          "menu:Find and replace:ü|ue", "menu:Find and replace:a|@", "menu:Cut"};
  const std::vector<std::string> letters = {"e", "a", "r", "n", "ü"};
  bool narrowing = false;
  // The rows narrowed down by a key typed into the search footer, hidden, or narrowed and hidden.
  const auto outOfView = [&] {
    std::string a;
    for (std::size_t n = 1 + pick(2); n > 0; --n) {
      if (pick(3) == 0) {
        a += ",menu:Hide rows";
        continue;
      }
      // The footer's box takes the keys: the command shows it in narrowing mode and focuses it
      // (given twice when on: once to searching, once back).
      a += narrowing ? ",menu:Narrow down,menu:Narrow down" : ",menu:Narrow down";
      narrowing = true;
      a += ",type:" + letters[pick(letters.size())];
    }
    return a;
  };
  std::string actions = Page.OpensFile ? "menu:Open CSV:DIR/user.csv" : "menu:Zoom:Normal size";
  for (unsigned long i = 1; i <= Rounds; ++i) {
    const std::string n = std::to_string(i);
    actions += ",menu:Show hidden,cells:DIR/a" + n + ".txt," + edits[pick(edits.size())] + ",cells:DIR/e" + n + ".txt";
    actions += outOfView() + ",menu:Undo,menu:Show hidden,cells:DIR/u" + n + ".txt";
    if (Page.Redo) actions += outOfView() + ",key:ctrl+y,menu:Show hidden,cells:DIR/r" + n + ".txt";
  }
  return actions;
}

std::string FileText(const fs::path& File) {
  std::ifstream in(File, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace undo_between

TEST(DemoRandomCommands, UndoAndRedoBringTheCellsBackWhateverWasNarrowedHiddenOrFilteredSince) {
  using namespace undo_between;
  const unsigned long seed = Setting("ZELK_DEMO_RANDOM_SEED", 20261218);
  const unsigned long rounds = Setting("ZELK_DEMO_RANDOM_STEPS", 6);
  const std::vector<TUndoPage> pages = {{"default", "--rows 20", false, true},
                                        {"user-file", "--rows 20", true, true},
                                        {"filter", "--filter --rows 20", false, false},
                                        {"search", "--search --rows 20", false, false}};
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const TUndoPage& page = pages[p];
    const unsigned long pageSeed = seed + p;
    SCOPED_TRACE(page.Name + " seed " + std::to_string(pageSeed) + " rounds " + std::to_string(rounds));
    const fs::path dir = fs::path(ZELK_TEST_OUTPUT) / "demo-random-undo" / (page.Name + "-" + std::to_string(pageSeed));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "user.csv", std::ios::binary) << UserCsv;
    std::string actions = UndoActions(pageSeed, rounds, page);
    for (std::size_t at; (at = actions.find("DIR")) != std::string::npos;) actions.replace(at, 3, dir.string());
    // An error box waits for a click that never comes: the run is cut short instead.
    const std::string command = LeakSuppressions() + "timeout 600 env ZELK_BACKEND=headless '" +
                                std::string(ZELK_NEOGRID_DEMO) + "' " + page.Options + " --actions '" + actions + "' 2>&1";
    const TCommandRun run = RunCommand(command);
    ASSERT_TRUE(run.Succeeded()) << command << "\n" << run.Output;
    EXPECT_EQ(run.Output.find("neogrid_demo:"), std::string::npos) << run.Output;
    for (unsigned long i = 1; i <= rounds; ++i) {
      const std::string n = std::to_string(i);
      const std::string before = FileText(dir / ("a" + n + ".txt")), after = FileText(dir / ("e" + n + ".txt"));
      ASSERT_FALSE(before.empty()) << "round " << n;
      // A command that changed nothing left no step: its Undo took back the one before.
      if (after != before) {
        EXPECT_EQ(FileText(dir / ("u" + n + ".txt")), before) << "round " << n << " Undo";
      }
      if (page.Redo) {
        EXPECT_EQ(FileText(dir / ("r" + n + ".txt")), after) << "round " << n << " Redo";
      }
    }
  }
}

}  // namespace demo_random_test

// The nodes page's own rows (10 groups of a group row and three subgroups, every group closed)
// under random Insert row and Remove rows on rows inside open and closed groups, Contract all,
// Expand all and a group opened or closed by Right and Left, played against a plain model of the
// groups: after every step the rows shown are the model's, and Save as CSV (the groups as they
// are) holds every row of the model; the last file saved opens again with every row.
namespace demo_random_nodes_test {

namespace fs = std::filesystem;

// A row of the model: its Item text ("" for an inserted row), and for a node its rows and state.
struct TModelRow {
  std::string Text;
  bool Node = false, Contracted = false;
  std::vector<TModelRow> Rows;
};
using TModelRows = std::vector<TModelRow>;

// The page as it starts: in each group of 20 rows the group row, then three subgroups of 6, 6
// and 7 rows (each its own row and its items); the groups contracted.
TModelRows PageModel() {
  TModelRows groups;
  for (int g = 0; g < 10; ++g) {
    const int top = 1 + g * 20;
    TModelRow group{"Group " + std::to_string(g + 1), true, true, {}};
    int at = top + 1;
    for (int sub = 0; sub < 3; ++sub) {
      const int span = sub == 2 ? 7 : 6;
      TModelRow node{
          "Subgroup " + std::to_string(g + 1) + "." + std::to_string(sub + 1), true, false, {}};
      for (int r = at + 1; r < at + span; ++r)
        node.Rows.push_back({"Item " + std::to_string(r), false, false, {}});
      group.Rows.push_back(node);
      at += span;
    }
    groups.push_back(group);
  }
  return groups;
}

// The texts of the rows in view (a contracted node shows its own row only), or of every row.
void ModelTexts(const TModelRows& Rows, bool Shown, std::vector<std::string>& Texts) {
  for (const TModelRow& r : Rows) {
    Texts.push_back(r.Text);
    if (!Shown || !r.Contracted) ModelTexts(r.Rows, Shown, Texts);
  }
}

std::vector<std::string> ModelTexts(const TModelRows& Rows, bool Shown) {
  std::vector<std::string> texts;
  ModelTexts(Rows, Shown, texts);
  return texts;
}

// Where the shown row N (0 the first) sits: its list and place there.
struct TModelPlace {
  TModelRows* List = nullptr;
  std::size_t At = 0;
};

bool FindShown(TModelRows& Rows, int& N, TModelPlace& Place) {
  for (std::size_t i = 0; i < Rows.size(); ++i) {
    if (N-- == 0) {
      Place = {&Rows, i};
      return true;
    }
    if (!Rows[i].Contracted && FindShown(Rows[i].Rows, N, Place)) return true;
  }
  return false;
}

TModelPlace ShownPlace(TModelRows& Rows, int N) {
  TModelPlace place;
  FindShown(Rows, N, place);
  return place;
}

// Contracting a node leaves every node inside it expanded; expanding shows its rows as they were.
void OpenNested(TModelRows& Rows) {
  for (TModelRow& r : Rows) {
    r.Contracted = false;
    OpenNested(r.Rows);
  }
}

// Insert row: on a node row the first row of its block, the node open; else a row before it.
void ModelInsert(TModelRows& Rows, int N) {
  const TModelPlace p = ShownPlace(Rows, N);
  TModelRow& row = (*p.List)[p.At];
  if (row.Node) {
    row.Contracted = false;
    row.Rows.insert(row.Rows.begin(), TModelRow{});
  } else {
    p.List->insert(p.List->begin() + static_cast<std::ptrdiff_t>(p.At), TModelRow{});
  }
}

// Remove rows of one row: a node row's rows stay in its place.
void ModelRemove(TModelRows& Rows, int N) {
  const TModelPlace p = ShownPlace(Rows, N);
  TModelRows kept = std::move((*p.List)[p.At].Rows);
  const auto at = p.List->erase(p.List->begin() + static_cast<std::ptrdiff_t>(p.At));
  p.List->insert(at, kept.begin(), kept.end());
}

void ModelContractAll(TModelRows& Rows) {
  for (TModelRow& r : Rows) {
    if (!r.Node) continue;
    r.Contracted = true;
    OpenNested(r.Rows);
  }
}

void ModelSetState(TModelRows& Rows, int N, bool Contracted) {
  const TModelPlace p = ShownPlace(Rows, N);
  TModelRow& row = (*p.List)[p.At];
  row.Contracted = Contracted;
  if (Contracted) OpenNested(row.Rows);
}

// Column 1 (the Item) of every line but the header of a cells dump (TAB between the cells).
std::vector<std::string> DumpedItems(const fs::path& File) {
  std::vector<std::string> items;
  std::ifstream in(File, std::ios::binary);
  std::string line;
  for (bool header = true; std::getline(in, line); header = false) {
    if (header) continue;
    const std::size_t from = line.find('\t'), to = line.find('\t', from + 1);
    items.push_back(from == std::string::npos ? std::string()
                                              : line.substr(from + 1, to - from - 1));
  }
  return items;
}

// Column 1 of every row but the header of a CSV file, as Python's csv reads it.
std::vector<std::string> SavedItems(const fs::path& File) {
  std::vector<std::string> items;
  const std::vector<std::string> rows = demo_run::Lines(demo_run::CsvRows(File));
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const std::size_t from = rows[i].find('|'), to = rows[i].find('|', from + 1);
    items.push_back(from == std::string::npos ? rows[i] : rows[i].substr(from + 1, to - from - 1));
  }
  return items;
}

std::string Joined(const std::vector<std::string>& Items) {
  std::string s;
  for (const std::string& i : Items) s += (s.empty() ? "" : ";") + i;
  return s;
}

TEST(DemoRandomCommands, NodesPageRowCommandsKeepTheGroupsAndSaveEveryRow) {
  const unsigned long seed = demo_random_test::Setting("ZELK_DEMO_RANDOM_SEED", 20261218);
  const unsigned long steps = demo_random_test::Setting("ZELK_DEMO_RANDOM_STEPS", 30);
  SCOPED_TRACE("seed " + std::to_string(seed) + " steps " + std::to_string(steps));
  const fs::path dir =
      fs::path(ZELK_TEST_OUTPUT) / "demo-random" / ("nodes-rows-" + std::to_string(seed));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
  TModelRows model = PageModel();
  std::vector<std::vector<std::string>> shown{ModelTexts(model, true)},
      every{ModelTexts(model, false)};
  std::vector<std::string> listed{"start"};
  const auto written = [&dir](std::size_t N) {
    const std::string n = std::to_string(N);
    return ",cells:" + (dir / ("s" + n + ".txt")).string() +
           ",menu:Save as CSV:" + (dir / ("s" + n + ".csv")).string();
  };
  std::string actions = "menu:Zoom:Normal size" + written(0);
  for (unsigned long i = 1; i <= steps; ++i) {
    // A row near the top, reached by the keys (two clicks on one place would be a double click).
    const int near = std::min<int>(15, static_cast<int>(ModelTexts(model, true).size()));
    const int n = std::uniform_int_distribution<int>(0, near - 1)(random);
    std::string at = "key:ctrl+home";
    for (int k = 0; k < n; ++k) at += ",key:down";
    const TModelPlace place = ShownPlace(model, n);
    const bool node = (*place.List)[place.At].Node;
    std::string step;
    switch (std::uniform_int_distribution<int>(0, 9)(random)) {
      case 0:
      case 1:
      case 2:
        step = at + ",menu:Insert row";
        ModelInsert(model, n);
        break;
      case 3:
      case 4:
      case 5:
        step = at + ",menu:Remove rows";
        ModelRemove(model, n);
        break;
      case 6:
        step = "menu:Contract all";
        ModelContractAll(model);
        break;
      case 7:
        step = "menu:Expand all";
        OpenNested(model);
        break;
      default:
        // Right opens the node of the current row, Left closes it; on another row they only move.
        if (!node) {
          step = "menu:Contract all";
          ModelContractAll(model);
        } else {
          const bool close = std::uniform_int_distribution<int>(0, 1)(random) == 1;
          step = at + (close ? ",key:left" : ",key:right");
          ModelSetState(model, n, close);
        }
    }
    actions += "," + step + written(i);
    listed.push_back(step);
    shown.push_back(ModelTexts(model, true));
    every.push_back(ModelTexts(model, false));
  }
  // The last save opened again as a user's file: its rows are the grid's.
  const fs::path last = dir / ("s" + std::to_string(steps) + ".csv");
  actions += ",menu:Open CSV:" + last.string() + ",cells:" + (dir / "opened.txt").string();
  std::ofstream(dir / "steps.txt", std::ios::binary) << Joined(listed);
  const std::string command = LeakSuppressions() + "ZELK_BACKEND=headless '" +
                              std::string(ZELK_NEOGRID_DEMO) + "' --nodes --actions '" + actions +
                              "' 2>&1";
  const TCommandRun run = RunCommand(command);
  ASSERT_TRUE(run.Succeeded()) << command << "\n" << run.Output;
  for (std::size_t i = 0; i <= steps; ++i) {
    SCOPED_TRACE("step " + std::to_string(i) + ": " + listed[i]);
    const std::string n = std::to_string(i);
    ASSERT_EQ(Joined(DumpedItems(dir / ("s" + n + ".txt"))), Joined(shown[i])) << "the rows shown";
    ASSERT_EQ(Joined(SavedItems(dir / ("s" + n + ".csv"))), Joined(every[i])) << "the rows saved";
  }
  EXPECT_EQ(Joined(DumpedItems(dir / "opened.txt")), Joined(every[steps]));
}

}  // namespace demo_random_nodes_test
