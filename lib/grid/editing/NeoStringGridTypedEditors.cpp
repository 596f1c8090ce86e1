// TNeoStringGrid: the check box, push-button and spin editors. Their making, the rows that load
// and show each over its cell, and the rows that write its value back when the edit ends.
#include <algorithm>
#include <limits>

#include "lib/grid/editing/NeoEditNumbers.h"
#include "lib/grid/editing/NeoGridEditorWrappers.h"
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
  FEditCheck = new TGridCheckBox(this);
  FGridButton = new TGridButton(this);
  FGridButton->OnClick = [this](TObject*) { DoCurrentButtonClick(); };
  for (TWinControl* editor : {static_cast<TWinControl*>(FEditCheck), static_cast<TWinControl*>(FGridButton)}) {
    editor->SetVisible(false);
    editor->SetEnabled(false);
    editor->SetParent(this);
  }
  CreateComboEditor();
  CreateEditBtnEditors();
}

TGridSpin* TNeoStringGrid::GetSpinEdit() {
  return EditorOnFirstUse(FEditSpin, [this](TGridSpin* Spin) {
    Spin->SetEnabled(false);
    Spin->SetBorderStyle(bsNone);
    Spin->SetIsWinXP(FIsWinXP);
  });
}

String TNeoStringGrid::SpecialEditText(const TSpecialEditorFrame& Frame) {
  const bool align = FGetEditTextAlign;
  FGetEditTextAlign = true;
  const auto restore = ScopeExit([&] { FGetEditTextAlign = align; });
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
  spin->SetExcelStyleDecimalSeparator(FExcelStyleDecimalSeparator);
  DoGetEditorProp(Frame.RealCol, Frame.Row, FEditLink);
  const String text = SpecialEditText(Frame);
  // Each value is set before the spin type: every setter writes a text that the type reads.
  switch (FEditControl) {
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
  if (FSpinUpClick) spin->UpClick(spin);
  if (FSpinDnClick) spin->DownClick(spin);
  FSpinUpClick = FSpinDnClick = false;
  FEditCtrl = spin;
}

void TNeoStringGrid::ShowCheckEditor(const TSpecialEditorFrame& Frame) {
  if (!FEditCheck) return;
  FEditCheck->ReCreate();
  PlaceSpecialEditor(FEditCheck, Frame);
  FEditCheck->SetEnabled(true);
  FEditCheck->SetChecked(SpecialEditText(Frame) == FCheckTrue);
  FEditCheck->SetVisible(true);
  FEditCheck->SetFocus();
}

void TNeoStringGrid::ShowButtonEditor(const TSpecialEditorFrame& Frame) {
  if (!FGridButton) return;
  FGridButton->ReCreate();
  PlaceButtonEditor(FGridButton, Frame);
  FGridButton->SetCaption(SpecialEditText(Frame));
  DoGetEditorProp(Frame.RealCol, Frame.Row, FEditLink);
  FGridButton->SetVisible(true);
  FGridButton->SetEnabled(true);
  FGridButton->SetFocus();
  FEditCtrl = FGridButton;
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
  FEditMode = false;
  TGridSpin* spin = GetSpinEdit();
  if (spin->GetAllowEmptyValue() && Trim(spin->GetText()).empty()) {
    SetCellEx(ACol, ARow, String());
  } else {
    switch (FEditControl) {
      case edSpinEdit: SetInts(ACol, ARow, spin->GetValue()); break;
      case edFloatSpinEdit: SetFloats(ACol, ARow, spin->GetFloatValue()); break;
      case edTimeSpinEdit: SetEditCellText(ACol, ARow, spin->GetText()); break;
      default: SetDates(ACol, ARow, spin->GetDateValue()); break;
    }
  }
  PutAwaySpecialEditor(spin);
}

void TNeoStringGrid::HideCheckEditor(Integer ACol, Integer ARow) {
  if (FEditCheck) {
    SetEditCellText(ACol, ARow, FEditCheck->GetChecked() ? FCheckTrue : FCheckFalse);
    PutAwaySpecialEditor(FEditCheck);
  }
  FEditMode = false;
}

void TNeoStringGrid::HideButtonEditor(Integer, Integer) {
  if (FGridButton) PutAwaySpecialEditor(FGridButton);
  FEditMode = false;
}
