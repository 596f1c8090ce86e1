// The grid's small editors and option objects, headless through the message queue: hover-button
// change marking and Assign, drag-scroll options, the fixed-cell edit and combo (validation,
// balloons, filter row, merged cells, placement), the rich edit's offsets and row growth, and the
// grid unit's finalization.
#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

#include "lib/grid/core/NeoGridCompanions.h"
#include "lib/grid/core/NeoGridEditors.h"
#include "lib/grid/core/NeoHTMLHintWindow.h"
#include "lib/grid/core/NeoHoverButtons.h"
#include "lib/grid/core/NeoStringGridUnitInternal.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/data/NeoFilter.h"
#include "lib/grid/data/NeoFilterDropDown.h"
#include "lib/grid/core/NeoGridWindowsInternal.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/win/RichEdit.h"
#include "platform/win/WinUser.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Hover buttons and drag-scroll options
// ---------------------------------------------------------------------------------------------
TEST(HoverButtons, OnlyRealChangesMarkTheStripForRebuilding) {
  THoverButtons hb(nullptr);
  THoverButtonsCollection* list = hb.GetButtons();
  THoverButtonsCollectionItem* item = list->Add();
  EXPECT_TRUE(list->GetUpdated()) << "adding a button marks the strip";
  item->SetCaption(u"Save");
  item->SetHint(u"Saves");
  item->SetImageIndex(3);
  // Marks is the value GetUpdated must have after Change has run. The steps form a chain: each one
  // starts from the property values the earlier ones left.
  struct Step {
    const char* Name;
    std::function<void()> Change;
    bool Marks;
  };
  // Order matters. A "same" step repeats the value in force and must come before its "other" step:
  // Save is set above, so setting Save again changes nothing, while Load does. Enabled and flat
  // have no setter call before, so their "same" steps rest on a new button being enabled and not
  // flat. Tag and width do change, yet leave the flag alone. Delete(1) removes the button the step
  // before it added, so item at index 0 stays valid for the lambdas.
  const std::vector<Step> steps = {
      {"same caption", [&] { item->SetCaption(u"Save"); }, false},
      {"other caption", [&] { item->SetCaption(u"Load"); }, true},
      {"same hint", [&] { item->SetHint(u"Saves"); }, false},
      {"other hint", [&] { item->SetHint(u"Loads"); }, true},
      {"same enabled", [&] { item->SetEnabled(true); }, false},
      {"other enabled", [&] { item->SetEnabled(false); }, true},
      {"same flat", [&] { item->SetFlat(false); }, false},
      {"other flat", [&] { item->SetFlat(true); }, true},
      {"same image index", [&] { item->SetImageIndex(3); }, false},
      {"other image index", [&] { item->SetImageIndex(4); }, true},
      {"picture, always", [&] { item->SetPicture(item->GetPicture()); }, true},
      {"tag", [&] { item->SetTag(9); }, false},
      {"width", [&] { item->SetWidth(40); }, false},
      {"another button", [&] { list->Add(); }, true},
      {"a button removed", [&] { list->Delete(1); }, true},
  };
  for (const Step& s : steps) {
    // The flag stays set once a change has marked it, so it is cleared before each step; otherwise
    // one marking step would make the following unmarked ones fail.
    list->SetUpdated(false);
    s.Change();
    EXPECT_EQ(list->GetUpdated(), s.Marks) << s.Name;
  }
  EXPECT_EQ(list->GetOwner(), &hb);
}

TEST(HoverButtons, AssignCopiesTheListButNotTheImageIndexes) {
  THoverButtons from(nullptr), to(nullptr);
  from.SetEnabled(true);
  from.SetColumn(2);
  from.SetPosition(hbRightFromColumnRight);
  from.SetRows(hrAll);
  from.SetMoveActiveRow(false);
  // The buttons differ in caption, hint, tag and width, only button 1 is flat and only button 2 is
  // disabled, so a lost, swapped or repeated item shows in the comparison below.
  for (int i = 0; i < 3; ++i) {
    THoverButtonsCollectionItem* b = from.GetButtons()->Add();
    b->SetCaption(u"B" + IntToStr(i));
    b->SetHint(u"H" + IntToStr(i));
    b->SetImageIndex(i + 1);
    b->SetTag(10 + i);
    b->SetWidth(30 + i);
    b->SetFlat(i == 1);
    b->SetEnabled(i != 2);
  }
  to.Assign(&from);
  EXPECT_TRUE(to.GetEnabled());
  EXPECT_EQ(to.GetColumn(), 2);
  EXPECT_EQ(to.GetPosition(), hbRightFromColumnRight);
  EXPECT_EQ(to.GetRows(), hrAll);
  EXPECT_FALSE(to.GetMoveActiveRow());
  ASSERT_EQ(to.GetButtons()->GetCount(), 3);
  for (int i = 0; i < 3; ++i) {
    THoverButtonsCollectionItem* b = to.GetButtons()->GetItems(i);
    EXPECT_EQ(b->GetCaption(), u"B" + IntToStr(i));
    EXPECT_EQ(b->GetHint(), u"H" + IntToStr(i));
    EXPECT_EQ(b->GetTag(), 10 + i);
    EXPECT_EQ(b->GetWidth(), 30 + i);
    EXPECT_EQ(b->GetFlat(), i == 1);
    EXPECT_EQ(b->GetEnabled(), i != 2);
    // The source buttons hold image indexes 1, 2 and 3; the copies stay at -1, meaning Assign
    // leaves this one property out.
    EXPECT_EQ(b->GetImageIndex(), -1);
  }
  TDragScrollOptions other;
  to.Assign(&other);   // another class: nothing changes, nothing raised
  EXPECT_EQ(to.GetButtons()->GetCount(), 3);
}

TEST(DragScrollOptions, DefaultsAndAssign) {
  TDragScrollOptions a, b;
  EXPECT_FALSE(a.GetActive());
  EXPECT_EQ(a.GetDelays()->GetInitialDelay(), 1000);
  EXPECT_EQ(a.GetDelays()->GetRepeatDelay(), 250);
  for (Integer m : {a.GetMargins()->GetTopMargin(), a.GetMargins()->GetBottomMargin(), a.GetMargins()->GetLeftMargin(),
                    a.GetMargins()->GetRightMargin()})
    EXPECT_EQ(m, 50);
  b.SetActive(true);
  b.GetDelays()->SetInitialDelay(500);
  b.GetDelays()->SetRepeatDelay(100);
  // Four different values, so that a margin copied to the wrong side is noticed.
  b.GetMargins()->SetTopMargin(1);
  b.GetMargins()->SetBottomMargin(2);
  b.GetMargins()->SetLeftMargin(3);
  b.GetMargins()->SetRightMargin(4);
  a.Assign(&b);
  EXPECT_TRUE(a.GetActive());
  EXPECT_EQ(a.GetDelays()->GetInitialDelay(), 500);
  EXPECT_EQ(a.GetDelays()->GetRepeatDelay(), 100);
  EXPECT_EQ(a.GetMargins()->GetTopMargin(), 1);
  EXPECT_EQ(a.GetMargins()->GetBottomMargin(), 2);
  EXPECT_EQ(a.GetMargins()->GetLeftMargin(), 3);
  EXPECT_EQ(a.GetMargins()->GetRightMargin(), 4);
  TDragScrollMargins margins;
  a.Assign(&margins);   // another class is ignored
  EXPECT_TRUE(a.GetActive());
}

// ---------------------------------------------------------------------------------------------
// Fixed-cell editors
// ---------------------------------------------------------------------------------------------
struct TBalloon {
  String Title, Text;
  // Compared with TInvalidEntryIcon cast to int, so the enum's numbers must equal the icon numbers
  // carried by the balloon message.
  int Icon;
};

// Records the balloons a control is asked to show.
void RecordBalloons(TControl* C, std::vector<TBalloon>& Log) {
  // The previous handler is captured by value and still gets every message, so the control behaves
  // as before. Log is captured by reference and must outlive any balloon request to the control.
  // Calling this twice for one control nests the handlers and logs each balloon twice.
  auto inner = C->WindowProc;
  C->WindowProc = [inner, &Log](TMessage& M) {
    if (M.Msg == EM_SHOWBALLOONTIP) {
      // The structure belongs to the sender and is only good while the message is handled, so its
      // texts are copied into the log here.
      auto* tip = reinterpret_cast<const EDITBALLOONTIP*>(M.LParam);
      Log.push_back({tip->pszTitle, tip->pszText, tip->ttiIcon});
    }
    inner(M);
  };
}

// Gives each test a visible grid of 5 columns and 10 rows whose rows 0 and 1 are fixed: row 0
// serves as the header, row 1 as the filter row where a test wants one, and data starts at row 2.
// Cell (2, 0) holds "Head", which several tests expect to find unchanged or preselected.
class GridEditorsTest : public TGridTest<> {
protected:
  void SetUp() override {
    TGridTest::SetUp();
    MakeGrid({.Bounds = {0, 0, 400, 260}, .ColCount = 5, .RowCount = 10});
    G->SetFixedRows(2);
    G->SetCells(2, 0, u"Head");
    ShowGrid();
  }
};

TEST_F(GridEditorsTest, EditorKindAndPlacementFollowTheCell) {
  G->GetMouseActions()->SetFixedRowsEditor(fceComboList);
  G->GetMouseActions()->SetFixedColsEditor(fceEdit);
  // "Head" is entry 1 and also the text of cell (2, 0), which is why the combo must open with item
  // index 1.
  G->GetMouseActions()->GetFixedComboValues()->SetText(u"Alpha\r\nHead\r\nGamma");
  struct Case {
    Integer Col, Row;
    bool Filter;
    bool Combo;
  };
  for (const Case& c : {Case{0, 3, false, false}, Case{2, 0, false, true}, Case{2, 1, true, false}}) {
    SCOPED_TRACE(::testing::Message() << c.Col << "," << c.Row << (c.Filter ? " filter" : ""));
    G->StartFixedCellEdit(c.Col, c.Row, c.Filter);
    // The editor's place is derived from the cell: 1 pixel in at the left, right and bottom, 3 at
    // the top, and 19 more at the left in the filter row. A cell spanning 100 to 200 gives an edit
    // from 101 to 199, or from 120 to 199 when filtering.
    TRect r = G->CellRect(c.Col, c.Row);
    r.left += 1 + (c.Filter ? 19 : 0);
    r.top += 3;
    r.right -= 1;
    r.bottom -= 1;
    EXPECT_EQ(G->St().GetFixedColEdit(), c.Col);
    EXPECT_EQ(G->St().GetFixedRowEdit(), c.Row);
    if (c.Combo) {
      TGridTransCombo* combo = G->GetComboTrans();
      EXPECT_TRUE(combo->GetVisible());
      EXPECT_FALSE(G->GetEditTrans()->GetVisible());
      // The combo starts one pixel further left and up than the edit would. For a cell spanning
      // 100 to 200 it starts at 100 and is 99 wide.
      EXPECT_EQ(combo->GetLeft(), r.left - 1);
      EXPECT_EQ(combo->GetTop(), r.top - 1);
      EXPECT_EQ(combo->GetWidth(), r.right - r.left + 1);
      EXPECT_EQ(combo->GetStyle(), csDropDownList);
      EXPECT_EQ(combo->GetItemIndex(), 1) << "the cell's text is selected";
    } else {
      TGridTransEdit* edit = G->GetEditTrans();
      EXPECT_TRUE(edit->GetVisible());
      EXPECT_EQ(edit->GetBoundsRect(), r);
      // Cell (2, 1) gets the plain edit although fixed rows are set to the combo list: the filter
      // flag outranks the fixed-rows editor.
      EXPECT_EQ(edit->GetFilterEdit(), c.Filter);
      EXPECT_EQ(edit->GetText(), G->GetCells(c.Col, c.Row));
    }
    G->StopFixedCellEdit();
    EXPECT_FALSE(G->GetEditTrans()->GetVisible());
    EXPECT_FALSE(G->GetComboTrans()->GetVisible());
  }
  // OnCanEditCell refuses; with HotmailRowSelect column 0 gets no editor.
  G->OnCanEditCell = [](TObject*, Integer, Integer ACol, bool& CanEdit) { CanEdit = ACol != 3; };
  // The loop left both editors hidden, so a visible combo here could only come from this refused
  // start.
  G->StartFixedCellEdit(3, 0, false);
  EXPECT_FALSE(G->GetComboTrans()->GetVisible());
  G->GetMouseActions()->SetHotmailRowSelect(true);
  // The handler set above still runs and allows column 0, so the missing editor is due to
  // HotmailRowSelect alone.
  G->StartFixedCellEdit(0, 4, false);
  EXPECT_FALSE(G->GetEditTrans()->GetVisible());
}

TEST_F(GridEditorsTest, RefusedValueKeepsTheEditorAndShowsABalloonOnlyWithTitleOrText) {
  std::vector<TBalloon> balloons;
  RecordBalloons(G->GetEditTrans(), balloons);
  bool accept = false;
  std::vector<std::pair<Integer, Integer>> done;
  // The handler changes the value even when it refuses it. accept is captured by reference, so the
  // test can switch from refusing to accepting without installing another handler.
  G->OnCellValidate = [&](TObject*, Integer, Integer, String& Value, bool& Valid) {
    Valid = accept;
    Value += u"!";
  };
  G->OnEditCellDone = [&](TObject* Sender, Integer ACol, Integer ARow) {
    EXPECT_EQ(Sender, G->GetEditTrans());
    done.push_back({ACol, ARow});
  };
  G->StartFixedCellEdit(2, 0, false);
  G->GetEditTrans()->SetText(u"New");
  // A refusal makes StopEdit return false, keeps the edit visible and focused, and leaves the
  // cell's old text. With neither title nor text set, no balloon is requested.
  EXPECT_FALSE(G->GetEditTrans()->StopEdit());
  EXPECT_TRUE(G->GetEditTrans()->GetVisible());
  EXPECT_EQ(GetFocus(), G->GetEditTrans()->GetHandle());
  EXPECT_TRUE(balloons.empty());
  EXPECT_EQ(G->GetCells(2, 0), u"Head");

  struct Case {
    String Title, Text;
    TInvalidEntryIcon Icon;
  };
  // For the edit, a title alone or a text alone is enough to bring up the balloon; the combo's
  // list style below follows a stricter rule.
  for (const Case& c : {Case{u"Wrong", u"", ieError}, Case{u"", u"Digits only", ieInfo}}) {
    G->SetInvalidEntryTitle(c.Title);
    G->SetInvalidEntryText(c.Text);
    G->SetInvalidEntryIcon(c.Icon);
    balloons.clear();
    EXPECT_FALSE(G->GetEditTrans()->StopEdit());
    ASSERT_EQ(balloons.size(), 1u);
    EXPECT_EQ(balloons[0].Title, c.Title);
    EXPECT_EQ(balloons[0].Text, c.Text);
    EXPECT_EQ(balloons[0].Icon, static_cast<int>(c.Icon));
  }
  EXPECT_EQ(G->GetCol(), 2);
  EXPECT_TRUE(done.empty());
  // Enter with a valid value: the handler's value lands and OnEditCellDone fires.
  accept = true;
  // The key press goes to the focused window, so the edit takes the focus first and Enter reaches
  // its own key handling rather than a direct StopEdit call.
  G->GetEditTrans()->SetFocus();
  Press(VK_RETURN);
  EXPECT_FALSE(G->GetEditTrans()->GetVisible());
  // One exclamation mark proves that the values changed during the refused attempts were dropped:
  // had they been written back to the editor, each earlier attempt would have added another mark.
  EXPECT_EQ(G->GetCells(2, 0), u"New!");
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0], std::make_pair(2, 0));
}

TEST_F(GridEditorsTest, FilterRowEditFiltersAndFiresNoEditCellDone) {
  // Two counters, because a filter edit ends with OnEditingDone but without OnEditCellDone, which
  // is kept for cell values.
  Integer doneCount = 0, editingDone = 0;
  G->OnEditCellDone = [&](TObject*, Integer, Integer) { ++doneCount; };
  G->OnEditingDone = [&](TObject*) { ++editingDone; };
  std::vector<std::tuple<Integer, String, TFilterType>> filtered;
  G->OnFilterEditUpdate = [&](TObject*, Integer ACol, const String& Condition, TFilterType AFilterType) {
    filtered.emplace_back(ACol, Condition, AFilterType);
  };
  G->GetFilterEdit()->SetRow(1);
  // The text has "abc" in its middle, so a filter for equal or leading text would miss it and only
  // a contains filter keeps the row.
  G->SetCells(3, 5, u"xabcx");
  G->StartFixedCellEdit(3, 1, true);
  G->GetEditTrans()->SetText(u"abc");
  EXPECT_TRUE(G->GetEditTrans()->StopEdit());
  // The filter row's value becomes column 3's filter (a new one contains its text) and applies.
  ASSERT_EQ(filtered.size(), 1u);
  EXPECT_EQ(filtered[0], std::make_tuple(3, String(u"abc"), ftContains));
  EXPECT_TRUE(G->GetFilterActive());
  // Row 5 is the only one that matches, so after filtering it moves up to row 2, the first row
  // below the two fixed ones.
  EXPECT_EQ(G->GetCells(3, 2), u"xabcx");
  EXPECT_EQ(doneCount, 0);
  EXPECT_EQ(editingDone, 1);
  EXPECT_FALSE(G->GetEditTrans()->GetVisible());
}

TEST_F(GridEditorsTest, AcceptedTextLandsInTheMergedBlocksBaseCell) {
  // The block starts at (1, 0) and spans 3 columns and 2 rows, so (2, 1), where the edit is
  // started, is a covered cell and (1, 0) the base that holds the text.
  G->MergeCells(1, 0, 3, 2);
  G->StartFixedCellEdit(2, 1, false);
  G->GetEditTrans()->SetText(u"Merged");
  EXPECT_TRUE(G->GetEditTrans()->StopEdit());
  EXPECT_EQ(G->GetCells(1, 0), u"Merged");
  EXPECT_EQ(G->GetCells(2, 1), u"");
}

TEST_F(GridEditorsTest, ComboBalloonRulesAndWriteBack) {
  G->GetMouseActions()->SetFixedRowsEditor(fceComboList);
  G->GetMouseActions()->GetFixedComboValues()->SetText(u"One\r\nTwo");
  std::vector<TBalloon> balloons;
  TGridTransCombo* combo = G->GetComboTrans();
  RecordBalloons(combo, balloons);
  bool accept = false;
  G->OnCellValidate = [&](TObject*, Integer, Integer, String&, bool& Valid) { Valid = accept; };
  Integer doneCount = 0;
  G->OnEditCellDone = [&](TObject*, Integer, Integer) { ++doneCount; };
  G->StartFixedCellEdit(3, 0, false);
  combo->SetItemIndex(1);
  struct Case {
    TComboBoxStyle Style;
    String Title, Text;
    bool Shown;
  };
  // In the list style a title alone shows nothing and a text is required; in the drop-down style a
  // title alone is enough. The refused StopEdit leaves the combo open, so one edit serves all the
  // cases.
  const std::vector<Case> cases = {
      {csDropDownList, u"", u"", false},
      {csDropDownList, u"Title", u"", false},
      {csDropDownList, u"", u"Text", true},
      {csDropDown, u"Title", u"", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.Style == csDropDown ? "drop-down " : "list ") << c.Title.size() << " "
                                      << c.Text.size());
    combo->SetStyle(c.Style);
    // In the drop-down style the combo has an edit control of its own which may be the one asked
    // for the balloon. Both write to the same log, so the count holds whichever of them gets the
    // message.
    if (TCustomEdit* e = combo->GetEditControl()) RecordBalloons(e, balloons);
    G->SetInvalidEntryTitle(c.Title);
    G->SetInvalidEntryText(c.Text);
    balloons.clear();
    EXPECT_FALSE(combo->StopEdit());
    EXPECT_EQ(balloons.size(), c.Shown ? 1u : 0u);
    EXPECT_TRUE(combo->GetVisible());
  }
  accept = true;
  combo->SetStyle(csDropDownList);
  // The item is picked again after the style changes, so the accepted value does not depend on
  // what they left selected.
  combo->SetItemIndex(1);
  EXPECT_TRUE(combo->StopEdit());
  EXPECT_FALSE(combo->GetVisible());
  EXPECT_EQ(G->GetCells(3, 0), u"Two");
  // Unlike the edit, the combo writes its value to the cell without firing OnEditCellDone.
  EXPECT_EQ(doneCount, 0);
}

TEST_F(GridEditorsTest, DropDownWidthFitsTheItems) {
  TGridTransCombo* combo = G->GetComboTrans();
  combo->SetParent(G);
  combo->SetWidth(60);
  HDC dc = G->GetCanvas()->GetHandle();
  const String wide = u"A rather wide item text";
  SIZE size{};
  // The expected width is measured on the grid's canvas, so the combo's own measuring must come to
  // the same text width.
  GetTextExtentPoint32(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
  combo->GetItems()->SetText(u"a\r\n" + wide);
  combo->SizeDropDownWidth();
  EXPECT_EQ(combo->GetDropWidth(), size.cx + 8);
  combo->SetDropDownCount(1);   // the list scrolls now
  combo->SizeDropDownWidth();
  // Two items with room for one: 17 pixels more than the 8 of the unscrolled list, so that the
  // scroll bar does not cover the text.
  EXPECT_EQ(combo->GetDropWidth(), size.cx + 25);
  combo->GetItems()->SetText(u"a\r\nb");
  // Clears the wide value from before, so the 60 below must come from this call, with the
  // control's width as the lower limit.
  combo->SetDropWidth(0);
  combo->SizeDropDownWidth();
  EXPECT_EQ(combo->GetDropWidth(), 60) << "narrow items keep the control's width";
}

// ---------------------------------------------------------------------------------------------
// Form-control editors
// ---------------------------------------------------------------------------------------------
TEST_F(GridEditorsTest, FormControlEditorsHandEnterAndTabToTheGrid) {
  TControlEdit* edit = G->St().GetControlEdit();
  // A nonzero answer claims the key for the control before the form uses it for dialog navigation.
  // The edit claims Tab, not Enter, yet still handles the Enter pressed below.
  EXPECT_EQ(edit->Perform(CM_WANTSPECIALKEY, VK_RETURN, 0), 0);
  EXPECT_EQ(edit->Perform(CM_WANTSPECIALKEY, VK_TAB, 0), 1);
  TControlCombo* combo = G->St().GetControlCombo();
  EXPECT_EQ(combo->Perform(CM_WANTSPECIALKEY, VK_TAB, 0), 1);

  Integer exits = 0;
  edit->OnExit = [&](TObject*) { ++exits; };
  edit->SetBounds(10, 40, 80, 20);
  edit->SetVisible(true);
  edit->SetFocus();
  // The queue is run so that the focus change is finished before the key is sent.
  Pump();
  Press(VK_RETURN);
  EXPECT_GE(exits, 1) << "the exit handling hands the value over";
  EXPECT_EQ(GetFocus(), G->GetHandle());

  // Tab with AdvanceAuto moves the current cell on as after Enter.
  G->GetNavigation()->SetAdvanceAuto(true);
  G->GotoCell(1, 3);
  edit->SetFocus();
  Pump();
  // Read after the edit has taken the focus, so only the move made by Tab itself is counted.
  const Integer before = G->GetCol();
  Press(VK_TAB);
  EXPECT_EQ(G->GetCol(), before + 1);
}

// ---------------------------------------------------------------------------------------------
// Rich edit
// ---------------------------------------------------------------------------------------------
TEST_F(GridEditorsTest, SubAndSuperscriptSurviveRtf) {
  TNeoRichEdit* re = G->GetRichEdit();
  EXPECT_EQ(G->GetRichEdit(), re) << "made once";
  re->SetRtf("{\\rtf1 H2O and x2}");
  // In "H2O and x2" the lowered 2 is at offset 1 and the raised 2 at offset 9; the blank after
  // \rtf1 ends the control word and is not part of the text.
  re->SetSelStart(1);
  re->SetSelLength(1);
  re->SelSubscript();
  EXPECT_TRUE(re->IsSelSubscript());
  re->SetSelStart(9);
  re->SetSelLength(1);
  re->SelSuperscript();
  EXPECT_TRUE(re->IsSelSuperscript());
  const std::string rtf = re->GetRtf();
  // A second control receives nothing but the RTF, so the formatting found in it must have been
  // carried by that text.
  TNeoRichEdit* other = G->GetInplaceRichEdit();
  other->SetParent(G);
  other->SetRtf(rtf);
  struct Case {
    Integer At;
    bool Normal, Sub, Super;
  };
  for (const Case& c : {Case{0, true, false, false}, Case{1, false, true, false}, Case{9, false, false, true}}) {
    other->SetSelStart(c.At);
    other->SetSelLength(1);
    EXPECT_EQ(other->IsSelNormal(), c.Normal) << c.At;
    EXPECT_EQ(other->IsSelSubscript(), c.Sub) << c.At;
    EXPECT_EQ(other->IsSelSuperscript(), c.Super) << c.At;
  }
  // The selection is still the raised 2 at offset 9 from the last case, so there is a real offset
  // to remove.
  other->SelNormal();
  EXPECT_TRUE(other->IsSelNormal());
  // The control must ask for Tab, or dialog navigation would take the key before the grid's
  // handling sees it.
  EXPECT_NE(other->Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTTAB, 0);
}

TEST_F(GridEditorsTest, TypingLinesGrowsTheRowUpToTheGridsBottomUnlessLocked) {
  G->GetSizeWhileTyping()->SetHeight(true);
  G->SetRowCount(10);
  G->GotoCell(1, 6);
  std::vector<Integer> sized;
  G->OnEndRowSize = [&](TObject*, Integer ARow) { sized.push_back(ARow); };
  TNeoRichEdit* re = G->GetInplaceRichEdit();
  re->SetParent(G);
  re->SetBorderStyle(bsNone);
  re->SetWordWrap(true);
  re->SetBoundsRect(G->CellRect(1, 6));
  re->SetVisible(true);
  re->SetFocus();
  Pump();
  const Integer rowTop = G->CellRect(1, 6).top;
  Integer lastHeight = G->GetRowHeights(6);
  Integer grown = 0;
  // Thirty lines are far more than the grid has room for, so the loop also runs through the stage
  // where growth must stop.
  for (int line = 0; line < 30; ++line) {
    Type(u"line");
    Press(VK_RETURN);
    const Integer h = G->GetRowHeights(6);
    if (h != lastHeight) {
      ++grown;
      EXPECT_EQ(re->GetHeight(), h - 1) << "editor h + 9, row h + 10";
      // For a needed text height of 50 the editor gets 59 and the row 60, and the limit applies to
      // 55, the text height plus 5.
      EXPECT_LE(rowTop + h - 5, G->GetHeight()) << "never past the grid's bottom";
      lastHeight = h;
    }
  }
  EXPECT_GE(grown, 2);
  // OnEndRowSize fires once for each growth, not for each line typed.
  EXPECT_EQ(static_cast<Integer>(sized.size()), grown);
  EXPECT_TRUE(std::all_of(sized.begin(), sized.end(), [](Integer r) { return r == 6; }));
  // Shows that growth ended for lack of room and not too early: in a grid 260 high the row's
  // bottom must have passed 240.
  EXPECT_GT(rowTop + lastHeight + 20, G->GetHeight()) << "growth stopped near the bottom";

  // Locked: no growth.
  G->SetRowHeights(6, G->GetDefaultRowHeight());
  re->SetText(u"");
  re->Lock();
  const Integer locked = G->GetRowHeights(6);
  for (int line = 0; line < 4; ++line) {
    Type(u"line");
    Press(VK_RETURN);
  }
  EXPECT_EQ(G->GetRowHeights(6), locked);
  re->Unlock();
}

// ---------------------------------------------------------------------------------------------
// Unit finalization
// ---------------------------------------------------------------------------------------------
TEST_F(GridEditorsTest, FinalizationRunsOnceAfterStartUp) {
  const Integer before = NeoGridStartUpCount();
  // The test needs the start-up count at zero; with the unit already started its own calls would
  // not be the first start and the last shutdown.
  if (before != 0) GTEST_SKIP() << "the unit is started by the program";
  // The global font name serves as a marker: a finalization that runs empties it, one that does
  // nothing leaves it as it is.
  HintFontName = u"Before start-up";
  NeoGridShutDown();
  EXPECT_EQ(HintFontName, u"Before start-up") << "nothing before the start-up ran";
  NeoGridStartUp();
  NeoGridShutDown();
  EXPECT_TRUE(HintFontName.empty());
  EXPECT_EQ(NeoGridStartUpCount(), 0);
  // The hook is gone: the focus window stays when the form moves.
  G->GotoCell(2, 3);
  G->St().ShowFocusWindow(G->CellRect(2, 3));
  RECT w1{}, w2{};
  GetWindowRect(G->St().GetFocusWindow()->GetHandle(), &w1);
  // The form moves 20 pixels right, so a hook still in place would shift the focus window's left
  // edge.
  Form->SetBounds(Form->GetLeft() + 20, Form->GetTop() + 10, Form->GetWidth(), Form->GetHeight());
  Pump();
  GetWindowRect(G->St().GetFocusWindow()->GetHandle(), &w2);
  EXPECT_EQ(w2.left, w1.left);
  G->St().HideFocusWindow();
  HintFontName = u"Later";
  NeoGridShutDown();
  EXPECT_EQ(HintFontName, u"Later") << "a second run does nothing";
  // The name is global, so the marker is removed again for the tests that follow.
  HintFontName.clear();
}

}  // namespace

namespace {

TEST_F(GridEditorsTest, RichEditHandsTabAndArrowsToTheGridAndLeavesTheEditorOnItsFocusFlag) {
  // goTabs makes Tab move between cells, and goEditing lets the grid open its editor in the cell
  // reached.
  SetGridOptions({goEditing, goTabs});
  G->SetWordWrap(false);
  G->GotoCell(1, 4);
  TNeoRichEdit* re = G->GetInplaceRichEdit();
  re->SetParent(G);
  re->SetBoundsRect(G->CellRect(1, 4));
  re->SetVisible(true);
  struct Case {
    UINT Key;
    Integer Col, Row;
  };
  // Tab moves on and reopens the editor; Up and Down move the current row.
  for (const Case& c : {Case{VK_DOWN, 1, 5}, Case{VK_UP, 1, 4}, Case{VK_TAB, 2, 4}}) {
    // Each key starts from the rich edit again, as the press before may have moved the focus. The
    // cases build on each other: (1, 4) down to (1, 5), back up, then Tab to (2, 4).
    re->SetFocus();
    Pump();
    Press(c.Key);
    EXPECT_EQ(G->GetCol(), c.Col) << c.Key;
    EXPECT_EQ(G->GetRow(), c.Row) << c.Key;
  }
  EXPECT_TRUE(G->GetEditorMode()) << "Tab reopened the inplace editor";
  // With a word-wrapped grid the arrows stay in the editor.
  G->SetWordWrap(true);
  re->SetFocus();
  Pump();
  Press(VK_DOWN);
  EXPECT_EQ(GetFocus(), re->GetHandle());

  // The default editor ended its edit as the rich editor took the focus from it: it opens again
  // here without the focus.
  G->SetEditorMode(true);
  ASSERT_EQ(GetFocus(), re->GetHandle());
  // Losing the focus to another window while the grid changes focus itself is ignored entirely.
  G->SetInvokedFocusChange(true);
  // The message is sent directly, naming the grid as the window that gets the focus, while the
  // real focus stays put. The same message can thus be sent twice with only the flag differing.
  re->Perform(WM_KILLFOCUS, reinterpret_cast<WPARAM>(G->GetHandle()), 0);
  EXPECT_TRUE(G->GetEditorMode());
  G->SetInvokedFocusChange(false);
  re->Perform(WM_KILLFOCUS, reinterpret_cast<WPARAM>(G->GetHandle()), 0);
  EXPECT_FALSE(G->GetEditorMode()) << "focus going to the grid hides its inplace editor";
}

TEST_F(GridEditorsTest, HeaderDragButtonShowsTheHeaderLookAndItsCaption) {
  auto* button = new THeaderDragButton(G);
  button->SetGrid(G);
  // The position lies outside the 400 by 260 grid: the button is a popup window, placed in screen
  // coordinates and not clipped by the grid.
  button->SetBounds(600, 400, 90, 24);
  button->SetCaption(u"Column");
  button->SetVisible(true);
  button->HandleNeeded();
  ShowWindow(button->GetHandle(), SW_SHOWNOACTIVATE);
  Pump();
  EXPECT_EQ(GetWindowLong(button->GetHandle(), GWL_STYLE) & (WS_POPUP | WS_BORDER), static_cast<LONG>(WS_POPUP | WS_BORDER));
  ASSERT_TRUE(Headless::SaveWindowPng(button->GetHandle(), OutputPath("header_drag_button.png")));
  // The header cell's background at its middle row, the caption's ink in the centre.
  HWND h = button->GetHandle();
  const TRect r = button->GetClientRect();
  // Sampled 3 pixels from the left, outside the area counted as ink, so the caption cannot be
  // taken for the background.
  const COLORREF back = Headless::ClientPixel(h, 3, r.bottom / 2);
  Integer ink = 0;
  for (Integer x = 0; x < r.right; ++x)
    for (Integer y = 0; y < r.bottom; ++y) ink += Headless::ClientPixel(h, x, y) != back && x > 10 && x < r.right - 10;
  EXPECT_GT(ink, 20);
  // A markup caption draws through the markup engine: bold is wider than plain (the header font
  // made regular, as the plain caption takes the header cell's font).
  G->GetFixedFont()->SetStyle(TFontStyles{});
  // The font belongs to the grid, so the button is told to repaint before the plain caption is
  // measured.
  button->Invalidate();
  Pump();
  // Measures from the leftmost to the rightmost column holding a dark pixel, leaving out a 4-pixel
  // edge so the border does not count. With no ink at all the result is minus the client width.
  auto inkWidth = [&] {
    Integer left = r.right, right = 0;
    for (Integer x = 4; x < r.right - 4; ++x)
      for (Integer y = 4; y < r.bottom - 4; ++y)
        if (GetRValue(Headless::ClientPixel(h, x, y)) < 100) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    return right - left;
  };
  const Integer plain = inkWidth();
  button->SetCaption(u"<b>Column</b>");
  // No Invalidate here: setting the caption has to cause the repaint by itself.
  Pump();
  EXPECT_GT(inkWidth(), plain);
  delete button;
}

}  // namespace
