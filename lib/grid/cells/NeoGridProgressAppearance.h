#pragma once
// The look of the grid's XP-style progress cells (grid property ProgressAppearance): level colours
// and thresholds, fonts, border and style. A changed setting fires OnChange, which the grid turns
// into a repaint.
#include "lib/grid/core/NeoGridOptions.h"

enum TProgressStyle { psXP, psClassic };

class TGridProgressAppearance : public TPersistent {
  ZELK_CLASS(TGridProgressAppearance, TPersistent)
public:
  TGridProgressAppearance();
  // From another progress appearance: every setting, Style too, then one OnChange.
  void Assign(TPersistent* Source) override;
  // Fires OnChange.
  virtual void Changed();

  NEO_CHANGE_PROPERTY(TColor, UnCompleteFontColor, clWindowText, Changed)
  NEO_CHANGE_PROPERTY(TColor, CompleteColor, clRed, Changed)
  // clNone: the grid's brush colour.
  NEO_CHANGE_PROPERTY(TColor, UnCompleteColor, clNone, Changed)
  NEO_CHANGE_PROPERTY(TColor, CompleteFontColor, clBlue, Changed)
  TNotifyEvent OnChange;
  NEO_CHANGE_PROPERTY(bool, Stacked, false, Changed)
  NEO_CHANGE_PROPERTY(bool, ShowPercentage, true, Changed)
  NEO_CHANGE_PROPERTY(bool, ShowBorder, false, Changed)
  NEO_CHANGE_PROPERTY(bool, CompletionSmooth, true, Changed)
  NEO_CHANGE_PROPERTY(bool, ShowGradient, true, Changed)
  NEO_CHANGE_PROPERTY(Integer, Level2Perc, 90, Changed)
  NEO_CHANGE_PROPERTY(Integer, Level1Perc, 70, Changed)
  NEO_CHANGE_PROPERTY(Integer, Steps, 11, Changed)
  NEO_CHANGE_PROPERTY(TColor, Level3Color, clRed, Changed)
  NEO_CHANGE_PROPERTY(TColor, Level1Color, clYellow, Changed)
  NEO_CHANGE_PROPERTY(TColor, Level0Color, clLime, Changed)
  NEO_CHANGE_PROPERTY(TColor, Level3ColorTo, 0xCACAFF, Changed)
  NEO_CHANGE_PROPERTY(TColor, Level2ColorTo, 0xA8D3FF, Changed)
  NEO_CHANGE_PROPERTY(TColor, Level0ColorTo, 0xE1FFE1, Changed)
  NEO_CHANGE_PROPERTY(TColor, Level1ColorTo, 0xCAFFFF, Changed)
  NEO_CHANGE_PROPERTY(TColor, BorderColor, clBlack, Changed)
  NEO_CHANGE_PROPERTY(TColor, Level2Color, 0x53A9FF, Changed)
  NEO_CHANGE_PROPERTY(TProgressStyle, Style, psXP, Changed)
};

// Publishes the appearance's properties (once; the constructor runs it).
void RegisterGridProgressAppearanceRtti();
