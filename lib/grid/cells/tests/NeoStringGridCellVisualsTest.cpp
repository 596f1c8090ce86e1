// The visual properties of a cell: brush, gradient colours, font, draw state, alignment, word wrap
// and gradient direction as the grid decides them for painting and printing, and the cell font's
// height at two display scales. Each table row sets up a fresh 6 x 10 grid on a headless form.
#include <functional>
#include <string>

#include "lib/grid/cells/NeoCellColorSettings.h"
#include "lib/grid/cells/NeoCellGraphic.h"
#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/io/NeoPrintSettings.h"
#include "lib/gridutil/NeoGridUtilPaint.h"
#include "platform/ui/testsupport/UiTestSupport.h"

namespace {

// A grid whose filter row answers as a test sets it.
class TVisualsProbeGrid : public TNeoStringGrid {
public:
  using TNeoStringGrid::TNeoStringGrid;
  using TNeoStringGrid::CreateCellGraphic;
  // Makes row 0 a filter row from the first column that is not fixed, without setting up real
  // filter edits. Fixed columns in that row still answer false.
  bool DoHasFilterEdit(Integer ACol, Integer ARow) override {
    return FilterRow && ARow == 0 && ACol >= GetFixedCols();
  }
  bool FilterRow = false;
};

// What GetVisualProperties hands back.
struct TVisualOut {
  // The colours start as clNone, and ColorTo, Mirror and MirrorTo go into the call that way, so a
  // gradient colour the grid does not set comes back as clNone.
  TColor Brush = clNone, ColorTo = clNone, Mirror = clNone, MirrorTo = clNone;
  TColor FontColor = clNone;
  TFontStyles FontStyle;
  String FontName;
  Integer FontHeight = 0;
  TGridDrawState State;
  TAlignment HA = taLeftJustify;
  TVAlignment VA = vtaTop;
  bool WW = false;
  // Passed in as the starting direction, so GradientHorizontal in a result can simply mean that
  // the grid left it alone.
  TCellGradientDirection GD = GradientHorizontal;
};

// Runs GetVisualProperties for one cell and copies the results out of the local brush and font
// before these are destroyed. State goes both ways: the caller's draw state enters and the one the
// grid decides on comes back.
TVisualOut VisualsOf(TNeoStringGrid* Grid, Integer ACol, Integer ARow, TGridDrawState State, bool Print,
                     bool Select) {
  TVisualOut o;
  TBrush brush;
  TFont font;
  o.State = State;
  // Starts as true, unlike the default in the struct, so a false in the result was decided by the
  // grid.
  o.WW = true;
  Grid->GetVisualProperties(ACol, ARow, o.State, Print, Select, true, &brush, o.ColorTo, o.Mirror, o.MirrorTo, &font,
                            o.HA, o.VA, o.WW, o.GD);
  o.Brush = brush.GetColor();
  o.FontColor = font.GetColor();
  o.FontStyle = font.GetStyle();
  o.FontName = font.GetName();
  o.FontHeight = font.GetHeight();
  return o;
}

class NeoStringGridCellVisuals : public TGridTest<TVisualsProbeGrid> {
protected:
  TVisualsProbeGrid* FreshGrid() {
    TVisualsProbeGrid* g = AddGrid({.ColCount = 6, .RowCount = 10});
    // A colour used for nothing else here, so a result shows whether the text colour came from the
    // grid font. The underline on the next line marks the fixed font in the same way.
    g->GetFont()->SetColor(0x102030);
    g->GetFixedFont()->SetStyle(TFontStyles{fsUnderline});
    return g;
  }
};

// A TColor holds blue, green and red from the high byte down, so red is the lowest byte.
constexpr TColor VisualsRed = 0x0000FF;

// One table row: how to set up the grid, the cell and draw state to ask for, and the expected
// answer. Rows are filled by position, so a field added or moved here shifts the values in each
// row.
struct TVisualCase {
  const char* Name;
  std::function<void(TVisualsProbeGrid&)> Setup;
  Integer Col, Row;
  TGridDrawState StateIn;
  bool Print, Select;
  // Expected; a function of the grid where the grid decides the value.
  std::function<TColor(TVisualsProbeGrid&)> Brush;
  TColor ColorTo, MirrorTo;
  std::function<TColor(TVisualsProbeGrid&)> FontColor;
  TFontStyles FontStyle;
  TGridDrawState State;
  TAlignment HA;
  TVAlignment VA;
  bool WW;
  TCellGradientDirection GD;
};

TColor GridColor(TVisualsProbeGrid& G) { return G.GetColor(); }
TColor GridFontColor(TVisualsProbeGrid& G) { return G.GetFont()->GetColor(); }
// Asks for the font the grid would choose, so the rows for fixed cells hold whether UseFixedFont
// is on or off.
TColor FixedFontColor(TVisualsProbeGrid& G) { return (G.GetUseFixedFont() ? G.GetFixedFont() : G.GetFont())->GetColor(); }
std::function<TColor(TVisualsProbeGrid&)> AnyGrid(TColor C) {
  return [C](TVisualsProbeGrid&) { return C; };
}

// Two primary rows followed by one secondary row, repeating. Below the fixed row, rows 1 and 2 are
// primary and row 3 is secondary, which is why many rows of the table look at row 3.
void Banded(TVisualsProbeGrid& G) {
  G.GetBands()->SetPrimaryColor(0x00AA00);
  G.GetBands()->SetSecondaryColor(0xAA0000);
  G.GetBands()->SetPrimaryLength(2);
  G.GetBands()->SetSecondaryLength(1);
  G.GetBands()->SetActive(true);
}

// The current cell moved off the cells a case looks at, so that only what the case sets selects.
void AwayFromCells(TVisualsProbeGrid& G) { G.FocusCell(5, 9); }

// A check box in the cell, whose properties carry their own brush colour.
void ColouredCheckBox(TVisualsProbeGrid& G, Integer ACol, Integer ARow) {
  G.CreateCellGraphic(ACol, ARow)->SetCheckBox(false, false, false, haLeft, vaCenter);
  G.GetCellProperties(ACol, ARow)->SetBrushColor(0x123456);
  // An ASSERT inside a helper returns from the helper only; the table loop goes on and reports the
  // row as failed.
  ASSERT_EQ(G.GetCellType(ACol, ARow), ctCheckBox);
}

TEST_F(NeoStringGridCellVisuals, TableOfSettings) {
  const TGridDrawState none, selected{gdSelected}, fixed{gdFixed};
  // A pattern in the last column: cells without properties keep the GradientHorizontal passed in,
  // while a cell with properties brings its own direction, GradientVertical unless set. A draw
  // state that arrives with gdSelected gives GradientVertical in either case.
  const TVisualCase cases[] = {
      {"plain cell", AwayFromCells, 2, 3, none, false, true, GridColor, clNone, clNone, GridFontColor, {}, none,
       taLeftJustify, vtaTop, true, GradientHorizontal},
      {"own brush, font and layout",
       [](TVisualsProbeGrid& G) {
         AwayFromCells(G);
         TCellProperties* p = G.GetCellProperties(2, 3);
         p->SetBrushColor(0x33CC33);
         p->SetBrushColorTo(0x44DD44);
         p->SetFontColor(VisualsRed);
         p->SetFontStyle(TFontStyles{fsItalic});
         p->SetWordWrap(false);
         // Needed for the expected direction: the properties would otherwise answer
         // GradientVertical. The next row sets the same value and loses it to the incoming
         // gdSelected.
         p->SetGradientDirection(GradientHorizontal);
         p->SetAlignment(taCenter);
       },
       2, 3, none, false, true, AnyGrid(0x33CC33), 0x44DD44, clNone, AnyGrid(VisualsRed), {fsItalic}, none, taCenter, vtaTop,
       false, GradientHorizontal},
      {"a selected cell's gradient runs vertically",
       [](TVisualsProbeGrid& G) { G.GetCellProperties(2, 3)->SetGradientDirection(GradientHorizontal); }, 2, 3,
       selected, false, false, GridColor, clNone, clNone, GridFontColor, {}, selected, taLeftJustify, vtaTop,
       true, GradientVertical},
      {"primary band", Banded, 2, 2, none, false, true, AnyGrid(0x00AA00), clNone, clNone, GridFontColor, {}, none,
       taLeftJustify, vtaTop, true, GradientHorizontal},
      {"secondary band", Banded, 2, 3, none, false, true, AnyGrid(0xAA0000), clNone, clNone, GridFontColor, {}, none,
       taLeftJustify, vtaTop, true, GradientHorizontal},
      {"secondary band under a style background keeps Color",
       [](TVisualsProbeGrid& G) {
         Banded(G);
         // Row 3 would be 0xAA0000 from the bands alone; with the style background on, the grid's
         // Color is expected.
         G.SetStyleBackground(true);
       },
       2, 3, none, false, true, GridColor, clNone, clNone, GridFontColor, {}, none, taLeftJustify, vtaTop, true,
       GradientHorizontal},
      {"bands are not printed without Bands.Print", Banded, 2, 1, none, true, false, GridColor, clNone, clNone,
       GridFontColor, {}, none, taLeftJustify, vtaTop, true, GradientHorizontal},
      {"an own brush is not banded",
       [](TVisualsProbeGrid& G) {
         Banded(G);
         // The cell sits in the secondary band, yet its own brush wins over 0xAA0000.
         G.GetCellProperties(2, 3)->SetBrushColor(0x123456);
       },
       2, 3, none, false, true, AnyGrid(0x123456), clNone, clNone, GridFontColor, {}, none, taLeftJustify, vtaTop,
       true, GradientVertical},
      {"mixed selection over an own brush gives $7565DA",
       [](TVisualsProbeGrid& G) {
         // Each channel is the mean of the brush 0x0000FF and the selection colour 0xEACAB6: blue
         // 0xEA / 2 = 0x75, green 0xCA / 2 = 0x65, red (0xFF + 0xB6) / 2 = 0xDA, rounded down.
         G.SetSelectionColorMixer(true);
         G.GetCellProperties(2, 3)->SetBrushColor(VisualsRed);
         // Focusing the cell is what selects it. The row passes no draw state and expects
         // gdSelected back, so the grid adds it by itself.
         G.FocusCell(2, 3);
       },
       2, 3, none, false, true, AnyGrid(0x7565DA), clNone, clNone, AnyGrid(clBlack), {}, selected, taLeftJustify,
       vtaTop, true, GradientVertical},
      {"mixed selection over Color stays SelectionColor",
       [](TVisualsProbeGrid& G) {
         // Without a brush of its own the cell has nothing to mix in, so the selection colour
         // appears unchanged and is not averaged with the grid's Color.
         G.SetSelectionColorMixer(true);
         G.FocusCell(2, 3);
       },
       2, 3, none, false, true, AnyGrid(0xEACAB6), clNone, clNone, AnyGrid(clBlack), {}, selected, taLeftJustify,
       vtaTop, true, GradientHorizontal},
      {"selection without Select stays unpainted", [](TVisualsProbeGrid& G) { G.FocusCell(2, 3); }, 2, 3, none,
       false, false, GridColor, clNone, clNone, GridFontColor, {}, none, taLeftJustify, vtaTop, true,
       GradientHorizontal},
      {"no selection shown without ShowSelection",
       [](TVisualsProbeGrid& G) {
         // The cell is focused as in the rows before, but with the selection hidden neither its
         // colours nor gdSelected may show.
         G.SetShowSelection(false);
         G.FocusCell(2, 3);
       },
       2, 3, none, false, true, GridColor, clNone, clNone, GridFontColor, {}, none, taLeftJustify, vtaTop, true,
       GradientHorizontal},
      {"-5 with a negative text colour paints red",
       [](TVisualsProbeGrid& G) {
         // The current cell must lie elsewhere, as a selected cell would be expected in the
         // selection colours instead of these.
         AwayFromCells(G);
         G.GetAutoColor()->GetNegativeNumber()->SetTextColor(VisualsRed);
         G.GetAutoColor()->GetNegativeNumber()->SetBkgColor(0x00FFFF);
         G.SetCells(2, 3, u"-5");
       },
       2, 3, none, false, true, AnyGrid(0x00FFFF), clNone, clNone, AnyGrid(VisualsRed), {}, none, taLeftJustify, vtaTop,
       true, GradientHorizontal},
      {"1e3 is no number for the automatic colours",
       [](TVisualsProbeGrid& G) {
         AwayFromCells(G);
         G.GetAutoColor()->GetPositiveNumber()->SetTextColor(VisualsRed);
         // GetFloats reads this same text as 1000, so the automatic colours go by a narrower idea
         // of a number than the cell reader.
         G.SetCells(2, 3, u"1e3");
       },
       2, 3, none, false, true, GridColor, clNone, clNone, GridFontColor, {}, none, taLeftJustify, vtaTop, true,
       GradientHorizontal},
      {"12.5 takes the positive colours",
       [](TVisualsProbeGrid& G) {
         AwayFromCells(G);
         G.GetAutoColor()->GetPositiveNumber()->SetTextColor(VisualsRed);
         // The separator comes from FormatSettings, so the text is a number under whichever locale
         // the tests run.
         G.SetCells(2, 3, u"12" + String(1, FormatSettings.DecimalSeparator) + u"5");
       },
       2, 3, none, false, true, GridColor, clNone, clNone, AnyGrid(VisualsRed), {}, none, taLeftJustify, vtaTop, true,
       GradientHorizontal},
      {"fixed cell, XP look: the look's gradient",
       [](TVisualsProbeGrid& G) {
         // Three different colours show which setting ends up in which result. The row passes no
         // draw state, so gdFixed in the answer comes from the grid, which sees that column 0 is
         // fixed.
         G.SetLook(glXP);
         G.SetNeoGradientFrom(0x010101);
         G.SetNeoGradientTo(0x020202);
         G.SetNeoGradientMirrorTo(0x040404);
       },
       0, 3, none, false, true, AnyGrid(0x010101), 0x020202, 0x040404, FixedFontColor, {fsUnderline}, fixed, taLeftJustify,
       vtaTop, true, GradientHorizontal},
      {"fixed cell, classic look: FixedColor",
       [](TVisualsProbeGrid& G) {
         // This look paints fixed cells in one flat colour, so both gradient colours stay clNone,
         // in contrast to the XP look above.
         G.SetLook(glClassic);
         G.SetFixedColor(0x0A0B0C);
       },
       2, 0, none, false, true, AnyGrid(0x0A0B0C), clNone, clNone, FixedFontColor, {fsUnderline}, fixed, taLeftJustify, vtaTop,
       true, GradientHorizontal},
      {"fixed cell, list view look: FixedColor",
       [](TVisualsProbeGrid& G) {
         G.SetLook(glListView);
         G.SetFixedColor(0x0A0B0C);
       },
       2, 0, none, false, true, AnyGrid(0x0A0B0C), clNone, clNone, FixedFontColor, {fsUnderline}, fixed, taLeftJustify, vtaTop,
       true, GradientHorizontal},
      {"a footer row is fixed",
       [](TVisualsProbeGrid& G) {
         G.SetLook(glClassic);
         G.SetFixedColor(0x0A0B0C);
         // With ten rows and one footer, row 9 is the footer. It gets the colour, font and gdFixed
         // state of a header cell.
         G.SetFixedFooters(1);
       },
       2, 9, none, false, true, AnyGrid(0x0A0B0C), clNone, clNone, FixedFontColor, {fsUnderline}, fixed, taLeftJustify, vtaTop,
       true, GradientHorizontal},
      {"a check box keeps its colour through banding",
       [](TVisualsProbeGrid& G) {
         // Row 3 belongs to the secondary band, so 0xAA0000 would show if banding overrode the
         // colour of a check box.
         Banded(G);
         AwayFromCells(G);
         ColouredCheckBox(G, 2, 3);
       },
       2, 3, none, false, true, AnyGrid(0x123456), clNone, clNone, GridFontColor, {}, none, taLeftJustify, vtaTop,
       true, GradientVertical},
      {"a check box keeps its colour in a fixed cell",
       [](TVisualsProbeGrid& G) { ColouredCheckBox(G, 0, 3); }, 0, 3, none, false, true, AnyGrid(0x123456), clNone,
       clNone, FixedFontColor, {fsUnderline}, fixed, taLeftJustify, vtaTop, true, GradientVertical},
      {"a button keeps its colour in a fixed cell",
       [](TVisualsProbeGrid& G) {
         // The counterpart of the check box row: a button in a fixed column keeps its brush colour
         // too, while the text still uses the fixed font.
         G.AddButton(0, 3, 20, 16, u"b", haLeft, vaCenter);
         G.GetCellProperties(0, 3)->SetBrushColor(0x123456);
       },
       0, 3, none, false, true, AnyGrid(0x123456), clNone, clNone, FixedFontColor, {fsUnderline}, fixed,
       taLeftJustify, vtaTop, true, GradientVertical},
      {"a check box without a brush colour takes the default background",
       [](TVisualsProbeGrid& G) {
         AwayFromCells(G);
         G.CreateCellGraphic(2, 3)->SetCheckBox(false, false, false, haLeft, vaCenter);
         // Cleared explicitly, so the colour must come from the grid. The properties still exist,
         // which explains GradientVertical in this row.
         G.GetCellProperties(2, 3)->SetBrushColor(clNone);
       },
       2, 3, none, false, true, GridColor, clNone, clNone, GridFontColor, {}, none, taLeftJustify, vtaTop, true,
       GradientVertical},
      {"an own brush survives fixed colouring",
       [](TVisualsProbeGrid& G) { G.GetCellProperties(0, 3)->SetBrushColor(0x123456); }, 0, 3, none, false, true,
       AnyGrid(0x123456), clNone, clNone, FixedFontColor, {fsUnderline}, fixed, taLeftJustify, vtaTop, true,
       GradientVertical},
      {"filter row",
       [](TVisualsProbeGrid& G) {
         // Under this look a cell in row 0 would get the gradient for fixed cells; the filter row
         // replaces its colours with plain white. The cell still counts as fixed and keeps the
         // fixed font.
         G.SetLook(glXP);
         G.FilterRow = true;
       },
       2, 0, none, false, true, AnyGrid(0xFFFFFF), 0xFFFFFF, 0xFFFFFF, FixedFontColor, {fsUnderline}, fixed, taLeftJustify,
       vtaTop, true, GradientHorizontal},
      {"disabled row",
       [](TVisualsProbeGrid& G) {
         AwayFromCells(G);
         // Disabling changes the text colour to 0xC0C0C0 and leaves the background alone.
         // Disabling the whole grid, in the next row, gives the same result.
         G.SetRowEnabled(3, false);
       },
       2, 3, none, false, true, GridColor, clNone, clNone, AnyGrid(0xC0C0C0), {}, none, taLeftJustify, vtaTop, true,
       GradientHorizontal},
      {"disabled grid",
       [](TVisualsProbeGrid& G) {
         AwayFromCells(G);
         G.SetEnabled(false);
       },
       2, 3, none, false, true, GridColor, clNone, clNone, AnyGrid(0xC0C0C0), {}, none, taLeftJustify, vtaTop, true,
       GradientHorizontal},
      {"a row selected apart, not current, is dimmed 10 %",
       [](TVisualsProbeGrid& G) {
         G.GetMouseActions()->SetDisjunctRowSelect(true);
         // The current cell is in row 7 while row 3 carries the selection flag, and a flagged row
         // that is not current is shown darker than the selection colour.
         G.FocusCell(2, 7);
         G.SetRowSelect(3, true);
       },
       2, 3, none, false, true, AnyGrid(ShiftColorPercent(0xEACAB6, -10)), clNone, clNone, AnyGrid(clBlack), {},
       selected, taLeftJustify, vtaTop, true, GradientHorizontal},
      {"a row selected apart keeps its colour with ShowFocusedSelectionColor off",
       [](TVisualsProbeGrid& G) {
         G.GetMouseActions()->SetDisjunctRowSelect(true);
         // The same set-up as the row above except for this switch, which turns the dimming off.
         G.SetShowFocusedSelectionColor(false);
         G.FocusCell(2, 7);
         G.SetRowSelect(3, true);
       },
       2, 3, none, false, true, AnyGrid(0xEACAB6), clNone, clNone, AnyGrid(clBlack), {}, selected, taLeftJustify,
       vtaTop, true, GradientHorizontal},
      {"a row not selected apart loses the range highlight",
       [](TVisualsProbeGrid& G) {
         G.GetMouseActions()->SetDisjunctRowSelect(true);
         // Row 7 is current but its flag was not set, and in this mode the flag decides: the
         // gdSelected passed in is taken away again.
         G.FocusCell(2, 7);
       },
       2, 7, selected, false, true, GridColor, clNone, clNone, GridFontColor, {}, none, taLeftJustify, vtaTop, true,
       GradientVertical},
      {"a column selected apart",
       [](TVisualsProbeGrid& G) {
         G.GetMouseActions()->SetDisjunctColSelect(true);
         // The mixer is on and the cell has a red brush, yet the plain 0xEACAB6 is expected and
         // not 0x7565DA: a column selected apart is not mixed.
         G.SetSelectionColorMixer(true);
         G.GetCellProperties(4, 3)->SetBrushColor(VisualsRed);
         AwayFromCells(G);
         G.SetColSelect(4, true);
       },
       4, 3, none, false, true, AnyGrid(0xEACAB6), clNone, clNone, AnyGrid(clBlack), {}, selected, taLeftJustify,
       vtaTop, true, GradientVertical},
      {"a cell selected apart",
       [](TVisualsProbeGrid& G) {
         G.GetMouseActions()->SetDisjunctCellSelect(true);
         AwayFromCells(G);
         // Selected by its own flag while the current cell is at (5, 9), so the highlight cannot
         // stem from the focus.
         G.SetSelectedCells(3, 4, true);
       },
       3, 4, none, false, true, AnyGrid(0xEACAB6), clNone, clNone, AnyGrid(clBlack), {}, selected, taLeftJustify,
       vtaTop, true, GradientHorizontal},
      {"the current cell outside the cells selected apart keeps its colours",
       [](TVisualsProbeGrid& G) {
         // The current cell (3, 4) has no flag of its own, so being current is not enough and the
         // incoming gdSelected is dropped.
         G.GetMouseActions()->SetDisjunctCellSelect(true);
         G.FocusCell(3, 4);
       },
       3, 4, selected, false, true, GridColor, clNone, clNone, GridFontColor, {}, none, taLeftJustify, vtaTop, true,
       GradientVertical},
      {"printing fires the print colour event, not the screen one",
       [](TVisualsProbeGrid& G) {
         // Both events are assigned, so a printed cell that came back red would show that the
         // screen event had run as well.
         G.OnGetCellColor = [](TObject*, Integer, Integer, TGridDrawState, TBrush* B, TFont*) { B->SetColor(VisualsRed); };
         G.OnGetCellPrintColor = [](TObject*, Integer, Integer, TGridDrawState, TBrush* B, TFont*) {
           B->SetColor(0x00FF00);
         };
       },
       2, 3, none, true, false, AnyGrid(0x00FF00), clNone, clNone, GridFontColor, {}, none, taLeftJustify, vtaTop,
       true, GradientHorizontal},
      {"the gradient event has the last word on the colours",
       [](TVisualsProbeGrid& G) {
         AwayFromCells(G);
         G.OnGetCellGradient = [](TObject*, Integer, Integer, TColor& C, TColor& To, TColor&, TColor& MirrorTo,
                                  TCellGradientDirection& D) {
           // Four different outcomes are written and must come back as they are; a later step that
           // recoloured the brush would change 0x111111.
           C = 0x111111;
           To = 0x222222;
           MirrorTo = 0x333333;
           D = GradientHorizontal;
         };
       },
       2, 3, none, false, true, AnyGrid(0x111111), 0x222222, 0x333333, GridFontColor, {}, none, taLeftJustify, vtaTop,
       true, GradientHorizontal},
      {"word wrap and alignment relays",
       [](TVisualsProbeGrid& G) {
         AwayFromCells(G);
         // Word wrap enters as true and alignment as left and top, so each value expected here can
         // come only from these two handlers.
         G.OnGetWordWrap = [](TObject*, Integer, Integer, bool& W) { W = false; };
         G.OnGetAlignment = [](TObject*, Integer, Integer, TAlignment& H, TVAlignment& V) {
           H = taRightJustify;
           V = vtaBottom;
         };
       },
       2, 3, none, false, true, GridColor, clNone, clNone, GridFontColor, {}, none, taRightJustify, vtaBottom,
       false, GradientHorizontal},
  };
  for (const TVisualCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TVisualsProbeGrid* g = FreshGrid();
    // Set before the row's own set-up. Selected rows therefore expect clBlack, which differs from
    // the 0x102030 of the grid font.
    g->SetSelectionTextColor(clBlack);
    c.Setup(*g);
    // Must follow Setup, and the expected colour functions are called after it, so both sides see
    // the same finished grid.
    TVisualOut o = VisualsOf(g, c.Col, c.Row, c.StateIn, c.Print, c.Select);
    EXPECT_EQ(o.Brush, c.Brush(*g));
    EXPECT_EQ(o.ColorTo, c.ColorTo);
    EXPECT_EQ(o.MirrorTo, c.MirrorTo);
    EXPECT_EQ(o.FontColor, c.FontColor(*g));
    EXPECT_EQ(o.FontStyle.ToBits(), c.FontStyle.ToBits());
    EXPECT_EQ(o.State.ToBits(), c.State.ToBits());
    EXPECT_EQ(o.HA, c.HA);
    EXPECT_EQ(o.VA, c.VA);
    EXPECT_EQ(o.WW, c.WW);
    EXPECT_EQ(o.GD, c.GD);
  }
}

// Pressing the mouse in disjunct row selection: while the button is held the current row shows its
// toggled state (a selected current row pressed again shows unselected), another row of the dragged
// range shows selected; after the release the flags decide.
TEST_F(NeoStringGridCellVisuals, RowPressShowsTheToggledStateWhileHeld) {
  // G is pointed at this grid as well, because ShowGrid further down is called without naming a
  // grid.
  TVisualsProbeGrid* g = G = FreshGrid();
  g->GetMouseActions()->SetDisjunctRowSelect(true);
  ShowGrid(true);
  g->FocusCell(2, 4);
  // The row has to carry its flag before the press, since the press on a selected row is what
  // makes it show unselected.
  g->SetRowSelect(4, true);
  ASSERT_TRUE(g->GetRowSelect(4));
  TRect c = g->CellRect(2, 4);
  // The simulated mouse works in screen coordinates; five pixels in from the corner lies inside
  // the cell and off its border.
  TPoint p = g->ClientToScreen(TPoint{c.left + 5, c.top + 5});
  Headless::AdvanceClock(1000);
  Headless::KeyDown(VK_CONTROL);
  Headless::ButtonDown(1, p.x, p.y);
  // The press reaches the grid when its messages are processed. Without this step the grid would
  // still be in its state from before the press.
  Application->ProcessMessages();
  const TGridDrawState selected{gdSelected};
  // gdSelected is passed in and must come back removed: the row was selected, so while the button
  // is down it shows the toggled state in the grid's own Color.
  TVisualOut held = VisualsOf(g, 2, 4, selected, false, true);
  EXPECT_FALSE(held.State.Contains(gdSelected));
  EXPECT_EQ(held.Brush, g->GetColor());
  // Row 6 has no flag, but while the button is held the incoming gdSelected stands, as for a row
  // inside the dragged range.
  TVisualOut other = VisualsOf(g, 2, 6, selected, false, true);
  EXPECT_TRUE(other.State.Contains(gdSelected));
  Headless::ButtonUp(1, p.x, p.y);
  Headless::KeyUp(VK_CONTROL);
  Application->ProcessMessages();
  // The same question as above, now after the release: the flag decides again, row 6 has none, and
  // gdSelected is dropped.
  EXPECT_FALSE(VisualsOf(g, 2, 6, selected, false, true).State.Contains(gdSelected));
}

// Printing with the display font takes the grid's font and the cell's own font name; without it the
// print settings' fonts, and the cell's font name and height do not apply.
TEST_F(NeoStringGridCellVisuals, PrintFontFollowsUseDisplayFont) {
  TVisualsProbeGrid* g = FreshGrid();
  g->GetFont()->SetName(u"Arial");
  TPrintSettings* print = g->GetPrintSettings();
  print->GetFont()->SetName(u"Courier New");
  print->GetFont()->SetHeight(-30);
  print->GetFixedFont()->SetName(u"Times New Roman");
  // Row 0 is fixed, and the last line of the table expects the print settings' fixed font there.
  g->SetUseFixedFont(true);
  g->GetCellProperties(3, 2)->SetFontName(u"Tahoma");
  g->GetCellProperties(3, 2)->SetFontSize(-20);
  // Cell (3, 2) has its own name and height and (2, 2) has none. With the display font they
  // differ, Tahoma at -20 against Arial; without it both print in Courier New at -30.
  struct Case {
    bool DisplayFont;
    Integer Col, Row;
    const Char* Name;
    Integer Height;
  } cases[] = {
      {true, 3, 2, u"Tahoma", -20},
      {true, 2, 2, u"Arial", g->GetFont()->GetHeight()},
      {false, 3, 2, u"Courier New", -30},
      {false, 2, 2, u"Courier New", -30},
      {false, 2, 0, u"Times New Roman", print->GetFixedFont()->GetHeight()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.DisplayFont) + " " + std::to_string(c.Col) + "," + std::to_string(c.Row));
    print->SetUseDisplayFont(c.DisplayFont);
    TVisualOut o = VisualsOf(g, c.Col, c.Row, TGridDrawState{}, true, false);
    EXPECT_EQ(o.FontName, c.Name);
    EXPECT_EQ(o.FontHeight, c.Height);
  }
}

// The font height a cell is painted with at scale 1.0 and 1.5: a cell without properties, with
// properties made for a colour, with a check box put into an empty cell, and with a font height of 0
// all paint at the grid font's height; an own height stands as it is.
TEST_F(NeoStringGridCellVisuals, CellFontHeightIsTheSameWhereverTheHeightComesFrom) {
  for (int dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    // Set before the grid is created and shown, so that the grid takes up the new scale from the
    // start: 144 / 96 = 1.5.
    Headless::SetDpi(dpi);
    TVisualsProbeGrid* g = FreshGrid();
    Form->Show();
    Pump();
    // If the grid had missed the scale, the comparisons below would test 1.0 twice, so the test
    // stops here.
    ASSERT_DOUBLE_EQ(g->GetDPIScale(), dpi / 96.0);
    // Rows 2 to 5 each get their height from a different source, and row 1 stays without
    // properties as the yardstick.
    g->GetCellProperties(2, 2)->SetBrushColor(0x00FF00);
    g->CreateCellGraphic(2, 3)->SetCheckBox(true, false, false, haLeft, vaCenter);
    // A height of 0 counts as not set, so this row falls back to the grid font.
    g->GetCellProperties(2, 4)->SetFontSize(0);
    g->GetCellProperties(2, 5)->SetFontSize(-25);
    auto painted = [&](Integer ARow) { return VisualsOf(g, 2, ARow, TGridDrawState{}, false, false).FontHeight; };
    const Integer plain = painted(1);
    // One pixel of rounding is allowed against the grid font, but the rows compared on the next
    // line must match the plain cell exactly.
    EXPECT_NEAR(plain, g->GetFont()->GetHeight(), 1);
    for (Integer row : {2, 3, 4}) EXPECT_EQ(painted(row), plain) << "row " << row;
    // Holds at both scales: at 1.5 the height is still -25 and is not multiplied.
    EXPECT_EQ(painted(5), -25);
  }
  // The resolution is shared by the headless platform, so it is put back for the tests that run
  // afterwards.
  Headless::SetDpi(96);
}

}  // namespace
