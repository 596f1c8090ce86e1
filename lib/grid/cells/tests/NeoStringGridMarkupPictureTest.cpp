// Pictures that markup cells name by URL, kept in the grid's picture cache and drawn in cells, in
// the footer preview and counted when measuring; and what the measure reads: the editor's text
// while the cell is edited, markup unwrapped when texts are cut (EnhTextSize).
#include <cstdint>
#include <filesystem>
#include <string>

#include "lib/grid/cells/NeoFooterPanel.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoGridUnits.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/render/PictureContainer.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Units.h"
#include "platform/ui/PngImage.h"

namespace markup_picture_test {

constexpr TColor PictureRed = TColor(0x1010E0);

class MarkupPicture : public TGridTest<> {
protected:
  // The units decode the pictures (GDI+) as a program's start-up makes them.
  void SetUp() override {
    TGridTest::SetUp();
    Units().Clear();
    RegisterNeoGridUnits();
    InitializeUnits();
    File = std::filesystem::temp_directory_path() /
           ("neogrid-markup-picture-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".png");
    TBitmap picture;
    picture.SetPixelFormat(pf24bit);
    picture.SetSize(20, 14);
    picture.GetCanvas()->GetBrush()->SetColor(PictureRed);
    picture.GetCanvas()->FillRect(TRect{0, 0, 20, 14});
    TPngImage png;
    png.Assign(&picture);
    png.SaveToFile(File.u16string());
    MakeGrid({.Bounds = {0, 0, 360, 200}, .ColCount = 3, .RowCount = 5, .ColWidth = 110, .RowHeight = 26});
    G->SetBorderStyle(bsNone);
  }
  void TearDown() override {
    TGridTest::TearDown();
    FinalizeUnits();
    Units().Clear();
    std::filesystem::remove(File);
  }
  String Markup() const { return u"<IMG src=\"file://" + File.u16string() + u"\"> pic"; }
  // How many pixels of R have the picture's colour.
  static Integer RedPixels(HWND Window, const TRect& R) {
    Integer n = 0;
    for (Integer y = R.top; y < R.bottom; ++y)
      for (Integer x = R.left; x < R.right; ++x)
        if (Headless::ClientPixel(Window, x, y) == ColorToRGB(PictureRed)) ++n;
    return n;
  }

  std::filesystem::path File;
};

// A cell, a second cell of the same picture and the measure: one cache entry serves them all.
TEST_F(MarkupPicture, CellsDrawAndMeasureTheFilePicture) {
  G->SetCells(1, 1, Markup());
  G->SetCells(2, 2, Markup());
  G->SetCells(1, 3, u"<b>no picture</b>");
  ShowGrid();
  EXPECT_EQ(RedPixels(G->GetHandle(), G->CellRect(1, 1)), 20 * 14);
  EXPECT_EQ(RedPixels(G->GetHandle(), G->CellRect(2, 2)), 20 * 14);
  EXPECT_EQ(RedPixels(G->GetHandle(), G->CellRect(1, 3)), 0);
  ASSERT_NE(G->St().GetImageCache(), nullptr);
  EXPECT_EQ(G->St().GetImageCache()->GetCount(), 1);

  const TSize withPicture = G->GetCellTextSize(1, 1, false, false);
  G->SetCells(1, 4, u"<b></b> pic");
  const TSize without = G->GetCellTextSize(1, 4, false, false);
  EXPECT_GE(withPicture.cx, without.cx + 20);
  EXPECT_GE(withPicture.cy, 14 + 2);
}

TEST_F(MarkupPicture, FooterPreviewDrawsTheFilePicture) {
  G->GetFloatingFooter()->SetFooterStyle(fsCustomPreview);
  G->GetFloatingFooter()->SetVisible(true);
  G->GetFloatingFooter()->SetCustomTemplate(Markup());
  ShowGrid();
  TWinControl* panel = G->GetFooterPanel();
  panel->Invalidate();
  Pump();
  EXPECT_EQ(RedPixels(panel->GetHandle(), panel->GetClientRect()), 20 * 14);
}

// While the cell is edited the measure reads the editor's text, so that a row sized while typing
// fits what is typed; another cell, and the cell once the edit ends, read the stored text.
TEST_F(MarkupPicture, MeasureReadsTheEditorWhileTheCellIsEdited) {
  G->SetMultilineCells(true);
  G->SetOptions(G->GetOptions() + goEditing);
  G->SetCells(1, 1, u"one");
  G->SetCells(2, 1, u"one");
  ShowGrid(true);
  G->SetCol(1);
  G->SetRow(1);
  const Integer line = G->GetCellTextSize(1, 1, false, false).cy;
  G->SetEditorMode(true);
  Pump();
  ASSERT_NE(G->GetNormalEdit(), nullptr);
  G->GetNormalEdit()->SetText(u"one\ntwo\nthree");
  EXPECT_EQ(G->GetCellTextSize(1, 1, false, false).cy, 3 * line);
  EXPECT_EQ(G->GetCellTextSize(2, 1, false, false).cy, line) << "not the edited cell";
  G->SetEditorMode(false);
  Pump();
  EXPECT_EQ(G->GetCellTextSize(1, 1, false, false).cy, 3 * line) << "the typed text was written back";
}

// Cut texts measure markup on its lines unwrapped: a text too wide for its cell stays one line.
TEST_F(MarkupPicture, CutTextsMeasureMarkupUnwrapped) {
  G->SetCells(1, 1, u"<b>many words that do not fit into one narrow cell</b>");
  ShowGrid();
  const TSize wrapped = G->GetCellTextSize(1, 1, false, false);
  G->SetEnhTextSize(true);
  const TSize cut = G->GetCellTextSize(1, 1, false, false);
  G->SetCells(1, 2, u"<b>one</b>");
  const Integer oneLine = G->GetCellTextSize(1, 2, false, false).cy;
  EXPECT_GT(wrapped.cy, oneLine);
  EXPECT_EQ(cut.cy, oneLine);
}

}  // namespace markup_picture_test
