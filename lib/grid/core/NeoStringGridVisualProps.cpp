// TNeoStringGrid: the visual properties as a text file of Key=Value lines.
//
// One table lists the 74 lines in file order with the kind of each value and how it is read from
// and written to the grid; saving walks it, loading reads the whole file, converts every value and
// only then applies them, so that a file with a bad value changes nothing.
#include <functional>
#include <optional>
#include <vector>

#include "lib/grid/core/NeoBalloonSettings.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoSortSettings.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/StringLists.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TextFile.h"

namespace {

// The colour identifiers of the file, in lookup order. The class library knows two more names
// (clLtGray, clDkGray) that the file format does not.
struct TColorIdent {
  // Unsigned, because the system colours from 0xFF000000 up do not fit a signed 32-bit integer.
  // Both lookups cast the value to TColor before they compare or return it.
  Cardinal Value;
  const Char* Name;
};
// Plain colours are 0x00BBGGRR, so clRed is 0x000000FF and clBlue 0x00FF0000. Those with 0xFF in
// the top byte are system colours with the Windows index in the low byte: clWindow is index 5. No
// value and no name occurs twice, so a saved identifier reads back as the same colour.
constexpr TColorIdent ColorIdents[] = {
    {0x00000000, u"clBlack"}, {0x00000080, u"clMaroon"}, {0x00008000, u"clGreen"}, {0x00008080, u"clOlive"},
    {0x00800000, u"clNavy"}, {0x00800080, u"clPurple"}, {0x00808000, u"clTeal"}, {0x00808080, u"clGray"},
    {0x00C0C0C0, u"clSilver"}, {0x000000FF, u"clRed"}, {0x0000FF00, u"clLime"}, {0x0000FFFF, u"clYellow"},
    {0x00FF0000, u"clBlue"}, {0x00FF00FF, u"clFuchsia"}, {0x00FFFF00, u"clAqua"}, {0x00FFFFFF, u"clWhite"},
    {0x00C0DCC0, u"clMoneyGreen"}, {0x00F0CAA6, u"clSkyBlue"}, {0x00F0FBFF, u"clCream"}, {0x00A4A0A0, u"clMedGray"},
    {0xFF00000A, u"clActiveBorder"}, {0xFF000002, u"clActiveCaption"}, {0xFF00000C, u"clAppWorkSpace"},
    {0xFF000001, u"clBackground"}, {0xFF00000F, u"clBtnFace"}, {0xFF000014, u"clBtnHighlight"},
    {0xFF000010, u"clBtnShadow"}, {0xFF000012, u"clBtnText"}, {0xFF000009, u"clCaptionText"},
    {0x20000000, u"clDefault"}, {0xFF00001B, u"clGradientActiveCaption"}, {0xFF00001C, u"clGradientInactiveCaption"},
    {0xFF000011, u"clGrayText"}, {0xFF00000D, u"clHighlight"}, {0xFF00000E, u"clHighlightText"},
    {0xFF00001A, u"clHotLight"}, {0xFF00000B, u"clInactiveBorder"}, {0xFF000003, u"clInactiveCaption"},
    {0xFF000013, u"clInactiveCaptionText"}, {0xFF000018, u"clInfoBk"}, {0xFF000017, u"clInfoText"},
    {0xFF000004, u"clMenu"}, {0xFF00001E, u"clMenuBar"}, {0xFF00001D, u"clMenuHighlight"}, {0xFF000007, u"clMenuText"},
    {0x1FFFFFFF, u"clNone"}, {0xFF000000, u"clScrollBar"}, {0xFF000015, u"cl3DDkShadow"}, {0xFF000016, u"cl3DLight"},
    {0xFF000005, u"clWindow"}, {0xFF000006, u"clWindowFrame"}, {0xFF000008, u"clWindowText"},
};
// Catches an entry dropped or added by accident; a deliberate change to the table has to change
// this number as well.
static_assert(std::size(ColorIdents) == 52);

// In this and the next three arrays the position of a name is the ordinal of its enumerator.
// Saving indexes them with the property's value and loading turns the found index back into the
// enumerator, so they must keep the order of their enumerations.
constexpr const Char* FontStyleNames[] = {u"fsBold", u"fsItalic", u"fsUnderline", u"fsStrikeOut"};
constexpr const Char* ControlStyleNames[] = {u"csClassic", u"csFlat", u"csWinXP", u"csMorvane",
                                             u"csNeo",     u"csGlyph", u"csTheme"};
constexpr const Char* DisplayNames[] = {u"bdTile", u"bdFixed", u"bdGradientHorz", u"bdGradientVert"};
constexpr const Char* CellsNames[] = {u"bcNormal", u"bcFixed", u"bcAll"};
String ColorText(TColor Value) {
  for (const TColorIdent& c : ColorIdents)
    if (static_cast<TColor>(c.Value) == Value) return c.Name;
  // A colour without an identifier is written as "$" and eight hexadecimal digits, for example
  // 0x00123456 as "$00123456", which is the longest form TryColorFromText accepts. The cast to
  // Cardinal keeps a negative TColor within eight digits.
  return u"$" + IntToHex(static_cast<Cardinal>(Value), 8);
}

// An identifier, a decimal integer or up to eight hexadecimal digits after "$".
bool TryColorFromText(const String& Text, TColor& Value) {
  // Identifiers are tried first and in any case. When the text fits none of the three forms the
  // function returns false and leaves Value untouched.
  for (const TColorIdent& c : ColorIdents)
    if (SameText(Text, c.Name)) {
      Value = static_cast<TColor>(c.Value);
      return true;
    }
  // The size counts the "$", so 2 to 9 characters mean one to eight digits. Eight digits fill
  // exactly 32 bits, so the sum below cannot overflow.
  if (Text.size() >= 2 && Text.size() <= 9 && Text[0] == u'$') {
    Cardinal v = 0;
    for (std::size_t i = 1; i < Text.size(); ++i) {
      Char ch = Text[i];
      // 16 marks a character that is no hexadecimal digit, as real digits give 0 to 15.
      Cardinal digit = ch >= u'0' && ch <= u'9'   ? ch - u'0'
                       : ch >= u'A' && ch <= u'F' ? ch - u'A' + 10
                       : ch >= u'a' && ch <= u'f' ? ch - u'a' + 10
                                                  : 16;
      if (digit == 16) return false;
      // For "$FF" v goes from 0 to 15 and then to 15 * 16 + 15 = 255, which is clRed.
      v = v * 16 + digit;
    }
    Value = static_cast<TColor>(v);
    return true;
  }
  Integer v = 0;
  // A text that begins with "$" but failed the length test above is refused here, so that
  // TryStrToInt never gets to interpret it by its own rules. That covers a lone "$" and more than
  // eight digits.
  if (Text.empty() || Text[0] == u'$' || !TryStrToInt(Text, v)) return false;
  Value = v;
  return true;
}

// Joins the names of the set styles with commas and no spaces, in enumeration order: bold and
// underline give "fsBold,fsUnderline". No style at all gives an empty text, which ReadValue turns
// back into the empty set.
String StylesText(TFontStyles Styles) {
  String s;
  for (Integer i = 0; i < 4; ++i) {
    if (!Styles.Contains(static_cast<TFontStyle>(i))) continue;
    if (!s.empty()) s += u',';
    s += FontStyleNames[i];
  }
  return s;
}

// -1 when the text names none of the identifiers (any case).
template <std::size_t N>
Integer NameIndex(const String& Text, const Char* const (&Names)[N]) {
  // N comes from the array argument, so a name added to one of the arrays is searched without a
  // change here.
  for (std::size_t i = 0; i < N; ++i)
    if (SameText(Text, Names[i])) return static_cast<Integer>(i);
  return -1;
}

// A width or height read from the file lies in 0 .. this, as the column widths of the grid's other
// settings do.
constexpr Int64 MaxStoredSize = 65535;

// The kind decides how ValueText writes a value and how ReadValue parses it. A new kind needs a
// case in ReadValue, and one in ValueText too unless a plain integer text is right for it.
enum TValueKind { vkColor, vkBool, vkInteger, vkStyles, vkText, vkControlStyle, vkLook, vkDisplay, vkCells };

// One line of the file. Values travel as Int64 (colours, flags, integers, style sets, names as
// their ordinal) or as text (font names).
struct TVisualLine {
  // The text before "=" in the file. It is also what error messages quote, so changing it makes
  // files already saved lose that value.
  const Char* Key;
  TValueKind Kind;
  // Get and Set are filled for every kind but vkText, where they are null; GetText and SetText
  // below are filled for vkText alone. ValueText and Apply test the kind before they call any of
  // them.
  std::function<Int64(TNeoStringGrid&)> Get;
  std::function<void(TNeoStringGrid&, Int64)> Set;
  // Integer keys: the value a missing key gives, and the largest value (below 2147483647 the
  // smallest is 0).
  Int64 Default = 0;
  // ReadValue checks this limit before the setter casts the number to its own type. Without the
  // check a Byte property given 300 would silently receive 300 - 256 = 44.
  Int64 Max = 2147483647;
  std::function<String(TNeoStringGrid&)> GetText = nullptr;
  std::function<void(TNeoStringGrid&, const String&)> SetText = nullptr;
};

// OBJ carries its own "." or "->", so (u"Color", g., Color) expands to g.GetColor() and
// g.SetColor(...). The lambdas capture nothing and fetch the object from the grid they are given,
// which is why one table can serve all grids.
#define NEO_COLOR(KEY, OBJ, NAME)                                                                   \
  TVisualLine {                                                                                     \
    KEY, vkColor, [](TNeoStringGrid& g) -> Int64 { return OBJ Get##NAME(); },                      \
        [](TNeoStringGrid& g, Int64 v) { OBJ Set##NAME(static_cast<TColor>(v)); }                   \
  }
// Any number but 0 sets the flag; ReadValue delivers only 0 or 1.
#define NEO_BOOL(KEY, OBJ, NAME)                                                                    \
  TVisualLine {                                                                                     \
    KEY, vkBool, [](TNeoStringGrid& g) -> Int64 { return OBJ Get##NAME(); },                       \
        [](TNeoStringGrid& g, Int64 v) { OBJ Set##NAME(v != 0); }                                   \
  }
// DEFAULT is used when the key is missing from the file, and MAX must fit TYPE, since the setter
// casts without a further check.
#define NEO_INT(KEY, OBJ, NAME, TYPE, DEFAULT, MAX)                                                 \
  TVisualLine {                                                                                     \
    KEY, vkInteger, [](TNeoStringGrid& g) -> Int64 { return OBJ Get##NAME(); },                    \
        [](TNeoStringGrid& g, Int64 v) { OBJ Set##NAME(static_cast<TYPE>(v)); }, DEFAULT, MAX       \
  }
// For enumerated properties stored by name. The number that travels is the ordinal, and KIND
// selects the array or function that names it.
#define NEO_NAME(KEY, KIND, OBJ, NAME, TYPE)                                                        \
  TVisualLine {                                                                                     \
    KEY, KIND, [](TNeoStringGrid& g) -> Int64 { return OBJ Get##NAME(); },                         \
        [](TNeoStringGrid& g, Int64 v) { OBJ Set##NAME(static_cast<TYPE>(v)); }                     \
  }
// Expands to four table lines: Color, Style, Size and Name. Every use therefore moves the index of
// the lines after it by four, which matters to the index constants below the table. A missing size
// falls back to that of a newly constructed TFont.
#define NEO_FONT(PREFIX, FONT)                                                                      \
  NEO_COLOR(PREFIX u".Color", g.FONT->, Color),                                                     \
      TVisualLine{PREFIX u".Style", vkStyles,                                                       \
                  [](TNeoStringGrid& g) -> Int64 { return static_cast<Int64>(g.FONT->GetStyle().ToBits()); },             \
                  [](TNeoStringGrid& g, Int64 v) { g.FONT->SetStyle(TFontStyles::FromBits(v)); }},  \
      NEO_INT(PREFIX u".Size", g.FONT->, Size, Integer, TFont().GetSize(), 2147483647),             \
      TVisualLine{PREFIX u".Name", vkText, nullptr, nullptr, 0, 0,                                  \
                  [](TNeoStringGrid& g) { return g.FONT->GetName(); },                              \
                  [](TNeoStringGrid& g, const String& v) { g.FONT->SetName(v); }}

// Built on the first call and shared by all grids from then on. The order is the order of the
// saved lines, and LoadVisualProps addresses parts of the table by index, so a line inserted or
// moved here may require new values for GradientBlock and SelectionColors.
const std::vector<TVisualLine>& VisualLines() {
  static const std::vector<TVisualLine> lines = {
      NEO_COLOR(u"Color", g., Color),
      NEO_COLOR(u"HintColor", g., HintColor),
      NEO_COLOR(u"SelectionColor", g., SelectionColor),
      NEO_COLOR(u"SelectionColorTo", g., SelectionColorTo),
      NEO_COLOR(u"SelectionMirrorColor", g., SelectionMirrorColor),
      NEO_COLOR(u"SelectionMirrorColorTo", g., SelectionMirrorColorTo),
      NEO_COLOR(u"SelectionTextColor", g., SelectionTextColor),
      NEO_COLOR(u"URLColor", g., URLColor),
      NEO_BOOL(u"URLShow", g., URLShow),
      NEO_BOOL(u"URLShowInText", g., URLShowInText),
      NEO_COLOR(u"ScrollColor", g., ScrollColor),
      NEO_COLOR(u"ActiveRowColor", g., ActiveRowColor),
      NEO_BOOL(u"ActiveRowShow", g., ActiveRowShow),
      NEO_BOOL(u"ActiveCellShow", g., ActiveCellShow),
      NEO_FONT(u"Font", GetFont()),
      NEO_COLOR(u"ActiveCellColor", g., ActiveCellColor),
      NEO_COLOR(u"ActiveCellColorTo", g., ActiveCellColorTo),
      NEO_FONT(u"ActiveCellFont", GetActiveCellFont()),
      NEO_FONT(u"FixedFont", GetFixedFont()),
      NEO_COLOR(u"Balloon.BackgroundColor", g.GetBalloon()->, BackgroundColor),
      NEO_COLOR(u"Balloon.TextColor", g.GetBalloon()->, TextColor),
      NEO_INT(u"Balloon.Transparency", g.GetBalloon()->, Transparency, Byte, 0, 255),
      NEO_COLOR(u"Bands.PrimaryColor", g.GetBands()->, PrimaryColor),
      NEO_COLOR(u"Bands.SecondaryColor", g.GetBands()->, SecondaryColor),
      NEO_BOOL(u"Bands.Active", g.GetBands()->, Active),
      NEO_COLOR(u"SortSettings.IndexColor", g.GetSortSettings()->, IndexColor),
      NEO_COLOR(u"FloatingFooter.Color", g.GetFloatingFooter()->, Color),
      NEO_INT(u"ControlLook.CheckSize", g.GetControlLook()->, CheckSize, Integer, 15, MaxStoredSize),
      NEO_COLOR(u"ControlLook.Color", g.GetControlLook()->, Color),
      NEO_COLOR(u"ControlLook.CommentColor", g.GetControlLook()->, CommentColor),
      NEO_NAME(u"ControlLook.ControlStyle", vkControlStyle, g.GetControlLook()->, ControlStyle, TGridControlStyle),
      NEO_COLOR(u"ControlLook.FixedGradientFrom", g.GetControlLook()->, FixedGradientFrom),
      NEO_COLOR(u"ControlLook.FixedGradientTo", g.GetControlLook()->, FixedGradientTo),
      NEO_INT(u"ControlLook.RadioSize", g.GetControlLook()->, RadioSize, Integer, 10, MaxStoredSize),
      NEO_BOOL(u"ControlLook.FlatButton", g.GetControlLook()->, FlatButton),
      NEO_COLOR(u"ControlLook.ProgressBorderColor", g.GetControlLook()->, ProgressBorderColor),
      NEO_BOOL(u"ControlLook.ProgressXP", g.GetControlLook()->, ProgressXP),
      NEO_NAME(u"Look", vkLook, g., Look, TGridLook),
      NEO_COLOR(u"SearchFooter.Color", g.GetSearchFooter()->, Color),
      NEO_COLOR(u"SearchFooter.ColorTo", g.GetSearchFooter()->, ColorTo),
      NEO_COLOR(u"Grouping.HeaderColor", g.GetGrouping()->, HeaderColor),
      NEO_COLOR(u"Grouping.HeaderColorTo", g.GetGrouping()->, HeaderColorTo),
      NEO_COLOR(u"Grouping.HeaderTextColor", g.GetGrouping()->, HeaderTextColor),
      NEO_BOOL(u"Grouping.HeaderUnderline", g.GetGrouping()->, HeaderUnderline),
      NEO_COLOR(u"Grouping.HeaderLineColor", g.GetGrouping()->, HeaderLineColor),
      NEO_INT(u"Grouping.HeaderLineWidth", g.GetGrouping()->, HeaderLineWidth, Integer, 2, MaxStoredSize),
      NEO_COLOR(u"Grouping.SummaryColor", g.GetGrouping()->, SummaryColor),
      NEO_COLOR(u"Grouping.SummaryColorTo", g.GetGrouping()->, SummaryColorTo),
      NEO_COLOR(u"Grouping.SummaryTextColor", g.GetGrouping()->, SummaryTextColor),
      NEO_BOOL(u"Grouping.SummaryLine", g.GetGrouping()->, SummaryLine),
      NEO_COLOR(u"Grouping.SummaryLineColor", g.GetGrouping()->, SummaryLineColor),
      NEO_INT(u"Grouping.SummaryLineWidth", g.GetGrouping()->, SummaryLineWidth, Integer, 2, MaxStoredSize),
      NEO_COLOR(u"GridLineColor", g., GridLineColor),
      NEO_COLOR(u"GridFixedLineColor", g., GridFixedLineColor),
      NEO_INT(u"BackGround.Top", g.GetBackGround()->, Top, Integer, 0, 2147483647),
      NEO_INT(u"BackGround.Left", g.GetBackGround()->, Left, Integer, 0, 2147483647),
      NEO_NAME(u"BackGround.Display", vkDisplay, g.GetBackGround()->, Display, TBackGroundDisplay),
      NEO_NAME(u"BackGround.Cells", vkCells, g.GetBackGround()->, Cells, TBackGroundCells),
      NEO_COLOR(u"BackGround.Color", g.GetBackGround()->, Color),
      NEO_COLOR(u"BackGround.ColorTo", g.GetBackGround()->, ColorTo),
      // The gradient block: read only when NeoGradFrom has a value.
      NEO_COLOR(u"NeoGradFrom", g., NeoGradientFrom),
      NEO_COLOR(u"NeoGradTo", g., NeoGradientTo),
      NEO_COLOR(u"NeoGradMirrorFrom", g., NeoGradientMirrorFrom),
      NEO_COLOR(u"NeoGradMirrorTo", g., NeoGradientMirrorTo),
      NEO_INT(u"SelectionStyle", g., SelectionStyle, TGridSelectionStyle, 0, ssOffice2007),
  };
  return lines;
}

#undef NEO_COLOR
#undef NEO_BOOL
#undef NEO_INT
#undef NEO_NAME
#undef NEO_FONT

// Counted from 0 with each font as four lines. A line added anywhere above NeoGradFrom raises this
// by one; otherwise the load would test the wrong key and split the table in the wrong place.
constexpr std::size_t GradientBlock = 69;   // index of NeoGradFrom
// Color is 0 and HintColor is 1, so the five lines are 2 to 6. They must stay next to each other,
// because the load applies them a second time as one run.
constexpr std::size_t SelectionColors = 2;  // SelectionColor .. SelectionTextColor: five lines

// The counterpart of ReadValue: what is returned here must be readable there for the same kind.
// Text lines leave first because their Get is null.
String ValueText(TNeoStringGrid& Grid, const TVisualLine& Line) {
  if (Line.Kind == vkText) return Line.GetText(Grid);
  Int64 v = Line.Get(Grid);
  switch (Line.Kind) {
    case vkColor: return ColorText(static_cast<TColor>(v));
    case vkBool: return v ? u"true" : u"false";
    case vkStyles: return StylesText(TFontStyles::FromBits(v));
    // The ordinal is used as an index without a check, so an enumerator added to the control
    // styles needs its name in the array before it can be saved. The same holds for the display
    // and cells names below.
    case vkControlStyle: return ControlStyleNames[v];
    case vkLook: return LookToString(static_cast<TGridLook>(v));
    case vkDisplay: return DisplayNames[v];
    case vkCells: return CellsNames[v];
    // Reached by vkInteger, which is written in decimal.
    default: return IntToStr(v);
  }
}

// Called only while values are being converted, before the first setter runs, so the exception
// leaves the grid as it was.
[[noreturn]] void BadValue(const String& Key, const String& Text) {
  throw EConvertError(u"'" + Text + u"' is not a valid value for " + Key);
}

// A line's value as read from the file; nothing for a name that matches no identifier (the
// property stays as it is).
struct TReadValue {
  // Empty means that Apply skips the line. Text lines do not use it; their value is in Text.
  std::optional<Int64> Number;
  String Text;
};

// Converts one line without touching the grid. Present matters to integers alone; for the other
// kinds a missing key arrives as an empty text and is treated like one.
TReadValue ReadValue(const TVisualLine& Line, bool Present, const String& Text) {
  TReadValue r;
  switch (Line.Kind) {
    case vkText: r.Text = Text; return r;
    case vkColor: {
      TColor c = clNone;
      // An empty text or a missing key gives clNone instead of an error; any other text that is no
      // colour stops the load.
      if (!Text.empty() && !TryColorFromText(Text, c)) BadValue(Line.Key, Text);
      r.Number = c;
      return r;
    }
    // Only "true", in any case, sets the flag. Everything else, a missing key included, reads as
    // false and raises no error.
    case vkBool: r.Number = SameText(Text, u"TRUE") ? 1 : 0; return r;
    case vkStyles: {
      TFontStyles styles;
      for (Integer i = 0; i < 4; ++i)
        if (Text.find(FontStyleNames[i]) != String::npos) styles.Include(static_cast<TFontStyle>(i));
      r.Number = static_cast<Int64>(styles.ToBits());
      return r;
    }
    case vkInteger: {
      Integer v = 0;
      // A missing key takes the default of the table line without the range check below.
      if (!Present) {
        r.Number = Line.Default;
        return r;
      }
      // With the largest Max the whole Integer range is allowed, so BackGround.Top may be
      // negative. With a smaller one the range is 0 to Max: Balloon.Transparency accepts 255 and
      // refuses 256 and -1. The minimum is written as a subtraction because 2147483648 does not
      // fit an Integer literal.
      if (!TryStrToInt(Text, v) || v < (Line.Max == 2147483647 ? -2147483647 - 1 : 0) || v > Line.Max)
        BadValue(Line.Key, Text);
      r.Number = v;
      return r;
    }
    case vkControlStyle: {
      Integer i = NameIndex(Text, ControlStyleNames);
      // An unknown or missing name leaves Number empty and raises no error, so the grid keeps its
      // current style. The display and cells names behave the same way.
      if (i >= 0) r.Number = i;
      return r;
    }
    case vkLook:
      // The named looks; glCustom has no name.
      for (Integer i = glStandard; i < glCustom; ++i)
        if (SameText(Text, LookToString(static_cast<TGridLook>(i)))) r.Number = i;
      // Number is still empty here if no named look matched, and the load then leaves out the
      // look's setter.
      return r;
    case vkDisplay: {
      Integer i = NameIndex(Text, DisplayNames);
      if (i >= 0) r.Number = i;
      return r;
    }
    case vkCells: {
      Integer i = NameIndex(Text, CellsNames);
      if (i >= 0) r.Number = i;
      return r;
    }
  }
  return r;
}

// Text lines are set even when the text is empty; the others only when ReadValue produced a
// number.
void Apply(TNeoStringGrid& Grid, const TVisualLine& Line, const TReadValue& Value) {
  if (Line.Kind == vkText)
    Line.SetText(Grid, Value.Text);
  else if (Value.Number)
    Line.Set(Grid, *Value.Number);
}

}  // namespace

// Writes every line of the table, the gradient block included, whatever the values are. The whole
// text is built and encoded before the file is touched, so a failure in a getter leaves an
// existing file alone.
void TNeoStringGrid::SaveVisualProps(const String& FileName) {
  String text;
  for (const TVisualLine& line : VisualLines()) text += String(line.Key) + u"=" + ValueText(*this, line) + u"\r\n";
  // The file is in the ANSI code page and has no byte-order mark. A font name with characters
  // outside that code page does not survive saving.
  const TBytes bytes = TEncoding::ANSI()->GetBytes(text);
  try {
    SaveBytesToFile(FileName, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  } catch (const EFCreateError&) {
    // Only a failure to create the file is reworded; other exceptions reach the caller unchanged.
    throw Exception(u"Cannot Create " + FileName);
  }
}

// Works in two passes: every value is converted into a list first, and the setters run only when
// all of them were accepted. The order of the setters matters after that, since the look, the
// gradient block and the selection colours affect one another.
void TNeoStringGrid::LoadVisualProps(const String& FileName) {
  // The text file only proves the file readable; the string list reads it, with a byte-order
  // mark when there is one. Both go when this method ends.
  TTextFile opened;
  AssignFile(opened, FileName);
  try {
    Reset(opened);
  } catch (const EInOutError&) {
    throw Exception(u"Cannot open file " + FileName);
  }
  TStringList file;
  file.LoadFromFile(FileName);
  const std::vector<TVisualLine>& table = VisualLines();
  // The three lambdas take an index into the table, not into the file, so the lines of the file
  // may stand in any order and unknown keys are ignored.
  auto present = [&](std::size_t i) { return file.IndexOfName(table[i].Key) >= 0; };
  auto text = [&](std::size_t i) {
    Integer at = file.IndexOfName(table[i].Key);
    return at < 0 ? String() : file.GetValueFromIndex(at);
  };
  // The balloon colour is read under the key the older files used.
  auto textOf = [&](std::size_t i) {
    if (String(table[i].Key) != u"Balloon.BackgroundColor") return text(i);
    Integer at = file.IndexOfName(u"Balloon.BackGroundColor");
    return at < 0 ? String() : file.GetValueFromIndex(at);
  };
  // Runs parallel to the table: values[i] belongs to table[i].
  std::vector<TReadValue> values(table.size());
  // A missing NeoGradFrom and one with nothing after "=" count the same: the last five lines,
  // SelectionStyle among them, are then neither converted nor applied.
  bool gradient = !text(GradientBlock).empty();
  for (std::size_t i = 0; i < table.size(); ++i) {
    // The entries from here on stay empty. A bad value in the block goes unnoticed in this case,
    // because nothing below reads it.
    if (i >= GradientBlock && !gradient) break;
    // The last place where a bad value can end the load with the grid unchanged.
    values[i] = ReadValue(table[i], present(i), textOf(i));
  }
  // The look first: its setter applies the look's own colours, which the file's values follow.
  auto isLook = [&](std::size_t i) { return table[i].Kind == vkLook; };
  // Stops at GradientBlock, as does the next loop, because the block may not have been read.
  for (std::size_t i = 0; i < GradientBlock; ++i)
    if (isLook(i)) Apply(*this, table[i], values[i]);
  // Runs in table order, so where two setters influence each other the later line decides.
  for (std::size_t i = 0; i < GradientBlock; ++i)
    if (!isLook(i)) Apply(*this, table[i], values[i]);
  // The block is applied after the other lines, and its colours are then copied to the control
  // look. NeoGradFrom and NeoGradTo thus replace what ControlLook.FixedGradientFrom and
  // ControlLook.FixedGradientTo set a moment ago; the two mirror colours have no ControlLook key
  // of their own. The copies are read back from the grid, so they follow whatever its setters
  // stored.
  if (gradient) {
    for (std::size_t i = GradientBlock; i < table.size(); ++i) Apply(*this, table[i], values[i]);
    TControlLook* look = GetControlLook();
    look->SetFixedGradientFrom(GetNeoGradientFrom());
    look->SetFixedGradientTo(GetNeoGradientTo());
    look->SetFixedGradientMirrorFrom(GetNeoGradientMirrorFrom());
    look->SetFixedGradientMirrorTo(GetNeoGradientMirrorTo());
  }
  // The look's setter may have changed the selection colours: the file's come back.
  for (std::size_t i = SelectionColors; i < SelectionColors + 5; ++i) Apply(*this, table[i], values[i]);
  // The field is written directly because the look's setter would apply a look's colours over
  // those just loaded. It is set last, since applying the Look line above goes through that
  // setter.
  St().FLook = glCustom;
}
