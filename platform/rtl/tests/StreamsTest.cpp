// Streams over memory, bytes, strings, files and resources.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "platform/rtl/Classes.h"

namespace {

// The prefix keeps these files apart from those other tests write to the same output folder.
String OutputPath(const char* Name) { return UTF8ToString(std::string(ZELK_TEST_OUTPUT) + "/streams_" + Name); }

// Reads from the current position to the end, so callers set the position first. ReadBuffer raises
// on a short read, so a stream that reports too large a size fails here instead of returning
// padded text.
std::string ReadAll(TStream& S) {
  std::string out(static_cast<std::size_t>(S.GetSize() - S.GetPosition()), '\0');
  S.ReadBuffer(out.data(), static_cast<Int64>(out.size()));
  return out;
}

}  // namespace

TEST(MemoryStream, ReadWriteSeekAndSize) {
  TMemoryStream m;
  EXPECT_EQ(m.Write("hello", 5), 5);
  EXPECT_EQ(m.GetPosition(), 5);
  EXPECT_EQ(m.GetSize(), 5);
  // Two back from the end of five bytes is position 3, which leaves only "lo" for the read of
  // eight below.
  EXPECT_EQ(m.Seek(-2, soFromEnd), 3);
  char buf[8] = {};
  EXPECT_EQ(m.Read(buf, 8), 2);   // short read at the end
  EXPECT_EQ(std::string(buf, 2), "lo");
  EXPECT_EQ(m.Read(buf, 8), 0);
  m.Seek(1, soBeginning);
  m.Seek(1, soCurrent);
  EXPECT_EQ(m.GetPosition(), 2);

  // Writing past the end leaves zeros in the gap.
  m.SetPosition(8);
  // Five bytes are present and the position is 8, so offsets 5 to 7 become the gap and the size
  // becomes 9.
  m.WriteBuffer("!", 1);
  m.SetPosition(0);
  // The length is given because the literal contains NULs; without it the string would end after
  // "hello".
  EXPECT_EQ(ReadAll(m), std::string("hello\0\0\0!", 9));
  EXPECT_EQ(static_cast<const char*>(m.Memory())[0], 'h');

  m.SetSize(3);
  EXPECT_EQ(m.GetPosition(), 3);   // clipped to the new end
  // Growing again must give zeros at offsets 3 to 5, not the "lo" that stood there before the cut.
  m.SetSize(6);
  m.SetPosition(0);
  EXPECT_EQ(ReadAll(m), std::string("hel\0\0\0", 6));
  m.Clear();
  EXPECT_EQ(m.GetSize(), 0);
  EXPECT_EQ(m.GetPosition(), 0);
  m.SetPosition(-4);
  EXPECT_EQ(m.Read(buf, 1), 0);   // a negative position reads and writes nothing
  EXPECT_EQ(m.Write("x", 1), 0);
}

TEST(MemoryStream, ReadBufferAndWriteBufferRaise) {
  TMemoryStream m;
  m.WriteBuffer("abc", 3);
  // From position 1 only two bytes are left, so asking ReadBuffer for three must raise where Read
  // would return a short count.
  m.SetPosition(1);
  char buf[4];
  try {
    m.ReadBuffer(buf, 3);
    FAIL();
  } catch (EReadError& e) {
    EXPECT_EQ(e.Message, u"Stream read error");
  }
  RegisterResource(u"RO", RT_RCDATA, std::span<const Byte>(reinterpret_cast<const Byte*>("ro"), 2));
  TResourceStream r(nullptr, u"RO", RT_RCDATA);
  // A resource stream raises even from plain Write, unlike a file opened for reading, whose Write
  // returns 0.
  EXPECT_THROW(r.Write("x", 1), EStreamError);
  try {
    r.WriteBuffer("x", 1);
    FAIL();
  } catch (EStreamError& e) {
    EXPECT_EQ(e.Message, u"Can't write to a read-only resource stream");
  }
  TBytes bytes(2);
  // Offset 1 plus count 2 needs three bytes, but the array holds two. The range error concerns the
  // array, not the stream's contents.
  EXPECT_THROW(m.ReadBuffer(bytes, 1, 2), EArgumentOutOfRangeException);
}

// Contents of megabytes: every byte survives growing to them, growing the room further, shrinking
// to a few bytes and growing back.
TEST(MemoryStream, LargeContentsKeepEveryByteAcrossGrowthAndShrinking) {
  // The first term repeats every 256 bytes; the second shifts each 4096-byte block by one, so
  // neighbouring blocks differ. Byte 0 is 0 and byte 4096 is 1, which exposes a block copied to
  // its neighbour's place.
  const auto pattern = [](Int64 I) { return static_cast<Byte>((I * 7 + I / 4096) & 0xFF); };
  TMemoryStream stream;
  std::vector<Byte> chunk(100000);
  // Fifty writes of 100000 bytes make the buffer grow in steps instead of being sized once.
  for (Int64 written = 0; written < 5'000'000; written += static_cast<Int64>(chunk.size())) {
    for (std::size_t i = 0; i < chunk.size(); ++i) chunk[i] = pattern(written + static_cast<Int64>(i));
    stream.WriteBuffer(chunk.data(), static_cast<Int64>(chunk.size()));
  }
  const auto holds = [&](Int64 Count) {
    // The pointer is fetched on each call because a change of capacity can move the buffer.
    const auto* bytes = static_cast<const Byte*>(stream.GetMemory());
    for (Int64 i = 0; i < Count; ++i)
      if (bytes[i] != pattern(i)) return false;
    return true;
  };
  EXPECT_EQ(stream.GetSize(), 5'000'000);
  EXPECT_TRUE(holds(5'000'000));

  stream.SetCapacity(8'000'000);   // more room
  EXPECT_TRUE(holds(5'000'000));
  stream.SetSize(3000);            // the size falls, the room stays
  stream.SetCapacity(3000);        // the room falls to the size
  EXPECT_EQ(stream.GetCapacity(), 3000);
  EXPECT_TRUE(holds(3000));
  stream.SetSize(2'000'000);       // grown again: the new bytes read as zero
  EXPECT_TRUE(holds(3000));
  // The pattern would give 97 at this offset, so a zero shows that the old contents did not come
  // back with the size.
  EXPECT_EQ(static_cast<const Byte*>(stream.GetMemory())[1'999'999], 0);
  stream.Clear();
  EXPECT_EQ(stream.GetSize(), 0);
  EXPECT_EQ(stream.GetCapacity(), 0);
}

TEST(MemoryStream, CopyFromZeroCopiesEverythingFromTheStart) {
  TMemoryStream src;
  std::string big(200000, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  src.WriteBuffer(big.data(), static_cast<Int64>(big.size()));   // position at the end
  TMemoryStream dst;
  dst.WriteBuffer("head", 4);
  // Count 0 means the whole source, whatever its position: src stands at its end here, yet all
  // 200000 bytes arrive. The destination is not rewound, so they land after "head".
  EXPECT_EQ(dst.CopyFrom(&src, 0), static_cast<Int64>(big.size()));
  dst.SetPosition(4);
  EXPECT_EQ(ReadAll(dst), big);

  // A count copies from the source's position; too few bytes raise.
  src.SetPosition(10);
  TMemoryStream part;
  EXPECT_EQ(part.CopyFrom(&src, 5), 5);
  part.SetPosition(0);
  EXPECT_EQ(ReadAll(part), big.substr(10, 5));
  // Two bytes remain and five are asked for.
  src.SetPosition(src.GetSize() - 2);
  EXPECT_THROW(part.CopyFrom(&src, 5), EReadError);
}

TEST(BytesAndStringStreams, EncodingsAndDataString) {
  TBytesStream b(TBytes{1, 2, 3});
  EXPECT_EQ(b.GetSize(), 3);
  EXPECT_EQ(b.GetPosition(), 0);
  // The stream starts at position 0, so without this move the write would replace the first byte
  // instead of appending a fourth.
  b.SetPosition(3);
  b.WriteBuffer("\x04", 1);
  EXPECT_EQ(b.GetBytes(), (TBytes{1, 2, 3, 4}));

  TStringStream utf8(u"Grüße €", TEncoding::UTF8());
  EXPECT_EQ(utf8.GetSize(), 11);   // no BOM in a string stream
  EXPECT_EQ(utf8.DataString(), u"Grüße €");
  utf8.SetPosition(utf8.GetSize());
  utf8.WriteString(u"!");
  EXPECT_EQ(utf8.DataString(), u"Grüße €!");
  utf8.SetPosition(0);
  EXPECT_EQ(utf8.ReadString(2), u"Gr");

  TStringStream ansi(u"Grüße €");   // Default: Windows-1252
  // Windows-1252 stores each of the seven characters in one byte, including the euro sign; UTF-8
  // above needs 2 for ü, 2 for ß and 3 for €, hence 11.
  EXPECT_EQ(ansi.GetSize(), 7);
  EXPECT_EQ(ansi.DataString(), u"Grüße €");
  TStringStream utf16(u"ab", TEncoding::Unicode());
  EXPECT_EQ(utf16.GetBytes(), (TBytes{'a', 0, 'b', 0}));

  TStringStream detected(TBytes{0xEF, 0xBB, 0xBF, 'o', 'k'});
  // No encoding was passed, so the three leading BOM bytes decide. The comparison is by pointer,
  // which works because the encoding objects are shared.
  EXPECT_EQ(detected.GetEncoding(), TEncoding::UTF8());
  TStringStream empty;
  empty.WriteString(u"x");
  EXPECT_EQ(empty.DataString(), u"x");
}

TEST(FileStream, CreateOpenReadWriteAndErrors) {
  // The blocks below build on one file in turn. Each stream closes at the end of its block, before
  // the next one opens the file with other rights.
  const String path = OutputPath("file.bin");
  {
    TFileStream f(path, fmCreate);
    f.WriteBuffer("0123456789", 10);
    EXPECT_EQ(f.GetSize(), 10);
    f.SetSize(8);
    EXPECT_EQ(f.GetSize(), 8);
  }
  {
    TFileStream f(path, fmOpenRead | fmShareDenyNone);
    EXPECT_EQ(f.GetSize(), 8);
    // Eight bytes remain after the cut to "01234567", so three back from the end is offset 5.
    f.Seek(-3, soEnd);
    EXPECT_EQ(ReadAll(f), "567");
    EXPECT_EQ(f.Write("x", 1), 0);   // opened for reading only
    EXPECT_THROW(f.WriteBuffer("x", 1), EWriteError);
    EXPECT_EQ(f.GetFileName(), path);
  }
  {
    TFileStream f(path, fmOpenReadWrite | fmShareExclusive);
    // Overwrites offsets 2 and 3 in place and leaves the length at 8.
    f.SetPosition(2);
    f.WriteBuffer("ab", 2);
  }
  {
    // Opening for writing must keep the contents, unlike fmCreate; the "Z" appended at the end
    // makes the nine bytes checked below.
    TFileStream f(path, fmOpenWrite);
    f.Seek(0, soEnd);
    f.WriteBuffer("Z", 1);
  }
  TMemoryStream m;
  m.LoadFromFile(path);
  EXPECT_EQ(std::string(static_cast<const char*>(m.Memory()), 9), "01ab4567Z");

  // The folder itself is absent, so creating fails as well as opening, each with its own exception
  // type and message.
  const String missing = OutputPath("missing/none.bin");
  try {
    TFileStream f(missing, fmOpenRead);
    FAIL();
  } catch (EFOpenError& e) {
    EXPECT_EQ(e.Message, u"Cannot open file \"" + missing + u"\". No such file or directory");
  }
  try {
    TFileStream f(missing, fmCreate);
    FAIL();
  } catch (EFCreateError& e) {
    EXPECT_EQ(e.Message, u"Cannot create file \"" + missing + u"\". No such file or directory");
  }
  EXPECT_THROW(TFileStream(UTF8ToString(ZELK_TEST_OUTPUT), fmOpenRead), EFOpenError);   // a folder

  // Non-ASCII names go to the file system as UTF-8.
  const String unicode = OutputPath("größe €.txt");
  m.SaveToFile(unicode);
  // Opened by the UTF-8 bytes of the name, past the stream classes, to show which name is really
  // on disk.
  std::ifstream check(UTF8Encode(unicode), std::ios::binary);
  EXPECT_TRUE(check.good());
}

TEST(ResourceStream, CompiledInResourcesByNameAndNumber) {
  // Compiled in from tests/data/resources by zelk_resources in the build.
  TResourceStream hello(nullptr, u"hello", RT_RCDATA);
  EXPECT_EQ(ReadAll(hello), "Hello, resource!\n");
  TResourceStream blob(nullptr, 4711, RT_RCDATA);
  EXPECT_EQ(ReadAll(blob), std::string("\x00\x01\x02\xff\xfe", 5));
  // CreateFromID returns a raw pointer that the caller must free, hence the unique_ptr.
  std::unique_ptr<TResourceStream> bmp(TResourceStream::CreateFromID(nullptr, 1, RT_BITMAP));
  EXPECT_EQ(bmp->GetSize(), 4);
  TResourceStream typed(nullptr, u"PICTURE", u"PNG");
  EXPECT_EQ(typed.GetSize(), 5);
  std::span<const Byte> data;
  EXPECT_TRUE(FindResourceData(u"TINY", RT_BITMAP, data));
  EXPECT_EQ(data.size(), 4u);

  try {
    TResourceStream r(nullptr, u"NOPE", RT_RCDATA);
    FAIL();
  } catch (EResNotFound& e) {
    EXPECT_EQ(e.Message, u"Resource NOPE not found");
  }
  EXPECT_THROW(TResourceStream(nullptr, u"hello", RT_BITMAP), EResNotFound);   // another type

  // Registered at run time too.
  static const Byte extra[] = {9, 8, 7};
  RegisterResource(u"Extra", RT_RCDATA, extra);
  // Registered as "Extra" and found as "EXTRA": resource names match without regard to case.
  TResourceStream e(nullptr, u"EXTRA", RT_RCDATA);
  TMemoryStream copy;
  copy.CopyFrom(&e, 0);
  EXPECT_EQ(copy.GetSize(), 3);
}
