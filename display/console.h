// The console the editor runs on: an 80 x 25 colour text screen with a cursor and a current
// text attribute, the keyboard, a mouse driver reached through register blocks, the two output
// streams and process exit. The editor sees nothing else of the machine; a Backend underneath
// shows the screen and delivers the input (the real terminal, or a script in the tests).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace traxelon {

constexpr int kColumns = 80;
constexpr int kRows = 25;

// One report from the mouse: the buttons held (bit 0 left, bit 1 right, bit 2 middle) and the
// cell under the pointer, 0-based.
struct MouseEvent {
  uint16_t buttons = 0;
  int16_t col = 0;
  int16_t row = 0;
};

// What the user sees: 80 x 25 cells, each a CP437 code in the low byte and a text attribute in
// the high byte; cell (col, row) is word row * 80 + col. The cursor is 1-based.
struct Display {
  std::array<uint16_t, kColumns * kRows> cells{};
  int cursor_col = 1;
  int cursor_row = 1;

  uint16_t& at(int col, int row) { return cells[row * kColumns + col]; }
  uint16_t at(int col, int row) const { return cells[row * kColumns + col]; }
};

// Where a backend hands over the input that has arrived, in arrival order.
class InputSink {
 public:
  virtual void key_arrived(uint8_t code) = 0;  // an extended key is 0 followed by its scan code
  virtual void mouse_arrived(MouseEvent ev) = 0;

 protected:
  ~InputSink() = default;
};

class Backend {
 public:
  virtual ~Backend() = default;
  // Whether a mouse can report to us at all.
  virtual bool mouse_present() = 0;
  // Hands over what has arrived. With `wait`, first shows `display` and then blocks until at
  // least one input item has been handed over.
  virtual void collect(InputSink& sink, bool wait, const Display& display) = 0;
  virtual void bell() {}
  // The process ends: give the device back, then write the messages to their streams.
  virtual void end(const std::string& out, const std::string& err) = 0;
};

// Thrown by Console::exit to end the editor; whoever started it catches it.
struct ProcessEnd {
  int status = 0;
  int signal = 0;           // non-zero when the break key ended the process
  bool deliberate = false;  // the user chose to end here (Quit, or a Save that succeeded)
};

// The register block of a mouse driver call: AX selects the function, BX, CX, DX carry results.
struct Regs {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
};

class Console final : private InputSink {
 public:
  explicit Console(Backend& backend);

  // Text attribute: colour 0..15 in the low nibble, background 0..7 in bits 4..6.
  void textcolor(int colour);
  void textbackground(int colour);
  uint8_t attribute() const { return attr_; }

  void clrscr();
  void gotoxy(int col, int row);
  void putch(int ch);
  void cprintf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  int getch();
  int kbhit();

  // The display buffer: direct writes show as they are and leave the cursor alone.
  Display& display() { return display_; }
  const Display& display() const { return display_; }

  // Mouse driver: AX 0 reset and detect (AX out 0 when absent), 1 show and 2 hide the pointer,
  // 3 buttons in BX and the pointer in CX, DX (8 per cell).
  void mouse(const Regs& in, Regs& out);

  // Messages for standard output and standard error; they reach the streams when the process
  // ends, after the screen has been given back.
  void out(std::string_view text) { out_ += text; }
  void err(std::string_view text) { err_ += text; }

  // Ends the process with `status` (throws ProcessEnd). `deliberate`: the user chose this ending
  // and nothing of the drawing needs keeping.
  [[noreturn]] void exit(int status, bool deliberate = false);

 private:
  void key_arrived(uint8_t code) override;
  void mouse_arrived(MouseEvent ev) override;

  void write(uint8_t ch);
  void newline();
  void gather(bool wait);
  [[noreturn]] void interrupt();

  Backend& backend_;
  Display display_;
  uint8_t attr_ = 0x07;

  std::deque<uint8_t> keys_;
  std::deque<MouseEvent> pending_;  // mouse reports not yet taken by a poll
  MouseEvent pointer_{0, 40, 12};   // the state the polls answer with
  bool in_getch_ = false;           // reports then only move the pointer
  bool polled_still_ = false;       // last poll took no report
  bool idle_ = false;               // the next poll's answer cannot change without new input

  std::string out_, err_;
};

}  // namespace traxelon
