// TNeoStringGrid: filtering: the row test, taking failing rows away, and the lists of values a
// column filters on.
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/data/NeoFilter.h"
#include "lib/grid/data/NeoLevelRowsInternal.h"
#include "lib/grid/data/NeoGridSorter.h"
#include "lib/grid/core/NeoStringGridRoutinesInternal.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/gridutil/NeoGridUtilFilter.h"
#include "lib/gridutil/NeoGridUtilText.h"
#include "lib/render/NeoHTMLText.h"
#include "platform/rtl/CharLanes.h"
#include "platform/rtl/LinearSearch.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/UnicodeCase.h"

namespace {

// fmLiteral: without '|' the text equals the condition (a lone pair of double quotes: the text is
// empty); with '|' it equals one of the parts, case-sensitively.
bool MatchLiteral(StringView Condition, StringView Text) {
  if (Condition.find(u'|') == StringView::npos) return Condition == u"\"\"" ? Text.empty() : Text == Condition;
  for (std::size_t start = 0;;) {
    const std::size_t bar = Condition.find(u'|', start);
    if (Condition.substr(start, bar - start) == Text) return true;
    if (bar == StringView::npos) return false;
    start = bar + 1;
  }
}

// Whether the Length units of Text from At, their ASCII letters upper-cased (as UpperCase does),
// equal those of UpperPattern.
bool AsciiUpperRunEquals(StringView Text, std::size_t At, StringView UpperPattern, std::size_t Length) {
  for (std::size_t k = 0; k < Length; ++k) {
    if (AsciiUpper(Text[At + k]) != UpperPattern[k]) return false;
  }
  return true;
}

// UpperCase(Text).find(UpperPattern) != npos, without the upper-cased copy.
bool AsciiUpperContains(StringView Text, StringView UpperPattern) {
  for (std::size_t i = 0; i + UpperPattern.size() <= Text.size(); ++i)
    if (AsciiUpperRunEquals(Text, i, UpperPattern, UpperPattern.size())) return true;
  return false;
}

// The whole-row test: Text ASCII-upper-cased holds Condition (upper-cased already), or with
// FromStart starts with it or holds AfterSeparator (the separator followed by the condition).
bool MatchRowText(StringView Text, StringView Condition, StringView AfterSeparator, bool FromStart) {
  if (!FromStart) return AsciiUpperContains(Text, Condition);
  return (Condition.size() <= Text.size() && AsciiUpperRunEquals(Text, 0, Condition, Condition.size())) ||
         AsciiUpperContains(Text, AfterSeparator);
}

// Whether the whole-row test of Condition, when not bound to the start, can be made on each cell's
// text alone (TCellScan): no match can take in a separator (a comma, a line break), a blank that
// trimming the row takes away, a pair-encoded character or one that folding may change. Then the
// row holds the condition exactly when one of its cells does.
bool MatchesWithinCells(StringView Condition) {
  return std::all_of(Condition.begin(), Condition.end(),
                     [](Char C) { return C > u' ' && C < 0xC0 && C != u',' && C != u'|'; });
}

// The test of one cell's text for a whole-row condition that matches within cells: whether the
// text, ASCII-upper-cased, holds the condition as the row text would, read up to the first match.
// Each character below 256 is looked up in a table of what it may start: a match, the general
// test (a pair-encoded character; with Fold, one that folding may change), or nothing. Texts are
// looked at a block of units at a time first: most hold nothing that starts anything.
class TCellScan {
public:
  enum THeld : std::uint8_t { hdNo, hdYes, hdGeneral };   // hdGeneral: the text needs the general test

  // UpperCondition: not empty, see MatchesWithinCells.
  TCellScan(StringView UpperCondition, bool Fold)
      : FCondition(UpperCondition), FAbove(Fold ? ckGeneral : ckNone), FFold(Fold),
        FFirstEitherCase(charlanes::Splat(static_cast<Char>(UpperCondition[0] | 0x20))) {
    FKinds.fill(ckNone);
    if (Fold) std::fill(FKinds.begin() + 0xC0, FKinds.end(), ckGeneral);
    FKinds[u'|'] = ckGeneral;
    const Char first = FCondition[0];
    FKinds[first] = ckFirst;
    if (first >= u'A' && first <= u'Z') FKinds[first + 32] = ckFirst;
  }

  // Whether Text holds the condition; hdGeneral when a character before the first match asks for
  // the general test. Text's data must be readable for Lanes units even when it is shorter (a
  // text of the cell store, see TCellStore::TRowCursor::ReadableUnits).
  THeld Holds(StringView Text) const {
    if (!Marked(Text)) return hdNo;
    const std::size_t n = Text.size(), m = FCondition.size();
    for (std::size_t i = 0; i < n; ++i) {
      const Char c = Text[i];
      const TKind kind = c < 256 ? FKinds[c] : FAbove;
      if (kind == ckNone) continue;
      if (kind == ckFirst) {
        if (i + m <= n && AsciiUpperRunEquals(Text, i + 1, StringView(FCondition).substr(1), m - 1)) return hdYes;
      } else if (c != u'|' || (i + 1 < n && Text[i + 1] == u'\\')) {
        return hdGeneral;
      }
    }
    return hdNo;
  }

private:
  enum TKind : std::uint8_t { ckNone, ckFirst, ckGeneral };

  // Whether Text may hold a character that starts something (see FKinds), tested a block of
  // Lanes units at a time, the last block perhaps overlapping the one before (a shorter text: its
  // block masked to its length): the first character in either case (and, harmlessly, the unit
  // 0x20 away from it), '|', and with Fold every unit from U+00C0 on.
  bool Marked(StringView Text) const {
    using namespace charlanes;
    const std::size_t n = Text.size();
    const auto marked = [this](const Char* At) {
      const TLanes block = Load(At);
      TLanes hits = ((block | Splat(0x20)) == FFirstEitherCase) | (block == Splat(u'|'));
      if (FFold) hits |= block > Splat(0xBF);
      return Mask(hits);
    };
    if (n <= Lanes) return n > 0 && (marked(Text.data()) & FirstLanes(n)) != 0;
    for (std::size_t i = 0; i + Lanes < n; i += Lanes)
      if (marked(Text.data() + i) != 0) return true;
    return marked(Text.data() + n - Lanes) != 0;
  }

  String FCondition;
  std::array<TKind, 256> FKinds;
  TKind FAbove;   // of every character from 256 on
  bool FFold;
  charlanes::TLanes FFirstEitherCase;   // the first character with bit 0x20 set, in every lane
};

// The test of one cell's stored text for an expression that is one plain "*text*" operand
// (PlainInfixOf) whose characters all lie above the blank, so that trimming the text changes no
// answer: whether the text holds the infix as MatchCompiled looks for it, read in place. A text
// holding a unit that asks for more is left to the general test: '|' (pair-encoded characters),
// for a shown text '<' (markup) and the empty text (the column's format), and without case any
// unit from U+0080 on (only ASCII upper-cases as A-Z for a-z). Each block of units is tested for
// those and for the infix's first character at once; only the places where that stands are
// compared with the whole infix.
class TInfixScan {
public:
  // Whether a scan can answer for Plain.
  static bool Fits(const TPlainInfix& Plain) {
    return !Plain.Infix.empty() && std::all_of(Plain.Infix.begin(), Plain.Infix.end(), [&](Char C) {
      return C > u' ' && (Plain.CaseSensitive || (C < 0x80 && AsciiUpper(C) == C));
    });
  }

  // Plain: see Fits. Shown: the texts are those a cell shows (fcVirtual).
  TInfixScan(const TPlainInfix& Plain, bool Shown)
      : FInfix(Plain.Infix), FCaseSensitive(Plain.CaseSensitive), FShown(Shown), FNegate(Plain.Negate) {
    const Char first = FInfix.front();
    const Char caseBit = !FCaseSensitive && first >= u'A' && first <= u'Z' ? 0x20 : 0;
    FFirstBit = charlanes::Splat(caseBit);
    FFirst = charlanes::Splat(static_cast<Char>(first | caseBit));
  }

  bool Negate() const { return FNegate; }

  // Whether Text holds the infix; hdGeneral when it holds a unit that asks for the general test.
  // Text's data must be readable for Lanes units even when it is shorter (a text of the cell
  // store, see TCellStore::TRowCursor::ReadableUnits).
  TCellScan::THeld Holds(StringView Text) const {
    using namespace charlanes;
    const std::size_t n = Text.size(), m = FInfix.size();
    if (n == 0) return FShown ? TCellScan::hdGeneral : TCellScan::hdNo;
    const Char* const text = Text.data();
    if (n <= Lanes) {
      const TMarks marks = Marks(text);
      if ((marks.Others & FirstLanes(n)) != 0) return TCellScan::hdGeneral;
      if (m > n) return TCellScan::hdNo;
      for (unsigned hits = marks.Firsts & FirstLanes(n - m + 1); hits != 0; hits = WithoutLowestLane(hits))
        if (StandsAt(text + LowestLane(hits))) return TCellScan::hdYes;
      return TCellScan::hdNo;
    }
    unsigned firsts = 0;
    for (std::size_t i = 0;; i += Lanes) {
      const TMarks marks = Marks(text + std::min(i, n - Lanes));
      if (marks.Others != 0) return TCellScan::hdGeneral;
      firsts |= marks.Firsts;
      if (i + Lanes >= n) break;
    }
    if (firsts == 0 || m > n) return TCellScan::hdNo;
    // Every place in turn while the comparisons stay within the budget; a text where the infix
    // almost stands everywhere then goes to the general test, whose search takes linear time.
    std::size_t budget = LinearSearchBudget(n);
    for (std::size_t i = 0; i + m <= n; ++i) {
      if (!FirstAt(text[i])) continue;
      if (StandsAt(text + i)) return TCellScan::hdYes;
      budget -= std::min(budget, m);
      if (budget == 0) return TCellScan::hdGeneral;
    }
    return TCellScan::hdNo;
  }

private:
  struct TMarks {
    unsigned Firsts;   // the lanes holding the infix's first character (without case: in either case)
    unsigned Others;   // the lanes holding a unit that asks for the general test
  };

  TMarks Marks(const Char* From) const {
    using namespace charlanes;
    const TLanes block = Load(From);
    TLanes others = block == Splat(u'|');
    if (FShown) others |= block == Splat(u'<');
    if (!FCaseSensitive) others |= block > Splat(0x7F);
    return {Mask((block | FFirstBit) == FFirst), Mask(others)};
  }

  bool FirstAt(Char C) const { return (C | FFirstBit[0]) == FFirst[0]; }

  // Whether the infix stands at Place, at least its length before the text's end (without case
  // the text is ASCII there).
  bool StandsAt(const Char* Place) const {
    for (std::size_t k = 0; k < FInfix.size(); ++k)
      if ((FCaseSensitive ? Place[k] : AsciiUpper(Place[k])) != FInfix[k]) return false;
    return true;
  }

  String FInfix;
  bool FCaseSensitive, FShown, FNegate;
  // In every lane: the bit a unit is compared to the first character without (that of small
  // letters for a capital without case, none otherwise), and the first character with that bit.
  charlanes::TLanes FFirstBit, FFirst;
};

// Whether the whole-row text holds column ACol's cell: with WholeLines every column's, otherwise
// those outside IgnoreColumns.
bool InRowText(const TNeoStringGrid& Grid, Integer ACol, bool WholeLines) {
  return WholeLines || !Grid.IsIgnoredColumn(ACol);
}

// What the whole-row text puts with each of its cells: CR LF after it, or a comma before it. The
// lengths are given: the row test asks for them at every cell of a million rows.
StringView RowSeparator(bool WholeLines) { return WholeLines ? StringView(u"\r\n", 2) : StringView(u",", 1); }

// The whole-row text of display row ARow (stored texts) appended to Text (InRowText, RowSeparator).
void AppendRowText(const TNeoStringGrid& Grid, Integer ARow, bool WholeLines, String& Text) {
  for (Integer c = 0, count = Grid.GetColCount(); c < count; ++c) {
    if (!InRowText(Grid, c, WholeLines)) continue;
    if (!WholeLines) Text += RowSeparator(WholeLines);
    Text += Grid.CellView(c, ARow);
    if (WholeLines) Text += RowSeparator(WholeLines);
  }
}

// Prefix and suffix off the text: the prefix when the text starts with it, the suffix when its
// first occurrence ends the text.
void StripAffixes(StringView& Text, StringView Prefix, StringView Suffix) {
  if (!Prefix.empty() && Text.starts_with(Prefix)) Text.remove_prefix(Prefix.size());
  if (Suffix.empty()) return;
  const std::size_t at = Text.find(Suffix);
  if (at != StringView::npos && at + Suffix.size() == Text.size()) Text.remove_suffix(Suffix.size());
}

// Text kept in Buffer, and a view of it.
StringView Hold(String& Buffer, String Text) {
  Buffer = std::move(Text);
  return Buffer;
}

// Text without the characters <= ' ' at either end (as Trim).
StringView TrimmedView(StringView Text) {
  while (!Text.empty() && Text.front() <= u' ') Text.remove_prefix(1);
  while (!Text.empty() && Text.back() <= u' ') Text.remove_suffix(1);
  return Text;
}

// What in a text changes how the row test reads it.
struct TTextMarks {
  bool Markup = false;   // "</": the text is shown as plain text
  bool Pairs = false;    // "|\": pair-encoded characters
};

// Whether Text holds '<' or '|', the characters c with (c | 0x40) == '|', tested a block at a time;
// the last block may overlap the one before it.
inline bool HoldsMarkCharacter(StringView Text) {
  using namespace charlanes;
  const std::size_t n = Text.size();
  if (n < Lanes) {
    for (const Char c : Text)
      if ((c | 0x40) == u'|') return true;
    return false;
  }
  const TLanes bit = Splat(0x40), bar = Splat(u'|');
  const auto marked = [&](std::size_t At) { return Mask((Load(Text.data() + At) | bit) == bar) != 0; };
  for (std::size_t i = 0; i + Lanes < n; i += Lanes)
    if (marked(i)) return true;
  return marked(n - Lanes);
}

// Both marks of a text that holds '<' or '|'.
[[gnu::noinline]] TTextMarks FindMarkPairs(StringView Text) {
  TTextMarks marks;
  for (std::size_t i = 1; i < Text.size(); ++i) {
    if (Text[i - 1] == u'<') marks.Markup = marks.Markup || Text[i] == u'/';
    if (Text[i - 1] == u'|') marks.Pairs = marks.Pairs || Text[i] == u'\\';
  }
  return marks;
}

// Both marks of a text; only a text holding '<' or '|' is looked at closely.
inline TTextMarks FindMarks(StringView Text) { return HoldsMarkCharacter(Text) ? FindMarkPairs(Text) : TTextMarks(); }

// One filter item as the row test reads it, taken from the item once for many rows.
struct TItemTest {
  const TFilterData* Item = nullptr;
  std::uint64_t Revision = 0;   // the item's when it was read
  bool Enabled = false;
  TFilterCells Data = fcVirtual;
  Integer Column = 0;
  TFilterOperation Operation = foSHORT;
  bool RemoveAccented = false;
  TFilterMethod Method = fmExpression;
  // Folded with RemoveAccented; with fcRow upper-cased, and also after a line break and a comma.
  String Condition, AfterLine, AfterComma;
  String Prefix, Suffix;
  std::optional<TCompiledFilter> Compiled;   // an expression that is not empty
  std::optional<TCellScan> CellScan;         // fcRow, a condition that matches within cells
  std::optional<TInfixScan> InfixScan;       // a cell's text as it is, a plain "*text*" expression
  bool Failing = false;                      // reading the condition raised: no row matches
  // The joined result can no longer change once it is false (this and every later enabled item
  // joins with foAND), or once it is true (every one joins with foOR).
  bool FalseStays = false, TrueStays = false;

  // Whether the text of the row (trimmed, folded and decoded) meets the condition.
  bool Matches(StringView Text, StringView Prefix, StringView Suffix, bool WholeLines, bool FromStart) const {
    if (Data == fcRow) return MatchRowText(Text, Condition, WholeLines ? AfterLine : AfterComma, FromStart);
    if (!Prefix.empty() || !Suffix.empty()) StripAffixes(Text, Prefix, Suffix);
    if (Condition.empty()) return true;
    if (Method == fmLiteral) return MatchLiteral(Condition, Text);
    return MatchCompiled(*Compiled, Text);
  }
};

TItemTest ReadItem(const TFilterData& Item) {
  TItemTest test;
  test.Item = &Item;
  test.Revision = Item.GetRevision();
  test.Enabled = Item.GetEnabled();
  test.Data = Item.GetData();
  test.Column = Item.GetColumn();
  test.Operation = Item.GetOperation();
  test.RemoveAccented = Item.GetRemoveAccented();
  test.Method = Item.GetMethod();
  test.Prefix = Item.GetPrefix();
  test.Suffix = Item.GetSuffix();
  try {
    test.Condition = test.RemoveAccented ? FoldToLatin1(Item.GetCondition()) : Item.GetCondition();
    if (test.Data == fcRow) {
      test.Condition = UpperCase(test.Condition);
      test.AfterLine = u"\n" + test.Condition;
      test.AfterComma = u"," + test.Condition;
      if (!test.Condition.empty() && MatchesWithinCells(test.Condition)) test.CellScan.emplace(test.Condition, test.RemoveAccented);
    } else if (test.Method == fmExpression && !test.Condition.empty()) {
      test.Compiled = CompileFilterExpression(test.Condition, Item.GetCaseSensitive());
      const std::optional<TPlainInfix> plain = PlainInfixOf(*test.Compiled);
      const bool asItIs = (test.Data == fcNormal || test.Data == fcVirtual) && !test.RemoveAccented &&
                          test.Prefix.empty() && test.Suffix.empty();
      if (asItIs && plain && TInfixScan::Fits(*plain)) test.InfixScan.emplace(*plain, test.Data == fcVirtual);
    }
  } catch (const Exception&) {
    test.Failing = true;
  }
  return test;
}

bool JoinResult(TFilterOperation Operation, bool Result, bool Match) {
  switch (Operation) {
    case foSHORT:
    case foNONE: return Match;
    case foAND: return Result && Match;
    case foXOR: return Result != Match;
    case foOR: return Result || Match;
  }
  return Match;
}

// What the grid does to the texts of a row: whether anything changes the shown text of a cell
// without cell properties (text events, links), and how whole-row texts are made and matched.
struct TRowSettings {
  bool ShownIsStored = false;
  bool WholeLines = false;
  bool FromStart = false;
};

TRowSettings ReadRowSettings(const TNeoStringGrid& Grid) {
  return {!Grid.OnGetDisplText && !Grid.OnGetDisplWideText && !Grid.GetURLShowInText(),
          Grid.GetIgnoreColumns()->GetCount() == 0, Grid.GetNarrowDownFromStart()};
}

// Where an item's text comes from: the cell's stored text, read in place; the stored text unless
// the cell has properties (which may change what it shows); the row's stored texts joined
// (AppendRowText); the grid's FilterCellText.
enum TTextSource { tsStored, tsStoredWithoutProperties, tsRow, tsGrid };

// The items of a filter and the grid's settings read for the row test, with a cursor over the
// stored rows that reads the texts of a row once it has found the row. Nothing of them changes
// unless code outside the row test runs (an event, a virtual call): whoever calls out marks the
// test Stale, and Refresh then reads again what changed (the filter may change between two rows or
// even within one).
class TRowTest {
public:
  const std::vector<TItemTest>& Items() const { return FItems; }
  const TRowSettings& Row() const { return FRow; }

  // Code outside the row test may have run: the cursors let go of the store at once, the rest is
  // read again by the next Refresh.
  void Stale() {
    FStale = true;
    if (FCursor) FCursor->Reset();
  }

  // Nothing the row test holds is read again unless it is Stale.
  void Refresh(const TNeoStringGrid& Grid, const TFilter& Filter) {
    if (!FStale) return;
    if (!Current(Filter)) ReadAgain(Filter);
    FRow = ReadRowSettings(Grid);
    const bool cellProps = Grid.FHasCellProps;
    FSources.clear();
    FRowColumns.clear();
    FCursor.emplace(Grid.RowCursor());
    FFirstColumn = std::numeric_limits<Integer>::max();
    FLastColumn = -1;
    const auto reads = [this](Integer ACol) {
      FFirstColumn = std::min(FFirstColumn, ACol);
      FLastColumn = std::max(FLastColumn, ACol);
    };
    FInPlace = true;
    bool wholeRow = false;
    for (const TItemTest& test : FItems) {
      TTextSource source = tsGrid;
      if (test.Data == fcNormal) source = tsStored;
      if (test.Data == fcVirtual && FRow.ShownIsStored) source = cellProps ? tsStoredWithoutProperties : tsStored;
      if (test.Data == fcRow) source = tsRow;
      FSources.push_back({source, test.Column});
      if (test.Enabled && source != tsRow) reads(test.Column);
      wholeRow = wholeRow || source == tsRow;
      const bool inPlace = source == tsRow ? test.Condition.empty() || (test.CellScan && !FRow.FromStart)
                                           : source == tsStored && !test.RemoveAccented;
      FInPlace = FInPlace && (!test.Enabled || inPlace);
    }
    FOnlyRowItem = OnlyRowItem();
    FOnlyCellItem = OnlyCellItem();
    // The cells the whole-row text is made of (AppendRowText).
    for (Integer c = 0, count = wholeRow ? Grid.GetColCount() : 0; c < count; ++c)
      if (InRowText(Grid, c, FRow.WholeLines)) {
        FRowColumns.push_back(c);
        reads(c);
      }
    FStale = false;
  }

  // The test of row ARow when every enabled item reads its cell's stored text as it is, or tests
  // the whole row cell by cell (MatchesWithinCells), and none of the texts asks for more (a shown
  // text that is empty or markup, pair-encoded characters, accents to fold): the answer without
  // calling the grid. None when the row needs the general test, which then reads the row again
  // from its start (reading in place has no effects).
  std::optional<bool> MatchInPlace(Integer ARow) {
    if (!FInPlace) return std::nullopt;
    // A pass tests rows in ascending order: the texts of the rows ahead start loading meanwhile.
    FCursor->ReadAhead(ARow, FFirstColumn, FLastColumn);
    FCursor->Seek(ARow);
    bool result = true;
    try {
      for (std::size_t i = 0, count = FItems.size(); i < count; ++i) {
        const TItemTest& item = FItems[i];
        if (!item.Enabled) continue;
        const bool settled = result ? item.TrueStays : item.FalseStays;
        if (settled && (item.Data == fcNormal || item.Data == fcRow)) continue;
        if (item.Data == fcRow) {
          const TCellScan::THeld held = RowHolds(item);
          if (held == TCellScan::hdGeneral) return std::nullopt;
          const bool match = held == TCellScan::hdYes && !item.Failing;
          result = JoinResult(item.Operation, result, match);
          if (item.Operation == foSHORT && !match) break;
          continue;
        }
        const StringView t = FCursor->Text(FSources[i].Column);
        const bool shown = item.Data == fcVirtual;
        if (shown && t.empty()) return std::nullopt;
        if (const TTextMarks marks = FindMarks(t); marks.Pairs || (shown && marks.Markup)) return std::nullopt;
        if (settled) continue;
        const bool match =
            !item.Failing && item.Matches(TrimmedView(t), item.Prefix, item.Suffix, FRow.WholeLines, FRow.FromStart);
        result = JoinResult(item.Operation, result, match);
        if (item.Operation == foSHORT && !match) break;
      }
    } catch (const Exception&) {
      return std::nullopt;
    }
    return result;
  }

  // The rows First .. Last-1 tested in place one after the other (see MatchInPlace), each one that
  // fails handed to Fail, until a row needs the general test: the row the run stopped at, Last
  // when none did. Nothing outside the row test runs meanwhile. A filter of one whole-row item
  // (a narrowing down on the whole row) goes from one row's cells to the next, a filter of one
  // item tested by its infix (a narrowing down on a column) from one row's cell to the next.
  template <class TFail>
  Integer MatchRunInPlace(Integer First, Integer Last, TFail&& Fail) {
    if (!FInPlace) return First;
    if (FOnlyCellItem) {
      const TItemTest& item = FItems[*FOnlyCellItem];
      const TInfixScan& scan = *item.InfixScan;
      const Integer column = FSources[*FOnlyCellItem].Column;
      // The row's result, the item joined to the start's true, when the cell holds the infix and
      // when it does not.
      const bool passesHeld = JoinResult(item.Operation, true, !scan.Negate());
      const bool passesNot = JoinResult(item.Operation, true, scan.Negate());
      grids::TCellStore::TRowCursor& cursor = *FCursor;
      for (Integer r = First; r < Last; ++r) {
        cursor.ReadAhead(r, FFirstColumn, FLastColumn);
        cursor.Seek(r);
        const TCellScan::THeld held = scan.Holds(cursor.Text(column));
        if (held == TCellScan::hdGeneral) return r;
        if (!(held == TCellScan::hdYes ? passesHeld : passesNot)) Fail(r);
      }
      return Last;
    }
    if (FOnlyRowItem) {
      const TItemTest& item = FItems[*FOnlyRowItem];
      // The row's result, the item joined to the start's true, when the row holds the condition
      // and when it does not.
      const bool passesHeld = JoinResult(item.Operation, true, !item.Failing);
      const bool passesNot = JoinResult(item.Operation, true, false);
      grids::TCellStore::TRowCursor& cursor = *FCursor;
      for (Integer r = First; r < Last; ++r) {
        cursor.ReadAhead(r, FFirstColumn, FLastColumn);
        cursor.Seek(r);
        const TCellScan::THeld held = RowHolds(item);
        if (held == TCellScan::hdGeneral) return r;
        if (!(held == TCellScan::hdYes ? passesHeld : passesNot)) Fail(r);
      }
      return Last;
    }
    for (Integer r = First; r < Last; ++r) {
      const std::optional<bool> match = MatchInPlace(r);
      if (!match) return r;
      if (!*match) Fail(r);
    }
    return Last;
  }

  TTextSource Source(std::size_t Index) const { return FSources[Index].Source; }
  // The stored text of item Index's column in row ARow.
  StringView StoredText(std::size_t Index, Integer ARow) {
    FCursor->Seek(ARow);
    return FCursor->Text(FSources[Index].Column);
  }
  // The whole-row text of row ARow, in a buffer the test keeps for every row.
  StringView RowText(const TNeoStringGrid& Grid, Integer ARow) {
    FRowText.clear();
    AppendRowText(Grid, ARow, FRow.WholeLines, FRowText);
    return FRowText;
  }

private:
  // Whether a cell of row ARow holds Item's condition (MatchesWithinCells): the whole-row test's
  // answer while every cell reads as stored. hdGeneral when a cell asks for the general test
  // (TCellScan), or the accents are to be folded and the row text is longer than folding keeps.
  // The row is the one the cursor found last.
  TCellScan::THeld RowHolds(const TItemTest& Item) {
    if (Item.Condition.empty()) return TCellScan::hdYes;
    static_assert(grids::TCellStore::TRowCursor::ReadableUnits >= charlanes::Lanes);
    const TCellScan& scan = *Item.CellScan;
    const std::size_t separator = RowSeparator(FRow.WholeLines).size();
    std::size_t length = 0;   // of the row text so far
    for (const Integer c : FRowColumns) {
      const StringView t = FCursor->Text(c);
      if (Item.RemoveAccented) {
        length += t.size() + separator;
        if (length > MaxFolded) return TCellScan::hdGeneral;
      }
      if (const TCellScan::THeld held = scan.Holds(t); held != TCellScan::hdNo) return held;
    }
    return TCellScan::hdNo;
  }

  // The index of the only enabled item.
  std::optional<std::size_t> OnlyItem() const {
    std::optional<std::size_t> only;
    for (std::size_t i = 0; i < FItems.size(); ++i) {
      if (!FItems[i].Enabled) continue;
      if (only) return std::nullopt;
      only = i;
    }
    return only;
  }

  // The index of the only enabled item when that is a whole-row item tested cell by cell.
  std::optional<std::size_t> OnlyRowItem() const {
    const std::optional<std::size_t> only = OnlyItem();
    if (!only || FSources[*only].Source != tsRow) return std::nullopt;
    const TItemTest& item = FItems[*only];
    return item.Condition.empty() || item.CellScan ? only : std::nullopt;
  }

  // The index of the only enabled item when that reads its cell's stored text and is tested by
  // its infix (TInfixScan).
  std::optional<std::size_t> OnlyCellItem() const {
    const std::optional<std::size_t> only = OnlyItem();
    if (!only || FSources[*only].Source != tsStored) return std::nullopt;
    const TItemTest& item = FItems[*only];
    return item.InfixScan && !item.Failing ? only : std::nullopt;
  }

  bool Current(const TFilter& Filter) const {
    if (FFilter != &Filter || FItems.size() != static_cast<std::size_t>(Filter.GetCount())) return false;
    auto item = Filter.begin();
    for (const TItemTest& test : FItems)
      if (test.Item != *item++ || test.Revision != test.Item->GetRevision()) return false;
    return true;
  }

  void ReadAgain(const TFilter& Filter) {
    FFilter = &Filter;
    FItems.resize(static_cast<std::size_t>(Filter.GetCount()));
    auto item = Filter.begin();
    for (TItemTest& test : FItems) {
      const auto* data = static_cast<const TFilterData*>(*item++);
      if (test.Item != data || test.Revision != data->GetRevision()) test = ReadItem(*data);
    }
    MarkSettledResults();
  }

  void MarkSettledResults() {
    bool ands = true, ors = true;
    for (auto test = FItems.rbegin(); test != FItems.rend(); ++test) {
      if (!test->Enabled) continue;
      ands = ands && test->Operation == foAND;
      ors = ors && test->Operation == foOR;
      test->FalseStays = ands;
      test->TrueStays = ors;
    }
  }

  struct TSource {
    TTextSource Source;
    Integer Column;
  };
  bool FStale = true;
  bool FInPlace = false;   // every enabled item reads its stored text, unfolded
  const TFilter* FFilter = nullptr;
  std::vector<TItemTest> FItems;
  TRowSettings FRow;
  std::vector<TSource> FSources;   // one for each item
  std::vector<Integer> FRowColumns;   // of the whole-row text's cells
  std::optional<grids::TCellStore::TRowCursor> FCursor;   // over the grid's store, once refreshed
  std::optional<std::size_t> FOnlyRowItem;   // see OnlyRowItem
  std::optional<std::size_t> FOnlyCellItem;  // see OnlyCellItem
  Integer FFirstColumn = 0, FLastColumn = -1;   // the columns the test in place reads
  String FRowText;
};

// The row test of a pass over a grid's rows, which MatchFilter uses for each of them while the pass
// lasts; outside a pass MatchFilter reads the items for the one row.
class TFilterPass {
public:
  explicit TFilterPass(const TNeoStringGrid* Grid) : FGrid(Grid), FOuter(Active) { Active = this; }
  ~TFilterPass() { Active = FOuter; }
  TFilterPass(const TFilterPass&) = delete;
  TFilterPass& operator=(const TFilterPass&) = delete;

  // The row test of the innermost pass when it is over Grid's rows.
  static TRowTest* Of(const TNeoStringGrid* Grid) { return Active && Active->FGrid == Grid ? &Active->FTest : nullptr; }
  void Stale() { FTest.Stale(); }
  // The row's answer of the test in place (see TRowTest::MatchInPlace).
  std::optional<bool> MatchInPlace(const TNeoStringGrid& Grid, const TFilter& Filter, Integer ARow) {
    FTest.Refresh(Grid, Filter);
    return FTest.MatchInPlace(ARow);
  }
  // A run of rows tested in place (see TRowTest::MatchRunInPlace).
  template <class TFail>
  Integer MatchRunInPlace(const TNeoStringGrid& Grid, const TFilter& Filter, Integer First, Integer Last, TFail&& Fail) {
    FTest.Refresh(Grid, Filter);
    return FTest.MatchRunInPlace(First, Last, std::forward<TFail>(Fail));
  }

private:
  static thread_local TFilterPass* Active;
  const TNeoStringGrid* FGrid;
  TFilterPass* FOuter;
  TRowTest FTest;
};

thread_local TFilterPass* TFilterPass::Active = nullptr;

// The text item Index of Test reads in row ARow when that is the cell's stored text as it is, with
// its marks: always with fcNormal; with fcVirtual when nothing changes what the cell shows (the
// row's settings; cell properties, which merged cells have; a node's group count) and the text is
// neither markup nor empty (which asks for the column's format). False: the grid's FilterCellText
// gives the text. (No cell has properties while the grid's FHasCellProps is off.)
bool StoredFilterText(TNeoStringGrid& Grid, TRowTest& Test, std::size_t Index, Integer ARow, StringView& Text,
                      TTextMarks& Marks) {
  switch (Test.Source(Index)) {
    case tsGrid: return false;
    case tsStoredWithoutProperties: {
      const Integer col = Test.Items()[Index].Column;
      if (Grid.HasCellProperties(col, ARow)) return false;
      if (col == 1 && Grid.GetGrouping()->GetShowGroupCount() && Grid.IsNode(ARow)) return false;
      break;
    }
    case tsRow:
      Text = Test.RowText(Grid, ARow);
      Marks = FindMarks(Text);
      return true;
    case tsStored: break;
  }
  Text = Test.StoredText(Index, ARow);
  Marks = FindMarks(Text);
  return Test.Items()[Index].Data == fcNormal || (!Text.empty() && !Marks.Markup);
}

using TAffixes = std::optional<std::pair<String, String>>;

// The row test of row ARow over Test's items, reading through CellText (the grid's FilterCellText)
// every text that is not read in place.
template <typename TCellText>
[[gnu::noinline]] bool MatchItems(TNeoStringGrid& Grid, const TFilter& Filter, TRowTest& Test, Integer ARow,
                                  const TCellText& CellText) {
  bool result = true;
  Test.Refresh(Grid, Filter);
  String buffer;
  std::size_t count = Test.Items().size();
  for (std::size_t i = 0; i < count; ++i) {
    const TItemTest* item = &Test.Items()[i];
    if (!item->Enabled) continue;
    // Once the result is settled the remaining items are not matched; their texts are still read
    // where that involves the grid's events.
    const bool settled = result ? item->TrueStays : item->FalseStays;
    if (settled && (item->Data == fcNormal || item->Data == fcRow)) continue;
    bool match = false;
    try {
      TAffixes affixes;
      StringView t;
      TTextMarks marks;
      if (!StoredFilterText(Grid, Test, i, ARow, t, marks)) {
        const TFilterData* data = item->Item;
        Test.Stale();
        t = Hold(buffer, CellText(*data, ARow, affixes));
        marks = FindMarks(t);
        // The grid's events may have changed the filter or the grid meanwhile; when this item is
        // no longer at its place the test ends with the result so far.
        Test.Stale();
        Test.Refresh(Grid, Filter);
        count = Test.Items().size();
        if (i >= count || Test.Items()[i].Item != data) break;
        item = &Test.Items()[i];
      }
      if (settled) continue;
      t = TrimmedView(t);
      if (item->RemoveAccented && !FoldsToItself(t)) {
        t = Hold(buffer, FoldToLatin1(t));
        marks = FindMarks(t);
      }
      if (marks.Pairs) t = Hold(buffer, DecodePairEncodedText(t));
      match = !item->Failing && item->Matches(t, affixes ? affixes->first : item->Prefix,
                                              affixes ? affixes->second : item->Suffix, Test.Row().WholeLines,
                                              Test.Row().FromStart);
    } catch (const Exception&) {
      match = false;
    }
    result = JoinResult(item->Operation, result, match);
    if (item->Operation == foSHORT && !match) break;
  }
  return result;
}

}  // namespace

void TNeoStringGrid::SetFilter(TFilter* Value) {
  St().FFilter->Assign(Value);
}

Integer TNeoStringGrid::TState::FilterTypeOf(Integer ACol) {
  return FFilter->HasFilterType(ACol);
}

String TNeoStringGrid::TState::FilterCellText(const TFilterData& Item, Integer ARow,
                                      std::optional<std::pair<String, String>>& Affixes) {
  const Integer col = Item.GetColumn();
  switch (Item.GetData()) {
    case fcVirtual: {
      String t = Grid->GetCellEx(col, ARow);
      if (t.find(u"</") != String::npos) t = HtmlToPlainText(t);
      if (!t.empty()) return t;
      TSortStyle style = TNeoGridSorter::StartStyle(Grid);
      auto& [prefix, suffix] = Affixes.emplace(Item.GetPrefix(), Item.GetSuffix());
      Grid->DoGetFormat(col, style, prefix, suffix);
      if (style != ssImages) return t;
      Integer index = -1;
      Grid->GetImageIdx(col, ARow, index);
      return IntToStr(index);
    }
    case fcNormal: return Grid->GetCells(col, ARow);
    case fcStripHTML: return Grid->GetStrippedCell(col, ARow);
    case fcCalculated: {
      String t;
      Grid->GetDisplayCellText(col, ARow, t);
      return t;
    }
    case fcRow: {
      String t;
      AppendRowText(*Grid, ARow, FIgnoreColumns->GetCount() == 0, t);
      return t;
    }
  }
  return String();
}

bool TNeoStringGrid::MatchFilter(Integer ARow) {
  TRowTest* const pass = TFilterPass::Of(this);
  bool result = true;
  if (St().FFilter->GetCount() > 0) {
    const auto cellText = [this](const TFilterData& Item, Integer Row, TAffixes& Affixes) {
      return St().FilterCellText(Item, Row, Affixes);
    };
    if (pass) {
      pass->Refresh(*this, *St().FFilter);
      const std::optional<bool> quick = pass->MatchInPlace(ARow);
      result = quick ? *quick : MatchItems(*this, *St().FFilter, *pass, ARow, cellText);
    } else {
      TRowTest own;
      result = MatchItems(*this, *St().FFilter, own, ARow, cellText);
    }
  }
  if (OnCustomFilter) {
    if (pass) pass->Stale();
    OnCustomFilter(this, ARow, result);
    if (pass) pass->Stale();
  }
  return result;
}

bool TNeoStringGrid::FilterRow(Integer ARow) {
  if (MatchFilter(ARow)) return false;
  if (St().FFilterType == ftSuppress)
    SuppressRow(ARow);
  else
    HideRow(DisplToRealRow(ARow));
  return true;
}

void TNeoStringGrid::TState::DoFilterProgress(SmallInt Progress) {
  if (Grid->OnFilterProgress) Grid->OnFilterProgress(Grid, Progress);
}

void TNeoStringGrid::ApplyFilter() {
  St().FFilterFixedRows = St().FFixedRowsMin;
  const Integer n = GetRowCount() - St().FFixedFooters - St().FFixedRowsMin;
  if (n <= 0) return;
  // The rows found failing, marked as the pass goes (ascending): the level's rows as they are.
  TLevelRows failing(GetRowCount());
  SmallInt progress = 0;
  {
    TFilterPass pass(this);
    // The row test holds what it read until code outside it runs; a program's MatchFilter, IsNode
    // or IsSummary may run any code between two rows.
    const bool ownRowTest =
        KeepsOwnRoutines(*this, {gridroutine::MatchFilter, gridroutine::IsNode, gridroutine::IsSummary});
    Integer counted = 0;
    for (Integer r = GetFixedRows(); r < GetRowCount() - St().FFixedFooters; ++r) {
      // With nothing to call between two rows (no handler, no progress, no node or summary row to
      // pass over), the rows are tested in place in runs, up to a row that needs the grid.
      if (ownRowTest && !OnCustomFilter && !OnFilterProgress && !(St().FFilterNormalCellsOnly && FHasCellProps)) {
        const Integer last = GetRowCount() - St().FFixedFooters;
        const Integer stop = pass.MatchRunInPlace(*this, *St().FFilter, r, last, [&](Integer R) { failing.Add(R); });
        counted += stop - r;
        r = stop;
        if (r >= last) break;
      }
      if (!ownRowTest) pass.Stale();
      // Node and summary rows are marked in their cell properties.
      if (St().FFilterNormalCellsOnly && FHasCellProps && (IsNode(r) || IsSummary(r))) continue;
      // This grid's MatchFilter with nothing to add to the test in place: the answer at once.
      std::optional<bool> quick;
      if (ownRowTest && !OnCustomFilter) quick = pass.MatchInPlace(*this, *St().FFilter, r);
      if (!(quick ? *quick : MatchFilter(r))) failing.Add(r);
      ++counted;
      if (OnFilterProgress) {
        progress = static_cast<SmallInt>(Round(static_cast<Double>(counted) / n * 100));
        // Before (a MatchFilter the event calls reads the test again) and after the event.
        pass.Stale();
        St().DoFilterProgress(progress);
        pass.Stale();
      }
    }
  }
  St().HideLevel(failing);
  St().DoFilterProgress(progress);
}
