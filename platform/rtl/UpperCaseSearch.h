#pragma once
// Searching a text as AnsiUpperCase upper-cases it, without making the upper-cased copy. The
// pattern is upper-cased once by the caller; each unit of the text is upper-cased when the
// comparison reaches it (ASCII directly, any other code point by its simple case mapping).
// Case mapping keeps every code point in its plane, so unit I of the upper-cased text is the
// upper-cased unit I of the text, and positions are those of the text itself.
#include "platform/rtl/System.h"

// Unit I of AnsiUpperCase(Text); I < Text.size().
Char UpperUnitAt(StringView Text, std::size_t I);
// AnsiUpperCase(Text).find(UpperPattern, From).
std::size_t UpperCasePos(StringView Text, StringView UpperPattern, std::size_t From = 0);
// AnsiUpperCase(Text) starts with UpperPattern.
bool UpperCaseStartsWith(StringView Text, StringView UpperPattern);
// AnsiUpperCase(Text) == UpperPattern.
bool UpperCaseEquals(StringView Text, StringView UpperPattern);
