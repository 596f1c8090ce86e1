// Variant values and their text.
#include "platform/rtl/Variants.h"

namespace {

[[noreturn]] void BadConversion() { throw EVariantError(u"Invalid variant type conversion"); }

// get_if gives null for another kind, so a mismatch ends in EVariantError and not in
// std::bad_variant_access. The reference points into Value and is good only until that variant
// changes or is destroyed.
template <class T>
const T& Held(const std::variant<std::monostate, bool, Integer, Double, String>& Value) {
  if (const T* p = std::get_if<T>(&Value)) return *p;
  BadConversion();
}

}  // namespace

bool Variant::AsBoolean() const { return Held<bool>(FValue); }
Integer Variant::AsInteger() const { return Held<Integer>(FValue); }
const String& Variant::AsString() const { return Held<String>(FValue); }

Double Variant::AsDouble() const {
  if (Kind() == varInteger) return AsInteger();
  return Held<Double>(FValue);
}

bool Variant::operator==(const Variant& Other) const {
  bool numbers = (Kind() == varInteger || Kind() == varDouble) && (Other.Kind() == varInteger || Other.Kind() == varDouble);
  // Integer 2 equals Double 2.0 here. The comparison of FValue below would call them unequal,
  // since std::variant first compares which alternative is held.
  if (numbers) return AsDouble() == Other.AsDouble();
  return FValue == Other.FValue;
}

String VarToStr(const Variant& V) {
  switch (V.Kind()) {
    case varBoolean: return BoolToStr(V.AsBoolean(), true);
    case varInteger: return IntToStr(V.AsInteger());
    case varDouble: return FloatToStr(V.AsDouble());
    case varString: return V.AsString();
    case varEmpty: break;
  }
  return String();
}
