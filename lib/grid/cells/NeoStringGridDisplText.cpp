// TNeoStringGrid: the display text of a cell (links in the text, the group count of a node row)
// and the indent of node rows.
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/grid/data/NeoCellNode.h"
#include "lib/gridutil/NeoGridUtilText.h"

namespace {
// Tried in this order; only the first one found is linked.
constexpr const Char* UrlPrefixes[] = {u"HTTP://", u"WWW.", u"MAILTO:", u"HTTPS://", u"NNTP://", u"FILE://", u"FTP://"};
}  // namespace

void TNeoStringGrid::DoGetDisplText(Integer ACol, Integer ARow, String& Value) {
  TBaseGrid::DoGetDisplText(ACol, ARow, Value);
  if (St().FURLShowInText) {
    for (const Char* prefix : UrlPrefixes) {
      String linked;
      if (!HtmlEscapeAndLink(Value, prefix, linked)) continue;
      Value = linked;
      break;
    }
  }
  TGrouping* grouping = GetGrouping();
  if (!grouping->GetShowGroupCount() || ACol != 1 || !IsNode(ARow)) return;
  const Integer count = GetNodeSpan(ARow) - GetSubNodeCount(ARow) - 1;
  const String& format = grouping->GetGroupCountFormat();
  Value += format.empty() ? u" (" + IntToStr(count) + u")" : Format(format, {count});
}

bool TNeoStringGrid::TState::ShowsStoredTexts(Integer ACol) {
  return !Grid->OnGetDisplText && !Grid->OnGetDisplWideText && !FURLShowInText && !(Grid->GetGrouping()->GetShowGroupCount() && ACol == 1);
}

Integer TNeoStringGrid::GetNodeIndent(Integer ARow) {
  if (!HasNodes() || ARow < 0) return 0;
  return GetCellNodeLevel(GetNodeColumn(), ARow) * GetCellNode()->GetNodeIndent();
}
