#pragma once
// The interfaces of OLE drag and drop: data objects and their format lists, drop sources and drop
// targets, the structures they pass (FORMATETC, STGMEDIUM, DROPFILES) and their result codes.
#include "platform/win/ObjIdl.h"
#include "platform/win/WinTypes.h"

using CLIPFORMAT = WORD;

constexpr DWORD DVASPECT_CONTENT = 1, DVASPECT_THUMBNAIL = 2, DVASPECT_ICON = 4, DVASPECT_DOCPRINT = 8;
constexpr DWORD TYMED_NULL = 0, TYMED_HGLOBAL = 1, TYMED_FILE = 2, TYMED_ISTREAM = 4, TYMED_ISTORAGE = 8,
                TYMED_GDI = 16, TYMED_MFPICT = 32, TYMED_ENHMF = 64;
constexpr DWORD DATADIR_GET = 1, DATADIR_SET = 2;

// The key state a drop target and a drop source are told: the MK_* mouse and key flags with Alt
// as MK_ALT.
constexpr DWORD MK_ALT = 0x0020;

constexpr HRESULT DV_E_FORMATETC = static_cast<HRESULT>(0x80040064);
constexpr HRESULT DV_E_TYMED = static_cast<HRESULT>(0x80040069);
constexpr HRESULT OLE_E_ADVISENOTSUPPORTED = static_cast<HRESULT>(0x80040003);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFF);
constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0);
constexpr HRESULT DRAGDROP_S_USEDEFAULTCURSORS = static_cast<HRESULT>(0x00040102);
constexpr HRESULT DRAGDROP_E_NOTREGISTERED = static_cast<HRESULT>(0x80040100);
constexpr HRESULT DRAGDROP_E_ALREADYREGISTERED = static_cast<HRESULT>(0x80040101);
constexpr HRESULT DRAGDROP_E_INVALIDHWND = static_cast<HRESULT>(0x80040102);

// {0000010E-...}, {00000103-...}, {00000121-...}, {00000122-...}, all ending C000-000000000046
constexpr IID IID_IDataObject{0x0000010E, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID IID_IEnumFORMATETC{0x00000103, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID IID_IDropSource{0x00000121, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID IID_IDropTarget{0x00000122, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// A target device for rendering; nothing here renders for a device, so it is always nullptr.
struct DVTARGETDEVICE {
  DWORD tdSize = 0;
};

struct FORMATETC {
  CLIPFORMAT cfFormat = 0;
  DVTARGETDEVICE* ptd = nullptr;
  DWORD dwAspect = DVASPECT_CONTENT;
  LONG lindex = -1;
  DWORD tymed = TYMED_HGLOBAL;
};

// Data handed over: a global memory block (TYMED_HGLOBAL) or a stream (TYMED_ISTREAM). With
// pUnkForRelease set, ReleaseStgMedium releases that object instead of freeing the data.
struct STGMEDIUM {
  DWORD tymed = TYMED_NULL;
  union {
    HGLOBAL hGlobal;
    IStream* pstm;
    LPWSTR lpszFileName;
  };
  IUnknown* pUnkForRelease = nullptr;
  STGMEDIUM() : hGlobal(nullptr) {}
};

struct POINTL {
  LONG x = 0;
  LONG y = 0;
};

// The header of a CF_HDROP block: the names follow at pFiles, each zero-terminated, the list ending
// with an empty name; wide (UTF-16) names when fWide is set, 8-bit ANSI names otherwise.
struct DROPFILES {
  DWORD pFiles = sizeof(DROPFILES);
  POINTL pt;
  BOOL fNC = FALSE;
  BOOL fWide = FALSE;
};

class IAdviseSink;
class IEnumSTATDATA;

class IEnumFORMATETC : public IUnknown {
public:
  // Copies up to Count entries; S_OK when all Count were copied, S_FALSE otherwise.
  virtual HRESULT Next(ULONG Count, FORMATETC* Entries, ULONG* Fetched) = 0;
  virtual HRESULT Skip(ULONG Count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumFORMATETC** Copy) = 0;

protected:
  ~IEnumFORMATETC() = default;
};

class IDataObject : public IUnknown {
public:
  // A new medium with the data in the format asked for; the caller owns it (ReleaseStgMedium).
  virtual HRESULT GetData(FORMATETC* Format, STGMEDIUM* Medium) = 0;
  virtual HRESULT GetDataHere(FORMATETC* Format, STGMEDIUM* Medium) = 0;
  virtual HRESULT QueryGetData(FORMATETC* Format) = 0;
  virtual HRESULT GetCanonicalFormatEtc(FORMATETC* In, FORMATETC* Out) = 0;
  virtual HRESULT SetData(FORMATETC* Format, STGMEDIUM* Medium, BOOL Release) = 0;
  virtual HRESULT EnumFormatEtc(DWORD Direction, IEnumFORMATETC** Enum) = 0;
  virtual HRESULT DAdvise(FORMATETC* Format, DWORD Advf, IAdviseSink* Sink, DWORD* Connection) = 0;
  virtual HRESULT DUnadvise(DWORD Connection) = 0;
  virtual HRESULT EnumDAdvise(IEnumSTATDATA** Enum) = 0;

protected:
  ~IDataObject() = default;
};

class IDropSource : public IUnknown {
public:
  // S_OK goes on, DRAGDROP_S_DROP drops, DRAGDROP_S_CANCEL cancels the drag.
  virtual HRESULT QueryContinueDrag(BOOL EscapePressed, DWORD KeyState) = 0;
  // The effect the target under the pointer would take; DRAGDROP_S_USEDEFAULTCURSORS lets the
  // platform show its drag cursor.
  virtual HRESULT GiveFeedback(DWORD Effect) = 0;

protected:
  ~IDropSource() = default;
};

// Points are screen coordinates; *Effect comes in as the effects the source allows and goes out
// as the one the target takes.
class IDropTarget : public IUnknown {
public:
  virtual HRESULT DragEnter(IDataObject* Data, DWORD KeyState, POINTL Pt, DWORD* Effect) = 0;
  virtual HRESULT DragOver(DWORD KeyState, POINTL Pt, DWORD* Effect) = 0;
  virtual HRESULT DragLeave() = 0;
  virtual HRESULT Drop(IDataObject* Data, DWORD KeyState, POINTL Pt, DWORD* Effect) = 0;

protected:
  ~IDropTarget() = default;
};
