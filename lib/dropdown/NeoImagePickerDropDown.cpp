/*
 * An edit that shows one picture out of a list and drops down a grid to choose another. FItems and
 * FItemIndex hold the real state; the grid works on a copy that is refilled before each drop-down,
 * with the same positions, so indices pass between the two unchanged. A choice in the grid comes
 * back through OnItemSelect to SelectorItemSelect and on to SetItemIndex, which fires the events.
 * FInternalCall marks choices made by key or wheel, which must not close the popup, and
 * FOldItemIndex keeps the index that a cancelled popup returns to.
 */
#include "lib/dropdown/NeoImagePickerDropDown.h"

#include "lib/base/NeoSetter.h"
#include "lib/dropdown/NeoDropDownForm.h"
#include "lib/dropdown/NeoDropDownUtils.h"
#include "platform/rtl/FileSearch.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ImgList.h"

// ---------------------------------------------------------------------------------------------
// Items

void TImageItem::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TImageItem*>(Source);
  // A source of another class is left to the base class.
  if (!s) {
    TCollectionItem::Assign(Source);
    return;
  }
  SetCaption(s->GetCaption());
  SetImageIndex(s->GetImageIndex());
  SetImage(s->GetImage());
  SetEnabled(s->GetEnabled());
  SetHint(s->GetHint());
}

// ---------------------------------------------------------------------------------------------
// Construction

TNeoImagePickerDropDown::TNeoImagePickerDropDown(TComponent* AOwner)
    : TNeoCustomDropDown(AOwner),
      FItems(std::make_unique<TImageItems>(this)),
      FItemAppearance(std::make_unique<TItemAppearance>(this)),
      FSearch(this) {
  RegisterNeoImagePickerDropDownRtti();
  // Nothing reacts to item changes directly; PrepareSelector copies the items afresh before the
  // popup opens.
  FItems->OnChange = [](TObject*) {};
  SetAutoSize(false);
  SetEditorEnabled(false);
  SetDropDownEnabled(true);
  SetCursor(crArrow);
  // The base constructor built the popup before this class existed: add the grid now.
  if (!GetComponentState().Contains(csDesigning)) CreateDropDownForm();
}

TNeoImagePickerDropDown::~TNeoImagePickerDropDown() {
  // Both callbacks capture this object, and the selector, which is owned by it, is still alive
  // after this destructor's body, so they are detached first.
  if (FItemSelector) {
    FItemSelector->OnItemSelect = nullptr;
    FItemSelector->OnDrawItem = nullptr;
  }
}

void TNeoImagePickerDropDown::CreateDropDownForm() {
  inherited::CreateDropDownForm();
  if (!FItems) return;   // the base constructor's call
  // The method may run again: the grid is created once, and later calls only refresh its colour
  // and panel.
  if (!FItemSelector) {
    FItemSelector = new TNeoCustomItemSelector(this);
    if (FDropDownForm) FItemSelector->SetParent(FDropDownForm);
    FItemSelector->SetSelectorType(stImage);
    FItemSelector->SetLeft(0);
    FItemSelector->SetTop(0);
    FItemSelector->SetHeight(150);
  }
  FItemSelector->SetColor(GetDropDownColor());
  FItemSelector->UpdateSelectorPanel();
  SetControl(FItemSelector);
}

void TNeoImagePickerDropDown::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  // The selector can be destroyed before the edit, which is why its users test the pointer.
  if (Operation == opRemove && AComponent == FItemSelector) FItemSelector = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Selection

void TNeoImagePickerDropDown::SetItemIndex(Integer Value) {
  // Every negative index means "none".
  if (Value < 0) Value = -1;
  // The same index or one past the end changes nothing and fires no event. With 5 items and index
  // 2, a value of 7 is ignored, while -4 has become -1 and clears the selection.
  if (Value == FItemIndex || Value >= FItems->GetCount()) return;
  FItemIndex = Value;
  Invalidate();
  if (OnChange) OnChange(this);
  if (OnSelect) OnSelect(this);
}

Integer TNeoImagePickerDropDown::GetImageIndex() const {
  return FItemIndex < 0 ? -1 : FItems->GetItems(FItemIndex)->GetImageIndex();
}

void TNeoImagePickerDropDown::SetImageIndex(Integer Value) {
  // With duplicate image indices the first item wins; an index no item has clears the selection.
  for (Integer i = 0; i < FItems->GetCount(); ++i)
    if (FItems->GetItems(i)->GetImageIndex() == Value) {
      SetItemIndex(i);
      return;
    }
  SetItemIndex(-1);
}

void TNeoImagePickerDropDown::SelectStep(TSelectStep Step) {
  const Integer target = SelectStepTarget(Step, FItemIndex, FItems->GetCount());
  // A negative target means there is nowhere to go, not "select none", so it must not reach
  // SetItemIndex.
  if (target >= 0) SetItemIndex(target);
}

bool TNeoImagePickerDropDown::PopupOpen() const {
  return FDroppedDown && FDropDownForm && FDropDownForm->GetVisible();
}

void TNeoImagePickerDropDown::SelectorItemSelect() {
  SetItemIndex(FItemSelector->GetItemIndex());
  // The index is taken over before the popup closes, and closing without cancel keeps it. Choices
  // made under FInternalCall leave the popup open.
  if (!FInternalCall) DoHideDropDown(false);
}

void TNeoImagePickerDropDown::WheelStep(bool Down) {
  if (!GetEnabled() || GetReadOnly() || !FItemSelector) return;
  // In an open popup the wheel moves only the hot item, and the value stays until that item is
  // taken with Enter or a click. With the popup closed the wheel changes the selection itself.
  if (PopupOpen()) {
    if (Down) FItemSelector->HotNext();
    else FItemSelector->HotPrevious();
    return;
  }
  TInternalCall internal(FInternalCall);
  if (Down) FItemSelector->SelectNext();
  else FItemSelector->SelectPrevious();
}

// ---------------------------------------------------------------------------------------------
// Adding items

void TNeoImagePickerDropDown::AddImagesFromImageList() {
  TCustomImageList* images = GetImages();
  if (!images) return;
  // Items are appended, not replaced: 3 images added to 2 existing items give 5 items, the new
  // ones with image indices 0, 1 and 2.
  for (Integer i = 0; i < images->GetCount(); ++i) FItems->Add()->SetImageIndex(i);
}

void TNeoImagePickerDropDown::AddImageFile(const String& FileName, bool SetImageCaption) {
  TImageItem* item = FItems->Add();
  try {
    item->GetImage()->LoadFromFile(FileName);
    // Reached only when the picture has loaded, so an item whose file failed has no caption
    // either.
    if (SetImageCaption) item->SetCaption(ExtractFileName(FileName));
  } catch (...) {
    // Whatever failed (no such file, a folder, a damaged picture), the item stays, empty.
    item->GetImage()->SetGraphic(nullptr);
  }
}

void TNeoImagePickerDropDown::AddImagesFromFolder(const String& AFolder, bool SetImageCaption) {
  // The argument is a search pattern with its path, such as C:\Pics\*.bmp. The search returns bare
  // names, so the path part, C:\Pics\, is put back in front of each.
  const String folder = ExtractFilePath(AFolder);
  TSearchRec found;
  if (FindFirst(AFolder, 255, found) != 0) return;
  do AddImageFile(folder + found.Name, SetImageCaption);
  while (FindNext(found) == 0);
  FindClose(found);
}

// ---------------------------------------------------------------------------------------------
// The popup

void TNeoImagePickerDropDown::FillSelector() {
  // Callers must have checked FItemSelector. The copy keeps the order of FItems, on which the
  // shared indices rest.
  TSelectorItems* items = FItemSelector->GetItems();
  items->BeginUpdate();
  items->Clear();
  for (Integer i = 0; i < FItems->GetCount(); ++i) {
    TImageItem* m = FItems->GetItems(i);
    TSelectorItem* s = items->Add();
    s->SetCaption(m->GetCaption());
    s->SetImage(m->GetImage());
    s->SetImageIndex(m->GetImageIndex());
    s->SetHint(m->GetHint());
  }
  items->EndUpdate();
  FItemSelector->UpdateSelectorPanel();
}

void TNeoImagePickerDropDown::PrepareSelector() {
  if (!FItemSelector) return;
  // Detached while the grid is set up, so that restoring the index below is not taken for a user's
  // choice, which would hide the popup.
  FItemSelector->OnItemSelect = nullptr;
  FItemSelector->SetColumns(FColumns);
  FItemSelector->SetImages(GetImages());
  FItemSelector->SetItemLayout(FLayout);
  FItemSelector->SetColor(GetDropDownColor());
  FItemSelector->SetItemAppearance(FItemAppearance.get());
  FillSelector();
  // Needs the items in place, so it follows FillSelector.
  FItemSelector->SetItemIndex(FItemIndex);
  FItemSelector->OnItemSelect = [this](TObject*) { SelectorItemSelect(); };
  FItemSelector->SetShowHint(GetShowHint());
}

void TNeoImagePickerDropDown::DoBeforeDropDown() {
  inherited::DoBeforeDropDown();
  PrepareSelector();
  if (FItemSelector) {
    if (OnDrawItem)
      FItemSelector->OnDrawItem = [this](TObject*, TCanvas* Canvas, TRect R, Integer Index) {
        // Tested again at each call, since the handler may be removed while the popup is open.
        if (OnDrawItem) OnDrawItem(this, Canvas, R, Index);
      };
    else
      FItemSelector->OnDrawItem = nullptr;
  }
  // The index DoHideDropDown goes back to on cancel.
  FOldItemIndex = FItemIndex;
}

void TNeoImagePickerDropDown::UpdateDropDownSize() {
  if (!FItemSelector) {
    inherited::UpdateDropDownSize();
    return;
  }
  FItemSelector->SetAlign(alNone);
  const TSize panel = FItemSelector->GetPanelSize();
  // A drop-down width or height below 1 means automatic: the panel's size plus 4, so a panel of
  // 120 by 90 gives a grid of 124 by 94. Otherwise the grid's size is left alone here.
  if (GetDropDownWidth() < 1) FItemSelector->SetWidth(panel.cx + 4);
  if (GetDropDownHeight() < 1) FItemSelector->SetHeight(panel.cy + 4);
  inherited::UpdateDropDownSize();
  // Asked after the base has set the size, on which the need for a scroll bar depends. The popup
  // is widened by the bar at the control's resolution, so that it takes no room from the columns.
  if (FDropDownForm && FItemSelector->GetVertScrollBar()->IsScrollBarVisible())
    FDropDownForm->SetWidth(FDropDownForm->GetWidth() + GetSystemMetricsForDpi(SM_CXVSCROLL, ControlPixelsPerInch(this)));
}

void TNeoImagePickerDropDown::DoHideDropDown(bool Cancel) {
  // Only a popup that was open has an index to go back to; Esc on the closed edit keeps it.
  const bool wasOpen = PopupOpen();
  inherited::DoHideDropDown(Cancel);
  // Keys change the index while the popup is open, so cancelling has to undo them: opened at 2 and
  // moved to 5, it returns to 2, firing OnChange and OnSelect once more.
  if (Cancel && wasOpen) SetItemIndex(FOldItemIndex);
}

// ---------------------------------------------------------------------------------------------
// Styles

void TNeoImagePickerDropDown::SetComponentStyle(TNeoStyle AStyle) {
  inherited::SetComponentStyle(AStyle);
  SetItemAppearanceStyle(FItemAppearance.get(), AStyle);
}

void TNeoImagePickerDropDown::SetSelectionColorStyle(TSelectionColorStyle Value) {
  inherited::SetSelectionColorStyle(Value);
  if (FItemAppearance) FItemAppearance->SetColorStyle(Value);
}

// ---------------------------------------------------------------------------------------------
// Painting

void TNeoImagePickerDropDown::PaintSelectedImage() {
  if (!HandleAllocated()) return;
  const bool custom = static_cast<bool>(OnDrawSelectedImage);
  // A handler is called even with nothing selected; without one, the item lookup below needs a
  // valid index.
  if (!custom && FItemIndex < 0) return;
  HDC dc = GetDC(GetHandle());
  if (!dc) return;
  {
    TCanvas canvas;
    canvas.SetHandle(dc);
    const TRect r = GetEditRect();
    auto centred = [&](Integer W, Integer H) {
      // In an edit area from 2 to 82, a picture 32 wide starts at 2 + (80 - 32) / 2 = 26. One
      // larger than the area sticks out evenly on both sides.
      return TPoint{r.left + (r.right - r.left - W) / 2, r.top + (r.bottom - r.top - H) / 2};
    };
    if (custom) {
      // The handler comes first, then the item's own picture, and the image list only when the
      // item has none.
      OnDrawSelectedImage(this, &canvas, r);
    } else if (TImageItem* item = FItems->GetItems(FItemIndex); HasGraphic(item->GetImage())) {
      TGraphic* g = item->GetImage()->GetGraphic();
      const TPoint at = centred(g->GetWidth(), g->GetHeight());
      canvas.Draw(at.x, at.y, g);
    } else if (TCustomImageList* images = GetImages(); images && item->GetImageIndex() >= 0) {
      const TPoint at = centred(images->GetWidth(), images->GetHeight());
      images->Draw(&canvas, at.x, at.y, item->GetImageIndex(), true);
    }
    // The canvas lets go of the device context before it is destroyed and before ReleaseDC gives
    // the context back.
    canvas.SetHandle(nullptr);
  }
  ReleaseDC(GetHandle(), dc);
}

// ---------------------------------------------------------------------------------------------
// Keys

bool TNeoImagePickerDropDown::TakeHotItem(Word Key) {
  if (Key != VK_RETURN || !GetEnabled() || !PopupOpen() || !FItemSelector) return false;
  const Integer hot = FItemSelector->GetItemHot();
  if (hot < 0) return false;
  // No TInternalCall here, so the choice closes the popup like a click.
  FItemSelector->SetItemIndex(hot);
  return true;
}

void TNeoImagePickerDropDown::NavigationKey(Word Key, bool Handled) {
  if (!GetEnabled() || AltDown()) return;
  const bool open = PopupOpen() && FItemSelector;
  TNeoCustomItemSelector* s = FItemSelector;
  switch (Key) {
    case VK_RETURN:
      // Enter confirms the present item again, unless TakeHotItem has already dealt with the key.
      if (!Handled && OnSelect) OnSelect(this);
      break;
    case VK_PRIOR:
    case VK_NEXT:
      if (s) {
        // Paging works with the popup closed too, when the grid's copy may not match FItems yet.
        if (s->GetItems()->GetCount() != FItems->GetCount()) FillSelector();
        const Integer target = PageTarget(s, Key == VK_NEXT, FItems->GetCount());
        if (target >= 0) SelectInSelector(s, target, FInternalCall);
      }
      break;
    case VK_END:
    case VK_HOME:
      // With an open popup the step goes through the grid, so that its selection moves along;
      // otherwise it acts on FItemIndex directly.
      if (open) {
        TInternalCall internal(FInternalCall);
        if (Key == VK_END) s->SelectLast();
        else s->SelectFirst();
      } else {
        SelectStep(Key == VK_END ? TSelectStep::Last : TSelectStep::First);
      }
      break;
    case VK_LEFT:
    case VK_RIGHT:
      // With the editor enabled these keys are left to the text caret.
      if (open && !GetEditorEnabled()) {
        TInternalCall internal(FInternalCall);
        if (Key == VK_LEFT) s->SelectPrevious();
        else s->SelectNext();
      }
      break;
    case VK_UP:
    case VK_DOWN:
      if (open) {
        const Integer current = s->GetItemIndex();
        // One row up or down: with 4 columns, item 5 leads to 9 or 1, and Up from item 2 gives -2
        // and is ignored. With nothing selected either key starts at item 0.
        const Integer index = current < 0 ? 0 : current + (Key == VK_DOWN ? FColumns : -FColumns);
        if (index >= 0) SelectInSelector(s, index, FInternalCall);
      } else {
        SelectStep(Key == VK_DOWN ? TSelectStep::Next : TSelectStep::Previous);
      }
      break;
    default:
      // Other keys feed the search text, and the grid looks up the item matching what has been
      // typed so far.
      if (!CtrlDown() && s && FSearch.AddKey(Key)) {
        TInternalCall internal(FInternalCall);
        s->LookupItem(FSearch.GetText());
      }
      break;
  }
}

void TNeoImagePickerDropDown::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_KEYDOWN: {
      if (IsDesignTime()) break;
      const auto key = static_cast<Word>(Message.WParam);
      // The hot item is taken before the inherited handling, which may close the popup, and
      // navigation follows after it.
      const bool handled = TakeHotItem(key);
      inherited::Dispatch(Message);
      NavigationKey(key, handled);
      return;
    }
    case WM_PAINT:
      // The base paints the edit first, and the picture goes on top.
      inherited::Dispatch(Message);
      PaintSelectedImage();
      return;
    default: break;
  }
  inherited::Dispatch(Message);
}
