// Links in cell texts (each scheme, an upper-case scheme, quoted and apostrophe-ended links, markup
// anchors), and rich text read back as plain text.
#include <gtest/gtest.h>

#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "platform/ui/ComCtrls.h"

namespace hyperlinks_test {

// Works on a 3 by 3 grid, so the cells (1, 1) and (1, 2) that the tests write lie inside it.
class Hyperlinks : public TGridTest<> {
protected:
  void SetUp() override {
    TGridTest<>::SetUp();
    MakeGrid({.ColCount = 3, .RowCount = 3});
  }
};

TEST_F(Hyperlinks, TheFirstSchemeFoundUpToAQuote) {
  // Lowered is what GetHyperlink answers, Url and AnchorText what GetHyperlinkDetails hands back:
  // the first is in lower case, the second keeps the case of the cell's text.
  struct TCase {
    String Text;
    bool Has;
    String Lowered, Url, AnchorText;
  };
  const TCase cases[] = {
      {u"see file://C:/Data/A.txt", true, u"file://c:/data/a.txt", u"file://C:/Data/A.txt", u""},
      {u"Visit HTTP://Example.com/Path", true, u"http://example.com/path", u"HTTP://Example.com/Path", u""},
      {u"https://Secure.org", true, u"https://secure.org", u"https://Secure.org", u""},
      {u"ftp://Files.net/x", true, u"ftp://files.net/x", u"ftp://Files.net/x", u""},
      {u"ftps://Files.net/y", true, u"ftps://files.net/y", u"ftps://Files.net/y", u""},
      {u"nntp://News.host/g", true, u"nntp://news.host/g", u"nntp://News.host/g", u""},
      {u"Mail mailto:Some.One@Host.de", true, u"mailto:some.one@host.de", u"mailto:Some.One@Host.de", u""},
      {u"'ftp://Quoted.net/Z' here", true, u"ftp://quoted.net/z", u"ftp://Quoted.net/Z", u""},
      {u"<a href=\"https://Site.org/A\">Anchor Text</a>", true, u"https://site.org/a", u"https://Site.org/A",
       u"Anchor Text"},
      // A double quote ends the link before an apostrophe does.
      {u"<a href=\"http://x.y/it's\">It's</a>", true, u"http://x.y/it's", u"http://x.y/it's", u"It's"},
      // The schemes are tried in their order, not by where they stand.
      {u"http://first.org or file://second", true, u"file://second", u"file://second", u""},
      {u"no link here", false, u"", u"", u""},
  };
  Integer index = 0;
  for (const TCase& c : cases) {
    // The trace counts the cases from 0, and the EXPECT checks let the loop run on after a
    // failure.
    SCOPED_TRACE(testing::Message() << "case " << index++);
    // Every case overwrites the same cell, so the answers have to follow the present text and not
    // the one before.
    G->SetCells(1, 1, c.Text);
    EXPECT_EQ(G->HasHyperlink(1, 1), c.Has);
    EXPECT_EQ(G->GetHyperlink(1, 1), c.Lowered);
    // Both start as "old", so the case without a link passes only if the call empties them, not if
    // it leaves them alone.
    String url = u"old", text = u"old";
    G->GetHyperlinkDetails(1, 1, url, text);
    EXPECT_EQ(url, c.Url);
    EXPECT_EQ(text, c.AnchorText);
  }
}

TEST_F(Hyperlinks, RichTextReadsAsItsPlainTextAndLoadsBackRich) {
  G->SetCells(1, 1, u"{\\rtf1\\ansi plain {\\b bold} end\\par}");
  EXPECT_EQ(Trim(G->GetStrippedCell(1, 1)), u"plain bold end");
  G->SetCells(1, 2, u"<b>tagged</b> text");
  EXPECT_EQ(G->GetStrippedCell(1, 2), u"tagged text");

  TRichEdit* rich = Add<TRichEdit>(Form, 0, 260, 200, 30);
  G->CellToRich(1, 1, rich);
  EXPECT_EQ(Trim(rich->GetPlainTextContent()), u"plain bold end");
  // Pos counts from 1 and SelStart from 0: in "plain bold end" Pos gives 7, so the selection
  // starts at 6. The offset is taken in the trimmed text and fits the control only while no white
  // space leads its content.
  rich->SetSelStart(Pos(u"bold", Trim(rich->GetPlainTextContent())) - 1);
  rich->SetSelLength(4);
  EXPECT_TRUE(rich->GetSelAttributes()->GetStyle().Contains(fsBold));
}

}  // namespace hyperlinks_test
