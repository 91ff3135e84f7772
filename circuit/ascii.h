// The characters of SPICE's names and values: ASCII letters and digits, compared in any case,
// and the two code page 437 signs that a label's value may hold.
#pragma once

#include <string>
#include <string_view>

namespace traxelon::circuit {

inline constexpr char kMicro = static_cast<char>(0xE6), kOhm = static_cast<char>(0xEA);

constexpr bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
constexpr bool is_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
constexpr bool is_alnum(char c) {
  return is_digit(c) || is_letter(c);
}
constexpr char upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A name as SPICE compares it, which is in any case: in lower case.
inline std::string folded(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = lower(c);
  return out;
}

// Text of the drawing (code page 437) as messages show it: printable ASCII as it is, the micro
// and ohm signs as UTF-8, anything else as '?', so that no byte of a file reaches a terminal or
// a tool raw.
inline std::string shown(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == kMicro)
      out += "\xC2\xB5";  // µ
    else if (c == kOhm)
      out += "\xCE\xA9";  // Ω
    else
      out += c >= 32 && c < 127 ? c : '?';
  }
  return out;
}

}  // namespace traxelon::circuit
