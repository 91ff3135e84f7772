#include "wiring/terminals.h"

#include <algorithm>
#include <array>
#include <vector>

#include "page/component.h"
#include "wiring/sheet.h"

namespace traxelon::wiring {

namespace {

constexpr uint8_t L = kLeft, R = kRight, U = kUp, D = kDown;

// A lead end points away from its symbol; a wire may also come to it from either side across.
constexpr Terminal left_end(int dx, int dy) {
  return {dx, dy, static_cast<uint8_t>(L | U | D)};
}
constexpr Terminal right_end(int dx, int dy) {
  return {dx, dy, static_cast<uint8_t>(R | U | D)};
}
constexpr Terminal top_end(int dx, int dy) {
  return {dx, dy, static_cast<uint8_t>(U | L | R)};
}
constexpr Terminal bottom_end(int dx, int dy) {
  return {dx, dy, static_cast<uint8_t>(D | L | R)};
}

// Every cell of a box outline (records 10 and 11), open to the sides that face outwards.
std::vector<Terminal> box_outline(int record) {
  const Record& r = component[record];
  int left = 99, right = -99, top = 99, bottom = -99;
  for (int i = 1; i + 2 < r[0]; i += 3) {
    if (r[i] == 0) continue;
    left = std::min(left, int{r[i + 1]});
    right = std::max(right, int{r[i + 1]});
    top = std::min(top, int{r[i + 2]});
    bottom = std::max(bottom, int{r[i + 2]});
  }
  std::vector<Terminal> outline;
  for (int i = 1; i + 2 < r[0]; i += 3) {
    if (r[i] == 0) continue;
    const int dx = r[i + 1], dy = r[i + 2];
    uint8_t sides = 0;
    if (dx == left) sides |= L;
    if (dx == right) sides |= R;
    if (dy == top) sides |= U;
    if (dy == bottom) sides |= D;
    outline.push_back({dx, dy, sides});
  }
  return outline;
}

const std::array<std::vector<Terminal>, kRecords>& table() {
  static const std::array<std::vector<Terminal>, kRecords> all = [] {
    std::array<std::vector<Terminal>, kRecords> t;
    // Resistor, capacitor, diode and inductor, across: the two + ends.
    for (int record : {0, 2, 4, 12}) t[record] = {left_end(1, 0), right_end(13, 0)};
    // The same, upright.
    for (int record : {1, 3, 5}) t[record] = {top_end(0, 1), bottom_end(0, 7)};
    t[13] = {top_end(0, 1), bottom_end(0, 6)};
    // Transistors: the end of the base lead, the collector C and the emitter E.
    t[6] = {left_end(1, 0), {6, -2, U | L | R}, {6, 2, D | L | R}};
    t[9] = {right_end(-1, 0), {-6, -2, U | L | R}, {-6, 2, D | L | R}};
    t[7] = {bottom_end(0, -1), left_end(-6, -3), right_end(6, -3)};
    t[8] = {top_end(0, 1), left_end(-6, 3), right_end(6, 3)};
    // Boxes: the whole outline.
    t[10] = box_outline(10);
    t[11] = box_outline(11);
    // Operational amplifiers: the two inputs and the output.
    t[14] = {left_end(1, 0), left_end(1, 2), right_end(10, 1)};
    t[15] = {right_end(-1, 0), right_end(-1, 2), left_end(-10, 1)};
    return t;
  }();
  return all;
}

}  // namespace

std::span<const Terminal> terminals(int record) {
  if (record < 0 || record >= kRecords) return {};
  return table()[record];
}

}  // namespace traxelon::wiring
