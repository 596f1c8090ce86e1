// The editors page (--editors): a row per editor kind (its name, a sample value); the text kinds
// edit in the grid's default editor, the spin kinds in the spin editor, the check box row in the
// check box (Y / N), the button row in a push button whose click writes "Pressed", the date rows in
// the date pickers, the edCustom row in a popup list of colour names, the ten drop-down rows in
// their drop-down editors (track bar, memo, calculator, clock, details, multi-column list, colour,
// image, grid, a list box), the combo rows in a combo box of cities and the edit-with-button and
// unit rows in an edit with a "..." button (F4 clicks it); edNone and edDataCheckBox open nothing;
// the edRichEdit row edits in the rich edit; the last row, two lines high, edits a text of two
// lines in the default editor (Ctrl+Enter types a line break). --report prints a line "KIND=VALUE"
// per row and, while an editor is shown, "Editor=L,T,R,B Cell=L,T,R,B" (its bounds and its cell's).
#include <cstdio>

#include "lib/grid/demo/DemoActions.h"
#include "lib/grid/demo/DemoPage.h"
#include "lib/grid/editing/NeoEditLink.h"
#include "lib/grid/editing/NeoEditorKinds.h"
#include "lib/grid/editing/NeoGridDateEditors.h"
#include "lib/grid/editing/NeoGridDropDownEditors.h"
#include "lib/grid/editing/NeoGridEditBtnEditor.h"
#include "lib/grid/editing/NeoGridEditorWrappers.h"
#include "platform/ui/ImgList.h"

namespace {

struct TEditorSample {
  const char16_t* Name;
  const char16_t* Value;
};

// In the order of TEditorType.
constexpr TEditorSample EditorSamples[] = {
    {u"edNormal", u"Some text"},
    {u"edSpinEdit", u"12"},
    {u"edComboEdit", u"Berlin"},
    {u"edComboList", u"Paris"},
    {u"edEditBtn", u"C:\\data"},
    {u"edCheckBox", u"N"},
    {u"edDateEdit", u"5/1/2024"},
    {u"edDateEditUpDown", u"5/2/2024"},
    {u"edTimeEdit", u"12:30"},
    {u"edButton", u"Press"},
    {u"edDataCheckBox", u"True"},
    {u"edNumeric", u"-42"},
    {u"edPositiveNumeric", u"42"},
    {u"edFloat", u"-3.25"},
    {u"edCapital", u"ABC"},
    {u"edMixedCase", u"John Smith"},
    {u"edPassword", u"secret"},
    {u"edUnitEditBtn", u"12 cm"},
    {u"edLowerCase", u"lower"},
    {u"edUpperCase", u"UPPER"},
    {u"edFloatSpinEdit", u"1.5"},
    {u"edTimeSpinEdit", u"08:15"},
    {u"edDateSpinEdit", u"6/1/2024"},
    {u"edNumericEditBtn", u"7"},
    {u"edFloatEditBtn", u"7.5"},
    {u"edCustom", u"Green"},
    {u"edRichEdit", u"Rich"},
    {u"edNone", u"not edited"},
    {u"edDateTimeEdit", u"5/1/2024 12:30"},
    {u"edValidChars", u"0123"},
    {u"edTrackbarDropDown", u"5"},
    {u"edMemoDropDown", u"Memo"},
    {u"edCalculatorDropDown", u"12"},
    {u"edTimePickerDropDown", u"09:00:00"},
    {u"edDetailDropDown", u"Detail"},
    {u"edGridDropDown", u"Banana"},
    {u"edColorPickerDropDown", u"Red"},
    {u"edImagePickerDropDown", u"0"},
    {u"edNeoGridDropDown", u"Banana"},
    {u"edControlDropDown", u"Control"},
    {u"edPositiveFloat", u"2.5"},
    {u"edNumericUnitEditBtn", u"3 kg"},
    {u"edFloatUnitEditBtn", u"3.5 kg"},
    {u"edMaskEditBtn", u"12-34"},
};
static_assert(std::size(EditorSamples) == edMaskEditBtn + 1, "a sample per editor kind");

// The last row edits a text of two lines in the same text editor, on a row two lines high.
constexpr TEditorSample MultiLineSample = {u"edNormal (lines)", u"First line\r\nSecond line"};
constexpr Integer MultiLineRow = static_cast<Integer>(std::size(EditorSamples)) + 1;

// The editor kind of a row of the page.
constexpr TEditorType EditorOfRow(Integer ARow) {
  return ARow < MultiLineRow ? static_cast<TEditorType>(ARow - 1) : edNormal;
}

// The kinds whose editors the page opens.
constexpr bool IsEditableKind(TEditorType Kind) {
  switch (Kind) {
    case edSpinEdit:
    case edFloatSpinEdit:
    case edTimeSpinEdit:
    case edDateSpinEdit:
    case edCheckBox:
    case edButton:
    case edDateEdit:
    case edDateEditUpDown:
    case edTimeEdit:
    case edDateTimeEdit:
    case edCustom:
    case edComboEdit:
    case edComboList:
    case edEditBtn:
    case edNumericEditBtn:
    case edFloatEditBtn:
    case edMaskEditBtn:
    case edUnitEditBtn:
    case edNumericUnitEditBtn:
    case edFloatUnitEditBtn:
    case edRichEdit:
    // The grid itself shows nothing for these two.
    case edNone:
    case edDataCheckBox: return true;
    default: return IsTextKind(Kind) || (Kind >= edTrackbarDropDown && Kind <= edControlDropDown);
  }
}

// The edCustom row's editor: a list of colour names in a popup below the cell; Enter takes the
// selected name, Esc keeps the cell's.
class TColorNameLink : public TEditLink {
public:
  explicit TColorNameLink(TComponent* AOwner) : TEditLink(AOwner) {
    SetEditStyle(esPopup);
    SetWantKeyUpDown(true);
    SetPopupWidth(120);
    SetPopupHeight(76);
  }
  TWinControl* GetEditControl() override { return FList; }
  void CreateEditor(TWinControl* AParent) override {
    if (!FList) {
      FList = new TListBox(this);
      for (const Char* name : {u"Red", u"Green", u"Blue", u"Yellow"}) FList->GetItems()->Add(name);
      FList->OnKeyDown = [this](TObject* Sender, Word& Key, TShiftState Shift) {
        EditKeyDown(Sender, Key, Shift);
      };
    }
    FList->SetParent(AParent);
  }
  String GetEditorValue() override {
    const Integer i = FList ? FList->GetItemIndex() : -1;
    return i >= 0 ? FList->GetItems()->GetStrings(i) : String();
  }
  void SetEditorValue(const String& S) override {
    if (FList) FList->SetItemIndex(FList->GetItems()->IndexOf(S));
  }

private:
  TListBox* FList = nullptr;
};

// The editor shown over the current cell: the grid's edit control or, for the two kinds the grid
// shows without making them its edit control, the check box and the date-and-time picker.
TWinControl* ShownEditor(TNeoStringGrid* G) {
  TWinControl* editor = G->GetCellEditor();
  if (editor && editor->GetVisible()) return editor;
  if (!G->GetEditMode()) return nullptr;
  switch (G->GetCurrentEditor()) {
    case edCheckBox: editor = G->GetEditCheck(); break;
    case edDateTimeEdit: editor = G->GetDateAndTimePicker(); break;
    default: return nullptr;
  }
  return editor && editor->GetVisible() ? editor : nullptr;
}

void ReportEditors(TNeoStringGrid* G) {
  for (Integer r = 1; r < G->GetRowCount(); ++r)
    std::printf("%s=%s\n", UTF8Encode(G->GetCells(0, r)).c_str(),
                UTF8Encode(G->GetCells(1, r)).c_str());
  // The open editor's bounds and its cell's rectangle, in the grid's client pixels.
  if (TWinControl* editor = ShownEditor(G)) {
    const TRect cell = G->CellRect(G->GetCol(), G->GetRow());
    std::printf("Editor=%d,%d,%d,%d Cell=%d,%d,%d,%d\n", editor->GetLeft(), editor->GetTop(),
                editor->GetLeft() + editor->GetWidth(), editor->GetTop() + editor->GetHeight(),
                cell.left, cell.top, cell.right, cell.bottom);
  }
  std::fflush(stdout);
}

class TEditorsDemoForm : public TDemoPageForm {
  ZELK_CLASS(TEditorsDemoForm, TDemoPageForm)
public:
  explicit TEditorsDemoForm(TComponent* AOwner)
      : TDemoPageForm(AOwner, {.Caption = u"NeoGrid - Editors",
                               .Width = 520,
                               .Height = 640,
                               .Buttons = {u"Undo", u"Copy", u"Paste", u"Find and replace"}}) {
    Grid->SetOptions(Grid->GetOptions() + goEditing + goTabs);
    Grid->SetColCount(2);
    Grid->SetRowCount(MultiLineRow + 1);
    Grid->SetMultilineCells(true);
    Grid->SetColWidths(0, 190);
    Grid->SetColWidths(1, 300);
    Grid->SetCells(0, 0, u"Editor");
    Grid->SetCells(1, 0, u"Value");
    Grid->SetValidChars(u"0123456789");
    for (Integer r = 1; r < Grid->GetRowCount(); ++r) {
      const TEditorSample& sample = r < MultiLineRow ? EditorSamples[r - 1] : MultiLineSample;
      Grid->SetCells(0, r, sample.Name);
      Grid->SetCells(1, r, sample.Value);
    }
    Grid->SetRowHeights(MultiLineRow, 2 * Grid->GetDefaultRowHeight());
    Grid->OnGetEditorType = [](TObject*, Integer, Integer ARow, TEditorType& AEditor) {
      if (ARow >= 1) AEditor = EditorOfRow(ARow);
    };
    // The kinds whose editors exist edit; the rows of the other kinds wait for their editors.
    Grid->OnCanEditCell = [](TObject*, Integer ARow, Integer, bool& CanEdit) {
      CanEdit = ARow >= 1 && IsEditableKind(EditorOfRow(ARow));
    };
    // The button's click answers with the text it writes to its cell.
    Grid->OnEllipsClick = [](TObject*, Integer, Integer, String& Value) { Value = u"Pressed"; };
    FillDropDownEditors();
    // The combo rows pick cities; the unit rows their units.
    Grid->OnGetEditorProp = [this](TObject*, Integer, Integer ARow, TEditLink*) {
      const TEditorType kind = EditorOfRow(ARow);
      if (kind != edComboEdit && kind != edComboList) return;
      Grid->ClearComboString();
      for (const char16_t* city :
           {u"Amsterdam", u"Berlin", u"London", u"Madrid", u"Paris", u"Rome"})
        Grid->AddComboString(city);
    };
    for (const char16_t* unit : {u"cm", u"m", u"kg", u"g"})
      Grid->GetBtnUnitEdit()->GetUnits()->Add(unit);
    Grid->SetEditLink(new TColorNameLink(this));
  }
  void Started() override {
    Grid->SetFocus();
    Grid->FocusCell(1, 1);
  }
  void Report() override { ReportEditors(Grid); }

protected:
  // A user's cells edit as text: the editor kinds of this page's rows go.
  void UserFileOpening() override {
    Grid->OnGetEditorType = nullptr;
    Grid->OnCanEditCell = nullptr;
    Grid->OnGetEditorProp = nullptr;
    Grid->SetValidChars(String());
  }

private:
  // The lists the drop-down editors pick from, and the cells of the colour and image rows.
  void FillDropDownEditors() {
    Grid->SetColors(1, RowOf(edColorPickerDropDown), clRed);
    Images = new TImageList(this);
    Images->SetWidth(16);
    Images->SetHeight(16);
    for (TColor color : {clRed, clGreen, clBlue}) {
      TBitmap bitmap;
      bitmap.SetSize(16, 16);
      bitmap.GetCanvas()->GetBrush()->SetColor(color);
      bitmap.GetCanvas()->FillRect(TRect{0, 0, 16, 16});
      Images->Add(&bitmap, nullptr);
    }
    Grid->SetGridImages(Images);
    Grid->AddDataImage(1, RowOf(edImagePickerDropDown), 0, haLeft, vaCenter);
    const char16_t* fruits[] = {u"Apple", u"Banana", u"Cherry"};
    TGridGridDropDown* list = Grid->GetGridDropDown();
    list->BeginUpdate();
    list->GetColumns()->Add()->SetHeader(u"Fruit");
    for (const char16_t* fruit : fruits) list->GetItems()->Add()->GetText()->Add(fruit);
    list->EndUpdate();
    TGridNeoGridDropDown* grid = Grid->GetNeoGridDropDown();
    grid->SetUseItems(true);
    grid->GetColumns()->Add()->SetHeader(u"Fruit");
    for (const char16_t* fruit : fruits) grid->GetItems()->Add()->GetText()->Add(fruit);
    grid->EndUpdate();
    for (const char16_t* caption : {u"Detail", u"Summary"}) {
      TDetailItem* item = Grid->GetDetailPickerDropDown()->GetItems()->Add();
      item->SetCaption(caption);
      item->SetNotes(String(u"The ") + caption + u" item");
    }
    auto* choices = new TListBox(this);
    for (const char16_t* choice : {u"Control", u"Other"}) choices->GetItems()->Add(choice);
    Grid->GetControlDropDown()->SetControl(choices);
  }
  static Integer RowOf(TEditorType Kind) { return static_cast<Integer>(Kind) + 1; }
  TImageList* Images = nullptr;
};

}  // namespace

int RunEditorsPage(const TDemoRun& ARun) { return RunPage<TEditorsDemoForm>(ARun); }
