// Every file save of the grid against the file system: a full disk leaves the old file byte for
// byte with no temporary beside it, a read-only file and a file another program locks are refused by
// name and kept, and a save through a symbolic link writes the link's target and keeps the link.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <functional>

#include "lib/grid/io/testsupport/GridFileTestSupport.h"
#include "platform/rtl/StringLists.h"

namespace save_safety_test {

// Files larger than Bytes are refused while it lives, as on a full disk: the write fails with
// EFBIG (SIGXFSZ ignored meanwhile, so that the process is not ended by it).
class TFileSizeLimit {
public:
  explicit TFileSizeLimit(rlim_t Bytes) {
    ::getrlimit(RLIMIT_FSIZE, &FOld);
    FOldSignal = ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{Bytes, FOld.rlim_max};
    FSet = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~TFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &FOld);
    ::signal(SIGXFSZ, FOldSignal);
  }
  TFileSizeLimit(const TFileSizeLimit&) = delete;
  TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;
  bool IsSet() const { return FSet; }

private:
  rlimit FOld{};
  sighandler_t FOldSignal = SIG_DFL;
  bool FSet = false;
};

struct TSave {
  const char* Name;
  std::function<void(TNeoStringGrid*, const String&)> Save;
};

// Each way the grid saves a whole file of its own.
const std::vector<TSave>& Saves() {
  static const std::vector<TSave> saves = {
      {"SaveToBinFile", [](TNeoStringGrid* G, const String& F) { G->SaveToBinFile(F); }},
      {"SaveToFixed",
       [](TNeoStringGrid* G, const String& F) {
         TIntList widths(0, 0);
         G->SaveToFixed(F, &widths);
       }},
      {"SaveToASCII", [](TNeoStringGrid* G, const String& F) { G->SaveToASCII(F, false); }},
      {"SaveToCSV", [](TNeoStringGrid* G, const String& F) { G->SaveToCSV(F, true); }},
      {"SaveToFile", [](TNeoStringGrid* G, const String& F) { G->SaveToFile(F, true); }},
      {"SaveToXML", [](TNeoStringGrid* G, const String& F) { G->SaveToXML(F, u"list", u"record", nullptr, true); }},
      {"SaveToJSON", [](TNeoStringGrid* G, const String& F) { G->SaveToJSON(F, u"record", nullptr); }},
      {"SaveToHTML", [](TNeoStringGrid* G, const String& F) { G->SaveToHTML(F, false, true); }},
      {"SaveVisualProps", [](TNeoStringGrid* G, const String& F) { G->SaveVisualProps(F); }},
      {"SavePrintSettings", [](TNeoStringGrid* G, const String& F) { G->SavePrintSettings(F, u"Print"); }},
  };
  return saves;
}

class GridSaveSafety : public GridFileTest {
protected:
  // A grid of Rows rows of two cells each.
  TRecordingGrid* FilledGrid(Integer Rows) {
    TRecordingGrid* g = MakeFileGrid(2, Rows);
    for (Integer r = 0; r < Rows; ++r) {
      g->SetCells(0, r, u"row " + IntToStr(r));
      g->SetCells(1, r, u"a longer text of row " + IntToStr(r));
    }
    return g;
  }
  std::size_t Entries(const std::filesystem::path& Dir) const {
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator(Dir), std::filesystem::directory_iterator()));
  }
};

TEST_F(GridSaveSafety, AFullDiskLeavesTheOldFileWhole) {
  // Each save writes more than the limit, which the old file stays below.
  constexpr rlim_t Limit = 512;
  TRecordingGrid* g = FilledGrid(50);
  const std::string old = "the old file\r\n";
  for (const TSave& s : Saves()) {
    Write("saved", old);
    {
      TFileSizeLimit limit(Limit);
      ASSERT_TRUE(limit.IsSet());
      EXPECT_ANY_THROW(s.Save(g, Path("saved"))) << s.Name;
    }
    EXPECT_EQ(Bytes("saved"), old) << s.Name;
    EXPECT_EQ(Entries(Folder), 1u) << s.Name << ": no temporary is left";
    // Without the limit the same save goes through: the failure was the full disk's.
    s.Save(g, Path("saved"));
    EXPECT_GT(Bytes("saved").size(), Limit) << s.Name;
  }
}

// A disk that fills up far into a large file (whose chunks go to the file while the next ones are
// made) fails the save all the same and leaves the old file whole, with no temporary beside it.
TEST_F(GridSaveSafety, ADiskFullFarIntoALargeFileLeavesTheOldFileWhole) {
  constexpr rlim_t Limit = 256 * 1024;
  TRecordingGrid* g = FilledGrid(60000);
  const std::string old = "the old file\r\n";
  int large = 0;
  for (const TSave& s : Saves()) {
    // The saves of the grid's cells; the settings' files are small whatever the grid holds.
    s.Save(g, Path("saved"));
    if (Bytes("saved").size() < 8 * Limit) continue;
    ++large;
    Write("saved", old);
    {
      TFileSizeLimit limit(Limit);
      ASSERT_TRUE(limit.IsSet());
      EXPECT_ANY_THROW(s.Save(g, Path("saved"))) << s.Name;
    }
    EXPECT_EQ(Bytes("saved"), old) << s.Name;
    EXPECT_EQ(Entries(Folder), 1u) << s.Name << ": no temporary is left";
  }
  EXPECT_GE(large, 7) << "the cell files (binary, fixed width, text, CSV, cell text, XML, JSON, HTML)";
}

TEST_F(GridSaveSafety, AReadOnlyFileIsRefusedByName) {
  TRecordingGrid* g = FilledGrid(3);
  for (const TSave& s : Saves()) {
    Write("locked", "locked\r\n");
    ::chmod((Folder / "locked").c_str(), 0444);
    try {
      s.Save(g, Path("locked"));
      ADD_FAILURE() << s.Name << ": the read-only file was replaced";
    } catch (const Exception& E) {
      EXPECT_NE(E.Message.find(Path("locked")), String::npos) << s.Name << ": " << UTF8Encode(E.Message);
    }
    EXPECT_EQ(Bytes("locked"), "locked\r\n") << s.Name;
    struct stat st {};
    ::stat((Folder / "locked").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0444u) << s.Name;
    EXPECT_EQ(Entries(Folder), 1u) << s.Name;
    ::chmod((Folder / "locked").c_str(), 0644);
    std::filesystem::remove(Folder / "locked");
  }
}

// A file another program holds an advisory lock on (here this process through another open file
// description: flock, or an open file description's record lock) is refused by every save, naming
// the file (and why, where the message gives a reason), and kept; without the lock the same save
// goes through.
TEST_F(GridSaveSafety, AFileLockedByAnotherProgramIsRefusedByName) {
  TRecordingGrid* g = FilledGrid(3);
  const std::string path = (Folder / "locked").string();
  for (const bool record : {false, true})
    for (const TSave& s : Saves()) {
      SCOPED_TRACE(testing::Message() << s.Name << (record ? ", a record lock" : ", flock"));
      Write("locked", "locked\r\n");
      const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
      struct flock whole {};
      whole.l_type = F_WRLCK;
      whole.l_whence = SEEK_SET;
      ASSERT_EQ(record ? ::fcntl(fd, F_OFD_SETLK, &whole) : ::flock(fd, LOCK_EX), 0);
      try {
        s.Save(g, Path("locked"));
        ADD_FAILURE() << "the locked file was replaced";
      } catch (const Exception& E) {
        EXPECT_NE(E.Message.find(Path("locked")), String::npos) << UTF8Encode(E.Message);
        // Three saves have a message of their own that names the file only.
        const std::string name = s.Name;
        if (name != "SaveToFixed" && name != "SaveToXML" && name != "SaveVisualProps") {
          EXPECT_NE(E.Message.find(u"locked by another program"), String::npos) << UTF8Encode(E.Message);
        }
      }
      EXPECT_EQ(Bytes("locked"), "locked\r\n");
      EXPECT_EQ(Entries(Folder), 1u);
      ::close(fd);
      s.Save(g, Path("locked"));
      EXPECT_NE(Bytes("locked"), "locked\r\n");
    }
}

TEST_F(GridSaveSafety, ASaveThroughALinkWritesItsTarget) {
  TRecordingGrid* g = FilledGrid(3);
  std::filesystem::create_directories(Folder / "real");
  std::filesystem::create_symlink("real/target", Folder / "link");
  for (const TSave& s : Saves()) {
    Write("real/target", "old target\r\n");
    ::chmod((Folder / "real/target").c_str(), 0600);
    s.Save(g, Path("link"));
    EXPECT_TRUE(std::filesystem::is_symlink(Folder / "link")) << s.Name;
    EXPECT_EQ(std::filesystem::read_symlink(Folder / "link"), "real/target") << s.Name;
    const std::string written = Bytes("real/target");
    EXPECT_NE(written, "old target\r\n") << s.Name;
    EXPECT_FALSE(written.empty()) << s.Name;
    struct stat st {};
    ::stat((Folder / "real/target").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << s.Name << ": the target's mode is kept";
    EXPECT_EQ(Entries(Folder / "real"), 1u) << s.Name;
  }
}

}  // namespace save_safety_test
