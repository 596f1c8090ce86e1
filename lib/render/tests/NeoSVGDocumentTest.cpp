// SVG documents parsed into the element tree: the project's corpus, the view rectangle and bad
// input.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "lib/render/NeoGraphicsSVGEngine.h"
#include "lib/render/testsupport/SvgSamples.h"
#include "platform/rtl/Units.h"

namespace {

// The named colours and the picture formats live from the units' start-up to their shut-down.
class NeoSVGDocument : public ::testing::Test {
protected:
  // Registration has to come before the start-up, and the list is emptied first so that no unit of
  // an earlier test is started along with this one.
  void SetUp() override {
    Units().Clear();
    RegisterNeoSVGUnit();
    InitializeUnits();
  }
  void TearDown() override {
    FinalizeUnits();
    Units().Clear();
  }
  // Returns the fixture's one importer, so a later Load or Text replaces what the reference shows.
  // Fetch elements anew after each load.
  TNeoGraphicsSVGImport& Load(const String& AFile) {
    FSVG.LoadFromFile(SvgSamples() + AFile);
    return FSVG;
  }
  TNeoGraphicsSVGImport& Text(const String& AText) {
    FSVG.LoadFromText(AText);
    return FSVG;
  }
  // Reaches top-level elements only. Nested ones are found through GetElements, gradients, style
  // rules and clip paths through GetDefsList.
  TNeoGraphicsSVGElement* At(Integer AIndex) { return FSVG.GetElementList().GetItem(AIndex); }
  TNeoGraphicsSVGImport FSVG;
};

void ExpectRect(const TRectF& R, float L, float T, float Rt, float B) {
  EXPECT_NEAR(R.Left, L, 1e-3);
  EXPECT_NEAR(R.Top, T, 1e-3);
  EXPECT_NEAR(R.Right, Rt, 1e-3);
  EXPECT_NEAR(R.Bottom, B, 1e-3);
}

}  // namespace

TEST_F(NeoSVGDocument, PathsPolygonsAndTheirStyle) {
  Load(u"paths.svg");
  // An ASSERT, because the At calls below rely on these four elements being there.
  ASSERT_EQ(FSVG.ElementCount(), 4);
  ExpectRect(FSVG.GetViewRect(), 0, 0, 100, 100);
  TNeoGraphicsSVGElement* triangle = At(0);
  EXPECT_EQ(triangle->GetType(), etPath);
  // Colours hold red in the low byte: 0x0000FF is red and 0xFF0000 is blue.
  EXPECT_EQ(triangle->GetFillColor(), 0x0000FF);
  EXPECT_EQ(triangle->GetStrokeColor(), 0xFF0000);
  EXPECT_FLOAT_EQ(triangle->GetStrokeWidth(), 2);
  ASSERT_EQ(triangle->GetPaths()->GetCount(), 1);
  ExpectRect(triangle->GetCombinedPath()->GetBounds(), 10, 10, 90, 90);
  // The path's own transform is baked into its outline.
  TNeoGraphicsSVGElement* moved = At(1);
  EXPECT_NEAR(moved->GetActivePath()->GetPoint(0).Point.X, 25, 1e-4);
  // The matrix is still reported although the outline already contains it, so drawing code must
  // not apply it to the path a second time.
  EXPECT_FALSE(IsMatrixEmpty(moved->GetMatrix()));
  // "5-5" is 5 and -5; "rgb(0, 255, 0)" is green.
  TNeoGraphicsSVGElement* polygon = At(2);
  EXPECT_EQ(polygon->GetFillColor(), 0x00FF00);
  ExpectRect(polygon->GetActivePath()->GetBounds(), 1, -5, 9, 1);
  // A polygon is closed by the parser itself, which adds the closing point at the end.
  EXPECT_EQ(polygon->GetActivePath()->GetPoint(polygon->GetActivePath()->GetCount() - 1).Kind, gppClose);
  // An odd count of numbers builds nothing; "1e-1" stays one number.
  EXPECT_FALSE(At(3)->HasPaths());
}

TEST_F(NeoSVGDocument, NestedTransformsWidenTheViewRectangle) {
  Load(u"transforms.svg");
  // rect (5,5)-(15,15) scaled by 2 then moved by 100: (110,10)-(130,30); the circle's own rotation
  // is not part of it: (-5,-5)-(5,5) gives (90,-10)-(110,10); the line's own skew neither.
  ExpectRect(FSVG.GetViewRect(), -10, -20, 130, 30);
  TNeoGraphicsSVGElement* outer = At(0);
  ASSERT_TRUE(outer->HasElements());
  TNeoGraphicsSVGElement* inner = outer->GetElements()->GetItem(0);
  EXPECT_EQ(inner->GetParent(), outer);
  EXPECT_EQ(inner->GetElements()->GetItem(1)->GetType(), etCircle);
  EXPECT_FLOAT_EQ(inner->GetElements()->GetItem(1)->GetRx(), 5);
}

TEST_F(NeoSVGDocument, GradientsLinkThroughHrefAndUrl) {
  Load(u"gradients.svg");
  ASSERT_EQ(FSVG.GetDefsList().GetCount(), 3);
  ASSERT_EQ(FSVG.GetElementPatternList().GetCount(), 3);
  TNeoGraphicsSVGElement* base = FSVG.GetDefsList().GetItem(0);
  TNeoGraphicsSVGElement* derived = FSVG.GetDefsList().GetItem(1);
  TNeoGraphicsSVGElement* radial = FSVG.GetDefsList().GetItem(2);
  // The href is resolved to a pointer. A gradient that names no other has null here, which ends
  // the chain.
  EXPECT_EQ(derived->GetHRefRef(), base);
  EXPECT_EQ(base->GetHRefRef(), nullptr);
  EXPECT_FLOAT_EQ(base->GetWidth(), 1);   // x2
  TNeoGraphicsSVGElement* stop0 = base->GetElements()->GetItem(0);
  TNeoGraphicsSVGElement* stop1 = base->GetElements()->GetItem(1);
  EXPECT_FLOAT_EQ(stop0->GetOffset(), 0);
  EXPECT_EQ(stop0->GetStopColor(), 0x0000FF);
  EXPECT_FLOAT_EQ(stop1->GetOffset(), 1);
  EXPECT_EQ(stop1->GetStopColor(), 0xFF0000);
  EXPECT_FLOAT_EQ(stop1->GetStopOpacity(), 0.5f);
  // The flags tell a coordinate that was given from one that was left out, for which the renderer
  // takes the middle of the shape.
  EXPECT_TRUE(radial->GetHasCX());
  EXPECT_FALSE(radial->GetHasCY());
  EXPECT_FLOAT_EQ(radial->GetCX(), 0.5f);
  EXPECT_FALSE(IsMatrixEmpty(derived->GetGradientMatrix()));
  // url(#g) and url('#g') both resolve.
  EXPECT_EQ(At(0)->GetPatternRef(), derived);
  // Fill and stroke share a single url reference, so the one read later replaces the earlier.
  EXPECT_EQ(At(1)->GetURLRefID(), u"base");   // the stroke's url comes last
  EXPECT_EQ(At(1)->GetPatternRef(), base);
  ExpectRect(FSVG.GetViewRect(), 0, 0, 50, 50);
}

TEST_F(NeoSVGDocument, StyleRulesAndClipPaths) {
  Load(u"classes.svg");
  // ".st1 {" names the class "st1": blanks around a selector do not count.
  ASSERT_EQ(FSVG.GetDefsList().GetCount(), 4);
  // Each style rule is stored as an element of its own in the defs list, ahead of the clip path
  // here. It carries the rule's values, and elements with that class point to it.
  EXPECT_EQ(FSVG.GetDefsList().GetItem(0)->GetClassRefID(), u"st0");
  EXPECT_EQ(FSVG.GetDefsList().GetItem(1)->GetClassRefID(), u"st1");
  EXPECT_EQ(FSVG.GetDefsList().GetItem(0)->GetFillColor(), 0x00FF00);
  EXPECT_EQ(FSVG.GetDefsList().GetItem(0)->GetStrokeColorValue(), u"none");
  ASSERT_EQ(FSVG.ElementCount(), 3);
  EXPECT_EQ(At(0)->GetClassRef(), FSVG.GetDefsList().GetItem(0));
  EXPECT_EQ(At(1)->GetClassRef(), FSVG.GetDefsList().GetItem(1));
  // The class rule attaches the clip path's last shape; the element's own clip-path stays unresolved.
  TNeoGraphicsSVGElement* clip = FSVG.GetDefsList().GetItem(3);
  EXPECT_EQ(clip->GetType(), etClipPath);
  EXPECT_EQ(At(2)->GetClipPathRef(), clip->GetElements()->GetItem(0));
  // The id from the element's own attribute is kept although the reference leads to the shape of
  // the class rule, so id and reference can disagree.
  EXPECT_EQ(At(2)->GetClipPathRefID(), u"own");
  EXPECT_EQ(FSVG.GetElementClassList().GetCount(), 3);
}

TEST_F(NeoSVGDocument, DisplayNoneSwitchUseAndUnknownElements) {
  Load(u"display.svg");
  ASSERT_EQ(FSVG.ElementCount(), 1);   // switch, use and unknown elements stand for nothing
  TNeoGraphicsSVGElement* g = At(0);
  // A hidden group stays in the tree with its value recorded. Leaving it out is up to the
  // renderer.
  EXPECT_EQ(g->GetDisplayValue(), u"none");
  // Presentation attributes override the "style" attribute.
  EXPECT_EQ(g->GetFillColorValue(), u"blue");
  EXPECT_FLOAT_EQ(g->GetOpacity(), 0.5f);
  ExpectRect(FSVG.GetViewRect(), 1, 2, 4, 6);
}

TEST_F(NeoSVGDocument, ImagesThatCannotBeLoadedAreSkipped) {
  Load(u"image.svg");
  ASSERT_EQ(FSVG.ElementCount(), 5);
  TNeoGraphicsSVGElement* image = At(0);
  ASSERT_TRUE(image->HasBitmap());
  EXPECT_EQ(image->GetBitmap()->GetWidth(), 2);
  EXPECT_EQ(image->GetBitmap()->GetHeight(), 3);
  EXPECT_EQ(image->GetPreserveAspectRatio(), parNone);
  // An image that fails to load keeps its place in the tree, hence the count of 5. Code that uses
  // an image has to ask HasBitmap first.
  for (Integer i = 1; i < 5; ++i) EXPECT_FALSE(At(i)->HasBitmap()) << i;
  ExpectRect(FSVG.GetViewRect(), 0, 0, 20, 30);
}

TEST_F(NeoSVGDocument, TextAndSpans) {
  Load(u"text.svg");
  ExpectRect(FSVG.GetViewRect(), 0, 0, 1000, 500);   // "cm" counts 100
  TNeoGraphicsSVGElement* hello = At(0);
  EXPECT_EQ(hello->GetText(), u"Hello");
  // Text without spans is held by the element itself.
  EXPECT_FALSE(hello->HasElements());
  EXPECT_EQ(hello->GetFontFamily(), u"Arial-Bold");
  EXPECT_TRUE(hello->GetFontStyle().Contains(fsBold));
  EXPECT_FLOAT_EQ(hello->GetFontSize(), 15);
  TNeoGraphicsSVGElement* mixed = At(1);
  EXPECT_TRUE(mixed->GetFontStyle().Contains(fsItalic));
  // Mixed content is split into children in document order: loose text becomes etTextSpanChild, a
  // tspan becomes etTextSpan and holds its text in a child of its own.
  ASSERT_EQ(mixed->GetElements()->GetCount(), 3);
  EXPECT_EQ(mixed->GetElements()->GetItem(0)->GetType(), etTextSpanChild);
  // The blank at the end is kept, otherwise the text would run into the span after it.
  EXPECT_EQ(mixed->GetElements()->GetItem(0)->GetText(), u"A ");
  TNeoGraphicsSVGElement* span = mixed->GetElements()->GetItem(1);
  EXPECT_EQ(span->GetType(), etTextSpan);
  EXPECT_EQ(span->GetElements()->GetItem(0)->GetText(), u"red");
  EXPECT_EQ(span->GetFillColor(), 0x0000FF);
}

TEST_F(NeoSVGDocument, ViewRectangleChoices) {
  Text(u"<svg viewBox='10 20 100 50'/>");
  // The view box gives a width and a height, the rectangle stores edges: 10 + 100 = 110 and 20 +
  // 50 = 70.
  ExpectRect(FSVG.GetViewRect(), 10, 20, 110, 70);
  // Three numbers: ignored, and width/height are not consulted: the element bounds count.
  Load(u"viewbox3.svg");
  ExpectRect(FSVG.GetViewRect(), 5, 5, 15, 15);
  Text(u"<svg><rect x='5' y='5' width='10' height='10'/></svg>");
  // With neither a view box nor a size, the bounds of the elements are taken: 5 + 10 = 15.
  ExpectRect(FSVG.GetViewRect(), 5, 5, 15, 15);
  // An empty height makes the pair unusable, so the width of 10 is not used on its own either.
  Text(u"<svg width='10' height=''><rect x='5' y='5' width='10' height='10'/></svg>");
  ExpectRect(FSVG.GetViewRect(), 5, 5, 15, 15);
  Load(u"empty.svg");
  ExpectRect(FSVG.GetViewRect(), 0, 0, 0, 0);
  EXPECT_EQ(FSVG.ElementCount(), 1);
  Text(u"<html><rect width='3' height='3'/></html>");
  EXPECT_FALSE(FSVG.HasElements());
  // Without an svg root nothing is measured and the rectangle stays inside out, its edges at plus
  // and minus 2 to the power of 31. Check HasElements before relying on it.
  EXPECT_FLOAT_EQ(FSVG.GetViewRect().Left, 2147483648.0f);
  EXPECT_FLOAT_EQ(FSVG.GetViewRect().Bottom, -2147483648.0f);
}

TEST_F(NeoSVGDocument, ArcsInDocuments) {
  Load(u"arcs.svg");
  ExpectRect(FSVG.GetViewRect(), 0, 0, 200, 100);
  ASSERT_EQ(FSVG.ElementCount(), 2);
  TNeoGraphicsPath* arc = At(0)->GetActivePath();
  // With a radius of 40 the top lies at 50 - 40 = 10.
  EXPECT_NEAR(arc->GetBounds().Top, 10, 1e-3);   // the top of the half circle about (50, 50)
  EXPECT_EQ(At(1)->GetActivePath()->GetCount(), 3);   // zero radius: a straight line
}

TEST_F(NeoSVGDocument, FormatSettingsStayUntouched) {
  const TFormatSettings saved = FormatSettings;
  // In these global settings the dot separates thousands, so a parser that used them would misread
  // "10.5". SVG numbers need the dot as decimal separator whatever the user's locale is.
  FormatSettings = TFormatSettings::German();
  Text(u"<svg viewBox='0 0 10.5 2.5'><rect x='1.5' width='2' height='1' stroke-width='1.5'/></svg>");
  ExpectRect(FSVG.GetViewRect(), 0, 0, 10.5f, 2.5f);
  EXPECT_FLOAT_EQ(At(0)->GetX(), 1.5f);
  EXPECT_FLOAT_EQ(At(0)->GetStrokeWidth(), 1.5f);
  EXPECT_EQ(FormatSettings.DecimalSeparator, u',');
  EXPECT_EQ(FormatSettings.ThousandSeparator, u'.');
  // The settings must also be intact when the load ends in an exception.
  EXPECT_THROW(Text(u"<svg"), EDOMParseError);
  EXPECT_EQ(FormatSettings.DecimalSeparator, u',');
  // The settings are global and shared with the tests that follow.
  FormatSettings = saved;
}

TEST_F(NeoSVGDocument, BadInputEndsInAnErrorOrAnEmptyImporter) {
  // Ten thousand nested groups: a parser that recursed without a limit could exhaust the stack, so
  // such depth has to end in a parse error.
  const String deep = [] {
    String s = u"<svg>";
    for (int i = 0; i < 10000; ++i) s += u"<g>";
    for (int i = 0; i < 10000; ++i) s += u"</g>";
    return s + u"</svg>";
  }();
  // Used by one of the two rows with external entities, which name a local file and a loopback
  // address. Both must be refused with a parse error instead of pulling in outside content.
  const String secret = UTF8ToString(ZELK_TEST_DATA) + u"/svg/pixel.png";
  const String bad[] = {
      u"<svg><g></svg>",
      u"",
      deep,
      u"<!DOCTYPE svg [<!ENTITY x SYSTEM \"file://" + secret + u"\">]><svg><text>&x;</text></svg>",
      u"<!DOCTYPE svg [<!ENTITY x SYSTEM \"http://127.0.0.1:9/\">]><svg><text>&x;</text></svg>",
  };
  for (const String& text : bad) {
    // Only the first 40 characters go into the message, because the deeply nested text is 5 +
    // 30000 + 40000 + 6 = 70011 characters long.
    EXPECT_THROW(Text(text), EDOMParseError) << UTF8Encode(text.substr(0, 40));
    EXPECT_FALSE(FSVG.HasElements());
    // A failed load leaves neither elements nor a document behind.
    EXPECT_EQ(FSVG.GetXML(), nullptr);
  }
  // Malformed values inside a well-formed document are skipped quietly.
  Text(u"<svg><rect fill='#zz' stroke='rgb(' transform='rotate(45' width='1e999' height='2'/>"
       u"<style>}.a{fill:red} . { {</style><path d='A 1 1 0 0 0 0 0 Z M'/><polygon points='-'/></svg>");
  // The rect, the path and the polygon. The style element adds no top-level element.
  ASSERT_EQ(FSVG.ElementCount(), 3);
  // -1 stands for a colour that could not be read.
  EXPECT_EQ(At(0)->GetFillColor(), -1);
  EXPECT_EQ(At(0)->GetStrokeColor(), -1);
  // 1e999 is beyond the range of a float and ends as 0, not as infinity.
  EXPECT_FLOAT_EQ(At(0)->GetWidth(), 0);
  // A transform that takes points beyond a float leaves them at 0.
  Text(u"<svg><path d='M1 1 L3e38 2' transform='scale(3e38)'/></svg>");
  // Point 1 is the target of the line: 3e38 x 3e38 = 9e76 and 2 x 3e38 = 6e38 both exceed the
  // float limit of about 3.4e38, so both coordinates become 0.
  EXPECT_FLOAT_EQ(At(0)->GetActivePath()->GetPoint(1).Point.X, 0);
  EXPECT_FLOAT_EQ(At(0)->GetActivePath()->GetPoint(1).Point.Y, 0);
  // Bytes that are no UTF-8 arrive replaced and still parse.
  TMemoryStream stream;
  // The bytes FF and FE never occur in UTF-8.
  const char bytes[] = "<svg><text>\xff\xfe</text></svg>";
  // One byte less than the array, to leave out the terminating zero. The position then stands at
  // the end, and the load still has to see the whole stream.
  stream.WriteBuffer(bytes, sizeof bytes - 1);
  FSVG.LoadFromStream(&stream);
  EXPECT_EQ(FSVG.ElementCount(), 1);
}

TEST_F(NeoSVGDocument, SaveWritesTheDocumentModel) {
  Load(u"display.svg");
  TMemoryStream out;
  FSVG.SaveToStream(&out);
  const std::string text(static_cast<const char*>(out.GetMemory()), static_cast<std::size_t>(out.GetSize()));
  // A switch builds no element, so finding it here shows that saving writes the parsed document
  // and not the element tree.
  EXPECT_NE(text.find("<switch>"), std::string::npos);
  FSVG.Clear();
  TMemoryStream none;
  FSVG.SaveToStream(&none);
  // After Clear there is no document left, and saving writes nothing instead of failing.
  EXPECT_EQ(none.GetSize(), 0);
}

// Each document of the corpus parses into the tree its committed model dump shows: the view
// rectangle, then the JSON text (ToJSON) of every top-level and every defs element, one a line.
// The dump of this run is saved under the test output.
TEST_F(NeoSVGDocument, CorpusMatchesGoldenModelDumps) {
  const std::string out = std::string(ZELK_TEST_OUTPUT) + "/svgmodel";
  std::filesystem::create_directories(out);
  std::vector<std::filesystem::path> files;
  // Does not descend into subfolders, so the model dumps below this folder are not visited.
  for (const auto& entry : std::filesystem::directory_iterator(ZELK_TEST_DATA "/svg"))
    if (entry.path().extension() == ".svg") files.push_back(entry.path());
  // A directory is listed in no particular order; sorting makes the runs comparable.
  std::sort(files.begin(), files.end());
  // Without this a missing corpus would pass, as the loop would have nothing to compare.
  ASSERT_FALSE(files.empty());
  for (const std::filesystem::path& file : files) {
    Load(UTF8ToString(file.filename().string()));
    const TRectF& v = FSVG.GetViewRect();
    // std::to_string writes six decimals, so 10.5 appears as 10.500000 and smaller differences do
    // not show.
    std::string dump = "ViewRect " + std::to_string(v.Left) + " " + std::to_string(v.Top) + " " +
                       std::to_string(v.Right) + " " + std::to_string(v.Bottom) + "\n";
    for (TNeoGraphicsSVGElement* e : FSVG.GetElementList()) dump += "Element " + UTF8Encode(e->ToJSON()) + "\n";
    for (TNeoGraphicsSVGElement* e : FSVG.GetDefsList()) dump += "Defs " + UTF8Encode(e->ToJSON()) + "\n";
    // The dump shares the document's base name: paths.svg belongs to paths.json, both in the
    // output and among the committed dumps.
    const std::string name = file.stem().string() + ".json";
    // Written before the comparison, so a failing run leaves its dump to look at. The temporary
    // stream closes at the end of the statement, and binary mode keeps the line ends as they are.
    std::ofstream(out + "/" + name, std::ios::binary) << dump;
    std::ifstream golden(std::string(ZELK_TEST_DATA "/svg/model/") + name, std::ios::binary);
    // A missing dump counts as a failure, but the loop goes on, so one run reports and saves all
    // documents.
    if (!golden) {
      ADD_FAILURE() << "no model dump for " << file << "; this run's is " << out << "/" << name;
      continue;
    }
    const std::string want{std::istreambuf_iterator<char>(golden), std::istreambuf_iterator<char>()};
    EXPECT_EQ(dump, want) << file << ": see " << out << "/" << name;
  }
}
