// libFuzzer target: the grid's column widths read from an INI file or the registry store (see
// README.md beside this file).
//
// The first byte picks the store (even: an INI file, odd: the registry store file) and the column
// count (1 + (byte / 2) % 32); the rest is the store's file, read by LoadColSizes under the key
// "Grid". Every width then lies in 0 .. 65535 times the scale, or all stayed as they were; every
// cell rectangle has its left edge at or before its right one and a size that is their
// difference; and widths saved with SaveColSizes load into a second grid as the same widths. Only
// Exception descendants may leave a call.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "lib/grid/core/NeoStringGrid.h"
#include "platform/rtl/Registry.h"
#include "platform/rtl/SysInfo.h"
#include "platform/rtl/fuzz/FuzzSupport.h"
#include "platform/ui/Forms.h"
#include "platform/win/Headless.h"

namespace {

std::vector<Integer> WidthsOf(TNeoStringGrid& Grid) {
  std::vector<Integer> widths;
  for (Integer c = 0; c < Grid.GetColCount(); ++c) widths.push_back(Grid.GetColWidths(c));
  return widths;
}

std::unique_ptr<TNeoStringGrid> NewGrid(Integer Columns, TColumnSizeLocation Location, const String& Key) {
  auto grid = std::make_unique<TNeoStringGrid>(nullptr);
  grid->SetColCount(Columns);
  grid->SetRowCount(3);
  grid->GetColumnSize()->SetLocation(Location);
  grid->GetColumnSize()->SetKey(Key);
  grid->GetColumnSize()->SetSection(u"Grid");
  return grid;
}

void CheckRects(TNeoStringGrid& Grid) {
  for (Integer c = 0; c < Grid.GetColCount(); ++c)
    for (Integer r = 0; r < Grid.GetRowCount(); ++r) {
      TRect virt = Grid.VirtualCellRect(c, r), cell = Grid.CellRect(c, r);
      if (virt.left > virt.right || cell.left > cell.right) fuzz::Finding("a cell's left edge lies after its right one");
      if (Grid.CellSize(c, r).x != virt.right - virt.left) fuzz::Finding("a cell's size is not its width");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  static const String iniFile = fuzz::ScratchFile("colsizes.ini");
  static const String registryFile = fuzz::ScratchFile("colsizes-registry");
  static bool started = [] {
    Headless::Use();
    setenv("ZELK_REGISTRY", UTF8Encode(registryFile).c_str(), 1);
    return true;
  }();
  (void)started;
  if (Size == 0) return 0;
  const bool registry = Data[0] % 2 == 1;
  const Integer columns = 1 + (Data[0] / 2) % 32;
  const std::string_view bytes(reinterpret_cast<const char*>(Data + 1), Size - 1);
  if (registry) {
    // The store notices a file gone before it takes a new one.
    unlink(UTF8Encode(registryFile).c_str());
    TRegistry().KeyExists(u"\\Zelk Fuzz Probe");
  }
  if (!WriteFileAtomically(registry ? registryFile : iniFile, bytes)) fuzz::Finding("the scratch store cannot be written");
  const TColumnSizeLocation location = registry ? clRegistry : clIniFile;
  const String key = registry ? String(u"Software\\ZelkFuzz") : iniFile;
  auto grid = NewGrid(columns, location, key);
  const std::vector<Integer> before = WidthsOf(*grid);
  try {
    grid->LoadColSizes();
  } catch (const Exception&) {
    if (WidthsOf(*grid) != before) fuzz::Finding("a refused store changed the widths");
    return 0;
  }
  const std::vector<Integer> loaded = WidthsOf(*grid);
  if (loaded != before) {
    const Double limit = 65535 * grid->GetDPIScale() + 1;
    for (Integer w : loaded)
      if (w < 0 || w > limit) fuzz::Finding("a stored width outside 0 .. 65535 was taken over");
  }
  CheckRects(*grid);
  try {
    grid->SaveColSizes();
  } catch (const Exception&) {
    return 0;   // a store the registry cannot write back (another type under a name) is no finding
  }
  auto second = NewGrid(columns, location, key);
  second->LoadColSizes();
  if (WidthsOf(*second) != loaded) fuzz::Finding("saved widths do not load back");
  return 0;
}
