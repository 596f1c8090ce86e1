#pragma once
// Shared cell looks: one properties object that many cells hold in place of a properties object
// each (the header and summary rows of a million groups look alike). A shared look never changes
// and belongs to no cell and no grid: TBaseGrid::GetCellProperties, the one way to a cell's
// properties for writing, gives the cell its own copy first, and freeing a cell's properties only
// lets go of a shared look. Shared looks live for the process; there are as many as distinct looks.
#include "lib/grid/core/NeoBaseGrid.h"

// True for a shared look (a cell that holds one holds no properties of its own).
bool IsSharedCellLook(const TObject* Object);

// Whether Look may be shared: no user object, calculation object or control, not part of a
// merge and not collapsed with a node; its graphic (if any) one that no cell frees.
bool CanShareCellLook(const TCellProperties& Look);

// The shared look equal to Look in every setting (CanShareCellLook(Look) must hold).
TCellProperties* SharedCellLook(const TCellProperties& Look);

// Copies every setting of From to To but the owner cell; From neither merged nor collapsed (its
// spans read as they are stored).
void CopyCellLook(const TCellProperties& From, TCellProperties& To);
