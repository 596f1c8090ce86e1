#pragma once
// Variant: a value that carries its own type (the type codes of the automation world), the plain
// text conversion VarToStr, and variant arrays of any number of dimensions with their own bounds.
// A variant array is a value: copying the variant copies its elements.
#include <memory>
#include <variant>
#include <vector>

#include "platform/rtl/SysUtils.h"

using TVarType = Word;

enum : TVarType {
  varEmpty = 0x0000,
  varNull = 0x0001,
  varSmallint = 0x0002,
  varInteger = 0x0003,
  varSingle = 0x0004,
  varDouble = 0x0005,
  varCurrency = 0x0006,
  varDate = 0x0007,
  varOleStr = 0x0008,
  varDispatch = 0x0009,
  varError = 0x000A,
  varBoolean = 0x000B,
  varVariant = 0x000C,
  varShortInt = 0x0010,
  varByte = 0x0011,
  varWord = 0x0012,
  varLongWord = 0x0013,
  varInt64 = 0x0014,
  varUInt64 = 0x0015,
  varString = 0x0100,
  varUString = 0x0102,
  varTypeMask = 0x0FFF,
  varArray = 0x2000,
};

ZELK_DECLARE_EXCEPTION(EVariantError, Exception)
ZELK_DECLARE_EXCEPTION(EVariantTypeCastError, EVariantError)
ZELK_DECLARE_EXCEPTION(EVariantBadIndexError, EVariantError)

// The late-bound object a varDispatch variant holds (defined by the automation unit).
class IDispatch;
using TDispatchPtr = std::shared_ptr<IDispatch>;

class Variant;

// The elements of a variant array, the last index running fastest.
struct TVarArrayData {
  std::vector<Integer> Bounds;   // low, high for each dimension
  std::vector<Variant> Items;
  friend bool operator==(const TVarArrayData& A, const TVarArrayData& B);
};

class Variant {
public:
  Variant() = default;
  Variant(Integer Value) : FType(varInteger), FValue(Int64{Value}) {}
  Variant(Int64 Value) : FType(varInt64), FValue(Value) {}
  Variant(Double Value) : FType(varDouble), FValue(Value) {}
  Variant(bool Value) : FType(varBoolean), FValue(Value) {}
  Variant(const String& Value) : FType(varUString), FValue(Value) {}
  Variant(StringView Value) : FType(varUString), FValue(String(Value)) {}
  Variant(const Char* Value) : FType(varUString), FValue(String(Value)) {}
  Variant(TDispatchPtr Value) : FType(varDispatch), FValue(std::move(Value)) {}

  static Variant Null();
  static Variant FromDate(TDateTime Value);
  static Variant FromCurrency(Currency Value);
  static Variant FromError(Integer Code);
  // A variant array of the given bounds (low, high per dimension) whose elements are Empty.
  static Variant Array(const std::vector<Integer>& Bounds, TVarType ElementType);

  TVarType Type() const { return FType; }
  bool IsArray() const { return (FType & varArray) != 0; }

  // Conversions; a value that has no such reading raises EVariantTypeCastError.
  Double AsDouble() const;
  Int64 AsInt64() const;
  bool AsBoolean() const;
  String AsString() const { return AsString(FormatSettings); }
  String AsString(const TFormatSettings& Settings) const;
  const TDispatchPtr& AsDispatch() const;

  // Element access of a variant array, by one index per dimension (EVariantBadIndexError outside).
  Variant& Item(std::initializer_list<Integer> Indices);
  const Variant& Item(std::initializer_list<Integer> Indices) const;
  const TVarArrayData& ArrayData() const;

  friend bool operator==(const Variant& A, const Variant& B);

private:
  Variant(TVarType Type, Int64 Value) : FType(Type), FValue(Value) {}
  Variant(TVarType Type, Double Value) : FType(Type), FValue(Value) {}
  TVarArrayData& Data();

  TVarType FType = varEmpty;
  std::variant<std::monostate, Int64, UInt64, Double, bool, String, TDispatchPtr, TVarArrayData> FValue;

  friend Variant VarAsType(const Variant& Value, TVarType Type);
};

TVarType VarType(const Variant& V);
bool VarIsNull(const Variant& V);
bool VarIsEmpty(const Variant& V);
bool VarIsArray(const Variant& V);
// Empty and Null give ""; numbers their plain text, dates DateTimeToStr, Booleans "True"/"False".
String VarToStr(const Variant& V);
String VarToStr(const Variant& V, const TFormatSettings& Settings);
// The value converted to another simple type (EVariantTypeCastError when it cannot be).
Variant VarAsType(const Variant& Value, TVarType Type);

// VarArrayCreate({lo1, hi1, lo2, hi2}, varVariant): a variant array, EVariantError for bounds that
// are not pairs with low <= high + 1.
Variant VarArrayCreate(std::initializer_list<Integer> Bounds, TVarType ElementType);
Integer VarArrayDimCount(const Variant& V);
Integer VarArrayLowBound(const Variant& V, Integer Dim);    // Dim from 1
Integer VarArrayHighBound(const Variant& V, Integer Dim);
