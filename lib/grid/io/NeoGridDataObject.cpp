// TSourceDataObject, the data a drag from the grid offers, and its format list
// TSourceEnumFormatEtc.
#include "lib/grid/io/NeoGridDragDrop.h"

#include <cstdint>
#include <cstring>

namespace {

// The length counts the terminating zero that c_str() supplies, so the receiver finds the end of
// the text inside the block.
std::string Utf16Z(const String& S) {
  return std::string(reinterpret_cast<const char*>(S.c_str()), (S.size() + 1) * sizeof(Char));
}

// The added zero becomes part of the string's size, which is what NewBlock copies.
std::string AnsiZ(const String& S) { return StringToAnsi(S) + '\0'; }

std::string Int32Bytes(std::int32_t V) { return std::string(reinterpret_cast<const char*>(&V), sizeof V); }

// The cells block: the stream's byte count, four zero bytes, then the stream's bytes.
std::string CellsBlock(TMemoryStream* S) {
  auto n = static_cast<std::uint32_t>(S->GetSize());
  std::string b(8 + std::size_t(n), '\0');
  // The string starts out zero-filled, so bytes 4 to 7 stay zero. A stream of 3 bytes makes a
  // block of 11; an empty one makes the 8-byte header alone.
  std::memcpy(b.data(), &n, sizeof n);
  if (n) std::memcpy(b.data() + 8, S->GetMemory(), n);
  return b;
}

// A new global block (moveable, shared, zero-initialised) holding B; nullptr when out of memory.
HGLOBAL NewBlock(const std::string& B) {
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, B.size());
  if (!g) return nullptr;
  // A moveable block's handle is no pointer: it must be locked for the copy and unlocked again
  // before the receiver gets it.
  if (void* p = GlobalLock(g)) {
    if (!B.empty()) std::memcpy(p, B.data(), B.size());
    GlobalUnlock(g);
  }
  return g;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TSourceDataObject
// ---------------------------------------------------------------------------------------------
TSourceDataObject::TSourceDataObject(const String& AText, const String& ARTF, Integer AColIdx, TMemoryStream* AStream)
    : TComObject(IID_IDataObject), textdata(AText), rtfdata(ARTF), scolidx(AColIdx), memstr(AStream) {
  // DropFormatIds answers only what is registered so far; without this call the ids compared in
  // QueryGetData could still be 0.
  RegisterDropFormats();
}

HRESULT TSourceDataObject::QueryGetData(FORMATETC* Format) {
  // The medium is compared as a whole value, so a request that combines TYMED_HGLOBAL with other
  // media is refused.
  if (!Format || Format->dwAspect != DVASPECT_CONTENT || Format->tymed != TYMED_HGLOBAL) return DV_E_FORMATETC;
  const TDropClipFormats& ids = DropFormatIds();
  CLIPFORMAT f = Format->cfFormat;
  bool offered = ((f == CF_TEXT || f == CF_UNICODETEXT) && !textdata.empty()) ||
                 (f == ids.RTF && !textdata.empty() && OleDropRTF()) || (f == ids.GridCells && memstr) ||
                 (f == ids.GridCol && scolidx != -1);
  return offered ? S_OK : DV_E_FORMATETC;
}

// Relies on QueryGetData having accepted F: whatever matches no earlier test is taken for the
// cells, and CellsBlock reads through memstr unchecked.
std::string TSourceDataObject::BlockOf(CLIPFORMAT F) const {
  const TDropClipFormats& ids = DropFormatIds();
  if (F == CF_UNICODETEXT) return Utf16Z(textdata);
  if (F == CF_TEXT) return AnsiZ(textdata);
  if (F == ids.RTF) return AnsiZ(rtfdata);
  if (F == ids.GridCol) return Int32Bytes(scolidx);
  return CellsBlock(memstr);
}

HRESULT TSourceDataObject::GetData(FORMATETC* Format, STGMEDIUM* Medium) {
  if (!Medium) return E_POINTER;
  *Medium = STGMEDIUM();
  if (QueryGetData(Format) != S_OK) return DV_E_FORMATETC;
  // Each request builds its own block, so a receiver may free one and ask again.
  HGLOBAL g = NewBlock(BlockOf(Format->cfFormat));
  if (!g) return DV_E_FORMATETC;
  Medium->tymed = TYMED_HGLOBAL;
  Medium->hGlobal = g;
  return S_OK;
}

HRESULT TSourceDataObject::GetDataHere(FORMATETC* Format, STGMEDIUM* Medium) {
  (void)Format;
  (void)Medium;
  // Blocks are only handed out new; a medium the caller supplies is never filled.
  return DV_E_FORMATETC;
}

HRESULT TSourceDataObject::GetCanonicalFormatEtc(FORMATETC* In, FORMATETC* Out) {
  (void)In;
  // COM wants the target device cleared even when the method is not implemented.
  if (Out) Out->ptd = nullptr;
  return E_NOTIMPL;
}

HRESULT TSourceDataObject::SetData(FORMATETC* Format, STGMEDIUM* Medium, BOOL Release) {
  (void)Format;
  (void)Medium;
  (void)Release;
  // As the call fails, the medium stays the caller's to free, whatever Release says.
  return DV_E_FORMATETC;
}

HRESULT TSourceDataObject::EnumFormatEtc(DWORD Direction, IEnumFORMATETC** Enum) {
  if (!Enum) return E_POINTER;
  *Enum = nullptr;
  // Only formats to read are listed, in keeping with SetData, which takes none.
  if (Direction != DATADIR_GET) return E_NOTIMPL;
  *Enum = new TSourceEnumFormatEtc(scolidx != -1, memstr != nullptr);
  return S_OK;
}

HRESULT TSourceDataObject::DAdvise(FORMATETC* Format, DWORD Advf, IAdviseSink* Sink, DWORD* Connection) {
  (void)Format;
  (void)Advf;
  (void)Sink;
  (void)Connection;
  // No sink is kept, so a receiver gets no notice of changes.
  return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT TSourceDataObject::DUnadvise(DWORD Connection) {
  (void)Connection;
  return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT TSourceDataObject::EnumDAdvise(IEnumSTATDATA** Enum) {
  if (Enum) *Enum = nullptr;
  return OLE_E_ADVISENOTSUPPORTED;
}

// ---------------------------------------------------------------------------------------------
// TSourceEnumFormatEtc
// ---------------------------------------------------------------------------------------------
TSourceEnumFormatEtc::TSourceEnumFormatEtc(bool AHasCol, bool AHasGridCells, ULONG AIndex)
    : TComObject(IID_IEnumFORMATETC), FIndex(AIndex), FHasCol(AHasCol), FHasGridCells(AHasGridCells) {}

// The first three entries count even without text or with rich text switched off; whether one can
// be had is for QueryGetData to say.
ULONG TSourceEnumFormatEtc::EntryCount() const { return 3 + (FHasCol ? 1 : 0) + (FHasGridCells ? 1 : 0); }

FORMATETC TSourceEnumFormatEtc::Entry(ULONG AIndex) const {
  const TDropClipFormats& ids = DropFormatIds();
  FORMATETC f;   // no target device, DVASPECT_CONTENT, lindex -1, TYMED_HGLOBAL
  switch (AIndex) {
    case 0: f.cfFormat = CF_TEXT; break;
    case 1: f.cfFormat = CF_UNICODETEXT; break;
    case 2: f.cfFormat = ids.RTF; break;
    // The cells move up when there is no column: with both, the column is entry 3 and the cells
    // entry 4; without a column the cells are entry 3. AIndex must be below EntryCount, as larger
    // values would also answer the cells.
    default: f.cfFormat = AIndex == 3 && FHasCol ? ids.GridCol : ids.GridCells; break;
  }
  return f;
}

HRESULT TSourceEnumFormatEtc::Next(ULONG Count, FORMATETC* Entries, ULONG* Fetched) {
  ULONG copied = 0;
  // FIndex moves only with entries copied out. Of 5 entries with FIndex at 3, a request for 4
  // copies 2 and answers S_FALSE.
  if (Entries)
    for (; copied < Count && FIndex < EntryCount(); ++copied, ++FIndex) Entries[copied] = Entry(FIndex);
  if (Fetched) *Fetched = copied;
  return copied == Count ? S_OK : S_FALSE;
}

HRESULT TSourceEnumFormatEtc::Skip(ULONG Count) {
  // Added in 64 bits, as a huge Count would wrap a 32-bit sum and pass the test. Landing exactly
  // on the end still succeeds: from 3 of 5, skipping 2 is S_OK, while skipping 3 stops at 5 with
  // S_FALSE.
  if (std::uint64_t(FIndex) + Count <= EntryCount()) {
    FIndex += Count;
    return S_OK;
  }
  FIndex = EntryCount();
  return S_FALSE;
}

HRESULT TSourceEnumFormatEtc::Reset() {
  FIndex = 0;
  return S_OK;
}

// The copy starts at the current entry and then moves independently of this list.
HRESULT TSourceEnumFormatEtc::Clone(IEnumFORMATETC** Copy) {
  if (!Copy) return E_POINTER;
  *Copy = new TSourceEnumFormatEtc(FHasCol, FHasGridCells, FIndex);
  return S_OK;
}
