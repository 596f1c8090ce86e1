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

// A pattern looked for in many texts as AnsiUpperCase has them, with the answers of UpperCasePos
// and UpperCaseStartsWith. The usual case goes without mapping each unit: a pattern of ASCII
// characters and no small letter in a text of ASCII units alone, where upper-casing is A-Z for
// a-z and nothing else; the places where the pattern's first and last characters stand, in either
// case, are found a block of units at a time. A text holding any other unit (a few of them
// upper-case to ASCII letters: the dotless i to I, the long s to S) and a pattern holding any
// other character are searched by UpperCasePos and UpperCaseStartsWith themselves.
class TUpperCaseNeedle {
public:
  // UpperPattern: upper-cased by the caller (AnsiUpperCase).
  explicit TUpperCaseNeedle(StringView UpperPattern);
  // UpperCasePos(Text, the pattern) != npos.
  bool FoundIn(StringView Text) const;
  // UpperCaseStartsWith(Text, the pattern).
  bool Starts(StringView Text) const;

private:
  String FPattern;
  bool FAscii;   // ASCII characters, no small letter
};
