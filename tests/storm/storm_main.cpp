// On demand: traxelon_storm [EVENTS [SEED]], in a scratch directory. The same events run twice,
// one event a read and then in reads of random sizes, and must end with the same page. Then
// the same seed with the added modes in play, undone back to the start page; and without the
// keys that switch them on, against the original's meaning of the added keys' codes, wait by
// wait.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "page_differences.h"
#include "scratch_dir.h"
#include "storm/storm.h"

namespace {

traxelon::storm::Result run_in_scratch(uint64_t seed, long events,
                                       const traxelon::storm::Options& options) {
  traxelon::testing::ScratchDir scratch;
  scratch.enter();
  return traxelon::storm::run(seed, events, options);
}

}  // namespace

int main(int argc, char** argv) {
  long events = argc > 1 ? std::atol(argv[1]) : 1000000;
  uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : std::random_device{}();
  // Before the run, so that a sanitizer report or a crash still leaves the seed to rerun with.
  std::printf("storm: %ld events, seed %llu\n", events, static_cast<unsigned long long>(seed));
  std::fflush(stdout);
  using traxelon::storm::Keys;
  using traxelon::storm::Options;
  const traxelon::storm::Result single = run_in_scratch(seed, events, Options{});
  traxelon::storm::Result batched;
  if (single.failure.empty()) batched = run_in_scratch(seed, events, Options{.reads = seed | 1});
  std::string failure = single.failure;
  if (failure.empty()) failure = batched.failure;
  if (failure.empty()) {
    const std::string differ =
        traxelon::testing::differences(single.page, batched.page, traxelon::testing::Fields::kAll);
    if (!differ.empty()) failure = "split into reads, the page differs:\n" + differ;
  }
  if (failure.empty()) failure = run_in_scratch(seed, events, Options{.undo_all = true}).failure;
  if (failure.empty()) {
    const auto added =
        run_in_scratch(seed, events, Options{.keys = Keys::kModesOff, .trace = true});
    const auto original =
        run_in_scratch(seed, events, Options{.keys = Keys::kDesignModel, .trace = true});
    failure = added.failure.empty() ? original.failure : added.failure;
    if (failure.empty() && added.waits != original.waits)
      failure = "with the modes off, a wait differs from the original's";
  }
  if (!failure.empty()) {
    std::printf("storm: FAILED with seed %llu: %s\n", static_cast<unsigned long long>(seed),
                failure.c_str());
    return 1;
  }
  std::printf(
      "storm: %ld events, seed %llu, %zu undos and redos, every check held, and the same page "
      "with the events split into reads; with the added modes, everything undone gave the start "
      "page back; without them, every wait was the original's\n",
      single.events, static_cast<unsigned long long>(seed), single.undos);
  return 0;
}
