// The 27 style presets checked field by field from two starting states, the App colour of the
// newest presets, the styler entry points, the Office theme, the XP colour schemes and the flat
// look of colour tones.
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoSortSettings.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"

namespace grid_styles_test {

// Everything a preset may write, by name.
using TSnapshot = std::map<std::string, TColor>;

// Flattens the grid, its ControlLook, sort settings, search footer and fonts into one map, with
// enum values stored as numbers beside the colours, so that one loop can compare them all.
// Expected builds several keys from parts, such as "Look" + "HoverFrom" or "Grid" + "DownBorder",
// so a key renamed here must be renamed there too.
TSnapshot Snap(TNeoStringGrid& G) {
  TControlLook* l = G.GetControlLook();
  TSortSettings* s = G.GetSortSettings();
  return {
      {"Look", G.GetLook()},
      {"UIStyle", G.GetUIStyle()},
      {"SelectionStyle", G.GetSelectionStyle()},
      {"BorderColor", G.GetBorderColor()},
      {"FixedColor", G.GetFixedColor()},
      {"GradFrom", G.GetNeoGradientFrom()},
      {"GradTo", G.GetNeoGradientTo()},
      {"GradMirrorFrom", G.GetNeoGradientMirrorFrom()},
      {"GradMirrorTo", G.GetNeoGradientMirrorTo()},
      {"GridHoverFrom", G.GetNeoGradientHoverFrom()},
      {"GridHoverTo", G.GetNeoGradientHoverTo()},
      {"GridHoverMirrorFrom", G.GetNeoGradientHoverMirrorFrom()},
      {"GridHoverMirrorTo", G.GetNeoGradientHoverMirrorTo()},
      {"GridHoverBorder", G.GetNeoGradientHoverBorder()},
      {"GridDownFrom", G.GetNeoGradientDownFrom()},
      {"GridDownTo", G.GetNeoGradientDownTo()},
      {"GridDownMirrorFrom", G.GetNeoGradientDownMirrorFrom()},
      {"GridDownMirrorTo", G.GetNeoGradientDownMirrorTo()},
      {"GridDownBorder", G.GetNeoGradientDownBorder()},
      {"LookFrom", l->GetFixedGradientFrom()},
      {"LookTo", l->GetFixedGradientTo()},
      {"LookMirrorFrom", l->GetFixedGradientMirrorFrom()},
      {"LookMirrorTo", l->GetFixedGradientMirrorTo()},
      {"LookHoverFrom", l->GetFixedGradientHoverFrom()},
      {"LookHoverTo", l->GetFixedGradientHoverTo()},
      {"LookHoverMirrorFrom", l->GetFixedGradientHoverMirrorFrom()},
      {"LookHoverMirrorTo", l->GetFixedGradientHoverMirrorTo()},
      {"LookHoverBorder", l->GetFixedGradientHoverBorder()},
      {"LookDownFrom", l->GetFixedGradientDownFrom()},
      {"LookDownTo", l->GetFixedGradientDownTo()},
      {"LookDownMirrorFrom", l->GetFixedGradientDownMirrorFrom()},
      {"LookDownMirrorTo", l->GetFixedGradientDownMirrorTo()},
      {"LookDownBorder", l->GetFixedGradientDownBorder()},
      {"ActiveFrom", G.GetActiveCellColor()},
      {"ActiveTo", G.GetActiveCellColorTo()},
      {"Selection", G.GetSelectionColor()},
      {"SelectionTo", G.GetSelectionColorTo()},
      {"SelectionMirror", G.GetSelectionMirrorColor()},
      {"SelectionMirrorTo", G.GetSelectionMirrorColorTo()},
      {"SelectionText", G.GetSelectionTextColor()},
      {"GridLine", G.GetGridLineColor()},
      {"FixedLine", G.GetGridFixedLineColor()},
      {"FooterColor", G.GetSearchFooter()->GetColor()},
      {"FooterColorTo", G.GetSearchFooter()->GetColorTo()},
      {"SortHeader", s->GetHeaderColor()},
      {"SortHeaderTo", s->GetHeaderColorTo()},
      {"SortMirror", s->GetHeaderMirrorColor()},
      {"SortMirrorTo", s->GetHeaderMirrorColorTo()},
      {"ActiveFont", G.GetActiveCellFont()->GetColor()},
      {"FixedFont", G.GetFixedFont()->GetColor()},
      {"Font", G.GetFont()->GetColor()},
  };
}

constexpr TColor N = clNone;
// Expected replaces this marker with the value from the snapshot taken before the call. It must
// therefore stay a number that no preset writes, or a real value in the table would be read as
// "unchanged".
constexpr TColor K = -100;   // kept: the starting state's value

// Hover (From, To, MirrorFrom, MirrorTo, Border) and pressed colours of ControlLook.
struct TTones {
  // Expected pairs these by index with its lists of name endings, so the order is fixed: 2 and 3
  // are the mirror colours, 4 is the border. InitTones and XPTones are recognised by address, not
  // by content, so a row that means one of them must point to that very object and not to an equal
  // copy.
  TColor Hover[5];
  TColor Down[5];
};
// What TControlLook.Init leaves.
constexpr TTones InitTones{{0xFFFFFF, 0x808080, N, N, 0xC0C0C0}, {0xC0C0C0, 0x808080, N, N, 0x808080}};
// What the glXP look sets when it is applied.
constexpr TTones XPTones{{0xCFD0D1, 0xBEC6C8, 0xBEC6C8, 0xABBCBF, 0xC0C0C0},
                         {0x868788, 0x737C7E, 0x737C7E, 0x627376, 0x808080}};
// Rows 5 and 9 use these as well as row 4, because the change to glOffice2007 applies preset 4 and
// those two presets leave its tones in place.
constexpr TTones Luna{{0xE4E2DF, 0xDBD3CD, 0xDBD3CD, 0xD2C5BC, 0xB79F87},
                      {0xE4C19D, 0xE4C19D, 0xE4C19D, 0xE4C19D, 0xE4C19D}};
// The border 0xC0C0C0 is what ControlLook holds. The grid's own hover border is 0xE3C993 and
// stands in row 10.
constexpr TTones Vista{{0xFFF7E3, 0xFFF7E3, 0xFFEDBD, 0xFBE7B7, 0xC0C0C0},
                       {0xF9E4BC, 0xF9E4BC, 0xF7D68D, 0xF5D18A, 0xAE904F}};
// As with Vista, the hover border here is ControlLook's only; row 11 gives the grid's as 0xEEE8E3.
constexpr TTones Seven{{0xFEFBF8, 0xFAF2ED, 0xF4E4D7, 0xE8D2C1, 0xC0C0C0},
                       {0xF1E8DD, 0xF1E4D8, 0xECDBCF, 0xEDDCCF, 0xD5BCAA}};
constexpr TTones O2010{{0x6BDFFF, 0xAFEFFF, 0xAFEFFF, 0xE6FCFF, 0x3ABFE8},
                       {0x5BD5FF, 0x64E0FF, 0x64E0FF, 0x71EFFF, 0x308AC2}};
// Shared by rows 16 and 20. The four gradient colours are equal within each state, so the fill is
// solid and only the border stands apart.
constexpr TTones W8{{0xF7EFE8, 0xF7EFE8, 0xF7EFE8, 0xF7EFE8, 0xF9CEA4},
                    {0xF7E0C9, 0xF7E0C9, 0xF7E0C9, 0xF7E0C9, 0xE4A262}};
constexpr TTones O2013{{0xFCF0E4, 0xFCF0E4, 0xFCF0E4, 0xFCF0E4, 0xEAB47E},
                       {0xFCE2C8, 0xFCE2C8, 0xFCE2C8, 0xFCE2C8, 0xE59D56}};
// Presets 21 to 26 without an application colour: D(clNone, p) is white.
constexpr TTones NoApp{{0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xB1B1B1},
                       {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xABABAB}};

// Which ControlLook fixed-gradient colours copy the grid's gradient.
enum TLookCopy { FromTo, All, MirrorsOnly, Cleared, StandardLook, Untouched };

// One preset's expected outcome, written so that a single row serves both starting states. A field
// holds a plain value, K for "as before", or a marker whose meaning depends on whether the preset
// changes the look. Rows are initialised by position, so a new or moved field means editing each
// of them.
struct TRow {
  Integer Preset;
  TColor Look;                      // K: the starting look stays
  TColor Border;                    // K kept; -1: $B99D7F when the preset's glXP look is new
  TColor FixedColor;
  // In the order From, To, MirrorFrom, MirrorTo, which Expected also uses when it copies them to
  // ControlLook.
  TColor Grad[4];
  TLookCopy Copy;
  const TTones* Tones;              // nullptr: Init's, or the XP look's when that look is new
  bool GridHoverBorderOwn;          // the grid's hover border differs from ControlLook's
  // Read only when the flag above is true; the 0 in the other rows is a filler and not an expected
  // black.
  TColor GridHoverBorder;
  TColor Active[2];
  TColor Selection, SelectionTo, SelectionText;
  TColor Lines[2];
  TColor Footer[2];
  // The first value is expected in both HeaderColor and HeaderColorTo, the other two in the mirror
  // pair.
  TColor Sort[3];
  TColor Fonts[3];                  // ActiveCellFont, FixedFont, Font
  // K where the preset leaves UIStyle alone. Some rows with another preset number hold Luna_,
  // because the change to glOffice2007 runs preset 4, which sets it.
  TColor UIStyle;
  TColor SelectionStyle;
};

// Row 0 shows the need for it: from glXP the look is not new and the border stays, while from
// glCustom the hand-set 0x102030 becomes 0xB99D7F.
constexpr TColor XPBorder = -1;
// The selection the preset leaves as the common part set it, unless its glXP look is new and set
// the look's own selection ($EACAB6, black text).
constexpr TColor XPSelection = -2;
constexpr TColor Hl = clHighlight, HlT = clHighlightText, WT = clWindowText, BF = clBtnFace, B = clBlack,
                 W = clWhite;
// A value for the UIStyle column; the name without the underscore is the table of tones, and rows
// 4, 5 and 9 use both.
constexpr TColor Luna_ = tsOffice2007Luna;

// The presets' colour and switch tables, each row as seen from the starting states of the test.
const TRow Rows[] = {
    {0, glXP, XPBorder, K, {0xFCE1CB, 0xE0A57D, N, N}, FromTo, nullptr, false, 0, {0x94E6FB, 0x1595EE},
     0x94E6FB, 0x1595EE, B, {0xC0C0C0, 0x808080}, {0xFCE1CB, N}, {N, N, N}, {WT, B, WT}, K, ssDefault},
    {1, glXP, XPBorder, K, {0xECE2E1, 0xB39698, N, N}, FromTo, nullptr, false, 0, {0x94E6FB, 0x1595EE},
     0x94E6FB, 0x1595EE, B, {0xC0C0C0, 0x808080}, {0xECE2E1, N}, {N, N, N}, {WT, B, WT}, K, ssDefault},
    {2, glXP, XPBorder, K, {0xCFF0EA, 0x8CC0B1, N, N}, FromTo, nullptr, false, 0, {0x94E6FB, 0x1595EE},
     0x94E6FB, 0x1595EE, B, {0xC0C0C0, 0x808080}, {0xCFF0EA, N}, {N, N, N}, {WT, B, WT}, K, ssDefault},
    {3, glXP, XPBorder, K, {0xFFFFFF, 0xCCD4D8, N, N}, Cleared, nullptr, false, 0, {0xD8D5D4, 0xD8D5D4},
     XPSelection, N, XPSelection, {0xC0C0C0, 0x808080}, {0xFFFFFF, N}, {N, N, N}, {WT, B, WT}, K, ssDefault},
    {4, glOffice2007, 0xB99D7F, K, {0xFBF9F6, 0xE8DBD2, N, N}, FromTo, &Luna, false, 0, {0x9DD8F9, 0x5EC1F1},
     0x5EC1F1, N, B, {0xF1EDEB, 0xD1BBA4}, {0xFBF9F6, N}, {N, N, N}, {WT, B, WT}, Luna_, ssOffice2007},
    // The look's change applies preset 4 first: its hover colours and selection style stay.
    {5, glOffice2007, 0xB99D7F, K, {0xF7F7F7, 0xDEDEDE, N, N}, FromTo, &Luna, false, 0, {0x9DD8F9, 0x5EC1F1},
     0x5EC1F1, N, B, {0xE5D7D0, 0x808080}, {0xF7F7F7, N}, {N, N, N}, {WT, B, WT}, Luna_, ssOffice2007},
    {6, glXP, XPBorder, K, {BF, BF, N, N}, Cleared, nullptr, false, 0, {BF, BF}, XPSelection, N, XPSelection,
     {0xC0C0C0, 0x808080}, {BF, N}, {N, N, N}, {WT, B, WT}, K, ssDefault},
    {7, K, K, K, {0xFFFFFF, BF, N, N}, Cleared, nullptr, false, 0, {0x94E6FB, 0x1595EE}, Hl, N, HlT,
     {0xC0C0C0, 0x808080}, {0xFFFFFF, N}, {N, N, N}, {WT, B, WT}, K, ssDefault},
    {8, K, K, K, {K, K, K, K}, Untouched, &InitTones, false, 0, {K, K}, Hl, N, HlT, {K, K}, {K, K}, {N, N, N},
     {WT, B, WT}, K, ssDefault},
    // Preset 4 (run by the look) has cleared the mirror colours this preset keeps.
    {9, glOffice2007, 0xB99D7F, K, {0xF3F3F1, 0xCAC9C8, N, N}, FromTo, &Luna, false, 0, {0x99CCFF, 0x699CFF},
     0x95C7F5, N, B, {0xE5D7D0, 0x808080}, {0xF3F3F1, N}, {N, N, N}, {WT, B, WT}, Luna_, ssOffice2007},
    {10, glVista, 0xB99D7F, K, {0xFFFFFF, 0xFFFFFF, 0xFAF8F7, 0xF4F2F1}, MirrorsOnly, &Vista, true, 0xE3C993,
     {0xFDF8F1, 0xFCEFD5}, 0xEACAB6, N, B, {0xECECF0, 0xD4D2D1}, {0xFFFFFF, 0xF4F2F1}, {0xFCF9F2, 0xF9F1E1, 0xF6ECD8},
     {WT, B, WT}, tsWindowsVista, ssVista},
    {11, glWin7, 0xB99D7F, K, {0xFDFCFA, 0xFAF0E6, 0xF4E6DC, 0xF7E9DD}, MirrorsOnly, &Seven, true, 0xEEE8E3,
     {0xFCEBDC, 0xFCDBC1}, 0xEACAB6, N, B, {0xECECF0, 0xD4D2D1}, {0xFDFCFA, 0xF7E9DD}, {0xFCF9F2, 0xF9F1E1, 0xF6ECD8},
     {WT, B, WT}, tsWindows7, ssWin7},
    // Only the look: glStandard's own colours.
    {12, glStandard, 0xB99D7F, BF, {BF, N, N, N}, StandardLook, &InitTones, false, 0, {0x808080, N}, Hl, N, HlT,
     {0xC0C0C0, 0x808080}, {BF, BF}, {N, N, N}, {WT, B, WT}, K, ssDefault},
    {13, glOffice2007, 0xB99D7F, K, {0xF5E7DA, 0xF5E7DA, 0xF5E7DA, 0xF5E7DA}, MirrorsOnly, &O2010, false, 0,
     {0x5BD5FF, 0x71EFFF}, 0xFFDBB7, N, B, {0xC0C0C0, 0xC7B0A0}, {0xF5E7DA, 0xF5E7DA}, {0xD6CEC7, 0xD6CEC7, 0xD6CEC7},
     {WT, B, WT}, Luna_, ssOffice2007},
    {14, glOffice2007, 0xB99D7F, K, {0xE8E3DF, 0xE8E3DF, 0xE8E3DF, 0xE8E3DF}, MirrorsOnly, &O2010, false, 0,
     {0x5BD5FF, 0x71EFFF}, 0xFFDBB7, N, B, {0xC0C0C0, 0xBAB5B1}, {0xE8E3DF, 0xE8E3DF}, {0xAAAAAA, 0xAAAAAA, 0xAAAAAA},
     {WT, B, WT}, Luna_, ssOffice2007},
    {15, glOffice2007, 0xB99D7F, K, {0x6A6A6A, 0x6A6A6A, 0x6A6A6A, 0x6A6A6A}, MirrorsOnly, &O2010, false, 0,
     {0x5BD5FF, 0x71EFFF}, 0xFFDBB7, N, B, {0xC0C0C0, 0x444444}, {0x6A6A6A, 0x6A6A6A}, {0xBABABA, 0xBABABA, 0xBABABA},
     {WT, B, WT}, Luna_, ssOffice2007},
    {16, glOffice2007, 0xE4E3E2, K, {0xF7F6F5, 0xF7F6F5, 0xF7F6F5, 0xF7F6F5}, MirrorsOnly, &W8, false, 0,
     {0xF7F6F5, 0xF7F6F5}, 0xDAA026, N, W, {0xDCDBDA, 0xDCDBDA}, {0xF7F6F5, 0xF7F6F5}, {0xF7F6F5, 0xF7F6F5, 0xF7F6F5},
     {WT, B, WT}, Luna_, ssOffice2007},
    {17, glOffice2007, 0xD4D4D4, K, {0xEEEEEE, 0xEEEEEE, 0xEEEEEE, 0xEEEEEE}, MirrorsOnly, &O2013, false, 0,
     {0xEEEEEE, 0xEEEEEE}, 0xDAA026, N, W, {0xD4D4D4, 0xD4D4D4}, {0xEEEEEE, 0xEEEEEE}, {0xEEEEEE, 0xEEEEEE, 0xEEEEEE},
     {WT, B, WT}, tsOffice2013White, ssOffice2007},
    {18, glOffice2007, 0xC6C6C6, K, {0xFAFAFA, 0xFAFAFA, 0xFAFAFA, 0xFAFAFA}, MirrorsOnly, &O2013, false, 0,
     {0xFAFAFA, 0xFAFAFA}, 0xDAA026, N, W, {0xC6C6C6, 0xC6C6C6}, {0xFAFAFA, 0xFAFAFA}, {0xFAFAFA, 0xFAFAFA, 0xFAFAFA},
     {WT, B, WT}, tsOffice2013LightGray, ssOffice2007},
    {19, glOffice2007, 0xABABAB, K, {0xF3F3F3, 0xF3F3F3, 0xF3F3F3, 0xF3F3F3}, MirrorsOnly, &O2013, false, 0,
     {0xF3F3F3, 0xF3F3F3}, 0xDAA026, N, W, {0xABABAB, 0xABABAB}, {0xF3F3F3, 0xF3F3F3}, {0xF3F3F3, 0xF3F3F3, 0xF3F3F3},
     {WT, B, WT}, tsOffice2013Gray, ssOffice2007},
    {20, glOffice2007, 0xE4E3E2, K, {0xF7F6F5, 0xF7F6F5, 0xF7F6F5, 0xF7F6F5}, MirrorsOnly, &W8, false, 0,
     {0xF7F6F5, 0xF7F6F5}, 0xDAA026, N, W, {0xDCDBDA, 0xDCDBDA}, {0xF7F6F5, 0xF7F6F5}, {0xF7F6F5, 0xF7F6F5, 0xF7F6F5},
     {WT, B, WT}, Luna_, ssOffice2007},
    // Without App the active header text keeps clWindowText.
    {21, glOffice2007, 0xABABAB, K, {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}, MirrorsOnly, &NoApp, false, 0,
     {0xE1E1E1, 0xE1E1E1}, 0xC6C6C6, N, B, {0xD4D4D4, 0xD5D5D5}, {0xFFFFFF, 0xFFFFFF}, {0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
     {WT, B, WT}, tsOffice2016White, ssOffice2007},
    {22, glOffice2007, 0x999999, K, {0x6A6A6A, 0x6A6A6A, 0x6A6A6A, 0x6A6A6A}, MirrorsOnly, &NoApp, false, 0,
     {0x262626, 0x262626}, 0xC6C6C6, N, B, {0xD4D4D4, 0xD3D3D3}, {0x6A6A6A, 0x6A6A6A}, {0x6A6A6A, 0x6A6A6A, 0x6A6A6A},
     {W, W, WT}, tsOffice2016Gray, ssOffice2007},
    {23, glOffice2007, 0x999999, K, {0x252525, 0x252525, 0x252525, 0x252525}, MirrorsOnly, &NoApp, false, 0,
     {0x646464, 0x646464}, 0xC6C6C6, N, B, {0xD4D4D4, 0xB0B0B0}, {0x252525, 0x252525}, {0x252525, 0x252525, 0x252525},
     {W, W, WT}, tsOffice2016Black, ssOffice2007},
    {24, glCustom, 0xABABAB, 0xFFFFFF, {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}, All, &NoApp, false, 0,
     {0xB0784A, 0xB0784A}, 0xD1B9A5, N, B, {0xD4D4D4, 0xABABAB}, {0xFFFFFF, 0xFFFFFF}, {0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
     {0x444648, 0x3B3B3B, WT}, tsOffice2019White, ssDefault},
    {25, glCustom, 0x999999, 0x666666, {0x666666, 0x666666, 0x666666, 0x666666}, All, &NoApp, false, 0,
     {0x262626, 0x262626}, 0x969696, N, B, {0xD4D4D4, 0x999999}, {0x666666, 0x666666}, {0x666666, 0x666666, 0x666666},
     {W, W, WT}, tsOffice2019Gray, ssDefault},
    {26, glCustom, 0x999999, 0x262626, {0x262626, 0x262626, 0x262626, 0x262626}, All, &NoApp, false, 0,
     {0x646464, 0x646464}, 0x5C5E60, N, W, {0xD4D4D4, 0x999999}, {0x262626, 0x262626}, {0x262626, 0x262626, 0x262626},
     {W, W, 0x232425}, tsOffice2019Black, ssDefault},
};

// The expected snapshot of a row from Start (the snapshot before the call).
TSnapshot Expected(const TRow& R, const TSnapshot& Start) {
  // Builds the expected map in the order of dependence: the grid's gradient first, since
  // ControlLook's colours are copied from it, then the tones, then the single exceptions that
  // overwrite a tone. Each value passes through put, which resolves K; the markers XPBorder and
  // XPSelection must be resolved before that, because put would store them as they are.
  TSnapshot e;
  auto put = [&](const std::string& Name, TColor Value) { e[Name] = Value == K ? Start.at(Name) : Value; };
  // Setting the look a grid already has is expected to write none of the look's colours. For
  // preset 0 this is false from glXP and true from glCustom, and the border, tones and selection
  // below all depend on it.
  bool lookIsNew = R.Look != K && R.Look != Start.at("Look");
  put("Look", R.Look);
  put("BorderColor", R.Border == XPBorder ? (lookIsNew ? 0xB99D7F : K) : R.Border);
  put("FixedColor", R.FixedColor);
  const char* grad[] = {"GradFrom", "GradTo", "GradMirrorFrom", "GradMirrorTo"};
  for (int i = 0; i < 4; ++i) put(grad[i], R.Grad[i]);
  // Reads the expected map and not the row, so a K in the gradient has already become the starting
  // value. The loop above must run first, or at would throw on the missing key.
  auto g = [&](int I) { return e.at(grad[I]); };
  switch (R.Copy) {
    case FromTo: put("LookFrom", g(0)), put("LookTo", g(1)), put("LookMirrorFrom", N), put("LookMirrorTo", N); break;
    case All: put("LookFrom", g(0)), put("LookTo", g(1)), put("LookMirrorFrom", g(2)), put("LookMirrorTo", g(3)); break;
    // Only the mirror half is copied; From and To are cleared. For row 10 that gives clNone,
    // clNone, 0xFAF8F7 and 0xF4F2F1.
    case MirrorsOnly: put("LookFrom", N), put("LookTo", N), put("LookMirrorFrom", g(2)), put("LookMirrorTo", g(3)); break;
    case Cleared: put("LookFrom", N), put("LookTo", N), put("LookMirrorFrom", N), put("LookMirrorTo", N); break;
    case StandardLook: put("LookFrom", BF), put("LookTo", N), put("LookMirrorFrom", N), put("LookMirrorTo", N); break;
    // The same four values as Cleared, but for row 8, whose preset keeps the grid's gradient:
    // ControlLook's fixed gradient is clNone there from both starting states.
    case Untouched: put("LookFrom", N), put("LookTo", N), put("LookMirrorFrom", N), put("LookMirrorTo", N); break;
  }
  // A row without tones of its own gets them from the look. Preset 0 therefore expects the hover
  // start 0xFFFFFF from glXP, and 0xCFD0D1 from glCustom, where the XP look is newly applied.
  const TTones* tones = R.Tones ? R.Tones : (lookIsNew ? &XPTones : &InitTones);
  const char* hover[] = {"HoverFrom", "HoverTo", "HoverMirrorFrom", "HoverMirrorTo", "HoverBorder"};
  const char* down[] = {"DownFrom", "DownTo", "DownMirrorFrom", "DownMirrorTo", "DownBorder"};
  for (int i = 0; i < 5; ++i) {
    put(std::string("Look") + hover[i], tones->Hover[i]);
    put(std::string("Look") + down[i], tones->Down[i]);
    // Init writes only the mirror colours through to the grid, the XP look all but the borders.
    bool written = tones == &InitTones ? i == 2 || i == 3 : tones != &XPTones || i != 4;
    // ControlLook gets all the tones, the grid only those marked as written. Preset 0 from the
    // hand-set state replaces the grid's hover start 0x050505 with 0xCFD0D1 but keeps its border
    // 0x070707. From glXP only the two mirror colours are written, as clNone. A preset's own table
    // writes all five.
    put(std::string("Grid") + hover[i], written ? tones->Hover[i] : K);
    put(std::string("Grid") + down[i], written ? tones->Down[i] : K);
  }
  // Has to follow the loop, which has just put ControlLook's border under this key: for row 10
  // 0xC0C0C0 gives way to 0xE3C993.
  if (R.GridHoverBorderOwn) put("GridHoverBorder", R.GridHoverBorder);
  put("ActiveFrom", R.Active[0]);
  put("ActiveTo", R.Active[1]);
  // Rows 3 and 6 use the marker. From glXP they expect clHighlight, from glCustom 0xEACAB6, and
  // the selection's text follows the same choice between clHighlightText and black.
  put("Selection", R.Selection == XPSelection ? (lookIsNew ? 0xEACAB6 : Hl) : R.Selection);
  put("SelectionTo", R.SelectionTo);
  // No row has a field for the mirror selection colours: clNone is expected after every preset,
  // from either state.
  put("SelectionMirror", N);
  put("SelectionMirrorTo", N);
  put("SelectionText", R.SelectionText == XPSelection ? (lookIsNew ? B : HlT) : R.SelectionText);
  put("GridLine", R.Lines[0]);
  put("FixedLine", R.Lines[1]);
  put("FooterColor", R.Footer[0]);
  put("FooterColorTo", R.Footer[1]);
  put("SortHeader", R.Sort[0]);
  put("SortHeaderTo", R.Sort[0]);
  put("SortMirror", R.Sort[1]);
  put("SortMirrorTo", R.Sort[2]);
  put("ActiveFont", R.Fonts[0]);
  put("FixedFont", R.Fonts[1]);
  put("Font", R.Fonts[2]);
  put("UIStyle", R.UIStyle);
  put("SelectionStyle", R.SelectionStyle);
  return e;
}

// Holds the helpers for the table tests. HandColours and CheckRow work on whatever grid G points
// to at that moment, so a test can put a new grid into G and use them on it.
class GridStyles : public TGridTest<> {
protected:
  void SetUp() override {
    TGridTest<>::SetUp();
    MakeGrid({.ColCount = 5, .RowCount = 6});
  }
  // The second starting state: glCustom and colours set by hand everywhere.
  void HandColours() {
    // The look goes first, because a change of look can write colours of its own and would
    // overwrite those set before it. The colours after it all differ, so a failed check shows by
    // its value which field was kept or mixed up with another.
    G->SetLook(glCustom);
    G->SetBorderColor(0x102030);
    G->SetFixedColor(0x203040);
    G->SetNeoGradientFrom(0x010101);
    G->SetNeoGradientTo(0x020202);
    G->SetNeoGradientMirrorFrom(0x030303);
    G->SetNeoGradientMirrorTo(0x040404);
    G->SetNeoGradientHoverFrom(0x050505);
    G->SetNeoGradientHoverTo(0x060606);
    G->SetNeoGradientHoverBorder(0x070707);
    G->SetNeoGradientDownFrom(0x080808);
    G->SetNeoGradientDownTo(0x090909);
    G->SetNeoGradientDownBorder(0x0A0A0A);
    G->SetActiveCellColor(0x0B0B0B);
    G->SetActiveCellColorTo(0x0C0C0C);
    G->SetGridLineColor(0x0D0D0D);
    G->SetGridFixedLineColor(0x0E0E0E);
    G->GetSearchFooter()->SetColor(0x0F0F0F);
    G->GetSearchFooter()->SetColorTo(0x111111);
  }
  // Compares the whole state after one preset with what its row predicts. The checks do not stop
  // at the first difference, so one run lists each wrong field with its preset and starting state.
  void CheckRow(const TRow& R, const char* Start) {
    // Must be taken before SetStyle: both K and the question whether the look is new are answered
    // from this snapshot.
    TSnapshot before = Snap(*G);
    G->SetStyle(static_cast<TNeoGridStyle>(R.Preset));
    TSnapshot after = Snap(*G), expected = Expected(R, before);
    // Walks the expected keys, so a setting added to Snap alone goes unchecked until Expected
    // writes it too. The other way round, at throws for a key that Snap lacks.
    for (const auto& [name, value] : expected)
      EXPECT_EQ(after.at(name), value) << "preset " << R.Preset << " from " << Start << ": " << name;
  }
};

TEST_F(GridStyles, EveryPresetFromTheDefaultXPState) {
  for (const TRow& r : Rows) {
    // A new grid for each row. Presets leave looks and colours behind, so on a shared grid the
    // second row would start from the first one's result and not from glXP.
    G = AddGrid({});
    // The K and XP markers are read against this look, so with another default the failures below
    // would mislead; the test stops here instead.
    ASSERT_EQ(G->GetLook(), glXP);
    CheckRow(r, "glXP");
  }
}

TEST_F(GridStyles, EveryPresetFromACustomLookWithHandColours) {
  for (const TRow& r : Rows) {
    G = AddGrid({});
    // Called on the new grid before CheckRow takes its first snapshot, so the hand-set colours
    // count as the starting values that K stands for.
    HandColours();
    CheckRow(r, "glCustom");
  }
}

TEST_F(GridStyles, ValuesBeyondTheLastPresetRunOnlyTheCommonPart) {
  HandColours();
  // A selection colour unlike the default proves that the common part ran, since it must turn into
  // clHighlight. The look, gradient and border below prove that nothing else did.
  G->SetSelectionColor(0x123456);
  // The table ends at 26, so 27 is the first number without a preset.
  G->SetStyle(static_cast<TNeoGridStyle>(27));
  EXPECT_EQ(G->GetSelectionColor(), clHighlight);
  EXPECT_EQ(G->GetLook(), glCustom);
  EXPECT_EQ(G->GetNeoGradientFrom(), 0x010101);
  EXPECT_EQ(G->GetBorderColor(), 0x102030);
}

// D(App, -60) caps each component at 255; without App the preset's own colours return.
TEST_F(GridStyles, Office2019WhiteFollowsTheApplicationColour) {
  // The value is in BGR order, so this is pure red. Times 1.6 its red would be 408 and is capped
  // at 255, while the zeros stay zero; hover, pressed and selection colours therefore all come out
  // as the application colour itself.
  G->SetStyleAndAppColor(gsOffice2019white, 0x0000FF);
  EXPECT_EQ(G->GetActiveCellColor(), 0x0000FF);
  EXPECT_EQ(G->GetActiveCellColorTo(), 0x0000FF);
  EXPECT_EQ(G->GetSelectionColor(), 0x0000FF);   // D($0000FF, -20) capped
  EXPECT_EQ(G->GetControlLook()->GetFixedGradientHoverFrom(), 0x0000FF);
  EXPECT_EQ(G->GetNeoGradientHoverMirrorTo(), 0x0000FF);
  EXPECT_EQ(G->GetNeoGradientDownFrom(), 0x0000FF);
  // The second call must leave no trace of the red: the values are those of row 24 and of NoApp.
  G->SetStyleAndAppColor(gsOffice2019white, clNone);
  EXPECT_EQ(G->GetActiveCellColor(), 0xB0784A);
  EXPECT_EQ(G->GetSelectionColor(), 0xD1B9A5);
  EXPECT_EQ(G->GetControlLook()->GetFixedGradientHoverFrom(), 0xFFFFFF);
  EXPECT_EQ(G->GetNeoGradientHoverFrom(), 0xFFFFFF);

  G->SetStyleAndAppColor(gsOffice2019Gray, 0x405060);
  // Component by component, 64 gives 76.8 and so 0x4D, 80 gives 96 or 0x60, and 96 gives 115.2 and
  // so 0x73.
  EXPECT_EQ(G->GetSelectionColor(), 0x4D6073);   // each component times 1.2, halves to even
  // Here 64 gives 102.4 and so 0x66, 80 gives 128 or 0x80, and 96 gives 153.6 and so 0x9A.
  EXPECT_EQ(G->GetNeoGradientHoverFrom(), 0x66809A);   // times 1.6
  G->SetStyleAndAppColor(gsOffice2016white, 0x405060);
  // With an application colour the active header's text takes it unchanged; row 21 has
  // clWindowText there without one.
  EXPECT_EQ(G->GetActiveCellFont()->GetColor(), 0x405060);
}

// Without App the active header's text keeps the common part's clWindowText: dark letters on the
// white header.
TEST_F(GridStyles, Office2016WhiteWithoutAppDrawsTheActiveHeaderTextDark) {
  // The active cell has to be shown, or the header would not be drawn with the ActiveCellFont that
  // this test is about.
  G->SetActiveCellShow(true);
  G->SetDefaultColWidth(90);
  G->SetCells(1, 0, u"HEADER");
  G->SetStyle(gsOffice2016white);
  ShowGrid();
  G->Repaint();
  Pump();
  TRect r = G->CellRect(1, 0);
  // The text stands in column 1's header, which is the active one only while the current cell is
  // in that column.
  ASSERT_EQ(G->GetCol(), 1);
  Integer dark = 0;
  for (Integer y = r.top + 2; y < r.bottom - 2; ++y)
    for (Integer x = r.left + 2; x < r.right - 2; ++x) {
      COLORREF c = Headless::ClientPixel(G->GetHandle(), x, y);
      // All three components must be below 90. The active header's fill is 0xE1E1E1, 225 in each,
      // so only strokes of the letters count, and asking for more than 10 keeps a few stray pixels
      // from passing the test.
      if (GetRValue(c) < 90 && GetGValue(c) < 90 && GetBValue(c) < 90) ++dark;
    }
  EXPECT_GT(dark, 10);
}

TEST_F(GridStyles, Office2007SilverKeepsTheMirrorColoursOfItsLook) {
  // The look is set beforehand so that the preset finds it in place. Otherwise the change of look
  // would run preset 4, which clears the mirror colours, as row 9 expects.
  G->SetLook(glOffice2007);
  G->SetNeoGradientMirrorFrom(0x112233);
  G->SetNeoGradientMirrorTo(0x445566);
  G->SetStyle(gsOffice2007Silver);
  EXPECT_EQ(G->GetNeoGradientMirrorFrom(), 0x112233);
  EXPECT_EQ(G->GetNeoGradientMirrorTo(), 0x445566);
  EXPECT_EQ(G->GetSearchFooter()->GetColor(), 0xF3F3F1);
  // The footer's second colour comes from the kept mirror colour, so it shows the hand-set value
  // where row 9 has clNone.
  EXPECT_EQ(G->GetSearchFooter()->GetColorTo(), 0x445566);
}

// ---------------------------------------------------------------------------------------------
// The styler entry points
// ---------------------------------------------------------------------------------------------
class TStyleProbe : public TNeoStringGrid {
public:
  using TNeoStringGrid::TNeoStringGrid;
  // Notes the preset before passing the call on. The method is virtual, so a preset applied from
  // inside another one is noted too, and the outer call always stands before the inner.
  void SetStyleAndAppColor(TNeoGridStyle AStyle, TColor AppColor) override {
    Presets.push_back(AStyle);
    TNeoStringGrid::SetStyleAndAppColor(AStyle, AppColor);
  }
  // Only counts. The base method is not called, so whatever it does is left out in these tests.
  void StyleChangedHook() override { ++Hooks; }
  void Design() { SetDesigning(true); }
  std::vector<Integer> Presets;
  Integer Hooks = 0;
};

// The same small grid as in GridStyles, but made as a TStyleProbe, so that G gives the tests the
// recorded presets and the hook count.
class GridStyler : public TGridTest<TStyleProbe> {
protected:
  void SetUp() override {
    TGridTest<TStyleProbe>::SetUp();
    MakeGrid({.ColCount = 5, .RowCount = 6});
  }
};

TEST_F(GridStyler, CustomStyleChangesOnlyUIStyle) {
  G->SetSelectionColor(0x123456);
  INeoStyle* styler = G;
  // Goes through the styler interface, as a caller that knows only INeoStyle would. tsCustom is
  // stored without a preset being run, hence the empty record and the kept selection colour.
  styler->SetComponentStyle(tsCustom);
  EXPECT_EQ(G->GetUIStyle(), tsCustom);
  EXPECT_TRUE(G->Presets.empty());
  EXPECT_EQ(G->GetSelectionColor(), 0x123456);
  // The grid's own SetStyle does run the common part for gsCustom, which resets the selection that
  // the interface call left alone.
  G->SetStyle(gsCustom);
  EXPECT_EQ(G->GetSelectionColor(), clHighlight);
}

TEST_F(GridStyler, ComponentStyleAppliesThePresetAndLeavesMetroScrollBars) {
  G->SetScrollType(ssMetro);
  static_cast<INeoStyleEx*>(G)->SetComponentStyleAndAppColor(tsWindows10, clNone);
  EXPECT_EQ(G->GetUIStyle(), tsWindows10);
  // One request, two entries: the Windows 10 preset changes the look to glOffice2007, and that
  // change applies the Luna preset before the outer one has finished. The border below is the
  // Windows 10 one, so the outer preset has the last word.
  EXPECT_EQ(G->Presets, (std::vector<Integer>{gsWindows10, gsOffice2007Luna}));
  EXPECT_EQ(G->GetScrollType(), ssNormal);
  EXPECT_EQ(G->GetBorderColor(), 0xE4E3E2);
  EXPECT_EQ(G->Hooks, 0);   // no window yet
  ShowGrid();
  // Setting the property applies the preset too: 0xCFF0EA is the gradient start of row 2. The grid
  // now has a window, so the hook is called, and once only.
  G->SetUIStyle(tsOffice2003Olive);
  EXPECT_EQ(G->Hooks, 1);
  EXPECT_EQ(G->GetNeoGradientFrom(), 0xCFF0EA);
}

TEST_F(GridStyler, ColourTonesThenAStyleGiveNormalScrollBars) {
  // The expected colours are mostly read from the same tones object and not written as numbers, so
  // the test checks which tone goes to which part of the grid, not how the tones are computed.
  TColorTones tones = MetroColorTones(true, 0xD77800);
  G->SetColorTones(tones);
  EXPECT_EQ(G->GetScrollType(), ssMetro);
  EXPECT_EQ(G->GetLook(), glClassic);
  EXPECT_TRUE(G->GetFlat());
  EXPECT_EQ(G->GetFixedColor(), tones.Foreground.BrushColor);
  EXPECT_EQ(G->GetColor(), tones.Background.BrushColor);
  EXPECT_EQ(G->GetFont()->GetColor(), tones.Background.TextColor);
  EXPECT_EQ(G->GetFont()->GetName(), DefaultUIFontName());
  EXPECT_EQ(G->GetSelectionColor(), 0xD77800);
  EXPECT_EQ(G->GetSelectionTextColor(), tones.Selected.TextColor);
  EXPECT_EQ(G->GetGridLineColor(), 0xE6E6E6);
  // 192 less a fifth is 153.6, rounded to 154 or 0x9A.
  EXPECT_EQ(G->GetGridFixedLineColor(), 0x9A9A9A);   // $C0C0C0 less 20 %
  EXPECT_EQ(G->GetBorderStyle(), bsNone);
  TControlLook* look = G->GetControlLook();
  EXPECT_EQ(look->GetControlStyle(), csGlyph);
  EXPECT_TRUE(look->GetFlatButton());
  for (TBitmap* glyph : {look->GetCheckedGlyph(), look->GetUnCheckedGlyph(), look->GetRadioOnGlyph(),
                         look->GetRadioOffGlyph()})
    EXPECT_EQ(glyph->GetWidth(), 16);
  // The glyphs have equal sizes, so one pixel inside the box tells the checked one from the
  // unchecked one.
  EXPECT_NE(look->GetCheckedGlyph()->GetCanvas()->GetPixels(7, 10), look->GetUnCheckedGlyph()->GetCanvas()->GetPixels(7, 10));
  EXPECT_EQ(G->GetFloatingFooter()->GetColor(), tones.Foreground.BrushColor);
  EXPECT_EQ(G->GetSearchFooter()->GetColorTo(), tones.Foreground.BrushColor);
  EXPECT_EQ(G->St().GetColorTones(), tones);

  // Any preset has to undo the metro scroll bars that the tones switched on; the check above
  // proves they were on.
  G->SetComponentStyle(tsOffice2016White);
  EXPECT_EQ(G->GetScrollType(), ssNormal);
}

// ---------------------------------------------------------------------------------------------
// The Office theme and the XP colour schemes
// ---------------------------------------------------------------------------------------------
TEST_F(GridStyler, OfficeThemeRestylesOncePerThemeAndNotAtDesignTime) {
  TOfficeTheme theme = CurrentOfficeTheme();
  // An unknown theme names no preset to apply, so the counts below would say nothing.
  ASSERT_NE(theme, otUnknown);
  G->ApplyOfficeTheme();
  // At least one and not exactly one, because a preset that changes the look can add a nested
  // entry. The requested preset is the first, and its number equals that of the UIStyle it leaves.
  ASSERT_EQ(G->Presets.size() >= 1, true);
  EXPECT_EQ(G->Presets.front(), static_cast<Integer>(G->GetUIStyle()));
  std::size_t calls = G->Presets.size();
  // The theme has not changed, so a second call must not apply the preset again: that would
  // overwrite colours set since the first one.
  G->ApplyOfficeTheme();
  EXPECT_EQ(G->Presets.size(), calls);

  auto* designed = AddGrid<TStyleProbe>({});
  // The design state is set before the theme is applied. This grid is a new one, so its empty
  // record shows that nothing ran, rather than that the theme had been applied already.
  designed->Design();
  designed->ApplyOfficeTheme();
  EXPECT_TRUE(designed->Presets.empty());
}

TEST_F(GridStyles, XPColourSchemesWriteTheFieldsAndControlLook) {
  struct TCase {
    TXPColorScheme Scheme;
    TColor From, To, MirrorFrom, MirrorTo, Active, ActiveTo, Footer, FooterTo;
  } cases[] = {
      {xpBlue, 0xFCE1CB, 0xE0A57D, N, N, 0x94E6FB, 0x1595EE, 0xFCE1CB, 0xE0A57D},
      {xpGreen, 0xCFF0EA, 0x8CC0B1, N, N, 0x94E6FB, 0x1595EE, 0xCFF0EA, 0x8CC0B1},
      {xpGray, 0xECE2E1, 0xB39698, N, N, 0x94E6FB, 0x1595EE, 0xECE2E1, 0xB39698},
      {vistaAero, 0xFFFFFF, 0xFFFFFF, 0xFAF8F7, 0xF4F2F1, 0x94E6FB, 0x1595EE, 0xECE2E1, 0xB39698},
      {xpNone, 0xFFFFFF, BF, N, N, 0xFFFFFF, 0xFFD9B3, 0xFFFFFF, 0xFFD9B3},
  };
  // The schemes run one after another on the same grid, so each also has to replace what the last
  // one left: xpNone must clear the mirror colours that vistaAero has just set. Keep the order,
  // since vistaAero's footer colours are also those of xpGray, which runs right before it.
  for (const TCase& c : cases) {
    G->SetTheme(c.Scheme);
    EXPECT_EQ(G->GetNeoGradientFrom(), c.From) << c.Scheme;
    EXPECT_EQ(G->GetNeoGradientTo(), c.To) << c.Scheme;
    EXPECT_EQ(G->GetNeoGradientMirrorFrom(), c.MirrorFrom) << c.Scheme;
    EXPECT_EQ(G->GetNeoGradientMirrorTo(), c.MirrorTo) << c.Scheme;
    EXPECT_EQ(G->GetActiveCellColor(), c.Active) << c.Scheme;
    EXPECT_EQ(G->GetActiveCellColorTo(), c.ActiveTo) << c.Scheme;
    EXPECT_EQ(G->GetSearchFooter()->GetColor(), c.Footer) << c.Scheme;
    EXPECT_EQ(G->GetSearchFooter()->GetColorTo(), c.FooterTo) << c.Scheme;
    // xpNone still gives the grid a gradient from white to clBtnFace, but ControlLook's fixed
    // gradient is cleared; the other schemes copy theirs to it.
    bool none = c.Scheme == xpNone;
    EXPECT_EQ(G->GetControlLook()->GetFixedGradientFrom(), none ? N : c.From) << c.Scheme;
    EXPECT_EQ(G->GetControlLook()->GetFixedGradientTo(), none ? N : c.To) << c.Scheme;
  }
}

}  // namespace grid_styles_test
