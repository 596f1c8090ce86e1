#pragma once
// Painting routines for cell decorations: stepped gradients, faced areas and the tab-shaped outline
// of the selection styles. Colours are BGR TColor values; clNone means no colour; system colours
// are resolved before blending.
#include <algorithm>
#include <array>
#include <span>

#include "platform/ui/Graphics.h"

class TControl;
class TWinControl;
struct BLENDFUNCTION;

// The parts of R outside Hole: above, below, left and right of it (empty where there is none); R
// itself when Hole does not meet it.
inline std::array<TRect, 4> PartsOutside(const TRect& R, const TRect& Hole) {
  const TRect h{std::max(R.left, Hole.left), std::max(R.top, Hole.top), std::min(R.right, Hole.right),
                std::min(R.bottom, Hole.bottom)};
  if (h.right <= h.left || h.bottom <= h.top) return {R, TRect{}, TRect{}, TRect{}};
  return {TRect{R.left, R.top, R.right, h.top}, TRect{R.left, h.bottom, R.right, R.bottom},
          TRect{R.left, h.top, h.left, h.bottom}, TRect{h.right, h.top, R.right, h.bottom}};
}

// Calls Paint with each of a few rectangles, none empty and none overlapping another, that together
// cover the part of R outside every one of Holes: painting them paints nothing the holes' own
// painting covers, without a clip region.
template <class F>
void ForEachPartOutside(const TRect& R, std::span<const TRect> Holes, F&& Paint) {
  if (R.right <= R.left || R.bottom <= R.top) return;
  if (Holes.empty()) {
    Paint(R);
    return;
  }
  for (const TRect& part : PartsOutside(R, Holes.front())) ForEachPartOutside(part, Holes.subspan(1), Paint);
}

// A stepped gradient over Rect from ColorFrom to ColorTo (left to right when Horizontal, else top
// to bottom). Either colour clNone: the rectangle plainly in the other one. With Within, only the
// gradient's part inside it is painted (what other drawing covers is left out). The canvas brush
// is left solid in the last colour filled.
void PaintGradientRect(TCanvas* Canvas, TColor ColorFrom, TColor ColorTo, bool Horizontal, TRect Rect, Integer Steps,
                       const TRect* Within = nullptr);

// Fills Rect (when Fill and Color is set) plainly, with a 128-step gradient Color -> ColorTo, or,
// with a mirror colour, Color -> ColorTo over the first half and MirrorFrom -> MirrorTo over the
// second; then the border: none for clNone, the left and right lines only, or a frame. The fill
// stays inside the border; with Within, fill and border stay inside that too.
void PaintFacedRect(TCanvas* Canvas, TRect Rect, TColor Color, bool Fill, bool VerticalLinesOnly, TColor BorderColor,
                    bool Horizontal, TColor MirrorFrom, TColor MirrorTo, TColor ColorTo,
                    const TRect* Within = nullptr);

// The outline of a tab or of a selected cell with curved corners. Kind: 0 both sides curved,
// 1 the left only, 2 the right only, 3 neither. The inside is filled with Color, a 16-step gradient
// to ColorTo, or that gradient over the upper half and MirrorFrom -> MirrorTo over the lower half.
void PaintTabShape(TCanvas* Canvas, TColor Color, TColor ColorTo, Integer Kind, TRect Rect, TColor InnerLowerColor,
                   TColor CornerColor, TColor OuterColor, TColor InnerUpperColor, TColor BorderColor, TColor MirrorTo,
                   TColor MirrorFrom);

// The figures PaintCellShape draws.
enum TCellShape {
  csRectangle, csCircle, csTriangleLeft, csTriangleRight, csTriangleUp, csTriangleDown, csDiamond, csLineVert,
  csLineHorz, csRoundRect, csEllips, csSquare, csRoundSquare, csStar, csArrowUp, csArrowDown, csArrowLeft,
  csArrowRight, csHalfStar
};

// The colour at Value between First and Last: each component From + N((To - From) / (Last - First) x
// Value). ColorTo clNone, or First equal to Last, gives ColorFrom.
TColor BlendStepColor(TColor ColorFrom, TColor ColorTo, Integer First, Integer Value, Integer Last);

// Each RGB component halved.
TColor HalveColor(TColor Color);

// Color1 blended into Color2 by Percent: each RGB component Round(Percent / 100 x c1 + (1 - Percent /
// 100) x c2). Percent 100 or more gives Color1; 0 or less, or Color1 clNone, gives Color2; Color2
// clNone gives Color1.
TColor MixColors(TColor Color1, TColor Color2, Integer Percent);

// How far two colours stand apart as sRGB contrast ratios are reckoned: (L1 + 0.05) / (L2 + 0.05)
// of their relative luminances, the lighter over the darker; 1 for equal colours, 21 for black and
// white. A graphic stands out from its background at 3 or more. System colours are resolved.
Double ContrastRatio(TColor Color1, TColor Color2);

// The selection colour of a cell: mixed into the cell's own colour by Percent when Mixer is on,
// else the selection colour itself.
TColor MixSelectionColor(TColor SelectionColor, TColor CellColor, bool Mixer, Integer Percent);

// Each RGB component c becomes N(c x Percent / 100 + c), kept within 0..255.
TColor ShiftColorPercent(TColor Color, Integer Percent);

// Rect filled with Color (nothing for clNone or an empty rect).
void FillRectColor(TCanvas* Canvas, TRect Rect, TColor Color);

// A filled triangle pointing down, 6 pixels wide and 3 high, its top-left corner at X, Y.
void PaintDropTriangle(TCanvas* Canvas, Integer X, Integer Y, TColor Color);

// Inside Rect shrunk by 2: a bar from the horizontal centre, N(half width x Value / Maximum) wide,
// rightwards in PositiveColor or leftwards in NegativeColor, Value limited to +-Maximum; with
// ShowText the value centred on a transparent background. A Maximum of 0 or less paints nothing.
void PaintBalanceBar(TCanvas* Canvas, TRect Rect, Integer Value, TColor PositiveColor, TColor NegativeColor,
                     bool ShowText, Integer Maximum);

// A grey circle in Rect, a radius straight up and one Percentage x 2 pi from it (clockwise when
// FloodUp, else anticlockwise), and the sector between them flood-filled in Color.
void PaintPieChart(TCanvas* Canvas, TRect Rect, TColor Color, bool FloodUp, Integer Percentage);

// One figure of Width x Height centred in Rect; circles and squares use the smaller of the two for
// both; stars have ten points at steps of pi / 5.
void PaintCellShape(TCanvas* Canvas, TRect Rect, TColor PenColor, TColor BrushColor, TCellShape Shape, Integer Width,
                    Integer Height);

// The scale of a control's pixels: the pixels per inch of the monitor of the control's form divided
// by 96 when that form is scaled, else 1 (also for a control on no form).
Single ControlDpiScale(TControl* Control);

// A progress bar with its text inside Rect less the margins: the part (Value - Minimum) x 100 /
// (Maximum - Minimum) per cent (limited to 0..100; 0 for an empty range) filled with Color from the
// left, the rest with BackgroundColor, framed in BorderColor unless clNone. The text, centred, is
// the percentage with "%" when Format is empty, else Format applied to Value / Divisor (as an
// integer when Format has a d or u conversion, else as a float; a Divisor of 0 divides by 1); it
// is drawn in TextColor over the filled part and in TextColorBack over the rest. ShowAsFraction is
// kept for callers and changes nothing.
void PaintProgressCell(TCanvas* Canvas, TRect Rect, TColor Color, bool ShowAsFraction, TColor BorderColor,
                       const String& Format, Double Divisor, Double Minimum, Double Maximum, Double Value,
                       Integer MarginX, Integer MarginY, TColor TextColor, TColor TextColorBack, TColor BackgroundColor);

// What a level progress bar looks like: a colour pair (colour, lighter gradient colour) per level,
// the two percentages where the level changes, and the bar's options.
struct TLevelProgressSettings {
  TColor Level0Color = clLime;
  TColor Level0ColorTo = 0xE1FFE1;
  TColor Level1Color = clYellow;
  TColor Level1ColorTo = 0xCAFFFF;
  TColor Level2Color = 0x53A9FF;
  TColor Level2ColorTo = 0xA8D3FF;
  TColor Level3Color = clRed;
  TColor Level3ColorTo = 0xCACAFF;
  Integer Level1Perc = 70;
  Integer Level2Perc = 90;
  bool ShowBorder = false;
  TColor BorderColor = clBlack;
  bool Stacked = false;
  bool ShowPercentage = true;
  bool CompletionSmooth = true;
  bool ShowGradient = true;
  TFont* Font = nullptr;  // the canvas font when none
  TColor CompleteFontColor = clBlue;
  Integer Steps = 11;
  TColor UnCompleteColor = clWindow;
};

// A progress bar over Rect (framed in BorderColor with ShowBorder) filled Percent (0..100) from the
// left on UnCompleteColor: in level 0's colours below Level1Perc, level 1's below Level2Perc, level
// 2's below 100 and level 3's at 100; Stacked shows each level's share in its own colours instead.
// ShowGradient shades each part from its ColorTo at the top to its colour at the bottom; without
// CompletionSmooth the bar grows in Steps whole blocks with a one-pixel gap after each; with
// ShowPercentage the value and "%" are centred in CompleteFontColor.
void PaintLevelProgressBar(TCanvas* Canvas, TRect Rect, Integer Percent, const TLevelProgressSettings& Settings);

// A red zig-zag line (pen width 2, 3-pixel steps) under the characters Start .. Start + Length - 1
// (from 0) of Text drawn in Rect, placed where a hidden word-wrapping edit of Rect's size on Owner
// with the canvas font puts them, Offset (the line height) below the top of their row. Nothing
// without an owner or for characters outside the text.
void PaintSpellErrorWave(TWinControl* Owner, TCanvas* Canvas, const String& Text, Integer Length, Integer Start,
                         Integer Offset, TRect Rect);

// Bitmap at Rect's top-left scaled by Factor (sides N(side x Factor)); at Factor 1 drawn with its
// top-left pixel's colour transparent, else first laid on Background with that colour transparent
// and then stretched. The caller's bitmap is left as it was.
void DrawBitmapScaled(TCanvas* Canvas, TBitmap* Bitmap, TColor Background, Single Factor, TRect Rect);
// The program's bitmap resource ResourceName drawn with DrawBitmapScaled; nothing when it is missing.
void DrawResourceBitmap(TCanvas* Canvas, TColor Background, TRect Rect, Single Factor, const String& ResourceName);
// A 32-bit premultiplied bitmap blended by its alpha at X, Y (constant alpha 255); any other bitmap
// drawn plainly.
void DrawBitmapAlpha(TCanvas* Canvas, Integer X, Integer Y, TBitmap* Bitmap);

// The brush and pen colours of a custom-coloured button in one state.
struct TButtonLookColors {
  TColor Brush = clBtnFace;
  TColor Pen = clBtnShadow;
};
// The colours of a custom-coloured button per state (normal, hot, down, disabled).
struct TButtonLook {
  TButtonLookColors States[4];
};
// How the button routines draw: 0 themed, 1 classic frame control, 2 flat frame control, 3 the
// colours of the look. States: 0 normal, 1 hot, 2 down, 3 disabled. Themed drawing opens the
// theme on ThemeOwner's window; without an active theme the classic look is drawn.
enum TButtonPaintMode { bpmThemed, bpmClassic, bpmFlat, bpmCustom };

// Part and state of the visual-style class ThemeClass drawn over R, the theme opened on Owner's
// window; false when no theme could be opened (the caller draws the classic look).
bool PaintThemePart(TCanvas* Canvas, TWinControl* Owner, const Char* ThemeClass, Integer Part, Integer PartState,
                    const TRect& R);
// The drop-down button at the right edge of Rect, N(Scale x 16) wide.
void PaintComboButtonPart(TCanvas* Canvas, TWinControl* ThemeOwner, TRect Rect, Single Scale, const TButtonLook& Look,
                          Integer State, Integer Mode);
// A push button over Rect with Caption centred in one line in Rect less 4 pixels at the top and 3
// at the bottom; Prefix shows "&x" as an underlined x, else ampersands are plain text.
void PaintThemedButton(TCanvas* Canvas, TWinControl* ThemeOwner, TRect Rect, const String& Caption, bool Prefix,
                       const TButtonLook& Look, Integer State, Integer Mode);
// Up and down buttons at the right edge of Rect, N(Scale x 15) wide, split at the vertical middle.
void PaintSpinButtonPart(TCanvas* Canvas, TWinControl* ThemeOwner, TRect Rect, Single Scale, const TButtonLook& Look,
                         Integer State, Integer Mode);

// UpdateLayeredWindow and SetLayeredWindowAttributes looked up in "user32.dll" at each call:
// their answer, or false when the module or the function is missing (nothing is drawn then).
bool DynUpdateLayeredWindow(HWND Handle, HDC DestDC, POINT* DestPoint, SIZE* Size, HDC SourceDC, POINT* SourcePoint,
                            COLORREF Key, BLENDFUNCTION* Blend, DWORD Flags);
bool DynSetLayeredWindowAttributes(HWND Handle, COLORREF Key, BYTE Alpha, DWORD Flags);
