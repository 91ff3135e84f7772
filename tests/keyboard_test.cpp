// Typing into the picture and moving the text position with the keys, through the real loop.
#include "interaction/keyboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "display/keys.h"
#include "harness.h"

namespace traxelon {
namespace {

using testing::Session;

using keys::kBackspace, keys::kEnter, keys::kEsc, keys::kTab;

// Extended keys in a key list: 0x100 | scan code. F1 (scan code 59) means nothing to the editor.
constexpr int kUpKey = 0x100 | keys::kUp, kLeftKey = 0x100 | keys::kLeft,
              kRightKey = 0x100 | keys::kRight, kDownKey = 0x100 | keys::kDown, kF1Key = 0x100 | 59;

// A picture cell counted from 0, column first, like the arguments of click() and the indexes of
// the page's map. An entry whose ch is a blank is allowed, but check() leaves it out of the
// comparison.
struct Cell {
  int col, row;
  char ch;
};

// One click, the keys typed after it, and the state once all of them have been handled; nothing is
// compared between two keys.
struct KeyCase {
  const char* name;
  int col, row;  // clicked first
  // Plain codes as they are, extended keys with 0x100 added; type() tells them apart by that bit.
  std::vector<int> keys;
  std::vector<Cell> stored;  // every picture cell that is no longer blank
  // Counted from 0, and may lie outside the picture: column 81 occurs in the menu bar cases.
  std::pair<int, int> text;  // text position afterwards
  // Counted from 1, so a cursor that follows the text position (8, 3) is at (9, 4). It is listed
  // separately because on row 0 and in column 81 it stays behind.
  std::pair<int, int> cursor;
  bool scrolls = false;  // an echo went into the last cell of the screen
};

void type(Session& s, const std::vector<int>& keys) {
  for (int k : keys) {
    // Codes such as 128 and 255 lack bit 0x100 and so go in as plain keys; only the low byte of an
    // extended key is its scan code.
    if (k & 0x100)
      s.ext(k & 0xFF);
    else
      s.key(k);
  }
}

// The parentheses matter: braces would make a list of the two numbers instead of `times` copies of
// `key`.
std::vector<int> repeat(int key, int times) {
  return std::vector<int>(static_cast<size_t>(times), key);
}

// Takes its left side by value, so a shared prefix such as to81 is copied and stays as it was for
// the next case.
std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

void check(const KeyCase& kc) {
  SCOPED_TRACE(kc.name);
  // The bar comes from a session of its own with no click or key, so anything the case's keys echo
  // onto row 0 shows up as a difference.
  const std::string menu = Session().run().row(0);
  Session s;
  s.click(kc.col, kc.row);
  type(s, kc.keys);
  s.run();

  const Page& p = s.page();
  std::vector<std::tuple<int, int, int>> got, want;
  // Column outside, row inside: the cells come out already in the order in which tuples compare,
  // so only the expected list needs sorting.
  for (int col = 0; col < kMapColumns; ++col)
    for (int row = 0; row < kMapRows; ++row)
      if (p.map[col][row] != ' ') got.emplace_back(col, row, p.map[col][row]);
  // A typed blank cannot be told from an untouched cell, so it is dropped here too. In the case
  // 127, ' ', 'x' the blank shows only by the 'x' landing in column 7 instead of 6.
  for (const Cell& c : kc.stored)
    if (c.ch != ' ') want.emplace_back(c.col, c.row, static_cast<unsigned char>(c.ch));
  // The cases list cells in typing order: 'z' at (79, 10) before 'y' at (1, 11), which sorts
  // first.
  std::sort(want.begin(), want.end());
  // Whole lists are compared, so a character stored where none is expected fails as well, and an
  // empty list demands a blank picture.
  EXPECT_EQ(got, want);
  EXPECT_EQ((std::pair<int, int>{p.x, p.y}), kc.text);
  EXPECT_EQ(s.cursor(), kc.cursor);
  // After a scroll the rows of the screen no longer line up with those of the picture, so the
  // comparisons below would not hold.
  if (kc.scrolls) return;
  // Every character stored was echoed on its own cell and nothing else was shown.
  EXPECT_EQ(s.row(0), menu);
  // Row 0 is the menu bar, compared above. The mask drops the attribute byte and leaves the
  // character. A failed ASSERT leaves only check(), so the caller's remaining cases still run.
  for (int row = 1; row < kRows; ++row)
    for (int col = 0; col < kColumns; ++col)
      ASSERT_EQ(s.display().at(col, row) & 0xFF, p.map[col][row] & 0xFF) << col << ", " << row;
}

// From row 1 down, a step right from column 79 goes to column 1 of the next row, or of row 24
// itself when there is none below: 'p', 'q', 'r' from (78, 24) end with 'r' at (1, 24). Column 0
// is reached only by a click, since leftward moves stop at column 1.
TEST(Typing, OnTheDrawingArea) {
  const KeyCase cases[] = {
      {"letters go right",
       5,
       3,
       {'a', 'b', 'c'},
       {{5, 3, 'a'}, {6, 3, 'b'}, {7, 3, 'c'}},
       {8, 3},
       {9, 4}},
      {"backspace then a letter overwrites",
       5,
       3,
       {'a', 'b', kBackspace, 'X'},
       {{5, 3, 'a'}, {6, 3, 'X'}},
       {7, 3},
       {8, 4}},
      {"backspace erases nothing",
       5,
       3,
       {'a', 'b', kBackspace},
       {{5, 3, 'a'}, {6, 3, 'b'}},
       {6, 3},
       {7, 4}},
      {"backspace stops at column 1",
       2,
       3,
       {kBackspace, kBackspace, kBackspace},
       {},
       {1, 3},
       {2, 4}},
      {"column 79 wraps to the next row",
       79,
       10,
       {'z', 'y'},
       {{79, 10, 'z'}, {1, 11, 'y'}},
       {2, 11},
       {3, 12}},
      {"past column 79 of row 24 it goes on at (1, 24)",
       78,
       24,
       {'p', 'q', 'r'},
       {{78, 24, 'p'}, {79, 24, 'q'}, {1, 24, 'r'}},
       {2, 24},
       {3, 25},
       true},
      {"enter starts the next row at column 1",
       10,
       5,
       {kEnter, 'k'},
       {{1, 6, 'k'}},
       {2, 6},
       {3, 7}},
      {"enter on row 24 does nothing", 10, 24, {kEnter}, {}, {10, 24}, {11, 25}},
      {"left arrow stops at column 1", 3, 5, repeat(kLeftKey, 3), {}, {1, 5}, {2, 6}},
      {"column 0 is left only by the mouse", 0, 5, {kLeftKey, 'a'}, {{0, 5, 'a'}}, {1, 5}, {2, 6}},
      {"up arrow stops at row 1", 10, 3, repeat(kUpKey, 3), {}, {10, 1}, {11, 2}},
      {"down arrow stops at row 24", 10, 23, repeat(kDownKey, 2), {}, {10, 24}, {11, 25}},
      {"right arrow in column 79 wraps", 79, 7, {kRightKey}, {}, {1, 8}, {2, 9}},
      {"right arrow in column 79 of row 24 stays on row 24",
       79,
       24,
       {kRightKey},
       {},
       {1, 24},
       {2, 25}},
      {"arrows, then a letter where they led",
       10,
       5,
       {kDownKey, kRightKey, 'q'},
       {{11, 6, 'q'}},
       {12, 6},
       {13, 7}},
      // The scan code of an extended key is no character: the right arrow's would be 'M'.
      {"tab, codes of 128 and more, other controls and F1 change nothing",
       5,
       3,
       {kTab, 128, 200, 255, kEsc, 1, kF1Key},
       {},
       {5, 3},
       {6, 4}},
      {"127 and the blank are printable",
       5,
       3,
       {127, ' ', 'x'},
       {{5, 3, '\x7f'}, {6, 3, ' '}, {7, 3, 'x'}},
       {8, 3},
       {9, 4}},
  };
  for (const KeyCase& kc : cases) check(kc);
}

// On row 0 the right arrow does not wrap, so the position can pass column 79. The wrap comes with
// a later key: down from (80, 0) ends at (1, 2), while column 81 survives the move down until
// backspace, left or enter is pressed.
TEST(Typing, OnTheMenuBarRowOnlyTheArrowsCount) {
  // Column 79 to 80 to 81; a third right arrow, added in one case, shows that 81 is the end.
  const std::vector<int> to81 = {kRightKey, kRightKey};  // from column 79
  // In the last case 24 of the 25 down arrows lead from row 0 to row 24 and the last has no
  // effect; 'a' is not stored in column 81, and backspace wraps to (1, 24) as no row follows.
  const KeyCase cases[] = {
      {"printable, backspace and enter do nothing",
       10,
       0,
       {'a', kBackspace, kEnter},
       {},
       {10, 0},
       {11, 1}},
      {"right arrow moves the position but not the cursor",
       10,
       0,
       {kRightKey},
       {},
       {11, 0},
       {11, 1}},
      {"up arrow has no row above", 10, 0, {kUpKey}, {}, {10, 0}, {11, 1}},
      {"down arrow enters row 1 and the cursor follows",
       10,
       0,
       {kDownKey, 'd'},
       {{10, 1, 'd'}},
       {11, 1},
       {12, 2}},
      {"right arrow reaches column 80, then 81, and stops",
       79,
       0,
       to81 + std::vector<int>{kRightKey},
       {},
       {81, 0},
       {80, 1}},
      {"down from column 80 wraps at once", 79, 0, {kRightKey, kDownKey}, {}, {1, 2}, {2, 3}},
      // Column 81: the cursor cannot go there and stays on the clicked cell.
      {"down from column 81 keeps the column",
       79,
       0,
       to81 + std::vector<int>{kDownKey},
       {},
       {81, 1},
       {80, 1}},
      {"in column 81 letters are neither stored nor shown",
       79,
       0,
       to81 + std::vector<int>{kDownKey, 'a', 'b'},
       {},
       {81, 1},
       {80, 1}},
      {"backspace from column 81 wraps",
       79,
       0,
       to81 + std::vector<int>{kDownKey, kBackspace, 'e'},
       {{1, 2, 'e'}},
       {2, 2},
       {3, 3}},
      {"left arrow from column 81 wraps",
       79,
       0,
       to81 + std::vector<int>{kDownKey, kLeftKey},
       {},
       {1, 2},
       {2, 3}},
      {"enter from column 81",
       79,
       0,
       to81 + std::vector<int>{kDownKey, kEnter},
       {},
       {1, 2},
       {2, 3}},
      {"column 81 down to row 24, where backspace wraps onto row 24",
       79,
       0,
       to81 + repeat(kDownKey, 25) + std::vector<int>{'a', kBackspace},
       {},
       {1, 24},
       {2, 25}},
  };
  for (const KeyCase& kc : cases) check(kc);
}

}  // namespace
}  // namespace traxelon
