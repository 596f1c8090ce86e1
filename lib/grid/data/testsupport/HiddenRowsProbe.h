#pragma once
// A grid whose rows can be hidden as the hidden-row store hides them, for the tests of what reads
// and writes hidden rows before the hiding operations exist: a hidden row's texts, cell objects
// and height leave the grid for an entry of one string per real column (the string's object is
// the cell's stored object) and the display rows close up; ShowRow puts the row back at its place.
// The row maps, IsHiddenRow, NumHiddenRows, the entry accessors and UnHideRowsAll answer for these
// entries.
#include <algorithm>
#include <memory>
#include <vector>

#include "lib/grid/core/NeoStringGrid.h"

class THiddenRowsProbe : public TNeoStringGrid {
public:
  explicit THiddenRowsProbe(TComponent* AOwner) : TNeoStringGrid(AOwner) {}
  // Every row comes back, so that the grid frees what its hidden cells hold.
  ~THiddenRowsProbe() override {
    while (!FHidden.empty()) ShowRow(FHidden.back().Idx);
  }

  // Hides the shown real row RealRow.
  void HideRow(Integer RealRow) {
    const Integer displ = RealToDisplRow(RealRow);
    THidden entry{RealRow, GetRowHeights(displ), std::make_unique<TStringList>()};
    for (Integer c = 0; c < TotalColCount(); ++c) {
      entry.Cells->AddObject(GetGridCell(c, displ), GetGridObject(c, displ));
      SetGridObject(c, displ, nullptr);
      SetGridCell(c, displ, String());
    }
    MoveOwnRow(displ, GetRowCount() - 1);
    SetRowCount(GetRowCount() - 1);
    FHidden.insert(std::upper_bound(FHidden.begin(), FHidden.end(), RealRow, ByIdx), std::move(entry));
  }

  // Shows the hidden real row RealRow again with what its entry holds then.
  void ShowRow(Integer RealRow) {
    auto it = std::find_if(FHidden.begin(), FHidden.end(), [&](const THidden& h) { return h.Idx == RealRow; });
    if (it == FHidden.end()) return;
    THidden entry = std::move(*it);
    FHidden.erase(it);
    const Integer displ = RealToDisplRow(RealRow);
    SetRowCount(GetRowCount() + 1);
    MoveOwnRow(GetRowCount() - 1, displ);
    SetRowHeights(displ, entry.Height);
    const Integer cols = std::min(entry.Cells->GetCount(), TotalColCount());
    for (Integer c = 0; c < cols; ++c) {
      SetGridCell(c, displ, entry.Cells->GetStrings(c));
      SetGridObject(c, displ, entry.Cells->GetObjects(c));
    }
  }

  Integer DisplToRealRow(Integer ARow) override {
    if (ARow < 0) return FHidden.empty() ? ARow : -1;
    Integer real = ARow;
    for (const THidden& h : FHidden)
      if (h.Idx <= real) ++real;
    return real;
  }
  Integer RealToDisplRow(Integer ARow) override {
    return ARow - static_cast<Integer>(std::count_if(FHidden.begin(), FHidden.end(),
                                                     [&](const THidden& h) { return h.Idx < ARow; }));
  }
  bool IsHiddenRow(Integer RowIndex) override { return GetHiddenRowCells(RowIndex) != nullptr; }
  Integer NumHiddenRows() override { return static_cast<Integer>(FHidden.size()); }
  void UnHideRowsAll() override {
    while (!FHidden.empty()) ShowRow(FHidden.front().Idx);
  }
  TStrings* HiddenRowCellsAt(Integer Index) override {
    return Index >= 0 && Index < NumHiddenRows() ? FHidden[static_cast<std::size_t>(Index)].Cells.get() : nullptr;
  }
  void ShiftHiddenRows(Integer After, Integer Delta) override {
    if (FOwnRowMove) return;
    for (THidden& h : FHidden)
      if (h.Idx > After) h.Idx += Delta;
  }
  TStrings* GetHiddenRowCells(Integer Idx) override {
    for (const THidden& h : FHidden)
      if (h.Idx == Idx) return h.Cells.get();
    return nullptr;
  }

private:
  struct THidden {
    Integer Idx;
    Integer Height;
    std::unique_ptr<TStringList> Cells;
  };
  static bool ByIdx(Integer RealRow, const THidden& H) { return RealRow < H.Idx; }
  // A row on its way between the grid and an entry passes the row-move hook, which must not
  // renumber the entries for it.
  void MoveOwnRow(Integer From, Integer To) {
    FOwnRowMove = true;
    TCustomGrid::MoveRow(From, To);
    FOwnRowMove = false;
  }
  bool FOwnRowMove = false;

  std::vector<THidden> FHidden;   // ascending Idx
};
