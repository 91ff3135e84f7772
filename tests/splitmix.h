// A random number generator whose every output the tests own: SplitMix64, and numbers in a range
// by a plain remainder, so a seed gives the same sequence with every compiler and standard
// library (std::uniform_int_distribution differs between them).
#pragma once

#include <cstdint>

namespace traxelon::testing {

class SplitMix64 {
 public:
  explicit SplitMix64(uint64_t seed) : state_(seed) {}

  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  // A number from lo to hi, both included (the remainder's bias is below 2^-50 for the small
  // ranges the tests ask for).
  int pick(int lo, int hi) {
    return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1));
  }

 private:
  uint64_t state_;
};

}  // namespace traxelon::testing
