// TNeoSVGImport's abstract operations and the SVG picture class.
#include "lib/render/NeoSVGBitmap.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "lib/base/NeoSetter.h"
#include "lib/base/NeoUtils.h"
#include "lib/graphics/NeoGDIPlusApi.h"
#include "lib/graphics/NeoGraphics.h"
#include "lib/graphics/NeoTypes.h"
#include "lib/render/NeoGraphicsSVGDrawInternal.h"
#include "lib/render/NeoGraphicsSVGEngine.h"
#include "lib/render/NeoGraphicsSVGInternal.h"
#include "platform/rtl/Units.h"

namespace {

// Keeps an SVG document as source bytes in FStream together with an importer, FSVG, that parses
// and draws them, and registers the pair as a picture class. Loading fills FStream first and then
// parses from it; saving writes those bytes back and does not ask the importer. Form data carries
// a four-byte length before the bytes, while files and plain streams hold the bytes alone. The
// operations of TNeoSVGImport raise here, so an importer has to override whatever is called on it.
[[noreturn]] void AbstractError() { throw EAbstractError(u"Abstract Error"); }

// Runs a step; false (the failure swallowed) when it raised.
template <class F>
bool Guarded(F&& AStep) {
  // The bool result lets callers join steps with &&, so that a failed step keeps the later ones
  // from running.
  try {
    AStep();
    return true;
  } catch (...) {
    return false;
  }
}

// Bytes moved in one step when form data is read; it bounds the buffer whatever length the data
// states.
constexpr Int64 CopyBufferSize = 1048576;
// How far into a stream the first element is looked for.
constexpr Int64 SniffSize = 65536;

bool IsXMLSpace(char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\n'; }

// Whether the text's first element is "svg": before it only a UTF-8 byte order mark, white space,
// an XML declaration or processing instructions, comments and a document type declaration
// (with an internal subset in brackets) may stand.
bool FirstElementIsSVG(std::string_view AText) {
  // Removed before any offset is taken, so every offset below counts from after the mark.
  if (AText.starts_with("\xEF\xBB\xBF")) AText.remove_prefix(3);
  // The offset after the end marker, searched from AFrom; npos when it is missing.
  auto after = [&](std::size_t AFrom, std::string_view AEnd) {
    // A missing marker gives npos, which ends the loop below. A search that itself starts at npos
    // also finds nothing, so calls can be nested.
    const std::size_t end = AText.find(AEnd, AFrom);
    return end == std::string_view::npos ? end : end + AEnd.size();
  };
  std::size_t at = 0;
  while (at != std::string_view::npos && at < AText.size()) {
    const std::string_view rest = AText.substr(at);
    if (IsXMLSpace(rest.front())) {
      ++at;
    } else if (rest.starts_with("<?")) {
      // Searching behind the two opening characters keeps "<?>" from closing itself; the comment
      // branch skips its four for the same reason.
      at = after(at + 2, "?>");
    } else if (rest.starts_with("<!--")) {
      at = after(at + 4, "-->");
    } else if (rest.starts_with("<!DOCTYPE")) {
      const std::size_t bracket = AText.find('[', at), close = AText.find('>', at);
      // With a "[" before the first ">" the declaration ends at the ">" after the "]", since the
      // subset's own declarations contain ">" too. Without a bracket its offset is npos, the
      // largest value, and the plain search is taken.
      at = bracket < close ? after(after(bracket, "]"), ">") : after(at, ">");
    } else {
      // The character after the name must end it, so "<svgx" is refused, and so is a text that
      // stops right after "<svg".
      return rest.starts_with("<svg") && rest.size() > 4 &&
             (IsXMLSpace(rest[4]) || rest[4] == '>' || rest[4] == '/');
    }
  }
  // Reached when the text runs out first, for instance in a comment longer than the part
  // CanLoadFromStream reads; the answer is then no, whatever follows.
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TNeoSVGImport
// ---------------------------------------------------------------------------------------------

bool TNeoSVGImport::HasElements() { AbstractError(); }
Integer TNeoSVGImport::ElementCount() { AbstractError(); }
TNeoBitmap* TNeoSVGImport::GenerateBitmap(Single, Single) { AbstractError(); }
void TNeoSVGImport::Clear() { AbstractError(); }
void TNeoSVGImport::Draw(TCanvas*, const TRectF&, bool) { AbstractError(); }
void TNeoSVGImport::LoadFromText(const String&) { AbstractError(); }
void TNeoSVGImport::LoadFromFile(const String&) { AbstractError(); }
void TNeoSVGImport::LoadFromStream(TStream*) { AbstractError(); }
void TNeoSVGImport::SaveToStream(TStream*) { AbstractError(); }
void TNeoSVGImport::SaveToFile(const String&) { AbstractError(); }

// ---------------------------------------------------------------------------------------------
// TNeoSVGBitmap
// ---------------------------------------------------------------------------------------------

TNeoSVGBitmap::TNeoSVGBitmap()
    : FSVG(std::make_unique<TNeoGraphicsSVGImport>()), FStream(std::make_unique<TMemoryStream>()) {}

TNeoSVGBitmap::~TNeoSVGBitmap() = default;

void TNeoSVGBitmap::SetFileName(const String& Value) {
  // LoadFromFile is virtual, so a descendant's own loading runs here. Setting the name already
  // held does not read the file again.
  if (AssignChanged(FFileName, Value)) LoadFromFile(Value);
}

bool TNeoSVGBitmap::HasSVG() { return FSVG && FSVG->HasElements(); }

// The bytes in FStream are not touched here; THTMLPicture::ClearSVG empties them itself.
void TNeoSVGBitmap::Clear() {
  if (FSVG) FSVG->Clear();
  FFileName.clear();
  Changed(this);
}

void TNeoSVGBitmap::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TNeoSVGBitmap*>(Source);
  // A source of another class is ignored and no change is signalled.
  if (!source) return;
  // Each step only after the previous one succeeded; failures are swallowed.
  Guarded([&] { FSVG->Clear(); }) && Guarded([&] { FStream->Clear(); }) &&
      Guarded([&] {
        // The copy runs from the start, so the source's stream position is moved although its
        // bytes stay the same.
        source->FStream->SetPosition(0);
        FStream->CopyFrom(source->FStream.get(), source->FStream->GetSize());
      }) &&
      Guarded([&] { FSVG->LoadFromStream(FStream.get()); });
  // Signalled after a failed step too, because the old document may already be gone by then.
  Changed(this);
}

void TNeoSVGBitmap::AssignTo(TPersistent* Dest) {
  if (auto* dest = dynamic_cast<TNeoSVGBitmap*>(Dest)) dest->Assign(this);
}

void TNeoSVGBitmap::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (!FSVG || GetEmpty()) return;
  FSVG->Draw(ACanvas, RectToRectF(Rect), true);
}

bool TNeoSVGBitmap::GetEmpty() { return !FSVG || !FSVG->HasElements(); }

Integer TNeoSVGBitmap::ScaledExtent(Single ALow, Single AHigh) const {
  // Nothing measured (the markers) or an empty rectangle has no extent.
  if (ALow == TNeoGraphicsSVGImport::ViewMarkerLow || AHigh == TNeoGraphicsSVGImport::ViewMarkerHigh || AHigh <= ALow)
    return 0;
  // nearbyint rounds halves to the even number in the default mode: at scale 1.5 an extent of 101
  // gives 151.5 and becomes 152, while 67 gives 100.5 and becomes 100.
  const Double extent = std::nearbyint(static_cast<Double>(TNeoUtils::GetDPIScale()) * (static_cast<Double>(AHigh) - ALow));
  // Limited before the cast, since converting a Double beyond the Integer range is undefined.
  return extent >= 2147483647.0 ? 2147483647 : static_cast<Integer>(extent);
}

Integer TNeoSVGBitmap::GetWidth() {
  if (!FSVG) return 0;
  // Width and height are decided separately: an axis without a natural size falls back to the view
  // rectangle's extent on that axis.
  if (const Single natural = FSVG->GetNaturalSize().X; natural > 0) return ScaledExtent(0, natural);
  return ScaledExtent(FSVG->GetViewRect().Left, FSVG->GetViewRect().Right);
}

Integer TNeoSVGBitmap::GetHeight() {
  if (!FSVG) return 0;
  if (const Single natural = FSVG->GetNaturalSize().Y; natural > 0) return ScaledExtent(0, natural);
  return ScaledExtent(FSVG->GetViewRect().Top, FSVG->GetViewRect().Bottom);
}

void TNeoSVGBitmap::SetWidth(Integer) { AbstractError(); }
void TNeoSVGBitmap::SetHeight(Integer) { AbstractError(); }

// Reads what WriteData wrote: a four-byte length, then that many bytes. No change is signalled.
void TNeoSVGBitmap::ReadData(TStream* Stream) {
  Integer count = 0;
  Stream->ReadBuffer(&count, 4);
  // Emptied before the length is checked, so a refused length does not leave the former document's
  // bytes behind.
  FStream->Clear();
  // Only a length that the stream can hold is copied; anything else leaves the picture empty.
  const Int64 left = Stream->GetSize() - Stream->GetPosition();
  if (count > 0 && count <= left) {
    // A short document gets a buffer of its own size. One of 3000000 bytes is moved in three steps
    // of 1048576, 1048576 and 902848.
    TBytes buffer(static_cast<std::size_t>(std::min<Int64>(count, CopyBufferSize)));
    for (Int64 rest = count; rest > 0;) {
      const Int64 n = std::min<Int64>(rest, CopyBufferSize);
      Stream->ReadBuffer(buffer.data(), n);
      FStream->WriteBuffer(buffer.data(), n);
      rest -= n;
    }
    // A document that does not parse leaves the picture empty; its bytes are kept and written
    // back as they were read.
    if (!Guarded([&] { FSVG->LoadFromStream(FStream.get()); })) FSVG->Clear();
  } else {
    FSVG->Clear();
  }
}

// An empty picture writes the length 0, which ReadData turns back into an empty picture.
void TNeoSVGBitmap::WriteData(TStream* Stream) {
  const Integer count = static_cast<Integer>(FStream->GetSize());
  Stream->WriteBuffer(&count, 4);
  FStream->SetPosition(0);
  Stream->CopyFrom(FStream.get(), FStream->GetSize());
}

void TNeoSVGBitmap::LoadFromFile(const String& Filename) {
  if (!FSVG) return;
  // Nothing is guarded here, unlike in LoadFromStream: a failure to read or parse reaches the
  // caller, and Changed is not called.
  FStream->Clear();
  FStream->LoadFromFile(Filename);
  FSVG->LoadFromStream(FStream.get());
  Changed(this);
}

void TNeoSVGBitmap::SaveToFile(const String& Filename) {
  if (!FSVG) return;
  TMemoryStream stream;
  // The content is collected in memory through the virtual SaveToStream, so a descendant's data is
  // saved as well, and the file is written only after that has succeeded.
  SaveToStream(&stream);
  stream.SaveToFile(Filename);
}

bool TNeoSVGBitmap::CanLoadFromStream(TStream* Stream) {
  if (!Stream) return false;
  const Int64 start = Stream->GetPosition();
  // The clamp gives an empty buffer when the position lies beyond the end, and at most SniffSize
  // bytes otherwise.
  std::string head(static_cast<std::size_t>(std::clamp<Int64>(Stream->GetSize() - start, 0, SniffSize)), '\0');
  // Cut to what was really read, so that the zero filling is not examined.
  head.resize(static_cast<std::size_t>(Stream->Read(head.data(), static_cast<Int64>(head.size()))));
  Stream->SetPosition(start);
  return FirstElementIsSVG(head);
}

void TNeoSVGBitmap::LoadFromStream(TStream* Stream) {
  if (!FSVG || !Stream) return;
  // The name is dropped because the content no longer comes from that file; setting the same name
  // later therefore loads it again.
  Guarded([&] { FFileName.clear(); }) && Guarded([&] {
    FStream->Clear();
    // A count of 0 asks CopyFrom for the whole source.
    FStream->CopyFrom(Stream, 0);
  }) && Guarded([&] { FSVG->LoadFromStream(FStream.get()); });
  Changed(this);
}

void TNeoSVGBitmap::SaveToStream(TStream* Stream) {
  if (!Stream) return;
  // Loading and saving move the position, so it is set back before each copy.
  FStream->SetPosition(0);
  Stream->CopyFrom(FStream.get(), FStream->GetSize());
}

void RegisterNeoSVGUnit() {
  RegisterNeoGDIPlusApiUnits();   // native drawing: GDI+ bound and started
  RegisterNeoTypesUnit();
  RegisterUnit(
      u"NeoSVG",
      [] {
        RegisterClass(TNeoSVGBitmap::StaticClass());
        RegisterNeoGraphicsSVGRtti();
        TPicture::RegisterFileFormat(u"SVG", u"Scalable Vector Graphics", GraphicClassOf<TNeoSVGBitmap>());
        NeoGraphicsRegistry::RegisterDrawSVGPicture(&DrawSVGPictureOnGraphics);
      },
      [] {
        // Start-up is undone from its end: first the drawing function, then the picture class.
        NeoGraphicsRegistry::RegisterDrawSVGPicture(nullptr);
        TPicture::UnregisterGraphicClass(GraphicClassOf<TNeoSVGBitmap>());
      });
}
