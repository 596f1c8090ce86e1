#include "platform/rtl/SysInfo.h"
#include "platform/rtl/AtomicFile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/rtl/SysUtils.h"

bool IsLibrary = false;
bool IsConsole = false;

namespace {

thread_local DWORD gLastError = 0;

std::string Narrow(const String& s) { return UTF8Encode(s); }

}  // namespace

DWORD GetLastError() { return gLastError; }
void SetLastError(DWORD ErrorCode) { gLastError = ErrorCode; }

// ---------------------------------------------------------------------------------------------
// Clock

namespace {

struct TTickState {
  std::mutex Lock;
  TTickSource Source;
};

TTickState& Ticks() {
  static TTickState state;
  return state;
}

UInt64 SteadyMilliseconds() {
  using namespace std::chrono;
  return static_cast<UInt64>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

UInt64 GetTickCount64() {
  auto& t = Ticks();
  TTickSource source;
  {
    std::lock_guard guard(t.Lock);
    source = t.Source;
  }
  return source ? source() : SteadyMilliseconds();
}

Cardinal GetTickCount() { return static_cast<Cardinal>(GetTickCount64()); }

TTickSource SetTickSource(TTickSource Source) {
  auto& t = Ticks();
  std::lock_guard guard(t.Lock);
  std::swap(t.Source, Source);
  return Source;
}

void Sleep(Cardinal Milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds)); }

// ---------------------------------------------------------------------------------------------
// Command line

namespace {

struct TCommandLine {
  std::mutex Lock;
  std::vector<String> Args;   // Args[0] as given; ParamStr(0) uses the executable's path
};

TCommandLine& CommandLine() {
  static TCommandLine line;
  return line;
}

String ProgramPath() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) return UTF8ToString(std::string_view(buf, static_cast<std::size_t>(n)));
  auto& c = CommandLine();
  std::lock_guard guard(c.Lock);
  return c.Args.empty() ? String() : c.Args[0];
}

}  // namespace

void SetCommandLine(int argc, const char* const* argv) {
  auto& c = CommandLine();
  std::lock_guard guard(c.Lock);
  c.Args.clear();
  for (int i = 0; i < argc; ++i) c.Args.push_back(UTF8ToString(argv[i] ? argv[i] : ""));
}

Integer ParamCount() {
  auto& c = CommandLine();
  std::lock_guard guard(c.Lock);
  return c.Args.empty() ? 0 : static_cast<Integer>(c.Args.size()) - 1;
}

String ParamStr(Integer Index) {
  if (Index == 0) return ProgramPath();
  auto& c = CommandLine();
  std::lock_guard guard(c.Lock);
  if (Index < 0 || static_cast<std::size_t>(Index) >= c.Args.size()) return String();
  return c.Args[static_cast<std::size_t>(Index)];
}

// ---------------------------------------------------------------------------------------------
// Folders and environment

String GetEnvironmentVariable(const String& Name) {
  const char* v = std::getenv(Narrow(Name).c_str());
  return v ? UTF8ToString(v) : String();
}

namespace {

String WithTrailingSlash(String s) {
  if (s.empty() || s.back() != u'/') s += u'/';
  return s;
}

String FolderOf(const String& path) {
  auto slash = path.rfind(u'/');
  return slash == String::npos ? String() : path.substr(0, slash + 1);
}

// The value of XDG_DOCUMENTS_DIR in user-dirs.dirs: "$HOME/Name" or an absolute path, quoted.
String DocumentsFromUserDirs(const String& home) {
  String config = GetEnvironmentVariable(u"XDG_CONFIG_HOME");
  if (config.empty()) config = home + u"/.config";
  std::ifstream in(Narrow(config + u"/user-dirs.dirs"));
  std::string line;
  const std::string key = "XDG_DOCUMENTS_DIR=";
  while (std::getline(in, line)) {
    auto start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
    std::string value = line.substr(start + key.size());
    while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (value.rfind("$HOME", 0) == 0) return home + UTF8ToString(value.substr(5));
    if (!value.empty() && value[0] == '/') return UTF8ToString(value);
  }
  return String();
}

}  // namespace

String GetTempPath() {
  String dir = GetEnvironmentVariable(u"TMPDIR");
  return WithTrailingSlash(dir.empty() ? String(u"/tmp") : dir);
}

String GetProgramFolder() { return FolderOf(ProgramPath()); }

String GetHomeFolder() {
  String home = GetEnvironmentVariable(u"HOME");
  if (!home.empty()) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return UTF8ToString(pw->pw_dir);
  return u"/";
}

String GetDocumentsFolder() {
  String dir = GetEnvironmentVariable(u"XDG_DOCUMENTS_DIR");
  const String home = GetHomeFolder();
  if (dir.empty()) dir = DocumentsFromUserDirs(home);
  if (dir.empty()) dir = home + u"/Documents";
  while (dir.size() > 1 && dir.back() == u'/') dir.pop_back();
  return dir;
}

String ModuleKeyName(const String& Name) {
  auto slash = Name.find_last_of(u"/\\");
  String key = slash == String::npos ? Name : Name.substr(slash + 1);
  for (auto& c : key)
    if (c >= u'A' && c <= u'Z') c = static_cast<Char>(c + 32);
  if (key.size() > 4 && key.compare(key.size() - 4, 4, u".dll") == 0) key.resize(key.size() - 4);
  return key;
}

TFileStamp GetFileStamp(const String& FileName) {
  struct stat st {};
  TFileStamp stamp;
  if (stat(Narrow(FileName).c_str(), &st) != 0) return stamp;
  stamp.Exists = true;
  stamp.Device = st.st_dev;
  stamp.Inode = st.st_ino;
  stamp.Size = static_cast<UInt64>(st.st_size);
  stamp.ModifiedNs = static_cast<Int64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return stamp;
}

bool FileExists(const String& FileName) {
  struct stat st {};
  return !FileName.empty() && stat(Narrow(FileName).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool ReadFileBytes(const String& FileName, std::string& Bytes) {
  std::ifstream in(Narrow(FileName), std::ios::binary);
  if (!in) return false;
  Bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

namespace {

bool MakeFolders(const std::string& dir) {
  if (dir.empty()) return true;
  struct stat st {};
  if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  auto slash = dir.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !MakeFolders(dir.substr(0, slash))) return false;
  return mkdir(dir.c_str(), 0777) == 0 || errno == EEXIST;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

bool CreateFolders(const String& Path) { return MakeFolders(Narrow(Path)); }

bool DirectoryExists(const String& Directory) {
  struct stat st {};
  return !Directory.empty() && stat(Narrow(Directory).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ForceDirectories(const String& Dir) { return !Dir.empty() && CreateFolders(Dir) && DirectoryExists(Dir); }

bool WriteFileAtomically(const String& FileName, std::string_view Bytes) {
  TAtomicFileWriter file(FileName);
  return file.Write(Bytes) && file.Commit();
}

void SaveBytesToFile(const String& FileName, std::string_view Bytes) {
  if (!WriteFileAtomically(FileName, Bytes)) RaiseCreateError(FileName);
}

namespace {

// The file a name stands for: the name itself, or the end of its chain of symbolic links (which
// need not exist yet). False (errno ELOOP) for a chain that does not end.
bool FollowLinks(std::string Path, std::string& Target) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (lstat(Path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      Target = std::move(Path);
      return true;
    }
    std::string link(PATH_MAX, '\0');
    const ssize_t n = readlink(Path.c_str(), link.data(), link.size());
    if (n < 0) return false;
    link.resize(static_cast<std::size_t>(n));
    const auto slash = Path.find_last_of('/');
    Path = link.front() == '/' || slash == std::string::npos ? link : Path.substr(0, slash + 1) + link;
  }
  errno = ELOOP;
  return false;
}

// Whether the user may write the file: a file whose mode has no write bit is read-only for
// everyone, also for the superuser, whom the system would let through.
bool MayWrite(const std::string& Path, const struct stat& St) {
  return (St.st_mode & 0222) != 0 && faccessat(AT_FDCWD, Path.c_str(), W_OK, AT_EACCESS) == 0;
}

bool ReadAllAt(int Fd, std::string& Bytes, std::size_t Size) {
  Bytes.resize(Size);
  std::size_t done = 0;
  while (done < Size) {
    const ssize_t n = pread(Fd, Bytes.data() + done, Size - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool WriteAllAt(int Fd, std::string_view Bytes) {
  std::size_t done = 0;
  while (done < Bytes.size()) {
    const ssize_t n = pwrite(Fd, Bytes.data() + done, Bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The folders a copy of a file written over in place is kept in, in the order tried: the user's
// cache folder, else the temporary folder.
std::vector<std::string> KeptCopyFolders() {
  String cache = GetEnvironmentVariable(u"XDG_CACHE_HOME");
  if (cache.empty() || cache[0] != u'/') cache = GetHomeFolder() + u"/.cache";
  return {Narrow(cache) + "/zelk/saving", Narrow(GetTempPath()) + "zelk-saving-" + std::to_string(geteuid())};
}

// The name of the kept copy of the file at Path: its full path with each "/" as "%", the end of it
// where that is too long for a name.
std::string KeptCopyName(const std::string& Path) {
  std::string full = Path;
  if (full.empty() || full[0] != '/') {
    std::string cwd(PATH_MAX, '\0');
    if (getcwd(cwd.data(), cwd.size())) full = std::string(cwd.c_str()) + "/" + full;
  }
  for (char& c : full)
    if (c == '/') c = '%';
  constexpr std::size_t MaxName = 200;   // room for a number after it, within the 255 bytes of a name
  return full.size() > MaxName ? full.substr(full.size() - MaxName) : full;
}

// The folder Dir, made where it is missing, the user's alone: one that another user made, or a
// link put in its place, is refused (EACCES), as its files could be read or replaced.
bool OwnFolder(const std::string& Dir) {
  const auto slash = Dir.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !MakeFolders(Dir.substr(0, slash))) return false;
  if (mkdir(Dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  if (lstat(Dir.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & 022) != 0) {
    errno = EACCES;
    return false;
  }
  return access(Dir.c_str(), W_OK | X_OK) == 0;
}

// The file From (a name, or a file without one through /proc/self/fd) linked as Base, or as Base.1,
// Base.2 ... where that name is taken: a copy left by an earlier save is never written over.
bool LinkUnderFreeName(const std::string& From, int Flags, const std::string& Base, std::string& Name) {
  for (int i = 0; i < 1000; ++i) {
    Name = i == 0 ? Base : Base + "." + std::to_string(i);
    if (linkat(AT_FDCWD, From.c_str(), AT_FDCWD, Name.c_str(), Flags) == 0) return true;
    if (errno != EEXIST) return false;
  }
  return false;
}

// Bytes as a new file of the folder Dir under the name Base (LinkUnderFreeName), on the disk before
// it gets its name, so that the name stands for whole contents only. The file is written without a
// name where the file system allows (and /proc shows the descriptor to link), else under a hidden
// one that goes at the end.
bool WriteKeptCopy(const std::string& Dir, const std::string& Base, std::string_view Bytes, std::string& Name) {
  std::string temp;
  int fd = access("/proc/self/fd", X_OK) == 0 ? open(Dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600) : -1;
  if (fd < 0) {
    temp = Dir + "/.saving.XXXXXX";
    fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
  }
  const std::string from = temp.empty() ? "/proc/self/fd/" + std::to_string(fd) : temp;
  const bool written = WriteAll(fd, Bytes) && fsync(fd) == 0 &&
                       LinkUnderFreeName(from, temp.empty() ? AT_SYMLINK_FOLLOW : 0, Dir + "/" + Base, Name);
  const int saved = errno;
  close(fd);
  if (!temp.empty()) unlink(temp.c_str());
  if (written) {
    const int dir = open(Dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      fsync(dir);
      close(dir);
    }
  }
  errno = saved;
  return written;
}

// A whole copy of Bytes, the old contents of the file at Path, kept in the first of
// KeptCopyFolders that takes it; its name in Name. False (errno of the last failure) when none does.
bool KeepCopy(const std::string& Path, std::string_view Bytes, std::string& Name) {
  const std::string base = KeptCopyName(Path);
  for (const std::string& dir : KeptCopyFolders())
    if (OwnFolder(dir) && WriteKeptCopy(dir, base, Bytes, Name)) return true;
  return false;
}

// Bytes over the regular file Fd (the file at Path) in place of what it held. A whole copy of the
// old contents is kept first (KeepCopy) and removed only when the file is whole again, so that a
// save cut off at any moment leaves the old file, the new one or that copy; without a copy nothing
// is written. The room is taken next, so that a full disk fails before anything changed; should a
// write fail all the same, the old contents are written back. False (errno of the failure) when
// the file holds its old contents.
bool ReplaceInPlace(int Fd, const std::string& Path, std::string_view Bytes) {
  struct stat st {};
  if (fstat(Fd, &st) != 0) return false;
  const auto oldSize = static_cast<std::size_t>(st.st_size);
  std::string old;
  if (!ReadAllAt(Fd, old, oldSize)) return false;
  std::string copy;
  if (!KeepCopy(Path, old, copy)) return false;
  const auto restore = [&] {
    const int saved = errno;
    if (WriteAllAt(Fd, old) && ftruncate(Fd, static_cast<off_t>(oldSize)) == 0 && fsync(Fd) == 0)
      unlink(copy.c_str());
    errno = saved;
    return false;
  };
  if (Bytes.size() > oldSize && fallocate(Fd, 0, 0, static_cast<off_t>(Bytes.size())) != 0 &&
      errno != EOPNOTSUPP && errno != ENOSYS)
    return restore();
  if (!WriteAllAt(Fd, Bytes) || ftruncate(Fd, static_cast<off_t>(Bytes.size())) != 0 || fsync(Fd) != 0)
    return restore();
  unlink(copy.c_str());
  return true;
}

// The file's character set as its "user.charset" attribute, or none. A file system without such
// attributes keeps none; the file is written all the same.
void MarkCharset(int Fd, const std::string& Charset) {
  const int saved = errno;
  if (Charset.empty())
    fremovexattr(Fd, "user.charset");
  else
    fsetxattr(Fd, "user.charset", Charset.data(), Charset.size(), 0);
  errno = saved;
}

// Whether another program holds an advisory lock on the file open as Fd: a record lock (fcntl) of
// another process or of another open file description (F_OFD_SETLK), or a lock of the whole file
// (flock) on another open file description, shared or exclusive.
bool LockedByOther(int Fd) {
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  if (fcntl(Fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK) return true;
  if (flock(Fd, LOCK_EX | LOCK_NB) != 0) return errno == EWOULDBLOCK;
  flock(Fd, LOCK_UN);
  return false;
}

// Whether the regular file at Path is locked by another program (LockedByOther); false for a file
// that is missing or that the user may neither read nor write. Closing the descriptor opened here
// ends the record locks this process holds on the file: a file it locked itself is not saved over.
bool FileLockedByOther(const std::string& Path) {
  int fd = open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) fd = open(Path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  const bool locked = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && LockedByOther(fd);
  close(fd);
  return locked;
}

// The owner and group of the file replaced, as far as the user may give them (the superuser
// any, others a group of their own); else the new file stays the writer's.
void KeepOwner(int Fd, const struct stat& St) {
  if (fchown(Fd, St.st_uid, St.st_gid) == 0) return;
  if (fchown(Fd, static_cast<uid_t>(-1), St.st_gid) == 0) return;
}

}  // namespace

TAtomicFileWriter::TAtomicFileWriter(const String& FileName) {
  if (!FollowLinks(Narrow(FileName), FPath)) return;
  struct stat st {};
  const bool exists = stat(FPath.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    return;
  }
  if (exists && !S_ISREG(st.st_mode)) {   // a device or a pipe takes the bytes as they are
    OpenInPlace(false);
    return;
  }
  if (exists && !MayWrite(FPath, st)) {
    errno = EACCES;
    return;
  }
  if (exists && FileLockedByOther(FPath)) {
    errno = EWOULDBLOCK;
    return;
  }
  const auto slash = FPath.find_last_of('/');
  const std::string dir = slash == std::string::npos ? std::string(".") : FPath.substr(0, slash);
  const std::string base = slash == std::string::npos ? FPath : FPath.substr(slash + 1);
  if (slash != std::string::npos && slash > 0 && !MakeFolders(dir)) return;
  std::string temp = dir + "/." + base + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    // A folder that takes no new file: the file itself, which the user may write, is written over.
    if (exists && (errno == EACCES || errno == EPERM)) OpenInPlace(true);
    return;
  }
  FFd = fd;
  FTemp = std::move(temp);
  // Keep the mode and, where the user may, the owner of the file being replaced; a new file gets
  // the usual 0666 less the umask.
  mode_t mode;
  if (exists) {
    mode = st.st_mode & 07777;
    KeepOwner(FFd, st);
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  if (fchmod(FFd, mode) != 0) Discard();
}

TAtomicFileWriter::~TAtomicFileWriter() {
  const int saved = errno;
  Discard();
  errno = saved;
}

void TAtomicFileWriter::OpenInPlace(bool Regular) {
  FFd = open(FPath.c_str(), (Regular ? O_RDWR : O_WRONLY) | O_CLOEXEC);
  FInPlace = FFd >= 0;
}

bool TAtomicFileWriter::Write(std::string_view Bytes) {
  if (FFd < 0) return false;
  if (FInPlace) {
    FBuffer += Bytes;
    return true;
  }
  if (WriteAll(FFd, Bytes)) {
    StartWriteBack(Bytes.size());
    return true;
  }
  Discard();
  return false;
}

// The temporary's bytes start on their way to the disk in the background once many were written
// since the last start, so that Commit's flush, which the file's writer waits for, finds most of a
// large file there already. A file system that does not start them writes them all at Commit.
void TAtomicFileWriter::StartWriteBack(std::size_t Bytes) {
  constexpr std::size_t WriteBackBytes = std::size_t(8) << 20;
  FWriteBackPending += Bytes;
  if (FWriteBackPending < WriteBackBytes) return;
  const int saved = errno;
  sync_file_range(FFd, static_cast<off64_t>(FWriteBackStarted), static_cast<off64_t>(FWriteBackPending),
                  SYNC_FILE_RANGE_WRITE);
  errno = saved;
  FWriteBackStarted += FWriteBackPending;
  FWriteBackPending = 0;
}

bool TAtomicFileWriter::Commit() {
  if (FFd < 0) return false;
  if (FInPlace) {
    struct stat st {};
    const bool known = fstat(FFd, &st) == 0, regular = known && S_ISREG(st.st_mode);
    const bool locked = regular && LockedByOther(FFd);
    if (locked) errno = EWOULDBLOCK;
    const bool written =
        known && !locked && (regular ? ReplaceInPlace(FFd, FPath, FBuffer) : WriteAll(FFd, FBuffer));
    if (written && regular) MarkCharset(FFd, FCharset);
    const int writeError = errno;
    const bool closed = close(FFd) == 0;
    FFd = -1;
    if (!written) errno = writeError;
    Discard();
    return written && closed;
  }
  if (FileLockedByOther(FPath)) {   // locked while the new contents were written
    errno = EWOULDBLOCK;
    Discard();
    return false;
  }
  if (!FCharset.empty()) MarkCharset(FFd, FCharset);
  const bool flushed = fsync(FFd) == 0;
  const int flushError = errno;
  const bool closed = close(FFd) == 0;
  FFd = -1;
  if (flushed && closed && rename(FTemp.c_str(), FPath.c_str()) == 0) {
    FTemp.clear();
    return true;
  }
  if (!flushed) errno = flushError;
  Discard();
  return false;
}

TWriteBehind::~TWriteBehind() {
  {
    std::lock_guard<std::mutex> lock(FMutex);
    FQuit = true;
  }
  FWake.notify_all();
  if (FThread.joinable()) FThread.join();
}

bool TWriteBehind::Write(std::string_view Bytes) {
  if (!Finish()) return false;
  {
    std::lock_guard<std::mutex> lock(FMutex);
    FPiece = Bytes;
    FPending = true;
  }
  if (!FThread.joinable()) FThread = std::thread([this] { Run(); });
  FWake.notify_all();
  return true;
}

bool TWriteBehind::Finish() {
  std::unique_lock<std::mutex> lock(FMutex);
  FDone.wait(lock, [this] { return !FPending; });
  if (FError == 0) return true;
  errno = FError;
  return false;
}

void TWriteBehind::Run() {
  std::unique_lock<std::mutex> lock(FMutex);
  for (;;) {
    FWake.wait(lock, [this] { return FQuit || FPending; });
    if (FPending) {
      const std::string_view piece = FPiece;
      lock.unlock();
      const bool written = FFile.Write(piece);
      const int error = errno;
      lock.lock();
      if (!written) FError = error != 0 ? error : EIO;
      FPending = false;
      FDone.notify_all();
    }
    if (FQuit) return;
  }
}

// Closes and removes the temporary, keeping the errno of the failure that led here.
void TAtomicFileWriter::Discard() {
  const int saved = errno;
  if (FFd >= 0) close(FFd);
  FFd = -1;
  if (!FTemp.empty()) unlink(FTemp.c_str());
  FTemp.clear();
  FBuffer.clear();
  FBuffer.shrink_to_fit();
  errno = saved;
}

// ---------------------------------------------------------------------------------------------
// Debug output

namespace {

struct TDebugState {
  std::mutex Lock;
  TDebugOutputHook Hook;
};

TDebugState& Debug() {
  static TDebugState state;
  return state;
}

}  // namespace

void OutputDebugString(const String& OutputString) {
  auto& d = Debug();
  TDebugOutputHook hook;
  {
    std::lock_guard guard(d.Lock);
    hook = d.Hook;
  }
  if (hook) {
    hook(OutputString);
    return;
  }
  std::string line = UTF8Encode(OutputString);
  line += '\n';
  WriteAll(STDERR_FILENO, line);   // one write, so lines of threads do not interleave
}

void OutputDebugStringW(LPCWSTR OutputString) { OutputDebugString(OutputString ? String(OutputString) : String()); }

TDebugOutputHook SetDebugOutputHook(TDebugOutputHook Hook) {
  auto& d = Debug();
  std::lock_guard guard(d.Lock);
  std::swap(d.Hook, Hook);
  return Hook;
}

// ---------------------------------------------------------------------------------------------
// Version facts

namespace {

struct TVersionState {
  std::mutex Lock;
  TVersionFacts Facts;
  std::map<String, VS_FIXEDFILEINFO> Files;
  bool FilesInitialised = false;
};

TVersionState& Versions() {
  static TVersionState state;
  return state;
}

VS_FIXEDFILEINFO MakeFixedInfo(Word Major, Word Minor, Word Build, Word Revision) {
  VS_FIXEDFILEINFO info{};
  info.dwSignature = VS_FFI_SIGNATURE;
  info.dwStrucVersion = 0x00010000;
  info.dwFileVersionMS = (DWORD(Major) << 16) | Minor;
  info.dwFileVersionLS = (DWORD(Build) << 16) | Revision;
  info.dwProductVersionMS = info.dwFileVersionMS;
  info.dwProductVersionLS = info.dwFileVersionLS;
  info.dwFileOS = 0x00040004;   // VOS_NT_WINDOWS32
  info.dwFileType = 2;          // VFT_DLL
  return info;
}

// Call with the lock held.
std::map<String, VS_FIXEDFILEINFO>& FileFacts(TVersionState& v) {
  if (!v.FilesInitialised) {
    v.Files[u"comctl32"] = MakeFixedInfo(6, 10, 19041, 1110);
    v.FilesInitialised = true;
  }
  return v.Files;
}

template <class Info>
BOOL FillVersion(Info* info, const TOSVersion& version) {
  if (!info || (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW) &&
                info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOEXW))) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  const DWORD size = info->dwOSVersionInfoSize;
  auto* base = reinterpret_cast<OSVERSIONINFOW*>(info);
  std::memset(reinterpret_cast<char*>(base) + sizeof(DWORD), 0, size - sizeof(DWORD));
  base->dwMajorVersion = version.Major;
  base->dwMinorVersion = version.Minor;
  base->dwBuildNumber = version.Build;
  base->dwPlatformId = VER_PLATFORM_WIN32_NT;
  if (size == sizeof(OSVERSIONINFOEXW)) reinterpret_cast<OSVERSIONINFOEXW*>(info)->wProductType = VER_NT_WORKSTATION;
  return 1;
}

struct TVersionBlock {
  DWORD Magic;
  VS_FIXEDFILEINFO Fixed;
};
constexpr DWORD VersionBlockMagic = 0x5A56424C;

}  // namespace

void SetVersionFacts(const TVersionFacts& Facts) {
  auto& v = Versions();
  std::lock_guard guard(v.Lock);
  v.Facts = Facts;
}

TVersionFacts GetVersionFacts() {
  auto& v = Versions();
  std::lock_guard guard(v.Lock);
  return v.Facts;
}

void ResetVersionFacts() { SetVersionFacts(TVersionFacts()); }

BOOL GetVersionExW(OSVERSIONINFOW* VersionInformation) {
  return FillVersion(VersionInformation, GetVersionFacts().Reported);
}

BOOL GetVersionExW(OSVERSIONINFOEXW* VersionInformation) {
  return FillVersion(VersionInformation, GetVersionFacts().Reported);
}

NTSTATUS RtlGetVersion(OSVERSIONINFOW* VersionInformation) {
  return FillVersion(VersionInformation, GetVersionFacts().Actual) ? STATUS_SUCCESS : STATUS_INVALID_PARAMETER;
}

void SetFileVersionFact(const String& ModuleName, Word Major, Word Minor, Word Build, Word Revision) {
  auto& v = Versions();
  std::lock_guard guard(v.Lock);
  FileFacts(v)[ModuleKeyName(ModuleName)] = MakeFixedInfo(Major, Minor, Build, Revision);
}

void RemoveFileVersionFact(const String& ModuleName) {
  auto& v = Versions();
  std::lock_guard guard(v.Lock);
  FileFacts(v).erase(ModuleKeyName(ModuleName));
}

void ResetFileVersionFacts() {
  auto& v = Versions();
  std::lock_guard guard(v.Lock);
  v.Files.clear();
  v.FilesInitialised = false;
}

DWORD GetFileVersionInfoSizeW(LPCWSTR FileName, DWORD* Handle) {
  if (Handle) *Handle = 0;
  auto& v = Versions();
  std::lock_guard guard(v.Lock);
  if (!FileName || !FileFacts(v).count(ModuleKeyName(FileName))) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return 0;
  }
  return sizeof(TVersionBlock);
}

BOOL GetFileVersionInfoW(LPCWSTR FileName, DWORD, DWORD Len, void* Data) {
  if (!FileName || !Data || Len < sizeof(TVersionBlock)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  auto& v = Versions();
  std::lock_guard guard(v.Lock);
  auto& files = FileFacts(v);
  auto it = files.find(ModuleKeyName(FileName));
  if (it == files.end()) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return 0;
  }
  TVersionBlock block{VersionBlockMagic, it->second};
  std::memcpy(Data, &block, sizeof block);
  return 1;
}

BOOL VerQueryValueW(const void* Block, LPCWSTR SubBlock, void** Buffer, UINT* Len) {
  if (!Block || !SubBlock || !Buffer || !Len) return 0;
  auto* block = static_cast<const TVersionBlock*>(Block);
  if (block->Magic != VersionBlockMagic || String(SubBlock) != u"\\") return 0;
  *Buffer = const_cast<VS_FIXEDFILEINFO*>(&block->Fixed);
  *Len = sizeof(VS_FIXEDFILEINFO);
  return 1;
}

// ---------------------------------------------------------------------------------------------
// Locale information

int GetLocaleInfoEx(LPCWSTR LocaleName, LCTYPE LCType, LPWSTR LCData, int cchData) {
  TFormatSettings settings;
  if (!LocaleName) {
    settings = FormatSettings;
  } else {
    const String name = LocaleName;
    if (name.empty() || SameText(name, u"en-US")) {
      settings = TFormatSettings::USEnglish();
    } else if (SameText(name, u"de-DE")) {
      settings = TFormatSettings::German();
    } else {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
  }
  String value;
  switch (LCType) {
    case LOCALE_SLIST: value = String(1, settings.ListSeparator); break;
    case LOCALE_SDECIMAL: value = String(1, settings.DecimalSeparator); break;
    case LOCALE_STHOUSAND: value = String(1, settings.ThousandSeparator); break;
    case LOCALE_SDATE: value = String(1, settings.DateSeparator); break;
    case LOCALE_STIME: value = String(1, settings.TimeSeparator); break;
    default: SetLastError(ERROR_INVALID_FLAGS); return 0;
  }
  const int needed = static_cast<int>(value.size()) + 1;
  if (cchData == 0) return needed;
  if (!LCData || cchData < needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(LCData, value.c_str(), sizeof(Char) * static_cast<std::size_t>(needed));
  return needed;
}
