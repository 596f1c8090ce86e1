#pragma once
// The vocabulary of TNeoStringGrid: its enumerations, the signatures of its events, the
// interfaces it takes, and the forward declarations of its option groups and companions.
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "lib/base/NeoStyleIF.h"
#include "lib/grid/core/NeoBaseGrid.h"
#include "lib/grid/core/NeoColumnSize.h"
#include "lib/grid/core/NeoGridIndexMap.h"
#include "lib/grid/core/NeoGridLists.h"
#include "lib/grid/core/NeoBalloonSettings.h"
#include "lib/grid/data/NeoDataBinder.h"
#include "lib/grid/data/NeoGridItems.h"
#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/core/NeoSortSettings.h"
#include "lib/grid/core/NeoHintInfo.h"
#include "lib/gridutil/NeoGridUtilPaint.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/win/WinScroll.h"

// ---------------------------------------------------------------------------------------------
// Vocabulary
// ---------------------------------------------------------------------------------------------
enum TGridLook { glStandard, glSoft, glClassic, glNeo, glXP, glListView, glVista, glWin7, glOffice2007, glCustom };
enum TScrollType { ssNormal, ssFlat, ssEncarta, ssMetro };
// The grid's style presets, with the ordinals of TNeoStyle (gsCustom = 8 applies no preset).
enum TNeoGridStyle : Byte {
  gsOffice2003Blue, gsOffice2003Silver, gsOffice2003Olive, gsOffice2003Classic, gsOffice2007Luna,
  gsOffice2007Obsidian, gsWindowsXP, gsWhidbey, gsCustom, gsOffice2007Silver, gsWindowsVista, gsWindows7,
  gsTerminal, gsOffice2010Blue, gsOffice2010Silver, gsOffice2010Black, gsWindows8, gsOffice2013white,
  gsOffice2013LightGray, gsOffice2013Gray, gsWindows10, gsOffice2016white, gsOffice2016Gray, gsOffice2016Black,
  gsOffice2019white, gsOffice2019Gray, gsOffice2019Black
};
// The colour schemes of SetTheme.
enum TXPColorScheme { xpNone, xpBlue, xpGreen, xpGray, vistaAero };
enum TScrollHintType { shNone, shVertical, shHorizontal, shBoth };
enum TScrollBarAlways { saNone, saVert, saHorz, saBoth };
enum TScrollPosition { spMiddle, spTrailing, spLeading };
// The phases of a drag over a control; the grid's drag-over handler is called by whoever drives
// the drag (the class library has no drag and drop of controls).
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
enum TDragScrollDirection { dsdUp, dsdDown, dsdLeft, dsdRight };
using TDragScrollDirections = TSet<TDragScrollDirection>;
enum TFilterDropDownColumns { fdNormal, fdAll };
enum TInvalidEntryIcon { ieNone, ieInfo, ieWarning, ieError };
enum THintLargeTextPos { hpCell, hpMouse };
enum TGridEncoding { geAnsi, geUTF8, geUnicode };
// The directions a middle-button pan may take.
enum TIntelliPan { ipVertical, ipHorizontal, ipBoth, ipNone };

// The grid's own exception class.
ZELK_DECLARE_EXCEPTION(ENeoGridError, Exception)

class TNeoStringGrid;
class TGridAlphaMask;
class TGridFocusWindow;
class THoverButtonForm;
// Classes of the option groups, panels and editors that other folders declare.
class TAutoColor;
class TFloatingFooter;
class TPrintSettings;
struct TPrintRun;
class THTMLSettings;
class TSortSettings;
class TDragDropSettings;
class TDragScrollOptions;
class TControlLook;
class TCellNode;
class TSizeWhileTyping;
class TGrouping;
class TBackGround;
class TGridProgressAppearance;
class TFilter;
class TFilterData;
class TBalloonSettings;
class TShowModified;
class TFilterDropDown;
class TFilterEdit;
class TDropList;
class TDropCheckList;
class TCheckListBox;
// The operator of a filter edit cell (data/NeoFilter.h).
enum TFilterType : int;
class TNeoGridCellPainter;
struct TCellPaintContext;
class THoverButtons;
class TNeoHintInfo;
class TScrollControl;
class TRichEdit;
class TSearchPanel;
class THTMLPictureCache;

// The kind of the one graphic a cell may carry (ordinals are stored: never reorder).
enum TCellType {
  ctBitmap, ctIcon, ctNone, ctImageList, ctCheckBox, ctDataCheckBox, ctRotated, ctDataImage, ctNode, ctRadio,
  ctEmpty, ctImages, ctPicture, ctFilePicture, ctValue, ctProgress, ctComment, ctButton, ctBitButton,
  ctVirtCheckBox, ctRowCheckBox, ctProgressPie, ctSummary, ctRangeIndicator, ctXPProgress, ctInterface,
  ctScrollbar, ctRadioButton, ctBalloon, ctShape, ctRating, ctTriStateCheckBox, ctExpand, ctDataPicture,
  ctVirtButton
};
using TCellTypes = TSet<TCellType>;
// The grouping of single radio buttons.
enum TRadioButtonGroup { rgNone, rgCol, rgRow };
// cbChecked for true, cbUnchecked for false.
inline TCheckBoxState BoolToCheckBoxState(bool B) { return B ? cbChecked : cbUnchecked; }
// Placement of a cell graphic against the cell and its text. Note the order: vaBottom is 1, vaCenter 2.
enum TCellHAlign { haLeft, haRight, haCenter, haBeforeText, haAfterText, haFull };
enum TCellVAlign { vaTop, vaBottom, vaCenter, vaUnderText, vaAboveText, vaFull };
// The look of in-cell check boxes and radio buttons, in this order: later looks compare above
// csWinXP (the class library's TControlStyle names the control flags).
enum TGridControlStyle { csClassic, csFlat, csWinXP, csMorvane, csNeo, csGlyph, csTheme };
enum TStretchMode { noStretch, Stretch, StretchWithAspectRatio, Shrink, ShrinkWithAspectRatio };
// The look of node glyphs.
enum TNodeType { cnFlat, cn3D, cnGlyph, cnLeaf, cnXP };
// What the node glyphs of the content painter are drawn with (CellNode's settings). The glyphs are
// not owned.
struct TCellNodeLook {
  TNodeType NodeType = cnXP;
  TColor Color = TColor(0xC0C0C0);
  TColor NodeColor = TColor(0);
  bool ShowTree = true;
  TColor TreeColor = TColor(0x808080);
  TBitmap* ExpandGlyph = nullptr;
  TBitmap* ContractGlyph = nullptr;
};
enum TBalloonIcon { biNone, biInfo, biWarning, biError };
// The page size and range of a cell's scroll bar.
struct TScrollProp {
  Integer PageSize = 0;
  Integer Range = 0;
};
class TCellGraphic;
enum TCellBorder { cbTop, cbLeft, cbRight, cbBottom };
using TCellBorders = TSet<TCellBorder>;

using TCustomCellDrawEvent = std::function<void(TObject* Sender, TCanvas* Canvas, Integer ACol, Integer ARow,
                                                TGridDrawState AState, TRect ARect, bool Printing)>;
using TCustomCellSizeEvent = std::function<void(TObject* Sender, TCanvas* Canvas, Integer ACol, Integer ARow,
                                                TPoint& ASize, bool Printing)>;
using TCellBorderPropEvent = std::function<void(TObject* Sender, Integer ARow, Integer ACol, TPen* LeftPen,
                                                TPen* TopPen, TPen* RightPen, TPen* BottomPen)>;
using TCellsChangedEvent = std::function<void(TObject* Sender, TRect R)>;
// Events in their own parameter order: many take (ARow, ACol), the relays (ACol, ARow).
using TGridColorEvent =
    std::function<void(TObject* Sender, Integer ARow, Integer ACol, TGridDrawState AState, TBrush* ABrush, TFont* AFont)>;
using TGridBorderEvent =
    std::function<void(TObject* Sender, Integer ARow, Integer ACol, TPen* APen, TCellBorders& Borders)>;
using TGridAlignEvent =
    std::function<void(TObject* Sender, Integer ARow, Integer ACol, TAlignment& HAlign, TVAlignment& VAlign)>;
using TRowColBoolEvent = std::function<void(TObject* Sender, Integer ARow, Integer ACol, bool& Value)>;
using TColRowBoolEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, bool& Value)>;
using TColRowEditorEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, TEditorType& AEditor)>;
using TColRowTextEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, String& Value)>;
using TColRowEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow)>;
using TRowColEvent = std::function<void(TObject* Sender, Integer ARow, Integer ACol)>;
using TRowEvent = std::function<void(TObject* Sender, Integer ARow)>;
using TFixedEditEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow,
                                           TGridFixedCellEditor& AEditor, TStrings* Values)>;
using TTextEvent = std::function<void(TObject* Sender, String& Value)>;
using TColBoolEvent = std::function<void(TObject* Sender, Integer ACol, bool& Value)>;
using TColWidthEvent = std::function<void(TObject* Sender, Integer ACol, Integer& AWidth)>;
enum TSearchAction { saFindFirst, saFindPrevious, saFindNext };
// The options of a cell search (stored as a 32-bit set; bit n = value n).
enum TFindParameters {
  fnMatchCase, fnMatchFull, fnMatchRegular, fnDirectionLeftRight, fnMatchStart, fnFindInCurrentRow,
  fnFindInCurrentCol, fnIncludeFixed, fnAutoGoto, fnIgnoreHTMLTags, fnBackward, fnIncludeHiddenColumns,
  fnFindInPresetCol, fnFindInPresetRow, fnSelectedCells, fnIncludeHiddenRows, fnIgnoreAccents
};
using TFindParams = TSet<TFindParameters>;
namespace NeoGrid {
// How one condition of a row search compares its cell.
enum TSearchType { stStartsWith, stEndsWith, stContains, stEqual, stNotEqual, stNotContains };
}  // namespace NeoGrid
using TSearchEditChangeEvent = std::function<void(TObject* Sender, const String& Value, bool& DefaultSearch)>;
using TColEvent = std::function<void(TObject* Sender, Integer ACol)>;
using TBoolEvent = std::function<void(TObject* Sender, bool& Value)>;
using TXYBoolEvent = std::function<void(TObject* Sender, Integer X, Integer Y, bool& Allow)>;
using TSearchFooterActionEvent =
    std::function<void(TObject* Sender, const String& Value, Integer ACol, Integer ARow, TSearchAction SearchAction)>;
using TRowColTextEvent = std::function<void(TObject* Sender, Integer ARow, Integer ACol, String& Value)>;
using TOfficeHintEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, TNeoHintInfo* OfficeHint)>;
using TCellCursorEvent =
    std::function<void(TObject* Sender, Integer ACol, Integer ARow, Integer X, Integer Y, TCursor& ACursor)>;
using TRowColCheckEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, bool& Value)>;
using TExpandClickEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, bool Expanded)>;
using TButtonIndexEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, Integer ButtonIndex)>;
using TRowCountChangeEvent = std::function<void(TObject* Sender, Integer FromCount, Integer ToCount)>;
using TRowUpdateEvent = std::function<void(TObject* Sender, Integer OldRow, Integer NewRow)>;
using TDisjunctSelectEvent = std::function<void(TObject* Sender, Integer AIndex, bool AState, bool& Allow)>;
using TSelectionChangedEvent =
    std::function<void(TObject* Sender, Integer ALeft, Integer ATop, Integer ARight, Integer ABottom)>;
using TAutoAdvanceEvent = std::function<void(TObject* Sender, Integer OldRow, Integer OldCol, Integer& NewRow,
                                             Integer& NewCol, bool& Allow)>;
using TCellChangingEvent =
    std::function<void(TObject* Sender, Integer OldRow, Integer OldCol, Integer NewRow, Integer NewCol, bool& Allow)>;
using TIndexChangingEvent = std::function<void(TObject* Sender, Integer OldIndex, Integer NewIndex, bool& Allow)>;
enum TGridFilterType { ftHide, ftSuppress };
// Sorting: the style, prefix and suffix of one comparison; a comparison of two texts or of two
// rows of a column (Res < 0, 0, > 0); the kind ColumnType reads from a column's first rows.
using TGridFormatEvent =
    std::function<void(TObject* Sender, Integer ACol, TSortStyle& AStyle, String& aPrefix, String& aSuffix)>;
using TCustomCompareEvent = std::function<void(TObject* Sender, const String& Str1, const String& Str2, Integer& Res)>;
using TRawCompareEvent = std::function<void(TObject* Sender, Integer ACol, Integer Row1, Integer Row2, Integer& Res)>;
enum TColumnType { ctNumeric, ctFloat, ctAlpha, ctDate, ctTime, ctBoolean };
enum TNarrowDownOption { ndCaseSensitive, ndRemoveAccented };
using TNarrowDownOptions = TSet<TNarrowDownOption>;
using TCustomFilterEvent = std::function<void(TObject* Sender, Integer ARow, bool& AcceptRow)>;
using TGridProgressEvent = std::function<void(TObject* Sender, SmallInt Progress)>;
using TGetColumnFilterEvent = std::function<void(TObject* Sender, Integer Column, TStrings* Filter)>;
using TFilterSelectEvent = std::function<void(TObject* Sender, Integer Column, Integer ItemIndex,
                                              const String& FriendlyName, String& FilterCondition)>;
using TFilterCheckEvent = std::function<void(TObject* Sender, Integer Column, Integer ItemIndex,
                                             const String& FriendlyName, String& FilterCondition, TCheckListBox* CheckList)>;
using TFilterCheckClickEvent =
    std::function<void(TObject* Sender, Integer Column, Integer ItemIndex, bool State, TCheckListBox* CheckList)>;
using TFilterEditUpdateEvent =
    std::function<void(TObject* Sender, Integer ACol, const String& Condition, TFilterType FilterType)>;
enum TFooterStyle { fsFixedLastRow, fsColumnPreview, fsCustomPreview, fsCustomPaint };
using TCalcFooterEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, String& Value)>;
// The calculation of a cell rectangle.
enum TCalcType { ctSum, ctAvg, ctMin, ctMax };
// A custom aggregate of column ACol over rows FromRow .. ToRow; Res starts at 0.
using TGroupCalcEvent =
    std::function<void(TObject* Sender, Integer ACol, Integer FromRow, Integer ToRow, Double& Res)>;
// Paints a footer cell (or the whole footer) into ARect of the footer panel's Canvas; Sender is the panel.
using TFooterPaintEvent = std::function<void(TObject* Sender, Integer AColumn, TCanvas* Canvas, TRect ARect)>;
using TComboChangeEvent =
    std::function<void(TObject* Sender, Integer ACol, Integer ARow, Integer AItemIndex, const String& ASelection)>;
using TComboObjectChangeEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, Integer AItemIndex,
                                                   const String& ASelection, TObject* AObject)>;
enum THoverFixedCells { hfNone, hfAll, hfFixedRows, hfFixedColumns };
using TScrollHintEvent = std::function<void(TObject* Sender, Integer ARow, String& HintStr)>;
using TDragScrollEvent = std::function<void(TObject* Sender, Integer TopRow, Integer LeftCol,
                                            TDragScrollDirections& DragScrollDir, bool& CanScroll)>;
using TScrollCellEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, Integer ScrollPosition,
                                            Integer ScrollMin, Integer ScrollMax)>;
// Editing: the 8-bit characters of ValidCharSet, the custom editor link, the editing relays' events.
enum TByteChar : Byte {};
using TValidCharSet = TSet<TByteChar>;
class TEditLink;
using TClipboardPasteDoneEvent = std::function<void(TObject* Sender, TRect CellRect)>;
// The clipboard's per-cell paste events: the value may be changed and the paste refused.
using TClipboardBeforePasteEvent =
    std::function<void(TObject* Sender, Integer ACol, Integer ARow, String& Value, bool& Allow)>;
using TClipboardAfterPasteEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, const String& Value)>;
using TPrintStartEvent = std::function<void(TObject* Sender, Integer NrOfPages, Integer& FromPage, Integer& ToPage)>;
using TPrintPageEvent =
    std::function<void(TObject* Sender, TCanvas* Canvas, Integer PageNr, Integer PageXSize, Integer PageYSize)>;
using TPrintPageTopBottomSizeEvent =
    std::function<void(TObject* Sender, TCanvas* Canvas, Integer PageNr, Integer& HeaderSize, Integer& FooterSize)>;
using TPrintNewPageEvent = std::function<void(TObject* Sender, Integer ARow, bool& NewPage)>;
using TPrintPageDoneEvent = std::function<void(TObject* Sender, TCanvas* Canvas, Integer LastRow, Integer LastRowOffset,
                                               Integer LastPage, Integer PageXSize, Integer PageYSize)>;
using TPrintCancelEvent = std::function<void(TObject* Sender, Integer PageNr, bool& Cancel)>;
using TFitToPageEvent = std::function<void(TObject* Sender, Double& ScaleFactor, bool& Allow)>;
using TPrintGetPageNumEvent =
    std::function<void(TObject* Sender, Integer PageNum, Integer PageColNum, String& PageNumString)>;
// Overlays: a date picker's change for the current cell; the title, text and icon of a cell's balloon.
using TDateTimeChangeEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, TDateTime ADateTime)>;
using TCellBalloonEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, String& ATitle,
                                             String& AText, TBalloonIcon& AIcon)>;
// Nodes: the query before a node expands or contracts, and the notice after it (display and real row).
using TNodeAllowEvent = std::function<void(TObject* Sender, Integer ARow, Integer ARowReal, bool& Allow)>;
using TNodeClickEvent = std::function<void(TObject* Sender, Integer ARow, Integer ARowReal)>;
// Filtering: the filter list of a column about to show and closed, the filter edit row's cells.
using TFilterShowEvent = TColBoolEvent;
using TFilterCloseEvent = TColEvent;
using TShowFilterEditEvent = std::function<void(TObject* Sender, Integer ACol, Integer AIndex, bool& DoShow)>;
using THasFilterEditEvent = TColBoolEvent;
using TEditChangeEvent = TColRowTextEvent;
// The search footer: the text searched for, and the end of a search.
using TSearchFooterSearchEvent = TTextEvent;
using TSearchFooterSearchEndEvent = TBoolEvent;
struct NMTTDISPINFOW;

// The grid's validator of edited values (besides OnCellValidate): it may change Value and refuse it
// with Valid false. Held by a counted reference.
class INeoCellValidate {
public:
  virtual ~INeoCellValidate() = default;
  virtual void ValidateCell(Integer ACol, Integer ARow, String& Value, bool& Valid) = 0;
};

// The one selection listener of a grid: told of every cell the grid's cell-selection query lets
// the current cell move to. Held by a counted reference.
class ITNeoStringGridSelect {
public:
  virtual ~ITNeoStringGridSelect() = default;
  virtual void SelectionChange(Integer ACol, Integer ARow) = 0;
};

// A component that hears about changed blocks of cells of the grids it is registered with
// (RegisterNotifier). The grid does not own it and does not forget it by itself.
class TGridChangeNotifier : public TComponent {
  ZELK_CLASS(TGridChangeNotifier, TComponent)
public:
  explicit TGridChangeNotifier(TComponent* AOwner) : TComponent(AOwner) {}
  virtual void CellsChanged(TRect R) { (void)R; }
};
