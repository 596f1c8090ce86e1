// libFuzzer target: a paste of every clipboard format into a grid (see README.md beside this file).
//
// The first byte picks what lies on the clipboard and how the grid takes it:
// - bits 0-1: the format of the rest: Unicode text (the rest as UTF-16), rich text, the grid's
//   cell stream, or HTML (which a grid does not paste: the grid must stay as it was);
// - bit 2: the grid may grow rows and columns; bit 3: rows are inserted (paInsert);
// - bit 4: the paste goes into a 2 x 2 selection with smart paste, else to the target cell: at
//   (0, 0), the save range's start, through PasteFromClipboard, elsewhere into that one cell selected;
// - bits 5-7: the target column and row (modulo the grid's six).
// The grid holds 6 x 6 cells "c,r" and allows every clipboard format. A cell stream may be refused
// only with the errors of its reader (EReadError, EStringListError, EConvertError, EInvalidGraphic,
// EComponentError); a text or rich text never. Whatever the input, the grid grows by no more than
// the input could describe, and a cell stream pasted in place (no insert, no smart paste) changes
// no cell outside the block its counts claim at the target.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/io/NeoGridBinStream.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/fuzz/FuzzSupport.h"
#include "platform/ui/BinaryFiler.h"
#include "lib/grid/fuzz/GridFuzzHost.h"
#include "platform/ui/Forms.h"
#include "platform/win/Headless.h"
#include "platform/win/WinBase.h"
#include "platform/win/WinUser.h"

namespace {

constexpr Integer Side = 6;

enum TClipFormat { cfText, cfRich, cfCells, cfHtml };

UINT FormatId(TClipFormat Format) {
  switch (Format) {
    case cfText: return CF_UNICODETEXT;
    case cfRich: return RegisterClipboardFormat(u"Rich Text Format");
    case cfCells: return RegisterClipboardFormat(u"TNeoStringGrid Cells");
    case cfHtml: return RegisterClipboardFormat(u"HTML Format");
  }
  return CF_UNICODETEXT;
}

void PutOnClipboard(TClipFormat Format, const std::string& Bytes) {
  if (!OpenClipboard(nullptr)) fuzz::Finding("the clipboard cannot be opened");
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, Bytes.size());
  if (!block) fuzz::Finding("no clipboard block");
  if (!Bytes.empty()) {
    std::memcpy(GlobalLock(block), Bytes.data(), Bytes.size());
    GlobalUnlock(block);
  }
  SetClipboardData(FormatId(Format), block);
  CloseClipboard();
}

String CellName(Integer C, Integer R) { return IntToStr(C) + u"," + IntToStr(R); }

std::unique_ptr<TNeoStringGrid> NewGrid(std::uint8_t Pick) {
  auto grid = std::make_unique<TNeoStringGrid>(nullptr);
  grid->SetParent(fuzz::GridHost());
  grid->SetColCount(Side);
  grid->SetRowCount(Side);
  grid->SetFixedCols(0);
  grid->SetFixedRows(0);
  TGridOptions options = grid->GetOptions();
  options.Include(goEditing);
  grid->SetOptions(options);
  TNavigation* nav = grid->GetNavigation();
  nav->SetAllowFmtClipboard(true);
  nav->SetAllowRTFClipboard(true);
  nav->SetAllowClipboardRowGrow(Pick & 4);
  nav->SetAllowClipboardColGrow(Pick & 4);
  nav->SetClipboardPasteAction(Pick & 8 ? paInsert : paReplace);
  nav->SetAllowSmartClipboard(Pick & 16);
  for (Integer r = 0; r < Side; ++r)
    for (Integer c = 0; c < Side; ++c) grid->SetCells(c, r, CellName(c, r));
  return grid;
}

// The counts a cell stream claims, or {-1, -1} when its grid image does not read.
TPoint ClaimedBlock(const std::string& Bytes) {
  TBytesStream stream(TBytes(Bytes.begin(), Bytes.end()));
  TGridPropIO props(nullptr);
  try {
    ReadComponent(&stream, &props);
  } catch (const Exception&) {
    return TPoint{-1, -1};
  }
  return TPoint{props.FColCount, props.FRowCount};
}

bool IsStreamRefusal(const Exception& E) {
  return dynamic_cast<const EReadError*>(&E) || dynamic_cast<const EStringListError*>(&E) ||
         dynamic_cast<const EConvertError*>(&E) || dynamic_cast<const EInvalidGraphic*>(&E) ||
         dynamic_cast<const EComponentError*>(&E);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  if (Size == 0) return 0;
  const std::uint8_t pick = Data[0];
  const auto format = static_cast<TClipFormat>(pick & 3);
  std::string bytes(reinterpret_cast<const char*>(Data + 1), Size - 1);
  if (format == cfText) bytes.append(2, '\0');
  PutOnClipboard(format, bytes);

  auto grid = NewGrid(pick);
  const Integer at = (pick >> 5) % Side;
  const bool smart = pick & 16;
  try {
    if (smart) {
      grid->SetSelection(
          GridRectOf(at, at, std::min(at + 1, Side - 1), std::min(at + 1, Side - 1)));
      grid->PasteSelectionFromClipboard();
    } else {
      grid->SetSelection(GridRectOf(at, at, at, at));
      if (at == 0) grid->PasteFromClipboard();
      else grid->PasteSelectionFromClipboard();
    }
  } catch (const Exception& e) {
    if (format != cfCells || !IsStreamRefusal(e))
      fuzz::Finding("a paste failed with an unexpected error", e.Message);
  }

  // Every row or column added stands for at least one byte of the input.
  const Int64 most = Side + 2 * static_cast<Int64>(Size) + 1;
  if (grid->GetColCount() > most || grid->GetRowCount() > most)
    fuzz::Finding("the grid grew beyond what the clipboard could describe");
  if (format == cfHtml) {
    if (grid->GetColCount() != Side || grid->GetRowCount() != Side)
      fuzz::Finding("an HTML paste changed the counts");
    for (Integer r = 0; r < Side; ++r)
      for (Integer c = 0; c < Side; ++c)
        if (grid->GetCells(c, r) != CellName(c, r)) fuzz::Finding("an HTML paste changed a cell");
  }
  if (format == cfCells && !smart && !(pick & 8)) {
    // Counts up to 2,147,483,647 from the target on: the block's far edges in 64 bits.
    const TPoint block = ClaimedBlock(bytes);
    const Int64 right = at + static_cast<Int64>(block.x) - 1, bottom = at + static_cast<Int64>(block.y) - 1;
    for (Integer r = 0; r < Side; ++r)
      for (Integer c = 0; c < Side; ++c) {
        const bool in = c >= at && c <= right && r >= at && r <= bottom;
        if (!in && grid->GetCells(c, r) != CellName(c, r))
          fuzz::Finding("a cell stream changed a cell outside its block", grid->GetCells(c, r),
                        CellName(c, r));
      }
  }
  return 0;
}
