// What the grid shows over and around its cells: the focus glow's window, the border line in the
// frame, the sizing lines, the balloons' texts, the design-time quick configuration panel and the
// fixed-cell editor's start.
#include <gtest/gtest.h>

#include "lib/grid/core/NeoGridEditors.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridUnitInternal.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/core/NeoGridWindowsInternal.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/rtl/Modules.h"
#include "platform/win/DateTimeCtrl.h"
#include "platform/win/Headless.h"
#include "platform/win/ToolTips.h"
#include "platform/win/WinGdi.h"

namespace overlays_test {

// Shows overlays on a real grid window and checks them by reading pixels, window rectangles and
// regions, or by sending the messages that Windows or the designer would send. The fixtures build
// on one another: GridOverlays makes and shows the grid and reads its pixels, the balloon fixture
// adds tooltip requests, and the design fixture puts the grid on a form in design mode. Make has
// to run before a test touches the grid, and messages are pumped wherever a result depends on
// queued painting or moving. The probe subclass only opens the protected accessor of the inplace
// editor.
class TOverlayProbe : public TNeoStringGrid {
public:
  explicit TOverlayProbe(TComponent* AOwner) : TNeoStringGrid(AOwner) {}
  using TNeoStringGrid::GetEditTrans;
};

class GridOverlays : public TGridTest<TOverlayProbe> {
protected:
  // Forty rows of 20 pixels are far taller than the 250 pixel window, so the grid can scroll a
  // cell out of view, while six columns of 64 take 384 of its 400 pixels.
  void Make(TRect Bounds = TRect{10, 10, 410, 260}) {
    MakeGrid(TGridTestLayout{.Bounds = Bounds, .ColCount = 6, .RowCount = 40, .ColWidth = 64, .RowHeight = 20});
    ShowGrid(true);
  }
  // The screen's pixel (BGR as TColor) at the grid's window point (X, Y), frame included.
  TColor WindowPixel(Integer X, Integer Y) {
    RECT w;
    // The window rectangle includes the frame, where the border line is drawn; client coordinates
    // start inside it.
    GetWindowRect(G->GetHandle(), &w);
    TSurface screen;
    Headless::ScreenPixels(screen);
    std::uint32_t p = screen.Pixel(w.left + X, w.top + Y) & 0xFFFFFF;
    // Swaps red and blue, since the surface keeps red in the high byte and TColor keeps it in the
    // low one: 0xC04020 on the screen becomes 0x2040C0.
    return static_cast<TColor>(((p & 0xFF) << 16) | (p & 0xFF00) | (p >> 16));
  }
  TColor ClientColor(Integer X, Integer Y) { return static_cast<TColor>(Headless::ClientPixel(G->GetHandle(), X, Y)); }
  std::vector<TColor> ClientColumn(Integer X, Integer Height) {
    std::vector<TColor> column;
    for (Integer y = 0; y < Height; ++y) column.push_back(ClientColor(X, y));
    return column;
  }
};

// ---------------------------------------------------------------------------------------------
// The focus window
// ---------------------------------------------------------------------------------------------
TEST_F(GridOverlays, FocusWindowFramesTheCellAndFollowsOrLeavesIt) {
  InstallNeoGridHook();
  Make();
  G->FocusCell(2, 3);
  TRect cell = G->CellRect(2, 3);
  // The sizes and region points below are worked out for a cell of exactly 64 by 20.
  ASSERT_EQ(cell.right - cell.left, 64);
  ASSERT_EQ(cell.bottom - cell.top, 20);
  G->St().ShowFocusWindow(cell);
  HWND focus = G->St().GetFocusWindow()->GetHandle();
  ASSERT_TRUE(IsWindowVisible(focus));
  EXPECT_EQ(TNeoStringGrid::TState::FocusWindowGrid(), G);
  RECT w;
  GetWindowRect(focus, &w);
  TPoint origin = G->ClientToScreen(TPoint{cell.left, cell.top});
  // The window starts 4 pixels before the cell and ends 5 after it: 4 + 64 + 5 = 73 wide and 4 +
  // 20 + 5 = 29 high.
  EXPECT_EQ(w.left, origin.x - 4);
  EXPECT_EQ(w.top, origin.y - 4);
  EXPECT_EQ(w.right - w.left, 73);
  EXPECT_EQ(w.bottom - w.top, 29);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLong(focus, GWL_EXSTYLE)) & WS_EX_LAYERED, WS_EX_LAYERED);
  // The region is a frame 4 pixels wide left and top and 5 right and bottom.
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  // GetWindowRgn copies into a region that must already exist, hence the empty one made above.
  // ERROR would mean the window has no region. The copy belongs to the test, which deletes it.
  ASSERT_NE(GetWindowRgn(focus, region), ERROR);
  struct TProbe {
    int X, Y;
    bool In;
  };
  // The hole covers x 4 to 67 and y 4 to 23. The points lie on both sides of its edges: (67,23) is
  // its last pixel, (68,14) is already frame, (30,23) is out and (30,24) is in, and (72,28) is the
  // window's last pixel.
  for (TProbe p : {TProbe{0, 0, true}, {3, 14, true}, {4, 4, false}, {67, 23, false}, {68, 14, true},
                   {72, 28, true}, {30, 23, false}, {30, 24, true}})
    EXPECT_EQ(PtInRegion(region, p.X, p.Y) != 0, p.In) << p.X << "," << p.Y;
  DeleteObject(region);

  // Moving the form moves the window with the cell.
  Form->SetLeft(Form->GetLeft() + 30);
  // The glow is a window of its own, so it follows the form only once the pending messages have
  // run.
  Pump();
  GetWindowRect(focus, &w);
  EXPECT_EQ(w.left, G->ClientToScreen(TPoint{cell.left, cell.top}).x - 4);

  // With the current cell scrolled out of view the next move hides the window for good.
  G->SetTopRow(20);
  G->St().MoveFocusWindow();
  EXPECT_FALSE(IsWindowVisible(focus));
  EXPECT_EQ(TNeoStringGrid::TState::FocusWindowGrid(), nullptr);
  G->SetTopRow(1);
  // Row 3 is visible again, but the grid gave up the window when it was hidden, so a move does not
  // bring it back; that takes a new ShowFocusWindow.
  G->St().MoveFocusWindow();
  EXPECT_FALSE(IsWindowVisible(focus));

  // Without layered windows there is no glow to show, and nothing is raised.
  SetExportMissing(u"user32.dll", "UpdateLayeredWindow", true);
  // The cell is in view here, so only the missing function can keep the window hidden.
  G->St().ShowFocusWindow(G->CellRect(2, 3));
  // Put back straight after the call, because the switch names a DLL export and not this grid, and
  // so outlives the test's objects.
  SetExportMissing(u"user32.dll", "UpdateLayeredWindow", false);
  EXPECT_FALSE(IsWindowVisible(focus));
  EXPECT_EQ(TNeoStringGrid::TState::FocusWindowGrid(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// The border
// ---------------------------------------------------------------------------------------------
TEST_F(GridOverlays, BorderLineByLookFlagsAndFit) {
  constexpr TColor Border = 0x2040C0;
  Make();
  // A form colour unlike the border colour lets the outer frame be told from the inner one.
  Form->SetColor(0x30A030);
  struct TCase {
    TGridLook Look;
    bool Flat;
    TBorderStyle Style;
    TColor Color;
    bool Drawn;
  };
  // The line needs bsSingle and a colour other than clNone. glStandard and glClassic have none,
  // and Flat suppresses it for glXP but not for glCustom.
  const TCase cases[] = {
      {glXP, false, bsSingle, Border, true},      {glSoft, false, bsSingle, Border, true},
      {glOffice2007, false, bsSingle, Border, true}, {glCustom, true, bsSingle, Border, true},
      {glStandard, false, bsSingle, Border, false}, {glClassic, false, bsSingle, Border, false},
      {glXP, true, bsSingle, Border, false},       {glXP, false, bsNone, Border, false},
      {glXP, false, bsSingle, clNone, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "look " << c.Look << " flat " << c.Flat << " style " << c.Style);
    G->SetLook(c.Look);
    G->SetFlat(c.Flat);
    G->SetBorderStyle(c.Style);
    // Has to follow SetLook, because a change of look sets a border colour of its own.
    G->SetBorderColor(c.Color);
    Pump();
    // A wParam of 1 asks for the whole frame to be painted, not just an update region.
    SendMessage(G->GetHandle(), WM_NCPAINT, 1, 0);
    const Integer w = G->GetWidth(), h = G->GetHeight();
    if (!c.Drawn) {
      // One point on the left and one on the right of the inner frame are enough to show that no
      // line was drawn there.
      EXPECT_NE(WindowPixel(1, 1), Border);
      EXPECT_NE(WindowPixel(w - 2, h / 2), Border);
      continue;
    }
    // The grid fits its cells in: an inner frame in the border colour, the outer one in the
    // parent's colour.
    for (TPoint p : {TPoint{1, 1}, {1, h / 2}, {w / 2, 1}, {w - 2, h / 2}, {w / 2, h - 2}})
      EXPECT_EQ(WindowPixel(p.x, p.y), Border) << p.x << "," << p.y;
    // These points lie one pixel further out than the ones above, at 0 and w - 1 instead of 1 and
    // w - 2.
    for (TPoint p : {TPoint{0, 0}, {0, h / 2}, {w - 1, h / 2}, {w / 2, h - 1}})
      EXPECT_EQ(WindowPixel(p.x, p.y), TColor(0x30A030)) << p.x << "," << p.y;
  }
}

// ---------------------------------------------------------------------------------------------
// Sizing lines
// ---------------------------------------------------------------------------------------------
TEST_F(GridOverlays, SizingLinesShowOnLightAndDarkCellsAndDrawingTwiceErases) {
  Make();
  // A line in one fixed colour would vanish on one of these backgrounds; both are tried so that it
  // must show on either.
  for (TColor background : {clWhite, clBlack}) {
    SCOPED_TRACE(background);
    G->SetColor(background);
    G->Repaint();
    Pump();
    const Integer height = G->GetClientHeight();
    // The neighbouring column is recorded as well, to prove the line is one pixel wide on that
    // side. x = 100 falls inside a 64 pixel column, away from the cell edges.
    const std::vector<TColor> before = ClientColumn(100, height), beside = ClientColumn(101, height);
    G->St().DrawColSizingLine(100);
    std::vector<TColor> once = ClientColumn(100, height);
    Integer changed = 0;
    for (Integer y = 0; y < height; ++y) changed += once[y] != before[y];
    // Every other pixel or so is a gap that inverts what lies beneath; nothing beside the line moves.
    EXPECT_GT(changed, height / 3);
    EXPECT_EQ(ClientColumn(101, height), beside);
    // Drawing is its own inverse: the same call at the same place restores the pixels. A caller
    // must therefore erase at the old position before drawing at a new one.
    G->St().DrawColSizingLine(100);
    EXPECT_EQ(ClientColumn(100, height), before);

    const Integer width = G->GetClientWidth();
    std::vector<TColor> row;
    // The row is read before the line is drawn and serves as the reference for both checks below.
    for (Integer x = 0; x < width; ++x) row.push_back(ClientColor(x, 50));
    G->St().DrawRowSizingLine(50);
    changed = 0;
    for (Integer x = 0; x < width; ++x) changed += ClientColor(x, 50) != row[x];
    EXPECT_GT(changed, width / 3);
    G->St().DrawRowSizingLine(50);
    for (Integer x = 0; x < width; ++x) EXPECT_EQ(ClientColor(x, 50), row[x]) << x;
  }
}

// ---------------------------------------------------------------------------------------------
// Balloons
// ---------------------------------------------------------------------------------------------
class GridBalloonText : public GridOverlays {
protected:
  void SetUp() override {
    GridOverlays::SetUp();
    Make();
    // Enabled after Make, since the balloon settings belong to the grid.
    G->GetBalloon()->SetEnable(true);
  }
  // Points the mouse at the cell and asks the grid for the tooltip's text as the tooltip does.
  String Ask(Integer ACol, Integer ARow) {
    TRect r = G->CellRect(ACol, ARow);
    TPoint p = G->ClientToScreen(TPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    // The request below carries no cell, so the mouse position is what tells the grid which one is
    // meant.
    Headless::MouseMove(p.x, p.y);
    NMTTDISPINFOW info;
    info.hdr.hwndFrom = G->GetHToolTip();
    info.hdr.code = TTN_NEEDTEXTW;
    SendMessage(G->GetHandle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    return info.lpszText ? String(info.lpszText) : String(u"<none>");
  }
  String Title(UINT* Icon = nullptr) {
    Char buffer[256] = {};
    TTGETTITLE t;
    // The size of the buffer has to be set before the message, as the tooltip copies its title
    // into it.
    t.cch = 256;
    t.pszTitle = buffer;
    SendMessage(G->GetHToolTip(), TTM_GETTITLE, 0, reinterpret_cast<LPARAM>(&t));
    if (Icon) *Icon = t.uTitleBitmap;
    return buffer;
  }
};

TEST_F(GridBalloonText, CellTextsAsPlainTextCutToTheLimit) {
  struct TCase {
    String Cell;
    String Shown;
  };
  // The limit is 2048 characters: 3000 are cut to 2045 plus three dots, while exactly 2048 pass
  // unchanged. Leading line breaks and tabs are dropped, inner tabs become spaces, and markup and
  // rich text lose their formatting.
  const TCase cases[] = {
      {u"plain", u"plain"},
      {u"\r\n\tlead\tand\ttabs", u"lead and tabs"},
      {u"<b>bold</b> and <i>italic</i>", u"bold and italic"},
      {u"{\\rtf1\\ansi {\\b rich} text}", u"rich text"},
      {u"", u""},
      {String(3000, u'x'), String(2045, u'x') + u"..."},
      {String(2048, u'y'), String(2048, u'y')},
  };
  for (const TCase& c : cases) {
    G->SetCells(2, 3, c.Cell);
    String shown = Ask(2, 3);
    // Rich text comes back from the rich edit with its paragraph end.
    while (!shown.empty() && (shown.back() == u'\r' || shown.back() == u'\n')) shown.pop_back();
    EXPECT_EQ(shown, c.Shown) << c.Shown.size();
  }
  UINT icon = 0;
  // A cell without a balloon of its own gets a single space as title and the information icon.
  EXPECT_EQ(Title(&icon), u" ");
  EXPECT_EQ(icon, static_cast<UINT>(biInfo));
  EXPECT_EQ(SendMessage(G->GetHToolTip(), TTM_GETMAXTIPWIDTH, 0, 0), 300);
  EXPECT_EQ(G->GetLastBalloonPos(), (TPoint{2, 3}));
}

TEST_F(GridBalloonText, BalloonCellsHandlersSwitchesAndMergedCells) {
  G->SetCells(1, 2, u"cell text");
  // The balloon's own text wins over the cell's. Its title of 150 characters is cut to 97 plus
  // three dots, 100 in all.
  G->AddBalloon(1, 2, String(150, u't'), u"balloon text", biWarning);
  EXPECT_EQ(Ask(1, 2), u"balloon text");
  UINT icon = 0;
  EXPECT_EQ(Title(&icon), String(97, u't') + u"...");
  EXPECT_EQ(icon, static_cast<UINT>(biWarning));

  // The handler sees the real column and may change everything.
  G->SetCells(3, 4, u"four");
  Integer seenCol = -1;
  G->OnCellBalloon = [&](TObject*, Integer ACol, Integer, String& ATitle, String& AText, TBalloonIcon& AIcon) {
    seenCol = ACol;
    ATitle = u"Title";
    AText += u"!";
    AIcon = biError;
  };
  // The handler receives the text already filled in with the cell's "four" and appends to it.
  EXPECT_EQ(Ask(3, 4), u"four!");
  EXPECT_EQ(Title(&icon), u"Title");
  EXPECT_EQ(icon, static_cast<UINT>(biError));
  G->HideColumn(1);
  // With column 1 hidden, visible column 2 is real column 3. The text comes from the real cell and
  // the handler is given 3, not 2.
  EXPECT_EQ(Ask(2, 4), u"four!");
  EXPECT_EQ(seenCol, 3);
  G->UnHideColumnsAll();
  // Removed so that the answers below are the grid's own.
  G->OnCellBalloon = nullptr;

  // A merged block answers with its base cell's text.
  G->SetCells(4, 10, u"base");
  G->MergeCells(4, 10, 2, 2);
  // The block covers columns 4 and 5 and rows 10 and 11. The mouse is on its last cell, yet the
  // position recorded is the base cell.
  EXPECT_EQ(Ask(5, 11), u"base");
  EXPECT_EQ(G->GetLastBalloonPos(), (TPoint{4, 10}));

  // Without ShowCell the cell's own text stays out, a balloon cell still speaks.
  G->GetBalloon()->SetShowCell(false);
  // ShowCell off still answers, with an empty text; Enable off below leaves the request
  // unanswered.
  EXPECT_EQ(Ask(3, 4), u"");
  EXPECT_EQ(Ask(1, 2), u"balloon text");
  // Switched off, the request gets no text at all.
  G->GetBalloon()->SetEnable(false);
  EXPECT_EQ(Ask(3, 4), u"<none>");
}

TEST_F(GridBalloonText, AShownBalloonInItsColours) {
  G->GetBalloon()->SetBackgroundColor(0xC0FFFF);
  G->GetBalloon()->SetTextColor(0x800000);
  G->SetCells(1, 1, u"A balloon for the cell");
  TRect r = G->CellRect(1, 1);
  TPoint p = G->ClientToScreen(TPoint{r.left + 10, r.top + 10});
  // The mouse first stops one pixel to the left, so the second move is a real movement within the
  // cell.
  Headless::MouseMove(p.x - 1, p.y);
  Pump();
  Headless::MouseMove(p.x, p.y);
  Pump();
  // A tooltip opens only after the mouse has rested for a while; moving the test clock on by a
  // second replaces the wait.
  Headless::AdvanceClock(1000);
  Pump();
  HWND tip = G->GetHToolTip();
  ASSERT_TRUE(IsWindowVisible(tip));
  EXPECT_EQ(SendMessage(tip, TTM_GETTIPBKCOLOR, 0, 0), static_cast<LRESULT>(0xC0FFFF));
  EXPECT_EQ(SendMessage(tip, TTM_GETTIPTEXTCOLOR, 0, 0), static_cast<LRESULT>(0x800000));
  EXPECT_TRUE(Headless::SaveWindowPng(tip, OutputPath("grid-cell-balloon.png")));
}

// ---------------------------------------------------------------------------------------------
// Date pickers
// ---------------------------------------------------------------------------------------------
TEST_F(GridOverlays, DatePickerChangesReachTheEventForTheCurrentCell) {
  Make();
  // The notification carries a date but no cell, so the event has to report the current one,
  // column 2 and row 5.
  G->FocusCell(2, 5);
  std::vector<std::tuple<Integer, Integer, TDateTime>> seen;
  G->OnDateTimeChange = [&](TObject*, Integer ACol, Integer ARow, TDateTime Value) { seen.emplace_back(ACol, ARow, Value); };
  NMDATETIMECHANGE change;
  change.nmhdr.code = DTN_DATETIMECHANGE;
  change.st.wYear = 2026;
  change.st.wMonth = 12;
  change.st.wDay = 12;
  change.st.wHour = 12;
  SendMessage(G->GetHandle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&change));
  // Month 0 makes the date invalid. The event still fires, with the value 0 and no exception.
  change.st.wMonth = 0;
  SendMessage(G->GetHandle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&change));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(std::get<0>(seen[0]), 2);
  EXPECT_EQ(std::get<1>(seen[0]), 5);
  // A TDateTime counts days, so 12 o'clock adds 12 / 24 = 0.5 to the date.
  EXPECT_DOUBLE_EQ(std::get<2>(seen[0]), EncodeDate(2026, 12, 12) + 0.5);
  EXPECT_EQ(std::get<2>(seen[1]), 0.0);
}

// ---------------------------------------------------------------------------------------------
// The design-time panel
// ---------------------------------------------------------------------------------------------
// A form in the designer: the components put on it are designed, not run.
class TDesignedForm : public TForm {
public:
  explicit TDesignedForm(TComponent* AOwner) : TForm(AOwner) { SetDesigning(true); }
};

class GridDesignPanel : public GridOverlays {
protected:
  void SetUp() override {
    GridOverlays::SetUp();
    // The form must be replaced before Make, because the grid takes its design state from the form
    // it is put on; the assertion below confirms it did.
    Form = new TDesignedForm(Application);
    Form->SetBorderStyle(bsSingle);
    Form->SetBounds(100, 100, 10, 10);
    // Set after the border style, so that the client area has room for the grid, which ends at 410
    // by 260.
    Form->SetClientWidth(420);
    Form->SetClientHeight(300);
    Make();
    ASSERT_TRUE(G->St().GetDesignTime());
    TCanvas* c = G->GetCanvas();
    c->GetFont()->SetName(u"Tahoma");
    c->GetFont()->SetSize(8);
    // The panel's layout grows with the height of its text, so the tests measure the same font and
    // derive their points from H instead of fixed numbers.
    H = c->TextHeight(u"gh");
    Client = G->GetClientRect();
  }
  Integer H = 0;
  TRect Client;
};

TEST_F(GridDesignPanel, PaintsInTheCornerAndHitTestsItsLines) {
  G->Repaint();
  Pump();
  // p is the panel's height and l the distance between its lines. With H = 13 they are 70 and 15,
  // so the panel begins 70 pixels above the bottom of the client area and is 150 wide.
  const Integer r = Client.right, b = Client.bottom, p = 4 * H + 18, l = H + 2;
  EXPECT_EQ(ClientColor(r - 150, b - p), TColor(0x808080));
  EXPECT_EQ(ClientColor(r - 75, b - 1), TColor(0x808080)) << "the bottom edge of the frame";
  // clInfoBk is a system colour, so both sides are turned into plain RGB before comparing.
  EXPECT_EQ(ColorToRGB(ClientColor(r - 60, b - p + 2)), ColorToRGB(clInfoBk));
  EXPECT_NE(ClientColor(r - 151, b - p), TColor(0x808080));
  EXPECT_TRUE(Headless::SaveWindowPng(G->GetHandle(), OutputPath("grid-design-panel.png")));

  struct TCase {
    Integer X, Y, Choice;
  };
  const TCase cases[] = {
      {r - 8, b - p + 1, 4},     {r - 8, b - p, -1},         {r - 8, b - p + 16, -1},
      {r - 149, b + l - p + 5, 1}, {r - 150, b + l - p + 5, -1}, {r - 149, b + l - p + 4, -1},
      {r - 149, b + 2 * l - p + 3, 1}, {r - 149, b + 2 * l - p + 5, 2}, {r - 149, b + 3 * l - p + 5, 3},
      {r - 149, b + 4 * l - p + 4, -1}, {10, 10, -1},
  };
  for (const TCase& c : cases) EXPECT_EQ(G->St().DesignHelperHitTest(c.X, c.Y), c.Choice) << c.X - r << "," << c.Y - b;

  // The designer asks before passing a click: 1 for the panel's lines, and the hovered line is kept.
  auto ask = [&](Integer X, Integer Y) {
    // The point travels in lParam, packed as in a mouse message.
    return SendMessage(G->GetHandle(), CM_DESIGNHITTEST, 0, MAKELPARAM(X, Y));
  };
  EXPECT_EQ(ask(r - 149, b + 2 * l - p + 5), 1);
  EXPECT_EQ(G->GetLastDesignChoice(), 2);
  EXPECT_EQ(ask(10, 10), 0);
  // A miss also clears the remembered line, so no old choice stays behind.
  EXPECT_EQ(G->GetLastDesignChoice(), -1);
}

TEST_F(GridDesignPanel, ClicksToggleEditingAndColumnNumbersSetTheLookAndClose) {
  // The same geometry as in the hit test. The points lie a little inside their lines, so one pixel
  // of rounding does not matter.
  const Integer r = Client.right, b = Client.bottom, p = 4 * H + 18, l = H + 2;
  const TPoint allowEdit{r - 140, b + l - p + 6}, numbers{r - 140, b + 2 * l - p + 6}, look{r - 140, b + 3 * l - p + 6},
      close{r - 8, b - p + 8};
  const Integer formWidth = Form->GetWidth();

  // Column numbers: on by default, grey and bottom-right in each cell of row 0.
  auto greyInHeader = [&](Integer ACol) {
    TRect cell = G->CellRect(ACol, 0);
    Integer grey = 0;
    // Only a strip of 10 pixels at the right edge is searched, since the number stands there.
    for (Integer x = cell.right - 12; x < cell.right - 2; ++x)
      for (Integer y = cell.top + 2; y < cell.bottom - 1; ++y) {
        const TColor c = ClientColor(x, y);
        const Integer r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
        // Counts a pixel when its channels are below 0xB0 and nearly equal: 0x808080 counts,
        // 0xC0C0C0 is too light. Inside this loop r and b are colour channels and hide the panel's
        // edges of the same names.
        grey += r < 0xB0 && std::abs(r - g) < 12 && std::abs(g - b) < 12;
      }
    return grey;
  };
  G->Repaint();
  Pump();
  EXPECT_GT(greyInHeader(3), 0);
  ClickAt(G, numbers.x, numbers.y);
  G->Repaint();
  Pump();
  EXPECT_EQ(greyInHeader(3), 0);
  Headless::AdvanceClock(1000);   // a second click, not a double click
  ClickAt(G, numbers.x, numbers.y);
  G->Repaint();
  Pump();
  EXPECT_GT(greyInHeader(3), 0);

  // Editing has to be off first, or the click, which toggles it, would turn it off.
  ASSERT_FALSE(G->GetOptions().Contains(goEditing));
  ClickAt(G, allowEdit.x, allowEdit.y);
  EXPECT_TRUE(G->GetOptions().Contains(goEditing));
  EXPECT_EQ(Form->GetWidth(), formWidth);

  // The look menu: the nine looks in their order, the current one checked; an item sets its look.
  G->SetLook(glXP);
  ClickAt(G, look.x, look.y);
  TPopupMenu* menu = G->St().GetDesignLookMenu();
  ASSERT_NE(menu, nullptr);
  TMenuItem* items = menu->GetItems();
  const std::vector<std::pair<String, TGridLook>> expected = {
      {u"Standard", glStandard},       {u"Soft", glSoft},       {u"Classic", glClassic},
      {u"Neo", glNeo},                 {u"ListView", glListView}, {u"Office 2007", glOffice2007},
      {u"Windows XP", glXP},           {u"Windows Vista", glVista}, {u"Windows 7", glWin7}};
  // Stops the test on a mismatch, because the loops below index the expected list by the menu's
  // count. glCustom has no item.
  ASSERT_EQ(items->GetCount(), static_cast<Integer>(expected.size()));
  for (Integer i = 0; i < items->GetCount(); ++i) {
    EXPECT_EQ(items->GetItems(i)->GetCaption(), expected[i].first);
    EXPECT_EQ(items->GetItems(i)->GetChecked(), expected[i].second == glXP) << i;
  }
  for (Integer i = 0; i < items->GetCount(); ++i) {
    // The items are triggered directly, so the menu stays open and one opening serves all nine.
    items->GetItems(i)->Click();
    EXPECT_EQ(G->GetLook(), expected[i].second) << i;
  }
  // Closes the popup, which would otherwise still be open when the close box is clicked.
  SendMessage(menu->GetPopupWindow(), WM_KEYDOWN, VK_ESCAPE, 0);
  Pump();

  ClickAt(G, close.x, close.y);
  EXPECT_FALSE(G->GetShowDesignHelper());
  // Gone: the corner shows cells again and clicks there do nothing more.
  ClickAt(G, allowEdit.x, allowEdit.y);
  // A panel still listening would have toggled editing off again, so the option being set shows
  // that the click passed it by.
  EXPECT_TRUE(G->GetOptions().Contains(goEditing));
}

// ---------------------------------------------------------------------------------------------
// The fixed-cell editor
// ---------------------------------------------------------------------------------------------
TEST_F(GridOverlays, FixedInplaceEditOnlyOnFixedCells) {
  Make();
  G->SetCells(2, 0, u"Header");
  G->SetCells(2, 2, u"cell");
  try {
    G->ShowFixedInplaceEdit(2, 2);
    // Reached only if the call above did not throw.
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, u"Cannot start fixed inplace editor in non-fixed cell");
  }
  // The refused call must leave nothing behind: no visible editor and the cell's text unchanged.
  EXPECT_FALSE(G->GetEditTrans()->GetVisible());
  EXPECT_EQ(G->GetCells(2, 2), u"cell");
  // Row 0 is fixed, so the same call now succeeds and the editor starts with the header's text.
  G->ShowFixedInplaceEdit(2, 0);
  ASSERT_TRUE(G->GetEditTrans()->GetVisible());
  EXPECT_EQ(G->GetEditTrans()->GetText(), u"Header");
  EXPECT_FALSE(G->GetEditTrans()->GetFilterEdit());
  G->HideFixedInplaceEdit();
  Pump();
  EXPECT_FALSE(G->GetEditTrans()->GetVisible());
}

}  // namespace overlays_test
