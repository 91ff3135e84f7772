// Taking a component up (from the menu bar or the page) and placing it.
#pragma once

#include "display/console.h"
#include "page/page.h"

namespace traxelon {

// Both run on every click, pickup first, with the text position and position on the clicked cell.
void pickup(Page& page, Console& con);
void place(Page& page, Console& con);

}  // namespace traxelon
