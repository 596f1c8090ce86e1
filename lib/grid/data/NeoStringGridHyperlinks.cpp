// TNeoStringGrid: links in cell texts: whether a cell holds one, the link lowered, and the link in
// its own case with the anchor text of a markup link.
#include <array>

#include "lib/grid/core/NeoStringGrid.h"
#include "lib/gridutil/NeoGridUtilText.h"
#include "platform/rtl/SysUtils.h"

namespace {

// Tried in this order; the first one found wins, wherever it stands.
constexpr std::array<const Char*, 7> LinkSchemes{u"file://", u"http://", u"https://", u"ftp://",
                                                 u"ftps://", u"nntp://", u"mailto:"};

// Where the link starts in Lowered (the first occurrence of the first scheme found); npos when none.
std::size_t LinkStart(const String& Lowered) {
  for (const Char* scheme : LinkSchemes) {
    const std::size_t at = Lowered.find(scheme);
    if (at != String::npos) return at;
  }
  return String::npos;
}

// The link from its start: cut before the first double quote or, without one, before the first
// apostrophe. QuoteEnded tells which.
String CutLink(const String& FromStart, bool& QuoteEnded) {
  std::size_t end = FromStart.find(u'"');
  QuoteEnded = end != String::npos;
  if (!QuoteEnded) end = FromStart.find(u'\'');
  return FromStart.substr(0, end);
}

}  // namespace

bool TNeoStringGrid::HasHyperlink(Integer ACol, Integer ARow) { return HasUrlScheme(GetCellEx(ACol, ARow)); }

String TNeoStringGrid::GetHyperlink(Integer ACol, Integer ARow) {
  const String lowered = LowerCase(GetCellEx(ACol, ARow));
  const std::size_t start = LinkStart(lowered);
  if (start == String::npos) return String();
  bool quoteEnded = false;
  return CutLink(lowered.substr(start), quoteEnded);
}

void TNeoStringGrid::GetHyperlinkDetails(Integer ACol, Integer ARow, String& URL, String& Text) {
  URL.clear();
  Text.clear();
  const String text = GetCellEx(ACol, ARow);
  const std::size_t start = LinkStart(LowerCase(text));
  if (start == String::npos) return;
  bool quoteEnded = false;
  URL = CutLink(text.substr(start), quoteEnded);
  if (!quoteEnded) return;
  // A markup anchor: its text stands between the tag's ">" and the next "<".
  const String rest = text.substr(start + URL.size());
  const std::size_t tagEnd = rest.find(u'>');
  if (tagEnd == String::npos) return;
  const std::size_t textEnd = rest.find(u'<', tagEnd + 1);
  if (textEnd != String::npos) Text = rest.substr(tagEnd + 1, textEnd - tagEnd - 1);
}
