#pragma once
// Every property of a cell's properties object in one line, the ones a copy leaves out included:
// two objects describe alike when a test can tell them apart by no property.
#include <sstream>
#include <string>

#include "lib/grid/core/NeoBaseGrid.h"
#include "platform/rtl/SysUtils.h"

inline std::string Describe(TCellProperties* P) {
  std::ostringstream out;
  out << "base " << P->GetIsBaseCell() << " span " << P->GetCellSpanX() << "," << P->GetCellSpanY() << " owner "
      << P->GetOwnerCol() << "," << P->GetOwnerRow() << " object " << P->GetCellObject() << " align "
      << P->GetAlignment() << " border " << P->GetBorderColor() << "/" << P->GetBorderWidth() << " brush "
      << P->GetBrushColor() << " to " << P->GetBrushColorTo() << " style " << P->GetBrushStyle() << " font "
      << P->GetFontColor() << " '" << UTF8Encode(P->GetFontName()) << "' " << P->GetFontSize() << " style "
      << P->GetFontStyle().ToBits() << " editor " << P->GetEditor() << " gradient " << P->GetGradientDirection()
      << " read-only " << P->GetReadOnly() << " valign " << P->GetVAlignment() << " wrap " << P->GetWordWrap()
      << " level " << P->GetNodeLevel() << " calc " << P->GetCalcType() << " collapsed " << P->GetMergeCollaps();
  return out.str();
}
