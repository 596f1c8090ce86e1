/*
 * Shows items with image, caption and notes in a popup list and keeps the chosen one in FItemIndex
 * together with the edit's text. Before each drop the items are copied into the selector, which
 * asks back here for their size and drawing. A choice comes back by index through
 * SelectorItemSelect to SetItemIndex, which sets the text and runs OnSelect. Keys reach Dispatch
 * first, then KeyDown; Change completes typed text when FWorkMode allows it. FInternalCall marks
 * moves made by key or wheel, which leave the popup open.
 */
#include "lib/dropdown/NeoDetailDropDown.h"

#include <algorithm>
#include <limits>

#include "lib/base/NeoSetter.h"
#include "lib/dropdown/NeoDropDownForm.h"
#include "lib/dropdown/NeoDropDownUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ImgList.h"
#include "platform/win/GdiScope.h"

namespace {

// Home and End are not in the list, so the edit still gets them while the popup is open.
bool IsNavigationKey(Word Key) {
  return Key == VK_PRIOR || Key == VK_NEXT || Key == VK_LEFT || Key == VK_UP || Key == VK_RIGHT || Key == VK_DOWN;
}

// The room the caption and notes of Item take, laid out as the item is painted: 2 above the
// caption's line, the notes below it, each line of the notes as its line breaks make it (the
// popup's width is not settled while it is laid out; a longer line is cut at the item's edge).
Integer TextsHeight(TDetailItem* Item, TFont* CaptionFont, TFont* NotesFont,
                    TCustomImageList* Images) {
  TBitmap measure;
  measure.SetSize(1, 1);
  TCanvas* canvas = measure.GetCanvas();
  canvas->GetFont()->Assign(CaptionFont);
  // These letters reach above and below the line's middle, so their height is a full line;
  // DrawDetailItem uses the same text to place the notes.
  const Integer caption = 2 + canvas->TextHeight(u"gh");
  if (Item->GetNotes().empty()) return caption;
  canvas->GetFont()->Assign(NotesFont);
  constexpr Integer unbounded = std::numeric_limits<short>::max();
  TPoint size{};
  DrawHTMLItemText(canvas, Item->GetNotes(), TRect{0, 0, unbounded, unbounded}, size, nullptr,
                   false, Images);
  // A caption line of 15 and notes of 26 give 2 + 15 + 26 + 2 = 45.
  return caption + size.y + 2;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Items

void TDetailItem::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TDetailItem*>(Source);
  if (!s) {
    TCollectionItem::Assign(Source);
    return;
  }
  SetCaption(s->GetCaption());
  SetImageIndex(s->GetImageIndex());
  SetImage(s->GetImage());
  SetEnabled(s->GetEnabled());
  FTag = s->FTag;
  FItemObject = s->FItemObject;
}

// Compares the exact text, without regard to FMatchCase, and returns the first of equal captions.
Integer TDetailItems::IndexOf(const String& Value) const {
  for (Integer i = 0; i < GetCount(); ++i)
    if (GetItems(i)->GetCaption() == Value) return i;
  return -1;
}

// ---------------------------------------------------------------------------------------------
// Construction

TNeoDetailDropDown::TNeoDetailDropDown(TComponent* AOwner)
    : TNeoCustomDropDown(AOwner),
      FItems(std::make_unique<TDetailItems>(this)),
      FItemAppearance(std::make_unique<TItemAppearance>(this)),
      FSearch(this),
      FCaptionFont(std::make_unique<TFont>()),
      FNotesFont(std::make_unique<TFont>()) {
  RegisterNeoDetailDropDownRtti();
  // Changes to the items are not answered as they happen; PrepareSelector copies them into the
  // list before each drop.
  FItems->OnChange = [](TObject*) {};
  FCaptionFont->Assign(GetFont());
  FNotesFont->Assign(GetFont());
  SetAutoSize(false);
  SetEditorEnabled(true);
  SetDropDownEnabled(true);
  // The base constructor built the popup before this class existed: add the list now.
  if (!GetComponentState().Contains(csDesigning)) CreateDropDownForm();
}

TNeoDetailDropDown::~TNeoDetailDropDown() {
  // The handlers refer to this object, and the selector it owns can outlive this destructor's
  // body, so they are taken off first.
  if (FItemSelector) {
    FItemSelector->OnItemSelect = nullptr;
    FItemSelector->OnDrawItem = nullptr;
    FItemSelector->OnItemSize = nullptr;
    FItemSelector->OnResize = nullptr;
  }
}

// Can run more than once: the selector is made only while there is none, and otherwise just gets
// its colour and layout anew.
void TNeoDetailDropDown::CreateDropDownForm() {
  inherited::CreateDropDownForm();
  if (!FItems) return;   // the base constructor's call
  if (!FItemSelector) {
    FItemSelector = new TNeoCustomItemSelector(this);
    if (FDropDownForm) FItemSelector->SetParent(FDropDownForm);
    FItemSelector->SetSelectorType(stImage);
    FItemSelector->SetLeft(0);
    FItemSelector->SetTop(0);
    FItemSelector->SetHeight(150);
    FItemSelector->SetDoubleBuffered(true);
    FItemSelector->OnDrawItem = [this](TObject*, TCanvas* Canvas, TRect R, Integer Index) {
      DrawDetailItem(Canvas, R, Index);
    };
    FItemSelector->OnItemSize = [this](TObject*, TSize& Size) { GetDetailItemSize(Size); };
    FItemSelector->UpdateSelectorPanel();
    FItemSelector->OnResize = [this](TObject*) { FItemSelector->UpdateSelectorPanel(); };
  }
  FItemSelector->SetColor(GetDropDownColor());
  FItemSelector->UpdateSelectorPanel();
  SetControl(FItemSelector);
}

void TNeoDetailDropDown::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FItemSelector) FItemSelector = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Selection

void TNeoDetailDropDown::SetItemIndex(Integer Value) {
  // The same index again changes nothing, not even an edited text, and does not run OnSelect.
  if (Value == FItemIndex) return;
  if (Value >= 0 && Value < FItems->GetCount()) {
    FItemIndex = Value;
    const String caption = FItems->GetItems(Value)->GetCaption();
    SetText(caption);
    Perform(EM_SETSEL, 0, static_cast<LPARAM>(caption.size()));
    Invalidate();
    if (FItemSelector) FItemSelector->Invalidate();
    if (OnSelect) OnSelect(this);
  } else if (Value == -1) {
    FItemIndex = -1;
    SetText(String());
  }
}

void TNeoDetailDropDown::SelectStep(TSelectStep Step) {
  const Integer target = SelectStepTarget(Step, FItemIndex, FItems->GetCount());
  if (target >= 0) SetItemIndex(target);
}

bool TNeoDetailDropDown::PopupOpen() const {
  return FDroppedDown && FDropDownForm && FDropDownForm->GetVisible();
}

void TNeoDetailDropDown::SelectorItemSelect() {
  const Integer index = FItemSelector->GetItemIndex();
  if (index < 0 || index >= FItems->GetCount()) return;
  SetItemIndex(index);
  // The text is set again because SetItemIndex returns early for the index already chosen, while
  // the text may have been edited since.
  const String caption = FItems->GetItems(index)->GetCaption();
  SetText(caption);
  Perform(EM_SETSEL, 0, static_cast<LPARAM>(caption.size()));
  // A click closes the popup; a move by key or wheel sets FInternalCall and leaves it open.
  if (!FInternalCall) DoHideDropDown(false);
}

void TNeoDetailDropDown::SelectorStep(Integer Delta) {
  const Integer current = FItemSelector->GetItemIndex();
  // With nothing chosen either direction starts at item 0; from item 0 a step of -1 gives -1 and
  // is dropped.
  const Integer index = current < 0 ? 0 : current + Delta;
  if (index >= 0) SelectInSelector(FItemSelector, index, FInternalCall);
  Invalidate();
}

void TNeoDetailDropDown::WheelStep(bool Down) {
  // SelectorStep uses FItemSelector untested, so this check must stay ahead of it. With the popup
  // closed the wheel changes the choice directly.
  if (!PopupOpen() || !FItemSelector) {
    SelectStep(Down ? TSelectStep::Next : TSelectStep::Previous);
    return;
  }
  SelectorStep(Down ? 1 : -1);
}

// ---------------------------------------------------------------------------------------------
// The popup

void TNeoDetailDropDown::FillSelector() {
  TSelectorItems* items = FItemSelector->GetItems();
  items->BeginUpdate();
  items->Clear();
  // The order must match FItems, since the selector's index is used directly as an item index.
  // Notes are not copied, as DrawDetailItem reads them from FItems.
  for (Integer i = 0; i < FItems->GetCount(); ++i) {
    TDetailItem* d = FItems->GetItems(i);
    TSelectorItem* s = items->Add();
    s->SetCaption(d->GetCaption());
    s->SetImage(d->GetImage());
    s->SetImageIndex(d->GetImageIndex());
  }
  items->EndUpdate();
  FItemSelector->UpdateSelectorPanel();
}

void TNeoDetailDropDown::PrepareSelector() {
  if (!FItemSelector) return;
  // Off while the list is refilled and its index set, so that this is not taken for a choice,
  // which would change the text and close the popup.
  FItemSelector->OnItemSelect = nullptr;
  FItemSelector->SetColumns(1);
  FItemSelector->SetImages(GetImages());
  FItemSelector->SetItemLayout(FLayout);
  FItemSelector->SetColor(GetDropDownColor());
  FItemSelector->SetItemAppearance(FItemAppearance.get());
  FillSelector();
  FItemSelector->SetItemIndex(FItemIndex);
  FItemSelector->OnItemSelect = [this](TObject*) { SelectorItemSelect(); };
}

void TNeoDetailDropDown::DoBeforeDropDown() {
  inherited::DoBeforeDropDown();
  PrepareSelector();
  FOldItemIndex = FItemIndex;
}

void TNeoDetailDropDown::UpdateDropDownSize() {
  if (FItemSelector) {
    FItemSelector->SetAlign(alNone);
    if (GetDropDownWidth() <= 0) FItemSelector->SetWidth(GetWidth());
    if (GetDropDownHeight() <= 0) FItemSelector->SetHeight(100);
  }
  inherited::UpdateDropDownSize();
}

void TNeoDetailDropDown::DoShowDropDown() {
  inherited::DoShowDropDown();
  if (PopupOpen() && FItemSelector && FItemSelector->CanFocus()) FItemSelector->SetFocus();
}

void TNeoDetailDropDown::DoHideDropDown(bool Cancel) {
  // Only a popup that was open has an index to go back to; Esc in the closed edit keeps it.
  const bool wasOpen = PopupOpen();
  // Closes the popup, so wasOpen has to be read before it.
  inherited::DoHideDropDown(Cancel);
  if (Cancel && wasOpen && FOldItemIndex != -1) SetItemIndex(FOldItemIndex);
}

void TNeoDetailDropDown::GetDetailItemSize(TSize& Size) {
  const Integer width = GetDropDownWidth() > 0 ? GetDropDownWidth() : (FDropDownForm ? FDropDownForm->GetWidth() : GetWidth());
  const UINT ppi = ControlPixelsPerInch(this);
  // At 96 dpi a width of 200 gives 200 - 2 * 1 - 4 = 194, and 177 beside a scroll bar of 17.
  Integer w = width - 2 * GetSystemMetricsForDpi(SM_CXBORDER, ppi) - 4;
  if (FItemSelector && FItemSelector->GetVertScrollBar()->IsScrollBarVisible())
    w -= GetSystemMetricsForDpi(SM_CXVSCROLL, ppi);
  // ItemHeight, or more where an item's caption and notes need more: an item never draws into its
  // neighbour. Items the application draws itself keep ItemHeight.
  Integer h = FItemHeight;
  for (Integer i = 0; i < FItems->GetCount() && !OnDrawSelectedImage; ++i)
    if (!FItems->GetItems(i)->GetNotes().empty())
      h = std::max(
          h, TextsHeight(FItems->GetItems(i), FCaptionFont.get(), FNotesFont.get(), GetImages()));
  Size = TSize{w, h};
}

void TNeoDetailDropDown::DrawDetailItem(TCanvas* Canvas, TRect R, Integer Index) {
  if (OnDrawSelectedImage) {
    OnDrawSelectedImage(this, Canvas, R);
    return;
  }
  if (Index < 0 || Index >= FItems->GetCount()) return;
  TDetailItem* item = FItems->GetItems(Index);
  const TDCStateScope clip(Canvas->GetHandle(), R);
  const bool centred = item->GetCaption().empty();
  // Also moves R.left past the image for the text: with R.left 0 and W 16, the image is at 2,
  // R.left becomes 20 and the caption starts at 24.
  auto placeImage = [&](Integer W, Integer H) {
    const Integer x = centred ? R.left + (R.right - R.left - W) / 2 : R.left + 2;
    const TPoint at{x, AlignedTop(FImageVAlign, R, H)};
    R.left += W + 4;
    return at;
  };
  if (HasGraphic(item->GetImage())) {
    TGraphic* g = item->GetImage()->GetGraphic();
    if (auto* bitmap = dynamic_cast<TBitmap*>(g)) bitmap->SetTransparentMode(tmAuto);
    g->SetTransparent(true);
    const TPoint at = placeImage(g->GetWidth(), g->GetHeight());
    Canvas->Draw(at.x, at.y, g);
  } else if (TCustomImageList* images = GetImages(); images && item->GetImageIndex() >= 0) {
    const TPoint at = placeImage(images->GetWidth(), images->GetHeight());
    images->Draw(Canvas, at.x, at.y, item->GetImageIndex(), true);
  }
  // Assign brings the font's own colour, so the hot and selected colours are set after it; the
  // selected one comes last and wins when both apply.
  auto textColour = [&](TFont* Font) {
    Canvas->GetFont()->Assign(Font);
    if (FItemSelector && Index == FItemSelector->GetItemHot())
      Canvas->GetFont()->SetColor(FItemAppearance->GetColorHotText());
    if (Index == FItemIndex) Canvas->GetFont()->SetColor(FItemAppearance->GetColorSelectedText());
  };
  textColour(FCaptionFont.get());
  Canvas->GetBrush()->SetStyle(bsClear);
  R = TRect{R.left + 4, R.top + 2, R.right - 4, R.bottom};
  RECT text = R;
  DrawText(Canvas->GetHandle(), item->GetCaption().c_str(), static_cast<int>(item->GetCaption().size()), &text,
           DT_END_ELLIPSIS);
  if (item->GetNotes().empty()) return;
  // Measured while the caption font is still on the canvas, so it must come before the notes font
  // is set.
  R.top += Canvas->TextHeight(u"gh");
  textColour(FNotesFont.get());
  TPoint size{};
  DrawHTMLItemText(Canvas, item->GetNotes(), R, size, FItemSelector ? FItemSelector->GetHandle() : nullptr, true,
                   GetImages());
}

// ---------------------------------------------------------------------------------------------
// Styles

void TNeoDetailDropDown::SetComponentStyle(TNeoStyle AStyle) {
  inherited::SetComponentStyle(AStyle);
  SetItemAppearanceStyle(FItemAppearance.get(), AStyle);
}

void TNeoDetailDropDown::SetSelectionColorStyle(TSelectionColorStyle Value) {
  inherited::SetSelectionColorStyle(Value);
  if (FItemAppearance) FItemAppearance->SetColorStyle(Value);
}

// ---------------------------------------------------------------------------------------------
// Keys and autocompletion

bool TNeoDetailDropDown::NavigationKey(Word Key) {
  // A result of true tells Dispatch to swallow the key. In a disabled edit or with Alt held, the
  // key passes on untouched.
  if (!GetEnabled() || AltDown()) return false;
  const bool open = PopupOpen();
  TNeoCustomItemSelector* s = FItemSelector;
  switch (Key) {
    case VK_PRIOR:
    case VK_NEXT:
      if (s) {
        // The list is otherwise filled only before a drop, so a page key in a closed edit may find
        // it empty or out of date.
        if (s->GetItems()->GetCount() != FItems->GetCount()) FillSelector();
        const Integer target = PageTarget(s, Key == VK_NEXT, FItems->GetCount());
        if (target >= 0) SelectInSelector(s, target, FInternalCall);
      }
      break;
    case VK_END:
    case VK_HOME:
      if (open && s) {
        TInternalCall internal(FInternalCall);
        if (Key == VK_END) s->SelectLast();
        else s->SelectFirst();
      } else if (!open && !GetEditorEnabled()) {
        // An editable edit needs Home and End for its caret, so only a pick-only one jumps to the
        // first or last item.
        SelectStep(Key == VK_END ? TSelectStep::Last : TSelectStep::First);
      }
      break;
    case VK_LEFT:
    case VK_RIGHT:
      if (open && s && !GetEditorEnabled()) {
        TInternalCall internal(FInternalCall);
        if (Key == VK_LEFT) s->SelectPrevious();
        else s->SelectNext();
      }
      break;
    case VK_UP:
    case VK_DOWN:
      if (open && s) SelectorStep(Key == VK_DOWN ? 1 : -1);
      else SelectStep(Key == VK_DOWN ? TSelectStep::Next : TSelectStep::Previous);
      break;
    default:
      // Type-ahead picks items of a pick-only edit; typing into an editable one completes the
      // text instead (a search would replace the text being typed with another caption).
      if (!CtrlDown() && !GetEditorEnabled() && s && FSearch.AddKey(Key)) {
        TInternalCall internal(FInternalCall);
        s->LookupItem(FSearch.GetText());
      }
      break;
  }
  // With the popup closed the key has done its work here but still goes on to the edit.
  return open && IsNavigationKey(Key);
}

void TNeoDetailDropDown::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_KEYDOWN && !IsDesignTime() && NavigationKey(static_cast<Word>(Message.WParam))) {
    Message.WParam = 0;
    Message.Result = 1;
    return;
  }
  inherited::Dispatch(Message);
}

void TNeoDetailDropDown::Change() {
  FItemChange = false;
  inherited::Change();
  // FWorkMode is off after Backspace, Delete or Esc; completing then would put back the characters
  // just removed.
  if (IsDesignTime() || GetComponentState().Contains(csDesigning) || !FWorkMode) return;
  const String text = GetText();
  SetModified(text != FOldValue);
  // Only the text before the selection counts, so an earlier completion, which is selected, is not
  // taken as typed.
  const String typed = text.substr(0, static_cast<std::size_t>(std::max(0, GetSelStart())));
  const String key = CaseFold(typed, FMatchCase);
  // An empty text begins every caption: it completes nothing (else setting the text, which puts
  // the caret at 0, would complete to the first item).
  if (!key.empty()) {
    for (Integer i = 0; i < FItems->GetCount(); ++i) {
      const String& caption = FItems->GetItems(i)->GetCaption();
      if (!CaseFold(caption, FMatchCase).starts_with(key)) continue;
      // With "ap" typed and the caption "Apple", case ignored, the typed letters stay as they are
      // and Copy, counting from 1, takes "ple" from position 3: "apple".
      const String completed = text.substr(0, key.size()) + Copy(caption, static_cast<Integer>(key.size()) + 1, 255);
      // Set directly, not through SetItemIndex, which would put in the whole caption and select
      // all of it.
      FItemIndex = i;
      FItemIdx = i;
      FItemSel = static_cast<Integer>(key.size());
      FItemChange = true;
      SetText(completed);
      // Runs from the end back to the typed part, for "apple" from 5 to 2, which selects "ple", so
      // the next character typed replaces it.
      Perform(EM_SETSEL, static_cast<WPARAM>(completed.size()), static_cast<LPARAM>(key.size()));
      return;
    }
  }
  if (typed.empty()) return;
  SetText(typed);
  Perform(EM_SETSEL, static_cast<WPARAM>(typed.size()), static_cast<LPARAM>(typed.size()));
}

void TNeoDetailDropDown::KeyDown(Word& Key, TShiftState Shift) {
  if (FItems->GetCount() == 0) {
    inherited::KeyDown(Key, Shift);
    return;
  }
  // Kept apart because the inherited call gets Key by reference and may change it before the test
  // for Esc below.
  const Word key = Key;
  switch (key) {
    case VK_BACK:
    case VK_ESCAPE:
    case VK_DELETE: FWorkMode = false; break;
    case VK_RETURN:
      if (const Integer idx = FItems->IndexOf(GetText()); idx >= 0) {
        SetText(FItems->GetItems(idx)->GetCaption());
        SetItemIndex(idx);
        Change();
      }
      break;
    default: FWorkMode = true; break;
  }
  inherited::KeyDown(Key, Shift);
  // Looked up after the inherited call, so the index follows the text that call leaves.
  if (key == VK_ESCAPE)
    if (const Integer idx = FItems->IndexOf(GetText()); idx >= 0) SetItemIndex(idx);
}

void TNeoDetailDropDown::KeyUp(Word& Key, TShiftState Shift) {
  inherited::KeyUp(Key, Shift);
  // The flag is set by a completion in Change and cleared below, so one completion is handled by
  // one key release at most.
  if (!FItemChange) return;
  SetItemIndex(FItemIdx);
  FItemChange = false;
}
