// TCellNode: the node settings of the grid.
#include "lib/grid/data/NeoCellNode.h"

#include "lib/grid/core/NeoOptionGroup.h"
#include "lib/grid/core/NeoStringGrid.h"

// Holds the settings for drawing a grid's nodes and ties them to that grid. The setters of node
// type, indent and tree lines go through SetAndRepaint, which invalidates the grid. The node
// column is guarded instead: while the grid has nodes, it moves only through FollowNodesTo. Assign
// copies through the setters, so the guard holds there too.
TCellNode::TCellNode(TNeoStringGrid* AOwner)
    : FGrid(AOwner), FExpandGlyph(std::make_unique<TBitmap>()), FContractGlyph(std::make_unique<TBitmap>()) {}

TCellNode::~TCellNode() = default;

TPersistent* TCellNode::GetOwner() const { return FGrid; }

template <class T> void TCellNode::SetAndRepaint(T& Field, T Value) {
  SetChanged(Field, Value, [this] {
    if (FGrid) FGrid->Invalidate();
  });
}

void TCellNode::SetNodeType(TNodeType Value) { SetAndRepaint(FNodeType, Value); }
void TCellNode::SetNodeIndent(Integer Value) { SetAndRepaint(FNodeIndent, Value); }
void TCellNode::SetShowTree(bool Value) { SetAndRepaint(FShowTree, Value); }
void TCellNode::SetShowTreeFull(bool Value) { SetAndRepaint(FShowTreeFull, Value); }
void TCellNode::SetTreeColor(TColor Value) { SetAndRepaint(FTreeColor, Value); }

void TCellNode::SetNodeColumn(Integer Value) {
  // Tested before the guard, so setting the present column again passes even while nodes exist.
  if (Value == FNodeColumn) return;
  if (FGrid && FGrid->HasNodes()) throw Exception(u"Cannot change node column when grid has nodes");
  FNodeColumn = Value;
}

void TCellNode::FollowNodesTo(Integer Column) {
  // Writes the field directly, since SetNodeColumn would throw in just the case handled here.
  if (FGrid && FGrid->HasNodes()) FNodeColumn = Column;
}

void TCellNode::Assign(TPersistent* Source) {
  auto* other = dynamic_cast<TCellNode*>(Source);
  if (!other) return;
  SetColor(other->GetColor());
  SetExpandOne(other->GetExpandOne());
  SetNodeType(other->GetNodeType());
  SetNodeColor(other->GetNodeColor());
  // Throws if the columns differ while this grid has nodes; the four properties above are then
  // already copied, those below not.
  SetNodeColumn(other->GetNodeColumn());
  SetNodeIndent(other->GetNodeIndent());
  SetExpandGlyph(other->GetExpandGlyph());
  SetContractGlyph(other->GetContractGlyph());
  SetShowTree(other->GetShowTree());
  SetShowTreeFull(other->GetShowTreeFull());
  SetTreeColor(other->GetTreeColor());
}
