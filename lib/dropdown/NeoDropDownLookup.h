#pragma once
// The lookup list of the column dropdowns (the multi-column list and the grid dropdown): the
// lookup column's string of every item, an item with fewer strings counting as having an empty
// one, searched for the first entry that begins with a typed text. Its owner rebuilds it on every
// change of the items and of the lookup column; inside an update bracket of the items the build
// waits for the bracket's end.
#include <memory>
#include <vector>

#include "platform/rtl/Classes.h"

class TDropDownLookupList {
public:
  TDropDownLookupList();
  ~TDropDownLookupList();
  TDropDownLookupList(const TDropDownLookupList&) = delete;
  TDropDownLookupList& operator=(const TDropDownLookupList&) = delete;

  // The entries by item index.
  TStringList* GetList() const { return FList.get(); }
  Integer GetCount() const { return FList->GetCount(); }
  String GetEntry(Integer Index) const { return FList->GetStrings(Index); }
  // The entries of Items (a collection of TDropDownItemBase) at Column; does nothing while Items
  // is inside an update bracket, and leaves the list empty for a negative column.
  void Build(const TCollection* Items, Integer Column);
  // The first entry beginning with Search, both upper-cased unless CaseSensitive; -1, also for an
  // empty Search.
  Integer Find(const String& Search, bool CaseSensitive);

private:
  std::unique_ptr<TStringList> FList;
  // The entries as searched, folded once per build and case setting when a search first reaches
  // them.
  std::vector<String> FFolded;
  bool FStale = true;
  bool FFoldedCaseSensitive = false;
};

// The type-ahead text after Backspace: with a selection in the edit (a completed tail) the text
// before the selection less its last character, else the type-ahead less its last character.
String TypeAheadAfterBackspace(const String& Entry, const String& Text, Integer SelStart, Integer SelLength);

// Whether a character typed into an open popup ends its type-ahead rather than extending it: Enter
// and Esc. The moving keys arrive as key downs and type no character, so the characters that share
// their codes ("!", "\"", "#", "$", "&", "(") are typed text like any other.
bool EndsTypeAhead(Char Key);
