#pragma once
// The column description of the column dropdowns (the multi-column list and the grid dropdown):
// header, width, alignment, colour, font and how the text and pictures show; and their item, an
// image index with one string per column. Each dropdown's unit declares its own column and item
// classes on these bases, and its column and item collections on the typed collection below.
#include <memory>

#include "platform/rtl/Classes.h"
#include "platform/rtl/TypInfo.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/GraphicsRtti.h"

namespace NeoDropDownColumn {
enum TColumnType { ctText, ctImage };
}  // namespace NeoDropDownColumn

ZELK_DECLARE_ENUM_INFO(NeoDropDownColumn::TColumnType)

class TDropDownColumnBase : public TCollectionItem {
  ZELK_CLASS(TDropDownColumnBase, TCollectionItem)
public:
  using TColumnType = NeoDropDownColumn::TColumnType;

  explicit TDropDownColumnBase(TCollection* ACollection);
  ~TDropDownColumnBase() override;

  bool GetWordwrap() const { return FWordwrap; }
  void SetWordwrap(bool Value) { FWordwrap = Value; }
  Integer GetWidth() const { return FWidth; }
  void SetWidth(Integer Value) { FWidth = Value; }
  bool GetAutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value) { FAutoSize = Value; }
  const String& GetHeader() const { return FHeader; }
  void SetHeader(const String& Value) { FHeader = Value; }
  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value) { FAlignment = Value; }
  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  TColumnType GetColumnType() const { return FColumnType; }
  void SetColumnType(TColumnType Value) { FColumnType = Value; }
  TFont* GetFont() const { return FFont.get(); }
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  bool GetEllipsis() const { return FEllipsis; }
  void SetEllipsis(bool Value) { FEllipsis = Value; }

  // Copies the nine settings from another column; other sources go to the inherited Assign.
  void Assign(TPersistent* Source) override;

private:
  bool FWordwrap = false;
  Integer FWidth = 80;
  bool FAutoSize = false;
  String FHeader;
  TAlignment FAlignment = taLeftJustify;
  TColor FColor = static_cast<TColor>(0xFFFFFF);
  TColumnType FColumnType = NeoDropDownColumn::ctText;
  std::unique_ptr<TFont> FFont;
  bool FEllipsis = false;
};

class TDropDownItemBase : public TCollectionItem {
  ZELK_CLASS(TDropDownItemBase, TCollectionItem)
public:
  // Every change of the strings is a change of the item.
  explicit TDropDownItemBase(TCollection* ACollection);
  ~TDropDownItemBase() override;

  Integer GetImageIndex() const { return FImageIndex; }
  void SetImageIndex(Integer Value) { FImageIndex = Value; }
  // One string per column.
  TStringList* GetText() const { return FText.get(); }
  void SetText(TStringList* Value) { FText->Assign(Value); }
  // The string of Column; empty when the item has fewer strings.
  String ColumnText(Integer Column) const;

  // Copies the image index and the strings from another item; other sources go to the inherited
  // Assign.
  void Assign(TPersistent* Source) override;

private:
  Integer FImageIndex = -1;
  std::unique_ptr<TStringList> FText;
};

// The typed collection of a column dropdown's columns or items (TItem), owned by the dropdown.
template <class TItem> class TDropDownCollection : public TOwnedCollection {
public:
  TDropDownCollection(TPersistent* AOwner, TClass ItemClass) : TOwnedCollection(AOwner, ItemClass) {}
  TItem* Add() { return static_cast<TItem*>(TCollection::Add()); }
  TItem* Insert(Integer Index) { return static_cast<TItem*>(TCollection::Insert(Index)); }
  TItem* GetItems(Integer Index) const { return static_cast<TItem*>(GetItem(Index)); }
  void SetItems(Integer Index, TItem* Value) { SetItem(Index, Value); }
  // Declared for the form designer; nothing fires it.
  TNotifyEvent OnChange;
};

// Publishes the settings of a column on the column class C (once per class), all but Alignment,
// whose type information this layer does not have; the publisher is returned for more.
template <class C> auto PublishDropDownColumn() {
  RegisterGraphicsRtti();
  auto p = Publish<C>();
  p.Property(u"Wordwrap", &C::GetWordwrap, &C::SetWordwrap).Default(false)
      .Property(u"Width", &C::GetWidth, &C::SetWidth).Default(80)
      .Property(u"AutoSize", &C::GetAutoSize, &C::SetAutoSize).Default(false)
      .Property(u"Header", &C::GetHeader, &C::SetHeader)
      .Property(u"Color", &C::GetColor, &C::SetColor).Type(u"TColor").Default(static_cast<TColor>(0xFFFFFF))
      .Property(u"ColumnType", &C::GetColumnType, &C::SetColumnType).Default(NeoDropDownColumn::ctText)
      .Property(u"Font", &C::GetFont, &C::SetFont)
      .Property(u"Ellipsis", &C::GetEllipsis, &C::SetEllipsis).Default(false);
  return p;
}
