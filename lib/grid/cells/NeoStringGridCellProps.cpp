// TNeoStringGrid: per-cell properties (colours, font, alignment, word wrap) one cell at a time and
// over rectangles of cells. Cells are addressed by real column and display row; a reader answers
// the default of a cell without a properties object and creates none.
#include <type_traits>

#include "lib/grid/cells/NeoStringGridCellsInternal.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/gridutil/NeoGridUtilText.h"
#include "platform/rtl/Math.h"
#include "platform/win/WinGdi.h"

namespace {
// A property of the cell's properties object, or Default when the cell has none (none is made).
// Read where it is stored: a look the cell shares with others stays shared.
template <class R, class D, class V = std::remove_cvref_t<R>>
V CellPropOr(TNeoStringGrid* Grid, Integer ACol, Integer ARow, const D& Default, R (TCellProperties::*Get)() const) {
  // Both returns give V by value, with reference and const stripped from the getter's type, so a
  // getter that answers a reference does not leave the caller holding one into the properties
  // object.
  if (!Grid->HasCellProperties(ACol, ARow)) return V(Default);
  return (static_cast<const TCellProperties*>(Grid->GetGridObject(ACol, ARow))->*Get)();
}
}  // namespace

// A repaint is held back while FUpdateCount is not 0, unless Always is set. Cells are addressed by
// real column, so the column is translated for RepaintCell.
void TNeoStringGrid::TState::RepaintCellProps(Integer ACol, Integer ARow, bool Always) {
  if (Always || FUpdateCount == 0) Grid->RepaintCell(Grid->DisplColIndex(ACol), ARow);
}

// ---------------------------------------------------------------------------------------------
// One cell
// ---------------------------------------------------------------------------------------------
TColor TNeoStringGrid::GetColors(Integer ACol, Integer ARow) {
  // clNone stands for "no colour set", so a cell without properties and one whose colour was set
  // to clNone look the same to the caller.
  return CellPropOr(this, ACol, ARow, clNone, &TCellProperties::GetBrushColor);
}

void TNeoStringGrid::SetColors(Integer ACol, Integer ARow, TColor Value) {
  // Writes go through GetCellProperties, not through the stored object that CellPropOr reads,
  // because that one may be shared with other cells.
  GetCellProperties(ACol, ARow)->SetBrushColor(Value);
  St().RepaintCellProps(ACol, ARow, false);
}

TColor TNeoStringGrid::GetColorsTo(Integer ACol, Integer ARow) {
  return CellPropOr(this, ACol, ARow, clNone, &TCellProperties::GetBrushColorTo);
}

void TNeoStringGrid::SetColorsTo(Integer ACol, Integer ARow, TColor Value) {
  GetCellProperties(ACol, ARow)->SetBrushColorTo(Value);
  // Passes true, so the cell is repainted even during an update; SetGradientDir does the same,
  // while the other setters here wait.
  St().RepaintCellProps(ACol, ARow, true);
}

TCellGradientDirection TNeoStringGrid::GetGradientDir(Integer ACol, Integer ARow) {
  // A cell without properties answers a real direction, so the result alone does not tell whether
  // a gradient was set; GetColorsTo shows whether there is a second colour.
  return CellPropOr(this, ACol, ARow, GradientVertical, &TCellProperties::GetGradientDirection);
}

void TNeoStringGrid::SetGradientDir(Integer ACol, Integer ARow, TCellGradientDirection Value) {
  GetCellProperties(ACol, ARow)->SetGradientDirection(Value);
  St().RepaintCellProps(ACol, ARow, true);
}

TColor TNeoStringGrid::GetFontColors(Integer ACol, Integer ARow) {
  return CellPropOr(this, ACol, ARow, clNone, &TCellProperties::GetFontColor);
}

void TNeoStringGrid::SetFontColors(Integer ACol, Integer ARow, TColor Value) {
  GetCellProperties(ACol, ARow)->SetFontColor(Value);
  St().RepaintCellProps(ACol, ARow, false);
}

TFontStyles TNeoStringGrid::GetFontStyles(Integer ACol, Integer ARow) {
  return CellPropOr(this, ACol, ARow, TFontStyles{}, &TCellProperties::GetFontStyle);
}

void TNeoStringGrid::SetFontStyles(Integer ACol, Integer ARow, TFontStyles Value) {
  GetCellProperties(ACol, ARow)->SetFontStyle(Value);
  St().RepaintCellProps(ACol, ARow, false);
}

String TNeoStringGrid::GetFontNames(Integer ACol, Integer ARow) {
  // The fallback is the grid's font at the moment of the call, so the answer for a cell without
  // properties follows later changes of that font.
  return CellPropOr(this, ACol, ARow, GetFont()->GetName(), &TCellProperties::GetFontName);
}

void TNeoStringGrid::SetFontNames(Integer ACol, Integer ARow, const String& Value) {
  GetCellProperties(ACol, ARow)->SetFontName(Value);
  St().RepaintCellProps(ACol, ARow, false);
}

// Heights are pixels (negative: character height); sizes are points at the device's pixels per
// inch, 96 before the grid's window exists.
namespace {
Integer PixelsPerInchOf(TNeoStringGrid* Grid) {
  // The window is tested first because the device's resolution is read through the canvas handle.
  return Grid->HandleAllocated() ? GetDeviceCaps(Grid->GetCanvas()->GetHandle(), LOGPIXELSY) : 96;
}
}  // namespace

// The property called font size holds a height, which is turned into points here: a height of -16
// at 96 pixels per inch gives 16 * 72 / 96 = 12. The sign is flipped, so a positive height comes
// back as a negative size.
Integer TNeoStringGrid::GetFontSizes(Integer ACol, Integer ARow) {
  const Integer height = CellPropOr(this, ACol, ARow, GetFont()->GetHeight(), &TCellProperties::GetFontSize);
  return MulDiv(-height, 72, PixelsPerInchOf(this));
}

void TNeoStringGrid::SetFontSizes(Integer ACol, Integer ARow, Integer Value) {
  // Stores the negative character height. At 96 pixels per inch 10 points become 10 * 96 / 72 =
  // 13.33, rounded to 13 and stored as -13; GetFontSizes turns this into 9.75, rounded back to 10.
  GetCellProperties(ACol, ARow)->SetFontSize(-MulDiv(Value, PixelsPerInchOf(this), 72));
  St().RepaintCellProps(ACol, ARow, false);
}

TAlignment TNeoStringGrid::GetAlignments(Integer ACol, Integer ARow) {
  // An untouched cell counts as left-justified, which IsAlignment relies on.
  return CellPropOr(this, ACol, ARow, taLeftJustify, &TCellProperties::GetAlignment);
}

void TNeoStringGrid::SetAlignments(Integer ACol, Integer ARow, TAlignment Value) {
  GetCellProperties(ACol, ARow)->SetAlignment(Value);
  St().RepaintCellProps(ACol, ARow, false);
}

bool TNeoStringGrid::GetWordWraps(Integer ACol, Integer ARow) { return GetCellProperties(ACol, ARow)->GetWordWrap(); }

void TNeoStringGrid::SetWordWraps(Integer ACol, Integer ARow, bool Value) {
  GetCellProperties(ACol, ARow)->SetWordWrap(Value);
  St().RepaintCellProps(ACol, ARow, false);
}

void TNeoStringGrid::SetReadOnly(Integer ACol, Integer ARow, bool Value) {
  GetCellProperties(ACol, ARow)->SetReadOnly(Value);
  St().RepaintCellProps(ACol, ARow, false);
}

Integer TNeoStringGrid::GetLinesInCell(Integer ACol, Integer ARow) { return TextLineCount(GetCellEx(ACol, ARow), true); }

// Copies four attributes of the font and keeps no pointer to it, so the caller may free or change
// Value afterwards. Value must not be null. Writing to the properties directly asks for one
// repaint, where the four single setters would ask for four.
void TNeoStringGrid::SetCellFont(Integer ACol, Integer ARow, TFont* Value) {
  TCellProperties* props = GetCellProperties(ACol, ARow);
  props->SetFontName(Value->GetName());
  // The height goes in as it is, since the property is a height; passing it through SetFontSizes
  // would convert it as if it were points.
  props->SetFontSize(Value->GetHeight());
  props->SetFontStyle(Value->GetStyle());
  props->SetFontColor(Value->GetColor());
  St().RepaintCellProps(ACol, ARow, false);
}

// ---------------------------------------------------------------------------------------------
// Rectangles of cells
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::SetFontStyle(const TGridRect& GridRect, TFontStyle AStyle, bool DoSet) {
  // Reads the styles of each cell, changes one and writes them back, so the cell's other styles
  // stay and cells in the rectangle may keep different sets.
  ForEachCell(GridRect, [&](Integer c, Integer r) {
    TFontStyles styles = GetFontStyles(c, r);
    if (DoSet)
      styles.Include(AStyle);
    else
      styles.Exclude(AStyle);
    // Outside an update this asks for a repaint cell by cell, as the other rectangle setters do,
    // which counts for large rectangles.
    SetFontStyles(c, r, styles);
  });
}

bool TNeoStringGrid::IsFontStyle(const TGridRect& GridRect, TFontStyle AStyle) {
  // A cell without properties has an empty style set, so one such cell in the rectangle makes the
  // answer false.
  return AllCells(GridRect, [&](Integer c, Integer r) { return GetFontStyles(c, r).Contains(AStyle); });
}

void TNeoStringGrid::SetCellColor(const TGridRect& GridRect, TColor AColor) {
  // Sets the background through the one-cell setter, so its rules on properties and repainting
  // hold here too. The second gradient colour is not touched.
  ForEachCell(GridRect, [&](Integer c, Integer r) { SetColors(c, r, AColor); });
}

void TNeoStringGrid::SetCellTextColor(const TGridRect& GridRect, TColor AColor) {
  ForEachCell(GridRect, [&](Integer c, Integer r) { SetFontColors(c, r, AColor); });
}

void TNeoStringGrid::SetCellFontName(const TGridRect& GridRect, const String& AFontName) {
  ForEachCell(GridRect, [&](Integer c, Integer r) { SetFontNames(c, r, AFontName); });
}

void TNeoStringGrid::SetCellFontSize(const TGridRect& GridRect, Integer AFontSize) {
  // AFontSize is in points; SetFontSizes converts it to a height for each cell.
  ForEachCell(GridRect, [&](Integer c, Integer r) { SetFontSizes(c, r, AFontSize); });
}

void TNeoStringGrid::SetAlignment(const TGridRect& GridRect, TAlignment AAlignment) {
  ForEachCell(GridRect, [&](Integer c, Integer r) { SetAlignments(c, r, AAlignment); });
}

bool TNeoStringGrid::IsAlignment(const TGridRect& GridRect, TAlignment AAlignment) {
  // Cells without properties count as taLeftJustify, so a rectangle of untouched cells is
  // left-justified and fails the test for the other alignments.
  return AllCells(GridRect, [&](Integer c, Integer r) { return GetAlignments(c, r) == AAlignment; });
}
