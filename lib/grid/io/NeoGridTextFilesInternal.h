#pragma once
// What the grid's line-oriented files share: the percentage sent through OnFileProgress and the
// writing of lines to a file that is replaced only when all of it was written.
#include "lib/grid/core/NeoStringGrid.h"
#include "platform/rtl/AtomicFile.h"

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
