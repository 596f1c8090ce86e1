// The grid's drop-down editors: how each is made, loaded from its cell and written back, and which
// keys end its edit (through the real key path, with the popup open and closed).
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "lib/dropdown/NeoDropDownForm.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/editing/NeoGridDropDownEditors.h"
#include "lib/grid/editing/testsupport/GridEditFixture.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/ui/ImgList.h"
#include "platform/win/WinUser.h"

namespace dropdowneditortest {

// The editor of a drop-down kind as the dropdown base, made on first use.
TNeoCustomDropDown* EditorOf(TNeoStringGrid* G, TEditorType Kind) {
  switch (Kind) {
    case edTrackbarDropDown: return G->GetTrackbarDropDown();
    case edMemoDropDown: return G->GetMemoDropDown();
    case edCalculatorDropDown: return G->GetCalculatorDropDown();
    case edTimePickerDropDown: return G->GetTimePickerDropDown();
    case edDetailDropDown: return G->GetDetailPickerDropDown();
    case edGridDropDown: return G->GetGridDropDown();
    case edColorPickerDropDown: return G->GetColorPickerDropDown();
    case edImagePickerDropDown: return G->GetImagePickerDropDown();
    case edNeoGridDropDown: return G->GetNeoGridDropDown();
    default: return G->GetControlDropDown();
  }
}

constexpr TEditorType DropDownKinds[] = {edTrackbarDropDown, edMemoDropDown,         edCalculatorDropDown,
                                         edTimePickerDropDown, edDetailDropDown,     edGridDropDown,
                                         edColorPickerDropDown, edImagePickerDropDown, edNeoGridDropDown,
                                         edControlDropDown};

class DropDownEditors : public TGridEditTest {
protected:
  // Opens the kind's editor on (ACol, ARow) holding Text.
  TNeoCustomDropDown* Open(TEditorType Kind, Integer ACol, Integer ARow, const String& Text) {
    G->SetDefaultEditor(Kind);
    G->SetCells(ACol, ARow, Text);
    OpenEditor(ACol, ARow);
    return EditorOf(G, Kind);
  }
  // Fills the multi-column list with three items of one column.
  void FillGridList() {
    TGridGridDropDown* list = G->GetGridDropDown();
    list->BeginUpdate();
    list->GetColumns()->Add();
    for (const char16_t* s : {u"Apple", u"Banana", u"Cherry"}) list->GetItems()->Add()->GetText()->Add(s);
    list->EndUpdate();
  }
  void FillNeoGridList() {
    TGridNeoGridDropDown* list = G->GetNeoGridDropDown();
    list->SetUseItems(true);
    list->GetColumns()->Add();
    for (const char16_t* s : {u"Apple", u"Banana", u"Cherry"}) list->GetItems()->Add()->GetText()->Add(s);
    list->EndUpdate();
  }
};

// ---------------------------------------------------------------------------------------------
// The editors and their owner
// ---------------------------------------------------------------------------------------------
TEST_F(DropDownEditors, EachIsMadeOnceHiddenButEnabledWithTheGridsLook) {
  G->SetComponentStyle(tsOffice2007Luna);
  for (TEditorType kind : DropDownKinds) {
    SCOPED_TRACE(static_cast<int>(kind));
    TNeoCustomDropDown* editor = EditorOf(G, kind);
    EXPECT_EQ(EditorOf(G, kind), editor);
    EXPECT_FALSE(editor->GetVisible());
    EXPECT_TRUE(editor->GetEnabled());
    EXPECT_EQ(editor->GetParent(), G);
    EXPECT_EQ(editor->GetOwner(), G);
  }
  EXPECT_TRUE(G->GetTrackbarDropDown()->GetEditorEnabled());
  EXPECT_TRUE(G->GetCalculatorDropDown()->GetEditorEnabled());
  EXPECT_EQ(G->GetColorPickerDropDown()->GetColors()->GetCount(), 16);
  EXPECT_FALSE(G->GetTimePickerDropDown()->GetFocusDraw());
  EXPECT_FALSE(G->GetControlDropDown()->GetWantArrows());
  EXPECT_TRUE(G->GetTrackbarDropDown()->GetWorkMode());
}

TEST_F(DropDownEditors, AChangeOfTheGridsStyleReachesTheEditorsThatExist) {
  G->SetComponentStyle(tsOffice2007Luna);
  TNeoCustomDropDown* made = G->GetMemoDropDown();
  EXPECT_EQ(made->GetComponentStyle(), tsOffice2007Luna);
  G->SetComponentStyle(tsWindows10);
  EXPECT_EQ(made->GetComponentStyle(), tsWindows10);
  EXPECT_EQ(G->GetColorPickerDropDown()->GetComponentStyle(), tsWindows10);
}

// The grid's style reaches the pickers, the calculator and the memo, but not the track bar, the
// grid dropdown or the control dropdown; tsCustom restyles nothing; a plain look gives the
// pickers the Windows XP style.
TEST_F(DropDownEditors, TheStyleReachesThePickersOnly) {
  for (TEditorType kind : DropDownKinds) EditorOf(G, kind);
  const TEditorType kept[] = {edTrackbarDropDown, edNeoGridDropDown, edControlDropDown};
  auto isKept = [&](TEditorType Kind) { return std::find(std::begin(kept), std::end(kept), Kind) != std::end(kept); };
  std::vector<TNeoStyle> before;
  for (TEditorType kind : DropDownKinds) before.push_back(EditorOf(G, kind)->GetComponentStyle());
  G->SetComponentStyle(tsOffice2016Black);
  for (std::size_t i = 0; i < std::size(DropDownKinds); ++i) {
    SCOPED_TRACE(static_cast<int>(DropDownKinds[i]));
    EXPECT_EQ(EditorOf(G, DropDownKinds[i])->GetComponentStyle(),
              isKept(DropDownKinds[i]) ? before[i] : tsOffice2016Black);
  }
  G->SetComponentStyle(tsCustom);
  EXPECT_EQ(G->GetColorPickerDropDown()->GetComponentStyle(), tsOffice2016Black) << "tsCustom restyles nothing";
  G->SetLook(glSoft);
  EXPECT_EQ(G->GetColorPickerDropDown()->GetComponentStyle(), tsWindowsXP);
  EXPECT_EQ(G->GetMemoDropDown()->GetComponentStyle(), tsWindowsXP);
  EXPECT_EQ(G->GetTrackbarDropDown()->GetComponentStyle(), before[0]);
}

TEST_F(DropDownEditors, AnEditorOwnedByAnythingButTheGridIsRefused) {
  EXPECT_THROW(TGridTrackbarDropDown editor(Form), EInvalidCast);
  EXPECT_THROW(TGridColorDropDown editor(Form), EInvalidCast);
}

// ---------------------------------------------------------------------------------------------
// Showing: placed over the cell, loaded, focused
// ---------------------------------------------------------------------------------------------
TEST_F(DropDownEditors, EachKindOpensOverItsCellFocusedAndEndsWithItsTextWritten) {
  for (TEditorType kind : DropDownKinds) {
    SCOPED_TRACE(static_cast<int>(kind));
    const String text = kind == edTrackbarDropDown ? u"7" : kind == edTimePickerDropDown ? u"10:30:00" : u"x2";
    TNeoCustomDropDown* editor = Open(kind, 2, 2, text);
    const TRect r = G->CellRect(2, 2);
    EXPECT_TRUE(editor->GetVisible());
    EXPECT_TRUE(editor->Focused());
    EXPECT_EQ(G->GetEditCtrl(), editor);
    EXPECT_EQ(editor->GetLeft(), r.left);
    EXPECT_EQ(editor->GetTop(), r.top);
    EXPECT_EQ(editor->GetWidth(), r.right - r.left - 1);
    EXPECT_EQ(editor->GetHeight(), r.bottom - r.top - 1);
    // The calculator shows its number (0.00 for a text that is none); the pickers show a choice.
    const bool keepsText = kind != edColorPickerDropDown && kind != edImagePickerDropDown && kind != edCalculatorDropDown;
    if (keepsText) {
      EXPECT_EQ(editor->GetText(), text);
    }
    Press(VK_RETURN);
    EXPECT_FALSE(G->GetEditMode());
    EXPECT_FALSE(editor->GetVisible());
    EXPECT_FALSE(editor->GetEnabled());
    if (keepsText) {
      EXPECT_EQ(G->GetCells(2, 2), text);
    }
  }
}

TEST_F(DropDownEditors, TheTrackBarLoadsTheLeadingNumberAndATypedCharacterReachesTheEditor) {
  TNeoCustomDropDown* editor = Open(edTrackbarDropDown, 2, 2, u"6 steps");
  EXPECT_EQ(G->GetTrackbarDropDown()->GetPosition(), 6);
  Press(VK_ESCAPE);
  EXPECT_EQ(G->GetCells(2, 2), u"6 steps");
  // Typing on the cell starts the edit with that character.
  G->SetDefaultEditor(edCalculatorDropDown);
  G->SetCells(3, 3, u"");
  G->FocusCell(3, 3);
  Pump();
  Type(u"4");
  editor = G->GetCalculatorDropDown();
  ASSERT_TRUE(editor->GetVisible());
  EXPECT_EQ(editor->GetText(), u"4");
}

TEST_F(DropDownEditors, HeaderAndFooterButtonClicksReachTheGridsEventsWithTheCell) {
  std::vector<std::string> calls;
  G->OnDropDownHeaderButtonClick = [&](TObject*, Integer ACol, Integer ARow, Integer Index) {
    calls.push_back("header " + std::to_string(ACol) + "," + std::to_string(ARow) + " " + std::to_string(Index));
  };
  G->OnDropDownFooterButtonClick = [&](TObject*, Integer ACol, Integer ARow, Integer Index) {
    calls.push_back("footer " + std::to_string(ACol) + "," + std::to_string(ARow) + " " + std::to_string(Index));
  };
  TNeoCustomDropDown* editor = Open(edMemoDropDown, 3, 2, u"m");
  editor->OnDropDownHeaderButtonClick(editor, 1);
  editor->OnDropDownFooterButtonClick(editor, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"header 3,2 1", "footer 3,2 0"}));
}

TEST_F(DropDownEditors, DirectComboDropOpensThePopupAtOnce) {
  G->GetMouseActions()->SetDirectComboDrop(true);
  TNeoCustomDropDown* editor = Open(edCalculatorDropDown, 2, 2, u"3");
  EXPECT_TRUE(editor->GetDroppedDown());
  Press(VK_ESCAPE);
  EXPECT_FALSE(G->GetEditMode());
}

// ---------------------------------------------------------------------------------------------
// Keys: which end the edit, with the popup open and closed
// ---------------------------------------------------------------------------------------------
struct TKeyCase {
  TEditorType Kind;
  UINT Key;
  bool Alt;
  bool PopupOpen;
  bool WantArrows;   // the control editor's
  bool Ends;
  Integer Col;    // where the grid is afterwards
  Integer Row;
};

// The edit starts on (2, 2); the grid has one fixed column and row.
const TKeyCase KeyCases[] = {
    // Alt+Down opens and keeps the edit; plain Down ends it and moves down.
    {edTrackbarDropDown, VK_DOWN, true, false, false, false, 2, 2},
    {edMemoDropDown, VK_DOWN, true, false, false, false, 2, 2},
    {edTrackbarDropDown, VK_DOWN, false, false, false, true, 2, 3},
    {edCalculatorDropDown, VK_DOWN, false, false, false, true, 2, 3},
    {edDetailDropDown, VK_UP, false, false, false, true, 2, 1},
    // Home, Left and Right never end, popup open or closed ...
    {edTrackbarDropDown, VK_HOME, false, false, false, false, 2, 2},
    {edTrackbarDropDown, VK_LEFT, false, true, false, false, 2, 2},
    {edMemoDropDown, VK_RIGHT, false, false, false, false, 2, 2},
    {edCalculatorDropDown, VK_HOME, false, true, false, false, 2, 2},
    {edColorPickerDropDown, VK_RIGHT, false, false, false, false, 2, 2},
    {edColorPickerDropDown, VK_HOME, false, true, false, false, 2, 2},
    // ... but Home in the closed colour editor ends it and goes to the row's first column.
    {edColorPickerDropDown, VK_HOME, false, false, false, true, 1, 2},
    // End: the edit's own while closed; with the popup open it ends the edit and the grid gets End.
    {edTrackbarDropDown, VK_END, false, false, false, false, 2, 2},
    {edTrackbarDropDown, VK_END, false, true, false, true, 4, 2},
    // Down with the popup open ends the edit without moving the grid.
    {edControlDropDown, VK_DOWN, false, true, false, true, 2, 2},
    // The colour editor's Up and Down close the edit while closed; while open they pick.
    {edColorPickerDropDown, VK_DOWN, false, false, false, true, 2, 3},
    {edColorPickerDropDown, VK_DOWN, false, true, false, false, 2, 2},
    // The control editor with WantArrows keeps PgUp, PgDn and End while its popup is open.
    {edControlDropDown, VK_PRIOR, false, true, true, false, 2, 2},
    {edControlDropDown, VK_NEXT, false, true, true, false, 2, 2},
    {edControlDropDown, VK_END, false, true, true, false, 2, 2},
};

class DropDownEditorKeys : public DropDownEditors, public ::testing::WithParamInterface<TKeyCase> {};

TEST_P(DropDownEditorKeys, EndTheEditOrNotByPopupState) {
  const TKeyCase& c = GetParam();
  G->GetControlDropDown()->SetWantArrows(c.WantArrows);
  G->GetControlDropDown()->SetControl(Add<TListBox>(Form, 0, 0, 80, 60));
  TNeoCustomDropDown* editor = Open(c.Kind, 2, 2, c.Kind == edTrackbarDropDown ? u"5" : u"b2");
  if (c.PopupOpen) {
    editor->ShowDropDown();
    Pump();
    ASSERT_TRUE(editor->GetDroppedDown());
  }
  if (c.Alt) Chord(VK_MENU, c.Key);
  else Press(c.Key);
  EXPECT_EQ(G->GetEditMode(), !c.Ends);
  EXPECT_EQ(editor->GetVisible(), !c.Ends);
  EXPECT_EQ(G->GetCol(), c.Col);
  EXPECT_EQ(G->GetRow(), c.Row);
  if (c.Alt) {
    EXPECT_TRUE(editor->GetDroppedDown());
  }
  if (c.Ends) {
    EXPECT_FALSE(editor->GetDroppedDown());
  }
  if (editor->GetDroppedDown()) editor->HideDropDown(true);
}

std::string KeyCaseName(const ::testing::TestParamInfo<TKeyCase>& Info) {
  const TKeyCase& c = Info.param;
  return "Kind" + std::to_string(c.Kind) + "Key" + std::to_string(c.Key) + (c.Alt ? "Alt" : "") +
         (c.PopupOpen ? "Open" : "Closed");
}

INSTANTIATE_TEST_SUITE_P(Table, DropDownEditorKeys, ::testing::ValuesIn(KeyCases), KeyCaseName);

TEST_F(DropDownEditors, EscBringsTheCellsTextBackAndEndsTheEdit) {
  for (TEditorType kind : {edTrackbarDropDown, edMemoDropDown, edCalculatorDropDown, edControlDropDown}) {
    SCOPED_TRACE(static_cast<int>(kind));
    TNeoCustomDropDown* editor = Open(kind, 2, 2, u"3");
    Type(u"9");
    Press(VK_ESCAPE);
    EXPECT_FALSE(G->GetEditMode());
    EXPECT_FALSE(editor->GetVisible());
    EXPECT_EQ(G->GetCells(2, 2), u"3");
    EXPECT_TRUE(G->Focused());
  }
}

TEST_F(DropDownEditors, EscInTheMultiColumnListWithItsPopupOpenRestoresBothTexts) {
  FillGridList();
  TGridGridDropDown* list = G->GetGridDropDown();
  Open(edGridDropDown, 2, 2, u"Banana");
  EXPECT_EQ(list->GetItemIndex(), 1);
  list->ShowDropDown();
  Pump();
  ASSERT_TRUE(list->GetDroppedDown());
  Press(VK_DOWN);
  EXPECT_EQ(list->GetText(), u"Cherry");
  Press(VK_ESCAPE);
  EXPECT_FALSE(list->GetDroppedDown());
  EXPECT_FALSE(G->GetEditMode());
  EXPECT_EQ(list->GetText(), u"Banana");
  EXPECT_EQ(G->GetCells(2, 2), u"Banana");
}

TEST_F(DropDownEditors, EnterInTheCalculatorWithAPendingSumWritesTheResult) {
  Open(edCalculatorDropDown, 2, 2, u"12");
  G->GetCalculatorDropDown()->SelectAll();
  Type(u"12+3");
  Press(VK_RETURN);
  EXPECT_FALSE(G->GetEditMode());
  EXPECT_EQ(G->GetCells(2, 2), u"15.00");
}

TEST_F(DropDownEditors, TheColourEditorValidatesOnlyOnEnterAndCommitsTheColoursText) {
  std::vector<String> validated;
  G->OnCellValidate = [&](TObject*, Integer, Integer, String& Value, bool&) { validated.push_back(Value); };
  G->SetColors(2, 2, clRed);
  TGridColorDropDown* picker = G->GetColorPickerDropDown();
  Open(edColorPickerDropDown, 2, 2, u"old");
  EXPECT_EQ(picker->GetSelectedColor(), clRed);
  Press(VK_DOWN);
  EXPECT_FALSE(G->GetEditMode());
  EXPECT_TRUE(validated.empty());
  EXPECT_EQ(G->GetRow(), 3);
  EXPECT_EQ(G->GetCells(2, 2), picker->GetSelectedColorText());
  G->SetColors(2, 3, clBlue);
  OpenEditor(2, 3);
  Press(VK_RETURN);
  ASSERT_EQ(validated.size(), 1u);
  EXPECT_EQ(validated[0], picker->GetSelectedColorText());
  EXPECT_EQ(G->GetCells(2, 3), validated[0]);
  EXPECT_EQ(G->GetColors(2, 3), clBlue);
}

TEST_F(DropDownEditors, ARefusedValueKeepsTheEditorOpenWithItsTextSelected) {
  G->OnCellValidate = [](TObject*, Integer, Integer, String& Value, bool& Valid) { Valid = Value != u"bad"; };
  TNeoCustomDropDown* editor = Open(edCalculatorDropDown, 2, 2, u"bad");
  G->SetAlwaysValidate(true);
  Press(VK_DOWN);
  EXPECT_TRUE(G->GetEditMode());
  EXPECT_TRUE(editor->GetVisible());
  EXPECT_EQ(G->GetRow(), 2);
  EXPECT_EQ(editor->GetText(), u"bad");
  EXPECT_EQ(editor->GetSelStart(), 0);
  EXPECT_EQ(editor->GetSelLength(), 3);
}

TEST_F(DropDownEditors, TabWithGoTabsWritesAndMovesToTheNextCell) {
  SetGridOptions({goTabs});
  TNeoCustomDropDown* editor = Open(edMemoDropDown, 2, 2, u"x");
  editor->SelectAll();
  Type(u"tabbed");
  Press(VK_TAB);
  EXPECT_EQ(G->GetCells(2, 2), u"tabbed");
  EXPECT_EQ(G->GetCol(), 3);
  // The edit goes on in the next cell.
  EXPECT_EQ(editor->GetLeft(), G->CellRect(3, 2).left);
}

TEST_F(DropDownEditors, KeyPressAndChangeReachTheGridsEvents) {
  std::vector<String> changes;
  TObject* sender = nullptr;
  G->OnKeyPress = [&](TObject* Sender, Char&) { sender = Sender; };
  G->OnEditChange = [&](TObject*, Integer, Integer, String& Value) { changes.push_back(Value); };
  TNeoCustomDropDown* editor = Open(edCalculatorDropDown, 2, 2, u"");
  changes.clear();
  Type(u"5");
  EXPECT_EQ(sender, editor);
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes.back(), u"5");
}

// ---------------------------------------------------------------------------------------------
// Writing back
// ---------------------------------------------------------------------------------------------
TEST_F(DropDownEditors, TheMemoWritesAllItsLinesAndItsChangesReachTheCell) {
  TGridMemoDropDown* memo = G->GetMemoDropDown();
  Open(edMemoDropDown, 2, 2, u"first");
  memo->GetMemoText()->Add(u"second");
  EXPECT_EQ(G->GetCells(2, 2), u"first\r\nsecond");
  Press(VK_RETURN);
  EXPECT_EQ(G->GetCells(2, 2), u"first\r\nsecond");
}

TEST_F(DropDownEditors, TheGridListsWriteTheSelectedRowsText) {
  FillGridList();
  FillNeoGridList();
  TGridGridDropDown* list = G->GetGridDropDown();
  Open(edGridDropDown, 2, 2, u"Apple");
  list->SelectNext();
  Press(VK_RETURN);
  EXPECT_EQ(G->GetCells(2, 2), u"Banana");
  TGridNeoGridDropDown* grid = G->GetNeoGridDropDown();
  // The drop-down grid finds the row that starts with the text; an empty text takes the first.
  Open(edNeoGridDropDown, 2, 3, u"ch");
  EXPECT_EQ(grid->GetItemIndex(), 2);
  EXPECT_TRUE(grid->GetGrid()->GetFixedRowAlways());
  Press(VK_ESCAPE);
  EXPECT_EQ(G->GetCells(2, 3), u"ch");
  Open(edNeoGridDropDown, 2, 3, u"");
  EXPECT_EQ(grid->GetItemIndex(), 0);
  grid->SetItemIndex(2);
  Press(VK_RETURN);
  EXPECT_FALSE(G->GetEditMode());
  EXPECT_EQ(G->GetCells(2, 3), u"Cherry");
}

TEST_F(DropDownEditors, TheColourGoesToAShapeOrToTheCellAfterOnColorSelected) {
  std::vector<std::string> selected;
  G->OnColorSelected = [&](TObject*, Integer ACol, Integer ARow, TColor& Color, String& Value) {
    selected.push_back(std::to_string(ACol) + "," + std::to_string(ARow));
    if (ARow == 3) {
      Color = clGreen;
      Value = u"grass";
    }
  };
  // A shape cell with an empty text keeps an empty text and takes the colour as its fill.
  G->AddShape(2, 2, csRectangle, clRed, clBlack, haCenter, vaCenter);
  G->SetCells(2, 2, u"");
  G->SetDefaultEditor(edColorPickerDropDown);
  OpenEditor(2, 2);
  TGridColorDropDown* picker = G->GetColorPickerDropDown();
  EXPECT_EQ(picker->GetSelectedColor(), clRed);
  picker->SetSelectedColor(clYellow);
  Press(VK_RETURN);
  EXPECT_EQ(G->GetShapeColor(2, 2), clYellow);
  EXPECT_EQ(G->GetCells(2, 2), u"");
  // Another cell takes the text and the colour the event left.
  Open(edColorPickerDropDown, 2, 3, u"");
  Press(VK_RETURN);
  EXPECT_EQ(G->GetCells(2, 3), u"grass");
  EXPECT_EQ(G->GetColors(2, 3), clGreen);
  EXPECT_EQ(selected, (std::vector<std::string>{"2,2", "2,3"}));
}

TEST_F(DropDownEditors, TheImageIndexGoesToImageListAndDataImageCells) {
  TImageList images(Form);
  images.SetWidth(8);
  images.SetHeight(8);
  for (int i = 0; i < 3; ++i) {
    TBitmap bitmap;
    bitmap.SetSize(8, 8);
    images.Add(&bitmap, nullptr);
  }
  G->SetGridImages(&images);
  std::vector<Integer> picked;
  G->OnImageSelected = [&](TObject*, Integer, Integer, Integer& Index) { picked.push_back(Index); };
  TGridImageDropDown* picker = G->GetImagePickerDropDown();
  G->AddImageIdx(2, 2, 1, haLeft, vaTop);
  G->SetDefaultEditor(edImagePickerDropDown);
  OpenEditor(2, 2);
  EXPECT_EQ(picker->GetItems()->GetCount(), 3);
  EXPECT_EQ(picker->GetImageIndex(), 1);
  picker->SetImageIndex(2);
  Press(VK_RETURN);
  Integer idx = -1;
  EXPECT_TRUE(G->GetImageIdx(2, 2, idx));
  EXPECT_EQ(idx, 2);
  // A data-image cell holds the index as its number.
  G->AddDataImage(2, 3, 0, haLeft, vaTop);
  G->SetCells(2, 3, u"0");
  OpenEditor(2, 3);
  EXPECT_EQ(picker->GetImageIndex(), 0);
  picker->SetImageIndex(1);
  Press(VK_RETURN);
  EXPECT_EQ(G->GetCells(2, 3), u"1");
  EXPECT_EQ(picked, (std::vector<Integer>{2, 1}));
  G->SetGridImages(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Bad input: the editor opens empty or at -1, Esc keeps the text
// ---------------------------------------------------------------------------------------------
TEST_F(DropDownEditors, CellsTheEditorCannotReadOpenEmptyAndEscKeepsTheirText) {
  TImageList images(Form);
  images.SetWidth(8);
  images.SetHeight(8);
  TBitmap bitmap;
  bitmap.SetSize(8, 8);
  images.Add(&bitmap, nullptr);
  G->SetGridImages(&images);
  FillNeoGridList();
  G->AddDataImage(2, 3, 0, haLeft, vaTop);
  G->AddImageIdx(3, 3, 0, haLeft, vaTop);
  struct TBad {
    TEditorType Kind;
    Integer Col, Row;
    const char16_t* Text;
  };
  for (const TBad& b : {TBad{edColorPickerDropDown, 2, 2, u"notacolour"}, TBad{edImagePickerDropDown, 2, 3, u"7"},
                        TBad{edImagePickerDropDown, 2, 3, u"seven"}, TBad{edNeoGridDropDown, 2, 4, u"zzz"},
                        TBad{edTrackbarDropDown, 3, 2, u"abc"}}) {
    SCOPED_TRACE(std::to_string(b.Kind) + " " + UTF8Encode(b.Text));
    const TColor colorBefore = G->GetColors(b.Col, b.Row);
    TNeoCustomDropDown* editor = nullptr;
    ASSERT_NO_THROW(editor = Open(b.Kind, b.Col, b.Row, b.Text));
    if (b.Kind == edImagePickerDropDown) { EXPECT_EQ(G->GetImagePickerDropDown()->GetImageIndex(), -1); }
    if (b.Kind == edNeoGridDropDown) { EXPECT_EQ(G->GetNeoGridDropDown()->GetItemIndex(), -1); }
    if (b.Kind == edImagePickerDropDown) { EXPECT_EQ(editor->GetText(), u""); }
    Press(VK_ESCAPE);
    EXPECT_FALSE(G->GetEditMode());
    EXPECT_EQ(G->GetCells(b.Col, b.Row), b.Text);
    EXPECT_EQ(G->GetColors(b.Col, b.Row), colorBefore);
  }
  // Esc keeps an image-list cell's image.
  G->SetDefaultEditor(edImagePickerDropDown);
  OpenEditor(3, 3);
  G->GetImagePickerDropDown()->SetImageIndex(-1);
  Press(VK_ESCAPE);
  Integer idx = -1;
  EXPECT_TRUE(G->GetImageIdx(3, 3, idx));
  EXPECT_EQ(idx, 0);
  G->SetGridImages(nullptr);
}

// The multi-column list takes the cell's text only as a whole row's text; the drop-down grid
// looks for the first row that starts with it (case aside).
TEST_F(DropDownEditors, TheDropDownGridFindsTheRowStartingWithTheTextTheListOnlyTheSameText) {
  FillGridList();
  FillNeoGridList();
  struct TCase {
    TEditorType Kind;
    const char16_t* Text;
    Integer Item;
  };
  const TCase cases[] = {
      {edNeoGridDropDown, u"Ban", 1}, {edNeoGridDropDown, u"cher", 2}, {edNeoGridDropDown, u"Cherry", 2},
      {edGridDropDown, u"Ban", -1},   {edGridDropDown, u"Banana", 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Kind) + " " + UTF8Encode(c.Text));
    Open(c.Kind, 2, 2, c.Text);
    const Integer item = c.Kind == edNeoGridDropDown ? G->GetNeoGridDropDown()->GetItemIndex()
                                                     : G->GetGridDropDown()->GetItemIndex();
    EXPECT_EQ(item, c.Item);
    Press(VK_ESCAPE);
  }
}

// At twice the screen's density the colour list's font and its width are given in unscaled
// pixels, rounded half to even: a 45-pixel column gives 22, a height of 25 gives 12.
TEST_F(DropDownEditors, TheColourListsFontAndWidthAreDividedByTheScale) {
  Headless::SetDpi(192);
  const auto back = ScopeExit([] { Headless::SetDpi(96); });
  G->ChangeScale(2, 1);
  ASSERT_EQ(G->GetDPIScale(), 2.0);
  G->SetColWidths(2, 45);
  G->GetFont()->SetHeight(-25);
  Open(edColorPickerDropDown, 2, 2, u"");
  TGridColorDropDown* picker = G->GetColorPickerDropDown();
  EXPECT_EQ(picker->GetDropDownWidth(), 22);
  EXPECT_EQ(picker->GetItemAppearance()->GetFont()->GetHeight(), -12);
  Press(VK_ESCAPE);
}

// A time typed into the clock's edit is read when the edit is left for the grid.
TEST_F(DropDownEditors, TheClockReadsATypedTimeWhenTheEditIsLeft) {
  TNeoCustomDropDown* clock = Open(edTimePickerDropDown, 2, 2, u"09:00:00");
  clock->SelectAll();
  Type(u"10:45:00");
  G->SetFocus();
  Pump();
  EXPECT_FALSE(G->GetEditMode());
  EXPECT_EQ(G->GetCells(2, 2), u"10:45:00");
}

// The colour popup closed: with DirectComboClose the grid takes the focus back, without it the
// editor keeps it.
TEST_F(DropDownEditors, TheColourPopupClosedGivesTheFocusToTheGridWithDirectComboClose) {
  TNeoCustomDropDown* picker = Open(edColorPickerDropDown, 2, 2, u"");
  for (const bool direct : {false, true}) {
    SCOPED_TRACE(direct);
    G->GetMouseActions()->SetDirectComboClose(direct);
    Chord(VK_MENU, VK_DOWN);
    ASSERT_TRUE(picker->GetDroppedDown());
    picker->HideDropDown(true);
    Pump();
    EXPECT_FALSE(picker->GetDroppedDown());
    EXPECT_EQ(G->Focused(), direct);
    EXPECT_EQ(picker->Focused(), !direct);
  }
}

// A click that opens the calculator's editor puts the caret at the character under the pointer;
// a focus without the click keeps the editor's own selection.
TEST_F(DropDownEditors, AClickThatOpensTheEditorPlacesTheCaretUnderThePointer) {
  G->SetColWidths(2, 200);
  for (const bool clicked : {false, true}) {
    SCOPED_TRACE(clicked);
    G->SetDefaultEditor(edCalculatorDropDown);
    G->SetCells(2, 2, u"123456789012");
    G->FocusCell(2, 2);
    Pump();
    const TRect cell = G->CellRect(2, 2);
    const TPoint at = G->ClientToScreen(TPoint{cell.left + 40, cell.top + (cell.bottom - cell.top) / 2});
    SetCursorPos(at.x, at.y);
    G->SetLButFlg(clicked);
    G->StoreOldCellValue(2, 2);
    G->ShowInplaceEdit();
    Pump();
    TGridCalculatorDropDown* calc = G->GetCalculatorDropDown();
    ASSERT_TRUE(calc->Focused());
    const Integer under =
        LOWORD(static_cast<DWORD>(calc->Perform(EM_CHARFROMPOS, 0, MAKELPARAM(40, (cell.bottom - cell.top) / 2))));
    ASSERT_GT(under, 0);
    const bool caretUnder = calc->GetSelStart() == under && calc->GetSelLength() == 0;
    EXPECT_EQ(caretUnder, clicked);
    EXPECT_FALSE(G->GetLButFlg());
    Press(VK_ESCAPE);
  }
}

}  // namespace dropdowneditortest

namespace dropdowneditortest {

// ---------------------------------------------------------------------------------------------
// Pictures: two open popups as a person sees them
// ---------------------------------------------------------------------------------------------
TEST_F(DropDownEditors, TheOpenColourAndCalculatorPopupsMatchTheirGoldens) {
  G->GetMouseActions()->SetDirectComboDrop(true);
  G->SetColors(2, 2, clBlue);
  TNeoCustomDropDown* picker = Open(edColorPickerDropDown, 2, 2, u"");
  ASSERT_TRUE(picker->GetDroppedDown());
  ExpectWindowMatchesGolden(picker->GetDropDownForm()->GetHandle(), std::string(ZELK_TEST_DATA) + "/dropdown-editor-color.png",
                            "dropdown-editor-color.png");
  Press(VK_ESCAPE);
  Press(VK_ESCAPE);
  TNeoCustomDropDown* calculator = Open(edCalculatorDropDown, 2, 3, u"12");
  ASSERT_TRUE(calculator->GetDroppedDown());
  ExpectWindowMatchesGolden(calculator->GetDropDownForm()->GetHandle(),
                            std::string(ZELK_TEST_DATA) + "/dropdown-editor-calculator.png", "dropdown-editor-calculator.png");
}

}  // namespace dropdowneditortest
