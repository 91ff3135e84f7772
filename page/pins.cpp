#include "page/pins.h"

#include <algorithm>
#include <array>
#include <vector>

#include "page/component.h"

namespace traxelon {

namespace {

using R = PinRole;

constexpr Pin left(int dx, int dy, PinRole role) {
  return {static_cast<int8_t>(dx), static_cast<int8_t>(dy), role, -1, 0};
}
constexpr Pin right(int dx, int dy, PinRole role) {
  return {static_cast<int8_t>(dx), static_cast<int8_t>(dy), role, 1, 0};
}
constexpr Pin up(int dx, int dy, PinRole role) {
  return {static_cast<int8_t>(dx), static_cast<int8_t>(dy), role, 0, -1};
}
constexpr Pin down(int dx, int dy, PinRole role) {
  return {static_cast<int8_t>(dx), static_cast<int8_t>(dy), role, 0, 1};
}

// Every cell of a box's outline, facing outwards.
std::vector<Pin> outline(int record) {
  const Record& r = component[record];
  int lo_x = 99, hi_x = -99, lo_y = 99, hi_y = -99;
  for (int i = 1; i + 2 < r[0]; i += 3) {
    if (r[i] == 0) continue;
    lo_x = std::min(lo_x, int{r[i + 1]});
    hi_x = std::max(hi_x, int{r[i + 1]});
    lo_y = std::min(lo_y, int{r[i + 2]});
    hi_y = std::max(hi_y, int{r[i + 2]});
  }
  std::vector<Pin> cells;
  for (int i = 1; i + 2 < r[0]; i += 3) {
    if (r[i] == 0) continue;
    const int dx = r[i + 1], dy = r[i + 2];
    cells.push_back({static_cast<int8_t>(dx), static_cast<int8_t>(dy), R::kBorder,
                     static_cast<int8_t>(dx == lo_x   ? -1
                                         : dx == hi_x ? 1
                                                      : 0),
                     static_cast<int8_t>(dy == lo_y   ? -1
                                         : dy == hi_y ? 1
                                                      : 0)});
  }
  return cells;
}

const std::array<std::vector<Pin>, kRecords>& table() {
  static const std::array<std::vector<Pin>, kRecords> all = [] {
    std::array<std::vector<Pin>, kRecords> t;
    // Resistor, capacitor and inductor, across and upright: the two + ends (| for the inductor).
    for (int record : {0, 2, 12}) t[record] = {left(1, 0, R::kEnd1), right(13, 0, R::kEnd2)};
    for (int record : {1, 3}) t[record] = {up(0, 1, R::kEnd1), down(0, 7, R::kEnd2)};
    t[13] = {up(0, 1, R::kEnd1), down(0, 6, R::kEnd2)};
    // Diodes: |< and ^ point from the anode to the cathode, whose bar is on the reference
    // point's side.
    t[4] = {right(13, 0, R::kAnode), left(1, 0, R::kCathode)};
    t[5] = {down(0, 7, R::kAnode), up(0, 1, R::kCathode)};
    // Transistors: the lead ends at C, at B (the base lead's end) and at E.
    t[6] = {up(6, -2, R::kCollector), left(1, 0, R::kBase), down(6, 2, R::kEmitter)};
    t[7] = {right(6, -3, R::kCollector), down(0, -1, R::kBase), left(-6, -3, R::kEmitter)};
    t[8] = {right(6, 3, R::kCollector), up(0, 1, R::kBase), left(-6, 3, R::kEmitter)};
    t[9] = {up(-6, -2, R::kCollector), right(-1, 0, R::kBase), down(-6, 2, R::kEmitter)};
    // Operational amplifiers: the input beside the -, the one beside the +, the output.
    t[14] = {left(1, 0, R::kInverting), left(1, 2, R::kNonInverting), right(10, 1, R::kOutput)};
    t[15] = {right(-1, 0, R::kInverting), right(-1, 2, R::kNonInverting), left(-10, 1, R::kOutput)};
    t[10] = outline(10);
    t[11] = outline(11);
    // Ground, and the sources: + (and a current source's arrow head) at the upper end.
    t[16] = {up(0, 1, R::kGround)};
    t[17] = {up(0, 1, R::kPositive), down(0, 8, R::kNegative)};
    t[18] = {down(0, 8, R::kCurrentIn), up(0, 1, R::kCurrentOut)};
    t[19] = {up(0, 1, R::kPositive), down(0, 7, R::kNegative)};
    // The diodes that point the other way: >| to the right, v down to the bar.
    t[20] = {left(1, 0, R::kAnode), right(13, 0, R::kCathode)};
    t[21] = {up(0, 1, R::kAnode), down(0, 7, R::kCathode)};
    t[22] = {left(1, 0, R::kEnd1), right(13, 0, R::kEnd2)};
    t[23] = {left(1, 0, R::kEnd1), right(13, 0, R::kEnd2), down(7, 3, R::kWiper)};
    // MOSFETs: the lead ends at D, at G (the gate lead's end) and at S.
    t[24] = {up(6, -2, R::kDrain), left(1, 0, R::kGate), down(6, 2, R::kSource)};
    t[25] = {down(6, 2, R::kDrain), left(1, 0, R::kGate), up(6, -2, R::kSource)};
    t[26] = {up(0, 1, R::kPrimary1), down(0, 6, R::kPrimary2), up(3, 1, R::kSecondary1),
             down(3, 6, R::kSecondary2)};
    return t;
  }();
  return all;
}

}  // namespace

std::span<const Pin> pins(int record) {
  if (record < 0 || record >= kRecords) return {};
  return table()[record];
}

bool is_box(int record) {
  return record == 10 || record == 11;
}

}  // namespace traxelon
