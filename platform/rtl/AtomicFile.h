#pragma once
// A file replaced as one step by contents written piece by piece (see WriteFileAtomically in
// SysInfo.h for contents that are whole at once).
#include <string>
#include <string_view>

#include "platform/rtl/System.h"

// The temporary file (in the folder of FileName, with the mode of the file it replaces, missing
// folders created) is opened at construction, Write appends to it and Commit flushes it and
// renames it over FileName, so readers see the old or the new file, never a part. Destroyed
// without a successful Commit, it removes the temporary and FileName stays as it was. IsOpen,
// Write and Commit answer false (errno set) when they cannot; after a failure every later call
// fails too.
class TAtomicFileWriter {
public:
  explicit TAtomicFileWriter(const String& FileName);
  ~TAtomicFileWriter();
  TAtomicFileWriter(const TAtomicFileWriter&) = delete;
  TAtomicFileWriter& operator=(const TAtomicFileWriter&) = delete;

  bool IsOpen() const { return FFd >= 0; }
  bool Write(std::string_view Bytes);
  bool Commit();

private:
  void Discard();

  std::string FPath, FTemp;
  int FFd = -1;
};
