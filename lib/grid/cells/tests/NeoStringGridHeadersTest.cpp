// Header texts from the header lists, fills, the version string, print column metrics, text
// insets, and the display text (links, group counts) with the node indent.
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"

namespace cell_headers_test {

// Records the footer recalculations, the header hook and answers a version number.
class THeadersProbe : public TNeoStringGrid {
public:
  using TNeoStringGrid::TNeoStringGrid;
  // Stores the column it is asked for instead of computing a footer, so a test can count the calls
  // and see which column each one named.
  void CalcFooter(Integer ACol) override { FooterCalls.push_back(ACol); }
  // Reads cell (1, 0) at the moment of the call, so the recorded text tells whether the second
  // header was already in the grid when the hook ran.
  void ColumnHeadersChangedHook() override { HookSaw.push_back(GetCells(1, 0)); }
  // The cast can turn a value with the top bit set, such as 0xFE00FF01, into a negative Integer,
  // so GetVersion has to take the bytes apart without the sign.
  Integer GetVersionNr() override { return static_cast<Integer>(VersionNr); }
  // Writes the node counter in the grid's state directly. HasNodes then turns true without AddNode
  // changing any row.
  void SetNodeCount(Integer Count) { St().FNumNodes = Count; }
  using TNeoStringGrid::SetDesigning;

  std::vector<Integer> FooterCalls;
  std::vector<String> HookSaw;
  // One byte per part of the version text, the highest first: 0x01020304 reads as 1.2.3.4.
  Cardinal VersionNr = 0x01020304;
};

class GridHeaders : public TGridTest<THeadersProbe> {
protected:
  void SetUp() override {
    TGridTest<THeadersProbe>::SetUp();
    MakeGrid({.ColCount = 5, .RowCount = 6});
  }
};

TEST_F(GridHeaders, ColumnHeaderListWritesTheHeaderRow) {
  TStringList* headers = G->GetColumnHeaders();
  headers->Add(u"Name");
  headers->Add(u"Line\\nTwo");
  EXPECT_EQ(G->GetCells(0, 0), u"Name");
  EXPECT_EQ(G->GetCells(1, 0), u"Line\rTwo");
  // The hook runs before the texts are written.
  EXPECT_EQ(G->HookSaw, (std::vector<String>{u"", u""}));
  // Removing entries fires the hook but leaves the cells alone. Two adds, one delete and one clear
  // make the four hook calls expected below.
  headers->Delete(1);
  headers->Clear();
  EXPECT_EQ(G->GetCells(0, 0), u"Name");
  EXPECT_EQ(G->GetCells(1, 0), u"Line\rTwo");
  EXPECT_EQ(G->HookSaw.size(), 4u);

  // Column 3 lies past the end of the one-entry replacement list, so its text can disappear only
  // if the setter empties the header row as well as writing the new entries.
  G->SetCells(3, 0, u"old");
  TStringList replacement;
  replacement.Add(u"A");
  G->SetColumnHeaders(&replacement);
  EXPECT_EQ(G->GetCells(0, 0), u"A");
  EXPECT_EQ(G->GetCells(1, 0), u"");
  EXPECT_EQ(G->GetCells(3, 0), u"");
  // Unlike Clear on the list itself, this call also empties the header cells.
  G->ClearColumnHeaders();
  EXPECT_EQ(G->GetCells(0, 0), u"");

  // Without fixed rows nothing is written.
  G->SetFixedRows(0);
  // With no fixed rows, row 0 holds data, and adding a header must not overwrite it.
  G->SetCells(0, 0, u"data");
  headers->Add(u"B");
  EXPECT_EQ(G->GetCells(0, 0), u"data");
}

TEST_F(GridHeaders, RowHeaderListWritesTheHeaderColumn) {
  // Row 4 is beyond both entries of the list below, so it shows whether the column was cleared or
  // merely written over.
  G->SetCells(0, 4, u"keep");
  TStringList rows;
  rows.Add(u"");
  rows.Add(u"One\\nline");
  G->SetRowHeaders(&rows);
  EXPECT_EQ(G->GetCells(0, 1), u"One\rline");
  // At run time the column is not cleared first.
  EXPECT_EQ(G->GetCells(0, 4), u"keep");
  // The entry gets index 2 in the grid's list and so lands in row 2. The local list keeps its two
  // entries, which is why row 2 is empty after that list is set again below.
  G->GetRowHeaders()->Add(u"Two");
  EXPECT_EQ(G->GetCells(0, 2), u"Two");
  // At design time setting the list clears the header column first.
  G->SetDesigning(true, false);
  G->SetRowHeaders(&rows);
  G->SetDesigning(false, false);
  EXPECT_EQ(G->GetCells(0, 4), u"");
  EXPECT_EQ(G->GetCells(0, 2), u"");
  EXPECT_EQ(G->GetCells(0, 1), u"One\rline");
  G->ClearRowHeaders();
  for (Integer r = 0; r < 6; ++r) EXPECT_EQ(G->GetCells(0, r), u"");
  // Setting null after a real list is ignored: the two items stay.
  G->SetLookupItems(&rows);
  G->SetLookupItems(nullptr);
  EXPECT_EQ(G->GetLookupItems()->GetCount(), 2);
}

// The normal area: columns FixedCols .. ColCount - FixedRightCols - 1, rows FixedRows ..
// RowCount - FixedFooters - 1; every fill recalculates the footer of all columns after.
TEST_F(GridHeaders, FillsCoverTheirRangeAndRecalculateTheFooter) {
  // One fixed right column and one footer row narrow the normal area of the 5 by 6 grid to columns
  // 1 to 3 and rows 1 to 4.
  G->SetFixedRightCols(1);
  G->SetFixedFooters(1);
  struct Case {
    const char* Name;
    std::function<void()> Fill;
    // Must equal the first argument of the fill in the same entry, since it decides whether the
    // fixed cells are expected to be filled too.
    bool DoFixed;
  };
  const Case cases[] = {
      {"LinearFill", [&] { G->LinearFill(false); }, false},
      {"TextFill", [&] { G->TextFill(true, u"t"); }, true},
      {"FormatFill", [&] { G->FormatFill(false, u"%d-%d"); }, false},
      {"RandomFill", [&] { G->RandomFill(true, 3); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Blanks the fixed cells as well, so no text from the previous case can pass for this one's.
    // It is a fill itself and records a footer call, hence the clear that follows.
    G->TextFill(true, u"");
    G->FooterCalls.clear();
    c.Fill();
    EXPECT_EQ(G->FooterCalls, (std::vector<Integer>{-1}));
    for (Integer col = 0; col < 5; ++col)
      for (Integer row = 0; row < 6; ++row) {
        const bool normal = col >= 1 && col <= 3 && row >= 1 && row <= 4;
        EXPECT_EQ(G->GetCells(col, row).empty(), !(normal || c.DoFixed)) << col << "," << row;
      }
  }
  // The linear fill writes column:row, and the format fill passes the column first and then the
  // row.
  G->LinearFill(false);
  EXPECT_EQ(G->GetCells(2, 3), u"2:3");
  G->FormatFill(false, u"%d-%d");
  EXPECT_EQ(G->GetCells(2, 3), u"2-3");
  G->RandomFill(true, 3);
  std::set<String> seen;
  for (Integer col = 0; col < 5; ++col)
    for (Integer row = 0; row < 6; ++row) seen.insert(G->GetCells(col, row));
  // The limit 3 gives the values 0 to 2. The draw is random, so the test accepts fewer than three
  // different texts in the 30 cells.
  EXPECT_TRUE(seen.size() <= 3 && !seen.empty());
  for (const String& s : seen) EXPECT_TRUE(s == u"0" || s == u"1" || s == u"2") << UTF8Encode(s);
  EXPECT_THROW(G->RandomFill(false, 0), ENeoGridError);
}

TEST_F(GridHeaders, VersionPrintColumnsAndInsets) {
  EXPECT_EQ(G->GetVersion(), u"1.2.3.4");
  // The bytes FE, 00, FF and 01 give 254, 0, 255 and 1. Parts above 127 would come out negative if
  // the bytes were read as signed.
  G->VersionNr = 0xFE00FF01;
  EXPECT_EQ(G->GetVersion(), u"254.0.255.1");
  // The setter has no effect: the text still comes from GetVersionNr.
  G->SetVersion(u"9.9.9.9");
  EXPECT_EQ(G->GetVersion(), u"254.0.255.1");

  G->HideColumn(2);
  // These are the first indexes outside the real columns 0 to 4. Column 4 stays valid although
  // hiding column 2 leaves only four columns shown.
  for (Integer col : {-1, 5})
    for (bool offset : {false, true}) {
      try {
        offset ? G->GetPrintColOffset(col) : G->GetPrintColWidth(col);
        ADD_FAILURE() << col;
      } catch (const ENeoGridError& e) {
        EXPECT_EQ(e.Message, u"Columns is not in valid range");
      }
    }
  EXPECT_EQ(G->GetPrintColWidth(4), 0);   // a hidden column counts; nothing printed yet
  EXPECT_EQ(G->GetPrintColOffset(0), 0);

  // The offset normally counts on both sides, so 3 and 5 give totals of 6 and 10. Restricted to
  // the top left, each counts once.
  G->SetXYOffset(TPoint{3, 5});
  EXPECT_EQ(G->GetTotalXOffset(), 6);
  EXPECT_EQ(G->GetTotalYOffset(), 10);
  G->SetXYOffsetTopLeftOnly(true);
  EXPECT_EQ(G->GetTotalXOffset(), 3);
  EXPECT_EQ(G->GetTotalYOffset(), 5);
}

TEST_F(GridHeaders, DisplayTextLinksTheFirstUrlPrefixFound) {
  struct Case {
    const Char* Text;
    const Char* Shown;
  };
  const Case cases[] = {
      // HTTP:// is tried before WWW.
      {u"see www.a.com and http://b.org", u"see www.a.com and <a href=\"http://b.org\">http://b.org</a>"},
      {u"x<y www.a.com", u"x&lt;y <a href=\"www.a.com\">www.a.com</a>"},
      {u"Mail MAILTO:me@x.org now", u"Mail <a href=\"MAILTO:me@x.org\">MAILTO:me@x.org</a> now"},
      {u"no link", u"no link"},
  };
  G->SetURLShowInText(true);
  for (const Case& c : cases) {
    G->SetCells(1, 1, c.Text);
    EXPECT_EQ(G->GetCellEx(1, 1), c.Shown);
    // The link and the escaping belong to the display text alone, and the stored text stays as it
    // was set.
    EXPECT_EQ(G->GetCells(1, 1), c.Text);
  }
  G->SetURLShowInText(false);
  EXPECT_EQ(G->GetCellEx(1, 1), u"no link");
}

TEST_F(GridHeaders, DisplayTextAppendsTheGroupCountAfterTheEvent) {
  // A node of four rows that a child row joins: five rows, one of them counted as a sub-node.
  G->AddNode(2, 4);
  G->InsertChildRow(3);
  ASSERT_EQ(G->GetNodeSpan(2), 5);
  ASSERT_EQ(G->GetSubNodeCount(2), 1);
  G->SetCells(1, 2, u"Group");
  G->SetCells(2, 2, u"Other");
  G->SetCells(1, 3, u"Child");
  // The handler's mark shows the order: the count comes after the "!", so it is added to the text
  // the event has already changed.
  G->OnGetDisplText = [](TObject*, Integer, Integer, String& Value) { Value += u"!"; };
  EXPECT_EQ(G->GetCellEx(1, 2), u"Group!");
  G->GetGrouping()->SetShowGroupCount(true);
  // The count is the span of 5 less the node row itself and the one sub-node: 5 - 1 - 1 = 3.
  EXPECT_EQ(G->GetCellEx(1, 2), u"Group! (3)");
  // Neither another column of the node row nor the child row gets a count.
  EXPECT_EQ(G->GetCellEx(2, 2), u"Other!");
  EXPECT_EQ(G->GetCellEx(1, 3), u"Child!");
  G->GetGrouping()->SetGroupCountFormat(u" [%d rows]");
  EXPECT_EQ(G->GetCellEx(1, 2), u"Group! [3 rows]");
}

TEST_F(GridHeaders, NodeIndentIsLevelTimesTheNodeIndent) {
  // The level alone gives no indent: while the node count is 0, GetNodeIndent returns 0 for this
  // row too.
  G->GetCellProperties(0, 2)->SetNodeLevel(2);
  EXPECT_FALSE(G->HasNodes());
  EXPECT_EQ(G->GetNodeIndent(2), 0);
  G->SetNodeCount(1);
  EXPECT_TRUE(G->HasNodes());
  // Level 2 at 12 pixels a level gives 24.
  EXPECT_EQ(G->GetNodeIndent(2), 24);
  EXPECT_EQ(G->GetNodeIndent(3), 0);   // no properties in the node column
  EXPECT_EQ(G->GetNodeIndent(-1), 0);
}

}  // namespace cell_headers_test
