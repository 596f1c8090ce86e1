// Late binding: member tables of automation objects, late-bound calls and the ProgID registry.
#include "platform/rtl/ComObj.h"

#include <mutex>

#include "platform/rtl/Modules.h"

// ---- member tables

void TDispatchObject::Member(const String& Name, TGetter Get, TSetter Set) {
  // A second registration under the same name, in whatever case, replaces the first.
  FMembers[UpperCase(Name)] = TMember{std::move(Get), std::move(Set)};
}

const TDispatchObject::TMember& TDispatchObject::Find(StringView Name) const {
  const auto It = FMembers.find(UpperCase(Name));
  if (It == FMembers.end()) throw EOleException(u"Unknown name \"%s\"", {String(Name)});
  return It->second;
}

Variant TDispatchObject::Invoke(StringView Name, const TVarArgs& Args) {
  const TMember& M = Find(Name);
  // An entry without a getter is write-only, which is a different error from an unknown name.
  if (!M.Get) throw EOleException(u"Property \"%s\" cannot be read", {String(Name)});
  return M.Get(Args);
}

void TDispatchObject::Put(StringView Name, const TVarArgs& Args, const Variant& Value) {
  const TMember& M = Find(Name);
  if (!M.Set) throw EOleException(u"Property \"%s\" cannot be written", {String(Name)});
  M.Set(Args, Value);
}

Variant TDispatchObject::Arg(const TVarArgs& Args, std::size_t Index, const Variant& Default) {
  // An argument passed as Empty counts as left out: with Args {5, Empty} and Default 7, index 0
  // gives 5, and indexes 1 and 2 both give 7.
  return Index < Args.size() && !VarIsEmpty(Args[Index]) ? Args[Index] : Default;
}

const Variant& TDispatchObject::RequiredArg(const TVarArgs& Args, std::size_t Index) {
  // The message counts from 1, so a missing index 0 reads "Argument 1 is missing". The reference
  // returned below points into Args and lives no longer than it.
  if (Index >= Args.size()) throw EOleException(u"Argument %d is missing", {static_cast<Integer>(Index + 1)});
  return Args[Index];
}

// ---- late-bound calls

namespace {

IDispatch& DispatchOf(const Variant& Object) {
  // The type alone is not enough, as a varDispatch Variant may hold a null pointer, which must not
  // be dereferenced below.
  if (VarType(Object) != varDispatch || !Object.AsDispatch()) throw EOleError(u"Variant does not reference an automation object");
  return *Object.AsDispatch();
}

}  // namespace

Variant OleCall(const Variant& Object, StringView Name, const TVarArgs& Args) {
  return DispatchOf(Object).Invoke(Name, Args);
}

void OlePut(const Variant& Object, StringView Name, const Variant& Value, const TVarArgs& Args) {
  // Put takes the value last, while OlePut takes it before the arguments.
  DispatchOf(Object).Put(Name, Args, Value);
}

// ---- the ProgID registry

namespace {

struct TOleRegistry {
  std::mutex Lock;
  std::map<String, TOleClass> Classes;   // by upper-case ProgID
};

TOleRegistry& OleRegistry() {
  // Built on first use, so units may register their classes during static initialisation in
  // whatever order they start.
  static TOleRegistry Registry;
  return Registry;
}

TOleClass FindOleClass(StringView ProgID) {
  TOleRegistry& R = OleRegistry();
  std::lock_guard<std::mutex> Guard(R.Lock);
  const auto It = R.Classes.find(UpperCase(ProgID));
  if (It == R.Classes.end()) throw EOleError(u"Invalid class string");
  // Returns a copy, so the lock is released before a creation function runs. That function may
  // load a module whose start-up registers classes, and this mutex cannot be locked twice by one
  // thread.
  return It->second;
}

Variant MakeOleObject(const std::function<TDispatchPtr()>& Make) {
  // An empty creation function counts as an unavailable server, the same as one that returns
  // nullptr.
  TDispatchPtr Object = Make ? Make() : nullptr;
  if (!Object) throw EOleError(u"Operation unavailable");
  return Variant(std::move(Object));
}

using TCreateExport = IDispatch* (*)(const char16_t* ProgID, int Active);

TDispatchPtr CreateFromModule(const String& ProgID, const String& ModuleName, bool Active) {
  const HMODULE Module = LoadLibraryW(ModuleName);
  if (!Module) return nullptr;
  const auto Create = reinterpret_cast<TCreateExport>(GetProcAddress(Module, "ZelkCreateOleObject"));
  if (!Create) {
    FreeLibrary(Module);
    return nullptr;
  }
  // The module handle is not released here, because the code of the new object lives in the
  // module.
  return TDispatchPtr(Create(ProgID.c_str(), Active ? 1 : 0));
}

}  // namespace

void RegisterOleClass(const String& ProgID, TOleClass Class) {
  TOleRegistry& R = OleRegistry();
  std::lock_guard<std::mutex> Guard(R.Lock);
  R.Classes[UpperCase(ProgID)] = std::move(Class);
}

void RegisterOleModule(const String& ProgID, const String& ModuleName) {
  // The strings are captured by value, since the functions outlive this call. Nothing is loaded
  // until one of them runs.
  RegisterOleClass(ProgID, {[=] { return CreateFromModule(ProgID, ModuleName, false); },
                            [=] { return CreateFromModule(ProgID, ModuleName, true); }});
}

void UnregisterOleClass(const String& ProgID) {
  TOleRegistry& R = OleRegistry();
  std::lock_guard<std::mutex> Guard(R.Lock);
  // Objects already created are unaffected, and an unknown ProgID is ignored.
  R.Classes.erase(UpperCase(ProgID));
}

Variant CreateOleObject(StringView ProgID) { return MakeOleObject(FindOleClass(ProgID).Create); }
Variant GetActiveOleObject(StringView ProgID) { return MakeOleObject(FindOleClass(ProgID).GetActive); }

void RegisterOfficeServers() {
  // Only names are recorded here; if the module cannot be loaded, that first shows as "Operation
  // unavailable" when an object is asked for.
  RegisterModuleAlias(u"zelkoffice.dll", ZELK_MODULE_DIR "/libzelkoffice.so");
  RegisterOleModule(u"Excel.Application", u"zelkoffice.dll");
  RegisterOleModule(u"Word.Application", u"zelkoffice.dll");
}

void UnregisterOfficeServers() {
  UnregisterOleClass(u"Excel.Application");
  UnregisterOleClass(u"Word.Application");
}
