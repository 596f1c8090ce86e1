// The column dropdowns' lookup list and type-ahead.
#include "lib/dropdown/NeoDropDownLookup.h"

#include <algorithm>

#include "lib/dropdown/NeoDropDownColumn.h"
#include "lib/dropdown/NeoDropDownUtils.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/StrUtils.h"

// Keeps one string per item and finds the first that begins with a typed text. Build refills the
// strings and marks the folded copies stale. Find then drops those copies and folds entries again
// one at a time, only as far as its scan gets, so long lists cost nothing until they are searched.
TDropDownLookupList::TDropDownLookupList() : FList(std::make_unique<TStringList>()) {}

TDropDownLookupList::~TDropDownLookupList() = default;

void TDropDownLookupList::Build(const TCollection* Items, Integer Column) {
  // Returning before the Clear leaves the former entries in place.
  if (!Items || Items->GetUpdateCount() > 0) return;
  FStale = true;
  FList->BeginUpdate();
  auto end = ScopeExit([this] { FList->EndUpdate(); });
  FList->Clear();
  // A list of another column would offer entries that are not there.
  if (Column < 0) return;
  for (Integer i = 0; i < Items->GetCount(); ++i)
    FList->Add(static_cast<TDropDownItemBase*>(Items->GetItem(i))->ColumnText(Column));
}

Integer TDropDownLookupList::Find(const String& Search, bool CaseSensitive) {
  if (Search.empty()) return -1;
  if (FStale || FFoldedCaseSensitive != CaseSensitive) {
    FFolded.clear();
    FFoldedCaseSensitive = CaseSensitive;
    FStale = false;
  }
  const String folded = CaseFold(Search, CaseSensitive);
  const auto count = static_cast<std::size_t>(FList->GetCount());
  for (std::size_t i = 0; i < count; ++i) {
    // A scan adds at most the one entry it is about to test, so FFolded stays a gapless front part
    // of FList: a first match at index 3 leaves four folded entries.
    if (i == FFolded.size()) FFolded.push_back(CaseFold(FList->GetStrings(static_cast<Integer>(i)), CaseSensitive));
    if (StartsStr(folded, FFolded[i])) return static_cast<Integer>(i);
  }
  return -1;
}

String TypeAheadAfterBackspace(const String& Entry, const String& Text, Integer SelStart, Integer SelLength) {
  // With "Berlin" and the selection starting at 3 the result is "Be"; a selection starting at 0
  // gives an empty text.
  if (SelLength > 0)
    return Text.substr(0, static_cast<std::size_t>(std::clamp(SelStart - 1, 0, static_cast<Integer>(Text.size()))));
  return Entry.empty() ? Entry : Entry.substr(0, Entry.size() - 1);
}

bool EndsTypeAhead(Char Key) { return Key == 13 || Key == 27; }
