// TNeoStringGrid: how a cell's text looks without drawing it: its alignment, its text as displayed
// (number formats applied) and its size in pixels. Painting, autosizing, the editors, export and
// printing share these, so that what they compute matches what the cell painter draws.
#include <algorithm>
#include <cmath>

#include "lib/grid/core/NeoGridEditors.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/gridutil/NeoGridUtilExcel.h"
#include "lib/gridutil/NeoGridUtilNumbers.h"
#include "lib/gridutil/NeoGridUtilText.h"
#include "lib/render/NeoHTMLEngine.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "platform/win/WinGdi.h"

namespace {

bool IsNumberKind(Integer Kind) { return Kind == ntInteger || Kind == ntDecimal || Kind == ntExponent; }

// "|\" then "=" as the fourth character: a formula in the pair-encoded form.
bool IsPairEncodedFormula(const String& Text) {
  return Text.size() > 3 && Text[0] == u'|' && Text[1] == u'\\' && Text[3] == u'=';
}

// Editor kinds that show a drop-down or ellipsis button before they are edited.
bool HasDropDownButton(TEditorType Kind) {
  return Kind == edComboEdit || Kind == edComboList || Kind == edEditBtn ||
         (Kind >= edTrackbarDropDown && Kind <= edNeoGridDropDown);
}

bool HasSpinButtons(TEditorType Kind) { return Kind == edSpinEdit || Kind == edFloatSpinEdit; }

// The pixel size of one text measured by DrawTextEx within Bounds.
TPoint CalcTextRect(TCanvas* Canvas, String Text, const TRect& Bounds, UINT Flags) {
  RECT r = Bounds;
  Integer height = DrawTextEx(Canvas->GetHandle(), Text.data(), static_cast<int>(Text.size()), &r,
                              Flags | DT_CALCRECT, nullptr);
  return TPoint{r.right - r.left, height};
}

// The box a text of Size turned by Angle degrees takes, with 12 pixels of room each way: the
// projections of its two sides added on each axis, as printing lays turned text out.
TPoint TurnedTextSize(TPoint Size, Integer Angle) {
  const Double a = Angle * M_PI / 180;
  auto part = [](Double V) { return std::abs(static_cast<Integer>(std::trunc(V))); };
  return TPoint{part(Size.x * std::cos(a)) + part(Size.y * std::sin(a)) + 12,
                part(Size.x * std::sin(a)) + part(Size.y * std::cos(a)) + 12};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Alignment
// ---------------------------------------------------------------------------------------------
TNeoStringGrid::TCellAlignment TNeoStringGrid::ResolveCellAlignment(Integer ACol, Integer ARow) {
  TCellAlignment a{St().FDefaultAlignment, St().FVAlignment};
  if (St().FAutoNumAlign) {
    String text = GetCellEx(ACol, ARow);
    if (!text.empty()) {
      if (text[0] == u'=' || IsPairEncodedFormula(text)) GetDisplayCellText(RealToDisplCol(ACol), ARow, text);
      if (IsNumberKind(ClassifyNumberText(Trim(text)))) a.HAlign = taRightJustify;
    }
  } else if (const TCellProperties* p = PropsOrNull(ACol, ARow)) {
    a.HAlign = p->GetAlignment();
  }
  DoGetAlignment(ACol, ARow, a.HAlign, a.VAlign);
  return a;
}

// ---------------------------------------------------------------------------------------------
// The text as displayed
// ---------------------------------------------------------------------------------------------
String TNeoStringGrid::ExportCell(Integer ACol, Integer ARow) { return GetCellEx(ACol, ARow); }

String TNeoStringGrid::GetFormattedCell(Integer ACol, Integer ARow) {
  String plain = ExportCell(ACol, ARow);
  if (!OnGetFloatFormat || !IsNumberKind(ClassifyNumberText(plain))) return plain;
  bool isFloat = true;
  String fmt = St().FFloatFormat;
  OnGetFloatFormat(this, ACol, ARow, isFloat, fmt);
  if (!isFloat || fmt.empty()) return plain;
  // Reading the value can fail like formatting it: either way the plain text stays.
  try {
    if (St().FFormatType == ftExcel) return ExcelFormatValue(Variant(GetFloats(ACol, ARow)), fmt);
    if (fmt.find(u'd') == String::npos && fmt.find(u'x') == String::npos) return Format(fmt, {GetFloats(ACol, ARow)});
    return Format(fmt, {GetInts(ACol, ARow)});
  } catch (const Exception&) {
    return plain;
  }
}

// ---------------------------------------------------------------------------------------------
// Measuring
// ---------------------------------------------------------------------------------------------
TSize TNeoStringGrid::GetCellTextSize(Integer ACol, Integer ARow, bool VS, bool SB) {
  TPoint size{0, 0};
  MeasureCellText(RealToDisplCol(ACol), ACol, ARow, false, VS, SB, size);
  return TSize{size.x, size.y};
}

void TNeoStringGrid::MeasureCellText(Integer ACol, Integer RCol, Integer ARow, bool Unbounded, bool VS, bool SB,
                                     TPoint& Size) {
  Size = TPoint{0, 0};
  TCanvas* canvas = GetCanvas();
  // 1, 2. While the cell is edited its text is what the normal inplace editor holds, so that a
  // row growing as one types fits what is typed.
  const bool editing = St().EditorOpen() && ACol == GetCol() && ARow == GetRow();
  TInplaceEdit* editor = editing ? GetNormalEdit() : nullptr;
  String text = editor ? editor->GetText() : GetFormattedCell(RCol, ARow);
  const Integer kind = DetectCellTextKind(text, St().FEnableHTML);

  // 3. Font.
  TGridDrawState state;
  TFont* font = canvas->GetFont();
  GetFontProperties(ACol, RCol, ARow, state, font, canvas->GetBrush(), true);
  if ((ARow < GetFixedRows() || ACol < GetFixedCols()) && St().FActiveCellShow &&
      St().FActiveCellFont->GetStyle().Contains(fsBold))
    font->SetStyle(font->GetStyle() + fsBold);
  // Zoom never takes a font below size 1.
  if (St().FZoomFactor != 0) font->SetSize(std::max(1, font->GetSize() + St().FZoomFactor));

  // 4.
  if (!text.empty() && text[0] == u'=') GetDisplayCellText(ACol, ARow, text);

  // 5 - 7. The rectangle the text has.
  TRect r = CellRect(ACol, ARow);
  r.left += St().FXYOffset.x + 1;
  r.top += St().FXYOffset.y + 1;
  if (!St().FXYOffsetTopLeftOnly) {
    r.right -= St().FXYOffset.x + 1;
    r.bottom -= St().FXYOffset.y;
  }
  if (SB) r.right -= 17;
  const bool dropDowns = GetControlLook()->GetDropDownAlwaysVisible(), spins = GetControlLook()->GetSpinButtonsAlwaysVisible();
  if (dropDowns || spins) {
    TEditorType editor = St().FDefaultEditor;
    DoGetEditorType(ACol, ARow, editor);
    if ((dropDowns && HasDropDownButton(editor)) || (spins && HasSpinButtons(editor)))
      r.right -= static_cast<Integer>(Round(St().FDPIScale * 17));
  }

  // 8. Markup.
  if (kind == ctkHtml) {
    if (Unbounded) r.right = 65535;
    r.bottom = 65535;
    THtmlDrawParams p;
    p.ACanvas = canvas;
    p.AText = text;
    p.ARect = r;
    p.AImages = St().FGridImages;
    p.ACheckHeight = true;
    p.AURLColor = St().FURLColor;
    p.APictureContainer = St().FPictureContainer;
    p.APictureCache = St().GetImageCache();
    // Cut texts (EnhTextSize) measure as the engine lays them out cut: on their lines unwrapped.
    p.AWordWrap = !St().FEnhTextSize;
    p.AWinHandle = HandleAllocated() ? GetHandle() : nullptr;
    p.ARightToLeft = GetBiDiMode();
    DrawHtmlText(p);
    Size = TPoint{p.AXSize + 2, p.AYSize + 2};
    return;
  }

  // 9. Rich text: measured through the hidden rich edit.
  TNeoRichEdit* rich = nullptr;
  if (kind == ctkRichText && !St().FDesignTime) {
    rich = GetRichEdit();
    rich->Clear();
    rich->SetBounds(0, 0, 0, 0);
    rich->SetWordWrap(false);
    rich->SetBounds(0, 0, r.right - r.left, r.bottom - r.top);
    rich->SetRtf(UTF8Encode(text));
    TTextAttributes* sel = rich->GetSelAttributes();
    font->SetName(sel->GetName());
    font->SetSize(sel->GetSize());
    font->SetStyle(sel->GetStyle());
    text = rich->GetPlainTextContent();
  }

  // 10 - 13. A turned text is measured unturned on one line, then turned.
  Integer angle = 0;
  const bool rotated = IsRotated(RCol, ARow, angle);
  if (VS) {
    if (editing && !text.empty() && text.back() == u'\n') text += u'w';
    if (Unbounded) r.right = 65535;
    if (St().FURLShow && !St().FURLFull) StripUrlScheme(text);
    if (!text.empty())
      Size = CalcTextRect(canvas, text, r,
                          (rotated ? DT_SINGLELINE : DT_WORDBREAK) | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS);
  } else {
    const Integer lineHeight = canvas->TextHeight(u"gh");
    Integer lines = 0, widest = 0;
    while (!text.empty()) {
      String line;
      TakeFirstLine(text, St().FMultilineCells, line);
      if (!rich && St().FURLShow && !St().FURLFull) StripUrlScheme(line);
      widest = std::max(widest, canvas->TextWidth(line));
      ++lines;
    }
    Size = TPoint{widest, lines * lineHeight};
  }
  if (rotated) Size = TurnedTextSize(Size, angle);

  // 14. The rich edit's own layout at the measuring width.
  if (rich) {
    rich->SetBounds(0, 0, Unbounded ? r.right - r.left : 1024, r.bottom - r.top);
    rich->SetWordWrap(true);
    rich->SetWordWrap(false);
    rich->SetWordWrap(St().FWordWrapEx);
    Size.x = std::max(Size.x, rich->GetReqWidth());
    Size.y = std::max(Size.y, rich->GetReqHeight() + 4);
  }
}
