/*
 * Switches string comparison to a locale's rules through ICU. Two collators are opened as one pair
 * and published through an atomically exchanged shared pointer. Each comparison holds its own
 * reference, so a switch made meanwhile cannot close a collator in use. With a null pointer
 * published, LocaleCollate declines and leaves the order to its caller.
 */
#include "platform/rtl/Collation.h"

#include <unicode/ucol.h>
#include <unicode/uloc.h>

#include <clocale>
#include <cstring>
#include <memory>

#include "platform/rtl/SysUtils.h"

namespace {

// The two collators of one locale; closed with the last comparison that still holds them.
struct TCollators {
  UCollator* Case = nullptr;
  UCollator* NoCase = nullptr;
  ~TCollators() {
    if (Case) ucol_close(Case);
    if (NoCase) ucol_close(NoCase);
  }
};

std::shared_ptr<const TCollators> Current;

// The process locale for collation, as ICU names it ("de_DE.UTF-8" becomes "de_DE").
std::string ProcessLocale() {
  const char* l = std::setlocale(LC_COLLATE, nullptr);
  // "C" and "POSIX" name no language, so ICU's default stands in for them.
  std::string name = l && std::strcmp(l, "C") != 0 && std::strcmp(l, "POSIX") != 0 ? l : uloc_getDefault();
  return name.substr(0, name.find_first_of(".@"));
}

UCollator* OpenCollator(const std::string& Name, UColAttributeValue Strength) {
  UErrorCode error = U_ZERO_ERROR;
  UCollator* c = ucol_open(Name.c_str(), &error);
  if (U_FAILURE(error)) {
    if (c) ucol_close(c);
    throw EConvertError(u"No collation for locale \"" + UTF8ToString(Name) + u"\"");
  }
  ucol_setStrength(c, Strength);
  return c;
}

}  // namespace

void SetLocaleCollation(bool On, const std::string& Locale) {
  std::shared_ptr<TCollators> next;
  if (On) {
    const std::string name = Locale.empty() ? ProcessLocale() : Locale;
    // The pair is completed before it is published: if the second collator fails to open, the
    // first is closed by the destructor and Current keeps its old value.
    next = std::make_shared<TCollators>();
    next->Case = OpenCollator(name, UCOL_TERTIARY);
    next->NoCase = OpenCollator(name, UCOL_SECONDARY);
  }
  std::atomic_store(&Current, std::shared_ptr<const TCollators>(std::move(next)));
}

bool GetLocaleCollation() { return std::atomic_load(&Current) != nullptr; }

bool LocaleCollate(StringView A, StringView B, bool CaseSensitive, Integer& Result) {
  const std::shared_ptr<const TCollators> c = std::atomic_load(&Current);
  if (!c) return false;
  const UCollationResult r =
      ucol_strcoll(CaseSensitive ? c->Case : c->NoCase, reinterpret_cast<const UChar*>(A.data()),
                   static_cast<int32_t>(A.size()), reinterpret_cast<const UChar*>(B.data()), static_cast<int32_t>(B.size()));
  Result = r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
  return true;
}
