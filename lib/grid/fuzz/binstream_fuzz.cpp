// libFuzzer target: the grid's binary cell stream reader over arbitrary input (see README.md beside
// this file).
//
// The first byte picks the call: even, LoadFromBinStream; odd, LoadAtPointFromBinStream at column
// (byte >> 1) & 7, row (byte >> 4) & 7. The rest is the stream. A refusal may only be the
// component reader's EReadError, the size list's EStringListError or EConvertError, a payload
// graphic's EInvalidGraphic for data it cannot decode, or EComponentError for an image naming its
// component with no valid name. A grid that
// loaded is saved, loaded into a second grid, saved again and loaded into a third: the second and
// third grids' streams must hold the same cell images (the first save settles number texts and
// font sizes into the stream's own form, the later ones must keep it).
#include <cstdint>
#include <memory>

#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/io/NeoGridBinStream.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/fuzz/FuzzSupport.h"
#include "platform/ui/BinaryFiler.h"
#include "lib/grid/fuzz/GridFuzzHost.h"
#include "platform/ui/Forms.h"
#include "platform/win/Headless.h"

namespace {

// Grids of more cells are not saved again: walking them is no test of the reader.
constexpr Int64 MaxRoundTripCells = 20000;

std::unique_ptr<TNeoStringGrid> NewGrid() {
  auto grid = std::make_unique<TNeoStringGrid>(nullptr);
  grid->SetParent(fuzz::GridHost());
  grid->SetColCount(6);
  grid->SetRowCount(6);
  return grid;
}

// The stream's cell images: everything after the grid's own image, whose ID is the writing
// grid's window and so differs from grid to grid.
TBytes CellImages(TNeoStringGrid& Grid) {
  TBytesStream stream;
  Grid.SaveToBinStream(&stream);
  stream.SetPosition(0);
  TGridPropIO props(nullptr);
  ReadComponent(&stream, &props);
  const TBytes all = stream.GetBytes();
  return TBytes(all.begin() + stream.GetPosition(), all.end());
}

// Loads a stream the grid wrote into a fresh grid; the grid's own output must never be refused.
std::unique_ptr<TNeoStringGrid> Reloaded(TNeoStringGrid& Grid) {
  TBytesStream stream;
  Grid.SaveToBinStream(&stream);
  stream.SetPosition(0);
  auto copy = NewGrid();
  try {
    copy->LoadFromBinStream(&stream);
  } catch (const Exception& e) {
    fuzz::Finding("a stream the grid wrote was refused", e.Message);
  }
  return copy;
}

bool Load(TNeoStringGrid& Grid, std::uint8_t Pick, TStream& Stream) {
  try {
    if (Pick % 2 == 0) Grid.LoadFromBinStream(&Stream);
    else Grid.LoadAtPointFromBinStream(TPoint{(Pick >> 1) & 7, (Pick >> 4) & 7}, &Stream);
  } catch (const EReadError&) {
    return false;
  } catch (const EStringListError&) {
    return false;
  } catch (const EConvertError&) {
    return false;
  } catch (const EInvalidGraphic&) {
    return false;
  } catch (const EComponentError&) {
    return false;
  } catch (const Exception& e) {
    fuzz::Finding("a stream was refused with an unexpected error", e.Message);
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  if (Size == 0) return 0;
  TBytesStream stream(TBytes(Data + 1, Data + Size));
  auto grid = NewGrid();
  if (!Load(*grid, Data[0], stream)) return 0;
  if (stream.GetPosition() > stream.GetSize()) fuzz::Finding("the reader went past the stream's end");
  if (Int64(grid->GetColCount()) * grid->GetRowCount() > MaxRoundTripCells) return 0;
  auto second = Reloaded(*grid);
  auto third = Reloaded(*second);
  if (CellImages(*second) != CellImages(*third)) fuzz::Finding("a stream the grid wrote reads back into other cells");
  return 0;
}
