// TNeoStringGrid: check boxes and radio groups drawn in the seven control looks: frame controls
// (classic, flat), the grid's own glyphs (Neo, WinXP), the user's glyphs, the diamond look and the
// visual style's button parts.
#include <algorithm>

#include "lib/base/NeoXPVS.h"
#include "lib/grid/cells/NeoGridCheckGlyphs.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/rtl/Math.h"
#include "platform/win/UxTheme.h"

namespace {

// The visual style's "button" class of the grid's window while it is open.
class TButtonTheme {
public:
  // The entry points are looked up at run time and may be absent. All three must be there before
  // the class is opened; otherwise FTheme stays null and the object tests false. A grid without a
  // window passes a null handle, since asking GetHandle would create the window.
  explicit TButtonTheme(TNeoStringGrid* Grid) {
    if (NeoXPVS::OpenThemeData && NeoXPVS::CloseThemeData && NeoXPVS::DrawThemeBackground)
      FTheme = NeoXPVS::OpenThemeData(Grid->HandleAllocated() ? Grid->GetHandle() : nullptr, u"button");
  }
  ~TButtonTheme() {
    // A non-null FTheme implies that the constructor found CloseThemeData, so the pointer needs no
    // second test.
    if (FTheme) NeoXPVS::CloseThemeData(FTheme);
  }
  // Not copyable, because two owners would close the same theme handle twice.
  TButtonTheme(const TButtonTheme&) = delete;
  TButtonTheme& operator=(const TButtonTheme&) = delete;

  explicit operator bool() const { return FTheme != nullptr; }
  // The part's size in State; (0, 0) when the style does not tell.
  SIZE PartSize(TCanvas* Canvas, int Part, int State) const {
    // Stays (0, 0) when no theme is open or GetThemePartSize is absent; this entry point is not
    // among those the constructor requires.
    SIZE size{0, 0};
    if (FTheme && NeoXPVS::GetThemePartSize)
      NeoXPVS::GetThemePartSize(FTheme, Canvas->GetHandle(), Part, State, nullptr, TS_TRUE, &size);
    return size;
  }
  // Precondition: the theme is open. FTheme is not tested here, so callers check the object's bool
  // value first.
  void Draw(TCanvas* Canvas, int Part, int State, const TRect& R) const {
    RECT r = R;
    NeoXPVS::DrawThemeBackground(FTheme, Canvas->GetHandle(), Part, State, &r, nullptr);
  }

private:
  HTHEME FTheme = nullptr;
};

bool ThemedSystem(TNeoStringGrid* Grid) {
  // The entry point is tested before it is called; both the version 6 common controls and an
  // active visual style are needed.
  return Grid->GetIsComCtl6() && NeoXPVS::IsThemeActive && NeoXPVS::IsThemeActive();
}

// The look drawn for Style: csTheme is drawn as csClassic on an unthemed system.
TGridControlStyle DrawnLook(TNeoStringGrid* Grid, TGridControlStyle Style) {
  return Style == csTheme && !ThemedSystem(Grid) ? csClassic : Style;
}

// Bitmap at (X, Y), the colour of its bottom-left pixel transparent; the caller's bitmap keeps its
// own settings. Nothing for a missing or empty bitmap.
void DrawAutoTransparent(TCanvas* Canvas, TBitmap* Bitmap, Integer X, Integer Y) {
  if (!Bitmap || Bitmap->GetEmpty()) return;
  TBitmap glyph;
  glyph.Assign(Bitmap);
  glyph.SetTransparentMode(tmAuto);
  glyph.SetTransparent(true);
  Canvas->Draw(X, Y, &glyph);
}

// The bitmap is loaded on each call and freed on return, so nothing is shared between cells.
void DrawGlyphResource(TCanvas* Canvas, const Char* Name, Integer X, Integer Y) {
  TBitmap glyph;
  glyph.LoadFromResourceName(nullptr, Name);
  DrawAutoTransparent(Canvas, &glyph, X, Y);
}

void DrawFrameButton(TCanvas* Canvas, const TRect& R, UINT State) {
  RECT r = R;
  DrawFrameControl(Canvas->GetHandle(), &r, DFC_BUTTON, State);
}

// LineTo leaves out its end pixel: a line to x = R.right ends at R.right - 1. The callers'
// coordinates rely on this.
void Line(TCanvas* Canvas, TPoint From, TPoint To) {
  Canvas->MoveTo(From.x, From.y);
  Canvas->LineTo(To.x, To.y);
}

// The raised box of csMorvane and its two-pixel check (CS the check size).
void DrawMorvaneCheck(TCanvas* Canvas, TRect R, bool Checked, bool EnabledLook, TColor MarkColor, Integer CS) {
  Canvas->GetPen()->SetWidth(1);
  Canvas->GetBrush()->SetStyle(bsSolid);
  Canvas->GetBrush()->SetColor(EnabledLook ? clBtnFace : clBtnShadow);
  Canvas->GetPen()->SetColor(clBtnFace);
  Canvas->Rectangle(R);
  Canvas->GetPen()->SetColor(clBtnHighlight);
  // Light on the left and top, dark on the right and bottom, which makes the box look raised. The
  // right and bottom edges lie at right - 1 and bottom - 1, the last pixels Rectangle fills.
  Line(Canvas, {R.left, R.bottom - 1}, {R.left, R.top});
  Line(Canvas, {R.left, R.top}, {R.right, R.top});
  Canvas->GetPen()->SetColor(clBtnShadow);
  Line(Canvas, {R.right - 1, R.top}, {R.right - 1, R.bottom});
  Line(Canvas, {R.left, R.bottom - 1}, {R.right, R.bottom - 1});
  if (!Checked) return;
  Canvas->GetPen()->SetColor(EnabledLook ? MarkColor : TColor(0x808080));
  // The check sits one pixel higher than the box.
  R.top -= 1;
  // With R = (0, 0, 15, 15) and CS = 15, top is now -1 and bottom 14. The short strokes run down x
  // = 2 from y = 7 and x = 3 from y = 6, and the long ones rise from (2, 13) towards (13, 2) and
  // from (3, 13) towards (14, 2).
  R.bottom -= 1;
  Line(Canvas, {R.left + 2, R.top + 1 + CS / 2}, {R.left + 2, R.bottom - 1});
  Line(Canvas, {R.left + 3, R.top + CS / 2}, {R.left + 3, R.bottom - 2});
  Line(Canvas, {R.left + 2, R.bottom - 1}, {R.right - 2, R.top + 3});
  Line(Canvas, {R.left + 3, R.bottom - 1}, {R.right - 1, R.top + 3});
}

// The diamond is centred on (X + 8, Y + 8) and reaches 6 pixels each way, so it fits the 16 pixel
// button size DrawRadioGroup uses for this look.
void DrawMorvaneRadio(TCanvas* Canvas, Integer X, Integer Y, bool On, TColor MarkColor) {
  Canvas->GetPen()->SetWidth(1);
  Canvas->GetBrush()->SetStyle(bsSolid);
  Canvas->GetBrush()->SetColor(clBtnFace);
  Canvas->GetPen()->SetColor(clBtnFace);
  const TPoint left{X + 2, Y + 8}, top{X + 8, Y + 2}, right{X + 14, Y + 8}, bottom{X + 8, Y + 14};
  Canvas->Polygon({left, top, right, bottom});
  // Pressed in when on: dark upper-left edges, light lower-right ones.
  Canvas->GetPen()->SetColor(On ? TColor(0x808080) : clWhite);
  // The edges go round from corner to corner, so the pixel each line leaves out is the first one
  // of the next. The right corner thus gets the second colour and the left corner the first.
  Line(Canvas, left, top);
  Line(Canvas, top, right);
  Canvas->GetPen()->SetColor(On ? clWhite : TColor(0x808080));
  Line(Canvas, right, bottom);
  Line(Canvas, bottom, left);
  if (!On) return;
  Canvas->GetPen()->SetColor(MarkColor);
  Canvas->GetBrush()->SetColor(MarkColor);
  // The mark shares the diamond's centre and reaches 2 pixels each way, which leaves the edges
  // visible.
  Canvas->Polygon({{X + 6, Y + 8}, {X + 8, Y + 6}, {X + 10, Y + 8}, {X + 8, Y + 10}});
}

// A caption over what lies beneath: the buttons' drawing leaves the brush solid.
void CaptionOut(TCanvas* Canvas, Integer X, Integer Y, const String& Caption) {
  Canvas->GetBrush()->SetStyle(bsClear);
  Canvas->TextOut(X, Y, Caption);
}

bool IsBitmapLook(TGridControlStyle Look) { return Look == csWinXP || Look == csNeo || Look == csGlyph; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Check boxes
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::DrawCheckBox(TRect Rect, bool Checked, bool Enabled, bool Grayed, TGridControlStyle Style,
                                  bool IsTriState, TCheckBoxState TriState, TCanvas* Canvas) {
  if (Rect.right <= Rect.left || Rect.bottom <= Rect.top) return;
  TControlLook* look = GetControlLook();
  // Either look setting overrides Enabled, but for the drawing only.
  const bool enabledLook = look->GetNoDisabledCheckRadioLook() || look->GetCheckAlwaysActive() || Enabled;
  Style = DrawnLook(this, Style);
  // For a tri-state box TriState replaces the caller's Checked, while Grayed may come from either
  // source. cbGrayed leaves Checked false, and only the theme and frame control branches below
  // read Grayed.
  if (IsTriState) {
    Checked = TriState == cbChecked;
    Grayed = Grayed || TriState == cbGrayed;
  }
  // Rect lies in the cell as the grid placed it (mirrored already, right to left); on the footer
  // panel it is widened at both sides.
  if (UseRightToLeftAlignment() && !St().MirrorsCells()) InflateRect(&Rect, St().FXYOffset.x, 0);
  TCanvas* canvas = Canvas ? Canvas : GetCanvas();
  switch (Style) {
    case csWinXP:
    case csNeo:
      // Drawn at the bitmap's own size from the top left of Rect; the right and bottom of Rect
      // play no part.
      DrawGlyphResource(canvas, NeoGridCheckGlyphs[NeoGridCheckGlyphIndex(Style == csNeo, Checked, enabledLook)],
                        Rect.left, Rect.top);
      break;
    case csMorvane:
      DrawMorvaneCheck(canvas, Rect, Checked, enabledLook, look->GetColor(), look->GetCheckSize());
      break;
    case csGlyph:
      DrawAutoTransparent(canvas, Checked ? look->GetCheckedGlyph() : look->GetUnCheckedGlyph(), Rect.left,
                          Rect.top);
      break;
    case csTheme: {
      TButtonTheme theme(this);
      // A style can be active and its class still fail to open; then nothing is drawn.
      if (!theme) break;
      // The size is asked for one state and used for them all, so the box keeps its size when its
      // state changes.
      const SIZE size = theme.PartSize(canvas, BP_CHECKBOX, CBS_CHECKEDNORMAL);
      const TRect box{Rect.left, Rect.top, Rect.left + size.cx, Rect.top + size.cy};
      // Grayed is tested first and wins over Checked.
      const int state = Grayed    ? (enabledLook ? CBS_MIXEDNORMAL : CBS_MIXEDDISABLED)
                        : Checked ? (enabledLook ? CBS_CHECKEDNORMAL : CBS_CHECKEDDISABLED)
                                  : (enabledLook ? CBS_UNCHECKEDNORMAL : CBS_UNCHECKEDDISABLED);
      theme.Draw(canvas, BP_CHECKBOX, state, box);
      break;
    }
    case csClassic:
    case csFlat: {
      // Check size 14 at scale 1.5 gives 21; in a Rect 60 wide the box starts (60 - 21) / 2 = 19
      // from the left. In a Rect smaller than the box the offset is negative and the box reaches
      // past the edges.
      const auto size = static_cast<Integer>(Round(look->GetCheckSize() * St().FDPIScale));
      const Integer left = Rect.left + (Rect.right - Rect.left - size) / 2;
      const Integer top = Rect.top + (Rect.bottom - Rect.top - size) / 2;
      UINT state = DFCS_BUTTONCHECK;
      if (Checked) state |= DFCS_CHECKED;
      // DFCS_BUTTONCHECK is zero, so adding DFCS_BUTTON3STATE selects the three-state button
      // instead of mixing two kinds; DFCS_CHECKED with it gives the grayed mark.
      if (Grayed) state |= DFCS_BUTTON3STATE | DFCS_CHECKED;
      if (Style == csFlat) state |= DFCS_FLAT;
      if (!enabledLook) state |= DFCS_INACTIVE;
      DrawFrameButton(canvas, TRect{left, top, left + size, top + size}, state);
      break;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Radio groups
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::DrawRadioGroup(TCanvas* Canvas, TRect Rect, Integer Count, Integer ItemIndex, bool Horizontal,
                                    bool Disabled, TStrings* Captions, bool Selected, Integer Col, Integer Row,
                                    TGridControlStyle Style, Double Scale, bool Upward) {
  if (!Canvas || Count <= 0 || Rect.right <= Rect.left || Rect.bottom <= Rect.top) return;
  TControlLook* look = GetControlLook();
  if (look->GetNoDisabledCheckRadioLook() || look->GetRadioAlwaysActive()) Disabled = false;
  const Integer step = Upward ? -1 : 1;
  const Integer radioSize = look->GetRadioSize();
  // Compares by the order of the enumerators, so reordering TGridControlStyle changes which looks
  // take 16. The value only feeds lineHeight.
  const Integer size = look->GetControlStyle() >= csWinXP ? 16 : radioSize;
  const TGridControlStyle drawn = DrawnLook(this, Style);
  const TButtonTheme theme(this);
  // C: the drawn look's button size.
  Integer c = 16;
  if (drawn == csClassic || drawn == csFlat) c = radioSize;
  if (drawn == csTheme) c = theme.PartSize(Canvas, BP_RADIOBUTTON, RBS_CHECKEDNORMAL).cx;
  const Integer width = Rect.right - Rect.left, height = Rect.bottom - Rect.top;
  // How far right of the button a caption starts, by look.
  Integer captionGap = 16;
  if (drawn == csClassic || drawn == csFlat) captionGap = static_cast<Integer>(Round(Scale * radioSize));
  if (drawn == csTheme) captionGap = c;
  // Added to y, so 1 lowers the caption and -2 raises it.
  const Integer captionLift = IsBitmapLook(drawn) ? 1 : -2;
  const String cellText = Captions ? GetCellEx(Col, Row) : String();
  // The letters g and h cover descender and ascender, so a line holds the taller of text and
  // button.
  const Integer lineHeight = std::max(size, Canvas->TextHeight(u"gh"));

  // Total width of the captions drawn so far; used by the horizontal layout only.
  Integer offset = 0;
  for (Integer r = 1; r <= Count; ++r) {
    String caption;
    bool on = false;
    if (Captions) {
      if (Selected && IsSelectionShown()) Canvas->GetFont()->SetColor(GetSelectionTextColor());
      // Count may exceed the number of captions; the buttons left over get an empty one.
      if (r - 1 < Captions->GetCount()) caption = Captions->GetStrings(r - 1);
      // Without an index the cell's text selects the button. Equal captions are then all on, and
      // an empty caption matches an empty cell.
      if (ItemIndex == -1) on = caption == cellText;
    }
    // ItemIndex counts from 0 and r from 1; -1 matches no r here.
    if (r == ItemIndex + 1) on = true;

    Integer x = 0, y = 0;
    if (Horizontal) {
      // Gives 2, 18, 34 and so on, before the caption widths are added. With Rect.left = 0 and a
      // first caption 30 wide, button 1 is at 2, its caption at 18, and button 2 at 18 + 30 = 48,
      // where that caption ends.
      Integer position = 16 * r - 14;
      if (drawn == csClassic || drawn == csFlat) position = (r - 1) * radioSize + 2;
      if (drawn == csTheme) position = (r - 1) * c + 2;
      x = Rect.left + offset + position;
      y = Rect.top + (height - c) / 2;
      // The first caption goes before its button. In a bitmap look with position 2 and width 30, x
      // drops to -14, the caption lands at 2, and the button at -14 + 30 + 16 = 32. Other looks
      // add 2 more pixels between them.
      const bool captionFirst = look->GetRadioRange() && r == 1;
      if (captionFirst) x -= captionGap;
      CaptionOut(Canvas, x + captionGap, y + captionLift, caption);
      // Must follow the caption's drawing and precede the next line, which needs the first
      // caption's width in offset.
      offset += Canvas->TextWidth(caption);
      if (captionFirst) x += offset + (IsBitmapLook(drawn) ? 16 : captionGap + 2);
    } else {
      // With Rect.top = 100 and lines of 16, the buttons lie at 102, 118, 134, or with Upward at
      // 102, 86, 70.
      y = Rect.top + (r - 1) * lineHeight * step + 2;
      if (!caption.empty()) {
        x = Rect.left + 2;
        Integer captionX = Rect.left + 18;
        if (drawn == csClassic || drawn == csFlat) captionX = x + static_cast<Integer>(Round(Scale * (radioSize + 4)));
        if (drawn == csMorvane) captionX = Rect.left + 20;
        if (drawn == csTheme) captionX = Rect.left + c + 4;
        CaptionOut(Canvas, captionX, y + captionLift, caption);
      } else {
        // A button without a caption is centred across Rect.
        x = Rect.left + (width - c) / 2;
      }
    }

    switch (drawn) {
      case csClassic:
      case csFlat: {
        // csFlat is 2 larger before scaling: radio size 10 at scale 1.5 gives 18, against 15 for
        // csClassic.
        const auto side = static_cast<Integer>(Round(Scale * (drawn == csFlat ? radioSize + 2 : radioSize)));
        UINT state = DFCS_BUTTONRADIO;
        if (look->GetControlStyle() == csFlat) state |= DFCS_FLAT;
        if (Disabled) state |= DFCS_INACTIVE;
        if (on) state |= DFCS_CHECKED;
        DrawFrameButton(Canvas, TRect{x, y, x + side, y + side}, state);
        break;
      }
      case csMorvane:
        DrawMorvaneRadio(Canvas, x, y, on, look->GetColor());
        break;
      case csTheme: {
        const int state = on ? (Disabled ? RBS_CHECKEDDISABLED : RBS_CHECKEDNORMAL)
                             : (Disabled ? RBS_UNCHECKEDDISABLED : RBS_UNCHECKEDNORMAL);
        // The theme may have failed to open, and Draw does not test for that.
        if (theme) theme.Draw(Canvas, BP_RADIOBUTTON, state, TRect{x, y, x + c, y + c});
        break;
      }
      case csWinXP:
      case csNeo:
      case csGlyph: {
        const TGridControlStyle source = look->GetControlStyle();
        if (source == csGlyph)
          DrawAutoTransparent(Canvas, on ? look->GetRadioOnGlyph() : look->GetRadioOffGlyph(), x, y);
        else
          DrawGlyphResource(Canvas, NeoGridRadioGlyphs[NeoGridCheckGlyphIndex(source == csNeo, on, !Disabled)], x, y);
        break;
      }
    }
  }
}
