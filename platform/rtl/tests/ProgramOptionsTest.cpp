// A small program's options checked before it starts: --help from the table, bad arguments refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/ProgramOptions.h"

namespace program_options_test {

// What one call left behind: the returned status and the text caught from each output stream.
struct TRun {
  int Status;
  std::string Out, Err;
};

// Puts a full path in front as the program name; the expected texts say only "some-demo", so the
// folder has to be stripped. Both streams are captured around the call and both captures are ended
// before returning, which lets the next call start new ones.
TRun Check(std::vector<const char*> AArguments, bool AOperands = false) {
  AArguments.insert(AArguments.begin(), "/usr/bin/some-demo");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // The vector has no closing null pointer, so the argument count is the only bound on the array.
  const int status = CheckProgramOptions(static_cast<int>(AArguments.size()), AArguments.data(),
                                         "some-demo: what it shows.",
                                         {{"--rows", "N", "N rows\nfilled"}, {"--log", nullptr, "says what happens"}},
                                         AOperands);
  const std::string out = testing::internal::GetCapturedStdout();
  return {status, out, testing::internal::GetCapturedStderr()};
}

TEST(ProgramOptions, HelpPrintsTheTableAndEndsTheProgram) {
  // Help wins even after a valid option and goes to standard output. The second line of a
  // description is indented to the column where the first begins.
  const TRun run = Check({"--rows", "5", "--help"});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out,
            "some-demo: what it shows.\n\n"
            "usage: some-demo [--rows N] [--log]\n\n"
            "  --rows N  N rows\n"
            "            filled\n"
            "  --log     says what happens\n"
            "  --help    prints this help\n");
  EXPECT_EQ(Check({"-h"}).Status, 0);
}

TEST(ProgramOptions, GoodArgumentsLetTheProgramRunAndBadOnesAreRefused) {
  struct TCase {
    std::vector<const char*> Arguments;
    bool Operands;
    int Status;
    const char* Says;
  };
  // Status -1 means the program should go on, 2 that it was refused. "-3" right after --rows is
  // taken as its value, not as an unknown option, and plain words pass only where operands are
  // allowed.
  const TCase cases[] = {
      {{}, false, -1, ""},
      {{"--rows", "-3", "--log"}, false, -1, ""},
      {{"--log", "page-1", "page-2"}, true, -1, ""},
      {{"--rows"}, false, 2, "some-demo: option --rows needs a value (N)\n"},
      {{"--lines", "5"}, false, 2, "some-demo: unknown option '--lines'\n"},
      {{"stray"}, false, 2, "some-demo: unexpected argument 'stray'\n"},
  };
  for (const TCase& c : cases) {
    const TRun run = Check(c.Arguments, c.Operands);
    EXPECT_EQ(run.Status, c.Status) << run.Err;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test; the usage line may follow the message.
    EXPECT_EQ(run.Err.rfind(c.Says, 0), 0u) << run.Err;
    if (c.Status == 2) {
      EXPECT_NE(run.Err.find("usage: some-demo [--rows N] [--log]"), std::string::npos) << run.Err;
    }
    EXPECT_EQ(run.Out, "");
  }
}

}  // namespace program_options_test
