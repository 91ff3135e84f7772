// Holding back the signals that would end the editor while the schematic files are put in
// place, so that a Save or the repair of an interrupted one is never cut off half-way by
// anything that can be caught. Held signals act as soon as the hold ends.
#pragma once

#include <signal.h>

namespace traxelon {

class HeldSignals {
 public:
  HeldSignals();
  ~HeldSignals();
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace traxelon
