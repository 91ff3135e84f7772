// Wire drawing and erasing: one drag step for the mouse movement since the previous poll.
#pragma once

#include <cstdint>

#include "display/console.h"
#include "page/page.h"

namespace traxelon {

// Runs after a poll whose mouse cell lies below the menu bar row; `bx` is that poll's buttons.
void drag(Page& page, Console& con, uint16_t bx);

}  // namespace traxelon
