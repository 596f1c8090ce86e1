// THTMLPicture, the download thread, the URL cache and the picture container.
#include "lib/render/PictureContainer.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <span>

#include "lib/base/NeoSetter.h"
#include "lib/base/NeoUtils.h"
#include "lib/graphics/NeoGDIP.h"
#include "lib/graphics/NeoGraphics.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/TypInfo.h"
#include "platform/rtl/Units.h"
#include "platform/ui/GifImage.h"
#include "platform/ui/ImageCodecs.h"
#include "platform/win/ObjIdl.h"
#include "platform/win/WinBase.h"

namespace {

// Provides a picture that holds SVG, GIF or another raster format, a cache of such pictures by
// URL, and a container of named ones, and finds, measures and draws the pictures that markup
// refers to. LoadContent sorts incoming bytes: raster data goes to FDatastream, SVG to the
// inherited source stream, and later calls ask HasSVG or the size of FDatastream which one is in
// use. LoadPicture decodes once into FDecoded, then SelectFrame applies FFrame. A change travels
// from the picture through its item and collection to the container, which repaints its registered
// controls.
Word ReadWord(const Byte* P) { return static_cast<Word>(P[0] | (P[1] << 8)); }

const Byte* Bytes(const TMemoryStream* AStream) { return static_cast<const Byte*>(AStream->GetMemory()); }

// The caller passes text already in upper case; a text shorter than the prefix compares as
// different.
bool StartsWithText(const String& AUpper, const Char* APrefix) {
  return AUpper.compare(0, std::char_traits<Char>::length(APrefix), APrefix) == 0;
}

// The stream is SVG form data: a length that the rest of the stream holds exactly.
bool IsSVGFormData(TStream* AStream) {
  const Int64 saved = AStream->GetPosition();
  AStream->SetPosition(0);
  Integer count = 0;
  const bool read = AStream->Read(&count, 4) == 4;
  AStream->SetPosition(saved);
  // A document of 19778 bytes (0x4D42) is stored with the length bytes 42 4D 00 00, which read as
  // "BM". Its stream is 19782 bytes long, so the length fits exactly and the data counts as SVG.
  return read && count > 0 && count == AStream->GetSize() - 4;
}

// The length of the raster picture that SVG form data at the stream's position holds (a length the
// stream holds, then bytes with a picture's signature), else 0. Saved, such bytes load as that
// picture: they are that picture from the start.
Int64 RasterInFormData(TStream* AStream) {
  const Int64 saved = AStream->GetPosition();
  Integer count = 0;
  const bool read = AStream->Read(&count, 4) == 4;
  // The order matters: the read has moved the position past the length, so both the size check and
  // the signature test look at the bytes behind it.
  const bool raster = read && count > 0 && count <= AStream->GetSize() - AStream->GetPosition() &&
                      !TNeoUtils::GetImageType(AStream, false).empty();
  // Put back to the length, because LoadContent skips those four bytes itself.
  AStream->SetPosition(saved);
  return raster ? count : 0;
}

// COM objects are given back with Release, not with delete.
struct TStreamRelease {
  void operator()(IStream* AStream) const { AStream->Release(); }
};

// JPEG data the platform's decoder refuses. libgdiplus's JPEG reader keeps its decoder on every
// error path, so such data is never handed to it.
bool IsUnreadableJpeg(TMemoryStream* AStream) {
  const auto size = static_cast<std::size_t>(AStream->GetSize());
  if (!ImageCodecs::IsJpeg(Bytes(AStream), size)) return false;
  try {
    // A full decode whose result is dropped; only EInvalidGraphic marks the data as unreadable,
    // and other exceptions pass through.
    ImageCodecs::DecodeJpeg(Bytes(AStream), size);
    return false;
  } catch (const EInvalidGraphic&) {
    return true;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TDownLoadThread
// ---------------------------------------------------------------------------------------------

TDownLoadThread::TDownLoadThread(THTMLPicture* APicture, std::shared_ptr<std::atomic<bool>> ABusy)
    : TThread(false), HTMLPicture(APicture), FBusy(std::move(ABusy)) {
  // The thread deletes itself when it ends, so the code that starts it keeps no pointer.
  SetFreeOnTerminate(true);
}

// Cleared in the destructor, so the picture can start another download however the thread ended.
// The flag is shared, so it stays valid even when the picture is gone first.
TDownLoadThread::~TDownLoadThread() { FBusy->store(false); }

// ---------------------------------------------------------------------------------------------
// THTMLPicture
// ---------------------------------------------------------------------------------------------

// The data as decoded: a GIF by the GIF decoder (the selected frame composed), a bitmap-format
// image as a platform bitmap, anything else as a GDI+ image over a stream on global memory.
struct THTMLPicture::TDecoded {
  // Declared before Image so that it is destroyed after it: a GDI+ image needs its stream for as
  // long as it lives.
  std::unique_ptr<IStream, TStreamRelease> Stream;
  std::unique_ptr<NeoGDIP::TGPImage> Image;
  std::unique_ptr<TGIFImage> Gif;
  std::unique_ptr<TBitmap> Bitmap;

  // False for data that was tried and could not be decoded; LoadPicture keeps such an object so as
  // not to try again.
  bool Valid() const { return Gif || Bitmap || Image; }
};

THTMLPicture::THTMLPicture()
    : FDatastream(std::make_unique<TMemoryStream>()), FThreadBusy(std::make_shared<std::atomic<bool>>(false)) {
  SetTransparent(true);
}

THTMLPicture::~THTMLPicture() = default;

void THTMLPicture::Changed(TObject* Sender) {
  // FQuiet is a counter, so muted sections can be nested. The loaders mute the inherited notices
  // and send one of their own at the end.
  if (FQuiet == 0) TNeoSVGBitmap::Changed(Sender);
}

// The inherited Clear would signal a change and leaves the source bytes in place; this mutes the
// first and removes the second.
void THTMLPicture::ClearSVG() {
  ++FQuiet;
  TNeoSVGBitmap::Clear();
  --FQuiet;
  GetSourceStream()->Clear();
}

// Frame numbers start at 1. A count of -1 means the frames are not counted yet, and -1 in the two
// timer fields restarts the schedule used by Step. Name, URL and stretching are kept.
void THTMLPicture::Reset() {
  ClearSVG();
  FDatastream->Clear();
  FDecoded.reset();
  FIsEmpty = true;
  FWidth = FHeight = 0;
  FFrame = 1;
  FFrameCount = -1;
  FNextCount = FTimerCount = -1;
  FFrameXPos = FFrameYPos = FFrameXSize = FFrameYSize = 0;
  FAnimMaxX = FAnimMaxY = 0;
  FFrameDisposal = 0;
  FFrameTransp = true;
}

void THTMLPicture::LoadContent(TStream* Stream, bool AFormData) {
  bool raster = !TNeoUtils::GetImageType(Stream, true).empty();
  // A length prefix can look like a signature ("BM" in its low bytes): form data whose length
  // matches the rest exactly is SVG.
  if (raster && AFormData && IsSVGFormData(Stream)) raster = false;
  const Int64 rasterInFormData = AFormData && !raster ? RasterInFormData(Stream) : 0;
  // The decoded image and the frame count belong to the old bytes. Dropping them makes LoadPicture
  // and GifFrames work on the new ones; FFrame is kept and applies to the new data.
  FDecoded.reset();
  FFrameCount = -1;
  FDatastream->Clear();
  if (rasterInFormData > 0) {
    ClearSVG();
    // Skips the length, then copies exactly the stated number of bytes, so the stream ends up
    // behind this picture's data.
    Stream->Seek(4, soCurrent);
    FDatastream->CopyFrom(Stream, rasterInFormData);
  } else if (raster) {
    // HasSVG is asked before the raster data everywhere, so an SVG left over here would hide the
    // new image.
    ClearSVG();
    FDatastream->CopyFrom(Stream, 0);
  } else {
    ++FQuiet;
    // Lowers the counter again even when loading raises; otherwise the picture would stay mute.
    const auto quiet = ScopeExit([this] { --FQuiet; });
    if (AFormData) TNeoSVGBitmap::ReadData(Stream);
    else TNeoSVGBitmap::LoadFromStream(Stream);
  }
  // Says only that content was given; whether it could be decoded is for GetEmpty to find out from
  // FDecoded.
  FIsEmpty = false;
  LoadPicture();
}

void THTMLPicture::LoadFromStream(TStream* Stream) {
  if (!Stream) return;
  LoadContent(Stream, false);
  Changed(this);
}

// Unlike LoadFromStream, this signals no change.
void THTMLPicture::ReadData(TStream* Stream) {
  if (!Stream) return;
  LoadContent(Stream, true);
}

void THTMLPicture::LoadFromFile(const String& FileName) {
  // Any failure, from a missing file to a failed decode, ends in an empty picture instead of an
  // exception, and the change is signalled either way.
  try {
    TMemoryStream file;
    file.LoadFromFile(FileName);
    LoadContent(&file, false);
  } catch (...) {
    Reset();
  }
  Changed(this);
}

void THTMLPicture::SaveToStream(TStream* Stream) {
  if (!Stream) return;
  // No raster bytes means the content is SVG or nothing, and the inherited source stream holds it.
  if (FDatastream->GetSize() == 0) {
    TNeoSVGBitmap::SaveToStream(Stream);
    return;
  }
  FDatastream->SetPosition(0);
  Stream->CopyFrom(FDatastream.get(), FDatastream->GetSize());
}

void THTMLPicture::WriteData(TStream* Stream) {
  // SVG is written with its length in front, raster data without one; LoadContent tells the two
  // apart by the signature when reading.
  if (FDatastream->GetSize() == 0) TNeoSVGBitmap::WriteData(Stream);
  else SaveToStream(Stream);
}

void THTMLPicture::LoadFromResourceName(const void* Instance, const String& ResName) {
  std::span<const Byte> data;
  // An unknown name is ignored before a stream is opened, and the present picture stays.
  if (!FindResourceData(ResName, RT_RCDATA, data)) return;
  TResourceStream stream(Instance, ResName, RT_RCDATA);
  LoadFromStream(&stream);
}

void THTMLPicture::LoadFromResourceID(const void* Instance, Integer ResID) {
  TResourceStream stream(Instance, ResID, RT_RCDATA);
  LoadFromStream(&stream);
}

void THTMLPicture::LoadFromURL(const String& url) {
  // Only the prefix test uses the upper-cased copy; names and paths are cut from the original, so
  // their case is kept.
  const String upper = UpperCase(url);
  if (StartsWithText(upper, u"RES://")) {
    FID = url;
    if (url.size() > 6) LoadFromResourceName(nullptr, url.substr(6));
  } else if (StartsWithText(upper, u"FILE://")) {
    FID = url;
    if (url.size() > 7) LoadFromFile(url.substr(7));
  } else if (!FAsynch) {
    FURL = url;
    FID = url;
  } else if (!FThreadBusy->exchange(true)) {
    FURL = url;
    TThread::Create<TDownLoadThread>(this, FThreadBusy);
  }
}

void THTMLPicture::Assign(TPersistent* Source) {
  // Done first, so a null source leaves an empty picture.
  Reset();
  if (!Source) return;
  if (auto* source = dynamic_cast<THTMLPicture*>(Source)) {
    FStretched = source->FStretched;
    // Set after Reset, which puts it to 1, and before LoadPicture, so that SelectFrame lands on
    // the source's frame.
    FFrame = source->FFrame;
    FID = source->FID;
    if (source->FDatastream->GetSize() == 0) {
      ++FQuiet;
      const auto quiet = ScopeExit([this] { --FQuiet; });
      TNeoSVGBitmap::Assign(source);
    } else {
      // Only the bytes are taken over; LoadPicture decodes them anew, so the two pictures share no
      // image.
      FDatastream->CopyFrom(source->FDatastream.get(), 0);
    }
    FIsEmpty = false;
    LoadPicture();
    Changed(this);
    return;
  }
  TGraphic* graphic = dynamic_cast<TGraphic*>(Source);
  // A TPicture is only a holder, so its inner graphic is taken; an empty holder gives null and
  // ends in the branch below.
  if (auto* picture = dynamic_cast<TPicture*>(Source)) graphic = picture->GetGraphic();
  if (!graphic) {
    TNeoSVGBitmap::Assign(Source);   // nothing to take from other classes
    return;
  }
  TMemoryStream stream;
  // A graphic of another class passes through its own file format, and LoadFromStream sorts those
  // bytes like any other data and signals the change.
  graphic->SaveToStream(&stream);
  LoadFromStream(&stream);
}

bool THTMLPicture::GetEmpty() {
  if (HasSVG()) return TNeoSVGBitmap::GetEmpty();
  return FIsEmpty || !FDecoded || !FDecoded->Valid();
}

Integer THTMLPicture::GetWidth() { return HasSVG() ? TNeoSVGBitmap::GetWidth() : FWidth; }

Integer THTMLPicture::GetHeight() { return HasSVG() ? TNeoSVGBitmap::GetHeight() : FHeight; }

void THTMLPicture::LoadPicture() {
  if (HasSVG() || FDatastream->GetSize() == 0) return;
  // Decoding happens once for each load; later calls, such as those from SetFrame, only select the
  // frame.
  if (!FDecoded) {
    FWidth = FHeight = 0;
    auto decoded = std::make_unique<TDecoded>();
    if (IsGIF()) {
      // The GIF decoder checks the screen and every frame against its pixel budget before it
      // allocates; damaged data leaves the picture without an image.
      try {
        auto gif = std::make_unique<TGIFImage>();
        FDatastream->SetPosition(0);
        gif->LoadFromStream(FDatastream.get());
        FWidth = gif->GetWidth();
        FHeight = gif->GetHeight();
        // Moved in last, so a GIF that fails to load leaves the size at 0 and no image.
        decoded->Gif = std::move(gif);
      } catch (const EInvalidGraphic&) {
      }
    } else if (!IsUnreadableJpeg(FDatastream.get())) {
      const auto size = static_cast<std::size_t>(FDatastream->GetSize());
      HGLOBAL global = GlobalAlloc(GMEM_MOVEABLE, size);
      if (!global) throw Exception(u"Could not allocate memory for image");
      std::memcpy(GlobalLock(global), FDatastream->GetMemory(), size);
      GlobalUnlock(global);
      IStream* stream = nullptr;
      // TRUE makes the stream own the memory and free it with its last release, so only a failed
      // creation has to free it here. FDecoded is still unset at this return, so a later call
      // tries again.
      if (CreateStreamOnHGlobal(global, TRUE, &stream) != S_OK || !stream) {
        GlobalFree(global);
        return;
      }
      decoded->Stream.reset(stream);
      auto image = std::make_unique<NeoGDIP::TGPImage>(stream);
      if (image->GetLastStatus() == NeoGDIP::Ok && image->GetWidth() > 0 && image->GetHeight() > 0) {
        FWidth = static_cast<Integer>(image->GetWidth());
        FHeight = static_cast<Integer>(image->GetHeight());
        // Bitmap data is read once more as a platform bitmap, which Draw can paint with a
        // transparent colour. If that fails, the GDI+ image below serves instead.
        if (image->GetFormat() == NeoGDIP::ifBMP) {
          auto bitmap = std::make_unique<TBitmap>();
          FDatastream->SetPosition(0);
          try {
            bitmap->LoadFromStream(FDatastream.get());
            decoded->Bitmap = std::move(bitmap);
          } catch (const Exception&) {
          }
        }
        if (!decoded->Bitmap) decoded->Image = std::move(image);
      }
    }
    // Stored even when nothing could be decoded, so that bad data is not decoded again on every
    // call.
    FDecoded = std::move(decoded);
  }
  SelectFrame();
}

// The blocks are walked on the first request after a load, marked by a negative FFrameCount; later
// calls return the kept list.
const std::vector<ImageHeaders::TGifFrame>& THTMLPicture::GifFrames() {
  if (FFrameCount < 0) {
    FGifFrames = ImageHeaders::GifFrames(
        std::span<const std::uint8_t>(Bytes(FDatastream.get()), static_cast<std::size_t>(FDatastream->GetSize())));
    FFrameCount = static_cast<Integer>(FGifFrames.size());
  }
  return FGifFrames;
}

const ImageHeaders::TGifFrame* THTMLPicture::FrameAt(Integer i) {
  const auto& frames = GifFrames();
  // Takes numbers from 1: number 3 of three frames is element 2, while 0 and 4 give null.
  return i >= 1 && static_cast<std::size_t>(i) <= frames.size() ? &frames[static_cast<std::size_t>(i - 1)] : nullptr;
}

void THTMLPicture::SelectFrame() {
  if (!IsGIF() || GetFrameCount() <= 0) return;
  const Byte* p = Bytes(FDatastream.get());
  // A GIF starts with a six-byte signature, then the screen's width and height as little-endian
  // words. IsGIF vouches for five bytes only, so these are read after a frame was found.
  FAnimMaxX = ReadWord(p + 6);
  FAnimMaxY = ReadWord(p + 8);
  if (const ImageHeaders::TGifFrame* frame = FrameAt(FFrame)) {
    // Image descriptor: 2C, left, top, width, height (2 bytes each), packed.
    const Byte* d = p + frame->Descriptor + 1;
    FFrameXPos = ReadWord(d);
    FFrameYPos = ReadWord(d + 2);
    FFrameXSize = ReadWord(d + 4);
    FFrameYSize = ReadWord(d + 6);
  }
  if (FDecoded && FDecoded->Gif) {
    // The decoder may know fewer frames than the block walk: its last one stands for the rest.
    const Integer last = FDecoded->Gif->GetFrameCount() - 1;
    // Frame 5 with a decoder that knows three gives clamp(4, 0, 2) = 2. The max keeps the upper
    // bound from falling below the lower one when the decoder has no frames.
    FDecoded->Gif->SetFrameIndex(std::clamp(FFrame - 1, 0, std::max(last, 0)));
  }
}

bool THTMLPicture::IsGIF() const {
  // "GIF8" covers both signatures, GIF87a and GIF89a.
  return FDatastream->GetSize() >= 5 && std::memcmp(FDatastream->GetMemory(), "GIF8", 4) == 0;
}

Integer THTMLPicture::GetFrameCount() {
  // -1 tells "not a GIF" from a GIF in which no frame was found; callers that test for more than
  // one frame treat both alike.
  if (!IsGIF()) return -1;
  return static_cast<Integer>(GifFrames().size());
}

Integer THTMLPicture::GetFrameTime(Integer i) {
  const ImageHeaders::TGifFrame* frame = FrameAt(i);
  // -1 also stands for a frame without a control extension; the transparency and disposal fields
  // then keep their former values.
  if (!frame || frame->Control == ImageHeaders::TGifFrame::NoControl) return -1;
  // Graphic control extension: 21 F9 04, packed byte, delay (2), transparent index, terminator.
  const Byte* p = Bytes(FDatastream.get()) + frame->Control;
  // Not just a query: the two fields are refreshed for frame i. In the packed byte, bit 0 is the
  // transparency flag and bits 2 to 4 the disposal, so 0x09 means transparent with disposal 2.
  FFrameTransp = (p[3] & 0x01) != 0;
  FFrameDisposal = static_cast<Word>((p[3] >> 2) & 0x07);
  // The delay is in hundredths of a second: the bytes 0A 00 mean 10, or 100 ms.
  return ReadWord(p + 4);
}

void THTMLPicture::SetFrame(Integer Value) {
  // Kept without a range check and also when there is no data yet, so a number set before loading
  // takes effect with the load.
  FFrame = Value;
  if (FDatastream->GetSize() == 0) return;
  LoadPicture();
  if (OnFrameChange) OnFrameChange(this);
}

// Wraps from the last frame to 1; without a GIF the count is -1 and the result is always 1.
void THTMLPicture::FrameNext() { SetFrame(FFrame < GetFrameCount() ? FFrame + 1 : 1); }

void THTMLPicture::FramePrev() {
  const Integer count = GetFrameCount();
  // Wraps from the first frame to the last; the max keeps the number at 1 when there are no
  // frames.
  SetFrame(FFrame > 1 ? FFrame - 1 : std::max(count, 1));
}

bool THTMLPicture::Step() {
  if (GetFrameCount() < 2 || GetEmpty()) return false;
  // Negative at the start of the schedule, so the first due time is the current frame's own delay.
  if (FNextCount < 0) FNextCount = GetFrameTime(FFrame);
  // Each call counts as 10 hundredths, so the delays hold when Step runs every 100 ms. With a
  // delay of 20 after a reset, the calls compare -10, 0, 10 and 20, and the fourth one is due.
  const bool due = static_cast<Int64>(FTimerCount) * 10 >= FNextCount;
  ++FTimerCount;
  if (!due) return false;
  FrameNext();
  // Taken after FrameNext, so it is the new frame's delay. Adding to the former due time instead
  // of the current one keeps rounding to whole ticks from piling up. A missing delay of -1 counts
  // as 0.
  FNextCount += std::max(GetFrameTime(FFrame), 0);
  return true;
}

void THTMLPicture::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (HasSVG()) {
    TNeoSVGBitmap::Draw(ACanvas, Rect);
    return;
  }
  if (GetEmpty()) return;
  if (FDecoded->Gif) {
    FDecoded->Gif->Draw(ACanvas, Rect);
  } else if (FDecoded->Bitmap) {
    FDecoded->Bitmap->SetTransparentMode(tmAuto);
    // Set at each drawing, so a change of the picture's transparency shows without decoding again.
    FDecoded->Bitmap->SetTransparent(GetTransparent());
    ACanvas->StretchDraw(Rect, FDecoded->Bitmap.get());
  } else {
    NeoGDIP::TGPGraphics graphics(ACanvas->GetHandle());
    // GDI+ takes width and height here, not the right and bottom edges.
    graphics.DrawImageRect(FDecoded->Image.get(), Rect.left, Rect.top, Rect.right - Rect.left, Rect.bottom - Rect.top);
  }
}

void THTMLPicture::DrawSVG(TCanvas* ACanvas, Single X, Single Y, Single W, Single H) {
  if (!HasSVG()) return;
  // Takes fractional positions and sizes, which Draw with its whole-number rectangle cannot
  // express.
  GetSVG()->Draw(ACanvas, TRectF{X, Y, X + W, Y + H}, true);
}

// ---------------------------------------------------------------------------------------------
// THTMLPictureCache
// ---------------------------------------------------------------------------------------------

THTMLPictureCache::~THTMLPictureCache() { ClearPictures(); }

THTMLPicture* THTMLPictureCache::AddPicture() {
  // Held by the unique_ptr until the list has taken it, so a failing Add leaks nothing. Afterwards
  // the cache owns the picture and the caller must not delete it.
  auto picture = std::make_unique<THTMLPicture>();
  Add(picture.get());
  return picture.release();
}

// IDs are compared with their case, and empty slots are skipped.
THTMLPicture* THTMLPictureCache::FindPicture(const String& ID) const {
  for (Integer i = 0; i < GetCount(); ++i)
    if (THTMLPicture* picture = GetItems(i); picture && picture->GetID() == ID) return picture;
  return nullptr;
}

void THTMLPictureCache::ClearPictures() {
  // The list holds plain pointers, so the pictures are deleted here before the list forgets them.
  for (Integer i = 0; i < GetCount(); ++i) delete GetItems(i);
  Clear();
}

bool THTMLPictureCache::Animate() {
  bool any = false;
  for (Integer i = 0; i < GetCount(); ++i)
    if (THTMLPicture* picture = GetItems(i); picture && picture->Step()) any = true;
  return any;
}

void THTMLPictureCache::SetItems(Integer Index, THTMLPicture* Value) {
  THTMLPicture* old = GetItems(Index);
  TList::SetItems(Index, Value);
  // Deleted after the slot is overwritten; storing the same pointer again must not delete it.
  if (old != Value) delete old;
}

// ---------------------------------------------------------------------------------------------
// TPictureItem
// ---------------------------------------------------------------------------------------------

TPictureItem::TPictureItem(TCollection* ACollection) : TCollectionItem(ACollection) {
  // Called here, the factory is this class's own.
  FPicture.reset(CreatePicture());
  // The handler refers to this item, which is sound because the item owns the picture.
  FPicture->OnChange = [this](TObject* Sender) { PictureChanged(Sender); };
}

TPictureItem::~TPictureItem() = default;

TGraphic* TPictureItem::CreatePicture() { return new THTMLPicture(); }

// Leads on to TPictureCollection::Update and from there to the container.
void TPictureItem::PictureChanged(TObject*) { Changed(false); }

// Copies the content into the item's own picture; the object stays the same, and the caller keeps
// Value.
void TPictureItem::SetPicture(TGraphic* Value) { FPicture->Assign(Value); }

void TPictureItem::SetName(const String& Value) {
  if (AssignChanged(FName, Value)) Changed(false);
}

String TPictureItem::GetDisplayName() const { return FName.empty() ? TCollectionItem::GetDisplayName() : FName; }

void TPictureItem::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TPictureItem*>(Source);
  if (!source) {
    TCollectionItem::Assign(Source);
    return;
  }
  // Name and tag are set directly, without a notice for each; copying the picture below signals
  // the change.
  FName = source->FName;
  FTag = source->FTag;
  FPicture->Assign(source->FPicture.get());
}

// ---------------------------------------------------------------------------------------------
// TPictureCollection
// ---------------------------------------------------------------------------------------------

TPictureCollection::TPictureCollection(TPictureContainer* AOwner)
    : TOwnedCollection(AOwner, TPictureItem::StaticClass()), FOwner(AOwner) {}

bool TPictureCollection::Animate() {
  bool any = false;
  for (Integer i = 0; i < GetCount(); ++i)
    if (auto* picture = dynamic_cast<THTMLPicture*>(GetItems(i)->GetPicture()); picture && picture->Step()) any = true;
  return any;
}

void TPictureCollection::Update(TCollectionItem*) {
  if (FOwner) FOwner->Changed();
}

// ---------------------------------------------------------------------------------------------
// TPictureContainer
// ---------------------------------------------------------------------------------------------

TPictureContainer::TPictureContainer(TComponent* AOwner) : TComponent(AOwner) { FItems.reset(CreateItems()); }

TPictureContainer::~TPictureContainer() {
  // Items changing while the container goes must not reach it.
  FItems.reset();
}

TPictureCollection* TPictureContainer::CreateItems() { return new TPictureCollection(this); }

String TPictureContainer::GetVersion() const {
  const Cardinal v = GetVersionNr();
  return IntToStr(Integer(v >> 24)) + u"." + IntToStr(Integer((v >> 16) & 0xFF)) + u"." +
         IntToStr(Integer((v >> 8) & 0xFF)) + u"." + IntToStr(Integer(v & 0xFF));
}

TGraphic* TPictureContainer::FindPicture(const String& Name) {
  if (!FItems) return nullptr;
  // Names are compared without regard to case and the first match wins. The result still belongs
  // to its item.
  const String name = UpperCase(Name);
  for (Integer i = 0; i < FItems->GetCount(); ++i)
    if (TPictureItem* item = FItems->GetItems(i); UpperCase(item->GetName()) == name) return item->GetPicture();
  return nullptr;
}

TPicture* TPictureContainer::FindBitmap(const String& Name) {
  // The former result is dropped first, even when nothing is found, so a returned pointer holds
  // only until the next call.
  FPicture.reset();
  TGraphic* graphic = FindPicture(Name);
  if (!graphic) return nullptr;
  FPicture = std::make_unique<TPicture>();
  FPicture->SetGraphic(graphic);
  return FPicture.get();
}

void TPictureContainer::RegisterControl(TControl* AControl) {
  if (!AControl) return;
  // Kept as components: the notice of a control's end comes when only its component part is left.
  FControls.Add(static_cast<TComponent*>(AControl));
  // Asks for the notice that lets Notification take the control off the list before Changed could
  // reach a dead one.
  AControl->FreeNotification(this);
}

void TPictureContainer::Changed() {
  // The list stores untyped pointers made from TComponent, so each must become a TComponent again
  // before the step down to TControl.
  for (Integer i = 0; i < FControls.GetCount(); ++i)
    static_cast<TControl*>(static_cast<TComponent*>(FControls.GetItems(i)))->Invalidate();
  if (OnChange) OnChange(this);
}

void TPictureContainer::Notification(TComponent* AComponent, TOperation Operation) {
  // RegisterControl does not look for duplicates, so a control can be listed more than once and is
  // removed until none is left.
  if (Operation == opRemove)
    while (FControls.Remove(AComponent) >= 0) {
    }
  TComponent::Notification(AComponent, Operation);
}

// ---------------------------------------------------------------------------------------------
// Pictures of markup text
// ---------------------------------------------------------------------------------------------

TGraphic* FindMarkupPicture(StringView ASource, TPictureContainer* AContainer, THTMLPictureCache* ACache) {
  if (ASource.empty()) return nullptr;
  const String source(ASource);
  // A text without a colon is a name in the container; one with a colon but no "://", such as a
  // path with a drive letter, finds nothing.
  if (source.find(u':') == String::npos) return AContainer ? AContainer->FindPicture(source) : nullptr;
  if (source.find(u"://") == String::npos || !ACache) return nullptr;
  if (THTMLPicture* cached = ACache->FindPicture(source)) return cached;
  THTMLPicture* picture = ACache->AddPicture();
  picture->SetAsynch(false);
  picture->LoadFromURL(source);   // its ID is the URL, loaded or not: one entry per URL
  return picture;
}

bool MarkupPictureSize(TGraphic* APicture, Integer& AWidth, Integer& AHeight) {
  // For a null or empty picture the two results are left untouched.
  if (!APicture || APicture->GetEmpty()) return false;
  if (auto* html = dynamic_cast<THTMLPicture*>(APicture)) {
    AWidth = html->GetMaxWidth();
    AHeight = html->GetMaxHeight();
  } else {
    AWidth = APicture->GetWidth();
    AHeight = APicture->GetHeight();
  }
  return AWidth > 0 && AHeight > 0;
}

void DrawMarkupPicture(TCanvas* ACanvas, TGraphic* APicture, const TRect& ABox, TColor ABrush) {
  if (!ACanvas || !APicture || APicture->GetEmpty()) return;
  auto* html = dynamic_cast<THTMLPicture*>(APicture);
  // An animated picture gets its background repainted first, so that the previous frame does not
  // show through transparent parts; clNone turns this off.
  if (html && html->GetFrameCount() > 1 && ABrush != clNone) {
    TBrush* brush = ACanvas->GetBrush();
    const TColor color = brush->GetColor();
    const TBrushStyle style = brush->GetStyle();
    brush->SetColor(ABrush);
    ACanvas->FillRect(ABox);
    // Colour first, style second: setting a colour can make a clear brush solid, and the style
    // line puts that right.
    brush->SetColor(color);
    brush->SetStyle(style);
  }
  APicture->Draw(ACanvas, ABox);
}

// ---------------------------------------------------------------------------------------------
// The unit
// ---------------------------------------------------------------------------------------------

namespace {

TPicture* FindContainerBitmap(TPictureContainer* AContainer, const String& AName) {
  // The graphics layer calls this through a function pointer and may have no container at hand.
  return AContainer ? AContainer->FindBitmap(AName) : nullptr;
}

void RegisterPictureContainerRtti() {
  static std::once_flag once;
  // Published once even when the unit is started again after a shut-down.
  std::call_once(once, [] {
    using H = THTMLPicture;
    Publish<H>()
        .Property(u"Stretch", &H::GetStretch, &H::SetStretch).Default(false)
        .Property(u"Frame", &H::GetFrame, &H::SetFrame).Default(1)
        .Property(u"OnFrameChange", &H::OnFrameChange)
        .Property(u"OnDownLoadProgress", &H::OnDownLoadProgress)
        .Property(u"OnDownLoadCancel", &H::OnDownLoadCancel)
        .Property(u"OnDownLoadComplete", &H::OnDownLoadComplete)
        .Property(u"OnDownLoadError", &H::OnDownLoadError);
    using I = TPictureItem;
    Publish<I>()
        .Property(u"Picture", &I::GetPicture, &I::SetPicture)
        .Property(u"Name", &I::GetName, &I::SetName)
        .Property(u"Tag", &I::GetTag, &I::SetTag).Default(NativeInt(0));
    using C = TPictureContainer;
    // The version is computed, so it is shown as a property but not stored with the form.
    Publish<C>()
        .Property(u"Items", &C::GetItems, &C::SetItems)
        .Property(u"Version", &C::GetVersion, &C::SetVersion).Stored(false)
        .Property(u"OnChange", &C::OnChange);
    RegisterClasses({THTMLPicture::StaticClass(), TPictureItem::StaticClass(), TPictureCollection::StaticClass(),
                     TPictureContainer::StaticClass()});
  });
}

}  // namespace

void RegisterPictureContainerUnit() {
  // The units this one builds on are registered first.
  RegisterNeoSVGUnit();
  RegisterNeoGDIPUnit();
  RegisterUnit(
      u"PictureContainer",
      [] {
        RegisterPictureContainerRtti();
        NeoGraphicsRegistry::RegisterFindContainerPicture(&FindContainerBitmap);
      },
      [] { NeoGraphicsRegistry::RegisterFindContainerPicture(nullptr); });
}
