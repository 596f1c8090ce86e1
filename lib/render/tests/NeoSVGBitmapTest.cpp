// The SVG picture class: form data, streams, files, assignment and its registration.
#include <gtest/gtest.h>

#include <filesystem>

#include "lib/base/NeoUtils.h"
#include "lib/render/NeoGraphicsSVGEngine.h"
#include "lib/render/testsupport/SvgSamples.h"
#include "platform/rtl/Units.h"

namespace {

// Fixture that gives each test a freshly started SVG unit and takes it down afterwards, so that
// the registration of the picture class does not carry over into the next test. The tests fill
// memory streams with Put, run them through the picture and compare what comes out with Bytes.
class NeoSVGBitmapTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The order matters: units still listed go first, then the SVG unit is registered, and only
    // then can the start-up reach it and make its class known to TPicture.
    Units().Clear();
    RegisterNeoSVGUnit();
    InitializeUnits();
  }
  void TearDown() override {
    FinalizeUnits();
    Units().Clear();
  }
};

// Copies the whole buffer whatever the stream's position is. The size is passed along, so zero
// bytes do not cut the string short.
std::string Bytes(TMemoryStream& AStream) {
  return std::string(static_cast<const char*>(AStream.GetMemory()), static_cast<std::size_t>(AStream.GetSize()));
}

// Rewinds after writing, so the stream can be handed to a reader at once.
void Put(TMemoryStream& AStream, const std::string& ABytes) {
  AStream.WriteBuffer(ABytes.data(), static_cast<Int64>(ABytes.size()));
  AStream.SetPosition(0);
}

// The byte order mark, the mixed line ends and the trailing blank line would be lost if the
// picture wrote its parsed document back instead of the bytes it had read.
const std::string Source = "\xEF\xBB\xBF<svg viewBox=\"0 0 10.5 20\">\r\n  <rect width=\"3\" height=\"4\"/>\n</svg>\n\n";

}  // namespace

TEST_F(NeoSVGBitmapTest, EmptyPicture) {
  TNeoSVGBitmap picture;
  EXPECT_TRUE(picture.GetEmpty());
  EXPECT_FALSE(picture.HasSVG());
  EXPECT_EQ(picture.GetWidth(), 0);
  EXPECT_EQ(picture.GetHeight(), 0);
  TMemoryStream data;
  picture.WriteData(&data);
  // Form data is a 32-bit length followed by the document, so an empty picture is the length 0
  // alone.
  EXPECT_EQ(Bytes(data), std::string(4, '\0'));
  EXPECT_THROW(picture.SetWidth(3), EAbstractError);
  // Drawing belongs to the renderer, not built into the base importer.
  TNeoSVGImport base;
  EXPECT_THROW(base.LoadFromText(u"<svg/>"), EAbstractError);
}

TEST_F(NeoSVGBitmapTest, StreamsKeepTheSourceBytes) {
  TNeoSVGBitmap picture;
  int changes = 0;
  picture.OnChange = [&](TObject*) { ++changes; };
  TMemoryStream in;
  Put(in, Source);
  picture.LoadFromStream(&in);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(picture.HasSVG());
  EXPECT_EQ(picture.GetWidth(), 10);   // 10.5 rounds half to even
  EXPECT_EQ(picture.GetHeight(), 20);
  TMemoryStream out;
  picture.SaveToStream(&out);
  EXPECT_EQ(Bytes(out), Source);
  // Malformed text still signals a change and leaves an empty picture.
  TMemoryStream bad;
  // The tag is never closed, so parsing fails. The load does not throw, and the counter goes from
  // 1 to 2.
  Put(bad, "<svg");
  picture.LoadFromStream(&bad);
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(picture.GetEmpty());
}

TEST_F(NeoSVGBitmapTest, FormDataRoundTripThroughThePicture) {
  // The empty picture has to make the trip as well: its class must survive although there is no
  // document to carry.
  for (bool loaded : {false, true}) {
    TPicture picture;
    TNeoSVGBitmap svg;
    if (loaded) {
      TMemoryStream in;
      Put(in, Source);
      svg.LoadFromStream(&in);
    }
    picture.SetGraphic(&svg);
    TMemoryStream data;
    picture.WriteData(&data);
    // Writing leaves the position at the end, where the copy would find nothing to read.
    data.SetPosition(0);
    TPicture copy;
    copy.ReadData(&data);
    // The copy was given no graphic, so ReadData has to create one of the right class from the
    // data alone.
    auto* graphic = dynamic_cast<TNeoSVGBitmap*>(copy.GetGraphic());
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(graphic->HasSVG(), loaded);
    TMemoryStream out;
    graphic->SaveToStream(&out);
    EXPECT_EQ(Bytes(out), loaded ? Source : std::string());
    // The reader takes exactly what the writer wrote. A byte too few or too many would shift
    // whatever follows in a form stream.
    EXPECT_EQ(data.GetPosition(), data.GetSize());
  }
}

TEST_F(NeoSVGBitmapTest, FormDataWithABadLengthStaysEmpty) {
  // Little-endian 255, while only the 6 bytes of "<svg/>" follow. The explicit count of 4 keeps
  // the zero bytes, at which a plain literal would end.
  const std::string tooLong = std::string("\xFF\x00\x00\x00", 4) + "<svg/>";
  // As a signed 32-bit number this length is -2.
  const std::string negative = std::string("\xFE\xFF\xFF\xFF", 4) + "<svg/>";
  // The first row has length 0 with a document behind it: the length decides, and the document is
  // not read.
  for (const std::string& bytes : {std::string(4, '\0') + "<svg><rect/></svg>", tooLong, negative}) {
    TNeoSVGBitmap picture;
    TMemoryStream data;
    Put(data, bytes);
    picture.ReadData(&data);
    EXPECT_TRUE(picture.GetEmpty());
    TMemoryStream out;
    picture.SaveToStream(&out);
    EXPECT_EQ(out.GetSize(), 0);
  }
}

TEST_F(NeoSVGBitmapTest, CanLoadFromStreamByImageType) {
  // The leading bytes of PNG, JPEG, GIF and BMP files.
  const std::string signatures[] = {std::string("\x89PNG\r\n\x1a\n", 8), "\xFF\xD8\xFF\xE0xxxx", "GIF89a..", "BM......"};
  for (const std::string& s : signatures) {
    TMemoryStream stream;
    Put(stream, s);
    EXPECT_FALSE(TNeoSVGBitmap::CanLoadFromStream(&stream)) << s;
  }
  TMemoryStream svg;
  Put(svg, "xx<svg/>");
  // The check starts at the current position, here behind the "xx", and puts the position back, so
  // the same stream can then be loaded.
  svg.SetPosition(2);
  EXPECT_TRUE(TNeoSVGBitmap::CanLoadFromStream(&svg));
  EXPECT_EQ(svg.GetPosition(), 2);
}

// Only data whose first element is "svg" is taken for SVG, so that a picture loaded from data
// of no known format fails instead of becoming an empty SVG picture.
TEST_F(NeoSVGBitmapTest, OnlyDataWhoseFirstElementIsSvgCanLoad) {
  // A byte order mark, an XML declaration, comments and a DOCTYPE may come before the root. The
  // DOCTYPE row hides "<b>" in an entity value, which a plain search for the first tag would take
  // for the root. The last row needs its length of 9 because it begins with a zero byte.
  const struct {
    std::string Bytes;
    bool Svg;
  } rows[] = {
      {"<svg/>", true},
      {"\xEF\xBB\xBF<svg xmlns=\"http://www.w3.org/2000/svg\"></svg>", true},
      {"<?xml version=\"1.0\"?>\n<!-- made by hand -->\n<svg\n width=\"1\"/>", true},
      {"<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"x.dtd\" [ <!ENTITY a \"<b>\"> ]>\n<svg>", true},
      {"these bytes are no picture at all", false},
      {"<html><svg/></html>", false},
      {"<svgx/>", false},
      {"<!-- a comment that never ends <svg/>", false},
      {"", false},
      {std::string("\x00\x01\x02<svg/>", 9), false},
  };
  for (const auto& row : rows) {
    TMemoryStream stream;
    Put(stream, row.Bytes);
    stream.SetPosition(0);
    EXPECT_EQ(TNeoSVGBitmap::CanLoadFromStream(&stream), row.Svg) << row.Bytes;
    EXPECT_EQ(stream.GetPosition(), 0);
  }
  TMemoryStream text;
  Put(text, "plain text, no picture");
  text.SetPosition(0);
  TPicture picture;
  EXPECT_THROW(picture.LoadFromStream(&text), EInvalidGraphic);
}

// A malformed document inside well-formed form data leaves an empty picture and keeps its bytes.
TEST_F(NeoSVGBitmapTest, MalformedDocumentInFormDataGivesAnEmptyPicture) {
  // The rect is never closed, so the document fails to parse although the length in front of it is
  // right.
  const std::string document = "<svg><rect width='1' height='1'></svg>";
  TMemoryStream data;
  PutSvgFormData(data, document);
  TNeoSVGBitmap picture;
  EXPECT_NO_THROW(picture.ReadData(&data));
  EXPECT_TRUE(picture.GetEmpty());
  TMemoryStream written;
  picture.WriteData(&written);
  // Unlike data with a bad length, these bytes are kept and written again, so saving a form does
  // not lose them.
  EXPECT_EQ(written.GetSize(), data.GetSize());
}

TEST_F(NeoSVGBitmapTest, FilesAssignAndRegistration) {
  EXPECT_TRUE(TPicture::FindGraphicClass(u".svg") == GraphicClassOf<TNeoSVGBitmap>());
  const String dir = UTF8ToString(ZELK_TEST_OUTPUT) + u"/svgbitmap";
  std::filesystem::create_directories(UTF8Encode(dir));
  TNeoSVGBitmap picture;
  // Setting the name also loads the file, as the element count shows.
  picture.SetFileName(SvgSamples() + u"paths.svg");
  EXPECT_EQ(picture.GetFileName(), SvgSamples() + u"paths.svg");
  EXPECT_EQ(picture.GetSVG()->ElementCount(), 4);
  picture.SaveToFile(dir + u"/copy.svg");
  TPicture loaded;
  loaded.LoadFromFile(dir + u"/copy.svg");
  auto* graphic = dynamic_cast<TNeoSVGBitmap*>(loaded.GetGraphic());
  ASSERT_NE(graphic, nullptr);
  EXPECT_EQ(graphic->GetWidth(), 100);
  TNeoSVGBitmap copy;
  int changes = 0;
  copy.OnChange = [&](TObject*) { ++changes; };
  copy.Assign(&picture);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(copy.GetSVG()->ElementCount(), 4);
  TBitmap other;
  // A graphic of another class is ignored: no exception, no change signal, and the old document
  // stays.
  copy.Assign(&other);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(copy.GetSVG()->ElementCount(), 4);
  copy.Clear();
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(copy.GetEmpty());
  EXPECT_THROW(picture.LoadFromFile(dir + u"/missing.svg"), EFOpenError);

  // Shutting down must take the class out of TPicture's list again.
  FinalizeUnits();
  EXPECT_FALSE(TPicture::FindGraphicClass(u"svg"));
  // Started once more so that the shut-down in TearDown has running units to finalize.
  InitializeUnits();
}
