// The grid's fixed-cell, form-control and rich-text editors and the option objects beside them.
#include "lib/grid/core/NeoGridEditors.h"
#include "lib/grid/data/NeoFilter.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"

#include <algorithm>

#include "platform/rtl/ScopeGuard.h"
#include "platform/win/RichEdit.h"

namespace {

// The grid's invalid-entry balloon on a window.
void ShowInvalidEntryBalloon(TNeoStringGrid* Grid, HWND Window) {
  // The tip holds raw pointers into these strings. They need to last only until SendMessage
  // returns, as it waits for the window to handle the message.
  const String& title = Grid->GetInvalidEntryTitle();
  const String& text = Grid->GetInvalidEntryText();
  EDITBALLOONTIP tip;
  tip.cbStruct = sizeof(EDITBALLOONTIP);
  tip.pszTitle = title.c_str();
  tip.pszText = text.c_str();
  tip.ttiIcon = static_cast<int>(Grid->GetInvalidEntryIcon());
  SendMessage(Window, EM_SHOWBALLOONTIP, 0, reinterpret_cast<LPARAM>(&tip));
}

// Steps 1 and the refusal of step 2 shared by both fixed-cell editors: OnCellValidate with the
// editor's text; on a refusal the current cell returns to the edited one and the editor keeps the
// focus. Value takes what the handler left.
bool ValidateFixedCell(TNeoStringGrid* Grid, TWinControl* Editor, Integer ACol, Integer ARow, String& Value,
                       bool ShowBalloon, HWND BalloonWindow) {
  // Starts as true, so a grid without a handler accepts every value.
  bool valid = true;
  if (Grid->OnCellValidate) Grid->OnCellValidate(Grid, ACol, ARow, Value, valid);
  if (valid) return true;
  if (ShowBalloon) ShowInvalidEntryBalloon(Grid, BalloonWindow);
  Grid->SetCol(ACol);
  Grid->SetRowEx(ARow);
  Editor->SetFocus();
  return false;
}

// Writes an accepted value: OnEditingDone, then the cell (a merged block's base cell).
void WriteFixedCell(TNeoStringGrid* Grid, Integer ACol, Integer ARow, const String& Value) {
  // The event runs before the write, so its handler still finds the old text in the cell.
  if (Grid->OnEditingDone) Grid->OnEditingDone(Grid);
  Grid->SetCellEx(ACol, ARow, Value);
}

// Enter and Tab of the form-control editors: the value goes to the grid (the editor's exit),
// then the grid takes the focus, or Tab advances or moves to the next form control.
template <class E>
bool FormControlKey(E* Editor, Char& Key, void (E::*Exit)()) {
  auto* grid = dynamic_cast<TNeoStringGrid*>(Editor->GetParent());
  if (!grid || (Key != VK_RETURN && Key != VK_TAB)) return false;
  const bool tab = Key == VK_TAB;
  // The key is cleared before anything else runs, so no later handler acts on it. The value is
  // then handed over before the focus moves, because the calls below may go on to another cell's
  // control.
  Key = 0;
  (Editor->*Exit)();
  if (!tab) {
    grid->SetFocus();
  } else if (grid->GetNavigation()->GetAdvanceAuto()) {
    grid->AdvanceOnEnterKey(grid->GetCol(), grid->GetRowEx(), false, false, true, false, false);
  } else {
    grid->St().FocusNextFormControl(grid->St().GetCtrlXY().x, grid->St().GetCtrlXY().y, grid->GetCtrlID());
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TGridTransEdit
// ---------------------------------------------------------------------------------------------
TGridTransEdit::TGridTransEdit(TComponent* AOwner)
    : TCustomEdit(AOwner), FGrid(dynamic_cast<TNeoStringGrid*>(AOwner)) {
  // The editor starts hidden, and StopEdit treats a hidden editor as having nothing to store.
  SetVisible(false);
}

bool TGridTransEdit::StopEdit() {
  // Hiding a focused editor can lead to DoExit and so back here. The visibility test ends that
  // second call before it validates and writes the same value again.
  if (!FGrid || !GetVisible()) {
    SetVisible(false);
    return true;
  }
  // A local copy, which OnCellValidate may change; the cell receives the changed text, not what
  // the editor shows.
  String value = GetText();
  const bool balloon = !FGrid->GetInvalidEntryText().empty() || !FGrid->GetInvalidEntryTitle().empty();
  // False is returned only for a refused value, and the editor then stays visible with its text
  // for correction.
  if (!ValidateFixedCell(FGrid, this, FCol, FRow, value, balloon, GetHandle())) return false;
  WriteFixedCell(FGrid, FCol, FRow, value);
  if (FFilterEdit) {
    // A filter editor is hidden before the filter is applied, whereas OnEditCellDone runs while
    // the editor is still visible.
    SetVisible(false);
    // FCol is a displayed column, so it is mapped to the real one that the filter works with.
    FGrid->ApplyFilterEdit(FGrid->DisplToRealCol(FCol), ftNone);
  } else if (FGrid->OnEditCellDone) {
    FGrid->OnEditCellDone(this, FCol, FRow);
  }
  SetVisible(false);
  return true;
}

void TGridTransEdit::DoExit() {
  TCustomEdit::DoExit();
  // Leaving the editor stores the value just as Enter does. The result can be dropped because a
  // refusal has already put the focus back.
  StopEdit();
}

void TGridTransEdit::KeyPress(Char& Key) {
  if (Key == VK_RETURN) {
    // A zero key keeps a single-line edit from beeping on Enter. The inherited KeyPress below then
    // receives the zero.
    Key = 0;
    StopEdit();
  }
  TCustomEdit::KeyPress(Key);
}

// ---------------------------------------------------------------------------------------------
// TGridTransCombo
// ---------------------------------------------------------------------------------------------
TGridTransCombo::TGridTransCombo(TComponent* AOwner)
    : TCustomComboBox(AOwner), FGrid(dynamic_cast<TNeoStringGrid*>(AOwner)) {
  SetVisible(false);
}

bool TGridTransCombo::StopEdit() {
  if (!FGrid) return true;
  String value = GetText();
  // An entry text is enough for a balloon in any combo style, but a title alone counts only when
  // the combo is not a pure drop-down list.
  const bool balloon = !FGrid->GetInvalidEntryText().empty() ||
                       (!FGrid->GetInvalidEntryTitle().empty() && GetStyle() != csDropDownList);
  TCustomEdit* editPart = GetEditControl();
  // The balloon message is meant for an edit control, so it goes to the combo's inner edit when
  // that has a window, otherwise to the combo itself.
  HWND target = editPart && editPart->HandleAllocated() ? editPart->GetHandle() : GetHandle();
  if (!ValidateFixedCell(FGrid, this, FCol, FRow, value, balloon, target)) return false;
  WriteFixedCell(FGrid, FCol, FRow, value);
  SetVisible(false);
  return true;
}

Integer TGridTransCombo::GetDropWidth() { return static_cast<Integer>(Perform(CB_GETDROPPEDWIDTH, 0, 0)); }

// The width is kept by the combo's window; this class stores no copy of it.
void TGridTransCombo::SetDropWidth(Integer Value) { Perform(CB_SETDROPPEDWIDTH, static_cast<WPARAM>(Value), 0); }

void SizeComboDropDownWidth(TCustomComboBox* Combo, TCanvas* Canvas) {
  // Starting from the combo's own width means the list is never made narrower than the control.
  Integer width = Combo->GetWidth();
  const bool scrolls = Combo->GetItems()->GetCount() > Combo->GetDropDownCount();
  HDC dc = Canvas->GetHandle();
  for (Integer i = 0; i < Combo->GetItems()->GetCount(); ++i) {
    const String& s = Combo->GetItems()->GetStrings(i);
    SIZE size{0, 0};
    GetTextExtentPoint32(dc, s.c_str(), static_cast<int>(s.size()), &size);
    // Each text is compared with the width reached so far. From 100, a text of 90 pixels gives 115
    // in a scrolling list, since 90 > 75, but changes nothing in one that fits, where only more
    // than 95 counts.
    if (scrolls && size.cx > width - 25) width = size.cx + 25;
    else if (!scrolls && size.cx > width - 5) width = size.cx + 8;
  }
  Combo->Perform(CB_SETDROPPEDWIDTH, static_cast<WPARAM>(width), 0);
}

void TGridTransCombo::SizeDropDownWidth() {
  // Texts are measured with the font currently selected in the grid's canvas, not with the
  // combo's.
  if (FGrid) SizeComboDropDownWidth(this, FGrid->GetCanvas());
}

void TGridTransCombo::DoExit() {
  TCustomComboBox::DoExit();
  StopEdit();
}

void TGridTransCombo::KeyPress(Char& Key) {
  // Enter is only swallowed here. The value is stored when the combo is left, through DoExit.
  if (Key == VK_RETURN) Key = 0;
  TCustomComboBox::KeyPress(Key);
}

// ---------------------------------------------------------------------------------------------
// TControlEdit, TControlCombo
// ---------------------------------------------------------------------------------------------
void TControlEdit::Dispatch(TMessage& Message) {
  if (Message.Msg == CM_WANTSPECIALKEY && (Message.WParam == VK_RETURN || Message.WParam == VK_TAB)) {
    // A non-zero answer claims Tab for the editor, so it arrives in KeyPress instead of moving the
    // form's focus. Enter is answered with 0, which leaves the form the first chance at it.
    Message.Result = Message.WParam == VK_TAB ? 1 : 0;
    return;
  }
  TMaskEdit::Dispatch(Message);
}

void TControlEdit::KeyPress(Char& Key) {
  // A handled key ends here. With a parent that is no grid, FormControlKey returns false and Enter
  // and Tab take the inherited path.
  if (FormControlKey<TControlEdit>(this, Key, &TControlEdit::DoExit)) return;
  TMaskEdit::KeyPress(Key);
}

void TControlCombo::Dispatch(TMessage& Message) {
  // Only Tab is claimed here; Enter gets whatever answer the inherited combo gives.
  if (Message.Msg == CM_WANTSPECIALKEY && Message.WParam == VK_TAB) {
    Message.Result = 1;
    return;
  }
  TNsgComboBox::Dispatch(Message);
}

void TControlCombo::KeyPress(Char& Key) {
  if (FormControlKey<TControlCombo>(this, Key, &TControlCombo::DoExit)) return;
  TNsgComboBox::KeyPress(Key);
}

// ---------------------------------------------------------------------------------------------
// TNeoRichEdit
// ---------------------------------------------------------------------------------------------
TNeoRichEdit::TNeoRichEdit(TComponent* AOwner) : TRichEdit(AOwner), FGrid(dynamic_cast<TNeoStringGrid*>(AOwner)) {}

void TNeoRichEdit::SetSelOffset(LONG Offset) {
  CHARFORMAT2W cf;
  cf.dwMask = CFM_OFFSET;
  cf.yOffset = Offset;
  Perform(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
}

LONG TNeoRichEdit::SelOffset() {
  CHARFORMAT2W cf;
  Perform(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
  return cf.yOffset;
}

void TNeoRichEdit::KeyDown(Word& Key, TShiftState Shift) {
  TRichEdit::KeyDown(Key, Shift);
  if (!FGrid) return;
  const bool tab = Key == VK_TAB && FGrid->GetOptions().Contains(goTabs);
  // Up and Down leave the editor only when cells hold a single line. With word wrap or multiline
  // cells they are needed to move the caret between lines.
  const bool upDown = (Key == VK_UP || Key == VK_DOWN) && !FGrid->GetWordWrap() && !FGrid->GetMultilineCells();
  if (!tab && !upDown) return;
  const Word key = Key;
  // The grid takes the focus first, which normally closes this editor through WM_KILLFOCUS, and
  // then receives the key as if typed there, so its own navigation rules apply.
  FGrid->SetFocus();
  FGrid->Perform(WM_KEYDOWN, key, 0);
  // After Tab the editor opens again on the cell the grid moved to. The arrow keys do not ask for
  // that.
  if (tab) FGrid->ShowInplaceEdit();
}

bool TNeoRichEdit::ResizeRequest(const TRect& Requested) {
  if (!FGrid) return true;
  const Integer w = Requested.right - Requested.left, h = Requested.bottom - Requested.top;
  // The converter is not made here to be compared with: made in the middle of the inplace
  // editor's move, its parenting realigns the grid's children and puts the editor back where it
  // was.
  if (FGrid->St().FRichEdit == this) {
    // Records the size the text asks for, and only for the grid's converter, not for the editor
    // shown in a cell.
    FReqWidth = w;
    FReqHeight = h;
  }
  TNeoRichEdit* inplace = FGrid->GetInplaceRichEdit();
  // False makes Dispatch drop the notification without passing it on.
  if (!inplace->HandleAllocated()) return false;
  if (FGrid->GetSizeWhileTyping()->GetHeight() && inplace == this && !FLocked && !FGrowing) {
    const Integer row = FGrid->GetRow();
    const TRect cell = FGrid->CellRect(FGrid->GetCol(), row);
    // Rows only grow, and only while the result stays inside the grid. For a text height of 40, a
    // row of 30 at top 100 in a grid of 200 passes (30 < 45, 145 < 200) and becomes 50; a repeated
    // request then fails 50 < 45 and the growth ends.
    if (FGrid->GetRowHeights(row) < h + 5 && cell.top + h + 5 < FGrid->GetHeight()) {
      // Resizing the editor and the row can bring in another resize request. The flag stops it
      // from growing the row again from inside this one, and the guard clears it even when a
      // handler throws.
      FGrowing = true;
      const auto done = ScopeExit([&] { FGrowing = false; });
      SetHeight(h + 9);
      FGrid->SetRowHeights(row, h + 10);
      if (FGrid->OnEndRowSize) FGrid->OnEndRowSize(FGrid, row);
    }
  }
  return true;
}

void TNeoRichEdit::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE:
      TRichEdit::Dispatch(Message);
      // Added to the inherited answer so that a dialog leaves Tab to the editor, where KeyDown can
      // forward it.
      Message.Result |= DLGC_WANTTAB;
      return;
    case WM_KILLFOCUS:
      // While the grid itself is shifting the focus the message is swallowed whole: the editor
      // stays open and the inherited exit handling does not run.
      if (FGrid && FGrid->GetInvokedFocusChange()) return;
      // WParam names the window that gains the focus. The editor closes here only when that is the
      // grid; for other windows just the inherited handling runs.
      if (FGrid && FGrid->HandleAllocated() && reinterpret_cast<HWND>(Message.WParam) == FGrid->GetHandle())
        FGrid->HideInplaceEdit();
      break;
    case CN_NOTIFY: {
      auto* hdr = reinterpret_cast<NMHDR*>(Message.LParam);
      // The code is tested before the cast, since other notifications carry other structures
      // behind the same header.
      if (hdr && hdr->code == EN_REQUESTRESIZE && !GetComponentState().Contains(csDesigning) &&
          !ResizeRequest(reinterpret_cast<REQRESIZE*>(Message.LParam)->rc))
        return;
      break;
    }
    default:
      break;
  }
  TRichEdit::Dispatch(Message);
}

// ---------------------------------------------------------------------------------------------
// Option objects
// ---------------------------------------------------------------------------------------------
void TSizeWhileTyping::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TSizeWhileTyping*>(Source);
  // A source of another type is ignored silently and leaves the current values as they are.
  if (!s) return;
  FHeight = s->FHeight;
  FWidth = s->FWidth;
}

void TDragScrollDelays::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TDragScrollDelays*>(Source);
  if (!s) return;
  FInitialDelay = s->FInitialDelay;
  FRepeatDelay = s->FRepeatDelay;
}

void TDragScrollMargins::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TDragScrollMargins*>(Source);
  // As in the other option objects, a foreign or null source changes nothing; otherwise all four
  // margins are taken over.
  if (!s) return;
  FTopMargin = s->FTopMargin;
  FBottomMargin = s->FBottomMargin;
  FLeftMargin = s->FLeftMargin;
  FRightMargin = s->FRightMargin;
}

TDragScrollOptions::TDragScrollOptions()
    : FDelays(std::make_unique<TDragScrollDelays>()), FMargins(std::make_unique<TDragScrollMargins>()) {}

TDragScrollOptions::~TDragScrollOptions() = default;

void TDragScrollOptions::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TDragScrollOptions*>(Source);
  if (!s) return;
  // Values are copied into the objects this instance already owns. The pointers are not shared, so
  // later changes to the source have no effect here.
  FMargins->Assign(s->FMargins.get());
  FDelays->Assign(s->FDelays.get());
  FActive = s->FActive;
}
