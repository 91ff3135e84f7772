#include "display/console.h"

#include <algorithm>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace traxelon {

Console::Console(Backend& backend) : backend_(backend) {
  display_.cells.fill(0x0720);
}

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
  if (stream_.empty()) backend_.collect(*this, false, display_);
}

void Console::wait_for_input() {
  if (!wake_) {
    backend_.collect(*this, true, display_);
    return;
  }
  backend_.collect_until(*this, display_, wake_->when);
  if (backend_.now() >= wake_->when) {
    std::function<void()> then = std::move(wake_->then);
    wake_.reset();
    then();
  }
}

void Console::wake_at(Backend::Clock::time_point when, std::function<void()> then) {
  wake_ = Wake{when, std::move(then)};
}

void Console::push_key(Event ev) {
  // Beyond the room given to the backend only a held button still reads: keys then wait in
  // a full buffer and the newest are dropped.
  if (stream_.size() >= kCapacity) return;
  stream_.push_back(ev);
}

void Console::key_arrived(uint8_t code) {
  push_key({Event::Kind::kKey, code, {}});
}

void Console::scan_code_arrived(uint8_t code) {
  push_key({Event::Kind::kKey, code, {}, KeyOrigin::kScanCode});
}

void Console::break_arrived() {
  push_key({Event::Kind::kBreak, 3, {}});
}

void Console::mouse_arrived(MouseEvent ev) {
  ev.col = std::clamp<int16_t>(ev.col, 0, kColumns - 1);
  ev.row = std::clamp<int16_t>(ev.row, 0, kRows - 1);
  stream_.push_back({Event::Kind::kMouse, 0, ev});
}

void Console::break_now() {
  interrupt();
}

size_t Console::room() const {
  size_t used = std::min(stream_.size(), kCapacity);
  size_t left = kCapacity - used;
  // A held button waiting for its release must be able to read on, or it would wait for ever.
  if (waiting_for_report_) left = std::max<size_t>(left, 256);
  return left;
}

bool Console::has_report() const {
  for (const Event& ev : stream_)
    if (ev.kind == Event::Kind::kMouse) return true;
  return false;
}

// The report a poll takes: the first event when it is one; while a button is held, the first
// report wherever it stands.
std::optional<MouseEvent> Console::take_report() {
  if (stream_.empty()) return std::nullopt;
  if (stream_.front().kind == Event::Kind::kMouse) {
    MouseEvent ev = stream_.front().mouse;
    stream_.pop_front();
    return ev;
  }
  if (pointer_.buttons == 0) return std::nullopt;
  for (auto it = stream_.begin(); it != stream_.end(); ++it) {
    if (it->kind == Event::Kind::kMouse) {
      MouseEvent ev = it->mouse;
      stream_.erase(it);
      return ev;
    }
  }
  return std::nullopt;
}

Keystroke Console::getkey() {
  gather();
  for (;;) {
    while (!stream_.empty()) {
      Event ev = stream_.front();
      stream_.pop_front();
      if (ev.kind == Event::Kind::kMouse) {
        pointer_ = ev.mouse;  // the pointer moves and the buttons change; no click is kept
        continue;
      }
      idle_ = polled_still_ = false;
      return {ev.code, ev.origin};
    }
    wait_for_input();
  }
}

int Console::kbhit() {
  gather();
  if (pressed_) return 0;  // the press came first; whatever is behind it waits for the release
  if (!stream_.empty() && stream_.front().kind != Event::Kind::kMouse) {
    if (stream_.front().kind == Event::Kind::kBreak) interrupt();
    return 1;
  }
  // A poll that took nothing and found no button, and nothing since: the next poll can only
  // give the same answer until something arrives, so it may wait for input instead of spinning.
  if (polled_still_ && stream_.empty()) idle_ = true;
  return 0;
}

void Console::mouse(const Regs& in, Regs& out) {
  out = in;
  switch (in.ax) {
    case 0:
      out.ax = backend_.mouse_present() ? 0xFFFF : 0;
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
  if (!report && idle_) {
    // Nothing can change this poll's answer but new input: wait for it. A held button waits
    // for the mouse only; with no button a key ends the wait too.
    if (pointer_.buttons != 0) {
      waiting_for_report_ = true;
      while (!has_report()) wait_for_input();
      waiting_for_report_ = false;
    } else {
      while (stream_.empty()) wait_for_input();
    }
    report = take_report();
  }
  // Each poll takes at most one report, so a press and its release that arrived together are
  // still seen pressed by one poll.
  bool took = report.has_value();
  if (took) pointer_ = *report;
  idle_ = !took && pointer_.buttons != 0;
  polled_still_ = !took && pointer_.buttons == 0;
  pressed_ = took && pointer_.buttons != 0;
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
