// Saving the default page as a workbook as the user waits for File > Save as workbook, against
// LibreOffice's own conversion of the same table, in the same run: the page's grid built as the
// page builds it (12 columns, a merged header, a merged block) at N rows.
//
//   SaveWorkbook/N:       SaveToXLS into a new .xlsx file; no office runs, so the save starts one
//                         (a profile of its own) and quits it, as for a user of the demo.
//   LibreOfficeConvert/N: the peer, the same rows saved as CSV by the grid (not timed), then
//                         `soffice --headless --convert-to xlsx` of that file with a profile of its
//                         own, as LibreOffice converts a table on its own.
//
// Each reports its peak memory: the bench process's growth over the save plus the largest sum of
// the resident memory of the processes it started (the office), sampled every 20 ms. Both
// workbooks must hold the same values: each is converted to CSV by LibreOffice (not timed, the
// values as stored, not as shown: the peer's CSV import takes "2.50" for 2.5 in the general
// format, where the grid's writes 2.5 in the format "0.00") and the two files compared.
//
// An .xlsx sheet holds 1,048,576 rows: the growth is measured from 300,000 to 1,000,000 rows.
//
//   flock /tmp/zelk-bench.lock build/release/bench/bench_neogrid_workbook_bench
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/lib_grid/DefaultPageCells.h"
#include "bench/support/PeakMemory.h"
#include "bench/support/RatioReporter.h"
#include "platform/rtl/ComObj.h"
#include "platform/win/Headless.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path BenchFolder() {
  const fs::path dir = fs::temp_directory_path() / "neogrid-bench-workbook";
  fs::create_directories(dir);
  return dir;
}

// The resident memory in MB of every process below this one (its children, theirs, ...).
double DescendantsMB() {
  std::map<long, long> parents;   // pid -> parent pid
  std::map<long, double> resident;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream status(entry.path() / "status");
    long ppid = -1;
    double kb = 0;
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("PPid:", 0) == 0) ppid = std::stol(line.substr(5));
      if (line.rfind("VmRSS:", 0) == 0) kb = std::stod(line.substr(6));
    }
    parents[std::stol(name)] = ppid;
    resident[std::stol(name)] = kb / 1024.0;
  }
  const long self = ::getpid();
  double total = 0;
  for (const auto& [pid, mb] : resident) {
    long up = parents[pid];
    for (int depth = 0; depth < 16 && up > 1 && up != self; ++depth) up = parents.count(up) ? parents[up] : -1;
    if (up == self) total += mb;
  }
  return total;
}

// The peak of the bench process's growth plus its descendants' memory while the object lives.
class TTreePeak {
public:
  TTreePeak() : FSampler([this] {
      while (!FDone) {
        const double now = DescendantsMB();
        if (now > FPeak) FPeak = now;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }) {}
  ~TTreePeak() { Stop(); }
  double Stop() {
    if (!FDone.exchange(true)) FSampler.join();
    return FOwn.MB() + FPeak;
  }

private:
  TPeakGrowth FOwn;
  std::atomic<bool> FDone{false};
  std::atomic<double> FPeak{0};
  std::thread FSampler;
};

// Runs a program to its end; its exit status (-1 when it could not be started).
int Run(const std::vector<std::string>& Args) {
  std::vector<char*> argv;
  for (const std::string& a : Args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// soffice --headless with a profile folder of its own, made new for the run and removed after it.
int Soffice(const std::vector<std::string>& Args) {
  const fs::path profile = BenchFolder() / "profile";
  fs::remove_all(profile);
  std::vector<std::string> all = {"soffice", "--headless", "--norestore", "-env:UserInstallation=file://" + profile.string()};
  all.insert(all.end(), Args.begin(), Args.end());
  const int status = Run(all);
  fs::remove_all(profile);
  return status;
}

// The values of a workbook's first sheet as LibreOffice writes them as CSV (as stored, not as shown).
std::string StoredValues(const fs::path& Workbook) {
  const fs::path out = BenchFolder() / "values";
  fs::remove_all(out);
  fs::create_directories(out);
  Soffice({"--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false", "--outdir", out.string(),
           Workbook.string()});
  std::ifstream in(out / Workbook.filename().replace_extension(".csv"), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The values each side wrote for a row count, compared once both have run.
std::map<std::pair<int, std::string>, std::string>& Written() {
  static std::map<std::pair<int, std::string>, std::string> written;
  return written;
}

void CompareWhenBothRan(benchmark::State& State, int Rows) {
  auto& written = Written();
  const auto ours = written.find({Rows, "ours"}), peer = written.find({Rows, "peer"});
  if (ours == written.end() || peer == written.end()) return;
  if (ours->second.empty() || ours->second != peer->second)
    State.SkipWithError("the workbooks hold different values");
}

void BM_SaveWorkbook(benchmark::State& State) {
  const Integer rows = static_cast<Integer>(State.range(0));
  const auto grid = gridbench::NewDefaultPageCells(rows);
  const fs::path file = BenchFolder() / ("ours-" + std::to_string(rows) + ".xlsx");
  double peak = 0;
  for (auto _ : State) {
    fs::remove(file);
    const auto start = std::chrono::steady_clock::now();
    TTreePeak memory;
    grid->SaveToXLS(UTF8ToString(file.string()), true);
    peak = memory.Stop();
    State.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  State.counters["peak_MB"] = peak;
  Written()[{static_cast<int>(rows), "ours"}] = StoredValues(file);
  CompareWhenBothRan(State, static_cast<int>(rows));
  State.SetLabel(std::to_string(rows) + " rows x 12 columns, office started by the save");
}

void BM_LibreOfficeConvert(benchmark::State& State) {
  const Integer rows = static_cast<Integer>(State.range(0));
  auto grid = gridbench::NewDefaultPageCells(rows);
  const fs::path csv = BenchFolder() / ("peer-" + std::to_string(rows) + ".csv");
  grid->SaveToCSV(UTF8ToString(csv.string()), true);
  grid.reset();
  const fs::path out = BenchFolder() / "converted";
  double peak = 0;
  for (auto _ : State) {
    fs::remove_all(out);
    const auto start = std::chrono::steady_clock::now();
    TTreePeak memory;
    if (Soffice({"--infilter=CSV:44,34,76,1", "--convert-to", "xlsx", "--outdir", out.string(), csv.string()}) != 0)
      State.SkipWithError("soffice failed");
    peak = memory.Stop();
    State.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  State.counters["peak_MB"] = peak;
  Written()[{static_cast<int>(rows), "peer"}] = StoredValues(out / csv.filename().replace_extension(".xlsx"));
  CompareWhenBothRan(State, static_cast<int>(rows));
  State.SetLabel(std::to_string(rows) + " rows x 12 columns, CSV converted by soffice");
}

}  // namespace

BENCHMARK(BM_SaveWorkbook)->Arg(300000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_LibreOfficeConvert)->Arg(300000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

int main(int argc, char** argv) {
  Headless::Use();
  RegisterOfficeServers();
  // A run at a million rows takes minutes: one repetition unless the command line asks for more.
  std::vector<char*> args(argv, argv + argc);
  std::string once = "--benchmark_repetitions=1";
  bool given = false;
  for (char* a : args) given = given || std::string(a).rfind("--benchmark_repetitions", 0) == 0;
  if (!given) args.push_back(once.data());
  const int status = RunWithRatios(static_cast<int>(args.size()), args.data(),
                                   {{"BM_SaveWorkbook", "BM_LibreOfficeConvert", "workbook"}});
  fs::remove_all(BenchFolder());
  return status;
}
