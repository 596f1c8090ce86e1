#pragma once
// The grid's own side of OLE drag and drop: its drag-and-drop options (with the registration of
// its window as a drop target), the drop source of the drags it starts, and the drop target that
// scrolls while a drag hovers, shows where a drop lands and puts dropped data into the grid.
#include <functional>
#include <initializer_list>

#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/io/NeoGridDragDrop.h"

class TGridDropTarget;

class TDragDropSettings : public TPersistent {
  ZELK_CLASS(TDragDropSettings, TPersistent)
public:
  explicit TDragDropSettings(TNeoStringGrid* AGrid);
  ~TDragDropSettings() override;
  // The sixteen options from other settings (no registration, no switch change); other sources
  // are ignored.
  void Assign(TPersistent* Source) override;

  // On: a drop target is made for the grid and its window registered (when it has one); off:
  // the registration, when it succeeded, is revoked.
  bool GetOleDropTarget() const { return FOleDropTarget; }
  void SetOleDropTarget(bool Value);
  // The program-wide rich-text switch follows.
  bool GetOleDropRTF() const { return FOleDropRTF; }
  void SetOleDropRTF(bool Value);
  bool GetShowCells() const { return FShowCells; }
  void SetShowCells(bool Value) { FShowCells = Value; }

  NEO_PLAIN_PROPERTY(bool, OleDropSource, false)
  NEO_PLAIN_PROPERTY(bool, OleAcceptText, true)
  NEO_PLAIN_PROPERTY(bool, OleAcceptFiles, true)
  NEO_PLAIN_PROPERTY(bool, OleAcceptURLs, true)
  NEO_PLAIN_PROPERTY(bool, OleEntireRows, false)
  NEO_PLAIN_PROPERTY(bool, OleInsertRows, false)
  NEO_PLAIN_PROPERTY(bool, OleRemoveRows, false)
  NEO_PLAIN_PROPERTY(bool, OleAppendRows, false)
  NEO_PLAIN_PROPERTY(bool, OleCopyAlways, false)
  NEO_PLAIN_PROPERTY(bool, OleColumnDragDrop, false)
  NEO_PLAIN_PROPERTY(bool, OleColumnReorder, false)
  NEO_PLAIN_PROPERTY(bool, OleColumnsOnly, false)
  NEO_PLAIN_PROPERTY(bool, OleColumnPicker, false)

  // A move inside one grid: the first row of the dragged selection, and the rows a drop inserted
  // at or above it (the source's clean-up acts that much lower).
  NEO_PLAIN_PROPERTY(Integer, SourceY, 0)
  NEO_PLAIN_PROPERTY(Integer, DeltaY, 0)

  // The grid's drop target (nullptr until OleDropTarget is first switched on) and whether the
  // window is registered with it.
  TGridDropTarget* GetDropTarget() const { return FDropTarget.Get(); }
  bool GetRegistered() const { return FRegistered; }
  // The grid's window was made: with OleDropTarget on it is registered anew.
  void RegisterWindow();
  // The grid's window goes: its registration is revoked.
  void RevokeWindow();
  // The accept flags of the drop target follow OleAcceptText, OleAcceptFiles and OleAcceptURLs.
  void CopyAcceptFlags();
  // One tick of the grid's timer while a drag rests over the grid: a hover step at its point.
  void HoverTick();

private:
  TNeoStringGrid* FGrid;
  bool FOleDropTarget = false;
  bool FOleDropRTF = false;
  bool FShowCells = true;
  wincore::TComRef<TGridDropTarget> FDropTarget;
  bool FRegistered = false;
};

// The drop source of the grid's drags: moves the drag picture (or the column move button) with the
// cursor and remembers the last copy or move effect the target under the cursor would take.
class TGridDropSource : public TNSGDropSource {
public:
  explicit TGridDropSource(TNeoStringGrid* AGrid) : FGrid(AGrid) {}
  DWORD GetLastEffect() const { return LastEffect; }

protected:
  void CurrentEffect(DWORD dwEffect) override;
  void QueryDrag() override;
  void DragStopped() override;

private:
  TNeoStringGrid* FGrid;
  DWORD LastEffect = DROPEFFECT_NONE;
};

// Takes drops for the grid's window. Points come in screen coordinates.
class TGridDropTarget : public TNSGDropTarget {
public:
  explicit TGridDropTarget(TNeoStringGrid* AGrid) : FGrid(AGrid) {}
  // Entering and dropping also start and end the hovering the grid's timer repeats. Once the grid
  // is gone (a drag may still hold the target) nothing is taken.
  HRESULT DragEnter(IDataObject* DataObj, DWORD KeyState, POINTL Pt, DWORD* Effect) override;
  HRESULT DragOver(DWORD KeyState, POINTL Pt, DWORD* Effect) override;
  HRESULT DragLeave() override;
  HRESULT Drop(IDataObject* DataObj, DWORD KeyState, POINTL Pt, DWORD* Effect) override;
  // The grid goes: the target no longer reaches it.
  void Detach() { FGrid = nullptr; }
  // A hover step at the last point while a drag rests over the grid.
  void HoverTick();
  bool GetHovering() const { return FHovering; }

protected:
  void DropText(TPoint Pt, const String& S) override;
  void DropStream(TPoint Pt, TMemoryStream* Stream) override;
  void DropCol(TPoint Pt, Integer Col) override;
  void DropRTF(TPoint Pt, const String& S) override;
  void DropFiles(TPoint Pt, TStrings* Files) override;
  void DropFileContents(TPoint Pt) override { (void)Pt; }
  void DropURL(TPoint Pt, const String& S) override;
  void DragMouseMove(TPoint Pt, bool& Allow, TDropFormats ADropFormats) override;
  void DragMouseEnter() override;
  void DragMouseLeave() override;

private:
  struct TDropCell {
    Integer Col = -1;
    Integer Row = -1;
    bool Append = false;   // below the last row, standing for the row after it
  };
  TDragDropSettings* Settings() const;
  // The cell under the screen point, with the append position of whole-row drags below the
  // last row.
  TDropCell CellAt(TPoint Pt, bool AColumnDrag) const;
  void AutoScroll(const TDropCell& C, TPoint Client);
  void ShowArrows(const TDropCell& C, bool AColumnDrag, bool Allow);
  void HideArrows(std::initializer_list<Integer> Which);
  // Makes room for Count dropped rows at ARow (grown at the end in append mode) and puts the
  // top row back; answers the row the data goes to.
  Integer InsertDropRows(TDropCell C, Integer Count);
  // Rich text and addresses: written into the cell under Pt when Allow stays on.
  void DropIntoCell(TPoint Pt, const String& S,
                    const std::function<void(Integer ARow, Integer ACol, bool& Allow)>& Event);

  TNeoStringGrid* FGrid;
  bool FHovering = false;
  TPoint FLastPt{0, 0};
  TDropFormats FLastFormats;
};

// The type of a dropped file by the extension after its last dot: CSV for ".csv", the spreadsheet
// import for ".xls" and ".xlsx" (any case), nothing else.
enum TDroppedFileKind { dfkOther, dfkCSV, dfkSpreadsheet };
TDroppedFileKind DroppedFileKind(const String& FileName);

// OLE drag and drop made ready for the program (once; the first grid's settings call it).
void InitOle();

// Publishes the settings' properties (once; the grid's registration runs it).
void RegisterDragDropSettingsRtti();
