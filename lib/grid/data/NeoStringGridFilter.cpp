// TNeoStringGrid: filtering: the row test, taking failing rows away, and the lists of values a
// column filters on.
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

// The whole-row test: ASCII-upper-cased substring, or with FromStart at the start or after Sep.
bool MatchRowText(StringView Text, StringView Condition, StringView Sep, bool FromStart) {
  const String t = UpperCase(Text), c = UpperCase(Condition);
  if (!FromStart) return t.find(c) != String::npos;
  return t.starts_with(c) || t.find(String(Sep) + c) != String::npos;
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

// The conditions of a grid's filter items compiled once for a pass over its rows. Each entry keeps
// what it was compiled from, so that an item changed during the pass is compiled afresh.
class TFilterPass {
public:
  explicit TFilterPass(const TNeoStringGrid* Grid) : FGrid(Grid), FOuter(Active) { Active = this; }
  ~TFilterPass() { Active = FOuter; }
  TFilterPass(const TFilterPass&) = delete;
  TFilterPass& operator=(const TFilterPass&) = delete;

  // Whether Text matches Condition (accents already folded when RemoveAccented): through the
  // compiled condition of item Index of the pass over Grid, outside a pass compiled for this call.
  static bool Match(const TNeoStringGrid* Grid, Integer Index, const TFilterData& Item, const String& Condition,
                    StringView Text) {
    if (!Active || Active->FGrid != Grid) return EvalFilterExpression(Condition, Text, Item.GetCaseSensitive());
    return MatchCompiled(Active->Compiled(static_cast<std::size_t>(Index), Item, Condition), Text);
  }

private:
  struct TEntry {
    String Condition;
    bool CaseSensitive;
    TCompiledFilter Filter;
  };

  const TCompiledFilter& Compiled(std::size_t Index, const TFilterData& Item, const String& Condition) {
    if (FEntries.size() <= Index) FEntries.resize(Index + 1);
    std::optional<TEntry>& e = FEntries[Index];
    if (!e || e->Condition != Condition || e->CaseSensitive != Item.GetCaseSensitive())
      e.emplace(TEntry{Condition, Item.GetCaseSensitive(), CompileFilterExpression(Condition, Item.GetCaseSensitive())});
    return e->Filter;
  }

  static thread_local TFilterPass* Active;
  const TNeoStringGrid* FGrid;
  TFilterPass* FOuter;
  std::vector<std::optional<TEntry>> FEntries;
};

thread_local TFilterPass* TFilterPass::Active = nullptr;

// The text item Item tests in row ARow of Grid when that is the cell's stored text as it is: always
// with fcNormal; with fcVirtual when nothing changes what the cell shows (a text event, a link, a
// node's group count, cell properties, which merged cells have) and the text is neither markup
// nor empty (which asks for the column's format). False: the grid's FilterCellText gives the text.
// (No cell has properties while the grid's FHasCellProps is off.)
bool StoredFilterText(TNeoStringGrid& Grid, const TFilterData& Item, Integer ARow, StringView& Text) {
  const Integer col = Item.GetColumn();
  if (Item.GetData() == fcNormal) {
    Text = Grid.CellView(col, ARow);
    return true;
  }
  if (Item.GetData() != fcVirtual || Grid.OnGetDisplText || Grid.OnGetDisplWideText || Grid.GetURLShowInText() ||
      (Grid.FHasCellProps && Grid.HasCellProperties(col, ARow)) ||
      (col == 1 && Grid.GetGrouping()->GetShowGroupCount() && Grid.IsNode(ARow)))
    return false;
  Text = Grid.CellView(col, ARow);
  return !Text.empty() && Text.find(u"</") == StringView::npos;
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
  const Integer count = FFilter ? FFilter->GetCount() : 0;
  String buffer;
  for (Integer i = 0; i < count; ++i) {
    const TFilterData& item = *FFilter->GetItems(i);
    if (!item.GetEnabled()) continue;
    bool match = false;
    try {
      std::optional<std::pair<String, String>> affixes;
      StringView t;
      if (!StoredFilterText(*this, item, ARow, t)) t = Hold(buffer, FilterCellText(item, ARow, affixes));
      t = TrimmedView(t);
      String folded;
      if (item.GetRemoveAccented()) {
        t = Hold(buffer, FoldToLatin1(t));
        folded = FoldToLatin1(item.GetCondition());
      }
      const String& c = item.GetRemoveAccented() ? folded : item.GetCondition();
      if (t.find(u"|\\") != StringView::npos) t = Hold(buffer, DecodePairEncodedText(t));
      if (item.GetData() == fcRow) {
        match = MatchRowText(t, c, FIgnoreColumns->GetCount() == 0 ? u"\n" : u",", FNarrowDownFromStart);
      } else {
        StripAffixes(t, affixes ? affixes->first : item.GetPrefix(), affixes ? affixes->second : item.GetSuffix());
        if (c.empty())
          match = true;
        else if (item.GetMethod() == fmLiteral)
          match = MatchLiteral(c, t);
        else
          match = TFilterPass::Match(this, i, item, c, t);
      }
    } catch (const Exception&) {
      match = false;
    }
    result = JoinResult(item.GetOperation(), result, match);
    if (item.GetOperation() == foSHORT && !match) break;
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
