// Every editor kind opened over a cell and followed while the cell changes: a zoom in and out, a
// wider column, a higher row, a narrower grid (right to left every cell moves with it) and a
// scroll. The open editor lies over its cell's rectangle in the cell's zoomed font at each step;
// a scroll closes the editors that the grid closes on a scroll (every kind but the plain text
// ones), the others follow it. A zoom that pushes the cell out of view leaves the edit open with
// its editor out of sight, and the zoom back lays it over its cell again; a switch of the reading
// direction takes the open editor to its mirrored cell. Left to right and right to left, the
// custom editor's popup too.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "lib/grid/core/NeoStringGridUnitInternal.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/editing/NeoEditLink.h"
#include "lib/grid/editing/NeoGridDateEditors.h"
#include "lib/grid/editing/NeoGridEditorWrappers.h"
#include "lib/grid/editing/NeoEditorKinds.h"
#include "platform/rtl/testsupport/Utf8.h"
#include "platform/ui/StdCtrls.h"
#include "platform/win/Headless.h"

namespace editor_placement_test {

constexpr Integer EditCol = 2, EditRow = 1;

// An inplace link over an edit box it owns.
class TBoxLink : public TEditLink {
public:
  explicit TBoxLink(TComponent* AOwner) : TEditLink(AOwner) {}
  TWinControl* GetEditControl() override { return Edit; }
  void CreateEditor(TWinControl* AParent) override {
    if (!Edit) Edit = new TEdit(this);
    Edit->SetParent(AParent);
  }
  String GetEditorValue() override { return Edit ? Edit->GetText() : String(); }
  void SetEditorValue(const String& S) override {
    if (Edit) Edit->SetText(S);
  }
  TEdit* Edit = nullptr;
};

// A custom editor in a popup form at its cell.
class TPopupBoxLink : public TBoxLink {
public:
  explicit TPopupBoxLink(TComponent* AOwner) : TBoxLink(AOwner) {
    SetEditStyle(esPopup);
    SetPopupWidth(120);
    SetPopupHeight(40);
  }
};

// The kinds the grid keeps open while it scrolls.
bool FollowsScroll(TEditorType Kind) {
  return Kind == edNormal || Kind == edCapital || Kind == edLowerCase || Kind == edUpperCase || Kind == edValidChars;
}

class NeoStringGridEditorPlacement : public TGridTest<>, public ::testing::WithParamInterface<bool> {
protected:
  void SetUp() override {
    // The unit's start-up tells the common controls' version, which the date kinds need.
    NeoGridStartUp();
    TGridTest::SetUp();
    MakeGrid({.FormWidth = 500, .FormHeight = 300, .Bounds = {0, 0, 440, 200}, .ColCount = 6, .RowCount = 3,
              .ColWidth = 150, .RowHeight = 30});
    G->SetOptions(G->GetOptions() + goEditing);
    G->SetMultilineCells(true);
    G->SetColWidths(0, 40);
    Link = new TBoxLink(Form);
    G->SetEditLink(Link);
    G->OnGetEditorType = [this](TObject*, Integer, Integer, TEditorType& AEditor) { AEditor = Kind; };
    if (GetParam()) G->SetBiDiMode(bdRightToLeft);
    ShowGrid(true);
  }
  void TearDown() override {
    if (G) G->SetEditLink(nullptr);
    TGridTest::TearDown();
    NeoGridShutDown();
  }

  void Open(TEditorType AKind, const String& Text, Integer ARow = EditRow) {
    Kind = AKind;
    G->SetCells(EditCol, ARow, Text);
    G->SetFocus();
    G->FocusCell(EditCol, ARow);
    Pump();
    G->ShowInplaceEdit();
    Pump();
  }
  void Close() {
    G->HideInplaceEdit();
    G->ZoomReset();
    G->SetColWidths(EditCol, 150);
    G->SetRowHeights(EditRow, 30);
    G->SetWidth(440);
    G->SetLeftCol(1);
    Pump();
  }

  // The editor of the open edit: the check box and the date-and-time picker are shown without
  // being the grid's edit control, a popup link's control lies in its popup form.
  TWinControl* ShownEditor() {
    if (Kind == edCheckBox) return G->GetEditCheck();
    if (Kind == edDateTimeEdit) return G->GetDateAndTimePicker();
    if (Kind == edCustom && Link->GetEditStyle() == esPopup) return Link->GetPopupForm();
    return G->GetCellEditor();
  }

  // The open editor over the current cell, in the cell's zoomed font; a popup at the cell's
  // top-left corner on the screen, its control filling it.
  void ExpectOverCell(const std::string& Step) {
    SCOPED_TRACE(U8(EditorKindServer(Kind)) + " " + std::to_string(Kind) + ", " + Step);
    ASSERT_TRUE(G->GetEditMode() || G->GetEditorMode()) << "the edit ended";
    TWinControl* editor = ShownEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->GetVisible());
    const TRect cell = G->CellRect(G->GetCol(), G->GetRow());
    if (Kind == edCustom && Link->GetEditStyle() == esPopup) {
      const TPoint at = G->ClientToScreen(TPoint{cell.left, cell.top});
      EXPECT_LE(std::abs(editor->GetLeft() - at.x), 1) << "left " << editor->GetLeft() << " cell " << at.x;
      EXPECT_EQ(editor->GetTop(), at.y);
      EXPECT_EQ(editor->GetWidth(), 120);
      EXPECT_EQ(editor->GetHeight(), 40);
      EXPECT_TRUE(Link->Edit->GetVisible());
      EXPECT_GT(Link->Edit->GetWidth(), 0);
      return;
    }
    ASSERT_GT(cell.right, cell.left);
    EXPECT_LE(std::abs(editor->GetLeft() - cell.left), 1) << "left " << editor->GetLeft() << " cell " << cell.left;
    EXPECT_LE(std::abs(editor->GetTop() - cell.top), 1) << "top " << editor->GetTop() << " cell " << cell.top;
    EXPECT_LE(std::abs(editor->GetWidth() - (cell.right - cell.left)), 3)
        << "width " << editor->GetWidth() << " cell " << cell.right - cell.left;
    const Integer height = cell.bottom - cell.top;
    // The date-and-time picker keeps at least its own height.
    if (Kind == edDateTimeEdit) {
      EXPECT_GE(editor->GetHeight(), height - 3);
    } else {
      EXPECT_LE(std::abs(editor->GetHeight() - height), 3) << "height " << editor->GetHeight() << " cell " << height;
    }
    // A custom editor's link is told the font; rich text keeps its own fonts.
    if (Kind != edCustom && Kind != edRichEdit) {
      EXPECT_EQ(editor->GetFont()->GetSize(), std::max(1, G->GetFont()->GetSize() + G->GetZoomFactor()));
    }
  }

  void Sweep(TEditorType AKind, const String& Text) {
    Open(AKind, Text);
    ASSERT_TRUE(G->GetEditMode() || G->GetEditorMode()) << "kind " << AKind;
    ExpectOverCell("opened");
    G->Zoom(4);
    ExpectOverCell("zoomed in");
    G->Zoom(-6);
    ExpectOverCell("zoomed out");
    G->SetColWidths(EditCol, 190);
    ExpectOverCell("wider column");
    G->SetRowHeights(EditRow, 44);
    ExpectOverCell("higher row");
    G->SetWidth(400);
    Pump();
    ExpectOverCell("narrower grid");
    G->SetLeftCol(2);
    Pump();
    if (FollowsScroll(AKind)) {
      ExpectOverCell("scrolled");
    } else {
      EXPECT_FALSE(G->GetEditMode()) << "kind " << AKind << ": the scroll ends the edit";
      EXPECT_EQ(G->GetCellEditor(), nullptr) << "kind " << AKind;
      EXPECT_FALSE(G->GetEditCheck()->GetVisible()) << "kind " << AKind;
    }
    Close();
  }

  // The open edit goes on with its editor out of sight: hidden, or of no size.
  void ExpectOutOfSight(const std::string& Step) {
    SCOPED_TRACE(U8(EditorKindServer(Kind)) + " " + std::to_string(Kind) + ", " + Step);
    ASSERT_TRUE(G->GetEditMode() || G->GetEditorMode()) << "the edit ended";
    TWinControl* editor = ShownEditor();
    ASSERT_NE(editor, nullptr);
    const bool shows = editor->GetVisible() && editor->HandleAllocated() && IsWindowVisible(editor->GetHandle()) &&
                       editor->GetWidth() > 0 && editor->GetHeight() > 0;
    EXPECT_FALSE(shows) << "shown at " << editor->GetLeft() << "," << editor->GetTop() << " size "
                        << editor->GetWidth() << "x" << editor->GetHeight();
  }

  // The kinds the editor placement follows: all but the two the grid shows nothing for.
  static bool ShowsEditor(TEditorType AKind) { return AKind != edNone && AKind != edDataCheckBox; }

  // The edit's row in view at first, pushed below the view by a zoom and brought back by the zoom
  // back; the edit goes on throughout.
  void ZoomOutOfViewAndBack(TEditorType AKind, const String& Text) {
    constexpr Integer LowRow = 5;
    Open(AKind, Text, LowRow);
    ExpectOverCell("opened low");
    ASSERT_TRUE(CellInView(LowRow));
    // Zoomed in step by step until the rows above push the edit's row below the view.
    while (CellInView(LowRow) && G->GetZoomFactor() < 16) {
      G->Zoom(4);
      Pump();
    }
    ASSERT_FALSE(CellInView(LowRow)) << "the zoom keeps the row in view";
    ExpectOutOfSight("zoomed out of view");
    G->Zoom(4);
    Pump();
    ExpectOutOfSight("zoomed further");
    G->ZoomReset();
    Pump();
    ExpectOverCell("zoomed back");
    Close();
  }

  // The pixels of the header row as the grid paints them now.
  std::vector<COLORREF> HeaderPixels() {
    G->Repaint();
    Pump();
    std::vector<COLORREF> pixels;
    for (Integer y = 0; y < G->GetRowHeights(0); ++y)
      for (Integer x = 0; x < G->GetClientWidth(); ++x) pixels.push_back(Headless::ClientPixel(G->GetHandle(), x, y));
    return pixels;
  }

  // The reading direction switched twice with the edit open.
  void SwitchDirection(TEditorType AKind, const String& Text) {
    Open(AKind, Text);
    ExpectOverCell("opened");
    const TBiDiMode start = G->GetBiDiMode();
    G->SetBiDiMode(start == bdRightToLeft ? bdLeftToRight : bdRightToLeft);
    Pump();
    ExpectOverCell("direction switched");
    G->SetBiDiMode(start);
    Pump();
    ExpectOverCell("direction switched back");
    Close();
  }

  // Whether some of the edit's cell shows in the grid's view.
  bool CellInView(Integer ARow) {
    const TRect r = G->TCustomGrid::CellRect(EditCol, ARow);
    return r.right > r.left && r.bottom > r.top;
  }

  // Every kind that shows an editor, then the custom editor in its popup.
  template <class F> void ForEveryEditor(F Step) {
    for (Integer k = edNormal; k <= edMaskEditBtn; ++k) {
      const auto kind = static_cast<TEditorType>(k);
      if (!ShowsEditor(kind)) continue;
      Step(kind, kind == edCheckBox ? String(u"Y") : String(u"12"));
      if (HasFatalFailure()) return;
    }
    Step(edNormal, u"First line\r\nSecond line");
    G->SetEditLink(nullptr);
    Link = new TPopupBoxLink(Form);
    G->SetEditLink(Link);
    Step(edCustom, u"12");
  }

  TEditorType Kind = edNormal;
  TBoxLink* Link = nullptr;
};

TEST_P(NeoStringGridEditorPlacement, EveryKindFollowsItsCell) {
  for (Integer k = edNormal; k <= edMaskEditBtn; ++k) {
    const auto kind = static_cast<TEditorType>(k);
    if (kind == edNone || kind == edDataCheckBox) continue;   // the grid shows no editor for these
    Sweep(kind, kind == edCheckBox ? u"Y" : u"12");
  }
  // The text editor of a cell of two lines.
  Sweep(edNormal, u"First line\r\nSecond line");
}

TEST_P(NeoStringGridEditorPlacement, EveryKindGoesOutOfSightWithItsCellAndComesBack) {
  G->SetRowCount(12);
  ForEveryEditor([this](TEditorType AKind, const String& Text) { ZoomOutOfViewAndBack(AKind, Text); });
}

// While the edit's cell is out of view nothing of the edit shows over the header: the header
// looks as it does once the edit has ended.
TEST_P(NeoStringGridEditorPlacement, NothingOfTheEditOverTheHeaderWhileItsCellIsOutOfView) {
  G->SetRowCount(12);
  constexpr Integer LowRow = 5;
  Open(edNormal, u"12", LowRow);
  while (CellInView(LowRow) && G->GetZoomFactor() < 16) G->Zoom(4);
  Pump();
  ASSERT_FALSE(CellInView(LowRow));
  ASSERT_TRUE(G->GetEditorMode());
  const std::vector<COLORREF> editing = HeaderPixels();
  G->HideInplaceEdit();
  EXPECT_TRUE(editing == HeaderPixels()) << "the header differs while the edit is open";
}

TEST_P(NeoStringGridEditorPlacement, EveryKindFollowsItsCellToTheOtherSide) {
  ForEveryEditor([this](TEditorType AKind, const String& Text) { SwitchDirection(AKind, Text); });
}

INSTANTIATE_TEST_SUITE_P(BothDirections, NeoStringGridEditorPlacement, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& Info) {
                           return Info.param ? std::string("RightToLeft") : std::string("LeftToRight");
                         });

}  // namespace editor_placement_test
