// The GDI scope helpers: each puts back what it changed when it ends, and the owning one deletes
// its object only after the old one is back.
#include "platform/win/GdiScope.h"
#include "platform/win/tests/GdiTestUtil.h"

namespace {

// Draws through the scope helpers on a small white canvas, each helper in an inner block so that
// its destructor has run before the checks after it read the DC's current object, the handle's
// type or the pixels.
TEST(GdiScope, SelectionsEndWithTheOldObjectBackAndOnlyOwnedOnesDeleted) {
  TGdiCanvas c(40, 30);
  HGDIOBJ oldPen = GetCurrentObject(c.DC, OBJ_PEN);
  HPEN kept = CreatePen(PS_SOLID, 3, RGB(255, 0, 0));
  {
    TSelectObjectScope scope(c.DC, kept);
    EXPECT_EQ(GetCurrentObject(c.DC, OBJ_PEN), kept);
  }
  EXPECT_EQ(GetCurrentObject(c.DC, OBJ_PEN), oldPen);
  EXPECT_EQ(GetObjectType(kept), OBJ_PEN);
  DeleteObject(kept);

  HGDIOBJ oldBrush = GetCurrentObject(c.DC, OBJ_BRUSH);
  HBRUSH owned = CreateSolidBrush(RGB(0, 0, 255));
  {
    TOwnedObjectScope scope(c.DC, owned);
    EXPECT_EQ(GetCurrentObject(c.DC, OBJ_BRUSH), owned);
    RECT r{0, 0, 10, 10};
    FillRect(c.DC, &r, owned);
  }
  EXPECT_EQ(GetCurrentObject(c.DC, OBJ_BRUSH), oldBrush);
  // GetObjectType gives 0 for a handle that is no longer valid, so the test must not delete this
  // brush again.
  EXPECT_EQ(GetObjectType(owned), 0);
  EXPECT_EQ(c.At(5, 5), RGB(0, 0, 255));
}

TEST(GdiScope, StateScopeClipsForItsScopeOnly) {
  TGdiCanvas c(40, 30);
  RECT all{0, 0, 40, 30};
  HBRUSH black = CreateSolidBrush(RGB(0, 0, 0)), green = CreateSolidBrush(RGB(0, 200, 0));
  {
    TDCStateScope clip(c.DC, RECT{10, 10, 20, 20});
    FillRect(c.DC, &all, black);
  }
  // Ink's right and bottom lie one past the last painted pixel: 19 + 1 = 20.
  EXPECT_EQ(c.Ink(), (RECT{10, 10, 20, 20}));
  FillRect(c.DC, &all, green);
  // This pixel lay outside the clip, so green here shows the clip is gone.
  EXPECT_EQ(c.At(1, 1), RGB(0, 200, 0));
  EXPECT_EQ(c.At(15, 15), RGB(0, 200, 0));
  DeleteObject(black);
  DeleteObject(green);
}

TEST(GdiScope, MemoryDCDrawsOffScreenForBitBlt) {
  TGdiCanvas c(40, 30);
  {
    TMemoryDC memory(c.DC, 8, 6);
    EXPECT_EQ(GetCurrentObject(memory.Get(), OBJ_BITMAP), memory.Bitmap());
    RECT r{0, 0, 8, 6};
    HBRUSH red = CreateSolidBrush(RGB(220, 0, 0));
    FillRect(memory.Get(), &r, red);
    DeleteObject(red);
    // Copies while the memory DC still exists; 8 by 6 pixels placed at (20, 10) end at (28, 16).
    BitBlt(c.DC, 20, 10, 8, 6, memory.Get(), 0, 0, SRCCOPY);
  }
  EXPECT_EQ(c.Ink(), (RECT{20, 10, 28, 16}));
  EXPECT_EQ(c.At(24, 12), RGB(220, 0, 0));
}

}  // namespace
