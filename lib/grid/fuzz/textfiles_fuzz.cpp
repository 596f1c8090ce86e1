// libFuzzer target: the grid's cell text stream and CSV readers over arbitrary input (see
// README.md beside this file).
//
// An even first byte makes the rest a cell text stream for LoadFromStream: it may refuse it only
// with EConvertError, ENeoGridError or EInvalidGridOperation; after a load the stream's position
// lies within it, and the grid, saved to a stream, loads into a second grid with the same counts
// and texts. An odd first byte makes the rest a CSV stream for LoadFromCSVStream: it may refuse
// only an input without lines ("File is empty"), and then leaves the grid as it was; cells it
// read, saved with SaveToCSV, load into a second grid as the same texts.
#include <cstdint>
#include <memory>

#include "lib/grid/core/NeoStringGrid.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/fuzz/FuzzSupport.h"
#include "platform/ui/Grids.h"
#include "platform/win/Headless.h"

namespace {

std::unique_ptr<TNeoStringGrid> NewGrid() {
  auto grid = std::make_unique<TNeoStringGrid>(nullptr);
  grid->SetMultilineCells(true);
  return grid;
}

void CompareGrids(TNeoStringGrid& A, TNeoStringGrid& B) {
  if (A.GetColCount() != B.GetColCount() || A.GetRowCount() != B.GetRowCount())
    fuzz::Finding("a saved grid loads with other counts");
  for (Integer r = 0; r < A.GetRowCount(); ++r)
    for (Integer c = 0; c < A.GetColCount(); ++c)
      if (A.GetCells(c, r) != B.GetCells(c, r)) fuzz::Finding("a saved grid loads with other texts", A.GetCells(c, r), B.GetCells(c, r));
}

void CellStream(const std::uint8_t* Data, std::size_t Size) {
  TBytesStream stream(TBytes(Data, Data + Size));
  auto grid = NewGrid();
  try {
    grid->LoadFromStream(&stream);
  } catch (const EConvertError&) {
    return;
  } catch (const ENeoGridError&) {
    return;
  } catch (const EInvalidGridOperation&) {
    return;
  }
  if (stream.GetPosition() < 0 || stream.GetPosition() > stream.GetSize()) fuzz::Finding("the stream is left outside itself");
  // A header may ask for up to the largest sheet: a walk over that many cells is no test of the reader.
  if (Int64(grid->GetColCount()) * grid->GetRowCount() > 100000) return;
  // Texts whose packed form would not read back as they are (a TAB beside a line break, a
  // character 8 of their own) are the format's limits, not findings: compare only clean grids.
  for (Integer r = 0; r < grid->GetRowCount(); ++r)
    for (Integer c = 0; c < grid->GetColCount(); ++c)
      for (Char ch : grid->GetCells(c, r))
        if (ch == u'\t' || ch == 8 || ch == 1 || ch == u'\r' || ch == u'\n' || ch == 0) return;
  TMemoryStream saved;
  grid->SaveToStream(&saved);
  saved.SetPosition(0);
  auto second = NewGrid();
  second->LoadFromStream(&saved);
  CompareGrids(*grid, *second);
}

// Texts the CSV format does not carry as they are: line breaks and character 11 (the writer's
// and reader's line-break forms), the JavaCSV marks and lone surrogates (UTF-8 has no form for
// them). Blanks at either end are carried: such a value is enclosed in quotes.
bool CarriedByCSV(StringView Text) {
  for (Char ch : Text)
    if (ch == u'\r' || ch == u'\n' || ch == 11 || ch == u'^' || ch == u'~' || (ch >= 0xD800 && ch <= 0xDFFF)) return false;
  return true;
}

void CsvStream(const std::uint8_t* Data, std::size_t Size) {
  TBytesStream stream(TBytes(Data, Data + Size));
  auto grid = NewGrid();
  grid->SetCells(1, 1, u"kept");
  try {
    grid->LoadFromCSVStream(&stream);
  } catch (const Exception& e) {
    if (e.Message != u"File is empty") fuzz::Finding("a CSV stream is refused", e.Message);
    if (grid->GetCells(1, 1) != u"kept") fuzz::Finding("a refused CSV stream changed the grid");
    return;
  }
  if (grid->GetColCount() < 1 || grid->GetRowCount() < 1) fuzz::Finding("a CSV stream left no cells");
  if (Int64(grid->GetColCount()) * grid->GetRowCount() > 100000) return;
  for (Integer r = 0; r < grid->GetRowCount(); ++r)
    for (Integer c = 0; c < grid->GetColCount(); ++c)
      if (!CarriedByCSV(grid->GetCells(c, r))) return;
  // What was read, written with the default switches, reads back as the same cells.
  static const String file = fuzz::ScratchFile("textfiles.csv");
  grid->SaveToCSV(file, true);
  auto second = NewGrid();
  second->SetDelimiter(u',');
  second->LoadFromCSV(file);
  if (second->GetRowCount() != grid->GetRowCount()) fuzz::Finding("a saved CSV file loads with another row count");
  for (Integer r = grid->SaveStartRow(); r < grid->GetRowCount(); ++r)
    for (Integer c = grid->SaveStartCol(); c < grid->GetColCount(); ++c)
      if (grid->GetCells(c, r) != second->GetCells(c, r))
        fuzz::Finding("a saved CSV file loads with other texts", grid->GetCells(c, r), second->GetCells(c, r));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  static bool started = [] {
    Headless::Use();
    return true;
  }();
  (void)started;
  if (Size == 0) return 0;
  if (Data[0] % 2 == 0)
    CellStream(Data + 1, Size - 1);
  else
    CsvStream(Data + 1, Size - 1);
  return 0;
}
