#include "platform/rtl/SysInfo.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>

#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/testsupport/ScopedEnv.h"

namespace fs = std::filesystem;

TEST(SysInfo, TickCountReadsTheClockSourceAndWraps) {
  UInt64 now = 0x1'0000'0000ULL + 5;
  auto previous = SetTickSource([&] { return now; });
  EXPECT_EQ(GetTickCount(), 5u);
  EXPECT_EQ(GetTickCount64(), 0x1'0000'0005ULL);
  now = 0xFFFFFFFFULL;
  const Cardinal before = GetTickCount();
  now += 10;
  EXPECT_EQ(static_cast<Cardinal>(GetTickCount() - before), 10u) << "differences survive the wrap";
  SetTickSource(previous);

  const Cardinal start = GetTickCount();
  Sleep(30);
  EXPECT_GE(GetTickCount() - start, 30u);
}

TEST(SysInfo, CommandLine) {
  const char* argv[] = {"prog", "first arg", "\xc3\xbc"};
  SetCommandLine(3, argv);
  EXPECT_EQ(ParamCount(), 2);
  EXPECT_EQ(ParamStr(1), u"first arg");
  EXPECT_EQ(ParamStr(2), u"\u00fc");
  EXPECT_EQ(ParamStr(3), u"");
  EXPECT_EQ(ParamStr(-1), u"");
  const String self = UTF8ToString(fs::canonical("/proc/self/exe").string());
  EXPECT_EQ(ParamStr(0), self) << "ParamStr(0) is the program's full path";
  EXPECT_EQ(GetProgramFolder() + UTF8ToString(fs::path(UTF8Encode(self)).filename().string()), self);
  SetCommandLine(0, nullptr);
  EXPECT_EQ(ParamCount(), 0);
}

TEST(SysInfo, TempAndHomeFolders) {
  TScopedEnv env;
  env.Set("TMPDIR", "/var/scratch");
  EXPECT_EQ(GetTempPath(), u"/var/scratch/");
  env.Set("TMPDIR", "/var/scratch/");
  EXPECT_EQ(GetTempPath(), u"/var/scratch/");
  env.Unset("TMPDIR");
  EXPECT_EQ(GetTempPath(), u"/tmp/");
  env.Set("HOME", "/home/someone");
  EXPECT_EQ(GetHomeFolder(), u"/home/someone");
  EXPECT_EQ(GetEnvironmentVariable(u"HOME"), u"/home/someone");
  EXPECT_EQ(GetEnvironmentVariable(u"ZELK_SURELY_NOT_SET"), u"");
}

TEST(SysInfo, DocumentsFolderFollowsXdgUserDirs) {
  TScopedEnv env;
  const std::string dir = TestScratchFolder();
  env.Set("HOME", "/home/someone");
  env.Set("XDG_CONFIG_HOME", dir);
  env.Unset("XDG_DOCUMENTS_DIR");
  EXPECT_EQ(GetDocumentsFolder(), u"/home/someone/Documents") << "no user-dirs.dirs";

  std::ofstream(dir + "/user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                            "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                                            "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
  EXPECT_EQ(GetDocumentsFolder(), u"/home/someone/Dokumente");
  std::ofstream(dir + "/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"/data/docs/\"\n";
  EXPECT_EQ(GetDocumentsFolder(), u"/data/docs");
  env.Set("XDG_DOCUMENTS_DIR", "/elsewhere");
  EXPECT_EQ(GetDocumentsFolder(), u"/elsewhere");
}

TEST(SysInfo, DebugOutputGoesToStderrOrTheHook) {
  testing::internal::CaptureStderr();
  OutputDebugStringW(u"Gr\u00fc\u00dfe");
  OutputDebugString(u"second");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Gr\xc3\xbc\xc3\x9f" "e\nsecond\n");

  std::vector<String> captured;
  auto previous = SetDebugOutputHook([&](const String& s) { captured.push_back(s); });
  testing::internal::CaptureStderr();
  OutputDebugStringW(u"to the hook");
  OutputDebugStringW(nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(captured, (std::vector<String>{u"to the hook", u""}));
  SetDebugOutputHook(previous);
}

TEST(SysInfo, VersionFactsAnswerTheVersionCalls) {
  OSVERSIONINFOEXW ex{};
  ex.dwOSVersionInfoSize = sizeof ex;
  ASSERT_TRUE(GetVersionExW(&ex));
  EXPECT_EQ(ex.dwMajorVersion, 10u);
  EXPECT_EQ(ex.dwMinorVersion, 0u);
  EXPECT_EQ(ex.dwBuildNumber, 19045u);
  EXPECT_EQ(ex.dwPlatformId, VER_PLATFORM_WIN32_NT);
  EXPECT_EQ(ex.dwOSVersionInfoSize, 284u);

  OSVERSIONINFOW bad{};
  bad.dwOSVersionInfoSize = 100;
  EXPECT_FALSE(GetVersionExW(&bad));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(RtlGetVersion(&bad), STATUS_INVALID_PARAMETER);

  // A program without a compatibility manifest is told 6.2; the true version stays with RtlGetVersion.
  TVersionFacts facts;
  facts.Reported = {6, 2, 9200};
  SetVersionFacts(facts);
  OSVERSIONINFOW plain{};
  plain.dwOSVersionInfoSize = sizeof plain;
  ASSERT_TRUE(GetVersionExW(&plain));
  EXPECT_EQ(plain.dwMajorVersion, 6u);
  EXPECT_EQ(plain.dwMinorVersion, 2u);
  OSVERSIONINFOEXW actualEx{};
  actualEx.dwOSVersionInfoSize = sizeof actualEx;
  EXPECT_EQ(RtlGetVersion(reinterpret_cast<OSVERSIONINFOW*>(&actualEx)), STATUS_SUCCESS);
  EXPECT_EQ(actualEx.dwMajorVersion, 10u);
  ResetVersionFacts();
  EXPECT_EQ(GetVersionFacts().Reported.Major, 10u);
}

namespace {

// The major.minor word pair of a module's file version, or -1 without version information.
Integer FileVersionOf(const String& name) {
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSizeW(name.c_str(), &handle);
  if (!size) return -1;
  std::vector<Byte> block(size);
  if (!GetFileVersionInfoW(name.c_str(), handle, size, block.data())) return -1;
  void* info = nullptr;
  UINT len = 0;
  if (!VerQueryValueW(block.data(), u"\\", &info, &len) || len < sizeof(VS_FIXEDFILEINFO)) return -1;
  auto* fixed = static_cast<VS_FIXEDFILEINFO*>(info);
  if (fixed->dwSignature != VS_FFI_SIGNATURE) return -1;
  return static_cast<Integer>(fixed->dwFileVersionMS);
}

}  // namespace

TEST(SysInfo, FileVersionsComeFromTheTable) {
  EXPECT_EQ(FileVersionOf(u"COMCTL32.DLL"), (6 << 16) | 10);
  EXPECT_EQ(FileVersionOf(u"C:\\Windows\\System32\\comctl32.dll"), (6 << 16) | 10);
  EXPECT_EQ(FileVersionOf(u"notepad.exe"), -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));

  SetFileVersionFact(u"comctl32", 5, 82, 0, 0);
  EXPECT_EQ(FileVersionOf(u"comctl32.dll"), (5 << 16) | 82);
  RemoveFileVersionFact(u"comctl32.dll");
  EXPECT_EQ(FileVersionOf(u"comctl32.dll"), -1);
  ResetFileVersionFacts();
  EXPECT_EQ(FileVersionOf(u"comctl32.dll"), (6 << 16) | 10);

  std::vector<Byte> small(4);
  EXPECT_FALSE(GetFileVersionInfoW(u"comctl32.dll", 0, 4, small.data()));
}

TEST(SysInfo, LocaleSeparatorsFollowFormatSettings) {
  const TFormatSettings saved = FormatSettings;
  FormatSettings = TFormatSettings::German();
  Char buf[8];
  EXPECT_EQ(GetLocaleInfoEx(nullptr, LOCALE_SDECIMAL, buf, 8), 2);
  EXPECT_EQ(String(buf), u",");
  EXPECT_EQ(GetLocaleInfoEx(nullptr, LOCALE_STHOUSAND, nullptr, 0), 2);
  EXPECT_EQ(GetLocaleInfoEx(u"en-US", LOCALE_SDECIMAL, buf, 8), 2);
  EXPECT_EQ(String(buf), u".");
  EXPECT_EQ(GetLocaleInfoEx(nullptr, LOCALE_SDECIMAL, buf, 1), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(GetLocaleInfoEx(nullptr, 0x9999, buf, 8), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
  FormatSettings = saved;
}

TEST(SysInfo, WriteFileAtomicallyReplacesTheWholeFile) {
  const std::string dir = TestScratchFolder();
  const String file = UTF8ToString(dir + "/sub/folder/settings.txt");
  ASSERT_TRUE(WriteFileAtomically(file, "first version"));
  ::chmod(UTF8Encode(file).c_str(), 0600);
  const TFileStamp before = GetFileStamp(file);
  ASSERT_TRUE(WriteFileAtomically(file, "second"));
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(file, bytes));
  EXPECT_EQ(bytes, "second");
  const TFileStamp after = GetFileStamp(file);
  EXPECT_NE(before.Inode, after.Inode) << "replaced by rename, not rewritten in place";
  struct stat st {};
  ::stat(UTF8Encode(file).c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "the replaced file's mode is kept";
  int entries = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(dir + "/sub/folder")) ++entries;
  EXPECT_EQ(entries, 1) << "no temporary file is left behind";

  EXPECT_FALSE(WriteFileAtomically(u"/proc/zelk-no-such-folder/x", "x"));
  EXPECT_FALSE(GetFileStamp(u"/proc/zelk-no-such-folder/x").Exists);
}

TEST(SysInfo, AnAtomicWriterReplacesTheFileOnlyWhenCommitted) {
  const std::string dir = TestScratchFolder();
  const String file = UTF8ToString(dir + "/pieces.txt");
  ASSERT_TRUE(WriteFileAtomically(file, "old"));
  const auto contents = [&] {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(file, bytes));
    return bytes;
  };
  const auto entries = [&] { return std::distance(fs::directory_iterator(dir), fs::directory_iterator()); };
  {
    TAtomicFileWriter writer(file);
    ASSERT_TRUE(writer.IsOpen());
    EXPECT_TRUE(writer.Write("first ") && writer.Write("piece"));
    EXPECT_EQ(contents(), "old") << "readers see the old file while it is written";
  }
  EXPECT_EQ(contents(), "old") << "dropped without Commit";
  EXPECT_EQ(entries(), 1) << "its temporary is gone";
  {
    TAtomicFileWriter writer(file);
    EXPECT_TRUE(writer.Write("first ") && writer.Write("") && writer.Write("piece"));
    EXPECT_TRUE(writer.Commit());
    EXPECT_FALSE(writer.Commit()) << "a writer commits once";
    EXPECT_FALSE(writer.Write("more"));
  }
  EXPECT_EQ(contents(), "first piece");
  EXPECT_EQ(entries(), 1);

  TAtomicFileWriter nowhere(u"/proc/zelk-no-such-folder/x");
  EXPECT_FALSE(nowhere.IsOpen());
  EXPECT_FALSE(nowhere.Write("x"));
  EXPECT_FALSE(nowhere.Commit());
}

namespace sysinfo_test {

std::string FileBytes(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PutFile(const std::string& Path, const std::string& Bytes, mode_t Mode) {
  std::ofstream(Path, std::ios::binary) << Bytes;
  ::chmod(Path.c_str(), Mode);
}

std::size_t Entries(const std::string& Dir) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(Dir), fs::directory_iterator()));
}

// Runs Body in a child process as a user without the superuser's rights (nobody, when the test
// runs as root), files larger than FileSizeLimit refused (SIGXFSZ ignored, so that the write
// fails with EFBIG as on a full disk). The child's exit code: Body's result.
int AsPlainUser(rlim_t FileSizeLimit, const std::function<int()>& Body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{FileSizeLimit, FileSizeLimit};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(101);
    ::_exit(Body());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

}  // namespace sysinfo_test

// A read-only file is kept whoever saves (the superuser too, whom the system lets write it); a
// symbolic link stays and its target is written; a device is written as it is.
// A file of many megabytes, whose bytes start on their way to the disk while it is written, still
// replaces the old one only at Commit, and holds every piece in its place: pieces of odd sizes, each
// of its own bytes, over several starts of the way to the disk.
TEST(SysInfo, ALargeFileGoesToTheDiskOnTheWayAndStillReplacesTheOldOneOnlyAtCommit) {
  const std::string dir = TestScratchFolder();
  const String file = UTF8ToString(dir + "/large.bin");
  ASSERT_TRUE(WriteFileAtomically(file, "old"));
  std::string expected;
  TAtomicFileWriter writer(file);
  ASSERT_TRUE(writer.IsOpen());
  for (int piece = 0; expected.size() < (std::size_t(27) << 20); ++piece) {
    const std::size_t size = (std::size_t(1) << 20) + static_cast<std::size_t>(piece) * 4099;
    const std::string bytes(size, static_cast<char>('a' + piece % 26));
    ASSERT_TRUE(writer.Write(bytes));
    expected += bytes;
  }
  std::string before;
  ASSERT_TRUE(ReadFileBytes(file, before));
  EXPECT_EQ(before, "old") << "readers see the old file while it is written";
  ASSERT_TRUE(writer.Commit());
  std::string after;
  ASSERT_TRUE(ReadFileBytes(file, after));
  EXPECT_TRUE(after == expected) << after.size() << " bytes of " << expected.size();
}

TEST(SysInfo, AtomicWritesKeepReadOnlyFilesAndLinks) {
  using namespace sysinfo_test;
  const std::string dir = TestScratchFolder();
  PutFile(dir + "/locked.txt", "locked", 0444);
  errno = 0;
  EXPECT_FALSE(WriteFileAtomically(UTF8ToString(dir + "/locked.txt"), "new"));
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(FileBytes(dir + "/locked.txt"), "locked");
  struct stat st {};
  ::stat((dir + "/locked.txt").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0444u);

  fs::create_directories(dir + "/real");
  PutFile(dir + "/real/target.txt", "old", 0640);
  fs::create_symlink("real/target.txt", dir + "/link.txt");
  fs::create_symlink("link.txt", dir + "/link-of-link.txt");
  ASSERT_TRUE(WriteFileAtomically(UTF8ToString(dir + "/link-of-link.txt"), "through two links"));
  EXPECT_TRUE(fs::is_symlink(dir + "/link.txt"));
  EXPECT_TRUE(fs::is_symlink(dir + "/link-of-link.txt"));
  EXPECT_EQ(fs::read_symlink(dir + "/link.txt"), "real/target.txt");
  EXPECT_EQ(FileBytes(dir + "/real/target.txt"), "through two links");
  ::stat((dir + "/real/target.txt").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(Entries(dir + "/real"), 1u) << "no temporary left beside the target";

  fs::create_symlink("real/made.txt", dir + "/dangling.txt");
  ASSERT_TRUE(WriteFileAtomically(UTF8ToString(dir + "/dangling.txt"), "made"));
  EXPECT_TRUE(fs::is_symlink(dir + "/dangling.txt"));
  EXPECT_EQ(FileBytes(dir + "/real/made.txt"), "made");

  fs::create_symlink("loop-b", dir + "/loop-a");
  fs::create_symlink("loop-a", dir + "/loop-b");
  EXPECT_FALSE(WriteFileAtomically(UTF8ToString(dir + "/loop-a"), "x"));
  EXPECT_TRUE(fs::is_symlink(dir + "/loop-a"));

  EXPECT_TRUE(WriteFileAtomically(u"/dev/null", "into the device")) << "a device is written, not replaced";
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_FALSE(WriteFileAtomically(u"/dev/full", "no room"));
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  EXPECT_FALSE(WriteFileAtomically(UTF8ToString(dir + "/real"), "x")) << "a folder is no file";
  EXPECT_TRUE(fs::is_directory(dir + "/real"));
}

// A full disk (here the file size limit) fails the save and leaves the old file whole, with no
// temporary beside it; where the folder takes no new file but the file may be written, the file
// is written in place, and a full disk then too leaves it as it was. A plain user may not replace
// a file of another's in a folder open to all.
TEST(SysInfo, AFullDiskLeavesTheOldFileWhole) {
  using namespace sysinfo_test;
  char tmpl[] = "/tmp/zelk-atomic-XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  // The plain user's cache folder, where a file written in place keeps its copy meanwhile.
  const std::string cache = dir + "-cache";
  const auto cleanup = [&] {
    ::chmod((dir + "/closed").c_str(), 0755);
    fs::remove_all(dir);
    fs::remove_all(cache);
  };
  fs::create_directories(cache);
  if (::getuid() == 0) {
    ASSERT_EQ(::chown(cache.c_str(), 65534, 65534), 0);
  }
  ::chmod(dir.c_str(), 0777);
  fs::create_directories(dir + "/closed");
  PutFile(dir + "/open.txt", "old contents", 0666);
  PutFile(dir + "/closed/inside.txt", "old contents", 0666);
  PutFile(dir + "/others.txt", "another's", 0644);   // the superuser's: not the plain user's to write
  if (::getuid() == 0) {
    ASSERT_EQ(::chown((dir + "/closed").c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chown((dir + "/open.txt").c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chown((dir + "/closed/inside.txt").c_str(), 65534, 65534), 0);
  } else {
    ::chmod((dir + "/others.txt").c_str(), 0444);
  }
  ::chmod((dir + "/closed").c_str(), 0555);
  const std::string big(8192, 'x');
  const std::string small = "new";
  // Bit 0: a save larger than the limit failed; bit 1: the small saves succeeded; bit 2: the
  // other user's file was refused.
  const int result = AsPlainUser(4096, [&] {
    ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    int bits = 0;
    if (!WriteFileAtomically(UTF8ToString(dir + "/open.txt"), big) &&
        !WriteFileAtomically(UTF8ToString(dir + "/closed/inside.txt"), big))
      bits |= 1;
    if (FileBytes(dir + "/open.txt") != "old contents" || FileBytes(dir + "/closed/inside.txt") != "old contents")
      return 50;
    if (WriteFileAtomically(UTF8ToString(dir + "/closed/inside.txt"), small) &&
        WriteFileAtomically(UTF8ToString(dir + "/open.txt"), small + "!"))
      bits |= 2;
    if (!WriteFileAtomically(UTF8ToString(dir + "/others.txt"), small) && errno == EACCES) bits |= 4;
    return bits;
  });
  EXPECT_EQ(result, 7);
  EXPECT_EQ(FileBytes(dir + "/closed/inside.txt"), "new") << "written in place, its old longer text cut";
  EXPECT_EQ(FileBytes(dir + "/open.txt"), "new!");
  EXPECT_EQ(FileBytes(dir + "/others.txt"), "another's");
  EXPECT_EQ(Entries(dir + "/closed"), 1u);
  EXPECT_EQ(Entries(dir), 3u);
  EXPECT_EQ(Entries(cache + "/zelk/saving"), 0u) << "the copies kept meanwhile are gone";
  cleanup();
}

TEST(SysInfo, FileExistsOnlyForFiles) {
  const std::string dir = TestScratchFolder();
  const String file = UTF8ToString(dir + "/present.txt");
  ASSERT_TRUE(WriteFileAtomically(file, "x"));
  EXPECT_TRUE(FileExists(file));
  EXPECT_FALSE(FileExists(UTF8ToString(dir)));   // a folder is no file
  EXPECT_FALSE(FileExists(UTF8ToString(dir + "/absent.txt")));
  EXPECT_FALSE(FileExists(u""));
}

TEST(SysInfo, ForceDirectoriesMakesTheMissingFoldersOnly) {
  const std::string dir = TestScratchFolder();
  const String nested = UTF8ToString(dir + "/a/b/c");
  EXPECT_FALSE(DirectoryExists(nested));
  EXPECT_TRUE(ForceDirectories(nested));
  EXPECT_TRUE(DirectoryExists(nested));
  EXPECT_TRUE(ForceDirectories(nested)) << "a folder that exists is fine";

  const String file = UTF8ToString(dir + "/plain");
  ASSERT_TRUE(WriteFileAtomically(file, "x"));
  EXPECT_FALSE(DirectoryExists(file)) << "a file is no folder";
  EXPECT_FALSE(ForceDirectories(file));
  EXPECT_FALSE(ForceDirectories(file + u"/below"));
  EXPECT_FALSE(ForceDirectories(u""));
  EXPECT_FALSE(DirectoryExists(u""));
}

// The pieces of a file written behind the caller land in the order handed over, each as it stood
// when handed over though its buffer is refilled for the next one at once (two buffers in turn, as
// the grid's files use them); the old file stays until Commit.
TEST(SysInfo, PiecesWrittenBehindLandInOrderWhileTheirBuffersAreRefilled) {
  const std::string dir = TestScratchFolder();
  const String file = UTF8ToString(dir + "/behind.bin");
  ASSERT_TRUE(WriteFileAtomically(file, "old"));
  std::string expected;
  {
    TAtomicFileWriter writer(file);
    ASSERT_TRUE(writer.IsOpen());
    TWriteBehind behind(writer);
    std::string buffers[2];
    for (int piece = 0; piece < 200; ++piece) {
      std::string& bytes = buffers[piece % 2];
      bytes.assign(static_cast<std::size_t>(1 + piece * 977 % 70000), static_cast<char>('a' + piece % 26));
      ASSERT_TRUE(behind.Write(bytes));
      expected += bytes;
    }
    ASSERT_TRUE(behind.Finish());
    std::string before;
    ASSERT_TRUE(ReadFileBytes(file, before));
    EXPECT_EQ(before, "old");
    ASSERT_TRUE(writer.Commit());
  }
  std::string after;
  ASSERT_TRUE(ReadFileBytes(file, after));
  EXPECT_TRUE(after == expected) << after.size() << " bytes of " << expected.size();
}

// A piece the disk refuses (a full disk: files over 1 MB refused) shows at the next Write or at
// Finish with the system's error, every call after it fails too, and the old file stays whole with
// no temporary beside it.
TEST(SysInfo, APieceWrittenBehindThatFailsShowsAtTheNextCallAndKeepsTheOldFile) {
  using namespace sysinfo_test;
  char tmpl[] = "/tmp/zelk-behind-XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  ::chmod(dir.c_str(), 0777);
  PutFile(dir + "/saved.bin", "old contents", 0666);
  if (::getuid() == 0) {
    ASSERT_EQ(::chown((dir + "/saved.bin").c_str(), 65534, 65534), 0);
  }
  // The exit code: 1 + the piece whose Write failed (Finish: 100), 60 when no call failed, 70 for
  // another error, 80 when a call after the failure went through.
  const int result = AsPlainUser(1 << 20, [&] {
    TAtomicFileWriter writer(UTF8ToString(dir + "/saved.bin"));
    if (!writer.IsOpen()) return 90;
    TWriteBehind behind(writer);
    const std::string piece(256 * 1024, 'x');
    int failed = -1;
    for (int i = 0; i < 8 && failed < 0; ++i)
      if (!behind.Write(piece)) failed = i;
    if (failed < 0 && !behind.Finish()) failed = 99;
    if (failed < 0) return 60;
    if (errno != EFBIG) return 70;
    if (behind.Write(piece) || behind.Finish()) return 80;
    return 1 + failed;
  });
  // Four pieces fill the megabyte; the fifth fails, which the sixth Write finds.
  EXPECT_EQ(result, 1 + 5);
  EXPECT_EQ(FileBytes(dir + "/saved.bin"), "old contents");
  EXPECT_EQ(Entries(dir), 1u) << "no temporary is left";
  fs::remove_all(dir);
}
