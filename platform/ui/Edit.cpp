// TCustomEdit: an edit drawn by the class library, single-line here (the multi-line engine is in
// EditRows.cpp). Its default handler is the edit's
// own behaviour (keys, characters, mouse, clipboard, EM_* messages); the class library's key and
// mouse events run before it and can swallow or change what reaches it.
#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

#include "platform/rtl/ScopeGuard.h"
#include "platform/ui/EditBalloonInternal.h"
#include "platform/ui/StdCtrls.h"
#include "platform/win/WinBase.h"

namespace {

// Horizontal gap in pixels between each side of the client area and the text; FormatRect applies
// it unless EM_SETRECT has given a rectangle.
constexpr Integer kMargin = 2;

// Everything from 0xC0 up counts as a word character, both halves of a surrogate pair included, so
// a walk over word characters does not stop between the two halves.
bool IsWordChar(Char C) {
  return (C >= u'0' && C <= u'9') || (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z') || C == u'_' || C >= 0xC0;
}
bool IsSpace(Char C) { return C == u' ' || C == u'\t'; }
bool IsHighSurrogate(Char C) { return C >= 0xD800 && C <= 0xDBFF; }
bool IsLowSurrogate(Char C) { return C >= 0xDC00 && C <= 0xDFFF; }

}  // namespace

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
  FControlStyle = TControlStyle{csClickEvents, csSetCaption, csDoubleClicks, csFixedHeight};
  FColor = clWindow;
  FBrush->SetColor(FColor);
  FTabStop = true;
  FWidth = 121;
  FHeight = 21;
}

// Turns the fields into window styles at creation. A setter that changes such a field later either
// rebuilds the window (border, password) or patches the live style (case, read-only).
void TCustomEdit::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  Params.Style |= ES_AUTOHSCROLL;
  if (FBorderStyle == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
  if (FReadOnly) Params.Style |= ES_READONLY;
  if (FPasswordChar) Params.Style |= ES_PASSWORD;
  if (FCharCase == ecUpperCase) Params.Style |= ES_UPPERCASE;
  if (FCharCase == ecLowerCase) Params.Style |= ES_LOWERCASE;
  if (!FHideSelection) Params.Style |= ES_NOHIDESEL;
  if (FAlignment == taRightJustify) Params.Style |= ES_RIGHT;
  if (FAlignment == taCenter) Params.Style |= ES_CENTER;
}

void TCustomEdit::CreateWnd() {
  {
    // While FCreating is set, CNCommand and the direct path of NotifyChange stay silent, so text
    // handed to the window as it is made does not fire OnChange. The scope guard clears the flag
    // even if creation throws.
    FCreating = true;
    const auto undo = ScopeExit([&] { FCreating = false; });
    TWinControl::CreateWnd();
  }
  // Offsets may have been measured without this window, so the next Measure starts afresh with its
  // device context.
  FMeasured = false;
}

// ---- properties

Integer TCustomEdit::GetSelStart() { return std::min(FAnchor, FCaret); }
// FAnchor is the fixed end of the selection and FCaret the moving one, in either order: anchor 5
// and caret 2 give start 2 and length 3. Equal values mean no selection.
Integer TCustomEdit::GetSelLength() { return std::abs(FCaret - FAnchor); }
String TCustomEdit::GetSelText() { return FText.substr(static_cast<std::size_t>(GetSelStart()), static_cast<std::size_t>(GetSelLength())); }

// The same value as start and end collapses the selection to a caret there; a negative value only
// drops the selection and leaves the caret where it is.
void TCustomEdit::SetSelStart(Integer Value) { Perform(EM_SETSEL, static_cast<WPARAM>(Value), Value); }

void TCustomEdit::SetSelLength(Integer Value) {
  Integer start = GetSelStart();
  Perform(EM_SETSEL, static_cast<WPARAM>(start), start + std::max(0, Value));
}

void TCustomEdit::SetSelText(const String& Value) {
  // WParam 0 asks for a replacement without an undo record. This path goes straight to
  // ReplaceSelection, so unlike UserReplace it also works on a read-only edit.
  Perform(EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(Value.c_str()));
}

// An end of -1 stands for the end of the text, so the anchor lands at 0 and the caret behind the
// last character.
void TCustomEdit::SelectAll() { Perform(EM_SETSEL, 0, -1); }
void TCustomEdit::ClearSelection() { Perform(WM_CLEAR, 0, 0); }
void TCustomEdit::CopyToClipboard() { Perform(WM_COPY, 0, 0); }
void TCustomEdit::CutToClipboard() { Perform(WM_CUT, 0, 0); }
void TCustomEdit::PasteFromClipboard() { Perform(WM_PASTE, 0, 0); }

void TCustomEdit::SetMaxLength(Integer Value) {
  FMaxLength = std::max(0, Value);
  Perform(EM_LIMITTEXT, static_cast<WPARAM>(FMaxLength), 0);
}

void TCustomEdit::SetReadOnly(bool Value) { Perform(EM_SETREADONLY, Value ? 1 : 0, 0); }

void TCustomEdit::SetPasswordChar(Char Value) {
  if (FPasswordChar == Value) return;
  // The message stores the new character first, because CreateParams reads FPasswordChar when the
  // window is rebuilt.
  Perform(EM_SETPASSWORDCHAR, Value, 0);
  // The style follows with a new window.
  RecreateWnd();
}

void TCustomEdit::SetCharCase(TEditCharCase Value) {
  if (FCharCase == Value) return;
  // Must be set before CaseText runs, which picks the conversion by FCharCase.
  FCharCase = Value;
  SetText(CaseText(GetText()));
  if (FHandle) {
    // Both case bits are cleared first, since at most one of them may be set; ecNormal-like values
    // leave them both off.
    LONG s = GetWindowLong(FHandle, GWL_STYLE) & ~static_cast<LONG>(ES_UPPERCASE | ES_LOWERCASE);
    if (Value == ecUpperCase) s |= static_cast<LONG>(ES_UPPERCASE);
    if (Value == ecLowerCase) s |= static_cast<LONG>(ES_LOWERCASE);
    SetWindowLong(FHandle, GWL_STYLE, s);
  }
}

void TCustomEdit::SetHideSelection(bool Value) {
  FHideSelection = Value;
  // A repaint is enough, as PaintWindow reads FHideSelection each time it draws.
  Invalidate();
}

void TCustomEdit::SetBorderStyle(TBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  RecreateWnd();
}

void TCustomEdit::SetAlignment(TAlignment Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  Invalidate();
}

String TCustomEdit::CaseText(const String& Text) const {
  switch (FCharCase) {
    case ecUpperCase: return AnsiUpperCase(Text);
    case ecLowerCase: return AnsiLowerCase(Text);
    default: return Text;
  }
}

// ---- change notification

void TCustomEdit::NotifyChange() {
  // With a parent window the change travels as EN_CHANGE, and CNCommand calls Change when it comes
  // back as CN_COMMAND. Without one Change is called directly, except while the component loads or
  // the window is being created.
  if (FHandle && FParent && FParent->HandleAllocated()) {
    SendNotify(EN_CHANGE);
    return;
  }
  if (!FComponentState.Contains(csLoading) && !FCreating) Change();
}

void TCustomEdit::CNCommand(TMessage& Message) {
  if (HIWORD(Message.WParam) == EN_CHANGE && !FCreating) Change();
}

void TCustomEdit::Change() {
  if (OnChange) OnChange(this);
}

void TCustomEdit::DoEnter() {
  // When the focus comes from a mouse press, the press itself places the caret (EditMouse), so
  // selecting everything here would only be undone.
  if (FAutoSelect && !FControlState.Contains(csLButtonDown)) SelectAll();
  TWinControl::DoEnter();
}

// ---- text and selection

void TCustomEdit::SetContent(const String& Text) {
  // Replaces the text but leaves FAnchor and FCaret alone. They may now lie beyond the end, so
  // callers set the selection straight afterwards. Clearing FMeasured is needed because FOffsets
  // must have one entry more than the text has characters.
  FText = Text;
  FMeasured = false;
  // The window's own text stays the same as the edit's.
  if (FHandle) DefWindowProc(FHandle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(FText.c_str()));
}

void TCustomEdit::SetSelection(Integer Anchor, Integer Caret) {
  // Both ends are clamped to 0..length, so callers may pass positions out of range. The caret is
  // drawn by PaintWindow, hence the Invalidate on every move.
  auto len = static_cast<Integer>(FText.size());
  FAnchor = std::clamp(Anchor, 0, len);
  FCaret = std::clamp(Caret, 0, len);
  ScrollToCaret();
  Invalidate();
}

// Without Extend the anchor follows the caret and the selection collapses; with it the anchor
// stays and the selection grows or shrinks.
void TCustomEdit::MoveCaret(Integer Pos, bool Extend) { SetSelection(Extend ? FAnchor : Pos, Pos); }

String TCustomEdit::AcceptedText(const String& Text) const {
  // What the edit would store for a given text: the case is applied, and a single-line edit keeps
  // only what precedes the first line break, so "ab\r\ncd" becomes "ab".
  if (FMultiLine) return CaseText(AdjustLineBreaks(Text));
  String text = CaseText(Text);
  std::size_t lineEnd = text.find_first_of(u"\r\n");
  if (lineEnd != String::npos) text.resize(lineEnd);
  return text;
}

bool TCustomEdit::ReplaceSelection(const String& Text, bool Notify) {
  // The one place where a selection is exchanged for new text; typing, pasting, deleting and
  // EM_REPLACESEL all come through here. It returns whether the text really differs afterwards, so
  // typing "a" over a selected "a" moves the caret but counts as no change.
  String insert = AcceptedText(Text);
  Integer start = GetSelStart(), length = GetSelLength();
  if (FMaxLength > 0) {
    // The selected characters are about to go, so they count as free room: limit 10, text of 8
    // with 3 selected leaves 10 - (8 - 3) = 5. WM_SETTEXT does not apply the limit, so room can be
    // negative, which is taken as 0.
    Integer room = FMaxLength - (static_cast<Integer>(FText.size()) - length);
    if (room < static_cast<Integer>(insert.size())) {
      insert.resize(static_cast<std::size_t>(std::max(0, room)));
      // A line break or a surrogate pair is not cut in two.
      if (!insert.empty() && (insert.back() == u'\r' || IsHighSurrogate(insert.back()))) insert.pop_back();
      if (FHandle) SendNotify(EN_MAXTEXT);
    }
  }
  if (length == 0 && insert.empty()) return false;
  String text = FText;
  text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(length), insert);
  bool changed = text != FText;
  SetContent(text);
  Integer caret = start + static_cast<Integer>(insert.size());
  SetSelection(caret, caret);
  if (changed && Notify) NotifyChange();
  return changed;
}

bool TCustomEdit::UserReplace(const String& Text) {
  // Entry for changes made by the user: it refuses with a beep when read-only and keeps one level
  // of undo, which ReplaceSelection does not do itself.
  if (FReadOnly) {
    MessageBeep(MB_OK);
    return false;
  }
  // Text and selection are saved before the replacement overwrites them, and become the undo state
  // only if the text changed; otherwise the earlier undo state stays.
  String before = FText;
  Integer anchor = FAnchor, caret = FCaret;
  FModified = true;
  if (!ReplaceSelection(Text, false)) return false;
  FUndoText = before;
  FUndoAnchor = anchor;
  FUndoCaret = caret;
  FCanUndo = true;
  // ReplaceSelection was told not to notify, so that the undo state is complete before OnChange
  // runs; a handler that sets the text can then clear it.
  NotifyChange();
  return true;
}

void TCustomEdit::Undo() {
  if (!FCanUndo || FReadOnly) return;
  // The current state is swapped with the saved one, so a second Undo brings the undone change
  // back.
  String text = FText;
  Integer anchor = FAnchor, caret = FCaret;
  SetContent(FUndoText);
  SetSelection(FUndoAnchor, FUndoCaret);
  FUndoText = text;
  FUndoAnchor = anchor;
  FUndoCaret = caret;
  NotifyChange();
}

Integer TCustomEdit::WordStart(Integer Pos) const {
  while (Pos > 0 && IsWordChar(FText[static_cast<std::size_t>(Pos - 1)])) --Pos;
  return Pos;
}

Integer TCustomEdit::WordEnd(Integer Pos) const {
  auto len = static_cast<Integer>(FText.size());
  while (Pos < len && IsWordChar(FText[static_cast<std::size_t>(Pos)])) ++Pos;
  return Pos;
}

Integer TCustomEdit::NextWordPos(Integer Pos) const {
  auto len = static_cast<Integer>(FText.size());
  // Leaves the word, or steps over one punctuation character, then skips the blanks behind it. In
  // "foo  bar" position 0 goes to 3 and on to 5.
  if (Pos < len && IsWordChar(FText[static_cast<std::size_t>(Pos)])) Pos = WordEnd(Pos);
  else if (Pos < len && !IsSpace(FText[static_cast<std::size_t>(Pos)])) Pos = NextCharPos(Pos);
  while (Pos < len && IsSpace(FText[static_cast<std::size_t>(Pos)])) ++Pos;
  return Pos;
}

Integer TCustomEdit::PrevWordPos(Integer Pos) const {
  while (Pos > 0 && IsSpace(FText[static_cast<std::size_t>(Pos - 1)])) --Pos;
  // With the blanks before Pos already skipped, this goes to the start of the word there, or back
  // over a single punctuation character. In "foo bar" position 4 goes to 3 and then to 0.
  if (Pos > 0 && IsWordChar(FText[static_cast<std::size_t>(Pos - 1)])) return WordStart(Pos);
  return PrevCharPos(Pos);
}

Integer TCustomEdit::NextCharPos(Integer Pos) const {
  auto len = static_cast<Integer>(FText.size());
  if (Pos >= len) return len;
  // A surrogate pair is one character in two units, so the caret steps over both; half a pair
  // without its partner counts as one unit.
  const bool pair = Pos + 1 < len && IsHighSurrogate(FText[static_cast<std::size_t>(Pos)]) &&
                    IsLowSurrogate(FText[static_cast<std::size_t>(Pos + 1)]);
  return Pos + (pair ? 2 : 1);
}

Integer TCustomEdit::PrevCharPos(Integer Pos) const {
  if (Pos <= 0) return 0;
  return CharStart(Pos - 1);
}

Integer TCustomEdit::CharStart(Integer Pos) const {
  auto len = static_cast<Integer>(FText.size());
  // Moves a position that falls between the halves of a surrogate pair back to the front of the
  // pair; other positions come back unchanged.
  const bool inPair = Pos > 0 && Pos < len && IsLowSurrogate(FText[static_cast<std::size_t>(Pos)]) &&
                      IsHighSurrogate(FText[static_cast<std::size_t>(Pos - 1)]);
  return inPair ? Pos - 1 : Pos;
}

// ---- layout

String TCustomEdit::DisplayText() const {
  // The mask has one character per unit of FText, so positions in the text and indexes into
  // FOffsets stay the same with or without a password character.
  return FPasswordChar ? String(FText.size(), FPasswordChar) : FText;
}

void TCustomEdit::Measure() {
  // FMeasured guards the cached FLineHeight and FOffsets. Whatever changes the text, font or
  // password character has to clear it, or positions and pixels no longer match.
  if (FMeasured) return;
  String shown = DisplayText();
  HDC dc = GetDC(FHandle);
  {
    ControlPaint::TSelectFont sel(dc, GetFont());
    TEXTMETRICW tm;
    GetTextMetrics(dc, &tm);
    FLineHeight = tm.tmHeight;
    // FOffsets[i] is the x distance from the start of the text to position i. It has one entry
    // more than there are characters, so it is never empty and back() is the whole text's width.
    FOffsets.assign(shown.size() + 1, 0);
    if (!shown.empty()) {
      std::vector<int> dx(shown.size());
      int fit = 0;
      SIZE size;
      GetTextExtentExPoint(dc, shown.c_str(), static_cast<int>(shown.size()), INT_MAX, &fit, dx.data(), &size);
      // dx[i] is the extent up to and including character i, which is the offset of the position
      // behind it, hence i + 1.
      for (std::size_t i = 0; i < shown.size(); ++i) FOffsets[i + 1] = dx[i];
    }
  }
  ReleaseDC(FHandle, dc);
  FMeasured = true;
}

TRect TCustomEdit::FormatRect() {
  // A rectangle given by EM_SETRECT replaces the computed one entirely, margins and vertical
  // centring included.
  if (FEditRectSet) return FEditRect;
  TRect r = GetClientRect();
  r.left += kMargin;
  r.right = std::max(r.left, r.right - kMargin);
  // Many lines start at the top; one line is centred in the height.
  if (FMultiLine) return r;
  Measure();
  // The client area starts at 0, so bottom is its height: height 17 and line height 13 give top 2.
  // A line taller than the client area starts at 0.
  r.top = std::max<Integer>(0, (r.bottom - FLineHeight) / 2);
  return r;
}

TRect TCustomEdit::TextRect() {
  Measure();
  TRect r = FormatRect();
  r.bottom = std::min<Integer>(r.bottom, r.top + FLineHeight);
  return r;
}

Integer TCustomEdit::XOfPos(Integer Pos) {
  TRect r = TextRect();
  Integer textWidth = FOffsets.back();
  Integer shift = 0;
  Integer room = r.right - r.left;
  // Alignment matters only while the text is narrower than the room. With room 100 and text 40,
  // centring shifts by 30 and right alignment by 59; the pixel left over on the right holds the
  // caret at the end of the text.
  if (textWidth < room) {
    if (FAlignment == taRightJustify) shift = room - textWidth - 1;
    else if (FAlignment == taCenter) shift = (room - textWidth) / 2;
  }
  Pos = std::clamp<Integer>(Pos, 0, static_cast<Integer>(FOffsets.size()) - 1);
  return r.left + shift + FOffsets[static_cast<std::size_t>(Pos)] - FScroll;
}

Integer TCustomEdit::PosOfX(Integer X) {
  // XOfPos(0) already contains alignment and scroll, so taking it off turns a client x into a
  // distance within FOffsets.
  Integer base = XOfPos(0);
  Integer x = X - base;
  // The caret position nearest to x.
  auto it = std::lower_bound(FOffsets.begin(), FOffsets.end(), x);
  if (it == FOffsets.end()) return static_cast<Integer>(FOffsets.size()) - 1;
  auto i = static_cast<Integer>(it - FOffsets.begin());
  // lower_bound found the first offset not below x; the one before wins if it is strictly nearer.
  // With offsets 0, 10, 20, x = 14 gives position 1 and x = 15 gives 2.
  if (i > 0 && x - FOffsets[static_cast<std::size_t>(i - 1)] < *it - x) --i;
  return CharStart(i);
}

void TCustomEdit::ScrollToCaret() {
  if (FMultiLine) {
    ScrollRowsToCaret();
    return;
  }
  Measure();
  TRect r = TextRect();
  Integer room = std::max<Integer>(1, r.right - r.left);
  Integer caretX = FOffsets[static_cast<std::size_t>(std::clamp<Integer>(FCaret, 0, static_cast<Integer>(FOffsets.size()) - 1))];
  Integer textWidth = FOffsets.back();
  // Off the left edge, the text scrolls until the caret stands a quarter of the room in, so that
  // some text before it shows. Off the right edge it likewise shows up to a quarter of what
  // follows: room 100, text 300, caret at 150 and no scroll give 150 - 100 + 1 + 25 = 76, with the
  // caret at 74.
  if (caretX - FScroll < 0) FScroll = std::max(0, caretX - room / 4);
  else if (caretX - FScroll > room - 1) FScroll = caretX - room + 1 + std::min(room / 4, textWidth - caretX);
  // Takes back scroll that would leave an empty strip behind the text, for instance after a
  // deletion or when the edit has grown. Text narrower than the room ends at scroll 0.
  if (textWidth - FScroll < room - 1) FScroll = std::max(0, textWidth - room + 1);
}

// ---- painting

void TCustomEdit::PaintWindow(HDC DC) {
  if (FMultiLine) {
    PaintRows(DC);
    return;
  }
  Measure();
  TRect client = GetClientRect();
  ControlPaint::FillColor(DC, client, GetColor());
  TRect r = TextRect();
  TRect clip = FormatRect();
  String shown = DisplayText();
  int saved = SaveDC(DC);
  // The text is drawn whole from x0, which lies left of the rectangle when scrolled, so the clip
  // keeps it out of the margins.
  IntersectClipRect(DC, clip.left, clip.top, clip.right, clip.bottom);
  ControlPaint::TSelectFont sel(DC, GetFont());
  SetBkMode(DC, TRANSPARENT);
  SetTextColor(DC, GetEnabled() ? ColorToRGB(GetFont()->GetColor()) : GetSysColor(COLOR_GRAYTEXT));
  Integer x0 = XOfPos(0);
  TextOut(DC, x0, r.top, shown.c_str(), static_cast<int>(shown.size()));
  bool focused = Focused();
  Integer s = GetSelStart(), e = s + GetSelLength();
  // Without the focus the selection shows only if FHideSelection is off, and then in the button
  // face colour instead of the highlight.
  if (e > s && (focused || !FHideSelection)) {
    TRect sr{XOfPos(s), r.top, XOfPos(e), r.bottom};
    int inner = SaveDC(DC);
    // The whole text is drawn a second time at the same origin with only the selected strip open,
    // so the glyphs sit exactly on those of the first pass.
    IntersectClipRect(DC, sr.left, sr.top, sr.right, sr.bottom);
    ControlPaint::FillColor(DC, sr, focused ? clHighlight : clBtnFace);
    SetTextColor(DC, ColorToRGB(focused ? clHighlightText : clWindowText));
    TextOut(DC, x0, r.top, shown.c_str(), static_cast<int>(shown.size()));
    RestoreDC(DC, inner);
  }
  if (focused) {
    Integer cx = XOfPos(FCaret);
    TRect caret{cx, r.top, cx + 1, r.bottom};
    ControlPaint::FillColor(DC, caret, GetFont()->GetColor());
  }
  RestoreDC(DC, saved);
}

// ---- the edit's own behaviour

void TCustomEdit::EditKeyDown(UINT Key) {
  // Shift extends the selection for the movement keys. Left or Right without Shift or Ctrl
  // collapses an existing selection to its near edge instead of moving: with 2..5 selected, Left
  // goes to 2 and Right to 5.
  bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
  auto len = static_cast<Integer>(FText.size());
  switch (Key) {
    case VK_LEFT:
      if (ctrl) MoveCaret(PrevWordPos(FCaret), shift);
      else if (!shift && GetSelLength() > 0) MoveCaret(GetSelStart(), false);
      else MoveCaret(PrevCharPos(FCaret), shift);
      break;
    case VK_RIGHT:
      if (ctrl) MoveCaret(NextWordPos(FCaret), shift);
      else if (!shift && GetSelLength() > 0) MoveCaret(GetSelStart() + GetSelLength(), false);
      else MoveCaret(NextCharPos(FCaret), shift);
      break;
    case VK_HOME: MoveCaret(0, shift); break;
    case VK_END: MoveCaret(len, shift); break;
    case VK_DELETE:
      if (shift) {
        Perform(WM_CUT, 0, 0);
      } else if (GetSelLength() == 0 && FCaret < len) {
        // With nothing selected, the anchor is moved to the far end of what should go, and the
        // empty replacement removes that selection. UserReplace saves this anchor, so after Undo
        // the restored text is selected. A read-only edit keeps its anchor and only beeps.
        Integer to = ctrl ? NextWordPos(FCaret) : NextCharPos(FCaret);
        if (!FReadOnly) FAnchor = to;
        UserReplace(String());
      } else {
        UserReplace(String());
      }
      break;
    case VK_INSERT:
      if (shift) Perform(WM_PASTE, 0, 0);
      else if (ctrl) Perform(WM_COPY, 0, 0);
      break;
  }
}

void TCustomEdit::EditChar(Char Key) {
  // A character beyond the first 65,536 comes in two halves: the first is held until the second
  // comes, so that the text never holds half a character (nor tells its change for one). A half
  // without its other is no character, and is dropped.
  const Char high = std::exchange(FHighSurrogate, Char(0));
  if (IsHighSurrogate(Key)) {
    FHighSurrogate = Key;
    return;
  }
  if (IsLowSurrogate(Key)) {
    if (high) UserReplace(String{high, Key});
    return;
  }
  switch (Key) {
    case 0x01: SelectAll(); return;                    // Ctrl+A
    case 0x03: Perform(WM_COPY, 0, 0); return;         // Ctrl+C
    case 0x16: Perform(WM_PASTE, 0, 0); return;        // Ctrl+V
    case 0x18: Perform(WM_CUT, 0, 0); return;          // Ctrl+X
    case 0x1A: Undo(); return;                         // Ctrl+Z
    case 0x08:                                         // Backspace
      // Same method as the Delete key, with the anchor moved backwards; at position 0 there is
      // nothing to select and the text stays as it is.
      if (GetSelLength() == 0 && FCaret > 0 && !FReadOnly) FAnchor = PrevCharPos(FCaret);
      UserReplace(String());
      return;
    case 0x7F:                                         // Ctrl+Backspace
      if (GetSelLength() == 0 && FCaret > 0 && !FReadOnly) FAnchor = PrevWordPos(FCaret);
      UserReplace(String());
      return;
  }
  // Control characters not handled above, such as Tab, Enter and Esc, put nothing into the text.
  if (Key < 0x20) return;
  UserReplace(String(1, Key));
}

void TCustomEdit::EditMouse(TMessage& Message) {
  TPoint p = MessagePos(Message);
  switch (Message.Msg) {
    case WM_LBUTTONDOWN: {
      // The focus is taken before the caret is placed, so whatever entering the control does to
      // the selection is overridden by the press.
      if (FHandle && GetFocus() != FHandle) SetFocus();
      // A press beside the formatting rectangle takes the nearest position it shows.
      TRect r = FormatRect();
      Integer pos = PosOfX(std::clamp<Integer>(p.x, r.left, std::max(r.left, r.right - 1)));
      MoveCaret(pos, (Message.WParam & MK_SHIFT) != 0);
      FSelecting = true;
      // Capture keeps mouse moves coming while the button is held outside the window, until
      // WM_LBUTTONUP releases it.
      SetCapture(FHandle);
      break;
    }
    case WM_LBUTTONDBLCLK: {
      Integer pos = PosOfX(p.x);
      Integer s = WordStart(pos), e = WordEnd(pos);
      // No word touches the position, so the single character after it is selected, if there is
      // one.
      if (s == e) e = NextCharPos(pos);
      SetSelection(s, e);
      break;
    }
    case WM_MOUSEMOVE:
      // Unlike the press, a drag is not clamped to the rectangle: beyond its edge it reaches
      // positions scrolled out of sight, and ScrollToCaret brings them into view.
      if (FSelecting) MoveCaret(PosOfX(p.x), true);
      break;
    case WM_LBUTTONUP:
      if (FSelecting) {
        FSelecting = false;
        if (GetCapture() == FHandle) ReleaseCapture();
      }
      break;
  }
}

HWND TCustomEdit::BalloonWindow() const { return EditBalloonWindow(FBalloon); }

void TCustomEdit::Dispatch(TMessage& Message) {
  if (Message.Msg == CN_COMMAND) {
    CNCommand(Message);
    return;
  }
  // The new font has other widths and another line height; only the cache is dropped here, and the
  // message goes on as usual.
  if (Message.Msg == CM_FONTCHANGED) FMeasured = false;
  inherited::Dispatch(Message);
}

void TCustomEdit::DefaultHandler(TMessage& Message) {
  if (FMultiLine) {
    // The balloon is hidden before RowsMessage, which may consume the key so that the WM_KEYDOWN
    // case below is not reached. Messages it does not take fall through to the shared cases.
    if (Message.Msg == WM_KEYDOWN) HideEditBalloon(FBalloon);
    if (RowsMessage(Message)) return;
  }
  switch (Message.Msg) {
    case WM_GETTEXT: case WM_GETTEXTLENGTH:
      TControl::DefaultHandler(Message);
      return;
    case WM_SETTEXT: {
      auto* s = reinterpret_cast<const Char*>(Message.LParam);
      String text = AcceptedText(s ? String(s) : String());
      bool changed = text != FText;
      SetContent(text);
      // Selection, scroll, modified flag and undo are all reset before NotifyChange, so an
      // OnChange handler sees the finished state. Setting an equal text resets them as well but
      // notifies nobody.
      FAnchor = FCaret = 0;
      FScroll = 0;
      FModified = false;
      FCanUndo = false;
      Invalidate();
      if (changed) NotifyChange();
      Message.Result = TRUE;
      return;
    }
    case WM_GETDLGCODE:
      Message.Result = DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
      if (FWantReturns) Message.Result |= DLGC_WANTALLKEYS;
      return;
    case WM_KEYDOWN:
      HideEditBalloon(FBalloon);
      EditKeyDown(static_cast<UINT>(Message.WParam));
      return;
    case EM_SHOWBALLOONTIP:
      // The balloon is placed at the lower left corner of the client area, in screen coordinates.
      Message.Result = ShowEditBalloon(FBalloon, this, reinterpret_cast<const EDITBALLOONTIP*>(Message.LParam),
                                       ClientToScreen(TPoint{0, GetClientRect().bottom}));
      return;
    case EM_HIDEBALLOONTIP: Message.Result = HideEditBalloon(FBalloon) ? TRUE : FALSE; return;
    case WM_CHAR: EditChar(static_cast<Char>(Message.WParam)); return;
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_MOUSEMOVE: case WM_LBUTTONUP:
      EditMouse(Message);
      return;
    case WM_SETCURSOR:
      // Only the client area gets the I-beam; for the border and other parts the message goes on
      // to the inherited handler.
      if (static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(Message.LParam))) == HTCLIENT) {
        ::SetCursor(LoadCursor(nullptr, IDC_IBEAM));
        Message.Result = 1;
        return;
      }
      break;
    case WM_SETFOCUS:
      Invalidate();
      SendNotify(EN_SETFOCUS);
      return;
    case WM_KILLFOCUS:
      HideEditBalloon(FBalloon);
      // A drag in progress ends with the focus, so later mouse moves do not go on selecting.
      FSelecting = false;
      Invalidate();
      SendNotify(EN_KILLFOCUS);
      return;
    case WM_SIZE:
      // Another width changes the room for the text, so the scroll is worked out again; the
      // inherited handler still gets the message.
      FMeasured = false;
      ScrollToCaret();
      break;
    case WM_CUT:
      // A password is not given to the clipboard, and WM_COPY below applies the same test.
      if (FPasswordChar || GetSelLength() == 0) return;
      // The selection goes only once it is on the clipboard (which may be held by another window).
      if (Perform(WM_COPY, 0, 0)) UserReplace(String());
      return;
    case WM_COPY: {
      // Result: TRUE when the selection reached the clipboard.
      if (FPasswordChar || GetSelLength() == 0) return;
      String sel = GetSelText();
      // The clipboard takes a movable block with a terminating zero: three characters need (3 + 1)
      // * 2 = 8 bytes.
      HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, (sel.size() + 1) * sizeof(Char));
      if (!mem) return;
      std::memcpy(GlobalLock(mem), sel.c_str(), (sel.size() + 1) * sizeof(Char));
      GlobalUnlock(mem);
      bool placed = false;
      if (OpenClipboard(FHandle)) {
        EmptyClipboard();
        placed = SetClipboardData(CF_UNICODETEXT, mem) != nullptr;
        CloseClipboard();
      }
      // Once SetClipboardData succeeds the system owns the block, so it is freed here only if it
      // was not handed over.
      if (!placed) GlobalFree(mem);
      Message.Result = placed ? TRUE : FALSE;
      return;
    }
    case WM_PASTE: {
      if (!OpenClipboard(FHandle)) return;
      String text;
      if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (auto* p = static_cast<const Char*>(GlobalLock(data))) {
          // The search for the terminating zero stops at the block's size, so data without one is
          // not read past its end.
          std::size_t max = GlobalSize(data) / sizeof(Char);
          text.assign(p, std::find(p, p + max, Char(0)));
        }
        GlobalUnlock(data);
      }
      // The text has been copied by now, and the clipboard is closed before UserReplace so that an
      // OnChange handler can open it.
      CloseClipboard();
      if (!text.empty()) UserReplace(text);
      return;
    }
    case WM_CLEAR: UserReplace(String()); return;
    case WM_UNDO: case EM_UNDO: Undo(); Message.Result = TRUE; return;
    case EM_CANUNDO: Message.Result = FCanUndo ? 1 : 0; return;
    case EM_EMPTYUNDOBUFFER: FCanUndo = false; return;
    case EM_GETSEL: {
      auto s = static_cast<DWORD>(GetSelStart()), e = static_cast<DWORD>(GetSelStart() + GetSelLength());
      if (Message.WParam) *reinterpret_cast<DWORD*>(Message.WParam) = s;
      if (Message.LParam) *reinterpret_cast<DWORD*>(Message.LParam) = e;
      // The result has only 16 bits for each end, so larger positions are capped at 65535; the two
      // pointers receive the full values.
      Message.Result = static_cast<LRESULT>(MAKELPARAM(static_cast<WORD>(std::min<DWORD>(s, 0xFFFF)),
                                                       static_cast<WORD>(std::min<DWORD>(e, 0xFFFF))));
      return;
    }
    case EM_SETSEL: {
      auto start = static_cast<Integer>(static_cast<LPARAM>(Message.WParam));
      auto end = static_cast<Integer>(Message.LParam);
      auto len = static_cast<Integer>(FText.size());
      // A negative start drops the selection at the caret, and a negative end means the end of the
      // text. Start becomes the anchor and end the caret, so a start behind the end is allowed.
      if (start < 0) {
        SetSelection(FCaret, FCaret);
        return;
      }
      if (end < 0) end = len;
      SetSelection(start, end);
      return;
    }
    case EM_REPLACESEL: {
      auto* s = reinterpret_cast<const Char*>(Message.LParam);
      String before = FText;
      Integer anchor = FAnchor, caret = FCaret;
      // A nonzero WParam makes the replacement undoable. The state is saved beforehand because
      // ReplaceSelection overwrites it.
      if (ReplaceSelection(s ? String(s) : String(), true) && Message.WParam) {
        FUndoText = before;
        FUndoAnchor = anchor;
        FUndoCaret = caret;
        FCanUndo = true;
      }
      return;
    }
    // 0 means no limit. Text already longer than the new limit is not cut; the limit takes effect
    // when something is inserted.
    case EM_LIMITTEXT: FMaxLength = static_cast<Integer>(Message.WParam); return;
    case EM_GETLIMITTEXT: Message.Result = FMaxLength > 0 ? FMaxLength : 0x7FFFFFFE; return;
    case EM_SETREADONLY:
      FReadOnly = Message.WParam != 0;
      if (FHandle) {
        LONG s = GetWindowLong(FHandle, GWL_STYLE);
        SetWindowLong(FHandle, GWL_STYLE, FReadOnly ? (s | static_cast<LONG>(ES_READONLY)) : (s & ~static_cast<LONG>(ES_READONLY)));
      }
      Invalidate();
      Message.Result = TRUE;
      return;
    case EM_GETMODIFY: Message.Result = FModified ? 1 : 0; return;
    case EM_SETMODIFY: FModified = Message.WParam != 0; return;
    case EM_SETPASSWORDCHAR:
      FPasswordChar = static_cast<Char>(Message.WParam);
      FMeasured = false;
      Invalidate();
      return;
    case EM_GETPASSWORDCHAR: Message.Result = FPasswordChar; return;
    case EM_SCROLLCARET: ScrollToCaret(); Invalidate(); return;
    case EM_GETRECT:
      if (Message.LParam) *reinterpret_cast<RECT*>(Message.LParam) = FormatRect();
      return;
    case EM_SETRECT: case EM_SETRECTNP: {
      auto* r = reinterpret_cast<const RECT*>(Message.LParam);
      // A null rectangle goes back to the one FormatRect computes.
      FEditRectSet = r != nullptr;
      if (r) FEditRect = *r;
      FMeasured = false;
      ScrollToCaret();
      // EM_SETRECTNP does the same as EM_SETRECT but leaves out the repaint.
      if (Message.Msg == EM_SETRECT) Invalidate();
      return;
    }
    case EM_GETLINECOUNT: Message.Result = 1; return;
    case EM_LINEFROMCHAR: Message.Result = 0; return;
    case EM_LINEINDEX: Message.Result = static_cast<LPARAM>(Message.WParam) <= 0 ? 0 : -1; return;
    case EM_LINELENGTH: Message.Result = static_cast<LRESULT>(FText.size()); return;
    case EM_POSFROMCHAR: {
      auto index = static_cast<Integer>(Message.WParam);
      // An index equal to the length is valid and gives the position behind the last character.
      if (index < 0 || index > static_cast<Integer>(FText.size())) {
        Message.Result = -1;
        return;
      }
      TRect r = TextRect();
      Message.Result = MAKELPARAM(static_cast<WORD>(XOfPos(index)), static_cast<WORD>(r.top));
      return;
    }
    case EM_CHARFROMPOS: {
      Integer x = GET_X_LPARAM(Message.LParam);
      // Only x matters with a single line; the high word, the line number, is 0.
      Message.Result = MAKELPARAM(static_cast<WORD>(PosOfX(x)), 0);
      return;
    }
    default: break;
  }
  TWinControl::DefaultHandler(Message);
}
