// The registered drag-and-drop formats, the rich-text switch, and the reader of a foreign data
// object (TEnumFormats).
#include "lib/grid/io/NeoGridDragDrop.h"

#include <cstring>

namespace {

// Holds no ids until RegisterDropFormats has run. The TEnumFormats constructor runs it, so its
// readers can go straight to DropFormatIds.
TDropClipFormats gFormats;
bool gOleDropRTF = false;

CLIPFORMAT Registered(LPCWSTR Name) { return static_cast<CLIPFORMAT>(RegisterClipboardFormat(Name)); }

// A global block locked while the view lives.
class TLockedBlock {
public:
  explicit TLockedBlock(HGLOBAL AHandle)
      : FHandle(AHandle), FData(AHandle ? static_cast<const char*>(GlobalLock(AHandle)) : nullptr) {}
  TLockedBlock(const TLockedBlock&) = delete;
  TLockedBlock& operator=(const TLockedBlock&) = delete;
  ~TLockedBlock() {
    // A null handle or a failed lock leaves FData null, and then there is no lock to give back.
    if (FData) GlobalUnlock(FHandle);
  }
  // GlobalSize may exceed the size that was asked for when the block was made, so the bytes can
  // end in padding. That is why the text readers stop at the first zero and Stream goes by a
  // stored length.
  std::string Bytes() const { return FData ? std::string(FData, GlobalSize(FHandle)) : std::string(); }

private:
  HGLOBAL FHandle;
  const char* FData;
};

// The text of a UTF-16 block up to its first zero character (or its end).
String Utf16UpToZero(const std::string& B) {
  // The division drops an odd last byte: 7 bytes give 3 characters. Copying into a string, not
  // casting the pointer, also avoids reading characters at an unaligned address.
  String s(B.size() / sizeof(Char), Char(0));
  std::memcpy(s.data(), B.data(), s.size() * sizeof(Char));
  return s.substr(0, s.find(Char(0)));
}

// The text of an 8-bit ANSI block up to its first zero byte (or its end).
String AnsiUpToZero(const std::string& B) { return AnsiToString(std::string_view(B).substr(0, B.find('\0'))); }

// The caller checks that four bytes are there from AOffset on. The copy makes an unaligned offset
// harmless.
std::uint32_t UInt32At(const std::string& B, std::size_t AOffset) {
  std::uint32_t v = 0;
  std::memcpy(&v, B.data() + AOffset, sizeof v);
  return v;
}

}  // namespace

// Windows gives the same id for the same name, so calling this for each reader writes the same
// values again.
const TDropClipFormats& RegisterDropFormats() {
  gFormats.RTF = Registered(u"Rich Text Format");
  gFormats.GridCol = Registered(u"Grid Column");
  gFormats.GridCells = Registered(u"TNeoStringGrid Cells");
  gFormats.URL = Registered(u"UniformResourceLocator");
  gFormats.URLW = Registered(u"UniformResourceLocatorW");
  gFormats.FileContents = Registered(u"FileContents");
  gFormats.FileGroupDescriptor = Registered(u"FileGroupDescriptor");
  gFormats.FileGroupDescriptorW = Registered(u"FileGroupDescriptorW");
  return gFormats;
}

const TDropClipFormats& DropFormatIds() { return gFormats; }

bool OleDropRTF() { return gOleDropRTF; }
void SetOleDropRTF(bool Value) { gOleDropRTF = Value; }

// Without Ctrl a move wins where the source allows it. Allowed copy and move (1 | 2 = 3) gives
// move, and allowed copy (1) gives copy.
DWORD DropEffectFromKeys(DWORD KeyState, DWORD AAllowed) {
  if (KeyState & MK_CONTROL) return DROPEFFECT_COPY;
  return (AAllowed & DROPEFFECT_MOVE) ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
}

// ---------------------------------------------------------------------------------------------
// TDropMedium
// ---------------------------------------------------------------------------------------------
TDropMedium::TDropMedium(TDropMedium&& Other) noexcept : FMedium(Other.FMedium) { Other.FMedium = STGMEDIUM(); }

// The medium held so far is released before the new one is taken. The source is then emptied, so
// its destructor does not release the same handle again; the self test keeps an object from
// releasing what it is about to keep.
TDropMedium& TDropMedium::operator=(TDropMedium&& Other) noexcept {
  if (this != &Other) {
    ReleaseStgMedium(&FMedium);
    FMedium = Other.FMedium;
    Other.FMedium = STGMEDIUM();
  }
  return *this;
}

TDropMedium::~TDropMedium() { ReleaseStgMedium(&FMedium); }

// ---------------------------------------------------------------------------------------------
// TEnumFormats
// ---------------------------------------------------------------------------------------------
TEnumFormats::TEnumFormats(IDataObject* ADataObject) : FFiles(std::make_unique<TStringList>()) {
  RegisterDropFormats();
  SetDataObject(ADataObject);
}

TEnumFormats::~TEnumFormats() = default;

// Throws when the object has no enumerator, since Reset and Next use FEnum without a test. The
// enumerator arrives with a reference that belongs to the caller, which the true hands over to
// FEnum.
void TEnumFormats::SetDataObject(IDataObject* Value) {
  FEnum.Reset();
  DataObject.Reset(Value);
  IEnumFORMATETC* e = nullptr;
  if (!Value || Value->EnumFormatEtc(DATADIR_GET, &e) != S_OK || !e)
    throw EAssertionFailed(u"Cannot get the format enumerator");
  FEnum.Reset(e, true);
  Reset();
}

void TEnumFormats::Reset() {
  Valid = false;
  Count = 0;
  FEnum->Reset();
}

// On success FormatEtc describes the current format and Valid lets Handle use it. At the end of
// the list Valid turns false, and Handle then gives an empty medium.
bool TEnumFormats::Next() {
  ULONG fetched = 0;
  Valid = FEnum->Next(1, &FormatEtc, &fetched) == S_OK && fetched == 1;
  if (Valid) ++Count;
  return Valid;
}

// Starts again from the first format and, when it finds F, stops with FormatEtc on it. Bytes
// relies on that position, so a different HasFormat call must not come between the search and the
// fetch.
bool TEnumFormats::HasFormat(CLIPFORMAT F) {
  Reset();
  while (Next())
    if (FormatEtc.cfFormat == F) return true;
  return false;
}

TDropMedium TEnumFormats::Handle(DWORD Tymed) {
  TDropMedium medium;
  // An empty medium is the answer for no current format or a storage kind that is not offered.
  if (!Valid || !(FormatEtc.tymed & Tymed)) return medium;
  FORMATETC asked = FormatEtc;
  // tymed is a set of bits, and the request is narrowed to the wanted kind. A format offered as
  // global memory or stream (1 | 4 = 5) is asked for with 1 alone, so the source cannot answer
  // with a stream.
  asked.tymed = Tymed;
  if (DataObject->GetData(&asked, medium.Get()) != S_OK) return TDropMedium();
  return medium;
}

// Gives an empty string both for a missing format and for one that cannot be fetched; the callers
// treat the two alike. The temporary lock ends with the return expression, before medium releases
// the block.
std::string TEnumFormats::Bytes(CLIPFORMAT F) {
  if (!HasFormat(F)) return std::string();
  TDropMedium medium = GlobalHandle();
  return TLockedBlock(medium.GetHandle()).Bytes();
}

String TEnumFormats::Text() { return Utf16UpToZero(Bytes(CF_UNICODETEXT)); }

String TEnumFormats::RTF() { return AnsiUpToZero(Bytes(DropFormatIds().RTF)); }

// The wide format is preferred, because the ANSI one cannot hold characters outside the code page.
String TEnumFormats::URI() {
  if (HasFormat(DropFormatIds().URLW)) return Utf16UpToZero(Bytes(DropFormatIds().URLW));
  return AnsiUpToZero(Bytes(DropFormatIds().URL));
}

// A missing or short block gives -1, which TNSGDropTarget::Drop takes as no column.
Integer TEnumFormats::Col() {
  std::string b = Bytes(DropFormatIds().GridCol);
  return b.size() < sizeof(std::int32_t) ? -1 : static_cast<std::int32_t>(UInt32At(b, 0));
}

// The block is an 8-byte header, whose first four bytes give the length n, followed by the stream
// itself. Null means the format is absent or the length does not fit.
std::unique_ptr<TMemoryStream> TEnumFormats::Stream() {
  constexpr std::size_t header = 8;
  std::string b = Bytes(DropFormatIds().GridCells);
  if (b.size() < header) return nullptr;
  std::uint32_t n = UInt32At(b, 0);
  // The size test above keeps the subtraction from wrapping below zero. In a block of 108 bytes n
  // may be up to 100; 101 is refused.
  if (n > b.size() - header) return nullptr;
  auto stream = std::make_unique<TMemoryStream>();
  stream->Write(b.data() + header, n);
  // Writing left the position at the end; the reader of the stream starts from the beginning.
  stream->SetPosition(0);
  return stream;
}

// Fills FFiles anew from a DROPFILES block, where pFiles is the offset of a list of
// zero-terminated names. Returns false when no name was read. An offset beyond the block skips the
// loop.
bool TEnumFormats::Files() {
  FFiles->Clear();
  std::string b = Bytes(CF_HDROP);
  if (b.size() < sizeof(DROPFILES)) return false;
  DROPFILES header;
  std::memcpy(&header, b.data(), sizeof header);
  std::size_t at = header.pFiles & ~DWORD(1);
  // The list is walked in bytes, one or two to a character, so that one loop serves both ANSI and
  // wide names.
  const std::size_t width = header.fWide ? sizeof(Char) : 1;
  while (at < b.size()) {
    // Finds the terminator of one name. A wide name of 4 characters at offset 20 ends at 28, and
    // the next starts at 30. A name that lacks its terminator ends with the block.
    std::size_t end = at;
    while (end + width <= b.size() && std::memcmp(b.data() + end, "\0\0", width) != 0) end += width;
    if (end == at) break;   // the empty name ends the list
    std::string entry = b.substr(at, end - at);
    FFiles->Add(header.fWide ? Utf16UpToZero(entry) : AnsiToString(entry));
    at = end + width;
  }
  return FFiles->GetCount() > 0;
}
