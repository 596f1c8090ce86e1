#pragma once
// The office servers' tests: one office per test program. The suite "Office" starts it with its
// first CreateOleObject and keeps it running through an application object of its own until its
// last test has run; the other servers created meanwhile share it. Helpers run soffice on its own
// for conversions that check what the servers wrote.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/ComObj.h"
#include "platform/rtl/testsupport/Command.h"
#include "platform/rtl/testsupport/Utf8.h"

namespace OfficeTest {

// The pipe of this program's office: a name of its own, so that test programs running side by
// side never meet each other's office.
inline std::string TestPipeName(const std::string& Purpose) {
  return "zelk_office_test_" + Purpose + "_" + std::to_string(::getpid());
}

// The command line of the process behind ProcEntry; empty when it has ended meanwhile (a process
// that dies while its command line is read fails the read with ESRCH).
inline std::string ProcessCommandLine(const std::filesystem::path& ProcEntry) {
  std::string CommandLine;
  const int Fd = ::open((ProcEntry / "cmdline").c_str(), O_RDONLY | O_CLOEXEC);
  if (Fd < 0) return CommandLine;
  char Buffer[4096];
  for (ssize_t Got; (Got = ::read(Fd, Buffer, sizeof Buffer)) > 0;) CommandLine.append(Buffer, static_cast<size_t>(Got));
  ::close(Fd);
  return CommandLine;
}

// The ids of the processes whose command line mentions Text (an office's pipe name).
inline std::vector<pid_t> ProcessIdsMentioning(const std::string& Text) {
  std::vector<pid_t> Ids;
  std::error_code Ignored;
  for (const auto& Entry : std::filesystem::directory_iterator("/proc", Ignored)) {
    const std::string Name = Entry.path().filename().string();
    if (Name.find_first_not_of("0123456789") == std::string::npos &&
        ProcessCommandLine(Entry.path()).find(Text) != std::string::npos)
      Ids.push_back(static_cast<pid_t>(std::stol(Name)));
  }
  return Ids;
}
inline int ProcessesMentioning(const std::string& Text) { return static_cast<int>(ProcessIdsMentioning(Text).size()); }

inline std::string Quoted(const std::string& S) { return "'" + S + "'"; }

// soffice --convert-to Format of Files into Folder, with a profile of its own; the output files are
// named after the inputs with the new extension.
inline bool ConvertWithSoffice(const std::string& Format, const std::vector<std::string>& Files, const std::string& Folder) {
  std::string Command = "soffice -env:UserInstallation=file://" + Folder + "/convert-profile --headless --norestore --convert-to " +
                        Quoted(Format) + " --outdir " + Quoted(Folder);
  for (const std::string& F : Files) Command += " " + Quoted(F);
  const bool Done = RunCommand(Command + " 2>&1").Succeeded();
  std::filesystem::remove_all(Folder + "/convert-profile");
  return Done;
}

inline std::string ReadFile(const std::string& Name) {
  std::ifstream In(Name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
}

class Office : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    setenv("ZELK_OFFICE_PIPE", TestPipeName("shared").c_str(), 1);
    RegisterOfficeServers();
    SharedExcel() = std::make_unique<Variant>(CreateOleObject(u"excel.application"));
  }
  static void TearDownTestSuite() {
    SharedExcel().reset();
    UnregisterOfficeServers();
  }
  static std::unique_ptr<Variant>& SharedExcel() {
    static std::unique_ptr<Variant> Excel;
    return Excel;
  }

  // A fresh folder for the running test's files.
  static std::string Folder() {
    const auto* Info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string Dir = std::string(ZELK_TEST_OUTPUT) + "/office-" + Info->test_suite_name() + "-" + Info->name();
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Dir);
    return Dir;
  }
};

}  // namespace OfficeTest
