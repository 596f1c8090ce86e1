// Fixed cells by look on screen: a golden picture per look with a hovered header (the faced
// looks split off the fixed drop-down part), the pressed split's two faces, the active cell's
// gradient under Office 2007, and the list-view header themed and classic.
#include <string>

#include "lib/base/NeoXPVS.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/testsupport/ControlMouse.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "platform/ui/Themes.h"
#include "platform/win/Headless.h"
#include "platform/win/UxTheme.h"

namespace grid_look_paint_test {

constexpr TColor HoverFace = TColor(0x60C0F0), DownFace = TColor(0x3070D0), HoverLine = TColor(0x0000FF);

class NeoStringGridLookPaint : public TGridTest<> {
protected:
  void SetUp() override {
    TGridTest::SetUp();
    RegisterThemeLibrary();
    NeoXPVS::LoadThemeApi();
  }
  void TearDown() override {
    SetThemeActive(true);
    TGridTest::TearDown();
  }
  // Four columns of 80 and three rows of 26, one fixed row and column, in a 320 x 80 grid. The
  // pointer starts far from it, so that a header is hot only where the test itself moves to it.
  void Make(TGridLook Look) {
    Headless::MouseMove(1000, 700);
    MakeGrid({.Bounds = {0, 0, 320, 80}, .ColCount = 4, .RowCount = 3, .ColWidth = 79, .RowHeight = 25});
    G->SetBorderStyle(bsNone);
    G->SetLook(Look);
    G->SetCells(1, 0, u"One");
    G->SetCells(2, 0, u"Two");
    G->SetCells(1, 1, u"cell");
  }
  // Solid hover and down faces, the hover border in red, the fixed drop-down button on.
  void SolidFaces() {
    G->SetNeoGradientHoverFrom(HoverFace);
    G->SetNeoGradientHoverTo(HoverFace);
    G->SetNeoGradientHoverMirrorFrom(HoverFace);
    G->SetNeoGradientHoverMirrorTo(HoverFace);
    G->SetNeoGradientDownFrom(DownFace);
    G->SetNeoGradientDownTo(DownFace);
    G->SetNeoGradientDownMirrorFrom(DownFace);
    G->SetNeoGradientDownMirrorTo(DownFace);
    G->SetNeoGradientHoverBorder(HoverLine);
    G->SetNeoGradientDownBorder(HoverLine);
    G->SetHoverFixedCells(hfAll);
    G->GetControlLook()->SetFixedDropDownButton(true);
  }
  COLORREF Px(Integer X, Integer Y) { return Headless::ClientPixel(G->GetHandle(), X, Y); }
  void Golden(const std::string& Name) {
    ExpectWindowMatchesGolden(G->GetHandle(), std::string(ZELK_TEST_DATA) + "/" + Name, Name.c_str());
  }
};

// Every look's fixed cells, header 2 hovered: one golden picture each. The faced looks paint the
// hovered cell with the hover face and split off the drop-down part 16 pixels from its right.
TEST_F(NeoStringGridLookPaint, FixedCellsOfEveryLookWithAHoveredHeader) {
  struct TCase {
    TGridLook Look;
    const char* Name;
    bool Faced;
  } cases[] = {{glStandard, "standard", false}, {glSoft, "soft", false},   {glClassic, "classic", false},
               {glNeo, "neo", true},           {glXP, "xp", true},         {glListView, "listview", false},
               {glVista, "vista", true},       {glWin7, "win7", true},     {glOffice2007, "office2007", true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Make(c.Look);
    SolidFaces();
    ShowGrid();
    const TRect cell = G->CellRect(2, 0);
    ControlMouse::MoveTo(G, cell.left + 10, cell.top + 6);
    G->Invalidate();
    Pump();
    if (c.Faced) {
      EXPECT_EQ(Px(cell.left + 45, cell.top + 3), ColorToRGB(HoverFace));
      EXPECT_EQ(Px(cell.right - 1 - 16, cell.top + 12), ColorToRGB(HoverLine)) << "separator at Right - 16";
      EXPECT_NE(Px(G->CellRect(1, 0).left + 45, cell.top + 3), ColorToRGB(HoverFace)) << "not hovered";
    }
    Golden(std::string("look-") + c.Name + ".png");
    ControlMouse::MoveTo(G, 300, 75);
    delete Form;
    Form = nullptr;
  }
}

// Pressed on the text part of a header with the drop-down button: the text part takes the down
// face, the drop-down part the hover face.
TEST_F(NeoStringGridLookPaint, PressedHeaderSplitsIntoDownAndHoverFaces) {
  Make(glXP);
  SolidFaces();
  ShowGrid();
  const TRect cell = G->CellRect(2, 0);
  ControlMouse::MoveTo(G, cell.left + 10, cell.top + 6);
  ControlMouse::Down(G, cell.left + 10, cell.top + 6);
  G->Invalidate();
  Pump();
  EXPECT_EQ(Px(cell.left + 45, cell.top + 3), ColorToRGB(DownFace));
  EXPECT_EQ(Px(cell.right - 1 - 4, cell.top + 3), ColorToRGB(HoverFace));
  Golden("look-xp-pressed.png");
  ControlMouse::Up(G, cell.left + 10, cell.top + 6);
}

// ActiveCellShow: the fixed cells of the current row and column run from ActiveCellColor to
// ActiveCellColorTo, under Office 2007 too, unless hovered.
TEST_F(NeoStringGridLookPaint, ActiveCellGradientUnderOffice2007) {
  Make(glOffice2007);
  G->SetActiveCellShow(true);
  G->SetActiveCellColor(TColor(0x00FF00));
  G->SetActiveCellColorTo(TColor(0x00FF00));
  ShowGrid();
  G->SetCol(2);
  G->SetRow(1);
  Pump();
  const TRect rowHeader = G->CellRect(0, 1), colHeader = G->CellRect(2, 0), other = G->CellRect(1, 0);
  EXPECT_EQ(Px(rowHeader.right - 10, rowHeader.top + 10), ColorToRGB(TColor(0x00FF00)));
  EXPECT_EQ(Px(colHeader.right - 10, colHeader.top + 10), ColorToRGB(TColor(0x00FF00)));
  EXPECT_NE(Px(other.right - 10, other.top + 10), ColorToRGB(TColor(0x00FF00)));
}

// The list-view look's headers: a themed header item with a white top line, or a clBtnFace
// rectangle with a white frame without themes.
TEST_F(NeoStringGridLookPaint, ListViewHeadersThemedAndClassic) {
  for (bool themed : {true, false}) {
    SCOPED_TRACE(themed);
    SetThemeActive(themed);
    Make(glListView);
    ShowGrid();
    const TRect cell = G->CellRect(1, 0);
    EXPECT_EQ(Px(cell.left + 30, cell.top), ColorToRGB(clWhite)) << "top line";
    if (!themed) {
      EXPECT_EQ(Px(cell.left + 40, cell.top + 20), ColorToRGB(clBtnFace));
    }
    Golden(themed ? "look-listview-themed.png" : "look-listview-classic.png");
    delete Form;
    Form = nullptr;
  }
}

}  // namespace grid_look_paint_test
