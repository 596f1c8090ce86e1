// A grid with a column per cell kind painted left to right and then right to left: the columns
// mirror, and each cell's right-to-left picture is its left-to-right one. The graphics inside a
// cell are not mirrored, so a cell of graphics alone shows the same pixels; a cell with text may
// mirror its text within the cell, so its ink is compared by amount and must keep inside the cell.
// A graphic painted in another column, or cut at the cell's edge, changes both.
#include <algorithm>
#include <map>
#include <cstdlib>
#include <string>
#include <vector>

#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "platform/ui/ImgList.h"

namespace rtl_paint_test {

// The kinds, one column each; Graphic: the cell shows no text of its own (a caption centred on a
// graphic, as a button's, stays where it is with it).
struct TKindColumn {
  const char* Name;
  bool Graphic;
};

constexpr TKindColumn Kinds[] = {
    {"fixed #", false},  {"plain", false},      {"markup", false},     {"rich text", false},
    {"button", true},    {"check box", true},   {"radio group", true}, {"radio", true},
    {"progress", true},  {"level", true},       {"rating", true},      {"shape", true},
    {"images", true},    {"scroll bar", false}, {"bitmap", true},
};
constexpr Integer KindCount = static_cast<Integer>(std::size(Kinds));
constexpr Integer ColWidth = 64;

// The pixels of a cell inside its lines and a fixed cell's raised edges (3 pixels in from each
// side), row by row.
struct TCellPicture {
  Integer Width = 0;
  std::vector<COLORREF> Pixels;
  std::map<COLORREF, Integer> Colours() const {
    std::map<COLORREF, Integer> count;
    for (COLORREF c : Pixels) ++count[c];
    return count;
  }
  // The pixels not of the cell's most common colour.
  Integer Ink() const {
    Integer most = 0;
    for (const auto& [colour, n] : Colours()) most = std::max(most, n);
    return static_cast<Integer>(Pixels.size()) - most;
  }
  // How many pixels would have to change colour to turn the other picture's colours into these,
  // wherever they lie: text mirrored within the cell keeps its colours, text missing or cut does not.
  Integer ColourDistance(const TCellPicture& Other) const {
    std::map<COLORREF, Integer> a = Colours(), b = Other.Colours();
    Integer sum = 0;
    for (const auto& [colour, n] : a) sum += std::abs(n - (b.count(colour) ? b[colour] : 0));
    for (const auto& [colour, n] : b)
      if (!a.count(colour)) sum += n;
    return sum / 2;
  }
};

class NeoStringGridRightToLeftPaint : public TGridTest<> {
protected:
  void SetUp() override {
    TGridTest::SetUp();
    Images = new TImageList(nullptr);
    Images->SetWidth(12);
    Images->SetHeight(12);
    for (TColor colour : {TColor(0x2060C0), TColor(0x20A040)}) {
      TBitmap glyph;
      glyph.SetPixelFormat(pf24bit);
      glyph.SetSize(12, 12);
      glyph.GetCanvas()->GetBrush()->SetColor(colour);
      glyph.GetCanvas()->FillRect(TRect{0, 0, 12, 12});
      glyph.GetCanvas()->GetBrush()->SetColor(clWhite);
      glyph.GetCanvas()->FillRect(TRect{0, 0, 4, 4});   // a corner that shows a flip
      Images->Add(&glyph, nullptr);
    }
    Picture.SetPixelFormat(pf24bit);
    Picture.SetSize(20, 14);
    Picture.GetCanvas()->GetBrush()->SetColor(TColor(0x4080F0));
    Picture.GetCanvas()->FillRect(TRect{0, 0, 20, 14});
    Picture.GetCanvas()->GetBrush()->SetColor(clBlack);
    Picture.GetCanvas()->FillRect(TRect{0, 0, 6, 14});
    Radio.Add(u"A");
    Radio.Add(u"B");
  }
  void TearDown() override {
    if (G) G->SetGridImages(nullptr);
    TGridTest::TearDown();
    delete Images;
  }

  void MakeKindsGrid() {
    MakeGrid({.FormWidth = KindCount * ColWidth + 40, .FormHeight = 200, .Bounds = {0, 0, KindCount * ColWidth + 20, 140},
              .ColCount = KindCount, .RowCount = 3, .ColWidth = ColWidth, .RowHeight = 34});
    G->SetBorderStyle(bsNone);
    G->SetGridImages(Images);
    G->GetControlLook()->SetControlStyle(csClassic);
    G->SetMultilineCells(true);
    for (Integer c = 0; c < KindCount; ++c) G->SetCells(c, 0, u"T" + IntToStr(c));
    for (Integer r = 1; r <= 2; ++r) Fill(r);
  }
  void Fill(Integer R) {
    TNeoStringGrid* g = G;
    g->SetCells(0, R, IntToStr(R));
    g->SetCells(1, R, u"Plain " + IntToStr(R));
    g->SetCells(2, R, u"<b>Bold</b> <font color=\"clRed\">red</font>");
    g->SetCells(3, R, u"{\\rtf1\\ansi\\fs16 plain \\b bold\\b0}");
    g->AddButton(4, R, 50, 22, u"Press", haCenter, vaCenter);
    g->AddCheckBox(5, R, R == 1, false);
    g->AddRadio(6, R, 1, R % 2, &Radio);
    g->AddRadioButton(7, R, R == 2);
    g->AddProgress(8, R, TColor(0x2E8B57), clWhite);
    g->SetCells(8, R, IntToStr(30 * R));
    g->AddNeoProgress(9, R, 0, 100);
    g->SetCells(9, R, IntToStr(40 * R));
    g->AddRating(10, R, 3, TColor(0x00A5FF), TColor(0xC0C0C0));
    g->SetCells(10, R, IntToStr(R));
    g->AddShape(11, R, R == 1 ? csRectangle : csCircle, TColor(0xD08040), clBlack, haLeft, vaCenter);
    g->AddMultiImage(12, R, 0, haLeft, vaCenter);
    g->GetCellImages(12, R)->Add(0);
    g->GetCellImages(12, R)->Add(1);
    g->SetCells(13, R, u"one\ntwo\nthree\nfour");
    g->AddScrollBar(13, R, true);
    g->AddBitmap(14, R, &Picture, false, haLeft, vaCenter);
  }

  TCellPicture Take(Integer ACol, Integer ARow) {
    TRect r = G->CellRect(ACol, ARow);
    InflateRect(&r, -3, -3);
    TCellPicture p;
    p.Width = r.right - r.left;
    for (Integer y = r.top; y < r.bottom; ++y)
      for (Integer x = r.left; x < r.right; ++x) p.Pixels.push_back(Headless::ClientPixel(G->GetHandle(), x, y));
    return p;
  }
  std::vector<TCellPicture> TakeAll() {
    std::vector<TCellPicture> all;
    for (Integer r = 0; r < G->GetRowCount(); ++r)
      for (Integer c = 0; c < KindCount; ++c) all.push_back(Take(c, r));
    return all;
  }
  void Repaint() {
    G->Invalidate();
    Pump();
  }

  TImageList* Images = nullptr;
  TBitmap Picture;
  TStringList Radio;
};

TEST_F(NeoStringGridRightToLeftPaint, EachCellPaintsInItsMirroredCell) {
  MakeKindsGrid();
  ShowGrid();
  std::vector<TRect> ltrRects;
  for (Integer r = 0; r < G->GetRowCount(); ++r)
    for (Integer c = 0; c < KindCount; ++c) ltrRects.push_back(G->CellRect(c, r));
  const std::vector<TCellPicture> ltr = TakeAll();
  Headless::SaveWindowPng(G->GetHandle(), OutputPath("rtl-kinds-ltr.png"));

  G->SetBiDiMode(bdRightToLeft);
  ASSERT_TRUE(G->UseRightToLeftAlignment());
  Repaint();
  Headless::SaveWindowPng(G->GetHandle(), OutputPath("rtl-kinds-rtl.png"));
  const std::vector<TCellPicture> rtl = TakeAll();
  const Integer width = G->GetClientWidth();

  for (Integer r = 0; r < G->GetRowCount(); ++r)
    for (Integer c = 0; c < KindCount; ++c) {
      const std::size_t i = static_cast<std::size_t>(r * KindCount + c);
      const std::string where = std::string(Kinds[c].Name) + " row " + std::to_string(r);
      const TRect a = ltrRects[i], b = G->CellRect(c, r);
      ASSERT_EQ(b, (TRect{width - a.right, a.top, width - a.left, a.bottom})) << where << ": the column mirrors";
      const TCellPicture& before = ltr[i];
      const TCellPicture& after = rtl[i];
      ASSERT_EQ(before.Pixels.size(), after.Pixels.size()) << where;
      ASSERT_GT(before.Ink(), 0) << where << ": the cell shows something left to right";
      if (Kinds[c].Graphic && r > 0) {
        std::size_t differ = 0;
        for (std::size_t p = 0; p < before.Pixels.size(); ++p) differ += before.Pixels[p] != after.Pixels[p];
        EXPECT_EQ(differ, 0u) << where << ": the graphics stay as they are inside the cell";
      } else {
        EXPECT_LE(after.ColourDistance(before), std::max(6, before.Ink() / 50))
            << where << ": the same text, mirrored within the cell (" << before.Ink() << " pixels of ink)";
      }
    }
}

// A grid of merged blocks, as wide as its client or wider and scrolled, painted left to right and
// then right to left. Each cell and block, cut to where the grid shows it (scrolling cells off the
// fixed ones, all within the client), holds the same picture right to left at its mirrored place:
// the same colour around the same ink. Its text keeps its reading order and so may move within the
// cell; a block painted at its left-to-right place, cut by the fixed columns' strip on the wrong
// side, or a fixed column shown twice changes the colours or the ink of a cell somewhere.
class NeoStringGridRightToLeftBlocks : public TGridTest<> {
protected:
  static constexpr Integer Cols = 12, Rows = 8, Width = 56, Height = 22;

  // The grid, ClientWidth wide (a vertical scroll bar takes its part of it), with a fixed column
  // and row, a merged header over columns 3 .. 5, a block of 3 x 2 cells at (4, 2), one of 2 x 3
  // in the fixed column at (0, 4), and texts short enough for their cells.
  void MakeBlocksGrid(Integer ClientWidth) {
    MakeGrid({.FormWidth = ClientWidth + 60, .FormHeight = 260, .Bounds = {0, 0, ClientWidth, 220}, .ColCount = Cols,
              .RowCount = Rows, .ColWidth = Width, .RowHeight = Height});
    G->SetBorderStyle(bsNone);
    G->SetFixedCols(1);
    G->SetFixedRows(1);
    for (Integer c = 0; c < Cols; ++c) G->SetCells(c, 0, u"H" + IntToStr(c));
    for (Integer r = 1; r < Rows; ++r) {
      G->SetCells(0, r, IntToStr(r));
      for (Integer c = 1; c < Cols; ++c) G->SetCells(c, r, IntToStr(c) + u"." + IntToStr(r));
    }
    G->MergeCells(3, 0, 3, 1);
    G->SetCells(3, 0, u"Header 3-5");
    G->MergeCells(4, 2, 3, 2);
    G->SetCells(4, 2, u"Block 4-6");
    G->SetColors(4, 2, TColor(0xC0E0FF));
    G->MergeCells(0, 4, 1, 3);
    G->SetCells(0, 4, u"4-6");
  }

  // Where the grid shows each cell and block, left to right: its rectangle cut to the client and,
  // for a scrolling cell, to the part right of the fixed columns and below the fixed rows; Whole
  // when nothing is cut off (a cut text shows another part of itself mirrored).
  struct TShown {
    TRect Box;
    bool Whole;
    bool operator==(const TShown&) const = default;
  };
  std::vector<TShown> ShownBoxes() {
    const TRect client = G->GetClientRect();
    Integer fixedWidth = 0, fixedHeight = 0;
    for (Integer c = 0; c < G->GetFixedCols(); ++c) fixedWidth += G->GetColWidths(c);
    for (Integer r = 0; r < G->GetFixedRows(); ++r) fixedHeight += G->GetRowHeights(r);
    std::vector<TShown> boxes;
    for (Integer r = 0; r < Rows; ++r)
      for (Integer c = 0; c < Cols; ++c) {
        if (G->TCustomGrid::CellRect(c, r).right <= 0) continue;   // out of view
        TRect box = G->CellRect(c, r), area = client, shown{};
        if (c >= G->GetFixedCols()) area.left = fixedWidth;
        if (r >= G->GetFixedRows()) area.top = fixedHeight;
        if (!IntersectRect(&shown, &box, &area)) continue;
        const TShown s{shown, shown == box};
        if (std::find(boxes.begin(), boxes.end(), s) == boxes.end()) boxes.push_back(s);
      }
    return boxes;
  }

  // The client's pixels, row by row.
  std::vector<COLORREF> Client() {
    const TRect client = G->GetClientRect();
    std::vector<COLORREF> pixels;
    for (Integer y = 0; y < client.bottom; ++y)
      for (Integer x = 0; x < client.right; ++x) pixels.push_back(Headless::ClientPixel(G->GetHandle(), x, y));
    return pixels;
  }

  // The picture of Box less 3 pixels on each side (its lines and a fixed cell's raised edges), read
  // from Pixels; with Mirrored from the box mirrored over the client, right to left.
  TCellPicture Inside(const std::vector<COLORREF>& Pixels, TRect Box, bool Mirrored) {
    const Integer width = G->GetClientRect().right;
    InflateRect(&Box, -3, -3);
    TCellPicture p;
    p.Width = std::max(0, Box.right - Box.left);
    for (Integer y = Box.top; y < Box.bottom; ++y)
      for (Integer x = Box.left; x < Box.right; ++x)
        p.Pixels.push_back(Pixels[static_cast<std::size_t>(y * width + (Mirrored ? width - 1 - x : x))]);
    return p;
  }

  void Repaint() {
    G->Invalidate();
    Pump();
  }
  // Shows the view from LeftCol on, a column at a time as the arrow keys move it or at once.
  void ScrollTo(Integer LeftCol, bool Stepwise) {
    if (Stepwise)
      while (G->GetLeftCol() < LeftCol) {
        G->SetLeftCol(G->GetLeftCol() + 1);
        Pump();
      }
    G->SetLeftCol(LeftCol);
    Pump();
  }

  // The picture of every shown box left to right, and the same right to left after the same
  // scrolling, compared box by box.
  void ExpectMirroredPictures(Integer LeftCol, bool Stepwise, const char* Name) {
    ShowGrid();
    ScrollTo(LeftCol, Stepwise);
    const std::vector<TShown> boxes = ShownBoxes();
    const std::vector<COLORREF> ltr = Client();
    Headless::SaveWindowPng(G->GetHandle(), OutputPath((std::string(Name) + "-ltr.png").c_str()));

    G->SetLeftCol(1);
    G->SetBiDiMode(bdRightToLeft);
    ASSERT_TRUE(G->UseRightToLeftAlignment());
    Repaint();
    ScrollTo(LeftCol, Stepwise);
    const std::vector<COLORREF> rtl = Client();
    Headless::SaveWindowPng(G->GetHandle(), OutputPath((std::string(Name) + "-rtl.png").c_str()));

    const Integer width = G->GetClientRect().right;
    for (const auto& [box, whole] : boxes) {
      const std::string where = "box (" + std::to_string(box.left) + ", " + std::to_string(box.top) + ", " +
                                std::to_string(box.right) + ", " + std::to_string(box.bottom) + ")";
      const TRect mirrored{width - box.right, box.top, width - box.left, box.bottom};
      const TCellPicture before = Inside(ltr, box, false), after = Inside(rtl, box, true);
      ASSERT_EQ(before.Pixels.size(), after.Pixels.size()) << where;
      if (before.Pixels.empty()) continue;
      EXPECT_EQ(Background(after), Background(before)) << where << ", right to left at " << mirrored.left;
      if (!whole) continue;
      const TRect a = InkBox(before), b = InkBox(after);
      EXPECT_EQ(b.top, a.top) << where << ": the ink's top";
      EXPECT_EQ(b.bottom, a.bottom) << where << ": the ink's bottom";
      EXPECT_NEAR(b.right - b.left, a.right - a.left, 2) << where << ": the ink's width";
      EXPECT_LE(after.ColourDistance(before), std::max(6, before.Ink() / 50))
          << where << ": the same colours (" << before.Ink() << " pixels of ink)";
    }
  }

  // The most common colour of a picture, and the box around the pixels of other colours (empty
  // when there are none), in the picture's own coordinates.
  static COLORREF Background(const TCellPicture& P) {
    COLORREF best = 0;
    Integer most = -1;
    for (const auto& [colour, n] : P.Colours())
      if (n > most) most = n, best = colour;
    return best;
  }
  static TRect InkBox(const TCellPicture& P) {
    const COLORREF back = Background(P);
    TRect box{P.Width, static_cast<Integer>(P.Pixels.size()), 0, 0};
    for (std::size_t i = 0; i < P.Pixels.size(); ++i) {
      if (P.Pixels[i] == back) continue;
      const Integer x = static_cast<Integer>(i) % P.Width, y = static_cast<Integer>(i) / P.Width;
      box = TRect{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
    }
    return box.right > box.left ? box : TRect{};
  }
};

// The merged header, the block and the fixed column's block in a grid its client holds whole.
TEST_F(NeoStringGridRightToLeftBlocks, MergedBlocksPaintAtTheirMirroredPlace) {
  MakeBlocksGrid(Cols * Width + 40);
  ExpectMirroredPictures(1, false, "rtl-blocks");
}

// Columns wider than the client, scrolled so that the header and the block start under the fixed
// column: at once, and a column at a time, when the grid moves the pixels already painted.
TEST_F(NeoStringGridRightToLeftBlocks, ScrolledBlocksAndColumnsMirror) {
  struct TCase {
    Integer LeftCol;
    bool Stepwise;
    const char* Name;
  };
  for (const TCase& c : {TCase{5, false, "rtl-scrolled-jump"}, TCase{5, true, "rtl-scrolled-steps"},
                         TCase{Cols - 1, true, "rtl-scrolled-end"}}) {
    SCOPED_TRACE(c.Name);
    MakeBlocksGrid(330);
    ExpectMirroredPictures(c.LeftCol, c.Stepwise, c.Name);
    delete Form;
    Form = nullptr;
    G = nullptr;
  }
}

}  // namespace rtl_paint_test
