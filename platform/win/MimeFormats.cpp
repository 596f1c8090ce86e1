// Clipboard formats and the MIME types other programs know them by: one table of pairs, each with
// the conversion of the data both ways, read in both directions.
#include "platform/win/MimeFormats.h"

#include "platform/win/ComObject.h"

#include "platform/win/Ole2.h"
#include "platform/win/WinCore.h"
#include "platform/win/WinUser.h"

#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>

using namespace wincore;

namespace {

// ---------------------------------------------------------------------------------------------
// Global blocks

HGLOBAL NewBlock(std::string_view bytes) {
  // An empty view still gets a block of size 0, so nullptr from here means only that the
  // allocation failed.
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!g) return nullptr;
  if (!bytes.empty()) {
    std::memcpy(GlobalLock(g), bytes.data(), bytes.size());
    GlobalUnlock(g);
  }
  return g;
}

// When there is no zero, find gives npos and min turns it into the full length, so the view comes
// back whole. The result points into `b` and lives no longer than the bytes behind it.
std::string_view UpToZero(std::string_view b) { return b.substr(0, std::min(b.find('\0'), b.size())); }

// Counts whole UTF-16 units, so an odd last byte is dropped: 5 bytes give 2 units. The bytes are
// copied rather than read in place because the view may start at an address not aligned for Char.
String Utf16UpToZero(std::string_view b) {
  String s(b.size() / sizeof(Char), 0);
  std::memcpy(s.data(), b.data(), s.size() * sizeof(Char));
  return s.substr(0, std::min(s.find(Char(0)), s.size()));
}

// `zero` adds one terminating unit, two zero bytes. Block formats ask for it, text/x-moz-url does
// not.
std::string Utf16Bytes(const String& s, bool zero) {
  std::string b(reinterpret_cast<const char*>(s.data()), s.size() * sizeof(Char));
  if (zero) b.append(sizeof(Char), '\0');
  return b;
}

std::string WithZero(std::string_view b) { return std::string(b) + '\0'; }

// ---------------------------------------------------------------------------------------------
// Web addresses and file names

// `keep`: the characters besides letters and digits that stay as they are.
std::string PercentEncode(std::string_view utf8, const char* keep = "-._~/") {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // The unsigned type matters: isalnum needs a non-negative value, and the shift below must give 0
  // to 15. The UTF-8 bytes C3 A9 become "%C3%A9".
  for (unsigned char c : utf8) {
    // strchr also finds the zero that ends `keep`, so without the test of `c` a zero byte would
    // pass through instead of becoming "%00".
    if (std::isalnum(c) || (c && std::strchr(keep, c))) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Takes both letter cases; -1 marks a character that is no hex digit, which PercentDecode uses to
// leave a malformed escape alone.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string PercentDecode(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    int hi = 0, lo = 0;
    // An escape needs both digits inside the view. "%41" gives 4 * 16 + 1 = 65, "A", and the
    // loop's own step then passes the percent sign; "%4" at the end or "%zz" is copied as it
    // stands.
    if (s[i] == '%' && i + 2 < s.size() && (hi = HexValue(s[i + 1])) >= 0 && (lo = HexValue(s[i + 2])) >= 0) {
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// The lines of a text/uri-list that name something (comments and blank lines left out).
std::vector<std::string> UriLines(std::string_view list) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < list.size()) {
    // Without a further newline the line runs to the end of the list, and `start` then lands one
    // past the size, which ends the loop.
    std::size_t end = std::min(list.find('\n', start), list.size());
    std::string line(list.substr(start, end - start));
    while (!line.empty() && (line.back() == '\r' || line.back() == '\0')) line.pop_back();
    if (!line.empty() && line[0] != '#') lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// The scheme is compared without regard to case, so "FILE:" counts. A true result also guarantees
// the five characters that FilePath cuts off.
bool IsFileUri(std::string_view uri) { return uri.size() >= 5 && ToLower(UTF8ToString(uri.substr(0, 5))) == u"file:"; }

// The local path of a file URI (file:///path, file://localhost/path, file:/path); nullopt for
// another host.
std::optional<String> FilePath(std::string_view uri) {
  // The caller must have checked IsFileUri first, as substr throws on a view shorter than 5.
  std::string_view rest = uri.substr(5);
  if (rest.substr(0, 2) == "//") {
    rest.remove_prefix(2);
    std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    std::string_view host = rest.substr(0, slash);
    if (!host.empty() && host != "localhost") return std::nullopt;
    rest.remove_prefix(slash);
  }
  if (rest.empty() || rest[0] != '/') return std::nullopt;
  // Escapes are decoded only after the host has been split off, so an encoded slash cannot move
  // the boundary between host and path.
  return UTF8ToString(PercentDecode(rest));
}

// Reads the names that follow a DROPFILES header, in UTF-16 or ANSI as its fWide says. A block
// shorter than the header gives an empty list.
std::vector<String> DropFileNames(std::string_view b) {
  std::vector<String> names;
  DROPFILES h{};
  if (b.size() < sizeof h) return names;
  std::memcpy(&h, b.data(), sizeof h);
  std::size_t at = h.pFiles & ~1u;
  // The offset comes from the block itself. One at or beyond the end never enters the loop, so
  // substr is not called out of range; a list without its closing empty name stops here too.
  while (at < b.size()) {
    String name;
    if (h.fWide) {
      name = Utf16UpToZero(b.substr(at));
      // Steps over the name and its zero, in bytes: a name of 3 units moves on by 8.
      at += (name.size() + 1) * sizeof(Char);
    } else {
      std::string_view a = UpToZero(b.substr(at));
      name = AnsiToString(a);
      at += a.size() + 1;
    }
    if (name.empty()) break;
    names.push_back(name);
  }
  return names;
}

std::string DropFilesBlock(const std::vector<String>& names) {
  DROPFILES h{};
  h.fWide = TRUE;
  std::string b(reinterpret_cast<const char*>(&h), sizeof h);
  for (const String& n : names) b += Utf16Bytes(n, true);
  // Each name already has its own zero; this extra one forms the empty name at which DropFileNames
  // stops.
  b.append(sizeof(Char), '\0');
  return b;
}

// ---------------------------------------------------------------------------------------------
// The conversions: block bytes to MIME bytes and back; nullopt where the data does not fit.

using TEncode = std::optional<std::string> (*)(std::string_view block);
using TDecode = std::optional<std::string> (*)(std::string_view bytes);

// The text converters cut at the first zero because a global block can be larger than the text in
// it. Going back, the decoders cut the incoming bytes the same way and add the one terminator that
// the block formats expect.
std::optional<std::string> EncodeUtf16Text(std::string_view b) { return UTF8Encode(Utf16UpToZero(b)); }
std::optional<std::string> DecodeUtf16Text(std::string_view b) { return Utf16Bytes(UTF8ToString(UpToZero(b)), true); }
std::optional<std::string> EncodeAnsiText(std::string_view b) { return UTF8Encode(AnsiToString(UpToZero(b))); }
std::optional<std::string> DecodeAnsiText(std::string_view b) { return WithZero(StringToAnsi(UTF8ToString(UpToZero(b)))); }
std::optional<std::string> EncodeZeroEnded(std::string_view b) { return std::string(UpToZero(b)); }
std::optional<std::string> DecodeZeroEnded(std::string_view b) { return WithZero(UpToZero(b)); }
// Keeps every byte, zeros included, since nothing is known of the layout of a private format.
std::optional<std::string> Raw(std::string_view b) { return std::string(b); }

std::optional<std::string> EncodeFileList(std::string_view b) {
  std::vector<String> names = DropFileNames(b);
  if (names.empty()) return std::nullopt;
  std::string list;
  for (const String& n : names) list += "file://" + PercentEncode(UTF8Encode(n)) + "\r\n";
  return list;
}

std::optional<std::string> DecodeFileList(std::string_view b) {
  std::vector<String> names;
  for (const std::string& uri : UriLines(b))
    if (IsFileUri(uri))
      if (std::optional<String> path = FilePath(uri)) names.push_back(*path);
  // A list with no local file is no file list. The nullopt is also what makes TMimeDataObject stop
  // offering CF_HDROP for a list of web addresses.
  if (names.empty()) return std::nullopt;
  return DropFilesBlock(names);
}

// Whether a line starts with a URI scheme ("https:", "mailto:" ...), as a title line does not.
bool HasScheme(std::string_view line) {
  std::size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(line[0]))) return false;
  return std::all_of(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
  });
}

// The first web address (not a file) among the lines of a text/uri-list or a text/x-moz-url
// (UTF-8 here), which may list several addresses with or without titles.
std::optional<String> WebAddress(std::string_view list) {
  for (const std::string& uri : UriLines(list))
    if (HasScheme(uri) && !IsFileUri(uri)) return UTF8ToString(uri);
  return std::nullopt;
}

// The address goes out as it is, without percent-encoding, as a list of one line. An empty address
// gives nullopt, so that DataObjectBytes moves on to the next format.
std::optional<std::string> EncodeUriW(std::string_view b) {
  String url = Utf16UpToZero(b);
  if (url.empty()) return std::nullopt;
  return UTF8Encode(url) + "\r\n";
}
// Only the first web address survives, as this format holds a single one. A list of files alone
// gives nullopt, and TMimeDataObject then drops the format from its offer.
std::optional<std::string> DecodeUriW(std::string_view b) {
  std::optional<String> url = WebAddress(b);
  if (!url) return std::nullopt;
  return Utf16Bytes(*url, true);
}
std::optional<std::string> EncodeUriA(std::string_view b) {
  std::string_view url = UpToZero(b);
  if (url.empty()) return std::nullopt;
  return UTF8Encode(AnsiToString(url)) + "\r\n";
}
std::optional<std::string> DecodeUriA(std::string_view b) {
  std::optional<String> url = WebAddress(b);
  if (!url) return std::nullopt;
  return WithZero(StringToAnsi(*url));
}

// text/x-moz-url: UTF-16 "address\ntitle"; the address stands for the title too.
std::optional<std::string> MozUrl(const String& url) {
  if (url.empty()) return std::nullopt;
  return Utf16Bytes(url + u"\n" + url, false);
}
String MozAddress(std::string_view b) {
  String s = Utf16UpToZero(b);
  // A byte order mark has to go before the lines are examined: HasScheme wants a letter first and
  // would otherwise reject the address.
  if (!s.empty() && s[0] == 0xFEFF) s.erase(0, 1);
  // Goes through UTF-8 because WebAddress and UriLines work on bytes. An empty string stands for
  // no address, which both decoders turn into nullopt.
  return WebAddress(UTF8Encode(s)).value_or(String());
}
std::optional<std::string> EncodeMozW(std::string_view b) { return MozUrl(Utf16UpToZero(b)); }
std::optional<std::string> DecodeMozW(std::string_view b) {
  String url = MozAddress(b);
  if (url.empty()) return std::nullopt;
  return Utf16Bytes(url, true);
}
std::optional<std::string> EncodeMozA(std::string_view b) { return MozUrl(AnsiToString(UpToZero(b))); }
std::optional<std::string> DecodeMozA(std::string_view b) {
  String url = MozAddress(b);
  if (url.empty()) return std::nullopt;
  return WithZero(StringToAnsi(url));
}

// "HTML Format": a header of byte offsets ("StartHTML:", "EndHTML:", "StartFragment:" ...) before
// UTF-8 HTML. Other programs get the fragment.
long HtmlOffset(std::string_view b, std::string_view key) {
  // The key counts only when it begins within the first 512 bytes, which keeps the same words deep
  // in the page from being taken for the header. -1 means not found.
  std::size_t at = b.find(key);
  if (at == std::string_view::npos || at > 512) return -1;
  // The view has no terminator, so a short piece is copied for strtol, which stops at the line
  // end: "0000000139" followed by CR LF gives 139.
  return std::strtol(std::string(b.substr(at + key.size(), 12)).c_str(), nullptr, 10);
}

std::optional<std::string> EncodeHtml(std::string_view block) {
  std::string_view b = UpToZero(block);
  // Data without the header is passed on whole, as plain HTML.
  if (b.substr(0, 8) != "Version:") return std::string(b);
  // The fragment is tried first, then the whole HTML; if neither pair of offsets holds, the block
  // goes out with its header.
  for (auto [from, to] : {std::pair{"StartFragment:", "EndFragment:"}, std::pair{"StartHTML:", "EndHTML:"}}) {
    long s = HtmlOffset(b, from), e = HtmlOffset(b, to);
    // The offsets come from another program, so they must satisfy 0 <= s <= e <= size before
    // substr uses them. The end offset is exclusive: 139 and 147 give 8 bytes.
    if (s >= 0 && e >= s && static_cast<std::size_t>(e) <= b.size()) return std::string(b.substr(s, e - s));
  }
  return std::string(b);
}

std::optional<std::string> DecodeHtml(std::string_view bytes) {
  std::string_view html = UpToZero(bytes);
  // Pads to ten digits. The min keeps the subtraction from wrapping around for a longer number.
  auto offset = [](std::size_t v) {
    std::string s = std::to_string(v);
    return std::string(10 - std::min<std::size_t>(s.size(), 10), '0') + s;
  };
  const std::string before = "<html><body>\r\n<!--StartFragment-->", after = "<!--EndFragment-->\r\n</body></html>";
  // The header states offsets that count the header itself. Fixed-width numbers make its length
  // known before the values are: this template, 105 bytes, must match the text built into `out`
  // character for character.
  const std::size_t header = std::string("Version:0.9\r\nStartHTML:0000000000\r\nEndHTML:0000000000\r\n"
                                         "StartFragment:0000000000\r\nEndFragment:0000000000\r\n").size();
  // With the header of 105 and `before` of 34 bytes the fragment starts at 139; for "<b>x</b>" it
  // ends at 147, and `after`, another 34, puts the end of the HTML at 181. The final zero is not
  // counted.
  std::size_t startFragment = header + before.size(), endFragment = startFragment + html.size();
  std::size_t endHtml = endFragment + after.size();
  std::string out = "Version:0.9\r\nStartHTML:" + offset(header) + "\r\nEndHTML:" + offset(endHtml) +
                    "\r\nStartFragment:" + offset(startFragment) + "\r\nEndFragment:" + offset(endFragment) + "\r\n";
  return WithZero(out + before + std::string(html) + after);
}

// ---------------------------------------------------------------------------------------------
// The table

UINT Registered(const char16_t* name) { return RegisterClipboardFormat(name); }

// One row of the table: a format, a MIME type and the two conversions between them. Plain function
// pointers suffice, as the converters hold no state.
struct TPair {
  UINT Format;
  const char* Mime;
  TEncode Encode;
  TDecode Decode;
  // The type's content decides whether it gives the format at all (a text/uri-list names files, web
  // addresses or both).
  bool ByContent = false;
};

// In the order of preference: a format's first pair is its preferred MIME type; a MIME type's
// first pair the format it gives first.
std::vector<TPair> Pairs() {
  // The table is built anew on each call because registered formats get their numbers at run time.
  // Callers that look up many formats fetch it once and keep the copy. The order of rows decides
  // preference in both directions, so moving one changes what other programs receive first.
  UINT urlW = Registered(u"UniformResourceLocatorW"), url = Registered(u"UniformResourceLocator");
  return {
      {CF_UNICODETEXT, "text/plain;charset=utf-8", EncodeUtf16Text, DecodeUtf16Text},
      {CF_UNICODETEXT, "UTF8_STRING", EncodeUtf16Text, DecodeUtf16Text},
      {CF_UNICODETEXT, "text/plain", EncodeUtf16Text, DecodeUtf16Text},
      {CF_TEXT, "text/plain", EncodeAnsiText, DecodeAnsiText},
      {CF_TEXT, "text/plain;charset=utf-8", EncodeAnsiText, DecodeAnsiText},
      {CF_TEXT, "UTF8_STRING", EncodeAnsiText, DecodeAnsiText},
      {CF_HDROP, "text/uri-list", EncodeFileList, DecodeFileList, true},
      {urlW, "text/x-moz-url", EncodeMozW, DecodeMozW},
      {urlW, "text/uri-list", EncodeUriW, DecodeUriW, true},
      {url, "text/x-moz-url", EncodeMozA, DecodeMozA},
      {url, "text/uri-list", EncodeUriA, DecodeUriA, true},
      {Registered(u"Rich Text Format"), "text/rtf", EncodeZeroEnded, DecodeZeroEnded},
      {Registered(u"HTML Format"), "text/html", EncodeHtml, DecodeHtml},
  };
}

String FormatName(UINT format) {
  // A format without a name gives 0 characters and so an empty string, which PrivateMime takes as
  // not able to travel.
  Char name[256];
  int n = GetClipboardFormatName(format, name, 256);
  return String(name, static_cast<std::size_t>(std::max(n, 0)));
}

bool InTable(UINT format) {
  for (const TPair& p : Pairs())
    if (p.Format == format) return true;
  return false;
}

// A registered format outside the table travels under the prefix and its name, percent-encoded
// (a MIME type holds no spaces or slashes).
std::optional<std::string> PrivateMime(UINT format) {
  // Registered formats begin at 0xC000; numbers below that mean something only by convention and
  // have no name to send. Formats in the table are refused so that they travel under their common
  // types alone.
  if (format < 0xC000 || InTable(format)) return std::nullopt;
  String name = FormatName(format);
  if (name.empty()) return std::nullopt;
  // The slash is missing from `keep` here, unlike for paths: "My Data/1" ends up as
  // "My%20Data%2F1" after the prefix.
  return std::string(ClipFormatMimePrefix) + PercentEncode(UTF8Encode(name), "-._~");
}

// The reverse of PrivateMime: registering the decoded name gives the number this system uses for
// it, which may differ from the sender's. 0 means that the type lacks the prefix or names nothing.
UINT PrivateFormat(std::string_view mime) {
  if (mime.substr(0, ClipFormatMimePrefix.size()) != ClipFormatMimePrefix) return 0;
  String name = UTF8ToString(PercentDecode(mime.substr(ClipFormatMimePrefix.size())));
  return name.empty() ? 0 : RegisterClipboardFormat(name.c_str());
}

// Keeps the first position of a value, so the order of preference survives when a later entry
// repeats it.
template <class TList, class TValue>
void AddOnce(TList& list, const TValue& v) {
  if (std::find(list.begin(), list.end(), v) == list.end()) list.push_back(v);
}

// ---------------------------------------------------------------------------------------------
// The data object over another program's offer

class TFormatEnum final : public TComObject<IEnumFORMATETC> {
public:
  // `pos` lets Clone make a copy that goes on from the same place.
  TFormatEnum(std::vector<UINT> formats, std::size_t pos)
      : TComObject(IID_IEnumFORMATETC), FFormats(std::move(formats)), FPos(pos) {}
  HRESULT Next(ULONG count, FORMATETC* out, ULONG* fetched) override {
    ULONG n = 0;
    for (; n < count && FPos < FFormats.size(); ++n, ++FPos) {
      // Only the format number is set; the other fields keep what FORMATETC() gives them.
      out[n] = FORMATETC();
      out[n].cfFormat = static_cast<CLIPFORMAT>(FFormats[FPos]);
    }
    if (fetched) *fetched = n;
    // S_FALSE reports fewer than asked for. Of three formats, Next(2) gives two and S_OK, and a
    // second Next(2) gives one and S_FALSE.
    return n == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG count) override {
    bool all = FPos + count <= FFormats.size();
    // Stops at the end: with three formats and the position at 2, Skip(2) moves to 3 and returns
    // S_FALSE.
    FPos = std::min<std::size_t>(FPos + count, FFormats.size());
    return all ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    FPos = 0;
    return S_OK;
  }
  HRESULT Clone(IEnumFORMATETC** copy) override {
    if (!copy) return E_POINTER;
    *copy = new TFormatEnum(FFormats, FPos);
    return S_OK;
  }

private:
  std::vector<UINT> FFormats;
  std::size_t FPos;
};

// Presents an offer made by MIME type as a COM data object. FFormats starts as every format the
// types could give and is narrowed by Formats() on first use; bytes are fetched late and kept in
// FCache, so a query and the GetData after it share one fetch.
class TMimeDataObject final : public TComObject<IDataObject> {
public:
  TMimeDataObject(std::vector<std::string> mimes, TMimeFetch fetch)
      : TComObject(IID_IDataObject), FMimes(std::move(mimes)), FFormats(FormatsOfMimeTypes(FMimes)),
        FFetch(std::move(fetch)) {}
  HRESULT GetData(FORMATETC* f, STGMEDIUM* m) override {
    if (!m) return E_POINTER;
    // Checks the request, a null `f` included, and leaves `m` untouched on failure.
    HRESULT hr = QueryGetData(f);
    if (hr != S_OK) return hr;
    // Tries the types in the format's order of preference, not that of the offer. A type that
    // cannot be fetched or converted makes way for the next, so an offer of several text types
    // still succeeds if one of them works.
    for (const std::string& mime : MimeTypesOfFormat(f->cfFormat)) {
      if (std::find(FMimes.begin(), FMimes.end(), mime) == FMimes.end()) continue;
      const std::optional<std::string>& bytes = Fetched(mime);
      if (!bytes) continue;
      if (HGLOBAL g = DecodeFromMime(f->cfFormat, mime, *bytes)) {
        m->tymed = TYMED_HGLOBAL;
        m->hGlobal = g;
        // With no release object, the block belongs to the receiver, who frees it through
        // ReleaseStgMedium.
        m->pUnkForRelease = nullptr;
        return S_OK;
      }
    }
    return DV_E_FORMATETC;
  }
  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT QueryGetData(FORMATETC* f) override {
    if (!f) return E_POINTER;
    if (f->dwAspect != DVASPECT_CONTENT) return DV_E_FORMATETC;
    // `tymed` is a set of bits: a caller may accept several media, and the global block need only
    // be one of them.
    if (!(f->tymed & TYMED_HGLOBAL)) return DV_E_TYMED;
    // The first call may ask the other program for data, since Formats() reads the types whose
    // content decides.
    const std::vector<UINT>& formats = Formats();
    return std::find(formats.begin(), formats.end(), f->cfFormat) != formats.end() ? S_OK : DV_E_FORMATETC;
  }
  HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    if (out) out->ptd = nullptr;
    return E_NOTIMPL;
  }
  HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // Only reading is offered, and `out` is already null when the other direction is refused.
    if (direction != DATADIR_GET) return E_NOTIMPL;
    *out = NewFormatEnumerator(Formats());
    return S_OK;
  }
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT EnumDAdvise(IEnumSTATDATA** out) override {
    if (out) *out = nullptr;
    return OLE_E_ADVISENOTSUPPORTED;
  }

private:
  // The bytes of a type, fetched once: the other program is asked only for what is read.
  const std::optional<std::string>& Fetched(const std::string& mime) {
    auto it = FCache.find(mime);
    // A failed fetch is stored as nullopt and not repeated. The returned reference stays valid
    // while other types are added, because a std::map does not move its entries.
    if (it == FCache.end()) it = FCache.emplace(mime, FFetch(mime)).first;
    return it->second;
  }

  // The formats the offer gives. Where only types whose content decides offer a format, those
  // types are read (once) the first time the list is wanted: a list of files is no web address.
  const std::vector<UINT>& Formats() {
    if (!FFormatsChecked) {
      FFormatsChecked = true;
      std::vector<TPair> pairs = Pairs();
      auto given = [&](UINT format) {
        bool byContentOnly = false;
        for (const TPair& p : pairs) {
          if (p.Format != format || std::find(FMimes.begin(), FMimes.end(), p.Mime) == FMimes.end()) continue;
          // In the table, text/x-moz-url comes before text/uri-list for the address formats, so an
          // offer with both settles them here without a fetch.
          if (!p.ByContent) return true;
          byContentOnly = true;
          const std::optional<std::string>& bytes = Fetched(p.Mime);
          if (bytes && p.Decode(*bytes)) return true;
        }
        return !byContentOnly;   // a private format, given as it is
      };
      FFormats.erase(std::remove_if(FFormats.begin(), FFormats.end(), [&](UINT f) { return !given(f); }), FFormats.end());
    }
    return FFormats;
  }

  // The order of these two matters: members are initialised as declared, and FFormats is computed
  // from FMimes after the constructor's argument has been moved into it.
  std::vector<std::string> FMimes;
  std::vector<UINT> FFormats;
  bool FFormatsChecked = false;
  TMimeFetch FFetch;
  std::map<std::string, std::optional<std::string>> FCache;
};

}  // namespace

namespace wincore {

std::string BlockBytes(HGLOBAL g) {
  // GlobalSize gives the size of the allocation, which may exceed what was asked for, so the
  // result can carry extra bytes at its end. An empty block or a failed lock gives an empty
  // string.
  std::string b(GlobalSize(g), '\0');
  const void* p = b.empty() ? nullptr : GlobalLock(g);
  if (!p) return {};
  std::memcpy(b.data(), p, b.size());
  GlobalUnlock(g);
  return b;
}

IEnumFORMATETC* NewFormatEnumerator(std::vector<UINT> formats) { return new TFormatEnum(std::move(formats), 0); }

// The two sources exclude each other, as PrivateMime refuses formats in the table. CF_TEXT gives
// "text/plain" first, then its two UTF-8 names.
std::vector<std::string> MimeTypesOfFormat(UINT format) {
  std::vector<std::string> mimes;
  for (const TPair& p : Pairs())
    if (p.Format == format) mimes.push_back(p.Mime);
  if (std::optional<std::string> m = PrivateMime(format)) mimes.push_back(*m);
  return mimes;
}

std::vector<UINT> FormatsOfMimeTypes(const std::vector<std::string>& mimes) {
  std::vector<TPair> pairs = Pairs();
  std::vector<UINT> formats;
  // The offer's order comes first and the table's order second: "text/uri-list" alone gives
  // CF_HDROP, then the wide and the ANSI address format.
  for (const std::string& mime : mimes) {
    for (const TPair& p : pairs)
      if (mime == p.Mime) AddOnce(formats, p.Format);
    if (UINT f = PrivateFormat(mime)) AddOnce(formats, f);
  }
  return formats;
}

std::vector<std::string> MimeTypesOfFormats(const std::vector<UINT>& formats) {
  std::vector<std::string> mimes;
  for (UINT f : formats)
    for (const std::string& m : MimeTypesOfFormat(f)) AddOnce(mimes, m);
  return mimes;
}

std::vector<UINT> FormatsGivingMime(const std::vector<UINT>& formats, std::string_view mime) {
  std::vector<UINT> giving;
  // Walks the type's formats and keeps those in the list, so for "text/plain" a list of CF_TEXT,
  // CF_UNICODETEXT comes back with CF_UNICODETEXT first.
  for (UINT f : FormatsOfMimeTypes({std::string(mime)}))
    if (std::find(formats.begin(), formats.end(), f) != formats.end()) giving.push_back(f);
  return giving;
}

std::optional<std::string> EncodeForMime(UINT format, HGLOBAL data, std::string_view mime) {
  if (!data) return std::nullopt;
  std::string block = BlockBytes(data);
  for (const TPair& p : Pairs())
    if (p.Format == format && mime == p.Mime) return p.Encode(block);
  // For a format in the table PrivateMime is nullopt, which never equals the filled optional, so
  // only a private format under its own type goes out raw.
  if (PrivateMime(format) == std::optional<std::string>(mime)) return block;
  return std::nullopt;
}

HGLOBAL DecodeFromMime(UINT format, std::string_view mime, std::string_view bytes) {
  std::optional<std::string> block;
  for (const TPair& p : Pairs())
    if (p.Format == format && mime == p.Mime) {
      block = p.Decode(bytes);
      break;
    }
  // A table pair whose decoder refused the bytes does not fall through to the raw copy, as
  // PrivateMime gives nullopt for its format.
  if (!block && PrivateMime(format) == std::optional<std::string>(mime)) block = Raw(bytes);
  return block ? NewBlock(*block) : nullptr;
}

std::vector<UINT> FormatsOfDataObject(IDataObject* data) {
  std::vector<UINT> formats;
  IEnumFORMATETC* e = nullptr;
  if (!data || data->EnumFormatEtc(DATADIR_GET, &e) != S_OK || !e) return formats;
  FORMATETC f;
  ULONG fetched = 0;
  while (e->Next(1, &f, &fetched) == S_OK && fetched == 1)
    if (f.dwAspect == DVASPECT_CONTENT && (f.tymed & TYMED_HGLOBAL)) AddOnce(formats, static_cast<UINT>(f.cfFormat));
  e->Release();
  return formats;
}

std::optional<std::string> DataObjectBytes(IDataObject* data, const std::vector<UINT>& formats, std::string_view mime) {
  // `data` must not be null here, unlike in FormatsOfDataObject. A format that is refused, comes
  // in another medium or does not convert leads on to the next.
  for (UINT format : FormatsGivingMime(formats, mime)) {
    FORMATETC f;
    f.cfFormat = static_cast<CLIPFORMAT>(format);
    STGMEDIUM m;
    if (data->GetData(&f, &m) != S_OK) continue;
    std::optional<std::string> bytes =
        m.tymed == TYMED_HGLOBAL ? EncodeForMime(format, m.hGlobal, mime) : std::nullopt;
    // EncodeForMime has copied the bytes by now. The medium is released whether or not they
    // converted, since a successful GetData hands it over.
    ReleaseStgMedium(&m);
    if (bytes) return bytes;
  }
  return std::nullopt;
}

// Nothing is fetched yet. `fetch` is kept for the life of the object and called later from its
// queries, so whatever it refers to must live as long.
IDataObject* NewMimeDataObject(std::vector<std::string> mimes, TMimeFetch fetch) {
  return new TMimeDataObject(std::move(mimes), std::move(fetch));
}

}  // namespace wincore
