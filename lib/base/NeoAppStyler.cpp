// The form and application stylers.
#include "lib/base/NeoAppStyler.h"

#include <algorithm>
#include <mutex>

#include "lib/base/NeoSetter.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

// ---------------------------------------------------------------------------------------------
// The hidden window

namespace NeoAppStyler {

// Spreads one style, or one set of colour tones, over the components of a form or frame, and lets
// one application styler drive many form stylers. A setter stores its value and, if it changed,
// ApplyStyle or SetColorTones walks the owner's component list, where event handlers may refuse
// single components. The application styler holds a list of form stylers and works by calling
// their setters. A style and metro tones exclude each other: tones are pushed while the style is
// tsCustom, and pushing them sets it to tsCustom. Theme messages enter through the hidden window
// here and end in each styler's ThemeChanged.
void TThemeNotifierWindow::WndProc(TMessage& Message) {
  if (Message.Msg == WM_THEMECHANGED && OnThemeChange) OnThemeChange(this);
  inherited::WndProc(Message);
}

}  // namespace NeoAppStyler

namespace {

using NeoAppStyler::TThemeNotifierWindow;

// The hidden window of a styler, made at once so that theme changes reach it from the start. A
// parent that cannot have a window yet (a frame not placed anywhere) is not taken.
TThemeNotifierWindow* MakeNotifier(TComponent* AStyler, TWinControl* AParent, std::function<void()> AThemeChanged) {
  // The styler owns the window, so neither styler's destructor deletes it. The handler is set
  // before HandleNeeded so that a message arriving as soon as the window exists already finds it.
  auto* w = new TThemeNotifierWindow(AStyler);
  w->PlaceIn(AParent);
  w->OnThemeChange = [AThemeChanged](TObject*) { AThemeChanged(); };
  w->HandleNeeded();
  return w;
}

// The nearest windowed component in the owner chain.
TWinControl* WindowedOwner(TComponent* AComponent) {
  // The search starts with the component itself: a styler owned by a frame gets that frame, and
  // one owned by a component without a window gets the next owner up that has one.
  for (TComponent* o = AComponent; o; o = o->GetOwner())
    if (auto* w = dynamic_cast<TWinControl*>(o)) return w;
  return nullptr;
}

// The background for a form under a style. Only the Office 2013, 2016 and 2019 styles have a
// colour of their own; the others, tsCustom included, fall back to the system's button face.
TColor FormColorOf(TNeoStyle AStyle) {
  switch (AStyle) {
    case tsOffice2013White:
    case tsOffice2016White:
    case tsOffice2019White: return 0xFFFFFF;
    case tsOffice2013LightGray: return 0xC0C0C0;
    case tsOffice2013Gray:
    case tsOffice2016Gray: return 0x808080;
    case tsOffice2019Gray: return 0x666666;
    case tsOffice2016Black:
    case tsOffice2019Black: return 0;
    default: return clBtnFace;
  }
}

}  // namespace

String NeoStylerVersionText() {
  // Each byte of the number is one part of the version: 0x02040001 shifted right by 16 is 0x0204,
  // and the mask leaves 4, the second part.
  auto byte = [](Integer Shift) { return IntToStr((NeoStylerVersionNr >> Shift) & 0xFF); };
  return byte(24) + u"." + byte(16) + u"." + byte(8) + u"." + byte(0);
}

// Finds the style a component should take from its form. A control climbs to its topmost parent,
// which must be a form; a component that is neither form nor control gets Default.
TNeoStyle FormStylerStyle(TComponent* Component, TNeoStyle Default) {
  TComponent* form = nullptr;
  if (dynamic_cast<TCustomForm*>(Component)) {
    form = Component;
  } else if (auto* control = dynamic_cast<TControl*>(Component)) {
    while (control->GetParent()) control = control->GetParent();
    form = dynamic_cast<TCustomForm*>(control);
  }
  if (!form) return Default;
  // Only components owned directly by the form are looked at, so a styler sitting on a frame is
  // not found. The first one that is enabled and has a style other than tsCustom wins.
  for (Integer i = 0; i < form->GetComponentCount(); ++i)
    if (auto* s = dynamic_cast<TNeoFormStyler*>(form->GetComponents(i)); s && s->GetEnabled() && s->GetStyle() != tsCustom)
      return s->GetStyle();
  return Default;
}

// ---------------------------------------------------------------------------------------------
// TNeoFormStyler

void RegisterNeoAppStylerRtti() {
  static std::once_flag once;
  // Every styler's constructor comes through here, so the publishing is guarded to happen once,
  // even with several threads.
  std::call_once(once, [] {
    Publish<TNeoFormStyler>()
        .Property(u"AppColor", &TNeoFormStyler::GetAppColor, &TNeoFormStyler::SetAppColor).Type(u"TColor").Default(0)
        .Property(u"AppStyle", &TNeoFormStyler::GetAppStyle, &TNeoFormStyler::SetAppStyle)
        .Property(u"AutoThemeAdapt", &TNeoFormStyler::GetAutoThemeAdapt, &TNeoFormStyler::SetAutoThemeAdapt).Default(false)
        .Property(u"ComboBox", &TNeoFormStyler::GetComboBox, &TNeoFormStyler::SetComboBox)
        .Property(u"Enabled", &TNeoFormStyler::GetEnabled, &TNeoFormStyler::SetEnabled).Default(true)
        .Property(u"Metro", &TNeoFormStyler::GetMetro, &TNeoFormStyler::SetMetro).Default(false)
        .Property(u"MetroColor", &TNeoFormStyler::GetMetroColor, &TNeoFormStyler::SetMetroColor)
        .Type(u"TColor").Default(clHighlight)
        .Property(u"MetroStyle", &TNeoFormStyler::GetMetroStyle, &TNeoFormStyler::SetMetroStyle).Default(msLight)
        .Property(u"MetroTextColor", &TNeoFormStyler::GetMetroTextColor, &TNeoFormStyler::SetMetroTextColor)
        .Type(u"TColor").Default(0)
        .Property(u"Style", &TNeoFormStyler::GetStyle, &TNeoFormStyler::SetStyle).Default(tsCustom)
        .Property(u"Version", &TNeoFormStyler::GetVersion, &TNeoFormStyler::SetVersion).Stored(false)
        .Property(u"OnApplyColorTones", &TNeoFormStyler::OnApplyColorTones)
        .Property(u"OnAppliedColorTones", &TNeoFormStyler::OnAppliedColorTones)
        .Property(u"OnAppliedStyle", &TNeoFormStyler::OnAppliedStyle)
        .Property(u"OnApplyStyle", &TNeoFormStyler::OnApplyStyle)
        .Property(u"OnChange", &TNeoFormStyler::OnChange);
    // Each default declared here equals the value a new TNeoAppStyler starts with. Change the
    // constructor and this table together.
    Publish<TNeoAppStyler>()
        .Property(u"AppColor", &TNeoAppStyler::GetAppColor, &TNeoAppStyler::SetAppColor).Type(u"TColor").Default(clNone)
        .Property(u"AutoThemeAdapt", &TNeoAppStyler::GetAutoThemeAdapt, &TNeoAppStyler::SetAutoThemeAdapt).Default(false)
        .Property(u"Enabled", &TNeoAppStyler::GetEnabled, &TNeoAppStyler::SetEnabled).Default(true)
        .Property(u"Metro", &TNeoAppStyler::GetMetro, &TNeoAppStyler::SetMetro).Default(false)
        .Property(u"MetroColor", &TNeoAppStyler::GetMetroColor, &TNeoAppStyler::SetMetroColor)
        .Type(u"TColor").Default(clHighlight)
        .Property(u"MetroStyle", &TNeoAppStyler::GetMetroStyle, &TNeoAppStyler::SetMetroStyle).Default(msLight)
        .Property(u"MetroTextColor", &TNeoAppStyler::GetMetroTextColor, &TNeoAppStyler::SetMetroTextColor)
        .Type(u"TColor").Default(0)
        .Property(u"Style", &TNeoAppStyler::GetStyle, &TNeoAppStyler::SetStyle).Default(tsCustom)
        .Property(u"Version", &TNeoAppStyler::GetVersion, &TNeoAppStyler::SetVersion).Stored(false)
        .Property(u"OnChange", &TNeoAppStyler::OnChange);
    RegisterClasses({TNeoFormStyler::StaticClass(), TNeoAppStyler::StaticClass()});
  });
}

TNeoFormStyler::TNeoFormStyler(TComponent* AOwner) : TComponent(AOwner) {
  RegisterNeoAppStylerRtti();
  FStyle = tsCustom;
  FTones = DefaultColorTones();
  FMetroColor = FTones.Selected.BrushColor;
  FMetroTextColor = 0;
  FMetroStyle = msLight;
  // Only a styler newly placed in the designer gets this preset colour; one being loaded is left
  // for its stored value.
  if (Designing() && !Loading()) FAppColor = 0xE29E00;
  if (!Designing()) FNotifier = MakeNotifier(this, WindowedOwner(AOwner), [this] { ThemeChanged(); });
  FEnabled = true;
}

TNeoFormStyler::~TNeoFormStyler() {
  // The application styler keeps a plain pointer to this object, which would dangle without this
  // call. At design time nothing was registered, so there is nothing to take back.
  if (!Designing() && FAppStyle) FAppStyle->UnRegisterFormStyler(this);
}

void TNeoFormStyler::ThemeChanged() {
  // A theme message that leaves the detected style as it was stops at the unchanged test in
  // SetStyle, and no component is styled again.
  if (FAutoThemeAdapt) SetStyle(DetectOfficeTheme(false));
}

void TNeoFormStyler::SetStyle(TNeoStyle Value) {
  if (!AssignChanged(FStyle, Value)) return;
  // tsCustom is stored without touching the components, which keep the look they have. During
  // loading the value is also only stored, and Loaded applies it later.
  if (Value == tsCustom || Loading()) return;
  ApplyStyle();
}

void TNeoFormStyler::SetAppColor(TColor Value) {
  if (!AssignChanged(FAppColor, Value)) return;
  // The application colour travels with a style, so under tsCustom it waits in the field until a
  // style is set.
  if (FStyle == tsCustom || Loading()) return;
  ApplyStyle();
}

void TNeoFormStyler::SetAppStyle(TNeoAppStyler* Value) {
  // This styler leaves the old application styler's list before the pointer changes; otherwise the
  // old one would go on driving it.
  if (FAppStyle && FAppStyle != Value && !Designing()) FAppStyle->UnRegisterFormStyler(this);
  FAppStyle = Value;
  // Asks to be told when the application styler is destroyed, so that Notification can clear the
  // pointer.
  if (Value) Value->FreeNotification(this);
  // Only the style is taken over here. The metro settings follow in Loaded or with the application
  // styler's next ApplyStyle.
  if (!Loading() && Value) SetStyle(Value->GetStyle());
  if (!Designing() && Value) Value->RegisterFormStyler(this);
}

void TNeoFormStyler::SetAutoThemeAdapt(bool Value) {
  FAutoThemeAdapt = Value;
  // There is no test for a change, so setting true again detects the theme anew.
  ThemeChanged();
}

void TNeoFormStyler::SetEnabled(bool Value) {
  if (!AssignChanged(FEnabled, Value)) return;
  // Style changes made while disabled were stored but not pushed, so enabling pushes the current
  // style. Disabling leaves the components as they are.
  if (Value) ApplyStyle();
}

void TNeoFormStyler::SetMetro(bool Value) {
  if (!AssignChanged(FMetro, Value)) return;
  // Switching metro off pushes nothing: components keep the tones they were given until a style or
  // new tones arrive.
  if (Value) UpdateMetroTones();
}

void TNeoFormStyler::SetMetroColor(TColor Value) {
  if (AssignChanged(FMetroColor, Value)) UpdateMetroTones();
}

void TNeoFormStyler::SetMetroStyle(TMetroStyle Value) {
  if (AssignChanged(FMetroStyle, Value)) UpdateMetroTones();
}

void TNeoFormStyler::SetMetroTextColor(TColor Value) {
  if (AssignChanged(FMetroTextColor, Value)) UpdateMetroTones();
}

void TNeoFormStyler::UpdateMetroTones() {
  if (!FEnabled) return;
  // The tones are recomputed even when a style is in force, so that they are ready in FTones; they
  // reach the components only with metro on and the style at tsCustom.
  FTones = MetroColorTones(FMetroStyle == msLight, FMetroColor);
  if (FStyle == tsCustom && FMetro) SetColorTones(FTones);
}

// Raised after a style has been pushed; a push of tones through SetColorTones does not come here.
void TNeoFormStyler::Changed() {
  if (OnChange) OnChange(this);
}

void TNeoFormStyler::ApplyStyle() {
  if (!FEnabled) return;
  // The styler acts on its direct owner. With an owner that is neither form nor frame no component
  // is styled, yet Changed still runs.
  if (auto* form = dynamic_cast<TCustomForm*>(GetOwner())) ApplyStyleToForm(form, FStyle);
  else if (auto* frame = dynamic_cast<TFrame*>(GetOwner())) ApplyStyleToFrame(frame, FStyle);
  Changed();
}

void TNeoFormStyler::SetColorTones(TColorTones ATones) {
  // The fields are written directly. SetMetro would go through UpdateMetroTones and could first
  // push tones computed from FMetroColor instead of the ones passed in.
  FMetro = true;
  FStyle = tsCustom;
  if (auto* form = dynamic_cast<TForm*>(GetOwner())) ApplyColorTonesToForm(form, ATones);
  else if (auto* frame = dynamic_cast<TFrame*>(GetOwner())) ApplyColorTonesToFrame(frame, ATones);
}

void TNeoFormStyler::StyleComponent(TComponent* AComponent, TNeoStyle AStyle) {
  // Wraps either way of setting a style in the two events. The permission starts as true, so
  // without a handler the style is applied; a refusal also skips OnAppliedStyle.
  auto apply = [&](auto&& ASet) {
    bool allow = true;
    if (OnApplyStyle) OnApplyStyle(this, AComponent, allow);
    if (!allow) return;
    ASet();
    if (OnAppliedStyle) OnAppliedStyle(this, AComponent);
  };
  // The extended interface is tried first, because a component offering both would otherwise miss
  // the application colour. A component with neither is passed over without any event.
  if (auto* ex = dynamic_cast<INeoStyleEx*>(AComponent))
    apply([&] { ex->SetComponentStyleAndAppColor(AStyle, FAppColor); });
  else if (auto* plain = dynamic_cast<INeoStyle*>(AComponent))
    apply([&] { plain->SetComponentStyle(AStyle); });
}

void TNeoFormStyler::TonesComponent(TComponent* AComponent, const TColorTones& ATones) {
  auto* tones = dynamic_cast<INeoTones*>(AComponent);
  // This test comes before the event, so handlers hear only of components that can take tones.
  if (!tones) return;
  bool allow = true;
  if (OnApplyColorTones) OnApplyColorTones(this, AComponent, allow);
  if (!allow) return;
  tones->SetColorTones(ATones);
  if (OnAppliedColorTones) OnAppliedColorTones(this, AComponent);
}

void TNeoFormStyler::ApplyStyleToForm(TCustomForm* Form, TNeoStyle AStyle) {
  // The background is set before the form itself is styled, so a form that takes styles has the
  // last word on its colour.
  Form->SetColor(FormColorOf(AStyle));
  StyleComponent(Form, AStyle);
  // The walk follows ownership, not parentage: a control on the form with another owner is not
  // reached.
  for (Integer i = 0; i < Form->GetComponentCount(); ++i) {
    TComponent* c = Form->GetComponents(i);
    // A frame's contents are visited whether or not a handler refuses the frame itself, so to keep
    // a whole frame unstyled its components must be refused too.
    if (auto* frame = dynamic_cast<TFrame*>(c)) ApplyStyleToFrame(frame, AStyle);
    StyleComponent(c, AStyle);
  }
}

void TNeoFormStyler::ApplyStyleToFrame(TFrame* Frame, TNeoStyle AStyle) {
  for (Integer i = 0; i < Frame->GetComponentCount(); ++i) {
    TComponent* c = Frame->GetComponents(i);
    StyleComponent(c, AStyle);
    // Recursion reaches frames nested to any depth. Here the inner frame is styled before its
    // contents, the reverse of the order used for frames directly on a form.
    if (auto* frame = dynamic_cast<TFrame*>(c)) ApplyStyleToFrame(frame, AStyle);
  }
}

// The same walk as for styles, but the form's background is not set here; a form changes only if
// it takes tones itself.
void TNeoFormStyler::ApplyColorTonesToForm(TCustomForm* Form, const TColorTones& ATones) {
  TonesComponent(Form, ATones);
  for (Integer i = 0; i < Form->GetComponentCount(); ++i) {
    TComponent* c = Form->GetComponents(i);
    if (auto* frame = dynamic_cast<TFrame*>(c)) ApplyColorTonesToFrame(frame, ATones);
    TonesComponent(c, ATones);
  }
}

void TNeoFormStyler::ApplyColorTonesToFrame(TFrame* Frame, const TColorTones& ATones) {
  for (Integer i = 0; i < Frame->GetComponentCount(); ++i) {
    TComponent* c = Frame->GetComponents(i);
    TonesComponent(c, ATones);
    if (auto* frame = dynamic_cast<TFrame*>(c)) ApplyColorTonesToFrame(frame, ATones);
  }
}

void TNeoFormStyler::SetComboBox(TCustomComboBox* Value) {
  FComboBox = Value;
  if (!Value) return;
  Value->FreeNotification(this);
  // GetStyles hands over ownership of its list, so it is freed here once its entries have been
  // assigned to the combo box.
  std::unique_ptr<TStringList> styles(GetStyles());
  Value->GetItems()->Assign(styles.get());
  Value->OnSelect = [this](TObject* Sender) { HandleStyleSelect(Sender); };
  Value->SetStyle(csDropDownList);
  TStrings* items = Value->GetItems();
  for (Integer i = 0; i < items->GetCount(); ++i)
    if (reinterpret_cast<std::uintptr_t>(items->GetObjects(i)) == FStyle) {
      Value->SetItemIndex(i);
      break;
    }
}

void TNeoFormStyler::HandleStyleSelect(TObject* Sender) {
  (void)Sender;
  if (!FComboBox) return;
  Integer index = FComboBox->GetItemIndex();
  // An index of -1 means nothing is selected, and there is no item to read a style from.
  if (index >= 0)
    SetStyle(static_cast<TNeoStyle>(reinterpret_cast<std::uintptr_t>(FComboBox->GetItems()->GetObjects(index))));
}

TStringList* TNeoFormStyler::GetStyles() {
  struct TEntry { const Char* Name; TNeoStyle Style; };
  // Some captions differ from the constants: "Office 2007 Blue" stands for tsOffice2007Luna and
  // "Office 2007 Black" for tsOffice2007Obsidian. The combo box shows them in this order.
  static const TEntry entries[] = {
      {u"Office 2003 Blue", tsOffice2003Blue},      {u"Office 2003 Silver", tsOffice2003Silver},
      {u"Office 2003 Olive", tsOffice2003Olive},    {u"Office 2003 Classic", tsOffice2003Classic},
      {u"Office 2007 Blue", tsOffice2007Luna},      {u"Office 2007 Silver", tsOffice2007Silver},
      {u"Office 2007 Black", tsOffice2007Obsidian}, {u"Windows XP", tsWindowsXP},
      {u"Windows Vista", tsWindowsVista},           {u"Windows 7", tsWindows7},
      {u"Windows 8", tsWindows8},                   {u"Windows 10", tsWindows10},
      {u"Terminal", tsTerminal},                    {u"Office 2010 Blue", tsOffice2010Blue},
      {u"Office 2010 Silver", tsOffice2010Silver},  {u"Office 2010 Black", tsOffice2010Black},
      {u"Office 2013 White", tsOffice2013White},    {u"Office 2013 Light gray", tsOffice2013LightGray},
      {u"Office 2013 Gray", tsOffice2013Gray},      {u"Office 2016 White", tsOffice2016White},
      {u"Office 2016 Gray", tsOffice2016Gray},      {u"Office 2016 Black", tsOffice2016Black},
      {u"Office 2019 White", tsOffice2019White},    {u"Office 2019 Gray", tsOffice2019Gray},
      {u"Office 2019 Black", tsOffice2019Black},    {u"Custom", tsCustom},
  };
  auto* list = new TStringList();
  for (const TEntry& e : entries)
    list->AddObject(e.Name, reinterpret_cast<TObject*>(static_cast<std::uintptr_t>(e.Style)));
  return list;
}

void TNeoFormStyler::Loaded() {
  inherited::Loaded();
  if (!Designing()) {
    if (FAppStyle) {
      // The style comes first, because the metro setters below push tones only if the style is
      // tsCustom by then.
      SetStyle(FAppStyle->GetStyle());
      FTones = FAppStyle->GetTones();
      SetMetro(FAppStyle->GetMetro());
      SetMetroStyle(FAppStyle->GetMetroStyle());
      SetMetroTextColor(FAppStyle->GetMetroTextColor());
      SetMetroColor(FAppStyle->GetMetroColor());
    } else {
      TNeoStyle stored = FStyle;
      // The stored style was only recorded during loading, and setting the same value again would
      // stop at the unchanged test. Passing through tsCustom, which pushes nothing, makes the
      // second call a real change that reaches ApplyStyle. If tsCustom itself was stored, neither
      // call does anything.
      SetStyle(tsCustom);
      SetStyle(stored);
    }
  }
  // Metro wins over a stored style, since SetColorTones resets the style to tsCustom. The detected
  // theme comes last and, with AutoThemeAdapt on, overrides both.
  if (FMetro) SetColorTones(FTones);
  ThemeChanged();
}

void TNeoFormStyler::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // Neither object is owned, so the pointers are simply dropped. Going through SetAppStyle would
  // call back into an object that is being destroyed.
  if (AComponent == FAppStyle) FAppStyle = nullptr;
  if (AComponent == FComboBox) FComboBox = nullptr;
}

void TNeoFormStyler::Assign(TPersistent* Source) {
  if (auto* other = dynamic_cast<TNeoFormStyler*>(Source)) {
    // In this order the source's style overrides whatever theme the first call detected.
    SetAutoThemeAdapt(other->GetAutoThemeAdapt());
    SetStyle(other->GetStyle());
    return;
  }
  inherited::Assign(Source);
}

// ---------------------------------------------------------------------------------------------
// TNeoAppStyler

TNeoAppStyler::TNeoAppStyler(TComponent* AOwner) : TComponent(AOwner) {
  RegisterNeoAppStylerRtti();
  FStyle = tsCustom;
  FTones = DefaultColorTones();
  FMetroColor = clHighlight;
  FMetroTextColor = 0;
  FMetroStyle = msLight;
  FAppColor = clNone;
  // The main form may not exist yet (the styler is often created with it): the hidden window
  // lives in the main form's window when there is one, else on its own, so it always exists.
  if (!GetComponentState().Contains(csDesigning)) {
    // A main form whose window does not exist yet counts as none.
    TCustomForm* main = Application ? Application->GetMainForm() : nullptr;
    FNotifier = MakeNotifier(this, main && main->HandleAllocated() ? main : nullptr, [this] { ThemeChanged(); });
  }
  FEnabled = true;
}

TNeoAppStyler::~TNeoAppStyler() {
  std::vector<TNeoFormStyler*> forms;
  // SetAppStyle(nullptr) calls back into UnRegisterFormStyler, which erases from FForms. Emptying
  // the member first keeps this loop's list intact and lets those calls find nothing.
  forms.swap(FForms);
  for (TNeoFormStyler* f : forms) f->SetAppStyle(nullptr);
}

void TNeoAppStyler::RegisterFormStyler(TNeoFormStyler* Item) {
  // A second registration is ignored; a duplicate would be driven twice and would leave a stale
  // pointer after a single removal.
  if (std::find(FForms.begin(), FForms.end(), Item) == FForms.end()) FForms.push_back(Item);
}

void TNeoAppStyler::UnRegisterFormStyler(TNeoFormStyler* Item) {
  auto it = std::find(FForms.begin(), FForms.end(), Item);
  if (it != FForms.end()) FForms.erase(it);
}

void TNeoAppStyler::SetStyle(TNeoStyle Value) {
  if (!AssignChanged(FStyle, Value)) return;
  // While loading or designing the value is only stored; linked form stylers read it in their own
  // Loaded or SetAppStyle.
  if (!Quiet()) ApplyStyle();
}

void TNeoAppStyler::ApplyStyle() {
  if (!FEnabled) return;
  // The loop runs over a copy, because the setters raise events whose handlers may register or
  // unregister form stylers.
  for (TNeoFormStyler* f : std::vector<TNeoFormStyler*>(FForms)) {
    f->SetMetro(FMetro);
    f->SetMetroStyle(FMetroStyle);
    f->SetMetroColor(FMetroColor);
    f->SetMetroTextColor(FMetroTextColor);
    // The colour goes ahead of the style so that the style is pushed with the new colour. The
    // repeat after SetStyle does nothing if the colour is still the same.
    f->SetAppColor(FAppColor);
    f->SetStyle(FStyle);
    f->SetAppColor(FAppColor);
  }
  Changed();
}

void TNeoAppStyler::SetAppColor(TColor Value) {
  FAppColor = Value;
  if (!Quiet())
    for (TNeoFormStyler* f : std::vector<TNeoFormStyler*>(FForms)) {
      // The style goes first here: a form styler still at tsCustom would only store the colour and
      // push nothing.
      f->SetStyle(FStyle);
      f->SetAppColor(Value);
    }
  Changed();
}

void TNeoAppStyler::SetColorTones(TColorTones ATones) {
  FTones = ATones;
  FMetro = true;
  FStyle = tsCustom;
  FMetroColor = ATones.Selected.BrushColor;
  // Only pure white or pure black backgrounds decide between light and dark; with any other, such
  // as 0x333333, FMetroStyle keeps its value.
  if (ATones.Background.BrushColor == 0xFFFFFF) FMetroStyle = msLight;
  else if (ATones.Background.BrushColor == 0) FMetroStyle = msDark;
  // The tones carry no text colour of the flat look: the selected text colour stands for it.
  FMetroTextColor = ATones.Selected.TextColor;
  if (!Quiet())
    for (TNeoFormStyler* f : std::vector<TNeoFormStyler*>(FForms)) f->SetColorTones(ATones);
  Changed();
}

void TNeoAppStyler::UpdateMetroTones() {
  TColorTones tones = MetroColorTones(FMetroStyle == msLight, FMetroColor);
  // With a style in force or metro off, the changed setting just stays in its field and OnChange
  // is not raised.
  if (FStyle != tsCustom || !FMetro) return;
  if (!Quiet())
    for (TNeoFormStyler* f : std::vector<TNeoFormStyler*>(FForms)) f->SetColorTones(tones);
  Changed();
}

void TNeoAppStyler::SetEnabled(bool Value) {
  if (!AssignChanged(FEnabled, Value)) return;
  // As long as the styler is disabled, ApplyStyle returns at once, so the style stored meanwhile
  // reaches the form stylers here.
  if (Value) ApplyStyle();
}

void TNeoAppStyler::SetMetro(bool Value) {
  if (!AssignChanged(FMetro, Value)) return;
  if (Value) UpdateMetroTones();
}

void TNeoAppStyler::SetMetroColor(TColor Value) {
  if (AssignChanged(FMetroColor, Value)) UpdateMetroTones();
}

void TNeoAppStyler::SetMetroStyle(TMetroStyle Value) {
  if (AssignChanged(FMetroStyle, Value)) UpdateMetroTones();
}

void TNeoAppStyler::SetMetroTextColor(TColor Value) {
  if (AssignChanged(FMetroTextColor, Value)) UpdateMetroTones();
}

void TNeoAppStyler::SetAutoThemeAdapt(bool Value) {
  FAutoThemeAdapt = Value;
  ThemeChanged();
}

void TNeoAppStyler::ThemeChanged() {
  // One detection here restyles every registered form styler through ApplyStyle, provided the
  // style differs from the current one.
  if (FAutoThemeAdapt) SetStyle(DetectOfficeTheme(false));
}

void TNeoAppStyler::Changed() {
  if (OnChange) OnChange(this);
}

void TNeoAppStyler::Loaded() {
  inherited::Loaded();
  // A stored style is not pushed from here, since form stylers fetch it in their own Loaded; only
  // a detected theme is sent out.
  if (FAutoThemeAdapt) ThemeChanged();
}

void TNeoAppStyler::Assign(TPersistent* Source) {
  if (auto* other = dynamic_cast<TNeoAppStyler*>(Source)) {
    SetStyle(other->GetStyle());
    // The order is the reverse of the form styler's Assign: if the source follows the theme, the
    // detected style replaces the copied one.
    SetAutoThemeAdapt(other->GetAutoThemeAdapt());
    return;
  }
  inherited::Assign(Source);
}
