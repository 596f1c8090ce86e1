#pragma once
// The grid's option groups of looks that the grid's settings file names: the control look of
// in-cell controls and the fixed-cell gradient, the colours and lines of grouped rows, the
// background and the floating footer. Each holds its published properties with their defaults; its
// setters repaint the grid as each says. What the groups drive (painting the controls, grouping, the
// background picture, the footer panel) lives with those features.
#include <functional>
#include <memory>

#include "lib/dropdown/NeoPopupAppearance.h"
#include "lib/grid/core/NeoStringGrid.h"

enum TBackGroundDisplay { bdTile, bdFixed, bdGradientHorz, bdGradientVert };
enum TBackGroundCells { bcNormal, bcFixed, bcAll };

// An option group of the grid whose changes repaint the grid.
class TGridLookGroup : public TPersistent {
  ZELK_CLASS(TGridLookGroup, TPersistent)
public:
  explicit TGridLookGroup(TNeoStringGrid* AGrid) : FGrid(AGrid) {}
  TNeoStringGrid* GetGrid() const { return FGrid; }

protected:
  void Changed();
  TNeoStringGrid* FGrid;   // not owned
};

// ---------------------------------------------------------------------------------------------
// TControlLook: the look of in-cell controls and the fixed-cell gradient colours. "Repaint" below
// invalidates the grid; the gradient colours also write through to the grid's set.
// ---------------------------------------------------------------------------------------------
class TControlLook : public TGridLookGroup {
  ZELK_CLASS(TControlLook, TGridLookGroup)
public:
  // The defaults of the table, then Init, then the drop-down header and footer for the grid.
  explicit TControlLook(TNeoStringGrid* AGrid);
  ~TControlLook() override;
  // The colours of Init: Color, CommentColor, ProgressBorderColor and the fourteen gradient
  // colours; of these only the hover and down mirror colours write through to the grid.
  void Init();
  // From another control look: everything but FlatButton, NoDisabledCheckRadioLook,
  // NoDisabledButtonLook and FixedDropDownButton, CheckSize as the source reports it, the gradient
  // colours stored only; nothing repaints.
  void Assign(TPersistent* Source) override;

  NEO_PLAIN_PROPERTY(bool, ButtonPrefix, false)
  NEO_NOTIFY_PROPERTY(TColor, Color, 0, Changed)
  // The colour of added comments.
  NEO_NOTIFY_PROPERTY(TColor, CommentColor, 0x0000FF, Changed)
  // The glyphs of csGlyph: the setters copy the bitmap, then repaint.
  TBitmap* GetCheckedGlyph() const { return FCheckedGlyph.get(); }
  void SetCheckedGlyph(TBitmap* Value) { SetGlyph(*FCheckedGlyph, Value); }
  TBitmap* GetUnCheckedGlyph() const { return FUnCheckedGlyph.get(); }
  void SetUnCheckedGlyph(TBitmap* Value) { SetGlyph(*FUnCheckedGlyph, Value); }
  TBitmap* GetRadioOnGlyph() const { return FRadioOnGlyph.get(); }
  void SetRadioOnGlyph(TBitmap* Value) { SetGlyph(*FRadioOnGlyph, Value); }
  TBitmap* GetRadioOffGlyph() const { return FRadioOffGlyph.get(); }
  void SetRadioOffGlyph(TBitmap* Value) { SetGlyph(*FRadioOffGlyph, Value); }
  // 16 whenever ControlStyle is csNeo; the stored size returns with another style.
  Integer GetCheckSize() const { return FControlStyle == csNeo ? 16 : FCheckSize; }
  void SetCheckSize(Integer Value);
  // Check boxes toggle without edit permission.
  NEO_PLAIN_PROPERTY(bool, CheckAlwaysActive, false)
  NEO_NOTIFY_PROPERTY(Integer, RadioSize, 10, Changed)
  NEO_PLAIN_PROPERTY(bool, RadioAlwaysActive, false)
  NEO_CHANGE_PROPERTY(bool, RadioRange, false, Changed)
  NEO_CHANGE_PROPERTY(TGridControlStyle, ControlStyle, csTheme, Changed)
  NEO_CHANGE_PROPERTY(bool, DropDownAlwaysVisible, false, Changed)
  NEO_CHANGE_PROPERTY(Integer, DropDownButtonWidth, 16, Changed)
  NEO_PLAIN_PROPERTY(Integer, DropDownCount, 8)
  // The setters copy the given appearance; no repaint.
  THeaderAppearance* GetDropDownHeader() const { return FDropDownHeader.get(); }
  void SetDropDownHeader(THeaderAppearance* Value) { FDropDownHeader->Assign(Value); }
  TFooterAppearance* GetDropDownFooter() const { return FDropDownFooter.get(); }
  void SetDropDownFooter(TFooterAppearance* Value) { FDropDownFooter->Assign(Value); }
  NEO_NOTIFY_PROPERTY(bool, SpinButtonsAlwaysVisible, false, Changed)
  NEO_NOTIFY_PROPERTY(bool, FlatButton, false, Changed)
  NEO_NOTIFY_PROPERTY(bool, NoDisabledCheckRadioLook, false, Changed)
  NEO_NOTIFY_PROPERTY(bool, NoDisabledButtonLook, false, Changed)
  NEO_PLAIN_PROPERTY(bool, FixedDropDownButton, false)
  // The hint's maximum width; 0: no limit.
  NEO_PLAIN_PROPERTY(Integer, HintMaxWidth, 0)
  NEO_PLAIN_PROPERTY(TColor, ProgressBorderColor, 0x808080)
  NEO_NOTIFY_PROPERTY(Integer, ProgressMarginX, 2, Changed)
  NEO_NOTIFY_PROPERTY(Integer, ProgressMarginY, 2, Changed)
  NEO_NOTIFY_PROPERTY(bool, ProgressXP, false, Changed)
  // A negative height is ignored.
  Integer GetProgressHeight() const { return FProgressHeight; }
  void SetProgressHeight(Integer Value);

  // The fixed-cell gradient. Each setter stores the colour; the mirror colours always write through
  // to the grid's colour of the same name, the others only when they are not clNone. The normal
  // pair and its mirror go through the grid's repainting setters.
  enum TGradientColor {
    gcFrom, gcTo, gcMirrorFrom, gcMirrorTo, gcHoverFrom, gcHoverTo, gcHoverMirrorFrom, gcHoverMirrorTo,
    gcHoverBorder, gcDownFrom, gcDownTo, gcDownMirrorFrom, gcDownMirrorTo, gcDownBorder
  };
  static constexpr Integer GradientColorCount = gcDownBorder + 1;
  TColor GetGradientColor(TGradientColor Index) const { return FGradient[Index]; }
  void SetGradientColor(TGradientColor Index, TColor Value);
#define NEO_GRADIENT_COLOR(Name, Index)                                 \
  TColor GetFixedGradient##Name() const { return FGradient[Index]; }    \
  void SetFixedGradient##Name(TColor Value) { SetGradientColor(Index, Value); }
  NEO_GRADIENT_COLOR(From, gcFrom)
  NEO_GRADIENT_COLOR(To, gcTo)
  NEO_GRADIENT_COLOR(MirrorFrom, gcMirrorFrom)
  NEO_GRADIENT_COLOR(MirrorTo, gcMirrorTo)
  NEO_GRADIENT_COLOR(HoverFrom, gcHoverFrom)
  NEO_GRADIENT_COLOR(HoverTo, gcHoverTo)
  NEO_GRADIENT_COLOR(HoverMirrorFrom, gcHoverMirrorFrom)
  NEO_GRADIENT_COLOR(HoverMirrorTo, gcHoverMirrorTo)
  NEO_GRADIENT_COLOR(HoverBorder, gcHoverBorder)
  NEO_GRADIENT_COLOR(DownFrom, gcDownFrom)
  NEO_GRADIENT_COLOR(DownTo, gcDownTo)
  NEO_GRADIENT_COLOR(DownMirrorFrom, gcDownMirrorFrom)
  NEO_GRADIENT_COLOR(DownMirrorTo, gcDownMirrorTo)
  NEO_GRADIENT_COLOR(DownBorder, gcDownBorder)
#undef NEO_GRADIENT_COLOR

private:
  void SetGlyph(TBitmap& Glyph, TBitmap* Value);

  Integer FCheckSize = 15;
  Integer FProgressHeight = 0;
  std::unique_ptr<TBitmap> FCheckedGlyph;
  std::unique_ptr<TBitmap> FUnCheckedGlyph;
  std::unique_ptr<TBitmap> FRadioOnGlyph;
  std::unique_ptr<TBitmap> FRadioOffGlyph;
  TColor FGradient[GradientColorCount];
  std::unique_ptr<THeaderAppearance> FDropDownHeader;
  std::unique_ptr<TFooterAppearance> FDropDownFooter;
};

// The look's name in the settings file ("glXP" ...) and its caption ("Windows XP" ...); glCustom
// gives "" for both.
String LookToString(TGridLook Value);
String LookToCaption(TGridLook Value);

// ---------------------------------------------------------------------------------------------
// TGrouping: the colours and lines of group header and summary rows
// ---------------------------------------------------------------------------------------------
class TGrouping : public TGridLookGroup {
  ZELK_CLASS(TGrouping, TGridLookGroup)
public:
  using TGridLookGroup::TGridLookGroup;
  // From another grouping: everything but Summary and the four line colours and widths; any other
  // source is ignored.
  void Assign(TPersistent* Source) override;

  // Header rows (summary rows) merged from column 1 to the last column into one cell.
  NEO_PLAIN_PROPERTY(bool, MergeHeader, false)
  NEO_PLAIN_PROPERTY(bool, MergeSummary, false)
  // Grouping adds a summary row after each group.
  NEO_PLAIN_PROPERTY(bool, Summary, false)
  NEO_CHANGE_PROPERTY(TColor, HeaderColor, clNone, Changed)
  NEO_CHANGE_PROPERTY(TColor, HeaderColorTo, clNone, Changed)
  NEO_CHANGE_PROPERTY(TColor, HeaderTextColor, clNone, Changed)
  NEO_CHANGE_PROPERTY(bool, HeaderUnderline, false, Changed)
  NEO_CHANGE_PROPERTY(TColor, HeaderLineColor, 0xFF0000, Changed)
  NEO_CHANGE_PROPERTY(Integer, HeaderLineWidth, 2, Changed)
  NEO_CHANGE_PROPERTY(TColor, SummaryColor, clNone, Changed)
  NEO_CHANGE_PROPERTY(TColor, SummaryColorTo, clNone, Changed)
  NEO_CHANGE_PROPERTY(TColor, SummaryTextColor, clNone, Changed)
  NEO_CHANGE_PROPERTY(bool, SummaryLine, false, Changed)
  NEO_CHANGE_PROPERTY(TColor, SummaryLineColor, 0xFF0000, Changed)
  NEO_CHANGE_PROPERTY(Integer, SummaryLineWidth, 2, Changed)
  // The display text of a node row's column 1 ends with the group's row count, in
  // GroupCountFormat when one is given, else " (n)".
  NEO_PLAIN_PROPERTY(bool, ShowGroupCount, false)
  NEO_PLAIN_PROPERTY(String, GroupCountFormat, String())
  // Ticking a node row's check box ticks its rows; a child's box grays or ticks its node's.
  NEO_PLAIN_PROPERTY(bool, AutoCheckGroup, false)
  // Selecting a node row selects its group's rows.
  NEO_PLAIN_PROPERTY(bool, AutoSelectGroup, false)
};

// ---------------------------------------------------------------------------------------------
// TBackGround: the picture or gradient behind the cells. Every setter stores and repaints.
// ---------------------------------------------------------------------------------------------
class TBackGround : public TGridLookGroup {
  ZELK_CLASS(TBackGround, TGridLookGroup)
public:
  explicit TBackGround(TNeoStringGrid* AGrid);
  ~TBackGround() override;
  // From another background: the seven settings, the bitmap copied; no repaint.
  void Assign(TPersistent* Source) override;

  // Where a bdFixed picture sits, in grid client coordinates.
  NEO_NOTIFY_PROPERTY(Integer, Top, 0, Changed)
  NEO_NOTIFY_PROPERTY(Integer, Left, 0, Changed)
  NEO_NOTIFY_PROPERTY(TBackGroundDisplay, Display, bdTile, Changed)
  // The setter copies the picture.
  TBitmap* GetBitmap() const { return FBitmap.get(); }
  void SetBitmap(TBitmap* Value);
  // Which cells show it: bcNormal the non-fixed ones, bcFixed the fixed ones, bcAll both.
  NEO_NOTIFY_PROPERTY(TBackGroundCells, Cells, bcNormal, Changed)
  // The gradient of bdGradientHorz and bdGradientVert runs from Color to ColorTo.
  NEO_NOTIFY_PROPERTY(TColor, Color, clWindow, Changed)
  NEO_NOTIFY_PROPERTY(TColor, ColorTo, clBtnFace, Changed)

private:
  std::unique_ptr<TBitmap> FBitmap;
};

// ---------------------------------------------------------------------------------------------
// TFloatingFooter: the floating footer's settings: the strip docked at the grid's bottom in one of
// four styles, and the rows it takes (cells/NeoFloatingFooter.cpp)
// ---------------------------------------------------------------------------------------------
class TFloatingFooter : public TGridLookGroup {
  ZELK_CLASS(TFloatingFooter, TGridLookGroup)
public:
  using TGridLookGroup::TGridLookGroup;
  // From another floating footer: CalculateHiddenRows, Color, Column, CustomTemplate, FooterStyle
  // and ShowHint, then Visible through its setter.
  void Assign(TPersistent* Source) override;
  // The calculation type of a footer column: the CalcType of the last row's cell (acNONE without
  // cell properties); the setter stores it there and recalculates that column.
  TColumnCalcType GetColumnCalc(Integer ACol);
  void SetColumnCalc(Integer ACol, TColumnCalcType Value);
  // Repaints the footer panel.
  void Invalidate();
  // The panel's height in pixels for a Height: Round((Height - 1) x the grid's DPI scale).
  Integer PanelHeight(Integer AHeight) const;

  NEO_NOTIFY_PROPERTY(TColor, Color, clBtnFace, Invalidate)
  // On a change: the panel shown or hidden, FixedFooters, the raised row of the preview styles
  // (at run time), FixedRowAlways, HideLastRow, FloatingFooterHook, and the grid repainted.
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool Value);
  // The same raised row at run time, HideLastRow := Visible; FixedFooters stays.
  TFooterStyle GetFooterStyle() const { return FFooterStyle; }
  void SetFooterStyle(TFooterStyle Value);
  // The column fsColumnPreview shows, and the markup template of fsCustomPreview ("<#N>" stands
  // for the text of column N of the current row).
  NEO_NOTIFY_PROPERTY(Integer, Column, 0, Invalidate)
  NEO_NOTIFY_PROPERTY(String, CustomTemplate, String(), Invalidate)
  NEO_PLAIN_PROPERTY(bool, CalculateHiddenRows, true)
  NEO_PLAIN_PROPERTY(bool, EnableCalculation, true)
  // Also the panel's ShowHint.
  bool GetShowHint() const { return FShowHint; }
  void SetShowHint(bool Value);
  // The line along the panel's top; clNone: none.
  NEO_CHANGE_PROPERTY(TColor, BorderColor, clNone, Invalidate)
  // The panel's height in 96-dpi pixels plus 1; the grid's DefaultRowHeight writes it.
  Integer GetHeight() const { return FHeight; }
  void SetHeight(Integer Value);
  // The grid's RowCount was raised by one for a preview style.
  bool GetDidInc() const { return FDidInc; }
  TCalcFooterEvent OnCalcFooter;

private:
  // At run time: the raised row taken back for fsFixedLastRow or a hidden footer, else raised once.
  void AdjustRowCount();

  bool FVisible = false;
  TFooterStyle FFooterStyle = fsFixedLastRow;
  bool FShowHint = false;
  Integer FHeight = 22;
  bool FDidInc = false;
};
