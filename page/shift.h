// Moving the whole page by one cell: Ctrl+L, Ctrl+R, Ctrl+U, Ctrl+D.
#pragma once

#include "display/console.h"
#include "page/page.h"

namespace traxelon {

// keys::kShiftLeft, kShiftRight, kShiftUp and kShiftDown: Ctrl+L, Ctrl+R, Ctrl+U and Ctrl+D.
bool is_shift_key(int code);

// The shift key that moves the page back the other way (0 for a code that is none). It cannot
// bring back the line the first shift pushed off the page.
int opposite_shift(int code);

// Moves the picture and the anchors one cell for a shift key's code; nothing for other codes.
void shift_page(Page& page, int code);

// Shifts the picture and the anchors for the key code in page.c, if it is a shift key, and
// repaints.
void shift(Page& page, Console& con);

}  // namespace traxelon
