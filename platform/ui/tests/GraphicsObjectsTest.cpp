// Colours, fonts, pens and brushes.
#include <gtest/gtest.h>

#include "platform/ui/CanvasScope.h"
#include "platform/ui/Graphics.h"
#include "platform/win/WinGdi.h"
#include "platform/win/WinUser.h"

// Checks colours, fonts, pens and brushes by their properties, their change events and the GDI
// objects behind their handles. Setting a property reports through OnChange, and a handle fetched
// afterwards describes the new state, which GetObject reads back as a LOGFONTW, LOGPEN or
// LOGBRUSH. Fonts also tie point size and pixel height together through a resolution of their own.
// One test goes through a bitmap's canvas, to see that a state scope restores its font.
TEST(GraphicsColors, ColorToRgbMapsSystemColoursAndPassesTheRest) {
  EXPECT_EQ(ColorToRGB(clBtnFace), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(ColorToRGB(clWindowText), GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(ColorToRGB(clMenuBar), GetSysColor(COLOR_MENUBAR));
  // Only the low byte of a negative colour counts; an index without a system colour gives 0.
  EXPECT_EQ(ColorToRGB(static_cast<TColor>(0x8000000F)), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(ColorToRGB(static_cast<TColor>(0xFF0000C8)), 0u);
  // clNone and clDefault are positive numbers, so they pass through unchanged rather than being
  // looked up as system colours.
  EXPECT_EQ(ColorToRGB(clNone), 0x1FFFFFFFu);
  EXPECT_EQ(ColorToRGB(clDefault), 0x20000000u);
  EXPECT_EQ(ColorToRGB(clRed), 0x0000FFu);
  EXPECT_EQ(ColorToRGB(static_cast<TColor>(0x123456)), 0x123456u);
  EXPECT_EQ(clBtnFace, static_cast<TColor>(0xFF00000F));
  EXPECT_LT(clScrollBar, 0);
}

// Every pair is converted both ways. A colour without a name is written as a dollar sign and eight
// hex digits.
TEST(GraphicsColors, NamesAndNumbers) {
  struct Case {
    TColor Color;
    const Char* Text;
  } cases[] = {{clRed, u"clRed"}, {clBtnFace, u"clBtnFace"}, {clNone, u"clNone"}, {clSilver, u"clSilver"},
               {clMoneyGreen, u"clMoneyGreen"}, {static_cast<TColor>(0x123456), u"$00123456"}};
  for (const auto& c : cases) {
    EXPECT_EQ(ColorToString(c.Color), c.Text);
    EXPECT_EQ(StringToColor(c.Text), c.Color);
  }
  EXPECT_EQ(StringToColor(u"CLWINDOW"), clWindow);
  // Two names can stand for one colour: this one is read, but the table above shows that clSilver
  // is the name written.
  EXPECT_EQ(StringToColor(u"clLtGray"), clSilver);
  // Plain decimal numbers are read as well; 255 is 0x0000FF, and red is the low byte.
  EXPECT_EQ(StringToColor(u"255"), clRed);
  EXPECT_THROW(StringToColor(u"clNoSuchColour"), EConvertError);
}

TEST(GraphicsFont, SizeConvertsThroughTheFontsOwnResolution) {
  TFont font;
  EXPECT_EQ(font.GetPixelsPerInch(), 96);
  EXPECT_EQ(font.GetSize(), 8);
  EXPECT_EQ(font.GetHeight(), -11);
  struct Case {
    Integer Ppi, Size, Height;
  } cases[] = {{96, 12, -16}, {96, 8, -11}, {96, 9, -12}, {96, 10, -13}, {120, 12, -20}, {120, 8, -13}, {120, 9, -15}};
  for (const auto& c : cases) {
    font.SetPixelsPerInch(c.Ppi);
    font.SetSize(c.Size);
    EXPECT_EQ(font.GetHeight(), c.Height) << c.Ppi << " dpi, " << c.Size << " pt";
    EXPECT_EQ(font.GetSize(), c.Size) << c.Ppi << " dpi, " << c.Size << " pt";
  }
  // The resolution changes the reading of the height, not the height.
  font.SetPixelsPerInch(96);
  font.SetHeight(-20);
  // At 96 dpi the height of 20 pixels reads as 15 pt, at 120 dpi as 12 pt.
  font.SetPixelsPerInch(120);
  EXPECT_EQ(font.GetHeight(), -20);
  EXPECT_EQ(font.GetSize(), 12);
  // A positive height (cell height) gives a negative size.
  font.SetHeight(16);
  EXPECT_LT(font.GetSize(), 0);
}

TEST(GraphicsFont, AssignKeepsThePointSizeAcrossResolutions) {
  TFont source, dest;
  source.SetName(u"DejaVu Sans");
  source.SetSize(12);   // -16 at 96 dpi
  source.SetStyle({fsBold, fsItalic});
  source.SetColor(clRed);
  // The resolution belongs to the receiving font and is not taken over: 12 pt needs 12 * 120 / 72
  // = 20 pixels here, not the source's 16.
  dest.SetPixelsPerInch(120);
  int changes = 0;
  dest.OnChange = [&](TObject* Sender) {
    EXPECT_EQ(Sender, &dest);
    ++changes;
  };
  dest.Assign(&source);
  // Assign changes several properties but reports them as one change.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(dest.GetName(), u"DejaVu Sans");
  EXPECT_EQ(dest.GetHeight(), -20);
  EXPECT_EQ(dest.GetSize(), 12);
  EXPECT_TRUE(dest.GetStyle() == (TFontStyles{fsBold, fsItalic}));
  EXPECT_EQ(dest.GetColor(), clRed);
  TPen pen;
  // A font cannot take its values from a pen, so the assignment is refused with an exception.
  EXPECT_THROW(dest.Assign(&pen), EConvertError);
}

// A canvas's font comes back from a state scope with the very height it had, whatever its
// resolution: a printer's font of a few tenths of a millimetre (600 dpi) does not pass through
// whole points, where it would shrink, grow or fall to the default size.
TEST(GraphicsFont, CanvasStateScopeGivesTheFontBackWithItsExactHeight) {
  TBitmap bitmap;
  bitmap.SetSize(4, 4);
  TFont* font = bitmap.GetCanvas()->GetFont();
  // At 600 dpi a height of -3 is only 0.36 pt, and -14 is 1.68 pt, which as 2 pt would come back
  // as -17. The positive 25 covers cell heights.
  for (const Integer ppi : {96, 600})
    for (const Integer height : {-1, -3, -12, -14, -83, 25}) {
      font->SetPixelsPerInch(ppi);
      font->SetName(u"DejaVu Sans");
      font->SetHeight(height);
      font->SetStyle({fsItalic});
      font->SetOrientation(900);
      {
        // The scope restores the font when it is destroyed at the closing brace, so the checks
        // have to stand after the inner block.
        TCanvasStateScope saved(bitmap.GetCanvas(), TCanvasStateScope::PenBrushAndFont);
        font->SetHeight(-40);
        font->SetStyle({});
        font->SetOrientation(0);
      }
      EXPECT_EQ(font->GetHeight(), height) << ppi << " dpi";
      EXPECT_EQ(font->GetPixelsPerInch(), ppi);
      EXPECT_TRUE(font->GetStyle() == (TFontStyles{fsItalic})) << ppi << " dpi, height " << height;
      EXPECT_EQ(font->GetOrientation(), 900);
    }
}

TEST(GraphicsFont, OnChangeFiresOncePerRealChangeAndTheHandleFollows) {
  TFont font;
  int changes = 0;
  font.OnChange = [&](TObject*) { ++changes; };
  font.SetName(u"Tahoma");   // unchanged: no event
  font.SetSize(8);
  EXPECT_EQ(changes, 0);
  LOGFONTW log;
  ASSERT_EQ(GetObject(font.GetHandle(), sizeof log, &log), static_cast<int>(sizeof log));
  EXPECT_EQ(log.lfHeight, -11);
  EXPECT_EQ(log.lfWeight, FW_NORMAL);

  // Two styles set together count as one change, so the five setters give five events.
  font.SetStyle({fsBold, fsUnderline});
  font.SetSize(12);
  font.SetOrientation(900);
  font.SetColor(clBlue);
  font.SetCharset(SYMBOL_CHARSET);
  EXPECT_EQ(changes, 5);
  ASSERT_EQ(GetObject(font.GetHandle(), sizeof log, &log), static_cast<int>(sizeof log));
  EXPECT_EQ(log.lfHeight, -16);
  EXPECT_EQ(log.lfWeight, FW_BOLD);
  EXPECT_EQ(log.lfUnderline, 1);
  EXPECT_EQ(log.lfItalic, 0);
  EXPECT_EQ(log.lfEscapement, 900);
  EXPECT_EQ(log.lfCharSet, SYMBOL_CHARSET);
  EXPECT_EQ(String(log.lfFaceName), u"Tahoma");

  // A font handle taken over gives its properties back.
  LOGFONTW other{};
  // The structure starts zeroed, so the copied face name is terminated without a further step.
  other.lfHeight = -24;
  other.lfWeight = FW_BOLD;
  other.lfItalic = 1;
  std::u16string_view face = u"Liberation Serif";
  std::copy(face.begin(), face.end(), other.lfFaceName);
  // Taking over a handle replaces name, height and style together but fires a single event. The
  // underline set earlier is gone afterwards, because the new font has none.
  font.SetHandle(CreateFontIndirect(&other));
  EXPECT_EQ(changes, 6);
  EXPECT_EQ(font.GetName(), u"Liberation Serif");
  EXPECT_EQ(font.GetHeight(), -24);
  EXPECT_TRUE(font.GetStyle() == (TFontStyles{fsBold, fsItalic}));
}

TEST(GraphicsPenBrush, PropertiesEventsAndHandles) {
  TPen pen;
  int penChanges = 0;
  pen.OnChange = [&](TObject*) { ++penChanges; };
  EXPECT_EQ(pen.GetColor(), clBlack);
  EXPECT_EQ(pen.GetWidth(), 1);
  EXPECT_EQ(pen.GetStyle(), psSolid);
  EXPECT_EQ(pen.GetMode(), pmCopy);
  pen.SetColor(clRed);
  pen.SetWidth(3);
  pen.SetStyle(psDash);
  pen.SetMode(pmXor);
  // The width is already 3, so this call adds no event and the count stays at 4.
  pen.SetWidth(3);
  EXPECT_EQ(penChanges, 4);
  LOGPEN lp;
  ASSERT_EQ(GetObject(pen.GetHandle(), sizeof lp, &lp), static_cast<int>(sizeof lp));
  EXPECT_EQ(lp.lopnStyle & PS_STYLE_MASK, PS_DASH);
  // A LOGPEN keeps the width in x only; y is not used.
  EXPECT_EQ(lp.lopnWidth.x, 3);
  EXPECT_EQ(lp.lopnColor, 0x0000FFu);
  EXPECT_EQ(PenModeToRop2(pmXor), R2_XORPEN);
  EXPECT_EQ(PenModeToRop2(pmNotXor), R2_NOTXORPEN);
  EXPECT_EQ(PenModeToRop2(pmCopy), R2_COPYPEN);

  TPen copy;
  // The mode is copied too, although it is no part of the GDI pen: it is a drawing mode of the DC.
  copy.Assign(&pen);
  EXPECT_EQ(copy.GetColor(), clRed);
  EXPECT_EQ(copy.GetMode(), pmXor);

  TBrush brush;
  int brushChanges = 0;
  brush.OnChange = [&](TObject*) { ++brushChanges; };
  EXPECT_EQ(brush.GetColor(), clWhite);
  // A clear brush still has a handle, that of a null brush, so it can be selected like the others.
  brush.SetStyle(bsClear);
  LOGBRUSH lb;
  ASSERT_EQ(GetObject(brush.GetHandle(), sizeof lb, &lb), static_cast<int>(sizeof lb));
  EXPECT_EQ(lb.lbStyle, BS_NULL);
  // A colour makes a clear brush solid again, even the colour it had.
  brush.SetColor(clWhite);
  EXPECT_EQ(brush.GetStyle(), bsSolid);
  brush.SetStyle(bsDiagCross);
  // Only a clear brush is made solid by a colour; the hatched one keeps its pattern. This is the
  // fourth change after the clear style, the white and the hatch.
  brush.SetColor(clBtnFace);
  EXPECT_EQ(brushChanges, 4);
  ASSERT_EQ(GetObject(brush.GetHandle(), sizeof lb, &lb), static_cast<int>(sizeof lb));
  EXPECT_EQ(lb.lbStyle, BS_HATCHED);
  EXPECT_EQ(lb.lbHatch, static_cast<std::uintptr_t>(HS_DIAGCROSS));
  // The handle holds the resolved RGB value, since GDI does not know the negative system colours.
  EXPECT_EQ(lb.lbColor, GetSysColor(COLOR_BTNFACE));
}
