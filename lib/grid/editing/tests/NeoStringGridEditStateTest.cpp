// The grid's editors and editing state: the editor of the current cell, the edit limit and mask
// the default editor takes, the form a control lies on, the editors made on first use, and the
// valid characters of edValidChars.
#include <gtest/gtest.h>

#include <functional>

#include "lib/grid/core/NeoGridEditors.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/ui/ExtCtrls.h"

namespace {

// Opens the grid's protected editor queries.
class TEditStateProbe : public TNeoStringGrid {
public:
  explicit TEditStateProbe(TComponent* AOwner) : TNeoStringGrid(AOwner) {}
  using TNeoStringGrid::GetEditLimit;
  using TNeoStringGrid::GetEditMask;
};

// Runs Action when it is freed: the moment its parent frees it.
class TOnFree : public TPanel {
public:
  explicit TOnFree(TComponent* AOwner) : TPanel(AOwner) {}
  ~TOnFree() override {
    if (Action) Action();
  }
  std::function<void()> Action;
};

class NeoStringGridEditState : public TGridTest<TEditStateProbe> {
protected:
  void SetUp() override {
    TGridTest::SetUp();
    MakeGrid({.ColCount = 5, .RowCount = 6, .ColWidth = 60, .RowHeight = 22});
    ShowGrid(true);
  }
  // The platform grid shows its editor on the current cell.
  void ShowPlatformEditor() {
    SetGridOptions({goEditing});
    G->ShowInplaceEdit();
    Pump();
  }
};

TEST_F(NeoStringGridEditState, CellEditorIsNilUnlessAnEditorShowsForTheCell) {
  EXPECT_EQ(G->GetCellEditor(), nullptr);
  // An editor shows but the grid is not in edit mode: still nil.
  ShowPlatformEditor();
  ASSERT_NE(G->GetNormalEdit(), nullptr);
  G->SetEditMode(false);
  EXPECT_EQ(G->GetCellEditor(), nullptr);
  // A text kind edits in the default inplace editor.
  G->SetEditMode(true);
  EXPECT_EQ(G->GetCellEditor(), G->GetNormalEdit());
  // A typed editor wins while it is shown, and is forgotten once it is freed.
  auto* typed = new TEdit(G);
  G->SetEditCtrl(typed);
  EXPECT_EQ(G->GetCellEditor(), typed);
  delete typed;
  EXPECT_EQ(G->GetEditCtrl(), nullptr);
  EXPECT_EQ(G->GetCellEditor(), G->GetNormalEdit());
  G->SetEditMode(false);
  EXPECT_EQ(G->GetCellEditor(), nullptr);
}

TEST_F(NeoStringGridEditState, CellEditorIsNilWhileTheGridIsDestroyed) {
  ShowPlatformEditor();
  G->SetEditMode(true);
  G->SetEditCtrl(new TEdit(G));
  TNeoRichEdit* rich = G->GetRichEdit();
  rich->SetText(u"kept");
  ASSERT_NE(G->RichToString(rich), u"");
  // Placed after the grid, so the form frees it first, while the grid is still whole.
  auto* witness = Add<TOnFree>(Form, 0, 0, 10, 10);
  bool asked = false;
  witness->Action = [&, grid = G] {
    asked = true;
    EXPECT_EQ(grid->GetCellEditor(), nullptr);
    EXPECT_EQ(grid->RichToString(rich), u"");
  };
  delete Form;
  Form = nullptr;
  EXPECT_TRUE(asked);
}

TEST_F(NeoStringGridEditState, EditLimitAndMaskReachTheDefaultEditor) {
  EXPECT_EQ(G->GetEditLimit(), 0);
  EXPECT_EQ(G->GetEditMask(2, 3), u"");
  G->SetMaxEditLength(7);
  G->SetEditMask(u"000;1;_");
  EXPECT_EQ(G->GetEditLimit(), 7);
  EXPECT_EQ(G->GetEditMask(2, 3), u"000;1;_");
  Integer askedCol = -1, askedRow = -1;
  G->OnGetEditMask = [&](TObject* Sender, Integer ACol, Integer ARow, String& Value) {
    EXPECT_EQ(Sender, G);
    askedCol = ACol;
    askedRow = ARow;
    EXPECT_EQ(Value, u"000;1;_");
    if (ACol == 2) Value = u"LL;1;_";
  };
  EXPECT_EQ(G->GetEditMask(2, 3), u"LL;1;_");
  EXPECT_EQ(askedCol, 2);
  EXPECT_EQ(askedRow, 3);
  EXPECT_EQ(G->GetEditMask(1, 3), u"000;1;_");
  // The default editor opened on (2, 3) takes both.
  G->SetCol(2);
  G->SetRow(3);
  ShowPlatformEditor();
  TInplaceEdit* editor = G->GetNormalEdit();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->GetEditMask(), u"LL;1;_");
  EXPECT_EQ(editor->GetMaxLength(), 7);
  // MaxEditLength 0 is no limit.
  G->SetMaxEditLength(0);
  EXPECT_EQ(G->GetEditLimit(), 0);
  EXPECT_EQ(editor->GetMaxLength(), 0);
}

TEST_F(NeoStringGridEditState, ParentFormOfFindsTheNearestForm) {
  // The grid in a panel of a form docked in a panel of another form.
  auto* outer = NewForm(500, 400);
  auto* dock = Add<TPanel>(outer, 0, 0, 400, 300);
  auto* inner = new TForm(outer);
  inner->SetParent(dock);
  auto* panel = Add<TPanel>(inner, 0, 0, 300, 200);
  auto* grid = Add<TNeoStringGrid>(panel, 0, 0, 200, 100);
  EXPECT_EQ(TNeoStringGrid::ParentFormOf(grid), inner);
  EXPECT_EQ(TNeoStringGrid::ParentFormOf(panel), inner);
  EXPECT_EQ(TNeoStringGrid::ParentFormOf(inner), inner);
  EXPECT_EQ(TNeoStringGrid::ParentFormOf(dock), outer);
  EXPECT_EQ(TNeoStringGrid::ParentFormOf(G), Form);
  TNeoStringGrid loose(nullptr);
  EXPECT_EQ(TNeoStringGrid::ParentFormOf(&loose), nullptr);
  EXPECT_EQ(TNeoStringGrid::ParentFormOf(nullptr), nullptr);
}

TEST_F(NeoStringGridEditState, EditorsMadeOnFirstUseAreTheGridsHiddenChildren) {
  struct TLazy {
    const char* Name;
    std::function<TWinControl*()> Get;
  };
  const TLazy editors[] = {
      {"InplaceRichEdit", [this] { return G->GetInplaceRichEdit(); }},
      {"RichEdit", [this] { return G->GetRichEdit(); }},
      {"ControlEdit", [this] { return G->St().GetControlEdit(); }},
      {"ControlCombo", [this] { return G->St().GetControlCombo(); }},
  };
  for (const TLazy& lazy : editors) {
    SCOPED_TRACE(lazy.Name);
    TWinControl* first = lazy.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(lazy.Get(), first);
    EXPECT_EQ(first->GetOwner(), G);
    EXPECT_EQ(first->GetParent(), G);
    EXPECT_FALSE(first->GetVisible());
  }
  // The rich-text converter has no size.
  EXPECT_EQ(G->GetRichEdit()->GetWidth(), 0);
  EXPECT_EQ(G->GetRichEdit()->GetHeight(), 0);
  // The inplace rich edit's selection change reaches the grid's handler.
  TObject* told = nullptr;
  G->OnRichEditSelectionChange = [&](TObject* Sender) { told = Sender; };
  TNeoRichEdit* rich = G->GetInplaceRichEdit();
  ASSERT_TRUE(rich->OnSelectionChange);
  rich->OnSelectionChange(rich);
  EXPECT_EQ(told, rich);
}

TEST_F(NeoStringGridEditState, ValidCharactersKeepWhatIsGivenAndTheSetHoldsOnlyBytes) {
  G->SetValidChars(u"0123456789€Ł");
  EXPECT_EQ(G->GetValidChars(), u"0123456789€Ł");
  TValidCharSet set;
  set.Include(static_cast<TByteChar>(u'A'));
  set.Include(static_cast<TByteChar>(0xE4));
  G->SetValidCharSet(set);
  EXPECT_TRUE(G->St().IsValidSetChar(u'A'));
  EXPECT_TRUE(G->St().IsValidSetChar(u'ä'));
  EXPECT_FALSE(G->St().IsValidSetChar(u'B'));
  // Ł (U+0141) and U+0441 share their low byte with 'A'; neither is in a set of bytes.
  EXPECT_FALSE(G->St().IsValidSetChar(u'\u0141'));
  EXPECT_FALSE(G->St().IsValidSetChar(u'\u0441'));
}

}  // namespace
