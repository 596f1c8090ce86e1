#include "platform/rtl/TakesOnThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <vector>

// Every take is done once, by a thread of those asked for, whatever the threads and takes.
TEST(TakesOnThreads, EveryTakeIsDoneOnceByAThreadAskedFor) {
  struct TCase {
    std::size_t Threads, Takes;
  };
  for (const TCase c : {TCase{0, 0}, {1, 0}, {0, 7}, {1, 5}, {4, 3}, {3, 1000}, {8, 100000}}) {
    std::vector<std::atomic<int>> done(c.Takes);
    std::atomic<std::size_t> highestThread{0};
    threadtakes::RunTakes(c.Threads, c.Takes, [&](std::size_t Thread, std::size_t Take) {
      ++done[Take];
      std::size_t seen = highestThread.load();
      while (Thread > seen && !highestThread.compare_exchange_weak(seen, Thread)) {
      }
    });
    for (std::size_t t = 0; t < c.Takes; ++t) ASSERT_EQ(done[t].load(), 1) << c.Threads << " threads, take " << t;
    EXPECT_LT(highestThread.load(), std::max<std::size_t>(c.Threads, 1)) << c.Threads << " threads";
  }
}

// A take that throws: its error reaches the caller, and only once every take begun has ended.
TEST(TakesOnThreads, AnErrorIsRaisedOnTheCallerOnceEveryTakeBegunHasEnded) {
  for (const std::size_t threads : {1, 2, 8}) {
    std::atomic<int> begun{0}, ended{0};
    try {
      threadtakes::RunTakes(threads, 10000, [&](std::size_t, std::size_t Take) {
        ++begun;
        if (Take == 50) {
          ++ended;
          throw std::runtime_error("take 50");
        }
        ++ended;
      });
      ADD_FAILURE() << "no error with " << threads << " threads";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "take 50");
    }
    EXPECT_EQ(begun.load(), ended.load()) << threads << " threads";
    // A thread that met the error begins no other take (with others, those already past the check
    // may still begin theirs).
    if (threads == 1) {
      EXPECT_EQ(begun.load(), 51);
    }
  }
}

// Threads kept from one round to the next: every round's takes are done once each, by a thread of
// those asked for, whatever the rounds before (one of them failing) left.
TEST(TakesOnThreads, KeptThreadsDoEveryRoundsTakesOnceAfterAnError) {
  for (const std::size_t threads : {0, 1, 3, 8}) {
    threadtakes::TTakeThreads kept(threads);
    EXPECT_EQ(kept.Threads(), std::max<std::size_t>(threads, 1));
    for (const std::size_t takes : {0, 1, 5, 2000, 3, 100000, 7}) {
      std::vector<std::atomic<int>> done(takes);
      std::atomic<bool> strangeThread{false};
      kept.Run(takes, [&](std::size_t Thread, std::size_t Take) {
        ++done[Take];
        if (Thread >= kept.Threads()) strangeThread = true;
      });
      for (std::size_t t = 0; t < takes; ++t) ASSERT_EQ(done[t].load(), 1) << threads << " threads, take " << t;
      EXPECT_FALSE(strangeThread.load()) << threads << " threads";
      // A round that fails between the others: its error reaches the caller once its takes begun
      // have ended, and the next round starts clean.
      std::atomic<int> begun{0}, ended{0};
      EXPECT_THROW(kept.Run(takes + 1, [&](std::size_t, std::size_t Take) {
        ++begun;
        ++ended;
        if (Take == takes) throw std::runtime_error("last take");
      }),
                   std::runtime_error);
      EXPECT_EQ(begun.load(), ended.load());
    }
  }
}
