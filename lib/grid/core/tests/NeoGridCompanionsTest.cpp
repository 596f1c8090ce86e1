// The grid's companion windows, headless through the message queue: the markup hint window's
// rectangles on one and two monitors and its picture, the overview scroll control's thumb,
// paging, dragging and transparency, the non-activating popup form, and companions that outlive
// the grid or the images they were given.
#include <cmath>
#include <cstdio>
#include <vector>

#include "lib/grid/core/NeoGridCompanions.h"
#include "lib/grid/core/NeoHTMLHintWindow.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/gridutil/NeoGridUtilText.h"
#include "platform/win/WinUser.h"

namespace {

// ---------------------------------------------------------------------------------------------
// THTMLHintWindow
// ---------------------------------------------------------------------------------------------
class HTMLHintWindowTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    // The family name is a global that PlainWidth reads too, so the window and the separate
    // measurement use the same font. TearDown clears it again for the tests that follow.
    HintFontName = u"DejaVu Sans";
    Hint = new THTMLHintWindow(Application);
  }
  void TearDown() override {
    // The window is owned by Application, which outlives the test, so it is freed here by hand.
    delete Hint;
    HintFontName.clear();
    UiTest::TearDown();
  }
  // The width of Text on one line in the hint font family, measured apart from the window.
  static Integer PlainWidth(const String& Text) {
    TFont font;
    font.SetName(HintFontName);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font.GetHandle());
    RECT r{0, 0, 2000, 100};
    // DT_CALCRECT measures without drawing and writes the size back into r. DT_NOPREFIX keeps an
    // ampersand from being read as an underline mark, which would change the width.
    DrawText(dc, Text.c_str(), static_cast<int>(Text.size()), &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    // The old font goes back before the device context is released and before the local font is
    // destroyed, as a GDI font must not be deleted while it is selected.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return r.right - r.left;
  }
  THTMLHintWindow* Hint = nullptr;
};

TEST_F(HTMLHintWindowTest, RectanglesFollowTheTextKindAndStayOnTheMonitor) {
  // The first monitor has a work area that ends at 1040 instead of 1080. The expected positions
  // below use the full monitor, so a hint placed against the work area would fail the case at y
  // 1075. The second monitor begins at x 1920, which catches code that assumes an origin of 0.
  Headless::SetMonitors({{RECT{0, 0, 1920, 1080}, RECT{0, 0, 1920, 1040}},
                         {RECT{1920, 0, 3200, 1024}, RECT{1920, 0, 3200, 1024}}});
  String longText;
  for (int i = 0; i < 40; ++i) longText += u"word <b>bold</b> ";
  struct TextCase {
    const char* Name;
    String Text;
    // Pixels that ActivateHint adds to the measured width; they depend on the kind of text. The
    // height grows by 4 for all three.
    Integer Extra;
  };
  const std::vector<TextCase> texts = {
      {"pair-encoded", EncodePairEncodedText(u"Unicode \u00E4\u4E2D hint"), 8},
      {"markup", u"<b>Bold</b> and <i>italic</i>", 16},
      {"long markup", longText, 16},
  };
  struct PlaceCase {
    const char* Name;
    TPoint At;
    // The monitor the hint starts on.
    RECT Monitor;
  };
  const std::vector<PlaceCase> places = {
      {"fits", {100, 100}, {0, 0, 1920, 1080}},
      {"crosses the right edge", {1900, 300}, {0, 0, 1920, 1080}},
      {"crosses the bottom", {300, 1075}, {0, 0, 1920, 1080}},
      {"second monitor, both edges", {3150, 1010}, {1920, 0, 3200, 1024}},
  };
  for (const TextCase& t : texts)
    for (const PlaceCase& p : places) {
      SCOPED_TRACE(std::string(t.Name) + ", " + p.Name);
      const TRect measured = Hint->CalcHintRect(1008, t.Text, nullptr);
      const Integer w = measured.right + t.Extra, h = measured.bottom + 4;
      // The rectangle is a mere 10 by 10 pixels: its top left corner places the hint, while the
      // size comes from the text.
      Hint->ActivateHint(TRect{p.At.x, p.At.y, p.At.x + 10, p.At.y + 10}, t.Text);
      Pump();
      TRect got = Hint->GetBoundsRect();
      EXPECT_EQ(got.right - got.left, w) << "never shrunk";
      EXPECT_EQ(got.bottom - got.top, h);
      // A hint that would cross the edge moves back to end 2 pixels before it. With a width of 100
      // at x 1900, 2000 exceeds 1920 and the left side becomes 1920 - 100 - 2 = 1818. The bottom
      // works alike: a height of 20 at y 1075 gives 1080 - 2 - 20 = 1058.
      const Integer left = p.At.x + w > p.Monitor.right ? p.Monitor.right - w - 2 : p.At.x;
      const Integer top = p.At.y + h > p.Monitor.bottom ? p.Monitor.bottom - 2 - h : p.At.y;
      EXPECT_EQ(got.left, left);
      EXPECT_EQ(got.top, top);
      EXPECT_TRUE(IsWindowVisible(Hint->GetHandle()));
    }
  // The pair-encoded hint is one line of the decoded text in the hint font; markup wraps at 1008.
  const String decoded = u"Unicode \u00E4\u4E2D hint";
  EXPECT_EQ(Hint->CalcHintRect(1008, EncodePairEncodedText(decoded), nullptr).right, PlainWidth(decoded));
  const TRect longRect = Hint->CalcHintRect(1008, longText, nullptr);
  EXPECT_LE(longRect.right, 1008);
  EXPECT_GT(longRect.bottom, 2 * Hint->CalcHintRect(1008, u"word", nullptr).bottom);
}

TEST_F(HTMLHintWindowTest, ShowingLeavesTheActivationAndPaintsFrameAndMarkup) {
  TForm* form = NewForm(200, 100);
  form->Show();
  Pump();
  HWND active = GetActiveWindow();
  Hint->SetColor(clInfoBk);
  Hint->ActivateHint(TRect{200, 200, 210, 210}, u"<font color=\"clRed\"><b>Red</b></font> hint");
  Pump();
  EXPECT_EQ(GetActiveWindow(), active);
  // The window has no border style of its own. The frame is painted inside the client area, which
  // is why its colours can be read as client pixels at the two corners below.
  EXPECT_EQ(GetWindowLong(Hint->GetHandle(), GWL_STYLE) & WS_BORDER, 0);
  ASSERT_TRUE(Headless::SaveWindowPng(Hint->GetHandle(), OutputPath("html_hint_window.png")));
  HWND h = Hint->GetHandle();
  const TRect r = Hint->GetClientRect();
  EXPECT_EQ(Headless::ClientPixel(h, 0, 0), static_cast<COLORREF>(ColorToRGB(cl3DLight)));
  EXPECT_EQ(Headless::ClientPixel(h, r.right - 1, r.bottom - 1), static_cast<COLORREF>(ColorToRGB(cl3DDkShadow)));
  EXPECT_EQ(Headless::ClientPixel(h, r.right - 3, r.bottom / 2), static_cast<COLORREF>(ColorToRGB(clInfoBk)));
  Integer red = 0;
  for (Integer x = 0; x < r.right; ++x)
    for (Integer y = 0; y < r.bottom; ++y) {
      COLORREF c = Headless::ClientPixel(h, x, y);
      // The thresholds also accept pixels close to red, so the count does not depend on an exact
      // clRed at the edges of the letters.
      if (GetRValue(c) > 180 && GetGValue(c) < 80 && GetBValue(c) < 80) ++red;
    }
  EXPECT_GT(red, 10) << "the red bold word is drawn";
  // A new caption repaints the window.
  Hint->SetCaption(u"plain");
  Pump();
  red = 0;
  for (Integer x = 0; x < r.right; ++x)
    for (Integer y = 0; y < r.bottom; ++y) {
      COLORREF c = Headless::ClientPixel(h, x, y);
      if (GetRValue(c) > 180 && GetGValue(c) < 80 && GetBValue(c) < 80) ++red;
    }
  // The new caption has no red in it, so a single red pixel left over would mean that the old
  // picture was not fully erased.
  EXPECT_EQ(red, 0);
}

TEST_F(HTMLHintWindowTest, GridDataLendsItsImages) {
  TForm* form = NewForm(200, 100);
  auto* grid = Add<TNeoStringGrid>(form, 0, 0, 200, 100);
  auto* images = new TImageList(form);
  grid->SetGridImages(images);
  // The data pointer is a grid here, and its GridImages become the images of the hint. The second
  // call passes a form, which has none to lend.
  Hint->ActivateHintData(TRect{10, 10, 20, 20}, u"<b>x</b>", grid);
  EXPECT_EQ(Hint->GetImages(), images);
  Hint->ActivateHintData(TRect{10, 10, 20, 20}, u"<b>x</b>", form);
  EXPECT_EQ(Hint->GetImages(), images) << "other data leaves the images";
}

// ---------------------------------------------------------------------------------------------
// TScrollControl
// ---------------------------------------------------------------------------------------------
class ScrollControlTest : public TGridTest<TNeoStringGrid> {
protected:
  void SetUp() override {
    TGridTest::SetUp();
    MakeGrid({.FormWidth = 320, .FormHeight = 260, .Bounds = {0, 0, 300, 222}, .ColCount = 3, .RowCount = 100, .RowHeight = 20});
    // The grid's own scroll bars go first, because they would take part of the client area that
    // the position and height of Bar are computed from.
    G->SetScrollBars(ssNone);
    Bar = new TScrollControl(G);
    Bar->SetParent(G);
    Bar->SetDoubleBuffered(true);
    // The bar covers the last 6 pixel columns of the client area over its full height, so it also
    // lies beside the fixed row.
    Bar->SetBounds(G->GetClientWidth() - 6, 0, 6, G->GetClientHeight());
    ShowGrid();
  }
  // Y counts from the top of the bar, and x 2 lies within its 6 pixels. Press, Release and MoveTo
  // each end with Pump, so that the grid has handled the input before a test looks at the top row.
  void Press(Integer Y) {
    TPoint p = ScreenPoint(Bar, 2, Y);
    Headless::ButtonDown(1, p.x, p.y);
    Pump();
  }
  void Release(Integer Y) {
    TPoint p = ScreenPoint(Bar, 2, Y);
    Headless::ButtonUp(1, p.x, p.y);
    Pump();
  }
  void MoveTo(Integer Y) {
    TPoint p = ScreenPoint(Bar, 2, Y);
    Headless::MouseMove(p.x, p.y);
    Pump();
  }
  TScrollControl* Bar = nullptr;
};

TEST_F(ScrollControlTest, ThumbFollowsTheRowsAndTheTopRow) {
  const Integer h = Bar->GetHeight();
  ASSERT_EQ(h, G->GetClientHeight());
  struct Case {
    Integer Rows, Fixed, Footers, Top;
    bool Shown;
    // Position and length; -1: the length in proportion to the visible rows over the track,
    // which is the height less the fixed rows and the footer rows (20 pixels each).
    Integer Pos, Len;
  };
  const std::vector<Case> cases = {
      {5, 1, 0, 1, false, 20, -1},          // all rows fit: no thumb
      {30, 1, 0, 1, true, 20, -1},
      {30, 2, 0, 2, true, 40, -1},          // two fixed rows: the track starts below them
      {30, 1, 0, 16, true, -1, -1},         // halfway
      {30, 1, 2, 1, true, 20, -1},          // footer rows shorten the track
      {1000000, 1, 0, 1, true, 20, 20},     // a very long grid still gets 20 pixels
      {1000000, 1, 0, 999999, true, h - 20, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Rows << " rows, top " << c.Top << ", fixed " << c.Fixed << ", footers "
                                      << c.Footers);
    G->SetRowCount(c.Rows);
    G->SetFixedRows(c.Fixed);
    G->SetFixedFooters(c.Footers);
    // The top row is set last because the row counts before it decide which values are possible.
    // The ASSERT stops the test if the grid settled on a different row, since the expected
    // position is computed from c.Top.
    G->SetTopRowEx(c.Top);
    ASSERT_EQ(G->GetTopRowEx(), c.Top);
    const Integer visible = G->GetVisibleRowCount();
    const double track = h - 20.0 * (c.Fixed + c.Footers);
    Integer pos = 0, len = 0;
    // Geometry is delivered even when no thumb is shown: the case with 5 rows expects true here, a
    // position of 20 and ThumbShown false.
    ASSERT_TRUE(Bar->ThumbGeometry(pos, len));
    EXPECT_EQ(Bar->ThumbShown(), c.Shown);
    // With a bar of 220 pixels, 10 visible rows and 30 rows, one of them fixed, the track is 200
    // pixels and the length 200 x 10 / 30, rounded to 67. For a million rows the same formula
    // gives 0, hence the fixed value of 20 in those cases.
    const Integer wantLen = c.Len >= 0 ? c.Len : static_cast<Integer>(std::nearbyint(track * visible / c.Rows));
    // The top row counts from the first scrollable row. In the example above, top row 16 gives 20
    // + 200 x 15 / 29, rounded to 123.
    const Integer wantPos =
        c.Pos >= 0 ? c.Pos : 20 * c.Fixed + static_cast<Integer>(std::nearbyint(track * (c.Top - c.Fixed) / (c.Rows - c.Fixed)));
    EXPECT_EQ(len, wantLen);
    // In the last case the proportional formula would give about h, below the visible bar. The
    // expected h - 20 keeps the 20-pixel thumb fully inside.
    EXPECT_EQ(pos, wantPos);
  }
}

TEST_F(ScrollControlTest, PressesBesideTheThumbPageAndTheThumbDrags) {
  const Integer visible = G->GetVisibleRowCount();
  G->SetTopRowEx(3);
  Integer pos = 0, len = 0;
  Bar->ThumbGeometry(pos, len);
  // One pixel above the thumb asks for a page up. From row 3 a full page would pass the fixed row,
  // so the grid stops at row 1.
  Press(pos - 1);
  Release(pos - 1);
  EXPECT_EQ(G->GetTopRowEx(), 1) << "never above the first scrollable row";
  // Paging has moved the thumb, so its position is read again before the next press. With the old
  // values the press could hit the thumb and start a drag.
  Bar->ThumbGeometry(pos, len);
  Press(pos + len + 2);
  Release(pos + len + 2);
  EXPECT_EQ(G->GetTopRowEx(), 1 + visible);
  G->SetTopRowEx(85);
  Bar->ThumbGeometry(pos, len);
  // Makes sure that some track is left under the thumb; otherwise the press would miss the bar and
  // the check of the last page would mean nothing.
  ASSERT_LT(pos + len + 1, Bar->GetHeight());
  Press(pos + len + 1);
  Release(pos + len + 1);
  EXPECT_EQ(G->GetTopRowEx(), 100 - visible) << "never past the last page";

  // Dragging: 100 rows over (height - row 0's height) pixels.
  G->SetTopRowEx(10);
  Bar->ThumbGeometry(pos, len);
  Press(pos + 2);
  EXPECT_TRUE(Bar->GetDownOnScroller());
  MoveTo(pos + 2 + 20);
  // The drag counts from the row and the point at which it began. For a bar of 220 pixels, 20
  // pixels are 20 / 200 x 100 = 10 rows, which leads from row 10 to row 20.
  const Integer expected = 10 + static_cast<Integer>(std::nearbyint(20.0 / (Bar->GetHeight() - 20) * 100));
  EXPECT_EQ(G->GetTopRowEx(), expected);
  // The pointer goes far above the bar while the button is held. The drag goes on outside the
  // control and ends at the first scrollable row.
  MoveTo(pos + 2 - 400);
  EXPECT_EQ(G->GetTopRowEx(), 1);
  Release(pos);
  EXPECT_FALSE(Bar->GetDownOnScroller());
  const Integer released = G->GetTopRowEx();
  MoveTo(pos + 100);
  EXPECT_EQ(G->GetTopRowEx(), released) << "no drag after the release";
}

TEST_F(ScrollControlTest, ControlAsTallAsRowZeroIgnoresTheDrag) {
  // Row 0 is 20 pixels high as well, so the height less row 0, the divisor of the drag, becomes 0.
  // The drag must leave the top row at 10 instead of dividing by it.
  Bar->SetHeight(20);
  G->SetTopRowEx(10);
  Integer pos = 0, len = 0;
  Bar->ThumbGeometry(pos, len);
  ASSERT_EQ(len, 20);
  Press(pos + 5);
  ASSERT_TRUE(Bar->GetDownOnScroller());
  MoveTo(pos + 15);
  EXPECT_EQ(G->GetTopRowEx(), 10);
  Release(pos + 15);
}

TEST_F(ScrollControlTest, AroundTheThumbTheGridShows) {
  for (Integer r = 0; r < 100; ++r) G->SetCells(2, r, u"row " + IntToStr(r));
  // With the bar hidden, the loop records what the grid itself paints in that strip, row by row
  // with 6 pixels each. Pixel (x, y) is therefore found at y * 6 + x later on.
  Bar->SetVisible(false);
  Pump();
  const Integer x0 = Bar->GetLeft();
  std::vector<COLORREF> beneath;
  for (Integer y = 0; y < Bar->GetHeight(); ++y)
    for (Integer x = 0; x < 6; ++x) beneath.push_back(Headless::ClientPixel(G->GetHandle(), x0 + x, y));
  Bar->SetColor(clRed);
  Bar->SetVisible(true);
  Bar->Invalidate();
  Pump();
  Integer pos = 0, len = 0;
  Bar->ThumbGeometry(pos, len);
  Integer same = 0, thumb = 0, other = 0;
  for (Integer y = 0; y < Bar->GetHeight(); ++y)
    for (Integer x = 0; x < 6; ++x) {
      COLORREF c = Headless::ClientPixel(Bar->GetHandle(), x, y);
      // The thumb is ScrollWidth wide and not necessarily as wide as the bar. Pixels beside it in
      // the same rows count as surroundings and must equal the recorded grid.
      if (y >= pos && y < pos + len && x < Bar->GetScrollWidth()) thumb += c == RGB(255, 0, 0);
      else if (c == beneath[static_cast<std::size_t>(y * 6 + x)]) ++same;
      else ++other;
    }
  EXPECT_EQ(thumb, len * Bar->GetScrollWidth());
  EXPECT_EQ(other, 0);
  // Guards against an empty result: with a thumb that covered the whole bar, the comparison with
  // the grid would have had no pixels to check.
  EXPECT_GT(same, 0);
  ASSERT_TRUE(Headless::SaveWindowPng(Form->GetHandle(), OutputPath("scroll_control_over_grid.png")));
}

TEST_F(ScrollControlTest, ParentThatIsNoGridPaintsNothingAndIgnoresTheMouse) {
  auto* panel = Add<TPanel>(Form, 0, 230, 300, 30);
  panel->SetColor(clBlue);
  auto* bar = new TScrollControl(panel);
  bar->SetParent(panel);
  bar->SetDoubleBuffered(true);
  bar->SetBounds(10, 2, 6, 26);
  bar->SetColor(clRed);
  Pump();
  Integer pos = 0, len = 0;
  EXPECT_FALSE(bar->ThumbGeometry(pos, len));
  // The bar's colour is red, so blue over its full area shows that it lets the panel through and
  // draws no thumb.
  for (Integer y = 0; y < 26; ++y)
    for (Integer x = 0; x < 6; ++x) ASSERT_EQ(Headless::ClientPixel(bar->GetHandle(), x, y), RGB(0, 0, 255));
  ClickAt(bar, 2, 5);
  EXPECT_FALSE(bar->GetDownOnScroller());
}

// ---------------------------------------------------------------------------------------------
// TNoActiveForm
// ---------------------------------------------------------------------------------------------
class TLoggedNoActiveForm : public TNoActiveForm {
public:
  using TNoActiveForm::TNoActiveForm;
  // The inherited handler runs first, so the log holds the result that the form actually returned
  // and not the initial value.
  void WndProc(TMessage& Message) override {
    TNoActiveForm::WndProc(Message);
    if (Message.Msg == WM_ACTIVATE || Message.Msg == WM_MOUSEACTIVATE)
      Log.push_back({Message.Msg, Message.Result});
  }
  std::vector<std::pair<UINT, LRESULT>> Log;
};

TEST_F(HTMLHintWindowTest, NoActiveFormLeavesFocusAndActivationWithTheGridsForm) {
  for (bool enabled : {true, false}) {
    SCOPED_TRACE(enabled ? "enabled" : "disabled");
    TForm* form = NewForm(300, 200);
    auto* grid = Add<TNeoStringGrid>(form, 0, 0, 300, 200);
    form->Show();
    Pump();
    grid->SetFocus();
    Pump();
    auto* popup = new TLoggedNoActiveForm(grid);
    popup->SetEnabledForm(enabled);
    popup->SetBorderStyle(bsNone);
    popup->SetBounds(500, 500, 200, 22);
    Integer clicks = 0;
    popup->OnClick = [&](TObject*) { ++clicks; };
    popup->SetVisible(true);
    Pump();
    const DWORD style = static_cast<DWORD>(GetWindowLong(popup->GetHandle(), GWL_STYLE));
    // An enabled form is a bare popup window, while a disabled one carries WS_DISABLED and
    // WS_BORDER in addition, even though the border style was set to bsNone.
    EXPECT_EQ(style & (WS_POPUP | WS_DISABLED | WS_BORDER),
              enabled ? WS_POPUP : static_cast<DWORD>(WS_POPUP | WS_DISABLED | WS_BORDER));
    // Owned through the grid's window by the grid's form (owners are top-level windows).
    EXPECT_EQ(GetWindow(popup->GetHandle(), GW_OWNER), form->GetHandle());
    EXPECT_TRUE(IsWindowVisible(popup->GetHandle()));
    EXPECT_EQ(GetActiveWindow(), form->GetHandle());
    ClickAt(popup, 20, 10);
    EXPECT_EQ(GetActiveWindow(), form->GetHandle());
    EXPECT_EQ(GetFocus(), grid->GetHandle());
    // Windows sends no mouse input to a disabled window, so OnClick fires in the enabled round
    // alone. Focus and activation stay with the grid in both.
    EXPECT_EQ(clicks, enabled ? 1 : 0);
    for (const auto& [msg, result] : popup->Log) {
      EXPECT_EQ(result, msg == WM_ACTIVATE ? 1 : MA_NOACTIVATE) << "message " << msg;
    }
    // The popup is owned by the grid, which goes away with the form. Deleting the form first would
    // free the popup too and leave this pointer dangling.
    delete popup;
    delete form;
  }
}

// ---------------------------------------------------------------------------------------------
// Companions that outlive what they point at
// ---------------------------------------------------------------------------------------------
// A popup with a window of its own: every mouse move and timer tick over its window asks the
// popup's grid for its current row, as a real tool bar asks for the cell it acts on.
class TWindowedGridPopup : public TNeoGridPopup {
public:
  class TWindow : public TNoActiveForm {
  public:
    TWindow(TComponent* AOwner, TWindowedGridPopup* APopup) : TNoActiveForm(AOwner), Popup(APopup) {}
    TWindowedGridPopup* Popup;

  protected:
    void Dispatch(TMessage& Message) override {
      // The popup is told before the form handles the message, so a mouse move or timer tick
      // reaches Touch whatever the inherited Dispatch does with it.
      if (Message.Msg == WM_MOUSEMOVE || Message.Msg == WM_TIMER) Popup->Touch(Message.Msg);
      TNoActiveForm::Dispatch(Message);
    }
  };

  // The popup and its window have separate owners. With an owner other than the grid for both,
  // they live on after the grid is deleted, which the test below relies on.
  TWindowedGridPopup(TComponent* AOwner, TWinControl* AWindowOwner) : TNeoGridPopup(AOwner) {
    Window = new TWindow(AWindowOwner, this);
    Window->SetEnabledForm(true);
    Window->SetBorderStyle(bsNone);
    Window->SetBounds(600, 500, 120, 30);
  }
  void Show(TPoint PT) override {
    TNeoGridPopup::Show(PT);
    Window->SetVisible(true);
    SetTimer(Window->GetHandle(), 1, 50, nullptr);
  }
  void Hide() override {
    TNeoGridPopup::Hide();
    Window->SetVisible(false);
  }
  bool MouseInPopup(TPoint) override { return false; }
  void Touch(UINT Msg) {
    // The grid pointer is asked for on each call and not kept. It becomes null once the grid is
    // gone, and -1 then stands in for the row.
    Integer row = GetGrid() ? GetGrid()->GetRow() : -1;
    Seen.push_back({Msg, row});
  }
  TWindow* Window = nullptr;
  std::vector<std::pair<UINT, Integer>> Seen;   // message, the grid's row (-1: no grid)
};

TEST_F(HTMLHintWindowTest, PopupOutlivingItsGridForgetsIt) {
  Headless::MouseMove(1000, 700);   // the pointer starts over neither the grid nor the popup
  TForm* form = NewForm(300, 200);
  auto* grid = Add<TNeoStringGrid>(form, 0, 0, 300, 200);
  form->Show();
  Pump();
  TForm* host = NewForm(100, 50);   // the popup and its window live apart from the grid
  auto* popup = new TWindowedGridPopup(host, host);
  grid->SetPopupToolBar(popup);
  grid->SetRow(2);
  popup->SetGrid(grid);
  popup->Show(TPoint{600, 500});
  Pump();
  Headless::MouseMove(620, 510);
  Pump();
  ASSERT_FALSE(popup->Seen.empty());
  EXPECT_EQ(popup->Seen.back(), (std::pair<UINT, Integer>{WM_MOUSEMOVE, 2}));

  // The grid is deleted directly while its form, the popup and the popup's window stay alive. The
  // popup must drop its pointer by then, because the next message makes Touch use it.
  delete grid;
  EXPECT_EQ(popup->GetGrid(), nullptr);
  popup->Seen.clear();
  Headless::MouseMove(630, 515);
  // Sixty milliseconds pass the 50 ms timer interval once and stay short of a second tick. The log
  // therefore holds exactly one move and one tick, both without a grid.
  Headless::AdvanceClock(60);
  Pump();
  const std::vector<std::pair<UINT, Integer>> expected = {{WM_MOUSEMOVE, -1}, {WM_TIMER, -1}};
  EXPECT_EQ(popup->Seen, expected);
  // The timer started in Show would otherwise keep ticking and calling Touch after the checks are
  // done.
  KillTimer(popup->Window->GetHandle(), 1);
}

TEST_F(HTMLHintWindowTest, DragButtonAndHintForgetAFreedGridAndFreedImages) {
  TForm* form = NewForm(300, 200);
  auto* grid = Add<TNeoStringGrid>(form, 0, 0, 300, 200);
  auto* images = new TImageList(form);
  grid->SetGridImages(images);
  form->Show();
  Pump();
  // Owned by Application, the button survives the form and the grid in it, and so has to be
  // deleted at the end of the test.
  auto* button = new THeaderDragButton(Application);
  button->SetGrid(grid);
  button->SetCaption(u"<b>Name</b>");
  button->SetBounds(400, 400, 80, 22);
  button->SetVisible(true);
  Hint->ActivateHintData(TRect{10, 10, 20, 20}, u"<b>x</b>", grid);
  ASSERT_EQ(Hint->GetImages(), images);

  // The images go first while the grid and the hint both still refer to them. The hint took them
  // from the grid, yet it must notice their end by itself.
  delete images;
  EXPECT_EQ(Hint->GetImages(), nullptr);
  Hint->Invalidate();
  Pump();   // paints the hint without the freed images
  delete form;   // frees the grid
  EXPECT_EQ(button->GetGrid(), nullptr);
  button->Invalidate();
  Pump();   // paints the caption without a grid
  delete button;
}

}  // namespace
