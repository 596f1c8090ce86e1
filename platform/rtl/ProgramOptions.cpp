/*
 * Checks a command line against a table of options in two passes. The first looks just for --help
 * or -h, so help wins over mistakes elsewhere on the line; the second refuses the first word that
 * does not fit. Both share one usage line built from the table, and the caller learns nothing but
 * the returned 0, 2 or -1.
 */
#include "platform/rtl/ProgramOptions.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string ProgramName(const char* APath) {
  const char* slash = std::strrchr(APath, '/');
  return slash ? slash + 1 : APath;
}

std::string OptionText(const TProgramOption& AOption) {
  return std::string(AOption.Name) + (AOption.Value ? std::string(" ") + AOption.Value : std::string());
}

std::string UsageLine(const std::string& AProgram, std::span<const TProgramOption> AOptions, bool AOperands) {
  std::string line = "usage: " + AProgram;
  for (const TProgramOption& o : AOptions) line += " [" + OptionText(o) + "]";
  if (AOperands) line += " [ARGUMENT...]";
  return line;
}

// AText with every line after the first indented by AColumns spaces.
std::string Indented(const char* AText, std::size_t AColumns) {
  std::string out;
  for (const char* c = AText; *c; ++c) {
    out += *c;
    if (*c == '\n') out.append(AColumns, ' ');
  }
  return out;
}

const TProgramOption* FindOption(const char* AName, std::span<const TProgramOption> AOptions) {
  for (const TProgramOption& o : AOptions)
    if (std::strcmp(o.Name, AName) == 0) return &o;
  return nullptr;
}

int Refuse(const std::string& AProgram, const std::string& AWhat, const std::string& AUsage) {
  std::fprintf(stderr, "%s: %s\n%s\n(--help lists the options)\n", AProgram.c_str(), AWhat.c_str(), AUsage.c_str());
  return 2;
}

}  // namespace

int CheckProgramOptions(int argc, const char* const* argv, const char* AAbout,
                        std::span<const TProgramOption> AOptions, bool AOperands) {
  // argv[0] may be missing when argc is 0, hence the fallback name.
  const std::string program = ProgramName(argc > 0 ? argv[0] : "program");
  const std::string usage = UsageLine(program, AOptions, AOperands);
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::printf("%s\n\n%s\n\n", AAbout, usage.c_str());
      std::size_t width = 0;
      for (const TProgramOption& o : AOptions) width = std::max(width, OptionText(o).size());
      // Two spaces before the option column and two after it make the width + 4 by which the later
      // lines of a meaning are indented.
      for (const TProgramOption& o : AOptions)
        std::printf("  %-*s  %s\n", static_cast<int>(width), OptionText(o).c_str(),
                    Indented(o.Meaning, width + 4).c_str());
      std::printf("  %-*s  %s\n", static_cast<int>(width), "--help", "prints this help");
      return 0;
    }
  }
  for (int i = 1; i < argc; ++i) {
    // An empty argument has its terminator here and so counts as a plain word, while a lone "-" is
    // looked up as an option and refused unless the table has it.
    if (argv[i][0] != '-') {
      if (!AOperands) return Refuse(program, std::string("unexpected argument '") + argv[i] + "'", usage);
      continue;
    }
    const TProgramOption* option = FindOption(argv[i], AOptions);
    if (!option) return Refuse(program, std::string("unknown option '") + argv[i] + "'", usage);
    // ++i steps over the value without looking at it, so a value may begin with '-': when --rows
    // takes a value, "--rows -5" passes.
    if (option->Value && ++i >= argc)
      return Refuse(program, std::string("option ") + option->Name + " needs a value (" + option->Value + ")", usage);
  }
  return -1;
}

int CheckProgramOptions(int argc, const char* const* argv, const char* AAbout,
                        std::initializer_list<TProgramOption> AOptions, bool AOperands) {
  return CheckProgramOptions(argc, argv, AAbout, std::span<const TProgramOption>(AOptions.begin(), AOptions.size()),
                             AOperands);
}
