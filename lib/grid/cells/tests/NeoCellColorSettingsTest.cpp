// ShowModified and AutoColor: their published defaults, which assignments fire OnChange and how
// often, Assign, the active test, and the grid's ShowModified query and repaint.
#include <functional>

#include <gtest/gtest.h>

#include "lib/grid/cells/NeoCellColorSettings.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "platform/rtl/TypInfo.h"

namespace cell_color_settings_test {

// Checks the colour settings at three levels: published properties through run-time type
// information, change events on standalone objects, and a grid that holds its own settings. A
// colour change inside an auto-colour object travels from the inner setting through that setting's
// OnChange to the outer object's OnChange, so a test that replaces the inner handler has to pass
// the call on. Assign is expected to copy values without firing the counted events. The standalone
// tests need no window, while the grid test must show the grid before it can ask Windows for a
// pending update rectangle.
TEST(CellColorSettings, PublishedPropertiesAndDefaults) {
  struct Case {
    TClass Class;
    const Char* Name;
    Int64 Value;
  };
  TShowModified modified;
  TColorSetting setting;
  const Case cases[] = {
      {TShowModified::StaticClass(), u"Enabled", 0},  {TShowModified::StaticClass(), u"Color", clYellow},
      {TColorSetting::StaticClass(), u"TextColor", clNone}, {TColorSetting::StaticClass(), u"BkgColor", clNone},
  };
  for (const Case& c : cases) {
    // Both classes share one table, so the row's class picks the object. The cast gives the two
    // branches a common pointer type; without it they would be unrelated and the conditional would
    // not compile.
    TObject* object = c.Class == TShowModified::StaticClass() ? static_cast<TObject*>(&modified) : &setting;
    EXPECT_EQ(GetOrdProp(object, c.Name), c.Value) << UTF8Encode(c.Name);
    // A fresh object must hold its declared default: a writer that leaves out values equal to the
    // default would otherwise lose the setting on reload.
    EXPECT_EQ(GetPropInfo(c.Class, c.Name)->Default, c.Value);
  }
  TAutoColor autoColor;
  EXPECT_EQ(GetObjectProp(&autoColor, u"NegativeNumber"), autoColor.GetNegativeNumber());
  EXPECT_EQ(GetObjectProp(&autoColor, u"PositiveNumber"), autoColor.GetPositiveNumber());
  // The two settings must be separate objects, or colouring negative numbers would colour positive
  // ones too.
  EXPECT_NE(autoColor.GetNegativeNumber(), autoColor.GetPositiveNumber());
  EXPECT_FALSE(autoColor.IsActive());
  for (TClass cls : {TShowModified::StaticClass(), TColorSetting::StaticClass(), TAutoColor::StaticClass()})
    EXPECT_NE(GetPropInfo(cls, u"OnChange"), nullptr);
}

TEST(CellColorSettings, OnChangeFiresAsEachSetterSays) {
  TShowModified modified;
  TAutoColor autoColor;
  TAutoColor other;
  // Gives the assigning rows below a real difference to copy, so a count of 0 there shows a silent
  // copy and not an assignment that had nothing to do.
  other.GetPositiveNumber()->SetBkgColor(clLime);
  TShowModified otherModified;
  otherModified.SetColor(clFuchsia);
  Integer modifiedCount = 0;
  Integer settingCount = 0;
  Integer autoCount = 0;
  // Counts only calls that name the object itself as Sender, so an event fired with the wrong
  // sender fails as a missing count.
  modified.OnChange = [&](TObject* Sender) { modifiedCount += Sender == &modified; };
  // The capture reads the old handler before the new one replaces it. Calling it keeps the link to
  // autoColor: without it the two colour rows for NegativeNumber would give an Auto count of 0
  // instead of 1.
  autoColor.GetNegativeNumber()->OnChange = [&, chained = autoColor.GetNegativeNumber()->OnChange](TObject* Sender) {
    ++settingCount;
    chained(Sender);
  };
  autoColor.OnChange = [&](TObject* Sender) { autoCount += Sender == &autoColor; };
  struct Case {
    const char* Name;
    std::function<void()> Act;
    Integer Modified, Setting, Auto;
  };
  // The rows run in order on the same objects, so each starts from what the earlier ones left; the
  // first counts as "same value" because clYellow is the default. ShowModified.Color fires even
  // when the value stays the same, TextColor does not, and Enabled fires nothing at all.
  const Case cases[] = {
      {"ShowModified.Color, same value", [&] { modified.SetColor(clYellow); }, 1, 0, 0},
      {"ShowModified.Color, new value", [&] { modified.SetColor(clRed); }, 1, 0, 0},
      {"ShowModified.Enabled", [&] { modified.SetEnabled(true); }, 0, 0, 0},
      {"ShowModified.Assign", [&] { modified.Assign(&otherModified); }, 0, 0, 0},
      {"TextColor, same value", [&] { autoColor.GetNegativeNumber()->SetTextColor(clNone); }, 0, 0, 0},
      {"TextColor, new value", [&] { autoColor.GetNegativeNumber()->SetTextColor(clRed); }, 0, 1, 1},
      {"BkgColor, new value", [&] { autoColor.GetNegativeNumber()->SetBkgColor(clBlue); }, 0, 1, 1},
      {"PositiveNumber.BkgColor", [&] { autoColor.GetPositiveNumber()->SetBkgColor(clAqua); }, 0, 0, 1},
      {"TColorSetting.Assign", [&] { autoColor.GetNegativeNumber()->Assign(other.GetPositiveNumber()); }, 0, 0, 0},
      {"TAutoColor.Assign", [&] { autoColor.Assign(&other); }, 0, 0, 0},
      {"NegativeNumber setter", [&] { autoColor.SetNegativeNumber(other.GetNegativeNumber()); }, 0, 0, 0},
  };
  for (const Case& c : cases) {
    modifiedCount = settingCount = autoCount = 0;
    c.Act();
    EXPECT_EQ(modifiedCount, c.Modified) << c.Name;
    EXPECT_EQ(settingCount, c.Setting) << c.Name;
    EXPECT_EQ(autoCount, c.Auto) << c.Name;
  }
}

TEST(CellColorSettings, AssignCopiesTheColoursAndActiveSeesAnyOfTheFour) {
  TShowModified source;
  source.SetEnabled(true);
  source.SetColor(clAqua);
  TShowModified target;
  target.Assign(&source);
  EXPECT_TRUE(target.GetEnabled());
  EXPECT_EQ(target.GetColor(), clAqua);

  using TPick = std::function<TColorSetting*(const TAutoColor&)>;
  const TPick negative = [](const TAutoColor& A) { return A.GetNegativeNumber(); };
  const TPick positive = [](const TAutoColor& A) { return A.GetPositiveNumber(); };
  struct Case {
    TPick Setting;
    bool Text;
  };
  // Each row sets one of the four colours alone, so an active test that overlooks one of them
  // fails on that row.
  const Case cases[] = {{negative, true}, {negative, false}, {positive, true}, {positive, false}};
  for (const Case& c : cases) {
    TAutoColor from;
    TColorSetting* s = c.Setting(from);
    if (c.Text) s->SetTextColor(clRed);
    else s->SetBkgColor(clRed);
    EXPECT_TRUE(from.IsActive());
    TAutoColor to;
    to.Assign(&from);
    EXPECT_TRUE(to.IsActive());
    EXPECT_EQ(c.Setting(to)->GetTextColor(), s->GetTextColor());
    EXPECT_EQ(c.Setting(to)->GetBkgColor(), s->GetBkgColor());
    // The target must keep its own setting object: both graphics of the pass go out of scope
    // together, and a shared one would have two owners.
    EXPECT_NE(c.Setting(to), s);
  }
  TStringList list;
  EXPECT_THROW(target.Assign(&list), EConvertError);
}

class CellColorSettingsGrid : public TGridTest<TNeoStringGrid> {};

TEST_F(CellColorSettingsGrid, ShowModifiedAnswersTheQueryAndAChangeRepaintsTheFirstColumn) {
  MakeGrid({.RowCount = 30});
  EXPECT_FALSE(G->GetShowModified()->GetEnabled());
  // GetUpdateRect reports nothing useful for a window that is not visible, so the grid is shown
  // before the checks below.
  ShowGrid();
  TShowModified given;
  given.SetEnabled(true);
  given.SetColor(clLime);
  G->SetShowModified(&given);
  EXPECT_TRUE(G->GetShowModified()->GetEnabled());
  // The grid takes the values and not the object, which is a local of this test.
  EXPECT_NE(G->GetShowModified(), &given);
  EXPECT_EQ(G->GetShowModified()->GetColor(), clLime);
  RECT pending{};
  EXPECT_FALSE(GetUpdateRect(G->GetHandle(), &pending, FALSE));   // Assign fires nothing
  // Writes the colour the grid already has. The repaint relies on the Color setter firing for an
  // unchanged value, as the first row of the OnChange table expects.
  G->GetShowModified()->SetColor(clLime);
  ASSERT_TRUE(GetUpdateRect(G->GetHandle(), &pending, FALSE));
  TRect first = G->CellRect(0, 1);
  // The update rectangle must span column 0 exactly from left to right. Its top may lie above row
  // 1, so a repaint that includes the heading row passes too.
  EXPECT_EQ(pending.left, first.left);
  EXPECT_EQ(pending.right, first.right);
  EXPECT_LE(pending.top, first.top);
  G->GetShowModified()->SetEnabled(false);
  EXPECT_FALSE(G->GetShowModified()->GetEnabled());

  TAutoColor autoColor;
  autoColor.GetPositiveNumber()->SetBkgColor(clYellow);
  G->SetAutoColor(&autoColor);
  EXPECT_TRUE(G->GetAutoColor()->IsActive());
  EXPECT_EQ(G->GetAutoColor()->GetPositiveNumber()->GetBkgColor(), clYellow);
}

}  // namespace cell_color_settings_test
