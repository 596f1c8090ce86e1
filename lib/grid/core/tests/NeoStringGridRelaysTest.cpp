// The grid's event relays: the handler sees the grid's default, its change comes back, no event
// without a handler; the parameter order of each event; the relays with logic of their own; a new
// cell's default properties.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "lib/grid/cells/NeoCellColorSettings.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/testsupport/CellPropertiesText.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/data/NeoFilterDropDown.h"
#include "lib/grid/core/NeoStringGridRoutinesInternal.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/win/Headless.h"

namespace {

// Scripts node and summary rows and records the row insertions and deletions the relays call.
class TRelayProbe : public TNeoStringGrid {
public:
  explicit TRelayProbe(TComponent* AOwner) : TNeoStringGrid(AOwner) {}
  void DeleteRowRange(Integer RowIndex, Integer RCount) override { Calls.push_back({u"DeleteRowRange", RowIndex, RCount}); }
  void InsertRows(Integer RowIndex, Integer RCount) override { Calls.push_back({u"InsertRows", RowIndex, RCount}); }
  bool HasNodes() override { return !NodeRows.empty(); }
  bool IsNode(Integer ARow) override { return std::find(NodeRows.begin(), NodeRows.end(), ARow) != NodeRows.end(); }
  bool IsSummary(Integer ARow) override { return std::find(SummaryRows.begin(), SummaryRows.end(), ARow) != SummaryRows.end(); }
  struct Call {
    String Name;
    Integer Index, Count;
    bool operator==(const Call&) const = default;
  };
  std::vector<Call> Calls;
  std::vector<Integer> NodeRows;
  std::vector<Integer> SummaryRows;
};

class NeoStringGridRelays : public ::testing::Test {
protected:
  TRelayProbe G{nullptr};
};

TEST_F(NeoStringGridRelays, HandlerSeesTheDefaultAndItsChangeReturns) {
  // Check texts.
  String v;
  G.DoGetCheckTrue(2, 3, v);
  EXPECT_EQ(v, u"Y");
  std::pair<Integer, Integer> at;
  G.OnGetCheckTrue = [&](TObject* Sender, Integer ACol, Integer ARow, String& Value) {
    EXPECT_EQ(Sender, &G);
    at = {ACol, ARow};
    EXPECT_EQ(Value, u"Y");
    Value = u"ja";
  };
  G.DoGetCheckTrue(2, 3, v);
  EXPECT_EQ(v, u"ja");
  EXPECT_EQ(at, std::make_pair(2, 3));
  G.DoGetCheckFalse(2, 3, v);
  EXPECT_EQ(v, u"N");

  // Alignment: (ARow, ACol) in the event; column 0 centred with HotmailRowSelect.
  TAlignment h = taLeftJustify;
  TVAlignment va = vtaTop;
  G.GetMouseActions()->SetHotmailRowSelect(true);
  G.DoGetAlignment(0, 5, h, va);
  EXPECT_EQ(h, taCenter);
  G.OnGetAlignment = [&](TObject*, Integer ARow, Integer ACol, TAlignment& HAlign, TVAlignment& VAlign) {
    at = {ARow, ACol};
    EXPECT_EQ(HAlign, taCenter);
    VAlign = vtaBottom;
  };
  G.DoGetAlignment(0, 5, h, va);
  EXPECT_EQ(at, std::make_pair(5, 0));
  EXPECT_EQ(va, vtaBottom);

  // Before edit: True by default, (ARow, ACol).
  EXPECT_TRUE(G.DoBeforeEdit(1, 2));
  G.OnBeforeEdit = [&](TObject*, Integer ARow, Integer ACol, bool& Allow) {
    at = {ARow, ACol};
    EXPECT_TRUE(Allow);
    Allow = false;
  };
  EXPECT_FALSE(G.DoBeforeEdit(1, 2));
  EXPECT_EQ(at, std::make_pair(2, 1));

  // Search text and ellipsis: a copy goes to the handler, the result comes back.
  EXPECT_EQ(G.DoSearchFooterSearch(u"abc"), u"abc");
  G.OnSearchFooterSearch = [](TObject*, String& Value) { Value += u"*"; };
  EXPECT_EQ(G.DoSearchFooterSearch(u"abc"), u"abc*");
  EXPECT_EQ(G.DoEllipsClick(u"x"), u"x");
  G.OnEllipsClick = [](TObject*, Integer, Integer, String& Value) { Value = u"picked"; };
  EXPECT_EQ(G.DoEllipsClick(u"x"), u"picked");

  // Loading a cell: the handler's change is what is stored.
  G.DoLoadCell(1, 1, u"raw");
  EXPECT_EQ(G.GetCells(1, 1), u"raw");
  G.OnLoadCell = [](TObject*, Integer, Integer, String& Value) { Value = u"[" + Value + u"]"; };
  G.DoLoadCell(1, 1, u"raw");
  EXPECT_EQ(G.GetCells(1, 1), u"[raw]");

  // Editor kind on show: False without a handler; with one it starts at edNormal.
  TEditorType kind = edSpinEdit;
  EXPECT_FALSE(G.DoGetEditorTypeOnShow(1, 1, kind));
  EXPECT_EQ(kind, edSpinEdit);
  G.OnGetEditorType = [](TObject*, Integer, Integer, TEditorType& AEditor) {
    EXPECT_EQ(AEditor, edNormal);
    AEditor = edNone;
  };
  EXPECT_TRUE(G.DoGetEditorTypeOnShow(1, 1, kind));
}

TEST_F(NeoStringGridRelays, FixedEditReturnsTheKindTheHandlerChose) {
  TStringList values;
  EXPECT_EQ(G.DoFixedEdit(1, 0, fceEdit, &values), fceEdit);
  G.OnFixedEdit = [](TObject*, Integer, Integer, TGridFixedCellEditor& AEditor, TStrings* Values) {
    AEditor = fceComboList;
    Values->Add(u"a");
  };
  EXPECT_EQ(G.DoFixedEdit(1, 0, fceEdit, &values), fceComboList);
  EXPECT_EQ(values.GetCount(), 1);
}

TEST_F(NeoStringGridRelays, IsFixedCellRules) {
  G.SetColCount(5);
  G.SetRowCount(5);
  int fired = 0;
  G.OnIsFixedCell = [&](TObject*, Integer ARow, Integer ACol, bool& IsFixed) {
    ++fired;
    IsFixed = ARow == 3 && ACol == 3;
  };
  struct Case {
    Integer Col, Row;
    bool Fixed;
    int Fired;
  };
  const Case cases[] = {{0, 2, true, 0}, {2, 0, true, 0}, {2, 2, false, 1}, {3, 3, true, 1}};
  for (const Case& c : cases) {
    fired = 0;
    bool f = false;
    G.DoIsFixedCell(c.Col, c.Row, f);
    EXPECT_EQ(f, c.Fixed) << c.Col << "," << c.Row;
    EXPECT_EQ(fired, c.Fired) << c.Col << "," << c.Row;
  }
  // FixedRowAlways with the requested minimum of 1 on a grid of one row: rows 0 and 1 are fixed.
  G.OnIsFixedCell = nullptr;
  TRelayProbe one(nullptr);
  one.SetFixedRowAlways(true);
  one.SetFixedCols(0);
  one.SetRowCount(1);
  one.SetFixedRows(1);   // kept at 0 below the single row; 1 is remembered
  EXPECT_EQ(one.TCustomGrid::GetFixedRows(), 0);
  EXPECT_EQ(one.St().GetFixedRowsMin(), 1);
  for (Integer row : {0, 1}) {
    bool f = false;
    one.DoIsFixedCell(2, row, f);
    EXPECT_TRUE(f) << row;
  }
  one.SetRowCount(2);
  bool f = false;
  one.DoIsFixedCell(2, 1, f);
  EXPECT_FALSE(f);
}

TEST_F(NeoStringGridRelays, CanEditCellAsksAboutTheBaseCellAndLeavesOutsideCellsAlone) {
  G.SetColCount(5);
  G.SetRowCount(5);
  G.SetOptions(G.GetOptions() + goEditing);
  G.MergeCells(1, 1, 2, 2);
  std::vector<std::pair<Integer, Integer>> asked;
  G.OnCanEditCell = [&](TObject*, Integer ARow, Integer ACol, bool& CanEdit) {
    asked.push_back({ARow, ACol});
    (void)CanEdit;
  };
  bool can = true;
  G.CanEditCell(2, 2, can);   // inside the block: the base cell (1, 1) is asked
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], std::make_pair(1, 1));
  EXPECT_TRUE(can);
  G.GetCellProperties(3, 3)->SetReadOnly(true);
  G.CanEditCell(3, 3, can);
  EXPECT_FALSE(can);
  can = true;
  G.SetOptions(G.GetOptions() - goEditing);
  G.CanEditCell(1, 1, can);   // not editing: a cell with properties refuses
  EXPECT_FALSE(can);
  asked.clear();
  for (bool entry : {false, true}) {   // outside the grid: unchanged, no event
    can = entry;
    G.CanEditCell(7, 1, can);
    EXPECT_EQ(can, entry);
  }
  EXPECT_TRUE(asked.empty());
}

TEST_F(NeoStringGridRelays, AutoDeleteRowRemovesOrClearsTheLastDataRow) {
  G.SetColCount(3);
  G.SetRowCount(3);
  std::vector<Integer> deleted;
  G.OnAutoDeleteRow = [&](TObject*, Integer ARow) { deleted.push_back(ARow); };
  G.DoAutoDeleteRow(1);
  ASSERT_EQ(G.Calls.size(), 1u);
  EXPECT_EQ(G.Calls[0].Name, u"DeleteRowRange");
  EXPECT_EQ(G.Calls[0].Index, 1);
  EXPECT_EQ(G.Calls[0].Count, 1);
  G.Calls.clear();
  G.SetRowCount(2);   // one data row left: it is only cleared
  G.SetCells(1, 1, u"keep?");
  G.DoAutoDeleteRow(1);
  EXPECT_TRUE(G.Calls.empty());
  EXPECT_EQ(G.GetCells(1, 1), u"");
  EXPECT_EQ(G.GetRowCount(), 2);
  EXPECT_EQ(deleted, (std::vector<Integer>{1, 1}));
  // A footer row does not count as data: with one, the grid of 3 rows has one data row left.
  G.SetRowCount(3);
  G.SetFixedFooters(1);
  G.SetCells(1, 1, u"keep?");
  G.SetCells(1, 2, u"footer");
  G.DoAutoDeleteRow(1);
  EXPECT_TRUE(G.Calls.empty());
  EXPECT_EQ(G.GetCells(1, 1), u"");
  EXPECT_EQ(G.GetCells(1, 2), u"footer");
  EXPECT_EQ(G.GetRowCount(), 3);
  G.DoAutoInsertRow(1);
  ASSERT_EQ(G.Calls.size(), 1u);
  EXPECT_EQ(G.Calls[0].Name, u"InsertRows");
}

// Rows of a real node: a row outside a node goes in or out as a normal row, one inside as a child
// row that the node's span follows.
TEST_F(NeoStringGridRelays, AutoInsertAndDeleteBesideNodesAskForTheParentNode) {
  TNeoStringGrid g{nullptr};
  g.SetColCount(3);
  g.SetRowCount(8);
  for (Integer r = 0; r < 8; ++r) g.SetCells(1, r, IntToStr(r));
  g.AddNode(4, 3);   // rows 4 .. 6
  std::vector<Integer> deleted;
  g.OnAutoDeleteRow = [&](TObject*, Integer ARow) { deleted.push_back(ARow); };
  auto texts = [&] {
    std::vector<String> t;
    for (Integer r = 0; r < g.GetRowCount(); ++r) t.push_back(g.GetCells(1, r));
    return t;
  };
  g.DoAutoInsertRow(2);   // above the node: a normal row; the node moves to row 5
  ASSERT_TRUE(g.IsNode(5));
  EXPECT_EQ(g.GetNodeSpan(5), 3);
  g.DoAutoInsertRow(6);   // inside the node's block: a child row
  EXPECT_EQ(g.GetNodeSpan(5), 4);
  EXPECT_EQ(texts(), (std::vector<String>{u"0", u"1", u"", u"2", u"3", u"4", u"", u"5", u"6", u"7"}));
  g.DoAutoDeleteRow(3);   // above the node: the node moves back to row 4
  ASSERT_TRUE(g.IsNode(4));
  EXPECT_EQ(g.GetNodeSpan(4), 4);
  g.DoAutoDeleteRow(5);   // the child row goes again
  EXPECT_EQ(g.GetNodeSpan(4), 3);
  EXPECT_EQ(texts(), (std::vector<String>{u"0", u"1", u"", u"3", u"4", u"5", u"6", u"7"}));
  EXPECT_EQ(deleted, (std::vector<Integer>{3, 5}));
}

TEST_F(NeoStringGridRelays, CellBorderUnderlinesGroupHeadersAndOverlinesSummaries) {
  G.SetColCount(4);
  G.SetRowCount(8);
  G.NodeRows = {2, 5};
  G.SummaryRows = {4, 5};
  TGrouping* grouping = G.GetGrouping();
  grouping->SetHeaderLineColor(0x112233);
  grouping->SetHeaderLineWidth(3);
  grouping->SetSummaryLineColor(0x445566);
  grouping->SetSummaryLineWidth(4);
  struct Case {
    bool Underline, SummaryLine;
    Integer Col, Row;
    TCellBorders Borders;
    TColor Color;
    Integer Width;
  };
  const TCellBorders start{cbLeft};
  const Case cases[] = {
      {false, false, 1, 2, start, 0, 1},                // lines off: untouched
      {true, true, 0, 2, start, 0, 1},                  // never the first column
      {true, false, 1, 2, TCellBorders{cbBottom}, 0x112233, 3},
      {true, false, 1, 3, start, 0, 1},                 // a plain row
      {false, true, 2, 4, TCellBorders{cbTop}, 0x445566, 4},
      {true, false, 2, 4, start, 0, 1},                 // a summary row is no header
      {true, true, 3, 5, TCellBorders{cbTop}, 0x445566, 4},   // both: the summary line wins
  };
  for (const Case& c : cases) {
    grouping->SetHeaderUnderline(c.Underline);
    grouping->SetSummaryLine(c.SummaryLine);
    TPen pen;
    pen.SetColor(0);
    pen.SetWidth(1);
    TCellBorders borders = start;
    G.DoGetCellBorder(c.Col, c.Row, &pen, borders);
    EXPECT_EQ(borders, c.Borders) << c.Col << "," << c.Row;
    EXPECT_EQ(pen.GetColor(), c.Color) << c.Col << "," << c.Row;
    EXPECT_EQ(pen.GetWidth(), c.Width) << c.Col << "," << c.Row;
  }
  // The event sees the grouping's line, (ARow, ACol), and has the last word.
  std::pair<Integer, Integer> at;
  G.OnGetCellBorder = [&](TObject*, Integer ARow, Integer ACol, TPen* APen, TCellBorders& Borders) {
    at = {ARow, ACol};
    EXPECT_EQ(Borders, TCellBorders{cbTop});
    EXPECT_EQ(APen->GetWidth(), 4);
    Borders = TCellBorders{cbRight};
  };
  TPen pen;
  TCellBorders borders;
  G.DoGetCellBorder(1, 4, &pen, borders);
  EXPECT_EQ(at, std::make_pair(4, 1));
  EXPECT_EQ(borders, TCellBorders{cbRight});
}

TEST_F(NeoStringGridRelays, UnitChangeReportsTheCurrentCell) {
  G.SetColCount(5);
  G.SetRowCount(5);
  G.St().DoUnitChanged(nullptr, u"kg");   // no handler: nothing
  G.FocusCell(3, 2);
  std::vector<String> seen;
  G.OnUnitChanged = [&](TObject* Sender, Integer ACol, Integer ARow, const String& NewUnit) {
    EXPECT_EQ(Sender, &G);
    seen.push_back(IntToStr(ACol) + u"," + IntToStr(ARow) + u" " + NewUnit);
  };
  TButton button(nullptr);
  G.St().DoUnitChanged(&button, u"mm");
  EXPECT_EQ(seen, (std::vector<String>{u"3,2 mm"}));
}

TEST_F(NeoStringGridRelays, CellColorTakesPropertiesAndActiveHeaders) {
  G.SetColCount(5);
  G.SetRowCount(5);
  TBrush brush;
  TFont font;
  brush.SetColor(clWindow);
  TCellProperties* p = G.GetCellProperties(2, 2);
  p->SetBrushColor(0x00FF00);
  p->SetFontColor(0x0000FF);
  p->SetFontName(u"Arial");
  G.DoGetCellColor(2, 2, TGridDrawState{}, &brush, &font);
  EXPECT_EQ(brush.GetColor(), TColor(0x00FF00));
  EXPECT_EQ(font.GetColor(), TColor(0x0000FF));
  EXPECT_EQ(font.GetName(), u"Arial");

  // The last fixed column of the current row gets the active-cell look.
  G.SetActiveCellShow(true);
  G.SetRow(3);
  TBrush b2;
  TFont f2;
  G.DoGetCellColor(0, 3, TGridDrawState{}, &b2, &f2);
  EXPECT_EQ(b2.GetColor(), TColor(0x808080));
  EXPECT_TRUE(f2.GetStyle().Contains(fsBold));
  std::pair<Integer, Integer> at;
  G.OnGetCellColor = [&](TObject*, Integer ARow, Integer ACol, TGridDrawState, TBrush* ABrush, TFont*) {
    at = {ARow, ACol};
    ABrush->SetColor(0x123456);
  };
  G.DoGetCellColor(4, 1, TGridDrawState{}, &b2, &f2);
  EXPECT_EQ(at, std::make_pair(1, 4));
  EXPECT_EQ(b2.GetColor(), TColor(0x123456));
}

TEST_F(NeoStringGridRelays, CellFontIsOneScratchFont) {
  G.SetColCount(5);
  G.SetRowCount(5);
  EXPECT_EQ(G.GetCellFont(1, 1), G.GetFont());
  G.GetCellProperties(1, 1)->SetFontName(u"Arial");
  G.GetCellProperties(2, 2)->SetFontName(u"Courier New");
  TFont* a = G.GetCellFont(1, 1);
  TFont* b = G.GetCellFont(2, 2);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->GetName(), u"Courier New");
  TFont base;
  G.GetCellBaseFont(&base, true, false);
  EXPECT_EQ(base.GetName(), u"Tahoma");
  EXPECT_TRUE(base.GetStyle().Contains(fsBold));
}

// ---------------------------------------------------------------------------------------------
// A new cell's default properties
// ---------------------------------------------------------------------------------------------
class NeoStringGridNewCellDefaults : public TGridTest<> {
protected:
  void TearDown() override {
    Headless::SetDpi(96);
    TGridTest::TearDown();
  }
};

// Every answer of a cell's defaults as the grid works them out, the mirror colours (which no
// properties object keeps) included.
std::string DefaultsOf(TNeoStringGrid& Grid, Integer ACol, Integer ARow) {
  TFont font;
  TBrush brush;
  TColor to = clNone, mirror = clNone, mirrorTo = clNone;
  TAlignment hAlign = taLeftJustify;
  TVAlignment vAlign = vtaTop;
  bool wrap = false;
  TCellGradientDirection direction = GradientVertical;
  Grid.GetCellPropertyDefaults(ACol, ARow, &font, &brush, to, mirror, mirrorTo, hAlign, vAlign, wrap, direction);
  return "font '" + UTF8Encode(font.GetName()) + "' " + std::to_string(font.GetHeight()) + " " +
         std::to_string(font.GetColor()) + " " + std::to_string(font.GetStyle().ToBits()) + " brush " +
         std::to_string(brush.GetColor()) + " to " + std::to_string(to) + " mirror " + std::to_string(mirror) + "/" +
         std::to_string(mirrorTo) + " align " + std::to_string(hAlign) + "/" + std::to_string(vAlign) + " wrap " +
         std::to_string(wrap) + " gradient " + std::to_string(direction);
}

// A new cell takes the grid's look as the visual properties give it. In each grid state two grids
// make their cells: one as it is, one with a gradient handler that does what the grid's own does
// (or nothing), which keeps every cell on the full visual pass. Every property of every made cell is alike in both, and the
// events that speak for a cell fire as often: rows 0-3 are made first, then the grid's font
// changes, then a 2 x 2 merge and the other rows; every cell's detached defaults and every answer
// of its defaults are asked last, also of cells that have properties of their own (some without a
// colour or font, some with).
TEST_F(NeoStringGridNewCellDefaults, AreTheVisualPassesInEveryGridState) {
  struct TCase {
    const char* Name;
    std::function<void(TNeoStringGrid&, Integer& Events)> Setup;
  };
  const auto countWrap = [](TNeoStringGrid& g, Integer& Events) {
    g.OnGetWordWrap = [&Events](TObject*, Integer ACol, Integer ARow, bool& Value) {
      ++Events;
      if ((ACol + ARow) % 3 == 0) Value = !Value;
    };
  };
  const TCase cases[] = {
      {"defaults", [](TNeoStringGrid&, Integer&) {}},
      {"fixed places",
       [](TNeoStringGrid& g, Integer&) {
         g.SetFixedRows(2);
         g.SetFixedCols(2);
         g.SetFixedRightCols(1);
         g.SetFixedFooters(1);
         g.SetFixedColor(clTeal);
         g.GetFixedFont()->SetColor(clMaroon);
       }},
      {"fixed places without their font", [](TNeoStringGrid& g, Integer&) { g.SetUseFixedFont(false); }},
      {"colours, font, alignment and word wrap of the grid",
       [](TNeoStringGrid& g, Integer&) {
         g.SetColor(clYellow);
         g.GetFont()->SetName(u"Arial");
         g.GetFont()->SetHeight(-15);
         g.GetFont()->SetStyle(TFontStyles{fsItalic});
         g.GetFont()->SetColor(clNavy);
         g.SetDefaultAlignment(taRightJustify);
         g.SetVAlignment(vtaCenter);
         g.SetWordWrap(false);
       }},
      {"bands",
       [](TNeoStringGrid& g, Integer&) {
         g.GetBands()->SetActive(true);
         g.GetBands()->SetPrimaryColor(clAqua);
         g.GetBands()->SetSecondaryColor(clLime);
       }},
      {"gradient background", [](TNeoStringGrid& g, Integer&) { g.GetBackGround()->SetDisplay(bdGradientVert); }},
      {"a hidden column",
       [](TNeoStringGrid& g, Integer&) {
         g.SetFixedRightCols(1);
         g.HideColumn(2);
       }},
      {"a selected range with a text colour",
       [](TNeoStringGrid& g, Integer&) {
         g.SetSelectionTextColor(clFuchsia);
         g.SetSelection(TGridRect{2, 2, 3, 4});
       }},
      {"no selection shown", [](TNeoStringGrid& g, Integer&) { g.SetShowSelection(false); }},
      {"disjunct rows", [](TNeoStringGrid& g, Integer&) {
         g.GetMouseActions()->SetDisjunctRowSelect(true);
         g.SetRowSelect(3, true);
       }},
      {"disjunct rows beside a hidden row, with rows disabled", [](TNeoStringGrid& g, Integer&) {
         g.GetMouseActions()->SetDisjunctRowSelect(true);
         g.SetRowEnabled(6, false);
         g.HideRow(2);
         g.SetRowSelect(4, true);
       }},
      {"disjunct columns beside a hidden column", [](TNeoStringGrid& g, Integer&) {
         g.GetMouseActions()->SetDisjunctColSelect(true);
         g.HideColumn(2);
         g.SetColSelect(3, true);
       }},
      {"disjunct cells", [](TNeoStringGrid& g, Integer&) {
         g.GetMouseActions()->SetDisjunctCellSelect(true);
         g.SetSelectedCells(2, 5, true);
       }},
      {"row check boxes", [](TNeoStringGrid& g, Integer&) { g.GetMouseActions()->SetHotmailRowSelect(true); }},
      {"active cell headers", [](TNeoStringGrid& g, Integer&) { g.SetActiveCellShow(true); }},
      {"active cell headers beside a hidden fixed column",
       [](TNeoStringGrid& g, Integer&) {
         g.SetActiveCellShow(true);
         g.HideColumn(0);
         g.SetCol(4);
         g.SetRow(3);
       }},
      {"filter edit row",
       [](TNeoStringGrid& g, Integer&) {
         g.GetFilterEdit()->SetRow(3);
         g.GetFilterEdit()->SetEnabled(true);
       }},
      {"automatic colours of numbers",
       [](TNeoStringGrid& g, Integer&) { g.GetAutoColor()->GetNegativeNumber()->SetTextColor(clRed); }},
      {"numbers aligned by their text",
       [](TNeoStringGrid& g, Integer& Events) {
         g.SetAutoNumAlign(true);
         g.OnGetDisplText = [&Events](TObject*, Integer, Integer, String&) { ++Events; };
       }},
      {"word wrap event", countWrap},
      {"alignment event",
       [](TNeoStringGrid& g, Integer& Events) {
         g.OnGetAlignment = [&Events](TObject*, Integer ARow, Integer ACol, TAlignment& HAlign, TVAlignment& VAlign) {
           ++Events;
           if (ACol == 3) HAlign = taCenter;
           if (ARow == 4) VAlign = vtaBottom;
         };
       }},
      {"colour event",
       [&](TNeoStringGrid& g, Integer& Events) {
         countWrap(g, Events);
         g.OnGetCellColor = [](TObject*, Integer ARow, Integer ACol, TGridDrawState, TBrush* ABrush, TFont* AFont) {
           if (ACol == 2) ABrush->SetColor(clSilver);
           if (ARow == 5) AFont->SetName(u"Courier New");
         };
       }},
      {"gradient event",
       [](TNeoStringGrid& g, Integer& Events) {
         g.OnGetCellGradient = [&Events](TObject*, Integer, Integer ACol, TColor&, TColor& ColorTo, TColor&, TColor&,
                                         TCellGradientDirection& Direction) {
           ++Events;
           if (ACol == 3) ColorTo = clAqua;
           if (ACol == 4) Direction = GradientHorizontal;
         };
       }},
      {"fixed-cell event",
       [&](TNeoStringGrid& g, Integer& Events) {
         countWrap(g, Events);
         g.OnIsFixedCell = [&Events](TObject*, Integer ARow, Integer ACol, bool& IsFixed) {
           ++Events;
           IsFixed = ACol == 4 && ARow > 3;
         };
       }},
      {"display scale",
       [](TNeoStringGrid& g, Integer&) {
         Headless::SetDpi(120);
         g.ChangeScale(5, 4);
       }},
      {"display scale with fixed places in their font",
       [](TNeoStringGrid& g, Integer&) {
         Headless::SetDpi(144);
         g.ChangeScale(3, 2);
         g.SetFixedRightCols(1);
         g.GetFixedFont()->SetHeight(-13);
         g.GetFixedFont()->SetName(u"Tahoma");
       }},
      {"a look whose fixed cells have mirror colours", [](TNeoStringGrid& g, Integer&) { g.SetLook(glVista); }},
  };
  // Every cell's detached defaults alike in both grids, and with Made its properties.
  const auto expectAlike = [](TNeoStringGrid* A, TNeoStringGrid* B, bool Made) {
    for (Integer r = 0; r < 8; ++r)
      for (Integer c = 0; c < 7; ++c) {
        EXPECT_EQ(Describe(A->NewDetachedCellProperties(c, r).get()), Describe(B->NewDetachedCellProperties(c, r).get()))
            << "detached " << c << "," << r << (Made ? " after" : " before");
        EXPECT_EQ(DefaultsOf(*A, c, r), DefaultsOf(*B, c, r)) << "defaults " << c << "," << r << (Made ? " after" : " before");
        if (Made) {
          EXPECT_EQ(Describe(A->GetCellProperties(c, r)), Describe(B->GetCellProperties(c, r))) << c << "," << r;
        }
      }
  };
  for (const TCase& cs : cases) {
    SCOPED_TRACE(cs.Name);
    const auto dpi = ScopeExit([] { Headless::SetDpi(96); });
    // The grids go with the case, before the counters their handlers hold.
    Integer events[2] = {0, 0};
    TNeoStringGrid* grids[2] = {nullptr, nullptr};
    const auto freeGrids = ScopeExit([&grids] {
      for (TNeoStringGrid* g : grids) delete g;
    });
    for (int i = 0; i < 2; ++i) {
      TNeoStringGrid* g = grids[i] = AddGrid({.ColCount = 7, .RowCount = 8});
      for (Integer r = 0; r < 8; ++r)
        for (Integer c = 0; c < 7; ++c) g->SetCells(c, r, (c + r) % 2 ? IntToStr(c - r) : u"text");
      TCellProperties* lookless = g->GetCellProperties(3, 4);
      lookless->SetFontName(u"");
      lookless->SetFontSize(0);
      lookless->SetFontColor(clNone);
      lookless->SetFontStyle(TFontStyles{});
      lookless->SetBrushColor(clNone);
      lookless->SetBrushColorTo(clGreen);
      lookless->SetGradientDirection(GradientHorizontal);
      lookless->SetWordWrap(false);
      lookless->SetAlignment(taCenter);
      TCellProperties* coloured = g->GetCellProperties(5, 2);
      coloured->SetBrushColor(clOlive);
      coloured->SetFontName(u"Arial");
      cs.Setup(*g, events[i]);
      if (i == 1)
        g->OnGetCellGradient = [inner = g->OnGetCellGradient](TObject* S, Integer R, Integer C, TColor& Color,
                                                               TColor& To, TColor& Mirror, TColor& MirrorTo,
                                                               TCellGradientDirection& Direction) {
          if (inner) inner(S, R, C, Color, To, Mirror, MirrorTo, Direction);
        };
    }
    expectAlike(grids[0], grids[1], false);
    for (TNeoStringGrid* g : grids) {
      for (Integer r = 0; r < 4; ++r)
        for (Integer c = 0; c < 7; ++c) g->GetCellProperties(c, r);
      g->GetFont()->SetName(u"Verdana");
      g->GetFont()->SetHeight(-17);
      g->MergeCells(1, 5, 2, 2);
      for (Integer r = 4; r < 8; ++r)
        for (Integer c = 0; c < 7; ++c) g->GetCellProperties(c, r);
    }
    expectAlike(grids[0], grids[1], true);
    EXPECT_EQ(events[0], events[1]);
  }
}

// The gradient event speaks for every new cell (it is the one the comparison above keeps on the
// full visual pass, so it is checked here on its own).
TEST_F(NeoStringGridNewCellDefaults, TakeTheGradientEventsColourAndDirection) {
  MakeGrid({.ColCount = 5, .RowCount = 5});
  G->OnGetCellGradient = [](TObject*, Integer ARow, Integer ACol, TColor&, TColor& ColorTo, TColor&, TColor&,
                            TCellGradientDirection& Direction) {
    if (ACol == 3) ColorTo = clAqua;
    if (ARow == 2) Direction = GradientHorizontal;
  };
  EXPECT_EQ(G->GetCellProperties(3, 1)->GetBrushColorTo(), clAqua);
  EXPECT_EQ(G->GetCellProperties(2, 1)->GetBrushColorTo(), clNone);
  EXPECT_EQ(G->GetCellProperties(2, 2)->GetGradientDirection(), GradientHorizontal);
  EXPECT_EQ(G->GetCellProperties(2, 3)->GetGradientDirection(), GradientVertical);
}

// A descendant that colours every cell in the visual properties it overrides.
class TTealCellsGrid : public TNeoStringGrid {
public:
  using TNeoStringGrid::TNeoStringGrid;
  void GetVisualProperties(Integer ACol, Integer ARow, TGridDrawState& AState, bool Printing, bool WithSelection,
                           bool DisplayIndex, TBrush* ABrush, TColor& ColorTo, TColor& ColorMirror,
                           TColor& ColorMirrorTo, TFont* AFont, TAlignment& HAlign, TVAlignment& VAlign,
                           bool& WordWrap, TCellGradientDirection& GradientDirection) override {
    TNeoStringGrid::GetVisualProperties(ACol, ARow, AState, Printing, WithSelection, DisplayIndex, ABrush, ColorTo,
                                        ColorMirror, ColorMirrorTo, AFont, HAlign, VAlign, WordWrap,
                                        GradientDirection);
    ABrush->SetColor(clTeal);
    AFont->SetColor(clMaroon);
  }
};

// A descendant's visual properties speak for its new cells, however plain the grid.
TEST_F(NeoStringGridNewCellDefaults, TakeTheColoursADescendantsVisualPropertiesGive) {
  auto* grid = AddGrid<TTealCellsGrid>({.ColCount = 4, .RowCount = 4});
  TCellProperties* p = grid->GetCellProperties(2, 2);
  EXPECT_EQ(p->GetBrushColor(), clTeal);
  EXPECT_EQ(p->GetFontColor(), clMaroon);
}

// A descendant's colour relay and base font speak for its new cells: the visual properties that
// call them are not passed over.
class TTealRelayGrid : public TNeoStringGrid {
public:
  using TNeoStringGrid::TNeoStringGrid;
  void DoGetCellColor(Integer ACol, Integer ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont) override {
    TNeoStringGrid::DoGetCellColor(ACol, ARow, AState, ABrush, AFont);
    ABrush->SetColor(clTeal);
  }
};
class TMaroonFontGrid : public TNeoStringGrid {
public:
  using TNeoStringGrid::TNeoStringGrid;
  TFont* GetCellBaseFont(TFont* AFont, bool IsFixed, bool Unscale) override {
    TFont* font = TNeoStringGrid::GetCellBaseFont(AFont, IsFixed, Unscale);
    font->SetColor(clMaroon);
    return font;
  }
};

TEST_F(NeoStringGridNewCellDefaults, TakeADescendantsColourRelayAndBaseFont) {
  TCellProperties* teal = AddGrid<TTealRelayGrid>({.ColCount = 4, .RowCount = 4})->GetCellProperties(2, 2);
  EXPECT_EQ(teal->GetBrushColor(), clTeal);
  TCellProperties* maroon = AddGrid<TMaroonFontGrid>({.ColCount = 4, .RowCount = 4})->GetCellProperties(2, 2);
  EXPECT_EQ(maroon->GetFontColor(), clMaroon);
}

// ---------------------------------------------------------------------------------------------
// The routines a grid's class keeps
// ---------------------------------------------------------------------------------------------
// Classes as programs write them: one that follows the sizes only, one overriding a routine of
// each kind (a text routine, one the base grid declares, a protected one, one of an overloaded
// pair), one overriding the other of the pair, and one inheriting an override.
class TSizesGrid : public TNeoStringGrid {
public:
  using TNeoStringGrid::TNeoStringGrid;
  Integer Changes = 0;
protected:
  void ColWidthsChanged() override {
    TNeoStringGrid::ColWidthsChanged();
    ++Changes;
  }
  void RowHeightsChanged() override {
    TNeoStringGrid::RowHeightsChanged();
    ++Changes;
  }
};
class TSaveCellGrid : public TNeoStringGrid {
public:
  using TNeoStringGrid::TNeoStringGrid;
  String SaveCell(Integer ACol, Integer ARow) override { return u"s" + TNeoStringGrid::SaveCell(ACol, ARow); }
};
class TFixedCellsGrid : public TNeoStringGrid {
public:
  using TNeoStringGrid::TNeoStringGrid;
  bool IsFixed(Integer ACol, Integer ARow) override { return ACol == 2 || TNeoStringGrid::IsFixed(ACol, ARow); }
};
class TRowTestGrid : public TNeoStringGrid {
public:
  using TNeoStringGrid::TNeoStringGrid;
protected:
  bool MatchFilter(Integer ARow) override { return ARow % 2 == 0 && TNeoStringGrid::MatchFilter(ARow); }
};
class TClearRectGrid : public TNeoStringGrid {
public:
  using TNeoStringGrid::TNeoStringGrid;
  using TNeoStringGrid::ClearRect;
  void ClearRect(Integer ACol1, Integer ARow1, Integer ACol2, Integer ARow2) override {
    TNeoStringGrid::ClearRect(ACol1, ARow1, ACol2, ARow2);
  }
};
class TClearGridRectGrid : public TNeoStringGrid {
public:
  using TNeoStringGrid::TNeoStringGrid;
  using TNeoStringGrid::ClearRect;
  void ClearRect(const TGridRect& ARect) override { TNeoStringGrid::ClearRect(ARect); }
};
class TInheritedFixedCellsGrid : public TFixedCellsGrid {
public:
  using TFixedCellsGrid::TFixedCellsGrid;
};

class OwnRoutines : public TGridTest<> {};

TEST_F(OwnRoutines, AClassIsSeenToOverrideExactlyTheRoutinesItOverrides) {
  ASSERT_TRUE(GridRoutinesKnown) << "this compiler takes every general path";
  namespace gr = gridroutine;
  const std::initializer_list<TGridRoutine> all{
      gr::ExportCell,       gr::GetFormattedCell, gr::GetDisplayCellText, gr::SaveCell,
      gr::GetCellType,    gr::ExportNotification, gr::GetVisualProperties, gr::GetCellBaseFont, gr::DoGetCellColor,
      gr::DoGetCellPrintColor, gr::DoGetAlignment, gr::DoGetWordWrap, gr::DoHasFilterEdit, gr::IsFixed,
      gr::DoIsFixedCell, gr::TotalColCount, gr::MatchFilter, gr::IsNode, gr::IsSummary, gr::InsertRows,
      gr::DeleteRowRange, gr::InsertCols, gr::RemoveCols, gr::ClearRect, gr::MergeCells, gr::SplitCells,
      gr::DoCellsChanged};
  const auto keepsEach = [&](TNeoStringGrid* Grid) {
    std::vector<bool> keeps;
    for (const TGridRoutine& r : all) keeps.push_back(KeepsOwnRoutines(*Grid, {r}));
    return keeps;
  };
  // Every routine kept but the one at Index (none past the list).
  const auto allBut = [&](std::size_t Index) {
    std::vector<bool> keeps(all.size(), true);
    if (Index < keeps.size()) keeps[Index] = false;
    return keeps;
  };
  const auto at = [&](const TGridRoutine& R) {
    return static_cast<std::size_t>(std::find_if(all.begin(), all.end(), [&](const TGridRoutine& Q) { return Q.Runs == R.Runs; }) - all.begin());
  };
  const struct {
    const char* Class;
    TNeoStringGrid* Grid;
    std::vector<bool> Keeps;
  } cases[] = {
      {"the grid's own", AddGrid<TNeoStringGrid>({}), allBut(all.size())},
      {"sizes only", AddGrid<TSizesGrid>({}), allBut(all.size())},
      {"SaveCell", AddGrid<TSaveCellGrid>({}), allBut(at(gr::SaveCell))},
      {"IsFixed", AddGrid<TFixedCellsGrid>({}), allBut(at(gr::IsFixed))},
      {"MatchFilter", AddGrid<TRowTestGrid>({}), allBut(at(gr::MatchFilter))},
      {"ClearRect of four corners", AddGrid<TClearRectGrid>({}), allBut(at(gr::ClearRect))},
      {"ClearRect of a rectangle", AddGrid<TClearGridRectGrid>({}), allBut(all.size())},
      {"IsFixed inherited", AddGrid<TInheritedFixedCellsGrid>({}), allBut(at(gr::IsFixed))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Class);
    EXPECT_EQ(keepsEach(c.Grid), c.Keeps);
    // A list holds when it holds for each of its routines.
    const bool keepsAll = std::find(c.Keeps.begin(), c.Keeps.end(), false) == c.Keeps.end();
    EXPECT_EQ(KeepsOwnRoutines(*c.Grid, all), keepsAll);
    EXPECT_EQ(KeepsOwnRoutines(*c.Grid, {gr::ExportCell, gr::SaveCell, gr::IsFixed, gr::MatchFilter}),
              c.Keeps[at(gr::SaveCell)] && c.Keeps[at(gr::IsFixed)] && c.Keeps[at(gr::MatchFilter)]);
  }
}

// ---------------------------------------------------------------------------------------------
// Relays that reach the grid's editors
// ---------------------------------------------------------------------------------------------
class NeoStringGridEditorRelays : public TGridTest<> {
protected:
  void SetUp() override {
    TGridTest::SetUp();
    MakeGrid({.ColCount = 5, .RowCount = 6});
    ShowGrid();
  }
};

TEST_F(NeoStringGridEditorRelays, ComboDropDownFitsTheSelectionFieldToTheCell) {
  TCustomComboBox* combo = G->GetEditCombo();
  ASSERT_NE(combo, nullptr);
  combo->HandleNeeded();
  std::vector<std::pair<Integer, Integer>> at;
  std::vector<Integer> heights;   // the combo's height when the event fires
  G->OnComboDropDown = [&](TObject*, Integer ARow, Integer ACol) {
    at.push_back({ARow, ACol});
    heights.push_back(combo->GetHeight());
  };
  G->SetRowHeights(2, 40);
  G->DoComboDropDown(2, 3);
  EXPECT_EQ(SendMessage(combo->GetHandle(), CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), 34);
  // A merged cell gives the height of its whole block.
  G->MergeCells(1, 3, 1, 2);
  G->DoComboDropDown(3, 1);
  EXPECT_EQ(at, (std::vector<std::pair<Integer, Integer>>{{2, 3}, {3, 1}}));
  EXPECT_EQ(heights, (std::vector<Integer>{40, G->GetRowHeights(3) + G->GetRowHeights(4)}));
}

TEST_F(NeoStringGridEditorRelays, MaxEditLengthLimitsTheInplaceEditor) {
  SetGridOptions({goEditing});
  G->SetMaxEditLength(5);   // no editor yet: only stored
  G->SetFocus();
  G->FocusCell(1, 1);
  G->ShowInplaceEdit();
  TInplaceEdit* editor = G->GetInplaceEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->GetMaxLength(), 5);
  G->SetMaxEditLength(3);   // the open editor follows
  EXPECT_EQ(editor->GetMaxLength(), 3);
  G->SetMaxEditLength(0);
  EXPECT_EQ(editor->GetMaxLength(), 0);
}

}  // namespace
