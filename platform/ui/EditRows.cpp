// TCustomEdit's multi-line text engine: rows laid out from the text (wrapped at the formatting
// rectangle's width unless the edit scrolls horizontally), painting, keys and mouse over rows and
// the line messages. The memo and a multi-line edit (ES_MULTILINE) share it.
#include <algorithm>
#include <climits>

#include "platform/ui/StdCtrls.h"

namespace {

constexpr Integer kTabChars = 8;  // tab stops every eight average characters

bool IsBlank(Char C) { return C == u' ' || C == u'\t'; }

}  // namespace

void TCustomEdit::CreateWindowHandle(const TCreateParams& Params) {
  // The style decides the text engine before the window's first message.
  const bool multiLine = (Params.Style & ES_MULTILINE) != 0;
  // ES_AUTOHSCROLL turns wrapping off, and Layout then makes exactly one row per line of text.
  FWrapLines = multiLine && (Params.Style & ES_AUTOHSCROLL) == 0;
  FWantReturns = multiLine && (Params.Style & ES_WANTRETURN) != 0;
  // ES_MULTILINE alone (one line scrolled sideways, Enter not taken, nothing to scroll down to)
  // keeps one line whose formatting rectangle can be set, as the edits with a button inside use it.
  FMultiLine = FWrapLines || FWantReturns || (multiLine && (Params.Style & ES_AUTOVSCROLL) != 0);
  // Rows measured for an earlier handle must not survive, since the new window can have another
  // width or font.
  FMeasured = false;
  TWinControl::CreateWindowHandle(Params);
}

// ---- layout

void TCustomEdit::Layout() {
  // Layout is lazy and its result is kept until FMeasured is cleared. RowOf and VisibleRows call
  // it themselves, while RowShift, PosInRow and DrawRow read FRows and FX directly and rely on
  // their callers to have done so.
  if (FMeasured) return;
  TRect r = FormatRect();
  // A width of at least 1 keeps the wrap test meaningful when the formatting rectangle is empty or
  // inverted.
  FLayoutWidth = std::max<Integer>(1, r.right - r.left);
  auto len = static_cast<Integer>(FText.size());
  // One x per caret position, including the one after the last character. Values count from the
  // start of the line, not of the wrapped row, so readers subtract FX[Row.Start]. A line's first
  // position keeps the 0 given here.
  FX.assign(FText.size() + 1, 0);
  FRows.clear();
  HDC dc = GetDC(FHandle);
  {
    // The inner block ends before ReleaseDC, so the font selection object is destroyed while dc is
    // still held.
    ControlPaint::TSelectFont sel(dc, GetFont());
    TEXTMETRICW tm;
    GetTextMetrics(dc, &tm);
    FLineHeight = std::max<Integer>(1, tm.tmHeight);
    Integer tab = std::max<Integer>(1, kTabChars * tm.tmAveCharWidth);
    std::vector<int> dx;
    Integer start = 0;
    while (true) {
      // Only the pair CR LF ends a line; a lone CR or LF is measured like any other character.
      std::size_t brk = FText.find(u"\r\n", static_cast<std::size_t>(start));
      Integer end = brk == String::npos ? len : static_cast<Integer>(brk);
      // x of every position of the line, tabs taken to the next stop.
      Integer x = 0;
      for (Integer a = start; a < end;) {
        Integer b = a;
        while (b < end && FText[static_cast<std::size_t>(b)] != u'\t') ++b;
        if (b > a) {
          dx.resize(static_cast<std::size_t>(b - a));
          int fit = 0;
          SIZE size;
          // dx receives running widths from the start of the run: dx[k] covers k + 1 characters,
          // hence the a + k + 1 below. INT_MAX as the limit makes the call measure the whole run.
          GetTextExtentExPoint(dc, FText.c_str() + a, b - a, INT_MAX, &fit, dx.data(), &size);
          for (Integer k = 0; k < b - a; ++k) FX[static_cast<std::size_t>(a + k + 1)] = x + dx[static_cast<std::size_t>(k)];
          x += dx.back();
        }
        if (b < end) {
          // Always advances, even from exactly on a stop: with tab = 56, x = 50 goes to 56 and x =
          // 56 goes to 112.
          x = (x / tab + 1) * tab;
          FX[static_cast<std::size_t>(++b)] = x;
        }
        a = b;
      }
      // Rows: broken after the last blank that fits, or inside a word that alone is too long.
      Integer rowStart = start;
      // Each pass takes at least one character, because fits starts at rowStart + 1, so the loop
      // ends even when a single character is wider than the rectangle. With 10-pixel characters
      // and a width of 70, "hello world" has fits = 7, the blank at index 5 gives cut = 6, and the
      // rows are {0, 6} and {6, 11}.
      while (FWrapLines && FX[static_cast<std::size_t>(end)] - FX[static_cast<std::size_t>(rowStart)] > FLayoutWidth) {
        Integer base = FX[static_cast<std::size_t>(rowStart)];
        Integer fits = rowStart + 1;
        while (fits < end && FX[static_cast<std::size_t>(fits + 1)] - base <= FLayoutWidth) ++fits;
        Integer cut = fits;
        if (fits < end && IsBlank(FText[static_cast<std::size_t>(fits)])) {
          cut = fits + 1;   // a blank at the edge stays on the row
        } else {
          // Searches back for the nearest blank and cuts just behind it. If none is found, cut
          // stays at fits and the word is split there.
          for (Integer k = fits; k > rowStart + 1; --k)
            if (IsBlank(FText[static_cast<std::size_t>(k - 1)])) {
              cut = k;
              break;
            }
        }
        FRows.push_back(TRow{rowStart, cut});
        rowStart = cut;
      }
      // Every line yields a row here, even an empty one, so FRows is never empty after Layout and
      // clamping to size() - 1 is valid. If the last cut fell on the line's end, this adds an
      // empty row for the caret to stand on.
      FRows.push_back(TRow{rowStart, end});
      if (brk == String::npos) break;
      // The position between CR and LF gets the x of the line's end, which keeps FX nondecreasing
      // within the line. The next line starts two characters on; a text ending in CR LF thus gets
      // a final empty row.
      FX[static_cast<std::size_t>(end + 1)] = FX[static_cast<std::size_t>(end)];
      start = end + 2;
    }
  }
  ReleaseDC(FHandle, dc);
  FMeasured = true;
}

// Finds the first row starting after Pos and takes the one before it. A position on a wrap
// boundary belongs to the later row: with starts 0 and 6, Pos 5 gives row 0 and Pos 6 gives row 1.
Integer TCustomEdit::RowOf(Integer Pos) {
  Layout();
  auto it = std::upper_bound(FRows.begin(), FRows.end(), Pos, [](Integer P, const TRow& R) { return P < R.Start; });
  return std::max<Integer>(0, static_cast<Integer>(it - FRows.begin()) - 1);
}

// Offset of the row's text from the left of the formatting rectangle. A row that fills or exceeds
// the width starts at the left edge whatever the alignment, and right alignment leaves one pixel
// free, the width of the caret that PaintRows draws.
Integer TCustomEdit::RowShift(const TRow& Row) {
  Integer room = FLayoutWidth - RowWidth(Row);
  if (room <= 0) return 0;
  if (FAlignment == taRightJustify) return room - 1;
  if (FAlignment == taCenter) return room / 2;
  return 0;
}

// Counts whole rows only, with a minimum of one so that paging always moves: a height of 50 with
// 16-pixel rows gives 3.
Integer TCustomEdit::VisibleRows() {
  Layout();
  TRect r = FormatRect();
  return std::max<Integer>(1, (r.bottom - r.top) / FLineHeight);
}

// The result can lie outside the formatting rectangle, since the scroll offsets are subtracted
// without clipping. Pos must be within 0 to the text length, because it indexes FX directly.
TPoint TCustomEdit::PointOfPos(Integer Pos) {
  Integer row = RowOf(Pos);
  const TRow& rw = FRows[static_cast<std::size_t>(row)];
  TRect r = FormatRect();
  Integer x = r.left + RowShift(rw) + FX[static_cast<std::size_t>(Pos)] - FX[static_cast<std::size_t>(rw.Start)] - FScroll;
  return TPoint{x, r.top + (row - FTopRow) * FLineHeight};
}

// X is measured from the row's first character, after shift and scroll have been removed. The
// binary search relies on FX being nondecreasing within a row.
Integer TCustomEdit::PosInRow(Integer Row, Integer X) {
  const TRow& rw = FRows[static_cast<std::size_t>(Row)];
  // A wrapped row's end is the next row's start: the caret stays before it.
  bool wrapped = rw.End < static_cast<Integer>(FText.size()) && FText[static_cast<std::size_t>(rw.End)] != u'\r';
  Integer last = wrapped ? std::max(rw.Start, rw.End - 1) : rw.End;
  Integer base = FX[static_cast<std::size_t>(rw.Start)];
  auto first = FX.begin() + rw.Start, stop = FX.begin() + last + 1;
  auto it = std::lower_bound(first, stop, base + X);
  if (it == stop) return last;
  auto pos = static_cast<Integer>(it - FX.begin());
  // Picks the nearer of the two neighbouring positions, ties going right: between x = 10 and x =
  // 20, X = 14 gives the left one and X = 15 the right one.
  if (pos > rw.Start && (base + X) - FX[static_cast<std::size_t>(pos - 1)] < *it - (base + X)) --pos;
  return CharStart(pos);
}

Integer TCustomEdit::PosOfPoint(TPoint P) {
  Layout();
  TRect r = FormatRect();
  Integer dy = P.y - r.top;
  // Division rounds down for points above the rectangle, where plain integer division would round
  // toward zero: with 16-pixel rows, dy = -1 gives -1 and dy = -17 gives -2. A point just above
  // the text therefore means the row above FTopRow.
  Integer row = FTopRow + (dy >= 0 ? dy / FLineHeight : -((-dy + FLineHeight - 1) / FLineHeight));
  row = std::clamp<Integer>(row, 0, static_cast<Integer>(FRows.size()) - 1);
  return PosInRow(row, P.x - r.left - RowShift(FRows[static_cast<std::size_t>(row)]) + FScroll);
}

void TCustomEdit::ScrollRowsToCaret() {
  Layout();
  Integer row = RowOf(FCaret), visible = VisibleRows();
  // Scrolls by the least number of rows that brings the caret's row fully into view.
  if (row < FTopRow) FTopRow = row;
  else if (row >= FTopRow + visible) FTopRow = row - visible + 1;
  // Keeps the last page full when the text has become shorter, and returns to row 0 when all rows
  // fit.
  FTopRow = std::clamp<Integer>(FTopRow, 0, std::max<Integer>(0, static_cast<Integer>(FRows.size()) - visible));
  if (FWrapLines) {
    FScroll = 0;
  } else {
    const TRow& rw = FRows[static_cast<std::size_t>(row)];
    Integer caretX = RowShift(rw) + FX[static_cast<std::size_t>(FCaret)] - FX[static_cast<std::size_t>(rw.Start)];
    Integer room = FLayoutWidth;
    // Overshoots by a quarter of the width so that typing on does not scroll at each character.
    // With room = 200 and no scroll, caretX = 210 sets FScroll to 61 and the caret appears at 149.
    if (caretX - FScroll < 0) FScroll = std::max(0, caretX - room / 4);
    else if (caretX - FScroll > room - 1) FScroll = caretX - room + 1 + room / 4;
  }
}

// ---- painting

void TCustomEdit::DrawRow(HDC DC, const TRow& Row, Integer X, Integer Y) {
  Integer base = FX[static_cast<std::size_t>(Row.Start)];
  for (Integer a = Row.Start; a < Row.End;) {
    Integer b = a;
    while (b < Row.End && FText[static_cast<std::size_t>(b)] != u'\t') ++b;
    if (b > a) TextOut(DC, X + FX[static_cast<std::size_t>(a)] - base, Y, FText.c_str() + a, b - a);
    a = b < Row.End ? b + 1 : b;
  }
}

void TCustomEdit::PaintRows(HDC DC) {
  Layout();
  TRect client = GetClientRect();
  ControlPaint::FillColor(DC, client, GetColor());
  TRect r = FormatRect();
  // The clip to the formatting rectangle set next lasts until the matching RestoreDC; the
  // background above is filled first because it covers the whole client area.
  int saved = SaveDC(DC);
  IntersectClipRect(DC, r.left, r.top, r.right, r.bottom);
  ControlPaint::TSelectFont sel(DC, GetFont());
  SetBkMode(DC, TRANSPARENT);
  COLORREF text = GetEnabled() ? ColorToRGB(GetFont()->GetColor()) : GetSysColor(COLOR_GRAYTEXT);
  bool focused = Focused();
  Integer selFrom = GetSelStart(), selTo = selFrom + GetSelLength();
  bool showSel = selTo > selFrom && (focused || !FHideSelection);
  for (auto row = static_cast<std::size_t>(FTopRow); row < FRows.size(); ++row) {
    const TRow& rw = FRows[row];
    Integer y = r.top + (static_cast<Integer>(row) - FTopRow) * FLineHeight;
    // A row cut off by the bottom edge is still drawn and left to the clip region.
    if (y >= r.bottom) break;
    Integer x = r.left + RowShift(rw) - FScroll;
    SetTextColor(DC, text);
    DrawRow(DC, rw, x, y);
    Integer s = std::max(selFrom, rw.Start), e = std::min(selTo, rw.End);
    // A selected line break shows as a little room after the row.
    bool breakSelected = selTo > rw.End && selFrom <= rw.End && rw.End < static_cast<Integer>(FText.size());
    // An empty row has no selected characters, so breakSelected alone makes it show in a selection
    // that runs across it.
    if (showSel && (e > s || breakSelected)) {
      Integer base = FX[static_cast<std::size_t>(rw.Start)];
      TRect sr{x + FX[static_cast<std::size_t>(std::min(s, rw.End))] - base, y,
               x + FX[static_cast<std::size_t>(std::max(s, e))] - base + (breakSelected ? FLineHeight / 3 : 0), y + FLineHeight};
      // The whole row is drawn a second time in the selection colours, clipped to the selected
      // part, so its characters fall on the same pixels as in the first pass. RestoreDC then
      // brings back the wider clip.
      int inner = SaveDC(DC);
      IntersectClipRect(DC, sr.left, sr.top, sr.right, sr.bottom);
      ControlPaint::FillColor(DC, sr, focused ? clHighlight : clBtnFace);
      SetTextColor(DC, ColorToRGB(focused ? clHighlightText : clWindowText));
      DrawRow(DC, rw, x, y);
      RestoreDC(DC, inner);
    }
  }
  if (focused) {
    TPoint p = PointOfPos(FCaret);
    ControlPaint::FillColor(DC, TRect{p.x, p.y, p.x + 1, p.y + FLineHeight}, GetFont()->GetColor());
  }
  RestoreDC(DC, saved);
}

// ---- keys and mouse

Integer TCustomEdit::StepLeft(Integer Pos) const {
  // CR LF counts as one step: with CR at 5 and LF at 6, Pos 7 goes to 5 and never stops between
  // them.
  if (Pos >= 2 && FText[static_cast<std::size_t>(Pos - 1)] == u'\n' && FText[static_cast<std::size_t>(Pos - 2)] == u'\r') return Pos - 2;
  return PrevCharPos(Pos);
}

bool TCustomEdit::AtLineBreak(Integer Pos) const {
  auto len = static_cast<Integer>(FText.size());
  return Pos >= 0 && Pos + 1 < len && FText[static_cast<std::size_t>(Pos)] == u'\r' &&
         FText[static_cast<std::size_t>(Pos + 1)] == u'\n';
}

Integer TCustomEdit::StepRight(Integer Pos) const {
  return AtLineBreak(Pos) ? Pos + 2 : NextCharPos(Pos);
}

// FGoalX keeps the wanted column over a series of vertical moves, a negative value meaning none.
// From x = 80 through a row only 30 wide, the caret stops at that row's end and returns to about
// 80 on the next long row.
void TCustomEdit::MoveVertically(Integer Rows, bool Extend) {
  Layout();
  Integer row = RowOf(FCaret);
  const TRow& rw = FRows[static_cast<std::size_t>(row)];
  Integer goal = FGoalX >= 0 ? FGoalX
                             : RowShift(rw) + FX[static_cast<std::size_t>(FCaret)] - FX[static_cast<std::size_t>(rw.Start)];
  Integer target = std::clamp<Integer>(row + Rows, 0, static_cast<Integer>(FRows.size()) - 1);
  if (target != row)
    MoveCaret(PosInRow(target, goal - RowShift(FRows[static_cast<std::size_t>(target)])), Extend);
  // Stored after MoveCaret, so the column holds whatever that call does to FGoalX.
  FGoalX = goal;
}

// Returns true when the key has been dealt with here and false to leave it to the caller. Vertical
// keys are handled in a first switch because they need FGoalX, which is then dropped for the other
// keys.
bool TCustomEdit::RowsKeyDown(UINT Key) {
  bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
  auto len = static_cast<Integer>(FText.size());
  // A position between CR and LF (a word step may land there) goes before the line break.
  auto snap = [&](Integer Pos) {
    return Pos > 0 && Pos < len && FText[static_cast<std::size_t>(Pos - 1)] == u'\r' ? Pos - 1 : Pos;
  };
  switch (Key) {
    case VK_UP: case VK_DOWN: MoveVertically(Key == VK_UP ? -1 : 1, shift); return true;
    case VK_PRIOR: case VK_NEXT: {
      Integer page = VisibleRows();
      MoveVertically(Key == VK_PRIOR ? -page : page, shift);
      return true;
    }
    default: break;
  }
  FGoalX = -1;
  switch (Key) {
    case VK_LEFT:
      // Without Shift, an arrow key on a selection only collapses it to the edge on that side and
      // takes no further step.
      if (ctrl) MoveCaret(snap(PrevWordPos(FCaret)), shift);
      else if (!shift && GetSelLength() > 0) MoveCaret(GetSelStart(), false);
      else MoveCaret(StepLeft(FCaret), shift);
      return true;
    case VK_RIGHT:
      if (ctrl) MoveCaret(AtLineBreak(FCaret) ? FCaret + 2 : snap(NextWordPos(FCaret)), shift);
      else if (!shift && GetSelLength() > 0) MoveCaret(GetSelStart() + GetSelLength(), false);
      else MoveCaret(StepRight(FCaret), shift);
      return true;
    case VK_HOME:
      MoveCaret(ctrl ? 0 : FRows[static_cast<std::size_t>(RowOf(FCaret))].Start, shift);
      return true;
    case VK_END:
      // End passes a very large X to PosInRow, which answers with the row's last position. INT_MAX
      // is halved because PosInRow adds the row's base x to it.
      if (ctrl) MoveCaret(len, shift);
      else MoveCaret(PosInRow(RowOf(FCaret), INT_MAX / 2), shift);
      return true;
    case VK_DELETE:
      if (shift || ctrl) return false;
      // With nothing selected, the anchor is moved one step past the caret, so the replacement
      // below removes that character or a whole CR LF. A read-only edit must not gain a selection
      // this way.
      if (GetSelLength() == 0 && FCaret < len && !FReadOnly) FAnchor = StepRight(FCaret);
      UserReplace(String());
      return true;
    default: return false;
  }
}

bool TCustomEdit::RowsChar(Char Key) {
  switch (Key) {
    case u'\r':
      // Enter counts as handled even when it inserts nothing.
      if (FWantReturns) UserReplace(u"\r\n");
      return true;
    case u'\n':   // Ctrl+Enter
      UserReplace(u"\r\n");
      return true;
    case 0x08:
      if (GetSelLength() == 0 && FCaret > 0 && !FReadOnly) FAnchor = StepLeft(FCaret);
      UserReplace(String());
      return true;
    default: return false;
  }
}

void TCustomEdit::RowsMouse(TMessage& Message) {
  TPoint p = MessagePos(Message);
  FGoalX = -1;
  switch (Message.Msg) {
    case WM_LBUTTONDOWN:
      if (FHandle && GetFocus() != FHandle) SetFocus();
      MoveCaret(PosOfPoint(p), (Message.WParam & MK_SHIFT) != 0);
      FSelecting = true;
      if (FHandle) SetCapture(FHandle);
      break;
    case WM_LBUTTONDBLCLK: {
      Integer pos = PosOfPoint(p);
      Integer s = WordStart(pos), e = WordEnd(pos);
      // Where the point is on no word, one character or line break is selected instead.
      if (s == e) e = StepRight(pos);
      SetSelection(s, e);
      break;
    }
    case WM_MOUSEMOVE:
      if (FSelecting) MoveCaret(PosOfPoint(p), true);
      break;
    case WM_LBUTTONUP:
      if (FSelecting) {
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once, so the drag is
        // already over when that message arrives.
        FSelecting = false;
        if (FHandle && GetCapture() == FHandle) ReleaseCapture();
      }
      break;
  }
}

// ---- messages

bool TCustomEdit::RowsMessage(TMessage& Message) {
  switch (Message.Msg) {
    case WM_KEYDOWN: return RowsKeyDown(static_cast<UINT>(Message.WParam));
    case WM_CHAR: return RowsChar(static_cast<Char>(Message.WParam));
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_MOUSEMOVE: case WM_LBUTTONUP:
      RowsMouse(Message);
      return true;
    case WM_SETTEXT:
      // Old scroll and column mean nothing for a new text. Returning false leaves the setting of
      // the text itself to the caller.
      FTopRow = 0;
      FGoalX = -1;
      return false;
    case EM_GETLINECOUNT: Layout(); Message.Result = static_cast<LRESULT>(FRows.size()); return true;
    case EM_LINEFROMCHAR: {
      // The signed cast lets an index of -1, which arrives as a huge unsigned WParam, be
      // recognised as negative.
      auto index = static_cast<Integer>(static_cast<LPARAM>(Message.WParam));
      Message.Result = RowOf(index < 0 ? GetSelStart() : std::min<Integer>(index, static_cast<Integer>(FText.size())));
      return true;
    }
    case EM_LINEINDEX: {
      Layout();
      auto row = static_cast<Integer>(static_cast<LPARAM>(Message.WParam));
      if (row < 0) row = RowOf(FCaret);
      Message.Result = row < static_cast<Integer>(FRows.size()) ? FRows[static_cast<std::size_t>(row)].Start : -1;
      return true;
    }
    case EM_LINELENGTH: {
      auto index = static_cast<Integer>(static_cast<LPARAM>(Message.WParam));
      if (index > static_cast<Integer>(FText.size())) {
        Message.Result = 0;
        return true;
      }
      if (index < 0) {
        // The characters of the selection's rows that are not selected.
        const TRow& first = FRows[static_cast<std::size_t>(RowOf(GetSelStart()))];
        const TRow& last = FRows[static_cast<std::size_t>(RowOf(GetSelStart() + GetSelLength()))];
        // Adds what lies before the selection on its first row to what lies after it on its last:
        // for "hello" and "world" on two lines, a selection from 2 to 9 gives 2 + (12 - 9) = 5.
        Message.Result = (GetSelStart() - first.Start) + (last.End - std::min(last.End, GetSelStart() + GetSelLength()));
        return true;
      }
      const TRow& rw = FRows[static_cast<std::size_t>(RowOf(index))];
      Message.Result = rw.End - rw.Start;
      return true;
    }
    case EM_POSFROMCHAR: {
      auto index = static_cast<Integer>(Message.WParam);
      // An index equal to the text length is accepted and gives the point after the last
      // character.
      if (index < 0 || index > static_cast<Integer>(FText.size())) {
        Message.Result = -1;
        return true;
      }
      TPoint p = PointOfPos(index);
      Message.Result = MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
      return true;
    }
    case EM_CHARFROMPOS: {
      Integer pos = PosOfPoint(TPoint{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)});
      Message.Result = MAKELPARAM(static_cast<WORD>(pos), static_cast<WORD>(RowOf(pos)));
      return true;
    }
    default: return false;
  }
}
