// Linked into every test program: the program, and every program it starts (an X server, itself
// again), reads its fonts through the build's own fontconfig configuration, which lists only the
// fonts of the project's font packages. Set before anything can initialise fontconfig. Run headless,
// they also read the date of the headless back end's virtual clock, unless a test asks otherwise.
#include <cstdlib>

namespace {

__attribute__((constructor(101))) void UseTestFonts() {
  setenv("FONTCONFIG_FILE", ZELK_TEST_FONTCONFIG, 1);
  setenv("ZELK_HEADLESS_CLOCK", "virtual", 0);
}

}  // namespace
