// Esc in a dropdown edit whose popup is closed, typed on the keyboard: the edit hands the key to
// its form once, where the cancel button or the form's own key handling takes it, for every kind
// of dropdown edit.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lib/dropdown/NeoColorPickerDropDown.h"
#include "lib/dropdown/NeoDetailDropDown.h"
#include "lib/dropdown/NeoDropDown.h"
#include "lib/dropdown/NeoImagePickerDropDown.h"
#include "lib/dropdown/NeoMemoDropDown.h"
#include "lib/dropdown/NeoMultiColumnDropDown.h"
#include "lib/dropdown/NeoTimePickerDropDown.h"
#include "lib/dropdown/NeoTrackBarDropDown.h"
#include "platform/ui/testsupport/UiTestSupport.h"

namespace {

struct TEscapeKind {
  const char* Name;
  std::function<TNeoCustomDropDown*(TForm*)> Make;
};

template <class T> TNeoCustomDropDown* MakeEscapeEdit(TForm* Form) {
  auto* d = new T(Form);
  d->SetParent(Form);
  d->SetBounds(10, 10, 160, 21);
  return d;
}

const std::vector<TEscapeKind>& EscapeKinds() {
  static const std::vector<TEscapeKind> kinds = {
      {"list", MakeEscapeEdit<TNeoDropDown>},
      {"time", MakeEscapeEdit<TNeoTimePickerDropDown>},
      {"track bar", MakeEscapeEdit<TNeoTrackBarDropDown>},
      {"memo", MakeEscapeEdit<TNeoMemoDropDown>},
      {"image", MakeEscapeEdit<TNeoImagePickerDropDown>},
      {"colour", MakeEscapeEdit<TNeoColorPickerDropDown>},
      {"detail", MakeEscapeEdit<TNeoDetailDropDown>},
      {"multi-column", MakeEscapeEdit<TNeoMultiColumnDropDown>},
  };
  return kinds;
}

class DropDownEscape : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    // A key that keeps coming back is counted and dropped after a while instead of hanging the run.
    Application->OnMessage = [this](TMsg& Msg, bool& Handled) {
      if (Msg.message == WM_KEYDOWN && Msg.wParam == VK_ESCAPE && ++EscapesSeen > 50) Handled = true;
    };
  }
  void TearDown() override {
    Application->OnMessage = nullptr;
    UiTest::TearDown();
  }
  // A shown form with the edit of Kind focused and, WithCancel, a cancel button whose clicks
  // Clicks counts.
  TNeoCustomDropDown* ShowFocused(const TEscapeKind& Kind, bool WithCancel) {
    Form = NewForm(300, 120);
    TNeoCustomDropDown* edit = Kind.Make(Form);
    Clicks = 0;
    if (WithCancel) {
      auto* cancel = Add<TButton>(Form, 10, 60, 80, 25);
      cancel->SetCancel(true);
      cancel->OnClick = [this](TObject*) { ++Clicks; };
    }
    Form->Show();
    Pump();
    edit->SetFocus();
    Pump();
    return edit;
  }
  Integer EscapesSeen = 0;
  Integer Clicks = 0;
  TForm* Form = nullptr;
};

TEST_F(DropDownEscape, EscapeWithTheListClosedReachesTheCancelButtonOnce) {
  for (const TEscapeKind& kind : EscapeKinds()) {
    SCOPED_TRACE(kind.Name);
    TNeoCustomDropDown* edit = ShowFocused(kind, true);
    ASSERT_TRUE(edit->Focused());
    EscapesSeen = 0;
    Press(VK_ESCAPE);
    EXPECT_LE(EscapesSeen, 2);   // the key typed, and the one the edit hands to the form
    EXPECT_EQ(Clicks, 1);
    EXPECT_FALSE(edit->GetDroppedDown());
    EXPECT_TRUE(edit->Focused());
    delete Form;
  }
}

TEST_F(DropDownEscape, WithoutACancelButtonTheFormSeesEscapeOnce) {
  for (const TEscapeKind& kind : EscapeKinds()) {
    SCOPED_TRACE(kind.Name);
    TNeoCustomDropDown* edit = ShowFocused(kind, false);
    ASSERT_TRUE(edit->Focused());
    std::vector<Word> formKeys;
    Form->OnKeyDown = [&](TObject*, Word& Key, TShiftState) { formKeys.push_back(Key); };
    EscapesSeen = 0;
    Press(VK_ESCAPE);
    EXPECT_LE(EscapesSeen, 2);
    EXPECT_EQ(formKeys, std::vector<Word>{VK_ESCAPE});
    delete Form;
  }
}

// A window holding the mouse capture takes every key, the one the edit hands to its parent too:
// that key comes back to the edit and ends there instead of going round for ever; once the capture
// is gone, the next Esc reaches the cancel button.
TEST_F(DropDownEscape, AnEscapeThatComesBackToTheEditEndsThere) {
  for (const TEscapeKind& kind : EscapeKinds()) {
    SCOPED_TRACE(kind.Name);
    TNeoCustomDropDown* edit = ShowFocused(kind, true);
    SetCapture(edit->GetHandle());
    EscapesSeen = 0;
    Press(VK_ESCAPE);
    EXPECT_LE(EscapesSeen, 3);
    ReleaseCapture();
    Pump();
    Press(VK_ESCAPE);
    EXPECT_EQ(Clicks, 1);
    delete Form;
  }
}

}  // namespace
