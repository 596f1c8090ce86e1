// The SVG parser's text routines: numbers, lengths, angles, transforms, colour functions, font
// families and path data with its arcs.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "lib/render/NeoGraphicsSVGEngine.h"
#include "lib/render/NeoGraphicsSVGInternal.h"

namespace NeoSVG {

namespace {

// Turns SVG attribute text into numbers, matrices, colours and outlines; malformed input comes out
// as 0, -1, identity or skipped tokens. TryToNumber is the gate from text to floating point, with
// the fixed format built once here. Path data takes two stages: TokenizePathData cuts the text at
// command letters and TokenizePathCommand splits the numbers and writes out implied commands, then
// BuildPath walks the tokens with a current point and a last control point, handing arcs to
// AddArcToPath. No routine carries parsing state from one call to the next.
const TFormatSettings& NumberFormat() {
  static const TFormatSettings settings = [] {
    TFormatSettings s = TFormatSettings::USEnglish();
    s.DecimalSeparator = u'.';
    s.ThousandSeparator = u',';
    return s;
  }();
  return settings;
}

bool IsSpace(Char C) { return C == u' ' || C == u'\t' || C == u'\r' || C == u'\n'; }
bool IsDigit(Char C) { return C >= u'0' && C <= u'9'; }
bool IsHexDigit(Char C) { return IsDigit(C) || (C >= u'a' && C <= u'f') || (C >= u'A' && C <= u'F'); }

// "e" and "E" must stay out of this set: TokenizePathData cuts the text at these letters, and an
// exponent such as 1e5 would otherwise be torn apart.
constexpr StringView PathCommandLetters = u"MmLlHhVvCcSsQqTtAaZz";
bool IsPathCommand(Char C) { return PathCommandLetters.find(C) != StringView::npos; }

// Numbers each command takes; 0 for Z and anything else.
Integer PathCommandArity(Char C) {
  // TokenizePathCommand groups repeated arguments by these counts and BuildPath sizes its value
  // array from them, so the indices used in BuildPath depend on them.
  switch (C) {
    case u'A': case u'a': return 7;
    case u'C': case u'c': return 6;
    case u'Q': case u'q': case u'S': case u's': return 4;
    case u'L': case u'l': case u'M': case u'm': case u'T': case u't': return 2;
    case u'H': case u'h': case u'V': case u'v': return 1;
    default: return 0;
  }
}

TNeoGraphicsMatrix Translation(Double X, Double Y) {
  TNeoGraphicsMatrix m = TNeoGraphicsMatrix::Identity();
  m.m31 = static_cast<Single>(X);
  m.m32 = static_cast<Single>(Y);
  return m;
}

// One transform function's matrix; identity for an unknown name or a wrong argument count.
TNeoGraphicsMatrix TransformFunction(StringView AName, const std::vector<String>& AArgs) {
  TNeoGraphicsMatrix m = TNeoGraphicsMatrix::Identity();
  const std::size_t n = AArgs.size();
  auto arg = [&](std::size_t i) { return static_cast<Double>(ToNumber(AArgs[i])); };
  if (AName == u"matrix" && n == 6) {
    m.m11 = ToNumber(AArgs[0]); m.m12 = ToNumber(AArgs[1]);
    m.m21 = ToNumber(AArgs[2]); m.m22 = ToNumber(AArgs[3]);
    m.m31 = ToNumber(AArgs[4]); m.m32 = ToNumber(AArgs[5]);
  } else if (AName == u"translate" && (n == 1 || n == 2)) {
    m = Translation(ToNumber(AArgs[0]), n == 2 ? ToNumber(AArgs[1]) : 0.0f);
  } else if (AName == u"scale" && (n == 1 || n == 2)) {
    m.m11 = ToNumber(AArgs[0]);
    // A single argument scales both axes alike.
    m.m22 = n == 2 ? ToNumber(AArgs[1]) : m.m11;
  } else if (AName == u"rotate" && (n == 1 || n == 3)) {
    // The angle goes through ParseAngle and may carry a unit, while the skew functions read plain
    // degrees.
    const Double a = ParseAngle(AArgs[0]);
    const TPointF c = n == 3 ? TPointF{ToNumber(AArgs[1]), ToNumber(AArgs[2])} : TPointF{};
    TNeoGraphicsMatrix r = TNeoGraphicsMatrix::Identity();
    r.m11 = static_cast<Single>(std::cos(a));
    r.m12 = static_cast<Single>(std::sin(a));
    r.m21 = -r.m12;
    r.m22 = r.m11;
    // With row vectors the leftmost matrix acts first: the centre moves to the origin, the
    // rotation is applied, and the centre moves back. rotate(90, 10, 0) takes (11, 0) to (1, 0),
    // then (0, 1), then (10, 1).
    m = Translation(-c.X, -c.Y) * r * Translation(c.X, c.Y);
  } else if (AName == u"skewX" && n == 1) {
    m.m21 = Finite(std::tan(arg(0) * std::numbers::pi / 180));
  } else if (AName == u"skewY" && n == 1) {
    m.m12 = Finite(std::tan(arg(0) * std::numbers::pi / 180));
  }
  return m;
}

bool IsFinitePoint(TPointF P) { return std::isfinite(P.X) && std::isfinite(P.Y); }

// An arc flag as an integer; only 0 and 1 mean anything, so larger values are kept at 2.
Integer Flag(Double AValue) { return static_cast<Integer>(std::clamp(std::trunc(AValue), -2.0, 2.0)); }

TPointF ToPoint(Double X, Double Y) { return TPointF{Finite(X), Finite(Y)}; }

// APoint mirrored at ACenter, worked out in double precision (a reflection of large coordinates
// would overflow a float); a result beyond a float counts as 0.
TPointF Reflect(TPointF APoint, TPointF ACenter) {
  return ToPoint(2.0 * ACenter.X - APoint.X, 2.0 * ACenter.Y - APoint.Y);
}

}  // namespace

Single Finite(Double AValue) {
  const Single s = static_cast<Single>(AValue);
  return std::isfinite(s) ? s : 0.0f;
}

bool TryToNumber(StringView AText, Double& AValue) {
  const String text = Trim(AText);
  if (text.empty() || !TryStrToFloat(text, AValue, NumberFormat())) return false;
  // The range test is made on the 32-bit value, so 1e39 is refused although it fits a Double.
  // AValue already holds the converted number at this point, so callers must go by the result.
  if (!std::isfinite(static_cast<Single>(AValue))) return false;
  return true;
}

Single ToNumber(StringView AText) {
  Double value = 0;
  return TryToNumber(AText, value) ? static_cast<Single>(value) : 0.0f;
}

String LengthUnit(StringView AText) {
  static constexpr StringView units[] = {u"px", u"pt", u"pc", u"mm", u"cm", u"in", u"em", u"ex"};
  if (AText.size() >= 2) {
    // The unit is compared exactly with the last two characters, without trimming or case folding;
    // "12PX" has no unit here, and ParseLength then gets 0 for it.
    const StringView last = AText.substr(AText.size() - 2);
    for (StringView u : units)
      if (last == u) return String(u);
  }
  if (!AText.empty() && AText.back() == u'%') return u"%";
  return String();
}

Single ParseLength(StringView AText) {
  if (AText.empty()) return 0;
  const String unit = LengthUnit(AText);
  // Only the unit's own characters are cut off, so a bare unit such as "px" leaves an empty
  // number, which counts as 0.
  const Single number = ToNumber(AText.substr(0, AText.size() - unit.size()));
  Double factor = 1;
  if (unit == u"pt") factor = 1.25;
  else if (unit == u"pc") factor = 15;
  else if (unit == u"mm") factor = 10;
  else if (unit == u"cm") factor = 100;
  else if (unit == u"in") factor = 25.4;
  // Units without a factor above, namely px, em, ex and %, keep the number as it is; "2pc" gives
  // 30 and "50%" gives 50.
  return Finite(number * factor);
}

Single ParseAngle(StringView AText) {
  const String text(AText);
  if (const Integer p = Pos(u"deg", text); p > 0) return Finite(ToNumber(Copy(text, 1, p - 1)) * std::numbers::pi / 180);
  // "grad" has to be tested before "rad", which it contains; otherwise "200grad" would be cut
  // after "200g" and read as 0 instead of pi.
  if (const Integer p = Pos(u"grad", text); p > 0) return Finite(ToNumber(Copy(text, 1, p - 1)) * std::numbers::pi / 200);
  if (const Integer p = Pos(u"rad", text); p > 0) return ToNumber(Copy(text, 1, p - 1));
  return Finite(ToNumber(text) * std::numbers::pi / 180);
}

TNeoGraphicsMatrix ParseTransformText(StringView AText) {
  TNeoGraphicsMatrix result = TNeoGraphicsMatrix::Identity();
  // Each pass consumes the text up to the function's ")": malformed text ends the loop. Functions
  // are separated by white space and an optional comma.
  for (std::size_t at = 0;;) {
    const std::size_t open = AText.find(u'(', at);
    if (open == StringView::npos) break;
    const std::size_t close = AText.find(u')', open);
    if (close == StringView::npos) break;
    StringView name = AText.substr(at, open - at);
    while (!name.empty() && (IsSpace(name.front()) || name.front() == u',')) name.remove_prefix(1);
    // Spaces become commas so that both separators split alike; the empty items this makes of ", "
    // are removed by SplitNonEmpty.
    String args = Trim(AText.substr(open + 1, close - open - 1));
    std::replace(args.begin(), args.end(), u' ', u',');
    // The list's rightmost function applies to the coordinates first: with row vectors each
    // later function's matrix goes on the left.
    result = TransformFunction(Trim(name), SplitNonEmpty(args, u',')) * result;
    at = close + 1;
  }
  return result;
}

TNeoGraphicsMatrix ParseTransform(const IXMLNode& ANode, StringView AName) {
  // A missing attribute gives the all-zero matrix, which stands for "no transform"; an attribute
  // that is present but holds no function gives identity.
  if (!ANode.HasAttribute(AName)) return TNeoGraphicsMatrix();
  return ParseTransformText(ANode.GetAttribute(AName));
}

Integer ParseColorComponent(StringView AText) {
  // The leading zero keeps the text non-empty for back() below and makes an empty component count
  // as 0. It does not change the value of decimal or hexadecimal digits.
  String text = u"0" + String(AText);
  bool percent = false;
  if (text.back() == u'%') {
    percent = true;
    text.pop_back();
  }
  Int64 value = -1;
  // Decimal is tried first, so "10" is 10, while "#10" and "ff" fall through to hexadecimal as 16
  // and 255. A sign or a decimal point fits neither and yields -1.
  if (std::all_of(text.begin(), text.end(), IsDigit)) {
    value = 0;
    // The cap on every step keeps a long run of digits from overflowing; the final limit to 255,
    // or to 100 for a percentage, is applied further down.
    for (Char c : text) value = std::min<Int64>(value * 10 + (c - u'0'), 100000);
  } else {
    String hex = text;
    if (hex.size() > 1 && hex[1] == u'#') hex.erase(1, 1);
    if (std::all_of(hex.begin(), hex.end(), IsHexDigit)) {
      value = 0;
      for (Char c : hex) value = std::min<Int64>(value * 16 + (IsDigit(c) ? c - u'0' : (c | 0x20) - u'a' + 10), 100000);
    }
  }
  if (value < 0) return -1;
  // Percentages are limited to 100 and scaled to 0..255: 20% gives 51.
  if (percent) return static_cast<Integer>(std::nearbyint(std::min<Double>(static_cast<Double>(value), 100) * 2.55));
  return static_cast<Integer>(std::min<Int64>(value, 255));
}

TColor ParseColorFunction(StringView AText, Integer& AAlpha) {
  AAlpha = 255;
  const String text(AText);
  const bool rgba = text.starts_with(u"rgba(");
  if ((!rgba && !text.starts_with(u"rgb(")) || !text.ends_with(u")")) return -1;
  const std::size_t start = rgba ? 5 : 4;
  const String inner = Trim(StringView(text).substr(start, text.size() - start - 1));
  std::vector<String> parts;
  for (const String& p : Split(inner, u',')) parts.push_back(Trim(p));
  // Missing components become empty strings, which read as 0, and surplus ones are dropped:
  // "rgb(10)" is red 10 with green and blue 0.
  parts.resize(rgba ? 4 : 3);
  const Integer r = ParseColorComponent(parts[0]), g = ParseColorComponent(parts[1]), b = ParseColorComponent(parts[2]);
  AAlpha = rgba ? ParseColorComponent(parts[3]) : 255;
  if (r < 0 || g < 0 || b < 0) return -1;
  // Red sits in the lowest byte: "rgb(255, 128, 0)" gives 255 + 128 * 256 = 33023. A bad alpha
  // does not reject the colour; it only shows in AAlpha.
  return r + g * 256 + b * 65536;
}

String ParseFontFamily(StringView AText, TFontStyles& AStyle) {
  String name(AText);
  // Style words are only noted, not removed, and styles already in AStyle stay set. The match is
  // case-sensitive.
  if (name.find(u"Bold") != String::npos) AStyle.Include(fsBold);
  if (name.find(u"Italic") != String::npos) AStyle.Include(fsItalic);
  // The "MT" suffix goes first, because removing it can expose the trailing hyphen that the next
  // line strips: "Name-MT" becomes "Name-" and then "Name".
  if (name.ends_with(u"MT")) name.resize(name.size() - 2);
  if (name.ends_with(u"-")) name.pop_back();
  const std::vector<String> items = Split(name, u',');
  if (items.size() > 1) name = Trim(items[1]);
  return name;
}

// ---------------------------------------------------------------------------------------------
// Path data
// ---------------------------------------------------------------------------------------------

std::vector<String> TokenizePathCommand(Char ALetter, StringView AText) {
  std::vector<String> tokens{String(1, ALetter)};
  String current;
  bool hasDot = false, hasExponent = false;
  // Ends the number being collected. With nothing collected no token is added, so runs of white
  // space and a sign at the start leave no empty tokens.
  auto finish = [&] {
    if (!current.empty()) tokens.push_back(current);
    current.clear();
    hasDot = hasExponent = false;
  };
  for (Char c : AText) {
    if (IsSpace(c)) {
      finish();
    } else if (c == u'+' || c == u'-') {
      // A sign starts a new number unless it belongs to an exponent, so "10-5" is two numbers but
      // "1e-5" is one.
      const bool afterExponent = !current.empty() && (current.back() == u'e' || current.back() == u'E');
      if (!afterExponent) finish();
      current += c;
    } else if (c == u'.') {
      // A second dot, or a dot after an exponent, starts a new number: "-5.5.5" splits into "-5.5"
      // and ".5".
      if (hasDot || hasExponent) finish();
      hasDot = true;
      current += c;
    } else if (IsDigit(c)) {
      current += c;
    } else if (c == u'e' || c == u'E') {
      if (hasExponent) finish();
      hasExponent = true;
      current += c;
    }
  }
  finish();
  const Integer n = PathCommandArity(ALetter);
  const Integer count = static_cast<Integer>(tokens.size()) - 1;
  if (ALetter == u'Z' || ALetter == u'z') {
    tokens.resize(1);
  } else if (n > 0 && count > n && count % n != 1) {
    // Coordinate pairs that follow a move are implied lines in SVG, so the repeats of M and m
    // become L and l; other commands repeat themselves.
    const Char repeated = ALetter == u'M' ? u'L' : ALetter == u'm' ? u'l' : ALetter;
    const Integer groups = (count + n - 1) / n;
    // Letters are inserted from the back so that the positions still to be filled do not shift.
    // For "M 1 2 3 4 5 6" there are 3 groups: an L goes in at index 5, then at 3, giving M 1 2 L 3
    // 4 L 5 6.
    for (Integer g = groups - 1; g >= 1; --g) tokens.insert(tokens.begin() + 1 + g * n, String(1, repeated));
  }
  return tokens;
}

std::vector<String> TokenizePathData(StringView AData) {
  std::vector<String> tokens;
  std::size_t i = 0;
  while (i < AData.size() && !IsPathCommand(AData[i])) ++i;
  while (i < AData.size()) {
    std::size_t next = i + 1;
    while (next < AData.size() && !IsPathCommand(AData[next])) ++next;
    const String text = Trim(AData.substr(i + 1, next - i - 1));
    const std::vector<String> part = TokenizePathCommand(AData[i], text);
    tokens.insert(tokens.end(), part.begin(), part.end());
    i = next;
  }
  return tokens;
}

void BuildPath(const std::vector<String>& ATokens, TNeoGraphicsSVGElementPathList& APaths) {
  TPointF cur, ctrl;
  Char previous = 0;
  std::size_t i = 0;
  // The numbers after a command up to the next command; missing ones are 0.
  auto numbers = [&](Integer ACount) {
    std::vector<Double> values(static_cast<std::size_t>(ACount), 0.0);
    for (Integer k = 0; k < ACount && i < ATokens.size(); ++k) {
      const String& t = ATokens[i];
      // The command token is left unread for the main loop, so a command short of numbers does not
      // swallow the next one.
      if (t.size() == 1 && IsPathCommand(t[0])) break;
      values[static_cast<std::size_t>(k)] = ToNumber(t);
      ++i;
    }
    return values;
  };
  while (i < ATokens.size()) {
    const String& token = ATokens[i++];
    if (token.size() != 1 || !IsPathCommand(token[0])) continue;   // a stray number
    const Char cmd = token[0];
    // Lower-case letters follow the upper-case ones in the character set, so this comparison tells
    // relative commands from absolute ones.
    const bool relative = cmd >= u'a';
    const Double ox = relative ? cur.X : 0, oy = relative ? cur.Y : 0;
    const std::vector<Double> v = numbers(PathCommandArity(cmd));
    // Reads v[k] and v[k + 1], so it must not be used for H and V, which have a single value. The
    // offset is the current point at the start of the command, shared by the control points and
    // the end point of a curve.
    auto at = [&](std::size_t k) { return ToPoint(v[k] + ox, v[k + 1] + oy); };
    // This is null until the first move has added a path. Drawing commands before that add no
    // outline but still advance the current point.
    TNeoGraphicsPath* path = APaths.Last();
    switch (cmd) {
      case u'M': case u'm':
        cur = at(0);
        path = APaths.Add(new TNeoGraphicsPath());
        path->MoveTo(cur);
        break;
      case u'L': case u'l': case u'H': case u'h': case u'V': case u'v': {
        // H and V start from the current point and replace one coordinate, which keeps the other
        // unchanged.
        TPointF p = cmd == u'L' || cmd == u'l' ? at(0) : cur;
        if (cmd == u'H' || cmd == u'h') p.X = Finite(v[0] + ox);
        if (cmd == u'V' || cmd == u'v') p.Y = Finite(v[0] + oy);
        if (path) path->LineTo(p);
        cur = p;
        break;
      }
      case u'C': case u'c': case u'S': case u's': {
        const bool full = cmd == u'C' || cmd == u'c';
        // The stored control point counts only straight after another cubic command; otherwise the
        // first control point is the current point. With the last control point at (10, 0) and the
        // current point at (20, 10), the reflection is (30, 20).
        const bool smooth = previous && StringView(u"CcSs").find(previous) != StringView::npos;
        const TPointF c1 = full ? at(0) : smooth ? Reflect(ctrl, cur) : cur;
        const TPointF c2 = at(full ? 2 : 0), p = at(full ? 4 : 2);
        if (path) path->CurveTo(c1, c2, p);
        ctrl = c2;
        cur = p;
        break;
      }
      case u'Q': case u'q': case u'T': case u't': {
        const bool full = cmd == u'Q' || cmd == u'q';
        const bool smooth = previous && StringView(u"QqTt").find(previous) != StringView::npos;
        const TPointF q = full ? at(0) : smooth ? Reflect(ctrl, cur) : cur;
        const TPointF p = at(full ? 2 : 0);
        // The quadratic curve as the cubic with the same shape.
        const TPointF c1 = ToPoint(cur.X + 2.0 / 3 * (q.X - cur.X), cur.Y + 2.0 / 3 * (q.Y - cur.Y));
        // Both cubic control points lie two thirds of the way from an end point to q. From (0, 0)
        // through (3, 3) to (6, 0) they are (2, 2) and (4, 2).
        const TPointF c2 = ToPoint(p.X + 2.0 / 3 * (q.X - p.X), p.Y + 2.0 / 3 * (q.Y - p.Y));
        if (path) path->CurveTo(c1, c2, p);
        // The quadratic control point is kept, not the cubic ones, so that a chain of T commands
        // goes on reflecting the right point.
        ctrl = q;
        cur = p;
        break;
      }
      case u'A': case u'a': {
        // Only the end point is shifted for a relative arc; radii, rotation and flags are taken as
        // given. The values are rx, ry, rotation, large flag, sweep flag, x and y.
        const TPointF p = at(5);
        if (path)
          AddArcToPath(*path, Flag(v[3]), Flag(v[4]), v[2], std::fabs(v[0]),
                       std::fabs(v[1]), cur.X, cur.Y, p.X, p.Y);
        cur = p;
        break;
      }
      default:   // Z z
        if (path) {
          path->ClosePath();
          cur = path->LastPoint();
        }
        break;
    }
    // Recorded for every command, so a line, move, arc or close between two curves ends the run of
    // smooth control points.
    previous = cmd;
  }
}

void AddArcToPath(TNeoGraphicsPath& APath, Integer ALarge, Integer ASweep, Double ARotation, Double ARx, Double ARy,
                  Double AX1, Double AY1, Double AX2, Double AY2) {
  using std::numbers::pi;
  // This test and the next keep the divisions below from meeting coinciding end points or a zero
  // radius. Coinciding ends draw nothing, and a zero radius gives a straight line.
  if (AX1 == AX2 && AY1 == AY2) return;
  if (ARx == 0 || ARy == 0) {
    APath.AddLine(ToPoint(AX1, AY1), ToPoint(AX2, AY2));
    return;
  }
  const Double phi = ARotation * pi / 180, cosPhi = std::cos(phi), sinPhi = std::sin(phi);
  const Double dx = (AX1 - AX2) / 2, dy = (AY1 - AY2) / 2;
  // Half the chord, turned into the ellipse's own axes; the centre is first found in this frame
  // and then rotated back.
  const Double x1 = cosPhi * dx + sinPhi * dy, y1 = -sinPhi * dx + cosPhi * dy;
  Double rx = ARx, ry = ARy;
  // Negative when the radii are too small to span the end points. Radii of 1 from (0, 0) to (4, 0)
  // give x1 = -2 and lambda = 1 - 4 = -3; the scale is then sqrt(1 + 3) = 2, and the centre falls
  // on the midpoint (2, 0).
  const Double lambda = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
  Double coefficient = 0;
  if (lambda >= 0) {
    // Two ellipses fit the end points, and the flags choose between their centres. For radii 5
    // from (0, 0) to (6, 0) the small arc has its centre at (3, -4) with sweep 0 and at (3, 4)
    // with sweep 1.
    const Double sign = ALarge == ASweep && (ALarge == 1 || ALarge == 0) ? -1 : 1;
    coefficient = sign * std::sqrt(lambda / (rx * rx * y1 * y1 + ry * ry * x1 * x1));
  } else {
    const Double scale = std::sqrt(1 - lambda / (rx * rx * ry * ry));
    rx *= scale;
    ry *= scale;
  }
  const Double cxp = coefficient * rx * y1 / ry, cyp = -coefficient * ry * x1 / rx;
  const Double cx = cosPhi * cxp - sinPhi * cyp + (AX1 + AX2) / 2;
  const Double cy = sinPhi * cxp + cosPhi * cyp + (AY1 + AY2) / 2;
  const Double ux = (x1 - cxp) / rx, uy = (y1 - cyp) / ry;
  const Double vx = (-x1 - cxp) / rx, vy = (-y1 - cyp) / ry;
  const Double theta1 = std::atan2(uy, ux);
  // Adding two full turns keeps the argument of fmod positive, so delta starts in 0 to 2 pi. From
  // 170 to -170 degrees it is 20 degrees; sweep 0 turns that into -340.
  Double delta = std::fmod(std::atan2(vy, vx) - theta1 + 4 * pi, 2 * pi);
  if (ASweep == 0 && delta > 0) delta -= 2 * pi;
  else if (ASweep == 1 && delta < 0) delta += 2 * pi;
  if (!std::isfinite(delta) || !std::isfinite(cx) || !std::isfinite(cy)) return;   // degenerate: dropped
  // One cubic covers at most a quarter turn to stay close to the ellipse: a sweep of 200 degrees
  // becomes 3 pieces.
  const Integer n = static_cast<Integer>(std::ceil(std::fabs(delta) / (pi / 2)));
  if (n <= 0) return;
  const Double step = delta / n;
  // Length of the control handles relative to the tangent; about 0.5523 for a quarter turn. It
  // turns negative with a negative step, which points the handles along the direction of travel.
  const Double k = 8.0 / 3 * std::sin(step / 4) * std::sin(step / 4) / std::sin(step / 2);
  auto point = [&](Double t) {
    return TPointF{static_cast<Single>(cx + rx * std::cos(t) * cosPhi - ry * std::sin(t) * sinPhi),
                   static_cast<Single>(cy + rx * std::cos(t) * sinPhi + ry * std::sin(t) * cosPhi)};
  };
  // The derivative of point() by the angle; it has to change together with point(), or the joints
  // between pieces get kinks.
  auto tangent = [&](Double t) {
    return std::pair<Double, Double>(-rx * std::sin(t) * cosPhi - ry * std::cos(t) * sinPhi,
                                     -rx * std::sin(t) * sinPhi + ry * std::cos(t) * cosPhi);
  };
  for (Integer s = 0; s < n; ++s) {
    const Double a = theta1 + s * step, b = a + step;
    const TPointF start = point(a), end = point(b);
    const auto ta = tangent(a), tb = tangent(b);
    const TPointF c1{static_cast<Single>(start.X + k * ta.first), static_cast<Single>(start.Y + k * ta.second)};
    const TPointF c2{static_cast<Single>(end.X - k * tb.first), static_cast<Single>(end.Y - k * tb.second)};
    if (!IsFinitePoint(start) || !IsFinitePoint(end) || !IsFinitePoint(c1) || !IsFinitePoint(c2)) continue;
    // An empty path needs a starting point. Otherwise the line ties the arc to what is already
    // there, also closing the gap left by a piece that was dropped.
    if (APath.GetCount() == 0) APath.MoveTo(start);
    else APath.LineTo(start);
    APath.CurveTo(c1, c2, end);
  }
}

}  // namespace NeoSVG
