// The grid's drop-down editors: the shared key design of the ten wrappers, and the grid's side of
// them (the lazy getters, the relays of the memo and of the pickers' selections, and the steps of
// the ten kinds, editing/NeoGridEditorRegistry.h: the begin step that loads and shows each over its
// cell and the end step that writes each value back when the edit ends).
#include "lib/grid/editing/NeoGridDropDownEditors.h"

#include <type_traits>

#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/editing/NeoEditNumbers.h"
#include "lib/grid/editing/NeoGridEditorRegistry.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/win/WinUser.h"

namespace {

// The lines of a memo as one text: joined with line breaks, none after the last line.
String JoinedLines(TStrings* Lines) {
  String text;
  // The break goes in front of each line but the first: the lines a and b give a, break, b, and an
  // empty list gives an empty text.
  for (Integer i = 0; i < Lines->GetCount(); ++i) text += (i ? u"\r\n" : u"") + Lines->GetStrings(i);
  return text;
}

// The first lookup string that begins with Text (both upper-cased unless CaseSensitive): its item
// index, -1 when none does. With items the lookup list is searched, else the popup grid's rows
// under the fixed rows by their lookup column (the answer then a grid row).
Integer LookupRowStartingWith(TCustomNeoGridDropDown* DropDown, const String& Text) {
  const bool caseSensitive = DropDown->GetCaseSensitive();
  const String wanted = caseSensitive ? Text : AnsiUpperCase(Text);
  // With Text "ab" and the strings "Axe" and "ABC" the answer is 1 when case is ignored and -1
  // when it counts. An empty Text would match the first string, so the loading code handles an
  // empty cell before it calls.
  auto begins = [&](const String& S) {
    const String s = caseSensitive ? S : AnsiUpperCase(S);
    return s.compare(0, wanted.size(), wanted) == 0 && s.size() >= wanted.size();
  };
  if (DropDown->GetUseItems()) {
    TStringList* lookup = DropDown->GetLookupList();
    for (Integer i = 0; i < lookup->GetCount(); ++i)
      if (begins(lookup->GetStrings(i))) return i;
    return -1;
  }
  if (TNeoStringGrid* grid = DropDown->GetGrid())
    for (Integer r = grid->GetFixedRows(); r < grid->GetRowCount(); ++r)
      if (begins(grid->GetCells(DropDown->GetLookupColumn(), r))) return r;
  return -1;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The shared design
// ---------------------------------------------------------------------------------------------
template <class TBase, TDropDownEditorTraits Traits>
TGridDropDownEditor<TBase, Traits>::TGridDropDownEditor(TComponent* AOwner) : TBase(AOwner), FProtocol(AOwner) {}

// The memo's value is its whole list of lines, not the text of its edit field. The choice is made
// at compile time, so a base needs just the getter of its own branch.
template <class TBase, TDropDownEditorTraits Traits>
String TGridDropDownEditor<TBase, Traits>::EditorText() {
  if constexpr (std::is_base_of_v<TNeoMemoDropDown, TBase>) return JoinedLines(this->GetMemoText());
  else return this->GetText();
}

template <class TBase, TDropDownEditorTraits Traits>
void TGridDropDownEditor<TBase, Traits>::WriteEditorText(const String& Value) {
  if constexpr (std::is_base_of_v<TNeoTrackBarDropDown, TBase>) this->SetText(Value);
  else this->SetEditText(Value);
}

// The text that goes to validation. A colour editor hands over the text of its selected colour,
// the others what EditorText gives.
template <class TBase, TDropDownEditorTraits Traits>
String TGridDropDownEditor<TBase, Traits>::CommittedText() {
  if constexpr (Traits.ColorKeys) return this->GetSelectedColorText();
  else return EditorText();
}

// True means the key is handled by the grid's rules in KeyDown, false that the base class gets it
// untouched. An open colour popup keeps the arrows, page keys, Home and End for moving among its
// colours; closed, Home counts as navigation for the colour editor alone.
template <class TBase, TDropDownEditorTraits Traits>
bool TGridDropDownEditor<TBase, Traits>::IsNavigationKey(Word Key, TShiftState Shift) {
  // The keyboard is asked as well as Shift because Dispatch calls with an empty shift state. A
  // negative GetKeyState means the key is down. Alt+Down is thus left to the base class.
  const bool altDown = Key == VK_DOWN && (Shift.Contains(ssAlt) || GetKeyState(VK_MENU) < 0);
  if (Traits.ColorKeys && this->GetDroppedDown()) return Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE;
  switch (Key) {
    case VK_HOME: return Traits.ColorKeys;
    case VK_TAB: case VK_RETURN: case VK_ESCAPE: case VK_PRIOR: case VK_NEXT: case VK_END: case VK_UP:
      return true;
    case VK_DOWN: return !altDown;
    default: return false;
  }
}

// The callers have made sure that there is a grid. True leaves the editor and Key as they are;
// after false the caller must return without ending the edit.
template <class TBase, TDropDownEditorTraits Traits>
bool TGridDropDownEditor<TBase, Traits>::CommitOrRefuse(Word& Key, bool SelectAll) {
  TNeoStringGrid* grid = GetOwnerGrid();
  if (FProtocol.Commit(CommittedText())) return true;
  WriteEditorText(grid->St().GetNewCellText());
  // The length is read back from the editor after the write. For a text of 5 characters SelectAll
  // gives start 0 and length 5, so typing replaces it; otherwise the caret stands at 5 with
  // nothing selected.
  const auto length = static_cast<Integer>(this->GetText().size());
  this->SetSelStart(SelectAll ? 0 : length);
  this->SetSelLength(SelectAll ? length : 0);
  this->Invalidate();
  if (SelectAll) FProtocol.Refuse(Key);
  else Key = 0;
  return false;
}

// The order matters: the end step run by hiding writes the editor's text into the cell for most
// kinds, so the old text must be in the editor by then. The cell is set once more afterwards.
template <class TBase, TDropDownEditorTraits Traits>
void TGridDropDownEditor<TBase, Traits>::CancelEdit() {
  TNeoStringGrid* grid = GetOwnerGrid();
  if constexpr (Traits.CancelPopupOnEsc)
    if (this->GetDroppedDown()) this->HideDropDown(true);
  // The cell's text from when the edit began: a memo edit writes the cell while it is typed.
  const String cached = grid->St().GetCellCache();
  WriteEditorText(cached);
  {
    // Tells the end step to write no colour or image back, since those come from the selection and
    // not from the restored text. The scope guard resets the flag even when hiding raises.
    FCancelling = true;
    const auto done = ScopeExit([this] { FCancelling = false; });
    grid->HideInplaceEdit();
  }
  grid->SetCurrentCell(cached);
  // Setting the focus on a control that cannot take it raises, hence the test.
  if (grid->CanFocus()) grid->SetFocus();
}

// The steps run in a fixed order: Esc, validation, Tab, the open popup, the end of the edit. A
// refused value returns before anything is hidden, so the user stays in the editor. Once the edit
// has ended, Key is zeroed so that the base class does not act on the same key again.
template <class TBase, TDropDownEditorTraits Traits>
void TGridDropDownEditor<TBase, Traits>::KeyDown(Word& Key, TShiftState Shift) {
  TNeoStringGrid* grid = GetOwnerGrid();
  Forced = false;
  // Recorded before any return, so it also holds for keys that go straight to the base class.
  WorkMode = Key != VK_BACK && Key != VK_DELETE;
  if (!grid || !IsNavigationKey(Key, Shift)) {
    TBase::KeyDown(Key, Shift);
    return;
  }
  if (Key == VK_ESCAPE) {
    CancelEdit();
    return;
  }
  // Page Up, Page Down and End are not validated here. For the colour editor Up and Down are not
  // either, because a colour is picked, not typed.
  const bool validates = Traits.ColorKeys ? Key == VK_RETURN : Key == VK_RETURN || Key == VK_UP || Key == VK_DOWN;
  if (validates) {
    // The calculation comes before the commit, so the result is validated and not the expression
    // that was typed.
    if constexpr (Traits.CalcOnEnter)
      if (Key == VK_RETURN) this->CalcResult();
    if (!CommitOrRefuse(Key, true)) return;
    // The editor shows the text the cell holds after validation, which need not be the one typed.
    WriteEditorText(grid->GetCurrentCell());
  }
  // A Tab that the grid does not want skips this block but still ends the edit further down.
  if (Key == VK_TAB && FProtocol.WantsTab(false)) {
    if (!CommitOrRefuse(Key, false)) return;
    if (grid->GetOptions().Contains(goTabs)) {
      // Cleared before the move, so no later handler sees the Tab once another cell is current.
      Key = 0;
      FProtocol.TabToNextCell();
      return;
    }
    // Posted, so the grid handles the Tab after this key-down has ended the edit.
    PostMessage(grid->GetHandle(), WM_KEYDOWN, VK_TAB, 0);
  }
  if (this->GetDroppedDown()) {
    // The key codes from VK_PRIOR to VK_DOWN run in a row: Page Up, Page Down, End, Home and the
    // four arrows. An editor that keeps them stays open, and the base class is called with a zero
    // key.
    if (Key >= VK_PRIOR && Key <= VK_DOWN && KeepsArrows()) {
      Key = 0;
      TBase::KeyDown(Key, Shift);
      return;
    }
    grid->HideInplaceEdit();
    // The popup goes with its editor.
    if (this->GetDroppedDown()) this->HideDropDown(false);
    // The key was meant for the open popup. Zeroed here, it is 0 in the copy below too, so the
    // grid is not replayed a page key. Tab, Enter and End keep their value.
    if (Key == VK_PRIOR || Key == VK_NEXT || Key == VK_UP || Key == VK_DOWN) Key = 0;
  } else if (Key == VK_END) {
    // With the popup closed, End moves the caret inside the edit field and the edit goes on. The
    // replay of End further down is therefore reached just when a popup was open.
    TBase::KeyDown(Key, Shift);
    return;
  }
  const Word key = Key;
  FProtocol.EndEdit(key, Shift);
  // The grid takes the page and end keys that ended the edit as well; the arrows and Tab it
  // has been given by DoneInplaceEdit.
  if (key == VK_PRIOR || key == VK_NEXT || key == VK_END || key == VK_HOME) {
    // A separate variable, because the grid's handler takes the key by reference and may change
    // it.
    Word replay = key;
    grid->St().EditorKeyDown(replay, Shift);
  }
  Key = 0;
  TBase::KeyDown(Key, Shift);
}

// The event comes first, so a handler still sees Esc, Enter and Tab. They are dropped afterwards
// because KeyDown has dealt with them and a Windows edit control would answer them with a beep.
template <class TBase, TDropDownEditorTraits Traits>
void TGridDropDownEditor<TBase, Traits>::KeyPress(Char& Key) {
  FProtocol.FireKeyPress(this, Key);
  if (Key == VK_ESCAPE || Key == VK_RETURN || Key == VK_TAB) Key = 0;
  TBase::KeyPress(Key);
}

template <class TBase, TDropDownEditorTraits Traits>
void TGridDropDownEditor<TBase, Traits>::Change() {
  // The base class handles the change first, so the event reports the new value; for a memo that
  // is all its lines.
  TBase::Change();
  FProtocol.FireEditChange(EditorText());
}

template <class TBase, TDropDownEditorTraits Traits>
void TGridDropDownEditor<TBase, Traits>::DoExit() {
  FProtocol.ExitHides();
  TBase::DoExit();
}

template <class TBase, TDropDownEditorTraits Traits>
void TGridDropDownEditor<TBase, Traits>::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_WANTSPECIALKEY:
      // The base class answers first and the result is then raised to 1 but not lowered, so keys
      // it claims stay claimed. Without the claim the form would use Tab for moving the focus and
      // Enter or Esc for its default and cancel buttons.
      TBase::Dispatch(Message);
      if (Message.WParam == VK_TAB && FProtocol.WantsTab(false)) Message.Result = 1;
      if (Traits.ClaimsEnterEsc && GetOwnerGrid() && (Message.WParam == VK_RETURN || Message.WParam == VK_ESCAPE))
        Message.Result = 1;
      return;
    case WM_KEYDOWN:
      // The colour picker moves through its colours with the keys that end a closed colour edit:
      // those go the dropdown edit's own way, to KeyDown.
      if constexpr (Traits.ColorKeys) {
        // The raw message carries no shift state, so an empty one is passed. The qualified call
        // below skips the colour picker's own override. An open popup fails the test and keeps its
        // keys.
        if (GetOwnerGrid() && !this->GetDroppedDown() && IsNavigationKey(static_cast<Word>(Message.WParam), {})) {
          this->TNeoCustomDropDown::Dispatch(Message);
          return;
        }
      }
      TBase::Dispatch(Message);
      return;
    case WM_SETFOCUS:
      // The base class goes first, as its focus handling could otherwise undo the caret set
      // afterwards.
      TBase::Dispatch(Message);
      if constexpr (Traits.PlacesCaret) PlaceCaretUnderMouse();
      return;
    default: TBase::Dispatch(Message);
  }
}

// The flag marks an edit started by a mouse click. It is cleared once the caret is placed, so a
// later focus change leaves the caret where the user put it.
template <class TBase, TDropDownEditorTraits Traits>
void TGridDropDownEditor<TBase, Traits>::PlaceCaretUnderMouse() {
  TNeoStringGrid* grid = GetOwnerGrid();
  if (!grid || !grid->GetLButFlg()) return;
  POINT mouse{0, 0};
  GetCursorPos(&mouse);
  const TPoint p = this->ScreenToClient(TPoint{mouse.x, mouse.y});
  // The mouse may have left the editor since the click; then the caret stays where the base class
  // put it.
  if (p.x < 0 || p.x > this->GetWidth() || p.y < 0 || p.y > this->GetHeight()) return;
  const LRESULT at = this->Perform(EM_CHARFROMPOS, 0, MAKELPARAM(p.x, p.y));
  if (at == -1) return;
  this->SetSelStart(LOWORD(static_cast<DWORD>(at)));
  this->SetSelLength(0);
  grid->SetLButFlg(false);
}

// The member bodies stand in this file, so each pair of base and traits must be instantiated here.
// A new wrapper without its line compiles elsewhere but fails to link.
template class TGridDropDownEditor<TNeoTrackBarDropDown, TrackbarEditorTraits>;
template class TGridDropDownEditor<TNeoMemoDropDown, MemoEditorTraits>;
template class TGridDropDownEditor<TNeoCalculatorDropdown, CalculatorEditorTraits>;
template class TGridDropDownEditor<TNeoTimePickerDropDown, PlainEditorTraits>;
template class TGridDropDownEditor<TNeoDetailDropDown, PlainEditorTraits>;
template class TGridDropDownEditor<TNeoMultiColumnDropDown, GridEditorTraits>;
template class TGridDropDownEditor<TNeoColorPickerDropDown, ColorEditorTraits>;
template class TGridDropDownEditor<TNeoImagePickerDropDown, PlainEditorTraits>;
template class TGridDropDownEditor<TCustomNeoGridDropDown, PlainEditorTraits>;
template class TGridDropDownEditor<TNeoControlDropDown, PlainEditorTraits>;

TGridTimepickerDropDown::TGridTimepickerDropDown(TComponent* AOwner) : TGridDropDownEditor(AOwner) {
  SetFocusDraw(false);
}

// The popup is closed by the base class before the focus moves. With DirectComboClose a finished
// pick thus takes the focus out of the editor without a further key.
void TGridColorDropDown::DropDownFormHide() {
  inherited::DropDownFormHide();
  TNeoStringGrid* grid = GetOwnerGrid();
  if (grid && grid->GetMouseActions()->GetDirectComboClose() && grid->CanFocus()) grid->SetFocus();
}

// ---------------------------------------------------------------------------------------------
// The grid's side: the editors
// ---------------------------------------------------------------------------------------------
namespace {

// Body(editor) with the drop-down editor of Kind (made on first use); nothing for another kind.
template <class F>
void WithDropDownEditor(TNeoStringGrid* G, TEditorType Kind, F Body) {
  // Each case passes its own editor type, so a generic Body is compiled per kind and can choose
  // overloads and branches by that type.
  switch (Kind) {
    case edTrackbarDropDown: Body(G->GetTrackbarDropDown()); break;
    case edMemoDropDown: Body(G->GetMemoDropDown()); break;
    case edCalculatorDropDown: Body(G->GetCalculatorDropDown()); break;
    case edTimePickerDropDown: Body(G->GetTimePickerDropDown()); break;
    case edDetailDropDown: Body(G->GetDetailPickerDropDown()); break;
    case edGridDropDown: Body(G->GetGridDropDown()); break;
    case edColorPickerDropDown: Body(G->GetColorPickerDropDown()); break;
    case edImagePickerDropDown: Body(G->GetImagePickerDropDown()); break;
    case edNeoGridDropDown: Body(G->GetNeoGridDropDown()); break;
    case edControlDropDown: Body(G->GetControlDropDown()); break;
    default: break;
  }
}

// The look every drop-down editor takes from its grid when it is made.
template <class T>
void TakeGridLook(TNeoStringGrid* G, T* Editor) {
  // The begin step sets the style again at each edit, so an editor made earlier follows a later
  // change of the grid's style.
  Editor->SetComponentStyle(G->GetUIStyle());
  Editor->SetColorTones(G->St().GetColorTones());
}

// The value of the cell (real column ACol) into each kind's editor; Text is the cell's edit text.
void LoadDropDownValue(TNeoStringGrid*, TGridTrackbarDropDown* E, Integer, Integer, const String& Text) {
  E->SetPosition(LeadingInteger(Text));
}

// The fallback for kinds whose value is plain text. Overload resolution prefers the non-template
// versions around it, so a kind needs one just when its loading differs.
template <class T>
void LoadDropDownValue(TNeoStringGrid*, T* E, Integer, Integer, const String& Text) {
  E->SetEditText(Text);
}

void LoadDropDownValue(TNeoStringGrid*, TGridDetailPickerDropDown* E, Integer, Integer, const String& Text) {
  E->SetEditText(Text);
  // The search uses the text read back from the editor. A text that is not listed leaves the item
  // index as it was.
  const Integer index = E->GetItems()->IndexOf(E->GetText());
  if (index >= 0) E->SetItemIndex(index);
}

void LoadDropDownValue(TNeoStringGrid*, TGridGridDropDown* E, Integer, Integer, const String& Text) {
  E->BeginUpdate();
  const auto endUpdate = ScopeExit([E] { E->EndUpdate(); });
  // The index is set before the text, so the field ends up with the cell's own text whatever
  // selecting an item puts there. An empty cell selects item 0 but shows an empty field.
  E->SetItemIndex(Text.empty() ? 0 : E->GetItemIndex(Text));
  E->SetEditText(Text);
}

void LoadDropDownValue(TNeoStringGrid*, TGridNeoGridDropDown* E, Integer, Integer, const String& Text) {
  if (E->GetGrid()) E->GetGrid()->SetFixedRowAlways(true);
  E->BeginUpdate();
  const auto endUpdate = ScopeExit([E] { E->EndUpdate(); });
  // A text that no lookup string begins with gives -1, which is no selection. When the popup grid
  // supplies the rows, the index is not touched here.
  if (E->GetUseItems()) E->SetItemIndex(Text.empty() ? 0 : LookupRowStartingWith(E, Text));
  E->SetEditText(Text);
}

void LoadDropDownValue(TNeoStringGrid* G, TGridColorDropDown* E, Integer ACol, Integer ARow, const String&) {
  E->BeginUpdate();
  const auto endUpdate = ScopeExit([E] { E->EndUpdate(); });
  const Double scale = G->GetDPIScale();
  TFont* font = E->GetItemAppearance()->GetFont();
  font->Assign(G->GetFont());
  // The grid's measures include its DPI scale, which is divided out here: at a scale of 1.5 a font
  // height of -18 becomes -12, and a column of 150 pixels gives a width of 100.
  font->SetHeight(static_cast<Integer>(Round(G->GetFont()->GetHeight() / scale)));
  // Column widths are kept by displayed column, while ACol is a real one, hence the conversion.
  E->SetDropDownWidth(static_cast<Integer>(Round(G->GetColWidths(G->RealToDisplCol(ACol)) / scale)));
  TColor color = G->GetCellType(ACol, ARow) == ctShape ? G->GetShapeColor(ACol, ARow) : G->GetColors(ACol, ARow);
  // A cell without a colour of its own starts on the grid's colour.
  E->SetSelectedColor(color == clNone ? G->GetColor() : color);
}

void LoadDropDownValue(TNeoStringGrid* G, TGridImageDropDown* E, Integer ACol, Integer ARow, const String&) {
  const TCellType type = G->GetCellType(ACol, ARow);
  if (type == ctImageList || type == ctDataImage) {
    E->SetImages(G->GetGridImages());
    // Filled just while the list is empty, so items that are already there are kept and none are
    // added twice at the next edit.
    if (E->GetItems()->GetCount() == 0) E->AddImagesFromImageList();
    // Stays -1, no image, unless the cell supplies an index.
    Integer index = -1;
    if (type == ctImageList) {
      G->GetImageIdx(ACol, ARow, index);
    } else {
      // A text that is no number selects no image.
      try {
        index = G->GetInts(ACol, ARow);
      } catch (const Exception&) {
        index = -1;
      }
    }
    E->SetImageIndex(index);
  }
  const Integer item = E->GetItemIndex();
  // The caption belongs to the selected item; with no selection the field is emptied, so nothing
  // from the previous cell stays visible.
  E->SetEditText(item >= 0 ? E->GetItems()->GetItems(item)->GetCaption() : String());
}

}  // namespace

TGridTrackbarDropDown* TNeoStringGrid::GetTrackbarDropDown() {
  return St().EditorOnFirstUse(St().FEditTrackBar, [this](TGridTrackbarDropDown* E) {
    E->SetEditorEnabled(true);
    TakeGridLook(this, E);
  });
}

TGridMemoDropDown* TNeoStringGrid::GetMemoDropDown() {
  return St().EditorOnFirstUse(St().FEditMemo, [this](TGridMemoDropDown* E) {
    TakeGridLook(this, E);
    // Connects the typing in the memo to the cell: each change is written at once, which is why
    // CancelEdit has to restore the cell.
    E->OnMemoChange = [this](TObject* Sender) { St().MemoDropDownToCell(Sender); };
  });
}

TGridCalculatorDropDown* TNeoStringGrid::GetCalculatorDropDown() {
  return St().EditorOnFirstUse(St().FEditCalculator, [this](TGridCalculatorDropDown* E) {
    E->SetEditorEnabled(true);
    TakeGridLook(this, E);
  });
}

TGridTimepickerDropDown* TNeoStringGrid::GetTimePickerDropDown() {
  return St().EditorOnFirstUse(St().FEditTimePicker, [this](TGridTimepickerDropDown* E) { TakeGridLook(this, E); });
}

TGridDetailPickerDropDown* TNeoStringGrid::GetDetailPickerDropDown() {
  return St().EditorOnFirstUse(St().FEditDetailPicker, [this](TGridDetailPickerDropDown* E) { TakeGridLook(this, E); });
}

TGridGridDropDown* TNeoStringGrid::GetGridDropDown() {
  return St().EditorOnFirstUse(St().FEditGridPicker, [this](TGridGridDropDown* E) { TakeGridLook(this, E); });
}

TGridColorDropDown* TNeoStringGrid::GetColorPickerDropDown() {
  return St().EditorOnFirstUse(St().FEditColorPicker, [this](TGridColorDropDown* E) {
    E->AddDefaultColors();
    // A pick is reported through this handler at once, while the cell is written later by the end
    // step.
    E->OnSelect = [this](TObject* Sender) { DoColorSelect(Sender); };
    TakeGridLook(this, E);
  });
}

TGridImageDropDown* TNeoStringGrid::GetImagePickerDropDown() {
  return St().EditorOnFirstUse(St().FEditImagePicker, [this](TGridImageDropDown* E) {
    E->OnSelect = [this](TObject* Sender) { DoImageSelect(Sender); };
    TakeGridLook(this, E);
  });
}

TGridNeoGridDropDown* TNeoStringGrid::GetNeoGridDropDown() {
  return St().EditorOnFirstUse(St().FEditNeoGridPicker, [this](TGridNeoGridDropDown* E) { TakeGridLook(this, E); });
}

TGridControlDropDown* TNeoStringGrid::GetControlDropDown() {
  return St().EditorOnFirstUse(St().FEditControlPicker, [this](TGridControlDropDown* E) { TakeGridLook(this, E); });
}

// ---------------------------------------------------------------------------------------------
// The relays
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::TState::MemoDropDownToCell(TObject* Sender) {
  (void)Sender;
  // The field is tested and not the getter called, because the getter would create an editor.
  if (!FEditMemo) return;
  Grid->SetEditText(Grid->GetCol(), Grid->GetRow(), FEditMemo->EditorText());
}

void TNeoStringGrid::DoColorSelect(TObject* Sender) {
  (void)Sender;
  if (!OnColorSelect || !St().FEditColorPicker) return;
  // The event gets the real row, which differs from the displayed one when rows are hidden or
  // moved.
  OnColorSelect(this, GetCol(), DisplToRealRow(GetRow()), St().FEditColorPicker->GetSelectedColor(),
                St().FEditColorPicker->GetSelectedColorText());
}

void TNeoStringGrid::DoImageSelect(TObject* Sender) {
  (void)Sender;
  // Without a handler or an editor there is nothing to report; the cell itself is written by
  // WriteBackImage.
  if (!OnImageSelect || !St().FEditImagePicker) return;
  OnImageSelect(this, GetCol(), DisplToRealRow(GetRow()), St().FEditImagePicker->GetItemIndex());
}

// ---------------------------------------------------------------------------------------------
// The steps of the ten drop-down kinds
// ---------------------------------------------------------------------------------------------
class TDropDownEditorSteps final : public TGridEditorSteps {
public:
  void Begin(TNeoStringGrid& Grid, const TFrame& Frame) const override;
  void End(TNeoStringGrid& Grid, Integer ACol, Integer ARow) const override;
};

// The editor is configured, placed and loaded while it is not yet shown for this cell, then made
// visible and focused. A value loaded later would let the previous cell's content flash up.
void TDropDownEditorSteps::Begin(TNeoStringGrid& Grid, const TFrame& Frame) const {
  const TEditorType kind = St(Grid).FEditControl;
  const String text = EditText(Grid, Frame);
  WithDropDownEditor(&Grid, kind, [&](auto* editor) {
    using TEditor = std::remove_pointer_t<decltype(editor)>;
    editor->SetDropDownFooter(Grid.GetControlLook()->GetDropDownFooter());
    editor->SetDropDownHeader(Grid.GetControlLook()->GetDropDownHeader());
    editor->SetComponentStyle(Grid.GetUIStyle());
    TNeoStringGrid* grid = &Grid;
    editor->OnDropDownHeaderButtonClick = [grid](TObject*, Integer Index) { grid->DoDropDownHeaderButtonClick(Index); };
    editor->OnDropDownFooterButtonClick = [grid](TObject*, Integer Index) { grid->DoDropDownFooterButtonClick(Index); };
    const bool listKind = kind == edGridDropDown || kind == edNeoGridDropDown || kind == edControlDropDown;
    // These kinds are enabled for typing before DoGetEditorProp, so a change made there stands.
    // The time and detail kinds are enabled after it, further down, which overrides such a change.
    if (listKind) {
      editor->SetColor(Frame.Color);
      editor->SetEditorEnabled(true);
    }
    Grid.DoGetEditorProp(Frame.RealCol, Frame.Row, St(Grid).FEditLink);
    editor->SetTop(Frame.R.top);
    editor->SetLeft(Frame.R.left);
    editor->SetWidth(0);
    editor->SetHeight(0);
    editor->SetEnabled(true);
    editor->SetBorderStyle(bsNone);
    PlaceInCell(Grid, editor, Frame);
    // Comes after DoGetEditorProp, so items or settings supplied there are in place when the
    // cell's text is looked up among them.
    LoadDropDownValue(&Grid, editor, Frame.RealCol, Frame.Row, text);
    editor->SetColor(Frame.Color);
    if (kind == edTimePickerDropDown || kind == edDetailDropDown) editor->SetEditorEnabled(true);
    editor->SetVisible(true);
    // The window must be visible first, as a hidden one cannot take the focus.
    editor->SetFocus();
    if constexpr (std::is_same_v<TEditor, TGridMemoDropDown>) {
      // A memo opens with the caret at the start and nothing selected, so the first key typed does
      // not replace the whole text.
      editor->SetSelStart(0);
      editor->SetSelLength(0);
    }
    PostStartEditChar(Grid, editor);
    // The popup opens last, when the editor has its place, its value and the focus.
    if (St(Grid).FMouseActions->GetDirectComboDrop()) editor->ShowDropDown();
    St(Grid).FEditCtrl = editor;
  });
}

// ---------------------------------------------------------------------------------------------
// Writing back
// ---------------------------------------------------------------------------------------------
namespace {

// The picked colour (real column ACol), after OnColorSelected: a shape cell's fill colour (its
// text emptied when the edit began on an empty text), else the colour's text and the cell colour.
void WriteBackColor(TNeoStringGrid* G, TGridColorDropDown* E, Integer ACol, Integer ARow) {
  // The handler runs before anything is written, and the cell then receives what these two locals
  // hold.
  TColor color = E->GetSelectedColor();
  String value = E->GetSelectedColorText();
  if (G->OnColorSelected) G->OnColorSelected(G, ACol, ARow, color, value);
  if (G->GetCellType(ACol, ARow) == ctShape) {
    G->SetShapeColor(ACol, ARow, color);
    if (G->St().GetCellCache().empty()) G->SetEditCellText(ACol, ARow, String());
  } else {
    G->SetEditCellText(ACol, ARow, value);
    G->SetColors(ACol, ARow, color);
  }
}

// The picked image index, after OnImageSelected: an image-list cell's image, a data-image cell's
// number.
void WriteBackImage(TNeoStringGrid* G, TGridImageDropDown* E, Integer ACol, Integer ARow) {
  Integer index = E->GetImageIndex();
  if (G->OnImageSelected) G->OnImageSelected(G, ACol, ARow, index);
  const TCellType type = G->GetCellType(ACol, ARow);
  // For a cell of another type the event has fired but nothing is stored.
  if (type == ctImageList) G->SetImageIdx(ACol, ARow, index);
  else if (type == ctDataImage) G->SetEditCellText(ACol, ARow, IntToStr(index));
}

}  // namespace

// An end without an active edit just puts the editor away and leaves the cell alone.
void TDropDownEditorSteps::End(TNeoStringGrid& Grid, Integer ACol, Integer ARow) const {
  const bool editing = St(Grid).FEditMode;
  WithDropDownEditor(&Grid, St(Grid).FEditControl, [&](auto* editor) {
    using TEditor = std::remove_pointer_t<decltype(editor)>;
    if (editing) {
      // Cleared before the write, so an end step reached again from inside the write finds no edit
      // and does not store the value twice.
      St(Grid).FEditMode = false;
      if constexpr (std::is_same_v<TEditor, TGridColorDropDown>) {
        // A cancelled colour or image edit must not write, because the editor still holds the
        // selection the user gave up.
        if (!editor->GetCancelling()) WriteBackColor(&Grid, editor, ACol, ARow);
      } else if constexpr (std::is_same_v<TEditor, TGridImageDropDown>) {
        if (!editor->GetCancelling()) WriteBackImage(&Grid, editor, ACol, ARow);
      } else {
        // Written after a cancel too: CancelEdit has put the old text back into the editor by
        // then.
        Grid.SetEditCellText(ACol, ARow, editor->EditorText());
      }
    }
    PutAway(editor);
  });
}

const TGridEditorSteps& DropDownEditorSteps() {
  // One shared object is enough, as the steps hold no data and take everything from the grid
  // passed in. It is created at the first call and lives until the program ends, so the reference
  // may be kept.
  static const TDropDownEditorSteps Steps;
  return Steps;
}
