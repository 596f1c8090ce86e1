// libFuzzer target: typing, deleting and pasting in a masked edit (see README.md beside this
// file).
//
// The input, read as UTF-16 code units, is cut at its first U+FFFF into a mask and a script. In
// the script, U+E000 .. U+E00F are commands (see Run) and every other unit is typed. After each
// step a masked edit's EditText has one character per mask position, and EditText set to itself
// stays the same; only Exception descendants may leave a step.
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/rtl/fuzz/FuzzSupport.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Mask.h"
#include "platform/win/Headless.h"

namespace {

TMaskEdit* Edit() {
  static TMaskEdit* edit = [] {
    Headless::Use();
    auto* form = new TForm(Application);
    form->SetBounds(100, 100, 300, 100);
    auto* e = new TMaskEdit(form);
    e->SetParent(form);
    e->SetBounds(10, 10, 200, 22);
    form->Show();
    e->SetFocus();
    return e;
  }();
  return edit;
}

void PutClipboard(const String& Text) {
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, (Text.size() + 1) * sizeof(Char));
  std::memcpy(GlobalLock(mem), Text.c_str(), (Text.size() + 1) * sizeof(Char));
  GlobalUnlock(mem);
  if (!OpenClipboard(nullptr)) {
    GlobalFree(mem);
    return;
  }
  EmptyClipboard();
  if (!SetClipboardData(CF_UNICODETEXT, mem)) GlobalFree(mem);
  CloseClipboard();
}

constexpr Char kCommand = 0xE000;
bool IsCommand(Char C) { return C >= kCommand && C <= kCommand + 15; }

// Runs the command at Script[I] and returns the index after what it used: the next unit for the
// selection commands, the text up to the next command for those that take a text.
std::size_t Run(TMaskEdit* E, const String& Script, std::size_t I) {
  auto text = [&](std::size_t& Next) {
    Next = I + 1;
    while (Next < Script.size() && !IsCommand(Script[Next])) ++Next;
    return Script.substr(I + 1, Next - I - 1);
  };
  auto number = [&] { return I + 1 < Script.size() ? static_cast<Integer>(Script[I + 1] % 64) : 0; };
  std::size_t next = I + 1;
  switch (Script[I] - kCommand) {
    case 0: E->Perform(WM_CHAR, 0x08, 0); break;
    case 1: E->Perform(WM_KEYDOWN, VK_DELETE, 0); break;
    case 2: E->Perform(WM_KEYDOWN, VK_HOME, 0); break;
    case 3: E->Perform(WM_KEYDOWN, VK_END, 0); break;
    case 4: E->Perform(WM_KEYDOWN, VK_LEFT, 0); break;
    case 5: E->Perform(WM_KEYDOWN, VK_RIGHT, 0); break;
    case 6: E->SetSelStart(number()); next = I + 2; break;
    case 7: E->SetSelLength(number()); next = I + 2; break;
    case 8: PutClipboard(text(next)); E->Perform(WM_PASTE, 0, 0); break;
    case 9: E->Perform(WM_CUT, 0, 0); break;
    case 10: E->Perform(WM_CHAR, 0x1A, 0); break;   // Ctrl+Z
    case 11: {
      String s = text(next);
      E->Perform(EM_REPLACESEL, 1, reinterpret_cast<LPARAM>(s.c_str()));
      break;
    }
    case 12: E->SetEditText(text(next)); break;
    case 13: E->SetText(text(next)); break;
    case 14: E->ValidateEdit(); break;
    default: E->SetReadOnly(!E->GetReadOnly()); break;
  }
  return next;
}

void Check(TMaskEdit* E, const TEditMask& Mask) {
  if (!E->IsMasked()) return;
  String edit = E->GetEditText();
  if (static_cast<Integer>(edit.size()) != Mask.Length()) fuzz::Finding("EditText and mask differ in length", edit);
  E->SetEditText(edit);
  if (E->GetEditText() != edit) fuzz::Finding("EditText set to itself changed", edit, E->GetEditText());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  TMaskEdit* e = Edit();
  std::vector<String> fields = fuzz::Fields(fuzz::Utf16(Data, Size), 0xFFFF, 2);
  const String& mask = fields[0];
  const String& script = fields[1];
  e->SetReadOnly(false);
  e->SetEditMask(String());
  e->SetText(String());
  TEditMask parsed(mask);
  try {
    e->SetEditMask(mask);
  } catch (const Exception&) {
    return 0;
  }
  Check(e, parsed);
  for (std::size_t i = 0; i < script.size();) {
    const std::size_t at = i++;
    try {
      if (IsCommand(script[at])) i = Run(e, script, at);
      else e->Perform(WM_CHAR, script[at], 0);
    } catch (const Exception&) {
      // A refusal (ValidateEdit's) ends nothing: the text must still fit the mask.
    }
    Check(e, parsed);
  }
  return 0;
}
