// Graphics over the platform's device contexts, and save numbers that are never reused.
//
// libgdiplus reads an HDC as one of its own objects, so a graphics over a platform DC is a
// graphics over a bitmap: a PARGB bitmap (the same bytes as the surface's premultiplied ARGB32)
// whose pixel (0, 0) is the DC's device point (0, 0).
//  - Direct: when the DC's clip is one rectangle starting at its origin, the bitmap lies on the
//    surface's own pixels and is exactly that rectangle, so GDI and GDI+ drawing meet in one
//    buffer and nothing can paint outside the clip, whatever GDI+ clip is set later.
//  - Scratch: otherwise (a clip region, a clip box away from the origin, an origin outside the
//    surface, a DC without pixels) the bitmap is a buffer of its own, loaded from the surface and
//    copied back through the clip rectangles at flush, GdipGetDC and delete (composited onto a DC
//    without pixels at delete).
// No world transform stands for the offset: the caller owns the world transform.
#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include <sys/mman.h>

#include "platform/gdiplus/GdiPlusInternal.h"
#include "platform/win/GdiScope.h"
#include "platform/win/Surface.h"
#include "platform/win/SurfaceAccess.h"
#include "platform/win/WinGdi.h"
#include "platform/win/WinUser.h"

namespace gdip::bridge {

namespace {

// Pixels that read as zero until written and take memory only where written: the scratch buffer
// of a printed page (a whole page at 600 dpi, over 100 MB) of which a drawing touches a cell.
class TZeroPixels {
public:
  TZeroPixels() = default;
  ~TZeroPixels() { Release(); }
  TZeroPixels(const TZeroPixels&) = delete;
  TZeroPixels& operator=(const TZeroPixels&) = delete;

  // Count zero pixels in place of the old ones; false when the memory cannot be had.
  bool Assign(std::size_t Count) {
    Release();
    if (Count == 0) return true;
    void* p = mmap(nullptr, Count * sizeof(std::uint32_t), PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) return false;
    FPixels = static_cast<std::uint32_t*>(p);
    FCount = Count;
    return true;
  }
  std::uint32_t* data() const { return FPixels; }
  std::size_t size() const { return FCount; }

private:
  void Release() {
    if (FPixels) munmap(FPixels, FCount * sizeof(std::uint32_t));
    FPixels = nullptr;
    FCount = 0;
  }
  std::uint32_t* FPixels = nullptr;
  std::size_t FCount = 0;
};

struct TDCGraphics {
  HDC DC = nullptr;
  HWND Window = nullptr;   // set when the graphics got the DC from GetDC(Window)
  GpBitmap* Bitmap = nullptr;
  TSurface* Surface = nullptr;
  POINT Origin;                  // surface position of device (0, 0)
  std::vector<RECT> Clip;        // surface coordinates
  bool Direct = false;
  int Width = 0, Height = 0;     // of the scratch buffer
  TZeroPixels Scratch;
};

// A graphics' save numbers: ours, never reused, each with the library's number at that depth.
struct TSaved {
  GraphicsState Ours;
  GraphicsState Library;
};

struct TGraphicsTable {
  std::mutex Lock;
  std::unordered_map<GpGraphics*, std::unique_ptr<TDCGraphics>> DCs;
  std::unordered_map<GpGraphics*, std::vector<TSaved>> Saved;
  GraphicsState NextState = 1;
};

TGraphicsTable& Table() {
  static auto* table = new TGraphicsTable();
  return *table;
}

TDCGraphics* Find(GpGraphics* AGraphics) {
  auto& t = Table();
  auto it = t.DCs.find(AGraphics);
  return it == t.DCs.end() ? nullptr : it->second.get();
}

bool IsDC(HDC ADC) {
  int type = ADC ? GetObjectType(reinterpret_cast<HGDIOBJ>(ADC)) : 0;
  return type == OBJ_DC || type == OBJ_MEMDC;
}

// Whether the DC still draws into the surface the graphics was made over.
bool SurfaceAlive(const TDCGraphics& G) { return G.Surface && IsDC(G.DC) && GetDCSurface(G.DC) == G.Surface; }

// Surface rectangle of the scratch pixel (0, 0)..(Width, Height), clipped to the surface.
RECT ScratchOnSurface(const TDCGraphics& G) {
  RECT r{G.Origin.x, G.Origin.y, G.Origin.x + G.Width, G.Origin.y + G.Height};
  r.left = std::max<LONG>(r.left, 0);
  r.top = std::max<LONG>(r.top, 0);
  r.right = std::min<LONG>(r.right, G.Surface->Width());
  r.bottom = std::min<LONG>(r.bottom, G.Surface->Height());
  return r;
}

// Copies the surface's pixels of ARect (surface coordinates) into the scratch buffer, or back.
void CopyScratch(TDCGraphics& G, const RECT& ARect, bool AToSurface) {
  RECT r = ScratchOnSurface(G);
  r.left = std::max(r.left, ARect.left);
  r.top = std::max(r.top, ARect.top);
  r.right = std::min(r.right, ARect.right);
  r.bottom = std::min(r.bottom, ARect.bottom);
  if (r.right <= r.left || r.bottom <= r.top) return;
  const std::size_t bytes = static_cast<std::size_t>(r.right - r.left) * 4;
  for (LONG y = r.top; y < r.bottom; ++y) {
    std::uint32_t* surface = G.Surface->Row(y) + r.left;
    std::uint32_t* scratch = G.Scratch.data() + static_cast<std::size_t>(y - G.Origin.y) * G.Width + (r.left - G.Origin.x);
    if (AToSurface) std::memcpy(surface, scratch, bytes);
    else std::memcpy(scratch, surface, bytes);
  }
}

void LoadScratch(TDCGraphics& G) {
  if (!SurfaceAlive(G)) return;
  BeginDCSurfaceAccess(G.DC);
  CopyScratch(G, RECT{0, 0, G.Surface->Width(), G.Surface->Height()}, false);
}

// The scratch pixels that can reach the DC: those within its clip (all of them when the DC
// names no clip rectangles).
RECT VisibleScratch(const TDCGraphics& G) {
  if (G.Clip.empty()) return RECT{0, 0, G.Width, G.Height};
  RECT box{G.Width, G.Height, 0, 0};
  for (const RECT& r : G.Clip) {
    box.left = std::min<LONG>(box.left, r.left - G.Origin.x);
    box.top = std::min<LONG>(box.top, r.top - G.Origin.y);
    box.right = std::max<LONG>(box.right, r.right - G.Origin.x);
    box.bottom = std::max<LONG>(box.bottom, r.bottom - G.Origin.y);
  }
  return RECT{std::max<LONG>(box.left, 0), std::max<LONG>(box.top, 0), std::min<LONG>(box.right, G.Width),
              std::min<LONG>(box.bottom, G.Height)};
}

// The part of the scratch buffer GDI+ drew on (pixels with some alpha) that can reach the DC;
// empty when none. Only that part is read: the rest of a page's buffer was never written.
RECT DrawnBox(const TDCGraphics& G) {
  const RECT visible = VisibleScratch(G);
  RECT box{G.Width, G.Height, 0, 0};
  for (LONG y = visible.top; y < visible.bottom; ++y) {
    const std::uint32_t* row = G.Scratch.data() + static_cast<std::size_t>(y) * G.Width;
    for (LONG x = visible.left; x < visible.right; ++x)
      if (row[x] >> 24) {
        box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
                   std::max<LONG>(box.bottom, y + 1)};
      }
  }
  return box;
}

// Blends the scratch buffer onto a DC that has no pixels of its own (a printed page gets the
// image of what was drawn, at the device's resolution), in device pixels whatever its mapping.
void CompositeScratch(TDCGraphics& G) {
  if (!IsDC(G.DC)) return;
  const RECT box = DrawnBox(G);
  if (box.left >= box.right) return;
  const int w = box.right - box.left, h = box.bottom - box.top;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return;
  for (int y = 0; y < h; ++y)
    std::memcpy(static_cast<std::uint32_t*>(bits) + static_cast<std::size_t>(y) * w,
                G.Scratch.data() + static_cast<std::size_t>(box.top + y) * G.Width + box.left,
                static_cast<std::size_t>(w) * 4);
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BLENDFUNCTION blend;
  blend.AlphaFormat = AC_SRC_ALPHA;
  {
    TDCStateScope state(G.DC);
    SetMapMode(G.DC, MM_TEXT);
    SetWindowOrgEx(G.DC, 0, 0, nullptr);
    SetViewportOrgEx(G.DC, 0, 0, nullptr);
    AlphaBlend(G.DC, box.left, box.top, w, h, memory, 0, 0, w, h, blend);
  }
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(bitmap);
}

// Brings what GDI+ drew to the DC's pixels.
void Publish(TDCGraphics& G, bool AFinal) {
  if (!G.Surface) {
    if (AFinal) CompositeScratch(G);
    return;
  }
  if (!SurfaceAlive(G)) return;
  BeginDCSurfaceAccess(G.DC);
  if (!G.Direct)
    for (const RECT& r : G.Clip) CopyScratch(G, r, true);
  EndDCSurfaceAccess(G.DC, true);
}

Status MakeBitmap(TDCGraphics& G, HDC ADC) {
  BeginDCSurfaceAccess(ADC);
  G.DC = ADC;
  G.Surface = GetDCSurface(ADC);
  if (G.Surface && G.Surface->Vector()) G.Surface = nullptr;   // a printed page: drawn as an image
  G.Origin = GetDCOrigin(ADC);
  G.Clip = GetDCSurfaceClipRects(ADC);
  BYTE* scan0 = nullptr;
  INT stride = 0;
  if (G.Surface && G.Clip.size() == 1 && G.Clip[0].left == G.Origin.x && G.Clip[0].top == G.Origin.y) {
    G.Direct = true;
    G.Width = G.Clip[0].right - G.Clip[0].left;
    G.Height = G.Clip[0].bottom - G.Clip[0].top;
    scan0 = reinterpret_cast<BYTE*>(G.Surface->Row(G.Origin.y) + G.Origin.x);
    stride = G.Surface->Stride();
  } else {
    if (G.Surface) {
      RECT box{};
      for (const RECT& r : G.Clip) {
        box.right = std::max(box.right, r.right);
        box.bottom = std::max(box.bottom, r.bottom);
      }
      G.Width = box.right - G.Origin.x;
      G.Height = box.bottom - G.Origin.y;
    } else {
      G.Width = GetDeviceCaps(ADC, HORZRES);
      G.Height = GetDeviceCaps(ADC, VERTRES);
    }
    G.Width = std::max(G.Width, 1);
    G.Height = std::max(G.Height, 1);
    if (!G.Scratch.Assign(static_cast<std::size_t>(G.Width) * G.Height)) return OutOfMemory;
    if (G.Surface) CopyScratch(G, RECT{0, 0, G.Surface->Width(), G.Surface->Height()}, false);
    scan0 = reinterpret_cast<BYTE*>(G.Scratch.data());
    stride = G.Width * 4;
  }
  Status status = Lib().GdipCreateBitmapFromScan0(G.Width, G.Height, stride, PixelFormat32bppPARGB, scan0, &G.Bitmap);
  if (status != Ok) return status;
  Lib().GdipBitmapSetResolution(G.Bitmap, static_cast<REAL>(GetDeviceCaps(ADC, LOGPIXELSX)),
                                static_cast<REAL>(GetDeviceCaps(ADC, LOGPIXELSY)));
  return Ok;
}

Status CreateOverDC(HDC ADC, HWND AWindow, GpGraphics** AGraphics) {
  if (!AGraphics) return InvalidParameter;
  *AGraphics = nullptr;
  if (!IsDC(ADC)) return InvalidParameter;
  auto g = std::make_unique<TDCGraphics>();
  g->Window = AWindow;
  Status status = MakeBitmap(*g, ADC);
  GpGraphics* graphics = nullptr;
  if (status == Ok) status = Lib().GdipGetImageGraphicsContext(g->Bitmap, &graphics);
  if (status != Ok) {
    if (g->Bitmap) Lib().GdipDisposeImage(g->Bitmap);
    return status;
  }
  std::lock_guard guard(Table().Lock);
  Table().DCs[graphics] = std::move(g);
  *AGraphics = graphics;
  return Ok;
}

Status CreateFromHDC(HDC ADC, GpGraphics** AGraphics) { return CreateOverDC(ADC, nullptr, AGraphics); }

Status CreateFromHDC2(HDC ADC, HANDLE, GpGraphics** AGraphics) { return CreateOverDC(ADC, nullptr, AGraphics); }

Status CreateFromHWND(HWND AWindow, GpGraphics** AGraphics) {
  if (!AGraphics) return InvalidParameter;
  *AGraphics = nullptr;
  HDC dc = GetDC(AWindow);
  if (!dc) return InvalidParameter;
  Status status = CreateOverDC(dc, AWindow, AGraphics);
  if (status != Ok) ReleaseDC(AWindow, dc);
  return status;
}

Status DeleteGraphics(GpGraphics* AGraphics) {
  if (!AGraphics) return InvalidParameter;
  std::unique_ptr<TDCGraphics> g;
  {
    std::lock_guard guard(Table().Lock);
    Table().Saved.erase(AGraphics);
    if (auto it = Table().DCs.find(AGraphics); it != Table().DCs.end()) {
      g = std::move(it->second);
      Table().DCs.erase(it);
    }
  }
  if (!g) return Lib().GdipDeleteGraphics(AGraphics);
  Lib().GdipFlush(AGraphics, FlushIntentionSync);
  Publish(*g, true);
  Status status = Lib().GdipDeleteGraphics(AGraphics);
  Lib().GdipDisposeImage(g->Bitmap);
  if (g->Window) ReleaseDC(g->Window, g->DC);
  return status;
}

Status Flush(GpGraphics* AGraphics, FlushIntention AIntention) {
  Status status = Lib().GdipFlush(AGraphics, AIntention);
  std::lock_guard guard(Table().Lock);
  if (TDCGraphics* g = Find(AGraphics); g && status == Ok) Publish(*g, false);
  return status;
}

Status GetDCOfGraphics(GpGraphics* AGraphics, HDC* ADC) {
  if (!AGraphics || !ADC) return InvalidParameter;
  *ADC = nullptr;
  std::lock_guard guard(Table().Lock);
  TDCGraphics* g = Find(AGraphics);
  // A graphics over an image has no platform DC of its own.
  if (!g) return NotImplemented;
  Lib().GdipFlush(AGraphics, FlushIntentionSync);
  Publish(*g, false);
  *ADC = g->DC;
  return Ok;
}

Status ReleaseDCOfGraphics(GpGraphics* AGraphics, HDC ADC) {
  if (!AGraphics) return InvalidParameter;
  std::lock_guard guard(Table().Lock);
  TDCGraphics* g = Find(AGraphics);
  if (!g || ADC != g->DC) return InvalidParameter;
  // GDI may have drawn meanwhile: the scratch buffer starts again from the surface.
  if (!g->Direct) LoadScratch(*g);
  return Ok;
}

Status SaveGraphics(GpGraphics* AGraphics, GraphicsState* AState) {
  if (!AGraphics || !AState) return InvalidParameter;
  GraphicsState library = 0;
  Status status = Lib().GdipSaveGraphics(AGraphics, &library);
  if (status != Ok) return status;
  auto& t = Table();
  std::lock_guard guard(t.Lock);
  *AState = t.NextState++;
  t.Saved[AGraphics].push_back(TSaved{*AState, library});
  return Ok;
}

Status RestoreGraphics(GpGraphics* AGraphics, GraphicsState AState) {
  if (!AGraphics) return InvalidParameter;
  GraphicsState library = 0;
  {
    auto& t = Table();
    std::lock_guard guard(t.Lock);
    auto it = t.Saved.find(AGraphics);
    if (it == t.Saved.end()) return Ok;
    auto& list = it->second;
    auto s = std::find_if(list.begin(), list.end(), [&](const TSaved& x) { return x.Ours == AState; });
    // A state discarded by an earlier restore (or never saved) restores nothing.
    if (s == list.end()) return Ok;
    library = s->Library;
    list.erase(s, list.end());
  }
  return Lib().GdipRestoreGraphics(AGraphics, library);
}

}  // namespace

std::vector<TOverride> GraphicsOverrides() {
  return {Override("GdipCreateFromHDC", &CreateFromHDC),
          Override("GdipCreateFromHDC2", &CreateFromHDC2),
          Override("GdipCreateFromHWND", &CreateFromHWND),
          Override("GdipCreateFromHWNDICM", &CreateFromHWND),
          Override("GdipDeleteGraphics", &DeleteGraphics),
          Override("GdipFlush", &Flush),
          Override("GdipGetDC", &GetDCOfGraphics),
          Override("GdipReleaseDC", &ReleaseDCOfGraphics),
          Override("GdipSaveGraphics", &SaveGraphics),
          Override("GdipRestoreGraphics", &RestoreGraphics)};
}

}  // namespace gdip::bridge
