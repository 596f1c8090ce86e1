// libFuzzer target: the print settings file (see README.md beside this file).
//
// The input is the INI file, its settings under the section "Print". LoadPrintSettings may refuse
// it only with EConvertError, and then the settings are the ones the grid held before (saved, they
// give the same file). Settings that loaded are saved, loaded into a second grid and saved again:
// both files must be the same. Then the first grid's print preview is drawn (a grid with a long
// cell, a merged block and a fixed row, so that every fit-to-page setting scales something).
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/io/NeoPrintSettings.h"
#include "platform/rtl/SysInfo.h"
#include "platform/rtl/fuzz/FuzzSupport.h"
#include "lib/grid/fuzz/GridFuzzHost.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/win/Headless.h"

namespace {

std::unique_ptr<TNeoStringGrid> NewGrid() {
  auto grid = std::make_unique<TNeoStringGrid>(nullptr);
  grid->SetParent(fuzz::GridHost());
  grid->SetColCount(4);
  grid->SetRowCount(4);
  grid->SetCells(1, 0, u"Name");
  grid->SetCells(1, 1, String(300, u'w'));
  grid->SetCells(2, 2, u"short");
  grid->MergeCells(2, 2, 2, 2);
  return grid;
}

std::string Saved(TNeoStringGrid& Grid, const String& File) {
  unlink(UTF8Encode(File).c_str());
  Grid.SavePrintSettings(File, u"Print");
  std::string bytes;
  if (!ReadFileBytes(File, bytes)) fuzz::Finding("the saved settings cannot be read");
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  static const String inFile = fuzz::ScratchFile("print-in.ini");
  static const String firstFile = fuzz::ScratchFile("print-first.ini");
  static const String secondFile = fuzz::ScratchFile("print-second.ini");
  fuzz::GridHost();
  const std::string_view bytes(reinterpret_cast<const char*>(Data), Size);
  if (!WriteFileAtomically(inFile, bytes)) fuzz::Finding("the scratch file cannot be written");

  auto grid = NewGrid();
  const std::string before = Saved(*grid, firstFile);
  try {
    grid->LoadPrintSettings(inFile, u"Print");
  } catch (const EConvertError&) {
    if (Saved(*grid, firstFile) != before)
      fuzz::Finding("a refused settings file changed the settings");
    return 0;
  }
  const std::string first = Saved(*grid, firstFile);
  auto second = NewGrid();
  second->LoadPrintSettings(firstFile, u"Print");
  if (Saved(*second, secondFile) != first)
    fuzz::Finding("saved print settings load as other settings");

  TBitmap page;
  page.SetSize(210, 297);
  grid->SetPreviewPage(1);
  grid->PrintPreview(page.GetCanvas(), TRect{0, 0, 210, 297});
  return 0;
}
