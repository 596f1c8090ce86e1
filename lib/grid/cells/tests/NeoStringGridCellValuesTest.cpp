// Typed cell values: integers and floats under a "." and a "," locale, dates and times, markup form
// control values, and the per-cell property accessors with their defaults and repaints.
#include <optional>

#include <gtest/gtest.h>

#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/ui/ComCtrls.h"

namespace cell_values_test {

// Fixture in which each test gets its own 5 x 6 grid in G and may switch the global FormatSettings
// freely, because SetUp saves it and TearDown puts it back.
class CellValues : public TGridTest<> {
protected:
  void SetUp() override {
    TGridTest<>::SetUp();
    // FormatSettings is global to the program, so without this copy a test that ends under the
    // German locale would change how later tests read and write numbers.
    FSaved = FormatSettings;
    MakeGrid({.ColCount = 5, .RowCount = 6});
  }
  void TearDown() override {
    FormatSettings = FSaved;
    TGridTest<>::TearDown();
  }

  TFormatSettings FSaved;
};

// The closing \par ends a paragraph, so text taken from it can carry a line break; the tests that
// compare the plain text trim it first.
constexpr const Char* RichFortyTwo = u"{\\rtf1\\ansi 42\\par}";

// Each text read with GetInts and GetFloats; nullopt: ENeoGridError with the reader's message and
// the cell unchanged.
TEST_F(CellValues, IntsAndFloatsUnderTwoLocales) {
  // One cell text with its expected results under both locales. An empty optional in an integer
  // column asks for the error.
  struct Case {
    const Char* Text;
    std::optional<Integer> UsInt, GermanInt;
    std::optional<Double> UsFloat, GermanFloat;
  };
  // The same text can give two numbers: in "1,234.50" the US reader drops the comma and gets
  // 1234.5, while the German reader drops the point and takes the comma as decimal sign, giving
  // 1.2345. Parentheses make a number negative, and "12abc" is a float of 12 but no integer.
  const Case cases[] = {
      {u"", 0, 0, 0.0, 0.0},
      {u" - ", 0, 0, 0.0, 0.0},
      {u"12", 12, 12, 12.0, 12.0},
      // A locale separator takes the float path, which rounds halves to even; in German the point
      // is the thousand separator, so the float reader drops it.
      {u"2.5", 2, 2, 2.5, 25.0},
      {u"3.5", 4, 4, 3.5, 35.0},
      {u"12abc", std::nullopt, std::nullopt, 12.0, 12.0},
      {u"<b>1,234.50</b>", std::nullopt, std::nullopt, 1234.5, 1.2345},
      {u"(5)", std::nullopt, std::nullopt, -5.0, -5.0},
      {u"1e3", std::nullopt, std::nullopt, 1000.0, 1000.0},
      {RichFortyTwo, 42, 42, 42.0, 42.0},
  };
  for (bool german : {false, true}) {
    FormatSettings = german ? TFormatSettings::German() : TFormatSettings::USEnglish();
    for (const Case& c : cases) {
      SCOPED_TRACE(UTF8Encode(c.Text) + (german ? " (German)" : " (US)"));
      G->SetCells(1, 1, c.Text);
      const std::optional<Integer> wantInt = german ? c.GermanInt : c.UsInt;
      if (wantInt) {
        EXPECT_EQ(G->GetInts(1, 1), *wantInt);
      } else {
        // A try block instead of EXPECT_THROW, because the message is compared as well.
        // ADD_FAILURE does not leave the test, so the remaining texts are still checked.
        try {
          G->GetInts(1, 1);
          ADD_FAILURE() << "no error";
        } catch (const ENeoGridError& e) {
          EXPECT_EQ(e.Message, u"Cell does not contain integer value");
        }
      }
      const std::optional<Double> wantFloat = german ? c.GermanFloat : c.UsFloat;
      // Guards the dereference below: a row without an expected float stops the test here instead
      // of reading an empty optional.
      ASSERT_TRUE(wantFloat.has_value());
      EXPECT_DOUBLE_EQ(G->GetFloats(1, 1), *wantFloat);
      // Checked after both reads, so neither a successful conversion nor a refused one may rewrite
      // the cell, for example by stripping its markup.
      EXPECT_EQ(G->GetCells(1, 1), c.Text);
    }
  }
}

TEST_F(CellValues, FloatErrorsAndTheRealRowReaders) {
  FormatSettings = TFormatSettings::USEnglish();
  // A second decimal point makes the whole text invalid, whereas trailing letters, as in "12abc",
  // are tolerated by the same reader.
  G->SetCells(2, 2, u"1.2.3");
  try {
    G->GetFloats(2, 2);
    ADD_FAILURE() << "no error";
  } catch (const ENeoGridError& e) {
    EXPECT_EQ(e.Message, u"Cell does not contain a float value");
  }
  EXPECT_THROW(G->GetAllFloats(2, 2), ENeoGridError);
  EXPECT_EQ(G->GetCells(2, 2), u"1.2.3");
  // The real-row integer reader has no float path and strips nothing.
  G->SetCells(2, 3, u"2.5");
  EXPECT_THROW(G->GetAllInts(2, 3), ENeoGridError);
  G->SetCells(2, 3, u"<b>7</b>");
  EXPECT_THROW(G->GetAllInts(2, 3), ENeoGridError);
  // The text that GetAllInts has just refused reads as 7 here, so the markup is stripped on this
  // path and not on the real-row one.
  EXPECT_EQ(G->GetInts(2, 3), 7);
  G->SetAllInts(3, 4, -17);
  EXPECT_EQ(G->GetCells(3, 4), u"-17");
  EXPECT_EQ(G->GetAllInts(3, 4), -17);
  // 2.125 is exact in binary and therefore a true tie at two decimals. It is written as 2.13,
  // where rounding halves to even would give 2.12. The cell holds text, so reading it back yields
  // 2.13 and the third decimal is lost.
  G->SetAllFloats(3, 4, 2.125);
  EXPECT_EQ(G->GetCells(3, 4), u"2.13");
  EXPECT_DOUBLE_EQ(G->GetAllFloats(3, 4), 2.13);
  // A negative column or row answers with an empty string, not with an error.
  EXPECT_EQ(G->GetCellsEx(-1, 4), u"");
  EXPECT_EQ(G->GetCellsEx(3, -1), u"");
}

TEST_F(CellValues, WritersFormatAndTheFloatFormatEvent) {
  FormatSettings = TFormatSettings::German();
  // Integers are written without a thousand separator, even under a locale that has one: 1234, not
  // 1.234.
  G->SetInts(1, 1, 1234);
  EXPECT_EQ(G->GetCells(1, 1), u"1234");
  G->SetFloats(1, 2, 3.14159);
  EXPECT_EQ(G->GetCells(1, 2), u"3,14");
  // The point belongs to the format syntax; the decimal sign in the cell comes from
  // FormatSettings, so 2.5 becomes 2,500. Before this call the default format gave two decimals.
  G->SetFloatFormat(u"%.3f");
  G->SetFloats(1, 2, 2.5);
  EXPECT_EQ(G->GetCells(1, 2), u"2,500");
  EXPECT_EQ(G->GetFloatFormat(1, 1), u"%.3f");
  // The handler receives the grid's FloatFormat in Format, and its replacement counts where
  // IsFloat comes back true. It writes %.1f for both columns, yet column 1 keeps %.3f because
  // IsFloat is false there.
  G->OnGetFloatFormat = [](TObject*, Integer ACol, Integer, bool& IsFloat, String& Format) {
    EXPECT_EQ(Format, u"%.3f");
    Format = u"%.1f";
    IsFloat = ACol == 2;
  };
  EXPECT_EQ(G->GetFloatFormat(1, 1), u"%.3f");
  EXPECT_EQ(G->GetFloatFormat(2, 1), u"%.1f");
}

// A rating is stored as a float in FloatFormat.
TEST_F(CellValues, RatingIsStoredAsFloat) {
  FormatSettings = TFormatSettings::USEnglish();
  G->St().SetRating(2, 2, 3.5);
  EXPECT_EQ(G->GetCells(2, 2), u"3.50");
}

TEST_F(CellValues, DatesAndTimesFollowTheLocale) {
  struct Case {
    bool German;
    bool ShowNullDates;
    TDateTime Value;
    const Char* Date;
    const Char* DateTime;
  };
  // The whole part counts days from 30.12.1899 and the fraction is the time of day, so 45000.75 is
  // 15 March 2023 at 0.75 * 24 = 18:00. With ShowNullDates off, 0 and -1 both give an empty cell.
  const Case cases[] = {
      {false, true, 45000.75, u"3/15/2023", u"3/15/2023 6:00 PM"},
      {true, true, 45000.75, u"15.03.2023", u"15.03.2023 18:00"},
      {true, true, 0, u"30.12.1899", u"30.12.1899 00:00"},
      {true, false, 0, u"", u""},
      {true, false, -1, u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(UTF8Encode(c.Date));
    FormatSettings = c.German ? TFormatSettings::German() : TFormatSettings::USEnglish();
    G->SetShowNullDates(c.ShowNullDates);
    // The old text shows that a suppressed null date clears the cell and does not just skip the
    // write.
    G->SetCells(1, 1, u"old");
    G->SetDates(1, 1, c.Value);
    EXPECT_EQ(G->GetCells(1, 1), c.Date);
    G->SetCells(1, 2, u"old");
    G->SetDateTimes(1, 2, c.Value);
    EXPECT_EQ(G->GetCells(1, 2), c.DateTime);
    // The date text carries no time, so 45000.75 comes back as 45000.
    if (c.Value > 0) {
      EXPECT_EQ(G->GetDates(1, 1), 45000);
    }
  }
  FormatSettings = TFormatSettings::German();
  G->SetShowNullDates(false);
  // ShowNullDates is off, yet a time of 0 is written: it means midnight, and the setting
  // suppresses null dates, not times.
  G->SetTimes(1, 3, 0);
  EXPECT_EQ(G->GetCells(1, 3), u"00:00:00");
  G->SetTimes(1, 3, 0.75);
  EXPECT_DOUBLE_EQ(G->GetTimes(1, 3), 0.75);
}

TEST_F(CellValues, DateConversionErrorsPassOn) {
  struct Case {
    bool German;
    const Char* Text;
    bool Time;
    const Char* Message;
  };
  // Each text fails under its own locale: 45 is no day in month/day order, February has no 31st,
  // 25 is no hour, and "abc" has no digits at all. The message quotes the cell text as it stands.
  const Case cases[] = {
      {false, u"13/45/2023", false, u"'13/45/2023' is not a valid date"},
      {true, u"31.02.2023", false, u"'31.02.2023' is not a valid date"},
      {false, u"25:99", true, u"'25:99' is not a valid time"},
      {true, u"abc", true, u"'abc' is not a valid time"},
  };
  for (const Case& c : cases) {
    FormatSettings = c.German ? TFormatSettings::German() : TFormatSettings::USEnglish();
    G->SetCells(2, 2, c.Text);
    try {
      c.Time ? G->GetTimes(2, 2) : G->GetDates(2, 2);
      ADD_FAILURE() << UTF8Encode(c.Text);
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message, c.Message);
    }
  }
}

TEST_F(CellValues, FormControlValues) {
  // The value is stored with its ampersand escaped and read back decoded, so callers deal in plain
  // text.
  const String markup = u"Name: <CONTROL TYPE=\"EDIT\" ID=\"ed\" VALUE=\"a&amp;b\" WIDTH=\"40\">";
  G->SetCells(1, 1, markup);
  EXPECT_EQ(G->GetCtrlVal(1, 1, u"ed"), u"a&b");
  EXPECT_EQ(G->GetCtrlVal(1, 1, u"none"), u"");
  // Writing to an ID that the markup lacks must leave the cell exactly as it was; no control is
  // added.
  G->SetCtrlVal(1, 1, u"none", u"x");
  EXPECT_EQ(G->GetCells(1, 1), markup);
  G->SetCtrlVal(1, 1, u"ed", u"new");
  EXPECT_EQ(G->GetCtrlVal(1, 1, u"ed"), u"new");
  EXPECT_NE(G->GetCells(1, 1).find(u"Name: "), String::npos);
}

TEST_F(CellValues, RichTextLoadsIntoARichEditAndStrips) {
  G->SetCells(1, 1, RichFortyTwo);
  G->SetCells(1, 2, u"<b>bold</b> and <i>italic</i>");
  EXPECT_EQ(Trim(G->GetStrippedCell(1, 1)), u"42");
  EXPECT_EQ(G->GetStrippedCell(1, 2), u"bold and italic");
  TRichEdit* rich = Add<TRichEdit>(Form, 0, 260, 100, 30);
  G->CellToRich(1, 1, rich);
  EXPECT_EQ(Trim(rich->GetPlainTextContent()), u"42");
  // Cell (1, 3) is empty, and loading it must clear the 42 left in the control by the previous
  // call.
  G->CellToRich(1, 3, rich);
  EXPECT_EQ(rich->GetPlainTextContent(), u"");
}

TEST_F(CellValues, PropertyReadersAnswerDefaultsWithoutCreating) {
  G->GetFont()->SetName(u"Arial");
  // A height of -16 pixels at 96 pixels per inch is 16 * 72 / 96 = 12 points, the size expected
  // below from a cell without a font of its own.
  G->GetFont()->SetHeight(-16);
  EXPECT_EQ(G->GetColors(2, 2), clNone);
  EXPECT_EQ(G->GetColorsTo(2, 2), clNone);
  EXPECT_EQ(G->GetFontColors(2, 2), clNone);
  EXPECT_EQ(G->GetGradientDir(2, 2), GradientVertical);
  EXPECT_TRUE(G->GetFontStyles(2, 2).Empty());
  EXPECT_EQ(G->GetAlignments(2, 2), taLeftJustify);
  EXPECT_EQ(G->GetFontNames(2, 2), u"Arial");
  EXPECT_EQ(G->GetFontSizes(2, 2), 12);
  EXPECT_FALSE(G->HasCellProperties(2, 2));
  // The exception among these readers: asking for word wrap creates the cell's properties, which
  // the check before it shows were still absent.
  G->GetWordWraps(2, 2);
  EXPECT_TRUE(G->HasCellProperties(2, 2));
}

TEST_F(CellValues, PropertyWritersStoreAndSizesUseTheDevice) {
  G->SetFontSizes(1, 1, 12);   // before the window exists: 96 pixels per inch
  // The properties keep a pixel height, not points: -(12 * 96 / 72) = -16. GetFontSizes converts
  // it back.
  EXPECT_EQ(G->GetCellProperties(1, 1)->GetFontSize(), -16);
  EXPECT_EQ(G->GetFontSizes(1, 1), 12);
  G->SetColors(1, 1, clRed);
  G->SetColorsTo(1, 1, clBlue);
  G->SetGradientDir(1, 1, GradientHorizontal);
  G->SetFontColors(1, 1, clGreen);
  G->SetFontStyles(1, 1, TFontStyles{fsItalic});
  G->SetFontNames(1, 1, u"Courier New");
  G->SetAlignments(1, 1, taCenter);
  G->SetWordWraps(1, 1, false);
  EXPECT_EQ(G->GetColors(1, 1), clRed);
  EXPECT_EQ(G->GetColorsTo(1, 1), clBlue);
  EXPECT_EQ(G->GetGradientDir(1, 1), GradientHorizontal);
  EXPECT_EQ(G->GetFontColors(1, 1), clGreen);
  EXPECT_TRUE(G->GetFontStyles(1, 1).Contains(fsItalic));
  EXPECT_EQ(G->GetFontNames(1, 1), u"Courier New");
  EXPECT_EQ(G->GetAlignments(1, 1), taCenter);
  EXPECT_FALSE(G->GetWordWraps(1, 1));
  TFont font;
  font.SetName(u"Tahoma");
  font.SetHeight(-20);
  font.SetStyle(TFontStyles{fsBold, fsUnderline});
  font.SetColor(clMaroon);
  // The font's height goes in unconverted, so -20 stays -20, unlike SetFontSizes, which takes
  // points.
  G->SetCellFont(2, 2, &font);
  TCellProperties* p = G->GetCellProperties(2, 2);
  EXPECT_EQ(p->GetFontName(), u"Tahoma");
  EXPECT_EQ(p->GetFontSize(), -20);
  EXPECT_EQ(p->GetFontStyle(), (TFontStyles{fsBold, fsUnderline}));
  EXPECT_EQ(p->GetFontColor(), clMaroon);
  ShowGrid();
  // With the window shown, the conversion uses the resolution of the real device. At 96 pixels per
  // inch, 9 points would be stored as -12.
  const Integer dpi = GetDeviceCaps(G->GetCanvas()->GetHandle(), LOGPIXELSY);
  G->SetFontSizes(3, 3, 9);
  EXPECT_EQ(G->GetCellProperties(3, 3)->GetFontSize(), -MulDiv(9, dpi, 72));
}

// Writers repaint the cell where it shows: with column 1 hidden, real column 3 at display column 2.
TEST_F(CellValues, PropertyWritersRepaintTheDisplayedCell) {
  ShowGrid();
  G->HideColumn(1);
  // CellRect takes display columns while the writers below take real ones, hence column 2 here and
  // column 3 there.
  const TRect shown = G->CellRect(2, 2);
  // GetUpdateRgn fills a region that must already exist. The guard on the next line deletes it
  // even when an ASSERT leaves the test early.
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  const auto freeRegion = ScopeExit([&] { DeleteObject(region); });
  const std::function<void()> writes[] = {
      [&] { G->SetColors(3, 2, clRed); },      [&] { G->SetColorsTo(3, 2, clRed); },
      [&] { G->SetFontColors(3, 2, clRed); },  [&] { G->SetGradientDir(3, 2, GradientHorizontal); },
      [&] { G->SetFontNames(3, 2, u"Arial"); }, [&] { G->SetAlignments(3, 2, taCenter); },
  };
  for (const auto& write : writes) {
    Pump();
    // Pending paints are handled and the window is then marked valid, so an update region found
    // after write() comes from that write alone.
    ValidateRect(G->GetHandle(), nullptr);
    write();
    ASSERT_NE(GetUpdateRgn(G->GetHandle(), region, FALSE), NULLREGION);
    EXPECT_TRUE(PtInRegion(region, (shown.left + shown.right) / 2, (shown.top + shown.bottom) / 2));
  }
}

TEST_F(CellValues, RectanglesOfCells) {
  // Left, Top, Right, Bottom, with both ends included: columns 1 to 3 and rows 2 to 4, nine cells.
  const TGridRect rect{1, 2, 3, 4};
  G->SetFontStyle(rect, fsBold, true);
  EXPECT_TRUE(G->IsFontStyle(rect, fsBold));
  EXPECT_FALSE(G->IsFontStyle(TGridRect{1, 2, 4, 4}, fsBold));
  // Taking the style from one cell in the middle is enough to make the test for the whole
  // rectangle fail.
  G->SetFontStyle(TGridRect{2, 3, 2, 3}, fsBold, false);
  EXPECT_FALSE(G->IsFontStyle(rect, fsBold));
  G->SetAlignment(rect, taCenter);
  EXPECT_TRUE(G->IsAlignment(rect, taCenter));
  EXPECT_FALSE(G->IsAlignment(TGridRect{0, 2, 3, 4}, taCenter));
  // Right < Left: nothing is visited and the tests hold.
  const TGridRect empty{3, 1, 2, 4};
  EXPECT_TRUE(G->IsAlignment(empty, taRightJustify));
  EXPECT_TRUE(G->IsFontStyle(empty, fsStrikeOut));
  G->SetCellColor(empty, clRed);
  // Cell (3, 1) is the left top corner of the empty rectangle; a writer that visited it would have
  // created its properties.
  EXPECT_FALSE(G->HasCellProperties(3, 1));
  G->SetCellColor(rect, clRed);
  G->SetCellTextColor(rect, clBlue);
  G->SetCellFontName(rect, u"Arial");
  G->SetCellFontSize(rect, 10);
  // Walks the whole 5 x 6 grid, so a writer that runs one column or row too far is caught as well
  // as one that stops short.
  for (Integer c = 0; c < 5; ++c)
    for (Integer r = 0; r < 6; ++r) {
      const bool inside = c >= 1 && c <= 3 && r >= 2 && r <= 4;
      EXPECT_EQ(G->GetColors(c, r), inside ? clRed : clNone) << c << "," << r;
      EXPECT_EQ(G->GetFontColors(c, r), inside ? clBlue : clNone) << c << "," << r;
      if (inside) {
        EXPECT_EQ(G->GetFontSizes(c, r), 10);
      }
    }
  G->SetCells(1, 2, u"x");
  G->ClearRect(rect);
  EXPECT_EQ(G->GetCells(1, 2), u"");
}

}  // namespace cell_values_test
