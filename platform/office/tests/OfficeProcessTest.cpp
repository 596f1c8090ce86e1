// Starting and ending the office: a missing module or office program fails cleanly, and the office
// a program started ends with the last object that uses it, by its process id.
#include "platform/office/testsupport/OfficeFixture.h"
#include "platform/rtl/Modules.h"
#include "platform/rtl/testsupport/ScopedEnv.h"

namespace OfficeTest {

namespace {

// Both tests build the same pipe name, from one purpose and the process id, so an office left
// running by one would be counted in the other.
class OfficeProcess : public ::testing::Test {
protected:
  void SetUp() override {
    // The office started later carries this name in its command line, which is how
    // ProcessesMentioning finds it under /proc.
    FEnv.Set("ZELK_OFFICE_PIPE", FPipe);
    RegisterOfficeServers();
  }
  void TearDown() override { UnregisterOfficeServers(); }

  // The message of the EOleError that creating ProgID raises ("(created)" when it does not).
  static std::string CreateFailure(const char16_t* ProgID) {
    try {
      CreateOleObject(ProgID);
    } catch (const EOleError& E) {
      return U8(E.Message);
    }
    return "(created)";
  }

  const std::string FPipe = TestPipeName("process");
  TScopedEnv FEnv;
};

TEST_F(OfficeProcess, WithoutModuleOrOfficeProgramCreationFailsAndLeavesNoProcess) {
  struct Case {
    const char* What;
    std::function<void(TScopedEnv&)> Break;
  };
  const Case cases[] = {
      {"module missing", [](TScopedEnv& E) { E.Set("ZELK_MISSING_MODULES", "zelkoffice.dll"); }},
      {"module path to nothing", [](TScopedEnv& E) { E.Set("ZELK_MODULE_ALIAS", "zelkoffice.dll=/nonexistent/libzelkoffice.so"); }},
      {"no office program", [](TScopedEnv& E) { E.Set("ZELK_SOFFICE", "/nonexistent/soffice"); }},
      {"office program ends at once", [](TScopedEnv& E) { E.Set("ZELK_SOFFICE", "false"); }},
  };
  for (const Case& c : cases) {
    // Lives for one pass only, so a case's setting is gone before the next case makes its own.
    TScopedEnv broken;
    c.Break(broken);
    // The second name is in lower case on purpose: class names are found whatever their case.
    for (const char16_t* progID : {u"Excel.Application", u"word.application"})
      EXPECT_EQ(CreateFailure(progID), "Operation unavailable") << c.What;
    EXPECT_EQ(ProcessesMentioning(FPipe), 0) << c.What;
  }
  // No setting is broken here, and an unknown class gives another message, so the failures above
  // came after the class was found.
  EXPECT_EQ(CreateFailure(u"Excel.Applikation"), "Invalid class string");
}

TEST_F(OfficeProcess, TheStartedOfficeEndsWithTheLastObjectThatUsesIt) {
  Variant excel = CreateOleObject(u"Excel.Application");
  Variant word = CreateOleObject(u"Word.Application");
  EXPECT_GT(ProcessesMentioning(FPipe), 0);
  {
    // The inner block releases the workbook before excel is cleared; held longer, it would be one
    // more user of the office.
    const Variant book = OleCall(OleCall(excel, u"Workbooks"), u"Add");
    OleCall(excel, u"Quit");
    EXPECT_THROW(OleCall(excel, u"ActiveWorkBook"), EOleException);
    EXPECT_THROW(OleCall(OleCall(book, u"Sheets"), u"Count"), EOleException) << "Quit closes the workbooks the application opened";
  }
  // Quit left the variant holding its object; only this assignment lets go of it.
  excel = Variant();
  EXPECT_GT(ProcessesMentioning(FPipe), 0) << "the word processor still uses the office";
  EXPECT_EQ(OleCall(OleCall(word, u"Documents"), u"Count"), Variant(0));
  OleCall(word, u"Quit");
  word = Variant();
  // Counted at once, without waiting, so the office must have ended by the time the last release
  // returns.
  EXPECT_EQ(ProcessesMentioning(FPipe), 0) << "the office outlived its last user";
}

}  // namespace

}  // namespace OfficeTest
