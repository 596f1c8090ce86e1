#pragma once
// Regular expressions for tests, in the C library's POSIX extended syntax. (libstdc++'s <regex>
// sets off false maybe-uninitialized warnings when it is optimised with the sanitizers on.)
#include <regex.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class TPosixRegex {
public:
  explicit TPosixRegex(const std::string& Pattern, bool IgnoreCase = false) {
    if (regcomp(&FRegex, Pattern.c_str(), REG_EXTENDED | (IgnoreCase ? REG_ICASE : 0)) != 0)
      throw std::invalid_argument("not a POSIX extended regular expression: " + Pattern);
  }
  ~TPosixRegex() { regfree(&FRegex); }
  TPosixRegex(const TPosixRegex&) = delete;
  TPosixRegex& operator=(const TPosixRegex&) = delete;

  // The groups of the first match in Text, the whole match first (an unmatched group is empty);
  // none when nothing matches.
  std::optional<std::vector<std::string>> Search(const std::string& Text) const {
    std::vector<regmatch_t> groups(FRegex.re_nsub + 1);
    if (regexec(&FRegex, Text.c_str(), groups.size(), groups.data(), 0) != 0) return std::nullopt;
    std::vector<std::string> found;
    for (const regmatch_t& g : groups) found.push_back(g.rm_so < 0 ? std::string() : Text.substr(g.rm_so, g.rm_eo - g.rm_so));
    return found;
  }
  // Whether a match takes the whole of Text.
  bool Matches(const std::string& Text) const {
    regmatch_t whole;
    return regexec(&FRegex, Text.c_str(), 1, &whole, 0) == 0 && whole.rm_so == 0 &&
           static_cast<std::size_t>(whole.rm_eo) == Text.size();
  }

private:
  regex_t FRegex;
};
