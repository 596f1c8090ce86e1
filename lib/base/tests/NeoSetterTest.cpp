// The setter helper of the properties that tell of their changes: a property tells of a change
// only, and only once it holds the new value.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "lib/base/NeoSetter.h"
#include "platform/rtl/System.h"

namespace {

enum TProbeKind { pkNone, pkOne, pkTwo };

// A property object whose setters count the changes they tell of; SetCount records what the
// field held when it told of the change.
class TSetterProbe {
public:
  Integer GetCount() const { return FCount; }
  void SetCount(Integer Value) {
    if (!AssignChanged(FCount, Value)) return;
    ++Changes;
    Seen.push_back(FCount);
  }
  void SetCaption(const String& Value) {
    if (AssignChanged(FCaption, Value)) ++Changes;
  }
  void SetKind(TProbeKind Value) {
    if (AssignChanged(FKind, Value)) ++Changes;
  }

  String FCaption;
  TProbeKind FKind = pkNone;
  Integer Changes = 0;
  std::vector<Integer> Seen;

private:
  Integer FCount = 0;
};

TEST(NeoSetter, SetterTellsOfAChangeOnlyOnceItHoldsTheValue) {
  TSetterProbe g;
  const struct {
    const char* What;
    Integer Value;
    Integer Changes;
  } steps[] = {{"new value", 5, 1}, {"same value", 5, 1}, {"back", 0, 2}};
  for (const auto& s : steps) {
    g.SetCount(s.Value);
    EXPECT_EQ(g.GetCount(), s.Value) << s.What;
    EXPECT_EQ(g.Changes, s.Changes) << s.What;
  }
  // Each change was told with the new value stored.
  EXPECT_EQ(g.Seen, (std::vector<Integer>{5, 0}));
}

TEST(NeoSetter, AssignChangedStoresAndAnswersWhetherTheFieldChanged) {
  const struct {
    const char* What;
    Integer Value;
    bool Changed;
  } steps[] = {{"new value", 5, true}, {"same value", 5, false}, {"back", 0, true}, {"negative", -7, true},
               {"negative again", -7, false}};
  Integer field = 0;
  for (const auto& s : steps) {
    EXPECT_EQ(AssignChanged(field, s.Value), s.Changed) << s.What;
    EXPECT_EQ(field, s.Value) << s.What;
  }
}

TEST(NeoSetter, TextsAndEnumsCompareByValue) {
  TSetterProbe p;
  p.SetCaption(u"Name");
  const String same(u"Name");   // an equal text held elsewhere
  p.SetCaption(same);
  p.SetKind(pkTwo);
  p.SetKind(pkTwo);
  p.SetCaption(u"");
  EXPECT_EQ(p.FCaption, u"");
  EXPECT_EQ(p.FKind, pkTwo);
  EXPECT_EQ(p.Changes, 3);
}

// A random run of assignments against a plain model: the field always ends at the value set, and
// the helper answers True exactly when the model's value differed.
TEST(NeoSetter, RandomAssignmentsFollowAPlainModel) {
  std::mt19937 random(20261215);
  std::uniform_int_distribution<Integer> value(0, 3);
  Integer field = 0, model = 0, changes = 0;
  for (int i = 0; i < 2000; ++i) {
    const Integer v = value(random);
    const bool differs = model != v;
    model = v;
    const bool changed = AssignChanged(field, v);
    changes += changed ? 1 : 0;
    ASSERT_EQ(changed, differs) << "step " << i;
    ASSERT_EQ(field, model) << "step " << i;
  }
  EXPECT_GT(changes, 0);
}

}  // namespace
