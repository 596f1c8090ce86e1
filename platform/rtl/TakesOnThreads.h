#pragma once
// Work cut into takes and done on several threads: the caller's and others started for the call,
// each thread taking the next take as it gets through its own.
#include <atomic>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace threadtakes {

// Does Work(Thread, Take) for every Take in 0 .. Takes - 1 on Threads threads (at least one): the
// caller's, numbered 0, and Threads - 1 started for the call, numbered 1 on. Once a take has
// thrown, no thread starts another; the error of the lowest-numbered thread that threw is raised on
// the caller's thread once every thread has stopped. A thread that cannot be started leaves its
// takes to the others.
template <class TWork>
void RunTakes(std::size_t Threads, std::size_t Takes, TWork&& Work) {
  if (Threads == 0) Threads = 1;
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::vector<std::exception_ptr> errors(Threads);
  auto work = [&](std::size_t Thread) {
    try {
      for (std::size_t take = next++; take < Takes && !failed.load(std::memory_order_relaxed); take = next++)
        Work(Thread, take);
    } catch (...) {
      errors[Thread] = std::current_exception();
      failed = true;
    }
  };
  {
    std::vector<std::jthread> others;
    try {
      others.reserve(Threads - 1);
      for (std::size_t t = 1; t < Threads; ++t) others.emplace_back(work, t);
    } catch (...) {
      // The threads started take what the others would have.
    }
    work(0);
  }
  for (const std::exception_ptr& error : errors)
    if (error) std::rethrow_exception(error);
}

}  // namespace threadtakes
