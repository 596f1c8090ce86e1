#pragma once
// Runs the grid demo headless from a test, its --actions scripted (menu:NAME runs a command), and
// reads what it reported and the CSV files it saved the way other programs do (Python's csv).
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/rtl/testsupport/Command.h"

namespace demo_run {

namespace fs = std::filesystem;

// A folder of its own under the test output for each run's files.
inline fs::path RunFolder(const std::string& Name) {
  const fs::path dir = fs::path(ZELK_TEST_OUTPUT) / "demo-commands" / Name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

struct TDemoOutcome {
  TCommandRun Run;
  std::string Command;
  // The report's KEY=VALUE words.
  std::string Field(const std::string& Key) const {
    std::istringstream words(Run.Output);
    for (std::string word; words >> word;)
      if (word.rfind(Key + "=", 0) == 0) return word.substr(Key.size() + 1);
    return {};
  }
  // The rest of the report's line that starts with KEY= (a value with spaces), empty without one.
  std::string Line(const std::string& Key) const {
    std::istringstream lines(Run.Output);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind(Key + "=", 0) == 0) return line.substr(Key.size() + 1);
    return {};
  }
};

// Runs the demo headless on Page with the actions (DIR in them stands for the run's folder) and
// --report; Env goes before the command.
inline TDemoOutcome RunCommands(const fs::path& Dir, const std::string& Page, std::string Actions,
                                const std::string& Env = {}) {
  for (std::size_t at; (at = Actions.find("DIR")) != std::string::npos;)
    Actions.replace(at, 3, Dir.string());
  TDemoOutcome out;
  out.Command = LeakSuppressions() + Env + "ZELK_BACKEND=headless '" +
                std::string(ZELK_NEOGRID_DEMO) + "' " + Page + " --report --screenshot '" +
                (Dir / "shot.png").string() + "' --actions '" + Actions + "' 2>&1";
  out.Run = RunCommand(out.Command);
  return out;
}

// What Python's csv module reads from a file the demo saved: a line per row, cells apart by "|".
inline std::string CsvRows(const fs::path& File) {
  return RunCommand(
             "python3 -c 'import csv,sys\n"
             "for r in csv.reader(open(sys.argv[1], encoding=\"utf-8-sig\", newline=\"\")): "
             "print(\"|\".join(r))' '" +
             File.string() + "' 2>&1")
      .Output;
}

inline std::vector<std::string> Lines(const std::string& Text) {
  std::vector<std::string> lines;
  std::istringstream in(Text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace demo_run
