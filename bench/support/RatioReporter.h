#pragma once
// The console report, then per measure the CPU time of ours over the peer's: each pair names the
// benchmark function of ours and of the peer, runs are matched by their arguments, and with
// repetitions the medians are compared. Coloured only on a terminal, so a saved report reads as text.
#include <benchmark/benchmark.h>
#include <unistd.h>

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
      for (const TRatioPair& p : FPairs) {
        if (f == p.Ours) FOurs[p.Label + args] = r.GetAdjustedCPUTime();
        if (f == p.Peer) FPeer[p.Label + args] = r.GetAdjustedCPUTime();
      }
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [name, ours] : FOurs)
      if (const auto peer = FPeer.find(name); peer != FPeer.end() && peer->second > 0)
        GetOutputStream() << name << ": ours / peer (CPU time) = " << ours / peer->second << "x\n";
  }

private:
  std::vector<TRatioPair> FPairs;
  std::map<std::string, double> FOurs, FPeer;
};
