// Text that names something from outside (a file or directory name can hold any byte) as it may
// be written to the terminal: a control character there would be obeyed, not shown.
#pragma once

#include <string>
#include <string_view>

namespace traxelon {

// `text` with every control character (C0, DEL, C1) and every byte that is not UTF-8 as '?'.
std::string without_controls(std::string_view text);

// The same as code page 437 codes, for the screen's cells: a character the code page lacks is
// '?' too.
std::string screen_text(std::string_view text);

}  // namespace traxelon
