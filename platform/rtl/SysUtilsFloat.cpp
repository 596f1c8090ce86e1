// Floating-point text: FloatToStr, FloatToStrF, FormatFloat, StrToFloat and Val for Double.
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/RtlInternal.h"

namespace {

// Up to 24 decimal digits kept in place (a value rounded to at most 17 significant digits, plus a
// carry): the few string operations the formatters need, without allocating.
class TDigitString {
public:
  std::size_t size() const { return static_cast<std::size_t>(FCount); }
  bool empty() const { return FCount == 0; }
  char back() const { return FText[FCount - 1]; }
  void pop_back() { --FCount; }
  void clear() { FCount = 0; }
  void resize(std::size_t N) { FCount = static_cast<int>(N); }
  void push_back(char C) { FText[FCount++] = C; }
  void push_front(char C) {
    for (int I = FCount; I > 0; --I) FText[I] = FText[I - 1];
    FText[0] = C;
    ++FCount;
  }
  char& operator[](std::size_t I) { return FText[I]; }
  char operator[](std::size_t I) const { return FText[I]; }
  std::string_view View() const { return {FText, static_cast<std::size_t>(FCount)}; }

private:
  char FText[24];
  int FCount = 0;
};

// A finite value as decimal digits: value = 0.Digits x 10^Exponent (Digits has no leading or
// trailing zeros; empty for zero).
struct TDecimal {
  bool Negative = false;
  TDigitString Digits;
  int Exponent = 0;
};

void StripTrailingZeros(TDecimal& D) {
  while (!D.Digits.empty() && D.Digits.back() == '0') D.Digits.pop_back();
  if (D.Digits.empty()) D.Exponent = 0;
}

// From std::to_chars scientific text "d.ddde+XX".
TDecimal DecimalFromScientific(const char* First, const char* Last, bool Negative) {
  TDecimal D;
  D.Negative = Negative;
  const char* P = First;
  for (; P != Last && *P != 'e'; ++P)
    if (*P != '.') D.Digits.push_back(*P);
  int Exp = 0;
  if (P != Last) std::from_chars(P + (P[1] == '+' ? 2 : 1), Last, Exp);
  D.Exponent = Exp + 1;
  StripTrailingZeros(D);
  if (D.Digits.View() == "0") D.Digits.clear();
  return D;
}

// Powers of ten that doubles hold exactly, and those that 64-bit integers hold.
constexpr double ExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int MaxExactPowerOfTen = 22;
constexpr std::uint64_t IntegerPowersOfTen[] = {1ULL,
                                                10ULL,
                                                100ULL,
                                                1000ULL,
                                                10000ULL,
                                                100000ULL,
                                                1000000ULL,
                                                10000000ULL,
                                                100000000ULL,
                                                1000000000ULL,
                                                10000000000ULL,
                                                100000000000ULL,
                                                1000000000000ULL,
                                                10000000000000ULL,
                                                100000000000000ULL,
                                                1000000000000000ULL,
                                                10000000000000000ULL,
                                                100000000000000000ULL,
                                                1000000000000000000ULL,
                                                10000000000000000000ULL};
constexpr int MaxIntegerPowerOfTen = 19;

// The positive finite A scaled to an integer of Significant (1..15) digits, A ~ N / 10^K, N
// correctly rounded with halves to even as std::to_chars rounds (N is 10^Significant after a
// carry). False when the scale needs a power of ten that a double does not hold exactly (A from
// about 1e-8 to 1e14 scale for 15 digits). The scaled value A * 10^K is exact as the rounded
// product plus the product's error (a fused multiply-add), which decides the rounding.
bool ScaleToInteger(double A, int Significant, std::uint64_t& N, int& K) {
  // A in [2^(Exp2-1), 2^Exp2): log10 A is this estimate or one more.
  const int Exp2 = static_cast<int>((std::bit_cast<std::uint64_t>(A) >> 52) & 0x7FF) - 1022;
  // floor((Exp2 - 1) log10 2) in integers: 78913 / 2^18 is log10 2 closely enough for every
  // binary exponent of a double (the shift of a negative product rounds down).
  const int Exp10 = ((Exp2 - 1) * 78913) >> 18;
  K = Significant - 1 - Exp10;
  if (K < 0 || K > MaxExactPowerOfTen) return false;
  double P = A * ExactPowersOfTen[K];
  double Err = std::fma(A, ExactPowersOfTen[K], -P);
  const double Upper = ExactPowersOfTen[Significant];
  if (P > Upper || (P == Upper && Err >= 0)) {
    if (--K < 0) return false;
    P = A * ExactPowersOfTen[K];
    Err = std::fma(A, ExactPowersOfTen[K], -P);
  }
  // P < 10^15 < 2^50: its fraction and the difference to one half are exact multiples of its
  // unit in the last place, which Err (at most half that unit) cannot cross.
  N = static_cast<std::uint64_t>(P);
  const double Half = (P - static_cast<double>(N)) - 0.5;
  // Without branches: which way a value rounds is as good as random.
  N += static_cast<unsigned>((Half > 0) | ((Half == 0) & ((Err > 0) | ((Err == 0) & ((N & 1) != 0)))));
  return true;
}

// D = N / 10^K.
void DecimalFromInteger(std::uint64_t N, int K, TDecimal& D) {
  static constexpr char Pairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  D.Digits.clear();
  D.Exponent = 0;
  if (N == 0) return;
  for (; N % 10 == 0; N /= 10) --K;
  // The digit count from the bit width (1233 / 4096 is about log10 2), one more where N reaches
  // the next power of ten; the digits are then written in place from the last.
  int Length = ((64 - std::countl_zero(N)) * 1233) >> 12;
  Length += N >= IntegerPowersOfTen[Length] ? 1 : 0;
  D.Digits.resize(static_cast<std::size_t>(Length));
  char* P = &D.Digits[0] + Length;
  for (; N >= 100; N /= 100) {
    P -= 2;
    std::memcpy(P, Pairs + 2 * (N % 100), 2);
  }
  if (N >= 10) {
    P -= 2;
    std::memcpy(P, Pairs + 2 * N, 2);
  } else {
    *--P = static_cast<char>('0' + N);
  }
  D.Exponent = Length - K;
}

// Value correctly rounded to Significant digits (1..17).
TDecimal PreciseDecimal(double Value, int Significant) {
  TDecimal D;
  const double A = std::fabs(Value);
  D.Negative = std::signbit(Value);
  std::uint64_t N = 0;
  int K = 0;
  if (A == 0) return D;
  if (Significant <= 15 && ScaleToInteger(A, Significant, N, K)) {
    DecimalFromInteger(N, K, D);
    return D;
  }
  char Buf[64];
  const auto R = std::to_chars(Buf, Buf + sizeof Buf, A, std::chars_format::scientific, Significant - 1);
  return DecimalFromScientific(Buf, R.ptr, D.Negative);
}

// Rounds the decimal digits to Decimals places after the point, halves away from zero.
void RoundToDecimals(TDecimal& D, int Decimals) {
  const int Keep = D.Exponent + Decimals;
  if (Keep >= static_cast<int>(D.Digits.size())) return;
  if (Keep < 0) {
    D.Digits.clear();
    D.Exponent = 0;
    return;
  }
  const bool Up = D.Digits[static_cast<std::size_t>(Keep)] >= '5';
  D.Digits.resize(static_cast<std::size_t>(Keep));
  if (Up) {
    int I = Keep - 1;
    while (I >= 0 && D.Digits[static_cast<std::size_t>(I)] == '9') D.Digits[static_cast<std::size_t>(I--)] = '0';
    if (I >= 0) {
      ++D.Digits[static_cast<std::size_t>(I)];
    } else {
      D.Digits.push_front('1');
      ++D.Exponent;
    }
  }
  StripTrailingZeros(D);
}

// N / 10^E and its remainder, for N below 2^54: the quotient in doubles is off by at most one,
// which the remainder mends (a 64-bit integer division costs several times more).
std::uint64_t DivideByPowerOfTen(std::uint64_t N, int E, std::uint64_t& Rest) {
  const std::uint64_t Unit = IntegerPowersOfTen[E];
  if (E > 18) {
    Rest = N % Unit;
    return N / Unit;
  }
  auto Q = static_cast<std::uint64_t>(static_cast<double>(N) / ExactPowersOfTen[E]);
  auto R = static_cast<std::int64_t>(N - Q * Unit);
  if (R < 0) {
    --Q;
    R += static_cast<std::int64_t>(Unit);
  } else if (R >= static_cast<std::int64_t>(Unit)) {
    ++Q;
    R -= static_cast<std::int64_t>(Unit);
  }
  Rest = static_cast<std::uint64_t>(R);
  return Q;
}

// The magnitude A rounded to 15 significant digits, then to Decimals places with halves away from
// zero. On the integer scale the second rounding is one division, which looks at the digits
// dropped just as RoundToDecimals does.
TDecimal FixedDecimal(double A, int Decimals) {
  std::uint64_t N = 0;
  int K = 0;
  // A whole number below 10^15 has at most 15 digits: it is its own rounding.
  const bool Whole = A < 1e15 && static_cast<double>(N = static_cast<std::uint64_t>(A)) == A;
  if (Whole || (A != 0 && ScaleToInteger(A, 15, N, K) && K - Decimals <= MaxIntegerPowerOfTen)) {
    if (K > Decimals) {
      std::uint64_t Rest = 0;
      N = DivideByPowerOfTen(N, K - Decimals, Rest);
      N += Rest >= IntegerPowersOfTen[K - Decimals] / 2 ? 1 : 0;
      K = Decimals;
    }
    TDecimal D;
    DecimalFromInteger(N, K, D);
    return D;
  }
  TDecimal D = PreciseDecimal(A, 15);
  RoundToDecimals(D, Decimals);
  return D;
}

// Digit I of the number (0 = first significant), '0' past the end.
char DigitAt(const TDecimal& D, int I) {
  return (I >= 0 && I < static_cast<int>(D.Digits.size())) ? D.Digits[static_cast<std::size_t>(I)] : '0';
}

void AppendAscii(String& S, const std::string& A) {
  for (char C : A) S += static_cast<Char>(C);
}

void AppendExponent(String& S, int Exp, bool AlwaysSign, int MinDigits) {
  if (Exp < 0) S += u'-';
  else if (AlwaysSign) S += u'+';
  std::string E = std::to_string(Exp < 0 ? -Exp : Exp);
  if (static_cast<int>(E.size()) < MinDigits) E.insert(0, static_cast<std::size_t>(MinDigits) - E.size(), '0');
  AppendAscii(S, E);
}

String SpecialText(double Value) {
  if (std::isnan(Value)) return u"NAN";
  return Value < 0 ? u"-INF" : u"INF";
}

// d[.ddd]E[-]x: the exponent form of the general format.
String GeneralScientific(const TDecimal& D, int ExpDigits, const TFormatSettings& FS) {
  String S;
  if (D.Negative) S += u'-';
  S += static_cast<Char>(DigitAt(D, 0));
  if (D.Digits.size() > 1) {
    S += FS.DecimalSeparator;
    for (std::size_t I = 1; I < D.Digits.size(); ++I) S += static_cast<Char>(D.Digits[I]);
  }
  S += u'E';
  AppendExponent(S, D.Exponent - 1, false, ExpDigits);
  return S;
}

// Integer digits ("0" for none) and the fraction's digits of a decimal.
void SplitFixed(const TDecimal& D, int Decimals, std::string& Int, std::string& Frac) {
  Int.clear();
  Frac.clear();
  for (int I = 0; I < D.Exponent; ++I) Int += DigitAt(D, I);
  if (Int.empty()) Int.push_back('0');
  for (int I = 0; I < Decimals; ++I) Frac += DigitAt(D, D.Exponent + I);
}

String GroupThousands(const std::string& Int, Char Separator) {
  String S;
  for (std::size_t I = 0; I < Int.size(); ++I) {
    if (I > 0 && (Int.size() - I) % 3 == 0) S += Separator;
    S += static_cast<Char>(Int[I]);
  }
  return S;
}

String FormatGeneral(const TDecimal& D, int Precision, int ExpDigits, const TFormatSettings& FS) {
  if (D.Digits.empty()) return u"0";
  if (D.Exponent > Precision || D.Exponent < -3) return GeneralScientific(D, ExpDigits, FS);
  std::string Int, Frac;
  const int Decimals = std::max(0, static_cast<int>(D.Digits.size()) - D.Exponent);
  SplitFixed(D, Decimals, Int, Frac);
  String S;
  if (D.Negative) S += u'-';
  AppendAscii(S, Int);
  if (!Frac.empty()) {
    S += FS.DecimalSeparator;
    AppendAscii(S, Frac);
  }
  return S;
}

String FormatExponent(const TDecimal& D, int Precision, int ExpDigits, const TFormatSettings& FS) {
  String S;
  if (D.Negative && !D.Digits.empty()) S += u'-';
  S += static_cast<Char>(DigitAt(D, 0));
  if (Precision > 1) {
    S += FS.DecimalSeparator;
    for (int I = 1; I < Precision; ++I) S += static_cast<Char>(DigitAt(D, I));
  }
  S += u'E';
  AppendExponent(S, D.Digits.empty() ? 0 : D.Exponent - 1, true, ExpDigits);
  return S;
}

String ApplyCurrency(const String& Number, bool Negative, const TFormatSettings& FS) {
  static const char16_t* const Positive[4] = {u"$1", u"1$", u"$ 1", u"1 $"};
  static const char16_t* const NegativeForms[16] = {u"($1)", u"-$1",  u"$-1",  u"$1-",  u"(1$)",  u"-1$",
                                                     u"1-$",  u"1$-",  u"-1 $", u"-$ 1", u"1 $-",  u"$ 1-",
                                                     u"$ -1", u"1- $", u"($ 1)", u"(1 $)"};
  const char16_t* Pattern = Negative ? NegativeForms[FS.NegCurrFormat % 16] : Positive[FS.CurrencyFormat % 4];
  String S;
  for (const char16_t* P = Pattern; *P; ++P) {
    if (*P == u'$') S += FS.CurrencyString;
    else if (*P == u'1') S += Number;
    else S += *P;
  }
  return S;
}

// The fixed family (ffFixed, ffNumber, ffCurrency). Values with more than IntLimit integer digits
// fall back to the exponent form of the general format.
String FormatFixedFamily(double Value, TFloatFormat Fmt, int Significant, int IntLimit, int Decimals,
                         const TFormatSettings& FS) {
  TDecimal D = PreciseDecimal(Value, std::clamp(Significant, 1, 15));
  if (D.Exponent > IntLimit) return GeneralScientific(D, 0, FS);
  Decimals = std::clamp(Decimals, 0, 18);
  RoundToDecimals(D, Decimals);
  std::string Int, Frac;
  SplitFixed(D, Decimals, Int, Frac);
  const bool Negative = D.Negative && !D.Digits.empty();   // no "-0.00"
  String Number = Fmt == ffFixed ? String(Int.begin(), Int.end()) : GroupThousands(Int, FS.ThousandSeparator);
  if (!Frac.empty()) {
    Number += FS.DecimalSeparator;
    AppendAscii(Number, Frac);
  }
  if (Fmt == ffCurrency) return ApplyCurrency(Number, Negative, FS);
  return Negative ? u"-" + Number : Number;
}

String FloatToStrFImpl(double Value, TFloatFormat Fmt, int Precision, int Digits, int IntLimit,
                       const TFormatSettings& FS) {
  if (!std::isfinite(Value)) return SpecialText(Value);
  const int P = std::clamp(Precision, 1, 17);
  switch (Fmt) {
    case ffGeneral: {
      TDecimal D = PreciseDecimal(Value, P);
      return FormatGeneral(D, P, std::clamp(Digits, 0, 4), FS);
    }
    case ffExponent: return FormatExponent(PreciseDecimal(Value, P), P, std::clamp(Digits, 0, 4), FS);
    case ffFixed:
    case ffNumber:
    case ffCurrency: return FormatFixedFamily(Value, Fmt, P, IntLimit, Digits, FS);
  }
  return String();
}

}  // namespace

String FloatToStr(Double Value) { return FloatToStr(Value, FormatSettings); }

String FloatToStr(Double Value, const TFormatSettings& Settings) {
  Char Buf[FloatToStrBufSize];
  return String(Buf, static_cast<std::size_t>(FloatToStrBuf(Buf, Value, Settings)));
}

// The general format of the shortest digits, built on the stack: this is the hot path of every
// writer of numbers, so it allocates nothing.
Integer FloatToStrBuf(Char* Buffer, Double Value, const TFormatSettings& Settings) {
  Char* Out = Buffer;
  const auto Put = [&Out](std::string_view Text) {
    for (const char C : Text) *Out++ = static_cast<Char>(C);
  };
  if (!std::isfinite(Value)) {
    Put(std::isnan(Value) ? "NAN" : Value < 0 ? "-INF" : "INF");
    return static_cast<Integer>(Out - Buffer);
  }
  char Buf[64];
  const double A = std::fabs(Value);
  // From 1E-4 up to below 1E15 the shortest digits stand without an exponent, which is what the
  // shortest fixed text is: its digits need no second pass.
  if (A >= 1e-4 && A < 1e15) {
    const auto R = std::to_chars(Buf, Buf + sizeof Buf, A, std::chars_format::fixed);
    if (std::signbit(Value)) *Out++ = u'-';
    for (const char* P = Buf; P != R.ptr; ++P) *Out++ = *P == '.' ? Settings.DecimalSeparator : static_cast<Char>(*P);
    return static_cast<Integer>(Out - Buffer);
  }
  const auto R = std::to_chars(Buf, Buf + sizeof Buf, A, std::chars_format::scientific);
  char Digits[24];
  int N = 0;
  const char* P = Buf;
  for (; P != R.ptr && *P != 'e'; ++P)
    if (*P != '.') Digits[N++] = *P;
  int Exp = 0;
  if (P != R.ptr) std::from_chars(P + (P[1] == '+' ? 2 : 1), R.ptr, Exp);
  while (N > 0 && Digits[N - 1] == '0') --N;
  if (N == 0) {
    *Out++ = u'0';
    return 1;
  }
  const int Point = Exp + 1;  // digits before the decimal point
  const auto Digit = [&](int I) -> Char { return (I >= 0 && I < N) ? static_cast<Char>(Digits[I]) : u'0'; };
  if (std::signbit(Value)) *Out++ = u'-';
  if (Point > 15 || Point < -3) {
    *Out++ = Digit(0);
    if (N > 1) {
      *Out++ = Settings.DecimalSeparator;
      for (int I = 1; I < N; ++I) *Out++ = Digit(I);
    }
    *Out++ = u'E';
    if (Exp < 0) *Out++ = u'-';
    char ExpText[8];
    const auto E = std::to_chars(ExpText, ExpText + sizeof ExpText, Exp < 0 ? -Exp : Exp);
    Put(std::string_view(ExpText, static_cast<std::size_t>(E.ptr - ExpText)));
    return static_cast<Integer>(Out - Buffer);
  }
  if (Point <= 0) *Out++ = u'0';
  for (int I = 0; I < Point; ++I) *Out++ = Digit(I);
  if (N > Point) {
    *Out++ = Settings.DecimalSeparator;
    for (int I = Point; I < N; ++I) *Out++ = Digit(I);
  }
  return static_cast<Integer>(Out - Buffer);
}

String FloatToStrF(Double Value, TFloatFormat Format, Integer Precision, Integer Digits) {
  return FloatToStrF(Value, Format, Precision, Digits, FormatSettings);
}

String FloatToStrF(Double Value, TFloatFormat Format, Integer Precision, Integer Digits,
                   const TFormatSettings& Settings) {
  return FloatToStrFImpl(Value, Format, Precision, Digits, Precision, Settings);
}

String FormatFloatArg(Double Value, TFloatFormat Format, Integer Precision, Integer Digits,
                      const TFormatSettings& Settings) {
  const bool Fixed = Format == ffFixed || Format == ffNumber || Format == ffCurrency;
  return FloatToStrFImpl(Value, Format, Fixed ? 15 : Precision, Digits, Fixed ? 18 : Precision, Settings);
}

String CurrToStr(Currency Value) {
  TDecimal D = PreciseDecimal(Value, 17);
  RoundToDecimals(D, 4);
  return FormatGeneral(D, 19, 0, FormatSettings);
}

String CurrToStrF(Currency Value, TFloatFormat Format, Integer Digits) {
  return FormatFloatArg(Value, Format, 18, Digits, FormatSettings);
}

// ---------------------------------------------------------------------------------------------------
// FormatFloat

namespace {

using TFloatSection = TFloatPattern::TSection;

bool IsExponentAt(StringView S, std::size_t I) {
  return (S[I] == u'E' || S[I] == u'e') && I + 1 < S.size() && (S[I + 1] == u'+' || S[I + 1] == u'-');
}

bool IsBodyChar(Char C) { return C == u'0' || C == u'#' || C == u',' || C == u'.'; }

// Whether the placeholders, separators and points of S (outside quotes) stand together, and where.
bool PlainBody(StringView S, std::size_t& Start, std::size_t& End) {
  bool Seen = false, Ended = false;
  for (std::size_t I = 0; I < S.size();) {
    const Char C = S[I];
    if (IsBodyChar(C)) {
      if (Ended) return false;
      if (!Seen) Start = I;
      Seen = true;
      End = ++I;
    } else {
      Ended = Seen;
      I = C == u'\'' || C == u'"' ? SkipQuoted(S, I) : I + 1;
    }
  }
  return Seen;
}

TFloatSection AnalyseSection(StringView Format, std::size_t Start, std::size_t Length) {
  TFloatSection R;
  R.Start = Start;
  R.Length = Length;
  const StringView S = Format.substr(Start, Length);
  bool AfterPoint = false;
  int FirstZero = -1;
  for (std::size_t I = 0; I < S.size();) {
    const Char C = S[I];
    if (C == u'\'' || C == u'"') {
      I = SkipQuoted(S, I);
      continue;
    }
    if (C == u'0' || C == u'#' || C == u'.') R.UsesDigits = true;
    if (R.Scientific) {
      ++I;
      continue;
    }
    if (C == u'0' || C == u'#') {
      R.HasDigits = true;
      if (AfterPoint) {
        ++R.DecPlaceholders;
        if (C == u'0') R.DecForced = R.DecPlaceholders;
      } else {
        if (C == u'0' && FirstZero < 0) FirstZero = R.IntPlaceholders;
        ++R.IntPlaceholders;
      }
    } else if (C == u'.') {
      AfterPoint = true;
    } else if (C == u',') {
      R.Thousands = true;
    } else if (IsExponentAt(S, I) && R.HasDigits) {
      R.Scientific = true;
      std::size_t J = I + 2;
      while (J < S.size() && S[J] == u'0') {
        ++R.ExpDigits;
        ++J;
      }
      I = J;
      continue;
    }
    ++I;
  }
  R.IntForced = FirstZero < 0 ? 0 : R.IntPlaceholders - FirstZero;
  return R;
}

// The digits one section shows: IntLen integer digits (IntPad zeros the pattern forces, then the
// number's own), FracLen fraction digits, and the exponent of the exponent form.
struct TSectionDigits {
  TDecimal D;
  int Point = 0;   // index in D.Digits of the first fraction digit
  int IntPad = 0;
  int IntLen = 0;
  int FracLen = 0;
  int Exp = 0;
  bool Negative = false;
  bool IsZero = true;   // the value rounded to zero in this section

  char IntDigit(int P) const { return P < IntPad ? '0' : DigitAt(D, P - IntPad); }
  char FracDigit(int J) const { return DigitAt(D, Point + J); }
};

// The magnitude of Value laid out for one section; Negative says whether to write a '-'.
TSectionDigits SectionDigits(const TFloatSection& Sec, double Value, bool Negative) {
  TSectionDigits R;
  const double A = std::fabs(Value);
  if (Sec.Scientific) {
    R.D = PreciseDecimal(A, std::clamp(Sec.IntPlaceholders + Sec.DecPlaceholders, 1, 15));
    R.Point = std::max(Sec.IntPlaceholders, 0);
    R.Exp = R.D.Digits.empty() ? 0 : R.D.Exponent - R.Point;
  } else {
    R.D = FixedDecimal(A, Sec.DecPlaceholders);
    R.Point = R.D.Exponent;
  }
  R.IsZero = R.D.Digits.empty();
  // The integer part has no zeros in front of its first digit; the pattern pads it to its forced
  // width. Trailing fraction zeros beyond the forced decimals go.
  const int Own = R.IsZero ? 0 : std::max(R.Point, 0);
  R.IntPad = std::max(0, Sec.IntForced - Own);
  R.IntLen = Own + R.IntPad;
  R.FracLen = Sec.DecPlaceholders;
  while (R.FracLen > Sec.DecForced && R.FracDigit(R.FracLen - 1) == '0') --R.FracLen;
  R.Negative = Negative && !R.IsZero;
  return R;
}

// Literal text of a section as written, quoted text without its quotes.
void AppendLiteralText(String& Out, StringView S) {
  if (S.empty()) return;
  for (std::size_t I = 0; I < S.size();) {
    if (S[I] == u'\'' || S[I] == u'"') I = AppendQuoted(Out, S, I);
    else Out += S[I++];
  }
}

// Writes a section whose placeholders, separators and points stand together with literal text
// only before and after them, and no exponent: every integer digit, then the fraction. False
// for other sections and when the digits are too many for the buffer they are laid out in.
bool RenderPlain(String& Out, const TFloatSection& Sec, StringView S, const TSectionDigits& R,
                 const TFormatSettings& FS) {
  std::size_t BodyStart = 0, BodyEnd = 0;
  if (!Sec.UsesDigits || Sec.Scientific || !PlainBody(S, BodyStart, BodyEnd)) return false;
  Char Body[64];
  const int Separators = Sec.Thousands && R.IntLen > 0 ? (R.IntLen - 1) / 3 : 0;
  if (R.IntLen + Separators + 1 + R.FracLen > static_cast<int>(std::size(Body))) return false;
  Char* P = Body;
  for (int I = 0; I < R.IntLen; ++I) {
    *P++ = static_cast<Char>(R.IntDigit(I));
    const int Remaining = R.IntLen - 1 - I;
    if (Separators > 0 && Remaining > 0 && Remaining % 3 == 0) *P++ = FS.ThousandSeparator;
  }
  if (R.FracLen > 0) {
    *P++ = FS.DecimalSeparator;
    for (int J = 0; J < R.FracLen; ++J) *P++ = static_cast<Char>(R.FracDigit(J));
  }
  if (R.Negative) Out += u'-';
  AppendLiteralText(Out, S.substr(0, BodyStart));
  Out.append(Body, static_cast<std::size_t>(P - Body));
  AppendLiteralText(Out, S.substr(BodyEnd));
  return true;
}

// Writes the section S with the digits laid out.
void RenderSection(String& Out, const TFloatSection& Sec, StringView S, const TSectionDigits& R,
                   const TFormatSettings& FS) {
  if (RenderPlain(Out, Sec, S, R, FS)) return;
  if (R.Negative) Out += u'-';
  const int IntLen = R.IntLen;
  int IntSlot = 0, DecSlot = 0;
  bool AfterPoint = false, PointDone = false, ExponentDone = false;
  auto EmitIntDigit = [&](int From, int To) {   // integer digits [From, To)
    for (int P = std::max(From, 0); P < std::min(To, IntLen); ++P) {
      Out += static_cast<Char>(R.IntDigit(P));
      const int Remaining = IntLen - 1 - P;
      if (Sec.Thousands && !Sec.Scientific && Remaining > 0 && Remaining % 3 == 0) Out += FS.ThousandSeparator;
    }
  };
  for (std::size_t I = 0; I < S.size();) {
    const Char C = S[I];
    if (C == u'\'' || C == u'"') {
      I = AppendQuoted(Out, S, I);
      continue;
    }
    if ((C == u'0' || C == u'#') && ExponentDone) {
      ++I;   // the analyser counts no placeholder after the exponent, so neither does the output
      continue;
    }
    if (C == u'0' || C == u'#') {
      if (!AfterPoint) {
        // Placeholder IntSlot shows digit IntLen - IntPlaceholders + IntSlot; the first one also
        // takes every digit beyond the placeholders.
        const int Digit = IntLen - Sec.IntPlaceholders + IntSlot;
        if (IntSlot == 0 && Digit > 0) EmitIntDigit(0, Digit + 1);
        else if (Digit >= 0) EmitIntDigit(Digit, Digit + 1);
        ++IntSlot;
      } else {
        if (!PointDone && R.FracLen > 0) {
          Out += FS.DecimalSeparator;
          PointDone = true;
        }
        if (DecSlot < R.FracLen) Out += static_cast<Char>(R.FracDigit(DecSlot));
        ++DecSlot;
      }
      ++I;
      continue;
    }
    if (C == u'.' && !AfterPoint) {
      if (Sec.IntPlaceholders == 0 && IntLen > 0) EmitIntDigit(0, IntLen);
      AfterPoint = true;
      ++I;
      continue;
    }
    if (C == u',' || C == u'.') {
      ++I;
      continue;
    }
    if (Sec.Scientific && !ExponentDone && IsExponentAt(S, I)) {
      Out += C;
      AppendExponent(Out, R.Exp, S[I + 1] == u'+', std::max(Sec.ExpDigits, 1));
      ExponentDone = true;
      I += 2;
      while (I < S.size() && S[I] == u'0') ++I;
      continue;
    }
    Out += C;
    ++I;
  }
}

}  // namespace

TFloatPattern::TFloatPattern(StringView Format) : FFormat(Format) {
  std::size_t Start = 0, I = 0;
  auto Add = [&](std::size_t End) {
    if (FCount < static_cast<int>(FSections.size())) FSections[static_cast<std::size_t>(FCount++)] = AnalyseSection(FFormat, Start, End - Start);
  };
  while (I < FFormat.size()) {
    if (FFormat[I] == u'\'' || FFormat[I] == u'"') {
      I = SkipQuoted(FFormat, I);
    } else if (FFormat[I] == u';') {
      Add(I);
      Start = ++I;
    } else {
      ++I;
    }
  }
  Add(FFormat.size());
}

const TFloatPattern::TSection* TFloatPattern::Section(int I) const {
  return I < FCount && FSections[static_cast<std::size_t>(I)].Length > 0 ? &FSections[static_cast<std::size_t>(I)] : nullptr;
}

void TFloatPattern::AppendTo(String& Out, Double Value, const TFormatSettings& Settings) const {
  if (!std::isfinite(Value)) {
    Out += SpecialText(Value);
    return;
  }
  if (FFormat.empty()) {
    Out += FloatToStrFImpl(Value, ffGeneral, 15, 0, 15, Settings);
    return;
  }
  const TSection* Chosen = &FSections[0];
  const bool Negative = Value < 0;
  if (Negative && Section(1)) Chosen = Section(1);
  const StringView Format = FFormat;
  auto Render = [&](const TSection& Sec, const TSectionDigits& R) {
    RenderSection(Out, Sec, Format.substr(Sec.Start, Sec.Length), R, Settings);
  };
  // A section that shows no digit needs none worked out, unless the sign or a zero section
  // depends on how the value rounds.
  if (!Negative && !Section(2) && !Chosen->UsesDigits) return Render(*Chosen, TSectionDigits{});
  const TSectionDigits R = SectionDigits(*Chosen, Value, Negative && Chosen == &FSections[0]);
  if (R.IsZero && Section(2)) Render(*Section(2), SectionDigits(*Section(2), 0.0, false));
  else if (R.IsZero && Chosen != &FSections[0]) Render(FSections[0], SectionDigits(FSections[0], 0.0, false));
  else Render(*Chosen, R);
}

String TFloatPattern::Format(Double Value, const TFormatSettings& Settings) const {
  String Out;
  AppendTo(Out, Value, Settings);
  return Out;
}

String FormatFloat(StringView Format, Double Value) { return FormatFloat(Format, Value, FormatSettings); }

String FormatFloat(StringView Format, Double Value, const TFormatSettings& Settings) {
  return TFloatPattern(Format).Format(Value, Settings);
}

// ---------------------------------------------------------------------------------------------------
// Reading floats

namespace {

struct TFloatScan {
  std::size_t ValidEnd = 0;   // end of the longest prefix that is a number
  std::size_t Stop = 0;       // where the scan could not go on
  bool Any = false;           // a valid prefix exists
  double Value = 0;
  bool Overflow = false;
};

// Reads [sign] digits [Sep digits] [(E|e) [sign] digits] from S at I.
TFloatScan ScanFloat(StringView S, std::size_t I, Char Sep) {
  TFloatScan R;
  std::string Text;
  std::size_t P = I;
  if (P < S.size() && (S[P] == u'-' || S[P] == u'+')) Text += static_cast<char>(S[P++]);
  std::size_t Digits = 0;
  Int64 Magnitude = 0;   // decimal exponent of the first significant digit, roughly
  bool SeenNonZero = false;
  int IntDigits = 0, FracLeadingZeros = 0;
  for (; P < S.size() && S[P] >= u'0' && S[P] <= u'9'; ++P, ++Digits) {
    Text += static_cast<char>(S[P]);
    if (S[P] != u'0') SeenNonZero = true;
    if (SeenNonZero) ++IntDigits;
  }
  if (Digits > 0) R.ValidEnd = P;
  if (P < S.size() && S[P] == Sep) {
    ++P;
    Text += '.';
    std::size_t FracDigits = 0;
    for (; P < S.size() && S[P] >= u'0' && S[P] <= u'9'; ++P, ++FracDigits) {
      Text += static_cast<char>(S[P]);
      if (S[P] != u'0') SeenNonZero = true;
      else if (!SeenNonZero) ++FracLeadingZeros;
    }
    Digits += FracDigits;
    if (Digits > 0) R.ValidEnd = P;
  }
  R.Any = Digits > 0;
  if (R.Any && P < S.size() && (S[P] == u'E' || S[P] == u'e')) {
    std::size_t Q = P + 1;
    std::string ExpText = "e";
    if (Q < S.size() && (S[Q] == u'-' || S[Q] == u'+')) ExpText += static_cast<char>(S[Q++]);
    const std::size_t ExpStart = Q;
    Int64 ExpValue = 0;
    for (; Q < S.size() && S[Q] >= u'0' && S[Q] <= u'9'; ++Q) {
      ExpText += static_cast<char>(S[Q]);
      ExpValue = std::min<Int64>(ExpValue * 10 + (S[Q] - u'0'), 100000);
    }
    if (Q > ExpStart) {
      Text += ExpText;
      R.ValidEnd = Q;
      P = Q;
      Magnitude = ExpText[1] == '-' ? -ExpValue : ExpValue;
    } else {
      P = Q;   // "1e" or "1e+": the scan fails past the exponent sign
    }
  }
  R.Stop = R.Any ? P : (P == I ? I : P);
  if (!R.Any) return R;
  // Text of the valid prefix only.
  if (R.ValidEnd < P) {
    const std::size_t Cut = Text.find('e');
    if (Cut != std::string::npos) Text.erase(Cut);
    Magnitude = 0;
  }
  Magnitude += SeenNonZero ? (IntDigits > 0 ? IntDigits : -FracLeadingZeros) : 0;
  const char* B = Text.data();
  const char* E = B + Text.size();
  const bool Neg = *B == '-';
  if (*B == '-' || *B == '+') ++B;
  const auto Res = std::from_chars(B, E, R.Value, std::chars_format::general);
  if (Res.ec == std::errc::result_out_of_range) {
    if (Magnitude < 0) R.Value = 0;   // underflow: as close to zero as it gets
    else R.Overflow = true;
  }
  if (Neg) R.Value = -R.Value;
  return R;
}

bool TryTextToFloat(StringView S, double& Value, Char Sep) {
  std::size_t I = 0;
  while (I < S.size() && S[I] <= u' ') ++I;
  const TFloatScan Scan = ScanFloat(S, I, Sep);
  if (!Scan.Any || Scan.Overflow) return false;
  std::size_t J = Scan.ValidEnd;
  while (J < S.size() && S[J] <= u' ') ++J;
  if (J != S.size()) return false;
  Value = Scan.Value;
  return true;
}

}  // namespace

bool TryStrToFloat(StringView S, Double& Value) { return TryTextToFloat(S, Value, FormatSettings.DecimalSeparator); }

bool TryStrToFloat(StringView S, Double& Value, const TFormatSettings& Settings) {
  return TryTextToFloat(S, Value, Settings.DecimalSeparator);
}

bool TryStrToFloat(StringView S, Single& Value) {
  double D;
  if (!TryStrToFloat(S, D) || std::fabs(D) > std::numeric_limits<float>::max()) return false;
  Value = static_cast<float>(D);
  return true;
}

Double StrToFloat(StringView S) { return StrToFloat(S, FormatSettings); }

Double StrToFloat(StringView S, const TFormatSettings& Settings) {
  double V;
  if (!TryTextToFloat(S, V, Settings.DecimalSeparator))
    throw EConvertError(u"'" + String(S) + u"' is not a valid floating point value");
  return V;
}

Double StrToFloatDef(StringView S, Double Default) {
  double V;
  return TryStrToFloat(S, V) ? V : Default;
}

bool TryStrToCurr(StringView S, Currency& Value) {
  double V;
  if (!TryStrToFloat(S, V)) return false;
  Value = std::round(V * 10000.0) / 10000.0;   // currency keeps four decimals
  return true;
}

Currency StrToCurr(StringView S) {
  Currency V;
  if (!TryStrToCurr(S, V)) throw EConvertError(u"'" + String(S) + u"' is not a valid floating point value");
  return V;
}

void Val(StringView S, Double& Value, Integer& Code) {
  std::size_t I = 0;
  while (I < S.size() && S[I] == u' ') ++I;
  const TFloatScan Scan = ScanFloat(S, I, u'.');
  Value = Scan.Any && !Scan.Overflow ? Scan.Value : 0.0;
  const bool Ok = Scan.Any && !Scan.Overflow && Scan.ValidEnd == S.size();
  Code = Ok ? 0 : static_cast<Integer>((Scan.Any ? std::max(Scan.Stop, Scan.ValidEnd) : Scan.Stop) + 1);
}

std::size_t SkipQuoted(StringView S, std::size_t I) {
  const Char Q = S[I++];
  while (I < S.size() && S[I] != Q) ++I;
  return I < S.size() ? I + 1 : I;
}

std::size_t AppendQuoted(String& Out, StringView S, std::size_t I) {
  const std::size_t End = SkipQuoted(S, I);
  const std::size_t Close = (End > I + 1 && S[End - 1] == S[I]) ? End - 1 : End;
  Out.append(S.substr(I + 1, Close - I - 1));
  return End;
}
