#pragma once
// What the grid's line-oriented files share: the percentage sent through OnFileProgress and the
// saving of a list of lines as a file that is replaced only when all of it was written.
#include "lib/grid/core/NeoStringGrid.h"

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

// Lines ended by CR LF in the encoding, its byte-order mark first; through a temporary file
// renamed over FileName, so a failure leaves the old file as it was. EFCreateError when the file
// cannot be written.
void SaveLinesToFile(TStrings& Lines, const String& FileName, TEncoding* Encoding);

// The encoding the grid's Encoding names, for a save in Unicode.
inline TEncoding* GridFileEncoding(TGridEncoding Encoding) {
  switch (Encoding) {
    case geAnsi: return TEncoding::ANSI();
    case geUnicode: return TEncoding::Unicode();
    default: return TEncoding::UTF8();
  }
}
