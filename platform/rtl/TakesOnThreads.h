#pragma once
// Work cut into takes and done on several threads: the caller's and others, each thread taking the
// next take as it gets through its own.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <memory>
#include <thread>
#include <type_traits>
#include <vector>

namespace threadtakes {

// Threads kept waiting for takes from one call of Run to the next, so that work cut into many
// rounds (a block of rows at a time) starts its threads once rather than every round.
class TTakeThreads {
public:
  // Threads threads (at least one): the caller's, numbered 0, and Threads - 1 started here,
  // numbered 1 on. A thread that cannot be started leaves its takes to the others.
  explicit TTakeThreads(std::size_t Threads) : FErrors(Threads == 0 ? 1 : Threads) {
    try {
      FOthers.reserve(FErrors.size() - 1);
      for (std::size_t t = 1; t < FErrors.size(); ++t) FOthers.emplace_back([this, t] { Serve(t); });
    } catch (...) {
      // The threads started take what the others would have.
    }
  }
  // Stops the threads and waits for them.
  ~TTakeThreads() {
    {
      std::lock_guard lock(FMutex);
      FStop = true;
    }
    FWake.notify_all();
    FOthers.clear();
  }
  TTakeThreads(const TTakeThreads&) = delete;
  TTakeThreads& operator=(const TTakeThreads&) = delete;

  // The threads asked for, the caller's among them.
  std::size_t Threads() const { return FErrors.size(); }

  // Does Work(Thread, Take) for every Take in 0 .. Takes - 1 on the threads, and returns once
  // every thread has stopped. Once a take has thrown, no thread starts another; the error of the
  // lowest-numbered thread that threw is raised on the caller's thread. One call at a time.
  template <class TWork>
  void Run(std::size_t Takes, TWork&& Work) {
    {
      std::lock_guard lock(FMutex);
      using TFunction = std::remove_reference_t<TWork>;
      FWork = const_cast<void*>(static_cast<const void*>(std::addressof(Work)));
      FCall = [](void* AWork, std::size_t Thread, std::size_t Take) { (*static_cast<TFunction*>(AWork))(Thread, Take); };
      FTakes = Takes;
      FNext = 0;
      FFailed = false;
      for (std::exception_ptr& error : FErrors) error = nullptr;
      FBusy = FOthers.size();
      ++FRound;
    }
    FWake.notify_all();
    TakeAll(0);
    {
      std::unique_lock lock(FMutex);
      FDone.wait(lock, [this] { return FBusy == 0; });
      FWork = nullptr;
    }
    for (const std::exception_ptr& error : FErrors)
      if (error) std::rethrow_exception(error);
  }

private:
  // Takes the next take until none is left or one has thrown.
  void TakeAll(std::size_t Thread) {
    try {
      for (std::size_t take = FNext++; take < FTakes && !FFailed.load(std::memory_order_relaxed); take = FNext++)
        FCall(FWork, Thread, take);
    } catch (...) {
      FErrors[Thread] = std::current_exception();
      FFailed = true;
    }
  }
  // A started thread: each round's takes, until stopped.
  void Serve(std::size_t Thread) {
    std::size_t seen = 0;
    for (;;) {
      {
        std::unique_lock lock(FMutex);
        FWake.wait(lock, [&] { return FStop || FRound != seen; });
        if (FStop) return;
        seen = FRound;
      }
      TakeAll(Thread);
      bool last = false;
      {
        std::lock_guard lock(FMutex);
        last = --FBusy == 0;
      }
      if (last) FDone.notify_one();
    }
  }

  std::mutex FMutex;
  std::condition_variable FWake, FDone;
  bool FStop = false;
  std::size_t FRound = 0;   // the calls of Run so far
  std::size_t FBusy = 0;    // started threads not through the round's takes yet
  void* FWork = nullptr;
  void (*FCall)(void*, std::size_t, std::size_t) = nullptr;
  std::size_t FTakes = 0;
  std::atomic<std::size_t> FNext{0};
  std::atomic<bool> FFailed{false};
  std::vector<std::exception_ptr> FErrors;   // by thread
  std::vector<std::jthread> FOthers;         // declared last: stopped and joined first
};

// Does Work(Thread, Take) for every Take in 0 .. Takes - 1 on Threads threads (at least one): the
// caller's, numbered 0, and Threads - 1 started for the call, numbered 1 on, as TTakeThreads::Run.
template <class TWork>
void RunTakes(std::size_t Threads, std::size_t Takes, TWork&& Work) {
  TTakeThreads threads(Threads);
  threads.Run(Takes, Work);
}

}  // namespace threadtakes
