// TNeoStringGrid: the core of the cell objects. A cell's graphic lives in the graphic slot of its
// properties object; these routines attach, find, test and remove it, and keep the shared graphic
// of the row check boxes that column 0 shows under HotmailRowSelect.
#include "lib/grid/cells/NeoCellGraphic.h"
#include "lib/grid/cells/NeoNodeMarkInternal.h"
#include "lib/grid/cells/NeoSummaryMarkInternal.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"

namespace {

// Kinds whose graphic is shared by many cells: no cell frees one.
bool IsSharedKind(TCellType Kind) { return Kind == ctVirtCheckBox || Kind == ctRowCheckBox; }

class TSummaryMark final : public TCellGraphic {
  ZELK_CLASS(TSummaryMark, TCellGraphic)
public:
  TSummaryMark() { SetCellType(ctSummary); }
};

class TNodeMark final : public TCellGraphic {
  ZELK_CLASS(TNodeMark, TCellGraphic)
public:
  TNodeMark() {
    SetCellType(ctNode);
    SetCellHAlign(haBeforeText);
    SetCellVAlign(vaCenter);
    SetCellVar(Variant(-1));
  }
};

}  // namespace

TCellGraphic* SummaryMark() {
  // Never destroyed: a grid freed late at exit may still let go of it.
  static TCellGraphic* const mark = new TSummaryMark;
  return mark;
}

TCellGraphic* NodeMark() {
  // Never destroyed, as the summary mark.
  static TCellGraphic* const mark = new TNodeMark;
  return mark;
}

TCellGraphic* TNeoStringGrid::TState::HeldCellGraphic(Integer ACol, Integer ARow) {
  if (ACol < 0 || ARow < 0) return nullptr;
  return dynamic_cast<TCellGraphic*>(Grid->GetGraphicObjectEx(ACol, ARow));
}

TCellGraphic* TNeoStringGrid::TState::OwnCellGraphic(Integer ACol, Integer ARow) {
  return OwnedGraphic(ACol, ARow, HeldCellGraphic(ACol, ARow));
}

namespace {

// A node's graphic as a new node's is made (every field a new node sets, in the same order), with
// the node's state.
void FillNodeGraphic(TCellGraphic& Graphic, const TCellProperties::TNodeFields& Node) {
  Graphic.SetCellType(ctNode);
  Graphic.SetCellAngle(Node.Row);
  Graphic.SetCellBoolean(Node.Collapsed);
  Graphic.SetCellIndex(Node.Span);
  Graphic.SetCellHAlign(haBeforeText);
  Graphic.SetCellVAlign(vaCenter);
  Graphic.SetCellErrFrom(Node.SubNodes);
  Graphic.SetCellVar(Variant(-1));
}

}  // namespace

TCellGraphic* TNeoStringGrid::TState::OwnedGraphic(Integer ACol, Integer ARow, TCellGraphic* Held) {
  if (Held != NodeMark()) return Held;
  TCellProperties* props = Grid->GetCellProperties(ACol, ARow);
  auto graphic = std::make_unique<TCellGraphic>();
  FillNodeGraphic(*graphic, props->GetNodeFields());
  props->SetNodeFields({});
  props->SetGraphicObject(graphic.get());
  return graphic.release();
}

TCellGraphic* TNeoStringGrid::TState::CellGraphicToRead(Integer ACol, Integer ARow) {
  const bool rowCheck = ACol == 0 && FMouseActions->GetHotmailRowSelect();
  if (rowCheck || HeldCellGraphic(ACol, ARow) != NodeMark()) return Grid->GetCellGraphic(ACol, ARow);
  FNodeView = std::make_shared<TCellGraphic>();
  FillNodeGraphic(*FNodeView, Grid->CellNodeFields(ACol, ARow));
  return FNodeView.get();
}

TCellGraphic* TNeoStringGrid::TState::BaseGraphicForKind(Integer ACol, Integer ARow) {
  if (ACol < 0 || ARow < 0) return nullptr;
  const TPoint b = Grid->BaseCell(ACol, ARow);
  const bool rowCheck = b.x == 0 && FMouseActions->GetHotmailRowSelect();
  if (!rowCheck && HeldCellGraphic(b.x, b.y) == NodeMark()) return NodeMark();
  return Grid->GetCellGraphic(b.x, b.y);
}

bool TNeoStringGrid::TState::IsCellAddress(Integer ACol, Integer ARow) {
  return ACol >= 0 && ARow >= 0 && ACol < Grid->GetAllColCount() && ARow < Grid->GetAllRowCount();
}

TCellGraphic* TNeoStringGrid::TState::RowCheckGraphic() {
  if (!FRowCheckGraphic) FRowCheckGraphic = std::make_shared<TCellGraphic>();
  return FRowCheckGraphic.get();
}

TCellGraphic* TNeoStringGrid::GetCellGraphic(Integer ACol, Integer ARow) {
  if (ACol < 0 || ARow < 0) return nullptr;
  TObject* slot = GetGraphicObjectEx(ACol, ARow);
  auto* own = dynamic_cast<TCellGraphic*>(slot);
  if (slot && !own) return nullptr;
  if (ACol != 0 || !St().FMouseActions->GetHotmailRowSelect()) return St().OwnedGraphic(ACol, ARow, own);
  TCellGraphic* shared = St().RowCheckGraphic();
  shared->SetCellType(ctRowCheckBox);
  if (ARow == 0) {
    Integer selected = GetRowSelectCount();
    Integer rows = GetRowCount() - GetFixedRows();
    shared->SetCellAngle(selected > 0 && selected < rows ? 1 : 0);
    shared->SetCellBoolean(selected >= rows);
  } else {
    shared->SetCellAngle(0);
    shared->SetCellBoolean(GetRowSelect(DisplToRealRow(ARow)));
  }
  shared->SetCellTransparent(GetControlLook()->GetControlStyle() == csFlat);
  return shared;
}

TCellType TNeoStringGrid::GetCellType(Integer ACol, Integer ARow) {
  if (ACol < 0 || ARow < 0) return ctEmpty;
  TObject* slot = GetGraphicObjectEx(ACol, ARow);
  if (slot && !dynamic_cast<TCellGraphic*>(slot)) return ctEmpty;
  if (ACol == 0 && St().FMouseActions->GetHotmailRowSelect()) return ctRowCheckBox;
  return slot ? static_cast<TCellGraphic*>(slot)->GetCellType() : ctEmpty;
}

bool TNeoStringGrid::GetCellEmpty(Integer ACol, Integer ARow) {
  const TCellGraphic* g = St().HeldCellGraphic(ACol, ARow);
  return !g || (g->GetCellType() == ctNone && g->GetCellComment().empty());
}

TCellGraphic* TNeoStringGrid::TState::BaseCellGraphic(Integer ACol, Integer ARow) {
  if (ACol < 0 || ARow < 0) return nullptr;
  TPoint b = Grid->BaseCell(ACol, ARow);
  return Grid->GetCellGraphic(b.x, b.y);
}

bool TNeoStringGrid::HasCellTypeIn(Integer ACol, Integer ARow, TCellTypes Kinds) {
  const TCellGraphic* g = St().BaseGraphicForKind(ACol, ARow);
  return g && Kinds.Contains(g->GetCellType());
}

TCellGraphic* TNeoStringGrid::TState::CellGraphicOfType(Integer ACol, Integer ARow, TCellType T) {
  TCellGraphic* g = Grid->GetCellGraphic(ACol, ARow);
  return g && g->GetCellType() == T ? g : nullptr;
}

void TNeoStringGrid::TState::FreeCellGraphic(TCellGraphic* Graphic) {
  if (!Graphic || IsSharedKind(Graphic->GetCellType()) || Graphic == FRowCheckGraphic.get() || Graphic == SummaryMark() ||
      Graphic == NodeMark())
    return;
  if (Graphic->GetCellCreated()) {
    FImageIds.erase(Graphic->GetCellBitmap());
    FImageIds.erase(Graphic->GetCellIcon());
  }
  delete Graphic;
}

// The cell's own graphic is read from the slot: the shared row check box that GetCellGraphic may
// answer in column 0 stands for it but is not it, and is never freed. A node holding the node mark
// gets its graphic first, so that whatever reads the cell meanwhile finds the node as it was.
void TNeoStringGrid::TState::PlaceCellGraphic(Integer ACol, Integer ARow, TCellGraphic* Graphic) {
  TCellGraphic* old = OwnCellGraphic(ACol, ARow);
  if (Grid->GetGridCell(ACol, ARow).empty()) {
    // The store keeps objects only on cells that exist; the blank goes to this cell alone (not
    // to the base cell of its merged block).
    Grid->SetGridCell(ACol, ARow, u" ");
    Grid->SetGraphicObjectEx(ACol, ARow, Graphic);
    Grid->SetGridCell(ACol, ARow, String());
  } else {
    Grid->SetGraphicObjectEx(ACol, ARow, Graphic);
  }
  FreeCellGraphic(old);
  if (Grid->NumHiddenColumns() > 0 && Grid->RealToDisplCol(ACol) != ACol)
    Grid->RepaintCell(Grid->RealToDisplCol(ACol), ARow);
}

TCellGraphic* TNeoStringGrid::CreateCellGraphic(Integer ACol, Integer ARow) {
  if (!St().IsCellAddress(ACol, ARow)) return nullptr;
  auto graphic = std::make_unique<TCellGraphic>();
  St().PlaceCellGraphic(ACol, ARow, graphic.get());
  return graphic.release();
}

bool TNeoStringGrid::RemoveCellGraphic(Integer ACol, Integer ARow) {
  // As PlaceCellGraphic: a node holding the node mark gets its graphic first.
  TCellGraphic* own = St().OwnCellGraphic(ACol, ARow);
  if (!own) return false;
  SetGraphicObjectEx(ACol, ARow, nullptr);
  St().FreeCellGraphic(own);
  if (!GetComponentState().Contains(csDestroying)) RepaintCell(ACol, ARow);
  return true;
}

bool TNeoStringGrid::RemoveCellGraphicOfType(Integer ACol, Integer ARow, TCellType T) {
  return GetCellType(ACol, ARow) == T && RemoveCellGraphic(ACol, ARow);
}

bool TNeoStringGrid::IsControlCell(Integer ACol, Integer ARow) {
  if (ACol < 0 || ARow < 0) return false;
  static constexpr TCellTypes controls{ctCheckBox,     ctDataCheckBox, ctRadio, ctVirtCheckBox, ctRowCheckBox,
                                       ctRadioButton, ctTriStateCheckBox};
  static constexpr TCellTypes buttons{ctButton, ctBitButton, ctVirtButton};
  if (HasCellTypeIn(ACol, ARow, controls)) return true;
  return HasCellTypeIn(ACol, ARow, buttons) && !St().FNavigation->GetAllowEditButtonCells();
}

bool TNeoStringGrid::HasDataGraphic(Integer ACol, Integer ARow) {
  return HasCellTypeIn(ACol, ARow, {ctDataCheckBox, ctDataImage, ctVirtCheckBox, ctRowCheckBox});
}

Integer TNeoStringGrid::GetCellImageIdx(Integer ACol, Integer ARow) {
  TCellGraphic* g = GetCellGraphic(ACol, ARow);
  if (!g) return -1;
  const TObject* held = nullptr;
  switch (g->GetCellType()) {
    case ctImageList: return g->GetCellIndex();
    case ctBitmap: held = g->GetCellBitmap(); break;
    case ctIcon: held = g->GetCellIcon(); break;
    default: return -1;
  }
  if (!held) return -1;
  auto [it, added] = St().FImageIds.try_emplace(held, St().FLastImageId + 1);
  if (added) ++St().FLastImageId;
  return it->second;
}
