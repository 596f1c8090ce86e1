// TNeoStringGrid: the push buttons, bitmap buttons and expand chevrons the content painter draws
// in cells, and text turned by the cell's angle.
#include <algorithm>
#include <cmath>
#include <vector>

#include "lib/grid/cells/NeoCellGraphic.h"
#include "lib/grid/cells/NeoCellPaintContext.h"
#include "lib/grid/cells/NeoStringGridCellsInternal.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/core/NeoSortSettings.h"
#include "lib/grid/io/NeoGridTextPlacement.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/gridutil/NeoGridUtilPaint.h"
#include "lib/gridutil/NeoGridUtilText.h"
#include "platform/rtl/Math.h"
#include "platform/ui/Themes.h"
#include "platform/win/UxTheme.h"
#include "platform/win/WinGdi.h"
#include "platform/win/WinUser.h"

// The order Background, Hover, Selected, Disabled must match the states 0 to 3 that
// PaintContentButton works out, since the state is used as an index into these colours.
TButtonLook TonesButtonLook(const TColorTones& Tones) {
  TButtonLook look;
  const TColorTone* tones[4] = {&Tones.Background, &Tones.Hover, &Tones.Selected, &Tones.Disabled};
  for (Integer i = 0; i < 4; ++i) look.States[i] = TButtonLookColors{tones[i]->BrushColor, tones[i]->BorderColor};
  return look;
}

// The first match decides: a flat grid with a background tone gives custom painting even when
// FlatButton is set. After that FlatButton beats the theme, and the classic look is left for when
// no theme is active.
Integer CellButtonPaintMode(bool FlatButton, bool FlatGrid, const TColorTones& Tones) {
  if (FlatGrid && Tones.Background.BrushColor != clNone) return bpmCustom;
  return FlatButton ? bpmFlat : ThemeActive() ? bpmThemed : bpmClassic;
}

namespace {

// The button's offset in its cell as it is packed: each part within 0 .. 65535.
Double PackedOffset(Integer X, Integer Y) {
  // Without the clamp a negative or large offset would spill into the other half of the packed
  // value.
  const auto part = [](Integer V) { return static_cast<Cardinal>(std::clamp(V, 0, 0xFFFF)); };
  // X sits in the low 16 bits and Y in the high 16: 5 and 3 pack to 3 * 65536 + 5 = 196613. A
  // Double holds every 32-bit value exactly, so both parts can be recovered.
  return static_cast<Double>(part(X) | (part(Y) << 16));
}

// Sets the device background colour for one button and puts the old one back.
class TBkColorScope {
public:
  // SetBkColor returns the colour it replaces, so one call both sets the new colour and saves the
  // old one.
  TBkColorScope(HDC DC, COLORREF Color) : FDC(DC), FOld(SetBkColor(DC, Color)) {}
  ~TBkColorScope() { SetBkColor(FDC, FOld); }
  // A copy would put the old colour back a second time, possibly in the middle of another button.
  TBkColorScope(const TBkColorScope&) = delete;
  TBkColorScope& operator=(const TBkColorScope&) = delete;

private:
  HDC FDC;
  COLORREF FOld;
};

}  // namespace

// Works out one state number, paints the face from it, then lays the glyph, chevron or caption on
// top. IR is a copy: it shrinks and shifts as the parts are placed.
void TNeoStringGrid::TState::PaintContentButton(TCellPaintContext& C, TCellGraphic* G, const TRect& R, TRect IR) {
  TCanvas* canvas = C.Canvas;
  TControlLook* look = Grid->GetControlLook();
  const TCellType kind = G->GetCellType();
  // The chevron ignores the graphic's alignment: it takes a 13 by 13 square in the top-right
  // corner of the content.
  if (kind == ctExpand) IR = TRect{R.right - 13, R.top, R.right, R.top + 13};
  // Where the button lies in its cell: the press finds it there (GetCellButtonRect).
  if (kind != ctExpand) G->SetCellValue(PackedOffset(IR.left - C.CellRect.left, IR.top - C.CellRect.top));
  const String caption = G->GetCellText();
  // Lasts until the method returns, the early returns for a chevron and an empty caption included.
  TBkColorScope background(canvas->GetHandle(), ColorToRGB(clBtnFace));

  bool editable = true;
  // With NoDisabledButtonLook set the grid is not asked, editable stays true and the disabled
  // state cannot come up.
  if (!look->GetNoDisabledButtonLook()) Grid->CanEditCell(C.RealCol, C.Row, editable);
  const Integer mode = CellButtonPaintMode(look->GetFlatButton(), Grid->GetFlat(), FColorTones);
  // Pressed beats hover. The disabled state below then overrides both, except for a chevron, which
  // stays usable in a cell that cannot be edited.
  Integer state = G->GetCellBoolean() ? 2 : GetHoverButton() == TPoint{C.RealCol, C.Row} ? 1 : 0;
  if (!editable && kind != ctExpand) state = 3;

  const bool styled = FUseStyleServices && IsCustomVclStyleActive(StyleServices(), false);
  TColor fontColor = canvas->GetFont()->GetColor();
  if (styled) {
    // In the order of the state numbers: normal, hot, pressed, disabled.
    static constexpr TThemedButton faces[4] = {tbPushButtonNormal, tbPushButtonHot, tbPushButtonPressed,
                                                tbPushButtonDisabled};
    const TThemedElementDetails details = StyleServices()->GetElementDetails(faces[state]);
    StyleServices()->DrawElement(canvas->GetHandle(), details, IR);
    // The grid's font colour is the starting value before the style is asked for its own text
    // colour.
    fontColor = Grid->GetFont()->GetColor();
    StyleServices()->GetElementColor(details, ecTextColor, fontColor);
  } else {
    PaintThemedButton(canvas, Grid, IR, String(), look->GetButtonPrefix(), TonesButtonLook(FColorTones), state, mode);
    // Only custom painting takes its text colour from the tones; the other modes keep the font
    // colour the canvas came with.
    if (mode == bpmCustom) {
      const TColorTone* tones[4] = {&FColorTones.Background, &FColorTones.Hover, &FColorTones.Selected,
                                    &FColorTones.Disabled};
      fontColor = tones[state]->TextColor;
    }
  }
  // Comes after the face is painted, so only the content moves by a pixel and looks pushed in.
  if (state == 2) OffsetRect(&IR, 1, 1);

  if (kind == ctBitButton) {
    auto* glyph = dynamic_cast<TBitmap*>(G->GetCellBitmap());
    if (glyph && !glyph->GetEmpty()) {
      // Centres the glyph: 16 pixels in a button 20 high leave a margin of 2. A glyph as high as
      // the button or higher gives less than 1 and starts 3 pixels down instead.
      Integer margin = (IR.bottom - IR.top - glyph->GetHeight()) / 2;
      if (margin < 1) margin = 3;
      glyph->SetTransparentMode(tmAuto);
      glyph->SetTransparent(true);
      // Beside a caption, or when the button is no wider than the glyph, the glyph stands at the
      // left; alone in a wider button it is centred. Moving IR.left keeps the caption in the room
      // that remains.
      if (!caption.empty() || IR.right - IR.left <= glyph->GetWidth()) {
        canvas->Draw(IR.left + 3, IR.top + margin, glyph);
        IR.left += glyph->GetWidth() + 4;
      } else {
        canvas->Draw(IR.left + (IR.right - IR.left - glyph->GetWidth()) / 2, IR.top + margin, glyph);
      }
    }
  }

  if (kind == ctExpand) {
    const bool expanded = CellExpanded(G);
    canvas->GetPen()->SetColor(clBlack);
    canvas->GetPen()->SetWidth(1);
    // Contracted the chevron points down, expanded it points up. A polyline leaves out its last
    // pixel, so the right arm is given one step further than the left to come out equally long.
    const Integer right = IR.right, top = IR.top;
    if (!expanded)
      canvas->Polyline({{right - 10, top + 5}, {right - 7, top + 8}, {right - 3, top + 4}});
    else
      canvas->Polyline({{right - 10, top + 8}, {right - 7, top + 5}, {right - 3, top + 9}});
    return;
  }
  if (caption.empty()) return;
  IR.left += 1;
  const TRect text = IR;
  UINT format = DT_CENTER | DT_END_ELLIPSIS;
  // DrawText centres vertically only with DT_SINGLELINE, so a caption with a carriage return
  // starts at the top and wraps instead.
  format |= caption.find(u'\r') != String::npos ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER;
  // Without ButtonPrefix an ampersand is drawn as it stands and does not underline the next
  // letter.
  if (!look->GetButtonPrefix()) format |= DT_NOPREFIX;
  canvas->GetBrush()->SetStyle(bsClear);
  canvas->GetFont()->SetColor(fontColor);
  SetBkMode(canvas->GetHandle(), TRANSPARENT);
  RECT r = text;
  DrawTextW(canvas->GetHandle(), caption.c_str(), static_cast<int>(caption.size()), &r, format);
}

// Text turned by CellAngle degrees; at +-90 degrees a text of several lines stands line beside line.
void TNeoStringGrid::TState::PaintContentRotated(TCellPaintContext& C, TCellGraphic* G, TRect R, const TRect& IR,
                                         TVAlignment TextVAlign) {
  TCanvas* canvas = C.Canvas;
  const Integer angle = G->GetCellAngle();
  // The C++ remainder keeps the sign, so adding 360 is needed to bring negative angles into 0 ..
  // 359: -90 becomes 270, and 450 becomes 90.
  const Integer turned = ((angle % 360) + 360) % 360;
  String text = Grid->GetFormattedCell(C.RealCol, C.Row);
  // Upright lines stand side by side at 90 degrees either way (-90 is kept as 270).
  const bool multi = (turned == 90 || turned == 270) && TextLineCount(text, FMultilineCells || C.WordWrap) > 1;
  std::vector<String> lines;
  if (multi) {
    // The loop relies on TakeFirstLine shortening rest on every call.
    String rest = text, line;
    while (!rest.empty()) {
      TakeFirstLine(rest, true, line);
      lines.push_back(line);
    }
  } else {
    lines.push_back(text);
  }

  // Measured upright, then drawn turned.
  TRect start = R;
  TSize size{};
  // Several lines are measured by the widest one, so the place fits them all.
  Grid->PlaceRotatedText(start, size, TextVAlign, C.HAlign, multi ? WidestLine(canvas, text) : text, turned);
  // A turned text taller than its cell (a font zoomed past the row's height) is centred on it: the
  // box's blank edges go first, rather than the text's whole foot being cut off at the bottom.
  const TRotatedExtents box = RotatedTextExtents(size.cx, size.cy, turned);
  if (!multi && TextVAlign != vtaCenter && box.A + box.B > R.bottom - R.top - 4) {
    // The first placement has already changed start, so it is set back to the whole cell before
    // the second attempt.
    start = R;
    Grid->PlaceRotatedText(start, size, vtaCenter, C.HAlign, text, turned);
  }
  TFont* font = canvas->GetFont();
  const Integer oldOrientation = font->GetOrientation();
  // Font orientation counts in tenths of a degree: 90 degrees is 900.
  font->SetOrientation(angle * 10);
  const Integer lineHeight = size.cy;
  const Integer total = lineHeight * static_cast<Integer>(lines.size());
  // Lines stand side by side: rightwards when the text reads upwards, leftwards when downwards.
  const Integer step = turned == 270 ? -lineHeight : lineHeight;
  if (multi) {
    if (turned == 90) {
      // Moves the first line so that the block as a whole is centred: three lines of 16 make 48,
      // the first goes 16 to the left and the others follow at 0 and +16.
      if (C.HAlign == taCenter) start.left -= (total - lineHeight) / 2;
      else if (C.HAlign == taRightJustify) start.left = start.right - total;
    } else {
      // Here lines run leftwards, so the first must start at the right end of the block. Three
      // lines of 16 shift it by 16 when centred and by 32 when left-justified, which puts the last
      // line at the original left.
      if (C.HAlign == taCenter) start.left += (total - lineHeight) / 2;
      else if (C.HAlign == taLeftJustify) start.left += total - lineHeight;
    }
  }
  // The turned text is placed by its top-left reference point, whatever alignment the device
  // context came with.
  const UINT oldAlign = SetTextAlign(canvas->GetHandle(), TA_TOP | TA_LEFT);
  // R is from here on only the clipping rectangle for TextRect; the text's position was fixed
  // above.
  InflateRect(&R, -1, -1);
  canvas->GetBrush()->SetStyle(bsClear);
  Integer x = start.left;
  for (const String& line : lines) {
    canvas->TextRect(R, x, start.top, line);
    x += step;
  }
  SetTextAlign(canvas->GetHandle(), oldAlign);
  // Must be undone here: the canvas state that PaintCellContent keeps covers the font's colour but
  // not its orientation.
  font->SetOrientation(oldOrientation);

  if (HasSortIndicator(C.RealCol, C.Row)) {
    const Integer place = Grid->GetSortIndexes()->FindIndex(C.RealCol);
    // A sort place of 0 or below always gets its indicator; the columns further down the sort
    // order get one only when IndexShow is on.
    if (place < 1 || Grid->GetSortSettings()->GetIndexShow()) DrawSortIndicator(canvas, C.RealCol, SortIndicatorX(C, IR.right - 10), IR.top + 8);
  }
}
