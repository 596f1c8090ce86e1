// TNeoInplaceEdit: the grid's default inplace editor, and the per-kind rules for typed and pasted
// text that it applies.
#include "lib/grid/editing/NeoInplaceEdit.h"

#include <algorithm>

#include "lib/grid/core/NeoFlagScopeInternal.h"
#include "lib/grid/core/NeoGridEditors.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/grid/core/NeoStringGridUnitInternal.h"
#include "lib/grid/editing/NeoGridEditorRegistry.h"
#include "lib/gridutil/NeoGridUtilNumbers.h"
#include "lib/gridutil/NeoGridUtilText.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/WinUser.h"

namespace neoedit {

namespace {

bool IsDigit(Char C) { return C >= u'0' && C <= u'9'; }

// Backspace, Tab, Enter and Esc.
bool IsEditControlKey(Char C) { return C == 8 || C == 9 || C == 13 || C == 27; }

bool Contains(StringView Text, Char C) { return Text.find(C) != StringView::npos; }

// A high surrogate without its low one, or a low one without its high one.
bool HasLoneSurrogate(StringView Text) {
  // Surrogates are checked in pairs: for D83D DE00 the test at i finds the low half at i + 1 and
  // passes, while D83D alone, or as the last unit, is refused.
  for (std::size_t i = 0; i < Text.size(); ++i) {
    const Char c = Text[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= Text.size() || Text[i + 1] < 0xDC00 || Text[i + 1] > 0xDFFF) return true;
      // Steps over the low half just matched; without it the next pass would report that half as a
      // lone one.
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return true;
    }
  }
  return false;
}

// Maps a single character through the string functions. A mapping that does not give exactly one
// unit is ignored and C comes back as it was, because the caller has room for one character only.
Char CaseOf(Char C, bool Upper) {
  const String one(1, C);
  const String mapped = Upper ? AnsiUpperCase(one) : AnsiLowerCase(one);
  return mapped.size() == 1 ? mapped[0] : C;
}

// An empty valid-characters string hands the question to the grid's character set; otherwise the
// character must occur in the string exactly, case included.
bool ValidCharOf(Char C, const TNeoStringGrid& Grid) {
  const String& chars = Grid.GetValidChars();
  return chars.empty() ? Grid.St().IsValidSetChar(C) : Contains(chars, C);
}

// The integer kinds: control keys and digits pass; "-" only where the kind allows it.
TCharVerdict FilterInteger(Char Key, const TTypedText& Typed, bool Negative) {
  if (Typed.Ctrl || IsEditControlKey(Key) || IsDigit(Key)) return cvPass;
  // A minus has to become the first character: the caret stands at 0 and the text holds no minus
  // yet, so "12" can turn into "-12" but never into "1-2".
  if (Key == u'-' && Negative && Typed.SelStart == 0 && !Contains(Typed.Text, u'-')) return cvPass;
  return cvBeep;
}

// Unlike the integer filter this one looks at the selection too, because the typed character
// replaces it: a separator or minus that is selected is about to go and does not block a new one.
TCharVerdict FilterFloat(Char Key, const TTypedText& Typed, bool Negative) {
  if (Typed.Ctrl) return cvPass;
  if (!IsNumericEditKey(Key) || (Key == u'-' && !Negative)) return cvDrop;
  const Integer length = static_cast<Integer>(Typed.Text.size());
  const Integer from = std::min(std::max<Integer>(Typed.SelStart, 0), length);
  // Both ends are clamped to the text, since substr throws when it starts past the end. With
  // "1.5", SelStart 1 and SelLength 9, from is 1, the length is min(9, 2) = 2 and the selected
  // part is ".5".
  const StringView selected = Typed.Text.substr(static_cast<std::size_t>(from),
                                                static_cast<std::size_t>(std::min(Typed.SelLength, length - from)));
  const Char decimal = FormatSettings.DecimalSeparator, thousand = FormatSettings.ThousandSeparator;
  // Tested before the decimal separator, so if both settings hold the same character it is
  // dropped.
  if (Key == thousand) return cvDrop;
  // One decimal separator per number. With "." as separator and the text "1.5", a second "." is
  // dropped, but it passes when ".5" is selected, leaving "1.".
  if (Key == decimal) return Contains(Typed.Text, decimal) && !Contains(selected, decimal) ? cvDrop : cvPass;
  // With the caret at 0 in "-5" and nothing selected a second minus beeps; with all of "-5"
  // selected it passes and replaces the text.
  if (Key == u'-') {
    if (Typed.SelStart > 0 && !Contains(selected, u'-')) return cvBeep;
    if (Typed.SelStart == 0 && Contains(Typed.Text, u'-') && !Contains(selected, u'-')) return cvBeep;
  }
  return cvPass;
}

}  // namespace

// Decides on one character before it is inserted. Key is in and out: the case kinds rewrite it and
// the caller must insert the changed value. Mixed case falls to the default, as it can only be
// settled on the whole text after the insertion, which WMChar does.
TCharVerdict FilterTypedChar(TEditorType Kind, Char& Key, const TTypedText& Typed, const TNeoStringGrid& Grid) {
  switch (Kind) {
    case edNumeric: return FilterInteger(Key, Typed, true);
    case edPositiveNumeric: return FilterInteger(Key, Typed, false);
    case edFloat: return FilterFloat(Key, Typed, true);
    case edPositiveFloat: return FilterFloat(Key, Typed, false);
    case edCapital:
    case edUpperCase: Key = CaseOf(Key, true); return cvPass;
    case edLowerCase: Key = CaseOf(Key, false); return cvPass;
    case edValidChars:
      // With Ctrl down, 3, 22 and 24 are the characters of Ctrl+C, Ctrl+V and Ctrl+X. They are let
      // through here even when the valid characters do not contain them; a paste is then checked
      // by AcceptPastedText.
      if (Typed.Ctrl && (Key == 3 || Key == 22 || Key == 24)) return cvPass;
      if (Key == 8 || Key == 10 || Key == 13 || ValidCharOf(Key, Grid)) return cvPass;
      return cvBeep;
    default: return cvPass;
  }
}

// Judges the whole text the field would hold after the paste, not just the pasted piece, so that
// two harmless halves cannot join into an invalid number. Text may come back recased; on false the
// caller must leave the field as it is.
bool AcceptPastedText(TEditorType Kind, String& Text, const TNeoStringGrid& Grid) {
  if (HasLoneSurrogate(Text)) return false;
  const bool negative = Contains(Text, u'-');
  switch (Kind) {
    case edNumeric:
    case edPositiveNumeric:
      return ClassifyNumberText(Text) == ntInteger && !(Kind == edPositiveNumeric && negative);
    case edFloat:
    case edPositiveFloat: {
      const Integer kind = ClassifyNumberText(Text);
      // A float field also takes a plain integer such as "12"; the positive kind refuses a minus
      // anywhere in the text.
      return (kind == ntInteger || kind == ntDecimal) && !(Kind == edPositiveFloat && negative);
    }
    case edMixedCase: Text = ProperCaseNames(Text); return true;
    case edLowerCase: Text = AnsiLowerCase(Text); return true;
    case edUpperCase: Text = AnsiUpperCase(Text); return true;
    case edValidChars:
      for (Char c : Text)
        if (!ValidCharOf(c, Grid)) return false;
      return true;
    default: return true;
  }
}

}  // namespace neoedit

// ---------------------------------------------------------------------------------------------
// The editor: creation and look
// ---------------------------------------------------------------------------------------------
TInplaceEdit* TNeoStringGrid::CreateEditor() { return new TNeoInplaceEdit(this); }

TNeoInplaceEdit::TNeoInplaceEdit(TComponent* AOwner) : TInplaceEdit(AOwner) {}

// Null when the owner is not this kind of grid. Dispatch tests for that once and then calls the WM
// handlers, which use the result without testing again; the virtual overrides that can be reached
// by another way test it themselves.
TNeoStringGrid* TNeoInplaceEdit::NeoGrid() const { return dynamic_cast<TNeoStringGrid*>(GetGrid()); }

namespace {

// Brings the limit into the SmallInt range before the cast: 40000 becomes 32767 and -5 becomes 0.
// WMChar and WMPaste compare with the grid's own value instead and take zero or less as no limit.
SmallInt LimitOf(const TNeoStringGrid& Grid) {
  return static_cast<SmallInt>(std::clamp<Integer>(Grid.GetMaxEditLength(), 0, 0x7FFF));
}

bool MultiLineGrid(const TNeoStringGrid& Grid) { return Grid.GetWordWrap() || Grid.GetMultilineCells(); }

// Word-wrapped and multi-line cells edit their lines in a multi-line edit; a password never has
// more than one line.
bool MultiLineEditor(const TNeoStringGrid& Grid) { return MultiLineGrid(Grid) && Grid.GetEditControl() != edPassword; }

// Ctrl+Enter types a line break: the grid allows it in its multi-line cells.
bool CtrlEnterBreaksLine(TNeoStringGrid& Grid) { return Grid.GetNavigation()->GetAllowCtrlEnter() && MultiLineGrid(Grid); }

}  // namespace

// The flag ends up as ES_RIGHT in CreateParams, which is consulted only while a window is made, so
// an existing window has to be recreated. Without a handle the value just waits for the first
// creation.
void TNeoInplaceEdit::SetVAlign(bool Value) {
  if (FValign == Value) return;
  FValign = Value;
  if (HandleAllocated()) RecreateWnd();
}

// CreateParams reads the word wrap from the grid again, so with a grid attached a value set here
// survives the recreation only if it agrees with the grid's, as the one from UpdateContents does.
void TNeoInplaceEdit::SetWordWrap(bool Value) {
  if (FWordWrap == Value) return;
  FWordWrap = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TNeoInplaceEdit::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  TNeoStringGrid* grid = NeoGrid();
  if (grid) {
    FWordWrap = grid->GetWordWrap();
    if (MultiLineEditor(*grid)) Params.Style |= ES_MULTILINE;
  }
  if (FValign) Params.Style |= ES_RIGHT;
  if (grid && grid->GetEditControl() == edPassword) Params.Style |= ES_PASSWORD;
  // A multi-line edit wraps at its right edge only when it does not scroll sideways by itself.
  if (FWordWrap) Params.Style &= ~ES_AUTOHSCROLL;
  // In a multi-line edit this makes Enter insert a line break instead of pressing the default
  // button of a dialog.
  Params.Style |= ES_WANTRETURN;
  GotKey = false;
  // Completion in DoChange is allowed from the start; KeyDown switches it off for the deleting
  // keys.
  Workmode = true;
}

void TNeoInplaceEdit::CreateWnd() {
  inherited::CreateWnd();
  TNeoStringGrid* grid = NeoGrid();
  if (!grid) return;
  // The password character belongs to the window, so it has to be sent again to each newly created
  // one.
  if (grid->GetEditControl() == edPassword) SendMessage(GetHandle(), EM_SETPASSWORDCHAR, grid->GetPasswordChar(), 0);
  // UpdateContents posts this message to the window it has then. If that window is recreated, the
  // post may be lost with it, so the new window gets the message directly. The flag is cleared
  // first, so a recreation during the send does not repeat it.
  if (FEditProp) {
    FEditProp = false;
    SendMessage(GetHandle(), NeoGridShared().EditProp, 0, 0);
  }
  FLengthLimit = LimitOf(*grid);
}

void TNeoInplaceEdit::ApplyCellLook() {
  TNeoStringGrid* grid = NeoGrid();
  TNeoStringGrid::TState::TSpecialEditorFrame look;
  grid->St().CellEditorLook(grid->GetCol(), grid->GetRow(), look);
  SetColor(look.Color);
  GetFont()->Assign(grid->GetCanvas()->GetFont());
  SetAlignment(look.HAlign);
}

// Loads the current cell into the editor. The order counts: the window gets its line mode first,
// then the text, then the look, and last the EditProp message is posted, so that the property
// event runs once the current message is done.
void TNeoInplaceEdit::UpdateContents() {
  TNeoStringGrid* grid = NeoGrid();
  if (!grid) {
    inherited::UpdateContents();
    return;
  }
  // The grid's word wrap, multi-line cells or the kind may have changed since the window was
  // made; the text is loaded into a window of the cell's line mode.
  SetWordWrap(grid->GetWordWrap());
  if (HandleAllocated() && FMultiLine != MultiLineEditor(*grid)) RecreateWnd();
  HandleNeeded();
  {
    // Loading is not typing: Change stays silent while the text is set. The earlier value is put
    // back rather than false, so an outer quiet section is not ended here.
    const bool quiet = grid->St().GetNoEditChange();
    grid->St().SetNoEditChange(true);
    const auto restore = ScopeExit([&] { grid->St().SetNoEditChange(quiet); });
    inherited::UpdateContents();
  }
  ApplyCellLook();
  // Remembers the cell this edit belongs to, by shown column, real column and row. WMKillFocus
  // goes by these, because the grid's current cell may be another one by then.
  FColE = grid->GetCol();
  FColR = grid->GetRealCol();
  FRowE = grid->GetRow();
  FEditProp = true;
  if (HandleAllocated()) PostMessage(GetHandle(), NeoGridShared().EditProp, 0, 0);
}

void TNeoInplaceEdit::BoundsChanged() {
  inherited::BoundsChanged();
  // Cleared before placing the editor, since UpdateEditRect may focus it and WMSetFocus sets the
  // flag again. In the other order the fresh focus would be forgotten and WMKillFocus would skip
  // its last step.
  FGotFocus = false;
  UpdateEditRect();
}

// Places the window over the current cell and sets the text rectangle inside it. It takes the
// focus only when the grid itself has it, so a mere repositioning does not pull the focus from
// another control.
void TNeoInplaceEdit::UpdateEditRect() {
  TNeoStringGrid* grid = NeoGrid();
  if (!grid || !HandleAllocated()) return;
  const Integer col = grid->GetCol(), row = grid->GetRow();
  // Out of view the editor shrinks to nothing where it stands, open and focused as it was (hidden,
  // it would hand the focus on and end the edit); the area it covered is painted again.
  if (!CellInGridView(*grid, col, row)) {
    SetWindowPos(GetHandle(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  // Right to left the cell comes mirrored, a merged block whole as any cell.
  TRect r = grid->CellRect(col, row);
  if (grid->UseRightToLeftAlignment()) r.left += 1;
  const Integer lineWidth = grid->GetGridLineWidth();
  // Room left for the grid line at the right and bottom: line widths 0 and 1 give 1, 2 and 3 give
  // 2, and 4 gives 3.
  const Integer b = lineWidth >= 2 ? lineWidth / 2 + 1 : 1;
  const Integer width = r.right - r.left - b, height = r.bottom - r.top - b;
  SetWindowPos(GetHandle(), nullptr, r.left, r.top, width, height, SWP_SHOWWINDOW | SWP_NOREDRAW | SWP_NOZORDER);
  Integer c = 1;
  // Vertical offset of the text. In a cell 30 high with text 16 high, centred gives (30 - 18) / 2
  // = 6 and bottom gives 30 - 16 - 4 = 10. Wrapped text and top alignment keep 1, so the lines
  // start at the top.
  if (!FWordWrap && grid->GetVAlignment() != vtaTop) {
    TCanvas* canvas = grid->GetCanvas();
    canvas->GetFont()->Assign(GetFont());
    const Integer textHeight = canvas->TextHeight(u"gh");
    if (grid->GetVAlignment() == vtaCenter) c = (r.bottom - r.top - (textHeight + 2)) / 2;
    else if (grid->GetVAlignment() == vtaBottom) c = r.bottom - r.top - textHeight - 4;
  }
  // EM_SETRECTNP sets the rectangle without repainting, and only multi-line edits act on it; a
  // single-line window keeps its own layout.
  RECT format{3, static_cast<LONG>(c + 2), static_cast<LONG>(width - 4), static_cast<LONG>(height)};
  SendMessage(GetHandle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&format));
  if (lineWidth > 1) grid->Invalidate();
  if (grid->Focused() && CanFocus()) SetFocus();
}

// ---------------------------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------------------------
void TNeoInplaceEdit::Dispatch(TMessage& Message) {
  TNeoStringGrid* grid = NeoGrid();
  if (!grid) {
    inherited::Dispatch(Message);
    return;
  }
  // The number of this message is known only at run time, so it cannot be a case label below. The
  // look is applied first, then the property event may change the editor, and the bounds come last
  // to fit the result.
  if (Message.Msg == NeoGridShared().EditProp) {
    ApplyCellLook();
    grid->DoGetEditorProp(grid->GetRealCol(), grid->GetRow(), nullptr);
    BoundsChanged();
    return;
  }
  switch (Message.Msg) {
    case WM_KEYDOWN: WMKeyDown(Message); return;
    case WM_KEYUP: WMKeyUp(Message); return;
    case WM_CHAR: WMChar(Message); return;
    case WM_PASTE: WMPaste(Message); return;
    case WM_SETFOCUS: WMSetFocus(Message); return;
    case WM_KILLFOCUS: WMKillFocus(Message); return;
    case WM_COPY:
      // A cut copies through WM_COPY: its own event was asked already.
      if (!FInCut && !ClipboardAllowed(Message.Msg)) return;
      break;
    case WM_CUT: {
      if (!ClipboardAllowed(Message.Msg)) return;
      TFlagScope cutting(FInCut, true);
      inherited::Dispatch(Message);
      return;
    }
    case WM_LBUTTONDBLCLK:
      // The platform handles the double click first, so its word selection is in place when the
      // event runs. The event takes the row before the column.
      inherited::Dispatch(Message);
      if (grid->OnDblClickCell) grid->OnDblClickCell(this, grid->GetRow(), grid->GetCol());
      return;
    case CM_WANTSPECIALKEY:
      inherited::Dispatch(Message);
      // Only ever adds the wish for Tab; what the platform answered for other keys stays.
      if (Message.WParam == VK_TAB && grid->EditorWantsTab()) Message.Result = 1;
      return;
    case WM_SYSKEYDOWN:
      // While Alt+Backspace is held down, WMKillFocus returns early and does not end the edit.
      if (Message.WParam == VK_BACK) FAltBack = true;
      break;
    case WM_SYSKEYUP:
      if (Message.WParam == VK_BACK) FAltBack = false;
      break;
    default: break;
  }
  inherited::Dispatch(Message);
}

// Writes the character back into the message, so that the platform inserts the one WMChar settled
// on, such as a recased letter or a replaced decimal point.
void TNeoInplaceEdit::PassChar(TMessage& Message, Char Key) {
  Message.WParam = Key;
  inherited::Dispatch(Message);
}

// A character passes several stages in order: decimal replacement, length limit, filter of the
// kind, insertion, and then recasing and the automatic advance, which need the text as it is after
// the insertion.
void TNeoInplaceEdit::WMChar(TMessage& Message) {
  TNeoStringGrid* grid = NeoGrid();
  TNavigation* nav = grid->GetNavigation();
  auto key = static_cast<Char>(Message.WParam);
  // The numeric keypad's decimal key carries scan code $53, whose bit $40 is bit 22 of the key data.
  if (key == u'.' && (grid->GetForceDecimalSeparator() ||
                      (grid->GetExcelStyleDecimalSeparator() && (Message.LParam & (LPARAM{1} << 22)) != 0)))
    key = FormatSettings.DecimalSeparator;
  // Ctrl+A arrives as character 1, but its selecting belongs to the key-down handling. Ctrl+Enter
  // arrives as 10 and counts only where it may break a line.
  if (key == 1 || (key == 10 && !CtrlEnterBreaksLine(*grid))) return;
  // The line break of this Ctrl+Enter was typed as the key went down.
  if (key == 10 && FLineBreakTyped) {
    FLineBreakTyped = false;
    return;
  }
  const String text = GetText();
  const Integer limit = grid->GetMaxEditLength();
  if (limit > 0 && static_cast<Integer>(text.size()) >= limit && GetSelLength() == 0 && key != 8 && key != 27 &&
      key != 13)
    return;
  const TEditorType kind = grid->GetEditControl();
  const bool lineKinds = kind == edNormal || kind == edCapital || kind == edMixedCase || kind == edLowerCase ||
                         kind == edUpperCase || kind == edValidChars;
  // An Enter that feeds a line goes straight to the edit, past the filter and the automatic
  // advance. The number kinds are not in this list, so their Enter goes through the filter below.
  if (key == 13 && lineKinds && nav->GetLineFeedOnEnter()) {
    PassChar(Message, key);
    return;
  }
  const neoedit::TTypedText typed{text, GetSelStart(), GetSelLength(), GetKeyState(VK_CONTROL) < 0};
  switch (neoedit::FilterTypedChar(kind, key, typed, *grid)) {
    case neoedit::cvBeep: MessageBeep(0); return;
    case neoedit::cvDrop: return;
    case neoedit::cvPass: break;
  }
  const Integer caret = GetSelStart();
  PassChar(Message, key);
  // The case of a letter can depend on its neighbours, so the whole text is recased. Setting the
  // text loses the caret; it goes one past where the character was typed, from 3 to 4. Backspace
  // and other characters below 32 are left out.
  if (kind == edMixedCase && key >= 32) {
    SetText(ProperCaseNames(GetText()));
    SetSelStart(caret + 1);
  }
  // A full field moves on as Enter would.
  const auto length = static_cast<Integer>(GetText().size());
  // Fires only when the text has just the limit's length and the caret stands behind it with
  // nothing selected; filling a gap in the middle of the text does not move on.
  if (nav->GetAdvanceAuto() && nav->GetAdvanceOnEnter() && limit > 0 && length == limit && GetSelLength() == 0 &&
      GetSelStart() == length) {
    Char enter = 13;
    grid->KeyPress(enter);
  }
}

// Asks the grid's event for a copy or cut, with the selected text. Without a handler the answer is
// yes; on no, Dispatch drops the message and the clipboard stays untouched.
bool TNeoInplaceEdit::ClipboardAllowed(UINT Msg) {
  TNeoStringGrid* grid = NeoGrid();
  bool allow = true;
  const String selected = GetSelText();
  if (Msg == WM_COPY && grid->OnClipboardCopy) grid->OnClipboardCopy(this, selected, allow);
  if (Msg == WM_CUT && grid->OnClipboardCut) grid->OnClipboardCut(this, selected, allow);
  return allow;
}

// Does the paste itself instead of leaving it to the edit, because limit and kind have to be
// checked on the combined text before anything changes.
void TNeoInplaceEdit::WMPaste(TMessage& Message) {
  (void)Message;
  TNeoStringGrid* grid = NeoGrid();
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT) && !IsClipboardFormatAvailable(CF_TEXT)) return;
  String value = ClipboardText();
  bool allow = true;
  // Both events run, the second one even when the first has already refused; the state after the
  // last one counts.
  if (grid->OnClipboardPaste) grid->OnClipboardPaste(this, value, allow);
  if (grid->OnClipboardBeforePasteCell) grid->OnClipboardBeforePasteCell(this, grid->GetCol(), grid->GetRow(), value, allow);
  if (!allow) return;
  // One trailing line break is the copy's end of line, not part of the value.
  if (value.size() >= 2 && value.compare(value.size() - 2, 2, u"\r\n") == 0) value.resize(value.size() - 2);
  const Integer limit = grid->GetMaxEditLength();
  const String text = GetText();
  // The start is held within the text first, so the subtraction for the length on the next line
  // cannot wrap below zero.
  const auto start = static_cast<std::size_t>(std::min<Integer>(GetSelStart(), static_cast<Integer>(text.size())));
  const auto length = std::min(static_cast<std::size_t>(GetSelLength()), text.size() - start);
  // With "abcd", start 1, length 2 and the value "X", the result is "a" + "X" + "d" = "aXd".
  String result = text.substr(0, start) + value + text.substr(start + length);
  if ((limit > 0 && static_cast<Integer>(result.size()) > limit) ||
      !neoedit::AcceptPastedText(grid->GetEditControl(), result, *grid)) {
    MessageBeep(0);
    return;
  }
  SetText(result);
  // A paste over a selection leaves the new piece selected; otherwise the caret goes behind it.
  if (length > 0) {
    SetSelStart(static_cast<Integer>(start));
    SetSelLength(static_cast<Integer>(value.size()));
  } else {
    SetSelStart(static_cast<Integer>(start + value.size()));
  }
  // The cell gets the text at once instead of at the end of the edit, and the after-paste event
  // comes later, so its handler finds the grid up to date.
  grid->SetCurrentCellText(result);
  if (grid->OnClipboardAfterPasteCell) grid->OnClipboardAfterPasteCell(this, grid->GetCol(), grid->GetRow(), value);
}

void TNeoInplaceEdit::WMSetFocus(TMessage& Message) {
  TNeoStringGrid* grid = NeoGrid();
  TNavigation* nav = grid->GetNavigation();
  inherited::Dispatch(Message);
  FGotFocus = true;
  grid->St().SetNoEditChange(false);
  FLengthLimit = LimitOf(*grid);
  SetMaxLength(FLengthLimit);
  // A masked field selects its first position, ready to be overtyped. The return skips the caret
  // rules below, which would undo that.
  if (IsMasked() && !grid->GetLButFlg() && nav->GetImproveMaskSel()) {
    SetSelStart(0);
    SetSelLength(1);
    return;
  }
  if (grid->GetEditControl() == edPassword) SendMessage(GetHandle(), EM_SETPASSWORDCHAR, grid->GetPasswordChar(), 0);
  if (!nav->GetEditSelectAll()) SetSelStart(static_cast<Integer>(GetText().size()));
  // The click that opened the editor went to the grid, so the caret is placed here from the mouse
  // position. The low word of EM_CHARFROMPOS is the character index. The flag is used up only if
  // the mouse is inside the editor.
  if (grid->GetLButFlg()) {
    POINT mouse;
    GetCursorPos(&mouse);
    ::ScreenToClient(GetHandle(), &mouse);
    const RECT client = GetClientRect();
    if (PtInRect(&client, mouse)) {
      const LRESULT pos = SendMessage(GetHandle(), EM_CHARFROMPOS, 0, MAKELPARAM(mouse.x, mouse.y));
      SetSelStart(LOWORD(static_cast<DWORD>(pos)));
      SetSelLength(0);
      grid->SetLButFlg(false);
    }
  }
}

// Ends the edit when the focus goes. The steps depend on their order: the lookup history takes the
// typed text before it is reset, the edit is reported for the cell where it began, and only then
// is the editor hidden.
void TNeoInplaceEdit::WMKillFocus(TMessage& Message) {
  TNeoStringGrid* grid = NeoGrid();
  // Giving the focus back to the grid below reaches the editor again while it is losing it.
  if (FInKillFocus) {
    inherited::Dispatch(Message);
    return;
  }
  TFlagScope leaving(FInKillFocus, true);
  grid->St().SetStartEditChar(0);
  if (grid->GetLookupHistory()) {
    // An empty text is no value to complete to.
    const String text = GetText();
    // Keeps a typed text once, for DoChange to offer later.
    if (!text.empty() && grid->GetLookupItems()->IndexOf(text) < 0) grid->GetLookupItems()->Add(text);
  }
  grid->InplaceEditExitHook(false);
  inherited::Dispatch(Message);
  TCustomForm* form = TNeoStringGrid::ParentFormOf(grid);
  // Nothing is left to end while the grid or its form is being destroyed, nor while the grid
  // hides the editor itself (its hiding ends the edit).
  if (FAltBack || grid->St().GetIsEditHiding() || grid->St().BeingDestroyed() ||
      (form && form->GetComponentState().Contains(csDestroying)))
    return;
  grid->St().PostEditDone(FColR, FRowE);
  // WParam is the window that gets the focus. If it is not the grid, the edit is closed completely
  // and the grid takes the focus and the cell where the edit began; taking the focus can re-enter
  // this handler, which FInKillFocus catches at the top.
  if (reinterpret_cast<HWND>(Message.WParam) != grid->GetHandle()) {
    if (!grid->OnGetEditText) SetText(grid->GetCurrentCell());
    grid->HideInplaceEdit();
    grid->SetEditing(false);
    grid->SetEditMode(false);
    if (grid->CanFocus() && (!form || form->CanFocus())) grid->SetFocus();
    grid->SelectCell(FColE, FRowE);
  }
  {
    const bool quiet = grid->St().GetNoEditChange();
    grid->St().SetNoEditChange(true);
    const auto restore = ScopeExit([&] { grid->St().SetNoEditChange(quiet); });
    SetText(grid->GetCurrentCell());
  }
  // The negative position and caret tell the hook that there is no caret to go by; WMKeyUp passes
  // real ones.
  grid->InplaceEditValueHook(GetText(), TPoint{-1, -1}, -1);
  if (FGotFocus) {
    FGotFocus = false;
    // The editing-done step ran above for this edit: only its hiding of the editor is left.
    if (!grid->FEditCellSet) {
      const bool done = grid->St().GetDoneEditing();
      grid->St().SetDoneEditing(true);
      const auto restore = ScopeExit([&] { grid->St().SetDoneEditing(done); });
      grid->HideInplaceEdit();
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Keys
// ---------------------------------------------------------------------------------------------
void TNeoInplaceEdit::WMKeyDown(TMessage& Message) {
  TNeoStringGrid* grid = NeoGrid();
  grid->InplaceEditWMKeyDownHook(Message);
  // State before the key acts. KeyUp compares with it to see whether an arrow began at the edge of
  // the text, and WalkOutOfCell puts the text back if the value is refused.
  FOldSelStart = GetSelStart();
  FOldSelLength = GetSelLength();
  FTextKeyDown = GetText();
  FArrDown = false;
  FLineBreakTyped = false;
  const auto key = static_cast<Word>(Message.WParam);
  const TShiftState shift = KeyDataToShiftState(Message.LParam);
  // The two helpers answer in opposite senses: true from SpecialKeyDown means the key is used up,
  // while true from NavigationKeyDown means the platform should still get it.
  if (SpecialKeyDown(Message, key, shift)) return;
  bool moved = false;
  if (!NavigationKeyDown(Message, key, shift, moved)) return;
  inherited::Dispatch(Message);
  if (moved && grid->GetMouseActions()->GetDisjunctRowSelect()) {
    grid->ResetRowSelect();
    grid->SetRowSelect(grid->GetRow(), true);
  }
}

bool TNeoInplaceEdit::SpecialKeyDown(TMessage& Message, Word Key, TShiftState Shift) {
  TNeoStringGrid* grid = NeoGrid();
  const bool ctrl = Shift.Contains(ssCtrl);
  if (Key == VK_ESCAPE) {
    // The text the cell had when the edit began, written back as the edit ends.
    SetText(grid->St().GetCellCache());
    inherited::Dispatch(Message);
    grid->HideInplaceEdit();
    return true;
  }
  // AltGr is reported as Ctrl with the right Alt key. Without this test, AltGr+A would select
  // everything instead of typing its character on layouts that have one.
  if (Key == u'A' && ctrl && GetKeyState(VK_RMENU) >= 0) {
    SelectAll();
    return true;
  }
  if (Key == VK_RETURN && ctrl && !CtrlEnterBreaksLine(*grid)) {
    // A Ctrl+Enter that may not break a line is offered to the grid's key event and then ends
    // here. The handler gets a local copy, so changing the key has no effect.
    if (grid->OnKeyDown) {
      Word k = VK_RETURN;
      grid->OnKeyDown(grid, k, TShiftState{ssCtrl});
    }
    return true;
  }
  return false;
}

// Writes the text to the cell before validating it, with the validating flag raised only for the
// write. After a false result the cell has therefore been written already; Tab and Enter call
// ValidateCell alone instead.
bool TNeoInplaceEdit::StoreAndValidate(const String& Text) {
  TNeoStringGrid* grid = NeoGrid();
  {
    const bool validating = grid->St().GetValidating();
    grid->St().SetValidating(true);
    const auto restore = ScopeExit([&] { grid->St().SetValidating(validating); });
    grid->SetCurrentCell(Text);
  }
  return grid->ValidateCell(Text);
}

// Keeps the editor open on a refused value. Old must be read before the validation, as
// NavigationKeyDown does, so that a failed attempt does not change what counts as the old text.
void TNeoInplaceEdit::KeepRefused(const String& Old) {
  TNeoStringGrid* grid = NeoGrid();
  SetText(grid->St().GetNewCellText());
  if (grid->GetNavigation()->GetEditSelectAll()) SelectAll();
  else SetSelStart(static_cast<Integer>(GetText().size()));
  grid->St().SetOldCellText(Old);
  Invalidate();
}

// Handles the keys that may leave the cell. All of them validate first and stay on a refusal.
// False means the key is finished; true passes it on, and Moved tells WMKeyDown that an arrow is
// leaving the cell.
bool TNeoInplaceEdit::NavigationKeyDown(TMessage& Message, Word Key, TShiftState Shift, bool& Moved) {
  TNeoStringGrid* grid = NeoGrid();
  TNavigation* nav = grid->GetNavigation();
  const String text = GetText();
  const String old = grid->St().GetOldCellText();
  const bool shift = Shift.Contains(ssShift), ctrl = Shift.Contains(ssCtrl);
  const auto length = static_cast<Integer>(text.size());
  // Only noted here. The row is added in WMKeyUp, once this key press has been dealt with.
  if (Key == VK_DOWN && grid->GetRow() == grid->GetRowCount() - 1 && nav->GetAppendOnArrowDown()) FArrDown = true;
  if (Key == VK_TAB && grid->EditorWantsTab()) {
    if (grid->ValidateCell(text)) {
      SetText(grid->St().GetNewCellText());
      grid->HideInplaceEdit();
      if (grid->GetOptions().Contains(goTabs)) grid->AdvanceAfterEdit(shift);
      else PostMessage(grid->GetHandle(), WM_KEYDOWN, VK_TAB, 0);
    } else {
      KeepRefused(old);
      if (grid->OnKeyDown) {
        Word tab = VK_TAB;
        grid->OnKeyDown(grid, tab, Shift);
      }
    }
    return false;
  }
  if (shift && nav->GetCursorWalkEditor() &&
      ((Key == VK_LEFT && GetSelStart() == 0) || (Key == VK_RIGHT && GetSelStart() == length))) {
    if (StoreAndValidate(text)) {
      SetText(grid->St().GetNewCellText());
      grid->HideInplaceEdit();
      if (grid->CanFocus()) grid->SetFocus();
    } else {
      KeepRefused(old);
    }
    return false;
  }
  if ((Key == VK_UP && CaretOnFirstLine()) || (Key == VK_DOWN && CaretOnLastLine())) {
    if (!StoreAndValidate(text)) {
      KeepRefused(old);
      return false;
    }
    SetText(grid->St().GetNewCellText());
    Moved = true;
    // The grid gets the arrow directly and the editor is opened again on the cell it reached;
    // returning false keeps the key from being handled twice.
    if (nav->GetAlwaysEdit() && nav->GetSkipFixedCells()) {
      grid->Perform(WM_KEYDOWN, Message.WParam, Message.LParam);
      grid->ShowInplaceEdit();
      return false;
    }
    return true;
  }
  if (Key == VK_RETURN && !nav->GetLineFeedOnEnter() && !ctrl) {
    if (!grid->ValidateCell(text)) {
      KeepRefused(old);
      return false;
    }
    SetText(grid->St().GetNewCellText());
    return true;
  }
  // Both keys go to the ends of the whole text, also when it has several lines. With Ctrl or Shift
  // the edit keeps its own behaviour.
  if ((Key == VK_HOME || Key == VK_END) && !ctrl && !shift) {
    SetSelStart(Key == VK_HOME ? 0 : length);
    SetSelLength(0);
    return false;
  }
  // The break goes in now, and the flag makes WMChar swallow the character 10 that follows, which
  // would add a second one. SpecialKeyDown has already stopped Ctrl+Enter where breaks are not
  // allowed.
  if (Key == VK_RETURN && ctrl && nav->GetLineFeedOnEnter()) {
    SetSelText(u"\r\n");
    FLineBreakTyped = true;
    return false;
  }
  return true;
}

Integer TNeoInplaceEdit::LineOfCaret() {
  return static_cast<Integer>(SendMessage(GetHandle(), EM_LINEFROMCHAR, static_cast<WPARAM>(GetSelStart()), 0));
}

bool TNeoInplaceEdit::CaretOnFirstLine() { return LineOfCaret() == 0; }

// Lines count from 0, so in a text of 3 lines the last is 2. A single-line editor has one line,
// which is both first and last, so there Up and Down always try to leave the cell.
bool TNeoInplaceEdit::CaretOnLastLine() {
  return LineOfCaret() >= static_cast<Integer>(SendMessage(GetHandle(), EM_GETLINECOUNT, 0, 0)) - 1;
}

void TNeoInplaceEdit::KeyDown(Word& Key, TShiftState Shift) {
  TNeoStringGrid* grid = NeoGrid();
  if (!grid) {
    inherited::KeyDown(Key, Shift);
    return;
  }
  FSelKeyDown = GetSelStart();
  FKeyDownKey = Key;
  switch (Key) {
    case VK_BACK:
    // No completion after a deletion, or DoChange would put back the very tail that was just
    // removed.
    case VK_DELETE: Workmode = false; break;
    case VK_RETURN:
      if (!grid->GetNavigation()->GetAllowCtrlEnter() && MultiLineGrid(*grid)) grid->SetEditing(false);
      if ((Shift.Contains(ssCtrl) || Shift.Contains(ssShift)) && grid->GetSizeWhileTyping()->GetHeight() &&
          grid->GetMultilineCells())
        GrowRowForNewLine();
      break;
    case VK_UP:
      // Within the text the arrow only moves the caret: neither the grid's hook nor the platform's
      // key handler sees it.
      if (!CaretOnFirstLine()) return;
      Workmode = true;
      break;
    case VK_DOWN:
      if (!CaretOnLastLine()) return;
      Workmode = true;
      break;
    default: Workmode = true; break;
  }
  grid->InplaceEditKeyDownHook(Key, Shift);
  // An allowed Ctrl+Enter is the editor's line break (its character follows), not the end of the
  // edit that Enter is to the platform editor.
  if (Key == VK_RETURN && Shift.Contains(ssCtrl) && CtrlEnterBreaksLine(*grid)) return;
  inherited::KeyDown(Key, Shift);
}

void TNeoInplaceEdit::GrowRowForNewLine() {
  TNeoStringGrid* grid = NeoGrid();
  // The break is not in the text yet, so the count is taken as if it were: "a" counts as 2 lines.
  // The row is then ready when the new line appears.
  const Integer lines = TextLineCount(GetText() + u"\r\n ", true);
  SizeRowWhileTyping(lines >= grid->MaxLinesInRow(grid->GetRow()), lines);
}

void TNeoInplaceEdit::SizeRowWhileTyping(bool ToLines, Integer Lines) {
  TNeoStringGrid* grid = NeoGrid();
  const Integer row = grid->GetRow();
  {
    TColumnSize* sizing = grid->GetColumnSize();
    // Synchronising is off only during the sizing and back at its earlier value before the event
    // runs, also when the sizing throws.
    const bool synch = sizing->GetSynchWithGrid();
    sizing->SetSynchWithGrid(false);
    const auto restore = ScopeExit([&] { sizing->SetSynchWithGrid(synch); });
    if (ToLines) grid->SizeRowToLines(row, Lines, 0);
    else grid->AutoSizeRow(row, 0);
  }
  if (grid->OnEndRowSize) grid->OnEndRowSize(grid, row);
}

void TNeoInplaceEdit::KeyPress(Char& Key) {
  TNeoStringGrid* grid = NeoGrid();
  if (!grid) {
    inherited::KeyPress(Key);
    return;
  }
  // On a refused Enter the cell's stored text returns and the key is cleared, so the advance below
  // cannot happen.
  if (Key == 13 && !grid->GetNavigation()->GetLineFeedOnEnter() && !grid->ValidateCell(GetText())) {
    SetText(grid->GetCurrentCell());
    Key = 0;
  }
  inherited::KeyPress(Key);
  // A filled mask moves on as Enter would.
  const String shown = GetEditText();
  if (Key != 0 && grid->GetNavigation()->GetAdvanceAuto() && IsMasked() && shown.find(FMask.Blank()) == String::npos &&
      GetSelStart() == static_cast<Integer>(shown.size())) {
    Char enter = 13;
    grid->KeyPress(enter);
  }
}

void TNeoInplaceEdit::KeyUp(Word& Key, TShiftState Shift) {
  TNeoStringGrid* grid = NeoGrid();
  if (!grid) {
    inherited::KeyUp(Key, Shift);
    return;
  }
  TNavigation* nav = grid->GetNavigation();
  const auto length = static_cast<Integer>(GetText().size());
  // The key must also have gone down in this editor. The release of an arrow that opened it
  // elsewhere does not match FKeyDownKey and so does not walk on.
  if ((Key == VK_LEFT || Key == VK_RIGHT) && nav->GetCursorWalkEditor() && !Shift.Contains(ssShift) &&
      Key == FKeyDownKey && GetSelLength() == 0) {
    // An arrow leaves only if it started at the edge. In "abc", Right from 2 to 3 stays, since the
    // old start was 2; the next Right starts at 3 and leaves. With all three characters selected
    // the old length is 3, so Right leaves at once.
    const bool walk = Key == VK_LEFT ? GetSelStart() == 0 && FSelKeyDown == 0
                                     : GetSelStart() == length && (length == FOldSelStart || length == FOldSelLength);
    if (walk) {
      const bool forward = Key == VK_RIGHT;
      Key = WalkOutOfCell(forward) && nav->GetCursorWalkAlwaysEdit() ? VK_RETURN : 0;
      return;
    }
  }
  FKeyDownKey = 0;
  inherited::KeyUp(Key, Shift);
  DoChange();
  if (grid->GetSizeWhileTyping()->GetWidth()) grid->AutoSizeColumnToContent(grid->GetCol(), false);
  if (grid->GetSizeWhileTyping()->GetHeight() && grid->GetWordWrap()) SizeRowWhileTyping(false, 0);
}

bool TNeoInplaceEdit::WalkOutOfCell(bool Forward) {
  TNeoStringGrid* grid = NeoGrid();
  TNavigation* nav = grid->GetNavigation();
  const Integer col = grid->GetCol(), row = grid->GetRow();
  Integer neighbour = col - 1;
  bool inRange = neighbour >= grid->GetFixedCols();
  if (Forward) {
    // Going forward, a merged block is passed as a whole: if it covers columns 2 and 3, the
    // neighbour is 4.
    neighbour = grid->St().BlockLastShownCol(col, row) + 1;
    inRange = col < grid->GetColCount() - grid->GetFixedRightCols() - 1;
  }
  if (!grid->ValidateCell(GetText())) {
    SetText(FTextKeyDown);
    SelectAll();
    return false;
  }
  grid->HideInplaceEdit();
  // A neighbour holding a control is selected directly and false is returned, so KeyUp clears the
  // key instead of turning it into Enter.
  if (inRange && grid->IsControlCell(grid->DisplToRealCol(neighbour), row)) {
    grid->SetCol(neighbour);
    return false;
  }
  {
    // Left and Right walk along the row even if Enter advances downwards, so a vertical direction
    // is replaced for this one step and restored on leaving.
    const TAdvanceDirection direction = nav->GetAdvanceDirection();
    if (direction == adTopBottom || direction == adTopBottomInCol) nav->SetAdvanceDirection(adLeftRight);
    const auto restore = ScopeExit([&] {
      if (nav->GetAdvanceDirection() != direction) nav->SetAdvanceDirection(direction);
    });
    grid->AdvanceOnEnterKey(col, row, true, true, Forward, false, true);
  }
  if (!nav->GetCursorWalkAlwaysEdit() && grid->CanFocus()) grid->SetFocus();
  return true;
}

// ---------------------------------------------------------------------------------------------
// Changes and completion
// ---------------------------------------------------------------------------------------------
void TNeoInplaceEdit::WMKeyUp(TMessage& Message) {
  TNeoStringGrid* grid = NeoGrid();
  inherited::Dispatch(Message);
  const String text = GetText();
  const Integer caret = GetSelStart();
  if (caret > 0) {
    // Asks for the position of the character before the caret, because there may be none after it.
    // The SHORT casts keep the sign: a character scrolled out of view has negative coordinates.
    const auto pos = static_cast<DWORD>(SendMessage(GetHandle(), EM_POSFROMCHAR, static_cast<WPARAM>(caret - 1), 0));
    grid->InplaceEditValueHook(text, TPoint{static_cast<SHORT>(LOWORD(pos)), static_cast<SHORT>(HIWORD(pos))}, caret);
  }
  grid->InplaceEditExitHook(!text.empty() && text[0] == u'=');
  // The Down on the last row, noted at key down, adds its row here: the editor is closed first,
  // then the row is appended and made current.
  if (FArrDown && !grid->GetNavigation()->GetAlwaysEdit()) {
    FArrDown = false;
    grid->HideInplaceEdit();
    grid->AutoAppendRow();
    grid->SetRow(grid->GetRowCount() - 1);
  }
}

void TNeoInplaceEdit::Change() {
  inherited::Change();
  TNeoStringGrid* grid = NeoGrid();
  if (!grid || grid->St().GetNoEditChange() || !grid->OnEditChange) return;
  String value = GetText();
  grid->OnEditChange(grid, grid->GetCol(), grid->GetRow(), value);
}

// Completes the typed text with the first matching lookup item in list order. It runs as a key is
// released, and only with the caret at the end and nothing selected.
void TNeoInplaceEdit::DoChange() {
  TNeoStringGrid* grid = NeoGrid();
  if (!grid || !Workmode || GetSelLength() != 0 || !grid->GetLookup() || grid->GetLookupItems()->GetCount() == 0)
    return;
  const String text = GetText();
  const auto caret = static_cast<std::size_t>(GetSelStart());
  // Completion only extends what was typed last: a caret inside the text, or before any of it,
  // would throw away the characters after it.
  if (caret == 0 || caret != text.size()) return;
  const bool exact = grid->GetLookupCaseSensitive();
  const String prefix = exact ? text : AnsiUpperCase(text);
  TStringList* items = grid->GetLookupItems();
  for (Integer i = 0; i < items->GetCount(); ++i) {
    const String item = items->GetStrings(i);
    const String key = exact ? item : AnsiUpperCase(item);
    if (key.size() < prefix.size() || key.compare(0, prefix.size(), prefix) != 0) continue;
    // What was typed stays as it is and only the item's tail is added: without case sensitivity,
    // "ber" and the item "Berlin" give "berlin".
    const String completed = text + item.substr(caret, 255);
    SetText(completed);
    // The added tail is selected, in "berlin" from 3 to 6, so the next character typed replaces it
    // and typing goes on as if nothing had been added.
    SendMessage(GetHandle(), EM_SETSEL, caret, static_cast<LPARAM>(completed.size()));
    GotKey = false;
    return;
  }
}
