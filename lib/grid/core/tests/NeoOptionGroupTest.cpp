// The option groups' shared setter, which tells of a change only.
#include "lib/grid/core/NeoOptionGroup.h"

#include <gtest/gtest.h>

#include "platform/rtl/System.h"

namespace {

// A group whose setter counts the changes it tells of.
class TOptionGroupProbe {
public:
  Integer GetCount() const { return FCount; }
  void SetCount(Integer Value) { SetChanged(FCount, Value, [this] { ++Changes; }); }

  Integer Changes = 0;

private:
  Integer FCount = 0;
};

TEST(NeoOptionGroup, SetterTellsOfAChangeOnly) {
  TOptionGroupProbe g;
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
}

}  // namespace
