// libFuzzer target: the grid's filter file read by LoadFilter (see README.md beside this file).
//
// The input is the INI file. Only EConvertError may leave LoadFilter, and then the filter is the
// one it held before; a filter that loaded is saved with SaveFilter and loads into a second grid
// as the same items.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/data/NeoFilter.h"
#include "platform/rtl/SysInfo.h"
#include "platform/rtl/fuzz/FuzzSupport.h"
#include "platform/win/Headless.h"

namespace {

bool SameItems(TFilter& A, TFilter& B) {
  if (A.GetCount() != B.GetCount()) return false;
  for (Integer i = 0; i < A.GetCount(); ++i) {
    const TFilterData& a = *A.GetItems(i);
    const TFilterData& b = *B.GetItems(i);
    if (a.GetCondition() != b.GetCondition() || a.GetColumn() != b.GetColumn() ||
        a.GetOperation() != b.GetOperation() || a.GetMethod() != b.GetMethod() ||
        a.GetCaseSensitive() != b.GetCaseSensitive() || a.GetEnabled() != b.GetEnabled() ||
        a.GetRemoveAccented() != b.GetRemoveAccented() || a.GetPrefix() != b.GetPrefix() ||
        a.GetSuffix() != b.GetSuffix() || a.GetFriendlyName() != b.GetFriendlyName() ||
        a.GetFilterType() != b.GetFilterType())
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  static const String inFile = fuzz::ScratchFile("filter-in.ini");
  static const String outFile = fuzz::ScratchFile("filter-out.ini");
  static bool started = [] {
    Headless::Use();
    return true;
  }();
  (void)started;
  const std::string_view bytes(reinterpret_cast<const char*>(Data), Size);
  if (!WriteFileAtomically(inFile, bytes)) fuzz::Finding("the scratch file cannot be written");
  auto grid = std::make_unique<TNeoStringGrid>(nullptr);
  grid->GetFilter()->Add(1, u"before", foNONE);
  try {
    grid->LoadFilter(inFile);
  } catch (const EConvertError&) {
    if (grid->GetFilter()->GetCount() != 1 || grid->GetFilter()->GetItems(0)->GetCondition() != u"before")
      fuzz::Finding("a refused filter file changed the filter");
    return 0;
  }
  grid->SaveFilter(outFile);
  auto second = std::make_unique<TNeoStringGrid>(nullptr);
  second->LoadFilter(outFile);
  if (!SameItems(*grid->GetFilter(), *second->GetFilter())) fuzz::Finding("a saved filter loads as another one");
  return 0;
}
