// The cell content painter on screen: where a graphic lands against the cell and its text, check
// boxes against their hit test, ratings, level bars, node glyphs, expand chevrons, buttons against
// the press's button rectangle, comment marks, and hostile values painted without a fault.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>

#include "lib/base/NeoXPVS.h"
#include "lib/grid/cells/NeoCellGraphic.h"
#include "lib/grid/cells/NeoGridNodeGlyphs.h"
#include "lib/grid/cells/NeoGridProgressAppearance.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/core/testsupport/ControlMouse.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/data/NeoCellNode.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/gridutil/NeoGridUtilPaint.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/StringLists.h"
#include "platform/ui/ImgList.h"
#include "platform/win/UxTheme.h"
#include "platform/win/WinGdi.h"
#include "platform/win/WinUser.h"

namespace content_paint_test {

constexpr TColor Red = TColor(0x0000FF);
constexpr TColor Green = TColor(0x00A000);
constexpr TColor Blue = TColor(0xFF0000);

// A grid whose node rows, levels and contracted nodes the test scripts (nodes come with the data
// folder): a node row holds a ctNode graphic in column 0 as the node encoding keeps it, its
// contracted state in the graphic's flag.
class TContentProbe : public TNeoStringGrid {
public:
  explicit TContentProbe(TComponent* AOwner) : TNeoStringGrid(AOwner) {}
  bool HasNodes() override { return !Nodes.empty(); }
  bool IsNode(Integer ARow) override { return Nodes.count(ARow) > 0; }
  // A node at ARow on Level, the rows below it (Span - 1 of them) one level deeper.
  void AddScriptedNode(Integer ARow, Integer Level, Integer Span, bool IsContracted) {
    Nodes.insert(ARow);
    TCellGraphic* g = CreateCellGraphic(0, ARow);
    g->SetCellType(ctNode);
    g->SetCellBoolean(IsContracted);
    g->SetCellIndex(Span);
    g->SetCellHAlign(haBeforeText);
    g->SetCellVAlign(vaCenter);
    g->SetCellVar(Variant(-1));
    GetCellProperties(0, ARow)->SetNodeLevel(Level);
    for (Integer r = ARow + 1; r < ARow + Span; ++r) GetCellProperties(0, r)->SetNodeLevel(Level + 1);
  }
  std::set<Integer> Nodes;
};

class NeoStringGridContentPaint : public TGridTest<TContentProbe> {
protected:
  void Make(Integer ColWidth = 120, Integer RowHeight = 30) {
    MakeGrid({.FormWidth = 700, .FormHeight = 400, .Bounds = {0, 0, 680, 380}, .ColCount = 5, .RowCount = 8,
              .ColWidth = ColWidth, .RowHeight = RowHeight});
    G->GetControlLook()->SetControlStyle(csClassic);
  }
  COLORREF Px(Integer X, Integer Y) { return Headless::ClientPixel(G->GetHandle(), X, Y); }
  bool IsColor(Integer X, Integer Y, TColor C) { return Px(X, Y) == ColorToRGB(C); }
  void Repaint() {
    G->Invalidate();
    Pump();
  }
  // The content rectangle of a cell: the cell less the text offset plus one pixel.
  TRect Content(Integer ACol, Integer ARow) {
    TRect r = G->CellRect(ACol, ARow);
    InflateRect(&r, 1 - G->GetXYOffset().x, 1 - G->GetXYOffset().y);
    return r;
  }
  // The box of the pixels of Colour in R; empty (right < left) when there are none.
  TRect InkOf(const TRect& R, TColor Colour) {
    TRect box{R.right, R.bottom, R.left, R.top};
    for (Integer y = R.top; y < R.bottom; ++y)
      for (Integer x = R.left; x < R.right; ++x)
        if (Px(x, y) == ColorToRGB(Colour))
          box = TRect{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                      std::max(box.bottom, y + 1)};
    return box;
  }
  // The box of the pixels in R unlike the pixel at R's top-left (the cell's fill).
  TRect Ink(const TRect& R) {
    const COLORREF fill = Px(R.left, R.top);
    TRect box{R.right, R.bottom, R.left, R.top};
    for (Integer y = R.top; y < R.bottom; ++y)
      for (Integer x = R.left; x < R.right; ++x)
        if (Px(x, y) != fill)
          box = TRect{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                      std::max(box.bottom, y + 1)};
    return box;
  }
  // A solid W x H bitmap of Colour.
  std::unique_ptr<TBitmap> Solid(Integer W, Integer H, TColor Colour) {
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(pf24bit);
    b->SetSize(W, H);
    b->GetCanvas()->GetBrush()->SetColor(Colour);
    b->GetCanvas()->FillRect(TRect{0, 0, W, H});
    return b;
  }
  Integer TextWidth(const String& Text) { return G->GetCanvas()->TextWidth(Text); }
};

std::string Show(const TRect& R) {
  return std::to_string(R.left) + "," + std::to_string(R.top) + "," + std::to_string(R.right) + "," +
         std::to_string(R.bottom);
}

// ---------------------------------------------------------------------------------------------
// Placement
// ---------------------------------------------------------------------------------------------

// A 16 x 16 picture placed by its alignment against the content rectangle and the measured text:
// TW counts the text width plus 4, so before right-aligned text of 40 pixels the picture spans
// Right - 60 .. Right - 44.
TEST_F(NeoStringGridContentPaint, APictureLandsByItsAlignmentAgainstTheText) {
  Make(160, 40);
  auto bmp = Solid(16, 16, Red);
  const String text = u"abc";
  struct TCase {
    const char* Name;
    TCellHAlign HAlign;
    TCellVAlign VAlign;
    TAlignment TextAlign;
    bool WithText;
  } cases[] = {
      {"left, top", haLeft, vaTop, taLeftJustify, true},
      {"right, bottom", haRight, vaBottom, taLeftJustify, true},
      {"centre, centre", haCenter, vaCenter, taLeftJustify, true},
      {"before left text", haBeforeText, vaTop, taLeftJustify, true},
      {"before right text", haBeforeText, vaTop, taRightJustify, true},
      {"before centred text", haBeforeText, vaTop, taCenter, true},
      {"after left text", haAfterText, vaTop, taLeftJustify, true},
      {"after right text", haAfterText, vaTop, taRightJustify, true},
      {"after centred text", haAfterText, vaTop, taCenter, true},
      {"before right, no text", haBeforeText, vaTop, taRightJustify, false},
      {"under the text", haLeft, vaUnderText, taLeftJustify, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Form = nullptr;
    Make(160, 40);
    G->AddBitmap(2, 2, bmp.get(), false, c.HAlign, c.VAlign);
    G->SetCells(2, 2, c.WithText ? text : String());
    G->OnGetAlignment = [&](TObject*, Integer ARow, Integer ACol, TAlignment& HA, TVAlignment&) {
      if (ACol == 2 && ARow == 2) HA = c.TextAlign;
    };
    ShowGrid();
    const TRect R = Content(2, 2);
    const Integer width = R.right - R.left, height = R.bottom - R.top;
    const Integer TW = c.WithText ? TextWidth(text) + 4 : 0;
    Integer left = R.left + 1;
    switch (c.HAlign) {
      case haRight: left = R.right - 1 - 16; break;
      case haCenter: left = R.left + (width - 16) / 2; break;
      case haBeforeText:
        left = c.TextAlign == taRightJustify ? R.right - TW - 16
               : c.TextAlign == taCenter     ? R.left + (width - TW - 16) / 2
                                             : R.left + 1;
        break;
      case haAfterText:
        left = c.TextAlign == taRightJustify ? R.right - 1 - 16
               : c.TextAlign == taCenter     ? R.left + TW + (width - TW - 16) / 2
                                             : R.left + TW;
        break;
      default: break;
    }
    const Integer top = c.VAlign == vaBottom    ? R.bottom - 1 - 16
                        : c.VAlign == vaCenter  ? R.top + (height - 16) / 2
                        : c.VAlign == vaUnderText ? R.bottom - 16
                                                  : R.top + 1;
    EXPECT_EQ(Show(InkOf(G->CellRect(2, 2), Red)), Show(TRect{left, top, left + 16, top + 16}));
  }
}

// The example of the placement rule, by its own numbers: a text 40 pixels wide (TextWidth 42, 44
// inside the painter) puts a 16-pixel picture before it at Right - 60 .. Right - 44.
TEST_F(NeoStringGridContentPaint, BeforeRightAlignedTextOfFortyPixels) {
  Make(160, 40);
  String text;
  for (Integer n = 1; n < 60 && TextWidth(text) < 40; ++n) text += n % 3 ? u'i' : u'l';
  if (TextWidth(text) != 40) GTEST_SKIP() << "no text of 40 pixels in this font";
  auto bmp = Solid(16, 16, Red);
  G->AddBitmap(2, 2, bmp.get(), false, haBeforeText, vaTop);
  G->SetCells(2, 2, text);
  G->OnGetAlignment = [](TObject*, Integer, Integer, TAlignment& HA, TVAlignment&) { HA = taRightJustify; };
  ShowGrid();
  const TRect ink = InkOf(G->CellRect(2, 2), Red), R = Content(2, 2);
  EXPECT_EQ(ink.left, R.right - 60);
  EXPECT_EQ(ink.right, R.right - 44);
}

// ---------------------------------------------------------------------------------------------
// Check boxes
// ---------------------------------------------------------------------------------------------

// The alignment event moves a check box to the bottom though the grid aligns to the top: the box
// ends one pixel above the content rectangle's bottom; and wherever the box is drawn, the press's
// hit test finds exactly its pixels.
TEST_F(NeoStringGridContentPaint, CheckBoxesWhereTheHitTestFindsThem) {
  struct TCase {
    const char* Name;
    TVAlignment Asked;
    TAlignment Text;
    const Char* Caption;
  } cases[] = {{"bottom by the event", vtaBottom, taLeftJustify, u""},
               {"centre by the event", vtaCenter, taLeftJustify, u"on"},
               {"top", vtaTop, taLeftJustify, u"on"},
               {"right, no text", vtaTop, taRightJustify, u""},
               {"centred, no text", vtaTop, taCenter, u""}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Form = nullptr;
    Make(100, 40);
    G->SetColor(TColor(0xA0E0E0));   // the box's white edges show against it
    G->SetVAlignment(vtaTop);
    G->GetMouseActions()->SetPreciseCheckBoxCheck(true);
    G->AddCheckBox(2, 2, true, false);
    G->SetCells(2, 2, c.Caption);
    G->OnGetAlignment = [&](TObject*, Integer, Integer, TAlignment& HA, TVAlignment& VA) {
      HA = c.Text;
      VA = c.Asked;
    };
    ShowGrid();
    const TRect cell = G->CellRect(2, 2), R = Content(2, 2);
    const Integer side = G->GetControlLook()->GetCheckSize();
    // The box alone: the text stands right of it.
    const Integer room = c.Caption[0] ? R.left + side + 2 : cell.right - 1;
    const TRect ink = Ink(TRect{cell.left + 1, cell.top + 1, room, cell.bottom - 1});
    if (c.Asked == vtaBottom) {
      EXPECT_EQ(ink.bottom, R.bottom - 1);
    }
    if (c.Asked == vtaTop) {
      EXPECT_EQ(ink.top, R.top + 1);
    }
    if (c.Text == taLeftJustify) {
      EXPECT_EQ(ink.left, R.left + 1);
    }
    EXPECT_EQ(ink.right - ink.left, side);
    EXPECT_EQ(ink.bottom - ink.top, side);
    TRect hits{cell.right, cell.bottom, cell.left, cell.top};
    for (Integer y = cell.top; y < cell.bottom; ++y)
      for (Integer x = cell.left; x < cell.right; ++x)
        if (G->IsInCheckBox(2, 2, x, y))
          hits = TRect{std::min(hits.left, x), std::min(hits.top, y), std::max(hits.right, x + 1),
                       std::max(hits.bottom, y + 1)};
    EXPECT_EQ(Show(hits), Show(ink));
  }
}

// ---------------------------------------------------------------------------------------------
// Figures
// ---------------------------------------------------------------------------------------------

// Five stars for 3.7: three full, one half (its left half filled, its right half empty), one empty.
TEST_F(NeoStringGridContentPaint, RatingShowsWholeAndHalfStars) {
  Make(120, 30);
  G->AddRating(2, 2, 5, Red, Blue);
  G->SetCells(2, 2, u"3.7");
  ShowGrid();
  const TRect R = Content(2, 2);
  // Per star: whether its left and its right half show the fill colour.
  for (Integer i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const Integer x = R.left + 1 + 18 * i, y = R.top + 1;
    const bool left = InkOf(TRect{x, y, x + 7, y + 16}, Red).right > x;
    const bool right = InkOf(TRect{x + 9, y, x + 16, y + 16}, Red).right > x + 9;
    EXPECT_EQ(left, i < 4);
    EXPECT_EQ(right, i < 3);
    EXPECT_EQ(InkOf(TRect{x, y, x + 16, y + 16}, Blue).right > x, i >= 3);
  }
}

// The level bar over 0 .. 200 at 50 is a quarter full; an empty range and values outside it give
// 0 or 100 per cent rather than a division by zero or a negative value shown as positive.
TEST_F(NeoStringGridContentPaint, LevelBarPercentOfItsRange) {
  struct TCase {
    const char* Name;
    Integer Min, Max;
    const Char* Value;
    Integer Percent;
  } cases[] = {{"quarter", 0, 200, u"50", 25},   {"empty range", 10, 10, u"10", 0},
               {"below", 100, 200, u"50", 0},    {"above", 0, 200, u"900", 100},
               {"not a number", 0, 100, u"abc", 0}, {"negative range", -100, 100, u"0", 50}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Form = nullptr;
    Make(150, 30);
    G->AddNeoProgress(2, 2, c.Min, c.Max);
    G->SetCells(2, 2, c.Value);
    ShowGrid();
    // The same bar drawn by the bar routine itself on the same spot of a copy of the cell.
    TRect bar = G->CellRect(2, 2);
    InflateRect(&bar, -G->GetControlLook()->GetProgressMarginX(), -G->GetControlLook()->GetProgressMarginY());
    bar.right -= 1;
    bar.bottom -= 1;
    TBitmap want;
    want.SetPixelFormat(pf24bit);
    want.SetSize(bar.right, bar.bottom);
    TLevelProgressSettings s;
    s.Font = G->GetFont();
    s.UnCompleteColor = G->GetColor();
    PaintLevelProgressBar(want.GetCanvas(), bar, c.Percent, s);
    Integer off = 0;
    for (Integer y = bar.top; y < bar.bottom; ++y)
      for (Integer x = bar.left; x < bar.right; ++x)
        if (Px(x, y) != ColorToRGB(want.GetCanvas()->GetPixels(x, y))) ++off;
    EXPECT_EQ(off, 0);
  }
}

// The plain progress bar shows the inverted bar colours as its text colours unless the cell sets
// its own, and the progress colour event has the last word.
TEST_F(NeoStringGridContentPaint, ProgressBarColoursAndTheColourEvent) {
  Make(150, 30);
  G->AddProgress(2, 2, Red, clWhite);
  G->SetCells(2, 2, u"100");
  G->AddProgress(3, 2, Red, clWhite);
  G->SetCells(3, 2, u"0");
  G->OnProgressColor = [](TObject*, Integer ACol, Integer, TColor& FG, TColor&, TColor&, TColor&) {
    if (ACol == 3) FG = Green;
  };
  G->SetCells(3, 2, u"100");
  ShowGrid();
  const TRect full = G->CellRect(2, 2), changed = G->CellRect(3, 2);
  const Integer midY = (full.top + full.bottom) / 2;
  EXPECT_TRUE(IsColor(full.left + 6, midY, Red));
  EXPECT_TRUE(IsColor(changed.left + 6, midY, Green));
  // The percentage text over the filled part in the inverted colour of red: cyan, anti-aliased.
  Integer cyan = 0;
  for (Integer y = full.top; y < full.bottom; ++y)
    for (Integer x = full.left; x < full.right; ++x) {
      const COLORREF p = Px(x, y);
      if (GetRValue(p) < 100 && GetGValue(p) > 180 && GetBValue(p) > 180) ++cyan;
    }
  EXPECT_GT(cyan, 5);
}

// ---------------------------------------------------------------------------------------------
// Nodes
// ---------------------------------------------------------------------------------------------

// The XP node glyph: 4 pixels right of the node's left at scale 1, two pixels further left at 1.5.
TEST_F(NeoStringGridContentPaint, XPNodeGlyphMovesLeftWhenScaled) {
  Integer lefts[2] = {};
  const Integer dpis[2] = {96, 144};
  for (Integer i = 0; i < 2; ++i) {
    SCOPED_TRACE(dpis[i]);
    Form = nullptr;
    Headless::SetDpi(dpis[i]);
    Make(120, 40);
    ShowGrid();
    ASSERT_DOUBLE_EQ(G->GetDPIScale(), dpis[i] / 96.0);
    G->SetFixedCols(0);
    G->SetColWidths(0, 120);
    G->SetRowHeights(2, 40);
    G->AddScriptedNode(2, 1, 3, false);
    Repaint();
    Headless::SetDpi(96);
    const TRect cell = G->CellRect(0, 2);
    const TRect ink = InkOf(cell, NeoGridNodeGlyphFrame);
    ASSERT_LT(ink.left, ink.right) << "no glyph frame in the cell";
    const Integer nodeLeft = cell.left + G->GetNodeIndent(2) - G->GetCellNode()->GetNodeIndent() / 2 - 4;
    lefts[i] = ink.left - nodeLeft;
  }
  EXPECT_EQ(lefts[0], 4);
  EXPECT_EQ(lefts[0] - lefts[1], 2);
}

// The flat box: a plus while contracted, a minus while expanded, in the node colour.
TEST_F(NeoStringGridContentPaint, FlatNodeBoxShowsItsState) {
  for (bool contracted : {false, true}) {
    SCOPED_TRACE(contracted);
    Form = nullptr;
    Make(120, 30);
    G->SetFixedCols(0);
    G->GetCellNode()->SetNodeType(cnFlat);
    G->GetCellNode()->SetNodeColor(Red);
    G->GetCellNode()->SetShowTree(false);
    G->AddScriptedNode(2, 1, 2, contracted);
    ShowGrid();
    const TRect cell = G->CellRect(0, 2);
    const Integer boxLeft = cell.left + G->GetNodeIndent(2) - G->GetCellNode()->GetNodeIndent() / 2 - 4 + 4;
    const Integer boxTop = cell.top + (cell.bottom - cell.top - 8) / 2;
    EXPECT_EQ(Show(InkOf(cell, Red)), Show(TRect{boxLeft, boxTop, boxLeft + 9, boxTop + 9}));
    EXPECT_TRUE(IsColor(boxLeft + 3, boxTop + 4, Red));
    EXPECT_EQ(IsColor(boxLeft + 4, boxTop + 2, Red), contracted);
  }
}

// ---------------------------------------------------------------------------------------------
// Buttons
// ---------------------------------------------------------------------------------------------

// An expand cell that is not expanded shows a "v" in the 13 pixels of its top-right corner.
TEST_F(NeoStringGridContentPaint, ExpandChevronAtTheTopRight) {
  Make(120, 30);
  G->AddExpand(2, 2, 60);
  ShowGrid();
  const TRect R = Content(2, 2);
  const TRect ink = InkOf(G->CellRect(2, 2), clBlack);
  EXPECT_GE(ink.left, R.right - 13);
  EXPECT_LE(ink.right, R.right);
  EXPECT_GE(ink.top, R.top);
  EXPECT_LE(ink.bottom, R.top + 13);
  // The point of the "v" is its lowest pixel.
  EXPECT_TRUE(IsColor(R.right - 7, R.top + 8, clBlack) || IsColor(R.right - 8, R.top + 7, clBlack));
  EXPECT_FALSE(IsColor(R.right - 7, R.top + 4, clBlack));
}

// A button drawn where its alignment puts it is hit there by the press's button rectangle, at
// scale 1 and 1.5; a click on it fires the button event.
TEST_F(NeoStringGridContentPaint, ButtonIsHitWhereItIsPainted) {
  for (Integer dpi : {96, 144}) {
    for (TCellHAlign align : {haLeft, haRight, haCenter}) {
      SCOPED_TRACE(testing::Message() << dpi << " dpi, align " << align);
      Form = nullptr;
      Headless::SetDpi(dpi);
      Make(160, 40);
      ShowGrid();
      ASSERT_DOUBLE_EQ(G->GetDPIScale(), dpi / 96.0);
      G->SetColWidths(2, 160);
      G->SetRowHeights(2, 40);
      SetGridOptions({goEditing});
      G->AddButton(2, 2, 40, 20, u"Go", align, vaCenter);
      Integer clicks = 0;
      G->OnButtonClick = [&](TObject*, Integer, Integer) { ++clicks; };
      Repaint();
      const TRect button = G->GetCellButtonRect(2, 2);
      const Integer w = static_cast<Integer>(Round(40 * G->GetDPIScale()));
      const Integer h = static_cast<Integer>(Round(20 * G->GetDPIScale()));
      EXPECT_EQ(button.right - button.left, w);
      EXPECT_EQ(button.bottom - button.top, h);
      const TRect cell = G->CellRect(2, 2);
      const TRect face = Ink(TRect{cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1});
      EXPECT_EQ(Show(face), Show(button));
      ControlMouse::Down(G, (button.left + button.right) / 2, (button.top + button.bottom) / 2);
      ControlMouse::Up(G, (button.left + button.right) / 2, (button.top + button.bottom) / 2);
      EXPECT_EQ(clicks, 1);
      Headless::SetDpi(96);
    }
  }
}

// Buttons normal, hot (the mouse over it), down and disabled, in each button look: themed,
// classic, flat and in the colours of the tones, each against its golden picture.
TEST_F(NeoStringGridContentPaint, ButtonStatesInEveryLook) {
  // The visual-styles library the themed look draws through.
  RegisterThemeLibrary();
  NeoXPVS::LoadThemeApi();
  const bool themed = ThemeActive();
  for (Integer look = 0; look < 4; ++look) {
    SCOPED_TRACE(look);
    Form = nullptr;
    SetThemeActive(look == 0);
    MakeGrid({.FormWidth = 420, .FormHeight = 100, .Bounds = {0, 0, 400, 80}, .ColCount = 5, .RowCount = 2,
              .ColWidth = 78, .RowHeight = 32});
    SetGridOptions({goEditing});
    if (look == 2) G->GetControlLook()->SetFlatButton(true);
    if (look == 3) {
      TColorTones tones;
      tones.Background = {TColor(0xF5E8DC), TColor(0xA0785A), TColor(0x402010)};
      tones.Foreground = {TColor(0xE0C8B0), TColor(0xA0785A), TColor(0x000000)};
      tones.Selected = {TColor(0xB0784A), TColor(0x804010), clWhite};
      tones.Hover = {TColor(0xE8C8A8), TColor(0xA0785A), TColor(0x200000)};
      tones.Disabled = {TColor(0xE0E0E0), TColor(0xB0B0B0), TColor(0x909090)};
      G->SetColorTones(tones);
    }
    const Char* captions[] = {u"Normal", u"Hot", u"Down", u"Off"};
    for (Integer c = 1; c <= 4; ++c) G->AddButton(c, 1, 64, 22, captions[c - 1], haCenter, vaCenter);
    G->PushButton(3, 1, true);
    G->OnCanEditCell = [](TObject*, Integer, Integer ACol, bool& CanEdit) { CanEdit = ACol != 4; };
    ShowGrid();
    const TRect hot = G->GetCellButtonRect(2, 1);
    ControlMouse::MoveTo(G, (hot.left + hot.right) / 2, (hot.top + hot.bottom) / 2);
    ASSERT_EQ(G->St().GetHoverButton(), (TPoint{2, 1}));
    const std::string name = "content-buttons-" + std::to_string(look) + ".png";
    ExpectWindowMatchesGolden(G->GetHandle(), std::string(ZELK_TEST_DATA) + "/" + name, name.c_str());
  }
  SetThemeActive(themed);
}

// ---------------------------------------------------------------------------------------------
// Comments and hostile values
// ---------------------------------------------------------------------------------------------

// The comment triangle has its corners 7 and 2 pixels left of the cell's right edge and 5 pixels
// below its top (outline included), in the comment's colour.
TEST_F(NeoStringGridContentPaint, CommentMarkInTheTopRightCorner) {
  Make(120, 30);
  G->AddColorComment(2, 2, u"note", Green);
  ShowGrid();
  const TRect cell = G->CellRect(2, 2);
  EXPECT_EQ(Show(InkOf(cell, Green)), Show(TRect{cell.right - 7, cell.top, cell.right - 1, cell.top + 6}));
  EXPECT_TRUE(IsColor(cell.right - 3, cell.top + 4, Green));
  EXPECT_FALSE(IsColor(cell.right - 7, cell.top + 4, Green));
}

// Texts that are no numbers, out-of-range and non-finite values, empty ranges, tiny cells and cells
// narrower than their graphic paint without an exception leaving the paint and without ink outside
// the cells; a value that is no finite number fills no part of a progress bar, one above the range
// fills all of it.
TEST_F(NeoStringGridContentPaint, HostileValuesPaintInsideTheirCells) {
  const Char* values[] = {u"abc", u"", u"1e400", u"-1e400", u"NaN", u"12%", u"99999999999999999999", u"-7"};
  for (Integer size : {1, 6, 40}) {
    SCOPED_TRACE(size);
    Form = nullptr;
    Make(size, size);
    TImageList images(nullptr);
    images.SetWidth(16);
    images.SetHeight(16);
    auto glyph = Solid(16, 16, Red);
    images.Add(glyph.get(), nullptr);
    G->SetGridImages(&images);
    G->SetColCount(9);
    G->SetRowCount(9);
    for (Integer r = 1; r < 9; ++r) {
      G->AddProgress(1, r, Red, clWhite);
      G->AddNeoProgress(2, r, 5, 5);
      G->AddRating(3, r, 5, Red, Blue);
      G->AddRangeIndicator(4, r, 0, Red, Green, true);
      G->AddDataImage(5, r, 0, haLeft, vaTop);
      G->AddButton(6, r, 100, 100, u"far too wide", haRight, vaBottom);
      G->AddRotated(7, r, -30, u"turned");
      G->AddCheckBox(8, r, true, false);
      for (Integer c = 1; c < 7; ++c) G->SetCells(c, r, values[r - 1]);
    }
    EXPECT_NO_THROW(ShowGrid());
    EXPECT_NO_THROW(Repaint());
    // Right of the last column and below the last row the grid shows its empty fill only.
    const TRect last = G->CellRect(8, 8);
    const TRect client = G->GetClientRect();
    const TRect right{last.right + 1, client.top, client.right, client.bottom};
    const TRect below{client.left, last.bottom + 1, client.right, client.bottom};
    const COLORREF empty = Px(client.right - 1, client.bottom - 1);
    for (const TRect& area : {right, below})
      EXPECT_EQ(Show(Ink(area)), Show(TRect{area.right, area.bottom, area.left, area.top}))
          << "ink outside the cells; empty fill " << empty;
    if (size == 40) {
      for (Integer r = 1; r < 9; ++r) {
        SCOPED_TRACE(UTF8Encode(values[r - 1]));
        const TRect cell = G->CellRect(1, r), ink = InkOf(cell, Red);
        const String value = values[r - 1];
        if (value == u"99999999999999999999") {
          EXPECT_GE(ink.right - ink.left, cell.right - cell.left - 12) << "a full bar: all but its room and border";
        } else if (value != u"12%") {
          EXPECT_LE(ink.right, ink.left) << "an empty bar";
        }
      }
    }
    G->SetGridImages(nullptr);
  }
}

// ---------------------------------------------------------------------------------------------
// Turned text on the platform
// ---------------------------------------------------------------------------------------------

// Text turned by the font's orientation starts at its reference point with TA_TOP | TA_LEFT: at 90
// degrees it runs upwards with its lines to the right, at 45 degrees up and to the right; a clip
// rectangle keeps every pixel inside it.
TEST_F(NeoStringGridContentPaint, TurnedTextStartsAtItsReferencePoint) {
  const String text = u"HHHHHH";
  for (Integer angle : {90, 45}) {
    SCOPED_TRACE(angle);
    TBitmap sheet;
    sheet.SetPixelFormat(pf24bit);
    sheet.SetSize(200, 200);
    TCanvas* c = sheet.GetCanvas();
    c->GetBrush()->SetColor(clWhite);
    c->FillRect(TRect{0, 0, 200, 200});
    c->GetFont()->SetName(u"Arial");
    c->GetFont()->SetHeight(-16);
    c->GetFont()->SetColor(clBlack);
    const Integer w = c->TextWidth(text), h = c->TextHeight(text);
    c->GetFont()->SetOrientation(angle * 10);
    SetTextAlign(c->GetHandle(), TA_TOP | TA_LEFT);
    c->GetBrush()->SetStyle(bsClear);
    c->TextOut(100, 100, text);
    TRect ink{200, 200, 0, 0};
    for (Integer y = 0; y < 200; ++y)
      for (Integer x = 0; x < 200; ++x)
        if (c->GetPixels(x, y) != clWhite)
          ink = TRect{std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1), std::max(ink.bottom, y + 1)};
    const double a = angle * 3.14159265358979 / 180, cs = std::cos(a), sn = std::sin(a);
    // The turned box of the text: from the reference point along (cos, -sin), down along (sin, cos).
    const Integer left = 100, right = 100 + static_cast<Integer>(std::ceil(w * cs + h * sn));
    const Integer top = 100 - static_cast<Integer>(std::ceil(w * sn)), bottom = 100 + static_cast<Integer>(std::ceil(h * cs));
    EXPECT_GE(ink.left, left - 1) << Show(ink);
    EXPECT_LE(ink.right, right + 1) << Show(ink);
    EXPECT_GE(ink.top, top - 1) << Show(ink);
    EXPECT_LE(ink.bottom, bottom + 1) << Show(ink);
    // The text really runs along the angle: its ink spans most of its length upwards.
    EXPECT_GT(100 - ink.top, static_cast<Integer>(w * sn * 0.8)) << Show(ink);
    // Clipped: nothing outside the clip rectangle.
    c->GetBrush()->SetStyle(bsSolid);
    c->FillRect(TRect{0, 0, 200, 200});
    c->GetBrush()->SetStyle(bsClear);
    const TRect clip{100, 70, 112, 101};
    c->TextRect(clip, 100, 100, text);
    Integer outside = 0, inside = 0;
    for (Integer y = 0; y < 200; ++y)
      for (Integer x = 0; x < 200; ++x)
        if (c->GetPixels(x, y) != clWhite) ++(PtInRect(&clip, POINT{x, y}) ? inside : outside);
    EXPECT_EQ(outside, 0);
    EXPECT_GT(inside, 0);
  }
}

// ---------------------------------------------------------------------------------------------
// Every kind at once
// ---------------------------------------------------------------------------------------------

// One cell per kind against its golden picture (within 2 per channel for anti-aliased text).
TEST_F(NeoStringGridContentPaint, EveryKindMatchesItsGoldenPicture) {
  // The classic faces: whether visual styles are on is the process's, and tests before may have
  // switched them.
  const bool themed = ThemeActive();
  SetThemeActive(false);
  MakeGrid({.FormWidth = 700, .FormHeight = 300, .Bounds = {0, 0, 680, 280}, .ColCount = 6, .RowCount = 6,
            .ColWidth = 110, .RowHeight = 36});
  G->GetControlLook()->SetControlStyle(csClassic);
  G->SetFixedCols(0);
  G->SetFixedRows(0);
  TImageList images(nullptr);
  images.SetWidth(16);
  images.SetHeight(16);
  auto red = Solid(16, 16, Red), blue = Solid(16, 16, Blue), bmp = Solid(20, 12, Green);
  auto glyph = Solid(12, 12, clWhite);   // a red square on white, the transparent colour
  glyph->GetCanvas()->GetBrush()->SetColor(Red);
  glyph->GetCanvas()->FillRect(TRect{2, 2, 10, 10});
  images.Add(red.get(), nullptr);
  images.Add(blue.get(), nullptr);
  G->SetGridImages(&images);
  SetGridOptions({goEditing});
  // Row 0: pictures.
  G->AddBitmap(0, 0, bmp.get(), false, haLeft, vaCenter);
  G->SetCells(0, 0, u"bitmap");
  G->AddImageIdx(1, 0, 1, haRight, vaTop);
  G->SetCells(1, 0, u"image");
  G->AddMultiImage(2, 0, 0, haLeft, vaBottom);
  G->GetCellImages(2, 0)->Add(0);
  G->GetCellImages(2, 0)->Add(1);
  G->GetCellImages(2, 0)->Add(0);
  G->AddDataImage(3, 0, 0, haCenter, vaCenter);
  G->SetCells(3, 0, u"1");
  G->AddProgressPie(4, 0, Red, 40);
  G->SetCells(4, 0, u"pie");
  G->AddShape(5, 0, csDiamond, Blue, clBlack, haCenter, vaCenter);
  // Row 1: check boxes and radio buttons.
  G->AddCheckBox(0, 1, true, false);
  G->SetCells(0, 1, u"checked");
  G->AddCheckBox(1, 1, cbGrayed);
  G->SetCells(1, 1, u"grayed");
  G->AddRadioButton(2, 1, true);
  TStringList items;
  items.Add(u"one");
  items.Add(u"two");
  G->AddRadio(3, 1, 1, 1, &items);
  G->AddCheckBox(4, 1, false, true);
  G->AddRating(5, 1, 5, Red, TColor(0xC0C0C0));
  G->SetCells(5, 1, u"3.7");
  // Row 2: bars.
  G->AddProgress(0, 2, TColor(0x2E8B57), clWhite);
  G->SetCells(0, 2, u"40");
  G->AddProgressEx(1, 2, Blue, clYellow, clWhite, clBlack);
  G->SetCells(1, 2, u"75");
  G->AddNeoProgress(2, 2, 0, 200);
  G->SetCells(2, 2, u"50");
  G->AddNeoProgress(3, 2, 0, 100);
  G->SetCells(3, 2, u"95");
  G->AddRangeIndicator(4, 2, 100, Red, Green, true);
  G->SetCells(4, 2, u"-40");
  G->AddRangeIndicator(5, 2, 100, Red, Green, false);
  G->SetCells(5, 2, u"60");
  // Row 3: buttons.
  G->AddButton(0, 3, 60, 22, u"Push", haLeft, vaCenter);
  G->AddButton(1, 3, 60, 22, u"Down", haCenter, vaCenter);
  G->PushButton(1, 3, true);
  G->AddBitButton(2, 3, 80, 24, u"Glyph", glyph.get(), haRight, vaCenter);
  G->AddExpand(3, 3, 80);
  G->AddExpand(4, 3, 80);
  G->ToggleExpand(4, 3);
  G->AddButton(5, 3, 100, 22, u"A caption far too long", haFull, vaCenter);
  // Row 4: turned text and comments.
  G->AddRotated(0, 4, 0, u"flat");
  G->AddRotated(1, 4, 45, u"half up");
  G->AddRotated(2, 4, 90, u"up");
  G->AddRotated(3, 4, -30, u"down");
  G->SetCells(4, 4, u"note");
  G->AddComment(4, 4, u"a comment");
  G->SetCells(5, 4, u"green note");
  G->AddColorComment(5, 4, u"another", Green);
  // Row 5: lines side by side at 90 degrees, up and down.
  G->SetRowHeights(5, 60);
  G->SetMultilineCells(true);
  G->AddRotated(0, 5, 90, u"one\r\ntwo");
  G->AddRotated(1, 5, -90, u"one\r\ntwo");
  G->AddRotated(2, 5, 90, u"left\r\nright");
  G->SetAlignments(2, 5, taCenter);
  ShowGrid();
  ExpectWindowMatchesGolden(G->GetHandle(), std::string(ZELK_TEST_DATA) + "/content-kinds.png", "content-kinds.png");
  G->SetGridImages(nullptr);
  SetThemeActive(themed);
}

}  // namespace content_paint_test
