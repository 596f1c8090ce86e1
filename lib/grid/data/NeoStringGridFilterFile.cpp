// TNeoStringGrid: the filter INI file: section FILTER with COUNT, one section ITEMn per item.
//
// Saving raises the file's error; loading reads and checks every item before the filter changes,
// so a file that cannot be read leaves the filter as it was.
#include <memory>
#include <vector>

#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/data/NeoFilter.h"
#include "lib/grid/data/NeoFilterDropDown.h"
#include "lib/grid/io/NeoGridTextEncoding.h"
#include "platform/rtl/IniFiles.h"

namespace {

constexpr const char16_t* FilterSection = u"FILTER";
// More items than any filter holds: a larger COUNT is a damaged file, not a request for millions
// of empty items.
constexpr Integer MaxFilterItems = 65536;

String ItemSection(Integer Index) {
  return u"ITEM" + IntToStr(Index);
}

// Reads typed values strictly: a missing or empty entry gives the default, a value that does not
// convert (or lies outside [Low, High]) raises EConvertError naming section, key and value.
class TFilterIniReader {
public:
  explicit TFilterIniReader(TCustomIniFile& Ini) : FIni(Ini) {}

  Integer Int(const String& Section, const String& Key, Integer Default, Integer Low, Integer High) {
    const String text = FIni.ReadString(Section, Key, String());
    if (text.empty()) return Default;
    Integer value = 0;
    if (!TryStrToInt(text, value) || value < Low || value > High)
      throw EConvertError(u"Invalid value \"" + text + u"\" for " + Key + u" in section [" + Section + u"]");
    return value;
  }
  bool Bool(const String& Section, const String& Key, bool Default) {
    return Int(Section, Key, Default ? 1 : 0, INT32_MIN, INT32_MAX) != 0;
  }
  String Str(const String& Section, const String& Key) { return FIni.ReadString(Section, Key, String()); }

private:
  TCustomIniFile& FIni;
};

// One item as the file describes it; Data stays fcVirtual.
struct TFilterItemValues {
  String Condition, Prefix, Suffix, FriendlyName;
  Integer Column = 0;
  TFilterOperation Operation = foSHORT;
  TFilterMethod Method = fmExpression;
  TFilterType Type = ftStartsWith;
  bool CaseSensitive = false, Enabled = true, RemoveAccented = false;

  void Read(TFilterIniReader& R, const String& S) {
    Condition = R.Str(S, u"CONDITION");
    Column = R.Int(S, u"COLUMN", 0, INT16_MIN, INT16_MAX);
    Operation = static_cast<TFilterOperation>(R.Int(S, u"OPERATION", 0, foSHORT, foOR));
    Method = static_cast<TFilterMethod>(R.Int(S, u"METHOD", 0, fmExpression, fmLiteral));
    CaseSensitive = R.Bool(S, u"CASE", false);
    Enabled = R.Bool(S, u"ENABLED", true);
    RemoveAccented = R.Bool(S, u"REMOVEACCENTED", false);
    Prefix = R.Str(S, u"PREFIX");
    Suffix = R.Str(S, u"SUFFIX");
    FriendlyName = R.Str(S, u"FRIENDLYNAME");
    Type = static_cast<TFilterType>(R.Int(S, u"TYPE", 0, ftStartsWith, ftNone));
  }
  void Store(TFilterData& Item) const {
    Item.SetCondition(Condition);
    Item.SetColumn(static_cast<SmallInt>(Column));
    Item.SetOperation(Operation);
    Item.SetMethod(Method);
    Item.SetCaseSensitive(CaseSensitive);
    Item.SetEnabled(Enabled);
    Item.SetRemoveAccented(RemoveAccented);
    Item.SetPrefix(Prefix);
    Item.SetSuffix(Suffix);
    Item.SetFriendlyName(FriendlyName);
    Item.SetFilterType(Type);
  }
};

}  // namespace

// Sections of a longer filter saved before stay in the file: COUNT decides how many are read.
void TNeoStringGrid::SaveFilter(const String& FileName) {
  TMemIniFile ini(FileName, SettingsFileEncoding(FileName));
  TFilter* filter = GetFilter();
  ini.WriteInteger(FilterSection, u"COUNT", filter->GetCount());
  for (Integer i = 0; i < filter->GetCount(); ++i) {
    const TFilterData& item = *filter->GetItems(i);
    const String s = ItemSection(i);
    ini.WriteString(s, u"CONDITION", item.GetCondition());
    ini.WriteInteger(s, u"COLUMN", item.GetColumn());
    ini.WriteInteger(s, u"OPERATION", item.GetOperation());
    ini.WriteInteger(s, u"METHOD", item.GetMethod());
    ini.WriteBool(s, u"CASE", item.GetCaseSensitive());
    ini.WriteBool(s, u"ENABLED", item.GetEnabled());
    ini.WriteBool(s, u"REMOVEACCENTED", item.GetRemoveAccented());
    ini.WriteString(s, u"PREFIX", item.GetPrefix());
    ini.WriteString(s, u"SUFFIX", item.GetSuffix());
    ini.WriteString(s, u"FRIENDLYNAME", item.GetFriendlyName());
    ini.WriteInteger(s, u"TYPE", item.GetFilterType());
  }
  ini.UpdateFile();
}

void TNeoStringGrid::LoadFilter(const String& FileName) {
  if (!FileExists(FileName)) return;
  TMemIniFile ini(FileName, SettingsFileEncoding(FileName));
  TFilterIniReader reader(ini);
  const Integer count = reader.Int(FilterSection, u"COUNT", -1, INT32_MIN, MaxFilterItems);
  if (count <= 0) return;
  std::vector<TFilterItemValues> values(static_cast<std::size_t>(count));
  for (Integer i = 0; i < count; ++i) values[static_cast<std::size_t>(i)].Read(reader, ItemSection(i));
  TFilter* filter = GetFilter();
  filter->BeginUpdate();
  filter->Clear();
  for (const TFilterItemValues& v : values) v.Store(*filter->Add());
  filter->EndUpdate();
  if (!GetFilterEdit()->GetEnabled()) return;
  const Integer row = GetFilterEdit()->GetRow();
  for (const TFilterItemValues& v : values)
    if (v.Column >= 0 && v.Column < GetColCount() && row >= 0 && row < GetRowCount()) SetCells(v.Column, row, v.Condition);
}
