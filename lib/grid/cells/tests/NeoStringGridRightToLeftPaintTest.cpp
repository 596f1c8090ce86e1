// A grid with a column per cell kind painted left to right and then right to left: the columns
// mirror, and each cell's right-to-left picture is the mirror image of its left-to-right one. A
// graphic is turned over in its cell (a check box at the cell's left shows at its right, a bar
// fills from the right, a radio group's first item is the rightmost); its text reads as it does
// left to right, so a graphic with a caption matches its mirror but for the caption's glyphs; a
// picture stands at its mirrored place the right way round; a cell's text is mirrored within the
// cell, so its ink is compared by amount. A graphic painted where it stands left to right, or cut
// at the cell's edge, changes the picture.
#include <algorithm>
#include <map>
#include <cstdlib>
#include <string>
#include <vector>

#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/data/NeoCellNode.h"
#include "platform/ui/ImgList.h"
#include "platform/win/WinCore.h"

namespace rtl_paint_test {

// How a kind's right-to-left picture answers its left-to-right one: text mirrored within the cell
// (the same colours); a graphic turned over (pixel for pixel); a graphic with a caption (pixel for
// pixel but the caption's glyphs, a bar's colours following the bar under them); a cell's own
// scroll bar, a control the right way round, at the cell's other side with the text beside it (far
// nearer its mirror image than its old picture); a picture the right way round at its mirrored
// place.
enum TMirrorKind { mkText, mkGraphic, mkCaptioned, mkBeside, mkUpright };

struct TKindColumn {
  const char* Name;
  TMirrorKind Mirror;
};

constexpr TKindColumn Kinds[] = {
    {"fixed #", mkText},      {"plain", mkText},        {"markup", mkText},        {"rich text", mkText},
    {"button", mkCaptioned},  {"check box", mkGraphic}, {"radio group", mkCaptioned}, {"radio", mkGraphic},
    {"progress", mkCaptioned}, {"level", mkCaptioned},  {"rating", mkGraphic},     {"shape", mkGraphic},
    {"images", mkGraphic},    {"scroll bar", mkBeside}, {"bitmap", mkGraphic},  {"picture", mkUpright},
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
  COLORREF At(Integer X, Integer Y) const { return Pixels[static_cast<std::size_t>(Y * Width + X)]; }
  Integer Height() const { return Width ? static_cast<Integer>(Pixels.size()) / Width : 0; }
  // The picture turned over left to right.
  TCellPicture Mirrored() const {
    TCellPicture m{Width, Pixels};
    for (Integer y = 0; y < Height(); ++y)
      std::reverse(m.Pixels.begin() + y * Width, m.Pixels.begin() + (y + 1) * Width);
    return m;
  }
  // The pixels that differ from the other picture's at the same place.
  Integer Differ(const TCellPicture& Other) const {
    Integer n = 0;
    for (std::size_t i = 0; i < Pixels.size(); ++i) n += Pixels[i] != Other.Pixels[i];
    return n;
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
    Photo.Assign(&Picture);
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
    g->AddButton(4, R, 40, 22, u"Go", haLeft, vaCenter);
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
    g->AddPicture(15, R, &Photo, false, noStretch, 0, haLeft, vaCenter);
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

  // Where the picture column's picture is in its cell (cell coordinates, the whole cell read):
  // the box of its colours and the box of its black strip.
  struct TPictureBoxes {
    TRect Whole, Black;
  };
  TPictureBoxes PictureBoxes(Integer ACol, Integer ARow) {
    const TRect r = G->CellRect(ACol, ARow);
    const TRect none{r.right - r.left, r.bottom - r.top, 0, 0};
    TPictureBoxes p{none, none};
    auto grow = [](TRect& B, Integer X, Integer Y) {
      B = TRect{std::min(B.left, X), std::min(B.top, Y), std::max(B.right, X + 1), std::max(B.bottom, Y + 1)};
    };
    for (Integer y = r.top; y < r.bottom; ++y)
      for (Integer x = r.left; x < r.right; ++x) {
        const COLORREF c = Headless::ClientPixel(G->GetHandle(), x, y);
        if (c != 0x4080F0 && c != 0) continue;
        grow(p.Whole, x - r.left, y - r.top);
        if (c == 0) grow(p.Black, x - r.left, y - r.top);
      }
    return p;
  }

  TImageList* Images = nullptr;
  TBitmap Picture;
  TPicture Photo;
  TStringList Radio;
};

TEST_F(NeoStringGridRightToLeftPaint, EachCellPaintsItsMirrorImageInItsMirroredCell) {
  MakeKindsGrid();
  ShowGrid();
  std::vector<TRect> ltrRects;
  for (Integer r = 0; r < G->GetRowCount(); ++r)
    for (Integer c = 0; c < KindCount; ++c) ltrRects.push_back(G->CellRect(c, r));
  const std::vector<TCellPicture> ltr = TakeAll();
  std::vector<TPictureBoxes> ltrPictures;
  for (Integer r = 0; r < G->GetRowCount(); ++r) ltrPictures.push_back(PictureBoxes(KindCount - 1, r));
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
      const TMirrorKind kind = r > 0 ? Kinds[c].Mirror : mkText;
      const Integer mirrored = after.Differ(before.Mirrored()), unmirrored = after.Differ(before);
      switch (kind) {
        case mkGraphic:
          EXPECT_EQ(mirrored, 0) << where << ": the graphic turned over (" << unmirrored << " pixels differ as it was)";
          EXPECT_GT(unmirrored, 0) << where << ": the graphic is no mirror image of itself";
          break;
        case mkCaptioned:
          // The caption's glyphs read left to right: they alone differ from the mirror image.
          EXPECT_LE(mirrored * 4, unmirrored) << where << ": the graphic turned over";
          EXPECT_LE(mirrored, before.Ink() / 2) << where << ": the graphic turned over (" << before.Ink() << " pixels of ink)";
          break;
        case mkBeside:
          EXPECT_LE(mirrored * 2, unmirrored) << where << ": the bar and the text change sides";
          break;
        case mkUpright: {
          // The picture whole (it reaches into the 3 pixels the pictures leave out): its place
          // mirrored in the cell, its black strip still at its left.
          const TPictureBoxes ltrBoxes = ltrPictures[static_cast<std::size_t>(r)], rtlBoxes = PictureBoxes(c, r);
          const Integer w = b.right - b.left;
          EXPECT_EQ(rtlBoxes.Whole, (TRect{w - ltrBoxes.Whole.right, ltrBoxes.Whole.top, w - ltrBoxes.Whole.left,
                                           ltrBoxes.Whole.bottom}))
              << where << ": the picture at its mirrored place, left to right at " << ltrBoxes.Whole.left << ".."
              << ltrBoxes.Whole.right << ", right to left at " << rtlBoxes.Whole.left << ".." << rtlBoxes.Whole.right;
          EXPECT_EQ(rtlBoxes.Black.left, rtlBoxes.Whole.left) << where << ": the picture the right way round";
          EXPECT_EQ(rtlBoxes.Black.right - rtlBoxes.Black.left, 6) << where;
          break;
        }
        case mkText:
          EXPECT_LE(after.ColourDistance(before), std::max(6, before.Ink() / 50))
              << where << ": the same text, mirrored within the cell (" << before.Ink() << " pixels of ink)";
          break;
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

namespace rtl_paint_test {

// A tree of nodes in a grid taller than its client, painted left to right and then right to left,
// in each look of node glyph: the node column's cells show their glyphs and tree lines turned over,
// and the window's vertical scroll bar stands at the client area's left, the mirror image of its
// place at the right.
class NeoStringGridRightToLeftNodes : public TGridTest<> {
protected:
  static constexpr Integer Rows = 30;

  void MakeNodesGrid(TNodeType Type) {
    MakeGrid({.FormWidth = 360, .FormHeight = 260, .Bounds = {10, 10, 310, 210}, .ColCount = 3, .RowCount = Rows,
              .ColWidth = 90, .RowHeight = 20});
    G->SetBorderStyle(bsNone);
    G->SetFixedCols(0);
    G->GetCellNode()->SetNodeType(Type);
    G->GetCellNode()->SetShowTree(true);
    G->AddNode(2, 10);
    G->AddNode(4, 3);
    G->AddNode(9, 2);
    G->ContractNode(9);
  }

  // The grid window's pixels (its scroll bar too) as the form's surface holds them.
  TCellPicture Window() {
    RECT form, grid;
    GetWindowRect(Form->GetHandle(), &form);
    GetWindowRect(G->GetHandle(), &grid);
    TSurface* s = Headless::WindowSurface(Form->GetHandle());
    s->Pixels();
    TCellPicture p;
    p.Width = grid.right - grid.left;
    for (Integer y = grid.top; y < grid.bottom; ++y)
      for (Integer x = grid.left; x < grid.right; ++x) p.Pixels.push_back(PixelToColorRef(s->Pixel(x - form.left, y - form.top)));
    return p;
  }
  // The strip of a window picture from Left, Width wide.
  static TCellPicture Strip(const TCellPicture& P, Integer Left, Integer Width) {
    TCellPicture s;
    s.Width = Width;
    for (Integer y = 0; y < P.Height(); ++y)
      for (Integer x = Left; x < Left + Width; ++x) s.Pixels.push_back(P.At(x, y));
    return s;
  }
  TCellPicture Cell(Integer ARow) {
    TRect r = G->CellRect(0, ARow);
    InflateRect(&r, -2, -2);
    TCellPicture p;
    p.Width = r.right - r.left;
    for (Integer y = r.top; y < r.bottom; ++y)
      for (Integer x = r.left; x < r.right; ++x) p.Pixels.push_back(Headless::ClientPixel(G->GetHandle(), x, y));
    return p;
  }
};

TEST_F(NeoStringGridRightToLeftNodes, NodeGlyphsAndTheScrollBarMirror) {
  for (TNodeType type : {cnFlat, cn3D, cnLeaf, cnXP}) {
    SCOPED_TRACE("node type " + std::to_string(type));
    MakeNodesGrid(type);
    ShowGrid();
    const Integer bar = GetSystemMetrics(SM_CXVSCROLL);
    ASSERT_TRUE(GetWindowLong(G->GetHandle(), GWL_STYLE) & WS_VSCROLL);
    const TCellPicture ltrWindow = Window();
    std::vector<TCellPicture> ltrCells;
    for (Integer r = 0; r < G->GetVisibleRowCount(); ++r) ltrCells.push_back(Cell(r));
    const Integer clientLeft = G->ClientToScreen(TPoint{0, 0}).x;

    G->SetBiDiMode(bdRightToLeft);
    Pump();
    G->Invalidate();
    Pump();
    Headless::SaveWindowPng(G->GetHandle(), OutputPath(("rtl-nodes-" + std::to_string(type) + ".png").c_str()));
    const TCellPicture rtlWindow = Window();
    EXPECT_EQ(G->ClientToScreen(TPoint{0, 0}).x, clientLeft + bar) << "the client area moves over by the bar";
    EXPECT_EQ(G->GetClientWidth(), ltrWindow.Width - bar) << "and keeps its width";

    const TCellPicture ltrBar = Strip(ltrWindow, ltrWindow.Width - bar, bar), rtlBar = Strip(rtlWindow, 0, bar);
    EXPECT_EQ(rtlBar.Differ(ltrBar), 0) << "the same scroll bar, at the left";
    EXPECT_GT(rtlBar.Ink(), 0);
    for (Integer r = 0; r < static_cast<Integer>(ltrCells.size()); ++r) {
      const TCellPicture after = Cell(r);
      ASSERT_EQ(after.Pixels.size(), ltrCells[static_cast<std::size_t>(r)].Pixels.size());
      EXPECT_EQ(after.Differ(ltrCells[static_cast<std::size_t>(r)].Mirrored()), 0) << "row " << r << ": the glyph turned over";
    }
    delete Form;
    Form = nullptr;
    G = nullptr;
  }
}

}  // namespace rtl_paint_test
