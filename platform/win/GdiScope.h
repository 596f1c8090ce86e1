#pragma once
// Scope helpers for GDI drawing: an object selected into a DC and the one it replaced put back, a
// DC's state (clip region, selected objects, modes) saved and restored, and a memory DC with a
// bitmap of its own. Each undoes what it did on every exit, in reverse order of construction when
// several are nested.
#include "platform/win/WinGdi.h"

// Selects AObject into ADC for the scope; the object it replaced comes back afterwards. The object
// stays the caller's.
class TSelectObjectScope {
public:
  TSelectObjectScope(HDC ADC, HGDIOBJ AObject) : FDC(ADC), FObject(AObject), FOld(SelectObject(ADC, AObject)) {}
  ~TSelectObjectScope() { SelectObject(FDC, FOld); }
  TSelectObjectScope(const TSelectObjectScope&) = delete;
  TSelectObjectScope& operator=(const TSelectObjectScope&) = delete;
  HGDIOBJ Object() const { return FObject; }

private:
  HDC FDC;
  HGDIOBJ FObject;
  HGDIOBJ FOld;
};

// As TSelectObjectScope for an object made for the scope: it is deleted once the old one is back.
class TOwnedObjectScope {
public:
  TOwnedObjectScope(HDC ADC, HGDIOBJ AObject) : FOwned{AObject}, FSelection(ADC, AObject) {}
  HGDIOBJ Object() const { return FOwned.Object; }

private:
  struct TOwned {
    explicit TOwned(HGDIOBJ AObject) : Object(AObject) {}
    ~TOwned() { DeleteObject(Object); }
    TOwned(const TOwned&) = delete;
    TOwned& operator=(const TOwned&) = delete;
    HGDIOBJ Object;
  };
  TOwned FOwned;                  // destroyed last: deleted after the selection is undone
  TSelectObjectScope FSelection;
};

// Saves the DC's state for the scope (SaveDC / RestoreDC); with a rectangle, clips drawing to it.
class TDCStateScope {
public:
  explicit TDCStateScope(HDC ADC) : FDC(ADC), FSaved(SaveDC(ADC)) {}
  TDCStateScope(HDC ADC, const RECT& Clip) : TDCStateScope(ADC) {
    IntersectClipRect(FDC, Clip.left, Clip.top, Clip.right, Clip.bottom);
  }
  ~TDCStateScope() { RestoreDC(FDC, FSaved); }
  TDCStateScope(const TDCStateScope&) = delete;
  TDCStateScope& operator=(const TDCStateScope&) = delete;

private:
  HDC FDC;
  int FSaved;
};

// A memory DC compatible with ADC holding a bitmap of AWidth x AHeight compatible with ADC, for
// drawing off screen and copying the result with BitBlt.
class TMemoryDC {
public:
  TMemoryDC(HDC ADC, int AWidth, int AHeight)
      : FDC(CreateCompatibleDC(ADC)), FBitmap(CreateCompatibleBitmap(ADC, AWidth, AHeight)),
        FOld(SelectObject(FDC, FBitmap)) {}
  ~TMemoryDC() {
    SelectObject(FDC, FOld);
    DeleteObject(FBitmap);
    DeleteDC(FDC);
  }
  TMemoryDC(const TMemoryDC&) = delete;
  TMemoryDC& operator=(const TMemoryDC&) = delete;
  HDC Get() const { return FDC; }
  HBITMAP Bitmap() const { return FBitmap; }

private:
  HDC FDC;
  HBITMAP FBitmap;
  HGDIOBJ FOld;
};
