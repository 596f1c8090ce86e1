// The clipboard shared with other programs on a real X server: the test runs itself again on Xvfb
// with the x11 back end; xclip reads every type this program offers, and offers types this program
// reads, small ones and a 5 MB text that travels incrementally (INCR) both ways.
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/testsupport/Command.h"
#include "platform/win/WinSystem.h"
#include "platform/win/Windows.h"
#include "platform/win/testsupport/BackgroundPrograms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

std::string ClipTempFile(const std::string& AName) {
  return std::string(ZELK_TEST_OUTPUT) + "/clip-" + AName + "-" + std::to_string(getpid());
}

std::string ClipFileBytes(const std::string& AFile) {
  std::ifstream in(AFile, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void ClipWriteFile(const std::string& AFile, const std::string& ABytes) {
  std::ofstream(AFile, std::ios::binary) << ABytes;
}

std::string ClipUtf16Z(const String& s) {
  return std::string(reinterpret_cast<const char*>(s.c_str()), (s.size() + 1) * sizeof(Char));
}

// A 5 MB text of numbered lines: larger than one request, so it travels incrementally.
std::string ClipLargeText() {
  std::string text;
  for (int i = 0; text.size() < 5 * 1024 * 1024; ++i) text += "line " + std::to_string(i) + " \xC3\xA9t\xC3\xA9\n";
  return text;
}

// "HTML Format" as Windows programs write it: a header of byte offsets before the document.
std::string ClipHtmlBlock(const std::string& AFragment) {
  const std::string before = "<html><body><!--StartFragment-->", after = "<!--EndFragment--></body></html>";
  auto header = [](std::size_t startHtml, std::size_t endHtml, std::size_t startFrag, std::size_t endFrag) {
    char h[160];
    std::snprintf(h, sizeof h, "Version:0.9\r\nStartHTML:%010zu\r\nEndHTML:%010zu\r\nStartFragment:%010zu\r\nEndFragment:%010zu\r\n",
                  startHtml, endHtml, startFrag, endFrag);
    return std::string(h);
  };
  std::size_t start = header(0, 0, 0, 0).size();
  std::size_t fragment = start + before.size();
  std::string doc = before + AFragment + after;
  return header(start, start + doc.size(), fragment, fragment + AFragment.size()) + doc + '\0';
}

// The fragment an "HTML Format" block marks with its StartFragment and EndFragment offsets.
std::string ClipHtmlFragment(const std::string& ABlock) {
  auto offset = [&](const std::string& key) {
    std::size_t at = ABlock.find(key);
    return at == std::string::npos ? std::string::npos : std::strtoul(ABlock.c_str() + at + key.size(), nullptr, 10);
  };
  std::size_t s = offset("StartFragment:"), e = offset("EndFragment:");
  if (ABlock.rfind("Version:", 0) != 0 || s == std::string::npos || e == std::string::npos || e < s || e > ABlock.size())
    return "<no fragment>";
  return ABlock.substr(s, e - s);
}

void ClipPut(const std::vector<std::pair<UINT, std::string>>& ABlocks) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  for (const auto& [format, bytes] : ABlocks) {
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(g), bytes.data(), bytes.size());
    GlobalUnlock(g);
    SetClipboardData(format, g);
  }
  CloseClipboard();
}

// The bytes of a format on the clipboard; nullopt where it gives none.
std::optional<std::string> ClipGet(UINT AFormat) {
  if (!OpenClipboard(nullptr)) return std::nullopt;
  std::optional<std::string> bytes;
  if (HANDLE h = GetClipboardData(AFormat)) {
    bytes = std::string(static_cast<const char*>(GlobalLock(h)), GlobalSize(h));
    GlobalUnlock(h);
  }
  CloseClipboard();
  return bytes;
}

std::vector<UINT> ClipFormats() {
  std::vector<UINT> formats;
  if (!OpenClipboard(nullptr)) return formats;
  for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f)) formats.push_back(f);
  CloseClipboard();
  return formats;
}

// What `xclip -o -t AType` prints of the clipboard while this program serves it; nullopt where
// xclip fails.
std::optional<std::string> XclipReads(const std::string& AType) {
  const std::string out = ClipTempFile("out"), ok = ClipTempFile("ok"), end = ClipTempFile("end");
  std::remove(ok.c_str());
  x11test::StartInBackground("sh -c \"xclip -selection clipboard -t '" + AType + "' -o > '" + out + "' && echo ok > '" +
                                 ok + "'\"",
                             end);
  EXPECT_TRUE(x11test::PumpUntil([&] { return x11test::FileExists(end); }, 45000)) << "xclip did not end";
  if (!x11test::FileExists(ok)) return std::nullopt;
  return ClipFileBytes(out);
}

class WinClipboardX11Child : public ::testing::Test {
public:
  void SetUp() override {
    if (!std::getenv("ZELK_CLIP_CHILD")) GTEST_SKIP() << "runs inside WinClipboardX11.SharesEveryFormatWithXclip";
    InitWindowSystem();
    ASSERT_STREQ(WindowSystemBackendName(), "x11");
  }
};

TEST_F(WinClipboardX11Child, XclipReadsEveryTypeWeOffer) {
  const UINT html = RegisterClipboardFormat(u"HTML Format"), rtf = RegisterClipboardFormat(u"Rich Text Format");
  const UINT cells = RegisterClipboardFormat(u"Zelk Test Cells");
  const std::string fragment = "<table><tr><td>Gr\xC3\xBC\xC3\x9F" "e</td></tr></table>";
  const std::string rtfText = "{\\rtf1\\ansi caf\\'e9}";
  const std::string cellBytes("\x01\0cells\xFF", 8);
  ClipPut({{CF_UNICODETEXT, ClipUtf16Z(u"Gr\u00FC\u00DFe\tZelk\n\u20AC")},
           {html, ClipHtmlBlock(fragment)},
           {rtf, rtfText + '\0'},
           {cells, cellBytes}});

  std::optional<std::string> targets = XclipReads("TARGETS");
  ASSERT_TRUE(targets);
  for (const char* t : {"TARGETS", "UTF8_STRING", "text/plain;charset=utf-8", "STRING", "text/html", "text/rtf",
                        "application/x-clipformat-Zelk%20Test%20Cells"})
    EXPECT_NE(targets->find(std::string(t) + "\n"), std::string::npos) << t << " is not among\n" << *targets;

  const std::string utf8 = "Gr\xC3\xBC\xC3\x9F" "e\tZelk\n\xE2\x82\xAC";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"UTF8_STRING", utf8},
      {"text/plain;charset=utf-8", utf8},
      {"STRING", "Gr\xFC\xDF" "e\tZelk\n?"},
      {"text/html", fragment},
      {"text/rtf", rtfText},
      {"application/x-clipformat-Zelk%20Test%20Cells", cellBytes},
  };
  for (const auto& [type, expected] : cases) {
    SCOPED_TRACE(type);
    EXPECT_EQ(XclipReads(type), std::optional<std::string>(expected));
  }
  EXPECT_EQ(XclipReads("image/x-not-offered"), std::nullopt);

  // A program that puts its ANSI text before its Unicode one: the text types still come whole, in
  // UTF-8, from the Unicode text.
  const String emoji = u"Gr\u00FC\u00DFe \U0001F600 \u20AC";
  ClipPut({{CF_TEXT, StringToAnsi(emoji) + '\0'}, {CF_UNICODETEXT, ClipUtf16Z(emoji)}});
  for (const char* type : {"UTF8_STRING", "text/plain;charset=utf-8", "text/plain"})
    EXPECT_EQ(XclipReads(type), std::optional<std::string>(UTF8Encode(emoji))) << type;

  const std::string large = ClipLargeText();
  ClipPut({{CF_UNICODETEXT, ClipUtf16Z(UTF8ToString(large))}});
  std::optional<std::string> read = XclipReads("UTF8_STRING");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->size(), large.size());
  EXPECT_TRUE(*read == large) << "the large text arrived changed";
}

TEST_F(WinClipboardX11Child, TypesXclipOffersArriveAsFormats) {
  struct TOffer {
    const char* Type;
    std::string Bytes;
    UINT Format;
    std::string Expected;             // the block, or the fragment of an HTML block
    bool Html = false;
  };
  // The clipboard starts empty. The previous test left the same large text on it that the first
  // xclip offers, and that xclip takes the clipboard only once it has read its 5 MB: until then our
  // own text would pass for its offer, and the second xclip, quicker to start, could take the
  // clipboard first and lose it to the first one afterwards.
  ClipPut({});
  ASSERT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  const std::string large = ClipLargeText();
  const std::vector<TOffer> offers = {
      {"UTF8_STRING", large, CF_UNICODETEXT, ClipUtf16Z(UTF8ToString(large))},
      {"text/html", "<b>x \xC3\xA9</b>", RegisterClipboardFormat(u"HTML Format"), "<b>x \xC3\xA9</b>", true},
      {"text/rtf", "{\\rtf1 caf\\'e9}", RegisterClipboardFormat(u"Rich Text Format"), std::string("{\\rtf1 caf\\'e9}") + '\0'},
      {"application/x-clipformat-Zelk%20Test%20Cells", std::string("\x02\0ab", 4), RegisterClipboardFormat(u"Zelk Test Cells"),
       std::string("\x02\0ab", 4)},
      // A type outside the table arrives as a format named after it, with its bytes as they are.
      {"image/x-zelk", std::string("\x89Z\0\x01", 4), RegisterClipboardFormat(u"image/x-zelk"), std::string("\x89Z\0\x01", 4)},
  };
  std::vector<std::string> ends;
  for (std::size_t i = 0; i < offers.size(); ++i) {
    const TOffer& o = offers[i];
    SCOPED_TRACE(o.Type);
    const std::string in = ClipTempFile("in" + std::to_string(i)), end = ClipTempFile("served" + std::to_string(i));
    ClipWriteFile(in, o.Bytes);
    x11test::StartInBackground("xclip -quiet -selection clipboard -t '" + std::string(o.Type) + "' -i '" + in + "'", end);
    ends.push_back(end);
    ASSERT_TRUE(x11test::PumpUntil([&] { return IsClipboardFormatAvailable(o.Format) != FALSE; }, 20000))
        << "xclip's offer was not seen";
    std::vector<UINT> formats = ClipFormats();
    EXPECT_NE(std::find(formats.begin(), formats.end(), o.Format), formats.end());
    std::optional<std::string> block = ClipGet(o.Format);
    ASSERT_TRUE(block);
    std::string got = o.Html ? ClipHtmlFragment(*block) : *block;
    EXPECT_EQ(got.size(), o.Expected.size());
    EXPECT_TRUE(got == o.Expected) << (got.size() < 200 ? got : got.substr(0, 200));
  }
  // Taking the clipboard ends the last xclip; each earlier one ended when the next took it.
  ClipPut({{CF_UNICODETEXT, ClipUtf16Z(u"ours")}});
  for (const std::string& end : ends)
    EXPECT_TRUE(x11test::PumpUntil([&] { return x11test::FileExists(end); }, 20000)) << "an xclip kept serving";
}

TEST(WinClipboardX11, SharesEveryFormatWithXclip) {
  if (!HaveCommands("Xvfb xclip")) GTEST_SKIP() << "Xvfb or xclip is not installed";
  const std::string env = "ZELK_CLIP_CHILD=1 ZELK_BACKEND=x11 " + LeakSuppressions();
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  self[n] = 0;
  // Without BIG-REQUESTS every program's requests stay small, so xclip too sends the large text
  // incrementally.
  std::string cmd = "env " + env + OnXvfb("-extension BIG-REQUESTS") + "'" + self + "' --gtest_filter=WinClipboardX11Child.* > /dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << "the child's output: run " << cmd << " without the redirection";
}

}  // namespace
