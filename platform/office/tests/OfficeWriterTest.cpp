// The word-processor server against a real LibreOffice: a caption typed and a table inserted at a
// bookmark, at the end of the text or at its start, saved as .docx and .odt and read back through
// LibreOffice's own conversions (HTML for text order and alignment, PDF for what prints).
#include <sstream>

#include "platform/office/testsupport/OfficeFixture.h"
#include "platform/rtl/testsupport/PosixRegex.h"

namespace OfficeTest {

namespace {

// A flat ODF text with a bookmark in an empty paragraph between two others.
constexpr const char* BookmarkedText = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
  xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
  office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:body><office:text>
  <text:p>Intro</text:p>
  <text:p><text:bookmark text:name="Table"/></text:p>
  <text:p>Outro</text:p>
 </office:text></office:body>
</office:document>
)";

const char* const TableCells[3][2] = {{"Part", "Count"}, {"Bolt", "12"}, {"Nut", "7"}};

// Fills a 3 x 2 table: the count column right-aligned, the first body cell centred.
void FillTable(const Variant& Table) {
  for (Integer r = 1; r <= 3; ++r)
    for (Integer c = 1; c <= 2; ++c) {
      const Variant range = OleCall(OleCall(Table, u"Cell", {Variant(r), Variant(c)}), u"Range");
      OleCall(range, u"InsertAfter", {Variant(UTF8ToString(TableCells[r - 1][c - 1]))});
      if (c == 2) OlePut(OleCall(range, u"ParagraphFormat"), u"Alignment", Variant(2));
      if (r == 2 && c == 1) OlePut(OleCall(range, u"ParagraphFormat"), u"Alignment", Variant(1));
    }
}

Integer AlignmentOf(const Variant& Table, Integer Row, Integer Column) {
  const Variant range = OleCall(OleCall(Table, u"Cell", {Variant(Row), Variant(Column)}), u"Range");
  return static_cast<Integer>(OleCall(OleCall(range, u"ParagraphFormat"), u"Alignment").AsInt64());
}

// The texts of an HTML page's body, in order, without the markup and the white space around them.
std::vector<std::string> BodyTexts(const std::string& Html) {
  const std::size_t body = Html.find("<body");
  std::string plain;
  bool inTag = false;
  for (char c : Html.substr(body == std::string::npos ? 0 : body)) {
    if (c == '<') inTag = true;
    if (!inTag) plain += c;
    else if (c == '>') inTag = false, plain += '\n';
  }
  std::vector<std::string> texts;
  std::istringstream lines(plain);
  for (std::string line; std::getline(lines, line);) {
    const auto first = line.find_first_not_of(" \t\r");
    if (first != std::string::npos) texts.push_back(line.substr(first, line.find_last_not_of(" \t\r") - first + 1));
  }
  return texts;
}

// The alignment LibreOffice's HTML export gives the paragraph holding Text ("" when none).
std::string HtmlAlignmentOf(const std::string& Html, const std::string& Text) {
  const TPosixRegex paragraph("<p[^>]*align=\"?(left|right|center)\"?[^>]*>[[:space:]]*(<[^>]*>[[:space:]]*)*" + Text + "<", true);
  const auto found = paragraph.Search(Html);
  return found ? (*found)[1] : "";
}

}  // namespace

TEST_F(Office, ATableAtABookmarkIsSavedAsDocxAndOdtWithItsAlignment) {
  const std::string Dir = Folder();
  std::ofstream(Dir + "/letter.fodt") << BookmarkedText;
  const Variant word = CreateOleObject(u"Word.Application");
  const Variant docs = OleCall(word, u"Documents");
  const Variant doc = OleCall(docs, u"Open", {Variant(UTF8ToString(Dir + "/letter.fodt"))});
  EXPECT_EQ(OleCall(docs, u"Count"), Variant(1));
  OlePut(OleCall(word, u"ActiveDocument"), u"ShowSpellingErrors", Variant(false));

  const Variant selection = OleCall(word, u"Selection");
  OleCall(selection, u"TypeText", {Variant(u"Parts list")});
  OleCall(selection, u"TypeParaGraph");
  const Variant bookmarks = OleCall(doc, u"Bookmarks");
  EXPECT_TRUE(OleCall(bookmarks, u"Exists", {Variant(u"Table")}).AsBoolean());
  EXPECT_FALSE(OleCall(bookmarks, u"Exists", {Variant(u"Elsewhere")}).AsBoolean());
  EXPECT_THROW(OleCall(doc, u"Goto", {Variant(-1), Variant(u"Elsewhere")}), EOleException);
  const Variant at = OleCall(selection, u"Goto", {Variant(-1), Variant(), Variant(), Variant(u"Table")});
  const Variant table = OleCall(OleCall(doc, u"Tables"), u"Add", {at, Variant(3), Variant(2)});
  FillTable(table);
  EXPECT_EQ(AlignmentOf(table, 1, 2), 2);
  EXPECT_EQ(AlignmentOf(table, 2, 1), 1);
  EXPECT_EQ(AlignmentOf(table, 3, 1), 0);
  EXPECT_THROW(OleCall(table, u"Cell", {Variant(4), Variant(1)}), EOleException);

  const std::vector<std::string> files = {Dir + "/letter-docx.docx", Dir + "/letter-odt.odt", Dir + "/letter-doc.doc"};
  for (const std::string& f : files) OleCall(doc, u"SaveAs", {Variant(UTF8ToString(f))});
  OleCall(word, u"Quit");
  EXPECT_EQ(OleCall(OleCall(CreateOleObject(u"Word.Application"), u"Documents"), u"Count"), Variant(0));

  ASSERT_TRUE(ConvertWithSoffice("html", files, Dir));
  for (const char* name : {"/letter-docx.html", "/letter-odt.html", "/letter-doc.html"}) {
    SCOPED_TRACE(name);
    const std::string html = ReadFile(Dir + name);
    // The caption stands first, before the text that was there; the table where the bookmark was.
    EXPECT_EQ(BodyTexts(html), (std::vector<std::string>{"Parts list", "Intro", "Part", "Count", "Bolt", "12", "Nut", "7", "Outro"}));
    EXPECT_EQ(HtmlAlignmentOf(html, "Count"), "right");
    EXPECT_EQ(HtmlAlignmentOf(html, "12"), "right");
    EXPECT_EQ(HtmlAlignmentOf(html, "Bolt"), "center");
    EXPECT_NE(HtmlAlignmentOf(html, "Nut"), "right");
    EXPECT_NE(HtmlAlignmentOf(html, "Nut"), "center");
  }

  ASSERT_TRUE(ConvertWithSoffice("pdf", {files[0]}, Dir));
  const TCommandRun text = RunCommand("pdftotext -layout '" + Dir + "/letter-docx.pdf' -");
  ASSERT_TRUE(text.Succeeded());
  EXPECT_TRUE(TPosixRegex("Part +Count").Search(text.Output));
  EXPECT_TRUE(TPosixRegex("Bolt +12").Search(text.Output));
  // The first page as a person sees it.
  EXPECT_TRUE(RunCommand("pdftoppm -png -r 50 -f 1 -l 1 -singlefile '" + Dir + "/letter-docx.pdf' '" + std::string(ZELK_TEST_OUTPUT) +
                         "/office-writer-table'").Succeeded());
}

// The two other places of a table: at the end of the text (a new paragraph, the last line, the
// selection's end) and at the very start (Range(0, 0)).
TEST_F(Office, TablesGoAfterTheLastLineOrBeforeEverything) {
  const std::string Dir = Folder();
  const Variant word = CreateOleObject(u"Word.Application");
  const Variant doc = OleCall(OleCall(word, u"Documents"), u"Add");
  const Variant selection = OleCall(word, u"Selection");
  OleCall(selection, u"TypeText", {Variant(u"Caption")});
  OleCall(selection, u"TypeParaGraph");
  OleCall(selection, u"TypeText", {Variant(u"Body")});
  OleCall(OleCall(doc, u"Paragraphs"), u"Add");
  OleCall(selection, u"Goto", {Variant(3), Variant(-1)});
  const Variant end = OleCall(selection, u"End");
  EXPECT_EQ(end, Variant(static_cast<Integer>(std::string("Caption\nBody\n").size())));
  const Variant tables = OleCall(doc, u"Tables");
  const Variant last = OleCall(tables, u"Add", {OleCall(doc, u"Range", {end, end}), Variant(1), Variant(1)});
  OleCall(OleCall(OleCall(last, u"Cell", {Variant(1), Variant(1)}), u"Range"), u"InsertAfter", {Variant(u"After")});
  const Variant first = OleCall(tables, u"Add", {OleCall(doc, u"Range", {Variant(0), Variant(0)}), Variant(1), Variant(1)});
  OleCall(OleCall(OleCall(first, u"Cell", {Variant(1), Variant(1)}), u"Range"), u"InsertAfter", {Variant(u"Before")});
  const std::string file = Dir + "/places.odt";
  OleCall(doc, u"SaveAs", {Variant(UTF8ToString(file))});
  OleCall(word, u"Quit");

  ASSERT_TRUE(ConvertWithSoffice("html", {file}, Dir));
  EXPECT_EQ(BodyTexts(ReadFile(Dir + "/places.html")), (std::vector<std::string>{"Before", "Caption", "Body", "After"}));
}

// A document opened without a window (Open's twelfth argument, Visible, False) is saved in another
// format and closed; the office lists it among no open documents. A file of a type the office is
// not told how to read, and a missing one, are refused with their names.
TEST_F(Office, ADocumentOpenedWithoutAWindowIsSavedAndClosed) {
  const std::string Dir = Folder();
  std::ofstream(Dir + "/letter.fodt") << BookmarkedText;
  std::ofstream(Dir + "/letter.txt") << "Intro\n";
  const Variant word = CreateOleObject(u"Word.Application");
  const Variant docs = OleCall(word, u"Documents");
  TVarArgs open(12);
  open[11] = Variant(false);
  open[0] = Variant(UTF8ToString(Dir + "/letter.fodt"));
  const Variant doc = OleCall(docs, u"Open", open);
  EXPECT_EQ(OleCall(docs, u"Count"), Variant(0));
  OleCall(doc, u"SaveAs", {Variant(UTF8ToString(Dir + "/letter.docx"))});
  EXPECT_THROW(OleCall(doc, u"Close", {Variant(true)}), EOleException);
  OleCall(doc, u"Close", {Variant(false)});
  EXPECT_THROW(OleCall(doc, u"SaveAs", {Variant(UTF8ToString(Dir + "/again.docx"))}), EOleException);
  for (const char* name : {"/letter.txt", "/missing.fodt"}) {
    open[0] = Variant(UTF8ToString(Dir + name));
    try {
      OleCall(docs, u"Open", open);
      ADD_FAILURE() << name << " opened";
    } catch (const EOleException& e) {
      EXPECT_NE(e.Message.find(UTF8ToString(Dir + name)), String::npos) << UTF8Encode(e.Message);
    }
  }
  OleCall(word, u"Quit");
  EXPECT_FALSE(std::filesystem::exists(Dir + "/again.docx"));
  ASSERT_TRUE(ConvertWithSoffice("html", {Dir + "/letter.docx"}, Dir));
  EXPECT_EQ(BodyTexts(ReadFile(Dir + "/letter.html")), (std::vector<std::string>{"Intro", "Outro"}));
}

}  // namespace OfficeTest
