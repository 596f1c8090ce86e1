// TGridSpin: the spin editor of the grid's integer, float, time and date kinds. Range keys of the
// number types, the commit of the value before the grid moves on, Esc bringing back the cell's
// text, and the spin-click events by spin type.
#include <cmath>

#include "lib/grid/editing/NeoGridEditorWrappers.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/win/WinUser.h"

TGridSpin::TGridSpin(TComponent* AOwner) : TGridEditorControl(AOwner) {
  SetMaxValue(100);
  SetMinValue(0);
  SetIncrement(1);
}

void TGridSpin::FireSpinClick(bool UpDown) {
  TNeoStringGrid* grid = GetGrid();
  if (!grid) return;
  const Integer col = grid->GetCol(), row = grid->GetRow();
  switch (GetSpinType()) {
    case sptNormal:
      if (grid->OnSpinClick) grid->OnSpinClick(grid, col, row, GetValue(), UpDown);
      break;
    case sptFloat:
      if (grid->OnFloatSpinClick) grid->OnFloatSpinClick(grid, col, row, GetFloatValue(), UpDown);
      break;
    case sptDate:
      if (grid->OnDateSpinClick) grid->OnDateSpinClick(grid, col, row, GetDateValue(), UpDown);
      break;
    case sptTime:
      if (grid->OnTimeSpinClick) grid->OnTimeSpinClick(grid, col, row, GetTimeValue(), UpDown);
      break;
  }
}

void TGridSpin::UpClick(TObject* Sender) {
  inherited::UpClick(Sender);
  FireSpinClick(true);
}

void TGridSpin::DownClick(TObject* Sender) {
  inherited::DownClick(Sender);
  FireSpinClick(false);
}

void TGridSpin::ClampValue() {
  switch (GetSpinType()) {
    case sptNormal: {
      if (GetMinValue() == GetMaxValue() && !FAlwaysValidate) return;
      const Integer v = GetValue();
      if (v < GetMinValue()) SetValue(GetMinValue());
      else if (v > GetMaxValue()) SetValue(GetMaxValue());
      return;
    }
    case sptFloat: {
      if (GetMinFloatValue() == GetMaxFloatValue() && !FAlwaysValidate) return;
      const Double v = GetFloatValue();
      if (std::isnan(v) || v < GetMinFloatValue()) SetFloatValue(GetMinFloatValue());
      else if (v > GetMaxFloatValue()) SetFloatValue(GetMaxFloatValue());
      return;
    }
    default: return;   // dates and times keep their own range
  }
}

void TGridSpin::RangeKey(Word Key) {
  if (GetSpinType() == sptNormal) {
    const Integer v = GetValue();
    switch (Key) {
      case VK_PRIOR: if (v + GetIncrement() <= GetMaxValue()) SetValue(v + GetIncrement()); break;
      case VK_NEXT: if (v - GetIncrement() >= GetMinValue()) SetValue(v - GetIncrement()); break;
      case VK_END: SetValue(GetMinValue()); break;
      default: SetValue(GetMaxValue()); break;
    }
  } else {
    const Double v = GetFloatValue();
    switch (Key) {
      case VK_PRIOR: if (v + GetIncrementFloat() <= GetMaxFloatValue()) SetFloatValue(v + GetIncrementFloat()); break;
      case VK_NEXT: if (v - GetIncrementFloat() >= GetMinFloatValue()) SetFloatValue(v - GetIncrementFloat()); break;
      case VK_END: SetFloatValue(GetMinFloatValue()); break;
      default: SetFloatValue(GetMaxFloatValue()); break;
    }
  }
  // Up for PgUp and Home, down for PgDn and End, with the event and value of the spin type.
  FireSpinClick(Key == VK_PRIOR || Key == VK_HOME);
}

void TGridSpin::RestoreCachedText() {
  SetText(GetGrid()->St().GetCellCache());
  if (GetSpinType() == sptNormal) SetValue(GetValue());
  else if (GetSpinType() == sptFloat) SetFloatValue(GetFloatValue());
}

void TGridSpin::KeyDown(Word& Key, TShiftState Shift) {
  TNeoStringGrid* grid = GetGrid();
  if (!grid) {
    inherited::KeyDown(Key, Shift);
    return;
  }
  if (IsNumberType() && (Key == VK_PRIOR || Key == VK_NEXT || Key == VK_HOME || Key == VK_END)) RangeKey(Key);
  switch (Key) {
    case VK_TAB: case VK_RETURN: case VK_ESCAPE: case VK_UP: case VK_DOWN: break;
    default: inherited::KeyDown(Key, Shift); return;
  }
  if (Key == VK_ESCAPE) {
    RestoreCachedText();
  } else {
    ClampValue();
    const bool valid = FProtocol.Commit(GetText());
    SetText(grid->GetCurrentCell());
    if (!valid) {
      SetSelStart(static_cast<Integer>(GetText().size()));
      FProtocol.Refuse(Key);
      Invalidate();
      return;
    }
  }
  if (Key == VK_TAB && grid->GetOptions().Contains(goTabs)) {
    Key = 0;
    FProtocol.TabToNextCell();
    return;
  }
  const Word key = Key;
  // The write-back stores the value the spin shows; Esc keeps the cell's text exactly as it was,
  // also when it is not the number the spin made of it ("", "abc", "007"). The cache is taken
  // first: the grid caches the written text again when it takes the cell back.
  const String cached = grid->St().GetCellCache();
  grid->DoneInplaceEdit(key, Shift);
  if (key == VK_ESCAPE) grid->SetCurrentCell(cached);
  FProtocol.ReopenOnAdvance();
  Key = 0;
  inherited::KeyDown(Key, Shift);
}

void TGridSpin::KeyPress(Char& Key) {
  FProtocol.FireKeyPress(GetGrid(), Key);
  if (Key == VK_ESCAPE) Key = 0;
  if (Key != 0 && Key != VK_RETURN) inherited::KeyPress(Key);
}

void TGridSpin::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_CHAR:
      if (Message.WParam == VK_TAB || Message.WParam == VK_RETURN) {
        Message.Result = 0;
        return;
      }
      break;
    default: break;
  }
  TGridEditorControl::Dispatch(Message);
}

void TGridSpin::DoExit() {
  ClampValue();
  TGridEditorControl::DoExit();
}

void TGridSpin::Change() {
  inherited::Change();
  FProtocol.FireEditChange(GetText());
}
