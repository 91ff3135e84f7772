/*
 * Turns keys and mouse polls into a selection of cells and edits the page through the region
 * functions. While spanning, only two corners are held; fix resolves them into cells and the state
 * becomes selected. settle then keeps a copy of page and cells, from which move_by works out each
 * move afresh, so an edit made under a live selection has to be followed by settle, as erase and
 * paste are here. A drag only changes what shown returns until release commits it.
 */
#include "interaction/region_mode.h"

#include <algorithm>

#include "display/keys.h"
#include "display/screen.h"

namespace traxelon {

namespace {

constexpr const char* kWiresWouldBreak = "Not moved: a wire would break";

// The cell clamped to the drawing area.
region::Cell on_drawing_area(int col, int row) {
  return {std::clamp(col, 0, kColumns - 1), std::clamp(row, 1, kRows - 1)};
}

// Tab, Ctrl+S and Ctrl+P change what the menu bar shows, save, or show the reference points:
// the selection stays as it is.
bool keeps_mode(const Keystroke& key) {
  return added_key(key, keys::kOtherSymbols) || added_key(key, keys::kSaveAndGoOn) ||
         added_key(key, keys::kShowReferencePoints);
}

}  // namespace

// The old starting page and moved distance may stay behind, since each way into the selected state
// runs settle before a move reads them.
void RegionMode::leave() {
  state_ = State::kOff;
  dragging_ = moving_ = false;
  cells_ = {};
}

void RegionMode::grab(Page& page) {
  const region::Cell at = on_drawing_area(page.x, page.y);
  state_ = State::kSpanning;
  dragging_ = moving_ = false;
  from_ = to_ = at;
  page.x = static_cast<int16_t>(at.col);
  page.y = static_cast<int16_t>(at.row);
}

bool RegionMode::paste(Page& page, Console& con) {
  if (clip_.empty()) return false;
  cells_ = region::paste(page, clip_, page.xmouse, page.ymouse);
  state_ = State::kSelected;
  dragging_ = moving_ = false;
  settle(page);
  screen(page, con);
  return true;
}

bool RegionMode::key(const Keystroke& key, const Keystroke& scan, Page& page, Console& con,
                     MenuMessage& message) {
  const bool extended = key.code == keys::kExtended && key.origin == KeyOrigin::kKey &&
                        scan.origin == KeyOrigin::kScanCode;
  int dx = 0, dy = 0;
  if (extended && keys::arrow_step(scan.code, dx, dy)) {
    if (state_ == State::kSpanning) {
      to_ = on_drawing_area(to_.col + dx, to_.row + dy);
      page.x = static_cast<int16_t>(to_.col);
      page.y = static_cast<int16_t>(to_.row);
    } else {
      move_by(page, con, message, dx, dy);
    }
    return true;
  }
  const bool erase_key =
      (extended && scan.code == keys::kDelete) || added_key(key, keys::kBackspace);
  if (erase_key || added_key(key, keys::kCutRegion) || added_key(key, keys::kCopyRegion)) {
    fix(page);
    if (!erase_key) clip_ = region::copy(page, cells_);
    if (!added_key(key, keys::kCopyRegion)) {
      region::erase(page, cells_);
      screen(page, con);
    }
    // Without this the next move would start from the page before the erase and bring the erased
    // cells back.
    settle(page);
    return true;
  }
  if (added_key(key, keys::kEnter)) {
    fix(page);
    return true;
  }
  if (added_key(key, keys::kEsc)) {
    leave();
    return true;
  }
  if (added_key(key, keys::kGrabRegion)) {
    grab(page);
    return true;
  }
  if (added_key(key, keys::kPasteRegion)) {
    paste(page, con);
    return true;
  }
  if (!keeps_mode(key)) leave();
  return false;
}

void RegionMode::press(Page& page, int col, int row) {
  page.x = static_cast<int16_t>(col);
  page.y = static_cast<int16_t>(row);
  dragging_ = true;
  // Tested before the state changes below: a press outside the selection, or while still spanning,
  // starts a new rectangle instead.
  moving_ = state_ == State::kSelected && cells_.has(col, row);
  drag_dx_ = drag_dy_ = 0;
  if (moving_) {
    grabbed_ = {col, row};
  } else {
    state_ = State::kSpanning;
    from_ = to_ = on_drawing_area(col, row);
  }
}

// The poll that finds the buttons up still takes in the mouse cell before release, so the last
// stretch of a drag counts.
void RegionMode::poll(Page& page, Console& con, uint16_t buttons, MenuMessage& message) {
  const region::Cell at{page.xmouse, page.ymouse};
  if (buttons != 0 && !dragging_) {
    if (at.row < 1) return;  // a press that no click path saw, on the menu bar row
    press(page, at.col, at.row);
  }
  if (!dragging_) return;
  if (moving_) {
    // Shown where the whole way moved so far would take it from where the moves start.
    int dx = moved_dx_ + at.col - grabbed_.col, dy = moved_dy_ + at.row - grabbed_.row;
    region::clamp_move(origin_cells_, region::anchors_of(origin_, origin_cells_), dx, dy);
    // cells_ already include the earlier moves, so the drag is kept relative to them: with 3
    // columns moved and a drag from column 10 to 15, dx is 8 and, unless clamped, drag_dx_ is 5.
    drag_dx_ = dx - moved_dx_;
    drag_dy_ = dy - moved_dy_;
  } else {
    to_ = on_drawing_area(at.col, at.row);
  }
  if (buttons == 0) release(page, con, message);
}

region::CellSet RegionMode::shown(const Page& page) const {
  switch (state_) {
    case State::kSpanning:
      return region::select(page, region::Rect::spanning(from_, to_));
    case State::kSelected:
      return moving_ ? cells_.moved(drag_dx_, drag_dy_) : cells_;
    case State::kOff:
      break;
  }
  return {};
}

// Does nothing once the cells are selected, so Enter then keeps the starting page and the distance
// moved.
void RegionMode::fix(const Page& page) {
  if (state_ != State::kSpanning) return;
  cells_ = region::select(page, region::Rect::spanning(from_, to_));
  state_ = State::kSelected;
  settle(page);
}

void RegionMode::settle(const Page& page) {
  origin_ = page;
  origin_cells_ = cells_;
  moved_dx_ = moved_dy_ = 0;
}

// Works on copies, so a move refused for its wires leaves page, selection and distance untouched.
// After 3 columns moved, one more step right asks for 4 from the starting page, not 1 from the
// present one.
void RegionMode::move_by(Page& page, Console& con, MenuMessage& message, int dx, int dy) {
  int want_dx = moved_dx_ + dx, want_dy = moved_dy_ + dy;
  Page moved = origin_;
  region::CellSet cells = origin_cells_;
  switch (region::move(moved, cells, want_dx, want_dy)) {
    case region::MoveOutcome::kWiresBreak:
      message.show(con, kWiresWouldBreak);
      return;
    case region::MoveOutcome::kAtEdge:  // back where the moves started
      moved = origin_;
      cells = origin_cells_;
      break;
    case region::MoveOutcome::kMoved:
      break;
  }
  const bool changed = page.map != moved.map || page.occupied != moved.occupied;
  // Only these two members are taken over: the copy's text position and mouse cell date from
  // settle and would throw the current ones back.
  page.map = moved.map;
  page.occupied = moved.occupied;
  cells_ = cells;
  moved_dx_ = want_dx;
  moved_dy_ = want_dy;
  if (changed) screen(page, con);
}

void RegionMode::release(Page& page, Console& con, MenuMessage& message) {
  dragging_ = false;
  if (!moving_) {
    fix(page);
    return;
  }
  moving_ = false;
  // A click inside the selection with no net movement leaves it selected and the page unchanged.
  if (drag_dx_ != 0 || drag_dy_ != 0) move_by(page, con, message, drag_dx_, drag_dy_);
}

}  // namespace traxelon
