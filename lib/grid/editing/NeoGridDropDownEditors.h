#pragma once
// The grid's ten drop-down editors: each is a dropdown edit of lib/dropdown (track bar, memo,
// calculator, clock, detail list, multi-column list, colour picker, image list, grid, any control)
// bound to the grid that owns it and following the grid's editor protocol for its keys.
//
// One design serves all ten (TGridDropDownEditor over the dropdown variant); the switches of
// TDropDownEditorTraits say where a wrapper differs. Keys: Tab, Enter, Esc, PgUp, PgDn, End, Up
// and Down end the edit (Home, Left and Right are the edit's own; Alt+Down opens the popup). Esc
// brings the cell's text from before the edit back; Enter, Up and Down validate first, Tab when
// the grid lets its editors handle it, and a refused value keeps the editor open with the text
// the validation left, all of it selected.
#include "lib/dropdown/NeoCalculatorDropDown.h"
#include "lib/dropdown/NeoColorPickerDropDown.h"
#include "lib/dropdown/NeoControlDropDown.h"
#include "lib/dropdown/NeoDetailDropDown.h"
#include "lib/dropdown/NeoImagePickerDropDown.h"
#include "lib/dropdown/NeoMemoDropDown.h"
#include "lib/dropdown/NeoMultiColumnDropDown.h"
#include "lib/dropdown/NeoTimePickerDropDown.h"
#include "lib/dropdown/NeoTrackBarDropDown.h"
#include "lib/grid/dropdown/NeoCustomGridDropDown.h"
#include "lib/grid/editing/NeoGridEditorWrappers.h"

// Where a wrapper differs from the track-bar design.
struct TDropDownEditorTraits {
  // Enter and Esc are claimed from the form's dialog keys always, not only while the popup is open.
  bool ClaimsEnterEsc = false;
  // When a left click started the edit, the caret goes to the character under the mouse.
  bool PlacesCaret = false;
  // The colour picker's keys: the navigation keys by popup state (Home too while closed), only
  // Enter validates, the committed text is the selected colour's.
  bool ColorKeys = false;
  // Esc first closes an open popup, cancelling it (the multi-column list).
  bool CancelPopupOnEsc = false;
  // Enter finishes a pending calculation first (the calculator).
  bool CalcOnEnter = false;
};

inline constexpr TDropDownEditorTraits TrackbarEditorTraits{.ClaimsEnterEsc = true, .PlacesCaret = true};
inline constexpr TDropDownEditorTraits MemoEditorTraits{.PlacesCaret = true};
inline constexpr TDropDownEditorTraits CalculatorEditorTraits{.PlacesCaret = true, .CalcOnEnter = true};
inline constexpr TDropDownEditorTraits PlainEditorTraits{};
inline constexpr TDropDownEditorTraits GridEditorTraits{.CancelPopupOnEsc = true};
inline constexpr TDropDownEditorTraits ColorEditorTraits{.ClaimsEnterEsc = true, .ColorKeys = true};

// The shared design over the dropdown variant TBase. The grid owns the editor (AOwner must be a
// TNeoStringGrid; another class raises EInvalidCast).
template <class TBase, TDropDownEditorTraits Traits>
class TGridDropDownEditor : public TBase {
public:
  explicit TGridDropDownEditor(TComponent* AOwner);
  // The grid that owns the editor (GetGrid of the list variants is their popup's grid).
  TNeoStringGrid* GetOwnerGrid() const { return FProtocol.Grid(); }
  // Cleared by every key-down.
  bool GetForced() const { return Forced; }
  // False after Backspace or Delete went down, True after any other key (and at first).
  bool GetWorkMode() const { return WorkMode; }
  // The editor's text as the protocol reads it: the memo's lines joined, else the value between
  // prefix and suffix.
  String EditorText();
  // The editor's text written: the track bar through its Text setter (which moves the bar), the
  // others as the raw edit text.
  void WriteEditorText(const String& Value);
  // Set while Esc hides the editor: the grid then writes no picked colour or image back.
  bool GetCancelling() const { return FCancelling; }
  void Dispatch(TMessage& Message) override;

protected:
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;
  void DoExit() override;
  void Change() override;
  // The control editor keeps PgUp ... Down for its control while the popup is open.
  virtual bool KeepsArrows() { return false; }

  bool Forced = false;
  bool WorkMode = true;

private:
  bool IsNavigationKey(Word Key, TShiftState Shift);
  // The validation step with the committed text; a refusal puts the text the validation left
  // into the editor, selected whole (SelectAll) or with the caret at its end.
  bool CommitOrRefuse(Word& Key, bool SelectAll);
  // The text Enter and Tab commit: the colour picker's selected colour text, else EditorText.
  String CommittedText();
  // Esc: the cell's text from before the edit back, the editor hidden, the grid focused.
  void CancelEdit();
  void PlaceCaretUnderMouse();

  TGridEditorProtocol FProtocol;
  bool FCancelling = false;
};

class TGridTrackbarDropDown : public TGridDropDownEditor<TNeoTrackBarDropDown, TrackbarEditorTraits> {
  ZELK_CLASS(TGridTrackbarDropDown, TNeoTrackBarDropDown)
public:
  using TGridDropDownEditor::TGridDropDownEditor;
  // Does nothing.
  void DoChange() {}
};

class TGridMemoDropDown : public TGridDropDownEditor<TNeoMemoDropDown, MemoEditorTraits> {
  ZELK_CLASS(TGridMemoDropDown, TNeoMemoDropDown)
public:
  using TGridDropDownEditor::TGridDropDownEditor;
};

class TGridCalculatorDropDown : public TGridDropDownEditor<TNeoCalculatorDropdown, CalculatorEditorTraits> {
  ZELK_CLASS(TGridCalculatorDropDown, TNeoCalculatorDropdown)
public:
  using TGridDropDownEditor::TGridDropDownEditor;
};

// Without focus drawing; the time picker's own DoExit reads the typed time when the edit is left.
class TGridTimepickerDropDown : public TGridDropDownEditor<TNeoTimePickerDropDown, PlainEditorTraits> {
  ZELK_CLASS(TGridTimepickerDropDown, TNeoTimePickerDropDown)
public:
  explicit TGridTimepickerDropDown(TComponent* AOwner);
};

class TGridDetailPickerDropDown : public TGridDropDownEditor<TNeoDetailDropDown, PlainEditorTraits> {
  ZELK_CLASS(TGridDetailPickerDropDown, TNeoDetailDropDown)
public:
  using TGridDropDownEditor::TGridDropDownEditor;
};

class TGridGridDropDown : public TGridDropDownEditor<TNeoMultiColumnDropDown, GridEditorTraits> {
  ZELK_CLASS(TGridGridDropDown, TNeoMultiColumnDropDown)
public:
  using TGridDropDownEditor::TGridDropDownEditor;
};

// Picking a colour with MouseActions.DirectComboClose ends the edit: the popup's hiding hands the
// focus to the grid, and leaving the editor writes the colour back.
class TGridColorDropDown : public TGridDropDownEditor<TNeoColorPickerDropDown, ColorEditorTraits> {
  ZELK_CLASS(TGridColorDropDown, TNeoColorPickerDropDown)
public:
  using TGridDropDownEditor::TGridDropDownEditor;

protected:
  void DropDownFormHide() override;
};

class TGridImageDropDown : public TGridDropDownEditor<TNeoImagePickerDropDown, PlainEditorTraits> {
  ZELK_CLASS(TGridImageDropDown, TNeoImagePickerDropDown)
public:
  using TGridDropDownEditor::TGridDropDownEditor;
};

// Grid (GetGrid of the base) is the popup's grid, a TNeoStringGrid.
class TGridNeoGridDropDown : public TGridDropDownEditor<TCustomNeoGridDropDown, PlainEditorTraits> {
  ZELK_CLASS(TGridNeoGridDropDown, TCustomNeoGridDropDown)
public:
  using TGridDropDownEditor::TGridDropDownEditor;
};

// With WantArrows, PgUp, PgDn, End, Up and Down stay with the hosted control while the popup is
// open (Up and Down still validate first).
class TGridControlDropDown : public TGridDropDownEditor<TNeoControlDropDown, PlainEditorTraits> {
  ZELK_CLASS(TGridControlDropDown, TNeoControlDropDown)
public:
  using TGridDropDownEditor::TGridDropDownEditor;
  bool GetWantArrows() const { return FWantArrows; }
  void SetWantArrows(bool Value) { FWantArrows = Value; }

protected:
  bool KeepsArrows() override { return FWantArrows; }

private:
  bool FWantArrows = false;
};
