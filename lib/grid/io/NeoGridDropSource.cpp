// TNSGDropSource and the two functions that start a drag from the grid.
#include "lib/grid/io/NeoGridDragDrop.h"

namespace {

// The MK_ flag of the primary button as the system maps the buttons.
DWORD PrimaryButtonFlag() { return GetSystemMetrics(SM_SWAPBUTTON) ? MK_RBUTTON : MK_LBUTTON; }

// Runs the modal drag of AData; the source's last feedback having had no effect cancels it.
HRESULT RunDrag(TNSGDropSource* DropSource, TSourceDataObject* AData, DWORD OkEffects, DWORD& Effect) {
  wincore::TComRef<TSourceDataObject> data;
  data.Reset(AData, true);
  HRESULT result = DoDragDrop(data.Get(), DropSource, OkEffects, &Effect);
  return DropSource->GetNoAccept() ? DRAGDROP_S_CANCEL : result;
}

}  // namespace

TNSGDropSource::TNSGDropSource() : TComObject(IID_IDropSource) {}

HRESULT TNSGDropSource::QueryContinueDrag(BOOL EscapePressed, DWORD KeyState) {
  HRESULT result = S_OK;
  if (EscapePressed) {
    DragStopped();
    result = DRAGDROP_S_CANCEL;
  } else if (!(KeyState & PrimaryButtonFlag())) {
    DragStopped();
    result = DRAGDROP_S_DROP;
  }
  QueryDrag();
  return result;
}

HRESULT TNSGDropSource::GiveFeedback(DWORD Effect) {
  FNoAccept = Effect == DROPEFFECT_NONE;
  CurrentEffect(Effect);
  return DRAGDROP_S_USEDEFAULTCURSORS;
}

HRESULT DragCellText(TNSGDropSource* DropSource, const String& Text, const String& RTF, DWORD& Effect,
                     DWORD OkEffects, TMemoryStream* Stream) {
  return RunDrag(DropSource, new TSourceDataObject(Text, RTF, -1, Stream), OkEffects, Effect);
}

HRESULT DragGridColumn(TNSGDropSource* DropSource, Integer Column, DWORD OkEffects, DWORD& Effect) {
  return RunDrag(DropSource, new TSourceDataObject(String(), String(), Column, nullptr), OkEffects, Effect);
}
