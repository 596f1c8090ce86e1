// TNeoStringGrid: grouping on one column (a header node over each run of equal texts, summary rows,
// merged and coloured headers), the second level inside the groups, their undoing, the group-row
// merges and the grouping options.
#include <algorithm>
#include <chrono>
#include <limits>
#include <span>
#include <typeinfo>
#include <utility>
#include <vector>

#include "lib/grid/cells/NeoCellGraphic.h"
#include "lib/grid/cells/NeoNodeMarkInternal.h"
#include "lib/grid/cells/NeoSummaryMarkInternal.h"
#include "lib/grid/core/NeoSharedCellLookInternal.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoGridUndoRedo.h"
#include "lib/grid/core/NeoSortSettings.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/data/NeoCellNode.h"
#include "lib/grid/core/NeoStringGridRoutinesInternal.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/rtl/HugePages.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/win/Messages.h"

namespace {

// The text no cell is taken to hold before the first group: a first row holding it opens no group.
const String GroupSentinel = u"\u00FF\u00FE";

// The colours of a header or summary row, each set when it is not clNone; system colours resolved.
struct TGroupLook {
  TColor Color, ColorTo, TextColor;
};

TGroupLook HeaderLook(TGrouping* Grouping) {
  return {Grouping->GetHeaderColor(), Grouping->GetHeaderColorTo(), Grouping->GetHeaderTextColor()};
}

TGroupLook SummaryLook(TGrouping* Grouping) {
  return {Grouping->GetSummaryColor(), Grouping->GetSummaryColorTo(), Grouping->GetSummaryTextColor()};
}

void ApplyRowLook(TNeoStringGrid& Grid, Integer ARow, const TGroupLook& Look) {
  if (Look.Color != clNone) Grid.SetRowColor(ARow, static_cast<TColor>(ColorToRGB(Look.Color)));
  if (Look.ColorTo != clNone) Grid.SetRowColorTo(ARow, static_cast<TColor>(ColorToRGB(Look.ColorTo)));
  if (Look.TextColor != clNone) Grid.SetRowFontColor(ARow, static_cast<TColor>(ColorToRGB(Look.TextColor)));
}

void ApplyCellLook(TNeoStringGrid& Grid, Integer ACol, Integer ARow, const TGroupLook& Look) {
  if (Look.Color != clNone) Grid.SetColors(ACol, ARow, static_cast<TColor>(ColorToRGB(Look.Color)));
  if (Look.ColorTo != clNone) Grid.SetColorsTo(ACol, ARow, static_cast<TColor>(ColorToRGB(Look.ColorTo)));
  if (Look.TextColor != clNone) Grid.SetFontColors(ACol, ARow, static_cast<TColor>(ColorToRGB(Look.TextColor)));
}

// Takes back a row look: the background colours that the look set are cleared.
void ResetRowLook(TNeoStringGrid& Grid, Integer ARow, const TGroupLook& Look) {
  if (Look.Color != clNone) Grid.SetRowColor(ARow, clNone);
  if (Look.ColorTo != clNone) Grid.SetRowColorTo(ARow, clNone);
}

// The cells of the row hold the shared looks equal to their own properties, where these can be
// shared: the header and summary rows of a million groups hold a few looks between them (a
// header's node graphic stays its own; a node holding the node mark keeps its state with its row).
void ShareRowLooks(TNeoStringGrid& Grid, Integer ARow) {
  for (Integer c = 0; c < Grid.TotalColCount(); ++c) {
    TObject* object = Grid.GetGridObject(c, ARow);
    if (!object || IsSharedCellLook(object)) continue;
    const auto& own = *static_cast<TCellProperties*>(object);
    const TObject* graphic = own.GetGraphicObject();
    if (graphic == NodeMark()) {
      Grid.ShareNodeCellLook(c, ARow);
      continue;
    }
    if ((graphic && graphic != SummaryMark()) || !CanShareCellLook(own)) continue;
    TCellProperties* shared = SharedCellLook(own);
    Grid.FreeCellProperties(c, ARow);
    Grid.SetGridObject(c, ARow, shared);
  }
}

// Objects gets the objects of the row's cells, the cell of column Skip counted as holding none
// (its room kept: a million rows read into the same list).
void ReadRowObjects(TNeoStringGrid& Grid, Integer ARow, Integer Skip, std::vector<TObject*>& Objects) {
  Objects.clear();
  for (Integer c = 0; c < Grid.TotalColCount(); ++c)
    Objects.push_back(c == Skip ? nullptr : Grid.GetGridObject(c, ARow));
}

// A cell holding nothing, or a shared look outside any merge (a merge can move texts as it goes).
bool IsPlainSharedOrNone(const TObject* Object) {
  return !Object ||
         (IsSharedCellLook(Object) && !static_cast<const TCellProperties*>(Object)->InMerge());
}

bool IsSharedOrNone(const TObject* Object) { return !Object || IsSharedCellLook(Object); }

// Gives each listed row what Apply(row) gives it, with the grid's updates held (Apply's repaints
// are left to the update's end). The rows grouping opens start alike: a row whose cells but the one
// of column Skip (-1: none) hold what the last row done in full held before (nothing, or the same
// shared looks), at the same node level, gets the shared looks Apply left that row with and as many
// merges counted, then Repeat(row): what Apply does beside the looks that differs from row to row
// (a node's state). So a million group rows do not each make, and free, the properties they end up
// sharing; without a column Skip they hold the store's one list of them (a million summary rows,
// one list). A row unlike the last, or one that Apply leaves holding a look of its own, or at a
// level of its own that no look holds, gets Apply in full; so does every row when Apply may change
// the cell of column Skip (KeepsSkip false).
template <class TApply, class TRepeat>
void ApplyToAlikeRows(TNeoStringGrid& Grid, std::span<const Integer> Rows, Integer Skip, bool KeepsSkip,
                      TApply Apply, TRepeat Repeat) {
  if (Skip >= 0 && !KeepsSkip) {
    for (const Integer r : Rows) Apply(r);
    return;
  }
  struct TDone {
    std::vector<TObject*> Before, After;
    Integer Row = 0, Level = 0, Merges = 0;
    bool Alike = false;
  } last;
  const Integer nodeCol = Grid.GetNodeColumn();
  std::vector<TObject*> before;
  for (const Integer r : Rows) {
    ReadRowObjects(Grid, r, Skip, before);
    const Integer level = Grid.GetCellNodeLevel(nodeCol, r);
    if (last.Alike && level == last.Level && before == last.Before) {
      if (Skip >= 0 || !Grid.ShareRowObjects(last.Row, r, Grid.TotalColCount()))
        for (std::size_t k = 0; k < before.size(); ++k)
          if (before[k] != last.After[k])
            Grid.SetGridObject(static_cast<Integer>(k), r, last.After[k]);
      Grid.FMergeCount += last.Merges;
      Repeat(r);
      continue;
    }
    const Integer merges = Grid.FMergeCount;
    Apply(r);
    std::swap(last.Before, before);
    ReadRowObjects(Grid, r, Skip, last.After);
    // Apply left the row's level as it was, or gave a row at level 0 a level its node cell's look
    // holds (the look goes to the rows alike, and with it the level).
    const auto nodeLook = static_cast<std::size_t>(nodeCol);
    const bool levelInLook = level == 0 && nodeCol != Skip && nodeLook < last.After.size() && last.After[nodeLook];
    const bool levelKept = levelInLook || Grid.GetCellNodeLevel(nodeCol, r) == level;
    last.Alike = std::all_of(last.Before.begin(), last.Before.end(), IsPlainSharedOrNone) &&
                 std::all_of(last.After.begin(), last.After.end(), IsSharedOrNone) && levelKept;
    last.Row = r;
    last.Level = level;
    last.Merges = Grid.FMergeCount - merges;
  }
}

template <class TApply>
void ApplyToAlikeRows(TNeoStringGrid& Grid, std::span<const Integer> Rows, Integer Skip, bool KeepsSkip,
                      TApply Apply) {
  ApplyToAlikeRows(Grid, Rows, Skip, KeepsSkip, Apply, [](Integer) {});
}

// The looks of the rows grouping made, once the group column is out (no cell of it is coloured
// only to go with it): each header and summary row that is not merged gets its row look (a merged
// one takes the look on its cell); the rows share their looks, as the merged rows do theirs.
void ApplyGroupRowLooks(TNeoStringGrid& Grid, std::span<const Integer> Headers, std::span<const Integer> Summaries) {
  TGrouping* grouping = Grid.GetGrouping();
  const auto rowLook = [&Grid](const TGroupLook& Look) {
    return [&Grid, Look](Integer ARow) {
      ApplyRowLook(Grid, ARow, Look);
      ShareRowLooks(Grid, ARow);
    };
  };
  // A header's node keeps its state with its row and its cell the look nodes alike share: the
  // headers come out alike, and hold one list of their looks.
  if (!grouping->GetMergeHeader()) ApplyToAlikeRows(Grid, Headers, -1, true, rowLook(HeaderLook(grouping)));
  if (!grouping->GetMergeSummary())
    ApplyToAlikeRows(Grid, Summaries, -1, true, rowLook(SummaryLook(grouping)));
}

// Merges the listed rows of one kind (ascending) from column 1 on and gives them the look on their
// merged cell, rows alike taking the first's shared looks (a node column 0 stays out of the merge).
// Skip: the column of the rows' own nodes (-1: none).
void MergeGroupRowList(TNeoStringGrid& Grid, std::span<const Integer> Rows, Integer Skip,
                       const TGroupLook& Look) {
  ApplyToAlikeRows(Grid, Rows, Skip, Skip < 1, [&Grid, &Look](Integer ARow) {
    Grid.MergeCells(1, ARow, Grid.GetColCount() - 1, 1);
    ApplyCellLook(Grid, 1, ARow, Look);
    ShareRowLooks(Grid, ARow);
  });
}

// While it lives, a request to free the grid's form (the release message a Close or Release posts)
// waits: it is posted again once the grid's operation is over, so the messages pumped meanwhile
// cannot free the grid under it.
class TFormReleaseDeferral {
public:
  explicit TFormReleaseDeferral(TNeoStringGrid& Grid) : FPrevious(Application->OnMessage) {
    TCustomForm* form = GetParentForm(&Grid);
    if (!form || !form->HandleAllocated()) return;
    FForm = form->GetHandle();
    Application->OnMessage = [this](TMsg& Msg, bool& Handled) {
      if (Msg.message == CM_RELEASE && Msg.hwnd == FForm) {
        FDeferred = true;
        Handled = true;
        return;
      }
      if (FPrevious) FPrevious(Msg, Handled);
    };
  }
  ~TFormReleaseDeferral() {
    if (!FForm) return;
    Application->OnMessage = FPrevious;
    if (FDeferred) PostMessage(FForm, CM_RELEASE, 0, 0);
  }
  TFormReleaseDeferral(const TFormReleaseDeferral&) = delete;
  TFormReleaseDeferral& operator=(const TFormReleaseDeferral&) = delete;

private:
  TMessageEvent FPrevious;
  HWND FForm = nullptr;
  bool FDeferred = false;
};

// Splits every merge that starts in row ARow.
void SplitRowMerges(TNeoStringGrid& Grid, Integer ARow) {
  for (Integer c = 0; c < Grid.GetColCount(); ++c)
    if (Grid.IsMergedCell(c, ARow) && Grid.IsBaseCell(c, ARow)) Grid.SplitCells(c, ARow);
}

// Lets pending messages run during a long pass, at most every PumpInterval rather than once a row:
// the application stays responsive and a million rows do not pay a million pumps. The clock is read
// every CheckEvery ticks: a look at one row's cell takes far less than a read of the clock.
class TMessagePump {
public:
  void Tick() {
    if (++FTicks % CheckEvery != 1) return;
    const auto now = std::chrono::steady_clock::now();
    if (now < FNext) return;
    Application->ProcessMessages();
    FNext = std::chrono::steady_clock::now() + PumpInterval;
  }

private:
  static constexpr std::chrono::milliseconds PumpInterval{50};
  static constexpr unsigned CheckEvery = 256;
  unsigned FTicks = 0;
  std::chrono::steady_clock::time_point FNext{};
};

// Whether grouping may take the group column out before it opens the header and summary rows (a
// third of the rows to close up over it, for groups of one row each), and ungrouping put it back
// after they went, with the same result: the column lies past the node column and column 0 (whose
// marks it would otherwise take along), and nothing sees the change of cells (a notifier, the
// event, a floating footer's sums, a descendant's RemoveCols or InsertCols), which would see
// fewer rows.
bool RemovesGroupColumnFirst(TNeoStringGrid& Grid, Integer Colindex) {
  return KeepsOwnRoutines(Grid, {gridroutine::RemoveCols, gridroutine::InsertCols, gridroutine::InsertRows,
                                 gridroutine::DeleteRowRange, gridroutine::ClearRect, gridroutine::MergeCells,
                                 gridroutine::SplitCells, gridroutine::DoCellsChanged}) &&
         Colindex > 0 && Colindex > Grid.GetNodeColumn() &&
         Grid.St().FNotifierList.empty() && !Grid.OnCellsChanged && !Grid.GetFloatingFooter()->GetVisible();
}

// The texts of the groups' headers, packed in one buffer in the order of the groups.
class THeaderTexts {
public:
  // Room for Texts texts of Chars characters in all, made once: a million texts otherwise copy
  // the buffer as it grows, each time into fresh memory.
  void Reserve(std::size_t Texts, std::size_t Chars) {
    FChars.reserve(Chars);
    FEnds.reserve(Texts);
  }
  void Add(StringView Text) {
    FChars.insert(FChars.end(), Text.begin(), Text.end());
    FEnds.push_back(FChars.size());
  }
  StringView operator[](std::size_t K) const {
    const std::size_t begin = K == 0 ? 0 : FEnds[K - 1];
    return StringView(FChars.data() + begin, FEnds[K] - begin);
  }

private:
  hugepages::TMappedVector<Char> FChars;
  hugepages::TMappedVector<std::size_t> FEnds;
};

// The rows out of view take no part in the groups; each keeps its own cell of group column G just
// past the last column, after ParkMark (an empty text kept is told from none), where it travels
// with its row until UnGroup gives it back. The cell of column G then goes with the column.
const Char ParkMark = u'\x01';

void ParkHiddenGroupCells(TNeoStringGrid& Grid, Integer G) {
  auto& st = Grid.St();
  st.FGroupRecord.Parked = Grid.NumHiddenRows() > 0;
  const Integer park = Grid.TotalColCount();
  for (Integer h = 0; h < Grid.NumHiddenRows(); ++h) {
    TStrings* cells = st.HiddenRowCellsAt(h);
    const String text = ParkMark + (G < cells->GetCount() ? cells->GetStrings(G) : String());
    while (cells->GetCount() < park) cells->Add(String());
    cells->Insert(park, text);
  }
}

// The own cells of the group column that the rows out of view when Group ran kept (see
// ParkHiddenGroupCells), by real row, ascending, taken out of the rows: those in view from just
// past the grid's columns, those still hidden from their entries.
std::vector<std::pair<Integer, String>> TakeParkedGroupCells(TNeoStringGrid& Grid) {
  std::vector<std::pair<Integer, String>> parked;
  auto& st = Grid.St();
  if (!st.FGroupRecord.Parked) return parked;
  const Integer park = Grid.TotalColCount();
  const auto own = [](StringView Text) { return !Text.empty() && Text.front() == ParkMark; };
  for (Integer r = 0; r < Grid.GetRowCount(); ++r) {
    const StringView text = Grid.CellView(park, r);
    if (!own(text)) continue;
    parked.emplace_back(Grid.DisplToRealRow(r), String(text.substr(1)));
    st.DropCell(park, r);
  }
  for (Integer h = 0; h < Grid.NumHiddenRows(); ++h) {
    TStrings* cells = st.HiddenRowCellsAt(h);
    if (cells->GetCount() <= park || !own(cells->GetStrings(park))) continue;
    parked.emplace_back(st.FGridItems.At(h)->GetIdx(), cells->GetStrings(park).substr(1));
    cells->Delete(park);
  }
  std::sort(parked.begin(), parked.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
  st.FGroupRecord.Parked = false;
  return parked;
}

// Grouping takes a column's cells out of the grid and puts rows among the others (ungrouping the
// other way round): the cells the undo steps name are no longer where the steps say, so the
// steps go with the change.
void ForgetUndoSteps(TNeoStringGrid& Grid) {
  if (TNeoGridUndoRedo* undo = Grid.GetUndoRedo()) undo->Reset();
}

bool IsGroupRow(TNeoStringGrid& Grid, Integer ARow) { return Grid.IsNode(ARow) || Grid.IsSummary(ARow); }

// The sub-header's node over itself and its rows, its graphic naming the sub-group column.
void CloseSubGroup(TNeoStringGrid& Grid, Integer Sub, Integer End, Integer S) {
  Grid.AddNode(Grid.DisplToRealRow(Sub), End - Sub);
  if (TCellGraphic* graphic = Grid.GetCellGraphic(0, Sub)) graphic->SetCellVar(Variant(S));
}

bool IsSubHeaderOf(TNeoStringGrid& Grid, Integer ARow, Integer S) {
  if (!Grid.IsNode(ARow)) return false;
  // A node no caller took the graphic of holds the node mark, whose CellVar is -1: no sub-header.
  if (Grid.St().HeldCellGraphic(0, ARow) == NodeMark()) return false;
  const TCellGraphic* graphic = Grid.GetCellGraphic(0, ARow);
  return graphic && graphic->GetCellVar() == Variant(S);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Group
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::Group(Integer Colindex) {
  if (St().FIsGrouping || Colindex < GetFixedCols()) return;
  // Colindex names a column of the ungrouped grid, which has one column more than the grouped.
  if (St().FGroupColumn != -1) UnGroup();
  if (Colindex >= GetColCount() || GetRowCount() - GetFixedRows() <= 0) return;
  ForgetUndoSteps(*this);
  TColumnSize* columnSize = GetColumnSize();
  if (Colindex < columnSize->GetStretchColumn()) columnSize->SetStretchColumn(columnSize->GetStretchColumn() - 1);
  TGrouping* grouping = GetGrouping();

  BeginUpdate();
  St().FIsGrouping = true;
  St().FGroupColumn = Colindex;
  const auto done = ScopeExit([this] {
    St().FIsGrouping = false;
    EndUpdate();
    if (GetSearchFooter()->GetVisible() && GetSearchPanel()) {
      GetSearchPanel()->SetWidth(GetSearchPanel()->GetWidth() + 1);
      GetSearchPanel()->SetWidth(GetSearchPanel()->GetWidth() - 1);
    }
  });
  St().FGroupRecord.Column = Colindex;
  St().FGroupRecord.Width = GetColWidths(RealToDisplCol(Colindex));
  St().FGroupRecord.Caption = GetFixedRows() > 0 ? GetGridCell(Colindex, 0) : String();
  St().FGroupRecord.Footer = GetFixedFooters() > 0 ? GetGridCell(Colindex, GetRowCount() - 1) : String();
  St().FSubGroupRecord = TState::TGroupRecord{};

  if (GetSortSettings()->GetAutoSortForGrouping()) {
    GetSortSettings()->SetColumn(Colindex);
    QSort();
  }

  ParkHiddenGroupCells(*this, Colindex);
  // The header text column: it ends in column 1 once the group column is removed.
  const bool columnFirst = RemovesGroupColumnFirst(*this, Colindex);
  const Integer textCol = Colindex == 1 && !columnFirst ? 2 : 1;
  const TFormReleaseDeferral deferral(*this);
  const TGroupLook header = HeaderLook(grouping);
  const bool summary = grouping->GetSummary();
  // The runs of equal raw texts: the row each group starts at, before any row goes in; once the rows
  // are in, the row of the group's header. The lists of a million groups go back to the system
  // when grouping ends.
  hugepages::TMappedVector<Integer> headers;
  THeaderTexts texts;   // with the column taken out first: each group's text, kept from the scan
  {
    // Room for a group a row, each text as long as the longer of the first and the last row's
    // (sorted texts that grow, as numbers written out do, are longest at the end: the buffer is
    // not copied into a larger one halfway): memory only reserved, which groups that do not come
    // never touch.
    const Integer first = GetFixedRows(), last = GetRowCount() - GetFixedFooters() - 1;
    const auto rows = static_cast<std::size_t>(std::max<Integer>(last - first + 1, 0));
    headers.reserve(rows);
    if (columnFirst && rows > 0) {
      const std::size_t longer = std::max(CellView(Colindex, first).size(), CellView(Colindex, last).size());
      texts.Reserve(rows, rows * (longer + 1));
    }
    TMessagePump pump;
    String prev = GroupSentinel;
    for (Integer b = first; b <= GetRowCount() - GetFixedFooters() - 1; ++b) {
      pump.Tick();
      const StringView text = CellView(Colindex, b);
      if (text == StringView(prev)) continue;
      prev.assign(text);   // into the room the last text took
      headers.push_back(b);
      if (columnFirst) texts.Add(text);
    }
  }
  if (columnFirst) RemoveCols(Colindex, 1);
  const Integer end = GetRowCount() - GetFixedFooters();
  hugepages::TMappedVector<Integer> summaries;   // the display rows made summary rows
  const auto markSummary = [&](Integer ARow) { summaries.push_back(ARow); };
  if (headers.empty()) {
    AddNode(DisplToRealRow(GetFixedRows()), end - 1);
    if (summary) {
      InsertRows(end, 1);
      markSummary(end);
    }
  } else {
    // Where the rows go in, all at once: each group's header at its first row, before it the
    // summary of the rows above it (when there are any), and one summary after the last group.
    hugepages::TMappedVector<Integer> opened;
    opened.reserve(2 * headers.size() + 1);
    if (summary) summaries.reserve(headers.size() + 1);
    for (Integer& b : headers) {   // a group's first row becomes its header's
      const auto before = static_cast<Integer>(opened.size());
      if (summary && b + before > GetFixedRows()) opened.push_back(b + before);
      b += static_cast<Integer>(opened.size());
      opened.push_back(b);
    }
    if (summary) opened.push_back(end + static_cast<Integer>(opened.size()));
    // The rows out of view keep their places among the rows in view.
    St().OpenRows(opened, true);
    std::size_t k = 0;   // the next opened row to fill
    String text;         // each header's text, in the room the last one took
    for (std::size_t g = 0; g < headers.size(); ++g) {
      const Integer hdr = headers[g];
      for (; opened[k] < hdr; ++k) markSummary(opened[k]);
      ++k;
      text.assign(columnFirst ? texts[g] : CellView(Colindex, hdr + 1));
      SetCellEx(textCol, hdr, text);
    }
    for (; k < opened.size(); ++k) markSummary(opened[k]);
    // Each header a node over its group: the group ends before the next header, or before the
    // rows' end, and its summary follows it. Headers alike take the first's node look and each its
    // own state. The headers come in order: each span is the next one's.
    std::size_t spanned = 0;   // the headers whose span was given
    const Integer rowsEnd = end + static_cast<Integer>(opened.size());
    // A span counts real rows: the rows out of view among a group's rows lie inside its node.
    const bool outOfView = St().HasHiddenRows();
    const auto nextSpan = [&] {
      const Integer hdr = headers[spanned++];
      const Integer next = spanned < headers.size() ? headers[spanned] : rowsEnd;
      const Integer stop = next - (summary ? 1 : 0);
      return outOfView ? DisplToRealRow(stop) - DisplToRealRow(hdr) : stop - hdr;
    };
    ApplyToAlikeRows(
        *this, headers, -1, true, [&](Integer ARow) { AddNode(DisplToRealRow(ARow), nextSpan()); },
        [&](Integer ARow) { St().TakeAlikeNode(ARow, nextSpan()); });
  }
  // The summary rows' marks, the rows opened alike taking the first's shared mark. With the group
  // column out already, an unmerged summary row takes its row look in the same pass: a million
  // summary rows are not visited twice.
  const bool summaryLookWithMark = columnFirst && !grouping->GetMergeSummary();
  const TGroupLook summaryLook = SummaryLook(grouping);
  ApplyToAlikeRows(*this, summaries, -1, true, [&](Integer ARow) {
    MarkSummaryRow(DisplToRealRow(ARow));
    if (summaryLookWithMark) ApplyRowLook(*this, ARow, summaryLook);
    ShareRowLooks(*this, ARow);
  });

  if (!columnFirst) RemoveCols(Colindex, 1);
  ApplyGroupRowLooks(*this, headers, summaryLookWithMark ? std::span<const Integer>() : summaries);
  // The node rows: the headers, or the one node over all rows.
  hugepages::TMappedVector<Integer> nodes =
      headers.empty() ? hugepages::TMappedVector<Integer>{GetFixedRows()} : std::move(headers);

  // Only rows that still hold their node or summary mark are merged: grouping on the node column
  // takes the marks out with the column. A column taken out before the rows came took no mark, and
  // a million rows are not asked again.
  const bool mergeHeaders = grouping->GetMergeHeader(), mergeSummaries = grouping->GetMergeSummary() && summary;
  if (mergeHeaders && !columnFirst) std::erase_if(nodes, [this](Integer ARow) { return !IsNode(ARow); });
  if (mergeSummaries && !columnFirst) std::erase_if(summaries, [this](Integer ARow) { return !IsSummary(ARow); });
  if (mergeHeaders) MergeGroupRowList(*this, nodes, GetNodeColumn(), header);
  if (mergeSummaries) MergeGroupRowList(*this, summaries, -1, SummaryLook(grouping));

  if (GetCellNode()->GetExpandOne()) {
    for (Integer r = GetFixedRows(); r < GetAllRowCount(); ++r)
      if (IsNode(RealToDisplRow(r))) {
        ExpandNode(r);
        break;
      }
  }
  if (GetCol() >= GetColCount() || GetRow() >= GetRowCount() || GetCol() < 0 || GetRow() < 0)
    MoveToCell(GetFixedCols(), GetFixedRows());
  SetRowEx(GetFixedRows());
}

// ---------------------------------------------------------------------------------------------
// UnGroup
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::UnGroup() {
  if (St().FIsGrouping || St().FGroupColumn <= 0 || St().FGroupRecord.Column <= 0) return;
  ForgetUndoSteps(*this);
  // As grouping does: one repaint at the end, not one asked for each cell written back.
  BeginUpdate();
  const auto update = ScopeExit([this] { EndUpdate(); });
  // A second level goes first, so that its sub-headers are not taken for group headers.
  if (St().FSubGroupRecord.Column != -1) SubUnGroup(St().FSubGroupRecord.Column);
  TCellNode* cellNode = GetCellNode();
  const bool expandOne = cellNode->GetExpandOne();
  cellNode->SetExpandOne(false);
  // The rows contracted nodes hid come back. With none hidden, and no footer to follow, there is
  // nothing to expand: the headers' own states go with their rows.
  if (St().HasHiddenRows() || St().FFilterType == ftSuppress || GetSearchFooter()->GetVisible() ||
      GetFloatingFooter()->GetVisible())
    ExpandAll();

  const Integer g = St().FGroupRecord.Column;
  const std::vector<std::pair<Integer, String>> parked = TakeParkedGroupCells(*this);
  const auto putColumnBack = [this, g] {
    InsertCols(g, 1);
    SetColWidths(RealToDisplCol(g), St().FGroupRecord.Width);
    TColumnSize* columnSize = GetColumnSize();
    if (g < columnSize->GetStretchColumn()) columnSize->SetStretchColumn(columnSize->GetStretchColumn() + 1);
    if (GetFixedRows() > 0) SetGridCell(g, 0, St().FGroupRecord.Caption);
    if (GetFixedFooters() > 0) SetGridCell(g, GetRowCount() - 1, St().FGroupRecord.Footer);
  };
  // The column comes back after the header and summary rows went, as grouping took it out before
  // they came, where nothing sees the difference (the rows then go at once, with no event): the
  // rows that go are not widened by it first.
  const bool movesPartner = St().FSyncGrid->GetGrid() && St().FSyncGrid->GetMoveRow();
  const bool columnLast = RemovesGroupColumnFirst(*this, g) && St().FNumCellControls == 0 && !St().HasHiddenRows() &&
                          !OnRowMoved && !movesPartner && parked.empty();
  if (!columnLast) putColumnBack();

  St().FIsGrouping = true;
  const auto done = ScopeExit([&] {
    St().FIsGrouping = false;
    St().FGroupColumn = -1;
    St().FGroupRecord = TState::TGroupRecord{};
    cellNode->SetExpandOne(expandOne);
    Invalidate();
  });
  TGrouping* grouping = GetGrouping();
  // Empties a header or summary row, its merge split. Its look is not taken back cell by cell:
  // the row goes, its cells' properties with it.
  const auto emptyRow = [&](Integer ARow, bool Merged) {
    if (Merged) SplitRowMerges(*this, ARow);
    ClearRect(0, ARow, GetColCount() - 1, ARow);
  };
  // Whether a cell of the listed rows is merged: a block reaching into a row that goes shrinks as
  // the row goes (blocks elsewhere move whole with their rows).
  const auto anyMerged = [this](std::span<const Integer> Rows) {
    if (FMergeCount == 0) return false;
    for (const Integer r : Rows)
      for (Integer c = 0; c < TotalColCount(); ++c)
        if (IsMergedCell(c, r)) return true;
    return false;
  };
  // The listed rows (ascending display rows) removed as DeleteRowRange removes each, in one pass over
  // the rows: one by one, every removal would move all the rows below it. The rows go one by one
  // where something follows each move (cell controls, a floating footer, hidden rows, a merged cell
  // among them, the row-moved event or a grid moving its rows along).
  const auto deleteRowList = [this, &anyMerged](std::span<const Integer> Rows) {
    if (Rows.empty()) return;
    const TNeoStringGrid* partner = St().FSyncGrid->GetGrid();
    if (St().FNumCellControls > 0 || GetFloatingFooter()->GetVisible() || St().HasHiddenRows() || anyMerged(Rows) ||
        OnRowMoved || (partner && St().FSyncGrid->GetMoveRow())) {
      for (auto r = Rows.rbegin(); r != Rows.rend(); ++r) DeleteRowRange(*r, 1);
      return;
    }
    const Integer count = GetRowCount(), n = static_cast<Integer>(Rows.size());
    const bool rowSelect = GetOptions().Contains(goRowSelect);
    const bool disjunct = St().FMouseActions->GetDisjunctRowSelect();
    St().RunRowRemoval(true, [&] {
      const Integer top = GetTopRow(), row = GetRow();
      for (auto r = Rows.rbegin(); r != Rows.rend(); ++r) St().DropRowSideEntries(*r, 1, disjunct);
      for (const Integer r : Rows) St().FreeRowObjects(r, 1);
      if (rowSelect && GetFixedRows() < GetRowCount() - 1) SetOptions(GetOptions() - goRowSelect);
      if (HasNodes() && GetRow() < GetRowCount()) SetCol(GetFixedCols());
      // The heights of the rows that stay follow their rows up.
      if (HasOwnRowHeights()) {
        for (Integer i = Rows.front(), w = i, p = 0; i < count; ++i) {
          if (p < n && Rows[static_cast<std::size_t>(p)] == i) {
            ++p;
            continue;
          }
          if (i != w) SetRowHeights(w, GetRowHeights(i));
          ++w;
        }
      }
      ExtractStoredRows(Rows, count, [](std::size_t, grids::TCellStore::TDetachedRow&&) {});
      St().SetRowCountKeepingFixedRows(count - n);
      St().FMaxRowCount = std::max(St().FMaxRowCount - n, GetRowCount());
      St().PlaceRowAfterRemoval(row, top);
    });
    // Each row tells of its removal where it stood once the rows above it had gone.
    for (Integer k = 0; k < n; ++k) {
      const Integer at = Rows[static_cast<std::size_t>(k)] - k;
      DoCellsChanged(TRect{0, at, GetColCount() - 1, at + 1});
    }
    if (GetTopRow() >= GetRowCount() - 1) SetTopRow(GetRowCount() - 1);
    if (GetRow() >= GetRowCount() && GetRowCount() > GetFixedRows()) {
      FocusCell(GetFixedCols(), GetFixedRows());
      HideSelection();
    }
    if (rowSelect && !GetOptions().Contains(goRowSelect) && GetRowCount() > GetFixedRows())
      SetOptions(GetOptions() + goRowSelect);
  };
  // One walk down the rows: each header and the summary row after its group are emptied and
  // listed, every other row gets back the text of its group (with the column put back last: once
  // the listed rows have gone, each run of rows that follows a header). The listed rows then go at
  // once.
  const Integer textCol = g == 1 && !columnLast ? 2 : 1;
  THeaderTexts runTexts;
  hugepages::TMappedVector<Integer> runRows;   // with the column put back last: the rows of each run
  runTexts.Add(StringView());   // the rows above the first header
  runRows.push_back(0);
  const Integer end = GetRowCount() - GetFixedFooters();
  hugepages::TMappedVector<Integer> dropped;   // the header and summary rows emptied, to go at once
  std::vector<Integer> summaries;              // listed rows the walk has yet to reach
  String text;
  // The rows out of view when grouping began get their own cells back, any other row its group's
  // text; the rows still out of view (suppressing filters leave them so) as the walk passes them.
  std::size_t nextParked = 0;
  const auto ownCell = [&](Integer RealRow) -> const String& {
    while (nextParked < parked.size() && parked[nextParked].first < RealRow) ++nextParked;
    return nextParked < parked.size() && parked[nextParked].first == RealRow ? parked[nextParked].second : text;
  };
  Integer nextHidden = 0;
  const auto passHiddenRows = [&](Integer Before) {
    for (; nextHidden < NumHiddenRows(); ++nextHidden) {
      const Integer real = St().FGridItems.At(nextHidden)->GetIdx();
      if (real >= Before) return;
      TStrings* cells = St().HiddenRowCellsAt(nextHidden);
      while (cells->GetCount() <= g) cells->Add(String());
      cells->SetStrings(g, ownCell(real));
    }
  };
  for (Integer r = GetFixedRows(); r < end; ++r) {
    if (St().HasHiddenRows()) passHiddenRows(DisplToRealRow(r));
    if (!summaries.empty() && summaries.front() == r) {
      summaries.erase(summaries.begin());
      dropped.push_back(r);
      continue;
    }
    if (!IsNode(r)) {
      if (columnLast) ++runRows.back();
      else SetGridCell(g, r, parked.empty() ? text : ownCell(DisplToRealRow(r)));
      continue;
    }
    if (grouping->GetSummary()) {
      // The row after the group's span, listed rows ahead of it not counted.
      Integer s = r;
      for (Integer left = GetNodeSpan(r); left > 0;) {
        ++s;
        if (!std::binary_search(summaries.begin(), summaries.end(), s)) --left;
      }
      if (s < GetRowCount() && IsSummary(s) && !std::binary_search(summaries.begin(), summaries.end(), s)) {
        emptyRow(s, grouping->GetMergeSummary());
        summaries.insert(std::upper_bound(summaries.begin(), summaries.end(), s), s);
      }
    }
    text = GetGridCell(textCol, r);
    if (columnLast) {
      runTexts.Add(text);
      runRows.push_back(0);
    }
    // No row is hidden under a node now: the header's cell goes with its row.
    St().LetGoOfNode(r);
    emptyRow(r, grouping->GetMergeHeader());
    dropped.push_back(r);
  }
  passHiddenRows(std::numeric_limits<Integer>::max());
  deleteRowList(dropped);
  if (!columnLast) return;
  putColumnBack();
  Integer at = GetFixedRows();
  for (std::size_t k = 0; k < runRows.size(); ++k) {
    const String runText(runTexts[k]);
    for (Integer n = 0; n < runRows[k]; ++n) SetGridCell(g, at++, runText);
  }
}

// ---------------------------------------------------------------------------------------------
// The second level
// ---------------------------------------------------------------------------------------------
// Each run of equal texts of column S inside a group gets a sub-header row above it (a child row
// of the group), the text moved from the run's cells into column S + 1 of the sub-header. Group
// headers and summary rows close a run; the walk never empties their cells.
void TNeoStringGrid::SubGroup(Integer Colindex) {
  const Integer s = Colindex, textCol = Colindex + 1;
  if (St().FIsGrouping || s < GetFixedCols() || textCol >= GetColCount()) return;
  ForgetUndoSteps(*this);
  BeginUpdate();
  St().FIsGrouping = true;
  const auto done = ScopeExit([this] {
    St().FIsGrouping = false;
    EndUpdate();
  });
  St().FGroupColumn = s;
  St().FSubGroupRecord.Column = s;
  St().FSubGroupRecord.Width = GetColWidths(RealToDisplCol(s));
  St().FSubGroupRecord.Caption = GetFixedRows() > 0 ? GetCellEx(s, 0) : String();
  St().FSubGroupRecord.Footer = GetFixedFooters() > 0 ? GetCellEx(s, GetRowCount() - 1) : String();
  TGrouping* grouping = GetGrouping();

  String prev = GroupSentinel;
  Integer sub = -1, r = GetFixedRows() + 1;
  while (r < GetRowCount() - GetFixedFooters()) {
    if (GetCellEx(s, r) != prev || IsGroupRow(*this, r)) {
      if (sub != -1 && !IsGroupRow(*this, sub)) CloseSubGroup(*this, sub, r, s);
      if (!IsGroupRow(*this, r)) {
        InsertChildRow(DisplToRealRow(r), 0);
        SetCellEx(textCol, r, GetCellEx(s, r + 1));
        if (grouping->GetMergeHeader()) {
          MergeCells(textCol, r, GetColCount() - textCol, 1);
          ApplyCellLook(*this, textCol, r, HeaderLook(grouping));
        } else {
          ApplyRowLook(*this, r, HeaderLook(grouping));
        }
        sub = r;
        ++r;
      }
    }
    if (r >= GetRowCount() || IsGroupRow(*this, r - 1) || IsGroupRow(*this, r)) {
      prev = GroupSentinel;
    } else {
      prev = GetCellEx(s, r);
      SetCellEx(s, r, String());
    }
    ++r;
  }
  if (sub != -1 && !IsGroupRow(*this, sub)) CloseSubGroup(*this, sub, r, s);
  SetRow(GetFixedRows());
}

void TNeoStringGrid::SubUnGroup(Integer Colindex) {
  if (St().FIsGrouping || St().FSubGroupRecord.Column != Colindex) return;
  ForgetUndoSteps(*this);
  ExpandAll();
  St().FIsGrouping = true;
  const auto done = ScopeExit([this] {
    St().FIsGrouping = false;
    St().FGroupColumn = St().FGroupRecord.Column;
    St().FSubGroupRecord = TState::TGroupRecord{};
  });
  TGrouping* grouping = GetGrouping();
  String text;
  Integer r = GetFixedRows();
  while (r <= GetRowCount() - GetFixedFooters() - 1) {
    if (IsSubHeaderOf(*this, r, Colindex)) {
      text = GetCellEx(Colindex + 1, r);
      RemoveNode(DisplToRealRow(r));
      if (grouping->GetMergeHeader()) SplitRowMerges(*this, r);
      else ResetRowLook(*this, r, HeaderLook(grouping));
      RemoveChildRow(DisplToRealRow(r));
      continue;
    }
    if (!IsNode(r) && !IsSummary(r)) SetCellEx(Colindex, r, text);
    ++r;
  }
}

Integer TNeoStringGrid::TState::RowColumns() const { return Grid->TotalColCount() + (FGroupRecord.Parked ? 1 : 0); }

void TNeoStringGrid::SetGroupColumn(Integer Value) {
  if (Value == -1) UnGroup();
  else if (Value > 0) Group(Value);
}

// ---------------------------------------------------------------------------------------------
// The merges of header and summary rows
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::SplitGroupRows() {
  TGrouping* grouping = GetGrouping();
  for (Integer r = GetFixedRows(); r < GetRowCount(); ++r)
    if ((grouping->GetMergeHeader() && IsNode(r)) || (grouping->GetMergeSummary() && IsSummary(r))) SplitRowMerges(*this, r);
}

void TNeoStringGrid::MergeGroupRows() {
  TGrouping* grouping = GetGrouping();
  const Integer span = GetColCount() - GetFixedCols();
  for (Integer r = GetFixedRows(); r < GetRowCount(); ++r) {
    if (grouping->GetMergeHeader() ? IsNode(r) : grouping->GetMergeSummary() && IsSummary(r))
      MergeCells(GetFixedCols(), r, span, 1);
  }
}

// ---------------------------------------------------------------------------------------------
// TGrouping
// ---------------------------------------------------------------------------------------------
void TGrouping::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TGrouping*>(Source);
  if (!source) return;
  FGroupCountFormat = source->FGroupCountFormat;
  FHeaderColor = source->FHeaderColor;
  FHeaderColorTo = source->FHeaderColorTo;
  FHeaderTextColor = source->FHeaderTextColor;
  FHeaderUnderline = source->FHeaderUnderline;
  FMergeHeader = source->FMergeHeader;
  FMergeSummary = source->FMergeSummary;
  FShowGroupCount = source->FShowGroupCount;
  FSummaryColor = source->FSummaryColor;
  FSummaryColorTo = source->FSummaryColorTo;
  FSummaryTextColor = source->FSummaryTextColor;
  FSummaryLine = source->FSummaryLine;
  FAutoCheckGroup = source->FAutoCheckGroup;
  FAutoSelectGroup = source->FAutoSelectGroup;
}
