// The text exports: the drawing as paste-ready UTF-8 text, the same with the wiring redrawn in
// box-drawing characters, and the text inside a Markdown code block.
#pragma once

#include <string>

#include "page/page.h"

namespace traxelon {

// Each cell as its code page 437 glyph, code 0 as a blank; trailing blanks and trailing empty
// lines left out; LF line ends.
std::string export_text(const Page& page);

// As export_text, but every wire cell drawn with the box-drawing character of the sides it
// reaches (wiring::Wiring::arms). Components and labels stay as they are.
std::string export_unicode(const Page& page);

// export_text inside a fenced code block, the fence longer than any run of backticks in it.
std::string export_markdown(const Page& page);

}  // namespace traxelon
