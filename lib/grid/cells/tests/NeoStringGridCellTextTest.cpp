// How a cell's text looks without drawing it: its alignment, its text after number formatting and
// its size in pixels. Grids of 5 x 6 cells on a headless form.
#include <functional>
#include <string>

#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/testsupport/UiTestSupport.h"
#include "platform/win/WinGdi.h"

namespace {

// A grid whose display text of a formula is its value, as a descendant that computes formulas has.
class TFormulaGrid : public TNeoStringGrid {
public:
  using TNeoStringGrid::TNeoStringGrid;
  // The inherited text is fetched first and replaced only when it is exactly one of the two
  // formulas used in these tests, so other cells behave as in the plain grid.
  void GetDisplayCellText(Integer ACol, Integer ARow, String& Text) override {
    TNeoStringGrid::GetDisplayCellText(ACol, ARow, Text);
    if (Text == u"=6*7" || Text == u"|\\x=sum") Text = u"42";
  }
};

class NeoStringGridCellText : public TGridTest<TFormulaGrid> {
protected:
  void SetUp() override {
    TGridTest::SetUp();
    MakeGrid({.ColCount = 5, .RowCount = 6, .ColWidth = 90, .RowHeight = 24});
    ShowGrid();
  }
  // Takes a display column and derives the real one, as MeasureCellText wants both. VS asks for
  // word wrap and SB for scroll bar room; Unbounded comes last here but first in the measuring
  // call. The size starts at -1, so a measure that wrote nothing cannot pass for the 0 x 0 of an
  // empty cell.
  TPoint Measure(Integer ACol, Integer ARow, bool VS = false, bool SB = false, bool Unbounded = false) {
    TPoint size{-1, -1};
    G->MeasureCellText(ACol, G->DisplToRealCol(ACol), ARow, Unbounded, VS, SB, size);
    return size;
  }
  // The size DrawTextEx gives Text wrapped within Width on the grid's canvas as the last measure
  // left its font.
  TPoint Wrapped(const String& Text, Integer Width) {
    // A copy, because DrawTextEx takes a writable buffer.
    String t = Text;
    // With DT_CALCRECT nothing is drawn: the call adjusts the right edge to the widest line and
    // returns the height. The width passed in is therefore only the wrapping limit.
    RECT r{0, 0, Width, 1000};
    Integer h = DrawTextEx(G->GetCanvas()->GetHandle(), t.data(), static_cast<int>(t.size()), &r,
                           DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS, nullptr);
    return TPoint{r.right - r.left, h};
  }
  // The width measuring wraps within: the cell less the text offsets.
  Integer TextRoom(Integer ACol, Integer ARow) {
    // The offset and one more pixel come off on both sides: an x offset of 2 would take 2 x (2 +
    // 1) = 6 pixels from the cell's width.
    TRect r = G->CellRect(ACol, ARow);
    return r.right - r.left - 2 * (G->GetXYOffset().x + 1);
  }
};

// Joins the two parts with the separator in force, so "3" and "25" give 3.25 or 3,25 and the
// tables hold under any regional setting. Characters are widened one by one, which suits plain
// digits.
String DecimalText(const char* IntPart, const char* Fraction) {
  String s;
  for (const char* p = IntPart; *p; ++p) s += static_cast<Char>(*p);
  s += FormatSettings.DecimalSeparator;
  for (const char* p = Fraction; *p; ++p) s += static_cast<Char>(*p);
  return s;
}

TEST_F(NeoStringGridCellText, AlignmentTable) {
  // Centre as the default keeps the sources apart: right can only come from a number, left only
  // from the cell's properties.
  G->SetDefaultAlignment(taCenter);
  struct Case {
    const char* Name;
    String Text;
    bool AutoNumAlign;
    TAlignment CellAlignment;   // taCenter: no properties object
    TAlignment Expected;
  } cases[] = {
      {"integer with blanks", u"  42  ", true, taCenter, taRightJustify},
      {"decimal", DecimalText("3", "25"), true, taCenter, taRightJustify},
      {"exponent", u"1e3", true, taCenter, taRightJustify},
      {"date", DateToStr(EncodeDate(2026, 12, 12)), true, taCenter, taCenter},
      {"word", u"alpha", true, taCenter, taCenter},
      {"formula by its value", u"=6*7", true, taCenter, taRightJustify},
      {"pair-encoded formula by its value", u"|\\x=sum", true, taCenter, taRightJustify},
      {"empty", u"", true, taCenter, taCenter},
      {"number without AutoNumAlign", u"42", false, taCenter, taCenter},
      {"cell alignment", u"alpha", false, taLeftJustify, taLeftJustify},
      {"cell alignment is not used with AutoNumAlign", u"alpha", true, taLeftJustify, taCenter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    G->SetAutoNumAlign(c.AutoNumAlign);
    G->SetCells(2, 3, c.Text);
    // Properties outlive a change of text, so those of the previous case are dropped before this
    // one decides whether to have any.
    G->FreeCellProperties(2, 3);
    if (c.CellAlignment != taCenter) G->GetCellProperties(2, 3)->SetAlignment(c.CellAlignment);
    TNeoStringGrid::TCellAlignment a = G->ResolveCellAlignment(2, 3);
    EXPECT_EQ(a.HAlign, c.Expected);
    EXPECT_EQ(a.VAlign, G->GetVAlignment());
  }
  // The handler wins over both.
  G->OnGetAlignment = [](TObject*, Integer, Integer, TAlignment& H, TVAlignment& V) {
    H = taLeftJustify;
    V = vtaBottom;
  };
  G->SetCells(2, 3, u"42");
  G->SetAutoNumAlign(true);
  EXPECT_EQ(G->ResolveCellAlignment(2, 3).HAlign, taLeftJustify);
  EXPECT_EQ(G->ResolveCellAlignment(2, 3).VAlign, vtaBottom);
  G->SetAutoNumAlign(false);
  G->GetCellProperties(2, 3)->SetAlignment(taRightJustify);
  EXPECT_EQ(G->ResolveCellAlignment(2, 3).HAlign, taLeftJustify);
}

TEST_F(NeoStringGridCellText, FormattedTextTable) {
  struct Case {
    const char* Name;
    String Text;
    bool IsFloat;
    String Fmt;
    TNeoStringGrid::TFormatType Type;
    String Expected;
  } cases[] = {
      {"IsFloat false leaves the text", DecimalText("12", "5"), false, u"%.3f", TNeoStringGrid::ftPlatform,
       DecimalText("12", "5")},
      {"float format", DecimalText("12", "5"), true, u"%.3f", TNeoStringGrid::ftPlatform, DecimalText("12", "500")},
      {"d formats the integer value", DecimalText("12", "5"), true, u"%d", TNeoStringGrid::ftPlatform, u"12"},
      {"x anywhere formats the integer value", u"255", true, u"[%x]", TNeoStringGrid::ftPlatform, u"[FF]"},
      {"an integer format of 1e3 fails: plain text", u"1e3", true, u"%d", TNeoStringGrid::ftPlatform, u"1e3"},
      {"a malformed format: plain text", u"7", true, u"%.3q", TNeoStringGrid::ftPlatform, u"7"},
      {"an empty format: plain text", u"7", true, u"", TNeoStringGrid::ftPlatform, u"7"},
      {"no number: the event is not asked", u"seven", true, u"%d", TNeoStringGrid::ftPlatform, u"seven"},
      {"spreadsheet format", DecimalText("1234", "5"), true, u"0.00", TNeoStringGrid::ftExcel, DecimalText("1234", "50")},
  };
  // The handler captures these by reference; each case sets isFloat and fmt before it asks for the
  // formatted text.
  Integer asked = 0;
  bool isFloat = true;
  String fmt;
  G->OnGetFloatFormat = [&](TObject*, Integer ACol, Integer ARow, bool& IsFloat, String& Format) {
    ++asked;
    EXPECT_EQ(ACol, 2);
    EXPECT_EQ(ARow, 3);
    // The event arrives with IsFloat true and "%.2f" already filled in, and the handler overwrites
    // both.
    EXPECT_TRUE(IsFloat);
    EXPECT_EQ(Format, u"%.2f");
    IsFloat = isFloat;
    Format = fmt;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    G->SetCells(2, 3, c.Text);
    G->SetFormatType(c.Type);
    isFloat = c.IsFloat;
    fmt = c.Fmt;
    EXPECT_EQ(G->GetFormattedCell(2, 3), c.Expected);
  }
  // Nine cases, but "seven" is no number and never reaches the event. The empty format and IsFloat
  // false do count, since they are the event's own answers.
  EXPECT_EQ(asked, 8);
  // Without a handler the text stays as typed: the "%.2f" offered to the event is not applied by
  // itself, or 12.5 would become 12.50.
  G->OnGetFloatFormat = nullptr;
  G->SetCells(2, 3, DecimalText("12", "5"));
  EXPECT_EQ(G->GetFormattedCell(2, 3), DecimalText("12", "5"));
}

TEST_F(NeoStringGridCellText, MeasureTable) {
  TCanvas* canvas = G->GetCanvas();
  // Read anew at each use, because measuring leaves the cell's font on the canvas and the expected
  // height has to come from that same font.
  auto lineHeight = [&] { return canvas->TextHeight(u"gh"); };

  G->SetCells(1, 1, u"Hello");
  TPoint plain = Measure(1, 1);
  EXPECT_EQ(plain.x, canvas->TextWidth(u"Hello"));
  EXPECT_EQ(plain.y, lineHeight());

  G->SetCells(1, 2, u"Hi\r\nWorld wide");
  // Without MultilineCells only the part before the line break counts, for the width as well as
  // the height.
  EXPECT_EQ(Measure(1, 2).y, lineHeight()) << "one line without MultilineCells";
  EXPECT_EQ(Measure(1, 2).x, canvas->TextWidth(u"Hi"));
  G->SetMultilineCells(true);
  TPoint two = Measure(1, 2);
  EXPECT_EQ(two.y, 2 * lineHeight());
  EXPECT_EQ(two.x, canvas->TextWidth(u"World wide"));

  G->SetCells(1, 3, u"");
  EXPECT_EQ(Measure(1, 3), (TPoint{0, 0}));
  // An empty cell measures 0 x 0, not one line high, with or without word wrap.
  EXPECT_EQ(Measure(1, 3, true), (TPoint{0, 0}));

  G->SetCells(1, 4, u"http://example.com/a");
  EXPECT_EQ(Measure(1, 4).x, canvas->TextWidth(u"http://example.com/a"));
  G->SetURLShow(true);
  // URLShow leaves the scheme out of the measured text, in the wrapped measure too; URLFull brings
  // it back.
  EXPECT_EQ(Measure(1, 4).x, canvas->TextWidth(u"example.com/a"));
  EXPECT_EQ(Measure(1, 4, true).x, Wrapped(u"example.com/a", TextRoom(1, 4)).x);
  G->SetURLFull(true);
  EXPECT_EQ(Measure(1, 4).x, canvas->TextWidth(u"http://example.com/a"));

  // Many short words give the wrapping a break every few pixels, so a small change in width shows
  // in the result.
  const String words = u"ab cd ef gh ij kl mn op qr st uv wx yz";
  G->SetCells(2, 1, words);
  TPoint wrapped = Measure(2, 1, true);
  EXPECT_LE(wrapped.x, TextRoom(2, 1));
  EXPECT_GE(wrapped.y, 3 * lineHeight());
  EXPECT_EQ(wrapped, Wrapped(words, TextRoom(2, 1)));
  EXPECT_EQ(Measure(2, 1, true, false, true), Wrapped(words, 65535)) << "unbounded: one line";
  TPoint scrollBar = Measure(2, 1, true, true);
  // Checks that 17 pixels less really change the wrapping of these words; otherwise the comparison
  // below would hold even if the scroll bar were ignored.
  ASSERT_NE(Wrapped(words, TextRoom(2, 1) - 17), wrapped);
  EXPECT_EQ(scrollBar, Wrapped(words, TextRoom(2, 1) - 17));

  // The tags are not measured as text: the result is one line plus 2 pixels, and wider than the
  // plain "Hello" measured first because the run is bold.
  G->SetCells(3, 1, u"<b>Hello</b>");
  TPoint markup = Measure(3, 1);
  EXPECT_EQ(markup.y, lineHeight() + 2);
  EXPECT_GT(markup.x, plain.x);

  G->SetCells(3, 2, u"{\\rtf1\\ansi {\\b Hello}}");
  TPoint rich = Measure(3, 2);
  EXPECT_GT(rich.x, plain.x) << "a bold run is wider than its plain text";
  EXPECT_GE(rich.y, lineHeight());
}

// Always-visible editor buttons take Round(17 x scale) off the measuring width: 21 at 1.25.
TEST_F(NeoStringGridCellText, AlwaysVisibleButtonsNarrowTheText) {
  // Set before the grid is added, so that the grid is built at 120 / 96 = 1.25.
  Headless::SetDpi(120);
  TFormulaGrid* g = AddGrid({.ColCount = 4, .RowCount = 4, .ColWidth = 110, .RowHeight = 24});
  ASSERT_DOUBLE_EQ(g->GetDPIScale(), 1.25);
  const String words = u"one two three four five six seven eight";
  g->SetCells(2, 2, words);
  TEditorType kind = edNormal;
  // The handler reads kind by reference, so changing the variable changes the cell's editor for
  // the next measure.
  g->OnGetEditorType = [&](TObject*, Integer, Integer, TEditorType& E) { E = kind; };
  auto measure = [&] {
    TPoint s{-1, -1};
    g->MeasureCellText(2, 2, 2, false, true, false, s);
    return s;
  };
  TRect r = g->CellRect(2, 2);
  const Integer room = r.right - r.left - 2 * (g->GetXYOffset().x + 1);
  auto wrappedIn = [&](Integer Width) {
    String t = words;
    RECT rc{0, 0, Width, 1000};
    Integer h = DrawTextEx(g->GetCanvas()->GetHandle(), t.data(), static_cast<int>(t.size()), &rc,
                           DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS, nullptr);
    return TPoint{rc.right - rc.left, h};
  };
  const TPoint full = measure();
  EXPECT_EQ(full, wrappedIn(room));
  // Makes sure that 21 pixels less give another size, as otherwise the cases below could not tell
  // a narrowed cell from a full one.
  ASSERT_NE(wrappedIn(room - 21), full);
  // Each switch acts only on its own editors: drop-down kinds lose room under DropDowns, spin
  // kinds under Spins. The crossed pairs and edNormal with both switches on keep the full width.
  struct Case {
    TEditorType Kind;
    bool DropDowns, Spins;
    Integer Less;
  } cases[] = {
      {edComboList, true, false, 21},    {edEditBtn, true, false, 21},     {edGridDropDown, true, false, 21},
      {edSpinEdit, false, true, 21},     {edFloatSpinEdit, false, true, 21}, {edComboList, false, true, 0},
      {edSpinEdit, true, false, 0},      {edNormal, true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Kind));
    kind = c.Kind;
    g->GetControlLook()->SetDropDownAlwaysVisible(c.DropDowns);
    g->GetControlLook()->SetSpinButtonsAlwaysVisible(c.Spins);
    EXPECT_EQ(measure(), wrappedIn(room - c.Less));
  }
  // The DPI is a setting of the headless platform, not of this grid, so it is put back to 96 for
  // the tests that follow.
  Headless::SetDpi(96);
}

// Zoom adds to the font size but never takes it below 1: an 8-point font zoomed by -20 measures at
// size 1.
TEST_F(NeoStringGridCellText, ZoomNeverTakesTheFontBelowSizeOne) {
  G->GetFont()->SetSize(8);
  G->SetCells(1, 1, u"Hello");
  struct Case {
    // 8 + 4 gives 12 and 8 - 7 gives exactly 1 without any limit; 8 - 8 = 0 and 8 - 20 = -12 are
    // the cases that the limit lifts to 1.
    Integer Zoom, Size;
  } cases[] = {{0, 8}, {4, 12}, {-7, 1}, {-8, 1}, {-20, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Zoom);
    G->SetZoomFactor(c.Zoom);
    TPoint s = Measure(1, 1);
    // The zoomed font is still on the canvas after the measure, so the width below is compared at
    // the same size.
    EXPECT_EQ(G->GetCanvas()->GetFont()->GetSize(), c.Size);
    EXPECT_EQ(s.x, G->GetCanvas()->TextWidth(u"Hello"));
  }
}

// A turned text measures as the box its turned lines span, 12 pixels of room each way: at 90
// degrees width and height swap; at 45 degrees both sides are about 0.7 x (width + height), so a
// cell sized to it holds the text.
TEST_F(NeoStringGridCellText, TurnedTextMeasuresTheBoxItSpans) {
  G->SetCells(1, 1, u"Turned text");
  const TPoint flat = Measure(1, 1);
  // The text has to be clearly wider than high, or swapping the sides at 90 degrees would go
  // unnoticed.
  ASSERT_GT(flat.x, 2 * flat.y);
  // The width is x times the cosine plus y times the sine, the height the other way round, signs
  // dropped, so 135 degrees equals 45. A flat text of 70 x 13 gives 49 + 9 + 12 = 70 each way at
  // 45 degrees, and 60 + 6 + 12 = 78 by 35 + 11 + 12 = 58 at -30. Each product is cut to a whole
  // number, hence the tolerance of one pixel.
  struct Case {
    Integer Angle;
    Integer Width, Height;
  } cases[] = {
      {0, flat.x + 12, flat.y + 12},
      {90, flat.y + 12, flat.x + 12},
      {45, Integer(flat.x * 0.70710678) + Integer(flat.y * 0.70710678) + 12,
       Integer(flat.x * 0.70710678) + Integer(flat.y * 0.70710678) + 12},
      {135, Integer(flat.x * 0.70710678) + Integer(flat.y * 0.70710678) + 12,
       Integer(flat.x * 0.70710678) + Integer(flat.y * 0.70710678) + 12},
      {-30, Integer(flat.x * 0.8660254) + Integer(flat.y * 0.5) + 12,
       Integer(flat.x * 0.5) + Integer(flat.y * 0.8660254) + 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Angle);
    G->AddRotated(2, 2, c.Angle, u"Turned text");
    TPoint turned = Measure(2, 2);
    EXPECT_NEAR(turned.x, c.Width, 1);
    EXPECT_NEAR(turned.y, c.Height, 1);
    // Measured with word wrap a turned text stays on one line.
    EXPECT_EQ(Measure(2, 2, true), turned);
  }
  G->AddRotated(2, 3, 45, u"Turned text");
  TPoint diagonal = Measure(2, 3);
  // The text's width alone accounts for about 0.7 x its length plus the 12 pixels; the box must be
  // larger, because the height of the turned line takes room as well.
  EXPECT_GT(diagonal.x, flat.x * 7 / 10 + 12);
  EXPECT_GT(diagonal.y, flat.x * 7 / 10 + 12);
}

// GetCellTextSize takes a real column and measures at its display column.
TEST_F(NeoStringGridCellText, CellTextSizeByRealColumn) {
  G->SetCells(3, 2, u"Hello world");
  // With column 1 hidden, real column 3 moves to display column 2. The direct measure below
  // therefore passes 2 and 3, while GetCellTextSize gets the real column only.
  G->HideColumn(1);
  TSize s = G->GetCellTextSize(3, 2, false, false);
  TPoint m{-1, -1};
  G->MeasureCellText(2, 3, 2, false, false, false, m);
  EXPECT_EQ(s.cx, m.x);
  EXPECT_EQ(s.cy, m.y);
  // Ties both results to this cell's text: two measures of the same wrong cell would agree with
  // each other as well.
  EXPECT_EQ(s.cx, G->GetCanvas()->TextWidth(u"Hello world"));
}

}  // namespace
