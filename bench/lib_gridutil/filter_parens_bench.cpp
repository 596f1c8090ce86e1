// Filter and narrowing expressions of 2,000,000 characters made of parentheses, as a hostile
// filter text or a pasted one may be: each evaluated once against a cell text
// (EvalFilterExpression) and compiled once (CompileFilterExpression, what the filter and the
// narrowing do before they match rows). Next to them, the limit of the machine for the same
// input: one pass that pairs every parenthesis with a stack, the least any reading of the groups
// must do.
//
//   build/release/bench/bench_filter_parens_bench
#include <benchmark/benchmark.h>

#include <vector>

#include "lib/gridutil/NeoGridUtilFilter.h"

namespace {

constexpr std::size_t Length = 2000000;

// 0: "(((...(A*" open parentheses before an operand; 1: "((...(A*)...))" nested; 2: "(C*)|(C*)|..."
// side by side; 3: "((((...)))" half open, half closed, no operand.
String Expression(int Kind) {
  switch (Kind) {
    case 0: return String(Length - 2, u'(') + u"A*";
    case 1: return String(Length / 2 - 1, u'(') + u"A*" + String(Length / 2 - 1, u')');
    case 2: {
      String s;
      while (s.size() + 5 <= Length) s += u"(C*)|";
      return s + u"A*";
    }
    default: return String(Length / 2, u'(') + String(Length / 2, u')');
  }
}

const char* KindName(int Kind) {
  static const char* const names[] = {"open", "nested", "side by side", "open then closed"};
  return names[Kind];
}

void BM_EvalFilterExpression(benchmark::State& State) {
  const String expression = Expression(static_cast<int>(State.range(0)));
  for (auto _ : State) benchmark::DoNotOptimize(EvalFilterExpression(expression, u"Apple", false));
  State.SetLabel(KindName(static_cast<int>(State.range(0))));
}

void BM_CompileFilterExpression(benchmark::State& State) {
  const String expression = Expression(static_cast<int>(State.range(0)));
  for (auto _ : State) {
    const TCompiledFilter compiled = CompileFilterExpression(expression, false);
    benchmark::DoNotOptimize(MatchCompiled(compiled, u"Apple"));
  }
  State.SetLabel(KindName(static_cast<int>(State.range(0))));
}

// The machine's limit: every '(' paired with its ')' in one pass.
void BM_PairParenthesesOnce(benchmark::State& State) {
  const String expression = Expression(static_cast<int>(State.range(0)));
  for (auto _ : State) {
    std::vector<std::size_t> open, close(expression.size(), 0);
    for (std::size_t i = 0; i < expression.size(); ++i) {
      if (expression[i] == u'(') {
        open.push_back(i);
      } else if (expression[i] == u')' && !open.empty()) {
        close[open.back()] = i;
        open.pop_back();
      }
    }
    benchmark::DoNotOptimize(close.data());
  }
  State.SetLabel(KindName(static_cast<int>(State.range(0))));
}

}  // namespace

BENCHMARK(BM_EvalFilterExpression)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CompileFilterExpression)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PairParenthesesOnce)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
