// A mouse pointer worked by keys, for terminals that report no mouse (a serial console, a
// terminal type without mouse reporting) and for users who keep their hands on the keyboard. It
// sits below the editor, where a mouse driver would: the keys it takes never reach the editor,
// and what they do comes out as the mouse reports a mouse would send, so everything the mouse
// does can be done with them, the loop's drag steps included.
//
// Ctrl+K switches it on and off. While it is on:
//   arrows                      move the pointer one cell (one report a cell)
//   Ctrl+arrow, Alt+arrow       move it 8 cells, one report a cell, so that a held button
//   Ctrl+F then an arrow        draws every cell of the way, as a steady drag does
//   Ctrl+T                      click: the left button pressed and let go
//   Ctrl+W                      hold the left button down, or let it go (draws wires)
//   Ctrl+E                      hold the right button down, or let it go (erases)
// A report from the real mouse moves the pointer there and lets go of the buttons the keys held;
// switching the pointer off lets go of them too.
#pragma once

#include <cstdint>
#include <vector>

#include "display/console.h"

namespace traxelon {

class KeyboardPointer {
 public:
  bool on() const { return on_; }
  void set_on(bool on, std::vector<MouseEvent>& out);
  // The cell the pointer is on and the buttons the keys hold.
  const MouseEvent& where() const { return at_; }

  // A key's own code: whether the pointer took it. The reports it makes are added to `out`.
  bool key(uint8_t code, std::vector<MouseEvent>& out);
  // An extended key (its 0 and its scan code): the same.
  bool extended(uint8_t scan, std::vector<MouseEvent>& out);
  // A report from the mouse itself.
  void mouse(const MouseEvent& ev);

 private:
  void step(int dx, int dy, std::vector<MouseEvent>& out);
  void buttons(uint16_t held, std::vector<MouseEvent>& out);

  bool on_ = false;
  bool far_ = false;          // Ctrl+F: the next arrow goes 8 cells
  MouseEvent at_{0, 40, 12};  // where the console's pointer starts
};

}  // namespace traxelon
