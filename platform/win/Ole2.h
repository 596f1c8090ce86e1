#pragma once
// OLE drag and drop: windows registered as drop targets, and the modal drag that carries a data
// object from a drop source to the target under the pointer, in this program or in another one.
#include "platform/win/OleIdl.h"

// Counted per thread: S_OK for the first call on a thread, S_FALSE for every further one; each
// call wants its OleUninitialize.
HRESULT OleInitialize(void* Reserved);
void OleUninitialize();

// Makes AWindow a drop target: the window keeps a reference to ATarget until RevokeDragDrop or
// its destruction. DRAGDROP_E_ALREADYREGISTERED for a window registered already,
// DRAGDROP_E_INVALIDHWND for no window, CO_E_NOTINITIALIZED before OleInitialize.
HRESULT RegisterDragDrop(HWND AWindow, IDropTarget* ATarget);
// Releases the target; DRAGDROP_E_NOTREGISTERED when the window has none.
HRESULT RevokeDragDrop(HWND AWindow);

// The modal drag: takes the mouse and runs on the calling thread until the source drops or
// cancels (Escape, or the button let go over no target that takes the data). Timers, paints and
// posted messages keep running inside it. DRAGDROP_S_DROP with the effect the target took in
// *AEffect, or DRAGDROP_S_CANCEL with DROPEFFECT_NONE.
HRESULT DoDragDrop(IDataObject* AData, IDropSource* ASource, DWORD AOkEffects, DWORD* AEffect);

// Frees what a medium holds (or releases its pUnkForRelease) and empties it.
void ReleaseStgMedium(STGMEDIUM* AMedium);
