// The binary component stream: images byte for byte, every value tag written and read back, and
// damaged images refused without touching the component being read.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/ui/BinaryFiler.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/GraphicsRtti.h"

namespace {

// The stream carries these values as their identifiers, not as ordinals: psDark travels as tag 7,
// length 6 and its six letters. Renaming an enumerator therefore changes the bytes the tests
// expect.
enum TProbeShade { psLight, psMedium, psDark };
using TProbeShades = TSet<TProbeShade>;
// Identifiers of one length that differ in their last character, and ones longer than 32 bytes
// that differ only after them.
enum TProbeMode { pmAlpha, pmAlphb, pmAlphabetSoupThatRunsPastTheBlockA, pmAlphabetSoupThatRunsPastTheBlockB };
using TProbeModes = TSet<TProbeMode>;

// Three properties, as a cell of a grid stores them.
class TTinyProbe : public TComponent {
  ZELK_CLASS(TTinyProbe, TComponent)
public:
  explicit TTinyProbe(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
  // Word is unsigned and 16 bits wide, while the stream's integers are signed. 40000 or 65535 fits
  // the field but needs the four-byte tag in an image, and an image can hold a number such as
  // 70000 that the field cannot take.
  Word FCol = 0;
  String FCell;
  bool FHasProp = false;
};

// One property of every kind the stream carries.
class TStreamProbe : public TComponent {
  ZELK_CLASS(TStreamProbe, TComponent)
public:
  explicit TStreamProbe(TComponent* AOwner = nullptr) : TComponent(AOwner) {}

  Int64 GetCount() const { return FCount; }
  // Count is bound to this setter, not to the field, so that the probe can note whether csLoading
  // was set at the moment the reader assigned the value. A later call overwrites the note.
  void SetCount(Int64 Value) {
    FCount = Value;
    FCountSetWhileLoading = GetComponentState().Contains(csLoading);
  }
  // Font, Items and Picture are published with these getters and no setter. The probe keeps owning
  // the three objects, and a reader has to fill the existing ones in place through nested names
  // such as Font.Color or Items.Strings.
  TFont* GetFont() const { return FFont.get(); }
  TStringList* GetItems() const { return FItems.get(); }
  TPicture* GetPicture() const { return FPicture.get(); }

  Int64 FCount = 0;
  String FCaption;
  bool FEnabled = false;
  TProbeShade FShade = psLight;
  TProbeShades FShades;
  TColor FColor = clBlack;
  Double FValue = 0;
  // A plain pointer the probe does not own. An image holds the name of the component it points at,
  // so reading it back depends on finding a component of that name.
  TComponent* FPartner = nullptr;
  std::unique_ptr<TFont> FFont = std::make_unique<TFont>();
  std::unique_ptr<TStringList> FItems = std::make_unique<TStringList>();
  std::unique_ptr<TPicture> FPicture = std::make_unique<TPicture>();

  // This flag and the counter after it are not published, so no image contains them. StateOf for a
  // TStreamProbe appends them by hand to bring them into a comparison.
  bool FCountSetWhileLoading = false;
  Integer FLoadedCalls = 0;

protected:
  void Loaded() override {
    inherited::Loaded();
    ++FLoadedCalls;
  }
};

// Names and identifiers around 32 bytes long, and colours by name and by number.
class TBlockProbe : public TComponent {
  ZELK_CLASS(TBlockProbe, TComponent)
public:
  explicit TBlockProbe(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
  // The two mode properties have names of 34 and 35 characters, and the two long identifiers have
  // 35 characters and differ in the last. A comparison that stops after 32 bytes would confuse
  // either pair.
  TProbeMode FMode = pmAlpha;
  TProbeMode FOtherMode = pmAlpha;
  TProbeModes FModes;
  TColor FTint = clBlack;
  TColor FOtherTint = clBlack;
};

}  // namespace

ZELK_ENUM_INFO(TProbeShade, psLight, psMedium, psDark)
ZELK_ENUM_INFO(TProbeMode, pmAlpha, pmAlphb, pmAlphabetSoupThatRunsPastTheBlockA, pmAlphabetSoupThatRunsPastTheBlockB)

namespace {

// Publishes the probes' properties. The static's initialiser runs on the first call, so the SetUp
// of later tests does not publish them twice. The order of the Property calls matters: Col, Cell,
// HasProp is the order in which the byte-for-byte test expects the values in an image.
void PublishProbes() {
  static bool once = [] {
    RegisterGraphicsRtti();
    Publish<TTinyProbe>()
        .Property(u"Col", &TTinyProbe::FCol)
        .Property(u"Cell", &TTinyProbe::FCell)
        .Property(u"HasProp", &TTinyProbe::FHasProp);
    Publish<TStreamProbe>()
        .Property(u"Count", &TStreamProbe::GetCount, &TStreamProbe::SetCount)
        .Property(u"Caption", &TStreamProbe::FCaption)
        .Property(u"Enabled", &TStreamProbe::FEnabled)
        .Property(u"Shade", &TStreamProbe::FShade)
        .Property(u"Shades", &TStreamProbe::FShades).Type(u"TProbeShades")
        .Property(u"Color", &TStreamProbe::FColor).Type(u"TColor")
        .Property(u"Value", &TStreamProbe::FValue)
        .Property(u"Partner", &TStreamProbe::FPartner)
        .Property(u"Font", &TStreamProbe::GetFont, nullptr)
        .Property(u"Items", &TStreamProbe::GetItems, nullptr)
        .Property(u"Picture", &TStreamProbe::GetPicture, nullptr);
    // Two names longer than a 32-byte block.
    Publish<TBlockProbe>()
        .Property(u"ThePropertyWhoseNameRunsPastABlock", &TBlockProbe::FMode)
        .Property(u"ThePropertyWhoseNameRunsPastABlock2", &TBlockProbe::FOtherMode)
        .Property(u"Modes", &TBlockProbe::FModes).Type(u"TProbeModes")
        .Property(u"Tint", &TBlockProbe::FTint).Type(u"TColor")
        .Property(u"OtherTint", &TBlockProbe::FOtherTint).Type(u"TColor");
    return true;
  }();
  (void)once;
}

struct BinaryFiler : ::testing::Test {
  void SetUp() override { PublishProbes(); }
};

std::vector<Byte> Bytes(TBytesStream& Stream) {
  TBytes b = Stream.GetBytes();
  return std::vector<Byte>(b.begin(), b.end());
}

// The image as the generic writer makes it. The planned codec's tests take these bytes as their
// reference, and StateOf uses them as a snapshot of a component, so a property the writer leaves
// out shows there by its absence.
std::vector<Byte> Image(TComponent* Instance) {
  TBytesStream stream;
  WriteComponent(&stream, Instance);
  return Bytes(stream);
}

// Errors of the reader pass through to the caller, which the tests of damaged images rely on.
void ReadImage(const std::vector<Byte>& AImage, TComponent* Instance) {
  TBytesStream stream(TBytes(AImage.begin(), AImage.end()));
  ReadComponent(&stream, Instance);
}

// Gives the letters without the terminating zero and without a length. Callers put the length byte
// in front themselves, and it must be changed together with the text.
std::vector<Byte> Ascii(const char* Text) { return std::vector<Byte>(Text, Text + std::strlen(Text)); }

std::vector<Byte> Concat(std::initializer_list<std::vector<Byte>> Parts) {
  std::vector<Byte> all;
  for (const auto& p : Parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The bytes a value takes after its tag is written for a defined property of the given value.
std::vector<Byte> IntegerBytes(Int64 Value) {
  TBytesStream stream;
  TBinaryWriter(&stream).WriteInteger(Value);
  return Bytes(stream);
}

std::vector<Byte> StringBytes(const String& Value) {
  TBytesStream stream;
  TBinaryWriter(&stream).WriteString(Value);
  return Bytes(stream);
}

TEST_F(BinaryFiler, AnImageIsTheSignatureNamesAndTaggedValuesByteForByte) {
  TTinyProbe probe;
  // 40000 is 0x9C40. As two signed bytes it would read back as -25536, hence the four-byte form,
  // least significant byte first.
  probe.FCol = 40000;
  probe.FCell = u"Ab";
  probe.FHasProp = true;
  // "TPF0"; class name (10 bytes); empty component name; Name is not stored and Tag keeps its
  // default; Col 40000 does not fit two signed bytes: tag 4 and 40 9C 00 00; Cell: tag 6, length
  // 2; HasProp: tag 9 (True); the end of the properties and of the (absent) children.
  const std::vector<Byte> want = Concat({Ascii("TPF0"), {10}, Ascii("TTinyProbe"), {0},
                                         {3}, Ascii("Col"), {4, 0x40, 0x9C, 0, 0},
                                         {4}, Ascii("Cell"), {6, 2, 'A', 'b'},
                                         {7}, Ascii("HasProp"), {9},
                                         {0, 0}});
  EXPECT_EQ(Image(&probe), want);

  TTinyProbe copy;
  // Reads the bytes spelled out above, not the writer's output, so reader and writer are each held
  // to the format and cannot agree on a shared mistake.
  ReadImage(want, &copy);
  EXPECT_EQ(copy.FCol, 40000);
  EXPECT_EQ(copy.FCell, u"Ab");
  EXPECT_TRUE(copy.FHasProp);
}

// The limits are those of signed numbers, with the bytes least significant first: 127 still fits
// one byte, 128 takes two (80 00), and -129 is FF7F and so stored as 7F FF. One past the largest
// 32-bit value moves to tag 19 with eight bytes. The smallest 32-bit value is spelled as a
// subtraction because 2147483648 alone does not fit a 32-bit int.
TEST_F(BinaryFiler, IntegersTakeTheSmallestTagThatHoldsThem) {
  const struct {
    Int64 Value;
    std::vector<Byte> Bytes;
  } cases[] = {
      {0, {2, 0}},
      {127, {2, 0x7F}},
      {-128, {2, 0x80}},
      {128, {3, 0x80, 0}},
      {-129, {3, 0x7F, 0xFF}},
      {32767, {3, 0xFF, 0x7F}},
      {32768, {4, 0, 0x80, 0, 0}},
      {-32769, {4, 0xFF, 0x7F, 0xFF, 0xFF}},
      {2147483647, {4, 0xFF, 0xFF, 0xFF, 0x7F}},
      {-2147483647 - 1, {4, 0, 0, 0, 0x80}},
      {2147483648LL, {19, 0, 0, 0, 0x80, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IntegerBytes(c.Value), c.Bytes) << c.Value;
    TStreamProbe probe, copy;
    probe.FCount = c.Value;
    ReadImage(Image(&probe), &copy);
    EXPECT_EQ(copy.FCount, c.Value);
  }
}

// ASCII text takes tag 6 with a one-byte length up to 255 characters, then tag 12 with a four-byte
// length. Other text is UTF-8 (tag 20) when that is strictly shorter than two bytes per UTF-16
// unit, otherwise UTF-16 (tag 18). Grüße needs 7 bytes against 10 and becomes UTF-8; 日本 needs 6
// against 4 and stays UTF-16.
TEST_F(BinaryFiler, TextsAreAsciiUtf8OrUtf16ByWhatIsShorter) {
  const String longAscii(300, u'x');
  const struct {
    String Text;
    Byte Tag;
    std::size_t Size;   // of the whole value, tag included
  } cases[] = {
      {u"abc", 6, 1 + 1 + 3},
      {String(255, u'y'), 6, 1 + 1 + 255},
      {longAscii, 12, 1 + 4 + 300},
      {u"Grüße", 20, 1 + 4 + 7},        // 7 UTF-8 bytes for 5 characters
      {u"日本", 18, 1 + 4 + 4},          // 6 UTF-8 bytes are not fewer than 2 x 2
      {u"\U0001F600", 18, 1 + 4 + 4},    // a surrogate pair: 4 UTF-8 bytes for 2 characters
  };
  for (const auto& c : cases) {
    const std::vector<Byte> bytes = StringBytes(c.Text);
    // An assertion that ends the test, because indexing an empty vector on the next line would be
    // undefined.
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes[0], c.Tag) << UTF8Encode(c.Text);
    EXPECT_EQ(bytes.size(), c.Size) << UTF8Encode(c.Text);
    TStreamProbe probe, copy;
    probe.FCaption = c.Text;
    ReadImage(Image(&probe), &copy);
    EXPECT_EQ(copy.FCaption, c.Text);
  }
}

TEST_F(BinaryFiler, FloatsTravelAsExtendedAndComeBackExactly) {
  const Double values[] = {1, -1.5, 1e300, -1e-300, DBL_MIN, 5e-324, DBL_MAX, 0.1,
                           -0.0, std::numeric_limits<Double>::infinity()};
  for (Double v : values) {
    TStreamProbe probe, copy;
    probe.FValue = v;
    // A value that no case uses, so that a property missing from the image can be told from one
    // that was read.
    copy.FValue = 42;
    ReadImage(Image(&probe), &copy);
    // -0.0 compares equal to 0 and takes this branch too: neither is in the image, and the 42
    // stays. An image thus restores a zero only in a component that already holds zero.
    if (v == 0) EXPECT_EQ(copy.FValue, 42) << "0 is not written";
    else EXPECT_EQ(copy.FValue, v);
  }
  // 1 and -1.5 in the 80-bit form: the significand with its integer bit, then sign and exponent.
  TStreamProbe one;
  one.FValue = -1.5;
  const std::vector<Byte> image = Image(&one);
  // 1.5 is binary 1.1, so the significand's top byte is C0 and the seven below it are zero. The
  // exponent is stored with a bias of 16383 (3FFF); the sign bit makes that BFFF, which appears as
  // FF BF. The length and name in front tie the match to this property.
  const std::vector<Byte> want = Concat({{5}, Ascii("Value"), {5, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0xBF}});
  EXPECT_NE(std::search(image.begin(), image.end(), want.begin(), want.end()), image.end());

  TStreamProbe nan, copy;
  nan.FValue = std::numeric_limits<Double>::quiet_NaN();
  ReadImage(Image(&nan), &copy);
  // NaN is unequal to itself, so an equality check could not pass here.
  EXPECT_TRUE(std::isnan(copy.FValue));
}

TEST_F(BinaryFiler, EveryKindComesBack) {
  // The form owns both probes and the copy made later. That shared owner is also what lets the
  // copy find Partner1 by name; the unowned stranger at the end of the test cannot.
  TComponent form(nullptr);
  auto* partner = new TStreamProbe(&form);
  partner->SetName(u"Partner1");
  auto* probe = new TStreamProbe(&form);
  probe->FCount = -7;
  probe->FCaption = u"Zelk";
  probe->FEnabled = true;
  probe->FShade = psDark;
  probe->FShades = TProbeShades{psLight, psDark};
  probe->FColor = clRed;
  probe->FValue = 2.25;
  probe->FPartner = partner;
  probe->GetFont()->SetName(u"DejaVu Sans");
  probe->GetFont()->SetStyle(TFontStyles{fsBold, fsItalic});
  probe->GetFont()->SetColor(static_cast<TColor>(0x123456));
  probe->GetItems()->AddStrings({u"eins", u"zwei", u"drei ä"});
  TBitmap bitmap(3, 2);
  bitmap.GetCanvas()->SetPixels(0, 0, clRed);
  bitmap.GetCanvas()->SetPixels(2, 1, clBlue);
  probe->GetPicture()->SetGraphic(&bitmap);

  const std::vector<Byte> image = Image(probe);
  // Looks for the bytes anywhere in the image. The length byte in front of each name makes a match
  // exact: 5 followed by Color cannot match inside Font.Color, where a dot precedes the C.
  auto has = [&](std::vector<Byte> Part) {
    return std::search(image.begin(), image.end(), Part.begin(), Part.end()) != image.end();
  };
  EXPECT_TRUE(has(Concat({{5}, Ascii("Color"), {7, 5}, Ascii("clRed")}))) << "a named colour by its name";
  EXPECT_TRUE(has(Concat({{10}, Ascii("Font.Color"), {4, 0x56, 0x34, 0x12, 0}}))) << "others as numbers";
  EXPECT_TRUE(has(Concat({{10}, Ascii("Font.Style"), {11, 6}, Ascii("fsBold"), {8}, Ascii("fsItalic"), {0}})));
  EXPECT_TRUE(has(Concat({{5}, Ascii("Shade"), {7, 6}, Ascii("psDark")})));
  EXPECT_TRUE(has(Concat({{7}, Ascii("Partner"), {7, 8}, Ascii("Partner1")})));
  EXPECT_TRUE(has(Concat({{13}, Ascii("Items.Strings"), {1, 6, 4}, Ascii("eins")})));
  EXPECT_TRUE(has(Concat({{12}, Ascii("Picture.Data"), {10}})));

  auto* copy = new TStreamProbe(&form);
  ReadImage(image, copy);
  EXPECT_EQ(copy->FCount, -7);
  EXPECT_EQ(copy->FCaption, u"Zelk");
  EXPECT_TRUE(copy->FEnabled);
  EXPECT_EQ(copy->FShade, psDark);
  EXPECT_EQ(copy->FShades, (TProbeShades{psLight, psDark}));
  EXPECT_EQ(copy->FColor, clRed);
  EXPECT_EQ(copy->FValue, 2.25);
  EXPECT_EQ(copy->FPartner, partner);
  EXPECT_EQ(copy->GetFont()->GetName(), u"DejaVu Sans");
  EXPECT_EQ(copy->GetFont()->GetStyle(), (TFontStyles{fsBold, fsItalic}));
  EXPECT_EQ(copy->GetFont()->GetColor(), static_cast<TColor>(0x123456));
  EXPECT_EQ(copy->GetItems()->GetText(), u"eins\r\nzwei\r\ndrei ä\r\n");
  auto* read = dynamic_cast<TBitmap*>(copy->GetPicture()->GetGraphic());
  // The checks of the cast and the size end the test on failure, because the pixel loop uses the
  // pointer and runs over the 3 by 2 pixels of the source bitmap.
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->GetWidth(), 3);
  ASSERT_EQ(read->GetHeight(), 2);
  for (Integer y = 0; y < 2; ++y)
    for (Integer x = 0; x < 3; ++x)
      EXPECT_EQ(read->GetCanvas()->GetPixels(x, y), bitmap.GetCanvas()->GetPixels(x, y)) << x << "," << y;
  // Together these three checks fix the order of a read: csLoading is set before properties are
  // assigned, Loaded runs once, and the flag is cleared by the time the read returns.
  EXPECT_TRUE(copy->FCountSetWhileLoading);
  EXPECT_EQ(copy->FLoadedCalls, 1);
  EXPECT_FALSE(copy->GetComponentState().Contains(csLoading));

  // Empty objects write nothing; a reference to a component the reader cannot find stays as it was.
  TStreamProbe empty;
  const std::vector<Byte> plain = Image(&empty);
  for (const char* absent : {"Items.Strings", "Picture.Data", "Partner", "Caption", "Value"})
    EXPECT_EQ(std::search(plain.begin(), plain.end(), absent, absent + std::strlen(absent)), plain.end()) << absent;
  TStreamProbe stranger;
  stranger.FPartner = &empty;
  ReadImage(image, &stranger);
  EXPECT_EQ(stranger.FPartner, &empty);
}

// Refusal must come before the first assignment. Count is published first, so most of the cut
// images hold it complete, and still the target's FCount must stay 0. A reader that assigned
// values as it met them would fail here.
TEST_F(BinaryFiler, ADamagedImageIsRefusedAndChangesNothing) {
  TStreamProbe probe;
  probe.FCount = 300;
  probe.FCaption = u"Grüße";
  probe.FValue = 1.5;
  probe.GetItems()->Add(u"a");
  probe.GetFont()->SetName(u"DejaVu Serif");
  const std::vector<Byte> image = Image(&probe);

  // Tests the fields to which the image gives a value other than a new probe's. A property added
  // to the image above needs its own condition here, or a partly applied read of it would go
  // unnoticed.
  auto untouched = [](const TStreamProbe& p) {
    return p.FCount == 0 && p.FCaption.empty() && p.FValue == 0 && p.GetItems()->GetCount() == 0 &&
           p.GetFont()->GetName() != u"DejaVu Serif" && p.FLoadedCalls == 0;
  };
  // Covers each proper prefix, from no bytes at all to the image without its last byte, the zero
  // that ends the children. Even that last one must be refused.
  for (std::size_t cut = 0; cut < image.size(); ++cut) {
    TStreamProbe target;
    EXPECT_THROW(ReadImage(std::vector<Byte>(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(cut)), &target),
                 EReadError)
        << "cut at " << cut;
    EXPECT_TRUE(untouched(target)) << "cut at " << cut;
  }

  auto expectRefused = [&](std::vector<Byte> Damaged, const char16_t* Message, const char* What) {
    TStreamProbe target;
    try {
      ReadImage(Damaged, &target);
      ADD_FAILURE() << What << ": read";
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message, Message) << What;
    }
    EXPECT_TRUE(untouched(target)) << What;
  };
  // Finds the first place where the bare name occurs, so the name must be in the image and must
  // not occur earlier inside another one. Enabled qualifies although it was left false.
  auto at = [&](const char* Name) {   // the offset of a property's value tag
    auto it = std::search(image.begin(), image.end(), Name, Name + std::strlen(Name));
    return static_cast<std::size_t>(it - image.begin()) + std::strlen(Name);
  };
  std::vector<Byte> damaged = image;
  damaged[0] = 'X';
  expectRefused(damaged, u"Invalid stream format", "signature");
  damaged = image;
  damaged[at("Enabled")] = 13;   // nil where a Boolean belongs
  expectRefused(damaged, u"Invalid property value", "nil on a Boolean");
  damaged = image;
  damaged[at("Enabled")] = 99;
  expectRefused(damaged, u"Invalid property value", "unknown tag");
  damaged = image;
  damaged[at("Count") - 1] = 'X';   // "CounX"
  expectRefused(damaged, u"Property CounX does not exist", "unknown property");
  damaged = image;
  // The tag is followed by a four-byte length, least significant byte first, so offset 4 is its
  // top byte. The length 7 becomes 0x7F000007, about 2.1 billion bytes.
  damaged[at("Caption") + 4] = 0x7F;   // the UTF-8 text claims far more bytes than the image has
  expectRefused(damaged, u"Stream read error", "overlong text");
  damaged = image;
  damaged[damaged.size() - 1] = 1;   // a child component where none may be
  expectRefused(damaged, u"Invalid stream format", "child component");
}

TEST_F(BinaryFiler, ImagesFollowOneAnotherInAStream) {
  TBytesStream stream;
  // The images differ in length: 1 and 2 take two bytes for tag and value, 65535 takes five. A
  // reader that stopped one byte early or late would find the next signature in the wrong place.
  for (Word col : {Word{1}, Word{2}, Word{65535}}) {
    TTinyProbe cell;
    cell.FCol = col;
    WriteComponent(&stream, &cell);
  }
  // Writing left the position at the end of the stream.
  stream.SetPosition(0);
  std::vector<Word> read;
  while (stream.GetPosition() < stream.GetSize()) {
    TTinyProbe cell;
    ReadComponent(&stream, &cell);
    read.push_back(cell.FCol);
  }
  EXPECT_EQ(read, (std::vector<Word>{1, 2, 65535}));
}

// The planned codec against the generic one: the same bytes for every kind of value, and the same
// component, error and stream position for every image, damaged ones included.

// A component's state as the generic writer sees it, with what reading leaves beside it.
std::vector<Byte> StateOf(TComponent& Probe) {
  std::vector<Byte> state = Image(&Probe);
  state.push_back(Probe.GetComponentState().Contains(csLoading));
  return state;
}

std::vector<Byte> StateOf(TStreamProbe& Probe) {
  // The cast selects the overload for TComponent. Without it the call would resolve to this same
  // function and recurse without end.
  std::vector<Byte> state = StateOf(static_cast<TComponent&>(Probe));
  state.push_back(static_cast<Byte>(Probe.FLoadedCalls));
  state.push_back(Probe.FCountSetWhileLoading);
  return state;
}

// Reads Bytes into Target by one codec; the error's class and message, or empty when it read.
String ReadBy(bool Planned, const std::vector<Byte>& Bytes, TComponent* Target, Int64& Position) {
  TBytesStream stream(TBytes(Bytes.begin(), Bytes.end()));
  String error;
  try {
    // Exceptions other than Exception descendants are not caught here, so they fail the test
    // instead of being compared.
    if (Planned) TBinaryImageCodec::Of(Target->ClassType()).Read(&stream, Target);
    else ReadComponent(&stream, Target);
  } catch (const Exception& e) {
    error = e.ClassName() + u": " + e.Message;
  }
  // Taken after a refusal as well, since both codecs must leave the stream at the same place even
  // when they give up.
  Position = stream.GetPosition();
  return error;
}

// Both codecs read Bytes into probes that start as Start leaves them: the same error or none, the
// same state, the same position; a refused image leaves the probe as it was.
template <class TProbe = TStreamProbe>
void ExpectSameRead(const std::vector<Byte>& Bytes, const std::type_identity_t<std::function<void(TProbe&)>>& Start,
                    const std::string& What) {
  // All three probes start alike, and the third is not read into, so it shows what a refused read
  // must leave behind. Start's parameter is kept out of template deduction so that a lambda
  // converts to it; a probe type other than TStreamProbe has to be named in the call.
  TProbe generic, planned, untouched;
  for (TProbe* p : {&generic, &planned, &untouched}) Start(*p);
  Int64 genericAt = 0, plannedAt = 0;
  const String genericError = ReadBy(false, Bytes, &generic, genericAt);
  const String plannedError = ReadBy(true, Bytes, &planned, plannedAt);
  EXPECT_EQ(plannedError, genericError) << What;
  EXPECT_EQ(plannedAt, genericAt) << What;
  EXPECT_EQ(StateOf(planned), StateOf(generic)) << What;
  if (!plannedError.empty()) {
    EXPECT_EQ(StateOf(planned), StateOf(untouched)) << What << ": half applied";
  }
}

// Serves both as a component to write and as a starting state to read over. In the second role it
// shows whether the codecs agree on properties the image lacks, which a new probe at its defaults
// could hide.
void Rich(TStreamProbe& P) {
  P.FCount = 40000;
  P.FCaption = u"Grüße";
  P.FEnabled = true;
  P.FShade = psMedium;
  P.FShades = TProbeShades{psLight, psDark};
  P.FColor = clRed;
  P.FValue = -2.5;
  P.GetFont()->SetName(u"DejaVu Sans");
  P.GetFont()->SetStyle(TFontStyles{fsBold, fsUnderline});
  P.GetFont()->SetColor(static_cast<TColor>(0x123456));
  P.GetFont()->SetSize(13);
}

TEST_F(BinaryFiler, ThePlannedCodecWritesTheGenericBytes) {
  TComponent form(nullptr);
  auto* partner = new TStreamProbe(&form);
  partner->SetName(u"Partner1");
  TBitmap bitmap(2, 2);
  const struct {
    const char* What;
    std::function<void(TStreamProbe&)> Fill;
  } cases[] = {
      {"defaults: absent texts, float and references", [](TStreamProbe&) {}},
      {"every plain kind and a nested object", Rich},
      {"integer boundaries", [](TStreamProbe& P) { P.FCount = -129; }},
      {"a 64-bit integer", [](TStreamProbe& P) { P.FCount = Int64{1} << 40; }},
      {"long ASCII text", [](TStreamProbe& P) { P.FCaption = String(300, u'x'); }},
      {"UTF-16 text", [](TStreamProbe& P) { P.FCaption = u"日本\U0001F600"; }},
      {"an unnamed colour, an empty set", [](TStreamProbe& P) {
         P.FColor = static_cast<TColor>(0x00E0F0FF);
         P.GetFont()->SetStyle(TFontStyles{});
       }},
      {"a system colour, a denormal", [](TStreamProbe& P) {
         // 5e-324 is 2^-1074, a denormal double but a normal number in the 80-bit form. The writer
         // has to shift its single bit up to the integer bit and store the exponent 16383 - 1074 =
         // 15309.
         P.FColor = clWindow;
         P.FValue = 5e-324;
       }},
      {"a named reference", [&](TStreamProbe& P) { P.FPartner = partner; }},
      {"an unnamed reference", [&](TStreamProbe& P) { P.FPartner = &form; }},
      {"a string list (generic)", [](TStreamProbe& P) { P.GetItems()->AddStrings({u"a", u"b"}); }},
      {"a picture's defined data (generic)", [&](TStreamProbe& P) { P.GetPicture()->SetGraphic(&bitmap); }},
      {"a component name", [](TStreamProbe& P) { P.SetName(u"Probe7"); }},
  };
  for (const auto& c : cases) {
    TStreamProbe probe;
    c.Fill(probe);
    TBytesStream planned;
    TBinaryImageCodec::Of(TStreamProbe::StaticClass()).Write(&planned, &probe);
    EXPECT_EQ(Bytes(planned), Image(&probe)) << c.What;
    ExpectSameRead(Bytes(planned), [](TStreamProbe&) {}, c.What);
    ExpectSameRead(Bytes(planned), Rich, std::string(c.What) + " over a filled probe");
  }

  TTinyProbe tiny;
  // The value must be widened as unsigned. Taken as a signed 16-bit number it would be -1 and
  // shrink to the one-byte form.
  tiny.FCol = 65535;
  tiny.FCell = u"Ab";
  TBytesStream planned;
  TBinaryImageCodec::Of(TTinyProbe::StaticClass()).Write(&planned, &tiny);
  EXPECT_EQ(Bytes(planned), Image(&tiny));
}

TEST_F(BinaryFiler, ThePlannedCodecReadsEveryImageAsTheGenericOne) {
  TStreamProbe rich;
  Rich(rich);
  const std::vector<Byte> image = Image(&rich);
  const auto fresh = [](TStreamProbe&) {};
  const auto filled = [](TStreamProbe& P) {
    P.FCount = 5;
    P.FCaption = u"before";
    P.GetFont()->SetName(u"Before");
  };

  // The bound includes the full length, so the last round compares a complete, readable image
  // after all the truncated ones.
  for (std::size_t cut = 0; cut <= image.size(); ++cut)
    ExpectSameRead(std::vector<Byte>(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(cut)), filled,
                   "cut at " + std::to_string(cut));
  // Every byte changed in turn: tags, lengths, names and values of every kind.
  for (std::size_t at = 0; at < image.size(); ++at)
    for (Byte change : {Byte{1}, Byte{0x20}, Byte{0xFF}}) {
      std::vector<Byte> damaged = image;
      // Exclusive or with a nonzero value is certain to change the byte. 1 moves a tag or length
      // to a neighbour, 0x20 switches the case of an ASCII letter, and 0xFF inverts all bits. Some
      // results may still be readable, so the check asks for agreement, not refusal.
      damaged[at] = static_cast<Byte>(damaged[at] ^ change);
      ExpectSameRead(damaged, filled, "byte " + std::to_string(at) + " ^ " + std::to_string(change));
    }

  auto with = [](std::initializer_list<std::vector<Byte>> Properties) {
    std::vector<Byte> all = Concat({Ascii("TPF0"), {12}, Ascii("TStreamProbe"), {0}});
    for (const auto& p : Properties) all.insert(all.end(), p.begin(), p.end());
    all.insert(all.end(), {0, 0});
    return all;
  };
  const std::vector<Byte> count = Concat({{5}, Ascii("Count"), {2, 7}});
  const std::vector<Byte> caption = Concat({{7}, Ascii("Caption"), {6, 2, 'h', 'i'}});
  // The table does not say which images are accepted, only that both codecs must do the same. In
  // the mixed numbers, {3, 0, 1} is the integer 256 given to a float, and the ten bytes ending in
  // 80 FF 3F are 1.0 given to an integer.
  const struct {
    const char* What;
    std::vector<Byte> Bytes;
  } cases[] = {
      {"properties out of order", with({caption, count})},
      {"a property twice", with({count, caption, count})},
      {"a name in other case", with({Concat({{5}, Ascii("count"), {2, 7}})})},
      {"a nested name in other case", with({Concat({{9}, Ascii("FONT.Size"), {2, 9}})})},
      {"an identifier in other case", with({Concat({{5}, Ascii("Shade"), {7, 6}, Ascii("PSDARK")})})},
      {"a colour name in other case", with({Concat({{5}, Ascii("Color"), {7, 5}, Ascii("CLRED")})})},
      {"a colour by number", with({Concat({{5}, Ascii("Color"), {2, 9}})})},
      {"an unknown identifier", with({Concat({{5}, Ascii("Shade"), {7, 4}, Ascii("psXX")})})},
      {"a float as an integer", with({Concat({{5}, Ascii("Value"), {3, 0, 1}})})},
      {"an integer as a float", with({Concat({{5}, Ascii("Count"), {5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}})})},
      {"a text as UTF-16", with({Concat({{7}, Ascii("Caption"), {18, 1, 0, 0, 0, 'A', 0}})})},
      {"a reference by name", with({Concat({{7}, Ascii("Partner"), {7, 8}, Ascii("Partner1")})})},
      {"a reference to nil", with({Concat({{7}, Ascii("Partner"), {13}})})},
      {"strings", with({Concat({{13}, Ascii("Items.Strings"), {1, 6, 1, 'x', 0}})})},
      {"a set with an unknown member", with({Concat({{6}, Ascii("Shades"), {11, 4}, Ascii("psXX"), {0}})})},
      {"a Boolean as a number", with({Concat({{7}, Ascii("Enabled"), {2, 1}})})},
      {"no properties", with({})},
  };
  for (const auto& c : cases) {
    ExpectSameRead(c.Bytes, fresh, c.What);
    ExpectSameRead(c.Bytes, filled, std::string(c.What) + " over a filled probe");
  }

  // A value beyond the property's range is refused by both.
  const std::vector<Byte> wide = Concat({Ascii("TPF0"), {10}, Ascii("TTinyProbe"), {0}, {3}, Ascii("Col"),
                                         {4, 0x70, 0x11, 0x01, 0}, {0, 0}});
  // The image gives Col the value 0x11170, which is 70000. Cut down to a Word it would become
  // 4464, so a missing range check would show in FCol.
  TTinyProbe generic, planned;
  Int64 genericAt = 0, plannedAt = 0;
  EXPECT_EQ(ReadBy(true, wide, &planned, plannedAt), ReadBy(false, wide, &generic, genericAt));
  // Equal results alone would also pass if both codecs accepted the value; this fixes the refusal
  // itself.
  EXPECT_EQ(ReadBy(true, wide, &planned, plannedAt), u"EReadError: Invalid property value");
  EXPECT_EQ(planned.FCol, 0);
}

// Names and identifiers compared a block at a time: ones that share their first 32 bytes, ones of
// one length that differ in their last byte, unknown ones, and colour names after numbers (the
// reader keeps recent colour names), each image at the very end of the stream and with bytes after it.
TEST_F(BinaryFiler, LongNamesIdentifiersAndColourNamesAreTheGenericCodecs) {
  const struct {
    const char* What;
    std::function<void(TBlockProbe&)> Fill;
  } written[] = {
      {"identifiers of one length", [](TBlockProbe& P) {
         P.FMode = pmAlphb;
         P.FOtherMode = pmAlpha;
         P.FModes = TProbeModes{pmAlpha, pmAlphb};
         P.FTint = clRed;
         P.FOtherTint = static_cast<TColor>(0x123456);
       }},
      {"identifiers past the block, a colour name after a number", [](TBlockProbe& P) {
         P.FMode = pmAlphabetSoupThatRunsPastTheBlockB;
         P.FOtherMode = pmAlphabetSoupThatRunsPastTheBlockA;
         P.FModes = TProbeModes{pmAlphabetSoupThatRunsPastTheBlockA, pmAlphabetSoupThatRunsPastTheBlockB};
         P.FTint = static_cast<TColor>(0x654321);
         P.FOtherTint = clRed;
       }},
      {"system colours", [](TBlockProbe& P) {
         P.FTint = clWindow;
         P.FOtherTint = clHighlightText;
       }},
  };
  std::vector<std::pair<std::string, std::vector<Byte>>> images;
  for (const auto& c : written) {
    TBlockProbe probe;
    c.Fill(probe);
    TBytesStream planned;
    TBinaryImageCodec::Of(TBlockProbe::StaticClass()).Write(&planned, &probe);
    EXPECT_EQ(Bytes(planned), Image(&probe)) << c.What;
    // The images written here go through the same read loop as the handmade ones below.
    images.emplace_back(c.What, Bytes(planned));
  }

  auto with = [](std::initializer_list<std::vector<Byte>> Properties) {
    std::vector<Byte> all = Concat({Ascii("TPF0"), {11}, Ascii("TBlockProbe"), {0}});
    for (const auto& p : Properties) all.insert(all.end(), p.begin(), p.end());
    all.insert(all.end(), {0, 0});
    return all;
  };
  auto mode = [](const char* Name, const char* Ident) {
    return Concat({{static_cast<Byte>(std::strlen(Name))}, Ascii(Name), {7, static_cast<Byte>(std::strlen(Ident))},
                   Ascii(Ident)});
  };
  auto tint = [](const char* Name, std::vector<Byte> Value) {
    return Concat({{static_cast<Byte>(std::strlen(Name))}, Ascii(Name), Value});
  };
  // 34 characters long. The variants below with 33 and 35 characters share its first 32 bytes, so
  // telling them apart takes both the length and the bytes after the block.
  const char* const longName = "ThePropertyWhoseNameRunsPastABlock";
  const std::vector<Byte> red = Concat({{7, 5}, Ascii("clRed")});
  const std::vector<std::pair<std::string, std::vector<Byte>>> made = {
      {"an unknown identifier of the same length", with({mode(longName, "pmAlphc")})},
      {"an identifier one character short", with({mode(longName, "pmAlph")})},
      {"an identifier that differs past the block", with({mode(longName, "pmAlphabetSoupThatRunsPastTheBlockC")})},
      {"a name that differs past the block", with({mode("ThePropertyWhoseNameRunsPastABlock3", "pmAlpha")})},
      {"a long name one character short", with({mode("ThePropertyWhoseNameRunsPastABloc", "pmAlpha")})},
      {"a set member past the block unknown",
       with({Concat({{5}, Ascii("Modes"), {11, 35}, Ascii("pmAlphabetSoupThatRunsPastTheBlockC"), {0}})})},
      {"a colour name, a number, the name again",
       with({tint("Tint", red), tint("OtherTint", {4, 0x21, 0x43, 0x65, 0})})},
      {"a colour name in other case after a number",
       with({tint("Tint", {2, 9}), tint("OtherTint", Concat({{7, 5}, Ascii("CLRED")}))})},
      {"an unknown colour name", with({tint("Tint", Concat({{7, 12}, Ascii("clNotAColour")}))})},
      {"a colour name past the block",
       with({tint("Tint", Concat({{7, 36}, Ascii("clAColourWhoseNameRunsPastTheBlock12")}))})},
  };
  images.insert(images.end(), made.begin(), made.end());

  const auto fresh = [](TBlockProbe&) {};
  const auto filled = [](TBlockProbe& P) {
    P.FMode = pmAlphabetSoupThatRunsPastTheBlockA;
    P.FTint = clBlue;
  };
  for (const auto& [what, image] : images) {
    std::vector<Byte> followed = image;   // every name then has a whole block of bytes after it
    // 40 is more than the 32 bytes of a block, so a block read begun at the image's last byte
    // still lies within the stream. In the bare image it would run past the end, and the codec
    // must handle both.
    followed.insert(followed.end(), 40, Byte{0x5A});
    for (const auto& bytes : {image, followed}) {
      const std::string where = what + (bytes.size() > image.size() ? ", bytes after it" : ", at the end");
      // The comparison of positions inside also shows whether both codecs treat the appended bytes
      // alike. The probe type is named because the default is TStreamProbe.
      ExpectSameRead<TBlockProbe>(bytes, fresh, where);
      ExpectSameRead<TBlockProbe>(bytes, filled, where + " over a filled probe");
    }
  }
}

}  // namespace
