// The data-binder interface (reached through QueryInterface, as a binder reaches it), the
// cells-changed notification with its notifiers, OnCellsChanged and the footer recalculation,
// and clearing the whole grid.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "lib/grid/core/NeoStringGrid.h"

namespace {

// Records the footer recalculations among the notifications.
class TBinderProbe : public TNeoStringGrid {
public:
  explicit TBinderProbe(TComponent* AOwner) : TNeoStringGrid(AOwner) {}
  // Only records the request and doesn't call the inherited calculation, so the log shows when a
  // recalculation is asked for and with which argument.
  void CalcFooter(Integer ACol) override { Log.push_back(u"footer " + IntToStr(ACol)); }
  std::vector<String> Log;
};

String RectText(const TRect& R) {
  return IntToStr(R.left) + u"," + IntToStr(R.top) + u"," + IntToStr(R.right) + u"," + IntToStr(R.bottom);
}

class TLoggingNotifier : public TGridChangeNotifier {
public:
  // The log is held by reference, so it must outlive the notifier. Sharing the grid's own log puts
  // notifiers, event and footer in one sequence, whose order a test can compare.
  TLoggingNotifier(String AName, std::vector<String>& ALog) : TGridChangeNotifier(nullptr), FName(AName), FLog(ALog) {}
  void CellsChanged(TRect R) override { FLog.push_back(FName + u" " + RectText(R)); }

private:
  String FName;
  std::vector<String>& FLog;
};

// The cast from void* is valid only because QueryInterface stores an INeoDataBinderGrid pointer
// there. A failed query is reported without stopping the test, and binder is then returned as the
// call left it.
INeoDataBinderGrid* BinderOf(TNeoStringGrid& Grid) {
  IUnknown* unknown = &Grid;
  void* binder = nullptr;
  EXPECT_EQ(unknown->QueryInterface(IID_INeoDataBinderGrid, &binder), S_OK);
  return static_cast<INeoDataBinderGrid*>(binder);
}

class NeoStringGridDataBinder : public ::testing::Test {
protected:
  TBinderProbe G{nullptr};
};

TEST_F(NeoStringGridDataBinder, QueryInterfaceAnswersBothInterfacesAndNothingElse) {
  IUnknown* unknown = &G;
  void* base = nullptr;
  ASSERT_EQ(unknown->QueryInterface(IID_INeoDataBinderBase, &base), S_OK);
  // Locking through the interface and reading the lock on G shows that the returned pointer leads
  // to this same grid.
  static_cast<INeoDataBinderBase*>(base)->BeginUpdate();
  EXPECT_TRUE(G.GetLockUpdate());
  static_cast<INeoDataBinderBase*>(base)->EndUpdate();
  EXPECT_FALSE(G.GetLockUpdate());

  // Starts non-null, so the null check below proves that a refused query clears the output
  // pointer.
  void* other = &G;
  EXPECT_EQ(unknown->QueryInterface(IID_IStream, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(unknown->QueryInterface(IID_INeoDataBinderGrid, nullptr), E_POINTER);
  // Not reference counted: the owner frees the grid.
  unknown->AddRef();
  // G is a fixture member, so a Release that deleted it would break the next line and the
  // fixture's teardown.
  unknown->Release();
  EXPECT_EQ(BinderOf(G), static_cast<INeoDataBinderGrid*>(&G));
}

TEST_F(NeoStringGridDataBinder, DataIndexesSkipTheFixedCellsAndTheHeaderIsRowZero) {
  struct TCase {
    Integer FixedRows, FixedCols, FixedRightCols, FixedFooters;
    // Columns are 3 plus both kinds of fixed columns, rows are 10 plus fixed rows and footers. The
    // last case gives 3 + 2 + 1 = 6 and 10 + 1 + 1 = 12.
    Integer ColCount, RowCount;       // after set column count 3 and set row count 10
    TGridCoord Cell00;                // where set cell (0, 0) writes
  };
  const TCase cases[] = {
      {1, 1, 0, 0, 4, 11, {1, 1}},
      {2, 1, 0, 0, 4, 12, {1, 2}},
      {1, 2, 1, 1, 6, 12, {2, 1}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "fixed rows " << c.FixedRows << ", cols " << c.FixedCols);
    TNeoStringGrid grid(nullptr);
    grid.SetColCount(8);
    grid.SetRowCount(8);
    grid.SetFixedRows(c.FixedRows);
    grid.SetFixedCols(c.FixedCols);
    grid.SetFixedRightCols(c.FixedRightCols);
    grid.SetFixedFooters(c.FixedFooters);
    INeoDataBinderGrid* binder = BinderOf(grid);
    binder->BindSetColCount(3);
    binder->BindSetRowCount(10);
    EXPECT_EQ(grid.GetColCount(), c.ColCount);
    EXPECT_EQ(grid.GetRowCount(), c.RowCount);
    EXPECT_EQ(binder->BindGetRowCount(), 10);
    binder->BindSetCell(0, 0, u"first");
    // The last data cell. In the third case it lands at column 2 + 2 = 4 and row 1 + 9 = 10, just
    // before the right fixed column 5 and the footer row 11.
    binder->BindSetCell(2, 9, u"last");
    binder->BindSetHeader(1, u"head");
    EXPECT_EQ(grid.GetCells(c.Cell00.X, c.Cell00.Y), u"first");
    EXPECT_EQ(grid.GetCells(c.Cell00.X + 2, c.Cell00.Y + 9), u"last");
    // The header goes to row 0 even with two fixed rows, while its column index still skips the
    // left fixed columns.
    EXPECT_EQ(grid.GetCells(c.FixedCols + 1, 0), u"head");
  }
}

TEST_F(NeoStringGridDataBinder, ClearEmptiesTextsAndPropertiesOfHiddenColumnsTooButNotWhileDestroying) {
  G.SetColCount(5);
  G.SetRowCount(4);
  G.SetCells(3, 2, u"text");
  G.SetColors(4, 3, clRed);
  // Hidden only after its cell got a colour, so the clear has a property to remove outside the
  // shown columns. The count of 4 checked at the end shows that clearing does not bring the column
  // back.
  G.HideColumn(4);
  INeoDataBinderGrid* binder = BinderOf(G);
  binder->BindClear();
  EXPECT_EQ(G.GetCells(3, 2), u"");
  EXPECT_FALSE(G.HasCellProperties(4, 3));
  EXPECT_EQ(G.GetColCount(), 4);

  auto dying = std::make_unique<TNeoStringGrid>(nullptr);
  dying->SetCells(1, 1, u"kept");
  dying->SetColors(1, 1, clRed);
  // Marks the grid as being destroyed while the object still exists, so its cells can be read
  // after the ignored clear.
  dying->Destroying();
  BinderOf(*dying)->BindClear();
  EXPECT_EQ(dying->GetCells(1, 1), u"kept");
  EXPECT_EQ(dying->GetColors(1, 1), clRed);
}

TEST_F(NeoStringGridDataBinder, NotifiersThenTheEventThenTheFooter) {
  G.DoCellsChanged(TRect{0, 0, 1, 1});
  EXPECT_EQ(G.Log, std::vector<String>{u"footer -1"});

  auto first = std::make_unique<TLoggingNotifier>(u"first", G.Log);
  TLoggingNotifier second(u"second", G.Log);
  G.RegisterNotifier(first.get());
  G.RegisterNotifier(&second);
  // A repeated registration adds no second call and keeps the first position, as the expected log
  // shows.
  G.RegisterNotifier(first.get());
  G.OnCellsChanged = [&](TObject* Sender, TRect R) {
    EXPECT_EQ(Sender, &G);
    G.Log.push_back(u"event " + RectText(R));
  };
  G.Log.clear();
  G.DoCellsChanged(TRect{1, 2, 3, 4});
  EXPECT_EQ(G.Log, (std::vector<String>{u"first 1,2,3,4", u"second 1,2,3,4", u"event 1,2,3,4", u"footer -1"}));

  G.UnRegisterNotifier(first.get());
  // Unregistering twice must be harmless. Both calls come before the reset, so the grid holds no
  // pointer to a deleted notifier.
  G.UnRegisterNotifier(first.get());
  first.reset();
  G.Log.clear();
  G.DoCellsChanged(TRect{5, 6, 7, 8});
  EXPECT_EQ(G.Log, (std::vector<String>{u"second 5,6,7,8", u"event 5,6,7,8", u"footer -1"}));
  // The notifier is a local and dies before the fixture's grid, so it has to be taken off the list
  // here.
  G.UnRegisterNotifier(&second);
}

TEST_F(NeoStringGridDataBinder, FooterUpdatesRecalculateAllColumnsOrOne) {
  G.UpdateFooterAll();
  G.UpdateFooterColumn(3);
  // An argument of -1 stands for all columns, any other value here is the column itself.
  EXPECT_EQ(G.Log, (std::vector<String>{u"footer -1", u"footer 3"}));
}

}  // namespace
