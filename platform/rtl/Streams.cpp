/*
 * Moves bytes between memory, file descriptors and registered resource blocks through one small
 * set of operations. The exact-count transfers, copying and size query of the base class are loops
 * over the virtual Read, Write and Seek, so a concrete stream supplies little more than those
 * three. Handle streams pass them to the operating system, while memory streams keep a block, a
 * size and a position and grow the block on writing. String streams add an encoding on top of the
 * stored bytes. Resource streams look up a mutex-guarded table and view the registered bytes
 * without copying them, so a resource must be registered before a stream is opened on it.
 */
#include "platform/rtl/Streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/rtl/AtomicFile.h"

// ---------------------------------------------------------------------------------------------
// TStream
// ---------------------------------------------------------------------------------------------
namespace {

// Guards the overloads that take a byte array, before any pointer into it is formed. An empty
// range at the very end passes: with 10 bytes, Offset 10 and Count 0 is accepted, while Offset 8
// and Count 3 throws.
void CheckRange(const TBytes& Buffer, Int64 Offset, Int64 Count) {
  if (Offset < 0 || Count < 0 || Offset + Count > static_cast<Int64>(Buffer.size()))
    throw EArgumentOutOfRangeException(u"Argument out of range");
}

}  // namespace

Int64 TStream::Read(TBytes& Buffer, Int64 Offset, Int64 Count) {
  CheckRange(Buffer, Offset, Count);
  return Read(Buffer.data() + Offset, Count);
}

Int64 TStream::Write(const TBytes& Buffer, Int64 Offset, Int64 Count) {
  CheckRange(Buffer, Offset, Count);
  return Write(Buffer.data() + Offset, Count);
}

// Read may deliver fewer bytes than asked, so this repeats until Count is used up. A result of 0
// or less with bytes still due is an error, and the bytes read so far stay in Buffer. A Count of 0
// or less does nothing.
void TStream::ReadBuffer(void* Buffer, Int64 Count) {
  auto* p = static_cast<Byte*>(Buffer);
  while (Count > 0) {
    Int64 n = Read(p, Count);
    if (n <= 0) throw EReadError(u"Stream read error");
    p += n;
    Count -= n;
  }
}

void TStream::WriteBuffer(const void* Buffer, Int64 Count) {
  auto* p = static_cast<const Byte*>(Buffer);
  while (Count > 0) {
    Int64 n = Write(p, Count);
    if (n <= 0) throw EWriteError(u"Stream write error");
    p += n;
    Count -= n;
  }
}

void TStream::ReadBuffer(TBytes& Buffer, Int64 Offset, Int64 Count) {
  CheckRange(Buffer, Offset, Count);
  ReadBuffer(Buffer.data() + Offset, Count);
}

void TStream::WriteBuffer(const TBytes& Buffer, Int64 Offset, Int64 Count) {
  CheckRange(Buffer, Offset, Count);
  WriteBuffer(Buffer.data() + Offset, Count);
}

// Bytes go in pieces of at most 64 KiB: 150000 bytes travel as 65536, 65536 and 18928. If Source
// ends early its ReadBuffer throws, and the pieces already written stay in this stream. An empty
// Source copied whole returns 0.
Int64 TStream::CopyFrom(TStream* Source, Int64 Count) {
  if (Count <= 0) {
    Source->SetPosition(0);
    Count = Source->GetSize();
  }
  const Int64 total = Count;
  constexpr Int64 BufSize = 64 * 1024;
  TBytes buffer(static_cast<std::size_t>(std::min(Count, BufSize)));
  while (Count > 0) {
    const Int64 n = std::min(Count, BufSize);
    Source->ReadBuffer(buffer.data(), n);
    WriteBuffer(buffer.data(), n);
    Count -= n;
  }
  return total;
}

// Finds the size by seeking to the end, then seeks back so the caller's position survives. Streams
// that know their size override this.
Int64 TStream::GetSize() {
  const Int64 pos = Seek(0, soCurrent);
  const Int64 size = Seek(0, soEnd);
  Seek(pos, soBeginning);
  return size;
}

// ---------------------------------------------------------------------------------------------
// THandleStream, TFileStream
// ---------------------------------------------------------------------------------------------
Int64 THandleStream::Read(void* Buffer, Int64 Count) {
  if (Count <= 0) return 0;
  ssize_t n;
  // A call interrupted by a signal is repeated. Other failures come back as 0, just like the end
  // of the file, so ReadBuffer turns both into EReadError.
  do n = ::read(FHandle, Buffer, static_cast<std::size_t>(Count));
  while (n < 0 && errno == EINTR);
  return n < 0 ? 0 : n;
}

Int64 THandleStream::Write(const void* Buffer, Int64 Count) {
  if (Count <= 0) return 0;
  ssize_t n;
  do n = ::write(FHandle, Buffer, static_cast<std::size_t>(Count));
  while (n < 0 && errno == EINTR);
  // A failed write reports 0 bytes written, which WriteBuffer turns into EWriteError.
  return n < 0 ? 0 : n;
}

Int64 THandleStream::Seek(Int64 Offset, TSeekOrigin Origin) {
  const int whence = Origin == soBeginning ? SEEK_SET : Origin == soCurrent ? SEEK_CUR : SEEK_END;
  const off_t r = ::lseek(FHandle, static_cast<off_t>(Offset), whence);
  return r < 0 ? -1 : r;
}

void THandleStream::SetSize(Int64 NewSize) {
  // The position is moved to the new end as well, unlike TMemoryStream::SetSize, which keeps a
  // position that still fits.
  Seek(NewSize, soBeginning);
  if (::ftruncate(FHandle, static_cast<off_t>(NewSize)) != 0)
    throw EStreamError(u"Stream size error: " + UTF8ToString(strerrordesc_np(errno)));
}

namespace {

// Returns a descriptor, or -1 with errno telling why. The callers build their message from errno,
// so it has to survive until then.
int OpenFile(const String& FileName, Word Mode) {
  const UTF8String path = UTF8Encode(FileName);
  // The mask also accepts fmCreate combined with low mode bits. The creation permissions are
  // further reduced by the process umask.
  if (Mode == fmCreate || (Mode & 0xFF00) == fmCreate)
    return ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  int flags = O_CLOEXEC;
  // Only the two lowest bits choose the access, so share modes such as 0x0020 fall away here:
  // fmOpenRead | fmShareDenyWrite gives 0 and opens for reading.
  switch (Mode & 3) {
    case fmOpenWrite: flags |= O_WRONLY; break;
    case fmOpenReadWrite: flags |= O_RDWR; break;
    default: flags |= O_RDONLY; break;
  }
  int fd = ::open(path.c_str(), flags);
  if (fd >= 0) {
    struct stat st;
    // The system lets a directory be opened for reading, so it is turned down here rather than
    // failing later at the first read.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
      ::close(fd);
      // Set after close, which could itself change errno.
      errno = EISDIR;
      return -1;
    }
  }
  return fd;
}

}  // namespace

TFileStream::TFileStream(const String& AFileName, Word Mode)
    : THandleStream(OpenFile(AFileName, Mode)), FFileName(AFileName) {
  // The base is already constructed with the result of OpenFile, so a negative handle here means
  // the open failed.
  if (FHandle < 0) {
    if ((Mode & 0xFF00) == fmCreate) RaiseCreateError(AFileName);
    throw EFOpenError(u"Cannot open file \"" + AFileName + u"\". " + UTF8ToString(strerrordesc_np(errno)));
  }
}

// Reads errno on entry, so call it straight after the failing operation, before anything else can
// overwrite the value.
void RaiseCreateError(const String& FileName) {
  // A save refuses a file another program holds a lock on with EWOULDBLOCK (TAtomicFileWriter).
  const String reason = errno == EWOULDBLOCK ? String(u"It is locked by another program")
                                             : UTF8ToString(strerrordesc_np(errno));
  throw EFCreateError(u"Cannot create file \"" + FileName + u"\". " + reason);
}

TFileStream::~TFileStream() {
  if (FHandle >= 0) ::close(FHandle);
}

// ---------------------------------------------------------------------------------------------
// Memory streams
// ---------------------------------------------------------------------------------------------
Int64 TCustomMemoryStream::Read(void* Buffer, Int64 Count) {
  // Seek accepts positions before the start and past the end, so both are caught here and read as
  // nothing.
  if (FPosition < 0 || Count <= 0 || FPosition >= FSize) return 0;
  const Int64 n = std::min(Count, FSize - FPosition);
  std::memcpy(Buffer, FMemory + FPosition, static_cast<std::size_t>(n));
  FPosition += n;
  return n;
}

// The position is not clamped. With a size of 10, seeking to 15 is accepted: a read there returns
// 0, and a write to a TMemoryStream fills the gap of 5 bytes with zeros.
Int64 TCustomMemoryStream::Seek(Int64 Offset, TSeekOrigin Origin) {
  switch (Origin) {
    case soBeginning: FPosition = Offset; break;
    case soCurrent: FPosition += Offset; break;
    case soEnd: FPosition = FSize + Offset; break;
  }
  return FPosition;
}

// Writes the whole content whatever the current position is, and leaves that position alone.
void TCustomMemoryStream::SaveToStream(TStream* Stream) { Stream->WriteBuffer(FMemory, FSize); }

void TCustomMemoryStream::SaveToFile(const String& FileName) {
  SaveBytesToFile(FileName, std::string_view(reinterpret_cast<const char*>(FMemory), static_cast<std::size_t>(FSize)));
}

namespace {

[[noreturn]] void OutOfStreamMemory() { throw EOutOfMemory(u"Out of memory while expanding memory stream"); }

}  // namespace

TMemoryStream::~TMemoryStream() { SetCapacity(0); }

// The content lives on the C heap at every size: a large block that grows is remapped there rather
// than copied, and the pages a freed stream gave back are taken again by the next one instead of
// fresh pages faulted in and zeroed anew.
void TMemoryStream::SetCapacity(Int64 NewCapacity) {
  if (NewCapacity < 0) NewCapacity = 0;
  if (NewCapacity == FCapacity) return;
  if (NewCapacity == 0) {
    std::free(FMemory);
    FMemory = nullptr;
  } else {
    // When realloc fails the old block is still valid, and since neither FMemory nor FCapacity has
    // changed yet, the stream keeps its content as the exception leaves.
    void* p = std::realloc(FMemory, static_cast<std::size_t>(NewCapacity));
    if (!p) OutOfStreamMemory();
    FMemory = static_cast<Byte*>(p);
  }
  FCapacity = NewCapacity;
}

// Added bytes are zeroed, because realloc leaves them undefined and an earlier shrink may have
// left old data there. Shrinking keeps the capacity, so growing again needs no allocation.
void TMemoryStream::SetSize(Int64 NewSize) {
  if (NewSize < 0) NewSize = 0;
  const Int64 oldSize = FSize;
  if (NewSize > FCapacity) SetCapacity(NewSize);
  if (NewSize > oldSize) std::memset(FMemory + oldSize, 0, static_cast<std::size_t>(NewSize - oldSize));
  FSize = NewSize;
  if (FPosition > NewSize) FPosition = NewSize;
}

Int64 TMemoryStream::Write(const void* Buffer, Int64 Count) {
  if (FPosition < 0 || Count <= 0) return 0;
  const Int64 end = FPosition + Count;
  if (end > FSize) {
    // Growing by half plus 256 keeps many small writes from reallocating each time. The first
    // write of 10 bytes reserves 256, and outgrowing that by a little reserves 256 + 128 + 256 =
    // 640. A larger single write gets exactly what it needs.
    if (end > FCapacity) SetCapacity(std::max(end, FCapacity + FCapacity / 2 + 256));
    // Bytes between the old end and a position beyond it read as zero.
    if (FPosition > FSize) std::memset(FMemory + FSize, 0, static_cast<std::size_t>(FPosition - FSize));
    FSize = end;
  }
  std::memcpy(FMemory + FPosition, Buffer, static_cast<std::size_t>(Count));
  FPosition = end;
  return Count;
}

void TMemoryStream::Clear() {
  SetCapacity(0);
  FSize = 0;
  FPosition = 0;
}

// Moves Stream to its start and leaves it at its end, while this stream ends up at position 0,
// ready to be read.
void TMemoryStream::LoadFromStream(TStream* Stream) {
  Stream->SetPosition(0);
  const Int64 count = Stream->GetSize();
  // Sizing first gives ReadBuffer a block to fill directly. If that read throws, the old content
  // has already been partly or wholly replaced.
  SetSize(count);
  if (count != 0) Stream->ReadBuffer(FMemory, count);
  FPosition = 0;
}

void TMemoryStream::LoadFromFile(const String& FileName) {
  TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&file);
}

TBytesStream::TBytesStream(const TBytes& ABytes) {
  if (!ABytes.empty()) {
    WriteBuffer(ABytes.data(), static_cast<Int64>(ABytes.size()));
    // Writing left the position at the end; going back to 0 lets the caller read from the first
    // byte.
    SetPosition(0);
  }
}

TBytes TBytesStream::GetBytes() const {
  return FSize ? TBytes(FMemory, FMemory + FSize) : TBytes();
}

TStringStream::TStringStream() : FEncoding(TEncoding::Default()) {}

TStringStream::TStringStream(const String& AString) : TStringStream(AString, TEncoding::Default()) {}

// A null encoding falls back to the default one. The encoding must be set before WriteString,
// which uses it to turn the text into bytes.
TStringStream::TStringStream(const String& AString, TEncoding* AEncoding)
    : FEncoding(AEncoding ? AEncoding : TEncoding::Default()) {
  WriteString(AString);
  SetPosition(0);
}

TStringStream::TStringStream(const TBytes& ABytes) : TBytesStream(ABytes), FEncoding(nullptr) {
  TEncoding::GetBufferEncoding(ABytes, FEncoding, TEncoding::Default());
}

String TStringStream::GetDataString() const { return FEncoding->GetString(FMemory, static_cast<std::size_t>(FSize)); }

// Count and the position are in bytes of the encoded content, not characters, so the decoded
// string may be shorter than Count.
String TStringStream::ReadString(Int64 Count) {
  if (FPosition < 0 || FPosition >= FSize || Count <= 0) return String();
  const Int64 n = std::min(Count, FSize - FPosition);
  String s = FEncoding->GetString(FMemory + FPosition, static_cast<std::size_t>(n));
  FPosition += n;
  return s;
}

void TStringStream::WriteString(const String& AString) {
  const TBytes bytes = FEncoding->GetBytes(AString);
  WriteBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
}

// ---------------------------------------------------------------------------------------------
// Resources
// ---------------------------------------------------------------------------------------------
namespace {

// Builds the key that registration and lookup share; upper-casing both parts is what makes them
// ignore case.
String ResKey(StringView Name, StringView ResType) {
  String key;
  key.reserve(Name.size() + ResType.size() + 1);
  for (Char c : ResType) key += CharUpper(c);
  // The zero unit separates the parts, so type "AB" with name "C" and type "A" with name "BC" get
  // different keys.
  key += u'\0';
  for (Char c : Name) key += CharUpper(c);
  return key;
}

// Lock guards Entries. The spans are views, and the table does not own the bytes behind them.
struct ResourceTable {
  std::mutex Lock;
  std::map<String, std::span<const Byte>> Entries;
};

// A function-local static is created on first use, so registrations made while other static
// objects are being initialised already find a table.
ResourceTable& Resources() {
  static ResourceTable table;
  return table;
}

}  // namespace

String ResourceIdName(Integer Id) {
  String name(1, u'#');
  name += IntToStr(Id);
  return name;
}

void RegisterResource(StringView Name, StringView ResType, std::span<const Byte> Data) {
  auto& t = Resources();
  std::lock_guard lock(t.Lock);
  t.Entries[ResKey(Name, ResType)] = Data;
}

void RegisterResource(Integer Id, StringView ResType, std::span<const Byte> Data) {
  RegisterResource(ResourceIdName(Id), ResType, Data);
}

bool FindResourceData(StringView Name, StringView ResType, std::span<const Byte>& Data) {
  auto& t = Resources();
  std::lock_guard lock(t.Lock);
  auto it = t.Entries.find(ResKey(Name, ResType));
  if (it == t.Entries.end()) return false;
  // Only the view is copied out under the lock; the bytes are read after it is released, which
  // relies on them staying valid and unchanged.
  Data = it->second;
  return true;
}

bool FindResourceData(Integer Id, StringView ResType, std::span<const Byte>& Data) {
  return FindResourceData(ResourceIdName(Id), ResType, Data);
}

TResourceStream::TResourceStream(const void* Instance, StringView ResName, StringView ResType) {
  (void)Instance;
  std::span<const Byte> data;
  if (!FindResourceData(ResName, ResType, data)) throw EResNotFound(u"Resource " + String(ResName) + u" not found");
  // The stream points straight at the registered bytes. The const_cast is only needed to fit the
  // shared FMemory field, and Write below refuses to change them.
  SetPointer(const_cast<Byte*>(data.data()), static_cast<Int64>(data.size()));
}

// The temporary name lives until the delegated constructor returns, which is long enough because
// the stream does not keep it.
TResourceStream::TResourceStream(const void* Instance, Integer ResID, StringView ResType)
    : TResourceStream(Instance, StringView(ResourceIdName(ResID)), ResType) {}

Int64 TResourceStream::Write(const void* Buffer, Int64 Count) {
  (void)Buffer;
  (void)Count;
  throw EStreamError(u"Can't write to a read-only resource stream");
}
