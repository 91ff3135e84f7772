// Drawing through the real editor loop in a user's terms, for the scripts that make the example
// pairs: take a symbol from the menu bar (either set) and place it, drag a wire, type a label.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "harness.h"
#include "menu_bar.h"

namespace traxelon::testing {

// Takes symbol `record` from the menu bar by its letter: one of the first 16 with a click, one of
// the second set with Tab, the click and Esc, which brings the first set back.
inline Session& take(Session& s, int record) {
  if (record < 16) return s.click(3 * (record + 1), 0);
  return s.key(kTab).click(3 * (record - 15), 0).key(kEsc);
}

class Drawer {
 public:
  explicit Drawer(Session& s) : s_(s) {}
  // Takes symbol `record` from the menu bar and places it with its reference point at (col, row).
  Drawer& place(int record, int col, int row) {
    take(s_, record).click(col, row);
    return *this;
  }
  // Presses the left button at the first point, drags through the others in turn, and lets go.
  Drawer& wire(std::initializer_list<std::pair<int, int>> points) {
    auto it = points.begin();
    s_.press(it->first, it->second);
    for (++it; it != points.end(); ++it) s_.drag_to(it->first, it->second);
    s_.release();
    return *this;
  }
  // Clicks (col, row) and types `text`.
  Drawer& type(int col, int row, const std::string& text) {
    s_.click(col, row).keys(text);
    return *this;
  }

 private:
  Session& s_;
};

}  // namespace traxelon::testing
