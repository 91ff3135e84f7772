/*
 * Turns key codes and arrow scan codes into mouse reports appended to the caller's vector. The
 * last report, from keys or the real mouse, stays in at_, and each new one is that report with its
 * cell or buttons changed. far_ carries over from one key to the next only.
 */
#include "display/keyboard_pointer.h"

#include <cstdlib>

#include "display/keys.h"

namespace traxelon {

void KeyboardPointer::set_on(bool on, std::vector<MouseEvent>& out) {
  if (!on && at_.buttons != 0) buttons(0, out);  // no button stays down without its key
  on_ = on;
  far_ = false;
}

bool KeyboardPointer::key(uint8_t code, std::vector<MouseEvent>& out) {
  if (code == keys::kKeyboardPointer) {
    set_on(!on_, out);
    return true;
  }
  if (!on_) return false;
  // Cleared before the switch, so a key the pointer refuses cancels it too.
  const bool far = far_;
  far_ = false;
  switch (code) {
    case keys::kPointerFar:
      far_ = !far;  // pressed twice, it is taken back
      return true;
    case keys::kPointerClick:
      // With the left button already held, this repeats the held state and the next report ends
      // the hold.
      buttons(static_cast<uint16_t>(at_.buttons | 1), out);
      buttons(static_cast<uint16_t>(at_.buttons & ~1), out);
      return true;
    case keys::kPointerLeft:
      // Flips bit 0 alone: with the right button held, 2 becomes 3, then 2 again.
      buttons(static_cast<uint16_t>(at_.buttons ^ 1), out);
      return true;
    case keys::kPointerRight:
      buttons(static_cast<uint16_t>(at_.buttons ^ 2), out);
      return true;
    default:
      return false;
  }
}

bool KeyboardPointer::extended(uint8_t scan, std::vector<MouseEvent>& out) {
  if (!on_) return false;
  const bool far = far_;
  far_ = false;
  int dx = 0, dy = 0;
  if (!keys::arrow_step(scan, dx, dy)) return false;
  if (far) {  // as far as with Ctrl, never further
    // Cut to the sign first, so a Ctrl+arrow's 8 gives 8, not 64.
    dx = (dx > 0) - (dx < 0);
    dy = (dy > 0) - (dy < 0);
    dx *= keys::kFarStep;
    dy *= keys::kFarStep;
  }
  step(dx, dy, out);
  return true;
}

void KeyboardPointer::mouse(const MouseEvent& ev) {
  at_ = ev;
  far_ = false;
}

// One report for each cell of the way, as far as the screen goes.
void KeyboardPointer::step(int dx, int dy, std::vector<MouseEvent>& out) {
  const int sx = dx > 0 ? 1 : dx < 0 ? -1 : 0, sy = dy > 0 ? 1 : dy < 0 ? -1 : 0;
  for (int n = std::abs(dx) + std::abs(dy); n > 0; --n) {
    const int col = at_.col + sx, row = at_.row + sy;
    // From column kColumns - 3, eight cells right give two reports.
    if (col < 0 || col >= kColumns || row < 0 || row >= kRows) break;
    at_.col = static_cast<int16_t>(col);
    at_.row = static_cast<int16_t>(row);
    out.push_back(at_);
  }
}

void KeyboardPointer::buttons(uint16_t held, std::vector<MouseEvent>& out) {
  at_.buttons = held;
  out.push_back(at_);
}

}  // namespace traxelon
