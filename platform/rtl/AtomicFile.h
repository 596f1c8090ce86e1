#pragma once
// A file replaced as one step by contents written piece by piece (see WriteFileAtomically in
// SysInfo.h for contents that are whole at once).
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "platform/rtl/System.h"

// The temporary file (in the folder of FileName, with the mode and owner of the file it replaces,
// missing folders created) is opened at construction, Write appends to it and Commit flushes it
// and renames it over FileName, so readers see the old or the new file, never a part. Destroyed
// without a successful Commit, it removes the temporary and FileName stays as it was. IsOpen,
// Write and Commit answer false (errno set) when they cannot; after a failure every later call
// fails too.
// A symbolic link stays as it is: the file at the end of its chain is the one replaced. A file
// whose mode has no write bit, or that the user may not write, is refused (EACCES) and kept,
// whatever the user's rights on the folder. A file another program holds an advisory lock on (flock,
// or fcntl from another process or open file description) is refused (EWOULDBLOCK) and kept, at
// construction and again at Commit. Where the folder takes no new file but the file may be
// written, the contents are kept in memory and written over the file at Commit: a whole copy of the
// old contents goes first to the user's cache folder ($XDG_CACHE_HOME/zelk/saving, else
// ~/.cache/zelk/saving), or where that cannot be written to $TMPDIR/zelk-saving-<user id> (/tmp
// without TMPDIR), named by the file's full path with each "/" as "%" (".1", ".2" ... after it where
// a copy of that name was left before), and it is removed once the file is whole again. A save cut
// off at any moment thus leaves the old file, the new one or that copy; where no copy can be kept
// the save is refused and the file is kept. The room for the new contents is taken next, and the
// old contents are written back should a write fail all the same. A device or a pipe is written as
// it is, at Commit.
// EFCreateError "Cannot create file "<name>". <reason>", the reason errno's ("It is locked by
// another program" for EWOULDBLOCK).
[[noreturn]] void RaiseCreateError(const String& FileName);
// Replaces FileName by Bytes as one step (WriteFileAtomically); RaiseCreateError when it cannot,
// the file then as it was. Every save of a whole file goes through it.
void SaveBytesToFile(const String& FileName, std::string_view Bytes);

class TAtomicFileWriter {
public:
  explicit TAtomicFileWriter(const String& FileName);
  ~TAtomicFileWriter();
  TAtomicFileWriter(const TAtomicFileWriter&) = delete;
  TAtomicFileWriter& operator=(const TAtomicFileWriter&) = delete;

  bool IsOpen() const { return FFd >= 0; }
  bool Write(std::string_view Bytes);
  // The character set the file is written in, kept with it as its extended attribute
  // "user.charset" (where the file system keeps them), for readers that cannot tell it from the
  // bytes. A file written without one carries none.
  void SetCharset(std::string Name) { FCharset = std::move(Name); }
  bool Commit();

private:
  void OpenInPlace(bool Regular);
  void Discard();
  void StartWriteBack(std::size_t Bytes);

  std::string FPath, FTemp;   // the file replaced (links followed), the temporary
  int FFd = -1;               // the temporary's, or in place the file's
  bool FInPlace = false;
  std::string FBuffer;        // in place: the contents to write at Commit
  std::string FCharset;
  // The temporary's bytes whose way to the disk has started (StartWriteBack), and those after them.
  std::size_t FWriteBackStarted = 0, FWriteBackPending = 0;
};

// The writes of a TAtomicFileWriter on a thread of their own, so that the file's writer makes its
// next bytes while the system takes the last ones (which, on a busy disk, keeps the writing waiting
// as long as making them takes). Bytes go over one piece at a time: Write waits until the piece
// before is written, then hands the next over, which must stay as it is until the next call. A
// failure shows at the call after it, with the system's error number then in errno; the file then
// is as after a failed TAtomicFileWriter::Write. The file is not used meanwhile but through this.
class TWriteBehind {
public:
  explicit TWriteBehind(TAtomicFileWriter& File) : FFile(File) {}
  ~TWriteBehind();
  TWriteBehind(const TWriteBehind&) = delete;
  TWriteBehind& operator=(const TWriteBehind&) = delete;
  // False (errno set) when a piece before could not be written; Bytes then is not handed over.
  bool Write(std::string_view Bytes);
  // Waits until every piece handed over is written; false (errno set) when one could not be.
  bool Finish();

private:
  void Run();

  TAtomicFileWriter& FFile;
  std::mutex FMutex;
  std::condition_variable FWake, FDone;
  std::thread FThread;
  std::string_view FPiece;
  bool FPending = false;   // FPiece is handed over and not yet written
  bool FQuit = false;
  int FError = 0;          // the error number of a piece that could not be written
};
