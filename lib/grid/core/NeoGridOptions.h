/*
 * Keeps the settings as fields with accessors mostly generated by three macros, and leaves acting
 * on them to whoever hooks the events. Which macro declares a property decides whether a set is
 * silent, reported each time or reported on a difference; setters that touch more than one field
 * are written out by hand. The notifying macros expect the class to have the method named as
 * Notify, here Changed, which raises OnChange with the group as sender. The groups for
 * synchronising and for focus have no event, so their values must be read when they are needed.
 * Events are public members, to be hooked from outside.
 */
#pragma once
// The grid's option groups that tell the grid about their changes through events: the search
// footer, keyboard navigation, mouse actions, banded rows, synchronising with another grid and the
// focus helper. Each group's Assign copies only from a group of its own class (any other source is
// ignored) and copies the fields directly: no setter side effect, no event.
#include <functional>
#include <memory>

#include "lib/grid/core/NeoOptionGroup.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/StringLists.h"
#include "platform/ui/Graphics.h"

// A published property stored as a plain field: F<Name>, Get<Name>() and Set<Name>(Value).
#define NEO_PLAIN_PROPERTY(Type, Name, Init)         \
public:                                              \
  Type Get##Name() const { return F##Name; }         \
  void Set##Name(Type Value) { F##Name = Value; }    \
                                                     \
private:                                             \
  Type F##Name = Init;                               \
                                                     \
public:

// A published property whose setter stores the value and then calls Notify(): always, or with
// NEO_CHANGE_PROPERTY only when the value changes.
#define NEO_NOTIFY_PROPERTY(Type, Name, Init, Notify) \
public:                                               \
  const Type& Get##Name() const { return F##Name; }   \
  void Set##Name(const Type& Value) {                 \
    F##Name = Value;                                  \
    Notify();                                         \
  }                                                   \
                                                      \
private:                                              \
  Type F##Name = Init;                                \
                                                      \
public:
// Value is passed by copy here, which suits the colours, enums and flags it is used for; the texts
// use NEO_NOTIFY_PROPERTY, which passes by reference. Notify is wrapped in a lambda so that
// SetChanged can decide whether it runs.
#define NEO_CHANGE_PROPERTY(Type, Name, Init, Notify) \
public:                                               \
  Type Get##Name() const { return F##Name; }          \
  void Set##Name(Type Value) {                        \
    SetChanged(F##Name, Value, [this] { Notify(); }); \
  }                                                   \
                                                      \
private:                                              \
  Type F##Name = Init;                                \
                                                      \
public:

// A forward declaration is enough, as this header only stores and passes pointers to the grid; it
// saves including the grid's header here.
class TNeoStringGrid;

// ---------------------------------------------------------------------------------------------
// TSearchFooter
// ---------------------------------------------------------------------------------------------
enum TSearchHighLight { hMatchingText, hFullCell };
enum TSearchDirection { sdTopBottom, sdLeftRight };
enum TSearchType { stSearch, stNarrowDown };

// Can be neither copied nor moved: the unique_ptr rules out copying and the declared destructor
// suppresses the implicit move. The font's handler relies on this, because it holds the footer's
// address. Assign is the way to take over settings.
class TSearchFooter : public TPersistent {
  ZELK_CLASS(TSearchFooter, TPersistent)
public:
  // With Designing the captions and hints get their English texts; otherwise they start empty.
  explicit TSearchFooter(bool Designing = false);
  ~TSearchFooter() override;
  void Assign(TPersistent* Source) override;

  // With this macro setting ShowClose from true to true still fires OnChange, while setting Color
  // to the colour it has stays silent. The getters made by this macro return a reference to the
  // field, so a caller that wants to keep the old text across a set must copy it.
  NEO_NOTIFY_PROPERTY(bool, AlwaysHighLight, false, Changed)
  NEO_CHANGE_PROPERTY(TColor, Color, 0xFFFFFF, Changed)
  NEO_CHANGE_PROPERTY(TColor, ColorTo, clBtnFace, Changed)
  NEO_NOTIFY_PROPERTY(String, FindNextCaption, u"", Changed)
  NEO_NOTIFY_PROPERTY(String, FindPrevCaption, u"", Changed)
  NEO_NOTIFY_PROPERTY(TSearchHighLight, HighLight, hMatchingText, Changed)
  NEO_NOTIFY_PROPERTY(String, HighLightCaption, u"", Changed)
  NEO_NOTIFY_PROPERTY(String, HintClose, u"", Changed)
  NEO_NOTIFY_PROPERTY(String, HintFindNext, u"", Changed)
  NEO_NOTIFY_PROPERTY(String, HintFindPrev, u"", Changed)
  NEO_NOTIFY_PROPERTY(String, HintHighlight, u"", Changed)
  NEO_NOTIFY_PROPERTY(bool, IgnoreHTML, true, Changed)
  NEO_NOTIFY_PROPERTY(bool, IgnoreAccents, false, Changed)
  NEO_NOTIFY_PROPERTY(String, MatchCaseCaption, u"", Changed)
  NEO_NOTIFY_PROPERTY(String, ResultFormat, u"(%d of %d)", Changed)
  NEO_NOTIFY_PROPERTY(bool, SearchActiveColumnOnly, false, Changed)
  NEO_NOTIFY_PROPERTY(Integer, SearchColumn, -1, Changed)
  NEO_NOTIFY_PROPERTY(bool, SearchMatchStart, false, Changed)
  NEO_NOTIFY_PROPERTY(bool, SearchFixedCells, false, Changed)
  NEO_NOTIFY_PROPERTY(bool, SearchHiddenRows, false, Changed)
  NEO_CHANGE_PROPERTY(TColor, SearchColor, clWindow, Changed)
  NEO_CHANGE_PROPERTY(TColor, SearchTextColor, clWindowText, Changed)
  NEO_CHANGE_PROPERTY(TColor, SearchErrorColor, 0x0000FF, Changed)
  NEO_CHANGE_PROPERTY(TColor, SearchErrorTextColor, 0xFFFFFF, Changed)
  NEO_NOTIFY_PROPERTY(TSearchDirection, SearchDirection, sdTopBottom, Changed)
  NEO_NOTIFY_PROPERTY(bool, SearchFromFocusCell, false, Changed)
  NEO_NOTIFY_PROPERTY(TSearchType, SearchType, stSearch, Changed)
  NEO_NOTIFY_PROPERTY(bool, ShowClose, true, Changed)
  NEO_NOTIFY_PROPERTY(bool, ShowFindNext, true, Changed)
  NEO_NOTIFY_PROPERTY(bool, ShowFindPrev, true, Changed)
  NEO_NOTIFY_PROPERTY(bool, ShowHighLight, true, Changed)
  NEO_NOTIFY_PROPERTY(bool, ShowResults, false, Changed)
  NEO_NOTIFY_PROPERTY(bool, ShowMatchCase, true, Changed)
  NEO_CHANGE_PROPERTY(bool, Visible, false, Changed)

  bool GetAutoSearch() const { return FAutoSearch; }
  // Also forgets the last search text.
  void SetAutoSearch(bool Value);
  // The footer keeps ownership, so the pointer must not be deleted. Changes made through it reach
  // OnChange by the font's own change event.
  TFont* GetFont() const { return FFont.get(); }
  // Copies into the owned font and does not keep Value. Unlike the footer's Assign it leaves the
  // font's handler in place, so the change can be reported.
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  // The text searched last (written by the search logic of the grid).
  String LastSearch;
  // The position of the current match among the matches and their number (-1 and 0: none).
  Integer ResultPos = 0;
  // State of a search and not a setting: Assign leaves LastSearch, ResultPos and this field alone,
  // and writing them fires no event.
  Integer ResultTot = 0;

  // Declared ahead of FFont and therefore destroyed after it, so it outlives the font whose
  // handler leads here.
  TNotifyEvent OnChange;

private:
  // The generated setters above can call it although it is declared later, since member function
  // bodies are compiled with the whole class known.
  void Changed();
  bool FAutoSearch = true;
  // Made in the constructor and never replaced: SetFont and Assign copy into it. A pointer from
  // GetFont thus stays valid as long as the footer, and the change handler stays hooked.
  std::unique_ptr<TFont> FFont;
};

// ---------------------------------------------------------------------------------------------
// TNavigation
// ---------------------------------------------------------------------------------------------
enum TToggleTriStateCheck { tsAllStates, tsCheckUnCheck };
// Shared by two settings of TNavigation that report differently: AdvanceDirection fires OnChange
// when it changes, TabAdvanceDirection is stored silently.
enum TAdvanceDirection { adLeftRight, adTopBottom, adLeftRightInRow, adTopBottomInCol };
enum TInsertPosition { pInsertBefore, pInsertAfter };
enum TClipboardPasteAction { paReplace, paInsert };
enum TClipboardCutAction { caClear, caRemove };
// These are unscoped enums, so their names land in the surrounding scope. TClipboardCutAction uses
// the same ca prefix, as the two fixed-cell enums below share fce, and a new name must differ from
// those of both.
enum TCursorAdvance { caDefault, caSnake, caLoop };
// What Home and End go to.
enum THomeEndAction { heFirstLastColumn, heFirstLastRow, heFirstLastCell, heDefault };

// Only AdvanceInsert and AdvanceDirection fire OnChange, and only on a change. The other settings
// are stored silently, so code that depends on one must read it at the time of use instead of
// keeping a copy.
class TNavigation : public TPersistent {
  ZELK_CLASS(TNavigation, TPersistent)
public:
  void Assign(TPersistent* Source) override;

  // The last argument is the starting value. The class declares no constructor, so these
  // initialisers alone decide how a new group behaves, and changing one changes the default for
  // each grid that does not set the property.
  NEO_PLAIN_PROPERTY(bool, AllowInsertRow, false)
  NEO_PLAIN_PROPERTY(bool, AllowDeleteRow, false)
  NEO_PLAIN_PROPERTY(bool, AllowDeleteCells, false)
  NEO_PLAIN_PROPERTY(bool, AlwaysEdit, false)
  NEO_PLAIN_PROPERTY(bool, AdvanceOnEnter, false)
  NEO_PLAIN_PROPERTY(bool, AdvanceOnEnterLoop, true)
  NEO_CHANGE_PROPERTY(bool, AdvanceInsert, false, Changed)
  NEO_PLAIN_PROPERTY(bool, AdvanceAutoEdit, true)
  NEO_PLAIN_PROPERTY(bool, AutoGotoWhenSorted, false)
  NEO_PLAIN_PROPERTY(bool, AutoGotoIncremental, false)
  NEO_PLAIN_PROPERTY(bool, AutoComboDropSize, false)
  NEO_CHANGE_PROPERTY(TAdvanceDirection, AdvanceDirection, adLeftRight, Changed)
  NEO_PLAIN_PROPERTY(bool, AllowClipboardShortCuts, false)
  NEO_PLAIN_PROPERTY(bool, AllowCtrlEnter, true)
  NEO_PLAIN_PROPERTY(bool, AllowSmartClipboard, false)
  NEO_PLAIN_PROPERTY(bool, AllowRTFClipboard, false)
  NEO_PLAIN_PROPERTY(bool, AllowFmtClipboard, false)
  NEO_PLAIN_PROPERTY(bool, AllowClipboardAlways, false)
  NEO_PLAIN_PROPERTY(bool, AllowClipboardRowGrow, true)
  NEO_PLAIN_PROPERTY(bool, AllowClipboardColGrow, true)
  NEO_PLAIN_PROPERTY(bool, AppendOnArrowDown, false)
  NEO_PLAIN_PROPERTY(bool, EditSelectAll, true)
  NEO_PLAIN_PROPERTY(TInsertPosition, InsertPosition, pInsertBefore)
  NEO_PLAIN_PROPERTY(TClipboardPasteAction, ClipboardPasteAction, paReplace)
  NEO_PLAIN_PROPERTY(TClipboardCutAction, ClipboardCutAction, caClear)
  NEO_PLAIN_PROPERTY(TCursorAdvance, CursorAdvance, caDefault)
  NEO_PLAIN_PROPERTY(bool, CursorWalkEditor, false)
  NEO_PLAIN_PROPERTY(bool, CursorWalkAlwaysEdit, true)
  NEO_PLAIN_PROPERTY(bool, CursorMoveRows, false)
  NEO_PLAIN_PROPERTY(bool, MoveRowOnSort, false)
  NEO_PLAIN_PROPERTY(bool, KeepScrollOnSort, false)
  NEO_PLAIN_PROPERTY(bool, MoveRowOnScroll, false)
  NEO_PLAIN_PROPERTY(bool, MoveScrollOnly, false)
  NEO_PLAIN_PROPERTY(bool, ImproveMaskSel, false)
  NEO_PLAIN_PROPERTY(bool, CopyHTMLTagsToClipboard, true)
  NEO_PLAIN_PROPERTY(bool, KeepHorizScroll, false)
  NEO_PLAIN_PROPERTY(bool, LineFeedOnEnter, false)
  NEO_PLAIN_PROPERTY(THomeEndAction, HomeEndKey, heFirstLastColumn)
  NEO_PLAIN_PROPERTY(bool, SkipFixedCells, true)
  NEO_PLAIN_PROPERTY(bool, SkipDisabledRows, true)
  NEO_PLAIN_PROPERTY(bool, SkipReadOnly, false)
  NEO_PLAIN_PROPERTY(bool, TabToNextAtEnd, false)
  NEO_PLAIN_PROPERTY(TAdvanceDirection, TabAdvanceDirection, adLeftRight)
  NEO_PLAIN_PROPERTY(bool, LeftRightRowSelect, true)
  NEO_PLAIN_PROPERTY(bool, ComboGetUpDown, true)
  NEO_PLAIN_PROPERTY(bool, AdvanceSkipReadOnlyCells, true)
  NEO_PLAIN_PROPERTY(bool, AutoComboSelect, true)
  NEO_PLAIN_PROPERTY(bool, AllowEditButtonCells, false)
  // How a tri-state box outside node rows leaves cbUnchecked: to cbGrayed or straight to cbChecked.
  NEO_PLAIN_PROPERTY(TToggleTriStateCheck, ToggleTriStateCheck, tsAllStates)

  bool GetAdvanceAuto() const { return FAdvanceAuto; }
  // True also switches AdvanceOnEnter on.
  void SetAdvanceAuto(bool Value);

  TNotifyEvent OnChange;

private:
  void Changed();
  // Outside the macros because its setter also writes FAdvanceOnEnter. Switching AdvanceOnEnter
  // off later does not reset this flag, so both have to be read.
  bool FAdvanceAuto = false;
};

// ---------------------------------------------------------------------------------------------
// TMouseActions
// ---------------------------------------------------------------------------------------------
enum TGridFixedCellEditor { fceEdit, fceComboEdit, fceComboList };
// Which click opens a fixed-cell editor.
enum TGridFixedCellEdit { fceNone, fceDblClick, fceLeftClick, fceRightClick };
enum TWheelAction { waMoveSelection, waScroll };
enum TWheelActive { waAlways, waMouseOver };

// Its events have different roles: OnIsDesigning asks for an answer, OnInvalidate and
// OnDisableEdit request an action, and OnChange reports a change of WheelAction alone.
class TMouseActions : public TPersistent {
  ZELK_CLASS(TMouseActions, TPersistent)
public:
  // Creates the empty list of combo values, so GetFixedComboValues has a list to return from the
  // start.
  TMouseActions();
  ~TMouseActions() override;
  void Assign(TPersistent* Source) override;

  NEO_PLAIN_PROPERTY(bool, AllColumnSize, false)
  NEO_PLAIN_PROPERTY(bool, AllRowSize, false)
  NEO_PLAIN_PROPERTY(bool, AllSelect, false)
  NEO_PLAIN_PROPERTY(bool, AllSelectAllFixedColumns, true)
  NEO_PLAIN_PROPERTY(bool, AutoFocus, false)
  NEO_PLAIN_PROPERTY(bool, AutoSizeColOnDblClick, true)
  NEO_PLAIN_PROPERTY(bool, CaretPositioning, false)
  NEO_PLAIN_PROPERTY(bool, CheckAllCheck, false)
  NEO_PLAIN_PROPERTY(bool, ColSelect, false)
  NEO_PLAIN_PROPERTY(bool, DirectComboClose, false)
  NEO_PLAIN_PROPERTY(bool, DirectComboDrop, false)
  NEO_PLAIN_PROPERTY(bool, DirectDateClose, false)
  NEO_PLAIN_PROPERTY(bool, DirectDateDrop, false)
  NEO_PLAIN_PROPERTY(bool, DirectEdit, false)
  NEO_PLAIN_PROPERTY(bool, DisjunctRowSelectNoCtrl, false)
  NEO_PLAIN_PROPERTY(bool, DisjunctColSelectNoCtrl, false)
  NEO_PLAIN_PROPERTY(TGridFixedCellEdit, FixedRowsEdit, fceNone)
  NEO_PLAIN_PROPERTY(TGridFixedCellEdit, FixedColsEdit, fceNone)
  NEO_PLAIN_PROPERTY(TGridFixedCellEditor, FixedColsEditor, fceEdit)
  NEO_PLAIN_PROPERTY(TGridFixedCellEditor, FixedRowsEditor, fceEdit)
  NEO_PLAIN_PROPERTY(bool, MoveRowOnNodeClick, false)
  NEO_PLAIN_PROPERTY(bool, NoAutoRangeScroll, false)
  NEO_PLAIN_PROPERTY(bool, NodeAllExpandContract, false)
  NEO_PLAIN_PROPERTY(bool, NoScrollOnPartialRow, false)
  NEO_PLAIN_PROPERTY(bool, NoScrollOnPartialCol, false)
  NEO_PLAIN_PROPERTY(Integer, PartialScrollDelta, 0)
  NEO_PLAIN_PROPERTY(bool, PreciseCheckBoxCheck, false)
  NEO_PLAIN_PROPERTY(bool, PreciseNodeClick, true)
  NEO_PLAIN_PROPERTY(bool, RangeSelectAndEdit, false)
  NEO_PLAIN_PROPERTY(bool, RowSelect, false)
  NEO_PLAIN_PROPERTY(bool, RowSelectPersistent, false)
  NEO_PLAIN_PROPERTY(bool, SelectOnRightClick, false)
  NEO_PLAIN_PROPERTY(bool, SelectOnRightClickNewSelectionOnly, false)
  NEO_PLAIN_PROPERTY(bool, SizeFixedCol, false)
  NEO_PLAIN_PROPERTY(bool, SizeFixedRow, false)
  NEO_PLAIN_PROPERTY(bool, ToggleNodeOnDblClick, false)
  NEO_PLAIN_PROPERTY(bool, TouchScroll, false)
  NEO_PLAIN_PROPERTY(Integer, WheelIncrement, 0)
  NEO_CHANGE_PROPERTY(TWheelAction, WheelAction, waMoveSelection, Changed)
  NEO_PLAIN_PROPERTY(TWheelActive, WheelActive, waAlways)

  // True while the grid reports design time clears the other two disjunct selections.
  bool GetDisjunctRowSelect() const { return FDisjunctRowSelect; }
  // False changes its own flag alone, and outside design time so does True: row and column
  // selection can then both be on.
  void SetDisjunctRowSelect(bool Value);
  bool GetDisjunctColSelect() const { return FDisjunctColSelect; }
  void SetDisjunctColSelect(bool Value);
  bool GetDisjunctCellSelect() const { return FDisjunctCellSelect; }
  void SetDisjunctCellSelect(bool Value);
  // True also sets DisjunctRowSelect and CheckAllCheck, then fires OnInvalidate.
  bool GetHotmailRowSelect() const { return FHotmailRowSelect; }
  // False stores the flag and does nothing else: no event, and the options that True switched on
  // remain.
  void SetHotmailRowSelect(bool Value);
  // True fires OnDisableEdit.
  bool GetEditOnDblClickOnly() const { return FEditOnDblClickOnly; }
  void SetEditOnDblClickOnly(bool Value);
  TStringList* GetFixedComboValues() const { return FFixedComboValues.get(); }
  // Copies the strings into the owned list, so a pointer taken from GetFixedComboValues stays
  // valid. No event of this group is fired.
  void SetFixedComboValues(TStrings* Value) { FFixedComboValues->Assign(Value); }

  TNotifyEvent OnChange;
  // Called when a disjunct selection is set to True; setting one to False does not ask.
  std::function<bool(TObject* Sender)> OnIsDesigning;
  // Fired by SetHotmailRowSelect(true) once all three of its flags are stored, so a repaint
  // started from the handler sees them.
  TNotifyEvent OnInvalidate;
  TNotifyEvent OnDisableEdit;

private:
  void Changed();
  // False without a handler.
  bool Designing();
  // Sets one disjunct selection; at design time a True one clears the other two.
  void SetDisjunct(bool& Field, bool Value);
  // Written by SetDisjunct, by SetHotmailRowSelect and by Assign, of which only the first clears
  // the other selections, and only at design time. Code must therefore not assume that at most one
  // of the three is on.
  bool FDisjunctRowSelect = false;
  bool FDisjunctColSelect = false;
  bool FDisjunctCellSelect = false;
  // Records the last value set and no more: switching DisjunctRowSelect or CheckAllCheck off
  // afterwards leaves it True.
  bool FHotmailRowSelect = false;
  bool FEditOnDblClickOnly = false;
  std::unique_ptr<TStringList> FFixedComboValues;
};

// ---------------------------------------------------------------------------------------------
// TBands
// ---------------------------------------------------------------------------------------------
class TBands : public TPersistent {
  ZELK_CLASS(TBands, TPersistent)
public:
  void Assign(TPersistent* Source) override;

  // Fires on a change in either direction. Colours and lengths set while inactive are stored
  // silently, so the event for switching Active on is the moment to read them all.
  NEO_CHANGE_PROPERTY(bool, Active, false, Changed)
  NEO_PLAIN_PROPERTY(bool, Print, false)
  // The colour and length setters fire OnChange only while Active and only on a change.
  TColor GetPrimaryColor() const { return FPrimaryColor; }
  void SetPrimaryColor(TColor Value) { SetBand(FPrimaryColor, Value); }
  TColor GetSecondaryColor() const { return FSecondaryColor; }
  void SetSecondaryColor(TColor Value) { SetBand(FSecondaryColor, Value); }
  Integer GetPrimaryLength() const { return FPrimaryLength; }
  // Also renews the total: with SecondaryLength 1, going from 1 to 3 makes TotalLength 4.
  void SetPrimaryLength(Integer Value) { SetBand(FPrimaryLength, Value); }
  Integer GetSecondaryLength() const { return FSecondaryLength; }
  void SetSecondaryLength(Integer Value) { SetBand(FSecondaryLength, Value); }
  // PrimaryLength + SecondaryLength.
  Integer GetTotalLength() const { return FTotalLength; }

  TNotifyEvent OnChange;

private:
  void Changed();
  // V is deduced from both arguments, so the field and the value must have the same type; this
  // lets one body serve colours and lengths. The comparison comes before the store, as afterwards
  // the two would always be equal.
  template <class V> void SetBand(V& Field, V Value) {
    bool changed = Field != Value;
    Field = Value;
    // Renewed before Changed, so a handler finds a total that fits the lengths. It is also renewed
    // while inactive; for a colour the sum stays the same.
    FTotalLength = FPrimaryLength + FSecondaryLength;
    if (changed && FActive) Changed();
  }
  TColor FPrimaryColor = clInfoBk;
  TColor FSecondaryColor = clWindow;
  Integer FPrimaryLength = 1;
  Integer FSecondaryLength = 1;
  // Must equal the sum of the two starting lengths, 1 + 1, because nothing computes it until a
  // setter or Assign runs. Changing either default means changing this one too.
  Integer FTotalLength = 2;
};

// ---------------------------------------------------------------------------------------------
// TSyncGrid
// ---------------------------------------------------------------------------------------------
class TSyncGrid : public TPersistent {
  ZELK_CLASS(TSyncGrid, TPersistent)
public:
  // The owner is fixed here for the life of the group: there is no setter, and Assign does not
  // copy it.
  explicit TSyncGrid(TNeoStringGrid* AOwnerGrid) : FOwnerGrid(AOwnerGrid) {}
  void Assign(TPersistent* Source) override;

  TNeoStringGrid* GetOwnerGrid() const { return FOwnerGrid; }
  TNeoStringGrid* GetGrid() const { return FGrid; }
  // The owning grid itself is ignored.
  void SetGrid(TNeoStringGrid* Value);
  // This flag and the five after it start False, so linking a grid alone turns none of them on.
  // They are independent of the link: SetGrid does not reset them.
  NEO_PLAIN_PROPERTY(bool, ScrollVertical, false)
  NEO_PLAIN_PROPERTY(bool, ScrollHorizontal, false)
  NEO_PLAIN_PROPERTY(bool, SelectionColumn, false)
  NEO_PLAIN_PROPERTY(bool, SelectionRow, false)
  NEO_PLAIN_PROPERTY(bool, MoveColumn, false)
  NEO_PLAIN_PROPERTY(bool, MoveRow, false)

private:
  // Used to refuse a link of the grid to itself in SetGrid.
  TNeoStringGrid* FOwnerGrid;
  // Null means no partner. The pointer is borrowed: this group never deletes the grid.
  TNeoStringGrid* FGrid = nullptr;
};

// ---------------------------------------------------------------------------------------------
// TFocusHelper
// ---------------------------------------------------------------------------------------------
class TFocusHelper : public TPersistent {
  ZELK_CLASS(TFocusHelper, TPersistent)
public:
  void Assign(TPersistent* Source) override;
  // Stored without any event, so a new value counts from the next time it is read.
  NEO_PLAIN_PROPERTY(bool, Enabled, false)
};
