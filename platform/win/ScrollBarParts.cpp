// The parts of one scroll bar: drawing, hit-testing and the mouse.
#include "platform/win/ScrollBarParts.h"

#include <algorithm>

#include "platform/rtl/Math.h"
#include "platform/win/Windows.h"

namespace {

// Milliseconds a held arrow or track waits before its first repeat; from then on it repeats every
// kRepeat.
constexpr UINT kFirstRepeat = 400;
constexpr UINT kRepeat = 50;
constexpr int kMinThumb = 8;

}  // namespace

// The arrows are square, as long as the bar is thick, but at most half the bar's length so that
// they cannot overlap: a bar 16 thick and 20 long gets arrows of 10 and no track.
int TScrollBarParts::ArrowSize() const {
  int along = Vertical ? Bounds.bottom - Bounds.top : Bounds.right - Bounds.left;
  int across = Vertical ? Bounds.right - Bounds.left : Bounds.bottom - Bounds.top;
  return std::min(across, along / 2);
}

int TScrollBarParts::TrackLength() const {
  int along = Vertical ? Bounds.bottom - Bounds.top : Bounds.right - Bounds.left;
  return std::max(0, along - 2 * ArrowSize());
}

// With a page, the last position is the one that shows the range's end: 0 .. 99 with a page of 10
// stops at 90. A page wider than the range leaves only Min.
int TScrollBarParts::MaxPosition() const { return Page > 0 ? std::max(Min, Max - Page + 1) : Max; }

// The thumb takes the page's share of the track: a page of 25 in 0 .. 99 on a track of 200 gives
// 50. It stays at least kMinThumb long to be grabbed, unless the track itself is shorter.
int TScrollBarParts::ThumbLength() const {
  int track = TrackLength();
  int range = Max - Min + 1;
  int len = Page > 0 && range > 0 ? MulDiv(track, std::min(Page, range), range) : ArrowSize();
  len = std::max(len, std::min(kMinThumb, track));
  return std::min(len, track);
}

// Uses TrackPosition, so a dragged thumb is placed where the mouse took it even if the owner has
// not changed Position.
int TScrollBarParts::ThumbOffset() const {
  int span = TrackLength() - ThumbLength();
  int range = MaxPosition() - Min;
  if (range <= 0 || span <= 0) return 0;
  return MulDiv(std::clamp(TrackPosition(), Min, MaxPosition()) - Min, span, range);
}

// The inverse of ThumbOffset: with a span of 80 and positions 0 .. 40, offset 20 gives 10. Without
// room to move there is no span to divide by, and Min is the answer.
int TScrollBarParts::PositionAt(int Offset) const {
  int span = TrackLength() - ThumbLength();
  int range = MaxPosition() - Min;
  if (span <= 0) return Min;
  return Min + MulDiv(std::clamp(Offset, 0, span), range, span);
}

RECT TScrollBarParts::PartRect(TScrollPart Part) const {
  int a = ArrowSize();
  int start = Vertical ? Bounds.top : Bounds.left;
  int end = Vertical ? Bounds.bottom : Bounds.right;
  int trackStart = start + a, trackEnd = end - a;
  // Each part ends where the next one starts, so the five parts fill the bar without gaps.
  int thumbStart = trackStart + ThumbOffset(), thumbEnd = thumbStart + ThumbLength();
  int from = 0, to = 0;
  switch (Part) {
    case spLineUp: from = start; to = trackStart; break;
    case spLineDown: from = trackEnd; to = end; break;
    case spPageUp: from = trackStart; to = thumbStart; break;
    case spPageDown: from = thumbEnd; to = trackEnd; break;
    case spThumb: from = thumbStart; to = thumbEnd; break;
    default: return RECT{};
  }
  return Vertical ? RECT{Bounds.left, from, Bounds.right, to} : RECT{from, Bounds.top, to, Bounds.bottom};
}

TScrollPart TScrollBarParts::HitTest(POINT P) const {
  if (!PtInRect(&Bounds, P)) return spNone;
  for (TScrollPart part : {spLineUp, spLineDown, spThumb, spPageUp, spPageDown}) {
    RECT r = PartRect(part);
    if (PtInRect(&r, P)) return part;
  }
  return spNone;
}

void TScrollBarParts::Paint(HDC DC) {
  bool active = Enabled && MaxPosition() > Min;
  UINT inactive = (active ? 0 : DFCS_INACTIVE) | (Flat ? DFCS_FLAT : 0);
  RECT up = PartRect(spLineUp), down = PartRect(spLineDown);
  DrawFrameControl(DC, &up, DFC_SCROLL,
                   (Vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | inactive | (Pressed() == spLineUp ? DFCS_PUSHED | DFCS_FLAT : 0));
  DrawFrameControl(DC, &down, DFC_SCROLL,
                   (Vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | inactive |
                       (Pressed() == spLineDown ? DFCS_PUSHED | DFCS_FLAT : 0));
  // The whole track is filled first; the held page and then the thumb are painted over it.
  RECT track = Vertical ? RECT{Bounds.left, up.bottom, Bounds.right, down.top}
                        : RECT{up.right, Bounds.top, down.left, Bounds.bottom};
  HBRUSH trackBrush = CreateSolidBrush(TrackColor != CLR_INVALID ? TrackColor : GetSysColor(COLOR_SCROLLBAR));
  FillRect(DC, &track, trackBrush);
  DeleteObject(trackBrush);
  for (TScrollPart page : {spPageUp, spPageDown})
    if (Pressed() == page) {
      RECT r = PartRect(page);
      HBRUSH b = CreateSolidBrush(GetSysColor(COLOR_3DDKSHADOW));
      FillRect(DC, &r, b);
      DeleteObject(b);
    }
  if (active) {
    RECT thumb = PartRect(spThumb);
    FillRect(DC, &thumb, GetSysColorBrush(COLOR_BTNFACE));
    if (Flat)
      FrameRect(DC, &thumb, GetSysColorBrush(COLOR_BTNSHADOW));
    else
      DrawEdge(DC, &thumb, EDGE_RAISED, BF_RECT);
  }
}

bool TScrollBarParts::MouseDown(HWND Owner, POINT P) {
  TScrollPart part = HitTest(P);
  if (part == spNone) return false;
  // The press is taken but starts nothing: no capture, no timer, and Tracking stays false.
  if (!Enabled || MaxPosition() <= Min) return true;
  FOwner = Owner;
  FPressed = part;
  FHot = true;
  SetCapture(Owner);
  if (part == spThumb) {
    // The thumb's rectangle follows the track position once it is pressed: it starts where the
    // thumb is.
    FTrackPos = Position;
    RECT thumb = PartRect(spThumb);
    // Kept for the whole drag, so the thumb stays under the pointer at the point where it was
    // grabbed.
    FDragOffset = Vertical ? P.y - thumb.top : P.x - thumb.left;
    return true;
  }
  FFirstRepeat = true;
  Step();
  SetTimer(Owner, RepeatTimerId, kFirstRepeat, TimerProc);
  return true;
}

// Reports the code with the present Position; moving it is left to OnScroll's receiver.
void TScrollBarParts::Step() {
  switch (FPressed) {
    case spLineUp: if (OnScroll) OnScroll(SB_LINEUP, Position); break;
    case spLineDown: if (OnScroll) OnScroll(SB_LINEDOWN, Position); break;
    case spPageUp: if (OnScroll) OnScroll(SB_PAGEUP, Position); break;
    case spPageDown: if (OnScroll) OnScroll(SB_PAGEDOWN, Position); break;
    default: break;
  }
}

void TScrollBarParts::TimerTick() {
  if (FPressed == spNone || FPressed == spThumb) return;
  if (FFirstRepeat) {
    FFirstRepeat = false;
    // Setting a timer with the same window and id replaces the long first delay with the short
    // one.
    SetTimer(FOwner, RepeatTimerId, kRepeat, TimerProc);
  }
  // A page press stops once the thumb has reached the pointer.
  if (FHot) Step();
}

void TScrollBarParts::MouseMove(POINT P) {
  if (FPressed == spNone) return;
  if (FPressed == spThumb) {
    int a = ArrowSize();
    int start = (Vertical ? Bounds.top : Bounds.left) + a;
    // The thumb's start, measured from the track's: with the track at 16, a grab 5 into the thumb
    // and the pointer at 61, the offset is 40.
    int offset = (Vertical ? P.y : P.x) - start - FDragOffset;
    int pos = PositionAt(offset);
    if (pos != FTrackPos) {
      FTrackPos = pos;
      if (OnScroll) OnScroll(SB_THUMBTRACK, pos);
    }
    return;
  }
  // Sliding off the held part pauses the repeats and its pressed look; sliding back resumes both.
  FHot = HitTest(P) == FPressed;
}

void TScrollBarParts::MouseUp(POINT) {
  if (FPressed == spNone) return;
  TScrollPart part = FPressed;
  // Cleared before the callbacks below, so Tracking and TrackPosition already answer as released
  // while they run.
  FPressed = spNone;
  FHot = false;
  KillTimer(FOwner, RepeatTimerId);
  if (GetCapture() == FOwner) ReleaseCapture();
  if (part == spThumb && OnScroll) OnScroll(SB_THUMBPOSITION, FTrackPos);
  if (OnScroll) OnScroll(SB_ENDSCROLL, Position);
}

