#pragma once
// The options of a small program (the demos): --help printed from one table, and arguments that are
// none of its options refused before the program starts.
#include <initializer_list>
#include <span>

struct TProgramOption {
  const char* Name;     // "--rows"
  const char* Value;    // the value's name in the help ("N"); nullptr for a switch
  const char* Meaning;  // for the help; "\n" starts an indented line
};

// Checks the arguments of a program against its options. With --help (or -h) it prints AAbout, a
// usage line and every option with its meaning on standard output and returns 0; an unknown option,
// an option missing its value or (unless AOperands) a word that is no option is reported on standard
// error with the usage line, and it returns 2. Otherwise it returns -1 and the program reads its
// arguments itself.
int CheckProgramOptions(int argc, const char* const* argv, const char* AAbout,
                        std::span<const TProgramOption> AOptions, bool AOperands = false);
int CheckProgramOptions(int argc, const char* const* argv, const char* AAbout,
                        std::initializer_list<TProgramOption> AOptions, bool AOperands = false);
