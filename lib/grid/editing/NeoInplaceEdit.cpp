// TNeoInplaceEdit: the grid's default inplace editor, and the per-kind rules for typed and pasted
// text that it applies.
#include "lib/grid/editing/NeoInplaceEdit.h"

#include <algorithm>

#include "lib/grid/core/NeoFlagScopeInternal.h"
#include "lib/gridutil/NeoGridUtilNumbers.h"
#include "lib/gridutil/NeoGridUtilText.h"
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
  for (std::size_t i = 0; i < Text.size(); ++i) {
    const Char c = Text[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= Text.size() || Text[i + 1] < 0xDC00 || Text[i + 1] > 0xDFFF) return true;
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return true;
    }
  }
  return false;
}

Char CaseOf(Char C, bool Upper) {
  const String one(1, C);
  const String mapped = Upper ? AnsiUpperCase(one) : AnsiLowerCase(one);
  return mapped.size() == 1 ? mapped[0] : C;
}

bool ValidCharOf(Char C, const TNeoStringGrid& Grid) {
  const String& chars = Grid.GetValidChars();
  return chars.empty() ? Grid.IsValidSetChar(C) : Contains(chars, C);
}

// The integer kinds: control keys and digits pass; "-" only where the kind allows it.
TCharVerdict FilterInteger(Char Key, const TTypedText& Typed, bool Negative) {
  if (Typed.Ctrl || IsEditControlKey(Key) || IsDigit(Key)) return cvPass;
  if (Key == u'-' && Negative && Typed.SelStart == 0 && !Contains(Typed.Text, u'-')) return cvPass;
  return cvBeep;
}

TCharVerdict FilterFloat(Char Key, const TTypedText& Typed, bool Negative) {
  if (Typed.Ctrl) return cvPass;
  if (!IsNumericEditKey(Key) || (Key == u'-' && !Negative)) return cvDrop;
  const Integer length = static_cast<Integer>(Typed.Text.size());
  const Integer from = std::min(std::max<Integer>(Typed.SelStart, 0), length);
  const StringView selected = Typed.Text.substr(static_cast<std::size_t>(from),
                                                static_cast<std::size_t>(std::min(Typed.SelLength, length - from)));
  const Char decimal = FormatSettings.DecimalSeparator, thousand = FormatSettings.ThousandSeparator;
  if (Key == thousand) return cvDrop;
  if (Key == decimal) return Contains(Typed.Text, decimal) && !Contains(selected, decimal) ? cvDrop : cvPass;
  if (Key == u'-') {
    if (Typed.SelStart > 0 && !Contains(selected, u'-')) return cvBeep;
    if (Typed.SelStart == 0 && Contains(Typed.Text, u'-') && !Contains(selected, u'-')) return cvBeep;
  }
  return cvPass;
}

}  // namespace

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
      if (Typed.Ctrl && (Key == 3 || Key == 22 || Key == 24)) return cvPass;
      if (Key == 8 || Key == 10 || Key == 13 || ValidCharOf(Key, Grid)) return cvPass;
      return cvBeep;
    default: return cvPass;
  }
}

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
// The editor
// ---------------------------------------------------------------------------------------------
TInplaceEdit* TNeoStringGrid::CreateEditor() { return new TNeoInplaceEdit(this); }

TNeoInplaceEdit::TNeoInplaceEdit(TComponent* AOwner) : TInplaceEdit(AOwner) {}

TNeoStringGrid* TNeoInplaceEdit::NeoGrid() const { return dynamic_cast<TNeoStringGrid*>(GetGrid()); }

void TNeoInplaceEdit::Dispatch(TMessage& Message) {
  TNeoStringGrid* grid = NeoGrid();
  if (grid) {
    switch (Message.Msg) {
      case WM_CHAR: WMChar(Message); return;
      case WM_PASTE: WMPaste(Message); return;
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
      case WM_SYSKEYDOWN:
        if (Message.WParam == VK_BACK) FAltBack = true;
        break;
      case WM_SYSKEYUP:
        if (Message.WParam == VK_BACK) FAltBack = false;
        break;
      default: break;
    }
  }
  inherited::Dispatch(Message);
}

void TNeoInplaceEdit::PassChar(TMessage& Message, Char Key) {
  Message.WParam = Key;
  inherited::Dispatch(Message);
}

void TNeoInplaceEdit::WMChar(TMessage& Message) {
  TNeoStringGrid* grid = NeoGrid();
  auto key = static_cast<Char>(Message.WParam);
  // The numeric keypad's decimal key carries scan code $53, whose bit $40 is bit 22 of the key data.
  if (key == u'.' && grid->GetExcelStyleDecimalSeparator() && (Message.LParam & (LPARAM{1} << 22)) != 0)
    key = FormatSettings.DecimalSeparator;
  const bool multiLine = grid->GetWordWrap() || grid->GetMultilineCells();
  if (key == 1 || (key == 10 && !(grid->GetNavigation()->GetAllowCtrlEnter() && multiLine))) return;
  const String text = GetText();
  const Integer limit = grid->GetMaxEditLength();
  if (limit > 0 && static_cast<Integer>(text.size()) >= limit && GetSelLength() == 0 && key != 8 && key != 27 &&
      key != 13)
    return;
  const TEditorType kind = grid->GetEditControl();
  const bool lineKinds = kind == edNormal || kind == edCapital || kind == edMixedCase || kind == edLowerCase ||
                         kind == edUpperCase || kind == edValidChars;
  if (key == 13 && lineKinds && grid->GetNavigation()->GetLineFeedOnEnter()) {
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
  if (kind == edMixedCase && key >= 32) {
    SetText(ProperCaseNames(GetText()));
    SetSelStart(caret + 1);
  }
}

bool TNeoInplaceEdit::ClipboardAllowed(UINT Msg) {
  TNeoStringGrid* grid = NeoGrid();
  bool allow = true;
  const String selected = GetSelText();
  if (Msg == WM_COPY && grid->OnClipboardCopy) grid->OnClipboardCopy(this, selected, allow);
  if (Msg == WM_CUT && grid->OnClipboardCut) grid->OnClipboardCut(this, selected, allow);
  return allow;
}

void TNeoInplaceEdit::WMPaste(TMessage& Message) {
  (void)Message;
  TNeoStringGrid* grid = NeoGrid();
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT) && !IsClipboardFormatAvailable(CF_TEXT)) return;
  String value = ClipboardText();
  bool allow = true;
  if (grid->OnClipboardPaste) grid->OnClipboardPaste(this, value, allow);
  if (!allow) return;
  // One trailing line break is the copy's end of line, not part of the value.
  if (value.size() >= 2 && value.compare(value.size() - 2, 2, u"\r\n") == 0) value.resize(value.size() - 2);
  const Integer limit = grid->GetMaxEditLength();
  const String text = GetText();
  const auto start = static_cast<std::size_t>(std::min<Integer>(GetSelStart(), static_cast<Integer>(text.size())));
  const auto length = std::min(static_cast<std::size_t>(GetSelLength()), text.size() - start);
  String result = text.substr(0, start) + value + text.substr(start + length);
  if ((limit > 0 && static_cast<Integer>(result.size()) > limit) ||
      !neoedit::AcceptPastedText(grid->GetEditControl(), result, *grid)) {
    MessageBeep(0);
    return;
  }
  SetText(result);
  if (length > 0) {
    SetSelStart(static_cast<Integer>(start));
    SetSelLength(static_cast<Integer>(value.size()));
  } else {
    SetSelStart(static_cast<Integer>(start + value.size()));
  }
  grid->SetCurrentCellText(result);
}

void TNeoInplaceEdit::KeyDown(Word& Key, TShiftState Shift) {
  TNeoStringGrid* grid = NeoGrid();
  if (grid && SpecialKeyDown(Key, Shift)) return;
  TInplaceEdit::KeyDown(Key, Shift);
}

bool TNeoInplaceEdit::SpecialKeyDown(Word& Key, TShiftState Shift) {
  TNeoStringGrid* grid = NeoGrid();
  const bool ctrl = Shift.Contains(ssCtrl);
  if (Key == VK_ESCAPE) {
    // The text the cell had when the edit began, written back as the edit ends.
    SetText(grid->GetCellCache());
    TInplaceEdit::KeyDown(Key, Shift);
    grid->HideInplaceEdit();
    Key = 0;
    return true;
  }
  if (Key == u'A' && ctrl && GetKeyState(VK_RMENU) >= 0) {
    SelectAll();
    Key = 0;
    return true;
  }
  if (Key == VK_RETURN && ctrl &&
      !(grid->GetNavigation()->GetAllowCtrlEnter() && (grid->GetWordWrap() || grid->GetMultilineCells()))) {
    if (grid->OnKeyDown) {
      Word k = VK_RETURN;
      grid->OnKeyDown(grid, k, TShiftState{ssCtrl});
    }
    Key = 0;
    return true;
  }
  return false;
}
