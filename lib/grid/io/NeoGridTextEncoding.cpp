// The encoding of the texts the grid reads: byte-order mark, else UTF-8 when valid, else ANSI.
#include "lib/grid/io/NeoGridTextEncoding.h"

#include <sys/xattr.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/rtl/SysInfo.h"
#include "platform/rtl/SysUtils.h"

// The position of the first byte at or after From that is not ASCII (Count when none is), the
// bytes looked at eight at a time.
std::size_t AsciiRunEnd(const Byte* Bytes, std::size_t From, std::size_t Count) {
  std::size_t i = From;
  for (std::uint64_t word; i + sizeof word <= Count; i += sizeof word) {
    std::memcpy(&word, Bytes + i, sizeof word);
    if (word & 0x8080808080808080u) break;
  }
  while (i < Count && Bytes[i] < 0x80) ++i;
  return i;
}

void TUtf8Validator::Feed(const Byte* Bytes, std::size_t Count) {
  for (std::size_t i = 0; i < Count && !FFailed; ++i) {
    if (FNeed == 0) {
      i = AsciiRunEnd(Bytes, i, Count);
      if (i == Count) break;
    }
    const Byte b = Bytes[i];
    if (FNeed > 0) {
      if (b < FLow || b > FHigh) {
        FFailed = true;
        break;
      }
      --FNeed;
      FLow = 0x80;
      FHigh = 0xBF;
      continue;
    }
    if (b < 0x80) continue;
    FBeyondAscii = true;
    if (b >= 0xC2 && b <= 0xDF) {
      FNeed = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      FNeed = 2;
      if (b == 0xE0) FLow = 0xA0;          // no overlong form
      if (b == 0xED) FHigh = 0x9F;         // no surrogate
    } else if (b >= 0xF0 && b <= 0xF4) {
      FNeed = 3;
      if (b == 0xF0) FLow = 0x90;          // no overlong form
      if (b == 0xF4) FHigh = 0x8F;         // nothing beyond U+10FFFF
    } else {
      FFailed = true;
    }
  }
}

namespace {

// What TUtf8Validator makes of the bytes from Stream's position to its end; the position is kept.
TUtf8Validator ValidateRest(TStream* Stream) {
  const Int64 start = Stream->GetPosition();
  TUtf8Validator check;
  std::vector<Byte> chunk(64 * 1024);
  for (;;) {
    const Int64 got = Stream->Read(chunk.data(), static_cast<Int64>(chunk.size()));
    if (got <= 0) break;
    check.Feed(chunk.data(), static_cast<std::size_t>(got));
    if (check.Failed()) break;
  }
  Stream->SetPosition(start);
  return check;
}

// The encoding Stream's byte-order mark names, nullptr without one; the position is kept.
TEncoding* MarkedEncoding(TStream* Stream) {
  const Int64 start = Stream->GetPosition();
  Byte head[3] = {};
  const Int64 got = Stream->Read(head, sizeof head);
  Stream->SetPosition(start);
  TEncoding* marked = nullptr;
  return TEncoding::GetBufferEncoding(head, static_cast<std::size_t>(std::max<Int64>(got, 0)), marked, nullptr) > 0
             ? marked
             : nullptr;
}

// Whether Stream is a file that carries the grid's mark of an ANSI file.
bool MarkedAnsi(TStream* Stream) {
  const auto* file = dynamic_cast<THandleStream*>(Stream);
  if (!file) return false;
  const std::string_view mark = AnsiCharsetMark;
  char value[32] = {};
  const ssize_t got = fgetxattr(file->GetHandle(), "user.charset", value, sizeof value);
  return got == static_cast<ssize_t>(mark.size()) && std::string_view(value, mark.size()) == mark;
}

}  // namespace

TEncoding* TextStreamEncoding(TStream* Stream) {
  if (TEncoding* marked = MarkedEncoding(Stream)) return marked;
  if (MarkedAnsi(Stream)) return TEncoding::ANSI();
  return ValidateRest(Stream).Valid() ? TEncoding::UTF8() : TEncoding::ANSI();
}

TEncoding* SettingsFileEncoding(const String& FileName) {
  if (!FileExists(FileName)) return nullptr;
  try {
    TFileStream stream(FileName, fmOpenRead | fmShareDenyNone);
    if (MarkedEncoding(&stream)) return nullptr;
    const TUtf8Validator check = ValidateRest(&stream);
    return check.Valid() && check.BeyondAscii() ? TEncoding::UTF8() : nullptr;
  } catch (const EStreamError&) {
    return nullptr;
  }
}
