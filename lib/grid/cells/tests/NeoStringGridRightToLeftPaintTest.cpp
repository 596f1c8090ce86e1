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

}  // namespace rtl_paint_test
