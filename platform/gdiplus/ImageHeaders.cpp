// Header reading for PNG, GIF, JPEG and BMP data.
#include "platform/gdiplus/ImageHeaders.h"

#include <cstdlib>
#include <cstring>

namespace ImageHeaders {

namespace {

using TBytes = std::span<const std::uint8_t>;

constexpr std::size_t GifScreenEnd = 13;   // signature (6) and logical screen descriptor (7)
constexpr std::size_t GifDescriptorSize = 10;

std::uint32_t Little16(TBytes AData, std::size_t AAt) { return AData[AAt] | AData[AAt + 1] << 8; }
std::uint32_t Big16(TBytes AData, std::size_t AAt) { return AData[AAt] << 8 | AData[AAt + 1]; }
std::uint32_t Big32(TBytes AData, std::size_t AAt) { return Big16(AData, AAt) << 16 | Big16(AData, AAt + 2); }
std::int32_t Little32(TBytes AData, std::size_t AAt) {
  return static_cast<std::int32_t>(Little16(AData, AAt) | Little16(AData, AAt + 2) << 16);
}

// Sizes are magnitudes below 2^32, whose product a 64-bit integer does not always hold: the
// budget is compared by division.
bool TooMany(std::int64_t AWidth, std::int64_t AHeight) { return AWidth != 0 && AHeight > MaxPixels / AWidth; }

// The size of a colour table announced by a packed field (bit 7 set), else 0.
std::size_t ColorTableSize(std::uint8_t APacked) {
  return APacked & 0x80 ? 3 * (std::size_t(2) << (APacked & 0x07)) : 0;
}

// The offset after a chain of data sub-blocks starting at AAt; 0 when the data ends first.
std::size_t SkipSubBlocks(TBytes AData, std::size_t AAt) {
  while (AAt < AData.size()) {
    const std::size_t size = AData[AAt];
    AAt += 1 + size;
    if (size == 0) return AAt;
  }
  return 0;
}

bool IsPng(TBytes AData) {
  static constexpr std::uint8_t signature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  return AData.size() >= sizeof signature && std::memcmp(AData.data(), signature, sizeof signature) == 0;
}

// The first chunk of a PNG is IHDR: width and height, 4 bytes each, big-endian.
bool PngExceeds(TBytes AData) {
  if (AData.size() < 24 || std::memcmp(AData.data() + 12, "IHDR", 4) != 0) return false;
  return TooMany(Big32(AData, 16), Big32(AData, 20));
}

bool GifExceeds(TBytes AData) {
  if (TooMany(Little16(AData, 6), Little16(AData, 8))) return true;
  for (const TGifFrame& frame : GifFrames(AData))
    if (TooMany(Little16(AData, frame.Descriptor + 5), Little16(AData, frame.Descriptor + 7))) return true;
  return false;
}

// The markers up to the first start-of-frame, whose height and width follow its precision byte.
bool JpegExceeds(TBytes AData) {
  if (AData.size() < 3 || AData[0] != 0xFF || AData[1] != 0xD8) return false;
  for (std::size_t at = 2; at + 9 <= AData.size();) {
    if (AData[at] != 0xFF) return false;
    const std::uint8_t marker = AData[at + 1];
    if (marker == 0xFF) {   // fill byte
      ++at;
      continue;
    }
    const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (startOfFrame) return TooMany(Big16(AData, at + 7), Big16(AData, at + 5));
    if (marker == 0xD9 || marker == 0xDA) return false;   // end of image, start of scan
    at += 2 + Big16(AData, at + 2);
  }
  return false;
}

// BITMAPINFOHEADER and its successors: width and height (negative for top-down rows) as signed
// 32-bit numbers; the old core header has 16-bit ones.
bool BmpExceeds(TBytes AData) {
  if (AData.size() < 26 || AData[0] != 'B' || AData[1] != 'M') return false;
  const std::uint32_t headerSize = static_cast<std::uint32_t>(Little32(AData, 14));
  if (headerSize == 12) return TooMany(Little16(AData, 18), Little16(AData, 20));
  return TooMany(std::llabs(Little32(AData, 18)), std::llabs(Little32(AData, 22)));
}

}  // namespace

bool IsGif(TBytes AData) {
  return AData.size() >= GifScreenEnd && std::memcmp(AData.data(), "GIF8", 4) == 0;
}

std::vector<TGifFrame> GifFrames(TBytes AData) {
  std::vector<TGifFrame> frames;
  if (!IsGif(AData)) return frames;
  std::size_t at = GifScreenEnd + ColorTableSize(AData[10]);
  std::size_t control = TGifFrame::NoControl;
  while (at < AData.size()) {
    if (AData[at] == 0x21 && at + 2 <= AData.size()) {
      const std::size_t end = SkipSubBlocks(AData, at + 2);
      if (end == 0) break;
      if (AData[at + 1] == 0xF9 && end - at >= 8) control = at;
      at = end;
    } else if (AData[at] == 0x2C && at + GifDescriptorSize <= AData.size()) {
      frames.push_back(TGifFrame{control, at});
      control = TGifFrame::NoControl;
      const std::size_t data = at + GifDescriptorSize + ColorTableSize(AData[at + 9]);
      // The code size byte, then the image data's sub-blocks.
      at = data < AData.size() ? SkipSubBlocks(AData, data + 1) : 0;
      if (at == 0) break;
    } else {
      break;   // the trailer, or data that is no block
    }
  }
  return frames;
}

bool ExceedsPixelBudget(TBytes AData) {
  if (IsPng(AData)) return PngExceeds(AData);
  if (IsGif(AData)) return GifExceeds(AData);
  return JpegExceeds(AData) || BmpExceeds(AData);
}

}  // namespace ImageHeaders
