#pragma once
// The grid unit's start-up and what the grids of a process share: the registered messages, the
// clipboard format, the focus-window hook and the stream classes. The grid's own sources and tests
// include it; a program starts the unit through RegisterNeoGridUnits (core/NeoGridUnits.h), and
// every grid registers the shared messages at construction.
#include "lib/grid/core/NeoStringGrid.h"

// Installs the call-window-procedure hook on the calling (GUI) thread, and removes it. The hook
// re-places the focused grid's focus window on every WM_WINDOWPOSCHANGING / CHANGED.
void InstallNeoGridHook();
void RemoveNeoGridHook();
// What the grids of the process share, set by the unit's start-up.
struct TNeoGridShared {
  UINT EditDone = 0;
  UINT EditShow = 0;
  UINT EditInvalid = 0;
  UINT EditProp = 0;
  UINT DTPShiftFocus = 0;
  UINT FilterEditUpdate = 0;
  // "TNeoStringGrid Cells": the grid's cell stream on the clipboard.
  UINT ClipboardFormat = 0;
  // The common controls are newer than 4.69.
  bool ComCtl6 = false;
};
const TNeoGridShared& NeoGridShared();
// The unit's start-up, counted: only the first call works (the hook, the classes, the flag, the
// clipboard format, the registered messages); the shutdown matching the first removes the hook.
void NeoGridStartUp();
void NeoGridShutDown();
Integer NeoGridStartUpCount();
// The clipboard format and the six messages, in that order, registered once (the start-up does it,
// and every grid at construction for programs that start no units).
void RegisterNeoGridShared();
// Registers the grid's stream classes in their fixed order; a failure ends the registrations.
// Returns how many were registered.
Integer RegisterNeoGridClasses();
// Adds the unit "NeoGrid" to the program's units.
void RegisterNeoStringGridUnit();
