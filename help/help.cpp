#include "help/help.h"

#include <initializer_list>

#include "display/screen.h"
#include "help/pages.h"

namespace traxelon {

// Each page waits for one key code, whatever it is; only the keyboard is read meanwhile. The
// repaint afterwards leaves the cursor behind the last prompt: the caller puts it back.
void help(Page& page, Console& con) {
  for (const char* text : {page1, page2, page3}) {
    con.clrscr();
    con.cprintf("%s", text);
    con.getch();
  }
  screen(page, con);
}

}  // namespace traxelon
