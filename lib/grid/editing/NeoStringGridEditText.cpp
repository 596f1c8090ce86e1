// TNeoStringGrid: the cell text that editing reads and writes: the current cell, the edit text the
// inplace editor exchanges with the grid, and rich text converted to and from cell text.
#include <algorithm>

#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/render/NeoHTMLControls.h"
#include "lib/render/NeoHTMLText.h"
#include "platform/ui/ComCtrls.h"

namespace {

// The current cell by real column, a merged cell's base cell.
TPoint CurrentBaseCell(TNeoStringGrid& Grid) { return Grid.BaseCell(Grid.GetRealCol(), Grid.GetRow()); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// The current cell
// ---------------------------------------------------------------------------------------------
String TNeoStringGrid::GetCurrentCell() {
  if (St().FVirtualEdit) return GetCurrentCellText();
  const TPoint base = CurrentBaseCell(*this);
  return GetGridCell(base.x, base.y);
}

void TNeoStringGrid::SetCurrentCell(const String& Value) {
  const TPoint base = CurrentBaseCell(*this);
  SetCellEx(base.x, base.y, Value);
}

String TNeoStringGrid::GetCurrentCellText() {
  const TPoint base = CurrentBaseCell(*this);
  return GetCellEx(base.x, base.y);
}

String TNeoStringGrid::GetRealCellText(Integer ACol, Integer ARow) { return GetGridCell(ACol, ARow); }

void TNeoStringGrid::SetCurrentCellText(const String& Value) { SetEditText(GetCol(), GetRow(), Value); }

// ---------------------------------------------------------------------------------------------
// The edit text
// ---------------------------------------------------------------------------------------------
// The column is mapped before the merge is resolved: merges are stored by real column, so a
// hidden column left of a block must not shift the base cell the text goes to.
void TNeoStringGrid::SetEditText(Integer ACol, Integer ARow, const String& Value) {
  const TPoint base = BaseCell(RealColIndex(ACol), ARow);
  TBaseGrid::SetEditText(base.x, base.y, Value);
}

// The default inplace editor's alignment hint joins here with that editor's own class.
String TNeoStringGrid::GetEditText(Integer ACol, Integer ARow) {
  St().FNoEditChange = true;
  const TPoint base = BaseCell(RealColIndex(ACol), ARow);
  const String text = TBaseGrid::GetEditText(base.x, base.y);
  return St().FEditWithTags ? text : HtmlToPlainText(text);
}

// ---------------------------------------------------------------------------------------------
// Rich text and markup forms
// ---------------------------------------------------------------------------------------------
String TNeoStringGrid::RichToString(TRichEdit* RichEditor) {
  if (St().BeingDestroyed()) return String();
  TStringStream stream;
  RichEditor->GetLines()->SaveToStream(&stream);
  String text = stream.GetDataString();
  std::erase(text, u'\0');
  return text;
}

void TNeoStringGrid::RichToCell(Integer ACol, Integer ARow, TRichEdit* RichEditor) {
  SetCellEx(ACol, ARow, RichToString(RichEditor));
}

bool TNeoStringGrid::HasHTMLForm(Integer ACol, Integer ARow) { return HasHtmlControls(GetCellEx(ACol, ARow)); }
