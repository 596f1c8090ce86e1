// libFuzzer target: the grid's row operations against a plain model of the rows (see README.md
// beside this file). The input is the operation language of lib/grid/data/testsupport/
// RowOperationsModel.h: the first byte the rows to start with, then four bytes per operation.
// Every step must show the model's rows, and ExpandAll at the end every row in the model's order
// with its texts; any difference or exception aborts with the operations that led to it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "lib/grid/data/testsupport/RowOperationsModel.h"
#include "lib/grid/fuzz/GridFuzzHost.h"
#include "platform/ui/Forms.h"
#include "platform/win/Headless.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  // Longer programs only repeat what shorter ones reach; the grids stay within 60 rows anyway.
  if (Size > 1 + 4 * 64) return -1;
  const std::string failure = row_model::RunProgram(fuzz::GridHost(), row_model::Decode(Data, Size));
  if (failure.empty()) return 0;
  std::fprintf(stderr, "%s\n", failure.c_str());
  std::abort();
}
