#pragma once
// Helpers for COM-style objects: a reference held for a scope, and the reference count and
// QueryInterface of an object implementing one interface (the platform's reference-counted base,
// for the platform's own objects and for the interfaces programs implement).
#include "platform/win/ObjIdl.h"

namespace wincore {

// A reference held for as long as the holder lives.
template <class T>
class TComRef {
public:
  TComRef() = default;
  explicit TComRef(T* p) { Reset(p); }
  TComRef(const TComRef&) = delete;
  TComRef& operator=(const TComRef&) = delete;
  ~TComRef() { Reset(); }
  // Holds p: a reference of its own, or (adopt) the one the caller hands over.
  void Reset(T* p = nullptr, bool adopt = false) {
    if (p && !adopt) p->AddRef();
    if (FPtr) FPtr->Release();
    FPtr = p;
  }
  T* Get() const { return FPtr; }
  T* operator->() const { return FPtr; }
  explicit operator bool() const { return FPtr != nullptr; }

private:
  T* FPtr = nullptr;
};

// An object implementing interface I (answering to IUnknown and AIid), freed with its last
// Release. It starts with one reference, the creator's.
template <class I>
class TComObject : public I {
public:
  explicit TComObject(const IID& AIid) : FIid(AIid) {}
  HRESULT QueryInterface(const IID& Iid, void** Object) override {
    if (!Object) return E_POINTER;
    *Object = nullptr;
    if (!(Iid == IID_IUnknown) && !(Iid == FIid)) return E_NOINTERFACE;
    *Object = static_cast<I*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++FRefs; }
  ULONG Release() override {
    ULONG n = --FRefs;
    if (n == 0) delete this;
    return n;
  }
  ULONG Refs() const { return FRefs; }

protected:
  virtual ~TComObject() = default;

private:
  IID FIid;
  ULONG FRefs = 1;
};

}  // namespace wincore
