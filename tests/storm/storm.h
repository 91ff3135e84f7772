// An event storm: random keys and mouse states through the real headless loop, with the page
// checked against its invariants at every wait. Save and Quit are never clicked (they end the
// run) and the break key is never sent; every other zone is. Ctrl+Z, Ctrl+Y and Ctrl+S (which
// saves into the current directory) come often, and each undo and redo is checked against the
// storm's own record of the steps (undo_record.h).
//
// The events come from the seed alone; how they are split into reads is a second choice: one
// event a read, or reads of random sizes from a seed of their own. Either way the editor must
// end with the same page (storm_test.cpp compares them).
//
// The keys added beyond the PC original's come often too, those that switch on the markers, the
// region mode and the keyboard pointer among them. Two other key sets compare the editor with
// the original: without the keys that switch a mode on, and the same with every code an added
// key uses replaced by Ctrl+A, a code that means nothing to the editor, which is what those
// codes meant to the original. The same seed must then give the same page and screen at every
// wait (Result::waits).
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "display/console.h"
#include "display/keyboard_pointer.h"
#include "page/page.h"
#include "splitmix.h"

namespace traxelon::storm {

// Which keys the storm sends.
enum class Keys {
  kAll,          // every code, the added keys among the frequent ones
  kModesOff,     // every code but those that switch a mode on (Ctrl+G, Ctrl+K, Ctrl+P)
  kDesignModel,  // kModesOff with each code an added key uses replaced by Ctrl+A
};

struct Options {
  uint64_t reads = 0;  // the seed of the sizes of the reads, or 0 for one event a read
  Keys keys = Keys::kAll;
  // After the events: the buttons let go and Ctrl+Z until nothing is left to undo; the page
  // must then be the one the editor started with.
  bool undo_all = false;
  bool trace = false;  // Result::waits
};

struct Result {
  long events = 0;
  size_t undos = 0;             // undos and redos that acted, each checked
  std::string failure;          // empty when every check held
  Page page{};                  // the page at the end
  std::vector<uint64_t> waits;  // with Options::trace, a fingerprint of the page and the screen
                                // at every wait
};

class StormBackend final : public Backend {
 public:
  // `loaded`: anchor values a data file in the directory may bring in. `reads`: the seed of the
  // sizes of the reads, or 0 for one event a read.
  StormBackend(const Page& page, uint64_t seed, long events, std::set<int16_t> loaded,
               uint64_t reads = 0, Keys keys = Keys::kAll)
      : page_(page),
        rng_(seed),
        left_(events),
        loaded_(std::move(loaded)),
        split_(reads != 0),
        reads_(reads),
        keys_(keys) {}

  // After the events, `begin`, then Ctrl+Z until `done` says nothing is left to undo.
  void undo_all_at_end(std::function<void()> begin, std::function<bool()> done) {
    begin_undoing_ = std::move(begin);
    undone_ = std::move(done);
  }
  // A fingerprint at every wait, into `waits`.
  void trace(std::vector<uint64_t>* waits) { waits_ = waits; }

  bool mouse_present() override { return true; }
  void show(const Display& display) override { shown_ = &display; }
  void collect(InputSink& sink, bool wait) override;
  void end(const std::string&, const std::string&) override { ended_ = true; }

  long delivered() const { return delivered_; }
  const std::string& failure() const { return failure_; }
  bool ended() const { return ended_; }

 private:
  void deliver(InputSink& sink);
  void one_event(InputSink& sink);
  void key(InputSink& sink, int code, int scan);
  bool undoing(InputSink& sink);
  long next_read_size();
  void check(const Display& display);
  int pick(int lo, int hi) { return rng_.pick(lo, hi); }

  const Page& page_;
  testing::SplitMix64 rng_;
  long left_;
  std::set<int16_t> loaded_;
  long delivered_ = 0;
  uint16_t buttons_ = 0;
  std::string failure_;
  bool ended_ = false;
  bool split_;          // into reads of random sizes, else one event a read
  uint64_t reads_;      // the state of the read sizes' generator
  long read_left_ = 0;  // events of the current read not yet handed over
  Keys keys_;
  int16_t col_ = 40, row_ = 12;  // where the last mouse report put the pointer
  std::function<void()> begin_undoing_;
  std::function<bool()> undone_;
  long undo_keys_ = 0;  // Ctrl+Z sent after the events
  std::vector<uint64_t>* waits_ = nullptr;
  const Display* shown_ = nullptr;  // what the console showed before the wait
  // The console's keyboard pointer as the keys sent leave it, so that none of its clicks lands
  // on Save or Quit.
  KeyboardPointer pointer_;
};

struct Stop {};

// Runs `events` random events with `seed` in the current directory, where Load reads whatever
// schematic lies there.
Result run(uint64_t seed, long events, const Options& options);
inline Result run(uint64_t seed, long events, uint64_t reads = 0) {
  return run(seed, events, Options{reads});
}

}  // namespace traxelon::storm
