// An event storm: random keys and mouse states through the real headless loop, with the page
// checked against its invariants at every wait. Save and Quit are never clicked (they end the
// run) and the break key is never sent; every other zone is. Ctrl+Z, Ctrl+Y and Ctrl+S (which
// saves into the current directory) come often, and each undo and redo is checked against the
// storm's own record of the steps (undo_record.h).
//
// The events come from the seed alone; how they are split into reads is a second choice: one
// event a read, or reads of random sizes from a seed of their own. Either way the editor must
// end with the same page (storm_test.cpp compares them).
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "display/console.h"
#include "page/page.h"
#include "splitmix.h"

namespace traxelon::storm {

struct Result {
  long events = 0;
  size_t undos = 0;     // undos and redos that acted, each checked
  std::string failure;  // empty when every check held
  Page page{};          // the page at the end
};

class StormBackend final : public Backend {
 public:
  // `loaded`: anchor values a data file in the directory may bring in. `reads`: the seed of the
  // sizes of the reads, or 0 for one event a read.
  StormBackend(const Page& page, uint64_t seed, long events, std::set<int16_t> loaded,
               uint64_t reads = 0)
      : page_(page),
        rng_(seed),
        left_(events),
        loaded_(std::move(loaded)),
        split_(reads != 0),
        reads_(reads) {}

  bool mouse_present() override { return true; }
  void collect(InputSink& sink, bool wait, const Display& display) override;
  void end(const std::string&, const std::string&) override { ended_ = true; }

  long delivered() const { return delivered_; }
  const std::string& failure() const { return failure_; }
  bool ended() const { return ended_; }

 private:
  void deliver(InputSink& sink);
  void one_event(InputSink& sink);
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
};

struct Stop {};

// Runs `events` random events with `seed` in the current directory, where Load reads whatever
// schematic lies there; `reads` as for StormBackend.
Result run(uint64_t seed, long events, uint64_t reads = 0);

}  // namespace traxelon::storm
