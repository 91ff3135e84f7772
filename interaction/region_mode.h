// The region mode: a rectangle of the drawing area is spanned (with the mouse, by a drag; with
// the keys, by Ctrl+G at the text cursor, then the arrows and Enter) and shown in reverse video,
// together with every symbol it reaches into (region/selection.h). Then, on keys that mean
// nothing outside the mode:
//   a drag from inside it, or the arrows   move it, with its reference points and its wires
//   Ctrl+O                                  copy it
//   Ctrl+X                                  cut it (copy, then erase)
//   Delete or Backspace                     erase it
//   Ctrl+V                                  paste the copy at the pointer (also outside the mode,
//                                           which it then enters with the copy selected)
//   Ctrl+G                                  span another rectangle at the text cursor
//   Esc                                     leave the mode
// Each change is one undo step, as the loop's key and click steps make it. The moves of one
// selection all start from the page as it was when it was selected (or last copied into, cut
// or erased): each step makes the whole way moved so far, so that what a selection passed over
// comes back once it has passed, and the wires it stretches take the shortest way. While the mode
// is on it has the mouse: a press on the drawing area spans or moves, nothing is drawn or picked
// up; a click on the menu bar row leaves the mode and then acts as usual. Tab, Ctrl+S and Ctrl+P
// keep the mode; any other key leaves it and then does what it does (an undo, a page shift,
// typing).
#pragma once

#include <cstdint>

#include "display/console.h"
#include "display/menu_message.h"
#include "page/page.h"
#include "region/edit.h"
#include "region/selection.h"

namespace traxelon {

class RegionMode {
 public:
  bool on() const { return state_ != State::kOff; }
  void leave();

  // Ctrl+G: the mode, with a rectangle spanned from the text cursor (on the drawing area).
  void grab(Page& page);
  // Ctrl+V: pastes the copy at the pointer, selects it and repaints; false with nothing copied
  // yet. Each change the mode makes to the page is repainted, as every change of the picture
  // that no echo shows is.
  bool paste(Page& page, Console& con);
  // A key while the mode is on (`scan`: the second code of an extended key): whether the mode
  // took it. A key it does not take has left the mode, unless it keeps the mode.
  bool key(const Keystroke& key, const Keystroke& scan, Page& page, Console& con,
           MenuMessage& message);
  // A press on the drawing area, seen by the click path, at the clicked cell.
  void press(Page& page, int col, int row);
  // A poll of the loop while the mode is on, with the buttons it found at the mouse cell.
  void poll(Page& page, Console& con, uint16_t buttons, MenuMessage& message);

  // The cells shown selected now (where a drag would put them, while one moves them).
  region::CellSet shown(const Page& page) const;

 private:
  enum class State { kOff, kSpanning, kSelected };

  void fix(const Page& page);
  void settle(const Page& page);
  void move_by(Page& page, Console& con, MenuMessage& message, int dx, int dy);
  void release(Page& page, Console& con, MenuMessage& message);

  State state_ = State::kOff;
  region::Cell from_, to_;  // the corners of the rectangle being spanned
  region::CellSet cells_;   // the selection, once spanned
  bool dragging_ = false;   // a button is down in the mode
  bool moving_ = false;     // the drag began inside the selection and moves it
  region::Cell grabbed_;    // where that drag began
  int drag_dx_ = 0, drag_dy_ = 0;
  region::Clipboard clip_;  // what Ctrl+O or Ctrl+X copied, kept when the mode is left
  // Where the moves of the selection start from, and how far they have taken it.
  Page origin_{};
  region::CellSet origin_cells_;
  int moved_dx_ = 0, moved_dy_ = 0;
};

}  // namespace traxelon
