// The full repaint: the picture, the menu bar over row 0 (with the second set of symbols where
// Page::menu asks for it) and, right after a pick-up, the "Place" flag.
#pragma once

#include <array>
#include <cstdint>

#include "display/console.h"
#include "page/page.h"

namespace traxelon {

// The menu bar template: 80 pairs (cell of row 0, character code).
extern const std::array<int16_t, 160> odd;

void screen(const Page& page, Console& con);

}  // namespace traxelon
