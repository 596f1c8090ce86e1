// The look of XP-style progress cells: its settings in their published order with their defaults,
// how often a change fires OnChange, Assign, and the grid's repaint on a change.
#include <functional>

#include <gtest/gtest.h>

#include "lib/grid/cells/NeoGridProgressAppearance.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "platform/rtl/TypInfo.h"

namespace progress_appearance_test {

TEST(GridProgressAppearance, SettingsInTheirOrderWithTheirDefaults) {
  struct Case {
    const Char* Name;
    Int64 Value;
  };
  // Compared index by index, so moving a setting fails as much as changing its default. Booleans
  // and enums are held as their ordinals.
  const Case cases[] = {
      {u"UnCompleteFontColor", clWindowText}, {u"CompleteColor", clRed},     {u"UnCompleteColor", clNone},
      {u"CompleteFontColor", clBlue},         {u"OnChange", 0},              {u"Stacked", 0},
      {u"ShowPercentage", 1},                 {u"ShowBorder", 0},            {u"CompletionSmooth", 1},
      {u"ShowGradient", 1},                   {u"Level2Perc", 90},           {u"Level1Perc", 70},
      {u"Steps", 11},                         {u"Level3Color", clRed},       {u"Level1Color", clYellow},
      {u"Level0Color", clLime},               {u"Level3ColorTo", 0xCACAFF},  {u"Level2ColorTo", 0xA8D3FF},
      {u"Level0ColorTo", 0xE1FFE1},           {u"Level1ColorTo", 0xCAFFFF},  {u"BorderColor", clBlack},
      {u"Level2Color", 0x53A9FF},             {u"Style", psXP},
  };
  TGridProgressAppearance appearance;
  TPropList props = GetPropList(&appearance);
  // Must stop the test on a mismatch, because the loop below indexes cases by the position in
  // props.
  ASSERT_EQ(props.size(), std::size(cases));
  for (std::size_t i = 0; i < props.size(); ++i) {
    EXPECT_EQ(props[i]->Name, cases[i].Name);
    // A method property has no ordinal to read, so the 0 listed for OnChange goes unused and the
    // check is that no handler is assigned.
    if (props[i]->Kind == tkMethod) EXPECT_FALSE(GetMethodProp(&appearance, props[i]).Assigned);
    else EXPECT_EQ(GetOrdProp(&appearance, props[i]), cases[i].Value) << UTF8Encode(cases[i].Name);
  }
}

TEST(GridProgressAppearance, EachChangeFiresOnChangeOnce) {
  TGridProgressAppearance appearance;
  TGridProgressAppearance classic;
  // Differs from the other object in several settings by the time Assign runs, for example 5 steps
  // against 20, so one event there means one for the whole copy rather than one per setting.
  classic.SetStyle(psClassic);
  classic.SetSteps(5);
  Integer count = 0;
  // Counts an event only if the sender is the changed object; a wrong sender would show as a
  // missing event.
  appearance.OnChange = [&](TObject* Sender) { count += Sender == &appearance; };
  struct Case {
    const char* Name;
    std::function<void()> Act;
    Integer Count;
  };
  // The cases share one object and depend on their order: each "same" case repeats the value set
  // just before it and expects no event. Changed fires even though no setting differs.
  const Case cases[] = {
      {"BorderColor, new", [&] { appearance.SetBorderColor(clGray); }, 1},
      {"BorderColor, same", [&] { appearance.SetBorderColor(clGray); }, 0},
      {"Steps, new", [&] { appearance.SetSteps(20); }, 1},
      {"Steps, same", [&] { appearance.SetSteps(20); }, 0},
      {"ShowBorder, new", [&] { appearance.SetShowBorder(true); }, 1},
      {"Style, new", [&] { appearance.SetStyle(psClassic); }, 1},
      {"Assign", [&] { appearance.Assign(&classic); }, 1},
      {"Changed", [&] { appearance.Changed(); }, 1},
  };
  for (const Case& c : cases) {
    count = 0;
    c.Act();
    EXPECT_EQ(count, c.Count) << c.Name;
  }
}

TEST(GridProgressAppearance, AssignCopiesEverySettingStyleIncludedButNotTheHandler) {
  TGridProgressAppearance source;
  // These values all differ from the defaults (psXP, 70, 0x53A9FF, true, clBlack), so finding them
  // in the target proves they were copied.
  source.SetStyle(psClassic);
  source.SetLevel1Perc(10);
  source.SetLevel2Color(0x010203);
  source.SetShowPercentage(false);
  source.SetBorderColor(clNavy);
  bool sourceHandler = false;
  // Attached after the setters above, so their own changes cannot set the flag. Had Assign copied
  // this handler, the target's notification would run it instead of raising targetCount.
  source.OnChange = [&](TObject*) { sourceHandler = true; };
  TGridProgressAppearance target;
  Integer targetCount = 0;
  target.OnChange = [&](TObject*) { ++targetCount; };
  target.Assign(&source);
  EXPECT_EQ(target.GetStyle(), psClassic);
  EXPECT_EQ(target.GetLevel1Perc(), 10);
  // Left at its default in the source, so 90 is expected here too.
  EXPECT_EQ(target.GetLevel2Perc(), 90);
  EXPECT_EQ(target.GetLevel2Color(), 0x010203);
  EXPECT_FALSE(target.GetShowPercentage());
  EXPECT_EQ(target.GetBorderColor(), clNavy);
  EXPECT_EQ(targetCount, 1);
  EXPECT_FALSE(sourceHandler);
  // A second event shows that the target's own handler survived Assign.
  target.SetSteps(3);
  EXPECT_EQ(targetCount, 2);
}

class GridProgressAppearanceGrid : public TGridTest<> {};

TEST_F(GridProgressAppearanceGrid, AChangeRepaintsTheWholeGridAndTheSetterCopies) {
  MakeGrid({});
  ShowGrid();
  TGridProgressAppearance given;
  given.SetLevel0Color(clAqua);
  G->SetProgressAppearance(&given);
  // The grid copies the values into its own object, so the local one given here need not outlive
  // the call.
  EXPECT_NE(G->GetProgressAppearance(), &given);
  EXPECT_EQ(G->GetProgressAppearance()->GetLevel0Color(), clAqua);
  // Clears the repaint still pending from showing the grid and from the setter, so that the update
  // region read below comes from SetSteps alone.
  Pump();
  // Has to differ from the default of 11, since setting the same value fires no change and would
  // leave nothing to repaint.
  G->GetProgressAppearance()->SetSteps(4);
  RECT pending{};
  // Must run before another Pump, which would paint and empty the region. FALSE asks for no
  // background erase, and the result is the region's bounding box in client coordinates.
  ASSERT_TRUE(GetUpdateRect(G->GetHandle(), &pending, FALSE));
  EXPECT_EQ(pending.left, 0);
  EXPECT_EQ(pending.top, 0);
  EXPECT_EQ(pending.right, G->GetClientWidth());
  EXPECT_EQ(pending.bottom, G->GetClientHeight());
}

}  // namespace progress_appearance_test
