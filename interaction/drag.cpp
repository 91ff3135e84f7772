#include "interaction/drag.h"

namespace traxelon {

// One cell is written per step, however far the mouse went: the neighbour of the new mouse cell
// on the side it came from, first for the horizontal part of the movement, then for the vertical
// part. The echo goes wherever the console cursor stands, which during a drag is the previous
// mouse cell; nothing is repainted.
void drag(Page& page, Console& con, uint16_t bx) {
  if (page.ymouse <= 0) return;  // on the menu bar row nothing is drawn
  const bool erase = bx == 2;    // the right button alone erases; every other state draws

  if (page.xmouse != page.xstart) {
    page.character = erase ? 32 : 45;
    if (page.xmouse > page.xstart) page.map[page.xmouse - 1][page.ymouse] = page.character;
    if (page.xmouse < page.xstart) page.map[page.xmouse + 1][page.ymouse] = page.character;
    page.x = page.xmouse;
    page.y = page.ymouse;
    con.putch(page.character);
    con.gotoxy(page.xmouse + 1, page.ymouse + 1);
  }

  if (page.ymouse != page.ystart) {
    page.character = erase ? 32 : 124;
    if (page.ymouse > page.ystart) page.map[page.xmouse][page.ymouse - 1] = page.character;
    if (page.ymouse < page.ystart) page.map[page.xmouse][page.ymouse + 1] = page.character;
    page.x = page.xmouse;
    page.y = page.ymouse;
    con.putch(page.character);
    con.gotoxy(page.xmouse + 1, page.ymouse + 1);
  }
}

}  // namespace traxelon
