// The check list box: states that follow the items, toggling by Space and by a press on the box
// (each toggle calls ClickCheck), the grayed state, a popup check list, and its picture at two DPIs.
#include "platform/ui/testsupport/UiTestSupport.h"

#include <vector>

#include "platform/ui/CheckLst.h"
#include "platform/ui/PopupList.h"

namespace checklist_test {

// Counts ClickCheck calls apart from OnClickCheck.
class TProbeCheckList : public TCheckListBox {
public:
  using TCheckListBox::TCheckListBox;
  Integer Calls = 0;

protected:
  void ClickCheck() override {
    ++Calls;
    TCheckListBox::ClickCheck();
  }
};

class CheckListBoxTest : public UiTest {
protected:
  void Make(Integer PixelsPerInch = 96) {
    Form = NewForm(220, 160);
    List = Add<TProbeCheckList>(Form, 10, 10, 180, 120);
    List->GetFont()->SetPixelsPerInch(PixelsPerInch);
    List->GetFont()->SetName(u"Arial");
    List->GetFont()->SetSize(9);
    for (const char16_t* s : {u"Alpha", u"Beta", u"Gamma", u"Delta"}) List->GetItems()->Add(s);
    List->OnClickCheck = [this](TObject*) { Events.push_back(List->GetItemIndex()); };
    Form->Show();
    Pump();
  }
  TPoint BoxPoint(Integer Index) {
    TRect r = List->ItemRect(Index);
    return TPoint{r.left + 2 + List->CheckSize() / 2, (r.top + r.bottom) / 2};
  }
  TForm* Form = nullptr;
  TProbeCheckList* List = nullptr;
  std::vector<Integer> Events;
};

TEST_F(CheckListBoxTest, SpaceAndBoxPressToggleTextPressSelectsOnly) {
  Make();
  TPoint box = BoxPoint(1);
  ClickAt(List, box.x, box.y);
  EXPECT_TRUE(List->GetChecked(1));
  EXPECT_EQ(List->GetItemIndex(), 1);
  // A press on the text selects without toggling.
  TRect r = List->ItemRect(2);
  ClickAt(List, r.left + 60, (r.top + r.bottom) / 2);
  EXPECT_EQ(List->GetItemIndex(), 2);
  EXPECT_FALSE(List->GetChecked(2));
  Press(VK_SPACE);
  EXPECT_TRUE(List->GetChecked(2));
  Press(VK_SPACE);
  EXPECT_FALSE(List->GetChecked(2));
  EXPECT_EQ(List->Calls, 3);
  EXPECT_EQ(Events, (std::vector<Integer>{1, 2, 2}));
  // By code: no ClickCheck.
  List->SetChecked(3, true);
  EXPECT_EQ(List->Calls, 3);
}

TEST_F(CheckListBoxTest, GrayedOnlyWithAllowGrayedAndStatesFollowItems) {
  Make();
  List->SetItemIndex(0);
  Press(VK_SPACE);
  Press(VK_SPACE);
  EXPECT_EQ(List->GetState(0), cbUnchecked);   // checked, then unchecked: no grayed step
  List->SetAllowGrayed(true);
  Press(VK_SPACE);
  Press(VK_SPACE);
  EXPECT_EQ(List->GetState(0), cbGrayed);
  EXPECT_FALSE(List->GetChecked(0));
  Press(VK_SPACE);
  EXPECT_EQ(List->GetState(0), cbUnchecked);
  // States move with inserted and deleted items; out-of-range indexes read unchecked.
  List->SetChecked(2, true);
  List->GetItems()->Insert(0, u"First");
  EXPECT_TRUE(List->GetChecked(3));
  EXPECT_FALSE(List->GetChecked(0));
  List->GetItems()->Delete(1);
  EXPECT_TRUE(List->GetChecked(2));
  // The last item's state, too: a deletion or insertion ahead of it moves it along.
  List->SetChecked(List->GetCount() - 1, true);
  List->GetItems()->Delete(0);
  EXPECT_EQ(List->GetState(List->GetCount() - 1), cbChecked);
  EXPECT_TRUE(List->GetChecked(1));
  List->GetItems()->Insert(1, u"Middle");
  EXPECT_EQ(List->GetState(List->GetCount() - 1), cbChecked);
  EXPECT_TRUE(List->GetChecked(2));
  EXPECT_FALSE(List->GetChecked(99));
  List->SetChecked(-1, true);
  List->GetItems()->Clear();
  List->GetItems()->Add(u"Again");
  EXPECT_FALSE(List->GetChecked(0));
}

TEST_F(CheckListBoxTest, GoldenAtOneAndOneHalfScale) {
  for (Integer ppi : {96, 144}) {
    Make(ppi);
    List->SetChecked(0, true);
    List->SetAllowGrayed(true);
    List->SetState(2, cbGrayed);
    List->SetItemIndex(1);
    const std::string name = "checklistbox-" + std::to_string(ppi) + ".png";
    ExpectWindowMatchesGolden(List->GetHandle(), std::string(ZELK_TEST_DATA) + "/" + name, name.c_str());
    delete Form;
    Events.clear();
  }
}

// A popup list: shown without taking the focus, a press outside cancels it.
class TCancelCount : public TPopupList<TCheckListBox> {
public:
  using TPopupList<TCheckListBox>::TPopupList;
  Integer Cancels = 0;

protected:
  void Cancel() override {
    ++Cancels;
    TPopupList<TCheckListBox>::Cancel();
  }
};

TEST_F(CheckListBoxTest, PopupKeepsFocusAndClosesOnPressOutside) {
  Form = NewForm(220, 160);
  auto* edit = Add<TEdit>(Form, 10, 10, 100, 22);
  Form->Show();
  Pump();
  edit->SetFocus();
  Pump();
  auto* popup = new TCancelCount(Form);
  popup->GetItems()->Add(u"One");
  popup->GetItems()->Add(u"Two");
  const TPoint at = ScreenPoint(edit, 0, 30);
  popup->Popup(TRect{at.x, at.y, at.x + 100, at.y + 60});
  Pump();
  EXPECT_TRUE(popup->Dropped());
  EXPECT_TRUE(edit->Focused());
  EXPECT_EQ(GetActiveWindow(), Form->GetHandle());
  // A press on the first box toggles it, the list stays.
  TRect r = popup->ItemRect(0);
  ClickAt(popup, r.left + 2 + popup->CheckSize() / 2, (r.top + r.bottom) / 2);
  EXPECT_TRUE(popup->GetChecked(0));
  EXPECT_TRUE(popup->Dropped());
  EXPECT_TRUE(edit->Focused());
  // A press on the form outside closes it.
  ClickAt(Form, 200, 150);
  EXPECT_FALSE(popup->Dropped());
  EXPECT_EQ(popup->Cancels, 1);
  EXPECT_FALSE(IsWindowVisible(popup->GetHandle()));
}

}  // namespace checklist_test
