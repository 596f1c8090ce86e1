#pragma once
// Shared cell looks: one properties object that many cells hold in place of a properties object
// each (the header and summary rows of a million groups look alike). A shared look never changes
// and belongs to no cell and no grid: TBaseGrid::GetCellProperties, the one way to a cell's
// properties for writing, gives the cell its own copy first, and freeing a cell's properties only
// lets go of a shared look. Shared looks live for the process; there are as many as distinct looks.
#include "lib/grid/core/NeoBaseGrid.h"

// True for a shared look (a cell that holds one holds no properties of its own).
bool IsSharedCellLook(const TObject* Object);

// Whether Look may be shared: no user object, calculation object or control, and not collapsed
// with a node; its graphic (if any) must be one that no cell frees. A merged cell's look may be
// shared: its spans are offsets within its row's block, alike in every row.
bool CanShareCellLook(const TCellProperties& Look);

// The shared look equal to Look in every setting (CanShareCellLook(Look) must hold).
TCellProperties* SharedCellLook(const TCellProperties& Look);

// The shared look Shared with the node's collapse flag (MergeCollaps) set to Collapsed: a node
// contracting or expanding swaps its row's shared looks rather than copying them.
TCellProperties* SharedCellLookCollapsed(TObject* Shared, bool Collapsed);

// Copies every setting of From to To but the owner cell. From is a shared look, or a look not
// collapsed (a collapsed one's vertical span does not read as stored).
void CopyCellLook(const TCellProperties& From, TCellProperties& To);
