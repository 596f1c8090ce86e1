#include "lib/grid/demo/DemoCommands.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoGridUndoRedo.h"
#include "lib/grid/core/NeoSortSettings.h"
#include "lib/grid/data/NeoFilterDropDown.h"
#include "lib/grid/data/NeoSearchPanel.h"
#include "lib/grid/demo/PrintPreviewForm.h"
#include "lib/grid/io/NeoPrintSettings.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/StringLists.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Printers.h"

namespace {

using G = TNeoStringGrid;

constexpr const char16_t* CsvFiles =
    u"CSV files (*.csv)|*.csv|Text files (*.txt)|*.txt|All files (*)|*";
constexpr const char16_t* CellFiles = u"Cell text files (*.txt)|*.txt|All files (*)|*";
constexpr const char16_t* XmlFiles = u"XML files (*.xml)|*.xml|All files (*)|*";
constexpr const char16_t* FixedFiles = u"Text files (*.txt)|*.txt|All files (*)|*";
constexpr const char16_t* Workbooks =
    u"Workbooks (*.xlsx;*.xls;*.ods)|*.xlsx;*.xls;*.ods|All files (*)|*";
constexpr const char16_t* BinFiles = u"Cell streams (*.bin)|*.bin|All files (*)|*";
constexpr const char16_t* JsonFiles = u"JSON files (*.json)|*.json|All files (*)|*";
constexpr const char16_t* HtmlFiles = u"HTML files (*.html;*.htm)|*.html;*.htm|All files (*)|*";
constexpr const char16_t* XhtmlFiles =
    u"XHTML files (*.xhtml;*.html)|*.xhtml;*.html|All files (*)|*";
constexpr const char16_t* Documents =
    u"Documents (*.docx;*.doc;*.odt)|*.docx;*.doc;*.odt|All files (*)|*";

G& Grid(TDemoPageForm& P) { return *P.Grid; }

// The selected rows (display indexes) from the selection rectangle, the fixed rows left out.
std::pair<Integer, Integer> SelectedRows(G& g) {
  const TGridRect s = g.GetSelection();
  return {std::max(s.Top, g.GetFixedRows()), std::max(s.Bottom, g.GetFixedRows())};
}
std::pair<Integer, Integer> SelectedCols(G& g) {
  const TGridRect s = g.GetSelection();
  return {std::max(s.Left, g.GetFixedCols()), std::max(s.Right, g.GetFixedCols())};
}

// The start columns (1-based) of a fixed-width file's fields: column 1 and every column where a
// field begins on some line while the column before it is blank on every line; one past the
// longest line ends the last field.
std::unique_ptr<TIntList> FixedFieldStarts(const String& FileName) {
  TStringList lines;
  lines.LoadFromFile(FileName);
  std::size_t longest = 0;
  for (Integer i = 0; i < lines.GetCount(); ++i)
    longest = std::max(longest, lines.GetStrings(i).size());
  std::vector<bool> blank(longest, true), starts(longest, false);
  for (Integer i = 0; i < lines.GetCount(); ++i) {
    const String& line = lines.GetStrings(i);
    for (std::size_t c = 0; c < line.size(); ++c) {
      if (line[c] == u' ') continue;
      blank[c] = false;
      if (c == 0 || line[c - 1] == u' ') starts[c] = true;
    }
  }
  auto positions = std::make_unique<TIntList>(0, 0);
  for (std::size_t c = 0; c < longest; ++c)
    if (c == 0 || (starts[c] && blank[c - 1])) positions->Add(static_cast<Integer>(c + 1));
  positions->Add(static_cast<Integer>(longest + 1));
  return positions;
}

void OpenFixed(TDemoPageForm& P, const String& F) {
  std::unique_ptr<TIntList> positions = FixedFieldStarts(F);
  P.OpenUserFile(F, [&] { Grid(P).LoadFromFixed(F, positions.get(), true, -1); });
}

void SaveXml(TDemoPageForm& P, const String& F) {
  Grid(P).SaveToXML(F, u"grid", u"row", nullptr, true);
}

void SaveHtml(TDemoPageForm& P, const String& F, bool XHTML) {
  THTMLSettings* html = Grid(P).GetHTMLSettings();
  const bool was = html->GetXHTML();
  html->SetXHTML(XHTML);
  const auto restore = ScopeExit([&] { html->SetXHTML(was); });
  Grid(P).SaveToHTML(F, false, true);
}

void SaveFixed(TDemoPageForm& P, const String& F) {
  TIntList widths(0, 0);
  Grid(P).SaveToFixed(F, &widths);
}

void Print(TDemoPageForm& P, const String&) { Grid(P).Print(); }

void ShowPreview(TDemoPageForm& P, const String&) {
  auto* preview = new TPrintPreviewForm(&P, P.Grid);
  preview->Show();
  preview->ShowPage(1);
}

// The print settings: the printer, the orientation and fitting the columns to the page.
constexpr const char16_t* Portrait = u"Portrait";
constexpr const char16_t* Landscape = u"Landscape";
constexpr const char16_t* FitToPage = u"Fit to page";
constexpr const char16_t* NaturalSize = u"Natural size";
const String PrinterPrefix = u"Printer: ";

std::vector<String> PrintChoices(G*) {
  std::vector<String> choices{Portrait, Landscape, FitToPage, NaturalSize};
  TStrings* printers = Printer()->GetPrinters();
  for (Integer i = 0; i < printers->GetCount(); ++i)
    choices.push_back(PrinterPrefix + printers->GetStrings(i));
  return choices;
}

void SetPrintSetting(TDemoPageForm& P, const String& A) {
  TPrintSettings* print = Grid(P).GetPrintSettings();
  if (A == Portrait)
    print->SetOrientation(poPortrait);
  else if (A == Landscape)
    print->SetOrientation(poLandscape);
  else if (A == FitToPage)
    print->SetFitToPage(fpAlways);
  else if (A == NaturalSize)
    print->SetFitToPage(fpNever);
  else if (A.rfind(PrinterPrefix, 0) == 0)
    Printer()->SetPrinter(A.substr(PrinterPrefix.size()));
  else
    throw Exception(u"No print setting \"" + A + u"\"");
}

// "FIND|REPLACE": every cell text holding FIND gets REPLACE there.
void FindAndReplace(TDemoPageForm& P, const String& A) {
  const std::size_t bar = A.find(u'|');
  if (bar == String::npos || bar == 0) throw Exception(u"Find and replace needs FIND|REPLACE");
  const Integer n = Grid(P).Replace(A.substr(0, bar), A.substr(bar + 1), TFindParams{});
  P.SetCaption(P.GetCaption().substr(0, P.GetCaption().find(u" (")) + u" (" + IntToStr(n) +
               u" replaced)");
}

// Whether rows stand picked apart (Ctrl+click) beside the selected block: a row of the grid's row
// selection outside the block's rows. A click puts its own row into the row selection and the
// arrow keys put none, so neither picks rows apart.
bool RowsPickedApart(G& g) {
  if (!g.GetMouseActions()->GetDisjunctRowSelect()) return false;
  const Integer picked = g.GetRowSelectCount();
  if (picked == 0) return false;
  const TGridRect s = g.GetSelection();
  const bool persistent = g.GetMouseActions()->GetRowSelectPersistent();
  const Integer top = std::max(std::min(s.Top, s.Bottom), 0);
  const Integer bottom = std::min(std::max(s.Top, s.Bottom), g.GetRowCount() - 1);
  Integer inBlock = 0;
  for (Integer r = top; r <= bottom; ++r)
    if (g.GetRowSelect(persistent ? g.DisplToRealRow(r) : r)) ++inBlock;
  return picked > inBlock;
}

// Copy and Cut take what is selected: a block of cells as that block, however it was selected,
// and the rows picked apart whole where the grid selects rows apart.
void OnSelection(TDemoPageForm& P, void (G::*Action)()) {
  G& g = Grid(P);
  TMouseActions* mouse = g.GetMouseActions();
  const bool block = mouse->GetDisjunctRowSelect() && !RowsPickedApart(g);
  if (block) mouse->SetDisjunctRowSelect(false);
  const auto restore = ScopeExit([&] {
    if (block) mouse->SetDisjunctRowSelect(true);
  });
  (g.*Action)();
}

void Undo(TDemoPageForm& P, const String&) {
  TNeoGridUndoRedo* undo = Grid(P).GetUndoRedo();
  if (undo && undo->CanUndo()) undo->Undo();
}

// Grouping takes a column out of the grid (ungrouping puts it back) and moves the rows under
// headers: the cells the undo steps name are no longer there, so the steps go with the change.
void Regroup(TDemoPageForm& P, const std::function<void()>& Change) {
  Change();
  P.UndoRedo->Reset();
}

// The column the user picked as a column of the ungrouped grid, which Group names: grouping took
// its own column out of the grid, so the picked column is one further on from there.
Integer UngroupedCol(TDemoPageForm& P) {
  G& g = Grid(P);
  const Integer real = g.DisplToRealCol(P.CommandCol()), grouped = g.GetGroupColumn();
  return grouped >= 0 && real >= grouped ? real + 1 : real;
}

void MoveRowBy(TDemoPageForm& P, Integer Delta) {
  G& g = Grid(P);
  const Integer from = g.GetRow(), to = from + Delta;
  if (to < g.GetFixedRows() || to >= g.GetRowCount()) return;
  g.MoveRow(from, to);
  g.SetRow(to);
}

// Among nodes a row goes in at the current row's place into the block of the node that holds that
// place, and every node around it counts it (as the grid's Insert key puts it there); on a node row
// it becomes the first row of that node's block, the node open, its caption staying on its row.
void InsertRow(TDemoPageForm& P, const String&) {
  G& g = Grid(P);
  const Integer row = std::max(g.GetRow(), g.GetFixedRows());
  if (!g.HasNodes() || row >= g.GetRowCount()) {
    g.InsertRows(row, 1);
    return;
  }
  const Integer real = g.DisplToRealRow(row);
  if (g.IsNode(row)) {
    g.InsertChildRow(real, 1);
    g.SetRow(row + 1);
  } else if (g.GetParentRow(row) == -1) {
    g.InsertNormalRow(real);
  } else {
    g.InsertChildRow(real, 0);
  }
}

// A row among nodes leaves the spans of the nodes that hold it one shorter. A node row's rows stay,
// one level up, in view: the node goes with its row.
void RemoveRowAmongNodes(G& g, Integer ARow) {
  if (g.IsNode(ARow)) g.RemoveNode(g.DisplToRealRow(ARow));
  if (g.GetParentRow(ARow) == -1)
    g.RemoveNormalRow(ARow);
  else
    g.RemoveChildRow(g.DisplToRealRow(ARow));
}

void RemoveRows(TDemoPageForm& P, const String&) {
  G& g = Grid(P);
  const auto [top, bottom] = SelectedRows(g);
  if (g.GetRowCount() - (bottom - top + 1) < g.GetFixedRows() + 1)
    throw Exception(u"A grid keeps one row");
  if (!g.HasNodes()) {
    g.RemoveRows(top, bottom - top + 1);
    return;
  }
  // From the bottom: the rows above keep their places.
  for (Integer row = bottom; row >= top; --row) RemoveRowAmongNodes(g, row);
}

void HideRows(TDemoPageForm& P, const String&) {
  G& g = Grid(P);
  const auto [top, bottom] = SelectedRows(g);
  g.HideRows(top, bottom);
}

// The selected columns; where the grid selects whole rows, whose selection spans every column, the
// command's column alone. The grid hides by real column.
void HideCols(TDemoPageForm& P, const String&) {
  G& g = Grid(P);
  auto [left, right] = SelectedCols(g);
  if (g.GetOptions().Contains(goRowSelect)) left = right = P.CommandCol();
  g.HideColumns(g.DisplToRealCol(left), g.DisplToRealCol(right));
}

void ShowAll(TDemoPageForm& P, const String&) {
  Grid(P).UnHideRowsAll();
  Grid(P).UnHideColumnsAll();
}

bool FilterDropDownOn(G* g) { return g->GetFilterDropDownAuto() && !g->GetFilterDropDownCheck(); }
bool FilterCheckListOn(G* g) { return g->GetFilterDropDownAuto() && g->GetFilterDropDownCheck(); }
bool FilterEditOn(G* g) { return g->GetFilterEdit()->GetEnabled(); }
bool SearchFooterOn(G* g) { return g->GetSearchFooter()->GetVisible(); }
bool NarrowDownOn(G* g) { return g->GetSearchFooter()->GetSearchType() == stNarrowDown; }
bool HintsOn(G* g) { return g->GetHintShowCells(); }
bool BalloonsOn(G* g) { return g->GetBalloon()->GetEnable(); }
bool FooterOn(G* g) { return g->GetFloatingFooter()->GetVisible(); }
bool RightToLeftOn(G* g) { return g->GetBiDiMode() == bdRightToLeft; }
bool SortIndexesOn(G* g) { return g->GetSortSettings()->GetIndexShow(); }

// The filter edit row is a fixed row of its own under the column titles: switched on, the grid
// gets one more fixed row for it; switched off, that row goes and the rows its filter took away
// come back.
void FilterEditRow(TDemoPageForm& P, const String&) {
  G& g = Grid(P);
  TFilterEdit* edit = g.GetFilterEdit();
  if (!edit->GetEnabled()) {
    const Integer row = g.GetFixedRows();
    if (row < g.GetRowCount())
      g.InsertRows(row, 1);
    else
      g.SetRowCount(row + 1);
    g.SetFixedRows(row + 1);
    edit->SetRow(row);
    edit->SetEnabled(true);
    return;
  }
  edit->SetEnabled(false);
  if (g.GetFilterActive()) g.SetFilterActive(false);
  const Integer row = edit->GetRow();
  edit->SetRow(0);
  if (row <= 0 || row >= g.GetFixedRows()) return;
  g.SetFixedRows(g.GetFixedRows() - 1);
  g.RemoveRows(row, 1);
}

void FilterLists(TDemoPageForm& P, bool Check) {
  G& g = Grid(P);
  const bool on = !(Check ? FilterCheckListOn(&g) : FilterDropDownOn(&g));
  g.SetFilterDropDownCheck(Check);
  g.SetFilterDropDownAuto(on);
  g.Invalidate();
}

// A footer shown takes the keys, as its search starts with typing.
void SearchFooter(TDemoPageForm& P, bool NarrowDown) {
  TSearchFooter* f = Grid(P).GetSearchFooter();
  if (NarrowDown) {
    f->SetSearchType(NarrowDownOn(P.Grid) ? stSearch : stNarrowDown);
    f->SetVisible(true);
  } else {
    f->SetVisible(!f->GetVisible());
  }
  if (f->GetVisible() && P.GetVisible()) {
    Application->ProcessMessages();
    if (TWinControl* edit = Grid(P).GetSearchPanelControl()->GetEdit(); edit->CanFocus())
      edit->SetFocus();
  }
}

// A click on the same column again sorts the other way.
void SortByColumn(TDemoPageForm& P, const String&) {
  G& g = Grid(P);
  TSortSettings* s = g.GetSortSettings();
  s->SetShow(true);
  const Integer col = P.CommandCol();
  const bool again = s->GetColumn() == col && !s->GetIndexShow();
  s->SetIndexShow(false);
  g.GetSortIndexes()->Clear();
  g.Sort(col, again && s->GetDirection() == sdAscending ? sdDescending : sdAscending);
}

// The command's column joins the sort keys (the header shows each key's number); a column already
// among them turns the other way.
void AddSortColumn(TDemoPageForm& P, const String&) {
  G& g = Grid(P);
  TSortSettings* s = g.GetSortSettings();
  TSortIndexList* keys = g.GetSortIndexes();
  if (!s->GetIndexShow()) keys->Clear();
  s->SetShow(true);
  s->SetIndexShow(true);
  const Integer col = P.CommandCol();
  if (keys->FindIndex(col) >= 0)
    keys->ToggleIndex(col);
  else
    keys->AddIndex(col, true);
  g.QSortIndexed();
  g.Invalidate();
}

std::vector<String> LookChoices(G*) {
  std::vector<String> looks;
  for (Integer l = glStandard; l <= glOffice2007; ++l)
    looks.push_back(LookToCaption(static_cast<TGridLook>(l)));
  return looks;
}

void SetLookByCaption(TDemoPageForm& P, const String& A) {
  TGridLook look;
  if (!FindLook(A, look)) throw Exception(u"No look \"" + A + u"\"");
  Grid(P).SetLook(look);
}

std::vector<String> StyleChoices(G*) {
  std::vector<String> styles;
  for (Integer s = tsOffice2003Blue; s <= tsOffice2019Black; ++s)
    styles.push_back(EnumTypeInfo<TNeoStyle>()->Names.at(static_cast<std::size_t>(s)).substr(2));
  return styles;
}

void SetStyleByName(TDemoPageForm& P, const String& A) {
  const std::vector<String> styles = StyleChoices(nullptr);
  const auto at =
      std::find_if(styles.begin(), styles.end(), [&](const String& S) { return SameText(S, A); });
  if (at == styles.end()) throw Exception(u"No style preset \"" + A + u"\"");
  Grid(P).SetComponentStyle(static_cast<TNeoStyle>(tsOffice2003Blue + (at - styles.begin())));
}

std::vector<String> ZoomChoices(G*) { return {u"Zoom in", u"Zoom out", u"Normal size"}; }

void SetZoom(TDemoPageForm& P, const String& A) {
  if (A == u"Zoom in")
    Grid(P).Zoom(1);
  else if (A == u"Zoom out")
    Grid(P).Zoom(-1);
  else if (A == u"Normal size")
    Grid(P).ZoomReset();
  else
    throw Exception(u"No zoom \"" + A + u"\"");
}

void Hints(TDemoPageForm& P, const String&) {
  const bool on = !HintsOn(P.Grid);
  Grid(P).SetHintShowCells(on);
  Grid(P).SetShowHint(on);
}

void Balloons(TDemoPageForm& P, const String&) {
  Grid(P).GetBalloon()->SetEnable(!BalloonsOn(P.Grid));
}

void Footer(TDemoPageForm& P, const String&) {
  Grid(P).GetFloatingFooter()->SetVisible(!FooterOn(P.Grid));
}

void RightToLeft(TDemoPageForm& P, const String&) {
  Grid(P).SetBiDiMode(RightToLeftOn(P.Grid) ? bdLeftToRight : bdRightToLeft);
  Grid(P).Invalidate();
}

const TDemoCommand Commands[] = {
    {u"Open CSV", cgFile, akOpenFile, CsvFiles, nullptr,
     [](TDemoPageForm& P, const String& F) { P.OpenUserFile(F, [&] { Grid(P).LoadFromCSV(F); }); }},
    {u"Open cell text", cgFile, akOpenFile, CellFiles, nullptr,
     [](TDemoPageForm& P, const String& F) { P.OpenUserFile(F, [&] { Grid(P).LoadFromFile(F); }); }},
    {u"Open XML", cgFile, akOpenFile, XmlFiles, nullptr,
     [](TDemoPageForm& P, const String& F) { P.OpenUserFile(F, [&] { Grid(P).LoadFromXML(F, false, false); }); }},
    {u"Open fixed width", cgFile, akOpenFile, FixedFiles, nullptr, OpenFixed},
    {u"Open workbook", cgFile, akOpenFile, Workbooks, nullptr,
     [](TDemoPageForm& P, const String& F) { P.OpenUserFile(F, [&] { Grid(P).LoadFromXLS(F); }); }},
    {u"Save as CSV", cgFile, akSaveFile, CsvFiles, nullptr,
     [](TDemoPageForm& P, const String& F) { Grid(P).SaveToCSV(F, true); }},
    {u"Save as cell text", cgFile, akSaveFile, CellFiles, nullptr,
     [](TDemoPageForm& P, const String& F) { Grid(P).SaveToFile(F, true); }},
    {u"Save as binary", cgFile, akSaveFile, BinFiles, nullptr,
     [](TDemoPageForm& P, const String& F) { Grid(P).SaveToBinFile(F); }},
    {u"Save as XML", cgFile, akSaveFile, XmlFiles, nullptr, SaveXml},
    {u"Save as JSON", cgFile, akSaveFile, JsonFiles, nullptr,
     [](TDemoPageForm& P, const String& F) { Grid(P).SaveToJSON(F, u"row", nullptr); }},
    {u"Save as HTML", cgFile, akSaveFile, HtmlFiles, nullptr,
     [](TDemoPageForm& P, const String& F) { SaveHtml(P, F, false); }},
    {u"Save as XHTML", cgFile, akSaveFile, XhtmlFiles, nullptr,
     [](TDemoPageForm& P, const String& F) { SaveHtml(P, F, true); }},
    {u"Save as fixed width", cgFile, akSaveFile, FixedFiles, nullptr, SaveFixed},
    {u"Save as workbook", cgFile, akSaveFile, Workbooks, nullptr,
     [](TDemoPageForm& P, const String& F) { Grid(P).SaveToXLS(F, true); }},
    {u"Save as document", cgFile, akSaveFile, Documents, nullptr,
     [](TDemoPageForm& P, const String& F) { Grid(P).SaveToDOC(F, true); }},
    {u"Print", cgFile, akNone, nullptr, nullptr, Print},
    {u"Print preview", cgFile, akNone, nullptr, nullptr, ShowPreview},
    {u"Print settings", cgFile, akChoice, nullptr, PrintChoices, SetPrintSetting},
    {u"Copy", cgEdit, akNone, nullptr, nullptr,
     [](TDemoPageForm& P, const String&) { OnSelection(P, &G::CopySelectionToClipboard); }},
    {u"Cut", cgEdit, akNone, nullptr, nullptr,
     [](TDemoPageForm& P, const String&) { OnSelection(P, &G::CutSelectionToClipboard); }},
    {u"Paste", cgEdit, akNone, nullptr, nullptr,
     [](TDemoPageForm& P, const String&) { Grid(P).PasteSelectionFromClipboard(); }},
    {u"Find and replace", cgEdit, akText, u"Find|Replace with", nullptr, FindAndReplace},
    {u"Undo", cgEdit, akNone, nullptr, nullptr, Undo},
    {u"Insert row", cgRows, akNone, nullptr, nullptr, InsertRow},
    {u"Remove rows", cgRows, akNone, nullptr, nullptr, RemoveRows},
    {u"Move row up", cgRows, akNone, nullptr, nullptr,
     [](TDemoPageForm& P, const String&) { MoveRowBy(P, -1); }},
    {u"Move row down", cgRows, akNone, nullptr, nullptr,
     [](TDemoPageForm& P, const String&) { MoveRowBy(P, 1); }},
    {u"Hide rows", cgRows, akNone, nullptr, nullptr, HideRows},
    {u"Hide columns", cgRows, akNone, nullptr, nullptr, HideCols},
    {u"Show hidden", cgRows, akNone, nullptr, nullptr, ShowAll},
    {u"Group", cgRows, akNone, nullptr, nullptr,
     [](TDemoPageForm& P, const String&) {
       // Nothing on the first column: a grid grouped on it cannot be ungrouped, and its values
       // would stay in the header rows alone.
       if (const Integer col = UngroupedCol(P); col > 0) Regroup(P, [&] { Grid(P).Group(col); });
     }},
    {u"Ungroup", cgRows, akNone, nullptr, nullptr,
     [](TDemoPageForm& P, const String&) { Regroup(P, [&] { Grid(P).UnGroup(); }); }},
    {u"Contract all", cgRows, akNone, nullptr, nullptr,
     [](TDemoPageForm& P, const String&) { Grid(P).ContractAll(); }},
    {u"Expand all", cgRows, akNone, nullptr, nullptr,
     [](TDemoPageForm& P, const String&) { Grid(P).ExpandAll(); }},
    {u"Filter edit row", cgRows, akNone, nullptr, nullptr, FilterEditRow, FilterEditOn},
    {u"Filter lists", cgRows, akNone, nullptr, nullptr,
     [](TDemoPageForm& P, const String&) { FilterLists(P, false); }, FilterDropDownOn},
    {u"Filter check lists", cgRows, akNone, nullptr, nullptr,
     [](TDemoPageForm& P, const String&) { FilterLists(P, true); }, FilterCheckListOn},
    {u"Search footer", cgRows, akNone, nullptr, nullptr,
     [](TDemoPageForm& P, const String&) { SearchFooter(P, false); }, SearchFooterOn},
    {u"Narrow down", cgRows, akNone, nullptr, nullptr,
     [](TDemoPageForm& P, const String&) { SearchFooter(P, true); }, NarrowDownOn},
    {u"Sort by column", cgSort, akNone, nullptr, nullptr, SortByColumn},
    {u"Add sort column", cgSort, akNone, nullptr, nullptr, AddSortColumn, SortIndexesOn},
    {u"Look", cgView, akChoice, nullptr, LookChoices, SetLookByCaption},
    {u"Style preset", cgView, akChoice, nullptr, StyleChoices, SetStyleByName},
    {u"Zoom", cgView, akChoice, nullptr, ZoomChoices, SetZoom},
    {u"Hints", cgView, akNone, nullptr, nullptr, Hints, HintsOn},
    {u"Balloons", cgView, akNone, nullptr, nullptr, Balloons, BalloonsOn},
    {u"Footer panel", cgView, akNone, nullptr, nullptr, Footer, FooterOn},
    {u"Right to left", cgView, akNone, nullptr, nullptr, RightToLeft, RightToLeftOn},
};

}  // namespace

std::span<const TDemoCommand> DemoCommands() { return Commands; }

const TDemoCommand* FindDemoCommand(const String& Name) {
  for (const TDemoCommand& c : Commands)
    if (Name == c.Name) return &c;
  return nullptr;
}

bool FindLook(const String& Name, TGridLook& Look) {
  for (Integer l = glStandard; l <= glOffice2007; ++l) {
    const auto look = static_cast<TGridLook>(l);
    if (SameText(LookToCaption(look), Name) || SameText(LookToString(look).substr(2), Name)) {
      Look = look;
      return true;
    }
  }
  return false;
}

String CommandGroupCaption(TCommandGroup Group) {
  static const Char* const captions[] = {u"File", u"Edit", u"Rows", u"Sort", u"View"};
  return captions[Group];
}
