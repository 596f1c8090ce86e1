#pragma once
// The small colour settings of cells: ShowModified (the mark of modified rows) and AutoColor (the
// text and background colours of numeric cells by sign). Each reports changes through OnChange;
// Assign copies without firing it.
#include <memory>

#include "lib/grid/core/NeoGridOptions.h"

class TShowModified : public TPersistent {
  ZELK_CLASS(TShowModified, TPersistent)
public:
  TShowModified();
  // From another TShowModified: Color and Enabled.
  void Assign(TPersistent* Source) override;

  NEO_PLAIN_PROPERTY(bool, Enabled, false)
  // Fires OnChange on every assignment, also of the current colour.
  NEO_NOTIFY_PROPERTY(TColor, Color, clYellow, Changed)
  TNotifyEvent OnChange;

private:
  void Changed();
};

class TColorSetting : public TPersistent {
  ZELK_CLASS(TColorSetting, TPersistent)
public:
  TColorSetting();
  // From another TColorSetting: both colours.
  void Assign(TPersistent* Source) override;

  // A changed colour fires OnChange.
  NEO_CHANGE_PROPERTY(TColor, TextColor, clNone, Changed)
  NEO_CHANGE_PROPERTY(TColor, BkgColor, clNone, Changed)
  TNotifyEvent OnChange;

protected:
  virtual void Changed();
};

class TAutoColor : public TPersistent {
  ZELK_CLASS(TAutoColor, TPersistent)
public:
  // A change of either setting fires this object's OnChange.
  TAutoColor();
  ~TAutoColor() override;
  // From another TAutoColor: both settings.
  void Assign(TPersistent* Source) override;

  TColorSetting* GetNegativeNumber() const { return FNegativeNumber.get(); }
  void SetNegativeNumber(TColorSetting* Value) { FNegativeNumber->Assign(Value); }
  TColorSetting* GetPositiveNumber() const { return FPositiveNumber.get(); }
  void SetPositiveNumber(TColorSetting* Value) { FPositiveNumber->Assign(Value); }
  // Some of the four colours is not clNone.
  bool IsActive() const;
  TNotifyEvent OnChange;

protected:
  virtual void Changed();

private:
  std::unique_ptr<TColorSetting> FNegativeNumber;
  std::unique_ptr<TColorSetting> FPositiveNumber;
};

// Publishes the settings' properties (once; the constructors run it).
void RegisterCellColorSettingsRtti();
