#pragma once
// TCellNode: how the grid's nodes look and where they sit (the grid's published CellNode). The
// grid is its owner: the repainting setters repaint it, and the node column cannot change while
// the grid has nodes, but follows the nodes when columns move, come or go before them.
#include <memory>

#include "lib/grid/core/NeoStringGrid.h"

class TCellNode : public TPersistent {
  ZELK_CLASS(TCellNode, TPersistent)
public:
  explicit TCellNode(TNeoStringGrid* AOwner = nullptr);
  ~TCellNode() override;
  // From another TCellNode every property, the glyphs by bitmap copy; any other source is ignored.
  void Assign(TPersistent* Source) override;
  TPersistent* GetOwner() const override;

  NEO_PLAIN_PROPERTY(TColor, Color, 0xC0C0C0)
  // Expanding a node first contracts every other expanded node.
  NEO_PLAIN_PROPERTY(bool, ExpandOne, false)
  NEO_PLAIN_PROPERTY(TColor, NodeColor, 0)
  TNodeType GetNodeType() const { return FNodeType; }
  void SetNodeType(TNodeType Value);
  // A real column. Exception "Cannot change node column when grid has nodes" while it has some.
  Integer GetNodeColumn() const { return FNodeColumn; }
  void SetNodeColumn(Integer Value);
  // A column move, insert or removal took the node column's cells to the real column Column: while
  // the grid has nodes the node column follows them there, so that its rows stay nodes.
  void FollowNodesTo(Integer Column);
  // Pixels per level.
  Integer GetNodeIndent() const { return FNodeIndent; }
  void SetNodeIndent(Integer Value);
  TBitmap* GetExpandGlyph() const { return FExpandGlyph.get(); }
  void SetExpandGlyph(TBitmap* Value) { FExpandGlyph->Assign(Value); }
  TBitmap* GetContractGlyph() const { return FContractGlyph.get(); }
  void SetContractGlyph(TBitmap* Value) { FContractGlyph->Assign(Value); }
  bool GetShowTree() const { return FShowTree; }
  void SetShowTree(bool Value);
  bool GetShowTreeFull() const { return FShowTreeFull; }
  void SetShowTreeFull(bool Value);
  TColor GetTreeColor() const { return FTreeColor; }
  void SetTreeColor(TColor Value);

private:
  template <class T> void SetAndRepaint(T& Field, T Value);

  TNeoStringGrid* FGrid;
  TNodeType FNodeType = cnXP;
  Integer FNodeColumn = 0;
  Integer FNodeIndent = 12;
  std::unique_ptr<TBitmap> FExpandGlyph;
  std::unique_ptr<TBitmap> FContractGlyph;
  bool FShowTree = true;
  bool FShowTreeFull = true;
  TColor FTreeColor = 0x808080;
};
