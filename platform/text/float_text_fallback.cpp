#include "platform/text/float_text_fallback.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace platform::detail {
namespace {

std::to_chars_result Put(char* first, char* last, const char* text, std::size_t n) {
  if (static_cast<std::size_t>(last - first) < n) return {last, std::errc::value_too_large};
  std::memcpy(first, text, n);
  return {first + n, std::errc()};
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Case-insensitive: does [p, last) start with the lower-case `word`?
bool StartsWithWord(const char* p, const char* last, const char* word) {
  for (; *word; ++word, ++p) {
    if (p == last || (*p | 0x20) != *word) return false;
  }
  return true;
}

template <class T>
T ReadBack(const char* text) {
  if constexpr (sizeof(T) == sizeof(float)) {
    return std::strtof(text, nullptr);
  } else {
    return std::strtod(text, nullptr);
  }
}

// The shortest text of `value` in the plain form, or in fixed notation when `fixedOnly`.
template <class T>
std::to_chars_result ShortestToChars(char* first, char* last, T value, bool fixedOnly) {
  constexpr int kMostDigits = sizeof(T) == sizeof(float) ? 9 : 17;
  char out[512];
  std::size_t n = 0;
  if (std::signbit(value)) out[n++] = '-';
  if (std::isnan(value)) return Put(first, last, out, (std::memcpy(out + n, "nan", 3), n + 3));
  if (std::isinf(value)) return Put(first, last, out, (std::memcpy(out + n, "inf", 3), n + 3));
  if (value == 0) return Put(first, last, out, (out[n++] = '0', n));

  // The fewest significant digits that read back as the value. printf rounds the exact value
  // to that many digits, the closest digits of their length; next to a power of two the float
  // above is twice as far as the one below, so the closest may miss where the one above reads
  // back. A float converts to a double exactly.
  const double exact = std::fabs(static_cast<double>(value));
  const T target = std::fabs(value);
  long long mantissa = 0;
  int scale = 0;  // the value is mantissa * 10^scale
  for (int count = 1; count <= kMostDigits; ++count) {
    char sci[32];
    std::snprintf(sci, sizeof sci, "%.*e", count - 1, exact);
    long long m = 0;
    const char* p = sci;
    for (; *p != 'e'; ++p) {
      if (IsDigit(*p)) m = m * 10 + (*p - '0');
    }
    const int k = std::atoi(p + 1) - (count - 1);
    bool found = false;
    for (long long candidate : {m, m + 1, m - 1}) {
      char text[32];
      std::snprintf(text, sizeof text, "%llde%d", candidate, k);
      if (candidate > 0 && ReadBack<T>(text) == target) {
        mantissa = candidate;
        scale = k;
        found = true;
        break;
      }
    }
    if (found) break;
  }
  char digits[24];
  int d = std::snprintf(digits, sizeof digits, "%lld", mantissa);
  const int exponent = scale + d - 1;         // the power of ten of the first digit
  while (d > 1 && digits[d - 1] == '0') --d;  // trailing zeros say nothing

  const int expDigits = std::abs(exponent) >= 100 ? 3 : 2;
  const int sciLength = d + (d > 1 ? 1 : 0) + 2 + expDigits;
  int fixedLength;
  if (exponent >= d - 1) {
    fixedLength = exponent + 1;
  } else if (exponent >= 0) {
    fixedLength = d + 1;
  } else {
    fixedLength = d + 1 - exponent;
  }

  if (fixedOnly || fixedLength <= sciLength) {
    if (exponent >= d) {
      // An integer whose digits run past the shortest ones: of all texts of this length the
      // value's own digits are the closest (a float this large is an integer).
      const int written = std::snprintf(out + n, sizeof out - n, "%.0f", exact);
      if (written == fixedLength) return Put(first, last, out, n + written);
      for (int i = 0; i < d; ++i) out[n++] = digits[i];
      for (int i = d; i <= exponent; ++i) out[n++] = '0';
    } else if (exponent >= 0) {
      for (int i = 0; i < d; ++i) {
        out[n++] = digits[i];
        if (i == exponent && i + 1 < d) out[n++] = '.';
      }
    } else {
      out[n++] = '0';
      out[n++] = '.';
      for (int i = -1; i > exponent; --i) out[n++] = '0';
      for (int i = 0; i < d; ++i) out[n++] = digits[i];
    }
    return Put(first, last, out, n);
  }
  out[n++] = digits[0];
  if (d > 1) {
    out[n++] = '.';
    for (int i = 1; i < d; ++i) out[n++] = digits[i];
  }
  n += static_cast<std::size_t>(std::snprintf(
      out + n, sizeof out - n, "e%c%0*d", exponent < 0 ? '-' : '+', expDigits, std::abs(exponent)));
  return Put(first, last, out, n);
}

}  // namespace

std::to_chars_result FallbackFloatToChars(char* first, char* last, float value) {
  return ShortestToChars(first, last, value, false);
}

std::to_chars_result FallbackDoubleToCharsFixed(char* first, char* last, double value) {
  return ShortestToChars(first, last, value, true);
}

namespace {

template <class T>
std::from_chars_result ReadChars(const char* first, const char* last, T& value) {
  const char* p = first;
  bool negative = p != last && *p == '-';
  if (negative) ++p;

  // inf, infinity, nan and nan(chars), in any case.
  if (StartsWithWord(p, last, "inf")) {
    p += StartsWithWord(p, last, "infinity") ? 8 : 3;
    value = negative ? -static_cast<T>(INFINITY) : static_cast<T>(INFINITY);
    return {p, std::errc()};
  }
  if (StartsWithWord(p, last, "nan")) {
    p += 3;
    if (p != last && *p == '(') {
      const char* q = p + 1;
      while (q != last &&
             (IsDigit(*q) || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z') || *q == '_')) {
        ++q;
      }
      if (q != last && *q == ')') p = q + 1;
    }
    value = negative ? -static_cast<T>(NAN) : static_cast<T>(NAN);
    return {p, std::errc()};
  }

  // digits [. digits] [e [sign] digits], with at least one digit before the exponent.
  const char* start = p;
  bool anyDigit = false;
  bool nonZero = false;
  while (p != last && IsDigit(*p)) anyDigit = true, nonZero |= *p != '0', ++p;
  if (p != last && *p == '.') {
    ++p;
    while (p != last && IsDigit(*p)) anyDigit = true, nonZero |= *p != '0', ++p;
  }
  if (!anyDigit) return {first, std::errc::invalid_argument};
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    if (q != last && IsDigit(*q)) {
      while (q != last && IsDigit(*q)) ++q;
      p = q;
    }
  }

  // strtof wants a terminated text; numbers in files are short, so the buffer rarely grows.
  char small[64];
  std::string large;
  const std::size_t length = static_cast<std::size_t>(p - start);
  const char* text = small;
  if (length < sizeof small) {
    std::memcpy(small, start, length);
    small[length] = '\0';
  } else {
    large.assign(start, length);
    text = large.c_str();
  }
  const T read = ReadBack<T>(text);
  // Too large reads as infinity, too small as zero: neither is the number written.
  if (std::isinf(read) || (read == 0 && nonZero)) return {p, std::errc::result_out_of_range};
  value = negative ? -read : read;
  return {p, std::errc()};
}

}  // namespace

std::from_chars_result FallbackFloatFromChars(const char* first, const char* last, float& value) {
  return ReadChars(first, last, value);
}

std::from_chars_result FallbackDoubleFromChars(const char* first, const char* last, double& value) {
  return ReadChars(first, last, value);
}

}  // namespace platform::detail
