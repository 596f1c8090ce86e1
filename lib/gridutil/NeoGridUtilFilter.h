#pragma once
// Filter matching of cell text: expressions of operands joined by '&' (and) and '|', '^', ';'
// (or) with groups in parentheses; operands with the wildcards '*' and '?', the comparisons
// '>', '>=', '<', '<=' (numeric, date-time or text, whichever both sides are), '!' negation and
// double-quoted literals.
#include <memory>
#include <optional>

#include "platform/rtl/SysUtils.h"

// Whether Text matches the filter Expression (blanks outside double quotes and a leading '='
// are ignored).
bool EvalFilterExpression(StringView Expression, StringView Text, bool CaseSensitive);
// A filter expression parsed once, to be matched against many texts with MatchCompiled exactly as
// EvalFilterExpression matches them. Dates and numbers in comparisons are read with the format
// settings in force when it is compiled. Copies share the parsed form.
class TCompiledFilter {
public:
  struct TParsed;
  explicit TCompiledFilter(std::shared_ptr<const TParsed> Parsed) : FParsed(std::move(Parsed)) {}
  const TParsed& Parsed() const { return *FParsed; }

private:
  std::shared_ptr<const TParsed> FParsed;
};
TCompiledFilter CompileFilterExpression(StringView Expression, bool CaseSensitive);
bool MatchCompiled(const TCompiledFilter& Filter, StringView Text);

// What a compiled expression of one plain "*text*" operand (no '?', no comparison) looks for:
// MatchCompiled gives true exactly when the text holds Infix (without CaseSensitive: the text as
// AnsiUpperCase has it, Infix upper-cased already), or with Negate (a '!' at its end) exactly when
// it does not. Infix is held by the filter. Nothing for every other expression.
struct TPlainInfix {
  StringView Infix;
  bool CaseSensitive = false;
  bool Negate = false;
};
std::optional<TPlainInfix> PlainInfixOf(const TCompiledFilter& Filter);

// One operand: two double quotes match only the empty text; otherwise MatchFilterPattern, on the
// upper-cased texts unless CaseSensitive.
bool EvalFilterOperand(StringView Operand, StringView Text, bool CaseSensitive);
bool MatchFilterPattern(StringView Pattern, StringView Text);

// Every blank outside double quotes removed (each quote toggles inside and outside).
String StripBlanksOutsideQuotes(StringView Text);
// The first character of Set outside double quotes and at an even depth of parentheses, its
// position in Pos; character 0 and Pos -1 when there is none.
Char FindFilterOperator(StringView Set, StringView Text, Integer& Pos);
// The position of the first ')' that closes as many '(' as came before it; 0 when none.
Integer MatchingParenPos(StringView Text);
// The position of the first C outside double quotes; 0 when there is none.
Integer FindCharOutsideQuotes(StringView Text, Char C);
