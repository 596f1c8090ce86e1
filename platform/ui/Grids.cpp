// TCustomGrid: sizes, the view (TopRow / LeftCol), the current cell and the selection, cells on
// screen, and the window scroll bars.
#include <algorithm>

#include "platform/rtl/Math.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/ui/Grids.h"
#include "platform/win/WinScroll.h"

using grids::TGridAxis;

namespace {
constexpr Integer ScrollMax = 127;   // the window scroll bars run 0 .. ScrollMax whatever the counts
}

TCustomGrid::TCustomGrid(TComponent* AOwner) : TCustomControl(AOwner) {
  FControlStyle = TControlStyle{csCaptureMouse, csOpaque, csDoubleClicks};
  FWidth = 320;
  FHeight = 120;
  FTabStop = true;
  FColor = clWindow;
  FBrush->SetColor(FColor);
  FOptions = TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
  FCols.SetDefaultSize(64);
  FRows.SetDefaultSize(24);
  FCols.SetCount(5);
  FRows.SetCount(5);
  // Hands the line widths to both axes, so it has to come after the options are set.
  UpdateLines();
}

TCustomGrid::~TCustomGrid() = default;

void TCustomGrid::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  Params.Style |= WS_TABSTOP;
  // The border is read only when the window is created, which is why SetBorderStyle recreates it.
  if (FBorderStyle == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomGrid::CreateWnd() {
  TCustomControl::CreateWnd();
  // UpdateScrollRange does nothing without a window, so changes made before this point reach the
  // scroll bars only here.
  UpdateScrollRange();
}

// ---------------------------------------------------------------------------------------------
// Sizes

void TCustomGrid::UpdateLines() {
  // The axes keep their own copy of the fixed count and line widths, and a line that is switched
  // off counts as zero pixels. Every change of FFixedCols, FFixedRows, FOptions or FGridLineWidth
  // must therefore call this before offsets are used again.
  FCols.SetLines(FFixedCols, FOptions.Contains(goFixedVertLine) ? FGridLineWidth : 0,
                 FOptions.Contains(goVertLine) ? FGridLineWidth : 0);
  FRows.SetLines(FFixedRows, FOptions.Contains(goFixedHorzLine) ? FGridLineWidth : 0,
                 FOptions.Contains(goHorzLine) ? FGridLineWidth : 0);
}

// Changes one count and pulls the current cell, the anchor and the view back inside. The caller
// must already have brought the fixed count below NewCount, or the clamp of FTopLeft would get a
// lower bound above its upper one.
void TCustomGrid::SizeAxis(bool Columns, Integer NewCount) {
  Integer oldCols = GetColCount(), oldRows = GetRowCount();
  TGridCoord oldTopLeft = FTopLeft;
  (Columns ? FCols : FRows).SetCount(NewCount);
  auto clampCoord = [this](TGridCoord& C, Integer MinX, Integer MinY) {
    C.X = std::clamp(C.X, MinX, GetColCount() - 1);
    C.Y = std::clamp(C.Y, MinY, GetRowCount() - 1);
  };
  clampCoord(FCurrent, 0, 0);
  clampCoord(FAnchor, 0, 0);
  clampCoord(FTopLeft, FFixedCols, FFixedRows);
  // Called with the old counts once the new ones and the clamped coordinates are in place, so an
  // override can compare the two.
  SizeChanged(oldCols, oldRows);
  UpdateScrollRange();
  Invalidate();
  if (!(FTopLeft == oldTopLeft)) TopLeftChanged();
}

void TCustomGrid::SetColCount(Integer Value) {
  Value = std::max(Value, 1);
  if (Value == GetColCount()) return;
  // At least one scrolling column must remain. Going from 10 columns with 5 fixed down to 3 leaves
  // 2 fixed, and SizeAxis can then clamp the view to column 2.
  if (Value <= FFixedCols) {
    FFixedCols = Value - 1;
    UpdateLines();
  }
  SizeAxis(true, Value);
}

void TCustomGrid::SetRowCount(Integer Value) {
  Value = std::max(Value, 1);
  if (Value == GetRowCount()) return;
  if (Value <= FFixedRows) {
    FFixedRows = Value - 1;
    UpdateLines();
  }
  SizeAxis(false, Value);
}

// Both checks throw before anything is changed, so a refused value leaves the grid as it was.
void TCustomGrid::SetFixedCols(Integer Value) {
  if (Value < 0) throw EInvalidGridOperation(u"Grid index out of range");
  if (Value >= GetColCount()) throw EInvalidGridOperation(u"Fixed column count must be less than column count");
  if (Value == FFixedCols) return;
  FFixedCols = Value;
  UpdateLines();
  // The view and the current cell start again at the first scrolling cell.
  TGridCoord oldTopLeft = FTopLeft;
  FTopLeft = TGridCoord{FFixedCols, FFixedRows};
  FCurrent = FTopLeft;
  FAnchor = FCurrent;
  UpdateScrollRange();
  Invalidate();
  if (!(FTopLeft == oldTopLeft)) TopLeftChanged();
}

void TCustomGrid::SetFixedRows(Integer Value) {
  if (Value < 0) throw EInvalidGridOperation(u"Grid index out of range");
  if (Value >= GetRowCount()) throw EInvalidGridOperation(u"Fixed row count must be less than row count");
  if (Value == FFixedRows) return;
  FFixedRows = Value;
  UpdateLines();
  TGridCoord oldTopLeft = FTopLeft;
  FTopLeft = TGridCoord{FFixedCols, FFixedRows};
  FCurrent = FTopLeft;
  FAnchor = FCurrent;
  UpdateScrollRange();
  Invalidate();
  if (!(FTopLeft == oldTopLeft)) TopLeftChanged();
}

void TCustomGrid::SetDefaultColWidth(Integer Value) {
  // The same default still has work to do while some columns have sizes of their own.
  if (Value == FCols.DefaultSize() && !FCols.HasCustomSizes()) return;
  FCols.SetDefaultSize(Value);
  ColWidthsChanged();
}

void TCustomGrid::SetDefaultRowHeight(Integer Value) {
  if (Value == FRows.DefaultSize() && !FRows.HasCustomSizes()) return;
  FRows.SetDefaultSize(Value);
  RowHeightsChanged();
}

Integer TCustomGrid::GetColWidths(Integer Index) const { return FCols.Size(Index); }
Integer TCustomGrid::GetRowHeights(Integer Index) const { return FRows.Size(Index); }

void TCustomGrid::SetColWidths(Integer Index, Integer Value) {
  // Unlike MoveColRow, an index outside the grid is ignored here rather than raising an exception.
  if (Index < 0 || Index >= GetColCount() || FCols.Size(Index) == Value) return;
  FCols.SetSize(Index, Value);
  ColWidthsChanged();
}

void TCustomGrid::SetRowHeights(Integer Index, Integer Value) {
  if (Index < 0 || Index >= GetRowCount() || FRows.Size(Index) == Value) return;
  FRows.SetSize(Index, Value);
  RowHeightsChanged();
}

void TCustomGrid::GrowRowHeights(Integer Delta) {
  if (Delta == 0) return;
  FRows.Grow(Delta);
  RowHeightsChanged();
}

// A character beyond U+FFFF comes as two WM_CHAR messages. The first half opens the editor and is
// posted to it; the second may still reach the grid, and is sent after it here. U+1F600, for
// example, arrives as D83D and DE00, and without this the editor would get only D83D.
bool TCustomGrid::PassLowSurrogateToEditor(const TMessage& Message) {
  auto ch = static_cast<Char>(Message.WParam);
  if (ch < 0xDC00 || ch > 0xDFFF || !FEditorMode || !FInplaceEdit || !FInplaceEdit->HandleAllocated()) return false;
  PostMessage(FInplaceEdit->GetHandle(), WM_CHAR, Message.WParam, Message.LParam);
  return true;
}

void TCustomGrid::SetGridLineWidth(Integer Value) {
  Value = std::max(Value, 0);
  if (Value == FGridLineWidth) return;
  FGridLineWidth = Value;
  UpdateLines();
  UpdateScrollRange();
  Invalidate();
}

void TCustomGrid::ColWidthsChanged() {
  UpdateScrollRange();
  Invalidate();
}

void TCustomGrid::RowHeightsChanged() {
  UpdateScrollRange();
  Invalidate();
}

void TCustomGrid::SizeChanged(Integer, Integer) {}

void TCustomGrid::ChangeScale(Integer M, Integer D) {
  TCustomControl::ChangeScale(M, D);
  if (M == D) return;
  // Custom sizes are read before the default changes and written back after it, each scaled from
  // its old value. At 144 to 96, a default of 64 becomes 96 and a custom 100 becomes 150.
  auto scale = [M, D](TGridAxis& Axis) {
    std::vector<Integer> sizes;
    if (Axis.HasCustomSizes())
      for (Integer i = 0; i < Axis.Count(); ++i) sizes.push_back(Axis.Size(i));
    Axis.SetDefaultSize(MulDiv(Axis.DefaultSize(), M, D));
    for (std::size_t i = 0; i < sizes.size(); ++i) Axis.SetSize(static_cast<Integer>(i), MulDiv(sizes[i], M, D));
  };
  scale(FCols);
  scale(FRows);
  ColWidthsChanged();
  RowHeightsChanged();
}

// ---------------------------------------------------------------------------------------------
// Options and looks

void TCustomGrid::SetOptions(TGridOptions Value) {
  if (Value == FOptions) return;
  FOptions = Value;
  UpdateLines();
  UpdateScrollRange();
  Invalidate();
}

void TCustomGrid::SetScrollBars(TScrollStyle Value) {
  if (Value == FScrollBars) return;
  FScrollBars = Value;
  UpdateScrollRange();
}

void TCustomGrid::SetBorderStyle(TBorderStyle Value) {
  if (Value == FBorderStyle) return;
  FBorderStyle = Value;
  RecreateWnd();
}

void TCustomGrid::SetFixedColor(TColor Value) {
  if (Value == FFixedColor) return;
  FFixedColor = Value;
  Invalidate();
}

void TCustomGrid::SetDefaultDrawing(bool Value) {
  if (Value == FDefaultDrawing) return;
  FDefaultDrawing = Value;
  Invalidate();
}

void TCustomGrid::SetCtl3D(bool Value) {
  if (Value == FCtl3D) return;
  FCtl3D = Value;
  Invalidate();
}

// While set, the scroll bars are left alone and InvalidateBox does nothing, so clearing it makes
// up for both at once. It is a flag and not a counter: the first false ends the update however
// often true was set.
void TCustomGrid::SetUpdating(bool Value) {
  if (Value == FUpdating) return;
  FUpdating = Value;
  if (FUpdating) return;
  UpdateScrollRange();
  Invalidate();
}

// ---------------------------------------------------------------------------------------------
// The view

TCustomGrid::TAxisView TCustomGrid::AxisView(const TGridAxis& Axis, Integer Fixed, Integer First, Int64 Extent) const {
  // Works out which cells of one axis show in Extent pixels. Take ten cells of 50 without lines,
  // one fixed, First 3 and Extent 220: the fixed part ends at 50, the last pixel falls into cell 6
  // and cell 6 would end at 250. LastPartial is then 6 and LastFull 5.
  TAxisView v;
  v.FixedBoundary = Axis.Offset(Fixed);
  v.Extent = Extent;
  v.First = First;
  Int64 firstOffset = Axis.Offset(First);
  // Where the last cell of the axis ends on screen. When that is short of Extent, the pixels
  // beyond GridBoundary belong to no cell.
  Int64 end = v.FixedBoundary + Axis.Offset(Axis.Count()) - firstOffset;
  v.GridBoundary = std::min(Extent, end);
  // With no room beside the fixed cells, the range ends before it starts, so visible counts come
  // out as zero and CellSpan finds no scrolling cell.
  if (Extent <= v.FixedBoundary || First >= Axis.Count()) {
    v.LastPartial = v.LastFull = First - 1;
    return v;
  }
  Integer last = Axis.CellAt(firstOffset + (Extent - 1 - v.FixedBoundary));
  v.LastPartial = std::min(last, Axis.Count() - 1);
  v.LastFull = v.LastPartial;
  if (v.LastFull >= First) {
    // The size is added without the grid line, so a cell whose line alone is cut off still counts
    // as fully shown. Sizes below zero count as zero.
    Int64 lastEnd = v.FixedBoundary + Axis.Offset(v.LastFull) - firstOffset + std::max(Axis.Size(v.LastFull), 0);
    if (lastEnd > Extent) --v.LastFull;
  }
  return v;
}

TCustomGrid::TAxisView TCustomGrid::HorzView() {
  TRect r = GetClientRect();
  return AxisView(FCols, FFixedCols, FTopLeft.X, r.right - r.left);
}

TCustomGrid::TAxisView TCustomGrid::VertView() {
  TRect r = GetClientRect();
  return AxisView(FRows, FFixedRows, FTopLeft.Y, r.bottom - r.top);
}

// With First 3 and LastFull 5 this gives 3. LastFull is First - 1 when not even one cell fits,
// hence the lower bound of zero.
Integer TCustomGrid::GetVisibleColCount() {
  TAxisView v = HorzView();
  return std::max(0, v.LastFull - v.First + 1);
}

Integer TCustomGrid::GetVisibleRowCount() {
  TAxisView v = VertView();
  return std::max(0, v.LastFull - v.First + 1);
}

// The furthest scroll position the scroll bar offers. It depends on the extent and the fixed cells
// but not on the present FTopLeft, so it can be asked at any time during a move.
Integer TCustomGrid::MaxLeftCol() {
  TAxisView v = HorzView();
  return FCols.FirstToShow(GetColCount() - 1, v.Extent - v.FixedBoundary, FFixedCols);
}

Integer TCustomGrid::MaxTopRow() {
  TAxisView v = VertView();
  return FRows.FirstToShow(GetRowCount() - 1, v.Extent - v.FixedBoundary, FFixedRows);
}

void TCustomGrid::SetLeftCol(Integer Value) {
  Value = std::clamp(Value, FFixedCols, GetColCount() - 1);
  if (Value != FTopLeft.X) MoveTopLeft(Value, FTopLeft.Y);
}

void TCustomGrid::SetTopRow(Integer Value) {
  Value = std::clamp(Value, FFixedRows, GetRowCount() - 1);
  if (Value != FTopLeft.Y) MoveTopLeft(FTopLeft.X, Value);
}

void TCustomGrid::MoveTopLeft(Integer ALeft, Integer ATop) {
  if (ALeft == FTopLeft.X && ATop == FTopLeft.Y) return;
  // The sizing or move line must not scroll with the pixels: it is taken away first and drawn
  // again where it now stands.
  const bool line = FLineShown;
  if (line) ShowStateLine(false);
  // Runs on every way out, an exception included, so that ShowStateLine is balanced.
  const auto redraw = ScopeExit([this, line] {
    if (line) ShowStateLine(true);
  });
  TAxisView h = HorzView(), v = VertView();
  TGridCoord old = FTopLeft;
  FTopLeft = TGridCoord{ALeft, ATop};
  // The distance is the difference of the two offsets: from column 3 to 5 at 50 pixels each, DX is
  // 100 and the cells move 100 to the left.
  ScrollBy(FCols.Offset(ALeft) - FCols.Offset(old.X), FRows.Offset(ATop) - FRows.Offset(old.Y), h, v);
  UpdateScrollPos();
  UpdateEdit();
  // Comes last among the updates, so an override finds the scroll bars and the editor already in
  // line with the new view.
  TopLeftChanged();
}

// Moves what is painted by the change of the view (DX, DY in pixels of the cells), so that only
// the cells coming into view are painted; a step as large as the view repaints it. Where one axis
// repaints its scrolling cells, the other moves only its fixed cells' pixels: the rest is painted anew.
void TCustomGrid::ScrollBy(Int64 DX, Int64 DY, const TAxisView& H, const TAxisView& V) {
  if (!HandleAllocated()) return;
  HWND h = GetHandle();
  // Nothing on screen is worth moving, so the whole window is marked for painting.
  if (FUpdating || !IsWindowVisible(h)) {
    Invalidate();
    return;
  }
  auto width = static_cast<Integer>(H.Extent), height = static_cast<Integer>(V.Extent);
  const auto fixedWidth = static_cast<Integer>(std::min(H.FixedBoundary, H.Extent));
  const auto fixedHeight = static_cast<Integer>(std::min(V.FixedBoundary, V.Extent));
  // The scrolling rows of every column (fixed columns scroll with their rows), and the scrolling
  // columns of every row.
  RECT rows{0, fixedHeight, width, height}, cols{fixedWidth, 0, width, height};
  // A distance counts as a jump once it reaches the size of the scrolling part: with 276 pixels of
  // rows, 240 scrolls and 300 repaints. The distances are 64 bits wide, and only those below this
  // limit reach the narrowing casts further down.
  const bool rowsJump = DY != 0 && !(DY < rows.bottom - rows.top && -DY < rows.bottom - rows.top);
  const bool colsJump = DX != 0 && !(DX < cols.right - cols.left && -DX < cols.right - cols.left);
  if (DY != 0) {
    if (rowsJump) {
      InvalidateRect(h, &rows, FALSE);
    } else {
      if (colsJump) rows.right = fixedWidth;
      rows = Mirror(rows);
      // The same rectangle serves as source and clip, so the moved pixels cannot run over the
      // fixed rows. SW_INVALIDATE marks the uncovered strip for painting.
      ScrollWindowEx(h, 0, static_cast<Integer>(-DY), &rows, &rows, nullptr, nullptr, SW_INVALIDATE);
    }
  }
  if (DX != 0) {
    if (rowsJump) cols.bottom = fixedHeight;
    cols = Mirror(cols);
    // Right to left, later columns lie further left, so the pixels move the other way for the same
    // change of LeftCol.
    if (colsJump)
      InvalidateRect(h, &cols, FALSE);
    else
      ScrollWindowEx(h, static_cast<Integer>(UseRightToLeftAlignment() ? DX : -DX), 0, &cols, &cols, nullptr, nullptr,
                     SW_INVALIDATE);
  }
}

void TCustomGrid::ClampInView(const TGridCoord& Coord) {
  if (!HandleAllocated()) {
    // No window yet: only make sure the cell is not above or left of the view.
    TGridCoord tl = FTopLeft;
    if (Coord.X >= FFixedCols && Coord.X < tl.X) tl.X = Coord.X;
    if (Coord.Y >= FFixedRows && Coord.Y < tl.Y) tl.Y = Coord.Y;
    MoveTopLeft(tl.X, tl.Y);
    return;
  }
  TAxisView h = HorzView(), v = VertView();
  TGridCoord tl = FTopLeft;
  // Fixed columns are always in place and never move the view. A column before the view becomes
  // its first; one past LastFull moves the view only as far as needed, and max keeps that step
  // from going backwards.
  if (Coord.X >= FFixedCols) {
    if (Coord.X < tl.X)
      tl.X = Coord.X;
    else if (Coord.X > h.LastFull)
      tl.X = std::max(tl.X, FCols.FirstToShow(Coord.X, h.Extent - h.FixedBoundary, FFixedCols));
  }
  if (Coord.Y >= FFixedRows) {
    if (Coord.Y < tl.Y)
      tl.Y = Coord.Y;
    else if (Coord.Y > v.LastFull)
      tl.Y = std::max(tl.Y, FRows.FirstToShow(Coord.Y, v.Extent - v.FixedBoundary, FFixedRows));
  }
  MoveTopLeft(tl.X, tl.Y);
}

void TCustomGrid::TopLeftChanged() {}

// ---------------------------------------------------------------------------------------------
// Current cell and selection

TGridRect TCustomGrid::GetSelection() const {
  // The anchor may lie on any side of the current cell: anchor 4,6 and current 2,3 give columns 2
  // to 4 and rows 3 to 6.
  TGridRect r{std::min(FAnchor.X, FCurrent.X), std::min(FAnchor.Y, FCurrent.Y), std::max(FAnchor.X, FCurrent.X),
              std::max(FAnchor.Y, FCurrent.Y)};
  if (FOptions.Contains(goRowSelect)) {
    r.Left = FFixedCols;
    r.Right = GetColCount() - 1;
  }
  return r;
}

void TCustomGrid::SetSelection(const TGridRect& Value) {
  // A corner one past the last column and row parks the selection outside the cells: no cell
  // shows as selected or focused until a move brings it back. Corners further out stop there.
  auto inside = [this](TGridCoord C) {
    return TGridCoord{std::clamp(C.X, 0, GetColCount()), std::clamp(C.Y, 0, GetRowCount())};
  };
  // The bottom right corner becomes the current cell and the top left one the anchor. The editor
  // is validated first, while FCurrent still names the cell it belongs to. SelectCell is not
  // asked, and the view does not follow.
  TGridCoord current = inside(Value.BottomRight());
  if (!(current == FCurrent)) ValidateEditor();
  PlaceCurrent(current, inside(Value.TopLeft()), false);
}

// The hook by which a descendant refuses a cell: on false, MoveColRow returns without moving and
// without an error.
bool TCustomGrid::SelectCell(Integer, Integer) { return true; }

void TCustomGrid::MoveColRow(Integer ACol, Integer ARow, bool MoveAnchor, bool Show) {
  if (ACol < 0 || ARow < 0 || ACol >= GetColCount() || ARow >= GetRowCount())
    throw EInvalidGridOperation(u"Grid index out of range");
  TGridCoord to{ACol, ARow};
  if (!(to == FCurrent)) ValidateEditor();
  if (!SelectCell(ACol, ARow)) return;
  // The anchor stays behind, and so extends the selection, only when the caller asks for it and
  // goRangeSelect is on.
  PlaceCurrent(to, MoveAnchor || !FOptions.Contains(goRangeSelect) ? to : FAnchor, Show);
}

// The current cell and the anchor at their new places: the editor closes, or, always shown, moves
// along; the view follows with Show; the cells whose look changes are painted again.
void TCustomGrid::PlaceCurrent(TGridCoord Current, TGridCoord Anchor, bool Show) {
  // Taken before the fields change, so that the cells leaving the selection can be painted again
  // below.
  TGridRect old = GetSelection();
  TGridCoord oldCurrent = FCurrent;
  bool moved = !(oldCurrent == Current);
  bool always = FOptions.Contains(goAlwaysShowEditor);
  if (moved && !always) HideEditor();
  FCurrent = Current;
  FAnchor = Anchor;
  // The view has to settle before the editor is placed and the cells are invalidated, since both
  // use positions on screen.
  if (Show) ClampInView(FCurrent);
  // An editor that is always shown moves to the new cell, whether the grid or the editor has the focus.
  if (moved && always && (Focused() || FEditorMode)) ShowEditor();
  InvalidateSelection(old, GetSelection());
  // Needed besides the selection: with goRowSelect a sideways move leaves the selection the same
  // while the current cell changes.
  InvalidateCell(oldCurrent.X, oldCurrent.Y);
  InvalidateCell(FCurrent.X, FCurrent.Y);
}

void TCustomGrid::FocusCell(Integer ACol, Integer ARow, bool MoveAnchor) {
  MoveColRow(ACol, ARow, MoveAnchor, true);
  Click();
}

void TCustomGrid::SetCol(Integer Value) {
  // Setting the column that is already current neither moves nor raises Click.
  if (Value != FCurrent.X) FocusCell(Value, FCurrent.Y, true);
}

void TCustomGrid::SetRow(Integer Value) {
  if (Value != FCurrent.Y) FocusCell(FCurrent.X, Value, true);
}

bool TCustomGrid::IsActiveControl() { return HandleAllocated() && GetFocus() == FHandle; }

// ---------------------------------------------------------------------------------------------
// Cells on screen

bool TCustomGrid::CellSpan(const TGridAxis& Axis, const TAxisView& View, Integer Fixed, Integer Index, Int64& From,
                           Int64& To) const {
  // Gives the pixels From up to but not including To, without the grid line. To may lie beyond the
  // view for a cell that is cut off. On false the caller must not use the outputs.
  if (Index < 0 || Index >= Axis.Count()) return false;
  if (Index < Fixed)
    From = Axis.Offset(Index);
  else if (Index < View.First || Index > View.LastPartial)
    return false;
  else
    From = View.FixedBoundary + Axis.Offset(Index) - Axis.Offset(View.First);
  if (From >= View.Extent) return false;
  To = From + std::max(Axis.Size(Index), 0);
  return true;
}

Integer TCustomGrid::CellAtPixel(const TGridAxis& Axis, const TAxisView& View, Integer Fixed, Int64 Pixel) const {
  // Returns -1 for pixels before the view or after the last cell.
  if (Pixel < 0 || Pixel >= View.GridBoundary) return -1;
  if (Pixel < View.FixedBoundary) {
    Integer c = Axis.CellAt(Pixel);
    return c < Fixed ? c : -1;
  }
  // The pixel is carried back into the unscrolled axis: with 50 pixels fixed and First at offset
  // 150, pixel 120 becomes 220, which is cell 4 at 50 pixels each.
  Integer c = Axis.CellAt(Axis.Offset(View.First) + Pixel - View.FixedBoundary);
  return c < Axis.Count() ? c : -1;
}

// Cell positions are worked out from left to right and flipped only here. In a client area 300
// wide, 50 to 100 becomes 200 to 250.
TRect TCustomGrid::Mirror(TRect R) {
  if (!UseRightToLeftAlignment()) return R;
  Integer w = GetClientRect().right;
  return TRect{w - R.right, R.top, w - R.left, R.bottom};
}

TRect TCustomGrid::CellRect(Integer ACol, Integer ARow) {
  // The row first: most cells asked for lie above or below the view, and then the columns'
  // view is never worked out.
  const TAxisView v = VertView();
  Int64 x0, x1, y0, y1;
  if (!CellSpan(FRows, v, FFixedRows, ARow, y0, y1)) return TRect{};
  const TAxisView h = HorzView();
  if (!CellSpan(FCols, h, FFixedCols, ACol, x0, x1)) return TRect{};
  return Mirror(TRect{static_cast<Integer>(x0), static_cast<Integer>(y0), static_cast<Integer>(x1), static_cast<Integer>(y1)});
}

void TCustomGrid::MouseToCell(Integer X, Integer Y, Integer& ACol, Integer& ARow) {
  TGridCoord c = MouseCoord(X, Y);
  ACol = c.X;
  ARow = c.Y;
}

TGridCoord TCustomGrid::MouseCoord(Integer X, Integer Y) {
  TAxisView h = HorzView(), v = VertView();
  // A single pixel needs the extra 1 that Mirror does without, as Mirror works with exclusive
  // right edges: pixel 0 becomes the last one, Extent - 1.
  if (UseRightToLeftAlignment()) X = static_cast<Integer>(h.Extent) - 1 - X;
  TGridCoord c{CellAtPixel(FCols, h, FFixedCols, X), CellAtPixel(FRows, v, FFixedRows, Y)};
  // A point outside on one axis is outside altogether, so callers never get a coordinate that is
  // only half valid.
  if (c.X < 0 || c.Y < 0) return TGridCoord{-1, -1};
  return c;
}

// Invalidates the part in view of the block of cells (their grid lines included).
void TCustomGrid::InvalidateBox(Integer Left, Integer Top, Integer Right, Integer Bottom) {
  if (!HandleAllocated() || FUpdating) return;
  // Finds the pixels A up to B that cover the cells From to To, joining their fixed and scrolling
  // parts. With one fixed cell of 50 and First 3, cells 0 to 4 give 0 to 50 and 50 to 150,
  // together 0 to 150. A starts at the far end and B at zero, so a range out of view stays empty.
  auto span = [](const TGridAxis& Axis, const TAxisView& View, Integer Fixed, Integer From, Integer To, Int64& A,
                 Int64& B) {
    // A selection parked one past the last cell is cut to an empty range here, so it invalidates
    // nothing.
    From = std::max(From, 0);
    To = std::min(To, Axis.Count() - 1);
    A = View.Extent;
    B = 0;
    if (From > To) return;
    if (From < Fixed) {
      A = Axis.Offset(From);
      B = Axis.Offset(std::min(To, Fixed - 1) + 1);
    }
    Integer a = std::max(From, View.First), b = std::min(To, View.LastPartial);
    if (a <= b) {
      Int64 base = View.FixedBoundary - Axis.Offset(View.First);
      A = std::min(A, base + Axis.Offset(a));
      B = std::max(B, base + Axis.Offset(b + 1));
    }
    B = std::min(B, View.Extent);
  };
  TAxisView h = HorzView(), v = VertView();
  Int64 x0, x1, y0, y1;
  span(FCols, h, FFixedCols, Left, Right, x0, x1);
  if (x0 >= x1) return;
  span(FRows, v, FFixedRows, Top, Bottom, y0, y1);
  if (y0 >= y1) return;
  RECT r = Mirror(TRect{static_cast<Integer>(x0), static_cast<Integer>(y0), static_cast<Integer>(x1), static_cast<Integer>(y1)});
  // No erasing is asked for, since the paint covers the whole area.
  InvalidateRect(FHandle, &r, FALSE);
}

void TCustomGrid::InvalidateCell(Integer ACol, Integer ARow) { InvalidateBox(ACol, ARow, ACol, ARow); }
void TCustomGrid::InvalidateCol(Integer ACol) { InvalidateBox(ACol, 0, ACol, GetRowCount() - 1); }
void TCustomGrid::InvalidateRow(Integer ARow) { InvalidateBox(0, ARow, GetColCount() - 1, ARow); }

void TCustomGrid::InvalidateSelection(const TGridRect& Old, const TGridRect& New) {
  if (Old == New) return;
  InvalidateBox(Old.Left, Old.Top, Old.Right, Old.Bottom);
  InvalidateBox(New.Left, New.Top, New.Right, New.Bottom);
}

// ---------------------------------------------------------------------------------------------
// Window scroll bars

void TCustomGrid::UpdateScrollRange() {
  // Showing or hiding a bar resizes the client area, and the WM_SIZE this sends calls back here;
  // the flag stops that inner call.
  if (!HandleAllocated() || FUpdating || FInScrollUpdate) return;
  FInScrollUpdate = true;
  HWND h = GetHandle();
  // Showing one bar narrows the view and may call for the other: settle in two rounds.
  for (int round = 0; round < 2; ++round) {
    bool vert = (FScrollBars == ssVertical || FScrollBars == ssBoth) && MaxTopRow() > FFixedRows;
    bool horz = (FScrollBars == ssHorizontal || FScrollBars == ssBoth) && MaxLeftCol() > FFixedCols;
    for (auto [bar, need] : {std::pair{SB_VERT, vert}, std::pair{SB_HORZ, horz}}) {
      if (need) {
        SCROLLINFO si;
        // Only the range is set; the thumb is placed by UpdateScrollPos once the view is final.
        si.fMask = SIF_RANGE;
        si.nMin = 0;
        si.nMax = ScrollMax;
        SetScrollInfo(h, bar, &si, TRUE);
      } else {
        ShowScrollBar(h, bar, FALSE);
      }
    }
  }
  FInScrollUpdate = false;
  // The view may now leave room at the end: keep it filled.
  Integer maxTop = MaxTopRow(), maxLeft = MaxLeftCol();
  if (FTopLeft.Y > maxTop || FTopLeft.X > maxLeft)
    MoveTopLeft(std::min(FTopLeft.X, std::max(maxLeft, FFixedCols)), std::min(FTopLeft.Y, std::max(maxTop, FFixedRows)));
  // MoveTopLeft does this as well, but only when the view moves. A changed range needs a new thumb
  // position even when it stays.
  UpdateScrollPos();
}

void TCustomGrid::UpdateScrollPos() {
  if (!HandleAllocated() || FUpdating) return;
  HWND h = GetHandle();
  // Maps the view onto the fixed range of the bar. With Fixed 1 and Max 101, row 41 gives 40 * 127
  // / 100, rounded to 51. A view set beyond Max shows the thumb at the end, and the check on Max
  // avoids dividing by zero.
  auto pos = [](Integer Current, Integer Fixed, Integer Max) {
    return Max > Fixed ? MulDiv(std::min(Current, Max) - Fixed, ScrollMax, Max - Fixed) : 0;
  };
  // Only bars the window has at present get a position.
  LONG style = GetWindowLong(h, GWL_STYLE);
  if (style & WS_VSCROLL) SetScrollPos(h, SB_VERT, pos(FTopLeft.Y, FFixedRows, MaxTopRow()), TRUE);
  if (style & WS_HSCROLL) SetScrollPos(h, SB_HORZ, pos(FTopLeft.X, FFixedCols, MaxLeftCol()), TRUE);
}

void TCustomGrid::ModifyScrollBar(int Bar, WORD Code, Integer Pos) {
  bool vertical = Bar == SB_VERT;
  Integer fixed = vertical ? FFixedRows : FFixedCols;
  Integer current = vertical ? FTopLeft.Y : FTopLeft.X;
  Integer max = std::max(vertical ? MaxTopRow() : MaxLeftCol(), fixed);
  // At least one, so that paging still moves when no cell fits completely.
  Integer page = std::max(1, vertical ? GetVisibleRowCount() : GetVisibleColCount());
  Integer next = current;
  switch (Code) {
    case SB_LINEUP: next = current - 1; break;
    case SB_LINEDOWN: next = current + 1; break;
    case SB_PAGEUP: next = current - page; break;
    case SB_PAGEDOWN: next = current + page; break;
    // Without goThumbTracking the view stays put during the drag and moves once, at
    // SB_THUMBPOSITION.
    case SB_THUMBTRACK:
      if (!FOptions.Contains(goThumbTracking)) return;
      next = fixed + MulDiv(std::clamp(Pos, 0, ScrollMax), max - fixed, ScrollMax);
      break;
    // The reverse of the mapping in UpdateScrollPos: with fixed 1 and max 101, position 51 gives 1
    // + 40 = 41. With more than 127 steps, some rows cannot be reached by the thumb.
    case SB_THUMBPOSITION: next = fixed + MulDiv(std::clamp(Pos, 0, ScrollMax), max - fixed, ScrollMax); break;
    case SB_TOP: next = fixed; break;
    case SB_BOTTOM: next = max; break;
    // Puts the thumb back where the view really is, as it may have been dragged to a spot between
    // two rows.
    case SB_ENDSCROLL: UpdateScrollPos(); return;
    default: return;
  }
  next = std::clamp(next, fixed, max);
  if (vertical)
    MoveTopLeft(FTopLeft.X, next);
  else
    MoveTopLeft(next, FTopLeft.Y);
}

// ---------------------------------------------------------------------------------------------
// Messages

void TCustomGrid::Dispatch(TMessage& Message) {
  // Cases that return have dealt with the message themselves; those that break go on to the
  // inherited handler.
  switch (Message.Msg) {
    case WM_GETDLGCODE:
      Message.Result = DLGC_WANTARROWS;
      // Without this flag a dialog uses Tab to leave the grid; with whole rows selected that
      // remains so even if goTabs is on.
      if (FOptions.Contains(goTabs) && !FOptions.Contains(goRowSelect)) Message.Result |= DLGC_WANTTAB;
      if (FOptions.Contains(goEditing)) Message.Result |= DLGC_WANTCHARS;
      return;
    case WM_ERASEBKGND:
      Message.Result = 1;   // Paint covers every pixel
      return;
    case WM_PAINT:
      // The XOR line is taken away before the paint and drawn again after it, so that the painted
      // pixels carry it once, as the others do, and taking it away at the end leaves no trace.
      if (FLineShown) {
        ShowStateLine(false);
        inherited::Dispatch(Message);
        ShowStateLine(true);
        return;
      }
      break;
    case WM_VSCROLL:
    case WM_HSCROLL:
      // LParam is zero for the window's own bars; a scroll bar control sends its handle there and
      // is left to the inherited handler.
      if (Message.LParam == 0) {
        ModifyScrollBar(Message.Msg == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(Message.WParam),
                        static_cast<SmallInt>(HIWORD(Message.WParam)));
        return;
      }
      break;
    case WM_SIZE:
      // The inherited handler comes first, so that the range and the editor are worked out from
      // the new size. Right to left, the columns hang on the right edge and all shift with the
      // width, hence the full repaint.
      inherited::Dispatch(Message);
      UpdateScrollRange();
      UpdateEdit();
      if (UseRightToLeftAlignment()) Invalidate();
      return;
    case WM_CHAR: {
      // A character typed on a cell opens the editor and goes on to it.
      auto ch = static_cast<Char>(Message.WParam);
      if (PassLowSurrogateToEditor(Message)) return;
      // Backspace, 8, and the characters from the space up start editing; other control characters
      // such as Enter, 13, and Escape, 27, do not.
      if (FOptions.Contains(goEditing) && !FEditorMode && (ch == 8 || ch >= 32)) {
        ShowEditor();
        // The editor may not have opened; the character then goes to the inherited handler like
        // any other.
        if (FEditorMode && FInplaceEdit && FInplaceEdit->HandleAllocated() && FInplaceEdit->GetVisible()) {
          PostMessage(FInplaceEdit->GetHandle(), WM_CHAR, Message.WParam, 0);
          return;
        }
      }
      break;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      // The focus has to have changed hands before the selection and the current cell are painted
      // again.
      inherited::Dispatch(Message);
      TGridRect sel = GetSelection();
      InvalidateBox(sel.Left, sel.Top, sel.Right, sel.Bottom);
      InvalidateCell(FCurrent.X, FCurrent.Y);
      return;
    }
    case WM_TIMER:
      // Timer 1 belongs to the mouse states, so in the normal state it is passed on.
      if (Message.WParam == 1 && FGridState != gsNormal) {
        SelectingTick();
        return;
      }
      break;
    case WM_CANCELMODE:
      EndMouseState();
      break;
    // GetKeyState is negative while the button is down. An ordinary release also gives up the
    // capture, but with the button already up, and is not treated as a cancel here.
    case WM_CAPTURECHANGED:
      // Lost while the button is still held: another window took the mouse.
      if (FGridState != gsNormal && GetKeyState(VK_LBUTTON) < 0) EndMouseState();
      break;
    case CM_BIDIMODECHANGED:
      Invalidate();
      break;
  }
  inherited::Dispatch(Message);
}
