#pragma once
// The sizes raster data announces in its headers, read without decoding the pixels: the GDI+
// bridge refuses data whose image or one of its frames would exceed the pixel budget before the
// library allocates for it, and callers that show GIF animations walk the GIF's frames.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace ImageHeaders {

// The most pixels one image or frame may have: the platform's own decoders' budget.
constexpr std::int64_t MaxPixels = std::int64_t(1) << 26;

// One image of a GIF: the offset of its image descriptor (the 0x2C byte) and of the graphic
// control extension that applies to it (the 0x21 byte of the last one since the previous image;
// NoControl when there is none).
struct TGifFrame {
  static constexpr std::size_t NoControl = SIZE_MAX;
  std::size_t Control = NoControl;
  std::size_t Descriptor = 0;
};

// Whether the data starts with a GIF signature and a complete logical screen descriptor.
bool IsGif(std::span<const std::uint8_t> AData);

// Every image of GIF data in order, whatever extensions stand before it. The walk ends at the
// trailer or where the data ends or stops following the block structure; an image whose
// descriptor is complete counts even when its pixel data is cut short.
std::vector<TGifFrame> GifFrames(std::span<const std::uint8_t> AData);

// Whether a PNG, GIF, JPEG or BMP header announces an image (or, for a GIF, a logical screen or a
// frame) of more than MaxPixels pixels. Data of another format, or too short to tell, does not.
bool ExceedsPixelBudget(std::span<const std::uint8_t> AData);

}  // namespace ImageHeaders
