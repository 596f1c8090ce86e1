#pragma once
// The fixture of the grid dropdown tests: a form with one grid dropdown of three columns (Name,
// Code, Country) whose popup grid counts its editor hides, shown and focused, OnSelect counted;
// items from "name;code;country" lines, and the popup opened, clicked and typed into as a person
// would.
#include <cstddef>
#include <initializer_list>
#include <string>

#include "lib/dropdown/NeoDropDownForm.h"
#include "lib/grid/dropdown/NeoCustomGridDropDown.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/testsupport/UiTestSupport.h"

namespace NeoCustomGridDropDown {

// A popup grid that opens its editor and search panel for the tests and counts the editor's hides.
class TProbeColGrid : public TNeoColGrid {
public:
  using TNeoColGrid::TNeoColGrid;
  using TNeoColGrid::ShowEditor;
  using TNeoColGrid::UpdateSearchPanel;
  Integer GetSearchFooterHeight() override { return 44; }
  void HideInplaceEdit() override {
    ++InplaceHides;
    TNeoColGrid::HideInplaceEdit();
  }
  int InplaceHides = 0;
};

class TProbeGridDropDown : public TCustomNeoGridDropDown {
public:
  explicit TProbeGridDropDown(TComponent* AOwner)
      : TCustomNeoGridDropDown(AOwner, [](TCustomNeoGridDropDown* Owner) { return new TProbeColGrid(Owner); }) {}
  TProbeColGrid* Probe() const { return static_cast<TProbeColGrid*>(GetGrid()); }
  using TCustomNeoGridDropDown::ConstrainDropDownHeight;
};

class GridDropDownTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    Headless::SetDpi(96);
    Headless::SetScreenSize(1024, 768);
    Headless::SetWorkArea(RECT{0, 0, 1024, 728});
    Form = NewForm(400, 300);
    Edit = new TProbeGridDropDown(Form);
    Edit->SetParent(Form);
    Edit->SetBounds(10, 10, 160, 21);
    for (const char16_t* header : {u"Name", u"Code", u"Country"}) Edit->GetColumns()->Add()->SetHeader(header);
    Edit->OnSelect = [this](TObject*) { ++Selects; };
    Other = new TEdit(Form);
    Other->SetParent(Form);
    Other->SetBounds(10, 250, 100, 21);
    Form->Show();
    Pump();
    Edit->SetFocus();
    Pump();
  }
  // Items of "name;code;country" lines; fewer fields give fewer strings.
  void SetItems(std::initializer_list<const char16_t*> Lines) {
    Edit->BeginUpdate();
    Edit->GetItems()->Clear();
    for (const char16_t* line : Lines) {
      TDropDownItem* item = Edit->GetItems()->Add();
      item->GetText()->SetStrictDelimiter(true);
      item->GetText()->SetDelimiter(u';');
      item->GetText()->SetDelimitedText(line);
    }
    Edit->EndUpdate();
  }
  void Countries() {
    SetItems({u"Austria;AT;Europe", u"Belgium;BE;Europe", u"Brazil;BR;America", u"Canada;CA;America",
              u"Chile;CL;America", u"Denmark;DK;Europe"});
  }
  bool IsOpen() const { return Edit->GetDroppedDown() && IsWindowVisible(Edit->GetDropDownForm()->GetHandle()); }
  void Open() {
    Edit->ShowDropDown();
    Pump();
    ASSERT_TRUE(IsOpen());
  }
  // Clicks the middle of cell (ACol, ARow) of the popup grid.
  void ClickCell(Integer ACol, Integer ARow) {
    TProbeColGrid* grid = Edit->Probe();
    const TRect r = grid->CellRect(ACol, ARow);
    ASSERT_FALSE(r.right <= r.left) << "cell " << ACol << "," << ARow << " not in view";
    ClickAt(grid, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  // Types Keys into the focused window as a keyboard does, one key at a time: the US layout's key
  // of a character (with Shift where it needs it, '\b' as Backspace), else a key carrying the
  // character (a surrogate pair as one).
  void Type(const std::u16string& Keys) {
    for (std::size_t i = 0; i < Keys.size(); ++i) {
      const std::size_t n = Keys[i] >= 0xD800 && Keys[i] < 0xDC00 && i + 1 < Keys.size() ? 2 : 1;
      UiTest::Type(Keys.substr(i, n));
      i += n - 1;
    }
  }

  // The focus leaves the dropdown for another control and comes back.
  void Reenter() {
    Other->SetFocus();
    Pump();
    Edit->SetFocus();
    Pump();
  }

  TForm* Form = nullptr;
  TProbeGridDropDown* Edit = nullptr;
  TEdit* Other = nullptr;
  int Selects = 0;
};

}  // namespace NeoCustomGridDropDown
