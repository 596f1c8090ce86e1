// The grid's rows against a plain model of them over random sequences of row operations (inserting,
// moving, removing, hiding, nodes moved whole, given child rows and removed, filters, narrowing,
// sorting, grouping, pasting, marking rows modified or disabled, DeleteRowRange): every step shows
// the model's rows with their marks, and everything shown again is every row in the model's order
// with its texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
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
// own seed; a failure shows the shortest failing sequence found by dropping operations. 3000 of
// them, or as many as ZELK_ROW_MODEL_SEQUENCES asks for in a run by hand.
TEST_F(RowModel, RandomSequencesKeepEveryRowWithItsData) {
  TForm* form = NewForm(400, 300);
  const char* asked = std::getenv("ZELK_ROW_MODEL_SEQUENCES");
  const unsigned Sequences = asked && std::atoi(asked) > 0 ? static_cast<unsigned>(std::atoi(asked)) : 3000;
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

void ExpectProgramsFollowTheModel(TWinControl* Parent, std::initializer_list<const char*> Programs) {
  for (const char* hex : Programs) {
    std::vector<std::uint8_t> bytes;
    for (const char* p = hex; p[0] && p[1]; p += 2) bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(p, 2), nullptr, 16)));
    EXPECT_EQ(row_model::RunProgram(Parent, row_model::Decode(bytes.data(), bytes.size())), "") << hex;
  }
}

// Sequences that once parted the grid from the model, as the fuzz target's bytes (hex): the rows
// to start with, then four bytes an operation.
TEST_F(RowModel, SequencesFoundByFuzzingKeepEveryRowWithItsData) {
  // Group(3); InsertChildRow under the headers g0 and g1 (their texts go to children with empty
  // keys, the headers take "r9" and "r11"); UnGroup; QSort: the equal keys fall to the group
  // column, where "r11" sorts before "r9".
  ExpectProgramsFollowTheModel(NewForm(400, 300), {"06" "13000000" "01000000" "01040000" "14000000" "12000000"});
}

// A node's rows stay its own through moves and child rows (10 and 6 rows to start with).
TEST_F(RowModel, NodesKeepTheirRowsThroughMovesAndChildRows) {
  ExpectProgramsFollowTheModel(NewForm(400, 300), {
      // AddNode(5, 4), ContractNode(5), MoveRows(5, 1, 1), ExpandNode(1): the node opens with the
      // three rows it hid, which moved with it.
      "09" "09040200" "0a000000" "04040000" "0b000000",
      // HideRow(8), AddNode(5, 3), InsertChildRow(7, 1), ContractNode(5), ExpandNode(5): the new
      // last child comes before the hidden row, so contracting hides it and expanding leaves the
      // hidden row hidden.
      "09" "06070000" "09040100" "01060100" "0a000000" "0b000000",
      // AddNode(1, 3), ContractNode(1), HideRow(4), InsertChildRow(1, 1): the node expands with its
      // own two rows; row 4 stays hidden.
      "05" "09000100" "0a000000" "06010000" "01000100",
  });
}

// Sequences of marks, removals and moves (6 and 10 rows to start with): each row keeps its own
// modified and disabled marks, and removing a contracted node's row shows its block.
TEST_F(RowModel, RowsKeepTheirMarksAndContractedNodesOpenWhenTheirRowGoes) {
  ExpectProgramsFollowTheModel(NewForm(400, 300), {
      // SetRowModified(3), DeleteRowRange(2, 1): row 3 moves up with its mark; row 2 had none.
      "05" "17020001" "18010000",
      // SetRowEnabled(3, false), DeleteRowRange(2, 1).
      "05" "17020101" "18010000",
      // SetRowModified(1), SetRowEnabled(2, false), MoveRows(1, 5, 2): both marks go with their rows.
      "05" "17000001" "17010101" "04000401",
      // SetRowModified(1), SetRowEnabled(1, false), the row-move hook (1, 4).
      "05" "17000001" "17000101" "05000301",
      // AddNode(2, 4), ContractNode(2), RemoveRows(2, 1): the node's three hidden rows show.
      "09" "09010200" "0a000000" "03010000",
      // The same through DeleteRowRange(2, 2): the row below the block goes too.
      "09" "09010200" "0a000000" "18010100",
      // PasteText(1, 11, 2 lines) marks the new rows modified; a filter takes rows out above them.
      "0b" "15179b46" "0e6b8ab9",
      // PasteText(1, 6, 2 lines), NarrowDown("b"), UnHideRowsAll(): the rows come back unmarked
      // above the pasted ones.
      "09" "15cb5d3c" "103dd1c5" "08388c90",
  });
}

}  // namespace row_model_test
