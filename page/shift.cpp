#include "page/shift.h"

#include "display/keys.h"
#include "display/screen.h"

namespace traxelon {

namespace {

// The picture moves row by row (or column by column) over columns 0..79; the anchors move as
// one sequence of positions 80..1999, so the menu bar row of the anchor table never moves.

void shift_left(Page& page) {
  for (int row = 0; row < kMapRows; ++row)
    for (int column = 0; column <= 79; ++column)
      page.map[column][row] = page.map[column + 1][row];  // column 79 gets a copy of column 80
  for (int p = 80; p <= 1998; ++p) page.occupied[p] = page.occupied[p + 1];
  page.occupied[1999] = kNoAnchor;
}

void shift_right(Page& page) {
  for (int row = 0; row < kMapRows; ++row) {
    for (int column = 79; column >= 1; --column) page.map[column][row] = page.map[column - 1][row];
    page.map[0][row] = 32;
  }
  // Position 80 takes over the entry of menu bar position 79.
  for (int p = 1999; p >= 80; --p) page.occupied[p] = page.occupied[p - 1];
}

void shift_up(Page& page) {
  for (int row = 0; row <= 23; ++row)
    for (int column = 0; column <= 79; ++column)
      page.map[column][row] = page.map[column][row + 1];  // row 1 moves into the hidden row 0
  for (int column = 0; column <= 79; ++column) page.map[column][24] = 32;
  for (int p = 80; p <= 1919; ++p) page.occupied[p] = page.occupied[p + 80];
  for (int p = 1920; p <= 1999; ++p) page.occupied[p] = kNoAnchor;
}

void shift_down(Page& page) {
  for (int row = 24; row >= 1; --row)
    for (int column = 0; column <= 79; ++column)
      page.map[column][row] = page.map[column][row - 1];  // the hidden row 0 comes into view
  for (int column = 0; column <= 79; ++column) page.map[column][0] = 32;
  for (int p = 1999; p >= 160; --p) page.occupied[p] = page.occupied[p - 80];
  for (int p = 80; p <= 159; ++p) page.occupied[p] = kNoAnchor;
}

}  // namespace

bool is_shift_key(int code) {
  return code == keys::kShiftLeft || code == keys::kShiftRight || code == keys::kShiftUp ||
         code == keys::kShiftDown;
}

int opposite_shift(int code) {
  switch (code) {
    case keys::kShiftLeft:
      return keys::kShiftRight;
    case keys::kShiftRight:
      return keys::kShiftLeft;
    case keys::kShiftUp:
      return keys::kShiftDown;
    case keys::kShiftDown:
      return keys::kShiftUp;
    default:
      return 0;
  }
}

void shift_page(Page& page, int code) {
  if (code == keys::kShiftLeft) shift_left(page);
  if (code == keys::kShiftRight) shift_right(page);
  if (code == keys::kShiftUp) shift_up(page);
  if (code == keys::kShiftDown) shift_down(page);
}

void shift(Page& page, Console& con) {
  if (!is_shift_key(page.c)) return;
  shift_page(page, page.c);
  screen(page, con);
}

}  // namespace traxelon
