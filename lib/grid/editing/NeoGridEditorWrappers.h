#pragma once
// The grid's typed editors of the check box, spin and push-button kinds, and the editor protocol
// that every typed editor of the grid follows: which keys the editor keeps and which it hands back
// to the grid, how its value is validated and written into the cell before the grid moves on, how
// the cell's text from before the edit comes back on Esc, and which grid events it relays.
//
// The grid owns each editor (one object per kind, made by the grid) and shows, fills and hides it
// for every edit; the editor never frees the grid.
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/editing/NsgSpin.h"
#include "platform/ui/StdCtrls.h"

// How an editor takes its owner as its grid.
enum class TGridOwnerBinding {
  Checked,    // AOwner must be a TNeoStringGrid: another class raises EInvalidCast; nil binds no grid
  Unchecked   // AOwner is the grid when it is one; any other owner binds no grid
};

// The protocol, once for all typed editors: each editor holds one for the grid that owns it.
class TGridEditorProtocol {
public:
  explicit TGridEditorProtocol(TComponent* AOwner, TGridOwnerBinding Binding = TGridOwnerBinding::Checked);
  TNeoStringGrid* Grid() const { return FGrid; }

  // The tab test: the grid lets its editors handle Tab (EditorWantsTab), or goTabs alone.
  bool WantsTab(bool GoTabsOnly) const;
  // The keys an editor claims for itself on CM_WANTSPECIALKEY: Enter, Esc, and Tab by WantsTab.
  bool ClaimsSpecialKey(WPARAM Key, bool GoTabsOnly) const {
    return Key == VK_RETURN || Key == VK_ESCAPE || (Key == VK_TAB && WantsTab(GoTabsOnly));
  }
  // The validation step: Text written to CurrentCell, then ValidateCell with it; the answer.
  bool Commit(const String& Text) const;
  // The refused key: consumed; for Enter, Up and Down the grid does not move on either.
  void Refuse(Word& Key) const;
  // The editor hidden through the grid (its value written back) and the grid focused.
  void HideAndFocusGrid() const;
  // Tab with goTabs: hidden, the grid focused, the Tab step (backwards while Shift is down).
  void TabToNextCell() const;
  // The end of an edit by a navigation key: DoneInplaceEdit, then with AdvanceOnEnter and
  // AdvanceAutoEdit the editor reopened on the cell the grid moved to.
  void EndEdit(Word Key, TShiftState Shift) const;
  // Step 5 alone: with AdvanceOnEnter and AdvanceAutoEdit, ShowInplaceEdit on the current cell.
  void ReopenOnAdvance() const;
  // The grid's OnKeyPress with Sender.
  void FireKeyPress(TObject* Sender, Char& Key) const;
  // The grid's OnEditChange with the grid, the current cell and Text.
  void FireEditChange(const String& Text) const;
  // Leaving the editor: hidden through the grid, so that the value is written back (nothing while
  // the grid hides it already or is destroyed).
  void ExitHides() const;
  // Shift is down now.
  static bool ShiftDown();

private:
  TNeoStringGrid* FGrid;
};

// ---------------------------------------------------------------------------------------------
// TGridEditorControl: what every typed editor of the grid adds to its control class TBase in
// the same way: the grid bound from the owner, a new window handle before every show, the special
// keys claimed after the base has answered, and leaving the editor hiding it through the grid. An
// editor class derives from TGridEditorControl<its control class> and overrides the two hooks
// where it differs.
// ---------------------------------------------------------------------------------------------
template <class TBase>
class TGridEditorControl : public TBase {
public:
  explicit TGridEditorControl(TComponent* AOwner, TGridOwnerBinding Binding = TGridOwnerBinding::Checked)
      : TBase(AOwner), FProtocol(AOwner, Binding) {}
  // A new window handle, before every show.
  void ReCreate() { this->RecreateWnd(); }
  TNeoStringGrid* GetGrid() const { return FProtocol.Grid(); }
  // CM_WANTSPECIALKEY: the base answers first, then the editor claims the keys ClaimsSpecialKey
  // names.
  void Dispatch(TMessage& Message) override {
    TBase::Dispatch(Message);
    if (Message.Msg == CM_WANTSPECIALKEY && ClaimsSpecialKey(Message.WParam)) Message.Result = 1;
  }

protected:
  // The keys claimed from the form's dialog keys: with a grid, Enter, Esc, and Tab by the grid's
  // tab test.
  virtual bool ClaimsSpecialKey(WPARAM Key) { return GetGrid() && FProtocol.ClaimsSpecialKey(Key, false); }
  // Whether leaving the editor hides it through the grid (the value written back).
  virtual bool ExitHidesEditor() { return true; }
  void DoExit() override {
    if (ExitHidesEditor()) FProtocol.ExitHides();
    TBase::DoExit();
  }

  TGridEditorProtocol FProtocol;
};

// ---------------------------------------------------------------------------------------------
// TGridCheckBox: the editor of edCheckBox cells (and the state edDataCheckBox cells write).
// Space toggles and the edit goes on; Enter, PgUp, PgDn, End and the arrows end it, Enter and
// Up / Down moving the grid on; Esc and Tab are the check box's own. It claims the arrows from
// the form's dialog navigation, so that they reach KeyDown.
// ---------------------------------------------------------------------------------------------
class TGridCheckBox : public TGridEditorControl<TCheckBox> {
  ZELK_CLASS(TGridCheckBox, TCheckBox)
public:
  using TGridEditorControl::TGridEditorControl;
  void Dispatch(TMessage& Message) override;

protected:
  void KeyDown(Word& Key, TShiftState Shift) override;
  // With a grid, the arrows: they end the edit here (KeyDown); unclaimed, the form would take them
  // as moves between the grid's child controls and the edit could not be left by them.
  bool ClaimsSpecialKey(WPARAM Key) override { return GetGrid() && Key >= VK_LEFT && Key <= VK_DOWN; }

private:
  // Space was toggled on its key-down: the click of its release does not toggle again.
  bool FSpaceToggled = false;
};

// ---------------------------------------------------------------------------------------------
// TGridSpin: the editor of the four spin kinds (integer, float, time, date). The spin edit's
// own message handling steps the value with Up, Down, PgUp and PgDn before KeyDown runs; KeyDown
// takes Home, End (and PgUp, PgDn when called directly) as range keys of the number types and
// commits on Tab, Enter, Up and Down.
// ---------------------------------------------------------------------------------------------
class TGridSpin : public TGridEditorControl<TNsgSpinEdit> {
  ZELK_CLASS(TGridSpin, TNsgSpinEdit)
public:
  // MaxValue 100, MinValue 0, Increment 1, AlwaysValidate off.
  explicit TGridSpin(TComponent* AOwner);
  // Clamp on commit even when MinValue equals MaxValue (then: forced to that value).
  bool GetAlwaysValidate() const { return FAlwaysValidate; }
  void SetAlwaysValidate(bool Value) { FAlwaysValidate = Value; }
  // Fires the grid's spin-click event of the spin type (only with a handler) with the current
  // cell and value.
  void FireSpinClick(bool UpDown);
  void UpClick(TObject* Sender) override;
  void DownClick(TObject* Sender) override;
  void Dispatch(TMessage& Message) override;
  // Limits the value to the range of the number types (date and time are not limited here).
  void ClampValue();

protected:
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;
  // The value clamped, then hidden through the grid.
  void DoExit() override;
  void Change() override;
  // With a grid, Enter, Esc, and Tab with goTabs.
  bool ClaimsSpecialKey(WPARAM Key) override { return GetGrid() && FProtocol.ClaimsSpecialKey(Key, true); }

private:
  // PgUp, PgDn, Home and End of the number types; the value stepped or set to a bound.
  void RangeKey(Word Key);
  // The text cached when the edit began, read again as the value of the spin type.
  void RestoreCachedText();
  bool IsNumberType() const { return GetSpinType() == sptNormal || GetSpinType() == sptFloat; }

  bool FAlwaysValidate = false;
};

// ---------------------------------------------------------------------------------------------
// TGridButton: the editor of edButton cells, a push button captioned with the cell text. Its
// click and the release of Space run the grid's ellipsis click; the arrows and Esc go back to the
// grid.
// ---------------------------------------------------------------------------------------------
class TGridButton : public TGridEditorControl<TButton> {
  ZELK_CLASS(TGridButton, TButton)
public:
  using TGridEditorControl::TGridEditorControl;
  // The arrows are claimed without asking the base.
  void Dispatch(TMessage& Message) override;

protected:
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  // Esc, with or without a grid.
  bool ClaimsSpecialKey(WPARAM Key) override { return Key == VK_ESCAPE; }

private:
  // The grid's ellipsis click with the caption; its answer becomes the caption and the cell text.
  void EllipsClick();
  // Hidden and disabled, the grid out of edit mode and focused.
  void HideButton();
};
