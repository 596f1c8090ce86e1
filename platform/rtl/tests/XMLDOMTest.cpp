// "Microsoft.XMLDOM" reached late bound: members in any case, the text of nested elements, the
// file's encoding from its declaration, and parse errors with their line; and the document
// element's children streamed from a file, the object's children and errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/rtl/ComObj.h"
#include "platform/rtl/XMLDOM.h"

namespace xmldom_test {

// Each test runs with the class registered and one temporary file path. The path holds the process
// id, so test programs running side by side do not overwrite each other's file; tests within one
// process reuse it, which works because opening an ofstream truncates what was there.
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
  // The unnamed stream is destroyed at the end of its statement, so the bytes are flushed before
  // the object opens the file. An answer other than Loads is only recorded and the document is
  // returned either way, so callers can read parseError after a refused load.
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
  // The attribute value is the single byte E9: é in ISO-8859-1, but an incomplete sequence in
  // UTF-8. The check for U+00E9 below therefore needs the declared encoding to be honoured.
  const Variant doc = Load("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<list>\n <rec id=\"1\" by=\"\xE9\">\n"
                           "  <a>x</a>\n  <b>y<i>z</i>w</b>\n </rec>\n</list>\n");
  EXPECT_EQ(ErrorCode(doc), 0);
  const Variant root = OleCall(doc, u"DocumentElement");
  EXPECT_EQ(OleCall(root, u"nodeName").AsString(), u"list");
  const Variant records = OleCall(root, u"ChildNodes");
  // The line breaks and blanks around rec give no nodes of their own, so the length is 1 and not
  // 3. For the same reason rec has two fields below, not five children.
  ASSERT_EQ(OleCall(records, u"Length").AsInt64(), 1);
  const Variant rec = OleCall(records, u"item", {Variant(0)});
  // Text joins the text of all descendants in document order: x from a, then y, z and w from b and
  // its nested i.
  EXPECT_EQ(OleCall(rec, u"Text").AsString(), u"xyzw");
  const Variant attributes = OleCall(rec, u"Attributes");
  ASSERT_EQ(OleCall(attributes, u"length").AsInt64(), 2);
  EXPECT_EQ(OleCall(OleCall(attributes, u"item", {Variant(1)}), u"NODENAME").AsString(), u"by");
  EXPECT_EQ(OleCall(OleCall(attributes, u"item", {Variant(1)}), u"text").AsString(), u"\u00E9");
  const Variant fields = OleCall(rec, u"childNodes");
  ASSERT_EQ(OleCall(fields, u"length").AsInt64(), 2);
  const Variant b = OleCall(fields, u"item", {Variant(1)});
  EXPECT_EQ(OleCall(OleCall(b, u"childNodes"), u"length").AsInt64(), 3);   // "y", <i>, "w"
  // Indexes start at 0, so 2 is one past the last of the two fields; that gives an empty Variant
  // instead of an exception.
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
    // A failed load leaves no partial tree behind: documentElement then reads as an empty Variant.
    if (c.Code == 0)
      EXPECT_EQ(OleCall(root, u"text").AsString(), c.Text) << c.Bytes;
    else
      EXPECT_TRUE(VarIsEmpty(root)) << c.Bytes;
  }
  Variant doc = CreateOleObject(u"Microsoft.XMLDOM");
  // A file that cannot be opened makes load answer False and sets the error code; nothing is
  // raised.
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
  // Turns a refusal into its message. A call that goes through gives "(no error)", so a missing
  // exception shows as a readable mismatch, while an exception of another type escapes and fails
  // the test.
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
    // Member does exist here, so the refusal is about writing and not about the name. The message
    // repeats the name as the caller spelled it: for the list, Property "LENGTH" cannot be
    // written.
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
  // The node, list and attribute are taken from the first tree before the second load replaces it
  // in the object, so each has to keep that tree alive by itself.
  const Variant rec = OleCall(OleCall(OleCall(doc, u"documentElement"), u"childNodes"), u"item", {Variant(0)});
  const Variant children = OleCall(rec, u"childNodes");
  const Variant attribute = OleCall(OleCall(rec, u"attributes"), u"item", {Variant(0)});
  std::ofstream(File, std::ios::binary) << "<other><b>second</b></other>";
  EXPECT_TRUE(OleCall(doc, u"load", {Variant(UTF8ToString(File.string()))}).AsBoolean());
  EXPECT_EQ(OleCall(OleCall(doc, u"documentElement"), u"text").AsString(), u"second");
  // Drops the test's reference to the document object, so the checks that follow reach the nodes
  // without it.
  doc = Variant();
  EXPECT_EQ(OleCall(rec, u"text").AsString(), u"first");
  EXPECT_EQ(OleCall(OleCall(children, u"item", {Variant(0)}), u"nodeName").AsString(), u"a");
  EXPECT_EQ(OleCall(attribute, u"text").AsString(), u"1");
}

// The object's node below Node as text: an element's name, its attributes and its children; a
// text's own text.
std::string DumpObjectNode(const Variant& Node) {
  // The format must stay the same as DumpNode's, since the streaming test compares the two
  // strings. An element r with n='1' and the text x gives r[n=1;]('x',), and an empty c gives
  // c[]().
  const String name = OleCall(Node, u"nodeName").AsString();
  if (name == u"#text") return "'" + UTF8Encode(OleCall(Node, u"text").AsString()) + "'";
  std::string out = UTF8Encode(name) + "[";
  const Variant attributes = OleCall(Node, u"attributes");
  for (Int64 i = 0, n = OleCall(attributes, u"length").AsInt64(); i < n; ++i) {
    const Variant a = OleCall(attributes, u"item", {Variant(static_cast<Integer>(i))});
    out += UTF8Encode(OleCall(a, u"nodeName").AsString()) + "=" + UTF8Encode(OleCall(a, u"text").AsString()) + ";";
  }
  out += "](";
  const Variant children = OleCall(Node, u"childNodes");
  for (Int64 i = 0, n = OleCall(children, u"length").AsInt64(); i < n; ++i)
    out += DumpObjectNode(OleCall(children, u"item", {Variant(static_cast<Integer>(i))})) + ",";
  return out + ")";
}

std::string DumpNode(const IXMLNode& Node) {
  if (Node.GetNodeType() == ntText) return "'" + UTF8Encode(Node.GetText()) + "'";
  std::string out = UTF8Encode(Node.GetNodeName()) + "[";
  for (const TXMLAttribute& a : Node.GetAttributeNodes()) out += UTF8Encode(a.Name) + "=" + UTF8Encode(a.Value) + ";";
  out += "](";
  for (const auto& child : Node.GetChildNodes()) out += DumpNode(*child) + ",";
  return out + ")";
}

// Text as UTF-16 bytes after their byte-order mark.
std::string Utf16Bytes(std::u16string_view Text, bool BigEndian) {
  std::string bytes = BigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char16_t c : Text) {
    // Works on single code units, so a surrogate pair is written as two units and an unpaired
    // surrogate goes out as it is, which two of the test files use. U+00E9 splits into 00 and E9:
    // big-endian order writes 00 E9, little-endian E9 00.
    const char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
    bytes += BigEndian ? high : low;
    bytes += BigEndian ? low : high;
  }
  return bytes;
}

// What a load gives: the error's code and line, or the document element's children.
struct TLoaded {
  Integer Code = 0;
  Integer Line = 0;
  std::vector<std::string> Children;
  // Compares all three members, so a streamed error has to match the object's in its line as well
  // as its code.
  bool operator==(const TLoaded&) const = default;
};

std::ostream& operator<<(std::ostream& Out, const TLoaded& L) {
  Out << "code " << L.Code << " line " << L.Line << ":";
  for (const std::string& c : L.Children) Out << " " << c;
  return Out;
}

// Files of every kind the object reads or refuses, each read by the object and streamed in chunks
// of a byte, a few bytes and the default: the same children, or the same error on the same line.
// A failed stream hands on the children it completed before the error; those are not compared.
TEST_F(XMLDOM, StreamedChildrenAreTheObjectsChildren) {
  std::string manyAttributes = "<t";
  for (int i = 0; i < 1025; ++i) manyAttributes += " a" + std::to_string(i) + "='" + std::to_string(i) + "'";
  manyAttributes += "/>";
  std::string laughs = "<!DOCTYPE l [\n <!ENTITY e0 \"lol\">\n";
  // Each entity refers ten times to the one before it: e1 stands for 10 times lol, e2 for 100, and
  // e9 would grow to 1,000,000,000 of them, or 3,000,000,000 characters, from less than 1 KB of
  // source.
  for (int i = 1; i <= 9; ++i) {
    laughs += " <!ENTITY e" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) laughs += "&e" + std::to_string(i - 1) + ";";
    laughs += "\">\n";
  }
  // Files longer than the parser's reads: errors far into them, and texts, comments and values
  // across its reads.
  std::string records = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<grid>\r\n";
  for (int i = 0; i < 2000; ++i)
    records += "<row>\r\n<FIELD0>" + std::to_string(i) + " \xE9&amp;</FIELD0>\r\n<FIELD1 n='" + std::to_string(i) +
               "'>x</FIELD1>\r\n</row>\r\n";
  std::string longText = "<l>\n<r><a>";
  // Every seventh step adds an entity, a two-byte é and a line break, the others two letters: one
  // text of 54,290 bytes with 2,858 line breaks.
  for (int i = 0; i < 20000; ++i) longText += i % 7 == 0 ? "&lt;\xC3\xA9\n" : "ab";
  longText += "</a><!--";
  for (int i = 0; i < 5000; ++i) longText += "comment ";
  longText += "--><b v='" + std::string(9000, 'v') + "'>y</b></r>\n";
  // Several entries share a long beginning and differ in how they end: closed properly, closed by
  // the wrong tag, or cut off. In the broken ones the error comes long after the first children
  // were complete.
  const std::string files[] = {
      records + "</grid>\r\n",
      records + "<row><FIELD0>open</row>\r\n</grid>\r\n",
      records,
      longText + "</l>",
      longText + "<r><a>x</b></r></l>",
      longText,
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<grid>\r\n<row>\r\n<FIELD0>a\xE9</FIELD0>\r\n"
      "<FIELD1>&amp;&lt;&#13;x</FIELD1>\r\n</row>\r\n<row>\r\n<FIELD0></FIELD0>\r\n</row>\r\n</grid>\r\n",
      "<l xmlns:p='urn:x'>\n <r id='1' p:k='v'>\n  <a>x<!-- c -->y</a><b><![CDATA[<z>]]> w</b><c/>\n </r>\n"
      " loose text <?pi data?>\n more <!-- c --> text\n <r><n><m>deep</m><m>er</m></n></r>\n</l>\n",
      "<?xml version='1.0'?>\n<!DOCTYPE l [ <!ENTITY rec '<r><f>e</f></r>'> <!ENTITY t 'tx'> ]>\n"
      "<l>&rec;<r><f>&t;&t;</f></r>&rec;&t;</l>\n",
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r><a>\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80</a></r>",
      Utf16Bytes(u"<r><a>\u00E9\U0001F600 \xD800</a></r>", false),
      Utf16Bytes(u"<r><a>\u00E9\U0001F600</a>\n<b>\xDC00</b></r>", true),
      "<?xml version='1.0' encoding='windows-1252'?><r><a>\x80\x81\xFF</a></r>",
      "<?xml version='1.0' encoding='us-ascii'?><r><a>\x80x</a></r>",
      "<r><a>bad \xC3 utf-8 \xE2\x82 and \xF0\x9F\x98\x80</a></r>",
      "<?xml version=\"1.0\" encoding=\"EBCDIC\"?><r/>",
      "<?xml version=\"1.0\" encoding=\"latin1\"",
      "",
      "   \n  ",
      "<?xml version=\"1.0\"?>\r\n<list>\r\n<rec>\r\n</list>\r\n",
      "<r>\r<a>\rline breaks of a lone CR\r</b>\r</r>",
      "<r><a>x</a></r>\n<extra/>",
      "<r><a>never closed</a>",
      "<r><a x='1' x='2'/></r>",
      "<r>\n" + manyAttributes + "\n</r>",
      "<r>\n<a></b>\n" + manyAttributes + "\n</r>",
      "<r>\n" + manyAttributes.substr(0, manyAttributes.size() - 2),
      "<?xml version=\"1.0\"?>\n" + laughs + "]>\n<l><r><f>&e9;</f></r></l>\n",
      "<?xml version=\"1.0\"?>\n<!DOCTYPE l [ <!ENTITY x SYSTEM \"file:///etc/passwd\"> ]>\n<l><r><f>&x;</f></r></l>\n",
      "<?xml version=\"1.0\"?>\n<!DOCTYPE l SYSTEM \"l.dtd\">\n<l><r/></l>\n",
      "<?xml version=\"1.0\"?>\n<!DOCTYPE l [ <!ELEMENT l ANY> ]>\n<l><r/></l>\n",
      "<l><r>\x01</r></l>",
      "<l><r>&undefined;</r></l>",
      "<l><p:r>unbound prefix</p:r></l>",
  };
  for (const std::string& bytes : files) {
    SCOPED_TRACE(bytes.substr(0, 60));
    std::ofstream(File, std::ios::binary) << bytes;
    // The object's result is the reference for every chunk size, so it is worked out once per
    // file. Children stays empty when the load fails.
    TLoaded object;
    const Variant doc = CreateOleObject(u"Microsoft.XMLDOM");
    if (OleCall(doc, u"load", {Variant(UTF8ToString(File.string()))}).AsBoolean()) {
      const Variant children = OleCall(OleCall(doc, u"documentElement"), u"childNodes");
      for (Int64 i = 0, n = OleCall(children, u"length").AsInt64(); i < n; ++i)
        object.Children.push_back(DumpObjectNode(OleCall(children, u"item", {Variant(static_cast<Integer>(i))})));
    } else {
      object.Code = ErrorCode(doc);
      object.Line = static_cast<Integer>(OleCall(OleCall(doc, u"parseError"), u"line").AsInt64());
    }
    // Chunks of 1 and 3 bytes split tags, multi-byte characters and CR LF pairs between reads.
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{256 * 1024}}) {
      if (chunk == 1 && bytes.size() > 4096) continue;   // a byte at a time only where that is quick
      SCOPED_TRACE(chunk);
      TLoaded streamed;
      TXMLParseError error;
      const bool read = ReadXMLFileChildren(
          UTF8ToString(File.string()), [&](const IXMLNode& Child) { streamed.Children.push_back(DumpNode(Child)); },
          error, chunk);
      EXPECT_EQ(read, error.Code == 0);
      if (!read) {
        // Discards the children handed over before the error, because the object has none after a
        // failed load; the code and the line are left to compare.
        streamed = {error.Code, error.Line, {}};
        EXPECT_FALSE(error.Reason.empty());
      }
      EXPECT_EQ(streamed, object);
    }
  }
  TXMLParseError error;
  EXPECT_FALSE(ReadXMLFileChildren(u"/nonexistent/file.xml", [](const IXMLNode&) {}, error));
  EXPECT_EQ(error.Code, XMLDOMFileError);
  // The failure comes before any line is read, so there is no line to report.
  EXPECT_EQ(error.Line, 0);
}

// A receiver's exception ends the reading and reaches the caller; the file is read no further.
TEST_F(XMLDOM, StreamedChildrenStopAtTheReceiversException) {
  std::ofstream(File, std::ios::binary) << "<l><r>1</r><r>2</r><r>3</r></l>";
  std::vector<std::string> seen;
  TXMLParseError error;
  EXPECT_THROW(ReadXMLFileChildren(
                   UTF8ToString(File.string()),
                   [&](const IXMLNode& Child) {
                     // Recorded before the throw, so the child that triggers the exception is in
                     // the list too. A third entry would mean that the reader went on calling
                     // after it.
                     seen.push_back(DumpNode(Child));
                     if (seen.size() == 2) throw Exception(u"enough");
                   },
                   error, 1),
               Exception);
  EXPECT_EQ(seen, (std::vector<std::string>{"r[]('1',)", "r[]('2',)"}));
}

}  // namespace xmldom_test
