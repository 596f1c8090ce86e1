#pragma once
// Variant: a value of one of a few kinds that a field may hold by turns: unassigned (the state of a
// new variant), Boolean, Integer, Double or String.
#include <variant>

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/System.h"

enum TVariantKind { varEmpty, varBoolean, varInteger, varDouble, varString };

class Variant {
public:
  Variant() = default;
  Variant(bool Value) : FValue(Value) {}
  Variant(Integer Value) : FValue(Value) {}
  Variant(Double Value) : FValue(Value) {}
  Variant(String Value) : FValue(std::move(Value)) {}
  Variant(const Char* Value) : FValue(String(Value)) {}

  TVariantKind Kind() const { return static_cast<TVariantKind>(FValue.index()); }
  bool IsEmpty() const { return Kind() == varEmpty; }
  void Clear() { FValue = std::monostate(); }

  // The value of its own kind; EVariantError "Invalid variant type conversion" for another kind
  // (an Integer reads as Double too).
  bool AsBoolean() const;
  Integer AsInteger() const;
  Double AsDouble() const;
  const String& AsString() const;

  // Equal when both are unassigned, or both hold the same value: Integer and Double compare by
  // number; values of other different kinds are never equal.
  bool operator==(const Variant& Other) const;

private:
  std::variant<std::monostate, bool, Integer, Double, String> FValue;
};

ZELK_DECLARE_EXCEPTION(EVariantError, Exception)

// The variant as text: "" unassigned, "True"/"False", the number as IntToStr / FloatToStr write
// it (FloatToStr reads FormatSettings at the call), a string as it is.
String VarToStr(const Variant& V);
inline bool VarIsEmpty(const Variant& V) { return V.IsEmpty(); }
inline Variant Unassigned() { return Variant(); }
