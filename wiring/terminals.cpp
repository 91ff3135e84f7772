#include "wiring/terminals.h"

#include <array>
#include <vector>

#include "page/page.h"
#include "page/pins.h"
#include "wiring/sheet.h"

namespace traxelon::wiring {

namespace {

// The sides a pin faces: out of the symbol along its lead, where a wire may also come to it
// from either side across the lead; a box's outline cell faces outwards only.
uint8_t sides_of(const Pin& pin) {
  uint8_t out = 0;
  if (pin.out_dx < 0) out |= kLeft;
  if (pin.out_dx > 0) out |= kRight;
  if (pin.out_dy < 0) out |= kUp;
  if (pin.out_dy > 0) out |= kDown;
  if (pin.role == PinRole::kBorder) return out;
  return out | ((out & kAcross) ? kAlong : kAcross);
}

const std::array<std::vector<Terminal>, kRecords>& table() {
  static const std::array<std::vector<Terminal>, kRecords> all = [] {
    std::array<std::vector<Terminal>, kRecords> t;
    for (int record = 0; record < kRecords; ++record)
      for (const Pin& pin : pins(record)) t[record].push_back({pin.dx, pin.dy, sides_of(pin)});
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
