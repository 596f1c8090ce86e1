// The search footer driven headless by keys typed into its edit: the count label and the steps of
// Enter and Ctrl+Enter with their wrap, the red edit of a text without matches, narrowing down
// with the close button, a handler that turns the automatic search off, the layout at 100 % and
// 150 %, and pictures of the panel in two looks.
#include <gtest/gtest.h>

#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/data/NeoSearchPanel.h"
#include "platform/rtl/ScopeGuard.h"

namespace search_panel_test {

constexpr Integer Rows = 30;

class SearchPanel : public TGridTest<> {
protected:
  // A 4 x 30 grid whose column 2 holds "ab" in rows 3, 7, 12, 20 and 26, with the footer shown.
  void MakeFooterGrid() {
    MakeGrid({.FormWidth = 640, .FormHeight = 420, .Bounds = {0, 0, 620, 400}, .ColCount = 4, .RowCount = Rows,
              .ColWidth = 120, .RowHeight = 20});
    for (Integer r = 1; r < Rows; ++r) {
      G->SetCells(1, r, u"row " + IntToStr(r));
      G->SetCells(2, r, u"x");
    }
    for (Integer r : {3, 7, 12, 20, 26}) G->SetCells(2, r, u"cab " + IntToStr(r));
    TSearchFooter* f = G->GetSearchFooter();
    f->SetFindNextCaption(u"Next");
    f->SetFindPrevCaption(u"Previous");
    f->SetHighLightCaption(u"Highlight");
    f->SetMatchCaseCaption(u"Match case");
    f->SetShowResults(true);
    f->SetVisible(true);
    ShowGrid();
    Panel = G->GetSearchPanelControl();
    ASSERT_NE(Panel, nullptr);
    ASSERT_TRUE(Panel->IsInitialised());
  }
  void TypeIntoEdit(StringView Text) {
    Panel->GetEdit()->SetFocus();
    Pump();
    Type(Text);
  }
  void ClearEdit() {
    Panel->GetEdit()->SetText(String());
    Pump();
  }
  String Label() { return Panel->GetResultLabel()->GetCaption(); }

  TSearchPanel* Panel = nullptr;
};

TEST_F(SearchPanel, FiveMatchesCountAndEnterStepsAndWraps) {
  MakeFooterGrid();
  // Ctrl+F on the grid goes to the search edit.
  G->SetFocus();
  Pump();
  Chord(VK_CONTROL, 'F');
  ASSERT_TRUE(Panel->GetEdit()->Focused());
  Type(u"ab");
  EXPECT_EQ(Label(), u"(1 of 5)");
  EXPECT_EQ(G->GetRow(), 3);
  EXPECT_EQ(G->GetCol(), 2);
  EXPECT_TRUE(Panel->GetForwardButton()->GetEnabled());
  const Integer order[] = {7, 12, 20, 26};
  for (Integer i = 0; i < 4; ++i) {
    Press(VK_RETURN);
    EXPECT_EQ(Label(), u"(" + IntToStr(i + 2) + u" of 5)");
    EXPECT_EQ(G->GetRow(), order[i]);
  }
  Press(VK_RETURN);   // past the fifth: on from the start
  EXPECT_EQ(Label(), u"(1 of 5)");
  EXPECT_EQ(G->GetRow(), 3);
  EXPECT_EQ(Panel->GetEdit()->GetText(), u"ab");   // Enter never breaks the line
  Chord(VK_CONTROL, VK_RETURN);   // back past the first: on from the end
  EXPECT_EQ(Label(), u"(5 of 5)");
  EXPECT_EQ(G->GetRow(), 26);
}

// Every match Enter and Ctrl+Enter reach shows with rows of context above and below it, wherever
// the grid has them, never on the first or last line of the view above the panel.
TEST_F(SearchPanel, EachStepShowsItsMatchWithRowsAround) {
  MakeFooterGrid();
  TypeIntoEdit(u"ab");
  const Integer visible = G->GetVisibleRowCount();
  ASSERT_LT(visible + 2, Rows) << "the grid scrolls";
  const auto inContext = [&](const char* Step) {
    const Integer row = G->GetRow(), top = G->GetTopRow(), bottom = top + visible - 1;
    const Integer below = std::min(2, Rows - 1 - row), above = std::min(2, row - G->GetFixedRows());
    EXPECT_GE(row - top, above) << Step << " row " << row << " top " << top;
    EXPECT_GE(bottom - row, below) << Step << " row " << row << " bottom " << bottom;
    // The last visible row ends above the panel.
    EXPECT_LE(G->CellRect(1, bottom).bottom, Panel->GetTop()) << Step;
  };
  for (Integer i = 0; i < 4; ++i) {
    Press(VK_RETURN);
    inContext("Enter");
  }
  for (Integer i = 0; i < 4; ++i) {
    Chord(VK_CONTROL, VK_RETURN);
    inContext("Ctrl+Enter");
  }
}

TEST_F(SearchPanel, AnAnswerToTheEndKeepsTheLastMatch) {
  MakeFooterGrid();
  Integer ends = 0;
  G->OnSearchFooterSearchEnd = [&ends](TObject*, bool& ContinueFromStart) {
    ++ends;
    ContinueFromStart = false;
  };
  TypeIntoEdit(u"ab");
  for (Integer i = 0; i < 4; ++i) Press(VK_RETURN);
  ASSERT_EQ(G->GetRow(), 26);
  Press(VK_RETURN);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(G->GetRow(), 26);
}

TEST_F(SearchPanel, NoMatchTurnsTheEditRedAndClearingRestoresIt) {
  MakeFooterGrid();
  TRetEdit* edit = Panel->GetEdit();
  TypeIntoEdit(u"zz");
  EXPECT_EQ(edit->GetColor(), TColor(0x0000FF));
  EXPECT_EQ(edit->GetFont()->GetColor(), TColor(0xFFFFFF));
  EXPECT_EQ(Label(), u"");
  EXPECT_EQ(G->GetSearchFooter()->ResultPos, -1);
  ClearEdit();
  EXPECT_EQ(edit->GetText(), u"");
  EXPECT_EQ(edit->GetColor(), clWindow);
  EXPECT_EQ(edit->GetFont()->GetColor(), clWindowText);
  EXPECT_FALSE(Panel->GetForwardButton()->GetEnabled());
  // A match again after the miss: normal colours.
  TypeIntoEdit(u"cab 2");
  EXPECT_EQ(edit->GetColor(), clWindow);
  EXPECT_EQ(Label(), u"(1 of 2)");
  // Cleared: no count beside the empty edit.
  ClearEdit();
  EXPECT_EQ(Label(), u"");
}

TEST_F(SearchPanel, NarrowDownHidesTheFindButtonsAndCloseShowsAllRows) {
  MakeFooterGrid();
  G->GetSearchFooter()->SetSearchType(stNarrowDown);
  for (TNeoGridButton* b : {Panel->GetForwardButton(), Panel->GetBackwardButton(), Panel->GetHiliteButton()})
    EXPECT_FALSE(b->GetVisible());
  EXPECT_TRUE(Panel->GetExitButton()->GetVisible());
  Integer closed = 0;
  G->OnSearchFooterClose = [&closed](TObject*) { ++closed; };
  TypeIntoEdit(u"cab");
  EXPECT_EQ(G->GetRowCount(), 1 + 5);
  Panel->GetExitButton()->Click();
  Pump();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(G->GetRowCount(), Rows);
  EXPECT_FALSE(G->GetSearchFooter()->GetVisible());
  EXPECT_FALSE(Panel->GetVisible());
}

// Narrowing down folds accents away from the typed text and the cells (and ignores the case of
// ASCII letters alone); a text beyond Latin-1 narrows as typed (it once folded to nothing, which
// every row holds).
TEST_F(SearchPanel, NarrowingDownByTextBeyondLatin1KeepsOnlyTheRowsHoldingIt) {
  MakeFooterGrid();
  G->SetCells(3, 4, u"\U0001F600 Fest");
  G->SetCells(3, 9, u"Stra\u00DFe in \u5927\u962A");
  G->SetCells(3, 15, u"\u041C\u043E\u0441\u043A\u0432\u0430 \U0001F600");
  G->SetCells(3, 22, u"\u00C1thina \u0391\u03B8\u03AE\u03BD\u03B1");
  G->GetSearchFooter()->SetSearchType(stNarrowDown);
  struct Case {
    const Char* Typed;
    Integer Shown;
  };
  const Case cases[] = {{u"\U0001F600", 2},
                        {u"\u5927\u962A", 1},
                        {u"\u041C\u043E\u0441\u043A", 1},
                        {u"\u03B8\u03AE\u03BD", 1},
                        {u"athina", 1},
                        {u"\u5927\u962A \U0001F600", 0},
                        {u"fest", 1},
                        {u"\u00C1THINA \u0391\u03B8", 1}};
  for (const Case& c : cases) {
    ClearEdit();
    TypeIntoEdit(c.Typed);
    EXPECT_EQ(G->GetRowCount(), 1 + c.Shown) << UTF8Encode(String(c.Typed));
  }
  ClearEdit();
  EXPECT_EQ(G->GetRowCount(), Rows);
}

TEST_F(SearchPanel, AHandlerCanTurnTheAutomaticSearchOff) {
  MakeFooterGrid();
  std::vector<String> seen;
  G->OnSearchEditChange = [&seen](TObject*, const String& Value, bool& DefaultSearch) {
    seen.push_back(Value);
    DefaultSearch = false;
  };
  G->FocusCell(1, 1);
  TypeIntoEdit(u"ab");
  EXPECT_EQ(seen, (std::vector<String>{u"a", u"ab"}));
  EXPECT_EQ(G->GetRow(), 1);
  EXPECT_EQ(Label(), u"");
  // Narrowing down runs all the same.
  G->GetSearchFooter()->SetSearchType(stNarrowDown);
  TypeIntoEdit(u" 2");
  EXPECT_EQ(G->GetRowCount(), 1 + 2);
}

TEST_F(SearchPanel, FindNextButtonAndMatchCase) {
  MakeFooterGrid();
  G->SetCells(2, 5, u"AB upper");
  TypeIntoEdit(u"AB");
  EXPECT_EQ(Label(), u"(1 of 6)");
  Panel->GetMatchCase()->SetChecked(true);
  ClearEdit();
  TypeIntoEdit(u"AB");
  EXPECT_EQ(Label(), u"(1 of 1)");
  EXPECT_EQ(G->GetRow(), 5);
  Panel->GetMatchCase()->SetChecked(false);
  ClearEdit();
  TypeIntoEdit(u"ab");
  Panel->GetForwardButton()->Click();
  Pump();
  EXPECT_EQ(Label(), u"(2 of 6)");
  EXPECT_EQ(G->GetRow(), 5);
  // The buttons answer their accelerators from the edit.
  G->GetSearchFooter()->SetFindPrevCaption(u"&Previous");
  G->GetSearchFooter()->SetFindNextCaption(u"&Next");
  Panel->GetEdit()->SetFocus();
  Chord(VK_MENU, 'N');
  EXPECT_EQ(Label(), u"(3 of 6)");
  Chord(VK_MENU, 'P');
  EXPECT_EQ(Label(), u"(2 of 6)");
}

// Positions at a scale: the children's places and the rounding of halves to even.
struct TLayoutCase {
  int Dpi;
  Integer EditLeft, EditTop, NextLeft, NextTop, CloseLeft, CloseSize, Height;
};

TEST_F(SearchPanel, LayoutAtOneHundredAndOneHundredFiftyPercent) {
  const TLayoutCase cases[] = {{96, 25, 6, 140, 5, 5, 14, 34}, {144, 38, 9, 210, 8, 8, 21, 51}};
  for (const TLayoutCase& c : cases) {
    SCOPED_TRACE(c.Dpi);
    Headless::ChangeDpi(c.Dpi);
    const auto back = ScopeExit([] { Headless::ChangeDpi(96); });
    MakeFooterGrid();
    TRetEdit* edit = Panel->GetEdit();
    TNeoGridButton* next = Panel->GetForwardButton();
    EXPECT_EQ(edit->GetLeft(), c.EditLeft);
    EXPECT_EQ(edit->GetTop(), c.EditTop);
    EXPECT_EQ(next->GetLeft(), c.NextLeft);
    EXPECT_EQ(next->GetTop(), c.NextTop);
    EXPECT_EQ(next->GetHeight(), edit->GetHeight() + 2);
    EXPECT_EQ(Panel->GetExitButton()->GetLeft(), c.CloseLeft);
    EXPECT_EQ(Panel->GetExitButton()->GetTop(), 7);
    EXPECT_EQ(Panel->GetExitButton()->GetWidth(), c.CloseSize);
    EXPECT_EQ(Panel->GetResultLabel()->GetTop(), 10);
    EXPECT_EQ(Panel->GetHeight(), c.Height);
    // Each shown control follows the one before it by its width and 8 pixels.
    TNeoGridButton* prev = Panel->GetBackwardButton();
    EXPECT_EQ(prev->GetLeft(), next->GetLeft() + next->GetWidth() + 8);
    EXPECT_EQ(Panel->GetHiliteButton()->GetLeft(), prev->GetLeft() + prev->GetWidth() + 8);
    EXPECT_EQ(Panel->GetMatchCase()->GetLeft(), Panel->GetHiliteButton()->GetLeft() + Panel->GetHiliteButton()->GetWidth() + 8);
    // The panel sits at the grid's bottom, and the cells end above it.
    EXPECT_EQ(G->GetClientRect().bottom, Panel->GetTop());
    EXPECT_LE(Panel->GetTop() + Panel->GetHeight(), G->GetHeight());
    delete Form;
    Form = nullptr;
    Pump();
  }
}

TEST_F(SearchPanel, HiddenButtonsCloseTheGap) {
  MakeFooterGrid();
  TSearchFooter* f = G->GetSearchFooter();
  f->SetShowFindPrev(false);
  f->SetShowHighLight(false);
  TNeoGridButton* next = Panel->GetForwardButton();
  EXPECT_EQ(Panel->GetMatchCase()->GetLeft(), next->GetLeft() + next->GetWidth() + 8);
  EXPECT_EQ(Panel->GetBackwardButton()->GetHeight(), 0);
  f->SetShowMatchCase(false);
  EXPECT_EQ(Panel->GetResultLabel()->GetLeft(), next->GetLeft() + next->GetWidth() + 8);
}

// The panel's picture: gradient, top line, glyphs, captions and the typed text.
struct TShotCase {
  int Dpi;
  TGridControlStyle Style;
  const char* Name;
  const char16_t* Text = u"ab";   // typed, then Enter
};

TEST_F(SearchPanel, PicturesOfThePanel) {
  const TShotCase cases[] = {{96, csFlat, "searchpanel-flat-100.png"},
                             {96, csTheme, "searchpanel-themed-100.png"},
                             {144, csFlat, "searchpanel-flat-150.png"},
                             {144, csTheme, "searchpanel-themed-150.png"},
                             // No match: the edit red with white text, set while it shows.
                             {96, csFlat, "searchpanel-nomatch-100.png", u"zz"}};
  for (const TShotCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Headless::ChangeDpi(c.Dpi);
    const auto back = ScopeExit([] { Headless::ChangeDpi(96); });
    MakeFooterGrid();
    G->GetControlLook()->SetControlStyle(c.Style);
    G->GetSearchFooter()->SetColorTo(0xE0C8A0);
    TypeIntoEdit(c.Text);
    Press(VK_RETURN);
    ExpectWindowMatchesGolden(Panel->GetHandle(), std::string(ZELK_TEST_DATA) + "/" + c.Name, c.Name);
    delete Form;
    Form = nullptr;
    Pump();
  }
}

}  // namespace search_panel_test
