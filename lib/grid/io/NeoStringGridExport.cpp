// TNeoStringGrid: exports.
#include "lib/grid/core/NeoStringGrid.h"

// No export tells its progress until exports exist.
void TNeoStringGrid::ExportNotification(TGridExportState State, Integer ARow) {
  (void)State;
  (void)ARow;
}
