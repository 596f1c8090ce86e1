#pragma once
// The options of the grid's filter drop-down and of its filter edit row, and the two value list
// controls the drop-down shows.
#include <memory>

#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/data/NeoFilter.h"
#include "platform/ui/CheckLst.h"
#include "platform/ui/PopupList.h"

// The look and the list rules of the filter drop-down. OnChange (the grid repaints) follows a
// change of either glyph.
class TFilterDropDown : public TPersistent {
  ZELK_CLASS(TFilterDropDown, TPersistent)
public:
  TFilterDropDown();
  ~TFilterDropDown() override;

  // Copies everything but AutoSize and Sorted.
  void Assign(TPersistent* Source) override;

  bool GetAutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value) { FAutoSize = Value; }
  bool GetCaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool Value) { FCaseSensitive = Value; }
  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  bool GetColumnWidth() const { return FColumnWidth; }
  void SetColumnWidth(bool Value) { FColumnWidth = Value; }
  TFont* GetFont() const { return FFont.get(); }
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  TBitmap* GetGlyph() const { return FGlyph.get(); }
  void SetGlyph(TBitmap* Value);
  TBitmap* GetGlyphActive() const { return FGlyphActive.get(); }
  void SetGlyphActive(TBitmap* Value);
  Integer GetHeight() const { return FHeight; }
  void SetHeight(Integer Value) { FHeight = Value; }
  Integer GetWidth() const { return FWidth; }
  void SetWidth(Integer Value) { FWidth = Value; }
  bool GetIgnoreHTML() const { return FIgnoreHTML; }
  void SetIgnoreHTML(bool Value) { FIgnoreHTML = Value; }
  TFilterMethod GetMethod() const { return FMethod; }
  void SetMethod(TFilterMethod Value) { FMethod = Value; }
  bool GetSorted() const { return FSorted; }
  void SetSorted(bool Value) { FSorted = Value; }
  const String& GetTextChecked() const { return FTextChecked; }
  void SetTextChecked(const String& Value) { FTextChecked = Value; }
  const String& GetTextUnChecked() const { return FTextUnChecked; }
  void SetTextUnChecked(const String& Value) { FTextUnChecked = Value; }

  TNotifyEvent OnChange;

private:
  void Changed();

  bool FAutoSize = false;
  bool FCaseSensitive = false;
  TColor FColor = clWindow;
  bool FColumnWidth = false;
  std::unique_ptr<TFont> FFont;
  std::unique_ptr<TBitmap> FGlyph;
  std::unique_ptr<TBitmap> FGlyphActive;
  Integer FHeight = 150;
  Integer FWidth = 150;
  bool FIgnoreHTML = true;
  TFilterMethod FMethod = fmExpression;
  bool FSorted = true;
  String FTextChecked;
  String FTextUnChecked;
};

// The filter edit row: the fixed row whose cells take typed filter values, with the operator
// captions of its popup in TFilterType order. Color, Columns and Row repaint the grid on a change;
// Enabled clears the filter and the row's cells (and writes the column headers back when turned off).
class TFilterEdit : public TPersistent {
  ZELK_CLASS(TFilterEdit, TPersistent)
public:
  explicit TFilterEdit(TNeoStringGrid* AOwner);
  ~TFilterEdit() override;

  // Copies all six properties.
  void Assign(TPersistent* Source) override;
  TPersistent* GetOwner() const override { return FOwner; }

  bool GetCaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool Value) { FCaseSensitive = Value; }
  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value);
  TFilterDropDownColumns GetColumns() const { return FColumns; }
  void SetColumns(TFilterDropDownColumns Value);
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  Integer GetRow() const { return FRow; }
  void SetRow(Integer Value);
  TStringList* GetTypeNames() const { return FTypeNames.get(); }
  void SetTypeNames(TStrings* Value) { FTypeNames->Assign(Value); }

private:
  // Schedules a repaint of the owning grid.
  void RepaintOwner();
  TNeoStringGrid* FOwner;
  bool FCaseSensitive = true;
  TColor FColor = 0xFFFFFF;
  TFilterDropDownColumns FColumns = fdNormal;
  bool FEnabled = false;
  Integer FRow = 0;
  std::unique_ptr<TStringList> FTypeNames;
};

using TDropSelectEvent = std::function<void(TObject* Sender, Integer ItemIndex)>;

// The plain value list: a release on an item or Enter closes it and reports the item (OnSelect);
// Escape closes it without a choice (OnClose); a press outside (cancel mode) closes it and fires
// OnCancelMode. A press on the 20 pixels above it (the header's filter button) leaves it open.
class TDropList : public TPopupList<TListBox> {
  ZELK_CLASS(TDropList, TPopupList<TListBox>)
public:
  explicit TDropList(TComponent* AOwner);

  TDropSelectEvent OnSelect;
  TNotifyEvent OnClose;
  TNotifyEvent OnCancelMode;

protected:
  void ListKey(UINT Key) override;
  void ListRelease(TPoint P) override;
  void Cancel() override;
  TRect KeepOpenRect() override;
};

// The check list of values: each toggled check box reports its item (OnSelect) and the list stays
// open; Escape closes it (OnClose), a press outside closes it and fires OnCancelMode.
class TDropCheckList : public TPopupList<TCheckListBox> {
  ZELK_CLASS(TDropCheckList, TPopupList<TCheckListBox>)
public:
  explicit TDropCheckList(TComponent* AOwner);

  TDropSelectEvent OnSelect;
  TNotifyEvent OnClose;
  TNotifyEvent OnCancelMode;

protected:
  void ClickCheck() override;
  void ListKey(UINT Key) override;
  void Cancel() override;
};

// Publishes the two option groups and the grid's filter drop-down properties (once).
void RegisterFilterDropDownRtti();
