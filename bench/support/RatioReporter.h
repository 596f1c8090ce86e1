#pragma once
// The console report, then per measure the CPU time of ours over the peer's (the time a step took
// by its own measure where the benchmark times it manually): each pair names the
// benchmark function of ours and of the peer, runs are matched by their arguments, and with
// repetitions the medians are compared. Coloured only on a terminal, so a saved report reads as text.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

struct TRatioPair {
  std::string Ours, Peer, Label;
};

class TRatioReporter : public benchmark::ConsoleReporter {
public:
  explicit TRatioReporter(std::vector<TRatioPair> Pairs)
      : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular), FPairs(std::move(Pairs)) {}

  void ReportRuns(const std::vector<Run>& Reports) override {
    ConsoleReporter::ReportRuns(Reports);
    for (const Run& r : Reports) {
      const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      if (!median && r.repetitions > 1) continue;
      const std::string& f = r.run_name.function_name;
      const std::string args = r.run_name.args.empty() ? "" : "/" + r.run_name.args;
      // A step timed by the benchmark itself (in a process of its own, say) has no CPU time here.
      const double time = r.run_name.time_type == "manual_time" ? r.GetAdjustedRealTime() : r.GetAdjustedCPUTime();
      for (const TRatioPair& p : FPairs) {
        if (f == p.Ours) FOurs[p.Label + args] = time;
        if (f == p.Peer) FPeer[p.Label + args] = time;
      }
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [name, ours] : FOurs)
      if (const auto peer = FPeer.find(name); peer != FPeer.end() && peer->second > 0)
        GetOutputStream() << name << ": ours / peer (CPU time; a manually timed step's own time) = " << ours / peer->second << "x\n";
  }

private:
  std::vector<TRatioPair> FPairs;
  std::map<std::string, double> FOurs, FPeer;
};

// Runs the benchmarks of the command line with each repetition of ours and the peer's interleaved
// at random in the one process (five repetitions unless the command line gives its own count and
// order), then reports the ratios of Pairs.
inline int RunWithRatios(int argc, char** argv, std::vector<TRatioPair> Pairs) {
  std::vector<char*> args(argv, argv + argc);
  std::string repetitions = "--benchmark_repetitions=5", interleave = "--benchmark_enable_random_interleaving=true";
  auto given = [&](const char* Flag) {
    return std::any_of(args.begin(), args.end(), [&](const char* a) { return std::strncmp(a, Flag, std::strlen(Flag)) == 0; });
  };
  if (!given("--benchmark_repetitions")) args.push_back(repetitions.data());
  if (!given("--benchmark_enable_random_interleaving")) args.push_back(interleave.data());
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  TRatioReporter reporter(std::move(Pairs));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
