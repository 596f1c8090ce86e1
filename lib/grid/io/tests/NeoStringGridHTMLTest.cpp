// HTML and XHTML export of a 5 x 4 grid with a fixed row and column: golden documents for the
// classic HTML in Unicode and in US-ASCII and for XHTML with converted characters, checked by
// xmllint; the JPEG of an image cell; the document between header and footer files; the image
// folder that cannot be made; AutoPreview's viewer. The documents name the test's own folder,
// which the goldens hold as "{DIR}".
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "lib/grid/cells/NeoCellGraphic.h"
#include "lib/grid/io/NeoPrintSettings.h"
#include "lib/grid/io/testsupport/GridFileTestSupport.h"
#include "platform/rtl/Shell.h"
#include "platform/rtl/testsupport/Command.h"
#include "platform/ui/Jpeg.h"

namespace html_export_test {

void PaintBlue(TBitmap& Bitmap) {
  Bitmap.SetSize(10, 7);
  Bitmap.GetCanvas()->GetBrush()->SetColor(0xFF0000);
  Bitmap.GetCanvas()->FillRect(TRect{0, 0, 10, 7});
}

class THTMLGrid : public TRecordingGrid {
public:
  using TRecordingGrid::TRecordingGrid;
  using TNeoStringGrid::CreateCellGraphic;
};

class GridHTML : public TGridTest<THTMLGrid> {
protected:
  void SetUp() override {
    TGridTest<THTMLGrid>::SetUp();
    Folder = std::filesystem::temp_directory_path() /
             ("neogrid_html_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(Folder);
    MakeGrid(TGridTestLayout{.ColCount = 5, .RowCount = 4, .ColWidth = 64});
    G->SetFixedCols(1);
    G->SetFixedRows(1);
    G->SetWordWrap(false);
    const char16_t* cells[4][5] = {
        {u"", u"Name", u"Web", u"Text", u"Picture"},
        {u"1", u"Anna", u"http://example.com/a b?x=1&y=<2>", u"Gr\u00FC\u00DFe \u20AC \u4E2D", u"red"},
        {u"2", u"Merged over two", u"", u"", u"x"},
        {u"Group", u"  ", u"mailto:ann@example.com", u"line one\rline two", u""},
    };
    for (Integer r = 0; r < 4; ++r)
      for (Integer c = 0; c < 5; ++c) G->SetCells(c, r, cells[r][c]);
    G->MergeCells(1, 2, 2, 1);
    G->GetCellProperties(3, 2)->SetBrushColor(0x00FFFF);
    G->GetCellProperties(3, 2)->SetAlignment(taRightJustify);
    G->GetCellProperties(4, 2)->SetFontStyle(TFontStyles{fsBold, fsItalic});
    G->GetCellProperties(4, 2)->SetWordWrap(true);
    G->CreateCellGraphic(0, 3)->SetCellType(ctNode);
    TBitmap* bitmap = G->CreateBitmap(4, 1, false, haLeft, vaTop);
    bitmap->SetSize(12, 8);
    bitmap->GetCanvas()->GetBrush()->SetColor(0x0000FF);
    bitmap->GetCanvas()->FillRect(TRect{0, 0, 12, 8});
    G->SetURLShow(true);
  }
  void TearDown() override {
    TGridTest<THTMLGrid>::TearDown();
    std::filesystem::remove_all(Folder);
  }

  std::string Dir() const { return Folder.string() + "/"; }
  String Path(const std::string& Name) const { return UTF8ToString((Folder / Name).string()); }
  std::string Bytes(const std::string& Name) const {
    std::ifstream in(Folder / Name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The file with the test's folder written as "{DIR}".
  std::string Portable(const std::string& Name) const {
    std::string text = Bytes(Name);
    for (std::size_t p; (p = text.find(Dir())) != std::string::npos;) text.replace(p, Dir().size(), "{DIR}/");
    return text;
  }
  // Compares the file with the golden of the same name; the file is kept under the test output
  // for a person to look at.
  void ExpectGolden(const std::string& Name) const {
    const std::string actual = Portable(Name);
    std::ofstream(UiTest::OutputPath(("html-" + Name).c_str()), std::ios::binary) << actual;
    std::ifstream in(std::string(ZELK_TEST_DATA) + "/html/" + Name, std::ios::binary);
    const std::string golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(actual, golden) << "golden html/" << Name << "; this run's document: "
                              << UiTest::OutputPath(("html-" + Name).c_str());
  }
  // What xmllint says about a file; empty when it accepts it.
  std::string Lint(const std::string& Options, const std::string& Name) const {
    const TCommandRun run = RunCommand("xmllint " + Options + " --noout '" + (Folder / Name).string() + "' 2>&1");
    return run.Succeeded() && run.Output.empty() ? std::string() : run.Output + " (status " + std::to_string(run.Status) + ")";
  }

  std::filesystem::path Folder;
};

// Markup characters of the texts are escaped, so that an HTML reader finds no error.
TEST_F(GridHTML, HTMLDocumentInUnicode) {
  G->GetHTMLSettings()->SetSummary(u"Fixture");
  G->GetHTMLSettings()->SetConvertSpecialChars(true);
  G->SaveToHTML(Path("unicode.html"), false, true);
  ExpectGolden("unicode.html");
  if (HaveCommands("xmllint")) {
    EXPECT_EQ(Lint("--html", "unicode.html"), "");
  }
}

// Without Unicode the file is US-ASCII: characters that are no entity become "?".
TEST_F(GridHTML, HTMLDocumentInASCII) {
  G->SaveToHTML(Path("ascii.html"), false, false);
  ExpectGolden("ascii.html");
  const std::string bytes = Bytes("ascii.html");
  EXPECT_NE(bytes.find("Gr??e ? ?"), std::string::npos);
  EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
}

// The XHTML variant is well-formed XML: xmllint reads it without a word, though no DTD is
// loaded to define HTML's named entities.
TEST_F(GridHTML, XHTMLDocumentIsWellFormed) {
  THTMLSettings* h = G->GetHTMLSettings();
  h->SetXHTML(true);
  h->SetConvertSpecialChars(true);
  h->SetNonBreakingText(true);
  h->GetColWidths()->Add(40);
  h->GetColWidths()->Add(90);
  h->SetPrefixTag(u"<div>");
  h->SetSuffixTag(u"</div>");
  G->SaveToHTML(Path("strict.xhtml"), false, true);
  ExpectGolden("strict.xhtml");
  if (!HaveCommands("xmllint")) GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
  EXPECT_EQ(Lint("", "strict.xhtml"), "");
}

// With the default switches a plain text shows as it stands (its markup characters escaped, an
// entity's text kept), a text the grid shows as markup keeps its tags, and XHTML is well-formed.
TEST_F(GridHTML, PlainTextsAreEscapedAndMarkupKeepsItsTags) {
  G->SetCells(1, 1, u"<&>");
  G->SetCells(2, 1, u"&amp;");
  G->SetCells(3, 1, u"<b>bold</b> &amp; more");
  G->SetCells(4, 1, u"a\x01" u"b");
  for (const bool xhtml : {false, true}) {
    G->GetHTMLSettings()->SetXHTML(xhtml);
    const std::string name = xhtml ? "plain.xhtml" : "plain.html";
    G->SaveToHTML(Path(name), false, true);
    const String html = UTF8ToString(Bytes(name));
    EXPECT_NE(html.find(u">&lt;&amp;&gt;</td>"), String::npos) << name;
    EXPECT_NE(html.find(u">&amp;amp;</td>"), String::npos) << name;
    EXPECT_NE(html.find(u"><b>bold</b> &amp; more</td>"), String::npos) << name;
    EXPECT_NE(html.find(xhtml ? u">a\uFFFDb" : u">a\x01" u"b"), String::npos) << name;
  }
  if (!HaveCommands("xmllint")) GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
  EXPECT_EQ(Lint("", "plain.xhtml"), "");
}

// The HTML copy puts the pictures of image cells in a folder of the process's own and links them by
// an absolute file URI; the current folder gets nothing.
TEST_F(GridHTML, HtmlCopyLinksItsPicturesWhereTheyAre) {
  const std::filesystem::path cwdImages = std::filesystem::current_path() / "images";
  const bool hadImages = std::filesystem::exists(cwdImages);
  G->CopyToClipBoardAsHTML();
  const String text = ClipboardUnicodeText();
  const std::size_t at = text.find(u"<img src= \"file:///");
  ASSERT_NE(at, String::npos) << UTF8Encode(text);
  const std::size_t from = at + std::char_traits<char16_t>::length(u"<img src= \"file://");
  const std::string file = UTF8Encode(text.substr(from, text.find(u'"', from) - from));
  EXPECT_TRUE(std::filesystem::path(file).is_absolute()) << file;
  TJPEGImage jpeg;
  jpeg.LoadFromFile(UTF8ToString(file));
  EXPECT_EQ(jpeg.GetWidth(), 12);
  if (!hadImages) {
    EXPECT_FALSE(std::filesystem::exists(cwdImages));
  }
  std::filesystem::remove_all(std::filesystem::path(file).parent_path().parent_path());
}

// Links quote and escape their address, so a blank, "&" or "<" cannot end the tag; the visible
// text drops the scheme unless URLFull.
TEST_F(GridHTML, LinksQuoteTheirAddress) {
  const String ok = G->SaveRectToHTMLString(TGridRect{2, 1, 2, 3}, u"");
  EXPECT_NE(ok.find(u"<a href=\"http://example.com/a b?x=1&amp;y=&lt;2&gt;\">example.com/a b?x=1&amp;y=&lt;2&gt;</a>"),
            String::npos);
  EXPECT_NE(ok.find(u"<a href=\"mailto:ann@example.com\">ann@example.com</a>"), String::npos);
  G->SetURLFull(true);
  G->GetHTMLSettings()->SetConvertSpecialChars(true);
  const String full = G->SaveRectToHTMLString(TGridRect{2, 1, 2, 1}, u"");
  EXPECT_NE(full.find(u">http://example.com/a&nbsp;b?x=1&amp;y=&lt;2&gt;</a>"), String::npos);
  G->SetURLShow(false);
  EXPECT_EQ(G->SaveRectToHTMLString(TGridRect{2, 1, 2, 1}, u"").find(u"<a "), String::npos);
}

// The bitmap is saved as a JPEG of its size that reads back; the numbering starts anew per export.
TEST_F(GridHTML, ImageCellsBecomeJPEGFiles) {
  G->GetHTMLSettings()->SetImageBaseName(u"cell");
  const String html = G->SaveToHTMLString(UTF8ToString(Dir()));
  EXPECT_NE(html.find(u"red<img src= \"file://" + UTF8ToString(Dir()) + u"images/cell1.jpg\"></td>"), String::npos);
  TJPEGImage jpeg;
  jpeg.LoadFromFile(Path("images/cell1.jpg"));
  EXPECT_EQ(jpeg.GetWidth(), 12);
  EXPECT_EQ(jpeg.GetHeight(), 8);
  TBitmap pixels;
  pixels.Assign(&jpeg);
  const TColor centre = pixels.GetCanvas()->GetPixels(6, 4);
  EXPECT_GT(centre & 0xFF, 0xE0) << "red stays red";
  EXPECT_LT((centre >> 16) & 0xFF, 0x20);
  G->SaveToHTMLString(UTF8ToString(Dir()));
  EXPECT_FALSE(FileExists(Path("images/cell2.jpg")));

  G->GetHTMLSettings()->SetExportImages(false);
  const String plain = G->SaveToHTMLString(UTF8ToString(Dir()));
  EXPECT_EQ(plain.find(u"<img"), String::npos);
  EXPECT_NE(plain.find(u">Group</td>"), String::npos) << "without images a node cell is plain";
}

// Image-list cells: the image before the text; a missing list or index leaves the text alone.
TEST_F(GridHTML, ImageListCellsAndTheirMissingImages) {
  TImageList images(nullptr);
  images.SetWidth(6);
  images.SetHeight(5);
  TBitmap one;
  one.SetSize(6, 5);
  images.Add(&one, nullptr);
  G->SetGridImages(&images);
  G->CreateCellGraphic(1, 1)->SetImageIdx(0, haLeft, vaTop);
  G->CreateCellGraphic(3, 1)->SetImageIdx(3, haLeft, vaTop);
  G->SetCells(3, 3, u"0");
  G->CreateCellGraphic(3, 3)->SetDataImage(0, haLeft, vaTop);
  const String html = G->SaveRectToHTMLString(TGridRect{1, 1, 3, 3}, UTF8ToString(Dir()));
  EXPECT_NE(html.find(u"images/img1.jpg\">Anna</td>"), String::npos);
  EXPECT_NE(html.find(u">Gr\u00FC\u00DFe \u20AC \u4E2D</TD>"), String::npos) << "no image 3: the classic end tag";
  EXPECT_NE(html.find(u"images/img2.jpg\"></td>"), String::npos) << "a data image writes no text";
  TJPEGImage jpeg;
  jpeg.LoadFromFile(Path("images/img1.jpg"));
  EXPECT_EQ(jpeg.GetWidth(), 6);
  G->SetGridImages(nullptr);
}

// A JPEG picture is saved unchanged; an image set writes each image before the text.
TEST_F(GridHTML, PictureAndImageSetCells) {
  TBitmap blue;
  PaintBlue(blue);
  TJPEGImage source;
  source.Assign(&blue);
  source.SaveToFile(Path("source.jpg"));
  TPicture* picture = G->CreatePicture(1, 1, false, noStretch, 0, haLeft, vaTop);
  picture->LoadFromFile(Path("source.jpg"));
  TImageList images(nullptr);
  images.SetWidth(4);
  images.SetHeight(4);
  TBitmap two;
  two.SetSize(8, 4);
  images.Add(&two, nullptr);
  G->SetGridImages(&images);
  G->AddMultiImage(3, 3, 0, haLeft, vaTop);
  G->GetCellImages(3, 3)->Add(1);
  G->GetCellImages(3, 3)->Add(0);
  const String html = G->SaveRectToHTMLString(TGridRect{1, 1, 3, 3}, UTF8ToString(Dir()));
  EXPECT_NE(html.find(u">Anna<img src= \"file://" + UTF8ToString(Dir()) + u"images/img1.jpg\"></td>"), String::npos);
  EXPECT_EQ(Bytes("images/img1.jpg"), Bytes("source.jpg"));
  const String set = u"images/img2.jpg\"><img src= \"file://" + UTF8ToString(Dir()) + u"images/img3.jpg\">line one";
  EXPECT_NE(html.find(set), String::npos);
  G->SetGridImages(nullptr);
}

// A file where the image folder should be: the error, and no document.
TEST_F(GridHTML, ImageFolderThatCannotBeMadeStopsTheExport) {
  std::ofstream(Folder / "images") << "a file";
  G->GetHTMLSettings()->SetImageFolder(u"images");
  try {
    G->SaveToHTML(Path("out.html"), false, true);
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, u"Cannot create " + UTF8ToString(Dir()) + u"images");
  }
  EXPECT_FALSE(FileExists(Path("out.html")));
}

// Appending keeps the file's lines; the header and footer files frame the document; a missing
// header file raises before anything is written.
TEST_F(GridHTML, AppendAndFramingFiles) {
  std::ofstream(Folder / "head.txt") << "<html><body>\r\n";
  std::ofstream(Folder / "foot.txt") << "</body></html>\r\n";
  std::ofstream(Folder / "page.html") << "<!-- before -->\r\n";
  THTMLSettings* h = G->GetHTMLSettings();
  h->SetHeaderFile(Path("head.txt"));
  h->SetFooterFile(Path("foot.txt"));
  h->SetExportImages(false);
  G->AppendToHTML(Path("page.html"), false, true);
  const std::string page = Bytes("page.html");
  EXPECT_EQ(page.rfind("\xEF\xBB\xBF<!-- before -->\r\n<html><body>\r\n<style>\r\n", 0), 0u);
  EXPECT_EQ(page.substr(page.size() - 26), "</table>\r\n</body></html>\r\n");

  h->SetHeaderFile(Path("absent.txt"));
  EXPECT_THROW(G->SaveToHTML(Path("page.html"), false, true), Exception);
  EXPECT_EQ(Bytes("page.html"), page);
}

// The UTF-8 bytes of a text's lines, each ended by CR LF, split as a text list splits them: at
// CR LF, a lone CR or a lone LF, a break at the very end starting no further line.
std::string Utf8Lines(const String& Text) {
  std::string out;
  std::size_t p = 0;
  while (p < Text.size()) {
    std::size_t end = p;
    while (end < Text.size() && Text[end] != u'\r' && Text[end] != u'\n') ++end;
    out += UTF8Encode(Text.substr(p, end - p)) + "\r\n";
    p = end;
    if (p < Text.size() && Text[p] == u'\r') ++p;
    if (p < Text.size() && Text[p] == u'\n') ++p;
  }
  return out;
}

// The file holds the lines of the document SaveToHTMLString makes, byte for byte, though it is
// written piece by piece as it is made: with colours, a merged block, umlauts, an emoji, line
// breaks in cells, and framing texts whose breaks fall anywhere (a CR at the end of one, an LF
// alone), in HTML and XHTML.
TEST_F(GridHTML, TheFileHoldsTheLinesOfTheDocument) {
  struct TCase {
    bool XHTML;
    const char16_t* HeaderText;
    const char16_t* PrefixTag;
    const char16_t* SuffixTag;
    const char16_t* FooterText;
  };
  const TCase cases[] = {
      {false, u"", u"", u"", u""},
      {true, u"", u"", u"", u""},
      {false, u"<h1>Head\r", u"\n<div>", u"</div>\r", u"\nfoot\n\n"},
      {true, u"a\nb\r\n", u"<p>", u"\r\r\n", u"end\r"},
  };
  G->SetCells(2, 1, u"Zeile\r\nzwei \U0001F600 \u00E4\u00F6\u00FC\nLF allein");
  G->SetCells(1, 3, u"\U0001F389 Fest");
  G->GetCellProperties(2, 3)->SetFontColor(0x0000FF);
  G->GetHTMLSettings()->SetExportImages(false);
  G->GetHTMLSettings()->SetSaveColor(true);
  for (const TCase& c : cases) {
    THTMLSettings* h = G->GetHTMLSettings();
    h->SetXHTML(c.XHTML);
    h->SetHeaderText(c.HeaderText);
    h->SetPrefixTag(c.PrefixTag);
    h->SetSuffixTag(c.SuffixTag);
    h->SetFooterText(c.FooterText);
    G->SaveToHTML(Path("lines.html"), false, true);
    const String document = G->SaveToHTMLString(UTF8ToString(Dir()));
    EXPECT_EQ(Bytes("lines.html"), "\xEF\xBB\xBF" + Utf8Lines(document)) << c.XHTML << " " << UTF8Encode(c.HeaderText);
    EXPECT_NE(document.find(u"colspan=\"2\""), String::npos);
  }
}

// AutoPreview starts the desktop's viewer with the file: a fake xdg-open first on PATH records
// its argument.
TEST_F(GridHTML, AutoPreviewOpensTheFile) {
  const std::filesystem::path bin = Folder / "bin";
  std::filesystem::create_directories(bin);
  const std::filesystem::path seen = Folder / "seen.txt";
  {
    std::ofstream script(bin / "xdg-open");
    script << "#!/bin/sh\nprintf '%s' \"$1\" > '" << seen.string() << ".tmp' && mv '" << seen.string() << ".tmp' '"
           << seen.string() << "'\n";
  }
  std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
  const TShellLauncher previous = SetShellLauncher(SpawnDetached);
  G->GetHTMLSettings()->SetAutoPreview(true);
  G->SaveToHTML(Path("shown.html"), false, true);
  SetShellLauncher(previous);
  ::setenv("PATH", oldPath.c_str(), 1);
  for (int i = 0; i < 200 && !std::filesystem::exists(seen); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(seen);
  const std::string argument((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(argument, (Folder / "shown.html").string());
}

}  // namespace html_export_test
