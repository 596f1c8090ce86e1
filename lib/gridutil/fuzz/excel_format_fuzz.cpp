// libFuzzer target: spreadsheet number formats over arbitrary format strings and values (see
// README.md beside this file).
//
// The first byte picks the value's type (Double, Date, Integer, Currency, text, Boolean), the
// German settings and the 1904 date system; the next eight bytes are the value's bits; the rest is
// the format as UTF-8. The interpreter may answer anything but must not crash, throw or hang, and
// its text must stay within a linear bound of the format's length plus the number's digits.
#include <cstdint>
#include <cstdlib>
#include <cmath>
#include <cstring>

#include "lib/gridutil/NeoGridUtilExcel.h"

namespace {

Variant FuzzValue(std::uint8_t Kind, double Bits) {
  switch (Kind % 6) {
    case 0: return Variant(Bits);
    case 1: return Variant::FromDate(Bits);
    case 2: return Variant(static_cast<Integer>(std::isfinite(Bits) && std::fabs(Bits) < 2e9 ? Bits : 0));
    case 3: return Variant::FromCurrency(std::isfinite(Bits) && std::fabs(Bits) < 9e14 ? Bits : 0);
    case 4: return Variant(u"text");
    default: return Variant(Bits != 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  if (Size < 9) return 0;
  const std::uint8_t Flags = Data[0];
  double Bits = 0;
  std::memcpy(&Bits, Data + 1, sizeof Bits);
  FormatSettings = (Flags & 0x40) ? TFormatSettings::German() : TFormatSettings::USEnglish();
  const String Format = UTF8ToString(std::string_view(reinterpret_cast<const char*>(Data + 9), Size - 9));
  const Variant Value = FuzzValue(Flags & 0x3F, Bits);
  TColor Color = 0;
  bool IsDate = false, IsTime = false;
  String Text;
  try {
    Text = ExcelFormatValue(Value, Format, (Flags & 0x80) != 0, nullptr, Color, IsDate, IsTime);
  } catch (...) {
    std::abort();
  }
  // Every format character starts at most one piece of output: a date name or settings pattern
  // (well below 64 characters) or a number (at most 309 integer digits, 103 thousands
  // separators, 15 decimals, sign and point), and the plain text is one number.
  const std::size_t Digits = 309 + 103 + 17;
  if (Text.size() > (Format.size() + 1) * (Digits + 64)) std::abort();
  return 0;
}
