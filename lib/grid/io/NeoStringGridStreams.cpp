// TNeoStringGrid: the grid's own cell text format, as a file and embedded in a stream.
//
// A header "cols,rows", one "cw index,width" line per column and one "col,row,text" line per
// non-empty cell, its text line-break packed. The file variant is a string-list text file with
// absolute indexes; the stream variant is UTF-16LE with indexes relative to the save range.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "lib/grid/core/NeoGridLists.h"
#include "lib/grid/io/NeoGridTextEncoding.h"
#include "lib/grid/io/NeoGridTextFilesInternal.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/gridutil/NeoGridUtilText.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysInfo.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/win/Messages.h"
#include "platform/win/WinUser.h"

// ---------------------------------------------------------------------------------------------
// Shared by the line-oriented files

bool TFileProgress::Step(Integer Position, Integer Last) {
  const Int64 percent = Round(static_cast<Double>(Position) / std::max(1, Last) * 100);
  const auto p = static_cast<Integer>(std::clamp<Int64>(percent, -32768, 32767));
  if (p == FLast) return false;
  FLast = p;
  if (FGrid->OnFileProgress) FGrid->OnFileProgress(FGrid, static_cast<SmallInt>(p));
  return true;
}

namespace {

// Lines are encoded and written in chunks of about this many UTF-16 units at first, each chunk
// twice the one before up to the largest: a small file is written in a chunk or two, a large one in
// few, each of which costs the writing thread a hand-over (on a busy machine, a wait for a
// processor). A chunk ends with a line, so no character is split between two of them.
constexpr std::size_t LineChunkUnits = 64 * 1024, LargestLineChunkUnits = 1024 * 1024;

}  // namespace

namespace {

// Whether an encoding writes every ASCII character as its own byte, and each character beyond
// ASCII without regard to the characters around it: UTF-8 and the single-byte code pages the
// grid writes (ANSI, US-ASCII, OEM, ISO-8859-1).
bool WritesAsciiAsItself(const TEncoding* Encoding) {
  switch (Encoding->GetCodePage()) {
    case 65001: case 1252: case 20127: case 437: case 28591: return true;
    default: return false;
  }
}

}  // namespace

TLineFileWriter::TLineFileWriter(const String& FileName, TEncoding* Encoding, TFailure Failure)
    : FFile(FileName), FFileName(FileName), FEncoding(Encoding), FFailure(Failure),
      FAsciiAsItself(WritesAsciiAsItself(Encoding)), FChunkUnits(LineChunkUnits) {
  if (!FFile.IsOpen()) Fail();
  if (FEncoding == TEncoding::ANSI()) FFile.SetCharset(AnsiCharsetMark);
  FPending.reserve(LineChunkUnits + LineChunkUnits / 4);
  const TBytes preamble = FEncoding->GetPreamble();
  if (!FFile.Write(std::string_view(reinterpret_cast<const char*>(preamble.data()), preamble.size()))) Fail();
}

void TLineFileWriter::AddLines(StringView Lines) {
  FPending += Lines;
  if (FPending.size() >= FChunkUnits) WriteOut();
}

void TLineFileWriter::Commit() {
  WriteOut(true);
  if (!FBehind.Finish() || !FFile.Commit()) Fail();
}

// The chunk is encoded into one buffer: with an encoding that writes ASCII as itself, each run of
// ASCII is narrowed straight into it and each run beyond it (which holds any surrogate pair whole)
// goes through the encoding, the bytes the whole chunk would give. The buffer's room is kept from
// chunk to chunk: the chunk's bytes are the first of it.
void TLineFileWriter::WriteOut(bool Last) {
  if (FPending.empty()) return;
  const StringView text = FPending;
  std::string& bytes = FBytes[FSide];
  std::size_t used = 0;
  const auto room = [&bytes, &used](std::size_t Bytes) {
    if (bytes.size() < used + Bytes) bytes.resize(used + Bytes);
  };
  const auto append = [&](const TBytes& Bytes) {
    room(Bytes.size());
    std::copy(Bytes.begin(), Bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(used));
    used += Bytes.size();
  };
  if (!FAsciiAsItself) {
    append(FEncoding->GetBytes(text));
  } else {
    for (std::size_t i = 0; i < text.size();) {
      room(text.size() - i);
      const std::size_t end = NarrowAscii(text, i, bytes.data() + used);
      used += end - i;
      for (i = end; i < text.size() && text[i] >= 0x80;) ++i;
      if (i > end) append(FEncoding->GetBytes(text.substr(end, i - end)));
    }
  }
  FPending.clear();
  const std::string_view chunk(bytes.data(), used);
  if (Last ? !FBehind.Finish() || !FFile.Write(chunk) : !FBehind.Write(chunk)) Fail();
  FSide ^= 1;
  if (!Last && FChunkUnits < LargestLineChunkUnits) {
    // Room for the next chunk made while the pending lines are none, so that they are not copied.
    FChunkUnits = std::min(2 * FChunkUnits, LargestLineChunkUnits);
    FPending.reserve(FChunkUnits + FChunkUnits / 4);
  }
}

void TLineFileWriter::RaiseCreateErrorOf(const String& FileName, int SystemError) {
  errno = SystemError;
  RaiseCreateError(FileName);
}

void TLineFileWriter::Fail() const {
  FFailure(FFileName, errno);
  std::abort();   // a failure that returned
}

void OpenLineFile(std::optional<TLineFileWriter>& File, const String& FileName, TEncoding* Encoding,
                  const String& Message, TLineFileWriter::TFailure Failure) {
  try {
    File.emplace(FileName, Encoding, Failure);
  } catch (const Exception&) {
    throw ENeoGridError(Message);
  }
}

void SaveLinesToFile(TStrings& Lines, const String& FileName, TEncoding* Encoding) {
  TLineFileWriter file(FileName, Encoding);
  for (Integer i = 0; i < Lines.GetCount(); ++i) file.AddLine(Lines[i]);
  file.Commit();
}

namespace {

bool CountsFit(Int64 Cols, Int64 Rows) {
  return Cols > 0 && Rows > 0 && Cols <= MaxLoadedCols && Rows <= MaxLoadedRows;
}

// A stored column width: 0 .. 65535 pixels, as the other settings readers take.
bool IsStoredWidth(Int64 Width) { return Width >= 0 && Width <= 65535; }

// The runtime's integer Val: the digits read before the first bad character (0 for none).
Integer ValPrefix(StringView Text) {
  Integer value = 0, code = 0;
  Val(Text, value, code);
  return value;
}

// The text before the first comma and the text after it ("" and the whole text without a comma).
std::pair<String, String> SplitAtComma(const String& Line) {
  const auto comma = Line.find(u',');
  if (comma == String::npos) return {String(), Line};
  return {Line.substr(0, comma), Line.substr(comma + 1)};
}

bool IsWidthLine(StringView Line) { return Line.starts_with(u"cw"); }

// The text before the first comma, Rest left after it; CutToken's "" with Rest left whole when
// there is no comma.
StringView CutTokenView(StringView& Rest) {
  const std::size_t comma = FindChar(Rest, u',', 0);
  if (comma == StringView::npos) return StringView();
  const StringView token = Rest.substr(0, comma);
  Rest.remove_prefix(comma + 1);
  return token;
}

// The parts of the cell lines ("col,row,text") that repeat: each column's index with its comma,
// made once for the save, and the row's (",row,"), made once a row.
class TCellLineParts {
public:
  TCellLineParts(Integer FirstCol, Integer LastCol, TPoint Offset) : FFirstCol(FirstCol), FOffset(Offset) {
    for (Integer c = FirstCol; c <= LastCol; ++c) {
      FCols.emplace_back();
      AppendDecimal(FCols.back(), c - Offset.x);
    }
  }
  // A column outside the range made (a program's routine moved the save's start) is made here.
  StringView Col(Integer ACol) {
    const auto at = static_cast<std::size_t>(ACol - FFirstCol);
    if (ACol >= FFirstCol && at < FCols.size()) return FCols[at];
    FOther.clear();
    AppendDecimal(FOther, ACol - FOffset.x);
    return FOther;
  }
  StringView Row() const { return FRow; }
  void SetRow(Integer ARow) {
    FRow.assign(1, u',');
    AppendDecimal(FRow, ARow - FOffset.y);
    FRow += u',';
  }

private:
  Integer FFirstCol;
  TPoint FOffset;
  std::vector<String> FCols;
  String FRow, FOther;
};

// The cell lines of one row: the non-empty saved texts of the columns SaveStartCol .. LastCol
// (Parts made for them), their indexes less the offsets, each line made in the String Begin gives
// and handed on by End. A column is a real one with SaveHiddenCells, else a display one.
template <class TBegin, class TEnd>
void AddCellLines(TNeoStringGrid& Grid, TSavedTexts& Texts, Integer ARow, Integer LastCol, TCellLineParts& Parts,
                  TBegin Begin, TEnd End) {
  Parts.SetRow(ARow);
  Texts.SeekRow(ARow);
  for (Integer c = Grid.SaveStartCol(); c <= LastCol; ++c) {
    const StringView text = Texts.Text(Grid.GetSaveHiddenCells() ? c : Grid.DisplToRealCol(c), ARow);
    if (text.empty()) continue;
    String& line = Begin();
    line += Parts.Col(c);
    line += Parts.Row();
    AppendPackedLineBreaks(line, text);
    End();
  }
}

// Keeps a file load's pending messages from changing the grid under it: while it lives, keyboard
// and mouse input for the grid (or a control in it) is dropped, and a form's release is held back
// and posted again at the end, so the form is freed after the load.
class TFileLoadGuard {
public:
  TFileLoadGuard(TNeoStringGrid* Grid, bool& Loading) : FGrid(Grid), FLoading(Loading) {
    FLoading = true;
    if (!Application) return;
    FPrevious = Application->OnMessage;
    Application->OnMessage = [this](TMsg& Msg, bool& Handled) { Filter(Msg, Handled); };
  }
  ~TFileLoadGuard() {
    FLoading = false;
    if (!Application) return;
    Application->OnMessage = FPrevious;
    for (const TMsg& m : FHeld) PostMessage(m.hwnd, m.message, m.wParam, m.lParam);
  }
  TFileLoadGuard(const TFileLoadGuard&) = delete;
  TFileLoadGuard& operator=(const TFileLoadGuard&) = delete;

  static void Pump() {
    if (Application) Application->ProcessMessages();
  }

private:
  static bool IsInput(UINT Msg) {
    return (Msg >= WM_KEYFIRST && Msg <= WM_KEYLAST) || (Msg >= WM_MOUSEFIRST && Msg <= WM_MOUSELAST);
  }
  void Filter(TMsg& Msg, bool& Handled) {
    const HWND grid = FGrid->HandleAllocated() ? FGrid->GetHandle() : nullptr;
    if (Msg.message == CM_RELEASE) {
      FHeld.push_back(Msg);
      Handled = true;
    } else if (grid && IsInput(Msg.message) && (Msg.hwnd == grid || IsChild(grid, Msg.hwnd))) {
      Handled = true;
    } else if (FPrevious) {
      FPrevious(Msg, Handled);
    }
  }

  TNeoStringGrid* FGrid;
  bool& FLoading;
  TMessageEvent FPrevious;
  std::vector<TMsg> FHeld;
};

// The lines of a stream of UTF-16LE units, each ended by a CR (not kept) and the unit after it;
// the stream is left where the last line read (or put back) ends.
class TUnitLineReader {
public:
  explicit TUnitLineReader(TStream* Stream) : FStream(Stream), FStart(Stream->GetPosition()) {
    const Int64 size = std::max<Int64>(Stream->GetSize() - FStart, 0);
    FBytes.resize(static_cast<std::size_t>(size));
    if (size > 0) Stream->ReadBuffer(FBytes.data(), size);
  }
  ~TUnitLineReader() { FStream->SetPosition(FStart + static_cast<Int64>(FPos)); }
  TUnitLineReader(const TUnitLineReader&) = delete;
  TUnitLineReader& operator=(const TUnitLineReader&) = delete;

  bool AtEnd() const { return FPos + 1 >= FBytes.size(); }
  std::size_t Mark() const { return FPos; }
  void PutBack(std::size_t Mark) { FPos = Mark; }
  String ReadLine() {
    String line;
    while (!AtEnd()) {
      const Char unit = Unit();
      if (unit == u'\r') {
        if (!AtEnd()) Unit();
        break;
      }
      line += unit;
    }
    return line;
  }

private:
  Char Unit() {
    const Char unit = static_cast<Char>(FBytes[FPos] | (FBytes[FPos + 1] << 8));
    FPos += 2;
    return unit;
  }

  TStream* FStream;
  Int64 FStart;
  TBytes FBytes;
  std::size_t FPos = 0;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// The file

void TNeoStringGrid::SaveToFile(const String& FileName, bool Unicode) {
  const Integer hidden = St().FSaveHiddenCells ? NumHiddenColumns() : 0;
  const Integer lastCol = SaveEndCol() + hidden;
  // The lines go to the file as they are made: a million rows are not held twice over.
  TLineFileWriter file(FileName, Unicode ? TEncoding::UTF8() : TEncoding::ANSI());
  const auto addLine = [&file](const String& Line) { file.AddLine(Line); };
  addLine(IntToStr(SaveColCount() + hidden) + u"," + IntToStr(SaveRowCount()));
  for (Integer c = SaveStartCol(); c <= lastCol; ++c)
    addLine(u"cw " + IntToStr(c) + u"," + IntToStr(St().FSaveHiddenCells ? GetAllColWidths(c) : GetColWidths(c)));
  ExportNotification(esExportStart, SaveStartRow());
  TFileProgress progress(this);
  TSavedTexts texts(*this);
  TCellLineParts parts(SaveStartCol(), lastCol, TPoint{0, 0});
  // Each line is made straight in the file's line being written.
  const auto begin = [&file]() -> String& { return file.Line(); };
  const auto end = [&file] { file.EndLine(); };
  for (Integer r = SaveStartRow(); r <= SaveEndRow(); ++r) {
    if (!IsSuppressedRow(r)) {
      ExportNotification(esExportNextRow, r);
      AddCellLines(*this, texts, r, lastCol, parts, begin, end);
    }
    progress.Step(r, SaveRowCount() - 1);
  }
  ExportNotification(esExportDone, -1);
  file.Commit();
}

void TNeoStringGrid::LoadFromFile(const String& FileName) {
  // A load started by a message the running load let through would refill the grid under it.
  if (St().FFileLoading) return;
  // The lines are read as they are stored: a file of millions of lines is never held whole.
  TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
  TTextLineReader lines(&stream);
  const Integer colOffset = St().FSaveFixedCells || St().FSaveFixedCols ? 0 : GetFixedCols();
  const Integer rowOffset = St().FSaveFixedCells || St().FSaveFixedRows ? 0 : GetFixedRows();
  StringView line;
  if (lines.Next(line) && !line.empty()) {
    const auto [cols, rows] = SplitAtComma(String(line));
    const Int64 colCount = colOffset + static_cast<Int64>(ValPrefix(cols));
    const Int64 rowCount = rowOffset + static_cast<Int64>(ValPrefix(rows));
    if (!CountsFit(colCount, rowCount)) throw ENeoGridError(u"File contains no data or corrupt file " + FileName);
    SetColCount(static_cast<Integer>(colCount));
    SetRowCount(static_cast<Integer>(rowCount));
  }
  {
    TFileLoadGuard guard(this, St().FFileLoading);
    BeginUpdate();
    const auto endUpdate = ScopeExit([this] { EndUpdate(); });
    TFileProgress progress(this);
    Integer row = 0;
    String text;   // one buffer for the texts of all cells
    while (lines.Next(line)) {
      if (IsWidthLine(line)) {
        const auto comma = line.find(u',');
        const Integer index = comma == StringView::npos || comma < 3 ? 0 : ValPrefix(line.substr(3, comma - 3));
        const Integer pixels = ValPrefix(comma == StringView::npos ? line : line.substr(comma + 1, 255));
        if (index >= 0 && index < GetColCount() && IsStoredWidth(pixels))
          SetColWidths(index, pixels);
      } else {
        // "col,row,text": a line without two commas keeps its whole text after empty indexes.
        StringView rest = line;
        const Integer col = ValPrefix(CutTokenView(rest));
        row = ValPrefix(CutTokenView(rest));
        if (col >= 0 && col < GetColCount() && row >= 0 && row < GetRowCount()) {
          if (St().FMultilineCells && FindChar(rest, Char(8), 0) == StringView::npos)
            text.assign(rest);
          else
            text = UnpackLineBreaks(rest, St().FMultilineCells);
          DoLoadCell(col, row, text);
        }
      }
      // The window is kept alive once a percentage, not once a line (millions of them).
      if (progress.Step(row, GetRowCount() - 1)) TFileLoadGuard::Pump();
    }
  }
  DoCellsChanged(TRect{0, 0, GetColCount(), GetRowCount()});
  UpdateFooterAll();
}

// ---------------------------------------------------------------------------------------------
// The stream

void TNeoStringGrid::SaveToStream(TStream* Stream) {
  TStringList lines;
  lines.Add(IntToStr(SaveColCount()) + u"," + IntToStr(SaveRowCount()));
  for (Integer c = 0; c < GetColCount(); ++c) lines.Add(u"cw " + IntToStr(c) + u"," + IntToStr(GetColWidths(c)));
  ExportNotification(esExportStart, SaveStartRow());
  TSavedTexts texts(*this);
  TCellLineParts parts(SaveStartCol(), SaveEndCol(), TPoint{SaveStartCol(), SaveStartRow()});
  String line;
  const auto begin = [&line]() -> String& {
    line.clear();
    return line;
  };
  const auto end = [&lines, &line] { lines.Add(line); };
  for (Integer r = SaveStartRow(); r <= SaveEndRow(); ++r) {
    ExportNotification(esExportNextRow, r);
    AddCellLines(*this, texts, r, SaveEndCol(), parts, begin, end);
  }
  ExportNotification(esExportDone, -1);
  lines.SetWriteBOM(false);
  lines.SaveToStream(Stream, TEncoding::Unicode());
}

void TNeoStringGrid::LoadFromStream(TStream* Stream) {
  {
    TUnitLineReader reader(Stream);
    if (!reader.AtEnd()) {
      const String header = reader.ReadLine();
      if (!header.empty()) {
        const auto [cols, rows] = SplitAtComma(header);
        const Int64 colCount = SaveStartCol() + static_cast<Int64>(StrToInt(cols));
        const Int64 rowCount = SaveStartRow() + static_cast<Int64>(StrToInt(rows));
        if (colCount > MaxLoadedCols || rowCount > MaxLoadedRows)
          throw ENeoGridError(u"Stream contains a grid of " + header + u" cells, more than a grid holds");
        SetColCount(static_cast<Integer>(colCount));
        SetRowCount(static_cast<Integer>(rowCount));
      }
    }
    while (!reader.AtEnd()) {
      const std::size_t start = reader.Mark();
      const String line = reader.ReadLine();
      if (IsWidthLine(line)) {
        const auto [index, width] = SplitAtComma(line.substr(std::min<std::size_t>(3, line.size())));
        const Integer col = StrToInt(index);
        if (col < 0 || col >= GetColCount()) throw EInvalidGridOperation(u"Grid index out of range");
        const Integer pixels = StrToInt(width);
        if (!IsStoredWidth(pixels))
          throw EConvertError(
              Format(u"The column width %d of the stream lies outside 0 .. 65535", {pixels}));
        SetColWidths(col, pixels);
        continue;
      }
      if (CharOccurrences(u',', line) < 2) {
        reader.PutBack(start);   // the rest of the stream is someone else's
        break;
      }
      String rest = line;
      const Int64 col = SaveStartCol() + static_cast<Int64>(StrToInt(CutToken(rest, u",")));
      const Int64 row = SaveStartRow() + static_cast<Int64>(StrToInt(CutToken(rest, u",")));
      // Only cells inside the counts just read: an index past them is damage, not a cell.
      if (col >= 0 && row >= 0 && col < GetColCount() && row < GetRowCount())
        DoLoadCell(static_cast<Integer>(col), static_cast<Integer>(row),
                   UnpackLineBreaks(rest, St().FMultilineCells));
    }
  }
  DoCellsChanged(TRect{0, 0, GetColCount(), GetRowCount()});
  UpdateFooterAll();
}
