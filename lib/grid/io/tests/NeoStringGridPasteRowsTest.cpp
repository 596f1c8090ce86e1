// Pastes that add rows and columns: an inserting paste lands as opening each line's row on its way
// and pasting over them would (with a floating footer, rows hidden by code, empty lines), and Undo
// gives back the grid as it was before a paste that grew it, Redo the paste again.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lib/grid/cells/NeoCellColorSettings.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/core/NeoGridUndoRedo.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"

namespace paste_rows_test {

// Every row as one text, its cells joined by '|', in display order.
std::vector<std::string> RowTexts(TNeoStringGrid& Grid) {
  std::vector<std::string> rows;
  for (Integer r = 0; r < Grid.GetRowCount(); ++r) {
    String row;
    for (Integer c = 0; c < Grid.GetColCount(); ++c) row += (c > 0 ? u"|" : u"") + Grid.GetCells(c, r);
    rows.push_back(UTF8Encode(row));
  }
  return rows;
}

class PasteRows : public TGridTest<> {
protected:
  static constexpr Integer Cols = 3, Rows = 12;
  void SetUp() override {
    TGridTest::SetUp();
    MakeGrid({.ColCount = Cols, .RowCount = Rows});
    Other = AddGrid({.ColCount = Cols, .RowCount = Rows});
    for (TNeoStringGrid* g : {G, Other}) Prepare(*g);
  }
  // Rows "r0" .. with a second column, options for pasting; the last row the footer's when shown.
  static void Prepare(TNeoStringGrid& Grid) {
    Grid.SetFixedRows(1);
    Grid.SetFixedCols(0);
    Grid.SetOptions(Grid.GetOptions() + goEditing);
    for (Integer r = 0; r < Rows; ++r) {
      Grid.SetCells(0, r, u"r" + IntToStr(r));
      Grid.SetCells(1, r, u"s" + IntToStr(r));
    }
  }
  TNeoStringGrid* Other = nullptr;
};

// The lines of a text as the paste splits them: with text or empty (a last line without its line
// end counted too).
std::vector<bool> LinesWithText(const String& Text) {
  std::vector<bool> lines;
  bool text = false;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == u'\r' || Text[i] == u'\n') {
      if (Text[i] == u'\r' && i + 1 < Text.size() && Text[i + 1] == u'\n') ++i;
      lines.push_back(text);
      text = false;
    } else {
      text = true;
    }
  }
  if (!Text.empty() && Text.back() != u'\r' && Text.back() != u'\n') lines.push_back(text);
  return lines;
}

// An inserting paste leaves the cells, rows and hidden rows that opening a row for each line with
// text on its way (InsertRows at the line's row) and then pasting the text over them leaves: with a
// visible floating footer, a row hidden by code, both, runs of lines and empty lines between, a
// start at the last rows and lines past them.
TEST_F(PasteRows, AnInsertingPasteOpensTheRowsOpeningEachOnItsWayWould) {
  String alternating, runs;
  for (Integer i = 0; i < 40; ++i) {
    alternating += u"a" + IntToStr(i) + u"\tb\r\n\r\n";
    runs += (i % 4 == 3 ? String() : u"x" + IntToStr(i)) + String(u"\r\n");
  }
  struct TText {
    const char* Name;
    Integer Row;
    String Text;
  };
  const std::vector<TText> texts = {
      {"alternating lines", 2, alternating},
      {"runs between empty lines", 1, runs},
      {"empty lines first, no final line end", 3, u"\r\n\r\np\tq\r\n\r\nu"},
      {"from the last rows on, past them", Rows - 2, u"m\r\n\r\nn\r\no\r\n\r\np\r\n"},
      {"one line", 5, u"one\ttwo\tthree"},
  };
  for (const bool footer : {false, true})
    for (const Integer hidden : {-1, 1, 4, 6, Rows - 2})
      for (const TText& t : texts) {
        SCOPED_TRACE(testing::Message() << t.Name << (footer ? ", footer" : "") << ", hidden row " << hidden);
        for (TNeoStringGrid* g : {G, Other}) {
          g->ClearAll();
          g->SetColCount(Cols);
          g->SetRowCount(Rows);
          Prepare(*g);
          g->GetFloatingFooter()->SetVisible(footer);
          g->GetShowModified()->SetEnabled(true);
          g->SetRowModified(3, true);
          TNavigation* nav = g->GetNavigation();
          nav->SetAllowClipboardRowGrow(false);
          if (hidden >= 0) g->HideRow(hidden);
          Integer cols = 0, rows = 0;
          if (g == G) {
            nav->SetClipboardPasteAction(paInsert);
            g->PasteText(0, t.Row, t.Text, cols, rows);
            continue;
          }
          const std::vector<bool> lines = LinesWithText(t.Text);
          for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i]) g->InsertRows(t.Row + static_cast<Integer>(i), 1);
          nav->SetClipboardPasteAction(paReplace);
          g->PasteText(0, t.Row, t.Text, cols, rows);
        }
        ASSERT_EQ(RowTexts(*G), RowTexts(*Other));
        for (Integer r = 0; r < G->GetRowCount(); ++r) EXPECT_EQ(G->GetRowModified(r), Other->GetRowModified(r)) << r;
        G->UnHideRowsAll();
        Other->UnHideRowsAll();
        EXPECT_EQ(RowTexts(*G), RowTexts(*Other));
      }
}

// Undo of a paste that grew the grid gives back the grid as it was: its columns and rows, those the
// paste opened and those it added past the last row gone, every cell back; Redo pastes again.
TEST_F(PasteRows, UndoOfAPasteThatGrewTheGridGivesItBackAsItWas) {
  struct TCase {
    const char* Name;
    bool Insert;
    Integer Row;
    String Text;
  };
  const std::vector<TCase> cases = {
      {"wider, replacing", false, 2, u"p\tq\tr\ts\tt\r\nu\tv\r\n"},
      {"wider and longer, replacing", false, Rows - 1, u"p\tq\tr\ts\r\nu\tv\r\nw\r\n"},
      {"wider, inserting with empty lines", true, 2, u"p\tq\tr\ts\tt\r\n\r\nu\tv\r\nw\r\n\r\nx\r\n"},
      {"longer, inserting past the last row", true, Rows - 1, u"a\r\n\r\nb\tc\td\te\r\nf\r\n"},
  };
  for (const bool footer : {false, true})
    for (const TCase& c : cases) {
      SCOPED_TRACE(testing::Message() << c.Name << (footer ? ", footer" : ""));
      TNeoGridUndoRedo undo(nullptr);
      G->ClearAll();
      G->SetColCount(Cols);
      G->SetRowCount(Rows);
      Prepare(*G);
      G->GetFloatingFooter()->SetVisible(footer);
      G->SetUndoRedo(&undo);
      G->GetNavigation()->SetClipboardPasteAction(c.Insert ? paInsert : paReplace);
      const std::vector<std::string> before = RowTexts(*G);
      Integer cols = 0, rows = 0;
      G->PasteText(1, c.Row, c.Text, cols, rows);
      const std::vector<std::string> pasted = RowTexts(*G);
      const Integer pastedCols = G->GetColCount(), pastedRows = G->GetRowCount();
      ASSERT_GT(pastedCols, Cols);
      undo.Undo();
      EXPECT_EQ(G->GetColCount(), Cols);
      EXPECT_EQ(G->GetRowCount(), Rows);
      EXPECT_EQ(RowTexts(*G), before);
      undo.Redo();
      EXPECT_EQ(G->GetColCount(), pastedCols);
      EXPECT_EQ(G->GetRowCount(), pastedRows);
      EXPECT_EQ(RowTexts(*G), pasted);
      undo.Undo();
      EXPECT_EQ(RowTexts(*G), before);
      G->SetUndoRedo(nullptr);
    }
}

}  // namespace paste_rows_test
