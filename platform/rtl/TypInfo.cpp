/*
 * Keeps a record of published properties and methods for each class and reads or writes them by
 * name at run time. The registration templates fill a record through AddProperty, AddMethod and
 * the attach functions; a new property raises a generation number, which makes the cached
 * ancestors-first lists rebuild on their next use. GetPropInfo turns a name into a property
 * record, and the access routines check instance and direction through Accessor before calling the
 * stored function. Enumerations and sets travel as ordinals and become text around the ordinal
 * routines. One lock guards records and caches during registration and lookup, and is released
 * before a getter or setter runs.
 */
#include "platform/rtl/TypInfo.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "platform/rtl/ClassesRtti.h"

namespace {

// The records of every class that publishes or was looked up, and the generation of the
// registrations: a flattened list made before the latest registration is made again.
struct TRttiRegistry {
  std::recursive_mutex Lock;
  std::vector<std::unique_ptr<TClassRtti>> Records;
  std::vector<std::unique_ptr<TPropInfo>> Retired;
  // Starts at 1 so that a fresh record, whose AllGeneration is 0, counts as stale.
  UInt64 Generation = 1;
};

TRttiRegistry& Registry() {
  static TRttiRegistry registry;
  return registry;
}

// The class library's own publications are in place before the first lookup.
void EnsureLibrary() { RegisterClassesRtti(); }

// Returns the record in the class's Rtti slot, or makes an empty one and fills the slot. Records
// are held by unique_ptr, so their addresses stay fixed while the vector grows. Callers hold the
// registry lock.
TClassRtti& RecordOf(TClass AClass) {
  if (AClass->Rtti) return const_cast<TClassRtti&>(*AClass->Rtti);
  auto record = std::make_unique<TClassRtti>();
  record->ClassType = AClass;
  TClassRtti& result = *record;
  Registry().Records.push_back(std::move(record));
  AClass->Rtti = &result;
  return result;
}

// The class's properties and its ancestors' (ancestors first); the caller holds the lock.
const TPropList& AllProperties(TClass AClass) {
  TClassRtti& rtti = RecordOf(AClass);
  const UInt64 generation = Registry().Generation;
  // One number covers all classes: a property registered on an ancestor makes the lists of its
  // descendants stale too.
  if (rtti.AllGeneration == generation) return rtti.AllProperties;
  TPropList list;
  // Starts from a copy of the parent's list; own properties then replace a namesake or go to the
  // end. With Color and Size in the parent, a child that republishes Color and adds Pitch gets its
  // own Color, the parent's Size, then Pitch.
  if (AClass->Parent) list = AllProperties(AClass->Parent);
  for (const auto& own : rtti.Properties) {
    auto same = std::find_if(list.begin(), list.end(), [&](PPropInfo p) { return SameText(p->Name, own->Name); });
    if (same != list.end()) *same = own.get();
    else list.push_back(own.get());
  }
  rtti.AllProperties = std::move(list);
  rtti.AllGeneration = generation;
  return rtti.AllProperties;
}

[[noreturn]] void UnknownProperty(StringView Name) {
  throw EPropertyError(u"Property %s does not exist", {Name});
}
[[noreturn]] void InvalidType(PPropInfo Prop) {
  throw EPropertyError(u"Invalid property type: %s", {Prop->TypeName});
}
[[noreturn]] void InvalidElement(StringView Name) {
  throw EPropertyError(u"Invalid property element: %s", {Name});
}

// The overloads taking a property name come through here, so an unknown name raises an exception
// where GetPropInfo would give nullptr.
PPropInfo Find(TObject* Instance, StringView Name) {
  if (!Instance) throw EPropertyError(u"Property %s of a nil object", {Name});
  PPropInfo p = GetPropInfo(Instance->ClassType(), Name);
  if (!p) UnknownProperty(Name);
  return p;
}

// Checks that the property belongs to the instance's class and has the accessor needed.
template <class F>
const F& Accessor(TObject* Instance, PPropInfo Prop, const F& Fn, bool Writing) {
  if (!Instance || !Prop) throw EPropertyError(u"Property access without object or property");
  // The stored functions cast the instance to the publishing class without a check of their own,
  // so a property record used on an unrelated object has to be refused here.
  if (!Instance->InheritsFrom(Prop->Owner))
    throw EPropertyError(u"Property %s is not a property of %s", {Prop->Name, Instance->ClassName()});
  // An empty function means either that the property has no accessor in this direction or that it
  // belongs to another category: GetStrProp on an Integer property finds only GetOrd filled and
  // ends in InvalidType.
  if (!Fn) {
    if (Writing && !Prop->HasSetter) throw EPropertyError(u"Property %s is read-only", {Prop->Name});
    if (!Writing && !Prop->HasGetter) throw EPropertyError(u"Property %s is write-only", {Prop->Name});
    InvalidType(Prop);
  }
  return Fn;
}

// Widens each char to one character without decoding, which suits plain ASCII identifiers only.
String Ascii(std::string_view S) { return String(S.begin(), S.end()); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Enumerations
// ---------------------------------------------------------------------------------------------
TEnumInfo::TEnumInfo(String ATypeName, std::vector<String> ANames)
    : TypeName(std::move(ATypeName)), Names(std::move(ANames)) {}

// A name's place in the list becomes its ordinal. For "fsBold, fsItalic" the first comma is at 6,
// which yields fsBold and leaves " fsItalic"; no comma follows, so the position is capped at the
// remaining length 9, the blank is trimmed off, and the rest becomes empty.
TEnumInfo::TEnumInfo(String ATypeName, const char* ACommaList) : TypeName(std::move(ATypeName)) {
  std::string_view rest(ACommaList);
  while (!rest.empty()) {
    const std::size_t comma = std::min(rest.find(','), rest.size());
    std::string_view name = rest.substr(0, comma);
    while (!name.empty() && name.front() <= ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() <= ' ') name.remove_suffix(1);
    if (!name.empty()) Names.push_back(Ascii(name));
    rest.remove_prefix(std::min(comma + 1, rest.size()));
  }
}

const TEnumInfo* BooleanTypeInfo() {
  // The order matters: a bool converts to 0 or 1, which indexes False or True.
  static const TEnumInfo info(u"Boolean", std::vector<String>{u"False", u"True"});
  return &info;
}

String GetEnumName(const TEnumInfo* TypeInfo, Integer Value) {
  // An enumeration without names has MaxValue -1, so every value is refused before the indexing.
  if (!TypeInfo || Value < 0 || Value > TypeInfo->MaxValue()) return String();
  return TypeInfo->Names[static_cast<std::size_t>(Value)];
}

Integer GetEnumValue(const TEnumInfo* TypeInfo, StringView Name) {
  if (!TypeInfo) return -1;
  // Names are read back as they were written nearly always: an exact match first, then any case.
  const auto& names = TypeInfo->Names;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == Name) return static_cast<Integer>(i);
  // Reached only without an exact match; among names that differ in case only, the lowest ordinal
  // wins.
  for (std::size_t i = 0; i < names.size(); ++i)
    if (SameText(names[i], Name)) return static_cast<Integer>(i);
  return -1;
}

// Walks the bits from 0 to 63, so members come out in ordinal order. A bit without a name is
// written as its number: with the names fsBold and fsItalic, value 5 (bits 0 and 2) gives
// "[fsBold,2]". An empty set gives "[]", or an empty string without brackets.
String SetToString(const TEnumInfo* ElementType, UInt64 Value, bool Brackets) {
  String result;
  for (Integer i = 0; i < 64; ++i) {
    if (!((Value >> i) & 1)) continue;
    if (!result.empty()) result += u',';
    String name = GetEnumName(ElementType, i);
    result += name.empty() ? IntToStr(i) : name;
  }
  return Brackets ? u"[" + result + u"]" : result;
}

// Each bracket is optional and removed on its own. Blank entries are skipped and a repeated name
// sets the same bit again, so "[fsBold,,fsItalic,fsBold]" gives 3 when those two are ordinals 0
// and 1. Empty text gives the empty set.
UInt64 StringToSet(const TEnumInfo* ElementType, StringView Value) {
  String text = Trim(Value);
  if (!text.empty() && text.front() == u'[') text.erase(0, 1);
  if (!text.empty() && text.back() == u']') text.pop_back();
  UInt64 result = 0;
  StringView rest(text);
  while (!rest.empty()) {
    const std::size_t comma = std::min(rest.find(u','), rest.size());
    const String name = Trim(rest.substr(0, comma));
    rest.remove_prefix(std::min(comma + 1, rest.size()));
    if (name.empty()) continue;
    const Integer ordinal = GetEnumValue(ElementType, name);
    // -1 is an unknown name; an ordinal above 63 has no bit in the result, and shifting that far
    // would be undefined.
    if (ordinal < 0 || ordinal > 63) InvalidElement(name);
    result |= UInt64(1) << ordinal;
  }
  return result;
}

// ---------------------------------------------------------------------------------------------
// Registration
// ---------------------------------------------------------------------------------------------
TClassRtti& ClassRttiOf(TClass AClass) {
  if (!AClass) throw EPropertyError(u"No class");
  std::lock_guard guard(Registry().Lock);
  return RecordOf(AClass);
}

namespace TypInfoDetail {

void AddProperty(TClassRtti& Rtti, std::unique_ptr<TPropInfo> Info) {
  auto& reg = Registry();
  std::lock_guard guard(reg.Lock);
  // Searches only what this class publishes itself; a namesake in an ancestor is left alone and is
  // overridden when AllProperties merges the lists.
  auto same = std::find_if(Rtti.Properties.begin(), Rtti.Properties.end(),
                           [&](const auto& p) { return SameText(p->Name, Info->Name); });
  if (same != Rtti.Properties.end()) {
    // A redeclaration keeps its place; the old record stays alive for lists handed out before.
    reg.Retired.push_back(std::move(*same));
    *same = std::move(Info);
  } else {
    Rtti.Properties.push_back(std::move(Info));
  }
  // Needed for a replacement as much as for an addition, since cached lists hold raw pointers to
  // the property records.
  ++reg.Generation;
}

// The generation stays as it is, because MethodAddress walks the records directly and no flattened
// method list exists. A replaced method's record is freed at once, so registration must come
// before any lookup whose pointer is kept.
void AddMethod(TClassRtti& Rtti, std::unique_ptr<TMethodInfo> Info) {
  std::lock_guard guard(Registry().Lock);
  auto same = std::find_if(Rtti.Methods.begin(), Rtti.Methods.end(),
                           [&](const auto& m) { return SameText(m->Name, Info->Name); });
  if (same != Rtti.Methods.end()) *same = std::move(Info);
  else Rtti.Methods.push_back(std::move(Info));
}

void AttachListAccess(TClass AClass, std::unique_ptr<TListAccess> Access) {
  std::lock_guard guard(Registry().Lock);
  TClassRtti& rtti = RecordOf(AClass);
  // Publishing several properties of one list type attaches an access object each time. The first
  // one stays, which keeps pointers from FindListAccess valid, and later ones are dropped.
  if (!rtti.ListAccess) rtti.ListAccess = std::move(Access);
}

void AttachDictionaryAccess(TClass AClass, std::unique_ptr<TDictionaryAccess> Access) {
  std::lock_guard guard(Registry().Lock);
  TClassRtti& rtti = RecordOf(AClass);
  if (!rtti.DictionaryAccess) rtti.DictionaryAccess = std::move(Access);
}

void BindPublishedMethod(const TMethod& m, const std::type_info& Sig, void* Out) {
  const TMethodInfo* info = MethodAddress(m.Data->ClassType(), m.Name);
  if (!info) throw EPropertyError(u"Method %s not found in %s", {m.Name, m.Data->ClassName()});
  // Bind casts Out to a std::function of the method's own signature, so a different signature must
  // be stopped before that call or it would write through the wrong type.
  if (*info->Signature != Sig) throw EPropertyError(u"Method %s does not match the event's parameters", {m.Name});
  info->Bind(m.Data, Out);
}

}  // namespace TypInfoDetail

// ---------------------------------------------------------------------------------------------
// Lookups
// ---------------------------------------------------------------------------------------------
TPropList GetPropList(TClass AClass) {
  if (!AClass) return {};
  EnsureLibrary();
  std::lock_guard guard(Registry().Lock);
  return AllProperties(AClass);
}

TPropList GetPropList(const TObject* AObject) { return AObject ? GetPropList(AObject->ClassType()) : TPropList(); }

TPropList GetPropList(TClass AClass, TTypeKinds AKinds) {
  TPropList all = GetPropList(AClass);
  // Filters the caller's copy; the cached list keeps every kind.
  std::erase_if(all, [&](PPropInfo p) { return !AKinds.Contains(p->Kind); });
  return all;
}

PPropInfo GetPropInfo(TClass AClass, StringView APropName) {
  if (!AClass) return nullptr;
  EnsureLibrary();
  std::lock_guard guard(Registry().Lock);
  // Names are asked for as they are published nearly always: an exact match first, then any case
  // (names that differ in case only are one property).
  const TPropList& all = AllProperties(AClass);
  for (PPropInfo p : all)
    if (p->Name == APropName) return p;
  for (PPropInfo p : all)
    if (SameText(p->Name, APropName)) return p;
  return nullptr;
}

PPropInfo GetPropInfo(const TObject* AObject, StringView APropName) {
  return AObject ? GetPropInfo(AObject->ClassType(), APropName) : nullptr;
}

// A property that exists with another kind gives nullptr, just like a missing one.
PPropInfo GetPropInfo(TClass AClass, StringView APropName, TTypeKinds AKinds) {
  PPropInfo p = GetPropInfo(AClass, APropName);
  return p && AKinds.Contains(p->Kind) ? p : nullptr;
}

bool IsPublishedProp(TClass AClass, StringView APropName) { return GetPropInfo(AClass, APropName) != nullptr; }
bool IsPublishedProp(const TObject* AObject, StringView APropName) { return GetPropInfo(AObject, APropName) != nullptr; }

// Calls the getters of object properties in list order and stops at the first match, so an
// ancestor's property is named before a descendant's when both hold the object. A null value
// matches nothing, which keeps unassigned properties from being reported.
String FindPropNameOf(TObject* AInstance, const TObject* AValue) {
  if (!AInstance || !AValue) return String();
  for (PPropInfo p : GetPropList(AInstance->ClassType()))
    if (p->Kind == tkClass && p->GetObj && p->GetObj(AInstance) == AValue) return p->Name;
  return String();
}

bool IsStoredProp(TObject* Instance, PPropInfo PropInfo) {
  // PropInfo stands in for the accessor function: being non-null it passes that test, so only the
  // object, property and class checks apply and a write-only property can be asked as well.
  Accessor(Instance, PropInfo, PropInfo, false);
  return PropInfo->StoredFn ? PropInfo->StoredFn(Instance) : PropInfo->StoredConst;
}
bool IsStoredProp(TObject* Instance, StringView PropName) { return IsStoredProp(Instance, Find(Instance, PropName)); }

// ---------------------------------------------------------------------------------------------
// Access
// ---------------------------------------------------------------------------------------------
Int64 GetOrdProp(TObject* Instance, PPropInfo PropInfo) { return Accessor(Instance, PropInfo, PropInfo->GetOrd, false)(Instance); }
Int64 GetOrdProp(TObject* Instance, StringView PropName) { return GetOrdProp(Instance, Find(Instance, PropName)); }
void SetOrdProp(TObject* Instance, PPropInfo PropInfo, Int64 Value) {
  // The accessor is checked before the value, so a read-only property reports that even when the
  // value is also out of range.
  const auto& setter = Accessor(Instance, PropInfo, PropInfo->SetOrd, true);
  // The stored setter merely casts to the property's type. Without this test, 300 written to an
  // unsigned 8-bit property would be stored as 44. A Boolean keeps the full Int64 range, and its
  // setter takes any nonzero value as True.
  if (Value < PropInfo->MinValue || Value > PropInfo->MaxValue)
    throw ERangeError(u"Value %s out of range for property %s", {IntToStr(Value), PropInfo->Name});
  setter(Instance, Value);
}
void SetOrdProp(TObject* Instance, StringView PropName, Int64 Value) { SetOrdProp(Instance, Find(Instance, PropName), Value); }

// Ordinals of all sizes travel as Int64, so these forward to the ordinal routines. A UInt64 above
// the Int64 maximum reads as a negative number and returns to the same bits when written back.
Int64 GetInt64Prop(TObject* Instance, PPropInfo PropInfo) { return GetOrdProp(Instance, PropInfo); }
Int64 GetInt64Prop(TObject* Instance, StringView PropName) { return GetOrdProp(Instance, PropName); }
void SetInt64Prop(TObject* Instance, PPropInfo PropInfo, Int64 Value) { SetOrdProp(Instance, PropInfo, Value); }
void SetInt64Prop(TObject* Instance, StringView PropName, Int64 Value) { SetOrdProp(Instance, PropName, Value); }

// Character properties fill GetStr as well as GetOrd, so they can be read either way.
String GetStrProp(TObject* Instance, PPropInfo PropInfo) { return Accessor(Instance, PropInfo, PropInfo->GetStr, false)(Instance); }
String GetStrProp(TObject* Instance, StringView PropName) { return GetStrProp(Instance, Find(Instance, PropName)); }
// A character property takes the first character of Value, or character 0 when Value is empty.
void SetStrProp(TObject* Instance, PPropInfo PropInfo, const String& Value) {
  Accessor(Instance, PropInfo, PropInfo->SetStr, true)(Instance, Value);
}
void SetStrProp(TObject* Instance, StringView PropName, const String& Value) {
  SetStrProp(Instance, Find(Instance, PropName), Value);
}

Double GetFloatProp(TObject* Instance, PPropInfo PropInfo) { return Accessor(Instance, PropInfo, PropInfo->GetFloat, false)(Instance); }
Double GetFloatProp(TObject* Instance, StringView PropName) { return GetFloatProp(Instance, Find(Instance, PropName)); }
void SetFloatProp(TObject* Instance, PPropInfo PropInfo, Double Value) {
  Accessor(Instance, PropInfo, PropInfo->SetFloat, true)(Instance, Value);
}
void SetFloatProp(TObject* Instance, StringView PropName, Double Value) { SetFloatProp(Instance, Find(Instance, PropName), Value); }

TObject* GetObjectProp(TObject* Instance, PPropInfo PropInfo) { return Accessor(Instance, PropInfo, PropInfo->GetObj, false)(Instance); }
TObject* GetObjectProp(TObject* Instance, StringView PropName) { return GetObjectProp(Instance, Find(Instance, PropName)); }
// A null Value passes the setter's class check and is assigned as null.
void SetObjectProp(TObject* Instance, PPropInfo PropInfo, TObject* Value) {
  Accessor(Instance, PropInfo, PropInfo->SetObj, true)(Instance, Value);
}
void SetObjectProp(TObject* Instance, StringView PropName, TObject* Value) {
  SetObjectProp(Instance, Find(Instance, PropName), Value);
}
// Also nullptr for a property that holds no object pointer, since registration sets PropClass only
// for those.
TClass GetObjectPropClass(PPropInfo PropInfo) { return PropInfo ? PropInfo->PropClass : nullptr; }

// For a property of plain std::function type only Assigned is filled in; Name and Data stay empty
// even when a handler is set.
TMethod GetMethodProp(TObject* Instance, PPropInfo PropInfo) { return Accessor(Instance, PropInfo, PropInfo->GetMeth, false)(Instance); }
TMethod GetMethodProp(TObject* Instance, StringView PropName) { return GetMethodProp(Instance, Find(Instance, PropName)); }
// The new handler is bound completely before it is assigned, so a failed lookup or signature
// mismatch leaves the old handler in place.
void SetMethodProp(TObject* Instance, PPropInfo PropInfo, const TMethod& Value) {
  Accessor(Instance, PropInfo, PropInfo->SetMeth, true)(Instance, Value);
}
void SetMethodProp(TObject* Instance, StringView PropName, const TMethod& Value) {
  SetMethodProp(Instance, Find(Instance, PropName), Value);
}

String GetEnumProp(TObject* Instance, PPropInfo PropInfo) {
  // Integers and sets have a GetOrd too, so the kind must be tested here; the ordinal routine
  // would accept them.
  if (PropInfo && PropInfo->Kind != tkEnumeration) InvalidType(PropInfo);
  return GetEnumName(PropInfo->EnumType, static_cast<Integer>(GetOrdProp(Instance, PropInfo)));
}
String GetEnumProp(TObject* Instance, StringView PropName) { return GetEnumProp(Instance, Find(Instance, PropName)); }
void SetEnumProp(TObject* Instance, PPropInfo PropInfo, StringView Value) {
  if (PropInfo && PropInfo->Kind != tkEnumeration) InvalidType(PropInfo);
  // Blanks around the name are ignored and case does not matter: " true " gives 1 for a Boolean.
  const Integer ordinal = GetEnumValue(PropInfo->EnumType, Trim(Value));
  if (ordinal < 0) InvalidElement(Value);
  SetOrdProp(Instance, PropInfo, ordinal);
}
void SetEnumProp(TObject* Instance, StringView PropName, StringView Value) {
  SetEnumProp(Instance, Find(Instance, PropName), Value);
}

String GetSetProp(TObject* Instance, PPropInfo PropInfo, bool Brackets) {
  if (PropInfo && PropInfo->Kind != tkSet) InvalidType(PropInfo);
  return SetToString(PropInfo->EnumType, static_cast<UInt64>(GetOrdProp(Instance, PropInfo)), Brackets);
}
String GetSetProp(TObject* Instance, StringView PropName, bool Brackets) {
  return GetSetProp(Instance, Find(Instance, PropName), Brackets);
}
void SetSetProp(TObject* Instance, PPropInfo PropInfo, StringView Value) {
  if (PropInfo && PropInfo->Kind != tkSet) InvalidType(PropInfo);
  // Member 63 alone becomes the lowest Int64. It passes the range test in SetOrdProp because set
  // properties keep the full Int64 range.
  SetOrdProp(Instance, PropInfo, static_cast<Int64>(StringToSet(PropInfo->EnumType, Value)));
}
void SetSetProp(TObject* Instance, StringView PropName, StringView Value) {
  SetSetProp(Instance, Find(Instance, PropName), Value);
}

// ---------------------------------------------------------------------------------------------
// Methods and containers
// ---------------------------------------------------------------------------------------------
const TMethodInfo* MethodAddress(TClass AClass, StringView AName) {
  if (AName.empty()) return nullptr;
  EnsureLibrary();
  std::lock_guard guard(Registry().Lock);
  // Goes from the class up towards the root, so the nearest declaration hides an ancestor's method
  // of the same name.
  for (TClass c = AClass; c; c = c->Parent) {
    if (!c->Rtti) continue;
    for (const auto& m : c->Rtti->Methods)
      if (SameText(m->Name, AName)) return m.get();
  }
  return nullptr;
}

String MethodName(TClass AClass, const TMethod& AMethod) {
  if (!AMethod.Assigned) return String();
  const TMethodInfo* info = MethodAddress(AClass, AMethod.Name);
  // Gives the name as it was published, which may differ in case from the one stored in the
  // handler.
  return info ? info->Name : String();
}

// Access is attached to the generic TList class itself, so a class derived from it finds its
// access by walking up the parents.
const TListAccess* FindListAccess(TClass AClass) {
  std::lock_guard guard(Registry().Lock);
  for (TClass c = AClass; c; c = c->Parent)
    if (c->Rtti && c->Rtti->ListAccess) return c->Rtti->ListAccess.get();
  return nullptr;
}

// Works like FindListAccess. Registration attaches access only for dictionaries with string or
// integral keys and object values, so others end in nullptr unless an ancestor has one.
const TDictionaryAccess* FindDictionaryAccess(TClass AClass) {
  std::lock_guard guard(Registry().Lock);
  for (TClass c = AClass; c; c = c->Parent)
    if (c->Rtti && c->Rtti->DictionaryAccess) return c->Rtti->DictionaryAccess.get();
  return nullptr;
}
