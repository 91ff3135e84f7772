#include "display/printable.h"

#include <utf8proc.h>

namespace traxelon {

std::string without_controls(std::string_view text) {
  std::string out;
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  for (size_t i = 0; i < text.size();) {
    utf8proc_int32_t ch = -1;
    const auto n = utf8proc_iterate(bytes + i, static_cast<utf8proc_ssize_t>(text.size() - i), &ch);
    if (n <= 0 || utf8proc_category(ch) == UTF8PROC_CATEGORY_CC) {
      out += '?';
      i += n <= 0 ? 1 : static_cast<size_t>(n);
      continue;
    }
    out.append(text.substr(i, static_cast<size_t>(n)));
    i += static_cast<size_t>(n);
  }
  return out;
}

}  // namespace traxelon
