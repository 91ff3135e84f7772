// Moving the whole page by one cell: Ctrl+L, Ctrl+R, Ctrl+U, Ctrl+D.
#pragma once

#include "display/console.h"
#include "page/page.h"

namespace traxelon {

// Shifts the picture and the anchors for the key code in page.c, if it is a shift key.
void shift(Page& page, Console& con);

}  // namespace traxelon
