// Keyboard entry: the cursor keys and typing into the picture at the text position.
#pragma once

#include "display/console.h"
#include "page/page.h"

namespace traxelon {

// Printable codes, Backspace and Enter: the keys a run of typing is made of.
bool is_typing_key(int code);

// Moves the text position for the scan code in page.c.
void cursorkeys(Page& page);

// Typing, Backspace, Enter, then the wrap and the bound, for the key code in page.c.
void typing(Page& page, Console& con);

// The key that switches the menu bar's set of symbols (page/menu_sets.h): Tab shows the other
// set, Esc the first one again, and the screen is repainted when the set changed. On the menu
// bar row too; only the keys themselves, never a scan code 9 or 27 left over from an extended
// key (Alt+] leaves 27).
void menu_set_key(const Keystroke& key, Page& page, Console& con);

}  // namespace traxelon
