// "Microsoft.XMLDOM" reached late bound: members in any case, the text of nested elements, the
// file's encoding from its declaration, and parse errors with their line.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <unistd.h>

#include "platform/rtl/ComObj.h"
#include "platform/rtl/XMLDOM.h"

namespace xmldom_test {

class XMLDOM : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterXMLDOMClass();
    File = std::filesystem::temp_directory_path() / ("xmldom_" + std::to_string(::getpid()) + ".xml");
  }
  void TearDown() override {
    std::filesystem::remove(File);
    UnregisterXMLDOMClass();
  }
  Variant Load(const std::string& Bytes, bool Loads = true) {
    std::ofstream(File, std::ios::binary) << Bytes;
    Variant doc = CreateOleObject(u"Microsoft.XMLDOM");
    EXPECT_EQ(OleCall(doc, u"LOAD", {Variant(UTF8ToString(File.string()))}).AsBoolean(), Loads);
    return doc;
  }
  static Integer ErrorCode(const Variant& Doc) {
    return static_cast<Integer>(OleCall(OleCall(Doc, u"ParseError"), u"errorCode").AsInt64());
  }
  std::filesystem::path File;
};

TEST_F(XMLDOM, NodesListsAndTextInAnyCase) {
  const Variant doc = Load("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<list>\n <rec id=\"1\" by=\"\xE9\">\n"
                           "  <a>x</a>\n  <b>y<i>z</i>w</b>\n </rec>\n</list>\n");
  EXPECT_EQ(ErrorCode(doc), 0);
  const Variant root = OleCall(doc, u"DocumentElement");
  EXPECT_EQ(OleCall(root, u"nodeName").AsString(), u"list");
  const Variant records = OleCall(root, u"ChildNodes");
  ASSERT_EQ(OleCall(records, u"Length").AsInt64(), 1);
  const Variant rec = OleCall(records, u"item", {Variant(0)});
  EXPECT_EQ(OleCall(rec, u"Text").AsString(), u"xyzw");
  const Variant attributes = OleCall(rec, u"Attributes");
  ASSERT_EQ(OleCall(attributes, u"length").AsInt64(), 2);
  EXPECT_EQ(OleCall(OleCall(attributes, u"item", {Variant(1)}), u"NODENAME").AsString(), u"by");
  EXPECT_EQ(OleCall(OleCall(attributes, u"item", {Variant(1)}), u"text").AsString(), u"\u00E9");
  const Variant fields = OleCall(rec, u"childNodes");
  ASSERT_EQ(OleCall(fields, u"length").AsInt64(), 2);
  const Variant b = OleCall(fields, u"item", {Variant(1)});
  EXPECT_EQ(OleCall(OleCall(b, u"childNodes"), u"length").AsInt64(), 3);   // "y", <i>, "w"
  EXPECT_TRUE(VarIsEmpty(OleCall(fields, u"item", {Variant(2)})));
}

TEST_F(XMLDOM, EncodingsAndErrors) {
  struct Case {
    std::string Bytes;
    Integer Code;
    Integer Line;
    String Text;
  };
  const Case cases[] = {
      {"<r>\xC3\xA9</r>", 0, 0, u"\u00E9"},
      {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\xC3\xA9</r>", 0, 0, u"\u00E9"},
      {"<?xml version='1.0' encoding='windows-1252'?><r>\x80</r>", 0, 0, u"\u20AC"},
      {"<?xml version=\"1.0\" encoding=\"EBCDIC\"?><r/>", XMLDOMEncodingError, 1, u""},
      {"<r>\n<a>\n</r>", XMLDOMSyntaxError, 3, u""},
  };
  for (const Case& c : cases) {
    const Variant doc = Load(c.Bytes, c.Code == 0);
    EXPECT_EQ(ErrorCode(doc), c.Code) << c.Bytes;
    EXPECT_EQ(OleCall(OleCall(doc, u"parseError"), u"line").AsInt64(), c.Line) << c.Bytes;
    const Variant root = OleCall(doc, u"documentElement");
    if (c.Code == 0)
      EXPECT_EQ(OleCall(root, u"text").AsString(), c.Text) << c.Bytes;
    else
      EXPECT_TRUE(VarIsEmpty(root)) << c.Bytes;
  }
  Variant doc = CreateOleObject(u"Microsoft.XMLDOM");
  EXPECT_FALSE(OleCall(doc, u"load", {Variant(u"/nonexistent/file.xml")}).AsBoolean());
  EXPECT_EQ(ErrorCode(doc), XMLDOMFileError);
}


// Every node, list and attribute answers only its own members, in any case: a read of another name
// and any write are refused with the name, and "item" wants its index.
TEST_F(XMLDOM, MembersAreReadOnlyAndUnknownNamesRefused) {
  const Variant doc = Load("<list><rec id=\"1\"><a>x</a></rec></list>");
  const Variant rec = OleCall(OleCall(OleCall(doc, u"documentElement"), u"childNodes"), u"item", {Variant(0)});
  const Variant attributes = OleCall(rec, u"attributes");
  const Variant attribute = OleCall(attributes, u"item", {Variant(0)});
  struct Case {
    const char* Object;
    Variant Target;
    String Member;   // a member the object has
  };
  const Case cases[] = {{"node", rec, u"NodeName"}, {"list", attributes, u"LENGTH"}, {"attribute", attribute, u"Text"}};
  const auto errorOf = [](const std::function<void()>& Call) {
    try {
      Call();
    } catch (EOleException& E) {
      return UTF8Encode(E.Message);
    }
    return std::string("(no error)");
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Object);
    EXPECT_EQ(errorOf([&] { OleCall(c.Target, u"value"); }), "Unknown name \"value\"");
    EXPECT_EQ(errorOf([&] { OlePut(c.Target, u"value", Variant(u"v")); }), "Unknown name \"value\"");
    EXPECT_EQ(errorOf([&] { OlePut(c.Target, c.Member, Variant(u"v")); }),
              "Property \"" + UTF8Encode(c.Member) + "\" cannot be written");
  }
  EXPECT_EQ(errorOf([&] { OleCall(attributes, u"item"); }), "Argument 1 is missing");
  EXPECT_EQ(OleCall(attribute, u"nodeName").AsString(), u"id");
  EXPECT_EQ(OleCall(attribute, u"TEXT").AsString(), u"1");
}

// A node, a list and an attribute stay readable after their document object has loaded another
// file and is gone: they keep the document they came from.
TEST_F(XMLDOM, NodesOutliveTheirDocumentObject) {
  Variant doc = Load("<list><rec id=\"1\"><a>first</a></rec></list>");
  const Variant rec = OleCall(OleCall(OleCall(doc, u"documentElement"), u"childNodes"), u"item", {Variant(0)});
  const Variant children = OleCall(rec, u"childNodes");
  const Variant attribute = OleCall(OleCall(rec, u"attributes"), u"item", {Variant(0)});
  std::ofstream(File, std::ios::binary) << "<other><b>second</b></other>";
  EXPECT_TRUE(OleCall(doc, u"load", {Variant(UTF8ToString(File.string()))}).AsBoolean());
  EXPECT_EQ(OleCall(OleCall(doc, u"documentElement"), u"text").AsString(), u"second");
  doc = Variant();
  EXPECT_EQ(OleCall(rec, u"text").AsString(), u"first");
  EXPECT_EQ(OleCall(OleCall(children, u"item", {Variant(0)}), u"nodeName").AsString(), u"a");
  EXPECT_EQ(OleCall(attribute, u"text").AsString(), u"1");
}

}  // namespace xmldom_test
