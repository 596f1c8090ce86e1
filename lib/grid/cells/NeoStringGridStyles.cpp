// The grid's 27 style presets, the styler interfaces, the Office theme, the XP colour schemes and
// the flat look of colour tones. The presets are data: one row of each table per preset, applied
// by one routine in a fixed order.
#include <array>
#include <memory>

#include "lib/dropdown/NeoDropDown.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoGridGlyphs.h"
#include "lib/grid/core/NeoSortSettings.h"
#include "lib/grid/editing/NeoGridDropDownEditors.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"

namespace {

// Markers standing in a table cell for a colour the row does not name.
constexpr TColor Kept = -1;        // the value stays as the call found it
// The two shade markers are resolved in ToneColor, which sees the Hover and Pressed colours alone.
// In a field that bypasses it, such as Gradient, Selection or SortHeader, the negative number
// would reach a setter as if it were a colour.
constexpr TColor AppLight60 = -2;  // DarkerColor(App, -60)
constexpr TColor AppLight20 = -3;  // DarkerColor(App, -20)

// How a preset sets ControlLook's fixed-gradient colours from the grid's gradient.
enum TLookGradient {
  lgNone,          // untouched
  lgFromTo,        // From and To take the grid's values
  lgAll,           // all four take the grid's values
  // The clearing touches From and To alone, so the two mirror colours copied from the grid stay in
  // ControlLook. With lgClear nothing is copied first, and the mirror pair stays as Init left it.
  lgAllThenClear,  // all four, then From and To back to clNone
  lgClear          // From and To clNone
};

// One row of the preset table. A row left at its defaults is not a no-op: it selects glCustom and
// recolours the search footer from the grid's current gradient. The other defaults are Kept or
// false and make SetStyleAndAppColor skip the step.
struct TPreset {
  bool Applies = true;           // false: nothing after the common part
  TGridLook Look = glCustom;
  bool KeepLook = false;
  TColor Border = Kept;
  TColor FixedColor = Kept;
  std::array<TColor, 4> Gradient{Kept, Kept, Kept, Kept};  // From, To, MirrorFrom, MirrorTo
  TLookGradient LookGradient = lgNone;
  Integer Tones = -1;            // index into PresetTones, -1: none
  // The two belong together: ActiveFrom alone is tested against Kept, so a row that names it must
  // name ActiveTo as well, or the marker is passed on as a colour.
  TColor ActiveFrom = Kept, ActiveTo = Kept;
  bool ActiveFromApp = false;    // both active-cell colours App when one is given
  // A row that names Selection must also name SelectionText, which is then written without a test.
  // SelectionTo is tested for Kept unless SelectionDirect is set; in that case all three go
  // straight into the fields.
  TColor Selection = Kept, SelectionTo = Kept, SelectionText = Kept;
  bool SelectionFromApp = false; // selection DarkerColor(App, -20) when App is given
  bool SelectionDirect = false;  // written into the fields, no repaint of their own
  bool SearchFooter = true;
  // Read only when SetsSelectionStyle is true; otherwise the ssDefault from the common part
  // stands.
  TGridSelectionStyle SelectionStyle = ssDefault;
  bool SetsSelectionStyle = false;
  TColor GridLine = Kept, FixedLine = Kept;
  TColor ActiveFont = Kept, FixedFont = Kept, Font = Kept;
  bool ActiveFontFromApp = false;
  bool SetsUIStyle = false;
};

// Table 2: hover and pressed colours (From, To, MirrorFrom, MirrorTo, Border) and the sort header
// (HeaderColor and HeaderColorTo; HeaderMirrorColor; HeaderMirrorColorTo).
struct TPresetTones {
  // Kept has no meaning in Hover or Pressed: ToneColor hands it on unchanged and it would be set
  // as a colour.
  std::array<TColor, 5> Hover;
  std::array<TColor, 5> Pressed;
  // The first entry decides for all three: Kept there leaves the four sort header colours at the
  // clNone of the common part, as in the row of preset 4.
  std::array<TColor, 3> SortHeader;
  bool HoverBorderGridOnly;      // the grid's hover colours first, the border for the grid alone
  bool ClearGridHover;           // the grid's five hover colours clNone first
};

// TPreset::Tones refers to these rows by position, so a row inserted in the middle shifts the
// colours of the presets after it. New rows go at the end, and the count must stay below
// AppTonesBase.
constexpr TPresetTones PresetTones[] = {
    /* 0: preset 4 */ {{0xE4E2DF, 0xDBD3CD, 0xDBD3CD, 0xD2C5BC, 0xB79F87},
                       {0xE4C19D, 0xE4C19D, 0xE4C19D, 0xE4C19D, 0xE4C19D}, {Kept, Kept, Kept}, false, false},
    /* 1: preset 10 */ {{0xFFF7E3, 0xFFF7E3, 0xFFEDBD, 0xFBE7B7, 0xE3C993},
                        {0xF9E4BC, 0xF9E4BC, 0xF7D68D, 0xF5D18A, 0xAE904F}, {0xFCF9F2, 0xF9F1E1, 0xF6ECD8}, true,
                        false},
    /* 2: preset 11 */ {{0xFEFBF8, 0xFAF2ED, 0xF4E4D7, 0xE8D2C1, 0xEEE8E3},
                        {0xF1E8DD, 0xF1E4D8, 0xECDBCF, 0xEDDCCF, 0xD5BCAA}, {0xFCF9F2, 0xF9F1E1, 0xF6ECD8}, true,
                        false},
    /* 3: preset 13 */ {{0x6BDFFF, 0xAFEFFF, 0xAFEFFF, 0xE6FCFF, 0x3ABFE8},
                        {0x5BD5FF, 0x64E0FF, 0x64E0FF, 0x71EFFF, 0x308AC2}, {0xD6CEC7, 0xD6CEC7, 0xD6CEC7}, false,
                        true},
    /* 4: preset 14 */ {{0x6BDFFF, 0xAFEFFF, 0xAFEFFF, 0xE6FCFF, 0x3ABFE8},
                        {0x5BD5FF, 0x64E0FF, 0x64E0FF, 0x71EFFF, 0x308AC2}, {0xAAAAAA, 0xAAAAAA, 0xAAAAAA}, false,
                        true},
    /* 5: preset 15 */ {{0x6BDFFF, 0xAFEFFF, 0xAFEFFF, 0xE6FCFF, 0x3ABFE8},
                        {0x5BD5FF, 0x64E0FF, 0x64E0FF, 0x71EFFF, 0x308AC2}, {0xBABABA, 0xBABABA, 0xBABABA}, false,
                        true},
    /* 6: presets 16, 20 */ {{0xF7EFE8, 0xF7EFE8, 0xF7EFE8, 0xF7EFE8, 0xF9CEA4},
                             {0xF7E0C9, 0xF7E0C9, 0xF7E0C9, 0xF7E0C9, 0xE4A262}, {0xF7F6F5, 0xF7F6F5, 0xF7F6F5},
                             false, true},
    /* 7: preset 17 */ {{0xFCF0E4, 0xFCF0E4, 0xFCF0E4, 0xFCF0E4, 0xEAB47E},
                        {0xFCE2C8, 0xFCE2C8, 0xFCE2C8, 0xFCE2C8, 0xE59D56}, {0xEEEEEE, 0xEEEEEE, 0xEEEEEE}, false,
                        true},
    /* 8: preset 18 */ {{0xFCF0E4, 0xFCF0E4, 0xFCF0E4, 0xFCF0E4, 0xEAB47E},
                        {0xFCE2C8, 0xFCE2C8, 0xFCE2C8, 0xFCE2C8, 0xE59D56}, {0xFAFAFA, 0xFAFAFA, 0xFAFAFA}, false,
                        true},
    /* 9: preset 19 */ {{0xFCF0E4, 0xFCF0E4, 0xFCF0E4, 0xFCF0E4, 0xEAB47E},
                        {0xFCE2C8, 0xFCE2C8, 0xFCE2C8, 0xFCE2C8, 0xE59D56}, {0xF3F3F3, 0xF3F3F3, 0xF3F3F3}, false,
                        true},
};

// Presets 21 to 26: the hover and pressed colours follow App; only the sort header differs.
constexpr TPresetTones AppTones(TColor Header) {
  // Only the four fills follow App. The hover and pressed borders are fixed greys, so they still
  // mark the cell when App is clNone and both fills become white.
  return {{AppLight60, AppLight60, AppLight60, AppLight60, 0xB1B1B1},
          {AppLight20, AppLight20, AppLight20, AppLight20, 0xABABAB},
          {Header, Header, Header},
          false,
          true};
}
// The order must be that of presets 21 to 26, since each row is found by AppTonesBase plus its
// position. Each header colour repeats the face colour of its preset, such as 0x6A6A6A for
// gsOffice2016Gray.
constexpr TPresetTones AppPresetTones[] = {AppTones(0xFFFFFF), AppTones(0x6A6A6A), AppTones(0x252525),
                                           AppTones(0xFFFFFF), AppTones(0x666666), AppTones(0x262626)};
constexpr Integer AppTonesBase = 100;  // Tones index of preset 21's row in AppPresetTones

// The rows of the Office 2003 presets 0 to 2.
constexpr TPreset Office2003(TColor From, TColor To) {
  TPreset p;
  p.Look = glXP;
  // clNone is a value to write, unlike Kept: it removes mirror colours that an earlier preset gave
  // the grid.
  p.Gradient = {From, To, clNone, clNone};
  p.LookGradient = lgFromTo;
  p.ActiveFrom = 0x94E6FB;
  p.ActiveTo = 0x1595EE;
  p.Selection = 0x94E6FB;
  p.SelectionTo = 0x1595EE;
  p.SelectionText = clBlack;
  // The direct path writes SelectionTo and SelectionText with no test for Kept, so all three
  // selection colours have to be filled in above.
  p.SelectionDirect = true;
  p.GridLine = 0xC0C0C0;
  p.FixedLine = 0x808080;
  return p;
}

// A row whose four gradient colours are one colour (presets 13 to 26).
constexpr TPreset Flat(TGridLook Look, TColor Face, TColor Active, TColor Selection, TColor SelectionText,
                       TColor GridLine, TColor FixedLine, Integer Tones) {
  TPreset p;
  p.Look = Look;
  p.Gradient = {Face, Face, Face, Face};
  // Under glCustom, as in the Office 2019 rows, ControlLook keeps all four face colours. Under
  // another look From and To end as clNone, and only the mirror pair carries the face colour.
  p.LookGradient = Look == glCustom ? lgAll : lgAllThenClear;
  p.Tones = Tones;
  p.ActiveFrom = p.ActiveTo = Active;
  p.Selection = Selection;
  p.SelectionText = SelectionText;
  p.GridLine = GridLine;
  p.FixedLine = FixedLine;
  return p;
}

// The preset table, one row per TNeoGridStyle value.
struct TPresetTable {
  // Sized by the last enumerator, giving 27 rows. A style value added after gsOffice2019Black
  // needs a larger array; until then the bounds check in SetStyleAndAppColor gives it the common
  // part alone.
  std::array<TPreset, gsOffice2019Black + 1> Rows;
};

// Builds the table during compilation, so an index outside the array stops the build instead of
// failing at run time. Flat and Office2003 return whole rows, so changes to single fields must
// come after the assignment of the row.
constexpr TPresetTable MakePresets() {
  TPresetTable t;
  auto& r = t.Rows;
  r[gsOffice2003Blue] = Office2003(0xFCE1CB, 0xE0A57D);
  r[gsOffice2003Silver] = Office2003(0xECE2E1, 0xB39698);
  r[gsOffice2003Olive] = Office2003(0xCFF0EA, 0x8CC0B1);

  TPreset& classic = r[gsOffice2003Classic];
  classic.Look = glXP;
  classic.Gradient = {0xFFFFFF, 0xCCD4D8, clNone, clNone};
  classic.LookGradient = lgClear;
  // No Selection is named here, so the clHighlight and clHighlightText of the common part stay in
  // force. The Windows XP and Whidbey rows work the same way.
  classic.ActiveFrom = classic.ActiveTo = 0xD8D5D4;
  classic.GridLine = 0xC0C0C0;
  classic.FixedLine = 0x808080;

  TPreset& luna = r[gsOffice2007Luna];
  luna.Look = glOffice2007;
  luna.Gradient = {0xFBF9F6, 0xE8DBD2, clNone, clNone};
  luna.LookGradient = lgFromTo;
  luna.Tones = 0;
  luna.ActiveFrom = 0x9DD8F9;
  luna.ActiveTo = 0x5EC1F1;
  luna.Selection = 0x5EC1F1;
  luna.SelectionText = clBlack;
  luna.SelectionStyle = ssOffice2007;
  luna.SetsSelectionStyle = true;
  luna.GridLine = 0xF1EDEB;
  luna.FixedLine = 0xD1BBA4;

  // Unlike Luna this row names no Tones, so the hover and pressed colours of ControlLook stay as
  // Init left them and the sort header stays clNone.
  TPreset& obsidian = r[gsOffice2007Obsidian];
  obsidian.Look = glOffice2007;
  obsidian.Gradient = {0xF7F7F7, 0xDEDEDE, clNone, clNone};
  obsidian.LookGradient = lgFromTo;
  obsidian.ActiveFrom = 0x9DD8F9;
  obsidian.ActiveTo = 0x5EC1F1;
  obsidian.Selection = 0x5EC1F1;
  obsidian.SelectionText = clBlack;
  obsidian.GridLine = 0xE5D7D0;
  obsidian.FixedLine = 0x808080;

  TPreset& xp = r[gsWindowsXP];
  xp.Look = glXP;
  xp.Gradient = {clBtnFace, clBtnFace, clNone, clNone};
  xp.LookGradient = lgClear;
  xp.ActiveFrom = xp.ActiveTo = clBtnFace;
  xp.GridLine = 0xC0C0C0;
  xp.FixedLine = 0x808080;

  TPreset& whidbey = r[gsWhidbey];
  // Whidbey changes colours only; the grid keeps whatever look it had before the call, and the
  // Look field of this row is not read.
  whidbey.KeepLook = true;
  whidbey.Gradient = {0xFFFFFF, clBtnFace, clNone, clNone};
  whidbey.LookGradient = lgClear;
  whidbey.ActiveFrom = 0x94E6FB;
  whidbey.ActiveTo = 0x1595EE;
  whidbey.GridLine = 0xC0C0C0;
  whidbey.FixedLine = 0x808080;

  // Choosing gsCustom still resets the selection, sort header, font and ControlLook settings of
  // the common part, then repaints.
  r[gsCustom].Applies = false;

  TPreset& silver = r[gsOffice2007Silver];
  silver.Look = glOffice2007;
  // The mirror pair is Kept, so it stays as the grid had it. The second colour of the search
  // footer, which is read from MirrorTo, therefore depends on the style used before.
  silver.Gradient = {0xF3F3F1, 0xCAC9C8, Kept, Kept};
  silver.LookGradient = lgFromTo;
  silver.ActiveFrom = 0x99CCFF;
  silver.ActiveTo = 0x699CFF;
  silver.Selection = 0x95C7F5;
  silver.SelectionText = clBlack;
  silver.GridLine = 0xE5D7D0;
  silver.FixedLine = 0x808080;

  TPreset& vista = r[gsWindowsVista];
  vista.Look = glVista;
  vista.Gradient = {0xFFFFFF, 0xFFFFFF, 0xFAF8F7, 0xF4F2F1};
  vista.LookGradient = lgAllThenClear;
  vista.Tones = 1;
  vista.ActiveFrom = 0xFDF8F1;
  vista.ActiveTo = 0xFCEFD5;
  vista.Selection = 0xEACAB6;
  vista.SelectionText = clBlack;
  vista.SelectionStyle = ssVista;
  vista.SetsSelectionStyle = true;
  vista.GridLine = 0xECECF0;
  vista.FixedLine = 0xD4D2D1;

  TPreset& seven = r[gsWindows7];
  seven.Look = glWin7;
  seven.Gradient = {0xFDFCFA, 0xFAF0E6, 0xF4E6DC, 0xF7E9DD};
  seven.LookGradient = lgAllThenClear;
  seven.Tones = 2;
  seven.ActiveFrom = 0xFCEBDC;
  seven.ActiveTo = 0xFCDBC1;
  seven.Selection = 0xEACAB6;
  seven.SelectionText = clBlack;
  seven.SelectionStyle = ssWin7;
  seven.SetsSelectionStyle = true;
  seven.GridLine = 0xECECF0;
  seven.FixedLine = 0xD4D2D1;

  TPreset& terminal = r[gsTerminal];
  terminal.Look = glStandard;
  // This row sets no gradient, so the footer is left alone rather than painted with the gradient
  // of the preceding style.
  terminal.SearchFooter = false;

  r[gsOffice2010Blue] = Flat(glOffice2007, 0xF5E7DA, 0, 0xFFDBB7, clBlack, 0xC0C0C0, 0xC7B0A0, 3);
  r[gsOffice2010Silver] = Flat(glOffice2007, 0xE8E3DF, 0, 0xFFDBB7, clBlack, 0xC0C0C0, 0xBAB5B1, 4);
  r[gsOffice2010Black] = Flat(glOffice2007, 0x6A6A6A, 0, 0xFFDBB7, clBlack, 0xC0C0C0, 0x444444, 5);
  // Flat knows a single active colour, and these rows pass 0 for it because the two ends differ
  // here. The loop has to run after the three assignments, or Flat would overwrite its values.
  for (TNeoGridStyle s : {gsOffice2010Blue, gsOffice2010Silver, gsOffice2010Black}) {
    r[s].ActiveFrom = 0x5BD5FF;
    r[s].ActiveTo = 0x71EFFF;
  }
  for (TNeoGridStyle s : {gsWindows8, gsWindows10}) {
    r[s] = Flat(glOffice2007, 0xF7F6F5, 0xF7F6F5, 0xDAA026, clWhite, 0xDCDBDA, 0xDCDBDA, 6);
    r[s].Border = 0xE4E3E2;
  }
  r[gsOffice2013white] = Flat(glOffice2007, 0xEEEEEE, 0xEEEEEE, 0xDAA026, clWhite, 0xD4D4D4, 0xD4D4D4, 7);
  r[gsOffice2013white].Border = 0xD4D4D4;
  r[gsOffice2013LightGray] = Flat(glOffice2007, 0xFAFAFA, 0xFAFAFA, 0xDAA026, clWhite, 0xC6C6C6, 0xC6C6C6, 8);
  r[gsOffice2013LightGray].Border = 0xC6C6C6;
  r[gsOffice2013Gray] = Flat(glOffice2007, 0xF3F3F3, 0xF3F3F3, 0xDAA026, clWhite, 0xABABAB, 0xABABAB, 9);
  r[gsOffice2013Gray].Border = 0xABABAB;

  r[gsOffice2016white] = Flat(glOffice2007, 0xFFFFFF, 0xE1E1E1, 0xC6C6C6, clBlack, 0xD4D4D4, 0xD5D5D5,
                              AppTonesBase + 0);
  r[gsOffice2016white].Border = 0xABABAB;
  // The active header text takes App when one is given. ActiveFont stays Kept in this row; a
  // colour there would be applied afterwards and win over App.
  r[gsOffice2016white].ActiveFontFromApp = true;
  r[gsOffice2016Gray] = Flat(glOffice2007, 0x6A6A6A, 0x262626, 0xC6C6C6, clBlack, 0xD4D4D4, 0xD3D3D3,
                             AppTonesBase + 1);
  r[gsOffice2016Black] = Flat(glOffice2007, 0x252525, 0x646464, 0xC6C6C6, clBlack, 0xD4D4D4, 0xB0B0B0,
                              AppTonesBase + 2);
  for (TNeoGridStyle s : {gsOffice2016Gray, gsOffice2016Black}) {
    r[s].Border = 0x999999;
    r[s].ActiveFont = r[s].FixedFont = clWhite;
  }

  r[gsOffice2019white] = Flat(glCustom, 0xFFFFFF, 0xB0784A, 0xD1B9A5, clBlack, 0xD4D4D4, 0xABABAB,
                              AppTonesBase + 3);
  r[gsOffice2019white].Border = 0xABABAB;
  r[gsOffice2019white].ActiveFont = 0x444648;
  r[gsOffice2019white].FixedFont = 0x3B3B3B;
  r[gsOffice2019Gray] = Flat(glCustom, 0x666666, 0x262626, 0x969696, clBlack, 0xD4D4D4, 0x999999,
                             AppTonesBase + 4);
  r[gsOffice2019Gray].Border = 0x999999;
  r[gsOffice2019Gray].ActiveFont = r[gsOffice2019Gray].FixedFont = clWhite;
  // The black preset is left out: its active cell and selection keep the table's colours even when
  // an application colour is given.
  for (TNeoGridStyle s : {gsOffice2019white, gsOffice2019Gray}) {
    r[s].ActiveFromApp = true;
    r[s].SelectionFromApp = true;
  }
  r[gsOffice2019Black] = Flat(glCustom, 0x262626, 0x646464, 0x5C5E60, clWhite, 0xD4D4D4, 0x999999,
                              AppTonesBase + 5);
  r[gsOffice2019Black].Border = 0x999999;
  r[gsOffice2019Black].ActiveFont = r[gsOffice2019Black].FixedFont = clWhite;
  r[gsOffice2019Black].Font = 0x232425;
  // Copied from the finished rows, so a changed face colour carries over to the fixed cells; for
  // gsOffice2019Gray both are 0x666666.
  for (TNeoGridStyle s : {gsOffice2019white, gsOffice2019Gray, gsOffice2019Black})
    r[s].FixedColor = r[s].Gradient[0];
  // The range covers presets 17 to 26, with gsWindows10 as number 20 lying inside it and skipped.
  // Neither of the two Windows rows that share their colours therefore writes FUIStyle.
  for (Integer s = gsOffice2013white; s <= gsOffice2019Black; ++s)
    if (s != gsWindows10) r[s].SetsUIStyle = true;
  return t;
}

constexpr TPresetTable Presets = MakePresets();

// D(App, p): the application colour lightened or darkened; white without one.
TColor AppShade(TColor App, Integer Percent) { return App == clNone ? 0xFFFFFF : DarkerColor(App, Percent); }

// A Table 2 colour with the App markers resolved.
TColor ToneColor(TColor Value, TColor App) {
  // Without an application colour both markers give white, so hover and pressed fills look alike
  // and differ only by their borders.
  if (Value == AppLight60) return AppShade(App, -60);
  if (Value == AppLight20) return AppShade(App, -20);
  return Value;
}

// Maps the single Tones number onto two tables: 3 gives PresetTones[3], while 103 gives
// AppPresetTones[3], the row of gsOffice2019white. The pointer refers to a constant table, so the
// caller frees nothing.
const TPresetTones* TonesOf(const TPreset& P) {
  if (P.Tones < 0) return nullptr;
  if (P.Tones >= AppTonesBase) return &AppPresetTones[P.Tones - AppTonesBase];
  return &PresetTones[P.Tones];
}

void SetColourOf(TFont* Font, TColor Value) {
  if (Value != Kept) Font->SetColor(Value);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The presets
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::SetStyleAndAppColor(TNeoGridStyle AStyle, TColor AppColor) {
  // The common part.
  SetSelectionColor(clHighlight);
  // Presets name only what they change, so the values of the preceding one must be cleared first.
  // Obsidian, for example, sets Selection but no SelectionTo, and would otherwise keep the orange
  // end colour of an Office 2003 preset.
  SetSelectionColorTo(clNone);
  SetSelectionMirrorColor(clNone);
  SetSelectionMirrorColorTo(clNone);
  SetSelectionTextColor(clHighlightText);
  SetSelectionStyle(ssDefault);
  TSortSettings* sort = GetSortSettings();
  sort->SetHeaderColor(clNone);
  sort->SetHeaderColorTo(clNone);
  sort->SetHeaderMirrorColor(clNone);
  sort->SetHeaderMirrorColorTo(clNone);
  St().FActiveCellFont->SetColor(clWindowText);
  St().FFixedFont->SetColor(clBlack);
  GetFont()->SetColor(clWindowText);
  TControlLook* look = GetControlLook();
  // Init has to run before the preset's values are written, so that it cannot undo them.
  look->Init();

  // The unsigned conversion turns a negative style into a very large index, so the one comparison
  // below rejects values on both sides of the table.
  auto index = static_cast<std::size_t>(AStyle);
  if (index < Presets.Rows.size() && Presets.Rows[index].Applies) {
    const TPreset& p = Presets.Rows[index];
    if (!p.KeepLook) SetLook(p.Look);
    if (p.Border != Kept) SetBorderColor(p.Border);
    if (p.FixedColor != Kept) SetFixedColor(p.FixedColor);

    if (p.Gradient[0] != Kept) SetNeoGradientFrom(p.Gradient[0]);
    if (p.Gradient[1] != Kept) SetNeoGradientTo(p.Gradient[1]);
    if (p.Gradient[2] != Kept) SetNeoGradientMirrorFrom(p.Gradient[2]);
    if (p.Gradient[3] != Kept) SetNeoGradientMirrorTo(p.Gradient[3]);

    // Reads the grid's fields, not the row, so it must follow the gradient setters above. A colour
    // the row keeps is thus copied with its current value. For Vista the mirror pair becomes
    // 0xFAF8F7 and 0xF4F2F1, and the white From and To are cleared again in the last step.
    if (p.LookGradient == lgFromTo || p.LookGradient == lgAll || p.LookGradient == lgAllThenClear) {
      look->SetFixedGradientFrom(St().FNeoGradFrom);
      look->SetFixedGradientTo(St().FNeoGradTo);
    }
    if (p.LookGradient == lgAll || p.LookGradient == lgAllThenClear) {
      look->SetFixedGradientMirrorFrom(St().FNeoGradMirrorFrom);
      look->SetFixedGradientMirrorTo(St().FNeoGradMirrorTo);
    }
    if (p.LookGradient == lgAllThenClear || p.LookGradient == lgClear) {
      look->SetFixedGradientFrom(clNone);
      look->SetFixedGradientTo(clNone);
    }

    if (const TPresetTones* tones = TonesOf(p)) {
      TColor hover[5];
      for (std::size_t i = 0; i < 5; ++i) hover[i] = ToneColor(tones->Hover[i], AppColor);
      // Comes before the next branch so that clearing could not wipe hover colours written there.
      // In the present tables no row asks for both: presets 10 and 11 fill the grid's fields, and
      // presets 13 to 26 empty them.
      if (tones->ClearGridHover)
        St().FNeoGradHoverFrom = St().FNeoGradHoverTo = St().FNeoGradHoverMirrorFrom = St().FNeoGradHoverMirrorTo =
            St().FNeoGradHoverBorder = clNone;
      if (tones->HoverBorderGridOnly) {
        St().FNeoGradHoverFrom = hover[0];
        St().FNeoGradHoverTo = hover[1];
        St().FNeoGradHoverMirrorFrom = hover[2];
        St().FNeoGradHoverMirrorTo = hover[3];
        St().FNeoGradHoverBorder = hover[4];
      }
      look->SetFixedGradientHoverFrom(hover[0]);
      look->SetFixedGradientHoverTo(hover[1]);
      look->SetFixedGradientHoverMirrorFrom(hover[2]);
      look->SetFixedGradientHoverMirrorTo(hover[3]);
      // For presets 10 and 11 the border goes into the grid's field only, and ControlLook keeps
      // the hover border that Init left.
      if (!tones->HoverBorderGridOnly) look->SetFixedGradientHoverBorder(hover[4]);
      look->SetFixedGradientDownFrom(ToneColor(tones->Pressed[0], AppColor));
      look->SetFixedGradientDownTo(ToneColor(tones->Pressed[1], AppColor));
      look->SetFixedGradientDownMirrorFrom(ToneColor(tones->Pressed[2], AppColor));
      look->SetFixedGradientDownMirrorTo(ToneColor(tones->Pressed[3], AppColor));
      look->SetFixedGradientDownBorder(ToneColor(tones->Pressed[4], AppColor));
      if (tones->SortHeader[0] != Kept) {
        // The first entry fills both ends of the upper gradient, so that part is one flat colour;
        // the mirror part can still run between two colours.
        sort->SetHeaderColor(tones->SortHeader[0]);
        sort->SetHeaderColorTo(tones->SortHeader[0]);
        sort->SetHeaderMirrorColor(tones->SortHeader[1]);
        sort->SetHeaderMirrorColorTo(tones->SortHeader[2]);
      }
    }

    bool withApp = AppColor != clNone;
    if (p.ActiveFrom != Kept) {
      // With an application colour both ends become App and the active cell is flat. Without one
      // gsOffice2019white falls back to its own 0xB0784A.
      SetActiveCellColor(p.ActiveFromApp && withApp ? AppColor : p.ActiveFrom);
      SetActiveCellColorTo(p.ActiveFromApp && withApp ? AppColor : p.ActiveTo);
    }
    TColor selection = p.SelectionFromApp && withApp ? AppShade(AppColor, -20) : p.Selection;
    // This path bypasses the setters, and the Invalidate at the end of the method makes the new
    // colours visible.
    if (p.SelectionDirect) {
      St().FSelectionColor = selection;
      St().FSelectionColorTo = p.SelectionTo;
      St().FSelectionTextColor = p.SelectionText;
    } else if (selection != Kept) {
      SetSelectionColor(selection);
      if (p.SelectionTo != Kept) SetSelectionColorTo(p.SelectionTo);
      SetSelectionTextColor(p.SelectionText);
    }
    // Must follow the gradient setters, because it reads the grid's fields. The footer runs from
    // From to MirrorTo: one flat colour for presets 13 to 26, and clNone as the second colour for
    // the Office 2003 presets.
    if (p.SearchFooter) {
      St().FSearchFooter->SetColor(St().FNeoGradFrom);
      St().FSearchFooter->SetColorTo(St().FNeoGradMirrorTo);
    }
    if (p.SetsSelectionStyle) SetSelectionStyle(p.SelectionStyle);
    if (p.GridLine != Kept) SetGridLineColor(p.GridLine);
    if (p.FixedLine != Kept) SetGridFixedLineColor(p.FixedLine);
    // Without an application colour the active header text keeps the common part's colour.
    if (p.ActiveFontFromApp && withApp) St().FActiveCellFont->SetColor(AppColor);
    SetColourOf(St().FActiveCellFont.get(), p.ActiveFont);
    SetColourOf(St().FFixedFont.get(), p.FixedFont);
    SetColourOf(GetFont(), p.Font);
    // The cast relies on TNeoStyle and TNeoGridStyle giving the same number to the same style.
    // SetComponentStyleAndAppColor casts the other way, so the two enumerations must be changed
    // together.
    if (p.SetsUIStyle) St().FUIStyle = static_cast<TNeoStyle>(AStyle);
  }
  Invalidate();
}

// ---------------------------------------------------------------------------------------------
// The styler interfaces and the Office theme
// ---------------------------------------------------------------------------------------------
namespace {

// Body on each drop-down editor the grid has made (the grid owns them; it owns no other dropdown).
template <class F>
void ForEachDropDownEditor(TComponent* Grid, F Body) {
  for (Integer i = 0; i < Grid->GetComponentCount(); ++i)
    if (auto* editor = dynamic_cast<TNeoCustomDropDown*>(Grid->GetComponents(i))) Body(editor);
}

}  // namespace

// Applies a style to the grid and then to its editors. The cast to TNeoGridStyle needs matching
// numbers in both enumerations. For tsCustom only the style value is recorded, and colours,
// editors and scroll bars stay as they are.
void TNeoStringGrid::SetComponentStyleAndAppColor(TNeoStyle AStyle, TColor AppColor) {
  St().FUIStyle = AStyle;
  if (AStyle == tsCustom) return;
  SetStyleAndAppColor(static_cast<TNeoGridStyle>(AStyle), AppColor);
  if (!GetComponentState().Contains(csDesigning)) SetEditorsStyle(AStyle);
  // SetColorTones switches the scroll bars to ssMetro; choosing a regular style afterwards takes
  // them back to normal.
  if (St().FScrollType == ssMetro) SetScrollType(ssNormal);
  if (HandleAllocated()) StyleChangedHook();
  // Stored a second time because the steps above may write the field, as the presets with
  // SetsUIStyle do. The requested style is what remains.
  St().FUIStyle = AStyle;
}

// Restyles the editors held in these seven fields and passes over those that are still null. A new
// picker field has to be added to the list to follow the style.
void TNeoStringGrid::SetEditorsStyle(TNeoStyle AStyle) {
  const std::array<TNeoCustomDropDown*, 7> editors{St().FEditColorPicker, St().FEditImagePicker, St().FEditGridPicker,
                                                   St().FEditDetailPicker, St().FEditTimePicker, St().FEditCalculator, St().FEditMemo};
  for (TNeoCustomDropDown* editor : editors)
    if (editor) editor->SetComponentStyle(AStyle);
}

void TNeoStringGrid::ApplyOfficeTheme() {
  if (GetComponentState().Contains(csDesigning)) return;
  TOfficeTheme theme = CurrentOfficeTheme();
  // Acts on a change of theme only, so a style chosen by hand survives repeated calls while the
  // Office theme stays the same.
  if (theme == St().FOldOfficeTheme) return;
  // Stored before the test for otUnknown, so an unknown theme is remembered too. When the former
  // theme returns it counts as a change, and its style is applied again.
  St().FOldOfficeTheme = theme;
  // By TOfficeTheme value, otUnknown excluded.
  static constexpr TNeoStyle styles[] = {
      tsOffice2003Blue,  tsOffice2003Silver,   tsOffice2003Olive,    tsOffice2003Classic, tsOffice2007Luna,
      tsOffice2007Silver, tsOffice2007Obsidian, tsOffice2010Blue,    tsOffice2010Silver,  tsOffice2010Black,
      tsOffice2013White, tsOffice2013LightGray, tsOffice2013Gray,    tsOffice2016White,   tsOffice2016Gray,
      tsOffice2016Black, tsOffice2019White,    tsOffice2019Gray,     tsOffice2019Black};
  // Guards the lookup below: otUnknown must directly follow the last real theme. It checks the
  // number of entries, not their order, so a reordered TOfficeTheme would compile and pick wrong
  // styles.
  static_assert(std::size(styles) == otUnknown);
  if (theme != otUnknown) SetComponentStyle(styles[theme]);
}

// ---------------------------------------------------------------------------------------------
// The XP colour schemes
// ---------------------------------------------------------------------------------------------
namespace {

// The footer has its own pair because it does not always follow the gradient: for xpNone it
// repeats the active cell colours, and for vistaAero it uses the gradient of xpGray.
struct TSchemeColors {
  TColor From, To, MirrorFrom, MirrorTo, Active, ActiveTo, Footer, FooterTo;
};

// By TXPColorScheme value.
constexpr TSchemeColors SchemeColors[] = {
    /* xpNone */ {0xFFFFFF, clBtnFace, clNone, clNone, 0xFFFFFF, 0xFFD9B3, 0xFFFFFF, 0xFFD9B3},
    /* xpBlue */ {0xFCE1CB, 0xE0A57D, clNone, clNone, 0x94E6FB, 0x1595EE, 0xFCE1CB, 0xE0A57D},
    /* xpGreen */ {0xCFF0EA, 0x8CC0B1, clNone, clNone, 0x94E6FB, 0x1595EE, 0xCFF0EA, 0x8CC0B1},
    /* xpGray */ {0xECE2E1, 0xB39698, clNone, clNone, 0x94E6FB, 0x1595EE, 0xECE2E1, 0xB39698},
    /* vistaAero */ {0xFFFFFF, 0xFFFFFF, 0xFAF8F7, 0xF4F2F1, 0x94E6FB, 0x1595EE, 0xECE2E1, 0xB39698},
};

}  // namespace

// Writes the grid's colours straight into the fields and calls no Invalidate itself. Scheme
// indexes the table unchecked and must be one of its five values.
void TNeoStringGrid::SetTheme(TXPColorScheme Scheme) {
  const TSchemeColors& c = SchemeColors[Scheme];
  St().FNeoGradFrom = c.From;
  St().FNeoGradTo = c.To;
  St().FNeoGradMirrorFrom = c.MirrorFrom;
  St().FNeoGradMirrorTo = c.MirrorTo;
  St().FActiveCellColor = c.Active;
  St().FActiveCellColorTo = c.ActiveTo;
  St().FSearchFooter->SetColor(c.Footer);
  St().FSearchFooter->SetColorTo(c.FooterTo);
  TControlLook* look = GetControlLook();
  // With xpNone the grid keeps its white to clBtnFace gradient while ControlLook gets none; the
  // other schemes give both the same pair.
  look->SetFixedGradientFrom(Scheme == xpNone ? clNone : c.From);
  look->SetFixedGradientTo(Scheme == xpNone ? clNone : c.To);
}

// ---------------------------------------------------------------------------------------------
// Colour tones
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::SetColorTones(TColorTones ATones) {
  St().FColorTones = ATones;
  // Reaches the drop-down editors that exist at this moment; one created later is not touched by
  // this loop.
  ForEachDropDownEditor(this, [&ATones](TNeoCustomDropDown* Editor) { Editor->SetColorTones(ATones); });
  SetLook(glClassic);
  SetFlat(true);
  SetScrollType(ssMetro);
  SetFixedColor(ATones.Foreground.BrushColor);
  St().FFixedFont->SetColor(ATones.Foreground.TextColor);
  St().FFixedFont->SetName(DefaultUIFontName());
  GetFont()->SetName(DefaultUIFontName());
  SetColor(ATones.Background.BrushColor);
  GetFont()->SetColor(ATones.Background.TextColor);
  SetSelectionColor(ATones.Selected.BrushColor);
  SetSelectionTextColor(ATones.Selected.TextColor);
  // Removes the end colour an earlier preset may have set, so that the selection is one flat
  // colour.
  SetSelectionColorTo(clNone);
  SetGridLineColor(0xE6E6E6);
  // Derived from the header fill, so the fixed lines follow the tones, whereas the ordinary grid
  // lines above are always 0xE6E6E6.
  SetGridFixedLineColor(ShiftColorPercent(ATones.Foreground.BrushColor, -20));
  SetBorderStyle(bsNone);
  TControlLook* look = GetControlLook();
  look->SetControlStyle(csGlyph);
  // Has to precede the glyph calls below, which load their bitmaps by resource name.
  RegisterNeoGridMetroGlyphResources();
  // Each returned bitmap is destroyed at the end of the statement that asked for it. The setters
  // below get a bare pointer, so they must copy the image and must not hold on to the pointer.
  auto glyph = [](const Char* Name) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->LoadFromResourceName(nullptr, Name);
    return bitmap;
  };
  look->SetCheckedGlyph(glyph(u"metrocheckon").get());
  look->SetUnCheckedGlyph(glyph(u"metrocheckoff").get());
  look->SetRadioOffGlyph(glyph(u"metroradiooff").get());
  look->SetRadioOnGlyph(glyph(u"metroradioon").get());
  look->SetFlatButton(true);
  GetFloatingFooter()->SetColor(ATones.Foreground.BrushColor);
  St().FSearchFooter->SetColor(ATones.Foreground.BrushColor);
  // Both ends get the same colour, which replaces a gradient left by a preset with a flat footer.
  St().FSearchFooter->SetColorTo(ATones.Foreground.BrushColor);
}
