#pragma once
// Spreadsheet number formats: turns a value and a custom number-format string of spreadsheet
// applications (up to four sections, bracketed conditions, colour names, locale and currency codes,
// elapsed-time codes, date and time codes, digit placeholders, literals, the text placeholder '@')
// into display text. Stateless apart from one module-wide set of date/time format settings.
#include "platform/rtl/Variants.h"
#include "platform/ui/Graphics.h"

// The grid's entry: the 1904 date system off, no caller settings; the colour and the date and
// time flags are dropped.
String ExcelFormatValue(const Variant& Value, StringView Format);

// The full form. Color is written only when a colour code at the start of the used section is
// recognised; IsDate and IsTime start false. Settings (may be nullptr) gives the patterns of the
// system date and time codes [$-F800] and [$-F400].
String ExcelFormatValue(const Variant& Value, StringView Format, bool Is1904, const TFormatSettings* Settings,
                        TColor& Color, bool& IsDate, bool& IsTime);
