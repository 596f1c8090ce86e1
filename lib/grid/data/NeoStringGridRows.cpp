// TNeoStringGrid: inserting and removing rows, normal and child rows of nodes.
#include "lib/grid/core/NeoStringGrid.h"

// Removes RCount rows from RowIndex on: nothing is removed until rows can be.
void TNeoStringGrid::DeleteRowRange(Integer RowIndex, Integer RCount) {
  (void)RowIndex;
  (void)RCount;
}

// Inserts RCount empty rows before RowIndex: nothing is inserted until rows can be.
void TNeoStringGrid::InsertRows(Integer RowIndex, Integer RCount) {
  (void)RowIndex;
  (void)RCount;
}

// Inserts a row outside any node before ARow: nothing until rows can be inserted.
void TNeoStringGrid::InsertNormalRow(Integer ARow) { (void)ARow; }

// Inserts a child row of the node at ARow at position InsertAt: nothing until nodes exist.
void TNeoStringGrid::InsertChildRow(Integer ARow, Integer InsertAt) {
  (void)ARow;
  (void)InsertAt;
}

// Removes the row ARow outside any node: nothing until rows can be removed.
void TNeoStringGrid::RemoveNormalRow(Integer ARow) { (void)ARow; }

// Removes the child row ARow of its node: nothing until nodes exist.
void TNeoStringGrid::RemoveChildRow(Integer ARow) { (void)ARow; }
