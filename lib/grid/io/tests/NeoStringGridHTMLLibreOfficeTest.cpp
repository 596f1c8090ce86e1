// The exported HTML as a person sees it: LibreOffice renders the document of a small grid with a
// merged block, a link and a coloured cell to PDF, and page 1 is kept as a PNG at 50 dpi under the
// test output. Skipped when soffice or pdftoppm is missing.
#include <gtest/gtest.h>

#include "lib/grid/io/NeoPrintSettings.h"
#include "lib/grid/io/testsupport/GridFileTestSupport.h"
#include "platform/rtl/testsupport/Command.h"

namespace html_libreoffice_test {

class GridHTMLLibreOffice : public GridFileTest {};

TEST_F(GridHTMLLibreOffice, DocumentRendersAsAPage) {
  if (!HaveCommands("soffice pdftoppm pdftotext"))
    GTEST_SKIP() << "soffice or poppler-utils is not installed: the HTML is not rendered";
  TRecordingGrid* g = MakeFileGrid(4, 3, 1, 1);
  const char16_t* cells[3][4] = {
      {u"", u"Name", u"Web", u"Amount"},
      {u"1", u"Anna Rendered", u"http://example.com/a?b=1&c=2", u"12.50"},
      {u"2", u"Merged cells", u"", u"7"},
  };
  for (Integer r = 0; r < 3; ++r)
    for (Integer c = 0; c < 4; ++c) g->SetCells(c, r, cells[r][c]);
  g->MergeCells(1, 2, 2, 1);
  g->GetCellProperties(3, 1)->SetBrushColor(0x00FFFF);
  g->SetURLShow(true);
  g->GetHTMLSettings()->SetConvertSpecialChars(true);
  g->SaveToHTML(Path("render.html"), false, true);

  const std::string out = (Folder / "out").string();
  const std::string convert = "soffice -env:UserInstallation=file://" + (Folder / "profile").string() +
                              " --headless --convert-to pdf --outdir '" + out + "' '" + (Folder / "render.html").string() +
                              "' >/dev/null 2>&1";
  ASSERT_EQ(Shell(convert), 0) << convert;
  const std::string pdf = out + "/render.pdf";
  const TCommandRun text = RunCommand("pdftotext -layout '" + pdf + "' -");
  EXPECT_NE(text.Output.find("Anna Rendered"), std::string::npos) << text.Output;
  EXPECT_NE(text.Output.find("example.com/a?b=1&c=2"), std::string::npos) << text.Output;
  EXPECT_NE(text.Output.find("Merged cells"), std::string::npos) << text.Output;
  const std::string png = UiTest::OutputPath("html-render");
  EXPECT_EQ(Shell("pdftoppm -r 50 -png -f 1 -l 1 -singlefile '" + pdf + "' '" + png + "'"), 0);
  EXPECT_TRUE(std::filesystem::exists(png + ".png"));
}

}  // namespace html_libreoffice_test
