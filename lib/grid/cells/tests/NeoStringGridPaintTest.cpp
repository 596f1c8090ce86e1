// The cell paint pipeline seen on screen: per-side borders, the sort indicator, the modified-row
// strip, the row indicator, the room of always-visible buttons, the selection frame, the focus
// rectangle, the hovered fixed drop-down, graphics beside or instead of the text, and the order
// of the paint events.
#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "lib/grid/cells/NeoCellColorSettings.h"
#include "lib/grid/cells/NeoGridCellPainter.h"
#include "lib/grid/core/NeoGridGlyphs.h"
#include "lib/grid/core/NeoGridLists.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoSortSettings.h"
#include "lib/grid/core/testsupport/ControlMouse.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/gridutil/NeoGridUtilPaint.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/PaintCount.h"

namespace {

// A grid whose node rows and filtered columns the test names (nodes and filter lists come with
// grouping and filtering).
class TPaintProbeGrid : public TNeoStringGrid {
public:
  explicit TPaintProbeGrid(TComponent* AOwner) : TNeoStringGrid(AOwner) {}
  bool IsNode(Integer ARow) override { return NodeRows.count(ARow) > 0; }
  bool BuildFilterList(Integer ACol, bool, bool) override { return FilterColumns.count(ACol) > 0; }
  std::set<Integer> NodeRows;
  std::set<Integer> FilterColumns;
};

// Fills the rectangle it is given and remembers it, per cell.
class TRecordingPainter : public TNeoGridCellPainter {
public:
  void Paint(TNeoStringGrid*, TCanvas* Canvas, Integer ACol, Integer ARow, const TRect& ARect,
             TGridDrawState) override {
    Rects.push_back({ACol, ARow, ARect});
    Canvas->GetBrush()->SetStyle(bsSolid);
    Canvas->GetBrush()->SetColor(Swatch);
    Canvas->FillRect(TRect{ARect.left + 2, ARect.top + 2, ARect.left + 8, ARect.top + 8});
  }
  bool HitTest(TNeoStringGrid*, Integer, Integer, const TRect&, TPoint) override { return false; }
  TSize ScreenSize(TNeoStringGrid*, TCanvas*, Integer, Integer) override { return TSize{8, 8}; }
  TSize PaperSize(TNeoStringGrid*, TCanvas*, Integer, Integer) override { return TSize{8, 8}; }

  struct TPainted {
    Integer Col, Row;
    TRect Rect;
  };
  static constexpr TColor Swatch = TColor(0x20A040);
  std::vector<TPainted> Rects;
};

constexpr TColor PaintRed = TColor(0x0000FF);

class NeoStringGridPaint : public TGridTest<TPaintProbeGrid> {
protected:
  void Make(const TGridTestLayout& Layout = {.ColCount = 5, .RowCount = 6, .ColWidth = 80, .RowHeight = 30}) {
    MakeGrid(Layout);
  }
  COLORREF Px(Integer X, Integer Y) { return Headless::ClientPixel(G->GetHandle(), X, Y); }
  bool IsColor(Integer X, Integer Y, TColor C) { return Px(X, Y) == ColorToRGB(C); }
  // The rectangle the base routine hands to the cell painter: inside the grid lines.
  TRect Inner(Integer ACol, Integer ARow) {
    TRect r = G->CellRect(ACol, ARow);
    if (ACol < G->GetFixedCols() || ARow < G->GetFixedRows()) return TRect{r.left, r.top, r.right - 1, r.bottom - 2};
    InflateRect(&r, -G->GetGridLineWidth(), -G->GetGridLineWidth());
    return r;
  }
  // The box of the pixels in R that differ from the pixel at R's top-left (the cell's fill);
  // empty when there are none.
  TRect Ink(const TRect& R) {
    const COLORREF fill = Px(R.left, R.top);
    TRect box{R.right, R.bottom, R.left, R.top};
    for (Integer y = R.top; y < R.bottom; ++y)
      for (Integer x = R.left; x < R.right; ++x)
        if (Px(x, y) != fill) box = TRect{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                                          std::max(box.bottom, y + 1)};
    return box;
  }
  void Repaint() {
    G->Invalidate();
    Pump();
  }
};

// OnGetCellBorder's sides: left and right inside the cell, top on the grid line one pixel above
// the inner top, bottom one pixel above the cell's own grid line.
TEST_F(NeoStringGridPaint, BordersFollowTheCellBorderEvent) {
  Make();
  ShowGrid();
  TCellBorders asked;
  G->OnGetCellBorder = [&](TObject*, Integer ARow, Integer ACol, TPen* Pen, TCellBorders& Borders) {
    if (ACol != 2 || ARow != 2) return;
    Pen->SetColor(PaintRed);
    Pen->SetWidth(1);
    Borders = asked;
  };
  const TRect in = Inner(2, 2);
  const Integer midX = (in.left + in.right) / 2, midY = (in.top + in.bottom) / 2;
  struct TCase {
    TCellBorder Side;
    TPoint On;
  } cases[] = {{cbLeft, {in.left - 1, midY}},
               {cbRight, {in.right - 1, midY}},
               {cbTop, {midX, in.top - 1}},
               {cbBottom, {midX, in.bottom - 1}}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Side));
    asked = TCellBorders{};
    Repaint();
    EXPECT_FALSE(IsColor(c.On.x, c.On.y, PaintRed));
    asked = TCellBorders{c.Side};
    Repaint();
    EXPECT_TRUE(IsColor(c.On.x, c.On.y, PaintRed));
    // The other three sides stay as they were.
    for (const TCase& other : cases) {
      if (other.Side == c.Side) continue;
      EXPECT_FALSE(IsColor(other.On.x, other.On.y, PaintRed)) << other.Side;
    }
  }
  // The pen went back: the grid lines keep their colour.
  EXPECT_FALSE(IsColor(in.right, midY, PaintRed));
}

// The sort indicator of an empty header stands 10 pixels right of the text rectangle's left and
// 8 below its top: an outline triangle (white and grey) by direction, or with IndexShow a
// filled, numbered triangle pointing by the index list's direction.
TEST_F(NeoStringGridPaint, SortIndicatorShowsDirectionAndIndex) {
  Make();
  TSortSettings* sort = G->GetSortSettings();
  sort->SetShow(true);
  sort->SetColumn(2);
  ShowGrid();
  const TRect in = Inner(2, 0);
  const Integer x = in.left + 1 + 10, y = in.top + 1 + 8;

  sort->SetDirection(sdAscending);
  Repaint();
  EXPECT_TRUE(IsColor(x, y + 4, clWhite));
  EXPECT_TRUE(IsColor(x, y - 4, 0x808080));
  sort->SetDirection(sdDescending);
  Repaint();
  EXPECT_TRUE(IsColor(x + 4, y - 4, clWhite));
  EXPECT_TRUE(IsColor(x, y - 4, 0x808080));
  EXPECT_TRUE(IsColor(x, y + 4, 0x808080));

  sort->SetIndexShow(true);
  G->GetSortIndexes()->AddIndex(1, true);
  G->GetSortIndexes()->AddIndex(2, false);
  Repaint();
  const TRect first = Inner(1, 0);
  const Integer x1 = first.left + 1 + 10;
  // Column 2, second in the list and descending: a triangle pointing down, its number 2 inside.
  EXPECT_TRUE(IsColor(x - 5, y - 4, sort->GetIndexColor()));
  EXPECT_FALSE(IsColor(x - 5, y + 6, sort->GetIndexColor()));
  EXPECT_FALSE(Ink(TRect{x - 2, y - 3, x + 3, y + 4}).left >= x + 3) << "the number is drawn";
  // Column 1, first and ascending: a triangle pointing up.
  EXPECT_TRUE(IsColor(x1 - 4, y + 6, sort->GetIndexColor()));
  EXPECT_FALSE(IsColor(x1 - 5, y - 4, sort->GetIndexColor()));
}

// The outline triangle of a direction on sorted headers light and dark (plain, gradient, a light
// top over a dark mirror, the fixed colour a style gives): each of its sides stands out at least
// 3:1 from the header behind it all along, and a side whose own colour (white on the lit sides,
// $808080 on the shaded ones) stands out keeps exactly that colour, so that where both do the
// indicator is the plain white and grey outline and nothing more.
TEST_F(NeoStringGridPaint, SortIndicatorIsReadableOnEveryHeader) {
  struct THeader {
    const char* Name;
    TColor Top, TopTo, Mirror, MirrorTo;  // clNone: the fixed colour FixedColor
    TColor Fixed;
    Integer Height;
  };
  const TColor navy = 0x800000, charcoal = 0x202020, silver = 0xC0C0C0, light = 0xF0F0F0;
  const THeader headers[] = {
      {"the default fixed colour", clNone, clNone, clNone, clNone, clNone, 30},
      {"white", clWhite, clWhite, clWhite, clWhite, clNone, 30},
      {"light grey", light, light, light, light, clNone, 30},
      {"silver", silver, silver, silver, silver, clNone, 30},
      {"navy", navy, navy, navy, navy, clNone, 30},
      {"charcoal", charcoal, charcoal, charcoal, charcoal, clNone, 30},
      {"white to navy", clWhite, navy, navy, navy, clNone, 30},
      {"light over a navy mirror", light, light, navy, navy, clNone, 18},
      {"a dark fixed colour", clNone, clNone, clNone, clNone, TColor(0x303030), 30},
  };
  struct TSide {
    TPoint From, To;  // To not drawn
    TColor Color;
  };
  // The outline as drawn from its centre (X, Y): lit sides white, shaded ones grey.
  auto outline = [](bool Descending, Integer X, Integer Y) -> std::vector<TSide> {
    if (Descending)
      return {{{X + 4, Y - 4}, {X, Y + 4}, clWhite},
              {{X, Y + 4}, {X - 4, Y - 4}, 0x808080},
              {{X - 4, Y - 4}, {X + 4, Y - 4}, 0x808080}};
    return {{{X - 4, Y + 4}, {X + 4, Y + 4}, clWhite},
            {{X + 4, Y + 4}, {X, Y - 4}, clWhite},
            {{X, Y - 4}, {X - 4, Y + 4}, 0x808080}};
  };
  Make();
  TSortSettings* sort = G->GetSortSettings();
  sort->SetColumn(2);
  ShowGrid();
  for (const THeader& h : headers) {
    if (h.Fixed != clNone) G->SetFixedColor(h.Fixed);
    G->SetRowHeights(0, h.Height);
    sort->SetHeaderColor(h.Top);
    sort->SetHeaderColorTo(h.TopTo);
    sort->SetHeaderMirrorColor(h.Mirror);
    sort->SetHeaderMirrorColorTo(h.MirrorTo);
    const TRect in = Inner(2, 0);
    const Integer x = in.left + 1 + 10, y = in.top + 1 + 8;
    for (bool descending : {false, true}) {
      SCOPED_TRACE(testing::Message() << h.Name << (descending ? ", descending" : ", ascending"));
      sort->SetDirection(descending ? sdDescending : sdAscending);
      sort->SetShow(false);
      Repaint();
      std::vector<std::vector<COLORREF>> back(15, std::vector<COLORREF>(15));
      for (Integer dy = 0; dy < 15; ++dy)
        for (Integer dx = 0; dx < 15; ++dx) back[dy][dx] = Px(x - 7 + dx, y - 7 + dy);
      auto behind = [&](Integer X, Integer Y) {
        return static_cast<TColor>(back[Y - y + 7][X - x + 7]);
      };
      sort->SetShow(true);
      Repaint();
      auto standsOut = [&](Integer X, Integer Y) {
        return ContrastRatio(static_cast<TColor>(Px(X, Y)), behind(X, Y)) >= 3;
      };
      bool allOwnReadable = true;
      for (const TSide& side : outline(descending, x, y)) {
        const Integer steps =
            std::max(std::abs(side.To.x - side.From.x), std::abs(side.To.y - side.From.y));
        bool ownReadable = true;
        for (Integer i = 0; i < steps; ++i) {
          const TPoint p{side.From.x + (side.To.x - side.From.x) * i / steps,
                         side.From.y + (side.To.y - side.From.y) * i / steps};
          ownReadable = ownReadable && ContrastRatio(side.Color, behind(p.x, p.y)) >= 3;
          // Away from the corners, where the next side already stands out.
          if (i < 2 || i > steps - 3) continue;
          bool seen = false;
          for (Integer dy = -1; dy <= 1; ++dy)
            for (Integer dx = -1; dx <= 1; ++dx) seen = seen || standsOut(p.x + dx, p.y + dy);
          EXPECT_TRUE(seen) << "side from " << side.From.x - x << "," << side.From.y - y
                            << " at step " << i;
        }
        allOwnReadable = allOwnReadable && ownReadable;
        if (!ownReadable) continue;
        EXPECT_TRUE(IsColor(side.From.x, side.From.y, side.Color))
            << "side from " << side.From.x - x << "," << side.From.y - y;
        if (side.From.y == side.To.y) {
          for (Integer px = std::min(side.From.x, side.To.x) + 1;
               px < std::max(side.From.x, side.To.x); ++px) {
            EXPECT_TRUE(IsColor(px, side.From.y, side.Color)) << px - x;
          }
        }
      }
      if (!allOwnReadable) continue;
      // The plain outline: three sides of 8 pixels each, nothing around them.
      Integer drawn = 0;
      for (Integer py = y - 7; py < y + 8; ++py)
        for (Integer px = x - 7; px < x + 8; ++px)
          drawn += Px(px, py) != ColorToRGB(behind(px, py)) ? 1 : 0;
      EXPECT_EQ(drawn, 24);
    }
  }
}

// ShowModified marks a modified row with a 4-pixel strip at the right of column 0.
TEST_F(NeoStringGridPaint, ModifiedRowsShowTheirStrip) {
  Make();
  G->GetShowModified()->SetEnabled(true);
  G->GetShowModified()->SetColor(PaintRed);
  G->SetRowModified(3, true);
  ShowGrid();
  const TRect in = Inner(0, 3);
  const Integer midY = (in.top + in.bottom) / 2;
  for (Integer x = in.right - 4; x < in.right; ++x) EXPECT_TRUE(IsColor(x, midY, PaintRed)) << x;
  EXPECT_FALSE(IsColor(in.right - 5, midY, PaintRed));
  const TRect other = Inner(0, 2);
  EXPECT_FALSE(IsColor(other.right - 2, (other.top + other.bottom) / 2, PaintRed));
}

// The row indicator sits at Left + 2 of the current row's fixed cell, at the top, middle or
// bottom by VAlignment, and the graphic of that cell keeps the cell's own left edge.
TEST_F(NeoStringGridPaint, RowIndicatorByVAlignmentAndTheGraphicBesideIt) {
  Make();
  TBitmap indicator;
  indicator.SetSize(8, 8);
  indicator.GetCanvas()->GetBrush()->SetColor(PaintRed);
  indicator.GetCanvas()->FillRect(TRect{0, 0, 8, 8});
  indicator.GetCanvas()->SetPixels(0, 7, clWhite);   // the transparent colour
  G->SetRowIndicator(&indicator);
  G->AddButton(0, 2, 16, 16, String(), haLeft, vaTop);
  auto painter = std::make_shared<TRecordingPainter>();
  TNeoGridCellPainterRegistration registration(ctButton, painter);
  ShowGrid();
  G->SetRow(2);
  const TRect in = Inner(0, 2);
  struct TCase {
    TVAlignment Align;
    Integer Top;
  } cases[] = {{vtaTop, in.top}, {vtaCenter, in.top + (in.bottom - in.top - 8) / 2}, {vtaBottom, in.bottom - 8}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Align));
    G->SetVAlignment(c.Align);
    painter->Rects.clear();
    Repaint();
    EXPECT_TRUE(IsColor(in.left + 2, c.Top + 1, PaintRed));
    EXPECT_TRUE(IsColor(in.left + 9, c.Top + 5, PaintRed));
    EXPECT_FALSE(IsColor(in.left + 1, c.Top + 1, PaintRed));
    EXPECT_FALSE(IsColor(in.left + 2, c.Top - 1, PaintRed));
    // The graphic gets the cell less nothing on the left: the indicator's room is given back.
    ASSERT_FALSE(painter->Rects.empty());
    EXPECT_EQ(painter->Rects.back().Rect.left, in.left - 1);
  }
}

// Zoom never takes the text below size 1: a zoom of -20 on an 8-point font leaves a speck, not a
// text of 12 pixels (a negative size).
TEST_F(NeoStringGridPaint, ZoomKeepsTheFontAtLeastOnePoint) {
  Make();
  G->SetCells(2, 2, u"WWWW");
  ShowGrid();
  auto inkHeight = [&] {
    const TRect ink = Ink(Inner(2, 2));
    return ink.bottom - ink.top;
  };
  EXPECT_GT(inkHeight(), 6);
  G->SetZoomFactor(-20);
  Pump();
  EXPECT_GT(inkHeight(), 0);
  EXPECT_LT(inkHeight(), 4);
}

// A rich-text cell shows its plain content, not its control words.
TEST_F(NeoStringGridPaint, RichTextCellsShowTheirContent) {
  Make();
  G->SetCells(1, 2, u"{\\rtf1\\ansi WWWW\\par}");
  G->SetCells(2, 2, u"WWWW");
  ShowGrid();
  const TRect rich = Ink(Inner(1, 2)), plain = Ink(Inner(2, 2));
  ASSERT_LT(plain.left, plain.right);
  // Through the rich edit, in the rich text's own (larger default) font.
  EXPECT_GE(rich.right - rich.left, plain.right - plain.left);
  EXPECT_GE(rich.bottom - rich.top, plain.bottom - plain.top);
}

// A column with a filter list shows the grid's funnel at the right of its filter drop-down row.
TEST_F(NeoStringGridPaint, FilterRowShowsTheFunnelOfFilteredColumns) {
  Make();
  G->FilterColumns = {2};
  ShowGrid();
  auto spout = [&](Integer ACol) {
    const TRect in = Inner(ACol, 0);
    return IsColor(in.right - 16 + 7, in.top + 1 + 10, NeoGridFilterGlyphColor);
  };
  EXPECT_TRUE(spout(2));
  EXPECT_FALSE(spout(3));
}

// Always-visible editor buttons take their room from the text: the spin buttons Round(16 x
// scale), the combo button Round(DropDownButtonWidth x scale), the ellipsis button
// DropDownButtonWidth unscaled.
TEST_F(NeoStringGridPaint, AlwaysVisibleButtonsTakeTheirRoomFromTheText) {
  struct TCase {
    Integer Dpi;
    TEditorType Kind;
    Integer Room;
  } cases[] = {{96, edSpinEdit, 16}, {144, edSpinEdit, 24}, {144, edComboList, 24}, {144, edEditBtn, 16}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Dpi * 100 + c.Kind);
    Headless::SetDpi(c.Dpi);
    Form = nullptr;
    Make({.ColCount = 4, .RowCount = 4, .ColWidth = 120, .RowHeight = 30});
    G->SetDefaultAlignment(taRightJustify);
    G->SetCells(2, 2, u"x");
    G->OnGetEditorType = [&](TObject*, Integer, Integer, TEditorType& E) { E = c.Kind; };
    ShowGrid();
    const TRect in = Inner(2, 2);
    const TRect scan{in.left, in.top, in.right - c.Room - 2, in.bottom};
    const Integer plain = Ink(TRect{in.left, in.top, in.right, in.bottom}).right;
    TControlLook* look = G->GetControlLook();
    look->SetDropDownAlwaysVisible(c.Kind != edSpinEdit);
    look->SetSpinButtonsAlwaysVisible(c.Kind == edSpinEdit);
    Repaint();
    EXPECT_EQ(Ink(scan).right, plain - c.Room);
    delete Form;
    Form = nullptr;
  }
}

// The selection frame runs on the selection's outer edges; the resizer is a square of Round(4 x
// scale) in its bottom-right cell.
TEST_F(NeoStringGridPaint, SelectionFrameAndResizer) {
  Make();
  G->SetSelectionRectangle(true);
  G->SetSelectionResizer(true);
  G->SetSelectionRectangleColor(PaintRed);
  G->SetHideFocusRect(true);
  ShowGrid();
  G->SetSelection(TGridRect{1, 1, 2, 3});
  Pump();
  const TRect top = Inner(1, 1), corner = Inner(2, 3), middle = Inner(2, 2);
  EXPECT_TRUE(IsColor((top.left + top.right) / 2, top.top, PaintRed));
  EXPECT_TRUE(IsColor(top.left, (top.top + top.bottom) / 2, PaintRed));
  EXPECT_TRUE(IsColor(corner.right - 1, (corner.top + corner.bottom) / 2, PaintRed));
  EXPECT_FALSE(IsColor((middle.left + middle.right) / 2, (middle.top + middle.bottom) / 2, PaintRed));
  for (Integer d = 1; d <= 4; ++d) EXPECT_TRUE(IsColor(corner.right - d, corner.bottom - d, PaintRed)) << d;
  EXPECT_FALSE(IsColor(corner.right - 6, corner.bottom - 5, PaintRed));
}

// The focused grid's current cell shows a dotted frame one pixel outside its inner rectangle (on
// the grid line above); HideFocusRect drops it.
TEST_F(NeoStringGridPaint, FocusRectangleDots) {
  Make();
  ShowGrid(true);
  G->SetCol(2);
  G->SetRow(2);
  Pump();
  const TRect in = Inner(2, 2);
  const Integer y = in.top - 1;
  auto dotted = [&] {
    Integer changes = 0;
    for (Integer x = in.left + 4; x < in.left + 14; ++x) changes += Px(x, y) != Px(x + 1, y) ? 1 : 0;
    return changes;
  };
  ASSERT_TRUE(G->Focused());
  EXPECT_EQ(dotted(), 10);
  G->SetHideFocusRect(true);
  Pump();
  EXPECT_EQ(dotted(), 0);
}

// A hovered fixed cell with the fixed drop-down button shows the separator 16 pixels from its
// right edge and the drop triangle.
TEST_F(NeoStringGridPaint, HoveredFixedDropDownShowsItsSeparator) {
  Make();
  G->SetLook(glXP);
  G->SetHoverFixedCells(hfAll);
  G->GetControlLook()->SetFixedDropDownButton(true);
  G->SetNeoGradientHoverBorder(PaintRed);
  ShowGrid();
  const TRect in = Inner(2, 0);
  ControlMouse::MoveTo(G, in.left + 10, in.top + 5);
  Pump();
  ASSERT_EQ(G->GetHoverFixedX(), 2);
  EXPECT_TRUE(IsColor(in.right - 16, in.top + 12, PaintRed));
  EXPECT_FALSE(IsColor(in.right - 17, in.top + 12, PaintRed));
  EXPECT_TRUE(IsColor(in.right - 6, in.top + 9, clBlack));
  const TRect away = Inner(3, 0);
  EXPECT_FALSE(IsColor(away.right - 16, away.top + 12, PaintRed));
}

// A cell paints each of its pixels once in the looks of the table: a fixed cell's fill and lines
// leave out what its face and its raised edges cover, and the face leaves out its edges, in the
// fixed column, the fixed row and their corner, with any of the fixed and normal lines, plain, as
// the current cell's header and hovered; a scrolling cell beside them too.
TEST_F(NeoStringGridPaint, AFixedCellPaintsEachOfItsPixelsOnce) {
  Make();
  G->SetHoverFixedCells(hfAll);
  ShowGrid();
  const HWND h = G->GetHandle();
  auto expectOnce = [&](Integer ACol, Integer ARow, const std::string& AWhat) {
    const TRect cell = G->TCustomGrid::CellRect(ACol, ARow);
    TPaintCount count;
    InvalidateRect(h, &cell, FALSE);
    UpdateWindow(h);
    EXPECT_EQ(count.Pixels(), static_cast<std::uint64_t>((cell.right - cell.left) * (cell.bottom - cell.top)))
        << AWhat << ", cell " << ACol << ", " << ARow;
  };
  const TGridOptions lines{goFixedHorzLine, goFixedVertLine, goHorzLine, goVertLine};
  const struct {
    const char* Name;
    TGridOptions Lines;
  } lineCases[] = {{"both lines", lines},
                   {"vertical lines", TGridOptions{goFixedVertLine, goVertLine}},
                   {"horizontal lines", TGridOptions{goFixedHorzLine, goHorzLine}},
                   {"no lines", TGridOptions{}},
                   {"fixed horizontal, normal vertical", TGridOptions{goFixedHorzLine, goVertLine}},
                   {"fixed vertical, normal horizontal", TGridOptions{goFixedVertLine, goHorzLine}}};
  const struct {
    const char* Name;
    TGridLook Look;
  } looks[] = {{"Standard", glStandard}, {"Neo", glNeo},     {"XP", glXP},
               {"Vista", glVista},       {"Win7", glWin7},   {"Office 2007", glOffice2007},
               {"Custom", glCustom}};
  // Not yet in the table: the Soft and Classic looks draw their raised edges (Classic through
  // DrawEdge, whose sides overlap) over the fill and the lines, and the list-view look its header
  // item over the fill.
  const TRect header = Inner(3, 0), away = Inner(4, 5);
  for (const auto& look : looks)
    for (const auto& l : lineCases) {
      const std::string what = std::string(look.Name) + ", " + l.Name;
      G->SetLook(look.Look);
      G->SetOptions(G->GetOptions() - lines + l.Lines);
      G->SetActiveCellShow(false);
      G->SetCol(1);
      G->SetRow(1);
      Pump();
      for (auto [col, row] : {std::pair<Integer, Integer>{0, 3}, {2, 0}, {0, 0}, {3, 4}}) expectOnce(col, row, what);
      G->SetActiveCellShow(true);
      G->SetCol(2);
      G->SetRow(3);
      Pump();
      expectOnce(2, 0, what + ", current column's header");
      expectOnce(0, 3, what + ", current row's header");
      G->SetActiveCellShow(false);
      ControlMouse::MoveTo(G, header.left + 10, header.top + 5);
      Pump();
      ASSERT_EQ(G->GetHoverFixedX(), 3) << what;
      expectOnce(3, 0, what + ", hovered");
      ControlMouse::MoveTo(G, away.left + 10, away.top + 5);
      Pump();
    }
}

// A graphic with its text: NoDefaultDraw with OnDrawCell, or NoImageAndText, leaves the graphic
// only.
TEST_F(NeoStringGridPaint, GraphicStaysWhenTheTextIsLeftOut) {
  auto painter = std::make_shared<TRecordingPainter>();
  TNeoGridCellPainterRegistration registration(ctButton, painter);
  struct TCase {
    const char* Name;
    bool NoDefaultDraw, OwnerDraws, NoImageAndText, TextShown;
  } cases[] = {{"plain", false, false, false, true},
               {"owner draws", false, true, false, true},
               {"no default draw", true, true, false, false},
               {"no default draw, nobody draws", true, false, false, true},
               {"no image and text", false, false, true, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Form = nullptr;
    Make();
    G->SetCells(2, 2, u"WWWW");
    G->AddButton(2, 2, 16, 16, String(), haRight, vaTop);
    G->SetNoDefaultDraw(c.NoDefaultDraw);
    G->SetNoImageAndText(c.NoImageAndText);
    if (c.OwnerDraws) G->OnDrawCell = [](TObject*, Integer, Integer, TRect, TGridDrawState) {};
    ShowGrid();
    const TRect in = Inner(2, 2);
    const TRect text = Ink(TRect{in.left + 10, in.top, in.left + 50, in.bottom});
    EXPECT_EQ(text.right > text.left, c.TextShown);
    EXPECT_FALSE(painter->Rects.empty());
    painter->Rects.clear();
    delete Form;
    Form = nullptr;
  }
}

// Node rows of column 0 give their graphic the width NodeLevel x 12 + 4, whatever the graphic's
// own size: a graphic before the text moves the text by 4 at level 0 and by 28 at level 2.
TEST_F(NeoStringGridPaint, NodeRowsGiveTheGraphicTheNodeIndent) {
  Make({.ColCount = 4, .RowCount = 6, .ColWidth = 120, .RowHeight = 30});
  G->SetFixedCols(0);
  for (Integer row : {2, 3}) {
    G->SetCells(0, row, u"Node");
    // A button of no size: the graphic that takes the node indent, with nothing of its own drawn.
    G->AddButton(0, row, 0, 0, String(), haBeforeText, vaTop);
    G->NodeRows.insert(row);
  }
  G->SetCells(0, 4, u"Node");
  G->GetCellProperties(0, 3)->SetNodeLevel(2);
  ShowGrid();
  auto textLeft = [&](Integer Row) { return Ink(Inner(0, Row)).left; };
  const Integer plain = textLeft(4);
  EXPECT_EQ(textLeft(2), plain + 4);
  EXPECT_EQ(textLeft(3), plain + 28);
}

// One cell with every paint event: background, border, border pens, owner draw, custom draw,
// each with the real column (column 1 hidden), and OnPainted after all cells.
TEST_F(NeoStringGridPaint, EventsRunInOrderWithTheRealColumn) {
  Make();
  G->HideColumn(1);
  std::vector<std::string> trace;
  auto note = [&](const char* Name, Integer ACol, Integer ARow) {
    if (ARow == 2 && ACol == 3) trace.push_back(std::string(Name) + " " + std::to_string(ACol));
  };
  G->OnCustomCellBkgDraw = [&](TObject*, TCanvas*, Integer ACol, Integer ARow, TGridDrawState, TRect, bool) {
    note("background", ACol, ARow);
  };
  G->OnGetCellBorder = [&](TObject*, Integer ARow, Integer ACol, TPen*, TCellBorders&) { note("border", ACol, ARow); };
  G->OnGetCellBorderProp = [&](TObject*, Integer ARow, Integer ACol, TPen*, TPen*, TPen*, TPen*) {
    note("pens", ACol, ARow);
  };
  G->OnDrawCell = [&](TObject*, Integer ACol, Integer ARow, TRect, TGridDrawState) { note("draw", ACol, ARow); };
  G->OnCustomCellDraw = [&](TObject*, TCanvas*, Integer ACol, Integer ARow, TGridDrawState, TRect, bool) {
    note("custom", ACol, ARow);
  };
  G->OnPainted = [&](TObject*) { trace.push_back("painted"); };
  ShowGrid();
  trace.clear();
  Repaint();
  EXPECT_EQ(trace, (std::vector<std::string>{"background 3", "border 3", "pens 3", "draw 3", "custom 3", "painted"}));
}

}  // namespace
