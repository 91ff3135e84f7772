#include "display/printable.h"

#include <utf8proc.h>

#include <cstdint>
#include <optional>

#include "display/cp437.h"

namespace traxelon {

namespace {

// Hands each character of `text` to `put` as its UTF-8 bytes and its code point, -1 for a
// control character or a byte that is not UTF-8.
template <typename Put>
void each_character(std::string_view text, Put put) {
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  for (size_t i = 0; i < text.size();) {
    utf8proc_int32_t ch = -1;
    const auto n = utf8proc_iterate(bytes + i, static_cast<utf8proc_ssize_t>(text.size() - i), &ch);
    const size_t length = n <= 0 ? 1 : static_cast<size_t>(n);
    if (n <= 0 || utf8proc_category(ch) == UTF8PROC_CATEGORY_CC) ch = -1;
    put(text.substr(i, length), ch);
    i += length;
  }
}

}  // namespace

std::string without_controls(std::string_view text) {
  std::string out;
  each_character(text, [&](std::string_view bytes, int32_t ch) {
    if (ch < 0)
      out += '?';
    else
      out.append(bytes);
  });
  return out;
}

std::string screen_text(std::string_view text) {
  std::string out;
  each_character(text, [&](std::string_view, int32_t ch) {
    const auto code = ch < 0 ? std::nullopt : cp437_from_unicode(static_cast<char32_t>(ch));
    out += static_cast<char>(code.value_or('?'));
  });
  return out;
}

}  // namespace traxelon
