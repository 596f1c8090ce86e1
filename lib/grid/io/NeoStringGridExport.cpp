// TNeoStringGrid: the per-cell hooks every export and import goes through.
#include "lib/grid/core/NeoGridEditors.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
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
  String text = St().FSaveVirtCells ? GetFormattedCell(ACol, ARow) : GetGridCell(ACol, ARow);
  if (!St().FSaveMergedCells && IsMergedNonBaseCell(ACol, ARow)) text.clear();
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
  switch (DetectCellTextKind(text, St().FEnableHTML)) {
    case ctkHtml:
      if (!St().FSaveWithHTML) text = HtmlToPlainText(text);
      break;
    case ctkRichText:
      if (St().FSaveWithRTF) {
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
