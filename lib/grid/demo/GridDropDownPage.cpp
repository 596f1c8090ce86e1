// The grid dropdown page (--griddropdown): an edit whose popup is a grid of 1,000 people (Nr,
// Person, Ort; --rows N for N). Its actions add open (the popup), click:C:R and key:NAME go to the
// popup's grid, and --report prints ItemIndex, Text, Open, TopRow and Rows (the popup's data rows).
// With --narrow the people have made-up one-word names and typing narrows the popup down to the
// people whose name begins with the typed text. With --log it prints "ready", "button X Y" (the
// drop button's middle on the screen), "open" and "row R X Y" for each data row the popup shows,
// "select ITEM TEXT" when a row is taken, "narrowed TEXT ROWS" after each typed key of a narrowing
// and "shown TEXT" once its rows are painted (and captured); --capture FILE saves the screen each
// time the popup opened or was narrowed. Its buttons and its context menu run the demo's commands
// on the popup's grid.
#include <cstdint>
#include <cstdio>

#include "lib/grid/demo/DemoActions.h"
#include "lib/grid/demo/DemoData.h"
#include "lib/grid/demo/DemoPage.h"
#include "lib/grid/dropdown/NeoCustomGridDropDown.h"
#include "platform/win/WinSystem.h"

namespace {

// A made-up name of six letters for person R: the same for every run.
String MadeUpName(Integer R) {
  std::uint32_t x = static_cast<std::uint32_t>(R) * 2654435761u + 12345u;
  String s;
  for (int k = 0; k < 6; ++k) {
    x = x * 1103515245u + 12345u;
    s += static_cast<Char>((k == 0 ? u'A' : u'a') + (x >> 16) % 26);
  }
  return s;
}

class TDropDownDemoForm : public TDemoPageForm {
  ZELK_CLASS(TDropDownDemoForm, TDemoPageForm)
public:
  // The page's grid is the popup's: its commands act on the rows the popup shows.
  explicit TDropDownDemoForm(TComponent* AOwner)
      : TDemoPageForm(AOwner, {.Caption = u"NeoGrid - Grid dropdown",
                               .Width = 420,
                               .Height = 360,
                               .Buttons = {u"Sort by column", u"Look", u"Save as CSV"},
                               .MakeGrid = [](TComponent* Owner) -> TNeoStringGrid* {
                                 return (new TCustomNeoGridDropDown(Owner))->GetGrid();
                               },
                               .PlaceGrid = false}),
        DropDown(static_cast<TCustomNeoGridDropDown*>(Grid->GetOwner())) {
    const TDemoRun& run = PageRun();
    const Integer People = run.RowsOr(1000);
    const bool Narrow = run.Narrow;
    Logging = run.Log;
    Capture = run.Capture;
    auto* label = new TLabel(this);
    label->SetParent(this);
    label->SetBounds(12, ButtonBarHeight + 14, 200, 16);
    label->SetCaption(u"Person:");
    DropDown->SetParent(this);
    DropDown->SetBounds(12, ButtonBarHeight + 34, 220, 22);
    const struct {
      const Char* Header;
      Integer Width;
      Integer Data;
    } columns[] = {{u"Nr", 50, 0}, {u"Person", 130, 2}, {u"Ort", 90, 6}};
    for (const auto& c : columns) {
      NeoCustomGridDropDown::TDropDownColumn* column = DropDown->GetColumns()->Add();
      column->SetHeader(c.Header);
      column->SetWidth(c.Width);
    }
    DropDown->SetLookupColumn(1);
    DropDown->SetDropDownHeight(310);
    DropDown->BeginUpdate();
    for (Integer r = 1; r <= People; ++r) {
      TStringList* text = DropDown->GetItems()->Add()->GetText();
      for (const auto& c : columns)
        text->Add(Narrow && c.Data == 2 ? MadeUpName(r) : ComputedText(c.Data, r));
    }
    DropDown->EndUpdate();
    if (Narrow) {
      DropDown->SetLookupMethod(NeoCustomGridDropDown::lmNarrowDown);
      DropDown->GetGrid()->SetNarrowDownFromStart(true);
      DropDown->OnGridKeyPress = [this](TObject*, Char&) { Narrowed(); };
    }
    DropDown->OnSelect = [this](TObject*) {
      Log(u"select " + IntToStr(DropDown->GetItemIndex()) + u" " + DropDown->GetText());
    };
    DropDown->OnAfterDropDown = [this](TObject*) { Opened(); };
    SetActiveControl(DropDown);
  }

  // The lines the X11 script waits for.
  void Started() override {
    const TPoint b = DropDown->ClientToScreen(
        TPoint{DropDown->GetWidth() - DropDown->GetDropDownButtonWidth() / 2 - 2,
               DropDown->GetHeight() / 2});
    Log(u"ready");
    Log(u"button " + IntToStr(b.x) + u" " + IntToStr(b.y));
  }

  void Report() override {
    TNeoStringGrid* g = DropDown->GetGrid();
    std::printf("ItemIndex=%d Text=%s Open=%d TopRow=%d Rows=%d\n", DropDown->GetItemIndex(),
                UTF8Encode(DropDown->GetText()).c_str(), DropDown->GetDroppedDown() ? 1 : 0,
                g->GetTopRow(), g->GetRowCount() - g->GetFixedRows());
    std::fflush(stdout);
  }

  // open: the popup opened; the other actions go to the popup's grid.
  TActionRunner::TVerbs Verbs() override {
    return [this](TActionRunner&, const std::vector<std::string>& Words, const std::string& Action) {
      if (Words[0] != "open") return false;
      if (Words.size() != 1) BadAction(Action);
      DropDown->ShowDropDown();
      return true;
    };
  }

  TCustomNeoGridDropDown* DropDown;

private:
  void Log(const String& Line) {
    if (Logging) PrintLine(Line);
  }
  // Logged before the repaint is waited for: a key typed meanwhile is handled inside the wait.
  void Narrowed() {
    TNeoStringGrid* grid = DropDown->GetGrid();
    Log(u"narrowed " + DropDown->GetLookupEntry() + u" " +
        IntToStr(grid->GetRowCount() - grid->GetFixedRows()));
    Application->ProcessMessages();
    if (!Capture.empty()) SaveScreenshot(Capture);
    Log(u"shown " + DropDown->GetLookupEntry());
  }
  // The rows' places once the popup shows them, and the screen as it is then.
  void Opened() {
    Application->ProcessMessages();
    Log(u"open");
    TNeoStringGrid* grid = DropDown->GetGrid();
    for (Integer r = grid->GetTopRow();
         r < grid->GetRowCount() && r < grid->GetTopRow() + grid->GetVisibleRowCount(); ++r) {
      const TRect cell = grid->CellRect(1, r);
      const TPoint p =
          grid->ClientToScreen(TPoint{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
      Log(u"row " + IntToStr(r) + u" " + IntToStr(p.x) + u" " + IntToStr(p.y));
    }
    if (!Capture.empty()) SaveScreenshot(Capture);
  }

  bool Logging = false;
  std::string Capture;
};

}  // namespace

int RunGridDropDownPage(const TDemoRun& ARun) { return RunPage<TDropDownDemoForm>(ARun); }
