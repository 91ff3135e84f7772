// The input wait and read of the real terminal: one poll on the terminal and the wake-up pipe,
// then one read of what is there (a few KiB, no more than the console has room for), all of it
// decoded and handed over in arrival order. Nothing is read while the console still holds
// input, and the pipe only when poll says a signal wrote to it.
#pragma once

#include <chrono>
#include <optional>
#include <vector>

#include "display/console.h"
#include "display/input_decoder.h"

namespace traxelon {

class TerminalInput {
 public:
  using Clock = std::chrono::steady_clock;
  enum class Woken { kInput, kSignal, kDeadline, kHangUp };

  TerminalInput(int fd, bool utf8, std::vector<KeyString> keys);
  ~TerminalInput();
  TerminalInput(const TerminalInput&) = delete;
  TerminalInput& operator=(const TerminalInput&) = delete;

  // The write end of the wake-up pipe (for the signal handlers), or -1 without one.
  int wake_fd() const { return wake_[1]; }

  // Waits for input, a signal's wake-up or `deadline`, whichever comes first; input is decoded
  // and handed to `sink` (kInput even when it made no event, as a lone Esc waiting for its
  // sequence). A sequence cut off at the end of a read ends after the decoder's Esc delay.
  Woken wait(InputSink& sink, std::optional<Clock::time_point> deadline);

  // Empties the wake-up pipe; whether a signal had written to it. Reads it only when the last
  // wait saw it readable (or was interrupted).
  bool take_wake();

  // The buttons held, as the reports decoded so far leave them.
  uint16_t buttons() const { return decoder_.buttons(); }

 private:
  bool read_input(InputSink& sink);

  int fd_;        // where input is read: a non-blocking descriptor of our own when there is one
  int own_ = -1;  // that descriptor
  int wake_[2] = {-1, -1};
  InputDecoder decoder_;
  Clock::time_point expire_at_{};
  bool signalled_ = false;  // the last wait saw the pipe readable, or a signal interrupted it
};

}  // namespace traxelon
