// Runs the real editor loop headless: a test scripts keys and mouse states, runs the editor
// until it waits with nothing left to read (or ends), then reads the screen, the cursor, the
// page state and how the process ended.
//
//   Session s;
//   s.press(10, 5).drag_to(14, 5).release().keys("a").run();
//   EXPECT_EQ(s.map_row(5).substr(10, 5), "----a");
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "display/console.h"
#include "display/keys.h"
#include "display/scripted.h"
#include "interaction/editor.h"
#include "page/page.h"

namespace traxelon::testing {

inline ScriptedBackend::Item Key(int code) {
  return static_cast<uint8_t>(code);
}
// The scan code of an extended key, the second of its two codes.
inline ScriptedBackend::Item Scan(int code) {
  return ScanCode{static_cast<uint8_t>(code)};
}
inline ScriptedBackend::Item Mouse(int buttons, int col, int row) {
  return MouseEvent{static_cast<uint16_t>(buttons), static_cast<int16_t>(col),
                    static_cast<int16_t>(row)};
}
// Ctrl+C as the terminal sends it: the break key.
inline ScriptedBackend::Item Break() {
  return BreakKey{};
}
// Bytes from the terminal, through the real input decoder.
inline ScriptedBackend::Item Bytes(std::string_view bytes) {
  return TerminalBytes{std::string(bytes)};
}

constexpr int kLeft = 1, kRight = 2, kMiddle = 4;
// The key codes most tests send (display/keys.h): shift the drawing left, right, up, down;
// undo, redo; save; Tab shows the menu bar's second set of symbols, Esc the first again.
using keys::kCtrlD, keys::kCtrlL, keys::kCtrlR, keys::kCtrlU;
using keys::kCtrlS, keys::kCtrlY, keys::kCtrlZ;
using keys::kEsc, keys::kTab;

// The cells of the drawing area (rows 1..24) that `shown` paints in `attribute`, row by row: the
// markers, a selection, the keyboard pointer.
inline std::vector<std::pair<int, int>> cells_in(const Display& shown, uint8_t attribute) {
  std::vector<std::pair<int, int>> cells;
  for (int row = 1; row < kRows; ++row)
    for (int col = 0; col < kColumns; ++col)
      if (shown.at(col, row) >> 8 == attribute) cells.push_back({col, row});
  return cells;
}

class Session {
 public:
  // Items that arrive in one read, which the editor takes one at a time.
  Session& at_once(std::vector<ScriptedBackend::Item> items) {
    backend_.batches.push_back(std::move(items));
    return *this;
  }
  // Items that arrive together: one pass of the wait sees them all, and what the pass leaves
  // is there for the poll right after the path it starts, as input that came while that path
  // ran would be. Only a script can do this; a terminal's reads come one event at a time.
  Session& together(std::vector<ScriptedBackend::Item> items) {
    items.insert(items.begin(), Together{});
    return at_once(std::move(items));
  }
  Session& key(int code) { return at_once({Key(code)}); }
  Session& keys(std::string_view text) {
    for (unsigned char ch : text) key(ch);
    return *this;
  }
  // An extended key: 0 and its scan code, in one read.
  Session& ext(int scan) { return at_once({Key(keys::kExtended), Scan(scan)}); }
  // Ctrl+C: the break key.
  Session& ctrl_c() { return at_once({Break()}); }
  // Bytes as the terminal sends them, in one read.
  Session& bytes(std::string_view text) { return at_once({Bytes(text)}); }

  Session& mouse(int buttons, int col, int row) {
    buttons_ = buttons;
    col_ = col;
    row_ = row;
    return at_once({Mouse(buttons, col, row)});
  }
  Session& press(int col, int row, int buttons = kLeft) { return mouse(buttons, col, row); }
  Session& move(int col, int row) { return mouse(buttons_, col, row); }
  Session& release() { return mouse(0, col_, row_); }
  Session& click(int col, int row, int buttons = kLeft) {
    return press(col, row, buttons).release();
  }
  // One cell at a time, along the row first and then the column, each step its own read.
  Session& drag_to(int col, int row) {
    while (col_ != col) move(col_ + (col > col_ ? 1 : -1), row_);
    while (row_ != row) move(col_, row_ + (row > row_ ? 1 : -1));
    return *this;
  }
  Session& no_mouse() {
    backend_.present = false;
    return *this;
  }
  // Starts the editor with the keyboard pointer on, as `traxelon --keyboard` does.
  Session& keyboard_pointer() {
    keyboard_pointer_ = true;
    return *this;
  }

  // Runs the editor over the script.
  Session& run() {
    Console con(backend_);
    if (keyboard_pointer_) con.start_keyboard_pointer();
    try {
      run_editor(page_, con);
    } catch (const ScriptEnded&) {
    } catch (const ProcessEnd& end) {
      end_ = end;
    }
    display_ = con.display();
    return *this;
  }

  const Page& page() const { return page_; }
  Page& page() { return page_; }
  const Display& display() const { return display_; }
  // The characters of screen row `r`.
  std::string row(int r) const {
    std::string text;
    for (int col = 0; col < kColumns; ++col) text += static_cast<char>(display_.at(col, r) & 0xFF);
    return text;
  }
  uint8_t attr(int col, int r) const { return static_cast<uint8_t>(display_.at(col, r) >> 8); }
  std::pair<int, int> cursor() const { return {display_.cursor_col, display_.cursor_row}; }
  // The characters of picture row `r`, columns 0..80.
  std::string map_row(int r) const {
    std::string text;
    for (int col = 0; col < kMapColumns; ++col) text += static_cast<char>(page_.map[col][r]);
    return text;
  }
  bool ended() const { return end_.has_value(); }
  int status() const { return end_ ? end_->status : -1; }
  int signal() const { return end_ ? end_->signal : 0; }
  const std::string& out() const { return backend_.out; }
  const std::string& err() const { return backend_.err; }
  // The screen at each wait: frames()[n] is what was shown when batch n arrived, so a test can
  // note scripted() before adding a batch and look at the screen just before it.
  const std::vector<Display>& frames() const { return backend_.frames; }
  // What the screen showed at the end: the display with what is painted over it (the markers,
  // a selection, the keyboard pointer).
  const Display& shown() const { return backend_.frames.back(); }
  size_t scripted() const { return backend_.batches.size(); }
  ScriptedBackend& backend() { return backend_; }

 private:
  ScriptedBackend backend_;
  Page page_;
  Display display_;
  std::optional<ProcessEnd> end_;
  int buttons_ = 0, col_ = 40, row_ = 12;
  bool keyboard_pointer_ = false;
};

}  // namespace traxelon::testing
