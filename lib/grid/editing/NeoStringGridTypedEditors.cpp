// TNeoStringGrid: the check box, push-button and spin editors. Their making, and the steps of their
// kinds (editing/NeoGridEditorRegistry.h): the begin step that loads and shows each over its cell,
// and the end step that writes its value back when the edit ends.
#include <algorithm>
#include <limits>

#include "lib/grid/editing/NeoEditNumbers.h"
#include "lib/grid/editing/NeoGridEditorRegistry.h"
#include "lib/grid/editing/NeoGridEditorWrappers.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/gridutil/NeoGridUtilNumbers.h"
#include "platform/rtl/ScopeGuard.h"

namespace {

// A normalised number text ('.' decimals), 0 when it does not convert.
Double NormalizedFloat(const String& Text) {
  // A copy of the global settings is changed, so the decimal separator other code uses stays as it
  // was. Only the separator is fixed here, because the normalised text carries '.' in whatever
  // locale the program runs.
  TFormatSettings settings = FormatSettings;
  settings.DecimalSeparator = u'.';
  Double v = 0;
  return TryStrToFloat(NormalizeNumberText(Text), v, settings) ? v : 0.0;
}

}  // namespace

// Reads an optional sign and the digits right after it, and stops at the first other character.
// "12 pcs" gives 12, "-7x" gives -7, and an empty text, a leading space or a letter gives 0.
Integer LeadingInteger(const String& Text) {
  std::size_t i = 0;
  const bool negative = i < Text.size() && Text[i] == u'-';
  if (i < Text.size() && (Text[i] == u'-' || Text[i] == u'+')) ++i;
  long long v = 0;
  // One above the largest Integer, which is the size of the smallest one. Holding v at this limit
  // after each digit keeps v * 10 from overflowing long long, however many digits follow.
  constexpr long long Limit = static_cast<long long>(std::numeric_limits<Integer>::max()) + 1;
  for (; i < Text.size() && Text[i] >= u'0' && Text[i] <= u'9'; ++i) v = std::min(Limit, v * 10 + (Text[i] - u'0'));
  // A negative number may use the full limit: with a 32-bit Integer, "-9999999999" stops at
  // 2147483648 and becomes -2147483648. The positive branch below gives up one, so "9999999999"
  // becomes 2147483647.
  if (negative) return static_cast<Integer>(-v);
  return static_cast<Integer>(std::min(v, Limit - 1));
}

// ---------------------------------------------------------------------------------------------
// The editors
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::TState::CreateTypedEditors() {
  FEditCheck = new TGridCheckBox(Grid);
  FGridButton = new TGridButton(Grid);
  FGridButton->OnClick = [this](TObject*) { Grid->DoCurrentButtonClick(); };
  // Both controls are hidden and disabled before they get their parent, so they do not appear on
  // the grid until a begin step shows them.
  for (TWinControl* editor : {static_cast<TWinControl*>(FEditCheck), static_cast<TWinControl*>(FGridButton)}) {
    editor->SetVisible(false);
    editor->SetEnabled(false);
    editor->SetParent(Grid);
  }
  CreateComboEditor();
  CreateEditBtnEditors();
}

// The set-up passed here does not depend on the cell. Colour, value and spin type do, and are set
// by the begin step for each edit.
TGridSpin* TNeoStringGrid::GetSpinEdit() {
  return St().EditorOnFirstUse(St().FEditSpin, [this](TGridSpin* Spin) {
    Spin->SetEnabled(false);
    Spin->SetBorderStyle(bsNone);
    Spin->SetIsWinXP(St().FIsWinXP);
  });
}

// ---------------------------------------------------------------------------------------------
// The steps of the spin kinds
// ---------------------------------------------------------------------------------------------
class TSpinEditorSteps final : public TGridEditorSteps {
public:
  void Begin(TNeoStringGrid& Grid, const TFrame& Frame) const override;
  void End(TNeoStringGrid& Grid, Integer ACol, Integer ARow) const override;
};

// One spin control serves all the spin kinds. FEditControl decides how the cell's text is loaded
// here, and the end step switches on it again to write the value back, so a new kind needs a case
// in both.
void TSpinEditorSteps::Begin(TNeoStringGrid& Grid, const TFrame& Frame) const {
  TGridSpin* spin = Grid.GetSpinEdit();
  spin->ReCreate();
  PlaceInCell(Grid, spin, Frame);
  spin->SetVisible(true);
  spin->SetEnabled(true);
  spin->SetColor(Frame.Color);
  spin->SetExcelStyleDecimalSeparator(St(Grid).FExcelStyleDecimalSeparator);
  // Comes after the colour and separator, so those two lines do not overwrite what the call
  // changes on the spin. The value and spin type are set later and do win.
  Grid.DoGetEditorProp(Frame.RealCol, Frame.Row, St(Grid).FEditLink);
  const String text = EditText(Grid, Frame);
  // Each value is set before the spin type: every setter writes a text that the type reads.
  switch (St(Grid).FEditControl) {
    case edSpinEdit:
      spin->SetValue(LeadingInteger(text));
      spin->SetSpinType(sptNormal);
      break;
    case edFloatSpinEdit:
      spin->SetFloatValue(NormalizedFloat(text));
      spin->SetSpinType(sptFloat);
      break;
    // The time is handed over as text without being parsed, and the end step takes it back as text
    // too.
    case edTimeSpinEdit:
      spin->SetText(text);
      spin->SetSpinType(sptTime);
      break;
    default: {
      TDateTime date = 0;
      // Empty text skips the parse. Both empty and unreadable text start the edit at the current
      // moment.
      spin->SetDateValue(!text.empty() && TryStrToDate(text, date) ? date : Now());
      spin->SetSpinType(sptDate);
      break;
    }
  }
  // The spin has to be visible and enabled by now, since a hidden or disabled control cannot take
  // the focus.
  spin->SetFocus();
  PostStartEditChar(Grid, spin);
  // A click on the cell's spin button started the edit: its step, with its event.
  if (St(Grid).FSpinUpClick) spin->UpClick(spin);
  if (St(Grid).FSpinDnClick) spin->DownClick(spin);
  // Both flags are cleared together once used, or the next edit would begin with a step nobody
  // clicked.
  St(Grid).FSpinUpClick = St(Grid).FSpinDnClick = false;
  St(Grid).FEditCtrl = spin;
}

void TSpinEditorSteps::End(TNeoStringGrid& Grid, Integer ACol, Integer ARow) const {
  // Edit mode is left before the cell is written, so code that runs during the write already sees
  // it off. The check box steps below clear it after their write.
  St(Grid).FEditMode = false;
  TGridSpin* spin = Grid.GetSpinEdit();
  // Blanks alone count as empty. When the spin allows that, the cell gets an empty text and the
  // typed getters are not asked for a number or date.
  if (spin->GetAllowEmptyValue() && Trim(spin->GetText()).empty()) {
    Grid.SetCellEx(ACol, ARow, String());
  } else {
    switch (St(Grid).FEditControl) {
      case edSpinEdit: Grid.SetInts(ACol, ARow, spin->GetValue()); break;
      case edFloatSpinEdit: Grid.SetFloats(ACol, ARow, spin->GetFloatValue()); break;
      case edTimeSpinEdit: Grid.SetEditCellText(ACol, ARow, spin->GetText()); break;
      default: Grid.SetDates(ACol, ARow, spin->GetDateValue()); break;
    }
  }
  // The spin is put away last, after its value has been read.
  PutAway(spin);
}

const TGridEditorSteps& SpinEditorSteps() {
  // One object can serve all grids because the steps hold no state: the grid and the cell come in
  // as arguments.
  static const TSpinEditorSteps Steps;
  return Steps;
}

// ---------------------------------------------------------------------------------------------
// The steps of edCheckBox: the check box is shown without being the edit control
// ---------------------------------------------------------------------------------------------
class TCheckEditorSteps final : public TGridEditorSteps {
public:
  void Begin(TNeoStringGrid& Grid, const TFrame& Frame) const override;
  void End(TNeoStringGrid& Grid, Integer ACol, Integer ARow) const override;
  // The begin step does not set FEditCtrl, so the check box has to be named here.
  TWinControl* ShownEditor(TNeoStringGrid& Grid) const override { return Grid.GetEditCheck(); }
};

void TCheckEditorSteps::Begin(TNeoStringGrid& Grid, const TFrame& Frame) const {
  if (!St(Grid).FEditCheck) return;
  St(Grid).FEditCheck->ReCreate();
  PlaceInCell(Grid, St(Grid).FEditCheck, Frame);
  St(Grid).FEditCheck->SetEnabled(true);
  // Only a text equal to FCheckTrue loads as checked. Other texts, the empty one included, load as
  // unchecked, and the end step then writes FCheckFalse in their place.
  St(Grid).FEditCheck->SetChecked(EditText(Grid, Frame) == St(Grid).FCheckTrue);
  St(Grid).FEditCheck->SetVisible(true);
  St(Grid).FEditCheck->SetFocus();
}

void TCheckEditorSteps::End(TNeoStringGrid& Grid, Integer ACol, Integer ARow) const {
  if (St(Grid).FEditCheck) {
    Grid.SetEditCellText(ACol, ARow, St(Grid).FEditCheck->GetChecked() ? St(Grid).FCheckTrue : St(Grid).FCheckFalse);
    PutAway(St(Grid).FEditCheck);
  }
  // Cleared even when there is no check box, so the edit mode does not stay on.
  St(Grid).FEditMode = false;
}

const TGridEditorSteps& CheckEditorSteps() {
  static const TCheckEditorSteps Steps;
  return Steps;
}

// ---------------------------------------------------------------------------------------------
// The steps of edButton: the push button one pixel out on each side
// ---------------------------------------------------------------------------------------------
class TButtonEditorSteps final : public TGridEditorSteps {
public:
  void Begin(TNeoStringGrid& Grid, const TFrame& Frame) const override;
  void End(TNeoStringGrid& Grid, Integer ACol, Integer ARow) const override;
  void Place(TNeoStringGrid& Grid, TControl* AEditor, const TFrame& Frame) const override;
};

void TButtonEditorSteps::Begin(TNeoStringGrid& Grid, const TFrame& Frame) const {
  if (!St(Grid).FGridButton) return;
  St(Grid).FGridButton->ReCreate();
  // Uses this class's own Place, so the button is already one pixel out on each side when it first
  // appears.
  Place(Grid, St(Grid).FGridButton, Frame);
  St(Grid).FGridButton->SetCaption(EditText(Grid, Frame));
  // Called after the caption is set, so a caption changed by the call is kept.
  Grid.DoGetEditorProp(Frame.RealCol, Frame.Row, St(Grid).FEditLink);
  St(Grid).FGridButton->SetVisible(true);
  St(Grid).FGridButton->SetEnabled(true);
  St(Grid).FGridButton->SetFocus();
  St(Grid).FEditCtrl = St(Grid).FGridButton;
}

void TButtonEditorSteps::Place(TNeoStringGrid& Grid, TControl* AEditor, const TFrame& Frame) const {
  // Works on a copy, as the caller's frame must keep the true cell. The size grows by two because
  // the origin moves by one: left 10 and width 50 become 9 and 52, so the right edge goes from 60
  // to 61.
  TFrame out = Frame;
  out.R.left -= 1;
  out.R.top -= 1;
  out.W += 2;
  out.H += 2;
  PlaceInCell(Grid, AEditor, out);
}

// A button has no value to write back: the cell's text was only its caption, so the column and row
// go unused. Its clicks have their own way out through OnClick.
void TButtonEditorSteps::End(TNeoStringGrid& Grid, Integer, Integer) const {
  if (St(Grid).FGridButton) PutAway(St(Grid).FGridButton);
  St(Grid).FEditMode = false;
}

const TGridEditorSteps& ButtonEditorSteps() {
  static const TButtonEditorSteps Steps;
  return Steps;
}
