// The cell text editing reads and writes: the current cell on plain, merged and hidden-column
// cells, the edit text with and without markup tags, rich text to and from cells, markup forms.
#include <gtest/gtest.h>

#include "lib/grid/core/NeoGridEditors.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/rtl/testsupport/Utf8.h"

namespace {

class TEditTextGrid : public TNeoStringGrid {
public:
  explicit TEditTextGrid(TComponent* AOwner) : TNeoStringGrid(AOwner) {}
  using TNeoStringGrid::GetEditText;
  using TNeoStringGrid::SetEditText;
};

class NeoStringGridEditText : public TGridTest<TEditTextGrid> {
protected:
  void SetUp() override {
    TGridTest::SetUp();
    MakeGrid({.ColCount = 6, .RowCount = 6, .ColWidth = 50, .RowHeight = 20});
    // The grid shows every normal cell with a mark, so that shown and stored text differ.
    G->OnGetDisplText = [](TObject*, Integer, Integer ARow, String& Value) {
      if (ARow > 0 && !Value.empty()) Value += u"*";
    };
  }
  void GoTo(Integer ACol, Integer ARow) {
    G->SetCol(ACol);
    G->SetRow(ARow);
    ASSERT_EQ(G->GetCol(), ACol);
    ASSERT_EQ(G->GetRow(), ARow);
  }
};

// The current cell at display (Col, Row); Stored is the real cell that holds its text. A merge
// made while the current cell stands inside it leaves the current cell on a non-base cell.
struct TCurrentCase {
  const char* Name;
  Integer Col, Row;
  Integer StoredCol, StoredRow;
  bool MergeAround;
};

TEST_F(NeoStringGridEditText, CurrentCellReadsAndWritesTheCellThatHoldsTheText) {
  G->HideColumn(1);   // display column 1 is real column 2 from here on
  const TCurrentCase cases[] = {
      {"plain cell", 3, 1, 4, 1, false},
      {"cell right of a hidden column", 1, 2, 2, 2, false},
      {"merged non-base cell", 3, 4, 3, 3, true},
  };
  for (const TCurrentCase& c : cases) {
    SCOPED_TRACE(c.Name);
    G->SetGridCell(c.StoredCol, c.StoredRow, u"t");
    GoTo(c.Col, c.Row);
    if (c.MergeAround) G->MergeCells(3, 3, 2, 2);   // real columns 3 and 4, rows 3 and 4
    G->SetVirtualEdit(false);
    EXPECT_EQ(G->GetCurrentCell(), u"t");
    G->SetVirtualEdit(true);
    EXPECT_EQ(G->GetCurrentCell(), u"t*");
    EXPECT_EQ(G->GetCurrentCellText(), u"t*");

    G->SetCurrentCell(u"w");
    EXPECT_EQ(G->GetGridCell(c.StoredCol, c.StoredRow), u"w");
    G->SetCurrentCellText(u"v");
    EXPECT_EQ(G->GetGridCell(c.StoredCol, c.StoredRow), u"v");
    EXPECT_EQ(G->GetRealCellText(c.StoredCol, c.StoredRow), u"v");
  }
  // Nothing landed in the hidden column or the block's other cells.
  for (Integer r = 0; r < G->GetRowCount(); ++r) EXPECT_EQ(G->GetGridCell(1, r), u"") << r;
  EXPECT_EQ(G->GetGridCell(4, 4), u"");
}

TEST_F(NeoStringGridEditText, EditTextOfAMergedBlockRightOfAHiddenColumnIsItsBaseCell) {
  G->MergeCells(2, 1, 2, 1);   // real columns 2 and 3 of row 1
  G->HideColumn(1);            // the block shows in display columns 1 and 2
  G->SetEditText(2, 1, u"into the block");
  EXPECT_EQ(G->GetGridCell(2, 1), u"into the block");
  EXPECT_EQ(G->GetGridCell(3, 1), u"");
  EXPECT_EQ(G->GetEditText(1, 1), u"into the block");
  EXPECT_EQ(G->GetEditText(2, 1), u"into the block");
}

TEST_F(NeoStringGridEditText, EditTextDropsMarkupTagsUnlessEditWithTags) {
  G->SetGridCell(2, 2, u"<b>x</b>");
  G->St().SetNoEditChange(false);
  EXPECT_EQ(G->GetEditText(2, 2), u"x");
  EXPECT_TRUE(G->St().GetNoEditChange());
  G->SetEditWithTags(true);
  EXPECT_EQ(G->GetEditText(2, 2), u"<b>x</b>");
  // The default editor opens with the text as the edit text gives it.
  G->SetEditWithTags(false);
  ShowGrid(true);
  GoTo(2, 2);
  SetGridOptions({goEditing});
  G->ShowInplaceEdit();
  Pump();
  ASSERT_NE(G->GetNormalEdit(), nullptr);
  EXPECT_EQ(G->GetNormalEdit()->GetText(), u"x");
}

TEST_F(NeoStringGridEditText, RichTextAndPlainTextRoundTripThroughTheRichEdit) {
  G->OnGetDisplText = nullptr;
  TNeoRichEdit* rich = G->GetInplaceRichEdit();
  const String rtf = u"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Hallo \\b Welt\\b0}";
  struct TRound {
    const char* Name;
    String Cell;
    String Plain;
  };
  const TRound rounds[] = {{"rich text", rtf, u"Hallo Welt"}, {"plain text", u"nur Text", u"nur Text"}};
  for (const TRound& round : rounds) {
    SCOPED_TRACE(round.Name);
    G->SetCellEx(1, 1, round.Cell);
    G->CellToRich(1, 1, rich);
    EXPECT_EQ(rich->GetPlainTextContent(), round.Plain);
    const String saved = G->RichToString(rich);
    EXPECT_EQ(saved.rfind(u"{\\rtf", 0), 0u) << U8(saved);
    EXPECT_EQ(saved.find(u'\0'), String::npos);
    G->RichToCell(2, 1, rich);
    EXPECT_EQ(G->GetGridCell(2, 1), saved);
    EXPECT_EQ(G->GetStrippedCell(2, 1), round.Plain);
  }
  // The bold run survives the trip.
  G->SetCellEx(1, 1, rtf);
  G->CellToRich(1, 1, rich);
  G->RichToCell(2, 1, rich);
  G->CellToRich(2, 1, rich);
  rich->SetSelStart(6);
  rich->SetSelLength(4);
  EXPECT_TRUE(rich->GetSelAttributes()->GetStyle().Contains(fsBold));
  // An empty cell clears the rich edit.
  G->CellToRich(5, 5, rich);
  EXPECT_EQ(rich->GetPlainTextContent(), u"");
}

TEST_F(NeoStringGridEditText, HtmlFormIsAControlTagInAnyCase) {
  G->SetGridCell(1, 1, u"Name: <CONTROL TYPE=\"EDIT\" ID=\"n\" VALUE=\"x\">");
  G->SetGridCell(2, 1, u"<control type=\"check\" id=\"c\" value=\"TRUE\">");
  G->SetGridCell(3, 1, u"<b>no form</b>");
  EXPECT_TRUE(G->HasHTMLForm(1, 1));
  EXPECT_TRUE(G->HasHTMLForm(2, 1));
  EXPECT_FALSE(G->HasHTMLForm(3, 1));
  EXPECT_FALSE(G->HasHTMLForm(4, 1));
}

}  // namespace
