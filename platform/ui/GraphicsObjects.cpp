// Colours, fonts, pens and brushes.
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/rtl/Math.h"
#include "platform/ui/Graphics.h"
#include "platform/win/WinGdi.h"
#include "platform/win/WinUser.h"

// ---------------------------------------------------------------------------------------------
// Colours
// ---------------------------------------------------------------------------------------------

COLORREF ColorToRGB(TColor Color) {
  // A negative value has its top bit set and names a system colour by its low byte. 0xFF00000F,
  // for example, asks GetSysColor for index 15, so the result follows the user's current scheme.
  if (Color < 0) return GetSysColor(Color & 0xFF);
  return static_cast<COLORREF>(Color);
}

namespace {

// Name views a string literal, which lives as long as the program, so the map in ColorToIdent can
// hold the views without copying the text.
struct TColorName {
  TColor Color;
  StringView Name;
};

// Names in the order identifiers are looked up; clLtGray and clDkGray follow their twins.
constexpr TColorName ColorNames[] = {
    {clBlack, u"clBlack"},
    {clMaroon, u"clMaroon"},
    {clGreen, u"clGreen"},
    {clOlive, u"clOlive"},
    {clNavy, u"clNavy"},
    {clPurple, u"clPurple"},
    {clTeal, u"clTeal"},
    {clGray, u"clGray"},
    {clSilver, u"clSilver"},
    {clRed, u"clRed"},
    {clLime, u"clLime"},
    {clYellow, u"clYellow"},
    {clBlue, u"clBlue"},
    {clFuchsia, u"clFuchsia"},
    {clAqua, u"clAqua"},
    {clWhite, u"clWhite"},
    {clMoneyGreen, u"clMoneyGreen"},
    {clSkyBlue, u"clSkyBlue"},
    {clCream, u"clCream"},
    {clMedGray, u"clMedGray"},
    {clActiveBorder, u"clActiveBorder"},
    {clActiveCaption, u"clActiveCaption"},
    {clAppWorkSpace, u"clAppWorkSpace"},
    {clBackground, u"clBackground"},
    {clBtnFace, u"clBtnFace"},
    {clBtnHighlight, u"clBtnHighlight"},
    {clBtnShadow, u"clBtnShadow"},
    {clBtnText, u"clBtnText"},
    {clCaptionText, u"clCaptionText"},
    {clDefault, u"clDefault"},
    {clGradientActiveCaption, u"clGradientActiveCaption"},
    {clGradientInactiveCaption, u"clGradientInactiveCaption"},
    {clGrayText, u"clGrayText"},
    {clHighlight, u"clHighlight"},
    {clHighlightText, u"clHighlightText"},
    {clHotLight, u"clHotLight"},
    {clInactiveBorder, u"clInactiveBorder"},
    {clInactiveCaption, u"clInactiveCaption"},
    {clInactiveCaptionText, u"clInactiveCaptionText"},
    {clInfoBk, u"clInfoBk"},
    {clInfoText, u"clInfoText"},
    {clMenu, u"clMenu"},
    {clMenuBar, u"clMenuBar"},
    {clMenuHighlight, u"clMenuHighlight"},
    {clMenuText, u"clMenuText"},
    {clNone, u"clNone"},
    {clScrollBar, u"clScrollBar"},
    {cl3DDkShadow, u"cl3DDkShadow"},
    {cl3DLight, u"cl3DLight"},
    {clWindow, u"clWindow"},
    {clWindowFrame, u"clWindowFrame"},
    {clWindowText, u"clWindowText"},
    {clLtGray, u"clLtGray"},
    {clDkGray, u"clDkGray"},
};

}  // namespace

// Exact lookup by value; Ident keeps its old content when the colour has no name.
bool ColorToIdent(Integer Color, String& Ident) {
  // The table's first name of each colour, by colour: streams look up the colours of every cell.
  static const std::unordered_map<Integer, StringView> names = [] {
    std::unordered_map<Integer, StringView> byColor;
    // emplace leaves an entry that is already there, so of two names with the same value the
    // earlier one in the table wins. Moving table rows can change the name that gets written.
    for (const auto& c : ColorNames) byColor.emplace(c.Color, c.Name);
    return byColor;
  }();
  const auto it = names.find(Color);
  if (it == names.end()) return false;
  Ident = it->second;
  return true;
}

// Color is written only on a match. The second pass over the table, ignoring case, runs only when
// the exact pass finds nothing.
bool IdentToColor(const String& Ident, Integer& Color) {
  // Identifiers are written as the table spells them: an exact match first, then any case.
  const auto found = [&](auto Same) {
    const auto it = std::find_if(std::begin(ColorNames), std::end(ColorNames), [&](const TColorName& c) { return Same(c.Name); });
    if (it == std::end(ColorNames)) return false;
    Color = it->Color;
    return true;
  };
  return found([&](StringView Name) { return Name == Ident; }) ||
         found([&](StringView Name) { return SameText(Ident, Name); });
}

// A colour without a name becomes a dollar sign and eight hex digits, 0x00123456 giving $00123456.
// The unsigned cast writes a negative colour as its bit pattern.
String ColorToString(TColor Color) {
  String name;
  if (ColorToIdent(Color, name)) return name;
  return u"$" + IntToHex(static_cast<Cardinal>(Color), 8);
}

// Names are tried first and anything else goes to StrToInt. The local is read only after
// IdentToColor has set it.
TColor StringToColor(const String& S) {
  Integer color;
  if (IdentToColor(S, color)) return color;
  return StrToInt(S);
}

// ---------------------------------------------------------------------------------------------
// TGraphicsObject
// ---------------------------------------------------------------------------------------------

TGraphicsObject::~TGraphicsObject() { FreeHandle(); }

void TGraphicsObject::FreeHandle() {
  // A DC that has the object selected keeps it alive until it selects another one.
  if (FHandle) DeleteObject(FHandle);
  // A null handle makes the next GetHandleObject build a new object, and keeps a second
  // FreeHandle, such as the destructor's, from deleting twice.
  FHandle = nullptr;
}

// The handle goes before the listeners are told, so one that asks for it during OnChange gets an
// object built from the new fields.
void TGraphicsObject::Changed() {
  FreeHandle();
  if (OnChange) OnChange(this);
}

// The GDI object is made on first use. If creation gives null, the next call tries again.
HGDIOBJ TGraphicsObject::GetHandleObject() {
  if (!FHandle) FHandle = CreateHandleObject();
  return FHandle;
}

// Takes ownership: FreeHandle deletes Value later. Without the early return, passing the handle
// already held would delete it and then keep it.
void TGraphicsObject::SetHandleObject(HGDIOBJ Value) {
  if (Value == FHandle) return;
  FreeHandle();
  FHandle = Value;
}

// ---------------------------------------------------------------------------------------------
// TFont
// ---------------------------------------------------------------------------------------------

TFont::TFont() = default;


// Heights are negative for character height, so the sign flips: -16 pixels at 96 per inch is 16 *
// 72 / 96 = 12 points.
Integer TFont::GetSize() const { return -MulDiv(FHeight, 72, FPixelsPerInch); }

// The reverse of GetSize, rounded to whole pixels: 10 points at 96 per inch is 13.33, stored as
// -13, which GetSize reads back as 10.
void TFont::SetSize(Integer Value) { SetHeight(-MulDiv(Value, FPixelsPerInch, 72)); }

// An equal value returns early, so listeners hear only of real changes. Any other value goes
// through Changed, which drops the handle; the colour takes this way too, though GetLogFont has no
// use for it.
#define ZELK_FONT_SETTER(Setter, Field, Type) \
  void TFont::Setter(Type Value) {            \
    if (Field == Value) return;               \
    Field = Value;                            \
    Changed();                                \
  }
ZELK_FONT_SETTER(SetName, FName, const TFontName&)
ZELK_FONT_SETTER(SetHeight, FHeight, Integer)
ZELK_FONT_SETTER(SetStyle, FStyle, TFontStyles)
ZELK_FONT_SETTER(SetColor, FColor, TColor)
ZELK_FONT_SETTER(SetCharset, FCharset, TFontCharset)
ZELK_FONT_SETTER(SetOrientation, FOrientation, Integer)
ZELK_FONT_SETTER(SetPitch, FPitch, TFontPitch)
ZELK_FONT_SETTER(SetQuality, FQuality, TFontQuality)
#undef ZELK_FONT_SETTER

void TFont::SetPixelsPerInch(Integer Value) {
  // GetSize divides by this value, so zero and negatives are ignored. FHeight stays as it is, and
  // with it the GDI font; only the point size reads differently: -16 is 12 points at 96 but 6 at
  // 192.
  if (Value > 0) FPixelsPerInch = Value;
}

void TFont::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TFont*>(Source);
  if (!src) {
    inherited::Assign(Source);
    return;
  }
  // The fields are copied directly, not through the setters, so that listeners get a single change
  // with the whole font in place. FPixelsPerInch is not copied: -16 from a font at 96 becomes -24
  // in one at 144.
  FName = src->FName;
  FStyle = src->FStyle;
  FColor = src->FColor;
  FCharset = src->FCharset;
  FOrientation = src->FOrientation;
  FPitch = src->FPitch;
  FQuality = src->FQuality;
  // The point size carries over between resolutions; the pixel height is this font's own.
  FHeight = FPixelsPerInch == src->FPixelsPerInch ? src->FHeight : -MulDiv(src->GetSize(), FPixelsPerInch, 72);
  Changed();
}

void TFont::GetLogFont(LOGFONTW& Log) const {
  // Starts from all zeros, so the fields not set below, lfWidth among them, leave the choice to
  // GDI.
  Log = LOGFONTW();
  Log.lfHeight = FHeight;
  // GDI counts both angles in tenths of a degree and, in its compatible graphics mode, expects
  // them to be equal.
  Log.lfEscapement = FOrientation;
  Log.lfOrientation = FOrientation;
  Log.lfWeight = FStyle.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
  Log.lfItalic = FStyle.Contains(fsItalic);
  Log.lfUnderline = FStyle.Contains(fsUnderline);
  Log.lfStrikeOut = FStyle.Contains(fsStrikeOut);
  Log.lfCharSet = FCharset;
  // Indexed by the enum value, so the entries must stay in the order of TFontQuality.
  static constexpr BYTE qualities[] = {DEFAULT_QUALITY, DRAFT_QUALITY, PROOF_QUALITY, NONANTIALIASED_QUALITY,
                                       ANTIALIASED_QUALITY, CLEARTYPE_QUALITY, 6 /* CLEARTYPE_NATURAL_QUALITY */};
  Log.lfQuality = qualities[FQuality];
  Log.lfPitchAndFamily = FPitch == fpFixed ? FIXED_PITCH : FPitch == fpVariable ? VARIABLE_PITCH : DEFAULT_PITCH;
  // Leaves room for the terminator: with LF_FACESIZE at 32, a longer name is cut to 31 characters.
  const std::size_t n = std::min<std::size_t>(FName.size(), LF_FACESIZE - 1);
  std::copy_n(FName.data(), n, Log.lfFaceName);
  Log.lfFaceName[n] = 0;
}

HGDIOBJ TFont::CreateHandleObject() {
  LOGFONTW log;
  GetLogFont(log);
  return CreateFontIndirect(&log);
}

void TFont::SetHandle(HFONT Value) {
  LOGFONTW log;
  if (!Value || GetObject(Value, sizeof log, &log) != static_cast<int>(sizeof log)) {
    // Null, or a handle that does not read as a LOGFONTW, leaves the fields alone. Changed frees
    // whatever handle is held, so it must run before Value is stored; afterwards it would delete
    // Value.
    Changed();
    SetHandleObject(Value);
    return;
  }
  // The search is bounded by the array, so a name that fills it without a terminator still ends
  // there.
  FName = String(log.lfFaceName, std::find(log.lfFaceName, log.lfFaceName + LF_FACESIZE, Char(0)));
  FHeight = log.lfHeight;
  FOrientation = log.lfOrientation;
  FStyle.Clear();
  // Weights are reduced to two steps: 700 and above count as bold, while 600 becomes a normal font
  // once the handle is rebuilt from the fields.
  if (log.lfWeight >= FW_BOLD) FStyle.Include(fsBold);
  if (log.lfItalic) FStyle.Include(fsItalic);
  if (log.lfUnderline) FStyle.Include(fsUnderline);
  if (log.lfStrikeOut) FStyle.Include(fsStrikeOut);
  FCharset = log.lfCharSet;
  // The low two bits hold the pitch; the font family in the upper bits is not kept.
  const BYTE pitch = log.lfPitchAndFamily & 3;
  FPitch = pitch == FIXED_PITCH ? fpFixed : pitch == VARIABLE_PITCH ? fpVariable : fpDefault;
  // The cast relies on the table in GetLogFont running from 0 to 6 in enum order. Higher numbers
  // fall back to the default.
  FQuality = log.lfQuality <= 6 ? static_cast<TFontQuality>(log.lfQuality) : fqDefault;
  // Listeners let go of the old object first; then the new one is kept.
  Changed();
  SetHandleObject(Value);
}

// ---------------------------------------------------------------------------------------------
// TPen
// ---------------------------------------------------------------------------------------------

int PenModeToRop2(TPenMode Mode) {
  // The R2_ constants are numbered differently from TPenMode, hence a table. It is indexed by the
  // mode, so its order must follow the enum.
  static constexpr int rops[] = {R2_BLACK, R2_WHITE, R2_NOP, R2_NOT, R2_COPYPEN, R2_NOTCOPYPEN,
                                 R2_MERGEPENNOT, R2_MASKPENNOT, R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN,
                                 R2_NOTMERGEPEN, R2_MASKPEN, R2_NOTMASKPEN, R2_XORPEN, R2_NOTXORPEN};
  return rops[Mode];
}

void TPen::SetColor(TColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  Changed();
}

void TPen::SetWidth(Integer Value) {
  // Negative widths are ignored, but zero is valid: GDI draws such a pen one pixel wide whatever
  // the transform.
  if (Value < 0 || FWidth == Value) return;
  FWidth = Value;
  Changed();
}

void TPen::SetStyle(TPenStyle Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  Changed();
}

// The mode is no part of the GDI pen, as CreateHandleObject shows; Changed is what lets listeners
// apply it to their drawing.
void TPen::SetMode(TPenMode Value) {
  if (FMode == Value) return;
  FMode = Value;
  Changed();
}

void TPen::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TPen*>(Source);
  if (!src) {
    inherited::Assign(Source);
    return;
  }
  FColor = src->FColor;
  FWidth = src->FWidth;
  FStyle = src->FStyle;
  FMode = src->FMode;
  Changed();
}

HGDIOBJ TPen::CreateHandleObject() {
  const COLORREF color = ColorToRGB(FColor);
  // GDI offers PS_ALTERNATE only for cosmetic pens made by ExtCreatePen, and those must have width
  // 1, so FWidth does not count here.
  if (FStyle == psAlternate) {
    LOGBRUSH lb;
    lb.lbStyle = BS_SOLID;
    lb.lbColor = color;
    return ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &lb, 0, nullptr);
  }
  // A user style without dashes of its own draws solid.
  const int style = FStyle == psUserStyle ? PS_SOLID : static_cast<int>(FStyle);
  // The cast above relies on TPenStyle following the PS_ numbers. GDI draws dashes and dots only
  // up to a width of 1; wider pens of these styles come out solid.
  return CreatePen(style, FWidth, color);
}

void TPen::SetHandle(HPEN Value) {
  LOGPEN log;
  // The fields follow the handle only if it reads as a LOGPEN; otherwise they keep their values,
  // and the handle is taken over all the same.
  if (Value && GetObject(Value, sizeof log, &log) == static_cast<int>(sizeof log)) {
    const UINT style = log.lopnStyle & PS_STYLE_MASK;
    FStyle = style <= PS_ALTERNATE ? static_cast<TPenStyle>(style) : psSolid;
    FWidth = log.lopnWidth.x;
    FColor = static_cast<TColor>(log.lopnColor);
  }
  // As in TFont::SetHandle, Changed first frees the old pen and only then is Value stored.
  Changed();
  SetHandleObject(Value);
}

// ---------------------------------------------------------------------------------------------
// TBrush
// ---------------------------------------------------------------------------------------------

TBrush::~TBrush() = default;

void TBrush::SetColor(TColor Value) {
  // A clear brush goes on even when the colour is the same, because giving it a colour also makes
  // it solid.
  if (FColor == Value && FStyle != bsClear) return;
  FColor = Value;
  if (FStyle == bsClear) FStyle = bsSolid;
  Changed();
}

void TBrush::SetStyle(TBrushStyle Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  // CreateHandleObject prefers the bitmap to the style, so a bitmap left here would keep a clear
  // brush painting its pattern.
  if (Value == bsClear) FBitmap.reset();
  Changed();
}

// The brush fills a TBitmap of its own through Assign and never holds on to Value. Null or an
// empty bitmap removes the pattern and brings colour and style back into effect.
void TBrush::SetBitmap(TBitmap* Value) {
  if (Value && !Value->GetEmpty()) {
    if (!FBitmap) FBitmap = std::make_unique<TBitmap>();
    FBitmap->Assign(Value);
  } else {
    FBitmap.reset();
  }
  Changed();
}

void TBrush::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TBrush*>(Source);
  if (!src) {
    inherited::Assign(Source);
    return;
  }
  FColor = src->FColor;
  FStyle = src->FStyle;
  if (src->FBitmap) {
    if (!FBitmap) FBitmap = std::make_unique<TBitmap>();
    FBitmap->Assign(src->FBitmap.get());
  } else {
    FBitmap.reset();
  }
  Changed();
}

HGDIOBJ TBrush::CreateHandleObject() {
  // A bitmap wins over both style and colour.
  if (FBitmap) return CreatePatternBrush(FBitmap->GetHandle());
  LOGBRUSH lb;
  lb.lbColor = ColorToRGB(FColor);
  switch (FStyle) {
    case bsSolid: lb.lbStyle = BS_SOLID; break;
    case bsClear: lb.lbStyle = BS_NULL; break;
    default:
      lb.lbStyle = BS_HATCHED;
      // The hatch styles follow the HS_ numbers from bsHorizontal on: bsVertical is one further
      // and gives 1, HS_VERTICAL. SetHandle adds bsHorizontal back.
      lb.lbHatch = static_cast<std::uintptr_t>(FStyle - bsHorizontal);   // HS_HORIZONTAL ...
      break;
  }
  return CreateBrushIndirect(&lb);
}

void TBrush::SetHandle(HBRUSH Value) {
  LOGBRUSH log;
  // The old pattern goes whatever the new handle is, or the next rebuild would bring it back. A
  // handle that is neither null-style nor a known hatch is recorded as solid.
  FBitmap.reset();
  if (Value && GetObject(Value, sizeof log, &log) == static_cast<int>(sizeof log)) {
    FColor = static_cast<TColor>(log.lbColor);
    if (log.lbStyle == BS_NULL) FStyle = bsClear;
    else if (log.lbStyle == BS_HATCHED && log.lbHatch <= HS_DIAGCROSS)
      FStyle = static_cast<TBrushStyle>(bsHorizontal + log.lbHatch);
    else FStyle = bsSolid;
  }
  Changed();
  SetHandleObject(Value);
}
