// TNeoStringGrid: the print settings in a section of an INI file. The keys, their order and the
// defaults a missing key loads are the file format; the defaults differ from the constructor's on
// purpose (files of older writers rely on them).
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/io/NeoGridTextEncoding.h"
#include "lib/grid/io/NeoPrintSettings.h"
#include "lib/gridutil/NeoGridUtilText.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"

namespace {

// A section of the file with the encodings of its values.
class TPrintSettingsSection {
public:
  // The INI object is held by reference and not owned, so it must outlive this section.
  TPrintSettingsSection(TMemIniFile& Ini, const String& Section) : FIni(Ini), FSection(Section) {}

  void WriteInt(const String& Key, Integer Value) { FIni.WriteInteger(FSection, Key, Value); }
  void WriteBool(const String& Key, bool Value) { FIni.WriteString(FSection, Key, Value ? u"Y" : u"N"); }
  void WriteText(const String& Key, const String& Value) { FIni.WriteString(FSection, Key, Value); }
  // The prefix is put in front of four fixed key names: "Header" gives HeaderFontName, while the
  // empty prefix gives plain FontName. ReadFont and the range checks in LoadPrintSettings build
  // the same names, so a change must be made in each of them.
  void WriteFont(const String& Prefix, TFont* Font) {
    WriteText(Prefix + u"FontName", Font->GetName());
    WriteInt(Prefix + u"FontSize", Font->GetSize());
    WriteInt(Prefix + u"FontStyle", StyleBits(Font->GetStyle()));
    WriteInt(Prefix + u"FontColor", static_cast<Integer>(Font->GetColor()));
  }

  Integer ReadInt(const String& Key, Integer Default) { return FIni.ReadInteger(FSection, Key, Default); }
  // True exactly for "Y".
  bool ReadBool(const String& Key, bool Default) {
    // The default counts only for a missing key. A present "1", "true" or "y" reads as false, even
    // where the default is true.
    return FIni.ReadString(FSection, Key, Default ? u"Y" : u"N") == u"Y";
  }
  String ReadText(const String& Key) { return FIni.ReadString(FSection, Key, u""); }
  // EConvertError naming the file's key when its integer lies outside Min .. Max (a missing key
  // or one that is no integer loads its default, which lies inside).
  void CheckRange(const String& Key, Integer Min, Integer Max) {
    if (!FIni.ValueExists(FSection, Key)) return;
    const String text = FIni.ReadString(FSection, Key, u"");
    // Parsing in 64 bits catches values too large for an Integer: 99999999999 is refused here,
    // where a 32-bit parse would fail and let the default load silently.
    Int64 value = 0;
    if (!TryStrToInt64(text, value)) return;
    if (value < Min || value > Max)
      throw EConvertError(
          Format(u"Print settings: %s=%s lies outside %d .. %d", {Key, text, Min, Max}));
  }
  // An ordinal of 0 .. Last is applied; any other keeps Value.
  template <class E>
  void ReadOrdinal(const String& Key, E& Value, Integer Last) {
    // A missing key reads as 0, which is a valid ordinal, so it sets the first enum value and does
    // not keep Value. With Last 3, a 7 or a -1 leaves Value alone.
    const Integer v = ReadInt(Key, 0);
    if (v >= 0 && v <= Last) Value = static_cast<E>(v);
  }
  // The style bits read are added to the font's style.
  void ReadFont(const String& Prefix, TFont* Font) {
    Font->SetName(FIni.ReadString(FSection, Prefix + u"FontName", u"Arial"));
    Font->SetSize(ReadInt(Prefix + u"FontSize", 10));
    // A bit of 0 does not clear a style: a font already bold that reads FontStyle 2 ends up bold
    // and italic, and loading the same file into differently styled fonts can give different
    // results.
    Font->SetStyle(Font->GetStyle() + StylesOf(ReadInt(Prefix + u"FontStyle", 0)));
    Font->SetColor(static_cast<TColor>(ReadInt(Prefix + u"FontColor", 0)));
  }

private:
  // The place in this array is the bit number in the file: bold 1, italic 2, underline 4,
  // strikeout 8, so bold with underline is stored as 5. Reordering it would change the meaning of
  // saved files.
  static constexpr TFontStyle StyleOrder[] = {fsBold, fsItalic, fsUnderline, fsStrikeOut};
  static Integer StyleBits(TFontStyles Styles) {
    Integer bits = 0;
    for (Integer i = 0; i < 4; ++i)
      if (Styles.Contains(StyleOrder[i])) bits |= 1 << i;
    return bits;
  }
  static TFontStyles StylesOf(Integer Bits) {
    TFontStyles styles;
    // Bits above the fourth are ignored here; LoadPrintSettings has already refused such values
    // through its 0 .. 15 check.
    for (Integer i = 0; i < 4; ++i)
      if (Bits & (1 << i)) styles.Include(StyleOrder[i]);
    return styles;
  }

  TMemIniFile& FIni;
  String FSection;
};

// The range of each size, spacing and font value: a file holding a value outside it is refused as
// a whole, so that no layout meets a margin near the integer limits. Sizes are in 0.1 mm (a metre
// at most), font sizes in points (as the system's largest font), font styles four bits.
struct TIntRange {
  const char16_t* Key;
  Integer Min, Max;
};
constexpr Integer MaxPrintSize = 10000;
constexpr Integer MaxFontPoints = 1638;
// A new size key has to be listed here as well as read in LoadPrintSettings, otherwise its value
// is applied unchecked. Keys stored as enum ordinals are absent because ReadOrdinal and PositionOf
// limit them while reading.
constexpr TIntRange PrintRanges[] = {
    {u"ColumnSpacing", 0, MaxPrintSize}, {u"RowSpacing", 0, MaxPrintSize},
    {u"TitleSpacing", 0, MaxPrintSize},  {u"FixedHeight", 0, MaxPrintSize},
    {u"FixedWidth", 0, MaxPrintSize},    {u"FooterSize", 0, MaxPrintSize},
    {u"HeaderSize", 0, MaxPrintSize},    {u"LeftSize", 0, MaxPrintSize},
    {u"RightSize", 0, MaxPrintSize},
};
// These must match the prefixes given to WriteFont and ReadFont; the empty one stands for the main
// font.
constexpr const char16_t* FontPrefixes[] = {u"", u"Fixed", u"Header", u"Footer"};

// Positions 1 .. 6 are applied, any other value gives ppNone.
TPrintPosition PositionOf(Integer Value) {
  // Unlike ReadOrdinal, an invalid value does not keep the present setting: 0, 7 and -1 all switch
  // the item off.
  return Value >= ppTopLeft && Value <= ppBottomCenter ? static_cast<TPrintPosition>(Value) : ppNone;
}

}  // namespace

// Writes the print settings to one section of the INI file named by Key. The file is loaded first
// and written back as a whole, so its other sections are kept. The page number offsets used by
// PrintPageNumberText are not stored, so a load leaves them as they are.
void TNeoStringGrid::SavePrintSettings(const String& Key, const String& Section) {
  TPrintSettings* p = GetPrintSettings();
  TMemIniFile ini(Key, SettingsFileEncoding(Key));
  TPrintSettingsSection s(ini, Section);
  s.WriteInt(u"ColumnSpacing", p->GetColumnSpacing());
  s.WriteInt(u"RowSpacing", p->GetRowSpacing());
  s.WriteInt(u"TitleSpacing", p->GetTitleSpacing());
  s.WriteInt(u"FixedHeight", p->GetFixedHeight());
  s.WriteInt(u"FixedWidth", p->GetFixedWidth());
  s.WriteBool(u"Centered", p->GetCentered());
  s.WriteBool(u"NoAutoSize", p->GetNoAutoSize());
  s.WriteBool(u"NoAutoSizeRow", p->GetNoAutoSizeRow());
  s.WriteBool(u"UseFixedHeight", p->GetUseFixedHeight());
  s.WriteBool(u"UseFixedWidth", p->GetUseFixedWidth());
  s.WriteBool(u"RepeatFixedRows", p->GetRepeatFixedRows());
  s.WriteBool(u"RepeatFixedCols", p->GetRepeatFixedCols());
  s.WriteBool(u"UseDisplFont", p->GetUseDisplayFont());
  s.WriteBool(u"UseDefOrientation", p->GetUseDefaultOrientation());
  // Enum settings are stored as their ordinals, here and for the other enums below, so inserting
  // or reordering enum values would change what existing files mean.
  s.WriteInt(u"Borders", p->GetBorders());
  s.WriteInt(u"BorderColor", static_cast<Integer>(p->GetBorderColor()));
  s.WriteInt(u"BorderStyle", p->GetBorderStyle());
  s.WriteInt(u"Date", p->GetDate());
  s.WriteInt(u"PageNr", p->GetPageNr());
  s.WriteInt(u"Title", p->GetTitle());
  s.WriteInt(u"Time", p->GetTime());
  s.WriteText(u"DateFormat", p->GetDateFormat());
  s.WriteText(u"TitleText", p->GetTitleText());
  s.WriteInt(u"FooterSize", p->GetFooterSize());
  s.WriteInt(u"HeaderSize", p->GetHeaderSize());
  s.WriteInt(u"LeftSize", p->GetLeftSize());
  s.WriteInt(u"RightSize", p->GetRightSize());
  s.WriteInt(u"FitToPage", p->GetFitToPage());
  s.WriteFont(u"", p->GetFont());
  s.WriteFont(u"Fixed", p->GetFixedFont());
  s.WriteFont(u"Header", p->GetHeaderFont());
  s.WriteFont(u"Footer", p->GetFooterFont());
  s.WriteText(u"PageNumSep", p->GetPageNumSep());
  s.WriteText(u"PageSuffix", p->GetPageSuffix());
  s.WriteText(u"PagePrefix", p->GetPagePrefix());
  s.WriteInt(u"Orientation", p->GetOrientation());
  // An INI value is a single line, so the line breaks of the title are encoded for the file;
  // LoadPrintSettings decodes them with the matching function.
  s.WriteText(u"TitleLines", CRToBackslashN(p->GetTitleLines()->GetText()));
  s.WriteBool(u"PrintGraphics", p->GetPrintGraphics());
  // Until this call the values are only in memory; an exception earlier leaves the file on disk as
  // it was.
  ini.UpdateFile();
}

// Reads the section in two passes, first checking ranges and then applying values. Each setting
// covered here is assigned even if its key is missing, so an absent section does not mean "keep
// what is there" but mostly loads the defaults given below.
void TNeoStringGrid::LoadPrintSettings(const String& Key, const String& Section) {
  TPrintSettings* p = GetPrintSettings();
  TMemIniFile ini(Key, SettingsFileEncoding(Key));
  TPrintSettingsSection s(ini, Section);
  // The checks must stay ahead of the first setter: CheckRange throws, and a file refused halfway
  // through would leave the settings partly changed.
  for (const TIntRange& range : PrintRanges) s.CheckRange(range.Key, range.Min, range.Max);
  for (const char16_t* prefix : FontPrefixes) {
    s.CheckRange(String(prefix) + u"FontSize", -MaxFontPoints, MaxFontPoints);
    s.CheckRange(String(prefix) + u"FontStyle", 0, 15);
  }
  p->SetColumnSpacing(s.ReadInt(u"ColumnSpacing", 20));
  p->SetRowSpacing(s.ReadInt(u"RowSpacing", 20));
  p->SetTitleSpacing(s.ReadInt(u"TitleSpacing", 20));
  p->SetFixedHeight(s.ReadInt(u"FixedHeight", 0));
  p->SetFixedWidth(s.ReadInt(u"FixedWidth", 0));
  // The one flag here that is true when its key is missing.
  p->SetCentered(s.ReadBool(u"Centered", true));
  p->SetNoAutoSize(s.ReadBool(u"NoAutoSize", false));
  p->SetNoAutoSizeRow(s.ReadBool(u"NoAutoSizeRow", false));
  p->SetUseFixedHeight(s.ReadBool(u"UseFixedHeight", false));
  p->SetUseFixedWidth(s.ReadBool(u"UseFixedWidth", false));
  p->SetRepeatFixedRows(s.ReadBool(u"RepeatFixedRows", false));
  p->SetRepeatFixedCols(s.ReadBool(u"RepeatFixedCols", false));
  p->SetUseDisplayFont(s.ReadBool(u"UseDisplFont", false));
  p->SetUseDefaultOrientation(s.ReadBool(u"UseDefOrientation", false));
  // The present value is handed in because ReadOrdinal leaves it alone for an ordinal out of
  // range; BorderStyle, FitToPage and Orientation follow the same pattern.
  TPrintBorders borders = p->GetBorders();
  s.ReadOrdinal(u"Borders", borders, pbCustom);
  p->SetBorders(borders);
  p->SetBorderColor(static_cast<TColor>(s.ReadInt(u"BorderColor", 0)));
  TPenStyle style = p->GetBorderStyle();
  s.ReadOrdinal(u"BorderStyle", style, psInsideFrame);
  p->SetBorderStyle(style);
  // A missing position key reads as 0 and so becomes ppNone: the item is not printed.
  p->SetDate(PositionOf(s.ReadInt(u"Date", 0)));
  p->SetPageNr(PositionOf(s.ReadInt(u"PageNr", 0)));
  p->SetTitle(PositionOf(s.ReadInt(u"Title", 0)));
  p->SetTime(PositionOf(s.ReadInt(u"Time", 0)));
  // A missing text key loads as an empty string and replaces the present text, as with the title,
  // separator, prefix and suffix below.
  p->SetDateFormat(s.ReadText(u"DateFormat"));
  p->SetTitleText(s.ReadText(u"TitleText"));
  // The unit is 0.1 mm, so the default of 100 is a margin of 10 mm.
  p->SetFooterSize(s.ReadInt(u"FooterSize", 100));
  p->SetHeaderSize(s.ReadInt(u"HeaderSize", 100));
  p->SetLeftSize(s.ReadInt(u"LeftSize", 100));
  p->SetRightSize(s.ReadInt(u"RightSize", 100));
  TFitToPage fit = p->GetFitToPage();
  s.ReadOrdinal(u"FitToPage", fit, fpCustom);
  p->SetFitToPage(fit);
  // The four fonts are changed in place, so the styles they hold before the load carry over into
  // the result.
  s.ReadFont(u"", p->GetFont());
  s.ReadFont(u"Fixed", p->GetFixedFont());
  s.ReadFont(u"Header", p->GetHeaderFont());
  s.ReadFont(u"Footer", p->GetFooterFont());
  p->SetPageNumSep(s.ReadText(u"PageNumSep"));
  p->SetPageSuffix(s.ReadText(u"PageSuffix"));
  p->SetPagePrefix(s.ReadText(u"PagePrefix"));
  TPrinterOrientation orientation = p->GetOrientation();
  s.ReadOrdinal(u"Orientation", orientation, poLandscape);
  p->SetOrientation(orientation);
  p->GetTitleLines()->SetText(BackslashNToCR(s.ReadText(u"TitleLines")));
  p->SetPrintGraphics(s.ReadBool(u"PrintGraphics", false));
  ini.UpdateFile();
}
