/*
 * Lets columns and items of a dropdown be copied setting by setting and gives safe lookup of an
 * item's text by column. Each object holds its own font or string list, so copying transfers
 * contents and never shares the object.
 */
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
  // Copies the font's contents, so both columns keep separate TFont objects.
  FFont->Assign(s->FFont.get());
  FEllipsis = s->FEllipsis;
}

// A change of the strings is a change of the item: the owning dropdown's lookup list follows it.
TDropDownItemBase::TDropDownItemBase(TCollection* ACollection)
    : TCollectionItem(ACollection), FText(std::make_unique<TStringList>()) {
  FText->OnChange = [this](TObject*) { Changed(false); };
}

TDropDownItemBase::~TDropDownItemBase() { FText->OnChange = nullptr; }

// With two strings, columns 0 and 1 return text; -1 and 2 return an empty string.
String TDropDownItemBase::ColumnText(Integer Column) const {
  return Column >= 0 && Column < FText->GetCount() ? FText->GetStrings(Column) : String();
}

void TDropDownItemBase::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TDropDownItemBase*>(Source);
  if (!s) {
    TCollectionItem::Assign(Source);
    return;
  }
  // The index goes first because copying the strings can fire Changed, whose listeners then see
  // the new picture too.
  FImageIndex = s->FImageIndex;
  FText->Assign(s->FText.get());
}
