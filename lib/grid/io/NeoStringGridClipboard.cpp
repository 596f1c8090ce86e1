// TNeoStringGrid: copy, cut and paste of cell rectangles through the system clipboard. A copy puts
// Unicode text (cells separated by TAB, rows ended by CR LF), optionally the top-left cell's rich
// text and the grid's cell stream ("TNeoStringGrid Cells"); HTML goes by its own command. A paste
// takes the richest format the grid accepts, grows the grid where allowed, leaves cells that are
// not editable alone and can fill or continue a series over a larger selection (smart paste).
//
// Cells holding a TAB, a line break or a double quote travel in the spreadsheet convention: the
// cell in double quotes with inner quotes doubled, its line breaks as one LF (or as character 11
// with ExcelClipboardFormat); the paste unquotes every field that opens with a quote the same way,
// so a TAB or line break inside quotes never ends a field or a row.
// Rich text travels as 8-bit RTF, as other programs exchange it; 16-bit RTF is still read.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "lib/grid/cells/NeoCellColorSettings.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/core/NeoGridUndoRedo.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/io/NeoGridBinStream.h"
#include "lib/grid/io/NeoGridTextFilesInternal.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/grid/core/NeoStringGridUnitInternal.h"
#include "lib/gridutil/NeoGridUtilDates.h"
#include "lib/gridutil/NeoGridUtilText.h"
#include "platform/rtl/HugePages.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysInfo.h"
#include "platform/ui/BinaryFiler.h"
#include "platform/win/WinBase.h"
#include "platform/win/WinUser.h"

namespace {

const String CRLF = u"\r\n";
constexpr Char ExcelLineBreak = 11;

// The clipboard held open by a window for the scope.
class TClipboardScope {
public:
  explicit TClipboardScope(HWND Owner) : FOpen(OpenClipboard(Owner) != FALSE) {}
  ~TClipboardScope() {
    if (FOpen) CloseClipboard();
  }
  TClipboardScope(const TClipboardScope&) = delete;
  TClipboardScope& operator=(const TClipboardScope&) = delete;
  bool IsOpen() const { return FOpen; }

private:
  bool FOpen;
};

// A moveable global block of Count bytes written by Fill(its start); nullptr when it cannot be had.
template <class TFill> HGLOBAL GlobalFilled(std::size_t Count, TFill Fill) {
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, Count);
  if (!g) return nullptr;
  void* p = GlobalLock(g);
  if (!p) {
    GlobalFree(g);
    return nullptr;
  }
  Fill(p);
  GlobalUnlock(g);
  return g;
}

// A moveable global block holding the bytes; nullptr when it cannot be had.
HGLOBAL GlobalOf(const void* Bytes, std::size_t Count) {
  return GlobalFilled(Count, [&](void* P) {
    if (Count) std::memcpy(P, Bytes, Count);
  });
}

// Puts the block on the open clipboard; the block is freed when the clipboard refuses it.
void PutBlock(UINT Format, HGLOBAL Block) {
  if (Block && !SetClipboardData(Format, Block)) GlobalFree(Block);
}

void PutBytes(UINT Format, const void* Bytes, std::size_t Count) { PutBlock(Format, GlobalOf(Bytes, Count)); }

void PutUnicodeText(const String& Text) { PutBytes(CF_UNICODETEXT, Text.c_str(), (Text.size() + 1) * sizeof(Char)); }

// ---------------------------------------------------------------------------------------------
// A text written straight into its clipboard block

// A text written into a moveable global block that grows as it fills (the system moves a large
// block's pages rather than copying them), so that the text of a million rows is written once and
// handed to the clipboard as it stands. When memory cannot be had the text is dropped: Release then
// gives no block, as a copy that cannot allocate its format puts none.
class TGlobalText {
public:
  TGlobalText() = default;
  TGlobalText(const TGlobalText&) = delete;
  TGlobalText& operator=(const TGlobalText&) = delete;
  ~TGlobalText() { Drop(); }

  void Append(StringView S) {
    if (S.size() > FRoom - FSize && !Grow(S.size())) return;
    std::copy(S.begin(), S.end(), FText + FSize);
    FSize += S.size();
    if (FSize >= FNextReport) Report();
  }
  void Append(Char C) { Append(StringView(&C, 1)); }

  // The block holding the text and a NUL, no longer than that; the caller owns it. nullptr when
  // memory failed on the way.
  HGLOBAL Release() {
    if (FFailed || (!FBlock && !Grow(1))) return nullptr;
    FText[FSize] = 0;
    FAhead.Stop();
    GlobalUnlock(FBlock);
    HGLOBAL block = std::exchange(FBlock, nullptr);
    FText = nullptr;
    if (HGLOBAL fitted = GlobalReAlloc(block, (FSize + 1) * sizeof(Char), GMEM_MOVEABLE)) block = fitted;
    return block;
  }

private:
  static constexpr std::size_t FirstChars = std::size_t{1} << 15;
  // A block of this many bytes and more has its pages faulted in ahead of the text on a thread of
  // their own (the text of many rows: most of its time went to the first touch of its pages); the
  // thread learns where the text stands each time it grew by ReportChars.
  static constexpr std::size_t AheadFromBytes = std::size_t(8) << 20;
  static constexpr std::size_t ReportChars = std::size_t(1) << 19;

  void Report() {
    FAhead.Reached(FSize * sizeof(Char));
    FNextReport = FSize + ReportChars;
  }

  // Room for Chars more characters and the NUL, the block at least doubled; false, the text
  // dropped, when memory cannot be had.
  bool Grow(std::size_t Chars) {
    if (FFailed) return false;
    const std::size_t room = std::max({FirstChars, 2 * FRoom, FSize + Chars}) + 1;
    HGLOBAL block = nullptr;
    FAhead.Stop();   // the block may move
    if (FBlock) {
      GlobalUnlock(FBlock);
      block = GlobalReAlloc(FBlock, room * sizeof(Char), GMEM_MOVEABLE);
      if (!block) GlobalLock(FBlock);   // the old block stays, to be freed
    } else {
      block = GlobalAlloc(GMEM_MOVEABLE, room * sizeof(Char));
    }
    void* text = block ? GlobalLock(block) : nullptr;
    if (!text) {
      if (block && block != FBlock) GlobalFree(block);
      Drop();
      FFailed = true;
      return false;
    }
    FBlock = block;
    FText = static_cast<Char*>(text);
    FRoom = room - 1;   // the last character is the NUL's
    if (room * sizeof(Char) >= AheadFromBytes) FAhead.Start(FText, room * sizeof(Char), FSize * sizeof(Char));
    FNextReport = FSize + ReportChars;
    return true;
  }

  void Drop() {
    FAhead.Stop();
    if (FBlock) {
      GlobalUnlock(FBlock);
      GlobalFree(FBlock);
    }
    FBlock = nullptr;
    FText = nullptr;
    FSize = FRoom = 0;
  }

  HGLOBAL FBlock = nullptr;
  Char* FText = nullptr;
  std::size_t FSize = 0, FRoom = 0;
  std::size_t FNextReport = 0;   // the size at which FAhead learns next where the text stands
  bool FFailed = false;
  hugepages::TFaultAhead FAhead;
};

// A String as the target of the same writing.
struct TStringText {
  String& Text;
  void Append(StringView S) { Text.append(S); }
  void Append(Char C) { Text.push_back(C); }
};

// The bytes of a clipboard block (an empty string for none).
std::string BytesOf(HANDLE Block) {
  if (!Block) return {};
  std::string bytes(GlobalSize(Block), '\0');
  const void* p = bytes.empty() ? nullptr : GlobalLock(Block);
  if (!p) return {};
  std::memcpy(bytes.data(), p, bytes.size());
  GlobalUnlock(Block);
  return bytes;
}

UINT RTFFormat() { return RegisterClipboardFormat(u"Rich Text Format"); }
UINT HTMLFormat() { return RegisterClipboardFormat(u"HTML Format"); }
UINT CellsFormat() {
  UINT f = NeoGridShared().ClipboardFormat;
  return f ? f : RegisterClipboardFormat(u"TNeoStringGrid Cells");
}

// RTF is 7-bit text: a character beyond ASCII goes as its \uN? escape (N a signed 16-bit value).
std::string RTFBytes(const String& Rich) {
  std::string out;
  out.reserve(Rich.size() + 1);
  for (Char c : Rich) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += "\\u" + std::to_string(static_cast<int16_t>(c)) + "?";
    }
  }
  return out;
}

// Rich text as read from the clipboard: UTF-16 where the second byte is NUL ("{" 0 "\" 0), else
// 8-bit; up to the first NUL either way.
String RTFText(const std::string& Bytes) {
  String text;
  if (Bytes.size() >= 2 && Bytes[1] == '\0') {
    for (std::size_t i = 0; i + 1 < Bytes.size(); i += 2) {
      Char c = static_cast<Char>(static_cast<unsigned char>(Bytes[i]) | (static_cast<unsigned char>(Bytes[i + 1]) << 8));
      if (!c) break;
      text += c;
    }
  } else {
    for (unsigned char b : Bytes) {
      if (!b) break;
      text += static_cast<Char>(b);
    }
  }
  return text;
}

// ---------------------------------------------------------------------------------------------
// Cell text on the clipboard

// Every line break (CR LF, a lone CR or a lone LF) as Break.
String ReplaceLineBreaks(const String& S, const String& Break) {
  String out;
  out.reserve(S.size());
  for (std::size_t i = 0; i < S.size(); ++i) {
    if (S[i] == u'\r') {
      if (i + 1 < S.size() && S[i + 1] == u'\n') ++i;
      out += Break;
    } else if (S[i] == u'\n') {
      out += Break;
    } else {
      out += S[i];
    }
  }
  return out;
}

// A cell text that the spreadsheet convention carries quoted: one holding a TAB, a line break or a
// double quote, which a reader would otherwise split or unquote.
bool NeedsClipboardQuotes(StringView S) {
  // One test of every character, without a branch: the four lie at or below the quote.
  constexpr std::uint64_t Quoted = (std::uint64_t{1} << u'\t') | (std::uint64_t{1} << u'\r') |
                                   (std::uint64_t{1} << u'\n') | (std::uint64_t{1} << u'"');
  bool needs = false;
  for (const Char c : S) needs |= c <= u'"' && ((Quoted >> c) & 1) != 0;
  return needs;
}

// A cell text appended as the clipboard carries it in quotes: each quote inside doubled, each line
// break (CR LF, a lone CR or a lone LF) as one LF (or as character 11 in the spreadsheet
// convention). The runs between such characters go in whole.
template <class TText>
void AppendQuotedField(TText& Out, StringView S, bool Excel) {
  const Char lineBreak = Excel ? ExcelLineBreak : u'\n';
  Out.Append(u'"');
  std::size_t run = 0;
  for (std::size_t i = 0; i < S.size(); ++i) {
    const Char c = S[i];
    if (c != u'"' && c != u'\r' && c != u'\n') continue;
    Out.Append(S.substr(run, i - run));
    if (c == u'"') {
      Out.Append(StringView(u"\"\"", 2));
    } else {
      if (c == u'\r' && i + 1 < S.size() && S[i + 1] == u'\n') ++i;
      Out.Append(lineBreak);
    }
    run = i + 1;
  }
  Out.Append(S.substr(run));
  Out.Append(u'"');
}

// ---------------------------------------------------------------------------------------------
// Reading clipboard text: rows of fields

// The rows of a clipboard text: every row's fields one after another, and where each row ends.
struct TClipRows {
  std::vector<String> Fields;
  std::vector<std::size_t> RowEnds;   // the index in Fields past each row's last field
  bool LineEndLast = false;           // the text ends with a line end

  std::size_t Count() const { return RowEnds.size(); }
  std::span<const String> Row(std::size_t I) const {
    const std::size_t from = I ? RowEnds[I - 1] : 0;
    return {Fields.data() + from, RowEnds[I] - from};
  }
  // A row of one empty field: an empty line.
  bool IsEmptyRow(std::size_t I) const {
    const std::span<const String> row = Row(I);
    return row.size() == 1 && row.front().empty();
  }
  // A text that does not end with a line end leaves an empty last field alone: its cell is not
  // written.
  bool SkipsLastField() const { return !LineEndLast && !Fields.empty() && Fields.back().empty(); }
  // The most fields of a row; with Written, the most a row writes into cells.
  std::size_t Widest(bool Written) const {
    std::size_t widest = 0;
    for (std::size_t i = 0; i < Count(); ++i)
      widest = std::max(widest, Row(i).size() - (Written && i + 1 == Count() && SkipsLastField() ? 1 : 0));
    return widest;
  }
};

// A count as an Integer, at most the largest one.
Integer Clamped(std::size_t Count) {
  return static_cast<Integer>(std::min<std::size_t>(Count, std::numeric_limits<Integer>::max()));
}

// Refuses, before anything changes, a text whose widest row would make the grid wider than a grid
// is ever loaded (a text of TABs asks for a column per TAB): its cells would be lost.
void CheckPastedWidth(Int64 Columns) {
  if (Columns > MaxLoadedCols)
    throw ENeoGridError(u"The text to paste needs " + IntToStr(Columns) + u" columns, more than the " +
                        IntToStr(MaxLoadedCols) + u" a grid holds: nothing was pasted");
}

bool IsRowEnd(Char C) { return C == u'\r' || C == u'\n'; }

// The end of a quoted field starting at From (a double quote): the index after its closing quote
// when that quote is followed by TAB, a line end or the end of the text; else npos (the field is
// read as it stands).
std::size_t QuotedFieldEnd(const String& Text, std::size_t From) {
  for (std::size_t i = From + 1; i < Text.size(); ++i) {
    if (Text[i] != u'"') continue;
    if (i + 1 < Text.size() && Text[i + 1] == u'"') {
      ++i;
      continue;
    }
    const bool ends = i + 1 == Text.size() || Text[i + 1] == u'\t' || IsRowEnd(Text[i + 1]);
    return ends ? i + 1 : String::npos;
  }
  return String::npos;
}

// A quoted field's cell text: quotes taken off and undoubled, every line break (character 11, a
// lone LF or CR) as CR LF.
String UnquoteField(const String& Quoted) {
  String inner;
  for (std::size_t i = 1; i + 1 < Quoted.size(); ++i) {
    inner += Quoted[i];
    if (Quoted[i] == u'"' && i + 2 < Quoted.size() && Quoted[i + 1] == u'"') ++i;
  }
  std::replace(inner.begin(), inner.end(), ExcelLineBreak, u'\n');
  return ReplaceLineBreaks(inner, CRLF);
}

// The rows of a clipboard text: rows end at CR LF, CR or LF outside quoted fields, fields at TAB.
// A final line end adds no row; a final TAB ends the last row with an empty field.
TClipRows SplitClipboardText(const String& Text) {
  TClipRows rows;
  std::size_t i = 0;
  const std::size_t n = Text.size();
  // Every field and row ends at a TAB, a line end or the end of the text: room for them all at
  // once, rather than the lists moving their fields over and over as they grow.
  const std::size_t ends = 1 + static_cast<std::size_t>(std::count_if(Text.begin(), Text.end(), [](Char C) {
                             return C == u'\t' || IsRowEnd(C);
                           }));
  rows.Fields.reserve(ends);
  rows.RowEnds.reserve(ends);
  while (i < n) {
    const std::size_t end = Text[i] == u'"' ? QuotedFieldEnd(Text, i) : String::npos;
    if (end != String::npos) {
      rows.Fields.push_back(UnquoteField(Text.substr(i, end - i)));
      i = end;
    } else {
      std::size_t stop = i;
      while (stop < n && Text[stop] != u'\t' && !IsRowEnd(Text[stop])) ++stop;
      rows.Fields.push_back(Text.substr(i, stop - i));
      i = stop;
    }
    if (i < n && Text[i] == u'\t') {
      if (++i < n) continue;
      rows.Fields.emplace_back();
    } else if (i < n) {
      if (Text[i] == u'\r' && i + 1 < n && Text[i + 1] == u'\n') ++i;
      ++i;
    }
    rows.RowEnds.push_back(rows.Fields.size());
  }
  rows.LineEndLast = n > 0 && IsRowEnd(Text[n - 1]);
  return rows;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The routines of the clipboard that need the grid's own members

struct TNeoStringGrid::TState::TClipboardWork {
  TNeoStringGrid& G;

  TNavigation& Nav() const { return *G.St().FNavigation; }
  TMouseActions& Mouse() const { return *G.St().FMouseActions; }
  bool Always() const { return Nav().GetAllowClipboardAlways(); }
  bool RowSelectMode() const { return G.GetOptions().Contains(goRowSelect); }
  Integer RealCol(Integer ACol) const { return PastedRealCol(G, ACol); }
  // Pasting and cutting may write the cell (display column).
  bool MayWrite(Integer ACol, Integer ARow) const { return Always() || G.IsEditable(RealCol(ACol), ARow); }

  // ----- text of a rectangle

  // The rectangle's row is copied: with disjunct rows (and columns not disjunct) only a selected one.
  bool RowCopied(Integer ARow, bool SelectedOnly) const {
    if (!SelectedOnly || !Mouse().GetDisjunctRowSelect() || Mouse().GetDisjunctColSelect()) return true;
    return G.GetRowSelect(Mouse().GetRowSelectPersistent() ? G.DisplToRealRow(ARow) : ARow);
  }
  bool ColCopied(Integer ACol, bool SelectedOnly) const {
    if (!SelectedOnly || !Mouse().GetDisjunctColSelect()) return true;
    return G.GetColSelect(ACol);
  }

  // The text of the rectangle written into Out: each copied cell's text as the clipboard carries it
  // (see AppendCellText), a TAB after every cell but one in column Right, CR LF after every row
  // when the rectangle has more than one.
  template <class TText>
  void WriteRectText(TText& Out, const TGridRect& R, bool SelectedRows, bool SelectedCols) const {
    const bool notify = R.Bottom > R.Top;
    if (notify) G.ExportNotification(esExportStart, -1);
    const bool whole = R.Top <= G.GetFixedRows() && R.Bottom >= G.GetRowCount() - G.GetFixedFooters() - 1;
    // The copied columns, each with its real column and whether a TAB follows its cell.
    struct TCopiedCol {
      Integer Real;
      bool Tab;
    };
    std::vector<TCopiedCol> cols;
    for (Integer c = R.Left; c <= R.Right; ++c)
      if (ColCopied(c, SelectedCols)) cols.push_back(TCopiedCol{G.DisplToRealCol(c), c != R.Right});
    TCellTexts texts(*this);
    // The rows are read one after the other: those a few further on load while one is written.
    const grids::TCellStore::TColumnCursor ahead = G.ColumnCursor(cols.empty() ? -1 : cols.front().Real);
    for (Integer r = R.Top; r <= R.Bottom; ++r) {
      if (!RowCopied(r, SelectedRows)) continue;
      ahead.ReadAhead(r);
      if (notify) G.ExportNotification(whole ? esExportNewRow : esExportSelRow, r);
      texts.SeekRow(r);
      for (const TCopiedCol& c : cols) {
        texts.Append(Out, c.Real, r);
        if (c.Tab) Out.Append(u'\t');
      }
      if (notify) Out.Append(StringView(CRLF));
    }
    if (notify) G.ExportNotification(esExportDone, -1);
  }

  // The cells' texts as the clipboard carries them, read for one copy: SaveCell's text (a view into
  // the cell store where that is what SaveCell gives, see TSavedTexts; a row's cells read with the
  // row looked up once), a pair-encoded text decoded, with CopyHTMLTagsToClipboard off a text holding
  // "</" as the cell's stripped text, and a text holding a TAB, a line break or a quote in quotes.
  class TCellTexts {
  public:
    explicit TCellTexts(const TClipboardWork& W)
        : FGrid(W.G),
          FSaved(W.G),
          FStripTags(!W.Nav().GetCopyHTMLTagsToClipboard()),
          FExcel(W.G.St().FExcelClipboardFormat && W.G.St().FMultilineCells) {}

    // The cells of row ARow are read next, nothing between them changing the grid but what Append
    // itself runs.
    void SeekRow(Integer ARow) { FSaved.SeekRow(ARow); }

    template <class TText>
    void Append(TText& Out, Integer RealCol, Integer ARow) {
      StringView text = FSaved.Text(RealCol, ARow);
      if (text.starts_with(u"|\\")) {
        FHeld = DecodePairEncodedText(text);
        text = FHeld;
      }
      if (FStripTags && text.find(u"</") != StringView::npos) {
        FHeld = FGrid.GetStrippedCell(RealCol, ARow);
        text = FHeld;
        FSaved.SeekRow(-1);   // the cell was read through the grid's routines: the row is looked up again
      }
      if (NeedsClipboardQuotes(text))
        AppendQuotedField(Out, text, FExcel);
      else
        Out.Append(text);
    }

  private:
    TNeoStringGrid& FGrid;
    TSavedTexts FSaved;
    const bool FStripTags, FExcel;
    String FHeld;   // a text that is not a view
  };

  // ----- copy and cut

  void CopyRect(const TGridRect& R, bool SelectedRows, bool SelectedCols) {
    TGlobalText text;
    WriteRectText(text, R, SelectedRows, SelectedCols);
    G.St().FClipTopLeft = TPoint{R.Left, R.Top};
    TClipboardScope clipboard(G.GetHandle());
    if (!clipboard.IsOpen()) return;
    EmptyClipboard();
    PutBlock(CF_UNICODETEXT, text.Release());
    if (Nav().GetAllowRTFClipboard()) {
      const String rich = G.GetCellEx(G.DisplToRealCol(R.Left), R.Top);
      if (rich.find(u"{\\") != String::npos) {
        const std::string bytes = RTFBytes(rich);
        PutBytes(RTFFormat(), bytes.c_str(), bytes.size() + 1);
      }
    }
    if (Nav().GetAllowFmtClipboard()) {
      TMemoryStream stream;
      G.St().WriteBinStreamRect(TRect{R.Left, R.Top, R.Right, R.Bottom}, &stream, false, true);
      PutBytes(CellsFormat(), stream.GetMemory(), static_cast<std::size_t>(stream.GetSize()));
    }
  }

  // The changes made until the result goes out of scope are one undo step.
  auto UndoStep() {
    TNeoGridUndoRedo* undo = G.GetUndoRedo();
    if (undo) undo->StartSequence();
    return ScopeExit([undo] {
      if (undo) undo->StopSequence();
    });
  }

  // Empties every cell of R that may be written, as one undo step.
  void ClearWritable(const TGridRect& R) {
    const auto step = UndoStep();
    EmptyWritable(R);
  }

  // Empties every cell of R that may be written, registering each old text for undo; the caller
  // brackets the undo step.
  void EmptyWritable(const TGridRect& R) {
    TNeoGridUndoRedo* undo = G.GetUndoRedo();
    for (Integer r = R.Top; r <= R.Bottom; ++r)
      for (Integer c = R.Left; c <= R.Right; ++c) {
        if (!Always() && !G.IsEditable(G.DisplToRealCol(c), r)) continue;
        const Integer rc = G.DisplToRealCol(c);
        if (undo) undo->RegisterChange(rc, G.DisplToRealRow(r), G.GetCellEx(rc, r), String());
        G.SetCellEx(rc, r, String());
      }
  }

  // The columns a copy of the rows picked apart takes (display columns): the selection's with the
  // cell format, else every normal column.
  std::pair<Integer, Integer> RowsApartCols() const {
    if (Nav().GetAllowFmtClipboard()) return {G.GetSelection().Left, G.GetSelection().Right};
    return {G.GetFixedCols(), G.GetColCount() - G.St().FFixedRightCols - 1};
  }

  void MarkModified(Integer Top, Integer Bottom) {
    if (!G.GetShowModified()->GetEnabled()) return;
    for (Integer r = Top; r <= Bottom; ++r) G.SetRowModified(G.DisplToRealRow(r), true);
  }

  // The rows removed after a cut with caRemove and row selection.
  bool RemovesRows() const { return Nav().GetClipboardCutAction() == caRemove && RowSelectMode(); }

  // ----- the paste core

  // The grid's cell stream at (ACol, ARow) as a block: the stored counts in Cols and Rows, their
  // product (at most the largest Integer). A stream whose counts the block check refuses raises
  // before anything changes.
  Integer PasteCells(Integer ACol, Integer ARow, HANDLE Block, Integer& Cols, Integer& Rows) {
    const std::string bytes = BytesOf(Block);
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
    const TCellStreamBlock block = G.St().ReadCellStreamBlock(&stream, TPoint{ACol, ARow});
    G.BeforeCellFormatPaste();
    const bool insert = Nav().GetClipboardPasteAction() == paInsert;
    if (ACol + block.Cols >= G.GetColCount() && Nav().GetAllowClipboardColGrow())
      G.SetColCount(ACol + block.Cols);
    if (ARow + block.Rows >= G.GetRowCount() && Nav().GetAllowClipboardRowGrow())
      G.SetRowCount(ARow + block.Rows);
    if (insert && block.Rows > 0) G.InsertRows(ARow, block.Rows);
    TBlockUndoStep step(G);
    G.St().LoadBinStreamAt(TPoint{ACol, ARow}, &stream, &block,
                      [&](Integer C, Integer R) { return MayWrite(C, R) && step.Note(C, R); });
    Cols = block.Cols;
    Rows = block.Rows;
    const bool own = block.ID == static_cast<Int64>(reinterpret_cast<NativeInt>(G.GetHandle()));
    G.MarkPastedRows(own ? G.St().FClipTopLeft : TPoint{-1, -1},
                     GridRectOf(ACol, ARow, ACol + Cols - 1, ARow + Rows - 1), G.St().FClipLastOp);
    G.AfterCellFormatPaste();
    return static_cast<Integer>(
        std::min<Int64>(static_cast<Int64>(Cols) * Rows, std::numeric_limits<Integer>::max()));
  }

  void PasteRich(Integer ACol, Integer ARow, HANDLE Block, Integer& Cols, Integer& Rows) {
    if (MayWrite(ACol, ARow)) G.PasteCellValue(ACol, ARow, RTFText(BytesOf(Block)));
    Cols = Rows = 1;
  }

  // The richest format the grid accepts at (ACol, ARow); the number of pasted items.
  Integer PasteCore(Integer ACol, Integer ARow, Integer& Cols, Integer& Rows) {
    Cols = Rows = 0;
    String text;
    {
      TClipboardScope clipboard(G.GetHandle());
      if (!clipboard.IsOpen()) return 0;
      if (G.CanPasteCellFormat() && IsClipboardFormatAvailable(CellsFormat()))
        return PasteCells(ACol, ARow, GetClipboardData(CellsFormat()), Cols, Rows);
      if (Nav().GetAllowRTFClipboard() && IsClipboardFormatAvailable(RTFFormat())) {
        PasteRich(ACol, ARow, GetClipboardData(RTFFormat()), Cols, Rows);
        return 0;
      }
      if (!IsClipboardFormatAvailable(CF_UNICODETEXT)) return 0;
      const std::string bytes = BytesOf(GetClipboardData(CF_UNICODETEXT));
      text.assign(reinterpret_cast<const Char*>(bytes.data()), bytes.size() / sizeof(Char));
      text.resize(std::min(text.find(Char(0)), text.size()));
    }
    // The clipboard is closed again before cells are written: handlers may use it.
    return G.PasteText(ACol, ARow, text, Cols, Rows);
  }

  // One field of a text paste offered to the events and stored; true when stored.
  bool PasteField(Integer ACol, Integer ARow, String Field) {
    bool allow = true;
    const bool wide = Field.starts_with(u"|\\");
    if (wide) {
      String value = DecodePairEncodedText(Field);
      if (G.OnClipboardBeforePasteWideCell) G.OnClipboardBeforePasteWideCell(&G, ACol, ARow, value, allow);
      Field = EncodePairEncodedText(value);
    } else if (G.OnClipboardBeforePasteCell) {
      G.OnClipboardBeforePasteCell(&G, ACol, ARow, Field, allow);
    }
    if (!allow) return false;
    G.PasteCellValue(ACol, ARow, Field);
    const TClipboardAfterPasteEvent& after = wide ? G.OnClipboardAfterPasteWideCell : G.OnClipboardAfterPasteCell;
    if (after) after(&G, ACol, ARow, Field);
    return true;
  }

  // The last row a text may write to before it must add one.
  Integer RowLimit() const {
    return G.GetFloatingFooter()->GetVisible() && G.GetFloatingFooter()->GetFooterStyle() == fsFixedLastRow ? G.GetRowCount() - 1
                                                                                : G.GetRowCount();
  }

  // ----- smart paste

  bool OneColumn(const TGridRect& S) const { return S.Left == S.Right && S.Bottom > S.Top; }
  bool OneRow(const TGridRect& S) const { return S.Top == S.Bottom && S.Right > S.Left; }
  String Raw(Integer ACol, Integer ARow) const { return G.GetCellEx(G.DisplToRealCol(ACol), ARow); }

  // The cells of a one-column or one-row selection in order.
  std::vector<TPoint> LineCells(const TGridRect& S) const {
    std::vector<TPoint> cells;
    for (Integer r = S.Top; r <= S.Bottom; ++r)
      for (Integer c = S.Left; c <= S.Right; ++c) cells.push_back(TPoint{c, r});
    return cells;
  }

  // Writes Next() into every writable cell of the line; Next may throw to end the series.
  template <class TNext>
  void WriteSeries(const TGridRect& S, TNext Next) {
    try {
      for (TPoint p : LineCells(S))
        if (MayWrite(p.x, p.y)) G.PasteCellValue(p.x, p.y, Next());
    } catch (const Exception&) {
      // A value beyond what the type holds ends the series where it is.
    }
    G.DoCellsChanged(TRect{RealCol(S.Left), S.Top, RealCol(S.Right), S.Bottom});
  }

  bool DateLike(const String& S) const {
    return LooksLikeDate(S) || S.find(FormatSettings.TimeSeparator) != String::npos;
  }

  bool DateSeries(const TGridRect& S, const String& A, const String& B) {
    TDateTime da = 0, db = 0;
    if (!TryStrToDateTime(A, da) || !TryStrToDateTime(B, db)) return true;   // ends silently
    Word y1, m1, d1, y2, m2, d2;
    DecodeDate(da, y1, m1, d1);
    DecodeDate(db, y2, m2, d2);
    const bool asDate = A.find(FormatSettings.DateSeparator) != String::npos;
    TDateTime value = da;
    WriteSeries(S, [&] {
      String text = asDate ? DateToStr(value) : TimeToStr(value);
      value = AddDatePart(y2 - y1, m2 - m1, d2 - d1, db - da, value);
      return text;
    });
    return true;
  }

  // A series continued from the first two cells of a one-column or one-row selection; false for
  // texts, which the block repeats instead.
  bool Series(const TGridRect& S) {
    const String a = Raw(S.Left, S.Top);
    const String b = OneColumn(S) ? Raw(S.Left, S.Top + 1) : Raw(S.Left + 1, S.Top);
    if (DateLike(a) && DateLike(b)) return DateSeries(S, a, b);
    if (a.find(FormatSettings.DecimalSeparator) != String::npos ||
        b.find(FormatSettings.DecimalSeparator) != String::npos) {
      Double fa = 0, fb = 0;
      if (!TryStrToFloat(a, fa) || !TryStrToFloat(b, fb)) return true;
      Double value = fa;
      const String& format = G.GetFloatFormat();
      WriteSeries(S, [&] {
        String text = Format(format, {value});
        value += fb - fa;
        return text;
      });
      return true;
    }
    Int64 ia = 0, ib = 0;
    if (!TryStrToInt64(a, ia) || !TryStrToInt64(b, ib)) return false;
    Int64 value = ia;
    WriteSeries(S, [&] {
      String text = IntToStr(value);
      value += ib - ia;
      return text;
    });
    return true;
  }

  // The first Count cells of the line repeated over the rest of it.
  void RepeatBlock(const TGridRect& S, Integer Count) {
    const std::vector<TPoint> cells = LineCells(S);
    if (Count <= 0 || static_cast<std::size_t>(Count) >= cells.size()) return;
    for (std::size_t i = static_cast<std::size_t>(Count); i < cells.size(); ++i) {
      const TPoint from = cells[i % static_cast<std::size_t>(Count)], to = cells[i];
      if (MayWrite(to.x, to.y)) G.PasteCellValue(to.x, to.y, Raw(from.x, from.y));
    }
    const TPoint first = cells[static_cast<std::size_t>(Count)];
    G.MarkPastedRows(G.St().FClipTopLeft, GridRectOf(first.x, first.y, S.Right, S.Bottom), G.St().FClipLastOp);
  }

  // Every writable cell of the selection, column by column, gets the top-left cell's text.
  void Fill(const TGridRect& S) {
    const Integer rc = G.DisplToRealCol(S.Left);
    String value = G.GetCellEx(rc, S.Top);
    if (G.HasCheckBox(rc, S.Top) && !G.HasDataCheckBox(rc, S.Top)) {
      bool checked = false;
      G.GetCheckBoxState(rc, S.Top, checked);
      value = checked ? G.GetCheckTrue() : G.GetCheckFalse();
    }
    for (Integer c = S.Left; c <= S.Right; ++c)
      for (Integer r = S.Top; r <= S.Bottom; ++r) {
        if (!MayWrite(c, r)) continue;
        if (c == S.Left && r == S.Top) {
          G.PasteCellValue(c, r, value);
        } else {
          PasteField(c, r, value);
        }
        G.MarkPastedRows(G.St().FClipTopLeft, GridRectOf(c, r, c, r), G.St().FClipLastOp);
      }
  }

  // The smart paste over the selection S after a block of N items (Cols x Rows) landed at its
  // top-left; PasteAgain puts the same block at another cell. False where a series was written
  // (that path ends without the paste-done event).
  template <class TPasteAgain>
  bool Smart(const TGridRect& S, Integer N, Integer Cols, Integer Rows, TPasteAgain PasteAgain) {
    const Int64 cells =
        (static_cast<Int64>(S.Right) - S.Left + 1) * (static_cast<Int64>(S.Bottom) - S.Top + 1);
    if (N >= cells) return false;
    G.BeforeCellFormatPaste();
    if (N == 1) {
      Fill(S);
      G.AfterCellFormatPaste();
    } else if (N > 1 && (OneColumn(S) || OneRow(S))) {
      if (Series(S)) return false;
      RepeatBlock(S, OneColumn(S) ? Rows : Cols);
    }
    if (N > 1 && S.Bottom > S.Top && S.Right > S.Left) {
      if (Rows == 1)
        for (Integer r = S.Top + 1; r <= S.Bottom; ++r) {
          G.SetRow(r);
          PasteAgain(S.Left, r);
        }
      else if (Cols == 1)
        for (Integer c = S.Left + 1; c <= S.Right; ++c) {
          G.SetCol(c);
          PasteAgain(c, S.Top);
        }
      G.SetSelection(S);
    }
    G.DoCellsChanged(TRect{RealCol(S.Left), S.Top, RealCol(S.Right), S.Bottom});
    G.DoClipboardPasteDone(TRect{S.Left, S.Top, S.Right, S.Bottom});
    G.UpdateFooterAll();
    return true;
  }
};

// ---------------------------------------------------------------------------------------------
// Copy and cut

String TNeoStringGrid::GetSelectionAsText() {
  String text;
  TStringText out{text};
  TState::TClipboardWork{*this}.WriteRectText(out, GetSelection(), false, false);
  return text;
}

void TNeoStringGrid::CopyToClipBoard() {
  TState::TClipboardWork{*this}.CopyRect(GridRectOf(SaveStartCol(), SaveStartRow(), SaveEndCol(), SaveEndRow()), false, false);
  St().FClipLastOp = coCopy;
}

void TNeoStringGrid::CopySelectionToClipboard() {
  ExtendSelectionToMerges();
  TState::TClipboardWork w{*this};
  const bool fmt = St().FNavigation->GetAllowFmtClipboard();
  if (St().FMouseActions->GetDisjunctRowSelect()) {
    if (fmt) {
      w.CopyRect(GetSelection(), false, false);
    } else {
      const auto [left, right] = w.RowsApartCols();
      w.CopyRect(GridRectOf(left, SaveStartRow(), right, SaveEndRow()), true, false);
    }
  } else if (St().FMouseActions->GetDisjunctColSelect() && !fmt) {
    w.CopyRect(GridRectOf(SaveStartCol(), SaveStartRow(), SaveEndCol(), SaveEndRow()), false, true);
  } else {
    w.CopyRect(GetSelection(), false, false);
  }
  St().FClipLastOp = coCopy;
}

void TNeoStringGrid::CutToClipboard() {
  TState::TClipboardWork w{*this};
  const TGridRect r = GridRectOf(SaveStartCol(), SaveStartRow(), SaveEndCol(), SaveEndRow());
  w.CopyRect(r, false, false);
  w.ClearWritable(r);
  w.MarkModified(r.Top, r.Bottom);
  if (w.RemovesRows()) RemoveRows(r.Top, r.Bottom - r.Top + 1);
  St().FClipLastOp = coCut;
}

void TNeoStringGrid::CutSelectionToClipboard() {
  CopySelectionToClipboard();
  TState::TClipboardWork w{*this};
  const TGridRect sel = GetSelection();
  const bool persistent = St().FMouseActions->GetRowSelectPersistent();
  std::vector<Integer> removed;
  if (St().FMouseActions->GetDisjunctRowSelect()) {
    // The rows picked apart are emptied as one undo step, in the columns the copy took: a fixed
    // column (a row's number) stays, as it is not on the clipboard. A merged block is emptied
    // with the row of its base cell; the rows it covers below hold no text of their own.
    const auto step = w.UndoStep();
    const auto [left, right] = w.RowsApartCols();
    for (Integer r = GetFixedRows(); r < GetRowCount(); ++r) {
      if (!GetRowSelect(persistent ? DisplToRealRow(r) : r)) continue;
      for (Integer c = left; c <= right; ++c)
        if (!IsMergedNonBaseCell(DisplToRealCol(c), r)) w.EmptyWritable(GridRectOf(c, r, c, r));
      w.MarkModified(r, r);
      removed.push_back(r);
    }
  } else if (St().FMouseActions->GetDisjunctColSelect()) {
    for (Integer c = 0; c < GetColCount(); ++c)
      if (GetColSelect(c)) ClearCols(c, 1);
  } else {
    w.ClearWritable(sel);
    w.MarkModified(sel.Top, sel.Bottom);
    if (St().FNavigation->GetAllowFmtClipboard())
      FreeCellPropertiesRect(DisplToRealCol(sel.Left), sel.Top, DisplToRealCol(sel.Right), sel.Bottom);
  }
  St().FClipLastOp = coCut;
  DoCellsChanged(TRect{DisplToRealCol(sel.Left), sel.Top, DisplToRealCol(sel.Right), sel.Bottom});
  if (w.RemovesRows()) {
    if (St().FMouseActions->GetDisjunctRowSelect()) {
      ResetRowSelect();
      for (auto it = removed.rbegin(); it != removed.rend(); ++it) RemoveRows(*it, 1);
    } else {
      RemoveRows(sel.Top, sel.Bottom - sel.Top + 1);
    }
  }
  if (NumHiddenColumns() > 0) Invalidate();
}

void TNeoStringGrid::CopyToClipBoardAsHTML() {
  CopyRectToClipboardAsHTML(GridRectOf(0, 0, GetColCount() - 1, GetRowCount() - 1));
}

void TNeoStringGrid::CopyRectToClipboardAsHTML(const TGridRect& ARect) {
  // The pictures of image cells go to a folder of the process's own, never the current folder.
  String html = SaveRectToHTMLString(ARect, GetTempPath() + u"neogrid-clipboard-" + IntToStr(static_cast<Integer>(::getpid())) + u"/");
  PutHtmlOnClipboard(html);
  const std::string utf8 = UTF8Encode(html);
  TClipboardScope clipboard(GetHandle());
  if (!clipboard.IsOpen()) return;
  EmptyClipboard();
  PutBytes(HTMLFormat(), utf8.data(), utf8.size());
  PutUnicodeText(html);
}

// ---------------------------------------------------------------------------------------------
// Paste

Integer TNeoStringGrid::PasteText(Integer ACol, Integer ARow, const String& Text, Integer& Cols, Integer& Rows) {
  Cols = Rows = 0;
  if (ACol < 0 || ARow < 0) return 0;
  if (!GetOptions().Contains(goEditing) && !St().FNavigation->GetAllowClipboardAlways() &&
      !St().FMouseActions->GetRangeSelectAndEdit())
    return 0;
  TState::TClipboardWork w{*this};
  const Integer hidden = St().FSaveHiddenCells ? NumHiddenColumns() : 0;
  const bool insert = St().FNavigation->GetClipboardPasteAction() == paInsert;
  const TClipRows lines = SplitClipboardText(Text);
  const std::size_t count = lines.Count();
  const auto inserts = [&](std::size_t Line) { return insert && !lines.IsEmptyRow(Line); };
  // The grid is sized once for the whole text: the columns its widest row writes, and the rows
  // that adding one whenever a line would start past the last (before it inserts its own) gives.
  // The columns and rows the paste adds are steps of its undo sequence, before its cells: Undo
  // takes them out after it has given the cells back, Redo puts them in first.
  const Integer widest = Clamped(lines.Widest(true));
  const bool growCols = St().FNavigation->GetAllowClipboardColGrow();
  if (growCols) CheckPastedWidth(static_cast<Int64>(ACol) + widest - hidden);
  TNeoGridUndoRedo* undo = GetUndoRedo();
  if (undo) undo->StartSequence();
  auto stop = ScopeExit([&] {
    if (undo) undo->StopSequence();
  });
  if (growCols && static_cast<Int64>(ACol) + widest > GetColCount() + hidden) {
    const Integer before = GetColCount();
    SetColCount(ACol + widest - hidden);
    if (undo) undo->RegisterColsCame(before, GetColCount() - before);
  }
  if (St().FNavigation->GetAllowClipboardRowGrow() && count > 0) {
    const Integer footer = GetRowCount() - w.RowLimit();
    Int64 rowCount = GetRowCount(), added = 0;
    for (std::size_t i = 0; i < count; ++i) {
      if (static_cast<Int64>(ARow) + static_cast<Int64>(i) >= rowCount - footer) {
        ++rowCount;
        ++added;
      }
      if (inserts(i)) ++rowCount;
    }
    if (added > 0) {
      // The new rows open where rows open: at the end, or before a visible floating footer.
      const Integer at = St().LastOpeningRow(), before = GetRowCount();
      SetRowCount(Clamped(static_cast<std::size_t>(GetRowCount() + added)));
      if (undo) undo->RegisterRowsOpened(at, GetRowCount() - before);
    }
  }
  // Every line with text gets a row inserted where it lands (the rows below move down past the
  // lines before them), all before any cell is written: the same rows as inserting each on its
  // way, in one pass over the grid's rows however the lines alternate. Hidden rows move with the
  // rows they sit among.
  if (insert) {
    // A line past the last place rows open at inserts its row there, as the grid opens rows no
    // further.
    std::vector<Integer> targets;
    const auto last = static_cast<std::size_t>(St().LastOpeningRow());
    for (std::size_t i = 0; i < count; ++i)
      if (inserts(i)) targets.push_back(Clamped(std::min(static_cast<std::size_t>(ARow) + i, last + targets.size())));
    St().OpenRows(targets, true);
    // One step for each run of rows opened together, from the top: Undo takes them out from the
    // bottom, each where it stands while those above it are still there.
    for (std::size_t k = 0; undo && k < targets.size();) {
      std::size_t end = k + 1;
      while (end < targets.size() && targets[end] == targets[end - 1] + 1) ++end;
      undo->RegisterRowsOpened(targets[k], static_cast<Integer>(end - k));
      k = end;
    }
  }
  Integer items = 0, row = ARow;
  bool stored = false;
  for (std::size_t i = 0; i < count; ++i) {
    const std::span<const String> line = lines.Row(i);
    ImportNotification(St().FPasteAll ? isImportNewRow : isImportSelRow, row);
    Integer col = ACol;
    for (std::size_t f = 0; f < line.size(); ++f, ++col) {
      ++items;
      if (i + 1 == count && f + 1 == line.size() && lines.SkipsLastField()) continue;
      if (col < GetColCount() + hidden && row < GetRowCount() && w.MayWrite(col, row))
        stored = w.PasteField(col, row, line[f]) || stored;
    }
    if (i + 1 < count) ++row;
  }
  Cols = Clamped(lines.Widest(false));
  Rows = Clamped(count);
  if (Rows == 0) return items;
  const TGridRect pasted = GridRectOf(ACol, ARow, ACol + Cols - 1, ARow + Rows - 1);
  MarkPastedRows(St().FClipTopLeft, pasted, St().FClipLastOp);
  if (stored)
    DoCellsChanged(TRect{w.RealCol(pasted.Left), pasted.Top, w.RealCol(std::min(pasted.Right, GetColCount() + hidden - 1)),
                         pasted.Bottom});
  return items;
}

void TNeoStringGrid::PasteFromClipboard() {
  ImportNotification(isImportStart, -1);
  St().FPasteAll = true;
  auto off = ScopeExit([&] { St().FPasteAll = false; });
  const Integer col = SaveStartCol(), row = SaveStartRow();
  Integer cols = 0, rows = 0;
  TState::TClipboardWork{*this}.PasteCore(col, row, cols, rows);
  ImportNotification(isImportDone, -1);
  DoClipboardPasteDone(TRect{col, row, col + cols - 1, row + rows - 1});
  UpdateFooterAll();
}

void TNeoStringGrid::PasteSelectionFromClipboard() {
  ImportNotification(isImportStart, -1);
  auto done = ScopeExit([&] { ImportNotification(isImportDone, -1); });
  St().FPasteAll = false;
  ExtendSelectionToMerges();
  TState::TClipboardWork w{*this};
  const TGridRect sel = GetSelection();
  const Integer col = w.RowSelectMode() ? GetFixedCols() : sel.Left;
  Integer cols = 0, rows = 0;
  const Integer n = w.PasteCore(col, sel.Top, cols, rows);
  if (!St().FNavigation->GetAllowSmartClipboard()) {
    if (cols > 0 && rows > 0) {
      DoClipboardPasteDone(TRect{sel.Left, sel.Top, sel.Left + cols - 1, sel.Top + rows - 1});
      UpdateFooterAll();
    }
    return;
  }
  w.Smart(sel, n, cols, rows, [&](Integer C, Integer R) {
    Integer c2 = 0, r2 = 0;
    w.PasteCore(C, R, c2, r2);
  });
}

// The grown selection is filled as a paste of the grabbed cells into it would fill it: the block
// stands at its top-left (moved there first when the selection grew up or to the left), and the
// rest continues it. The block is read before any cell is written, as it may be overwritten.
void TNeoStringGrid::TState::SmartFillSelection(const TGridRect& Source, const TGridRect& Target) {
  TClipboardWork w{*Grid};
  const Integer cols = Source.Right - Source.Left + 1, rows = Source.Bottom - Source.Top + 1;
  std::vector<String> block;
  for (Integer dr = 0; dr < rows; ++dr)
    for (Integer dc = 0; dc < cols; ++dc) block.push_back(w.Raw(Source.Left + dc, Source.Top + dr));
  const auto put = [&](Integer C, Integer R) {
    for (Integer dr = 0; dr < rows; ++dr)
      for (Integer dc = 0; dc < cols; ++dc)
        if (C + dc <= Target.Right && R + dr <= Target.Bottom && w.MayWrite(C + dc, R + dr))
          Grid->PasteCellValue(C + dc, R + dr, block[static_cast<std::size_t>(dr * cols + dc)]);
  };
  if (Source.Left != Target.Left || Source.Top != Target.Top) put(Target.Left, Target.Top);
  w.Smart(Target, cols * rows, cols, rows, put);
}

void TNeoStringGrid::SetSelectionAsText(const String& Value) {
  TState::TClipboardWork w{*this};
  const TGridRect sel = GetSelection();
  const TClipRows lines = SplitClipboardText(Value);
  // The grid is sized once: every field gets a column, every further line a row.
  const Int64 right = static_cast<Int64>(sel.Left) + static_cast<Int64>(lines.Widest(false)) - 1;
  CheckPastedWidth(right + 1);
  if (right >= GetColCount()) SetColCount(Clamped(static_cast<std::size_t>(right + 1)));
  const Int64 further = lines.Count() > 1 ? static_cast<Int64>(lines.Count()) - 1 : 0;
  const Int64 added = std::min(further, static_cast<Int64>(sel.Top) + further - w.RowLimit() + 1);
  if (added > 0) SetRowCount(Clamped(static_cast<std::size_t>(GetRowCount() + added)));
  Integer row = sel.Top;
  for (std::size_t i = 0; i < lines.Count(); ++i) {
    Integer col = sel.Left;
    for (const String& field : lines.Row(i)) SetGridCell(DisplToRealCol(col++), row, field);
    if (i + 1 < lines.Count()) ++row;
  }
  const Integer last = static_cast<Integer>(std::max<Int64>(sel.Left, right));
  DoCellsChanged(TRect{DisplToRealCol(sel.Left), sel.Top, DisplToRealCol(last), row});
}

TPoint TNeoStringGrid::MeasureClipboardText(const String& Text) {
  Integer fields = 0, lines = 0;
  std::size_t start = 0;
  while (start <= Text.size()) {
    std::size_t end = Text.find(u'\r', start);
    const bool ended = end != String::npos;
    if (!ended) end = Text.size();
    const String line = Text.substr(start, end - start);
    fields = std::max(fields, static_cast<Integer>(std::count(line.begin(), line.end(), u'\t')) + 1);
    if (ended) ++lines;
    if (line.empty() && lines > 0) --lines;
    if (!ended) break;
    start = end + 1;
    if (start < Text.size() && Text[start] == u'\n') ++start;
  }
  return TPoint{fields, lines};
}

// ---------------------------------------------------------------------------------------------
// The operations descendants override

Integer PastedRealCol(TNeoStringGrid& Grid, Integer ACol) {
  if (Grid.GetSaveHiddenCells() || ACol < 0) return ACol;
  return ACol < Grid.GetColCount() ? Grid.DisplToRealCol(ACol) : ACol + Grid.NumHiddenColumns();
}

bool TBlockUndoStep::Note(Integer ACol, Integer ARow) {
  const Integer rc = PastedRealCol(FGrid, ACol);
  if (FGrid.GetUndoRedo()) FBefore.emplace_back(TPoint{rc, ARow}, FGrid.GetCellEx(rc, ARow));
  return true;
}

TBlockUndoStep::~TBlockUndoStep() {
  TNeoGridUndoRedo* undo = FGrid.GetUndoRedo();
  if (!undo || FBefore.empty()) return;
  undo->StartSequence();
  for (const auto& [cell, old] : FBefore)
    undo->RegisterChange(cell.x, FGrid.DisplToRealRow(cell.y), old, FGrid.GetCellEx(cell.x, cell.y));
  undo->StopSequence();
}

void TNeoStringGrid::PasteCellValue(Integer ACol, Integer ARow, const String& Value) {
  const Integer rc = PastedRealCol(*this, ACol);
  if (TNeoGridUndoRedo* undo = GetUndoRedo()) undo->RegisterChange(rc, DisplToRealRow(ARow), GetCellEx(rc, ARow), Value);
  if (!HasCheckBox(rc, ARow) || HasDataCheckBox(rc, ARow))
    SetCellEx(rc, ARow, Value);
  else
    SetCheckBoxStateNotify(rc, ARow, Value == GetCheckTrue());
  if (rc != ACol) RepaintCell(ACol, ARow);
}

void TNeoStringGrid::MarkPastedRows(TPoint SourceTopLeft, const TGridRect& Target, TClipOperation LastOp) {
  (void)SourceTopLeft;
  (void)LastOp;
  TState::TClipboardWork{*this}.MarkModified(Target.Top, Target.Bottom);
}

void TNeoStringGrid::ExtendSelectionToMerges() {
  const TGridRect sel = GetSelection();
  TGridRect grown = sel;
  if (IsMergedCell(DisplToRealCol(sel.Left), sel.Top)) {
    const TPoint base = St().BaseCellOf(sel.Left, sel.Top);
    grown.Left = base.x;
    grown.Top = base.y;
  }
  if (const Integer right = DisplToRealCol(sel.Right); IsMergedCell(right, sel.Bottom)) {
    const Integer baseRow = BaseCell(right, sel.Bottom).y;
    grown.Right = std::max(grown.Right, St().BlockLastShownCol(sel.Right, sel.Bottom));
    grown.Bottom = std::max(grown.Bottom, std::min(baseRow + CellSpan(right, sel.Bottom).y, GetRowCount() - 1));
  }
  if (grown.Left != sel.Left || grown.Top != sel.Top || grown.Right != sel.Right || grown.Bottom != sel.Bottom)
    SetSelection(grown);
}

bool TNeoStringGrid::CanPasteCellFormat() { return St().FNavigation->GetAllowFmtClipboard(); }
