// TNeoStringGrid: typed cell values (integers, floats, dates, times, markup form controls), cell
// text by real row, and rich text loaded from a cell.
#include <limits>

#include "lib/grid/core/NeoGridEditors.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/gridutil/NeoGridUtilNumbers.h"
#include "lib/render/NeoHTMLControls.h"
#include "lib/render/NeoHTMLText.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/ComCtrls.h"

namespace {

[[noreturn]] void RaiseNotInteger() { throw ENeoGridError(u"Cell does not contain integer value"); }
[[noreturn]] void RaiseNotFloat() { throw ENeoGridError(u"Cell does not contain a float value"); }

bool IsEmptyNumber(const String& Text) { return Text.empty() || Text == u"-"; }

bool HasLocaleSeparator(const String& Text) {
  return Text.find(LocaleDecimalSeparator()) != String::npos || Text.find(LocaleThousandSeparator()) != String::npos;
}

// The platform's conversion, which must take the whole text.
bool ParseWholeFloat(const String& Text, Double& Value) {
  Integer code = 0;
  Val(Text, Value, code);
  return code == 0;
}

// An integer cell text (trimmed); WithFloats reads a text holding a locale separator as a number
// rounded to the nearest integer, halves to even.
Integer CellTextToInt(const String& Text, bool WithFloats) {
  const String text = Trim(Text);
  if (IsEmptyNumber(text)) return 0;
  if (WithFloats && HasLocaleSeparator(text)) {
    Double value = 0;
    if (!ParseWholeFloat(text, value)) RaiseNotInteger();
    const Double rounded = static_cast<Double>(Round(value));
    if (rounded < std::numeric_limits<Integer>::min() || rounded > std::numeric_limits<Integer>::max())
      RaiseNotInteger();
    return static_cast<Integer>(rounded);
  }
  Integer value = 0, code = 0;
  Val(text, value, code);
  if (code != 0) RaiseNotInteger();
  return value;
}

// A float cell text made plain: separators, parentheses and sign normalised first.
Double CellTextToFloat(const String& Text) {
  const String text = NormalizeNumberText(Text);
  if (IsEmptyNumber(text)) return 0;
  Double value = 0;
  if (!ParseWholeFloat(text, value)) RaiseNotFloat();
  return value;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Integers and floats
// ---------------------------------------------------------------------------------------------
Integer TNeoStringGrid::GetInts(Integer ACol, Integer ARow) { return CellTextToInt(GetStrippedCell(ACol, ARow), true); }

Integer TNeoStringGrid::GetAllInts(Integer ACol, Integer ARow) { return CellTextToInt(GetCellsEx(ACol, ARow), false); }

void TNeoStringGrid::SetAllInts(Integer ACol, Integer ARow, Integer Value) { SetCellsEx(ACol, ARow, IntToStr(Value)); }

void TNeoStringGrid::SetInts(Integer ACol, Integer ARow, Integer Value) {
  SetCellEx(ACol, ARow, IntToStr(Value));
  if (St().FColMap.HiddenCount() > 0) RepaintCell(RealToDisplCol(ACol), ARow);
}

// The display text made plain as GetInts reads it: a rich-text cell gives the text it shows (its
// RTF control words would otherwise read as numbers), markup its text without tags.
Double TNeoStringGrid::GetFloats(Integer ACol, Integer ARow) { return CellTextToFloat(GetStrippedCell(ACol, ARow)); }

Double TNeoStringGrid::GetAllFloats(Integer ACol, Integer ARow) { return CellTextToFloat(GetCellsEx(ACol, ARow)); }

void TNeoStringGrid::SetFloats(Integer ACol, Integer ARow, Double Value) {
  SetCellEx(ACol, ARow, Format(St().FFloatFormat, {Value}));
}

void TNeoStringGrid::SetAllFloats(Integer ACol, Integer ARow, Double Value) {
  SetCellsEx(ACol, ARow, Format(St().FFloatFormat, {Value}));
}

String TNeoStringGrid::GetFloatFormat(Integer ACol, Integer ARow) {
  bool isFloat = false;
  String format = St().FFloatFormat;
  if (OnGetFloatFormat) OnGetFloatFormat(this, ACol, ARow, isFloat, format);
  return isFloat ? format : St().FFloatFormat;
}

// ---------------------------------------------------------------------------------------------
// Dates and times (the runtime's FormatSettings at each call)
// ---------------------------------------------------------------------------------------------
TDateTime TNeoStringGrid::GetDates(Integer ACol, Integer ARow) { return StrToDate(GetCellEx(ACol, ARow)); }

TDateTime TNeoStringGrid::GetTimes(Integer ACol, Integer ARow) { return StrToTime(GetCellEx(ACol, ARow)); }

void TNeoStringGrid::SetDates(Integer ACol, Integer ARow, TDateTime Value) {
  SetCellEx(ACol, ARow, Value <= 0 && !St().FShowNullDates ? String() : DateToStr(Value));
}

void TNeoStringGrid::SetTimes(Integer ACol, Integer ARow, TDateTime Value) { SetCellEx(ACol, ARow, TimeToStr(Value)); }

void TNeoStringGrid::SetDateTimes(Integer ACol, Integer ARow, TDateTime Value) {
  if (Value <= 0 && !St().FShowNullDates) {
    SetCellEx(ACol, ARow, String());
    return;
  }
  SetCellEx(ACol, ARow, FormatDateTime(LocaleShortDateFormat() + u" " + LocaleShortTimeFormat(), Value));
}

// ---------------------------------------------------------------------------------------------
// Form controls in markup
// ---------------------------------------------------------------------------------------------
String TNeoStringGrid::GetCtrlVal(Integer ACol, Integer ARow, const String& ID) {
  String value;
  if (!GetHtmlControlValue(GetCellEx(ACol, ARow), ID, value)) return String();
  return value;
}

void TNeoStringGrid::SetCtrlVal(Integer ACol, Integer ARow, const String& ID, const String& Value) {
  String text = GetCellEx(ACol, ARow);
  if (SetHtmlControlValue(text, ID, Value)) SetCellEx(ACol, ARow, text);
}

// ---------------------------------------------------------------------------------------------
// Rich text
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::CellToRich(Integer ACol, Integer ARow, TRichEdit* RichEditor) {
  const String text = GetCellEx(ACol, ARow);
  if (text.empty()) {
    RichEditor->GetLines()->Clear();
    return;
  }
  TStringStream stream(text);
  stream.SetPosition(0);
  RichEditor->GetLines()->LoadFromStream(&stream);
}

String TNeoStringGrid::GetStrippedCell(Integer ACol, Integer ARow) {
  const String text = GetCellEx(ACol, ARow);
  if (text.find(u"{\\") == String::npos) return HtmlToPlainText(text);
  TNeoRichEdit* rich = GetRichEdit();
  CellToRich(ACol, ARow, rich);
  return rich->GetPlainTextContent();
}
