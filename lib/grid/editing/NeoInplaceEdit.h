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
  // The grid's length limit, taken as the window is made and as the focus arrives.
  SmallInt GetLengthLimit() const { return FLengthLimit; }
  // VAlign and WordWrap make the window again with their styles.
  bool GetVAlign() const { return FValign; }
  void SetVAlign(bool Value);
  bool GetWordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  // The cell being edited: display column, real column and row.
  Integer GetColE() const { return FColE; }
  Integer GetColR() const { return FColR; }
  Integer GetRowE() const { return FRowE; }
  // Completion from the grid's LookupItems: the typed part kept, the completed part selected.
  void DoChange();
  // Places the window over the current cell and the formatting rectangle inside it.
  void UpdateEditRect();

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void UpdateContents() override;
  void BoundsChanged() override;
  void Change() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;

private:
  TNeoStringGrid* NeoGrid() const;
  // The cell's colour, font and alignment (the look UpdateContents and "GridEditProp" apply).
  void ApplyCellLook();
  void WMKeyDown(TMessage& Message);
  // The steps of WM_KEYDOWN after Esc, Ctrl+A and Ctrl+Enter; False when the key ends there.
  bool NavigationKeyDown(TMessage& Message, Word Key, TShiftState Shift, bool& Moved);
  void WMKeyUp(TMessage& Message);
  void WMChar(TMessage& Message);
  void WMPaste(TMessage& Message);
  void WMSetFocus(TMessage& Message);
  void WMKillFocus(TMessage& Message);
  // The clipboard event of a copy or cut; False when the handler refuses it.
  bool ClipboardAllowed(UINT Msg);
  // Esc, Ctrl+A and Ctrl+Enter; True when the key was taken here.
  bool SpecialKeyDown(TMessage& Message, Word Key, TShiftState Shift);
  // The text through the edit's own WM_CHAR, as if typed.
  void PassChar(TMessage& Message, Char Key);
  // Writes Text to the current cell (as the validation in progress) and validates it.
  bool StoreAndValidate(const String& Text);
  // A refused value: the validated text stays in the editor, selected or with the caret at its
  // end, and the grid's snapshot of the old text comes back.
  void KeepRefused(const String& Old);
  // Left or Right past the edge of the text: the edit ends and the next cell takes the caret.
  // False when the value was refused (the text before the key comes back) or a control cell took
  // the caret.
  bool WalkOutOfCell(bool Forward);
  // The row grows for one more line as Ctrl+Enter or Shift+Enter types it.
  void GrowRowForNewLine();
  // The current row fitted to its text while typing.
  void SizeRowWhileTyping(bool ToLines, Integer Lines);
  Integer LineOfCaret();
  bool CaretOnFirstLine();
  bool CaretOnLastLine();

  Integer FSelKeyDown = 0;
  Integer FOldSelStart = 0;
  Integer FOldSelLength = 0;
  Integer FKeyDownKey = 0;
  SmallInt FLengthLimit = 0;
  bool FValign = false;
  bool FWordWrap = false;
  bool GotKey = false;
  bool FGotFocus = false;
  bool Workmode = true;
  Integer FColE = 0;
  Integer FRowE = 0;
  Integer FColR = 0;
  bool FAltBack = false;
  bool FArrDown = false;
  bool FEditProp = false;
  bool FInCut = false;
  bool FInKillFocus = false;
  bool FLineBreakTyped = false;   // Ctrl+Enter with LineFeedOnEnter typed its line break at key-down
  String FTextKeyDown;
};
