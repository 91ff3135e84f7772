// On demand: traxelon_storm [EVENTS [SEED]], in a scratch directory.
#include <cstdio>
#include <cstdlib>
#include <random>

#include "scratch_dir.h"
#include "storm/storm.h"

int main(int argc, char** argv) {
  long events = argc > 1 ? std::atol(argv[1]) : 1000000;
  uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : std::random_device{}();
  // Before the run, so that a sanitizer report or a crash still leaves the seed to rerun with.
  std::printf("storm: %ld events, seed %llu\n", events, static_cast<unsigned long long>(seed));
  std::fflush(stdout);
  traxelon::storm::Result result;
  {
    traxelon::testing::ScratchDir scratch;
    scratch.enter();
    result = traxelon::storm::run(seed, events);
  }
  if (!result.failure.empty()) {
    std::printf("storm: FAILED with seed %llu: %s\n", static_cast<unsigned long long>(seed),
                result.failure.c_str());
    return 1;
  }
  std::printf("storm: %ld events, seed %llu, %zu undos and redos, every check held\n",
              result.events, static_cast<unsigned long long>(seed), result.undos);
  return 0;
}
