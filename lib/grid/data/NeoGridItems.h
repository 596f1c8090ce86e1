#pragma once
// The hidden-row store of the grid: one TGridItem per row taken out of the grid, holding the row's
// cells, its height, its real row index and, for rows a filter level took away, that level.
//
// A row leaves the grid whole (the grid's own stored row, texts and objects together) and goes
// back whole, so hiding and showing rows copies no text. Only a caller that asks for the cells as
// strings (GetItems) turns the entry into one string per real column, the string's object the
// cell's stored object; such an entry goes back cell by cell.
//
// Every entry's Idx is a real row index, and the store keeps its entries in ascending Idx with no
// index twice, whichever way the rows left (by range, by node contraction or by a filter level).
// So the sorted Idx values are the whole of the mapping between real and display rows, and a
// filter level is undone by merging back exactly its own entries.
#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/Classes.h"
#include "platform/rtl/StringLists.h"
#include "platform/ui/Grids.h"

class TGridItem : public TCollectionItem {
  ZELK_CLASS(TGridItem, TCollectionItem)
public:
  using TDetachedRow = grids::TCellStore::TDetachedRow;

  TGridItem() : TCollectionItem(nullptr) {}
  // An entry holding a whole row of the grid, Columns real columns wide.
  TGridItem(TDetachedRow Row, Integer Columns) : TCollectionItem(nullptr), FRow(std::move(Row)), FColumns(Columns) {}

  Integer GetIdx() const { return FIdx; }
  void SetIdx(Integer Value) { FIdx = Value; }
  Integer GetHeight() const { return FHeight; }
  void SetHeight(Integer Value) { FHeight = Value; }
  // The row's cells, one string per real column; the objects are not owned: they go back into the
  // grid with the row. The first call turns the held row into these strings for good.
  TStrings* GetItems() const;
  // The whole row to put back as it is; nullptr once the cells were asked for as strings.
  TDetachedRow* WholeRow() { return FItems ? nullptr : &FRow; }
  Integer GetLevel() const { return FLevel; }
  void SetLevel(Integer Value) { FLevel = Value; }
  // Taken away by a filter level (HideRowList) rather than by range or node contraction.
  bool GetFiltered() const { return FFiltered; }
  void SetFiltered(bool Value) { FFiltered = Value; }

private:
  mutable TDetachedRow FRow;
  mutable std::unique_ptr<TStringList> FItems;
  Integer FColumns = 0;
  Integer FIdx = 0;
  Integer FHeight = 0;
  Integer FLevel = 0;
  bool FFiltered = false;
};

class TGridItems {
public:
  using TItemPtr = std::unique_ptr<TGridItem>;

  Integer Count() const { return static_cast<Integer>(FItems.size()); }
  bool Empty() const { return FItems.empty(); }
  TGridItem* At(Integer Index) const { return FItems[static_cast<std::size_t>(Index)].get(); }
  // The position of the first entry whose Idx is at least Idx (Count() when none is).
  Integer LowerBound(Integer Idx) const;
  // The entry whose Idx is Idx; nullptr when that row is shown.
  TGridItem* Find(Integer Idx) const;
  // Takes Item in at its sorted place; the caller makes sure no entry has its Idx yet.
  void Insert(TItemPtr Item);
  // Takes a batch in (ascending Idx, none already present) in one merging pass.
  void Merge(std::vector<TItemPtr> Items);
  // Takes out the entries from position First, Count of them, in their order.
  std::vector<TItemPtr> Extract(Integer First, Integer Count);
  // Takes out every entry Pred holds for, in their order, in one pass.
  std::vector<TItemPtr> ExtractIf(const std::function<bool(const TGridItem&)>& Pred);
  // Adds Delta to the Idx of every entry whose Idx is above After.
  void Shift(Integer After, Integer Delta);
  void Clear() { FItems.clear(); }

  // The ascending Idx values, built on the first mapping call after a change and dropped by
  // every change; nullptr while dropped.
  const std::vector<Integer>& Lookup();
  void DropLookup() { FLookup.reset(); }
  bool HasLookup() const { return FLookup != nullptr; }

private:
  std::vector<TItemPtr> FItems;   // ascending Idx
  std::unique_ptr<std::vector<Integer>> FLookup;
};
