// A backend that plays a script instead of a terminal, so the real editor loop runs headless.
// The script is a list of batches; each time the editor would wait for input, the display it
// showed just before (show) is kept in `frames` and the next batch arrives as one read would
// bring it (and the console takes its events one at a time, as it takes a terminal's). A batch
// larger than the room the console has left arrives in parts, the rest as soon as the console
// asks again, as a terminal's buffer would hold it back. When the editor waits and the script is
// used up, the run stops with ScriptEnded.
//
// The backend keeps its own clock, which only a script moves: a batch that starts with
// After{d} arrives d after the wait for it began, and a wait with a deadline before that
// returns at the deadline with nothing, the clock at the deadline. No test sleeps.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <variant>
#include <vector>

#include "display/console.h"
#include "display/input_decoder.h"

namespace traxelon {

struct ScriptEnded {};
// The editor asked for input this many times without ever waiting: it would spin.
struct ScriptSpin {};

// Ctrl+C as the terminal sends it: the break key.
struct BreakKey {};
// The scan code of an extended key, after its 0 (a plain uint8_t item is a key's own code).
struct ScanCode {
  uint8_t code = 0;
};
// Bytes as a terminal sends them, decoded by the real input decoder (UTF-8); the Esc delay is
// taken to pass at the end of the batch.
struct TerminalBytes {
  std::string bytes;
};
// At the start of a batch: the batch arrives this long after the wait for it began.
struct After {
  std::chrono::nanoseconds delay;
};
// In a batch: the events after it arrive together, so that one pass of the wait sees them all,
// and what the pass leaves is there for the poll after the path it starts (input that came
// while a path ran). A terminal cannot send this: from it, arrival order is time order.
struct Together {};

class ScriptedBackend final : public Backend {
 public:
  using Item =
      std::variant<uint8_t, ScanCode, MouseEvent, BreakKey, TerminalBytes, After, Together>;
  using Batch = std::vector<Item>;

  bool present = true;          // what mouse function 0 finds
  std::deque<Batch> batches;    // still to arrive
  std::vector<Display> frames;  // what was shown at each wait that took a batch, in order
  int bells = 0;
  bool ended = false;
  std::string out, err;      // what went to each stream at the end
  long spin_limit = 100000;  // reads without a wait before ScriptSpin
  size_t most_queued = 0;    // the most events the console held after a delivery

  bool mouse_present() override { return present; }
  void show(const Display& display) override { shown_ = &display; }
  void collect(InputSink& sink, bool wait) override;
  void collect_until(InputSink& sink, Clock::time_point deadline) override;
  Clock::time_point now() const override { return clock_; }
  void bell() override { ++bells; }
  void end(const std::string& o, const std::string& e) override;

 private:
  // A decoded event: a key code, a scan code, the break key, or a mouse report.
  using Event = std::variant<uint8_t, ScanCode, MouseEvent, BreakKey>;

  void take_batch();
  bool deliver(InputSink& sink);

  struct Arriving {
    Event event;
    bool together;  // arrives together with the event before it
  };
  std::deque<Arriving> arriving_;  // the rest of the batch that is arriving
  InputDecoder decoder_;
  long reads_since_wait_ = 0;
  // The display shown last, unchanged until the wait that follows: copied into `frames` only
  // when that wait takes a batch.
  const Display* shown_ = nullptr;
  Clock::time_point clock_{};
};

}  // namespace traxelon
