// The symbol library against the pictures of its symbols and the reach of each record.
#include "page/component.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace traxelon {
namespace {

struct Symbol {
  int record;
  // Rows labelled with dy; '*' marks the reference point.
  const char* picture;
  int dx_min, dx_max, dy_min, dy_max;
};

// clang-format off
const Symbol kSymbols[] = {
    {0, R"pic(
dy +0  *+---\/\/\---+
)pic", 1, 13, 0, 0},
    {1, R"pic(
dy +0  *
dy +1  +
dy +2  |
dy +3  \
dy +4  /
dy +5  \
dy +6  |
dy +7  +
)pic", 0, 0, 1, 7},
    {2, R"pic(
dy +0  *+----| |----+
)pic", 1, 13, 0, 0},
    {3, R"pic(
dy +0   *
dy +1   +
dy +2   |
dy +3  ---
dy +4  ---
dy +5   |
dy +6   |
dy +7   +
)pic", -1, 1, 1, 7},
    {4, R"pic(
dy +0  *+----|<-----+
)pic", 1, 13, 0, 0},
    {5, R"pic(
dy +0   *
dy +1   +
dy +2   |
dy +3  ---
dy +4   ^
dy +5   |
dy +6   |
dy +7   +
)pic", -1, 1, 1, 7},
    {6, R"pic(
dy -2        C
dy -1     |/
dy +0  *-B|
dy +1     |\
dy +2        E
)pic", 1, 6, -2, 2},
    {7, R"pic(
dy -3  --E       C--
dy -2      \___/
dy -1        |
dy +0        *
)pic", -6, 6, -3, -1},
    {8, R"pic(
dy +0        *
dy +1        |
dy +2      /---\
dy +3  --E       C--
)pic", -6, 6, 1, 3},
    {9, R"pic(
dy -2  C
dy -1    \|
dy +0     |B-*
dy +1    /|
dy +2  E
)pic", -6, -1, -2, 2},
    {10, R"pic(
dy +0  *+- - - - - - - -+
dy +1   |               |
dy +2   |               |
dy +3   +- - - - - - - -+
)pic", 1, 17, 0, 3},
    {11, R"pic(
dy +0  *+------+
dy +1   |      |
dy +2   |      |
dy +3   |      |
dy +4   |      |
dy +5   +------+
)pic", 0, 8, 0, 5},
    {12, R"pic(
dy +0  *+--O_O_O_O--+
)pic", 1, 13, 0, 0},
    {13, R"pic(
dy +0  *
dy +1  |
dy +2  )
dy +3  )
dy +4  )
dy +5  )
dy +6  |
)pic", 0, 0, 1, 6},
    {14, R"pic(
dy -1     |\
dy +0  *--|- \
dy +1     |    >--
dy +2   --|+ /
dy +3     |/
)pic", 1, 10, -1, 3},
    {15, R"pic(
dy -1        /|
dy +0      / -|--*
dy +1  --<    |
dy +2      \ +|--
dy +3        \|
)pic", -10, -1, -1, 3},
    // The second set of the menu bar.
    {16, R"pic(
dy +0    *
dy +1    +
dy +2    |
dy +3  -----
dy +4   ---
dy +5    -
)pic", -2, 2, 1, 5},
    {17, R"pic(
dy +0    *
dy +1    +
dy +2    |
dy +3   .-.
dy +4  ( + )
dy +5  ( - )
dy +6   '-'
dy +7    |
dy +8    +
)pic", -2, 2, 1, 8},
    {18, R"pic(
dy +0    *
dy +1    +
dy +2    |
dy +3   .-.
dy +4  ( ^ )
dy +5  ( | )
dy +6   '-'
dy +7    |
dy +8    +
)pic", -2, 2, 1, 8},
    {19, R"pic(
dy +0    *
dy +1    +
dy +2    |+
dy +3   .-.
dy +4  ( ~ )
dy +5   '-'
dy +6    |
dy +7    +
)pic", -2, 2, 1, 7},
    {20, R"pic(
dy +0  *+----->|----+
)pic", 1, 13, 0, 0},
    {21, R"pic(
dy +0   *
dy +1   +
dy +2   |
dy +3   |
dy +4   v
dy +5  ---
dy +6   |
dy +7   +
)pic", -1, 1, 1, 7},
    {22, R"pic(
dy +0  *+---o/  o---+
)pic", 1, 13, 0, 0},
    {23, R"pic(
dy +0  *+---/\/\/---+
dy +1         ^
dy +2         |
dy +3         +
)pic", 1, 13, 0, 3},
    {24, R"pic(
dy -2        D
dy -1     ||-'
dy +0  *-G||
dy +1     ||<.
dy +2        S
)pic", 1, 6, -2, 2},
    {25, R"pic(
dy -2        S
dy -1     ||>'
dy +0  *-G||
dy +1     ||-.
dy +2        D
)pic", 1, 6, -2, 2},
    {26, R"pic(
dy +0  *
dy +1  +  +
dy +2  )||(
dy +3  )||(
dy +4  )||(
dy +5  )||(
dy +6  +  +
)pic", 0, 3, 1, 6},
};
// clang-format on

struct Cell {
  int character, dx, dy;
};

std::vector<Cell> cells_of(const Record& record) {
  std::vector<Cell> cells;
  for (int i = 1; i + 2 < kRecordLength && i < record[0]; i += 3)
    cells.push_back({record[i], record[i + 1], record[i + 2]});
  return cells;
}

// Stamps the cells in stored order onto a blank grid, marks the reference point with '*' and
// writes the rows as the pictures do. A code outside printable ASCII shows as '?'.
std::string draw(const std::vector<Cell>& cells) {
  int dx_min = 0, dx_max = 0, dy_min = 0, dy_max = 0;
  for (const Cell& c : cells) {
    dx_min = std::min(dx_min, c.dx), dx_max = std::max(dx_max, c.dx);
    dy_min = std::min(dy_min, c.dy), dy_max = std::max(dy_max, c.dy);
  }
  const int width = dx_max - dx_min + 1;
  std::vector<std::string> grid(dy_max - dy_min + 1, std::string(width, ' '));
  for (const Cell& c : cells) {
    const bool printable = c.character >= 32 && c.character < 127;
    grid[c.dy - dy_min][c.dx - dx_min] = printable ? static_cast<char>(c.character) : '?';
  }
  grid[-dy_min][-dx_min] = '*';
  std::string text = "\n";
  for (int dy = dy_min; dy <= dy_max; ++dy) {
    std::string line = grid[dy - dy_min];
    line.erase(line.find_last_not_of(' ') + 1);
    char label[16];
    std::snprintf(label, sizeof label, "dy %+d  ", dy);
    text += label + line + "\n";
  }
  return text;
}

// Everything wrong with `record` as the library entry for `symbol`; empty when it is right.
std::string faults(const Record& record, const Symbol& symbol) {
  std::string found;
  const int length = record[0];
  if (length < 4 || length > kRecordLength || (length - 1) % 3 != 0)
    found += "length " + std::to_string(length) + "; ";
  for (int i = std::max(length, 1); i < kRecordLength; ++i)
    if (record[i] != 0) found += "entry " + std::to_string(i) + " past the length; ";

  const std::vector<Cell> cells = cells_of(record);
  const std::string picture = draw(cells);
  if (picture != symbol.picture) found += "drawn as" + picture + "; ";

  int dx_min = 99, dx_max = -99, dy_min = 99, dy_max = -99;
  for (const Cell& c : cells) {
    dx_min = std::min(dx_min, c.dx), dx_max = std::max(dx_max, c.dx);
    dy_min = std::min(dy_min, c.dy), dy_max = std::max(dy_max, c.dy);
  }
  if (dx_min != symbol.dx_min || dx_max != symbol.dx_max || dy_min != symbol.dy_min ||
      dy_max != symbol.dy_max)
    found += "extent dx " + std::to_string(dx_min) + ".." + std::to_string(dx_max) + " dy " +
             std::to_string(dy_min) + ".." + std::to_string(dy_max) + "; ";

  // No two cells share a place, so a cell moved onto another one cannot hide under it.
  for (size_t j = 0; j < cells.size(); ++j)
    for (size_t k = j + 1; k < cells.size(); ++k)
      if (cells[j].dx == cells[k].dx && cells[j].dy == cells[k].dy &&
          (cells[j].dx != 0 || cells[j].dy != 0))
        found += "cells " + std::to_string(j) + " and " + std::to_string(k) + " overlap; ";

  // The reference point is none of the cells, except the last four (code 0) of the tall box.
  std::vector<int> on_reference;
  for (size_t j = 0; j < cells.size(); ++j)
    if (cells[j].dx == 0 && cells[j].dy == 0) {
      on_reference.push_back(static_cast<int>(j));
      if (cells[j].character != 0) found += "a visible cell on the reference point; ";
    }
  const std::vector<int> expected =
      symbol.record == 11 ? std::vector<int>{24, 25, 26, 27} : std::vector<int>{};
  if (on_reference != expected) found += "cells on the reference point; ";

  // The reference point is the orthogonal neighbour of the first stored cell.
  if (!cells.empty() && std::abs(cells[0].dx) + std::abs(cells[0].dy) != 1)
    found += "the first cell is no neighbour of the reference point; ";
  return found;
}

TEST(Component, EverySymbolDrawsItsPictureWithinItsExtent) {
  for (const Symbol& symbol : kSymbols)
    EXPECT_EQ(faults(component[symbol.record], symbol), "") << "record " << symbol.record;
}

TEST(Component, TheCapacitorStampsABlankBetweenItsPlates) {
  // A blank cell draws like no cell at all; the picture cannot show it.
  const std::vector<Cell> cells = cells_of(component[2]);
  ASSERT_EQ(cells.size(), 13u);
  EXPECT_EQ(cells[6].character, ' ');
  EXPECT_EQ(cells[6].dx, 7);
  EXPECT_EQ(cells[6].dy, 0);
}

TEST(Component, EveryRecordIsASymbolOrEmpty) {
  std::vector<bool> drawn(kRecords, false);
  for (const Symbol& symbol : kSymbols) drawn[symbol.record] = true;
  for (int r = 0; r < kRecords; ++r) {
    if (!drawn[r]) {
      EXPECT_EQ(component[r], Record{}) << "record " << r;
    }
  }
  EXPECT_EQ(std::count(drawn.begin(), drawn.end(), true), 27);
}

TEST(Component, TheCircleOfASourceAndTheGapOfASwitchAreStampedBlank) {
  // Blanks draw like no cells at all; these are the ones that clear what lay under the symbol.
  const std::vector<std::pair<int, std::vector<std::pair<int, int>>>> blanks = {
      {17, {{-1, 4}, {1, 4}, {-1, 5}, {1, 5}}},
      {18, {{-1, 4}, {1, 4}, {-1, 5}, {1, 5}}},
      {19, {{-1, 4}, {1, 4}}},
      {22, {{7, 0}, {8, 0}}},
  };
  for (const auto& [record, at] : blanks) {
    std::vector<std::pair<int, int>> found;
    for (const Cell& c : cells_of(component[record]))
      if (c.character == ' ') found.push_back({c.dx, c.dy});
    EXPECT_EQ(found, at) << "record " << record;
  }
}

TEST(Component, EverySingleWrongOffsetIsCaught) {
  const int steps[][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {5, 0}, {0, -5}};
  for (const Symbol& symbol : kSymbols) {
    const Record& good = component[symbol.record];
    for (int i = 1; i < good[0]; i += 3) {
      for (const auto& step : steps) {
        Record bad = good;
        bad[i + 1] = static_cast<int16_t>(bad[i + 1] + step[0]);
        bad[i + 2] = static_cast<int16_t>(bad[i + 2] + step[1]);
        EXPECT_NE(faults(bad, symbol), "") << "record " << symbol.record << " cell " << (i - 1) / 3
                                           << " moved by (" << step[0] << ", " << step[1] << ")";
      }
    }
  }
}

}  // namespace
}  // namespace traxelon
