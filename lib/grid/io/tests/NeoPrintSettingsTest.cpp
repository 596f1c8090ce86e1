// The print and HTML settings groups: what the grid starts with, Assign between groups and grids,
// the print fonts the cell visuals take when printing, and the print settings file (every key
// written byte for byte, and the defaults and odd values a load meets).
#include <gtest/gtest.h>

#include "lib/grid/io/NeoPrintSettings.h"
#include "lib/grid/io/testsupport/GridFileTestSupport.h"
#include "platform/rtl/TypInfo.h"

namespace print_settings_test {

// The fixture gives each test a new 3 x 3 file grid in G, and Settings() hands out that grid's own
// print settings object, not a copy, so whatever a test sets through it is what the grid saves,
// loads, assigns or lays out with. The tests follow the groups from their starting values through
// Assign and the cell visuals to the ini file and the page layout. The file tests write or name a
// file under Path(), run SavePrintSettings or LoadPrintSettings on one section, and compare the
// bytes or the settings afterwards.
class PrintSettingsFile : public GridFileTest {
protected:
  TPrintSettings* Settings() { return G->GetPrintSettings(); }
  void SetUp() override {
    GridFileTest::SetUp();
    MakeFileGrid(3, 3);
  }
};

// The constructor's values of the options a load default differs from, and the published order.
TEST_F(PrintSettingsFile, GroupsStartWithTheirDefaultsAndPublishInDeclarationOrder) {
  TPrintSettings* p = Settings();
  EXPECT_EQ(p->GetDateFormat(), u"dd/mm/yyyy");
  EXPECT_EQ(p->GetPageNumSep(), u"/");
  EXPECT_EQ(p->GetBorders(), pbSingle);
  EXPECT_TRUE(p->GetCentered());
  EXPECT_TRUE(p->GetUseDisplayFont());
  EXPECT_TRUE(p->GetPrintComments());
  EXPECT_TRUE(p->GetScaleHeader());
  // Spacing and sizes start at 0 here, while a load that finds no key sets 20 and 100, as
  // MissingKeysLoadTheFileDefaults expects.
  EXPECT_EQ(p->GetColumnSpacing(), 0);
  EXPECT_EQ(p->GetLeftSize(), 0);
  THTMLSettings* h = G->GetHTMLSettings();
  EXPECT_EQ(h->GetBorderSize(), 1);
  EXPECT_EQ(h->GetWidth(), 100);
  EXPECT_TRUE(h->GetExportImages());
  EXPECT_EQ(h->GetImageFolder(), u"images");
  EXPECT_EQ(h->GetImageBaseName(), u"img");
  EXPECT_EQ(h->GetColWidths()->GetCount(), 0);

  // Collects the names in the order GetPropList returns them, so the checks by index below pin the
  // position of a property and not just its presence.
  const auto names = [](TClass C) {
    std::vector<String> list;
    for (PPropInfo info : GetPropList(C)) list.push_back(info->Name);
    return list;
  };
  const std::vector<String> print = names(TPrintSettings::StaticClass());
  // The size is asserted, not just expected, because front(), back() and the fixed indexes would
  // read outside a shorter list. A newly published property changes this count and may shift the
  // indexes.
  ASSERT_EQ(print.size(), 41u);
  EXPECT_EQ(print.front(), u"FooterSize");
  EXPECT_EQ(print[8], u"TitleLines");
  EXPECT_EQ(print[12], u"FooterFont");
  EXPECT_EQ(print.back(), u"UseDefaultOrientation");
  const std::vector<String> html = names(THTMLSettings::StaticClass());
  ASSERT_EQ(html.size(), 21u);
  EXPECT_EQ(html.front(), u"AutoPreview");
  EXPECT_EQ(html.back(), u"ImageFolder");
  EXPECT_TRUE(IsPublishedProp(G, u"PrintSettings"));
  EXPECT_TRUE(IsPublishedProp(G, u"HTMLSettings"));
}

// The source gets values that differ from what the target starts with, so each expectation tells a
// copied option from an untouched one.
TEST_F(PrintSettingsFile, PrintAssignCopiesByValueAndKeepsThePublicScaleAndFilterSwitches) {
  TPrintSettings source(G);
  source.SetTitleText(u"Report");
  source.GetTitleLines()->Add(u"first");
  source.GetHeaderFont()->SetName(u"Courier New");
  source.SetBorders(pbAround);
  source.SetJobName(u"job");
  source.SetPrintComments(false);
  // These three are set to the opposite of the target's values. After Assign the target still has
  // False, True and True, so none of them was carried over, while PrintComments, also switched
  // off, was.
  source.SetFixedCellsAlways(true);
  source.SetScaleHeader(false);
  source.SetScaleFooter(false);
  TPrintSettings* p = Settings();
  p->Assign(&source);
  EXPECT_EQ(p->GetTitleText(), u"Report");
  // GetText ends each line with a line break, the last one too, so the single line "first" reads
  // back as "first" plus CR LF.
  EXPECT_EQ(p->GetTitleLines()->GetText(), u"first\r\n");
  EXPECT_EQ(p->GetHeaderFont()->GetName(), u"Courier New");
  EXPECT_EQ(p->GetBorders(), pbAround);
  EXPECT_EQ(p->GetJobName(), u"job");
  EXPECT_FALSE(p->GetPrintComments());
  EXPECT_FALSE(p->GetFixedCellsAlways());
  EXPECT_TRUE(p->GetScaleHeader());
  EXPECT_TRUE(p->GetScaleFooter());
  // By value: the source's objects stay its own.
  source.GetHeaderFont()->SetName(u"Arial");
  source.GetTitleLines()->Clear();
  EXPECT_EQ(p->GetHeaderFont()->GetName(), u"Courier New");
  EXPECT_EQ(p->GetTitleLines()->GetCount(), 1);

  THTMLSettings html;
  // A source of another class raises here, whereas the HTML group's Assign passes over one
  // silently. The title checked next shows that the failed call left the earlier copy in place.
  EXPECT_THROW(p->Assign(&html), EInvalidCast);
  EXPECT_EQ(p->GetTitleText(), u"Report");
}

TEST_F(PrintSettingsFile, HTMLAssignIgnoresOtherClassesAndLeavesTheColumnWidths) {
  THTMLSettings source;
  source.SetXHTML(true);
  source.SetSummary(u"sum");
  source.SetImageFolder(u"pics");
  source.GetColWidths()->Add(80);
  THTMLSettings* h = G->GetHTMLSettings();
  h->GetColWidths()->Add(10);
  h->GetColWidths()->Add(20);
  h->Assign(&source);
  EXPECT_TRUE(h->GetXHTML());
  EXPECT_EQ(h->GetSummary(), u"sum");
  EXPECT_EQ(h->GetImageFolder(), u"pics");
  // Both lists were filled with different widths, so either kind of copy would show: replacing
  // would give "80" and appending "10,20,80".
  EXPECT_EQ(h->GetColWidths()->GetStrValue(), u"10,20");
  // A print settings source neither raises nor resets anything: XHTML keeps the True it got from
  // the Assign before.
  h->Assign(Settings());
  EXPECT_TRUE(h->GetXHTML());
}

// The grid's Assign copies both groups; printing without the display font takes the print fonts.
TEST_F(PrintSettingsFile, GridUsesAndCopiesItsGroups) {
  G->SetCells(1, 1, u"x");
  Settings()->SetUseDisplayFont(false);
  Settings()->GetFont()->SetName(u"Courier New");
  Settings()->GetFont()->SetSize(13);
  TGridDrawState state;
  TBrush brush;
  TFont font;
  TColor to = clNone, mirror = clNone, mirrorTo = clNone;
  TAlignment ha = taLeftJustify;
  TVAlignment va = vtaTop;
  bool wrap = false;
  TCellGradientDirection gd = GradientHorizontal;
  // The fourth argument is the printing switch. With it on and UseDisplayFont off, the font comes
  // from the print settings: Courier New in size 13.
  G->GetVisualProperties(1, 1, state, true, false, true, &brush, to, mirror, mirrorTo, &font, ha, va, wrap, gd);
  EXPECT_EQ(font.GetName(), u"Courier New");
  EXPECT_EQ(font.GetSize(), 13);
  // Only the printing switch changes. The same font object is passed again and still holds Courier
  // New, so the call has to overwrite it with the grid's own font to pass.
  G->GetVisualProperties(1, 1, state, false, false, true, &brush, to, mirror, mirrorTo, &font, ha, va, wrap, gd);
  EXPECT_EQ(font.GetName(), G->GetFont()->GetName()) << "on screen the grid's font stays";

  G->GetHTMLSettings()->SetSummary(u"copied");
  TRecordingGrid* other = MakeFileGrid(2, 2);
  // The source must still be the first grid, the one whose groups were changed above; MakeFileGrid
  // returns the second, which starts with its own defaults.
  other->Assign(G);
  EXPECT_FALSE(other->GetPrintSettings()->GetUseDisplayFont());
  EXPECT_EQ(other->GetPrintSettings()->GetFont()->GetName(), u"Courier New");
  EXPECT_EQ(other->GetHTMLSettings()->GetSummary(), u"copied");
}

// Every key in its order and encoding; the unsaved options stay out of the file.
TEST_F(PrintSettingsFile, SaveWritesTheFiftyKeysInOrder) {
  TPrintSettings* p = Settings();
  p->SetColumnSpacing(11);
  p->SetRowSpacing(12);
  p->SetTitleSpacing(13);
  p->SetFixedHeight(14);
  p->SetFixedWidth(15);
  p->SetCentered(false);
  p->SetNoAutoSize(true);
  p->SetUseFixedWidth(true);
  p->SetRepeatFixedCols(true);
  p->SetUseDefaultOrientation(true);
  p->SetBorders(pbAroundHorizontal);
  // A system colour has its high byte set and is written as a signed number: clBtnFace is
  // $FF00000F, which is -16777216 + 15 = -16777201.
  p->SetBorderColor(static_cast<TColor>(clBtnFace));
  p->SetBorderStyle(psDot);
  p->SetDate(ppTopLeft);
  p->SetPageNr(ppBottomCenter);
  p->SetTitle(ppTopCenter);
  p->SetTime(ppBottomRight);
  p->SetDateFormat(u"yyyy-mm-dd");
  p->SetTitleText(u"Monthly report");
  p->SetFooterSize(101);
  p->SetHeaderSize(102);
  p->SetLeftSize(103);
  p->SetRightSize(104);
  p->SetFitToPage(fpShrink);
  p->GetFont()->SetName(u"Arial");
  p->GetFont()->SetSize(9);
  // A style is written as a sum of bits: bold 1, italic 2, underline 4, strike-out 8. Bold with
  // strike-out gives FontStyle=9, and the empty set of the footer font gives 0.
  p->GetFont()->SetStyle(TFontStyles{fsBold, fsStrikeOut});
  p->GetFont()->SetColor(0x0000FF);
  p->GetFixedFont()->SetName(u"Tahoma");
  p->GetFixedFont()->SetSize(8);
  p->GetFixedFont()->SetStyle(TFontStyles{fsItalic});
  p->GetHeaderFont()->SetName(u"Courier New");
  p->GetHeaderFont()->SetSize(12);
  p->GetHeaderFont()->SetStyle(TFontStyles{fsUnderline});
  p->GetFooterFont()->SetName(u"Times New Roman");
  p->GetFooterFont()->SetSize(7);
  p->GetFooterFont()->SetStyle(TFontStyles{});
  p->GetFooterFont()->SetColor(0x808080);
  p->SetPageNumSep(u"|");
  p->SetPageSuffix(u")");
  p->SetPagePrefix(u"(");
  p->SetOrientation(poLandscape);
  // The title lines share one key. Each line is followed by a backslash and an n as two plain
  // characters, the last line too, so that real line breaks do not split the ini entry.
  p->GetTitleLines()->Add(u"Line one");
  p->GetTitleLines()->Add(u"Line two");
  p->SetPrintGraphics(true);
  // The job name and the page number offset get values other than their defaults so that a key
  // written for either would break the byte comparison.
  p->SetJobName(u"not saved");
  p->SetPageNumberOffset(5);
  // The file already holds another section. Saving must leave that section as it is and put its
  // own after it.
  Write("print.ini", "[Other]\r\nKeep=1\r\n\r\n");
  G->SavePrintSettings(Path("print.ini"), u"Print");
  // The comparison covers key names, order, line ends and the blank line closing the section, so a
  // renamed or moved key fails here. Enumerations appear as ordinals, for example Borders=7 for
  // pbAroundHorizontal, and switches as Y or N. Keys whose option was not set above show the
  // constructor's value, such as UseDisplFont=Y.
  EXPECT_EQ(Bytes("print.ini"),
            "[Other]\r\nKeep=1\r\n\r\n"
            "[Print]\r\n"
            "ColumnSpacing=11\r\nRowSpacing=12\r\nTitleSpacing=13\r\nFixedHeight=14\r\nFixedWidth=15\r\n"
            "Centered=N\r\nNoAutoSize=Y\r\nNoAutoSizeRow=N\r\nUseFixedHeight=N\r\nUseFixedWidth=Y\r\n"
            "RepeatFixedRows=N\r\nRepeatFixedCols=Y\r\nUseDisplFont=Y\r\nUseDefOrientation=Y\r\n"
            "Borders=7\r\nBorderColor=-16777201\r\nBorderStyle=2\r\nDate=1\r\nPageNr=6\r\nTitle=3\r\nTime=5\r\n"
            "DateFormat=yyyy-mm-dd\r\nTitleText=Monthly report\r\n"
            "FooterSize=101\r\nHeaderSize=102\r\nLeftSize=103\r\nRightSize=104\r\nFitToPage=2\r\n"
            "FontName=Arial\r\nFontSize=9\r\nFontStyle=9\r\nFontColor=255\r\n"
            "FixedFontName=Tahoma\r\nFixedFontSize=8\r\nFixedFontStyle=2\r\nFixedFontColor=-16777208\r\n"
            "HeaderFontName=Courier New\r\nHeaderFontSize=12\r\nHeaderFontStyle=4\r\nHeaderFontColor=-16777208\r\n"
            "FooterFontName=Times New Roman\r\nFooterFontSize=7\r\nFooterFontStyle=0\r\nFooterFontColor=8421504\r\n"
            "PageNumSep=|\r\nPageSuffix=)\r\nPagePrefix=(\r\nOrientation=1\r\n"
            "TitleLines=Line one\\nLine two\\n\r\nPrintGraphics=Y\r\n\r\n");

  // Back into a grid of constructor defaults, every saved value returns.
  TRecordingGrid* other = MakeFileGrid(2, 2);
  other->LoadPrintSettings(Path("print.ini"), u"Print");
  TPrintSettings* q = other->GetPrintSettings();
  EXPECT_EQ(q->GetColumnSpacing(), 11);
  EXPECT_EQ(q->GetFixedWidth(), 15);
  EXPECT_FALSE(q->GetCentered());
  EXPECT_TRUE(q->GetRepeatFixedCols());
  // True has to come from the file: without the key a load would switch this option off.
  EXPECT_TRUE(q->GetUseDisplayFont());
  EXPECT_EQ(q->GetBorders(), pbAroundHorizontal);
  EXPECT_EQ(q->GetBorderColor(), static_cast<TColor>(clBtnFace));
  EXPECT_EQ(q->GetBorderStyle(), psDot);
  EXPECT_EQ(q->GetPageNr(), ppBottomCenter);
  EXPECT_EQ(q->GetTime(), ppBottomRight);
  EXPECT_EQ(q->GetTitleText(), u"Monthly report");
  EXPECT_EQ(q->GetRightSize(), 104);
  EXPECT_EQ(q->GetFitToPage(), fpShrink);
  EXPECT_EQ(q->GetFont()->GetStyle(), (TFontStyles{fsBold, fsStrikeOut}));
  EXPECT_EQ(q->GetFont()->GetColor(), static_cast<TColor>(0x0000FF));
  EXPECT_EQ(q->GetHeaderFont()->GetName(), u"Courier New");
  EXPECT_EQ(q->GetHeaderFont()->GetSize(), 12);
  EXPECT_EQ(q->GetFooterFont()->GetColor(), static_cast<TColor>(0x808080));
  EXPECT_EQ(q->GetPagePrefix(), u"(");
  EXPECT_EQ(q->GetOrientation(), poLandscape);
  // The separator after the last line does not produce a third, empty line.
  EXPECT_EQ(q->GetTitleLines()->ToStringArray(), (std::vector<String>{u"Line one", u"Line two"}));
  EXPECT_TRUE(q->GetPrintGraphics());
  EXPECT_EQ(q->GetJobName(), u"");
}

// A section without keys loads the file's defaults, not the constructor's; the file is written
// back (a missing file is created).
TEST_F(PrintSettingsFile, MissingKeysLoadTheFileDefaults) {
  TPrintSettings* p = Settings();
  // The print font is moved away from Arial first, so the Arial expected below can only have been
  // set by the load.
  p->GetFont()->SetName(u"Courier New");
  G->LoadPrintSettings(Path("new.ini"), u"Print");
  EXPECT_EQ(p->GetDateFormat(), u"");
  EXPECT_EQ(p->GetPageNumSep(), u"");
  EXPECT_EQ(p->GetBorders(), pbNoborder);
  // The constructor starts with True. After loading an empty section the grid therefore prints
  // with the print fonts, here Arial in size 10.
  EXPECT_FALSE(p->GetUseDisplayFont());
  EXPECT_TRUE(p->GetCentered());
  EXPECT_EQ(p->GetColumnSpacing(), 20);
  EXPECT_EQ(p->GetRowSpacing(), 20);
  EXPECT_EQ(p->GetTitleSpacing(), 20);
  EXPECT_EQ(p->GetFooterSize(), 100);
  EXPECT_EQ(p->GetLeftSize(), 100);
  EXPECT_EQ(p->GetFont()->GetName(), u"Arial");
  EXPECT_EQ(p->GetFont()->GetSize(), 10);
  EXPECT_EQ(p->GetHeaderFont()->GetName(), u"Arial");
  EXPECT_EQ(p->GetTitleLines()->GetCount(), 0);
  EXPECT_TRUE(FileExists(Path("new.ini")));
}

// Odd values: case-sensitive Booleans, ordinals out of range, style bits added to the font's.
TEST_F(PrintSettingsFile, LoadDecodesOddValuesAsTheFormatSays) {
  TPrintSettings* p = Settings();
  // These starting values differ from what the options would otherwise hold, so the expectations
  // can tell a value that was kept from one that was replaced.
  p->SetBorders(pbDouble);
  p->SetFitToPage(fpGrow);
  p->SetOrientation(poLandscape);
  p->SetTitle(ppTopLeft);
  p->GetFont()->SetStyle(TFontStyles{fsBold});
  p->GetFixedFont()->SetStyle(TFontStyles{fsBold});
  Write("odd.ini",
        "[P]\r\nCentered=y\r\nNoAutoSize=Y\r\nUseDisplFont=yes\r\nBorders=12\r\nFitToPage=-1\r\nOrientation=2\r\n"
        "Title=9\r\nDate=6\r\nPageNr=0\r\nBorderStyle=7\r\nFontStyle=0\r\nFixedFontStyle=6\r\n"
        "TitleLines=Top line\\nSecond\r\nBorderColor=-2147483643\r\n");
  G->LoadPrintSettings(Path("odd.ini"), u"P");
  // Only a capital Y means True. "y" and "yes" both read as False, and do not fall back to the
  // value the option had.
  EXPECT_FALSE(p->GetCentered());
  EXPECT_TRUE(p->GetNoAutoSize());
  EXPECT_FALSE(p->GetUseDisplayFont());
  // The ordinals 12, -1 and 2 lie outside their enumerations, so borders, fit and orientation keep
  // what was set before the load.
  EXPECT_EQ(p->GetBorders(), pbDouble);
  EXPECT_EQ(p->GetFitToPage(), fpGrow);
  EXPECT_EQ(p->GetOrientation(), poLandscape);
  // The title position behaves differently from the options above: 9 is out of range too, but it
  // gives ppNone instead of keeping ppTopLeft.
  EXPECT_EQ(p->GetTitle(), ppNone);
  EXPECT_EQ(p->GetDate(), ppBottomCenter);
  EXPECT_EQ(p->GetBorderStyle(), psSolid) << "7 is out of range: the current style stays";
  EXPECT_EQ(p->GetFont()->GetStyle(), TFontStyles{fsBold});
  // Bits are added to the style already there: bold (1) with 6 gives bold, italic (2) and
  // underline (4). In the same way FontStyle=0 clears nothing, so a load cannot take a style away.
  EXPECT_EQ(p->GetFixedFont()->GetStyle(), (TFontStyles{fsBold, fsItalic, fsUnderline}));
  EXPECT_EQ(p->GetTitleLines()->ToStringArray(), (std::vector<String>{u"Top line", u"Second"}));
  // The signed number is read back bit for bit: -2147483648 + 5 is $80000005.
  EXPECT_EQ(p->GetBorderColor(), static_cast<TColor>(0x80000005));
}

}  // namespace print_settings_test

namespace print_settings_test {

// A value outside its range refuses the whole file before any setting changes; the range's own
// ends load.
TEST_F(PrintSettingsFile, ValuesOutsideTheirRangeRefuseTheWholeFile) {
  TPrintSettings* p = Settings();
  // Each row is one ini line and whether the file must load. The rows stand on both sides of a
  // limit: sizes from 0 to 10000, font sizes up to 1638 either way, and style sums up to 15, the
  // four style bits together. Text that is no number, as in "abc", does not refuse the file.
  const struct {
    const char* Line;
    bool Loads;
  } cases[] = {
      {"LeftSize=-2147483648", false},
      {"RightSize=10001", false},
      {"HeaderSize=-1", false},
      {"FooterSize=99999999999", false},
      {"ColumnSpacing=2147483647", false},
      {"FixedWidth=-5", false},
      {"FontSize=1639", false},
      {"FooterFontSize=-2000", false},
      {"FixedFontStyle=16", false},
      {"LeftSize=0", true},
      {"RightSize=10000", true},
      {"HeaderFontSize=-1638", true},
      {"FontStyle=15", true},
      {"TitleSpacing=abc", true},
  };
  for (const auto& c : cases) {
    // The three values are set anew for each row, because a row that loads overwrites them.
    p->SetLeftSize(7);
    p->SetFitToPage(fpNever);
    p->SetColumnSpacing(3);
    // A valid FitToPage=2 stands before the tested line. If keys were applied as they are read, a
    // refused file would already have changed it to fpShrink.
    Write("range.ini", std::string("[P]\r\nFitToPage=2\r\n") + c.Line + "\r\n");
    if (c.Loads) {
      EXPECT_NO_THROW(G->LoadPrintSettings(Path("range.ini"), u"P")) << c.Line;
      EXPECT_EQ(p->GetFitToPage(), fpShrink) << c.Line;
      continue;
    }
    try {
      G->LoadPrintSettings(Path("range.ini"), u"P");
      ADD_FAILURE() << c.Line << " loaded";
    } catch (const EConvertError& e) {
      // The key is the text before the equals sign, "LeftSize" for the first row; the error
      // message has to name it so that a user can find the bad entry.
      const std::string key = std::string(c.Line).substr(0, std::string(c.Line).find('='));
      EXPECT_NE(UTF8Encode(e.Message).find(key), std::string::npos) << UTF8Encode(e.Message);
    }
    EXPECT_EQ(p->GetLeftSize(), 7) << c.Line;
    EXPECT_EQ(p->GetFitToPage(), fpNever) << c.Line;
    EXPECT_EQ(p->GetColumnSpacing(), 3) << c.Line;
  }
}

// Margins, sizes and fonts from the integer limits to the largest a settings file holds lay the
// page out soundly (the sanitizer of the test run sees every sum): the page and every column have
// a size, the first column starts inside the page and the columns follow one another; the margins
// count as cut to the page, and a page column that fits to a page with room ends inside its right
// margin.
TEST_F(PrintSettingsFile, SettingsNearTheIntegerLimitsLayOutWithoutOverflow) {
  // A text of 1000 wide letters next to a short one gives the fitting a very wide column to deal
  // with.
  G->SetCells(1, 1, String(1000, u'w'));
  G->SetCells(2, 2, u"short");
  TPrintSettings* p = Settings();
  // The least value is written as a subtraction because 2147483648 does not fit an Integer, so it
  // cannot be written as a negated literal of that type.
  constexpr Integer Least = -2147483647 - 1, Most = 2147483647;
  // The values go in through the setters, not through a file, so they may lie beyond the limits a
  // load enforces.
  const struct {
    Integer Left, Right;
    TFitToPage Fit;
    Integer FontSize;
    bool Centered;
  } cases[] = {
      {Least, 100, fpShrink, 10, true},     {100, Most, fpAlways, 10, true},
      {100, Most, fpAlways, 10, false},     {Least, Least, fpGrow, 10, false},
      {0, 0, fpAlways, Most, true},         {10000, 10000, fpAlways, 10, false},
      {10000, 0, fpNever, 10, false},       {0, 10000, fpShrink, 1638, true},
      {100, 150, fpAlways, 10, false},      {100, 150, fpShrink, -1638, true},
  };
  for (const auto& c : cases) {
    p->SetLeftSize(c.Left);
    p->SetRightSize(c.Right);
    p->SetFitToPage(c.Fit);
    p->SetCentered(c.Centered);
    p->GetFont()->SetSize(c.FontSize);
    TBitmap page;
    page.SetSize(210, 297);
    G->SetPreviewPage(1);
    // The preview computes the page and column layout that the getters below return, so the
    // settings and the page number must be set before it.
    G->PrintPreview(page.GetCanvas(), TRect{0, 0, 210, 297});
    const std::string which = std::to_string(c.Left) + " " + std::to_string(c.Right) + " fit " +
                              std::to_string(c.Fit) + (c.Centered ? " centred" : "");
    const Integer width = G->GetPrintPageRect().right;
    // A width of 0 or less would make the bounds of the clamps below invalid, so the test stops
    // here. The height is negative because the page rectangle runs downwards from 0.
    ASSERT_GT(width, 0) << which;
    EXPECT_LT(G->GetPrintPageRect().bottom, 0) << which;
    EXPECT_GE(G->GetPrintPageWidth(), 0) << which;
    const Integer first = G->GetPrintColStart(), last = G->GetPrintColEnd();
    ASSERT_LE(first, last) << which;
    // The left margin is cut to the page first and the right one to what is left of it. On a page
    // 2000 wide, a left margin of 10000 counts as 2000 and leaves 0 for the right; a negative
    // margin counts as 0.
    const Integer left = std::clamp<Int64>(c.Left, 0, width);
    const Integer right = std::clamp<Int64>(c.Right, 0, width - left);
    const Integer start = G->GetPrintColOffset(first);
    // A centred page may start anywhere on the sheet, since its position does not come from the
    // margins; otherwise the start must lie between the two margins.
    EXPECT_GE(start, c.Centered ? 0 : left) << which;
    EXPECT_LE(start, c.Centered ? width : width - right) << which;
    for (Integer j = first; j <= last; ++j) {
      EXPECT_GE(G->GetPrintColWidth(j), 0) << which << " column " << j;
      if (j > first) {
        EXPECT_GE(G->GetPrintColOffset(j), G->GetPrintColOffset(j - 1)) << which << " column " << j;
      }
    }
    // Three columns of spacing 20 need 60 of room.
    const Integer end = G->GetPrintColOffset(last) + G->GetPrintColWidth(last);
    // The right margin binds only when the columns are fitted to the page, are not centred, have
    // room, and all three stand on this page. With margins 100 and Most nothing is left between
    // them, so that row skips the check.
    if ((c.Fit == fpAlways || c.Fit == fpShrink) && !c.Centered && width - left - right > 60 && first == 0 && last == 2) {
      EXPECT_LE(end, width - right) << which;
    }
  }
}

}  // namespace print_settings_test
