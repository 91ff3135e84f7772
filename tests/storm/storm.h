// An event storm: random keys and mouse states through the real headless loop, with the page
// checked against its invariants at every wait. Save and Quit are never clicked (they end the
// run) and the break key is never sent; every other zone is. Ctrl+Z, Ctrl+Y and Ctrl+S (which
// saves into the current directory) come often, and each undo and redo is checked against the
// storm's own record of the steps (undo_record.h).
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
};

class StormBackend final : public Backend {
 public:
  // `loaded`: anchor values a data file in the directory may bring in.
  StormBackend(const Page& page, uint64_t seed, long events, std::set<int16_t> loaded)
      : page_(page), rng_(seed), left_(events), loaded_(std::move(loaded)) {}

  bool mouse_present() override { return true; }
  void collect(InputSink& sink, bool wait, const Display& display) override;
  void end(const std::string&, const std::string&) override { ended_ = true; }

  long delivered() const { return delivered_; }
  const std::string& failure() const { return failure_; }
  bool ended() const { return ended_; }

 private:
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
};

struct Stop {};

// Runs `events` random events with `seed` in the current directory, where Load reads whatever
// schematic lies there.
Result run(uint64_t seed, long events);

}  // namespace traxelon::storm
