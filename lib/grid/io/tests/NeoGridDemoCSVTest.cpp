// The grid demo's CSV switches from outside, without a display: a file loaded and dumped cell by
// cell, written back and read again, a given delimiter, and the errors it reports.
#include <gtest/gtest.h>

#include "lib/grid/io/testsupport/GridFileTestSupport.h"
#include "platform/rtl/testsupport/Command.h"

namespace demo_csv_test {

class GridDemoCSV : public GridFileTest {
protected:
  // The demo's standard output; with Errors its standard error too.
  TCommandRun Demo(const std::string& Arguments, bool Errors = false) {
    return RunCommand("env -u DISPLAY " + LeakSuppressions() + "'" + std::string(ZELK_NEOGRID_DEMO) + "' " + Arguments +
                      (Errors ? " 2>&1" : " 2>/dev/null"));
  }
  std::string File(const std::string& Name) const { return "'" + (Folder / Name).string() + "'"; }
};

TEST_F(GridDemoCSV, LoadsDumpsAndWritesBack) {
  Write("in.csv", "name;note\r\n\"Meier, A.\";\"two\r\nlines\"\r\nback\\slash;\"tab\there\"\r\n");
  const TCommandRun dump = Demo("--load-csv " + File("in.csv") + " --dump-cells --save-csv " + File("out.csv"));
  ASSERT_TRUE(dump.Succeeded()) << dump.Output;
  EXPECT_EQ(dump.Output, "name\tnote\nMeier, A.\ttwo\\r\\nlines\nback\\\\slash\ttab\\there\n");
  // Written back with the default delimiter.
  EXPECT_EQ(Bytes("out.csv"), "\xEF\xBB\xBFname,note\r\n\"Meier, A.\",\"two\vlines\"\r\nback\\slash,tab\there\r\n");

  const TCommandRun again = Demo("--load-csv " + File("out.csv") + " --dump-cells");
  ASSERT_TRUE(again.Succeeded()) << again.Output;
  EXPECT_EQ(again.Output, dump.Output);
}

// The dump prints every character a cell holds, a NUL too, and the rest of the row after it; a
// file without a byte-order mark whose bytes are UTF-8 reads as UTF-8.
TEST_F(GridDemoCSV, DumpPrintsWholeTexts) {
  Write("nul.csv", std::string("a\0b,\xC3\x84pfel\r\nnext,\xF0\x9F\x98\x80\r\n", 23));
  const TCommandRun dump = Demo("--load-csv " + File("nul.csv") + " --dump-cells");
  ASSERT_TRUE(dump.Succeeded()) << dump.Output;
  EXPECT_EQ(dump.Output, std::string("a\0b\t\xC3\x84pfel\nnext\t\xF0\x9F\x98\x80\n", 21));
}

TEST_F(GridDemoCSV, DelimiterAndErrors) {
  Write("in.csv", "a|b,c\r\n");
  const TCommandRun given = Demo("--load-csv " + File("in.csv") + " --delimiter '|' --dump-cells");
  ASSERT_TRUE(given.Succeeded()) << given.Output;
  EXPECT_EQ(given.Output, "a\tb,c\n");
  const TCommandRun tab = Demo("--load-csv " + File("in.csv") + " --delimiter tab --dump-cells");
  ASSERT_TRUE(tab.Succeeded()) << tab.Output;
  EXPECT_EQ(tab.Output, "a|b,c\n");

  const TCommandRun missing = Demo("--load-csv " + File("missing.csv") + " --dump-cells", true);
  EXPECT_TRUE(missing.Failed());
  EXPECT_NE(missing.Output.find("missing.csv"), std::string::npos) << missing.Output;
  const TCommandRun wide = Demo("--load-csv " + File("in.csv") + " --delimiter ab", true);
  EXPECT_TRUE(wide.Failed());
  EXPECT_NE(wide.Output.find("--delimiter"), std::string::npos) << wide.Output;
}

}  // namespace demo_csv_test
