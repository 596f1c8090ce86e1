// The update killed (SIGKILL) at random moments, most of them while the first steps change the
// schema, and run again: every rerun ends with the schema and data of a run never stopped, and the
// engine's full validation finds nothing wrong with the file.
//
// ZELK_KILL_CYCLES sets the number of cycles (20 by default), ZELK_KILL_SEED the seed of the
// moments (fixed by default, so that a failing cycle can be run again).
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gmock/gmock.h>
#include <random>
#include <thread>

#include "UpdateFixture.h"
#include "platform/rtl/testsupport/Command.h"

extern char** environ;

namespace UpdateTest {

namespace {

using TKillClock = std::chrono::steady_clock;
using TSeconds = std::chrono::duration<double>;

// The script driver running on one database file, its standard output and error read through a
// pipe. The destructor kills a driver still running and waits for it.
class TKilledDriver {
public:
  explicit TKilledDriver(const String& Database) : FStart(TKillClock::now()) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
    FOutput = fds[0];
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    const std::string path = UTF8Encode(Database);
    char* argv[] = {const_cast<char*>(ZELK_SCRIPT_DRIVER), const_cast<char*>(path.c_str()), nullptr};
    const int failed = posix_spawn(&FPid, ZELK_SCRIPT_DRIVER, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (failed) throw std::runtime_error("cannot start the script driver");
  }
  ~TKilledDriver() {
    if (FPid > 0) {
      kill(FPid, SIGKILL);
      Wait();
    }
    if (FOutput >= 0) close(FOutput);
  }
  TKilledDriver(const TKilledDriver&) = delete;
  TKilledDriver& operator=(const TKilledDriver&) = delete;

  // Reads the output to its end, noting when each commit line arrived; then waits for the exit.
  int Finish() {
    while (ReadLine(-1)) {
    }
    return Wait();
  }
  // Kills the driver Delay after its Commits-th commit line arrived (0: after its start), unless
  // it ends before; then reads the rest of what it wrote. True when it was killed.
  bool KillAt(std::size_t Commits, TSeconds Delay) {
    double from = 0;
    for (;;) {
      if (CommitTimes.size() >= Commits) {
        if (from == 0) from = Commits ? CommitTimes[Commits - 1] : 0;
        const double left = from + Delay.count() - Elapsed();
        if (left <= 0) break;
        if (!ReadLine(static_cast<int>(left * 1000) + 1) && FOutput < 0) return Finish(), false;
      } else if (!ReadLine(-1) && FOutput < 0) {
        return Finish(), false;
      }
    }
    kill(FPid, SIGKILL);
    return WIFSIGNALED(Finish()) && WTERMSIG(FStatus) == SIGKILL;
  }

  std::string Output;
  std::vector<double> CommitTimes;   // seconds since the start

private:
  // Reads what arrives within TimeoutMs (-1: until a line is complete or the output ends); each
  // complete commit line gets its time. False on a timeout or at the end of the output (then
  // the pipe is closed and FOutput -1).
  bool ReadLine(int TimeoutMs) {
    if (FOutput < 0) return false;
    pollfd wait{FOutput, POLLIN, 0};
    if (poll(&wait, 1, TimeoutMs) <= 0) return false;
    char buffer[4096];
    const ssize_t n = read(FOutput, buffer, sizeof buffer);
    if (n <= 0) {
      close(FOutput);
      FOutput = -1;
      return false;
    }
    const double now = Elapsed();
    for (ssize_t i = 0; i < n; ++i) {
      FLine += buffer[i];
      if (buffer[i] != '\n') continue;
      if (FLine.rfind("commit ", 0) == 0) CommitTimes.push_back(now);
      Output += FLine;
      FLine.clear();
    }
    return true;
  }
  double Elapsed() const { return TSeconds(TKillClock::now() - FStart).count(); }
  int Wait() {
    if (FPid > 0) {
      while (waitpid(FPid, &FStatus, 0) < 0 && errno == EINTR) {
      }
      FPid = 0;
    }
    return FStatus;
  }

  TKillClock::time_point FStart;
  pid_t FPid = 0;
  int FOutput = -1;
  int FStatus = -1;
  std::string FLine;   // the part of a line read so far
};

// What the engine's full validation reports about the file; empty when it finds nothing.
std::string ValidationReport(const String& Database) {
  const TCommandRun run = RunCommand("gfix -v -full -user SYSDBA '" + UTF8Encode(Database) + "' 2>&1");
  return run.Succeeded() ? run.Output : "gfix failed: " + run.Output;
}

// Schema and data, or the error that describing them raised.
std::vector<std::string> DescribeOrError(const String& Database) {
  try {
    return Describe(Database);
  } catch (const Exception& e) {
    return {"cannot describe: " + UTF8Encode(e.Message)};
  }
}

unsigned long EnvNumber(const char* Name, unsigned long Default) {
  const char* value = std::getenv(Name);
  return value && *value ? std::strtoul(value, nullptr, 10) : Default;
}

}  // namespace

TEST(UpdateKill, ARerunAfterAKillAtARandomMomentLeavesASoundUpdatedFile) {
  ASSERT_TRUE(HaveCommands("gfix")) << "gfix (firebird3.0-utils) is needed";
  // Without COLDATEN, so that the first steps create five tables with keys.
  const String old = MakeOldDatabase({.Coldaten = false}, "_template");
  const String reference = CopyDatabase(old, "kill_reference");
  std::vector<double> commitTimes;
  {
    TKilledDriver whole(reference);
    ASSERT_EQ(whole.Finish(), 0) << whole.Output;
    commitTimes = whole.CommitTimes;
  }
  const std::vector<std::string> expected = Describe(reference);
  ASSERT_EQ(ValidationReport(reference), "");
  ASSERT_GT(commitTimes.size(), 12u);

  // Three moments in four fall while the first twelve steps make their tables and keys: after one
  // of the first twelve commits, at most the time the whole run took from there to the next one.
  // The rest fall anywhere in the first 3 s.
  constexpr std::size_t DDLCommits = 12;
  const unsigned long cycles = EnvNumber("ZELK_KILL_CYCLES", 20), seed = EnvNumber("ZELK_KILL_SEED", 20240611);
  std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::printf("seed %lu\n", seed);

  unsigned long damaged = 0;
  for (unsigned long n = 1; n <= cycles; ++n) {
    std::size_t after = 0;
    double delay = 0;
    if (unit(random) < 0.75) {
      after = std::uniform_int_distribution<std::size_t>(0, DDLCommits - 1)(random);
      delay = unit(random) * (commitTimes[after] - (after ? commitTimes[after - 1] : 0));
    } else {
      delay = unit(random) * 3.0;
    }
    const String db = CopyDatabase(old, "kill_" + std::to_string(n));
    std::size_t commitsBefore = 0;
    bool killed = false;
    {
      TKilledDriver run(db);
      killed = run.KillAt(after, TSeconds(delay));
      commitsBefore = run.CommitTimes.size();
    }
    TKilledDriver rerun(db);
    const int status = rerun.Finish();
    const std::vector<std::string> described = DescribeOrError(db);
    const std::string report = ValidationReport(db);
    const bool copyLeft = std::filesystem::exists(UTF8Encode(SafetyCopyName(db)));
    const bool sound = status == 0 && described == expected && report.empty() && !copyLeft;
    damaged += !sound;
    const std::string moment = std::to_string(delay) + " s after commit " + std::to_string(after) + " (" +
                               std::to_string(commitsBefore) + " commits made)";
    std::printf("cycle %lu: %s %s: %s\n", n, killed ? "killed" : "ended", moment.c_str(), sound ? "sound" : "DAMAGED");
    SCOPED_TRACE("cycle " + std::to_string(n) + ", killed " + moment);
    EXPECT_EQ(status, 0) << rerun.Output;
    EXPECT_EQ(described, expected);
    EXPECT_EQ(report, "");
    EXPECT_FALSE(copyLeft) << "the rerun left its safety copy";
    if (sound) std::filesystem::remove(UTF8Encode(db));
  }
  std::printf("%lu of %lu cycles damaged the file\n", damaged, cycles);
}

}  // namespace UpdateTest

namespace UpdateTest {

namespace {

// The script run once on the file with the safeguard's events recorded; the error it raised, if
// any, as text.
struct TGuardedRun {
  std::vector<TSafeguardEvent> Events;
  std::string Error;
};

TGuardedRun RunGuarded(const String& Database) {
  TGuardedRun run;
  TUpdateData data(Database);
  TUpdateComponents c = data.Components();
  c.OnSafeguard = [&](TSafeguardEvent Event, const String& Copy) {
    run.Events.push_back(Event);
    EXPECT_EQ(Copy, SafetyCopyName(Database));
  };
  try {
    RunUpdateScript(c);
    data.DBZelk->SetConnected(false);
  } catch (const Exception& e) {
    run.Error = UTF8Encode(e.Message);
  }
  return run;
}

bool CopyBeside(const String& Database) { return std::filesystem::exists(UTF8Encode(SafetyCopyName(Database))); }

}  // namespace

// A run copies the file first and removes the copy when it ends; a run that fails keeps it; the
// next run puts it back, so that what the failed run (or anyone since) changed is gone, and ends
// as a run on the untouched file does.
TEST(UpdateSafeguard, TheCopyOfAnUnfinishedRunIsPutBackAndGoesWhenTheUpdateEnds) {
  const String reference = MakeOldDatabase({}, "_reference");
  EXPECT_THAT(RunGuarded(reference).Events, ::testing::ElementsAre(seCopyMade));
  EXPECT_FALSE(CopyBeside(reference));
  const std::vector<std::string> expected = Describe(reference);

  const String db = MakeOldDatabase({}, "_unfinished");
  std::filesystem::copy_file(UTF8Encode(db), UTF8Encode(SafetyCopyName(db)));
  {
    DbTest::TConnection c(db);
    c.ExecCommit({u"CREATE TABLE HALBFERTIG (H_ID INTEGER)"});
  }
  const TGuardedRun restored = RunGuarded(db);
  EXPECT_THAT(restored.Events, ::testing::ElementsAre(seCopyRestored));
  EXPECT_EQ(restored.Error, "");
  EXPECT_FALSE(CopyBeside(db));
  EXPECT_EQ(Describe(db), expected);

  const String failing = MakeOldDatabase({.Objdaten = false}, "_failing");
  const TGuardedRun failed = RunGuarded(failing);
  EXPECT_THAT(failed.Events, ::testing::ElementsAre(seCopyMade));
  EXPECT_THAT(failed.Error, ::testing::HasSubstr("OBJDATEN"));
  EXPECT_TRUE(CopyBeside(failing));
}

// A file that a killed update (of a tool without the safeguard) left with the pages of a half-made
// table is refused before any change, with a message that names it and says how to repair it.
TEST(UpdateSafeguard, AFileWithTheRemainsOfAKilledTableIsRefusedUnchanged) {
  const String old = MakeOldDatabase({.Coldaten = false}, "_template");
  // Writes that wait for the disk make a table's commit long enough to be hit by a kill.
  ASSERT_TRUE(RunCommand("gfix -write sync -user SYSDBA '" + UTF8Encode(old) + "' 2>&1").Succeeded());
  std::vector<double> commitTimes;
  {
    TKilledDriver whole(CopyDatabase(old, "remains_reference"));
    ASSERT_EQ(whole.Finish(), 0) << whole.Output;
    commitTimes = whole.CommitTimes;
  }
  ASSERT_GT(commitTimes.size(), 4u);
  // Killed in the fourth commit, which makes the new KASDATEN, until a kill leaves its remains.
  const double gap = commitTimes[3] - commitTimes[2];
  String damaged;
  for (int attempt = 0; attempt < 40 && damaged.empty(); ++attempt) {
    const String db = CopyDatabase(old, "remains");
    {
      TKilledDriver run(db);
      run.KillAt(3, TSeconds(gap * (attempt % 10 + 0.5) / 10));
    }
    std::filesystem::remove(UTF8Encode(SafetyCopyName(db)));
    TUpdateData probe(db);
    probe.DBZelk->SetConnected(true);
    try {
      CheckNoTableRemains(*probe.DBZelk);
    } catch (const EDatabaseDamaged&) {
      damaged = db;
    }
  }
  ASSERT_FALSE(damaged.empty()) << "no kill left the remains of a table";

  const std::vector<std::string> before = Describe(damaged);
  const TGuardedRun refused = RunGuarded(damaged);
  EXPECT_THAT(refused.Events, ::testing::IsEmpty());
  EXPECT_THAT(refused.Error, ::testing::HasSubstr("„" + UTF8Encode(damaged) + "“ ist beschädigt"));
  EXPECT_THAT(refused.Error, ::testing::HasSubstr("gfix -mend"));
  EXPECT_THAT(refused.Error, ::testing::HasSubstr("Sicherungskopie"));
  EXPECT_EQ(Describe(damaged), before);
  EXPECT_FALSE(CopyBeside(damaged));
}

}  // namespace UpdateTest
