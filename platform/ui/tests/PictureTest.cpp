// Pictures: PNG, JPEG, BMP and ICO files made by another tool, round trips, the format registry,
// and damaged files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <span>

#include "platform/ui/Graphics.h"
#include "platform/ui/Jpeg.h"
#include "platform/ui/PngImage.h"
#include "platform/ui/tests/GraphicsTestUtil.h"

namespace {

// A file that cannot be opened gives an empty vector and no error. Binary mode matters because
// text mode on Windows would change line-end bytes inside the image data.
std::vector<Byte> FileBytes(const char* Name) {
  std::ifstream in(std::string(ZELK_TEST_DATA) + "/" + Name, std::ios::binary);
  return std::vector<Byte>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream closes when the function returns, so the bytes are on disk before the caller loads
// the file by name.
void WriteBytes(const String& FileName, const std::vector<Byte>& Data) {
  std::ofstream out(UTF8Encode(FileName), std::ios::binary);
  out.write(reinterpret_cast<const char*>(Data.data()), static_cast<std::streamsize>(Data.size()));
}

// Count may be smaller than Data to imitate a file cut short, but must not exceed Data.size().
// With Count 0 the stream stays empty. Writing leaves the position at the end, so it is put back
// to 0 for the loader.
std::unique_ptr<TMemoryStream> StreamOf(const std::vector<Byte>& Data, std::size_t Count) {
  auto s = std::make_unique<TMemoryStream>();
  if (Count) s->WriteBuffer(Data.data(), static_cast<Int64>(Count));
  s->SetPosition(0);
  return s;
}

// The picture drawn at its own size onto a bitmap filled with Background.
void Render(TGraphic* Graphic, TBitmap& Out, TColor Background) {
  WhiteBitmap(Out, Graphic->GetWidth(), Graphic->GetHeight());
  // The background goes down before the picture, so a transparent or half-transparent pixel mixes
  // with a known colour. This is how ExpectAlphaQuad can see alpha in the finished pixels.
  Out.GetCanvas()->GetBrush()->SetColor(Background);
  Out.GetCanvas()->FillRect(TRect{0, 0, Out.GetWidth(), Out.GetHeight()});
  Out.GetCanvas()->Draw(0, 0, Graphic);
}

// Channels are compared one by one so that Tolerance applies to each. The checks are EXPECT, so
// one wrong channel does not hide the others, and What names the file at fault.
void ExpectColor(TBitmap& Bmp, int X, int Y, int R, int G, int B, int Tolerance, const std::string& What) {
  const TColor c = PixelOf(Bmp, X, Y);
  EXPECT_NEAR(GetRValue(c), R, Tolerance) << What << " at " << X << "," << Y;
  EXPECT_NEAR(GetGValue(c), G, Tolerance) << What << " at " << X << "," << Y;
  EXPECT_NEAR(GetBValue(c), B, Tolerance) << What << " at " << X << "," << Y;
}

// The fixtures' quarters: red, lime / blue, white.
void ExpectQuad(TGraphic* Graphic, int Tolerance, const std::string& What) {
  // A wrong size ends this helper before it samples pixels that may lie outside the bitmap. ASSERT
  // leaves only this function, so the calling test carries on.
  ASSERT_EQ(Graphic->GetWidth(), 16) << What;
  ASSERT_EQ(Graphic->GetHeight(), 12) << What;
  TBitmap out;
  Render(Graphic, out, clBlack);
  // The sample points lie away from the borders between the 8 x 6 quarters, where JPEG would blur
  // neighbouring colours.
  ExpectColor(out, 2, 2, 255, 0, 0, Tolerance, What);
  ExpectColor(out, 12, 2, 0, 255, 0, Tolerance, What);
  ExpectColor(out, 2, 9, 0, 0, 255, Tolerance, What);
  ExpectColor(out, 12, 9, 255, 255, 255, Tolerance, What);
}

// The alpha fixtures over lime: red, lime (transparent) / blue, white at half alpha.
void ExpectAlphaQuad(TGraphic* Graphic, const std::string& What) {
  TBitmap out;
  Render(Graphic, out, clLime);
  ExpectColor(out, 2, 2, 255, 0, 0, 1, What);
  // The transparent quarter has no colour of its own to show, so the lime background must come
  // through.
  ExpectColor(out, 12, 2, 0, 255, 0, 1, What);
  ExpectColor(out, 2, 9, 0, 0, 255, 1, What);
  // White at half alpha over lime keeps green at 255 and brings red and blue from 0 to about half.
  // With alpha 127 that is 255 * 127 / 255 = 127, which the tolerance of 2 accepts against 128.
  ExpectColor(out, 12, 9, 128, 255, 128, 2, What);
}

}  // namespace

TEST(Picture, LoadsFilesMadeByAnotherTool) {
  // Tolerance is 0 for the lossless formats and 8 per channel for JPEG, whose compression does not
  // keep exact colours.
  struct Case {
    const char* File;
    const Char* ClassName;
    int Tolerance;
  } cases[] = {
      {"quad24.bmp", u"TBitmap", 0},       {"quad8.bmp", u"TBitmap", 0},         {"quad-8bit.bmp", u"TBitmap", 0},
      {"quad-topdown.bmp", u"TBitmap", 0}, {"quad.png", u"TPngImage", 0},         {"quad-palette.png", u"TPngImage", 0},
      {"quad16.png", u"TPngImage", 0},     {"quad.jpg", u"TJPEGImage", 8},
  };
  for (const auto& c : cases) {
    TPicture picture;
    picture.LoadFromFile(TestData(c.File));
    // This must be an ASSERT, because the lines after it dereference the graphic.
    ASSERT_NE(picture.GetGraphic(), nullptr) << c.File;
    EXPECT_EQ(picture.GetGraphic()->ClassName(), c.ClassName) << c.File;
    ExpectQuad(picture.GetGraphic(), c.Tolerance, c.File);
  }
  TBitmap bmp;
  bmp.LoadFromFile(TestData("quad24.bmp"));
  EXPECT_EQ(bmp.GetPixelFormat(), pf24bit);
  bmp.LoadFromFile(TestData("quad8.bmp"));
  // The 8 in this file's name is not its depth: it loads with 4 bits per pixel, and quad-8bit.bmp
  // is the one with 8.
  EXPECT_EQ(bmp.GetPixelFormat(), pf4bit);
  bmp.LoadFromFile(TestData("quad-8bit.bmp"));
  EXPECT_EQ(bmp.GetPixelFormat(), pf8bit);
  EXPECT_EQ(static_cast<Byte*>(bmp.GetScanLine(0))[0], 0);   // palette index of red
  // Palette entries keep red in the high byte, so red is 0xFF0000 here, while the same colour as a
  // COLORREF is 0x0000FF.
  EXPECT_EQ(bmp.GetPalette()[0], 0xFF0000u);

  bmp.LoadFromFile(TestData("mono.bmp"));
  EXPECT_EQ(bmp.GetPixelFormat(), pf1bit);
  EXPECT_TRUE(bmp.GetMonochrome());
  // One bit leaves just black and white: the darker red and blue quarters turn black, and the
  // lighter lime and white ones turn white.
  EXPECT_EQ(PixelOf(bmp, 2, 2), clBlack);
  EXPECT_EQ(PixelOf(bmp, 12, 2), clWhite);
  EXPECT_EQ(PixelOf(bmp, 2, 9), clBlack);
  EXPECT_EQ(PixelOf(bmp, 12, 9), clWhite);

  // Grey files come out grey, with the quarters' lightness in order.
  for (const char* file : {"grey.png", "grey.jpg"}) {
    TPicture picture;
    picture.LoadFromFile(TestData(file));
    TBitmap out;
    Render(picture.GetGraphic(), out, clBlack);
    // With the usual luma weights red becomes about 76, lime 150 and blue 29. The exact values
    // depend on the converter, so the checks below ask for equal channels and the order blue, red,
    // lime.
    const TColor red = PixelOf(out, 2, 2), lime = PixelOf(out, 12, 2), blue = PixelOf(out, 2, 9);
    EXPECT_EQ(GetRValue(red), GetGValue(red)) << file;
    EXPECT_EQ(GetRValue(red), GetBValue(red)) << file;
    EXPECT_LT(GetRValue(blue), GetRValue(red)) << file;
    EXPECT_LT(GetRValue(red), GetRValue(lime)) << file;
    EXPECT_NEAR(GetRValue(PixelOf(out, 12, 9)), 255, 3) << file;
  }
  TJPEGImage grey;
  grey.LoadFromFile(TestData("grey.jpg"));
  EXPECT_TRUE(grey.GetGrayscale());
}

TEST(Picture, AlphaFromPngBmpAndIcons) {
  for (const char* file : {"alpha.png", "alpha32.bmp", "alpha-icon.ico", "png-entry.ico"}) {
    TPicture picture;
    picture.LoadFromFile(TestData(file));
    ExpectAlphaQuad(picture.GetGraphic(), file);
    // A bitmap is let through whatever its transparent flag says, because its alpha is described
    // by its alpha format, which is checked further down.
    EXPECT_TRUE(picture.GetGraphic()->GetTransparent() || Is<TBitmap>(picture.GetGraphic())) << file;
  }
  TPngImage png;
  png.LoadFromFile(TestData("alpha.png"));
  EXPECT_TRUE(png.GetTransparent());
  EXPECT_EQ(png.GetAlpha(2, 2), 255);
  EXPECT_EQ(png.GetAlpha(12, 2), 0);
  // Half alpha is stored as 127, not 128, which is one reason ExpectAlphaQuad needs some tolerance
  // in that quarter.
  EXPECT_EQ(png.GetAlpha(12, 9), 127);
  EXPECT_EQ(png.GetPixels(2, 9), clBlue);

  TBitmap bmp;
  bmp.LoadFromFile(TestData("alpha32.bmp"));
  EXPECT_EQ(bmp.GetPixelFormat(), pf32bit);
  EXPECT_EQ(bmp.GetAlphaFormat(), afDefined);

  TIcon icon;
  icon.LoadFromFile(TestData("alpha-icon.ico"));
  EXPECT_EQ(icon.GetWidth(), 16);
  EXPECT_EQ(icon.GetHeight(), 16);
  TBitmap fromIcon;
  // Assigning an icon to a bitmap must carry the alpha along, so the result has to be a 32-bit
  // bitmap with its alpha marked as defined.
  fromIcon.Assign(&icon);
  EXPECT_EQ(fromIcon.GetPixelFormat(), pf32bit);
  EXPECT_EQ(fromIcon.GetAlphaFormat(), afDefined);
}

// The PNG and BMP trips compare decoded pixels and not file bytes, since an encoder may store the
// same picture differently. The loaded JPEG is the exception and must come back byte for byte.
TEST(Picture, RoundTripsKeepPixelsAndAlpha) {
  // PNG with alpha through a stream.
  TPngImage png;
  png.LoadFromFile(TestData("alpha.png"));
  TMemoryStream stream;
  png.SaveToStream(&stream);
  // Saving leaves the position behind the data, so without this the load would find nothing to
  // read.
  stream.SetPosition(0);
  TPngImage back;
  back.LoadFromStream(&stream);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) {
      ASSERT_EQ(back.GetAlpha(x, y), png.GetAlpha(x, y)) << x << "," << y;
      // The colour of a fully transparent pixel cannot be seen, so a change there is accepted.
      // Elsewhere the colour must match exactly.
      if (png.GetAlpha(x, y)) {
      ASSERT_EQ(back.GetPixels(x, y), png.GetPixels(x, y)) << x << "," << y;
    }
    }

  // BMP in each format the bitmap keeps, through a file.
  for (const char* file : {"quad24.bmp", "quad8.bmp", "quad-8bit.bmp", "mono.bmp", "alpha32.bmp"}) {
    TBitmap bmp;
    bmp.LoadFromFile(TestData(file));
    // The output name is the same for each file, so a save has to replace what the previous round
    // left there.
    const String out = TestOutput("roundtrip.bmp");
    bmp.SaveToFile(out);
    TBitmap again;
    again.LoadFromFile(out);
    EXPECT_EQ(again.GetPixelFormat(), bmp.GetPixelFormat()) << file;
    EXPECT_EQ(again.GetAlphaFormat(), bmp.GetAlphaFormat()) << file;
    TBitmap a, b;
    // Drawing both bitmaps over lime gives one way to compare all the depths, and differences in
    // alpha show up as differences in the blend.
    Render(&bmp, a, clLime);
    Render(&again, b, clLime);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x) {
      ASSERT_EQ(PixelOf(a, x, y), PixelOf(b, x, y)) << file << " " << x << "," << y;
    }
  }

  // PNG from a drawn bitmap and back into a bitmap.
  TBitmap drawn;
  WhiteBitmap(drawn, 8, 8);
  // A single pixel at unequal coordinates would also reveal swapped axes or a flipped image.
  drawn.GetCanvas()->SetPixels(3, 4, clPurple);
  TPngImage fromBitmap;
  fromBitmap.Assign(&drawn);
  // A bitmap without alpha gives an opaque PNG, which goes back to a 24-bit bitmap. The PNG loaded
  // with alpha at the top of this test gives a 32-bit one instead.
  EXPECT_FALSE(fromBitmap.GetTransparent());
  TBitmap toBitmap;
  toBitmap.Assign(&fromBitmap);
  EXPECT_EQ(toBitmap.GetPixelFormat(), pf24bit);
  EXPECT_EQ(PixelOf(toBitmap, 3, 4), clPurple);
  TBitmap alphaBitmap;
  alphaBitmap.Assign(&png);
  EXPECT_EQ(alphaBitmap.GetPixelFormat(), pf32bit);
  EXPECT_EQ(alphaBitmap.GetAlphaFormat(), afDefined);

  // JPEG: a loaded file is saved unchanged; new pixels are compressed at the quality set.
  const std::vector<Byte> original = FileBytes("quad.jpg");
  TJPEGImage jpeg;
  jpeg.LoadFromFile(TestData("quad.jpg"));
  TMemoryStream same;
  jpeg.SaveToStream(&same);
  // The sizes must agree before the memcmp, which would otherwise read past the end of a shorter
  // stream.
  ASSERT_EQ(same.GetSize(), static_cast<Int64>(original.size()));
  EXPECT_EQ(std::memcmp(same.Memory(), original.data(), original.size()), 0);

  TBitmap gradient;
  WhiteBitmap(gradient, 64, 64);
  // The factors keep each channel within a byte: x * 4 and y * 4 reach 252, and (x + y) * 2
  // reaches 126 * 2 = 252.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) gradient.GetCanvas()->SetPixels(x, y, static_cast<TColor>(RGB(x * 4, y * 4, (x + y) * 2)));
  TJPEGImage high, low;
  // The quality is set before the pixels are assigned, so it applies whether the compression takes
  // place in Assign or in SaveToStream.
  high.SetCompressionQuality(95);
  low.SetCompressionQuality(20);
  high.Assign(&gradient);
  low.Assign(&gradient);
  TMemoryStream highData, lowData;
  high.SaveToStream(&highData);
  low.SaveToStream(&lowData);
  EXPECT_LT(lowData.GetSize(), highData.GetSize());
  highData.SetPosition(0);
  TJPEGImage decoded;
  decoded.LoadFromStream(&highData);
  TBitmap check;
  check.Assign(&decoded);
  // At x 40 and y 20 the gradient holds 40 * 4 = 160, 20 * 4 = 80 and (40 + 20) * 2 = 120. The
  // tolerance of 6 allows for what JPEG loses at this quality.
  ExpectColor(check, 40, 20, 160, 80, 120, 6, "quality 95");
}

namespace {

// A picture class of its own, whose CanLoadFromStream reads without putting the position back.
class TTestVectorGraphic : public TGraphic {
  ZELK_CLASS(TTestVectorGraphic, TGraphic)
public:
  // A stream with fewer than four bytes left is turned down by the count, before the signature is
  // compared.
  static bool CanLoadFromStream(TStream* Stream) {
    char sig[4] = {};
    return Stream->Read(sig, 4) == 4 && std::memcmp(sig, "VEC1", 4) == 0;
  }
  void Draw(TCanvas*, const TRect&) override {}
  bool GetEmpty() override { return FData.empty(); }
  // The size is fixed at 1 x 1, and drawing and resizing do nothing. The registry test needs just
  // the class's identity and the bytes it was given.
  Integer GetWidth() override { return 1; }
  Integer GetHeight() override { return 1; }
  void SetWidth(Integer) override {}
  void SetHeight(Integer) override {}
  void LoadFromStream(TStream* Stream) override {
    // Takes all from the current position to the end, signature included, so anything stored after
    // the graphic in the same stream would be taken too.
    FData.resize(static_cast<std::size_t>(Stream->GetSize() - Stream->GetPosition()));
    Stream->ReadBuffer(FData.data(), static_cast<Int64>(FData.size()));
  }
  void SaveToStream(TStream* Stream) override { Stream->WriteBuffer(FData.data(), static_cast<Int64>(FData.size())); }
  std::string FData;
};

}  // namespace

TEST(Picture, RegistryByExtensionAndByContent) {
  // An extension is found with or without its dot and in either case.
  EXPECT_EQ(TPicture::FindGraphicClass(u"PNG"), GraphicClassOf<TPngImage>());
  EXPECT_EQ(TPicture::FindGraphicClass(u".jpeg"), GraphicClassOf<TJPEGImage>());
  EXPECT_EQ(TPicture::FindGraphicClass(u"bmp"), GraphicClassOf<TBitmap>());
  // Asked before the test class is registered, so that finding it later can only come from the
  // registration.
  EXPECT_FALSE(TPicture::FindGraphicClass(u"vec"));
  // The filter is searched and not compared whole, so the entries of other formats do not matter
  // here.
  EXPECT_NE(GraphicFilter(nullptr).find(u"Portable Network Graphics (*.png)|*.png"), String::npos);
  EXPECT_EQ(GraphicFileMask(GraphicClassOf<TJPEGImage>()), u"*.jpg;*.jpeg;*.jpe;*.jfif");
  EXPECT_EQ(GraphicExtension(GraphicClassOf<TIcon>()), u"ico");

  // Content wins over a wrong extension; an unknown extension is found by content.
  const std::vector<Byte> png = FileBytes("quad.png");
  // The two names take different routes: .jpg leads to a class that does not fit the content, and
  // .xyz leads to no class. Both must end at the PNG class.
  WriteBytes(TestOutput("really-a-png.jpg"), png);
  WriteBytes(TestOutput("really-a-png.xyz"), png);
  for (const char* name : {"really-a-png.jpg", "really-a-png.xyz"}) {
    TPicture picture;
    picture.LoadFromFile(TestOutput(name));
    EXPECT_TRUE(Is<TPngImage>(picture.GetGraphic())) << name;
  }
  // These bytes match no registered format and .xyz has no class, so both ways of choosing a class
  // fail and the message names the extension.
  WriteBytes(TestOutput("junk.xyz"), std::vector<Byte>{1, 2, 3, 4, 5, 6, 7, 8});
  TPicture junk;
  try {
    junk.LoadFromFile(TestOutput("junk.xyz"));
    ADD_FAILURE() << "junk loaded";
  } catch (EInvalidGraphic& E) {
    EXPECT_EQ(E.Message, u"Unknown picture file extension (.xyz)");
  }

  // A class registered later is asked first; the stream is rewound before each class.
  TPicture::RegisterFileFormat(u".vec", u"Test vectors", GraphicClassOf<TTestVectorGraphic>());
  // Registered as ".vec" and found as "VEC", so the lookup rule for dots and case holds for added
  // classes too.
  EXPECT_EQ(TPicture::FindGraphicClass(u"VEC"), GraphicClassOf<TTestVectorGraphic>());
  auto pngStream = StreamOf(png, png.size());
  TPicture fromStream;
  fromStream.LoadFromStream(pngStream.get());
  EXPECT_TRUE(Is<TPngImage>(fromStream.GetGraphic()));
  const std::vector<Byte> vec{'V', 'E', 'C', '1', 'x'};
  auto vecStream = StreamOf(vec, vec.size());
  fromStream.LoadFromStream(vecStream.get());
  ASSERT_TRUE(Is<TTestVectorGraphic>(fromStream.GetGraphic()));
  // The signature is still in the data, which shows that the stream was also put back before
  // LoadFromStream, not just between the classes asked.
  EXPECT_EQ(static_cast<TTestVectorGraphic*>(fromStream.GetGraphic())->FData, "VEC1x");

  // Detection starts where the stream stands, not at its beginning.
  TMemoryStream prefixed;
  prefixed.WriteBuffer("head", 4);
  prefixed.WriteBuffer(png.data(), static_cast<Int64>(png.size()));
  prefixed.SetPosition(4);
  EXPECT_EQ(TPicture::FindGraphicClassForStream(&prefixed), GraphicClassOf<TPngImage>());
  // Finding the class must not move the stream, so that the caller can load the graphic from the
  // same place afterwards.
  EXPECT_EQ(prefixed.GetPosition(), 4);

  // The registry is reached through static functions and outlasts this test. Removing the class
  // keeps it from being asked in tests that run later.
  TPicture::UnregisterGraphicClass(GraphicClassOf<TTestVectorGraphic>());
  EXPECT_FALSE(TPicture::FindGraphicClass(u"vec"));
  auto again = StreamOf(vec, vec.size());
  try {
    fromStream.LoadFromStream(again.get());
    ADD_FAILURE() << "unregistered class still found";
  } catch (EInvalidGraphic& E) {
    EXPECT_EQ(E.Message, u"Unsupported stream format");
  }
  EXPECT_TRUE(Is<TTestVectorGraphic>(fromStream.GetGraphic()));   // a failed load keeps the picture
}

TEST(Picture, TruncatedAndCorruptFilesRaiseInvalidGraphic) {
  struct Case {
    const char* File;
    TGraphicClass Class;
  } cases[] = {
      {"quad.png", GraphicClassOf<TPngImage>()},        {"alpha.png", GraphicClassOf<TPngImage>()},
      {"quad16.png", GraphicClassOf<TPngImage>()},      {"quad.jpg", GraphicClassOf<TJPEGImage>()},
      {"grey.jpg", GraphicClassOf<TJPEGImage>()},       {"quad24.bmp", GraphicClassOf<TBitmap>()},
      {"alpha32.bmp", GraphicClassOf<TBitmap>()},       {"quad-8bit.bmp", GraphicClassOf<TBitmap>()},
      {"quad-topdown.bmp", GraphicClassOf<TBitmap>()},  {"alpha-icon.ico", GraphicClassOf<TIcon>()},
      {"png-entry.ico", GraphicClassOf<TIcon>()},
  };
  for (const auto& c : cases) {
    const std::vector<Byte> data = FileBytes(c.File);
    // More than 60 bytes makes the largest fixed cut, 40, a real truncation, and keeps the
    // subtractions in the list below from wrapping around.
    ASSERT_GT(data.size(), 60u) << c.File;
    // The cuts cover an empty stream, a broken signature, broken headers, half the data, and the
    // loss of the last two bytes or one. For a BMP, whose two headers take at least 54 bytes
    // together, 20 and 40 both fall inside them.
    for (std::size_t cut : {std::size_t(0), std::size_t(1), std::size_t(7), std::size_t(20), std::size_t(40),
                            data.size() / 2, data.size() - 2, data.size() - 1}) {
      // Create hands over a raw pointer, which the unique_ptr then owns. Using the class directly,
      // and a new object for each cut, tests its own loader without format detection in front or
      // state left from the last cut.
      std::unique_ptr<TGraphic> graphic(c.Class.Create());
      auto stream = StreamOf(data, cut);
      EXPECT_THROW(graphic->LoadFromStream(stream.get()), EInvalidGraphic) << c.File << " cut at " << cut;
    }
  }

  // A damaged PNG chunk, and a bitmap header claiming an enormous size.
  std::vector<Byte> png = FileBytes("quad.png");
  // XOR with a value other than zero is certain to change the byte, whatever it held.
  png[png.size() / 2] ^= 0x5A;
  TPngImage image;
  auto bad = StreamOf(png, png.size());
  EXPECT_THROW(image.LoadFromStream(bad.get()), EInvalidGraphic);
  std::vector<Byte> bmp = FileBytes("quad24.bmp");
  // Bytes 18 to 21 hold the width, low byte first. A width of 16 is 10 00 00 00 and becomes FF 00
  // 00 7F, which is 0x7F0000FF: still positive, but far more than the file's data can fill.
  bmp[18] = 0xFF;   // width 0x7FFF00FF..
  bmp[21] = 0x7F;
  TBitmap bitmap;
  auto huge = StreamOf(bmp, bmp.size());
  EXPECT_THROW(bitmap.LoadFromStream(huge.get()), EInvalidGraphic);

  // Through a picture: the message says what is wrong, and the old graphic stays.
  const std::vector<Byte> jpg = FileBytes("quad.jpg");
  WriteBytes(TestOutput("truncated.jpg"), std::vector<Byte>(jpg.begin(), jpg.begin() + static_cast<long>(jpg.size() / 2)));
  TPicture picture;
  picture.LoadFromFile(TestData("quad.png"));
  try {
    picture.LoadFromFile(TestOutput("truncated.jpg"));
    ADD_FAILURE() << "truncated JPEG loaded";
  } catch (EInvalidGraphic& E) {
    // Finding the prefix at position 0 means that the message starts with it. The detail after the
    // colon is left open.
    EXPECT_EQ(E.Message.rfind(u"JPEG image is not valid: ", 0), 0u) << E.what();
  }
  EXPECT_TRUE(Is<TPngImage>(picture.GetGraphic()));
}

namespace {

// This is the CRC-32 that PNG chunks carry: start with all ones, work through the bits low end
// first, and invert at the end. Empty input gives 0. It works bit by bit without a table, which is
// enough for chunks this small.
std::uint32_t Crc32(const Byte* Data, std::size_t Size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < Size; ++i) {
    crc ^= Data[i];
    // 0u - (crc & 1u) is all ones when the low bit is set and 0 otherwise, so the polynomial is
    // applied just when a 1 is shifted out.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// PNG stores its numbers high byte first: 8192 is 0x2000 and is added as 00 00 20 00.
void PutBigEndian(std::vector<Byte>& Out, std::uint32_t Value) {
  for (int shift = 24; shift >= 0; shift -= 8) Out.push_back(static_cast<Byte>(Value >> shift));
}

// The length counts the body alone, while the checksum covers the type and the body but not the
// length. Type needs at least four characters. An IEND with no body therefore takes 4 + 4 + 0 + 4
// = 12 bytes.
void PutChunk(std::vector<Byte>& Out, const char* Type, const std::vector<Byte>& Body) {
  PutBigEndian(Out, static_cast<std::uint32_t>(Body.size()));
  std::vector<Byte> typed(Type, Type + 4);
  typed.insert(typed.end(), Body.begin(), Body.end());
  Out.insert(Out.end(), typed.begin(), typed.end());
  PutBigEndian(Out, Crc32(typed.data(), typed.size()));
}

// Overwrites four bytes in place, so Pos + 3 must lie inside Data. The value 0x80000000 is stored
// as 00 00 00 80.
void PutLittleEndian(std::vector<Byte>& Data, std::size_t Pos, std::uint32_t Value) {
  for (int i = 0; i < 4; ++i) Data[Pos + i] = static_cast<Byte>(Value >> (8 * i));
}

}  // namespace

// Sizes a file declares are checked against the bytes it has before anything is allocated, and a
// height of INT_MIN is an error, not an overflow.
TEST(Picture, DeclaredSizesAreCheckedBeforeAllocating) {
  // A PNG of a few dozen bytes claiming 8192 x 8192 pixels.
  std::vector<Byte> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<Byte> header;
  PutBigEndian(header, 8192);
  PutBigEndian(header, 8192);
  // Eight bits per channel and colour type 6, which is RGBA, make four bytes per pixel. The header
  // thus promises 8192 * 8192 * 4 bytes, or 256 MiB, before any filter bytes.
  header.insert(header.end(), {8, 6, 0, 0, 0});
  PutChunk(png, "IHDR", header);
  // PutChunk gives each chunk a correct length and checksum, so the refusal has to come from the
  // missing pixel data and not from a damaged chunk.
  PutChunk(png, "IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
  PutChunk(png, "IEND", {});
  TPngImage image;
  auto pngStream = StreamOf(png, png.size());
  try {
    image.LoadFromStream(pngStream.get());
    ADD_FAILURE() << "a huge PNG without its data loaded";
  } catch (EInvalidGraphic& E) {
    EXPECT_NE(E.Message.find(u"image data too short"), String::npos) << E.what();
  }

  // Bitmap and icon heights of INT_MIN (top-down with no positive counterpart).
  std::vector<Byte> bmp = FileBytes("quad24.bmp");
  // Offset 22 is the height, straight after the width at 18.
  PutLittleEndian(bmp, 22, 0x80000000u);
  TBitmap bitmap;
  auto bmpStream = StreamOf(bmp, bmp.size());
  EXPECT_THROW(bitmap.LoadFromStream(bmpStream.get()), EInvalidGraphic);
  std::vector<Byte> ico = FileBytes("alpha-icon.ico");
  // An icon file has a 6-byte header, and the first entry keeps the offset of its image 12 bytes
  // in, at 18. The top byte is made unsigned before the shift by 24, since a value of 128 or more
  // would not fit a signed int.
  const std::uint32_t entry = ico[18] | (ico[19] << 8) | (ico[20] << 16) | (std::uint32_t(ico[21]) << 24);
  // The image in an icon has no 14-byte file header, so its height lies at 22 - 14 = 8 from the
  // start of the image.
  PutLittleEndian(ico, entry + 8, 0x80000000u);
  TIcon icon;
  auto icoStream = StreamOf(ico, ico.size());
  EXPECT_THROW(icon.LoadFromStream(icoStream.get()), EInvalidGraphic);

  // Form data declaring 2 GiB in six bytes: a read error, with nothing allocated.
  TMemoryStream formData;
  const Integer declared = 0x7FFFFFF0;
  formData.WriteBuffer(&declared, 4);
  formData.WriteBuffer("BM", 2);
  formData.SetPosition(0);
  TBitmap restored;
  // The failure must come from reading the declared size, so the error is EReadError and not the
  // EInvalidGraphic that a decoder raises.
  EXPECT_THROW(restored.ReadData(&formData), EReadError);
}

TEST(Picture, GraphicAssignmentEventsAndFormData) {
  TPicture picture;
  int changes = 0;
  picture.OnChange = [&](TObject*) { ++changes; };
  picture.LoadFromFile(TestData("quad.png"));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(picture.GetWidth(), 16);

  // The bitmap of a PNG picture is a new, empty bitmap; drawing on it reaches the picture.
  TBitmap* bitmap = picture.GetBitmap();
  // Asking a PNG picture for its bitmap is not a plain read: it replaces the graphic and fires
  // OnChange, which takes the count from 1 to 2.
  EXPECT_TRUE(bitmap->GetEmpty());
  EXPECT_EQ(changes, 2);
  bitmap->SetSize(3, 2);
  EXPECT_EQ(changes, 3);
  bitmap->GetCanvas()->SetPixels(1, 1, clRed);
  EXPECT_EQ(changes, 4);

  // SetGraphic keeps a copy.
  TPngImage png;
  png.LoadFromFile(TestData("alpha.png"));
  picture.SetGraphic(&png);
  EXPECT_NE(picture.GetGraphic(), &png);
  EXPECT_TRUE(Is<TPngImage>(picture.GetGraphic()));
  png.SetPixels(12, 2, clBlack);
  // The source pixel has been written since the copy was made. The copy must still report alpha 0
  // there, so the two cannot share pixels that a write reaches.
  EXPECT_EQ(static_cast<TPngImage*>(picture.GetGraphic())->GetAlpha(12, 2), 0);

  // Form data: class name, then the graphic's own data (a bitmap's with its size first).
  TPicture source;
  source.GetBitmap()->LoadFromFile(TestData("quad24.bmp"));
  TMemoryStream data;
  source.WriteData(&data);
  const auto* bytes = static_cast<const Byte*>(data.Memory());
  // The checks below read at fixed offsets up to 12, so the data has to be longer than that.
  ASSERT_GT(data.GetSize(), 12);
  // Byte 0 is the length of the class name, 1 to 7 hold "TBitmap", 8 to 11 the size of the bitmap
  // data, and the BMP file starts at 12. The size therefore equals the whole length less 12.
  EXPECT_EQ(bytes[0], 7);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 1), 7), "TBitmap");
  Integer size;
  std::memcpy(&size, bytes + 8, 4);
  EXPECT_EQ(size, data.GetSize() - 12);
  EXPECT_EQ(bytes[12], 'B');
  data.SetPosition(0);
  TPicture restored;
  restored.ReadData(&data);
  ASSERT_TRUE(Is<TBitmap>(restored.GetGraphic()));
  ExpectQuad(restored.GetGraphic(), 0, "form data");
  // The reader must take exactly what the writer produced, so that whatever follows in the same
  // stream would be read from the right place.
  EXPECT_EQ(data.GetPosition(), data.GetSize());
}

// What the grid's cell pictures rely on: an empty bitmap assigned empties the target, and pictures
// and icons report their sizes (0 x 0 while empty).
TEST(Picture, EmptyBitmapAssignmentAndPictureAndIconSizes) {
  // The target starts with a real size, so the zeros below show that the assignment cleared it.
  TBitmap target(8, 8);
  TBitmap empty;
  target.Assign(&empty);
  EXPECT_TRUE(target.GetEmpty());
  EXPECT_EQ(target.GetWidth(), 0);
  EXPECT_EQ(target.GetHeight(), 0);

  TPicture picture;
  // A picture that holds no graphic answers 0 for its sizes and does not fail.
  EXPECT_EQ(picture.GetWidth(), 0);
  EXPECT_EQ(picture.GetHeight(), 0);
  TBitmap wide(5, 3);
  picture.SetBitmap(&wide);
  EXPECT_EQ(picture.GetWidth(), 5);
  EXPECT_EQ(picture.GetHeight(), 3);

  TIcon icon;
  EXPECT_TRUE(icon.GetEmpty());
  EXPECT_EQ(icon.GetWidth(), 0);
  picture.LoadFromFile(TestData("alpha-icon.ico"));
  EXPECT_TRUE(Is<TIcon>(picture.GetGraphic()));
  EXPECT_EQ(picture.GetWidth(), 16);
  EXPECT_EQ(picture.GetHeight(), 16);
}

// What a grid cell's created icon and picture rely on: an icon made empty takes a loaded one
// later, and a picture assigned nil is emptied.
TEST(Picture, AnEmptyIconIsAssignedLaterAndNilEmptiesAPicture) {
  TIcon loaded;
  TPicture source;
  source.LoadFromFile(TestData("alpha-icon.ico"));
  ASSERT_TRUE(Is<TIcon>(source.GetGraphic()));
  loaded.Assign(source.GetGraphic());
  TIcon made;
  ASSERT_TRUE(made.GetEmpty());
  made.Assign(&loaded);
  EXPECT_FALSE(made.GetEmpty());
  EXPECT_EQ(made.GetWidth(), 16);
  EXPECT_EQ(made.GetHeight(), 16);

  int changes = 0;
  // The handler is attached after the load, so the count covers just the assignment of nil.
  source.OnChange = [&](TObject*) { ++changes; };
  source.Assign(nullptr);
  EXPECT_EQ(source.GetGraphic(), nullptr);
  EXPECT_EQ(source.GetWidth(), 0);
  EXPECT_EQ(changes, 1);
}

namespace {
// The static vector keeps the bytes alive and in place for the rest of the run, so the span passed
// to RegisterResource stays valid even if it is kept. The vector must not be resized after that.
std::vector<Byte>& BitmapResource() {
  static std::vector<Byte> data = FileBytes("quad24.bmp");
  return data;
}
// Skips the 14-byte BMP file header, leaving the form in which Windows stores bitmap resources.
// Both iterators come from the same vector because BitmapResource returns a reference.
std::vector<Byte>& HeaderlessResource() {
  static std::vector<Byte> data(BitmapResource().begin() + 14, BitmapResource().end());
  return data;
}
}  // namespace

TEST(Picture, BitmapsFromResources) {
  RegisterResource(u"QUADFILE", RT_BITMAP, std::span<const Byte>(BitmapResource()));
  RegisterResource(u"QUADDIB", RT_BITMAP, std::span<const Byte>(HeaderlessResource()));
  // The second resource is registered in capitals and asked for in small letters, so names must
  // match without regard to case.
  for (const Char* name : {u"QUADFILE", u"quaddib"}) {
    TBitmap bmp;
    bmp.LoadFromResourceName(nullptr, name);
    ExpectQuad(&bmp, 0, UTF8Encode(name));
  }
  TBitmap missing;
  EXPECT_THROW(missing.LoadFromResourceName(nullptr, u"NOSUCHBITMAP"), EResNotFound);
}

// Damaged bytes anywhere in a file give a picture or EInvalidGraphic, never anything else (the
// sanitizer build checks every read stays inside the data).
TEST(Picture, DamagedBytesNeverEscapeAsOtherErrors) {
  const char* files[] = {"quad.png", "alpha.png", "quad-palette.png", "quad.jpg", "quad24.bmp", "quad8.bmp",
                         "quad-8bit.bmp", "mono.bmp", "alpha32.bmp", "alpha-icon.ico", "png-entry.ico"};
  // The fixed seed gives the same damage on each run, so a failure can be repeated.
  unsigned seed = 12345;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    // The low bits of this kind of generator repeat after short cycles, so the lowest eight are
    // dropped.
    return seed >> 8;
  };
  for (const char* file : files) {
    const std::vector<Byte> original = FileBytes(file);
    for (int round = 0; round < 150; ++round) {
      std::vector<Byte> data = original;
      const int flips = 1 + static_cast<int>(next() % 4);
      // A byte may be hit twice or receive the value it already had, so some rounds change fewer
      // bytes than flips says, or none.
      for (int i = 0; i < flips; ++i) data[next() % data.size()] = static_cast<Byte>(next());
      auto stream = StreamOf(data, data.size());
      TPicture picture;
      try {
        picture.LoadFromStream(stream.get());
        TBitmap out;
        // Drawing makes the decoded pixels be read, so a wrong size or palette index that got
        // through the load can still show itself here.
        Render(picture.GetGraphic(), out, clBlack);
      } catch (EInvalidGraphic&) {
      }
    }
  }
}
