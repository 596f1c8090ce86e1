#pragma once
// The grid's filter: a collection of column conditions (TFilterData) that the grid's row test
// combines in collection order.
#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/rtl/Classes.h"

class TIntList;
class TNeoStringGrid;

// Which text of a cell a condition tests.
enum TFilterCells { fcVirtual, fcNormal, fcStripHTML, fcCalculated, fcRow };
// How an item's result joins the running result: foSHORT ends the test at the first failure.
enum TFilterOperation { foSHORT, foNONE, foAND, foXOR, foOR };
enum TFilterMethod { fmExpression, fmLiteral };
// The operator chosen in the filter edit row; also the index of the column's filter glyph.
enum TFilterType : int {
  ftStartsWith,
  ftEndsWith,
  ftContains,
  ftNotContains,
  ftEqual,
  ftNotEqual,
  ftLargerThan,
  ftSmallerThan,
  ftClear,
  ftNone
};

class TFilterData : public TCollectionItem {
  ZELK_CLASS(TFilterData, TCollectionItem)
public:
  explicit TFilterData(TCollection* Collection);

  // Copies Column, Condition, CaseSensitive, Data, Prefix, Suffix, Operation and RemoveAccented
  // from another item; Enabled, Method, FriendlyName and FilterType stay. Other sources: the base.
  void Assign(TPersistent* Source) override;
  // Condition from the plain value S and FilterType (S quoted first when it holds a blank);
  // ftClear and ftNone leave Condition as it is.
  void BuildCondition(const String& S);

  SmallInt GetColumn() const { return FColumn; }
  void SetColumn(SmallInt Value) { FColumn = Value; Touch(); }
  const String& GetCondition() const { return FCondition; }
  void SetCondition(const String& Value) { FCondition = Value; Touch(); }
  bool GetCaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool Value) { FCaseSensitive = Value; Touch(); }
  TFilterCells GetData() const { return FData; }
  void SetData(TFilterCells Value) { FData = Value; Touch(); }
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; Touch(); }
  const String& GetPrefix() const { return FPrefix; }
  void SetPrefix(const String& Value) { FPrefix = Value; Touch(); }
  const String& GetSuffix() const { return FSuffix; }
  void SetSuffix(const String& Value) { FSuffix = Value; Touch(); }
  TFilterOperation GetOperation() const { return FOperation; }
  void SetOperation(TFilterOperation Value) { FOperation = Value; Touch(); }
  TFilterMethod GetMethod() const { return FMethod; }
  void SetMethod(TFilterMethod Value) { FMethod = Value; Touch(); }
  bool GetRemoveAccented() const { return FRemoveAccented; }
  void SetRemoveAccented(bool Value) { FRemoveAccented = Value; Touch(); }
  const String& GetFriendlyName() const { return FFriendlyName; }
  void SetFriendlyName(const String& Value) { FFriendlyName = Value; Touch(); }
  TFilterType GetFilterType() const { return FFilterType; }
  void SetFilterType(TFilterType Value) { FFilterType = Value; Touch(); }
  // Changes with every change of the item's values and is never the same for two items, so that
  // work made from an item (the row test's compiled condition) can tell when it is out of date.
  std::uint64_t GetRevision() const { return FRevision; }

private:
  void Touch() { FRevision = NextRevision.fetch_add(1, std::memory_order_relaxed) + 1; }
  static inline std::atomic<std::uint64_t> NextRevision{0};
  std::uint64_t FRevision = NextRevision.fetch_add(1, std::memory_order_relaxed) + 1;
  SmallInt FColumn = 0;
  String FCondition;
  bool FCaseSensitive = true;
  TFilterCells FData = fcVirtual;
  bool FEnabled = true;
  String FPrefix;
  String FSuffix;
  TFilterOperation FOperation = foSHORT;
  TFilterMethod FMethod = fmExpression;
  bool FRemoveAccented = false;
  String FFriendlyName;
  TFilterType FFilterType = ftStartsWith;
};

class TFilter : public TCollection {
  ZELK_CLASS(TFilter, TCollection)
public:
  // AOwner is not owned; it is repainted when an item changes.
  explicit TFilter(TNeoStringGrid* AOwner);
  ~TFilter() override;

  // A new last item joined with foNONE when it is the only one, else foAND.
  TFilterData* Add();
  TFilterData* Add(Integer AColumn, const String& ACondition, TFilterOperation AOperation);
  // A new last item (Index is not used); Operation keeps its default.
  TFilterData* Insert(Integer Index);
  // The first item on Col, or a new item (Add) on Col.
  TFilterData* GetColFilter(Integer Col);
  // Deletes every item on Col, then repaints cell (Col, 0) of the grid.
  void RemoveColumnFilter(Integer Col);
  bool HasFilter(Integer Col) const;
  bool HasOtherFilter(Integer Col) const;
  // FilterType of the first item on Col; ftContains when there is none.
  TFilterType HasFilterType(Integer Col) const;
  TFilterData* GetItems(Integer Index) const { return static_cast<TFilterData*>(GetItem(Index)); }
  void SetItems(Integer Index, TFilterData* Value) { SetItem(Index, Value); }
  TPersistent* GetOwner() const override;
  TNeoStringGrid* GetGrid() const { return FOwner; }

protected:
  // Repaints grid row 0 unless the grid is being destroyed.
  void Update(TCollectionItem* Item) override;

private:
  TNeoStringGrid* FOwner;
};

// Publishes TFilterData's properties (once; the grid's RTTI registration calls it).
void RegisterFilterRtti();
