#pragma once
// Undo and redo of cell text changes for one grid: single changes and sequences bracketed by
// start and stop markers (items with Col = Row = -1). A change names its cell by real column and
// real row (rows out of view counted), as the grid's operations register it.
//
// Besides cells, a step may name whole rows that came into the grid or went out of it (a drop
// inserts rows, a drag that moved rows out removes them): its Col is -1, its Row the first of the
// rows, Rows their count (positive: they came, negative: they went), and the rows' cells in the
// grid's own form are its Value (came) or OrigValue (went). Undo takes rows that came out again and
// puts rows that went back; Redo the other way round. As for cells, a step names the rows by the
// index they had when it was made, which holds again once the steps after it are undone. A new item
// registered while steps of rows are undone drops the undone items, which Undo would otherwise
// walk over a second time. Rows that came empty (a paste opened them before it wrote its cells)
// keep no cells: Redo opens them empty again.
//
// A step may name columns that came at the end of the grid (a paste that grew the grid): its Col
// is -1, its Row the column count before they came, Cols their count. Undo takes them out again,
// Redo puts them back empty; like a step of rows, an undone one drops what was undone when a new
// item comes.
//
// The list keeps its items as records (a cell and the place of its two texts, the texts one after
// the other in blocks of characters) until Items is first asked for: a replace over a million
// cells then costs no object and no allocation per cell. Items makes the collection's items from
// the records, with the identities the collection would have given them, and from then on the list
// keeps its items there, so that whatever a caller reads or changes through them is what Undo and
// Redo use.
#include <functional>
#include <memory>

#include "platform/rtl/Classes.h"

class TBaseGrid;

class TUndoRedoItem : public TCollectionItem {
  ZELK_CLASS(TUndoRedoItem, TCollectionItem)
public:
  explicit TUndoRedoItem(TCollection* Collection) : TCollectionItem(Collection) {}

  Integer GetRow() const { return FRow; }
  void SetRow(Integer Value) { FRow = Value; }
  Integer GetCol() const { return FCol; }
  void SetCol(Integer Value) { FCol = Value; }
  const String& GetValue() const { return FValue; }
  void SetValue(const String& Value) { FValue = Value; }
  const String& GetOrigValue() const { return FOrigValue; }
  void SetOrigValue(const String& Value) { FOrigValue = Value; }
  bool GetSequenceStart() const { return FSequenceStart; }
  void SetSequenceStart(bool Value) { FSequenceStart = Value; }
  bool GetSequenceStop() const { return FSequenceStop; }
  void SetSequenceStop(bool Value) { FSequenceStop = Value; }
  // The rows of a step of rows (see above); 0 for a cell or a marker.
  Integer GetRows() const { return FRows; }
  void SetRows(Integer Value) { FRows = Value; }
  // The columns of a step of columns (see above); 0 otherwise.
  Integer GetCols() const { return FCols; }
  void SetCols(Integer Value) { FCols = Value; }

private:
  Integer FRows = 0;
  Integer FCols = 0;
  Integer FRow = 0;
  Integer FCol = 0;
  String FValue;
  String FOrigValue;
  bool FSequenceStart = false;
  bool FSequenceStop = false;
};

class TUndoRedoCollection : public TCollection {
  ZELK_CLASS(TUndoRedoCollection, TCollection)
public:
  TUndoRedoCollection() : TCollection(TUndoRedoItem::StaticClass()) {}
  TUndoRedoItem* Item(Integer Index) const { return static_cast<TUndoRedoItem*>(GetItem(Index)); }
};

using TNeoGridUndoRedoEvent = std::function<void(TObject* Sender, TBaseGrid* Grid, Integer Col, Integer Row,
                                                 const String& OrigValue, const String& NewValue)>;

class TNeoGridUndoRedo : public TComponent {
  ZELK_CLASS(TNeoGridUndoRedo, TComponent)
public:
  explicit TNeoGridUndoRedo(TComponent* AOwner);
  ~TNeoGridUndoRedo() override;

  virtual void RegisterChange(Integer ACol, Integer ARow, const String& OldValue, const String& NewValue);
  virtual void StartSequence();
  virtual void StopSequence();
  // ACount rows from ARow came into the grid holding Cells, or went out of it holding Cells (the
  // grid's own form of the rows' cells).
  void RegisterRowsCame(Integer ARow, Integer ACount, const String& Cells);
  void RegisterRowsWent(Integer ARow, Integer ACount, const String& Cells);
  // ACount empty rows opened at ARow.
  void RegisterRowsOpened(Integer ARow, Integer ACount);
  // ACount empty columns came at the end of the grid, after its first AColCount columns.
  void RegisterColsCame(Integer AColCount, Integer ACount);

  void Undo();
  void Redo();
  void Reset();
  // The grid's rows changed places (a sort): each change's real row R becomes NewRow(R), so that
  // its step still names the cell it changed.
  void RowsMoved(const std::function<Integer(Integer)>& NewRow);
  bool IsEmpty() const { return Count() == 0; }
  bool CanUndo() const { return FLevel > 0; }
  bool CanRedo() const { return FLevel < Count(); }

  Integer GetLevel() const { return FLevel; }
  // The items, made from the records when first asked for (see above).
  TUndoRedoCollection* GetItems() const;
  TBaseGrid* GetGrid() const { return FGrid; }
  void SetGrid(TBaseGrid* Value);
  Integer GetMaxLevel() const { return FMaxLevel; }
  void SetMaxLevel(Integer Value) { FMaxLevel = Value; }

  TNeoGridUndoRedoEvent OnUndo;
  TNeoGridUndoRedoEvent OnRedo;

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  // The items as records, until the items are made (NeoGridUndoRedo.cpp).
  struct TRecords;
  // An item as Undo and Redo read it, from a record or from an item.
  struct TEntry;

  Integer Count() const;
  TEntry Entry(Integer Index) const;
  // Appends an item (a marker with Start or Stop, a step of rows with Rows, of columns with Cols)
  // and makes Level the item count.
  void Append(Integer ACol, Integer ARow, const String& OldValue, const String& NewValue, bool Start, bool Stop,
              Integer Rows = 0, Integer Cols = 0);
  // The undone items (above Level) dropped where one of them is a step of rows or columns (see
  // above).
  void DropUndoneRows();
  // A step that counts against MaxLevel (a change or a step of rows or columns).
  void AppendStep(Integer ACol, Integer ARow, const String& OldValue, const String& NewValue, Integer Rows,
                  Integer Cols = 0);
  // The rows of a step of rows, or the columns of a step of columns, taken out or put back, as Undo
  // (Undoing) or Redo does.
  void ApplyRows(const TEntry& Item, bool Undoing);
  void ApplyCols(const TEntry& Item, bool Undoing);
  void MakeItems() const;
  // Fires the event and writes the text (copied first into Held, out of the list's reach).
  void WriteBack(const TNeoGridUndoRedoEvent& Event, const TEntry& Item, StringView Text, bool CheckBoxes,
                 String& Held);
  Integer MoveTo(Integer ACol, Integer ARow);
  // The changes of the sequence at the level, undone or redone, the level moved past it.
  void ApplySequence(bool Undoing);

  std::unique_ptr<TUndoRedoCollection> FItems;
  // Null once the items are made.
  mutable std::unique_ptr<TRecords> FRecords;
  TBaseGrid* FGrid = nullptr;
  Integer FLevel = 0;
  Integer FMaxLevel = 0;
};

void RegisterNeoGridUndoRedoRtti();
