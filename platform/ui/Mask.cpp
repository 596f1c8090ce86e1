// The edit mask and the masked edit. The masked edit keeps its EditText as the edit's own text
// and works in overwrite mode: every edit replaces characters in place, so positions never move.
#include "platform/ui/Mask.h"

#include <algorithm>
#include <cstring>

#include "platform/rtl/UnicodeCase.h"
#include "platform/win/WinBase.h"

namespace {

bool IsDigitChar(Char C) { return C >= u'0' && C <= u'9'; }

// Outside ASCII, a character counts as a letter when its upper and lower case forms differ. The
// return line also lets in 0xDF and everything from 0x3040 up, where a script may have no case.
// Surrogates are refused, so a character that needs two code units cannot fill a letter position.
bool IsLetterChar(Char C) {
  if ((C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z')) return true;
  if (C < 0xC0 || C == 0xD7 || C == 0xF7 || (C >= 0xD800 && C <= 0xDFFF)) return false;
  return UnicodeToUpper(C) != UnicodeToLower(C) || C == 0xDF || C >= 0x3040;
}

const Char* const kMaskErrorText = u"Invalid input value.  Use escape key to abandon changes";

// A character the single-line edit keeps in its text: a line break would end the text there and a
// NUL would end the window text, so a mask shows a space for any control character.
Char Shown(Char C) { return C < 0x20 ? u' ' : C; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// TEditMask

TEditMask::TEditMask(const String& Mask) {
  // The mask field ends at the first ';' not escaped; the save and blank fields follow.
  std::size_t end = 0;
  while (end < Mask.size() && Mask[end] != u';') end += Mask[end] == u'\\' ? 2 : 1;
  // A lone backslash at the end of the mask carries `end` one past the size, so the test is `<`
  // and not `!=`. With "00/00;0;*", end is 5, second 6 and third 7: the literals are left out of
  // Text and the blank is '*'.
  if (end < Mask.size()) {
    std::size_t second = end + 1;
    std::size_t third = Mask.find(u';', second);
    String save = Mask.substr(second, third == String::npos ? String::npos : third - second);
    // An empty second field keeps the default, and any first character other than '0' keeps the
    // literals.
    if (!save.empty()) FSaveLiterals = save[0] != u'0';
    if (third != String::npos && third + 1 < Mask.size()) FBlank = Shown(Mask[third + 1]);
  }
  TCase casing = mcNone;
  // Each pass adds at most one item, and the items' indexes are the positions in EditText. The
  // switches !, > and < use `continue`, which skips the push_back, so they take up no position.
  for (std::size_t i = 0; i < end && i < Mask.size(); ++i) {
    Char c = Mask[i];
    TItem item;
    // The case is copied before the switch runs, so a later > or < leaves the items already added
    // as they are.
    item.Case = casing;
    switch (c) {
      case u'!': FLeadingBlanks = true; continue;
      case u'>': casing = mcUpper; continue;
      case u'<':
        if (i + 1 < end && Mask[i + 1] == u'>') {
          casing = mcNone;
          ++i;
        } else {
          casing = mcLower;
        }
        continue;
      case u'\\':
        // A backslash with nothing after it adds no item.
        if (++i >= Mask.size()) continue;
        item.Literal = Mask[i];
        break;
      case u'L': case u'l': item.Kind = mkLetter; break;
      case u'A': case u'a': item.Kind = mkAlnum; break;
      case u'C': case u'c': item.Kind = mkAny; break;
      case u'0': case u'9': item.Kind = mkDigit; break;
      case u'#': item.Kind = mkDigitOrSign; break;
      case u':': item.Literal = FormatSettings.TimeSeparator; break;
      case u'/': item.Literal = FormatSettings.DateSeparator; break;
      case u'_': item.Literal = u' '; break;
      default: item.Literal = c; break;
    }
    // `c` is still the mask character itself here, so upper case letters and 0 make a position
    // required, while 9 and # leave it optional. An escaped character never gets this far: its
    // Kind has stayed mkLiteral.
    if (item.Kind != mkLiteral) item.Required = c == u'L' || c == u'A' || c == u'C' || c == u'0';
    else item.Literal = Shown(item.Literal);
    FItems.push_back(item);
  }
}

bool TEditMask::IsLiteral(Integer Pos) const {
  // Positions outside the mask give false, which ends the loops that walk over literals in either
  // direction. False therefore does not prove that Pos is an input position.
  return Pos >= 0 && Pos < Length() && FItems[static_cast<std::size_t>(Pos)].Kind == mkLiteral;
}

bool TEditMask::IsRequired(Integer Pos) const {
  return Pos >= 0 && Pos < Length() && FItems[static_cast<std::size_t>(Pos)].Required;
}

// C is both input and result: it is changed only when the character fits, so after a refusal the
// caller still has what was typed. Control characters are refused even where the mask takes any
// character.
bool TEditMask::Accepts(Integer Pos, Char& C) const {
  if (Pos < 0 || Pos >= Length() || C < 0x20) return false;
  const TItem& item = FItems[static_cast<std::size_t>(Pos)];
  bool fits = false;
  switch (item.Kind) {
    case mkLiteral: return false;
    case mkLetter: fits = IsLetterChar(C); break;
    case mkAlnum: fits = IsLetterChar(C) || IsDigitChar(C); break;
    case mkAny: fits = true; break;
    case mkDigit: fits = IsDigitChar(C); break;
    case mkDigitOrSign: fits = IsDigitChar(C) || C == u'+' || C == u'-'; break;
  }
  if (!fits) return false;
  if (item.Case == mcUpper) C = static_cast<Char>(UnicodeToUpper(C));
  else if (item.Case == mcLower) C = static_cast<Char>(UnicodeToLower(C));
  return true;
}

// With the mask "00/00", NextInput(2) gives 3 and NextInput(5) gives 5. A negative Pos starts the
// search at 0.
Integer TEditMask::NextInput(Integer Pos) const {
  Pos = std::max(0, Pos);
  while (Pos < Length() && IsLiteral(Pos)) ++Pos;
  return std::min(Pos, Length());
}

// With the mask "00/00", PrevInput(3) steps over the separator and gives 1, and PrevInput(0) gives
// -1.
Integer TEditMask::PrevInput(Integer Pos) const {
  Pos = std::min(Pos, Length()) - 1;
  while (Pos >= 0 && IsLiteral(Pos)) --Pos;
  return Pos;
}

String TEditMask::BlankText() const {
  String s;
  s.reserve(FItems.size());
  for (const TItem& item : FItems) s += item.Kind == mkLiteral ? item.Literal : FBlank;
  return s;
}

// Building on BlankText makes the result exactly Length() characters long, whatever the input's
// length. Characters at literal positions are ignored, not checked: under "00/00", "12-34" becomes
// "12/34" and "1" becomes "1_/__".
String TEditMask::Normalize(const String& AEditText) const {
  String s = BlankText();
  for (Integer i = 0; i < Length() && static_cast<std::size_t>(i) < AEditText.size(); ++i) {
    Char c = AEditText[static_cast<std::size_t>(i)];
    // The blank is tested before Accepts, which could otherwise change its case and make an empty
    // position look filled. `c` is a copy, so the cased form is what gets stored.
    if (!IsLiteral(i) && c != FBlank && Accepts(i, c)) s[static_cast<std::size_t>(i)] = c;
  }
  return s;
}

// Under "00/00", "1_/2_" gives "1 /2" with literals saved and "1 2" without. Inner blanks stay as
// spaces, because FromText finds each character's position by counting.
String TEditMask::ToText(const String& AEditText) const {
  String edit = Normalize(AEditText);
  String s;
  for (Integer i = 0; i < Length(); ++i) {
    Char c = edit[static_cast<std::size_t>(i)];
    if (IsLiteral(i)) {
      if (FSaveLiterals) s += c;
    } else {
      s += c == FBlank ? u' ' : c;
    }
  }
  // When everything is a space, the search gives npos and std::min turns that into the whole
  // length.
  if (FLeadingBlanks) s.erase(0, std::min(s.find_first_not_of(u' '), s.size()));
  else s.erase(s.find_last_not_of(u' ') + 1);
  // For a text of spaces only, npos + 1 wraps to 0 and the whole string is erased.
  return s;
}

// With "00/00" and literals left out, "123" is padded to "123 " and gives "12/3_". If the mask has
// "!", the padding goes in front and the result is "_1/23".
String TEditMask::FromText(const String& AText) const {
  // Text holds one character per mask position (literals saved) or per input position; what
  // trimming took away is put back on the side the blanks were taken from.
  Integer slots = 0;
  for (Integer i = 0; i < Length(); ++i)
    if (FSaveLiterals || !IsLiteral(i)) ++slots;
  // Cutting the text to `slots` first keeps the subtraction for the padding from going below zero.
  String text = AText.substr(0, static_cast<std::size_t>(slots));
  String padding(static_cast<std::size_t>(slots) - text.size(), u' ');
  text = FLeadingBlanks ? padding + text : text + padding;
  String edit = BlankText();
  std::size_t k = 0;
  for (Integer i = 0; i < Length(); ++i) {
    if (IsLiteral(i)) {
      // A saved literal uses up one character of the text without being compared; the mask's own
      // literal is what appears.
      if (FSaveLiterals) ++k;
      continue;
    }
    Char c = text[k++];
    // A space always reads as a position not filled in, the reverse of what ToText writes.
    if (c != u' ' && Accepts(i, c)) edit[static_cast<std::size_t>(i)] = c;
  }
  return edit;
}

// Normalize runs first, so a character that does not fit its position counts as missing too, as
// does a typed character equal to the blank.
Integer TEditMask::FirstMissing(const String& AEditText) const {
  String edit = Normalize(AEditText);
  for (Integer i = 0; i < Length(); ++i)
    if (IsRequired(i) && edit[static_cast<std::size_t>(i)] == FBlank) return i;
  return -1;
}

// ---------------------------------------------------------------------------------------------
// TCustomMaskEdit

TCustomMaskEdit::TCustomMaskEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}

void TCustomMaskEdit::SetEditMask(const String& Value) {
  // The text must be read while the old mask is still in place, since GetText translates through
  // FMask. Going from "00/00" to "00-00", "12/34" is read here and becomes "12-34" in the SetText
  // at the end.
  String text = GetText();
  FEditMask = Value;
  bool wasMasked = IsMasked();
  FMask = TEditMask(Value);
  if (IsMasked()) {
    // The limit is saved only on the step from no mask to a mask. Between two masks FMaxLength
    // holds the old mask's length, which must not replace the saved one.
    if (!wasMasked) FUnmaskedMaxLength = FMaxLength;
    FMaxLength = FMask.Length();
  } else if (wasMasked) {
    FMaxLength = FUnmaskedMaxLength;
  }
  SetText(text);
}

String TCustomMaskEdit::GetEditText() { return TCustomEdit::GetText(); }

void TCustomMaskEdit::SetEditText(const String& Value) {
  TCustomEdit::SetText(IsMasked() ? FMask.Normalize(Value) : Value);
}

String TCustomMaskEdit::GetText() {
  return IsMasked() ? FMask.ToText(TCustomEdit::GetText()) : TCustomEdit::GetText();
}

void TCustomMaskEdit::SetText(const String& Value) {
  TCustomEdit::SetText(IsMasked() ? FMask.FromText(Value) : Value);
}

void TCustomMaskEdit::ValidateEdit() {
  // Text not marked as modified passes unchecked, even with required positions blank.
  if (!IsMasked() || !GetModified()) return;
  Integer missing = FMask.FirstMissing(FText);
  if (missing < 0) return;
  SetSelection(missing, missing);
  throw EDBEditError(kMaskErrorText);
}

void TCustomMaskEdit::Dispatch(TMessage& Message) {
  if (Message.Msg == CM_EXIT && IsMasked()) {
    // An edit that does not satisfy its mask keeps the focus.
    try {
      // Validation comes before the inherited handling, so an exception keeps CM_EXIT from getting
      // there.
      ValidateEdit();
    } catch (...) {
      // The focus is set before the selection, so that the caret position chosen next is the one
      // that lasts.
      if (CanFocus()) SetFocus();
      // Back in the edit, the caret waits at what is missing.
      if (Integer missing = FMask.FirstMissing(FText); missing >= 0) SetSelection(missing, missing);
      throw;
    }
  }
  inherited::Dispatch(Message);
}

Integer TCustomMaskEdit::MaskedLength() const { return std::min(FMask.Length(), static_cast<Integer>(FText.size())); }

Char TCustomMaskEdit::MaskedChar(Integer Pos) const {
  return Pos >= 0 && Pos < MaskedLength() ? FText[static_cast<std::size_t>(Pos)] : Char(0);
}

String TCustomMaskEdit::BlankedRange(Integer From, Integer To) const {
  // From is clamped first because the next clamp uses it as the lower bound, which must not exceed
  // the upper one. A range beyond the text gives an empty string.
  From = std::clamp(From, 0, MaskedLength());
  To = std::clamp(To, From, MaskedLength());
  String part = FText.substr(static_cast<std::size_t>(From), static_cast<std::size_t>(To - From));
  for (Integer i = From; i < To; ++i)
    if (!FMask.IsLiteral(i)) part[static_cast<std::size_t>(i - From)] = FMask.Blank();
  return part;
}

// Part must cover exactly the positions it replaces. FAnchor and FCaret select that range for
// UserReplace, and an unchanged Part skips it, so only the caret moves.
void TCustomMaskEdit::MaskReplace(Integer From, const String& Part, Integer Caret) {
  FAnchor = From;
  FCaret = From + static_cast<Integer>(Part.size());
  if (Part != FText.substr(static_cast<std::size_t>(From), Part.size())) UserReplace(Part);
  SetSelection(Caret, Caret);
}

void TCustomMaskEdit::MaskChar(Char Key) {
  if (FReadOnly) {
    MessageBeep(MB_OK);
    return;
  }
  Integer s = GetSelStart(), e = s + GetSelLength();
  Integer pos = s;
  // Typing a literal where it stands steps over it.
  if (FMask.IsLiteral(pos) && MaskedChar(pos) == Key && e == s) {
    SetSelection(pos + 1, pos + 1);
    return;
  }
  // At a literal the character goes to the next input position. In "12/__" with the caret at 2,
  // typing 3 gives pos 3 and part "/3", and the caret ends at 4.
  pos = FMask.NextInput(pos);
  Char c = Key;
  if (pos >= MaskedLength() || !FMask.Accepts(pos, c)) {
    // The literals the caret has just stepped over may be typed as well.
    for (Integer i = s - 1; e == s && FMask.IsLiteral(i); --i)
      if (MaskedChar(i) == Key) return;
    // Typing "12/" shows why the loop above returns quietly: after the 2 the caret has already
    // jumped past the separator, so the typed one is ignored without a beep.
    MessageBeep(MB_OK);
    return;
  }
  // A selection may cover literals only and end before `pos`, so the range is stretched to take in
  // the position being filled.
  Integer to = std::max(e, pos + 1);
  String part = BlankedRange(s, to);
  part[static_cast<std::size_t>(pos - s)] = c;
  MaskReplace(s, part, FMask.NextInput(pos + 1));
}

void TCustomMaskEdit::MaskBackspace() {
  Integer s = GetSelStart(), e = s + GetSelLength();
  if (e > s) {
    MaskReplace(s, BlankedRange(s, e), s);
    return;
  }
  // Backspace skips literals to the left: in "12/__" with the caret at 3 it blanks position 1 and
  // puts the caret there.
  Integer pos = FMask.PrevInput(std::min(s, MaskedLength()));
  if (pos < 0) {
    SetSelection(0, 0);
    return;
  }
  MaskReplace(pos, BlankedRange(pos, pos + 1), pos);
}

void TCustomMaskEdit::MaskDelete() {
  Integer s = GetSelStart(), e = s + GetSelLength();
  if (e == s) {
    // Only the next input position is blanked and the caret stays on it; characters further right
    // do not move left.
    Integer pos = FMask.NextInput(s);
    if (pos >= MaskedLength()) return;
    MaskReplace(pos, BlankedRange(pos, pos + 1), pos);
    return;
  }
  MaskReplace(s, BlankedRange(s, e), s);
}

void TCustomMaskEdit::MaskPaste(const String& Text) {
  if (Text.empty()) return;
  if (FReadOnly) {
    MessageBeep(MB_OK);
    return;
  }
  const Integer length = MaskedLength();
  Integer s = std::min(GetSelStart(), length), e = std::min(s + GetSelLength(), length);
  // The paste is worked out on a copy, so the edit changes through a single MaskReplace.
  String work = FText;
  for (Integer i = s; i < e; ++i)
    if (!FMask.IsLiteral(i)) work[static_cast<std::size_t>(i)] = FMask.Blank();
  Integer pos = s;
  bool refused = false;
  for (Char c : Text) {
    if (pos >= length) break;
    if (FMask.IsLiteral(pos)) {
      // A literal in the pasted text is matched when it agrees with the mask; otherwise the
      // character is tried at the next input position. Both "12/34" and "1234" fill "00/00" alike.
      if (work[static_cast<std::size_t>(pos)] == c) {
        ++pos;
        continue;
      }
      pos = FMask.NextInput(pos);
      if (pos >= length) break;
    }
    if (FMask.Accepts(pos, c)) {
      work[static_cast<std::size_t>(pos++)] = c;
    } else {
      // A refused character is dropped and `pos` stays, so the next one is tried in the same
      // place. Pasting "1a2/3" into an empty "00/00" gives "12/3_" and one beep.
      refused = true;
    }
  }
  if (refused) MessageBeep(MB_OK);
  // The range reaches at least the end of the selection, so selected positions the paste did not
  // fill are written back blank.
  Integer to = std::max(e, pos);
  MaskReplace(s, work.substr(static_cast<std::size_t>(s), static_cast<std::size_t>(to - s)), pos);
}

String TCustomMaskEdit::ClipboardText() {
  String text;
  if (!OpenClipboard(FHandle)) return text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (auto* p = static_cast<const Char*>(GlobalLock(data))) {
      // The search for the NUL is bounded by the size of the memory block, as the data might not
      // hold one.
      std::size_t max = GlobalSize(data) / sizeof(Char);
      text.assign(p, std::find(p, p + max, Char(0)));
    }
    GlobalUnlock(data);
  }
  CloseClipboard();
  return text;
}

void TCustomMaskEdit::DefaultHandler(TMessage& Message) {
  if (!IsMasked()) {
    inherited::DefaultHandler(Message);
    return;
  }
  // Declared outside the switch because WM_SETTEXT points LParam into it, and the inherited
  // handler below still reads it.
  String edit;
  switch (Message.Msg) {
    case WM_SETTEXT: {
      // The window text is the EditText: whatever arrives is fitted into the mask.
      auto* s = reinterpret_cast<const Char*>(Message.LParam);
      edit = FMask.Normalize(s ? String(s) : String());
      Message.LParam = reinterpret_cast<LPARAM>(edit.c_str());
      break;
    }
    case WM_CHAR: {
      auto key = static_cast<Char>(Message.WParam);
      switch (key) {
        case 0x08: MaskBackspace(); return;
        case 0x16: Perform(WM_PASTE, 0, 0); return;
        case 0x18: Perform(WM_CUT, 0, 0); return;
        case 0x7F: MaskBackspace(); return;
        default:
          if (key >= 0x20) {
            MaskChar(key);
            return;
          }
      }
      break;
    }
    case WM_KEYDOWN:
      // Delete with Shift held is left to the inherited handler.
      if (Message.WParam == VK_DELETE && GetKeyState(VK_SHIFT) >= 0) {
        if (FReadOnly) MessageBeep(MB_OK);
        else MaskDelete();
        return;
      }
      break;
    case WM_CUT:
      if (FPasswordChar || GetSelLength() == 0) return;
      // The selection is cleared only if the copy reports success, so a failed copy loses no text.
      if (Perform(WM_COPY, 0, 0)) Perform(WM_CLEAR, 0, 0);
      return;
    case WM_CLEAR:
      if (FReadOnly) {
        MessageBeep(MB_OK);
        return;
      }
      // Without a selection MaskDelete would blank the next input position, which WM_CLEAR must
      // not do.
      if (GetSelLength() > 0) MaskDelete();
      return;
    case WM_PASTE: MaskPaste(ClipboardText()); return;
    default: break;
  }
  const String before = FText;
  inherited::DefaultHandler(Message);
  // The plain edit's handling (a selection replaced by EM_REPLACESEL, a case conversion) may leave
  // a text that does not fit the mask, even one of another length: it is fitted position by
  // position, as the masked edits index it by mask position.
  if (FText != before) {
    String fitted = FMask.Normalize(FText);
    if (fitted != FText) SetContent(fitted);
  }
}
