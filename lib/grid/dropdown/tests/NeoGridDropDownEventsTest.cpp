// The grid dropdown republishes its popup grid's events: each event the popup grid fires reaches
// the dropdown's OnGrid... handler with the grid's arguments (and what the handler sets comes
// back), the sort events go through the dropdown's own handlers, and the key events come from the
// open popup with the dropdown as Sender.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lib/dropdown/NeoDropDownForm.h"
#include "lib/grid/core/NeoBalloonSettings.h"
#include "lib/grid/dropdown/NeoCustomGridDropDown.h"
#include "platform/ui/testsupport/UiTestSupport.h"

namespace NeoCustomGridDropDown {

namespace {

// What one handler saw.
struct TEventRecord {
  // Counts the calls; the tests compare it with an earlier count or with an exact number, so a
  // handler that ran twice shows up as well as one that did not run.
  int Calls = 0;
  // Kept as a plain pointer for identity checks against the popup grid or the dropdown. It stays
  // null until the first call.
  TObject* Sender = nullptr;
  // The arguments of the latest call as comma-separated text, so that one string comparison covers
  // events with quite different signatures.
  std::string Args;
  // Overwrites Sender and Args each time, so a record describes the last call only, while Calls
  // adds up over all of them.
  void Note(TObject* S, std::string A) {
    ++Calls;
    Sender = S;
    Args = std::move(A);
  }
};

// Joins the numbers with commas and no spaces: {2, 1} gives "2,1", {1} gives "1" and an empty list
// gives "". Unscoped enum values and bools convert to their number, so true is written as 1 and an
// alignment as its ordinal.
std::string Ints(std::initializer_list<long long> Values) {
  std::string s;
  for (long long v : Values) s += (s.empty() ? "" : ",") + std::to_string(v);
  return s;
}

// One row of the event table. Hook and Fire are the two ends of the same event: the test calls
// Hook on the dropdown before the popup opens, later calls Fire on the popup grid, then compares
// the handler's record with Args and Fire's result with Back.
struct TEventCase {
  const char* Name;
  // Assigns the dropdown's handler, which notes what it gets and answers through var arguments.
  std::function<void(TCustomNeoGridDropDown*, TEventRecord&)> Hook;
  // Fires the popup grid's event; returns what came back through var arguments ("" when none).
  std::function<std::string(TCustomNeoGridDropDown::TNeoColGrid*)> Fire;
  // The text the handler is expected to note, with the values in the order of the handler's own
  // parameters. That order differs between events: some take the row first, others the column.
  std::string Args;
  // The text Fire is expected to return. It is also "" for events whose var argument Fire
  // deliberately leaves out of its result, so an empty Back does not mean that the event has none.
  std::string Back;
};

// Converts to UTF-8 so that grid strings can be joined with the output of Ints and compared as
// std::string.
std::string Text(const String& S) { return UTF8Encode(S); }

// Gives each test a shown form with a focused dropdown of two columns and three items. With the
// header row the open popup grid has rows 0 to 3, and most cases below name cells within that
// range.
class GridDropDownEvents : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    Headless::SetScreenSize(1024, 768);
    Form = NewForm(400, 300);
    Edit = new TCustomNeoGridDropDown(Form);
    Edit->SetParent(Form);
    Edit->SetBounds(10, 10, 160, 21);
    for (const char16_t* header : {u"Name", u"Code"}) Edit->GetColumns()->Add()->SetHeader(header);
    // Column 1 gets an alignment and a colour that differ from what the GetAlignment and
    // GetCellColor cases pass in. Those cases expect the column's values to be in place before the
    // handler runs, so changing either setting here breaks their expected texts.
    Edit->GetColumns()->GetItems(1)->SetAlignment(taRightJustify);
    Edit->GetColumns()->GetItems(1)->SetColor(static_cast<TColor>(0x123456));
    // Each item has a text for the first column only; the cells under Code stay without text.
    for (const char16_t* name : {u"Austria", u"Belgium", u"Brazil"}) Edit->GetItems()->Add()->GetText()->Add(name);
    Form->Show();
    Pump();
    Edit->SetFocus();
    Pump();
  }
  // Opening fills the popup grid, so a handler that is looked at during filling has to be assigned
  // before this call. The assertion ends only this helper when it fails; the calling test goes on.
  void Open() {
    Edit->ShowDropDown();
    Pump();
    ASSERT_TRUE(Edit->GetDroppedDown());
  }
  TForm* Form = nullptr;
  // Created with Form as its owner, so the tests do not delete it.
  TCustomNeoGridDropDown* Edit = nullptr;
};

using TGrid = TCustomNeoGridDropDown::TNeoColGrid;

// The table drives a single test. Each handler captures its record by reference, notes the
// incoming arguments first and only then writes its answers. Each Fire calls the grid's event
// directly with fixed numbers, so no mouse or key input is needed to reach it. Where row and
// column differ, as in row 2 and column 1, a swap of the two in forwarding changes the text from
// "2,1" to "1,2" and fails the case.
const TEventCase kEventCases[] = {
    {"AnchorClick",
     [](auto* D, auto& R) {
       D->OnGridAnchorClick = [&R](TObject* S, Integer Row, Integer Col, const String& A, bool& H) {
         R.Note(S, Ints({Row, Col}) + "," + Text(A));
         // The answer is the opposite of what Fire starts with: h goes in as true, so "0" can come
         // back only if this write reaches the caller's variable. The other cases answering a bool
         // with false work the same way.
         H = false;
       };
     },
     [](TGrid* G) {
       bool h = true;
       G->OnAnchorClick(G, 2, 1, u"a.htm", h);
       return std::string(h ? "1" : "0");
     },
     "2,1,a.htm", "0"},
    {"AnchorEnter",
     [](auto* D, auto& R) {
       D->OnGridAnchorEnter = [&R](TObject* S, Integer Row, Integer Col, const String& A) { R.Note(S, Ints({Row, Col}) + "," + Text(A)); };
     },
     [](TGrid* G) {
       G->OnAnchorEnter(G, 3, 0, u"x");
       return std::string();
     },
     "3,0,x", ""},
    {"AnchorExit",
     [](auto* D, auto& R) {
       D->OnGridAnchorExit = [&R](TObject* S, Integer Row, Integer Col, const String& A) { R.Note(S, Ints({Row, Col}) + "," + Text(A)); };
     },
     [](TGrid* G) {
       G->OnAnchorExit(G, 1, 1, u"y");
       return std::string();
     },
     "1,1,y", ""},
    {"AnchorHint",
     [](auto* D, auto& R) {
       D->OnGridAnchorHint = [&R](TObject* S, Integer Row, Integer Col, String& V) {
         // Noted before the assignment below; the other way round the record would hold "hint"
         // instead of the incoming "a".
         R.Note(S, Ints({Row, Col}) + "," + Text(V));
         V = u"hint";
       };
     },
     [](TGrid* G) {
       String v = u"a";
       G->OnAnchorHint(G, 2, 0, v);
       return Text(v);
     },
     "2,0,a", "hint"},
    {"ButtonClick",
     [](auto* D, auto& R) { D->OnGridButtonClick = [&R](TObject* S, Integer Col, Integer Row) { R.Note(S, Ints({Col, Row})); }; },
     [](TGrid* G) {
       G->OnButtonClick(G, 1, 2);
       return std::string();
     },
     "1,2", ""},
    {"ColumnSize",
     [](auto* D, auto& R) {
       D->OnGridColumnSize = [&R](TObject* S, Integer Col, bool& A) {
         R.Note(S, Ints({Col}));
         A = false;
       };
     },
     [](TGrid* G) {
       bool a = true;
       G->OnColumnSize(G, 1, a);
       return std::string(a ? "1" : "0");
     },
     "1", "0"},
    {"ColumnSizing",
     [](auto* D, auto& R) { D->OnGridColumnSizing = [&R](TObject* S, Integer Col, Integer W) { R.Note(S, Ints({Col, W})); }; },
     [](TGrid* G) {
       G->OnColumnSizing(G, 1, 57);
       return std::string();
     },
     "1,57", ""},
    {"EndColumnSize",
     [](auto* D, auto& R) { D->OnGridEndColumnSize = [&R](TObject* S, Integer Col) { R.Note(S, Ints({Col})); }; },
     [](TGrid* G) {
       G->OnEndColumnSize(G, 0);
       return std::string();
     },
     "0", ""},
    {"RowSizing",
     [](auto* D, auto& R) { D->OnGridRowSizing = [&R](TObject* S, Integer Row, Integer H) { R.Note(S, Ints({Row, H})); }; },
     [](TGrid* G) {
       G->OnRowSizing(G, 2, 30);
       return std::string();
     },
     "2,30", ""},
    {"EndRowSize",
     [](auto* D, auto& R) { D->OnGridEndRowSize = [&R](TObject* S, Integer Row) { R.Note(S, Ints({Row})); }; },
     [](TGrid* G) {
       G->OnEndRowSize(G, 3);
       return std::string();
     },
     "3", ""},
    {"RowMove",
     [](auto* D, auto& R) {
       D->OnGridRowMove = [&R](TObject* S, Integer Row, bool& A) {
         R.Note(S, Ints({Row}));
         A = false;
       };
     },
     [](TGrid* G) {
       bool a = true;
       G->OnRowMove(G, 2, a);
       return std::string(a ? "1" : "0");
     },
     "2", "0"},
    {"RowMoving",
     [](auto* D, auto& R) { D->OnGridRowMoving = [&R](TObject* S, Integer Row, bool&) { R.Note(S, Ints({Row})); }; },
     [](TGrid* G) {
       // This handler leaves the flag alone, so the "1" that comes back shows that forwarding does
       // not change an unanswered flag.
       bool a = true;
       G->OnRowMoving(G, 1, a);
       return std::string(a ? "1" : "0");
     },
     "1", "1"},
    {"RowMoved",
     [](auto* D, auto& R) { D->OnGridRowMoved = [&R](TObject* S, Integer F, Integer T) { R.Note(S, Ints({F, T})); }; },
     [](TGrid* G) {
       G->OnRowMoved(G, 1, 3);
       return std::string();
     },
     "1,3", ""},
    {"ColumnMove",
     [](auto* D, auto& R) { D->OnGridColumnMove = [&R](TObject* S, Integer Col, bool&) { R.Note(S, Ints({Col})); }; },
     [](TGrid* G) {
       bool a = true;
       G->OnColumnMove(G, 1, a);
       // The flag is not part of the result, so this case checks the arguments only; the
       // ColumnMoving case does the same.
       return std::string();
     },
     "1", ""},
    {"ColumnMoving",
     [](auto* D, auto& R) { D->OnGridColumnMoving = [&R](TObject* S, Integer Col, bool&) { R.Note(S, Ints({Col})); }; },
     [](TGrid* G) {
       bool a = true;
       G->OnColumnMoving(G, 0, a);
       return std::string();
     },
     "0", ""},
    {"ColumnMoved",
     [](auto* D, auto& R) { D->OnGridColumnMoved = [&R](TObject* S, Integer F, Integer T) { R.Note(S, Ints({F, T})); }; },
     [](TGrid* G) {
       G->OnColumnMoved(G, 0, 1);
       return std::string();
     },
     "0,1", ""},
    {"GetAlignment",
     [](auto* D, auto& R) {
       D->OnGridGetAlignment = [&R](TObject* S, Integer Row, Integer Col, TAlignment& H, TVAlignment&) {
         // H is noted as its ordinal. The vertical alignment is passed along but not checked.
         R.Note(S, Ints({Row, Col, H}));
       };
     },
     [](TGrid* G) {
       // Starts as left although column 1 is right-justified. Both the handler's text and the
       // returned value are expected to be right, so the column's alignment replaces the grid's
       // value before the handler sees it, and a handler that changes nothing leaves it standing.
       TAlignment h = taLeftJustify;
       TVAlignment v = vtaTop;
       G->OnGetAlignment(G, 2, 1, h, v);
       return Ints({h});
     },
     Ints({2, 1, taRightJustify}), Ints({taRightJustify})},
    {"GetCellColor",
     [](auto* D, auto& R) {
       D->OnGridGetCellColor = [&R](TObject* S, Integer Row, Integer Col, TGridDrawState, TBrush* B, TFont*) {
         R.Note(S, Ints({Row, Col, static_cast<long long>(B->GetColor())}));
       };
     },
     [](TGrid* G) {
       // A fresh brush that has not been given the column's colour. The handler is expected to
       // find 0x123456 in it already, which Ints writes as 1193046, and the same brush still holds
       // it afterwards.
       TBrush brush;
       TFont font;
       G->OnGetCellColor(G, 1, 1, TGridDrawState(), &brush, &font);
       return Ints({static_cast<long long>(brush.GetColor())});
     },
     Ints({1, 1, 0x123456}), Ints({0x123456})},
    {"GetEditorType",
     [](auto* D, auto& R) {
       D->OnGridGetEditorType = [&R](TObject* S, Integer Col, Integer Row, TEditorType&) { R.Note(S, Ints({Col, Row})); };
     },
     [](TGrid* G) {
       TEditorType e{};
       G->OnGetEditorType(G, 1, 2, e);
       return std::string();
     },
     "1,2", ""},
    {"CanEditCell",
     [](auto* D, auto& R) {
       D->OnGridCanEditCell = [&R](TObject* S, Integer Row, Integer Col, bool& E) {
         R.Note(S, Ints({Row, Col}));
         E = false;
       };
     },
     [](TGrid* G) {
       bool e = true;
       G->OnCanEditCell(G, 3, 1, e);
       return std::string(e ? "1" : "0");
     },
     "3,1", "0"},
    {"EllipsClick",
     [](auto* D, auto& R) {
       D->OnGridEllipsClick = [&R](TObject* S, Integer Col, Integer Row, String& V) {
         R.Note(S, Ints({Col, Row}) + "," + Text(V));
         V = u"new";
       };
     },
     [](TGrid* G) {
       String v = u"old";
       G->OnEllipsClick(G, 1, 1, v);
       return Text(v);
     },
     "1,1,old", "new"},
    {"GetDiplText",
     [](auto* D, auto& R) {
       D->OnGridGetDiplText = [&R](TObject* S, Integer Col, Integer Row, String& V) {
         R.Note(S, Ints({Col, Row}) + "," + Text(V));
         // Appends rather than replaces, so "t!" proves both directions at once: the "t" came in
         // and the "!" went back. The dropdown's event is spelt GetDipl while the grid's is spelt
         // GetDispl; both spellings are needed here.
         V += u"!";
       };
     },
     [](TGrid* G) {
       String v = u"t";
       G->OnGetDisplText(G, 0, 2, v);
       return Text(v);
     },
     "0,2,t", "t!"},
    {"Hint",
     [](auto* D, auto& R) { D->OnGridHint = [&R](TObject* S, Integer Row, Integer Col, String& V) { R.Note(S, Ints({Row, Col}) + "," + Text(V)); }; },
     [](TGrid* G) {
       String v = u"h";
       G->OnGridHint(G, 1, 0, v);
       // The text is noted on the way in only; nothing about it is checked on the way back.
       return std::string();
     },
     "1,0,h", ""},
    {"OfficeHint",
     [](auto* D, auto& R) { D->OnGridOfficeHint = [&R](TObject* S, Integer Col, Integer Row, TNeoHintInfo*) { R.Note(S, Ints({Col, Row})); }; },
     [](TGrid* G) {
       // The hint info is null and the handler ignores it, so forwarding has to pass the pointer
       // on without reading it.
       G->OnOfficeHint(G, 1, 3, nullptr);
       return std::string();
     },
     "1,3", ""},
    {"MouseMove",
     [](auto* D, auto& R) { D->OnGridMouseMove = [&R](TObject* S, TShiftState, Integer X, Integer Y) { R.Note(S, Ints({X, Y})); }; },
     [](TGrid* G) {
       G->OnMouseMove(G, TShiftState(), 4, 5);
       return std::string();
     },
     "4,5", ""},
    {"MouseDown",
     [](auto* D, auto& R) {
       // The button goes into the text as its ordinal, and the expected text is built from the
       // same constant with Ints, so no ordinal is written out by hand.
       D->OnGridMouseDown = [&R](TObject* S, TMouseButton B, TShiftState, Integer X, Integer Y) { R.Note(S, Ints({B, X, Y})); };
     },
     [](TGrid* G) {
       G->OnMouseDown(G, mbRight, TShiftState(), 6, 7);
       return std::string();
     },
     Ints({mbRight, 6, 7}), ""},
    {"MouseUp",
     [](auto* D, auto& R) {
       D->OnGridMouseUp = [&R](TObject* S, TMouseButton B, TShiftState, Integer X, Integer Y) { R.Note(S, Ints({B, X, Y})); };
     },
     [](TGrid* G) {
       G->OnMouseUp(G, mbLeft, TShiftState(), 8, 9);
       return std::string();
     },
     Ints({mbLeft, 8, 9}), ""},
    {"RightClickCell",
     [](auto* D, auto& R) { D->OnGridRightClickCell = [&R](TObject* S, Integer Row, Integer Col) { R.Note(S, Ints({Row, Col})); }; },
     [](TGrid* G) {
       G->OnRightClickCell(G, 2, 1);
       return std::string();
     },
     "2,1", ""},
    {"ScrollHint",
     [](auto* D, auto& R) {
       D->OnGridScrollHint = [&R](TObject* S, Integer Row, String& H) {
         R.Note(S, Ints({Row}));
         H = u"row";
       };
     },
     [](TGrid* G) {
       String h;
       G->OnScrollHint(G, 3, h);
       return Text(h);
     },
     "3", "row"},
    {"AutoAddRow",
     [](auto* D, auto& R) { D->OnGridAutoAddRow = [&R](TObject* S, Integer Row) { R.Note(S, Ints({Row})); }; },
     [](TGrid* G) {
       // Row 4 is one past the last row of the filled grid. The number is expected to arrive
       // unchanged, without being limited to the existing rows.
       G->OnAutoAddRow(G, 4);
       return std::string();
     },
     "4", ""},
    {"InsertRow",
     [](auto* D, auto& R) { D->OnGridInsertRow = [&R](TObject* S, Integer Row) { R.Note(S, Ints({Row})); }; },
     [](TGrid* G) {
       // The grid's name for this event has an Auto that the dropdown's OnGridInsertRow lacks; the
       // column insertion and row deletion cases below pair up in the same way.
       G->OnAutoInsertRow(G, 2);
       return std::string();
     },
     "2", ""},
    {"InsertCol",
     [](auto* D, auto& R) { D->OnGridInsertCol = [&R](TObject* S, Integer Col) { R.Note(S, Ints({Col})); }; },
     [](TGrid* G) {
       G->OnAutoInsertCol(G, 1);
       return std::string();
     },
     "1", ""},
    {"DeleteRow",
     [](auto* D, auto& R) { D->OnGridDeleteRow = [&R](TObject* S, Integer Row) { R.Note(S, Ints({Row})); }; },
     [](TGrid* G) {
       G->OnAutoDeleteRow(G, 3);
       return std::string();
     },
     "3", ""},
    {"CanAddRow",
     [](auto* D, auto& R) {
       D->OnGridCanAddRow = [&R](TObject* S, bool& A) {
         // There is no index to note, and "" is also what an unused record holds. For this event
         // the call count and the Sender are what prove that the handler ran.
         R.Note(S, "");
         A = false;
       };
     },
     [](TGrid* G) {
       bool a = true;
       G->OnCanAddRow(G, a);
       return std::string(a ? "1" : "0");
     },
     "", "0"},
    {"CanInsertRow",
     [](auto* D, auto& R) {
       D->OnGridCanInsertRow = [&R](TObject* S, Integer Row, bool& A) {
         R.Note(S, Ints({Row}));
         A = false;
       };
     },
     [](TGrid* G) {
       bool a = true;
       G->OnCanInsertRow(G, 2, a);
       return std::string(a ? "1" : "0");
     },
     "2", "0"},
    {"CanDeleteRow",
     [](auto* D, auto& R) {
       D->OnGridCanDeleteRow = [&R](TObject* S, Integer Row, bool& A) {
         R.Note(S, Ints({Row}));
         A = false;
       };
     },
     [](TGrid* G) {
       bool a = true;
       G->OnCanDeleteRow(G, 1, a);
       return std::string(a ? "1" : "0");
     },
     "1", "0"},
    {"RowSize",
     [](auto* D, auto& R) {
       D->OnGridRowSize = [&R](TObject* S, Integer Row, bool& A) {
         R.Note(S, Ints({Row}));
         A = false;
       };
     },
     [](TGrid* G) {
       bool a = true;
       G->OnRowSize(G, 2, a);
       return std::string(a ? "1" : "0");
     },
     "2", "0"},
    {"CellBalloon",
     [](auto* D, auto& R) {
       D->OnGridCellBalloon = [&R](TObject* S, Integer Col, Integer Row, String& T, String& X, TBalloonIcon& I) {
         // Both texts are noted before they are replaced. The icon is not noted, so its incoming
         // value goes unchecked and only the answer is compared.
         R.Note(S, Ints({Col, Row}) + "," + Text(T) + "," + Text(X));
         T = u"title";
         X = u"text";
         I = biWarning;
       };
     },
     [](TGrid* G) {
       String t = u"t", x = u"x";
       TBalloonIcon i = biNone;
       G->OnCellBalloon(G, 1, 3, t, x, i);
       // The icon comes back as a comparison, so the final 1 means that biWarning arrived,
       // whatever its ordinal is.
       return Text(t) + "," + Text(x) + "," + std::to_string(i == biWarning);
     },
     "1,3,t,x", "title,text,1"},
    {"GetCellGradient",
     [](auto* D, auto& R) {
       D->OnGridGetCellGradient = [&R](TObject* S, Integer Row, Integer Col, TColor& F, TColor& T, TColor& MF,
                                       TColor& MT, TCellGradientDirection& GD) {
         // Four different colours go in and four other ones come back, so exchanging two of them
         // anywhere in the forwarding changes one of the texts. The direction is checked on the
         // way back only.
         R.Note(S, Ints({Row, Col, F, T, MF, MT}));
         F = 1;
         T = 2;
         MF = 3;
         MT = 4;
         GD = GradientHorizontal;
       };
     },
     [](TGrid* G) {
       TColor f = 10, t = 11, mf = 12, mt = 13;
       TCellGradientDirection gd = GradientVertical;
       G->OnGetCellGradient(G, 2, 1, f, t, mf, mt, gd);
       return Ints({f, t, mf, mt, gd == GradientHorizontal});
     },
     "2,1,10,11,12,13", "1,2,3,4,1"},
    // The format reaches the handler empty, whatever the grid passed.
    {"GetFloatFormat",
     [](auto* D, auto& R) {
       D->OnGridGetFloatFormat = [&R](TObject* S, Integer Col, Integer Row, bool& F, String& Fmt) {
         // With f false and an empty format this notes "1,2,0,": the trailing comma is the
         // separator before the empty text, and it belongs to the expected string.
         R.Note(S, Ints({Col, Row, F}) + "," + Text(Fmt));
         F = true;
         Fmt = u"%.1f";
       };
     },
     [](TGrid* G) {
       bool f = false;
       String fmt = u"%g";
       G->OnGetFloatFormat(G, 1, 2, f, fmt);
       return std::to_string(f) + "," + Text(fmt);
     },
     "1,2,0,", "1,%.1f"},
    {"GetEditorProp",
     [](auto* D, auto& R) { D->OnGridGetEditorProp = [&R](TObject* S, Integer Col, Integer Row) { R.Note(S, Ints({Col, Row})); }; },
     [](TGrid* G) {
       // The grid's event ends in PropInt, the dropdown's in Prop; this case ties the two
       // together.
       G->OnGetEditorPropInt(G, 1, 3);
       return std::string();
     },
     "1,3", ""},
    {"GetFormat",
     [](auto* D, auto& R) {
       D->OnGridGetFormat = [&R](TObject* S, Integer Col, TSortStyle& St, String& P, String& Sf) {
         // The incoming sort style is left out of the note. Its answer is checked through the
         // comparison in Fire, which gives the leading 1 of "1,$,%".
         R.Note(S, Ints({Col}) + "," + Text(P) + "," + Text(Sf));
         St = ssNumeric;
         P = u"$";
         Sf = u"%";
       };
     },
     [](TGrid* G) {
       TSortStyle st = ssAlphabetic;
       String p = u"a", sf = u"b";
       G->OnGetFormat(G, 1, st, p, sf);
       return std::to_string(st == ssNumeric) + "," + Text(p) + "," + Text(sf);
     },
     "1,a,b", "1,$,%"},
    {"SearchEditChange",
     [](auto* D, auto& R) {
       D->OnGridSearchEditChange = [&R](TObject* S, const String& V, bool& Def) {
         R.Note(S, Text(V));
         Def = false;
       };
     },
     [](TGrid* G) {
       bool def = true;
       G->OnSearchEditChange(G, u"bel", def);
       return std::string(def ? "1" : "0");
     },
     "bel", "0"},
    {"CheckBoxClick",
     [](auto* D, auto& R) {
       D->OnGridCheckBoxClick = [&R](TObject* S, Integer Col, Integer Row, bool State) { R.Note(S, Ints({Col, Row, State})); };
     },
     [](TGrid* G) {
       G->OnCheckBoxClick(G, 1, 2, true);
       return std::string();
     },
     "1,2,1", ""},
};

// Every republished event reaches its handler once, with the popup grid as Sender and the grid's
// arguments; what the handler sets comes back to the grid.
TEST_F(GridDropDownEvents, EachGridEventReachesItsHandler) {
  // Sized in full before any handler is hooked: the handlers keep references to the elements, and
  // growing the vector later would leave them dangling.
  std::vector<TEventRecord> records(std::size(kEventCases));
  // All events are hooked together before the popup opens, rather than one at a time, so the popup
  // fills once with every handler of the table in place.
  for (std::size_t i = 0; i < std::size(kEventCases); ++i) kEventCases[i].Hook(Edit, records[i]);
  Open();
  TGrid* grid = Edit->GetGrid();
  for (std::size_t i = 0; i < std::size(kEventCases); ++i) {
    const TEventCase& c = kEventCases[i];
    SCOPED_TRACE(c.Name);
    // Taken just before firing, because opening the popup or an earlier case may already have
    // called this handler. Only the single extra call is checked, not the total.
    const int before = records[i].Calls;
    // Fire runs the handler synchronously, so the record and the returned text can be compared at
    // once without pumping messages.
    const std::string back = c.Fire(grid);
    EXPECT_EQ(records[i].Calls, before + 1);
    EXPECT_EQ(records[i].Sender, grid);
    EXPECT_EQ(records[i].Args, c.Args);
    EXPECT_EQ(back, c.Back);
  }
}

// The custom drawing events reach the popup grid only when the application's handlers are there
// when the popup fills; the comparison and spin events are never bound.
TEST_F(GridDropDownEvents, CustomDrawingIsBoundOnlyWhenHandledAtFilling) {
  // First opening with no drawing handlers assigned: the grid's events must be empty here, which
  // makes the later non-empty check meaningful.
  Open();
  TGrid* grid = Edit->GetGrid();
  EXPECT_FALSE(grid->OnCustomCellDraw);
  EXPECT_FALSE(grid->OnCustomCellBkgDraw);
  // Closed so that the next Open fills the popup again. The grid pointer from before is used after
  // reopening, so the test relies on the dropdown keeping the same grid object.
  Edit->HideDropDown(true);
  Pump();
  TEventRecord draw, background;
  Edit->OnGridCustomCellDraw = [&](TObject* S, TCanvas*, Integer Col, Integer Row, TGridDrawState, TRect, bool) {
    draw.Note(S, Ints({Col, Row}));
  };
  Edit->OnGridCustomCellBkgDraw = [&](TObject* S, TCanvas*, Integer Col, Integer Row, TGridDrawState, TRect, bool) {
    background.Note(S, Ints({Col, Row}));
  };
  // These three get handlers as well, so that the empty grid events at the end cannot be explained
  // by the application having assigned none.
  Edit->OnGridCustomCompare = [](TObject*, const String&, const String&, Integer&) {};
  Edit->OnGridRawCompare = [](TObject*, Integer, Integer, Integer, Integer&) {};
  Edit->OnGridSpinClick = [](TObject*, Integer, Integer, Integer, bool) {};
  Open();
  // Fatal checks, since the drawing counts below mean nothing if the events are not bound.
  ASSERT_TRUE(grid->OnCustomCellDraw);
  ASSERT_TRUE(grid->OnCustomCellBkgDraw);
  // Forces a repaint and lets it be processed. The number of calls depends on which cells get
  // painted, so the test asks for more than zero and not for an exact count.
  grid->Invalidate();
  Pump();
  // The popup's cells were drawn through both handlers, with the popup grid as Sender.
  EXPECT_GT(draw.Calls, 0);
  EXPECT_EQ(draw.Sender, grid);
  EXPECT_GT(background.Calls, 0);
  EXPECT_EQ(background.Sender, grid);
  EXPECT_FALSE(grid->OnCustomCompare);
  EXPECT_FALSE(grid->OnRawCompare);
  EXPECT_FALSE(grid->OnSpinClick);
}

// The sort start and end go to the dropdown's handlers: OnGridCanSort never fires, OnGridClickSort
// fires with the dropdown as Sender; the top-left change and the key events come with the dropdown
// as Sender too.
TEST_F(GridDropDownEvents, SortTopLeftAndKeyEventsComeFromTheDropDown) {
  TEventRecord canSort, clickSort, topLeft, keyDown, keyUp, keyPress;
  // This handler is a trap: its record has to stay at zero calls although the grid's OnCanSort is
  // fired below.
  Edit->OnGridCanSort = [&](TObject* S, Integer ACol, bool&) { canSort.Note(S, Ints({ACol})); };
  Edit->OnGridClickSort = [&](TObject* S, Integer ACol) { clickSort.Note(S, Ints({ACol})); };
  Edit->OnGridTopLeftChanged = [&](TObject* S) { topLeft.Note(S, ""); };
  Edit->OnGridKeyDown = [&](TObject* S, Word& Key, TShiftState) { keyDown.Note(S, Ints({Key})); };
  Edit->OnGridKeyUp = [&](TObject* S, Word& Key, TShiftState) { keyUp.Note(S, Ints({Key})); };
  Edit->OnGridKeyPress = [&](TObject* S, Char& Key) { keyPress.Note(S, Ints({Key})); };
  Open();
  TGrid* grid = Edit->GetGrid();
  // Goes in as true and has to stay true: the dropdown's own handler must not turn the sort down
  // when the grid asks.
  bool sort = true;
  grid->OnCanSort(grid, 1, sort);
  EXPECT_TRUE(sort);
  // The grid passes itself as Sender here, yet the record has to show Edit, so the dropdown
  // replaces the Sender instead of forwarding it as the table's events do.
  grid->OnClickSort(grid, 1);
  grid->OnTopLeftChanged(grid);
  EXPECT_EQ(canSort.Calls, 0);
  EXPECT_EQ(clickSort.Calls, 1);
  EXPECT_EQ(clickSort.Sender, Edit);
  EXPECT_EQ(clickSort.Args, "1");
  EXPECT_EQ(topLeft.Calls, 1);
  EXPECT_EQ(topLeft.Sender, Edit);

  // One press is expected to produce both a key down and a key up with the same code. Their counts
  // are not checked, only the last Sender and key.
  Press(VK_DOWN);
  EXPECT_EQ(keyDown.Sender, Edit);
  EXPECT_EQ(keyDown.Args, Ints({VK_DOWN}));
  EXPECT_EQ(keyUp.Sender, Edit);
  EXPECT_EQ(keyUp.Args, Ints({VK_DOWN}));
  // A typed character is needed for the key press event, whose argument is the character itself
  // and not a key code.
  Type(u"x");
  EXPECT_EQ(keyPress.Sender, Edit);
  EXPECT_EQ(keyPress.Args, Ints({u'x'}));
  // Asked again after the keys, so that neither moving in the popup nor typing into it may have
  // raised the sort question.
  EXPECT_EQ(canSort.Calls, 0);
}

// The first mouse move after each filling re-creates the balloon hints: an enabled balloon is
// switched off and on again once (watched through its change notification), a disabled one left.
TEST_F(GridDropDownEvents, FirstMouseMoveRenewsTheBalloons) {
  Open();
  TGrid* grid = Edit->GetGrid();
  // Switched on before the counter is attached, so that this change is not counted.
  grid->GetBalloon()->SetEnable(true);
  int changes = 0;
  TBalloonSettings* balloon = grid->GetBalloon();
  // Wraps the existing notification instead of replacing it: the old handler is copied into the
  // capture and still called when there is one, so the balloon's owner keeps reacting. Inside the
  // lambda the name grid means that old handler, not the grid pointer outside.
  balloon->OnEnableChange = [&changes, grid = balloon->OnEnableChange](TObject* Sender) {
    ++changes;
    if (grid) grid(Sender);
  };
  // Fired directly on the grid, with no application handler for mouse moves assigned: the renewal
  // does not depend on one. Switching off and on makes two notifications.
  grid->OnMouseMove(grid, TShiftState(), 3, 3);
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(grid->GetBalloon()->GetEnable());
  // A second move during the same opening adds nothing, so the count stays at 2.
  grid->OnMouseMove(grid, TShiftState(), 4, 4);
  EXPECT_EQ(changes, 2);
  Edit->HideDropDown(true);
  Pump();
  // Filling again re-arms the renewal, and the next move adds another off and on: 2 + 2 = 4. The
  // counter is still attached because the balloon settings object outlives the closing of the
  // popup.
  Open();
  grid->OnMouseMove(grid, TShiftState(), 3, 3);
  EXPECT_EQ(changes, 4);
}

}  // namespace

}  // namespace NeoCustomGridDropDown
