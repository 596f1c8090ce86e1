// Undo and redo of cell changes on a real base grid.
#include "lib/grid/core/NeoGridUndoRedo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <random>
#include <vector>

#include "lib/grid/core/testsupport/BaseGridTestSupport.h"

namespace {

class UndoRedo : public ::testing::Test {
protected:
  void SetUp() override {
    Grid.SetColCount(6);
    Grid.SetRowCount(20);
    Grid.SetUndoRedo(&Undo);
  }
  // Writes the cell and registers the change, as the grid's editing does.
  void Change(Integer C, Integer R, const String& Value) {
    Undo.RegisterChange(C, R, Grid.GetCellEx(C, R), Value);
    Grid.SetCellEx(C, R, Value);
  }
  TTestGrid Grid{nullptr};
  TNeoGridUndoRedo Undo{nullptr};
};

TEST_F(UndoRedo, ASingleChangeGoesBackAndForth) {
  EXPECT_EQ(Undo.GetGrid(), &Grid);
  Grid.SetCellEx(2, 3, u"a");
  Change(2, 3, u"b");
  std::vector<String> seen;
  Undo.OnUndo = [&](TObject*, TBaseGrid* G, Integer C, Integer R, const String& Orig, const String& New) {
    EXPECT_EQ(G, &Grid);
    EXPECT_EQ(C, 2);
    EXPECT_EQ(R, 3);
    seen.push_back(Orig + u">" + New);
  };
  Undo.Undo();
  EXPECT_EQ(Grid.GetCellEx(2, 3), u"a");
  EXPECT_EQ(Undo.GetLevel(), 0);
  EXPECT_TRUE(Undo.CanRedo());
  EXPECT_FALSE(Undo.CanUndo());
  EXPECT_EQ(seen, std::vector<String>{u"b>a"});
  EXPECT_EQ(Grid.GetCol(), 2);
  EXPECT_EQ(Grid.GetRow(), 3);
  Undo.Undo();   // nothing left to undo
  EXPECT_EQ(Undo.GetLevel(), 0);
  Undo.Redo();
  EXPECT_EQ(Grid.GetCellEx(2, 3), u"b");
  EXPECT_EQ(Undo.GetLevel(), 1);
  Undo.Redo();   // nothing left to redo
  EXPECT_EQ(Undo.GetLevel(), 1);
}

TEST_F(UndoRedo, CheckBoxCellsUndoAndRedoThroughTheirText) {
  Grid.CheckBoxes = {{1, 1}};
  Change(1, 1, u"1");
  Undo.Undo();
  EXPECT_EQ(Grid.GetCellEx(1, 1), u"check:");
  Undo.Redo();
  EXPECT_EQ(Grid.GetCellEx(1, 1), u"check:1");
}

TEST_F(UndoRedo, ASequenceUndoesInReverseAndRedoesInOrder) {
  Grid.SetCellEx(1, 1, u"x");
  Undo.StartSequence();
  Change(1, 1, u"one");
  Change(2, 2, u"two");
  Change(1, 1, u"three");
  Undo.StopSequence();
  ASSERT_EQ(Undo.GetItems()->GetCount(), 5);
  const TUndoRedoItem* marker = Undo.GetItems()->Item(0);
  EXPECT_EQ(marker->GetCol(), -1);
  EXPECT_EQ(marker->GetRow(), -1);
  EXPECT_TRUE(marker->GetSequenceStart());
  std::vector<Integer> order;
  Undo.OnUndo = [&](TObject*, TBaseGrid*, Integer C, Integer R, const String&, const String&) { order.push_back(C * 10 + R); };
  Undo.Undo();
  EXPECT_EQ(order, (std::vector<Integer>{11, 22, 11}));
  EXPECT_EQ(Grid.GetCellEx(1, 1), u"x");
  EXPECT_EQ(Grid.GetCellEx(2, 2), u"");
  EXPECT_EQ(Undo.GetLevel(), 0);
  std::vector<String> redone;
  Undo.OnRedo = [&](TObject*, TBaseGrid*, Integer, Integer, const String&, const String& New) { redone.push_back(New); };
  Undo.Redo();
  EXPECT_EQ(redone, (std::vector<String>{u"one", u"two", u"three"}));
  EXPECT_EQ(Grid.GetCellEx(1, 1), u"three");
  EXPECT_EQ(Undo.GetLevel(), 5);
}

TEST_F(UndoRedo, MaxLevelDropsTheOldestAndNewChangesKeepUndoneOnes) {
  Undo.SetMaxLevel(2);
  Change(1, 1, u"a");
  Change(1, 2, u"b");
  Change(1, 3, u"c");
  EXPECT_EQ(Undo.GetItems()->GetCount(), 2);
  EXPECT_EQ(Undo.GetLevel(), 2);
  EXPECT_EQ(Undo.GetItems()->Item(0)->GetRow(), 2);

  Undo.SetMaxLevel(0);
  Undo.Undo();
  Undo.Undo();
  Change(4, 4, u"d");
  EXPECT_EQ(Undo.GetItems()->GetCount(), 3);
  EXPECT_EQ(Undo.GetLevel(), 3);
  EXPECT_EQ(Undo.GetItems()->Item(2)->GetCol(), 4);
}

TEST_F(UndoRedo, AStopMarkerWithoutItsStartStaysAboveLevelZero) {
  Undo.SetMaxLevel(2);
  Undo.StartSequence();
  Change(1, 1, u"a");
  Change(1, 2, u"b");
  Undo.StopSequence();   // drops the start marker
  ASSERT_FALSE(Undo.GetItems()->Item(0)->GetSequenceStart());
  Undo.Undo();
  EXPECT_EQ(Undo.GetLevel(), 0);
  EXPECT_EQ(Grid.GetCellEx(1, 1), u"");
  EXPECT_EQ(Grid.GetCellEx(1, 2), u"");
  Undo.Redo();   // a change, not a start: one step
  EXPECT_EQ(Undo.GetLevel(), 1);
  EXPECT_EQ(Grid.GetCellEx(1, 1), u"a");

  // A marker alone changes no cell either way.
  Undo.Reset();
  Undo.SetMaxLevel(0);
  Undo.StopSequence();
  Undo.Undo();
  EXPECT_EQ(Undo.GetLevel(), 0);
  Undo.StartSequence();
  Undo.Undo();
  Undo.Undo();
  EXPECT_EQ(Undo.GetLevel(), 0);
  Undo.Redo();
  Undo.Redo();
  EXPECT_EQ(Undo.GetLevel(), 2);
}

TEST_F(UndoRedo, TenThousandChangesInOneSequence) {
  Grid.SetRowCount(10001);
  Undo.StartSequence();
  for (Integer r = 1; r <= 10000; ++r) Change(1, r, IntToStr(r));
  Undo.StopSequence();
  Undo.Undo();
  EXPECT_EQ(Undo.GetLevel(), 0);
  EXPECT_EQ(Grid.GetCellEx(1, 1), u"");
  EXPECT_EQ(Grid.GetCellEx(1, 10000), u"");
  Undo.Redo();
  EXPECT_EQ(Undo.GetLevel(), 10002);
  EXPECT_EQ(Grid.GetCellEx(1, 5000), u"5000");
}

// Once its items are asked for, the list keeps them as items: a change made through an item is
// what Undo and Redo write, and changes registered after it are items too.
TEST_F(UndoRedo, ItemsAskedForAreWhatUndoAndRedoUse) {
  Change(1, 1, u"new");
  TUndoRedoCollection* items = Undo.GetItems();
  ASSERT_EQ(items->GetCount(), 1);
  items->Item(0)->SetOrigValue(u"changed old");
  items->Item(0)->SetValue(u"changed new");
  Undo.Undo();
  EXPECT_EQ(Grid.GetCellEx(1, 1), u"changed old");
  Undo.Redo();
  EXPECT_EQ(Grid.GetCellEx(1, 1), u"changed new");
  Change(2, 2, u"later");
  ASSERT_EQ(items->GetCount(), 2);
  EXPECT_EQ(items->Item(1)->GetValue(), u"later");
  items->Item(1)->SetOrigValue(u"before, changed");
  Undo.Undo();
  EXPECT_EQ(Grid.GetCellEx(2, 2), u"before, changed");
  EXPECT_EQ(Undo.GetLevel(), 1);
}

// The list keeps its items as records until they are asked for. A random run of changes (empty,
// short, long and longer than a block of the records' texts, with umlauts and an emoji),
// sequences, undos, redos, resets and limits gives the same cells, levels and events on a list
// whose items were asked for before the run and on one asked only at its end, and then the same
// items, numbered alike.
TEST(UndoRedoRecords, ARunGivesWhatTheItemsKeptFromTheStartGive) {
  struct TSide {
    TTestGrid Grid{nullptr};
    TNeoGridUndoRedo Undo{nullptr};
    std::vector<String> Events;
  };
  TSide late, early;
  for (TSide* s : {&late, &early}) {
    s->Grid.SetColCount(4);
    s->Grid.SetRowCount(6);
    s->Grid.SetUndoRedo(&s->Undo);
    const auto log = [s](const char16_t* What) {
      return [s, What](TObject*, TBaseGrid*, Integer C, Integer R, const String& Orig, const String& New) {
        s->Events.push_back(String(What) + IntToStr(C) + u"," + IntToStr(R) + u":" + Orig + u">" + New);
      };
    };
    s->Undo.OnUndo = log(u"undo ");
    s->Undo.OnRedo = log(u"redo ");
  }
  early.Undo.GetItems();
  const String texts[] = {u"", u"a", u"Stra\u00DFe \u00FCber", u"\U0001F600 emoji", String(40000, u'x') + u"\u00E4",
                          String(20000, u'y')};
  std::mt19937 random(7);
  const auto pick = [&](int N) { return std::uniform_int_distribution<int>(0, N - 1)(random); };
  for (int step = 0; step < 3000; ++step) {
    const int op = pick(20);
    const Integer c = 1 + pick(3), r = 1 + pick(5);
    const String& text = texts[pick(6)];
    for (TSide* s : {&late, &early}) {
      if (op < 9) {
        s->Undo.RegisterChange(c, r, s->Grid.GetCellEx(c, r), text);
        s->Grid.SetCellEx(c, r, text);
      } else if (op < 11) {
        s->Undo.StartSequence();
      } else if (op < 13) {
        s->Undo.StopSequence();
      } else if (op < 16) {
        s->Undo.Undo();
      } else if (op < 19) {
        s->Undo.Redo();
      } else if (step % 7 == 0) {
        s->Undo.Reset();
      } else {
        s->Undo.SetMaxLevel(step % 3 == 0 ? 0 : 1 + step % 9);
      }
    }
    ASSERT_EQ(late.Undo.GetLevel(), early.Undo.GetLevel()) << step;
    ASSERT_EQ(late.Undo.CanUndo(), early.Undo.CanUndo()) << step;
    ASSERT_EQ(late.Undo.CanRedo(), early.Undo.CanRedo()) << step;
    ASSERT_EQ(late.Events, early.Events) << step;
    late.Events.clear();
    early.Events.clear();
    for (Integer cc = 1; cc < 4; ++cc)
      for (Integer rr = 1; rr < 6; ++rr) ASSERT_EQ(late.Grid.GetCellEx(cc, rr), early.Grid.GetCellEx(cc, rr)) << step;
  }
  const TUndoRedoCollection* got = late.Undo.GetItems();
  const TUndoRedoCollection* kept = early.Undo.GetItems();
  ASSERT_EQ(got->GetCount(), kept->GetCount());
  ASSERT_GT(got->GetCount(), 0);
  for (Integer i = 0; i < got->GetCount(); ++i) {
    const TUndoRedoItem* a = got->Item(i);
    const TUndoRedoItem* b = kept->Item(i);
    EXPECT_EQ(a->GetID(), b->GetID()) << i;
    EXPECT_EQ(a->GetCol(), b->GetCol()) << i;
    EXPECT_EQ(a->GetRow(), b->GetRow()) << i;
    EXPECT_EQ(a->GetOrigValue(), b->GetOrigValue()) << i;
    EXPECT_EQ(a->GetValue(), b->GetValue()) << i;
    EXPECT_EQ(a->GetSequenceStart(), b->GetSequenceStart()) << i;
    EXPECT_EQ(a->GetSequenceStop(), b->GetSequenceStop()) << i;
  }
}

// A list as long as a replace over many cells makes: the records and texts of such a list lie in
// big blocks, the first block of records grows while it is the only one, and with a limit the
// oldest records and blocks go from the front. A random run of changes (short and long texts, some
// sequences, undos and redos, a limit set and lifted) against a plain list of the changes gives
// the same cells, levels and, at the end, items.
TEST(UndoRedoRecords, ALongRunMatchesAPlainList) {
  struct TStep {
    Integer Col, Row;
    String Orig, Value;
    bool Start, Stop;
  };
  struct TModel {
    std::deque<TStep> Steps;
    Integer Level = 0, MaxLevel = 0;
    String Cells[4][6];
    void Add(const TStep& S, bool Change) {
      if (Change && MaxLevel > 0 && static_cast<Integer>(Steps.size()) >= MaxLevel) Steps.pop_front();
      Steps.push_back(S);
      Level = static_cast<Integer>(Steps.size());
    }
    const TStep& At(Integer I) const { return Steps[static_cast<std::size_t>(I)]; }
    Integer Count() const { return static_cast<Integer>(Steps.size()); }
    void Undo() {
      if (Level <= 0 || Level > Count()) return;
      if (At(Level - 1).Stop) {
        --Level;
        for (; Level > 0 && !At(Level - 1).Start; --Level)
          if (At(Level - 1).Col >= 0) Cells[At(Level - 1).Col][At(Level - 1).Row] = At(Level - 1).Orig;
        Level = std::max(0, Level - 1);
        return;
      }
      if (At(Level - 1).Col >= 0) Cells[At(Level - 1).Col][At(Level - 1).Row] = At(Level - 1).Orig;
      --Level;
    }
    void Redo() {
      if (Level >= Count()) return;
      ++Level;
      if (At(Level - 1).Start) {
        while (Level < Count()) {
          const TStep& s = At(Level++);
          if (s.Stop) break;
          if (s.Col >= 0) Cells[s.Col][s.Row] = s.Value;
        }
        return;
      }
      if (At(Level - 1).Col >= 0) Cells[At(Level - 1).Col][At(Level - 1).Row] = At(Level - 1).Value;
    }
  };
  TTestGrid grid{nullptr};
  grid.SetColCount(4);
  grid.SetRowCount(6);
  TNeoGridUndoRedo undo{nullptr};
  grid.SetUndoRedo(&undo);
  TModel model;
  const String texts[] = {u"", u"a", u"b", u"Stra\u00DFe", u"\U0001F600 x", String(3000, u'z') + u"\u00E4"};
  std::mt19937 random(11);
  const auto pick = [&](int N) { return std::uniform_int_distribution<int>(0, N - 1)(random); };
  // Past two chunks of records and many blocks of texts; the limit from a third on drops records
  // and blocks from the front, also across the chunks.
  constexpr int Steps = 260000;
  for (int step = 0; step < Steps; ++step) {
    if (step == Steps / 3) {
      undo.SetMaxLevel(90000);
      model.MaxLevel = 90000;
    }
    if (step == 2 * Steps / 3 + 7) {
      undo.SetMaxLevel(0);
      model.MaxLevel = 0;
    }
    const int op = pick(1000);
    const Integer c = 1 + pick(3), r = 1 + pick(5);
    if (op < 960) {
      const String& text = texts[pick(100) == 0 ? 5 : pick(5)];
      undo.RegisterChange(c, r, grid.GetCellEx(c, r), text);
      model.Add({c, r, model.Cells[c][r], text, false, false}, true);
      grid.SetCellEx(c, r, text);
      model.Cells[c][r] = text;
    } else if (op < 970) {
      undo.StartSequence();
      model.Add({-1, -1, String(), String(), true, false}, false);
    } else if (op < 980) {
      undo.StopSequence();
      model.Add({-1, -1, String(), String(), false, true}, false);
    } else if (op < 990) {
      undo.Undo();
      model.Undo();
    } else {
      undo.Redo();
      model.Redo();
    }
    ASSERT_EQ(undo.GetLevel(), model.Level) << step;
    if (op < 980 && step % 97 != 0) continue;
    for (Integer cc = 1; cc < 4; ++cc)
      for (Integer rr = 1; rr < 6; ++rr) {
        ASSERT_EQ(grid.GetCellEx(cc, rr), model.Cells[cc][rr]) << step;
      }
  }
  const TUndoRedoCollection* items = undo.GetItems();
  ASSERT_EQ(items->GetCount(), model.Count());
  for (Integer i = 0; i < items->GetCount(); ++i) {
    const TUndoRedoItem* it = items->Item(i);
    const TStep& s = model.At(i);
    ASSERT_EQ(it->GetCol(), s.Col) << i;
    ASSERT_EQ(it->GetRow(), s.Row) << i;
    ASSERT_EQ(it->GetOrigValue(), s.Orig) << i;
    ASSERT_EQ(it->GetValue(), s.Value) << i;
    ASSERT_EQ(it->GetSequenceStart(), s.Start) << i;
    ASSERT_EQ(it->GetSequenceStop(), s.Stop) << i;
  }
}

TEST(UndoRedoLinks, EachSideForgetsTheOtherWhenFreed) {
  auto undo = std::make_unique<TNeoGridUndoRedo>(nullptr);
  {
    TTestGrid grid(nullptr);
    grid.SetUndoRedo(undo.get());
    undo->RegisterChange(1, 1, u"", u"x");
  }
  EXPECT_EQ(undo->GetGrid(), nullptr);
  undo->Undo();   // without a grid nothing happens
  EXPECT_EQ(undo->GetLevel(), 1);
  TTestGrid grid(nullptr);
  grid.SetUndoRedo(undo.get());
  undo.reset();
  EXPECT_EQ(grid.GetUndoRedo(), nullptr);
}

}  // namespace
