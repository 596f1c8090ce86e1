#pragma once
// The grouping page's grid (--group), built by one routine for the page, its tests and its
// benchmark: Rows rows of Item, Region and Amount (100 rows a region) grouped on Region with
// merged, coloured header rows and a summary row holding each group's sum, every group contracted.
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoStringGrid.h"

// The texts of data row R (1 = the first) of the page: "Item R", the region of its hundred rows
// ("Region 0001" on) and the amount R * 37 modulo 1,000.
inline String GroupPageItem(Integer R) { return u"Item " + IntToStr(R); }

inline String GroupPageRegion(Integer R) {
  const String region = IntToStr((R - 1) / 100 + 1);
  return u"Region " + String(region.size() < 4 ? 4 - region.size() : 0, u'0') + region;
}

inline Integer GroupPageAmount(Integer R) { return R * 37 % 1000; }

// Rows 1 .. Rows of columns 1 (Item), 2 (Region) and 3 (Amount) of a grid of four columns and
// Rows + 1 rows get the page's texts; then the page's grouping: summary rows, merged headers in the
// button face colour with highlighted text, summaries in the tooltip colour, grouped on Region with
// the sums of Amount, every group contracted.
inline void BuildGroupPageRows(TNeoStringGrid& Grid, Integer Rows) {
  for (Integer r = 1; r <= Rows; ++r) {
    Grid.SetCells(1, r, GroupPageItem(r));
    Grid.SetCells(2, r, GroupPageRegion(r));
    Grid.SetCells(3, r, IntToStr(GroupPageAmount(r)));
  }
  TGrouping* grouping = Grid.GetGrouping();
  grouping->SetSummary(true);
  grouping->SetMergeHeader(true);
  grouping->SetHeaderColor(clBtnFace);
  grouping->SetHeaderTextColor(clHighlight);
  grouping->SetSummaryColor(clInfoBk);
  Grid.Group(2);
  Grid.GroupSum(2);
  Grid.ContractAll();
}
