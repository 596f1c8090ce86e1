// libFuzzer target: markup pictures (THTMLPicture) over arbitrary bytes (see README.md beside this
// file).
//
// An even first byte loads the rest with LoadFromStream, an odd one reads it as the picture's form
// data (ReadData). The picture is drawn into a 24 x 24 bitmap, every frame is selected in turn and
// drawn, the animation is stepped through twice its frame count, and the picture is saved and
// loaded again. Besides crashes, leaks, hangs and undefined behaviour it aborts when a frame count
// or size is out of its range, when saving does not give back the bytes loaded, or when the copy
// has another size or frame count. Only Exception descendants may leave a call.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "lib/render/PictureContainer.h"
#include "platform/rtl/Units.h"
#include "platform/rtl/fuzz/FuzzSupport.h"

namespace {

using fuzz::Finding;

constexpr Integer Side = 24;

struct TFixture {
  TBitmap Target;
  TFixture() {
    RegisterPictureContainerUnit();
    InitializeUnits();
    Target.SetPixelFormat(pf24bit);
    Target.SetSize(Side, Side);
  }
};

TFixture& Fixture() {
  static TFixture fixture;
  return fixture;
}

void DrawAll(THTMLPicture& APicture) {
  TCanvas* canvas = Fixture().Target.GetCanvas();
  APicture.Draw(canvas, TRect{0, 0, Side, Side});
  const Integer frames = APicture.GetFrameCount();
  if (frames < -1) Finding("a frame count below -1");
  if (frames >= 0 && !APicture.IsGIF()) Finding("frames counted for data that is no GIF");
  for (Integer i = 1; i <= frames; ++i) {
    APicture.SetFrame(i);
    APicture.GetFrameTime(i);
    APicture.Draw(canvas, TRect{0, 0, Side, Side});
  }
  for (Integer i = 0; i < 2 * std::max(frames, 1); ++i) APicture.Step();
}

std::vector<std::uint8_t> Saved(THTMLPicture& APicture) {
  TMemoryStream out;
  APicture.SaveToStream(&out);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(out.GetSize()));
  out.SetPosition(0);
  if (!bytes.empty()) out.ReadBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
  return bytes;
}

void Load(const std::uint8_t* AData, std::size_t ASize, bool AFormData) {
  TMemoryStream source;
  source.WriteBuffer(AData, static_cast<Int64>(ASize));
  source.SetPosition(0);
  THTMLPicture picture;
  if (AFormData) picture.ReadData(&source);
  else picture.LoadFromStream(&source);
  if (picture.GetWidth() < 0 || picture.GetHeight() < 0) Finding("a negative size");
  DrawAll(picture);

  const std::vector<std::uint8_t> saved = Saved(picture);
  if (!AFormData && !picture.HasSVG() && saved != std::vector<std::uint8_t>(AData, AData + ASize))
    Finding("the raster bytes saved differ from those loaded");
  TMemoryStream again;
  if (!saved.empty()) again.WriteBuffer(saved.data(), static_cast<Int64>(saved.size()));
  again.SetPosition(0);
  THTMLPicture copy;
  copy.LoadFromStream(&again);
  if (copy.GetWidth() != picture.GetWidth() || copy.GetHeight() != picture.GetHeight())
    Finding("the copy has another size");
  if (copy.GetFrameCount() != picture.GetFrameCount()) Finding("the copy has another frame count");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  if (Size == 0) return 0;
  Fixture();
  try {
    Load(Data + 1, Size - 1, Data[0] % 2 == 1);
  } catch (Exception&) {
    // a refusal; anything else leaving a call is a finding
  }
  return 0;
}
