// libFuzzer target: the binary component stream over arbitrary bytes (see README.md beside this
// file). The bytes are read as one image into a component publishing a property of every kind the
// stream carries (integers, text, Boolean, enumeration, set, colour, float, a font, a string list;
// picture data is picture_fuzz's). A refused image must leave the component as it was; an accepted
// one is written and read into a fresh component, whose writing, read into another and written
// again, must be the same bytes. The planned codec of the class must read the bytes as the generic
// reader does (the same error, stream position and component) and write an accepted component's
// bytes as the generic writer does. Only Exception descendants may leave a call.
#include <cstdint>
#include <memory>

#include "platform/rtl/fuzz/FuzzSupport.h"
#include "platform/ui/BinaryFiler.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/GraphicsRtti.h"

namespace {

enum TFuzzShade { fsLight, fsMedium, fsDark };
using TFuzzShades = TSet<TFuzzShade>;

class TFuzzProbe : public TComponent {
  ZELK_CLASS(TFuzzProbe, TComponent)
public:
  TFuzzProbe() : TComponent(nullptr) {}
  TFont* GetFont() const { return FFont.get(); }
  TStringList* GetItems() const { return FItems.get(); }

  Int64 FCount = 0;
  Word FCol = 0;
  String FCaption;
  bool FEnabled = false;
  TFuzzShade FShade = fsLight;
  TFuzzShades FShades;
  TColor FColor = clBlack;
  Double FValue = 0;
  std::unique_ptr<TFont> FFont = std::make_unique<TFont>();
  std::unique_ptr<TStringList> FItems = std::make_unique<TStringList>();
};

}  // namespace

ZELK_ENUM_INFO(TFuzzShade, fsLight, fsMedium, fsDark)

namespace {

void Publish() {
  static bool once = [] {
    RegisterGraphicsRtti();
    ::Publish<TFuzzProbe>()
        .Property(u"Count", &TFuzzProbe::FCount)
        .Property(u"Col", &TFuzzProbe::FCol)
        .Property(u"Caption", &TFuzzProbe::FCaption)
        .Property(u"Enabled", &TFuzzProbe::FEnabled)
        .Property(u"Shade", &TFuzzProbe::FShade)
        .Property(u"Shades", &TFuzzProbe::FShades).Type(u"TFuzzShades")
        .Property(u"Color", &TFuzzProbe::FColor).Type(u"TColor")
        .Property(u"Value", &TFuzzProbe::FValue)
        .Property(u"Font", &TFuzzProbe::GetFont, nullptr)
        .Property(u"Items", &TFuzzProbe::GetItems, nullptr);
    return true;
  }();
  (void)once;
}

TBytes Image(TFuzzProbe& AProbe) {
  TBytesStream stream;
  WriteComponent(&stream, &AProbe);
  return stream.GetBytes();
}

// The image written by a fresh component that read Bytes; the writer's own images are never
// refused.
TBytes Reread(const TBytes& Bytes) {
  TFuzzProbe copy;
  TBytesStream stream(Bytes);
  try {
    ReadComponent(&stream, &copy);
  } catch (Exception& e) {
    fuzz::Finding("an image written by the writer was refused", e.Message);
  }
  return Image(copy);
}

// What one codec made of an input: its error (empty when it read the image), where it left the
// stream, and the component's image after it.
struct TOutcome {
  String Error;
  Int64 Position = 0;
  TBytes Image;
  bool operator==(const TOutcome&) const = default;
};

TOutcome ReadBy(bool Planned, const TBytes& Input, TFuzzProbe& Probe) {
  TOutcome outcome;
  TBytesStream stream(Input);
  try {
    if (Planned) TBinaryImageCodec::Of(TFuzzProbe::StaticClass()).Read(&stream, &Probe);
    else ReadComponent(&stream, &Probe);
  } catch (Exception& e) {
    outcome.Error = e.ClassName() + u": " + e.Message;
  }
  outcome.Position = stream.GetPosition();
  outcome.Image = Image(Probe);
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  Publish();
  TFuzzProbe probe, planned;
  const TBytes untouched = Image(probe);
  const TBytes input(Data, Data + Size);
  const TOutcome generic = ReadBy(false, input, probe);
  const TOutcome byPlan = ReadBy(true, input, planned);
  if (byPlan != generic) fuzz::Finding("the planned codec read an image otherwise", byPlan.Error, generic.Error);
  if (!generic.Error.empty()) {
    if (generic.Image != untouched) fuzz::Finding("a refused image changed the component");
    return 0;
  }
  TBytesStream written;
  TBinaryImageCodec::Of(TFuzzProbe::StaticClass()).Write(&written, &probe);
  if (written.GetBytes() != generic.Image) fuzz::Finding("the planned codec wrote other bytes");
  // An empty text reads as empty but is not written, so a property whose fresh value is not
  // empty (a font's name) comes back with that value: the writings settle from the second on.
  const TBytes first = Reread(Image(probe));
  if (Reread(first) != first) fuzz::Finding("an image read and written again changed");
  return 0;
}
