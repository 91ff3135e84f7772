/*
 * Plays the script into the console's sink, on a clock that only waits move. A wait first hands
 * over what an earlier batch left in `arriving_`. If nothing goes, it passes any After delay,
 * keeps a frame, decodes the next batch into `arriving_` and delivers again, until an event goes,
 * the deadline comes first or the script ends. A read without a wait delivers leftovers only and
 * never takes a batch.
 */
#include "display/scripted.h"

#include <algorithm>

namespace traxelon {

namespace {

// Collects what the decoder makes of terminal bytes.
class Decoded final : public InputSink {
 public:
  explicit Decoded(std::deque<std::variant<uint8_t, ScanCode, MouseEvent, BreakKey>>& out)
      : out_(out) {}
  void key_arrived(uint8_t code) override { out_.push_back(code); }
  void scan_code_arrived(uint8_t code) override { out_.push_back(ScanCode{code}); }
  void break_arrived() override { out_.push_back(BreakKey{}); }
  void mouse_arrived(MouseEvent ev) override { out_.push_back(ev); }

 private:
  std::deque<std::variant<uint8_t, ScanCode, MouseEvent, BreakKey>>& out_;
};

}  // namespace

// Needs a non-empty `batches`. An After item adds no event here; its delay was spent by
// collect_until.
void ScriptedBackend::take_batch() {
  Batch batch = std::move(batches.front());
  batches.pop_front();
  std::deque<Event> decoded_events;
  Decoded decoded(decoded_events);
  bool together = false;  // from a Together item on
  bool first = true;
  auto add = [&](const Event& ev) {
    // The batch's first event is never marked: {Together, a, b} marks only b.
    arriving_.push_back({ev, together && !first});
    first = false;
  };
  for (Item& item : batch) {
    if (auto* bytes = std::get_if<TerminalBytes>(&item)) {
      decoder_.feed(bytes->bytes, decoded);
      // Runs after each item, so a pending Esc is settled before the next item's events are added.
      decoder_.expire(decoded);
      for (const Event& ev : decoded_events) add(ev);
      decoded_events.clear();
    } else if (auto* key = std::get_if<uint8_t>(&item)) {
      add(*key);
    } else if (auto* scan = std::get_if<ScanCode>(&item)) {
      add(*scan);
    } else if (auto* ev = std::get_if<MouseEvent>(&item)) {
      add(*ev);
    } else if (std::holds_alternative<Together>(item)) {
      together = true;
    } else if (std::holds_alternative<BreakKey>(item)) {
      add(BreakKey{});
    }
  }
}

// Hands over as much of the arriving batch as the sink has room for; whether anything went.
bool ScriptedBackend::deliver(InputSink& sink) {
  bool any = false;
  while (!arriving_.empty() && sink.room() > 0) {
    Arriving next = arriving_.front();
    arriving_.pop_front();
    any = true;
    // Must come before the event it applies to.
    if (next.together) sink.next_arrives_together();
    const Event& ev = next.event;
    if (const auto* key = std::get_if<uint8_t>(&ev))
      sink.key_arrived(*key);
    else if (const auto* scan = std::get_if<ScanCode>(&ev))
      sink.scan_code_arrived(scan->code);
    else if (const auto* mouse = std::get_if<MouseEvent>(&ev))
      sink.mouse_arrived(*mouse);
    else
      sink.break_arrived();
  }
  if (any) {
    size_t room = sink.room();
    // Guards the unsigned subtraction, which would wrap if the room exceeded the capacity.
    if (room <= Console::kCapacity) most_queued = std::max(most_queued, Console::kCapacity - room);
  }
  return any;
}

void ScriptedBackend::collect(InputSink& sink, bool wait) {
  if (!wait) {
    if (deliver(sink)) return;  // the rest of a batch that did not fit at once
    // Only reads that deliver nothing count; with a limit of 100000, the 100001st since the last
    // wait throws.
    if (++reads_since_wait_ > spin_limit) throw ScriptSpin{};
    return;
  }
  collect_until(sink, Clock::time_point::max());
}

void ScriptedBackend::collect_until(InputSink& sink, Clock::time_point deadline) {
  reads_since_wait_ = 0;
  if (deliver(sink)) return;
  // A batch that decodes to nothing (a terminal string alone) is waited through.
  do {
    if (batches.empty() && deadline != Clock::time_point::max()) {
      clock_ = std::max(clock_, deadline);  // nothing more comes: time passes to the deadline
      return;
    }
    if (!batches.empty() && !batches.front().empty()) {
      if (auto* after = std::get_if<After>(&batches.front().front())) {
        auto left = deadline > clock_ ? deadline - clock_ : Clock::duration::zero();
        if (left < after->delay) {
          // With a delay of 50 and the deadline 20 away, 30 remains for the next wait; a delay
          // equal to the time left arrives now.
          after->delay -= left;
          clock_ += left;
          return;
        }
        clock_ += after->delay;
        after->delay = {};
      }
    }
    // Comes before the end check, so the wait that ends the script leaves a frame too.
    frames.push_back(shown_ != nullptr ? *shown_ : Display{});
    if (batches.empty()) throw ScriptEnded{};
    take_batch();
  } while (!deliver(sink));
}

void ScriptedBackend::end(const std::string& o, const std::string& e) {
  ended = true;
  out += o;
  err += e;
}

}  // namespace traxelon
