// TNeoStringGrid: finding cells by their text, replacing in them, and the row search with one
// condition per column.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "lib/grid/cells/NeoCellColorSettings.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoGridUndoRedo.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridRoutinesInternal.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/gridutil/NeoGridUtilFilter.h"
#include "lib/gridutil/NeoGridUtilText.h"
#include "lib/render/NeoHTMLText.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/UnicodeCase.h"
#include "platform/rtl/UpperCaseSearch.h"

namespace {

const String QuotePair = u"\"\"";

bool IsNoCell(TPoint P) { return P.x == -1 && P.y == -1; }

TGridRect NormalisedRect(const TGridRect& R) {
  return TGridRect{std::min(R.Left, R.Right), std::min(R.Top, R.Bottom), std::max(R.Left, R.Right),
                   std::max(R.Top, R.Bottom)};
}

// Whether the text a search reads from a cell of the grid is the stored text as it is, or as the
// display-text event makes it, wherever the cell has no properties (a merged cell reads its base
// cell): the grid's own reading of texts and notification of each tested row (a program's class
// may override them; the walk over marked cells passes over the rows between), no other hook or
// switch that rewrites shown texts and, by real row, no hidden rows (they have a store of their
// own); the number format applies only to the shown row.
bool ReadsStoredTexts(TNeoStringGrid& G, bool RealRows) {
  return KeepsOwnRoutines(G, {gridroutine::GetFormattedCell, gridroutine::ExportCell,
                              gridroutine::ExportNotification}) &&
         !G.OnGetDisplWideText && !G.GetURLShowInText() &&
         !G.GetGrouping()->GetShowGroupCount() && (RealRows ? G.NumHiddenRows() == 0 : !G.OnGetFloatFormat);
}

// Whether Text holds the non-empty Search: as the whole text with fnMatchFull, at its start with
// fnMatchStart, anywhere otherwise. With Upper the text is compared as upper-cased.
bool TextMatches(StringView Text, StringView Search, TFindParams P, bool Upper) {
  if (Search.empty()) return false;
  if (P.Contains(fnMatchFull)) return Upper ? UpperCaseEquals(Text, Search) : Text == Search;
  if (P.Contains(fnMatchStart)) return Upper ? UpperCaseStartsWith(Text, Search) : Text.starts_with(Search);
  return (Upper ? UpperCasePos(Text, Search) : Text.find(Search)) != StringView::npos;
}

// Whether the upper-cased Text holds UpperPattern (not empty, upper-cased ASCII without '<') when
// Text is plain ASCII; none when the text holds a unit past ASCII (its upper case may be ASCII) or,
// with Markup, a '<' (the text may be markup): the general test answers those.
std::optional<bool> AsciiUpperContains(StringView Text, StringView UpperPattern, bool Markup) {
  const std::size_t n = Text.size(), m = UpperPattern.size();
  const Char first = UpperPattern[0];
  // The pattern's first unit in either case: a unit whose ASCII upper case it is.
  const Char firstLower = first >= u'A' && first <= u'Z' ? static_cast<Char>(first + (u'a' - u'A')) : first;
  // One pass without a branch, which the compiler does many units at a time: units past ASCII, a
  // '<', and whether the pattern's first unit stands anywhere.
  // (Whole numbers and bitwise operators: the compiler does not vectorize the same with bools.)
  unsigned units = 0, tag = 0, starts = 0;
  for (const Char c : Text) {
    units |= c;
    tag |= c == u'<';
    starts |= unsigned{c == first} | unsigned{c == firstLower};
  }
  if (units >= 0x80 || (Markup && tag)) return std::nullopt;
  if (!starts || m > n) return false;
  for (std::size_t i = 0; i + m <= n; ++i) {
    if (AsciiUpper(Text[i]) != first) continue;
    std::size_t k = 1;
    while (k < m && AsciiUpper(Text[i + k]) == UpperPattern[k]) ++k;
    if (k == m) return true;
  }
  return false;
}

// StringReplace(Text, Pattern, With, [rfReplaceAll, rfIgnoreCase]) into Out, UpperPattern the
// pattern upper-cased (not empty), without the upper-cased copies; false, Out left as it was, when
// the text does not hold the pattern.
bool ReplaceIgnoringCase(StringView Text, StringView UpperPattern, StringView With, String& Out) {
  std::size_t at = UpperCasePos(Text, UpperPattern);
  if (at == StringView::npos) return false;
  Out.clear();
  std::size_t from = 0;
  do {
    Out.append(Text.substr(from, at - from));
    Out.append(With);
    from = at + UpperPattern.size();
    at = UpperCasePos(Text, UpperPattern, from);
  } while (at != StringView::npos);
  Out.append(Text.substr(from));
  return true;
}

// A search text the one-pass test takes: upper-cased ASCII without '<'.
bool IsUpperAsciiPattern(StringView Pattern) {
  if (Pattern.empty()) return false;
  for (const Char c : Pattern)
    if (c >= 0x80 || c == u'<' || (c >= u'a' && c <= u'z')) return false;
  return true;
}

}  // namespace

// The searched rectangle, the start cell and the walk's direction; and the cell test with its
// options, its search text and what the grid does to its texts, read once for all the cells the
// walk tests.
struct TNeoStringGrid::TState::TFindArea {
  Integer FirstCol = 0, LastCol = -1, FirstRow = 0, LastRow = -1;
  Integer StartCol = 0, StartRow = 0;
  Integer Step = 1;

  TFindParams Params;
  bool Wide = false, RealRows = false, HiddenCols = false, Upper = false, Markup = false, Accents = false;
  // Stored: a cell without properties shows its stored text, passed through OnGetDisplText when
  // the grid has one (see ReadsStoredTexts).
  bool Regular = false, EmptyCells = false, Stored = false;
  // Upper-cased and found anywhere with an ASCII search text: the one-pass test applies.
  bool AsciiContains = false;
  const String* Search = nullptr;
  // The text of a cell that is not read in place: one buffer for the whole walk.
  String Held;
  // The real column of the display column tested last: a walk tests a column's cells one after
  // the other (down a column) or in the same order on every row.
  Integer ShownCol = -1, RealCol = -1;
  // When set, every cell found goes here and the walk goes on to the end.
  std::function<void(Integer ACol, Integer ARow)> EachMatch;

  // The search of S (WS when wide) from StartCell with the options P, as FindCell starts it: the
  // grid's search state set, the area and the start cell made. False when the grid has no cell to
  // search.
  bool TakeMatch(Integer ACol, Integer ARow, TPoint& Found, Integer* Count);
  // The walk of the search begun, by row or by column; the first cell found (-1, -1 for none) in
  // Found, every one counted in Count when given.
  bool Walk(TState& St, TPoint& Found, Integer* Count);
  bool Begin(TNeoStringGrid& G, TPoint StartCell, const String& S, TFindParams P, bool AWide, const String& WS);

  void ReadTest(TNeoStringGrid& G, bool AWide) {
    const TFindParams& p = G.St().FFindParams;
    Params = p;
    Wide = AWide;
    RealRows = p.Contains(fnIncludeHiddenRows);
    HiddenCols = p.Contains(fnIncludeHiddenColumns);
    Upper = !p.Contains(fnMatchCase);
    Markup = p.Contains(fnIgnoreHTMLTags);
    Accents = p.Contains(fnIgnoreAccents);
    Regular = p.Contains(fnMatchRegular);
    Search = Wide ? &G.St().FSearchCacheWide : &G.St().FSearchCache;
    EmptyCells = Wide ? *Search == QuotePair : Search->empty() || *Search == QuotePair;
    Stored = !Wide && ReadsStoredTexts(G, RealRows);
    AsciiContains = !Wide && Upper && !Accents && !Regular && !p.Contains(fnMatchFull) && !p.Contains(fnMatchStart) &&
                    !EmptyCells && IsUpperAsciiPattern(*Search);
  }

  // The cell test (ACol a display column unless fnIncludeHiddenColumns).
  bool Matches(TNeoStringGrid& G, Integer ACol, Integer ARow) {
    if (ACol != ShownCol) {
      ShownCol = ACol;
      RealCol = HiddenCols ? ACol : G.DisplToRealCol(ACol);
    }
    const Integer col = RealCol;
    if (Wide) {
      Held = RealRows ? G.GetWideCellsEx(col, ARow) : G.GetWideCells(col, ARow);
      return EmptyCells ? Held.empty() : TextMatches(Held, *Search, Params, Upper);
    }
    if (Stored && !HasProperties(G, col, ARow)) return TextTest(StoredText(G, col, ARow));
    Held = RealRows ? G.GetCellsEx(col, ARow) : G.GetFormattedCell(col, ARow);
    return TextTest(Held);
  }

  // With Stored: whether the cell (real column) has a properties object, which may map its text to
  // another cell's; its text is then read as the grid shows it.
  static bool HasProperties(TNeoStringGrid& G, Integer RealCol, Integer ARow) {
    return G.FHasCellProps && G.HasCellProperties(RealCol, ARow);
  }

  // With Stored, the text of a cell without properties: its stored text, as GetCellEx reads it (the
  // event rewrites the texts of the rows within the normal count).
  StringView StoredText(TNeoStringGrid& G, Integer RealCol, Integer ARow) {
    return StoredText(G, G.CellView(RealCol, ARow), RealCol, ARow);
  }
  StringView StoredText(TNeoStringGrid& G, StringView Stored, Integer RealCol, Integer ARow) {
    const StringView text = Stored;
    if (!G.OnGetDisplText || ARow >= G.FNormalRowCount) return text;
    Held.assign(text);
    G.OnGetDisplText(&G, RealCol, ARow, Held);
    return Held;
  }

  // The test of a cell's text as the search reads it (not wide).
  bool TextTest(StringView Text) {
    StringView text = Text;
    if (AsciiContains)
      if (const std::optional<bool> quick = AsciiUpperContains(text, *Search, Markup)) return *quick;
    bool upper = Upper;
    // Markup goes before the case: upper-cased tags and entities would no longer read as markup.
    // A text without '<' holds no tag and is its own plain text.
    if (Markup && text.find(u'<') != StringView::npos) {
      Held = HtmlToPlainText(text);
      text = Held;
    }
    if (Accents) {
      // Accents fold from the upper-cased text, as they do from the search text.
      Held = FoldToLatin1(upper ? AnsiUpperCase(text) : String(text));
      text = Held;
      upper = false;
    }
    if (EmptyCells) return text.empty();
    if (Regular) return EvalFilterExpression(*Search, upper ? AnsiUpperCase(text) : String(text), !Upper);
    return TextMatches(text, *Search, Params, upper);
  }

  // A walk down the columns that goes to the end of the area has its cells tested first in one
  // pass along the rows, which reads each row of the store once rather than once for every column
  // (Marks); the walk then goes down the columns as before, in the same order, taking the marked
  // cells (see WalkMarkedColumns). Only where no change the walk makes can change what a later
  // cell shows: cells whose stored text is what they show, each marked as found or not; a cell
  // with a properties object (a merge shows its base cell's text) is marked to be tested when the
  // walk reaches it. With the display-text event a cell may show another cell's text, so a walk
  // that changes cells tests each cell as it reaches it.
  struct TMarks {
    Integer FirstCol = 0, FirstRow = 0, Rows = 0;
    std::vector<std::uint64_t> Found, Live;   // a bit per cell, column after column
    std::size_t Bit(Integer ACol, Integer ARow) const {
      return static_cast<std::size_t>(ACol - FirstCol) * static_cast<std::size_t>(Rows) +
             static_cast<std::size_t>(ARow - FirstRow);
    }
    static bool Test(const std::vector<std::uint64_t>& Bits, std::size_t I) { return (Bits[I >> 6] >> (I & 63)) & 1; }
    static void Set(std::vector<std::uint64_t>& Bits, std::size_t I) { Bits[I >> 6] |= std::uint64_t{1} << (I & 63); }
    // The bits of word W of Bits that lie in [Begin, End).
    static std::uint64_t WordIn(const std::vector<std::uint64_t>& Bits, std::size_t W, std::size_t Begin, std::size_t End) {
      std::uint64_t bits = Bits[W];
      if (W == Begin >> 6) bits &= ~std::uint64_t{0} << (Begin & 63);
      if (W == (End - 1) >> 6 && (End & 63) != 0) bits &= ~(~std::uint64_t{0} << (End & 63));
      return bits;
    }
    // The set bits of Bits in [Begin, End), a word at a time.
    static std::size_t CountIn(const std::vector<std::uint64_t>& Bits, std::size_t Begin, std::size_t End) {
      std::size_t n = 0;
      if (Begin < End)
        for (std::size_t w = Begin >> 6; w <= (End - 1) >> 6; ++w) n += static_cast<std::size_t>(std::popcount(WordIn(Bits, w, Begin, End)));
      return n;
    }
    // Each set bit of Bits in [Begin, End) handed to Each, going up, or down with Backward.
    template <class TEach>
    static void EachIn(const std::vector<std::uint64_t>& Bits, std::size_t Begin, std::size_t End, bool Backward, TEach Each) {
      if (Begin >= End) return;
      const std::size_t first = Begin >> 6, last = (End - 1) >> 6;
      for (std::size_t k = 0; k <= last - first; ++k) {
        const std::size_t w = Backward ? last - k : first + k;
        std::uint64_t bits = WordIn(Bits, w, Begin, End);
        while (bits != 0) {
          const int at = Backward ? 63 - std::countl_zero(bits) : std::countr_zero(bits);
          bits &= ~(std::uint64_t{1} << at);
          Each((w << 6) + static_cast<std::size_t>(at));
        }
      }
    }
    // The first set bit of Bits in [Begin, End) going up, or down with Backward; End for none.
    static std::size_t FirstIn(const std::vector<std::uint64_t>& Bits, std::size_t Begin, std::size_t End, bool Backward) {
      if (Begin >= End) return End;
      const std::size_t first = Begin >> 6, last = (End - 1) >> 6;
      for (std::size_t k = 0; k <= last - first; ++k) {
        const std::size_t w = Backward ? last - k : first + k;
        if (const std::uint64_t bits = WordIn(Bits, w, Begin, End))
          return (w << 6) + static_cast<std::size_t>(Backward ? 63 - std::countl_zero(bits) : std::countr_zero(bits));
      }
      return End;
    }
    // The bits of column ACol's rows the walk passes, from row From to the area's end (Backward: to
    // its start), as [Begin, End); empty when From lies past them.
    std::pair<std::size_t, std::size_t> Span(Integer ACol, Integer From, bool Backward) const {
      const Integer last = FirstRow + Rows - 1;
      if (Backward) {
        const Integer to = std::min(From, last);
        return to < FirstRow ? std::pair<std::size_t, std::size_t>{0, 0} : std::pair{Bit(ACol, FirstRow), Bit(ACol, to) + 1};
      }
      return From > last ? std::pair<std::size_t, std::size_t>{0, 0} : std::pair{Bit(ACol, std::max(From, FirstRow)), Bit(ACol, last) + 1};
    }
    Integer RowOf(Integer ACol, std::size_t B) const { return FirstRow + static_cast<Integer>(B - Bit(ACol, FirstRow)); }
    bool Marked(Integer ACol, Integer ARow) const {
      const std::size_t bit = Bit(ACol, ARow);
      return Test(Found, bit) || Test(Live, bit);
    }
    // The marked rows of column ACol in the walk's order, from row From to the area's end.
    void RowsOf(Integer ACol, Integer From, bool Backward, std::vector<Integer>& Rows) const {
      Rows.clear();
      const Integer last = FirstRow + this->Rows - 1;
      if (Backward) {
        for (Integer r = std::min(From, last); r >= FirstRow; --r)
          if (Marked(ACol, r)) Rows.push_back(r);
        return;
      }
      if (From > last) return;
      // Forward a word of marks at a time, skipping the empty ones.
      const std::size_t first = Bit(ACol, std::max(From, FirstRow)), end = Bit(ACol, last) + 1;
      for (std::size_t w = first >> 6; w <= (end - 1) >> 6; ++w) {
        for (std::uint64_t bits = WordIn(Found, w, first, end) | WordIn(Live, w, first, end); bits != 0; bits &= bits - 1) {
          const std::size_t bit = (w << 6) + static_cast<std::size_t>(std::countr_zero(bits));
          Rows.push_back(FirstRow + static_cast<Integer>(bit - Bit(ACol, FirstRow)));
        }
      }
    }
  };
  std::optional<TMarks> Marks;

  // Marks the area's cells (see TMarks) when the walk goes down the columns to the end of the area
  // (Changes: it changes the cells it finds) and the grid's texts allow it.
  void MarkCells(TNeoStringGrid& G, bool Changes) {
    if (Params.Contains(fnDirectionLeftRight) || !Stored || (Changes && G.OnGetDisplText)) return;
    if (FirstCol > LastCol || FirstRow > LastRow) return;
    // Made whole here: clang cannot default-construct a nested class inside the one enclosing it.
    TMarks& m = Marks.emplace(
        TMarks{.FirstCol = FirstCol, .FirstRow = FirstRow, .Rows = LastRow - FirstRow + 1, .Found = {}, .Live = {}});
    const std::size_t cells = static_cast<std::size_t>(LastCol - FirstCol + 1) * static_cast<std::size_t>(m.Rows);
    m.Found.assign((cells + 63) / 64, 0);
    m.Live.assign((cells + 63) / 64, 0);
    std::vector<Integer> realCols;
    for (Integer c = FirstCol; c <= LastCol; ++c) realCols.push_back(HiddenCols ? c : G.DisplToRealCol(c));
    // Each row looked up once for all its cells; the rows a few further on load while one is
    // tested.
    const grids::TCellStore::TColumnCursor ahead = G.ColumnCursor(realCols.front());
    grids::TCellStore::TRowCursor row = G.RowCursor();
    for (Integer r = FirstRow; r <= LastRow; ++r) {
      ahead.ReadAhead(r);
      row.Seek(r);
      // As HasProperties: a cell's object is its properties object.
      const bool objects = G.FHasCellProps && row.HasObjects();
      for (Integer c = FirstCol; c <= LastCol; ++c) {
        const Integer real = realCols[static_cast<std::size_t>(c - FirstCol)];
        if (objects && row.Object(real))
          TMarks::Set(m.Live, m.Bit(c, r));
        else if (TextTest(StoredText(G, row.Text(real), real, r)))
          TMarks::Set(m.Found, m.Bit(c, r));
      }
    }
  }

  // Whether the walk stops at the cell: as marked, or tested now.
  bool MarkedOrMatches(TNeoStringGrid& G, Integer ACol, Integer ARow) {
    if (!Marks) return Matches(G, ACol, ARow);
    const std::size_t bit = Marks->Bit(ACol, ARow);
    if (TMarks::Test(Marks->Found, bit)) return true;
    return TMarks::Test(Marks->Live, bit) && Matches(G, ACol, ARow);
  }
};

// ---------------------------------------------------------------------------------------------
// The cell test
// ---------------------------------------------------------------------------------------------
bool TNeoStringGrid::MatchCell(Integer ACol, Integer ARow, bool Wide) {
  TState::TFindArea a;
  a.ReadTest(*this, Wide);
  return a.Matches(*this, ACol, ARow);
}

// ---------------------------------------------------------------------------------------------
// The walk
// ---------------------------------------------------------------------------------------------
TNeoStringGrid::TState::TFindArea TNeoStringGrid::TState::FindAreaOf(TFindParams P) {
  TFindArea a;
  if (P.Contains(fnIncludeFixed)) {
    a.FirstCol = 0;
    a.LastCol = Grid->GetColCount() - 1;
    a.FirstRow = 0;
    a.LastRow = Grid->GetRowCount() - 1;
  } else {
    a.FirstCol = Grid->GetFixedCols();
    a.LastCol = Grid->GetColCount() - FFixedRightCols - 1;
    a.FirstRow = Grid->GetFixedRows();
    a.LastRow = Grid->GetRowCount() - FFixedFooters - 1;
  }
  if (P.Contains(fnSelectedCells)) {
    const TGridRect sel = NormalisedRect(Grid->GetSelection());
    a.FirstCol = sel.Left;
    a.LastCol = sel.Right;
    a.FirstRow = sel.Top;
    a.LastRow = sel.Bottom;
  }
  if (P.Contains(fnIncludeHiddenColumns)) a.LastCol += Grid->NumHiddenColumns();
  if (P.Contains(fnIncludeHiddenRows)) a.LastRow += Grid->NumHiddenRows();
  a.Step = P.Contains(fnBackward) ? -1 : 1;
  return a;
}

namespace {

}  // namespace

// A match met by a walk: the first one is the result; without a count or a handler of every match
// the walk ends there.
bool TNeoStringGrid::TState::TFindArea::TakeMatch(Integer ACol, Integer ARow, TPoint& Found, Integer* Count) {
  if (!Count && !EachMatch) {
    Found = TPoint{ACol, ARow};
    return true;
  }
  if (Found.x == -1 && Found.y == -1) Found = TPoint{ACol, ARow};
  if (Count) ++*Count;
  if (EachMatch) EachMatch(ACol, ARow);
  return false;
}

// The first cell the cell test finds, walking each row from the start column.
bool TNeoStringGrid::TState::WalkRows(TFindArea& A, bool /*Wide: A's cell test knows*/, TPoint& Found, Integer* Count) {
  const bool backward = A.Step < 0;
  for (Integer r = A.StartRow; r >= A.FirstRow && r <= A.LastRow; r += A.Step) {
    for (Integer c = A.StartCol; c >= A.FirstCol && c <= A.LastCol; c += A.Step) {
      Grid->ExportNotification(esExportFindRow, r);
      if (Grid->IsIgnoredColumn(c)) continue;
      if (A.Matches(*Grid, c, r) && A.TakeMatch(c, r, Found, Count)) return true;
    }
    A.StartCol = backward ? A.LastCol : A.FirstCol;
  }
  return !(Found.x == -1 && Found.y == -1);
}

// The same walk down each column from the start row; IgnoreColumns plays no part here. Going
// down, the rows a few further on start loading while a cell is tested: each row of the store is
// a block of memory of its own, which a walk down a column would otherwise wait for in turn.
bool TNeoStringGrid::TState::WalkColumns(TFindArea& A, bool /*Wide: A's cell test knows*/, TPoint& Found, Integer* Count) {
  if (A.Marks) return WalkMarkedColumns(A, Found, Count);
  const bool backward = A.Step < 0;
  for (Integer c = A.StartCol; c >= A.FirstCol && c <= A.LastCol; c += A.Step) {
    const grids::TCellStore::TColumnCursor ahead = Grid->ColumnCursor(A.HiddenCols ? c : Grid->DisplToRealCol(c));
    for (Integer r = A.StartRow; r >= A.FirstRow && r <= A.LastRow; r += A.Step) {
      if (!backward) ahead.ReadAhead(r);
      Grid->ExportNotification(esExportFindRow, r);
      if (A.Matches(*Grid, c, r) && A.TakeMatch(c, r, Found, Count)) return true;
    }
    A.StartRow = backward ? A.LastRow : A.FirstRow;
  }
  return !(Found.x == -1 && Found.y == -1);
}

// The walk down the columns over cells marked in one pass along the rows (TMarks): the marked
// cells in the walk's order, each found one handed on as the walk above would hand it. Marks are
// made only for a grid whose class keeps the grid's notification of each tested row, which does
// nothing, so the cells in between are passed over. The marked cells a few further on load while
// one is handled (the caller reads and writes the cells it finds), in three steps: the row, its
// cell, the cell's text.
bool TNeoStringGrid::TState::WalkMarkedColumns(TFindArea& A, TPoint& Found, Integer* Count) {
  const bool backward = A.Step < 0;
  if (Count && !A.EachMatch) {
    // Only counting: the cells marked found are counted a word of marks at a time and never read
    // again; the cells marked to be tested are tested in the walk's order. The first match is
    // the earlier in the walk of a column's first cell marked found and its first tested match.
    const TFindArea::TMarks& m = *A.Marks;
    for (Integer c = A.StartCol; c >= A.FirstCol && c <= A.LastCol; c += A.Step) {
      // Named, not bound: a lambda below captures the span's end.
      const auto span = m.Span(c, A.StartRow, backward);
      const std::size_t begin = span.first, end = span.second;
      *Count += static_cast<Integer>(TFindArea::TMarks::CountIn(m.Found, begin, end));
      std::size_t first = end;   // the first match's bit in the walk's order; end for none
      const auto earlier = [&](std::size_t B) { return first == end || (backward ? B > first : B < first); };
      if (Found.x == -1 && Found.y == -1) first = TFindArea::TMarks::FirstIn(m.Found, begin, end, backward);
      TFindArea::TMarks::EachIn(m.Live, begin, end, backward, [&](std::size_t B) {
        if (!A.Matches(*Grid, c, m.RowOf(c, B))) return;
        ++*Count;
        if (earlier(B)) first = B;
      });
      if (first != end && Found.x == -1 && Found.y == -1) Found = TPoint{c, m.RowOf(c, first)};
      A.StartRow = backward ? A.LastRow : A.FirstRow;
    }
    return !(Found.x == -1 && Found.y == -1);
  }
  constexpr std::size_t RowAhead = 16, CellAhead = 8, TextAhead = 4;
  std::vector<Integer> marked;
  for (Integer c = A.StartCol; c >= A.FirstCol && c <= A.LastCol; c += A.Step) {
    const grids::TCellStore::TColumnCursor ahead = Grid->ColumnCursor(A.HiddenCols ? c : Grid->DisplToRealCol(c));
    const auto readAhead = [&](std::size_t K, Integer Near) {
      if (K < marked.size()) ahead.ReadAheadCell(marked[K], Near);
    };
    A.Marks->RowsOf(c, A.StartRow, backward, marked);
    for (std::size_t k = 0; k < RowAhead; ++k) readAhead(k, k < TextAhead ? 0 : k < CellAhead ? 1 : 2);
    for (std::size_t k = 0; k < marked.size(); ++k) {
      readAhead(k + RowAhead, 2);
      readAhead(k + CellAhead, 1);
      readAhead(k + TextAhead, 0);
      const Integer r = marked[k];
      if (A.MarkedOrMatches(*Grid, c, r) && A.TakeMatch(c, r, Found, Count)) return true;
    }
    A.StartRow = backward ? A.LastRow : A.FirstRow;
  }
  return !(Found.x == -1 && Found.y == -1);
}

bool TNeoStringGrid::TState::TFindArea::Begin(TNeoStringGrid& G, TPoint StartCell, const String& S, TFindParams P,
                                              bool AWide, const String& WS) {
  TState& st = G.St();
  st.FFindParams = P;
  const bool matchCase = P.Contains(fnMatchCase);
  st.FSearchCache = matchCase ? S : AnsiUpperCase(S);
  if (P.Contains(fnIgnoreAccents)) st.FSearchCache = FoldToLatin1(st.FSearchCache);
  st.FSearchCacheWide = matchCase ? WS : AnsiUpperCase(WS);
  if (G.GetColCount() <= G.GetFixedCols() || G.GetRowCount() + G.NumHiddenRows() <= G.GetFixedRows()) return false;

  TFindArea& a = *this;
  a = st.FindAreaOf(P);
  a.ReadTest(G, AWide);
  // A search held to one row or column: the start steps on inside it, so that each next search
  // moves on from the last hit.
  auto fixRows = [&a](Integer Row) { a.FirstRow = a.LastRow = Row; };
  auto fixCols = [&a](Integer Col) { a.FirstCol = a.LastCol = Col; };
  if (P.Contains(fnFindInCurrentRow)) fixRows(G.GetRow());
  if (P.Contains(fnFindInPresetRow)) fixRows(st.FFindRow);
  if (P.Contains(fnFindInCurrentCol)) fixCols(G.GetCol());
  if (P.Contains(fnFindInPresetCol)) fixCols(st.FFindCol);
  const bool byRow = P.Contains(fnDirectionLeftRight), backward = a.Step < 0;
  if (IsNoCell(StartCell)) {
    a.StartCol = backward ? a.LastCol : a.FirstCol;
    a.StartRow = backward ? a.LastRow : a.FirstRow;
    return true;
  }
  // One step on in walk order; a step out of the area ends that line of the walk.
  Integer& inner = byRow ? a.StartCol : a.StartRow;
  Integer& outer = byRow ? a.StartRow : a.StartCol;
  const Integer innerFrom = byRow ? StartCell.x : StartCell.y, outerFrom = byRow ? StartCell.y : StartCell.x;
  const Integer innerEdge = byRow ? (backward ? a.FirstCol : a.LastCol) : (backward ? a.FirstRow : a.LastRow);
  const Integer outerEdge = byRow ? (backward ? a.FirstRow : a.LastRow) : (backward ? a.FirstCol : a.LastCol);
  auto within = [backward](Integer V, Integer Edge) { return backward ? V >= Edge : V <= Edge; };
  if (within(innerFrom, innerEdge)) {
    inner = innerFrom + a.Step;
    outer = outerFrom;
  } else if (within(outerFrom, outerEdge)) {
    // Past the end of its line: the next line from its start (none of it is skipped).
    inner = byRow ? (backward ? a.LastCol : a.FirstCol) : (backward ? a.LastRow : a.FirstRow);
    outer = outerFrom + a.Step;
  } else {
    a.StartCol = backward ? a.LastCol : a.FirstCol;
    a.StartRow = backward ? a.LastRow : a.FirstRow;
  }
  // A last hit outside the row or column searched now: the search starts in that row or column.
  if (a.FirstRow == a.LastRow && StartCell.y != a.FirstRow) a.StartRow = a.FirstRow;
  if (a.FirstCol == a.LastCol && StartCell.x != a.FirstCol) a.StartCol = a.FirstCol;
  return true;
}

bool TNeoStringGrid::TState::TFindArea::Walk(TState& St, TPoint& Found, Integer* Count) {
  Found = TPoint{-1, -1};
  // A walk that stops at the first cell found tests no more cells than it needs.
  if (Count || EachMatch) MarkCells(*St.Grid, EachMatch != nullptr);
  return Params.Contains(fnDirectionLeftRight) ? St.WalkRows(*this, Wide, Found, Count)
                                               : St.WalkColumns(*this, Wide, Found, Count);
}

void TNeoStringGrid::FindCell(TPoint StartCell, const String& S, TPoint& Result, TFindParams P, bool Wide,
                              const String& WS, Integer* Count) {
  Result = TPoint{-1, -1};
  const Integer currentRow = GetRow();
  // Busy while the walk runs, whichever way it ends.
  St().FFindBusy = true;
  const auto idle = ScopeExit([this] { St().FFindBusy = false; });
  TState::TFindArea a;
  if (!a.Begin(*this, StartCell, S, P, Wide, WS)) return;
  TPoint found{-1, -1};
  if (a.Walk(St(), found, Count)) {
    St().FSearchCell = found;
    Result = found;
    if (P.Contains(fnAutoGoto)) St().GotoFoundCell(found, P);
    return;
  }
  ExportNotification(esExportFindRow, currentRow);
}

void TNeoStringGrid::TState::GotoFoundCell(TPoint Hit, TFindParams P) {
  Integer row = Hit.y, col = Hit.x;
  if (P.Contains(fnIncludeHiddenRows)) {
    // A hidden hit inside contracted nodes: each shown node that holds it is expanded, outer first.
    for (Integer guard = Grid->GetRowCount() + Grid->NumHiddenRows(); Grid->IsHiddenRow(row) && guard > 0; --guard) {
      Integer holder = -1;
      for (Integer r = Grid->GetFixedRows(); r < Grid->GetRowCount(); ++r) {
        if (!Grid->IsNode(r) || !Grid->GetNodeState(r)) continue;
        const Integer real = Grid->DisplToRealRow(r);
        if (real < row && row < real + Grid->GetNodeSpan(r)) holder = real;
      }
      if (holder < 0) break;
      Grid->ExpandNode(holder);
    }
    // The hit is a real row: the row made current is its display row.
    row = Grid->RealToDisplRow(row);
  }
  if (P.Contains(fnIncludeHiddenColumns)) col = Grid->RealToDisplCol(col);
  if (row < 0 || row >= Grid->GetRowCount()) return;
  if (FMouseActions->GetDisjunctRowSelect()) {
    Grid->ClearRowSelect();
    Grid->SetRowSelect(row, true);
    Grid->SetRowEx(row);
    return;
  }
  Grid->SetRowEx(row);
  col = std::min(col, Grid->GetColCount() - 1);
  if (col >= Grid->GetFixedCols() && col != Grid->GetCol()) Grid->SetCol(col);
}

void TNeoStringGrid::TState::AfterFindGoto() {
  if (FMouseActions->GetDisjunctCellSelect()) Grid->SelectCells(Grid->GetCol(), Grid->GetRow(), Grid->GetCol(), Grid->GetRow());
  const Integer b = Grid->GetFloatingFooter()->GetVisible() ? 2 : 0;
  const Integer visible = Grid->GetVisibleRowCount();
  if (Grid->GetRow() > Grid->GetTopRowEx() + visible - b - 2 && visible + Grid->GetFixedRows() + b < Grid->GetRowCount()) {
    const Integer maxTop = std::max(Grid->GetFixedRows(), Grid->GetRowCount() - visible);
    Grid->SetTopRow(std::min(maxTop, Grid->GetTopRow() + b + 1));
  }
}

// ---------------------------------------------------------------------------------------------
// The operations
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::Find(TPoint StartCell, const String& S, TPoint& Result, TFindParams FindParams) {
  if (IsNoCell(StartCell)) ExportNotification(esExportStart, -1);
  {
    BeginUpdate();
    const auto done = ScopeExit([this] { EndUpdate(); });
    FindCell(StartCell, S, Result, FindParams, false, String());
  }
  if (FindParams.Contains(fnAutoGoto)) St().AfterFindGoto();
  ExportNotification(IsNoCell(Result) ? esExportDone : esExportFail, -1);
}

void TNeoStringGrid::FindWide(TPoint StartCell, const String& WS, TPoint& Result, TFindParams FindParams) {
  ExportNotification(esExportStart, -1);
  FindCell(StartCell, String(), Result, FindParams, true, WS);
  ExportNotification(IsNoCell(Result) ? esExportDone : esExportFail, -1);
}

void TNeoStringGrid::FindFirst(const String& S, TFindParams FindParams, TPoint& Result) {
  Find(TPoint{-1, -1}, S, Result, FindParams);
  St().FSearchCell = Result;
}

void TNeoStringGrid::FindNext(TPoint& Result) {
  const String text = St().FSearchCache;
  Find(St().FSearchCell, text, Result, St().FFindParams);
  St().FSearchCell = Result;
}

void TNeoStringGrid::FindAll(const String& S, TFindParams FindParams, TPoint& Result, Integer& NumResults) {
  NumResults = 0;
  ExportNotification(esExportStart, -1);
  {
    // The first match and the count in one walk over the cells.
    BeginUpdate();
    const auto done = ScopeExit([this] { EndUpdate(); });
    FindCell(TPoint{-1, -1}, S, Result, FindParams - fnAutoGoto, false, String(), &NumResults);
  }
  const TPoint first = Result;
  if (FindParams.Contains(fnAutoGoto) && !IsNoCell(first)) {
    St().GotoFoundCell(first, FindParams);
    St().AfterFindGoto();
  }
  ExportNotification(IsNoCell(first) ? esExportDone : esExportFail, -1);
}

Integer TNeoStringGrid::Replace(const String& OrigStr, const String& NewStr, TFindParams FindParams) {
  // An empty text would find the empty cells, which hold nothing to replace.
  if (OrigStr.empty()) return 0;
  Integer count = 0;
  // One update around the whole walk: the grid is drawn again once at the end, not after every
  // cell found (a million of them would each redraw the window).
  BeginUpdate();
  const auto endUpdate = ScopeExit([this] { EndUpdate(); });
  // The changed cells are one undo step: a sequence opened at the first change.
  TNeoGridUndoRedo* undo = GetUndoRedo();
  bool sequence = false;
  const auto close = ScopeExit([&] {
    if (sequence) undo->StopSequence();
  });
  const bool realRow = FindParams.Contains(fnIncludeHiddenRows);
  const String upperOrig = AnsiUpperCase(OrigStr);
  // The text of a cell found and the text it becomes: one buffer each for the whole walk.
  String stored, changed;
  const auto replaceAt = [&](TPoint Hit) {
    // The stored text is changed, never the shown one: a display hook or a number format would
    // otherwise be written into the cell.
    const Integer col = FindParams.Contains(fnIncludeHiddenColumns) ? Hit.x : DisplToRealCol(Hit.x);
    const Integer row = realRow ? RealToDisplRow(Hit.y) : Hit.y;
    const bool hidden = realRow && IsHiddenRow(Hit.y);
    if (hidden) {
      stored = GetGridCellsEx(col, Hit.y);
    } else {
      // A covered cell of a merge shows its base cell's text, and SetCellEx writes there: the
      // base's text is the one changed, never the covered cell's own (hidden) text.
      const TPoint base = BaseCell(col, row);
      stored.assign(CellView(base.x, base.y));
    }
    if (!ReplaceIgnoringCase(stored, upperOrig, NewStr, changed) || changed == stored) return;
    // The step names each cell by real row, a hidden one too.
    if (undo && !sequence) {
      undo->StartSequence();
      sequence = true;
    }
    if (undo) undo->RegisterChange(col, realRow ? Hit.y : DisplToRealRow(row), stored, changed);
    if (hidden) SetGridCellsEx(col, Hit.y, changed);
    else SetCellEx(col, row, changed);
    if (GetShowModified()->GetEnabled()) SetRowModified(realRow ? Hit.y : DisplToRealRow(row), true);
    ++count;
  };
  if (FindParams.Contains(fnAutoGoto)) {
    // Each cell found becomes the current one: one search after the other from the last hit.
    TPoint hit{-1, -1};
    for (TPoint from{-1, -1};; from = hit) {
      Find(from, OrigStr, hit, FindParams);
      if (IsNoCell(hit)) break;
      replaceAt(hit);
    }
    return count;
  }
  // Otherwise one walk over the cells does the same, the cells found changed on the way; a
  // descendant is told what one search after the other from the last hit would tell it.
  ExportNotification(esExportStart, -1);
  const Integer currentRow = GetRow();
  St().FFindBusy = true;
  const auto idle = ScopeExit([this] { St().FFindBusy = false; });
  TState::TFindArea a;
  if (a.Begin(*this, TPoint{-1, -1}, OrigStr, FindParams, false, String())) {
    a.EachMatch = [&](Integer ACol, Integer ARow) {
      St().FSearchCell = TPoint{ACol, ARow};
      replaceAt(TPoint{ACol, ARow});
      ExportNotification(esExportFail, -1);
    };
    TPoint first{-1, -1};
    a.Walk(St(), first, nullptr);
    ExportNotification(esExportFindRow, currentRow);
  }
  ExportNotification(esExportDone, -1);
  return count;
}

// ---------------------------------------------------------------------------------------------
// The row search
// ---------------------------------------------------------------------------------------------
bool TNeoStringGrid::TState::MultiRowMatches(Integer ARow) {
  for (std::size_t i = 0; i < FConditions.size(); ++i) {
    const Integer col = FColumns[i];
    const String text = FIgnoreHTMLMulti ? Grid->GetStrippedCell(col, ARow) : Grid->GetFormattedCell(col, ARow);
    if (!EvalFilterOperand(FConditions[i], text, FCase[i])) return false;
  }
  return true;
}

Integer TNeoStringGrid::FindMulti(const std::vector<String>& Conditions, const std::vector<Integer>& Columns,
                                  const std::vector<NeoGrid::TSearchType>& SearchTypes,
                                  const std::vector<bool>& CaseSensitive, bool IgnoreHTML, bool AutoGoto) {
  const std::size_t n = Conditions.size();
  if (Columns.size() != n || SearchTypes.size() != n || CaseSensitive.size() != n)
    throw Exception(u"Array size of parameters not matching");
  const Integer allCols = GetColCount() + NumHiddenColumns();
  for (Integer c : Columns)
    if (c < 0 || c >= allCols) throw Exception(u"Invalid column %d", {c});
  std::vector<String> conditions;
  conditions.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    String c = Conditions[i];
    if (c.find(u' ') != String::npos) c = u"\"" + c + u"\"";
    switch (SearchTypes[i]) {
      case NeoGrid::stStartsWith: c = c + u"*"; break;
      case NeoGrid::stEndsWith: c = u"*" + c; break;
      case NeoGrid::stContains: c = u"*" + c + u"*"; break;
      case NeoGrid::stEqual: break;
      case NeoGrid::stNotEqual: c = u"!" + c; break;
      case NeoGrid::stNotContains: c = u"!*" + c + u"*"; break;
    }
    conditions.push_back(std::move(c));
  }
  St().FConditions = std::move(conditions);
  St().FColumns = Columns;
  St().FCase = CaseSensitive;
  St().FIgnoreHTMLMulti = IgnoreHTML;
  St().FSearchCell = TPoint{0, -1};
  const Integer last = GetRowCount() - St().FFixedFooters - 1;
  for (Integer r = GetFixedRows(); r <= last; ++r) {
    if (!St().MultiRowMatches(r)) continue;
    St().FSearchCell = TPoint{0, r};
    if (AutoGoto) SetRowEx(r);
    return r;
  }
  return -1;
}

Integer TNeoStringGrid::FindMultiNext() {
  const Integer last = GetRowCount() - St().FFixedFooters - 1;
  for (Integer r = std::max(St().FSearchCell.y + 1, GetFixedRows()); r <= last; ++r) {
    if (!St().MultiRowMatches(r)) continue;
    St().FSearchCell = TPoint{0, r};
    return r;
  }
  return -1;
}
