#pragma once
// The resident memory of the bench process, for benches that report what a step costs in memory.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// The resident memory of the process in MB: Field is "VmRSS:" (now) or "VmHWM:" (its peak).
inline double StatusMB(const char* Field) {
  long kb = 0;
  if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    const std::size_t n = std::strlen(Field);
    while (std::fgets(line, sizeof line, f))
      if (std::strncmp(line, Field, n) == 0) kb = std::strtol(line + n, nullptr, 10);
    std::fclose(f);
  }
  return static_cast<double>(kb) / 1024.0;
}

// The peak growth of resident memory over a step: the memory freed before it handed back to the
// system and the peak reset first, so that what an earlier step freed neither hides nor adds to it.
class TPeakGrowth {
public:
  TPeakGrowth() {
    malloc_trim(0);
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
      std::fputs("5", f);
      std::fclose(f);
    }
    FBefore = StatusMB("VmRSS:");
  }
  double MB() const { return StatusMB("VmHWM:") - FBefore; }

private:
  double FBefore = 0;
};

// Times Step once per iteration and reports the peak growth of resident memory over it as the
// counter "MB".
template <class TStep>
void TimeOnce(benchmark::State& State, TStep Step) {
  double mb = 0;
  for (auto _ : State) {
    State.PauseTiming();
    const TPeakGrowth growth;
    State.ResumeTiming();
    Step();
    mb = growth.MB();
  }
  State.counters["MB"] = mb;
}
