// The string grid's cell store: cells survive count changes, live past the counts, cost memory
// only when filled, and reject negative indexes on writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "platform/ui/Grids.h"

namespace {

// Resident memory of the process in bytes.
long long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * 4096;
}

class GridStoreTest : public ::testing::Test {
protected:
  std::unique_ptr<TStringGrid> Grid = std::make_unique<TStringGrid>(nullptr);
  std::vector<std::unique_ptr<TObject>> Objects;
  TObject* NewObject() { return Objects.emplace_back(std::make_unique<TObject>()).get(); }
};

TEST_F(GridStoreTest, CellsSurviveLoweringAndRaisingTheCounts) {
  Grid->SetColCount(10);
  Grid->SetRowCount(1000);
  std::vector<TObject*> objects;
  for (Integer r = 0; r < 1000; ++r) {
    objects.push_back(NewObject());
    for (Integer c = 0; c < 10; ++c) Grid->SetCells(c, r, IntToStr(r) + u"," + IntToStr(c));
    Grid->SetObjects(r % 10, r, objects.back());
  }
  Grid->SetRowCount(5);
  EXPECT_EQ(Grid->GetRowCount(), 5);
  EXPECT_EQ(Grid->GetCells(3, 700), u"700,3");   // past the count, still readable
  Grid->SetRowCount(1000);
  for (Integer r = 0; r < 1000; ++r) {
    ASSERT_EQ(Grid->GetCells(9, r), IntToStr(r) + u",9");
    ASSERT_EQ(Grid->GetObjects(r % 10, r), objects[static_cast<std::size_t>(r)]);
    ASSERT_EQ(Grid->GetObjects((r + 1) % 10, r), nullptr);
  }

  // A column written past ColCount is there once the count reaches it.
  Grid->SetCells(40, 2, u"hidden");
  EXPECT_EQ(Grid->GetCells(40, 2), u"hidden");
  EXPECT_EQ(Grid->GetRows(2)->GetCount(), 10);
  Grid->SetColCount(41);
  EXPECT_EQ(Grid->GetRows(2)->GetStrings(40), u"hidden");
  EXPECT_EQ(Grid->GetRows(2)->GetStrings(39), u"");
}

// A text kept in place and one on the heap change into each other on overwrite, and either
// travels whole when its column or row moves: every pair of lengths around the in-place room.
TEST_F(GridStoreTest, TextsOnBothSidesOfTheInPlaceRoomSurviveOverwritesAndMoves) {
  const auto text = [](std::size_t Length, Char First) {
    String s(Length, u'x');
    for (std::size_t i = 0; i < Length; ++i) s[i] = static_cast<Char>(First + i % 26);
    return s;
  };
  grids::TCellStore store;
  const std::size_t room = grids::TCellText::InlineChars;
  Integer row = 0;
  for (std::size_t before = 0; before <= room + 3; ++before)
    for (std::size_t after = 0; after <= room + 3; ++after, ++row) {
      SCOPED_TRACE(testing::Message() << before << " then " << after << " units");
      store.SetText(1, row, text(before, u'a'));
      store.SetText(2, row, text(before + 1, u'A'));
      store.SetText(1, row, text(after, u'b'));
      EXPECT_EQ(store.Text(1, row), text(after, u'b'));
      EXPECT_EQ(store.Text(2, row), text(before + 1, u'A'));
    }
  // Moved rows and columns take their texts along, in place or not.
  store.MoveRow(0, row - 1);
  store.ExchangeRows(0, 1);
  store.MoveColumn(1, 0);
  Integer r = 0;
  for (std::size_t before = 0; before <= room + 3; ++before)
    for (std::size_t after = 0; after <= room + 3; ++after, ++r) {
      const Integer at = r == 0 ? row - 1 : r == 1 ? 1 : r == 2 ? 0 : r - 1;
      ASSERT_EQ(store.Text(0, at), text(after, u'b')) << "row " << r;
      ASSERT_EQ(store.Text(2, at), text(before + 1, u'A')) << "row " << r;
    }
}

TEST_F(GridStoreTest, NegativeIndexesReadEmptyAndRefuseWrites) {
  Grid->SetCells(0, 0, u"a");
  EXPECT_EQ(Grid->GetCells(-1, 0), u"");
  EXPECT_EQ(Grid->GetCells(0, -1), u"");
  EXPECT_EQ(Grid->GetObjects(-1, -1), nullptr);
  for (auto [c, r] : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{-5, -5}}) {
    try {
      Grid->SetCells(c, r, u"x");
      FAIL() << "no error for " << c << "," << r;
    } catch (const EInvalidGridOperation& e) {
      EXPECT_EQ(e.Message, u"Grid index out of range");
    }
    EXPECT_THROW(Grid->SetObjects(c, r, NewObject()), EInvalidGridOperation);
  }
  EXPECT_THROW(Grid->SetStoredRowTag(-1, {1, 2}), EInvalidGridOperation);
  EXPECT_EQ(Grid->GetStoredRowTag(-1), grids::TCellStore::TRowTag{});
  EXPECT_EQ(Grid->GetCells(0, 0), u"a");
}

TEST_F(GridStoreTest, ObjectsAreIndependentOfTexts) {
  TObject* o = NewObject();
  Grid->SetObjects(2, 3, o);
  EXPECT_EQ(Grid->GetCells(2, 3), u"");
  EXPECT_EQ(Grid->GetObjects(2, 3), o);
  Grid->SetCells(2, 3, u"text");
  Grid->SetCells(2, 3, u"");   // emptying the text keeps the object
  EXPECT_EQ(Grid->GetObjects(2, 3), o);
  Grid->SetObjects(2, 3, nullptr);
  EXPECT_EQ(Grid->GetObjects(2, 3), nullptr);
  // Long and short texts, replaced by each other.
  String longText(300, u'x');
  Grid->SetCells(1, 1, longText);
  Grid->SetCells(1, 1, u"short");
  EXPECT_EQ(Grid->GetCells(1, 1), u"short");
  Grid->SetCells(1, 1, longText);
  EXPECT_EQ(Grid->GetCells(1, 1), longText);
}

// A row's objects are found by column whatever the row's shape: filled from column 0 on, with
// gaps, starting further right, with far columns, and after objects were taken out.
TEST_F(GridStoreTest, EveryObjectOfARowIsFoundByItsColumn) {
  const struct {
    const char* Shape;
    std::vector<Integer> Filled;
    std::vector<Integer> Emptied;
  } rows[] = {
      {"dense from column 0", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {}},
      {"dense with the first column emptied", {0, 1, 2, 3, 4}, {0}},
      {"starting at column 1", {1, 2, 3, 4}, {}},
      {"gaps", {0, 2, 3, 7, 9}, {}},
      {"far columns", {0, 1, 5000, 70000}, {}},
      {"dense with a middle column emptied", {0, 1, 2, 3, 4, 5}, {3}},
  };
  Grid->SetColCount(10);
  Grid->SetRowCount(static_cast<Integer>(std::size(rows)));
  std::vector<std::map<Integer, TObject*>> expected(std::size(rows));
  for (std::size_t r = 0; r < std::size(rows); ++r) {
    const auto row = static_cast<Integer>(r);
    for (Integer c : rows[r].Filled) Grid->SetObjects(c, row, expected[r][c] = NewObject());
    for (Integer c : rows[r].Emptied) {
      Grid->SetObjects(c, row, nullptr);
      expected[r].erase(c);
    }
  }
  std::vector<Integer> probes{4999, 5000, 5001, 69999, 70000, 70001};
  for (Integer c = -1; c <= 12; ++c) probes.push_back(c);
  for (std::size_t r = 0; r < std::size(rows); ++r)
    for (Integer c : probes) {
      const auto it = expected[r].find(c);
      EXPECT_EQ(Grid->GetObjects(c, static_cast<Integer>(r)), it == expected[r].end() ? nullptr : it->second)
          << rows[r].Shape << ", column " << c;
    }
}

// A row's objects written in any order, on grids of any width, the room a row's first object
// makes included (up to the grid's width, or past it): after every write each column of the row
// gives what a plain map holds, and a row emptied of its objects takes new ones as a fresh row.
TEST_F(GridStoreTest, ARowsObjectsWrittenInAnyOrderAreFoundAfterEachWrite) {
  const struct {
    const char* Order;
    std::vector<Integer> Writes;   // a column gets an object; -1 - c takes the object of column c
  } cases[] = {
      {"ascending", {0, 1, 2, 3, 4, 5, 6}},
      {"descending", {6, 5, 4, 3, 2, 1, 0}},
      {"from column 1, column 0 last", {1, 2, 3, 0}},
      {"overwritten", {2, 2, 0, 0, 1}},
      {"emptied and filled again", {0, 1, 2, -1, -2, -3, 2, 0, 1, 3, 4}},
      {"gaps, the middle taken out", {5, 0, 3, -4, 1, 4, -1, 2}},
  };
  for (Integer width = 1; width <= 6; ++width)
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.Order) + ", width " + std::to_string(width));
      Grid->SetColCount(width);
      Grid->SetRowCount(3);
      std::map<Integer, TObject*> model;
      for (const Integer w : c.Writes) {
        if (w >= 0)
          Grid->SetObjects(w, 1, model[w] = NewObject());
        else {
          Grid->SetObjects(-1 - w, 1, nullptr);
          model.erase(-1 - w);
        }
        for (Integer col = 0; col <= 8; ++col) {
          const auto it = model.find(col);
          ASSERT_EQ(Grid->GetObjects(col, 1), it == model.end() ? nullptr : it->second) << "column " << col;
        }
        EXPECT_EQ(Grid->GetObjects(0, 0), nullptr);
        EXPECT_EQ(Grid->GetObjects(0, 2), nullptr);
      }
      for (const auto& [col, object] : model) Grid->SetObjects(col, 1, nullptr);
    }
}

TEST_F(GridStoreTest, RowsAndColumnsAsStringLists) {
  TObject* o = NewObject();
  for (Integer c = 0; c < 5; ++c) Grid->SetCells(c, 1, u"s" + IntToStr(c));
  Grid->SetObjects(4, 1, o);
  Grid->SetCells(0, 2, u"old");
  Grid->SetObjects(0, 2, NewObject());
  Grid->GetRows(2)->Assign(Grid->GetRows(1));   // Rows[2] := Rows[1]
  for (Integer c = 0; c < 5; ++c) EXPECT_EQ(Grid->GetCells(c, 2), u"s" + IntToStr(c));
  EXPECT_EQ(Grid->GetObjects(4, 2), o);
  EXPECT_EQ(Grid->GetObjects(0, 2), nullptr);

  // A column and a plain list, both ways.
  TStringList list;
  list.AddObject(u"a", o);
  list.Add(u"b");
  Grid->SetCols(3, &list);
  EXPECT_EQ(Grid->GetCells(3, 0), u"a");
  EXPECT_EQ(Grid->GetObjects(3, 0), o);
  EXPECT_EQ(Grid->GetCells(3, 1), u"b");
  EXPECT_EQ(Grid->GetCells(3, 2), u"");   // past the source: emptied
  TStringList copy;
  copy.Assign(Grid->GetCols(3));
  EXPECT_EQ(copy.GetCount(), Grid->GetRowCount());
  EXPECT_EQ(copy.GetText(), u"a\r\nb\r\n\r\n\r\n\r\n");
  EXPECT_THROW(Grid->GetRows(0)->Add(u"more"), EInvalidGridOperation);
}

TEST_F(GridStoreTest, MemoryFollowsFilledCellsNotCounts) {
  long long before = ResidentBytes();
  Grid->SetRowCount(1000000);
  Grid->SetColCount(1000000);
  Grid->SetCells(1000000000, 5, u"far away");
  Grid->SetCells(3, 999999, u"last");
  long long after = ResidentBytes();
  EXPECT_LT(after - before, 4ll << 20) << "a million empty rows and a far cell cost " << (after - before);
  EXPECT_EQ(Grid->GetCells(1000000000, 5), u"far away");
  EXPECT_EQ(Grid->GetCells(999999999, 5), u"");

  grids::TCellStore store;
  store.SetText(7, 1, u"x");
  store.SetObject(8, 1, reinterpret_cast<TObject*>(&store));
  store.SetText(2000000, 1, u"far");
  EXPECT_EQ(store.FilledRows(), 1);
  store.SetText(7, 1, u"");
  store.SetText(2000000, 1, u"");
  EXPECT_EQ(store.FilledRows(), 1);   // the object keeps the row
  store.SetObject(8, 1, nullptr);
  EXPECT_EQ(store.FilledRows(), 0);   // every cell empty: the row is given back
  EXPECT_EQ(store.Text(7, 1), u"");
}

// A store beside the vector of row ids it should equal (-1: a row never written). Row id r holds
// IntToStr(r) in column r % 7 and an object naming r in column 1, so that every whole-row move shows.
class TIdStore {
public:
  explicit TIdStore(Integer Count) : Ids(static_cast<std::size_t>(Count), -1), FTags(Ids.size()) {}
  void Write(Integer Row) {
    Store.SetText(Row % 7, Row, IntToStr(Row));
    Store.SetObject(1, Row, Tag(Row));
    Ids[static_cast<std::size_t>(Row)] = Row;
  }
  TObject* Tag(Integer Id) { return reinterpret_cast<TObject*>(&FTags[static_cast<std::size_t>(Id)]); }
  // The row holds the cells of Id (nothing for -1).
  void ExpectRow(Integer Row, Integer Id) {
    ASSERT_EQ(Store.Text(Id >= 0 ? Id % 7 : 0, Row), Id >= 0 ? IntToStr(Id) : String()) << Row;
    ASSERT_EQ(Store.Object(1, Row), Id >= 0 ? Tag(Id) : nullptr) << Row;
  }
  void Expect(const char* Step) {
    SCOPED_TRACE(Step);
    Integer filled = 0;
    for (std::size_t r = 0; r < Ids.size(); ++r) {
      filled += Ids[r] >= 0;
      ExpectRow(static_cast<Integer>(r), Ids[r]);
    }
    EXPECT_EQ(Store.FilledRows(), filled);
  }

  grids::TCellStore Store;
  std::vector<Integer> Ids;

private:
  std::vector<char> FTags;
};

// Whole rows turn, change places and are emptied as a vector of rows would, across pages and
// over rows never written.
TEST_F(GridStoreTest, WholeRowsTurnExchangeAndResetAsAVectorDoes) {
  constexpr Integer Count = 9000;   // a little over two pages
  TIdStore ids(Count);
  grids::TCellStore& store = ids.Store;
  std::vector<Integer>& model = ids.Ids;
  for (Integer r = 0; r < Count; r += 3) ids.Write(r);
  struct TTurn {
    Integer First, Middle, Last;
  };
  // Shorter front, shorter back, a whole page, nothing to turn.
  for (const TTurn& t : {TTurn{10, 13, 8500}, TTurn{100, 8990, 9000}, TTurn{0, 4096, 8192}, TTurn{5, 5, 50}}) {
    store.RotateRows(t.First, t.Middle, t.Last);
    std::rotate(model.begin() + t.First, model.begin() + t.Middle, model.begin() + t.Last);
  }
  ids.Expect("turned");
  store.ExchangeRows(3, 8997);
  std::swap(model[3], model[8997]);
  store.ExchangeRows(1, 2);   // two empty rows
  std::swap(model[1], model[2]);
  ids.Expect("exchanged");
  // The ids keep naming the objects' places: reset rows lose them.
  store.ResetRows(4000, 4500);
  std::fill(model.begin() + 4000, model.begin() + 8500, -1);
  store.ResetRows(20000, 5);   // past every stored row
  ids.Expect("reset");
  EXPECT_THROW(store.RotateRows(5, 4, 6), EInvalidGridOperation);
  EXPECT_THROW(store.ExchangeRows(-1, 2), EInvalidGridOperation);
}

// A random run of whole-row moves over three pages and a bit, with empty rows and a page that
// starts empty: a third of the steps slide a few rows over whole pages (a row removed or put back
// near the top), the others are long turns, single moves both ways, exchanges, resets, and listed
// rows taken out and merged back. After every step the store equals a vector of row ids moved the
// same way.
TEST_F(GridStoreTest, RandomRowMovesKeepEveryRowAsAVectorDoes) {
  constexpr Integer Count = 13000;
  TIdStore ids(Count);
  for (Integer r = 0; r < Count; ++r)
    if (r % 4 != 3 && (r < 4096 || r >= 8192)) ids.Write(r);
  grids::TCellStore& store = ids.Store;
  std::vector<Integer>& model = ids.Ids;
  std::mt19937 rng(20261215);
  const auto pick = [&](Integer Below) { return static_cast<Integer>(rng() % static_cast<unsigned>(Below)); };
  for (int step = 0; step < 240; ++step) {
    std::string what;
    switch (step % 6) {
      case 0:
      case 1: {   // a few rows go from one end of a long run to the other
        // Half of the time, either way, the run starts and ends next to page borders.
        const auto border = [&] { return grids::TCellStore::PageRows * (1 + pick(2)) + pick(3) - 1; };
        const bool borders = step % 12 < 6;
        const Integer first = borders ? std::max<Integer>(border() - grids::TCellStore::PageRows, 0) : pick(Count / 3);
        const Integer last = borders ? border() + grids::TCellStore::PageRows : Count - pick(Count / 3);
        const Integer few = 1 + pick(6);
        const Integer middle = step % 2 ? first + few : last - few;
        what = "turn " + std::to_string(first) + " " + std::to_string(middle) + " " + std::to_string(last);
        store.RotateRows(first, middle, last);
        std::rotate(model.begin() + first, model.begin() + middle, model.begin() + last);
        break;
      }
      case 2: {   // any turn
        Integer a = pick(Count + 1), b = pick(Count + 1), c = pick(Count + 1);
        if (a > b) std::swap(a, b);
        if (b > c) std::swap(b, c);
        if (a > b) std::swap(a, b);
        what = "turn " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c);
        store.RotateRows(a, b, c);
        std::rotate(model.begin() + a, model.begin() + b, model.begin() + c);
        break;
      }
      case 3: {   // one row moves, up or down
        const Integer from = pick(Count), to = pick(Count);
        what = "move " + std::to_string(from) + " " + std::to_string(to);
        store.MoveRow(from, to);
        if (from < to)
          std::rotate(model.begin() + from, model.begin() + from + 1, model.begin() + to + 1);
        else
          std::rotate(model.begin() + to, model.begin() + from, model.begin() + from + 1);
        break;
      }
      case 4: {   // an exchange, now and then a few rows emptied
        const Integer a = pick(Count), b = pick(Count);
        what = "exchange " + std::to_string(a) + " " + std::to_string(b);
        store.ExchangeRows(a, b);
        std::swap(model[static_cast<std::size_t>(a)], model[static_cast<std::size_t>(b)]);
        if (step % 4 == 0) {
          const Integer first = pick(Count - 20);
          store.ResetRows(first, 20);
          std::fill(model.begin() + first, model.begin() + first + 20, -1);
        }
        break;
      }
      default: {   // listed rows out, the others close up, then back at their places
        std::vector<Integer> listed;
        for (Integer r = pick(50); r < Count; r += 1 + pick(300)) listed.push_back(r);
        what = "listed rows from " + std::to_string(listed.front());
        std::vector<grids::TCellStore::TDetachedRow> rows = store.ExtractRows(listed, Count);
        store.MergeRows(Count - static_cast<Integer>(listed.size()), listed, rows);
        break;
      }
    }
    ids.Expect(what.c_str());
    if (HasFailure()) return;
  }
}

// Listed rows leave whole while the others close up, as erasing them from a vector of rows would,
// and come back at their slots while the others spread; across pages, over empty rows and pages
// emptied on the way, with rows past the count left alone.
TEST_F(GridStoreTest, ListedRowsLeaveWholeAndMergeBackAsAVectorDoes) {
  constexpr Integer Count = 13000, Past = 13005;   // a row past the count stays where it is
  TIdStore ids(Past + 1);
  for (Integer r = 0; r < Count; ++r)
    if (r % 3 != 1) ids.Write(r);
  ids.Write(Past);
  // Every fifth row, the whole second page and the rows around the page borders, the last row.
  std::vector<Integer> listed;
  for (Integer r = 0; r < Count; ++r)
    if (r % 5 == 0 || (r >= 4096 && r < 8192) || (r >= 4090 && r < 4100) || r == Count - 1) listed.push_back(r);
  const std::vector<Integer> before = ids.Ids;

  std::vector<grids::TCellStore::TDetachedRow> rows = ids.Store.ExtractRows(listed, Count);
  ASSERT_EQ(rows.size(), listed.size());
  std::vector<Integer> kept;
  for (Integer r = 0, p = 0; r < Count; ++r)
    if (p < static_cast<Integer>(listed.size()) && listed[static_cast<std::size_t>(p)] == r)
      ++p;
    else
      kept.push_back(before[static_cast<std::size_t>(r)]);
  std::fill(ids.Ids.begin(), ids.Ids.begin() + Count, -1);
  std::copy(kept.begin(), kept.end(), ids.Ids.begin());
  ids.Expect("taken out");
  for (std::size_t k = 0; k < listed.size(); ++k) {
    const Integer id = before[static_cast<std::size_t>(listed[k])];
    ASSERT_EQ(static_cast<bool>(rows[k]), id >= 0) << listed[k];
    if (id < 0) continue;
    ASSERT_EQ(rows[k].Text(id % 7), IntToStr(id)) << listed[k];
    ASSERT_EQ(rows[k].Object(1), ids.Tag(id)) << listed[k];
  }

  // Refused with nothing changed: a slot from the count on holds a row, targets out of order or
  // not one per row; a listed row out of order or past the count.
  const auto count = static_cast<Integer>(kept.size());
  std::vector<Integer> swapped = listed;
  std::swap(swapped[0], swapped[1]);
  EXPECT_THROW(ids.Store.MergeRows(count - 1, listed, rows), EInvalidGridOperation);
  EXPECT_THROW(ids.Store.MergeRows(count, swapped, rows), EInvalidGridOperation);
  EXPECT_THROW(ids.Store.MergeRows(count, std::vector<Integer>(listed.begin() + 1, listed.end()), rows),
               EInvalidGridOperation);
  EXPECT_THROW(ids.Store.ExtractRows(swapped, Count), EInvalidGridOperation);
  EXPECT_THROW(ids.Store.ExtractRows({5, Count}, Count), EInvalidGridOperation);
  // Marked: a row marked at the count.
  std::vector<std::uint64_t> marks(static_cast<std::size_t>(Count) / 64 + 1);
  marks[5 / 64] |= std::uint64_t{1} << (5 % 64);
  marks[static_cast<std::size_t>(Count) / 64] |= std::uint64_t{1} << (Count % 64);
  EXPECT_THROW(ids.Store.ExtractMarkedRows(marks, Count, [](std::size_t, grids::TCellStore::TDetachedRow&&) {}),
               EInvalidGridOperation);
  ids.Expect("refused");

  ids.Store.MergeRows(count, listed, rows);
  ids.Ids = before;
  ids.Expect("merged back");
  EXPECT_TRUE(std::none_of(rows.begin(), rows.end(), [](const auto& Row) { return static_cast<bool>(Row); }));

  // A block of rows (a node expanded, a range shown again) comes back in one piece: at the start,
  // across page borders over empty rows and pages, at the end.
  for (const auto& [first, last] : {std::pair<Integer, Integer>{0, 10}, {4000, 8300}, {Count - 50, Count}}) {
    std::vector<Integer> block(static_cast<std::size_t>(last - first));
    std::iota(block.begin(), block.end(), first);
    std::vector<grids::TCellStore::TDetachedRow> taken = ids.Store.ExtractRows(block, Count);
    ids.Store.MergeRows(Count - (last - first), block, taken);
    ids.Expect(("a block merged back from " + std::to_string(first)).c_str());
  }

  // Nothing listed: nothing moves either way.
  std::vector<grids::TCellStore::TDetachedRow> none = ids.Store.ExtractRows({}, Count);
  EXPECT_TRUE(none.empty());
  ids.Store.MergeRows(Count, {}, none);
  ids.Expect("nothing listed");
}

TEST_F(GridStoreTest, ADetachedRowTakesItsCellsAlongAndGoesBackOnlyIntoAnEmptySlot) {
  grids::TCellStore store;
  TObject* object = NewObject();
  store.SetText(0, 5000, u"a short one");
  store.SetText(3, 5000, u"a text longer than the inline part");
  store.SetText(100000, 5000, u"far");   // a far column
  store.SetObject(2, 5000, object);
  store.SetText(0, 7, u"other");
  ASSERT_EQ(store.FilledRows(), 2);

  grids::TCellStore::TDetachedRow row = store.DetachRow(5000);
  ASSERT_TRUE(row);
  EXPECT_EQ(store.FilledRows(), 1);
  EXPECT_EQ(store.Text(3, 5000), String());
  EXPECT_EQ(store.Object(2, 5000), nullptr);
  EXPECT_EQ(row.Text(3), u"a text longer than the inline part");
  EXPECT_EQ(row.Text(100000), u"far");
  EXPECT_EQ(row.Text(1), String());
  EXPECT_EQ(row.Text(-1), String());
  EXPECT_EQ(row.Object(2), object);
  EXPECT_EQ(row.Object(0), nullptr);

  // An occupied slot refuses it and the row stays whole; an empty one takes it as it was.
  EXPECT_FALSE(store.AttachRow(7, row));
  ASSERT_TRUE(row);
  EXPECT_EQ(store.Text(0, 7), u"other");
  EXPECT_TRUE(store.AttachRow(12345, row));
  EXPECT_FALSE(row);
  EXPECT_EQ(store.FilledRows(), 2);
  EXPECT_EQ(store.Text(0, 12345), u"a short one");
  EXPECT_EQ(store.Text(3, 12345), u"a text longer than the inline part");
  EXPECT_EQ(store.Text(100000, 12345), u"far");
  EXPECT_EQ(store.Object(2, 12345), object);
  // The attached row is the store's own again: emptied cell by cell, it is given back.
  for (Integer c : {0, 3, 100000}) store.SetText(c, 12345, String());
  store.SetObject(2, 12345, nullptr);
  EXPECT_EQ(store.FilledRows(), 1);

  // An empty row detaches as nothing and attaches as nothing.
  grids::TCellStore::TDetachedRow none = store.DetachRow(3);
  EXPECT_FALSE(none);
  EXPECT_TRUE(store.AttachRow(3, none));
  EXPECT_EQ(store.FilledRows(), 1);
  EXPECT_THROW(store.DetachRow(-1), EInvalidGridOperation);
  EXPECT_THROW(store.AttachRow(-1, none), EInvalidGridOperation);
}

}  // namespace

// A column cursor reads what Text reads, whatever the order of the rows: over pages never made,
// empty rows, inline and longer texts, far columns, negative indexes and the largest one, reading
// ahead before each row as a pass does; after a change to the
// store and a Reset it reads the store as it is now.
TEST_F(GridStoreTest, AColumnCursorReadsAsTextInAnyOrder) {
  grids::TCellStore store;
  store.SetWidthHint(3);
  constexpr Integer Rows = 3 * grids::TCellStore::PageRows + 17;
  for (Integer r = 0; r < Rows; ++r) {
    if (r / grids::TCellStore::PageRows == 1 || r % 5 == 0) continue;   // page 1 is never made
    store.SetText(0, r, IntToStr(r));
    store.SetText(1, r, u"a longer text in row " + IntToStr(r));
    if (r % 7 == 0) store.SetText(40, r, u"far " + IntToStr(r));
  }
  std::vector<Integer> order;
  for (Integer r = -2; r < Rows + 3; ++r) order.push_back(r);
  order.push_back(std::numeric_limits<Integer>::max());
  std::vector<Integer> down(order.rbegin(), order.rend()), jumps;
  for (std::size_t k = 0; k < order.size(); ++k) jumps.push_back(order[(k * 7919) % order.size()]);
  auto expectSame = [&](const char* What) {
    for (const Integer col : {-1, 0, 1, 2, 40, 41}) {
      for (const std::vector<Integer>* rows : {&order, &down, &jumps}) {
        grids::TCellStore::TColumnCursor cursor(store, col);
        for (const Integer r : *rows) {
          cursor.ReadAhead(r);   // a hint alone: what the cursor reads stays the same
          ASSERT_EQ(cursor.Text(r), store.Text(col, r)) << What << " col " << col << " row " << r;
        }
      }
    }
  };
  expectSame("as written");
  // A cursor that stood on page 2 reads it again after the page went and came back.
  grids::TCellStore::TColumnCursor held(store, 0);
  EXPECT_EQ(held.Text(2 * grids::TCellStore::PageRows + 1), IntToStr(2 * grids::TCellStore::PageRows + 1));
  store.ResetRows(2 * grids::TCellStore::PageRows, grids::TCellStore::PageRows);
  store.SetText(0, 2 * grids::TCellStore::PageRows + 1, u"new");
  held.Reset();
  EXPECT_EQ(held.Text(2 * grids::TCellStore::PageRows + 1), u"new");
  EXPECT_EQ(held.Text(2 * grids::TCellStore::PageRows + 2), u"");
  expectSame("after the change");
}

namespace {

// One row as a plain model: its texts and objects by column, its level and its tag.
struct TModelRow {
  std::map<Integer, String> Texts;
  std::map<Integer, TObject*> Objects;
  Integer Level = 0;
  grids::TCellStore::TRowTag Tag;
  bool Empty() const { return Texts.empty() && Objects.empty() && Level == 0 && Tag == grids::TCellStore::TRowTag{}; }
};

// A store beside a vector of model rows, changed the same way by random steps over rows that
// straddle a page border. Rows grow past their blocks (a column beyond the room the width hint
// gave, a far column and later a column between, which takes the far cell in), lose their cells
// and their extras, move as a whole by every pass of the store, and leave and come back detached.
class TStoreModel {
public:
  static constexpr Integer Base = grids::TCellStore::PageRows - 150, Rows = 300, Count = Base + Rows;

  TStoreModel() : Model(static_cast<std::size_t>(Count)), FTags(64) {}

  grids::TCellStore Store;
  std::vector<TModelRow> Model;
  std::vector<std::pair<grids::TCellStore::TDetachedRow, TModelRow>> Detached;
  std::mt19937 Rng{20261216};

  Integer Pick(Integer Below) { return static_cast<Integer>(Rng() % static_cast<unsigned>(Below)); }
  Integer AnyRow() { return Base + Pick(Rows); }
  TModelRow& At(Integer Row) { return Model[static_cast<std::size_t>(Row)]; }
  // Low columns (inside and just past a row's room), the end of the low cells' reach, far ones.
  Integer AnyColumn() {
    static constexpr Integer Far[] = {70, 100, 1000, 100000};
    const Integer kind = Pick(10);
    return kind < 6 ? Pick(10) : kind < 8 ? 10 + Pick(60) : Far[Pick(4)];
  }
  // Texts of every length around the cell's own room, some beyond the first plane.
  String AnyText() {
    static constexpr Char Units[] = {u'a', u'Z', u'0', u' ', u'\u00e4', u'\u6f22', u'\xd83d', u'\xde00'};
    String text(static_cast<std::size_t>(Pick(2 * static_cast<Integer>(grids::TCellText::InlineChars) + 4)), u'x');
    for (Char& unit : text) unit = Units[Pick(8)];
    return text;
  }
  TObject* AnyObject() { return Pick(4) == 0 ? nullptr : reinterpret_cast<TObject*>(&FTags[static_cast<std::size_t>(Pick(64))]); }

  void SetText(Integer Col, Integer Row, const String& Text) {
    Store.SetText(Col, Row, Text);
    if (Text.empty())
      At(Row).Texts.erase(Col);
    else
      At(Row).Texts[Col] = Text;
  }
  void SetObject(Integer Col, Integer Row, TObject* Object) {
    Store.SetObject(Col, Row, Object);
    if (Object)
      At(Row).Objects[Col] = Object;
    else
      At(Row).Objects.erase(Col);
  }
  void MoveColumn(Integer From, Integer To) {
    Store.MoveColumn(From, To);
    const auto moved = [&](Integer Col) {
      if (Col == From) return To;
      if (From < To && Col > From && Col <= To) return Col - 1;
      if (To < From && Col >= To && Col < From) return Col + 1;
      return Col;
    };
    for (TModelRow& row : Model) {
      std::map<Integer, String> texts;
      std::map<Integer, TObject*> objects;
      for (auto& [col, text] : row.Texts) texts[moved(col)] = std::move(text);
      for (auto& [col, object] : row.Objects) objects[moved(col)] = object;
      row.Texts = std::move(texts);
      row.Objects = std::move(objects);
    }
  }
  // Rows From .. To-1 of the model turn as RotateRows turns the store's.
  void Rotate(Integer First, Integer Middle, Integer Last) {
    std::rotate(Model.begin() + First, Model.begin() + Middle, Model.begin() + Last);
  }

  // A detached row holds what its model holds.
  static void ExpectDetached(const grids::TCellStore::TDetachedRow& Row, const TModelRow& Model, const std::string& What) {
    ASSERT_EQ(static_cast<bool>(Row), !Model.Empty()) << What;
    EXPECT_EQ(Row.Level(), Model.Level) << What;
    EXPECT_EQ(Row.Tag(), Model.Tag) << What;
    for (const auto& [col, text] : Model.Texts) ASSERT_EQ(Row.Text(col), text) << What << " column " << col;
    for (const auto& [col, object] : Model.Objects) ASSERT_EQ(Row.Object(col), object) << What << " column " << col;
    for (const Integer col : {0, 5, 11, 64, 99, 100, 101}) {
      if (!Model.Texts.count(col)) {
        ASSERT_EQ(Row.Text(col), String()) << What << " column " << col;
      }
    }
  }

  // The store reads as the model: by Text and Object, by a row cursor and by column cursors reading
  // ahead, the levels, the filled rows and the object cells. With Every, each column a step can
  // have written is read; otherwise the model's own columns and a few around the rows' rooms.
  void Expect(const std::string& What, bool Every) {
    std::vector<Integer> columns;
    if (Every) {
      for (Integer c = 0; c <= 130; ++c) columns.push_back(c);
      columns.insert(columns.end(), {999, 1000, 1001, 100000});
    } else {
      columns = {0, 1, 2, 3, 7, 8, 9, 10, 11, 12, 17, 31, 63, 64, 70, 100, 1000, 100000};
    }
    Integer filled = 0;
    std::vector<std::pair<Integer, Integer>> objectCells;
    grids::TCellStore::TRowCursor cursor(Store);
    for (Integer r = 0; r < Count; ++r) {
      const TModelRow& row = At(r);
      filled += !row.Empty();
      for (const auto& [col, object] : row.Objects) objectCells.emplace_back(col, r);
      if (r < Base && row.Empty()) continue;
      cursor.ReadAhead(r, 0, 12);
      cursor.Seek(r);
      ASSERT_EQ(Store.RowLevel(r), row.Level) << What << " row " << r;
      ASSERT_EQ(Store.RowTag(r), row.Tag) << What << " row " << r;
      ASSERT_EQ(cursor.HasObjects(), !row.Objects.empty()) << What << " row " << r;
      const auto expectCell = [&](Integer Col) {
        const auto text = row.Texts.find(Col);
        const StringView expected = text == row.Texts.end() ? StringView() : StringView(text->second);
        const auto object = row.Objects.find(Col);
        TObject* const expectedObject = object == row.Objects.end() ? nullptr : object->second;
        if (Store.Text(Col, r) == expected && cursor.Text(Col) == expected && Store.Object(Col, r) == expectedObject &&
            cursor.Object(Col) == expectedObject)
          return;
        ASSERT_EQ(Store.Text(Col, r), expected) << What << " cell " << Col << "," << r;
        ASSERT_EQ(cursor.Text(Col), expected) << What << " cursor cell " << Col << "," << r;
        ASSERT_EQ(Store.Object(Col, r), expectedObject) << What << " " << Col << "," << r;
        ASSERT_EQ(cursor.Object(Col), expectedObject) << What << " " << Col << "," << r;
      };
      for (const Integer col : columns) expectCell(col);
      for (const auto& [col, text] : row.Texts) expectCell(col);
      for (const auto& [col, object] : row.Objects) expectCell(col);
      if (::testing::Test::HasFatalFailure()) return;
    }
    EXPECT_EQ(Store.FilledRows(), filled) << What;
    std::sort(objectCells.begin(), objectCells.end(), [](const auto& a, const auto& b) {
      return std::pair(a.second, a.first) < std::pair(b.second, b.first);
    });
    EXPECT_EQ(Store.ObjectCells(), objectCells) << What;
    for (const Integer col : {0, 3, 9, 64, 100}) {
      grids::TCellStore::TColumnCursor column(Store, col);
      for (Integer r = Base - 2; r < Count + 2; ++r) {
        column.ReadAhead(r);
        if (r % 3 == 0) column.ReadAheadCell(r + 2, 2);
        column.ReadAheadCell(r, 1);
        column.ReadAheadCell(r, 0);
        if (column.Text(r) != Store.Text(col, r)) {
          ASSERT_EQ(column.Text(r), Store.Text(col, r)) << What << " column cursor " << col << "," << r;
        }
      }
    }
  }

private:
  std::vector<char> FTags;
};

}  // namespace

TEST_F(GridStoreTest, RandomStepsKeepEveryCellAsAPlainModelDoes) {
  TStoreModel m;
  grids::TCellStore& store = m.Store;
  constexpr Integer Base = TStoreModel::Base, Rows = TStoreModel::Rows, Count = TStoreModel::Count;
  // A start with every kind of row: filled to the hint's width, narrower, with far cells, objects
  // and levels alone.
  store.SetWidthHint(6);
  for (Integer r = Base; r < Count; ++r)
    for (Integer k = m.Pick(8); k > 0; --k) m.SetText(m.AnyColumn(), r, m.AnyText());
  for (int step = 0; step < 800; ++step) {
    std::string what;
    switch (m.Pick(17)) {
      case 0:
      case 1:
      case 2:
      case 3: {   // texts written and emptied
        const Integer row = m.AnyRow(), col = m.AnyColumn();
        const String text = m.Pick(4) == 0 ? String() : m.AnyText();
        what = "text " + std::to_string(col) + "," + std::to_string(row) + " of " + std::to_string(text.size());
        m.SetText(col, row, text);
        break;
      }
      case 4: {   // a far column, then the columns up to it, a step at a time: the far cell moves in
        const Integer row = m.AnyRow(), far = 20 + m.Pick(60);
        what = "far column " + std::to_string(far) + " in row " + std::to_string(row);
        m.SetText(far, row, m.AnyText());
        for (Integer c = 0; c < far; c += 1 + m.Pick(9)) m.SetText(c, row, m.AnyText());
        break;
      }
      case 5: {   // objects set and taken out; now and then a row given objects in many columns, its
                  // room for them grown past its first several times, with far cells beside them
        const Integer row = m.AnyRow(), col = m.AnyColumn();
        what = "object " + std::to_string(col) + "," + std::to_string(row);
        m.SetObject(col, row, m.AnyObject());
        if (m.Pick(3) == 0) {
          what += " and many more";
          for (Integer k = 1 + m.Pick(24); k > 0; --k) m.SetObject(m.AnyColumn(), row, m.AnyObject());
        }
        break;
      }
      case 6: {   // levels and tags (either half of a tag may be the only one set), now and then a
                  // row emptied of its cells
        const Integer row = m.AnyRow(), level = m.Pick(3);
        const grids::TCellStore::TRowTag tag{m.Pick(3) == 0 ? 0 : m.Pick(1000000) - 500, m.Pick(2) * (m.Pick(70000) - 3)};
        what = "level " + std::to_string(level) + " and tag of " + std::to_string(row);
        store.SetRowLevel(row, level);
        m.At(row).Level = level;
        if (m.Pick(2) == 0) {
          store.SetRowTag(row, tag);
          m.At(row).Tag = tag;
        }
        if (m.Pick(3) == 0) {
          for (const auto& [col, text] : TModelRow(m.At(row)).Texts) m.SetText(col, row, String());
          for (const auto& [col, object] : TModelRow(m.At(row)).Objects) m.SetObject(col, row, nullptr);
        }
        break;
      }
      case 7: {   // the grid's width changes: rows made from now on take the new room
        const Integer width = m.Pick(14);
        what = "width hint " + std::to_string(width);
        store.SetWidthHint(width);
        break;
      }
      case 8: {   // a row moves, rows turn, two rows change places
        const Integer a = m.AnyRow(), b = m.AnyRow();
        what = "move " + std::to_string(a) + " " + std::to_string(b);
        store.MoveRow(a, b);
        if (a < b)
          m.Rotate(a, a + 1, b + 1);
        else
          m.Rotate(b, a, a + 1);
        const Integer c = m.AnyRow(), d = m.AnyRow();
        store.ExchangeRows(c, d);
        std::swap(m.At(c), m.At(d));
        break;
      }
      case 9: {
        Integer a = m.AnyRow(), b = m.AnyRow(), c = m.AnyRow();
        if (a > b) std::swap(a, b);
        if (b > c) std::swap(b, c);
        if (a > b) std::swap(a, b);
        what = "turn " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c);
        store.RotateRows(a, b, c);
        m.Rotate(a, b, c);
        break;
      }
      case 10: {   // a column moves, low or past the rows' room or over the far ones
        const Integer from = m.Pick(4) == 0 ? m.AnyColumn() : m.Pick(12), to = m.Pick(4) == 0 ? m.AnyColumn() : m.Pick(12);
        if (from > 120 || to > 120) break;   // a column that far would leave the columns read
        what = "column " + std::to_string(from) + " to " + std::to_string(to);
        m.MoveColumn(from, to);
        break;
      }
      case 11: {   // a row detached, checked, perhaps emptied of its cells or passed as a pointer
        const Integer row = m.AnyRow();
        what = "detach " + std::to_string(row);
        grids::TCellStore::TDetachedRow detached = store.DetachRow(row);
        TModelRow model = std::exchange(m.At(row), TModelRow());
        TStoreModel::ExpectDetached(detached, model, what);
        if (m.Pick(3) == 0) {
          detached.DropCells();
          model.Texts.clear();
          model.Objects.clear();
          TStoreModel::ExpectDetached(detached, model, what + " emptied");
        }
        if (m.Pick(2) == 0) detached = grids::TCellStore::TDetachedRow::Adopt(detached.Release());
        m.Detached.emplace_back(std::move(detached), std::move(model));
        break;
      }
      case 12: {   // a detached row goes back: refused by a filled slot, taken by an empty one
        if (m.Detached.empty()) break;
        const auto k = static_cast<std::size_t>(m.Pick(static_cast<Integer>(m.Detached.size())));
        auto& [detached, model] = m.Detached[k];
        const Integer row = m.AnyRow();
        what = "attach at " + std::to_string(row);
        const bool taken = store.AttachRow(row, detached);
        ASSERT_EQ(taken, m.At(row).Empty()) << what;
        if (!taken) {
          TStoreModel::ExpectDetached(detached, model, what + " refused");
          break;
        }
        EXPECT_FALSE(detached) << what;
        m.At(row) = std::move(model);
        m.Detached.erase(m.Detached.begin() + static_cast<std::ptrdiff_t>(k));
        break;
      }
      case 13:
      case 14: {   // listed rows out, the others close up; back in at other slots
        std::vector<Integer> listed;
        for (Integer r = Base + m.Pick(20); r < Count; r += 1 + m.Pick(40)) listed.push_back(r);
        what = "listed rows from " + std::to_string(listed.front());
        std::vector<grids::TCellStore::TDetachedRow> rows;
        const auto take = [&](std::size_t K, grids::TCellStore::TDetachedRow&& Row) { rows[K] = std::move(Row); };
        if (const Integer form = m.Pick(3); form == 0) {
          rows = store.ExtractRows(listed, Count);
        } else if (form == 1) {
          rows.resize(listed.size());
          store.ExtractRows(listed, Count, take);
        } else {
          // The same rows marked, a bit a row, the words reaching past Count.
          std::vector<std::uint64_t> marks(static_cast<std::size_t>(Count) / 64 + 2);
          for (const Integer r : listed) marks[static_cast<std::size_t>(r) / 64] |= std::uint64_t{1} << (r % 64);
          rows.resize(listed.size());
          store.ExtractMarkedRows(marks, Count, take);
        }
        std::vector<TModelRow> out, kept;
        for (Integer r = 0, p = 0; r < Count; ++r)
          if (p < static_cast<Integer>(listed.size()) && listed[static_cast<std::size_t>(p)] == r) {
            out.push_back(std::exchange(m.At(r), TModelRow()));
            ++p;
          } else {
            kept.push_back(std::exchange(m.At(r), TModelRow()));
          }
        for (std::size_t k = 0; k < rows.size(); ++k) TStoreModel::ExpectDetached(rows[k], out[k], what + " out");
        std::copy(kept.begin(), kept.end(), m.Model.begin());
        m.Expect(what + " closed up", false);
        // The same number of slots back, in one block or spread.
        std::vector<Integer> targets;
        const auto n = static_cast<Integer>(listed.size());
        if (m.Pick(2) == 0) {
          const Integer first = Base + m.Pick(Rows - n + 1);
          for (Integer k = 0; k < n; ++k) targets.push_back(first + k);
        } else {
          std::vector<Integer> slots(static_cast<std::size_t>(Rows));
          std::iota(slots.begin(), slots.end(), Base);
          std::shuffle(slots.begin(), slots.end(), m.Rng);
          targets.assign(slots.begin(), slots.begin() + n);
          std::sort(targets.begin(), targets.end());
        }
        if (m.Pick(2) == 0)
          store.MergeRows(Count - n, targets, rows);
        else
          store.MergeRows(Count - n, targets, [&](std::size_t K) { return std::move(rows[K]); });
        std::vector<TModelRow> merged;
        for (Integer r = 0, q = 0, s = 0; r < Count; ++r)
          if (q < n && targets[static_cast<std::size_t>(q)] == r)
            merged.push_back(std::move(out[static_cast<std::size_t>(q++)]));
          else
            merged.push_back(std::move(kept[static_cast<std::size_t>(s++)]));
        m.Model = std::move(merged);
        break;
      }
      case 15: {   // a row's objects given to a few others, held once by all of them until one changes
                   // (the later steps write, move, detach and reset such rows)
        Integer from = m.AnyRow();
        for (Integer k = 0; k < Rows && m.At(from).Objects.empty(); ++k) from = Base + (from - Base + 1) % Rows;
        what = "objects of " + std::to_string(from) + " shared with";
        for (Integer k = 1 + m.Pick(4); k > 0; --k) {
          const Integer to = m.AnyRow();
          // Columns: past every object of both rows, or now and then short of one (refused).
          Integer columns = 1;
          for (const Integer row : {from, to})
            if (!m.At(row).Objects.empty()) columns = std::max(columns, m.At(row).Objects.rbegin()->first + 1);
          if (m.Pick(5) == 0) columns = m.Pick(columns);
          what += " " + std::to_string(to) + " below " + std::to_string(columns);
          const bool shared = store.ShareObjects(from, to, columns);
          const auto below = [&](Integer Row) {
            return m.At(Row).Objects.empty() || m.At(Row).Objects.rbegin()->first < columns;
          };
          if (from == to || m.At(from).Objects.empty() || !below(from) || !below(to)) {
            ASSERT_FALSE(shared) << what;
          }
          if (shared) m.At(to).Objects = m.At(from).Objects;
        }
        break;
      }
      default: {   // a few rows reset
        const Integer first = m.AnyRow(), count = m.Pick(5);
        what = "reset " + std::to_string(first) + " " + std::to_string(count);
        store.ResetRows(first, count);
        for (Integer r = first; r < std::min(first + count, Count); ++r) m.At(r) = TModelRow();
        break;
      }
    }
    m.Expect(what, step % 50 == 49);
    if (HasFailure()) return;
  }
  // The rows still detached go with their owner; the store's with it.
}

namespace {

// Stores made, filled and freed side by side: rows of every width from none to past the largest
// block the store keeps lists for, and texts from just past a cell's own room to past that size,
// written, overwritten and emptied at random. Each store equals its model after every round, so a
// block given to two owners, or freed to the wrong size, shows as a cell of another's.
TEST(GridStoreBlocksTest, RowsAndTextsOfEverySizeKeepTheirOwnCellsAcrossStores) {
  std::mt19937 rng(1216);
  const auto pick = [&](std::size_t Below) { return static_cast<Integer>(rng() % Below); };
  const auto anyText = [&](Integer Tag) {
    static constexpr std::size_t Lengths[] = {0, 1, 12, 13, 16, 17, 100, 1000, 2047, 2048, 2049, 3000};
    String text(Lengths[static_cast<std::size_t>(pick(std::size(Lengths)))], static_cast<Char>(u'a' + Tag % 26));
    return text.empty() ? text : text + String(1, static_cast<Char>(u'A' + Tag % 26));
  };
  struct TSide {
    std::unique_ptr<grids::TCellStore> Store = std::make_unique<grids::TCellStore>();
    std::map<std::pair<Integer, Integer>, String> Model;
  };
  std::vector<TSide> sides(3);
  for (Integer round = 0; round < 40; ++round) {
    for (std::size_t s = 0; s < sides.size(); ++s) {
      TSide& side = sides[s];
      if (pick(5) == 0) side = TSide();   // a store freed and a new one made in its place
      side.Store->SetWidthHint(pick(140));
      for (Integer step = 0; step < 200; ++step) {
        const Integer col = pick(140), row = pick(50);
        const String text = pick(6) == 0 ? String() : anyText(static_cast<Integer>(s) * 7 + round);
        side.Store->SetText(col, row, text);
        if (text.empty())
          side.Model.erase({col, row});
        else
          side.Model[{col, row}] = text;
      }
      if (pick(4) == 0) {
        const Integer first = pick(50);
        side.Store->ResetRows(first, 5);
        std::erase_if(side.Model, [&](const auto& Cell) { return Cell.first.second >= first && Cell.first.second < first + 5; });
      }
    }
    for (std::size_t s = 0; s < sides.size(); ++s)
      for (Integer row = 0; row < 50; ++row)
        for (Integer col = 0; col < 140; ++col) {
          const auto it = sides[s].Model.find({col, row});
          ASSERT_EQ(sides[s].Store->Text(col, row), it == sides[s].Model.end() ? StringView() : StringView(it->second))
              << "store " << s << ", round " << round << ", cell " << col << "," << row;
        }
  }
}

// A store freed after its rows were shuffled (as a sort leaves them) hands its blocks on so that
// the next store of the same shape, filled row by row, gets its rows in rising addresses, as rows
// made afresh come: every later pass over the rows then reads the memory in order rather than all
// over it. The rows' texts lie in the rows' own blocks, so their addresses tell where the rows are.
TEST(GridStoreBlocksTest, AStoreFreedAfterItsRowsWereShuffledLeavesTheNextStoresRowsInOrder) {
  constexpr Integer Rows = 20000;
  std::mt19937 rng(1217);
  const auto fill = [](grids::TCellStore& Store) {
    for (Integer r = 0; r < Rows; ++r) Store.SetText(0, r, IntToStr(r));
  };
  for (const bool shuffled : {true, false}) {
    auto first = std::make_unique<grids::TCellStore>();
    fill(*first);
    if (shuffled)
      for (Integer r = Rows - 1; r > 0; --r) first->ExchangeRows(r, static_cast<Integer>(rng() % static_cast<unsigned>(r + 1)));
    first.reset();
    grids::TCellStore next;
    fill(next);
    for (Integer r = 0; r < Rows; ++r) {
      ASSERT_EQ(next.Text(0, r), StringView(IntToStr(r))) << "row " << r;
      if (r == 0) continue;
      ASSERT_LT(next.Text(0, r - 1).data(), next.Text(0, r).data()) << "row " << r << (shuffled ? ", shuffled" : "");
    }
  }
}

// Rows shuffled (as a sort leaves them) and then freed while the store lives, by a clear that
// empties them cell by cell while their blocks are held, or by ResetRows, leave the rows filled in
// next in rising addresses, each holding its own texts: the pool gives the block freed last out
// first, so rows freed in the shuffled order would hand the new rows out all over the memory. The
// second and third columns' texts are long enough to lie in blocks of their own; rows of the
// store's other half, never freed, keep theirs.
TEST(GridStoreBlocksTest, RowsFreedWhileTheStoreLivesLeaveTheRowsFilledNextInOrder) {
  constexpr Integer Rows = 20000, Kept = 300;
  const auto text = [](Integer Col, Integer Row) {
    return Col == 0 ? IntToStr(Row) : IntToStr(Row) + String(static_cast<std::size_t>(12 * Col), u'x');
  };
  struct TCase {
    const char* Name;
    bool Shuffled;
    void (*Free)(grids::TCellStore& Store);
  };
  const TCase cases[] = {
      {"cleared, shuffled", true, [](grids::TCellStore& Store) {
         const grids::TCellStore::THeldRows held(Store);
         for (Integer r = 0; r < Rows; ++r)
           for (Integer c = 0; c < 3; ++c) Store.SetText(c, r, String());
       }},
      {"cleared with held rows nested, shuffled", true, [](grids::TCellStore& Store) {
         const grids::TCellStore::THeldRows outer(Store);
         for (Integer r = 0; r < Rows; ++r) {
           const grids::TCellStore::THeldRows inner(Store);
           for (Integer c = 0; c < 3; ++c) Store.SetText(c, r, String());
         }
       }},
      {"reset, shuffled", true, [](grids::TCellStore& Store) { Store.ResetRows(0, Rows); }},
      {"reset, never moved", false, [](grids::TCellStore& Store) { Store.ResetRows(0, Rows); }},
  };
  std::mt19937 rng(1217);
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    grids::TCellStore store;
    for (Integer r = 0; r < Rows + Kept; ++r)
      for (Integer c = 0; c < 3; ++c) store.SetText(c, r, text(c, r));
    if (test.Shuffled)
      for (Integer r = Rows - 1; r > 0; --r) store.ExchangeRows(r, static_cast<Integer>(rng() % static_cast<unsigned>(r + 1)));
    test.Free(store);
    ASSERT_EQ(store.FilledRows(), Kept);
    for (Integer r = 0; r < Rows; ++r) store.SetText(0, r, text(0, r));
    for (Integer r = 0; r < Rows; ++r) {
      ASSERT_EQ(store.Text(0, r), StringView(text(0, r))) << "row " << r;
      ASSERT_EQ(store.Text(1, r), StringView()) << "row " << r;
      if (r == 0) continue;
      ASSERT_LT(store.Text(0, r - 1).data(), store.Text(0, r).data()) << "row " << r;
    }
    for (Integer r = Rows; r < Rows + Kept; ++r)
      for (Integer c = 0; c < 3; ++c) ASSERT_EQ(store.Text(c, r), StringView(text(c, r))) << "row " << r;
  }
}

}  // namespace
