// TNeoStringGrid: delimiter-separated text files and streams, written and read with the grid's
// own quoting switches, and the delimiter guessed from the first two lines.
#include <algorithm>
#include <vector>

#include "lib/grid/io/NeoGridTextFilesInternal.h"
#include "lib/gridutil/NeoGridUtilText.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysInfo.h"

namespace {

constexpr Char Quote = u'"';

String Enclosed(StringView Text) { return String(1, Quote) + String(Text) + Quote; }

// US-ASCII, or the OEM code page where that is missing: every other character becomes "?".
TEncoding* PlainTextEncoding() {
  if (TEncoding* ascii = TEncoding::GetEncoding(20127)) return ascii;
  return TEncoding::GetEncoding(437);
}

TEncoding* FileEncoding(bool Unicode) { return Unicode ? TEncoding::UTF8() : PlainTextEncoding(); }

// The delimiter of two lines: the candidate found most often and as often in both, counted
// outside quotes, then counted plainly; else the one found most often in either line. The earlier
// candidate wins a tie; 0 when no candidate occurs.
Char DetectDelimiter(StringView First, StringView Second) {
  static constexpr Char Candidates[] = {u',', u';', u'#', u'\t', u'|', u'@', u'*', u'-', u'+', u'&'};
  const auto sameInBoth = [&](auto Count) {
    Char found = 0;
    Integer best = 0;
    for (Char c : Candidates) {
      const Integer n = Count(c, First);
      if (n == Count(c, Second) && n > best) {
        found = c;
        best = n;
      }
    }
    return found;
  };
  if (Char d = sameInBoth(CountCharOutsideQuotes)) return d;
  if (Char d = sameInBoth(CharOccurrences)) return d;
  Char found = 0;
  Integer best = 0;
  for (Char c : Candidates) {
    const Integer a = CharOccurrences(c, First), b = CharOccurrences(c, Second);
    if (a > best || b > best) {
      found = c;
      best = std::max(a, b);
    }
  }
  return found;
}

// The lines of a text, each ended by CR, LF or CR LF (the last one may lack it). With Join, a line
// whose count of double quotes is odd takes the lines after it, joined by CR LF, until the count is
// even or the text ends. Copies walk on independently.
class TCSVLines {
public:
  TCSVLines(StringView Text, bool Join) : FText(Text), FJoin(Join) {}

  bool AtEnd() const { return FPos >= FText.size(); }
  // The next line, valid until the next call; false at the end.
  bool Next(StringView& Line) {
    if (AtEnd()) return false;
    Line = NextPhysical();
    if (!FJoin) return true;
    std::size_t quotes = Quotes(Line);
    if (quotes % 2 == 0 || AtEnd()) return true;
    FJoined.assign(Line);
    while (quotes % 2 != 0 && !AtEnd()) {
      const StringView next = NextPhysical();
      FJoined += u"\r\n";
      FJoined += next;
      quotes += Quotes(next);
    }
    Line = FJoined;
    return true;
  }
  // Passes over Count lines as they stand in the text, without joining.
  void SkipPhysical(Integer Count) {
    for (Integer i = 0; i < Count && !AtEnd(); ++i) NextPhysical();
  }
  // The lines still to come.
  Integer Remaining() const {
    TCSVLines rest = *this;
    Integer count = 0;
    StringView line;
    while (rest.Next(line)) ++count;
    return count;
  }

private:
  static std::size_t Quotes(StringView Text) { return static_cast<std::size_t>(std::count(Text.begin(), Text.end(), Quote)); }
  StringView NextPhysical() {
    const std::size_t n = FText.size(), start = FPos;
    std::size_t p = start;
    while (p < n && FText[p] != u'\r' && FText[p] != u'\n') ++p;
    FPos = p;
    if (FPos < n && FText[FPos] == u'\r') ++FPos;
    if (FPos < n && FText[FPos] == u'\n' && (FPos == p || FText[p] == u'\r')) ++FPos;
    return FText.substr(start, p - start);
  }

  StringView FText;
  std::size_t FPos = 0;
  bool FJoin;
  String FJoined;   // the current line when it was joined
};

// The rest of a stream as text: its byte-order mark names the encoding, else Encoding, else ANSI.
String StreamText(TStream* Stream, TEncoding* Encoding) {
  const Int64 size = std::max<Int64>(Stream->GetSize() - Stream->GetPosition(), 0);
  TBytes buffer(static_cast<std::size_t>(size));
  if (!buffer.empty()) Stream->ReadBuffer(buffer.data(), size);
  const Integer bom = TEncoding::GetBufferEncoding(buffer, Encoding, TEncoding::Default());
  return Encoding->GetString(buffer.data() + bom, buffer.size() - static_cast<std::size_t>(bom));
}

// Out becomes Text with each pair of double quotes made one.
void AssignUndoubled(String& Out, StringView Text) {
  Out.clear();
  for (std::size_t i = 0; i < Text.size(); ++i) {
    Out += Text[i];
    if (Text[i] == Quote && i + 1 < Text.size() && Text[i + 1] == Quote) ++i;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Writing

void TNeoStringGrid::SaveToCSV(const String& FileName, bool Unicode) { SaveToCSV(FileName, FileEncoding(Unicode)); }

void TNeoStringGrid::SaveToCSV(const String& FileName, TEncoding* AEncoding) {
  WriteCSV(FileName, TGridRect{SaveStartCol(), SaveStartRow(), SaveEndCol(), SaveEndRow()}, AEncoding, false);
}

void TNeoStringGrid::SaveToCSV(const String& FileName, const TGridRect& ARect, bool Unicode) {
  WriteCSV(FileName, ARect, FileEncoding(Unicode), false);
}

void TNeoStringGrid::SaveToCSV(const String& FileName, const TGridRect& ARect, TEncoding* AEncoding) {
  WriteCSV(FileName, ARect, AEncoding, false);
}

void TNeoStringGrid::AppendToCSV(const String& FileName, bool Unicode) { AppendToCSV(FileName, FileEncoding(Unicode)); }

void TNeoStringGrid::AppendToCSV(const String& FileName, TEncoding* AEncoding) {
  WriteCSV(FileName, TGridRect{SaveStartCol(), SaveStartRow(), SaveEndCol(), SaveEndRow()}, AEncoding, true);
}

void TNeoStringGrid::WriteCSV(const String& FileName, const TGridRect& ARect, TEncoding* AEncoding, bool Append) {
  BeginUpdate();
  // Hidden rows of contracted nodes are written too: their nodes open for the save and close again.
  std::vector<Integer> contracted;
  if (FSaveHiddenCells) {
    for (Integer r = 0; r < GetRowCount(); ++r)
      if (IsNode(r) && GetNodeState(r)) contracted.push_back(DisplToRealRow(r));
    ExpandAll();
  }
  const auto restore = ScopeExit([&] {
    for (Integer real : contracted) ContractNode(real);
    EndUpdate();
  });
  const Integer hidden = FSaveHiddenCells ? NumHiddenColumns() : 0;
  const Char delimiter = FDelimiter ? FDelimiter : u',';
  // Rows go to the file as they are made; the file replaces the old one only when all are written.
  TLineFileWriter file(FileName, AEncoding);
  if (Append && FileExists(FileName)) {
    TStringList existing;
    existing.LoadFromFile(FileName, AEncoding);
    for (Integer i = 0; i < existing.GetCount(); ++i) file.AddLine(existing[i]);
  }
  ExportNotification(esExportStart, SaveStartRow());
  TFileProgress progress(this);
  String scratch;   // cell texts made by SaveCell, one buffer for the whole file
  for (Integer r = ARect.Top; r <= ARect.Bottom; ++r) {
    if (IsSuppressedRow(r)) continue;
    ExportNotification(esExportNextRow, r);
    String& line = file.Line();
    for (Integer c = ARect.Left; c <= ARect.Right + hidden; ++c) {
      if (c > ARect.Left) line += delimiter;
      AppendCSVCell(line, FSaveHiddenCells ? c : DisplToRealCol(c), r, delimiter, scratch);
    }
    file.EndLine();
    progress.Step(r, GetRowCount() - 1);
  }
  ExportNotification(esExportDone, -1);
  file.Commit();
}

// The field of one cell (real column). The common case, a value no switch changes, goes to the
// line as it is; the others through QuotedCSVText.
void TNeoStringGrid::AppendCSVCell(String& Line, Integer ACol, Integer ARow, Char Delimiter, String& Scratch) {
  StringView v = SaveCellView(ACol, ARow, Scratch);
  if (FOemConvert) {
    String converted(v);
    AnsiToOemText(converted);
    Scratch = std::move(converted);
    v = Scratch;
  }
  const bool plain = !v.empty() && !(FQuoteQuoteCells && FAlwaysQuotes) &&
                     std::none_of(v.begin(), v.end(), [Delimiter](Char C) { return C == Delimiter || C == Quote || C == u'\r'; });
  if (plain)
    Line += v;
  else
    Line += QuotedCSVText(String(v), Delimiter);
}

// A value as its field: the quoting switches apply in their order; a value the writer encloses in
// double quotes always has its inner quotes doubled, so that it reads back.
String TNeoStringGrid::QuotedCSVText(String v, Char Delimiter) const {
  if (FQuoteQuoteCells) v = DoubleQuoteChars(v);
  bool quoted = false;
  if (FQuoteQuoteCells && (FAlwaysQuotes || (v.find(Delimiter) == String::npos && v.find(Quote) != String::npos))) {
    v = Enclosed(v);
    quoted = true;
  }
  if (v.empty()) {
    if (FJavaCSV)
      v = u"^";
    else if (FQuoteEmptyCells)
      v = u"\"\"";
  }
  if (v.find(Delimiter) == String::npos && TextLineCount(v, true) <= 1) return v;
  if (FJavaCSV) {
    CRToTilde(v);
  } else if (quoted) {
    // Already enclosed: kept as it is with Multilinecells, else its line breaks become LF.
    if (!FMultilineCells) v = CRLFToLF(v);
  } else {
    if (!FQuoteQuoteCells) v = DoubleQuoteChars(v);
    if (FMultilineCells)
      v = Enclosed(v);
    else
      QuoteMultiLineText(v);
  }
  return v;
}

// ---------------------------------------------------------------------------------------------
// Reading

void TNeoStringGrid::LoadFromCSV(const String& FileName, Integer MaxRows, Integer IgnoreRows) {
  TFileStream stream(FileName, fmOpenRead | fmShareDenyNone);
  if (stream.GetSize() == 0) return;
  LoadFromCSVStream(&stream, MaxRows, IgnoreRows);
}

void TNeoStringGrid::LoadFromCSV(const String& FileName, TEncoding* AEncoding, Integer MaxRows, Integer IgnoreRows) {
  TFileStream stream(FileName, fmOpenRead | fmShareDenyNone);
  ReadCSV(StreamText(&stream, AEncoding), MaxRows, IgnoreRows, false);
}

void TNeoStringGrid::LoadFromCSVStream(TStream* AStream, Integer MaxRows, Integer IgnoreRows) {
  ReadCSV(StreamText(AStream, nullptr), MaxRows, IgnoreRows, false);
}

// The encoding is the caller's wish only: the stream's byte-order mark decides, else ANSI.
void TNeoStringGrid::LoadFromCSVStream(TStream* AStream, TEncoding* AEncoding, Integer MaxRows, Integer IgnoreRows) {
  (void)AEncoding;
  LoadFromCSVStream(AStream, MaxRows, IgnoreRows);
}

void TNeoStringGrid::InsertFromCSV(const String& FileName, Integer MaxRows, Integer IgnoreRows) {
  TFileStream stream(FileName, fmOpenRead | fmShareDenyNone);
  if (stream.GetSize() == 0) return;
  ReadCSV(StreamText(&stream, nullptr), MaxRows, IgnoreRows, true);
}

// The lines are read from the text as the rows are filled; only a progress handler makes the
// reader count them first.
void TNeoStringGrid::ReadCSV(StringView Text, Integer MaxRows, Integer IgnoreRows, bool Inserting) {
  TCSVLines lines(Text, FCSVMultilineCellImport);
  if (IgnoreRows > 0) {
    // Lines are ignored only when more of them follow.
    TCSVLines rest = lines;
    rest.SkipPhysical(IgnoreRows);
    if (!rest.AtEnd()) lines = rest;
  }
  if (lines.AtEnd()) throw Exception(u"File is empty");
  {
    BeginUpdate();
    const Char oldDelimiter = FDelimiter;
    const auto restore = ScopeExit([&] {
      FDelimiter = oldDelimiter;
      EndUpdate();
    });
    // A visible floating footer keeps the last row: its texts are held while the rows are read.
    std::vector<String> footer;
    Integer row = Inserting ? GetRowCount() : SaveStartRow();
    if (FloatingFooterVisible()) {
      const Integer last = GetRowCount() - 1;
      for (Integer c = 0; c < GetColCount(); ++c) {
        if (Inserting) footer.push_back(GetCells(c, last));
        SetCells(c, last, String());
      }
      if (Inserting) --row;
    }
    const Integer startCol = SaveStartCol();
    StringView line;
    if (!FDelimiter) {
      TCSVLines firstTwo = lines;
      firstTwo.Next(line);
      const String first(line);
      FDelimiter = DetectDelimiter(first, firstTwo.Next(line) ? line : StringView());
    }
    Integer total = 0;
    if (OnFileProgress) {
      const Integer count = lines.Remaining();
      total = count - (FLoadFirstRow ? 0 : 1);
      SetRowCount(Inserting ? GetRowCount() + count : row + count + FFixedFooters);
    }
    if (!FLoadFirstRow) lines.Next(line);
    TFileProgress progress(this);
    Integer read = 0;
    String field;   // one buffer for every field of the file
    while ((MaxRows <= 0 || read < MaxRows) && lines.Next(line)) {
      if (row >= GetRowCount() - FFixedFooters) SetRowCount(row + 1000);
      ReadCSVLine(line, row, startCol, field);
      ++row;
      ++read;
      if (total >= 1) progress.Step(read, total);
    }
    SetRowCount(row + FFixedFooters);
    FMaxRowCount = GetRowCount();
    if (FloatingFooterVisible()) {
      const Integer last = GetRowCount() - 1;
      for (Integer c = 0; c < GetColCount(); ++c)
        SetCells(c, last, c < static_cast<Integer>(footer.size()) ? footer[static_cast<std::size_t>(c)] : String());
    }
  }
  DoCellsChanged(TRect{0, 0, GetColCount(), GetRowCount()});
  UpdateFooterAll();
}

// The fields of one line into the cells of a row from StartCol on; the columns grow to hold them.
void TNeoStringGrid::ReadCSVLine(StringView Line, Integer ARow, Integer StartCol, String& Field) {
  const Integer hidden = FSaveHiddenCells ? NumHiddenColumns() : 0;
  String converted;
  if (FOemConvert) {
    converted.assign(Line);
    OemToAnsiText(converted);
    Line = converted;
  }
  StringView rest(Line);
  Integer col = StartCol;
  String& field = Field;
  const auto store = [&] {
    if (FJavaCSV)
      TildeToCRLF(field);
    else
      VTToCRLF(field);
    DoLoadCell(col, ARow, field);
    if (col + 1 - hidden > GetColCount()) SetColCount(col + 1 - hidden);
    ++col;
  };
  std::size_t p = 0;
  while (FDelimiter && (p = rest.find(FDelimiter)) != StringView::npos) {
    if (FCSVTrimSpaces) {
      while (rest.size() >= 2 && rest.front() == u' ') rest.remove_prefix(1);
      p = rest.find(FDelimiter);
      if (p == StringView::npos) break;
    }
    if (rest.front() == Quote) {
      // The closing quote ends the first run of quotes of odd length; an unterminated field runs
      // to the end of the (joined) line.
      rest.remove_prefix(1);
      Integer close = 0;
      FindClosingQuote(Quote, rest, close);
      const std::size_t end = close > 0 ? static_cast<std::size_t>(close - 1) : rest.size();
      AssignUndoubled(field, rest.substr(0, end));
      rest.remove_prefix(std::min(rest.size(), end + 1));
      p = rest.find(FDelimiter);
      rest.remove_prefix(p == StringView::npos ? rest.size() : p + 1);
    } else {
      field.assign(rest.substr(0, p));
      rest.remove_prefix(p + 1);
    }
    store();
  }
  if (rest.empty()) return;
  while (rest.size() > 1 && rest.front() == u' ') rest.remove_prefix(1);
  if (rest.front() == Quote) rest.remove_prefix(1);
  if (!rest.empty() && rest.back() == Quote) rest.remove_suffix(1);
  AssignUndoubled(field, rest);
  store();
}
