// TNeoGraphicsSVGElement and TNeoGraphicsSVGImport: the document model and its parser.
#include "lib/render/NeoGraphicsSVGEngine.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "lib/base/NeoUtils.h"
#include "lib/render/NeoGraphicsSVGInternal.h"
#include "platform/rtl/StringLists.h"

using namespace NeoSVG;

ZELK_ENUM_INFO(TNeoGraphicsSVGElementType, etContainer, etSwitch, etDefs, etUse, etRect, etLine, etPolyline, etPolygon,
               etCircle, etEllipse, etPath, etImage, etText, etTextSpan, etTextSpanChild, etTextPath, etClipPath,
               etLinearGradient, etRadialGradient, etStyle, etStop, etPattern, etUnknown)
ZELK_ENUM_INFO(TNeoGraphicsSVGElementPreserveAspectRatio, parNone, parOther)

namespace {

// Marks a declaration that was never given, as opposed to one given as "none". The element
// constructor stores it in the value strings, so a test on the string tells the two cases apart
// without a separate flag.
constexpr StringView DefaultValue = u"default";

// The comparison is exact, so case counts, and an empty string passes as a colour. A url()
// reference passes too, which lets a gradient fill count as a fill.
bool IsColorValue(const String& AValue) {
  return AValue != u"none" && AValue != u"transparent" && AValue != DefaultValue;
}

// Names are compared exactly, case included. "#text" is the node name the DOM gives to bare text,
// so character data between tags becomes etTextSpanChild. A name outside the table gives
// etUnknown, and ParseElements then skips that node with its whole subtree.
TNeoGraphicsSVGElementType ElementTypeByName(const String& AName) {
  static const std::pair<StringView, TNeoGraphicsSVGElementType> names[] = {
      {u"g", etContainer}, {u"switch", etSwitch}, {u"defs", etDefs}, {u"stop", etStop}, {u"style", etStyle},
      {u"pattern", etPattern}, {u"use", etUse}, {u"rect", etRect}, {u"line", etLine}, {u"polyline", etPolyline},
      {u"polygon", etPolygon}, {u"circle", etCircle}, {u"ellipse", etEllipse}, {u"path", etPath},
      {u"image", etImage}, {u"text", etText}, {u"tspan", etTextSpan}, {u"#text", etTextSpanChild},
      {u"textPath", etTextPath}, {u"clipPath", etClipPath}, {u"linearGradient", etLinearGradient},
      {u"radialGradient", etRadialGradient}};
  for (const auto& [name, type] : names)
    if (name == AName) return type;
  return etUnknown;
}

// These types are collected in FElementPatternList, and their direct children stay out of
// FElementClassList because they get their class through the parent.
bool IsGradientOrPattern(TNeoGraphicsSVGElementType AType) {
  return AType == etLinearGradient || AType == etRadialGradient || AType == etPattern;
}

// A colour declaration: "#" through HTMLToColor (malformed digits give −1), "rgb…" through the
// colour function (alpha 0 turns the value into "none"), anything else by name.
TColor ParseColorValue(String& AValue) {
  if (AValue.starts_with(u"#")) {
    // A bad digit must not abort the whole document, so the conversion error ends here as a colour
    // value.
    try {
      return HTMLToColor(AValue);
    } catch (EConvertError&) {
      return -1;
    }
  }
  if (AValue.starts_with(u"rgb")) {
    Integer alpha = 255;
    const TColor color = ParseColorFunction(AValue, alpha);
    // AValue is the element's own value string, so writing "none" makes HasFillColor,
    // HasStrokeColor or HasStopColor answer false later, although a colour was given.
    if (alpha == 0) AValue = u"none";
    return color;
  }
  return TextToColor(AValue);
}

// The bounds of the corners of ARect mapped by AMatrix.
TRectF MapBounds(const TRectF& ARect, const TNeoGraphicsMatrix& AMatrix) {
  // A rotation can make any corner the outermost one, so two opposite corners are not enough. A 10
  // by 20 rectangle turned by 90 degrees comes out 20 wide and 10 high.
  const TPointF corners[] = {TPointF{ARect.Left, ARect.Top}, TPointF{ARect.Right, ARect.Top},
                             TPointF{ARect.Left, ARect.Bottom}, TPointF{ARect.Right, ARect.Bottom}};
  TRectF r{1, 1, -1, -1};
  bool first = true;
  for (TPointF c : corners) {
    const TPointF p = c * AMatrix;
    // The first mapped corner replaces the starting values. Without this, the 1 and -1 would be
    // mixed into the bounds and pull them towards the origin.
    if (first) r = TRectF{p.X, p.Y, p.X, p.Y};
    r.Left = std::min(r.Left, p.X);
    r.Top = std::min(r.Top, p.Y);
    r.Right = std::max(r.Right, p.X);
    r.Bottom = std::max(r.Bottom, p.Y);
    first = false;
  }
  return r;
}

// Points of a "points" attribute; false for an odd count of numbers.
bool ParsePoints(const String& AText, std::vector<TPointF>& APoints) {
  // Separators are normalised to spaces before splitting: "10,20-5,3" becomes "10 20 -5 3" and
  // gives the points (10, 20) and (-5, 3), while the "-" in "1e-5" stays attached to its number.
  String text;
  for (std::size_t i = 0; i < AText.size(); ++i) {
    const Char c = AText[i];
    // A "-" starts a number, except the sign of an exponent.
    const bool exponentSign = i > 0 && (AText[i - 1] == u'e' || AText[i - 1] == u'E');
    if (c == u',') text += u' ';
    else if (c == u'-' && !exponentSign) text += u" -";
    else text += c;
  }
  const std::vector<String> items = SplitNonEmpty(text, u' ');
  // The count is checked before the first point is appended, so APoints is unchanged on failure.
  if (items.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < items.size(); i += 2) APoints.push_back(TPointF{ToNumber(items[i]), ToNumber(items[i + 1])});
  return true;
}

// The element's transform applied to a sub-path; coordinates it takes beyond a float count as 0.
void ApplyTransform(TNeoGraphicsPath& APath, const TNeoGraphicsMatrix& AMatrix) {
  if (IsMatrixEmpty(AMatrix)) return;
  APath.ApplyMatrix(AMatrix);
  TNeoGraphicsPathPoints& points = *APath.GetPathData();
  for (Integer i = 0; i < points.GetCount(); ++i) {
    TNeoGraphicsPathPoint p = points.GetItem(i);
    // Finite is applied to each coordinate on its own, so a point with one overflowing coordinate
    // keeps the other. The point is a local copy and has to be written back with SetItem.
    if (std::isfinite(p.Point.X) && std::isfinite(p.Point.Y)) continue;
    p.Point = TPointF{Finite(p.Point.X), Finite(p.Point.Y)};
    points.SetItem(i, p);
  }
}

// A length in an absolute unit (or none); 0 for a relative one ("%", "em", "ex") or no number.
Single AbsoluteLength(const String& AText) {
  // Used for the natural size, where a relative length has nothing to refer to: a width of "100%"
  // gives 0, and LoadFromText then leaves FNaturalSize at zero.
  const String text = Trim(AText);
  const String unit = LengthUnit(text);
  if (unit == u"%" || unit == u"em" || unit == u"ex") return 0;
  return ParseLength(text);
}

// Only regular local files are opened: no devices, pipes or URLs.
bool IsRegularLocalFile(const String& AFileName) {
  if (AFileName.empty() || AFileName.find(u"://") != String::npos) return false;
  struct stat info{};
  return ::stat(UTF8Encode(AFileName).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

// FDefsList looked up by name: the first rule of each class, the first rule that refers to each
// id by url() or clip-path, and the rules of each id in order. Resolving a class reference then
// costs lookups instead of a walk over every rule.
struct TNeoGraphicsSVGImport::TDefsIndex {
  // The numbers are positions in FDefsList, so an index is valid only while that list stays as it
  // was when the index was built. Comparing two positions tells which rule comes first in the
  // document.
  std::unordered_map<String, std::size_t> FirstOfClass, FirstReferring;
  std::unordered_map<String, std::vector<TNeoGraphicsSVGElement*>> ById;

  explicit TDefsIndex(const TNeoGraphicsSVGElementList& ADefs) {
    std::size_t i = 0;
    // FDefsList holds the style rules and the children of defs nodes alike, so gradients and clip
    // paths are indexed by id here next to the class rules. try_emplace keeps an existing entry,
    // which is what makes the first one win.
    for (TNeoGraphicsSVGElement* d : ADefs) {
      if (!d->FClassRefID.empty()) FirstOfClass.try_emplace(d->FClassRefID, i);
      if (!d->FURLRefID.empty()) FirstReferring.try_emplace(d->FURLRefID, i);
      if (!d->FClipPathRefID.empty()) FirstReferring.try_emplace(d->FClipPathRefID, i);
      if (!d->FID.empty()) ById[d->FID].push_back(d);
      ++i;
    }
  }

  // SIZE_MAX stands for "no match" and is larger than any position, so callers can compare two
  // results directly. An empty key matches nothing.
  static std::size_t Find(const std::unordered_map<String, std::size_t>& AMap, const String& AKey) {
    const auto it = AKey.empty() ? AMap.end() : AMap.find(AKey);
    return it == AMap.end() ? SIZE_MAX : it->second;
  }
};

// The element's own matrix is not included. The nearest parent is multiplied in first and outer
// ones after it, matching point * matrix: with a parent moving by 10 inside a group scaling by 2,
// x = 1 becomes 11 and then 22.
TNeoGraphicsMatrix NeoSVG::ContainerMatrix(const TNeoGraphicsSVGElement& AElement) {
  TNeoGraphicsMatrix result = TNeoGraphicsMatrix::Identity();
  for (TNeoGraphicsSVGElement* p = AElement.GetParent(); p; p = p->GetParent()) {
    const TNeoGraphicsSVGElementType t = p->GetType();
    // A clip path, gradient or pattern ends the walk, so its content is placed in its own
    // coordinates and not in those of the groups around it.
    if (t != etContainer && t != etText && t != etTextSpan && t != etTextPath) break;
    if (!IsMatrixEmpty(p->GetMatrix())) result = result * p->GetMatrix();
  }
  return result;
}

// ---------------------------------------------------------------------------------------------
// TNeoGraphicsSVGElement
// ---------------------------------------------------------------------------------------------

TNeoGraphicsSVGElement::TNeoGraphicsSVGElement()
    : FFillColorValue(DefaultValue), FStrokeColorValue(DefaultValue), FStrokeWidthValue(DefaultValue),
      FOpacityValue(DefaultValue), FOffsetValue(DefaultValue), FStopColorValue(DefaultValue),
      FStopOpacityValue(DefaultValue), FPreserveAspectRatioValue(DefaultValue) {}

TNeoGraphicsSVGElement::~TNeoGraphicsSVGElement() = default;

// The list is created on first use, so the result is never null. An element that was asked once
// owns a list even if it has no children, so the count must be checked before Last is used.
TNeoGraphicsSVGElementList* TNeoGraphicsSVGElement::GetElements() {
  if (!FElements) FElements = std::make_unique<TNeoGraphicsSVGElementList>();
  return FElements.get();
}

TNeoGraphicsSVGElementPathList* TNeoGraphicsSVGElement::GetPaths() {
  if (!FPaths) FPaths = std::make_unique<TNeoGraphicsSVGElementPathList>();
  return FPaths.get();
}

// Creates an empty bitmap on first use. LoadImage therefore has to call FreeBitmap after a failed
// load, or the element would seem to have a picture.
TNeoBitmap* TNeoGraphicsSVGElement::GetBitmap() {
  if (!FBitmap) FBitmap = std::make_unique<TNeoBitmap>();
  return FBitmap.get();
}

// The sub-paths are joined on the first call and the result is kept. Sub-paths added or changed
// after that do not show up in it. The result is null as long as the element has no path list.
TNeoGraphicsPath* TNeoGraphicsSVGElement::GetCombinedPath() {
  if (!FCombinedPath && FPaths) {
    FCombinedPath = std::make_unique<TNeoGraphicsPath>();
    for (TNeoGraphicsPath* p : *FPaths) FCombinedPath->AddPath(p);
  }
  return FCombinedPath.get();
}

TNeoGraphicsPath* TNeoGraphicsSVGElement::GetActivePath() const { return FPaths ? FPaths->Last() : nullptr; }

// The test reads the value text and not the colour number, because a url() fill leaves FFillColor
// untouched and still has to count as a fill.
bool TNeoGraphicsSVGElement::HasFillColor() const { return IsColorValue(FFillColorValue); }
bool TNeoGraphicsSVGElement::HasStrokeColor() const { return IsColorValue(FStrokeColorValue); }
bool TNeoGraphicsSVGElement::HasStopColor() const { return IsColorValue(FStopColorValue); }

// ---------------------------------------------------------------------------------------------
// TNeoGraphicsSVGImport
// ---------------------------------------------------------------------------------------------

TNeoGraphicsSVGImport::TNeoGraphicsSVGImport() {
  Clear();
  // Documents with a document type declaration are accepted (nothing external is ever loaded).
  SetDOMProperty(u"ProhibitDTD", false);
}

TNeoGraphicsSVGImport::~TNeoGraphicsSVGImport() {
  // The reference lists go first: they point into the owning ones.
  FElementClassList.Clear();
  FElementPatternList.Clear();
  FElementClipPathList.Clear();
}

void TNeoGraphicsSVGImport::Clear() {
  // The class, pattern and clip path lists only refer to elements owned by FElementList and
  // FDefsList, so they are emptied before their elements are destroyed.
  FElementClassList.Clear();
  FElementPatternList.Clear();
  FElementClipPathList.Clear();
  FElementList.Clear();
  FDefsList.Clear();
  FXML.reset();
  FMatrix = TNeoGraphicsMatrix::Identity();
  FTextMatrix = TNeoGraphicsMatrix::Identity();
  // The markers mean "nothing measured yet". LoadFromText compares each edge with the same
  // constants, so the two places must change together.
  FViewRect = TRectF{ViewMarkerLow, ViewMarkerLow, ViewMarkerHigh, ViewMarkerHigh};
  FNaturalSize = TPointF{};
}

void TNeoGraphicsSVGImport::LoadFromFile(const String& AFile) {
  TMemoryStream stream;
  stream.LoadFromFile(AFile);
  LoadFromStream(&stream);
}

void TNeoGraphicsSVGImport::LoadFromStream(TStream* AStream) {
  // Reading starts at the beginning, whatever position the caller left the stream at.
  AStream->SetPosition(0);
  TStringList lines;
  lines.LoadFromStream(AStream, TEncoding::UTF8());
  LoadFromText(lines.GetText());
}

void TNeoGraphicsSVGImport::SaveToStream(TStream* AStream) {
  // Without a loaded document nothing is written, so SaveToFile then produces an empty file. What
  // is saved is the XML document, not the element tree, so changes made to elements do not reach
  // the output.
  if (!FXML || !AStream) return;
  const UTF8String xml = FXML->SaveToXML();
  AStream->WriteBuffer(xml.data(), static_cast<Int64>(xml.size()));
}

void TNeoGraphicsSVGImport::SaveToFile(const String& AFile) {
  TMemoryStream stream;
  SaveToStream(&stream);
  stream.SaveToFile(AFile);
}

void TNeoGraphicsSVGImport::LoadFromText(const String& AText) {
  // The previous document is dropped before parsing, so a failed load leaves the importer empty
  // and not with the old picture.
  Clear();
  FXML = NewXMLDocument();
  try {
    FXML->LoadFromXML(AText);
  } catch (...) {
    FXML.reset();
    throw;
  }
  const IXMLNode* root = FXML->GetDocumentElement();
  // A document with another root keeps FXML, so it can still be saved, but it yields no elements
  // and leaves the view rectangle at its markers.
  if (!root || root->GetNodeName() != u"svg") return;

  TRectF viewBox{ViewMarkerLow, ViewMarkerLow, ViewMarkerHigh, ViewMarkerHigh};
  if (root->HasAttribute(u"viewBox")) {
    const std::vector<String> items = SplitNonEmpty(Trim(root->GetAttribute(u"viewBox")), u' ');
    // "10 20 100 50" gives left 10, top 20, right 110 and bottom 70. With a count other than four
    // the box keeps its markers, and the measured bounds are used further down.
    if (items.size() == 4) {
      const Single x = ToNumber(items[0]), y = ToNumber(items[1]);
      viewBox = TRectF{x, y, Finite(Double(x) + ToNumber(items[2])), Finite(Double(y) + ToNumber(items[3]))};
    }
  } else {
    // Width and height define the view only when the viewBox attribute is absent. Both are needed,
    // since one alone gives no rectangle.
    const String width = root->GetAttribute(u"width"), height = root->GetAttribute(u"height");
    if (!width.empty() && !height.empty()) viewBox = TRectF{0, 0, ParseLength(width), ParseLength(height)};
  }

  const Single naturalWidth = AbsoluteLength(root->GetAttribute(u"width"));
  const Single naturalHeight = AbsoluteLength(root->GetAttribute(u"height"));
  if (naturalWidth > 0 && naturalHeight > 0) FNaturalSize = TPointF{naturalWidth, naturalHeight};

  // Fills the element tree, FDefsList and the three reference lists and measures the drawing on
  // the way. All the resolving below depends on it having finished, as a rule may come after the
  // elements that use it.
  ParseElements(FElementList, *root, nullptr, true);

  const TDefsIndex defs(FDefsList);
  // The order matters. An element whose class rule names a gradient or clip path copies the class
  // reference of that one's last child, and for a gradient's children this reference is set in the
  // first pass. With the class list first, the copy could still be null.
  ResolveClassReferences(FElementPatternList, defs);
  ResolveClassReferences(FElementClipPathList, defs);
  ResolveClassReferences(FElementClassList, defs);
  // Patterns and gradients referenced by url() from anywhere in the tree.
  std::function<void(TNeoGraphicsSVGElementList&, TNeoGraphicsSVGElement*)> resolvePattern =
      [&](TNeoGraphicsSVGElementList& AList, TNeoGraphicsSVGElement* APattern) {
        for (TNeoGraphicsSVGElement* e : AList) {
          // When several patterns share an id, the later one overwrites the earlier, since the
          // walk runs once for each pattern in list order.
          if (!e->FURLRefID.empty() && e->FURLRefID == APattern->FID) e->FPatternRef = APattern;
          resolvePattern(*e->GetElements(), APattern);
        }
      };
  for (TNeoGraphicsSVGElement* p : FElementPatternList)
    if (!p->FID.empty()) resolvePattern(FElementList, p);
  // Links a gradient or pattern to the one its href names, wherever either stands in the document.
  // The test for an empty href keeps elements without one from matching those without an id.
  for (TNeoGraphicsSVGElement* g1 : FElementPatternList)
    for (TNeoGraphicsSVGElement* g2 : FElementPatternList)
      if (!g2->FHRefID.empty() && g2->FHRefID == g1->FID) g2->FHRefRef = g1;

  const bool boxComplete = viewBox.Left != ViewMarkerLow && viewBox.Top != ViewMarkerLow &&
                           viewBox.Right != ViewMarkerHigh && viewBox.Bottom != ViewMarkerHigh;
  const bool nothingMeasured = FViewRect.Left == ViewMarkerLow && FViewRect.Top == ViewMarkerLow &&
                               FViewRect.Right == ViewMarkerHigh && FViewRect.Bottom == ViewMarkerHigh;
  // A complete view box wins over the measured bounds: with "0 0 24 24" a shape reaching to 30
  // does not widen the view. Without a box the measured bounds stay, and a drawing with nothing to
  // measure gets an empty rectangle in place of the markers.
  if (boxComplete) FViewRect = viewBox;
  else if (nothingMeasured) FViewRect = TRectF{0, 0, 0, 0};
}

void TNeoGraphicsSVGImport::ParseElements(TNeoGraphicsSVGElementList& AList, const IXMLNode& ANode,
                                          TNeoGraphicsSVGElement* AParent, bool AUpdateViewRect) {
  for (const auto& child : ANode.GetChildNodes()) {
    const IXMLNode& node = *child;
    const TNeoGraphicsSVGElementType t = ElementTypeByName(node.GetNodeName());
    if (t == etUnknown) continue;
    // Line breaks and indentation between tags also arrive as text nodes; without this test they
    // would become empty text spans.
    if (t == etTextSpanChild && Trim(node.GetNodeValue()).empty()) continue;
    switch (t) {
      case etSwitch:
      case etUse:
        break;
      case etDefs:
        // Definitions go to the one flat FDefsList however deep their defs node lies. They get no
        // parent, so surrounding groups do not transform them, and they are not measured as they
        // are not drawn in place.
        ParseElements(FDefsList, node, nullptr, false);
        break;
      case etStyle:
        ParseStyleNode(node);
        break;
      default: {
        // The list takes ownership at once. Type and parent must be set before ReadElement,
        // because ParseStyle looks at the parent's type and the measuring in BuildElement climbs
        // the parent chain.
        auto* element = AList.Add(new TNeoGraphicsSVGElement());
        element->FType = t;
        element->FParent = AParent;
        ReadElement(*element, node);
        BuildElement(*element, node, AUpdateViewRect);
        break;
      }
    }
  }
}

void TNeoGraphicsSVGImport::ReadElement(TNeoGraphicsSVGElement& AElement, const IXMLNode& ANode) {
  AElement.FMatrix = ParseTransform(ANode, u"transform");
  AElement.FGradientMatrix = ParseTransform(ANode, u"gradientTransform");
  // A missing attribute leaves the field at its default, which is different from setting it to 0.
  auto length = [&](StringView AName, Single& AValue) {
    if (ANode.HasAttribute(AName)) AValue = ParseLength(ANode.GetAttribute(AName));
  };
  const String& name = ANode.GetNodeName();
  auto boxFraction = [&](StringView AName, TNeoGraphicsSVGGradientCoord ACoord) {
    if (!ANode.HasAttribute(AName)) return;
    const String text = Trim(ANode.GetAttribute(AName));
    const Single value = ParseLength(text);
    // Both notations end up as the same fraction: "50%" and "0.5" are each stored as 0.5.
    AElement.FGradientCoords[ACoord] = LengthUnit(text) == u"%" ? value / 100 : value;
  };
  if (name == u"linearGradient") {
    boxFraction(u"x1", gcX1);
    boxFraction(u"y1", gcY1);
    boxFraction(u"x2", gcX2);
    boxFraction(u"y2", gcY2);
  } else if (name == u"radialGradient") {
    boxFraction(u"cx", gcCX);
    boxFraction(u"cy", gcCY);
  }
  if (name == u"circle" || name == u"ellipse") {
    length(u"cx", AElement.FXV);
    length(u"cy", AElement.FYV);
    if (name == u"circle") {
      length(u"r", AElement.FRx);
      length(u"r", AElement.FRy);
    } else {
      length(u"rx", AElement.FRx);
      length(u"ry", AElement.FRy);
    }
  } else if (name == u"line" || name == u"linearGradient") {
    // For a line or linear gradient FWidth and FHeight hold the end point and not a size. Code
    // that handles elements in general must check the type before adding them to FXV and FYV.
    length(u"x1", AElement.FXV);
    length(u"y1", AElement.FYV);
    length(u"x2", AElement.FWidth);
    length(u"y2", AElement.FHeight);
  } else if (name == u"radialGradient") {
    // Presence is recorded separately because 0 is a valid centre and cannot stand for "not
    // given".
    AElement.FHasCX = ANode.HasAttribute(u"cx");
    AElement.FHasCY = ANode.HasAttribute(u"cy");
    length(u"cx", AElement.FCX);
    length(u"cy", AElement.FCY);
  } else {
    length(u"x", AElement.FXV);
    length(u"y", AElement.FYV);
    length(u"width", AElement.FWidth);
    length(u"height", AElement.FHeight);
    length(u"rx", AElement.FRx);
    length(u"ry", AElement.FRy);
  }
  // The "style" attribute's declarations first, then the presentation attributes, which
  // override them ("style" itself is not repeated among them).
  String style = ANode.GetAttribute(u"style");
  // The separator keeps the last style declaration from running into the first attribute:
  // "fill:red" followed by stroke="blue" becomes "fill:red;stroke:blue". ParseStyle reads from
  // left to right, so for most properties the later entry wins.
  if (!style.empty()) style += u';';
  bool first = true;
  for (const TXMLAttribute& a : ANode.GetAttributeNodes()) {
    if (a.Name == u"style") continue;
    if (!first) style += u';';
    style += a.Name + u':' + a.Value;
    first = false;
  }
  ParseStyle(AElement, style);
}

void TNeoGraphicsSVGImport::BuildElement(TNeoGraphicsSVGElement& AElement, const IXMLNode& ANode, bool AUpdateViewRect) {
  TNeoGraphicsSVGElement& e = AElement;
  switch (e.FType) {
    case etContainer:
    case etClipPath:
    case etLinearGradient:
    case etRadialGradient:
    case etPattern:
      // The direct children of clip paths, gradients and patterns do not count towards the view
      // rectangle, since they are not drawn where they stand.
      ParseElements(*e.GetElements(), ANode, &e, e.FType == etContainer);
      if (IsGradientOrPattern(e.FType)) FElementPatternList.Add(&e);
      else if (e.FType == etClipPath) FElementClipPathList.Add(&e);
      break;
    case etImage:
      LoadImage(e, ANode);
      [[fallthrough]];
    case etRect:
      if (AUpdateViewRect) UpdateViewRect(e, TRectF{e.FXV, e.FYV, e.FXV + e.FWidth, e.FYV + e.FHeight});
      break;
    case etLine:
      // A line may run right to left or upwards, so the ends are sorted first: x1 = 10 and x2 = 2
      // give left 2 and right 10.
      if (AUpdateViewRect)
        UpdateViewRect(e, TRectF{std::min(e.FXV, e.FWidth), std::min(e.FYV, e.FHeight), std::max(e.FXV, e.FWidth),
                                 std::max(e.FYV, e.FHeight)});
      break;
    case etCircle:
    case etEllipse:
      if (AUpdateViewRect) UpdateViewRect(e, TRectF{e.FXV - e.FRx, e.FYV - e.FRy, e.FXV + e.FRx, e.FYV + e.FRy});
      break;
    case etPolyline:
    case etPolygon: {
      std::vector<TPointF> points;
      if (!ParsePoints(ANode.GetAttribute(u"points"), points)) break;
      TNeoGraphicsPath* path = e.GetPaths()->Add(new TNeoGraphicsPath());
      // The test on i + 1 also covers lists with no point or one point, which give no segment;
      // size() - 1 would wrap around for an empty list.
      for (std::size_t i = 0; i + 1 < points.size(); ++i) path->AddLine(points[i], points[i + 1]);
      if (e.FType == etPolygon) path->ClosePath();
      // The element's own transform is worked into the points here. UpdateViewRect adds just the
      // matrices of the parents, so it is not applied twice.
      ApplyTransform(*path, e.FMatrix);
      if (AUpdateViewRect) UpdateViewRect(e, path->GetBounds());
      break;
    }
    case etPath: {
      String d = ANode.GetAttribute(u"d");
      std::replace(d.begin(), d.end(), u',', u' ');
      BuildPath(TokenizePathData(d), *e.GetPaths());
      for (TNeoGraphicsPath* p : *e.GetPaths()) {
        ApplyTransform(*p, e.FMatrix);
        if (AUpdateViewRect) UpdateViewRect(e, p->GetBounds());
      }
      break;
    }
    case etText:
    case etTextSpan:
    case etTextSpanChild:
    case etTextPath:
      // "<text>Hi</text>" keeps "Hi" in the element itself. Mixed content such as text followed by
      // a tspan becomes one child per piece, and so does a tspan's own text, which keeps the
      // pieces in document order.
      if (ANode.GetNodeType() == ntText) e.FText = ANode.GetNodeValue();
      else if (ANode.GetNodeName() == u"text" && ANode.GetChildCount() == 1 && ANode.GetChildNode(0)->GetNodeType() == ntText)
        e.FText = ANode.GetText();
      else ParseElements(*e.GetElements(), ANode, &e, true);
      break;
    default:   // etStop: its declarations are all it has
      break;
  }
}

void TNeoGraphicsSVGImport::ParseStyleNode(const IXMLNode& ANode) {
  const String text = ANode.GetNodeValue();
  const StringView rest(text);
  // One rule per pass: ".name { declarations }", the selector trimmed; the walk moves on past the
  // rule's "}" and ends where no complete rule follows. Each character is visited a bounded
  // number of times, so a sheet of any length loads in time proportional to its size.
  for (std::size_t at = 0;;) {
    const std::size_t dot = rest.find(u'.', at);
    if (dot == StringView::npos) break;
    const std::size_t open = rest.find(u'{', dot);
    if (open == StringView::npos) break;
    const std::size_t close = rest.find(u'}', open);
    if (close == StringView::npos) break;
    auto element = std::make_unique<TNeoGraphicsSVGElement>();
    element->FType = etStyle;
    element->FClassRefID = Trim(rest.substr(dot + 1, open - dot - 1));
    ParseStyle(*element, String(rest.substr(open + 1, close - open - 1)));
    // The unique_ptr owns the rule until the list takes it over, so a rule without a name, or one
    // whose parsing throws, is freed.
    if (!element->FClassRefID.empty()) FDefsList.Add(element.release());
    at = close + 1;
  }
}

void TNeoGraphicsSVGImport::ParseStyle(TNeoGraphicsSVGElement& AElement, const String& AText) {
  TNeoGraphicsSVGElement& e = AElement;
  for (const String& item : Split(Trim(AText), u';')) {
    const String declaration = Trim(item);
    std::size_t colon = declaration.find(u':');
    // The name "xlink:href" has a colon of its own. In "xlink:href:#g1" the search resumes after
    // its 10 characters and finds the colon at index 10, not the one at 5.
    if (const std::size_t href = declaration.find(u"xlink:href"); href != String::npos)
      colon = declaration.find(u':', href + 10);
    if (colon == String::npos) continue;
    const String name = Trim(StringView(declaration).substr(0, colon));
    String value = Trim(StringView(declaration).substr(colon + 1));
    if (name == u"display") {
      e.FDisplayValue = LowerCase(value);
    } else if (name == u"fill" || name == u"stroke") {
      const bool fill = name == u"fill";
      String& valueText = fill ? e.FFillColorValue : e.FStrokeColorValue;
      TColor& color = fill ? e.FFillColor : e.FStrokeColor;
      valueText = value;
      // The text was stored first because the Has…Color tests read it. A url() value leaves the
      // colour number alone and puts the id in FURLRefID, so "url(#g1)" gives "g1". Fill and
      // stroke share that field, and the later of the two stays.
      if (!IsColorValue(valueText)) color = -1;
      else if (value.starts_with(u"url(#")) e.FURLRefID = Between(value, u"#", u")");
      else if (value.starts_with(u"url('#")) e.FURLRefID = Between(value, u"'#", u"')");
      else color = ParseColorValue(valueText);
    } else if (name == u"stroke-width") {
      e.FStrokeWidthValue = value;
      Double width = 0;
      // A width that is not a plain number leaves FStrokeWidth as it was, so a bad value does not
      // turn the stroke to 0.
      if (e.HasStrokeWidth() && TryToNumber(value, width)) e.FStrokeWidth = static_cast<Single>(width);
    } else if (name == u"font-family") {
      TFontStyles style;
      e.FFontFamily = ParseFontFamily(value, style);
      // A style derived from the family name is taken only while none is set, so here the earlier
      // declaration wins.
      if (e.FFontStyle.Empty()) e.FFontStyle = style;
    } else if (name == u"font-style") {
      if (!value.empty() && e.FFontStyle.Empty() && value == u"italic") e.FFontStyle.Include(fsItalic);
    } else if (name == u"font-size") {
      e.FFontSizeValue = value;
      if (e.HasFontSize()) e.FFontSize = ParseLength(value);
    } else if (name == u"preserveAspectRatio") {
      e.FPreserveAspectRatioValue = value;
      if (e.HasPreserveAspectRatio()) e.FPreserveAspectRatio = value == u"none" ? parNone : parOther;
    } else if (name == u"offset") {
      e.FOffsetValue = value;
      if (e.HasOffset()) e.FOffset = LengthUnit(value) == u"%" ? ParseLength(value) / 100 : ParseLength(value);
    } else if (name == u"stop-opacity") {
      e.FStopOpacityValue = value;
      if (e.HasStopOpacity()) e.FStopOpacity = ParseLength(value);
    } else if (name == u"stop-color") {
      e.FStopColorValue = value;
      e.FStopColor = e.HasStopColor() ? ParseColorValue(e.FStopColorValue) : -1;
    } else if (name == u"opacity") {
      e.FOpacityValue = value;
      Double opacity = 0;
      if (e.HasOpacity() && TryToNumber(value, opacity)) e.FOpacity = static_cast<Single>(opacity);
    } else if (name == u"xlink:href" || name == u"href") {
      // Pos gives 0 when there is no "#", so the whole value is kept; for "#g1" it gives 1 and the
      // copy starts at the second character, "g1".
      e.FHRefID = Copy(value, Pos(u'#', value) + 1);
    } else if (name == u"class") {
      e.FClassRefID = value;
      // Children of a gradient or pattern are left out because ResolveClassReference reaches them
      // through their parent. The Contains test keeps an element with a class in both its style
      // and its attributes from being listed twice.
      if (!(e.FParent && IsGradientOrPattern(e.FParent->FType)) && !FElementClassList.Contains(&e))
        FElementClassList.Add(&e);
    } else if (name == u"id") {
      e.FID = value;
    } else if (name == u"clip-path") {
      e.FClipPathRefID = Between(value, u"#", u")");
    }
  }
}

void TNeoGraphicsSVGImport::LoadImage(TNeoGraphicsSVGElement& AElement, const IXMLNode& ANode) {
  // Read from the node and not from FHRefID, since ParseStyle splits at ";" and would cut a data
  // URI in two.
  const String href = ANode.GetAttribute(u"xlink:href");
  // An image that cannot be loaded is skipped: the element has no picture, the rest loads.
  try {
    if (href.find(u"data:") != String::npos) {
      const String rest = Copy(href, 6);
      const Integer semicolon = Pos(u';', rest);
      // For "data:image/png;base64,AAAA" the rest is "image/png;base64,AAAA", the semicolon is at
      // 10 and the data starts at 18, past the 8 characters of ";base64,".
      if (semicolon > 0 && Copy(rest, semicolon, 8) == u";base64,") {
        const TBytes bytes = TNeoUtils::Decode64ToBytes(Copy(rest, semicolon + 8), false);
        if (bytes.empty()) return;
        TMemoryStream stream;
        stream.WriteBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
        stream.SetPosition(0);
        AElement.GetBitmap()->LoadFromStream(&stream);
        if (!AElement.GetBitmap()->GetGraphic() || AElement.GetBitmap()->GetGraphic()->GetEmpty()) AElement.FreeBitmap();
        return;
      }
    }
    if (!IsRegularLocalFile(href)) return;
    AElement.GetBitmap()->LoadFromFile(href);
    if (!AElement.GetBitmap()->GetGraphic() || AElement.GetBitmap()->GetGraphic()->GetEmpty()) AElement.FreeBitmap();
  } catch (Exception&) {
    AElement.FreeBitmap();
  }
}

void TNeoGraphicsSVGImport::UpdateViewRect(const TNeoGraphicsSVGElement& AElement, const TRectF& ARect) {
  // ARect is in the coordinates of the element's parent. It is mapped through the enclosing groups
  // first, so that bounds from different depths can be merged in one system.
  const TRectF r = MapBounds(ARect, ContainerMatrix(AElement));
  FViewRect.Left = std::min(FViewRect.Left, r.Left);
  FViewRect.Top = std::min(FViewRect.Top, r.Top);
  FViewRect.Right = std::max(FViewRect.Right, r.Right);
  FViewRect.Bottom = std::max(FViewRect.Bottom, r.Bottom);
}

void TNeoGraphicsSVGImport::ResolveClassReferences(TNeoGraphicsSVGElementClassList& AList, const TDefsIndex& AIndex) {
  if (FDefsList.GetCount() == 0) return;
  for (TNeoGraphicsSVGElement* x : AList) ResolveClassReference(*x, AIndex);
}

// The first rule (in document order) that either names X's class or refers to X's id decides:
// a class rule styles X (through the last child of the element its url() or clip-path names,
// when it names one); a rule referring to X resolves X's children instead.
void TNeoGraphicsSVGImport::ResolveClassReference(TNeoGraphicsSVGElement& X, const TDefsIndex& AIndex) {
  const std::size_t byClass = TDefsIndex::Find(AIndex.FirstOfClass, X.FClassRefID);
  const std::size_t byId = X.HasElements() ? TDefsIndex::Find(AIndex.FirstReferring, X.FID) : SIZE_MAX;
  // If the class rule is at 3 and a rule referring to X at 1, X's children are resolved and its
  // own class is passed over. On a tie the class rule applies. The recursion ends at elements
  // without children, whose byId is SIZE_MAX.
  if (byId < byClass) {
    for (TNeoGraphicsSVGElement* child : *X.FElements) ResolveClassReference(*child, AIndex);
    return;
  }
  if (byClass == SIZE_MAX) return;
  TNeoGraphicsSVGElement* d = FDefsList.GetItem(static_cast<Integer>(byClass));
  const String& target = !d->FClipPathRefID.empty() ? d->FClipPathRefID : d->FURLRefID;
  if (target.empty()) {
    X.FClassRef = d;
    return;
  }
  const auto named = AIndex.ById.find(target);
  if (named == AIndex.ById.end()) return;
  // When several definitions share the id, the last one that has children decides, as each
  // overwrites the result before it. The copied class reference is null if that child has none.
  for (TNeoGraphicsSVGElement* c : named->second) {
    TNeoGraphicsSVGElement* last = c->HasElements() && c->FElements->GetCount() > 0 ? c->FElements->Last() : nullptr;
    if (!last) continue;
    if (!d->FClipPathRefID.empty()) X.FClipPathRef = last;
    X.FClassRef = last->FClassRef;
  }
}
