// A save against other processes: one killed in the middle of writing a file over in place leaves
// the old file, the new one or a whole copy of the old one where the README says; a file another
// program holds an advisory lock on is refused and kept.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/SysInfo.h"
#include "platform/rtl/SysUtils.h"

namespace atomic_file_test {

namespace fs = std::filesystem;

constexpr uid_t PlainUser = 65534;   // nobody

std::string ReadWhole(const std::string& Path) {
  std::string bytes;
  std::ifstream in(Path, std::ios::binary);
  std::error_code error;
  bytes.resize(static_cast<std::size_t>(fs::file_size(Path, error)));
  if (error || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return {};
  return bytes;
}

// Bytes over the file at Path in place: the file keeps its inode, owner and mode.
void Overwrite(const std::string& Path, const std::string& Bytes) {
  std::ofstream(Path, std::ios::binary | std::ios::trunc) << Bytes;
}

// The files of Dir with their contents (none when Dir is missing).
std::vector<std::pair<std::string, std::string>> FilesIn(const std::string& Dir) {
  std::vector<std::pair<std::string, std::string>> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(Dir, error))
    files.emplace_back(entry.path().filename().string(), ReadWhole(entry.path().string()));
  return files;
}

// A folder under /tmp that a plain user may reach, removed with all it holds at the end.
class TSharedFolder {
public:
  TSharedFolder() {
    char tmpl[] = "/tmp/zelk-save-XXXXXX";
    if (::mkdtemp(tmpl)) FDir = tmpl;
    ::chmod(FDir.c_str(), 0755);
  }
  ~TSharedFolder() {
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(FDir, error))
      if (entry.is_directory()) ::chmod(entry.path().c_str(), 0700);
    fs::remove_all(FDir, error);
  }
  TSharedFolder(const TSharedFolder&) = delete;
  TSharedFolder& operator=(const TSharedFolder&) = delete;
  const std::string& Dir() const { return FDir; }
  // A folder Name in it of the plain user (when the test runs as root), with Mode.
  std::string PlainUsersFolder(const std::string& Name, mode_t Mode) const {
    const std::string dir = FDir + "/" + Name;
    fs::create_directories(dir);
    if (::getuid() == 0) {
      EXPECT_EQ(::chown(dir.c_str(), PlainUser, PlainUser), 0);
    }
    ::chmod(dir.c_str(), Mode);
    return dir;
  }

private:
  std::string FDir;
};

// Starts Body in a child process as the plain user (when the test runs as root), with the
// environment entries Env set; Body's result is the child's exit code.
pid_t StartAsPlainUser(const std::vector<std::pair<std::string, std::string>>& Env, const std::function<int()>& Body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::getuid() == 0 && (::setgid(PlainUser) != 0 || ::setuid(PlainUser) != 0)) ::_exit(100);
    for (const auto& [name, value] : Env) ::setenv(name.c_str(), value.c_str(), 1);
    ::_exit(Body());
  }
  return pid;
}

// The exit code of the child Pid, or 128 + the signal that ended it.
int WaitFor(pid_t Pid) {
  int status = 0;
  ::waitpid(Pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Bytes of Lines numbered lines "<Tag> line <n>", each of the same length.
std::string NumberedLines(const std::string& Tag, int Lines) {
  const std::string head = Tag + " line ";
  constexpr std::size_t Digits = 8;
  const std::size_t length = head.size() + Digits + 1;
  std::string bytes(static_cast<std::size_t>(Lines) * length, '\n');
  for (int i = 0; i < Lines; ++i) {
    char* line = bytes.data() + static_cast<std::size_t>(i) * length;
    head.copy(line, head.size());
    for (std::size_t d = 0, n = static_cast<std::size_t>(i); d < Digits; ++d, n /= 10)
      line[head.size() + Digits - 1 - d] = static_cast<char>('0' + n % 10);
  }
  return bytes;
}

// Whether the folder Dir holds a file.
bool HoldsAFile(const std::string& Dir) {
  std::error_code error;
  return fs::directory_iterator(Dir, error) != fs::directory_iterator();
}

// The moments a save is killed at, each the first state of the files that shows it.
enum class TMoment { AtOnce, CopyKept, FirstBytesNew, MiddleBytesNew, LastBytesNew, Never };

const char* MomentName(TMoment M) {
  switch (M) {
    case TMoment::AtOnce: return "at once";
    case TMoment::CopyKept: return "once the copy is kept";
    case TMoment::FirstBytesNew: return "once the first bytes are new";
    case TMoment::MiddleBytesNew: return "once the middle bytes are new";
    case TMoment::LastBytesNew: return "once the last bytes are new";
    case TMoment::Never: return "never";
  }
  return "";
}

// Whether the file open as Fd holds New's bytes at Offset.
bool HoldsAt(int Fd, const std::string& New, std::size_t Offset) {
  constexpr std::size_t Probe = 64;
  char bytes[Probe];
  return ::pread(Fd, bytes, Probe, static_cast<off_t>(Offset)) == static_cast<ssize_t>(Probe) &&
         New.compare(Offset, Probe, bytes, Probe) == 0;
}

// A large file of the plain user in a folder that takes no new file, saved by a child process of
// that user that is killed at a moment of the save.
class TKilledSave {
public:
  TKilledSave() {
    FClosed = FFolder.PlainUsersFolder("closed", 0755);
    FFile = FClosed + "/big.txt";
    FCache = FFolder.PlainUsersFolder("cache", 0700);
    FTmp = FFolder.PlainUsersFolder("tmp", 01777);
    FNoRoom = FFolder.Dir() + "/no-room";
    fs::create_directories(FNoRoom);   // no user but the superuser may write it
    ::chmod(FNoRoom.c_str(), 0555);
    Overwrite(FFile, Old);
    if (::getuid() == 0) {
      EXPECT_EQ(::chown(FFile.c_str(), PlainUser, PlainUser), 0);
    }
    ::chmod(FFile.c_str(), 0644);
    ::chmod(FClosed.c_str(), 0555);
  }

  // The name the README gives the kept copy: the file's full path with each "/" as "%".
  std::string CopyName() const {
    std::string name = FFile;
    for (char& c : name)
      if (c == '/') c = '%';
    return name;
  }
  std::string CacheCopies() const { return FCache + "/zelk/saving"; }
  std::string TmpCopies() const { return FTmp + "/zelk-saving-" + std::to_string(::getuid() == 0 ? PlainUser : ::getuid()); }

  // Saves New over the file in a child with the cache and temporary folders given, killed at
  // Moment (the state of the files that shows it; a save that ends before it is not killed).
  // The child's exit code, or 128 + SIGKILL.
  int Run(TMoment Moment, const std::string& Cache, const std::string& Tmp) {
    const int fd = ::open(FFile.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_GE(fd, 0);
    const std::string file = FFile;
    const std::string& bytes = New;
    const pid_t pid = StartAsPlainUser({{"XDG_CACHE_HOME", Cache}, {"TMPDIR", Tmp}}, [&] {
      return WriteFileAtomically(UTF8ToString(file), bytes) ? 0 : 1;
    });
    const auto reached = [&] {
      switch (Moment) {
        case TMoment::AtOnce: return true;
        case TMoment::CopyKept: return HoldsAFile(CacheCopies()) || HoldsAFile(TmpCopies());
        case TMoment::FirstBytesNew: return HoldsAt(fd, New, 0);
        case TMoment::MiddleBytesNew: return HoldsAt(fd, New, New.size() / 2);
        case TMoment::LastBytesNew: return HoldsAt(fd, New, New.size() - 64);
        case TMoment::Never: return false;
      }
      return false;
    };
    int status = 0;
    pid_t ended = 0;
    while (!reached() && (ended = ::waitpid(pid, &status, WNOHANG)) == 0) {
    }
    ::close(fd);
    if (ended == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    ::kill(pid, SIGKILL);
    return WaitFor(pid);
  }

  // The file and the kept copies as they were at the start.
  void Reset() {
    Overwrite(FFile, Old);
    std::error_code error;
    fs::remove_all(CacheCopies(), error);
    fs::remove_all(TmpCopies(), error);
  }

  const std::string Old = NumberedLines("old", 1 << 20);   // 18 MB
  const std::string New = NumberedLines("new", 5 << 20);   // 94 MB
  TSharedFolder FFolder;
  std::string FClosed, FFile, FCache, FTmp, FNoRoom;
};

}  // namespace atomic_file_test

// A save of a large file in a folder that takes no new file, killed at several moments: before it
// did anything, once it kept its copy, once the file's first, middle and last bytes are new. After
// each kill the file is the old one or the new one whole, or the copy in the user's cache folder
// (named by the file's full path) is the old one whole; a save that ends removes its copy. Where the
// cache folder cannot be written the copy goes to the temporary folder.
TEST(AtomicFileSafety, AnInPlaceSaveKilledAtAnyMomentLeavesTheOldFileTheNewOneOrAWholeCopy) {
  using namespace atomic_file_test;
  TKilledSave save;
  struct TCase {
    TMoment Moment;
    bool CacheWritable;
  };
  const TCase cases[] = {{TMoment::AtOnce, true},         {TMoment::CopyKept, true},
                         {TMoment::FirstBytesNew, true},  {TMoment::MiddleBytesNew, true},
                         {TMoment::LastBytesNew, true},   {TMoment::Never, true},
                         {TMoment::MiddleBytesNew, false}, {TMoment::Never, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "killed " << MomentName(c.Moment) << ", the cache folder "
                                    << (c.CacheWritable ? "writable" : "read-only"));
    save.Reset();
    const std::string copies = c.CacheWritable ? save.CacheCopies() : save.TmpCopies();
    const int result = save.Run(c.Moment, c.CacheWritable ? save.FCache : save.FNoRoom, save.FTmp);
    const std::string now = ReadWhole(save.FFile);
    const bool oldWhole = now == save.Old, newWhole = now == save.New;
    const auto kept = FilesIn(copies);
    const bool copyWhole = kept.size() == 1 && kept[0].first == save.CopyName() && kept[0].second == save.Old;
    std::cout << "[ message ] killed " << MomentName(c.Moment) << ": exit " << result << ", file "
              << (oldWhole ? "old" : newWhole ? "new" : "neither old nor new") << ", "
              << (copyWhole ? "a whole copy kept" : kept.empty() ? "no copy" : "another copy") << "\n";
    EXPECT_TRUE(oldWhole || newWhole || copyWhole) << now.size() << " bytes, " << kept.size() << " copies";
    EXPECT_TRUE(kept.empty() || copyWhole) << "a copy is whole or missing";
    // The moments before the last bytes come long before the save ends: the kill lands in it.
    if (c.Moment == TMoment::AtOnce || c.Moment == TMoment::FirstBytesNew || c.Moment == TMoment::MiddleBytesNew) {
      EXPECT_EQ(result, 128 + SIGKILL);
    }
    if (c.Moment == TMoment::Never) {
      EXPECT_EQ(result, 0);
      EXPECT_TRUE(newWhole);
      EXPECT_TRUE(kept.empty()) << "a save that ended removed its copy";
    }
    if (!c.CacheWritable) {
      EXPECT_TRUE(FilesIn(save.CacheCopies()).empty());
    }
  }
}

// Where no copy can be kept (neither the cache folder nor the temporary folder may be written), the
// save in place is refused and the file stays as it was.
TEST(AtomicFileSafety, AnInPlaceSaveThatCanKeepNoCopyIsRefused) {
  using namespace atomic_file_test;
  TKilledSave save;
  const std::string file = save.FFile;
  const pid_t pid = StartAsPlainUser({{"XDG_CACHE_HOME", save.FNoRoom}, {"TMPDIR", save.FNoRoom}}, [&] {
    if (WriteFileAtomically(UTF8ToString(file), "new")) return 1;
    return errno == EACCES ? 0 : 2;
  });
  EXPECT_EQ(WaitFor(pid), 0);
  EXPECT_TRUE(ReadWhole(file) == save.Old);
}

namespace atomic_file_test {

// The advisory locks another program may hold on a file.
enum class TLock { FlockShared, FlockExclusive, FcntlRead, FcntlWritePart, OfdWrite };

const char* LockName(TLock L) {
  switch (L) {
    case TLock::FlockShared: return "flock shared";
    case TLock::FlockExclusive: return "flock exclusive";
    case TLock::FcntlRead: return "fcntl read lock";
    case TLock::FcntlWritePart: return "fcntl write lock on a part";
    case TLock::OfdWrite: return "open file description write lock";
  }
  return "";
}

bool TakeLock(int Fd, TLock Lock) {
  struct flock range {};
  range.l_whence = SEEK_SET;
  switch (Lock) {
    case TLock::FlockShared: return ::flock(Fd, LOCK_SH) == 0;
    case TLock::FlockExclusive: return ::flock(Fd, LOCK_EX) == 0;
    case TLock::FcntlRead: range.l_type = F_RDLCK; return ::fcntl(Fd, F_SETLK, &range) == 0;
    case TLock::FcntlWritePart:
      range.l_type = F_WRLCK;
      range.l_start = 3;
      range.l_len = 2;
      return ::fcntl(Fd, F_SETLK, &range) == 0;
    case TLock::OfdWrite: range.l_type = F_WRLCK; return ::fcntl(Fd, F_OFD_SETLK, &range) == 0;
  }
  return false;
}

// Another program: a child process that opens the file for appending, takes a lock on it and
// holds it until Release, when it appends a line and ends.
class TLockHolder {
public:
  TLockHolder(const std::string& Path, TLock Lock) {
    int ready[2], release[2];
    if (::pipe(ready) != 0 || ::pipe(release) != 0) return;
    FPid = ::fork();
    if (FPid == 0) {
      ::close(ready[0]);
      ::close(release[1]);
      const int fd = ::open(Path.c_str(), O_RDWR | O_APPEND);
      const char taken = fd >= 0 && TakeLock(fd, Lock) ? 'y' : 'n';
      if (::write(ready[1], &taken, 1) != 1) ::_exit(1);
      char line[64];
      const ssize_t n = ::read(release[0], line, sizeof line);
      if (n > 0 && ::write(fd, line, static_cast<std::size_t>(n)) != n) ::_exit(2);
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    FRelease = release[1];
    char taken = 'n';
    FLocked = ::read(ready[0], &taken, 1) == 1 && taken == 'y';
    ::close(ready[0]);
  }
  ~TLockHolder() { Release(""); }
  TLockHolder(const TLockHolder&) = delete;
  TLockHolder& operator=(const TLockHolder&) = delete;

  bool IsLocked() const { return FLocked; }
  // Appends Line (when not empty) through the holder's open file, ends the holder and its lock.
  void Release(const std::string& Line) {
    if (FPid <= 0) return;
    if (!Line.empty()) {
      EXPECT_EQ(::write(FRelease, Line.data(), Line.size()), static_cast<ssize_t>(Line.size()));
    }
    ::close(FRelease);
    EXPECT_EQ(WaitFor(FPid), 0);
    FPid = 0;
  }

private:
  pid_t FPid = 0;
  int FRelease = -1;
  bool FLocked = false;
};

}  // namespace atomic_file_test

// A file another process holds an advisory lock on (flock shared or exclusive, an fcntl lock of the
// whole file or of a part, an open file description's lock) is refused with EWOULDBLOCK, at once or
// at Commit where the lock came while the new contents were written, and it is kept: the line the
// holder appends afterwards lands in the file that has the name. Without the lock the save goes
// through.
TEST(AtomicFileSafety, AFileAnotherProgramLocksIsRefusedAndKept) {
  using namespace atomic_file_test;
  TSharedFolder folder;
  const std::string path = folder.Dir() + "/shared.log";
  const String file = UTF8ToString(path);
  for (const TLock lock : {TLock::FlockShared, TLock::FlockExclusive, TLock::FcntlRead, TLock::FcntlWritePart,
                           TLock::OfdWrite})
    for (const bool lockedWhileWriting : {false, true}) {
      SCOPED_TRACE(testing::Message() << LockName(lock) << (lockedWhileWriting ? ", taken while writing" : ""));
      Overwrite(path, "first line\n");
      std::optional<TAtomicFileWriter> writer;
      if (lockedWhileWriting) writer.emplace(file);
      TLockHolder holder(path, lock);
      ASSERT_TRUE(holder.IsLocked());
      errno = 0;
      if (writer) {
        ASSERT_TRUE(writer->IsOpen());
        EXPECT_TRUE(writer->Write("replaced\n"));
        EXPECT_FALSE(writer->Commit());
      } else {
        EXPECT_FALSE(WriteFileAtomically(file, "replaced\n"));
      }
      EXPECT_EQ(errno, EWOULDBLOCK);
      holder.Release("appended by the holder\n");
      EXPECT_EQ(ReadWhole(path), "first line\nappended by the holder\n");
      EXPECT_EQ(FilesIn(folder.Dir()).size(), 1u) << "no temporary is left";
      EXPECT_TRUE(WriteFileAtomically(file, "replaced\n")) << "the lock is gone";
      EXPECT_EQ(ReadWhole(path), "replaced\n");
    }
}

// The same process through another open file description counts as another program for flock and
// open file description locks; the message of a refused save says why.
TEST(AtomicFileSafety, ALockOnAnotherOpenFileDescriptionIsRefusedByName) {
  using namespace atomic_file_test;
  TSharedFolder folder;
  const std::string path = folder.Dir() + "/mine.txt";
  for (const TLock lock : {TLock::FlockExclusive, TLock::FlockShared, TLock::OfdWrite}) {
    SCOPED_TRACE(LockName(lock));
    Overwrite(path, "kept");
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_TRUE(TakeLock(fd, lock));
    try {
      SaveBytesToFile(UTF8ToString(path), "replaced");
      ADD_FAILURE() << "the locked file was replaced";
    } catch (const EFCreateError& E) {
      EXPECT_EQ(UTF8Encode(E.Message), "Cannot create file \"" + path + "\". It is locked by another program");
    }
    EXPECT_EQ(ReadWhole(path), "kept");
    ::close(fd);
    SaveBytesToFile(UTF8ToString(path), "replaced");
    EXPECT_EQ(ReadWhole(path), "replaced");
  }
}

// In place too (a folder that takes no new file): a file locked by another process is refused and
// kept, and no copy of it stays behind.
TEST(AtomicFileSafety, AnInPlaceSaveOfALockedFileIsRefused) {
  using namespace atomic_file_test;
  TSharedFolder folder;
  const std::string closed = folder.PlainUsersFolder("closed", 0755);
  const std::string cache = folder.PlainUsersFolder("cache", 0700);
  const std::string path = closed + "/inside.txt";
  Overwrite(path, "kept\n");
  if (::getuid() == 0) {
    ASSERT_EQ(::chown(path.c_str(), PlainUser, PlainUser), 0);
  }
  ::chmod(path.c_str(), 0666);
  ::chmod(closed.c_str(), 0555);
  for (const TLock lock : {TLock::FlockExclusive, TLock::FcntlRead}) {
    SCOPED_TRACE(LockName(lock));
    TLockHolder holder(path, lock);
    ASSERT_TRUE(holder.IsLocked());
    const pid_t pid = StartAsPlainUser({{"XDG_CACHE_HOME", cache}}, [&] {
      if (WriteFileAtomically(UTF8ToString(path), "replaced\n")) return 1;
      return errno == EWOULDBLOCK ? 0 : 2;
    });
    EXPECT_EQ(WaitFor(pid), 0);
    holder.Release("");
    EXPECT_EQ(ReadWhole(path), "kept\n");
    EXPECT_TRUE(FilesIn(cache + "/zelk/saving").empty());
  }
}
