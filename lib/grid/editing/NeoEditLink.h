#pragma once
// TEditLink: an application's own control as the editor of edCustom cells.
//
// The application derives from TEditLink, overrides the virtual operations to create, place,
// fill, read and free its control, assigns the link to the grid's EditLink and answers edCustom
// for the cells concerned. The grid drives the link through a fixed sequence when an edit starts
// and reads GetEditorValue back when it ends. The control lives inside the cell (esInplace) or in
// a borderless stay-on-top popup form below the cell (esPopup). The base class hands navigation
// keys back to the grid (EditKeyDown, which the descendant attaches to its control's key-down
// event), gives an inplace control the grid's window procedure while it edits, and ends a popup
// edit when its form loses activation.
//
// The link is the application's; the grid only refers to it. The popup form is the link's own:
// made by the grid on the first popup edit, reused, and freed with the link.
#include "lib/grid/core/NeoStringGrid.h"
#include "platform/ui/Forms.h"

enum TEditStyle { esInplace, esPopup };

class TEditLink : public TComponent {
  ZELK_CLASS(TEditLink, TComponent)
public:
  explicit TEditLink(TComponent* AOwner);
  ~TEditLink() override;

  // ---- the operations a descendant overrides (the base's behaviour in brackets)
  // [Navigation keys handed back to the grid: see the class comment of the source.]
  virtual void EditKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  // [nullptr] The control that edits.
  virtual TWinControl* GetEditControl();
  // [nothing] Makes the control with AParent (the grid, or the popup form) as parent.
  virtual void CreateEditor(TWinControl* AParent);
  // [nothing]
  virtual void DestroyEditor();
  // [The value written into the cell, the grid's editor hidden, the window procedure given back;
  // for esPopup the grid takes the focus.]
  virtual void HideEditor();
  // [Shows, enables and subclasses (esInplace) the control; the control or the grid focused.]
  virtual void SetFocus(bool Value);
  // [The control's window at R's top-left, R's size less the grid line width.]
  virtual void SetRect(TRect R);
  // [The control shown or hidden.]
  virtual void SetVisible(bool Value);
  // [nothing]
  virtual void SetProperties();
  // [nothing] The cell's colour and font, for the control to take.
  virtual void SetCellProps(TColor AColor, TFont* AFont);
  // [""] The control's value.
  virtual String GetEditorValue();
  // [nothing] Loads the control with a value.
  virtual void SetEditorValue(const String& S);

  // The stored text of the grid's current cell (real column of Col, current row).
  String GetCellValue();
  // S into the current cell through the grid's single write path.
  void SetCellValue(const String& S);
  // The popup form for esPopup, else the grid.
  TWinControl* GetParent();
  // The control gets its own window procedure back and is hidden (nothing for esPopup, without a
  // control or without a grid).
  void RestoreWinProc();
  // Ends a popup edit (the form hidden); for esInplace HideEditor.
  void EditExit(TObject* Sender);
  // The popup form's OnDeactivate: the value into the grid's default editor and the cell, the
  // edit ended unless the link itself moves the focus (FForcedExit).
  void FormExit(TObject* Sender);

  // ---- properties
  // The grid of the edit, set by the grid each time an edit starts.
  TNeoStringGrid* GetGrid() const { return FOwner; }
  void SetGrid(TNeoStringGrid* Value);
  // Real column and row of the cell being edited.
  TPoint GetEditCell() const { return FEditCell; }
  void SetEditCell(TPoint Value) { FEditCell = Value; }
  TEditStyle GetEditStyle() const { return FEditStyle; }
  void SetEditStyle(TEditStyle Value) { FEditStyle = Value; }
  // The keys that stay with the control.
  bool GetWantKeyLeftRight() const { return FWantKeyLeftRight; }
  void SetWantKeyLeftRight(bool Value) { FWantKeyLeftRight = Value; }
  bool GetWantKeyUpDown() const { return FWantKeyUpDown; }
  void SetWantKeyUpDown(bool Value) { FWantKeyUpDown = Value; }
  bool GetWantKeyHomeEnd() const { return FWantKeyHomeEnd; }
  void SetWantKeyHomeEnd(bool Value) { FWantKeyHomeEnd = Value; }
  bool GetWantKeyPriorNext() const { return FWantKeyPriorNext; }
  void SetWantKeyPriorNext(bool Value) { FWantKeyPriorNext = Value; }
  bool GetWantKeyReturn() const { return FWantKeyReturn; }
  void SetWantKeyReturn(bool Value) { FWantKeyReturn = Value; }
  bool GetWantKeyEscape() const { return FWantKeyEscape; }
  void SetWantKeyEscape(bool Value) { FWantKeyEscape = Value; }
  bool GetWantTabs() const { return FWantTabs; }
  void SetWantTabs(bool Value) { FWantTabs = Value; }
  bool GetWantReturns() const { return FWantReturns; }
  void SetWantReturns(bool Value) { FWantReturns = Value; }
  // The control receives the cell text with its markup tags.
  bool GetWantHTML() const { return FWantHTML; }
  void SetWantHTML(bool Value) { FWantHTML = Value; }
  bool GetKeepFocus() const { return FKeepFocus; }
  void SetKeepFocus(bool Value) { FKeepFocus = Value; }
  // The cell shows a drop-down button with the control look's DropDownAlwaysVisible.
  bool GetDropDown() const { return FDropDown; }
  void SetDropDown(bool Value) { FDropDown = Value; }
  // The popup's size before DPI scaling; AutoPopupWidth makes it as wide as the cell.
  Integer GetPopupWidth() const { return FPopupWidth; }
  void SetPopupWidth(Integer Value) { FPopupWidth = Value; }
  Integer GetPopupHeight() const { return FPopupHeight; }
  void SetPopupHeight(Integer Value) { FPopupHeight = Value; }
  bool GetAutoPopupWidth() const { return FAutoPopupWidth; }
  void SetAutoPopupWidth(bool Value) { FAutoPopupWidth = Value; }
  // A fixed screen position of the popup; -1 places it at the cell.
  Integer GetPopupLeft() const { return FPopupLeft; }
  void SetPopupLeft(Integer Value) { FPopupLeft = Value; }
  Integer GetPopupTop() const { return FPopupTop; }
  void SetPopupTop(Integer Value) { FPopupTop = Value; }
  Integer GetTag() const { return FTag; }
  void SetTag(Integer Value) { FTag = Value; }
  // The popup form (nullptr until the first popup edit); the link frees it.
  TForm* GetPopupForm() const { return FPopupForm; }
  bool GetSubClassed() const { return FSubClassed; }
  bool GetForcedExit() const { return FForcedExit; }

  // The popup form of an esPopup edit, made on first use ("gridform" and the link's Name), at
  // the screen point ScreenPos with the popup's scaled size; shown, stays on top, borderless,
  // its deactivation ending the edit.
  TForm* PreparePopupForm(TPoint ScreenPos, Double Scale);

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  // Focus to the grid with FForcedExit set meanwhile.
  void FocusGridForced();
  // Steps 2 to 4 of EditKeyDown for Tab, Enter, Up and Down: the value validated; False when it
  // was refused (the key consumed).
  bool ValidateValue(Word& Key, String& Value);

  TNeoStringGrid* FOwner = nullptr;
  bool FWantKeyLeftRight = false;
  bool FWantKeyUpDown = false;
  bool FWantKeyHomeEnd = false;
  bool FWantKeyPriorNext = false;
  bool FWantKeyReturn = false;
  bool FWantKeyEscape = false;
  TEditStyle FEditStyle = esInplace;
  TForm* FPopupForm = nullptr;   // owned as a component; forgotten when freed
  Integer FPopupWidth = 0;
  Integer FPopupHeight = 0;
  bool FForcedExit = false;
  TPoint FEditCell{0, 0};
  Integer FTag = 0;
  bool FAutoPopupWidth = false;
  Integer FPopupLeft = -1;
  Integer FPopupTop = -1;
  bool FSubClassed = false;
  bool FWantReturns = false;
  bool FWantTabs = false;
  bool FWantHTML = false;
  bool FKeepFocus = false;
  bool FDropDown = false;
  // The control that got the grid's window procedure (RestoreWinProc gives it back).
  TWinControl* FSubClassedControl = nullptr;
  // Its own procedure, also kept here: a grid freed during the edit cannot give it back.
  std::function<void(TMessage&)> FControlWndProc;
};

void RegisterEditLinkRtti();
