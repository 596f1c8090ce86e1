#include "lib/dropdown/NeoDropDownColumn.h"

ZELK_ENUM_INFO(NeoDropDownColumn::TColumnType, NeoDropDownColumn::ctText, NeoDropDownColumn::ctImage)

TDropDownColumnBase::TDropDownColumnBase(TCollection* ACollection)
    : TCollectionItem(ACollection), FFont(std::make_unique<TFont>()) {}

TDropDownColumnBase::~TDropDownColumnBase() = default;

void TDropDownColumnBase::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TDropDownColumnBase*>(Source);
  if (!s) {
    TCollectionItem::Assign(Source);
    return;
  }
  FWordwrap = s->FWordwrap;
  FWidth = s->FWidth;
  FAutoSize = s->FAutoSize;
  FHeader = s->FHeader;
  FAlignment = s->FAlignment;
  FColor = s->FColor;
  FColumnType = s->FColumnType;
  FFont->Assign(s->FFont.get());
  FEllipsis = s->FEllipsis;
}
