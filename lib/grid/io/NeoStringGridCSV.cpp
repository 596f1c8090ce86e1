// TNeoStringGrid: delimiter-separated text files and streams, written and read with the grid's
// own quoting switches, and the delimiter guessed from the first two lines.
#include <algorithm>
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

// Out becomes Text with each pair of double quotes made one.
void AssignUndoubled(String& Out, StringView Text) {
  Out.clear();
  for (std::size_t i = 0; i < Text.size(); ++i) {
    Out += Text[i];
    if (Text[i] == Quote && i + 1 < Text.size() && Text[i + 1] == Quote) ++i;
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
    // lone CR or LF) becomes one LF, so that a lone CR before a CR LF stays a break of its own.
    if (!Q.Multiline) v = LineBreaksAs(v, u"\n");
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
};

// Whether a record running through Line is inside a quoted field at the line's end, Inside
// telling whether it was at the line's start. A quoted field opens with a quote as its first
// character (after blanks the reader trims) and closes at a quote that is not doubled; any other
// quote is text.
bool EndsInsideQuotes(StringView Line, bool Inside, const TCSVFieldStarts& Starts) {
  std::size_t i = 0;
  bool fieldStart = !Inside;
  while (i < Line.size()) {
    if (Inside) {
      const std::size_t q = Line.find(Quote, i);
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
    while (i < Line.size() && !Starts.IsDelimiter(Line[i])) ++i;
    if (i < Line.size()) {
      ++i;
      fieldStart = true;
    }
  }
  return Inside;
}

// The record starting at line I, its lines joined by CR LF while a quoted field is open at a
// line's end; I moves past it.
String JoinRecord(TStrings& Lines, Integer& I, const TCSVFieldStarts& Starts) {
  String record = Lines[I];
  bool inside = EndsInsideQuotes(record, false, Starts);
  while (inside && I + 1 < Lines.GetCount()) {
    const String next = Lines[++I];
    record += u"\r\n" + next;
    inside = EndsInsideQuotes(next, true, Starts);
  }
  ++I;
  return record;
}

// Each record's lines joined into one. The list is rebuilt only when a line is joined.
void JoinQuotedLines(TStrings& Lines, const TCSVFieldStarts& Starts) {
  const Integer count = Lines.GetCount();
  Integer i = 0;
  while (i + 1 < count && !EndsInsideQuotes(Lines[i], false, Starts)) ++i;
  if (i + 1 >= count) return;
  std::vector<String> joined;
  joined.reserve(static_cast<std::size_t>(count));
  for (Integer k = 0; k < i; ++k) joined.push_back(Lines[k]);
  while (i < count) joined.push_back(JoinRecord(Lines, i, Starts));
  Lines.BeginUpdate();
  Lines.Clear();
  for (String& line : joined) Lines.Add(line);
  Lines.EndUpdate();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Writing

void TNeoStringGrid::SaveToCSV(const String& FileName, bool Unicode) { SaveToCSV(FileName, FileEncoding(Unicode)); }

void TNeoStringGrid::SaveToCSV(const String& FileName, TEncoding* AEncoding) {
  St().WriteCSV(FileName, TGridRect{SaveStartCol(), SaveStartRow(), SaveEndCol(), SaveEndRow()}, AEncoding, false);
}

void TNeoStringGrid::SaveToCSV(const String& FileName, const TGridRect& ARect, bool Unicode) {
  St().WriteCSV(FileName, ARect, FileEncoding(Unicode), false);
}

void TNeoStringGrid::SaveToCSV(const String& FileName, const TGridRect& ARect, TEncoding* AEncoding) {
  St().WriteCSV(FileName, ARect, AEncoding, false);
}

void TNeoStringGrid::AppendToCSV(const String& FileName, bool Unicode) { AppendToCSV(FileName, FileEncoding(Unicode)); }

void TNeoStringGrid::AppendToCSV(const String& FileName, TEncoding* AEncoding) {
  St().WriteCSV(FileName, TGridRect{SaveStartCol(), SaveStartRow(), SaveEndCol(), SaveEndRow()}, AEncoding, true);
}

void TNeoStringGrid::TState::WriteCSV(const String& FileName, const TGridRect& ARect, TEncoding* AEncoding, bool Append) {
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
  const Integer hidden = FSaveHiddenCells ? Grid->NumHiddenColumns() : 0;
  const Char delimiter = FDelimiter ? FDelimiter : u',';
  // Rows go to the file as they are made; the file replaces the old one only when all are written.
  TLineFileWriter file(FileName, AEncoding);
  if (Append && FileExists(FileName)) {
    TStringList existing;
    existing.LoadFromFile(FileName, AEncoding);
    for (Integer i = 0; i < existing.GetCount(); ++i) file.AddLine(existing[i]);
  }
  // Where SaveCell would return the stored text unchanged, the field is made from the cell store's
  // text: a plain value goes to the line without a copy. That holds for the grid's own SaveCell
  // and display hooks (a descendant may override them), no event or switch that rewrites texts,
  // and a cell that is not empty, has no properties (a merged cell shows its base cell's text)
  // and holds no markup.
  const bool displayTextIsStored = !FSaveVirtCells || (!Grid->OnGetFloatFormat && !Grid->OnGetDisplText && !Grid->OnGetDisplWideText &&
                                                       !FURLShowInText && !Grid->GetGrouping()->GetShowGroupCount());
  const bool storedTextsServe = typeid(*Grid) == typeid(TNeoStringGrid) && displayTextIsStored && !Grid->OnSaveCell &&
                                !FOemConvert;
  const TCSVQuoting quoting = QuotingOf(*Grid, delimiter);
  const auto storedText = [&](Integer ACol, Integer ARow) -> std::optional<StringView> {
    if (!storedTextsServe) return std::nullopt;
    const StringView text = Grid->CellView(ACol, ARow);
    if (text.empty()) return std::nullopt;
    if (Grid->GetObjects(ACol, ARow) && (FSaveVirtCells || (!FSaveMergedCells && Grid->IsMergedNonBaseCell(ACol, ARow))))
      return std::nullopt;
    // Markup needs a "<" or the rich text start; SaveCell makes such texts plain.
    if (text.starts_with(u"{\\") || text.find(u'<') != StringView::npos) {
      const Integer kind = DetectCellTextKind(text, FEnableHTML);
      if (kind == ctkHtml || kind == ctkRichText) return std::nullopt;
    }
    return text;
  };
  Grid->ExportNotification(esExportStart, Grid->SaveStartRow());
  TFileProgress progress(Grid);
  for (Integer r = ARect.Top; r <= ARect.Bottom; ++r) {
    if (Grid->IsSuppressedRow(r)) continue;
    Grid->ExportNotification(esExportNextRow, r);
    String& line = file.Line();
    for (Integer c = ARect.Left; c <= ARect.Right + hidden; ++c) {
      if (c > ARect.Left) line += delimiter;
      const Integer real = FSaveHiddenCells ? c : Grid->DisplToRealCol(c);
      if (const std::optional<StringView> stored = storedText(real, r))
        AppendCSVValue(line, *stored, quoting);
      else
        line += CSVCell(real, r, delimiter);
    }
    file.EndLine();
    progress.Step(r, Grid->GetRowCount() - 1);
  }
  Grid->ExportNotification(esExportDone, -1);
  file.Commit();
}

// The field of one cell (real column): its SaveCell text, OEM converted with OemConvert, quoted.
String TNeoStringGrid::TState::CSVCell(Integer ACol, Integer ARow, Char Delimiter) {
  String v = Grid->SaveCell(ACol, ARow);
  if (FOemConvert) AnsiToOemText(v);
  String field;
  AppendCSVValue(field, v, QuotingOf(*Grid, Delimiter));
  return field;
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
  TTextLineList lines;
  ReadTextLines(&stream, AEncoding, lines);
  St().ReadCSV(&lines, MaxRows, IgnoreRows, false);
}

void TNeoStringGrid::LoadFromCSVStream(TStream* AStream, Integer MaxRows, Integer IgnoreRows) {
  TTextLineList lines;
  ReadTextLines(AStream, nullptr, lines);
  St().ReadCSV(&lines, MaxRows, IgnoreRows, false);
}

// The encoding is the caller's wish only: the stream's byte-order mark decides, else ANSI.
void TNeoStringGrid::LoadFromCSVStream(TStream* AStream, TEncoding* AEncoding, Integer MaxRows, Integer IgnoreRows) {
  (void)AEncoding;
  LoadFromCSVStream(AStream, MaxRows, IgnoreRows);
}

void TNeoStringGrid::InsertFromCSV(const String& FileName, Integer MaxRows, Integer IgnoreRows) {
  TFileStream stream(FileName, fmOpenRead | fmShareDenyNone);
  if (stream.GetSize() == 0) return;
  TTextLineList lines;
  ReadTextLines(&stream, nullptr, lines);
  St().ReadCSV(&lines, MaxRows, IgnoreRows, true);
}

void TNeoStringGrid::TState::ReadCSV(TStrings* Lines, Integer MaxRows, Integer IgnoreRows, bool Inserting) {
  if (IgnoreRows > 0 && IgnoreRows < Lines->GetCount())
    for (Integer i = 0; i < IgnoreRows; ++i) Lines->Delete(0);
  if (Lines->GetCount() == 0) throw Exception(u"File is empty");
  {
    Grid->BeginUpdate();
    const Char oldDelimiter = FDelimiter;
    const auto restore = ScopeExit([&] {
      FDelimiter = oldDelimiter;
      Grid->EndUpdate();
    });
    if (FCSVMultilineCellImport) {
      // The delimiter is guessed from the first two records, not from the lines inside them.
      if (!FDelimiter) {
        const TCSVFieldStarts anyCandidate{0, true, FCSVTrimSpaces};
        Integer next = 0;
        const String first = JoinRecord(*Lines, next, anyCandidate);
        FDelimiter = DetectDelimiter(first, next < Lines->GetCount() ? JoinRecord(*Lines, next, anyCandidate) : String());
      }
      JoinQuotedLines(*Lines, TCSVFieldStarts{FDelimiter, false, FCSVTrimSpaces});
    }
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
    if (!FDelimiter) FDelimiter = DetectDelimiter((*Lines)[0], Lines->GetCount() > 1 ? (*Lines)[1] : String());
    const Integer first = FLoadFirstRow ? 0 : 1;
    const Integer total = Lines->GetCount() - first;
    if (Grid->OnFileProgress)
      Grid->SetRowCount(Inserting ? Grid->GetRowCount() + Lines->GetCount() : row + Lines->GetCount() + FFixedFooters);
    TFileProgress progress(Grid);
    Integer read = 0;
    for (Integer i = first; i < Lines->GetCount() && (MaxRows <= 0 || read < MaxRows); ++i) {
      if (row >= Grid->GetRowCount() - FFixedFooters) Grid->SetRowCount(row + 1000);
      ReadCSVLine((*Lines)[i], row, startCol);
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
void TNeoStringGrid::TState::ReadCSVLine(String Line, Integer ARow, Integer StartCol) {
  const Integer hidden = FSaveHiddenCells ? Grid->NumHiddenColumns() : 0;
  if (FOemConvert) OemToAnsiText(Line);
  StringView rest(Line);
  Integer col = StartCol;
  String field;   // one buffer for the fields of the line, none longer than it
  field.reserve(Line.size());
  const auto store = [&] {
    if (FJavaCSV)
      TildeToCRLF(field);
    else
      VTToCRLF(field);
    Grid->DoLoadCell(col, ARow, field);
    if (col + 1 - hidden > Grid->GetColCount()) Grid->SetColCount(col + 1 - hidden);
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
  // The last field keeps its blanks as every other field does without CSVTrimSpaces.
  if (FCSVTrimSpaces)
    while (rest.size() > 1 && rest.front() == u' ') rest.remove_prefix(1);
  // Only a field that opens with a quote is unquoted: a quote inside a plain field is its text.
  if (rest.front() == Quote) {
    rest.remove_prefix(1);
    if (!rest.empty() && rest.back() == Quote) rest.remove_suffix(1);
    AssignUndoubled(field, rest);
  } else {
    field.assign(rest);
  }
  store();
}
