#pragma once
// A grid for the check-box tests whose hidden rows, nodes, grouping, narrow-down and virtual check
// boxes are scripted as the data folder keeps them: a hidden row leaves the grid, its texts and
// properties objects (with their graphics) held in a store of its own, and the row maps skip it.
#include <map>
#include <set>
#include <vector>

#include "lib/grid/cells/testsupport/CellObjectTestSupport.h"

class TCheckProbe : public TCellObjectGrid {
public:
  explicit TCheckProbe(TComponent* AOwner) : TCellObjectGrid(AOwner) {
    FVirtual.SetCellType(ctVirtCheckBox);
  }
  ~TCheckProbe() override {
    for (auto& [row, cells] : FStore)
      for (THiddenCell& cell : cells) FreeStored(cell.Object);
  }

  // Takes real row Real out of the grid into the store (rows hidden in any order).
  void HideRealRow(Integer Real) {
    const Integer shown = RealToDisplRow(Real);
    std::vector<THiddenCell>& cells = FStore[Real];
    for (Integer c = 0; c < GetAllColCount(); ++c) {
      cells.push_back({GetGridCell(c, shown), GetObjects(c, shown)});
      SetObjects(c, shown, nullptr);
      SetGridCell(c, shown, String());
    }
    DeleteRow(shown);
  }

  Integer NumHiddenRows() override { return static_cast<Integer>(FStore.size()); }
  bool IsHiddenRow(Integer RowIndex) override { return FStore.count(RowIndex) > 0; }
  Integer DisplToRealRow(Integer ARow) override {
    Integer real = ARow;
    for (const auto& [hidden, cells] : FStore)
      if (hidden <= real) ++real;
    return real;
  }
  Integer RealToDisplRow(Integer ARow) override {
    Integer before = 0;
    for (const auto& [hidden, cells] : FStore)
      if (hidden < ARow) ++before;
    return ARow - before;
  }
  TObject* GetRealRowObject(Integer ACol, Integer ARow) override {
    if (THiddenCell* cell = Stored(ACol, ARow)) return cell->Object;
    return TCellObjectGrid::GetRealRowObject(ACol, ARow);
  }
  String GetCellsEx(Integer ACol, Integer ARow) override {
    if (THiddenCell* cell = Stored(ACol, ARow)) return cell->Text;
    return TCellObjectGrid::GetCellsEx(ACol, ARow);
  }
  void SetCellsEx(Integer ACol, Integer ARow, const String& Value) override {
    if (THiddenCell* cell = Stored(ACol, ARow))
      cell->Text = Value;
    else
      TCellObjectGrid::SetCellsEx(ACol, ARow, Value);
  }

  // Nodes by display row: the rows each spans (itself included) and whether it is contracted.
  bool IsNode(Integer ARow) override { return Spans.count(ARow) > 0; }
  Integer GetNodeSpan(Integer ARow) override { return IsNode(ARow) ? Spans[ARow] : -1; }
  bool GetNodeState(Integer ARow) override { return Contracted.count(ARow) > 0; }
  Integer GetParentRow(Integer ARow) override {
    for (const auto& [node, span] : Spans)
      if (ARow > node && ARow < node + span) return node;
    return -1;
  }
  Integer GetGroupColumn() override { return GroupColumn; }
  bool IsNarrowedDown() override { return Narrowed; }

  // Every normal row of column VirtualCol shows the grid's one virtual check box.
  TCellGraphic* GetCellGraphic(Integer ACol, Integer ARow) override {
    if (ACol == VirtualCol && ARow >= GetFixedRows()) return &FVirtual;
    return TCellObjectGrid::GetCellGraphic(ACol, ARow);
  }
  TCellType GetCellType(Integer ACol, Integer ARow) override {
    if (ACol == VirtualCol && ARow >= GetFixedRows()) return ctVirtCheckBox;
    return TCellObjectGrid::GetCellType(ACol, ARow);
  }
  TCellGraphic* VirtualGraphic() { return &FVirtual; }

  std::map<Integer, Integer> Spans;
  std::set<Integer> Contracted;
  Integer GroupColumn = -1;
  bool Narrowed = false;
  Integer VirtualCol = -1;

private:
  struct THiddenCell {
    String Text;
    TObject* Object;
  };
  THiddenCell* Stored(Integer ACol, Integer ARow) {
    auto it = FStore.find(ARow);
    if (it == FStore.end() || ACol < 0 || ACol >= static_cast<Integer>(it->second.size()))
      return nullptr;
    return &it->second[ACol];
  }
  // As the grid frees a cell's properties: with the graphic when it is the grid's own.
  static void FreeStored(TObject* Object) {
    auto* props = dynamic_cast<TCellProperties*>(Object);
    if (!props) return;
    TObject* graphic = props->GetGraphicObject();
    if (graphic && graphic->ClassName() == u"TCellGraphic") delete graphic;
    delete props;
  }

  std::map<Integer, std::vector<THiddenCell>> FStore;
  TCellGraphic FVirtual;
};
