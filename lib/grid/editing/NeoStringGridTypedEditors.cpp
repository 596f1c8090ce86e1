// TNeoStringGrid: the check box, push-button and spin editors. Their making, the rows that load
// and show each over its cell, and the rows that write its value back when the edit ends.
#include <algorithm>
#include <limits>

#include "lib/grid/editing/NeoEditNumbers.h"
#include "lib/grid/editing/NeoGridEditorWrappers.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/gridutil/NeoGridUtilNumbers.h"
#include "platform/rtl/ScopeGuard.h"

namespace {

// A normalised number text ('.' decimals), 0 when it does not convert.
Double NormalizedFloat(const String& Text) {
  TFormatSettings settings = FormatSettings;
  settings.DecimalSeparator = u'.';
  Double v = 0;
  return TryStrToFloat(NormalizeNumberText(Text), v, settings) ? v : 0.0;
}

}  // namespace

Integer LeadingInteger(const String& Text) {
  std::size_t i = 0;
  const bool negative = i < Text.size() && Text[i] == u'-';
  if (i < Text.size() && (Text[i] == u'-' || Text[i] == u'+')) ++i;
  long long v = 0;
  constexpr long long Limit = static_cast<long long>(std::numeric_limits<Integer>::max()) + 1;
  for (; i < Text.size() && Text[i] >= u'0' && Text[i] <= u'9'; ++i) v = std::min(Limit, v * 10 + (Text[i] - u'0'));
  if (negative) return static_cast<Integer>(-v);
  return static_cast<Integer>(std::min(v, Limit - 1));
}

// ---------------------------------------------------------------------------------------------
// The editors
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::CreateTypedEditors() {
  St().FEditCheck = new TGridCheckBox(this);
  St().FGridButton = new TGridButton(this);
  St().FGridButton->OnClick = [this](TObject*) { DoCurrentButtonClick(); };
  for (TWinControl* editor : {static_cast<TWinControl*>(St().FEditCheck), static_cast<TWinControl*>(St().FGridButton)}) {
    editor->SetVisible(false);
    editor->SetEnabled(false);
    editor->SetParent(this);
  }
  CreateComboEditor();
  CreateEditBtnEditors();
}

TGridSpin* TNeoStringGrid::GetSpinEdit() {
  return EditorOnFirstUse(St().FEditSpin, [this](TGridSpin* Spin) {
    Spin->SetEnabled(false);
    Spin->SetBorderStyle(bsNone);
    Spin->SetIsWinXP(St().FIsWinXP);
  });
}

String TNeoStringGrid::SpecialEditText(const TSpecialEditorFrame& Frame) {
  const bool align = St().FGetEditTextAlign;
  St().FGetEditTextAlign = true;
  const auto restore = ScopeExit([&] { St().FGetEditTextAlign = align; });
  return GetEditText(RealToDisplCol(Frame.RealCol), Frame.Row);
}

// ---------------------------------------------------------------------------------------------
// Showing
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::ShowSpinEditor(const TSpecialEditorFrame& Frame) {
  TGridSpin* spin = GetSpinEdit();
  spin->ReCreate();
  PlaceSpecialEditor(spin, Frame);
  spin->SetVisible(true);
  spin->SetEnabled(true);
  spin->SetColor(Frame.Color);
  spin->SetExcelStyleDecimalSeparator(St().FExcelStyleDecimalSeparator);
  DoGetEditorProp(Frame.RealCol, Frame.Row, St().FEditLink);
  const String text = SpecialEditText(Frame);
  // Each value is set before the spin type: every setter writes a text that the type reads.
  switch (St().FEditControl) {
    case edSpinEdit:
      spin->SetValue(LeadingInteger(text));
      spin->SetSpinType(sptNormal);
      break;
    case edFloatSpinEdit:
      spin->SetFloatValue(NormalizedFloat(text));
      spin->SetSpinType(sptFloat);
      break;
    case edTimeSpinEdit:
      spin->SetText(text);
      spin->SetSpinType(sptTime);
      break;
    default: {
      TDateTime date = 0;
      spin->SetDateValue(!text.empty() && TryStrToDate(text, date) ? date : Now());
      spin->SetSpinType(sptDate);
      break;
    }
  }
  spin->SetFocus();
  PostStartEditChar(spin);
  // A click on the cell's spin button started the edit: its step, with its event.
  if (St().FSpinUpClick) spin->UpClick(spin);
  if (St().FSpinDnClick) spin->DownClick(spin);
  St().FSpinUpClick = St().FSpinDnClick = false;
  St().FEditCtrl = spin;
}

void TNeoStringGrid::ShowCheckEditor(const TSpecialEditorFrame& Frame) {
  if (!St().FEditCheck) return;
  St().FEditCheck->ReCreate();
  PlaceSpecialEditor(St().FEditCheck, Frame);
  St().FEditCheck->SetEnabled(true);
  St().FEditCheck->SetChecked(SpecialEditText(Frame) == St().FCheckTrue);
  St().FEditCheck->SetVisible(true);
  St().FEditCheck->SetFocus();
}

void TNeoStringGrid::ShowButtonEditor(const TSpecialEditorFrame& Frame) {
  if (!St().FGridButton) return;
  St().FGridButton->ReCreate();
  PlaceButtonEditor(St().FGridButton, Frame);
  St().FGridButton->SetCaption(SpecialEditText(Frame));
  DoGetEditorProp(Frame.RealCol, Frame.Row, St().FEditLink);
  St().FGridButton->SetVisible(true);
  St().FGridButton->SetEnabled(true);
  St().FGridButton->SetFocus();
  St().FEditCtrl = St().FGridButton;
}

void TNeoStringGrid::PlaceButtonEditor(TControl* AEditor, const TSpecialEditorFrame& Frame) {
  TSpecialEditorFrame out = Frame;
  out.R.left -= 1;
  out.R.top -= 1;
  out.W += 2;
  out.H += 2;
  PlaceSpecialEditor(AEditor, out);
}

// ---------------------------------------------------------------------------------------------
// Writing back
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::HideSpinEditor(Integer ACol, Integer ARow) {
  St().FEditMode = false;
  TGridSpin* spin = GetSpinEdit();
  if (spin->GetAllowEmptyValue() && Trim(spin->GetText()).empty()) {
    SetCellEx(ACol, ARow, String());
  } else {
    switch (St().FEditControl) {
      case edSpinEdit: SetInts(ACol, ARow, spin->GetValue()); break;
      case edFloatSpinEdit: SetFloats(ACol, ARow, spin->GetFloatValue()); break;
      case edTimeSpinEdit: SetEditCellText(ACol, ARow, spin->GetText()); break;
      default: SetDates(ACol, ARow, spin->GetDateValue()); break;
    }
  }
  PutAwaySpecialEditor(spin);
}

void TNeoStringGrid::HideCheckEditor(Integer ACol, Integer ARow) {
  if (St().FEditCheck) {
    SetEditCellText(ACol, ARow, St().FEditCheck->GetChecked() ? St().FCheckTrue : St().FCheckFalse);
    PutAwaySpecialEditor(St().FEditCheck);
  }
  St().FEditMode = false;
}

void TNeoStringGrid::HideButtonEditor(Integer, Integer) {
  if (St().FGridButton) PutAwaySpecialEditor(St().FGridButton);
  St().FEditMode = false;
}
