#pragma once
// The order AnsiCompareStr and AnsiCompareText follow. Off (the start): the runtime's own
// collation (base letter, then accents, then case). On: the collation rules of a locale, as the
// platform's locale-aware comparisons follow the user's locale (ICU's collator). A process-wide
// switch like FormatSettings, read at each comparison.
#include <string>

#include "platform/rtl/System.h"

// On with Locale an ICU locale name ("de_DE", "sv_SE", "en_US"); an empty name takes the process
// locale (LC_COLLATE, else ICU's default). EConvertError when no collator opens for the name (the
// switch is left as it was).
void SetLocaleCollation(bool On, const std::string& Locale = std::string());
bool GetLocaleCollation();
// The locale's comparison of A and B (-1, 0, +1): case-sensitive (tertiary strength) or not
// (secondary: accents count, case does not). False, Result untouched, while the switch is off.
bool LocaleCollate(StringView A, StringView B, bool CaseSensitive, Integer& Result);
