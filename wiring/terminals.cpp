#include "wiring/terminals.h"

#include <array>
#include <vector>

#include "page/page.h"
#include "page/pins.h"
#include "wiring/sheet.h"

namespace traxelon::wiring {

namespace {

// The sides a pin faces out of its symbol.
uint8_t out_of(const Pin& pin) {
  uint8_t out = 0;
  if (pin.out_dx < 0) out |= kLeft;
  if (pin.out_dx > 0) out |= kRight;
  if (pin.out_dy < 0) out |= kUp;
  if (pin.out_dy > 0) out |= kDown;
  return out;
}

// The sides a wire may come to a pin from: the way its lead points and either side across the
// lead; to a box's outline cell from outside only.
uint8_t sides_of(const Pin& pin, uint8_t out) {
  if (pin.role == PinRole::kBorder) return out;
  return out | ((out & kAcross) ? kAlong : kAcross);
}

const std::array<std::vector<Terminal>, kRecords>& table() {
  static const std::array<std::vector<Terminal>, kRecords> all = [] {
    std::array<std::vector<Terminal>, kRecords> t;
    for (int record = 0; record < kRecords; ++record)
      for (const Pin& pin : pins(record)) {
        const uint8_t out = out_of(pin);
        t[record].push_back({pin.dx, pin.dy, sides_of(pin, out), out});
      }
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
