// The cells page (--cells): a column per kind of cell graphic (check boxes with comments shown as
// hints, radio buttons and groups, bars, ratings, buttons, images, rotated text, shapes, scroll
// bars, markup and file pictures, expanders), the rows alike but for their values,
// and a floating footer whose last row sums the progress and level columns and shows check boxes
// of its own in the check column. --report adds a line
// "Sums=PROGRESS,LEVEL"; a click on a cell button prints "button C R".
#include <cstdio>
#include <filesystem>

#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/demo/DemoActions.h"
#include "lib/grid/demo/DemoPage.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/PngImage.h"

namespace {

class TCellsDemoForm : public TDemoPageForm {
  ZELK_CLASS(TCellsDemoForm, TDemoPageForm)
public:
  explicit TCellsDemoForm(TComponent* AOwner)
      : TDemoPageForm(AOwner, {.Caption = u"NeoGrid - Cells",
                               .Width = 1200,
                               .Height = 520,
                               .Buttons = {u"Footer panel", u"Hints", u"Balloons", u"Right to left",
                                           u"Zoom", u"Print preview", u"Save as HTML"}}) {
    Images = new TImageList(this);
    Images->SetWidth(16);
    Images->SetHeight(16);
    for (TColor colour : {TColor(0x2060C0), TColor(0x20A040), TColor(0x0000D0)}) {
      TBitmap glyph;
      glyph.SetPixelFormat(pf24bit);
      glyph.SetSize(16, 16);
      glyph.GetCanvas()->GetBrush()->SetColor(colour);
      glyph.GetCanvas()->FillRect(TRect{0, 0, 16, 16});
      Images->Add(&glyph, nullptr);
      // The markup column's picture: the first glyph as a file the cells name by URL.
      if (PictureFile.empty()) {
        PictureFile =
            (std::filesystem::temp_directory_path() / "neogrid-demo-picture.png").u16string();
        TPngImage png;
        png.Assign(&glyph);
        png.SaveToFile(PictureFile);
      }
    }
    Grid->SetGridImages(Images);
    Grid->SetOptions(Grid->GetOptions() + goEditing);
    Grid->SetDefaultRowHeight(30);
    Grid->SetColCount(static_cast<Integer>(std::size(Titles)));
    Grid->SetRowCount(21);
    Grid->SetMultilineCells(true);
    Grid->SetShowHint(true);
    // A cell's comment is its hint.
    Grid->OnGridHint = [this](TObject*, Integer ARow, Integer ACol, String& Hint) {
      if (String comment; Grid->IsComment(Grid->DisplToRealCol(ACol), ARow, comment)) Hint = comment;
    };
    for (Integer c = 0; c < Grid->GetColCount(); ++c) {
      Grid->SetCells(c, 0, Titles[c]);
      Grid->SetColWidths(c, c == 0 ? 40 : 96);
    }
    Radio.Add(u"A");
    Radio.Add(u"B");
    Radio.Add(u"C");
    for (Integer r = 1; r < Grid->GetRowCount(); ++r) FillRow(r);
    ShowSums();
    Grid->OnCanEditCell = [](TObject*, Integer ARow, Integer ACol, bool& CanEdit) {
      if (ACol == 7 && ARow % 4 == 0) CanEdit = false;
    };
    Grid->OnButtonClick = [](TObject*, Integer ACol, Integer ARow) {
      std::printf("button %d %d\n", ACol, ARow);
      std::fflush(stdout);
    };
  }
  ~TCellsDemoForm() override { Grid->SetGridImages(nullptr); }

protected:
  // Every cell of a user's file edits, those where this page's disabled buttons were too.
  void UserFileOpening() override { Grid->OnCanEditCell = nullptr; }

public:

  void Report() override {
    ReportGrid(Grid);
    const Integer footer = Grid->GetRowCount() - 1;
    std::printf("Sums=%s,%s\n", UTF8Encode(Grid->GetCells(4, footer)).c_str(),
                UTF8Encode(Grid->GetCells(5, footer)).c_str());
    std::fflush(stdout);
  }

  TImageList* Images;

private:
  static constexpr const Char* Titles[] = {u"#",     u"Check",  u"Radio",   u"Group",  u"Progress",
                                           u"Level", u"Rating", u"Button",  u"Images", u"Turned",
                                           u"Shape", u"Scroll", u"Picture", u"Expand", u"File"};
  void FillRow(Integer R) {
    TNeoStringGrid* g = Grid;
    g->SetCells(0, R, IntToStr(R));
    g->AddCheckBox(1, R, R % 3 == 0, false);
    g->SetCells(1, R, u"row " + IntToStr(R));
    g->AddRadioButtonGroup(2, R, rgCol, R == 1);
    g->AddRadio(3, R, 1, R % 3, &Radio);
    g->AddProgress(4, R, TColor(0x2E8B57), clWhite);
    g->SetCells(4, R, IntToStr(R * 5 % 101));
    g->AddNeoProgress(5, R, 0, 200);
    g->SetCells(5, R, IntToStr(R * 10 % 201));
    g->AddRating(6, R, 5, TColor(0x00A5FF), TColor(0xC0C0C0));
    g->SetCells(6, R, FloatToStr((R % 11) / 2.0));
    g->AddButton(7, R, 70, 22, R % 4 == 0 ? u"Disabled" : u"Press", haCenter, vaCenter);
    g->AddMultiImage(8, R, 0, haLeft, vaCenter);
    for (Integer i = 0; i <= R % 3; ++i) g->GetCellImages(8, R)->Add(i);
    g->AddRotated(9, R, R % 2 ? 20 : -20, u"turned");
    g->AddShape(10, R, static_cast<TCellShape>(R % 12), TColor(0xD08040), clBlack, haCenter,
                vaCenter);
    // The comment shows as the cell's hint when the pointer rests on it.
    if (R % 5 == 0) g->AddComment(1, R, u"every fifth row");
    // Four lines in a row of 30 pixels: the bar's range follows the text; odd rows start 15
    // pixels down.
    g->SetCells(11, R, u"one " + IntToStr(R) + u"\ntwo\nthree\nfour");
    g->AddScrollBar(11, R, true);
    if (R % 2) g->SetScrollPosition(11, R, 15);
    g->SetCells(12, R, u"<IMG src=\"file://" + PictureFile + u"\"> file " + IntToStr(R));
    // An expander opening the row to three lines of its text; the picture file as a cell picture.
    g->SetCells(13, R, u"more\nsecond line\nthird line");
    g->AddExpand(13, R, 64);
    g->CreateFilePicture(14, R, false, ShrinkWithAspectRatio, 2, haCenter, vaCenter)
        ->SetFilename(PictureFile);
  }
  // A floating footer below the rows: its last row sums the progress and level columns and
  // follows every edit; the check column's footer cell holds a check box, as a normal cell does.
  void ShowSums() {
    TNeoStringGrid* g = Grid;
    g->SetRowCount(g->GetRowCount() + 1);
    const Integer footerRow = g->GetRowCount() - 1;
    g->SetCells(0, footerRow, u"Sum");
    g->AddCheckBox(1, footerRow, true, false);
    g->SetCells(1, footerRow, u"footer");
    TFloatingFooter* footer = g->GetFloatingFooter();
    footer->SetVisible(true);
    for (Integer c : {4, 5}) footer->SetColumnCalc(c, acSUM);
  }
  TStringList Radio;
  String PictureFile;
};

}  // namespace

int RunCellsPage(const TDemoRun& ARun) { return RunPage<TCellsDemoForm>(ARun); }
