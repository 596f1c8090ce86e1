// TNeoStringGrid: the per-cell hooks every export and import goes through, and the reader of the
// saved texts the writers share.
#include <iterator>

#include "lib/grid/core/NeoGridEditors.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridRoutinesInternal.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/io/NeoGridTextFilesInternal.h"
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

// ---------------------------------------------------------------------------------------------
// The saved texts

TSavedTexts::TSavedTexts(TNeoStringGrid& Grid) : FGrid(Grid), FRow(Grid.RowCursor()) {
  const TNeoStringGrid::TState& s = Grid.St();
  // The displayed text is the stored one unless an event, a number format, links or group counts
  // rewrite it; a program's class may override SaveCell or the routines it reads the cell with.
  const bool displayTextIsStored = !s.FSaveVirtCells || (!Grid.OnGetFloatFormat && !Grid.OnGetDisplText &&
                                                         !Grid.OnGetDisplWideText && !s.FURLShowInText &&
                                                         !Grid.GetGrouping()->GetShowGroupCount());
  FStoredServe = KeepsOwnRoutines(Grid, {gridroutine::SaveCell, gridroutine::GetFormattedCell, gridroutine::ExportCell,
                                         gridroutine::GetCellType}) &&
                 displayTextIsStored && !Grid.OnSaveCell;
}

void TSavedTexts::SeekRow(Integer ARow) {
  FRowSought = -1;
  if (!FStoredServe || ARow < 0) return;
  // The store may have changed since the last row: its pages are looked up afresh.
  FRow.Reset();
  FRow.Seek(ARow);
  FRowSought = ARow;
  FRowObjects = FRow.HasObjects();
}

StringView TSavedTexts::TextOf(Integer RealCol, Integer ARow) {
  if (FStoredServe) {
    if (ARow == FRowSought) {
      const StringView stored = FRow.Text(RealCol);
      if (StoredServes(stored, FRowObjects ? FRow.Object(RealCol) : nullptr, RealCol, ARow)) return stored;
    } else {
      const StringView stored = FGrid.CellView(RealCol, ARow);
      if (StoredServes(stored, FGrid.GetObjects(RealCol, ARow), RealCol, ARow)) return stored;
    }
  }
  FRowSought = -1;
  FBuffer = FGrid.SaveCell(RealCol, ARow);
  return FBuffer;
}

// A cell without a properties object has no check box and no merge: its stored text, empty or
// not, is what SaveCell gives unless it is markup. One with such an object (Object, the cell's)
// keeps its stored text when that is not empty and neither the displayed text (which a merge maps
// to its base cell) nor a covering merge decides.
bool TSavedTexts::StoredServes(StringView Stored, TObject* Object, Integer RealCol, Integer ARow) {
  const TNeoStringGrid::TState& s = FGrid.St();
  if (Object &&
      (Stored.empty() || s.FSaveVirtCells || (!s.FSaveMergedCells && FGrid.IsMergedNonBaseCell(RealCol, ARow))))
    return false;
  if (MayBeMarkup(Stored)) {
    const Integer kind = DetectCellTextKind(Stored, s.FEnableHTML);
    if (kind == ctkHtml || kind == ctkRichText) return false;
  }
  return true;
}

bool MayBeMarkup(StringView Text) { return Text.starts_with(u"{\\") || FindChar(Text, u'<', 0) != StringView::npos; }

void AppendDecimal(String& Out, Int64 Value) {
  Char digits[24];
  Char* end = digits + std::size(digits);
  Char* p = end;
  // Counted as a negative number: the most negative value has no positive twin.
  Int64 v = Value < 0 ? Value : -Value;
  do {
    *--p = static_cast<Char>(u'0' - v % 10);
    v /= 10;
  } while (v != 0);
  if (Value < 0) *--p = u'-';
  Out.append(p, static_cast<std::size_t>(end - p));
}
