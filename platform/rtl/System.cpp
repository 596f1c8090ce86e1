/*
 * Converts text between UTF-16 and UTF-8, and gives objects a run-time class identity with lookup
 * by name. Both converters put U+FFFD in place of malformed input and carry on. Class descriptors
 * are compared by address and linked through their parents, while classes without their own
 * descriptor get a name from C++ type information, decoded with the UTF-8 converter. Registration,
 * removal and lookup share one mutex-guarded table keyed by upper-case name, so a class has to be
 * registered before a lookup can find it.
 */
#include "platform/rtl/System.h"

#include <algorithm>

UTF8String UTF8Encode(StringView s) {
  UTF8String out;
  // A lower bound: each UTF-16 unit yields at least one byte, and longer output makes the string
  // grow.
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (c < 0x80) {
      // A run of ASCII is copied as one block.
      std::size_t end = i + 1;
      while (end < s.size() && s[end] < 0x80) ++end;
      const std::size_t at = out.size();
      out.resize(at + (end - i));
      std::transform(s.begin() + static_cast<std::ptrdiff_t>(i), s.begin() + static_cast<std::ptrdiff_t>(end),
                     out.begin() + static_cast<std::ptrdiff_t>(at), [](Char a) { return static_cast<char>(a); });
      // Stops one short of the run's end because the loop's own increment follows.
      i = end - 1;
      continue;
    }
    // Joins a high and a low surrogate: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600,
    // written below as F0 9F 98 80. The extra increment skips the low half.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      // A surrogate without its partner has no valid UTF-8 form.
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

String UTF8ToString(std::string_view s) {
  String out;
  out.reserve(s.size());
  // Bytes are read as unsigned so that values from 0x80 up do not turn negative in the range
  // tests.
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const std::size_t n = s.size();
  std::size_t i = 0;
  while (i < n) {
    unsigned char b = p[i];
    if (b < 0x80) {
      // A run of ASCII is copied as one block.
      std::size_t end = i + 1;
      while (end < n && p[end] < 0x80) ++end;
      const std::size_t at = out.size();
      out.resize(at + (end - i));
      std::copy(p + i, p + end, out.begin() + static_cast<std::ptrdiff_t>(at));
      i = end;
      continue;
    }
    char32_t c;
    std::size_t len;
    // The lead byte gives the sequence length and the top bits of c. Stray continuation bytes and
    // leads from 0xF8 up match none of the patterns.
    if ((b & 0xE0) == 0xC0) { c = b & 0x1F; len = 2; }
    else if ((b & 0xF0) == 0xE0) { c = b & 0x0F; len = 3; }
    else if ((b & 0xF8) == 0xF0) { c = b & 0x07; len = 4; }
    else { out += u'\uFFFD'; ++i; continue; }
    // A sequence cut off by the end of input fails here, which also keeps the loop below from
    // reading past the end.
    bool ok = i + len <= n;
    for (std::size_t k = 1; ok && k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) ok = false;
      else c = (c << 6) | (p[i + k] & 0x3F);
    }
    // Reject overlong forms, surrogates and values past U+10FFFF.
    if (ok && ((len == 2 && c < 0x80) || (len == 3 && c < 0x800) || (len == 4 && c < 0x10000) ||
               (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF))
      ok = false;
    // Only one byte is skipped, so the bytes after a bad lead are examined again: E2 82 41 gives
    // two U+FFFD and then "A".
    if (!ok) { out += u'\uFFFD'; ++i; continue; }
    if (c >= 0x10000) {
      // Splits the 20 bits left after the subtraction into two surrogates: U+1F600 leaves 0xF600,
      // giving D83D and DE00.
      c -= 0x10000;
      out += static_cast<Char>(0xD800 + (c >> 10));
      out += static_cast<Char>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<Char>(c);
    }
    i += len;
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Classes and the class registry
// ---------------------------------------------------------------------------------------------
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UnicodeCase.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

// A class counts as inheriting from itself, and a null AClass gives false.
bool TClassInfo::InheritsFrom(TClass AClass) const noexcept {
  for (TClass c = this; c; c = c->Parent)
    if (c == AClass) return true;
  return false;
}

// A descriptor without a NewInstance function marks a class that cannot be created this way. The
// result is a raw pointer that nothing here deletes.
TObject* TClassInfo::Create() const {
  if (!NewInstance) throw EAbstractError(u"Cannot create an instance of " + Name);
  return NewInstance();
}

// Arg is passed on untyped and unchecked, so it must be what this class's NewWith function
// expects.
TObject* TClassInfo::CreateWith(void* Arg) const {
  if (!NewWith) throw EAbstractError(u"Cannot create an instance of " + Name);
  return NewWith(Arg);
}

TClass TObject::StaticClass() {
  // One static descriptor gives the class a single address, which the pointer comparisons rely on.
  // The null parent ends the walk in InheritsFrom.
  static const TClassInfo info{u"TObject", nullptr, [] { return new TObject(); }, nullptr,
                               &typeid(TObject)};
  return &info;
}

namespace {

bool SameAscii(StringView a, StringView b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

String UpperKey(StringView s) {
  String k(s);
  for (Char& c : k) c = AsciiUpper(c);
  return k;
}

// Lock guards ByName. The table holds plain pointers, so a descriptor must stay alive while it is
// registered.
struct ClassRegistry {
  std::mutex Lock;
  std::unordered_map<String, TClass> ByName;   // key: upper-case name
};

ClassRegistry& Registry() {
  // Built on first use, so classes can be registered during static initialization in any order.
  static ClassRegistry r;
  return r;
}

}  // namespace

// The name of a C++ class without its namespaces, for classes that declare no class info.
String TypeInfoName(const std::type_info& Type) {
  static std::mutex lock;
  static std::unordered_map<std::type_index, String> cache;
  // Held through demangling as well as the cache access, and callers receive a copy of the cached
  // name.
  std::lock_guard guard(lock);
  auto it = cache.find(Type);
  if (it != cache.end()) return it->second;
  int status = 0;
  // __cxa_demangle returns malloc'ed memory, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(Type.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : Type.name();
  // Strip namespaces of the class itself (template arguments keep theirs).
  std::size_t cut = 0, depth = 0;
  // Only a "::" outside angle brackets moves the cut: "a::B<c::D>" becomes "B<c::D>".
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '<') ++depth;
    else if (name[i] == '>') --depth;
    else if (depth == 0 && name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') cut = i + 2;
  }
  return cache[Type] = UTF8ToString(name.substr(cut));
}

String TObject::ClassName() const {
  TClass c = ClassType();
  // ClassType may return an ancestor's descriptor when the actual class declares none, so its name
  // is used only if the type matches exactly.
  if (*c->TypeId == typeid(*this)) return c->Name;
  return TypeInfoName(typeid(*this));
}

bool TObject::ClassNameIs(StringView AName) const { return SameAscii(ClassName(), AName); }

void RaiseInvalidCast() { throw EInvalidCast(u"Invalid class typecast"); }

void RegisterClass(TClass AClass) {
  auto& r = Registry();
  std::lock_guard lock(r.Lock);
  // try_emplace leaves an existing entry alone, so registering the same class twice is harmless
  // and a name clash throws with the table unchanged.
  auto [it, added] = r.ByName.try_emplace(UpperKey(AClass->Name), AClass);
  if (!added && it->second != AClass)
    throw EFilerError(u"A class named " + AClass->Name + u" already exists");
}

void RegisterClasses(std::initializer_list<TClass> AClasses) {
  // If one class throws, those before it stay registered.
  for (TClass c : AClasses) RegisterClass(c);
}

void UnRegisterClass(TClass AClass) {
  auto& r = Registry();
  std::lock_guard lock(r.Lock);
  auto it = r.ByName.find(UpperKey(AClass->Name));
  // The pointer check keeps a class from removing a different one registered under the same name.
  if (it != r.ByName.end() && it->second == AClass) r.ByName.erase(it);
}

TClass GetClass(StringView AClassName) {
  auto& r = Registry();
  std::lock_guard lock(r.Lock);
  auto it = r.ByName.find(UpperKey(AClassName));
  // An unknown name gives null here, which FindClass turns into an exception.
  return it == r.ByName.end() ? nullptr : it->second;
}

TClass FindClass(StringView AClassName) {
  if (TClass c = GetClass(AClassName)) return c;
  throw EClassNotFound(u"Class " + String(AClassName) + u" not found");
}
