#pragma once
// TNeoInplaceEdit: the grid's default inplace editor for the text kinds. The platform grid's
// editor with the grid's additions: characters filtered per editor kind, pasted text accepted
// per kind, the clipboard events, Esc bringing back the text the cell had when the edit began,
// Ctrl+A and Ctrl+Enter, and Alt+Backspace held while the focus leaves keeping the edit open.
//
// The character and paste rules are plain functions of the kind, the text and the selection
// (below), so that the editor, its tests and any other editor of the grid share one table.
#include "lib/grid/core/NeoStringGrid.h"
#include "platform/ui/Grids.h"

namespace neoedit {

// What becomes of a typed character.
enum TCharVerdict { cvPass, cvDrop, cvBeep };

// The text being typed into and what the editor knows of it.
struct TTypedText {
  StringView Text;
  Integer SelStart = 0;
  Integer SelLength = 0;
  bool Ctrl = false;
};

// The kind's filter for the character Key typed into Typed; a case kind changes Key. ValidChars
// and ValidCharSet serve edValidChars (the set while ValidChars is empty). The locale's decimal
// and thousand separators come from FormatSettings.
TCharVerdict FilterTypedChar(TEditorType Kind, Char& Key, const TTypedText& Typed, const TNeoStringGrid& Grid);

// The kind's rule for the text a paste leaves in the editor: False refuses it (as does a lone
// surrogate); the case kinds change it.
bool AcceptPastedText(TEditorType Kind, String& Text, const TNeoStringGrid& Grid);

}  // namespace neoedit

class TNeoInplaceEdit : public TInplaceEdit {
  ZELK_CLASS(TNeoInplaceEdit, TInplaceEdit)
public:
  explicit TNeoInplaceEdit(TComponent* AOwner);
  void Dispatch(TMessage& Message) override;
  // Alt+Backspace is held: losing the focus does not end the edit.
  bool GetAltBack() const { return FAltBack; }

protected:
  void KeyDown(Word& Key, TShiftState Shift) override;

private:
  TNeoStringGrid* NeoGrid() const;
  void WMChar(TMessage& Message);
  void WMPaste(TMessage& Message);
  // The clipboard event of a copy or cut; False when the handler refuses it.
  bool ClipboardAllowed(UINT Msg);
  // Esc, Ctrl+A and Ctrl+Enter; True when the key was taken here.
  bool SpecialKeyDown(Word& Key, TShiftState Shift);
  // The text through the edit's own WM_CHAR, as if typed.
  void PassChar(TMessage& Message, Char Key);

  bool FAltBack = false;
  bool FInCut = false;
};
