#pragma once
// What the grid's line-oriented files share: the percentage sent through OnFileProgress and the
// writing of lines to a file that is replaced only when all of it was written.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lib/grid/core/NeoStringGrid.h"
#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/CharLanes.h"
#include "platform/rtl/Streams.h"

// The largest counts a file may ask the grid for: those of the largest sheet a spreadsheet holds.
// A file that asks for more is damaged, not a grid to allocate.
constexpr Integer MaxLoadedCols = 16384;
constexpr Integer MaxLoadedRows = 1048576;

// Sends Round(Position / Max(1, Last) x 100) through the grid's OnFileProgress whenever the
// percentage differs from the one sent before (none before the first).
class TFileProgress {
public:
  explicit TFileProgress(TNeoStringGrid* Grid) : FGrid(Grid) {}
  // Whether the percentage changed (it is sent then).
  bool Step(Integer Position, Integer Last);

private:
  TNeoStringGrid* FGrid;
  Integer FLast = -1;
};

// Lines ended by CR LF, in the encoding with its byte-order mark first, written in chunks to a
// temporary file that replaces FileName at Commit (TAtomicFileWriter); a writer dropped before
// Commit (an exception on the way) leaves the old file as it was. A chunk goes to the file on a
// thread of its own (TWriteBehind) while the next one is made, but for the last, which Commit
// writes itself; the chunks grow from the first, so that a large file is handed over in few. When
// the file cannot be written, Failure raises the error for the file's name and the system's error
// number (EFCreateError unless the caller's file format names another): at the chunk or the Commit
// after the chunk that could not be written.
class TLineFileWriter {
public:
  using TFailure = void (*)(const String& FileName, int SystemError);   // raises, never returns
  TLineFileWriter(const String& FileName, TEncoding* Encoding, TFailure Failure = RaiseCreateErrorOf);
  static void RaiseCreateErrorOf(const String& FileName, int SystemError);
  // The line being written: append to it, then EndLine.
  String& Line() { return FPending; }
  void EndLine() {
    FPending.append(u"\r\n", 2);
    if (FPending.size() >= FChunkUnits) WriteOut();
  }
  void AddLine(StringView Text) {
    FPending += Text;
    EndLine();
  }
  // Whole lines, each ended by CR LF, as they stand (the line being written is empty).
  void AddLines(StringView Lines);
  void Commit();

private:
  // The pending lines encoded and written: behind, or with Last on the caller once those before
  // are written.
  void WriteOut(bool Last = false);
  [[noreturn]] void Fail() const;

  TAtomicFileWriter FFile;
  String FFileName;
  TEncoding* FEncoding;
  TFailure FFailure;
  bool FAsciiAsItself;   // the encoding writes each ASCII character as its own byte
  String FPending;   // whole lines not yet encoded, then the line being written
  std::size_t FChunkUnits = 0;   // the length of FPending that makes the next chunk
  // The rooms of the encoded chunks, kept from chunk to chunk: one is being written while the
  // next chunk is encoded into the other.
  std::string FBytes[2];
  std::size_t FSide = 0;   // the room the next chunk goes into
  TWriteBehind FBehind{FFile};
};

// A writer of FileName made in File; ENeoGridError Message when the file cannot be created.
void OpenLineFile(std::optional<TLineFileWriter>& File, const String& FileName, TEncoding* Encoding,
                  const String& Message, TLineFileWriter::TFailure Failure = TLineFileWriter::RaiseCreateErrorOf);

// The lines of a list through TLineFileWriter.
void SaveLinesToFile(TStrings& Lines, const String& FileName, TEncoding* Encoding);

// Whether Text may be markup, which SaveCell makes plain: it holds a "<" or starts with the rich
// text start "{\".
bool MayBeMarkup(StringView Text);

// The same for a text of the cell store, read a block of units at a time: its units must be
// readable for a whole block even when it is shorter (see TCellStore::TRowCursor::ReadableUnits).
inline bool StoredMayBeMarkup(StringView Stored) {
  using namespace charlanes;
  static_assert(grids::TCellStore::TRowCursor::ReadableUnits >= Lanes);
  const std::size_t n = Stored.size();
  if (n == 0) return false;
  if (n > 1 && Stored[0] == u'{' && Stored[1] == u'\\') return true;
  const auto opens = [](const Char* At) { return Mask(Load(At) == Splat(u'<')); };
  if (n <= Lanes) return (opens(Stored.data()) & FirstLanes(n)) != 0;
  // Whole blocks, the last one perhaps overlapping the one before.
  for (std::size_t i = 0; i + Lanes < n; i += Lanes)
    if (opens(Stored.data() + i) != 0) return true;
  return opens(Stored.data() + n - Lanes) != 0;
}

// The texts SaveCell gives, cell by cell, for a writer that walks the save range, without a copy
// where none is needed: where the grid's own SaveCell would return the stored text as it stands (a
// grid of exactly this class, no event, format or switch that rewrites texts, a cell without a
// properties object or one whose merge leaves its text, no markup), the text is a view into the
// cell store; else SaveCell's text, kept in a buffer the reader reuses. A text holds until the next
// call or until the grid changes.
class TSavedTexts {
public:
  explicit TSavedTexts(TNeoStringGrid& Grid);
  StringView Text(Integer RealCol, Integer ARow) {
    // A cell of the row sought, which holds no object: its stored text serves unless it may be
    // markup (the row is sought only where the stored texts serve).
    if (ARow == FRowSought && !FRowObjects) {
      const StringView stored = FRow.Text(RealCol);
      if (!StoredMayBeMarkup(stored)) return stored;
    }
    return TextOf(RealCol, ARow);
  }
  // A writer about to read cells of row ARow, one after another with nothing between them that
  // changes the grid, says so: the row is then looked up once for those cells, until the next
  // SeekRow or a cell whose text SaveCell gives (its events may change the grid).
  void SeekRow(Integer ARow);
  // Whether row ARow is the one sought last, still held, and holds no cell object: none of its
  // cells is merged or has properties, which the writer then need not ask of each cell.
  bool RowWithoutObjects(Integer ARow) const { return ARow == FRowSought && !FRow.HasObjects(); }
  // Whether the stored texts serve where they can: no SaveCell of a program's class and no
  // OnSaveCell is asked for the cells whose stored texts serve.
  bool ServesStored() const { return FStoredServe; }

private:
  StringView TextOf(Integer RealCol, Integer ARow);
  bool StoredServes(StringView Stored, TObject* Object, Integer RealCol, Integer ARow);

  TNeoStringGrid& FGrid;
  bool FStoredServe;   // the grid's switches and events let the stored texts serve
  String FBuffer;
  grids::TCellStore::TRowCursor FRow;
  Integer FRowSought = -1;   // the row FRow holds; -1 for none
  bool FRowObjects = false;  // a cell of that row holds an object
};

// The length of the longest line of the saved texts (TSavedTexts) of each of the real columns,
// as MaxColumnLineLength gives it for one.
std::vector<Integer> MaxColumnLineLengths(TNeoStringGrid& Grid, const std::vector<Integer>& RealCols);

// Value's decimal digits appended to Out, as IntToStr writes them.
void AppendDecimal(String& Out, Int64 Value);

inline bool IsLineBreakChar(Char C) { return C == u'\r' || C == u'\n'; }
inline bool HasLineBreak(StringView Text) { return std::any_of(Text.begin(), Text.end(), IsLineBreakChar); }

// Text with every line break (CR LF, a lone CR, a lone LF) made Break.
inline String LineBreaksAs(StringView Text, StringView Break) {
  String out;
  out.reserve(Text.size());
  for (std::size_t i = 0; i < Text.size(); ++i) {
    if (!IsLineBreakChar(Text[i])) {
      out += Text[i];
      continue;
    }
    out += Break;
    if (Text[i] == u'\r' && i + 1 < Text.size() && Text[i + 1] == u'\n') ++i;
  }
  return out;
}

// Each line of Text handed to AddLine without its break, as TStrings::SetText splits it: a line
// ends at CR LF, a lone CR or a lone LF, and a break at the very end starts no further line.
template <class TAddLine>
void ForEachTextLine(StringView Text, TAddLine AddLine) {
  std::size_t p = 0;
  while (p < Text.size()) {
    const std::size_t start = p;
    while (p < Text.size() && !IsLineBreakChar(Text[p])) ++p;
    AddLine(Text.substr(start, p - start));
    if (p < Text.size() && Text[p] == u'\r') ++p;
    if (p < Text.size() && Text[p] == u'\n') ++p;
  }
}

// The encoding the grid's Encoding names, for a save in Unicode.
inline TEncoding* GridFileEncoding(TGridEncoding Encoding) {
  switch (Encoding) {
    case geAnsi: return TEncoding::ANSI();
    case geUnicode: return TEncoding::Unicode();
    default: return TEncoding::UTF8();
  }
}

// The position of the first C in Text at or after From; StringView::npos when there is none. The
// characters are compared eight or four at a time: most lines of a file are searched through whole.
std::size_t FindChar(StringView Text, Char C, std::size_t From);
// The same for the first CR or LF.
std::size_t FindLineBreak(StringView Text, std::size_t From);
// The same for the first character beyond ASCII (U+0080 and up).
std::size_t FindNonAscii(StringView Text, std::size_t From);
// The units of Text from From on, up to its first character beyond ASCII or its end, written to Out
// as a byte each (Out has room for the rest of Text): where it stopped.
std::size_t NarrowAscii(StringView Text, std::size_t From, char* Out);

// The lines of a text read from a stream's position to its end, in chunks: the encoding is the
// given one, else TextStreamEncoding's (byte-order mark, else UTF-8 when valid, else ANSI). A line ends at CR, LF or CR LF;
// a break at the very end starts no further line. The lines are those TStrings::LoadFromStream
// makes of the same bytes, whatever the chunk size; no chunk is cut inside a character.
class TTextLineReader {
public:
  static constexpr std::size_t DefaultChunkBytes = 32 * 1024;
  TTextLineReader(TStream* Stream, TEncoding* Encoding = nullptr, std::size_t ChunkBytes = DefaultChunkBytes);
  // The next line without its break; false after the last. The view holds until the next call.
  bool Next(StringView& Line);

private:
  void ReadChunk();
  bool Decode();
  std::size_t DecodablePrefix() const;
  bool DecodesAsciiRuns() const;
  void DecodeInto(String& Out, const Byte* Bytes, std::size_t Count) const;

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

// A list of lines that keeps their texts in large blocks (96 KiB), not one allocation each: the
// lines of a file, added, read and dropped together. It holds no objects.
class TTextLineList final : public TStrings {
  ZELK_CLASS(TTextLineList, TStrings)
public:
  Integer GetCount() const override { return static_cast<Integer>(FLines.size()); }
  void Clear() override;
  void Delete(Integer Index) override;
  void Insert(Integer Index, const String& S) override { InsertView(Index, S); }
  void AddView(StringView S) { InsertView(GetCount(), S); }
  StringView View(Integer Index) const { return Line(Index); }

protected:
  String Get(Integer Index) const override { return String(Line(Index)); }
  StringView GetView(Integer Index, String& Scratch) const override {
    (void)Scratch;
    return Line(Index);
  }

private:
  StringView Line(Integer Index) const;
  void InsertView(Integer Index, StringView S);
  std::vector<StringView> FLines;
  std::vector<std::unique_ptr<Char[]>> FBlocks;
  Char* FFree = nullptr;    // the unused end of the last block
  std::size_t FRoom = 0;    // its length
};

// The lines of Stream from its position to its end into Lines (cleared first), through
// TTextLineReader: the lines TStrings::LoadFromStream makes, without the whole text in memory.
void ReadTextLines(TStream* Stream, TEncoding* Encoding, TTextLineList& Lines);

// Appends Text[I] to Out as an XML 1.0 document can hold it: a surrogate pair whole (I moved onto
// its second half); a control character other than TAB and LF, a lone surrogate, U+FFFE or U+FFFF
// as U+FFFD.
void AppendXMLChar(String& Out, StringView Text, std::size_t& I);

// Appends Text to Out for a markup document: each run of characters that Plain lets stand goes in
// at once, and every other character through Escape(Out, Text, I), which may move I onto the last
// unit it took (a surrogate pair).
template <class TPlain, class TEscape>
void AppendEscapedText(String& Out, StringView Text, TPlain Plain, TEscape Escape) {
  for (std::size_t i = 0; i < Text.size(); ++i) {
    const std::size_t run = i;
    while (i < Text.size() && Plain(Text[i])) ++i;
    Out.append(Text.substr(run, i - run));
    if (i == Text.size()) break;
    Escape(Out, Text, i);
  }
}
