/*
 * Reads and writes text files through POSIX descriptors, with one byte buffer per file that serves
 * whichever direction is open. Written text is encoded into the buffer and goes to the descriptor
 * once a chunk has gathered or the file closes; reading fills the buffer by chunks, and lines are
 * cut from it. Each operation checks the file's mode before touching the buffer, and failed system
 * calls are turned into the runtime's I/O codes in one place.
 */
#include "platform/rtl/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/rtl/ScopeGuard.h"

namespace {

// The size of one read, and the amount of pending output that triggers a write.
constexpr std::size_t ChunkSize = 65536;

// The runtime's I/O results besides a system error number.
constexpr Integer ioFileNotFound = 2;
constexpr Integer ioInvalidFilename = 3;
constexpr Integer ioTooManyOpenFiles = 4;
constexpr Integer ioAccessDenied = 5;
constexpr Integer ioDiskFull = 101;
constexpr Integer ioNotAssigned = 102;
constexpr Integer ioNotOpen = 103;
constexpr Integer ioNotOpenForInput = 104;
constexpr Integer ioNotOpenForOutput = 105;

[[noreturn]] void RaiseInOut(Integer Code) {
  String message;
  switch (Code) {
    case ioFileNotFound: message = u"File not found"; break;
    case ioInvalidFilename: message = u"Invalid filename"; break;
    case ioTooManyOpenFiles: message = u"Too many open files"; break;
    case ioAccessDenied: message = u"File access denied"; break;
    case ioDiskFull: message = u"Disk full"; break;
    default: message = u"I/O error " + IntToStr(Code); break;
  }
  throw EInOutError(message, Code);
}

// Looks at the part before the last slash: "a/b.txt" checks "a", "/b.txt" checks "/", and a bare
// "b.txt" checks the current folder.
bool FolderExists(const std::string& Path) {
  std::string::size_type slash = Path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : Path.substr(0, slash);
  struct stat st;
  return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

[[noreturn]] void RaiseSystem(int Error, const std::string& Path) {
  switch (Error) {
    case ENOENT:
    // The system reports a missing file and a missing folder alike, so the folder is looked up to
    // tell them apart: "a/b.txt" gives 2 when "a" is a folder, otherwise 3.
    case ENOTDIR: RaiseInOut(!Path.empty() && FolderExists(Path) ? ioFileNotFound : ioInvalidFilename);
    case ENAMETOOLONG: RaiseInOut(ioInvalidFilename);
    case EMFILE:
    case ENFILE: RaiseInOut(ioTooManyOpenFiles);
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY: RaiseInOut(ioAccessDenied);
    case ENOSPC:
    case EDQUOT:
    case EFBIG: RaiseInOut(ioDiskFull);
    default: RaiseInOut(Error);
  }
}

}  // namespace

TTextFile::~TTextFile() {
  if (FMode == tmOutput) {
    try {
      Flush();
    } catch (const EInOutError&) {
    }
  }
  // Closing here rather than through CloseFile matters, since that raises when the file is not
  // open.
  CloseHandle();
}

// Discards whatever is still buffered, so pending output must be flushed first. The name and
// FAssigned stay, which lets the file be opened again.
void TTextFile::CloseHandle() {
  if (FHandle >= 0) ::close(FHandle);
  FHandle = -1;
  FMode = tmClosed;
  FBuffer.clear();
  FStart = 0;
  FAtEnd = false;
}

void TTextFile::Open(TMode Mode) {
  if (!FAssigned) RaiseInOut(ioNotAssigned);
  if (FMode != tmClosed) CloseFile(*this);
  const std::string path = UTF8Encode(FFileName);
  int fd = Mode == tmOutput ? ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)
                            : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) RaiseSystem(errno, path);
  struct stat st;
  // Opening a folder for reading succeeds on POSIX systems, so it has to be caught here.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    RaiseInOut(ioAccessDenied);
  }
  FHandle = fd;
  FMode = Mode;
}

void TTextFile::Require(TMode Mode) const {
  // Tested first, so a closed file gives 103 and not 104 or 105.
  if (FMode == tmClosed) RaiseInOut(ioNotOpen);
  if (FMode != Mode) RaiseInOut(Mode == tmInput ? ioNotOpenForInput : ioNotOpenForOutput);
}

void TTextFile::Flush() {
  std::size_t done = 0;
  // Runs on an exception too: bytes already written leave the buffer, so a later flush cannot
  // write them twice.
  auto dropWritten = ScopeExit([&] { FBuffer.erase(0, done); });
  while (done < FBuffer.size()) {
    ssize_t n = ::write(FHandle, FBuffer.data() + done, FBuffer.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      RaiseSystem(errno, UTF8Encode(FFileName));
    }
    done += static_cast<std::size_t>(n);
  }
}

// Reads the next chunk behind what is buffered; false at the end of the file.
bool TTextFile::Fill() {
  if (FAtEnd) return false;
  FBuffer.erase(0, FStart);
  FStart = 0;
  std::size_t old = FBuffer.size();
  FBuffer.resize(old + ChunkSize);
  ssize_t n;
  do n = ::read(FHandle, FBuffer.data() + old, ChunkSize);
  while (n < 0 && errno == EINTR);
  // Kept at once, before later calls can change errno.
  int error = errno;
  FBuffer.resize(old + static_cast<std::size_t>(n < 0 ? 0 : n));
  if (n < 0) RaiseSystem(error, UTF8Encode(FFileName));
  if (n == 0) FAtEnd = true;
  return n > 0;
}

void AssignFile(TTextFile& F, const String& FileName) {
  if (F.FMode != TTextFile::tmClosed) CloseFile(F);
  // Reached only if closing succeeded; when its flush raises, the old name stays.
  F.FFileName = FileName;
  F.FAssigned = true;
}

void RaiseInOutError(const String& FileName, int SystemError) { RaiseSystem(SystemError, UTF8Encode(FileName)); }

void Rewrite(TTextFile& F) { F.Open(TTextFile::tmOutput); }

void Reset(TTextFile& F) { F.Open(TTextFile::tmInput); }

void Write(TTextFile& F, StringView Text) {
  F.Require(TTextFile::tmOutput);
  TBytes bytes = TEncoding::ANSI()->GetBytes(Text);
  F.FBuffer.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // A write error can therefore surface in a later Write or in CloseFile, not in the call that
  // supplied the text.
  if (F.FBuffer.size() >= ChunkSize) F.Flush();
}

void WriteLn(TTextFile& F, StringView Text) {
  Write(F, Text);
  Write(F, u"\r\n");
}

void ReadLn(TTextFile& F, String& Line) {
  F.Require(TTextFile::tmInput);
  // Fill moves the unread bytes to the front: what was searched is counted from FStart.
  std::size_t searched = 0;
  std::size_t end;
  while ((end = F.FBuffer.find_first_of("\r\n", F.FStart + searched)) == std::string::npos) {
    // With 10 bytes unread and no line end among them, the next search starts 10 past FStart,
    // wherever Fill has moved it.
    searched = F.FBuffer.size() - F.FStart;
    if (!F.Fill()) {
      end = F.FBuffer.size();
      break;
    }
  }
  Line = TEncoding::ANSI()->GetString(reinterpret_cast<const Byte*>(F.FBuffer.data()) + F.FStart, end - F.FStart);
  F.FStart = end;
  if (end == F.FBuffer.size()) return;
  bool cr = F.FBuffer[end] == '\r';
  F.FStart = end + 1;
  // A CR may be the last byte buffered with its LF still in the file; without this read the LF
  // would count as an extra empty line.
  if (cr && F.FStart == F.FBuffer.size()) F.Fill();
  if (cr && F.FStart < F.FBuffer.size() && F.FBuffer[F.FStart] == '\n') ++F.FStart;
}

bool Eof(TTextFile& F) {
  F.Require(TTextFile::tmInput);
  // May read from the file, as only a read that returns nothing proves the end.
  return F.FStart >= F.FBuffer.size() && !F.Fill();
}

void CloseFile(TTextFile& F) {
  if (F.FMode == TTextFile::tmClosed) RaiseInOut(ioNotOpen);
  // Set up before the flush, so the descriptor is released even when writing fails.
  auto close = ScopeExit([&] { F.CloseHandle(); });
  if (F.FMode == TTextFile::tmOutput) F.Flush();
}
