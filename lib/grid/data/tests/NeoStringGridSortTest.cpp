// Sorting: the comparison of every style, blanks, the frame of a sort (spare rows, caret, column
// 0, fixed rows), the indexed, group and unsort operations, and random grids against an
// independent order.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numeric>
#include <optional>
#include <random>
#include <regex>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/data/NeoGridSortBufferInternal.h"
#include "lib/grid/data/NeoGridSorter.h"
#include "lib/gridutil/NeoGridUtilDates.h"
#include "platform/rtl/Collation.h"
#include "platform/rtl/PooledBlocks.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/ui/ImgList.h"
#include "platform/rtl/StrUtils.h"

namespace sort_test {

// The grid with its comparison reachable.
class TProbeGrid : public TNeoStringGrid {
public:
  using TNeoStringGrid::TNeoStringGrid;
  using TNeoStringGrid::CompareRows;
};

// FormatSettings for the life of the object, then back.
class TFormatScope {
public:
  explicit TFormatScope(const TFormatSettings& S) : FSaved(FormatSettings) { FormatSettings = S; }
  ~TFormatScope() { FormatSettings = FSaved; }

private:
  TFormatSettings FSaved;
};

enum TLocale { US, DE, DE_EUR };

TFormatSettings SettingsOf(TLocale L) {
  if (L == US) return TFormatSettings::USEnglish();
  TFormatSettings s = TFormatSettings::German();
  if (L == DE_EUR) s.CurrencyString = u"EUR";
  return s;
}

class Sort : public TGridTest<TProbeGrid> {
protected:
  void SetUp() override {
    UiTest::SetUp();
    MakeGrid({.ColCount = 4, .RowCount = 3});
    G->SetFixedRows(1);
    G->SetFixedCols(0);
  }
  TSortSettings* S() { return G->GetSortSettings(); }
  // Column Col of the normal rows, top to bottom.
  std::vector<String> Column(Integer Col) {
    std::vector<String> v;
    for (Integer r = G->GetFixedRows(); r < G->GetRowCount() - G->GetFixedFooters(); ++r) v.push_back(G->GetCells(Col, r));
    return v;
  }
  // Rows of texts from row 1 down, column by column as given.
  void Fill(const std::vector<std::vector<String>>& Rows) {
    G->SetRowCount(static_cast<Integer>(Rows.size()) + 1);
    for (std::size_t r = 0; r < Rows.size(); ++r)
      for (std::size_t c = 0; c < Rows[r].size(); ++c)
        G->SetCells(static_cast<Integer>(c), static_cast<Integer>(r) + 1, Rows[r][c]);
  }
  // The ids (column 0) in the order a sort by Col gives, with its comparisons and swaps: by keys,
  // or with Pairs through the per-pair comparison that a comparison handler asks for.
  struct TSortResult {
    std::vector<String> Ids;
    Integer Compares;
    Integer Swaps;
  };
  TSortResult SortedBy(Integer Col, TSortDirection Dir, bool Pairs) {
    ForcePairs(Pairs);
    G->SetCompares(0);
    G->SetSwaps(0);
    G->Sort(Col, Dir);
    ForcePairs(false);
    return {Column(0), G->GetCompares(), G->GetSwaps()};
  }
  // A raw-compare handler that no style of the sort calls (unless the test set its own): the
  // sorts compare pair by pair, reading both texts at every comparison.
  void ForcePairs(bool On) {
    if (On && !G->OnRawCompare) {
      G->OnRawCompare = [](TObject*, Integer, Integer, Integer, Integer&) {};
      FPairsForced = true;
    } else if (!On && FPairsForced) {
      G->OnRawCompare = nullptr;
      FPairsForced = false;
    }
  }
  bool FPairsForced = false;
  static void ExpectSameSort(const TSortResult& Keys, const TSortResult& Pairs, const std::string& Where) {
    EXPECT_EQ(Keys.Ids, Pairs.Ids) << Where;
    EXPECT_EQ(Keys.Compares, Pairs.Compares) << Where;
    EXPECT_EQ(Keys.Swaps, Pairs.Swaps) << Where;
  }
  Integer Compare(TSortStyle Style, const String& A, const String& B, const String& Prefix = String(),
                  const String& Suffix = String()) {
    G->SetCells(0, 1, A);
    G->SetCells(0, 2, B);
    G->OnGetFormat = [&](TObject*, Integer, TSortStyle& AStyle, String& P, String& X) {
      AStyle = Style;
      P = Prefix;
      X = Suffix;
    };
    return G->CompareRows(0, 1, 2, sdAscending);
  }
};

struct TStyleCase {
  TSortStyle Style;
  TLocale Locale;
  const char16_t* A;
  const char16_t* B;
  Integer Expected;
  const char16_t* Prefix = u"";
  const char16_t* Suffix = u"";
};

TEST_F(Sort, EveryStyleComparesTwoTextsAsItsRuleSays) {
  const TStyleCase cases[] = {
      {ssAlphabetic, US, u"a", u"B", 1},
      {ssAlphaCase, US, u"B", u"a", -1},
      {ssAlphaNoCase, US, u"a", u"B", -1},
      {ssAlphaNoCase, US, u"abc", u"ABC", 0},
      {ssAlphaNoCase, US, u"\u00e4", u"\u00c4", 1},   // only a-z are folded
      {ssNumeric, US, u"10", u"9", 1},
      {ssNumeric, US, u"1.25", u"1.5", -1},
      {ssNumeric, DE, u"$1,5 kg", u"$1,4 kg", 1, u"$", u" kg"},
      {ssNumeric, DE, u"$1,5 kg", u"1,5", 0, u"$", u" kg"},
      {ssNumeric, US, u"kg2$", u"1", 1, u"$", u"kg"},   // removed wherever they stand
      {ssNumeric, US, u"abc", u"xyz", 0},                 // neither converts
      {ssNumeric, US, u"", u"-1", 1},                     // empty counts 0
      {ssNumeric, US, u"1e3", u"999", 1},
      {ssFinancial, DE, u"1.234,50 \u20ac", u"999,99 \u20ac", 1},
      {ssFinancial, DE, u"1.234,50 \u20ac", u"1234,5", 0},
      {ssFinancial, DE_EUR, u"1.234,50 EUR", u"999,99 EUR", 1},   // the whole currency string goes
      {ssFinancial, DE_EUR, u"EUR 5", u"5", 0},
      {ssDate, US, u"1/2/2021", u"12/1/2020", 1},
      {ssDate, DE, u"02.01.2021", u"01.02.2021", -1},
      {ssDate, US, u"", u"1/1/1900", -1},
      {ssDate, US, u"on 1/2/2021", u"1/1/2021", 1, u"on "},
      {ssShortDateEU, US, u"02/01/21", u"01/02/21", -1},
      {ssShortDateUS, US, u"02/01/21", u"01/02/21", 1},
      {ssDateTime, US, u"1/2/2021 10:00", u"1/2/2021 9:00", 1},
      {ssTime, US, u"10:15", u"9:05", 1},
      {ssTime, DE, u"08:00", u"08:00:00", 0},
      {ssAlphaNumeric, US, u"10", u"9", 1},
      {ssAlphaNumeric, US, u"10", u"9a", -1},
      {ssAlphaNumericNoCase, US, u"a10", u"A9", -1},
      {ssAlphaNumericNoCase, US, u"b", u"A", 1},
      {ssNatural, US, u"a10", u"a9", 1},
      {ssNatural, US, u"a2", u"a2", 0},
      {ssAnsiAlphaCase, US, u"a", u"b", -1},
      {ssAnsiAlphaNoCase, US, u"a", u"B", -1},
      {ssAnsiAlphaNoCase, US, u"abc", u"ABC", 0},
      {ssHTML, US, u"<b>b</b>", u"a", 1},
      {ssHTML, US, u"<i>a</i>", u"a", 0},
      {ssVarDate, US, u"January 5, 2021", u"1/4/2021", 1},
      {ssVarDate, US, u"12/31/2020 11:00 PM", u"12/31/2020 10:00 AM", 1},
      {ssVarDate, DE, u"2/1/2021", u"1/2/2021", 1},   // US order whatever the locale
      {ssCustom, US, u"b", u"a", 0},                  // no handler: equal
      {ssRaw, US, u"b", u"a", 0},
      {ssCheckBox, US, u"b", u"a", 0},                // no check boxes: both unchecked, texts unread
      {ssAutomatic, US, u"10", u"9", 1},               // numbers
      {ssAutomatic, US, u"1/2/2021", u"3/4/2020", 1},  // dates
      {ssAutomatic, US, u"12/01/2021", u"3/04/2020", 1},   // a date whatever its digit counts
      {ssAutomatic, US, u"9/1/2021", u"10/1/2021", -1},
      {ssAutomatic, US, u"1/1/1950", u"1/2/1950", -1},
      {ssAutomatic, DE, u"9.1.2021", u"10.1.2020", 1},  // the locale's date format, day first
      {ssAutomatic, US, u"10:15", u"9:05", 1},         // time
      {ssAutomatic, US, u"1,018,397.21", u"999.00", 1},   // a number with its thousands separators
      {ssAutomatic, US, u"-1,234.5", u"5", -1},
      {ssAutomatic, DE, u"1.234.567", u"999,5", 1},
      {ssNumeric, US, u"1,018,397.21", u"999.00", 1},
      // Each text's kind is its own: blank, number, date, time, text in this order.
      {ssAutomatic, US, u"", u"-5", -1},
      {ssAutomatic, US, u"99", u"1/2/2021", -1},
      {ssAutomatic, US, u"1/2/2021", u"9:05", -1},
      {ssAutomatic, US, u"10:15", u"abc", -1},
      {ssAutomatic, US, u"1/2/2021", u"x", -1},
      {ssAutomatic, US, u"1,23", u"1", 1},              // thousands too close: a text
      {ssAutomatic, US, u"b", u"A", 1},
  };
  for (const TStyleCase& c : cases) {
    TFormatScope locale(SettingsOf(c.Locale));
    EXPECT_EQ(Compare(c.Style, c.A, c.B, c.Prefix, c.Suffix), c.Expected)
        << "style " << c.Style << " locale " << c.Locale << ": " << UTF8Encode(c.A) << " / " << UTF8Encode(c.B);
  }
}

TEST_F(Sort, TheLocaleStylesFollowTheLocaleCollation) {
  const auto off = ScopeExit([] { SetLocaleCollation(false); });
  SetLocaleCollation(true, "sv_SE");
  EXPECT_EQ(Compare(ssAnsiAlphaCase, u"\u00e4", u"z"), 1);   // Swedish: after z
  EXPECT_EQ(Compare(ssAnsiAlphaNoCase, u"\u00c4", u"\u00e4"), 0);
  SetLocaleCollation(true, "de_DE");
  EXPECT_EQ(Compare(ssAnsiAlphaCase, u"\u00e4", u"z"), -1);  // German: with a
  EXPECT_EQ(Compare(ssAlphabetic, u"\u00e4", u"z"), 1);      // the ordinal styles keep code units
}

TEST_F(Sort, CheckBoxesImagesAndTheHandlersCompareTheirCells) {
  G->AddCheckBox(0, 1, true, false);
  G->AddCheckBox(0, 2, false, false);
  G->OnGetFormat = nullptr;
  EXPECT_EQ(G->CompareRows(0, 1, 2, sdAscending), 1);   // guessed from the cell kind
  EXPECT_EQ(G->CompareRows(0, 2, 1, sdAscending), -1);
  // Asked for by name, the check box state decides over the cells' texts.
  G->SetCells(0, 1, u"a");
  G->SetCells(0, 2, u"z");
  G->OnGetFormat = [](TObject*, Integer, TSortStyle& AStyle, String&, String&) { AStyle = ssCheckBox; };
  EXPECT_EQ(G->CompareRows(0, 1, 2, sdAscending), 1);
  G->SetCheckBoxState(0, 2, true);
  EXPECT_EQ(G->CompareRows(0, 1, 2, sdAscending), 0);
  G->OnGetFormat = nullptr;
  TImageList images(nullptr);
  G->SetGridImages(&images);
  const auto detach = ScopeExit([&] { G->SetGridImages(nullptr); });
  G->AddImageIdx(1, 1, 3, haLeft, vaTop);
  G->AddImageIdx(1, 2, 7, haLeft, vaTop);
  G->OnGetFormat = [](TObject*, Integer, TSortStyle& AStyle, String&, String&) { AStyle = ssImages; };
  EXPECT_EQ(G->CompareRows(1, 1, 2, sdAscending), -1);

  std::vector<Integer> seen;
  G->OnGetFormat = [](TObject*, Integer, TSortStyle& AStyle, String&, String&) { AStyle = ssRaw; };
  G->OnRawCompare = [&](TObject*, Integer ACol, Integer R1, Integer R2, Integer& Res) {
    seen = {ACol, R1, R2};
    Res = 5;
  };
  EXPECT_EQ(G->CompareRows(2, 2, 1, sdAscending), 5);
  EXPECT_EQ(seen, (std::vector<Integer>{2, 2, 1}));
  G->OnGetFormat = [](TObject*, Integer, TSortStyle& AStyle, String&, String&) { AStyle = ssCustom; };
  G->OnCustomCompare = [](TObject*, const String& A, const String& B, Integer& Res) {
    Res = static_cast<Integer>(A.size()) - static_cast<Integer>(B.size());
  };
  G->SetCells(3, 1, u"long");
  G->SetCells(3, 2, u"l");
  EXPECT_EQ(G->CompareRows(3, 1, 2, sdAscending), 3);
  const Integer compares = G->GetCompares();
  G->CompareRows(3, 1, 2, sdAscending);
  EXPECT_EQ(G->GetCompares(), compares + 1);
}

TEST_F(Sort, BlanksGoFirstOrLastInBothDirections) {
  S()->SetIgnoreBlanks(true);
  struct TCase {
    TSortDirection Dir;
    TSortBlankPosition Pos;
    Integer EmptyFirst;   // t1 empty, t2 not
  } cases[] = {{sdAscending, blFirst, -1}, {sdAscending, blLast, 1}, {sdDescending, blFirst, 1}, {sdDescending, blLast, -1}};
  G->OnGetFormat = [](TObject*, Integer, TSortStyle& AStyle, String& P, String&) {
    AStyle = ssNumeric;
    P = u"$";
  };
  for (const TCase& c : cases) {
    S()->SetBlankPos(c.Pos);
    G->SetCells(0, 1, u"$");   // empty once the prefix is removed
    G->SetCells(0, 2, u"5");
    EXPECT_EQ(G->CompareRows(0, 1, 2, c.Dir), c.EmptyFirst) << c.Dir << c.Pos;
    EXPECT_EQ(G->CompareRows(0, 2, 1, c.Dir), -c.EmptyFirst) << c.Dir << c.Pos;
  }
  // Whole sorts: the empty cells end where BlankPos says, ascending and descending.
  G->OnGetFormat = nullptr;
  for (const TCase& c : cases) {
    Fill({{u"b"}, {u""}, {u"c"}, {u""}, {u"a"}});
    S()->SetBlankPos(c.Pos);
    G->Sort(0, c.Dir);
    const std::vector<String> col = Column(0);
    const bool blanksFirst = col[0].empty() && col[1].empty();
    const bool blanksLast = col[3].empty() && col[4].empty();
    EXPECT_TRUE(c.Pos == blFirst ? blanksFirst : blanksLast) << c.Dir << c.Pos;
  }
}

TEST_F(Sort, TheEdgeCasesOfTheSortFrame) {
  // Only fixed rows and a footer: nothing moves; column -1 does nothing at all.
  Fill({{u"b"}});
  G->SetFixedFooters(1);
  G->Sort(0, sdAscending);
  EXPECT_EQ(G->GetCells(0, 1), u"b");
  G->SetFixedFooters(0);
  Fill({{u"b"}, {u"a"}});
  const Integer compares = G->GetCompares();
  S()->SetColumn(-1);
  G->QSort();
  EXPECT_EQ(G->GetCompares(), compares);
  EXPECT_EQ(Column(0), (std::vector<String>{u"b", u"a"}));

  // Full: ties go right, an ignored column passes the decision on, hidden columns take part.
  Fill({{u"1", u"z", u"b", u"2"}, {u"1", u"a", u"b", u"1"}, {u"0", u"m", u"c", u"3"}});
  G->GetIgnoreColumns()->Add(1);
  G->HideColumn(3);
  G->Sort(0, sdAscending);
  EXPECT_EQ(Column(1), (std::vector<String>{u"m", u"a", u"z"}));
  G->UnHideColumn(3);
  G->GetIgnoreColumns()->Clear();
  EXPECT_EQ(G->GetRowCount(), 4);
  EXPECT_TRUE(G->GetCells(0, 4).empty() && G->GetCells(0, 5).empty());

  // Indexed: column 2 descending, ties by column 0 ascending.
  Fill({{u"3", u"", u"x"}, {u"1", u"", u"y"}, {u"2", u"", u"x"}, {u"0", u"", u"y"}});
  G->GetSortIndexes()->AddIndex(2, false);
  G->GetSortIndexes()->AddIndex(0, true);
  G->QSortIndexed();
  EXPECT_EQ(Column(0), (std::vector<String>{u"0", u"1", u"2", u"3"}));
  EXPECT_EQ(Column(2), (std::vector<String>{u"y", u"y", u"x", u"x"}));
  G->GetSortIndexes()->Clear();
  try {
    G->QSortIndexed();
    ADD_FAILURE() << "no error for an empty sort list";
  } catch (const ENeoGridError& E) {
    EXPECT_EQ(E.Message, u"No indexes specified for indexed sort");
  }
}

TEST_F(Sort, IndexedTiesStayUnorderedWithoutFullAndAreOrderedWithIt) {
  Fill({{u"b", u"1"}, {u"a", u"1"}, {u"c", u"0"}});
  S()->SetFull(false);
  G->GetSortIndexes()->AddIndex(1, true);
  G->GetSortIndexes()->AddIndex(0, true);
  G->QSortIndexed();
  EXPECT_EQ(Column(1), (std::vector<String>{u"0", u"1", u"1"}));
  S()->SetFull(true);
  G->QSortIndexed();
  EXPECT_EQ(Column(0), (std::vector<String>{u"c", u"a", u"b"}));
}

TEST_F(Sort, TheCaretFollowsItsDataOnlyWithMoveRowOnSort) {
  ShowGrid();
  for (bool move : {false, true}) {
    Fill({{u"c"}, {u"a"}, {u"b"}});
    G->GetNavigation()->SetMoveRowOnSort(move);
    G->SetRowEx(1);
    std::vector<Integer> changing, update;
    G->OnRowChanging = [&](TObject*, Integer From, Integer To, bool&) { changing = {From, To}; };
    G->OnRowUpdate = [&](TObject*, Integer From, Integer To) { update = {From, To}; };
    G->Sort(0, sdAscending);
    if (move) {
      EXPECT_EQ(G->GetRowEx(), 3);
      EXPECT_EQ(G->GetCells(0, G->GetRowEx()), u"c");
      EXPECT_EQ(changing, (std::vector<Integer>{1, 3}));
    } else {
      EXPECT_EQ(G->GetRowEx(), 1);
      EXPECT_EQ(G->GetCells(0, 1), u"a");
      EXPECT_TRUE(changing.empty());
      EXPECT_EQ(update, (std::vector<Integer>{1, 1}));
    }
    G->OnRowChanging = nullptr;
    G->OnRowUpdate = nullptr;
  }
}

TEST_F(Sort, NormalCellsOnlyKeepsTheRowNumbersOfColumnZero) {
  G->SetFixedCols(1);
  Fill({{u"1", u"c"}, {u"2", u"a"}, {u"3", u"b"}});
  S()->SetNormalCellsOnly(true);
  G->Sort(1, sdDescending);
  EXPECT_EQ(Column(1), (std::vector<String>{u"c", u"b", u"a"}));
  EXPECT_EQ(Column(0), (std::vector<String>{u"1", u"2", u"3"}));
  S()->SetNormalCellsOnly(false);
  G->Sort(1, sdAscending);
  EXPECT_EQ(Column(0), (std::vector<String>{u"3", u"2", u"1"}));
}

TEST_F(Sort, SortLineSwapsOnlyRowsOutOfOrderAndColumnTypeReadsTheFirstTwoRows) {
  Fill({{u"b", u"1"}, {u"b", u"0"}});
  EXPECT_TRUE(G->SortLine(0, 1, 2));   // tie in column 0, column 1 decides
  EXPECT_EQ(Column(1), (std::vector<String>{u"0", u"1"}));
  EXPECT_FALSE(G->SortLine(0, 1, 2));
  Fill({{u"1", u"1.5", u"1/2/2021", u"10:15"}, {u"2", u"2.5", u"3/4/2021", u"x"}});
  EXPECT_EQ(G->ColumnType(0), ctNumeric);
  EXPECT_EQ(G->ColumnType(1), ctFloat);
  EXPECT_EQ(G->ColumnType(2), ctDate);
  EXPECT_EQ(G->ColumnType(3), ctAlpha);
  G->AddCheckBox(3, 1, true, false);
  G->AddCheckBox(3, 2, false, false);
  EXPECT_EQ(G->ColumnType(3), ctBoolean);
}

// ---------------------------------------------------------------------------------------------
// Random grids against an independent order
// ---------------------------------------------------------------------------------------------
struct TRandomGrid {
  std::vector<std::vector<String>> Rows;   // id, text, number, date, natural
};

TRandomGrid MakeRandom(Integer Count, unsigned Seed) {
  std::mt19937 rng(Seed);
  TRandomGrid g;
  for (Integer i = 0; i < Count; ++i) {
    String text;
    for (int k = 0, n = 1 + static_cast<int>(rng() % 6); k < n; ++k) text.push_back(static_cast<Char>(u'a' + rng() % 5));
    const String number = IntToStr(static_cast<Integer>(rng() % 200) - 100) + u"." + IntToStr(static_cast<Integer>(rng() % 10));
    const String date = IntToStr(static_cast<Integer>(1 + rng() % 12)) + u"/" + IntToStr(static_cast<Integer>(1 + rng() % 28)) +
                        u"/" + IntToStr(static_cast<Integer>(1990 + rng() % 40));
    const String natural = u"x" + IntToStr(static_cast<Integer>(rng() % 50));
    g.Rows.push_back({IntToStr(i), text, number, date, natural});
  }
  return g;
}

// The independent order of column Col's texts: -1, 0, +1.
Integer Reference(Integer Col, const String& A, const String& B) {
  auto sign = [](double X, double Y) { return X < Y ? -1 : X > Y ? 1 : 0; };
  switch (Col) {
    case 1: return A < B ? -1 : A > B ? 1 : 0;
    case 2: return sign(std::stod(UTF8Encode(A)), std::stod(UTF8Encode(B)));
    case 3: return sign(ParseMDYDate(A), ParseMDYDate(B));
    default: {
      const Integer a = StrToInt(A.substr(1)), b = StrToInt(B.substr(1));
      return a < b ? -1 : a > b ? 1 : 0;
    }
  }
}

TEST_F(Sort, RandomGridsSortInOrderAsPermutationsAndUnsortExactly) {
  TFormatScope locale(SettingsOf(US));
  const TRandomGrid data = MakeRandom(300, 20261212);
  G->SetColCount(5);
  Fill(data.Rows);
  G->SetCells(0, 0, u"header");
  const TSortStyle styles[] = {ssAutomatic, ssAlphabetic, ssNumeric, ssDate, ssNatural};
  struct TRun {
    Integer Col;
    TSortDirection Dir;
  } runs[] = {{1, sdAscending}, {2, sdDescending}, {3, sdAscending}, {4, sdDescending}, {2, sdAscending}};
  for (const TRun& run : runs) {
    G->OnGetFormat = [&](TObject*, Integer ACol, TSortStyle& AStyle, String&, String&) { AStyle = styles[ACol]; };
    G->Sort(run.Col, run.Dir);
    const std::vector<String> col = Column(run.Col);
    const std::vector<String> ids = Column(0);
    for (std::size_t k = 1; k < col.size(); ++k) {
      const Integer r = Reference(run.Col, col[k - 1], col[k]);
      EXPECT_LE(run.Dir == sdAscending ? r : -r, 0) << "column " << run.Col << " at " << k;
    }
    // Every row is still whole: its id names its texts.
    for (std::size_t k = 0; k < ids.size(); ++k)
      EXPECT_EQ(data.Rows[static_cast<std::size_t>(StrToInt(ids[k]))][static_cast<std::size_t>(run.Col)], col[k]);
  }
  G->QUnSort();
  EXPECT_EQ(S()->GetColumn(), -1);
  EXPECT_EQ(G->GetCells(0, 0), u"header");
  for (std::size_t k = 0; k < data.Rows.size(); ++k)
    ASSERT_EQ(G->GetCells(0, static_cast<Integer>(k) + 1), data.Rows[k][0]);
}

// A plain model of a grid's rows through a random run of counts grown a few rows and many at once,
// shrunk, heights set one by one and all at once, and sorts both ways: after each step every row
// has its texts and height, the heights recorded for the rows a count change brought (those of a
// sort's spare rows too) are the model's, and the count changes announced are the model's, a sort's
// spare rows coming and going included.
TEST_F(Sort, RowsHeightsAndRecordedHeightsFollowAModelThroughCountChangesAndSorts) {
  TFormatScope locale(SettingsOf(US));
  struct TRow {
    String Id, Key;
    Integer Height;
  };
  G->SetColCount(2);
  G->SetRowCount(2);
  G->SetCells(0, 0, u"id");
  G->SetCells(1, 0, u"key");
  const TIntList& recordedList = *G->St().FSuppressRowSizes;
  std::vector<Integer> recorded;  // the model of the recorded heights
  for (Integer r = 0; r < recordedList.GetCount(); ++r)
    recorded.push_back(recordedList.GetInteger(r));
  std::vector<std::pair<Integer, Integer>> changes, announced;
  G->OnRowCountChange = [&](TObject*, Integer OldCount, Integer NewCount) {
    announced.emplace_back(OldCount, NewCount);
  };
  std::mt19937 rng(20261217);
  Integer nextId = 0, defaultHeight = G->GetDefaultRowHeight();
  std::vector<TRow> rows{{u"id", u"key", G->GetRowHeights(0)},
                         {IntToStr(nextId++), u"0", G->GetRowHeights(1)}};
  G->SetCells(0, 1, rows[1].Id);
  G->SetCells(1, 1, rows[1].Key);
  // A count change as the grid makes it: announced when the count changes; new rows come at the
  // default height and are recorded so when the list had no place for them yet.
  const auto countChanged = [&](Integer Count) {
    if (Count != static_cast<Integer>(rows.size()))
      changes.emplace_back(static_cast<Integer>(rows.size()), Count);
    while (static_cast<Integer>(recorded.size()) < Count) recorded.push_back(defaultHeight);
  };
  const auto setCount = [&](Integer Count) {
    countChanged(Count);
    G->SetRowCount(Count);
    rows.resize(
        static_cast<std::size_t>(std::min<Integer>(Count, static_cast<Integer>(rows.size()))));
    while (static_cast<Integer>(rows.size()) < Count) {
      const Integer r = static_cast<Integer>(rows.size());
      rows.push_back(
          {IntToStr(nextId++), IntToStr(static_cast<Integer>(rng() % 40) - 20), defaultHeight});
      G->SetCells(0, r, rows.back().Id);
      G->SetCells(1, r, rows.back().Key);
    }
  };
  for (int step = 0; step < 160; ++step) {
    const auto count = static_cast<Integer>(rows.size());
    switch (rng() % 7) {
      case 0: setCount(count + 1 + static_cast<Integer>(rng() % 3)); break;
      case 1:
        setCount(count > 2500 ? count - 2000 : count + 100 + static_cast<Integer>(rng() % 900));
        break;
      case 2: setCount(std::max<Integer>(2, count - 1 - static_cast<Integer>(rng() % 60))); break;
      case 3:
        defaultHeight = 15 + static_cast<Integer>(rng() % 16);
        G->SetDefaultRowHeight(defaultHeight);
        for (TRow& row : rows) row.Height = defaultHeight;
        break;
      case 4: {
        const auto r = static_cast<std::size_t>(rng() % rows.size());
        rows[r].Height = 10 + static_cast<Integer>(rng() % 30);
        G->SetRowHeights(static_cast<Integer>(r), rows[r].Height);
        break;
      }
      default: {
        const TSortDirection dir = rng() % 2 ? sdAscending : sdDescending;
        countChanged(count + 3);
        changes.emplace_back(count + 3, count);
        G->Sort(1, dir);
        std::stable_sort(rows.begin() + 1, rows.end(), [dir](const TRow& A, const TRow& B) {
          const Integer a = StrToInt(A.Key), b = StrToInt(B.Key);
          return dir == sdAscending ? a < b : b < a;
        });
      }
    }
    ASSERT_EQ(G->GetRowCount(), static_cast<Integer>(rows.size())) << "step " << step;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const auto row = static_cast<Integer>(r);
      ASSERT_EQ(G->GetCells(0, row), rows[r].Id) << "step " << step << ", row " << r;
      ASSERT_EQ(G->GetRowHeights(row), rows[r].Height) << "step " << step << ", row " << r;
    }
    ASSERT_EQ(recordedList.GetCount(), static_cast<Integer>(recorded.size())) << "step " << step;
    for (Integer r = 0; r < recordedList.GetCount(); ++r)
      ASSERT_EQ(recordedList.GetInteger(r), recorded[static_cast<std::size_t>(r)])
          << "step " << step << ", row " << r;
    ASSERT_EQ(announced, changes) << "step " << step;
  }
}

TEST_F(Sort, KeysAndHandlerComparisonsGiveTheSameRowsAndCounts) {
  TFormatScope locale(SettingsOf(US));
  const TRandomGrid data = MakeRandom(400, 7);
  G->SetColCount(5);
  for (const bool full : {true, false}) {
    for (Integer col : {1, 2, 3, 4}) {
      S()->SetFull(full);
      S()->SetIgnoreBlanks(col == 2);
      Fill(data.Rows);
      const TSortResult keys = SortedBy(col, sdDescending, false);
      Fill(data.Rows);
      ExpectSameSort(keys, SortedBy(col, sdDescending, true), "column " + std::to_string(col) + (full ? ", full" : ""));
    }
  }
}

// Sorting by the shown texts reads the stored ones only where they are the same: a link made in
// the text and a cell merged into the one above sort by what they show, as the per-pair
// comparison sorts them, and without virtual cells by what they store.
TEST_F(Sort, ShownTextsThatDifferFromTheStoredOnesSortAsShown) {
  TFormatScope locale(SettingsOf(US));
  S()->SetFull(false);
  S()->SetAutoFormat(false);
  G->SetColCount(2);
  struct TCase {
    const char* Name;
    TSortStyle Style;
    std::vector<String> Texts;
  };
  const TCase cases[] = {
      {"words", ssAlphabetic, {u"www.b", u"c", u"a", u"www.a", u"b", u"d", u"www.c", u"e"}},
      {"numbers", ssNumeric, {u"5", u"-2", u"7", u"1", u"3", u"0", u"9", u"4"}},
      {"dates", ssDate, {u"3/1/2020", u"1/5/1999", u"12/31/2001", u"7/4/1976", u"2/2/2022", u"5/5/1955", u"1/1/2000", u"6/6/2006"}},
  };
  for (const TCase& c : cases) {
    S()->SetDefaultFormat(c.Style);
    std::vector<std::vector<String>> rows;
    for (std::size_t i = 0; i < c.Texts.size(); ++i) rows.push_back({IntToStr(static_cast<Integer>(i)), c.Texts[i]});
    for (const bool link : {false, true})
      for (const bool virtualCells : {true, false}) {
        const std::string where = std::string(c.Name) + (link ? ", links" : ", a merged cell") + (virtualCells ? "" : ", stored texts");
        const auto sorted = [&](bool Pairs) {
          Fill(rows);
          G->SetURLShowInText(link);
          if (!link) G->MergeCells(1, 4, 1, 2);   // row 5 shows row 4's text
          S()->SetSortOnVirtualCells(virtualCells);
          TSortResult result = SortedBy(1, sdAscending, Pairs);
          G->FreeAllCellProperties();   // a sort tears the merged block apart
          G->SetURLShowInText(false);
          return result;
        };
        const TSortResult keys = sorted(false);
        ExpectSameSort(keys, sorted(true), where);
        if (c.Style != ssAlphabetic) continue;
        // The words were sorted by what they show ("<a href=..." for a link), or by what they store.
        std::vector<String> by;
        for (const String& id : keys.Ids) {
          const Integer i = StrToInt(id);
          by.push_back(virtualCells && !link && i == 4 ? c.Texts[3] : c.Texts[static_cast<std::size_t>(i)]);
        }
        if (virtualCells && link)
          for (String& text : by)
            if (text.starts_with(u"www.")) text = u"<" + text;
        EXPECT_TRUE(std::is_sorted(by.begin(), by.end())) << where;
        if (virtualCells && link) {
          EXPECT_EQ(keys.Ids.front(), u"3") << where;
        }
      }
  }
  S()->SetSortOnVirtualCells(true);
}

TEST_F(Sort, AThrowingCompareHandlerLeavesTheGridWhole) {
  G->SetColCount(2);
  G->SetRowCount(61);
  for (Integer i = 0; i < 60; ++i) {
    G->SetCells(0, i + 1, IntToStr((i * 37) % 60));
    G->SetColors(1, i + 1, clRed);   // a properties object in every row
  }
  const Integer rows = G->GetRowCount();
  Integer calls = 0;
  G->OnGetFormat = [](TObject*, Integer, TSortStyle& AStyle, String&, String&) { AStyle = ssCustom; };
  G->OnCustomCompare = [&](TObject*, const String& A, const String& B, Integer& Res) {
    if (++calls == 100) throw std::runtime_error("compare failed");
    Res = StrToIntDef(A, 0) - StrToIntDef(B, 0);
    Res = Res > 0 ? 1 : Res < 0 ? -1 : 0;
  };
  EXPECT_THROW(G->Sort(0, sdAscending), std::runtime_error);
  EXPECT_EQ(G->GetRowCount(), rows);
  for (Integer r = rows; r < rows + 3; ++r)
    for (Integer c = 0; c < 2; ++c) {
      EXPECT_TRUE(G->GetCells(c, r).empty());
      EXPECT_EQ(G->GetObjects(c, r), nullptr);
    }
  for (Integer r = 1; r < rows; ++r) EXPECT_EQ(G->GetColors(1, r), clRed);
  // The grid frees every properties object once when it goes (ASan watches).
}

// The texts a column of Style is filled with: few enough values that rows tie, and for the styles
// that read more than the text (images, check boxes) the cells set up as well.
String StyleText(TSortStyle Style, std::mt19937& Rng) {
  const auto pick = [&](std::initializer_list<const char16_t*> Texts) {
    return String(Texts.begin()[Rng() % Texts.size()]);
  };
  switch (Style) {
    case ssNumeric: return pick({u"10", u"9", u"-1.5", u"1e2", u"0", u"", u"abc", u"2.25"});
    // The style is guessed per pair: a column of numbers only, where every pair guesses alike.
    case ssAutomatic: return pick({u"10", u"9", u"-1.5", u"1e2", u"0", u"2.25"});
    case ssFinancial: return pick({u"$1,234.50", u"$999.99", u"12", u"$-3", u"", u"x"});
    case ssDate: return pick({u"1/2/2021", u"12/1/2020", u"3/4/1999", u"", u"1/2/2021 10:00", u"x"});
    case ssDateTime: return pick({u"1/2/2021 10:00", u"1/2/2021 9:00", u"3/4/1999", u"", u"x"});
    case ssTime: return pick({u"10:15", u"9:05", u"23:59:59", u"0:00", u"x"});
    case ssShortDateEU:
    case ssShortDateUS: return pick({u"02/01/21", u"01/02/21", u"12/11/99", u"31/12/20", u""});
    case ssVarDate: return pick({u"January 5, 2021", u"1/4/2021", u"12/31/2020 11:00 PM", u"12/31/2020 10:00 AM", u""});
    case ssHTML: return pick({u"<b>b</b>", u"a", u"<i>a</i>", u"B", u"", u"<u>c</u>"});
    case ssNatural: return pick({u"a10", u"a9", u"a2", u"b1", u"A10", u""});
    case ssAlphaNumeric:
    case ssAlphaNumericNoCase: return pick({u"10", u"9", u"9a", u"a10", u"A9", u"b", u""});
    default: return pick({u"a", u"B", u"b", u"abc", u"ABC", u"\u00e4", u"", u"z"});
  }
}

// Every style on a random table, both directions, blanks in their place or not: the sort by keys
// and the sort through the per-pair comparison of a format handler put the rows in the same order,
// every two neighbours are in order by that per-pair comparison, rows that compare equal keep
// their order, and each row keeps its height and cell objects.
TEST_F(Sort, EveryStyleSortsStablyInTheOrderOfThePairComparison) {
  TFormatScope locale(SettingsOf(US));
  TImageList images(nullptr);
  G->SetGridImages(&images);
  const auto detach = ScopeExit([&] { G->SetGridImages(nullptr); });
  G->SetColCount(3);
  S()->SetFull(false);
  S()->SetAutoFormat(false);
  constexpr Integer rows = 120;
  for (Integer style = ssAutomatic; style <= ssVarDate; ++style) {
    const auto sortStyle = static_cast<TSortStyle>(style);
    std::mt19937 rng(static_cast<unsigned>(style) + 1);
    std::vector<String> texts;
    std::vector<Integer> marks;   // image indexes or check box states
    for (Integer i = 0; i < rows; ++i) {
      texts.push_back(StyleText(sortStyle, rng));
      marks.push_back(static_cast<Integer>(rng() % 5));
    }
    const auto fill = [&] {
      G->SetRowCount(rows + 1);
      for (Integer i = 0; i < rows; ++i) {
        G->SetCells(0, i + 1, IntToStr(i));
        G->SetCells(1, i + 1, texts[static_cast<std::size_t>(i)]);
        G->SetRowHeights(i + 1, 20 + i % 7);
        G->SetColors(2, i + 1, static_cast<TColor>(i));
        const Integer mark = marks[static_cast<std::size_t>(i)];
        if (sortStyle == ssImages) G->AddImageIdx(1, i + 1, mark, haLeft, vaTop);
        if (sortStyle == ssCheckBox) G->AddCheckBox(1, i + 1, mark % 2 == 0, false);
      }
    };
    // The styles that need a handler's pairs: by length for the custom one, by text for the raw one.
    const bool needsPairs = sortStyle == ssCustom || sortStyle == ssRaw;
    G->OnCustomCompare = nullptr;
    G->OnRawCompare = nullptr;
    if (sortStyle == ssCustom)
      G->OnCustomCompare = [](TObject*, const String& A, const String& B, Integer& Res) {
        Res = static_cast<Integer>(A.size()) - static_cast<Integer>(B.size());
      };
    if (sortStyle == ssRaw)
      G->OnRawCompare = [&](TObject*, Integer ACol, Integer R1, Integer R2, Integer& Res) {
        const String a = G->GetCells(ACol, R1), b = G->GetCells(ACol, R2);
        Res = a < b ? -1 : b < a ? 1 : 0;
      };
    struct TStyleRun {
      TSortDirection Dir;
      bool Ignore;   // IgnoreBlanks
      TSortBlankPosition Pos;
    };
    for (const TStyleRun blanks : {TStyleRun{sdAscending, false, blFirst}, TStyleRun{sdDescending, false, blFirst},
                                   TStyleRun{sdAscending, true, blFirst}, TStyleRun{sdDescending, true, blFirst},
                                   TStyleRun{sdAscending, true, blLast}, TStyleRun{sdDescending, true, blLast}}) {
      const TSortDirection dir = blanks.Dir;
      S()->SetIgnoreBlanks(blanks.Ignore);
      S()->SetBlankPos(blanks.Pos);
      std::vector<std::vector<String>> orders;
      // By keys of the default style, by keys of the style a format handler gives, pair by pair.
      enum { byDefault, byFormat, byPairs };
      for (const int mode : {byDefault, byFormat, byPairs}) {
        if (mode != byPairs && needsPairs) continue;
        fill();
        S()->SetDefaultFormat(mode == byDefault ? sortStyle : ssAlphabetic);
        if (mode != byDefault)
          G->OnGetFormat = [&](TObject*, Integer, TSortStyle& AStyle, String&, String&) { AStyle = sortStyle; };
        else
          G->OnGetFormat = nullptr;
        ForcePairs(mode == byPairs);
        G->Sort(1, dir);
        ForcePairs(false);
        orders.push_back(Column(0));
        const std::string where = "style " + std::to_string(style) + (dir == sdAscending ? " up" : " down") +
                                  (blanks.Ignore ? (blanks.Pos == blFirst ? ", blanks first" : ", blanks last") : "");
        for (Integer r = 1; r < rows; ++r) {
          const Integer c = G->CompareRows(1, r, r + 1, dir);
          const Integer order = (c > 0 ? 1 : c < 0 ? -1 : 0) * (dir == sdAscending ? 1 : -1);
          ASSERT_LE(order, 0) << where << " at row " << r;
          if (order == 0) {
            ASSERT_LT(StrToInt(G->GetCells(0, r)), StrToInt(G->GetCells(0, r + 1))) << where << " at row " << r;
          }
        }
        for (Integer r = 1; r <= rows; ++r) {
          const Integer id = StrToInt(G->GetCells(0, r));
          ASSERT_EQ(G->GetCells(1, r), texts[static_cast<std::size_t>(id)]) << where;
          ASSERT_EQ(G->GetRowHeights(r), 20 + id % 7) << where;
          ASSERT_EQ(G->GetColors(2, r), static_cast<TColor>(id)) << where;
        }
      }
      for (std::size_t k = 0; k + 1 < orders.size(); ++k) {
        EXPECT_EQ(orders[k], orders.back()) << "style " << style << ", mode " << k << (blanks.Ignore ? " ignoring blanks" : "");
      }
    }
  }
  S()->SetIgnoreBlanks(false);
  G->OnGetFormat = nullptr;
  G->OnCustomCompare = nullptr;
  G->OnRawCompare = nullptr;
}

// The automatic style over columns whose texts guess alike (numbers, words, check boxes: typed keys
// read once) and columns whose texts guess apart (numbers among words or blanks, dates and times,
// whose guess the other text decides): the sort by keys gives the rows, comparisons and swaps that
// the per-pair comparison under a format handler gives, by one column and with the columns to the
// right, both directions, blanks in their place or not, case-blind or not.
TEST_F(Sort, TheAutomaticStyleSortsByKeysAsItsPairGuessOnEveryMixOfTexts) {
  TFormatScope locale(SettingsOf(US));
  struct TMix {
    const char* Name;
    std::vector<const char16_t*> Texts;
    bool CheckBoxes = false;
  };
  const TMix mixes[] = {
      {"numbers", {u"10", u"9", u"-1.5", u"1e2", u"0", u"2.25"}},
      {"words", {u"a", u"B", u"b", u"abc", u"ABC", u"z", u"Region 7"}},
      {"numbers and blanks", {u"10", u"9", u"", u"-1.5", u"0"}},
      {"numbers and words", {u"10", u"abc", u"9", u"B", u"2.25"}},
      {"dates", {u"1/2/2021", u"12/1/2020", u"3/4/1999", u"1/2/2021 10:00", u"x", u""}},
      {"times", {u"10:15", u"9:05", u"23:59:59", u"0:00", u"ab"}},
      {"check boxes", {u"", u"x"}, true},
  };
  constexpr Integer rows = 90;
  G->SetColCount(3);
  S()->SetAutoFormat(true);
  for (const TMix& mix : mixes) {
    std::mt19937 rng(static_cast<unsigned>(mix.Texts.size()) * 31u + (mix.CheckBoxes ? 7u : 0u));
    std::vector<std::vector<String>> data;
    std::vector<bool> checked;
    for (Integer i = 0; i < rows; ++i) {
      data.push_back({IntToStr(i), mix.Texts[rng() % mix.Texts.size()], mix.Texts[rng() % mix.Texts.size()]});
      checked.push_back(rng() % 2 == 0);
    }
    for (const bool full : {false, true})
      for (const bool ignoreCase : {false, true})
        for (const bool ignoreBlanks : {false, true})
          for (const TSortDirection dir : {sdAscending, sdDescending}) {
            S()->SetFull(full);
            S()->SetIgnoreCase(ignoreCase);
            S()->SetIgnoreBlanks(ignoreBlanks);
            const auto sorted = [&](bool Pairs) {
              Fill(data);
              if (mix.CheckBoxes)
                for (Integer i = 0; i < rows; ++i) G->AddCheckBox(1, i + 1, checked[static_cast<std::size_t>(i)], false);
              return SortedBy(1, dir, Pairs);
            };
            const TSortResult keys = sorted(false);
            ExpectSameSort(keys, sorted(true),
                           std::string(mix.Name) + (full ? ", full" : "") + (ignoreCase ? ", no case" : "") +
                               (ignoreBlanks ? ", blanks placed" : "") + (dir == sdAscending ? ", up" : ", down"));
          }
  }
  S()->SetFull(true);
  S()->SetIgnoreCase(false);
  S()->SetIgnoreBlanks(false);
}

// More distinct texts than the keys look up to keep each once, some repeated before that bound and
// some after it: the sort by keys gives the rows and comparisons that the per-pair comparison gives.
TEST_F(Sort, ManyDistinctTextsSortAsThePairComparisonDoes) {
  S()->SetFull(false);
  S()->SetAutoFormat(false);
  S()->SetDefaultFormat(ssAlphaNoCase);
  std::mt19937 rng(4242);
  std::vector<std::vector<String>> data;
  for (Integer i = 0; i < 6000; ++i) {
    const Integer word = i % 3 == 0 && i > 0 ? static_cast<Integer>(rng() % static_cast<unsigned>(i)) : i;
    data.push_back({IntToStr(i), (word % 2 ? u"w" : u"W") + IntToStr(word * 7919 % 6007)});
  }
  for (const TSortDirection dir : {sdAscending, sdDescending}) {
    Fill(data);
    const TSortResult keys = SortedBy(1, dir, false);
    Fill(data);
    ExpectSameSort(keys, SortedBy(1, dir, true), dir == sdAscending ? "ascending" : "descending");
  }
}

// Numbers at the edges of their order (zeros of both signs, infinities, the largest and the
// smallest, texts that are no number, blanks), with and without a "nan" (which compares equal to
// every value): the sort by keys gives the rows, comparisons and swaps that the per-pair comparison
// gives, either way, blanks placed first, last or not at all, by the sort column and as the one
// entry of the sort list.
TEST_F(Sort, NumbersAtTheEdgesSortByKeysAsThePairComparisonDoes) {
  TFormatScope locale(SettingsOf(US));
  S()->SetFull(false);
  S()->SetAutoFormat(false);
  S()->SetDefaultFormat(ssNumeric);
  const std::vector<const char16_t*> edges = {u"0",    u"-0",     u"0.0",      u"inf",       u"-inf", u"1e308",
                                              u"-1e308", u"4.9e-324", u"-4.9e-324", u"",     u"abc",  u"12",
                                              u"-12",  u"1.5",    u" 7"};
  for (const bool withNaN : {false, true}) {
    std::vector<const char16_t*> texts = edges;
    if (withNaN) texts.push_back(u"nan");
    std::mt19937 rng(withNaN ? 99u : 98u);
    std::vector<std::vector<String>> data;
    for (Integer i = 0; i < 150; ++i) data.push_back({IntToStr(i), texts[rng() % texts.size()]});
    const auto indexed = [&](TSortDirection Dir, bool Pairs) {
      Fill(data);
      G->GetSortIndexes()->Clear();
      G->GetSortIndexes()->AddIndex(1, Dir == sdAscending);
      ForcePairs(Pairs);
      G->SetCompares(0);
      G->SetSwaps(0);
      G->QSortIndexed();
      ForcePairs(false);
      G->GetSortIndexes()->Clear();
      return TSortResult{Column(0), G->GetCompares(), G->GetSwaps()};
    };
    for (const bool ignoreBlanks : {false, true})
      for (const TSortBlankPosition pos : {blFirst, blLast})
        for (const TSortDirection dir : {sdAscending, sdDescending}) {
          S()->SetIgnoreBlanks(ignoreBlanks);
          S()->SetBlankPos(pos);
          const std::string where = std::string(withNaN ? "with nan" : "without nan") + (ignoreBlanks ? ", blanks placed" : "") +
                                    (pos == blFirst ? " first" : " last") + (dir == sdAscending ? ", up" : ", down");
          Fill(data);
          const TSortResult keys = SortedBy(1, dir, false);
          Fill(data);
          ExpectSameSort(keys, SortedBy(1, dir, true), where);
          ExpectSameSort(indexed(dir, false), indexed(dir, true), where + ", sort list");
        }
  }
  S()->SetIgnoreBlanks(false);
  // The style, prefix and suffix of a format handler: each value loses them as the pairs' do.
  G->OnGetFormat = [](TObject*, Integer, TSortStyle& AStyle, String& APrefix, String& ASuffix) {
    AStyle = ssNumeric;
    APrefix = u"$";
    ASuffix = u" kg";
  };
  S()->SetDefaultFormat(ssAlphabetic);
  const std::vector<const char16_t*> affixed = {u"$12 kg", u"$-3 kg", u"7 kg", u"$1e2", u"kg", u"$", u"", u"$1.5 kg", u"$ 4 kg", u"12"};
  std::mt19937 rng(97);
  std::vector<std::vector<String>> data;
  for (Integer i = 0; i < 120; ++i) data.push_back({IntToStr(i), affixed[rng() % affixed.size()]});
  for (const TSortDirection dir : {sdAscending, sdDescending}) {
    Fill(data);
    const TSortResult keys = SortedBy(1, dir, false);
    Fill(data);
    ExpectSameSort(keys, SortedBy(1, dir, true), dir == sdAscending ? "affixes, up" : "affixes, down");
  }
  G->OnGetFormat = nullptr;
}

// Texts that share their first characters, are shorter than those or hold the lowest and the
// highest code units, more distinct ones than the keys look up to keep each once: the sort by keys
// (which tells most pairs apart by their first characters and reads the rest of a stored text
// where it stands) gives the rows and comparisons that the per-pair comparison gives, by one column
// and with ties going on to the next, each way.
TEST_F(Sort, TextsSharingTheirFirstCharactersSortAsThePairComparisonDoes) {
  const String units[] = {u"a", u"b", String(1, Char(0)), String(1, Char(0xFFFF)), u"\u00e4", u"\U0001F600"};
  std::mt19937 rng(31337);
  const auto text = [&] {
    String t;
    for (unsigned n = rng() % 9; n > 0; --n) t += units[rng() % std::size(units)];
    return t;
  };
  std::vector<std::vector<String>> data;
  for (Integer i = 0; i < 6000; ++i) data.push_back({IntToStr(i), text(), String(1, static_cast<Char>(u'a' + rng() % 3))});
  G->SetColCount(3);
  struct TMode {
    const char* Name;
    bool AutoFormat;
    bool IgnoreBlanks;
  };
  for (const TMode mode : {TMode{"alphabetic", false, false}, TMode{"automatic, blanks placed", true, true}})
    for (const bool full : {false, true})
      for (const TSortDirection dir : {sdAscending, sdDescending}) {
        S()->SetAutoFormat(mode.AutoFormat);
        S()->SetDefaultFormat(ssAlphabetic);
        S()->SetIgnoreBlanks(mode.IgnoreBlanks);
        S()->SetFull(full);
        Fill(data);
        const TSortResult keys = SortedBy(1, dir, false);
        Fill(data);
        ExpectSameSort(keys, SortedBy(1, dir, true),
                       std::string(mode.Name) + (full ? ", full" : "") + (dir == sdAscending ? ", up" : ", down"));
      }
  S()->SetAutoFormat(true);
  S()->SetIgnoreBlanks(false);
  S()->SetFull(true);
}

// Columns of more distinct texts than the keys look up, all starting alike ("Item " and a number,
// as a column of item names does), each case with texts that end where the shared start ends, hold
// a code unit of 0 or one past 8 bits just after it, or share a longer start with the first row
// until a later row shortens it (the first row's wide unit then stands just after the start, where
// an 8-bit prefix would put "Item 1\u4E00" after "Item 2"): the sort by keys gives the rows and
// comparisons that the per-pair comparison gives, by one column and with ties going on, each way,
// blanks placed apart or not.
TEST_F(Sort, TextsOfALongSharedStartSortAsThePairComparisonDoes) {
  struct TCase {
    const char* Name;
    std::vector<String> Special;   // the first is the first row's text
  };
  const TCase cases[] = {
      {"digits after the start", {u"Item 5", u"Item ", String(u"Item ") + Char(0), String(u"Item 1") + Char(0), u"Item 10"}},
      {"a wide unit in the first row only", {u"Item 1\u4E00", u"Item 2", u"Item 1\u00FF", u"Item 1", u"Item 10"}},
      {"a wide unit in a later row", {u"Item 7", u"Item a", u"Item \u4E00", u"Item z", u"Item \u00FF"}},
      {"wide units further on", {u"Item 1\u4E00", u"Item \u4E01", u"Item 1\u00E4", u"Item 123456789\u0100"}},
      {"latin-1 past the prefix", {u"Item 1234567\u00FF", u"Item 1234567\u00FE", u"Item 12345678", u"Item 1234567"}},
      {"a blank among them", {u"Item 7", u"", u"Item 70", u"Item "}},
  };
  std::mt19937 rng(4711);
  G->SetColCount(3);
  for (const TCase& c : cases) {
    std::vector<std::vector<String>> data;
    for (std::size_t k = 0; k < c.Special.size(); ++k) data.push_back({String(), c.Special[k], u"b"});
    for (Integer i = 0; i < 5000; ++i) data.push_back({String(), u"Item " + IntToStr(i), i % 7 == 0 ? u"b" : u"a"});
    std::shuffle(data.begin() + 1, data.end(), rng);
    for (std::size_t k = 0; k < data.size(); ++k) data[k][0] = IntToStr(static_cast<Integer>(k));
    for (const bool ignoreBlanks : {false, true})
      for (const bool full : {false, true})
        for (const TSortDirection dir : {sdAscending, sdDescending}) {
          S()->SetAutoFormat(true);
          S()->SetIgnoreBlanks(ignoreBlanks);
          S()->SetFull(full);
          Fill(data);
          const TSortResult keys = SortedBy(1, dir, false);
          Fill(data);
          ExpectSameSort(keys, SortedBy(1, dir, true),
                         std::string(c.Name) + (ignoreBlanks ? ", blanks apart" : "") + (full ? ", full" : "") +
                             (dir == sdAscending ? ", up" : ", down"));
        }
  }
  S()->SetIgnoreBlanks(false);
  S()->SetFull(true);
}

// Number-like texts under the automatic style, in a locale with a decimal point and in one with a
// decimal comma: a column of plain numbers only (read as numbers to the end), and one where texts
// that only look like numbers stand among them. The sort by keys gives the rows, comparisons and
// swaps that the per-pair guess gives, each way.
TEST_F(Sort, NumberLikeTextsSortByKeysAsTheirPairGuessInEachLocale) {
  struct TCase {
    TLocale Locale;
    const char* Name;
    std::vector<const char16_t*> Texts;
  };
  const TCase cases[] = {
      {US, "plain numbers, point", {u"5", u"-0", u"1.", u".5", u"-.5", u"12", u"-12.25", u"007"}},
      {US, "look-alikes, point", {u"5", u".5", u"-", u"1.2.3", u"--1", u"1-2", u"1,5", u"1,000.5", u"1e3", u"", u"."}},
      {DE, "plain numbers, comma", {u"5", u"-0", u"1,", u",5", u"-,5", u"12", u"-12,25"}},
      {DE, "look-alikes, comma", {u"5", u"1.5", u"1,2,3", u"-", u"1.000,5", u"1.2.2020", u",", u"-,5"}},
  };
  S()->SetAutoFormat(true);
  S()->SetFull(false);
  for (const TCase& c : cases) {
    TFormatScope locale(SettingsOf(c.Locale));
    std::mt19937 rng(static_cast<unsigned>(c.Texts.size()));
    std::vector<std::vector<String>> data;
    for (Integer i = 0; i < 200; ++i) data.push_back({IntToStr(i), c.Texts[rng() % c.Texts.size()]});
    for (const TSortDirection dir : {sdAscending, sdDescending}) {
      Fill(data);
      const TSortResult keys = SortedBy(1, dir, false);
      Fill(data);
      ExpectSameSort(keys, SortedBy(1, dir, true), std::string(c.Name) + (dir == sdAscending ? ", up" : ", down"));
    }
  }
  S()->SetFull(true);
}

// Grids whose texts come from handlers, as the demos build them: a display-text handler computes
// the texts of columns 1 to 3 from the number each row stores in column 0 (stored texts win where
// some rows have them), a wide-text handler does the same, a format handler names a column's style,
// links are made in the computed texts. Sorted with the grid's defaults (automatic style, ties
// ordered by the columns to the right) and otherwise, by one column and by the sort list, each way:
// the sort reads each cell's text at most once (a column that decides ties only where rows tie, or
// once many do, for every row), and gives the rows, comparisons and swaps that the per-pair
// comparison gives, which reads both texts at every comparison.
TEST_F(Sort, HandlerTextsAreReadOnceAndSortAsThePairComparisonDoes) {
  TFormatScope locale(SettingsOf(US));
  using TTexts = std::vector<const char16_t*>;
  struct TCase {
    const char* Name;
    TTexts Words;   // the texts of column 1, the row's number picking one; columns 2 and 3 from the others
    bool AutoFormat = true;
    bool Full = true;
    TSortStyle Format = ssAutomatic;   // a format handler's style for column 1 (none: ssAutomatic)
    bool Wide = false;                 // the wide-text handler instead of the display-text one
    bool Stored = false;               // every fifth row stores its own text in column 1
    bool Links = false;
    bool Indexed = false;              // by the sort list: column 1, then column 2 the other way
  };
  const TTexts words = {u"Anna Berg", u"carl Dahl", u"Eva Falk", u"anna berg", u"Gustav Holm", u""};
  const TTexts numbers = {u"12.5", u"-3", u"1e3", u"0", u"7", u"12.50", u"-0.25"};
  const TTexts dates = {u"3/1/2020", u"12/31/2001", u"1/5/1999", u"7/4/1976", u"1/15/2020", u"2/2/2022"};
  const TTexts mixed = {u"10", u"9", u"-1.5", u"abc", u"2.25", u"", u"1/2/2021", u"10:15"};
  const TTexts links = {u"www.b.org", u"c", u"a", u"www.a.org", u"mailto:x@y.z", u"b"};
  const TCase cases[] = {
      {"words, defaults", words},
      {"numbers, defaults", numbers},
      {"dates, defaults", dates},
      {"numbers among words, defaults", mixed},
      {"words, stored texts among them", words, true, true, ssAutomatic, false, true},
      {"dates under a format handler", dates, true, false, ssShortDateUS},
      {"numbers under a format handler", numbers, false, true, ssNumeric},
      {"words without case under a format handler", words, false, false, ssAlphaNoCase},
      {"numbers through the wide-text handler", numbers, true, true, ssAutomatic, true},
      {"links", links, false, false, ssAlphabetic, false, false, true},
      {"words by the sort list", words, true, true, ssAutomatic, false, false, false, true},
  };
  G->SetColCount(4);
  const auto detach = ScopeExit([&] {
    G->OnGetDisplText = nullptr;
    G->OnGetDisplWideText = nullptr;
    G->OnGetFormat = nullptr;
    G->SetURLShowInText(false);
    S()->SetAutoFormat(true);
    S()->SetFull(true);
  });
  // At 3,000 rows a column that decides ties is read row by row first, then whole.
  for (const Integer rows : {Integer(150), Integer(3000)})
  for (const TCase& c : cases) {
    const TTexts* columns[] = {&c.Words, &numbers, &words};
    // Reads of each column's rows while a sort runs.
    std::vector<std::vector<Integer>> reads(3, std::vector<Integer>(rows + 1, 0));
    TGetDisplTextEvent computed = [&](TObject*, Integer ACol, Integer ARow, String& Value) {
      if (ACol < 1 || ARow < 1) return;
      if (ARow < static_cast<Integer>(reads[0].size())) ++reads[static_cast<std::size_t>(ACol - 1)][static_cast<std::size_t>(ARow)];
      if (!Value.empty()) return;
      const TTexts& texts = *columns[ACol - 1];
      const Integer number = StrToInt(G->GetCells(0, ARow));
      Value = texts[static_cast<std::size_t>(number * (ACol * 7 + 3) % 11) % texts.size()];
    };
    G->OnGetDisplText = c.Wide ? nullptr : computed;
    G->OnGetDisplWideText = c.Wide ? computed : nullptr;
    G->OnGetFormat = nullptr;
    if (c.Format != ssAutomatic)
      G->OnGetFormat = [&](TObject*, Integer ACol, TSortStyle& AStyle, String&, String&) {
        if (ACol == 1) AStyle = c.Format;
      };
    G->SetURLShowInText(c.Links);
    S()->SetAutoFormat(c.AutoFormat);
    S()->SetDefaultFormat(ssAlphabetic);
    S()->SetFull(c.Full);
    for (const TSortDirection dir : {sdAscending, sdDescending}) {
      const std::string where = std::string(c.Name) + ", " + std::to_string(rows) + " rows" + (dir == sdAscending ? ", up" : ", down");
      const auto sorted = [&](bool Pairs) {
        G->SetRowCount(rows + 1);
        for (Integer r = 1; r <= rows; ++r) {
          G->SetCells(0, r, IntToStr(r - 1));
          for (Integer col = 1; col < 4; ++col) G->SetCells(col, r, String());
          if (c.Stored && r % 5 == 0) G->SetCells(1, r, u"Stored " + IntToStr(r % 3));
        }
        reads.assign(3, std::vector<Integer>(rows + 1, 0));
        ForcePairs(Pairs);
        G->SetCompares(0);
        G->SetSwaps(0);
        if (c.Indexed) {
          G->GetSortIndexes()->Clear();
          G->GetSortIndexes()->AddIndex(1, dir == sdAscending);
          G->GetSortIndexes()->AddIndex(2, dir != sdAscending);
          G->QSortIndexed();
          G->GetSortIndexes()->Clear();
        } else {
          G->Sort(1, dir);
        }
        ForcePairs(false);
        Integer most = 0, all = 0;
        for (const auto& column : reads)
          for (const Integer n : column) {
            most = std::max(most, n);
            all += n;
          }
        return std::make_tuple(TSortResult{Column(0), G->GetCompares(), G->GetSwaps()}, most, all);
      };
      const auto [keys, keysMost, keysAll] = sorted(false);
      const auto [pairs, pairsMost, pairsAll] = sorted(true);
      ExpectSameSort(keys, pairs, where);
      EXPECT_EQ(keysMost, 1) << where << ": a cell's text read more than once";
      // The pairs read two texts at each comparison of a column, which the keys read once per row.
      EXPECT_GE(pairsAll, 2 * keys.Compares) << where;
      EXPECT_LT(keysAll, pairsAll) << where;
    }
  }
}

// Columns whose texts a display-text handler computes from the row's stored number, sorted with
// the grid's defaults (automatic style, ties ordered by the columns to the right) at more rows than
// the keys sample before they make room for the rest: each cell's text is asked once, and the rows
// stand as a stable sort of their shown texts puts them (words by their code units, numbers by
// value, a tie going on to the columns to the right). A column whose texts guess alike for hundreds
// of rows and then apart sorts as the per-pair comparison does.
TEST_F(Sort, HandlerColumnsSortAsAStableSortOfTheirShownTexts) {
  TFormatScope locale(SettingsOf(US));
  constexpr Integer rows = 2500;
  std::mt19937 rng(20261216);
  const auto word = [&] {
    String w;
    for (int k = 0, n = 1 + static_cast<int>(rng() % 12); k < n; ++k) w.push_back(static_cast<Char>(u"abcXYZ"[rng() % 6]));
    return w;
  };
  // Column 1: words of few values (many ties); 2: numbers, some alike; 3: words, each its own;
  // 4: numbers up to row Late, words among them from there, and 5 words, then numbers among them
  // (the guess holds for hundreds of rows, then not).
  constexpr Integer Late = 900;
  std::vector<std::array<String, 6>> shown(static_cast<std::size_t>(rows));
  std::vector<String> few(40);
  for (String& w : few) w = word();
  for (Integer i = 0; i < rows; ++i) {
    const String number = IntToStr(static_cast<Integer>(rng() % 400) - 200) + u"." + IntToStr(static_cast<Integer>(rng() % 4) * 25);
    shown[static_cast<std::size_t>(i)] = {IntToStr(i), few[rng() % few.size()], number, word() + IntToStr(i),
                                          i < Late || rng() % 3 ? number : word(), i < Late || rng() % 3 ? word() : number};
  }
  G->SetColCount(6);
  std::vector<Integer> reads;
  G->OnGetDisplText = [&](TObject*, Integer ACol, Integer ARow, String& Value) {
    if (ACol < 1 || ARow < 1 || !Value.empty()) return;
    const Integer id = StrToInt(G->GetCells(0, ARow));
    ++reads[static_cast<std::size_t>(id * 6 + ACol)];
    Value = shown[static_cast<std::size_t>(id)][static_cast<std::size_t>(ACol)];
  };
  const auto detach = ScopeExit([&] { G->OnGetDisplText = nullptr; });
  const auto sorted = [&](Integer Col, TSortDirection Dir, bool Pairs) {
    G->SetRowCount(rows + 1);
    for (Integer r = 1; r <= rows; ++r) {
      G->SetCells(0, r, IntToStr(r - 1));
      for (Integer c = 1; c < 6; ++c) G->SetCells(c, r, String());
    }
    reads.assign(static_cast<std::size_t>(rows) * 6, 0);
    const TSortResult result = SortedBy(Col, Dir, Pairs);
    if (!Pairs) {
      EXPECT_LE(*std::max_element(reads.begin(), reads.end()), 1) << "column " << Col << ": a text asked twice";
    }
    return result;
  };
  // The plain order: ids stably sorted by the shown texts, words ordinally, numbers by value.
  const auto model = [&](Integer Col, TSortDirection Dir) {
    std::vector<Integer> ids(static_cast<std::size_t>(rows));
    std::iota(ids.begin(), ids.end(), 0);
    const auto compare = [&](Integer A, Integer B, Integer C) {
      const String& a = shown[static_cast<std::size_t>(A)][static_cast<std::size_t>(C)];
      const String& b = shown[static_cast<std::size_t>(B)][static_cast<std::size_t>(C)];
      if (C == 2) {
        const double x = std::stod(UTF8Encode(a)), y = std::stod(UTF8Encode(b));
        return x < y ? -1 : x > y ? 1 : 0;
      }
      return a < b ? -1 : a > b ? 1 : 0;
    };
    std::stable_sort(ids.begin(), ids.end(), [&](Integer A, Integer B) {
      for (Integer c = Col; c < 4; ++c)
        if (const Integer r = compare(A, B, c); r != 0) return Dir == sdAscending ? r < 0 : r > 0;
      return false;
    });
    std::vector<String> texts;
    for (const Integer id : ids) texts.push_back(IntToStr(id));
    return texts;
  };
  for (const TSortDirection dir : {sdAscending, sdDescending}) {
    const std::string way = dir == sdAscending ? ", up" : ", down";
    for (const Integer col : {1, 2}) EXPECT_EQ(sorted(col, dir, false).Ids, model(col, dir)) << "column " << col << way;
    for (const Integer col : {4, 5}) {
      const TSortResult keys = sorted(col, dir, false);
      ExpectSameSort(keys, sorted(col, dir, true), (col == 4 ? "words after many numbers" : "numbers after many words") + way);
    }
  }
}

// Numbers a display-text handler gives in every plain layout (a minus or none, leading zeros, a
// point first or last, up to 15 digits and past them), over more rows than the keys sample: as long
// as every row guesses a number the rows stand as a stable sort by value puts them (ties going on to
// the columns to the right), each text asked once, in each locale's decimal separator; a cell with
// properties or a text of another layout among them changes nothing. Where a word comes after
// thousands of numbers, the texts read before it come back as they were: the rows, comparisons and
// swaps are those of the per-pair comparison (words made to fall between a number and itself
// without its leading zeros, minus or point).
TEST_F(Sort, HandlerNumbersSortAsAStableModelAndComeBackWholeForAGuessApart) {
  constexpr Integer rows = 3000;
  struct TCase {
    const char* Name;
    TLocale Locale;
    Integer At = -1;          // the row (from 0) whose text is Text, or whose cell gets properties
    const char16_t* Text = nullptr;
    bool Properties = false;
    bool Word = false;        // Text is a word: the column guesses apart
  };
  const TCase cases[] = {
      {"plain decimals", US},
      {"plain decimals, decimal comma", DE},
      {"a cell with properties among them", US, 1700, nullptr, true},
      {"an exponent among them", US, 2100, u"1e3"},
      {"sixteen digits among them", US, 1200, u"1234567890.123456"},
      {"a word after many numbers", US, 2400, u"0a", false, true},
      {"a word first", US, 0, u"-0b", false, true},
      {"a word after many numbers, decimal comma", DE, 1900, u"07x", false, true},
  };
  const auto detach = ScopeExit([&] { G->OnGetDisplText = nullptr; });
  G->SetColCount(4);
  for (const TCase& c : cases) {
    TFormatScope locale(SettingsOf(c.Locale));
    const Char decimal = FormatSettings.DecimalSeparator;
    std::mt19937 rng(20261217);
    const auto digits = [&](std::size_t N) {
      String d;
      for (std::size_t k = 0; k < N; ++k) d.push_back(static_cast<Char>(u'0' + rng() % 10));
      return d;
    };
    // Column 1: numbers of every plain layout, many of equal value; 2: few words; 3: each its own.
    std::vector<std::array<String, 3>> shown(static_cast<std::size_t>(rows));
    for (Integer i = 0; i < rows; ++i) {
      String number = rng() % 3 ? u"" : u"-";
      const std::size_t whole = rng() % 5, fraction = rng() % 4, zeros = rng() % 4 == 0 ? 1 + rng() % 2 : 0;
      number += String(zeros, u'0') + digits(whole);
      if (fraction > 0 || whole + zeros == 0 || rng() % 8 == 0) number += String(1, decimal) + digits(fraction);
      if (number.back() == decimal && whole + zeros == 0) number += u"5";
      if (rng() % 50 == 0) number = (rng() % 2 ? u"-" : u"") + digits(8) + String(1, decimal) + digits(7);
      shown[static_cast<std::size_t>(i)] = {number, String(1, static_cast<Char>(u'a' + rng() % 3)), u"w" + IntToStr(i)};
    }
    if (c.Text) shown[static_cast<std::size_t>(c.At)][0] = c.Text;
    std::vector<Integer> reads;
    G->OnGetDisplText = [&](TObject*, Integer ACol, Integer ARow, String& Value) {
      if (ACol < 1 || ARow < 1 || !Value.empty()) return;
      const Integer id = StrToInt(G->GetCells(0, ARow));
      ++reads[static_cast<std::size_t>(id * 4 + ACol)];
      Value = shown[static_cast<std::size_t>(id)][static_cast<std::size_t>(ACol - 1)];
    };
    const auto sorted = [&](TSortDirection Dir, bool Pairs) {
      G->SetRowCount(rows + 1);
      for (Integer r = 1; r <= rows; ++r) {
        G->SetCells(0, r, IntToStr(r - 1));
        for (Integer col = 1; col < 4; ++col) G->SetCells(col, r, String());
      }
      if (c.Properties) G->SetColors(1, c.At + 1, clRed);
      reads.assign(static_cast<std::size_t>(rows) * 4, 0);
      const TSortResult result = SortedBy(1, Dir, Pairs);
      if (!Pairs) {
        EXPECT_EQ(*std::max_element(reads.begin(), reads.end()), 1) << c.Name << ": a text asked twice";
      }
      return result;
    };
    const auto value = [&](String Text) {
      std::replace(Text.begin(), Text.end(), decimal, u'.');
      return std::stod(UTF8Encode(Text));
    };
    for (const TSortDirection dir : {sdAscending, sdDescending}) {
      const std::string where = std::string(c.Name) + (dir == sdAscending ? ", up" : ", down");
      const TSortResult keys = sorted(dir, false);
      if (c.Word) {
        ExpectSameSort(keys, sorted(dir, true), where);
        continue;
      }
      std::vector<Integer> model(static_cast<std::size_t>(rows));
      std::iota(model.begin(), model.end(), 0);
      std::stable_sort(model.begin(), model.end(), [&](Integer A, Integer B) {
        const auto key = [&](Integer Id) {
          const auto& row = shown[static_cast<std::size_t>(Id)];
          return std::make_tuple(value(row[0]), row[1], row[2]);
        };
        return dir == sdAscending ? key(A) < key(B) : key(B) < key(A);
      });
      std::vector<String> expected;
      for (const Integer id : model) expected.push_back(IntToStr(id));
      EXPECT_EQ(keys.Ids, expected) << where;
    }
  }
}

// A column of few values (dates) whose ties the column to its right decides, over more rows than
// the sort judges the ties by before it reads both columns together: the tie column of numbers,
// empty, with blanks ranked apart, turning to words after thousands of rows, computed by a display
// handler, and a third column deciding what ties on both. The keys give the rows, comparisons and
// swaps that the per-pair comparison gives, both ways.
TEST_F(Sort, AColumnOfFewValuesAndItsTieColumnSortAsThePairComparisonDoes) {
  TFormatScope locale(SettingsOf(US));
  constexpr Integer rows = 6000;
  enum TTie { tiNumbers, tiEmpty, tiBlanksApart, tiWordsLate, tiShown };
  struct TCase {
    const char* Name;
    TTie Tie;
    TSortStyle Format;   // the date column's style from a format handler (ssAutomatic: none)
  };
  const TCase cases[] = {
      {"numbers", tiNumbers, ssShortDateUS},
      {"numbers, the dates' style guessed", tiNumbers, ssAutomatic},
      {"an empty tie column", tiEmpty, ssShortDateUS},
      {"numbers with blanks ranked apart", tiBlanksApart, ssShortDateUS},
      {"numbers, then words among them", tiWordsLate, ssShortDateUS},
      {"numbers a display handler computes", tiShown, ssShortDateUS},
  };
  std::mt19937 rng(20261216);
  std::vector<std::array<String, 3>> texts(static_cast<std::size_t>(rows));   // date, tie, word
  for (Integer i = 0; i < rows; ++i) {
    const String date = IntToStr(static_cast<Integer>(1 + rng() % 3)) + u"/" + IntToStr(static_cast<Integer>(1 + rng() % 9)) + u"/2020";
    const String number = IntToStr(static_cast<Integer>(rng() % 40) - 20) + u"." + IntToStr(static_cast<Integer>(rng() % 2) * 5);
    texts[static_cast<std::size_t>(i)] = {date, number, String(1, static_cast<Char>(u'a' + rng() % 4))};
  }
  G->SetColCount(4);
  const auto detach = ScopeExit([&] {
    G->OnGetDisplText = nullptr;
    G->OnGetFormat = nullptr;
    S()->SetIgnoreBlanks(false);
  });
  for (const TCase& c : cases) {
    // The tie column's text of row Id as the case has it.
    const auto tie = [&](Integer Id) -> String {
      const String& number = texts[static_cast<std::size_t>(Id)][1];
      switch (c.Tie) {
        case tiEmpty: return String();
        case tiBlanksApart: return Id % 7 == 0 ? String() : number;
        case tiWordsLate: return Id >= 5000 && Id % 3 == 0 ? u"w" + number : number;
        default: return number;
      }
    };
    G->OnGetFormat = nullptr;
    if (c.Format != ssAutomatic)
      G->OnGetFormat = [&](TObject*, Integer ACol, TSortStyle& AStyle, String&, String&) {
        if (ACol == 1) AStyle = c.Format;
      };
    G->OnGetDisplText = nullptr;
    if (c.Tie == tiShown)
      G->OnGetDisplText = [&](TObject*, Integer ACol, Integer ARow, String& Value) {
        if (ACol == 2 && ARow >= 1 && Value.empty()) Value = tie(StrToInt(G->GetCells(0, ARow)));
      };
    S()->SetIgnoreBlanks(c.Tie == tiBlanksApart);
    for (const TSortDirection dir : {sdAscending, sdDescending}) {
      const auto sorted = [&](bool Pairs) {
        G->SetRowCount(rows + 1);
        for (Integer r = 1; r <= rows; ++r) {
          const auto& row = texts[static_cast<std::size_t>(r - 1)];
          G->SetCells(0, r, IntToStr(r - 1));
          G->SetCells(1, r, row[0]);
          G->SetCells(2, r, c.Tie == tiShown ? String() : tie(r - 1));
          G->SetCells(3, r, row[2]);
        }
        return SortedBy(1, dir, Pairs);
      };
      const TSortResult keys = sorted(false);
      ExpectSameSort(keys, sorted(true), std::string(c.Name) + (dir == sdAscending ? ", up" : ", down"));
    }
  }
}

// Random texts of digit runs and separators, most of them in a date's or a number's layout and the
// rest a character off it (a sign, a blank, a letter, a digit beyond ASCII, a run too long).
static std::vector<String> NearLayoutTexts(std::mt19937& Rng, const std::u16string& Separators, std::size_t Count) {
  const std::u16string odd = u"+- a\u0663";
  std::vector<String> texts;
  for (std::size_t i = 0; i < Count; ++i) {
    String t;
    const std::size_t parts = 1 + Rng() % 4;
    for (std::size_t k = 0; k < parts; ++k) {
      if (k > 0) t.push_back(Separators[Rng() % Separators.size()]);
      const std::size_t digits = Rng() % 8 == 0 ? Rng() % 12 : 1 + Rng() % 4;
      for (std::size_t d = 0; d < digits; ++d) t.push_back(static_cast<Char>(u'0' + Rng() % 10));
    }
    if (Rng() % 6 == 0) {
      const auto at = static_cast<std::ptrdiff_t>(Rng() % (t.size() + 1));
      t.insert(t.begin() + at, odd[Rng() % odd.size()]);
    }
    texts.push_back(t);
  }
  return texts;
}

// A short date's value as the sort reads it (in one pass for the plainest layout) is the value the
// general routine gives, for every layout that routine reads and the texts just off them: leap
// days, days past a month's end, two-digit years at the century's turn, years beyond 9999, runs of
// nine and ten digits, signs, blanks, mixed separators, a fourth part.
TEST(SortDates, TheShortDateStylesReadEveryTextAsTheGeneralRoutineDoes) {
  std::vector<String> texts = {
      u"1/2/2020",  u"01.02.20",   u"2020-01-02", u"12/31/99",   u"2/29/2000",  u"2/29/1900",  u"2/29/2024",
      u"2/30/2024", u"29/2/2023",  u"31/4/2020",  u"4/31/2020",  u"13/1/2020",  u"1/13/2020",  u"0/1/2020",
      u"1/0/2020",  u"1/1/0",      u"1/1/00",     u"1/1/25",     u"1/1/26",     u"1/1/99",     u"1/1/100",
      u"1/1/9999",  u"12/31/9999", u"1/1/10000",  u"1/1/123456789", u"1/1/1234567890", u"000000001/1/2020",
      u"+1/2/2020", u"-1/2/2020",  u"1/-2/2020",  u"1/2/2020/3", u"1/2",        u"1//2020",    u"/1/2020",
      u"1/2/",      u"1/2.2020",   u"1.2/2020",   u"1.2-2020",   u"1-2-2020",   u" 1/2/2020",  u"1/2/2020 ",
      u"1/2/2020 10:00", u"a/b/c", u"",          u"//",         u"\u0661/\u0662/\u0662\u0660", u"31.12.2020",
      u"12-31-2020", u"1/1/1",     u"10/10/1582", u"3/1/1600",   u"3/1/1700"};
  std::mt19937 rng(20261217);
  for (const String& t : NearLayoutTexts(rng, u"/.-", 20000)) texts.push_back(t);
  for (const String& t : texts) {
    EXPECT_EQ(TSortOperand::DateValue(TSortOperand::vkDateUS, t), ParseMDYDate(t)) << "month first: " << UTF8Encode(t);
    EXPECT_EQ(TSortOperand::DateValue(TSortOperand::vkDateEU, t), ParseDMYDate(t)) << "day first: " << UTF8Encode(t);
  }
}

// A number text's value as the sort reads a plain one (in one pass for the plainest layout) is the
// value and the success the general conversion gives, bit for bit (a minus zero too), in a locale
// with a decimal point and one with a decimal comma: digits up to 15 and past them, the point first,
// last, twice, signs, blanks, exponents, letters.
TEST_F(Sort, APlainNumberReadsAsTheGeneralConversionReadsIt) {
  std::vector<String> texts = {u"0",       u"-0",        u"00",       u"5.",        u".5",         u"-.5",
                               u"-5.",     u"-",         u".",        u"-.",        u"1.5",        u"1,5",
                               u"1,5.3",   u"1.5,3",     u"1.2.3",    u"1,,5",      u"+5",         u" 5",
                               u"5 ",      u"1e5",       u"1E-5",     u"--5",       u"5-",         u"0.1",
                               u"0.3",     u"2.675",     u"-1000000.99", u"123456789012345", u"1234567890123456",
                               u"12345678901234.5", u"1234567890123.45", u"0.000000000000001", u"0.0000000000000001",
                               u"999999999999999.", u"9007199254740993", u"inf", u"nan", u"0x10", u"\u0665"};
  std::mt19937 rng(20261218);
  for (const String& t : NearLayoutTexts(rng, u".,", 20000)) texts.push_back(t);
  for (const String& t : NearLayoutTexts(rng, u".", 5000)) texts.push_back(u"-" + t);
  for (const TLocale locale : {US, DE}) {
    TFormatScope scope(SettingsOf(locale));
    for (const String& t : texts) {
      if (t.empty()) continue;
      G->SetCells(0, 1, t);
      bool plainOk = false, generalOk = false, empty = false;
      const double plain = TSortOperand::PlainNumber(t, plainOk);
      // A prefix that no text holds takes the number through the general conversion.
      TSortOperand operand(G, 0, 1, t);
      const double general = operand.Value(TSortOperand::vkNumber, u"\u0001", String(), generalOk, empty);
      const std::string where = std::string(locale == US ? "US: " : "DE: ") + UTF8Encode(t);
      EXPECT_EQ(plainOk, generalOk) << where;
      if (plainOk && generalOk) {
        EXPECT_EQ(std::bit_cast<uint64_t>(plain), std::bit_cast<uint64_t>(general)) << where;
      }
    }
  }
}

// A plain decimal read in one pass, with only the locale's separator as its point or with a '.' too:
// it is read exactly when the text is a minus or nothing, then 1 to 15 digits with at most one such
// point among them; its value is the general conversion's, bit for bit, and its shape counts the
// digits, those before the point, the point and the minus as the text holds them.
TEST_F(Sort, APlainDecimalIsReadWithItsOwnPointOrADotTooAndItsShapeHoldsItsLayout) {
  std::vector<String> texts = {u"0", u"-0", u"5.", u".5", u"-,5", u"5,", u"1.5", u"1,5", u"1,5.3", u"-",
                               u",", u"123456789012345", u"1234567890123456", u"12345678901234,5", u"-.0"};
  std::mt19937 rng(20261219);
  for (const String& t : NearLayoutTexts(rng, u".,", 20000)) texts.push_back(t);
  for (const String& t : NearLayoutTexts(rng, u",", 5000)) texts.push_back(u"-" + t);
  for (const TLocale locale : {US, DE}) {
    TFormatScope scope(SettingsOf(locale));
    const Char decimal = FormatSettings.DecimalSeparator;
    for (const bool dotToo : {false, true}) {
      for (const String& t : texts) {
        // The layout as a plain model reads it.
        const bool negative = !t.empty() && t.front() == u'-';
        unsigned digits = 0, before = 0, points = 0;
        bool plain = true;
        for (std::size_t i = negative ? 1 : 0; i < t.size(); ++i) {
          if (t[i] >= u'0' && t[i] <= u'9') {
            ++digits;
          } else if (t[i] == decimal || (dotToo && t[i] == u'.')) {
            before = digits;
            ++points;
          } else {
            plain = false;
          }
        }
        plain = plain && points <= 1 && digits >= 1 && digits <= 15;
        const std::string where =
            std::string(locale == US ? "US" : "DE") + (dotToo ? ", dot too: " : ": ") + UTF8Encode(t);
        const std::optional<TSortOperand::TPlainDecimal> read = TSortOperand::ReadPlainDecimal(t, decimal, dotToo);
        ASSERT_EQ(read.has_value(), plain) << where;
        if (!read) continue;
        EXPECT_EQ(read->Shape & 15u, digits) << where;
        EXPECT_EQ(read->Shape >> 4 & 15u, points ? before : 0u) << where;
        EXPECT_EQ(read->Shape >> 8 & 1u, points) << where;
        EXPECT_EQ(read->Shape >> 9 & 1u, negative ? 1u : 0u) << where;
        // The general conversion reads the locale's separator; a '.' stands for it in either locale.
        String general = t;
        std::replace(general.begin(), general.end(), u'.', decimal);
        G->SetCells(0, 1, general);
        bool ok = false, empty = false;
        TSortOperand operand(G, 0, 1, general);
        const double value = operand.Value(TSortOperand::vkNumber, u"\u0001", String(), ok, empty);
        ASSERT_TRUE(ok) << where;
        EXPECT_EQ(std::bit_cast<uint64_t>(read->Value), std::bit_cast<uint64_t>(value)) << where;
      }
    }
  }
}

// Numbers, stored or given by a display handler, with check boxes among them (checked or not; the
// first row's, one after many rows, several): the automatic style guesses each pair by its first
// cell, so a check box and a number compare otherwise in one order than in the other. The keys give
// the rows, comparisons and swaps that the per-pair comparison gives, both ways.
TEST_F(Sort, CheckBoxesAmongNumbersSortByKeysAsThePairComparisonDoes) {
  constexpr Integer rows = 2500;
  struct TCase {
    const char* Name;
    bool Handler;
    std::vector<Integer> Boxes;   // the rows (from 0) whose number cell gets a check box
  };
  const TCase cases[] = {
      {"stored, one after many rows", false, {1900}},
      {"stored, the first row and more", false, {0, 700, 701, 2400}},
      {"handler, one after many rows", true, {1900}},
      {"handler, the first row", true, {0}},
      {"handler, several", true, {3, 40, 1200, 1201, 2499}},
  };
  const auto detach = ScopeExit([&] { G->OnGetDisplText = nullptr; });
  G->SetColCount(3);
  S()->SetAutoFormat(true);
  std::mt19937 rng(20261220);
  std::vector<std::array<String, 2>> shown(static_cast<std::size_t>(rows));
  for (Integer i = 0; i < rows; ++i)
    shown[static_cast<std::size_t>(i)] = {
        IntToStr(static_cast<Integer>(rng() % 50)) + u"." + IntToStr(static_cast<Integer>(rng() % 10)),
        String(1, static_cast<Char>(u'a' + rng() % 4))};
  for (const TCase& c : cases) {
    G->OnGetDisplText = nullptr;
    if (c.Handler)
      G->OnGetDisplText = [&](TObject*, Integer ACol, Integer ARow, String& Value) {
        if (ACol < 1 || ARow < 1 || !Value.empty()) return;
        Value = shown[static_cast<std::size_t>(StrToInt(G->GetCells(0, ARow)))][static_cast<std::size_t>(ACol - 1)];
      };
    for (const bool checked : {false, true})
      for (const TSortDirection dir : {sdAscending, sdDescending}) {
        const auto sorted = [&](bool Pairs) {
          G->SetRowCount(rows + 1);
          for (Integer r = 1; r <= rows; ++r) {
            const auto& row = shown[static_cast<std::size_t>(r - 1)];
            G->SetCells(0, r, IntToStr(r - 1));
            G->SetCells(1, r, c.Handler ? String() : row[0]);
            G->SetCells(2, r, c.Handler ? String() : row[1]);
          }
          for (const Integer box : c.Boxes) G->AddCheckBox(1, box + 1, checked, false);
          const TSortResult result = SortedBy(1, dir, Pairs);
          for (Integer r = 1; r <= rows; ++r) G->RemoveCheckBox(1, r);
          return result;
        };
        const TSortResult keys = sorted(false);
        ExpectSameSort(keys, sorted(true),
                       std::string(c.Name) + (checked ? ", checked" : ", unchecked") +
                           (dir == sdAscending ? ", up" : ", down"));
      }
  }
}

// A column of few whole numbers (so that its first rows tie often and the next column's keys are
// read with it) sorted by it, ties going on to a column of numbers and then to words: the rows stand
// as a plain model's stable sort puts them, each way, whether the first column's values all fit 32
// bits (dates do) or one does not (a fraction, a value past the int32 range) or blanks rank apart.
TEST_F(Sort, AColumnOfFewWholeNumbersAndItsTieColumnSortAsAStableModel) {
  TFormatScope locale(SettingsOf(US));
  constexpr Integer rows = 6000;
  struct TCase {
    const char* Name;
    std::vector<String> Extremes;   // values a few rows of the first column take
    bool IgnoreBlanks;
  };
  const TCase cases[] = {
      {"small values", {}, false},
      {"the int32 range's ends and minus zero", {u"-2147483648", u"2147483647", u"-0", u"0"}, false},
      {"one value past the int32 range", {u"2147483648"}, false},
      {"one value below it", {u"-2147483649"}, false},
      {"one fraction", {u"0.5"}, false},
      {"blanks ranked apart", {u""}, true},
  };
  const auto detach = ScopeExit([&] { S()->SetIgnoreBlanks(false); });
  G->SetColCount(4);
  for (const TCase& c : cases) {
    std::mt19937 rng(20261219);
    std::vector<std::array<String, 3>> texts(static_cast<std::size_t>(rows));
    for (auto& row : texts) {
      const std::size_t pick = rng() % 40;
      row[0] = pick < c.Extremes.size() ? c.Extremes[pick] : IntToStr(static_cast<Integer>(rng() % 61) - 30);
      row[1] = IntToStr(static_cast<Integer>(rng() % 7) - 3) + (rng() % 2 ? u".5" : u"");
      row[2] = String(1, static_cast<Char>(u'a' + rng() % 3));
    }
    S()->SetIgnoreBlanks(c.IgnoreBlanks);
    const auto number = [](const String& T) { return T.empty() ? 0.0 : std::stod(UTF8Encode(T)); };
    for (const TSortDirection dir : {sdAscending, sdDescending}) {
      G->SetRowCount(rows + 1);
      for (Integer r = 1; r <= rows; ++r) {
        const auto& row = texts[static_cast<std::size_t>(r - 1)];
        G->SetCells(0, r, IntToStr(r - 1));
        for (Integer col = 1; col <= 3; ++col) G->SetCells(col, r, row[static_cast<std::size_t>(col - 1)]);
      }
      std::vector<Integer> model(static_cast<std::size_t>(rows));
      std::iota(model.begin(), model.end(), 0);
      const bool blanksFirst = S()->GetBlankPos() == blFirst;
      std::stable_sort(model.begin(), model.end(), [&](Integer A, Integer B) {
        const auto& a = texts[static_cast<std::size_t>(A)];
        const auto& b = texts[static_cast<std::size_t>(B)];
        if (c.IgnoreBlanks && a[0].empty() != b[0].empty()) return a[0].empty() == blanksFirst;
        const auto key = [&](const std::array<String, 3>& Row) {
          return std::make_tuple(number(Row[0]), number(Row[1]), Row[2]);
        };
        return dir == sdAscending ? key(a) < key(b) : key(b) < key(a);
      });
      std::vector<String> expected;
      for (const Integer id : model) expected.push_back(IntToStr(id));
      EXPECT_EQ(SortedBy(1, dir, false).Ids, expected) << c.Name << (dir == sdAscending ? ", up" : ", down");
    }
  }
}

// A column of few distinct texts (blanks, texts alike but for case or past their first four
// characters, letters beyond ASCII) over more rows than the sort judges the ties by, its ties
// decided by a column of numbers or of few words, then by words each its own; and both columns
// turning to more distinct texts than the keys look up once the ties were judged: by one column and by the sort list (descending entries), each
// way, case-blind or not, blanks in their place or not. The rows stand as a stable sort of the
// texts puts them, and the keys give the rows, comparisons and swaps of the per-pair comparison.
// The plain model's order of two texts under the sort's settings: ordinal (a-z upper-cased when
// case-blind); with IgnoreBlanks an empty text first or last whatever the direction.
static Integer ModelTextOrder(String A, String B, TSortSettings* Settings, bool Descending) {
  if (Settings->GetIgnoreBlanks() && A.empty() != B.empty())
    return (A.empty() == (Settings->GetBlankPos() == blFirst)) ? -1 : 1;
  if (Settings->GetIgnoreCase())
    for (String* t : {&A, &B})
      for (Char& c : *t)
        if (c >= u'a' && c <= u'z') c = static_cast<Char>(c - 32);
  const Integer r = A < B ? -1 : A > B ? 1 : 0;
  return Descending ? -r : r;
}

TEST_F(Sort, AColumnOfFewDistinctTextsSortsAsAStableSortOfItsTexts) {
  TFormatScope locale(SettingsOf(US));
  // Rows past the ties judged, and for the growing columns enough past Grows to pass the texts
  // looked up.
  constexpr Integer Judged = 5000, Grows = 4100, GrowingRows = 8300;
  const std::vector<String> pool = {u"",      u"abcdef", u"abcdeg", u"abcd", u"abc", u"ABCDEF",
                                    u"Zeta",  u"zeta",   u"über",   u"Über", u"a b", u"abcd ",
                                    u"Mango", u"mango",  u"z",      u"Z"};
  enum TTie { tiNumbers, tiFewWords, tiGrowingWords };
  std::mt19937 rng(20261217);
  // Columns: 0 the id, 1 the few texts, 2 the tie column, 3 words each its own.
  std::vector<std::array<String, 4>> texts(static_cast<std::size_t>(GrowingRows));
  std::vector<double> numbers(static_cast<std::size_t>(GrowingRows));
  for (Integer i = 0; i < GrowingRows; ++i) {
    numbers[static_cast<std::size_t>(i)] =
        static_cast<double>(static_cast<Integer>(rng() % 30) - 15) / 4;
    String own;
    for (unsigned v = rng(), n = 0; n < 6; ++n, v /= 7)
      own.push_back(static_cast<Char>(u'a' + v % 7));
    texts[static_cast<std::size_t>(i)] = {IntToStr(i), pool[rng() % pool.size()], String(),
                                          own + IntToStr(i)};
  }
  const auto tieText = [&](TTie Tie, Integer Id) -> String {
    switch (Tie) {
      case tiNumbers: return FloatToStr(numbers[static_cast<std::size_t>(Id)]);
      case tiFewWords: return pool[static_cast<std::size_t>(Id * 7 % 5)];
      default: return Id < Grows ? pool[static_cast<std::size_t>(Id % 3)] : u"w" + IntToStr(Id);
    }
  };
  const auto firstText = [&](TTie Tie, Integer Id) -> String {
    if (Tie == tiGrowingWords && Id >= Grows) return u"v" + IntToStr(Id);
    return texts[static_cast<std::size_t>(Id)][1];
  };
  G->SetColCount(4);
  const auto reset = ScopeExit([&] {
    S()->SetIgnoreCase(false);
    S()->SetIgnoreBlanks(false);
    S()->SetBlankPos(blFirst);
    S()->SetIndexShow(false);
    G->GetSortIndexes()->Clear();
  });
  // The plain order of column C's texts: ordinal (upper-cased a-z when case-blind), numbers by
  // value; with IgnoreBlanks an empty text first or last whatever the direction.
  const auto compare = [&](TTie Tie, Integer C, Integer A, Integer B, bool Descending) {
    const auto& ra = texts[static_cast<std::size_t>(A)];
    const auto& rb = texts[static_cast<std::size_t>(B)];
    if (C == 2 && Tie == tiNumbers) {
      const double x = numbers[static_cast<std::size_t>(A)],
                   y = numbers[static_cast<std::size_t>(B)];
      const Integer r = x < y ? -1 : x > y ? 1 : 0;
      return Descending ? -r : r;
    }
    String a = C == 2   ? tieText(Tie, A)
               : C == 1 ? firstText(Tie, A)
                        : ra[static_cast<std::size_t>(C)];
    String b = C == 2   ? tieText(Tie, B)
               : C == 1 ? firstText(Tie, B)
                        : rb[static_cast<std::size_t>(C)];
    return ModelTextOrder(a, b, S(), Descending);
  };
  struct TSettings {
    bool CaseBlind;
    bool IgnoreBlanks;
    TSortBlankPosition Blanks;
    const char* Name;
  };
  const TSettings settings[] = {{false, false, blFirst, ""},
                                {true, false, blFirst, ", case-blind"},
                                {false, true, blFirst, ", blanks first"},
                                {true, true, blLast, ", case-blind, blanks last"}};
  for (const TTie tie : {tiNumbers, tiFewWords, tiGrowingWords}) {
    const Integer rows = tie == tiGrowingWords ? GrowingRows : Judged;
    for (const TSettings& set : settings) {
      S()->SetIgnoreCase(set.CaseBlind);
      S()->SetIgnoreBlanks(set.IgnoreBlanks);
      S()->SetBlankPos(set.Blanks);
      for (const bool indexed : {false, true}) {
        for (const TSortDirection dir : {sdAscending, sdDescending}) {
          const std::string where = std::string(tie == tiNumbers    ? "numbers"
                                                : tie == tiFewWords ? "few words"
                                                                    : "growing") +
                                    set.Name + (indexed ? ", sort list" : "") +
                                    (dir == sdAscending ? ", up" : ", down");
          // The sort list: column 1 each way, the tie column the other way, then column 3 up.
          const bool down = dir == sdDescending;
          const auto sorted = [&](bool Pairs) {
            G->SetRowCount(rows + 1);
            for (Integer r = 1; r <= rows; ++r) {
              G->SetCells(0, r, IntToStr(r - 1));
              G->SetCells(1, r, firstText(tie, r - 1));
              G->SetCells(2, r, tieText(tie, r - 1));
              G->SetCells(3, r, texts[static_cast<std::size_t>(r - 1)][3]);
            }
            if (!indexed) return SortedBy(1, dir, Pairs);
            TSortIndexList* list = G->GetSortIndexes();
            list->Clear();
            list->AddIndex(1, !down);
            list->AddIndex(2, down);
            list->AddIndex(3, true);
            ForcePairs(Pairs);
            G->SetCompares(0);
            G->SetSwaps(0);
            G->QSortIndexed();
            ForcePairs(false);
            return TSortResult{Column(0), G->GetCompares(), G->GetSwaps()};
          };
          const TSortResult keys = sorted(false);
          ExpectSameSort(keys, sorted(true), where);
          std::vector<Integer> ids(static_cast<std::size_t>(rows));
          std::iota(ids.begin(), ids.end(), 0);
          std::stable_sort(ids.begin(), ids.end(), [&](Integer A, Integer B) {
            for (Integer c = 1; c < 4; ++c) {
              const bool descending = indexed ? (c == 1 ? down : c == 2 ? !down : false) : down;
              if (const Integer r = compare(tie, c, A, B, descending); r != 0) return r < 0;
            }
            return false;
          });
          std::vector<String> expected;
          for (const Integer id : ids) expected.push_back(IntToStr(id));
          EXPECT_EQ(keys.Ids, expected) << where;
        }
      }
    }
  }
}

// Columns of a few thousand distinct texts (more than the keys look up at first; a few of them on
// most rows, blanks, texts alike but for case, past their first four characters or beyond ASCII),
// one whose texts turn all distinct after a few thousand rows, numbers, and words each its own,
// over enough rows that the sort's buffers are mapped and given back while it goes on. Sorted by
// each of the first three columns (ties going on to the columns to the right) and by the sort list,
// each way, case-blind or not, blanks in their place or not: the rows stand as a stable sort of the
// texts puts them.
TEST_F(Sort, ColumnsOfAFewThousandDistinctTextsSortAsAStableSortOfTheirTexts) {
  TFormatScope locale(SettingsOf(US));
  constexpr Integer Rows = 120000, Distinct = 6000, TurnsDistinct = 3000;
  std::mt19937 rng(20261218);
  std::vector<String> pool(static_cast<std::size_t>(Distinct));
  const Char* const stems[] = {u"abcd", u"ABCD", u"abc", u"über", u"Über", u"zeta", u"Zeta", u"a b"};
  for (std::size_t i = 0; i < pool.size(); ++i)
    pool[i] = i == 0 ? String()
                     : String(stems[i % 8]) + (i % 5 == 0 ? String() : IntToStr(static_cast<Integer>(i / 8)));
  // Half of the rows draw from the first 40 texts, the others from all of them.
  const auto draw = [&] { return pool[rng() % 2 ? rng() % 40 : rng() % pool.size()]; };
  // Columns: 0 the id, 1 and 2 a few thousand texts, 3 texts that turn distinct, 4 numbers, 5 words
  // each its own.
  constexpr Integer Cols = 6;
  std::vector<std::array<String, Cols>> texts(static_cast<std::size_t>(Rows));
  for (Integer i = 0; i < Rows; ++i) {
    const String turning =
        i < TurnsDistinct ? pool[rng() % 20] : u"t" + IntToStr(static_cast<Integer>(rng() % 1000000));
    texts[static_cast<std::size_t>(i)] = {IntToStr(i), draw(), draw(), turning,
                                          IntToStr(static_cast<Integer>(rng() % 200) - 100), u"w" + IntToStr(i)};
  }
  G->SetColCount(Cols);
  const auto reset = ScopeExit([&] {
    S()->SetIgnoreCase(false);
    S()->SetIgnoreBlanks(false);
    S()->SetBlankPos(blFirst);
    G->GetSortIndexes()->Clear();
  });
  // The plain order of column C's texts: ordinal (upper-cased a-z when case-blind), numbers by
  // value; with IgnoreBlanks an empty text first or last whatever the direction.
  const auto compare = [&](Integer C, Integer A, Integer B, bool Descending) {
    const String& a = texts[static_cast<std::size_t>(A)][static_cast<std::size_t>(C)];
    const String& b = texts[static_cast<std::size_t>(B)][static_cast<std::size_t>(C)];
    if (C != 4) return ModelTextOrder(a, b, S(), Descending);
    const Integer x = StrToInt(a), y = StrToInt(b);
    const Integer r = x < y ? -1 : x > y ? 1 : 0;
    return Descending ? -r : r;
  };
  G->SetRowCount(Rows + 1);
  const auto fill = [&] {
    for (Integer r = 1; r <= Rows; ++r)
      for (Integer c = 0; c < Cols; ++c)
        G->SetCells(c, r, texts[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c)]);
  };
  struct TSettings {
    bool CaseBlind;
    bool IgnoreBlanks;
    TSortBlankPosition Blanks;
    const char* Name;
  };
  const TSettings settings[] = {{false, false, blFirst, ""}, {true, true, blLast, ", case-blind, blanks last"}};
  for (const TSettings& set : settings) {
    S()->SetIgnoreCase(set.CaseBlind);
    S()->SetIgnoreBlanks(set.IgnoreBlanks);
    S()->SetBlankPos(set.Blanks);
    // -1: the sort list, column 1 each way, column 2 the other way, then column 3 up.
    for (const Integer col : {1, 2, 3, -1}) {
      for (const TSortDirection dir : {sdAscending, sdDescending}) {
        const bool down = dir == sdDescending;
        const std::string where = "column " + std::to_string(col) + set.Name + (down ? ", down" : ", up");
        fill();
        if (col >= 0) {
          G->Sort(col, dir);
        } else {
          TSortIndexList* list = G->GetSortIndexes();
          list->Clear();
          list->AddIndex(1, !down);
          list->AddIndex(2, down);
          list->AddIndex(3, true);
          G->QSortIndexed();
        }
        std::vector<Integer> ids(static_cast<std::size_t>(Rows));
        std::iota(ids.begin(), ids.end(), 0);
        std::stable_sort(ids.begin(), ids.end(), [&](Integer A, Integer B) {
          if (col < 0) {
            for (Integer c = 1; c < 4; ++c)
              if (const Integer r = compare(c, A, B, c == 1 ? down : c == 2 ? !down : false); r != 0) return r < 0;
            return false;
          }
          for (Integer c = col; c < Cols; ++c)
            if (const Integer r = compare(c, A, B, down); r != 0) return r < 0;
          return false;
        });
        std::vector<String> expected;
        expected.reserve(ids.size());
        for (const Integer id : ids) expected.push_back(IntToStr(id));
        EXPECT_EQ(Column(0), expected) << where;
      }
    }
  }
}

// Rows that stand partly or wholly in order already (runs the merge takes whole) sort as a stable
// sort of the same keys does, both ways, over sizes around the merged runs' widths.
TEST_F(Sort, RowsAlreadyPartlyInOrderSortStably) {
  S()->SetFull(false);
  S()->SetAutoFormat(false);
  S()->SetDefaultFormat(ssAlphabetic);
  struct TStart {
    const char* Name;
    Integer (*Key)(Integer Row, Integer Rows);
  };
  const TStart starts[] = {
      {"in order", [](Integer R, Integer) { return R; }},
      {"in order with ties", [](Integer R, Integer) { return R / 5; }},
      {"reversed", [](Integer R, Integer N) { return N - R; }},
      {"two ordered halves", [](Integer R, Integer N) { return R < N / 2 ? 2 * R : 2 * (R - N / 2) + 1; }},
      {"one row out of place at the end", [](Integer R, Integer N) { return R == N - 1 ? -1 : R; }},
      {"every 17th row out of place", [](Integer R, Integer) { return R % 17 == 0 ? 1000 - R : R; }},
      {"all equal", [](Integer, Integer) { return 7; }},
  };
  for (const Integer rows : {15, 16, 17, 33, 64, 200}) {
    for (const TStart& start : starts) {
      for (const TSortDirection dir : {sdAscending, sdDescending}) {
        std::vector<std::vector<String>> data;
        std::vector<Integer> keys;
        for (Integer r = 0; r < rows; ++r) {
          keys.push_back(start.Key(r, rows));
          const String key = IntToStr(keys.back() + 5000);   // one width: the texts order as the numbers
          data.push_back({IntToStr(r), key});
        }
        Fill(data);
        G->Sort(1, dir);
        std::vector<Integer> expected(static_cast<std::size_t>(rows));
        for (Integer r = 0; r < rows; ++r) expected[static_cast<std::size_t>(r)] = r;
        std::stable_sort(expected.begin(), expected.end(), [&](Integer A, Integer B) {
          const Integer a = keys[static_cast<std::size_t>(A)], b = keys[static_cast<std::size_t>(B)];
          return dir == sdAscending ? a < b : a > b;
        });
        std::vector<String> ids;
        for (const Integer r : expected) ids.push_back(IntToStr(r));
        EXPECT_EQ(Column(0), ids) << start.Name << ", " << rows << " rows, "
                                  << (dir == sdAscending ? "ascending" : "descending");
      }
    }
  }
}

TEST_F(Sort, SortingByOneColumnAndThenAnotherOrdersByBoth) {
  S()->SetFull(false);
  Fill({{u"b", u"2"}, {u"a", u"1"}, {u"b", u"1"}, {u"a", u"2"}, {u"c", u"1"}});
  G->Sort(1, sdAscending);
  G->Sort(0, sdAscending);
  EXPECT_EQ(Column(0), (std::vector<String>{u"a", u"a", u"b", u"b", u"c"}));
  EXPECT_EQ(Column(1), (std::vector<String>{u"1", u"2", u"1", u"2", u"1"}));
  G->Sort(0, sdDescending);
  EXPECT_EQ(Column(1), (std::vector<String>{u"1", u"1", u"2", u"1", u"2"}));
}

TEST_F(Sort, GroupSortsSortTheChildrenOfExpandedNodesOnly) {
  // Row 1 a node over 2..4, row 5 a contracted node over 6..7, rows 8 and 9 outside nodes.
  Fill({{u"n1"}, {u"c"}, {u"a"}, {u"b"}, {u"n2"}, {u"z"}, {u"y"}, {u"q"}, {u"p"}});
  G->AddNode(1, 4);
  G->AddNode(5, 3);
  G->ContractNode(5);
  S()->SetColumn(0);
  G->QSortGroup();
  EXPECT_EQ(Column(0), (std::vector<String>{u"n1", u"a", u"b", u"c", u"n2", u"q", u"p"}));
  G->ExpandNode(5);
  EXPECT_EQ(G->GetCells(0, 6), u"z");
  EXPECT_EQ(G->GetCells(0, 7), u"y");
  G->QUnSort();   // nothing with nodes
  EXPECT_EQ(G->GetCells(0, 2), u"a");
}

TEST_F(Sort, UnsortAfterRowsWereAddedRestoresTheOrderSinceThen) {
  Fill({{u"b"}, {u"a"}});
  G->Sort(0, sdAscending);
  G->SetRowCount(4);
  G->SetCells(0, 3, u"0");
  G->Sort(0, sdDescending);
  G->QUnSort();
  EXPECT_EQ(Column(0), (std::vector<String>{u"a", u"b", u"0"}));
}

TEST_F(Sort, AHeaderClickThroughTheMessageQueueSortsAndShowsTheSortedGrid) {
  G->SetBounds(0, 0, 400, 250);
  G->SetDefaultColWidth(90);
  G->SetDefaultRowHeight(22);
  Fill({{u"3", u"Chur", u"12.5"}, {u"1", u"Bern", u"7"}, {u"4", u"Zug", u"100"}, {u"2", u"Aarau", u"0.5"},
        {u"5", u"Genf", u"33"}});
  G->SetCells(0, 0, u"Nr");
  G->SetCells(1, 0, u"Ort");
  G->SetCells(2, 0, u"Betrag");
  S()->SetShow(true);
  Integer clicked = -1;
  G->OnClickSort = [&](TObject*, Integer ACol) { clicked = ACol; };
  ShowGrid();
  // The middle of the "Betrag" header, away from its borders.
  const TRect header = G->CellRect(2, 0);
  ClickAt(G, (header.left + header.right) / 2, (header.top + header.bottom) / 2);
  EXPECT_EQ(clicked, 2);
  EXPECT_EQ(S()->GetColumn(), 2);
  EXPECT_EQ(Column(2), (std::vector<String>{u"0.5", u"7", u"12.5", u"33", u"100"}));
  EXPECT_EQ(Column(1), (std::vector<String>{u"Aarau", u"Bern", u"Chur", u"Genf", u"Zug"}));
  ExpectWindowMatchesGolden(Form->GetHandle(), std::string(ZELK_TEST_DATA) + "/sort/sorted-by-amount.png",
                            "sort-sorted-by-amount.png");
  // The second click sorts the other way.
  ClickAt(G, (header.left + header.right) / 2, (header.top + header.bottom) / 2);
  EXPECT_EQ(Column(2), (std::vector<String>{u"100", u"33", u"12.5", u"7", u"0.5"}));
}

// ---------------------------------------------------------------------------------------------
// The automatic style on the columns a user writes
// ---------------------------------------------------------------------------------------------
// What a user's cell holds, read by plain patterns of the layouts below: its kind, in the order the
// kinds sort (blank, number, date, time, text), and its value (a date as yyyymmdd, a time in
// seconds) or, for a text, the text itself.
struct TUserCell {
  int Kind;
  double Value;
  String Text;
};

TUserCell UserCell(const String& Text, TLocale Locale) {
  const std::string t = UTF8Encode(Text);
  const bool german = Locale != US;
  const char thousand = german ? '.' : ',', decimal = german ? ',' : '.';
  const std::string sep = german ? "\\." : "/";
  std::smatch m;
  if (t.empty()) return {0, 0, Text};
  const std::string th = german ? "\\." : ",", de = german ? "," : "\\.";
  if (std::regex_match(t, std::regex("-?([0-9]{1,3}(" + th + "[0-9]{3})+|[0-9]+)(" + de + "[0-9]*)?"))) {
    std::string plain;
    for (const char c : t)
      if (c != thousand) plain.push_back(c == decimal ? '.' : c);
    return {1, std::stod(plain), Text};
  }
  if (std::regex_match(t, m, std::regex("([0-9]{1,2})" + sep + "([0-9]{1,2})" + sep + "([0-9]{4})"))) {
    const int first = std::stoi(m[1]), second = std::stoi(m[2]), year = std::stoi(m[3]);
    const int month = german ? second : first, day = german ? first : second;
    return {2, year * 10000.0 + month * 100 + day, Text};
  }
  if (std::regex_match(t, m, std::regex("([0-9]{1,2}):([0-9]{2})(:([0-9]{2}))?")))
    return {3, std::stoi(m[1]) * 3600.0 + std::stoi(m[2]) * 60 + (m[4].matched ? std::stoi(m[4]) : 0), Text};
  return {4, 0, Text};
}

bool UserCellBefore(const TUserCell& A, const TUserCell& B) {
  if (A.Kind != B.Kind) return A.Kind < B.Kind;
  return A.Kind == 4 ? A.Text < B.Text : A.Value < B.Value;
}

// A column as a user writes it: Make gives a row's text (some rows left empty).
struct TUserColumn {
  const char* Name;
  TLocale Locale;
  std::function<String(std::mt19937&)> Make;
};

// A number of Digits with thousand separators, a fraction of two digits and a sign now and then.
String GroupedAmount(std::mt19937& Rng, Char Thousand, Char Decimal) {
  String digits = IntToStr(static_cast<Integer>(Rng() % 9 + 1));
  for (int k = 0, n = static_cast<int>(Rng() % 9); k < n; ++k) digits.push_back(static_cast<Char>(u'0' + Rng() % 10));
  String text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text.push_back(Thousand);
    text.push_back(digits[i]);
  }
  text += String(1, Decimal) + IntToStr(static_cast<Integer>(Rng() % 90 + 10));
  return Rng() % 4 == 0 ? u"-" + text : text;
}

String TwoDigits(unsigned V) { return (V < 10 ? u"0" : u"") + IntToStr(static_cast<Integer>(V)); }

// The columns of amounts, dates, times and mixed cells of users' files, each with blanks, sorted by
// a click on their header with the grid's defaults and then by a second click the other way: the
// rows stand as a plain stable sort of the cells' values puts them (the kinds apart in the order
// blank, number, date, time, text), each way. Amounts with thousands separators sort by value, dates
// in the grid's date format by the day they name whatever their digit counts.
TEST_F(Sort, AHeaderClickSortsTheColumnsAUserWritesAsAStableSortOfTheirValues) {
  const auto pick = [](std::mt19937& Rng, std::initializer_list<const char16_t*> Texts) {
    return String(Texts.begin()[Rng() % Texts.size()]);
  };
  const auto day = [](std::mt19937& Rng, bool Padded, bool MonthFirst, Char Separator) {
    const unsigned d = 1 + Rng() % 28, m = 1 + Rng() % 12, y = 1950 + Rng() % 5;
    const auto part = [&](unsigned V) { return Padded ? TwoDigits(V) : IntToStr(static_cast<Integer>(V)); };
    const String sep(1, Separator);
    return (MonthFirst ? part(m) + sep + part(d) : part(d) + sep + part(m)) + sep + IntToStr(static_cast<Integer>(y));
  };
  const TUserColumn columns[] = {
      {"amounts with separators", US, [](std::mt19937& R) { return GroupedAmount(R, u',', u'.'); }},
      {"the finding's amounts", US,
       [&](std::mt19937& R) {
         return pick(R, {u"3,189,530.27", u"1,018,397.21", u"999.00", u"12,000.00", u"5.00", u"761,499.41", u"-1,234.5"});
       }},
      {"amounts without separators", US,
       [](std::mt19937& R) {
         return IntToStr(static_cast<Integer>(R() % 2000000) - 1000000) + u"." + IntToStr(static_cast<Integer>(R() % 90 + 10));
       }},
      {"amounts, decimal comma", DE, [](std::mt19937& R) { return GroupedAmount(R, u'.', u','); }},
      {"dates M/d/yyyy", US, [&](std::mt19937& R) { return day(R, R() % 2 == 0, true, u'/'); }},
      {"dates d.M.yyyy", DE, [&](std::mt19937& R) { return day(R, R() % 2 == 0, false, u'.'); }},
      {"ISO dates", US,
       [](std::mt19937& R) {
         return IntToStr(static_cast<Integer>(1950 + R() % 5)) + u"-" + TwoDigits(1 + R() % 12) + u"-" + TwoDigits(1 + R() % 28);
       }},
      {"times", US,
       [](std::mt19937& R) {
         const String hm = IntToStr(static_cast<Integer>(R() % 24)) + u":" + TwoDigits(R() % 60);
         return R() % 3 == 0 ? hm + u":" + TwoDigits(R() % 60) : hm;
       }},
      {"mixed", US,
       [&](std::mt19937& R) {
         switch (R() % 5) {
           case 0: return GroupedAmount(R, u',', u'.');
           case 1: return day(R, R() % 2 == 0, true, u'/');
           case 2: return IntToStr(static_cast<Integer>(R() % 24)) + u":" + TwoDigits(R() % 60);
           case 3: return pick(R, {u"n/a", u"Zug", u"apple", u"12 kg", u"1,23", u"1/2"});
           default: return IntToStr(static_cast<Integer>(R() % 100));
         }
       }},
  };
  G->SetBounds(0, 0, 400, 250);
  G->SetColCount(2);
  S()->SetShow(true);
  ShowGrid();
  constexpr Integer rows = 80;
  unsigned seed = 1;
  for (const TUserColumn& column : columns) {
    TFormatScope locale(SettingsOf(column.Locale));
    std::mt19937 rng(seed++);
    // The ids stand left of the column: nothing to its right decides a tie.
    std::vector<std::vector<String>> data;
    for (Integer i = 0; i < rows; ++i) data.push_back({IntToStr(i), rng() % 8 == 0 ? String() : column.Make(rng)});
    Fill(data);
    S()->SetColumn(-1);
    std::vector<std::size_t> order(data.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::vector<TUserCell> cells;
    for (const auto& row : data) cells.push_back(UserCell(row[1], column.Locale));
    const TRect header = G->CellRect(1, 0);
    for (const TSortDirection dir : {sdAscending, sdDescending}) {
      ClickAt(G, (header.left + header.right) / 2, (header.top + header.bottom) / 2);
      ASSERT_EQ(S()->GetColumn(), 1) << column.Name;
      ASSERT_EQ(S()->GetDirection(), dir) << column.Name;
      std::vector<std::size_t> expected = order;
      std::stable_sort(expected.begin(), expected.end(), [&](std::size_t A, std::size_t B) {
        return dir == sdAscending ? UserCellBefore(cells[A], cells[B]) : UserCellBefore(cells[B], cells[A]);
      });
      std::vector<String> ids;
      for (const std::size_t k : expected) ids.push_back(IntToStr(static_cast<Integer>(k)));
      EXPECT_EQ(Column(0), ids) << column.Name << (dir == sdAscending ? ", up" : ", down");
    }
  }
}

// A user's file as the sort page opens it (an id, a name, an amount with thousands separators, a
// month-first date; some names, amounts and dates empty, names repeated), its Name header clicked
// twice with the grid's defaults: each way the rows stand as a stable sort of the file's rows by
// name, a tie going on to the amount and then the date (the columns to the right), rows alike in
// all three in the file's order. Rows of an empty name are such ties.
TEST_F(Sort, AHeaderClickOnAUsersFileKeepsTheFilesOrderAmongRowsThatTie) {
  TFormatScope locale(SettingsOf(US));
  std::mt19937 rng(20261218);
  std::vector<std::vector<String>> data;
  const char16_t* names[] = {u"", u"Anna Berger", u"Bruno Huber", u"Clara Keller"};
  const char16_t* amounts[] = {u"", u"3,189,530.27", u"-1,018,397.21", u"999.00", u"12,000.00", u"5.00"};
  const char16_t* dates[] = {u"", u"1/1/1950", u"1/2/1950", u"12/31/1949", u"10/3/1950"};
  for (Integer i = 0; i < 400; ++i)
    data.push_back({IntToStr(i), names[rng() % 4], amounts[rng() % 6], dates[rng() % 5]});
  G->SetBounds(0, 0, 400, 250);
  G->SetColCount(4);
  Fill(data);
  S()->SetShow(true);
  ShowGrid();
  std::vector<std::array<TUserCell, 3>> cells;
  for (const auto& row : data) cells.push_back({UserCell(row[1], US), UserCell(row[2], US), UserCell(row[3], US)});
  const auto lineBefore = [&](std::size_t A, std::size_t B) {
    for (std::size_t c = 0; c < 3; ++c) {
      if (UserCellBefore(cells[A][c], cells[B][c])) return true;
      if (UserCellBefore(cells[B][c], cells[A][c])) return false;
    }
    return false;
  };
  const TRect header = G->CellRect(1, 0);
  for (const TSortDirection dir : {sdAscending, sdDescending}) {
    ClickAt(G, (header.left + header.right) / 2, (header.top + header.bottom) / 2);
    ASSERT_EQ(S()->GetDirection(), dir);
    std::vector<std::size_t> expected(data.size());
    std::iota(expected.begin(), expected.end(), std::size_t(0));
    std::stable_sort(expected.begin(), expected.end(),
                     [&](std::size_t A, std::size_t B) { return dir == sdAscending ? lineBefore(A, B) : lineBefore(B, A); });
    std::vector<String> ids;
    for (const std::size_t k : expected) ids.push_back(IntToStr(static_cast<Integer>(k)));
    EXPECT_EQ(Column(0), ids) << (dir == sdAscending ? "up" : "down");
  }
}

}  // namespace sort_test

// The sort's buffers of 1 to 12 MB made, written and given back in a random order while a sort goes
// on, over several sorts: every buffer still holds what was written to it, so no block is handed
// to two buffers or cut short.
TEST(SortBuffers, BuffersMadeInBlocksGivenBackHoldWhatWasWrittenToThem) {
  using TBuffer = neogridsort::TSortVector<uint32_t>;
  std::mt19937 rng(20261219);
  for (int sort = 0; sort < 4; ++sort) {
    const neogridsort::TBlockReuse reuse;
    std::vector<std::pair<TBuffer, uint32_t>> live;   // each buffer and the value written to it
    for (int step = 0; step < 40; ++step) {
      if (!live.empty() && rng() % 3 == 0) {
        live.erase(live.begin() + static_cast<std::ptrdiff_t>(rng() % live.size()));
        continue;
      }
      const std::size_t count = ((std::size_t(1) << 20) + rng() % (std::size_t(11) << 20)) / sizeof(uint32_t);
      const uint32_t value = rng();
      live.emplace_back(TBuffer(count, value), value);
    }
    for (const auto& [buffer, value] : live)
      EXPECT_EQ(std::count(buffer.begin(), buffer.end(), value), static_cast<std::ptrdiff_t>(buffer.size()))
          << "sort " << sort;
  }
}

// The region the block pool made ahead, taken by a sort's first big buffers twice a sort (the second
// time for a buffer of half a region or more), the pool making its next one each time: every sort
// after the pool grew past its first region finds them, with no pool growth between. The buffers of 1 to 12 MB, and some larger than a region (made with
// the largest block kept moved onto their start), made from them and from blocks given back, in a
// random order, each hold what was written to them (no piece handed to two buffers or cut short);
// no region is taken when no sort goes on.
TEST(SortBuffers, EachSortTakesARegionMadeAheadAndItsBuffersHoldWhatWasWrittenToThem) {
  using TBuffer = neogridsort::TSortVector<uint32_t>;
  std::vector<void*> pooled;  // the pool made to take a region past its first
  for (std::size_t made = 0; made < pooledblocks::RegionBytes * 2 + pooledblocks::RegionBytes / 2;
       made += 4000)
    pooled.push_back(pooledblocks::Allocate(4000));
  const std::size_t half = pooledblocks::RegionBytes / 2;
  EXPECT_FALSE(neogridsort::TBlockReuse::KeepPoolRegion(half));
  std::mt19937 rng(20261217);
  for (int sort = 0; sort < 4; ++sort) {
    const neogridsort::TBlockReuse reuse;
    EXPECT_TRUE(neogridsort::TBlockReuse::KeepPoolRegion(hugepages::PageBytes)) << "sort " << sort;
    EXPECT_FALSE(neogridsort::TBlockReuse::KeepPoolRegion(half - hugepages::PageBytes)) << "sort " << sort;
    EXPECT_TRUE(neogridsort::TBlockReuse::KeepPoolRegion(half)) << "sort " << sort;
    EXPECT_FALSE(neogridsort::TBlockReuse::KeepPoolRegion(half)) << "sort " << sort;
    std::vector<std::pair<TBuffer, uint32_t>> live;  // each buffer and the value written to it
    for (int step = 0; step < 24; ++step) {
      if (!live.empty() && rng() % 4 == 0) {
        live.erase(live.begin() + static_cast<std::ptrdiff_t>(rng() % live.size()));
        continue;
      }
      const std::size_t bytes = step % 5 == 4 ? pooledblocks::RegionBytes + (std::size_t(1) << 20) +
                                                    rng() % (std::size_t(16) << 20)
                                              : (std::size_t(1) << 20) + rng() % (std::size_t(11) << 20);
      const std::size_t count = bytes / sizeof(uint32_t);
      const uint32_t value = rng();
      live.emplace_back(TBuffer(count, value), value);
    }
    for (const auto& [buffer, value] : live)
      EXPECT_EQ(std::count(buffer.begin(), buffer.end(), value),
                static_cast<std::ptrdiff_t>(buffer.size()))
          << "sort " << sort;
  }
  EXPECT_FALSE(neogridsort::TBlockReuse::KeepPoolRegion(half));
  for (void* block : pooled) pooledblocks::Free(block, 4000);
}

// A buffer larger than every block kept is made with the largest of them moved onto its start: it
// starts with what the block held (its pages came along), and the block is handed out no more, so
// the next buffer lies elsewhere and writing it leaves the first as it was.
TEST(SortBuffers, ABufferLargerThanTheBlocksKeptTakesTheLargestOnItsStartOnce) {
  const std::size_t small = neogridsort::MapBytes(pooledblocks::RegionBytes + (std::size_t(4) << 20));
  const std::size_t large = small + (std::size_t(8) << 20);
  const neogridsort::TBlockReuse reuse;
  auto* first = static_cast<uint32_t*>(neogridsort::MapPrefilled(small));
  std::fill(first, first + small / sizeof(uint32_t), 0x5A5A1234u);
  neogridsort::UnmapPrefilled(first, small);
  auto* moved = static_cast<uint32_t*>(neogridsort::MapPrefilled(large));
  EXPECT_EQ(std::count(moved, moved + small / sizeof(uint32_t), 0x5A5A1234u),
            static_cast<std::ptrdiff_t>(small / sizeof(uint32_t)));
  EXPECT_EQ(std::count(moved + small / sizeof(uint32_t), moved + large / sizeof(uint32_t), 0u),
            static_cast<std::ptrdiff_t>((large - small) / sizeof(uint32_t)));
  auto* next = static_cast<uint32_t*>(neogridsort::MapPrefilled(small));
  std::fill(next, next + small / sizeof(uint32_t), 0x0F0F0F0Fu);
  EXPECT_EQ(std::count(moved, moved + small / sizeof(uint32_t), 0x5A5A1234u),
            static_cast<std::ptrdiff_t>(small / sizeof(uint32_t)));
  neogridsort::UnmapPrefilled(next, small);
  neogridsort::UnmapPrefilled(moved, large);
}
