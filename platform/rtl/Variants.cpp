// Variant values, their conversions and variant arrays.
#include "platform/rtl/Variants.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool IsIntegerType(TVarType T) {
  switch (T) {
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord: case varLongWord:
    case varInt64: case varError:
      return true;
    default:
      return false;
  }
}

bool IsFloatType(TVarType T) { return T == varSingle || T == varDouble || T == varCurrency || T == varDate; }
bool IsStringType(TVarType T) { return T == varOleStr || T == varString || T == varUString; }

[[noreturn]] void CastError(TVarType From, TVarType To) {
  throw EVariantTypeCastError(u"Could not convert variant of type (%s) into type (%s)",
                              {IntToHex(From, 4), IntToHex(To, 4)});
}

// The range check of each integer type, for VarAsType.
bool FitsInteger(TVarType T, Int64 V) {
  switch (T) {
    case varSmallint: return V >= std::numeric_limits<SmallInt>::min() && V <= std::numeric_limits<SmallInt>::max();
    case varInteger: case varError: return V >= std::numeric_limits<Integer>::min() && V <= std::numeric_limits<Integer>::max();
    case varShortInt: return V >= -128 && V <= 127;
    case varByte: return V >= 0 && V <= 255;
    case varWord: return V >= 0 && V <= 65535;
    case varLongWord: return V >= 0 && V <= static_cast<Int64>(std::numeric_limits<LongWord>::max());
    default: return true;
  }
}

// Texts are read whole, so that values beyond a double's 53 bits keep every digit.
UInt64 UnsignedValue(const Variant& Value) {
  if (IsStringType(Value.Type())) {
    const std::string Text = UTF8Encode(Trim(Value.AsString()));
    UInt64 U = 0;
    const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), U);
    if (Error != std::errc() || End != Text.data() + Text.size()) CastError(Value.Type(), varUInt64);
    return U;
  }
  const Int64 I = Value.AsInt64();
  if (I < 0) CastError(Value.Type(), varUInt64);
  return static_cast<UInt64>(I);
}

}  // namespace

Variant Variant::Null() { return Variant(varNull, Int64{0}); }
Variant Variant::FromDate(TDateTime Value) { return Variant(varDate, Double{Value}); }
Variant Variant::FromCurrency(Currency Value) {
  return Variant(varCurrency, std::round(Double{Value} * 10000.0) / 10000.0);
}
Variant Variant::FromError(Integer Code) { return Variant(varError, Int64{Code}); }

Variant Variant::Array(const std::vector<Integer>& Bounds, TVarType ElementType) {
  if (Bounds.empty() || Bounds.size() % 2 != 0) throw EVariantError(u"Variant array bounds come in pairs");
  std::size_t Count = 1;
  for (std::size_t I = 0; I < Bounds.size(); I += 2) {
    if (Bounds[I + 1] < Bounds[I] - 1) throw EVariantError(u"Invalid variant array bounds");
    Count *= static_cast<std::size_t>(Bounds[I + 1] - Bounds[I] + 1);
  }
  Variant V;
  V.FType = static_cast<TVarType>(varArray | (ElementType & varTypeMask));
  V.FValue = TVarArrayData{Bounds, std::vector<Variant>(Count)};
  return V;
}

Double Variant::AsDouble() const {
  if (FType == varEmpty) return 0;
  if (IsIntegerType(FType)) return static_cast<Double>(std::get<Int64>(FValue));
  if (FType == varUInt64) return static_cast<Double>(std::get<UInt64>(FValue));
  if (IsFloatType(FType)) return std::get<Double>(FValue);
  if (FType == varBoolean) return std::get<bool>(FValue) ? -1.0 : 0.0;
  if (IsStringType(FType)) {
    Double D = 0;
    if (TryStrToFloat(std::get<String>(FValue), D)) return D;
  }
  CastError(FType, varDouble);
}

Int64 Variant::AsInt64() const {
  if (IsIntegerType(FType)) return std::get<Int64>(FValue);
  if (FType == varUInt64 && std::get<UInt64>(FValue) <= static_cast<UInt64>(std::numeric_limits<Int64>::max()))
    return static_cast<Int64>(std::get<UInt64>(FValue));
  if (FType == varEmpty) return 0;
  if (FType == varBoolean) return std::get<bool>(FValue) ? -1 : 0;
  Int64 I = 0;
  if (IsStringType(FType) && TryStrToInt64(Trim(std::get<String>(FValue)), I)) return I;
  const Double D = AsDouble();
  if (!(std::fabs(D) < 9.2e18)) CastError(FType, varInt64);
  return static_cast<Int64>(std::nearbyint(D));
}

bool Variant::AsBoolean() const {
  if (FType == varBoolean) return std::get<bool>(FValue);
  if (IsStringType(FType)) {
    const String& S = std::get<String>(FValue);
    if (SameText(S, u"True")) return true;
    if (SameText(S, u"False")) return false;
  }
  return AsDouble() != 0;
}

String Variant::AsString(const TFormatSettings& Settings) const {
  switch (FType) {
    case varEmpty: case varNull: return String();
    case varBoolean: return BoolToStr(std::get<bool>(FValue), true);
    case varUInt64: return UIntToStr(std::get<UInt64>(FValue));
    case varDate: return DateTimeToStr(std::get<Double>(FValue), Settings);
    case varSingle: return FloatToStr(static_cast<Single>(std::get<Double>(FValue)), Settings);
    case varDouble: case varCurrency: return FloatToStr(std::get<Double>(FValue), Settings);
    default: break;
  }
  if (IsIntegerType(FType)) return IntToStr(std::get<Int64>(FValue));
  if (IsStringType(FType)) return std::get<String>(FValue);
  CastError(FType, varUString);
}

const TDispatchPtr& Variant::AsDispatch() const {
  if (FType != varDispatch) CastError(FType, varDispatch);
  return std::get<TDispatchPtr>(FValue);
}

TVarArrayData& Variant::Data() {
  if (!IsArray()) throw EVariantError(u"Variant is not an array");
  return std::get<TVarArrayData>(FValue);
}

const TVarArrayData& Variant::ArrayData() const { return const_cast<Variant*>(this)->Data(); }

Variant& Variant::Item(std::initializer_list<Integer> Indices) {
  TVarArrayData& D = Data();
  if (Indices.size() * 2 != D.Bounds.size()) throw EVariantBadIndexError(u"Variant array index out of bounds");
  std::size_t Offset = 0, Dim = 0;
  for (const Integer Index : Indices) {
    const Integer Low = D.Bounds[Dim * 2], High = D.Bounds[Dim * 2 + 1];
    if (Index < Low || Index > High) throw EVariantBadIndexError(u"Variant array index out of bounds");
    Offset = Offset * static_cast<std::size_t>(High - Low + 1) + static_cast<std::size_t>(Index - Low);
    ++Dim;
  }
  return D.Items[Offset];
}

const Variant& Variant::Item(std::initializer_list<Integer> Indices) const {
  return const_cast<Variant*>(this)->Item(Indices);
}

bool operator==(const TVarArrayData& A, const TVarArrayData& B) { return A.Bounds == B.Bounds && A.Items == B.Items; }

bool operator==(const Variant& A, const Variant& B) { return A.FType == B.FType && A.FValue == B.FValue; }

Variant VarAsType(const Variant& Value, TVarType Type) {
  if (Value.FType == Type) return Value;
  switch (Type) {
    case varEmpty: return Variant();
    case varNull: return Variant::Null();
    case varBoolean: return Variant(Value.AsBoolean());
    case varOleStr: case varString: case varUString: {
      Variant V(Value.AsString());
      V.FType = Type;
      return V;
    }
    case varSingle: case varDouble: case varCurrency: case varDate: {
      Double D = Value.AsDouble();
      if (Type == varSingle) D = static_cast<Single>(D);
      if (Type == varCurrency) return Variant::FromCurrency(D);
      return Variant(Type, D);
    }
    case varUInt64: {
      Variant V;
      V.FType = varUInt64;
      V.FValue = UnsignedValue(Value);
      return V;
    }
    default: break;
  }
  if (!IsIntegerType(Type)) CastError(Value.FType, Type);
  const Int64 I = Value.AsInt64();
  if (!FitsInteger(Type, I)) CastError(Value.FType, Type);
  return Variant(Type, I);
}

TVarType VarType(const Variant& V) { return V.Type(); }
bool VarIsNull(const Variant& V) { return V.Type() == varNull; }
bool VarIsEmpty(const Variant& V) { return V.Type() == varEmpty; }
bool VarIsArray(const Variant& V) { return V.IsArray(); }
String VarToStr(const Variant& V) { return V.AsString(); }
String VarToStr(const Variant& V, const TFormatSettings& Settings) { return V.AsString(Settings); }

Variant VarArrayCreate(std::initializer_list<Integer> Bounds, TVarType ElementType) {
  return Variant::Array(std::vector<Integer>(Bounds), ElementType);
}

Integer VarArrayDimCount(const Variant& V) {
  return V.IsArray() ? static_cast<Integer>(V.ArrayData().Bounds.size() / 2) : 0;
}

namespace {
Integer ArrayBound(const Variant& V, Integer Dim, Integer Which) {
  if (Dim < 1 || Dim > VarArrayDimCount(V)) throw EVariantBadIndexError(u"Variant array dimension out of range");
  return V.ArrayData().Bounds[static_cast<std::size_t>((Dim - 1) * 2 + Which)];
}
}  // namespace

Integer VarArrayLowBound(const Variant& V, Integer Dim) { return ArrayBound(V, Dim, 0); }
Integer VarArrayHighBound(const Variant& V, Integer Dim) { return ArrayBound(V, Dim, 1); }
