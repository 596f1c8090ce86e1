#pragma once
// The mark of a node that no caller has taken the graphic of: one cell graphic of kind ctNode that
// the node cell of every such node holds, its state (span, sub-node count, the row it was made on,
// contracted or not) kept in the cell's properties, so that a million group headers do not make a
// million graphics. Its other settings are every new node's (the glyph before the text, centred,
// CellVar -1). It is never changed and never freed with a cell (its class is not TCellGraphic
// itself, and FreeCellGraphic leaves it): the string grid gives the cell a graphic of its own,
// holding the node's state, whenever a caller asks for the cell's graphic to use.
class TCellGraphic;

TCellGraphic* NodeMark();
