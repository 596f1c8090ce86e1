// The texts page (--texts): markup with bold, colour and a link, rich text with a red bold word,
// web addresses shown without their scheme and plain text over a tiled background picture; the
// empty cells show the picture. A click on a link prints "anchor C R ANCHOR".
#include <cstdio>

#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/demo/DemoActions.h"
#include "lib/grid/demo/DemoPage.h"

namespace {

class TTextsDemoForm : public TDemoPageForm {
  ZELK_CLASS(TTextsDemoForm, TDemoPageForm)
public:
  explicit TTextsDemoForm(TComponent* AOwner)
      : TDemoPageForm(AOwner, {.Caption = u"NeoGrid - Texts",
                               .Width = 760,
                               .Height = 420,
                               .Buttons = {u"Find and replace", u"Undo", u"Right to left",
                                           u"Save as HTML", u"Save as XHTML", u"Print preview"}}) {
    Grid->SetDefaultRowHeight(30);
    SetColumns(
        {{u"#", 40}, {u"Markup", 170}, {u"Rich text", 170}, {u"Address", 170}, {u"Plain", 170}}, 8);
    Grid->SetURLShow(true);
    for (Integer r = 1; r < Grid->GetRowCount(); ++r) FillRow(r);
    TBitmap tile;
    Tile(tile);
    TBackGround* back = Grid->GetBackGround();
    back->SetBitmap(&tile);
    back->SetDisplay(bdTile);
    back->SetCells(bcNormal);
    Grid->OnAnchorClick = [](TObject*, Integer ARow, Integer ACol, const String& Anchor, bool&) {
      std::printf("anchor %d %d %s\n", ACol, ARow, UTF8Encode(Anchor).c_str());
      std::fflush(stdout);
    };
  }

protected:
  // A user's file shows on the grid's own colour, not on this page's tiles.
  void UserFileOpening() override {
    TBitmap none;
    Grid->GetBackGround()->SetBitmap(&none);
  }

private:
  // Rows 1 .. 6 hold texts; the last rows stay empty and show the picture.
  void FillRow(Integer R) {
    TNeoStringGrid* g = Grid;
    g->SetCells(0, R, IntToStr(R));
    if (R > 6) return;
    g->SetCells(1, R,
                u"<b>Bold</b> <font color=\"clRed\">red</font> <a href=\"row" + IntToStr(R) +
                    u"\">link " + IntToStr(R) + u"</a>");
    g->SetCells(
        2, R,
        u"{\\rtf1\\ansi{\\colortbl;\\red200\\green0\\blue0;}\\fs16 plain \\b\\cf1 RED\\b0\\cf0  " +
            IntToStr(R) + u"}");
    g->SetCells(3, R, u"https://example.org/page" + IntToStr(R));
    g->SetCells(4, R, u"Zeile " + IntToStr(R));
  }
  // A 37 x 23 picture of soft diagonal bands: its tiles meet without a seam only when they are
  // laid on from cell to cell.
  static void Tile(TBitmap& B) {
    B.SetPixelFormat(pf24bit);
    B.SetSize(37, 23);
    for (Integer y = 0; y < 23; ++y)
      for (Integer x = 0; x < 37; ++x)
        B.GetCanvas()->SetPixels(x, y, (x + y) % 12 < 6 ? TColor(0xF0E8D8) : TColor(0xD8E8F0));
  }
};

}  // namespace

int RunTextsPage(const TDemoRun& ARun) { return RunPage<TTextsDemoForm>(ARun); }
