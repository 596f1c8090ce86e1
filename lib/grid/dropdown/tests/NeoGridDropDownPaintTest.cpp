// The grid dropdown's open popup as a person sees it (headless), against golden pictures: the
// header row over the items, the chosen row, with and without a popup header, bands off, at 100 %
// and 150 %.
#include <gtest/gtest.h>

#include <string>

#include "lib/dropdown/NeoDropDownForm.h"
#include "lib/grid/dropdown/NeoCustomGridDropDown.h"
#include "platform/ui/testsupport/UiTestSupport.h"

namespace NeoCustomGridDropDown {

namespace {

// One golden picture. Name is the stem of the golden file and also the suffix of the test's name,
// Dpi is the screen resolution (96 is 100 %, 144 is 150 %), and PopupHeader shows or hides the
// caption bar above the columns.
struct TPopupPictureCase {
  const char* Name;
  int Dpi;
  bool PopupHeader;
};

class GridDropDownPicture : public UiTest, public testing::WithParamInterface<TPopupPictureCase> {
protected:
  void SetUp() override {
    UiTest::SetUp();
    // The resolution, screen and work area are set before the form and the dropdown exist, so both
    // are built and laid out at the case's scale.
    Headless::SetDpi(GetParam().Dpi);
    Headless::SetScreenSize(1024, 768);
    Headless::SetWorkArea(RECT{0, 0, 1024, 728});
    Form = NewForm(400, 300);
    Form->SetColor(clWhite);
    Edit = new TCustomNeoGridDropDown(Form);
    Edit->SetParent(Form);
    Edit->SetBounds(10, 10, 200, 21);
    const struct {
      const char16_t* Header;
      Integer Width;
    } columns[] = {{u"Name", 90}, {u"Code", 50}, {u"Continent", 80}};
    for (const auto& c : columns) {
      TDropDownColumn* column = Edit->GetColumns()->Add();
      column->SetHeader(c.Header);
      column->SetWidth(c.Width);
    }
    for (const char16_t* line : {u"Austria;AT;Europe", u"Belgium;BE;Europe", u"Brazil;BR;America", u"Canada;CA;America",
                                 u"Chile;CL;America", u"Denmark;DK;Europe", u"Egypt;EG;Africa", u"France;FR;Europe"}) {
      // The delimiter settings come before the text because the line is split when it is assigned.
      // "Austria;AT;Europe" becomes three strings, one for each column.
      TStringList* text = Edit->GetItems()->Add()->GetText();
      text->SetStrictDelimiter(true);
      text->SetDelimiter(u';');
      text->SetDelimitedText(line);
    }
    Edit->EndUpdate();
    Form->Show();
    Pump();
    Edit->SetFocus();
    Pump();
  }
  TForm* Form = nullptr;
  TCustomNeoGridDropDown* Edit = nullptr;
};

TEST_P(GridDropDownPicture, OpenPopupMatchesItsGolden) {
  const TPopupPictureCase& c = GetParam();
  Edit->GetDropDownHeader()->SetVisible(c.PopupHeader);
  Edit->GetDropDownHeader()->SetCaption(u"Countries");
  Edit->SetItemIndex(2);
  Edit->ShowDropDown();
  Pump();
  // This has to be an ASSERT: the picture is taken from the popup form's handle, which is of use
  // only while the popup is open.
  ASSERT_TRUE(Edit->GetDroppedDown());
  const std::string name = std::string(c.Name) + ".png";
  ExpectWindowMatchesGolden(Edit->GetDropDownForm()->GetHandle(), std::string(ZELK_TEST_DATA) + "/" + name, name.c_str());
}

const TPopupPictureCase kPopupPictures[] = {
    {"GridDropDownPopup100", 96, false},
    {"GridDropDownPopupHeader100", 96, true},
    {"GridDropDownPopup150", 144, false},
    {"GridDropDownPopupHeader150", 144, true},
};

// The case name becomes part of the test name, so each must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Pictures, GridDropDownPicture, testing::ValuesIn(kPopupPictures),
                         [](const testing::TestParamInfo<TPopupPictureCase>& I) { return std::string(I.param.Name); });

}  // namespace

}  // namespace NeoCustomGridDropDown
