// F5: the DC operating point of the page as it stands, simulated by ngspice and shown over the
// screen, each net's voltage beside its label or its longest wire (simulation/annotation.h) in
// a colour of its own, on cells that show nothing, until the next key or click, which then does
// what it always does. The values are painted over the display as the markers are (the console's
// overlay), so the display, the page, its files and the undo history stay as they are. When the
// check finds an error, or the circuit cannot be simulated, the menu bar says why in a few words
// instead, as it tells how Ctrl+S went.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "display/console.h"
#include "display/menu_message.h"
#include "page/page.h"

namespace traxelon {

class OperatingPointView {
 public:
  static constexpr uint16_t kColours = 0x1A00;                  // bright green on blue
  static constexpr std::chrono::milliseconds kTimeLimit{2000};  // then the analysis is stopped

  // F5 as the terminal sent it: `key` its 0 and `scan` its scan code (keys::kOperatingPoint),
  // both the key's own (F5's scan code whose 0 the help pages took is a '?' typed, as ever). Shows
  // the values, or says on the menu bar why there are none.
  void key(const Keystroke& key, const Keystroke& scan, const Page& page, Console& con,
           MenuMessage& message);
  // Takes the values away: the screen shows the display again at the next wait.
  void dismiss() { shown_.clear(); }
  bool on() const { return !shown_.empty(); }
  // Paints the values over `shown`, each cell only where it still shows nothing (an echo since
  // F5, such as a drag step, stays).
  void paint(Display& shown) const;

 private:
  struct Shown {
    int col, row;
    uint16_t value;  // the cell as the value shows it
  };
  std::vector<Shown> shown_;
};

}  // namespace traxelon
