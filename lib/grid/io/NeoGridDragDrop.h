#pragma once
// The grid's part in OLE drag and drop: a drop target that reads a dropped data object and hands
// its content to overridable drop operations, a drop source that decides when a drag ends, a data
// object offering plain text, rich text, a grid column and a stream of grid cells, its format
// list, a reader that looks into a foreign data object, and the two functions that start a drag.
// All objects live on the GUI thread; the COM objects are freed with their last Release.
#include <memory>

#include "platform/rtl/Streams.h"
#include "platform/rtl/StringLists.h"
#include "platform/win/ComObject.h"
#include "platform/win/Ole2.h"
#include "platform/win/WinUser.h"

// ---------------------------------------------------------------------------------------------
// Formats
// ---------------------------------------------------------------------------------------------

// The ids of the registered format names (0 until first registered).
struct TDropClipFormats {
  CLIPFORMAT RTF = 0;                    // "Rich Text Format"
  CLIPFORMAT GridCol = 0;                // "Grid Column"
  CLIPFORMAT GridCells = 0;              // "TNeoStringGrid Cells"
  CLIPFORMAT URL = 0;                    // "UniformResourceLocator" (8-bit), serves URL and URI
  CLIPFORMAT URLW = 0;                   // "UniformResourceLocatorW" (UTF-16)
  CLIPFORMAT FileContents = 0;           // "FileContents"
  CLIPFORMAT FileGroupDescriptor = 0;    // "FileGroupDescriptor"
  CLIPFORMAT FileGroupDescriptorW = 0;   // "FileGroupDescriptorW"
};

// Registers the names (a name registered again keeps its id) and answers the ids. Registering
// needs no open clipboard, so it succeeds while another program holds the clipboard.
const TDropClipFormats& RegisterDropFormats();
// The ids as registered so far.
const TDropClipFormats& DropFormatIds();

// The one switch for the whole program: rich text is offered and accepted only while it is on
// (off at start).
bool OleDropRTF();
void SetOleDropRTF(bool Value);

enum TDropFormat { dfText, dfFile, dfCol, dfRTF, dfURL, dfGridCells, dfURI, dfFileContents };
using TDropFormats = TSet<TDropFormat>;

// The effect a drop takes from the keys: copy with Ctrl held, else move when AAllowed has it,
// else copy.
DWORD DropEffectFromKeys(DWORD KeyState, DWORD AAllowed);

// ---------------------------------------------------------------------------------------------
// Reading a foreign data object
// ---------------------------------------------------------------------------------------------

// A medium fetched from a data object, released (ReleaseStgMedium) with its holder.
class TDropMedium {
public:
  TDropMedium() = default;
  TDropMedium(const TDropMedium&) = delete;
  TDropMedium& operator=(const TDropMedium&) = delete;
  TDropMedium(TDropMedium&& Other) noexcept;
  TDropMedium& operator=(TDropMedium&& Other) noexcept;
  ~TDropMedium();
  // The global block, nullptr when none was fetched.
  HGLOBAL GetHandle() const { return FMedium.tymed == TYMED_HGLOBAL ? FMedium.hGlobal : nullptr; }
  STGMEDIUM* Get() { return &FMedium; }

private:
  STGMEDIUM FMedium;
};

// Reads the formats a data object offers, walking its format list. Each reader locks the block
// only while it reads and answers the empty value (empty text, -1, nullptr) when the format is
// missing or the data object does not deliver it.
class TEnumFormats {
public:
  // Raises EAssertionFailed "Cannot get the format enumerator" when ADataObject has no format list.
  explicit TEnumFormats(IDataObject* ADataObject);
  TEnumFormats(const TEnumFormats&) = delete;
  TEnumFormats& operator=(const TEnumFormats&) = delete;
  ~TEnumFormats();

  IDataObject* GetDataObject() const { return DataObject.Get(); }
  void SetDataObject(IDataObject* Value);

  // Back to the first entry (nothing fetched).
  void Reset();
  // Fetches the next entry into FormatEtc; false at the end.
  bool Next();
  // Walks from the first entry to the one of format F and stays on it.
  bool HasFormat(CLIPFORMAT F);
  // The current entry's data as medium Tymed (empty unless the entry is valid and offers it).
  TDropMedium Handle(DWORD Tymed);
  TDropMedium GlobalHandle() { return Handle(TYMED_HGLOBAL); }

  bool HasText() { return HasFormat(CF_UNICODETEXT); }
  bool HasRTF() { return HasFormat(DropFormatIds().RTF); }
  bool HasCol() { return HasFormat(DropFormatIds().GridCol); }
  bool HasFile() { return HasFormat(CF_HDROP); }
  // Virtual-file content is never accepted: always false.
  bool HasFileContents() { return false; }
  bool HasURI() { return HasFormat(DropFormatIds().URL); }
  bool HasURL() { return HasFormat(DropFormatIds().URL); }
  bool HasGridCells() { return HasFormat(DropFormatIds().GridCells); }

  // CF_UNICODETEXT up to its terminating zero.
  String Text();
  // "Rich Text Format" as 8-bit ANSI text up to its zero byte.
  String RTF();
  // The address: "UniformResourceLocatorW" as UTF-16 when offered, else "UniformResourceLocator"
  // as 8-bit ANSI text up to its zero byte.
  String URI();
  // The column of "Grid Column"; -1 when absent.
  Integer Col();
  // A new stream (the caller's) of the cells block's byte count, filled from offset 8; nullptr
  // when absent or when the count runs past the block.
  std::unique_ptr<TMemoryStream> Stream();
  // Reads the CF_HDROP names into GetFiles (cleared first); whether any name was read.
  bool Files();
  TStrings* GetFiles() const { return FFiles.get(); }

  const FORMATETC& GetFormatEtc() const { return FormatEtc; }
  DWORD GetAspect() const { return FormatEtc.dwAspect; }
  CLIPFORMAT GetFormat() const { return FormatEtc.cfFormat; }
  LONG GetIndex() const { return FormatEtc.lindex; }
  DWORD GetMedium() const { return FormatEtc.tymed; }
  bool GetValid() const { return Valid; }
  Integer GetCount() const { return Count; }

private:
  // The bytes of format F's global block, empty when it is missing.
  std::string Bytes(CLIPFORMAT F);

  wincore::TComRef<IDataObject> DataObject;
  wincore::TComRef<IEnumFORMATETC> FEnum;
  FORMATETC FormatEtc;
  bool Valid = false;
  Integer Count = 0;
  std::unique_ptr<TStringList> FFiles;
};

// ---------------------------------------------------------------------------------------------
// Drop target
// ---------------------------------------------------------------------------------------------

// Takes drops for a window registered with RegisterDragDrop: decides on entry whether the data
// object offers something acceptable and hands a drop to the drop operations. Points are screen
// coordinates.
class TNSGDropTarget : public wincore::TComObject<IDropTarget> {
public:
  TNSGDropTarget();
  HRESULT DragEnter(IDataObject* DataObj, DWORD KeyState, POINTL Pt, DWORD* Effect) override;
  HRESULT DragOver(DWORD KeyState, POINTL Pt, DWORD* Effect) override;
  HRESULT DragLeave() override;
  HRESULT Drop(IDataObject* DataObj, DWORD KeyState, POINTL Pt, DWORD* Effect) override;

  bool GetAcceptText() const { return FAcceptText; }
  void SetAcceptText(bool Value) { FAcceptText = Value; }
  bool GetAcceptFiles() const { return FAcceptFiles; }
  void SetAcceptFiles(bool Value) { FAcceptFiles = Value; }
  bool GetAcceptURLs() const { return FAcceptURLs; }
  void SetAcceptURLs(bool Value) { FAcceptURLs = Value; }
  bool GetAcceptCols() const { return FAcceptCols; }
  void SetAcceptCols(bool Value) { FAcceptCols = Value; }
  TDropFormats GetDropFormats() const { return DropFormats; }

protected:
  virtual void DropText(TPoint Pt, const String& S) = 0;
  virtual void DropStream(TPoint Pt, TMemoryStream* Stream) = 0;
  virtual void DropCol(TPoint Pt, Integer Col) = 0;
  virtual void DropRTF(TPoint Pt, const String& S) = 0;
  virtual void DropFiles(TPoint Pt, TStrings* Files) = 0;
  virtual void DropFileContents(TPoint Pt) = 0;
  virtual void DropURL(TPoint Pt, const String& S) = 0;
  // While hovering: Allow comes in as whether the drop would be taken and may be changed.
  virtual void DragMouseMove(TPoint Pt, bool& Allow, TDropFormats ADropFormats);
  virtual void DragMouseEnter() = 0;
  virtual void DragMouseLeave() = 0;

  bool FOk = false;      // the data object offers something acceptable (decided on entry)
  bool FIsURI = false;   // the drag carries a URL: the effect is link (where the source allows it)
  TDropFormats DropFormats;

private:
  // The effect of a hovering drag with keys KeyState, the source allowing AAllowed.
  DWORD HoverEffect(DWORD KeyState, DWORD AAllowed) const;
  // Delivers the grid cells, rich text or text the reader holds, then the files and the URL.
  void DropContent(TEnumFormats& Reader, TPoint Pt);
  // DropURL with the object's plain text, or the address when it carries no text.
  void DropAddress(TEnumFormats& Reader, TPoint Pt);

  bool FAcceptText = true;
  bool FAcceptFiles = true;
  bool FAcceptURLs = true;
  bool FAcceptCols = false;
};

// ---------------------------------------------------------------------------------------------
// Drop source
// ---------------------------------------------------------------------------------------------

// Ends a drag on Escape (cancel) or when the primary button is up (drop), the buttons as the
// system maps them; lets the platform show its cursors.
class TNSGDropSource : public wincore::TComObject<IDropSource> {
public:
  TNSGDropSource();
  HRESULT QueryContinueDrag(BOOL EscapePressed, DWORD KeyState) override;
  HRESULT GiveFeedback(DWORD Effect) override;
  // The last feedback reported no effect.
  bool GetNoAccept() const { return FNoAccept; }

protected:
  // The drag ends (dropped or cancelled).
  virtual void DragStopped() {}
  // The effect the target under the pointer would take.
  virtual void CurrentEffect(DWORD dwEffect) { (void)dwEffect; }
  // Every QueryContinueDrag, before it answers.
  virtual void QueryDrag() {}

  bool FNoAccept = false;
};

// ---------------------------------------------------------------------------------------------
// Data object and its format list
// ---------------------------------------------------------------------------------------------

// Offers text (CF_TEXT, CF_UNICODETEXT), rich text while the rich-text switch is on, a column
// (scolidx other than -1) and the cells of memstr (not owned; it must outlive the drag), each as a
// new global block (moveable, shared, zero-initialised) the receiver owns.
class TSourceDataObject : public wincore::TComObject<IDataObject> {
public:
  TSourceDataObject(const String& AText, const String& ARTF, Integer AColIdx, TMemoryStream* AStream);
  HRESULT GetData(FORMATETC* Format, STGMEDIUM* Medium) override;
  HRESULT GetDataHere(FORMATETC* Format, STGMEDIUM* Medium) override;
  HRESULT QueryGetData(FORMATETC* Format) override;
  HRESULT GetCanonicalFormatEtc(FORMATETC* In, FORMATETC* Out) override;
  HRESULT SetData(FORMATETC* Format, STGMEDIUM* Medium, BOOL Release) override;
  HRESULT EnumFormatEtc(DWORD Direction, IEnumFORMATETC** Enum) override;
  HRESULT DAdvise(FORMATETC* Format, DWORD Advf, IAdviseSink* Sink, DWORD* Connection) override;
  HRESULT DUnadvise(DWORD Connection) override;
  HRESULT EnumDAdvise(IEnumSTATDATA** Enum) override;

private:
  // The bytes of the block for an offered format.
  std::string BlockOf(CLIPFORMAT F) const;

  String textdata;
  String rtfdata;
  Integer scolidx;
  TMemoryStream* memstr;
};

// The data object's format list: CF_TEXT, CF_UNICODETEXT, rich text, the column (with FHasCol) and
// the cells (last, with FHasGridCells), each DVASPECT_CONTENT, lindex -1, TYMED_HGLOBAL.
class TSourceEnumFormatEtc : public wincore::TComObject<IEnumFORMATETC> {
public:
  TSourceEnumFormatEtc(bool AHasCol, bool AHasGridCells, ULONG AIndex = 0);
  HRESULT Next(ULONG Count, FORMATETC* Entries, ULONG* Fetched) override;
  HRESULT Skip(ULONG Count) override;
  HRESULT Reset() override;
  HRESULT Clone(IEnumFORMATETC** Copy) override;

private:
  ULONG EntryCount() const;
  FORMATETC Entry(ULONG AIndex) const;

  ULONG FIndex;
  bool FHasCol;
  bool FHasGridCells;
};

// ---------------------------------------------------------------------------------------------
// Starting a drag
// ---------------------------------------------------------------------------------------------

// Drags Text, RTF and the cells of Stream (may be nullptr; the caller's, kept until this returns):
// DoDragDrop's result and effect, or DRAGDROP_S_CANCEL when the last feedback had no effect.
HRESULT DragCellText(TNSGDropSource* DropSource, const String& Text, const String& RTF, DWORD& Effect,
                     DWORD OkEffects, TMemoryStream* Stream);
// The same for a data object that holds only the column index.
HRESULT DragGridColumn(TNSGDropSource* DropSource, Integer Column, DWORD OkEffects, DWORD& Effect);
