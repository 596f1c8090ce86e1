/*
 * Keeps a multi-line value in step between the stored lines, the popup's memo and the one-line
 * edit. A change in the memo is copied to FMemoText, whose OnChange rewrites the edit; text typed
 * into the edit goes the other way through Change and replaces all lines. FInternalUpdate marks
 * the edit's own rewrites, so that a shortened first line is not taken for typing. Each opening
 * saves the lines in FOpenedText, and a cancelled close puts them back before the base class
 * closes the popup.
 */
#include "lib/dropdown/NeoMemoDropDown.h"

#include "lib/dropdown/NeoDropDownForm.h"
#include "lib/dropdown/NeoDropDownUtils.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/StringLists.h"
#include "platform/ui/Menus.h"

TNeoMemoDropDown::TNeoMemoDropDown(TComponent* AOwner)
    : TNeoCustomDropDown(AOwner), FMemoText(std::make_unique<TStringList>()),
      FOpenedText(std::make_unique<TStringList>()) {
  FMemoText->OnChange = [this](TObject* Sender) { UpdateEditFromMemo(Sender); };
  FMemoScrollBars = ssNone;
  FMemoReadOnly = FInternalUpdate = FAutoDrop = false;
  // The base constructor built the popup before this class existed: add the memo now.
  if (!GetComponentState().Contains(csDesigning)) CreateDropDownForm();
  RegisterNeoMemoDropDownRtti();
}

TNeoMemoDropDown::~TNeoMemoDropDown() {
  // Both handlers capture this. The stored lines are destroyed before the base destructor runs, so
  // a late change in the memo would otherwise reach MemoChange with FMemoText gone.
  FMemoText->OnChange = nullptr;
  if (FMemo) FMemo->OnChange = nullptr;
}

void TNeoMemoDropDown::CreateDropDownForm() {
  inherited::CreateDropDownForm();
  // Repeated calls add one memo only; without a popup FMemo stays null, which the other methods
  // test for.
  if (!GetDropDownForm() || FMemo) return;
  FMemo = new TMemo(this);
  FMemo->SetParent(GetDropDownForm());
  FMemo->SetHeight(100);
  FMemo->OnChange = [this](TObject* Sender) { MemoChange(Sender); };
  FMemo->OnKeyDown = [this](TObject* Sender, Word& Key, TShiftState Shift) { MemoKeyDown(Sender, Key, Shift); };
  FMemo->SetBorderStyle(bsNone);
  FMemo->SetWantTabs(true);
  FMemo->SetTabStop(true);
  SetControl(FMemo);
}

void TNeoMemoDropDown::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FMemoPopup) FMemoPopup = nullptr;
  if (Operation == opRemove && AComponent == FMemo) FMemo = nullptr;
}

// ---------------------------------------------------------------------------------------------
// The value

TStrings* TNeoMemoDropDown::GetMemoText() const {
  if (FMemo) return FMemo->GetLines();
  return FMemoText.get();
}

void TNeoMemoDropDown::SetMemoText(TStrings* Value) {
  FMemoText->Assign(Value);
  if (FMemo) FMemo->GetLines()->Assign(Value);
}

void TNeoMemoDropDown::SetMemoReadOnly(bool Value) {
  FMemoReadOnly = Value;
  if (FMemo && GetDroppedDown()) FMemo->SetReadOnly(Value);
}

bool TNeoMemoDropDown::PopupVisible() const { return GetDropDownForm() && GetDropDownForm()->GetVisible(); }

// ---------------------------------------------------------------------------------------------
// What the edit shows

String TNeoMemoDropDown::FittedFirstLine(const String& First, bool MoreLines) {
  HWND wnd = GetHandle();
  HDC dc = GetDC(wnd);
  TCanvas canvas;
  canvas.SetHandle(dc);
  auto release = ScopeExit([&] {
    // The guard is declared after the canvas and so runs before the canvas is destroyed: the
    // canvas lets go of the DC first, then the DC is released.
    canvas.SetHandle(nullptr);
    ReleaseDC(wnd, dc);
  });
  canvas.GetFont()->Assign(GetFont());
  const TRect r = GetEditRect();
  const Integer width = r.right - r.left;
  // Only the line itself is measured. With a 100 pixel rectangle, an 80 pixel line stays whole and
  // gets "..." if more lines follow; a 120 pixel line is cut, whatever MoreLines says.
  if (canvas.TextWidth(First) <= width) return MoreLines ? First + u"..." : First;
  String fitted;
  FitTextEllipsis(&canvas, First, width, fitted, true);
  return fitted;
}

void TNeoMemoDropDown::UpdateEditFromMemo(TObject*) {
  const Integer count = FMemoText->GetCount();
  String text = count > 0 ? FMemoText->GetStrings(0) : String();
  if (!GetEditorEnabled() && (HandleAllocated() || GetParent())) text = FittedFirstLine(text, count > 1);
  // The former value is put back rather than false, because a cancelling close may already have
  // raised the flag and still needs it afterwards.
  const bool was = FInternalUpdate;
  FInternalUpdate = true;
  auto restore = ScopeExit([this, was] { FInternalUpdate = was; });
  SetEditText(text);
}

// Typed (or written) text becomes the whole memo text; the edit's own updates from the memo and
// a cancel's restoring of the shown line do not.
void TNeoMemoDropDown::Change() {
  if (!FInternalUpdate) {
    // Detached so that storing the typed text does not rewrite the edit under the user's caret.
    // The handler is bound again at the end of this block, before the inherited Change runs.
    FMemoText->OnChange = nullptr;
    auto rebind = ScopeExit([this] { FMemoText->OnChange = [this](TObject* Sender) { UpdateEditFromMemo(Sender); }; });
    const String text = GetText();
    GetMemoText()->SetText(text);
    FMemoText->SetText(text);
  }
  inherited::Change();
}

// ---------------------------------------------------------------------------------------------
// The popup

void TNeoMemoDropDown::DoBeforeDropDown() {
  inherited::DoBeforeDropDown();
  GetDropDownForm()->SetCancelOnDeActivate(false);
  FOpenedText->Assign(FMemoText.get());
  if (!FMemo) return;
  FMemo->SetPopupMenu(FMemoPopup);
  FMemo->SetMaxLength(GetMaxLength());
  FMemo->SetScrollBars(FMemoScrollBars);
  FMemo->SetReadOnly(FMemoReadOnly);
  FMemo->GetFont()->Assign(GetFont());
}

void TNeoMemoDropDown::MemoChange(TObject*) {
  // This assignment fires the stored lines' OnChange, so the edit is normally up to date before
  // OnMemoChange is called.
  FMemoText->Assign(FMemo->GetLines());
  if (OnMemoChange) OnMemoChange(this);
}

// A cancel puts back the lines the popup opened with, in the memo and in the stored text; the
// base close then writes back the line shown at the opening, which is no typing.
void TNeoMemoDropDown::DoHideDropDown(bool Cancel) {
  // With no popup showing, FOpenedText may date from an earlier opening, and restoring it would
  // overwrite a value set since.
  if (!PopupVisible()) {
    inherited::DoHideDropDown(Cancel);
    return;
  }
  const bool autoDrop = FAutoDrop;
  // Closing can return the focus to the edit, and DoEnter would then open the popup again at once.
  FAutoDrop = false;
  auto restoreAutoDrop = ScopeExit([this, autoDrop] { FAutoDrop = autoDrop; });
  if (!Cancel) {
    inherited::DoHideDropDown(false);
    return;
  }
  // Lines that are still those of the opening need no putting back (which would report changes).
  if (FMemo && FMemo->GetLines()->GetText() != FOpenedText->GetText()) FMemo->GetLines()->Assign(FOpenedText.get());
  if (FMemoText->GetText() != FOpenedText->GetText()) FMemoText->Assign(FOpenedText.get());
  const bool was = FInternalUpdate;
  FInternalUpdate = true;
  auto restore = ScopeExit([this, was] { FInternalUpdate = was; });
  inherited::DoHideDropDown(true);
}

void TNeoMemoDropDown::DropDownFormHide() {
  inherited::DropDownFormHide();
  if (FMemo && FMemoText->GetText() != FMemo->GetLines()->GetText()) FMemoText->Assign(FMemo->GetLines());
  UpdateEditFromMemo(this);
  SetSelStart(0);
  SetSelLength(0);
}

void TNeoMemoDropDown::DoEnter() {
  inherited::DoEnter();
  if (FAutoDrop) ShowDropDown();
}

// ---------------------------------------------------------------------------------------------
// Keys of the memo

void TNeoMemoDropDown::MemoKeyDown(TObject*, Word& Key, TShiftState Shift) {
  if (Key == VK_ESCAPE) {
    DoHideDropDown(true);
    Key = 0;
  } else if ((Key == VK_UP || Key == VK_DOWN) && Shift.Contains(ssAlt)) {
    // A key set to 0 counts as handled; ControlKeyDown relies on this to pass it no further.
    if (GetDroppedDown()) DoHideDropDown(true);
    else ShowDropDown();
    Key = 0;
  }
}

void TNeoMemoDropDown::ControlKeyDown(Word& Key, TShiftState Shift) {
  if (Key == VK_TAB) {
    Key = 0;
    HideDropDown(false);
    SelectAll();
    return;
  }
  // Alt is excluded because Windows reports AltGr as Ctrl+Alt, and AltGr+A types a letter on some
  // keyboards.
  if (Key == u'A' && Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt)) {
    if (FMemo) FMemo->SelectAll();
    Key = 0;
    return;
  }
  // Esc and Alt+Up/Down close with cancel here rather than through the edit, whose keys would
  // keep the working copy.
  MemoKeyDown(FMemo, Key, Shift);
  // Other plain keys stop here and stay with the memo, so Down alone moves its caret.
  if (Key != 0 && (Shift.Contains(ssAlt) || Key == VK_F4)) inherited::ControlKeyDown(Key, Shift);
}

void TNeoMemoDropDown::ControlKeyUp(Word& Key, TShiftState Shift) {
  if (Shift.Contains(ssAlt) || Key == VK_ESCAPE || Key == VK_F4) inherited::ControlKeyUp(Key, Shift);
}

void TNeoMemoDropDown::ControlKeyPress(Char& Key) {
  // The key press follows the key down as a separate message; left alone, it could put a tab into
  // the memo, which has WantTabs set.
  if (Key == u'\t') {
    Key = 0;
    SelectAll();
    return;
  }
  // A negative GetKeyState means that Alt is held down at this moment.
  if (GetKeyState(VK_MENU) < 0 || Key == u'\x1b') inherited::ControlKeyPress(Key);
}
