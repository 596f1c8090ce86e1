// The grid's rows against a plain model of them over random sequences of row operations (inserting,
// moving, removing, hiding, nodes, filters, narrowing, sorting, grouping, pasting): every step shows
// the model's rows, and everything shown again is every row in the model's order with its texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <iomanip>
#include <random>
#include <sstream>
#include <vector>

#include "lib/grid/data/testsupport/RowOperationsModel.h"
#include "platform/ui/testsupport/UiTestSupport.h"

namespace row_model_test {

class RowModel : public UiTest {};

std::string HexOf(const std::vector<std::uint8_t>& Bytes) {
  std::ostringstream out;
  for (std::uint8_t b : Bytes) out << std::hex << std::setw(2) << std::setfill('0') << static_cast<int>(b);
  return out.str();
}

// Sequences of 4 .. 19 operations on grids of 1 .. 20 rows (up to 60 as they grow), each from its
// own seed; a failure shows the shortest failing sequence found by dropping operations.
TEST_F(RowModel, RandomSequencesKeepEveryRowWithItsData) {
  TForm* form = NewForm(400, 300);
  constexpr unsigned Sequences = 2000;
  for (unsigned seed = 1; seed <= Sequences; ++seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(1 + 4 * (4 + random() % 16));
    for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
    const row_model::TProgram program = row_model::Decode(bytes.data(), bytes.size());
    if (row_model::RunProgram(form, program).empty()) continue;
    const row_model::TProgram shortest = row_model::Shrink(form, program);
    ADD_FAILURE() << "seed " << seed << ", shortest failing sequence " << HexOf(row_model::Encode(shortest)) << ":\n"
                  << row_model::RunProgram(form, shortest);
    return;
  }
}

}  // namespace row_model_test
