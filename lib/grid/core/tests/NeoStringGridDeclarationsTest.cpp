// What the grid declares and makes besides its cells: the event types under their own names, the
// editors' published properties, the editors it makes only at run time, and the hidden rich
// edit's transparent window however early it was made.
#include <memory>
#include <type_traits>

#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/editing/NeoGridEditBtnEditor.h"
#include "lib/grid/editing/NeoGridEditorWrappers.h"
#include "lib/grid/editing/NeoInplaceEdit.h"
#include "lib/grid/core/NeoGridEditors.h"
#include "platform/rtl/TypInfo.h"
#include "platform/win/WinUser.h"

namespace grid_declarations_test {

static_assert(std::is_same_v<decltype(TNeoStringGrid::OnBeforeExpandNode), TNodeAllowEvent>);
static_assert(std::is_same_v<decltype(TNeoStringGrid::OnBeforeContractNode), TNodeAllowEvent>);
static_assert(std::is_same_v<decltype(TNeoStringGrid::OnExpandNode), TNodeClickEvent>);
static_assert(std::is_same_v<decltype(TNeoStringGrid::OnContractNode), TNodeClickEvent>);
static_assert(std::is_same_v<decltype(TNeoStringGrid::OnFilterShow), TFilterShowEvent>);
static_assert(std::is_same_v<decltype(TNeoStringGrid::OnFilterClose), TFilterCloseEvent>);
static_assert(std::is_same_v<decltype(TNeoStringGrid::OnShowFilterEdit), TShowFilterEditEvent>);
static_assert(std::is_same_v<decltype(TNeoStringGrid::OnHasFilterEdit), THasFilterEditEvent>);
static_assert(std::is_same_v<decltype(TNeoStringGrid::OnEditChange), TEditChangeEvent>);
static_assert(std::is_same_v<decltype(TNeoStringGrid::OnSearchFooterSearch), TSearchFooterSearchEvent>);
static_assert(std::is_same_v<decltype(TNeoStringGrid::OnSearchFooterSearchEnd), TSearchFooterSearchEndEvent>);

class GridDeclarations : public TGridTest<> {};

// A node click asks TNodeAllowEvent handlers first and tells TNodeClickEvent handlers after.
TEST_F(GridDeclarations, NodeEventsOfTheirNamedTypes) {
  MakeGrid({.ColCount = 3, .RowCount = 6, .ColWidth = 60, .RowHeight = 22});
  G->AddNode(1, 3);
  ShowGrid();
  Integer asked = -1, told = -1;
  TNodeAllowEvent allow = [&](TObject*, Integer ARow, Integer, bool& Allow) {
    asked = ARow;
    Allow = true;
  };
  TNodeClickEvent click = [&](TObject*, Integer ARow, Integer) { told = ARow; };
  G->OnBeforeContractNode = allow;
  G->OnContractNode = click;
  const TRect cell = G->CellRect(0, 1);
  ClickAt(G, cell.left + 6, (cell.top + cell.bottom) / 2);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(told, 1);
}

// The default inplace editor's and the button editor's own properties are published.
TEST_F(GridDeclarations, EditorPropertiesArePublished) {
  MakeGrid({.ColCount = 3, .RowCount = 3});
  ShowGrid();
  TNeoInplaceEdit editor(G);
  for (const char16_t* name : {u"LengthLimit", u"VAlign", u"WordWrap", u"PopupMenu"})
    EXPECT_TRUE(IsPublishedProp(&editor, name)) << UTF8Encode(name);
  EXPECT_FALSE(GetPropInfo(&editor, u"LengthLimit")->HasSetter) << "read only";
  ASSERT_NE(G->GetBtn(), nullptr);
  EXPECT_TRUE(IsPublishedProp(G->GetBtn(), u"Text"));
  SetStrProp(G->GetBtn(), u"Text", u"Go");
  EXPECT_EQ(G->GetBtn()->GetText(), u"Go");
}

class TDesignedGridForm : public TForm {
public:
  explicit TDesignedGridForm(TComponent* AOwner) : TForm(AOwner) { SetDesigning(true); }
};

// The five editors of the constructor exist at run time only.
TEST_F(GridDeclarations, ConstructorEditorsOnlyAtRunTime) {
  MakeGrid({.ColCount = 3, .RowCount = 3});
  EXPECT_NE(G->GetCombobox(), nullptr);
  EXPECT_NE(G->GetBtnEdit(), nullptr);
  EXPECT_NE(G->GetBtnUnitEdit(), nullptr);
  EXPECT_NE(G->GetBtn(), nullptr);
  auto designed = std::make_unique<TDesignedGridForm>(nullptr);
  auto* grid = new TNeoStringGrid(designed.get());
  EXPECT_EQ(grid->GetCombobox(), nullptr);
  EXPECT_EQ(grid->GetBtnEdit(), nullptr);
  EXPECT_EQ(grid->GetBtnUnitEdit(), nullptr);
  EXPECT_EQ(grid->GetBtn(), nullptr);
}

// The hidden rich edit's window is transparent also when the edit was made before the grid had a
// window of its own.
TEST_F(GridDeclarations, RichEditMadeEarlyIsTransparent) {
  auto* form = NewForm(300, 200);
  auto* grid = new TNeoStringGrid(form);
  ASSERT_FALSE(grid->HandleAllocated());
  TNeoRichEdit* rich = grid->GetRichEdit();
  grid->SetParent(form);
  grid->HandleNeeded();
  EXPECT_TRUE(GetWindowLong(rich->GetHandle(), GWL_EXSTYLE) & WS_EX_TRANSPARENT);
  // Made after the window: transparent at once.
  MakeGrid({.ColCount = 2, .RowCount = 2});
  ShowGrid();
  EXPECT_TRUE(GetWindowLong(G->GetRichEdit()->GetHandle(), GWL_EXSTYLE) & WS_EX_TRANSPARENT);
}

}  // namespace grid_declarations_test
