// TNeoStringGrid: sorting the normal rows by one column, by the sort list and within the children
// of nodes, restoring the unsorted order, and the range sort under them.
//
// A range sort is stable: it orders the row indexes by a merge sort (each cell's key read once,
// through what the cell shows, unless a comparison handler decides the pairs) and then moves every row at most
// once; its big buffers are mapped with their pages filled (NeoGridSortBufferInternal.h). The
// frame of a sort: column 0 kept (NormalCellsOnly), the update bracket, the floating footer hidden,
// three spare rows at the end, the current row handled, and everything restored on every way out,
// an exception from a handler included. The store addresses cells by real column, so the hidden
// columns take part without being shown.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "lib/grid/core/NeoFlagScopeInternal.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/core/NeoGridUndoRedo.h"
#include "lib/grid/data/NeoGridSortBufferInternal.h"
#include "lib/grid/data/NeoGridSorter.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/gridutil/NeoGridUtilNumbers.h"
#include "platform/rtl/ScopeGuard.h"

// ---------------------------------------------------------------------------------------------
// Spare rows and column 0
// ---------------------------------------------------------------------------------------------
void TNeoGridSorter::EmptyRows(TNeoStringGrid* Grid, Integer From) {
  const Integer cols = Grid->TotalColCount();
  for (Integer r = From; r < Grid->GetRowCount(); ++r)
    for (Integer c = 0; c < cols; ++c) {
      if (const TBaseGrid::TCellSlot slot = Grid->GetCellSlot(c, r); slot.Object || slot.Level) Grid->SetCellSlot(c, r, {});
      if (!Grid->CellView(c, r).empty()) Grid->SetGridCell(c, r, String());
    }
}

TNeoGridSorter::TSpareRows::TSpareRows(TNeoStringGrid* Grid)
    : FGrid(Grid), FOldRowCount(Grid->GetRowCount()), FOldMaxRowCount(Grid->St().FMaxRowCount) {
  const bool stale = FOldRowCount < FOldMaxRowCount - Grid->NumHiddenRows();
  Grid->SetRowCount(FOldRowCount + 3);
  // Rows once used keep their cells in the store past RowCount: let go of them first.
  if (stale) TNeoGridSorter::EmptyRows(Grid, FOldRowCount);
  Grid->FNormalRowCount = FOldRowCount;
}

void TNeoGridSorter::TSpareRows::Empty() {
  TFlagScope nil(FGrid->St().FNilObjects, true);
  TNeoGridSorter::EmptyRows(FGrid, FOldRowCount);
}

TNeoGridSorter::TSpareRows::~TSpareRows() {
  Empty();
  // The spare rows gave back fixed rows a removal had kept: going they keep them again.
  FGrid->St().SetRowCountKeepingFixedRows(FOldRowCount);
  FGrid->St().FMaxRowCount = FOldMaxRowCount;
}

TNeoGridSorter::TColumnZeroKeeper::TColumnZeroKeeper(TNeoStringGrid* Grid) : FGrid(Grid) {
  FCells.reserve(static_cast<std::size_t>(Grid->GetRowCount()));
  for (Integer r = 0; r < Grid->GetRowCount(); ++r) FCells.emplace_back(Grid->GetGridCell(0, r), Grid->GetCellSlot(0, r));
}

TNeoGridSorter::TColumnZeroKeeper::~TColumnZeroKeeper() {
  for (Integer r = 0; r < static_cast<Integer>(FCells.size()); ++r) {
    FGrid->SetGridCell(0, r, FCells[static_cast<std::size_t>(r)].first);
    FGrid->SetCellSlot(0, r, FCells[static_cast<std::size_t>(r)].second);
  }
}

// ---------------------------------------------------------------------------------------------
// The stable sort of row ids and the one pass that moves the rows
// ---------------------------------------------------------------------------------------------
namespace {

using neogridsort::TSortVector;
// Row ids (counted from a range's first row) in the order they are to stand.
using TRowOrder = TSortVector<uint32_t>;

// A bottom-up merge sort of Items by Less: stable, and safe whatever Less answers (a handler's
// comparison need not be an order). Short runs are sorted by insertion first; two runs already in
// order (the last of the first not after the first of the second) are taken whole, so rows that
// stand in order already (grouping a sorted grid) cost one comparison a run. The steps depend on
// Less's answers alone, so sorting ids or entries that carry their keys gives one order.
template <class TItems, class TLess>
void StableSortItems(TItems& Items, TLess Less) {
  using T = typename TItems::value_type;
  constexpr std::size_t Run = 16;
  const std::size_t n = Items.size();
  for (std::size_t lo = 0; lo < n; lo += Run) {
    const std::size_t hi = std::min(lo + Run, n);
    for (std::size_t i = lo + 1; i < hi; ++i) {
      const T v = Items[i];
      std::size_t j = i;
      for (; j > lo && Less(v, Items[j - 1]); --j) Items[j] = Items[j - 1];
      Items[j] = v;
    }
  }
  if (n <= Run) return;
  // Each merge moves its first run out and merges it with the second back into place: the buffer
  // holds at most the widest first run, and two runs already in order cost nothing more. It is
  // made once for that run, so that its memory is not asked for again as the runs widen.
  std::size_t widest = Run;
  while (widest * 2 < n) widest *= 2;
  TSortVector<T> first;
  first.reserve(widest);
  for (std::size_t width = Run; width < n; width *= 2) {
    for (std::size_t lo = 0; lo < n; lo += 2 * width) {
      const std::size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      if (mid >= hi || !Less(Items[mid], Items[mid - 1])) continue;
      first.assign(Items.begin() + static_cast<std::ptrdiff_t>(lo), Items.begin() + static_cast<std::ptrdiff_t>(mid));
      std::size_t i = 0, j = mid, k = lo;
      // The source is chosen by address and both ends step by the answer, without a branch: the
      // answers of a random column cannot be predicted.
      while (i < first.size() && j < hi) {
        const bool right = Less(Items[j], first[i]);
        // The source's address picked by a mask: a choice written as one is made by the compiler
        // into a jump on how Less came to its answer.
        const auto fromFirst = reinterpret_cast<std::uintptr_t>(&first[i]), fromRight = reinterpret_cast<std::uintptr_t>(&Items[j]);
        const T* from = reinterpret_cast<const T*>(fromFirst ^ ((fromFirst ^ fromRight) & (std::uintptr_t(0) - right)));
        Items[k++] = *from;
        j += right;
        i += !right;
      }
      while (i < first.size()) Items[k++] = first[i++];
    }
  }
}

// The undo steps follow their rows to where a sort put them: At[k] is where the row at Left + k
// went, counted from Left. The rows out of view keep their places, so the real rows the shown
// ones stand on stay the same.
void FollowMovedRows(TNeoStringGrid* Grid, Integer Left, const TSortVector<uint32_t>& At) {
  TNeoGridUndoRedo* undo = Grid->GetUndoRedo();
  if (!undo || undo->IsEmpty()) return;
  const auto n = static_cast<Integer>(At.size());
  undo->RowsMoved([&](Integer RealRow) {
    if (Grid->IsHiddenRow(RealRow)) return RealRow;
    const Integer d = Grid->RealToDisplRow(RealRow) - Left;
    return d < 0 || d >= n ? RealRow : Grid->DisplToRealRow(Left + static_cast<Integer>(At[static_cast<std::size_t>(d)]));
  });
}

// Puts the rows Left .. Right into Order (Order[k] names the row, counted from Left, that goes
// to Left + k): each cycle of the permutation is walked once, so no row moves more than once and
// at most one swap less than rows is made. SortSwapRows carries what a row owns. The rows a swap
// fetches from afar are asked for some swaps ahead, so that the cache misses overlap.
void MoveRowsInto(TNeoStringGrid* Grid, Integer Left, const TRowOrder& Order) {
  constexpr std::size_t Ahead = 8;
  const std::size_t n = Order.size();
  TSortVector<uint32_t> at(n), holds(n);   // at[id]: where row id stands now; holds[k]: which row stands at k
  for (std::size_t k = 0; k < n; ++k) at[k] = holds[k] = static_cast<uint32_t>(k);
  for (std::size_t k = 0; k < n; ++k) {
    if (k + 2 * Ahead < n) __builtin_prefetch(&at[Order[k + 2 * Ahead]]);
    // A row moved meanwhile only makes the hints miss.
    if (k + Ahead < n) {
      const uint32_t coming = at[Order[k + Ahead]];
      Grid->St().PrefetchSortRow(Left + static_cast<Integer>(coming));
      __builtin_prefetch(&holds[coming], 1);
      __builtin_prefetch(&at[holds[k + Ahead]], 1);
    }
    const uint32_t wanted = Order[k], from = at[wanted];
    if (from == k) continue;
    Grid->SortSwapRows(Left + static_cast<Integer>(k), Left + static_cast<Integer>(from));
    const uint32_t displaced = holds[k];
    holds[from] = displaced;
    at[displaced] = from;
    holds[k] = wanted;
    at[wanted] = static_cast<uint32_t>(k);
  }
  FollowMovedRows(Grid, Left, at);
}

// Gives a buffer's memory back (for the next buffer of the sort: TBlockReuse); an assignment of {}
// would only empty it.
template <class T>
void FreeBuffer(TSortVector<T>& Buffer) {
  TSortVector<T>().swap(Buffer);
}

// Ids 0 .. Count - 1.
TRowOrder Identity(std::size_t Count) {
  TRowOrder ids(Count);
  for (std::size_t k = 0; k < Count; ++k) ids[k] = static_cast<uint32_t>(k);
  return ids;
}

}  // namespace

namespace {

// A row's key in a column of converted values, and the id of its row (counted from the range's
// first): the value keys of a column, and the entries a one-column value sort orders. As read, Bits
// holds the value and Tag its marks; OrderKeys turns a column's keys, in place, into ordered ones,
// Bits one number that orders as the value comparison with its direction and Tag the blanks' rank
// (Rank first, then Bits: OrderedBefore).
struct TValueKey {
  uint64_t Bits;
  uint32_t Id;
  uint32_t Tag;
  double Value() const { return std::bit_cast<double>(Bits); }
};

bool OrderedBefore(const TValueKey& A, const TValueKey& B) {
  return (A.Tag < B.Tag) | ((A.Tag == B.Tag) & (A.Bits < B.Bits));
}

// Whether every key has the Tag of the first.
bool TagsAlike(const TSortVector<TValueKey>& Keys) {
  if (Keys.empty()) return true;
  uint32_t differ = 0;
  for (const TValueKey& k : Keys) differ |= k.Tag ^ Keys.front().Tag;
  return differ == 0;
}

// Whether many rows share their key: judged by a sample of the keys, so that a column of few values
// (dates, say) has its tie column read at once, and a column of many values has the few ties it
// has decided row by row.
bool TiesAreMany(const TSortVector<TValueKey>& Keys) {
  if (Keys.size() < 2) return false;
  constexpr std::size_t Sample = 4096;
  const std::size_t step = std::max<std::size_t>(1, Keys.size() / Sample);
  std::vector<std::pair<uint32_t, uint64_t>> sample;
  sample.reserve(Keys.size() / step + 1);
  for (std::size_t k = 0; k < Keys.size(); k += step) sample.emplace_back(Keys[k].Tag, Keys[k].Bits);
  std::sort(sample.begin(), sample.end());
  const auto equal = std::inner_product(sample.begin() + 1, sample.end(), sample.begin(), std::size_t(0), std::plus<>(),
                                        [](const auto& A, const auto& B) { return std::size_t(A == B); });
  return sample.size() > 1 && equal * 64 >= sample.size();
}

// The bits of V as a number that orders as V does, -0 and 0 alike.
uint64_t OrderedBits(double V) {
  const uint64_t bits = std::bit_cast<uint64_t>(V == 0 ? 0.0 : V);
  return bits >> 63 ? ~bits : bits | (uint64_t(1) << 63);
}

// The value whose OrderedBits are Bits.
double ValueOfOrderedBits(uint64_t Bits) {
  return std::bit_cast<double>(Bits >> 63 ? Bits & ~(uint64_t(1) << 63) : ~Bits);
}

// The first column's ordered keys (as OrderKeys left them for Ascending) written into the Tags of
// the second's, as 32 bits that order alike, when every value is a whole number an int32 holds
// (dates, the ranks of texts): then the two keys of a row fit in 16 bytes, half what the merge
// moves otherwise. False, the second's keys as they were, otherwise. The second's Tags must be 0
// (no blanks ranked apart), its keys in the first's row order.
bool NarrowFirstKeysInto(const TSortVector<TValueKey>& First, TSortVector<TValueKey>& Second, bool Ascending) {
  const uint64_t flip = Ascending ? 0 : ~uint64_t(0);
  const uint32_t flip32 = Ascending ? 0 : ~uint32_t(0);
  for (std::size_t k = 0; k < First.size(); ++k) {
    const double value = ValueOfOrderedBits(First[k].Bits ^ flip);
    if (!(value >= INT32_MIN && value <= INT32_MAX) || value != static_cast<double>(static_cast<int32_t>(value))) {
      for (std::size_t j = 0; j < k; ++j) Second[j].Tag = 0;
      return false;
    }
    Second[k].Tag = (static_cast<uint32_t>(static_cast<int32_t>(value)) ^ (uint32_t(1) << 31)) ^ flip32;
  }
  return true;
}

// A row's text (where the grid stores it, or in its column's buffer) and the id of its row: the
// text keys of a column, and the entries a one-column text sort orders. Prefix holds the code units
// that follow the start every text of the column shares (TPrefixForm), the first highest and a
// missing one as 0: two keys whose prefixes differ order as their prefixes do, so that most
// comparisons read no text.
struct TTextKey {
  uint64_t Prefix;
  const Char* Chars;
  uint32_t Length;
  uint32_t Id;
  StringView View() const { return StringView(Chars, Length); }
};

// What a column's prefixes hold: the code units from Skip on (the start every text shares, which
// tells no two apart), 8 of 8 bits each where no text holds a wider unit there, else 4 of 16 bits.
// A column of "Item 1" to "Item 1000000" is told apart by its digits, not by "Item ".
struct TPrefixForm {
  static constexpr std::size_t NarrowChars = 8, WideChars = 4;
  std::size_t Skip = 0;
  bool Narrow = false;
  std::size_t Chars() const { return Narrow ? NarrowChars : WideChars; }
  uint64_t Of(StringView Text) const {
    const StringView rest = Text.substr(std::min(Skip, Text.size()));
    const unsigned bits = Narrow ? 8 : 16;
    uint64_t prefix = 0;
    for (std::size_t i = 0; i < Chars(); ++i) prefix = prefix << bits | (i < rest.size() ? rest[i] : 0u);
    return prefix;
  }
};

// The locale's decimal separator when a text of digits, a minus first and that separator once is a
// number whatever else the locale says (no date or time separator, no thousand separator), else 0.
Char PlainDecimalSeparator() {
  const Char decimal = LocaleDecimalSeparator(), thousand = LocaleThousandSeparator();
  const bool plain = decimal != LocaleDateSeparator() && decimal != LocaleTimeSeparator() && decimal != u'-' &&
                     decimal != thousand && !IsNumberChar(decimal) && thousand != u'-' && !IsNumberChar(thousand);
  return plain ? decimal : 0;
}

// The text that TSortOperand::ReadPlainDecimal read as Shape and Value, with Decimal as its point.
// The digits come back from the value times the power of ten it was divided by: below 10^15 (under
// 2^50) the two roundings leave them off by a quarter at most, so rounding gives them exactly.
String PlainDecimalTextOf(uint16_t Shape, double Value, Char Decimal) {
  const std::size_t digits = Shape & 15u, before = Shape >> 4 & 15u;
  const bool point = (Shape >> 8 & 1u) != 0, negative = (Shape >> 9 & 1u) != 0;
  const double scaled = std::fabs(Value) * TSortOperand::Tens[point ? digits - before : 0];
  auto mantissa = static_cast<uint64_t>(std::llround(scaled));
  String text(digits, u'0');
  for (std::size_t i = digits; i-- > 0; mantissa /= 10) text[i] = static_cast<Char>(u'0' + mantissa % 10);
  if (point) text.insert(before, 1, Decimal);
  if (negative) text.insert(0, 1, u'-');
  return text;
}

// The texts of a column's rows read before its keys (counted from the range's first row): the rows
// whose ties were decided pair by pair until the column's keys were read for every row.
using TTextsRead = std::unordered_map<uint32_t, String>;

// A buffer of the texts of Count rows made room for once, when its first SampleTexts texts (Kept) are
// in (their length judging the rest's, with a fifth to spare): a buffer of millions of texts that
// grew by doubling was copied into fresh memory over and over, which cost as much as reading the
// texts.
constexpr std::size_t SampleTexts = 256;
using TTextBuffer = TSortVector<Char>;
void MakeRoomForTexts(TTextBuffer& Chars, std::size_t Count, std::size_t Kept = SampleTexts) {
  if (Count <= Kept) return;
  const std::size_t perText = Chars.size() / Kept + 1;
  Chars.reserve(Chars.size() + perText * (Count - Kept) / 4 * 5);
}

// The texts a range's rows show in one column, as a comparison reads them (SortText), each asked
// of the grid once: while Keep holds, every text read is kept, so that reading the rows again (the
// automatic style's second reading, once a row guesses apart from the first) takes the texts from
// here rather than asking a display handler again; a text in Before is taken from there.
class TShownTexts {
public:
  // Count: the rows the range has, which Keep makes room for.
  TShownTexts(TNeoStringGrid* Grid, Integer ACol, Integer Left, bool Keep, const TTextsRead* Before, std::size_t Count = 0)
      : FGrid(Grid), FCol(ACol), FLeft(Left), FKeep(Keep), FBefore(Before && !Before->empty() ? Before : nullptr),
        FCount(Count) {}

  // The text of row Left + K, rows read in order from 0 while Keep holds.
  String Text(std::size_t K) {
    if (K < FEnds.size()) {
      const std::size_t begin = K == 0 ? 0 : FEnds[K - 1];
      return String(FChars.data() + begin, FEnds[K] - begin);
    }
    const auto before = FBefore ? FBefore->find(static_cast<uint32_t>(K)) : TTextsRead::const_iterator();
    String text = FBefore && before != FBefore->end() ? before->second
                                                       : TNeoGridSorter::SortText(FGrid, FCol, FLeft + static_cast<Integer>(K));
    if (FKeep && K == FEnds.size()) {
      FChars.insert(FChars.end(), text.begin(), text.end());
      FEnds.push_back(FChars.size());
      if (FEnds.size() == SampleTexts) {
        MakeRoomForTexts(FChars, FCount);
        FEnds.reserve(FCount);
      }
    }
    return text;
  }
  // The texts kept so far stay; no more are kept.
  void StopKeeping() { FKeep = false; }
  // Every text read from here on is kept again: the rows before it must be kept (Adopt) by then.
  void KeepAgain() {
    FKeep = true;
    if (FEnds.size() < SampleTexts) return;
    MakeRoomForTexts(FChars, FCount, FEnds.size());
    FEnds.reserve(FCount);
  }
  bool Keeping() const { return FKeep; }
  // The rows whose texts are kept: 0 .. Kept() - 1.
  std::size_t Kept() const { return FEnds.size(); }
  // Keeps Text as the next row's, as if it had been read and kept here: a reader that holds the
  // texts itself (StopKeeping) hands them over should they be needed after all.
  void Adopt(StringView Text) {
    FChars.insert(FChars.end(), Text.begin(), Text.end());
    FEnds.push_back(FChars.size());
  }

private:
  TNeoStringGrid* FGrid;
  Integer FCol;
  Integer FLeft;
  bool FKeep;
  const TTextsRead* FBefore;
  std::size_t FCount;
  TTextBuffer FChars;
  TSortVector<std::size_t> FEnds;
};

// One column's keys for the rows of a range sort, read once. A style that compares texts
// ordinally keeps each row's text (upper-cased for the case-blind one) in one buffer, a text met
// before kept once (so a column of few values compares in the cache); a style that compares
// converted values keeps each row's value and marks; every other style keeps the operand the
// per-pair comparison reads. The automatic style reads the typed keys of the kind of the first row
// that is no blank (TSortOperand::TAutoKind) while every row is of that kind or blank (a blank
// value sorting below every value, as its kind does), else each row's operand with its kind. The
// typed keys answer what TNeoGridSorter::CompareOperands answers for the same operands, with the
// column's format (its style, and the prefix and suffix a value style strips).
class TColumnKeys {
public:
  // What DoGetFormat gives a column, asked once per sort.
  struct TFormat {
    TSortStyle Style;
    String Prefix, Suffix;
  };

  // Before: the texts of rows read already, which are not asked of the grid again. With ReadNow
  // false no row is read yet: ReadUpTo reads them, as far as asked each time.
  TColumnKeys(TNeoStringGrid* Grid, Integer ACol, const TFormat& Format, Integer Left, std::size_t Count,
              const TTextsRead* Before = nullptr, bool ReadNow = true)
      : TColumnKeys(Grid, ACol, Format.Prefix, Format.Suffix, Left, Count, Before) {
    FFormatStyle = Format.Style;
    if (Format.Style == ssAutomatic && Count > 0) {
      // The texts a display handler gives are kept until the guess holds for every row.
      const bool virtualCells = FSettings->GetSortOnVirtualCells();
      FShown = TShownTexts(Grid, ACol, Left, virtualCells && !Grid->St().ShowsStoredTexts(ACol), Before, Count);
      // The column's kind: its first row's that is no blank (the texts read kept as the rows are).
      FAutoKind = TSortOperand::akBlank;
      for (std::size_t k = 0; k < Count && FAutoKind == TSortOperand::akBlank; ++k) {
        TSortOperand row(Grid, ACol, Left + static_cast<Integer>(k), FShown.Text(k));
        FAutoKind = row.AutoKey().Kind;
      }
      Begin(TNeoGridSorter::AutoKindStyle(FAutoKind, FSettings->GetIgnoreCase()), true);
    } else {
      Begin(Format.Style, false);
    }
    if (ReadNow) ReadUpTo(FCount);
  }

  // Reads the keys of the rows up to To (counted from the range's first row), on from where the
  // reading stands. Should a row guess apart from the automatic style's first guess, the column's
  // keys are read again by its format's style, every row at once.
  void ReadUpTo(std::size_t To) {
    if (!FPass) return;
    if (!ReadRows(std::min(To, FCount))) {
      TShownTexts shown = std::move(FShown);
      shown.StopKeeping();
      const TSortStyle style = FFormatStyle;
      const TTextsRead* before = FBefore;
      *this = TColumnKeys(FGrid, FCol, FPrefix, FSuffix, FLeft, FCount, before);
      FFormatStyle = style;
      FShown = std::move(shown);
      Begin(style, false);
      ReadRows(FCount);
    }
    // Every text is read: the texts read before may go.
    if (!FPass) FShown = TShownTexts(FGrid, FCol, FLeft, false, nullptr);
  }

  // Whether many of the keys read so far tie: values (see TiesAreMany), or texts of which few are
  // distinct.
  bool TieOftenSoFar() const {
    if (FKind == ckText)
      return !FTextIds.empty() && FTextIds.size() == FTexts.size() &&
             (FTexts.size() - FDistinct.size()) * 64 >= FTexts.size();
    return FKind == ckValue && TiesAreMany(FValues);
  }

  Integer Compare(uint32_t A, uint32_t B, TSortDirection Direction) {
    switch (FKind) {
      case ckText: return CompareKeys(FTexts[A], FTexts[B], Direction);
      case ckValue: return CompareKeys(FValues[A], FValues[B], Direction);
      case ckOperands: break;
    }
    return TNeoGridSorter::CompareOperands(FGrid, FCol, FStyle, FPrefix, FSuffix, FOperands[A], FOperands[B], Direction);
  }

  // The typed keys in row order, taken out (the column compares no more after): value keys for a
  // column of converted values, text keys for an ordinal one (each empty otherwise). The texts stay
  // in the column's buffer.
  TSortVector<TValueKey> TakeValueKeys() { return std::move(FValues); }
  // Keys taken out and left as they were, given back.
  void PutBackValueKeys(TSortVector<TValueKey> Keys) { FValues = std::move(Keys); }
  TSortVector<TTextKey> TakeTextKeys() { return std::move(FTexts); }
  // Frees the text keys and their texts, for a column that compares no more (its ranks taken).
  void DropTexts() {
    FreeBuffer(FTexts);
    FreeBuffer(FTextIds);
    FreeBuffer(FChars);
    std::vector<TDistinct>().swap(FDistinct);
  }
  bool HasValueKeys() const { return FKind == ckValue; }
  bool HasTextKeys() const { return FKind == ckText; }
  // Whether blanks are placed apart (IgnoreBlanks).
  bool IgnoresBlanks() const { return FIgnoreBlanks; }

  // Text keys as value keys in row order, each holding the rank of its text among the column's
  // distinct texts, when every text is one of the few looked up: two ranks compare as their texts
  // do, blanks included (the keys stay).
  std::optional<TSortVector<TValueKey>> RankKeys() const {
    if (FKind != ckText || FTexts.empty() || FTextIds.size() != FTexts.size()) return std::nullopt;
    const auto textOf = [&](uint16_t TextId) {
      const TDistinct& text = FDistinct[TextId];
      return StringView(FChars.data() + text.Offset, text.Length);
    };
    std::vector<uint16_t> byText(FDistinct.size());
    std::iota(byText.begin(), byText.end(), uint16_t(0));
    std::sort(byText.begin(), byText.end(),
              [&](uint16_t A, uint16_t B) { return textOf(A) < textOf(B); });
    std::vector<double> rank(FDistinct.size());
    for (std::size_t i = 0; i < byText.size(); ++i) rank[byText[i]] = static_cast<double>(i);
    TSortVector<TValueKey> keys;
    keys.reserve(FTexts.size());
    for (std::size_t k = 0; k < FTexts.size(); ++k)
      keys.push_back({std::bit_cast<uint64_t>(rank[FTextIds[k]]), FTexts[k].Id,
                      mkConverted | (FTexts[k].Length == 0 ? mkEmpty : 0u)});
    return keys;
  }

  Integer CompareKeys(const TTextKey& A, const TTextKey& B, TSortDirection Direction) const {
    int r = 0;
    if (A.Prefix != B.Prefix) {
      r = A.Prefix < B.Prefix ? -1 : 1;
    } else if (A.Chars != B.Chars || A.Length != B.Length) {
      // The prefixes are alike: the code units they hold of both texts are equal, and so is the
      // start they skip.
      const std::size_t known = std::min<std::size_t>({A.Length, B.Length, FPrefixForm.Skip + FPrefixForm.Chars()});
      r = A.View().substr(known).compare(B.View().substr(known));
    }
    return PlaceBlanks(Direction, A.Length == 0, B.Length == 0, r > 0 ? 1 : r < 0 ? -1 : 0);
  }

  // Turns value keys into ordered keys, so that OrderedBefore(A, B) exactly when
  // CompareKeys(A, B, Direction) is below 0 (Ascending) or above 0 (not Ascending): false, the keys
  // untouched, when some pair has no such order, a value that is not a number (equal to every
  // value) or an unconverted value other than 0 (two unconverted numbers compare equal whatever
  // their values).
  bool OrderKeys(TSortVector<TValueKey>& Keys, TSortDirection Direction, bool Ascending) const {
    for (const TValueKey& v : Keys) {
      const double value = v.Value();
      if (value != value || ((v.Tag & mkConverted) == 0 && value != 0)) return false;
    }
    // With IgnoreBlanks an empty cell and a filled one compare by PlaceBlanks alone.
    const bool emptyFirst = (TNeoGridSorter::PlaceBlanks(FSettings, Direction, true, false, 0) < 0) == Ascending;
    const uint32_t emptyRank = FIgnoreBlanks && !emptyFirst ? 1 : 0, filledRank = FIgnoreBlanks && emptyFirst ? 1 : 0;
    const uint64_t flip = Ascending ? 0 : ~uint64_t(0);
    for (TValueKey& v : Keys) {
      v.Bits = OrderedBits(v.Value()) ^ flip;
      v.Tag = (v.Tag & mkEmpty) != 0 ? emptyRank : filledRank;
    }
    return true;
  }

  Integer CompareKeys(const TValueKey& A, const TValueKey& B, TSortDirection Direction) const {
    const Integer r = TNeoGridSorter::CompareValues(A.Value(), (A.Tag & mkConverted) != 0, B.Value(),
                                                    (B.Tag & mkConverted) != 0, FNumbers);
    return PlaceBlanks(Direction, (A.Tag & mkEmpty) != 0, (B.Tag & mkEmpty) != 0, r);
  }

private:
  enum TKind : uint8_t { ckOperands, ckText, ckValue };

  // No keys yet.
  TColumnKeys(TNeoStringGrid* Grid, Integer ACol, const String& Prefix, const String& Suffix, Integer Left, std::size_t Count,
              const TTextsRead* Before)
      : FGrid(Grid), FCol(ACol), FPrefix(Prefix), FSuffix(Suffix), FLeft(Left), FCount(Count),
        FSettings(Grid->GetSortSettings()), FIgnoreBlanks(FSettings->GetIgnoreBlanks()),
        FBefore(Before && !Before->empty() ? Before : nullptr), FShown(Grid, ACol, Left, false, Before) {}

  // What a reading of every row's keys holds while it goes (Begin, then ReadRows as far as asked).
  struct TPass {
    TSortOperand::TValueKind Kind;
    bool Uniform;
    bool VirtualCells;
    bool IgnoreCase;
    bool StoredShown;
    bool ReadsStored;
    Char Decimal;
    bool KeysHoldTexts;
    bool KeepsShapes;
    grids::TCellStore::TColumnCursor Stored;
    std::size_t Next = 0;   // the row read next
  };

  // Starts reading every row's key for Style; with Uniform (Style that of the column's automatic
  // kind) the reading stops as soon as a row is of another kind and no blank.
  void Begin(TSortStyle Style, bool Uniform) {
    FStyle = Style;
    const TSortOperand::TValueKind kind = TNeoGridSorter::ValueKindOf(FStyle, FNumbers);
    FKind = kind != TSortOperand::vkNone ? ckValue : IsOrdinal(FStyle) ? ckText : ckOperands;
    const bool virtualCells = FSettings->GetSortOnVirtualCells();
    if (FKind == ckText) {
      FTexts.reserve(FCount);
      FOffsets.reserve(FCount);
      FTextIds.reserve(FCount);
    }
    if (FKind == ckValue) FValues.reserve(FCount);
    if (FKind == ckOperands) FOperands.reserve(FCount);
    // The stored text is the compared one without virtual cells, and with them in a column that
    // shows its stored texts, in each cell without a properties object.
    // While the guess is checked, a cell's kind takes part too: a cell without a properties object
    // is no check box (but in column 0 with HotmailRowSelect, where every cell is one).
    const bool storedShown = (!virtualCells || FGrid->St().ShowsStoredTexts(FCol)) &&
                             !(Uniform && FCol == 0 && FGrid->GetMouseActions()->GetHotmailRowSelect());
    // A stored number or date with nothing to remove (the automatic style removes nothing) is read
    // in place; a number that fails to convert asks its cell through an operand.
    const bool plainValues =
        FKind == ckValue && (Uniform || (kind != TSortOperand::vkFinancial && FPrefix.empty() && FSuffix.empty()));
    // The shown texts of a guess that holds for every row are not kept twice: the keys of a style
    // that compares them as they are hold them, and hand them over should a row guess apart.
    const bool keysHoldTexts = Uniform && FKind == ckText && FStyle != ssAlphaNoCase && FShown.Keeping();
    if (keysHoldTexts) FShown.StopKeeping();
    // Nor are plain decimals among numbers kept as texts: their shapes and values give the texts
    // back, should they be needed after all. A cell that may be a check box (one with properties,
    // and every cell of column 0 with HotmailRowSelect) is read through its operand.
    const Char decimal = Uniform && Style == ssNumeric ? PlainDecimalSeparator() : Char(0);
    const bool keepsShapes = kind == TSortOperand::vkNumber && Uniform && decimal != 0 && FShown.Keeping() && !storedShown &&
                             !(FCol == 0 && FGrid->GetMouseActions()->GetHotmailRowSelect());
    if (keepsShapes) {
      FShown.StopKeeping();
      FShapes.reserve(FCount);
    }
    FPass = TPass{kind,
                  Uniform,
                  virtualCells,
                  FSettings->GetIgnoreCase(),
                  storedShown,
                  storedShown && (FKind == ckText || plainValues),
                  decimal,
                  keysHoldTexts,
                  keepsShapes,
                  FGrid->ColumnCursor(FCol)};
  }

  // Reads the keys of the rows from where the reading stands up to To; false as soon as a row
  // guesses apart. The reading ends with the last row.
  bool ReadRows(std::size_t To) {
    TPass& p = *FPass;
    const TSortOperand::TValueKind kind = p.Kind;
    const auto compared = [&](Integer Row) -> std::optional<StringView> {
      if (!p.StoredShown || ((p.VirtualCells || p.Uniform) && FGrid->HasCellProperties(FCol, Row))) return std::nullopt;
      return p.Stored.Text(Row);
    };
    const TSortOperand::TAutoReader autoKey;
    // A row of the column's automatic kind, or a blank among values or texts.
    const auto fits = [this](TSortOperand::TAutoKind Kind) {
      return Kind == FAutoKind || (Kind == TSortOperand::akBlank && FAutoKind != TSortOperand::akCheckBox);
    };
    // A value of the automatic style: a blank's below every value.
    const auto addAutoValue = [this](const TSortOperand::TAutoKey& Key, std::size_t K) {
      const bool blank = Key.Kind == TSortOperand::akBlank;
      const double value = blank ? -std::numeric_limits<double>::infinity() : Key.Value;
      FValues.push_back({std::bit_cast<uint64_t>(value), static_cast<uint32_t>(K), mkConverted | (blank ? mkEmpty : 0u)});
    };
    const auto guessedApart = [&](std::size_t K, StringView Text) {
      if (!p.KeysHoldTexts) return false;
      for (std::size_t i = FShown.Kept(); i < K; ++i) FShown.Adopt(KeyText(i));
      FShown.Adopt(Text);
      return false;
    };
    for (; p.Next < To; ++p.Next) {
      const std::size_t k = p.Next;
      const Integer row = FLeft + static_cast<Integer>(k);
      // The rows ahead start loading, also for a display handler, which reads the row's cells.
      p.Stored.ReadAhead(row);
      const std::optional<StringView> text = p.ReadsStored ? compared(row) : std::nullopt;
      if (text && p.Uniform) {
        const TSortOperand::TAutoKey key = FKind == ckText && text->empty() ? TSortOperand::TAutoKey{TSortOperand::akBlank, 0}
                                                                            : autoKey(*text);
        if (!fits(key.Kind)) return guessedApart(k, *text);
        if (FKind == ckValue) {
          addAutoValue(key, k);
          continue;
        }
      }
      if (text && FKind == ckText) {
        // A stored text stays where it is until the rows move, after the keys are done with.
        AddText(*text, k, true);
        continue;
      }
      if (text) {
        bool ok = true;
        const double value = kind == TSortOperand::vkNumber ? TSortOperand::PlainNumber(*text, ok) : TSortOperand::DateValue(kind, *text);
        if (ok) {
          FValues.push_back({std::bit_cast<uint64_t>(value), static_cast<uint32_t>(k), mkConverted | (text->empty() ? mkEmpty : 0u)});
          continue;
        }
      }
      String shown = FShown.Text(k);
      if (p.KeepsShapes) {
        const auto plain = TSortOperand::ReadPlainDecimal(shown, p.Decimal, false);
        if (plain && !FGrid->HasCellProperties(FCol, row)) {
          FShapes.push_back(plain->Shape);
          FValues.push_back({std::bit_cast<uint64_t>(plain->Value), static_cast<uint32_t>(k), mkConverted});
          continue;
        }
        KeepTextsFrom(k, shown);
      }
      TSortOperand key(FGrid, FCol, row, std::move(shown));
      if (p.Uniform) {
        const TSortOperand::TAutoKey& own = key.AutoKey();
        if (!fits(own.Kind)) return guessedApart(k, key.Text);
        if (FKind == ckValue) {
          addAutoValue(own, k);
          continue;
        }
      }
      if (FKind == ckText) {
        AddText(key.Text, k, false);
      } else if (FKind == ckValue) {
        bool ok = false, empty = false;
        const double value = key.Value(kind, FPrefix, FSuffix, ok, empty);
        const uint32_t marks = (empty ? mkEmpty : 0u) | (ok ? mkConverted : 0u);
        FValues.push_back({std::bit_cast<uint64_t>(value), static_cast<uint32_t>(k), marks});
      } else {
        key.Prime(FStyle);
        FOperands.push_back(std::move(key));
      }
    }
    if (p.Next == FCount) Finish();
    return true;
  }

  // Row K's text (Text) and every one after it kept as they are read, the texts of the rows before
  // it that were kept as shapes given back first: a text that is no plain decimal, or a cell that
  // may be a check box, has come.
  void KeepTextsFrom(std::size_t K, StringView Text) {
    // Every row read so far holds its value, in row order.
    for (std::size_t i = FShown.Kept(); i < K; ++i)
      FShown.Adopt(PlainDecimalTextOf(FShapes[i], FValues[i].Value(), FPass->Decimal));
    if (FShown.Kept() == K) FShown.Adopt(Text);
    FShown.KeepAgain();
    FreeBuffer(FShapes);
    FPass->KeepsShapes = false;
  }

  // The end of the reading: the keys stand as the sort reads them.
  void Finish() {
    FPass.reset();
    FreeBuffer(FShapes);
    if (FKind != ckText) return;
    // The buffer stands still from here: the offsets of the texts in it become addresses.
    for (std::size_t k = 0; k < FTexts.size(); ++k)
      if (FOffsets[k] != InPlace) FTexts[k].Chars = FChars.data() + FOffsets[k];
    FreeBuffer(FOffsets);
    FInterned = {};
    MakePrefixes();
  }

  // Notes what a text not met before tells of the start the column's texts share (FCommon, counted
  // against the first text) and whether a code unit past 8 bits stands just after it (FWide): the
  // part of it a later, shorter common start brings into the prefix holds the first text's units,
  // which MakePrefixes looks at.
  void NoteStart(StringView Compared) {
    if (FTexts.empty()) {
      FCommon = Compared.size();
      return;
    }
    const StringView first = KeyText(0);
    std::size_t n = 0;
    for (const std::size_t most = std::min(FCommon, Compared.size()); n < most && first[n] == Compared[n];) ++n;
    FCommon = n;
    const std::size_t end = std::min(Compared.size(), n + TPrefixForm::NarrowChars);
    for (std::size_t i = n; i < end && !FWide; ++i) FWide = Compared[i] > 0xFF;
  }

  // Every key's prefix, from the start all the texts share on: 8 bits a code unit where no text
  // holds a wider one in the prefix's reach.
  void MakePrefixes() {
    if (FTexts.empty()) return;
    FPrefixForm.Skip = FCommon;
    const StringView first = FTexts.front().View();
    const std::size_t end = std::min(first.size(), FCommon + TPrefixForm::NarrowChars);
    bool wide = FWide;
    for (std::size_t i = FCommon; i < end && !wide; ++i) wide = first[i] > 0xFF;
    FPrefixForm.Narrow = !wide;
    for (TTextKey& key : FTexts) key.Prefix = FPrefixForm.Of(key.View());
  }
  enum TMark : uint32_t { mkEmpty = 1, mkConverted = 2 };

  static bool IsOrdinal(TSortStyle Style) {
    return Style == ssAlphabetic || Style == ssAlphaCase || Style == ssAlphaNoCase;
  }

  Integer PlaceBlanks(TSortDirection Direction, bool Empty1, bool Empty2, Integer R) const {
    return FIgnoreBlanks && Empty1 != Empty2 ? TNeoGridSorter::PlaceBlanks(FSettings, Direction, Empty1, Empty2, R) : R;
  }

  // Row Id's text as compared. A text equal to the row's before shares its text; the distinct
  // texts are looked up (without a copy) while KeepLookingUp holds, so that a repeated one is kept
  // once; past them a Lasting text (one that stays where it is while the keys are in use) is
  // pointed at where it stands, and every other one appended to the buffer (its offset kept until
  // the buffer is whole). While every text is one of those looked up, each key's distinct text is
  // numbered (RankKeys).
  void AddText(StringView Text, std::size_t Id, bool Lasting) {
    StringView compared = Text;
    if (FStyle == ssAlphaNoCase) {
      FUpper.assign(Text.begin(), Text.end());
      TNeoGridSorter::UpperAscii(FUpper.data(), FUpper.size());
      compared = FUpper;
    }
    const auto length = static_cast<uint32_t>(Text.size());
    if (!FTexts.empty() && compared == LastText()) {
      const TTextKey& last = FTexts.back();
      AddKey({0, last.Chars, length, static_cast<uint32_t>(Id)}, FOffsets.back(),
             FTextIds.empty() ? NoTextId : FTextIds.back());
      return;
    }
    if (FInterning) {
      if (const auto found = FInterned.find(compared); found != FInterned.end()) {
        AddKey({0, nullptr, length, static_cast<uint32_t>(Id)}, found->second.Offset, found->second.TextId);
        return;
      }
    }
    NoteStart(compared);
    const bool copy = compared.data() != Text.data() || !Lasting || FInterning;
    std::size_t at = InPlace;
    if (copy) {
      at = FChars.size();
      FChars.insert(FChars.end(), compared.begin(), compared.end());
    }
    uint16_t textId = NoTextId;
    if (FInterning) {
      textId = static_cast<uint16_t>(FDistinct.size());
      FDistinct.push_back({at, length});
      FInterned.emplace(String(compared), TInterned{at, textId});
      FInterning = KeepLookingUp();
    }
    AddKey({0, copy ? nullptr : Text.data(), length, static_cast<uint32_t>(Id)}, at, textId);
    // Texts that do not last are all copied: the buffer is made room for by the first ones.
    if (FTexts.size() == SampleTexts && !Lasting) MakeRoomForTexts(FChars, FCount);
  }

  // Whether the texts are still looked up: the first FewTexts distinct ones always, more (up to
  // InternLimit) while the rows read so far repeat their texts often enough that the column may
  // turn out to be one of few texts, sorted by ranks. A column of mostly distinct texts stops at
  // FewTexts, each look-up past them finding nothing.
  bool KeepLookingUp() const {
    const std::size_t distinct = FInterned.size(), texts = FTexts.size() + 1;
    return distinct < FewTexts || (distinct < InternLimit && (texts - distinct) * 16 >= texts);
  }

  // A key whose text stands at Offset in the buffer (or InPlace at Key.Chars), numbered TextId
  // among the distinct texts (NoTextId: not looked up).
  void AddKey(const TTextKey& Key, std::size_t Offset, uint16_t TextId) {
    if (TextId == NoTextId || FTextIds.size() != FTexts.size()) {
      FreeBuffer(FTextIds);
    } else {
      FTextIds.push_back(TextId);
    }
    FOffsets.push_back(Offset);
    FTexts.push_back(Key);
  }

  // The text of the key added last.
  StringView LastText() const { return KeyText(FTexts.size() - 1); }

  // The text of key K, while the keys are being added.
  StringView KeyText(std::size_t K) const {
    const Char* chars = FOffsets[K] == InPlace ? FTexts[K].Chars : FChars.data() + FOffsets[K];
    return StringView(chars, FTexts[K].Length);
  }

  struct TViewHash {
    using is_transparent = void;
    std::size_t operator()(StringView Text) const { return std::hash<StringView>{}(Text); }
  };

  static constexpr std::size_t FewTexts = 4096, InternLimit = 65534;
  static constexpr uint16_t NoTextId = UINT16_MAX;
  static_assert(InternLimit < NoTextId);
  // The offset of a key whose text is pointed at where it stands.
  static constexpr std::size_t InPlace = SIZE_MAX;

  TNeoStringGrid* FGrid;
  Integer FCol;
  String FPrefix, FSuffix;
  Integer FLeft;
  std::size_t FCount;
  TSortSettings* FSettings;
  bool FIgnoreBlanks;
  const TTextsRead* FBefore;
  TShownTexts FShown;
  TSortStyle FFormatStyle = ssAutomatic;   // the style the column's format gives
  TSortOperand::TAutoKind FAutoKind = TSortOperand::akText;   // the automatic style's kind, while every row fits it
  TSortStyle FStyle = ssAutomatic;
  std::optional<TPass> FPass;              // while rows are left to read
  TKind FKind = ckOperands;
  bool FNumbers = false;
  TTextBuffer FChars;                  // ckText: the texts the keys point into
  TSortVector<TTextKey> FTexts;
  TSortVector<std::size_t> FOffsets;   // while building: each key's offset in FChars, or InPlace
  // A distinct text's offset in FChars and its number.
  struct TInterned {
    std::size_t Offset;
    uint16_t TextId;
  };
  std::unordered_map<String, TInterned, TViewHash, std::equal_to<>> FInterned;
  bool FInterning = true;
  String FUpper;                   // ssAlphaNoCase: the text upper-cased
  TSortVector<uint16_t> FTextIds;  // each key's distinct text, while all are numbered
  struct TDistinct {
    std::size_t Offset;
    uint32_t Length;
  };
  std::vector<TDistinct> FDistinct;    // the distinct texts in FChars, by number
  std::size_t FCommon = 0;             // while reading: the start the texts read so far share
  bool FWide = false;                  // while reading: a unit past 8 bits met just after it
  TPrefixForm FPrefixForm;             // what the keys' prefixes hold, once read
  TSortVector<TValueKey> FValues;      // ckValue
  TSortVector<uint16_t> FShapes;       // while a handler's plain decimals are kept so: each row's shape
  std::vector<TSortOperand> FOperands;  // ckOperands
};

}  // namespace

// Keys read once per row and column and compared as CompareRows compares, so that Compares counts
// the same. The columns a line compares, their directions and the settings are read once per sort.
// A column that only decides ties is read row by row as its ties come (TTies): most rows of a
// column of many values never tie, and a tie column read whole would cost as much as the sort
// column. Once a good part of its rows has tied, its keys are read for every row.
class TNeoGridSorter::TKeys {
public:
  TKeys(TNeoStringGrid* Grid, bool Indexed, Integer ACol, Integer Left, std::size_t Count)
      : FGrid(Grid), FLeft(Left), FCount(Count), FStyle(TNeoGridSorter::StartStyle(Grid)) {
    TSortSettings* settings = Grid->GetSortSettings();
    const bool full = settings->GetFull();
    FTies.resize(static_cast<std::size_t>(Grid->TotalColCount()));
    // An ignored column compares equal: it passes the decision on with Full, else ends it.
    auto add = [&](Integer C, TSortDirection Direction, bool Negate) {
      if (!Grid->IsIgnoredColumn(C)) FLine.push_back({C, Direction, Negate});
      return full;
    };
    if (Indexed) {
      TSortIndexList* list = Grid->GetSortIndexes();
      for (Integer i = 0; i < list->GetCount(); ++i) {
        const Cardinal entry = static_cast<Cardinal>(list->GetInteger(i));
        const bool descending = (entry & 0x80000000u) != 0;
        if (!add(static_cast<Integer>(entry & 0x7FFFFFFFu), descending ? sdDescending : sdAscending, descending)) break;
      }
    } else {
      // The sort column, then with Full every column to its right.
      const Integer last = Grid->TotalColCount() - 2;
      Integer c = ACol;
      while (add(c, settings->GetDirection(), false) && c <= last) ++c;
    }
  }

  // Order (empty; made here) the ids in row order, sorted by a line whose first column has typed
  // keys (values or ordinal texts), as StableSortItems sorts ids by Before(Line(A, B)), over
  // entries that carry the first column's keys: no look-up and no dispatch per comparison, and
  // rows whose first keys tie go on through the rest of the line. False, Order untouched, for any
  // other line.
  template <class TBefore>
  bool SortByFirstColumn(TRowOrder& Order, TBefore Before) {
    if (FLine.empty()) return false;
    const TStep step = FLine.front();
    // The first column's keys are taken out of it: no later step may compare it again.
    for (std::size_t k = 1; k < FLine.size(); ++k)
      if (FLine[k].Col == step.Col) return false;
    TColumnKeys& column = FirstColumn();
    const bool more = FLine.size() > 1;
    // Rows whose first keys tie go on to the rest of the line, which counts its own comparisons.
    auto rest = [&](uint32_t A, uint32_t B) { return Before(Line(A, B, 1)); };
    auto byLine = [&](const auto& A, const auto& B) {
      const Integer r = column.CompareKeys(A, B, step.Direction);
      return r != 0 || !more ? Before(step.Negate ? -r : r) : rest(A.Id, B.Id);
    };
    // Texts of few distinct values sort by their ranks, as values do; their texts are done with.
    std::optional<TSortVector<TValueKey>> ranks = column.RankKeys();
    if (ranks) column.DropTexts();
    // Whether a row goes first when its comparison is below 0: the step's negation and the sort's
    // direction folded into one answer.
    const bool ascending = Before(step.Negate ? 1 : -1);
    if (column.HasTextKeys() && !ranks) {
      if (column.IgnoresBlanks()) return SortEntries(column.TakeTextKeys(), Order, byLine);
      // Without blanks ranked apart, two texts whose first characters differ order as those do.
      return SortEntries(column.TakeTextKeys(), Order, [&](const TTextKey& A, const TTextKey& B) {
        if (A.Prefix != B.Prefix) [[likely]]
          return (A.Prefix < B.Prefix) == ascending;
        return byLine(A, B);
      });
    }
    if (!column.HasValueKeys() && !ranks) return false;
    TSortVector<TValueKey> values = ranks ? std::move(*ranks) : column.TakeValueKeys();
    if (!column.OrderKeys(values, step.Direction, ascending)) return SortEntries(std::move(values), Order, byLine);
    // Keys whose Tags are all alike (no blank ranked apart) order by their Bits alone: the merge
    // compares one number a step.
    const bool tagsAlike = TagsAlike(values);
    // A lambda rather than the function's address, so that the merge inlines the comparison.
    if (!more && tagsAlike)
      return SortEntries(std::move(values), Order, [](const TValueKey& A, const TValueKey& B) {
        return A.Bits < B.Bits;
      });
    if (!more)
      return SortEntries(std::move(values), Order, [](const TValueKey& A, const TValueKey& B) {
        return OrderedBefore(A, B);
      });
    if (TiesAreMany(values)) {
      if (std::optional<TSortVector<TValueKey>> second = OrderedSecondKeys(Before))
        return SortByTwoColumns(std::move(values), std::move(*second), Order, Before);
    }
    // Two ordered keys are equal exactly when their comparison is 0.
    if (tagsAlike)
      return SortEntries(std::move(values), Order, [&](const TValueKey& A, const TValueKey& B) {
        return A.Bits != B.Bits ? A.Bits < B.Bits : rest(A.Id, B.Id);
      });
    return SortEntries(std::move(values), Order, [&](const TValueKey& A, const TValueKey& B) {
      return A.Bits != B.Bits || A.Tag != B.Tag ? OrderedBefore(A, B) : rest(A.Id, B.Id);
    });
  }

  // The rows read first, alone, to judge whether the first column's keys tie often; then both
  // columns a stretch of rows at a time, so that a row's cells are still in the cache when the
  // second column reads them.
  static constexpr std::size_t JudgedRows = 4096, Stretch = 1024;

  // The keys of the line's first column for every row. When the first rows' keys (values, or texts
  // of few distinct values) tie often, the keys of the column that decides their ties (the line's
  // second) are read in the same pass, a stretch of rows of one column after the same stretch of
  // the other: the cells of a row lie together, and two passes over a million rows read them from
  // memory twice.
  TColumnKeys& FirstColumn() {
    const Integer first = FLine.front().Col;
    TTies& ties = Ties(first);
    if (ties.Keys || !ties.Operands.empty() || FLine.size() < 2 || FLine[1].Col == first) return Column(first);
    TTies& second = Ties(FLine[1].Col);
    if (second.Keys || !second.Operands.empty()) return Column(first);
    ties.Keys = std::make_unique<TColumnKeys>(FGrid, first, ties.Format, FLeft, FCount, nullptr, false);
    TColumnKeys& keys = *ties.Keys;
    const std::size_t judged = std::min(FCount, JudgedRows);
    keys.ReadUpTo(judged);
    if (!keys.TieOftenSoFar()) {
      keys.ReadUpTo(FCount);
      return keys;
    }
    second.Keys = std::make_unique<TColumnKeys>(FGrid, FLine[1].Col, second.Format, FLeft, FCount, nullptr, false);
    for (std::size_t to = judged;; to = std::min(FCount, to + Stretch)) {
      keys.ReadUpTo(to);
      second.Keys->ReadUpTo(to);
      if (to == FCount) break;
    }
    return keys;
  }

  // CompareLine and CompareLineIndexed over the keys of rows Left + A and Left + B, from the
  // line's step From on.
  Integer Line(uint32_t A, uint32_t B, std::size_t From = 0) {
    for (std::size_t k = From; k < FLine.size(); ++k) {
      const TStep& step = FLine[k];
      ++FGrid->St().FCompares;
      const Integer r = Compare(step.Col, A, B, step.Direction);
      if (r != 0) return step.Negate ? -r : r;
    }
    return 0;
  }

private:
  struct TStep {
    Integer Col;
    TSortDirection Direction;
    bool Negate;
  };

  // A row's ordered keys in the first two columns of the line (Tags: the first's rank, then the
  // second's), for a sort whose first keys tie often.
  struct TTwoKeys {
    uint64_t Bits;
    uint64_t Bits2;
    uint32_t Tags;
    uint32_t Id;
  };

  // The ordered value keys of the line's second column (its values, or the ranks of its few
  // distinct texts), taken out of it (no later step compares that column again), when it has such
  // keys.
  template <class TBefore>
  std::optional<TSortVector<TValueKey>> OrderedSecondKeys(TBefore Before) {
    const TStep step = FLine[1];
    for (std::size_t k = 2; k < FLine.size(); ++k)
      if (FLine[k].Col == step.Col) return std::nullopt;
    TColumnKeys& column = Column(step.Col);
    std::optional<TSortVector<TValueKey>> values = column.RankKeys();
    const bool ranked = values.has_value();
    if (!values && !column.HasValueKeys()) return std::nullopt;
    if (!values) values = column.TakeValueKeys();
    if (!column.OrderKeys(*values, step.Direction, Before(step.Negate ? 1 : -1))) {
      if (column.HasValueKeys()) column.PutBackValueKeys(std::move(*values));
      return std::nullopt;
    }
    // The ranks stand for the texts from here.
    if (ranked) column.DropTexts();
    return values;
  }

  // Order sorted by the line over Entries whose keys High and Low give: the two order as one number
  // of 128 bits, told without a branch whose answer a random column makes unforeseeable; rows alike
  // in both go on through the rest of the line.
  template <class TEntry, class TBefore, class THigh, class TLow>
  bool SortByWideKeys(TSortVector<TEntry> Entries, TRowOrder& Order, TBefore Before, THigh High, TLow Low) {
    Integer seconds = 0;
    const bool done = SortEntries(std::move(Entries), Order, [&](const TEntry& A, const TEntry& B) -> bool {
      const uint64_t highA = High(A), highB = High(B), lowA = Low(A), lowB = Low(B);
      seconds += highA == highB;
      if (((highA ^ highB) | (lowA ^ lowB)) == 0) [[unlikely]]
        return Before(Line(A.Id, B.Id, 2));
      using TBits = unsigned __int128;
      return (TBits(highA) << 64 | lowA) < (TBits(highB) << 64 | lowB);
    });
    FGrid->St().FCompares += seconds;
    return done;
  }

  // Order sorted by the line over entries that carry the ordered keys of its first two columns
  // (First and Second, in row order, freed once the entries hold them), rows tying on both going on
  // through the rest of the line. When the first column's values are whole numbers within 32 bits
  // and no blank ranks apart, the entries are Second itself, the first's keys written into its
  // Tags: no fresh memory for them, and half the bytes for the merge to move.
  template <class TBefore>
  bool SortByTwoColumns(TSortVector<TValueKey> First, TSortVector<TValueKey> Second, TRowOrder& Order, TBefore Before) {
    const bool ascending = Before(FLine.front().Negate ? 1 : -1);
    uint32_t tags = 0;
    for (std::size_t k = 0; k < First.size(); ++k) tags |= First[k].Tag | Second[k].Tag;
    if (tags == 0 && NarrowFirstKeysInto(First, Second, ascending)) {
      FreeBuffer(First);
      // Each entry: Tag the first column's key, Bits the second's.
      return SortByWideKeys(
          std::move(Second), Order, Before, [](const TValueKey& E) -> uint64_t { return E.Tag; },
          [](const TValueKey& E) { return E.Bits; });
    }
    TSortVector<TTwoKeys> entries;
    entries.reserve(First.size());
    uint32_t ranked = 0;
    for (std::size_t k = 0; k < First.size(); ++k) {
      entries.push_back({First[k].Bits, Second[k].Bits, First[k].Tag << 1 | Second[k].Tag, First[k].Id});
      ranked |= entries.back().Tags;
    }
    FreeBuffer(First);
    FreeBuffer(Second);
    if (ranked == 0) {
      // No blank ranks apart (IgnoreBlanks).
      return SortByWideKeys(
          std::move(entries), Order, Before, [](const TTwoKeys& E) { return E.Bits; },
          [](const TTwoKeys& E) { return E.Bits2; });
    }
    Integer seconds = 0;
    const bool done = SortEntries(std::move(entries), Order, [&](const TTwoKeys& A, const TTwoKeys& B) -> bool {
      const uint32_t tagA = A.Tags >> 1, tagB = B.Tags >> 1;
      if (A.Bits != B.Bits || tagA != tagB) return (tagA < tagB) | ((tagA == tagB) & (A.Bits < B.Bits));
      ++seconds;
      const uint32_t tag2A = A.Tags & 1, tag2B = B.Tags & 1;
      if (A.Bits2 != B.Bits2 || tag2A != tag2B) return (tag2A < tag2B) | ((tag2A == tag2B) & (A.Bits2 < B.Bits2));
      return Before(Line(A.Id, B.Id, 2));
    });
    FGrid->St().FCompares += seconds;
    return done;
  }

  // Kept a function of its own: inlined into its caller the merge's loop was compiled into more
  // instructions per comparison.
  template <class TKey, class TLess>
  [[gnu::noinline]] bool SortEntries(TSortVector<TKey> Entries, TRowOrder& Order, TLess Less) {
    Integer compares = 0;
    StableSortItems(Entries, [&](const TKey& A, const TKey& B) {
      ++compares;
      return Less(A, B);
    });
    FGrid->St().FCompares += compares;
    // Made only now, in the memory the merge gave back, rather than fresh room beside the entries.
    Order.reserve(Entries.size());
    for (const TKey& entry : Entries) Order.push_back(entry.Id);
    return true;
  }

  // A column's keys before they are read for every row: the operands of the rows compared so far,
  // which CompareOperands compares as the keys would (the keys answer what it answers), and the
  // column's format, asked once.
  struct TTies {
    TColumnKeys::TFormat Format;
    std::unordered_map<uint32_t, TSortOperand> Operands;
    std::unique_ptr<TColumnKeys> Keys;   // once read for every row
  };

  // The operands read row by row before a column's keys are read whole: a fraction of the rows,
  // and at least as many as make reading them whole not worth it for a few ties.
  std::size_t TiesReadAlone() const { return std::max<std::size_t>(1024, FCount / 32); }

  // The column's comparison of rows Left + A and Left + B, its keys read only as far as asked.
  Integer Compare(Integer ACol, uint32_t A, uint32_t B, TSortDirection Direction) {
    TTies& ties = Ties(ACol);
    if (!ties.Keys && ties.Operands.size() + 2 > TiesReadAlone()) ReadWhole(ACol, ties);
    if (ties.Keys) return ties.Keys->Compare(A, B, Direction);
    TSortOperand& a = Operand(ACol, ties, A);
    TSortOperand& b = Operand(ACol, ties, B);
    return TNeoGridSorter::CompareOperands(FGrid, ACol, ties.Format.Style, ties.Format.Prefix, ties.Format.Suffix, a, b,
                                           Direction);
  }

  // The keys of every row of the column, for a sort by it.
  TColumnKeys& Column(Integer ACol) {
    TTies& ties = Ties(ACol);
    if (!ties.Keys) ReadWhole(ACol, ties);
    return *ties.Keys;
  }

  TTies& Ties(Integer ACol) {
    auto& ties = FTies[static_cast<std::size_t>(ACol)];
    if (!ties) {
      // The format as CompareRows asks for it, once for the column.
      ties = std::make_unique<TTies>(TTies{{FStyle, String(), String()}, {}, nullptr});
      FGrid->DoGetFormat(ACol, ties->Format.Style, ties->Format.Prefix, ties->Format.Suffix);
    }
    return *ties;
  }

  TSortOperand& Operand(Integer ACol, TTies& Ties, uint32_t Id) {
    auto found = Ties.Operands.find(Id);
    if (found == Ties.Operands.end()) {
      const Integer row = FLeft + static_cast<Integer>(Id);
      found = Ties.Operands.try_emplace(Id, FGrid, ACol, row, TNeoGridSorter::SortText(FGrid, ACol, row)).first;
    }
    return found->second;
  }

  // Reads the column's keys for every row, the texts of the rows compared so far not asked again.
  void ReadWhole(Integer ACol, TTies& Ties) {
    TTextsRead read;
    read.reserve(Ties.Operands.size());
    for (auto& [id, operand] : Ties.Operands) read.emplace(id, std::move(operand.Text));
    Ties.Operands = {};
    Ties.Keys = std::make_unique<TColumnKeys>(FGrid, ACol, Ties.Format, FLeft, FCount, &read);
  }

  TNeoStringGrid* FGrid;
  Integer FLeft;
  std::size_t FCount;
  TSortStyle FStyle;
  std::vector<TStep> FLine;
  std::vector<std::unique_ptr<TTies>> FTies;
};

void TNeoGridSorter::SortRange(TNeoStringGrid* Grid, bool Indexed, Integer ACol, Integer Left, Integer Right) {
  if (Left >= Right || (!Indexed && (ACol < 0 || ACol >= Grid->TotalColCount()))) return;
  const Integer target = Indexed ? 1 : Grid->St().FSortDir;
  // The buffers given back while the range sorts are made again in the same memory.
  const neogridsort::TBlockReuse reuse;
  const auto count = static_cast<std::size_t>(Right - Left + 1);
  TRowOrder order;
  // Row A goes before row B when its line compares as the direction's opposite.
  auto before = [target](Integer Line) { return (Line > 0 ? 1 : Line < 0 ? -1 : 0) == -target; };
  if (KeysAllowed(Grid)) {
    TKeys keys(Grid, Indexed, ACol, Left, count);
    if (!keys.SortByFirstColumn(order, before)) {
      order = Identity(count);
      StableSortItems(order, [&](uint32_t A, uint32_t B) { return before(keys.Line(A, B)); });
    }
  } else {
    order = Identity(count);
    // The rows stay where they are until the order is known: every pair a handler sees names
    // the rows as they stand.
    StableSortItems(order, [&](uint32_t A, uint32_t B) {
      const Integer a = Left + static_cast<Integer>(A), b = Left + static_cast<Integer>(B);
      return before(Indexed ? Grid->CompareLineIndexed(0, a, b) : Grid->CompareLine(ACol, a, b));
    });
  }
  MoveRowsInto(Grid, Left, order);
}

void TNeoStringGrid::QuickSortRange(Integer ACol, Integer Left, Integer Right) {
  St().FSortDir = GetSortSettings()->GetDirection() == sdAscending ? 1 : -1;
  TNeoGridSorter::SortRange(this, false, ACol, Left, Right);
}

void TNeoStringGrid::QuickSortRangeIndexed(Integer Left, Integer Right) {
  St().FSortDir = GetSortSettings()->GetDirection() == sdAscending ? 1 : -1;
  TNeoGridSorter::SortRange(this, true, -1, Left, Right);
}

void TNeoStringGrid::QuickUnSortRange(Integer Left, Integer Right) {
  TIntList& xref = *St().FUnSortRowXRef;
  while (Left < Right) {
    const Integer v = xref.GetInteger((Left + Right) / 2);
    Integer i = Left, j = Right;
    do {
      while (xref.GetInteger(i) < v && i < Right) ++i;
      while (v < xref.GetInteger(j) && j > Left) --j;
      if (i <= j) {
        const Integer a = xref.GetInteger(i), b = xref.GetInteger(j);
        if (i != j && a != b) {
          SortSwapRows(i, j);
          xref.SetInteger(i, b);
          xref.SetInteger(j, a);
        }
        ++i;
        --j;
      }
    } while (i <= j);
    if (Left < j) QuickUnSortRange(Left, j);
    Left = i;
  }
}

void TNeoStringGrid::QuickSort(Integer ACol, Integer Left, Integer Right) {
  TNeoGridSorter::TSpareRows spare(this);
  QuickSortRange(ACol, Left, Right);
}

void TNeoStringGrid::QuickSortIndexed(Integer Left, Integer Right) {
  TNeoGridSorter::TSpareRows spare(this);
  QuickSortRangeIndexed(Left, Right);
}

// ---------------------------------------------------------------------------------------------
// The sorts
// ---------------------------------------------------------------------------------------------
// What a whole sort keeps and gives back on every way out: column 0, the top row (with
// KeepScrollOnSort), the floating footer's visibility and FixedFooters (when Footer), ClearTextOnly,
// and the update bracket.
class TNeoGridSorter::TSortFrame {
public:
  TSortFrame(TNeoStringGrid* Grid, bool Footer) : FGrid(Grid), FFooter(Footer) {
    TSortSettings* settings = Grid->GetSortSettings();
    if (settings->GetNormalCellsOnly() && Grid->GetFixedCols() > 0) FColumnZero = std::make_unique<TColumnZeroKeeper>(Grid);
    FTopRow = Grid->GetTopRowEx();
    FClearTextOnly = Grid->St().FClearTextOnly;
    Grid->St().FClearTextOnly = false;
    FFixedFooters = Grid->St().FFixedFooters;
    FFooterVisible = Footer && Grid->GetFloatingFooter()->GetVisible();
    Grid->BeginUpdate();
    if (FFooterVisible) Grid->GetFloatingFooter()->SetVisible(false);
  }
  ~TSortFrame() {
    FColumnZero.reset();
    if (FGrid->GetNavigation()->GetKeepScrollOnSort()) FGrid->SetTopRowEx(FTopRow);
    if (FFooterVisible) FGrid->GetFloatingFooter()->SetVisible(true);
    if (FFooter) FGrid->St().FFixedFooters = FFixedFooters;
    FGrid->St().FClearTextOnly = FClearTextOnly;
    FGrid->EndUpdate();
    if (!FFooter) return;
    if (FFooterVisible) FGrid->UpdateFooter();
    if (FRepaintSearch && FGrid->GetSearchFooter()->GetVisible() && FGrid->GetSearchPanel() &&
        FGrid->GetSearchPanel()->GetVisible())
      FGrid->GetSearchPanel()->Invalidate();
  }
  TSortFrame(const TSortFrame&) = delete;
  TSortFrame& operator=(const TSortFrame&) = delete;
  void RepaintSearchPanel() { FRepaintSearch = true; }

private:
  TNeoStringGrid* FGrid;
  bool FFooter;
  std::unique_ptr<TColumnZeroKeeper> FColumnZero;
  Integer FTopRow = 0;
  bool FClearTextOnly = false;
  Integer FFixedFooters = 0;
  bool FFooterVisible = false;
  bool FRepaintSearch = false;
};

namespace {

bool IsNormalRow(TNeoStringGrid* Grid, Integer ARow) {
  return ARow >= Grid->GetFixedRows() && ARow < Grid->GetRowCount();
}

}  // namespace

void TNeoGridSorter::PlaceCurrentRow(TNeoStringGrid* Grid, TSpareRows& Spare, Integer Current, bool RowEvents, bool Stay) {
  Spare.Empty();
  TFlagScope entered(Grid->St().FEntered, false);
  if (!Grid->St().FNavigation->GetMoveRowOnSort()) {
    if (Stay) Grid->SetRowEx(Current);
    return;
  }
  if (IsNormalRow(Grid, Grid->St().FSortRow)) {
    TFlagScope block(Grid->St().FBlockCellChanging, Grid->St().FBlockCellChanging || RowEvents);
    Grid->SetRowEx(Grid->St().FSortRow);
  }
  if (RowEvents && Grid->St().FSortRow != Current && Grid->OnRowChanging) {
    bool allow = true;
    Grid->OnRowChanging(Grid, Current, Grid->St().FSortRow, allow);
  }
  Grid->St().FOldRowSel = -1;
}

void TNeoStringGrid::TState::InitSortXRef() {
  // The list has no listener: its count is set once and the rows written in place, its fresh
  // memory filled in one call.
  const Integer count = Grid->GetRowCount();
  FSortRowXRef->Clear();
  FSortRowXRef->SetCapacity(count);
  neogridsort::FillHeapPages(FSortRowXRef->List(), static_cast<std::size_t>(count) * sizeof(Pointer));
  FSortRowXRef->SetCount(count);
  for (Integer r = 0; r < count; ++r) FSortRowXRef->PutInteger(r, r);
}

void TNeoStringGrid::QSort() {
  TSortSettings* settings = GetSortSettings();
  if (settings->GetColumn() < 0) return;
  if (St().FSortRowXRef->GetCount() != GetRowCount()) St().InitSortXRef();
  St().FSortIndexes->Clear();
  TNeoGridSorter::TSortFrame frame(this, true);
  const Integer current = GetRowEx();
  const bool moveRow = St().FNavigation->GetMoveRowOnSort();
  const bool disjunct = St().FMouseActions->GetDisjunctRowSelect();
  {
    TNeoGridSorter::TSpareRows spare(this);
    St().FSortRow = current;
    if (moveRow && !disjunct && IsNormalRow(this, GetRowCount() - 4)) {
      TFlagScope block(St().FBlockCellChanging, true);
      SetRowEx(GetRowCount() - 4);
    }
    QuickSortRange(settings->GetColumn(), GetFixedRows(), GetRowCount() - St().FFixedFooters - 4);
    TNeoGridSorter::PlaceCurrentRow(this, spare, current, true,
                                    current >= GetFixedRows() && current < GetRowCount() - St().FFixedFooters - 1 && !disjunct);
  }
  if (OnRowUpdate && !moveRow) OnRowUpdate(this, current, GetRowEx());
  frame.RepaintSearchPanel();
}

void TNeoStringGrid::QSortIndexed() {
  if (St().FSortIndexes->GetCount() == 0) throw ENeoGridError(u"No indexes specified for indexed sort");
  if (St().FSortRowXRef->GetCount() != GetRowCount()) St().InitSortXRef();
  TNeoGridSorter::TSortFrame frame(this, true);
  const Integer current = GetRowEx();
  const bool moveRow = St().FNavigation->GetMoveRowOnSort();
  TNeoGridSorter::TSpareRows spare(this);
  St().FSortRow = current;
  if (moveRow) SetRowEx(GetRowCount() - 3);
  QuickSortRangeIndexed(GetFixedRows(), GetRowCount() - St().FFixedFooters - 4);
  TNeoGridSorter::PlaceCurrentRow(this, spare, current, false, IsNormalRow(this, current));
}

void TNeoStringGrid::QSortGroup() { QSortGroupRows(false); }

void TNeoStringGrid::QSortGroupIndexed() { QSortGroupRows(true); }

void TNeoStringGrid::QSortGroupRows(bool Indexed) {
  TSortSettings* settings = GetSortSettings();
  if (!Indexed && settings->GetColumn() < 0) return;
  if (St().FSortRowXRef->GetCount() != GetRowCount()) St().InitSortXRef();
  TNeoGridSorter::TSortFrame frame(this, false);
  TNeoGridSorter::TSpareRows spare(this);
  const Integer current = GetRowEx();
  const bool moveRow = St().FNavigation->GetMoveRowOnSort();
  St().FSortRow = current;
  if (moveRow) {
    TFlagScope block(St().FBlockCellChanging, true);
    SetRowEx(GetRowCount() - 3);
  }
  const Integer first = GetFixedRows(), last = GetRowCount() - 3 - St().FFixedFooters - 1;
  Integer deepest = -1;
  for (Integer r = first; r <= last; ++r)
    if (IsNode(r)) deepest = std::max(deepest, GetNodeLevel(r));
  for (Integer r = first; r <= last && deepest >= 0; ++r) {
    if (!IsNode(r) || GetNodeState(r) || GetNodeLevel(r) != deepest) continue;
    const Integer lastChild = std::min(r + GetNodeSpan(r) - 1, last);
    if (lastChild - r < 2) continue;
    if (Indexed)
      QuickSortRangeIndexed(r + 1, lastChild);
    else
      QuickSortRange(settings->GetColumn(), r + 1, lastChild);
  }
  TNeoGridSorter::PlaceCurrentRow(this, spare, current, true, IsNormalRow(this, current));
}

void TNeoStringGrid::QUnSort() {
  if (St().FSortRowXRef->GetCount() == 0 || HasNodes()) return;
  // Rows inserted or removed since the cross-reference was made: the order since then is the
  // unsorted one.
  if (St().FSortRowXRef->GetCount() != GetRowCount()) St().InitSortXRef();
  St().FUnSortRowXRef->Clear();
  for (Integer i = 0; i < St().FSortRowXRef->GetCount(); ++i) St().FUnSortRowXRef->Add(St().FSortRowXRef->GetInteger(i));
  TSortSettings* settings = GetSortSettings();
  {
    std::unique_ptr<TNeoGridSorter::TColumnZeroKeeper> columnZero;
    if (settings->GetNormalCellsOnly() && GetFixedCols() > 0) columnZero = std::make_unique<TNeoGridSorter::TColumnZeroKeeper>(this);
    BeginUpdate();
    const auto endUpdate = ScopeExit([this] { EndUpdate(); });
    QuickUnSortRange(0, GetRowCount() - 1);
    if (settings->GetIndexShow()) St().FSortIndexes->Clear();
    columnZero.reset();
  }
  settings->SetColumn(-1);
}

void TNeoStringGrid::Sort(Integer ACol, TSortDirection Direction) {
  TSortSettings* settings = GetSortSettings();
  settings->SetColumn(ACol);
  settings->SetDirection(Direction);
  QSort();
  if (St().FNumCellControls > 0) CellControlsUpdate(true);
}

void TNeoStringGrid::SortByColumn(Integer ACol) {
  if (GetRowCount() <= 1) return;
  GetSortSettings()->SetColumn(ACol);
  QSort();
}
