// The dropdown edit's input: typed characters filtered by the edit type, key strokes with the
// prefix and suffix fences, the clipboard with its events, change notifications, focus and mouse
// selection. Refused input is dropped silently. "Passed on" below means the inherited handling
// (OnKeyPress, then the edit's own insertion) gets the message.
#include <utility>

#include "lib/dropdown/NeoDropDown.h"
#include "lib/dropdown/NeoDropDownForm.h"
#include "lib/dropdown/NeoDropDownUtils.h"
#include "lib/gridutil/NeoGridUtilText.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"

namespace {

constexpr Char kBackspace = 8, kTab = 9, kLineFeed = 10, kEnter = 13, kEscape = 27;

bool IsDigit(Char C) { return C >= u'0' && C <= u'9'; }
bool IsHexLetter(Char C) { return (C >= u'A' && C <= u'F') || (C >= u'a' && C <= u'f'); }
bool IsAsciiLetter(Char C) { return (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z'); }
bool IsEditKey(Char C) { return C == kBackspace || C == kTab || C == kEnter; }
bool Contains(const String& S, Char C) { return S.find(C) != String::npos; }
// GetKeyState sets the high bit while the key is down, which makes the result negative. It
// reflects the state at the message being handled, not at this instant.
bool ControlDown() { return GetKeyState(VK_CONTROL) < 0; }

bool AllOf(const String& S, bool (*Accept)(Char)) {
  // An empty string passes, so a paste that leaves no text is not refused by this test.
  for (Char c : S)
    if (!Accept(c)) return false;
  return true;
}
bool IsAsciiLetterOrDigit(Char C) { return IsAsciiLetter(C) || IsDigit(C); }

bool KeyPreviewOf(TControl* Control) {
  TCustomForm* form = GetParentForm(Control);
  return form && form->GetKeyPreview();
}

void PostKey(TWinControl* Target, UINT Message, WPARAM Key) {
  // Posting lets the current message finish before the target sees the key. A target without a
  // window gets nothing.
  if (Target && Target->HandleAllocated()) PostMessage(Target->GetHandle(), Message, Key, 0);
}

// The locale's first character of the upper or lower case of C.
Char CaseOf(Char C, bool Upper) {
  const String s = Upper ? AnsiUpperCase(String(1, C)) : AnsiLowerCase(String(1, C));
  return s.empty() ? C : s[0];
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Typed characters

void TNeoCustomDropDown::KeyPress(Char& Key) {
  inherited::KeyPress(Key);
  // Cleared after the inherited call, so OnKeyPress still sees Enter but the edit does not insert
  // it.
  if (Key == kEnter) Key = 0;
}

// Special keys come first, then the limits common to several types, then the rule of the edit
// type; a return without passOn drops the character. GetText gives the value without prefix and
// suffix, while the selection counts in the raw text, so ValueOffset and RawOffset convert between
// the two.
void TNeoCustomDropDown::WMChar(TMessage& Message) {
  Char c = static_cast<Char>(Message.WParam);
  const auto passOn = [&] {
    // The lambda holds c by reference, so a separator or letter case replaced further down is what
    // the edit receives.
    Message.WParam = c;
    inherited::Dispatch(Message);
  };
  // After a character went in, the own flag follows the edit's.
  const auto passOnModified = [&] {
    passOn();
    if (TCustomMaskEdit::GetModified()) SetModified(true);
  };
  if (!FEditorEnabled) return;
  const bool ctrl = ControlDown();
  // Text and selection are taken before the character goes in; the rules below judge this old
  // state.
  const String text = GetText();
  const auto textLength = static_cast<Integer>(text.size());
  const Integer selStart = GetSelStart(), selLength = GetSelLength();
  const Char ds = LocaleDecimalSeparator(), ts = LocaleThousandSeparator();
  TWinControl* parent = GetParent();

  if (c == kEnter && ctrl) {
    Message.Result = 1;
    return;
  }
  if (c == kEnter) {
    // The handler gets a copy, so a change it makes to the key has no effect. The parent then
    // receives the key as posted strokes, or, with key preview, a posted key-down while the form
    // sees the character message carrying 0.
    Char copy = kEnter;
    if (OnKeyPress) OnKeyPress(this, copy);
    c = 0;
    if (!FDefaultHandling && parent) {
      PostKey(parent, WM_KEYDOWN, VK_RETURN);
      if (KeyPreviewOf(this)) passOn();
      else PostKey(parent, WM_KEYUP, VK_RETURN);
    }
    return;
  }
  if (c == kEscape && !FDefaultHandling && parent) {
    if (KeyPreviewOf(this)) {
      passOn();
      return;
    }
    // There is no return after these posts: the next test passes the Esc character on as well.
    PostKey(parent, WM_KEYDOWN, VK_ESCAPE);
    PostKey(parent, WM_KEYUP, VK_ESCAPE);
  }
  // Esc never changes the text: with CanUndo its key stroke has just cleared Modified, which its
  // character must not set again.
  if (c == kEscape) {
    passOn();
    return;
  }
  // Ctrl+C, Ctrl+V and Ctrl+X arrive as the characters 3, 22 and 24. They have to get past the
  // type filters, which would drop them in a field such as etFloat.
  if (ctrl && (c == 3 || c == 22 || c == 24)) {
    passOn();
    return;
  }
  // Ctrl+A selected the value on its key stroke already; the edit's own select-all would take the
  // prefix and suffix in.
  if (ctrl && c == 1) return;
  if (FExcelStyleDecimalSeparator && (c == u'.' || c == u',') && (Message.LParam & 0x400000) != 0) c = ds;
  // With a one-character prefix and the caret at 1, only the prefix is left to erase. A selection
  // is let through.
  if (c == kBackspace && !FPrefix.empty() && selStart <= PrefixLength() && selLength == 0) return;
  // The limit counts the integer part alone. Characters typed behind the decimal position pass, as
  // do Backspace, the separator and sign keys, and so does typing over a selection, which replaces
  // text.
  if (FLengthLimit > 0 && IntegerPartEnd(text) > FLengthLimit && selLength == 0 && selStart < DecimalPosition() &&
      c != kBackspace && c != ds && !IsSignKey(c))
    return;
  if (c == kBackspace) {
    // Works out what Backspace should leave: for "123" with the caret at value offset 3, erasing
    // at 2 gives "12". Change is called when the edit ends up empty although this text is not.
    String remainder = text;
    const Integer from = ValueOffset(selStart);
    if (selLength > 0) {
      if (from >= 0 && from < textLength) remainder.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(selLength));
    } else if (from >= 1 && from <= textLength) {
      remainder.erase(static_cast<std::size_t>(from - 1), 1);
    }
    passOnModified();
    if (GetText().empty() && !remainder.empty()) Change();
    return;
  }
  const bool numberType = FEditType == etNumeric || FEditType == etFloat || FEditType == etMoney;
  if ((ctrl && c == kLineFeed) || (c == u'-' && numberType && !FSigned)) return;

  // The separator, sign and decimal rules etFloat and etMoney share; false when C is dropped.
  const auto floatRules = [&](bool DecimalRule) {
    // A second separator is not inserted. With decimals allowed it moves the selection behind the
    // existing one, so typing the separator in "12.50" leads to the decimals. If the selection
    // holds the old separator, typing replaces it and this rule does not apply.
    if (DecimalRule && c == ds && !Contains(SelectedValueText(), ds)) {
      if (Contains(text, ds) || FPrecision == 0) {
        if (FPrecision > 0) SelectAfterDecimal();
        return false;
      }
    }
    if (DecimalRule && c == u',' && Contains(text, u',') && !Contains(SelectedValueText(), u',') && ts != u',')
      return false;
    if ((c == ts || c == ds) && SeparatorTooClose()) return false;
    if (DecimalsFull() && (IsDigit(c) || c == ds) && selLength == 0) {
      const Integer k = ValueOffset(selStart);
      // One past the separator's index, which is the offset of the first decimal. When the
      // decimals are full, a digit overwrites instead of inserting: in "1.25" this is 2, so a
      // digit at offset 2 selects and replaces the "2", while at offset 4, the end, it is dropped.
      const auto dsPos = static_cast<Integer>(text.find(ds)) + 1;
      if (FPrecision >= 1 && k >= dsPos && IsDigit(c) && k < textLength) SetSelLength(1);
      else return false;
    }
    // A separator typed into an empty value becomes a zero followed by the separator, with the
    // caret behind both.
    if (ValueOffset(selStart) <= 0 && text.empty() && c == ds) {
      SetEditText(RawText(u"0" + String(1, ds)));
      SetSelStart(RawOffset(2));
      SetModified(true);
      return false;
    }
    if (c == u'-' && selLength == 0) {
      // The minus toggles the sign instead of being inserted. ToggleSign runs with a precision of
      // 0, and the real precision must be restored afterwards because later input depends on it.
      const SmallInt precision = FPrecision;
      FPrecision = 0;
      ToggleSign();
      FPrecision = precision;
      return false;
    }
    return true;
  };

  switch (FEditType) {
    case etString: case etPassword:
      // Set before the insertion, so change handlers that run during it already find the flag up.
      SetModified(true);
      passOnModified();
      return;
    case etNumeric:
      if (c == u'-') {
        // With the whole value selected the minus starts a new negative number; otherwise it flips
        // the sign of the present one, wherever the caret is.
        if (textLength > 0 && selLength == textLength) {
          SetEditText(RawText(u"-"));
          SetSelStart(RawOffset(1));
          SetModified(true);
        } else {
          ToggleSign();
        }
        return;
      }
      if (IsEditKey(c) || IsDigit(c) || ctrl) passOnModified();
      return;
    case etFloat: {
      // Comma and point pass only in the role of decimal or thousand separator. With a decimal
      // comma and a space for thousands, the point is dropped.
      if (c == u',' && ds != u',' && ts != u',') return;
      if (c == u'.' && ds != u'.' && ts != u'.') return;
      if (!(IsEditKey(c) || c == u',' || c == u'-' || c == u'.' || IsDigit(c))) return;
      if (floatRules(true)) passOnModified();
      return;
    }
    case etUppercase: case etLowerCase:
      c = CaseOf(c, FEditType == etUppercase);
      passOnModified();
      return;
    case etMixedCase:
      passOn();
      // The value is recased as a whole after the new letter is in. Replacing the text can move
      // the caret, so it is put one past the old selection start.
      RewriteEditText(RawText(ProperCaseNames(GetText())));
      SetSelStart(selStart + 1);
      if (TCustomMaskEdit::GetModified()) SetModified(true);
      return;
    case etMoney: {
      if (c == ds && (Contains(text, ds) || FPrecision == 0)) {
        if (FPrecision > 0 && textLength > 0 && selLength == textLength) SetText(u"0,0");
        if (FPrecision > 0) SelectAfterDecimal();
        return;
      }
      if (!(IsEditKey(c) || c == u'-' || IsDigit(c) || c == ds)) return;
      // The decimal rule is switched off here because the test at the top of this case has already
      // dealt with a second or unwanted separator.
      if (!floatRules(false)) return;
      passOnModified();
      const String now = GetText();
      // An empty value, a lone minus or a separator just typed is still an unfinished number, so
      // AutoSeparators waits for the next character.
      if (now.empty() || now == u"-" || c == ds) return;
      AutoSeparators();
      return;
    }
    case etRange:
      if (!(IsEditKey(c) || c == u',' || c == u'-' || c == u';' || IsDigit(c))) return;
      SetModified(true);
      if (IsRangeSeparator(c)) {
        // The raw text is used because selStart counts the prefix too. A separator is refused at
        // the start of the value and directly left or right of another one.
        const String raw = TCustomMaskEdit::GetText();
        const auto at = static_cast<std::size_t>(selStart);
        if (selStart <= PrefixLength() || (at >= 1 && at <= raw.size() && IsRangeSeparator(raw[at - 1])) ||
            (at < raw.size() && IsRangeSeparator(raw[at])))
          return;
      }
      passOnModified();
      return;
    case etHex:
      if (!(IsEditKey(c) || c == u'-' || IsDigit(c) || IsHexLetter(c))) return;
      SetModified(true);
      passOnModified();
      return;
    case etAlphaNumeric:
      if (!(IsEditKey(c) || IsAsciiLetterOrDigit(c))) return;
      SetModified(true);
      passOnModified();
      return;
    case etValidChars:
      // Membership in FValidChars decides alone, so with an empty set no new character gets in.
      if (!(c == kBackspace || (c != 0 && Contains(FValidChars, c)))) return;
      SetModified(true);
      passOnModified();
      return;
  }
}

// ---------------------------------------------------------------------------------------------
// Key strokes

void TNeoCustomDropDown::WMKeyDown(TMessage& Message) {
  if (FDesignTime) return;
  const auto key = static_cast<Word>(Message.WParam);
  if (!FEditorEnabled) {
    if (!GetEnabled()) return;
    // A pick-only edit: the popup keys, then only navigation reaches the edit.
    if (!GetReadOnly()) {
      if (key == VK_RETURN && FReturnIsTab) {
        if (IsWindowVisible(GetHandle())) PostMessage(GetHandle(), WM_KEYDOWN, VK_TAB, 0);
      } else {
        PopupKey(key);
      }
    }
    // Keys outside this list, Delete among them, stop here, so they cannot change the text of a
    // pick-only edit.
    switch (key) {
      case VK_TAB: case VK_RETURN: case VK_ESCAPE: case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME:
      case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN: inherited::Dispatch(Message); break;
      default: break;
    }
    return;
  }
  const bool ctrl = ControlDown(), shift = ShiftDown();
  const auto textLength = static_cast<Integer>(GetText().size());
  // EM_GETSEL packs the start into the low word and the end into the high word, so this holds for
  // positions up to 65535.
  const auto selectionEnd = [this] { return static_cast<Integer>(HIWORD(static_cast<DWORD>(Perform(EM_GETSEL, 0, 0)))); };
  if (ctrl && key == 'A') SelectAll();
  if (ctrl && (key == VK_TAB || key == VK_RETURN)) {
    inherited::Dispatch(Message);
    return;
  }
  Word k = key;
  if (k == VK_RETURN && FReturnIsTab) {
    // The posted Tab goes through the message loop, where focus navigation can take it. The
    // current message is already past that point; its key is rewritten so that nothing below
    // treats it as Enter.
    k = VK_TAB;
    Message.WParam = VK_TAB;
    if (IsWindowVisible(GetHandle())) PostMessage(GetHandle(), WM_KEYDOWN, VK_TAB, 0);
  }
  if (k == VK_RIGHT && !FSuffix.empty() && selectionEnd() >= textLength) return;
  if (k == VK_DELETE && !FSuffix.empty()) {
    if (selectionEnd() >= textLength && GetSelLength() == 0) return;
    SetModified(true);
  }
  // With a prefix of four characters and the selection ending at 4, Left would step into the
  // prefix.
  if (k == VK_LEFT && !FPrefix.empty() && PrefixLength() >= selectionEnd()) return;
  if (k == VK_END && !FSuffix.empty()) {
    if (shift) SetSelLength(textLength - GetSelStart());
    else SetSelStart(textLength);
    return;
  }
  if (k == VK_HOME && !FPrefix.empty()) {
    // The anchor goes to the end of the value and the active end to its start. A prefix of 1 and a
    // value of 5 characters give 6 and 1, selecting the whole value from any caret position.
    if (shift) Perform(EM_SETSEL, static_cast<WPARAM>(PrefixLength() + textLength), PrefixLength());
    else SetSelStart(PrefixLength());
    return;
  }
  if (k == VK_BACK && !FPrefix.empty()) {
    // This withholds only the key stroke. Backspace erases through the character that follows,
    // which WMChar judges on its own.
    if (GetSelStart() <= PrefixLength() + 1) return;
    SetModified(true);
  }
  if (k == VK_DELETE && GetSelStart() >= PrefixLength()) {
    // Deleting the separator joins the decimals to the integer part: "12.34" would become "1234".
    // The result is therefore built first, and the key is dropped if it breaks FLengthLimit.
    String remainder = GetText();
    const Integer from = ValueOffset(GetSelStart());
    const Integer count = GetSelLength() > 0 ? GetSelLength() : 1;
    if (from < static_cast<Integer>(remainder.size())) remainder.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(count));
    if (FLengthLimit > 0 && IntegerPartEnd(remainder) - 1 > FLengthLimit) return;
    SetModified(true);
  }
  inherited::Dispatch(Message);
  if (k == VK_DELETE && FEditType == etMoney) AutoSeparators();
  // Navigation handled by the edit itself may have put the caret inside the prefix; it is moved
  // back to the first character of the value.
  if (!FPrefix.empty() && GetSelStart() < PrefixLength()) SetSelStart(PrefixLength());
  // Takes k rather than key, so an Enter turned into Tab counts as Tab here.
  PopupKey(k);
}

void TNeoCustomDropDown::CMWantSpecialKey(TMessage& Message) {
  TCustomForm* form = GetParentForm(this);
  if (!form) return;
  const bool keyPreview = form->GetKeyPreview();
  const auto key = static_cast<Word>(Message.WParam);
  TWinControl* parent = GetParent();
  // Esc goes to the parent once, for its cancel button or its own handling: the edit claims the
  // key so that the form does not see it a second time as a dialog key, and a handed-on key that
  // comes back here stops.
  bool handedOn = false;
  if (key == VK_ESCAPE && FCanUndo && !keyPreview) {
    SelectAll();
    SetModified(false);
    // Clearing the key hides this Esc from the inherited handling below.
    Message.WParam = 0;
    Message.Result = 0;
    if (parent && FDefaultHandling) {
      handedOn = true;
      // The exchange raises the flag and returns its old value: the first Esc is posted to the
      // parent, while one that arrives with the flag already up posts nothing and is still
      // claimed.
      if (!std::exchange(FEscapeHandedOn, true)) {
        PostKey(parent, WM_KEYDOWN, VK_ESCAPE);
        PostKey(parent, WM_KEYUP, VK_ESCAPE);
      }
    }
  }
  if (key == VK_RETURN && FDefaultHandling && !keyPreview && parent && parent->Focused()) {
    PostKey(parent, WM_KEYDOWN, VK_RETURN);
    PostKey(parent, WM_KEYUP, VK_RETURN);
  }
  inherited::Dispatch(Message);
  // Set after the inherited call so that it has the last word. With the popup open, claiming Esc
  // keeps it from acting as a dialog key, for instance on a cancel button.
  if (key == VK_ESCAPE && (FDroppedDown || handedOn)) Message.Result = 1;
}

// ---------------------------------------------------------------------------------------------
// Clipboard

void TNeoCustomDropDown::WMCut(TMessage& Message) {
  if (!FEditorEnabled || GetReadOnly()) return;
  // The edit control's cut copies through WM_COPY, which arrives in WMCopy; the flag keeps
  // OnClipboardCopy from firing for a cut. WMCopy lowers it, and the reset below covers a cut that
  // was refused or copied nothing.
  FBlockCopy = true;
  bool allow = true;
  if (OnClipboardCut) OnClipboardCut(this, SelectedValueText(), allow);
  if (allow) inherited::Dispatch(Message);
  FBlockCopy = false;
}

void TNeoCustomDropDown::WMCopy(TMessage& Message) {
  bool allow = true;
  if (OnClipboardCopy && !FBlockCopy) OnClipboardCopy(this, SelectedValueText(), allow);
  FBlockCopy = false;
  if (allow) inherited::Dispatch(Message);
}

// Does not use the inherited paste. It builds the complete new value, lets the handler and the
// type rule judge that as a whole, and sets it with SetText, so a paste goes in entirely or not at
// all.
void TNeoCustomDropDown::WMPaste(TMessage&) {
  if (GetReadOnly() || !IsClipboardFormatAvailable(CF_TEXT)) return;
  const String clip = ClipboardText();
  const String text = GetText();
  const Integer selStart = GetSelStart(), selLength = GetSelLength();
  String pasted = text;
  // Clamped because the caret may stand in the prefix or suffix, and replace throws for a position
  // past the end. For "1234" with offset 1, two characters selected and "9" on the clipboard, the
  // result is "194".
  const Integer from = std::clamp<Integer>(ValueOffset(selStart), 0, static_cast<Integer>(text.size()));
  pasted.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(selLength), clip);
  const auto clipLength = static_cast<Integer>(clip.size());
  // Pasting over a selection leaves the pasted text selected; otherwise the caret lands behind it,
  // so a start of 3 and a clip of 4 characters give 7.
  const Integer caretStart = selLength > 0 ? selStart : selStart + clipLength;
  const Integer caretLength = selLength > 0 ? clipLength : 0;
  bool allow = true;
  if (OnClipboardPaste) OnClipboardPaste(this, pasted, allow);
  if (!allow) return;
  // Setting the text from code is not held back by the edit control's typing limit, so the length
  // is checked here. A maximum of 10 with 8 characters, 3 of them selected, and a clip of 6 gives
  // 11 and is dropped.
  if (GetMaxLength() > 0 && clipLength + static_cast<Integer>(text.size()) - selLength > GetMaxLength()) return;
  const Byte kind = NumberTextKind(pasted);
  const bool hasMinus = Contains(pasted, u'-');
  bool accepted = true;
  switch (FEditType) {
    case etString: case etPassword: SetText(pasted); break;
    case etNumeric:
      accepted = kind == 0 && (FSigned || !hasMinus);
      if (accepted) {
        SetText(pasted);
        SetModified(true);
      }
      break;
    case etFloat: case etMoney:
      accepted = (kind == 0 || kind == 1) && !(FPrecision == 0 && Contains(clip, LocaleDecimalSeparator())) &&
                 (FSigned || !hasMinus);
      if (accepted) {
        SetText(pasted);
        // Reads the pasted text as a number and writes it back, so the edit shows the value as
        // SetFloatValue formats it.
        SetFloatValue(GetFloatValue());
        SetModified(true);
      }
      break;
    case etUppercase: SetText(AnsiUpperCase(pasted)); break;
    case etLowerCase: SetText(AnsiLowerCase(pasted)); break;
    case etMixedCase: SetText(ProperCaseNames(pasted)); break;
    case etAlphaNumeric: case etValidChars:
      // The whole resulting value is tested, not just the clip, so an unsuitable character already
      // in the text also refuses the paste.
      accepted = FEditType == etAlphaNumeric ? AllOf(pasted, IsAsciiLetterOrDigit)
                                             : std::all_of(pasted.begin(), pasted.end(),
                                                           [this](Char C) { return Contains(FValidChars, C); });
      if (accepted) {
        SetText(pasted);
        SetModified(true);
      }
      break;
    case etRange: case etHex: accepted = false; break;
  }
  // A refused paste leaves the text and the selection as they were.
  if (!accepted) return;
  // SetFloatValue may have changed the length of the text, so the caret positions computed before
  // may no longer fit; a longer amount is selected whole instead.
  if (FEditType == etMoney && GetText().size() > 3) {
    SelectAll();
  } else {
    SetSelStart(caretStart);
    SetSelLength(caretLength);
  }
  // The range test depends on the order of the enumerators: a type added between etUppercase and
  // etPassword would also be marked modified here.
  if (FEditType == etString || (FEditType >= etUppercase && FEditType <= etPassword)) SetModified(true);
}

// ---------------------------------------------------------------------------------------------
// Focus and mouse selection

void TNeoCustomDropDown::WMSetFocus(TMessage& Message) {
  inherited::Dispatch(Message);
  if (GetComponentState().Contains(csLoading)) return;
  if (!FEditorEnabled) {
    // Comes after the inherited handling because the edit creates its caret while taking the
    // focus, and there is nothing to hide before that.
    HideCaret(GetHandle());
    Invalidate();
    return;
  }
  if (GetAutoSelect()) SelectAll();
  else if (FEditType == etFloat || FEditType == etMoney) SelectBeforeDecimal();
}

void TNeoCustomDropDown::WMKillFocus(TMessage& Message) {
  if (!GetComponentState().Contains(csLoading)) {
    const bool empty = GetText().empty();
    const bool floatType = FEditType == etFloat || FEditType == etMoney;
    if (FPrecision > 0 && floatType && (!empty || !FAllowNumericNullValue)) {
      // Reformatting on exit is not an edit by the user, so both modified flags are saved and put
      // back around it.
      const bool modified = FIsModified, editModified = TCustomMaskEdit::GetModified();
      SetFloatValue(GetFloatValue());
      FIsModified = modified;
      TCustomMaskEdit::SetModified(editModified);
    } else if (empty && !FAllowNumericNullValue) {
      if (FEditType == etNumeric) SetText(IntToStr(GetMinValue()));
      else if (floatType) SetFloatValue(0);
    }
  }
  // Passed on last, so the inherited focus handling meets the final text.
  inherited::Dispatch(Message);
  if ((!FEmptyText.empty() && GetText().empty()) || !FEditorEnabled) Invalidate();
}

void TNeoCustomDropDown::WMLButtonDown(TMessage& Message) {
  if (FEditorEnabled) {
    const auto index = static_cast<Integer>(LOWORD(static_cast<DWORD>(Perform(EM_CHARFROMPOS, 0, Message.LParam))));
    const Integer s = GetSelStart(), l = GetSelLength();
    // A press inside the existing selection is held back, which keeps the selection. WMLButtonUp
    // completes the click.
    if (Focused() && l > 0 && s <= index && index <= s + l) {
      FButtonDown = true;
      return;
    }
  }
  inherited::Dispatch(Message);
  // A pick-only edit treats a press anywhere on it like one on the drop button.
  if (!FEditorEnabled) DropButtonClick();
}

void TNeoCustomDropDown::WMLButtonUp(TMessage& Message) {
  if (!FEditorEnabled || GetReadOnly()) DrawFocusRect();
  if (FButtonDown) {
    // Finishes the press that WMLButtonDown held back: the caret goes to the release point and the
    // selection ends.
    SetSelStart(static_cast<Integer>(LOWORD(static_cast<DWORD>(Perform(EM_CHARFROMPOS, 0, Message.LParam)))));
    SetSelLength(0);
  }
  FButtonDown = false;
  inherited::Dispatch(Message);
  // The press took the mouse for the edit's own selection; when it opened the popup, the focus
  // went there and the selection ended without letting go. The release always lets go: a capture
  // left behind would send every later click to this edit (opening the popup again) and every key
  // to it.
  if (HandleAllocated() && GetCapture() == GetHandle()) ReleaseCapture();
  if (!FEditorEnabled) return;
  const auto textLength = static_cast<Integer>(GetText().size());
  // A click or drag that starts inside the prefix ends with the whole value selected.
  if (!FPrefix.empty() && GetSelStart() < PrefixLength()) {
    SetSelStart(PrefixLength());
    SetSelLength(textLength);
  }
  if (!FSuffix.empty()) {
    if (GetSelStart() > textLength) {
      SetSelStart(textLength);
    } else if (GetSelStart() + GetSelLength() > textLength) {
      SetSelLength(textLength - GetSelStart());
    }
  }
}
