// Clipboard formats as MIME types: the conversions both ways, the type lists, and the data object
// over another program's offer.
#include "platform/win/MimeFormats.h"
#include "platform/win/Ole2.h"
#include "platform/win/WinUser.h"
#include "platform/win/testsupport/OleTestObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using oletest::Utf16Z;

// The caller owns the returned handle. The block is exactly as long as the bytes, with no
// terminator added, so a case that needs a closing zero has to carry it in its string.
HGLOBAL Block(const std::string& bytes) {
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(GlobalLock(g), bytes.data(), bytes.size());
  GlobalUnlock(g);
  return g;
}

// The block a MIME type's bytes become, as bytes; "<none>" where they do not convert.
std::string Decoded(UINT format, const char* mime, const std::string& bytes) {
  HGLOBAL g = wincore::DecodeFromMime(format, mime, bytes);
  if (!g) return "<none>";
  std::string b = wincore::BlockBytes(g);
  GlobalFree(g);
  return b;
}

// The reverse of Decoded. The input block is built and freed here, so the conversion only borrows
// it, and the result has to be a string of its own that outlives the block.
std::string Encoded(UINT format, const char* mime, const std::string& block) {
  HGLOBAL g = Block(block);
  std::optional<std::string> b = wincore::EncodeForMime(format, g, mime);
  GlobalFree(g);
  return b ? *b : "<none>";
}

// Each case is checked in both directions, so Block and Bytes must be exact inverses. Input that
// loses something on the way, such as a comment line in a URI list, belongs in the tests further
// down.
struct TMimeCase {
  const char* Name;
  UINT Format;
  const char* Mime;
  std::string Block;   // what the format's block holds
  std::string Bytes;   // what the MIME type carries
};

TEST(MimeFormats, FormatsAndTypesConvertBothWays) {
  // Registering a name that is already registered returns the same number, so these ids match the
  // ones the converter gets for the same names.
  UINT urlW = RegisterClipboardFormat(u"UniformResourceLocatorW");
  UINT url = RegisterClipboardFormat(u"UniformResourceLocator");
  UINT rtf = RegisterClipboardFormat(u"Rich Text Format");
  UINT own = RegisterClipboardFormat(u"Zelk Test Cells");
  // The type's name carries the format's name as percent-escaped UTF-8: the slash becomes %2F and
  // U+00E9 becomes %C3%A9, while the underscore stays as it is.
  UINT ownOdd = RegisterClipboardFormat(u"Zelk/Cells_\u00E9");
  // UTF-16 with the low byte first: a 12-unit address, a newline and the same 12 units again as
  // the title make 25 units, or 50 bytes. The length is given because the literal would otherwise
  // end at its first zero byte.
  const std::string moz = std::string("h\0t\0t\0p\0:\0/\0/\0e\0.\0o\0r\0g\0\n\0h\0t\0t\0p\0:\0/\0/\0e\0.\0o\0r\0g\0", 50);
  const std::vector<TMimeCase> cases = {
      {"text as UTF-8", CF_UNICODETEXT, "UTF8_STRING", Utf16Z(u"Gr\u00FC\u00DFe"), "Gr\xC3\xBC\xC3\x9F" "e"},
      {"text as text/plain;charset=utf-8", CF_UNICODETEXT, "text/plain;charset=utf-8", Utf16Z(u"\u20AC 1"),
       "\xE2\x82\xAC 1"},
      {"ANSI text as text/plain", CF_TEXT, "text/plain", std::string("caf\xE9", 4) + '\0', "caf\xC3\xA9"},
      {"files as file URIs", CF_HDROP, "text/uri-list", oletest::FileList({u"/tmp/a b/\u00FC.txt", u"/x%y"}),
       "file:///tmp/a%20b/%C3%BC.txt\r\nfile:///x%25y\r\n"},
      {"a web address as text/x-moz-url", urlW, "text/x-moz-url", Utf16Z(u"http://e.org"), moz},
      {"a web address as a URI list", urlW, "text/uri-list", Utf16Z(u"http://e.org/a?b"), "http://e.org/a?b\r\n"},
      {"an ANSI web address as a URI list", url, "text/uri-list", std::string("http://e.org", 13), "http://e.org\r\n"},
      {"rich text", rtf, "text/rtf", std::string("{\\rtf1 x}", 10), "{\\rtf1 x}"},
      {"a registered format of our own", own, "application/x-clipformat-Zelk%20Test%20Cells",
       std::string("\x03\0\0\0\0\0\0\0abc", 11), std::string("\x03\0\0\0\0\0\0\0abc", 11)},
      {"a format named with a slash and a non-ASCII letter", ownOdd, "application/x-clipformat-Zelk%2FCells_%C3%A9",
       std::string("x", 1), std::string("x", 1)},
  };
  for (const TMimeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Encoded(c.Format, c.Mime, c.Block), c.Bytes);
    EXPECT_EQ(Decoded(c.Format, c.Mime, c.Bytes), c.Block);
    // The lists are searched, not compared whole, because the relation is many to many: Unicode
    // text has several types, and text/uri-list serves both files and web addresses.
    std::vector<std::string> mimes = wincore::MimeTypesOfFormat(c.Format);
    EXPECT_NE(std::find(mimes.begin(), mimes.end(), c.Mime), mimes.end());
    std::vector<UINT> formats = wincore::FormatsOfMimeTypes({c.Mime});
    EXPECT_NE(std::find(formats.begin(), formats.end(), c.Format), formats.end());
  }
}

TEST(MimeFormats, DataThatDoesNotFitTheFormatDoesNotConvert) {
  UINT urlW = RegisterClipboardFormat(u"UniformResourceLocatorW");
  // Files and web addresses share text/uri-list: each format takes only its own kind.
  EXPECT_EQ(Decoded(CF_HDROP, "text/uri-list", "http://e.org\r\n"), "<none>");
  // A file URI naming another host is no local path. An empty host and localhost both are, as the
  // list with /x and /y below shows.
  EXPECT_EQ(Decoded(CF_HDROP, "text/uri-list", "file://elsewhere/x\r\n"), "<none>");
  EXPECT_EQ(Decoded(urlW, "text/uri-list", "# comment\r\nfile:///x\r\n"), "<none>");
  // Comments and file URIs are skipped until the first web address, which gains the terminator the
  // block needs.
  EXPECT_EQ(Decoded(urlW, "text/uri-list", "# comment\r\nfile:///x\r\nhttp://e.org\r\n"), Utf16Z(u"http://e.org"));
  // Lines may end in a bare newline too. The web address between the two files is dropped without
  // spoiling the rest.
  EXPECT_EQ(Decoded(CF_HDROP, "text/uri-list", "file:///x\nhttp://e.org\nfile://localhost/y\n"), oletest::FileList({u"/x", u"/y"}));
  // A Qt program lists every address on a line of its own, without titles: the first web address.
  String mozList = u"file:///tmp/a%20b.txt\r\nhttps://e.org/x\r\n";
  // The bytes are twice the count of UTF-16 units and include no terminator. The second line would
  // be a title in the address-and-title form, yet here it is taken as the address.
  EXPECT_EQ(Decoded(urlW, "text/x-moz-url", std::string(reinterpret_cast<const char*>(mozList.data()), mozList.size() * 2)),
            Utf16Z(u"https://e.org/x"));
  EXPECT_EQ(Decoded(urlW, "text/x-moz-url", Utf16Z(u"file:///x\nA title")), "<none>");
  // An empty address gives no result at all, not an empty list.
  EXPECT_EQ(Encoded(urlW, "text/uri-list", Utf16Z(u"")), "<none>");
  EXPECT_EQ(Encoded(CF_UNICODETEXT, "text/rtf", Utf16Z(u"x")), "<none>");
  EXPECT_TRUE(wincore::MimeTypesOfFormat(CF_BITMAP).empty());
  // The second type has the prefix for registered formats but no name after it, so it leads to no
  // format.
  EXPECT_TRUE(wincore::FormatsOfMimeTypes({"image/x-unknown", "application/x-clipformat-"}).empty());
}

TEST(MimeFormats, HtmlTravelsWithoutTheClipboardHeader) {
  UINT html = RegisterClipboardFormat(u"HTML Format");
  std::string block = Decoded(html, "text/html", "<b>x</b>");
  ASSERT_EQ(block.substr(0, 12), "Version:0.9\r");
  // The fragment stands between the markers with nothing added, which lets the next check get back
  // exactly the bytes that went in.
  EXPECT_NE(block.find("<!--StartFragment--><b>x</b><!--EndFragment-->"), std::string::npos);
  EXPECT_EQ(Encoded(html, "text/html", block), "<b>x</b>");
  // A block without the header is passed on whole.
  EXPECT_EQ(Encoded(html, "text/html", "<i>plain</i>"), "<i>plain</i>");
}

TEST(MimeFormats, TheOfferOfAnotherProgramReadsEachTypeOnceOnDemand) {
  UINT urlW = RegisterClipboardFormat(u"UniformResourceLocatorW");
  // Records every call of the reader. The lambda holds a reference to it, so the data object must
  // be released before this goes out of scope.
  std::vector<std::string> asked;
  IDataObject* data = wincore::NewMimeDataObject({"text/uri-list", "UTF8_STRING"}, [&](const std::string& mime) {
    asked.push_back(mime);
    return std::optional<std::string>(mime == "UTF8_STRING" ? "t" : "file:///a\r\n");
  });
  // The list holds a file and no web address: no address format is listed.
  EXPECT_EQ(wincore::FormatsOfDataObject(data), (std::vector<UINT>{CF_HDROP, CF_UNICODETEXT, CF_TEXT}));
  FORMATETC f = oletest::HGlobalFormat(CF_HDROP);
  STGMEDIUM m;
  ASSERT_EQ(data->GetData(&f, &m), S_OK);
  EXPECT_EQ(wincore::BlockBytes(m.hGlobal), oletest::FileList({u"/a"}));
  // Frees the block GetData handed over, before the same medium is filled again.
  ReleaseStgMedium(&m);
  // The type could carry a web address, but this list has none, so the request is refused just as
  // the format is left out of the listing.
  f.cfFormat = static_cast<CLIPFORMAT>(urlW);
  EXPECT_EQ(data->GetData(&f, &m), DV_E_FORMATETC);
  f.cfFormat = CF_TEXT;
  ASSERT_EQ(data->GetData(&f, &m), S_OK);
  EXPECT_EQ(wincore::BlockBytes(m.hGlobal), std::string("t\0", 2));
  ReleaseStgMedium(&m);
  // One read per type, although the URI list served the listing, the file request and the refused
  // address request.
  EXPECT_EQ(asked, (std::vector<std::string>{"text/uri-list", "UTF8_STRING"}));
  f.cfFormat = CF_BITMAP;
  EXPECT_EQ(data->QueryGetData(&f), DV_E_FORMATETC);
  f.cfFormat = CF_TEXT;
  // The format is right and only the medium is wrong, which has an error code of its own.
  f.tymed = TYMED_ISTREAM;
  EXPECT_EQ(data->QueryGetData(&f), DV_E_TYMED);
  // Starts as non-null so that the check below proves a failed query clears it.
  void* other = reinterpret_cast<void*>(1);
  EXPECT_EQ(data->QueryInterface(IID_IDropTarget, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
  IEnumFORMATETC* e = nullptr;
  EXPECT_EQ(data->EnumFormatEtc(DATADIR_SET, &e), E_NOTIMPL);
  ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, &e), S_OK);
  EXPECT_EQ(e->QueryInterface(IID_IDataObject, &other), E_NOINTERFACE);
  // Nine is more than the three formats listed, so the position stops at the end and the following
  // Next has nothing to return.
  EXPECT_EQ(e->Skip(9), S_FALSE);
  FORMATETC got[2];
  // Starts as non-zero to show that Next writes the count even when it returns no entry.
  ULONG n = 7;
  EXPECT_EQ(e->Next(2, got, &n), S_FALSE);
  EXPECT_EQ(n, 0u);
  e->Release();
  // A count of zero shows that the enumerator, the reads and the failed queries left no reference
  // behind.
  EXPECT_EQ(data->Release(), 0u);
}

// A text/uri-list offers what it names: files, web addresses or both (a file manager's drag is
// no address); an offer that cannot be read gives neither.
TEST(MimeFormats, AUriListOffersTheFormatsOfWhatItNames) {
  UINT urlW = RegisterClipboardFormat(u"UniformResourceLocatorW");
  UINT url = RegisterClipboardFormat(u"UniformResourceLocator");
  // Formats serves twice: as the exact listing, order included, and as the set of formats a query
  // must accept. An empty List stands for a read that failed.
  const struct {
    const char* Name;
    std::optional<std::string> List;
    std::vector<UINT> Formats;
  } cases[] = {
      {"a file", "file:///tmp/book.xlsx\r\n", {CF_HDROP}},
      {"a web address", "# a comment\r\nhttps://example.org/x\r\n", {urlW, url}},
      {"both", "file:///a\r\nhttps://example.org/x\r\n", {CF_HDROP, urlW, url}},
      {"a file on another host", "file://far/a\r\n", {}},
      {"nothing read", std::nullopt, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    IDataObject* data = wincore::NewMimeDataObject({"text/uri-list"}, [&](const std::string&) { return c.List; });
    EXPECT_EQ(wincore::FormatsOfDataObject(data), c.Formats);
    for (UINT f : {static_cast<UINT>(CF_HDROP), urlW, url}) {
      FORMATETC fe = oletest::HGlobalFormat(static_cast<CLIPFORMAT>(f));
      // Listing and querying must agree, so each format absent from the listing has to be refused
      // as well.
      const bool listed = std::find(c.Formats.begin(), c.Formats.end(), f) != c.Formats.end();
      EXPECT_EQ(data->QueryGetData(&fe), listed ? S_OK : DV_E_FORMATETC) << f;
    }
    data->Release();
  }
}

TEST(MimeFormats, ADataObjectIsOfferedAsTheTypesOfItsFormats) {
  auto* data = new oletest::TBytesData();
  // The two texts differ on purpose: an answer taken from this one would be "a", while the Unicode
  // one gives C3 A4.
  data->Add(CF_TEXT, std::string("a\0", 2));
  data->AddText(u"\u00E4");
  std::vector<UINT> formats = wincore::FormatsOfDataObject(data);
  EXPECT_EQ(wincore::MimeTypesOfFormats(formats),
            (std::vector<std::string>{"text/plain", "text/plain;charset=utf-8", "UTF8_STRING"}));
  // Each text type answers from the Unicode text, though the list has the ANSI one first: the
  // ANSI text may have lost characters.
  for (const char* type : {"text/plain", "text/plain;charset=utf-8", "UTF8_STRING"})
    EXPECT_EQ(wincore::DataObjectBytes(data, formats, type), std::optional<std::string>("\xC3\xA4")) << type;
  // No format in the list converts to this type, so there is no value, which differs from an empty
  // string.
  EXPECT_EQ(wincore::DataObjectBytes(data, formats, "text/rtf"), std::nullopt);
  data->Release();
  // An object with the ANSI text alone answers from it.
  auto* ansi = new oletest::TBytesData();
  // The ANSI byte E4 is U+00E4, which is C3 A4 in UTF-8, so the text is converted and not copied.
  ansi->Add(CF_TEXT, std::string("\xE4\0", 2));
  EXPECT_EQ(wincore::DataObjectBytes(ansi, wincore::FormatsOfDataObject(ansi), "UTF8_STRING"),
            std::optional<std::string>("\xC3\xA4"));
  ansi->Release();
}

}  // namespace
