// A window with a grid of the rows of a CSV file. With --print it writes the number of rows and
// the last row's first cell instead of showing the window (for a run without a display).
#include <cstdio>
#include <cstring>

#include "lib/grid/core/NeoGridUnits.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "platform/rtl/Units.h"
#include "platform/ui/Forms.h"
#include "platform/win/WinSystem.h"

int main(int argc, char** argv) {
  if (argc < 2) return std::fprintf(stderr, "usage: hello-grid FILE.csv [--print]\n"), 2;
  InitWindowSystem();
  RegisterNeoGridUnits();
  TUnitsScope units;
  Application->Initialize();
  TForm* form = nullptr;
  Application->CreateForm(form);
  form->SetCaption(u"Hello, grid");
  form->SetBounds(100, 100, 640, 480);
  auto* grid = new TNeoStringGrid(form);
  grid->SetParent(form);
  grid->SetAlign(alClient);
  grid->LoadFromCSV(UTF8ToString(argv[1]));
  if (argc > 2 && std::strcmp(argv[2], "--print") == 0) {
    const Integer last = grid->GetRowCount() - 1;
    std::printf("%d rows; last: %s\n", grid->GetRowCount(), UTF8Encode(grid->GetCells(0, last)).c_str());
    return 0;
  }
  Application->Run();
  return 0;
}
