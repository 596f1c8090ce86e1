// Shared cell looks: the process's pool of immutable properties objects shared by many cells.
#include <memory>
#include <vector>

#include "lib/grid/core/NeoSharedCellLookInternal.h"

namespace {

class TSharedCellLook final : public TCellProperties {
  ZELK_CLASS(TSharedCellLook, TCellProperties)
public:
  TSharedCellLook() : TCellProperties(nullptr, -1, -1) {}
  // The same look with the node's collapse flag the other way (nullptr until asked for). A
  // collapsed look is made only as the partner of one that is not, whose spans read as stored.
  TSharedCellLook* Partner = nullptr;
};

bool SameNodeFields(const TCellProperties::TNodeFields& A, const TCellProperties::TNodeFields& B) {
  return A.Span == B.Span && A.SubNodes == B.SubNodes && A.Row == B.Row && A.Collapsed == B.Collapsed;
}

// Equal in every setting; the paint pass's mark on a merged block's base is no part of a look.
bool SameLook(const TCellProperties& A, const TCellProperties& B) {
  return A.GetCellObject() == B.GetCellObject() && A.GetGraphicObject() == B.GetGraphicObject() &&
         A.GetBrushStyle() == B.GetBrushStyle() && A.GetBrushColor() == B.GetBrushColor() &&
         A.GetBrushColorTo() == B.GetBrushColorTo() && A.GetFontSize() == B.GetFontSize() &&
         A.GetFontColor() == B.GetFontColor() && A.GetFontStyle() == B.GetFontStyle() &&
         A.GetCellSpanY() == B.GetCellSpanY() && A.GetCellSpanX() == B.GetCellSpanX() &&
         A.GetBorderWidth() == B.GetBorderWidth() && A.GetBorderColor() == B.GetBorderColor() &&
         A.GetAlignment() == B.GetAlignment() && A.GetVAlignment() == B.GetVAlignment() &&
         A.GetWordWrap() == B.GetWordWrap() &&
         A.GetIsBaseCell() == B.GetIsBaseCell() && A.GetCalcType() == B.GetCalcType() &&
         A.GetCalcObject() == B.GetCalcObject() && A.GetNodeLevel() == B.GetNodeLevel() &&
         A.GetEditor() == B.GetEditor() && A.GetFontName() == B.GetFontName() &&
         A.GetReadOnly() == B.GetReadOnly() && A.GetGradientDirection() == B.GetGradientDirection() &&
         A.GetControl() == B.GetControl() && A.GetMergeCollaps() == B.GetMergeCollaps() &&
         SameNodeFields(A.GetNodeFields(), B.GetNodeFields());
}

// Never destroyed: a grid freed late at exit may still let go of one.
std::vector<TSharedCellLook*>& Pool() {
  static auto* pool = new std::vector<TSharedCellLook*>;
  return *pool;
}

}  // namespace

bool IsSharedCellLook(const TObject* Object) { return Object && Object->ClassType() == TSharedCellLook::StaticClass(); }

bool CanShareCellLook(const TCellProperties& Look) {
  return Look.GetCellObject() == 0 && !Look.GetCalcObject() && !Look.GetControl() && !Look.GetMergeCollaps();
}

TCellProperties* SharedCellLook(const TCellProperties& Look) {
  for (TSharedCellLook* shared : Pool())
    if (SameLook(*shared, Look)) return shared;
  auto shared = std::make_unique<TSharedCellLook>();
  CopyCellLook(Look, *shared);
  shared->SetPaintID(0);
  Pool().push_back(shared.get());
  return shared.release();
}

TCellProperties* SharedCellLookCollapsed(TObject* Shared, bool Collapsed) {
  auto* shared = static_cast<TSharedCellLook*>(Shared);
  if (shared->GetMergeCollaps() == Collapsed) return shared;
  if (!shared->Partner) {
    auto partner = std::make_unique<TSharedCellLook>();
    CopyCellLook(*shared, *partner);
    partner->SetMergeCollaps(Collapsed);
    partner->Partner = shared;
    shared->Partner = partner.get();
    Pool().push_back(partner.release());
  }
  return shared->Partner;
}

void CopyCellLook(const TCellProperties& From, TCellProperties& To) {
  // A collapsed shared look hides its vertical span: it is read from the partner that shows it.
  if (IsSharedCellLook(&From) && From.GetMergeCollaps()) {
    CopyCellLook(*static_cast<const TSharedCellLook&>(From).Partner, To);
    To.SetMergeCollaps(true);
    return;
  }
  To.SetCellObject(From.GetCellObject());
  To.SetGraphicObject(From.GetGraphicObject());
  To.SetBrushStyle(From.GetBrushStyle());
  To.SetBrushColor(From.GetBrushColor());
  To.SetBrushColorTo(From.GetBrushColorTo());
  To.SetFontSize(From.GetFontSize());
  To.SetFontColor(From.GetFontColor());
  To.SetFontStyle(From.GetFontStyle());
  To.SetCellSpanY(From.GetCellSpanY());
  To.SetCellSpanX(From.GetCellSpanX());
  To.SetBorderWidth(From.GetBorderWidth());
  To.SetBorderColor(From.GetBorderColor());
  To.SetAlignment(From.GetAlignment());
  To.SetVAlignment(From.GetVAlignment());
  To.SetPaintID(From.GetPaintID());
  To.SetWordWrap(From.GetWordWrap());
  To.SetIsBaseCell(From.GetIsBaseCell());
  To.SetCalcType(From.GetCalcType());
  To.SetCalcObject(From.GetCalcObject());
  To.SetNodeLevel(From.GetNodeLevel());
  To.SetEditor(From.GetEditor());
  To.SetFontName(From.GetFontName());
  To.SetReadOnly(From.GetReadOnly());
  To.SetGradientDirection(From.GetGradientDirection());
  To.SetControl(From.GetControl());
  To.SetMergeCollaps(From.GetMergeCollaps());
  To.SetNodeFields(From.GetNodeFields());
}
