#pragma once
// For the tests that drag into the plain Xlib drop target (platform/win/tests/tools/XlibXdndTarget.cpp):
// what its log says arrived.
#include <string>
#include <vector>

namespace x11test {

// The bytes of the log's "bytes HEX" line; "(none)" where the target read nothing.
inline std::string XlibTargetBytes(const std::vector<std::string>& ALines) {
  for (const std::string& l : ALines)
    if (l.rfind("bytes ", 0) == 0) {
      std::string bytes;
      for (std::size_t i = 6; i + 1 < l.size(); i += 2) bytes += static_cast<char>(std::stoi(l.substr(i, 2), nullptr, 16));
      return bytes;
    }
  return "(none)";
}

}  // namespace x11test
