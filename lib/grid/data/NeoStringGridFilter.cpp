// TNeoStringGrid: filtering: the row test, taking failing rows away, and the lists of values a
// column filters on.
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/data/NeoFilter.h"
#include "lib/grid/data/NeoGridSorter.h"
#include "lib/gridutil/NeoGridUtilFilter.h"
#include "lib/gridutil/NeoGridUtilText.h"
#include "lib/render/NeoHTMLText.h"
#include "platform/rtl/Math.h"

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

// The whole-row test: Text ASCII-upper-cased holds Condition (upper-cased already), or with
// FromStart starts with it or holds AfterSeparator (the separator followed by the condition).
bool MatchRowText(StringView Text, StringView Condition, StringView AfterSeparator, bool FromStart) {
  const String t = UpperCase(Text);
  if (!FromStart) return t.find(Condition) != String::npos;
  return t.starts_with(Condition) || t.find(AfterSeparator) != String::npos;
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

// Whether Text holds '<' or '|', the characters c with (c | 0x40) == '|', tested four characters
// at a time (SWAR): a lane of the word is zero exactly where one of them stands. The last word
// may overlap the one before it.
bool HoldsMarkCharacter(StringView Text) {
  constexpr std::uint64_t Ones = 0x0001000100010001, Highs = 0x8000800080008000;
  const auto marked = [&](std::size_t At) {
    std::uint64_t word;
    std::memcpy(&word, Text.data() + At, sizeof word);
    const std::uint64_t x = (word | 0x40 * Ones) ^ (u'|' * Ones);
    return ((x - Ones) & ~x & Highs) != 0;
  };
  if (Text.size() < 4) {
    for (const Char c : Text)
      if ((c | 0x40) == u'|') return true;
    return false;
  }
  for (std::size_t i = 0; i + 4 < Text.size(); i += 4)
    if (marked(i)) return true;
  return marked(Text.size() - 4);
}

// Both marks of a text; only a text holding '<' or '|' is looked at closely.
TTextMarks FindMarks(StringView Text) {
  TTextMarks marks;
  if (!HoldsMarkCharacter(Text)) return marks;
  for (std::size_t i = 1; i < Text.size(); ++i) {
    if (Text[i - 1] == u'<') marks.Markup = marks.Markup || Text[i] == u'/';
    if (Text[i - 1] == u'|') marks.Pairs = marks.Pairs || Text[i] == u'\\';
  }
  return marks;
}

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
  std::optional<TCompiledFilter> Compiled;   // an expression that is not empty
  bool Failing = false;                      // reading the condition raised: no row matches
  // The joined result can no longer change once it is false (this and every later enabled item
  // joins with foAND), or once it is true (every one joins with foOR).
  bool FalseStays = false, TrueStays = false;

  // Whether the text of the row (trimmed, folded and decoded) meets the condition.
  bool Matches(StringView Text, StringView Prefix, StringView Suffix, bool WholeLines, bool FromStart) const {
    if (Data == fcRow) return MatchRowText(Text, Condition, WholeLines ? AfterLine : AfterComma, FromStart);
    StripAffixes(Text, Prefix, Suffix);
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
  try {
    test.Condition = test.RemoveAccented ? FoldToLatin1(Item.GetCondition()) : Item.GetCondition();
    if (test.Data == fcRow) {
      test.Condition = UpperCase(test.Condition);
      test.AfterLine = u"\n" + test.Condition;
      test.AfterComma = u"," + test.Condition;
    } else if (test.Method == fmExpression && !test.Condition.empty()) {
      test.Compiled = CompileFilterExpression(test.Condition, Item.GetCaseSensitive());
    }
  } catch (const Exception&) {
    test.Failing = true;
  }
  return test;
}

// The items of a filter read for the row test; Refresh reads again what changed since (an event
// may change the filter between two rows or even within one).
class TRowTest {
public:
  const std::vector<TItemTest>& Items() const { return FItems; }

  void Refresh(const TFilter& Filter) {
    if (!Current(Filter)) ReadAgain(Filter);
  }

private:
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

  const TFilter* FFilter = nullptr;
  std::vector<TItemTest> FItems;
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

private:
  static thread_local TFilterPass* Active;
  const TNeoStringGrid* FGrid;
  TFilterPass* FOuter;
  TRowTest FTest;
};

thread_local TFilterPass* TFilterPass::Active = nullptr;

// What the grid does to the texts of a row: whether anything changes the shown text of a cell
// without cell properties (text events, links), and how whole-row texts are made and matched.
struct TRowSettings {
  bool ShownIsStored;
  bool WholeLines;
  bool FromStart;
};

TRowSettings ReadRowSettings(const TNeoStringGrid& Grid) {
  return {!Grid.OnGetDisplText && !Grid.OnGetDisplWideText && !Grid.GetURLShowInText(),
          Grid.GetIgnoreColumns()->GetCount() == 0, Grid.GetNarrowDownFromStart()};
}

// The text Test reads in row ARow when that is the cell's stored text as it is, with its marks:
// always with fcNormal; with fcVirtual when nothing changes what the cell shows (the row's
// settings; cell properties, which merged cells have; a node's group count) and the text is
// neither markup nor empty (which asks for the column's format). False: the grid's FilterCellText
// gives the text. (No cell has properties while the grid's FHasCellProps is off.)
bool StoredFilterText(TNeoStringGrid& Grid, const TItemTest& Test, Integer ARow, const TRowSettings& Row,
                      StringView& Text, TTextMarks& Marks) {
  const Integer col = Test.Column;
  if (Test.Data != fcNormal &&
      (Test.Data != fcVirtual || !Row.ShownIsStored ||
       (Grid.FHasCellProps && (Grid.HasCellProperties(col, ARow) ||
                               (col == 1 && Grid.GetGrouping()->GetShowGroupCount() && Grid.IsNode(ARow))))))
    return false;
  Text = Grid.CellView(col, ARow);
  Marks = FindMarks(Text);
  return Test.Data == fcNormal || (!Text.empty() && !Marks.Markup);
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

}  // namespace

TFilter* TNeoStringGrid::GetFilter() {
  if (!FFilter) FFilter = std::make_shared<TFilter>(this);
  return FFilter.get();
}

void TNeoStringGrid::SetFilter(TFilter* Value) {
  GetFilter()->Assign(Value);
}

Integer TNeoStringGrid::FilterTypeOf(Integer ACol) {
  return FFilter ? FFilter->HasFilterType(ACol) : ftContains;
}

String TNeoStringGrid::FilterCellText(const TFilterData& Item, Integer ARow,
                                      std::optional<std::pair<String, String>>& Affixes) {
  const Integer col = Item.GetColumn();
  switch (Item.GetData()) {
    case fcVirtual: {
      String t = GetCellEx(col, ARow);
      if (t.find(u"</") != String::npos) t = HtmlToPlainText(t);
      if (!t.empty()) return t;
      TSortStyle style = TNeoGridSorter::StartStyle(this);
      auto& [prefix, suffix] = Affixes.emplace(Item.GetPrefix(), Item.GetSuffix());
      DoGetFormat(col, style, prefix, suffix);
      if (style != ssImages) return t;
      Integer index = -1;
      GetImageIdx(col, ARow, index);
      return IntToStr(index);
    }
    case fcNormal: return GetCells(col, ARow);
    case fcStripHTML: return GetStrippedCell(col, ARow);
    case fcCalculated: {
      String t;
      GetDisplayCellText(col, ARow, t);
      return t;
    }
    case fcRow: {
      String t;
      const bool lines = FIgnoreColumns->GetCount() == 0;
      for (Integer c = 0; c < GetColCount(); ++c) {
        if (lines) {
          t += GetCells(c, ARow);
          t += u"\r\n";
        } else if (!IsIgnoredColumn(c)) {
          t += u',';
          t += GetCells(c, ARow);
        }
      }
      return t;
    }
  }
  return String();
}

bool TNeoStringGrid::MatchFilter(Integer ARow) {
  bool result = true;
  if (FFilter && FFilter->GetCount() > 0) {
    std::optional<TRowTest> own;
    TRowTest* test = TFilterPass::Of(this);
    if (!test) test = &own.emplace();
    test->Refresh(*FFilter);
    TRowSettings row = ReadRowSettings(*this);
    String buffer;
    std::size_t count = test->Items().size();
    for (std::size_t i = 0; i < count; ++i) {
      const TItemTest* item = &test->Items()[i];
      if (!item->Enabled) continue;
      // Once the result is settled the remaining items are not matched; their texts are still
      // read where that involves the grid's events.
      const bool settled = result ? item->TrueStays : item->FalseStays;
      if (settled && (item->Data == fcNormal || item->Data == fcRow)) continue;
      bool match = false;
      try {
        std::optional<std::pair<String, String>> affixes;
        StringView t;
        TTextMarks marks;
        if (!StoredFilterText(*this, *item, ARow, row, t, marks)) {
          const TFilterData* data = item->Item;
          t = Hold(buffer, FilterCellText(*data, ARow, affixes));
          marks = FindMarks(t);
          // The grid's events may have changed the filter or the grid meanwhile; when this item
          // is no longer at its place the test ends with the result so far.
          test->Refresh(*FFilter);
          row = ReadRowSettings(*this);
          count = test->Items().size();
          if (i >= count || test->Items()[i].Item != data) break;
          item = &test->Items()[i];
        }
        if (settled) continue;
        t = TrimmedView(t);
        if (item->RemoveAccented) {
          t = Hold(buffer, FoldToLatin1(t));
          marks = FindMarks(t);
        }
        if (marks.Pairs) t = Hold(buffer, DecodePairEncodedText(t));
        match = !item->Failing && item->Matches(t, affixes ? affixes->first : item->Item->GetPrefix(),
                                                affixes ? affixes->second : item->Item->GetSuffix(),
                                                row.WholeLines, row.FromStart);
      } catch (const Exception&) {
        match = false;
      }
      result = JoinResult(item->Operation, result, match);
      if (item->Operation == foSHORT && !match) break;
    }
  }
  if (OnCustomFilter) OnCustomFilter(this, ARow, result);
  return result;
}

bool TNeoStringGrid::FilterRow(Integer ARow) {
  if (MatchFilter(ARow)) return false;
  if (FFilterType == ftSuppress)
    SuppressRow(ARow);
  else
    HideRow(DisplToRealRow(ARow));
  return true;
}

void TNeoStringGrid::DoFilterProgress(SmallInt Progress) {
  if (OnFilterProgress) OnFilterProgress(this, Progress);
}

void TNeoStringGrid::ApplyFilter() {
  FFilterFixedRows = FFixedRowsMin;
  const Integer n = GetRowCount() - FFixedFooters - FFixedRowsMin;
  if (n <= 0) return;
  TIntList failing(0, 0);
  const TFilterPass pass(this);
  Integer counted = 0;
  SmallInt progress = 0;
  for (Integer r = GetFixedRows(); r < GetRowCount() - FFixedFooters; ++r) {
    // Node and summary rows are marked in their cell properties.
    if (FFilterNormalCellsOnly && FHasCellProps && (IsNode(r) || IsSummary(r))) continue;
    if (!MatchFilter(r)) failing.Add(r);
    ++counted;
    if (OnFilterProgress) {
      progress = static_cast<SmallInt>(Round(static_cast<Double>(counted) / n * 100));
      DoFilterProgress(progress);
    }
  }
  HideRowList(&failing);
  DoFilterProgress(progress);
}
