// The grid's Look: the fixed-cell gradient, line, selection and active-cell colours of each look;
// the Vista, Windows 7 and Office 2007 looks delegate to their style presets.
#include "lib/base/NeoSetter.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoSortSettings.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"

namespace {

// Switching the look rewrites a group of colours and styles in one pass. SetLook clears the
// gradients left by the last look, then either hands over to a preset style or writes the colours
// itself, with ApplyLookSelection adding the selection, active-cell and footer colours. A custom
// look skips both the clearing and the colours, so what the user set stays.
bool IsPlainLook(TGridLook Look) { return Look == glStandard || Look == glSoft || Look == glClassic; }

// The look's own selection, active-cell and search-footer colours, for every look but the
// delegated ones and glCustom.
void ApplyLookSelection(TNeoStringGrid& Grid, TGridLook Look) {
  TSearchFooter* footer = Grid.GetSearchFooter();
  if (IsPlainLook(Look) || Look == glListView) {
    Grid.SetActiveCellColor(0x808080);
    Grid.SetActiveCellColorTo(clNone);
    Grid.SetSelectionColor(clHighlight);
    Grid.SetSelectionTextColor(clHighlightText);
    footer->SetColor(clBtnFace);
    footer->SetColorTo(clBtnFace);
    return;
  }
  // TColor keeps blue in the high byte: 0xEACAB6 is red 0xB6, green 0xCA and blue 0xEA, a light
  // blue.
  Grid.SetActiveCellColor(0xEACAB6);
  Grid.SetActiveCellColorTo(clNone);
  Grid.SetSelectionColor(0xEACAB6);
  Grid.SetSelectionColorTo(clNone);
  Grid.SetSelectionTextColor(clBlack);
  // The footer reads the grid's gradient here, ahead of the fixed gradient writes below.
  footer->SetColor(Grid.GetNeoGradientFrom());
  footer->SetColorTo(Grid.GetNeoGradientTo());
  TControlLook* look = Grid.GetControlLook();
  look->SetFixedGradientFrom(0xFFFFFF);
  look->SetFixedGradientTo(Look == glXP ? clBtnFace : 0xC0C0C0);
  look->SetFixedGradientHoverFrom(0xCFD0D1);
  look->SetFixedGradientHoverTo(0xBEC6C8);
  look->SetFixedGradientHoverMirrorFrom(0xBEC6C8);
  look->SetFixedGradientHoverMirrorTo(0xABBCBF);
  look->SetFixedGradientDownFrom(0x868788);
  look->SetFixedGradientDownTo(0x737C7E);
  look->SetFixedGradientDownMirrorFrom(0x737C7E);
  look->SetFixedGradientDownMirrorTo(0x627376);
}

}  // namespace

void TNeoStringGrid::SetLook(TGridLook Value) {
  if (!AssignChanged(St().FLook, Value)) return;
  TControlLook* look = GetControlLook();
  bool loading = GetComponentState().Contains(csLoading);
  if (Value != glCustom) {
    look->SetFixedGradientMirrorFrom(clNone);
    look->SetFixedGradientMirrorTo(clNone);
    look->SetFixedGradientFrom(clNone);
    look->SetFixedGradientTo(clNone);
    St().FNeoGradFrom = St().FNeoGradTo = St().FNeoGradMirrorFrom = St().FNeoGradMirrorTo = clNone;
    GetSortSettings()->SetHeaderColor(clNone);
  }
  switch (Value) {
    case glVista:
      SetStyle(gsWindowsVista);
      St().FUIStyle = tsWindowsVista;
      SetSelectionStyle(ssVista);
      break;
    case glWin7:
      SetStyle(gsWindows7);
      St().FUIStyle = tsWindows7;
      SetSelectionStyle(ssWin7);
      break;
    case glOffice2007:
      SetStyle(gsOffice2007Luna);
      St().FUIStyle = tsOffice2007Luna;
      SetSelectionStyle(ssOffice2007);
      break;
    case glCustom: break;
    default: {
      // While the component loads, this branch writes no colours, so it does not replace property
      // values being read in.
      if (loading) break;
      if (!GetComponentState().Contains(csDesigning)) SetEditorsStyle(tsWindowsXP);
      SetSelectionStyle(ssDefault);
      TColor from = 0xFFFFFF, to = clBtnFace;
      if (IsPlainLook(Value)) {
        SetFixedColor(clBtnFace);
        from = clBtnFace;
        to = clNone;
      }
      look->SetFixedGradientFrom(from);
      look->SetFixedGradientTo(to);
      SetGridFixedLineColor(0x808080);
      look->SetFixedGradientMirrorFrom(clNone);
      look->SetFixedGradientMirrorTo(clNone);
      SetNeoGradientMirrorFrom(clNone);
      SetNeoGradientMirrorTo(clNone);
      SetGridLineColor(0xC0C0C0);
      // Runs after the gradient setters because for glNeo and glXP it sets the ends again: glNeo
      // finishes with 0xC0C0C0 in place of the clBtnFace given above.
      ApplyLookSelection(*this, Value);
    }
  }
  SetScrollType(ssNormal);
  if (St().FLook != glCustom) SetBorderColor(0xB99D7F);
  // Without a window there is nothing to repaint, and the footer update is skipped too.
  if (!HandleAllocated()) return;
  Invalidate();
  if (!loading) UpdateFooter();
}
