/*
 * Turns button, track bar and grid enumeration values into element, part and state numbers, and
 * paints such elements through whichever style object is active. A control asks StyleServices for
 * the style, gets details from GetElementDetails and hands them to DrawElement; a false result
 * leaves the painting to the control. The platform style calls through function pointers held in
 * one shared library object, with frame controls as the fallback for buttons. The active style
 * sits in a single owning pointer that SetActiveStyleName replaces, so a pointer from
 * StyleServices is good until the next successful change.
 */
#include "platform/ui/Themes.h"

#include <memory>

#include "platform/rtl/Modules.h"
#include "platform/win/UxTheme.h"

// Values outside both ranges, such as tbButtonRoot, keep Part 0, which the DrawElement methods
// refuse. The subtraction relies on the enumeration listing states in the library's order:
// tbCheckBoxCheckedHot is 5 past tbCheckBoxUncheckedNormal, giving state 6, CBS_CHECKEDHOT.
TThemedElementDetails TCustomStyleServices::GetElementDetails(TThemedButton Detail) const {
  TThemedElementDetails d;
  if (Detail >= tbPushButtonNormal && Detail <= tbPushButtonDefaulted) {
    d.Part = BP_PUSHBUTTON;
    d.State = PBS_NORMAL + (Detail - tbPushButtonNormal);
  } else if (Detail >= tbCheckBoxUncheckedNormal && Detail <= tbCheckBoxMixedDisabled) {
    d.Part = BP_CHECKBOX;
    d.State = CBS_UNCHECKEDNORMAL + (Detail - tbCheckBoxUncheckedNormal);
  }
  return d;
}

TThemedElementDetails TCustomStyleServices::GetElementDetails(TThemedGrid Detail) const {
  // One is added so that Part 0 keeps meaning no part; the Carbon style subtracts it again to get
  // back the TThemedGrid value.
  return TThemedElementDetails{teGrid, Detail + 1, 1};
}

TThemedElementDetails TCustomStyleServices::GetElementDetails(TThemedTrackBar Detail) const {
  TThemedElementDetails d;
  d.Element = teTrackBar;
  if (Detail == ttbTrack || Detail == ttbTrackVert) {
    d.Part = Detail == ttbTrack ? TKP_TRACK : TKP_TRACKVERT;
    d.State = TRS_NORMAL;
  } else if (Detail >= ttbThumbNormal && Detail <= ttbThumbRightDisabled) {
    // Each thumb part owns five consecutive values, so the quotient picks the part and the
    // remainder the state. ttbThumbLeftPressed gives i = 22: part TKP_THUMB + 4, the left-pointing
    // thumb, and state TUS_NORMAL + 2, pressed.
    Integer i = Detail - ttbThumbNormal;
    d.Part = TKP_THUMB + i / 5;
    d.State = TUS_NORMAL + i % 5;
  } else if (Detail == ttbThumbTics || Detail == ttbThumbTicsVert) {
    d.Part = Detail == ttbThumbTics ? TKP_TICS : TKP_TICSVERT;
    d.State = TSS_NORMAL;
  }
  return d;
}

namespace {

// The visual-styles functions the platform style draws with, resolved by name once.
class TThemeLibrary {
public:
  // When the library does not load, the four pointers stay null and Active reports false, so
  // callers need no separate check.
  TThemeLibrary() : FModule(LoadLibraryW(u"UXTHEME.DLL")) {
    if (!FModule) return;
    IsThemeActive = reinterpret_cast<TIsThemeActiveProc>(GetProcAddress(FModule, "IsThemeActive"));
    OpenThemeData = reinterpret_cast<TOpenThemeDataProc>(GetProcAddress(FModule, "OpenThemeData"));
    CloseThemeData = reinterpret_cast<TCloseThemeDataProc>(GetProcAddress(FModule, "CloseThemeData"));
    DrawThemeBackground = reinterpret_cast<TDrawThemeBackgroundProc>(GetProcAddress(FModule, "DrawThemeBackground"));
  }
  ~TThemeLibrary() {
    if (FModule) FreeLibrary(FModule);
  }
  // A copy would free the same module a second time in its destructor.
  TThemeLibrary(const TThemeLibrary&) = delete;
  TThemeLibrary& operator=(const TThemeLibrary&) = delete;

  // The pointers are tested before IsThemeActive is called through one of them. The question is
  // put anew on each call, so turning themes on or off takes effect without a restart.
  bool Active() const { return IsThemeActive && OpenThemeData && CloseThemeData && DrawThemeBackground && IsThemeActive(); }

  TIsThemeActiveProc IsThemeActive = nullptr;
  TOpenThemeDataProc OpenThemeData = nullptr;
  TCloseThemeDataProc CloseThemeData = nullptr;
  TDrawThemeBackgroundProc DrawThemeBackground = nullptr;

private:
  HMODULE FModule;
};

TThemeLibrary& ThemeLibrary() {
  // Built on first use and kept until the program ends, so the pointers stay valid between draws.
  static TThemeLibrary library;
  return library;
}

// The frame-control flags of a button element (the classic look).
UINT FrameControlState(const TThemedElementDetails& D) {
  if (D.Part == BP_PUSHBUTTON) {
    UINT s = DFCS_BUTTONPUSH;
    if (D.State == PBS_PRESSED) s |= DFCS_PUSHED;
    if (D.State == PBS_DISABLED) s |= DFCS_INACTIVE;
    if (D.State == PBS_HOT) s |= DFCS_HOT;
    return s;
  }
  // Check box states come in fours: unchecked 1 to 4, checked 5 to 8, mixed 9 to 12, each as
  // normal, hot, pressed, disabled. State 7 gives group 1 and inGroup 2, a checked box held down.
  Integer group = (D.State - 1) / 4, inGroup = (D.State - 1) % 4;
  UINT s = DFCS_BUTTONCHECK;
  if (group == 1) s |= DFCS_CHECKED;
  if (group == 2) s |= DFCS_CHECKED | DFCS_INACTIVE;
  if (inGroup == 2) s |= DFCS_PUSHED;
  if (inGroup == 3) s |= DFCS_INACTIVE;
  return s;
}

class TWindowsStyle : public TCustomStyleServices {
public:
  TWindowsStyle() : TCustomStyleServices(u"Windows") {}
  bool GetEnabled() const override { return ThemeLibrary().Active(); }
  bool DrawElement(HDC DC, const TThemedElementDetails& Details, const TRect& R, const TRect* ClipRect) override {
    if (Details.Part == 0) return false;
    TThemeLibrary& lib = ThemeLibrary();
    if (lib.Active()) {
      // The theme handle is opened for this one draw and closed before returning. If it cannot be
      // opened, control falls through to the classic drawing below.
      if (HTHEME theme = lib.OpenThemeData(nullptr, Details.Element == teTrackBar ? u"trackbar" : u"button")) {
        RECT r = R;
        lib.DrawThemeBackground(theme, DC, Details.Part, Details.State, &r, ClipRect);
        lib.CloseThemeData(theme);
        return true;
      }
    }
    if (Details.Element != teButton) return false;   // the control draws its classic look itself
    RECT r = R;
    return DrawFrameControl(DC, &r, DFC_BUTTON, FrameControlState(Details)) != FALSE;
  }
  bool GetElementColor(const TThemedElementDetails&, TElementColor, TColor&) override { return false; }
};

// The dark custom style: faces and boxes in greys, light text and marks.
class TCarbonStyle : public TCustomStyleServices {
public:
  TCarbonStyle() : TCustomStyleServices(u"Carbon") {}
  bool GetEnabled() const override { return true; }
  bool DrawElement(HDC DC, const TThemedElementDetails& Details, const TRect& R, const TRect* ClipRect) override {
    const bool grid =
        Details.Element == teGrid && Details.Part >= tgCellNormal + 1 && Details.Part <= tgFixedCellNormal + 1;
    // Unsupported elements are turned down before the DC is touched. Track bar parts end here, so
    // that control paints its classic look under this style although GetEnabled is true.
    if (!grid && (Details.Element != teButton || (Details.Part != BP_PUSHBUTTON && Details.Part != BP_CHECKBOX)))
      return false;
    TCanvas canvas;
    canvas.SetHandle(DC);
    // The DC is saved before the clip is narrowed, so that RestoreDC gives the caller back its own
    // clip region.
    int saved = SaveDC(DC);
    if (ClipRect) IntersectClipRect(DC, ClipRect->left, ClipRect->top, ClipRect->right, ClipRect->bottom);
    if (grid) DrawGridCell(canvas, Details.Part - 1, R);
    else if (Details.Part == BP_PUSHBUTTON) DrawPushButton(canvas, Details.State, R);
    else DrawCheckBox(canvas, Details.State, R);
    canvas.SetHandle(nullptr);
    RestoreDC(DC, saved);
    return true;
  }
  bool GetElementColor(const TThemedElementDetails& Details, TElementColor ElementColor, TColor& Color) override {
    if (Details.Element == teGrid) return GridColor(Details.Part - 1, ElementColor, Color);
    if (Details.Part == 0 || Details.Element != teButton) return false;
    // In a check box the fourth state of each group is the disabled one: 4, 8 and 12.
    bool disabled = Details.Part == BP_PUSHBUTTON ? Details.State == PBS_DISABLED : (Details.State - 1) % 4 == 3;
    switch (ElementColor) {
      case ecTextColor: Color = disabled ? 0x808080 : 0xF0F0F0; break;
      case ecBorderColor: Color = disabled ? 0x505050 : 0x9A9A9A; break;
      case ecFillColor: Color = 0x3C3C3C; break;
    }
    return true;
  }

private:
  // Fill, border and text of the normal, selected and fixed cells, by TThemedGrid value.
  static bool GridColor(Integer Cell, TElementColor ElementColor, TColor& Color) {
    // Rows follow TThemedGrid and columns follow TElementColor, that is border, fill, text;
    // reordering either enumeration breaks the lookup. The fill of a selected cell is
    // colors[1][1], 0x7A5A3C.
    static constexpr TColor colors[][3] = {
        {0x9A9A9A, 0x2B2B2B, 0xE0E0E0}, {0x9A9A9A, 0x7A5A3C, 0xFFFFFF}, {0x707070, 0x3C3C3C, 0xF0F0F0}};
    // Keeps the index inside the table; a grid element with Part 0 arrives as -1 and leaves Color
    // untouched.
    if (Cell < tgCellNormal || Cell > tgFixedCellNormal) return false;
    Color = colors[Cell][ElementColor];
    return true;
  }
  // Sets both pen and brush in full, so nothing left from earlier drawing shows through. They stay
  // set afterwards, and DrawCheckBox changes just what its mark needs.
  static void Face(TCanvas& C, const TRect& R, TColor Fill, TColor Border) {
    C.GetBrush()->SetStyle(bsSolid);
    C.GetBrush()->SetColor(Fill);
    C.GetPen()->SetStyle(psSolid);
    C.GetPen()->SetWidth(1);
    C.GetPen()->SetColor(Border);
    C.Rectangle(R);
  }
  // A grid cell: its fill framed in its border colour.
  static void DrawGridCell(TCanvas& C, Integer Cell, const TRect& R) {
    TColor fill = clNone, border = clNone;
    GridColor(Cell, ecFillColor, fill);
    GridColor(Cell, ecBorderColor, border);
    Face(C, R, fill, border);
  }
  static void DrawPushButton(TCanvas& C, Integer State, const TRect& R) {
    static const TColor fills[] = {0x3C3C3C, 0x505050, 0x282828, 0x333333, 0x3C3C3C};
    // A state outside the push button range is drawn with the normal fill, which also keeps the
    // index within the five entries.
    Integer i = (State >= PBS_NORMAL && State <= PBS_DEFAULTED) ? State - 1 : 0;
    Face(C, R, fills[i], State == PBS_DISABLED ? 0x444444 : 0x5A5A5A);
  }
  static void DrawCheckBox(TCanvas& C, Integer State, const TRect& R) {
    static const TColor fills[] = {0x2D2D2D, 0x404040, 0x1E1E1E, 0x333333};
    // State has to be one of the 1 to 12 that GetElementDetails yields for check boxes, because
    // inGroup indexes fills directly.
    Integer group = (State - 1) / 4, inGroup = (State - 1) % 4;
    bool disabled = inGroup == 3;
    Face(C, R, fills[inGroup], disabled ? 0x555555 : 0x9A9A9A);
    TColor mark = disabled ? 0x777777 : 0xF0F0F0;
    Integer w = R.right - R.left, h = R.bottom - R.top;
    if (group == 1) {
      C.GetPen()->SetColor(mark);
      C.GetPen()->SetWidth(2);
      // The tick scales with the box: at 12 by 12 it runs from (3, 6) down to (5, 9) and up to (9,
      // 3), relative to the corner.
      C.Polyline({TPoint{R.left + w / 4, R.top + h / 2}, TPoint{R.left + w * 5 / 12, R.top + h * 3 / 4},
                  TPoint{R.left + w * 3 / 4, R.top + h / 4}});
    } else if (group == 2) {
      C.GetBrush()->SetColor(mark);
      C.FillRect(TRect{R.left + w / 4, R.top + h / 4, R.right - w / 4, R.bottom - h / 4});
    }
  }
};

std::unique_ptr<TCustomStyleServices>& ActiveStyle() {
  // Created on the first call, so the platform style is in place before a program picks one.
  static std::unique_ptr<TCustomStyleServices> style = std::make_unique<TWindowsStyle>();
  return style;
}

}  // namespace

TCustomStyleServices* StyleServices() { return ActiveStyle().get(); }

// Names are compared exactly. A match destroys the previous style object, even when the same name
// is chosen again, and no control is repainted from here.
bool SetActiveStyleName(const String& Name) {
  if (Name == u"Windows") ActiveStyle() = std::make_unique<TWindowsStyle>();
  else if (Name == u"Carbon") ActiveStyle() = std::make_unique<TCarbonStyle>();
  else return false;
  return true;
}
