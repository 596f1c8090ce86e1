/*
 * Exercises late-bound automation objects, which are created from a ProgID, held in a Variant and
 * used by member name through OleCall and OlePut. One route registers a creation function
 * directly; the other names a module whose exported function is looked up on first use. Both kinds
 * of registration are shared by the whole program, so each test removes its own.
 */
#include "platform/rtl/ComObj.h"

#include <gtest/gtest.h>

#include "platform/rtl/Modules.h"
#include "platform/rtl/testsupport/Utf8.h"

namespace {

// A small automation server: a named account whose balance changes through methods.
class TAccount : public TDispatchObject {
public:
  // The handlers capture this, so they are valid only as long as this very object. Name has a
  // reader and a writer; Balance has only a reader, which is why writing it fails.
  TAccount() {
    Member(u"Name", [this](const TVarArgs&) { return Variant(FName); },
           [this](const TVarArgs&, const Variant& V) { FName = V.AsString(); });
    Member(u"Balance", [this](const TVarArgs&) { return Variant(FBalance); });
    Member(u"Deposit", [this](const TVarArgs& A) {
      // Argument indexes start at 0 here, but the error text counts from 1: a call without
      // arguments reports "Argument 1 is missing".
      const Double Amount = RequiredArg(A, 0).AsDouble();
      if (Amount <= 0) throw EOleException(u"Deposits must be positive");
      // The optional second argument multiplies the amount and defaults to 1. A deposit of 10
      // gives 10; a further 5 with factor 3 adds 15 and gives 25.
      FBalance += Amount * Arg(A, 1, Variant(1.0)).AsDouble();
      return Variant(FBalance);
    });
  }

private:
  String FName = u"empty";
  Double FBalance = 0;
};

// Ties a registration to a scope, so the ProgID is removed even when an ASSERT leaves the test
// early.
struct ScopedOleClass {
  String ProgID;
  ScopedOleClass(const String& Id, TOleClass Class) : ProgID(Id) { RegisterOleClass(Id, std::move(Class)); }
  ~ScopedOleClass() { UnregisterOleClass(ProgID); }
};

// Makes a new account on each call, so every created object starts with balance 0.
TDispatchPtr NewAccount() { return std::make_shared<TAccount>(); }

TEST(LateBinding, MembersAreCalledByNameInAnyCase) {
  ScopedOleClass bank(u"Test.Account", {NewAccount, nullptr});
  const Variant account = CreateOleObject(u"test.ACCOUNT");
  ASSERT_EQ(VarType(account), varDispatch);
  OlePut(account, u"NAME", Variant(u"savings"));
  EXPECT_EQ(OleCall(account, u"name"), Variant(u"savings"));
  EXPECT_EQ(OleCall(account, u"Deposit", {Variant(10.0)}), Variant(10.0));
  EXPECT_EQ(OleCall(account, u"deposit", {Variant(5.0), Variant(3.0)}), Variant(25.0));
  EXPECT_EQ(OleCall(account, u"BALANCE"), Variant(25.0));
}

TEST(LateBinding, FailuresSayWhatWentWrong) {
  ScopedOleClass bank(u"Test.Account", {NewAccount, nullptr});
  const Variant account = CreateOleObject(u"Test.Account");
  struct Case {
    std::function<void()> Call;
    const char16_t* Message;
  };
  const Case cases[] = {
      {[&] { OleCall(account, u"Withdraw", {Variant(1.0)}); }, u"Unknown name \"Withdraw\""},
      {[&] { OlePut(account, u"Balance", Variant(1.0)); }, u"Property \"Balance\" cannot be written"},
      {[&] { OleCall(account, u"Deposit", {Variant(-1.0)}); }, u"Deposits must be positive"},
      {[&] { OleCall(account, u"Deposit"); }, u"Argument 1 is missing"},
  };
  for (const Case& c : cases) {
    try {
      c.Call();
      ADD_FAILURE() << "no exception: " << U8(c.Message);
    } catch (const EOleException& E) {
      EXPECT_EQ(E.Message, c.Message);
    }
  }
  // EOleException is caught ahead of EOleError so that it is reported as a failure instead of
  // being taken for the expected error.
  try {
    CreateOleObject(u"No.Such.Server");
    ADD_FAILURE() << "an unknown ProgID made an object";
  } catch (const EOleException&) {
    ADD_FAILURE() << "an unknown ProgID is no failure inside a call";
  } catch (const EOleError& E) {
    EXPECT_EQ(E.Message, u"Invalid class string");
  }
  EXPECT_THROW(OleCall(Variant(5), u"Name"), EOleError);
  EXPECT_THROW(GetActiveOleObject(u"Test.Account"), EOleError);   // nothing is running
}

// The creation function of a module the program provides itself, found by the loader by name.
IDispatch* CreateFromTestModule(const char16_t* ProgID, int Active) {
  // Refuses with null both a request for a running object and any other ProgID; the view makes
  // this a comparison of text, not of pointers.
  return Active || StringView(ProgID) != u"Test.Module" ? nullptr : new TAccount;
}

TEST(LateBinding, ModuleServersAreLoadedByNameOnFirstUse) {
  RegisterBuiltinModule(u"testserver.dll", {{"ZelkCreateOleObject", reinterpret_cast<void*>(&CreateFromTestModule)}});
  RegisterOleModule(u"Test.Module", u"testserver.dll");
  // Registering a module that does not exist succeeds; the failure appears only when an object is
  // created.
  RegisterOleModule(u"Test.Missing", u"no-such-module-anywhere.dll");
  const Variant account = CreateOleObject(u"Test.Module");
  EXPECT_EQ(OleCall(account, u"Name"), Variant(u"empty"));
  EXPECT_THROW(GetActiveOleObject(u"Test.Module"), EOleError);
  try {
    CreateOleObject(u"Test.Missing");
    ADD_FAILURE() << "a missing module made an object";
  } catch (const EOleError& E) {
    EXPECT_EQ(E.Message, u"Operation unavailable");
  }
  // Removing the ProgIDs as well as the module leaves nothing for later tests, and the last check
  // confirms that creation fails again.
  UnregisterOleClass(u"Test.Module");
  UnregisterOleClass(u"Test.Missing");
  UnregisterBuiltinModule(u"testserver.dll");
  EXPECT_THROW(CreateOleObject(u"Test.Module"), EOleError);
}

}  // namespace
