// The check box, spin and push-button editors of the grid: how they open over a cell, the keys
// they keep and hand back through the real key path, the validation before the grid moves on,
// Esc, and what they write back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/editing/NeoGridEditorWrappers.h"
#include "lib/grid/editing/testsupport/GridEditFixture.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/win/WinUser.h"

namespace wrappertest {

// KeyDown of an editor called directly, as the grid's own code would (the spin edit's message
// handling takes PgUp, PgDn, Up and Down before KeyDown on the key path).
struct TSpinKeys : TGridSpin {
  using TGridSpin::KeyDown;
};
// The using declaration gives KeyDown public access here, so its address can be taken from outside
// the class. No object of this type is ever created.
struct TCheckKeys : TGridCheckBox {
  using TGridCheckBox::KeyDown;
};

void DirectKeyDown(TGridSpin* Spin, Word Key, TShiftState Shift = {}) {
  // Since KeyDown comes in through a using declaration, the pointer has the type of a base class
  // member and applies to a plain TGridSpin without a cast. Key is this function's own copy, so a
  // handler that changes it changes nothing for the test.
  auto keyDown = &TSpinKeys::KeyDown;
  (Spin->*keyDown)(Key, Shift);
}

void DirectKeyDown(TGridCheckBox* Check, Word Key, TShiftState Shift = {}) {
  auto keyDown = &TCheckKeys::KeyDown;
  (Check->*keyDown)(Key, Shift);
}

// One record serves both spin events. Value is a Double because the float event needs it, and it
// holds any Integer exactly.
struct TSpinClick {
  Integer Col;
  Integer Row;
  Double Value;
  bool UpDown;
};

// The fixture for all three editors. Tests open a cell with Open, act through keys, clicks or
// focus changes, then check the editor and the cell. Clicks stays empty unless a test calls
// RecordSpinClicks first.
class Wrappers : public TGridEditTest {
protected:
  // Opens the kind's editor on (ACol, ARow) holding Text.
  void Open(TEditorType Kind, Integer ACol, Integer ARow, const String& Text) {
    // The kind and the text must be in place before the editor opens, because it loads from them.
    // The default editor belongs to the grid, not the cell, so it also decides what opens on a
    // cell reached later by Enter or Tab.
    G->SetDefaultEditor(Kind);
    G->SetCells(ACol, ARow, Text);
    OpenEditor(ACol, ARow);
  }
  TGridSpin* Spin() { return G->GetSpinEdit(); }
  // Records the integer and float spin-click events.
  void RecordSpinClicks() {
    // The handlers capture this and fill Clicks, so a test that counts events over several
    // openings has to clear the vector in between.
    G->OnSpinClick = [this](TObject* Sender, Integer ACol, Integer ARow, Integer Value, bool UpDown) {
      EXPECT_EQ(Sender, G);
      Clicks.push_back({ACol, ARow, static_cast<Double>(Value), UpDown});
    };
    G->OnFloatSpinClick = [this](TObject*, Integer ACol, Integer ARow, Double Value, bool UpDown) {
      Clicks.push_back({ACol, ARow, Value, UpDown});
    };
  }
  std::vector<TSpinClick> Clicks;
};

// ---------------------------------------------------------------------------------------------
// The editors and their owner
// ---------------------------------------------------------------------------------------------
TEST_F(Wrappers, TheGridMakesItsEditorsHiddenAndDisabled) {
  ASSERT_NE(G->GetEditCheck(), nullptr);
  ASSERT_NE(G->GetBtn(), nullptr);
  for (TWinControl* editor : {static_cast<TWinControl*>(G->GetEditCheck()), static_cast<TWinControl*>(G->GetBtn())}) {
    EXPECT_FALSE(editor->GetVisible());
    EXPECT_FALSE(editor->GetEnabled());
    EXPECT_EQ(editor->GetParent(), G);
    EXPECT_EQ(editor->GetOwner(), G);
  }
  TGridSpin* spin = G->GetSpinEdit();
  // A second call must give the same object. Tests depend on this when they set a minimum or
  // AllowEmptyValue on the spin before opening a cell.
  EXPECT_EQ(G->GetSpinEdit(), spin);
  EXPECT_FALSE(spin->GetVisible());
  EXPECT_FALSE(spin->GetEnabled());
  EXPECT_EQ(spin->GetBorderStyle(), bsNone);
  EXPECT_EQ(spin->GetIsWinXP(), G->GetIsWinXP());
  // Later tests build on these defaults: from 99, one step up reaches the bound of 100, and End
  // goes to 0.
  EXPECT_EQ(spin->GetMinValue(), 0);
  EXPECT_EQ(spin->GetMaxValue(), 100);
  EXPECT_EQ(spin->GetIncrement(), 1);
  EXPECT_FALSE(spin->GetAlwaysValidate());
}

TEST_F(Wrappers, AnEditorOwnedByAnythingButTheGridIsRefused) {
  // The owner is checked in the constructor, so the exception comes from the declaration itself,
  // and the form, though a valid component, is not accepted.
  EXPECT_THROW(TGridSpin spin(Form), EInvalidCast);
  EXPECT_THROW(TGridCheckBox check(Form), EInvalidCast);
  EXPECT_THROW(TGridButton button(Form), EInvalidCast);
}

// ---------------------------------------------------------------------------------------------
// The check box
// ---------------------------------------------------------------------------------------------
TEST_F(Wrappers, TheCheckBoxOpensOnTheCheckTextAndSpaceTogglesOnceWithoutEndingTheEdit) {
  Open(edCheckBox, 2, 2, u"Y");
  TGridCheckBox* check = G->GetEditCheck();
  EXPECT_TRUE(check->GetVisible());
  EXPECT_TRUE(check->GetChecked());
  EXPECT_TRUE(check->Focused());
  // An open check box is not reported as the edit control, unlike the spin and the push button,
  // whose tests expect GetEditCtrl to return them.
  EXPECT_EQ(G->GetEditCtrl(), nullptr);
  // The state is checked after each press. A Space handled twice would toggle and toggle back,
  // leaving the box checked here.
  Press(VK_SPACE);
  EXPECT_FALSE(check->GetChecked());
  EXPECT_TRUE(check->GetVisible());
  EXPECT_TRUE(G->GetEditMode());
  Press(VK_SPACE);
  EXPECT_TRUE(check->GetChecked());
}

TEST_F(Wrappers, DownInTheCheckBoxWritesTheStateAndMovesDown) {
  // The first pass calls KeyDown directly and the second sends Down through the key path; both
  // must end the same way. Open puts the cell back to N each time, so the Y expected below can't
  // be left over from the first pass.
  for (bool keyPath : {false, true}) {
    SCOPED_TRACE(keyPath);
    Open(edCheckBox, 2, 2, u"N");
    Press(VK_SPACE);
    if (keyPath) Press(VK_DOWN);
    else DirectKeyDown(G->GetEditCheck(), VK_DOWN);
    EXPECT_EQ(G->GetCells(2, 2), u"Y");
    EXPECT_EQ(G->GetRow(), 3);
    EXPECT_FALSE(G->GetEditCheck()->GetVisible());
    EXPECT_FALSE(G->GetEditMode());
    EXPECT_TRUE(G->Focused());
  }
}

TEST_F(Wrappers, EnterInTheCheckBoxWritesAndAdvancesAndEscIsLeftToTheCheckBox) {
  // Top to bottom makes Enter go from row 1 to row 2 in the same column, which is what the row
  // check below relies on.
  G->GetNavigation()->SetAdvanceOnEnter(true);
  G->GetNavigation()->SetAdvanceDirection(adTopBottom);
  Open(edCheckBox, 3, 1, u"Y");
  // Esc neither closes the box nor ends the edit, so the Space that follows still reaches it and
  // turns Y into N.
  Press(VK_ESCAPE);
  EXPECT_TRUE(G->GetEditCheck()->GetVisible());
  EXPECT_TRUE(G->GetEditMode());
  Press(VK_SPACE);
  Press(VK_RETURN);
  EXPECT_EQ(G->GetCells(3, 1), u"N");
  EXPECT_EQ(G->GetRow(), 2);
  // AdvanceAutoEdit (on by default) opens the editor on the cell reached.
  EXPECT_TRUE(G->GetEditCheck()->GetVisible());
  // The grid has a single check box, so being visible is not enough: its top must match the cell
  // below to show that it moved.
  EXPECT_EQ(G->GetEditCheck()->GetTop(), G->CellRect(3, 2).top);
}

// ---------------------------------------------------------------------------------------------
// The spin editor: loading
// ---------------------------------------------------------------------------------------------
TEST_F(Wrappers, TheSpinOpensOverTheCellWithTheValueOfItsKind) {
  // The integer kind reads the leading digits and drops the rest, so 12abc loads as 12.
  Open(edSpinEdit, 2, 3, u"12abc");
  TGridSpin* spin = Spin();
  const TRect cell = G->CellRect(2, 3);
  EXPECT_TRUE(spin->GetVisible());
  EXPECT_TRUE(spin->GetEnabled());
  EXPECT_TRUE(spin->Focused());
  EXPECT_EQ(spin->GetLeft(), cell.left);
  EXPECT_EQ(spin->GetTop(), cell.top);
  // The editor is one pixel narrower than the cell, leaving the right-hand grid line uncovered.
  EXPECT_EQ(spin->GetWidth(), cell.right - cell.left - 1);
  EXPECT_EQ(G->GetEditCtrl(), spin);
  EXPECT_EQ(spin->GetSpinType(), sptNormal);
  EXPECT_EQ(spin->GetText(), u"12");
  // The same spin control serves every kind, so each edit is closed before the next kind is opened
  // on it.
  G->HideInplaceEdit();

  Open(edFloatSpinEdit, 2, 3, u"2.5");
  EXPECT_EQ(spin->GetSpinType(), sptFloat);
  EXPECT_DOUBLE_EQ(spin->GetFloatValue(), 2.5);
  G->HideInplaceEdit();

  // Both the cell text and the expected text come from DateToStr, so the check holds whatever the
  // date format. The leap day must also survive the round trip.
  Open(edDateSpinEdit, 2, 3, DateToStr(EncodeDate(2020, 2, 29)));
  EXPECT_EQ(spin->GetSpinType(), sptDate);
  EXPECT_DOUBLE_EQ(spin->GetDateValue(), EncodeDate(2020, 2, 29));
  G->HideInplaceEdit();
  EXPECT_EQ(G->GetCells(2, 3), DateToStr(EncodeDate(2020, 2, 29)));

  // The text is built with LongTimeFormat so that it can be compared exactly with what the spin
  // shows and what the cell holds afterwards.
  const String time = FormatDateTime(FormatSettings.LongTimeFormat, EncodeTime(10, 30, 0, 0));
  Open(edTimeSpinEdit, 2, 3, time);
  EXPECT_EQ(spin->GetSpinType(), sptTime);
  EXPECT_EQ(spin->GetText(), time);
  G->HideInplaceEdit();
  EXPECT_EQ(G->GetCells(2, 3), time);
}

TEST_F(Wrappers, ANegativeCellSurvivesOpeningAndLeaving) {
  // With the default minimum of 0, -5 would lie outside the range; -10 makes it an ordinary value.
  G->GetSpinEdit()->SetMinValue(-10);
  Open(edSpinEdit, 2, 2, u"-5");
  EXPECT_EQ(Spin()->GetValue(), -5);
  // Focus moves to a control outside the grid, which ends the edit without any key. Pump lets the
  // messages from that change run before the cell is read.
  Button->SetFocus();
  Pump();
  EXPECT_EQ(G->GetCells(2, 2), u"-5");
  EXPECT_FALSE(Spin()->GetVisible());
}

TEST_F(Wrappers, BadSpinCellsOpenAtTheirValueAndEscLeavesTheirText) {
  struct TCase {
    TEditorType Kind;
    const char16_t* Text;
  };
  // For each kind: empty text, text that is no number or date, and values too large or not finite.
  // None may throw on opening, and all must still be in the cell after Esc.
  const TCase cases[] = {{edSpinEdit, u""},        {edSpinEdit, u"abc"},       {edSpinEdit, u"1e400"},
                         {edSpinEdit, u"NaN"},     {edFloatSpinEdit, u""},     {edFloatSpinEdit, u"abc"},
                         {edFloatSpinEdit, u"1e400"}, {edFloatSpinEdit, u"NaN"}, {edTimeSpinEdit, u"abc"},
                         {edDateSpinEdit, u""},    {edDateSpinEdit, u"abc"},   {edDateSpinEdit, u"1/1/10000"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Text, c.Text + std::char_traits<char16_t>::length(c.Text)) + " kind " +
                 std::to_string(c.Kind));
    // Taken before opening, because a bad date cell falls back to a date no earlier than today.
    // Rounding down removes the time of day, and an earlier reading stays a valid lower bound even
    // if midnight passes during the test.
    const TDateTime before = Now();
    ASSERT_NO_THROW(Open(c.Kind, 2, 2, c.Text));
    EXPECT_TRUE(Spin()->GetVisible());
    switch (c.Kind) {
      // 1e400 gives 1, the digits before the letter, just as 12abc gives 12. The other texts have
      // no leading digits and give 0.
      case edSpinEdit: EXPECT_EQ(Spin()->GetText(), c.Text == String(u"1e400") ? u"1" : u"0"); break;
      // A NaN fails both comparisons, so this also shows that the NaN text did not reach the
      // value.
      case edFloatSpinEdit: EXPECT_TRUE(Spin()->GetFloatValue() >= 0 && Spin()->GetFloatValue() <= 100); break;
      case edDateSpinEdit: EXPECT_GE(Spin()->GetDateValue(), std::floor(before)); break;
      default: break;
    }
    Press(VK_ESCAPE);
    EXPECT_FALSE(Spin()->GetVisible());
    EXPECT_FALSE(G->GetEditMode());
    EXPECT_EQ(G->GetCells(2, 2), c.Text);
  }
}

TEST_F(Wrappers, AnEmptySpinWithAllowEmptyValueLeavesAnEmptyCell) {
  G->GetSpinEdit()->SetAllowEmptyValue(true);
  Open(edSpinEdit, 2, 2, u"7");
  // Blanks count as empty: the cell must end up with no text, neither the two spaces nor a 0.
  Spin()->SetText(u"  ");
  Button->SetFocus();
  Pump();
  EXPECT_EQ(G->GetCells(2, 2), u"");
}

TEST_F(Wrappers, TypingADigitOpensTheSpinAndTypesItAfterThePump) {
  G->SetDefaultEditor(edSpinEdit);
  G->SetCells(2, 2, u"7");
  G->FocusCell(2, 2);
  Pump();
  // The typed digit replaces the old 7 rather than joining it, so the result is 5 and not 75 or
  // 57.
  Press(u'5');
  EXPECT_TRUE(Spin()->GetVisible());
  EXPECT_TRUE(Spin()->Focused());
  EXPECT_EQ(Spin()->GetText(), u"5");
}

TEST_F(Wrappers, ClickingACellsUpButtonOpensTheSpinAndStepsOnceUpward) {
  RecordSpinClicks();
  G->GetControlLook()->SetSpinButtonsAlwaysVisible(true);
  G->OnHasSpinEdit = [](TObject*, Integer, Integer, bool& Value) { Value = true; };
  G->GetMouseActions()->SetDirectEdit(true);
  G->SetDefaultEditor(edSpinEdit);
  G->SetCells(2, 2, u"7");
  const TRect cell = G->CellRect(2, 2);
  // The point lies 5 pixels inside the right edge and 3 below the top, on the upper of the two
  // buttons. One click both opens the editor and steps 7 to 8.
  ClickAt(G, cell.right - 5, cell.top + 3);
  ASSERT_TRUE(Spin()->GetVisible());
  EXPECT_EQ(Spin()->GetText(), u"8");
  ASSERT_EQ(Clicks.size(), 1u);
  EXPECT_TRUE(Clicks[0].UpDown);
  EXPECT_EQ(Clicks[0].Value, 8);
  // The pending up-click must be cleared once it has been used.
  EXPECT_FALSE(G->St().GetSpinUpClick());
}

// ---------------------------------------------------------------------------------------------
// The spin editor: keys
// ---------------------------------------------------------------------------------------------
TEST_F(Wrappers, RangeKeysOfTheSpinStepWithinItsBoundsAndReportTheirDirection) {
  RecordSpinClicks();
  Open(edSpinEdit, 2, 2, u"99");
  DirectKeyDown(Spin(), VK_PRIOR);
  EXPECT_EQ(Spin()->GetValue(), 100);
  DirectKeyDown(Spin(), VK_PRIOR);
  EXPECT_EQ(Spin()->GetValue(), 100);
  DirectKeyDown(Spin(), VK_END);
  EXPECT_EQ(Spin()->GetValue(), 0);
  DirectKeyDown(Spin(), VK_NEXT);
  EXPECT_EQ(Spin()->GetValue(), 0);
  DirectKeyDown(Spin(), VK_HOME);
  EXPECT_EQ(Spin()->GetValue(), 100);
  ASSERT_EQ(Clicks.size(), 5u);
  // The values run 100, 100, 0, 0, 100. Home goes to the maximum and End to the minimum, and the
  // second and fourth keys report their direction although the value was already at its bound.
  const bool upward[] = {true, true, false, false, true};
  for (std::size_t i = 0; i < Clicks.size(); ++i) {
    EXPECT_EQ(Clicks[i].UpDown, upward[i]) << i;
    EXPECT_EQ(Clicks[i].Col, 2);
    EXPECT_EQ(Clicks[i].Row, 2);
  }
  EXPECT_TRUE(Spin()->GetVisible());

  // A float spin reports its own event with its own value.
  G->HideInplaceEdit();
  Clicks.clear();
  Open(edFloatSpinEdit, 2, 2, u"1.5");
  DirectKeyDown(Spin(), VK_PRIOR);
  ASSERT_EQ(Clicks.size(), 1u);
  EXPECT_DOUBLE_EQ(Clicks[0].Value, 1.6);
  EXPECT_TRUE(Clicks[0].UpDown);
}

TEST_F(Wrappers, ASingleValueRangeBindsOnlyWithAlwaysValidate) {
  for (bool always : {false, true}) {
    SCOPED_TRACE(always);
    // The bounds are set from the event, while the editor is being prepared for the cell. With
    // both at 5, the range is ignored unless AlwaysValidate is on: 9 stays 9 in the first pass and
    // becomes 5 in the second.
    G->OnGetEditorPropInt = [&](TObject*, Integer, Integer) {
      Spin()->SetMinValue(5);
      Spin()->SetMaxValue(5);
      Spin()->SetAlwaysValidate(always);
    };
    Open(edSpinEdit, 2, 2, u"9");
    Press(VK_RETURN);
    EXPECT_EQ(G->GetCells(2, 2), always ? u"5" : u"9");
    EXPECT_FALSE(Spin()->GetVisible());
  }
}

TEST_F(Wrappers, ARefusedEnterKeepsTheSpinOpenOnTheCellText) {
  G->GetNavigation()->SetAdvanceOnEnter(true);
  G->OnCellValidate = [](TObject*, Integer, Integer, String&, bool& Valid) { Valid = false; };
  Open(edSpinEdit, 2, 2, u"7");
  Spin()->SetText(u"42");
  Press(VK_RETURN);
  EXPECT_TRUE(Spin()->GetVisible());
  EXPECT_TRUE(G->GetEditMode());
  // The refused 42 is dropped and the cell's own text is shown again, with the caret at 1, after
  // its single character.
  EXPECT_EQ(Spin()->GetText(), u"7");
  EXPECT_EQ(Spin()->GetSelStart(), 1);
  EXPECT_EQ(G->GetCells(2, 2), u"7");
  // Advancing on Enter is switched on above, so this flag and the unchanged row and column show
  // that the refusal stopped the move.
  EXPECT_TRUE(G->St().GetNoAutoAdvance());
  EXPECT_EQ(G->GetRow(), 2);
  EXPECT_EQ(G->GetCol(), 2);
}

TEST_F(Wrappers, ARefusalShowsTheInvalidEntryBalloonOnTheSpin) {
  G->SetInvalidEntryTitle(u"Wrong");
  G->OnCellValidate = [](TObject*, Integer, Integer, String&, bool& Valid) { Valid = false; };
  Open(edSpinEdit, 2, 2, u"7");
  Spin()->SetText(u"42");
  Press(VK_RETURN);
  ASSERT_NE(Spin()->BalloonWindow(), nullptr);
  EXPECT_TRUE(IsWindowVisible(Spin()->BalloonWindow()));
}

TEST_F(Wrappers, UpOnTheKeyPathStepsTheSpinAndStaysWhileADirectDownCommitsAndMoves) {
  RecordSpinClicks();
  Open(edSpinEdit, 2, 2, u"7");
  // On the key path Up is taken as a step, so the spin goes from 7 to 8 and the edit stays open.
  // The direct Down below skips that handling and reaches the code that commits the 8 and moves to
  // row 3.
  Press(VK_UP);
  EXPECT_EQ(Spin()->GetText(), u"8");
  EXPECT_TRUE(Spin()->GetVisible());
  EXPECT_EQ(G->GetRow(), 2);
  ASSERT_EQ(Clicks.size(), 1u);
  EXPECT_TRUE(Clicks[0].UpDown);

  DirectKeyDown(Spin(), VK_DOWN);
  EXPECT_EQ(G->GetCells(2, 2), u"8");
  EXPECT_EQ(G->GetRow(), 3);
  EXPECT_FALSE(Spin()->GetVisible());
}

TEST_F(Wrappers, TabWithoutGoTabsLeavesTheGridAndTheExitWritesTheValue) {
  SetGridOptions({}, {goTabs});
  Open(edSpinEdit, 2, 2, u"7");
  Spin()->SetText(u"42");
  // An answer of 0 means the spin does not claim Tab, so Tab moves the focus on to the form's
  // button, and losing the focus is what writes 42.
  EXPECT_EQ(Spin()->Perform(CM_WANTSPECIALKEY, VK_TAB, 0), 0);
  Press(VK_TAB);
  EXPECT_TRUE(Button->Focused());
  EXPECT_EQ(G->GetCells(2, 2), u"42");
  EXPECT_FALSE(Spin()->GetVisible());
  EXPECT_FALSE(G->GetEditMode());
}

TEST_F(Wrappers, TabWithGoTabsValidatesAndMovesToTheNextCell) {
  SetGridOptions({goTabs});
  Open(edSpinEdit, 2, 2, u"7");
  Spin()->SetText(u"42");
  // Here the spin claims Tab, so the key reaches the editor instead of moving the focus out of the
  // grid.
  EXPECT_EQ(Spin()->Perform(CM_WANTSPECIALKEY, VK_TAB, 0), 1);
  Press(VK_TAB);
  EXPECT_EQ(G->GetCells(2, 2), u"42");
  EXPECT_EQ(G->GetCol(), 3);
  EXPECT_EQ(G->GetRow(), 2);
  // AdvanceAutoEdit (on by default) opens the editor on the cell reached.
  EXPECT_TRUE(Spin()->GetVisible());
  EXPECT_EQ(Spin()->GetLeft(), G->CellRect(3, 2).left);
}

TEST_F(Wrappers, TheSpinRelaysKeyPressAndChangeWithTheGridAsSender) {
  std::vector<Char> pressed;
  std::vector<String> changed;
  G->OnKeyPress = [&](TObject* Sender, Char& Key) {
    EXPECT_EQ(Sender, G);
    pressed.push_back(Key);
  };
  Open(edSpinEdit, 2, 2, u"7");
  // Set only after opening, so that loading the 7 can't add an entry to the list.
  G->OnEditChange = [&](TObject* Sender, Integer ACol, Integer ARow, String& Value) {
    EXPECT_EQ(Sender, G);
    EXPECT_EQ(ACol, 2);
    EXPECT_EQ(ARow, 2);
    changed.push_back(Value);
  };
  Type(u"3");
  ASSERT_EQ(pressed.size(), 1u);
  EXPECT_EQ(pressed[0], u'3');
  // The number of change events per keystroke is left open; only the last one has to carry the
  // final text.
  ASSERT_FALSE(changed.empty());
  EXPECT_EQ(changed.back(), Spin()->GetText());
}

// ---------------------------------------------------------------------------------------------
// The push button
// ---------------------------------------------------------------------------------------------
TEST_F(Wrappers, TheButtonShowsTheCellTextAndItsClickRunsTheEllipsisClick) {
  Integer buttonClicks = 0;
  // Each run adds one mark, so the text itself counts the runs: go! after the mouse click and go!!
  // after Space.
  G->OnEllipsClick = [](TObject*, Integer, Integer, String& Value) { Value += u"!"; };
  G->OnButtonClick = [&](TObject*, Integer, Integer) { ++buttonClicks; };
  Open(edButton, 2, 2, u"go");
  TGridButton* button = G->GetBtn();
  const TRect cell = G->CellRect(2, 2);
  EXPECT_TRUE(button->GetVisible());
  EXPECT_TRUE(button->Focused());
  EXPECT_EQ(button->GetCaption(), u"go");
  // The button starts one pixel left of the cell and is one pixel wider than it, so its right edge
  // falls on the cell's right edge.
  EXPECT_EQ(button->GetLeft(), cell.left - 1);
  EXPECT_EQ(button->GetWidth(), cell.right - cell.left + 1);
  EXPECT_EQ(G->GetEditCtrl(), button);
  ClickAt(button, 5, 5);
  EXPECT_EQ(button->GetCaption(), u"go!");
  EXPECT_EQ(G->GetCells(2, 2), u"go!");
  EXPECT_EQ(buttonClicks, 1);
  Press(VK_SPACE);
  EXPECT_EQ(G->GetCells(2, 2), u"go!!");
}

TEST_F(Wrappers, LeftOnTheButtonMovesLeftAndEscPutsTheCachedTextBack) {
  Open(edButton, 3, 2, u"go");
  EXPECT_EQ(G->GetBtn()->Perform(CM_WANTSPECIALKEY, VK_LEFT, 0), 1);
  Press(VK_LEFT);
  EXPECT_EQ(G->GetCol(), 2);
  EXPECT_FALSE(G->GetBtn()->GetVisible());
  EXPECT_FALSE(G->GetEditMode());
  EXPECT_TRUE(G->Focused());

  G->OnEllipsClick = [](TObject*, Integer, Integer, String& Value) { Value = u"changed"; };
  Open(edButton, 3, 2, u"go");
  Press(VK_SPACE);
  // The click's answer is in the cell while the button is still open, so Esc can't just discard an
  // edit: it has to write back the text kept from the opening.
  EXPECT_EQ(G->GetCells(3, 2), u"changed");
  Press(VK_ESCAPE);
  EXPECT_EQ(G->GetCells(3, 2), u"go");
  EXPECT_FALSE(G->GetBtn()->GetVisible());
  EXPECT_EQ(G->GetCol(), 3);
}

}  // namespace wrappertest
