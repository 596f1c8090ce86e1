// TNeoStringGrid: the per-cell hooks every export and import goes through.
#include <typeinfo>

#include "lib/grid/core/NeoGridEditors.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/gridutil/NeoGridUtilText.h"
#include "lib/render/NeoHTMLText.h"

// Hooks for descendants: the exports and imports tell where they are.
void TNeoStringGrid::ExportNotification(TGridExportState State, Integer ARow) {
  (void)State;
  (void)ARow;
}

void TNeoStringGrid::ImportNotification(TGridImportState State, Integer ARow) {
  (void)State;
  (void)ARow;
}

String TNeoStringGrid::SaveCell(Integer ACol, Integer ARow) {
  String text = FSaveVirtCells ? GetFormattedCell(ACol, ARow) : GetGridCell(ACol, ARow);
  if (!FSaveMergedCells && IsMergedNonBaseCell(ACol, ARow)) text.clear();
  const TCellType kind = text.empty() ? GetCellType(ACol, ARow) : ctEmpty;
  if (kind == ctCheckBox || kind == ctTriStateCheckBox) {
    // A tri-state box answers checked only in its checked state: grayed saves the false text.
    bool checked = false;
    GetCheckBoxState(ACol, DisplToRealRow(ARow), checked);
    if (checked)
      DoGetCheckTrue(ACol, ARow, text);
    else
      DoGetCheckFalse(ACol, ARow, text);
  }
  switch (DetectCellTextKind(text, FEnableHTML)) {
    case ctkHtml:
      if (!FSaveWithHTML) text = HtmlToPlainText(text);
      break;
    case ctkRichText:
      if (FSaveWithRTF) {
        std::erase_if(text, [](Char C) { return C == u'\r' || C == u'\n'; });
      } else {
        TNeoRichEdit* rich = GetRichEdit();
        CellToRich(ACol, ARow, rich);
        text = rich->GetPlainTextContent();
      }
      break;
    default: break;
  }
  if (OnSaveCell) OnSaveCell(this, ACol, ARow, text);
  return text;
}

// The stored text serves as it is when SaveCell would return it unchanged: SaveCell is the grid's
// own (a descendant may override it), no hook or switch rewrites the text, and the text is no
// markup or rich text. Everything else, empty cells included (check boxes), goes through SaveCell.
StringView TNeoStringGrid::SaveCellView(Integer ACol, Integer ARow, String& Scratch) {
  if (typeid(*this) == typeid(TNeoStringGrid) && !FSaveVirtCells && !OnSaveCell) {
    const StringView text = CellView(ACol, ARow);
    if (!text.empty() && (FSaveMergedCells || !IsMergedNonBaseCell(ACol, ARow))) {
      const Integer kind = DetectCellTextKind(text, FEnableHTML);
      if (kind != ctkHtml && kind != ctkRichText) return text;
    }
  }
  Scratch = SaveCell(ACol, ARow);
  return Scratch;
}
