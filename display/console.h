// The console the editor runs on: an 80 x 25 colour text screen with a cursor and a current
// text attribute, the keyboard, a mouse driver reached through register blocks, the two output
// streams and process exit. The editor sees nothing else of the machine; a Backend underneath
// shows the screen and delivers the input (the real terminal, or a script in the tests).
//
// The path of a key: the backend's wait reads its bytes (Backend::collect; for the terminal,
// TerminalInput's read, decoded by InputDecoder) and hands the key over through the InputSink;
// the console holds it until the editor takes it (getch, kbhit, the mouse poll); the editor's
// operations change the display; and when the editor next waits for input, the console first
// shows the display, with what is painted over it (shown), through Backend::show (for the
// terminal, the painter's bytes for what changed), and then waits. Showing and reading are
// apart: a collect never paints.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace traxelon {

class KeyboardPointer;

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
  bool operator==(const Display&) const = default;
};

// What is painted over the display each time it is shown, on the screen only.
class Overlay {
 public:
  // Whether there is anything to paint now; nothing is copied or painted when there is not.
  virtual bool wanted() const = 0;
  virtual void paint(Display& shown) const = 0;

 protected:
  ~Overlay() = default;
};

// Where a key code came from. A key the terminal sends is one code (a character, Backspace 8,
// Enter 13, Tab 9, Esc 27, Ctrl+letter its control code, the 0 that begins an extended key) or,
// for an extended key (an arrow, a function key, Alt+letter), that 0 followed by the key's scan
// code. Both reach getch alike, as on a PC, and a scan code whose 0 another reader took (the
// help pages turn a page on it) reaches the key path alone, where it is read as an ordinary key
// code: Alt+R's scan code 19 then stands where Ctrl+S's code 19 would.
//
// The keys this editor has beyond the PC original's (Ctrl+S, Ctrl+Y, Ctrl+Z, and every key added
// later, Tab or F5 or a key of a new mode) act only on a code whose origin is kKey, the key as
// the terminal sent it, never on a left-over kScanCode, which keeps its old meaning: none, for
// those codes. The decoder marks each code as it decodes it.
enum class KeyOrigin : uint8_t {
  kKey,       // the code of the key itself
  kScanCode,  // the second code of an extended key
};

// A key code as getch takes it, with its origin.
struct Keystroke {
  int code = 0;
  KeyOrigin origin = KeyOrigin::kKey;
};

// Whether the key just read is `code` as the terminal sent it. The keys added to the PC's set
// ask this, so that a scan code left over from an extended key (the help pages took its 0) stays
// an ordinary code that changes nothing.
inline bool added_key(const Keystroke& key, int code) {
  return key.origin == KeyOrigin::kKey && key.code == code;
}

// Where a backend hands over the input that has arrived, in arrival order.
class InputSink {
 public:
  virtual void key_arrived(uint8_t code) = 0;  // a key's own code (KeyOrigin::kKey)
  // The scan code of an extended key, right after the 0 that key_arrived handed over.
  virtual void scan_code_arrived(uint8_t code) = 0;
  // Ctrl+C as the terminal sent it: key code 3 that is also the break key. Only this is the
  // break key; any other code 3 (the scan code of Ctrl+Space) is an ordinary key.
  virtual void break_arrived() = 0;
  virtual void mouse_arrived(MouseEvent ev) = 0;
  // The break key where nothing of the editor can see it (the terminal is too small to show
  // the page): the editor ends at once, as the break key ends it. Does not return.
  virtual void break_now() {}
  // How many more events the sink takes now; a backend reads no more input than that.
  virtual size_t room() const { return SIZE_MAX; }
  // The next event arrives together with the one before it: one pass of the wait sees both. A
  // script says so; from a terminal, arrival order is time order and nothing arrives together.
  virtual void next_arrives_together() {}

 protected:
  ~InputSink() = default;
};

class Backend {
 public:
  using Clock = std::chrono::steady_clock;

  virtual ~Backend() = default;
  // Whether a mouse can report to us at all.
  virtual bool mouse_present() = 0;
  // Shows `display` on the screen. The console calls it just before each wait for input, with
  // the display as it is to be seen then (Console::shown); a backend without a screen shows
  // nothing.
  virtual void show(const Display& display) { (void)display; }
  // Hands over what has arrived, no more than sink.room() events; only reads, never shows.
  // With `wait`, blocks until input arrives or something else ends the wait (for the terminal,
  // a resize or the return from a stop, which need the screen shown again): it may then have
  // handed over nothing, and the console shows the display and waits again. Without, it hands
  // over what it holds already, if anything (the terminal reads only when the console waits,
  // since the console waits whenever it has taken everything it holds).
  virtual void collect(InputSink& sink, bool wait) = 0;
  // The waiting collect, giving up at `deadline` (by now()'s clock) with nothing handed over.
  // A backend without a clock of its own waits for input as collect does.
  virtual void collect_until(InputSink& sink, Clock::time_point deadline) {
    (void)deadline;
    collect(sink, true);
  }
  // The time by the backend's clock (a scripted backend keeps its own).
  virtual Clock::time_point now() const { return Clock::now(); }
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

// The input model. Everything the backend hands over forms one stream of events in arrival
// order: key codes (each with its origin; Ctrl+C from the terminal marked as the break key) and
// mouse reports.
//
// Moments. One read often brings several events (a key and the mouse reports that followed it,
// over SSH or tmux), but they are moments the editor was waiting through, not input that piled
// up while it was busy. So what the backend hands over is pending at first, and arrives one
// event at a time: whenever the console would wait for input, the next pending event arrives
// instead, and only with nothing pending does it wait for the backend. The editor sees the same
// input at the same points however it was split into reads. An extended key's scan code
// arrives with its 0; a script can have several events arrive together, so that one pass of the
// wait sees them all (next_arrives_together); a terminal never does.
//
// Of what has arrived, the three ways of reading take in turn, as a PC's keyboard buffer and
// mouse driver would:
//
// - A poll (mouse function 3) takes the first event when it is a mouse report, one report per
//   poll, and answers with the pointer as that report leaves it; otherwise it answers with the
//   pointer as it was. While a button is held it takes the first report wherever it stands:
//   keys typed meanwhile wait, in order, until the loop looks at the keyboard again.
// - kbhit sees a key when a key is first; the break key there ends the process.
// - getch takes the first key, first folding every report before it into the pointer (its
//   position and buttons) without remembering a click; with no key it folds every report and
//   waits for one, so reports that arrive while it waits (the help pages) move the pointer.
//
// Whether a poll that finds no report to take answers at once or waits first is the console's
// state (Console::State), changed only by the three ways of reading:
//
//   kLive   Input was taken since the console last waited: the poll answers at once. The state
//           at the start, after a poll took a report and after getch took a key.
//   kStill  The last poll took nothing and found no button down: the poll answers at once. A
//           kbhit that then finds nothing arrived makes it kIdle.
//   kIdle   A whole pass of the wait found nothing: the poll waits for the next event first.
//   kHeld   A button is down and the last poll took no report: the poll waits for the next
//           report first (keys that arrive meanwhile wait behind it).
//
// So nothing spins, and the poll after a key path or a click path (always kLive) takes no
// report that came after the key or the click it handled: the polls of the wait take them, one
// a pass, as if each had come on its own.
//
// The stream is bounded: the backend reads no more than the room left (room()). A key that
// arrives while kCapacity events have arrived and wait is dropped, as a full keyboard buffer
// drops it; mouse reports are always kept, and in kHeld the backend may read past a full stream,
// so that a release behind a flood of keys is still seen.
class Console final : private InputSink {
 public:
  // Events the stream holds before the backend stops reading.
  static constexpr size_t kCapacity = 4096;

  explicit Console(Backend& backend);
  ~Console();

  // Text attribute: colour 0..15 in the low nibble, background 0..7 in bits 4..6.
  void textcolor(int colour);
  void textbackground(int colour);
  uint8_t attribute() const { return attr_; }

  void clrscr();
  void gotoxy(int col, int row);
  void putch(int ch);
  void cprintf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  int getch() { return getkey().code; }
  // getch, with where the code came from.
  Keystroke getkey();
  int kbhit();

  // The display buffer: direct writes show as they are and leave the cursor alone.
  Display& display() { return display_; }
  const Display& display() const { return display_; }

  // Mouse driver: AX 0 reset and detect (AX out 0 when absent), 1 show and 2 hide the pointer,
  // 3 buttons in BX and the pointer in CX, DX (8 per cell).
  void mouse(const Regs& in, Regs& out);

  // The pointer worked by keys (display/keyboard_pointer.h), which Ctrl+K switches on and off
  // whenever it arrives. Started here, it is on from the first key, and the reset of mouse
  // function 0 finds a mouse whatever the terminal reports. While it is on, the display is shown
  // with the pointer's cell in reverse video.
  void start_keyboard_pointer();
  bool keyboard_pointer_on() const;

  // What is painted over the display each time it is shown, on the screen only: the display
  // itself stays as the console's operations leave it. Null for nothing; it must outlive its use.
  void set_overlay(const Overlay* overlay) { overlay_ = overlay; }
  // The display as it is shown: with the overlay and the keyboard pointer.
  const Display& shown();

  // Messages for standard output and standard error; they reach the streams when the process
  // ends, after the screen has been given back.
  void out(std::string_view text) { out_ += text; }
  void err(std::string_view text) { err_ += text; }
  // A line for standard error, unless the same line is already to be written (a finding that
  // every Load and Save of the session would repeat).
  void err_once(std::string_view line) {
    if (err_.find(line) == std::string::npos) err_ += line;
  }

  // At `when` (by the backend's clock), a wait for input runs `then` and waits on, showing the
  // display as `then` left it. One at a time: a later call replaces an earlier one.
  void wake_at(Backend::Clock::time_point when, std::function<void()> then);
  // The time by the backend's clock, for wake_at.
  Backend::Clock::time_point now() const { return backend_.now(); }
  // Shows the display and lets time pass until `until` (by the backend's clock), taking in the
  // input that arrives meanwhile for later, for a wait that is not the editor's own (another
  // process's lock). The break key, here or already waiting, ends the process at once.
  void pause_until(Backend::Clock::time_point until);

  // Ends the process with `status` (throws ProcessEnd). `deliberate`: the user chose this ending
  // and nothing of the drawing needs keeping.
  [[noreturn]] void exit(int status, bool deliberate = false);

 private:
  struct Event {
    enum class Kind : uint8_t { kKey, kBreak, kMouse };
    Kind kind;
    uint8_t code;
    MouseEvent mouse;
    KeyOrigin origin = KeyOrigin::kKey;
  };
  struct Pending {
    Event event;
    bool together;  // arrives with the event before it
  };
  // See the input model above.
  enum class State : uint8_t { kLive, kStill, kIdle, kHeld };

  void key_arrived(uint8_t code) override;
  void scan_code_arrived(uint8_t code) override;
  void break_arrived() override;
  void mouse_arrived(MouseEvent ev) override;
  void break_now() override;
  size_t room() const override;
  void next_arrives_together() override { together_ = true; }

  void write(uint8_t ch);
  void newline();
  void gather();
  void wait_for_input();
  void push(Event ev, bool together);
  void push_reports(const std::vector<MouseEvent>& reports, bool together);
  void flush_zero();
  void arrive(const Event& ev);
  void next_moment();
  std::optional<MouseEvent> take_report();
  [[noreturn]] void interrupt();

  Backend& backend_;
  Display display_;
  uint8_t attr_ = 0x07;

  std::deque<Pending> pending_;  // handed over, not yet arrived, in arrival order
  std::deque<Event> arrived_;    // arrived and not yet taken, in arrival order
  bool together_ = false;        // the next event handed over arrives with the one before
  State state_ = State::kLive;
  MouseEvent pointer_{0, 40, 12};  // the state the polls answer with

  struct Wake {
    Backend::Clock::time_point when;
    std::function<void()> then;
  };
  std::optional<Wake> wake_;

  std::string out_, err_;

  std::unique_ptr<KeyboardPointer> keys_;  // the pointer worked by keys
  bool keys_started_ = false;              // started with the editor: a mouse is present
  // While the keyboard pointer is on, the 0 that begins an extended key waits for its scan code:
  // an arrow is the pointer's, any other key goes on as both codes.
  bool zero_held_ = false;
  bool zero_together_ = false;
  const Overlay* overlay_ = nullptr;
  Display shown_;
};

}  // namespace traxelon
