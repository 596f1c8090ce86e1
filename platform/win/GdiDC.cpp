// Device contexts: creation over surfaces, state, saving, coordinate mapping and clipping.
#include "platform/win/GdiInternal.h"
#include "platform/win/GdiMirror.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_set>

namespace gdi {

namespace {

// The registry of live DCs: Track adds a DC, DeleteDC removes it and DCOf looks handles up in it.
// The set is read and changed under Lock(). It is allocated once and not freed, so it can still be
// used while other static objects are being destroyed at exit.
std::unordered_set<HDC__*>& DCs() {
  static auto* s = new std::unordered_set<HDC__*>();
  return *s;
}

// Defaults that can be replaced at run time. The DPI is copied into a DC when it is created, so a
// later change reaches new DCs only; the width and height are read anew at each GetDeviceCaps call
// and so change for existing DCs too.
std::atomic<int> GScreenDpi{96};
std::atomic<int> GScreenWidth{1920};
std::atomic<int> GScreenHeight{1080};

// Gives a new DC its stock objects and takes one reference for each, to balance the releases that
// RestoreDC and DeleteDC make through RefState. Kind must be set before this runs, since it
// decides whether a bitmap is selected. DpiX and DpiY are overwritten here, so a creator that
// wants another resolution has to set it afterwards.
void InitState(HDC__* D) {
  D->S.Pen = Stock(BLACK_PEN);
  D->S.Brush = Stock(WHITE_BRUSH);
  D->S.Font = Stock(SYSTEM_FONT);
  AddRef(D->S.Pen);
  AddRef(D->S.Brush);
  AddRef(D->S.Font);
  if (D->Kind == dkMemory) {
    D->S.Bitmap = Stock(STOCK_DEFAULT_BITMAP);
    AddRef(D->S.Bitmap);
  }
  D->DpiX = D->DpiY = GScreenDpi.load();
}

HDC Track(HDC__* D) {
  std::lock_guard lock(Lock());
  InitState(D);
  DCs().insert(D);
  return D;
}

// Takes or drops one reference on each object a state names. Every copy of a state, current or
// saved, holds its own set of references. S.Bitmap is passed along for all kinds of DC, though
// InitState selects one for memory DCs only.
void RefState(const TDCState& S, bool AAdd) {
  for (HGDIOBJ h : {S.Pen, S.Brush, S.Font, S.Bitmap}) {
    if (AAdd) AddRef(h);
    else Release(h);
  }
}

// The device area a DC can reach, in device coordinates: what "no clip region" stands for.
RECT DeviceBounds(HDC__* D) {
  TSurface* s = TargetSurface(D);
  // A DC without a surface gets an empty area.
  RECT r{0, 0, s ? s->Width() : 0, s ? s->Height() : 0};
  if (D->Limit) {
    RECT b = D->Limit->Box();
    r = RECT{std::max(r.left, b.left), std::max(r.top, b.top), std::min(r.right, b.right), std::min(r.bottom, b.bottom)};
  }
  // The surface size and Limit are in surface coordinates, while S.Clip is in device coordinates,
  // so the origin is taken off. With a surface of 100 by 50, no limit and the origin at (10, 20),
  // the result is (-10, -20, 90, 30).
  r.left -= D->Origin.x;
  r.right -= D->Origin.x;
  r.top -= D->Origin.y;
  r.bottom -= D->Origin.y;
  return r;
}

// The clip region, or the whole device area where the DC has none.
TRgnSet ClipOrBounds(HDC__* D) { return D->S.Clip ? *D->S.Clip : TRgnSet(DeviceBounds(D)); }

// The clip's complexity after a change of the clip region.
int ClipResult(HDC__* D) {
  D->ClipChanged();
  return EffectiveClip(D).Complexity();
}

}  // namespace

// Turns a handle into a DC by looking up the pointer value without reading through it, so a
// deleted or foreign handle gives null. It takes Lock() itself and is called by functions that
// already hold it, so that lock has to be re-entrant.
HDC__* DCOf(HDC ADC) {
  if (!ADC) return nullptr;
  std::lock_guard lock(Lock());
  return DCs().count(ADC) ? ADC : nullptr;
}

TBitmapObj* SelectedBitmap(HDC__* D) { return D->Kind == dkMemory ? BitmapOf(D->S.Bitmap) : nullptr; }

TSurface* TargetSurface(HDC__* D) {
  if (D->Kind == dkMemory) {
    TBitmapObj* b = SelectedBitmap(D);
    return b ? b->Surface.get() : nullptr;
  }
  return D->Surface;
}

// Builds the mapping from the current state at each call, so no setter has to refresh anything. A
// unit in MM_LOMETRIC is a tenth of a millimetre, 254 to the inch, and y grows upwards, hence the
// minus sign. The offsets make the window origin land on the viewport origin: at 96 DPI with
// window x 254 and viewport x 10, OX is 10 - 96 = -86, and logical 254 maps to 96 - 86 = 10.
TMapping MappingOf(const HDC__* D) {
  TMapping m;
  if (D->S.MapMode == MM_LOMETRIC) {
    m.SX = D->DpiX / 254.0;
    m.SY = -D->DpiY / 254.0;
  }
  m.OX = D->S.ViewportOrg.x - D->S.WindowOrg.x * m.SX;
  m.OY = D->S.ViewportOrg.y - D->S.WindowOrg.y * m.SY;
  return m;
}

// Rounds halves upwards for either sign, 2.5 to 3 and -2.5 to -2, so that shapes keep their size
// when they cross zero. The clamp comes first because converting a double that does not fit a LONG
// is undefined; 1e9 also leaves room to add an origin.
static LONG RoundCoord(double V) {
  V = std::clamp(V, -1e9, 1e9);
  return static_cast<LONG>(std::floor(V + 0.5));
}

POINT LogToDev(const HDC__* D, int X, int Y) {
  TMapping m = MappingOf(D);
  return POINT{RoundCoord(m.ToDevX(X)), RoundCoord(m.ToDevY(Y))};
}

// Device coordinates count from the DC's origin and surface coordinates from the surface's corner.
// Anything compared with EffectiveClip or used to reach pixels must be in the latter.
POINT LogToSurf(const HDC__* D, int X, int Y) {
  POINT p = LogToDev(D, X, Y);
  return POINT{p.x + D->Origin.x, p.y + D->Origin.y};
}

// The corners are sorted after mapping because MM_LOMETRIC flips y: at 254 DPI a top of 0 and a
// bottom of 100 become 0 and -100, and the result runs from -100 to 0.
RECT LogRectToDev(const HDC__* D, const RECT& R) {
  POINT a = LogToDev(D, R.left, R.top), b = LogToDev(D, R.right, R.bottom);
  return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

RECT LogRectToSurf(const HDC__* D, const RECT& R) {
  RECT r = LogRectToDev(D, R);
  return RECT{r.left + D->Origin.x, r.top + D->Origin.y, r.right + D->Origin.x, r.bottom + D->Origin.y};
}

// A length takes the scale but not the origins, and fabs removes the sign of a flipped axis. Short
// lengths can round to 0: one MM_LOMETRIC unit at 96 DPI is 0.38 pixels. Callers that need at
// least one pixel must see to it themselves.
int LogLengthToDevX(const HDC__* D, int ALength) {
  return RoundCoord(std::fabs(ALength * MappingOf(D).SX));
}

int LogLengthToDevY(const HDC__* D, int ALength) {
  return RoundCoord(std::fabs(ALength * MappingOf(D).SY));
}

namespace {

// The clip in effect found anew: the surface's bounds within the limit and the clip region.
TRgnSet ComputeClip(const HDC__* D, int AWidth, int AHeight) {
  if (AWidth <= 0 || AHeight <= 0) return TRgnSet();
  RECT bounds{0, 0, AWidth, AHeight};
  // The limit is already in surface coordinates, but the clip region is in device coordinates, so
  // a copy of it is moved by the origin before the two are intersected.
  TRgnSet clip = D->Limit ? D->Limit->Intersect(bounds) : TRgnSet(bounds);
  if (D->S.Clip) {
    TRgnSet c = *D->S.Clip;
    c.Offset(D->Origin.x, D->Origin.y);
    clip = TRgnSet::Combine(clip, c, RGN_AND);
  }
  return clip;
}

}  // namespace

// Returns the drawable area in surface coordinates from a cache in the DC. A new surface size or
// origin is noticed here by comparison, but the key does not cover S.Clip or Limit, so code that
// changes either must call ClipChanged. The reference points into the cache, and its contents
// change when the clip is next recomputed.
const TRgnSet& EffectiveClip(HDC__* D) {
  const TSurface* s = TargetSurface(D);
  const int w = s && !s->Empty() ? s->Width() : 0, h = s && !s->Empty() ? s->Height() : 0;
  HDC__::TClipCache& c = D->ClipCache;
  if (!c.Valid || c.Width != w || c.Height != h || c.Origin.x != D->Origin.x || c.Origin.y != D->Origin.y) {
    c.Set = ComputeClip(D, w, h);
    c.Width = w;
    c.Height = h;
    c.Origin = D->Origin;
    c.Valid = true;
  }
  return c.Set;
}

TDrawScope::TDrawScope(HDC__* D, bool AWrites) : FWrites(AWrites) {
  FSurface = TargetSurface(D);
  FBitmap = SelectedBitmap(D);
  // The bitmap is kept only if it has a DIB that the surface does not use directly. Those bits
  // live apart from the surface, so they are pulled in before drawing and pushed back by the
  // destructor.
  if (FBitmap && !(FBitmap->Dib && !FBitmap->DibDirect)) FBitmap = nullptr;
  if (FBitmap) FBitmap->PullDib();
  if (FSurface) FSurface->Pixels();
}

TDrawScope::~TDrawScope() {
  // A scope opened for reading leaves the surface unmarked and the DIB bits as they were.
  if (!FSurface || !FWrites) return;
  FSurface->MarkDirty();
  if (FBitmap) FBitmap->PushDib();
}

// Success means that the handle is a known DC, not that there is something to draw on: S is null
// when the DC has no surface, and callers must test it. The scope lives as long as the target, so
// changes are pushed back when the target is destroyed.
bool TDrawTarget::Open(HDC ADC, bool AWrites) {
  D = DCOf(ADC);
  if (!D) return false;
  Scope.emplace(D, AWrites);
  S = Scope->Surface();
  return true;
}

// One shared empty set with static lifetime, so that it can be returned by reference.
const TRgnSet& TDrawTarget::NoClip() {
  static const TRgnSet none;
  return none;
}

}  // namespace gdi

HDC__::~HDC__() {
  if (Cairo) cairo_destroy(Cairo);
}

using namespace gdi;

// ---- Creation ----

HDC CreateSurfaceDC(TSurface& ASurface, POINT AOrigin, const RECT* AClip) {
  // The surface is borrowed: DeleteDC does not free it, so it has to outlive the DC. AClip is in
  // surface coordinates and is not moved by the origin. The fields are filled in before Track
  // makes the handle known to DCOf.
  auto* d = new HDC__();
  d->Kind = dkSurface;
  d->Surface = &ASurface;
  d->Origin = AOrigin;
  if (AClip) d->Limit = TRgnSet(*AClip);
  return Track(d);
}

// The DC is first made without a limit, and stays so if AClip names no region. The region's set is
// copied into the DC.
HDC CreateSurfaceDCRgn(TSurface& ASurface, POINT AOrigin, HRGN AClip) {
  HDC dc = CreateSurfaceDC(ASurface, AOrigin, nullptr);
  std::lock_guard lock(Lock());
  if (TRegionObj* r = RegionOf(AClip)) {
    dc->Limit = r->Set;
    dc->ClipChanged();
  }
  return dc;
}

void SetSurfaceDCLimit(HDC ADC, POINT AOrigin, const RECT* AClip) {
  std::lock_guard lock(Lock());
  HDC__* d = DCOf(ADC);
  if (!d) return;
  // S.Clip is left alone; being in device coordinates, it moves along with the new origin. A null
  // AClip lifts the limit.
  d->Origin = AOrigin;
  if (AClip) d->Limit = TRgnSet(*AClip);
  else d->Limit.reset();
  d->ClipChanged();
}

namespace {
// Puts device (0, 0) at the corner of the printable area and limits drawing to that area. With
// offsets 50 and 40 and a size of 700 by 900, the limit on the page surface is (50, 40, 750, 940).
void ApplyPrinterPage(HDC__* D, const TPrinterPage& AGeometry) {
  D->Printer = AGeometry;
  D->Origin = POINT{AGeometry.OffsetX, AGeometry.OffsetY};
  D->Limit = TRgnSet(RECT{AGeometry.OffsetX, AGeometry.OffsetY, AGeometry.OffsetX + AGeometry.Width,
                          AGeometry.OffsetY + AGeometry.Height});
  D->ClipChanged();
}
}  // namespace

HDC CreatePrinterDC(TSurface& APage, const TPrinterPage& AGeometry, int ADpi) {
  HDC dc = CreateSurfaceDC(APage, POINT{}, nullptr);
  std::lock_guard lock(Lock());
  ApplyPrinterPage(dc, AGeometry);
  // Set after creation, which filled in the screen's DPI. The minimum of 1 matters because
  // GetDeviceCaps divides by these values.
  dc->DpiX = dc->DpiY = std::max(1, ADpi);
  return dc;
}

void SetPrinterDCPage(HDC ADC, const TPrinterPage& AGeometry) {
  std::lock_guard lock(Lock());
  // Does nothing to a DC that was not given printer geometry before. The resolution stays as it
  // is.
  if (HDC__* d = DCOf(ADC); d && d->Printer) ApplyPrinterPage(d, AGeometry);
}

HDC CreateScreenDC() {
  auto* d = new HDC__();
  d->Kind = dkScreen;
  // The DC owns this small surface, and drawing is clipped to its 16 by 16 pixels. The size
  // GetDeviceCaps reports comes from the screen settings instead.
  d->ScreenSurface = std::make_unique<TSurface>(16, 16);
  d->Surface = d->ScreenSurface.get();
  return Track(d);
}

HDC CreateCompatibleDC(HDC ADC) {
  // A null handle is accepted and gives a memory DC at screen resolution, while a handle that is
  // not a live DC fails. From the source DC just the resolution is taken over, after Track because
  // InitState would overwrite it.
  if (ADC && !DCOf(ADC)) return nullptr;
  auto* d = new HDC__();
  d->Kind = dkMemory;
  HDC dc = Track(d);
  if (HDC__* src = DCOf(ADC)) {
    d->DpiX = src->DpiX;
    d->DpiY = src->DpiY;
  }
  return dc;
}

BOOL DeleteDC(HDC ADC) {
  std::lock_guard lock(Lock());
  HDC__* d = DCOf(ADC);
  if (!d) return FALSE;
  // The handle leaves the registry first, so DCOf no longer finds it. Then the references of the
  // current state and of each state still saved are dropped, as SaveDC took a separate set for
  // each.
  DCs().erase(d);
  RefState(d->S, false);
  for (auto& s : d->Saved) RefState(s, false);
  delete d;
  return TRUE;
}

TSurface* GetDCSurface(HDC ADC) {
  std::lock_guard lock(Lock());
  HDC__* d = DCOf(ADC);
  return d ? TargetSurface(d) : nullptr;
}

POINT GetDCOrigin(HDC ADC) {
  std::lock_guard lock(Lock());
  HDC__* d = DCOf(ADC);
  return d ? d->Origin : POINT{};
}

std::vector<RECT> GetDCSurfaceClipRects(HDC ADC) {
  std::lock_guard lock(Lock());
  HDC__* d = DCOf(ADC);
  return d ? EffectiveClip(d).Rects() : std::vector<RECT>();
}

HRGN GetDCSurfaceClipRgn(HDC ADC) {
  std::lock_guard lock(Lock());
  HDC__* d = DCOf(ADC);
  // A new region object holding a copy of the clip; the caller has to delete it.
  return d ? NewRegion(EffectiveClip(d)) : nullptr;
}

void SetDCResolution(HDC ADC, int ADpiX, int ADpiY) {
  std::lock_guard lock(Lock());
  if (HDC__* d = DCOf(ADC)) {
    d->DpiX = std::max(1, ADpiX);
    d->DpiY = std::max(1, ADpiY);
  }
}

void GdiSetScreenDpi(int ADpi) { GScreenDpi = std::max(1, ADpi); }
int GdiGetScreenDpi() { return GScreenDpi; }
void GdiSetScreenSize(int AWidth, int AHeight) {
  GScreenWidth = std::max(1, AWidth);
  GScreenHeight = std::max(1, AHeight);
}

BOOL GetDCOrgEx(HDC ADC, POINT* APoint) {
  std::lock_guard lock(Lock());
  HDC__* d = DCOf(ADC);
  if (!d || !APoint) return FALSE;
  *APoint = d->Origin;
  return TRUE;
}

BOOL GdiFlush() {
  return TRUE;   // drawing is complete when each call returns
}

// Pushes a copy of the state with its own references and returns its level, counted from 1.
// Origin, Limit, resolution and any path lie outside the state and are not saved.
int SaveDC(HDC ADC) {
  std::lock_guard lock(Lock());
  HDC__* d = DCOf(ADC);
  if (!d) return 0;
  RefState(d->S, true);
  d->Saved.push_back(d->S);
  return static_cast<int>(d->Saved.size());
}

BOOL RestoreDC(HDC ADC, int ASavedDC) {
  std::lock_guard lock(Lock());
  HDC__* d = DCOf(ADC);
  if (!d || ASavedDC == 0) return FALSE;
  int n = static_cast<int>(d->Saved.size());
  // Negative levels count back from the newest: with three saved states, -1 gives 3 + 1 - 1 = 3
  // and -3 gives 1. A level outside 1 to n fails before anything has changed.
  int level = ASavedDC < 0 ? n + 1 + ASavedDC : ASavedDC;
  if (level < 1 || level > n) return FALSE;
  // States above the wanted level are discarded for good, so each gives its references back.
  while (static_cast<int>(d->Saved.size()) > level) {
    RefState(d->Saved.back(), false);
    d->Saved.pop_back();
  }
  TDCState restored = std::move(d->Saved.back());
  d->Saved.pop_back();
  // the restored state already holds its references
  RefState(d->S, false);
  d->S = std::move(restored);
  // The restored state may bring another clip region, which the cache key would not show.
  d->ClipChanged();
  if (TBitmapObj* b = SelectedBitmap(d)) b->SelectedIn = ADC;
  return TRUE;
}

int GetDeviceCaps(HDC ADC, int AIndex) {
  std::lock_guard lock(Lock());
  HDC__* d = DCOf(ADC);
  if (!d) return 0;
  const std::optional<TPrinterPage>& page = d->Printer;
  // A printer DC answers with its page geometry, others with the screen size, whatever surface
  // they draw on.
  int w = page ? page->Width : GScreenWidth.load(), h = page ? page->Height : GScreenHeight.load();
  switch (AIndex) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY: return page ? DT_RASPRINTER : DT_RASDISPLAY;
    // Pixels to millimetres at 25.4 to the inch: 1920 pixels at 96 DPI give 508.
    case HORZSIZE: return static_cast<int>(std::lround(w * 25.4 / d->DpiX));
    case VERTSIZE: return static_cast<int>(std::lround(h * 25.4 / d->DpiY));
    case HORZRES:
    case DESKTOPHORZRES: return w;
    case PHYSICALWIDTH: return page ? page->PaperWidth : w;
    case VERTRES:
    case DESKTOPVERTRES: return h;
    case PHYSICALHEIGHT: return page ? page->PaperHeight : h;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case LOGPIXELSX: return d->DpiX;
    case LOGPIXELSY: return d->DpiY;
    case SIZEPALETTE: return 0;
    case PHYSICALOFFSETX: return page ? page->OffsetX : 0;
    case PHYSICALOFFSETY: return page ? page->OffsetY : 0;
    case VREFRESH: return page ? 0 : 60;
    case SHADEBLENDCAPS: return 0x3F;
    default: return 0;
  }
}

// ---- Mapping ----

int SetMapMode(HDC ADC, int AMode) {
  // Other modes are refused with 0, as is an unknown handle. The clip region is kept in device
  // pixels, so a new mode does not move it.
  std::lock_guard lock(Lock());
  HDC__* d = DCOf(ADC);
  if (!d || (AMode != MM_TEXT && AMode != MM_LOMETRIC)) return 0;
  int old = d->S.MapMode;
  d->S.MapMode = AMode;
  return old;
}

int GetMapMode(HDC ADC) {
  std::lock_guard lock(Lock());
  HDC__* d = DCOf(ADC);
  return d ? d->S.MapMode : 0;
}

namespace {
// Shared by the window, viewport and brush origins, with the member pointer choosing one. The old
// value is stored before the change. A relative call adds: (10, 5) moved by (3, -2) gives (13, 3).
BOOL SetOrg(HDC ADC, POINT TDCState::*AMember, int X, int Y, bool ARelative, POINT* AOld) {
  std::lock_guard lock(Lock());
  HDC__* d = DCOf(ADC);
  if (!d) return FALSE;
  POINT& p = d->S.*AMember;
  if (AOld) *AOld = p;
  p = ARelative ? POINT{p.x + X, p.y + Y} : POINT{X, Y};
  return TRUE;
}
BOOL GetOrg(HDC ADC, POINT TDCState::*AMember, POINT* APoint) {
  std::lock_guard lock(Lock());
  HDC__* d = DCOf(ADC);
  if (!d || !APoint) return FALSE;
  *APoint = d->S.*AMember;
  return TRUE;
}
}  // namespace

BOOL SetWindowOrgEx(HDC ADC, int X, int Y, POINT* AOld) { return SetOrg(ADC, &TDCState::WindowOrg, X, Y, false, AOld); }
BOOL GetWindowOrgEx(HDC ADC, POINT* APoint) { return GetOrg(ADC, &TDCState::WindowOrg, APoint); }
BOOL OffsetWindowOrgEx(HDC ADC, int DX, int DY, POINT* AOld) {
  return SetOrg(ADC, &TDCState::WindowOrg, DX, DY, true, AOld);
}
BOOL SetViewportOrgEx(HDC ADC, int X, int Y, POINT* AOld) {
  return SetOrg(ADC, &TDCState::ViewportOrg, X, Y, false, AOld);
}
BOOL GetViewportOrgEx(HDC ADC, POINT* APoint) { return GetOrg(ADC, &TDCState::ViewportOrg, APoint); }
BOOL OffsetViewportOrgEx(HDC ADC, int DX, int DY, POINT* AOld) {
  return SetOrg(ADC, &TDCState::ViewportOrg, DX, DY, true, AOld);
}
BOOL SetBrushOrgEx(HDC ADC, int X, int Y, POINT* AOld) { return SetOrg(ADC, &TDCState::BrushOrg, X, Y, false, AOld); }
BOOL GetBrushOrgEx(HDC ADC, POINT* APoint) { return GetOrg(ADC, &TDCState::BrushOrg, APoint); }

// Together with GetViewportExtEx this gives the same scale as MappingOf, as viewport over window:
// 96/254 across and -96/254 down at 96 DPI.
BOOL GetWindowExtEx(HDC ADC, SIZE* ASize) {
  std::lock_guard lock(Lock());
  HDC__* d = DCOf(ADC);
  if (!d || !ASize) return FALSE;
  *ASize = d->S.MapMode == MM_LOMETRIC ? SIZE{254, 254} : SIZE{1, 1};
  return TRUE;
}

BOOL GetViewportExtEx(HDC ADC, SIZE* ASize) {
  std::lock_guard lock(Lock());
  HDC__* d = DCOf(ADC);
  if (!d || !ASize) return FALSE;
  *ASize = d->S.MapMode == MM_LOMETRIC ? SIZE{d->DpiX, -d->DpiY} : SIZE{1, 1};
  return TRUE;
}

BOOL LPtoDP(HDC ADC, POINT* APoints, int ACount) {
  std::lock_guard lock(Lock());
  HDC__* d = DCOf(ADC);
  // A null array is accepted when there are no points to convert.
  if (!d || (!APoints && ACount > 0)) return FALSE;
  for (int i = 0; i < ACount; ++i) APoints[i] = LogToDev(d, APoints[i].x, APoints[i].y);
  return TRUE;
}

BOOL DPtoLP(HDC ADC, POINT* APoints, int ACount) {
  std::lock_guard lock(Lock());
  HDC__* d = DCOf(ADC);
  if (!d || (!APoints && ACount > 0)) return FALSE;
  TMapping m = MappingOf(d);
  for (int i = 0; i < ACount; ++i)
    APoints[i] = POINT{RoundCoord(m.ToLogX(APoints[i].x)), RoundCoord(m.ToLogY(APoints[i].y))};
  return TRUE;
}

// ---- Attributes ----

namespace {
// Stores a value in one state member and returns the one before, or AError for an unknown handle.
// V is a type of its own so that the value may differ from the member's type and is converted
// here. Range checks are up to the callers.
template <class T, class V>
T SetAttr(HDC ADC, T TDCState::*AMember, V AValue, T AError) {
  std::lock_guard lock(Lock());
  HDC__* d = DCOf(ADC);
  if (!d) return AError;
  T old = d->S.*AMember;
  d->S.*AMember = static_cast<T>(AValue);
  return old;
}
template <class T>
T GetAttr(HDC ADC, T TDCState::*AMember, T AError) {
  std::lock_guard lock(Lock());
  HDC__* d = DCOf(ADC);
  return d ? d->S.*AMember : AError;
}
}  // namespace

int SetBkMode(HDC ADC, int AMode) {
  if (AMode != OPAQUE && AMode != TRANSPARENT) return 0;
  return SetAttr(ADC, &TDCState::BkMode, AMode, 0);
}
int GetBkMode(HDC ADC) { return GetAttr(ADC, &TDCState::BkMode, 0); }
// Dropping the high byte keeps a stored colour from ever equalling CLR_INVALID, so that result
// clearly means failure.
COLORREF SetBkColor(HDC ADC, COLORREF AColor) { return SetAttr(ADC, &TDCState::BkColor, AColor & 0xFFFFFF, CLR_INVALID); }
COLORREF GetBkColor(HDC ADC) { return GetAttr(ADC, &TDCState::BkColor, CLR_INVALID); }
COLORREF SetTextColor(HDC ADC, COLORREF AColor) {
  return SetAttr(ADC, &TDCState::TextColor, AColor & 0xFFFFFF, CLR_INVALID);
}
COLORREF GetTextColor(HDC ADC) { return GetAttr(ADC, &TDCState::TextColor, CLR_INVALID); }
UINT SetTextAlign(HDC ADC, UINT AAlign) { return SetAttr(ADC, &TDCState::TextAlign, AAlign, GDI_ERROR); }
UINT GetTextAlign(HDC ADC) { return GetAttr(ADC, &TDCState::TextAlign, GDI_ERROR); }
BOOL SetTextTurnedOver(HDC ADC, BOOL ATurned) {
  return SetAttr(ADC, &TDCState::TextTurnedOver, ATurned != FALSE, false) ? TRUE : FALSE;
}
BOOL GetTextTurnedOver(HDC ADC) { return GetAttr(ADC, &TDCState::TextTurnedOver, false) ? TRUE : FALSE; }
int SetROP2(HDC ADC, int ARop) {
  if (ARop < R2_BLACK || ARop > R2_WHITE) return 0;
  return SetAttr(ADC, &TDCState::Rop2, ARop, 0);
}
int GetROP2(HDC ADC) { return GetAttr(ADC, &TDCState::Rop2, 0); }
int SetStretchBltMode(HDC ADC, int AMode) {
  if (AMode < BLACKONWHITE || AMode > HALFTONE) return 0;
  return SetAttr(ADC, &TDCState::StretchMode, AMode, 0);
}
int GetStretchBltMode(HDC ADC) { return GetAttr(ADC, &TDCState::StretchMode, 0); }
int SetPolyFillMode(HDC ADC, int AMode) {
  if (AMode != ALTERNATE && AMode != WINDING) return 0;
  return SetAttr(ADC, &TDCState::PolyFillMode, AMode, 0);
}
int GetPolyFillMode(HDC ADC) { return GetAttr(ADC, &TDCState::PolyFillMode, 0); }
int SetArcDirection(HDC ADC, int ADirection) {
  if (ADirection != AD_COUNTERCLOCKWISE && ADirection != AD_CLOCKWISE) return 0;
  return SetAttr(ADC, &TDCState::ArcDirection, ADirection, 0);
}
int GetArcDirection(HDC ADC) { return GetAttr(ADC, &TDCState::ArcDirection, 0); }

// ---- Clipping ----

int SelectClipRgn(HDC ADC, HRGN ARgn) { return ExtSelectClipRgn(ADC, ARgn, RGN_COPY); }

int ExtSelectClipRgn(HDC ADC, HRGN ARgn, int AMode) {
  std::lock_guard lock(Lock());
  HDC__* d = DCOf(ADC);
  if (!d || AMode < RGN_AND || AMode > RGN_COPY) return ERROR;
  // The region is taken as device coordinates, with no mapping applied, and its set is copied, so
  // the caller may delete the region afterwards. A null handle with RGN_COPY removes the clip; a
  // null handle with another mode, or a handle that names no region, is an error.
  TRegionObj* r = RegionOf(ARgn);
  if (!r) {
    if (ARgn || AMode != RGN_COPY) return ERROR;
    d->S.Clip.reset();
    return ClipResult(d);
  }
  if (AMode == RGN_COPY) {
    d->S.Clip = r->Set;
  } else {
    // Combining needs something to start from, so a DC without a clip begins with its whole device
    // area. RGN_DIFF then cuts a hole into that area.
    TRgnSet current = ClipOrBounds(d);
    d->S.Clip = TRgnSet::Combine(current, r->Set, AMode);
  }
  return ClipResult(d);
}

namespace {

// Combines the clip with a rectangle in logical units (RGN_AND or RGN_DIFF).
int CombineClipRect(HDC ADC, const RECT& ALogical, int AMode) {
  std::lock_guard lock(Lock());
  HDC__* d = DCOf(ADC);
  if (!d) return ERROR;
  d->S.Clip = TRgnSet::Combine(ClipOrBounds(d), TRgnSet(LogRectToDev(d, ALogical)), AMode);
  return ClipResult(d);
}

}  // namespace

int IntersectClipRect(HDC ADC, int ALeft, int ATop, int ARight, int ABottom) {
  return CombineClipRect(ADC, RECT{ALeft, ATop, ARight, ABottom}, RGN_AND);
}

int ExcludeClipRect(HDC ADC, int ALeft, int ATop, int ARight, int ABottom) {
  return CombineClipRect(ADC, RECT{ALeft, ATop, ARight, ABottom}, RGN_DIFF);
}

int OffsetClipRgn(HDC ADC, int DX, int DY) {
  std::lock_guard lock(Lock());
  HDC__* d = DCOf(ADC);
  if (!d) return ERROR;
  TMapping m = MappingOf(d);
  // A distance takes the scale without the origins: DY of 254 in MM_LOMETRIC at 96 DPI moves the
  // clip 96 pixels up. Without a clip region nothing moves, and the current complexity is
  // returned.
  if (d->S.Clip) d->S.Clip->Offset(RoundCoord(DX * m.SX), RoundCoord(DY * m.SY));
  return ClipResult(d);
}

int GetClipBox(HDC ADC, RECT* ARect) {
  std::lock_guard lock(Lock());
  HDC__* d = DCOf(ADC);
  if (!d || !ARect) return ERROR;
  const TRgnSet& e = EffectiveClip(d);
  if (e.Empty()) {
    *ARect = RECT{};
    return NULLREGION;
  }
  RECT b = e.Box();
  TMapping m = MappingOf(d);
  // The box goes from surface to device coordinates by taking off the origin, then to logical
  // units. It is not sorted again, so in MM_LOMETRIC the top is a larger number than the bottom.
  double l = b.left - d->Origin.x, t = b.top - d->Origin.y, r = b.right - d->Origin.x, bt = b.bottom - d->Origin.y;
  *ARect = RECT{RoundCoord(m.ToLogX(l)), RoundCoord(m.ToLogY(t)), RoundCoord(m.ToLogX(r)), RoundCoord(m.ToLogY(bt))};
  return e.Complexity();
}

// Copies the clip region in device coordinates, without the limit or the surface bounds. It
// returns 1 when there is one, 0 with ARgn untouched when there is none, and -1 for a bad handle.
int GetClipRgn(HDC ADC, HRGN ARgn) {
  std::lock_guard lock(Lock());
  HDC__* d = DCOf(ADC);
  TRegionObj* r = RegionOf(ARgn);
  if (!d || !r) return -1;
  if (!d->S.Clip) return 0;
  r->Set = *d->S.Clip;
  return 1;
}

BOOL PtVisible(HDC ADC, int X, int Y) {
  std::lock_guard lock(Lock());
  HDC__* d = DCOf(ADC);
  if (!d) return FALSE;
  POINT p = LogToSurf(d, X, Y);
  return EffectiveClip(d).Contains(p.x, p.y);
}

BOOL RectVisible(HDC ADC, const RECT* ARect) {
  std::lock_guard lock(Lock());
  HDC__* d = DCOf(ADC);
  if (!d || !ARect) return FALSE;
  // True as soon as some part of the rectangle lies in the clip.
  return EffectiveClip(d).Intersects(LogRectToSurf(d, *ARect));
}
