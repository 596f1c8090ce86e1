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

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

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
  static const std::vector<TPageSteps> pages = {
      {"default", "--rows 20", every},
      {"texts", "--texts", every},
      {"cells", "--cells --rows 20", every},
      {"filter", "--filter --rows 20", every},
      {"nodes", "--nodes", every},
      {"search", "--search --rows 20", every},
      {"sort", "--sort --rows 20", every},
      {"group", "--group --rows 20", every},
      {"editors", "--editors", every},
      {"clipboard", "--clipboard", every},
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

}  // namespace demo_random_test
