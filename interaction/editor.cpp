#include "interaction/editor.h"

#include "display/endings.h"
#include "display/menu_message.h"
#include "display/screen.h"
#include "files/schematic.h"
#include "help/help.h"
#include "history/history.h"
#include "interaction/drag.h"
#include "interaction/keyboard.h"
#include "interaction/operating_point.h"
#include "page/pickup.h"
#include "page/shift.h"

namespace traxelon {

namespace {

void take_mouse_cell(Page& page, const Regs& outregs) {
  page.xmouse = static_cast<int16_t>(outregs.cx >> 3);
  page.ymouse = static_cast<int16_t>(outregs.dx >> 3);
}

constexpr int kCtrlS = 19, kCtrlY = 25, kCtrlZ = 26;

// The undo step a key belongs to: typed characters, Backspace and Enter go on with a run of
// typing; a page shift and every other key begin a step of their own.
void key_step(const Page& page, History& history) {
  if (is_typing_key(page.c))
    history.type(page);
  else if (is_shift_key(page.c))
    history.begin_shift(page, page.c);
  else
    history.begin(page);
}

// Ctrl+Z and Ctrl+Y, each tested on its own, on the menu bar row too; neither types anything.
// Whether the key was one of them.
bool undo_keys(const Keystroke& key, Page& page, Console& con, History& history) {
  bool changed = false;
  if (added_key(key, kCtrlZ)) changed = history.undo(page);
  if (added_key(key, kCtrlY)) changed = history.redo(page);
  if (changed) {
    screen(page, con);
    con.gotoxy(page.x + 1, page.y + 1);
  }
  return added_key(key, kCtrlZ) || added_key(key, kCtrlY);
}

// Ctrl+S, tested on its own like the page-shift keys: the pair is written as Save writes it,
// and the editor goes on; the menu bar says how it went. Whether the key was Ctrl+S.
bool save_key(const Keystroke& key, const Page& page, Console& con, MenuMessage& message,
              SaveSession& saves) {
  if (!added_key(key, kCtrlS)) return false;
  message.show(con, save_and_go_on(page, con, saves));
  return true;
}

void key_path(Page& page, Console& con, History& history, MenuMessage& message,
              OperatingPointView& values, SaveSession& saves) {
  page.k = 0;
  const Keystroke key = con.getkey();
  page.c = static_cast<int16_t>(key.code);
  message.dismiss(con);
  values.dismiss(con);
  key_step(page, history);
  Keystroke scan{};
  if (page.c == 0) {
    scan = con.getkey();  // the scan code of an extended key
    page.c = static_cast<int16_t>(scan.code);
    cursorkeys(page);
    page.c = 0;
  }
  shift(page, con);
  menu_set_key(key, page, con);
  if (undo_keys(key, page, con, history)) return;
  if (save_key(key, page, con, message, saves)) return;
  values.key(key, scan, page, con, message);
  if (page.y <= 0) return;  // the text position is on the menu bar row
  typing(page, con);
  con.gotoxy(page.x + 1, page.y + 1);
}

void click_path(Page& page, Console& con, const Regs& outregs, History& history,
                MenuMessage& message, OperatingPointView& values, SaveSession& saves) {
  message.dismiss(con);
  values.dismiss(con);
  history.begin(page);
  page.x = static_cast<int16_t>(outregs.cx >> 3);
  page.y = static_cast<int16_t>(outregs.dx >> 3);
  page.position = cell_position(page.x, page.y);
  // The command zones of the menu bar, by the column of a click on row 0.
  if (page.position >= 66 && page.position <= 69) help(page, con);
  if (page.position >= 56 && page.position <= 59) {
    if (const std::string said = load(page, con); !said.empty()) message.show(con, said);
  }
  if (page.position >= 61 && page.position <= 64) quit(con);
  if (page.position >= 51 && page.position <= 54) savedata(page, con, saves);
  pickup(page, con);
  place(page, con);
  con.gotoxy(page.x + 1, page.y + 1);
  if (page.pick == 1) page.pick = 2;
}

}  // namespace

void run_editor(Page& page, Console& con) {
  History history;
  run_editor(page, con, history);
}

void run_editor(Page& page, Console& con, History& history) {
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
  // The schematic in the directory is what the user came to edit: it is read at once, as a
  // click on Load reads it (without a picture there the page stays blank), and undo goes back
  // no further than the page as it then is.
  MenuMessage message;  // what Ctrl+S and Load say on the menu bar, for a while
  if (const std::string said = load(page, con); !said.empty()) message.show(con, said);
  history.reset(page);

  // What F5 shows over the screen, until the next key or click.
  OperatingPointView values;
  SaveSession saves;    // the first save of the session keeps the backup
  bool stroke = false;  // the buttons are down, and the press has begun its undo step
  for (;;) {
    page.xstart = page.xmouse;
    page.ystart = page.ymouse;
    con.mouse(inregs, outregs);
    take_mouse_cell(page, outregs);
    // A press first seen here got no click-path run (it came while a key or a click was being
    // handled): its stroke is a step of its own all the same.
    if (outregs.bx != 0 && !stroke) history.begin(page);
    stroke = outregs.bx != 0;
    if (page.ymouse > 0) drag(page, con, outregs.bx);
    if (outregs.bx != 0) continue;  // while a button is down, only drag steps run

    do {
      con.mouse(inregs, outregs);
      page.k = static_cast<int16_t>(con.kbhit());
    } while (outregs.bx == 0 && page.k == 0);
    take_mouse_cell(page, outregs);

    if (page.k != 0) {
      key_path(page, con, history, message, values, saves);
    } else {
      click_path(page, con, outregs, history, message, values, saves);
      stroke = true;
    }
  }
}

}  // namespace traxelon
