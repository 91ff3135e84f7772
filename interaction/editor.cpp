#include "interaction/editor.h"

#include "display/endings.h"
#include "display/keys.h"
#include "display/menu_bar.h"
#include "display/menu_message.h"
#include "display/screen.h"
#include "files/schematic.h"
#include "help/help.h"
#include "history/history.h"
#include "interaction/drag.h"
#include "interaction/keyboard.h"
#include "interaction/operating_point.h"
#include "interaction/overlay.h"
#include "interaction/region_mode.h"
#include "page/pickup.h"
#include "page/shift.h"

namespace traxelon {

namespace {

void take_mouse_cell(Page& page, const Regs& outregs) {
  page.xmouse = static_cast<int16_t>(outregs.cx >> 3);
  page.ymouse = static_cast<int16_t>(outregs.dx >> 3);
}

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
  if (added_key(key, keys::kUndo)) changed = history.undo(page);
  if (added_key(key, keys::kRedo)) changed = history.redo(page);
  if (changed) {
    screen(page, con);
    con.gotoxy(page.x + 1, page.y + 1);
  }
  return added_key(key, keys::kUndo) || added_key(key, keys::kRedo);
}

// Ctrl+S, tested on its own like the page-shift keys: the pair is written as Save writes it,
// and the editor goes on; the menu bar says how it went. Whether the key was Ctrl+S.
bool save_key(const Keystroke& key, const Page& page, Console& con, MenuMessage& message,
              SaveSession& saves) {
  if (!added_key(key, keys::kSaveAndGoOn)) return false;
  message.show(con, save_and_go_on(page, con, saves));
  return true;
}

// What one run of the editor keeps beside the page: the undo history, the menu bar's message,
// the session's saves, and the modes beyond the PC original's (the reference-point markers, the
// region mode and F5's operating point), which are all off until their keys turn them on.
struct Editing final : Overlay {
  Editing(History& h, const Page& p) : history(h), page(p) {}

  // The markers, the selection and F5's values, over the page (not over the help pages).
  bool wanted() const override { return !help && (markers || region.on() || values.on()); }
  void paint(Display& shown) const override {
    paint_overlay(page, markers, region.shown(page), shown);
    values.paint(shown);
  }

  History& history;
  const Page& page;
  MenuMessage message;  // what Ctrl+S, Load and the region mode say on the menu bar, for a while
  SaveSession saves;    // the first save of the session keeps the backup
  RegionMode region;
  OperatingPointView values;  // what F5 shows over the screen, until the next key or click
  bool markers = false;       // Ctrl+P: every reference point of the drawing area marked
  bool help = false;          // the help pages are shown: nothing is painted over them
};

// Ctrl+P, on the menu bar row too: the markers go on or off; they are painted whenever the
// screen is shown, so they follow every shift, pick-up and placement.
void markers_key(const Keystroke& key, Editing& e) {
  if (added_key(key, keys::kShowReferencePoints)) e.markers = !e.markers;
}

// Ctrl+G enters the region mode at the text cursor; Ctrl+V pastes what the mode copied (with
// nothing copied yet it is a key without a meaning). Whether the key did either.
bool region_keys(const Keystroke& key, Page& page, Console& con, Editing& e) {
  if (added_key(key, keys::kGrabRegion)) {
    e.region.grab(page);
    return true;
  }
  return added_key(key, keys::kPasteRegion) && e.region.paste(page, con);
}

void key_path(Page& page, Console& con, Editing& e) {
  page.k = 0;
  const Keystroke key = con.getkey();
  page.c = static_cast<int16_t>(key.code);
  e.message.dismiss(con);
  e.values.dismiss();
  // In the region mode every key is a step of its own (Backspace and Enter are the mode's there,
  // no typing); a key that leaves the mode then begins its step as usual.
  const bool region = e.region.on();
  if (region)
    e.history.begin(page);
  else
    key_step(page, e.history);
  const Keystroke scan =
      page.c == keys::kExtended ? con.getkey() : Keystroke{};  // an extended key's second code
  if (region) {
    if (e.region.key(key, scan, page, con, e.message)) {
      if (page.y > 0) con.gotoxy(page.x + 1, page.y + 1);
      return;
    }
    key_step(page, e.history);
  }
  if (page.c == keys::kExtended) {
    page.c = static_cast<int16_t>(scan.code);
    cursorkeys(page);
    page.c = 0;
  }
  shift(page, con);
  menu_set_key(key, page, con);
  markers_key(key, e);
  if (undo_keys(key, page, con, e.history)) return;
  if (save_key(key, page, con, e.message, e.saves)) return;
  if (region_keys(key, page, con, e)) {
    if (page.y > 0) con.gotoxy(page.x + 1, page.y + 1);
    return;
  }
  e.values.key(key, scan, page, con, e.message);
  if (page.y <= 0) return;  // the text position is on the menu bar row
  typing(page, con);
  con.gotoxy(page.x + 1, page.y + 1);
}

void click_path(Page& page, Console& con, const Regs& outregs, Editing& e) {
  e.message.dismiss(con);
  e.values.dismiss();
  e.history.begin(page);
  const int col = outregs.cx >> 3, row = outregs.dx >> 3;
  if (e.region.on()) {
    if (row > 0) {  // the region mode has the drawing area's clicks
      e.region.press(page, col, row);
      con.gotoxy(page.x + 1, page.y + 1);
      return;
    }
    e.region.leave();  // the menu bar acts as usual
  }
  page.x = static_cast<int16_t>(col);
  page.y = static_cast<int16_t>(row);
  page.position = cell_position(page.x, page.y);
  // The command zones of the menu bar, by the column of a click on row 0.
  if (menu_bar::kHelp.holds(page.position)) {
    e.help = true;
    help(page, con);
    e.help = false;
  }
  if (menu_bar::kLoad.holds(page.position)) {
    if (const std::string said = load(page, con); !said.empty()) e.message.show(con, said);
  }
  if (menu_bar::kQuit.holds(page.position)) quit(con);
  if (menu_bar::kSave.holds(page.position)) savedata(page, con, e.saves);
  pickup(page, con);
  place(page, con);
  con.gotoxy(page.x + 1, page.y + 1);
  if (page.pick == 1) page.pick = 2;
}

// The overlay goes with the run of the editor: whatever ends it, the console paints no more of
// it.
class OverlayGuard {
 public:
  OverlayGuard(Console& con, const Overlay& overlay) : con_(con) { con.set_overlay(&overlay); }
  ~OverlayGuard() { con_.set_overlay(nullptr); }
  OverlayGuard(const OverlayGuard&) = delete;
  OverlayGuard& operator=(const OverlayGuard&) = delete;

 private:
  Console& con_;
};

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
  Editing e(history, page);
  OverlayGuard overlay(con, e);
  if (const std::string said = load(page, con); !said.empty()) e.message.show(con, said);
  history.reset(page);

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
    if (e.region.on())
      e.region.poll(page, con, outregs.bx, e.message);  // the mode has the mouse: nothing is drawn
    else if (page.ymouse > 0)
      drag(page, con, outregs.bx);
    if (outregs.bx != 0) continue;  // while a button is down, only drag steps run

    do {
      con.mouse(inregs, outregs);
      page.k = static_cast<int16_t>(con.kbhit());
    } while (outregs.bx == 0 && page.k == 0);
    take_mouse_cell(page, outregs);

    if (page.k != 0) {
      key_path(page, con, e);
    } else {
      click_path(page, con, outregs, e);
      stroke = true;
    }
  }
}

}  // namespace traxelon
