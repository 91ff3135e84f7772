#include "display/console.h"

#include <algorithm>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "display/keyboard_pointer.h"
#include "display/keys.h"

namespace traxelon {

Console::Console(Backend& backend) : backend_(backend), keys_(std::make_unique<KeyboardPointer>()) {
  display_.cells.fill(0x0720);
}

Console::~Console() = default;

void Console::textcolor(int colour) {
  attr_ = static_cast<uint8_t>((attr_ & 0xF0) | (colour & 0x0F));
}

void Console::textbackground(int colour) {
  attr_ = static_cast<uint8_t>((attr_ & 0x0F) | ((colour & 0x07) << 4));
}

void Console::clrscr() {
  display_.cells.fill(static_cast<uint16_t>(attr_ << 8 | ' '));
  display_.cursor_col = 1;
  display_.cursor_row = 1;
}

void Console::gotoxy(int col, int row) {
  if (col < 1 || col > kColumns || row < 1 || row > kRows) return;
  display_.cursor_col = col;
  display_.cursor_row = row;
}

void Console::putch(int ch) {
  write(static_cast<uint8_t>(ch));
}

void Console::cprintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (n > 0) {
    std::vector<char> text(static_cast<size_t>(n) + 1);
    std::vsnprintf(text.data(), text.size(), format, again);
    for (int i = 0; i < n; ++i) write(static_cast<uint8_t>(text[i]));
  }
  va_end(again);
}

// One byte through the console: CR, LF, BEL and BS act, every other byte shows as its glyph.
void Console::write(uint8_t ch) {
  switch (ch) {
    case '\r':
      display_.cursor_col = 1;
      break;
    case '\n':
      newline();
      break;
    case '\a':
      backend_.bell();
      break;
    case '\b':
      if (display_.cursor_col > 1) --display_.cursor_col;
      break;
    default:
      display_.at(display_.cursor_col - 1, display_.cursor_row - 1) =
          static_cast<uint16_t>(attr_ << 8 | ch);
      if (++display_.cursor_col > kColumns) {
        display_.cursor_col = 1;
        newline();
      }
  }
}

// Down one row; below the last row the whole screen scrolls up and a blank row enters.
void Console::newline() {
  if (++display_.cursor_row <= kRows) return;
  display_.cursor_row = kRows;
  auto& c = display_.cells;
  std::copy(c.begin() + kColumns, c.end(), c.begin());
  std::fill(c.end() - kColumns, c.end(), static_cast<uint16_t>(attr_ << 8 | ' '));
}

// New input is fetched only when the stream has run dry: a long paste is taken from memory,
// and the backend is asked again once the stream is used up.
void Console::gather() {
  if (pending_.empty() && arrived_.empty()) backend_.collect(*this, false);
}

// The display is shown just before each wait, as the wait is to see it.
void Console::wait_for_input() {
  backend_.show(shown());
  if (!wake_) {
    backend_.collect(*this, true);
    return;
  }
  backend_.collect_until(*this, wake_->when);
  if (backend_.now() >= wake_->when) {
    std::function<void()> then = std::move(wake_->then);
    wake_.reset();
    then();
  }
}

void Console::pause_until(Backend::Clock::time_point until) {
  for (;;) {
    for (const Event& ev : arrived_)
      if (ev.kind == Event::Kind::kBreak) interrupt();
    for (const Pending& p : pending_)
      if (p.event.kind == Event::Kind::kBreak) interrupt();
    if (backend_.now() >= until) return;
    backend_.show(shown());
    backend_.collect_until(*this, until);
  }
}

void Console::wake_at(Backend::Clock::time_point when, std::function<void()> then) {
  wake_ = Wake{when, std::move(then)};
}

// Where the console would wait for input, the next moment arrives: the first pending event and
// those that came together with it. With nothing pending, the backend is waited for (it may
// hand over nothing, when a wake-up came first).
void Console::next_moment() {
  if (pending_.empty()) wait_for_input();
  if (pending_.empty()) return;
  do {
    arrive(pending_.front().event);
    pending_.pop_front();
  } while (!pending_.empty() && pending_.front().together);
}

void Console::arrive(const Event& ev) {
  // A full buffer drops the newest keys; mouse reports are always kept.
  if (ev.kind != Event::Kind::kMouse && arrived_.size() >= kCapacity) return;
  arrived_.push_back(ev);
}

void Console::push(Event ev, bool together) {
  together_ = false;
  if (together && pending_.empty())
    arrive(ev);  // the moment it belongs to has arrived already
  else
    pending_.push_back({ev, together});
}

// The keyboard pointer's reports, each a moment of its own, as a mouse would send them.
void Console::push_reports(const std::vector<MouseEvent>& reports, bool together) {
  for (const MouseEvent& ev : reports) {
    push({Event::Kind::kMouse, 0, ev}, together);
    together = false;
  }
}

// The 0 of an extended key that turned out to be no arrow, or that nothing followed.
void Console::flush_zero() {
  if (!zero_held_) return;
  zero_held_ = false;
  push({Event::Kind::kKey, keys::kExtended, {}}, zero_together_);
}

void Console::key_arrived(uint8_t code) {
  flush_zero();
  if (code == keys::kExtended && keys_->on()) {
    zero_held_ = true;
    zero_together_ = together_;
    together_ = false;
    return;
  }
  std::vector<MouseEvent> reports;
  if (keys_->key(code, reports)) {
    const bool together = together_;
    together_ = false;
    push_reports(reports, together);
    return;
  }
  push({Event::Kind::kKey, code, {}}, together_);
}

void Console::scan_code_arrived(uint8_t code) {
  if (zero_held_) {
    zero_held_ = false;
    std::vector<MouseEvent> reports;
    if (keys_->extended(code, reports)) {
      push_reports(reports, zero_together_);
      return;
    }
    push({Event::Kind::kKey, keys::kExtended, {}}, zero_together_);
  }
  push({Event::Kind::kKey, code, {}, KeyOrigin::kScanCode}, true);  // with its 0
}

void Console::break_arrived() {
  flush_zero();
  push({Event::Kind::kBreak, keys::kCtrlC, {}}, together_);
}

void Console::mouse_arrived(MouseEvent ev) {
  flush_zero();
  ev.col = std::clamp<int16_t>(ev.col, 0, kColumns - 1);
  ev.row = std::clamp<int16_t>(ev.row, 0, kRows - 1);
  keys_->mouse(ev);  // the real mouse takes over the pointer
  push({Event::Kind::kMouse, 0, ev}, together_);
}

void Console::start_keyboard_pointer() {
  std::vector<MouseEvent> none;
  keys_->set_on(true, none);
  keys_started_ = true;
}

bool Console::keyboard_pointer_on() const {
  return keys_->on();
}

const Display& Console::shown() {
  const bool painted = overlay_ != nullptr && overlay_->wanted();
  if (!painted && !keys_->on()) return display_;
  shown_ = display_;
  if (painted) overlay_->paint(shown_);
  if (keys_->on()) {
    // Reverse video: black on grey, or grey on black where the cell already shows so (the menu
    // bar, a selection, a marker), so that it shows on a terminal without colours too.
    const MouseEvent& at = keys_->where();
    uint16_t& cell = shown_.at(at.col, at.row);
    const uint8_t attr = static_cast<uint8_t>(cell >> 8);
    const bool reversed = (attr & 0x0F) == 0 && (attr & 0x70) != 0;
    cell = static_cast<uint16_t>((reversed ? 0x07 : 0x70) << 8 | (cell & 0xFF));
  }
  return shown_;
}

void Console::break_now() {
  interrupt();
}

size_t Console::room() const {
  size_t used = std::min(pending_.size() + arrived_.size(), kCapacity);
  size_t left = kCapacity - used;
  // A held button waiting for its release must be able to read on, or it would wait for ever.
  if (state_ == State::kHeld) left = std::max<size_t>(left, 256);
  return left;
}

// The report a poll takes: the first arrived event when it is one; while a button is held, the
// first arrived report wherever it stands.
std::optional<MouseEvent> Console::take_report() {
  if (arrived_.empty()) return std::nullopt;
  if (arrived_.front().kind == Event::Kind::kMouse) {
    MouseEvent ev = arrived_.front().mouse;
    arrived_.pop_front();
    return ev;
  }
  if (pointer_.buttons == 0) return std::nullopt;
  for (auto it = arrived_.begin(); it != arrived_.end(); ++it) {
    if (it->kind == Event::Kind::kMouse) {
      MouseEvent ev = it->mouse;
      arrived_.erase(it);
      return ev;
    }
  }
  return std::nullopt;
}

Keystroke Console::getkey() {
  gather();
  for (;;) {
    while (!arrived_.empty()) {
      Event ev = arrived_.front();
      arrived_.pop_front();
      if (ev.kind == Event::Kind::kMouse) {
        pointer_ = ev.mouse;  // the pointer moves and the buttons change; no click is kept
        continue;
      }
      state_ = State::kLive;
      return {ev.code, ev.origin};
    }
    next_moment();
  }
}

int Console::kbhit() {
  gather();
  if (!arrived_.empty() && arrived_.front().kind != Event::Kind::kMouse) {
    if (arrived_.front().kind == Event::Kind::kBreak) interrupt();
    return 1;
  }
  // A poll that took nothing and found no button, and no key either: the next poll could only
  // give the same answer until something arrives, so it waits for that instead of spinning.
  if (state_ == State::kStill && arrived_.empty()) state_ = State::kIdle;
  return 0;
}

void Console::mouse(const Regs& in, Regs& out) {
  out = in;
  switch (in.ax) {
    case 0:
      out.ax = keys_started_ || backend_.mouse_present() ? 0xFFFF : 0;
      out.bx = out.ax ? 3 : 0;
      return;
    case 1:
    case 2:
      return;
    case 3:
      break;
    default:
      return;
  }
  gather();
  std::optional<MouseEvent> report = take_report();
  if (!report && state_ == State::kIdle) {
    while (arrived_.empty()) next_moment();  // a key ends the wait too
    report = take_report();
  } else if (!report && state_ == State::kHeld) {
    while (!report) {  // the mouse only: keys arrive and wait
      next_moment();
      report = take_report();
    }
  }
  // Each poll takes at most one report, so a press and its release that arrived together are
  // still seen pressed by one poll.
  if (report) {
    pointer_ = *report;
    state_ = State::kLive;
  } else {
    state_ = pointer_.buttons != 0 ? State::kHeld : State::kStill;
  }
  out.bx = pointer_.buttons;
  out.cx = static_cast<uint16_t>(pointer_.col * 8);
  out.dx = static_cast<uint16_t>(pointer_.row * 8);
}

void Console::exit(int status, bool deliberate) {
  backend_.end(out_, err_);
  out_.clear();
  err_.clear();
  throw ProcessEnd{status, 0, deliberate};
}

void Console::interrupt() {
  backend_.end(out_, err_);
  out_.clear();
  err_.clear();
  throw ProcessEnd{128 + SIGINT, SIGINT};
}

}  // namespace traxelon
