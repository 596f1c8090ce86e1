// The option groups' shared parts: the setter that tells of a change only, and the Assign that
// copies a group's published properties through the runtime's RTTI.
#include "lib/grid/core/NeoOptionGroup.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>

#include "platform/rtl/TypInfo.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/GraphicsRtti.h"

namespace {

// A group publishing one property of each kind a group holds; its setters count the changes they
// tell of, and the font setter keeps the group's own font.
class TOptionGroupProbe : public TPersistent {
  ZELK_CLASS(TOptionGroupProbe, TPersistent)
public:
  Integer GetCount() const { return FCount; }
  void SetCount(Integer Value) { SetChanged(FCount, Value, [this] { ++Changes; }); }
  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value) { SetChanged(FColor, Value, [this] { ++Changes; }); }
  bool GetFlag() const { return FFlag; }
  void SetFlag(bool Value) { SetChanged(FFlag, Value, [this] { ++Changes; }); }
  Double GetRatio() const { return FRatio; }
  void SetRatio(Double Value) { SetChanged(FRatio, Value, [this] { ++Changes; }); }
  String GetCaption() const { return FCaption; }
  void SetCaption(String Value) { SetChanged(FCaption, Value, [this] { ++Changes; }); }
  TFont* GetFont() const { return FFont.get(); }
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  Integer GetArea() const { return FCount * 2; }   // read only

  Integer Changes = 0;
  TNotifyEvent OnChange;

private:
  Integer FCount = 0;
  TColor FColor = clWindow;
  bool FFlag = false;
  Double FRatio = 1.0;
  String FCaption;
  std::unique_ptr<TFont> FFont = std::make_unique<TFont>();
};

class TOtherGroupProbe : public TOptionGroupProbe {
  ZELK_CLASS(TOtherGroupProbe, TOptionGroupProbe)
};

void RegisterOptionGroupProbes() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterGraphicsRtti();
    using P = TOptionGroupProbe;
    Publish<P>()
        .Property(u"Count", &P::GetCount, &P::SetCount)
        .Property(u"Color", &P::GetColor, &P::SetColor).Type(u"TColor")
        .Property(u"Flag", &P::GetFlag, &P::SetFlag)
        .Property(u"Ratio", &P::GetRatio, &P::SetRatio)
        .Property(u"Caption", &P::GetCaption, &P::SetCaption)
        .Property(u"Font", &P::GetFont, &P::SetFont)
        .Property(u"Area", &P::GetArea, nullptr)
        .Property(u"OnChange", &P::OnChange);
    Publish<TOtherGroupProbe>();
  });
}

class NeoOptionGroup : public ::testing::Test {
protected:
  void SetUp() override { RegisterOptionGroupProbes(); }
};

TEST_F(NeoOptionGroup, SetterTellsOfAChangeOnly) {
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

TEST_F(NeoOptionGroup, AssignCopiesThePublishedPropertiesThroughTheSetters) {
  TOptionGroupProbe source, dest;
  source.SetCount(7);
  source.SetColor(clRed);
  source.SetFlag(true);
  source.SetCaption(u"Name");
  source.GetFont()->SetName(u"Courier New");
  source.GetFont()->SetSize(14);
  Integer destEvents = 0, sourceEvents = 0;
  dest.OnChange = [&](TObject*) { ++destEvents; };
  source.OnChange = [&](TObject*) { ++sourceEvents; };
  TFont* ownFont = dest.GetFont();

  ASSERT_TRUE(AssignPublished(&dest, &source));
  EXPECT_EQ(dest.GetCount(), 7);
  EXPECT_EQ(dest.GetColor(), clRed);
  EXPECT_TRUE(dest.GetFlag());
  EXPECT_EQ(dest.GetRatio(), 1.0);
  EXPECT_EQ(dest.GetCaption(), u"Name");
  EXPECT_EQ(dest.GetFont(), ownFont) << "the group keeps its own font";
  EXPECT_EQ(dest.GetFont()->GetName(), u"Courier New");
  EXPECT_EQ(dest.GetFont()->GetSize(), 14);
  EXPECT_EQ(dest.Changes, 4) << "count, colour, flag and caption changed; the ratio did not";
  // The handler is not copied: the group's own still answers.
  dest.OnChange(&dest);
  EXPECT_EQ(destEvents, 1);
  EXPECT_EQ(sourceEvents, 0);
}

TEST_F(NeoOptionGroup, AssignIgnoresASourceOfAnotherClass) {
  TOptionGroupProbe dest, plain;
  TOtherGroupProbe derived;
  derived.SetCount(3);
  TFont font;
  const struct {
    const char* What;
    TPersistent* Source;
    bool Copied;
  } cases[] = {{"none", nullptr, false}, {"a derived group", &derived, false}, {"a font", &font, false},
               {"itself", &dest, true}, {"a group of its class", &plain, true}};
  for (const auto& c : cases) {
    dest.SetCount(9);
    dest.Changes = 0;
    EXPECT_EQ(AssignPublished(&dest, c.Source), c.Copied) << c.What;
    EXPECT_EQ(dest.GetCount(), c.Source == &plain ? 0 : 9) << c.What;
    EXPECT_EQ(dest.Changes, c.Source == &plain ? 1 : 0) << c.What;
  }
}

}  // namespace
