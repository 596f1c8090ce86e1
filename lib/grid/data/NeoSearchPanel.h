#pragma once
// The grid's search footer: a panel docked at the grid's bottom with a search edit that answers
// Enter and Ctrl+Enter, find-next and find-previous buttons, a highlight toggle, a match-case box,
// a close button and a label with the position of the current match.
#include "lib/grid/core/NeoCheckBox.h"
#include "lib/grid/core/NeoGridButton.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

class TNeoStringGrid;

// An edit that takes Enter itself: Enter fires OnReturn, Ctrl+Enter OnCtrlReturn, and neither
// beeps nor breaks the line.
class TRetEdit : public TEdit {
  ZELK_CLASS(TRetEdit, TEdit)
public:
  explicit TRetEdit(TComponent* AOwner) : TEdit(AOwner) {}
  void WndProc(TMessage& Message) override;

  TNotifyEvent OnReturn;
  TNotifyEvent OnCtrlReturn;

protected:
  void CreateParams(TCreateParams& Params) override;
};

class TSearchPanel : public TPanel {
  ZELK_CLASS(TSearchPanel, TPanel)
public:
  TSearchPanel(TComponent* AOwner, TNeoStringGrid* AGrid);

  TColor GetColorTo() const { return FColorTo; }
  void SetColorTo(TColor Value);

  TRetEdit* GetEdit() const { return FEdit; }
  TNeoGridButton* GetForwardButton() const { return FForwardButton; }
  TNeoGridButton* GetBackwardButton() const { return FBackwardButton; }
  TNeoGridButton* GetExitButton() const { return FExitButton; }
  TNeoGridButton* GetHiliteButton() const { return FHiliteButton; }
  TNeoCheckBox* GetMatchCase() const { return FMatchCase; }
  TLabel* GetResultLabel() const { return FResultLabel; }
  TNeoStringGrid* GetGrid() const { return FGrid; }
  // Whether Init has built the children.
  bool IsInitialised() const { return FEdit != nullptr; }

  String FFindNextCaption;
  String FFindPrevCaption;
  String FMatchCaseCaption;
  String FHighLightCaption;
  String FHintFindNext;
  String FHintFindPrev;
  String FHintClose;
  String FHintHighlight;

  TNotifyEvent OnForwardClick;
  TNotifyEvent OnBackwardClick;
  TNotifyEvent OnEditChange;
  TNotifyEvent OnExitClick;
  TNotifyEvent OnHighlightClick;
  TNotifyEvent OnMatchCaseClick;

protected:
  void CreateWnd() override;
  void Paint() override;
  // Builds the children and lays them out; CreateWnd calls it once the window exists.
  virtual void Init();

private:
  TNeoGridButton* NewButton(Integer Left, Integer Top, Integer Width, Integer Height, const Char* Glyph,
                            const Char* DisabledGlyph, TNotifyEvent* Event);
  void EditChanged();
  Integer Scaled(Integer Value) const;

  TNeoStringGrid* FGrid;
  TColor FColorTo = clNone;
  TRetEdit* FEdit = nullptr;
  TNeoGridButton* FForwardButton = nullptr;
  TNeoGridButton* FBackwardButton = nullptr;
  TNeoGridButton* FExitButton = nullptr;
  TNeoGridButton* FHiliteButton = nullptr;
  TNeoCheckBox* FMatchCase = nullptr;
  TLabel* FResultLabel = nullptr;
};

