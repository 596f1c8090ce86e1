#pragma once
// The encoding the grid reads a text file in: the one its byte-order mark names; without a mark,
// UTF-8 when the bytes are valid UTF-8 (what most programs write today), else the ANSI code page
// (an ANSI text with letters beyond ASCII is never valid UTF-8, so stored ANSI files read as ever).
#include <cstddef>

#include "platform/rtl/Streams.h"

// The position of the first byte at or after From that is not ASCII (Count when none is).
std::size_t AsciiRunEnd(const Byte* Bytes, std::size_t From, std::size_t Count);

// Checks bytes fed in pieces of any size for well-formed UTF-8 (no overlong form, surrogate or
// code point beyond U+10FFFF); a character may be split between pieces.
class TUtf8Validator {
public:
  void Feed(const Byte* Bytes, std::size_t Count);
  // Every byte fed so far is valid UTF-8 and no character is left open.
  bool Valid() const { return !FFailed && FNeed == 0; }
  bool Failed() const { return FFailed; }
  // A byte at 0x80 or above was fed.
  bool BeyondAscii() const { return FBeyondAscii; }

private:
  bool FFailed = false;
  bool FBeyondAscii = false;
  int FNeed = 0;               // continuation bytes still to come
  Byte FLow = 0x80, FHigh = 0xBF;   // the range of the next continuation byte
};

// The character set the grid marks its ANSI files with (TAtomicFileWriter::SetCharset): an ANSI
// text may happen to be valid UTF-8 ("Ã©"), and would then read back as other characters.
constexpr const char* AnsiCharsetMark = "windows-1252";

// The encoding of the text from Stream's position to its end: its byte-order mark's, else ANSI
// for a file that carries the grid's ANSI mark, else UTF-8 when its bytes are valid UTF-8, else
// ANSI. The stream is read through once; its position is kept.
TEncoding* TextStreamEncoding(TStream* Stream);

// The encoding of a settings file for TMemIniFile: UTF-8 for a file without a byte-order mark
// whose bytes are valid UTF-8 and not all ASCII, else nullptr (the file's mark, else ANSI).
TEncoding* SettingsFileEncoding(const String& FileName);
