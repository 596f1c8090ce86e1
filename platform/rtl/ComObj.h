#pragma once
// Late binding: automation objects reached through a Variant of type varDispatch, whose members
// are read, written and called by name in any case, with Variant arguments. Objects are made by
// ProgID ("Excel.Application", "ADODB.Connection") from a registry that the back ends fill at
// their unit start-up; a ProgID may also stand for a module loaded by name on first use, which
// exports the creation functions.
#include <functional>
#include <map>
#include <vector>

#include "platform/rtl/Variants.h"

ZELK_DECLARE_EXCEPTION(EOleError, Exception)
// A failure inside a call: the message is the server's (or names the unknown member).
ZELK_DECLARE_EXCEPTION(EOleException, EOleError)

using TVarArgs = std::vector<Variant>;

class IDispatch {
public:
  virtual ~IDispatch() = default;
  // A property read or a method call; Args are the call's arguments or the property's index.
  virtual Variant Invoke(StringView Name, const TVarArgs& Args) = 0;
  // A property write.
  virtual void Put(StringView Name, const TVarArgs& Args, const Variant& Value) = 0;
};

// An automation object with a table of members; names compare without regard to case. A call of
// a member the table lacks, or a write of one without a setter, raises EOleException naming it.
class TDispatchObject : public IDispatch {
public:
  using TGetter = std::function<Variant(const TVarArgs& Args)>;
  using TSetter = std::function<void(const TVarArgs& Args, const Variant& Value)>;

  Variant Invoke(StringView Name, const TVarArgs& Args) override;
  void Put(StringView Name, const TVarArgs& Args, const Variant& Value) override;

protected:
  void Member(const String& Name, TGetter Get, TSetter Set = nullptr);
  // Argument Index (from 0), or Default when the call left it out (Empty in, Empty out).
  static Variant Arg(const TVarArgs& Args, std::size_t Index, const Variant& Default = Variant());
  // Argument Index, which the call must give.
  static const Variant& RequiredArg(const TVarArgs& Args, std::size_t Index);

private:
  struct TMember {
    TGetter Get;
    TSetter Set;
  };
  const TMember& Find(StringView Name) const;
  std::map<String, TMember> FMembers;   // by upper-case name
};

// Late-bound use of a varDispatch Variant: OleCall reads a property or calls a method, OlePut
// writes a property. A Variant of another type raises EOleError.
Variant OleCall(const Variant& Object, StringView Name, const TVarArgs& Args = {});
void OlePut(const Variant& Object, StringView Name, const Variant& Value, const TVarArgs& Args = {});

// A ProgID's creation functions: Create makes a new object, GetActive connects to a running one
// (nullptr from either: the server is not available).
struct TOleClass {
  std::function<TDispatchPtr()> Create;
  std::function<TDispatchPtr()> GetActive;
};
void RegisterOleClass(const String& ProgID, TOleClass Class);
// A ProgID served by a module loaded by name: it exports
//   extern "C" IDispatch* ZelkCreateOleObject(const char16_t* ProgID, int Active)
// returning a new object (the caller owns it) or nullptr. The module stays loaded.
void RegisterOleModule(const String& ProgID, const String& ModuleName);
void UnregisterOleClass(const String& ProgID);

// EOleError "Invalid class string" for an unknown ProgID; EOleError "Operation unavailable" when
// the server cannot be started or (GetActiveOleObject) none is running.
Variant CreateOleObject(StringView ProgID);
Variant GetActiveOleObject(StringView ProgID);

// The office servers "Excel.Application" and "Word.Application": the module "zelkoffice.dll"
// (libzelkoffice.so in the build's module folder, built over LibreOffice where its SDK is
// installed; ZELK_MODULE_ALIAS can point the name elsewhere).
void RegisterOfficeServers();
void UnregisterOfficeServers();
