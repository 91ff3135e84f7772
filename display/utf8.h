// Characters as UTF-8, for the terminal and for the exports.
#pragma once

#include <string>

namespace traxelon {

// Appends `ch` to `out` as UTF-8 (nothing for a value that is no character).
void append_utf8(std::string& out, char32_t ch);

}  // namespace traxelon
