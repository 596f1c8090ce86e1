// The control look and the background: defaults, which setters repaint the grid, the gradient
// colours written through to the grid's set, the check size under csNeo, Init and Assign; the
// look names; the grid's queries of the control look (with a read-only check box that toggles when
// CheckAlwaysActive is on) and the URL setters' repaints.
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"

namespace look_settings_test {

// A grid whose check boxes the test places, and its protected queries.
class TLookProbeGrid : public TNeoStringGrid {
public:
  using TNeoStringGrid::TNeoStringGrid;
  // A box exists wherever the key is present in Boxes; the mapped bool is not read, so an entry
  // set to false would still count as a check box.
  bool CellHasCheckBox(Integer ACol, Integer ARow) override { return Boxes.count({ACol, ARow}) > 0; }
  // Records the cell and reports success without changing any check state, so a test sees which
  // cells a click reached and how often. The third argument is ignored.
  bool ToggleCellCheck(Integer ACol, Integer ARow, bool) override {
    Toggles.emplace_back(ACol, ARow);
    return true;
  }
  // Keyed by column, then row. It answers only the query above and draws nothing, so a test that
  // clicks on a box must also give the cell its graphic.
  std::map<std::pair<Integer, Integer>, bool> Boxes;
  // One entry per call in call order, so a double toggle of the same cell shows up as two entries.
  std::vector<std::pair<Integer, Integer>> Toggles;
};

// The test framework builds a new fixture for each test, so changes to the look do not leak from
// one test to the next. Within a test they do accumulate, and several of the case tables below
// depend on that.
class LookSettings : public TGridTest<TLookProbeGrid> {
protected:
  // The base set-up has to run before the grid is made, and the grid must be shown before Repaints
  // is used, because that helper asks the real window for its update region.
  void SetUp() override {
    TGridTest::SetUp();
    MakeGrid({.ColCount = 5, .RowCount = 6, .ColWidth = 64, .RowHeight = 24});
    ShowGrid();
    Look = G->GetControlLook();
  }
  // Whether Act left the whole grid to be repainted.
  bool Repaints(const std::function<void()>& Act) {
    // Clears whatever painting is still outstanding; otherwise an invalidation from an earlier
    // step would be credited to Act.
    Pump();
    Act();
    RECT pending{};
    // The region has to be read before the next Pump, which would paint the window and empty it.
    // FALSE keeps the query from erasing the background. The result is zero when nothing is
    // pending.
    bool any = GetUpdateRect(G->GetHandle(), &pending, FALSE);
    Pump();
    // An update rectangle that starts at the client origin and spans the full client width counts
    // as the whole grid. One that covers a single inner cell, with left at 64 for instance, gives
    // false even though something is pending.
    return any && pending.left == 0 && pending.top == 0 && pending.right == G->GetClientWidth();
  }
  // Borrowed from the grid and valid as long as G is; the fixture never deletes it.
  TControlLook* Look = nullptr;
};

TEST_F(LookSettings, ControlLookDefaults) {
  // Booleans, colours, enum values and sizes are all widened to Int64, so one table can hold them;
  // a false flag is compared as 0.
  struct Case {
    const char* Name;
    Int64 Value, Expected;
  };
  TControlLook* l = Look;
  // The getters run while the table is being built, before any setter has been called, so the
  // values are those of a freshly made grid.
  const Case cases[] = {
      {"ButtonPrefix", l->GetButtonPrefix(), false},
      {"Color", l->GetColor(), 0},
      {"CommentColor", l->GetCommentColor(), 0x0000FF},
      {"CheckSize", l->GetCheckSize(), 15},
      {"CheckAlwaysActive", l->GetCheckAlwaysActive(), false},
      {"RadioSize", l->GetRadioSize(), 10},
      {"RadioAlwaysActive", l->GetRadioAlwaysActive(), false},
      {"RadioRange", l->GetRadioRange(), false},
      {"ControlStyle", l->GetControlStyle(), csTheme},
      {"DropDownAlwaysVisible", l->GetDropDownAlwaysVisible(), false},
      {"DropDownButtonWidth", l->GetDropDownButtonWidth(), 16},
      {"DropDownCount", l->GetDropDownCount(), 8},
      {"SpinButtonsAlwaysVisible", l->GetSpinButtonsAlwaysVisible(), false},
      {"FlatButton", l->GetFlatButton(), false},
      {"NoDisabledCheckRadioLook", l->GetNoDisabledCheckRadioLook(), false},
      {"NoDisabledButtonLook", l->GetNoDisabledButtonLook(), false},
      {"FixedDropDownButton", l->GetFixedDropDownButton(), false},
      {"HintMaxWidth", l->GetHintMaxWidth(), 0},
      {"ProgressBorderColor", l->GetProgressBorderColor(), 0x808080},
      {"ProgressMarginX", l->GetProgressMarginX(), 2},
      {"ProgressMarginY", l->GetProgressMarginY(), 2},
      {"ProgressXP", l->GetProgressXP(), false},
      {"ProgressHeight", l->GetProgressHeight(), 0},
      {"FixedGradientFrom", l->GetFixedGradientFrom(), clNone},
      {"FixedGradientTo", l->GetFixedGradientTo(), clNone},
      {"FixedGradientMirrorFrom", l->GetFixedGradientMirrorFrom(), clNone},
      {"FixedGradientMirrorTo", l->GetFixedGradientMirrorTo(), clNone},
      {"FixedGradientHoverFrom", l->GetFixedGradientHoverFrom(), 0xFFFFFF},
      {"FixedGradientHoverTo", l->GetFixedGradientHoverTo(), 0x808080},
      {"FixedGradientHoverMirrorFrom", l->GetFixedGradientHoverMirrorFrom(), clNone},
      {"FixedGradientHoverMirrorTo", l->GetFixedGradientHoverMirrorTo(), clNone},
      {"FixedGradientHoverBorder", l->GetFixedGradientHoverBorder(), 0xC0C0C0},
      {"FixedGradientDownFrom", l->GetFixedGradientDownFrom(), 0xC0C0C0},
      {"FixedGradientDownTo", l->GetFixedGradientDownTo(), 0x808080},
      {"FixedGradientDownMirrorFrom", l->GetFixedGradientDownMirrorFrom(), clNone},
      {"FixedGradientDownMirrorTo", l->GetFixedGradientDownMirrorTo(), clNone},
      {"FixedGradientDownBorder", l->GetFixedGradientDownBorder(), 0x808080},
  };
  for (const Case& c : cases) EXPECT_EQ(c.Value, c.Expected) << c.Name;
  // The four glyph getters hand out real bitmap objects from the start. An unset glyph is an empty
  // bitmap, not a null pointer.
  for (TBitmap* glyph : {l->GetCheckedGlyph(), l->GetUnCheckedGlyph(), l->GetRadioOnGlyph(), l->GetRadioOffGlyph()})
    EXPECT_TRUE(glyph->GetEmpty());
  EXPECT_EQ(l->GetDropDownHeader()->GetFont()->GetName(), u"Tahoma");
  EXPECT_TRUE(l->GetDropDownFooter()->GetSizeGrip());
}

// A setter that repaints for an unchanged value does not compare before it invalidates; one that
// repaints only for a new value does. Some setters never repaint, so a caller that changes
// CheckAlwaysActive or DropDownCount sees no paint from it.
TEST_F(LookSettings, WhichSettersRepaintTheGrid) {
  TControlLook* l = Look;
  // The lambdas in the table capture these locals by reference, so both must be declared before it
  // and live until the loop has finished.
  TBitmap glyph(8, 8);
  THeaderAppearance header(G);
  // Same writes the value the property already holds and Changed writes a different one; the two
  // flags say whether each call should leave the whole grid invalid.
  struct Case {
    const char* Name;
    std::function<void()> Same, Changed;
    bool RepaintsSame, RepaintsChanged;
  };
  const Case cases[] = {
      {"ButtonPrefix", [&] { l->SetButtonPrefix(false); }, [&] { l->SetButtonPrefix(true); }, false, false},
      {"Color", [&] { l->SetColor(0); }, [&] { l->SetColor(clRed); }, true, true},
      {"CommentColor", [&] { l->SetCommentColor(0x0000FF); }, [&] { l->SetCommentColor(clLime); }, true, true},
      {"CheckedGlyph", [&] { l->SetCheckedGlyph(l->GetCheckedGlyph()); }, [&] { l->SetCheckedGlyph(&glyph); }, true, true},
      {"CheckSize", [&] { l->SetCheckSize(15); }, [&] { l->SetCheckSize(13); }, true, true},
      {"CheckAlwaysActive", [&] { l->SetCheckAlwaysActive(false); }, [&] { l->SetCheckAlwaysActive(true); }, false, false},
      {"RadioSize", [&] { l->SetRadioSize(10); }, [&] { l->SetRadioSize(12); }, true, true},
      {"RadioRange", [&] { l->SetRadioRange(false); }, [&] { l->SetRadioRange(true); }, false, true},
      {"ControlStyle", [&] { l->SetControlStyle(csTheme); }, [&] { l->SetControlStyle(csFlat); }, false, true},
      {"DropDownAlwaysVisible", [&] { l->SetDropDownAlwaysVisible(false); }, [&] { l->SetDropDownAlwaysVisible(true); },
       false, true},
      {"DropDownButtonWidth", [&] { l->SetDropDownButtonWidth(16); }, [&] { l->SetDropDownButtonWidth(20); }, false,
       true},
      {"DropDownCount", [&] { l->SetDropDownCount(8); }, [&] { l->SetDropDownCount(3); }, false, false},
      {"DropDownHeader", [&] { l->SetDropDownHeader(l->GetDropDownHeader()); }, [&] { l->SetDropDownHeader(&header); },
       false, false},
      {"SpinButtonsAlwaysVisible", [&] { l->SetSpinButtonsAlwaysVisible(false); },
       [&] { l->SetSpinButtonsAlwaysVisible(true); }, true, true},
      {"FlatButton", [&] { l->SetFlatButton(false); }, [&] { l->SetFlatButton(true); }, true, true},
      {"NoDisabledCheckRadioLook", [&] { l->SetNoDisabledCheckRadioLook(false); },
       [&] { l->SetNoDisabledCheckRadioLook(true); }, true, true},
      {"NoDisabledButtonLook", [&] { l->SetNoDisabledButtonLook(false); }, [&] { l->SetNoDisabledButtonLook(true); },
       true, true},
      {"FixedDropDownButton", [&] { l->SetFixedDropDownButton(false); }, [&] { l->SetFixedDropDownButton(true); }, false,
       false},
      {"HintMaxWidth", [&] { l->SetHintMaxWidth(0); }, [&] { l->SetHintMaxWidth(200); }, false, false},
      {"ProgressBorderColor", [&] { l->SetProgressBorderColor(0x808080); }, [&] { l->SetProgressBorderColor(clRed); },
       false, false},
      {"ProgressMarginX", [&] { l->SetProgressMarginX(2); }, [&] { l->SetProgressMarginX(4); }, true, true},
      {"ProgressMarginY", [&] { l->SetProgressMarginY(2); }, [&] { l->SetProgressMarginY(4); }, true, true},
      {"ProgressXP", [&] { l->SetProgressXP(false); }, [&] { l->SetProgressXP(true); }, true, true},
      {"ProgressHeight", [&] { l->SetProgressHeight(0); }, [&] { l->SetProgressHeight(6); }, true, true},
      {"FixedGradientHoverFrom", [&] { l->SetFixedGradientHoverFrom(0xFFFFFF); },
       [&] { l->SetFixedGradientHoverFrom(clRed); }, false, false},
  };
  // Same has to run before Changed, since afterwards the old value would itself be a change. For
  // ControlStyle, csTheme is written first and stays silent, then csFlat repaints.
  for (const Case& c : cases) {
    EXPECT_EQ(Repaints(c.Same), c.RepaintsSame) << c.Name << ", same value";
    EXPECT_EQ(Repaints(c.Changed), c.RepaintsChanged) << c.Name << ", new value";
  }
  // The look takes the picture's contents, 8 pixels wide, into its own bitmap and does not keep
  // the caller's pointer, so the local glyph can go out of scope.
  EXPECT_EQ(l->GetCheckedGlyph()->GetWidth(), 8);
  EXPECT_NE(l->GetCheckedGlyph(), &glyph);
  // A negative height is refused outright: there is no repaint, and the 6 stored by the table's
  // ProgressHeight case stays.
  EXPECT_FALSE(Repaints([&] { l->SetProgressHeight(-1); }));
  EXPECT_EQ(l->GetProgressHeight(), 6);
}

// Each colour is held twice, once in the look and once in the grid. A real colour goes to both,
// while clNone is always stored in the look but reaches the grid for the mirror colours alone.
TEST_F(LookSettings, GradientColoursWriteThroughToTheGridsSet) {
  using L = TControlLook;
  // Index reads the colour back through the generic getter, Set goes through the named setter, and
  // Grid reads the grid's own copy, so the three routes are checked against each other.
  struct Case {
    L::TGradientColor Index;
    std::function<void(TColor)> Set;
    std::function<TColor()> Grid;
    // Mirror marks the colours whose clNone is passed on to the grid. Repaints is true for the
    // four colours of the normal state and false for the hover and down ones.
    bool Mirror, Repaints;
  };
// Pastes one name into the enumerator, the look's setter and the grid's getter, so a row cannot
// pair the setter of one colour with the getter of another.
#define GRADIENT_CASE(Name, Mirror, Repaints)                                          \
  Case {                                                                               \
    L::gc##Name, [&](TColor V) { Look->SetFixedGradient##Name(V); },                   \
        [&] { return G->GetNeoGradient##Name(); }, Mirror, Repaints                    \
  }
  const Case cases[] = {
      GRADIENT_CASE(From, false, true),           GRADIENT_CASE(To, false, true),
      GRADIENT_CASE(MirrorFrom, true, true),      GRADIENT_CASE(MirrorTo, true, true),
      GRADIENT_CASE(HoverFrom, false, false),     GRADIENT_CASE(HoverTo, false, false),
      GRADIENT_CASE(HoverMirrorFrom, true, false), GRADIENT_CASE(HoverMirrorTo, true, false),
      GRADIENT_CASE(HoverBorder, false, false),   GRADIENT_CASE(DownFrom, false, false),
      GRADIENT_CASE(DownTo, false, false),        GRADIENT_CASE(DownMirrorFrom, true, false),
      GRADIENT_CASE(DownMirrorTo, true, false),   GRADIENT_CASE(DownBorder, false, false),
  };
#undef GRADIENT_CASE
  for (const Case& c : cases) {
    // Adding the index gives each case its own colour, so a setter that wrote into a neighbouring
    // slot would be noticed. Index 3, for example, yields 0x102033.
    const TColor colour = 0x102030 + c.Index;
    EXPECT_EQ(Repaints([&] { c.Set(colour); }), c.Repaints) << c.Index;
    EXPECT_EQ(Look->GetGradientColor(c.Index), colour);
    EXPECT_EQ(c.Grid(), colour) << c.Index;
    // After this call the look reads clNone in each case. A mirror colour is clNone in the grid
    // too, but any other keeps the colour written just before: for index 3 the grid would still
    // hold 0x102033.
    c.Set(clNone);
    EXPECT_EQ(Look->GetGradientColor(c.Index), clNone);
    EXPECT_EQ(c.Grid(), c.Mirror ? clNone : colour) << c.Index;
  }
  // Init stores its colours; only the hover and down mirrors reach the grid.
  const TColor marker = 0x0A0B0C;
  // The grid's setters are called directly, bypassing the look, so each colour starts from a value
  // that Init does not use and a write by Init stands out.
  G->SetNeoGradientFrom(marker);
  G->SetNeoGradientTo(marker);
  G->SetNeoGradientMirrorFrom(marker);
  G->SetNeoGradientMirrorTo(marker);
  G->SetNeoGradientHoverFrom(marker);
  G->SetNeoGradientHoverTo(marker);
  G->SetNeoGradientHoverMirrorFrom(marker);
  G->SetNeoGradientHoverMirrorTo(marker);
  G->SetNeoGradientHoverBorder(marker);
  G->SetNeoGradientDownFrom(marker);
  G->SetNeoGradientDownTo(marker);
  G->SetNeoGradientDownMirrorFrom(marker);
  G->SetNeoGradientDownMirrorTo(marker);
  G->SetNeoGradientDownBorder(marker);
  Look->Init();
  // Ten of the fourteen colours must still hold the marker, and the other four must have become
  // clNone.
  for (const Case& c : cases) {
    bool written = c.Index == L::gcHoverMirrorFrom || c.Index == L::gcHoverMirrorTo ||
                   c.Index == L::gcDownMirrorFrom || c.Index == L::gcDownMirrorTo;
    EXPECT_EQ(c.Grid(), written ? clNone : marker) << c.Index;
  }
  // The look itself did take its defaults, so after Init the two copies disagree: hover-from is
  // 0xFFFFFF here while the grid still has 0x0A0B0C.
  EXPECT_EQ(Look->GetFixedGradientHoverFrom(), 0xFFFFFF);
  EXPECT_EQ(Look->GetFixedGradientDownBorder(), 0x808080);
}

// The getter answers 16 under csNeo whatever size is stored, and the stored size comes back once
// the style changes.
TEST_F(LookSettings, CheckSizeReads16UnderNeoAndAssignCopiesWhatTheSourceReports) {
  Look->SetCheckSize(15);
  Look->SetControlStyle(csNeo);
  EXPECT_EQ(Look->GetCheckSize(), 16);
  // The setter still stores 12 under csNeo, though the getter hides it; the switch to csTheme
  // below brings it to light.
  Look->SetCheckSize(12);
  EXPECT_EQ(Look->GetCheckSize(), 16);
  Look->SetControlStyle(csTheme);
  EXPECT_EQ(Look->GetCheckSize(), 12);
  // Stored and reported size now differ, 15 against 16, which lets the copy below show which of
  // the two Assign takes.
  Look->SetCheckSize(15);
  Look->SetControlStyle(csNeo);

  // A look can be built without a grid; its setters and Assign must then work with no grid to
  // notify.
  TControlLook target(nullptr);
  target.Assign(Look);
  EXPECT_EQ(target.GetControlStyle(), csNeo);
  // Leaving csNeo uncovers the size the target really stored. It is 16 and not 15, so Assign
  // copied the source's getter result, and the original 15 is lost in the copy.
  target.SetControlStyle(csClassic);
  EXPECT_EQ(target.GetCheckSize(), 16);
}

TEST_F(LookSettings, AssignCopiesAllButFourFlagsStoresTheGradientAndRepaintsNothing) {
  // Each value set here differs from its default, so a property that Assign skips shows up as an
  // unchanged default in the target.
  TControlLook source(nullptr);
  source.SetButtonPrefix(true);
  source.SetRadioSize(13);
  source.SetControlStyle(csFlat);
  TBitmap glyph(5, 6);
  source.SetRadioOffGlyph(&glyph);
  source.SetProgressMarginX(7);
  source.SetProgressHeight(9);
  source.SetCheckAlwaysActive(true);
  source.SetFixedGradientFrom(0x010101);
  source.SetFixedGradientDownMirrorTo(0x020202);
  source.SetDropDownCount(12);
  source.GetDropDownHeader()->SetCaption(u"Kopf");
  source.GetDropDownFooter()->SetCaption(u"Fuß");
  source.SetHintMaxWidth(300);
  source.SetDropDownButtonWidth(21);
  source.SetRadioRange(true);
  source.SetFlatButton(true);
  source.SetNoDisabledCheckRadioLook(true);
  source.SetNoDisabledButtonLook(true);
  source.SetFixedDropDownButton(true);
  // Taken before Assign, to show afterwards that the grid's own colours did not move.
  const TColor gridFrom = G->GetNeoGradientFrom();
  const TColor gridDownMirrorTo = G->GetNeoGradientDownMirrorTo();
  // Assign stays silent even for properties whose setters repaint, such as RadioSize, so the new
  // look appears with the next paint that something else causes.
  EXPECT_FALSE(Repaints([&] { Look->Assign(&source); }));
  EXPECT_TRUE(Look->GetButtonPrefix());
  EXPECT_EQ(Look->GetRadioSize(), 13);
  EXPECT_EQ(Look->GetControlStyle(), csFlat);
  EXPECT_EQ(Look->GetRadioOffGlyph()->GetHeight(), 6);
  // The glyph's contents are copied into the target's own bitmap; source and target never share
  // one.
  EXPECT_NE(Look->GetRadioOffGlyph(), source.GetRadioOffGlyph());
  EXPECT_EQ(Look->GetProgressMarginX(), 7);
  EXPECT_EQ(Look->GetProgressHeight(), 9);
  EXPECT_TRUE(Look->GetCheckAlwaysActive());
  // Unlike the setters, Assign leaves the gradient in the look alone: it now reads 0x010101 while
  // the grid keeps the colour it had before.
  EXPECT_EQ(Look->GetFixedGradientFrom(), 0x010101);
  EXPECT_EQ(Look->GetFixedGradientDownMirrorTo(), 0x020202);
  EXPECT_EQ(G->GetNeoGradientFrom(), gridFrom);
  EXPECT_EQ(G->GetNeoGradientDownMirrorTo(), gridDownMirrorTo);
  EXPECT_EQ(Look->GetDropDownCount(), 12);
  EXPECT_EQ(Look->GetDropDownHeader()->GetCaption(), u"Kopf");
  EXPECT_EQ(Look->GetDropDownFooter()->GetCaption(), u"Fuß");
  EXPECT_EQ(Look->GetHintMaxWidth(), 300);
  EXPECT_EQ(Look->GetDropDownButtonWidth(), 21);
  EXPECT_TRUE(Look->GetRadioRange());
  // The source has these four switched on, so the false values here mean that Assign passed over
  // them.
  EXPECT_FALSE(Look->GetFlatButton());
  EXPECT_FALSE(Look->GetNoDisabledCheckRadioLook());
  EXPECT_FALSE(Look->GetNoDisabledButtonLook());
  EXPECT_FALSE(Look->GetFixedDropDownButton());
}

// The rows run in order on one look, and each starts from the state the rows before it left
// behind, so moving or removing a row can change what a later one expects.
TEST_F(LookSettings, QueriesReadTheControlLook) {
  struct Case {
    const char* Name;
    std::function<Int64()> Query;
    // The value just before Change, which need not be the initial default. The csNeo check-size
    // row expects 12, left there by the row above it, and then 16.
    Int64 Default;
    std::function<void()> Change;
    Int64 Changed;
  };
  TControlLook* l = Look;
  const Case cases[] = {
      {"CheckAlwaysActive", [&] { return G->GetControlLook()->GetCheckAlwaysActive(); }, false, [&] { l->SetCheckAlwaysActive(true); }, true},
      {"RadioAlwaysActive", [&] { return G->GetControlLook()->GetRadioAlwaysActive(); }, false, [&] { l->SetRadioAlwaysActive(true); }, true},
      {"FixedDropDownButton", [&] { return G->GetControlLook()->GetFixedDropDownButton(); }, false, [&] { l->SetFixedDropDownButton(true); },
       true},
      {"NoDisabledButtonLook", [&] { return G->GetControlLook()->GetNoDisabledButtonLook(); }, false,
       [&] { l->SetNoDisabledButtonLook(true); }, true},
      {"DropDownAlwaysVisible", [&] { return G->GetControlLook()->GetDropDownAlwaysVisible(); }, false,
       [&] { l->SetDropDownAlwaysVisible(true); }, true},
      {"SpinButtonsAlwaysVisible", [&] { return G->GetControlLook()->GetSpinButtonsAlwaysVisible(); }, false,
       [&] { l->SetSpinButtonsAlwaysVisible(true); }, true},
      {"DropDownButtonWidth", [&] { return G->GetControlLook()->GetDropDownButtonWidth(); }, 16, [&] { l->SetDropDownButtonWidth(20); }, 20},
      {"ControlCheckSize", [&] { return G->GetControlLook()->GetCheckSize(); }, 15, [&] { l->SetCheckSize(12); }, 12},
      {"ControlCheckSize under csNeo", [&] { return G->GetControlLook()->GetCheckSize(); }, 12, [&] { l->SetControlStyle(csNeo); }, 16},
      {"RadioGap, csNeo", [&] { return G->St().RadioGap(); }, 16, [&] { l->SetRadioSize(12); }, 16},
      {"RadioGap, csClassic", [&] { return G->St().RadioGap(); }, 16, [&] { l->SetControlStyle(csClassic); }, 12},
      {"RadioGap, csFlat", [&] { return G->St().RadioGap(); }, 12, [&] { l->SetControlStyle(csFlat); }, 12},
      {"RadioGap, csWinXP", [&] { return G->St().RadioGap(); }, 12, [&] { l->SetControlStyle(csWinXP); }, 16},
      {"FixedGradientDownTo", [&] { return G->GetControlLook()->GetFixedGradientDownTo(); }, 0x808080,
       [&] { l->SetFixedGradientDownTo(clNone); }, clNone},
      {"ControlLookHintMaxWidth", [&] { return G->GetControlLook()->GetHintMaxWidth(); }, 0, [&] { l->SetHintMaxWidth(250); },
       250},
  };
  // RadioGap depends on the style: it stays at 16 under csNeo even when the radio size goes from
  // 10 to 12, reads 12 under csClassic and csFlat, and returns to 16 under csWinXP.
  for (const Case& c : cases) {
    EXPECT_EQ(c.Query(), c.Default) << c.Name;
    c.Change();
    EXPECT_EQ(c.Query(), c.Changed) << c.Name;
  }
}

TEST_F(LookSettings, AReadOnlyCheckBoxTogglesOnClickOnlyWhenCheckAlwaysActive) {
  // The second list takes options away. Without goEditing the cell is read-only, which is the
  // state in which CheckAlwaysActive makes a difference.
  SetGridOptions({}, {goEditing});
  // The map entry makes the grid's query answer yes, and the graphic added next gives the click
  // something to hit; the click needs both.
  G->Boxes[{2, 3}] = true;
  G->AddCheckBox(2, 3, false, false);   // the graphic the hit test looks for
  TRect cell = G->CellRect(2, 3);
  // Six pixels in from the cell's top left corner lands on the box, not merely somewhere in the
  // cell.
  ClickAt(G, cell.left + 6, cell.top + 6);
  EXPECT_TRUE(G->Toggles.empty());
  Look->SetCheckAlwaysActive(true);
  Headless::AdvanceClock(1000);   // not a double click
  ClickAt(G, cell.left + 6, cell.top + 6);
  // Exactly one entry: the first click left none, and the second toggled the box once.
  EXPECT_EQ(G->Toggles, (std::vector<std::pair<Integer, Integer>>{{2, 3}}));
}

// SetURLColor repaints when the colour changes while URLShow is on. SetURLFull needs URLShow but
// does not compare values. SetURLShowInText ignores URLShow and repaints on a change.
TEST_F(LookSettings, UrlSettersRepaintUnderTheirConditions) {
  struct Case {
    const char* Name;
    bool UrlShow;
    std::function<void()> Act;
    bool Repaints;
  };
  // The order matters: each "same" row repeats the value written by a row before it, as with
  // clLime, which is new in the second row and unchanged in the third.
  const Case cases[] = {
      {"URLColor changed, URLShow off", false, [&] { G->SetURLColor(clRed); }, false},
      {"URLColor changed, URLShow on", true, [&] { G->SetURLColor(clLime); }, true},
      {"URLColor same, URLShow on", true, [&] { G->SetURLColor(clLime); }, false},
      {"URLFull, URLShow off", false, [&] { G->SetURLFull(true); }, false},
      {"URLFull same, URLShow on", true, [&] { G->SetURLFull(true); }, true},
      {"URLShowInText changed", false, [&] { G->SetURLShowInText(true); }, true},
      {"URLShowInText same", false, [&] { G->SetURLShowInText(true); }, false},
  };
  EXPECT_EQ(G->GetURLColor(), 0xFF0000);
  EXPECT_FALSE(G->GetURLFull());
  for (const Case& c : cases) {
    // Switching URLShow can itself invalidate the grid. The first Pump inside Repaints clears
    // that, so it is not counted for Act.
    G->SetURLShow(c.UrlShow);
    EXPECT_EQ(Repaints(c.Act), c.Repaints) << c.Name;
  }
  // The last case left URLShow off, so the first call is a change and repaints, while the second
  // repeats the value and does not.
  EXPECT_TRUE(Repaints([&] { G->SetURLShow(true); }));
  EXPECT_FALSE(Repaints([&] { G->SetURLShow(true); }));
}

TEST_F(LookSettings, BackGroundDefaultsRepaintsAndAssign) {
  TBackGround* b = G->GetBackGround();
  EXPECT_EQ(b->GetTop(), 0);
  EXPECT_EQ(b->GetLeft(), 0);
  EXPECT_EQ(b->GetDisplay(), bdTile);
  EXPECT_EQ(b->GetCells(), bcNormal);
  EXPECT_EQ(b->GetColor(), clWindow);
  EXPECT_EQ(b->GetColorTo(), clBtnFace);
  EXPECT_TRUE(b->GetBitmap()->GetEmpty());
  TBitmap picture(12, 7);
  // Apart from the bitmap, these write the values just checked as defaults, so a repaint here
  // means that the setters do not compare first.
  const std::function<void()> setters[] = {
      [&] { b->SetTop(0); },           [&] { b->SetLeft(0); },      [&] { b->SetDisplay(bdTile); },
      [&] { b->SetCells(bcNormal); },  [&] { b->SetColor(clWindow); }, [&] { b->SetColorTo(clBtnFace); },
      [&] { b->SetBitmap(&picture); },
  };
  for (const auto& set : setters) EXPECT_TRUE(Repaints(set));
  EXPECT_EQ(b->GetBitmap()->GetWidth(), 12);
  // The background keeps its own copy of the picture, 12 pixels wide, so the local bitmap need not
  // outlive the call.
  EXPECT_NE(b->GetBitmap(), &picture);

  TBackGround source(nullptr);
  source.SetTop(3);
  source.SetLeft(4);
  source.SetDisplay(bdGradientVert);
  source.SetCells(bcAll);
  source.SetColor(clWhite);
  source.SetColorTo(clBlue);
  TBitmap other(3, 9);
  source.SetBitmap(&other);
  // Assign takes over all seven properties in one go without the repaint that each single setter
  // would cause.
  EXPECT_FALSE(Repaints([&] { b->Assign(&source); }));
  EXPECT_EQ(b->GetTop(), 3);
  EXPECT_EQ(b->GetLeft(), 4);
  EXPECT_EQ(b->GetDisplay(), bdGradientVert);
  EXPECT_EQ(b->GetCells(), bcAll);
  EXPECT_EQ(b->GetColor(), clWhite);
  EXPECT_EQ(b->GetColorTo(), clBlue);
  EXPECT_EQ(b->GetBitmap()->GetHeight(), 9);
  EXPECT_NE(b->GetBitmap(), source.GetBitmap());
}

// Needs no grid, so it is a plain test outside the fixture.
TEST(LookNames, NamesAndCaptionsOfEveryLook) {
  struct Case {
    TGridLook Look;
    // Pins the numeric value of each enumerator; inserting or reordering looks in the enum fails
    // here even if the names still match.
    Integer Ordinal;
    const Char* Name;
    const Char* Caption;
  };
  const Case cases[] = {
      {glStandard, 0, u"glStandard", u"Standard"},       {glSoft, 1, u"glSoft", u"Soft"},
      {glClassic, 2, u"glClassic", u"Classic"},          {glNeo, 3, u"glNeo", u"Neo"},
      {glXP, 4, u"glXP", u"Windows XP"},                 {glListView, 5, u"glListView", u"ListView"},
      {glVista, 6, u"glVista", u"Windows Vista"},        {glWin7, 7, u"glWin7", u"Windows 7"},
      {glOffice2007, 8, u"glOffice2007", u"Office2007"}, {glCustom, 9, u"", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.Look, c.Ordinal);
    EXPECT_EQ(LookToString(c.Look), c.Name);
    EXPECT_EQ(LookToCaption(c.Look), c.Caption);
  }
}

}  // namespace look_settings_test
