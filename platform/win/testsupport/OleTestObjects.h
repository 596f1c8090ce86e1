#pragma once
// The program side of OLE drag and drop for tests: a data object over bytes per format, its format
// list, a drop source that drops when the left button is let go and cancels on Escape, and a drop
// target that takes the effect from the keys (or refuses) and records every call and what arrived.
#include "platform/win/ComObject.h"
#include "platform/win/MimeFormats.h"
#include "platform/win/Ole2.h"
#include "platform/win/WinUser.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace oletest {

// Every call the objects of one test took, in order ("Enter 2", "Over 2", "Feedback 0" ...).
inline std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

// Objects of these classes still alive; freed ones count up Freed.
inline int& Live() {
  static int live = 0;
  return live;
}

// A test object implementing interface I, counted in Live while it exists.
template <class I>
class TCounted : public wincore::TComObject<I> {
public:
  explicit TCounted(const IID& AIid) : wincore::TComObject<I>(AIid) { ++Live(); }

protected:
  ~TCounted() override { --Live(); }
};

// A text's UTF-16 units and its terminating zero, as a clipboard or a drop holds CF_UNICODETEXT.
inline std::string Utf16Z(const String& s) {
  return std::string(reinterpret_cast<const char*>(s.c_str()), (s.size() + 1) * sizeof(Char));
}

// Bytes of a private format in a pattern a receiver checks byte for byte.
inline std::string Pattern(std::size_t n) {
  std::string b(n, '\0');
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<char>((i * 7 + (i >> 13)) & 0xFF);
  return b;
}

inline FORMATETC HGlobalFormat(CLIPFORMAT AFormat) {
  FORMATETC f;
  f.cfFormat = AFormat;
  return f;
}

// The CF_HDROP bytes of a list of files: the header, then each name in UTF-16 with its zero, then
// the closing zero.
inline std::string FileList(const std::vector<String>& ANames) {
  DROPFILES h{};
  h.fWide = TRUE;
  std::string b(reinterpret_cast<const char*>(&h), sizeof h);
  for (const String& n : ANames) b.append(reinterpret_cast<const char*>(n.c_str()), (n.size() + 1) * sizeof(Char));
  return b + std::string(sizeof(Char), '\0');
}

// Bytes per format, handed out as new global blocks.
class TBytesData : public TCounted<IDataObject> {
public:
  TBytesData() : TCounted(IID_IDataObject) {}
  void Add(CLIPFORMAT AFormat, std::string ABytes) {
    FOrder.push_back(AFormat);
    FBytes[AFormat] = std::move(ABytes);
  }
  void AddText(const String& AText) {
    Add(CF_UNICODETEXT, std::string(reinterpret_cast<const char*>(AText.c_str()), (AText.size() + 1) * sizeof(Char)));
  }
  HRESULT GetData(FORMATETC* Format, STGMEDIUM* Medium) override {
    HRESULT hr = QueryGetData(Format);
    if (hr != S_OK) return hr;
    const std::string& b = FBytes[Format->cfFormat];
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, b.size());
    if (!g) return E_OUTOFMEMORY;
    if (!b.empty()) {
      std::memcpy(GlobalLock(g), b.data(), b.size());
      GlobalUnlock(g);
    }
    Medium->tymed = TYMED_HGLOBAL;
    Medium->hGlobal = g;
    Medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return DV_E_FORMATETC; }
  HRESULT QueryGetData(FORMATETC* Format) override {
    if (!Format || !(Format->tymed & TYMED_HGLOBAL) || Format->dwAspect != DVASPECT_CONTENT) return DV_E_FORMATETC;
    return FBytes.count(Format->cfFormat) ? S_OK : DV_E_FORMATETC;
  }
  HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC* Out) override {
    if (Out) Out->ptd = nullptr;
    return E_NOTIMPL;
  }
  HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT EnumFormatEtc(DWORD Direction, IEnumFORMATETC** Enum) override {
    *Enum = nullptr;
    if (Direction != DATADIR_GET) return E_NOTIMPL;
    *Enum = wincore::NewFormatEnumerator(std::vector<UINT>(FOrder.begin(), FOrder.end()));
    return S_OK;
  }
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT EnumDAdvise(IEnumSTATDATA** Enum) override {
    if (Enum) *Enum = nullptr;
    return OLE_E_ADVISENOTSUPPORTED;
  }

private:
  std::vector<CLIPFORMAT> FOrder;
  std::map<CLIPFORMAT, std::string> FBytes;
};

// Drops when the left button is up, cancels on Escape, lets the platform show its cursors.
class TButtonSource : public TCounted<IDropSource> {
public:
  TButtonSource() : TCounted(IID_IDropSource) {}
  HRESULT QueryContinueDrag(BOOL Escape, DWORD Keys) override {
    if (Escape) return DRAGDROP_S_CANCEL;
    return (Keys & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
  }
  HRESULT GiveFeedback(DWORD Effect) override {
    Calls().push_back("Feedback " + std::to_string(Effect));
    return DRAGDROP_S_USEDEFAULTCURSORS;
  }
};

// Takes copy with Ctrl, move where allowed, copy otherwise; or refuses everything (Refuse). On a
// drop it reads the formats asked for in Wanted into Dropped.
class TRecordingTarget : public TCounted<IDropTarget> {
public:
  TRecordingTarget() : TCounted(IID_IDropTarget) {}
  bool Refuse = false;
  std::vector<CLIPFORMAT> Wanted;
  std::map<CLIPFORMAT, std::string> Dropped;
  std::vector<CLIPFORMAT> Offered;   // the formats the data object listed on entry
  POINTL LastPoint;

  HRESULT DragEnter(IDataObject* Data, DWORD Keys, POINTL Pt, DWORD* Effect) override {
    Offered.clear();
    IEnumFORMATETC* e = nullptr;
    if (Data->EnumFormatEtc(DATADIR_GET, &e) == S_OK) {
      FORMATETC f;
      while (e->Next(1, &f, nullptr) == S_OK) Offered.push_back(f.cfFormat);
      e->Release();
    }
    return Answer("Enter", Keys, Pt, Effect);
  }
  HRESULT DragOver(DWORD Keys, POINTL Pt, DWORD* Effect) override { return Answer("Over", Keys, Pt, Effect); }
  HRESULT DragLeave() override {
    Calls().push_back("Leave");
    return S_OK;
  }
  HRESULT Drop(IDataObject* Data, DWORD Keys, POINTL Pt, DWORD* Effect) override {
    for (CLIPFORMAT f : Wanted) {
      FORMATETC fe = HGlobalFormat(f);
      STGMEDIUM m;
      if (Data->GetData(&fe, &m) == S_OK) {
        Dropped[f] = wincore::BlockBytes(m.hGlobal);
        ReleaseStgMedium(&m);
      }
    }
    return Answer("Drop", Keys, Pt, Effect);
  }

private:
  HRESULT Answer(const char* AWhat, DWORD Keys, POINTL Pt, DWORD* Effect) {
    LastPoint = Pt;
    DWORD allowed = *Effect;
    if (Refuse)
      *Effect = DROPEFFECT_NONE;
    else if (Keys & MK_CONTROL)
      *Effect = DROPEFFECT_COPY;
    else
      *Effect = (allowed & DROPEFFECT_MOVE) ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
    Calls().push_back(std::string(AWhat) + " " + std::to_string(*Effect));
    return S_OK;
  }
};

}  // namespace oletest
