// Pieces of C++20 that emscripten's libc++ 13 lacks: std::bit_cast and the floating-point
// overloads of std::to_chars and std::from_chars. The browser build includes this file in every
// source (-include); the desktop build never sees it.
#pragma once
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace std {

template <class To, class From>
  requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
inline To bit_cast(const From& from) noexcept {
  To to;
  std::memcpy(&to, &from, sizeof(To));
  return to;
}

namespace glyphroll_compat {

// Shortest "%.*g" form that reads back to the same value (what to_chars without a format gives,
// up to the choice between equally short spellings).
template <class T>
to_chars_result ShortestToChars(char* first, char* last, T value) {
  char buf[64];
  int n = 0;
  const int maxDigits = is_same_v<T, float> ? 9 : 17;
  for (int digits = 1; digits <= maxDigits; ++digits) {
    n = std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
    T back = is_same_v<T, float> ? static_cast<T>(std::strtof(buf, nullptr)) : static_cast<T>(std::strtod(buf, nullptr));
    if (back == value || value != value) break;
  }
  if (n < 0 || n > last - first) return {last, errc::value_too_large};
  std::memcpy(first, buf, static_cast<size_t>(n));
  return {first + n, errc()};
}

// from_chars rules: no leading whitespace or '+', no hex prefix; out of range leaves `value`.
template <class T>
from_chars_result FromChars(const char* first, const char* last, T& value) {
  if (first == last || *first == '+' || *first == ' ' || *first == '\t' || *first == '\n')
    return {first, errc::invalid_argument};
  std::string text(first, last);
  const char* digits = text.c_str() + (text[0] == '-' ? 1 : 0);
  if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) text.resize(static_cast<size_t>(digits - text.c_str() + 1));
  char* end = nullptr;
  errno = 0;
  T parsed = is_same_v<T, float> ? static_cast<T>(std::strtof(text.c_str(), &end)) : static_cast<T>(std::strtod(text.c_str(), &end));
  if (end == text.c_str()) return {first, errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, errc::result_out_of_range};
  value = parsed;
  return {stop, errc()};
}

}  // namespace glyphroll_compat

inline to_chars_result to_chars(char* first, char* last, float value) {
  return glyphroll_compat::ShortestToChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return glyphroll_compat::ShortestToChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
  return glyphroll_compat::FromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  return glyphroll_compat::FromChars(first, last, value);
}

}  // namespace std
#endif
