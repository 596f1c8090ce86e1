// TCustomMemo: the edit's multi-line engine with scrolling by the window's scroll bars and the
// mouse wheel, Tab typed on request, and Lines.
#include "platform/ui/Memo.h"

#include <algorithm>

#include "platform/win/WinScroll.h"


// ---------------------------------------------------------------------------------------------
// Lines

class TMemoStrings : public TStrings {
  ZELK_CLASS(TMemoStrings, TStrings)
public:
  // Holds no lines of its own: reads are cut from the memo's FText on each call, and changes go
  // back through SetText or edit messages.
  explicit TMemoStrings(TCustomMemo* AMemo) : FMemo(AMemo) {}
  Integer GetCount() const override { return FMemo->LineCount(); }
  void Clear() override { FMemo->SetText(String()); }
  void SetText(StringView Value) override { FMemo->SetText(String(Value)); }
  void Delete(Integer Index) override {
    if (Index < 0 || Index >= GetCount()) return;
    Integer from = FMemo->LineStart(Index), to = FMemo->LineStart(Index + 1);
    Replace(from, to < 0 ? static_cast<Integer>(FMemo->FText.size()) : to, String());
  }
  // Before line Index; past the last line, after it (a line break first when the text does not
  // end with one).
  void Insert(Integer Index, const String& S) override {
    if (Index < 0) return;
    Integer at = FMemo->LineStart(Index);
    if (at >= 0) {
      Replace(at, at, S + u"\r\n");
      return;
    }
    Integer prev = FMemo->LineStart(Index - 1);
    if (prev < 0) return;
    Integer end = FMemo->LineEnd(prev);
    // An empty line at the very end is not counted by LineCount, so Index lies past the end and
    // nothing is inserted.
    if (end == prev) return;
    Replace(end, end, u"\r\n" + S);
  }

protected:
  String Get(Integer Index) const override {
    if (Index < 0 || Index >= GetCount()) return String();
    Integer from = FMemo->LineStart(Index);
    return FMemo->FText.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(FMemo->LineEnd(from) - from));
  }
  void Put(Integer Index, const String& S) override {
    if (Index < 0 || Index >= GetCount()) return;
    Integer from = FMemo->LineStart(Index);
    // The line's break lies outside the range and stays; a break inside S adds lines.
    Replace(from, FMemo->LineEnd(from), S);
  }

private:
  // EM_REPLACESEL acts on the selection, so EM_SETSEL must come first. The user's selection is not
  // put back afterwards.
  void Replace(Integer From, Integer To, const String& S) {
    FMemo->Perform(EM_SETSEL, static_cast<WPARAM>(From), To);
    FMemo->Perform(EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(S.c_str()));
  }
  TCustomMemo* FMemo;
};

Integer TCustomMemo::LineStart(Integer Index) const {
  if (Index < 0) return -1;
  std::size_t pos = 0;
  for (Integer i = 0; i < Index; ++i) {
    pos = FText.find(u"\r\n", pos);
    if (pos == String::npos) return -1;
    pos += 2;
  }
  return static_cast<Integer>(pos);
}

Integer TCustomMemo::LineEnd(Integer From) const {
  std::size_t end = FText.find(u"\r\n", static_cast<std::size_t>(From));
  return static_cast<Integer>(end == String::npos ? FText.size() : end);
}

// "a\r\n\r\n" has two breaks and counts as two lines, "a" and an empty one.
Integer TCustomMemo::LineCount() const {
  if (FText.empty()) return 0;
  Integer breaks = 0;
  for (std::size_t pos = FText.find(u"\r\n"); pos != String::npos; pos = FText.find(u"\r\n", pos + 2)) ++breaks;
  // An empty last line is no line of its own.
  bool endsWithBreak = FText.size() >= 2 && FText.compare(FText.size() - 2, 2, u"\r\n") == 0;
  return endsWithBreak ? breaks : breaks + 1;
}

// ---------------------------------------------------------------------------------------------
// TCustomMemo

TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner), FLines(std::make_unique<TMemoStrings>(this)) {
  FMultiLine = true;
  FWrapLines = true;
  FWantReturns = true;
  FControlStyle.Exclude(csFixedHeight);
  FWidth = 185;
  FHeight = 89;
  FAutoSelect = false;
}

TCustomMemo::~TCustomMemo() = default;

void TCustomMemo::CreateParams(TCreateParams& Params) {
  TCustomEdit::CreateParams(Params);
  Params.Style |= ES_MULTILINE | ES_AUTOVSCROLL;
  // A multi-line edit wraps its text only without ES_AUTOHSCROLL, so the flag is taken out if the
  // base class has set it.
  if (FWrapLines) Params.Style &= ~static_cast<DWORD>(ES_AUTOHSCROLL);
  if (FWantReturns) Params.Style |= ES_WANTRETURN;
  if (FScrollBars == ssVertical || FScrollBars == ssBoth) Params.Style |= WS_VSCROLL;
  if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) Params.Style |= WS_HSCROLL;
}

void TCustomMemo::CreateWnd() {
  TCustomEdit::CreateWnd();
  // Cleared before UpdateScrollBars, which runs Layout for the new window.
  FMeasured = false;
  UpdateScrollBars();
}

void TCustomMemo::SetWordWrap(bool Value) {
  if (FWrapLines == Value) return;
  FWrapLines = Value;
  FMeasured = false;
  FScroll = 0;
  // The wrap setting decides a window style in CreateParams, so the window has to be created anew.
  RecreateWnd();
  Invalidate();
}

void TCustomMemo::SetScrollBars(TScrollStyle Value) {
  if (FScrollBars == Value) return;
  FScrollBars = Value;
  FMeasured = false;
  RecreateWnd();
}

// Walks the line starts up to the caret; x counts characters from the start of the line. In
// "ab\r\ncd" a caret at 5 gives x 1, y 1.
TPoint TCustomMemo::GetCaretPos() {
  Integer line = 0, from = 0;
  for (Integer next = LineStart(1); next >= 0 && next <= FCaret; next = LineStart(line + 1)) {
    ++line;
    from = next;
  }
  return TPoint{FCaret - from, line};
}

void TCustomMemo::SetCaretPos(TPoint Value) {
  Integer from = LineStart(std::max<Integer>(0, Value.y));
  // A line past the end falls back to the last one, and x is cut at that line's end: in
  // "ab\r\ncd", x 9 and y 7 put the caret at 6.
  if (from < 0) from = LineStart(std::max(0, LineCount() - 1));
  if (from < 0) from = 0;
  Integer pos = std::min(from + std::max<Integer>(0, Value.x), LineEnd(from));
  Perform(EM_SETSEL, static_cast<WPARAM>(pos), pos);
}

// ---- layout

void TCustomMemo::ScrollToCaret() {
  TCustomEdit::ScrollToCaret();
  // The base class may have moved the view, so the bars are brought into line after it.
  UpdateScrollBars();
}

void TCustomMemo::UpdateScrollBars() {
  if (!FHandle) return;
  Layout();
  SCROLLINFO si;
  // SIF_DISABLENOSCROLL greys out a bar that has nothing to scroll instead of hiding it.
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  if (FScrollBars == ssVertical || FScrollBars == ssBoth) {
    // The range includes nMax, hence the - 1. With 20 rows and 5 visible, the thumb stops at 19 -
    // 5 + 1 = 15, the same limit ScrollRows applies.
    si.nMax = static_cast<int>(FRows.size()) - 1;
    si.nPage = static_cast<UINT>(VisibleRows());
    si.nPos = FTopRow;
    SetScrollInfo(FHandle, SB_VERT, &si, TRUE);
  }
  if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) {
    Integer widest = 0;
    for (const TRow& rw : FRows) widest = std::max(widest, RowWidth(rw));
    // Wrapped rows have nothing to scroll sideways, so the range is empty.
    si.nMax = FWrapLines ? 0 : widest;
    si.nPage = static_cast<UINT>(FLayoutWidth);
    si.nPos = FScroll;
    SetScrollInfo(FHandle, SB_HORZ, &si, TRUE);
  }
}

void TCustomMemo::ScrollRows(Integer TopRow) {
  Layout();
  // Callers may pass any row, such as one before the first or the row count itself. When all rows
  // fit, the inner max makes 0 the only position.
  FTopRow = std::clamp<Integer>(TopRow, 0, std::max<Integer>(0, static_cast<Integer>(FRows.size()) - VisibleRows()));
  UpdateScrollBars();
  Invalidate();
}

void TCustomMemo::ScrollMessage(bool Vertical, WORD Code, Integer Pos) {
  Layout();
  if (Vertical) {
    Integer page = VisibleRows();
    switch (Code) {
      case SB_LINEUP: ScrollRows(FTopRow - 1); break;
      case SB_LINEDOWN: ScrollRows(FTopRow + 1); break;
      case SB_PAGEUP: ScrollRows(FTopRow - page); break;
      case SB_PAGEDOWN: ScrollRows(FTopRow + page); break;
      case SB_THUMBTRACK: case SB_THUMBPOSITION: ScrollRows(Pos); break;
      case SB_TOP: ScrollRows(0); break;
      case SB_BOTTOM: ScrollRows(static_cast<Integer>(FRows.size())); break;
      default: break;
    }
    return;
  }
  if (FWrapLines) return;
  Integer widest = 0;
  for (const TRow& rw : FRows) widest = std::max(widest, RowWidth(rw));
  Integer step = std::max<Integer>(1, FLineHeight / 2), scroll = FScroll;
  switch (Code) {
    // The SB_LINEUP and SB_PAGEUP codes have the same values as their left-hand counterparts, so
    // they serve the horizontal bar too.
    case SB_LINEUP: scroll -= step; break;
    case SB_LINEDOWN: scroll += step; break;
    case SB_PAGEUP: scroll -= FLayoutWidth; break;
    case SB_PAGEDOWN: scroll += FLayoutWidth; break;
    case SB_THUMBTRACK: case SB_THUMBPOSITION: scroll = Pos; break;
    case SB_TOP: scroll = 0; break;
    case SB_BOTTOM: scroll = widest; break;
    // Other codes, such as the end of a scroll, change nothing and skip the repaint.
    default: return;
  }
  // The limit matches the bar's own: a widest row of 300 in a layout width of 200 allows offsets
  // from 0 to 101.
  FScroll = std::clamp<Integer>(scroll, 0, std::max<Integer>(0, widest - FLayoutWidth + 1));
  UpdateScrollBars();
  Invalidate();
}

bool TCustomMemo::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  if (TCustomEdit::DoMouseWheelDown(Shift, MousePos)) return true;
  // Three lines is the fallback if the system setting cannot be read.
  UINT lines = 3;
  SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  ScrollRows(FTopRow + static_cast<Integer>(lines));
  return true;
}

bool TCustomMemo::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  if (TCustomEdit::DoMouseWheelUp(Shift, MousePos)) return true;
  UINT lines = 3;
  SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  ScrollRows(FTopRow - static_cast<Integer>(lines));
  return true;
}

// ---- messages

void TCustomMemo::DefaultHandler(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE:
      // The base class sets Result first; adding the flag before this call could lose it.
      TCustomEdit::DefaultHandler(Message);
      if (FWantTabs) Message.Result |= DLGC_WANTTAB;
      return;
    case WM_CHAR:
      // Tab never reaches the base class: it is inserted when FWantTabs is set and dropped
      // otherwise.
      if (Message.WParam == u'\t') {
        if (FWantTabs) UserReplace(u"\t");
        return;
      }
      break;
    case WM_SETTEXT:
      TCustomEdit::DefaultHandler(Message);
      // The row count may change with the text, so the bars are updated once the new text is in.
      UpdateScrollBars();
      return;
    case WM_VSCROLL: case WM_HSCROLL:
      // LParam is zero when the message comes from the window's own scroll bar; a separate scroll
      // bar control passes its handle there.
      if (Message.LParam == 0) {
        ScrollMessage(Message.Msg == WM_VSCROLL, LOWORD(Message.WParam), static_cast<SmallInt>(HIWORD(Message.WParam)));
        return;
      }
      break;
    default: break;
  }
  TCustomEdit::DefaultHandler(Message);
}
