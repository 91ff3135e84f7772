// On demand: traxelon_storm [EVENTS [SEED]], in a scratch directory. The same events run twice,
// one event a read and then in reads of random sizes, and must end with the same page.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "page_differences.h"
#include "scratch_dir.h"
#include "storm/storm.h"

namespace {

traxelon::storm::Result run_in_scratch(uint64_t seed, long events, uint64_t reads) {
  traxelon::testing::ScratchDir scratch;
  scratch.enter();
  return traxelon::storm::run(seed, events, reads);
}

}  // namespace

int main(int argc, char** argv) {
  long events = argc > 1 ? std::atol(argv[1]) : 1000000;
  uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : std::random_device{}();
  // Before the run, so that a sanitizer report or a crash still leaves the seed to rerun with.
  std::printf("storm: %ld events, seed %llu\n", events, static_cast<unsigned long long>(seed));
  std::fflush(stdout);
  const traxelon::storm::Result single = run_in_scratch(seed, events, 0);
  traxelon::storm::Result batched;
  if (single.failure.empty()) batched = run_in_scratch(seed, events, seed | 1);
  std::string failure = single.failure;
  if (failure.empty()) failure = batched.failure;
  if (failure.empty()) {
    const std::string differ =
        traxelon::testing::differences(single.page, batched.page, traxelon::testing::Fields::kAll);
    if (!differ.empty()) failure = "split into reads, the page differs:\n" + differ;
  }
  if (!failure.empty()) {
    std::printf("storm: FAILED with seed %llu: %s\n", static_cast<unsigned long long>(seed),
                failure.c_str());
    return 1;
  }
  std::printf(
      "storm: %ld events, seed %llu, %zu undos and redos, every check held, and the same page "
      "with the events split into reads\n",
      single.events, static_cast<unsigned long long>(seed), single.undos);
  return 0;
}
