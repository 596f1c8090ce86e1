// Published properties of the grid's option groups and the grid's properties that hold them, so
// that the persistence layer saves and loads every group with the grid. The groups' change events
// stay unpublished: the grid wires them itself and a document must not unwire them.
#include <mutex>

#include "lib/grid/core/NeoBalloonSettings.h"
#include "lib/grid/core/NeoColumnSize.h"
#include "lib/grid/core/NeoGridEditors.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/core/NeoHintInfo.h"
#include "lib/grid/core/NeoHoverButtons.h"
#include "lib/grid/core/NeoSortSettings.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/data/NeoCellNode.h"
#include "lib/grid/data/NeoFilter.h"
#include "lib/grid/data/NeoFilterDropDown.h"
#include "lib/grid/editing/NeoGridEditorWrappers.h"
#include "lib/grid/editing/NeoInplaceEdit.h"
#include "lib/grid/io/NeoGridOleDrop.h"
#include "lib/grid/io/NeoPrintSettings.h"
#include "platform/rtl/TypInfo.h"
#include "platform/ui/GraphicsRtti.h"

// Makes the settings of the grid and its editors reachable by name. The enum lists come first and
// give each enum type with its value names; then the Publish functions chain one Property call per
// setting, tying a name to accessors of the class in scope. Nothing is published by itself:
// RegisterNeoStringGridRtti runs the whole set a single time, the option groups ahead of the grid
// that holds them. A new setting needs a line in the chain of its class, and accessors that follow
// the Get and Set naming the macros build on.
ZELK_ENUM_INFO(TSearchHighLight, hMatchingText, hFullCell)
ZELK_ENUM_INFO(TSearchDirection, sdTopBottom, sdLeftRight)
ZELK_ENUM_INFO(TSearchType, stSearch, stNarrowDown)
ZELK_ENUM_INFO(TToggleTriStateCheck, tsAllStates, tsCheckUnCheck)
ZELK_ENUM_INFO(TAdvanceDirection, adLeftRight, adTopBottom, adLeftRightInRow, adTopBottomInCol)
ZELK_ENUM_INFO(TInsertPosition, pInsertBefore, pInsertAfter)
ZELK_ENUM_INFO(TClipboardPasteAction, paReplace, paInsert)
ZELK_ENUM_INFO(TClipboardCutAction, caClear, caRemove)
ZELK_ENUM_INFO(TCursorAdvance, caDefault, caSnake, caLoop)
ZELK_ENUM_INFO(THomeEndAction, heFirstLastColumn, heFirstLastRow, heFirstLastCell, heDefault)
ZELK_ENUM_INFO(TGridFixedCellEditor, fceEdit, fceComboEdit, fceComboList)
ZELK_ENUM_INFO(TGridFixedCellEdit, fceNone, fceDblClick, fceLeftClick, fceRightClick)
ZELK_ENUM_INFO(TWheelAction, waMoveSelection, waScroll)
ZELK_ENUM_INFO(TWheelActive, waAlways, waMouseOver)
ZELK_ENUM_INFO(TColumnSizeLocation, clRegistry, clIniFile)
ZELK_ENUM_INFO(TAutoSizeRows, arAll, arNormal, arFixed, arVisible)
ZELK_ENUM_INFO(TSortDirection, sdAscending, sdDescending)
ZELK_ENUM_INFO(TIndexSortKey, ikShift, ikCtrl)
ZELK_ENUM_INFO(TSortStyle, ssAutomatic, ssAlphabetic, ssNumeric, ssDate, ssAlphaNoCase, ssAlphaCase, ssShortDateEU,
               ssShortDateUS, ssCustom, ssFinancial, ssAnsiAlphaCase, ssAnsiAlphaNoCase, ssRaw, ssHTML, ssImages,
               ssCheckBox, ssDateTime, ssTime, ssAlphaNumeric, ssAlphaNumericNoCase, ssNatural, ssVarDate)
ZELK_ENUM_INFO(TSortBlankPosition, blFirst, blLast)
ZELK_ENUM_INFO(TNodeType, cnFlat, cn3D, cnGlyph, cnLeaf, cnXP)
ZELK_ENUM_INFO(TGridControlStyle, csClassic, csFlat, csWinXP, csMorvane, csNeo, csGlyph, csTheme)
ZELK_ENUM_INFO(TBackGroundDisplay, bdTile, bdFixed, bdGradientHorz, bdGradientVert)
ZELK_ENUM_INFO(TBackGroundCells, bcNormal, bcFixed, bcAll)
ZELK_ENUM_INFO(TFooterStyle, fsFixedLastRow, fsColumnPreview, fsCustomPreview, fsCustomPaint)
ZELK_ENUM_INFO(THoverButtonPosition, hbLeftFromColumnLeft, hbRightFromColumnLeft, hbLeftFromColumnRight,
               hbRightFromColumnRight)
ZELK_ENUM_INFO(THoverRows, hrAll, hrNormal)
ZELK_ENUM_INFO(TInvalidEntryIcon, ieNone, ieInfo, ieWarning, ieError)

// A property read by Get<Name> and written by Set<Name> of the class C in scope; a colour
// property carries the colour type name, which the persistence layer writes as a colour text.
#define NEO_PROP(Name) Property(u## #Name, &C::Get##Name, &C::Set##Name)
#define NEO_COLOR(Name) NEO_PROP(Name).Type(u"TColor")
// An owned group that is read into as it is: no setter.
#define NEO_GROUP(Name) Property(u## #Name, &C::Get##Name, nullptr)

namespace {

// The alias C is what the macros expand against, so the chain names only the property:
// NEO_PROP(AutoSearch) turns into Property(u"AutoSearch", &TSearchFooter::GetAutoSearch,
// &TSearchFooter::SetAutoSearch). The published name is therefore the accessor's name without Get
// or Set. Renaming an accessor renames the property as well, and data saved under the former name
// no longer matches it.
void PublishSearchFooter() {
  using C = TSearchFooter;
  // Colours go through NEO_COLOR. Listed with plain NEO_PROP such a property would still compile,
  // but it would lack the TColor type name by which it is told from an ordinary number.
  Publish<C>()
      .NEO_PROP(AlwaysHighLight).NEO_PROP(AutoSearch).NEO_COLOR(Color).NEO_COLOR(ColorTo)
      .NEO_PROP(FindNextCaption).NEO_PROP(FindPrevCaption).NEO_PROP(Font).NEO_PROP(HighLight)
      .NEO_PROP(HighLightCaption).NEO_PROP(HintClose).NEO_PROP(HintFindNext).NEO_PROP(HintFindPrev)
      .NEO_PROP(HintHighlight).NEO_PROP(IgnoreHTML).NEO_PROP(IgnoreAccents).NEO_PROP(MatchCaseCaption)
      .NEO_PROP(ResultFormat).NEO_PROP(SearchActiveColumnOnly).NEO_PROP(SearchColumn).NEO_PROP(SearchMatchStart)
      .NEO_PROP(SearchFixedCells).NEO_PROP(SearchHiddenRows).NEO_COLOR(SearchColor).NEO_COLOR(SearchTextColor)
      .NEO_COLOR(SearchErrorColor).NEO_COLOR(SearchErrorTextColor).NEO_PROP(SearchDirection)
      .NEO_PROP(SearchFromFocusCell).NEO_PROP(SearchType).NEO_PROP(ShowClose).NEO_PROP(ShowFindNext)
      .NEO_PROP(ShowFindPrev).NEO_PROP(ShowHighLight).NEO_PROP(ShowResults).NEO_PROP(ShowMatchCase)
      .NEO_PROP(Visible);
}

// The compiler checks this list in one direction only. A name without matching accessors fails to
// build, while an accessor that has no line here builds without a word and is simply not
// published. A property added to the class has to be added to the chain by hand.
void PublishNavigation() {
  using C = TNavigation;
  Publish<C>()
      .NEO_PROP(AllowInsertRow).NEO_PROP(AllowDeleteRow).NEO_PROP(AllowDeleteCells).NEO_PROP(AlwaysEdit)
      .NEO_PROP(AdvanceOnEnter).NEO_PROP(AdvanceOnEnterLoop).NEO_PROP(AdvanceInsert).NEO_PROP(AdvanceAutoEdit)
      .NEO_PROP(AutoGotoWhenSorted).NEO_PROP(AutoGotoIncremental).NEO_PROP(AutoComboDropSize)
      .NEO_PROP(AdvanceDirection).NEO_PROP(AllowClipboardShortCuts).NEO_PROP(AllowCtrlEnter)
      .NEO_PROP(AllowSmartClipboard).NEO_PROP(AllowRTFClipboard).NEO_PROP(AllowFmtClipboard)
      .NEO_PROP(AllowClipboardAlways).NEO_PROP(AllowClipboardRowGrow).NEO_PROP(AllowClipboardColGrow)
      .NEO_PROP(AdvanceAuto).NEO_PROP(AppendOnArrowDown).NEO_PROP(EditSelectAll).NEO_PROP(InsertPosition)
      .NEO_PROP(ClipboardPasteAction).NEO_PROP(ClipboardCutAction).NEO_PROP(CursorAdvance)
      .NEO_PROP(CursorWalkEditor).NEO_PROP(CursorWalkAlwaysEdit).NEO_PROP(CursorMoveRows).NEO_PROP(MoveRowOnSort)
      .NEO_PROP(KeepScrollOnSort).NEO_PROP(MoveRowOnScroll).NEO_PROP(MoveScrollOnly).NEO_PROP(ImproveMaskSel)
      .NEO_PROP(CopyHTMLTagsToClipboard).NEO_PROP(KeepHorizScroll).NEO_PROP(LineFeedOnEnter).NEO_PROP(HomeEndKey)
      .NEO_PROP(SkipFixedCells).NEO_PROP(SkipDisabledRows).NEO_PROP(SkipReadOnly).NEO_PROP(TabToNextAtEnd)
      .NEO_PROP(TabAdvanceDirection).NEO_PROP(LeftRightRowSelect).NEO_PROP(ComboGetUpDown)
      .NEO_PROP(AdvanceSkipReadOnlyCells).NEO_PROP(AutoComboSelect).NEO_PROP(AllowEditButtonCells)
      .NEO_PROP(ToggleTriStateCheck);
}

// A value written by name goes through the Set method and not straight into the field, so whatever
// a setter does besides storing also happens while a document is loaded. Keep that in mind when a
// setter gains a side effect or starts to depend on another property.
void PublishMouseActions() {
  using C = TMouseActions;
  Publish<C>()
      .NEO_PROP(AllColumnSize).NEO_PROP(AllRowSize).NEO_PROP(AllSelect).NEO_PROP(AllSelectAllFixedColumns)
      .NEO_PROP(AutoFocus).NEO_PROP(AutoSizeColOnDblClick).NEO_PROP(CaretPositioning).NEO_PROP(CheckAllCheck)
      .NEO_PROP(ColSelect).NEO_PROP(DirectComboClose).NEO_PROP(DirectComboDrop).NEO_PROP(DirectDateClose)
      .NEO_PROP(DirectDateDrop).NEO_PROP(DirectEdit).NEO_PROP(DisjunctRowSelect).NEO_PROP(DisjunctRowSelectNoCtrl)
      .NEO_PROP(DisjunctColSelect).NEO_PROP(DisjunctColSelectNoCtrl).NEO_PROP(DisjunctCellSelect)
      .NEO_PROP(EditOnDblClickOnly).NEO_PROP(FixedColsEdit).NEO_PROP(FixedRowsEdit).NEO_PROP(FixedColsEditor)
      .NEO_PROP(FixedRowsEditor).NEO_PROP(FixedComboValues).NEO_PROP(HotmailRowSelect)
      .NEO_PROP(MoveRowOnNodeClick).NEO_PROP(NoAutoRangeScroll).NEO_PROP(NodeAllExpandContract)
      .NEO_PROP(NoScrollOnPartialRow).NEO_PROP(NoScrollOnPartialCol).NEO_PROP(PartialScrollDelta)
      .NEO_PROP(PreciseCheckBoxCheck).NEO_PROP(PreciseNodeClick).NEO_PROP(RangeSelectAndEdit).NEO_PROP(RowSelect)
      .NEO_PROP(RowSelectPersistent).NEO_PROP(SelectOnRightClick).NEO_PROP(SelectOnRightClickNewSelectionOnly)
      .NEO_PROP(SizeFixedCol).NEO_PROP(SizeFixedRow).NEO_PROP(ToggleNodeOnDblClick).NEO_PROP(TouchScroll)
      .NEO_PROP(WheelIncrement).NEO_PROP(WheelAction).NEO_PROP(WheelActive);
}

// Each class gets a block of its own because the macros rely on the name C. The braces end one
// alias before the next begins; without them the second using line would clash with the first.
void PublishSmallGroups() {
  {
    using C = TBands;
    Publish<C>()
        .NEO_PROP(Active).NEO_COLOR(PrimaryColor).NEO_PROP(PrimaryLength).NEO_COLOR(SecondaryColor)
        .NEO_PROP(SecondaryLength).NEO_PROP(Print);
  }
  {
    using C = TSyncGrid;
    // Grid is a link to another grid, the partner that TopLeftChanged scrolls along, and not a
    // part of this object. It needs its setter, since a link has to be assigned and cannot be read
    // into like an owned group. ScrollVertical and ScrollHorizontal decide which of the partner's
    // positions follow.
    Publish<C>()
        .NEO_PROP(Grid).NEO_PROP(ScrollVertical).NEO_PROP(ScrollHorizontal).NEO_PROP(SelectionColumn)
        .NEO_PROP(SelectionRow).NEO_PROP(MoveColumn).NEO_PROP(MoveRow);
  }
  {
    using C = TFocusHelper;
    Publish<C>().NEO_PROP(Enabled);
  }
  {
    using C = TColumnSize;
    Publish<C>()
        .NEO_PROP(Save).NEO_PROP(Key).NEO_PROP(Section).NEO_PROP(Stretch).NEO_PROP(StretchAll)
        .NEO_PROP(StretchColumn).NEO_PROP(SynchWithGrid).NEO_PROP(SynchNormalCellsOnly).NEO_PROP(Location)
        .NEO_PROP(Rows);
  }
  {
    using C = TSortSettings;
    Publish<C>()
        .NEO_PROP(AutoSortForGrouping).NEO_PROP(AutoColumnMerge).NEO_PROP(DefaultFormat).NEO_PROP(Column)
        .NEO_PROP(Show).NEO_PROP(IndexShow).NEO_COLOR(IndexColor).NEO_PROP(IndexSortKey).NEO_PROP(Full)
        .NEO_PROP(SingleColumn).NEO_PROP(IgnoreBlanks).NEO_PROP(BlankPos).NEO_PROP(AutoFormat).NEO_PROP(Direction)
        .NEO_PROP(UpGlyph).NEO_PROP(DownGlyph).NEO_PROP(IgnoreCase).NEO_PROP(IndexUpGlyph).NEO_PROP(IndexDownGlyph)
        .NEO_PROP(InitSortDirection).NEO_PROP(FixedCols).NEO_PROP(NormalCellsOnly).NEO_PROP(Row).NEO_PROP(UndoSort)
        .NEO_PROP(SortOnVirtualCells).NEO_COLOR(HeaderColor).NEO_COLOR(HeaderColorTo).NEO_COLOR(HeaderMirrorColor)
        .NEO_COLOR(HeaderMirrorColorTo);
  }
  {
    using C = TCellNode;
    Publish<C>()
        .NEO_COLOR(Color).NEO_PROP(ExpandOne).NEO_COLOR(NodeColor).NEO_PROP(NodeType).NEO_PROP(NodeColumn)
        .NEO_PROP(NodeIndent).NEO_PROP(ExpandGlyph).NEO_PROP(ContractGlyph).NEO_PROP(ShowTree)
        .NEO_PROP(ShowTreeFull).NEO_COLOR(TreeColor);
  }
  {
    using C = TBalloonSettings;
    Publish<C>()
        .NEO_COLOR(BackgroundColor).NEO_COLOR(TextColor).NEO_PROP(ReshowDelay).NEO_PROP(InitialDelay)
        .NEO_PROP(AutoHideDelay).NEO_PROP(Transparency).NEO_PROP(ShowCell).NEO_PROP(Enable);
  }
  {
    using C = TSizeWhileTyping;
    Publish<C>().NEO_PROP(Height).NEO_PROP(Width);
  }
  {
    using C = TNeoHintInfo;
    Publish<C>().NEO_PROP(Title).NEO_PROP(Notes).NEO_PROP(ShowHelp).NEO_PROP(WideTitle).NEO_PROP(WideNotes);
  }
}

// The grid holds these four groups through NEO_GROUP, without a setter. Loading therefore has to
// enter the existing object and set its properties one at a time, so a value is restored by name
// only if it stands in the lists below.
void PublishLookGroups() {
  {
    using C = TControlLook;
    Publish<C>()
        .NEO_PROP(CheckSize).NEO_COLOR(Color).NEO_COLOR(CommentColor).NEO_PROP(ControlStyle).NEO_PROP(RadioSize)
        .NEO_PROP(FlatButton).NEO_COLOR(ProgressBorderColor).NEO_PROP(ProgressXP).NEO_COLOR(FixedGradientFrom)
        .NEO_COLOR(FixedGradientTo).NEO_COLOR(FixedGradientMirrorFrom).NEO_COLOR(FixedGradientMirrorTo);
  }
  {
    using C = TGrouping;
    Publish<C>()
        .NEO_COLOR(HeaderColor).NEO_COLOR(HeaderColorTo).NEO_COLOR(HeaderTextColor).NEO_PROP(HeaderUnderline)
        .NEO_COLOR(HeaderLineColor).NEO_PROP(HeaderLineWidth).NEO_COLOR(SummaryColor).NEO_COLOR(SummaryColorTo)
        .NEO_COLOR(SummaryTextColor).NEO_PROP(SummaryLine).NEO_COLOR(SummaryLineColor).NEO_PROP(SummaryLineWidth)
        .NEO_PROP(ShowGroupCount).NEO_PROP(GroupCountFormat).NEO_PROP(AutoCheckGroup).NEO_PROP(MergeHeader)
        .NEO_PROP(MergeSummary).NEO_PROP(Summary).NEO_PROP(AutoSelectGroup);
  }
  {
    using C = TBackGround;
    Publish<C>()
        .NEO_PROP(Top).NEO_PROP(Left).NEO_PROP(Display).NEO_PROP(Cells).NEO_COLOR(Color).NEO_COLOR(ColorTo);
  }
  {
    using C = TFloatingFooter;
    Publish<C>()
        .NEO_COLOR(BorderColor).NEO_PROP(CalculateHiddenRows).NEO_COLOR(Color).NEO_PROP(Column)
        .NEO_PROP(CustomTemplate).NEO_PROP(FooterStyle).NEO_PROP(ShowHint).NEO_PROP(Visible).NEO_PROP(Height)
        .NEO_PROP(EnableCalculation);
  }
}

void PublishDragAndHoverGroups() {
  {
    using C = TDragScrollDelays;
    Publish<C>().NEO_PROP(InitialDelay).NEO_PROP(RepeatDelay);
  }
  {
    using C = TDragScrollMargins;
    Publish<C>().NEO_PROP(TopMargin).NEO_PROP(BottomMargin).NEO_PROP(LeftMargin).NEO_PROP(RightMargin);
  }
  {
    using C = TDragScrollOptions;
    // Delays and Margins are objects themselves, and their values come from the two lists above: a
    // margin is reached through the options, then Margins, then TopMargin. DragOver and
    // DragScrollTimer ask the getters afresh on each call, so changed values count from the next
    // drag move or timer tick.
    Publish<C>().NEO_PROP(Active).NEO_PROP(Delays).NEO_PROP(Margins);
  }
  {
    using C = THoverButtonsCollectionItem;
    // One button's values are published apart from those of THoverButtons, the group the grid
    // holds. Both classes have an Enabled property; the names do not collide because each chain
    // belongs to its own class.
    Publish<C>()
        .NEO_PROP(Enabled).NEO_PROP(Hint).NEO_PROP(Caption).NEO_PROP(Flat).NEO_PROP(ImageIndex).NEO_PROP(Picture)
        .NEO_PROP(Tag).NEO_PROP(Width);
  }
  {
    using C = THoverButtons;
    Publish<C>()
        .NEO_PROP(Enabled).NEO_PROP(Column).NEO_PROP(Position).NEO_PROP(Buttons).NEO_PROP(Rows)
        .NEO_PROP(MoveActiveRow);
  }
}

// ControlLook, Grouping, BackGround and FloatingFooter have no setter here and can only be filled
// in place. The other groups pass a setter too, so they can also be assigned through the property.
// Moving a name from one macro to the other changes how the group can be written.
void PublishGridGroups() {
  using C = TNeoStringGrid;
  // The properties inside PrintSettings and DragDropSettings are not listed in this unit.
  // RegisterPrintSettingsRtti and RegisterDragDropSettingsRtti take care of them and run before
  // this chain.
  Publish<C>()
      .NEO_PROP(SearchFooter).NEO_PROP(Navigation).NEO_PROP(MouseActions).NEO_PROP(Bands).NEO_PROP(SyncGrid)
      .NEO_PROP(FocusHelper).NEO_PROP(ColumnSize).NEO_PROP(SortSettings).NEO_PROP(Balloon)
      .NEO_PROP(CellNode)      .NEO_GROUP(ControlLook).NEO_GROUP(Grouping).NEO_GROUP(BackGround).NEO_GROUP(FloatingFooter)
      .NEO_PROP(SizeWhileTyping).NEO_PROP(DragScrollOptions).NEO_PROP(HoverButtons).NEO_PROP(OfficeHint)
      .NEO_PROP(PrintSettings).NEO_PROP(HTMLSettings).NEO_PROP(DragDropSettings);
}

// The grid's own editing properties.
void PublishGridEditing() {
  using C = TNeoStringGrid;
  // Default belongs to the property just before it in the chain: edNormal to DefaultEditor,
  // ieWarning to InvalidEntryIcon and 0 to each of the two lengths. The two texts and ValidChars
  // carry none. A default must agree with the value the grid starts with, so change both together.
  // The chain is opened for the same class as in PublishGridGroups, and the two lists share no
  // name.
  Publish<C>()
      .NEO_PROP(DefaultEditor).Default(edNormal).NEO_PROP(InvalidEntryIcon).Default(ieWarning)
      .NEO_PROP(InvalidEntryText).NEO_PROP(InvalidEntryTitle).NEO_PROP(MaxComboLength).Default(0)
      .NEO_PROP(MaxEditLength).Default(0).NEO_PROP(ValidChars);
}

// The editors' own published properties: the default inplace editor's and the button editor's.
void PublishEditorControls() {
  using E = TNeoInplaceEdit;
  // Written out without the macros: the alias is E, and PopupMenu takes its accessors from
  // TControl. LengthLimit passes a null setter, so it can be read by name but not written, while
  // the other three go both ways.
  Publish<E>()
      .Property(u"LengthLimit", &E::GetLengthLimit, nullptr)
      .Property(u"VAlign", &E::GetVAlign, &E::SetVAlign)
      .Property(u"WordWrap", &E::GetWordWrap, &E::SetWordWrap)
      .Property(u"PopupMenu", &TControl::GetPopupMenu, &TControl::SetPopupMenu);
  // The text is kept by TControl, so its accessors are used directly. Only TGridButton gains the
  // name Text through this line.
  Publish<TGridButton>().Property(u"Text", &TControl::GetText, &TControl::SetText);
}

}  // namespace

#undef NEO_GROUP
#undef NEO_COLOR
#undef NEO_PROP

// Has to run before anything looks up these properties by name. It may be called from as many
// places as need it, since the work is done once.
void RegisterNeoStringGridRtti() {
  static std::once_flag once;
  // A caller that arrives on another thread during the first run waits until the whole list is
  // done, so nobody goes on with half of the classes published. If a step throws, the flag stays
  // unset and the next call starts again from the first step.
  std::call_once(once, [] {
    // The graphics types and the base grid come ahead of the classes that build on them. Keep new
    // group classes between these calls and PublishGridGroups.
    RegisterGraphicsRtti();
    RegisterBaseGridRtti();
    PublishSearchFooter();
    PublishNavigation();
    PublishMouseActions();
    PublishSmallGroups();
    PublishLookGroups();
    PublishDragAndHoverGroups();
    RegisterPrintSettingsRtti();
    RegisterDragDropSettingsRtti();
    PublishGridGroups();
    PublishGridEditing();
    RegisterFilterRtti();
    RegisterFilterDropDownRtti();
    PublishEditorControls();
  });
}
