#pragma once
// What the grid's line-oriented files share: the percentage sent through OnFileProgress and the
// writing of lines to a file that is replaced only when all of it was written.
#include <cstddef>

#include "lib/grid/core/NeoStringGrid.h"
#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/Streams.h"

// Sends Round(Position / Max(1, Last) x 100) through the grid's OnFileProgress whenever the
// percentage differs from the one sent before (none before the first).
class TFileProgress {
public:
  explicit TFileProgress(TNeoStringGrid* Grid) : FGrid(Grid) {}
  void Step(Integer Position, Integer Last);

private:
  TNeoStringGrid* FGrid;
  Integer FLast = -1;
};

// Lines ended by CR LF, in the encoding with its byte-order mark first, written in chunks to a
// temporary file that replaces FileName at Commit; a writer dropped before Commit (an exception
// on the way) leaves the old file as it was. EFCreateError when the file cannot be written.
class TLineFileWriter {
public:
  TLineFileWriter(const String& FileName, TEncoding* Encoding);
  // The line being written: append to it, then EndLine.
  String& Line() { return FPending; }
  void EndLine();
  void AddLine(StringView Text) {
    FPending += Text;
    EndLine();
  }
  void Commit();

private:
  void WriteOut();
  [[noreturn]] void Fail() const;

  TAtomicFileWriter FFile;
  String FFileName;
  TEncoding* FEncoding;
  String FPending;   // whole lines not yet encoded, then the line being written
};

// The lines of a list through TLineFileWriter.
void SaveLinesToFile(TStrings& Lines, const String& FileName, TEncoding* Encoding);

// The encoding the grid's Encoding names, for a save in Unicode.
inline TEncoding* GridFileEncoding(TGridEncoding Encoding) {
  switch (Encoding) {
    case geAnsi: return TEncoding::ANSI();
    case geUnicode: return TEncoding::Unicode();
    default: return TEncoding::UTF8();
  }
}

// The lines of a text read from a stream's position to its end, in chunks: the encoding is the
// given one, else the one its byte-order mark names, else ANSI. A line ends at CR, LF or CR LF;
// a break at the very end starts no further line. The lines are those TStrings::LoadFromStream
// makes of the same bytes, whatever the chunk size; no chunk is cut inside a character.
class TTextLineReader {
public:
  static constexpr std::size_t DefaultChunkBytes = 256 * 1024;
  TTextLineReader(TStream* Stream, TEncoding* Encoding = nullptr, std::size_t ChunkBytes = DefaultChunkBytes);
  // The next line without its break; false after the last. The view holds until the next call.
  bool Next(StringView& Line);

private:
  void ReadChunk();
  bool Decode();
  std::size_t DecodablePrefix() const;

  TStream* FStream;
  TEncoding* FEncoding = nullptr;
  std::size_t FChunkBytes;
  TBytes FBytes;           // bytes read and not yet decoded
  bool FStreamDone = false;
  String FText;            // the decoded chunk
  std::size_t FPos = 0;    // where the next line starts in FText
  String FPartial;         // a line begun in an earlier chunk
  bool FPartialOut = false;   // the last line returned was FPartial
  bool FAfterCR = false;      // the last break was a CR at the end of a chunk: an LF next belongs to it
};

// The lines of Stream from its position to its end into Lines (cleared first), through
// TTextLineReader: the lines TStrings::LoadFromStream makes, without the whole text in memory.
void ReadTextLines(TStream* Stream, TEncoding* Encoding, TStrings& Lines);
