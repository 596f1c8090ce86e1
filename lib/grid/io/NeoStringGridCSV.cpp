// TNeoStringGrid: delimiter-separated text files and streams, written and read with the grid's
// own quoting switches, and the delimiter guessed from the first two lines.
#include <algorithm>
#include <deque>
#include <optional>
#include <typeinfo>
#include <vector>

#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/io/NeoGridTextFilesInternal.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/gridutil/NeoGridUtilText.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysInfo.h"

namespace {

constexpr Char Quote = u'"';

String Enclosed(StringView Text) { return String(1, Quote) + String(Text) + Quote; }

// A value that starts or ends with a blank: the reader drops leading blanks of a field that is
// not enclosed with CSVTrimSpaces, and other readers trim either end.
bool HasOuterBlank(StringView Value) { return !Value.empty() && (Value.front() == u' ' || Value.back() == u' '); }

// A value the quoting switches write as it is (unless AlwaysQuotes encloses every value): not
// empty, no blank at either end, and no delimiter, double quote, CR or LF in it.
bool IsPlainCSVValue(StringView Value, Char Delimiter) {
  return !Value.empty() && !HasOuterBlank(Value) && std::none_of(Value.begin(), Value.end(), [Delimiter](Char C) {
    return C == Delimiter || C == Quote || IsLineBreakChar(C);
  });
}

// Text enclosed in double quotes, each of its double quotes doubled, appended to Line.
void AppendEnclosed(String& Line, StringView Text) {
  Line += Quote;
  for (std::size_t start = 0;;) {
    const std::size_t quote = Text.find(Quote, start);
    if (quote == StringView::npos) {
      Line += Text.substr(start);
      break;
    }
    Line += Text.substr(start, quote + 1 - start);
    Line += Quote;
    start = quote + 1;
  }
  Line += Quote;
}

// Out becomes Text with each pair of double quotes made one, copied a run between quotes at a time.
void AssignUndoubled(String& Out, StringView Text) {
  Out.clear();
  for (std::size_t start = 0;;) {
    const std::size_t quote = FindChar(Text, Quote, start);
    if (quote == StringView::npos) {
      Out += Text.substr(start);
      return;
    }
    Out += Text.substr(start, quote + 1 - start);
    start = quote + (quote + 1 < Text.size() && Text[quote + 1] == Quote ? 2 : 1);
  }
}

// The quoting switches of a CSV save.
struct TCSVQuoting {
  Char Delimiter;
  bool QuoteQuote;
  bool Always;
  bool QuoteEmpty;
  bool Java;
  bool Multiline;
};

// The quoting switches of Grid.
TCSVQuoting QuotingOf(const TNeoStringGrid& Grid, Char Delimiter) {
  return TCSVQuoting{Delimiter, Grid.GetQuoteQuoteCells(), Grid.GetAlwaysQuotes(),
                     Grid.GetQuoteEmptyCells(), Grid.GetJavaCSV(), Grid.GetMultilineCells()};
}

// The field of one value appended to Line. The quoting switches apply in their order; a value the
// writer encloses in double quotes always has its inner quotes doubled, so that it reads back.
void AppendCSVValue(String& Line, StringView Value, const TCSVQuoting& Q) {
  // The common case, a value no switch changes, goes to the line as it is.
  if (!(Q.QuoteQuote && Q.Always) && IsPlainCSVValue(Value, Q.Delimiter)) {
    Line += Value;
    return;
  }
  // With the default switches a one-line value holding the delimiter or a double quote, or with a
  // blank at either end, is enclosed, its quotes doubled: made in the line, without the steps below.
  if (Q.QuoteQuote && !Q.Always && !Q.Java && !Value.empty() && !HasLineBreak(Value)) {
    AppendEnclosed(Line, Value);
    return;
  }
  String v(Value);
  if (Q.QuoteQuote) v = DoubleQuoteChars(v);
  bool quoted = false;
  if (Q.QuoteQuote && (Q.Always || (v.find(Q.Delimiter) == String::npos && v.find(Quote) != String::npos))) {
    v = Enclosed(v);
    quoted = true;
  }
  if (v.empty()) {
    if (Q.Java)
      v = u"^";
    else if (Q.QuoteEmpty)
      v = u"\"\"";
  }
  // A value with a blank at either end is enclosed whatever the switches, so that it reads back
  // with its blanks.
  const auto encloseBlanks = [&] {
    if (quoted || !HasOuterBlank(Value)) return;
    v = Enclosed(Q.QuoteQuote ? v : DoubleQuoteChars(v));
  };
  // A value with a line break anywhere (an LF or CR alone too) is written so that its row stays
  // one record for every reader.
  if (v.find(Q.Delimiter) == String::npos && !HasLineBreak(v)) {
    encloseBlanks();
    Line += v;
    return;
  }
  if (Q.Java) {
    v = LineBreaksAs(v, u"~");
    encloseBlanks();
  } else if (quoted) {
    // Already enclosed: kept as it is with Multilinecells, else each of its line breaks (CR LF, a
    // lone CR or LF) becomes character 11, as in a value enclosed below, so that the row stays one
    // line for a reader that does not join lines.
    if (!Q.Multiline) v = LineBreaksAs(v, u"\x0B");
  } else {
    if (!Q.QuoteQuote) v = DoubleQuoteChars(v);
    if (Q.Multiline)
      v = Enclosed(v);
    else
      v = Enclosed(LineBreaksAs(v, u"\x0B"));
  }
  Line += v;
}

// US-ASCII, or the OEM code page where that is missing: every other character becomes "?".
TEncoding* PlainTextEncoding() {
  if (TEncoding* ascii = TEncoding::GetEncoding(20127)) return ascii;
  return TEncoding::GetEncoding(437);
}

TEncoding* FileEncoding(bool Unicode) { return Unicode ? TEncoding::UTF8() : PlainTextEncoding(); }

constexpr Char Candidates[] = {u',', u';', u'#', u'\t', u'|', u'@', u'*', u'-', u'+', u'&'};

// The delimiter of two lines: the candidate found most often and as often in both, counted
// outside quotes, then counted plainly; else the one found most often in either line. The earlier
// candidate wins a tie; 0 when no candidate occurs.
Char DetectDelimiter(StringView First, StringView Second) {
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

// Where a record's fields start: after Delimiter (none with #0), or after any candidate while
// the delimiter is still to be guessed.
struct TCSVFieldStarts {
  Char Delimiter;
  bool AnyCandidate;
  bool TrimBlanks;
  bool IsDelimiter(Char C) const {
    if (AnyCandidate) return std::find(std::begin(Candidates), std::end(Candidates), C) != std::end(Candidates);
    return Delimiter && C == Delimiter;
  }
  // The position of the first delimiter in Line at or after From; Line's size when there is none.
  std::size_t NextDelimiter(StringView Line, std::size_t From) const {
    if (AnyCandidate)
      return static_cast<std::size_t>(std::find_if(Line.begin() + static_cast<std::ptrdiff_t>(From), Line.end(),
                                                   [this](Char C) { return IsDelimiter(C); }) - Line.begin());
    const std::size_t at = Delimiter ? FindChar(Line, Delimiter, From) : StringView::npos;
    return at == StringView::npos ? Line.size() : at;
  }
};

// Whether a record running through Line is inside a quoted field at the line's end, Inside
// telling whether it was at the line's start. A quoted field opens with a quote as its first
// character (after blanks the reader trims) and closes at a quote that is not doubled; any other
// quote is text.
bool EndsInsideQuotes(StringView Line, bool Inside, const TCSVFieldStarts& Starts) {
  // Most lines hold no quote: one search for it spares the walk from field to field.
  if (!Inside && FindChar(Line, Quote, 0) == StringView::npos) return false;
  std::size_t i = 0;
  bool fieldStart = !Inside;
  while (i < Line.size()) {
    if (Inside) {
      const std::size_t q = FindChar(Line, Quote, i);
      if (q == StringView::npos) return true;
      if (q + 1 < Line.size() && Line[q + 1] == Quote) {
        i = q + 2;
        continue;
      }
      Inside = false;
      i = q + 1;
      continue;
    }
    if (fieldStart) {
      fieldStart = false;
      if (Starts.TrimBlanks)
        while (i < Line.size() && Line[i] == u' ') ++i;
      if (i < Line.size() && Line[i] == Quote) {
        Inside = true;
        ++i;
        continue;
      }
    }
    i = Starts.NextDelimiter(Line, i);
    if (i < Line.size()) {
      ++i;
      fieldStart = true;
    }
  }
  return Inside;
}

// The lines of a CSV read, taken one record at a time as the rows fill: from a stream's reader, so
// that the text is never held whole, or from a list read before. The few lines the read looks at
// ahead (lines to skip, the first two records for the delimiter) are held until they are taken.
class TCSVLines {
public:
  TCSVLines(TTextLineReader* Reader, const TTextLineList& List) : FReader(Reader), FList(List) {}

  // Whether line K, counted from the next one to be taken, exists; it is held from then on.
  bool Has(std::size_t K) {
    StringView line;
    while (FHeld.size() <= K && Pull(line)) FHeld.emplace_back(line);
    return K < FHeld.size();
  }
  // The next Count lines, held by Has, are dropped.
  void Drop(std::size_t Count) { FHeld.erase(FHeld.begin(), FHeld.begin() + static_cast<std::ptrdiff_t>(Count)); }

  // The record starting at line K (counted as in Has, which must hold for K): the line, or with
  // Join its lines joined by CR LF while a quoted field is open at a line's end; K moves past it.
  // Nothing is taken.
  String RecordAt(std::size_t& K, const TCSVFieldStarts* Join) {
    String record = FHeld[K];
    bool inside = Join && EndsInsideQuotes(record, false, *Join);
    while (inside && Has(K + 1)) {
      const String& next = FHeld[++K];
      record += u"\r\n";
      record += next;
      inside = EndsInsideQuotes(next, true, *Join);
    }
    ++K;
    return record;
  }

  // The next record, taken, its lines joined as RecordAt joins them when Join is given; false
  // after the last. The view holds until the next call.
  bool Next(StringView& Record, const TCSVFieldStarts* Join) {
    if (!NextLine(Record)) return false;
    if (!Join || !EndsInsideQuotes(Record, false, *Join)) return true;
    FRecord.assign(Record);
    bool inside = true;
    StringView next;
    while (inside && NextLine(next)) {
      FRecord += u"\r\n";
      FRecord += next;
      inside = EndsInsideQuotes(next, true, *Join);
    }
    Record = FRecord;
    return true;
  }

  // The records not yet taken, joined as Next joins them; for a list only (no reader).
  Integer CountRecords(const TCSVFieldStarts* Join) const {
    Integer count = 0;
    bool inside = false;
    const auto count1 = [&](StringView Line) {
      if (!inside) ++count;
      if (Join) inside = EndsInsideQuotes(Line, inside, *Join);
    };
    for (const String& line : FHeld) count1(line);
    for (Integer i = FListPos; i < FList.GetCount(); ++i) count1(FList.View(i));
    return count;
  }

private:
  bool Pull(StringView& Line) {
    if (FReader) return FReader->Next(Line);
    if (FListPos >= FList.GetCount()) return false;
    Line = FList.View(FListPos++);
    return true;
  }
  bool NextLine(StringView& Line) {
    if (FHeld.empty()) return Pull(Line);
    FLine = std::move(FHeld.front());
    FHeld.pop_front();
    Line = FLine;
    return true;
  }

  TTextLineReader* FReader;     // nullptr: the lines come from FList
  const TTextLineList& FList;
  Integer FListPos = 0;
  std::deque<String> FHeld;
  String FLine;                 // the held line taken last
  String FRecord;               // the record joined last
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Writing

void TNeoStringGrid::SaveToCSV(const String& FileName, bool Unicode) { SaveToCSV(FileName, FileEncoding(Unicode)); }

void TNeoStringGrid::SaveToCSV(const String& FileName, TEncoding* AEncoding) {
  St().WriteCSV(FileName, nullptr, AEncoding, false);
}

void TNeoStringGrid::SaveToCSV(const String& FileName, const TGridRect& ARect, bool Unicode) {
  St().WriteCSV(FileName, &ARect, FileEncoding(Unicode), false);
}

void TNeoStringGrid::SaveToCSV(const String& FileName, const TGridRect& ARect, TEncoding* AEncoding) {
  St().WriteCSV(FileName, &ARect, AEncoding, false);
}

void TNeoStringGrid::AppendToCSV(const String& FileName, bool Unicode) { AppendToCSV(FileName, FileEncoding(Unicode)); }

void TNeoStringGrid::AppendToCSV(const String& FileName, TEncoding* AEncoding) {
  St().WriteCSV(FileName, nullptr, AEncoding, true);
}

void TNeoStringGrid::TState::WriteCSV(const String& FileName, const TGridRect* ARect,
                                      TEncoding* AEncoding, bool Append) {
  Grid->BeginUpdate();
  // Hidden rows of contracted nodes are written too: their nodes open for the save and close again.
  std::vector<Integer> contracted;
  if (FSaveHiddenCells) {
    for (Integer r = 0; r < Grid->GetRowCount(); ++r)
      if (Grid->IsNode(r) && Grid->GetNodeState(r)) contracted.push_back(Grid->DisplToRealRow(r));
    Grid->ExpandAll();
  }
  const auto restore = ScopeExit([&] {
    for (Integer real : contracted) Grid->ContractNode(real);
    Grid->EndUpdate();
  });
  const TGridRect rect = ARect ? *ARect
                               : TGridRect{Grid->SaveStartCol(), Grid->SaveStartRow(),
                                           Grid->SaveEndCol(), Grid->SaveEndRow()};
  const Integer hidden = FSaveHiddenCells ? Grid->NumHiddenColumns() : 0;
  const Char delimiter = FDelimiter ? FDelimiter : u',';
  // Rows go to the file as they are made; the file replaces the old one only when all are written.
  TLineFileWriter file(FileName, AEncoding);
  if (Append && FileExists(FileName)) {
    TStringList existing;
    existing.LoadFromFile(FileName, AEncoding);
    for (Integer i = 0; i < existing.GetCount(); ++i) file.AddLine(existing[i]);
  }
  const TCSVQuoting quoting = QuotingOf(*Grid, delimiter);
  TSavedTexts texts(*Grid);
  String oem;
  Grid->ExportNotification(esExportStart, Grid->SaveStartRow());
  TFileProgress progress(Grid);
  for (Integer r = rect.Top; r <= rect.Bottom; ++r) {
    if (Grid->IsSuppressedRow(r)) continue;
    Grid->ExportNotification(esExportNextRow, r);
    texts.SeekRow(r);
    String& line = file.Line();
    for (Integer c = rect.Left; c <= rect.Right + hidden; ++c) {
      if (c > rect.Left) line += delimiter;
      StringView text = texts.Text(FSaveHiddenCells ? c : Grid->DisplToRealCol(c), r);
      if (FOemConvert) {
        oem.assign(text);
        AnsiToOemText(oem);
        text = oem;
      }
      AppendCSVValue(line, text, quoting);
    }
    file.EndLine();
    progress.Step(r, Grid->GetRowCount() - 1);
  }
  Grid->ExportNotification(esExportDone, -1);
  file.Commit();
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
  TTextLineReader reader(&stream, AEncoding);
  St().ReadCSV(reader, MaxRows, IgnoreRows, false);
}

void TNeoStringGrid::LoadFromCSVStream(TStream* AStream, Integer MaxRows, Integer IgnoreRows) {
  TTextLineReader reader(AStream);
  St().ReadCSV(reader, MaxRows, IgnoreRows, false);
}

// The encoding is the caller's wish only: the stream's byte-order mark decides, else ANSI.
void TNeoStringGrid::LoadFromCSVStream(TStream* AStream, TEncoding* AEncoding, Integer MaxRows, Integer IgnoreRows) {
  (void)AEncoding;
  LoadFromCSVStream(AStream, MaxRows, IgnoreRows);
}

void TNeoStringGrid::InsertFromCSV(const String& FileName, Integer MaxRows, Integer IgnoreRows) {
  TFileStream stream(FileName, fmOpenRead | fmShareDenyNone);
  if (stream.GetSize() == 0) return;
  TTextLineReader reader(&stream);
  St().ReadCSV(reader, MaxRows, IgnoreRows, true);
}

void TNeoStringGrid::TState::ReadCSV(TTextLineReader& Reader, Integer MaxRows, Integer IgnoreRows, bool Inserting) {
  // OnFileProgress needs the count of records before the first row: then the lines are read
  // whole first. Otherwise each is read as its row is filled.
  TTextLineList all;
  if (Grid->OnFileProgress) {
    StringView line;
    while (Reader.Next(line)) all.AddView(line);
  }
  TCSVLines lines(Grid->OnFileProgress ? nullptr : &Reader, all);
  if (IgnoreRows > 0 && lines.Has(static_cast<std::size_t>(IgnoreRows))) lines.Drop(static_cast<std::size_t>(IgnoreRows));
  if (!lines.Has(0)) throw Exception(u"File is empty");
  {
    Grid->BeginUpdate();
    const Char oldDelimiter = FDelimiter;
    const auto restore = ScopeExit([&] {
      FDelimiter = oldDelimiter;
      Grid->EndUpdate();
    });
    // The first two records: joined lines with CSVMultilineCellImport, else lines.
    const auto firstTwo = [&](const TCSVFieldStarts* Join) {
      std::size_t next = 0;
      String first = lines.RecordAt(next, Join);
      String second = lines.Has(next) ? lines.RecordAt(next, Join) : String();
      return std::pair(std::move(first), std::move(second));
    };
    // The delimiter is guessed from the first two records, not from the lines inside them.
    if (FCSVMultilineCellImport && !FDelimiter) {
      const TCSVFieldStarts anyCandidate{0, true, FCSVTrimSpaces};
      const auto [first, second] = firstTwo(&anyCandidate);
      FDelimiter = DetectDelimiter(first, second);
    }
    const std::optional<TCSVFieldStarts> join =
        FCSVMultilineCellImport ? std::optional(TCSVFieldStarts{FDelimiter, false, FCSVTrimSpaces}) : std::nullopt;
    const TCSVFieldStarts* joinStarts = join ? &*join : nullptr;
    // A visible floating footer keeps the last row: its texts are held while the rows are read.
    std::vector<String> footer;
    Integer row = Inserting ? Grid->GetRowCount() : Grid->SaveStartRow();
    if (Grid->GetFloatingFooter()->GetVisible()) {
      const Integer last = Grid->GetRowCount() - 1;
      for (Integer c = 0; c < Grid->GetColCount(); ++c) {
        if (Inserting) footer.push_back(Grid->GetCells(c, last));
        Grid->SetCells(c, last, String());
      }
      if (Inserting) --row;
    }
    const Integer startCol = Grid->SaveStartCol();
    if (!FDelimiter) {
      const auto [first, second] = firstTwo(joinStarts);
      FDelimiter = DetectDelimiter(first, second);
    }
    const Integer first = FLoadFirstRow ? 0 : 1;
    Integer total = 0;
    if (Grid->OnFileProgress) {
      const Integer records = lines.CountRecords(joinStarts);
      total = records - first;
      Grid->SetRowCount(Inserting ? Grid->GetRowCount() + records : row + records + FFixedFooters);
    }
    TFileProgress progress(Grid);
    StringView record;
    if (!FLoadFirstRow) lines.Next(record, joinStarts);
    String field;   // one buffer for the fields of all records
    Integer read = 0;
    while ((MaxRows <= 0 || read < MaxRows) && lines.Next(record, joinStarts)) {
      if (row >= Grid->GetRowCount() - FFixedFooters) Grid->SetRowCount(row + 1000);
      ReadCSVLine(record, row, startCol, field);
      ++row;
      ++read;
      if (total >= 1) progress.Step(read, total);
    }
    Grid->SetRowCount(row + FFixedFooters);
    FMaxRowCount = Grid->GetRowCount();
    if (Grid->GetFloatingFooter()->GetVisible()) {
      const Integer last = Grid->GetRowCount() - 1;
      for (Integer c = 0; c < Grid->GetColCount(); ++c)
        Grid->SetCells(c, last, c < static_cast<Integer>(footer.size()) ? footer[static_cast<std::size_t>(c)] : String());
    }
  }
  Grid->DoCellsChanged(TRect{0, 0, Grid->GetColCount(), Grid->GetRowCount()});
  Grid->UpdateFooterAll();
}

// The fields of one line into the cells of a row from StartCol on; the columns grow to hold them.
void TNeoStringGrid::TState::ReadCSVLine(StringView Line, Integer ARow, Integer StartCol, String& Field) {
  const Integer hidden = FSaveHiddenCells ? Grid->NumHiddenColumns() : 0;
  String converted;
  if (FOemConvert) {
    converted.assign(Line);
    OemToAnsiText(converted);
    Line = converted;
  }
  StringView rest(Line);
  Integer col = StartCol;
  // Character 11 stands for a line break; a line without one spares each field the search.
  const bool breaks = !FJavaCSV && FindChar(Line, Char(11), 0) != StringView::npos;
  const auto store = [&] {
    if (FJavaCSV)
      TildeToCRLF(Field);
    else if (breaks)
      VTToCRLF(Field);
    Grid->DoLoadCell(col, ARow, Field);
    if (col + 1 - hidden > Grid->GetColCount()) Grid->SetColCount(col + 1 - hidden);
    ++col;
  };
  std::size_t p = 0;
  while (FDelimiter && (p = FindChar(rest, FDelimiter, 0)) != StringView::npos) {
    if (FCSVTrimSpaces) {
      while (rest.size() >= 2 && rest.front() == u' ') rest.remove_prefix(1);
      p = FindChar(rest, FDelimiter, 0);
      if (p == StringView::npos) break;
    }
    if (rest.front() == Quote) {
      // The closing quote ends the first run of quotes of odd length; an unterminated field runs
      // to the end of the (joined) line.
      rest.remove_prefix(1);
      Integer close = 0;
      FindClosingQuote(Quote, rest, close);
      const std::size_t end = close > 0 ? static_cast<std::size_t>(close - 1) : rest.size();
      AssignUndoubled(Field, rest.substr(0, end));
      rest.remove_prefix(std::min(rest.size(), end + 1));
      p = FindChar(rest, FDelimiter, 0);
      rest.remove_prefix(p == StringView::npos ? rest.size() : p + 1);
    } else {
      Field.assign(rest.substr(0, p));
      rest.remove_prefix(p + 1);
    }
    store();
  }
  if (rest.empty()) return;
  // The last field keeps its blanks as every other field does without CSVTrimSpaces.
  if (FCSVTrimSpaces)
    while (rest.size() > 1 && rest.front() == u' ') rest.remove_prefix(1);
  // Only a field that opens with a quote is unquoted: a quote inside a plain field is its text.
  if (rest.front() == Quote) {
    rest.remove_prefix(1);
    if (!rest.empty() && rest.back() == Quote) rest.remove_suffix(1);
    AssignUndoubled(Field, rest);
  } else {
    Field.assign(rest);
  }
  store();
}
