// Markup pictures (raster data of every format, SVG, animated GIF frames), their URLs and form data,
// the URL cache, the picture container and the facade's lookup of container pictures.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "lib/graphics/NeoGraphics.h"
#include "lib/render/PictureContainer.h"
#include "lib/render/testsupport/SvgSamples.h"
#include "platform/rtl/Units.h"
#include "platform/ui/Filer.h"
#include "platform/ui/Jpeg.h"
#include "platform/ui/PngImage.h"
#include "platform/ui/testsupport/GifEncoder.h"

namespace GifFixture {
namespace {

using TByteVector = std::vector<Byte>;

// Every test starts with an emptied unit list that holds only the picture container's unit,
// initialised, and ends with that unit finalised before the list is emptied again. Both orders
// matter: a unit has to be registered before InitializeUnits can reach it, and it has to be still
// listed when FinalizeUnits runs. The clearing in SetUp also drops whatever an earlier suite in
// the same process left registered.
class PictureContainerTest : public ::testing::Test {
protected:
  void SetUp() override {
    Units().Clear();
    RegisterPictureContainerUnit();
    InitializeUnits();
  }
  void TearDown() override {
    FinalizeUnits();
    Units().Clear();
  }
};

// 16 x 16: the left half red, the right half green, the bottom four rows blue.
std::unique_ptr<TBitmap> Sample() {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(16, 16);
  TCanvas* c = bitmap->GetCanvas();
  // The rectangles are half open, so the colours meet without overlapping: two of 8 x 12 and one
  // of 16 x 4 cover 96 + 96 + 64 = 256 pixels, the whole bitmap. The order of the fills therefore
  // does not matter.
  c->GetBrush()->SetColor(Red);
  c->FillRect(TRect{0, 0, 8, 12});
  c->GetBrush()->SetColor(Green);
  c->FillRect(TRect{8, 0, 16, 12});
  c->GetBrush()->SetColor(Blue);
  c->FillRect(TRect{0, 12, 16, 16});
  return bitmap;
}

// Reads the whole stream from its start, wherever it stood, and leaves it at its end. A test that
// wants to read the same stream again has to set the position back to 0 first. An empty stream
// gives an empty vector without a read call.
TByteVector BytesOf(TStream& AStream) {
  TByteVector out(static_cast<std::size_t>(AStream.GetSize()));
  AStream.SetPosition(0);
  if (!out.empty()) AStream.ReadBuffer(out.data(), static_cast<Int64>(out.size()));
  return out;
}

// Goes through the graphic's own SaveToStream, so comparing the result with the bytes once loaded
// shows whether a picture kept its data or encoded it anew.
TByteVector Saved(TGraphic& AGraphic) {
  TMemoryStream s;
  AGraphic.SaveToStream(&s);
  return BytesOf(s);
}

// The sample encoded in the named format. Only "bmp", "png" and "jpeg" are compared; any other
// name falls through to the GIF at the end.
TByteVector SampleAs(const char* AFormat) {
  auto bitmap = Sample();
  const std::string format = AFormat;
  if (format == "bmp") return Saved(*bitmap);
  if (format == "png") {
    TPngImage png;
    png.Assign(bitmap.get());
    return Saved(png);
  }
  if (format == "jpeg") {
    TJPEGImage jpeg;
    // The highest quality keeps the loss small enough for the tolerance of 12 that the format
    // table grants JPEG.
    jpeg.SetCompressionQuality(100);
    jpeg.Assign(bitmap.get());
    return Saved(jpeg);
  }
  // GIF: one frame in the fixture palette (0 red, 1 green, 2 blue).
  return EncodeGif(16, 16, {{0, 0, 16, 16, 0, DISPOSE_DO_NOT, -1, [](int X, int Y) -> GifPixelType {
                               // The row is tested first, so the blue rows win over the split into
                               // halves: (3, 14) gives 2 although its column is in the red half,
                               // while (12, 3) gives 1.
                               return Y >= 12 ? 2 : (X < 8 ? 0 : 1);
                             }}});
}

// The caller owns the stream. Writing leaves the position behind the last byte, so it is set back
// to 0; without that a reader would find nothing. Empty input gives an empty stream, not a null
// pointer.
std::unique_ptr<TMemoryStream> StreamOf(const TByteVector& ABytes) {
  auto s = std::make_unique<TMemoryStream>();
  if (!ABytes.empty()) s->WriteBuffer(ABytes.data(), static_cast<Int64>(ABytes.size()));
  s->SetPosition(0);
  return s;
}

TByteVector TextBytes(const std::string& AText) { return TByteVector(AText.begin(), AText.end()); }

// The process id in the name keeps test processes that run at the same time from overwriting each
// other's files. Within one process the same name gives the same path.
std::string TempPath(const std::string& AName) {
  return (std::filesystem::temp_directory_path() / ("zelk-pictures-" + std::to_string(::getpid()) + "-" + AName)).string();
}

// Returns the path in the library's string type; the test that asked for the file removes it.
String WriteTemp(const std::string& AName, const TByteVector& ABytes) {
  const std::string path = TempPath(AName);
  // The stream is a temporary that closes at the end of this statement, so the file is complete on
  // disk before its path is returned.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(ABytes.data()), static_cast<std::streamsize>(ABytes.size()));
  return UTF8ToString(path);
}

// A white pf24bit canvas of the size with the picture drawn into Rect.
std::unique_ptr<TBitmap> DrawnOnWhite(TGraphic& APicture, Integer AWidth, Integer AHeight, const TRect& ARect) {
  auto target = std::make_unique<TBitmap>();
  target->SetPixelFormat(pf24bit);
  target->SetSize(AWidth, AHeight);
  // The white ground makes untouched pixels recognisable: a probe that finds clWhite shows that
  // the picture left that pixel out, by transparency or because it drew nothing.
  target->GetCanvas()->GetBrush()->SetColor(clWhite);
  target->GetCanvas()->FillRect(TRect{0, 0, AWidth, AHeight});
  APicture.Draw(target->GetCanvas(), ARect);
  return target;
}

// Compares the three low bytes of the colours one by one and ignores the highest byte. With a
// tolerance of 12 a channel of 0xF4 passes for 0xFF (11 apart) and 0xF2 does not (13 apart).
bool Near(TColor AActual, TColor AExpected, int ATolerance) {
  for (int shift : {0, 8, 16}) {
    const int a = static_cast<int>((AActual >> shift) & 0xFF), e = static_cast<int>((AExpected >> shift) & 0xFF);
    if (std::abs(a - e) > ATolerance) return false;
  }
  return true;
}

// A pixel position on the target canvas, not in the picture, and the colour expected there.
struct TProbe {
  Integer X, Y;
  TColor Color;
};

// The expectations are not fatal, so one run reports every wrong probe of a drawing. The switch to
// hexadecimal comes after the coordinates, which stay decimal in the message.
void ExpectProbes(TBitmap& ABitmap, const std::vector<TProbe>& AProbes, int ATolerance, const std::string& AWhat) {
  for (const TProbe& p : AProbes) {
    const TColor got = ABitmap.GetCanvas()->GetPixels(p.X, p.Y);
    EXPECT_TRUE(Near(got, p.Color, ATolerance))
        << AWhat << " at " << p.X << "," << p.Y << ": " << std::hex << got << " expected " << p.Color;
  }
}

// The sample drawn into 16 x 16: a bitmap-format picture leaves out its bottom-left colour
// (automatic transparency), so its blue rows show the white below.
void ExpectSample(THTMLPicture& APicture, bool ABitmapFormat, int ATolerance, const std::string& AWhat) {
  // A fatal failure leaves only this helper, not the test that called it, so that test still goes
  // on to its next source or format and to the removal of its temporary file.
  ASSERT_FALSE(APicture.GetEmpty()) << AWhat;
  EXPECT_EQ(APicture.GetWidth(), 16) << AWhat;
  EXPECT_EQ(APicture.GetHeight(), 16) << AWhat;
  auto drawn = DrawnOnWhite(APicture, 16, 16, TRect{0, 0, 16, 16});
  // One probe lies in each half above row 12 and one in each half of the blue rows. For a bitmap
  // the bottom-left pixel is blue, so blue is the colour left out and both lower probes expect
  // white.
  ExpectProbes(*drawn, {{3, 3, Red}, {12, 3, Green}, {3, 14, ABitmapFormat ? clWhite : Blue}, {12, 14, ABitmapFormat ? clWhite : Blue}},
               ATolerance, AWhat);
}

struct TFormatCase {
  const char* Name;
  // True where the bottom-left colour is taken as transparent, which changes what the lower probes
  // of ExpectSample expect.
  bool BitmapFormat;
  // The largest difference allowed in each colour channel; 0 demands the exact colour.
  int Tolerance;
};

constexpr TFormatCase Formats[] = {{"png", false, 0}, {"jpeg", false, 12}, {"bmp", true, 0}, {"gif", false, 0}};

// Resource bytes must outlive the registration.
std::vector<std::unique_ptr<TByteVector>>& ResourceStore() {
  // The vectors are held through pointers so that growth of the outer vector moves only the
  // pointers: spans already handed to RegisterResource keep pointing at the same bytes. Entries
  // stay until the program ends, beyond the test that added them.
  static std::vector<std::unique_ptr<TByteVector>> store;
  return store;
}

// The bytes are copied into the store first and the span is taken from that copy, so the caller's
// vector may go away right after the call.
void RegisterBytes(const String& AName, const TByteVector& ABytes) {
  ResourceStore().push_back(std::make_unique<TByteVector>(ABytes));
  RegisterResource(AName, RT_RCDATA, std::span<const Byte>(*ResourceStore().back()));
}

// The red rectangle fills the whole view box, so any probe inside the drawn area expects pure red.
// Tests also rely on the text's exact length, which the form data carries, and on its end, the six
// characters of the closing tag.
const std::string SvgSource =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><rect width=\"10\" height=\"10\" fill=\"#ff0000\"/></svg>";

// 8 x 8 screen: red kept (20), green 4 x 4 at (2, 2) with a transparent pixel cleared to the
// background (50), blue 4 x 2 at (4, 0) (10).
TByteVector ThreeFrames() {
  // The pixel functions count from the frame's own corner, not the screen's: pixel (0, 0) of the
  // second frame is (2, 2) on the screen. Index 3 is that frame's transparent colour, so the red
  // of the first frame shows there.
  return EncodeGif(8, 8,
                   {{0, 0, 8, 8, 20, DISPOSE_DO_NOT, -1, [](int, int) -> GifPixelType { return 0; }},
                    {2, 2, 4, 4, 50, DISPOSE_BACKGROUND, 3, [](int X, int Y) -> GifPixelType { return X == 0 && Y == 0 ? 3 : 1; }},
                    {4, 0, 4, 2, 10, DISPOSE_DO_NOT, -1, [](int, int) -> GifPixelType { return 2; }}});
}

// The stream is a temporary that is gone when the statement ends, so whatever a test does with the
// picture afterwards has to work without its source.
void LoadBytes(THTMLPicture& APicture, const TByteVector& ABytes) { APicture.LoadFromStream(StreamOf(ABytes).get()); }

// ThreeFrames with a looping application block (as common tools write it) between the first
// graphic control extension and the first image.
TByteVector ThreeFramesLooping() {
  TByteVector bytes = ThreeFrames();
  const std::size_t firstImage = 13 + 12 + 8;   // header, four-colour map, control extension
  // The length is given because the block contains zero bytes, at the first of which a plain C
  // string would end: 3 bytes of introducer, 11 of name and 5 of data make 19.
  const std::string loop = std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
  bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(firstImage), loop.begin(), loop.end());
  return bytes;
}

// Highest byte first, the order PNG uses for its numbers and zlib for its checksum: 64 is written
// as 00 00 00 40.
void PutBig32(TByteVector& AOut, std::uint32_t AValue) {
  for (int shift : {24, 16, 8, 0}) AOut.push_back(static_cast<Byte>(AValue >> shift));
}

// The CRC-32 that PNG chunks carry, computed bit by bit without a table: it starts with all bits
// set, shifts to the right and is inverted at the end.
std::uint32_t Crc32(const Byte* AData, std::size_t ASize) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (std::size_t i = 0; i < ASize; ++i) {
    crc ^= AData[i];
    for (int k = 0; k < 8; ++k) crc = crc & 1 ? 0xEDB88320 ^ (crc >> 1) : crc >> 1;
  }
  return ~crc;
}

// Writes length, type, data and checksum. AType must have at least four characters, of which
// exactly four are used.
void PutChunk(TByteVector& AOut, const char* AType, const TByteVector& AData) {
  PutBig32(AOut, static_cast<std::uint32_t>(AData.size()));
  // Taken after the length is written, because the checksum covers the type and the data but not
  // the length. An empty chunk such as IEND still gets a checksum over its four type bytes.
  const std::size_t start = AOut.size();
  AOut.insert(AOut.end(), AType, AType + 4);
  AOut.insert(AOut.end(), AData.begin(), AData.end());
  PutBig32(AOut, Crc32(AOut.data() + start, AOut.size() - start));
}

// A valid PNG of ASide x ASide black pixels at one bit each, whose pixel data (all zero bytes)
// is deflated by hand as one fixed-code block of the longest back references: a few hundred
// kilobytes that decode to ASide^2 / 8 bytes, and to 4 bytes a pixel in an image library.
TByteVector PngBomb(std::uint32_t ASide) {
  // The size of the unpacked rows: for a side of 64 it is 64 * (1 + 8) = 576 bytes, for 20000 it
  // is 20000 * 2501 = 50,020,000. ASide must be at least 1, since raw - 1 is computed unsigned
  // below.
  const std::uint64_t raw = std::uint64_t(ASide) * (1 + (ASide + 7) / 8);   // a filter byte per row
  TByteVector deflated{0x78, 0x01};
  std::uint64_t bits = 0;
  int count = 0;
  // Appends ABits bits to the stream. Deflate fills each byte from its lowest bit and sends plain
  // numbers lowest bit first but Huffman codes highest bit first, hence the flag. A byte is
  // written out as soon as its eight bits are there.
  auto put = [&](std::uint32_t AValue, int ABits, bool AHuffman) {
    for (int i = 0; i < ABits; ++i) {
      const int bit = AHuffman ? (AValue >> (ABits - 1 - i)) & 1 : (AValue >> i) & 1;   // codes go highest bit first
      bits |= std::uint64_t(bit) << count;
      if (++count == 8) {
        deflated.push_back(static_cast<Byte>(bits));
        bits = 0;
        count = 0;
      }
    }
  };
  put(1, 1, false);   // the final block
  put(1, 2, false);   // fixed codes
  // A back reference needs a byte to refer to, so at least one literal comes first; the literals
  // also take up what 258 does not divide. For raw = 576 that is 575 / 258 = 2 matches and 1 + 59
  // = 60 literals, and 60 + 2 * 258 = 576.
  const std::uint64_t matches = (raw - 1) / 258, literals = 1 + (raw - 1) % 258;
  for (std::uint64_t i = 0; i < literals; ++i) put(0x30, 8, true);   // literal 0
  // Each round spends 8 + 5 = 13 bits on 258 bytes. For a side of 20000 that makes 193,875 rounds,
  // about 315 kilobytes in all.
  for (std::uint64_t i = 0; i < matches; ++i) {
    put(0xC5, 8, true);   // length 258
    put(0, 5, true);      // distance 1
  }
  put(0, 7, true);   // end of block
  // The last byte is rarely full; its unused high bits stay zero.
  if (count > 0) deflated.push_back(static_cast<Byte>(bits));
  // With nothing but zero bytes the low sum stays 1 and the high sum grows by 1 per byte, so the
  // checksum follows from the length alone: 576 bytes give 0x02400001.
  PutBig32(deflated, static_cast<std::uint32_t>((raw % 65521) << 16 | 1));   // Adler-32 of zeros
  TByteVector png{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  TByteVector header;
  PutBig32(header, ASide);
  PutBig32(header, ASide);
  for (Byte b : {1, 0, 0, 0, 0}) header.push_back(b);   // one-bit grey, no interlace
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", deflated);
  PutChunk(png, "IEND", {});
  return png;
}

}  // namespace

// Each route gets a picture of its own, so nothing left from one load can make the next one pass.
TEST_F(PictureContainerTest, RasterFormatsDrawTheirColoursFromEverySource) {
  for (const TFormatCase& f : Formats) {
    const TByteVector bytes = SampleAs(f.Name);
    const std::string name = f.Name;
    {
      THTMLPicture picture;
      LoadBytes(picture, bytes);
      ExpectSample(picture, f.BitmapFormat, f.Tolerance, name + " stream");
      // Saving returns the loaded bytes unchanged, also for JPEG, where encoding again would alter
      // them.
      EXPECT_EQ(Saved(picture), bytes) << name;
    }
    {
      THTMLPicture picture;
      const String path = WriteTemp("sample." + name, bytes);
      picture.LoadFromFile(path);
      ExpectSample(picture, f.BitmapFormat, f.Tolerance, name + " file");
      std::remove(UTF8Encode(path).c_str());
    }
    {
      THTMLPicture picture;
      // Registered under an upper-case prefix and asked for in lower case below, so the resource
      // lookup has to ignore case.
      RegisterBytes(u"SAMPLE_" + UTF8ToString(name), bytes);
      picture.LoadFromResourceName(nullptr, u"sample_" + UTF8ToString(name));
      ExpectSample(picture, f.BitmapFormat, f.Tolerance, name + " resource");
    }
    {
      // Raster form data is the bytes themselves.
      THTMLPicture source, copy;
      LoadBytes(source, bytes);
      TMemoryStream data;
      source.WriteData(&data);
      EXPECT_EQ(BytesOf(data), bytes) << name;
      // BytesOf left the stream at its end.
      data.SetPosition(0);
      copy.ReadData(&data);
      ExpectSample(copy, f.BitmapFormat, f.Tolerance, name + " form data");
    }
  }
}

TEST_F(PictureContainerTest, DrawingStretchesIntoTheRectangle) {
  THTMLPicture picture;
  LoadBytes(picture, SampleAs("png"));
  auto drawn = DrawnOnWhite(picture, 40, 40, TRect{4, 4, 36, 36});
  // The target is 32 pixels wide and high, twice the sample, and starts at (4, 4). So (30, 8)
  // shows the sample's (13, 2), green, and (8, 33) its row 14, blue. The first and last probes lie
  // outside the rectangle and must stay white.
  ExpectProbes(*drawn, {{2, 2, clWhite}, {8, 8, Red}, {30, 8, Green}, {8, 33, Blue}, {38, 38, clWhite}}, 0, "stretched png");
}

TEST_F(PictureContainerTest, SvgPictureDrawsAndKeepsItsFormData) {
  THTMLPicture picture;
  int changes = 0;
  picture.OnChange = [&](TObject*) { ++changes; };
  LoadBytes(picture, TextBytes(SvgSource));
  // One load reports exactly one change.
  EXPECT_EQ(changes, 1);
  ASSERT_TRUE(picture.HasSVG());
  EXPECT_FALSE(picture.GetEmpty());
  // The data stream holds raster data only; for an SVG it stays empty.
  EXPECT_EQ(picture.GetDataStream()->GetSize(), 0);
  EXPECT_GT(picture.GetWidth(), 0);
  auto drawn = DrawnOnWhite(picture, 20, 20, TRect{0, 0, 20, 20});
  ExpectProbes(*drawn, {{10, 10, Red}, {2, 17, Red}}, 0, "svg");

  TBitmap native;
  native.SetPixelFormat(pf24bit);
  native.SetSize(20, 20);
  native.GetCanvas()->GetBrush()->SetColor(clWhite);
  native.GetCanvas()->FillRect(TRect{0, 0, 20, 20});
  // The last two arguments are a size, not a corner: the drawing covers 10 to 19 in both
  // directions, so (15, 15) is red and (5, 5) stays white.
  picture.DrawSVG(native.GetCanvas(), 10, 10, 10, 10);
  ExpectProbes(native, {{5, 5, clWhite}, {15, 15, Red}}, 0, "DrawSVG");

  // SVG form data carries the length first; read back it is SVG again.
  TMemoryStream data;
  picture.WriteData(&data);
  const TByteVector bytes = BytesOf(data);
  ASSERT_EQ(bytes.size(), SvgSource.size() + 4);
  // The length is stored lowest byte first. Two of its four bytes are enough here, as the source
  // is far shorter than 65,536 bytes.
  EXPECT_EQ(bytes[0] | (bytes[1] << 8), static_cast<int>(SvgSource.size()));
  THTMLPicture copy;
  data.SetPosition(0);
  copy.ReadData(&data);
  EXPECT_TRUE(copy.HasSVG());
  EXPECT_EQ(Saved(copy), TextBytes(SvgSource));
}

TEST_F(PictureContainerTest, SvgFormDataWhoseLengthLooksLikeABitmapSignatureStaysSvg) {
  // 0x4D42 bytes: the length prefix begins "BM".
  std::string source = SvgSource;
  // The blanks go in just before the closing tag, six characters from the end, so the document
  // stays well formed while its length grows to 0x4D42 = 19,778. Stored lowest byte first, that
  // length begins with 0x42 0x4D, the letters "BM". Deciding by the first two bytes alone would
  // take the form data for a bitmap.
  source.insert(source.size() - 6, std::string(0x4D42 - source.size(), ' '));
  ASSERT_EQ(source.size(), 0x4D42u);
  TMemoryStream data;
  PutSvgFormData(data, source);
  THTMLPicture picture;
  picture.ReadData(&data);
  EXPECT_TRUE(picture.HasSVG());
  EXPECT_EQ(picture.GetDataStream()->GetSize(), 0);
}

// Form data of the SVG kind (a length, then the bytes) whose bytes are a raster picture's: a GIF cut
// short after its signature or its header, a whole GIF, a PNG. The picture is that raster picture,
// as its saved bytes are when they load again: saved and loaded back, and written as form data and
// read back, it has the same kind, size and frames, and the stream stands after the form data.
TEST_F(PictureContainerTest, FormDataHoldingRasterBytesIsThatPictureAndStaysItWhenSaved) {
  const TByteVector gif = ThreeFrames();
  const struct {
    const char* What;
    TByteVector Bytes;
    // 0 stands for a GIF without a single whole frame, -1 for a picture that is no GIF.
    Integer FrameCount;
  } cases[] = {
      {"GIF8 and a line break", TextBytes("GIF8\n"), 0},
      {"a GIF89a header with little after it", TextBytes("GIF89a\x02\x00\x02"), 0},
      {"a GIF cut after its screen", TByteVector(gif.begin(), gif.begin() + 13), 0},
      {"a whole GIF", gif, 3},
      {"a PNG", SampleAs("png"), -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TMemoryStream data;
    PutSvgFormData(data, std::string(c.Bytes.begin(), c.Bytes.end()));
    THTMLPicture picture;
    picture.ReadData(&data);
    // The length prefix has to be used up together with the bytes, or whatever follows the picture
    // in a form's stream would be read from the wrong place.
    EXPECT_EQ(data.GetPosition(), data.GetSize());
    EXPECT_FALSE(picture.HasSVG());
    EXPECT_EQ(picture.GetFrameCount(), c.FrameCount);
    EXPECT_EQ(Saved(picture), c.Bytes);

    THTMLPicture loaded;
    LoadBytes(loaded, Saved(picture));
    TMemoryStream written;
    picture.WriteData(&written);
    written.SetPosition(0);
    THTMLPicture read;
    read.ReadData(&written);
    for (THTMLPicture* copy : {&loaded, &read}) {
      EXPECT_EQ(copy->IsGIF(), picture.IsGIF());
      EXPECT_EQ(copy->GetFrameCount(), picture.GetFrameCount());
      EXPECT_EQ(copy->GetWidth(), picture.GetWidth());
      EXPECT_EQ(copy->GetHeight(), picture.GetHeight());
      EXPECT_EQ(copy->GetEmpty(), picture.GetEmpty());
      EXPECT_EQ(Saved(*copy), c.Bytes);
    }
  }
}

TEST_F(PictureContainerTest, UrlsLoadResourcesAndFilesAndRecordOthers) {
  const TByteVector png = SampleAs("png");
  RegisterBytes(u"URLPNG", png);
  // Neither the prefix nor the resource name depends on case, while the id keeps the URL exactly
  // as it was written.
  for (const String url : {u"res://URLPNG", u"RES://urlpng", u"Res://UrlPng"}) {
    THTMLPicture picture;
    picture.LoadFromURL(url);
    EXPECT_EQ(picture.GetID(), url);
    ExpectSample(picture, false, 0, UTF8Encode(url));
  }
  const String path = WriteTemp("url.png", png);
  for (const String prefix : {u"file://", u"FILE://"}) {
    THTMLPicture picture;
    picture.LoadFromURL(prefix + path);
    EXPECT_EQ(picture.GetID(), prefix + path);
    ExpectSample(picture, false, 0, UTF8Encode(prefix));
  }
  std::remove(UTF8Encode(path).c_str());

  THTMLPicture web;
  // With asynchronous loading off, the outcome can be checked right after the call: the web
  // address is recorded as URL and id, and the picture stays empty and is not busy.
  web.SetAsynch(false);
  web.LoadFromURL(u"http://example.com/a.png");
  EXPECT_EQ(web.GetURL(), u"http://example.com/a.png");
  EXPECT_EQ(web.GetID(), u"http://example.com/a.png");
  EXPECT_TRUE(web.GetEmpty());
  EXPECT_FALSE(web.GetBusy());

  // A prefix with nothing after it, a missing resource and a missing file load nothing.
  for (const String url : {u"res://", u"res://NO_SUCH_PICTURE", u"file://", u"file:///no/such/picture.png"}) {
    THTMLPicture picture;
    picture.LoadFromURL(url);
    EXPECT_TRUE(picture.GetEmpty()) << UTF8Encode(url);
    // The id is set even though nothing was loaded.
    EXPECT_EQ(picture.GetID(), url);
  }
  THTMLPicture byNumber;
  EXPECT_THROW(byNumber.LoadFromResourceID(nullptr, 4711), EResNotFound);
  EXPECT_TRUE(byNumber.GetEmpty());
}

TEST_F(PictureContainerTest, AsynchronousUrlEndsNotBusyAndCanBeAskedAgain) {
  THTMLPicture picture;
  picture.LoadFromURL(u"http://example.com/a.png");
  EXPECT_EQ(picture.GetURL(), u"http://example.com/a.png");
  // Loading asynchronously records the URL at once but leaves the id empty, where the synchronous
  // call fills in both.
  EXPECT_TRUE(picture.GetID().empty());
  // Asked again while the first thread may still run: ignored, or started anew once it ended.
  picture.LoadFromURL(u"http://example.com/b.png");
  while (picture.GetBusy()) std::this_thread::yield();
  EXPECT_TRUE(picture.GetEmpty());
  // The picture is no longer busy here, so this request is taken and its URL can be checked. The
  // URL of the second request depends on how fast the first thread ended, which is why it is not
  // checked.
  picture.LoadFromURL(u"http://example.com/c.png");
  EXPECT_EQ(picture.GetURL(), u"http://example.com/c.png");
  while (picture.GetBusy()) std::this_thread::yield();
  EXPECT_TRUE(picture.GetEmpty());
  // A picture freed while its thread runs is never touched by it.
  auto gone = std::make_unique<THTMLPicture>();
  gone->LoadFromURL(u"https://example.com/d.png");
  gone.reset();
}

TEST_F(PictureContainerTest, AnimatedGifFramesAreCountedTimedAndDrawnComposed) {
  THTMLPicture picture;
  LoadBytes(picture, ThreeFrames());
  EXPECT_TRUE(picture.IsGIF());
  ASSERT_EQ(picture.GetFrameCount(), 3);
  EXPECT_EQ(picture.GetWidth(), 8);
  EXPECT_EQ(picture.GetAnimMaxX(), 8);
  EXPECT_EQ(picture.GetAnimMaxY(), 8);
  EXPECT_EQ(picture.GetFrameTime(1), 20);
  EXPECT_EQ(picture.GetFrameTime(3), 10);
  // Frame 2 has to be asked last: the transparency and disposal read below belong to the frame
  // whose time was asked last. Frame 1, which is still the one drawn, has no transparent colour
  // and another disposal.
  EXPECT_EQ(picture.GetFrameTime(2), 50);
  EXPECT_TRUE(picture.GetFrameTransp());
  EXPECT_EQ(picture.GetFrameDisposal(), 2);
  // Frames count from 1, so both 4 and 0 lie outside the three and give -1.
  EXPECT_EQ(picture.GetFrameTime(4), -1);
  EXPECT_EQ(picture.GetFrameTime(0), -1);

  int frameChanges = 0;
  picture.OnFrameChange = [&](TObject*) { ++frameChanges; };
  const TRect all{0, 0, 8, 8};
  auto frame1 = DrawnOnWhite(picture, 8, 8, all);
  ExpectProbes(*frame1, {{0, 0, Red}, {3, 3, Red}, {7, 7, Red}}, 0, "frame 1");

  picture.SetFrame(2);
  EXPECT_EQ(picture.GetFrameXPos(), 2);
  EXPECT_EQ(picture.GetFrameYPos(), 2);
  EXPECT_EQ(picture.GetFrameXSize(), 4);
  EXPECT_EQ(picture.GetFrameYSize(), 4);
  auto frame2 = DrawnOnWhite(picture, 8, 8, all);
  // The first probe is the frame's transparent pixel and shows frame 1 through it. The frame
  // covers 2 to 5 in both directions, so (6, 6) is outside and still red.
  ExpectProbes(*frame2, {{2, 2, Red}, {3, 3, Green}, {5, 5, Green}, {6, 6, Red}, {5, 0, Red}}, 0, "frame 2");

  picture.FrameNext();
  EXPECT_EQ(picture.GetFrame(), 3);
  EXPECT_EQ(picture.GetFrameXPos(), 4);
  auto frame3 = DrawnOnWhite(picture, 8, 8, all);
  // Frame 2's rectangle went back to the (transparent) background.
  ExpectProbes(*frame3, {{3, 3, clWhite}, {5, 5, clWhite}, {0, 0, Red}, {5, 0, Blue}, {7, 1, Blue}, {7, 7, Red}}, 0, "frame 3");

  // Stepping wraps round at both ends: forward from 3 to 1, and back from 1 to 3.
  picture.FrameNext();
  EXPECT_EQ(picture.GetFrame(), 1);
  picture.FramePrev();
  EXPECT_EQ(picture.GetFrame(), 3);
  picture.FramePrev();
  EXPECT_EQ(picture.GetFrame(), 2);
  // One notification for SetFrame and one for each of the four steps; drawing a frame and reading
  // its data report nothing.
  EXPECT_EQ(frameChanges, 5);
}

TEST_F(PictureContainerTest, FramesAreTheImagesWhateverExtensionsStandBeforeThem) {
  THTMLPicture looping;
  LoadBytes(looping, ThreeFramesLooping());
  ASSERT_EQ(looping.GetFrameCount(), 3);
  // The looping block stands between the first control extension and its image, yet the delay of
  // 20 still belongs to that image.
  EXPECT_EQ(looping.GetFrameTime(1), 20);
  EXPECT_EQ(looping.GetFrameTime(3), 10);
  looping.SetFrame(3);
  EXPECT_EQ(looping.GetFrameXPos(), 4);
  ExpectProbes(*DrawnOnWhite(looping, 8, 8, TRect{0, 0, 8, 8}), {{5, 0, Blue}, {3, 3, clWhite}, {0, 0, Red}}, 0,
               "looping frame 3");
  // An image without a control extension is a frame too, with no delay of its own.
  const TByteVector plain =
      EncodeGif(8, 8, {{0, 0, 8, 8, 20, DISPOSE_DO_NOT, -1, [](int, int) -> GifPixelType { return 0; }},
                       {0, 0, 4, 4, 0, DISPOSE_DO_NOT, -1, [](int, int) -> GifPixelType { return 2; }, false, false}});
  THTMLPicture uncontrolled;
  LoadBytes(uncontrolled, plain);
  ASSERT_EQ(uncontrolled.GetFrameCount(), 2);
  // The same -1 that a frame number out of range gives, although this frame exists and can be
  // drawn.
  EXPECT_EQ(uncontrolled.GetFrameTime(2), -1);
  uncontrolled.SetFrame(2);
  ExpectProbes(*DrawnOnWhite(uncontrolled, 8, 8, TRect{0, 0, 8, 8}), {{1, 1, Blue}, {6, 6, Red}}, 0, "second frame");
}

TEST_F(PictureContainerTest, BytesAfterTheTrailerAreNoFrame) {
  TByteVector bytes = ThreeFrames();
  // A control extension with a delay of 5 and the descriptor of a 1 x 1 image, placed behind the
  // trailer. A search for such byte patterns through the whole data would count a fourth frame.
  for (Byte b : {0x21, 0xF9, 0x04, 0x00, 0x05, 0x00, 0x00, 0x00, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0}) bytes.push_back(b);
  THTMLPicture picture;
  LoadBytes(picture, bytes);
  ASSERT_EQ(picture.GetFrameCount(), 3);
  // A number above the count ends at the last frame: the probes are those of frame 3, with frame
  // 2's area cleared.
  picture.SetFrame(4);
  auto drawn = DrawnOnWhite(picture, 8, 8, TRect{0, 0, 8, 8});
  ExpectProbes(*drawn, {{5, 0, Blue}, {3, 3, clWhite}}, 0, "frame 4 as 3");
}

TEST_F(PictureContainerTest, StepAdvancesWhenTheDelayHasPassed) {
  THTMLPicture picture;
  LoadBytes(picture, ThreeFrames());
  // A picture moves on by repeated calls of Step, which returns true only when the frame changes.
  // Frame 1, with its delay of 20, lasts three calls and the fourth advances; the cache and
  // container tests further down count on the same four.
  EXPECT_FALSE(picture.Step());
  EXPECT_FALSE(picture.Step());
  EXPECT_FALSE(picture.Step());
  EXPECT_TRUE(picture.Step());
  EXPECT_EQ(picture.GetFrame(), 2);
  // Frame 2 stays 50 hundredths: four more quiet ticks, then frame 3.
  int quiet = 0;
  while (!picture.Step()) ++quiet;
  EXPECT_EQ(quiet, 4);
  EXPECT_EQ(picture.GetFrame(), 3);

  THTMLPicture still;
  LoadBytes(still, SampleAs("png"));
  // A picture that is no GIF has nothing to advance, and neither has an empty one.
  EXPECT_FALSE(still.Step());
  THTMLPicture empty;
  EXPECT_FALSE(empty.Step());
  EXPECT_EQ(empty.GetFrameCount(), -1);
}

TEST_F(PictureContainerTest, AssignTakesPicturesGraphicsAndBitmaps) {
  THTMLPicture png;
  LoadBytes(png, SampleAs("png"));
  png.SetStretch(true);
  png.SetID(u"file://x.png");
  {
    THTMLPicture copy;
    int changes = 0;
    copy.OnChange = [&](TObject*) { ++changes; };
    copy.Assign(&png);
    // Assigning copies image, stretching and id but reports a single change.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(copy.GetStretch());
    EXPECT_EQ(copy.GetID(), u"file://x.png");
    ExpectSample(copy, false, 0, "from THTMLPicture");
    // Assigning null empties the picture and drops its data too.
    copy.Assign(nullptr);
    EXPECT_TRUE(copy.GetEmpty());
    EXPECT_EQ(copy.GetDataStream()->GetSize(), 0);
  }
  {
    THTMLPicture svg, copy;
    LoadBytes(svg, TextBytes(SvgSource));
    copy.Assign(&svg);
    EXPECT_TRUE(copy.HasSVG());
    ExpectProbes(*DrawnOnWhite(copy, 10, 10, TRect{0, 0, 10, 10}), {{5, 5, Red}}, 0, "from SVG");
  }
  {
    auto bitmap = Sample();
    THTMLPicture copy;
    copy.Assign(bitmap.get());
    // A picture taken from a TBitmap follows the rule for bitmap data: its bottom-left colour is
    // left out, so blue is not drawn.
    ExpectSample(copy, true, 0, "from TBitmap");
  }
  {
    TPicture picture;
    picture.LoadFromStream(StreamOf(SampleAs("png")).get());
    THTMLPicture copy;
    copy.Assign(&picture);
    ExpectSample(copy, false, 0, "from TPicture");
  }
}

TEST_F(PictureContainerTest, BadInputGivesAnEmptyPictureNotACrash) {
  const TByteVector gif = ThreeFrames();
  TByteVector huge = EncodeGif(2, 2, {{0, 0, 2, 2, 10, DISPOSE_DO_NOT, -1, [](int, int) -> GifPixelType { return 0; }}});
  // Bytes 6 to 9 of a GIF are the width and height of the screen. The only frame remains 2 x 2 and
  // is still counted, but the picture has to be empty because of its screen.
  huge[6] = huge[7] = huge[8] = huge[9] = 0xFF;   // a 65,535 x 65,535 screen
  // Both this and the next case keep the first 25 bytes and add a control extension with a delay
  // of 10. Here the trailer follows directly; in the next one an image descriptor begins and the
  // data ends one byte into it.
  TByteVector controlOnly(gif.begin(), gif.begin() + 13 + 12);   // header, colour map
  for (Byte b : {0x21, 0xF9, 0x04, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x3B}) controlOnly.push_back(b);
  TByteVector tailMatch(gif.begin(), gif.begin() + 25);
  for (Byte b : {0x21, 0xF9, 0x04, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x2C, 0x00}) tailMatch.push_back(b);
  const struct {
    const char* What;
    TByteVector Bytes;
    // The count is of whole images found in the data, and it may be above 0 although the picture
    // is empty: the GIF cut inside its last frame still has 2. Data that is no GIF gives -1.
    Integer FrameCount;
  } cases[] = {
      {"gif cut after the header", TByteVector(gif.begin(), gif.begin() + 13), 0},
      {"gif cut inside a frame", TByteVector(gif.begin(), gif.begin() + static_cast<std::ptrdiff_t>(gif.size()) - 20), 2},
      {"65535 x 65535 screen", huge, 1},
      {"control extension without an image", controlOnly, 0},
      {"descriptor running past the end", tailMatch, 0},
      {"no picture", TextBytes("these bytes are no picture at all"), -1},
      {"png signature only", TByteVector{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A}, -1},
      {"nothing", TByteVector{}, -1},
  };
  for (const auto& c : cases) {
    THTMLPicture picture;
    LoadBytes(picture, c.Bytes);
    EXPECT_TRUE(picture.GetEmpty()) << c.What;
    EXPECT_EQ(picture.GetWidth(), 0) << c.What;
    EXPECT_EQ(picture.GetFrameCount(), c.FrameCount) << c.What;
    // Choosing a frame and stepping must also be harmless on a picture without an image, whatever
    // its frame count says.
    picture.SetFrame(2);
    EXPECT_FALSE(picture.Step()) << c.What;
    ExpectProbes(*DrawnOnWhite(picture, 8, 8, TRect{0, 0, 8, 8}), {{0, 0, clWhite}, {4, 4, clWhite}}, 0, c.What);
    // Nothing is lost: the bytes are saved as they came.
    EXPECT_EQ(Saved(picture), c.Bytes) << c.What;
  }
  THTMLPicture missing;
  LoadBytes(missing, SampleAs("png"));
  // The picture holds a PNG at this point, so the checks show that a failed load from a file
  // removes the earlier image and its data instead of keeping them.
  missing.LoadFromFile(u"/no/such/folder/picture.png");
  EXPECT_TRUE(missing.GetEmpty());
  EXPECT_EQ(missing.GetDataStream()->GetSize(), 0);
  missing.LoadFromStream(nullptr);
  EXPECT_TRUE(missing.GetEmpty());
}

// Data whose header announces more pixels than any decoder here may allocate is refused before
// decoding, as a damaged file of its format is: an empty picture that draws nothing.
TEST_F(PictureContainerTest, DecompressionBombsAreRefusedBeforeDecoding) {
  TByteVector gifBomb = ThreeFrames();
  gifBomb[13 + 12 + 8 + 5] = gifBomb[13 + 12 + 8 + 7] = 0x4E;   // first frame 20000 x 20000 (0x4E20)
  gifBomb[13 + 12 + 8 + 6] = gifBomb[13 + 12 + 8 + 8] = 0x20;
  const struct {
    const char* What;
    TByteVector Bytes;
  } cases[] = {{"png 20000 x 20000", PngBomb(20000)}, {"gif frame 20000 x 20000", gifBomb}};
  for (const auto& c : cases) {
    THTMLPicture picture;
    LoadBytes(picture, c.Bytes);
    EXPECT_TRUE(picture.GetEmpty()) << c.What;
    EXPECT_EQ(picture.GetWidth(), 0) << c.What;
    ExpectProbes(*DrawnOnWhite(picture, 8, 8, TRect{0, 0, 8, 8}), {{0, 0, clWhite}, {4, 4, clWhite}}, 0, c.What);
    // Refusing to decode does not discard anything: the data can still be saved as it came.
    EXPECT_EQ(Saved(picture), c.Bytes) << c.What;
  }
  // The same construction within the budget decodes: the refusal is the size's.
  THTMLPicture small;
  LoadBytes(small, PngBomb(64));
  EXPECT_FALSE(small.GetEmpty());
  EXPECT_EQ(small.GetWidth(), 64);
  // In a one-bit grey PNG zero bits are black, so decoded pixels differ from the white ground that
  // an undrawn picture would leave.
  ExpectProbes(*DrawnOnWhite(small, 8, 8, TRect{0, 0, 8, 8}), {{4, 4, clBlack}}, 0, "png 64 x 64");
}

TEST_F(PictureContainerTest, CacheFindsByExactIdOwnsAndAnimatesItsPictures) {
  THTMLPictureCache cache;
  THTMLPicture* a = cache.AddPicture();
  // The cache finds pictures by this id alone. It is set by hand here because loading from a
  // stream brings none, and it stays in place through the load that follows.
  a->SetID(u"file://a.gif");
  LoadBytes(*a, ThreeFrames());
  THTMLPicture* b = cache.AddPicture();
  b->SetID(u"file://b.png");
  LoadBytes(*b, SampleAs("png"));
  EXPECT_EQ(cache.GetCount(), 2);
  EXPECT_EQ(cache.FindPicture(u"file://a.gif"), a);
  EXPECT_EQ(cache.FindPicture(u"FILE://A.GIF"), nullptr);
  EXPECT_EQ(cache.FindPicture(u"file://c.png"), nullptr);
  int advanced = 0;
  // Animate tells whether a picture advanced in this round. In four rounds only the GIF does so,
  // once, on the last; the PNG has no frames to step.
  for (int tick = 0; tick < 4; ++tick) advanced += cache.Animate() ? 1 : 0;
  EXPECT_EQ(advanced, 1);
  EXPECT_EQ(a->GetFrame(), 2);
  // The cache takes ownership of the new picture and frees the old one, so b must not be used from
  // here on. The same holds for a after ClearPictures.
  cache.SetItems(1, new THTMLPicture());   // the replaced picture is freed
  EXPECT_EQ(cache.FindPicture(u"file://b.png"), nullptr);
  cache.ClearPictures();
  EXPECT_EQ(cache.GetCount(), 0);
  cache.AddPicture();   // freed with the cache
}

namespace {

// Counts the repaint requests instead of passing them on, so a test can see how often the
// container notified a control.
class TCountingControl : public TControl {
public:
  explicit TCountingControl(TComponent* AOwner) : TControl(AOwner) {}
  void Invalidate() override { ++Invalidated; }
  int Invalidated = 0;
};

}  // namespace

TEST_F(PictureContainerTest, ContainerFindsNamesInAnyCaseAndNotifiesItsControls) {
  TPictureContainer container(nullptr);
  EXPECT_EQ(container.GetVersion(), u"2.1.0.0");
  // The version is fixed: setting it is accepted without an error and has no effect.
  container.SetVersion(u"9.9");
  EXPECT_EQ(container.GetVersion(), u"2.1.0.0");

  int changes = 0;
  container.OnChange = [&](TObject*) { ++changes; };
  auto control = std::make_unique<TCountingControl>(nullptr);
  // Registering is not checked for duplicates: the same control registered twice has two entries.
  container.RegisterControl(control.get());
  container.RegisterControl(control.get());
  EXPECT_EQ(container.GetControlCount(), 2);

  TPictureItem* item = container.GetItems()->Add();
  item->SetName(u"Logo");
  EXPECT_GT(changes, 0);
  // Adding and naming the item may report more than one change, so the exact counts below start
  // from here.
  const int before = changes, invalidated = control->Invalidated;
  // Loading into the item's own picture has to reach the container's OnChange and its controls,
  // though the test calls neither the item nor the container.
  LoadBytes(*static_cast<THTMLPicture*>(item->GetPicture()), SampleAs("png"));
  EXPECT_EQ(changes, before + 1);
  EXPECT_EQ(control->Invalidated, invalidated + 2);   // once per registration

  ASSERT_EQ(container.FindPicture(u"logo"), item->GetPicture());
  EXPECT_EQ(container.FindPicture(u"LOGO"), item->GetPicture());
  EXPECT_EQ(container.FindPicture(u"other"), nullptr);

  TPicture* first = container.FindBitmap(u"logo");
  ASSERT_NE(first, nullptr);
  // FindPicture hands out the item's own picture, while FindBitmap wraps a separate copy in a
  // TPicture. The test does not free that result, nor does it use it after the next FindBitmap
  // call.
  ASSERT_NE(first->GetGraphic(), item->GetPicture());
  EXPECT_TRUE(dynamic_cast<THTMLPicture*>(first->GetGraphic()));
  EXPECT_EQ(first->GetWidth(), 16);
  TPicture* second = container.FindBitmap(u"Logo");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetHeight(), 16);
  EXPECT_EQ(container.FindBitmap(u"missing"), nullptr);

  // Freeing the control removes every one of its entries.
  control.reset();
  EXPECT_EQ(container.GetControlCount(), 0);
  // With the control freed, an entry left behind would make this notification call a destroyed
  // object.
  item->SetName(u"Logo2");
  EXPECT_EQ(changes, before + 2);

  // The item's picture is set by assignment; Animate steps the items.
  TPictureItem* anim = container.GetItems()->Add();
  THTMLPicture gif;
  LoadBytes(gif, ThreeFrames());
  anim->SetPicture(&gif);
  // Setting the picture copies its content and keeps the item's own object, so the local GIF
  // remains the test's to destroy.
  EXPECT_NE(anim->GetPicture(), &gif);
  int advanced = 0;
  for (int tick = 0; tick < 4; ++tick) advanced += container.GetItems()->Animate() ? 1 : 0;
  EXPECT_EQ(advanced, 1);
  EXPECT_EQ(static_cast<THTMLPicture*>(anim->GetPicture())->GetFrame(), 2);
}

TEST_F(PictureContainerTest, FacadeFindsScaledContainerPicturesFirst) {
  TPictureContainer container(nullptr);
  TPictureItem* plain = container.GetItems()->Add();
  plain->SetName(u"icon");
  LoadBytes(*static_cast<THTMLPicture*>(plain->GetPicture()), SampleAs("png"));
  // There is no picture for this scale yet, so the lookup falls back to the one with the plain
  // name.
  TPicture* found = TNeoGraphics::GetBitmapFromPictureContainer(&container, u"icon", true, 1.5f);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetWidth(), 16);

  TPictureItem* scaled = container.GetItems()->Add();
  // The scaled variant is found by the plain name, an underscore and the scale, again in any case.
  // Its width of 8 against 16 tells which of the two pictures was returned.
  scaled->SetName(u"ICON_1.5");
  LoadBytes(*static_cast<THTMLPicture*>(scaled->GetPicture()), ThreeFrames());
  found = TNeoGraphics::GetBitmapFromPictureContainer(&container, u"icon", true, 1.5f);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetWidth(), 8);
  // With scaling off the plain name is used even though a scaled variant exists.
  found = TNeoGraphics::GetBitmapFromPictureContainer(&container, u"icon", false);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetWidth(), 16);
  EXPECT_EQ(TNeoGraphics::GetBitmapFromPictureContainer(&container, u"none", true, 1.5f), nullptr);
}

TEST_F(PictureContainerTest, PublishedPropertiesStreamAndReadBack) {
  THTMLPicture source;
  LoadBytes(source, ThreeFrames());
  source.SetStretch(true);
  source.SetFrame(3);
  TTextWriter writer;
  writer.WriteProperties(&source);
  THTMLPicture copy;
  // The copy gets the same GIF before its properties are read, so that frame 3 exists when the
  // stored frame number is applied.
  LoadBytes(copy, ThreeFrames());
  TTextReader(writer.GetText()).ReadProperties(&copy);
  EXPECT_TRUE(copy.GetStretch());
  EXPECT_EQ(copy.GetFrame(), 3);

  TPictureContainer container(nullptr);
  EXPECT_EQ(GetStrProp(&container, u"Version"), u"2.1.0.0");
  EXPECT_EQ(GetObjectProp(&container, u"Items"), container.GetItems());
  TPictureItem* item = container.GetItems()->Add();
  // Writing by property name has to reach the same state that the getters read.
  SetStrProp(item, u"Name", u"Logo");
  SetOrdProp(item, u"Tag", 7);
  EXPECT_EQ(item->GetName(), u"Logo");
  EXPECT_EQ(item->GetTag(), 7);
  EXPECT_EQ(GetObjectProp(item, u"Picture"), item->GetPicture());
  EXPECT_TRUE(IsPublishedProp(&source, u"OnFrameChange"));
  EXPECT_TRUE(IsPublishedProp(&container, u"OnChange"));
}

// JPEG data the decoder refuses leaves the picture without an image and keeps its bytes; no
// decoder is left behind on the way (the leak check of the test run sees every one).
TEST_F(PictureContainerTest, DamagedJpegDrawsNothingAndKeepsItsBytes) {
  const TByteVector good = SampleAs("jpeg");
  // Makes sure that the cuts below fall inside the data: the 20 bytes of the second case exist,
  // and half the length is still more than 100 bytes.
  ASSERT_GT(good.size(), 200u);
  const struct {
    const char* What;
    TByteVector Bytes;
  } cases[] = {
      {"cut in its scan",
       TByteVector(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2))},
      {"its headers only", TByteVector(good.begin(), good.begin() + 20)},
      {"a marker where the tables start",
       [&] {
         TByteVector b = good;
         // The two bytes of the start marker stay; the marker after them becomes the start of a
         // scan, ahead of the tables and the frame header a decoder needs to read one.
         b[2] = 0xFF;
         b[3] = 0xDA;
         return b;
       }()},
  };
  for (const auto& c : cases) {
    THTMLPicture picture;
    LoadBytes(picture, c.Bytes);
    auto drawn = DrawnOnWhite(picture, 20, 20, TRect{0, 0, 20, 20});
    // The intact sample stretched to 20 x 20 would colour all three points: (12, 4), for example,
    // falls on the sample's column 9, which is green. White therefore means that nothing was
    // drawn.
    ExpectProbes(*drawn, {{4, 4, clWhite}, {12, 4, clWhite}, {4, 14, clWhite}}, 0, c.What);
    EXPECT_EQ(Saved(picture), c.Bytes) << c.What;
  }
}

}  // namespace GifFixture
