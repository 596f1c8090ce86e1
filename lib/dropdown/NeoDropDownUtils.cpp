/*
 * Measures, paints and parses for the drop-down controls without keeping state between calls.
 * Scaling is found by measuring a digit on a temporary screen canvas at two resolutions. The
 * gradient and rectangle painters work on the caller's canvas and leave its pen and brush changed,
 * so callers must set their own before drawing on. The number functions sort a text into kinds,
 * remove separators and read hex as 32-bit values, which the edit's text model relies on when it
 * switches types. The last part opens protected painting methods of window controls to other code.
 */
#include "lib/dropdown/NeoDropDownUtils.h"

#include <algorithm>
#include <cstdint>

#include "lib/render/NeoHTMLEngine.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Modules.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysInfo.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ImgList.h"

namespace {

// A colour argument equal to this counts as absent. DrawGradientRect then uses a plain fill
// instead of a gradient, or leaves out the fill or the frame.
constexpr TColor kNotSet = static_cast<TColor>(0x1FFFFFFF);

// A canvas over the screen's device context for the scope of the object.
class TScreenCanvas {
public:
  TScreenCanvas() : FDC(GetDC(nullptr)) { FCanvas.SetHandle(FDC); }
  ~TScreenCanvas() {
    // The canvas has to let go of the handle before it is released, or it would still refer to a
    // dead device context when it is destroyed afterwards.
    FCanvas.SetHandle(nullptr);
    ReleaseDC(nullptr, FDC);
  }
  // A copy would release the same device context twice.
  TScreenCanvas(const TScreenCanvas&) = delete;
  TScreenCanvas& operator=(const TScreenCanvas&) = delete;
  TCanvas& Canvas() { return FCanvas; }
  HDC DC() const { return FDC; }

private:
  HDC FDC;
  TCanvas FCanvas;
};

// Clamps before narrowing, because a cast to Byte alone would wrap 256 round to 0.
Byte Channel(Double V) { return static_cast<Byte>(std::clamp<Int64>(Round(V), 0, 255)); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Scale and version

Integer TextHeightAtDpi(Integer PixelsPerInch, Integer PointSize) {
  TScreenCanvas screen;
  TFont* font = screen.Canvas().GetFont();
  // The resolution must be set before the size, since the font converts points to pixels with it:
  // 9 points are 12 pixels at 96 and 18 at 144.
  font->SetPixelsPerInch(PixelsPerInch);
  font->SetSize(PointSize);
  return screen.Canvas().TextHeight(u"0");
}

Single DropDownDPIScale(TControl* Control) {
  TCustomForm* form = Control ? GetParentForm(Control) : nullptr;
  Integer ppi = 0;
  if (form && form->InheritsFrom(TForm::StaticClass()) && form->GetScaled())
    if (TMonitor* monitor = form->GetMonitor()) ppi = monitor->GetPixelsPerInch();
  if (ppi == 0) {
    TScreenCanvas screen;
    ppi = GetDeviceCaps(screen.DC(), LOGPIXELSX);
  }
  if (ppi == 96) return 1.0F;
  Integer base = TextHeightAtDpi(96, 9);
  // The factor is a ratio of measured text heights, not ppi / 96, so it follows the rounding of
  // the font and need not be exactly 1.5 at 144. A failed measurement falls back to 1.
  return base > 0 ? static_cast<Single>(TextHeightAtDpi(ppi, 9)) / static_cast<Single>(base) : 1.0F;
}

void GetWindowsVersion(Integer& Major, Integer& Minor) {
  Major = 0;
  Minor = 0;
  // Asks ntdll because GetVersionEx may report an older system, depending on the manifest. The
  // module is loaded in every process, so a handle without a reference is enough. On failure both
  // numbers stay 0 and the two tests below return false.
  HMODULE ntdll = GetModuleHandleW(u"ntdll.dll");
  if (!ntdll) return;
  using TRtlGetVersion = NTSTATUS (*)(OSVERSIONINFOW*);
  auto proc = reinterpret_cast<TRtlGetVersion>(GetProcAddress(ntdll, "RtlGetVersion"));
  if (!proc) return;
  OSVERSIONINFOEXW info{};
  info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXW);
  if (proc(reinterpret_cast<OSVERSIONINFOW*>(&info)) != STATUS_SUCCESS) return;
  Major = static_cast<Integer>(info.dwMajorVersion);
  Minor = static_cast<Integer>(info.dwMinorVersion);
}

// Windows 11 reports major version 10 as well, so it also passes this test.
bool IsWindows10() {
  Integer major, minor;
  GetWindowsVersion(major, minor);
  return major == 10;
}

// Covers Windows Vista up to 8.1, which are versions 6.0 to 6.3.
bool IsWindows6x() {
  Integer major, minor;
  GetWindowsVersion(major, minor);
  return major == 6;
}

// ---------------------------------------------------------------------------------------------
// Colours and gradients

void PaintDropDownGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, bool Horizontal, TRect R,
                           Integer Steps) {
  if (!Canvas) return;
  // At least one step is needed, as both the band width and the colour mix divide by it.
  Steps = std::max(1, Steps);
  COLORREF from = static_cast<COLORREF>(ColorToRGB(FromColor)), to = static_cast<COLORREF>(ColorToRGB(ToColor));
  Double d = static_cast<Double>(Horizontal ? R.right - 1 - R.left : R.bottom - 1 - R.top) / Steps;
  auto mix = [Steps](Integer A, Integer B, Integer I) { return A + static_cast<Integer>(Round(static_cast<Double>(I) * (B - A) / Steps)); };
  // Bands are one pixel wider than their spacing, so rounding leaves no gaps. An extent of 161
  // pixels in 80 steps gives a spacing of 2, and the last band runs from 158 to 161.
  Integer size = static_cast<Integer>(Round(d));
  for (Integer i = 0; i < Steps; ++i) {
    TColor c = static_cast<TColor>(RGB(mix(GetRValue(from), GetRValue(to), i), mix(GetGValue(from), GetGValue(to), i),
                                       mix(GetBValue(from), GetBValue(to), i)));
    // Rectangle outlines with the pen, so the pen needs the band's colour too.
    Canvas->GetPen()->SetColor(c);
    Canvas->GetBrush()->SetColor(c);
    auto m = static_cast<Integer>(Round(i * d));
    if (Horizontal) Canvas->Rectangle(R.left + m, R.top, R.left + m + size + 1, R.bottom);
    else Canvas->Rectangle(R.left, R.top + m, R.right, R.top + m + size + 1);
  }
}

// Percent is the share of ColorA: 25 percent of a channel at 200 over one at 100 gives 125. At
// either end the colour is returned unconverted, so a system colour stays one.
TColor BlendColor(TColor ColorA, TColor ColorB, Integer Percent) {
  if (Percent >= 100) return ColorA;
  if (Percent <= 0) return ColorB;
  Double x = Percent / 100.0;
  auto a = static_cast<COLORREF>(ColorToRGB(ColorA)), b = static_cast<COLORREF>(ColorToRGB(ColorB));
  auto mix = [x](Byte A, Byte B) { return Channel(x * A + (1 - x) * B); };
  return static_cast<TColor>(RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b))));
}

TColor ShadeColorChannels(TColor Color, Integer DeltaR, Integer DeltaG, Integer DeltaB) {
  auto c = static_cast<COLORREF>(ColorToRGB(Color));
  // Deltas are percentages that can only darken: 200 with -25 becomes 150, and a positive delta
  // leaves it at 200. A channel at 0 has nothing to scale and takes a positive delta as its value.
  // Deltas must lie between -100 and 255 for the result to fit a byte.
  auto shade = [](Byte Value, Integer Delta) -> Byte {
    if (Value == 0) return static_cast<Byte>(std::max(Delta, 0));
    return static_cast<Byte>(Round(static_cast<Double>(Value) * std::min(100 + Delta, 100) / 100));
  };
  return static_cast<TColor>(RGB(shade(GetRValue(c), DeltaR), shade(GetGValue(c), DeltaG), shade(GetBValue(c), DeltaB)));
}

void DrawGradientRect(TCanvas* Canvas, TRect R, TColor Color, bool Vertical, Integer BorderWidth, TColor BorderColor,
                      TColor ColorTo) {
  if (!Canvas) return;
  if (ColorTo != kNotSet) {
    PaintDropDownGradient(Canvas, Color, ColorTo, !Vertical, R, 80);
  } else if (Color != kNotSet) {
    Canvas->GetBrush()->SetStyle(bsSolid);
    Canvas->GetBrush()->SetColor(Color);
    Canvas->FillRect(R);
  }
  if (BorderColor != kNotSet && BorderWidth > 0) {
    // A clear brush keeps the frame from painting over the fill just drawn.
    Canvas->GetBrush()->SetStyle(bsClear);
    Canvas->GetPen()->SetWidth(BorderWidth);
    Canvas->GetPen()->SetColor(BorderColor);
    Canvas->Rectangle(R);
  }
}

// ---------------------------------------------------------------------------------------------
// Text

void DrawImageText(TCanvas* Canvas, TRect R, const String& Text, Integer ImageIndex, TCustomImageList* Images) {
  if (!Canvas) return;
  bool image = ImageIndex >= 0 && Images;
  if (image) {
    Images->Draw(Canvas, R.left + 4, R.top + (R.bottom - R.top - Images->GetHeight()) / 2, ImageIndex, true);
    // Leaves 4 pixels on each side of the image, so text beside a 16-pixel image starts at 24.
    // Beside an image the text is left-aligned, otherwise centred.
    R.left += Images->GetWidth() + 8;
  }
  if (Text.empty()) return;
  UINT flags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | (image ? 0 : DT_CENTER);
  DrawTextW(Canvas->GetHandle(), Text.c_str(), static_cast<int>(Text.size()), &R, flags);
}

void DrawTransparentBitmap(TCanvas* Canvas, TBitmap* Bitmap, TColor BackColor, TRect R) {
  if (!Canvas || !Bitmap) return;
  TBitmap copy;
  copy.SetSize(Bitmap->GetWidth(), Bitmap->GetHeight());
  TRect all{0, 0, Bitmap->GetWidth(), Bitmap->GetHeight()};
  copy.GetCanvas()->GetBrush()->SetColor(BackColor);
  // The top left pixel defines the transparent colour; pixels matching it take BackColor from the
  // brush.
  copy.GetCanvas()->BrushCopy(all, Bitmap, all, Bitmap->GetCanvas()->GetPixels(0, 0));
  // Source and target have the same size, so the bitmap is cut to R and not stretched.
  Canvas->CopyRect(R, copy.GetCanvas(), TRect{0, 0, R.right - R.left, R.bottom - R.top});
}

void DrawHTMLItemText(TCanvas* Canvas, const String& Text, TRect R, TPoint& Size, HWND WindowHandle, bool Draw,
                      TCustomImageList* Images) {
  Size = TPoint{0, 0};
  if (Text.empty() || !Canvas) return;
  THtmlDrawParams p;
  p.ACanvas = Canvas;
  p.AText = Text;
  p.ARect = R;
  p.AImages = Images;
  p.ACheckHeight = !Draw;   // measuring only
  p.AShadowColor = static_cast<TColor>(0x808080);
  p.AHoverColor = clNone;
  p.AHoverFontColor = clNone;
  p.AURLColor = static_cast<TColor>(0xFF0000);
  p.AWinHandle = WindowHandle;
  DrawHtmlText(p);
  Size = TPoint{p.AXSize, p.AYSize};
}

TSize GetTextSize(TCanvas* Canvas, const String& Text) {
  if (Text.empty() || !Canvas) return TSize{0, 0};
  RECT r{0, 0, 1000, 500};
  // DT_CALCRECT draws nothing and only adjusts the rectangle. As it starts at 0, its right and
  // bottom edges are the size.
  DrawTextW(Canvas->GetHandle(), Text.c_str(), static_cast<int>(Text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
  return TSize{r.right, r.bottom};
}

void FitTextEllipsis(TCanvas* Canvas, const String& Text, Integer MaxWidth, String& Result, bool AddEllipsis) {
  Result = Text;
  if (!Canvas || Canvas->TextWidth(Text) <= MaxWidth) return;
  // Drops one more character per round and measures with the dots included, so the longest fitting
  // start wins.
  for (std::size_t i = 0; i < Text.size(); ++i) {
    String candidate = Text.substr(0, Text.size() - i - 1);
    if (AddEllipsis) candidate += u"...";
    if (Canvas->TextWidth(candidate) < MaxWidth) {
      Result = candidate;
      return;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Numbers

bool IsRangeSeparator(Char C) { return C == u',' || C == u'-' || C == u';'; }

// Returns 0 for an integer, 1 for a real number, 5 for hex and 2 for other text, including empty
// text. The tests overlap, so their order decides: "12" would pass as all three and is 0, while
// "1E5" is 5. A lone minus counts as 0.
Byte NumberTextKind(const String& S) {
  if (S.empty()) return 2;
  Char ts = LocaleThousandSeparator(), ds = LocaleDecimalSeparator();
  bool hex = true, integer = true, real = true;
  Integer minus = 0, decimals = 0, lastTs = 0;
  for (std::size_t i = 0; i < S.size(); ++i) {
    Char c = S[i];
    auto pos = static_cast<Integer>(i + 1);
    bool digit = c >= u'0' && c <= u'9';
    bool hexLetter = (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
    if (c == u'-') {
      ++minus;
      // A minus sign belongs in front; anywhere else it makes the text plain text.
      if (pos > 1) return 2;
    }
    if (c == ds) ++decimals;
    if (!(digit || hexLetter || c == u'-')) hex = false;
    if (!(digit || c == u'-')) integer = false;
    if (!(digit || c == u',' || c == u'-' || c == u'.')) real = false;
    if (c == ts) {
      // Needs at least two characters between separators and none in front: with a comma as
      // separator "1,2,3" is text, because positions 2 and 4 are too close.
      if (pos == 1 || (lastTs > 0 && pos - lastTs <= 2)) real = false;
      lastTs = pos;
    }
  }
  if (minus > 1 || decimals > 1) return 2;
  if (integer) return 0;
  if (real) return 1;
  if (hex) return 5;
  return 2;
}

String StripThousandSeparators(const String& S) {
  String out = S;
  out.erase(std::remove(out.begin(), out.end(), LocaleThousandSeparator()), out.end());
  return out;
}

Integer HexDigitValue(Char C) {
  if (C >= u'0' && C <= u'9') return C - u'0';
  if (C >= u'A' && C <= u'F') return C - u'A' + 10;
  if (C >= u'a' && C <= u'f') return C - u'a' + 10;
  // Other characters count as digit 0, so HexTextToInt reads "1G" as 16.
  return 0;
}

Integer HexTextToInt(const String& S) {
  bool negative = !S.empty() && S[0] == u'-';
  UInt64 value = 0;
  for (std::size_t i = negative ? 1 : 0; i < S.size(); ++i) {
    value = value * 16 + static_cast<UInt64>(HexDigitValue(S[i]));
    // Checking after each digit keeps the next multiplication by 16 within 64 bits, however long
    // the text is.
    if (value > 0xFFFFFFFFu) return 0;
  }
  // The digits are the 32 bits of a two's complement number; a sign negates it within 32 bits.
  auto bits = static_cast<Cardinal>(value);
  return static_cast<Integer>(negative ? 0u - bits : bits);
}

String CaseFold(const String& S, bool CaseSensitive) { return CaseSensitive ? S : AnsiUpperCase(S); }

// ---------------------------------------------------------------------------------------------
// TWinCtrl

void TWinCtrl::PaintCtrls(TWinControl* Control, HDC DC, TControl* First) {
  if (!Control) return;
  // The protected painter reached through this class, as a member of the control's own class.
  auto paint = &TWinCtrl::PaintControls;
  (Control->*paint)(DC, First);
}

void TWinCtrl::PaintWnd(TWinControl* Control, HDC DC) {
  if (!Control) return;
  // The member pointer has the base class's type, so it can be applied to a control of any class
  // derived from TWinControl.
  auto paint = &TWinCtrl::PaintWindow;
  (Control->*paint)(DC);
}
