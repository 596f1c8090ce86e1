// The hidden-row store against a plain ordered map of its entries over random sequences of the
// moves the grid makes (blocks in and out at one place, as nodes do, and merged across the store,
// as filter levels do): after every step the positions, the searches and the row maps agree with
// the map, and every entry keeps its own height, level and row (held whole or as strings).
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "lib/grid/data/NeoGridFreshMemoryInternal.h"
#include "lib/grid/data/NeoGridItems.h"
#include "lib/grid/data/NeoGridSortBufferInternal.h"
#include "lib/grid/data/NeoLevelRowsInternal.h"
#include "platform/rtl/PooledBlocks.h"
#include "platform/rtl/Sanitizers.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Grids.h"

namespace grid_items_test {

struct TEntry {
  Integer Height;
  Integer Level;
  bool Filtered;
};
using TModel = std::map<Integer, TEntry>;

// The text and the node level of the row an entry holds, both made from the entry's height (which
// the tests keep distinct).
String RowText(const TEntry& E) { return u"row " + IntToStr(E.Height); }
Integer RowLevel(const TEntry& E) { return E.Height % 5; }

// A whole row of a cell store, one column wide, as the grid detaches it.
TGridItem::TDetachedRow RowOf(const TEntry& E) {
  static grids::TCellStore store;
  store.SetText(0, 0, RowText(E));
  store.SetRowLevel(0, RowLevel(E));
  return store.DetachRow(0);
}

TGridItem ItemOf(Integer Idx, const TEntry& E) {
  return E.Filtered ? TGridItem(RowOf(E), 1, Idx, E.Height, E.Level) : TGridItem(RowOf(E), 1, Idx, E.Height);
}

// The entry's row, held whole or as strings, is the one it was made with.
void ExpectRow(TGridItem& Item, const TEntry& E, const std::string& Step) {
  EXPECT_EQ(Item.GetRowLevel(), RowLevel(E)) << Step;
  if (!Item.HoldsWholeRow()) {
    ASSERT_EQ(Item.GetItems()->GetCount(), 1) << Step;
    EXPECT_EQ(Item.GetItems()->GetStrings(0), RowText(E)) << Step;
    return;
  }
  TGridItem::TDetachedRow row = Item.TakeWholeRow();
  EXPECT_EQ(String(row.Text(0)), RowText(E)) << Step;
  Item.PutWholeRow(std::move(row));
}

// Every entry in order with its data, and every position, search and row map as the model says.
void ExpectSame(TGridItems& Items, const TModel& Model, const std::string& Step) {
  ASSERT_EQ(Items.Count(), static_cast<Integer>(Model.size())) << Step;
  Integer at = 0;
  for (const auto& [idx, e] : Model) {
    TGridItem* item = Items.At(at);
    ASSERT_EQ(item->GetIdx(), idx) << Step << " at " << at;
    ExpectRow(*item, e, Step);
    EXPECT_EQ(item->GetHeight(), e.Height) << Step << " row " << idx;
    EXPECT_EQ(item->GetFiltered(), e.Filtered) << Step << " row " << idx;
    if (e.Filtered) {
      EXPECT_EQ(item->GetLevel(), e.Level) << Step << " row " << idx;
    }
    ++at;
  }
  const Integer last = Model.empty() ? 5 : Model.rbegin()->first + 5;
  std::vector<Integer> shown;
  for (Integer r = 0; r <= last; ++r) {
    const auto below = static_cast<Integer>(std::distance(Model.begin(), Model.lower_bound(r)));
    EXPECT_EQ(Items.LowerBound(r), below) << Step << " row " << r;
    EXPECT_EQ(Items.RealToDispl(r), r - below) << Step << " row " << r;
    const TGridItem* found = Items.Find(r);
    EXPECT_EQ(found != nullptr, Model.count(r) == 1) << Step << " row " << r;
    if (found) {
      EXPECT_EQ(found->GetIdx(), r) << Step;
    }
    if (!Model.count(r)) shown.push_back(r);
  }
  for (std::size_t d = 0; d < shown.size(); ++d)
    EXPECT_EQ(Items.DisplToReal(static_cast<Integer>(d)), shown[d]) << Step << " display row " << d;
  EXPECT_EQ(Items.DisplToReal(-1), -1) << Step;
}

// The taken entries: in ascending order, each the model's, which lets them go.
void ExpectTaken(TGridItems::TEntries& Taken, TModel& Model, const TModel& Expected, const std::string& Step) {
  ASSERT_EQ(Taken.size(), Expected.size()) << Step;
  auto e = Expected.begin();
  for (TGridItem& item : Taken) {
    EXPECT_EQ(item.GetIdx(), e->first) << Step;
    EXPECT_EQ(item.GetHeight(), e->second.Height) << Step;
    ExpectRow(item, e->second, Step);
    Model.erase(e->first);
    ++e;
  }
}

class GridItems : public ::testing::TestWithParam<unsigned> {};

TEST_P(GridItems, RandomMovesKeepTheEntriesInOrderWithTheirData) {
  std::mt19937 rng(GetParam());
  const auto pick = [&](Integer Lo, Integer Hi) { return std::uniform_int_distribution<Integer>(Lo, Hi)(rng); };
  TGridItems items;
  TModel model;
  Integer made = 0;
  const auto entry = [&](bool Filtered) { return TEntry{1000 + made++, pick(0, 3), Filtered}; };
  constexpr Integer Rows = 300;
  for (int step = 0; step < 60; ++step) {
    const int op = pick(0, 10);
    std::string name = "step " + std::to_string(step) + " op " + std::to_string(op);
    // A block of free rows next to one another, as a node's block (beside blocks already in).
    const auto freeBlock = [&](Integer From, Integer Length) {
      std::vector<Integer> rows;
      for (Integer r = From; r < Rows && static_cast<Integer>(rows.size()) < Length && !model.count(r); ++r) rows.push_back(r);
      return rows;
    };
    switch (op) {
      case 0:
      case 1: {   // a block in at one place
        std::vector<TGridItem> batch;
        for (const Integer r : freeBlock(pick(0, Rows - 1), pick(1, 20))) {
          model[r] = entry(false);
          batch.push_back(ItemOf(r, model[r]));
        }
        items.Merge(std::move(batch));
        break;
      }
      case 2: {   // a batch across the store
        std::vector<TGridItem> batch;
        for (Integer r = pick(0, 5); r < Rows; r += pick(1, 12)) {
          if (model.count(r)) continue;
          model[r] = entry(false);
          batch.push_back(ItemOf(r, model[r]));
        }
        items.Merge(std::move(batch));
        break;
      }
      case 3: {   // a filter level built in place
        std::vector<Integer> rows;
        for (Integer r = pick(0, 5); r < Rows; r += pick(1, 9))
          if (!model.count(r)) rows.push_back(r);
        const Integer level = pick(0, 3);
        items.MergeBuilt(rows.size(), [&](auto Add) {
          for (const Integer r : rows) {
            model[r] = TEntry{1000 + made++, level, true};
            Add(RowOf(model[r]), 1, r, model[r].Height, level);
          }
        });
        break;
      }
      case 4: {   // one entry
        const Integer r = pick(0, Rows - 1);
        if (model.count(r)) break;
        model[r] = entry(pick(0, 1) == 1);
        items.Insert(ItemOf(r, model[r]));
        break;
      }
      case 5: {   // a run of positions out
        if (model.empty()) break;
        const Integer first = pick(0, static_cast<Integer>(model.size()) - 1);
        const Integer count = pick(0, static_cast<Integer>(model.size()) - first);
        TModel expected(std::next(model.begin(), first), std::next(model.begin(), first + count));
        auto taken = items.Extract(first, count);
        ExpectTaken(taken, model, expected, name);
        break;
      }
      case 6: {   // a node's range out, the filtered entries staying
        const Integer from = pick(0, Rows - 1), to = from + pick(0, 60);
        TModel expected;
        for (const auto& [idx, e] : model)
          if (idx >= from && idx <= to && !e.Filtered) expected.emplace(idx, e);
        auto taken = items.ExtractIfWithin(from, to, [](const TGridItem& I) { return !I.GetFiltered(); });
        ExpectTaken(taken, model, expected, name);
        break;
      }
      case 7: {   // a level out across the store
        const Integer level = pick(0, 3);
        TModel expected;
        for (const auto& [idx, e] : model)
          if (e.Filtered && e.Level == level) expected.emplace(idx, e);
        auto taken = items.ExtractIf([level](const TGridItem& I) { return I.GetFiltered() && I.GetLevel() == level; });
        ExpectTaken(taken, model, expected, name);
        items.KeepBuffer(std::move(taken));
        break;
      }
      case 8: {   // rows opened or closed above a row
        const Integer after = pick(0, Rows - 1), delta = pick(1, 4);
        TModel shifted;
        for (const auto& [idx, e] : model) shifted[idx > after ? idx + delta : idx] = e;
        model.swap(shifted);
        items.Shift(after, delta);
        break;
      }
      case 9: {   // some entries' cells asked for as strings
        for (Integer at = pick(0, 3); at < items.Count(); at += pick(1, 6)) items.At(at)->GetItems();
        break;
      }
      case 10: {   // a level's entries turned into a node's (as contracting every node does)
        const Integer level = pick(0, 3);
        for (auto& [idx, e] : model)
          if (e.Filtered && e.Level == level) e = TEntry{e.Height, 0, false};
        for (Integer at = 0; at < items.Count(); ++at) {
          TGridItem* item = items.At(at);
          if (!item->GetFiltered() || item->GetLevel() != level) continue;
          item->SetFiltered(false);
          item->SetLevel(0);
        }
        break;
      }
    }
    ExpectSame(items, model, name);
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, GridItems, ::testing::Range(1u, 41u));

// Blocks taken in and out one at a time from either end, as nodes contracted up or down the grid
// and expanded again, each beside the one before.
TEST(GridItemsBlocks, BlocksInAndOutFromEitherEndKeepTheOrder) {
  struct TCase {
    const char* Name;
    bool InFromBottom, OutFromBottom;
  };
  constexpr Integer Blocks = 50, Span = 7;
  for (const TCase& c : {TCase{"down, down", false, false}, TCase{"up, down", true, false},
                         TCase{"down, up", false, true}, TCase{"up, up", true, true}}) {
    TGridItems items;
    TModel model;
    for (Integer k = 0; k < Blocks; ++k) {
      const Integer b = c.InFromBottom ? Blocks - 1 - k : k;
      std::vector<TGridItem> batch;
      for (Integer r = b * 10 + 1; r <= b * 10 + Span; ++r) {
        model[r] = TEntry{r * 3, 0, false};
        batch.push_back(ItemOf(r, model[r]));
      }
      items.Merge(std::move(batch));
    }
    ExpectSame(items, model, std::string(c.Name) + " in");
    for (Integer k = 0; k < Blocks; ++k) {
      const Integer b = c.OutFromBottom ? Blocks - 1 - k : k;
      TModel expected(model.lower_bound(b * 10), model.lower_bound(b * 10 + 10));
      auto taken = items.ExtractIfWithin(b * 10, b * 10 + 9, [](const TGridItem&) { return true; });
      ExpectTaken(taken, model, expected, std::string(c.Name) + " out");
      if (k % 10 == 0) ExpectSame(items, model, std::string(c.Name) + " out");
    }
    EXPECT_TRUE(items.Empty()) << c.Name;
  }
}

// Room reserved for the levels to come, with a gap open where a node's block went in: the levels
// built after it, the later ones among the rows of the earlier, go into the same block (no entry
// moves to another) and stand in order with their data.
TEST(GridItemsBlocks, LevelsTakenInAfterReservingStayInTheirBlockInOrder) {
  constexpr Integer Rows = 3000;
  TGridItems items;
  TModel model;
  Integer made = 0;
  const auto add = [&](Integer Idx, Integer Level, bool Filtered) {
    model[Idx] = TEntry{made++, Level, Filtered};
    return ItemOf(Idx, model[Idx]);
  };
  // A node's block at the end, then one before it: the gap stays between them.
  std::vector<TGridItem> block;
  for (Integer r = Rows - 40; r < Rows - 20; ++r) block.push_back(add(r, 0, false));
  items.Merge(std::move(block));
  block.clear();
  for (Integer r = Rows - 60; r < Rows - 50; ++r) block.push_back(add(r, 0, false));
  items.Merge(std::move(block));
  items.Reserve(static_cast<std::size_t>(Rows));
  ExpectSame(items, model, "reserved");
  const TGridItem* first = items.At(0);
  for (const Integer step : {3, 2, 5}) {
    std::vector<Integer> rows;
    for (Integer r = step - 1; r < Rows; r += step)
      if (!model.count(r)) rows.push_back(r);
    const Integer level = step;
    items.MergeBuilt(rows.size(), [&](auto Add) {
      for (const Integer r : rows) {
        model[r] = TEntry{made++, level, true};
        Add(RowOf(model[r]), 1, r, model[r].Height, level);
      }
    });
    EXPECT_EQ(items.At(0), first) << "every " << step;
    ExpectSame(items, model, "every " + std::to_string(step));
  }
}

// The buffers of a filter level are reserved at a capacity that holds what is asked for, and
// readying their room for writing (on huge pages: in a block the C library gave, the first of them
// made one with what it holds; in one on a mapping of its own, as the hidden-row store's buffers
// are, whole) changes nothing the buffer holds, before the room or within it; the room is written
// as usual. A big block of the store's lies on a huge-page boundary.
template <class TBuffer>
void ExpectRoomReadiedKeepsContent(const std::string& Kind) {
  for (const std::size_t count : {std::size_t{10}, std::size_t{100000}, std::size_t{262139}, std::size_t{1000000},
                                  std::size_t{3000000}}) {
    EXPECT_GE(neogridmemory::RoomFor<TGridItem>(count), count);
    TBuffer buffer;
    buffer.reserve(neogridmemory::RoomFor<Integer>(count));
    ASSERT_GE(buffer.capacity(), count);
    const std::size_t capacity = buffer.capacity() * sizeof(Integer);
    if constexpr (!std::is_same_v<TBuffer, std::vector<Integer>>) {
      if (neogridmemory::OnOwnMapping(capacity)) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer.data()) % neogridmemory::HugePage, 0u) << Kind << count;
      }
    }
    buffer.resize(count / 2);
    for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<Integer>(i * 7 + 1);
    const std::size_t held = buffer.size();
    // The room in two steps, the first of them small, as a pass readies it while rows fail.
    const std::size_t step = std::min<std::size_t>(1024, buffer.capacity() - held);
    const auto ready = [&](Integer* Start, std::size_t Bytes) {
      if constexpr (std::is_same_v<TBuffer, std::vector<Integer>>)
        neogridmemory::PrepareForWrite(buffer.data(), Start, Bytes);
      else
        neogridmemory::PrepareRoomForWrite(buffer.data(), capacity, Start, Bytes);
    };
    ready(buffer.data() + held, step * sizeof(Integer));
    ready(buffer.data() + held + step, (buffer.capacity() - held - step) * sizeof(Integer));
    buffer.resize(buffer.capacity(), -5);
    std::size_t changed = 0;
    for (std::size_t i = 0; i < buffer.size(); ++i) changed += buffer[i] != (i < held ? static_cast<Integer>(i * 7 + 1) : -5);
    EXPECT_EQ(changed, 0u) << Kind << count << " entries";
    // Grown past its room, the buffer keeps what it holds in its new block.
    buffer.push_back(-7);
    EXPECT_EQ(buffer[held - 1], static_cast<Integer>((held - 1) * 7 + 1)) << Kind << count;
    EXPECT_EQ(buffer.back(), -7) << Kind << count;
  }
}

TEST(GridFreshMemory, ReadyingRoomKeepsWhatTheBufferHolds) {
  ExpectRoomReadiedKeepsContent<std::vector<Integer>>("C library's block, ");
  ExpectRoomReadiedKeepsContent<TGridItems::TNumbers>("block of the store's, ");
}

// The pages of Bytes from Start present in memory.
std::size_t PresentPages(const unsigned char* Start, std::size_t Bytes) {
  std::vector<unsigned char> pages(Bytes / 4096);
  if (pages.empty() || mincore(const_cast<unsigned char*>(Start), Bytes, pages.data()) != 0) return 0;
  return static_cast<std::size_t>(std::count_if(pages.begin(), pages.end(), [](unsigned char P) { return (P & 1) != 0; }));
}

// The pages of Bytes from Start present in memory from the first on, up to the first absent one.
std::size_t PresentPrefixPages(const unsigned char* Start, std::size_t Bytes) {
  std::vector<unsigned char> pages(Bytes / 4096);
  if (pages.empty() || mincore(const_cast<unsigned char*>(Start), Bytes, pages.data()) != 0) return 0;
  const auto absent = std::find_if(pages.begin(), pages.end(), [](unsigned char P) { return (P & 1) == 0; });
  return static_cast<std::size_t>(absent - pages.begin());
}

// The pool takes a region more (and starts making the next one ahead): blocks of its, filled.
void PoolARegionMore(std::vector<void*>& Pooled) {
  for (std::size_t made = 0; made < pooledblocks::RegionBytes + pooledblocks::RegionBytes / 2; made += 4000) {
    Pooled.push_back(pooledblocks::Allocate(4000));
    ASSERT_NE(Pooled.back(), nullptr);
    std::memset(Pooled.back(), 1, 4000);
  }
}

// A big block of the store's, smaller than the block pool's region, as large and larger: while the
// pool makes a region ahead (it does once it took a region past its first), the block starts on that
// region's pages, ready or not: the pages its thread filled lie at the block's start, present before
// anything is written, and the rest of the block is fresh; the block lies on a huge-page boundary and
// takes every byte written, which stays while the pool goes on. A region whose thread had not yet
// filled its first page is told from a fresh block by nothing: the pool is made to start another.
TEST(GridFreshMemory, BigRoomStartsOnThePagesOfTheRegionMadeAhead) {
  constexpr std::size_t Region = pooledblocks::RegionBytes, Page = neogridmemory::HugePage;
  std::vector<void*> pooled;
  for (const std::size_t bytes : {Region / 2, Region, Region + 3 * Page}) {
    unsigned char* block = nullptr;
    for (int tries = 0; tries < 3000 && !block; ++tries) {
      PoolARegionMore(pooled);
      auto* room = static_cast<unsigned char*>(neogridmemory::MapBigRoom(bytes));
      ASSERT_NE(room, nullptr);
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(room) % Page, 0u) << bytes;
      if (PresentPages(room, 4096) == 1) {
        block = room;
        break;
      }
      munmap(room, bytes);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_NE(block, nullptr) << bytes << " bytes: never on the pages of a region made ahead";
    const std::size_t filled = std::min(bytes, Region);
    EXPECT_EQ(PresentPages(block, filled), PresentPrefixPages(block, filled)) << bytes << ": present pages after fresh ones";
    EXPECT_EQ(PresentPages(block + filled, bytes - filled), 0u) << bytes;
    std::memset(block, 0x6b, bytes);
    PoolARegionMore(pooled);
    std::size_t changed = 0;
    for (std::size_t i = 0; i < bytes; i += 511) changed += block[i] != 0x6b;
    EXPECT_EQ(changed, 0u) << bytes;
    EXPECT_EQ(munmap(block, bytes), 0) << bytes;
  }
  for (void* block : pooled) pooledblocks::Free(block, 4000);
}

// The rows of a level as marks against a plain ordered set, over random levels of rows added in
// ascending order with the first taken off now and then: the count, the first row, each row's mark
// and the rows in order agree after every step, across word borders and at the last row.
TEST(GridLevelRows, MarksAgreeWithTheRowsAdded) {
  std::mt19937 rng(11);
  for (const Integer rows : {1, 63, 64, 65, 200, 1000}) {
    for (int round = 0; round < 30; ++round) {
      TLevelRows marks(rows);
      std::set<Integer> model;
      const Integer gap = 1 + static_cast<Integer>(rng() % 70);
      for (Integer r = static_cast<Integer>(rng() % 3); r < rows; r += 1 + static_cast<Integer>(rng() % gap)) {
        marks.Add(r);
        model.insert(r);
        if (rng() % 5 == 0) {
          marks.RemoveFirst();
          model.erase(model.begin());
        }
      }
      // The last row, or on some rounds a row past the room.
      const Integer beyond = round % 3 == 2 ? rows + static_cast<Integer>(rng() % 130) : rows - 1;
      if (round % 3 != 0 && (model.empty() || *model.rbegin() < beyond)) {
        marks.Add(beyond);
        model.insert(beyond);
      }
      const std::string what = std::to_string(rows) + " rows, round " + std::to_string(round);
      ASSERT_EQ(marks.Count(), static_cast<Integer>(model.size())) << what;
      EXPECT_EQ(marks.Empty(), model.empty()) << what;
      EXPECT_EQ(marks.First(), model.empty() ? -1 : *model.begin()) << what;
      for (Integer r = -1; r <= rows + 200; ++r) ASSERT_EQ(marks.Has(r), model.count(r) == 1) << what << " row " << r;
      std::vector<Integer> visited;
      marks.ForEach([&](Integer R) { visited.push_back(R); });
      EXPECT_EQ(visited, std::vector<Integer>(model.begin(), model.end())) << what;
      std::size_t bits = 0;
      for (const std::uint64_t w : marks.Words()) bits += static_cast<std::size_t>(std::popcount(w));
      EXPECT_EQ(bits, model.size()) << what;
      while (!model.empty()) {
        marks.RemoveFirst();
        model.erase(model.begin());
        ASSERT_EQ(marks.First(), model.empty() ? -1 : *model.begin()) << what << " taken off";
      }
      EXPECT_TRUE(marks.Empty()) << what;
    }
  }
}

// Under AddressSanitizer, with either compiler, the grid's own stores come from memory the sanitizer
// checks: a write one byte past the room of a row list (small, or as big as one that has a mapping of
// its own otherwise) or past a sort's buffer is reported and stops the program.
TEST(GridItemsDeathTest, AWriteOneBytePastTheGridsRoomIsCaughtUnderAddressSanitizer) {
  if (!ZELK_ADDRESS_SANITIZER) GTEST_SKIP() << "built without AddressSanitizer";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const std::size_t bytes : {std::size_t{40}, std::size_t{5} << 20}) {
    SCOPED_TRACE(bytes);
    EXPECT_DEATH(
        {
          auto* room = static_cast<volatile char*>(neogridmemory::AllocateRoom(bytes));
          room[bytes] = 1;
        },
        "AddressSanitizer");
  }
  EXPECT_DEATH(
      {
        neogridsort::TSortVector<std::uint32_t> keys;
        keys.reserve(std::size_t{1} << 20);
        keys.resize(keys.capacity());
        static_cast<volatile std::uint32_t*>(keys.data())[keys.size()] = 1;
      },
      "AddressSanitizer");
}

}  // namespace grid_items_test
