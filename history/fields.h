// The state an undo step brings back, as numbered fields: every cell of the picture (the hidden
// row and column included), every anchor, the held component and the text position. The mouse
// cells and the loop's working values are not part of it: they follow the real mouse and keys.
#pragma once

#include <algorithm>
#include <cstdint>

#include "page/page.h"

namespace traxelon {

constexpr int kMapFields = kMapColumns * kMapRows;       // map[column][row]: column * 25 + row
constexpr int kAnchorFields = kMapFields;                // then occupied[position]
constexpr int kSwapFields = kAnchorFields + kPositions;  // then swap[0..84]
constexpr int kXField = kSwapFields + kRecordLength;     // then x, y, pick, object, total
constexpr int kYField = kXField + 1;

int16_t& field(Page& page, int index);

// Whether the two pages differ in anything but the text position.
bool differs_beyond_position(const Page& a, const Page& b);

// Calls f(index, value in a, value in b) for every field in which the two pages differ, in
// increasing order of index.
// Most of a page is the same from one step to the next: whole columns and rows of anchors are
// compared at once and looked into only where they differ.
template <typename F>
void for_each_difference(const Page& a, const Page& b, F f) {
  for (int column = 0; column < kMapColumns; ++column) {
    if (a.map[column] == b.map[column]) continue;
    for (int row = 0; row < kMapRows; ++row)
      if (a.map[column][row] != b.map[column][row])
        f(column * kMapRows + row, a.map[column][row], b.map[column][row]);
  }
  for (int first = 0; first < kPositions; first += 80) {
    if (std::equal(&a.occupied[first], &a.occupied[first] + 80, &b.occupied[first])) continue;
    for (int p = first; p < first + 80; ++p)
      if (a.occupied[p] != b.occupied[p]) f(kAnchorFields + p, a.occupied[p], b.occupied[p]);
  }
  for (int i = 0; i < kRecordLength; ++i)
    if (a.swap[i] != b.swap[i]) f(kSwapFields + i, a.swap[i], b.swap[i]);
  const int16_t from[] = {a.x, a.y, a.pick, a.object, a.total};
  const int16_t to[] = {b.x, b.y, b.pick, b.object, b.total};
  for (int i = 0; i < 5; ++i)
    if (from[i] != to[i]) f(kXField + i, from[i], to[i]);
}

}  // namespace traxelon
