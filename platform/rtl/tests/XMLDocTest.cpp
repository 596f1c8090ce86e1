// The XML document model: the tree it gives, its errors, and that it never reaches outside.
#include <gtest/gtest.h>


#include "platform/rtl/XMLDoc.h"

namespace {

// Sets ProhibitDTD to false explicitly, because a new document takes its setting from the
// process-wide property; the tests that declare entities would otherwise depend on that default.
IXMLDocumentPtr Load(const String& AText) {
  IXMLDocumentPtr doc = NewXMLDocument();
  doc->SetProhibitDTD(false);
  doc->LoadFromXML(AText);
  return doc;
}

// Gives "(loaded)" when nothing was raised, so comparing against that text tells whether the
// document was refused. Exceptions other than EDOMParseError pass through and fail the test.
String ErrorOf(const String& AText) {
  try {
    Load(AText);
  } catch (EDOMParseError& E) {
    return E.Message;
  }
  return u"(loaded)";
}

}  // namespace

TEST(XMLDoc, TreeWithQualifiedNamesAttributesInOrderAndText) {
  auto doc = Load(u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                  u"<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">\n"
                  u"  <image b=\"2\" xlink:href=\"#g\" a=\"1\"/>\n"
                  u"  <text>Gr\u00FC\u00DFe &amp; <![CDATA[<raw>]]></text>\n"
                  u"  <!-- a comment -->\n"
                  u"  <g>x<b/>y</g>\n"
                  u"</svg>");
  IXMLNode* root = doc->GetDocumentElement();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetNodeName(), u"svg");
  ASSERT_EQ(root->GetChildCount(), 3);   // whitespace-only text and the comment are dropped
  const IXMLNode* image = root->GetChildNode(0);
  EXPECT_EQ(image->GetNodeType(), ntElement);
  ASSERT_EQ(image->GetAttributeNodes().size(), 3u);
  EXPECT_EQ(image->GetAttributeNodes()[0].Name, u"b");
  EXPECT_EQ(image->GetAttributeNodes()[1].Name, u"xlink:href");
  EXPECT_EQ(image->GetAttributeNodes()[2].Name, u"a");
  EXPECT_EQ(image->GetAttribute(u"xlink:href"), u"#g");
  // Attributes are looked up by their qualified name; the local part alone does not find
  // xlink:href.
  EXPECT_FALSE(image->HasAttribute(u"href"));
  // The declared encoding is ignored: the text arrives decoded.
  const IXMLNode* text = root->GetChildNode(1);
  EXPECT_TRUE(text->IsTextElement());
  // The resolved entity and the CDATA section join the text around them, so the element has a
  // single text child holding the whole value.
  EXPECT_EQ(text->GetNodeValue(), u"Gr\u00FC\u00DFe & <raw>");
  EXPECT_EQ(text->GetChildNode(0)->GetNodeName(), u"#text");
  const IXMLNode* g = root->GetChildNode(2);
  ASSERT_EQ(g->GetChildCount(), 3);
  // The node value is empty for mixed content, here a text, an element and a text, whereas GetText
  // still joins the pieces.
  EXPECT_EQ(g->GetNodeValue(), u"");
  EXPECT_EQ(g->GetText(), u"xy");
  const UTF8String saved = doc->SaveToXML();
  EXPECT_NE(saved.find("xlink:href=\"#g\""), std::string::npos);
  // The saved bytes are UTF-8 although the source declared ISO-8859-1. The literal is split before
  // "e" because that letter would otherwise be read as another digit of the hex escape.
  EXPECT_NE(saved.find("Gr\xC3\xBC\xC3\x9F" "e"), std::string::npos);
}

TEST(XMLDoc, ErrorsCarryReasonLineAndColumn) {
  try {
    Load(u"<svg>\n<g></svg>");
    FAIL() << "loaded";
  } catch (EDOMParseError& E) {
    EXPECT_EQ(E.GetLine(), 2);
    EXPECT_GT(E.GetLinePos(), 0);
    EXPECT_FALSE(E.GetReason().empty());
    EXPECT_NE(E.Message.find(u"(line 2, column"), String::npos);
  }
  EXPECT_EQ(ErrorOf(u""), u"The document is empty (line 1, column 1)");
  EXPECT_NE(ErrorOf(u"plain text"), u"(loaded)");
}

TEST(XMLDoc, DocumentTypeDeclarationsFollowProhibitDTD) {
  const String text = u"<!DOCTYPE svg [<!ENTITY w \"world\">]><svg>&w;</svg>";
  IXMLDocumentPtr strict = NewXMLDocument();
  strict->SetProhibitDTD(true);
  EXPECT_THROW(strict->LoadFromXML(text), EDOMParseError);
  EXPECT_FALSE(strict->GetActive());
  EXPECT_EQ(Load(text)->GetDocumentElement()->GetText(), u"world");
  // The property is process-wide, so its value is kept and put back for later tests. The check in
  // between uses EXPECT, which does not leave the test before the restore.
  const bool before = GetDOMProperty(u"ProhibitDTD");
  SetDOMProperty(u"ProhibitDTD", !before);
  EXPECT_EQ(NewXMLDocument()->GetProhibitDTD(), !before);
  SetDOMProperty(u"ProhibitDTD", before);
  EXPECT_THROW(SetDOMProperty(u"Other", true), EArgumentException);
}

// Hostile documents end in an error within a second, and nothing outside is read.
TEST(XMLDoc, HostileDocumentsAreRefused) {
  const String secret = String(u"file://") + UTF8ToString(ZELK_TEST_DATA) + u"/xml_secret.txt";
  String laughs = u"<!DOCTYPE l [<!ENTITY l0 \"lollollollollollollollollollol\">";
  // Each of the twelve levels repeats the one below ten times, so expanding l12 in full would give
  // 1,000,000,000,000 copies of l0.
  for (int i = 1; i <= 12; ++i)
    laughs += u"<!ENTITY l" + IntToStr(i) + u" \"" + [&] {
      String s;
      for (int k = 0; k < 10; ++k) s += u"&l" + IntToStr(i - 1) + u";";
      return s;
    }() + u"\">";
  laughs += u"]><svg>&l12;</svg>";
  String deep;
  for (int i = 0; i < 10000; ++i) deep += u"<g>";
  // In order: an external entity from a file and one over HTTP, an external parameter entity, an
  // external DTD subset, nested entity expansion, and 10,000 open elements that are not closed.
  const String cases[] = {
      u"<!DOCTYPE svg [<!ENTITY x SYSTEM \"" + secret + u"\">]><svg>&x;</svg>",
      u"<!DOCTYPE svg [<!ENTITY x SYSTEM \"http://127.0.0.1:9/x\">]><svg>&x;</svg>",
      u"<!DOCTYPE svg [<!ENTITY % p SYSTEM \"" + secret + u"\"> %p;]><svg/>",
      u"<!DOCTYPE svg SYSTEM \"" + secret + u"\"><svg/>",
      laughs,
      u"<svg>" + deep,
  };
  for (const String& text : cases) {
    // Stays empty when the load is refused, so the loop accepts either a refusal or a load without
    // the file's text. The checks after it demand a refusal for four of the cases.
    String loaded;
    try {
      loaded = Load(text)->GetDocumentElement()->GetText();
    } catch (EDOMParseError&) {
    }
    EXPECT_EQ(loaded.find(u"secret"), String::npos) << UTF8Encode(text.substr(0, 60));
  }
  // The external ones are clear errors.
  EXPECT_NE(ErrorOf(cases[0]).find(u"External resource refused"), String::npos);
  EXPECT_NE(ErrorOf(cases[1]), u"(loaded)");
  EXPECT_NE(ErrorOf(laughs), u"(loaded)");
  EXPECT_NE(ErrorOf(cases[5]), u"(loaded)");
}

// An element may hold 1,024 attributes; one more refuses the document before it is parsed, with
// the element's line and column. An "=" inside a value, a comment, a CDATA section, a processing
// instruction or text is no attribute.
TEST(XMLDoc, AnElementOfTooManyAttributesIsRefused) {
  // Each value contains an "=" of its own, so merely counting those signs would give 2,048 for an
  // element of 1,024 attributes.
  const auto element = [](int Count) {
    String tag = u"<rec";
    for (int i = 0; i < Count; ++i) tag += u" a" + IntToStr(i) + u"=\"x=y\"";
    return tag + u"/>";
  };
  const String noise = u"<!-- a=1 b=2 --><?pi c=3?><![CDATA[d=4 <e f=\"5\">]]>g=h";
  const IXMLDocumentPtr loaded = Load(u"<list>" + noise + element(1024) + u"</list>");
  EXPECT_EQ(loaded->GetDocumentElement()->GetChildNodes().back()->GetAttributeNodes().size(), 1024u);
  try {
    Load(u"<list>\n  " + noise + element(1025) + u"</list>");
    FAIL() << "loaded";
  } catch (EDOMParseError& E) {
    EXPECT_EQ(E.GetReason(), u"An element holds more than 1024 attributes");
    EXPECT_EQ(E.GetLine(), 2);
    // Columns count from 1: two blanks precede the noise, so without it the tag would start in
    // column 3, and the noise moves it by its length. That text is plain ASCII, so its bytes and
    // characters are equal in number.
    EXPECT_EQ(E.GetLinePos(), static_cast<Integer>(3 + UTF8Encode(noise).size()));
  }
  // Half a million bytes of attributes in one element are refused as well.
  EXPECT_EQ(ErrorOf(u"<list>" + element(40000) + u"</list>").find(u"An element holds more than 1024 attributes"), 0u);
}
