// The sizes raster headers announce: the pixel budget per format and the walk over a GIF's blocks.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdiplus/ImageHeaders.h"

namespace {

using TImageBytes = std::vector<std::uint8_t>;

// Least significant byte first, as BMP and GIF store numbers: 40 in 4 bytes becomes 28 00 00 00
// (hex).
void PutLittle(TImageBytes& AOut, std::uint32_t AValue, int ABytes) {
  for (int i = 0; i < ABytes; ++i) AOut.push_back(static_cast<std::uint8_t>(AValue >> (8 * i)));
}

// Counts down, so the most significant byte comes first, as PNG and JPEG need: 13 in 4 bytes
// becomes 00 00 00 0D.
void PutBig(TImageBytes& AOut, std::uint32_t AValue, int ABytes) {
  for (int i = ABytes - 1; i >= 0; --i) AOut.push_back(static_cast<std::uint8_t>(AValue >> (8 * i)));
}

// Appended one at a time: g++ 12 at -O3 reports a growing resize of a small vector as out of bounds.
void PutZeros(TImageBytes& AOut, std::size_t ACount) {
  for (std::size_t i = 0; i < ACount; ++i) AOut.push_back(0);
}

// Ends right after the height, 24 bytes in all: the chunk length says 13, but the remaining IHDR
// fields and the checksum are left out.
TImageBytes PngHeader(std::uint32_t AWidth, std::uint32_t AHeight) {
  TImageBytes b{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  PutBig(b, 13, 4);
  for (char c : std::string("IHDR")) b.push_back(static_cast<std::uint8_t>(c));
  PutBig(b, AWidth, 4);
  PutBig(b, AHeight, 4);
  return b;
}

// A JPEG whose start-of-frame follows an application segment.
TImageBytes JpegHeader(std::uint32_t AWidth, std::uint32_t AHeight) {
  TImageBytes b{0xFF, 0xD8, 0xFF, 0xE0};
  // A segment's length counts its own two bytes, so 16 leaves 14 bytes of payload. The two must
  // change together, or a walk by lengths misses the frame marker.
  PutBig(b, 16, 2);
  PutZeros(b, 14);
  for (std::uint8_t x : {0xFF, 0xC2}) b.push_back(x);
  PutBig(b, 11, 2);
  b.push_back(8);
  // A JPEG frame header holds the height before the width, the reverse of the other formats here.
  PutBig(b, AHeight, 2);
  PutBig(b, AWidth, 2);
  return b;
}

TImageBytes BmpHeader(std::int32_t AWidth, std::int32_t AHeight) {
  TImageBytes b{'B', 'M'};
  PutZeros(b, 12);
  PutLittle(b, 40, 4);
  // The cast keeps the two's complement bits of a negative size: -100 is written as 9C FF FF FF.
  PutLittle(b, static_cast<std::uint32_t>(AWidth), 4);
  PutLittle(b, static_cast<std::uint32_t>(AHeight), 4);
  return b;
}

// A GIF: screen, a two-colour table, then the blocks given.
TImageBytes Gif(std::uint16_t AWidth, std::uint16_t AHeight, const TImageBytes& ABlocks) {
  TImageBytes b{'G', 'I', 'F', '8', '9', 'a'};
  PutLittle(b, AWidth, 2);
  PutLittle(b, AHeight, 2);
  // 0x80 announces a global colour table, and its zero low bits make that two colours. Two zero
  // bytes end the screen descriptor; the last six are the table, so the blocks start at offset 19.
  for (std::uint8_t x : {0x80, 0, 0, 0, 0, 0, 255, 255, 255}) b.push_back(x);
  b.insert(b.end(), ABlocks.begin(), ABlocks.end());
  return b;
}

TImageBytes GifImage(std::uint16_t AWidth, std::uint16_t AHeight) {
  TImageBytes b{0x2C, 0, 0, 0, 0};
  PutLittle(b, AWidth, 2);
  PutLittle(b, AHeight, 2);
  for (std::uint8_t x : {0x00, 0x02, 0x02, 0x44, 0x01, 0x00}) b.push_back(x);   // no table; code size, data
  return b;
}

const TImageBytes Control{0x21, 0xF9, 0x04, 0x00, 0x0A, 0x00, 0x00, 0x00};
const TImageBytes Looping{0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 0x03, 0x01, 0x00, 0x00, 0x00};

TImageBytes Join(std::initializer_list<TImageBytes> AParts) {
  TImageBytes out;
  for (const TImageBytes& p : AParts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

}  // namespace

TEST(ImageHeaders, PixelBudgetPerFormat) {
  // Held in a variable because the cut row needs both iterators from one vector. Its first 20
  // bytes end after the width (8 + 4 + 4 + 4), so no height can be read.
  const TImageBytes bigPng = PngHeader(20000, 20000);
  const struct {
    const char* What;
    TImageBytes Bytes;
    bool Exceeds;
  } rows[] = {
      {"png 8192 x 8192", PngHeader(8192, 8192), false},
      {"png 8192 x 8193", PngHeader(8192, 8193), true},
      {"png 20000 x 20000", PngHeader(20000, 20000), true},
      {"png 4294967295 x 4294967295", PngHeader(0xFFFFFFFF, 0xFFFFFFFF), true},
      {"png 0 x 4294967295", PngHeader(0, 0xFFFFFFFF), false},
      {"bmp -2147483648 x -2147483648", BmpHeader(INT32_MIN, INT32_MIN), true},
      {"png cut inside IHDR", TImageBytes(bigPng.begin(), bigPng.begin() + 20), false},
      {"jpeg 1000 x 1000", JpegHeader(1000, 1000), false},
      {"jpeg 65000 x 65000", JpegHeader(65000, 65000), true},
      {"bmp 100 x -100 (top-down)", BmpHeader(100, -100), false},
      {"bmp 30000 x -30000", BmpHeader(30000, -30000), true},
      {"gif screen 20000 x 20000", Gif(20000, 20000, {0x3B}), true},
      {"gif frame 20000 x 20000 behind a looping block", Gif(8, 8, Join({Control, Looping, GifImage(20000, 20000), {0x3B}})), true},
      {"gif of small frames", Gif(8, 8, Join({Control, GifImage(8, 8), Control, GifImage(4, 4), {0x3B}})), false},
      {"no picture", TImageBytes{'h', 'e', 'l', 'l', 'o'}, false},
      {"nothing", TImageBytes{}, false},
  };
  // The first two rows pin the limit: 8192 x 8192 = 67108864 pixels still pass, one more line does
  // not. The extreme rows catch arithmetic that is too narrow: 4294967295 squared exceeds a signed
  // 64-bit number, and -2147483648 has no positive counterpart in 32 bits.
  for (const auto& row : rows) EXPECT_EQ(ImageHeaders::ExceedsPixelBudget(row.Bytes), row.Exceeds) << row.What;
}

TEST(ImageHeaders, GifFramesAreEveryImageWithTheControlBeforeIt) {
  const TImageBytes gif =
      Gif(8, 8, Join({Control, Looping, GifImage(8, 8), GifImage(2, 2), Looping, Control, GifImage(4, 4), {0x3B}}));
  const std::vector<ImageHeaders::TGifFrame> frames = ImageHeaders::GifFrames(gif);
  // Asserted, not just expected, since the lines below index three frames.
  ASSERT_EQ(frames.size(), 3u);
  // 6 bytes of signature and 7 of screen descriptor, then two colours of 3 bytes each.
  const std::size_t start = 13 + 6;   // screen and colour table
  EXPECT_EQ(frames[0].Control, start);
  // The looping block between them must not part a control from its image: 19 + 8 + 19 = 46.
  EXPECT_EQ(frames[0].Descriptor, start + Control.size() + Looping.size());
  // A control serves one image only, so the second, directly after the first, has none.
  EXPECT_EQ(frames[1].Control, ImageHeaders::TGifFrame::NoControl);
  EXPECT_EQ(gif[frames[1].Descriptor], 0x2C);
  EXPECT_EQ(gif[frames[2].Control], 0x21);
  EXPECT_EQ(gif[frames[2].Control + 1], 0xF9);
  EXPECT_EQ(gif[frames[2].Descriptor], 0x2C);
  // Cut inside the last image's data: its descriptor still counts; cut inside it: it does not.
  EXPECT_EQ(ImageHeaders::GifFrames(TImageBytes(gif.begin(), gif.end() - 3)).size(), 3u);
  // Keeps 5 of the descriptor's 10 bytes: the separator and the position, but no size.
  EXPECT_EQ(ImageHeaders::GifFrames(TImageBytes(gif.begin(), gif.begin() + static_cast<std::ptrdiff_t>(frames[2].Descriptor) + 5)).size(), 2u);
  // Bytes after the trailer are no frames; data that is no GIF has none.
  const TImageBytes trailing = Join({gif, GifImage(1, 1)});
  EXPECT_EQ(ImageHeaders::GifFrames(trailing).size(), 3u);
  EXPECT_TRUE(ImageHeaders::GifFrames(PngHeader(1, 1)).empty());
}
