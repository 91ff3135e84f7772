/*
 * Encodes one code point with utf8proc into four bytes, the longest UTF-8 form, and appends the
 * used part.
 */
#include "display/utf8.h"

#include <utf8proc.h>

namespace traxelon {

void append_utf8(std::string& out, char32_t ch) {
  utf8proc_uint8_t bytes[4];
  const auto n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(ch), bytes);
  out.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n));
}

}  // namespace traxelon
