// TNeoStringGrid: the list of distinct values of a column that the filter drop-down offers.
#include <unordered_set>
#include <vector>

#include "lib/grid/data/NeoFilterDropDown.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/gridutil/NeoGridUtilUnit.h"

namespace {

// The entries seen so far, compared as the list compares them (its case sensitivity).
class TSeenValues {
public:
  explicit TSeenValues(bool CaseSensitive) : FCaseSensitive(CaseSensitive) {}
  // True the first time a value is offered.
  bool Insert(const String& V) { return FSeen.insert(FCaseSensitive ? V : AnsiUpperCase(V)).second; }
  // False for a cell text offered before (as it is): its entry is in the list or a duplicate.
  bool FirstTime(const String& CellText) { return FTexts.insert(CellText).second; }

private:
  bool FCaseSensitive;
  std::unordered_set<String> FSeen;
  std::unordered_set<String> FTexts;
};

// A value as a list entry: an empty cell is TAB + a pair of double quotes; with fmExpression a
// value with a blank shows as it is and filters as a quoted condition (inner quotes doubled).
String FilterListEntry(const String& V, TFilterMethod Method) {
  if (V.empty()) return u"\t\"\"";
  if (Method != fmExpression || V.find(u' ') == String::npos) return V;
  String quoted;
  quoted.reserve(V.size() + 2);
  for (Char c : V) {
    quoted += c;
    if (c == u'"') quoted += c;
  }
  return V + u"\t\"" + quoted + u"\"";
}

// The list's order: numbers by value when both entries convert, otherwise natural order.
struct TSortKey {
  String Text;
  bool IsNumber;
  Double Value;
};

bool SortsBefore(const TSortKey& A, const TSortKey& B) {
  if (A.IsNumber && B.IsNumber) return A.Value < B.Value;
  return CompareTextNatural(A.Text, B.Text) < 0;
}

// A merge sort: the order above need not be transitive across numbers and texts, and a merge
// stays within its ranges whatever the comparisons answer.
void MergeSort(std::vector<TSortKey>& Keys, std::vector<TSortKey>& Buffer, std::size_t Lo, std::size_t Hi) {
  if (Hi - Lo < 2) return;
  const std::size_t mid = Lo + (Hi - Lo) / 2;
  MergeSort(Keys, Buffer, Lo, mid);
  MergeSort(Keys, Buffer, mid, Hi);
  std::size_t i = Lo, j = mid, k = Lo;
  while (i < mid && j < Hi) Buffer[k++] = std::move(SortsBefore(Keys[j], Keys[i]) ? Keys[j++] : Keys[i++]);
  while (i < mid) Buffer[k++] = std::move(Keys[i++]);
  while (j < Hi) Buffer[k++] = std::move(Keys[j++]);
  for (k = Lo; k < Hi; ++k) Keys[k] = std::move(Buffer[k]);
}

void SortFilterList(TStringList* List) {
  std::vector<TSortKey> keys;
  keys.reserve(static_cast<std::size_t>(List->GetCount()));
  for (Integer i = 0; i < List->GetCount(); ++i) {
    TSortKey k{List->GetStrings(i), false, 0};
    k.IsNumber = TryStrToFloat(k.Text, k.Value);
    keys.push_back(std::move(k));
  }
  std::vector<TSortKey> buffer(keys.size());
  MergeSort(keys, buffer, 0, keys.size());
  List->BeginUpdate();
  List->Clear();
  for (TSortKey& k : keys) List->Add(k.Text);
  List->EndUpdate();
}

}  // namespace

bool TNeoStringGrid::BuildFilterList(Integer ACol, bool StopAtFirst, bool IncludeHidden) {
  if (St().FBlockFilterUpdate) return true;
  TFilterDropDown* dd = GetFilterDropDown();
  TStringList* list = St().FFilterList.get();
  list->BeginUpdate();
  list->Clear();
  list->SetSorted(false);
  list->SetCaseSensitive(dd->GetCaseSensitive());
  const bool listed = St().FFilterDropDownAuto && (ACol >= GetFixedCols() || St().FFilterDropDownColumns == fdAll);
  if (listed) {
    const bool checkMode =
        HasDataCheckBoxColumn(ACol) && !dd->GetTextChecked().empty() && !dd->GetTextUnChecked().empty();
    if (checkMode) {
      list->Add(dd->GetTextChecked());
      list->Add(dd->GetTextUnChecked());
    } else {
      // Values that differ only in case are one entry unless the list is case-sensitive.
      TSeenValues seen(dd->GetCaseSensitive());
      const TFilterMethod method = dd->GetMethod();
      for (Integer r = GetFixedRows(); r < GetRowCount() - St().FFixedFooters; ++r) {
        if (StopAtFirst && list->GetCount() > 0) break;
        if (IsNode(r)) continue;
        String t = GetCellEx(ACol, r);
        // Only text with a tag or rich text has markup to strip.
        if (dd->GetIgnoreHTML() && t.find_first_of(u"<{") != String::npos) t = GetStrippedCell(ACol, r);
        t = Trim(t);
        if (!seen.FirstTime(t)) continue;
        const String v = FilterListEntry(t, method);
        if (seen.Insert(v)) list->Add(v);
      }
      // A probe for the filter button (StopAtFirst) that found an entry needs no more: painting the
      // header of a grid whose rows a filter took away all looks at one stored row, not a million.
      const bool found = StopAtFirst && list->GetCount() > 0;
      const bool searchHidden = !found && (IncludeHidden || (!St().FFilterIncremental && (!St().FFilterDropDownMultiCol ||
                                                                         GetFilter()->HasFilter(ACol) ||
                                                                         NumHiddenRows() > 0)));
      for (Integer i = 0; searchHidden && i < St().FGridItems.Count(); ++i) {
        if (StopAtFirst && list->GetCount() > 0) break;
        const TGridItem* item = St().FGridItems.At(i);
        TStrings* cells = item->GetItems();
        String t = ACol < cells->GetCount() ? Trim(cells->GetStrings(ACol)) : String();
        if (OnGetDisplText) OnGetDisplText(this, ACol, item->GetIdx(), t);
        const String v = FilterListEntry(t, method);
        if (seen.Insert(v)) list->Add(v);
      }
    }
  }
  if (dd->GetSorted()) SortFilterList(list);
  // Only a column that lists values offers the entry for all of them.
  if (listed) {
    if (!St().FFilterDropDownCheck && !St().FFilterDropDownClear.empty()) list->Insert(0, St().FFilterDropDownClear);
    if (St().FFilterDropDownCheck && !St().FFilterDropDownCheckUnCheckAll.empty()) list->Insert(0, St().FFilterDropDownCheckUnCheckAll);
  }
  list->EndUpdate();
  if (OnGetColumnFilter) OnGetColumnFilter(this, ACol, list);
  return list->GetCount() > 0;
}
