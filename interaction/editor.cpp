#include "interaction/editor.h"

#include "display/screen.h"
#include "files/schematic.h"
#include "help/help.h"
#include "interaction/drag.h"
#include "interaction/keyboard.h"
#include "page/pickup.h"
#include "page/shift.h"

namespace traxelon {

namespace {

void take_mouse_cell(Page& page, const Regs& outregs) {
  page.xmouse = static_cast<int16_t>(outregs.cx >> 3);
  page.ymouse = static_cast<int16_t>(outregs.dx >> 3);
}

void key_path(Page& page, Console& con) {
  page.k = 0;
  page.c = static_cast<int16_t>(con.getch());
  if (page.c == 0) {
    page.c = static_cast<int16_t>(con.getch());  // the scan code of an extended key
    cursorkeys(page);
    page.c = 0;
  }
  shift(page, con);
  if (page.y <= 0) return;  // the text position is on the menu bar row
  typing(page, con);
  con.gotoxy(page.x + 1, page.y + 1);
}

void click_path(Page& page, Console& con, const Regs& outregs) {
  page.x = static_cast<int16_t>(outregs.cx >> 3);
  page.y = static_cast<int16_t>(outregs.dx >> 3);
  page.position = cell_position(page.x, page.y);
  // The command zones of the menu bar, by the column of a click on row 0.
  if (page.position >= 66 && page.position <= 69) help(page, con);
  if (page.position >= 56 && page.position <= 59) load(page, con);
  if (page.position >= 61 && page.position <= 64) quit(con);
  if (page.position >= 51 && page.position <= 54) savedata(page, con);
  pickup(page, con);
  place(page, con);
  con.gotoxy(page.x + 1, page.y + 1);
  if (page.pick == 1) page.pick = 2;
}

}  // namespace

void quit(Console& con) {
  Regs inregs, outregs;
  inregs.ax = 2;  // hide the pointer
  con.mouse(inregs, outregs);
  con.clrscr();
  con.exit(1, /*deliberate=*/true);
}

void run_editor(Page& page, Console& con) {
  con.textcolor(15);
  con.textbackground(1);
  init_page(page);
  screen(page, con);
  con.gotoxy(page.x + 1, page.y + 1);

  Regs inregs, outregs;
  inregs.ax = 0;  // reset and detect
  con.mouse(inregs, outregs);
  if (outregs.ax == 0) {
    con.out("Mouse not present\n");
    con.exit(1);
  }
  inregs.ax = 1;  // show the pointer
  con.mouse(inregs, outregs);
  inregs.ax = 3;  // from here on every call is a poll
  con.mouse(inregs, outregs);
  take_mouse_cell(page, outregs);

  for (;;) {
    page.xstart = page.xmouse;
    page.ystart = page.ymouse;
    con.mouse(inregs, outregs);
    take_mouse_cell(page, outregs);
    if (page.ymouse > 0) drag(page, con, outregs.bx);
    if (outregs.bx != 0) continue;  // while a button is down, only drag steps run

    do {
      con.mouse(inregs, outregs);
      page.k = static_cast<int16_t>(con.kbhit());
    } while (outregs.bx == 0 && page.k == 0);
    take_mouse_cell(page, outregs);

    if (page.k != 0)
      key_path(page, con);
    else
      click_path(page, con, outregs);
  }
}

}  // namespace traxelon
