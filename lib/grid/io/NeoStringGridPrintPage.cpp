// The printed page's header and footer (time, date, page number and title at six positions) and
// the page number text, on the run's canvas in 0.1 mm (MM_LOMETRIC, y upward).
#include <algorithm>
#include <array>

#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/io/NeoGridPrintDraw.h"
#include "lib/grid/io/NeoGridPrintRun.h"
#include "lib/grid/io/NeoGridTextPlacement.h"
#include "lib/grid/io/NeoPrintSettings.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/gridutil/NeoGridUtilText.h"
#include "lib/render/NeoHTMLEngine.h"
#include "platform/rtl/Math.h"
#include "platform/ui/CanvasScope.h"
#include "platform/win/WinGdi.h"

// Builds the page number that PrintPageHeaderFooter places between prefix and suffix.
// DoPrintGetPageNum is called last, on the finished text, and whatever text holds after that call
// is returned, so new parts of the number belong before it.
String TNeoStringGrid::TState::PrintPageNumberText() {
  TPrintRun& run = GetPrintRun();
  TPrintSettings* settings = Grid->GetPrintSettings();
  String text;
  if (run.SeveralPageColumns) {
    // With pages side by side the number is row and column: PageRow 2 and PageColumn 1 give "3-1".
    // The separator, the total and both offsets from the settings play no part here.
    text = IntToStr(run.PageRow + 1) + u"-" + IntToStr(run.PageColumn);
    Grid->DoPrintGetPageNum(run.PageRow + 1, run.PageColumn, text);
    return text;
  }
  // Number and total have separate offsets. Page 0 with an offset of 4 gives "5"; with separator
  // "/", TotalPages 3 and a MaxPagesOffset of 4 it becomes "5/7". The test on TotalPages comes
  // before its offset, so a one-page run shows no total.
  text = IntToStr(run.Page + 1 + settings->GetPageNumberOffset());
  if (!settings->GetPageNumSep().empty() && run.TotalPages > 1)
    text += settings->GetPageNumSep() + IntToStr(run.TotalPages + settings->GetMaxPagesOffset());
  Grid->DoPrintGetPageNum(run.Page + 1, run.PageColumn, text);
  return text;
}

namespace {

bool IsLeftPosition(TPrintPosition Position) { return Position == ppTopLeft || Position == ppBottomLeft; }
bool IsTopPosition(TPrintPosition Position) {
  return Position == ppTopLeft || Position == ppTopRight || Position == ppTopCenter;
}
bool IsBottomPosition(TPrintPosition Position) {
  return Position == ppBottomLeft || Position == ppBottomRight || Position == ppBottomCenter;
}

// The texts of the six positions, indexed by TPrintPosition.
struct TPageTexts {
  // Seven slots let positions 1 .. 6 index directly; both Add methods return on ppNone, so no text
  // is stored for it.
  std::array<String, 7> Text;

  // Time, date and page: a left position puts the item in front, the others after; the space
  // between is written even while the position is empty.
  void AddItem(TPrintPosition Position, const String& Item) {
    if (Position == ppNone) return;
    String& text = Text[Position];
    // Items sharing a position read in opposite orders: time then date at a left position gives
    // "date time ", elsewhere " time date". The order of the AddItem calls therefore decides the
    // layout.
    text = IsLeftPosition(Position) ? Item + u" " + text : text + u" " + Item;
  }
  void AddTitle(TPrintPosition Position, const String& Title) {
    if (Position == ppNone) return;
    String& text = Text[Position];
    text = IsLeftPosition(Position) ? JoinWithSpace(Title, text) : JoinWithSpace(text, Title);
  }
};

}  // namespace

// Draws the title, time, date and page number of the current page and answers how much room the
// header title takes beyond its first line, or for a markup title its whole height. A plain
// one-line title, or a title in the footer, gives 0.
Integer TNeoStringGrid::TState::PrintPageHeaderFooter() {
  TPrintRun& run = GetPrintRun();
  const Integer page = run.Page + 1;
  // The page limits count from 1, hence Page + 1. This return comes before the font scale and
  // canvas are touched, so there is nothing to restore.
  if (!run.Drawing() || page < FPrintPageFrom || page > FPrintPageTo) return 0;
  TPrintSettings* settings = Grid->GetPrintSettings();
  TCanvas* canvas = run.Canvas;
  const Double oldScale = run.FontScale;
  // The run's own scale is put back just before the final return; a new return in between would
  // leave FitScale in force for whatever is drawn next.
  run.FontScale = run.FitScale;
  TCanvasStateScope saved(canvas, TCanvasStateScope::PenBrushAndFont);

  TPageTexts texts;
  // One reading of the clock serves both items, so time and date cannot fall on different sides of
  // midnight.
  const TDateTime now = Now();
  texts.AddItem(settings->GetTime(), FormatDateTime(u"hh:nn", now));
  texts.AddItem(settings->GetDate(), FormatDateTime(settings->GetDateFormat(), now));
  // The argument is built even when the position is ppNone, so DoPrintGetPageNum is still called
  // and AddItem then drops the text. The two spaces stay with an empty prefix and suffix: page 3
  // becomes " 3 ".
  texts.AddItem(settings->GetPageNr(), settings->GetPagePrefix() + u" " + PrintPageNumberText() + u" " +
                                           settings->GetPageSuffix());
  const TPrintPosition titlePosition = settings->GetTitle();
  TStringList* titleLines = settings->GetTitleLines();
  String markupTitle;
  // The title text wins over the title lines. As the title is added after the other items, it
  // stands outermost: first at a left position, last at the others.
  if (!settings->GetTitleText().empty()) {
    texts.AddTitle(titlePosition, settings->GetTitleText());
  } else if (titleLines->GetCount() > 0) {
    const String all = titleLines->GetText();
    // The kind is judged on the whole text, not on the first line. A markup title stays out of
    // texts and is drawn separately below, which also keeps extraLines false.
    if (DetectCellTextKind(all, FEnableHTML) == ctkHtml && titlePosition != ppNone)
      markupTitle = all;
    else
      texts.AddTitle(titlePosition, titleLines->GetStrings(0));
  }
  // Lines 2 .. n of a plain multi-line title go below the first.
  const bool extraLines = settings->GetTitleText().empty() && markupTitle.empty() && titleLines->GetCount() > 1;

  HDC dc = canvas->GetHandle();
  canvas->GetBrush()->SetStyle(bsClear);
  SetBkMode(dc, TRANSPARENT);
  const Integer width = run.PageWidth, left = run.LeftMargin, right = run.RightMargin;
  // The x of a text at a position: left, right or centred.
  auto xOf = [&](TPrintPosition Position, const String& Text) {
    if (IsLeftPosition(Position)) return left;
    const Integer w = canvas->TextWidth(Text);
    // Width is measured with the font now on the canvas, so the header or footer font must be set
    // before xOf is called. With width 2100, right margin 100 and a text 300 wide, the right
    // position starts at 1680 and the centred one at 900, the latter without regard to margins.
    if (Position == ppTopRight || Position == ppBottomRight) return width - w - right - 20;
    return (width - w) / 2;
  };
  // Markup drawn in a box of 0.1 mm in the pixel mode with a font size; the answer is the
  // markup's height in pixels.
  auto drawMarkup = [&](TRect Box, Integer FontSize, bool FitHeight) {
    Integer height = 0;
    neoprint::DrawInDevicePixels(canvas, Box, [&](const TRect& Device) {
      canvas->GetFont()->SetSize(FontSize);
      THtmlDrawParams p;
      p.ACanvas = canvas;
      p.AText = markupTitle;
      p.ARect = Device;
      p.AImages = Grid->GetGridImages();
      p.APrint = true;
      p.AResFactor = run.ResolutionRatio;
      p.AURLColor = Grid->GetURLColor();
      p.APictureContainer = Grid->GetPictureContainer();
      p.APictureCache = GetImageCache();
      // For measuring, the box reaches 65535 pixels below its top, so the height passed in does
      // not limit the text. Without FitHeight the box is used as given and the answer stays 0.
      if (FitHeight) {
        p.ACheckHeight = true;
        p.ARect.bottom = p.ARect.top + 65535;
        DrawHtmlText(p);
        height = p.AYSize;
        return;
      }
      DrawHtmlText(p);
    });
    return height;
  };
  Integer result = 0;

  // Header.
  canvas->GetFont()->Assign(settings->GetHeaderFont());
  // Assign replaces the whole font, so the mapped height has to be set after it.
  canvas->GetFont()->SetHeight(MapFontHeight(settings->GetHeaderFont()->GetSize()));
  const Integer hs = run.HeaderSize;
  for (TPrintPosition position : {ppTopLeft, ppTopRight, ppTopCenter})
    canvas->TextOut(xOf(position, texts.Text[position]), -hs, texts.Text[position]);
  if (IsTopPosition(titlePosition) && extraLines) {
    const Integer lineHeight = canvas->TextHeight(u"gh");
    for (Integer i = 1; i < titleLines->GetCount(); ++i) {
      const String line = titleLines->GetStrings(i);
      canvas->TextOut(xOf(titlePosition, line), -hs - i * lineHeight, line);
    }
    result = (titleLines->GetCount() - 1) * lineHeight;
  }
  if (IsTopPosition(titlePosition) && !markupTitle.empty()) {
    const Integer size = settings->GetHeaderFont()->GetSize();
    // Only the left, right and top edges matter in this first pass; the one-unit height is a
    // placeholder for the measured one.
    const TRect box{left, -hs, width - right - 20, -hs - 1};
    const Integer pixels = drawMarkup(box, size, true);
    POINT extent[2] = {{0, 0}, {0, pixels}};
    // Converting two points and taking their difference cancels the origin of the mapping. Since y
    // runs upward the difference is negative: at 254 dots per inch 120 pixels give -120, and a box
    // starting at -100 ends at -220.
    DPtoLP(dc, extent, 2);
    drawMarkup(TRect{left, -hs, width - right - 20, -hs + (extent[1].y - extent[0].y)}, size, false);
    Integer ppi = GetDeviceCaps(dc, LOGPIXELSY);
    if (ppi <= 0) ppi = 96;
    result = static_cast<Integer>(Round(pixels * 96.0 / ppi));
  }

  // Footer.
  canvas->GetFont()->Assign(settings->GetFooterFont());
  canvas->GetFont()->SetHeight(MapFontHeight(settings->GetFooterFont()->GetSize()));
  // With y upward, each amount added to PageHeight moves the footer line up the page, and the
  // further title lines step down from it.
  const Integer footerY = run.PageHeight + run.FooterTextHeight + run.Gap + run.FooterSize;
  for (TPrintPosition position : {ppBottomLeft, ppBottomRight, ppBottomCenter})
    canvas->TextOut(xOf(position, texts.Text[position]), footerY, texts.Text[position]);
  if (IsBottomPosition(titlePosition) && extraLines) {
    const Integer lineHeight = canvas->TextHeight(u"gh");
    for (Integer i = 1; i < titleLines->GetCount(); ++i) {
      const String line = titleLines->GetStrings(i);
      canvas->TextOut(xOf(titlePosition, line), footerY - i * lineHeight, line);
    }
  }
  // No measuring pass here: the box height comes from the footer size alone, and the result is
  // left as it is.
  if (IsBottomPosition(titlePosition) && !markupTitle.empty())
    drawMarkup(
        TRect{left, run.PageHeight + PrintLength(settings->GetFooterSize()), width, run.PageHeight},
        settings->GetFooterFont()->GetSize(), false);

  run.FontScale = oldScale;
  return result;
}
