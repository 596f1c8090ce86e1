// The grid's rows against a plain model of them over random sequences of row operations (inserting,
// moving, removing, hiding, nodes, filters, narrowing, sorting, grouping, pasting): every step shows
// the model's rows, and everything shown again is every row in the model's order with its texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <iomanip>
#include <random>
#include <sstream>
#include <string>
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

// Sequences that once parted the grid from the model, as the fuzz target's bytes (hex): the rows
// to start with, then four bytes an operation.
TEST_F(RowModel, SequencesFoundByFuzzingKeepEveryRowWithItsData) {
  // Group(3); InsertChildRow under the headers g0 and g1 (their texts go to children with empty
  // keys, the headers take "r9" and "r11"); UnGroup; QSort: the equal keys fall to the group
  // column, where "r11" sorts before "r9".
  const char* const programs[] = {"06" "13000000" "01000000" "01040000" "14000000" "12000000"};
  TForm* form = NewForm(400, 300);
  for (const char* hex : programs) {
    std::vector<std::uint8_t> bytes;
    for (const char* p = hex; p[0] && p[1]; p += 2) bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(p, 2), nullptr, 16)));
    EXPECT_EQ(row_model::RunProgram(form, row_model::Decode(bytes.data(), bytes.size())), "") << hex;
  }
}

}  // namespace row_model_test
