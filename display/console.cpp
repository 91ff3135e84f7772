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

void Console::gather(bool wait) {
  backend_.collect(*this, wait, display_);
}

void Console::key_arrived(uint8_t code) {
  keys_.push_back(code);
}

void Console::mouse_arrived(MouseEvent ev) {
  ev.col = std::clamp<int16_t>(ev.col, 0, kColumns - 1);
  ev.row = std::clamp<int16_t>(ev.row, 0, kRows - 1);
  if (in_getch_)
    pointer_ = ev;
  else
    pending_.push_back(ev);
}

int Console::getch() {
  gather(false);
  if (keys_.empty()) {
    // Waiting for a key: the mouse only moves the pointer and sets the buttons meanwhile, so a
    // click made now is not remembered.
    if (!pending_.empty()) pointer_ = pending_.back();
    pending_.clear();
    in_getch_ = true;
    while (keys_.empty()) gather(true);
    in_getch_ = false;
  }
  idle_ = polled_still_ = false;
  int code = keys_.front();
  keys_.pop_front();
  return code;
}

int Console::kbhit() {
  gather(false);
  if (!keys_.empty()) {
    if (keys_.front() == 3) interrupt();  // the break key
    return 1;
  }
  // A poll that took nothing and found no button, and no key since: the next poll can only
  // give the same answer until something arrives, so it may wait for input instead of spinning.
  if (polled_still_) idle_ = true;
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
  gather(false);
  if (pending_.empty() && idle_) {
    // Nothing can change this poll's answer but new input: wait for it. A held button waits
    // for the mouse only; with no button a key ends the wait too.
    if (pointer_.buttons != 0) {
      while (pending_.empty()) gather(true);
    } else {
      while (pending_.empty() && keys_.empty()) gather(true);
    }
  }
  // Each poll takes at most one report, so a press and its release that arrived together are
  // still seen pressed by one poll.
  bool took = !pending_.empty();
  if (took) {
    pointer_ = pending_.front();
    pending_.pop_front();
  }
  idle_ = !took && pointer_.buttons != 0;
  polled_still_ = !took && pointer_.buttons == 0;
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
