/*
 * Pins down a grid's text helpers by exact input and output: classifying cell text, pair encoding,
 * links, line breaks, quoting, searching, proper casing, accent folding and the clipboard's HTML
 * format. The helpers work in three ways: some return a new text, some change the String passed to
 * them, and the finders report a 1-based position, with 0 for not found. Tests that reuse one
 * variable are chains in which each call works on what the previous one left, so their statements
 * cannot be reordered. Literals holding U+0000 are built with an explicit length, since the
 * character would otherwise end them.
 */
#include "lib/gridutil/NeoGridUtilText.h"

#include <gtest/gtest.h>

#include "lib/gridutil/tests/LocaleFixture.h"
#include "platform/ui/Graphics.h"
#include "platform/win/Headless.h"

namespace {

// The number after Key in an "HTML Format" header.
Integer HeaderValue(const String& Html, StringView Key) {
  // The numbers are eight digits wide, padded with zeros, so a fixed slice after the key is
  // enough. The first match counts, and that lies in the header because the header comes before
  // the markup.
  const std::size_t at = Html.find(Key);
  return at == String::npos ? -1 : StrToInt(Html.substr(at + Key.size(), 8));
}

TEST(GridTextKinds, DetectCellTextKind) {
  struct Case { String Text; bool HtmlAware; Integer Kind; };
  // Several rows settle which kind wins when a text fits more than one. An encoded text whose
  // content starts with '=' is a formula, but one holding only "=" stays pair-encoded. With markup
  // off, a link inside tags is still found, while the tags alone leave the text plain.
  const Case cases[] = {
      {u"", true, ctkPlain},
      {u"a", true, ctkPlain},
      {u"plain text", true, ctkPlain},
      {u"=A1+B1", true, ctkFormula},
      {u"=<b>x</b>", true, ctkHtml},          // a closing tag makes it markup ...
      {u"=<b>x</b>", false, ctkPlain},        // ... or nothing without markup
      {u"{\\rtf1 text}", true, ctkRichText},
      {u"see http://example.org", true, ctkLink},
      {u"mailto:someone@example.org", false, ctkLink},
      {u"<b>bold</b>", true, ctkHtml},
      {u"<b>bold</b>", false, ctkPlain},
      {u"line<br>break", true, ctkHtml},
      {u"<IMG src=\"a\">", true, ctkHtml},
      {u"<Co", true, ctkHtml},
      {u"a<b", true, ctkPlain},              // '<' with no listed tag after it
      {u"<p>", true, ctkPlain},
      {u"x<", true, ctkPlain},
      {u"x</", true, ctkHtml},               // a closing tag's start at the very end
      {u"<B", true, ctkPlain},                // a tag start cut by the end is none
      {u"|\\x=", true, ctkPairEncoded},     // too short for an encoded formula
      {u"<b>http://x.org</b>", false, ctkLink},
      {EncodePairEncodedText(u"\u03A9"), true, ctkPairEncoded},
      {EncodePairEncodedText(u"="), true, ctkPairEncoded},
      {EncodePairEncodedText(u"=1+2"), true, ctkFormula},   // a pair-encoded formula
      {u"|\\", true, ctkPairEncoded},
  };
  // The text and the flag are streamed into the message because the rows share one assertion, and
  // a failure would not otherwise show which row it was.
  for (const Case& c : cases)
    EXPECT_EQ(DetectCellTextKind(c.Text, c.HtmlAware), c.Kind) << U8(c.Text) << " html " << c.HtmlAware;
}

TEST(GridTextKinds, PairEncodingRoundTripsEveryCodeUnit) {
  String all;
  // The counter is wider than Char on purpose: a 16-bit counter would wrap from 0xFFFF to 0 and
  // the loop would not end.
  for (unsigned c = 0; c <= 0xFFFF; ++c) all += static_cast<Char>(c);   // U+0000 and lone surrogates too
  const String encoded = EncodePairEncodedText(all);
  // Two characters of prefix plus two for each code unit: 65,536 units give 131,074 characters.
  ASSERT_EQ(encoded.size(), 2 + 2 * all.size());
  EXPECT_EQ(encoded.substr(0, 2), u"|\\");
  // Each half of a code unit is stored as a character of its own, so none reaches 256.
  for (Char c : encoded.substr(2)) ASSERT_LT(c, 256);
  EXPECT_EQ(DecodePairEncodedText(encoded), all);
  EXPECT_EQ(DecodePairEncodedText(EncodePairEncodedText(u"")), u"");

  // The high half comes first: U+0041 becomes 0x00 0x41, and U+20AC becomes 0x20 0xAC.
  EXPECT_EQ(EncodePairEncodedText(u"A\u20AC"), String(u"|\\\0A\x20\xAC", 6));
  // An odd last character is ignored; a text without the prefix is left as it is.
  EXPECT_EQ(DecodePairEncodedText(String(u"|\\\0A\x20", 5)), u"A");
  EXPECT_EQ(DecodePairEncodedText(u"|\\x"), u"");
  // The prefix counts only at the start of a text, not further on.
  EXPECT_EQ(DecodePairEncodedText(u"plain |\\"), u"plain |\\");
}

TEST(GridTextKinds, UrlSchemesEntitiesAndLinks) {
  EXPECT_TRUE(HasUrlScheme(u"ftp://host"));
  EXPECT_TRUE(HasUrlScheme(u"write mailto:me"));
  // Schemes are matched by case here, unlike in HtmlEscapeAndLink below.
  EXPECT_FALSE(HasUrlScheme(u"MAILTO:me"));
  // What stands before the first scheme goes with it, while a later "://" is part of the address
  // and stays.
  String url = u"see https://a.org/x://y";
  StripUrlScheme(url);
  EXPECT_EQ(url, u"a.org/x://y");
  url = u"mailto:me@x.org";
  StripUrlScheme(url);
  EXPECT_EQ(url, u"me@x.org");

  // Characters below 256 are kept. A surrogate pair becomes one entity with the combined code
  // point, 0x1F600 = 128512, not two entities.
  EXPECT_EQ(WideCharsToEntities(u"a\u00E9\u20AC\U0001F600"), u"a\u00E9&#8364;&#128512;");

  // Without a link the function returns false and leaves the output alone, so a caller has to keep
  // using its own text.
  String html = u"unchanged";
  EXPECT_FALSE(HtmlEscapeAndLink(u"no link here", u"HTTP://", html));
  EXPECT_EQ(html, u"unchanged");
  // The prefix matches in any letter case and the link keeps its own spelling. Escaping applies to
  // the text around the link; the '&' inside it is copied as it is.
  ASSERT_TRUE(HtmlEscapeAndLink(u"a<b see Http://x.org/p?q=1&r=2 now", u"HTTP://", html));
  EXPECT_EQ(html, u"a&lt;b see <a href=\"Http://x.org/p?q=1&r=2\">Http://x.org/p?q=1&r=2</a> now");
  // A link in angle brackets ends at the bracket, which is escaped outside the anchor.
  ASSERT_TRUE(HtmlEscapeAndLink(u"<http://x.org>", u"HTTP://", html));
  EXPECT_EQ(html, u"&lt;<a href=\"http://x.org\">http://x.org</a>&gt;");
}

TEST(GridTextLines, LineBreakConversions) {
  EXPECT_EQ(TextLineCount(u"a\r\nb", true), 2);
  // A break at the very end does not open another line, and an empty text still counts as one.
  EXPECT_EQ(TextLineCount(u"a\r\n", true), 1);
  EXPECT_EQ(TextLineCount(u"a\r\nb\r\nc", true), 3);
  EXPECT_EQ(TextLineCount(u"a\r\nb", false), 1);
  EXPECT_EQ(TextLineCount(u"", true), 1);

  // Each call moves the first line into line and leaves the rest in text. CR LF is taken as one
  // break, a lone CR also ends a line, and the last line leaves text empty.
  String text = u"one\r\ntwo\rthree";
  String line;
  TakeFirstLine(text, true, line);
  EXPECT_EQ(line, u"one");
  EXPECT_EQ(text, u"two\rthree");
  TakeFirstLine(text, true, line);
  EXPECT_EQ(line, u"two");
  EXPECT_EQ(text, u"three");
  TakeFirstLine(text, true, line);
  EXPECT_EQ(line, u"three");
  EXPECT_EQ(text, u"");
  // With the flag off, the lines after the first are dropped instead of being left for the next
  // call.
  text = u"a\r\nb";
  TakeFirstLine(text, false, line);
  EXPECT_EQ(line, u"a");
  EXPECT_EQ(text, u"");

  const String raw(u"a\r\nb\0c\td", 8);
  const String packed = PackLineBreaks(raw);
  // CR, LF and U+0000 become characters 9, 8 and 1, one for one, so the length stays at eight. The
  // literal is split because b, c and d are hex digits and would be read into the escape before
  // them.
  EXPECT_EQ(packed, String(u"a\x09\x08" u"b\x01" u"c\x09" u"d", 8));   // a tab of the text would come back as CR
  EXPECT_EQ(PackLineBreaks(u"no CR"), u"no CR");
  EXPECT_EQ(PackLineBreaks(String(u"lone\nLF\0", 8)), u"lone\x08LF\x01");
  // With the flag off, unpacking stops at a CR. A lone LF is not such an end, so this text comes
  // back whole, while "a\r\nb" below is cut to "a".
  EXPECT_EQ(UnpackLineBreaks(PackLineBreaks(u"lone\nLF"), false), u"lone\nLF");
  EXPECT_EQ(UnpackLineBreaks(PackLineBreaks(String(u"a\r\nb\0c", 6)), true), String(u"a\r\nb\0c", 6));
  EXPECT_EQ(UnpackLineBreaks(PackLineBreaks(u"a\r\nb"), false), u"a");
  EXPECT_EQ(UnpackLineBreaks(u"x\x09y", true), u"x\x09y");   // no character 8: nothing to unpack

  EXPECT_EQ(LineBreaksToHtml(u"a\r\nb"), u"a<br>\nb");
  EXPECT_EQ(RemoveCR(u"a\r\nb\r"), u"a\nb");
  // Only the CR is replaced, so a CR LF pair turns into two line feeds; CRLFToLF replaces the pair
  // as a unit and leaves a lone CR.
  EXPECT_EQ(CRToLF(u"a\r\nb"), u"a\n\nb");
  EXPECT_EQ(CRLFToLF(u"a\r\nb\rc"), u"a\nb\rc");
  EXPECT_EQ(BackslashNToCR(u"a\\nb\\"), u"a\rb\\");
  EXPECT_EQ(CRToBackslashN(u"a\r\nb"), u"a\\nb");
}

TEST(GridTextLines, WidestLineMeasuresOnTheCanvas) {
  Headless::Use();
  TBitmap bitmap(10, 10);
  TCanvas* canvas = bitmap.GetCanvas();
  // "abcd" and "WWWW" have the same number of characters, so only a measurement in the canvas's
  // font can choose the second.
  EXPECT_EQ(WidestLine(canvas, u"ab\r\nabcd\r\nWWWW\r\nx"), u"WWWW");
  EXPECT_EQ(WidestLine(canvas, u"same\r\nsame"), u"same");
  EXPECT_EQ(WidestLine(canvas, u""), u"");
}

TEST(GridTextCsv, QuotingAndFileConversions) {
  // Quotes inside the text are not doubled, and the break becomes character 11 so that the text
  // fits on one line. VTToCRLF brings back the break but leaves the enclosing quotes.
  String text = u"a \"b\"\r\nc";
  QuoteMultiLineText(text);
  EXPECT_EQ(text, u"\"a \"b\"\x0B" u"c\"");
  VTToCRLF(text);
  EXPECT_EQ(text, u"\"a \"b\"\r\nc\"");
  // A CR LF pair and a lone CR both become one tilde, so the way back gives CR LF for both.
  text = u"one\r\ntwo\rthree";
  CRToTilde(text);
  EXPECT_EQ(text, u"one~two~three");
  TildeToCRLF(text);
  EXPECT_EQ(text, u"one\r\ntwo\r\nthree");
  // A text that is just "^" stands for an empty one; with a second "^" it is ordinary text.
  text = u"^";
  TildeToCRLF(text);
  EXPECT_EQ(text, u"");
  text = u"^^";
  TildeToCRLF(text);
  EXPECT_EQ(text, u"^^");
  text = u"as is";
  AnsiToOemText(text);
  OemToAnsiText(text);
  EXPECT_EQ(text, u"as is");

  EXPECT_EQ(DoubleQuoteChars(u"say \"hi\""), u"say \"\"hi\"\"");
  // Each pair shrinks to one character, so a run of four quotes leaves two.
  EXPECT_EQ(UndoubleChar(u'"', u"say \"\"hi\"\" \"\"\""), u"say \"hi\" \"\"");
  EXPECT_EQ(UndoubleChar(u'"', u"none"), u"none");
  EXPECT_EQ(StripEnclosingQuotes(u"\"x\""), u"x");
  // Quotes with nothing between them are kept, as is a quote without a partner.
  EXPECT_EQ(StripEnclosingQuotes(u"\"\""), u"\"\"");
  EXPECT_EQ(StripEnclosingQuotes(u"\"x"), u"\"x");

  TStringList list;
  // A part containing a space is put in quotes, and an empty part keeps its place in the list.
  // ConcatStrings then joins the parts without a separator.
  SplitQuotedToList(u';', u"a;b c;;d e", &list);
  ASSERT_EQ(list.GetCount(), 4);
  EXPECT_EQ(list[0], u"a");
  EXPECT_EQ(list[1], u"\"b c\"");
  EXPECT_EQ(list[2], u"");
  EXPECT_EQ(list[3], u"\"d e\"");
  EXPECT_EQ(ConcatStrings(&list), u"a\"b c\"\"d e\"");

  String source = u"12,34,rest";
  EXPECT_EQ(CutToken(source, u","), u"12");
  EXPECT_EQ(CutToken(source, u","), u"34");
  // With no separator left, the call returns an empty text and does not hand out the remainder,
  // which stays in source.
  EXPECT_EQ(CutToken(source, u","), u"");
  EXPECT_EQ(source, u"rest");
  EXPECT_EQ(CutToken(source, u""), u"");
}

TEST(GridTextSearch, QuotesOccurrencesAndPositions) {
  EXPECT_EQ(CountCharOutsideQuotes(u',', u"a,\"b,c\",d"), 2);
  EXPECT_EQ(CountCharOutsideQuotes(u',', u"a,'b,\"c',d"), 2);   // '"' does not close a '\'' part
  EXPECT_EQ(CountCharOutsideQuotes(u',', u"a,\"b,c\",d,\"e,f"), 4);   // the open part counts
  EXPECT_EQ(CountCharOutsideQuotes(u',', u""), 0);

  Integer pos = -1;
  // Doubled quotes are skipped in pairs: 3 and 4 form a pair, so the single quote at 6 closes. In
  // the next text 2 and 3 pair up and 4 closes; four quotes in a row are two pairs, which gives 0.
  EXPECT_EQ(FindClosingQuote(u'"', u"ab\"\"c\"d", pos), 6);
  EXPECT_EQ(pos, 6);
  EXPECT_EQ(FindClosingQuote(u'"', u"x\"\"\"", pos), 4);
  EXPECT_EQ(FindClosingQuote(u'"', u"\"\"\"\"", pos), 0);
  EXPECT_EQ(pos, 0);

  EXPECT_EQ(FindSubText(u"lo", u"hello", pos), 4);
  EXPECT_EQ(pos, 4);
  EXPECT_EQ(FindSubText(u"", u"hello", pos), 0);
  // The text is compared in upper case, accented letters included, against a pattern that is
  // already upper case.
  EXPECT_EQ(FindSubTextUpper(u"\u00C9T\u00C9", u"un \u00E9t\u00E9"), 4);
  EXPECT_EQ(FindWideSubText(u"\u20AC", u"5 \u20AC"), 3);
  EXPECT_EQ(FindCharPosEx(u'c', u"abc", pos), 3);
  EXPECT_EQ(FindCharPos(u'z', u"abc"), 0);
  EXPECT_EQ(CharOccurrences(u'a', u"banana"), 3);
  EXPECT_EQ(CharOccurrencesInLine(u'a', u';', u"banana"), 3);

  String text = u"secret";
  OverwriteChars(text, u'*');
  EXPECT_EQ(text, u"******");
}

TEST(GridTextWords, ProperCaseFoldingAndCellReferences) {
  // A capital follows "Mc", a hyphen and an apostrophe, and a Roman numeral standing as a word is
  // capitalised whole. The next two cases show the limits: "mc" with nothing after it, and a word
  // that merely begins with "ii".
  EXPECT_EQ(ProperCaseNames(u"JOHN mcdonald-smith o'neil, henry ii"), u"John McDonald-Smith O'Neil, Henry II");
  EXPECT_EQ(ProperCaseNames(u"i am mc"), u"I Am Mc");
  EXPECT_EQ(ProperCaseNames(u"iiwy"), u"Iiwy");

  EXPECT_EQ(FoldToLatin1(u"\u00C7a \u00E9t\u00E9 \u00C6r\u00F8 \u015D \u4E2D"),
            u"Ca ete \u00C6r\u00F8 s \u4E2D");
  // Letters beyond Latin-1 lose their accents too; those without any, and emoji, stay as they are.
  EXPECT_EQ(FoldToLatin1(u"\u03AC\u03B8\u03AE\u03BD\u03B1 \u041C\u043E\u0441\u043A\u0432\u0430 "
                         u"\u0419 \u5927\u962A \U0001F600 \u0141\u00F3d\u017A"),
            u"\u03B1\u03B8\u03B7\u03BD\u03B1 \u041C\u043E\u0441\u043A\u0432\u0430 \u0418 "
            u"\u5927\u962A \U0001F600 \u0141odz");
  EXPECT_EQ(FoldToLatin1(u""), u"");
  // At most the first 2,047 folded characters, however long the text: "é" folds to two.
  EXPECT_EQ(FoldToLatin1(String(5000, u'\u00E9')), String(1024, u'e'));
  // An unaccented letter takes one place, so 2,047 of them fit. Above, 1,023 letters with their
  // accents fill 2,046 places and the last place takes one more 'e', which makes 1,024.
  EXPECT_EQ(FoldToLatin1(String(3000, u'a')), String(2047, u'a'));
  // Every character below U+00C0 stays as it is, alone and beside one that folds.
  String below;
  // The run begins with U+0000, so it also shows that folding goes by length and does not stop at
  // that character.
  for (Char c = 0; c < 0xC0; ++c) below += c;
  EXPECT_EQ(FoldToLatin1(below), below);
  EXPECT_EQ(FoldToLatin1(below + u"\u00E9"), below + u"e");
  // The texts that fold to themselves, as FoldsToItself tells them apart.
  for (const String& text : {below, below + u"\u00E9", String(2047, u'a'), String(2048, u'a'), String()})
    EXPECT_EQ(FoldsToItself(text), FoldToLatin1(text) == text) << text.size();

  struct Case { const Char* Text; bool Ok; Integer Col, Row; };
  // Letter case is free, but both numbers are required and nothing may stand before, between or
  // after the parts. The column goes to x and the row to y, the reverse of their order in the
  // text.
  const Case cases[] = {{u"R12C3", true, 3, 12}, {u"r1c1", true, 1, 1},  {u"R1C", false, 0, 0},
                        {u"RC1", false, 0, 0},   {u"X1C1", false, 0, 0}, {u"R1C1x", false, 0, 0},
                        {u"R 1C1", false, 0, 0}, {u"R$1C1", false, 0, 0}};
  for (const Case& c : cases) {
    // No row expects -7, so a successful parse that left the point unset would be noticed.
    TPoint point{-7, -7};
    EXPECT_EQ(ParseRowColRef(c.Text, point), c.Ok) << U8(c.Text);
    if (c.Ok) {
      EXPECT_EQ(point.x, c.Col);
      EXPECT_EQ(point.y, c.Row);
    }
  }
}

TEST(GridClipboard, HtmlFormatHeaderOfAsciiFragment) {
  String html = u"<b>12</b";   // eight characters
  PutHtmlOnClipboard(html);
  const String expectedStart =
      u"Version:1.0\r\nStartHTML:00000097\r\nEndHTML:00000314\r\nStartFragment:00000274\r\n"
      u"EndFragment:00000282\r\n<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">";
  EXPECT_EQ(html.substr(0, expectedStart.size()), expectedStart);
  // The header takes 97 characters, the fragment runs from 274 to 282, and the closing part adds
  // 32, which gives 314. All of it is ASCII, so byte offsets can serve as character indexes here.
  EXPECT_EQ(html.size(), 314u);
  EXPECT_EQ(html.substr(274, 8), u"<b>12</b");
  EXPECT_EQ(html.substr(282), u"<!--EndFragment--></body></html>");
  EXPECT_EQ(html.substr(254, 20), u"<!--StartFragment-->");
}

TEST(GridClipboard, HtmlFormatOffsetsCountUtf8Bytes) {
  // Character and byte counts differ in the first two fragments: the euro sign is one code unit
  // but three bytes, and the emoji two units but four bytes. The empty fragment makes its start
  // and end offsets equal.
  for (const String& fragment : {String(u"\u20ACuro"), String(u"\u4E2D\u6587 \u00E9 \U0001F600!"), String()}) {
    String html = fragment;
    PutHtmlOnClipboard(html);
    const std::string bytes = UTF8Encode(html);
    EXPECT_EQ(HeaderValue(html, u"StartHTML:"), static_cast<Integer>(bytes.find("<!DOCTYPE")));
    // The fragment starts after its marker, which is 20 characters long; its end is where the
    // closing marker begins.
    EXPECT_EQ(HeaderValue(html, u"StartFragment:"),
              static_cast<Integer>(bytes.find("<!--StartFragment-->") + 20));
    EXPECT_EQ(HeaderValue(html, u"EndFragment:"), static_cast<Integer>(bytes.find("<!--EndFragment-->")));
    EXPECT_EQ(HeaderValue(html, u"EndHTML:"), static_cast<Integer>(bytes.size()));
  }
}

}  // namespace
