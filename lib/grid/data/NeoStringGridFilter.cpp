// TNeoStringGrid: filtering: the lists of values a column filters on.
#include "lib/grid/core/NeoStringGrid.h"

// Builds the list of distinct values of column ACol to filter on: empty (False) until filtering exists.
bool TNeoStringGrid::BuildFilterList(Integer ACol, bool StopAtFirst, bool IncludeHidden) {
  (void)ACol;
  (void)StopAtFirst;
  (void)IncludeHidden;
  return false;
}

// Nothing is filtered until filtering exists.
void TNeoStringGrid::ApplyFilterEdit(Integer ACol) {
  (void)ACol;
}

// The filter drop-down stays empty until filtering exists.
void TNeoStringGrid::FillFilterDropDown(Integer ACol, Integer ARow) {
  (void)ACol;
  (void)ARow;
}

// Nothing is filtered until filtering exists.
void TNeoStringGrid::FilterPopupClick(TObject* Sender) {
  (void)Sender;
}
