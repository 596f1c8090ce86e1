#pragma once
// The memo: the edit's multi-line engine (StdCtrls.h) as a control of its own. Lines are separated
// by CR LF in the text; with WordWrap a line longer than the formatting rectangle is shown on
// several rows, broken after a blank where there is one. The line messages count rows, as the
// edit control does; Lines holds the lines of the text.
#include <memory>
#include <vector>

#include "platform/ui/StdCtrls.h"

class TCustomMemo : public TCustomEdit {
  ZELK_CLASS(TCustomMemo, TCustomEdit)
public:
  explicit TCustomMemo(TComponent* AOwner);
  ~TCustomMemo() override;

  // The lines of the text; every change goes through the memo (one OnChange each).
  TStrings* GetLines() const { return FLines.get(); }
  void SetLines(TStrings* Value) { FLines->Assign(Value); }
  bool GetWordWrap() const { return FWrapLines; }
  void SetWordWrap(bool Value);
  // Tab types a tab (otherwise it moves the focus); Enter types a line break (otherwise nothing:
  // Ctrl+Enter still does).
  bool GetWantTabs() const { return FWantTabs; }
  void SetWantTabs(bool Value) { FWantTabs = Value; }
  bool GetWantReturns() const { return FWantReturns; }
  void SetWantReturns(bool Value) { FWantReturns = Value; }
  // The window's scroll bars, shown (disabled when there is nothing to scroll) as asked.
  TScrollStyle GetScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle Value);
  // The caret as (column, line) of Lines.
  TPoint GetCaretPos();
  void SetCaretPos(TPoint Value);

  void DefaultHandler(TMessage& Message) override;

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void ScrollToCaret() override;
  bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;

private:
  friend class TMemoStrings;
  void UpdateScrollBars();
  void ScrollRows(Integer TopRow);
  void ScrollMessage(bool Vertical, WORD Code, Integer Pos);
  // Lines: the start of line Index (-1 past the last) and its end (before its line break).
  Integer LineStart(Integer Index) const;
  Integer LineEnd(Integer From) const;
  Integer LineCount() const;

  std::unique_ptr<TStrings> FLines;
  bool FWantTabs = false;
  TScrollStyle FScrollBars = ssNone;
};

class TMemo : public TCustomMemo {
  ZELK_CLASS(TMemo, TCustomMemo)
public:
  explicit TMemo(TComponent* AOwner) : TCustomMemo(AOwner) {}
};
