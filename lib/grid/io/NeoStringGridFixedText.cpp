// TNeoStringGrid: plain-text tables for people (aligned columns) and for record-oriented systems
// (fixed-width fields), and the strict numeric reading of a cell.
#include <algorithm>
#include <memory>
#include <vector>

#include "lib/grid/io/NeoGridTextFilesInternal.h"
#include "lib/grid/core/NeoStringGridRoutinesInternal.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/gridutil/NeoGridUtilNumbers.h"
#include "lib/gridutil/NeoGridUtilText.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysInfo.h"
#include "platform/rtl/TextFile.h"

namespace {

// Text aligned within Width: right-aligned text is preceded by blanks up to Width; centred text
// gains one blank on each side at a time until it is Width long or one longer.
String AlignedText(String Text, Integer Width, TAlignment Alignment) {
  const auto length = [&] { return static_cast<Integer>(Text.size()); };
  if (Alignment == taRightJustify && length() < Width) Text.insert(0, static_cast<std::size_t>(Width - length()), u' ');
  if (Alignment == taCenter)
    while (length() < Width) Text = u" " + Text + u" ";
  return Text;
}

void PadTo(String& Text, Integer Length) {
  if (static_cast<Integer>(Text.size()) < Length) Text.resize(static_cast<std::size_t>(Length), u' ');
}

// A character the file's code page (Windows-1252) writes as itself, a line break not: ASCII and the
// upper half of Latin-1.
bool WrittenAsItself(Char C) { return (C < 0x80 && !IsLineBreakChar(C)) || (C >= 0xA0 && C <= 0xFF); }

// A field of a fixed-width record appended to Out: Text on one line (each line break a blank) as
// the file's code page writes it (one "?" for each character it lacks), cut or padded with blanks
// to Width characters of the file.
void AppendFixedWidthField(String& Out, StringView Text, Integer Width) {
  const std::size_t start = Out.size();
  // Most texts are written as they are: no round trip through the code page for them. Each
  // character is tested, without a branch to leave early, so that the test runs on many at once.
  bool asItself = true;
  for (const Char c : Text) asItself &= WrittenAsItself(c);
  if (asItself) {
    Out += Text;
  } else {
    TEncoding* ansi = TEncoding::ANSI();
    Out += ansi->GetString(ansi->GetBytes(HasLineBreak(Text) ? LineBreaksAs(Text, u" ") : String(Text)));
  }
  Out.resize(start + static_cast<std::size_t>(Width), u' ');
}

// The field of Line from the 1-based Start, Count characters long, as Copy cuts it.
StringView FixedField(StringView Line, Integer Start, Integer Count) {
  const std::size_t from = Start < 1 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(Start) - 1, Line.size());
  const std::size_t length = Count <= 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(Count), Line.size() - from);
  return Line.substr(from, length);
}

// Text without its leading and trailing blanks and control characters, as Trim gives it.
StringView TrimmedView(StringView Text) {
  std::size_t first = 0, end = Text.size();
  while (first < end && Text[first] <= u' ') ++first;
  while (end > first && Text[end - 1] <= u' ') --end;
  return Text.substr(first, end - first);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Aligned text

void TNeoStringGrid::SaveToASCII(const String& FileName, bool Unicode) { St().WriteASCII(FileName, Unicode, false); }

void TNeoStringGrid::AppendToASCII(const String& FileName, bool Unicode) { St().WriteASCII(FileName, Unicode, true); }

void TNeoStringGrid::TState::WriteASCII(const String& FileName, bool Unicode, bool Append) {
  const TCursor oldCursor = Screen->GetCursor();
  Screen->SetCursor(crHourGlass);
  const auto restore = ScopeExit([&] { Screen->SetCursor(oldCursor); });
  TEncoding* encoding = Unicode ? GridFileEncoding(FEncoding) : TEncoding::ANSI();
  const Integer hidden = FSaveHiddenCells ? Grid->NumHiddenColumns() : 0;
  std::vector<Integer> realCols, widths;
  for (Integer c = Grid->SaveStartCol(); c < Grid->GetColCount() + hidden; ++c) {
    realCols.push_back(FSaveHiddenCells ? c : Grid->DisplToRealCol(c));
    widths.push_back(Grid->MaxColumnLineLength(realCols.back()));
  }
  TStringList lines;
  if (Append && FileExists(FileName)) lines.LoadFromFile(FileName, encoding);
  Grid->ExportNotification(esExportStart, Grid->SaveStartRow());
  for (Integer r = Grid->SaveStartRow(); r < Grid->GetRowCount(); ++r) {
    if (Grid->IsSuppressedRow(r)) continue;
    Grid->ExportNotification(esExportNextRow, r);
    AddASCIIRow(lines, r, realCols, widths);
  }
  Grid->ExportNotification(esExportDone, -1);
  SaveLinesToFile(lines, FileName, encoding);
}

void TNeoStringGrid::TState::AddASCIIRow(TStrings& Lines, Integer ARow, const std::vector<Integer>& RealCols,
                                 const std::vector<Integer>& Widths) {
  struct TCellLines {
    std::vector<String> Lines;
    TAlignment Alignment;
  };
  std::vector<TCellLines> cells;
  std::size_t extra = 0;
  String rowLine;
  Integer position = 0;
  for (std::size_t i = 0; i < RealCols.size(); ++i) {
    TCellLines cell{{}, Grid->ResolveCellAlignment(RealCols[i], ARow).HAlign};
    String text = Grid->SaveCell(RealCols[i], ARow), line;
    do {
      TakeFirstLine(text, FMultilineCells, line);
      cell.Lines.push_back(line);
    } while (!text.empty());
    rowLine += AlignedText(cell.Lines.front(), Widths[i], cell.Alignment);
    position += Widths[i] + 1;
    PadTo(rowLine, position);
    extra = std::max(extra, cell.Lines.size() - 1);
    cells.push_back(std::move(cell));
  }
  Lines.Add(rowLine);
  for (std::size_t k = 1; k <= extra; ++k) {
    String line;
    position = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (k < cells[i].Lines.size()) {
        PadTo(line, position);
        line += AlignedText(cells[i].Lines[k], Widths[i], cells[i].Alignment);
      }
      position += Widths[i] + 1;
    }
    Lines.Add(line);
  }
}

// ---------------------------------------------------------------------------------------------
// Fixed-width records

void TNeoStringGrid::SaveToFixed(const String& FileName, TIntList* Positions) {
  std::optional<TLineFileWriter> file;
  OpenLineFile(file, FileName, TEncoding::ANSI(), u"Cannot Create file " + FileName, RaiseInOutError);
  const Integer hidden = St().FSaveHiddenCells ? NumHiddenColumns() : 0;
  const Integer first = SaveStartCol(), last = SaveEndCol() + hidden;
  const auto realCol = [&](Integer c) { return St().FSaveHiddenCells ? c : DisplToRealCol(c); };
  std::vector<Integer> measured;
  for (Integer c = first + Positions->GetCount(); c <= last; ++c) measured.push_back(realCol(c));
  for (Integer longest : MaxColumnLineLengths(*this, measured)) Positions->Add(longest + 1);
  ExportNotification(esExportStart, SaveStartRow());
  TSavedTexts texts(*this);
  // Where no program's code runs during the walk (the stored texts serve, the grid's own export
  // notice), the real columns and the field widths stay as they were at the start; else they are
  // asked for at each cell.
  const bool sameColumns = texts.ServesStored() && KeepsOwnRoutines(*this, {gridroutine::ExportNotification});
  std::vector<Integer> realCols, widths;
  for (Integer c = first; sameColumns && c <= last; ++c) {
    realCols.push_back(realCol(c));
    widths.push_back(std::max(0, Positions->GetInteger(c - first)));
  }
  for (Integer r = SaveStartRow(); r <= SaveEndRow(); ++r) {
    ExportNotification(esExportNextRow, r);
    texts.SeekRow(r);
    String& line = file->Line();
    for (Integer c = first; c <= last; ++c) {
      const auto i = static_cast<std::size_t>(c - first);
      AppendFixedWidthField(line, texts.Text(sameColumns ? realCols[i] : realCol(c), r),
                            sameColumns ? widths[i] : std::max(0, Positions->GetInteger(c - first)));
    }
    file->EndLine();
  }
  ExportNotification(esExportDone, -1);
  file->Commit();
}

void TNeoStringGrid::LoadFromFixed(const String& FileName, TIntList* Positions, bool DoTrim, Integer MaxRows) {
  std::unique_ptr<TFileStream> stream;
  try {
    stream = std::make_unique<TFileStream>(FileName, fmOpenRead | fmShareDenyNone);
  } catch (const EStreamError&) {
    throw ENeoGridError(u"File " + FileName + u" not found");
  }
  std::vector<Integer> starts;
  for (Integer i = 0; i < Positions->GetCount(); ++i) starts.push_back(Positions->GetInteger(i));
  std::sort(starts.begin(), starts.end());
  for (std::size_t i = 0; i < starts.size(); ++i) Positions->SetInteger(static_cast<Integer>(i), starts[i]);
  const Integer fields = std::max(0, static_cast<Integer>(starts.size()) - 1);
  {
    BeginUpdate();
    const auto endUpdate = ScopeExit([&] { EndUpdate(); });
    if (fields > 0) SetColCount(GetFixedCols() + fields);
    Integer row = SaveStartRow(), read = 0;
    const Integer startCol = SaveStartCol();
    TTextLineReader reader(stream.get());
    // The line being stored and a field's text: buffers kept from line to line.
    String line, field;
    StringView view;
    bool more = reader.Next(view);
    while (more) {
      line.assign(view);
      more = reader.Next(view);
      ++read;
      for (Integer i = 0; i < fields; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const StringView text = FixedField(line, starts[at], starts[at + 1] - starts[at]);
        field.assign(DoTrim ? TrimmedView(text) : text);
        DoLoadCell(startCol + i, row, field);
      }
      if (MaxRows != -1 && read >= MaxRows) break;
      if (more && row + 1 >= GetRowCount()) SetRowCount(row + 2);
      ++row;
    }
  }
  DoCellsChanged(TRect{0, 0, GetColCount(), GetRowCount()});
  UpdateFooterAll();
}

// ---------------------------------------------------------------------------------------------
// Numbers

Double TNeoStringGrid::CellToReal(Integer ACol, Integer ARow) {
  const String text = GetCellEx(ACol, ARow);
  if (text.empty()) return 0;
  Double value = 0;
  Integer code = 0;
  Val(NormalizeNumberText(text), value, code);
  if (code != 0)
    throw ENeoGridError(u"Error at position: " + IntToStr(code) + u" in Cell [" + IntToStr(ACol) + u", " +
                        IntToStr(ARow) + u"].");
  return value;
}
