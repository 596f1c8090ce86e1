#include "lib/gridutil/NeoGridUtilFilter.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

#include "lib/gridutil/NeoGridUtilDates.h"
#include "lib/gridutil/NeoGridUtilNumbers.h"
#include "platform/rtl/CharLanes.h"
#include "platform/rtl/LinearSearch.h"
#include "platform/rtl/UpperCaseSearch.h"

namespace {

// Groups nest at most this deep; a deeper group is matched as plain text, so that no filter text
// can exhaust the stack.
constexpr int MaxGroupDepth = 64;

bool IsJoinOperator(Char C) { return C == u';' || C == u'^' || C == u'&' || C == u'|'; }

// Joins the value of the next operand to the result so far by the operator before it.
bool Combine(Char Operator, bool Result, bool Value) {
  switch (Operator) {
    case u'&': return Result && Value;
    case u';':
    case u'^':
    case u'|': return Result || Value;
    default: return Value;
  }
}

// ---- comparisons

// -1, 0 or 1 as A is below, equal to or above B.
template <typename T>
int Order(T A, T B) {
  return A < B ? -1 : (A > B ? 1 : 0);
}

// A number in its common plain form, read without the general scan: an optional minus, then at
// most 15 digits among the locale's thousand separators with at most one decimal separator, and
// no date separator anywhere. The digits make an integer a double holds exactly, divided by an
// exact power of ten in one correctly rounded step: the value the general reading gives. Such a
// text is never a date. False: the text needs the general reading (so does every text while a
// separator is a digit).
bool TryQuickNumber(StringView Text, Double& Value) {
  static constexpr Double PowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const auto digit = [](Char C) { return static_cast<unsigned>(C - u'0') <= 9; };
  const Char date = FormatSettings.DateSeparator, decimal = FormatSettings.DecimalSeparator,
             thousand = FormatSettings.ThousandSeparator;
  if (digit(date) || digit(decimal) || digit(thousand)) return false;
  Int64 n = 0;
  std::size_t digits = 0, fraction = 0;
  bool point = false, minus = false;
  for (const Char c : Text) {
    if (digit(c)) {
      if (++digits > 15) return false;
      n = n * 10 + (c - u'0');
      fraction += point;
    } else if (c == date) {
      return false;
    } else if (c == decimal) {   // before the thousand separator, as the general reading sees them
      if (point) return false;
      point = true;
    } else if (c != thousand) {
      if (c != u'-' || minus || digits != 0 || point) return false;
      minus = true;
    }
  }
  if (digits == 0) return false;
  const Double value = static_cast<Double>(n) / PowersOfTen[fraction];
  Value = minus ? -value : value;
  return true;
}

// Both texts as numbers, with the locale's separators read as '.' decimals.
bool TryFilterNumber(StringView Text, Double& Value) {
  if (TryQuickNumber(Text, Value)) return true;
  static const TFormatSettings dotDecimals = TFormatSettings::USEnglish();
  return TryStrToFloat(DotDecimalText(Text), Value, dotDecimals);
}

// Text against Value: numerically when both are numbers and neither a date-time, as date-times
// when both are, else as text (the first 255 characters, ordinal).
int CompareFilterValues(StringView Text, StringView Value) {
  TDateTime textDate = 0, valueDate = 0;
  const bool textIsDate = ParseDateTimeText(Text, textDate);
  const bool valueIsDate = ParseDateTimeText(Value, valueDate);
  Double a = 0, b = 0;
  if (!textIsDate && !valueIsDate && TryFilterNumber(Text, a) && TryFilterNumber(Value, b))
    return Order(a, b);
  if (textIsDate && valueIsDate) return Order(textDate, valueDate);
  return Order(CompareStr(Text.substr(0, 255), Value.substr(0, 255)), 0);
}

struct TComparison {
  bool Given = false;
  bool Holds = false;
};

// The comparison that Pattern states with Operator ('>' or '<', either followed by '=') outside
// double quotes: false when there is none. The value follows after blanks and runs to a blank,
// '&', '|' or ')' outside quotes, or the end; a leading and a trailing quote are left out.
bool ParseComparison(StringView Pattern, Char Operator, bool& OrEqual, StringView& Value) {
  const Integer at = FindCharOutsideQuotes(Pattern, Operator);
  if (at == 0) return false;
  std::size_t k = static_cast<std::size_t>(at);
  OrEqual = k < Pattern.size() && Pattern[k] == u'=';
  if (OrEqual) ++k;
  while (k < Pattern.size() && Pattern[k] == u' ') ++k;
  const std::size_t start = k;
  bool quoted = false;
  for (; k < Pattern.size(); ++k) {
    const Char c = Pattern[k];
    if (c == u'"') {
      quoted = !quoted;
    } else if (!quoted && (c == u' ' || c == u'&' || c == u'|' || c == u')')) {
      break;
    }
  }
  Value = Pattern.substr(start, k - start);
  if (Value.starts_with(u'"')) Value.remove_prefix(1);
  if (Value.ends_with(u'"')) Value.remove_suffix(1);
  return true;
}

// The test "Text Operator Value" that Pattern states with Operator (see ParseComparison).
TComparison FindComparison(StringView Pattern, StringView Text, Char Operator) {
  TComparison result;
  bool orEqual = false;
  StringView value;
  if (!ParseComparison(Pattern, Operator, orEqual, value)) return result;
  result.Given = true;
  const int order = CompareFilterValues(Text, value);
  result.Holds = Operator == u'>' ? (orEqual ? order >= 0 : order > 0) : (orEqual ? order <= 0 : order < 0);
  return result;
}

// ---- wildcards

enum TWildKind { wkChar, wkAny, wkRun };
struct TWildToken {
  TWildKind Kind;
  Char C;
};

// The pattern as tokens: '*' runs (several count as one), '?' any one character, everything
// else (and everything inside a double-quoted literal, where "" is a quote character) itself;
// '!' marks negation unless the pattern starts with a quote.
std::vector<TWildToken> Tokenize(StringView Pattern, bool& Negate) {
  std::vector<TWildToken> tokens;
  const bool bangIsLiteral = Pattern.starts_with(u'"');
  bool literal = false;
  for (std::size_t i = 0; i < Pattern.size(); ++i) {
    const Char c = Pattern[i];
    if (c == u'"') {
      if (i + 1 < Pattern.size() && Pattern[i + 1] == u'"') {
        tokens.push_back({wkChar, u'"'});
        ++i;
      } else {
        literal = !literal;
      }
    } else if (literal) {
      tokens.push_back({wkChar, c});
    } else if (c == u'*') {
      if (tokens.empty() || tokens.back().Kind != wkRun) tokens.push_back({wkRun, 0});
    } else if (c == u'?') {
      tokens.push_back({wkAny, 0});
    } else if (c == u'!' && !bangIsLiteral) {
      Negate = true;
    } else {
      tokens.push_back({wkChar, c});
    }
  }
  return tokens;
}

// The first place of Needle (not empty) in Text, or npos, in time linear in both.
std::size_t FindLiteral(StringView Text, StringView Needle) {
  return FindLinear(Text.size(), [Text](std::size_t I) { return Text[I]; }, Needle, 0);
}

bool TokenMatches(const TWildToken& Token, Char C) { return Token.Kind == wkAny || Token.C == C; }

// A run of Length tokens, characters and '?' only, between the runs of a pattern.
struct TSegment {
  const TWildToken* Tokens;
  std::size_t Length;
  bool At(StringView Text, std::size_t Place) const {
    for (std::size_t k = 0; k < Length; ++k)
      if (!TokenMatches(Tokens[k], Text[Place + k])) return false;
    return true;
  }
  bool Literal() const {
    return std::none_of(Tokens, Tokens + Length, [](const TWildToken& T) { return T.Kind == wkAny; });
  }
  String Characters() const {
    String text(Length, u' ');
    for (std::size_t k = 0; k < Length; ++k) text[k] = Tokens[k].C;
    return text;
  }
};

// The first place at or after From where Segment matches Text, or npos. Every place is tried in
// turn while Budget lasts (the characters compared are taken from it); a segment of characters
// alone is then found by FindLiteral. A segment with '?' goes on trying every place.
std::size_t FindSegment(const TSegment& Segment, StringView Text, std::size_t From, std::size_t& Budget) {
  for (std::size_t p = From; p + Segment.Length <= Text.size(); ++p) {
    std::size_t k = 0;
    while (k < Segment.Length && TokenMatches(Segment.Tokens[k], Text[p + k])) ++k;
    if (k == Segment.Length) return p;
    Budget -= std::min(Budget, k + 1);
    if (Budget == 0 && Segment.Literal()) {
      const std::size_t found = FindLiteral(Text.substr(p + 1), Segment.Characters());
      return found == StringView::npos ? found : p + 1 + found;
    }
  }
  return StringView::npos;
}

// Whether the tokens cover all of Text. The tokens before the first run must start the text and
// those after the last run end it; each group of tokens between runs takes the first place left
// where it matches, since a later place leaves less to the groups after it. Patterns without '?'
// take time linear in the pattern and the text.
bool MatchTokens(const std::vector<TWildToken>& Tokens, StringView Text) {
  const std::size_t n = Tokens.size();
  const auto isRun = [&](std::size_t I) { return Tokens[I].Kind == wkRun; };
  std::size_t head = 0;
  while (head < n && !isRun(head)) ++head;
  if (head == n) return Text.size() == n && TSegment{Tokens.data(), n}.At(Text, 0);
  std::size_t tail = n;
  while (!isRun(tail - 1)) --tail;
  const std::size_t tailLength = n - tail;
  if (head + tailLength > Text.size()) return false;
  if (!TSegment{Tokens.data(), head}.At(Text, 0) ||
      !TSegment{Tokens.data() + tail, tailLength}.At(Text, Text.size() - tailLength))
    return false;
  const StringView between = Text.substr(head, Text.size() - tailLength - head);
  std::size_t budget = LinearSearchBudget(between.size()), at = 0;
  for (std::size_t i = head; i < tail;) {
    if (isRun(i)) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (!isRun(end)) ++end;
    const TSegment segment{Tokens.data() + i, end - i};
    const std::size_t found = FindSegment(segment, between, at, budget);
    if (found == StringView::npos) return false;
    at = found + segment.Length;
    i = end;
  }
  return true;
}

// ---- expressions

// An operand against the cell text as the expression compares it: Subject is the text itself, or
// upper-cased (once for all operands) unless CaseSensitive.
bool MatchOperand(StringView Operand, StringView Subject, bool CaseSensitive) {
  if (Operand == u"\"\"") return Subject.empty();
  if (CaseSensitive) return MatchFilterPattern(Operand, Subject);
  return MatchFilterPattern(AnsiUpperCase(Operand), Subject);
}

// The ')' that closes each '(' of an expression, found in one pass, so that the groups of an
// expression are told without counting its parentheses again for each (a text of nested or open
// parentheses would take time growing with the square of its length).
class TParenMatches {
public:
  explicit TParenMatches(StringView Expression) : FStart(Expression.data()), FClose(Expression.size(), None) {
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < Expression.size(); ++i) {
      if (Expression[i] == u'(') {
        open.push_back(i);
      } else if (Expression[i] == u')' && !open.empty()) {
        FClose[open.back()] = i;
        open.pop_back();
      }
    }
  }
  // MatchingParenPos(Part) for a Part of the expression that starts with '('.
  std::size_t MatchingParen(StringView Part) const {
    const auto at = static_cast<std::size_t>(Part.data() - FStart);
    const std::size_t close = FClose[at];
    return close != None && close - at < Part.size() ? close - at + 1 : 0;
  }

private:
  static constexpr std::size_t None = static_cast<std::size_t>(-1);
  const Char* FStart;
  std::vector<std::size_t> FClose;   // by the index of a '(': the index of its ')', or None
};

// The length of the group at the start of S (a part of the expression Parens holds), up to and
// including its ')', when S starts with '(' and its matching ')' is followed by an operator or
// ends S; 0 otherwise.
std::size_t LeadingGroup(StringView S, const TParenMatches& Parens, int Depth) {
  if (Depth >= MaxGroupDepth || !S.starts_with(u'(')) return 0;
  const std::size_t close = Parens.MatchingParen(S);
  if (close == 0 || (close < S.size() && !IsJoinOperator(S[close]))) return 0;
  return close;
}

bool EvalPrepared(StringView S, const TParenMatches& Parens, StringView Subject, bool CaseSensitive, int Depth) {
  bool result = false;
  Char previous = 0;
  for (;;) {
    Integer at = 0;
    Char op = FindFilterOperator(u"(;^&|", S, at);
    if (op == 0) break;
    bool value;
    if (const std::size_t group = LeadingGroup(S, Parens, Depth)) {
      value = EvalPrepared(S.substr(1, group - 2), Parens, Subject, CaseSensitive, Depth + 1);
      if (group == S.size()) return Combine(previous, result, value);
      op = S[group];
      S.remove_prefix(group + 1);
    } else {
      value = MatchOperand(S.substr(0, static_cast<std::size_t>(at - 1)), Subject, CaseSensitive);
      S.remove_prefix(static_cast<std::size_t>(at));
    }
    result = Combine(previous, result, value);
    previous = op;
  }
  // The last operand; a group standing alone or last is an expression of its own.
  const std::size_t group = LeadingGroup(S, Parens, Depth);
  const bool value = group != 0 && group == S.size()
                         ? EvalPrepared(S.substr(1, group - 2), Parens, Subject, CaseSensitive, Depth + 1)
                         : MatchOperand(S, Subject, CaseSensitive);
  return Combine(previous, result, value);
}

// ---- the compiled form: the same parse, done once

// The value side of a comparison read once: as a date-time, a number and a text.
struct TCompiledComparison {
  bool Given = false;
  Char Operator = 0;
  bool OrEqual = false;
  String Value;
  bool ValueIsDate = false, ValueIsNumber = false;
  TDateTime ValueDate = 0;
  Double ValueNumber = 0;
};

// CompareFilterValues with the value side read beforehand.
int CompareToCompiledGenerally(StringView Text, const TCompiledComparison& C) {
  TDateTime textDate = 0;
  if (C.ValueIsDate && ParseDateTimeText(Text, textDate)) return Order(textDate, C.ValueDate);
  Double a = 0;
  if (!C.ValueIsDate && C.ValueIsNumber && TryFilterNumber(Text, a) && !ParseDateTimeText(Text, textDate))
    return Order(a, C.ValueNumber);
  return Order(CompareStr(Text.substr(0, 255), StringView(C.Value).substr(0, 255)), 0);
}

// The same, first for a number value and a text in the quick number form (a number and no date).
int CompareToCompiled(StringView Text, const TCompiledComparison& C) {
  Double a = 0;
  if (C.ValueIsNumber && !C.ValueIsDate && TryQuickNumber(Text, a)) return Order(a, C.ValueNumber);
  return CompareToCompiledGenerally(Text, C);
}

bool CompiledComparisonHolds(StringView Text, const TCompiledComparison& C) {
  if (!C.Given) return false;
  const int order = CompareToCompiled(Text, C);
  return C.Operator == u'>' ? (C.OrEqual ? order >= 0 : order > 0) : (C.OrEqual ? order <= 0 : order < 0);
}

// FindComparison's parse of Pattern without a text to compare.
TCompiledComparison CompileComparison(StringView Pattern, Char Operator) {
  TCompiledComparison result;
  result.Operator = Operator;
  StringView value;
  if (!ParseComparison(Pattern, Operator, result.OrEqual, value)) return result;
  result.Given = true;
  result.Value = String(value);
  result.ValueIsDate = ParseDateTimeText(value, result.ValueDate);
  result.ValueIsNumber = TryFilterNumber(value, result.ValueNumber);
  return result;
}

// MatchOperand's operand, parsed: either the empty-text test or MatchFilterPattern's pattern.
struct TCompiledOperand {
  bool EmptyOnly = false;
  TCompiledComparison Greater, Less;
  bool BangGiven = false, HasCaret = false, HasAmpersand = false, Negate = false;
  std::vector<TWildToken> Tokens;
  // The characters between the runs of a pattern "*text*" (no '?'): the tokens match exactly the
  // texts that hold them. Empty for every other pattern.
  String Infix;
  // The characters before the one run of a pattern "text*" (no '?'): the tokens match exactly the
  // texts that start with them. Empty for every other pattern.
  String Prefix;
};

// Tokens of the form run, characters, run: those characters.
String InfixOf(const std::vector<TWildToken>& Tokens) {
  String infix;
  if (Tokens.size() < 3 || Tokens.front().Kind != wkRun || Tokens.back().Kind != wkRun) return infix;
  for (std::size_t i = 1; i + 1 < Tokens.size(); ++i) {
    if (Tokens[i].Kind != wkChar) return String();
    infix += Tokens[i].C;
  }
  return infix;
}

// Whether Infix (not empty) stands in Text. The places where its first and its last character
// stand at the right distance are found a block at a time (the last block may overlap the one
// before it), and only they are compared with the whole infix; when those comparisons have used up
// the search budget (an infix that almost stands everywhere), FindLiteral searches the rest.
bool HoldsInfix(StringView Text, StringView Infix) {
  using namespace charlanes;
  const std::size_t n = Infix.size();
  if (Text.size() < n) return false;
  const std::size_t places = Text.size() - n + 1;
  const Char* const text = Text.data();
  const Char first = Infix.front(), last = Infix.back();
  std::size_t budget = LinearSearchBudget(Text.size());
  const auto at = [&](std::size_t Place) {
    budget -= std::min(budget, n);
    return StringView(text + Place, n) == Infix;
  };
  const auto rest = [&](std::size_t From) { return FindLiteral(Text.substr(From), Infix) != StringView::npos; };
  if (places < Lanes) {
    for (std::size_t i = 0; i < places; ++i) {
      if (text[i] == first && text[i + n - 1] == last && at(i)) return true;
      if (budget == 0) return rest(i + 1);
    }
    return false;
  }
  const TLanes firsts = Splat(first), lasts = Splat(last);
  for (std::size_t i = 0;; i += Lanes) {
    const std::size_t start = std::min(i, places - Lanes);
    for (unsigned hits = Mask((Load(text + start) == firsts) & (Load(text + start + n - 1) == lasts)); hits != 0;
         hits = WithoutLowestLane(hits)) {
      if (at(start + LowestLane(hits))) return true;
      if (budget == 0) return rest(start);
    }
    if (start == places - Lanes) return false;
  }
}

// Tokens of the form characters, run: those characters.
String PrefixOf(const std::vector<TWildToken>& Tokens) {
  String prefix;
  if (Tokens.size() < 2 || Tokens.back().Kind != wkRun) return prefix;
  for (std::size_t i = 0; i + 1 < Tokens.size(); ++i) {
    if (Tokens[i].Kind != wkChar) return String();
    prefix += Tokens[i].C;
  }
  return prefix;
}

TCompiledOperand CompileOperand(StringView Operand, bool CaseSensitive) {
  TCompiledOperand result;
  if (Operand == u"\"\"") {
    result.EmptyOnly = true;
    return result;
  }
  const String pattern = CaseSensitive ? String(Operand) : AnsiUpperCase(Operand);
  result.Greater = CompileComparison(pattern, u'>');
  result.Less = CompileComparison(pattern, u'<');
  const Integer bang = FindCharOutsideQuotes(pattern, u'!');
  result.BangGiven = bang > 0 && static_cast<std::size_t>(bang) < pattern.size();
  result.HasCaret = FindCharOutsideQuotes(pattern, u'^') > 0;
  result.HasAmpersand = FindCharOutsideQuotes(pattern, u'&') > 0;
  result.Tokens = Tokenize(pattern, result.Negate);
  result.Infix = InfixOf(result.Tokens);
  result.Prefix = PrefixOf(result.Tokens);
  return result;
}

// The comparisons of an operand that has any: their answer, or none when the pattern decides.
[[gnu::noinline]] std::optional<bool> MatchComparisons(const TCompiledOperand& O, StringView Subject) {
  const bool greaterGiven = O.Greater.Given || O.BangGiven, lessGiven = O.Less.Given || O.BangGiven;
  const bool greater = CompiledComparisonHolds(Subject, O.Greater);
  const bool less = CompiledComparisonHolds(Subject, O.Less);
  if (O.HasCaret) return greater || less;
  if (O.HasAmpersand && greaterGiven && lessGiven) return greater && less;
  if (greater || less) return true;
  return std::nullopt;
}

bool MatchCompiledOperand(const TCompiledOperand& O, StringView Subject) {
  if (O.EmptyOnly) return Subject.empty();
  if (O.Greater.Given || O.Less.Given || O.BangGiven)
    if (const std::optional<bool> compared = MatchComparisons(O, Subject)) return *compared;
  const bool matched = O.Infix.empty() ? MatchTokens(O.Tokens, Subject) : HoldsInfix(Subject, O.Infix);
  return matched != O.Negate;
}

}  // namespace

// An expression as EvalPrepared walks it: groups of terms, each an operand or a nested group,
// joined to the result so far by the operator before it (none for the first).
struct TCompiledFilter::TParsed {
  struct TTerm {
    Char Operator;
    bool IsGroup;
    std::size_t Index;
  };
  bool CaseSensitive = false;
  std::vector<std::vector<TTerm>> Groups;
  std::vector<TCompiledOperand> Operands;

  // An operand is compiled once however often the expression repeats it.
  std::size_t AddOperand(StringView Operand) {
    const auto [at, added] = OperandIndex.try_emplace(String(Operand), Operands.size());
    if (added) Operands.push_back(CompileOperand(Operand, CaseSensitive));
    return at->second;
  }
  std::unordered_map<String, std::size_t> OperandIndex;   // while compiling: each operand's index

  // EvalPrepared's walk over S, recording what it would evaluate.
  std::size_t AddGroup(StringView S, const TParenMatches& Parens, int Depth) {
    const std::size_t index = Groups.size();
    Groups.emplace_back();
    auto add = [&](Char Operator, bool IsGroup, std::size_t Index) { Groups[index].push_back({Operator, IsGroup, Index}); };
    Char previous = 0;
    for (;;) {
      Integer at = 0;
      Char op = FindFilterOperator(u"(;^&|", S, at);
      if (op == 0) break;
      if (const std::size_t group = LeadingGroup(S, Parens, Depth)) {
        add(previous, true, AddGroup(S.substr(1, group - 2), Parens, Depth + 1));
        if (group == S.size()) return index;
        op = S[group];
        S.remove_prefix(group + 1);
      } else {
        add(previous, false, AddOperand(S.substr(0, static_cast<std::size_t>(at - 1))));
        S.remove_prefix(static_cast<std::size_t>(at));
      }
      previous = op;
    }
    const std::size_t group = LeadingGroup(S, Parens, Depth);
    if (group != 0 && group == S.size())
      add(previous, true, AddGroup(S.substr(1, group - 2), Parens, Depth + 1));
    else
      add(previous, false, AddOperand(S));
    return index;
  }

  // The operand when the expression is that one operand alone; whether it is a plain "*text*" or
  // "text*" pattern (possibly negated), matched by its infix or its prefix alone (without case,
  // through Needle).
  const TCompiledOperand* Single = nullptr;
  enum TPlain { plNone, plInfix, plPrefix } Plain = plNone;
  std::optional<TUpperCaseNeedle> Needle;

  [[gnu::noinline]] bool MatchAll(StringView Subject) const {
    return Single ? MatchCompiledOperand(*Single, Subject) : Match(0, Subject);
  }

  bool Match(std::size_t Group, StringView Subject) const {
    bool result = false;
    for (const TTerm& t : Groups[Group]) {
      const bool value = t.IsGroup ? Match(t.Index, Subject) : MatchCompiledOperand(Operands[t.Index], Subject);
      result = Combine(t.Operator, result, value);
    }
    return result;
  }
};

TCompiledFilter CompileFilterExpression(StringView Expression, bool CaseSensitive) {
  auto parsed = std::make_shared<TCompiledFilter::TParsed>();
  parsed->CaseSensitive = CaseSensitive;
  String s = StripBlanksOutsideQuotes(Trim(Expression));
  if (s.starts_with(u'=')) s.erase(0, 1);
  parsed->AddGroup(s, TParenMatches(s), 0);
  parsed->OperandIndex = {};
  const auto& terms = parsed->Groups.front();
  if (parsed->Groups.size() == 1 && terms.size() == 1 && !terms.front().IsGroup) {
    const TCompiledOperand& single = parsed->Operands[terms.front().Index];
    parsed->Single = &single;
    if (!single.EmptyOnly && !single.Greater.Given && !single.Less.Given && !single.BangGiven) {
      if (!single.Infix.empty()) parsed->Plain = TCompiledFilter::TParsed::plInfix;
      if (!single.Prefix.empty()) parsed->Plain = TCompiledFilter::TParsed::plPrefix;
    }
    if (parsed->Plain != TCompiledFilter::TParsed::plNone && !CaseSensitive)
      parsed->Needle.emplace(parsed->Plain == TCompiledFilter::TParsed::plInfix ? single.Infix : single.Prefix);
  }
  return TCompiledFilter(std::move(parsed));
}

namespace {

// MatchCompiled without case: ASCII text is upper-cased into a buffer kept for the thread (the
// simple case mapping of ASCII is A-Z for a-z); any other text through AnsiUpperCase.
[[gnu::noinline]] bool MatchUpperCased(const TCompiledFilter::TParsed& p, StringView Text) {
  thread_local String upper;
  upper.resize(Text.size());
  for (std::size_t i = 0; i < Text.size(); ++i) {
    const Char c = Text[i];
    if (c >= 0x80) return p.MatchAll(AnsiUpperCase(Text));
    upper[i] = c >= u'a' && c <= u'z' ? static_cast<Char>(c - (u'a' - u'A')) : c;
  }
  return p.MatchAll(upper);
}

// A plain "*text*" or "text*" pattern on its own: without case looked for in the text as
// upper-cased, without the copy.
bool MatchPlain(const TCompiledFilter::TParsed& p, StringView Text) {
  const TCompiledOperand& single = *p.Single;
  bool found = false;
  if (p.Plain == TCompiledFilter::TParsed::plInfix)
    found = p.Needle ? p.Needle->FoundIn(Text) : HoldsInfix(Text, single.Infix);
  else
    found = p.Needle ? p.Needle->Starts(Text) : Text.starts_with(single.Prefix);
  return found != single.Negate;
}

}  // namespace

bool MatchCompiled(const TCompiledFilter& Filter, StringView Text) {
  const TCompiledFilter::TParsed& p = Filter.Parsed();
  if (p.Plain != TCompiledFilter::TParsed::plNone) return MatchPlain(p, Text);
  if (!p.CaseSensitive) return MatchUpperCased(p, Text);
  return p.MatchAll(Text);
}

std::optional<TPlainInfix> PlainInfixOf(const TCompiledFilter& Filter) {
  const TCompiledFilter::TParsed& p = Filter.Parsed();
  if (p.Plain != TCompiledFilter::TParsed::plInfix) return std::nullopt;
  return TPlainInfix{p.Single->Infix, p.CaseSensitive, p.Single->Negate};
}

String StripBlanksOutsideQuotes(StringView Text) {
  String result;
  result.reserve(Text.size());
  bool quoted = false;
  for (Char c : Text) {
    if (c == u'"') quoted = !quoted;
    if (c != u' ' || quoted) result += c;
  }
  return result;
}

Char FindFilterOperator(StringView Set, StringView Text, Integer& Pos) {
  std::size_t quotes = 0;
  std::size_t depth = 0;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    const Char c = Text[i];
    if (c == u'"') ++quotes;
    if (c == u'(') {
      ++depth;
    } else if (c == u')' && depth > 0) {
      --depth;
    }
    if (quotes % 2 == 0 && depth % 2 == 0 && Set.find(c) != StringView::npos) {
      Pos = static_cast<Integer>(i) + 1;
      return c;
    }
  }
  Pos = -1;
  return 0;
}

Integer MatchingParenPos(StringView Text) {
  std::size_t open = 0, close = 0;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == u'(') ++open;
    if (Text[i] == u')' && ++close == open) return static_cast<Integer>(i) + 1;
  }
  return 0;
}

Integer FindCharOutsideQuotes(StringView Text, Char C) {
  bool quoted = false;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == u'"') {
      quoted = !quoted;
    } else if (!quoted && Text[i] == C) {
      return static_cast<Integer>(i) + 1;
    }
  }
  return 0;
}

bool MatchFilterPattern(StringView Pattern, StringView Text) {
  TComparison greater = FindComparison(Pattern, Text, u'>');
  TComparison less = FindComparison(Pattern, Text, u'<');
  const Integer bang = FindCharOutsideQuotes(Pattern, u'!');
  if (bang > 0 && static_cast<std::size_t>(bang) < Pattern.size()) {
    // A negation counts as a stated test in the range and either-or forms.
    greater.Given = true;
    less.Given = true;
  }
  if (FindCharOutsideQuotes(Pattern, u'^') > 0 && (greater.Given || less.Given)) return greater.Holds || less.Holds;
  if (FindCharOutsideQuotes(Pattern, u'&') > 0 && greater.Given && less.Given) return greater.Holds && less.Holds;
  if ((greater.Given && greater.Holds) || (less.Given && less.Holds)) return true;

  bool negate = false;
  const std::vector<TWildToken> tokens = Tokenize(Pattern, negate);
  return MatchTokens(tokens, Text) != negate;
}

bool EvalFilterOperand(StringView Operand, StringView Text, bool CaseSensitive) {
  if (CaseSensitive) return MatchOperand(Operand, Text, true);
  return MatchOperand(Operand, AnsiUpperCase(Text), false);
}

bool EvalFilterExpression(StringView Expression, StringView Text, bool CaseSensitive) {
  String s = StripBlanksOutsideQuotes(Trim(Expression));
  if (s.starts_with(u'=')) s.erase(0, 1);
  const TParenMatches parens(s);
  if (CaseSensitive) return EvalPrepared(s, parens, Text, true, 0);
  return EvalPrepared(s, parens, AnsiUpperCase(Text), false, 0);
}
