// A click on a pick-only dropdown edit opens its popup, for every kind of dropdown; once the popup
// is closed (Esc, F4, or a click elsewhere) the edit holds neither the mouse nor the keys: a
// click on another field of the form focuses that field, opens nothing, and what is typed there
// arrives. Real button and key input through the headless queue.
#include <gtest/gtest.h>

#include "lib/dropdown/testsupport/DropDownKinds.h"
#include "lib/dropdown/testsupport/PickerFixture.h"

namespace {

class DropDownClick : public PickerTest {
protected:
  void SetUp() override {
    PickerTest::SetUp();
    // Beside the edit, where no popup reaches.
    Form->SetClientWidth(700);
    Other = Add<TEdit>(Form, 500, 10, 150, 21);
  }
  // A pick-only edit of Kind on the form, the other field focused, then a click on the edit.
  TNeoCustomDropDown* ClickedOpen(const TDropDownKind& Kind) {
    TNeoCustomDropDown* edit = Kind.Make(Form);
    edit->SetEditorEnabled(false);
    Pump();
    Other->SetText(u"");
    Other->SetFocus();
    Pump();
    ClickAt(edit, 20, 10);
    return edit;
  }
  // A click on the other field focuses it and opens nothing; typed text arrives there.
  void ExpectTheFormIsGivenBack(TNeoCustomDropDown* Edit) {
    EXPECT_EQ(GetCapture(), nullptr);
    ClickAt(Other, 20, 10);
    EXPECT_FALSE(IsOpen(Edit));
    EXPECT_EQ(GetFocus(), Other->GetHandle());
    Type(u"abc");
    EXPECT_EQ(Other->GetText(), u"abc");
    EXPECT_FALSE(IsOpen(Edit));
    ClickAt(Other, 40, 10);
    EXPECT_FALSE(IsOpen(Edit)) << "a second click opens nothing either";
  }
  TEdit* Other = nullptr;
};

}  // namespace

TEST_F(DropDownClick, EscapeGivesTheFormBack) {
  for (const TDropDownKind& kind : DropDownKinds()) {
    SCOPED_TRACE(kind.Name);
    TNeoCustomDropDown* edit = ClickedOpen(kind);
    ASSERT_TRUE(IsOpen(edit));
    EXPECT_NE(GetCapture(), edit->GetHandle()) << "the release let go of the mouse";
    Press(VK_ESCAPE);
    ASSERT_FALSE(IsOpen(edit));
    ExpectTheFormIsGivenBack(edit);
    // The edit itself still opens its popup on a click.
    ClickAt(edit, 20, 10);
    EXPECT_TRUE(IsOpen(edit));
    edit->HideDropDown(true);
    Pump();
    delete edit;
  }
}

TEST_F(DropDownClick, F4OrAClickOutsideGivesTheFormBack) {
  for (const TDropDownKind& kind : DropDownKinds()) {
    SCOPED_TRACE(kind.Name);
    TNeoCustomDropDown* edit = ClickedOpen(kind);
    ASSERT_TRUE(IsOpen(edit));
    Press(VK_F4);
    ASSERT_FALSE(IsOpen(edit));
    ExpectTheFormIsGivenBack(edit);
    // Open again, then closed by the click on the other field itself.
    ClickAt(edit, 20, 10);
    ASSERT_TRUE(IsOpen(edit));
    ClickAt(Other, 20, 10);
    EXPECT_FALSE(IsOpen(edit));
    Other->SetText(u"");
    ExpectTheFormIsGivenBack(edit);
    delete edit;
  }
}
