#include "interaction/keyboard.h"

#include "display/keys.h"
#include "display/screen.h"

namespace traxelon {

bool is_typing_key(int code) {
  return (code >= keys::kFirstPrintable && code <= keys::kLastPrintable) ||
         code == keys::kBackspace || code == keys::kEnter;
}

// The arrow keys; each scan code is tested on its own. The right arrow may take the column to 81,
// which only survives on the menu bar row (the wrap in typing() catches 80 elsewhere).
void cursorkeys(Page& page) {
  if (page.c == keys::kRight && page.x <= 80) ++page.x;
  if (page.c == keys::kLeft && page.x > 1) --page.x;
  if (page.c == keys::kUp && page.y > 1) --page.y;
  if (page.c == keys::kDown && page.y < 24) ++page.y;
}

// Runs after every key that reaches the drawing area, so the wrap and the bound also follow the
// arrow keys and the page-shift keys (for which page.c holds no printable code).
void typing(Page& page, Console& con) {
  // A printable code goes into the picture and is echoed at the console cursor. Column 81 is
  // outside the picture: nothing is stored or shown there.
  if (page.c >= keys::kFirstPrintable && page.c <= keys::kLastPrintable && page.x <= 80) {
    con.cprintf("%c", page.c);
    page.map[page.x][page.y] = page.c;
    ++page.x;
  }
  // Backspace moves back and erases nothing.
  if (page.c == keys::kBackspace && page.x > 1) --page.x;
  // Enter starts the next line at column 1; on the last row it does nothing.
  if (page.c == keys::kEnter && page.y < 24) {
    page.x = 1;
    ++page.y;
  }
  // Column 80 is never shown: wrap to column 1 of the next row, or of row 24 itself.
  if (page.x == 80) {
    ++page.y;
    page.x = 1;
  }
  if (page.y > 24) page.y = 24;
}

void menu_set_key(const Keystroke& key, Page& page, Console& con) {
  const int16_t shown = page.menu;
  if (added_key(key, keys::kOtherSymbols)) page.menu = page.menu == 0 ? 1 : 0;
  if (added_key(key, keys::kFirstSymbols)) page.menu = 0;
  if (page.menu != shown) screen(page, con);
}

}  // namespace traxelon
