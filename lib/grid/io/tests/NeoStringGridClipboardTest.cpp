// The clipboard: the text a copy puts (a table of cell texts and selections), pastes of text,
// rich text and the cell stream (growth, read-only cells, quoted multi-line fields, smart fill and
// series in two locales), copies between two grids, cut and its undo.
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lib/grid/cells/NeoCellColorSettings.h"
#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/core/NeoGridUndoRedo.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/gridutil/NeoGridUtilText.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/WinBase.h"
#include "platform/win/WinUser.h"

namespace clipboard_test {

// A grid of its own class for the paste tests. It overrides SaveCell (to give the same texts), as
// a program's class may: its copies ask SaveCell for every cell.
class TPasteProbeGrid : public TNeoStringGrid {
  ZELK_CLASS(TPasteProbeGrid, TNeoStringGrid)
public:
  using TNeoStringGrid::TNeoStringGrid;
  String SaveCell(Integer ACol, Integer ARow) override { return TNeoStringGrid::SaveCell(ACol, ARow); }
};

// A program's class whose saved texts are bracketed.
class TBracketSaveGrid : public TNeoStringGrid {
public:
  using TNeoStringGrid::TNeoStringGrid;
  String SaveCell(Integer ACol, Integer ARow) override { return u"[" + TNeoStringGrid::SaveCell(ACol, ARow) + u"]"; }
};

UINT Registered(const char16_t* Name) { return RegisterClipboardFormat(Name); }

void PutBlock(UINT Format, const void* Bytes, std::size_t Count) {
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, Count);
  std::memcpy(GlobalLock(g), Bytes, Count);
  GlobalUnlock(g);
  SetClipboardData(Format, g);
}

// Replaces the clipboard's content by one block of Format.
void SetClip(UINT Format, const std::string& Bytes) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  PutBlock(Format, Bytes.data(), Bytes.size());
  CloseClipboard();
}

void SetClipText(const String& Text) {
  SetClip(CF_UNICODETEXT, std::string(reinterpret_cast<const char*>(Text.c_str()), (Text.size() + 1) * sizeof(Char)));
}

// The bytes of Format on the clipboard; empty when it holds none.
std::string ClipBytes(UINT Format) {
  if (!OpenClipboard(nullptr)) return {};
  std::string bytes;
  if (HANDLE h = GetClipboardData(Format)) {
    bytes.assign(static_cast<const char*>(GlobalLock(h)), GlobalSize(h));
    GlobalUnlock(h);
  }
  CloseClipboard();
  return bytes;
}

String ClipText() {
  std::string b = ClipBytes(CF_UNICODETEXT);
  String s(reinterpret_cast<const Char*>(b.data()), b.size() / sizeof(Char));
  return s.substr(0, s.find(Char(0)));
}

void EmptyTheClipboard() {
  if (!OpenClipboard(nullptr)) return;
  EmptyClipboard();
  CloseClipboard();
}

class NeoStringGridClipboard : public TGridTest<TPasteProbeGrid> {
protected:
  void SetUp() override {
    TGridTest<TPasteProbeGrid>::SetUp();
    Saved = FormatSettings;
    EmptyTheClipboard();
    MakeGrid(TGridTestLayout{.ColCount = 4, .RowCount = 6, .ColWidth = 60});
    G->SetFixedCols(0);
    G->SetFixedRows(0);
    SetGridOptions({goEditing});
    ShowGrid();
  }
  void TearDown() override {
    EmptyTheClipboard();
    FormatSettings = Saved;
    TGridTest<TPasteProbeGrid>::TearDown();
  }
  // Fills row R from column 0 on.
  void Row(TNeoStringGrid* Grid, Integer R, std::initializer_list<String> Texts) {
    Integer c = 0;
    for (const String& t : Texts) Grid->SetCells(c++, R, t);
  }
  void Select(Integer L, Integer T, Integer R, Integer B) { G->SetSelection(GridRectOf(L, T, R, B)); }
  TNavigation* Nav() { return G->GetNavigation(); }
  TFormatSettings Saved;
};

// ---------------------------------------------------------------------------------------------
// The text of a copy

struct TTextCase {
  const char* Name;
  std::function<void(TNeoStringGrid*)> Prepare;
  TGridRect Selection;
  String Expected;
};

TEST_F(NeoStringGridClipboard, CopiedTextFollowsCellsSelectionsAndConventions) {
  const std::vector<TTextCase> cases = {
      {"single cell, no line end", [](TNeoStringGrid*) {}, GridRectOf(1, 0, 1, 0), u"b"},
      {"one row: TAB between cells, no line end", [](TNeoStringGrid*) {}, GridRectOf(0, 0, 2, 0), u"a\tb\tc"},
      {"two rows: every row ends in CR LF", [](TNeoStringGrid*) {}, GridRectOf(0, 0, 1, 1), u"a\tb\r\nd\te\r\n"},
      {"multi-line cell: one LF per break, quoted, inner quotes doubled",
       [](TNeoStringGrid* g) { g->SetCells(1, 0, u"say \"hi\"\r\nnow\rend"); }, GridRectOf(0, 0, 1, 0),
       u"a\t\"say \"\"hi\"\"\nnow\nend\""},
      {"multi-line cell in the spreadsheet convention",
       [](TNeoStringGrid* g) {
         g->SetMultilineCells(true);
         g->SetExcelClipboardFormat(true);
         g->SetCells(0, 0, u"x\r\ny");
       },
       GridRectOf(0, 0, 0, 0), u"\"x\x0By\""},
      {"TAB and quotes: quoted, inner quotes doubled",
       [](TNeoStringGrid* g) {
         g->SetCells(1, 0, u"tab\there");
         g->SetCells(2, 0, u"\"q\" 12\"");
       },
       GridRectOf(0, 0, 2, 0), u"a\t\"tab\there\"\t\"\"\"q\"\" 12\"\"\""},
      {"markup kept", [](TNeoStringGrid* g) { g->SetCells(0, 0, u"<b>bold</b>"); }, GridRectOf(0, 0, 0, 0),
       u"<b>bold</b>"},
      {"markup stripped",
       [](TNeoStringGrid* g) {
         g->SetCells(0, 0, u"<b>bold</b>");
         g->GetNavigation()->SetCopyHTMLTagsToClipboard(false);
       },
       GridRectOf(0, 0, 0, 0), u"bold"},
      {"rich text as plain text", [](TNeoStringGrid* g) { g->SetCells(0, 0, u"{\\rtf1\\ansi Hello}"); },
       GridRectOf(0, 0, 0, 0), u"Hello"},
      {"pair-encoded text decoded", [](TNeoStringGrid* g) { g->SetCells(0, 0, EncodePairEncodedText(u"\u03A9m")); },
       GridRectOf(0, 0, 0, 0), u"\u03A9m"},
      {"hidden column left out", [](TNeoStringGrid* g) { g->HideColumn(1); }, GridRectOf(0, 0, 1, 0), u"a\tc"},
  };
  for (const TTextCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TPasteProbeGrid* g = AddGrid(TGridTestLayout{.ColCount = 4, .RowCount = 4});
    g->SetFixedCols(0);
    g->SetFixedRows(0);
    Row(g, 0, {u"a", u"b", u"c", u"x"});
    Row(g, 1, {u"d", u"e", u"f", u"y"});
    c.Prepare(g);
    g->SetSelection(c.Selection);
    EXPECT_EQ(UTF8Encode(g->GetSelectionAsText()), UTF8Encode(c.Expected));
    g->CopySelectionToClipboard();
    EXPECT_EQ(UTF8Encode(ClipText()), UTF8Encode(c.Expected));
  }
}

TEST_F(NeoStringGridClipboard, DisjunctRowsCopyTheSelectedRowsOnly) {
  for (bool persistent : {false, true}) {
    SCOPED_TRACE(persistent ? "RowSelectPersistent" : "display rows");
    Row(G, 0, {u"a", u"b"});
    Row(G, 1, {u"c", u"d"});
    Row(G, 2, {u"e", u"f"});
    G->SetColCount(2);
    G->GetMouseActions()->SetRowSelectPersistent(persistent);
    G->GetMouseActions()->SetDisjunctRowSelect(true);
    G->ResetRowSelect();
    G->SetRowSelect(0, true);
    G->SetRowSelect(2, true);
    G->CopySelectionToClipboard();
    EXPECT_EQ(UTF8Encode(ClipText()), "a\tb\r\ne\tf\r\n");
    G->GetMouseActions()->SetDisjunctRowSelect(false);
  }
}

// A cell's text as a plain join puts it: quoted when it holds a TAB, a line break or a quote,
// inner quotes doubled, every line break (CR LF, CR, LF) one LF.
String PlainField(const String& S) {
  if (S.find_first_of(u"\t\r\n\"") == String::npos) return S;
  String out = u"\"";
  for (std::size_t i = 0; i < S.size(); ++i) {
    if (S[i] == u'\r' && i + 1 < S.size() && S[i + 1] == u'\n') continue;
    if (S[i] == u'"') out += u'"';
    out += S[i] == u'\r' ? u'\n' : S[i];
  }
  return out + u"\"";
}

// Ctrl+A over rows picked apart, then Copy, puts the text a plain join of the cells gives, row after
// row, TAB between cells, CR LF after each row, NUL-terminated: umlauts, emoji, line breaks, TABs
// and quotes inside cells, empty cells, and cells and rows longer than the blocks the text is
// gathered in. The range selection's text is the same join.
TEST_F(NeoStringGridClipboard, SelectAllThenCopyPutsThePlainJoinOfTheCells) {
  const String texts[] = {u"M\u00FCller", u"Stra\u00DFe \u00C4\u00D6\u00DC", u"\U0001F600 smile", u"two\r\nlines",
                          u"lone\rcr", u"lf\nonly", u"tab\tinside", u"say \"hi\"", String(), u"plain",
                          String(70000, u'\u00E9'), u"\U0001F468\u200D\U0001F469\u200D\U0001F467"};
  TPasteProbeGrid* g = AddGrid(TGridTestLayout{.ColCount = 6, .RowCount = 1201});
  g->SetFixedCols(1);
  g->SetFixedRows(1);
  g->SetOptions(g->GetOptions() + goRangeSelect);
  g->GetMouseActions()->SetDisjunctRowSelect(true);
  std::size_t next = 0;
  String join;
  for (Integer r = 1; r < g->GetRowCount(); ++r) {
    g->SetCells(0, r, IntToStr(r));
    for (Integer c = 1; c < g->GetColCount(); ++c) {
      // The long text once, the others in turn.
      String text = texts[next++ % std::size(texts)];
      if (text.size() > 1000 && r > 3) text = u"x";
      g->SetCells(c, r, text);
      join += PlainField(text) + (c + 1 < g->GetColCount() ? u"\t" : u"\r\n");
    }
  }
  g->SetFocus();
  Pump();
  Chord(VK_CONTROL, 'A');
  ASSERT_EQ(g->GetSelectedRowListCount(), g->GetRowCount() - 1);
  g->CopySelectionToClipboard();
  const std::string bytes = ClipBytes(CF_UNICODETEXT);
  ASSERT_EQ(bytes.size(), (join.size() + 1) * sizeof(Char));
  EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(join.c_str()), (join.size() + 1) * sizeof(Char)));

  g->GetMouseActions()->SetDisjunctRowSelect(false);
  g->SetSelection(GridRectOf(1, 1, g->GetColCount() - 1, g->GetRowCount() - 1));
  EXPECT_TRUE(g->GetSelectionAsText() == join);
}

// A copy of many megabytes (its block grown past the size from which its pages come in ahead of the
// text on a thread of their own) is the plain join of the cells: random texts of up to 40,000
// characters of letters, umlauts, emoji, quotes, TABs, line breaks, "<" and markup, which the copy
// strips of its tags.
TEST_F(NeoStringGridClipboard, ACopyOfManyMegabytesIsThePlainJoinOfTheCells) {
  const String units[] = {u"a", u"bc", u"\u00DC", u"\U0001F600", u"\r\n", u"\r", u"\n", u"\t", u"\"", u"x<y", u" "};
  std::mt19937 random(11);
  const auto pick = [&](int N) { return std::uniform_int_distribution<int>(0, N - 1)(random); };
  TPasteProbeGrid* g = AddGrid(TGridTestLayout{.ColCount = 4, .RowCount = 400});
  g->SetFixedCols(0);
  g->SetFixedRows(0);
  g->GetNavigation()->SetCopyHTMLTagsToClipboard(false);
  String join;
  for (Integer r = 0; r < g->GetRowCount(); ++r)
    for (Integer c = 0; c < g->GetColCount(); ++c) {
      String text, field;
      if (pick(7) == 0) {
        // Markup: copied as its text without the tags.
        text = String(static_cast<std::size_t>(pick(9000)), u'm');
        field = text;
        text = u"<i>" + text + u"</i>";
      } else {
        const int length = pick(3) == 0 ? pick(40000) : pick(12);
        for (int n = 0; static_cast<int>(text.size()) < length; ++n) text += units[pick(11)];
        field = PlainField(text);
      }
      g->SetCells(c, r, text);
      join += field + (c + 1 < g->GetColCount() ? u"\t" : u"\r\n");
    }
  ASSERT_GT(join.size() * sizeof(Char), std::size_t(16) << 20);
  ShowGrid();
  g->SetSelection(GridRectOf(0, 0, g->GetColCount() - 1, g->GetRowCount() - 1));
  g->CopySelectionToClipboard();
  const std::string bytes = ClipBytes(CF_UNICODETEXT);
  ASSERT_EQ(bytes.size(), (join.size() + 1) * sizeof(Char));
  EXPECT_TRUE(bytes == std::string(reinterpret_cast<const char*>(join.c_str()), (join.size() + 1) * sizeof(Char)));
}

// A grid of exactly the grid's class copies its stored texts as views into the cell store where
// SaveCell would give them unchanged; a descendant copies SaveCell's text of every cell. Random
// cells (umlauts, emoji, line breaks, tabs, quotes, markup, pair-encoded texts, empty cells),
// colours in some rows only, a merged block, a hidden column in every other round, rows picked
// apart, the markup switch and the spreadsheet convention in turn: both copies put the same text,
// and the selection's text is the same as the descendant's.
TEST_F(NeoStringGridClipboard, ACopyReadingStoredTextsInPlaceEqualsTheCopyOfEverySavedText) {
  const String units[] = {u"a", u"\u00DC", u"\U0001F600", u"\r\n", u"\r", u"\n", u"\t", u"\"", u"<b>x</b>", u"{\\rtf1 r}", u" "};
  std::mt19937 random(3);
  const auto pick = [&](int N) { return std::uniform_int_distribution<int>(0, N - 1)(random); };
  for (int round = 0; round < 16; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    auto* exact = AddGrid<TNeoStringGrid>(TGridTestLayout{.ColCount = 6, .RowCount = 40});
    auto* other = AddGrid<TPasteProbeGrid>(TGridTestLayout{.ColCount = 6, .RowCount = 40});
    std::vector<Integer> picked;
    for (Integer r = 1; r < 40; ++r)
      if (pick(3) != 0) picked.push_back(r);
    for (TNeoStringGrid* g : {static_cast<TNeoStringGrid*>(exact), static_cast<TNeoStringGrid*>(other)}) {
      g->SetFixedCols(1);
      g->SetFixedRows(1);
      g->SetOptions(g->GetOptions() + goRangeSelect);
      g->GetNavigation()->SetCopyHTMLTagsToClipboard(round % 4 < 2);
      g->SetExcelClipboardFormat(round % 3 == 0);
      g->SetMultilineCells(round % 3 == 0);
    }
    for (Integer r = 0; r < 40; ++r)
      for (Integer c = 0; c < 6; ++c) {
        String text;
        for (int n = pick(6) == 0 ? 0 : 1 + pick(4); n > 0; --n) text += units[pick(11)];
        if (pick(12) == 0) text = EncodePairEncodedText(u"wide \u00E9" + text);
        exact->SetCells(c, r, text);
        other->SetCells(c, r, text);
      }
    for (Integer r = 1; r < 40; ++r)
      if (pick(4) == 0) {
        const Integer c = 1 + pick(5);
        exact->GetCellProperties(c, r)->SetBrushColor(clYellow);
        other->GetCellProperties(c, r)->SetBrushColor(clYellow);
      }
    for (TNeoStringGrid* g : {static_cast<TNeoStringGrid*>(exact), static_cast<TNeoStringGrid*>(other)}) {
      g->MergeCells(2, 4, 2, 2);
      if (round % 2 == 1) g->HideColumn(3);
      g->GetMouseActions()->SetDisjunctRowSelect(true);
      for (const Integer r : picked) g->SetRowSelect(r, true);
    }
    ShowGrid();
    exact->CopySelectionToClipboard();
    const String copied = ClipText();
    other->CopySelectionToClipboard();
    EXPECT_FALSE(copied.empty());
    EXPECT_TRUE(copied == ClipText());
    for (TNeoStringGrid* g : {static_cast<TNeoStringGrid*>(exact), static_cast<TNeoStringGrid*>(other)}) {
      g->GetMouseActions()->SetDisjunctRowSelect(false);
      g->SetSelection(GridRectOf(1, 1, g->GetColCount() - 1, 39));
    }
    EXPECT_TRUE(exact->GetSelectionAsText() == other->GetSelectionAsText());
  }
}

// A copy puts the texts a program's SaveCell gives, stored texts in place or not.
TEST_F(NeoStringGridClipboard, ACopyPutsTheTextsADescendantsSaveCellGives) {
  auto* g = AddGrid<TBracketSaveGrid>(TGridTestLayout{.ColCount = 3, .RowCount = 2});
  g->SetFixedCols(0);
  g->SetFixedRows(0);
  g->SetOptions(g->GetOptions() + goRangeSelect);
  Row(g, 0, {u"a", u"", u"b c"});
  Row(g, 1, {u"d", u"e", u""});
  ShowGrid();
  g->SetSelection(GridRectOf(0, 0, 2, 1));
  g->CopySelectionToClipboard();
  EXPECT_EQ(UTF8Encode(ClipText()), "[a]\t[]\t[b c]\r\n[d]\t[e]\t[]\r\n");
}

TEST_F(NeoStringGridClipboard, DisjunctColumnsCopyTheSelectedColumnsOnly) {
  Row(G, 0, {u"a", u"b", u"c", u"d"});
  G->SetRowCount(1);
  G->GetMouseActions()->SetDisjunctColSelect(true);
  G->SetColSelect(1, true);
  G->SetColSelect(3, true);
  G->CopySelectionToClipboard();
  EXPECT_EQ(UTF8Encode(ClipText()), "b\td");
}

TEST_F(NeoStringGridClipboard, CopyPutsTextRichTextAndTheCellStream) {
  Nav()->SetAllowRTFClipboard(true);
  Nav()->SetAllowFmtClipboard(true);
  G->SetCells(0, 0, u"{\\rtf1\\ansi caf\u00E9}");
  Select(0, 0, 1, 0);
  G->CopySelectionToClipboard();
  // Rich text as other programs exchange it: 8-bit, a character beyond ASCII as its escape.
  EXPECT_EQ(ClipBytes(Registered(u"Rich Text Format")), std::string("{\\rtf1\\ansi caf\\u233?}") + '\0');
  EXPECT_FALSE(ClipBytes(Registered(u"TNeoStringGrid Cells")).empty());
  EXPECT_EQ(G->St().GetClipTopLeft(), (TPoint{0, 0}));
  EXPECT_EQ(G->St().GetClipLastOp(), TNeoStringGrid::coCopy);
}

TEST_F(NeoStringGridClipboard, HtmlCopyPutsTheWrappedDocumentAsHtmlAndText) {
  Row(G, 0, {u"a", u"b"});
  G->CopyRectToClipboardAsHTML(GridRectOf(0, 0, 1, 0));
  std::string html = ClipBytes(Registered(u"HTML Format"));
  EXPECT_EQ(html.find('\0'), std::string::npos) << "no terminating NUL";
  EXPECT_EQ(html.rfind("Version:", 0), 0u);
  EXPECT_NE(html.find(">a<"), std::string::npos);
  EXPECT_EQ(UTF8Encode(ClipText()), html);
}

// ---------------------------------------------------------------------------------------------
// Paste

TEST_F(NeoStringGridClipboard, TextPasteGrowsRowsOnlyWhenAllowed) {
  for (bool grow : {true, false}) {
    SCOPED_TRACE(grow ? "growing" : "not growing");
    G->SetRowCount(6);
    Nav()->SetAllowClipboardRowGrow(grow);
    Select(0, 4, 0, 4);
    SetClipText(u"1\tx\r\n2\ty\r\n3\tz\r\n");
    G->PasteSelectionFromClipboard();
    EXPECT_EQ(G->GetRowCount(), grow ? 7 : 6);
    EXPECT_EQ(G->GetCells(0, 4), u"1");
    EXPECT_EQ(G->GetCells(1, 5), u"y");
    if (grow) {
      EXPECT_EQ(G->GetCells(1, 6), u"z");
    }
  }
}

TEST_F(NeoStringGridClipboard, TextPasteGrowsColumnsOnlyWhenAllowed) {
  for (bool grow : {true, false}) {
    SCOPED_TRACE(grow ? "growing" : "not growing");
    G->SetColCount(4);
    Nav()->SetAllowClipboardColGrow(grow);
    Select(2, 0, 2, 0);
    SetClipText(u"a\tb\tc\td");
    G->PasteSelectionFromClipboard();
    EXPECT_EQ(G->GetColCount(), grow ? 6 : 4);
    EXPECT_EQ(G->GetCells(3, 0), u"b");
    if (grow) {
      EXPECT_EQ(G->GetCells(5, 0), u"d");
    }
  }
}

TEST_F(NeoStringGridClipboard, TextPasteLeavesReadOnlyCellsUnlessAlways) {
  for (bool always : {false, true}) {
    SCOPED_TRACE(always ? "AllowClipboardAlways" : "editable cells only");
    Row(G, 0, {u"", u"keep"});
    G->SetReadOnly(1, 0, true);
    Nav()->SetAllowClipboardAlways(always);
    Select(0, 0, 0, 0);
    SetClipText(u"n\tm");
    G->PasteSelectionFromClipboard();
    EXPECT_EQ(G->GetCells(0, 0), u"n");
    EXPECT_EQ(G->GetCells(1, 0), always ? u"m" : u"keep");
  }
}

TEST_F(NeoStringGridClipboard, TextPasteWithoutEditingPastesNothing) {
  SetGridOptions({}, {goEditing});
  SetClipText(u"x");
  Select(0, 0, 0, 0);
  G->PasteSelectionFromClipboard();
  EXPECT_EQ(G->GetCells(0, 0), u"");
}

TEST_F(NeoStringGridClipboard, QuotedMultilineFieldsPasteBackIntoOneCell) {
  // Both conventions, with a quote inside; and a copy of this grid pastes back what it copied.
  SetClipText(u"\"a\x0B" u"b\"\t\"say \"\"hi\"\"\nok\"\r\nnext\t\"plain\"\r\n");
  Select(0, 0, 0, 0);
  G->PasteSelectionFromClipboard();
  EXPECT_EQ(G->GetCells(0, 0), u"a\r\nb");
  EXPECT_EQ(G->GetCells(1, 0), u"say \"hi\"\r\nok");
  EXPECT_EQ(G->GetCells(0, 1), u"next");
  EXPECT_EQ(G->GetCells(1, 1), u"plain") << "a field that opens with a quote is unquoted";

  Select(0, 0, 1, 1);
  G->CopySelectionToClipboard();
  Select(2, 2, 2, 2);
  G->PasteSelectionFromClipboard();
  for (Integer r = 0; r < 2; ++r)
    for (Integer c = 0; c < 2; ++c) EXPECT_EQ(G->GetCells(c + 2, r + 2), G->GetCells(c, r)) << c << "," << r;
}

// A field that opens with a quote is read in the spreadsheet convention (a TAB inside stays in the
// cell); any other field, and one whose closing quote is followed by more text, as it stands.
TEST_F(NeoStringGridClipboard, QuotedFieldsPasteUnquotedOthersAsTheyStand) {
  SetClipText(u"\"say \"\"hi\"\"\"\t12\"\tb\"c\t\"tab\there\"\r\n\"a\"b\tx\r\n");
  Select(0, 0, 0, 0);
  G->PasteSelectionFromClipboard();
  EXPECT_EQ(G->GetCells(0, 0), u"say \"hi\"");
  EXPECT_EQ(G->GetCells(1, 0), u"12\"");
  EXPECT_EQ(G->GetCells(2, 0), u"b\"c");
  EXPECT_EQ(G->GetCells(3, 0), u"tab\there");
  EXPECT_EQ(G->GetCells(0, 1), u"\"a\"b");
  EXPECT_EQ(G->GetCells(1, 1), u"x");
}

TEST_F(NeoStringGridClipboard, LineFeedTextFromOtherProgramsPastesAsRows) {
  SetClipText(u"1\t2\n3\t4\n");
  Select(0, 0, 0, 0);
  G->PasteSelectionFromClipboard();
  EXPECT_EQ(G->GetCells(1, 0), u"2");
  EXPECT_EQ(G->GetCells(0, 1), u"3");
}

// A text that ends in TAB (a spreadsheet's row ending in empty cells, the grid's own copy of one
// row whose last cell is empty) keeps its last row. Only an empty last field of a text without a
// final line end leaves its cell alone; every other empty field empties its cell.
TEST_F(NeoStringGridClipboard, TextEndingInTabKeepsItsLastRow) {
  struct TCase {
    const char* Name;
    String Text;
    std::vector<std::vector<String>> Expected;   // the cells (0, 0) .. (2, 2) afterwards
    TPoint Pasted;                               // the pasted columns and rows
  };
  const std::vector<TCase> cases = {
      {"one row ending in TAB", u"a\t", {{u"a", u"q", u"r"}, {u"s", u"t", u"u"}, {u"v", u"w", u"x"}}, {2, 1}},
      {"second row ending in TAB", u"a\tb\r\nx\t",
       {{u"a", u"b", u"r"}, {u"x", u"t", u"u"}, {u"v", u"w", u"x"}}, {2, 2}},
      {"rows ending in TAB and CR LF", u"a\t\r\nb\t\r\n",
       {{u"a", u"", u"r"}, {u"b", u"", u"u"}, {u"v", u"w", u"x"}}, {2, 2}},
      {"two TABs at the end", u"a\tb\r\nc\t\t", {{u"a", u"b", u"r"}, {u"c", u"", u"u"}, {u"v", u"w", u"x"}}, {3, 2}},
      {"a lone TAB", u"\t", {{u"", u"q", u"r"}, {u"s", u"t", u"u"}, {u"v", u"w", u"x"}}, {2, 1}},
      {"a quoted last field before the TAB", u"\"x\ty\"\t",
       {{u"x\ty", u"q", u"r"}, {u"s", u"t", u"u"}, {u"v", u"w", u"x"}}, {2, 1}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    G->SetColCount(3);
    G->SetRowCount(3);
    Row(G, 0, {u"p", u"q", u"r"});
    Row(G, 1, {u"s", u"t", u"u"});
    Row(G, 2, {u"v", u"w", u"x"});
    Integer cols = 0, rows = 0;
    G->PasteText(0, 0, c.Text, cols, rows);
    EXPECT_EQ((TPoint{cols, rows}), c.Pasted);
    for (Integer r = 0; r < 3; ++r)
      for (Integer col = 0; col < 3; ++col)
        EXPECT_EQ(UTF8Encode(G->GetCells(col, r)), UTF8Encode(c.Expected[r][col])) << col << ", " << r;
  }
}

// The grid's own copy of one row whose last cell is empty pastes that row into another grid.
TEST_F(NeoStringGridClipboard, CopyOfARowEndingInAnEmptyCellPastesIt) {
  G->SetColCount(3);
  Row(G, 0, {u"a", u"b", u""});
  Select(0, 0, 2, 0);
  G->CopySelectionToClipboard();
  EXPECT_EQ(UTF8Encode(ClipText()), "a\tb\t");
  TPasteProbeGrid* other = AddGrid(TGridTestLayout{.ColCount = 1, .RowCount = 1});
  other->SetFixedCols(0);
  other->SetFixedRows(0);
  TGridOptions options = other->GetOptions();
  options.Include(goEditing);
  other->SetOptions(options);
  other->PasteFromClipboard();
  EXPECT_EQ(other->GetCells(0, 0), u"a");
  EXPECT_EQ(other->GetCells(1, 0), u"b");
  EXPECT_EQ(other->GetColCount(), 2);
  // SetSelectionAsText takes every field, the empty last one too.
  Select(0, 1, 0, 1);
  G->SetSelectionAsText(u"x\ty\r\nz\t");
  EXPECT_EQ(G->GetCells(0, 2), u"z");
  EXPECT_EQ(G->GetCells(1, 1), u"y");
}

// A long text sizes the grid once and lands as pasting it line by line would: the rows grow to hold
// every line, a text pasted at the row past the last one included; with paInsert every line with
// text goes into a row inserted for it, and an empty line empties the row it comes to.
TEST_F(NeoStringGridClipboard, LongPastesSizeTheGridForEveryLine) {
  struct TCase {
    const char* Name;
    bool Insert;
    Integer StartRow;
    String Text;
    std::vector<String> Expected;   // column 0 from row 0 on
  };
  String lines;
  std::vector<String> many = {u"r0", u"r1", u"r2"};
  for (Integer i = 0; i < 1000; ++i) {
    lines += u"n" + IntToStr(i) + u"\r\n";
    many.push_back(u"n" + IntToStr(i));
  }
  // 20,000 line ends: a row for each, every one emptied.
  std::vector<String> emptied(20001);
  emptied[0] = u"r0";
  const std::vector<TCase> cases = {
      {"replacing past the end", false, 3, lines, many},
      {"line ends alone", false, 1, u"\n\n\n\n", {u"r0", u"", u"", u"", u""}},
      {"many line ends alone", false, 1, String(20000, u'\n'), emptied},
      {"inserting with empty lines between", true, 1, u"a\r\nb\r\n\r\nc\r\n\r\n\r\nd",
       {u"r0", u"a", u"b", u"", u"c", u"", u"", u"d", u""}},
      {"inserting at the last row", true, 2, u"\r\na\r\n\r\n", {u"r0", u"r1", u"", u"a", u""}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    G->SetColCount(1);
    G->SetRowCount(3);
    for (Integer r = 0; r < 3; ++r) G->SetCells(0, r, u"r" + IntToStr(r));
    Nav()->SetClipboardPasteAction(c.Insert ? paInsert : paReplace);
    Integer cols = 0, rows = 0;
    G->PasteText(0, c.StartRow, c.Text, cols, rows);
    ASSERT_EQ(G->GetRowCount(), static_cast<Integer>(c.Expected.size()));
    for (Integer r = 0; r < G->GetRowCount(); ++r)
      EXPECT_EQ(UTF8Encode(G->GetCells(0, r)), UTF8Encode(c.Expected[r])) << "row " << r;
  }
}

// The cells a text paste at (Col, Row) leaves, line by line as the paste describes it: a line
// past the last row adds one, an inserting line with text opens a row where it lands, each field
// goes into its column (the columns growing) and an empty last field of a text without a final
// line end writes nothing.
using TModelRows = std::vector<std::vector<String>>;

TModelRows PastedModel(TModelRows Rows, Integer Cols, Integer Col, Integer Row, const String& Text, bool Insert) {
  std::vector<std::vector<String>> lines;
  std::vector<String> line(1);
  for (std::size_t i = 0; i < Text.size(); ++i) {
    const Char c = Text[i];
    if (c == u'\t') {
      line.emplace_back();
    } else if (c == u'\r' || c == u'\n') {
      if (c == u'\r' && i + 1 < Text.size() && Text[i + 1] == u'\n') ++i;
      lines.push_back(line);
      line.assign(1, String());
    } else {
      line.back() += c;
    }
  }
  const bool lineEndLast = !Text.empty() && (Text.back() == u'\r' || Text.back() == u'\n');
  if (!lineEndLast) lines.push_back(line);
  std::size_t width = static_cast<std::size_t>(Cols);
  for (const auto& l : lines) width = std::max(width, static_cast<std::size_t>(Col) + l.size());
  for (auto& r : Rows) r.resize(width);
  std::size_t at = static_cast<std::size_t>(Row);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (at >= Rows.size()) Rows.emplace_back(width);
    const bool empty = lines[i].size() == 1 && lines[i][0].empty();
    if (Insert && !empty) Rows.insert(Rows.begin() + static_cast<std::ptrdiff_t>(at), std::vector<String>(width));
    for (std::size_t f = 0; f < lines[i].size(); ++f) {
      const bool skipped = !lineEndLast && i + 1 == lines.size() && f + 1 == lines[i].size() && lines[i][f].empty();
      if (!skipped) Rows[at][static_cast<std::size_t>(Col) + f] = lines[i][f];
    }
    if (i + 1 < lines.size()) ++at;
  }
  return Rows;
}

// A paste, replacing or inserting, leaves the cells the model of its text gives, for lines with
// text and empty lines alternating, runs of each, several columns and a start past the last row.
TEST_F(NeoStringGridClipboard, PastedCellsEqualTheModelOfTheText) {
  struct TCase {
    const char* Name;
    bool Insert;
    TPoint At;
    String Text;
  };
  String alternating, wide;
  for (Integer i = 0; i < 300; ++i) {
    alternating += u"a" + IntToStr(i) + u"\r\n\r\n";
    wide += (i % 3 ? u"" : u"x" + IntToStr(i) + u"\ty\tz") + String(u"\r\n");
  }
  const std::vector<TCase> cases = {
      {"inserting alternating lines", true, {0, 1}, alternating},
      {"replacing alternating lines", false, {0, 1}, alternating},
      {"inserting runs of three columns between empty runs", true, {1, 2}, wide},
      {"inserting from the row past the last", true, {0, 4}, u"p\r\n\r\nq\r\nr\r\n\r\n"},
      {"inserting empty lines first, no final line end", true, {0, 0}, u"\r\n\r\ns\tt\r\n\r\nu\t"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    G->ClearAll();
    G->SetColCount(2);
    G->SetRowCount(4);
    TModelRows before(4, std::vector<String>(2));
    for (Integer r = 0; r < 4; ++r)
      for (Integer col = 0; col < 2; ++col) {
        before[r][col] = u"o" + IntToStr(col) + u"," + IntToStr(r);
        G->SetCells(col, r, before[r][col]);
      }
    Nav()->SetClipboardPasteAction(c.Insert ? paInsert : paReplace);
    Integer cols = 0, rows = 0;
    G->PasteText(c.At.x, c.At.y, c.Text, cols, rows);
    const TModelRows expected = PastedModel(before, 2, c.At.x, c.At.y, c.Text, c.Insert);
    ASSERT_EQ(G->GetRowCount(), static_cast<Integer>(expected.size()));
    ASSERT_EQ(G->GetColCount(), static_cast<Integer>(expected[0].size()));
    for (Integer r = 0; r < G->GetRowCount(); ++r)
      for (Integer col = 0; col < G->GetColCount(); ++col)
        ASSERT_EQ(UTF8Encode(G->GetCells(col, r)), UTF8Encode(expected[r][col])) << "cell " << col << "," << r;
  }
}

// A text asking for more columns than a grid holds (a text of TABs) is refused before anything
// changes, by every way in, with the reason; one as wide as a grid may be pastes.
TEST_F(NeoStringGridClipboard, ATextWiderThanAGridHoldsIsRefusedAndChangesNothing) {
  constexpr Integer Limit = 16384;
  const String tooWide = String(Limit, u'\t') + u"x";   // Limit + 1 fields
  struct TWay {
    const char* Name;
    std::function<void()> Paste;
  };
  const std::vector<TWay> ways = {
      {"PasteText", [&] {
         Integer cols = 0, rows = 0;
         G->PasteText(0, 1, tooWide, cols, rows);
       }},
      {"PasteFromClipboard", [&] {
         SetClipText(tooWide);
         Select(0, 1, 0, 1);
         G->PasteFromClipboard();
       }},
      {"PasteSelectionFromClipboard", [&] {
         SetClipText(u"a\r\n" + tooWide);
         Select(0, 1, 0, 1);
         G->PasteSelectionFromClipboard();
       }},
      {"SetSelectionAsText", [&] {
         Select(0, 1, 0, 1);
         G->SetSelectionAsText(tooWide);
       }},
  };
  for (const bool insert : {false, true}) {
    Nav()->SetClipboardPasteAction(insert ? paInsert : paReplace);
    for (const TWay& way : ways) {
      SCOPED_TRACE(std::string(way.Name) + (insert ? ", inserting" : ""));
      G->SetColCount(3);
      G->SetRowCount(3);
      for (Integer r = 0; r < 3; ++r) Row(G, r, {u"a" + IntToStr(r), u"b" + IntToStr(r), u"c" + IntToStr(r)});
      try {
        way.Paste();
        ADD_FAILURE() << "pasted";
      } catch (const ENeoGridError& e) {
        EXPECT_NE(e.Message.find(u"16385 columns"), String::npos) << UTF8Encode(e.Message);
        EXPECT_NE(e.Message.find(u"nothing was pasted"), String::npos) << UTF8Encode(e.Message);
      }
      EXPECT_EQ(G->GetColCount(), 3);
      EXPECT_EQ(G->GetRowCount(), 3);
      for (Integer r = 0; r < 3; ++r)
        for (Integer c = 0; c < 3; ++c) EXPECT_EQ(G->GetCells(c, r), String(1, Char(u'a' + c)) + IntToStr(r));
    }
  }
  Nav()->SetClipboardPasteAction(paReplace);
  Integer cols = 0, rows = 0;
  G->PasteText(0, 0, String(Limit - 1, u'\t') + u"last", cols, rows);
  EXPECT_EQ(G->GetColCount(), Limit);
  EXPECT_EQ(G->GetCells(Limit - 1, 0), u"last");
}

TEST_F(NeoStringGridClipboard, PasteEventsCanChangeAndRefuseValues) {
  G->OnClipboardBeforePasteCell = [](TObject*, Integer ACol, Integer, String& Value, bool& Allow) {
    Allow = ACol != 1;
    Value += u"!";
  };
  std::vector<String> after;
  G->OnClipboardAfterPasteCell = [&](TObject*, Integer, Integer, const String& Value) { after.push_back(Value); };
  SetClipText(u"a\tb\tc");
  Select(0, 0, 0, 0);
  G->PasteSelectionFromClipboard();
  EXPECT_EQ(G->GetCells(0, 0), u"a!");
  EXPECT_EQ(G->GetCells(1, 0), u"");
  EXPECT_EQ(after, (std::vector<String>{u"a!", u"c!"}));
}

TEST_F(NeoStringGridClipboard, PasteInsertsRowsWithPaInsert) {
  Row(G, 0, {u"top"});
  Row(G, 1, {u"below"});
  Nav()->SetClipboardPasteAction(paInsert);
  SetClipText(u"n1\r\nn2\r\n");
  Select(0, 1, 0, 1);
  G->PasteSelectionFromClipboard();
  EXPECT_EQ(G->GetCells(0, 1), u"n1");
  EXPECT_EQ(G->GetCells(0, 2), u"n2");
  EXPECT_EQ(G->GetCells(0, 3), u"below");
}

TEST_F(NeoStringGridClipboard, RichTextPastesFromEightAndSixteenBitData) {
  Nav()->SetAllowRTFClipboard(true);
  const std::string rtf8 = std::string("{\\rtf1 eight}") + '\0';
  const String wide = u"{\\rtf1 sixteen}";
  const std::string rtf16(reinterpret_cast<const char*>(wide.c_str()), (wide.size() + 1) * sizeof(Char));
  SetClip(Registered(u"Rich Text Format"), rtf8);
  Select(0, 0, 0, 0);
  G->PasteSelectionFromClipboard();
  EXPECT_EQ(G->GetCells(0, 0), u"{\\rtf1 eight}");
  SetClip(Registered(u"Rich Text Format"), rtf16);
  Select(1, 0, 1, 0);
  G->PasteSelectionFromClipboard();
  EXPECT_EQ(G->GetCells(1, 0), u"{\\rtf1 sixteen}");
}

// ---------------------------------------------------------------------------------------------
// Smart paste

struct TSmartCase {
  const char* Name;
  bool German;
  String Clip;
  TGridRect Selection;
  std::vector<std::pair<TPoint, String>> Expected;
};

TEST_F(NeoStringGridClipboard, SmartPasteFillsAndContinuesSeries) {
  const std::vector<TSmartCase> cases = {
      {"one value fills a 3 x 3 selection", false, u"v", GridRectOf(0, 0, 2, 2),
       {{{0, 0}, u"v"}, {{2, 0}, u"v"}, {{1, 1}, u"v"}, {{2, 2}, u"v"}}},
      {"integers continue", false, u"1\r\n2\r\n", GridRectOf(1, 0, 1, 4),
       {{{1, 0}, u"1"}, {{1, 2}, u"3"}, {{1, 4}, u"5"}}},
      {"integers along a row", false, u"10\t20", GridRectOf(0, 1, 3, 1), {{{2, 1}, u"30"}, {{3, 1}, u"40"}}},
      {"decimals with a comma", true, u"1,5\r\n2\r\n", GridRectOf(0, 0, 0, 3),
       {{{0, 2}, u"2,5"}, {{0, 3}, u"3"}}},
      {"decimals with a point", false, u"0.5\r\n1\r\n", GridRectOf(0, 0, 0, 2), {{{0, 2}, u"1.5"}}},
      {"the clipboard covering the selection pastes only", false, u"1/31/2024\r\n2/29/2024\r\n", GridRectOf(0, 0, 0, 1),
       {{{0, 0}, u"1/31/2024"}, {{0, 1}, u"2/29/2024"}, {{0, 2}, u""}}},
      {"dates a month apart continue monthly", false, u"1/15/2024\r\n2/15/2024\r\n", GridRectOf(0, 0, 0, 3),
       {{{0, 2}, u"3/15/2024"}, {{0, 3}, u"4/15/2024"}}},
      {"days apart continue by the difference", false, u"1/31/2024\r\n2/2/2024\r\n", GridRectOf(0, 0, 0, 2),
       {{{0, 2}, u"2/4/2024"}}},
      {"dates in German settings", true, u"15.01.2024\r\n15.02.2024\r\n", GridRectOf(0, 0, 0, 2),
       {{{0, 2}, u"15.03.2024"}}},
      {"texts repeat", false, u"x\r\ny\r\n", GridRectOf(0, 0, 0, 4),
       {{{0, 2}, u"x"}, {{0, 3}, u"y"}, {{0, 4}, u"x"}}},
      {"one row over several rows repeats the row", false, u"p\tq", GridRectOf(0, 0, 1, 2),
       {{{0, 1}, u"p"}, {{1, 2}, u"q"}}},
  };
  for (const TSmartCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FormatSettings = c.German ? TFormatSettings::German() : TFormatSettings::USEnglish();
    TPasteProbeGrid* g = AddGrid(TGridTestLayout{.ColCount = 4, .RowCount = 6});
    g->SetFixedCols(0);
    g->SetFixedRows(0);
    TGridOptions o = g->GetOptions();
    o.Include(goEditing);
    g->SetOptions(o);
    g->SetFloatFormat(u"%g");
    g->GetNavigation()->SetAllowSmartClipboard(true);
    g->SetSelection(c.Selection);
    SetClipText(c.Clip);
    g->PasteSelectionFromClipboard();
    for (const auto& [at, text] : c.Expected)
      EXPECT_EQ(UTF8Encode(g->GetCells(at.x, at.y)), UTF8Encode(text)) << at.x << "," << at.y;
  }
}

TEST_F(NeoStringGridClipboard, SmartFillFromTheGrabbedCells) {
  Nav()->SetAllowSmartClipboard(true);
  Row(G, 0, {u"7"});
  Row(G, 1, {u"9"});
  Row(G, 5, {u"clipboard untouched"});
  SetClipText(u"other");
  G->St().SmartFillSelection(GridRectOf(0, 0, 0, 1), GridRectOf(0, 0, 0, 3));
  EXPECT_EQ(G->GetCells(0, 2), u"11");
  EXPECT_EQ(G->GetCells(0, 3), u"13");
  EXPECT_EQ(ClipText(), u"other");
}

// A selection grown up or to the left is filled as a paste of the grabbed cells into it: the
// block moves to its top-left and the series goes on from there, over the grabbed cells too.
TEST_F(NeoStringGridClipboard, SmartFillOfASelectionGrownUpOrLeftStartsAtItsTopLeft) {
  Nav()->SetAllowSmartClipboard(true);
  struct TCase {
    const char* Name;
    TGridRect Source, Target;
    std::vector<std::pair<TPoint, String>> Grabbed, Expected;
  };
  const TCase cases[] = {
      {"up", GridRectOf(0, 2, 0, 3), GridRectOf(0, 0, 0, 3),
       {{{0, 2}, u"7"}, {{0, 3}, u"9"}},
       {{{0, 0}, u"7"}, {{0, 1}, u"9"}, {{0, 2}, u"11"}, {{0, 3}, u"13"}}},
      {"left", GridRectOf(2, 0, 3, 0), GridRectOf(0, 0, 3, 0),
       {{{2, 0}, u"1"}, {{3, 0}, u"2"}},
       {{{0, 0}, u"1"}, {{1, 0}, u"2"}, {{2, 0}, u"3"}, {{3, 0}, u"4"}}},
      {"up with one value", GridRectOf(1, 3, 1, 3), GridRectOf(1, 1, 1, 3),
       {{{1, 3}, u"x"}},
       {{{1, 1}, u"x"}, {{1, 2}, u"x"}, {{1, 3}, u"x"}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    for (Integer r = 0; r < 4; ++r) Row(G, r, {u"", u"", u"", u""});
    for (const auto& [at, text] : c.Grabbed) G->SetCells(at.x, at.y, text);
    G->St().SmartFillSelection(c.Source, c.Target);
    for (const auto& [at, text] : c.Expected)
      EXPECT_EQ(G->GetCells(at.x, at.y), text) << at.x << "," << at.y;
  }
}

// ---------------------------------------------------------------------------------------------
// Two grids, the cell stream, cut and undo

TEST_F(NeoStringGridClipboard, CellStreamKeepsColoursAndMergesInAnotherGrid) {
  Nav()->SetAllowFmtClipboard(true);
  Row(G, 0, {u"red", u"m"});
  G->SetColors(0, 0, clRed);
  G->MergeCells(1, 0, 2, 2);
  Select(0, 0, 2, 1);
  G->CopySelectionToClipboard();

  TPasteProbeGrid* h = AddGrid(TGridTestLayout{.Bounds = {0, 0, 200, 100}, .ColCount = 3, .RowCount = 3});
  h->SetFixedCols(0);
  h->SetFixedRows(0);
  TGridOptions o = h->GetOptions();
  o.Include(goEditing);
  h->SetOptions(o);
  h->GetNavigation()->SetAllowFmtClipboard(true);
  h->GetShowModified()->SetEnabled(true);
  h->SetSelection(GridRectOf(1, 1, 1, 1));
  h->PasteSelectionFromClipboard();
  EXPECT_EQ(h->GetCells(1, 1), u"red");
  EXPECT_EQ(h->GetColors(1, 1), clRed);
  EXPECT_TRUE(h->IsMergedCell(2, 1));
  EXPECT_EQ(h->CellSpan(2, 1), G->CellSpan(1, 0));
  EXPECT_EQ(h->GetColCount(), 4) << "grown to hold the three stored columns";
  // The pasted rows are marked as modified, the row above them not.
  EXPECT_FALSE(h->GetRowModified(0));
  EXPECT_TRUE(h->GetRowModified(1));
  EXPECT_TRUE(h->GetRowModified(2));

  // Into the same grid.
  G->GetShowModified()->SetEnabled(true);
  Select(0, 3, 0, 3);
  EXPECT_FALSE(G->GetRowModified(3));
  G->PasteSelectionFromClipboard();
  EXPECT_TRUE(G->GetRowModified(3));
  EXPECT_EQ(G->GetCells(0, 3), u"red");
}

TEST_F(NeoStringGridClipboard, CopyOfTheSelectionTakesWholeMergedBlocks) {
  Row(G, 0, {u"a", u"m", u"", u"z"});
  Row(G, 1, {u"b"});
  G->MergeCells(1, 0, 2, 2);
  Select(2, 1, 2, 1);
  G->CopySelectionToClipboard();
  EXPECT_EQ(G->GetSelection().Left, 1);
  EXPECT_EQ(G->GetSelection().Top, 0);
  EXPECT_EQ(G->GetSelection().Right, 2);
  EXPECT_EQ(G->GetSelection().Bottom, 1);
  EXPECT_EQ(G->St().GetClipTopLeft(), (TPoint{1, 0}));
  // With SaveMergedCells every cell of the block copies the block's text.
  EXPECT_EQ(UTF8Encode(ClipText()), "m\tm\r\nm\tm\r\n");
}

// A hidden column inside a block takes no place on the screen: the grown selection ends at the
// block's last shown column, and the grid's current cell stays inside the grid.
TEST_F(NeoStringGridClipboard, CopyOfABlockWithAHiddenColumnStaysInsideTheGrid) {
  struct TCase {
    Integer Hidden;         // real column hidden
    Integer Left, Right;    // display columns of the selection after the copy
  };
  for (const TCase& c : {TCase{2, 1, 2}, TCase{3, 1, 2}, TCase{0, 0, 2}}) {
    SCOPED_TRACE(c.Hidden);
    G->UnHideColumnsAll();
    Row(G, 0, {u"a", u"m", u"", u""});
    G->MergeCells(1, 0, 3, 2);
    G->HideColumns(c.Hidden, c.Hidden);
    ASSERT_EQ(G->GetColCount(), 3);
    Select(c.Left, 1, c.Left, 1);
    G->CopySelectionToClipboard();
    EXPECT_EQ(G->GetSelection().Left, c.Left);
    EXPECT_EQ(G->GetSelection().Right, c.Right);
    EXPECT_EQ(G->GetSelection().Bottom, 1);
    EXPECT_LT(G->GetCol(), G->GetColCount());
    G->SetRow(2);
    EXPECT_EQ(G->GetRow(), 2);
  }
}

TEST_F(NeoStringGridClipboard, CellStreamPasteLeavesReadOnlyCells) {
  Nav()->SetAllowFmtClipboard(true);
  Row(G, 0, {u"a", u"b"});
  Select(0, 0, 1, 0);
  G->CopySelectionToClipboard();
  Row(G, 2, {u"keep", u"x"});
  G->SetReadOnly(0, 2, true);
  Select(0, 2, 0, 2);
  G->PasteSelectionFromClipboard();
  EXPECT_EQ(G->GetCells(0, 2), u"keep");
  EXPECT_EQ(G->GetCells(1, 2), u"b");
}

TEST_F(NeoStringGridClipboard, CutClearsEditableCellsAndUndoBringsThemBack) {
  TNeoGridUndoRedo undo(nullptr);
  G->SetUndoRedo(&undo);
  Row(G, 0, {u"a", u"b"});
  Row(G, 1, {u"c", u"d"});
  G->SetReadOnly(1, 1, true);
  Integer changed = 0;
  G->OnCellsChanged = [&](TObject*, TRect) { ++changed; };
  Select(0, 0, 1, 1);
  G->CutSelectionToClipboard();
  EXPECT_EQ(UTF8Encode(ClipText()), "a\tb\r\nc\td\r\n");
  EXPECT_EQ(G->GetCells(0, 0), u"");
  EXPECT_EQ(G->GetCells(1, 0), u"");
  EXPECT_EQ(G->GetCells(1, 1), u"d") << "read-only";
  EXPECT_EQ(G->St().GetClipLastOp(), TNeoStringGrid::coCut);
  EXPECT_GE(changed, 1);
  undo.Undo();
  EXPECT_EQ(G->GetCells(0, 0), u"a");
  EXPECT_EQ(G->GetCells(1, 0), u"b");
  EXPECT_EQ(G->GetCells(0, 1), u"c");
  G->SetUndoRedo(nullptr);
}

TEST_F(NeoStringGridClipboard, CutWithRemoveTakesOutTheSelectedRows) {
  SetGridOptions({goRowSelect});
  Nav()->SetClipboardCutAction(caRemove);
  for (Integer r = 0; r < 6; ++r) Row(G, r, {IntToStr(r)});
  Select(0, 1, 3, 2);
  G->CutSelectionToClipboard();
  EXPECT_EQ(G->GetRowCount(), 4);
  EXPECT_EQ(G->GetCells(0, 1), u"3");
  EXPECT_EQ(UTF8Encode(ClipText()), "1\t\t\t\r\n2\t\t\t\r\n");
}

// Rows picked apart are cut in the columns their copy takes: the fixed column (a row's number)
// stays, as does a read-only cell, and a merged block whose base row is not picked keeps its
// text. Undo brings back every cell the cut emptied.
TEST_F(NeoStringGridClipboard, CutOfRowsPickedApartEmptiesWhatTheCopyTook) {
  TNeoGridUndoRedo undo(nullptr);
  G->SetUndoRedo(&undo);
  G->SetFixedCols(1);
  G->SetFixedRows(1);
  for (Integer r = 0; r < 6; ++r) {
    const String n = IntToStr(r);
    Row(G, r, {u"n" + n, u"b" + n, u"c" + n, u"d" + n});
  }
  G->MergeCells(2, 1, 1, 2);   // c1 over rows 1 and 2
  G->SetReadOnly(3, 4, true);
  G->GetMouseActions()->SetDisjunctRowSelect(true);
  G->SetRowSelect(2, true);
  G->SetRowSelect(4, true);
  Select(1, 4, 1, 4);
  std::vector<std::vector<String>> before;
  for (Integer r = 0; r < 6; ++r) before.push_back({G->GetCells(0, r), G->GetCells(1, r), G->GetCells(2, r), G->GetCells(3, r)});
  G->CutSelectionToClipboard();
  const std::string clip = UTF8Encode(ClipText());
  EXPECT_NE(clip.find("b2"), std::string::npos) << clip;
  EXPECT_NE(clip.find("b4\tc4\td4"), std::string::npos) << clip;
  EXPECT_EQ(clip.find("n2"), std::string::npos) << clip;
  EXPECT_EQ(clip.find("b3"), std::string::npos) << clip;
  std::vector<std::vector<String>> expected = before;
  for (auto [c, r] : {std::pair{1, 2}, {3, 2}, {1, 4}, {2, 4}}) expected[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)].clear();
  std::vector<std::vector<String>> after;
  for (Integer r = 0; r < 6; ++r) after.push_back({G->GetCells(0, r), G->GetCells(1, r), G->GetCells(2, r), G->GetCells(3, r)});
  EXPECT_EQ(after, expected);
  EXPECT_EQ(G->GetCellEx(2, 2), u"c1") << "the merged block over rows 1 and 2";
  undo.Undo();
  std::vector<std::vector<String>> undone;
  for (Integer r = 0; r < 6; ++r) undone.push_back({G->GetCells(0, r), G->GetCells(1, r), G->GetCells(2, r), G->GetCells(3, r)});
  EXPECT_EQ(undone, before);
  G->SetUndoRedo(nullptr);
}

TEST_F(NeoStringGridClipboard, MeasuredTextCountsFieldsAndLines) {
  EXPECT_EQ(G->MeasureClipboardText(u"a\tb\tc\r\nd\r\n"), (TPoint{3, 1}));
  EXPECT_EQ(G->MeasureClipboardText(u"a\r\nb\r\nc"), (TPoint{1, 2}));
  EXPECT_EQ(G->MeasureClipboardText(u"single"), (TPoint{1, 0}));
}

TEST_F(NeoStringGridClipboard, SetSelectionAsTextWritesWithoutChecks) {
  G->SetReadOnly(1, 1, true);
  Select(1, 1, 1, 1);
  G->SetSelectionAsText(u"p\tq\tr\tz\r\ns\tt\r\n");
  EXPECT_EQ(G->GetCells(1, 1), u"p");
  EXPECT_EQ(G->GetCells(4, 1), u"z");
  EXPECT_EQ(G->GetColCount(), 5);
  EXPECT_EQ(G->GetCells(2, 2), u"t");
}

}  // namespace clipboard_test
